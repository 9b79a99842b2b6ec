// eGoverneISS against the loopback double: the NotaFiscal data contract by
// hand from the layout, its reader, the "request" parameter of each .NET
// operation and the vendor's results. The send and queries leave
// test-output/nfse-providers/egoverneiss/.
#include <gtest/gtest.h>

#include "nfse/providers/egoverneISS.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace own_testing;
using nlohmann::json;

// Checks the eGoverneISS provider in both directions: notes filled by hand are written and
// compared with literal XML, and hand-written XML is read back or served as an answer. The fixture
// supplies the path, the filler and the secret, and the tests share its component c_ and its
// loopback mock_. A test loads a scenario into mock_ first, then calls c_, then reads the outcome
// from the WebService() object of that call. The filler and the expected contract form a pair, so
// a change to one needs the same change in the other.
struct TClasseEG {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Several values are given in a form the writer has to change: the phone "(031) 8765-4321" goes
// out as DDD 031 and Telefone 87654321, the CEP 30110-000 loses its hyphen, and the rate 2 becomes
// 2.0000.
void PreencherEG(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissaoRps = dfe::EncodeDateTime(2024, 3, 5);
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "99888777000161";
  t.RazaoSocial = "Cliente";
  t.Contato.Telefone = "(031) 8765-4321";
  t.Contato.Email = "c@x.com";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.xMunicipio = "Belo Horizonte";
  t.Endereco.CodigoMunicipio = "3106200";
  t.Endereco.UF = "MG";
  t.Endereco.CEP = "30110-000";
  t.Endereco.xPais = "BRASIL";
  n.Servico.ItemListaServico = "0107";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
  n.IBSCBS.cIndOp = "020101";
}

// The contract of PreencherEG, by hand (the service place is the taker's).
constexpr const char* kNota =
    "<eis:NotaFiscal><eis1:Aliquota>2.0000</eis1:Aliquota><eis1:Atividade>0107</eis1:Atividade>"
    "<eis1:BairroPrestacaoServico>Centro</eis1:BairroPrestacaoServico><eis1:CEPPrestacaoServico>30110000"
    "</eis1:CEPPrestacaoServico><eis1:ChaveAutenticacao>CHAVE-1</eis1:ChaveAutenticacao>"
    "<eis1:CidadePrestacaoServico>Belo Horizonte</eis1:CidadePrestacaoServico><eis1:CodigoCidadeIBGEPrestacaoServico>"
    "3106200</eis1:CodigoCidadeIBGEPrestacaoServico><eis1:DataRecibo>2024-03-05</eis1:DataRecibo>"
    "<eis1:EnderecoPrestacaoServico>Rua A</eis1:EnderecoPrestacaoServico><eis1:EstadoPrestacaoServico>MG"
    "</eis1:EstadoPrestacaoServico><eis1:Homologacao>false</eis1:Homologacao><eis1:NotificarTomadorPorEmail>true"
    "</eis1:NotificarTomadorPorEmail><eis1:NumeroPrestacaoServico>10</eis1:NumeroPrestacaoServico>"
    "<eis1:NumeroRecibo>7</eis1:NumeroRecibo><eis1:PaisPrestacaoServico>BRASIL</eis1:PaisPrestacaoServico>"
    "<eis1:SemIncidenciaISS>false</eis1:SemIncidenciaISS><eis1:SimplesNacional>false</eis1:SimplesNacional>"
    "<eis1:SubstituicaoTributaria>false</eis1:SubstituicaoTributaria><eis1:Tomador><eis2:CNPJ>99888777000161"
    "</eis2:CNPJ><eis2:DDD>031</eis2:DDD><eis2:Email>c@x.com</eis2:Email><eis2:Endereco><eis2:Bairro>Centro"
    "</eis2:Bairro><eis2:CEP>30110000</eis2:CEP><eis2:Cidade>Belo Horizonte</eis2:Cidade><eis2:CodigoCidadeIBGE>"
    "3106200</eis2:CodigoCidadeIBGE><eis2:Estado>MG</eis2:Estado><eis2:Logradouro>Rua A</eis2:Logradouro>"
    "<eis2:Numero>10</eis2:Numero><eis2:Pais>BRASIL</eis2:Pais></eis2:Endereco><eis2:Nome>Cliente</eis2:Nome>"
    "<eis2:Telefone>87654321</eis2:Telefone></eis1:Tomador><eis1:TomadorEstrangeiro>false</eis1:TomadorEstrangeiro>"
    "<eis1:Valor>100.00</eis1:Valor><eis1:ValorDeducao>0.00</eis1:ValorDeducao><eis1:IndOperacao>020101</eis1:IndOperacao></eis:NotaFiscal>";

// Builds the answer of one operation. The name op gives both the Response and the Result element,
// and the reader looks for the latter by name. The prefix "a" is bound on the Result element, so
// the text passed in may use a: names without declaring them.
std::string Soap(const std::string& op, const std::string& resultado) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op +
         "Response xmlns=\"http://tempuri.org/\"><" + op + "Result xmlns:a=\"x\">" + resultado + "</" + op +
         "Result></" + op + "Response></s:Body></s:Envelope>";
}

class NFSeeGoverneISS : public NFSeOwn<TClasseEG> {
 protected:
  // The scenario keys below repeat this path after "POST ", so the two must change together.
  std::string Caminho() const override { return "/eg"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherEG(n, rps); }
  std::vector<std::string> Segredos() const override { return {kWSChaveAcesso}; }
  json Xml(const std::string& corpo) const { return Rota(corpo, 200, "text/xml"); }
  // The key in ChaveAutenticacao comes from the issuer's configuration, not from the note, so it
  // is set before writing. It stays set on c_ for the rest of the test; the send test does not
  // call this method and therefore expects the fixture's own key.
  std::string Gerado(TNFSe& n) {
    c_->Configuracoes().Geral().Emitente.WSChaveAcesso = "CHAVE-1";
    return Documento(n);
  }
};

TEST_P(NFSeeGoverneISS, TheContractFollowsTheLayout) {
  TNFSe n;
  PreencherEG(n, "7");
  // The whole text is compared, so the order of the elements counts as much as their values.
  EXPECT_EQ(Gerado(n), kNota);
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    // A fragment that must appear and one that must not; an empty string means that side is not
    // checked.
    std::string contem, falta;
  };
  // The last eight digits are the number, and what precedes them is the DDD only from ten digits
  // on: 3198765432 gives DDD 31, while 987654321 gives 87654321 and no DDD. A service address of
  // its own replaces the taker's as a whole, so the taker's district is not mixed in. Without an
  // RPS number the receipt date goes too.
  const TCaso casos[] = {
      {"a phone of ten digits", [](TNFSe& x) { x.Tomador.Contato.Telefone = "3198765432"; },
       "<eis2:DDD>31</eis2:DDD>", ""},
      {"a phone of nine digits", [](TNFSe& x) { x.Tomador.Contato.Telefone = "987654321"; },
       "<eis2:Telefone>87654321</eis2:Telefone>", "DDD"},
      {"a CPF", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909"; },
       "<eis1:Tomador><eis2:CPF>12345678909</eis2:CPF>", ""},
      {"a service place of its own", [](TNFSe& x) { x.Servico.Endereco.Endereco = "Av B"; x.Servico.Endereco.xPais = "PERU"; },
       "<eis1:EnderecoPrestacaoServico>Av B</eis1:EnderecoPrestacaoServico>", "BairroPrestacaoServico"},
      {"no RPS number", [](TNFSe& x) { x.IdentificacaoRps.Numero.clear(); }, "", "DataRecibo"},
      {"own PIS and COFINS", [](TNFSe& x) {
         // PIS that is not withheld goes out as ValorPisProprio, and the element ValorPisPasep is
         // then left out.
         x.Servico.Valores.ValorPis = 1; x.Servico.Valores.tribFed.tpRetPisCofins = trpiscofinscsllNaoRetido; },
       "<eis1:ValorPisProprio>1.00</eis1:ValorPisProprio>", "ValorPisPasep"},
      // The place of incidence is a whole number: the municipality's code 0 is left out.
      {"the place of service as the incidence", [](TNFSe& x) { x.IBSCBS.IdLocalIncidencia = liLocalPrestacao; },
       "<eis1:IdLocalIncidencia>3</eis1:IdLocalIncidencia><eis1:IndOperacao>", ""},
  };
  // Each case starts from a freshly filled note, so no adjustment carries over into the next one.
  for (const auto& k : casos) {
    TNFSe x;
    PreencherEG(x, "7");
    k.ajuste(x);
    const std::string y = Gerado(x);
    if (!k.contem.empty()) EXPECT_NE(y.find(k.contem), std::string::npos) << k.nome << ": " << y;
    // The guard is needed: searching for an empty string finds it at position 0, which would fail
    // this check.
    if (!k.falta.empty()) EXPECT_EQ(y.find(k.falta), std::string::npos) << k.nome << ": " << y;
  }
  // Read back: the note's own document is an RPS.
  TNFSe r;
  // Starts as the other kind, so that txmlRPS below proves the reader set it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(kNota, r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
  // The reader joins DDD and Telefone, 031 and 87654321; the punctuation typed in the original
  // phone does not come back.
  EXPECT_EQ(r.Tomador.Contato.Telefone, "03187654321");
  EXPECT_EQ(r.Tomador.Endereco.xPais, "BRASIL");
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorServicos, 100);
  // The activity was written from ItemListaServico but is read into CodigoTributacaoMunicipio, so
  // a round trip does not restore the same field.
  EXPECT_EQ(r.Servico.CodigoTributacaoMunicipio, "0107");
}

TEST_P(NFSeeGoverneISS, SendQueryAndCancelAsOneRequestParameter) {
  // Each key is the path, then "#" and the SOAP action, so the send, the batch query and the
  // cancellation each get their own answer within one scenario.
  mock_->Cenario({
      {"POST /eg#http://tempuri.org/INotaFiscalEletronicaServico/RTC_EmitirNFELote",
       Xml(Soap("RTC_EmitirNFELote", "<a:Erro>false</a:Erro><a:Mensagem>Lote recebido com o codigo 000123456789"
                                     "</a:Mensagem>"))},
      {"POST /eg#http://tempuri.org/INotaFiscalEletronicaServico/RTC_ConsultarLote",
       Xml(Soap("RTC_ConsultarLote", "<a:Erro>false</a:Erro><a:NotasGeradas><a:NotaFiscalLoteGeradaDTO><a:Numero>900"
                                     "</a:Numero><a:Autenticador>AU9</a:Autenticador><a:Link>https://x/?a=1&amp;b=2"
                                     "</a:Link></a:NotaFiscalLoteGeradaDTO></a:NotasGeradas>"))},
      {"POST /eg#http://tempuri.org/INotaFiscalEletronicaServico/Cancelar",
       Xml(Soap("Cancelar", "<a:Erro>true</a:Erro><a:MensagemErro>Nota ja cancelada</a:MensagemErro>"))},
  });
  const auto& e = Enviar(2);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  // The batch number is taken out of the sentence in Mensagem and kept as text, which preserves
  // its leading zeros.
  EXPECT_EQ(e.NumeroLote, "000123456789");
  const std::string m = e.ArquivoEnvio;
  // With start position 0, rfind can match only at the beginning, so this is a starts-with test.
  // It also shows the key escaped for XML and placed once, ahead of the list of notes.
  EXPECT_EQ(m.rfind("<eis:Notas><eis1:ChaveAutenticacao>qv-Chave&amp;&lt;&quot;x</eis1:ChaveAutenticacao>"
                    "<eis1:EmailContato></eis1:EmailContato><eis1:Notas><eis1:NotaFiscalLote_RTC_DTO><eis1:Aliquota>",
                    0),
            0u)
      << m;
  EXPECT_NE(m.find("</eis1:NotaFiscalLote_RTC_DTO><eis1:NotaFiscalLote_RTC_DTO>"), std::string::npos);
  const auto pedidos = mock_->Pedidos();
  ASSERT_FALSE(pedidos.empty());
  // The send is the first call of the test, so its request is at index 0.
  const std::string corpo = pedidos[0]["body"];
  EXPECT_NE(corpo.find("<tem:RTC_EmitirNFELote><tem:request><eis:Notas>"), std::string::npos) << corpo;
  // The document starts at a bare <eis:Notas> with no declarations, so the envelope around it has
  // to bind the prefixes.
  for (const char* ns : {"xmlns:tem=\"http://tempuri.org/\"",
                         "xmlns:eis2=\"http://schemas.datacontract.org/2004/07/"
                         "Eissnfe.Dominio.DataTransferObject.Contribuinte\""})
    EXPECT_NE(corpo.find(ns), std::string::npos) << ns;

  // The batch query takes the code of the send once (the component's own
  // query right after the send), then the batch number.
  bool comCodigo = false;
  for (const json& p : mock_->Pedidos())
    comCodigo = comCodigo || p["body"].get<std::string>().find("<eis:CodigoLote>000123456789</eis:CodigoLote>") !=
                                 std::string::npos;
  EXPECT_TRUE(comCodigo);
  // Had the code of the send still been held, this request would carry 000123456789 instead of 31.
  c_->ConsultarLoteRps("", "31");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_NE(l.ArquivoEnvio.find("<eis:CodigoLote>31</eis:CodigoLote>"), std::string::npos) << l.ArquivoEnvio;
  ASSERT_EQ(l.Resumos().Count(), 1);
  // The &amp; of the answer is decoded, so the link can be used as it is.
  EXPECT_EQ(l.Resumos()[0].Link, "https://x/?a=1&b=2");

  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  // Errors are listed as code=text; and this answer has no code, hence the leading "=".
  EXPECT_EQ(Erros(k), "=Nota ja cancelada;");
  EXPECT_NE(k.ArquivoEnvio.find("<eis:Homologacao>true</eis:Homologacao><eis:NumeroNota>900</eis:NumeroNota>"),
            std::string::npos);

  // One note at a time: the note itself as NotaFiscal_RTC.
  mock_->Cenario({{"POST /eg#http://tempuri.org/INotaFiscalEletronicaServico/RTC_EmitirNFE",
                   Xml(Soap("RTC_EmitirNFE", "<a:Erro>false</a:Erro><a:NotaFiscalGerada><a:Numero>901</a:Numero>"
                                             "</a:NotaFiscalGerada>"))}});
  // The notes of the batch are still in the component and would otherwise be part of this send.
  c_->NotasFiscais().Clear();
  PreencherEG(c_->NotasFiscais().New().NFSe(), "8");
  c_->Emitir("32", meUnitario, false);
  const auto& u = c_->WebService().Emite;
  ASSERT_TRUE(u.Sucesso) << Erros(u);
  // The single send has its own root element and starts directly with the note's fields, without
  // the key and e-mail that precede the list in a batch.
  EXPECT_EQ(u.ArquivoEnvio.rfind("<eis:NotaFiscal_RTC><eis1:Aliquota>", 0), 0u) << u.ArquivoEnvio;
  EXPECT_EQ(u.NumeroNota, "901");
}

// The taker's group only with its document; the reader's choices between
// the vendor's alternative elements.
TEST_P(NFSeeGoverneISS, TheTakersGroupAndTheAlternativeElements) {
  TNFSe n;
  PreencherEG(n, "7");
  // Only the document is cleared; the name, contact and address stay filled, so the missing group
  // below depends on the document alone.
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Servico.Valores.ValorCofins = 2;
  n.Servico.Valores.tribFed.tpRetPisCofins = trpiscofinscsllNaoRetido;
  const std::string d = Gerado(n);
  // The closing ">" matters: the search finds the group's opening or closing tag but not
  // TomadorEstrangeiro, which is still expected.
  EXPECT_EQ(d.find("eis1:Tomador>"), std::string::npos) << d;
  EXPECT_NE(d.find("</eis1:SubstituicaoTributaria><eis1:TomadorEstrangeiro>false</eis1:TomadorEstrangeiro>"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("<eis1:ValorCofinsProprio>2.00</eis1:ValorCofinsProprio>"), std::string::npos) << d;
  // The search is case-sensitive, so the ValorCofinsProprio just found does not match it.
  EXPECT_EQ(d.find("ValorCOFINS"), std::string::npos) << d;

  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe r;
  // The names carry no prefix here and are still read. Both PIS elements are present, and the own
  // one wins over the 9 of the other; its decimal comma is accepted, so "1,5" reads as 1.5.
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<NotaFiscal_RTC><Homologacao>true</Homologacao><ValorPisProprio>1,5</ValorPisProprio><ValorPisPasep>9"
      "</ValorPisPasep><Tomador><CPF>123</CPF><DDD>31</DDD><Telefone>87654321</Telefone><Endereco><Pais>PERU</Pais>"
      "</Endereco></Tomador><TomadorEstrangeiro>true</TomadorEstrangeiro></NotaFiscal_RTC>",
      r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.Producao, snNao);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorPis, 1.5);
  // The federal total takes the PIS value that was chosen, 1.5, and not 9 or the sum of both.
  EXPECT_DOUBLE_EQ(r.Servico.Valores.RetencoesFederais, 1.5);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, "123");
  EXPECT_EQ(r.Tomador.Contato.Telefone, "3187654321");
  EXPECT_EQ(r.Tomador.Endereco.xPais, "PERU");
}

TEST_P(NFSeeGoverneISS, RefusalsAndNoFileHoldsTheKey) {
  struct TCaso {
    const char* nome;
    std::string corpo;
    std::string erros;
  };
  // An outer Erro of false is not enough for success: the last case fails on the message inside
  // its item. The first two differ in how far the answer got, one having an empty Result element
  // and the other none at all.
  const TCaso casos[] = {
      {"no Erro element", Soap("RTC_ConsultarNFE", ""), "=Ocorreu um erro, sem retorno do provedor;"},
      {"no result at all", "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><x/></s:Body>"
                           "</s:Envelope>",
       "X999=Erro de Conexão: resposta sem o elemento RTC_ConsultarNFEResult.;"},
      {"an item's own error", Soap("RTC_ConsultarNFE", "<a:Erro>false</a:Erro><a:NotasGeradas><a:NotaFiscalConsultaDTO>"
                                                       "<a:MensagemErro>Recibo inexistente</a:MensagemErro>"
                                                       "</a:NotaFiscalConsultaDTO></a:NotasGeradas>"),
       "=Recibo inexistente;"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /eg", Xml(k.corpo)}});
    c_->ConsultarNFSePorRps("7", "", "");
    EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), k.erros) << k.nome;
    EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso) << k.nome;
  }
  // The answer of the last case is still loaded, yet X102 is the only error, so its message is not
  // added to the refusal.
  c_->ConsultarNFSePorRps("", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X102=Número do RPS/DPS não informado.;");

  mock_->Cenario({{"POST /eg", Xml(Soap("RTC_EmitirNFELote", "<a:Erro>false</a:Erro>"))}});
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  // Called by hand so that the files are searched in their state after teardown. GoogleTest calls
  // it again when the test ends, so it has to bear running twice.
  TearDown();
  // The escaped beginning of the key is searched as well, because a copy inside XML would not
  // match the raw text.
  ExpectNoFileHolds(saida_, {std::string(kWSChaveAcesso), std::string("qv-Chave&amp;&lt;")});
}

// The notes of an answer come from its list: items outside it are none.
TEST_P(NFSeeGoverneISS, TheNotesOfAnAnswerComeFromItsList) {
  // Both answers hold the same item; only the NotasGeradas around it differs, and with it the
  // expected number of notes.
  const std::pair<const char*, int> casos[] = {
      {"<a:Erro>false</a:Erro><a:NotasGeradas><a:NotaFiscalLoteGeradaDTO><a:Numero>900</a:Numero>"
       "</a:NotaFiscalLoteGeradaDTO></a:NotasGeradas>",
       1},
      {"<a:Erro>false</a:Erro><a:NotaFiscalLoteGeradaDTO><a:Numero>900</a:Numero></a:NotaFiscalLoteGeradaDTO>", 0},
  };
  for (const auto& [resultado, notas] : casos) {
    mock_->Cenario({{"POST /eg", Xml(Soap("RTC_ConsultarLote", resultado))}});
    c_->ConsultarLoteRps("", "31");
    const auto& l = c_->WebService().ConsultaLoteRps;
    // An answer without any note is still a success, not an error.
    EXPECT_TRUE(l.Sucesso) << Erros(l);
    EXPECT_EQ(l.Resumos().Count(), notas) << resultado;
  }
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(eGoverneISS, NFSeeGoverneISS,
                         ::testing::Values(TClasseEG{"eGoverneISS", "eGoverneISS", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
