// The NFS-e document of the national standard written by the DPS writer:
// signed and checked against the published technical-note set, read back
// by the national reader; the choices of its elements.
#include <gtest/gtest.h>

#include <map>

#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Test-side subclass that makes DefinirVersaoNT callable and takes over the base constructors, so
// Documento can run the generation steps without any transmission. The writer works on the
// caller's note by reference and also stores results in it, so the note has to outlive the writer.
class Escritor : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  using TNFSeW_PadraoNacional::DefinirVersaoNT;
  // The document as its own root.
  std::string Documento() {
    // The service table, as the document's writer loads it first.
    CarregarParamsTab();
    // Whatever was alerted up to this point is dropped, so after Documento the list holds only
    // what the steps below raise. ElementChoices reads the list on that understanding.
    ListaDeAlertas().Clear();
    DefinirVersaoNT();
    auto e = GerarXmlNFSe();
    // The generated element is moved into the document, so e is spent after this line and the text
    // can only come from Document().
    Document().SetRoot(std::move(e));
    return Document().Xml();
  }
};

// Fills a note that is consistent in itself: 1000 at 2% gives 20 of ISS and a net value of 980.
// The tests start from it and then change only the fields they are about, so a change to a value
// here shifts the expected texts of several of them.
void Preencher(TNFSe& n) {
  // Number of the RPS. With nothing else set on the note, the written document carries it as nNFSe
  // and nDFSe too, and it is the number used in the key.
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.verAplic = "Quinvo1.0";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "998877";
  n.Prestador.RazaoSocial = "Prestadora";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Prestador.Endereco.Endereco = "Rua P";
  n.Prestador.Endereco.Numero = "5";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Prestador.Endereco.CEP = "01001000";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Servico.CodigoMunicipio = "3550308";
  // Has to equal the section name in the TabServicos.ini that SetUp writes, as xTribNac is
  // expected to be that section's description.
  n.Servico.ItemListaServico = "010101";
  n.Servico.CodigoNBS = "115022000";
  n.Servico.Discriminacao = "Consultoria";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.BaseCalculo = 1000;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorIss = 20;
  n.Servico.Valores.ValorLiquidoNfse = 980;
  n.Servico.Valores.tribMun.pAliq = 2;
  n.OutrasInformacoes = "Obs";
  IBSCBSBasico(n);
}

// Builds one configured component per test. The writers made by Novo hold a pointer into its
// configuration and are built on its provider, so c_ must outlive them; it does, as they are
// locals of the test bodies.
class NFSeDocumento : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also skips the test body, and c_ is still null at that point. Nothing that
    // runs regardless, such as a TearDown, may count on it.
    if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
    // The process id keeps test processes running in parallel from overwriting each other's
    // service table. Tests within one process share the folder and rewrite the same content.
    dir_ = Saida() / "nfse-documento" / std::to_string(::getpid());
    const fs::path tab = dir_ / "TabServicos.ini";
    fs::create_directories(dir_);
    // The table holds just this one code. TaxationDescriptionFromTheNationalList relies on 010201
    // being absent from it.
    Gravar(tab, "[010101]\nDescricao=Análise e desenvolvimento de sistemas\n");
    // São Paulo is the city with a provider; Rio de Janeiro has only a name and a state, which is
    // enough for the tests that resolve 3304557 to its name or to RJ. The address under the
    // provider is local, and the tests here only write, sign, validate and read.
    c_ = NovoComponente("[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[3304557]\nNome=Rio de Janeiro\n"
                        "UF=RJ\n[PadraoNacional]\nVersao=1.01\nHomRecepcionar=https://127.0.0.1:9/\n"
                        "HomVersaoNT=009.1.01\n",
                        dir_, Saida() / "ca.pem");
    c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    c_->Configuracoes().Arquivos().SetIniTabServicos(tab.string());
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    // A fatal failure inside SetUp keeps the test body from running, so the bodies can dereference
    // Provider() without checking it again.
    ASSERT_NE(c_->Provider(), nullptr);
  }
  // Returns a writer bound to n, with layout 1.01 and São Paulo as the issuing city. Since it
  // holds a reference, changes made to n after this call but before Documento still reach the XML;
  // the cases of ElementChoices depend on that.
  std::unique_ptr<Escritor> Novo(TNFSe& n) {
    auto w = std::make_unique<Escritor>(n, *c_->Provider());
    w->VersaoNFSe = ve101;
    w->CodMunEmit = 3550308;
    // A raw pointer into the component's configuration, not a copy, so it is valid only as long as
    // c_ is.
    w->IniParams = &c_->Configuracoes().Geral().IniParams();
    // Accents are kept because the tests compare texts such as "São Paulo" and "Programação."
    // literally.
    w->Opcoes().SetRetirarAcentos(false);
    return w;
  }
  fs::path dir_;
  std::unique_ptr<TFiscNFSeX> c_;
};

// The root declares its namespace and the IBS/CBS result goes out on its
// own condition, whatever the RPS namespace and IBS/CBS switches say (the
// vendors' writers turn both off).
TEST_F(NFSeDocumento, RootNamespaceAndTaxReformGroupIgnoreTheWriterSwitches) {
  TNFSe n;
  Preencher(n);
  auto w = Novo(n);
  w->GerarNSRps = false;
  w->GerarIBSCBSNFSe = false;
  const std::string xml = w->Documento();
  // The match stops at the opening of versao, so it fixes the namespace and the attribute order
  // but not the version value.
  EXPECT_NE(xml.find("<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao="), std::string::npos) << xml;
  const size_t ib = xml.find("<IBSCBS>");
  ASSERT_NE(ib, std::string::npos) << xml;
  // find returns the first occurrence, so being before the DPS start tag shows that the group
  // belongs to the NFS-e itself and is not one nested in the DPS.
  EXPECT_LT(ib, xml.find("<DPS"));
  // The writer stores the chosen place of incidence back into the note, which is why this can be
  // read from n after Documento.
  EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
}

// Follows one note through the whole cycle: written, signed, validated against the schema,
// compared with the expected text and read back into an empty note.
TEST_F(NFSeDocumento, SignedDocumentAgainstThePublishedSetAndReadBack) {
  TNFSe n;
  Preencher(n);
  auto w = Novo(n);
  const std::string xml = w->Documento();
  // The IBS/CBS result takes the incidence chosen for the note.
  EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  EXPECT_EQ(n.infNFSe.IBSCBS.xLocalidadeIncid, "São Paulo");
  // The element signed is infNFSe inside NFSe, and the signature refers to it through its Id
  // attribute, so the Id must already have its final value when this is called.
  const std::string assinado = c_->SSL().Assinar(xml, "NFSe", "infNFSe", {}, {}, {}, "Id");
  // Saved before the validation, so the file is there to look at even when the check below fails.
  Gravar(Saida() / "nfse-documento.xml", assinado);
  std::string erro;
  // The outcome is taken from erro rather than from the return value: an empty text means that the
  // document passed.
  c_->SSL().Validar(assinado, (schema_sets::Folder() / "nfse" / "v1_01_nt009" / "NFSe_v1.01.xsd").string(), erro);
  EXPECT_EQ(erro, "") << assinado;
  // The second argument is the generating environment and matches the ambGer of 1 expected below.
  // The date is the RPS emission date, and both the document number and the last argument are 123
  // here.
  const std::string chave = TNFSeW_PadraoNacional::GerarChaveNFSe("3550308", "1", "11222333000181", "123", "SP",
                                                                 n.DataEmissaoRps, 123);
  // Written as one unbroken text on purpose of order: it fails if an element is missing, moved or
  // separated from its neighbour, not only if a value differs. All three place names resolve to
  // São Paulo because the issuer, the service and the incidence share 3550308.
  EXPECT_NE(xml.find("<infNFSe Id=\"NFS" + chave + "\"><xLocEmi>São Paulo</xLocEmi><xLocPrestacao>São Paulo"
                     "</xLocPrestacao><nNFSe>123</nNFSe><cLocIncid>3550308</cLocIncid><xLocIncid>São Paulo</xLocIncid>"
                     "<xTribNac>Análise e desenvolvimento de sistemas</xTribNac>"),
            std::string::npos)
      << xml;
  // The time of the DPS's emission, with its offset.
  EXPECT_NE(xml.find("<ambGer>1</ambGer><tpEmis>2</tpEmis><cStat>100</cStat><dhProc>2026-03-10T10:00:00"),
            std::string::npos);
  // Starts right after the closing dhProc, so the offset that ends the time is left out of the
  // comparison.
  EXPECT_NE(xml.find("</dhProc><nDFSe>123</nDFSe><emit><CNPJ>11222333000181</CNPJ><IM>998877</IM>"),
            std::string::npos);
  // In layout 1.01 the free text follows the closed valores group; ElementChoices holds the
  // counterpart for 1.00, where it sits inside.
  EXPECT_NE(xml.find("<vLiq>980.00</vLiq></valores><xOutInf>Obs</xOutInf><IBSCBS>"), std::string::npos);
  EXPECT_NE(xml.find("</IBSCBS><DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infDPS"),
            std::string::npos);

  TNFSe lida;
  // Starts with the other kind, so the check for txmlNFSe passes only if the reader really sets
  // it.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(assinado, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(lida.infNFSe.nNFSe, "123");
  EXPECT_EQ(lida.infNFSe.cLocIncid, 3550308);
  EXPECT_EQ(lida.infNFSe.emit.IM, "998877");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorLiquidoNfse, 980);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.totCIBS.gCBS.vCBS, 8.82);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, dfe::cst000);
}

// Each row changes the base note or the writer and lists fragments that must or must not appear. A
// fragment spanning several elements checks their adjacency as well as their values.
TEST_F(NFSeDocumento, ElementChoices) {
  struct Caso {
    const char* nome;
    // A plain function pointer: the lambdas of the table convert to it only while they capture
    // nothing. It runs after Novo and before Documento, so it can override the defaults set by
    // Novo.
    void (*preparar)(TNFSe&, Escritor&);
    std::vector<std::string> presentes, ausentes;
  } casos[] = {
      {"empty Id and the number as zero",
       [](TNFSe&, Escritor& w) {
         w.IDNFSeVazio = true;
         // With -1 the number goes out as 0 instead of the RPS number 123.
         w.NrOcorrnNFSe = -1;
       },
       {"<infNFSe Id=\"\">", "<nNFSe>0</nNFSe>"},
       {}},
      {"incidence given by the user",
       [](TNFSe& n, Escritor&) { n.Servico.MunicipioIncidencia = 3304557; },
       {"<cLocIncid>3304557</cLocIncid><xLocIncid>Rio de Janeiro</xLocIncid>"},
       {}},
      {"incidence of the national system wins",
       [](TNFSe& n, Escritor&) {
         // The user's choice of 3304557 is set as well, so that the row shows which one prevails.
         // The name is taken as given, "SP capital", and not looked up again from the code.
         n.Servico.MunicipioIncidencia = 3304557;
         n.infNFSe.cLocIncid = 3550308;
         n.infNFSe.xLocIncid = "SP capital";
       },
       {"<xLocIncid>SP capital</xLocIncid>"},
       {}},
      {"exemption benefit without a computed value",
       [](TNFSe& n, Escritor&) {
         n.Servico.Valores.tribMun.tpBM = tbIsencao;
         // Set on purpose although it must not be written: vCalcBM has to be missing because of
         // the benefit type, not because there is no percentage.
         n.Servico.Valores.tribMun.pRedBCBM = 9;
       },
       {"<tpBM>1</tpBM><vBC>"},
       {"vCalcBM"}},
      {"rate benefit writes its percentage",
       [](TNFSe& n, Escritor&) {
         n.Servico.Valores.tribMun.tpBM = tbAliquota;
         n.Servico.Valores.tribMun.pRedBCBM = 1.5;
       },
       {"<tpBM>4</tpBM><vCalcBM>1.50</vCalcBM>"},
       {}},
      {"national totals preferred; net value required",
       [](TNFSe& n, Escritor&) {
         // The zero checks that vLiq is written even without a value, as 0.00. The total is the 7
         // of infNFSe and not the 3 of withheld ISS set on the service values.
         n.Servico.Valores.ValorLiquidoNfse = 0;
         n.Servico.Valores.ValorIssRetido = 3;
         n.infNFSe.valores.vTotalRet = 7;
       },
       {"<vTotalRet>7.00</vTotalRet><vLiq>0.00</vLiq>"},
       {}},
      {"layout 1.00 keeps the free text in the values",
       [](TNFSe&, Escritor& w) { w.VersaoNFSe = ve100; },
       {"<xOutInf>Obs</xOutInf></valores>"},
       {"</valores><xOutInf>"}},
      {"no tax-reform data, no result group",
       [](TNFSe& n, Escritor&) { n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cstNenhum; },
       {},
       {"<IBSCBS><cLocalidadeIncid>"}},
      {"processing time of the national system",
       [](TNFSe& n, Escritor&) { n.infNFSe.dhProc = dfe::EncodeDateTime(2026, 3, 11, 8, 30, 0); },
       {"<dhProc>2026-03-11T08:30:00"},
       {}},
  };
  // Note and writer are new for each row, so no setting of one case leaks into the next.
  for (const Caso& k : casos) {
    TNFSe n;
    Preencher(n);
    auto w = Novo(n);
    k.preparar(n, *w);
    const std::string xml = w->Documento();
    for (const auto& p : k.presentes) EXPECT_NE(xml.find(p), std::string::npos) << k.nome << ": " << p << "\n" << xml;
    for (const auto& a : k.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << k.nome << ": " << a;
  }
  // A rate of two integer digits is longer than the layout allows: alerted
  // and written all the same.
  TNFSe n;
  Preencher(n);
  // Only Valores.Aliquota changes; tribMun.pAliq stays at the 2 of the base note. The 10.00 in
  // pAliqAplic therefore shows which of the two the element is written from.
  n.Servico.Valores.Aliquota = 10;
  auto w = Novo(n);
  EXPECT_NE(w->Documento().find("<pAliqAplic>10.00</pAliqAplic>"), std::string::npos);
  // The alert can be read here because Documento clears the list before generating, not after.
  EXPECT_NE(w->ListaDeAlertas().Text().find("Tamanho maior que o máximo permitido"), std::string::npos);
}

// The summary values an authorised NFS-e leaves to be worked out from its
// DPS, the state of its place of issue and the IBS/CBS place of incidence.
TEST_F(NFSeDocumento, DerivedValuesOfAReadNote) {
  // The first group of texts is spliced into the XML below, an empty one leaving its element out;
  // the numbers and the remaining texts are what the reader must deliver.
  struct Caso {
    const char* nome;
    std::string valores, foraDeValores, tribMun, tpRetPisCofins, ajusteBC, xLocEmi, ibscbs;
    double retencoes, issRetido, liquido, vCalcDR, deducoes;
    std::string outras, ufLocEmi;
    int localIncidIbsCbs;
    std::string ufIncidIbsCbs;
  };
  // Every row has INSS 10, IR 5, CSLL 3, PIS 1 and COFINS 2 on a service of 1000. Code 4 leaves
  // the CSLL out: 10 + 5 + 1 + 2 = 18, net 982. The row with the authority's total gives 25 - 7 =
  // 18 and keeps its net of 900. Code 0 counts 10 + 5 = 15: the net is 1000 - 15 - 7 = 978, and
  // the total then drops to 15 - 7 = 8.
  const Caso casos[] = {
      {"no total withheld: INSS, IR, PIS and COFINS by code 4; free text of valores with its line breaks",
       "<vBC>1000.00</vBC><xOutInf>Linha 1\\nLinha 2</xOutInf>", "", "<tpRetISSQN>1</tpRetISSQN>", "4", "",
       "Rio de Janeiro", "", 18, 0, 982, 0, 0, "Linha 1\r\nLinha 2", "RJ", 3304557, "RJ"},
      {"the authority's total and net value, less the withheld ISS; the free text of infNFSe as it stands",
       "<vCalcDR>0.00</vCalcDR><vCalcAjusteBCISSQN>150.00</vCalcAjusteBCISSQN><vISSQN>7.00</vISSQN>"
       "<vTotalRet>25.00</vTotalRet><vLiq>900.00</vLiq>",
       "<xOutInf>a\\nb</xOutInf>", "<tpRetISSQN>2</tpRetISSQN>", "4", "", "Lugar nenhum",
       "<IBSCBS><cLocalidadeIncid>3550308</cLocalidadeIncid><xLocalidadeIncid>São Paulo</xLocalidadeIncid></IBSCBS>",
       18, 7, 900, 150, 0, "a\\nb", "SP", 3550308, "SP"},
      {"nothing withheld but INSS and IR; net value worked out before the withheld ISS leaves the total",
       "<vISSQN>7.00</vISSQN>", "", "<tpRetISSQN>2</tpRetISSQN>", "0",
       "<vAjusteBC><vAjusteBCISSQN>150.00</vAjusteBCISSQN></vAjusteBC>", "São Paulo", "", 8, 7, 978, 150, 150, "",
       "SP", 3304557, "RJ"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Assembled by hand instead of by the writer, so that elements can be left out. It is
    // unsigned, and the reader is expected to take it that way.
    const std::string xml =
        "<NFSe versao=\"1.01\"><infNFSe Id=\"NFS35503082112223330001810000000000000072603000000001\">"
        "<xLocEmi>" + c.xLocEmi + "</xLocEmi><nNFSe>7</nNFSe><cLocIncid>3304557</cLocIncid>"
        "<xLocIncid>Rio de Janeiro</xLocIncid><emit><CNPJ>11222333000181</CNPJ><enderNac><cMun>3550308</cMun>"
        "</enderNac></emit><valores>" + c.valores + "</valores>" + c.foraDeValores + c.ibscbs +
        "<DPS><infDPS Id=\"DPS355030821122233300018100001000000000000007\"><cLocEmi>3550308</cLocEmi>"
        "<toma><CNPJ>33444555000190</CNPJ><xNome>Tomador</xNome><end><endNac><cMun>3304557</cMun></endNac>"
        "<xLgr>Rua</xLgr></end></toma><valores><vServPrest><vServ>1000.00</vServ></vServPrest>" + c.ajusteBC +
        "<trib><tribMun><tribISSQN>1</tribISSQN>" + c.tribMun + "</tribMun><tribFed><piscofins><CST>01</CST>"
        "<vPis>1.00</vPis><vCofins>2.00</vCofins><tpRetPisCofins>" + c.tpRetPisCofins + "</tpRetPisCofins>"
        "</piscofins><vRetCP>10.00</vRetCP><vRetIRRF>5.00</vRetIRRF><vRetCSLL>3.00</vRetCSLL></tribFed></trib>"
        "</valores></infDPS></DPS></infNFSe></NFSe>";
    TNFSe lida;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
    const TValores& v = lida.Servico.Valores;
    EXPECT_DOUBLE_EQ(v.RetencoesFederais, c.retencoes);
    EXPECT_DOUBLE_EQ(v.ValorIssRetido, c.issRetido);
    EXPECT_EQ(v.IssRetido, c.issRetido > 0 ? stRetencao : stNormal);
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, c.liquido);
    // The note's total is the gross service value in all rows, whatever is withheld or deducted.
    EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
    // An adjustment of the ISS base counts here too: in the second row vCalcDR is 0.00 and the 150
    // comes from vCalcAjusteBCISSQN, in the third it comes from the DPS. Only the latter also
    // becomes ValorDeducoes.
    EXPECT_DOUBLE_EQ(lida.infNFSe.valores.vCalcDR, c.vCalcDR);
    EXPECT_DOUBLE_EQ(v.ValorDeducoes, c.deducoes);
    // A backslash followed by n, two characters in the XML, becomes a real line break in the text
    // from valores but stays as it is in the text from infNFSe.
    EXPECT_EQ(lida.OutrasInformacoes, c.outras);
    // The name of the place decides when it is known: the first row gives RJ although the
    // emitter's city code is 3550308. "Lugar nenhum" is not a known city, and SP, the state of
    // that code, comes out instead.
    EXPECT_EQ(lida.infNFSe.UFLocEmi, c.ufLocEmi);
    EXPECT_EQ(lida.infNFSe.UFLocIncid, "RJ");
    // With an IBSCBS group its own code is kept, as in the second row. The rows without one still
    // get a place, 3304557, and the state that goes with it.
    EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, c.localIncidIbsCbs);
    EXPECT_EQ(lida.infNFSe.IBSCBS.UFLocalidadeIncid, c.ufIncidIbsCbs);
    EXPECT_EQ(lida.Servico.MunicipioIncidencia, 3304557);
    EXPECT_EQ(lida.Numero, "7");
    // The key is the note's verification code; the reader sets no other
    // copy of it.
    EXPECT_EQ(lida.CodigoVerificacao, lida.infNFSe.ID);
    EXPECT_EQ(lida.ChaveAcesso, "");
  }
}

// The text with the content of the first element tag replaced.
std::string Trocar(std::string xml, const std::string& tag, const std::string& valor) {
  // Looks for the start tag without attributes, and only for its first occurrence. A tag that is
  // not found leaves the text unchanged without any error, so a caller that depends on the change
  // has to check for it.
  const size_t a = xml.find("<" + tag + ">"), b = xml.find("</" + tag + ">");
  // The 2 stands for the angle brackets. For "<nNFSe>123</nNFSe>" at position 0 the content starts
  // at 0 + 5 + 2 = 7, the end tag is at 10, and the length is 10 - 0 - 5 - 2 = 3.
  if (a != std::string::npos && b != std::string::npos) xml.replace(a + tag.size() + 2, b - a - tag.size() - 2, valor);
  return xml;
}

// An NFS-e issued elsewhere, read and written again, keeps what it held:
// its own number (not the DPS's), how and where it was generated, and the
// offsets of its times; the result still passes the published set.
TEST_F(NFSeDocumento, ReadDocumentWrittenBackKeepsWhatItRead) {
  TNFSe n;
  Preencher(n);
  // The DPS gets 3 and the note gets 2 below, so a mix-up of the two numbers shows in the result.
  n.IdentificacaoRps.Numero = "3";
  auto w = Novo(n);
  std::string xml = w->Documento();
  xml = Trocar(xml, "nNFSe", "2");
  xml = Trocar(xml, "ambGer", "2");
  xml = Trocar(xml, "tpEmis", "1");
  xml = Trocar(xml, "dhProc", "2026-03-10T11:05:00-02:00");
  xml = Trocar(xml, "dhEmi", "2026-03-10T10:00:00-02:00");
  // Its own application version and key (environment 2, number 2), not the DPS's.
  xml = Trocar(xml, "verAplic", "SefinNac_1.4");
  const std::string chave = TNFSeW_PadraoNacional::GerarChaveNFSe("3550308", "2", "11222333000181", "2", "SP",
                                                                  dfe::EncodeDateTime(2026, 3, 10), 2);
  {
    const size_t a = xml.find("Id=\"NFS");
    ASSERT_NE(a, std::string::npos);
    // The 7 skips Id=" and the NFS prefix; the 50 characters after them are the key. The prefix
    // has to stay, since GerarChaveNFSe returns the key without it.
    xml.replace(a + 7, 50, chave);
  }
  const size_t p = xml.find("</tpEmis>");
  ASSERT_NE(p, std::string::npos);
  // The 9 is the length of the end tag just found, so procEmi lands directly after tpEmis, where
  // the fragment expected below requires it.
  xml.insert(p + 9, "<procEmi>2</procEmi>");

  TNFSe lida;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  // The second writer works on what was read alone, without Preencher, so each fragment checked
  // below has passed through the reader.
  auto w2 = Novo(lida);
  const std::string outra = w2->Documento();
  // nDFSe is expected to be 3, the number of the DPS, while nNFSe stays 2. Both verAplic values
  // must survive: Trocar changed only the first, the note's own, and left the one in the DPS.
  for (const char* esperado :
       {"<nNFSe>2</nNFSe>", "<ambGer>2</ambGer>", "<tpEmis>1</tpEmis><procEmi>2</procEmi><cStat>100</cStat>",
        "<dhProc>2026-03-10T11:05:00-02:00</dhProc><nDFSe>3</nDFSe>", "<dhEmi>2026-03-10T10:00:00-02:00</dhEmi>",
        "<nDPS>3</nDPS>", "<verAplic>SefinNac_1.4</verAplic>", "<verAplic>Quinvo1.0</verAplic>"})
    EXPECT_NE(outra.find(esperado), std::string::npos) << esperado << "\n" << outra;
  EXPECT_NE(outra.find("Id=\"NFS" + chave + "\""), std::string::npos) << outra;
  const std::string assinado = c_->SSL().Assinar(outra, "NFSe", "infNFSe", {}, {}, {}, "Id");
  Gravar(Saida() / "nfse-documento-relido.xml", assinado);
  std::string erro;
  c_->SSL().Validar(assinado, (schema_sets::Folder() / "nfse" / "v1_01_nt009" / "NFSe_v1.01.xsd").string(), erro);
  EXPECT_EQ(erro, "") << assinado;
}

// A document as other systems send it: laid out with line breaks and tabs,
// its tags prefixed, a link in its free text.
TEST_F(NFSeDocumento, ReadsALaidOutPrefixedDocumentAndItsLink) {
  TNFSe n;
  Preencher(n);
  n.OutrasInformacoes = "Veja https://nfse.exemplo.gov.br/consulta?ch=1 para conferir";
  auto w = Novo(n);
  std::string xml = w->Documento();
  xml = Trocar(xml, "nNFSe", "41");
  std::string aberto;
  for (size_t i = 0; i < xml.size(); ++i) {
    // Breaks the line only where one tag directly follows another, so the text inside elements is
    // not touched.
    if (xml[i] == '<' && i > 0 && xml[i - 1] == '>') aberto += "\n\t";
    aberto += xml[i];
  }
  // Prefixes the start and end tags of four elements only, which leaves a document with prefixed
  // and plain names mixed.
  for (const char* tag : {"infNFSe", "nNFSe", "xOutInf", "emit"}) {
    for (const std::string& f : {std::string("<") + tag, std::string("</") + tag}) {
      size_t p = 0;
      // The start tag is searched without its closing bracket so that one with attributes, such as
      // infNFSe with its Id, is found as well; the end tag is matched whole.
      while ((p = aberto.find(f + (f[1] == '/' ? ">" : ""), p)) != std::string::npos) {
        // The prefix goes after "</" for an end tag and after "<" for a start tag.
        aberto.insert(p + (f[1] == '/' ? 2 : 1), "ns2:");
        // Moves past the tag and the four inserted characters: "<emit" has become "<ns2:emit",
        // which is 5 + 4 = 9 long.
        p += f.size() + 4;
      }
    }
  }
  // Fatal because the insertion that follows uses the position of this tag and needs it to exist.
  ASSERT_NE(aberto.find("<ns2:nNFSe>41</ns2:nNFSe>"), std::string::npos) << aberto;
  // The representation indicator under either of its names.
  aberto.insert(aberto.find("<ns2:nNFSe>"), "<emitRepres><indRepresentacao>1</indRepresentacao></emitRepres>");

  TNFSe lida;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(aberto, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(lida.Numero, "41");
  EXPECT_EQ(lida.Prestador.RazaoSocial, "Prestadora");
  // The address is cut out of the free text at the next space; the words around it do not belong
  // to the link.
  EXPECT_EQ(lida.Link, "https://nfse.exemplo.gov.br/consulta?ch=1");
  EXPECT_EQ(lida.infNFSe.emitRepres.indRepres, "1");
  // The last argument of LerXML returns the text as the reader prepared it: tabs and namespace
  // prefixes are gone from it.
  EXPECT_EQ(tratado.find('\t'), std::string::npos);
  EXPECT_EQ(tratado.find("ns2:"), std::string::npos);
}

// An NFS-e without its emitter group leaves the provider the note held; the
// DPS fills only what is empty.
TEST_F(NFSeDocumento, WithoutEmitterTheProviderKeepsWhatItHeld) {
  TNFSe n;
  Preencher(n);
  auto w = Novo(n);
  std::string xml = w->Documento();
  const size_t a = xml.find("<emit>"), b = xml.find("</emit>");
  ASSERT_NE(a, std::string::npos);
  // The 7 is the length of the end tag, so the whole group goes, both tags included.
  xml.erase(a, b + 7 - a);
  TNFSe lida;
  // These two are set before the reading and have to survive it, while the CNPJ is left empty so
  // that the DPS can supply it.
  lida.Prestador.Contato.Email = "fiscal@prestadora.com.br";
  lida.Prestador.RazaoSocial = "Prestadora Ltda";
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.Prestador.Contato.Email, "fiscal@prestadora.com.br");
  EXPECT_EQ(lida.Prestador.RazaoSocial, "Prestadora Ltda");
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");  // from the DPS
}

// The event sits beside the note, not inside it, and counts only when the note is wrapped in
// CompNfse. The same event beside a note placed directly in the envelope leaves the status normal.
TEST_F(NFSeDocumento, ACancellationEventBesideTheNoteMarksItCancelled) {
  TNFSe n;
  Preencher(n);
  auto w = Novo(n);
  std::string nota = w->Documento();
  // An XML declaration is allowed only at the very start of a document, so it has to go before the
  // note is nested in an envelope.
  if (nota.rfind("<?", 0) == 0) nota.erase(0, nota.find("?>") + 2);
  const std::string evento = "<eventos><infEvento><e101101><xDesc>Cancelamento de NFS-e</xDesc></e101101>"
                             "</infEvento></eventos>";
  const struct {
    const char* nome;
    std::string xml;
    TStatusNFSe situacao;
  } casos[] = {
      {"CompNfse com o evento", "<Retorno><CompNfse>" + nota + "</CompNfse>" + evento + "</Retorno>", snCancelado},
      {"nota direta no envelope", "<Retorno>" + nota + evento + "</Retorno>", snNormal},
      {"sem evento", "<Retorno><CompNfse>" + nota + "</CompNfse></Retorno>", snNormal},
  };
  for (const auto& c : casos) {
    TNFSe lida;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(c.xml, lida, tipo, tratado)) << c.nome;
    // Shows that the note itself was found; without this, the rows expecting snNormal could pass
    // on a note that was never read.
    EXPECT_FALSE(lida.Numero.empty()) << c.nome;
    EXPECT_EQ(lida.SituacaoNfse, c.situacao) << c.nome;
  }
}

// The kind of document comes from an NFS-e start tag with attributes; the
// note is the root, the root's NFSe or the one inside its CompNfse. A DPS
// root stays a DPS whatever its description says.
TEST_F(NFSeDocumento, WhichDocumentAndWhereTheNoteIs) {
  TNFSe n;
  Preencher(n);
  n.IdentificacaoRps.Numero = "55";
  auto w = Novo(n);
  std::string nota = w->Documento();
  if (nota.rfind("<?", 0) == 0) nota.erase(0, nota.find("?>") + 2);
  // The 6 is the length of the end tag, so that the extracted DPS includes it and can stand as a
  // document of its own.
  const size_t a = nota.find("<DPS"), b = nota.find("</DPS>") + 6;
  ASSERT_NE(a, std::string::npos);
  const std::string dps = nota.substr(a, b - a);
  std::string semAtributos = nota;
  // Replaces everything up to the first closing bracket, which is the NFSe start tag only because
  // the declaration was removed above.
  semAtributos.replace(0, semAtributos.find('>') + 1, "<NFSe>");
  {
    const size_t i = semAtributos.find("<infNFSe ");
    ASSERT_NE(i, std::string::npos);
    semAtributos.replace(i, semAtributos.find('>', i) + 1 - i, "<infNFSe>");
  }
  std::string dpsComNFSe = dps;
  dpsComNFSe = Trocar(dpsComNFSe, "xDescServ", "Conforme NFSe 12 anterior");
  // Cuts the 4 characters of the opening "<DPS" and the 6 of the end tag, so the attributes carry
  // over to the new root.
  std::string outraRaiz = "<Rps" + dps.substr(4, dps.size() - 4 - 6) + "</Rps>";
  // LerXML returns true in every row, so success alone does not mean that a note was read. One
  // nested too deep is still recognised as an NFS-e but leaves the fields empty, and without
  // attributes on its tags it even counts as an RPS.
  const struct {
    const char* nome;
    std::string xml;
    TtpXML tipo;
    std::string numero, rps, discriminacao;
  } casos[] = {
      {"a nota como raiz", nota, txmlNFSe, "55", "55", "Consultoria"},
      {"a nota em CompNfse", "<Retorno><CompNfse>" + nota + "</CompNfse></Retorno>", txmlNFSe, "55", "55", "Consultoria"},
      {"a nota mais funda", "<Retorno><Lista>" + nota + "</Lista></Retorno>", txmlNFSe, "", "", ""},
      {"NFSe sem atributos", semAtributos, txmlRPS, "", "", ""},
      {"DPS que cita uma NFSe", dpsComNFSe, txmlRPS, "", "55", "Conforme NFSe 12 anterior"},
      {"DPS sob outra raiz", outraRaiz, txmlRPS, "", "55", "Consultoria"},
  };
  for (const auto& c : casos) {
    TNFSe lida;
    // Starts with the opposite of the expected kind, so a reader that left it untouched would
    // fail.
    TtpXML tipo = c.tipo == txmlRPS ? txmlNFSe : txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(c.xml, lida, tipo, tratado)) << c.nome;
    EXPECT_EQ(tipo, c.tipo) << c.nome;
    EXPECT_EQ(lida.tpXML, c.tipo) << c.nome;
    EXPECT_EQ(lida.Numero, c.numero) << c.nome;
    EXPECT_EQ(lida.IdentificacaoRps.Numero, c.rps) << c.nome;
    EXPECT_EQ(lida.Servico.Discriminacao, c.discriminacao) << c.nome;
  }
}

// A bare DPS as another system writes it, with what the reader derives and
// the gaps it fills.
TEST_F(NFSeDocumento, BareDpsReadingRules) {
  const std::string dps =
      "<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infDPS Id=\"DPS355030821122233300018100001000000000000001\">"
      "<tpAmb>2</tpAmb><dhEmi>2026-03-10T10:00:00-03:00</dhEmi><verAplic>Outro1</verAplic><serie>1</serie>"
      "<nDPS>1</nDPS><dCompet>2026-03-10</dCompet><tpEmit>1</tpEmit><cLocEmi>3550308</cLocEmi>"
      "<subst><chSubstda>35503081211222333000181000000000012326030000001235</chSubstda><cMotivo>99</cMotivo>"
      "<xMotivo>Corrige</xMotivo></subst>"
      "<prest><NIF>NIF-9</NIF><xNome>Prestadora</xNome><regTrib><opSimpNac>1</opSimpNac><regEspTrib>0</regEspTrib>"
      "</regTrib></prest>"
      "<toma><CNPJ>99888777000161</CNPJ><xNome>Cliente</xNome></toma>"
      "<serv><locPrest><cPaisPrestacao>US</cPaisPrestacao></locPrest>"
      "<cServ><cTribNac>010101</cTribNac><xDescServ>Linha 1\\nLinha 2</xDescServ></cServ>"
      "<obra><cObra>OB1</cObra><end><endExt><cEndPost>M5V</cEndPost><xCidade>Toronto</xCidade>"
      "<xEstProvReg>Ontario</xEstProvReg></endExt><xLgr>Front St</xLgr><nro>1</nro><xBairro>Centro</xBairro></end></obra>"
      "<explRod><categVeic>01</categVeic><nEixos>2</nEixos><rodagem>2</rodagem><sentido>N</sentido>"
      "<placa>ABC1234</placa><codAcessoPed>1</codAcessoPed><codContrato>2</codContrato></explRod></serv>"
      "<valores><vServPrest><vServ>100.00</vServ></vServPrest><vDedRed><documentos>"
      "<docDedRed><nDoc>A</nDoc><tpDedRed>1</tpDedRed><dtEmiDoc>2026-03-01</dtEmiDoc>"
      "<vDedutivelRedutivel>1.00</vDedutivelRedutivel><vDeducaoReducao>1.00</vDeducaoReducao></docDedRed>"
      "<docDedRed><nDoc>B</nDoc><tpDedRed>1</tpDedRed><dtEmiDoc>2026-03-01</dtEmiDoc>"
      "<vDedutivelRedutivel>1.00</vDedutivelRedutivel><vDeducaoReducao>1.00</vDeducaoReducao></docDedRed>"
      "</documentos></vDedRed>"
      "<trib><tribMun><tribISSQN>1</tribISSQN></tribMun><totTrib><vTotTrib><vTotTribFed>0.00</vTotTribFed>"
      "<vTotTribEst>0.00</vTotTribEst><vTotTribMun>0.00</vTotTribMun></vTotTrib></totTrib></trib></valores>"
      "</infDPS></DPS>";
  TNFSe l;
  // A leftover value: the DPS has no withholding, and the reader must put this back to 0 instead
  // of keeping it.
  l.Servico.Valores.ValorIssRetido = 9;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(dps, l, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(l.verAplic, "Outro1");
  // The DPS's own date; the note's emission date is the NFS-e's alone.
  EXPECT_EQ(l.DataEmissaoRps, dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0));
  EXPECT_EQ(l.DataEmissao, dfe::TDateTime{});
  // The provider is identified by a NIF alone, so the CPF/CNPJ stays empty and is not filled with
  // the NIF.
  EXPECT_EQ(l.Prestador.IdentificacaoPrestador.CpfCnpj, "");
  EXPECT_EQ(l.Prestador.IdentificacaoPrestador.Nif, "NIF-9");
  EXPECT_EQ(l.Tomador.IdentificacaoTomador.cNaoNIF, tnnNenhum);
  // The two-letter country code US is translated to its numeric code. As the service is performed
  // abroad, the municipality code below stays empty.
  EXPECT_EQ(l.Servico.CodigoPais, 2496);
  EXPECT_EQ(l.Servico.CodigoMunicipio, "");
  EXPECT_EQ(l.Servico.MunicipioPrestacaoServico, "/");
  EXPECT_EQ(l.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(l.OutrasInformacoes.substr(0, 2), "\r\n");
  // Taken from the key in chSubstda, not the whole key: the 13 digits that follow the first 23,
  // with their leading zeros kept.
  EXPECT_EQ(l.NfseSubstituida, "0000000000123");
  // The work's foreign address: the provider stays as it was.
  EXPECT_EQ(l.ConstrucaoCivil.Endereco.CEP, "M5V");
  EXPECT_EQ(l.ConstrucaoCivil.Endereco.xMunicipio, "Toronto");
  EXPECT_EQ(l.ConstrucaoCivil.Endereco.UF, "Ontario");
  EXPECT_EQ(l.ConstrucaoCivil.Endereco.Endereco, "Front St");
  EXPECT_EQ(l.Prestador.Endereco.UF, "");
  EXPECT_EQ(l.Servico.ExplRod.rodagem, trDupla);
  EXPECT_EQ(l.Servico.ExplRod.placa, "ABC1234");
  // No withholding element: not withheld.
  EXPECT_EQ(l.Servico.Valores.tribMun.tpRetISSQN, trNaoRetido);
  EXPECT_EQ(l.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(l.Servico.Valores.ValorIssRetido, 0);
  EXPECT_EQ(l.Servico.Valores.totTrib.indTotTrib, indSim);
  EXPECT_EQ(l.IBSCBS.finNFSe, fnfsRegular);
  // Fatal because the next line reads the second entry.
  ASSERT_EQ(l.Servico.Valores.DocDeducao.Count(), 2);
  EXPECT_EQ(l.Servico.Valores.DocDeducao[1].nDoc, "B");
  // A second read into the same note appends the documents again.
  ASSERT_TRUE(c_->Provider()->LerXML(dps, l, tipo, tratado));
  EXPECT_EQ(l.Servico.Valores.DocDeducao.Count(), 4);

  // A purpose code outside the list stops the reading.
  std::string ruim = dps;
  // The text has no chNFSeRej, so the element goes in just before subst.
  ruim.insert(ruim.find("<chNFSeRej>") == std::string::npos ? ruim.find("<subst>") : 0, "<finNFSe>7</finNFSe>");
  TNFSe r;
  EXPECT_THROW(c_->Provider()->LerXML(ruim, r, tipo, tratado), dfe::EFiscException);
}

// Without a description in the provider's service table the taxation code
// is described by the national list, so the required xTribNac is there.
TEST_F(NFSeDocumento, TaxationDescriptionFromTheNationalList) {
  // The national list is a data file that may not be installed; without it the test is skipped
  // rather than failed.
  QUINVO_SKIP_WITHOUT_DATA("servicos-nacional.tsv");
  // The lookup takes the code with dots here, while the note below carries it as plain digits. A
  // code that is not listed gives an empty text, not an error.
  EXPECT_EQ(DescricaoTributacaoNacional("01.02.01"), "Programação.");
  EXPECT_EQ(DescricaoTributacaoNacional("999999"), "");
  TNFSe n;
  Preencher(n);
  // Not in the table written by SetUp, so the description can only come from the national list.
  n.Servico.ItemListaServico = "010201";
  auto w = Novo(n);
  const std::string xml = w->Documento();
  EXPECT_NE(xml.find("<xTribNac>Programação.</xTribNac>"), std::string::npos) << xml;
  const std::string assinado = c_->SSL().Assinar(xml, "NFSe", "infNFSe", {}, {}, {}, "Id");
  Gravar(Saida() / "nfse-documento-tributacao-nacional.xml", assinado);
  std::string erro;
  c_->SSL().Validar(assinado, (schema_sets::Folder() / "nfse" / "v1_01_nt009" / "NFSe_v1.01.xsd").string(), erro);
  EXPECT_EQ(erro, "") << assinado;
}

// How the texts of a read document become values: a decimal takes either
// separator (the last one counts) and a non-number is 0; an integer keeps its
// digits; a date that is no date stops the reading; a prefixed CNPJ is not
// the person's CNPJ.
TEST_F(NFSeDocumento, ValueKindsOfTheReadTexts) {
  // A template: each name in braces occurs once and is filled in by montar, so a row can place a
  // malformed text in one field of an otherwise readable document.
  const std::string dps =
      "<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infDPS Id=\"DPS355030821122233300018100001000000000000001\">"
      "<tpAmb>2</tpAmb><dhEmi>{dhEmi}</dhEmi><verAplic>Outro1</verAplic><serie>1</serie>"
      "<nDPS>1</nDPS><dCompet>{dCompet}</dCompet><tpEmit>1</tpEmit><cLocEmi>3550308</cLocEmi>"
      "<prest>{prest}<xNome>Prestadora</xNome><regTrib><opSimpNac>1</opSimpNac><regEspTrib>0</regEspTrib>"
      "</regTrib></prest><toma><CNPJ>99888777000161</CNPJ><xNome>Cliente</xNome></toma>"
      "<serv><locPrest><cLocPrestacao>3550308</cLocPrestacao></locPrest>"
      "<cServ><cTribNac>010101</cTribNac><xDescServ>Servico</xDescServ></cServ>"
      "<atvEvento><xNome>Feira</xNome><dtIni>2026-03-01</dtIni><dtFim>2026-03-02</dtFim><cMun>{cMun}</cMun>"
      "<idAtvEvt>1</idAtvEvt></atvEvento><explRod><categVeic>01</categVeic><nEixos>{nEixos}</nEixos><rodagem>2</rodagem>"
      "<sentido>N</sentido><placa>ABC1234</placa><codAcessoPed>1</codAcessoPed><codContrato>2</codContrato></explRod></serv>"
      "<valores><vServPrest><vServ>{vServ}</vServ></vServPrest><vDescCondIncond><vDescIncond>{vDesc}</vDescIncond>"
      "</vDescCondIncond><trib><tribMun><tribISSQN>1</tribISSQN></tribMun><totTrib><vTotTrib><vTotTribFed>{vFed}</vTotTribFed>"
      "<vTotTribEst>0</vTotTribEst><vTotTribMun>0</vTotTribMun></vTotTrib></totTrib></trib></valores></infDPS></DPS>";
  // Takes only the fields to change; the others get valid defaults, so a failure can be traced to
  // the field given. A name without a placeholder in the template would make replace throw, as
  // find returns npos.
  auto montar = [&](std::map<std::string, std::string> v) {
    std::map<std::string, std::string> base = {{"dhEmi", "2026-03-10T10:00:00-03:00"}, {"dCompet", "2026-03-10"},
                                               {"prest", "<CNPJ>11222333000181</CNPJ>"}, {"cMun", "3550308"},
                                               {"vServ", "100.00"},  {"vDesc", "0"}, {"nEixos", "2"}, {"vFed", "0"}};
    for (auto& [k, x] : v) base[k] = x;
    std::string xml = dps;
    // The 2 covers the braces around the name.
    for (auto& [k, x] : base) xml.replace(xml.find("{" + k + "}"), k.size() + 2, x);
    return xml;
  };
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  struct Caso {
    const char* vServ;
    double servicos;
    const char* vDesc;
    double desconto;
    const char* cMun;
    int municipio;
    const char* nEixos;
    int eixos;
    const char* vFed;
    double federal;
  };
  // The last separator is the decimal one: "1.234,56" and "1,234.56" both give 1234.56. For
  // integers everything but the digits is dropped, the sign included: "35-50308" gives 3550308,
  // "-100" gives 100 and "0 2" gives 2, while "abc" has no digits and gives 0.
  for (const Caso& c : {Caso{"100,00", 100, "1,50", 1.5, "35-50308", 3550308, "0 2", 2, "1,50", 1.5},
                        Caso{"1.234,56", 1234.56, "x", 0, "-100", 100, "-3", 3, "1.234,56", 1234.56},
                        Caso{"1,234.56", 1234.56, "", 0, "abc", 0, "x", 0, "n/d", 0}}) {
    TNFSe l;
    ASSERT_NO_THROW(c_->Provider()->LerXML(montar({{"vServ", c.vServ}, {"vDesc", c.vDesc}, {"cMun", c.cMun}, {"nEixos", c.nEixos}, {"vFed", c.vFed}}), l,
                                           tipo, tratado))
        << c.vServ;
    EXPECT_DOUBLE_EQ(l.Servico.Valores.ValorServicos, c.servicos) << c.vServ;
    EXPECT_DOUBLE_EQ(l.Servico.Valores.DescontoIncondicionado, c.desconto) << c.vDesc;
    EXPECT_EQ(l.Servico.Evento.cMun, c.municipio) << c.cMun;
    EXPECT_EQ(l.Servico.ExplRod.nEixos, c.eixos) << c.nEixos;
    EXPECT_DOUBLE_EQ(l.Servico.Valores.totTrib.vTotTribFed, c.federal) << c.vFed;
  }
  // A date or date-time that is no date stops the reading.
  for (auto [tag, valor] : {std::pair{"dhEmi", "2025-13-45T10:00:00"}, std::pair{"dhEmi", "amanha"},
                            std::pair{"dCompet", "2026-02-30"}}) {
    TNFSe l;
    EXPECT_ANY_THROW(c_->Provider()->LerXML(montar({{tag, valor}}), l, tipo, tratado)) << tag << " " << valor;
  }
  // The CNPJ is sought by its qualified name: a prefixed one is not it.
  TNFSe l;
  // The person is then identified by the CPF that follows. The prefix ns2 in the laid-out document
  // is dropped before reading, but this one keeps the element from being taken for the CNPJ.
  ASSERT_TRUE(c_->Provider()->LerXML(
      montar({{"prest", "<x9:CNPJ>11222333000181</x9:CNPJ><CPF>12345678909</CPF>"}}), l, tipo,
      tratado));
  EXPECT_EQ(l.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678909");
}

}  // namespace
}  // namespace quinvo::nfse
