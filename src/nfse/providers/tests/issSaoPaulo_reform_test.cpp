// São Paulo's own layout: the tax-reform group and the charges of the RPS,
// the issued note read back, each request as the document of its service,
// the defaults of missing elements and the services it does not offer.
#include "nfse/providers/tests/issSaoPaulo_fixture.h"

namespace quinvo::nfse {
namespace {

// The element's text between <tag> and </tag> ("" when missing).
std::string Elemento(const std::string& xml, const std::string& tag) {
  const size_t a = xml.find("<" + tag + ">");
  if (a == std::string::npos) return {};
  const size_t b = xml.find("</" + tag + ">", a);
  return b == std::string::npos ? std::string() : xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

// A note with every part of the group São Paulo writes its own way.
void GrupoReforma(TNFSe& n) {
  auto& ib = n.IBSCBS;
  ib.dest.xNome = "Adquirente";
  ib.dest.cNaoNIF = tnnDispensado;
  ib.imovel.inscImobFisc = "IMOB-9";
  ib.imovel.cCIB = "CIB00042";
  auto& d1 = ib.valores.gReeRepRes.documentos.New();
  d1.docOutro.nDoc = "D1";
  d1.docOutro.xDoc = "Recibo";
  d1.tpReeRepRes = trrr03;  // written as 3, read back as the code "03"
  d1.vlrReeRepRes = 10;
  d1.dtEmiDoc = d1.dtCompDoc = dfe::EncodeDateTime(2024, 3, 1);
  auto& d2 = ib.valores.gReeRepRes.documentos.New();
  d2.docOutro.nDoc = "D2";
  d2.docOutro.xDoc = "Outro";
  d2.tpReeRepRes = trrr99;
  d2.vlrReeRepRes = 20;
  d2.dtEmiDoc = d2.dtCompDoc = dfe::EncodeDateTime(2024, 3, 2);
  auto& gi = ib.valores.trib.gIBSCBS;
  gi.CST = dfe::cst200;
  gi.cClassTrib = "200001";
  gi.cCredPres = dfe::cp01;
  gi.gTribRegular.CSTReg = dfe::cst000;
  gi.gTribRegular.cClassTribReg = "000001";
  gi.gDif.pDifUF = 10;
  auto& pg = ib.gPgtoVinc.pgto.New();
  pg.nPag = 1;
  pg.idTransacao = "TX1";
  pg.tpMeioPgto = "03";
  pg.CNPJReceb = "11222333000181";
  pg.CNPJBasePSP = "12345678";
}

TEST_F(NFSeSaoPaulo, TheTaxReformGroupTakesSaoPaulosOwnFormAndReadsBack) {
  c_ = Componente(ve200, false);
  TNFSe n;
  Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
  GrupoReforma(n);
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  const std::string g = Elemento(xml, "IBSCBS");
  ASSERT_FALSE(g.empty()) << xml;
  // The reason for a missing NIF under its own name.
  EXPECT_NE(Elemento(g, "dest").rfind("<NaoNIF>1</NaoNIF><xNome>Adquirente</xNome>", 0), std::string::npos) << g;
  EXPECT_EQ(g.find("cNaoNIF"), std::string::npos);
  // The type of each reimbursed document as an integer.
  EXPECT_NE(g.find("<tpReeRepRes>3</tpReeRepRes>"), std::string::npos) << g;
  EXPECT_NE(g.find("<tpReeRepRes>99</tpReeRepRes>"), std::string::npos) << g;
  // Only the class and the regular class: no CST, presumed credit or deferral.
  EXPECT_EQ(Elemento(g, "gIBSCBS"),
            "<cClassTrib>200001</cClassTrib><gTribRegular><cClassTribReg>000001</cClassTribReg></gTribRegular>");
  // The property as imovelobra after the values, then the linked payments.
  EXPECT_EQ(g.find("<imovel>"), std::string::npos);
  const size_t valores = g.find("</valores>"), obra = g.find("<imovelobra>"), pgto = g.find("<gPgtoVinc>");
  ASSERT_NE(obra, std::string::npos) << g;
  EXPECT_LT(valores, obra);
  EXPECT_LT(obra, pgto);
  EXPECT_EQ(Elemento(g, "imovelobra"), "<inscImobFisc>IMOB-9</inscImobFisc><cCIB>CIB00042</cCIB>");
  EXPECT_NE(pgto, std::string::npos);

  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  const auto& ib = lida.IBSCBS;
  EXPECT_EQ(ib.dest.xNome, "Adquirente");
  EXPECT_EQ(ib.dest.cNaoNIF, tnnDispensado);
  EXPECT_EQ(ib.imovel.inscImobFisc, "IMOB-9");
  EXPECT_EQ(ib.imovel.cCIB, "CIB00042");
  ASSERT_EQ(ib.valores.gReeRepRes.documentos.Count(), 2);
  EXPECT_EQ(ib.valores.gReeRepRes.documentos[0].tpReeRepRes, trrr03);
  EXPECT_EQ(ib.valores.gReeRepRes.documentos[1].tpReeRepRes, trrr99);
  EXPECT_DOUBLE_EQ(ib.valores.gReeRepRes.documentos[1].vlrReeRepRes, 20);
  const auto& gi = ib.valores.trib.gIBSCBS;
  EXPECT_EQ(gi.cClassTrib, "200001");
  EXPECT_EQ(gi.gTribRegular.cClassTribReg, "000001");
  ASSERT_EQ(ib.gPgtoVinc.pgto.Count(), 1);
  EXPECT_EQ(ib.gPgtoVinc.pgto[0].idTransacao, "TX1");
  EXPECT_EQ(ib.gPgtoVinc.pgto[0].CNPJBasePSP, "12345678");

  // Version 1 writes the group too when it has data.
  c_ = Componente(ve100, false);
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<imovelobra>"), std::string::npos) << xml;
}

TEST_F(NFSeSaoPaulo, ThePropertyIsItsCibElseTheWorksCodeElseItsAddress) {
  struct Caso {
    const char* nome;
    const char* cib;
    const char* obra;
    const char* cep;
    const char* esperado;  // the content of imovelobra; nullptr: none
  };
  const Caso casos[] = {
      {"CIB first", "CIB00042", "OBRA-7", "01310100", "<cCIB>CIB00042</cCIB>"},
      {"the work's code", "", "OBRA-7", "01310100", "<cObra>OBRA-7</cObra>"},
      {"the address", "", "", "01310100",
       "<end><CEP>01310100</CEP><xLgr>Av. Paulista</xLgr><nro>1000</nro><xBairro>Bela Vista</xBairro></end>"},
      {"nothing", "", "", "", nullptr},
  };
  for (const auto& k : casos) {
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "200001";  // the group goes out
    n.IBSCBS.imovel.cCIB = k.cib;
    n.ConstrucaoCivil.CodigoObra = k.obra;
    auto& e = n.IBSCBS.imovel.ender;
    e.CEP = k.cep;
    e.xLgr = "Av. Paulista";
    e.nro = "1000";
    e.xBairro = "Bela Vista";
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << k.nome;
    if (!k.esperado) {
      EXPECT_EQ(xml.find("imovelobra"), std::string::npos) << k.nome << ": " << xml;
      continue;
    }
    EXPECT_EQ(Elemento(xml, "imovelobra"), k.esperado) << k.nome;
    TNFSe lida;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado)) << k.nome;
    EXPECT_EQ(lida.IBSCBS.imovel.cCIB, k.cib) << k.nome;
    EXPECT_EQ(lida.ConstrucaoCivil.CodigoObra, std::string(k.cib).empty() ? k.obra : "") << k.nome;
    if (std::string(k.cib).empty() && std::string(k.obra).empty())
      EXPECT_EQ(lida.IBSCBS.imovel.ender.xLgr, "Av. Paulista") << k.nome;
  }
}

TEST_F(NFSeSaoPaulo, TheCountryOfTheResultGoesByItsLettersAndBack) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  TNFSe n;
  Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "200001";
  n.Servico.Valores.tribMun.cPaisResult = 1058;  // Brazil in the BACEN table
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_EQ(Elemento(xml, "cPaisResult"), "BR") << xml;
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.Valores.tribMun.cPaisResult, 1058);
  // Letters outside the table read as 0.
  const std::string estranho = xml.replace(xml.find("<cPaisResult>BR<"), 16, "<cPaisResult>QQ<");
  lida.Servico.Valores.tribMun.cPaisResult = 7;
  ASSERT_TRUE(c_->Provider()->LerXML(estranho, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.Valores.tribMun.cPaisResult, 0);
}

TEST_F(NFSeSaoPaulo, FineAndInterestGoOutWhenChargedInBothVersions) {
  for (const TVersaoNFSe versao : {ve100, ve200}) {
    c_ = Componente(versao, false);
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("ValorMulta"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("ValorJuros"), std::string::npos);
    n.Servico.Valores.ValorMulta = 12.5;
    n.Servico.Valores.ValorJuros = 3;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    const size_t multa = xml.find("<ValorMulta>12.50</ValorMulta>"), juros = xml.find("<ValorJuros>3</ValorJuros>");
    ASSERT_NE(multa, std::string::npos) << xml;
    ASSERT_NE(juros, std::string::npos) << xml;
    EXPECT_LT(xml.find("</Discriminacao>"), multa);
    EXPECT_LT(multa, juros);
    if (versao == ve200) {
      // Between the final amount and the IPI.
      EXPECT_LT(xml.find("<ValorFinalCobrado>"), multa);
      EXPECT_LT(juros, xml.find("<ValorIPI>"));
    }
  }
}

TEST_F(NFSeSaoPaulo, ThePisCofinsRetentionCodeGoesOutInBothVersionsUnlessEmpty) {
  for (const TVersaoNFSe versao : {ve100, ve200}) {
    c_ = Componente(versao, false);
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(Elemento(xml, "RetencaoPisCofins"), "0") << xml;  // not retained is a code of its own
    n.Servico.Valores.tribFed.tpRetPisCofins = trVazio;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("RetencaoPisCofins"), std::string::npos) << xml;
    n.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    TNFSe lida;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    // The issued note reads it back (the RPS reader has no such element).
    const std::string nfe = "<NFe><ChaveNFe><NumeroNFe>1</NumeroNFe></ChaveNFe><RetencaoPisCofins>" +
                            Elemento(xml, "RetencaoPisCofins") + "</RetencaoPisCofins></NFe>";
    ASSERT_TRUE(c_->Provider()->LerXML(nfe, lida, tipo, tratado));
    EXPECT_EQ(lida.Servico.Valores.tribFed.tpRetPisCofins, trpcRetido);
  }
}

// The issued note's groups: its keys, the cancellation, the parties'
// documents and the municipality's tax-reform amounts.
TEST_F(NFSeSaoPaulo, AnIssuedNoteReadsItsKeysCancellationAndTaxReformAmounts) {
  const std::string nfe =
      "<NFe><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>77</NumeroNFe>"
      "<CodigoVerificacao>CV7</CodigoVerificacao><ChaveNotaNacional>CNN-1</ChaveNotaNacional></ChaveNFe>"
      "<DataEmissaoNFe>2024-03-05T10:11:12</DataEmissaoNFe><DataEmissaoRPS>2024-03-04</DataEmissaoRPS>"
      "<NumeroLote>55</NumeroLote><ChaveRPS>"
      "<InscricaoPrestador>87654321</InscricaoPrestador><SerieRPS>B</SerieRPS><NumeroRPS>R-42</NumeroRPS></ChaveRPS>"
      "<StatusNFe>C</StatusNFe><DataCancelamento>2024-04-01T01:02:03</DataCancelamento><TributacaoNFe>F"
      "</TributacaoNFe><CPFCNPJPrestador><CNPJ>11222333000181</CNPJ></CPFCNPJPrestador><EnderecoPrestador>"
      "<Logradouro>Rua A</Logradouro><Cidade>3550308</Cidade></EnderecoPrestador><CPFCNPJTomador><NIF>NF-1</NIF>"
      "</CPFCNPJTomador><EnderecoTomador><Cidade>3304557</Cidade><UF>RJ</UF></EnderecoTomador>"
      "<RetornoComplementarIBSCBS><ValorBCIBSCBS>100.5</ValorBCIBSCBS><ValorAliqCBS>0.9</ValorAliqCBS>"
      "<ValorIBS>3</ValorIBS><ValorCBS>4.25</ValorCBS><ValorRegularCBS>1.5</ValorRegularCBS>"
      "</RetornoComplementarIBSCBS></NFe>";
  // The kind the reader gives the text (read into the note).
  auto ler = [&](const std::string& xml, TNFSe& nota) {
    TtpXML lido = txmlRPS;
    std::string tratado;
    EXPECT_TRUE(c_->Provider()->LerXML(xml, nota, lido, tratado));
    return lido;
  };
  TNFSe n;
  EXPECT_EQ(ler(nfe, n), txmlNFSe);
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.CodigoVerificacao, "CV7");
  EXPECT_EQ(n.ChaveAcesso, "CNN-1");
  EXPECT_EQ(n.NumeroLote, "55");
  // The RPS key comes after the note's: its registration stands.
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "87654321");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "R-42");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "B");
  EXPECT_EQ(n.InfID.ID, "42B");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5, 10, 11, 12));
  EXPECT_EQ(n.Competencia, n.DataEmissao);
  EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2024, 3, 4));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2024, 4, 1, 1, 2, 3));
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribforaMun);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua A");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Nif, "NF-1");
  EXPECT_EQ(n.Tomador.Endereco.UF, "RJ");
  // Taxed outside: where the taker is; rendered at the provider's without MunicipioPrestacao.
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3304557);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
  const auto& ib = n.infNFSe.IBSCBS;
  EXPECT_DOUBLE_EQ(ib.valores.vBC, 100.5);
  EXPECT_DOUBLE_EQ(ib.valores.fed.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gIBS.vIBSTot, 3);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gCBS.vCBS, 4.25);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gTribRegular.vTribRegCBS, 1.5);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gIBS.gIBSUFTot.vIBSUF, 0);

  // Not cancelled: the cancellation date is not taken.
  const std::string normal = std::string(nfe).replace(nfe.find("<StatusNFe>C<"), 13, "<StatusNFe>N<");
  TNFSe m;
  EXPECT_EQ(ler(normal, m), txmlNFSe);
  EXPECT_EQ(m.SituacaoNfse, snNormal);
  EXPECT_EQ(m.NfseCancelamento.DataHora, dfe::TDateTime{});

  // A municipality code that is not a number is 0: no incidence, no names.
  std::string pontuado = nfe;
  pontuado.replace(pontuado.find("<Cidade>3304557<"), 16, "<Cidade>33-04557<");
  TNFSe p;
  EXPECT_EQ(ler(pontuado, p), txmlNFSe);
  EXPECT_EQ(p.Servico.MunicipioIncidencia, 0);
  EXPECT_EQ(p.Servico.xMunicipioIncidencia, "");
  EXPECT_EQ(p.Tomador.Endereco.xMunicipio, "");
  EXPECT_EQ(p.Tomador.Endereco.CodigoMunicipio, "33-04557");

  // A date the field reader does not read is its error.
  std::string data = nfe;
  data.replace(data.find("2024-03-04"), 10, "04/03/xxxx");
  TNFSe d;
  TtpXML lido = txmlRPS;
  std::string tratado;
  EXPECT_THROW(c_->Provider()->LerXML(data, d, lido, tratado), std::exception);
}

// Each query and the cancellation go as the document of their own message:
// its root in the municipality's namespace, the version and the sender, and
// the call of that service.
TEST_F(NFSeSaoPaulo, EachRequestIsTheDocumentOfItsServiceAndGoesToItsCall) {
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "Consulta"), 200, "text/xml")}});
  auto consulta = [&](TtpConsulta tipo) {
    return ConsultarNFSe(tipo, "55", dfe::EncodeDateTime(2024, 2, 1), dfe::EncodeDateTime(2024, 2, 29)).ArquivoEnvio;
  };
  struct Caso {
    std::function<std::string()> pedir;
    const char* raiz;
    const char* acao;
  };
  const Caso casos[] = {
      {[&] {
         c_->ConsultarSituacao("", "77");
         return c_->WebService().ConsultaSituacao.ArquivoEnvio;
       },
       "PedidoInformacoesLote", "/ws/consultaInformacoesLote"},
      {[&] {
         c_->ConsultarLoteRps("", "77");
         return c_->WebService().ConsultaLoteRps.ArquivoEnvio;
       },
       "PedidoConsultaLote", "/ws/consultaLote"},
      {[&] {
         c_->ConsultarNFSePorRps("15", "A", "1");
         return c_->WebService().ConsultaNFSeporRps.ArquivoEnvio;
       },
       "PedidoConsultaNFe", "/ws/consultaNFe"},
      {[&] { return consulta(tcPorNumero); }, "PedidoConsultaNFe", "/ws/consultaNFe"},
      {[&] { return consulta(tcServicoPrestado); }, "PedidoConsultaNFePeriodo", "/ws/consultaNFeEmitidas"},
      {[&] { return consulta(tcServicoTomado); }, "PedidoConsultaNFePeriodo", "/ws/consultaNFeRecebidas"},
      {[&] {
         TInfCancelamento k;
         k.NumeroNFSe = "4567";
         c_->CancelarNFSe(k);
         return c_->WebService().CancelaNFSe.ArquivoEnvio;
       },
       "PedidoCancelamentoNFe", "/ws/cancelamentoNFe"},
  };
  // (The cancellation is followed by the query of its note.)
  for (const Caso& k : casos) {
    const size_t antes = mock_->Pedidos().size();
    const std::string doc = k.pedir();
    EXPECT_EQ(doc.rfind("<" + std::string(k.raiz) + " xmlns=\"" + kNs + "\"><Cabecalho xmlns=\"\" Versao=\"1\">"
                        "<CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente>", 0),
              0u)
        << doc;
    EXPECT_NE(doc.find("</" + std::string(k.raiz) + ">"), std::string::npos) << doc;
    const auto pedidos = mock_->Pedidos();
    ASSERT_GT(pedidos.size(), antes) << k.raiz;
    EXPECT_EQ(pedidos[antes]["soap_action"], std::string("\"") + kNs + k.acao + "\"") << k.raiz;
  }
}

// The RPS query's series and number are text of the document: escaped, so
// a "&" or "<" in them neither breaks the document nor adds to it.
TEST_F(NFSeSaoPaulo, TheRpsQueryEscapesItsSeriesAndNumber) {
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "Consulta"), 200, "text/xml")}});
  c_->ConsultarNFSePorRps("15<16", "A&B", "1");
  const auto& r = c_->WebService().ConsultaNFSeporRps;
  EXPECT_NE(r.ArquivoEnvio.find("<SerieRPS>A&amp;B</SerieRPS><NumeroRPS>15&lt;16</NumeroRPS>"), std::string::npos)
      << r.ArquivoEnvio;
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(r.ArquivoEnvio);
  const dfe::TFiscXmlNode* chave = Descendente(d.Root(), "ChaveRPS");
  ASSERT_NE(chave, nullptr);
  EXPECT_EQ(Texto(chave, "SerieRPS"), "A&B");
  EXPECT_EQ(Texto(chave, "NumeroRPS"), "15<16");
  // It went to the municipality's RPS query.
  ASSERT_EQ(mock_->Pedidos().size(), 1u);
  EXPECT_EQ(mock_->Pedidos()[0]["soap_action"], std::string("\"") + kNs + "/ws/consultaNFe\"");
}

// Version 2 names the place of the service: the municipality, else the country.
TEST_F(NFSeSaoPaulo, VersionTwoNamesTheMunicipalityOfTheServiceElseItsCountry) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  struct Caso {
    TVersaoNFSe versao;
    const char* municipio;
    const char* local;  // cLocPrestacao; "" when not written
    const char* pais;   // cPaisPrestacao; "" when not written
  };
  const Caso casos[] = {
      {ve200, "3550308", "3550308", ""}, {ve200, "", "", "BR"}, {ve100, "3550308", "", ""}, {ve100, "", "", ""}};
  for (const Caso& k : casos) {
    c_ = Componente(k.versao, false);
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    n.Servico.CodigoMunicipio = k.municipio;
    n.Servico.CodigoPais = 1058;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(Elemento(xml, "cLocPrestacao"), k.local) << xml;
    EXPECT_EQ(Elemento(xml, "cPaisPrestacao"), k.pais) << xml;
    if (!*k.local) EXPECT_EQ(xml.find("cLocPrestacao"), std::string::npos) << xml;
    if (!*k.pais) EXPECT_EQ(xml.find("cPaisPrestacao"), std::string::npos) << xml;
  }
}

// The issued note's defaults and sums where an element is missing, and what
// only the kind of document decides (read as the municipality sends them).
TEST_F(NFSeSaoPaulo, MissingElementsTakeEachDocumentsOwnDefaultAndTheSumsFollow) {
  auto ler = [&](const std::string& xml, TNFSe& nota) {
    TtpXML lido = txmlRPS;
    std::string tratado;
    EXPECT_TRUE(c_->Provider()->LerXML(xml, nota, lido, tratado));
    return lido;
  };
  const std::string nfe =
      "<NFe><CPFCNPJPrestador><CPF>12345678909</CPF></CPFCNPJPrestador><EnderecoPrestador><Cidade>3550308</Cidade>"
      "</EnderecoPrestador><EnderecoTomador><Cidade>3550308</Cidade></EnderecoTomador><TributacaoNFe>t"
      "</TributacaoNFe><CodigoServico>0107</CodigoServico><AliquotaServicos>0.05</AliquotaServicos>"
      "<ValorServicos>1000</ValorServicos><ValorDeducoes>100</ValorDeducoes><ValorPIS>6.50</ValorPIS>"
      "<ValorCOFINS>30</ValorCOFINS><StatusNFe>C</StatusNFe><Discriminacao>a|b</Discriminacao></NFe>";
  TNFSe n;
  ASSERT_EQ(ler(nfe, n), txmlNFSe);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);  // no OpcaoSimples
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);  // no ISSRetido
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribnoMun);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 5);
  EXPECT_EQ(n.Servico.ItemListaServico, "001.07");
  // The service's description comes from the public service list.
  if (reference_data::Present("servicos-lc116.tsv")) EXPECT_FALSE(n.Servico.xItemListaServico.empty());
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  // "C" without a date, and no RPS date: the empty date, which the DANFSE
  // leaves blank (the zero date would print as 30/12/1899).
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::TDateTime{});
  EXPECT_EQ(n.DataEmissaoRps, dfe::TDateTime{});
  EXPECT_EQ(n.DataEmissao, dfe::TDateTime{});
  EXPECT_EQ(n.Servico.Discriminacao, "a\r\nb");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.Endereco.UF, "SP");  // from the municipality table
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Sao Paulo");
  // Taxed in the municipality: the provider's; rendered at the provider's.
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Sao Paulo/SP");
  const auto& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 36.50);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 863.50);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 900);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.BaseCalculo, 900);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 863.50);

  // The taxation letters, ignoring case; anything else is taxation in the municipality.
  const std::pair<const char*, TTipoTributacaoRPS> letras[] = {
      {"x", ttTribnoMunSuspensa}, {"P", ttExpServicos}, {"b", ttTribforaMunIsento}, {"", ttTribnoMun}, {"Z", ttTribnoMun}};
  for (const auto& [letra, tipo] : letras) {
    TNFSe t;
    ler("<NFe><TributacaoNFe>" + std::string(letra) + "</TributacaoNFe><OpcaoSimples>0</OpcaoSimples></NFe>", t);
    EXPECT_EQ(t.TipoTributacaoRPS, tipo) << letra;
    EXPECT_EQ(t.OptanteSimplesNacional, snNao);
  }

  // An RPS without StatusRPS or ISSRetido: cancelled and not retained; its
  // rate and code stay as written; nothing of the note's values is filled.
  TNFSe r;
  ASSERT_EQ(ler("<RPS><CodigoServico>0107</CodigoServico><AliquotaServicos>0.05</AliquotaServicos>"
                "<ValorServicos>1000</ValorServicos><ValorDeducoes>100</ValorDeducoes></RPS>", r),
            txmlRPS);
  EXPECT_EQ(r.StatusRps, srCancelado);
  EXPECT_EQ(r.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.Aliquota, 0.05);
  EXPECT_EQ(r.Servico.ItemListaServico, "0107");
  EXPECT_TRUE(r.Servico.xItemListaServico.empty());
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorLiquidoNfse, 900);
  EXPECT_DOUBLE_EQ(r.ValoresNfse.ValorLiquidoNfse, 0);

  // "NFe" anywhere, also in a description, makes the text an issued note.
  TNFSe d;
  EXPECT_EQ(ler("<RPS><Discriminacao>Ref. NFe 12</Discriminacao></RPS>", d), txmlNFSe);
}

TEST_F(NFSeSaoPaulo, ServicesItDoesNotOfferAreRefusedUnderTheirCaption) {
  EsperarRecusas(*c_, {
      {"Preparar Consulta Link NFSe", c_->WebService().ConsultaLinkNFSe,
       [&] { c_->ConsultarLinkNFSe(TInfConsultaLinkNFSe{}); }},
      {"Preparar Gerar Token", c_->WebService().GerarToken, [&] { c_->GerarToken(); }},
      {"Preparar Consultar Seq RPS", c_->WebService().ConsultarSeqRps, [&] { c_->ConsultarSeqRps(); }},
  });
  EXPECT_TRUE(mock_->Pedidos().empty());
}

}  // namespace
}  // namespace quinvo::nfse
