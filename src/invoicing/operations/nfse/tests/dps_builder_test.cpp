// The DPS of a sale: what the data gathering reads and the DPS the national
// provider writes from it.
#include "nfse/testing/nfse_fixture.h"

#include <gtest/gtest.h>

#include "invoicing/operations/nfse/dps_gathering.h"
#include "invoicing/operations/nfse/nfse_nacional.h"
#include "platform/base/refused_value.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;

// INI text for the component's services list, one section for a municipality and one for its
// provider. 3550308 (São Paulo) is the only municipality in it, which the test with 3304557
// depends on.
const char* kServicos =
    "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n"
    "[PadraoNacional]\nVersao=1.01\nHomVersaoNT=\nProVersaoNT=0\n";

// Company fields by number, with the tax regime as the only one that varies (field 41). The
// punctuation has to be gone in the DPS: postcode "01.310-100" keeps its digits, and "(11)" with "
// 3333-4444" is expected as 1133334444.
std::map<int, std::string> CamposEmpresa(const std::string& crt) {
  return {{2, "Prestadora Teste"}, {4, "11222333000181"}, {6, "12345"},      {8, "SP"},
          {10, "São Paulo"},      {11, "3550308"},       {12, "Rua A"},      {13, "10"},
          {15, "Centro"},         {16, "01.310-100"},    {17, "(11)"},       {18, " 3333-4444"},
          {41, crt},              {87, "1"},             {89, "ABC123"}};
}

// Builds a complete sale that passes the checks, so that a test changes just the fields it is
// about. Both reform switches start as "NÃO", so a test that expects the IBS/CBS group has to turn
// one on.
EntradaDPSNacional Entrada(const std::string& crt = "3") {
  EntradaDPSNacional e;
  e.CodigoEmpresa = 1;
  const auto campos = CamposEmpresa(crt);
  // The map is captured by value because the function object leaves in the returned struct and
  // outlives the local campos; a reference would dangle. A number that is not in the map reads as
  // an empty string, not as an error.
  e.Campo = [campos](int n) {
    const auto it = campos.find(n);
    return it == campos.end() ? std::string() : it->second;
  };
  // The row holds national and municipal codes side by side, and the tests expect the national
  // pair: "01.01.01" and "001", not "1.01" and "620". NumeroDPS is the last number used, so 56
  // leads to DPS 57.
  e.EmpresaNacional = {{"NumeroDPS", "56"},
                       {"AmbienteNFSe", "2 - HOMOLOGAÇÃO"},
                       {"ModoEmissao", "1-EMISSOR PÚBLICO NACIONAL"},
                       {"VersaoNFSe", "1.01"},
                       {"CodServicoNacional", "01.01.01"},
                       {"CodTributacaoMunNacional", "001"},
                       {"CodServico", "1.01"},
                       {"CodTributacaoMun", "620"},
                       {"ISSRetidoTomador", "SIM"},
                       {"CSTIBSCBS", "515"},
                       {"cClassTribIBSCBS", "000001"},
                       {"CodigoIndOP", "100301"},
                       {"CodigoNBS", "1.1502.20.00"},
                       {"RegimeEspecialTributacao", "6 - SOCIEDADE"},
                       {"Provedor", "proISSNet"}};
  // The client lives in 3304557 and the company in 3550308. The two codes must stay different, or
  // the incidence checks could not tell whose municipality was taken.
  e.Cliente = {{"CPF_CNPJ", "99888777000161"}, {"Nome", "Cliente Ltda"}, {"CodMunicipio_NF", "3304557"},
               {"CEP_NF", "20.000-000"},       {"DDD1_NF", "(21)"},     {"Fone1_NF", "9 8888-7777"},
               {"UF_NF", "RJ"},                {"Cidade_NF", "Rio de Janeiro"}, {"Endereco_NF", "Rua do Ouvidor"},
               {"Numero_NF", "50"},            {"Bairro_NF", "Centro"}};
  e.TributacaoISS = "1 - ISS EXIGÍVEL";
  e.LocalIncidencia = "1 - MUNICÍPIO DO PRESTADOR";
  e.DataEmissao = "10/03/2026";
  // Counted from 0, so 2 is March.
  e.CompetenciaMes = 2;
  e.CompetenciaAno = "2026";
  e.Descricao = "Desenvolvimento de sistema";
  e.ValorTotal = "1000,00";
  e.Aliquota = "2";
  e.ValorISS = "20,00";
  e.EmitirReforma = "NÃO";
  e.InicioReforma = "NÃO";
  e.PastaXML = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\";
  e.AnoAtual = 2026;
  return e;
}

// Reading the rows against each other shows what decides the group. With CRT 1 and InicioReforma
// on, 12/2026 gives none and 01/2027 gives one; CRT 3 already has it in 03/2026. The CRT 2 row
// gets it in 10/2026 with EmitirReforma on and InicioReforma off.
TEST(ColetaDPS, LayoutAndTaxReformByRegimeAndCompetence) {
  struct Caso {
    const char* crt;
    int mes;  // position of the month, 0 = January
    std::string ano, modo, emitir, inicio;
    const char* modo_esperado;
    TNFSeNacionalLayout layout;
    bool grupo;
  } casos[] = {
      // Simples Nacional from 11/2026: the national layout 1.01 whatever the row says.
      {"1", 10, "2026", "2-PROVEDOR MUNICIPAL ADAPTADO AO PADRÃO NACIONAL", "NÃO", "NÃO", kModoPadraoNacional,
       nflPadraoNacionalv101, false},
      {"1", 11, "2026", "1-EMISSOR PÚBLICO NACIONAL", "NÃO", "SIM", kModoPadraoNacional, nflPadraoNacionalv101,
       false},
      {"1", 0, "2027", "1-EMISSOR PÚBLICO NACIONAL", "NÃO", "SIM", kModoPadraoNacional, nflPadraoNacionalv101, true},
      {"2", 9, "2026", "2-PROVEDOR MUNICIPAL ADAPTADO AO PADRÃO NACIONAL", "SIM", "NÃO", kModoProvedorAdaptado,
       nflPadraoNacionalv1, true},
      {"3", 2, "2026", "1-EMISSOR PÚBLICO NACIONAL", "NÃO", "SIM", kModoPadraoNacional, nflPadraoNacionalv101, true},
      {"3", 2, "2026", "OUTRO", "NÃO", "NÃO", "", nflPadraoNacionalv1, false},
  };
  // A fresh input for each row keeps the changes of one row out of the next.
  for (const auto& c : casos) {
    EntradaDPSNacional e = Entrada(c.crt);
    e.CompetenciaMes = c.mes;
    e.CompetenciaAno = c.ano;
    e.EmpresaNacional["ModoEmissao"] = c.modo;
    e.EmitirReforma = c.emitir;
    e.InicioReforma = c.inicio;
    const DadosDPSNacional d = ColherDadosDPSNacional(e);
    // The position is turned back into a calendar month for the message: 10 prints as 11/2026.
    const std::string onde = std::string("CRT ") + c.crt + " " + std::to_string(c.mes + 1) + "/" + c.ano;
    EXPECT_EQ(d.Empresa.ModoEmissao, c.modo_esperado) << onde;
    // An unknown mode such as "OUTRO" comes out as empty text, and the layout is not compared
    // then; the value in that row's layout column has no effect.
    if (*c.modo_esperado) EXPECT_EQ(d.Empresa.LayoutNFSe, c.layout) << onde;
    EXPECT_EQ(d.IBSCBS.GerarGrupo, c.grupo) << onde;
    // The input row has an NBS code in every case, yet the gathered service carries it only
    // together with the group.
    EXPECT_EQ(d.Servico.CodigoNBS.empty(), !c.grupo) << onde;
  }
}

// One input is changed step by step and gathered again, so the blocks depend on their order: the
// exemption set in the second block is still in force in the third.
TEST(ColetaDPS, IssSituationIncidencePlaceAndNumbering) {
  EntradaDPSNacional e = Entrada();
  DadosDPSNacional d = ColherDadosDPSNacional(e);
  EXPECT_EQ(d.Empresa.NumeroDPS, "57");
  // The number in front of the text is what counts: "6 - SOCIEDADE" gives 6.
  EXPECT_EQ(d.Empresa.RegimeEspecialTributacao, 6);
  EXPECT_EQ(d.Empresa.Ambiente, nfaHomologacao);
  EXPECT_FALSE(d.Empresa.SelecionarCertificado);
  // The serial number is field 89 of the company.
  EXPECT_EQ(d.Empresa.CertificadoNumeroSerie, "ABC123");
  EXPECT_TRUE(d.Servico.ReterISS);
  EXPECT_DOUBLE_EQ(d.Servico.ValorISS, 20);
  EXPECT_EQ(d.Servico.CodigoMunicipioPrestacao, "3550308");
  EXPECT_EQ(d.Servico.ItemListaServico, "01.01.01");

  e.TributacaoISS = "3 - ISS ISENÇÃO";
  e.LocalIncidencia = "2 - MUNICÍPIO DO TOMADOR";
  d = ColherDadosDPSNacional(e);
  // The exemption wins over the other inputs: the row still says ISSRetidoTomador "SIM" and the
  // sale still carries an ISS of 20,00, but nothing is retained and the tax is 0.
  EXPECT_FALSE(d.Servico.ReterISS);
  EXPECT_DOUBLE_EQ(d.Servico.ValorISS, 0);
  // The taker's municipality comes out twice, as text for the place of the service and as a number
  // for the incidence.
  EXPECT_EQ(d.Servico.CodigoMunicipioPrestacao, "3304557");
  EXPECT_EQ(d.Servico.MunicipioIncidencia, 3304557);

  // Values that cannot be used fall back to a default here and raise nothing. An incidence in some
  // other municipality gives the company's own 3550308, regime "7" becomes 0, and the unreadable
  // last number "x" counts as 0, so the next DPS is 1.
  e.LocalIncidencia = "3 - OUTRO MUNICÍPIO";
  e.EmpresaNacional["RegimeEspecialTributacao"] = "7";
  e.EmpresaNacional["NumeroDPS"] = "x";
  e.EmpresaNacional["AmbienteNFSe"] = "1 - PRODUÇÃO";
  d = ColherDadosDPSNacional(e);
  EXPECT_EQ(d.Servico.CodigoMunicipioPrestacao, "3550308");
  EXPECT_EQ(d.Empresa.RegimeEspecialTributacao, 0);
  EXPECT_EQ(d.Empresa.NumeroDPS, "1");
  EXPECT_EQ(d.Empresa.Ambiente, nfaProducao);

  // An emission date that is no date stops with the converter's own error.
  e.DataEmissao = "31/02/2026";
  // The text has the shape of a date, but February has no day 31. Only ConversionError is caught,
  // so an exception of another type would leave the test body and fail it.
  try {
    ColherDadosDPSNacional(e);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& x) {
    EXPECT_EQ(x.what(), convert::InvalidValueMessage("31/02/2026", convert::Expected::Date));
  }
}

// Spaces around the path and a separator at its end go first, then a version folder and the
// PadraoNacional folder, whatever its case. "Schemas\PadraoNacional\1.01\" loses both folders,
// "Schemas\1.00" just the version, and a path that already is the root only its separator.
TEST(PastaSchemasNacional, TheFolderAboveTheNationalSet) {
  const std::pair<const char*, const char*> casos[] = {
      {"C:\\Quinvo\\Schemas\\PadraoNacional\\1.01\\", "C:\\Quinvo\\Schemas"},
      {" C:\\Quinvo\\Schemas\\padraonacional ", "C:\\Quinvo\\Schemas"},
      {"C:\\Quinvo\\Schemas\\1.00", "C:\\Quinvo\\Schemas"},
      {"C:\\Quinvo\\Schemas\\", "C:\\Quinvo\\Schemas"},
  };
  for (const auto& [de, para] : casos) EXPECT_EQ(PastaRaizSchemasNacional(de), para) << de;
}

// Gives each test a root folder of its own and a new component that knows the services list above.
class ConstrutorDPS : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder takes the name of the running test and is emptied before use, so files from an
    // earlier run cannot satisfy a check.
    raiz_ = nfse::testing::Saida().parent_path() / "fiscal-ops" / "root" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    paths::SetRoot(raiz_);
    comp_ = std::make_unique<nfse::TFiscNFSeX>();
    comp_->Configuracoes().WebServices().Params.SetText(kServicos);
  }
  fs::path raiz_;
  std::unique_ptr<nfse::TFiscNFSeX> comp_;
};

TEST_F(ConstrutorDPS, TheNationalDpsOfTheSale) {
  EntradaDPSNacional e = Entrada("3");
  // For CRT 3 this switch turns the IBS/CBS group on. Without it the gathered NBS code would be
  // empty, and the <cNBS> expected below could not be written.
  e.InicioReforma = "SIM";
  const DadosDPSNacional d = ColherDadosDPSNacional(e);
  TNFSeNacionalResultado r;
  GerarDPSNacional(comp_.get(), d.Empresa, d.Tomador, d.Servico, d.IBSCBS, r);
  EXPECT_EQ(r.NumeroDPS, "57");
  // The input names no series; the gathering supplies 10000.
  EXPECT_EQ(r.SerieDPS, "10000");
  EXPECT_EQ(r.NumeroLoteDPS, "1");
  // The batch goes on the component's list and on its note.
  EXPECT_EQ(comp_->NotasFiscais().NumeroLote, "1");
  EXPECT_EQ(comp_->NotasFiscais().Items(0).NFSe().NumeroLote, "1");
  const std::string xml = comp_->NotasFiscais().Items(0).XmlRps;
  ASSERT_FALSE(xml.empty());
  // The file begins with the UTF-8 byte order mark, while the text held by the component has none,
  // so the mark is put in front for the comparison.
  EXPECT_EQ(nfse::testing::Ler(r.ArquivoXMLDPS), "\xEF\xBB\xBF" + xml);
  // The DPS is written to the temporary folder, not to the PastaXML given in the input.
  EXPECT_EQ(fs::path(r.ArquivoXMLDPS), paths::Resolve("C:\\Quinvo\\TMP") / "XMLTemp.XML");
  // The codes, postcodes and phones must arrive as bare digits: "01.01.01" as 010101,
  // "1.1502.20.00" as 115022000, "(21)" with "9 8888-7777" as 21988887777. Note that <CST> is
  // expected as 000 although the row's CSTIBSCBS holds 515.
  for (const char* parte : {"<nDPS>57</nDPS>", "<serie>10000</serie>", "<cTribNac>010101</cTribNac>",
                            "<cTribMun>001</cTribMun>", "<fone>1133334444</fone>", "<cNBS>115022000</cNBS>",
                            "<CEP>20000000</CEP>", "<fone>21988887777</fone>", "<CST>000</CST>", "<tpAmb>2</tpAmb>"})
    EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml;
  // Kept outside raiz_, which SetUp empties at the next run.
  nfse::testing::Gravar(nfse::testing::Saida().parent_path() / "fiscal-ops" / "nfse" / "DPS-nacional.xml", xml);
  // What goes to the national API is a DPS of the published set.
  if (!schema_sets::Present()) GTEST_SKIP() << "no schema sets";
  const fs::path base = nfse::testing::PastaSchemasNacional(raiz_ / "schemas");
  std::string erro;
  // The validator reports through erro, so empty text means that the document follows the schema.
  comp_->SSL().Validar(xml, (base / "PadraoNacional" / "1.01" / "Homologacao" / "DPS_v1.01.xsd").string(), erro);
  EXPECT_EQ(erro, "");
}

TEST_F(ConstrutorDPS, AMunicipalityWithoutAProviderOfItsOwnGetsTheNationalOne) {
  // Rio de Janeiro is not in the services list: only the national layout,
  // set before the municipality is chosen, gives it a provider.
  DadosDPSNacional d = ColherDadosDPSNacional(Entrada("3"));
  // Changed after the gathering, so that just the company's municipality moves and the rest of the
  // DPS data stays as it was.
  d.Empresa.CodigoMunicipio = "3304557";
  d.Empresa.PathSchemas = "C:\\Quinvo\\SchemasNFSe\\PadraoNacional\\1.01";
  TNFSeNacionalResultado r;
  ASSERT_NO_THROW(GerarDPSNacional(comp_.get(), d.Empresa, d.Tomador, d.Servico, d.IBSCBS, r));
  EXPECT_EQ(comp_->Configuracoes().Geral().Provedor, nfse::proPadraoNacional);
  EXPECT_EQ(comp_->Configuracoes().Geral().CodigoMunicipio(), 3304557);
  EXPECT_FALSE(comp_->NotasFiscais().Items(0).XmlRps.empty());
  const std::string schemas = comp_->Configuracoes().Arquivos().PathSchemas();
  // The path is cut back to the folder above PadraoNacional. Joining an empty part adds the
  // separator with which the component keeps it.
  EXPECT_EQ(schemas, (paths::Resolve("C:\\Quinvo\\SchemasNFSe") / "").string());
  // A company without a schema folder does not inherit the previous one's.
  d.Empresa.PathSchemas.clear();
  // The same component is used again on purpose of the check: only a second run on it can show a
  // folder left behind by the first.
  GerarDPSNacional(comp_.get(), d.Empresa, d.Tomador, d.Servico, d.IBSCBS, r);
  EXPECT_NE(comp_->Configuracoes().Arquivos().PathSchemas(), schemas);
}

// The first row breaks the CNPJ and the series together and expects the CNPJ message, which shows
// that check runs earlier. The other rows break one field each. Blank text counts as missing, just
// like empty text.
TEST_F(ConstrutorDPS, InputChecksInTheirOrder) {
  const DadosDPSNacional d = ColherDadosDPSNacional(Entrada());
  struct Caso {
    std::function<void(DadosDPSNacional&)> muda;
    const char* mensagem;
  } casos[] = {
      {[](DadosDPSNacional& x) { x.Empresa.CNPJ = " "; x.Empresa.SerieDPS.clear(); }, "CNPJ do prestador não informado."},
      {[](DadosDPSNacional& x) { x.Empresa.InscricaoMunicipal.clear(); }, "Inscrição Municipal do prestador não informada."},
      {[](DadosDPSNacional& x) { x.Empresa.SerieDPS = " "; }, "Série da DPS não informada."},
      {[](DadosDPSNacional& x) { x.Empresa.NumeroDPS.clear(); }, "Número da DPS não informado."},
      {[](DadosDPSNacional& x) { x.Tomador.CpfCnpj.clear(); }, "CPF/CNPJ do tomador não informado."},
      {[](DadosDPSNacional& x) { x.Servico.ValorServico = 0; }, "Valor do serviço deve ser maior que zero."},
      {[](DadosDPSNacional& x) { x.Servico.ItemListaServico = "01.01"; }, "Código Nacional do Serviço inválido"},
  };
  for (const auto& c : casos) {
    // Each case works on its own copy, so the faults do not add up.
    DadosDPSNacional x = d;
    c.muda(x);
    TNFSeNacionalResultado r;
    try {
      GerarDPSNacional(comp_.get(), x.Empresa, x.Tomador, x.Servico, x.IBSCBS, r);
      ADD_FAILURE() << c.mensagem;
    } catch (const std::exception& ex) {
      // Searching backwards from position 0 can only match at the start, so this compares the
      // beginning of the message. The service code message goes on after "inválido", and its tail
      // is left free.
      EXPECT_EQ(std::string(ex.what()).rfind(c.mensagem, 0), 0u) << ex.what();
    }
  }
  TNFSeNacionalResultado r;
  // The data is complete here, so the null component is what the exception is about.
  EXPECT_THROW(GerarDPSNacional(nullptr, d.Empresa, d.Tomador, d.Servico, d.IBSCBS, r), std::exception);
}

}  // namespace
}  // namespace quinvo::invoicing::operations
