// EL 1.00 against the loopback double: the Rps document by hand from the
// layout, its reader and the stored note, the session around each batch
// (open, send, close with the opening's hash), the single-call queries and
// the vendor's messages. The send and queries leave
// test-output/nfse-providers/el/.
#include <gtest/gtest.h>

#include "dfe/text/date_time_text.h"
#include "nfse/providers/el.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/text.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

struct TClasseEL {
  const char* nome;
  const char* provedor;
  const char* versao;
};

void PreencherEL(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 14, 7, 9);
  auto& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  p.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  p.RazaoSocial = "Prestador";
  p.Endereco.CodigoMunicipio = "3106200";
  p.Endereco.UF = "MG";
  p.Contato.Email = "p@x.com";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.UF = "MG";
  n.Tomador.Contato.Email = "c@x.com";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.ValorIss = 5;
  auto& i = n.Servico.ItemServico.New();
  i.CodLCServ = "1.07";
  i.CodServ = "107";
  i.Quantidade = 1;
  i.Unidade = "UN";
  i.Descricao = "Suporte";
  i.Aliquota = 0.05;
  i.ValorUnitario = 100;
  i.ValorISS = 5;
}

// The document of PreencherEL for RPS 12, by hand from the layout.
constexpr const char* kRps =
    "<Rps><Id>00000000000012A</Id><LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido>"
    "<DataEmissao>2024-03-05T14:07:09</DataEmissao><IdentificacaoRps><Numero>12</Numero><Serie>A</Serie>"
    "<Tipo>1</Tipo></IdentificacaoRps><DadosPrestador><IdentificacaoPrestador><CpfCnpj>11222333000181</CpfCnpj>"
    "<IndicacaoCpfCnpj>2</IndicacaoCpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador>"
    "<RazaoSocial>Prestador</RazaoSocial><IncentivadorCultural>2</IncentivadorCultural>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><NaturezaOperacao>1</NaturezaOperacao>"
    "<RegimeEspecialTributacao>0</RegimeEspecialTributacao><Endereco><CodigoMunicipio>3106200</CodigoMunicipio>"
    "<Uf>MG</Uf></Endereco><Contato><Email>p@x.com</Email></Contato></DadosPrestador><DadosTomador>"
    "<IdentificacaoTomador><CpfCnpj>12345678909</CpfCnpj><IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>"
    "</IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Uf>MG</Uf></Endereco><Contato>"
    "<Email>c@x.com</Email></Contato></DadosTomador><Servicos><Servico><CodigoServico116>1.07</CodigoServico116>"
    "<CodigoServicoMunicipal>107</CodigoServicoMunicipal><Quantidade>1.00</Quantidade><Unidade>UN</Unidade>"
    "<Descricao>Suporte</Descricao><Aliquota>0.0500</Aliquota><ValorServico>100.0000</ValorServico>"
    "<ValorIssqn>5.0000</ValorIssqn></Servico></Servicos><Valores><ValorServicos>100.0000</ValorServicos>"
    "<ValorIss>5.0000</ValorIss></Valores><Status>1</Status><CodigoMunicipioPrestacao>3106200"
    "</CodigoMunicipioPrestacao></Rps>";

std::string Soap(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}
std::string Resposta(const std::string& op, const std::string& retorno) {
  return Soap("<ns2:" + op + "Response xmlns:ns2=\"http://www.el.com.br/el-issonline/\">" + retorno + "</ns2:" + op +
              "Response>");
}

class NFSeEL : public NFSeOwn<TClasseEL> {
 protected:
  std::string Caminho() const override { return "/el"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherEL(n, rps); }
  std::vector<std::string> Segredos() const override { return {kWSSenha}; }
  json Xml(const std::string& corpo) const { return Rota(corpo, 200, "text/xml"); }
  json Sessao(const std::string& hash = "H-77") const {
    return {{"POST /el@autenticarContribuinte", Xml(Resposta("autenticarContribuinte", "<return>" + hash + "</return>"))},
            {"POST /el@finalizarSessao", Xml(Resposta("finalizarSessao", "<return>true</return>"))}};
  }
};

TEST_P(NFSeEL, TheRpsFollowsTheLayout) {
  TNFSe n;
  PreencherEL(n, "12");
  std::string alertas;
  EXPECT_EQ(Documento(n, &alertas), kRps);
  EXPECT_EQ(n.InfID.ID, "00000000000012A");

  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::string contem, falta;
  };
  const TCaso casos[] = {
      {"a long number keeps its last 15", [](TNFSe& x) { x.IdentificacaoRps.Numero = "12345678901234567890"; },
       "<Rps><Id>78901234567890A</Id>", ""},
      // The series as it is among the last 15 (the element's text trimmed).
      {"a series with a trailing blank", [](TNFSe& x) { x.IdentificacaoRps.Serie = "A "; },
       "<Rps><Id>0000000000012A</Id>", ""},
      {"a substituted RPS", [](TNFSe& x) { x.RpsSubstituido.Numero = "12"; x.RpsSubstituido.Serie = "A"; },
       "</Valores><RpsSubstituido><Id>00000000000012A</Id></RpsSubstituido><Status>", ""},
      {"a long substituted RPS keeps its first 15",
       [](TNFSe& x) { x.RpsSubstituido.Numero = "12345678901234567"; x.RpsSubstituido.Serie = "A"; },
       "<RpsSubstituido><Id>123456789012345</Id>", ""},
      {"elsewhere", [](TNFSe& x) { x.Servico.CodigoMunicipio = "3550308"; }, "<LocalPrestacao>1</LocalPrestacao>", ""},
      {"retained", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; }, "<IssRetido>2</IssRetido>", ""},
      {"an estimate regime", [](TNFSe& x) { x.RegimeEspecialTributacao = retEstimativa; },
       "<RegimeEspecialTributacao>2</RegimeEspecialTributacao>", ""},
      {"an item discount", [](TNFSe& x) { x.Servico.ItemServico[0].ValorDeducoes = 3; },
       "<ValorIssqn>5.0000</ValorIssqn><ValorDesconto>3.00</ValorDesconto></Servico>", ""},
      {"an intermediary", [](TNFSe& x) { x.Intermediario.Identificacao.CpfCnpj = "99.888.777/0001-61"; },
       "</DadosTomador><IntermediarioServico><CpfCnpj>99888777000161</CpfCnpj><IndicacaoCpfCnpj>2"
       "</IndicacaoCpfCnpj></IntermediarioServico><Servicos>",
       ""},
  };
  for (const auto& k : casos) {
    TNFSe x;
    PreencherEL(x, "12");
    k.ajuste(x);
    const std::string d = Documento(x);
    EXPECT_NE(d.find(k.contem), std::string::npos) << k.nome << ": " << d;
    if (!k.falta.empty()) EXPECT_EQ(d.find(k.falta), std::string::npos) << k.nome;
  }
  // 51 items: all written, one alert of the maximum 50.
  TNFSe muitos;
  PreencherEL(muitos, "12");
  for (int i = 0; i < 50; ++i) muitos.Servico.ItemServico.New().Descricao = "x";
  const std::string d = Documento(muitos, &alertas);
  EXPECT_EQ(text::CountOf(d, "<Servico>"), 51u);
  EXPECT_NE(alertas.find("Máximo 50"), std::string::npos) << alertas;
  // An RPS without its number: the alert names the field.
  TNFSe semNumero;
  PreencherEL(semNumero, "");
  Documento(semNumero, &alertas);
  EXPECT_NE(alertas.find("Numero do RPS"), std::string::npos) << alertas;
  // The rate as it is without the division.
  auto c = Componente(mock_->Url(Caminho()), "1.00", "Params=NaoDividir100:\n");
  TNFSe cem;
  PreencherEL(cem, "12");
  std::string x, a;
  c->Provider()->GerarXml(cem, x, a);
  EXPECT_NE(x.find("<Aliquota>5.0000</Aliquota>"), std::string::npos) << x;
  // The writer base's settings first: two places for the rate; then EL's own
  // rules, which keep the item code and the division whatever the base's
  // parameters ask.
  struct TParams {
    const char* params;
    const char* aliquota;
    const char* codigo;
  };
  for (const TParams& k : {TParams{"Params=Aliquota2Casas:\n", "<Aliquota>0.05</Aliquota>", "0107"},
                           TParams{"Params=FormatarItemServicoSemZeroEsquerda:|NaoDividir100:\n",
                                   "<Aliquota>5.0000</Aliquota>", "0107"},
                           TParams{"Params=NaoFormatarItemServico:\n", "<Aliquota>0.0500</Aliquota>", "1.07"}}) {
    auto cp = Componente(mock_->Url(Caminho()), "1.00", k.params);
    TNFSe nota;
    PreencherEL(nota, "12");
    nota.Servico.ItemServico[0].CodLCServ = "0107";
    std::string xp, ap;
    cp->Provider()->GerarXml(nota, xp, ap);
    EXPECT_NE(xp.find(k.aliquota), std::string::npos) << k.params << "\n" << xp;
    EXPECT_NE(xp.find(std::string("<CodigoServico116>") + k.codigo + "</CodigoServico116>"), std::string::npos)
        << k.params << "\n" << xp;
  }
}

TEST_P(NFSeEL, TheReaderAndTheStoredNote) {
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe rps;
  ASSERT_TRUE(c_->Provider()->LerXML(kRps, rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(rps.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(rps.CodigoVerificacao, "00000000000012A");
  EXPECT_EQ((rps.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 14, 7, 9)));
  EXPECT_EQ(rps.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(rps.Tomador.Endereco.UF, "MG");
  EXPECT_EQ(rps.Servico.ItemListaServico, "01.07");
  ASSERT_EQ(rps.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(rps.Servico.ItemServico[0].Aliquota, 0.05);
  EXPECT_DOUBLE_EQ(rps.Servico.Valores.BaseCalculo, 100);

  // The stored note: the RPS's parts around the vendor's number and identifier.
  const std::string nota = TFiscNFSeProviderEL::GerarXmlNota(
      kRps, "<nfeRpsNotaFiscal><idNota>ID-9</idNota><numero>900</numero><rpsNumero>12</rpsNumero>"
            "<situacao>2</situacao></nfeRpsNotaFiscal>");
  EXPECT_EQ(nota.substr(0, 160),
            std::string("<notasFiscais xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Nfse><Id>ID-9</Id>"
                        "<LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido><DataEmissao>2024-03-05T14:07:09")
                .substr(0, 160));
  EXPECT_NE(nota.find("<IdentificacaoNfse><Numero>900</Numero><NumeroRps>12</NumeroRps><Serie>NFS-e</Serie>"
                      "<Tipo>1</Tipo></IdentificacaoNfse><DadosPrestador>"),
            std::string::npos)
      << nota;
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "900");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.CodigoVerificacao, "ID-9");
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 5);

  // A cancelled note; quantity 3 at 10.50 is 31.50.
  TNFSe c;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<Nfse><Id>X</Id><Status>2</Status><Servicos><Servico><Quantidade>3</Quantidade><ValorServico>10.50"
      "</ValorServico></Servico></Servicos><Observacao><Observacao>Linha</Observacao></Observacao></Nfse>",
      c, tipo, tratado));
  EXPECT_EQ(c.SituacaoNfse, snCancelado);
  ASSERT_EQ(c.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(c.Servico.ItemServico[0].ValorTotal, 31.5);
  EXPECT_EQ(c.OutrasInformacoes, "Linha");

  // A note inside another element (the vendor's return around it) is a note
  // all the same, read from its "Nfse".
  TNFSe e;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<return><Nfse><Id>E1</Id><IdentificacaoNfse><Numero>901</Numero><NumeroRps>12</NumeroRps></IdentificacaoNfse>"
      "</Nfse></return>",
      e, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(e.Numero, "901");
  EXPECT_EQ(e.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(e.CodigoVerificacao, "E1");
}

// Each group of the document is written and read on its own rule: the
// intermediary by its name alone; a note read into one that holds data (an
// answer read into the note sent) keeps the parts whose group is missing,
// except the contact, which reads as empty, and sums the values it read.
TEST_P(NFSeEL, TheGroupsPresentAndMissing) {
  TNFSe w;
  PreencherEL(w, "12");
  w.Intermediario.RazaoSocial = "Inter";
  EXPECT_NE(Documento(w).find("</DadosTomador><IntermediarioServico><RazaoSocial>Inter</RazaoSocial><CpfCnpj></CpfCnpj>"
                              "<IndicacaoCpfCnpj>1</IndicacaoCpfCnpj></IntermediarioServico><Servicos>"),
            std::string::npos);

  TNFSe n;
  PreencherEL(n, "12");
  n.Prestador.Contato.Telefone = "3133334444";
  n.Tomador.Endereco.Bairro = "Centro";
  n.NaturezaOperacao = no2;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<Nfse><Id>N1</Id><DadosPrestador><RazaoSocial>Outro</RazaoSocial></DadosPrestador><Valores>"
      "<ValorServicos>80</ValorServicos><ValorPis>1,5</ValorPis></Valores></Nfse>",
      n, tipo, tratado));
  struct TCaso {
    const char* nome;
    std::string lido, esperado;
  };
  const TCaso casos[] = {
      {"the group's name", n.Prestador.RazaoSocial, "Outro"},
      {"no identification: empty", n.Prestador.IdentificacaoPrestador.CpfCnpj, ""},
      {"no address: empty", n.Prestador.Endereco.CodigoMunicipio + n.Prestador.Endereco.UF, ""},
      {"no contact: empty", n.Prestador.Contato.Telefone + n.Prestador.Contato.Email, ""},
      // A taker without a name is the component's unidentified one.
      {"no taker: empty",
       n.Tomador.RazaoSocial + n.Tomador.IdentificacaoTomador.CpfCnpj + n.Tomador.Endereco.Bairro +
           n.Tomador.Contato.Email,
       "Tomador Não Identificado"},
  };
  for (const auto& k : casos) EXPECT_EQ(k.lido, k.esperado) << k.nome;
  // No nature in the document: none, not the note's earlier one.
  EXPECT_EQ(n.NaturezaOperacao, noNenhum);
  const auto& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 80);
  EXPECT_DOUBLE_EQ(v.ValorIss, 0);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 1.5);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 80);
  // No service in the document: the note's item stays the only one.
  EXPECT_EQ(n.Servico.ItemServico.Count(), 1);

  // An RPS without its groups: their values empty, the nature none.
  TNFSe r;
  PreencherEL(r, "12");
  r.NaturezaOperacao = no2;
  ASSERT_TRUE(c_->Provider()->LerXML("<Rps><Id>R1</Id></Rps>", r, tipo, tratado));
  EXPECT_EQ(r.IdentificacaoRps.Numero + r.IdentificacaoRps.Serie + r.Prestador.RazaoSocial +
                r.Prestador.IdentificacaoPrestador.CpfCnpj + r.Tomador.IdentificacaoTomador.CpfCnpj,
            "");
  EXPECT_EQ(r.NaturezaOperacao, noNenhum);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorServicos, 0);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorIss, 0);
}

TEST_P(NFSeEL, SendQueryAndCancelInsideASession) {
  json cen = Sessao();
  cen["POST /el@EnviarLoteRpsEnvio"] =
      Xml(Resposta("EnviarLoteRpsEnvio", "<return><dataRecebimento>2024-03-05T15:00:00</dataRecebimento>"
                                         "<numeroLote>42</numeroLote><numeroProtocolo>PR-1</numeroProtocolo></return>"));
  cen["POST /el@ConsultarLoteRpsEnvio"] = Xml(Resposta(
      "ConsultarLoteRpsEnvio",
      "<return><notasFiscais><nfeRpsNotaFiscal><idNota>I1</idNota><numero>901</numero><rpsNumero>7</rpsNumero>"
      "</nfeRpsNotaFiscal><nfeRpsNotaFiscal><idNota>I2</idNota><numero>902</numero><rpsNumero>8</rpsNumero>"
      "</nfeRpsNotaFiscal><nfeRpsNotaFiscal><idNota>I3</idNota><numero>903</numero><rpsNumero>99</rpsNumero>"
      "</nfeRpsNotaFiscal></notasFiscais></return>"));
  cen["POST /el@ConsultarNfseRpsEnvio"] = Xml(Resposta(
      "ConsultarNfseRpsEnvio", "<return><nfeRpsNotaFiscal><idNota>I5</idNota><numero>905</numero><rpsNumero>55"
                               "</rpsNumero><situacao>1</situacao></nfeRpsNotaFiscal></return>"));
  cen["POST /el@CancelarNfseEnvio"] = Xml(Resposta(
      "CancelarNfseEnvio", "<return><nfeRpsNotaFiscal><idNota>I1</idNota><numero>901</numero><situacao>2</situacao>"
                           "</nfeRpsNotaFiscal></return>"));
  mock_->Cenario(cen);
  c_->NotasFiscais().Clear();
  for (const char* rps : {"7", "8"}) PreencherEL(c_->NotasFiscais().New().NFSe(), rps);
  c_->Emitir("42", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "PR-1");
  auto pedidos = mock_->Pedidos();
  ASSERT_GE(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0]["element"], "autenticarContribuinte");
  EXPECT_EQ(pedidos[1]["element"], "EnviarLoteRpsEnvio");
  EXPECT_EQ(pedidos[2]["element"], "finalizarSessao");
  const std::string abertura = pedidos[0]["body"], lote = pedidos[1]["body"], fim = pedidos[2]["body"];
  EXPECT_NE(abertura.find("<el:autenticarContribuinte xmlns:el=\"http://www.el.com.br/el-issonline/\">"
                          "<identificacaoPrestador>11222333000181</identificacaoPrestador><senha>"),
            std::string::npos)
      << abertura;
  EXPECT_NE(lote.find("<hashIdentificador>H-77</hashIdentificador><arquivo><![CDATA[<LoteRps xmlns="),
            std::string::npos)
      << lote;
  EXPECT_NE(lote.find("el-nfse.xsd \"><Id>0000000000042</Id><NumeroLote>42</NumeroLote><QuantidadeRps>2"
                      "</QuantidadeRps><IdentificacaoPrestador><CpfCnpj>11222333000181</CpfCnpj><IndicacaoCpfCnpj>2"
                      "</IndicacaoCpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador>"
                      "<ListaRps><Rps><Id>00000000000007A</Id>"),
            std::string::npos)
      << lote;
  EXPECT_NE(fim.find("<el:finalizarSessao xmlns:el=\"http://www.el.com.br/el-issonline/\"><hashIdentificador>H-77"
                     "</hashIdentificador></el:finalizarSessao>"),
            std::string::npos)
      << fim;
  // The provider keeps the hash of the session it opened.
  const auto* el = dynamic_cast<const TFiscNFSeProviderEL*>(c_->Provider());
  ASSERT_NE(el, nullptr);
  EXPECT_EQ(el->Hash(), "H-77");
  for (const json& p : pedidos) EXPECT_EQ(p["content_type"].get<std::string>().find("text/xml"), 0u);

  // The batch query: three notes read, the two of the component updated.
  c_->ConsultarLoteRps("PR-1", "42");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << Erros(l);
  ASSERT_EQ(l.Resumos().Count(), 3);
  EXPECT_EQ(l.Resumos()[2].NumeroNota, "903");
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "901");
  EXPECT_EQ(c_->NotasFiscais().FindByRps("8")->NFSe().Numero, "902");
  EXPECT_EQ(c_->NotasFiscais().FindByRps("8")->NFSe().CodigoVerificacao, "I2");

  // A note by RPS that no note of the component has: the answer read, no note changed.
  c_->ConsultarNFSePorRps("55", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "905");
  EXPECT_EQ(q.NumeroRps, "55");
  EXPECT_EQ(c_->NotasFiscais().FindByNFSe("905"), nullptr);

  TInfCancelamento canc;
  canc.NumeroNFSe = "901";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Situacao, "2");
  EXPECT_EQ(k.idNota, "I1");
}

TEST_P(NFSeEL, TheSessionRefusesAndTheVendorsMessages) {
  // No password: one X120, nothing sent.
  c_->Configuracoes().Geral().Emitente.WSSenha.clear();
  mock_->Cenario(Sessao());
  EXPECT_EQ(Erros(Enviar(1)), "X120=Emitente.WSSenha não informada.;");
  EXPECT_TRUE(mock_->Pedidos().empty());
  c_->Configuracoes().Geral().Emitente.WSSenha = kWSSenha;

  // A wrong password: an empty return, only X215, nothing more sent.
  mock_->Cenario(Sessao(""));
  EXPECT_EQ(Erros(Enviar(1)), "X215=Identificacao do Prestador ou Senha inválida.;");
  EXPECT_EQ(mock_->Pedidos().size(), 1u);

  // Six notes: opened and closed, no batch, the common X003.
  mock_->Cenario(Sessao());
  const auto& e = Enviar(6);
  EXPECT_EQ(Erros(e), "X003=Conjunto de RPS transmitidos (máximo de 5 RPS) excedido. Quantidade atual: 6;");
  auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[1]["element"], "autenticarContribuinte");
  EXPECT_EQ(pedidos[2]["element"], "finalizarSessao");

  // The vendor's messages: code - text - correction, or the text alone.
  json cen = Sessao();
  cen["POST /el@EnviarLoteRpsEnvio"] = Xml(Resposta(
      "EnviarLoteRpsEnvio", "<return><mensagens>E10 - Lote invalido - Corrija o lote</mensagens><mensagens>Sem "
                            "separador</mensagens><mensagens>A - B - C - D</mensagens></return>"));
  mock_->Cenario(cen);
  const auto& m = Enviar(1);
  EXPECT_FALSE(m.Sucesso);
  ASSERT_EQ(m.Erros().Count(), 3);
  EXPECT_EQ(m.Erros()[0].Codigo, "E10");
  EXPECT_EQ(m.Erros()[0].Descricao, "Lote invalido");
  EXPECT_EQ(m.Erros()[0].Correcao, "Corrija o lote");
  EXPECT_EQ(m.Erros()[1].Codigo, "");
  EXPECT_EQ(m.Erros()[1].Descricao, "Sem separador");
  EXPECT_EQ(m.Erros()[2].Codigo, "A");
  EXPECT_EQ(m.Erros()[2].Correcao, "");
  // An answer without its return element is no accepted batch.
  cen["POST /el@EnviarLoteRpsEnvio"] = Xml(Resposta("EnviarLoteRpsEnvio", ""));
  mock_->Cenario(cen);
  EXPECT_FALSE(Enviar(1).Sucesso);

  // The queries' checks.
  c_->ConsultarLoteRps("", "42");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X101=Número do Protocolo não informado.;");
  TInfCancelamento canc;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  // A batch query that names no note.
  cen["POST /el@ConsultarLoteRpsEnvio"] = Xml(Resposta("ConsultarLoteRpsEnvio", "<return><situacao>1</situacao></return>"));
  mock_->Cenario(cen);
  c_->ConsultarLoteRps("PR-1", "42");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X203=Não foi retornado nenhuma NFSe.;");
}

// The kind of a document is told by its "<Nfse" alone; its date is read
// as the field reader converts it, and a text that is no date fails the reading.
TEST_P(NFSeEL, TheKindOfADocumentAndItsDate) {
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe resumo;
  ASSERT_TRUE(c_->Provider()->LerXML("<nfeRpsNotaFiscal><numero>900</numero><rpsNumero>12</rpsNumero>"
                                     "</nfeRpsNotaFiscal>",
                                     resumo, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(resumo.Numero, "");
  const std::string rps = std::string(kRps);
  for (const std::string& doc : {rps, std::string("<notasFiscais><Nfse><Id>X</Id><DataEmissao>2024-03-05T14:07:09</DataEmissao>"
                                      "</Nfse></notasFiscais>")}) {
    TNFSe ruim;
    EXPECT_THROW(c_->Provider()->LerXML(dfe::texto::Substituir(doc, "2024-03-05T14:07:09", "ontem"), ruim, tipo,
                                        tratado),
                 std::exception)
        << doc.substr(0, 20);
  }
  // A note without its date: the zero date, whatever the note held.
  TNFSe n;
  n.DataEmissao = dfe::EncodeDateTime(2024, 1, 1);
  ASSERT_TRUE(c_->Provider()->LerXML("<Nfse><Id>X</Id></Nfse>", n, tipo, tratado));
  EXPECT_TRUE(dfe::texto::EhDataZero(n.DataEmissao));
}

// The answers of the session and of the services: a closing that fails
// after the batch went out is the send's error; a refused opening never
// carries an earlier session's hash; the situations by the provider's codes;
// the note updated beside the vendor's messages; a date that is no date.
TEST_P(NFSeEL, TheSessionsAndTheServicesAnswers) {
  json cen = Sessao();
  cen["POST /el@finalizarSessao"] = Xml("");  // no answer at all
  cen["POST /el@EnviarLoteRpsEnvio"] =
      Xml(Resposta("EnviarLoteRpsEnvio", "<return><numeroProtocolo>PR-2</numeroProtocolo></return>"));
  mock_->Cenario(cen);
  const auto& e = Enviar(1);
  EXPECT_EQ(e.Protocolo, "PR-2");
  EXPECT_EQ(e.NumeroLote, "");
  ASSERT_EQ(e.Erros().Count(), 1) << Erros(e);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  EXPECT_EQ(e.Alertas().Count(), 0);
  ASSERT_EQ(mock_->Pedidos().size(), 3u);

  // A refused opening after that session: nothing goes out.
  c_->Configuracoes().Geral().Emitente.WSSenha.clear();
  EXPECT_EQ(Erros(Enviar(1)), "X120=Emitente.WSSenha não informada.;");
  EXPECT_EQ(mock_->Pedidos().size(), 3u);
  c_->Configuracoes().Geral().Emitente.WSSenha = kWSSenha;

  const std::pair<const char*, const char*> situacoes[] = {
      {"3", "Lote Processado com Aviso"}, {"4", "Lote Processado com Sucesso"}, {"9", "Lote Não Processado"}};
  for (const auto& [codigo, descricao] : situacoes) {
    mock_->Cenario({{"POST /el@ConsultarSituacaoLoteRpsEnvio",
                     Xml(Resposta("ConsultarSituacaoLoteRpsEnvio", std::string("<return><situacaoLoteRps>") + codigo +
                                                                       "</situacaoLoteRps></return>"))}});
    c_->ConsultarSituacao("PR-2", "42");
    const auto& s = c_->WebService().ConsultaSituacao;
    EXPECT_EQ(s.Situacao, codigo);
    EXPECT_EQ(s.DescSituacao, descricao) << codigo;
  }

  // The vendor's message beside the note: the note is updated all the same.
  mock_->Cenario({{"POST /el@ConsultarNfseRpsEnvio",
                   Xml(Resposta("ConsultarNfseRpsEnvio",
                                "<return><mensagens>Nota ja consultada</mensagens><nfeRpsNotaFiscal><idNota>I7</idNota>"
                                "<numero>907</numero><rpsNumero>7</rpsNumero></nfeRpsNotaFiscal></return>"))}});
  c_->ConsultarNFSePorRps("7", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_EQ(Erros(q), "=Nota ja consultada;");
  EXPECT_EQ(q.NumeroNota, "907");
  ASSERT_NE(c_->NotasFiscais().FindByRps("7"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "907");

  // A processing date that is no date: the reading fails, no note changes.
  mock_->Cenario({{"POST /el@ConsultarLoteRpsEnvio",
                   Xml(Resposta("ConsultarLoteRpsEnvio",
                                "<return><dataProcessamento>ontem</dataProcessamento><numero>908</numero>"
                                "<rpsNumero>7</rpsNumero></return>"))}});
  c_->ConsultarLoteRps("PR-2", "42");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Erros().Count(), 1) << Erros(l);
  EXPECT_EQ(l.Erros()[0].Codigo, "X999");
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "907");
}

TEST_P(NFSeEL, NoFileLeftHoldsThePassword) {
  json cen = Sessao();
  cen["POST /el@EnviarLoteRpsEnvio"] = Xml(Resposta("EnviarLoteRpsEnvio", "<return><numeroProtocolo>P</numeroProtocolo></return>"));
  mock_->Cenario(cen);
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  TearDown();
  ExpectNoFileHolds(saida_, {std::string(kWSSenha), dfe::texto::EscaparXml(kWSSenha)});
}

INSTANTIATE_TEST_SUITE_P(EL, NFSeEL, ::testing::Values(TClasseEL{"EL", "EL", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
