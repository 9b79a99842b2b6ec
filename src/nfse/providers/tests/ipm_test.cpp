// IPM 1.00 and 1.01 against the loopback double: the "nfse" document by
// hand from the layout, its reading back, the multipart forms of both
// layouts, the query and cancellation documents with their suffixes, the
// normalised answers and the DANFSE. The send-and-query round trip leaves
// test-output/nfse-providers/<ipm|ipm101>/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include "dfe/text/date_time_text.h"
#include "nfse/providers/ipm.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

void PreencherNota(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 9, 8, 7);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 1);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Tomador.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CEP = "01001-000";
  n.Tomador.Contato.Email = "a@b.com";
  n.Servico.Discriminacao = "Suporte|tecnico";
  n.Servico.Valores.ValorServicos = 1234.5;
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.RetidoPis = snSim;
  auto& i = n.Servico.ItemServico.New();
  i.TribMunPrestador = snSim;
  i.CodMunPrestacao = "3106200";
  i.ItemListaServico = "01.07";
  i.TipoUnidade = tuQtde;  // a new item counts in hours
  i.Quantidade = 2;
  i.ValorUnitario = 617.25;
  i.SituacaoTributaria = 0;
  i.ValorTributavel = 1234.5;
}

// PreencherNota as the 1.00 layout writes it in homologation, by hand.
constexpr const char* kNota100 =
    "<nfse><identificador>nfseh_15.1</identificador><nfse_teste>1</nfse_teste>"
    "<rps><nro_recibo_provisorio>15</nro_recibo_provisorio><serie_recibo_provisorio>1</serie_recibo_provisorio>"
    "<data_emissao_recibo_provisorio>10/03/2026</data_emissao_recibo_provisorio>"
    "<hora_emissao_recibo_provisorio>09:08:07</hora_emissao_recibo_provisorio></rps>"
    "<nf><data_fato_gerador>01/03/2026</data_fato_gerador><valor_total>1234,50</valor_total>"
    "<valor_ir>0,00</valor_ir></nf>"
    "<prestador><cpfcnpj>11222333000181</cpfcnpj><cidade>4123</cidade></prestador>"
    "<tomador><endereco_informado>1</endereco_informado><tipo>J</tipo><cpfcnpj>99888777000161</cpfcnpj><ie></ie><nome_razao_social>Cliente &amp; Filhos"
    "</nome_razao_social><sobrenome_nome_fantasia></sobrenome_nome_fantasia><logradouro>Rua A</logradouro>"
    "<email>a@b.com</email><numero_residencia>10</numero_residencia><complemento></complemento>"
    "<ponto_referencia></ponto_referencia><bairro>Centro</bairro><cidade>7107</cidade><cep>01001000</cep>"
    "<ddd_fone_comercial></ddd_fone_comercial><fone_comercial></fone_comercial><ddd_fone_residencial>"
    "</ddd_fone_residencial><fone_residencial></fone_residencial><ddd_fax></ddd_fax><fone_fax></fone_fax></tomador>"
    "<itens><lista><tributa_municipio_prestador>1</tributa_municipio_prestador>"
    "<codigo_local_prestacao_servico>4123</codigo_local_prestacao_servico><unidade_codigo>2</unidade_codigo>"
    "<unidade_quantidade>2,0000000000</unidade_quantidade><unidade_valor_unitario>617,2500000000"
    "</unidade_valor_unitario><codigo_item_lista_servico>0107</codigo_item_lista_servico>"
    "<descritivo>Suporte;tecnico</descritivo><aliquota_item_lista_servico>5,0000</aliquota_item_lista_servico>"
    "<situacao_tributaria>0</situacao_tributaria><valor_tributavel>1234,50</valor_tributavel></lista></itens>"
    "</nfse>";

struct TClasseIpm {
  const char* nome;
  const char* provedor = "IPM";
  const char* versao;
};
const TClasseIpm kClasses[] = {{"IPM", "IPM", "1.00"}, {"IPM101", "IPM", "1.01"}};

bool Eh101(const TClasseIpm& c) { return std::string(c.versao) == "1.01"; }

std::string Basic() { return crypto::Base64Encode(std::string(kWSUser) + ":" + kWSSenha); }

class NFSeIpm : public NFSeOwn<TClasseIpm> {
 protected:
  std::string Caminho() const override { return "/ws"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherNota(n, rps); }
  std::vector<std::string> Segredos() const override {
    auto s = NFSeOwn<TClasseIpm>::Segredos();
    s.push_back(Basic());
    s.insert(s.end(), segredos_.begin(), segredos_.end());
    return s;
  }
  // A test's own credentials, in the forms it may find them.
  std::vector<std::string> segredos_;
  // A component of this class with the services table's extra lines.
  void Recriar(const std::string& extra, const std::string& url = {}) {
    c_ = Componente(url.empty() ? mock_->Url("/ws") : url, {}, extra);
    ASSERT_NE(c_->Provider(), nullptr);
  }
  TNFSe& Rps(const std::string& numero) {
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherNota(n, numero);
    return n;
  }
  // The XML services answer on the path with its suffix; the DANFSE wants the certificate.
  void Responder(const std::string& sufixo, const std::string& corpo) {
    mock_->Cenario({{"POST /ws" + sufixo, Rota(corpo, 200, "text/xml")}});
  }
};

INSTANTIATE_TEST_SUITE_P(Classes, NFSeIpm, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.nome); });

// A flat answer of an issued note.
constexpr const char* kRespostaPlana =
    "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>777</numero_nfse>"
    "<serie_nfse>1</serie_nfse><data_nfse>10/03/2026</data_nfse><hora_nfse>10:11:12</hora_nfse>"
    "<situacao_codigo_nfse>1</situacao_codigo_nfse><situacao_descricao_nfse>Emitida</situacao_descricao_nfse>"
    "<link_nfse>https://ipm.test/nota?id=1&amp;amp;c=2</link_nfse>"
    "<cod_verificador_autenticidade>ABC123</cod_verificador_autenticidade></retorno>";

TEST_P(NFSeIpm, SendQueryAndCancelTravelAsTheLayoutsFormsAndTheAnswersComeBackIntoTheNote) {
  const bool v101 = Eh101(GetParam());
  Responder("?eletron=1", kRespostaPlana);
  Rps("15");
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  std::string esperado = kNota100;
  if (v101) {
    esperado.replace(0, 6, "<nfse Id=\"15\">");
    // 1.01 closes with the payment form of a normal note.
    esperado.replace(esperado.size() - 7, 0, "<forma_pagamento><tipo_pagamento>1</tipo_pagamento></forma_pagamento>");
  }
  EXPECT_EQ(e.ArquivoEnvio, esperado);
  // "00001" is the vendor's notice, not an error.
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Codigo, "00001");
  EXPECT_EQ(e.Alertas()[0].Descricao, "Sucesso");
  EXPECT_EQ(e.NumeroNota, "777");
  EXPECT_EQ(e.Link, "https://ipm.test/nota?id=1&c=2");
  EXPECT_EQ(e.CodigoVerificacao, "ABC123");
  EXPECT_EQ(e.Protocolo, "ABC123");
  EXPECT_EQ(e.Data, dfe::EncodeDateTime(2026, 3, 10, 10, 11, 12));
  ASSERT_EQ(e.Resumos().Count(), 1);
  EXPECT_EQ(e.Resumos()[0].NumeroNota, "777");
  // The note's own document got the answer's data and reads back.
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  const TNotaFiscal& nota = c_->NotasFiscais().Items(0);
  EXPECT_NE(nota.XmlNfse().find("<numero_nfse>777</numero_nfse><serie_nfse>1</serie_nfse>"), std::string::npos)
      << nota.XmlNfse();
  EXPECT_EQ(nota.NFSe().Numero, "777");
  EXPECT_EQ(nota.NFSe().CodigoVerificacao, "ABC123");
  // The answer's document is the RPS the note already holds: its item is not taken twice.
  EXPECT_EQ(nota.NFSe().Servico.ItemServico.Count(), 1);

  auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const json& p = pedidos[0];
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["path"], "/ws?eletron=1");
  const std::string ctype = p["content_type"], corpo = p["body"];
  const std::string fronteira = ctype.substr(ctype.find("boundary=\"") + 10, ctype.size() - ctype.find("boundary=\"") - 11);
  if (!v101) {
    ASSERT_EQ(ctype.rfind("multipart/form-data; boundary=\"", 0), 0u) << ctype;
    EXPECT_NE(fronteira.find("_Synapse_boundary"), std::string::npos);
    EXPECT_EQ(corpo, "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\nqv-usuario\r\n--" +
                         fronteira + "\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\n" + kWSSenha +
                         "\r\n--" + fronteira + "\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"31-ger-nfse.xml\"\r\n"
                         "Content-Type: text/xml\r\n\r\n" + esperado + "\r\n--" + fronteira + "--\r\n");
    EXPECT_EQ(p["headers"]["Authorization"], kWSChaveAutoriz);
  } else {
    EXPECT_EQ(fronteira.rfind("----=_Part_3_", 0), 0u) << ctype;
    EXPECT_EQ(corpo, "--" + fronteira + "\r\nContent-Type: text/xml; charset=Cp1252; name=31-ger-nfse.xml\r\n"
                     "Content-Transfer-Encoding: binary\r\nContent-Disposition: form-data; name=\"31-ger-nfse.xml\"; "
                     "filename=\"31-ger-nfse.xml\"\r\n\r\n" + esperado + "\r\n--" + fronteira + "--\r\n");
    EXPECT_EQ(p["headers"]["Authorization"], "Basic " + Basic());
    EXPECT_EQ(corpo.find("qv-usuario"), std::string::npos);
  }
  EXPECT_TRUE(p["client_cn"].is_null() || p["client_cn"] == "") << p["client_cn"];
  EXPECT_EQ(e.ReqHeaders.find(v101 ? Basic() : std::string(kWSChaveAutoriz)), std::string::npos) << e.ReqHeaders;

  // The query by RPS: 1.00's consulta_rps, 1.01's pesquisa; digits only.
  Responder("?formato_saida=2",
            "<retorno><rps><numero_nfe>778</numero_nfe><situacao>Emitida</situacao><codigo_autenticidade>CV9"
            "</codigo_autenticidade></rps></retorno>");
  c_->ConsultarNFSePorRps("15", "A1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.ArquivoEnvio, v101 ? "<nfse><pesquisa><cidade>4123</cidade><serie_rps>1</serie_rps>"
                                   "<numero_rps>15</numero_rps></pesquisa></nfse>"
                                 : "<consulta_rps><cidade>4123</cidade><serie_rps>1</serie_rps>"
                                   "<numero_rps>15</numero_rps></consulta_rps>");
  // Only 1.00 reads the query's other element names.
  EXPECT_EQ(q.NumeroNota, v101 ? "" : "778");
  EXPECT_EQ(q.DescSituacao, v101 ? "" : "Emitida");
  EXPECT_EQ(q.Protocolo, v101 ? "" : "CV9");
  EXPECT_EQ(q.CodigoVerificacao, v101 ? "" : "CV9");
  if (v101) {
    // 1.01 reads the query by RPS as the lot query: the code read is the
    // protocol, in the query's code and in the response's.
    Responder("?formato_saida=2", kRespostaPlana);
    c_->ConsultarNFSePorRps("15", "A1", "1");
    EXPECT_TRUE(q.Sucesso) << Erros(q);
    EXPECT_EQ(q.Protocolo, "ABC123");
    EXPECT_EQ(q.CodigoVerificacao, "ABC123");
    EXPECT_EQ(static_cast<const TNFSeWebserviceResponse&>(q).CodigoVerificacao, "ABC123");
  }

  // The lot query: the code read is the protocol, in the query's code and in the response's.
  Responder("?formato_saida=2", kRespostaPlana);
  c_->ConsultarLoteRps("P1");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.CodigoVerificacao, "ABC123");
  EXPECT_EQ(static_cast<const TNFSeWebserviceResponse&>(l).CodigoVerificacao, "ABC123");

  // The direct cancellation: number and series as given, the company's digits.
  Responder("?eletron=1", "<retorno><mensagem><codigo>00001 - Cancelada</codigo></mensagem>"
                          "<situacao_codigo_nfse>2</situacao_codigo_nfse><numero_nfse>777</numero_nfse></retorno>");
  TInfCancelamento canc;
  canc.NumeroNFSe = "777";
  canc.SerieNFSe = "1";
  canc.MotCancelamento = "Erro & valor";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.ArquivoEnvio, std::string("<nfse><nf><numero>777</numero>") +
                                (v101 ? "<serie_nfse>1</serie_nfse>" : "") +
                                "<situacao>C</situacao><observacao>Erro &amp; valor</observacao></nf><prestador>"
                                "<cpfcnpj>11222333000181</cpfcnpj><cidade>4123</cidade></prestador></nfse>");
  EXPECT_EQ(k.Situacao, "2");

  // No file of the test holds a credential or its Basic form.
  ExpectNoFileHolds(saida_, Segredos());
  // An XML service's copy of the wire is named by the XML services' format,
  // whatever it holds.
  EXPECT_EQ(c_->Provider()->ConfigGeral().FormatoArqEnvioSoap, tfaXml);
  bool formulario = false;
  for (const auto& f : fs::directory_iterator(saida_ / "saved")) {
    EXPECT_NE(f.path().filename(), "31-ger-nfse-soap.txt");
    if (f.path().filename() != "31-ger-nfse-soap.xml") continue;
    formulario = true;
    // The form as it went, from its first boundary, behind the UTF-8
    // declaration a copy of the XML kind gets.
    EXPECT_EQ(Ler(f.path()).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>--", 0), 0u) << Ler(f.path()).substr(0, 60);
  }
  EXPECT_TRUE(formulario);
}

TEST_P(NFSeIpm, TheCredentialsOfTheFormAreRequiredIn100Only) {
  c_->Configuracoes().Geral().Emitente.WSUser = "  ";
  Responder("?eletron=1", kRespostaPlana);
  Rps("15");
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  if (Eh101(GetParam())) {
    // The Basic header goes with what is stored; the municipality decides.
    EXPECT_TRUE(e.Sucesso) << Erros(e);
    EXPECT_EQ(mock_->Pedidos().size(), 1u);
    return;
  }
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  EXPECT_EQ(e.Erros()[0].Descricao, "Erro de Conexão: O provedor IPM necessita que a propriedade: "
                                    "Configuracoes.Geral.Emitente.WSUser seja informada.");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_P(NFSeIpm, TheFormGoesInWindows1252AndNoCopyHoldsThePasswordAsSent) {
  const bool v101 = Eh101(GetParam());
  // Typed with blanks around it; the form carries it trimmed.
  const std::string senha = "qv-S\xc3\xa9nha9", senha1252 = "qv-S\xe9nha9";
  // The double reads the body as UTF-8: a Windows-1252 letter shows as U+FFFD.
  const std::string senhaLida = "qv-S\xef\xbf\xbdnha9";
  segredos_ = {senha, senha1252, senhaLida};
  c_->Configuracoes().Geral().Emitente.WSSenha = "  " + senha + " ";
  // The document keeps its accents.
  c_->Configuracoes().Geral().RetirarAcentos = false;
  Responder("?eletron=1", kRespostaPlana);
  Rps("15").Tomador.RazaoSocial = "Padaria S\xc3\xa3o Jo\xc3\xa3o";
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string corpo = pedidos[0]["body"];
  EXPECT_NE(corpo.find("<nome_razao_social>Padaria S\xef\xbf\xbdo Jo\xef\xbf\xbdo</nome_razao_social>"),
            std::string::npos)
      << corpo;
  EXPECT_EQ(corpo.find("S\xc3\xa3o"), std::string::npos);
  if (!v101) EXPECT_NE(corpo.find("name=\"senha\"\r\n\r\n" + senhaLida + "\r\n--"), std::string::npos) << corpo;

  // The copy of the wire: the bytes that went, the password masked.
  const std::string copia = Ler(saida_ / "saved" / "31-ger-nfse-soap.xml");
  EXPECT_NE(copia.find("Padaria S\xe3o Jo\xe3o"), std::string::npos) << copia;
  if (!v101) EXPECT_NE(copia.find("name=\"senha\"\r\n\r\n********\r\n--"), std::string::npos) << copia;
  // The message's own copy stays in UTF-8.
  EXPECT_NE(Ler(saida_ / "saved" / "31-ger-nfse.xml").find("Padaria S\xc3\xa3o Jo\xc3\xa3o"), std::string::npos);
  ExpectNoFileHolds(saida_, Segredos());
}

TEST_P(NFSeIpm, TheDocumentsSwitchesFollowVersionEnvironmentAndParams) {
  const bool v101 = Eh101(GetParam());
  struct TCaso {
    const char* nome;
    const char* params;  // the services table's Params, "" for none
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> contem, falta;
    bool producao = false;
  };
  const TCaso casos[] = {
      {"production", "", [](TNFSe&) {}, {"<nfse", "><identificador>nfse_15.1</identificador><rps>"}, {"nfse_teste"}, true},
      {"no rps group", "NaoGerarGrupoRps:", [](TNFSe&) {}, {"<nfse_teste>1</nfse_teste><nf>"}, {"<rps>", "identificador"}},
      {"rps number not a number", "", [](TNFSe& n) { n.IdentificacaoRps.Numero = "ABC"; },
       {"<identificador>nfseh_ABC.1</identificador>"}, {"<rps>"}},
      {"rps number zero", "", [](TNFSe& n) { n.IdentificacaoRps.Numero = "0"; }, {"<identificador>"}, {"<rps>"}},
      {"cancelled", "", [](TNFSe& n) { n.SituacaoNfse = snCancelado; n.Numero = "99"; },
       {"<nf><numero>99</numero><situacao>C</situacao><data_fato_gerador>"}, {"forma_pagamento"}},
      {"foreign taker", "", [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.DocEstrangeiro = " P123 ";
         n.Tomador.Endereco.UF = "Bavaria";
         n.Tomador.Endereco.xPais = "Alemanha";
         n.Tomador.Endereco.xMunicipio = "Munique";
       },
       {"<tipo>E</tipo><identificador>P123</identificador><estado>Bavaria</estado><pais>Alemanha</pais>"
        "<nome_razao_social>", "<cidade>Munique</cidade>"},
       {"<cpfcnpj>99888777000161", "<ie>"}},
      {"person with 14 characters", "", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = tpPF; }, {"<tipo>J</tipo>"}, {}},
      {"person", "", [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.Tipo = tpPF;
         n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
       },
       {"<tipo>F</tipo><cpfcnpj>12345678909</cpfcnpj>"}, {}},
      {"pis not withheld", "", [](TNFSe& n) {
         n.Servico.Valores.RetidoPis = snNao;
         n.Servico.Valores.BaseCalculo = 100;
       },
       {"<valor_ir>0,00</valor_ir><pis_cofins><cst>1</cst><tipo_retencao>0</tipo_retencao>"
        "<base_calculo>100,00</base_calculo></pis_cofins>"}, {}},
      {"item without rate or description", "", [](TNFSe& n) {
         auto& i = n.Servico.ItemServico[0];
         i.Aliquota = 0;
         i.Descricao.clear();
         n.Servico.Valores.Aliquota = 2.5;
       },
       {"<descritivo>Suporte;tecnico</descritivo><aliquota_item_lista_servico>2,5000</aliquota_item_lista_servico>"}, {}},
      {"withheld item", "", [](TNFSe& n) { n.Servico.ItemServico[0].SituacaoTributaria = 3; },
       {"<valor_tributavel>1234,50</valor_tributavel><valor_issrf>0,00</valor_issrf>"}, {}},
      {"activity asked", "GerarTag:codigo_atividade", [](TNFSe& n) { n.Servico.ItemServico[0].CodigoCnae = "62.01-5"; },
       {}, {}},
      {"free lines", "", [](TNFSe& n) {
         auto& g = n.Genericos.New();
         g.Titulo = "Pedido";
         g.Descricao = "42";
       },
       {"</itens><genericos><linha><titulo>Pedido</titulo><descricao>42</descricao></linha></genericos>"}, {}},
      {"tax-reform data", "", [](TNFSe& n) { n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000; },
       {"</itens><IBSCBS>"}, {}},
      {"no tax-reform data", "", [](TNFSe&) {}, {"</itens>"}, {"<IBSCBS>"}},
      {"the note's tax-reform values", "", [](TNFSe& n) {
         n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
         n.infNFSe.IBSCBS.cLocalidadeIncid = 3106200;
         n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 9.5;
       },
       {"<valor_ir>0,00</valor_ir><IBSCBS><pRedutor>0,00</pRedutor><cLocalidadeIncid>3106200</cLocalidadeIncid>"
        "<valores><vBC>0,00</vBC><uf><pIBSUF>0,00</pIBSUF>",
        "<vDifCBS>0,00</vDifCBS><vCBS>9,50</vCBS></gCBS></totCIBS></IBSCBS></nf>"},
       {}},
      {"instalments", "", [](TNFSe& n) {
         n.CondicaoPagamento.Condicao = cpPIX;
         n.CondicaoPagamento.QtdParcela = 1;
         auto& p = n.CondicaoPagamento.Parcelas.New();
         p.Parcela = "1";
         p.Valor = 1234.5;
         p.DataVencimento = dfe::EncodeDateTime(2026, 4, 10);
       },
       {}, {}},
  };
  for (const auto& k : casos) {
    Recriar(*k.params ? std::string("Params=") + k.params + "\n" : std::string());
    c_->Configuracoes().WebServices().Ambiente = k.producao ? dfe::taProducao : dfe::taHomologacao;
    TNFSe n;
    PreencherNota(n, "15");
    k.ajuste(n);
    const std::string doc = Documento(n);
    for (const auto& s : k.contem) EXPECT_NE(doc.find(s), std::string::npos) << k.nome << "\n" << doc;
    for (const auto& s : k.falta) EXPECT_EQ(doc.find(s), std::string::npos) << k.nome << "\n" << doc;
    const std::string nome = k.nome;
    if (nome == "activity asked") {
      // Only 1.01 writes the activity, and only when asked.
      EXPECT_EQ(doc.find("<codigo_atividade>62015</codigo_atividade><descritivo>") != std::string::npos, v101) << doc;
    }
    if (nome == "instalments") {
      EXPECT_EQ(doc.find("<forma_pagamento><tipo_pagamento>8</tipo_pagamento><parcelas><parcela><numero>1</numero>"
                         "<valor>1234,50</valor><data_vencimento>10/04/2026</data_vencimento></parcela></parcelas>"
                         "</forma_pagamento></nfse>") != std::string::npos,
                v101)
          << doc;
    }
  }
  c_->Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  // 1.01 without the parameter: no activity.
  Recriar("");
  TNFSe n;
  PreencherNota(n, "15");
  n.Servico.ItemServico[0].CodigoCnae = "620150";
  EXPECT_EQ(Documento(n).find("codigo_atividade"), std::string::npos);
  // Eleven items are all written and give one alert.
  for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New() = n.Servico.ItemServico[0];
  std::string alertas;
  const std::string doc = Documento(n, &alertas);
  size_t listas = 0;
  for (size_t p = 0; (p = doc.find("<lista>", p)) != std::string::npos; ++p) ++listas;
  EXPECT_EQ(listas, 11u);
  EXPECT_NE(alertas.find("ID:#/lista() - Número de ocorrências maior que o máximo permitido - Máximo 10"),
            std::string::npos)
      << alertas;
  // A missing mandatory field is named by its description.
  n.Tomador.RazaoSocial.clear();
  Documento(n, &alertas);
  EXPECT_NE(alertas.find("ID:#1/nome_razao_social(Razão social ou Nome) - Nenhum valor informado"), std::string::npos)
      << alertas;
  // The fields of a list, of the PIS/COFINS group and of the identifier name
  // their own ids in the alerts.
  n.Servico.ItemServico[3].ItemListaServico.clear();
  n.Servico.Valores.RetidoPis = snNao;
  n.Servico.Valores.BaseCalculo = 1e15;
  n.IdentificacaoRps.Numero = std::string(80, '9');  // no integer: no "rps" group either
  Documento(n, &alertas);
  for (const char* a : {"ID:#/codigo_item_lista_servico() - Nenhum valor informado",
                        "ID:#/base_calculo() - Tamanho maior que o máximo permitido",
                        "ID:#2/identificador() - Tamanho maior que o máximo permitido"})
    EXPECT_NE(alertas.find(a), std::string::npos) << a << "\n" << alertas;
}

// With a consolidation form set the items are packed into the service
// description first (amounts with the layout's decimal comma), which an item
// without a description of its own then carries.
TEST_P(NFSeIpm, ItemsArePackedIntoTheDescriptionWhenAFormIsSet) {
  c_->Configuracoes().Geral().FormatoDiscriminacao = fdTabulado;
  TNFSe n;
  PreencherNota(n, "15");
  const std::string doc = Documento(n);
  EXPECT_NE(doc.find("<descritivo>{[[Descricao=][ItemServico=01.07][Quantidade=2][ValorUnitario=617,25]"
                     "[ValorServico=0][ValorBaseCalculo=0][Aliquota=0][DescontoIncondicionado=0]]}</descritivo>"),
            std::string::npos)
      << doc;
}

// An IPM answer with the RPS, the taker, two items and its HTML tail.
constexpr const char* kNfseLida =
    "<retorno><nfse><rps><nro_recibo_provisorio>15</nro_recibo_provisorio><serie_recibo_provisorio>1"
    "</serie_recibo_provisorio><data_emissao_recibo_provisorio>10/03/2026</data_emissao_recibo_provisorio>"
    "<hora_emissao_recibo_provisorio>09:08:07-03:00</hora_emissao_recibo_provisorio></rps>"
    "<tomador><tipo>F</tipo><cpfcnpj>99.888.777/0001-61</cpfcnpj><nome_razao_social>Cliente</nome_razao_social>"
    "<cidade>7107</cidade></tomador><prestador><cpfcnpj>1122233300018</cpfcnpj><cidade>4123</cidade></prestador>"
    "<itens><lista><tributa_municipio_prestador>S</tributa_municipio_prestador>"
    "<codigo_local_prestacao_servico>4123</codigo_local_prestacao_servico><unidade_quantidade>0</unidade_quantidade>"
    "<aliquota_item_lista_servico>5,00</aliquota_item_lista_servico><valor_tributavel>100,00</valor_tributavel>"
    "<valor_issrf>1,00</valor_issrf><valor_inss>3,00</valor_inss><descritivo>a;b</descritivo></lista>"
    "<lista><valor_tributavel>50,00</valor_tributavel><valor_issrf>2,00</valor_issrf>"
    "<codigo_atividade>620150</codigo_atividade></lista></itens>"
    "<nf><numero_nfse>777</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>11/03/2026</data_nfse>"
    "<hora_nfse>10:11:12-03:00</hora_nfse><valor_total>150,00</valor_total><valor_pis>1,50</valor_pis>"
    "<link_nfse>https://x.test/?a=1&amp;amp;b=2</link_nfse><situacao_codigo_nfse>2</situacao_codigo_nfse>"
    "</nf></nfse><codigo_html>&lt;html&gt;&lt;b&gt;nota&lt;/b&gt;</codigo_html></retorno>";

TEST_P(NFSeIpm, TheReaderTakesTheAnswersNoteWithoutItsHtmlTail) {
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(kNfseLida, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2026, 3, 10, 9, 8, 7));
  // "F" keeps the first 11 of the 14 digits; the provider's 13 digits are padded to 14.
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPF);
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "01122233300018");
  EXPECT_EQ(n.Prestador.Endereco.CodigoMunicipio, "3106200");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  const auto& i = n.Servico.ItemServico[0];
  EXPECT_DOUBLE_EQ(i.Quantidade, 1);
  EXPECT_DOUBLE_EQ(i.ValorUnitario, 100);
  EXPECT_DOUBLE_EQ(i.ValorISS, 5);
  EXPECT_EQ(i.Descricao, "a\r\nb");
  EXPECT_EQ(i.TribMunPrestador, snSim);
  // The activity code padded to 9: an entry without one gives nine zeros.
  EXPECT_EQ(i.CodigoCnae, "000000000");
  EXPECT_EQ(n.Servico.ItemServico[1].CodigoCnae, "000620150");
  const auto& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 3);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorInss, 0);  // "nf" without valor_inss replaces the items' sum
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 150);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 150 - 1.5 - 3);
  EXPECT_EQ(n.Numero, "777");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2026, 3, 11, 10, 11, 12));
  EXPECT_EQ(n.Link, "https://x.test/?a=1&b=2");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3106200");

  // Read a second time into the same note: nothing doubles.
  ASSERT_TRUE(c_->Provider()->LerXML(kNfseLida, n, tipo, tratado));
  EXPECT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 3);

  // What the writer gives, the reader takes back.
  TNFSe w;
  PreencherNota(w, "15");
  TNFSe r;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(w), r, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);  // "nfse" stands in the text
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, tpPJforaMunicipio);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorServicos, 1234.5);
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].Quantidade, 2);
  EXPECT_EQ(r.Servico.ItemServico[0].ItemListaServico, "0107");
  EXPECT_EQ(r.Competencia, dfe::EncodeDateTime(2026, 3, 1));

  EXPECT_THROW(c_->Provider()->LerXML("", r, tipo, tratado), std::exception);
}

// The taker's kind decides what its group gives: a company's number padded to
// 14, a foreigner's own fields, and a town the TOM table does not know.
TEST_P(NFSeIpm, TheTakersKindDecidesItsDocumentAndTown) {
  struct TCaso {
    const char* nome;
    const char* tomador;
    const char* doc;
    TTipoPessoa tipo;
    const char* cidade;
  };
  const TCaso casos[] = {
      {"company by code 2", "<tipo>2</tipo><cpfcnpj>1122233300018</cpfcnpj><cidade>4123</cidade>", "01122233300018",
       tpPJdoMunicipio, "3106200"},
      {"no kind: a person", "<cpfcnpj>123.456.789-0</cpfcnpj><cidade>7107</cidade>", "01234567890", tpPF, "3550308"},
      {"no town", "<tipo>J</tipo><cpfcnpj>99888777000161</cpfcnpj>", "99888777000161", tpPJforaMunicipio, "5101837"},
      {"town without a pair", "<tipo>J</tipo><cpfcnpj>99888777000161</cpfcnpj><cidade>12345</cidade>",
       "99888777000161", tpPJforaMunicipio, "-1"},
  };
  for (const auto& k : casos) {
    TNFSe n;
    n.Prestador.Endereco.CodigoMunicipio = "3106200";  // as a note sent by this provider holds it
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(std::string("<nfse><tomador>") + k.tomador + "</tomador></nfse>", n, tipo,
                                       tratado))
        << k.nome;
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, k.doc) << k.nome;
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, k.tipo) << k.nome;
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, k.cidade) << k.nome;
  }
  // A foreigner: its document, state, country and town name, no national town.
  TNFSe e;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML("<nfse><tomador><tipo>E</tipo><identificador>P123</identificador><estado>Bavaria"
                                     "</estado><pais>Alemanha</pais><cidade>Munique</cidade></tomador></nfse>",
                                     e, tipo, tratado));
  EXPECT_EQ(e.Tomador.IdentificacaoTomador.DocEstrangeiro, "P123");
  EXPECT_EQ(e.Tomador.Endereco.UF, "Bavaria");
  EXPECT_EQ(e.Tomador.Endereco.xPais, "Alemanha");
  EXPECT_EQ(e.Tomador.Endereco.xMunicipio, "Munique");
  EXPECT_EQ(e.Tomador.Endereco.CodigoMunicipio, "");
}

TEST(NFSeIpmAnswers, TheVendorsAnswerShapesAreNormalised) {
  struct TCaso {
    const char* nome;
    std::string resposta, esperado;
  };
  const TCaso casos[] = {
      {"json code 1", R"({"retorno":{"code":1,"msg":"Nota &amp; recebida"}})",
       "<retorno><mensagem><codigo>00001</codigo><Mensagem>Nota &amp; recebida</Mensagem><Correcao></Correcao>"
       "</mensagem></retorno>"},
      {"json message with markup characters", R"({"retorno":{"code":"00123","msg":"Campo <cpf> & ins&eacute;rito"}})",
       "<retorno><mensagem><codigo>00123</codigo><Mensagem>Campo &lt;cpf&gt; &amp; insérito</Mensagem>"
       "<Correcao></Correcao></mensagem></retorno>"},
      {"json code longer than five", R"({"retorno":{"code":"1234567","msg":"x"}})",
       "<retorno><mensagem><codigo>12345</codigo><Mensagem>x</Mensagem><Correcao></Correcao></mensagem></retorno>"},
      {"json without retorno", R"({"title":"x","status":"404"})", R"({"title":"x","status":"404"})"},
      {"html tail", "<retorno><mensagem><codigo>1</codigo></mensagem><codigo_html><html>x</html></codigo_html></retorno>",
       "<retorno><mensagem><codigo>1</codigo></mensagem></retorno>"},
      {"plain text", "Servidor indisponível",
       "<retorno><mensagem><codigo>999</codigo><Mensagem>Servidor indisponível</Mensagem></mensagem></retorno>"},
      {"ampersand in text", "<?xml version=\"1.0\"?>\n<retorno>\n  <a>A &amp; B</a>\n</retorno>",
       "<retorno><a>A &amp; B</a></retorno>"},
      {"pdf", "%PDF-1.4\n<<>>", "%PDF-1.4\n<<>>"},
      // Decoded once, then every "&" escaped: an entity the vendor escaped twice stays one.
      {"ampersand escaped twice", "<retorno><a>A &amp;amp; B</a></retorno>", "<retorno><a>A &amp;amp; B</a></retorno>"},
      {"plain text with an ampersand", "Falha & erro",
       "<retorno><mensagem><codigo>999</codigo><Mensagem>Falha &amp; erro</Mensagem></mensagem></retorno>"},
  };
  // Entities decoded into a DOCTYPE never reach a parser that takes it.
  {
    dfe::TFiscXmlDocument d;
    EXPECT_THROW(d.LoadFromXml(ipm::NormalizarResposta(
                     "&lt;!DOCTYPE r [&lt;!ENTITY e \"x\"&gt;]&gt;<retorno><a>&amp;e;</a></retorno>")),
                 std::exception);
  }
  for (const auto& k : casos) {
    const std::string r = ipm::NormalizarResposta(k.resposta);
    EXPECT_EQ(r, k.esperado) << k.nome;
    if (!r.empty() && r[0] == '<') {
      dfe::TFiscXmlDocument d;
      EXPECT_NO_THROW(d.LoadFromXml(r)) << k.nome;
    }
  }
}

TEST_P(NFSeIpm, MessagesBecomeErrorsOrAlertsByTheirCodes) {
  struct TCaso {
    const char* nome;
    const char* mensagem;
    const char* codigo;
    const char* descricao;
    bool alerta;
  };
  const TCaso casos[] = {
      {"code and text", "<codigo>00001 - Emitida</codigo>", "00001", "Emitida", true},
      // Whatever blanks follow the code, no letter of the text is lost.
      {"code and one blank", "<codigo>00001 Emitida</codigo>", "00001", "Emitida", true},
      {"xsd error", "<codigo>XSD Error 1234: campo invalido</codigo>", "1234", "campo invalido", false},
      {"issued without a code", "<codigo>Nota emitida com aviso</codigo>", "00000", "Nota emitida com aviso", true},
      {"text with its own code", "<codigo>123456</codigo><Mensagem>Falha</Mensagem>", "123456", "Falha", false},
      {"short code", "<codigo>E1</codigo>", "E1", "E1", false},
  };
  for (const auto& k : casos) {
    Responder("?formato_saida=2", std::string("<retorno><mensagem>") + k.mensagem + "</mensagem>" +
                                      "<situacao_codigo_nfse>1</situacao_codigo_nfse></retorno>");
    c_->ConsultarLoteRps("P1");
    const auto& r = c_->WebService().ConsultaLoteRps;
    const auto& lista = k.alerta ? r.Alertas() : r.Erros();
    ASSERT_EQ(lista.Count(), 1) << k.nome << " " << Erros(r);
    EXPECT_EQ(lista[0].Codigo, k.codigo) << k.nome;
    EXPECT_EQ(lista[0].Descricao, k.descricao) << k.nome;
    EXPECT_EQ(r.Sucesso, k.alerta) << k.nome;
  }
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.ArquivoEnvio,
            "<nfse><pesquisa><codigo_autenticidade>P1</codigo_autenticidade></pesquisa></nfse>");
  // Another situation: a five-letter start is its code, as an error.
  Responder("?formato_saida=2", "<retorno><mensagem><codigo>Falha geral</codigo></mensagem></retorno>");
  c_->ConsultarLoteRps("P1");
  ASSERT_EQ(c_->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "Falha");
  // The five characters are letters, not bytes: an accented start is whole.
  Responder("?formato_saida=2", "<retorno><mensagem><codigo>Ação inválida</codigo></mensagem></retorno>");
  c_->ConsultarLoteRps("P1");
  ASSERT_EQ(c_->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "Ação");
  Responder("?formato_saida=2", "<retorno><mensagem><codigo>XSD Error ção12345 campo</codigo></mensagem></retorno>");
  c_->ConsultarLoteRps("P1");
  ASSERT_EQ(c_->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "12");
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Descricao, "345 campo");
}

// A bare "XSD Error" (no code, no text after it) is the vendor's refusal,
// not a failure of the connection.
TEST_P(NFSeIpm, ABareSchemaErrorIsTheVendorsRefusal) {
  Responder("?formato_saida=2", "<retorno><mensagem><codigo>XSD Error</codigo></mensagem></retorno>");
  c_->ConsultarLoteRps("P1");
  const auto& r = c_->WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros().Count(), 1) << Erros(r);
  EXPECT_EQ(r.Erros()[0].Codigo, "");
  EXPECT_EQ(r.Erros()[0].Descricao, "");
  EXPECT_FALSE(r.Sucesso);
}

// The answer's time is read by position: seconds that are no number count 0,
// hours or minutes that are no number stop the reading; an empty date counts
// as day zero with the time still added.
TEST_P(NFSeIpm, TheAnswersTimeIsReadByPosition) {
  struct TCaso {
    const char* data;
    const char* hora;
    dfe::TDateTime esperado;
  };
  const TCaso casos[] = {{"10/03/2026", "10:11:12-03:00", dfe::EncodeDateTime(2026, 3, 10, 10, 11, 12)},
                         {"10/03/2026", "10:11:x2", dfe::EncodeDateTime(2026, 3, 10, 10, 11, 0)},
                         {"10/03/2026", "10:11", dfe::EncodeDateTime(2026, 3, 10, 10, 11, 0)},
                         {"10/03/2026", "", dfe::EncodeDateTime(2026, 3, 10, 0, 0, 0)},
                         {"", "10:11:12", dfe::EncodeDateTime(1899, 12, 30, 10, 11, 12)},
                         {"", "", dfe::TDateTime{}}};
  for (const auto& k : casos) {
    Responder("?formato_saida=2", std::string("<retorno><data_nfse>") + k.data + "</data_nfse><hora_nfse>" + k.hora +
                                      "</hora_nfse></retorno>");
    c_->ConsultarLoteRps("P1");
    const auto& r = c_->WebService().ConsultaLoteRps;
    EXPECT_EQ(r.Data, k.esperado) << k.data << " " << k.hora;
    ASSERT_EQ(r.Resumos().Count(), 1) << k.hora;
    EXPECT_EQ(r.Resumos()[0].Data, r.Data) << k.hora;
  }
  // Hours or minutes that are no number stop the reading, as a failure.
  for (const char* hora : {"xx:30:00", "10:y0:00", "1"}) {
    Responder("?formato_saida=2", std::string("<retorno><data_nfse>10/03/2026</data_nfse><hora_nfse>") + hora +
                                      "</hora_nfse></retorno>");
    c_->ConsultarLoteRps("P1");
    const auto& r = c_->WebService().ConsultaLoteRps;
    EXPECT_FALSE(r.Sucesso) << hora;
    EXPECT_NE(Erros(r).find("X999"), std::string::npos) << hora << ": " << Erros(r);
    EXPECT_EQ(r.Resumos().Count(), 0) << hora;
  }
}

TEST_P(NFSeIpm, QueriesAndCancellationsCheckTheirInputsAndNothingGoesOutOnAnError) {
  const bool v101 = Eh101(GetParam());
  Responder("?formato_saida=2", "<retorno></retorno>");
  struct TCaso {
    const char* nome;
    std::function<void(TInfConsultaNFSe&)> preencher;
    const char* codigo;
    std::string corpo;
  };
  const std::string serie = v101 ? "serie_nfse" : "serie";
  const TCaso casos[] = {
      {"number", [](TInfConsultaNFSe& i) { i.tpConsulta = tcPorNumero; i.NumeroIniNFSe = "7a7"; i.SerieNFSe = "1";
                                           i.CadEconomico = "12.3"; },
       "", "<nfse><pesquisa><numero>77</numero><" + serie + ">1</" + serie + "><cadastro>123</cadastro></pesquisa></nfse>"},
      {"number without series", [](TInfConsultaNFSe& i) { i.tpConsulta = tcPorNumero; i.NumeroIniNFSe = "7"; },
       "X112", ""},
      {"number without register", [](TInfConsultaNFSe& i) { i.tpConsulta = tcPorNumero; i.NumeroIniNFSe = "7";
                                                            i.SerieNFSe = "1"; }, "X121", ""},
      {"period", [](TInfConsultaNFSe& i) { i.tpConsulta = tcPorPeriodo; i.DataInicial = dfe::EncodeDateTime(2024, 3, 5);
                                           i.DataFinal = dfe::EncodeDateTime(2024, 3, 6); },
       "", "<nfse><pesquisa><data_fato_gerador_inicial>05/03/2024</data_fato_gerador_inicial><data_fato_gerador_final>"
           "06/03/2024</data_fato_gerador_final><cpfcnpj>11222333000181</cpfcnpj><tipo_servico>1</tipo_servico>"
           "</pesquisa></nfse>"},
      {"period without end", [](TInfConsultaNFSe& i) { i.tpConsulta = tcPorPeriodo;
                                                       i.DataInicial = dfe::EncodeDateTime(2024, 3, 5); }, "X116", ""},
      {"verification code", [](TInfConsultaNFSe& i) { i.tpConsulta = tcPorCodigoVerificacao; i.CodVerificacao = "A<1"; },
       "", "<nfse><pesquisa><codigo_autenticidade>A&lt;1</codigo_autenticidade></pesquisa></nfse>"},
  };
  for (const auto& k : casos) {
    TInfConsultaNFSe i;
    k.preencher(i);
    const size_t antes = mock_->Pedidos().size();
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    if (*k.codigo) {
      ASSERT_GE(r.Erros().Count(), 1) << k.nome;
      EXPECT_EQ(r.Erros()[0].Codigo, k.codigo) << k.nome;
      EXPECT_EQ(mock_->Pedidos().size(), antes) << k.nome;
    } else {
      EXPECT_TRUE(r.Sucesso) << k.nome << " " << Erros(r);
      EXPECT_EQ(r.ArquivoEnvio, k.corpo) << k.nome;
      EXPECT_EQ(mock_->Pedidos().back()["path"], "/ws?formato_saida=2") << k.nome;
    }
  }
  // A kind the vendor has no message for builds none and refuses nothing: the request goes as it stands.
  {
    TInfConsultaNFSe i;
    i.tpConsulta = tcPorFaixa;
    i.NumeroIniNFSe = "1";
    i.NumeroFinNFSe = "9";
    const size_t antes = mock_->Pedidos().size();
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    EXPECT_TRUE(r.ArquivoEnvio.empty()) << r.ArquivoEnvio;
    for (int e = 0; e < r.Erros().Count(); ++e) EXPECT_NE(r.Erros()[e].Codigo, "X001");
    EXPECT_EQ(mock_->Pedidos().size(), antes + 1);
  }
  c_->ConsultarNFSePorRps("", "1", "1");
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X102");
  c_->ConsultarNFSePorRps("15", "", "1");
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X103");
  c_->ConsultarLoteRps("");
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "X101");
  TInfCancelamento canc;
  canc.NumeroNFSe = "7";
  canc.SerieNFSe = "1";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, "X110");

  // The cancellation request the municipality decides, with its substitute.
  Recriar("Params=SolicitarCancelamento:|ParametroExtra:eletron=1 nenhum\n");
  Responder("", "<retorno><documentos><mensagem><codigo>00001 - Recebido</codigo></mensagem></documentos></retorno>");
  canc.MotCancelamento = "Erro";
  canc.NumeroNFSeSubst = "8";
  canc.SerieNFSeSubst = "1";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.ArquivoEnvio, "<solicitacao_cancelamento><prestador><cpfcnpj>11222333000181</cpfcnpj><cidade>4123"
                            "</cidade></prestador><documentos><nfse><numero>7</numero><serie>1</serie><observacao>Erro"
                            "</observacao><substituta><numero>8</numero><serie>1</serie></substituta></nfse>"
                            "</documentos></solicitacao_cancelamento>");
  ASSERT_EQ(k.Alertas().Count(), 1);
  // "nenhum" wins over "eletron=1": no suffix on the queries either.
  c_->ConsultarLoteRps("P1");
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/ws");

  // A REST address never takes the suffix.
  Recriar("", mock_->Url("/ws?pg=rest"));
  mock_->Cenario({{"POST /ws?pg=rest", Rota("<retorno></retorno>", 200, "text/xml")}});
  c_->ConsultarLoteRps("P1");
  EXPECT_TRUE(c_->WebService().ConsultaLoteRps.Sucesso) << Erros(c_->WebService().ConsultaLoteRps);
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/ws?pg=rest");
}

TEST_P(NFSeIpm, AListAnswerStoresEachNoteOnceAndKeepsTheLastData) {
  auto nfse = [](const char* rps, const char* numero) {
    return std::string("<nfse><rps><nro_recibo_provisorio>") + rps + "</nro_recibo_provisorio></rps><nf><numero_nfse>" +
           numero + "</numero_nfse><chave_acesso_nfse_nacional>K" + numero +
           "</chave_acesso_nfse_nacional><valor_total>10,00</valor_total></nf></nfse>";
  };
  Rps("15");
  Responder("?formato_saida=2", nfse("15", "777") + nfse("16", "778"));
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorCodigoVerificacao;
  i.CodVerificacao = "X";
  for (int vez = 0; vez < 2; ++vez) {
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << Erros(r);
    ASSERT_EQ(r.Resumos().Count(), 2);
    // The national key is the response's; the summary has no place for it.
    EXPECT_EQ(r.idNota, "K778");
    EXPECT_EQ(r.Resumos()[1].idNota, "");
    EXPECT_EQ(r.NumeroNota, "778");
    EXPECT_EQ(r.ArquivoRetorno.rfind("<lista_nfse><nfse>", 0), 0u);
    // The RPS 15 note took 777; 778 came as a new note, and the second
    // answer updated both instead of adding them again.
    ASSERT_EQ(c_->NotasFiscais().Count(), 2) << "round " << vez;
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "777");
    EXPECT_EQ(c_->NotasFiscais().Items(1).NFSe().Numero, "778");
  }
  // The query stores a note by its RPS only: an RPS the component does not
  // hold is a new note, even with the number of a note it holds.
  Responder("?formato_saida=2", nfse("99", "777"));
  c_->ConsultarNFSeGenerico(i);
  ASSERT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  ASSERT_EQ(c_->NotasFiscais().Count(), 3);
  EXPECT_EQ(c_->NotasFiscais().Items(2).NFSe().IdentificacaoRps.Numero, "99");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero, "15");
  // An empty answer: X201; a list without nfse cannot happen (two are needed), one nfse is read alone.
  Responder("?formato_saida=2", "");
  c_->ConsultarNFSeGenerico(i);
  ASSERT_GE(c_->WebService().ConsultaNFSe.Erros().Count(), 1);
}

// The NFS-e query: a single answer is read from its root; a list that cannot
// be read fails in the caller's hands, not as an error of the connection.
TEST_P(NFSeIpm, TheQueryReadsOneNoteFromItsRootAndAListThatFailsReachesTheCaller) {
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorCodigoVerificacao;
  i.CodVerificacao = "X";
  const std::string nota = "<nfse><rps><nro_recibo_provisorio>15</nro_recibo_provisorio></rps><nf><numero_nfse>777"
                           "</numero_nfse></nf></nfse>";
  const auto& r = c_->WebService().ConsultaNFSe;
  Rps("15");
  Responder("?formato_saida=2", nota);
  c_->ConsultarNFSeGenerico(i);
  ASSERT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "777");
  // The flat answer's data, without the national key: only a complete
  // note's key is read.
  Responder("?formato_saida=2", "<retorno><numero_nfse>778</numero_nfse><chave_acesso_nfse_nacional>K778"
                                "</chave_acesso_nfse_nacional></retorno>");
  c_->ConsultarNFSeGenerico(i);
  ASSERT_TRUE(r.Sucesso) << Erros(r);
  EXPECT_EQ(r.NumeroNota, "778");
  EXPECT_EQ(r.idNota, "");
  // The note inside another root: that root has no "nf" of its own.
  Rps("15");
  Responder("?formato_saida=2", "<retorno>" + nota + "</retorno>");
  c_->ConsultarNFSeGenerico(i);
  ASSERT_EQ(r.Erros().Count(), 1) << Erros(r);
  EXPECT_EQ(r.Erros()[0].Codigo, "X999");
  EXPECT_TRUE(c_->NotasFiscais().Items(0).NFSe().Numero.empty());
  // A list with a note without "nf", or one that does not parse.
  for (const std::string& lista : {nota + "<nfse><rps></rps></nfse>", nota + "<nfse><nf></nfse>"}) {
    Responder("?formato_saida=2", lista);
    EXPECT_THROW(c_->ConsultarNFSeGenerico(i), std::exception) << lista;
    EXPECT_FALSE(r.Sucesso) << lista;
    // The reading's exception leaves the status where it was.
    EXPECT_EQ(c_->Status(), stNFSeAguardaProcesso) << lista;
  }
}

// An answer that cannot be read ends in X999 alone: the protocol asked
// becomes no verification code.
TEST_P(NFSeIpm, AnAnswerThatCannotBeReadLeavesTheCodesAlone) {
  Responder("?formato_saida=2", "<retorno><mensagem>");
  c_->ConsultarLoteRps("P1");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Erros().Count(), 1) << Erros(l);
  EXPECT_EQ(l.Erros()[0].Codigo, "X999");
  EXPECT_EQ(l.Protocolo, "P1");
  EXPECT_EQ(l.CodigoVerificacao, "");
  EXPECT_EQ(static_cast<const TNFSeWebserviceResponse&>(l).CodigoVerificacao, "");
}

// Answers that list their notes: each one read and stored; the cancellation's
// list holds the first note's messages and stores a note without "nf" with
// no data of its own.
TEST_P(NFSeIpm, ListAnswersOfSendAndCancelReadEveryNote) {
  Responder("?eletron=1",
            "<retorno><mensagem><codigo>00001 - Ok</codigo></mensagem><nfse><rps><nro_recibo_provisorio>15"
            "</nro_recibo_provisorio></rps><nf><numero_nfse>1</numero_nfse><cod_verificador_autenticidade>Q"
            "</cod_verificador_autenticidade></nf></nfse><nfse><rps><nro_recibo_provisorio>16</nro_recibo_provisorio>"
            "</rps><nf><numero_nfse>2</numero_nfse></nf></nfse></retorno>");
  Rps("15");
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  ASSERT_EQ(e.Resumos().Count(), 2);
  EXPECT_EQ(e.Resumos()[0].NumeroNota, "1");
  EXPECT_EQ(e.Resumos()[0].Protocolo, "Q");
  EXPECT_EQ(e.Resumos()[1].NumeroNota, "2");
  // The last note's data stay in the response.
  EXPECT_EQ(e.NumeroNota, "2");
  EXPECT_EQ(e.CodigoVerificacao, "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "1");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().CodigoVerificacao, "Q");
  EXPECT_EQ(c_->NotasFiscais().Items(1).NFSe().Numero, "2");

  // A complete answer whose notes are not the root's children: no note.
  Responder("?eletron=1", "<retorno><lista><nfse><nf><numero_nfse>1</numero_nfse></nf></nfse></lista></retorno>");
  Rps("15");
  c_->Emitir("31", meAutomatico, false);
  ASSERT_EQ(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Codigo, "X203");

  Responder("?eletron=1",
            "<retorno><documentos><mensagem><codigo>00001 - Recebido</codigo></mensagem><nfse><mensagem><codigo>"
            "00002 - Recusada</codigo></mensagem><rps><nro_recibo_provisorio>15</nro_recibo_provisorio></rps><nf>"
            "<numero_nfse>3</numero_nfse></nf></nfse><nfse><rps><nro_recibo_provisorio>16</nro_recibo_provisorio>"
            "</rps></nfse></documentos></retorno>");
  Rps("15");
  TInfCancelamento canc;
  canc.NumeroNFSe = "3";
  canc.SerieNFSe = "1";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_FALSE(k.Sucesso);
  ASSERT_EQ(k.Erros().Count(), 1);
  EXPECT_EQ(k.Erros()[0].Codigo, "00002");
  EXPECT_EQ(k.Erros()[0].Descricao, "Recusada");
  ASSERT_EQ(k.Alertas().Count(), 1);
  EXPECT_EQ(k.Alertas()[0].Codigo, "00001");
  // The entry without "nf" has no data or summary of its own, and is still
  // stored: in a new note, the component holding none of its RPS.
  ASSERT_EQ(k.Resumos().Count(), 1);
  EXPECT_EQ(k.NumeroNota, "3");
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "3");
  EXPECT_NE(c_->NotasFiscais().Items(1).XmlNfse().find("<nro_recibo_provisorio>16</nro_recibo_provisorio>"),
            std::string::npos)
      << c_->NotasFiscais().Items(1).XmlNfse();
}

TEST_P(NFSeIpm, TheDanfseIsAGetWithTheCertificateAndOnlyAPdfIsStored) {
  const std::string chave = "35260311222333000181000000000000777";
  Recriar("HomObterDANFSE=" + mock_->Url("/api") + "\n");
  c_->ObterDANFSE("");
  EXPECT_EQ(c_->WebService().ObterDANFSE.Erros()[0].Codigo, "X118");

  const std::string pdf = report::testing::MinimalPdf("DANFSE " + chave);
  mock_->Cenario({{"GET /api/danfse/" + chave, Resposta(pdf, 200, "application/pdf")}});
  c_->ObterDANFSE(chave);
  const auto& d = c_->WebService().ObterDANFSE;
  ASSERT_TRUE(d.Sucesso) << Erros(d);
  EXPECT_EQ(Ler(d.PathNome), pdf);
  EXPECT_EQ(fs::path(d.PathNome).filename(), chave + "-nfse.pdf");
  const json p = mock_->Pedidos().back();
  EXPECT_EQ(p["method"], "GET");
  EXPECT_FALSE(p["client_cn"].is_null());
  EXPECT_FALSE(p["headers"].contains("Authorization"));

  struct TCaso {
    const char* nome;
    std::string corpo;
    const char* codigo;
  };
  const TCaso casos[] = {
      {"not found", R"({"type":"x","title":"Not Found","status":404})", "X214"},
      {"error list", R"({"erros":[{"codigo":"E4","descricao":"Chave invalida"}]})", "E4"},
      {"single error", R"({"erro":{"Codigo":"E5","Descricao":"Chave invalida"}})", "E5"},
      {"json without errors", R"({"situacao":"ok"})", "X214"},
      {"xml", "<retorno><mensagem><codigo>1</codigo></mensagem></retorno>", "X999"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"GET /api/danfse/" + chave, Resposta(k.corpo, 200, "application/json")}});
    c_->ObterDANFSE(chave);
    ASSERT_GE(d.Erros().Count(), 1) << k.nome;
    EXPECT_EQ(d.Erros()[0].Codigo, k.codigo) << k.nome << " " << Erros(d);
  }
  // A text that holds a PDF anywhere is the printed form, stored as it came.
  const std::string depois = "\r\n" + pdf;
  mock_->Cenario({{"GET /api/danfse/" + chave, Resposta(depois, 200, "application/pdf")}});
  c_->ObterDANFSE(chave);
  ASSERT_TRUE(d.Sucesso) << Erros(d);
  EXPECT_EQ(Ler(d.PathNome), depois);
  // The request's copy is named as the JSON call it is.
  bool copia = false;
  for (const auto& f : fs::directory_iterator(saida_ / "saved"))
    copia = copia || f.path().filename().string().ends_with("-soap.json");
  EXPECT_TRUE(copia);

  // The next XML service is a POST without the certificate again.
  Responder("?formato_saida=2", "<retorno></retorno>");
  c_->ConsultarLoteRps("P1");
  const json q = mock_->Pedidos().back();
  EXPECT_EQ(q["method"], "POST");
  EXPECT_TRUE(q["client_cn"].is_null() || q["client_cn"] == "");
}

// A PDF that cannot be written where the notes are kept is no success.
TEST_P(NFSeIpm, ADanfseThatCannotBeStoredIsAnError) {
  const std::string chave = "35260311222333000181000000000000777";
  Recriar("HomObterDANFSE=" + mock_->Url("/api") + "\n");
  // The notes' folder is a file: nothing can be written below it.
  const fs::path arquivo = saida_ / "nao-e-pasta";
  Gravar(arquivo, "x");
  c_->Configuracoes().Arquivos().PathNFSe = arquivo.string();
  mock_->Cenario(
      {{"GET /api/danfse/" + chave, Resposta(report::testing::MinimalPdf("DANFSE " + chave), 200, "application/pdf")}});
  c_->ObterDANFSE(chave);
  const auto& d = c_->WebService().ObterDANFSE;
  EXPECT_FALSE(d.Sucesso);
  ASSERT_EQ(d.Erros().Count(), 1) << Erros(d);
  EXPECT_EQ(d.Erros()[0].Codigo, "X999");
  // The notes' folder cannot be made: the platform's error, naming it.
  EXPECT_TRUE(d.Erros()[0].Descricao.starts_with("Erro de Conexão: ")) << d.Erros()[0].Descricao;
  EXPECT_NE(d.Erros()[0].Descricao.find("Não foi possível criar a pasta"), std::string::npos) << d.Erros()[0].Descricao;
  EXPECT_NE(d.Erros()[0].Descricao.find(arquivo.string()), std::string::npos) << d.Erros()[0].Descricao;
  EXPECT_TRUE(fs::is_regular_file(arquivo));
}

TEST(NFSeIpmCodes, TheConvertersUseTheVendorsCodes) {
  TFiscNFSeX c;
  TFiscNFSeProviderIPM p(c);
  bool ok = true;
  EXPECT_EQ(p.SimNaoOpcToStr(snoNenhum), "");
  EXPECT_EQ(p.StrToSimNaoOpc(ok, ""), snoNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToSimNaoOpc(ok, "s"), snoSim);
  EXPECT_EQ(p.StrToSimNao(ok, "n"), snNao);
  EXPECT_EQ(p.SimNaoToStr(snSim), "1");
  EXPECT_EQ(p.StrToCondicaoPag(ok, "9"), cpAVista);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToCondicaoPag(ok, "8"), cpPIX);
  EXPECT_EQ(p.CondicaoPagToStr(cpCartaoCredito), "6");
}

}  // namespace
}  // namespace quinvo::nfse
