// Infisc 1.00 and 1.01 against the loopback double: the NFS-e document by
// hand from the layout, its reading back, the five requests under the
// vendor's namespace and their answers. The round trip leaves
// test-output/nfse-providers/<infisc|infisc101>/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include "dfe/text/win1252.h"

#include "nfse/providers/infisc.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

struct TClasseInfisc {
  const char* nome;
  const char* provedor = "Infisc";
  const char* versao;
};
const TClasseInfisc kClasses[] = {{"Infisc", "Infisc", "1.00"}, {"Infisc101", "Infisc", "1.01"}};

void PreencherNota(TNFSe& n, const std::string& numero) {
  n.Numero = numero;
  n.cNFSe = 77;
  n.ModeloNFSe = "55";
  n.SeriePrestacao = "s";
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = n.DataEmissaoRps = dfe::EncodeDateTime(2026, 3, 10, 14, 35, 0);
  n.NaturezaOperacao = no1;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.RazaoSocial = "Prestador";
  n.Prestador.Endereco.UF = "RS";
  n.Prestador.Endereco.CodigoMunicipio = "4314902";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Servico.CodigoMunicipio = "4314902";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.ValorLiquidoNfse = 100;
  n.RegimeEspecialTributacao = retLucroPresumido;
  auto& i = n.Servico.ItemServico.New();
  i.CodServ = "7";
  i.Descricao = "Suporte";
  i.Quantidade = 1;
  i.ValorUnitario = 100;
  i.ValorTotal = 100;
  i.BaseCalculo = 100;
  i.Aliquota = 2;
  i.ValorISS = 2;
}

class NFSeInfisc : public NFSeOwn<TClasseInfisc> {
 protected:
  std::string Caminho() const override { return "/infisc"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherNota(n, rps); }
  bool V101() const { return std::string(GetParam().versao) == "1.01"; }
  // A request without the signature 1.01 puts in it.
  static std::string SemAssinatura(std::string s) {
    const size_t a = s.find("<Signature"), b = s.find("</Signature>");
    if (a != std::string::npos && b != std::string::npos) s.erase(a, b + 12 - a);
    return s;
  }
  json Soap(const std::string& corpo) const {
    return Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns:r xmlns:ns=\"" +
                    std::string(kNameSpaceInfisc) + "\">" + corpo + "</ns:r></soap:Body></soap:Envelope>",
                200, "text/xml");
  }
};

INSTANTIATE_TEST_SUITE_P(Classes, NFSeInfisc, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.nome); });

std::string NfseResposta(const std::string& numero, const std::string& sit) {
  return "<NFS-e><infNFSe><Id><cNFS-e>9</cNFS-e><nNFS-e>" + numero + "</nNFS-e><dEmi>2026-03-10</dEmi><hEmi>14:35"
         "</hEmi></Id></infNFSe><chvAcessoNFSe>K" + numero + "</chvAcessoNFSe><sit>" + sit +
         "</sit><motivos><mot>Aviso " + numero + "</mot></motivos></NFS-e>";
}

TEST_P(NFSeInfisc, SendQueryAndCancelUnderTheVendorsNamespace) {
  mock_->Cenario({{"POST /infisc@enviarLoteNotasRequest",
                   Soap("<confirmaLote><cLote>31</cLote><sit>200</sit><dhRecbto>2026-03-10T10:00:00</dhRecbto>"
                        "</confirmaLote>")},
                  {"POST /infisc@obterCriticaLoteRequest",
                   Soap("<resultadoLote><cLote>31</cLote><sit>217</sit>" + NfseResposta("900", "217") +
                        NfseResposta("901", "100") + "</resultadoLote>")},
                  {"POST /infisc@obterNotaFiscalRequest",
                   Soap("<resPedidoNFSe>" + NfseResposta("900", "100") + "</resPedidoNFSe>")},
                  {"POST /infisc@cancelarNotaFiscalRequest",
                   Soap("<resCancelaNFSe><sit>100</sit><nProt>P5</nProt><motivos><mot>Nota já paga</mot></motivos>"
                        "</resCancelaNFSe>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroLote, "31");
  EXPECT_EQ(e.Situacao, "200");
  const std::string& m = e.ArquivoEnvio;
  EXPECT_EQ(m.rfind("<envioLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><dhTrans>", 0), 0u) << m;
  // Each RPS wrapped again as a bare NFS-e.
  EXPECT_NE(m.find(std::string("</dhTrans><NFS-e><infNFSe versao=\"") + (V101() ? "1.1" : "1.00") + "\"><Id>"),
            std::string::npos)
      << m;
  const std::string corpo = mock_->Pedidos()[0]["body"];
  EXPECT_NE(corpo.find(std::string("xmlns=\"") + kNameSpaceInfisc + "\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<soapenv:Body><enviarLoteNotasRequest><envioLote"), std::string::npos) << corpo;
  EXPECT_EQ(std::string(mock_->Pedidos()[0]["soap_action"]), "\"\"");

  c_->ConsultarLoteRps("", "31");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_EQ(SemAssinatura(l.ArquivoEnvio), "<pedidoStatusLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><cLote>31</cLote>"
                            "</pedidoStatusLote>");
  ASSERT_EQ(l.Resumos().Count(), 2);
  EXPECT_EQ(l.Resumos()[1].ChaveDFe, "K901");
  EXPECT_EQ(l.Situacao, "100");
  // Each entry's messages by its own situation: an error, then an alert.
  ASSERT_EQ(l.Erros().Count(), 1);
  EXPECT_EQ(l.Erros()[0].Descricao, "Aviso 900");
  ASSERT_EQ(l.Alertas().Count(), 1);
  EXPECT_EQ(l.Alertas()[0].Descricao, "Aviso 901");

  c_->NotasFiscais().Clear();
  c_->ConsultarNFSePorChave("K900");
  const auto& k = c_->WebService().ConsultaNFSe;
  EXPECT_EQ(SemAssinatura(k.ArquivoEnvio), "<pedidoNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ><chvAcessoNFS-e>K900"
                            "</chvAcessoNFS-e></pedidoNFSe>");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");

  // The cancellation: the provider still holds the situation of the last
  // entry of the batch query ("100"), so its messages are alerts.
  TInfCancelamento canc;
  canc.ChaveNFSe = "K900";
  canc.CodCancelamento = "2";
  c_->CancelarNFSe(canc);
  const auto& c = c_->WebService().CancelaNFSe;
  EXPECT_EQ(SemAssinatura(c.ArquivoEnvio), "<pedCancelaNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ><chvAcessoNFS-e>K900"
                            "</chvAcessoNFS-e><motivo>2</motivo></pedCancelaNFSe>");
  EXPECT_TRUE(c.Sucesso) << Erros(c);
  EXPECT_EQ(c.Erros().Count(), 0);
  ASSERT_EQ(c.Alertas().Count(), 1);
  EXPECT_EQ(c.Alertas()[0].Descricao, "Nota já paga");
  EXPECT_EQ(c.Protocolo, "P5");
  EXPECT_EQ(c.DescSituacao, "NFS-e Cancelada");
  canc.CodCancelamento.clear();
  c_->CancelarNFSe(canc);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, "X109") << Erros(c_->WebService().CancelaNFSe);
  int cancelamentos = 0;
  for (const json& p : mock_->Pedidos())
    cancelamentos += p["body"].get<std::string>().find("<pedCancelaNFSe") != std::string::npos;
  EXPECT_EQ(cancelamentos, 1);
}

TEST_P(NFSeInfisc, TheDocumentFollowsItsVersion) {
  TNFSe n;
  PreencherNota(n, "15");
  n.Prestador.Contato.xSite = "https://p.test";
  n.OutrasInformacoes = std::string(250, 'a') + std::string(50, 'b');
  n.Servico.ItemServico[0].ValorIRRF = 10;
  const std::string doc = Documento(n);
  // refNF: RS, the 14 digits, the model, the series, the number, cNFS-e.
  EXPECT_NE(doc.find("<refNF>431122233300018155" "00S" "000000015" "000000077</refNF>"), std::string::npos) << doc;
  EXPECT_EQ(n.refNF, "4311222333000181550" "0S000000015000000077");
  EXPECT_NE(doc.find("<regimeTrib>3</regimeTrib>"), std::string::npos);
  EXPECT_NE(doc.find("<TomS><CPF>12345678909</CPF><xNome>Cliente</xNome><ender><xLgr>Rua A</xLgr><cPais>1058</cPais>"
                     "<xPais>Brasil</xPais></ender>"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<dEmi>2026-03-10</dEmi><hEmi>14:35</hEmi>"), std::string::npos);
  if (!V101()) {
    EXPECT_NE(doc.find("<emit><CNPJ>"), std::string::npos);
    EXPECT_NE(doc.find("<Observacoes><xinf>" + std::string(100, 'a') + "</xinf></Observacoes>"), std::string::npos);
    // The writer takes the accents off its texts.
    EXPECT_NE(doc.find("<xRetIRF>Retencao IRRF</xRetIRF><vRetIRF>10.00</vRetIRF>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<vUnit>100.000</vUnit>"), std::string::npos);
    EXPECT_NE(doc.find("<natOp>1</natOp>"), std::string::npos);
    EXPECT_NE(doc.find("<anulada>N</anulada></Id>"), std::string::npos);
  } else {
    EXPECT_NE(doc.find("<prest><CNPJ>"), std::string::npos);
    EXPECT_NE(doc.find("<xSite>https://p.test</xSite><end>"), std::string::npos) << doc;
    // The flag of the additional information: yes unless the note says no.
    EXPECT_NE(doc.find("<infAdic>" + std::string(250, 'a') + "</infAdic><infAdic>" + std::string(50, 'b') +
                       "</infAdic><infAdicAT>1</infAdicAT>"),
              std::string::npos);
    TNFSe nao;
    PreencherNota(nao, "15");
    nao.infAdicAT = snNao;
    EXPECT_NE(Documento(nao).find("<infAdicAT>0</infAdicAT>"), std::string::npos);
    EXPECT_NE(doc.find("<vBCRetIR>0.00</vBCRetIR><pRetIR>0.00</pRetIR><vRetIR>10.00</vRetIR>"), std::string::npos);
    EXPECT_NE(doc.find("<vUnit>100.0000</vUnit>"), std::string::npos);
    EXPECT_EQ(doc.find("<natOp>"), std::string::npos);
  }
  // The ISS totals of the items (not Simples Nacional: only when set).
  EXPECT_NE(doc.find("<ISS><vBCISS>100.00</vBCISS><vISS>2.00</vISS></ISS>"), std::string::npos) << doc;
  // An ISS withheld by substitution: no vBCISS in the item, an ISSST group.
  n.Servico.ItemServico[0].ValorISSST = 3;
  const std::string st = Documento(n);
  EXPECT_EQ(st.find("<vBCISS>100.00</vBCISS><pISS>"), std::string::npos);
  EXPECT_NE(st.find(V101() ? "<ISSST><vRedBCST>0.00</vRedBCST><vBCST>100.00</vBCST><vISSST>3.00</vISSST></ISSST>"
                           : "<ISSST><vISSST>3.00</vISSST></ISSST>"),
            std::string::npos)
      << st;
  // The free text is cut by characters, never inside an accented letter
  // (which the writer then writes without its accent).
  {
    TNFSe a;
    PreencherNota(a, "15");
    a.OutrasInformacoes = std::string(V101() ? 249 : 99, 'a') + "\u00e7" + std::string(10, 'b');
    const std::string d = Documento(a);
    EXPECT_TRUE(dfe::texto::Utf8Valido(d));
    if (!V101())
      EXPECT_NE(d.find("<xinf>" + std::string(99, 'a') + "c</xinf>"), std::string::npos) << d;
    else
      EXPECT_NE(d.find("<infAdic>" + std::string(249, 'a') + "c</infAdic><infAdic>" + std::string(10, 'b') +
                       "</infAdic>"),
                std::string::npos)
          << d;
  }
  // 1.00 names the place of incidence by the municipality table's name and state.
  n.Servico.MunicipioIncidencia = 3106200;
  const std::string praca = Documento(n);
  EXPECT_EQ(praca.find("<Praca>Belo Horizonte-MG</Praca>") != std::string::npos, !V101()) << praca;
  // A UF outside the table (empty, or not written as the table writes it): "-1" opens the key.
  for (const char* uf : {"", "rs"}) {
    n.Prestador.Endereco.UF = uf;
    Documento(n);
    EXPECT_EQ(n.refNF.rfind("-1", 0), 0u) << uf;
  }
}

// The layout's yes and no, read in any letter case; another text is no,
// and says so.
TEST_P(NFSeInfisc, YesAndNoReadInAnyCase) {
  struct TCaso {
    const char* texto;
    TnfseSimNao valor;
    bool ok;
  };
  const TCaso casos[] = {{"S", snSim, true}, {"s", snSim, true}, {"n", snNao, true}, {"x", snNao, false},
                         {"", snNao, false}};
  auto& p = *c_->Provider();
  for (const TCaso& k : casos) {
    bool ok = !k.ok;
    EXPECT_EQ(p.StrToSimNao(ok, k.texto), k.valor) << k.texto;
    EXPECT_EQ(ok, k.ok) << k.texto;
  }
  EXPECT_EQ(p.SimNaoToStr(snSim), "S");
  EXPECT_EQ(p.SimNaoToStr(snNao), "N");
}

// The tax-reform group of a note that has it closes each item, and reads
// back; a note without it writes none.
TEST_P(NFSeInfisc, EachItemCarriesTheTaxReformGroupOfTheNote) {
  TNFSe n;
  PreencherNota(n, "15");
  EXPECT_EQ(Documento(n).find("<IBSCBS>"), std::string::npos);
  n.IBSCBS.cIndOp = "030101";
  n.Servico.ItemServico.New().CodServ = "8";
  const std::string doc = Documento(n);
  const size_t primeiro = doc.find("</serv><IBSCBS>");
  ASSERT_NE(primeiro, std::string::npos) << doc;
  EXPECT_NE(doc.find("</serv><IBSCBS>", primeiro + 1), std::string::npos) << doc;
  EXPECT_NE(doc.find("<cIndOp>030101</cIndOp>"), std::string::npos) << doc;
  TNFSe lido;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(doc, lido, tipo, tratado));
  EXPECT_EQ(lido.IBSCBS.cIndOp, "030101");
}

TEST_P(NFSeInfisc, TheReaderTakesEitherVersion) {
  c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  const std::string doc =
      "<NFS-e><infNFSe versao=\"1.1\"><Id><cNFS-e>123</cNFS-e><serie>S</serie><nNFS-e>900</nNFS-e>"
      "<dEmi>2026-03-10</dEmi><hEmi>14:35</hEmi><cMunFG>4314902</cMunFG><cancelada>S</cancelada></Id>"
      "<prest><CNPJ>11222333000181</CNPJ><regimeTrib>x</regimeTrib><end><xLgr>Rua</xLgr><cMun>4314902</cMun>"
      "<UF>RS</UF></end></prest><TomS><CPF>12345678909</CPF></TomS>"
      "<det><serv><cServ>7</cServ><xServ>Suporte</xServ><vBCISS>100.00</vBCISS>"
      "<vRetLei10833-PIS-PASEP>0.00</vRetLei10833-PIS-PASEP><vRetPISPASEP>5.00</vRetPISPASEP>"
      "<localTributacao>4314902</localTributacao></serv><ISSST><vBCST>80.00</vBCST></ISSST></det>"
      "<det><serv><cServ>8</cServ><localTributacao>3550308</localTributacao></serv></det>"
      "<total><vServ>100.00</vServ><vtDespesas>12.34</vtDespesas><ISS><vSTISS>2.00</vSTISS></ISS></total>"
      "<infAdic>a;b</infAdic><infAdic>c</infAdic><infAdicAT>0</infAdicAT></infNFSe></NFS-e>";
  for (int vez = 0; vez < 2; ++vez) {
    TNFSe n;
    if (vez == 1) PreencherNota(n, "1");  // a note with an item of its own: replaced
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(doc, n, tipo, tratado));
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.CodigoVerificacao, "123");
    EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2026, 3, 10, 14, 35, 0));
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    EXPECT_EQ(n.RegimeEspecialTributacao, retSimplesNacional);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    const auto& i = n.Servico.ItemServico[0];
    EXPECT_EQ(i.Descricao, "7 - Suporte");
    EXPECT_DOUBLE_EQ(i.ValorPIS, 5);
    EXPECT_DOUBLE_EQ(i.BaseCalculo, 80);  // the substitution's base replaces it
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 4314902);  // the first item's
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(n.OutrasInformacoes, "a\r\nbc");
    EXPECT_EQ(n.infAdicAT, snNao);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorDespesasNaoTributaveis, 12.34);
  }
  {
    std::string sim = doc;
    sim.replace(sim.find("<infAdicAT>0"), 12, "<infAdicAT>1");
    TNFSe n;
    n.infAdicAT = snNao;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(sim, n, tipo, tratado));
    EXPECT_EQ(n.infAdicAT, snSim);
  }
  // A root without the document reads nothing, and says so by its values only.
  TNFSe vazio;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  EXPECT_TRUE(c_->Provider()->LerXML("<outro/>", vazio, tipo, tratado));
  EXPECT_EQ(vazio.Numero, "");
  // The node read is the root's "NFS-e" or "infNFSe": a root "NFS-e" without "infNFSe" gives nothing.
  EXPECT_TRUE(c_->Provider()->LerXML("<NFS-e><Id><nNFS-e>5</nNFS-e></Id></NFS-e>", vazio, tipo, tratado));
  EXPECT_EQ(vazio.Numero, "");
  // "hEmi" without "dEmi": the zero day at that time, not the note's former issue.
  TNFSe hora;
  hora.DataEmissao = dfe::EncodeDateTime(2020, 1, 1);
  ASSERT_TRUE(c_->Provider()->LerXML("<NFS-e><infNFSe><Id><hEmi>14:35</hEmi></Id></infNFSe></NFS-e>", hora, tipo,
                                     tratado));
  EXPECT_LT(hora.DataEmissao, dfe::EncodeDateTime(2000, 1, 1));
  EXPECT_NE(hora.DataEmissao, dfe::TDateTime{});
}

TEST_P(NFSeInfisc, AVersionOneDocumentReadsWhatItHoldsOnly) {
  // 1.00 has no "cancelada" nor "localTributacao"; its "Observacoes" and
  // "cobr" are not taken, and the item reading resets the place of "cMunFG".
  const std::string doc =
      "<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>5</cNFS-e><nNFS-e>11</nNFS-e><dEmi>2026-03-10</dEmi>"
      "<cMunFG>4314902</cMunFG></Id><emit><regimeTrib>REG</regimeTrib></emit>"
      "<det><serv><cServ>7</cServ></serv></det><cobr><fat><nFat>1</nFat><vFat>9.00</vFat></fat></cobr>"
      "<Observacoes><xinf>nota</xinf></Observacoes></infNFSe></NFS-e>";
  const struct {
    const char* regime;
    TnfseRegimeEspecialTributacao esperado;
  } regimes[] = {{"1", retSimplesNacional}, {"2", retMicroempresarioEmpresaPP}, {"3", retLucroReal},
                 {"0", retLucroReal},       {"x", retSimplesNacional}, {"-2", retLucroReal},
                 {"3a", retSimplesNacional}};
  for (const auto& k : regimes) {
    std::string d = doc;
    d.replace(d.find("REG"), 3, k.regime);
    TNFSe n;
    n.SituacaoNfse = snCancelado;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(d, n, tipo, tratado));
    EXPECT_EQ(n.RegimeEspecialTributacao, k.esperado) << k.regime;
    EXPECT_EQ(n.SituacaoNfse, snNormal);
    EXPECT_EQ(n.Servico.CodigoMunicipio, "4314902");
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 0);
    EXPECT_EQ(n.OutrasInformacoes, "");
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 0);
  }
}

TEST_P(NFSeInfisc, TheRangeQueryFilterFollowsTheVersion) {
  mock_->Cenario({{"POST /infisc", Soap("<resPedidoLoteNFSe>" + NfseResposta("900", "100") + "</resPedidoLoteNFSe>")}});
  struct TCaso {
    const char* nome;
    const char* ini;
    const char* fim;
    bool datas;
    const char* filtro100;
    const char* filtro101;
  };
  const TCaso casos[] = {
      {"numbers", "1", "9", false, "<notaInicial>1</notaInicial><notaFinal>9</notaFinal>",
       "<notaInicial>1</notaInicial><notaFinal>9</notaFinal>"},
      {"dates", "", "", true,
       "<emissaoInicial>2024-03-01</emissaoInicial><emissaoFinal>2024-03-05</emissaoFinal>",
       "<notaInicial></notaInicial><notaFinal></notaFinal><emissaoInicial>2024-03-01</emissaoInicial>"
       "<emissaoFinal>2024-03-05</emissaoFinal>"},
  };
  for (const auto& k : casos) {
    TInfConsultaNFSe i;
    i.tpConsulta = k.datas ? tcPorPeriodo : tcPorFaixa;
    i.NumeroIniNFSe = k.ini;
    i.NumeroFinNFSe = k.fim;
    if (k.datas) {
      i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
      i.DataFinal = dfe::EncodeDateTime(2024, 3, 5);
    }
    i.SerieNFSe = "S";
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    EXPECT_TRUE(r.Sucesso) << k.nome << " " << Erros(r);
    EXPECT_EQ(SemAssinatura(r.ArquivoEnvio), std::string("<pedidoLoteNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ>") +
                                  (V101() ? k.filtro101 : k.filtro100) +
                                  "<serieNotaFiscal>S</serieNotaFiscal></pedidoLoteNFSe>")
        << k.nome;
  }
  // A range answer whose second entry has no infNFSe stores the first only.
  mock_->Cenario({{"POST /infisc", Soap("<resPedidoLoteNFSe>" + NfseResposta("900", "100") + "<NFS-e><sit>1</sit>"
                                        "</NFS-e>" + NfseResposta("902", "100") + "</resPedidoLoteNFSe>")}});
  c_->NotasFiscais().Clear();
  c_->ConsultarNFSePorFaixa("900", "902");
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  // An entry without its number goes to the note without one (the note of
  // the number the answer names, an empty one too).
  std::string semNumero = NfseResposta("", "100");
  mock_->Cenario({{"POST /infisc", Soap("<resPedidoLoteNFSe>" + semNumero + "</resPedidoLoteNFSe>")}});
  c_->NotasFiscais().Clear();
  TNFSe& aguardando = c_->NotasFiscais().New().NFSe();
  PreencherNota(aguardando, "5");
  aguardando.Numero.clear();
  c_->ConsultarNFSePorFaixa("900", "902");
  ASSERT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<chvAcessoNFSe>K</chvAcessoNFSe>"), std::string::npos)
      << c_->NotasFiscais().Items(0).XmlNfse();
  // An empty answer: X201 and nothing else.
  mock_->Cenario({{"POST /infisc", Rota("", 200, "text/xml")}});
  c_->ConsultarNFSePorFaixa("900", "902");
  ASSERT_EQ(c_->WebService().ConsultaNFSe.Erros().Count(), 1);
  // A query by number is not the vendor's: the base refuses it and nothing goes out.
  const size_t pedidos = mock_->Pedidos().size();
  TInfConsultaNFSe numero;
  numero.tpConsulta = tcPorNumero;
  numero.NumeroIniNFSe = "900";
  try {
    c_->ConsultarNFSeGenerico(numero);
    ADD_FAILURE() << "a query by number was not refused";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Serviço Preparar Consulta NFSe por Numero não implementado para este provedor.");
  }
  EXPECT_EQ(mock_->Pedidos().size(), pedidos);
}

// The requests are checked against the vendor's schema in the component's
// schema folder: without it, or against it, nothing goes out.
TEST_P(NFSeInfisc, TheRequestsAreCheckedAgainstTheVendorsSchema) {
  // The provider as the component makes it (the fixture leaves schemas out).
  c_->SetProvider();
  ASSERT_NE(c_->Provider(), nullptr);
  const fs::path esquemas = saida_ / "schemas";
  c_->Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
  mock_->Cenario({{"POST /infisc", Soap("<resultadoLote><cLote>31</cLote>" + NfseResposta("900", "100") +
                                        "</resultadoLote>")}});
  try {
    c_->ConsultarLoteRps("", "31");
    ADD_FAILURE() << "a request went without its schema";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("nfse.xsd"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(mock_->Pedidos().empty());
  const auto& l = c_->WebService().ConsultaLoteRps;
  // The vendor's schema of the batch query: its number is a number.
  const fs::path pasta = esquemas / "Infisc" / GetParam().versao;
  fs::create_directories(pasta);
  Gravar(pasta / "nfse.xsd",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"pedidoStatusLote\">"
         "<xs:complexType><xs:sequence><xs:element name=\"CNPJ\" type=\"xs:string\"/>"
         "<xs:element name=\"cLote\" type=\"xs:positiveInteger\"/>"
         "<xs:any namespace=\"##other\" processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
         "</xs:sequence><xs:attribute name=\"versao\" type=\"xs:string\"/></xs:complexType></xs:element>"
         "</xs:schema>");
  c_->ConsultarLoteRps("", "31");
  EXPECT_TRUE(l.Erros().Count() == 0 || l.Erros()[0].Codigo != "X800") << Erros(l);
  EXPECT_EQ(mock_->Pedidos().size(), 1u);
  c_->ConsultarLoteRps("", "3x");
  ASSERT_GE(l.Erros().Count(), 1);
  EXPECT_EQ(l.Erros()[0].Codigo, "X800") << Erros(l);
  EXPECT_EQ(mock_->Pedidos().size(), 1u);
}

}  // namespace
}  // namespace quinvo::nfse
