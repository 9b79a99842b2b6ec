// The PIS/COFINS runs on rows given in memory: block 0 and block C of a
// goods file, the summaries of blocks M and 1, service documents of block
// A, the names of the files and the codes as stored.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "sped/books/efd_contribuicoes.h"
#include "sped/books/testing/books_fixture.h"

namespace quinvo::sped::books {
namespace {

namespace fs = std::filesystem;
using namespace testing_books;

ItemContrib ItemC(int lanc, const std::string& produto, const std::string& unidade, const std::string& cst,
                  double total) {
  ItemContrib i;
  i.NumeroLanc = lanc;
  i.CodGrupo = "1";
  i.CodProduto = produto;
  i.Descricao = "PRODUTO " + produto;
  i.Unidade = unidade;
  i.ClasFiscal = "7318.15.00";
  i.CFOP = "5102";
  i.SitTributaria = cst;
  i.Quantidade = 1;
  i.ValorUnitItem = total;
  i.ValorTotalItem = total;
  i.AliquotaICMS = 18;
  i.ValorICMS = total * 0.18;
  i.Emissao = Date{2024, 3, 5};
  return i;
}

VendaContrib VendaC(int numero, const std::string& nfe, std::vector<ItemContrib> itens, double total) {
  VendaContrib v;
  v.NumeroVenda = numero;
  v.NumeroNFe = nfe;
  v.Situacao = "NF";
  v.CodFiscalOP = "5.102";
  v.DataEmissao = Date{2024, 3, 5};
  v.TotalGeral = total;
  v.TotalProd = total;
  v.ChaveAcesso = "35240311222333000181550010000012341000012345";
  v.Cliente = ClienteSped{"CLIENTE EXEMPLO LTDA", "J", "99.888.777/0001-66", "ISENTO", "3550308", "",
                          "AVENIDA PAULISTA", "1000", "", "BELA VISTA"};
  v.Itens = std::move(itens);
  return v;
}

class PressaContrib : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = PastaDoTeste("books-contrib-");
    fs::remove_all(dir_);
    d_.TextoEmpresa = TextoEmpresaTeste();
    d_.Config.ArqSpedPISCOFINS = "S";
    d_.Config.IndAtiv_BL0_PICO = "2";
    d_.Config.CodIndIncTribPer_BL0_PICO = "1";
    d_.Config.CodIndCritEscrAp_BL0_PICO = "9";
    d_.Efd = {{"5.102", "000", "0", "", "", "S", "", "", "1", "", "", "01", "", "01"},
              {"5102", "060", "00", "", "", "N", "", "", "", "", "", "", "", ""},
              {"5102", "010", "4", "", "", "S", "", "", "99", "", "", "99", "", "51"}};
    o_.Inicio = "01/03/2024";
    o_.Fim = "31/03/2024";
    o_.Versao = kItensVersaoContrib[3];
    o_.TipoEscrit = kItensTipoEscrit[0];
    o_.DirecaoC = "1 - Saída";
    o_.SituacaoC = kItensSituacao[0];
    o_.SituacaoA = kItensSituacao[0];
    o_.ApuracaoC = kItensApuracaoC[0];
    o_.Direcao1 = "1 - Saída";
    o_.Situacao1 = kItensSituacao[0];
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> Roda(const std::string& run, const std::vector<VendaContrib>& sel,
                                std::vector<std::string>* avisos = nullptr) {
    contribuicoes::TFiscSPEDPisCofins sped;
    const ResultadoContrib r = GeraArquivoContrib(sped, run, d_, sel, o_, dir_);
    if (avisos) *avisos = r.Avisos;
    return Linhas(r.Arquivo);
  }

  fs::path dir_;
  DadosContrib d_;
  OpcoesContrib o_;
};

TEST(EfdContribCodes, NamesChecksAndStoredCodes) {
  OpcoesContrib o;
  o.Inicio = "01/03/2024";
  o.Fim = "31/03/2024";
  o.DirecaoC = "1 - Saída";
  o.SituacaoC = "0 - Documento regular";
  o.Direcao1 = "0 - Entrada";
  o.Situacao1 = "7 - Escrituração extemporânea de documento complementar";
  EXPECT_EQ(NomeArquivoContrib("C", o), "EFD_PISCOFINS_BlocoC_Saida_NFRegular_01032024_31032024.txt");
  EXPECT_EQ(NomeArquivoContrib("1", o), "EFD_PISCOFINS_Bloco1_Entrada_NFExtemporaneaComplementar_01032024_31032024.txt");
  EXPECT_EQ(NomeArquivoContrib("0", o), "EFD_PISCOFINS_Bloco0_Saida_01032024_31032024.txt");
  EXPECT_EQ(NomeArquivoContrib("ECF", o), "EFD_PISCOFINS_BlocoC_ECF_Saida_01032024_31032024.txt");
  o.SituacaoC = "2 - Documento cancelado";
  EXPECT_EQ(NomeArquivoContrib("C", o), "EFD_PISCOFINS_BlocoC_Saida_NFCancelado_01032024_31032024.txt");
  ConfigSpedContrib cfg;
  cfg.ArqSpedPISCOFINS = "S";
  EXPECT_FALSE(ChecaContrib(o, cfg));
  EXPECT_EQ(ChecaContrib(o, std::nullopt).value_or(""),
            "É necessário configurar o EFD PIS e COFINS antes de gerar o arquivo!");
  cfg.ArqSpedPISCOFINS = "";
  EXPECT_TRUE(ChecaContrib(o, cfg));
  o.Fim = "__/__/____";
  EXPECT_EQ(ChecaContrib(o, cfg).value_or(""), "É necessário preencher a data base de início e fim!");
  const std::pair<const char*, const char*> codigos[] = {{"1", "01"}, {"01", "01"}, {"001", "01"}, {"99", "99"},
                                                         {"0", "00"}, {"", ""},     {" 7 ", "07"}};
  for (auto [c, n] : codigos) EXPECT_EQ(CodigoNormalizado(c), n) << c;
  const std::tuple<const char*, bool, const char*> situacoes[] = {
      {"0 - Documento regular", true, "NFSEPRF"}, {"2 - Documento cancelado", true, "CNFSEPRF"},
      {"2 - Documento cancelado", false, "C"},     {"6 - Documento Fiscal Complementar", false, "NFC"},
      {"Documento regular", false, ""}};
  for (auto [item, a, s] : situacoes) EXPECT_EQ(SituacaoContrib(item, a), s) << item;
  EXPECT_DOUBLE_EQ(ValorContribuicao(1.65, 100), 1.65);
  EXPECT_DOUBLE_EQ(ValorContribuicao(1.65, 50.5), 0.83);  // 0,83325
  EXPECT_DOUBLE_EQ(ValorContribuicao(1, 0.5), 0.01);      // a half cent goes up
  EXPECT_EQ(DescricaoUnidadeContrib("KT", true), "KIT");
  EXPECT_EQ(DescricaoUnidadeContrib("KT", false), "");  // the file of block 0 names fewer units
  EXPECT_EQ(DescricaoUnidadeContrib("UN", false), "UNIDADE");
  EXPECT_EQ(DescricaoUnidadeContrib("un", true), "");  // the text as stored, lower case included
}

// Block 0 and block C of a goods file: one participant per client, one
// item per product, the document with its key and the ICMS fields by CST.
TEST_F(PressaContrib, BlockCDocumentsAndTheirBlockZero) {
  VendaContrib a = VendaC(1, "1234", {ItemC(1, "P1", "UN", "060", 100), ItemC(2, "P2", "KG", "010", 50)}, 150);
  VendaContrib b = VendaC(2, "1235", {ItemC(1, "P1", "UN", "060", 100), ItemC(2, "P3", "xy", "060", 10)}, 110);
  a.Faturas = 2;
  b.Faturas = 1;
  b.ChaveAcesso.clear();
  const auto l = Roda("C", {a, b});
  EXPECT_EQ(Todas(l, "0150").size(), 1u);
  EXPECT_EQ(Todas(l, "0200").size(), 3u);
  const auto u = Todas(l, "0190");
  ASSERT_EQ(u.size(), 3u);
  EXPECT_EQ(Campos(u[2])[2], "xy");
  EXPECT_EQ(Campos(u[2])[3], "");  // a unit without a known name
  const auto p = Campos(Primeira(l, "0150"));
  EXPECT_EQ(p[2], "99888777000166");
  EXPECT_EQ(p[5], "99888777000166");
  EXPECT_EQ(p[7], "");  // "ISENTO"
  const auto c100 = Todas(l, "C100");
  ASSERT_EQ(c100.size(), 2u);
  EXPECT_EQ(Campos(c100[0])[4], "99888777000166");
  EXPECT_EQ(Campos(c100[0])[8], "1234");
  EXPECT_EQ(Campos(c100[0])[9], "35240311222333000181550010000012341000012345");
  EXPECT_EQ(Campos(c100[0])[13], "1");  // two installments
  EXPECT_EQ(Campos(c100[1])[13], "0");  // one
  const auto c170 = Todas(l, "C170");
  ASSERT_EQ(c170.size(), 4u);
  const auto proprio = Campos(c170[0]), st = Campos(c170[1]);
  EXPECT_EQ(proprio[10], "060");
  EXPECT_EQ(proprio[11], "5102");
  EXPECT_EQ(proprio[13], "100,00");
  EXPECT_EQ(proprio[16], "0,00");
  EXPECT_EQ(st[10], "010");
  EXPECT_EQ(st[13], "0,00");
  EXPECT_EQ(st[16], "50,00");
  EXPECT_EQ(st[9], "0");   // physical movement "S"
  EXPECT_EQ(proprio[9], "1");
  ExpectBloco9(l);
}

// The physical-movement flag of an item line follows its classification row;
// a flag that is neither "S", "N" nor empty keeps the line's initial value.
TEST_F(PressaContrib, PhysicalMovementOfAnItemLine) {
  const std::pair<const char*, const char*> casos[] = {{"S", "0"}, {"N", "1"}, {"", "1"}, {"X", "0"}};
  for (auto [flag, campo] : casos) {
    d_.Efd[1].MovFisica = flag;  // the row of CFOP 5102, CST 060
    const auto l = Roda("C", {VendaC(1, "1234", {ItemC(1, "P1", "UN", "060", 100)}, 100)});
    const auto c170 = Todas(l, "C170");
    ASSERT_EQ(c170.size(), 1u) << flag;
    EXPECT_EQ(Campos(c170[0])[9], campo) << flag;
  }
}

TEST_F(PressaContrib, APersonClientAndItemsWithoutClassification) {
  VendaContrib v = VendaC(1, "1234", {ItemC(1, "P9", "UN", "090", 100), ItemC(2, "P1", "UN", "060", 10)}, 110);
  v.Cliente->Tipo = "F";
  v.Cliente->CPF_CNPJ = "123.456.789-09";
  v.Cliente->InscEstadual = "110.042.490.114";
  std::vector<std::string> avisos;
  const auto l = Roda("0", {v}, &avisos);
  const auto p = Campos(Primeira(l, "0150"));
  EXPECT_EQ(p[2], "12345678909");
  EXPECT_EQ(p[5], "");
  EXPECT_EQ(p[6], "12345678909");
  EXPECT_EQ(p[7], "110042490114");
  // The product without its classification stays out, and is named.
  const auto itens = Todas(l, "0200");
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(Campos(itens[0])[2], "P1");
  std::vector<std::string> sem_efd;
  for (const auto& a : avisos)
    if (a.starts_with("Registro com problemas")) sem_efd.push_back(a);
  ASSERT_EQ(sem_efd.size(), 1u);
  EXPECT_NE(sem_efd[0].find("Número Lançam.: 1"), std::string::npos) << sem_efd[0];
  EXPECT_EQ(Campos(Primeira(l, "0000"))[2], "003");
  ExpectBloco9(l);
}

TEST_F(PressaContrib, BlockMLinesAndTheirSummary) {
  const std::vector<VendaContrib> sel = {
      VendaC(1, "1", {ItemC(1, "P2", "UN", "060", 100), ItemC(2, "P1", "UN", "000", 200)}, 300),
      VendaC(2, "2", {ItemC(1, "P1", "UN", "010", 50)}, 50)};
  const auto l = Roda("M", sel);
  const auto m100 = Todas(l, "M100");
  ASSERT_EQ(m100.size(), 3u);
  // The credit amounts are all given as 0, the credit used included.
  for (size_t campo : {8u, 9u, 10u, 11u, 12u, 14u, 15u}) EXPECT_EQ(Campos(m100[0])[campo], "0,00") << campo;
  const auto m210 = Todas(l, "M210");
  ASSERT_EQ(m210.size(), 3u);
  EXPECT_EQ(Campos(m210[0])[3], "200,00");  // by product within the sale
  const auto m200 = Campos(Primeira(l, "M200"));
  // 01 and the code left empty are non-cumulative; 51 cumulative.
  EXPECT_EQ(m200[2], "4,95");
  EXPECT_EQ(m200[9], "0,83");
  EXPECT_EQ(m200[13], "5,78");
  ExpectBloco9(l);
}

// Each run lets the window handle its messages once per sale and once per
// item while it builds the file, so the screen repaints during a long period.
TEST_F(PressaContrib, EveryRunLetsTheWindowRepaintPerSaleAndPerItem) {
  VendaContrib servico = VendaC(3, "", {ItemC(1, "S1", "UN", "000", 40)}, 40);
  servico.Situacao = "NFSEPRF";
  const std::vector<VendaContrib> sel = {
      VendaC(1, "1", {ItemC(1, "P2", "UN", "060", 100), ItemC(2, "P1", "UN", "000", 200)}, 300),
      VendaC(2, "2", {ItemC(1, "P1", "UN", "010", 50)}, 50)};
  const struct {
    const char* run;
    std::vector<VendaContrib> sel;
    int chamadas;
  } casos[] = {{"0", sel, 5}, {"C", sel, 5}, {"M", sel, 5}, {"1", sel, 2}, {"A", {servico, servico}, 4}};
  for (const auto& c : casos) {
    int chamadas = 0;
    bool durante = true;
    d_.ProcessaMensagens = [&] {
      ++chamadas;
      durante = durante && !fs::exists(dir_ / NomeArquivoContrib(c.run, o_));
    };
    fs::remove_all(dir_);
    Roda(c.run, c.sel);
    EXPECT_EQ(chamadas, c.chamadas) << c.run;
    EXPECT_TRUE(durante) << c.run;  // called while the file is being built
  }
}

TEST_F(PressaContrib, BlockOneSummaryOfTheSelection) {
  std::vector<VendaContrib> sel = {VendaC(1, "1", {}, 100), VendaC(2, "2", {}, 250.5), VendaC(3, "3", {}, 49.5)};
  sel[2].CodFiscalOP = "6.108";
  auto l = Roda("1", sel);
  const auto r = Campos(Primeira(l, "1900"));
  EXPECT_EQ(r[7], "400,00");
  EXPECT_EQ(r[8], "3");
  EXPECT_EQ(r[10], "01");
  EXPECT_EQ(r[9], "01");
  EXPECT_EQ(r[11], "6108");
  ExpectBloco9(l);
  // A stored CFOP that is no number stops the file with the conversion's error.
  sel[2].CodFiscalOP = "6.1O8";
  try {
    Roda("1", sel);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "'61O8' não é um valor inteiro válido");
  }
  o_.Sem1900 = true;
  l = Roda("1", sel);
  EXPECT_TRUE(Primeira(l, "1900").empty());
  EXPECT_EQ(Campos(Primeira(l, "1001"))[2], "0");
}

TEST_F(PressaContrib, TheDocumentValueIsTheSaleTotalAsStored) {
  // The document's value and the summary's total are the sale's TotalGeral,
  // never a sum the file works out from the parts.
  VendaContrib v = VendaC(1, "1234", {ItemC(1, "P1", "UN", "060", 100)}, 120);
  v.TotalProd = 100;
  v.ValorFrete = 10;
  v.ValorSeguro = 2;
  v.ValorODA = 3;
  v.TotalIPI = 5;
  v.TotalICMSSB = 4;
  v.TotalDesc = 1;
  EXPECT_EQ(Campos(Primeira(Roda("C", {v}), "C100"))[12], "120,00");
  EXPECT_EQ(Campos(Primeira(Roda("1", {v}), "1900"))[7], "120,00");
  v.TotalGeral = 0;
  EXPECT_EQ(Campos(Primeira(Roda("C", {v}), "C100"))[12], "0,00");
  EXPECT_EQ(Campos(Primeira(Roda("1", {v}), "1900"))[7], "0,00");
}

// The file of block 0 names fewer units than the goods file of block C; an
// item line takes only the ICMS situations of origins 0 to 2 and the CSOSN.
TEST_F(PressaContrib, UnitNamesOfEachFileAndTheItemLinesIcmsSituation) {
  d_.Efd.push_back({"5102", "310", "0", "", "", "S", "", "", "", "", "", "", "", ""});
  const VendaContrib v = VendaC(1, "1234", {ItemC(1, "P1", "KT", "060", 100), ItemC(2, "P2", "CA", "310", 10)}, 110);
  auto nomes = [](const std::vector<std::string>& l) {
    std::vector<std::string> u;
    for (const auto& x : Todas(l, "0190")) u.push_back(Campos(x)[2] + "=" + Campos(x)[3]);
    return u;
  };
  EXPECT_EQ(nomes(Roda("0", {v})), (std::vector<std::string>{"KT=", "CA="}));
  const auto c = Roda("C", {v});
  EXPECT_EQ(nomes(c), (std::vector<std::string>{"KT=KIT", "CA=CAIXA"}));
  const auto c170 = Todas(c, "C170");
  ASSERT_EQ(c170.size(), 2u);
  EXPECT_EQ(Campos(c170[0])[10], "060");
  EXPECT_EQ(Campos(c170[1])[10], "");  // origin 3: the line's initial value
}

// The file of the fiscal printers carries the period alone in its opening.
TEST_F(PressaContrib, TheFiscalPrinterFileOpensWithThePeriodAlone) {
  const auto l = Roda("ECF", {VendaC(1, "1234", {ItemC(1, "P1", "UN", "060", 100)}, 100)});
  const auto r = Campos(Primeira(l, "0000"));
  ASSERT_GT(r.size(), 10u);
  EXPECT_EQ(r[6], "01032024");
  EXPECT_EQ(r[7], "31032024");
  EXPECT_EQ(r[8], "");  // no company name
  EXPECT_EQ(r[9], "");  // nor CNPJ
}

// A company rate that is no number, or a summary's last sale without a CFOP,
// stops the run with the conversion's error and leaves no file of its own.
TEST_F(PressaContrib, ARateOrACfopThatIsNoNumberStopsTheRun) {
  const VendaContrib v = VendaC(1, "1234", {ItemC(1, "P1", "UN", "060", 100)}, 100);
  for (const char* taxa : {"", "1,6x"}) {
    auto f = CamposEmpresaTeste();
    f[35] = taxa;
    d_.TextoEmpresa = TextoDosCampos(f);
    contribuicoes::TFiscSPEDPisCofins sped;
    EXPECT_THROW(GeraArquivoContrib(sped, "C", d_, {v}, o_, dir_), std::exception) << taxa;
    EXPECT_FALSE(fs::exists(dir_ / NomeArquivoContrib("C", o_))) << taxa;
  }
  d_.TextoEmpresa = TextoEmpresaTeste();
  std::vector<VendaContrib> sel = {v, VendaC(2, "1235", {}, 50)};
  sel[1].CodFiscalOP.clear();
  try {
    Roda("1", sel);
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "'' não é um valor inteiro válido");
  }
  // An imported item's CFOP that is no number stops the file at its C191.
  VendaContrib importada = v;
  importada.Itens[0].EXTIPI = "01";
  importada.Itens[0].CFOP = "3.1O2";
  try {
    Roda("C", {importada});
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "'31O2' não é um valor inteiro válido");
  }
  EXPECT_FALSE(fs::exists(dir_ / NomeArquivoContrib("C", o_)));
}

TEST_F(PressaContrib, BlockAServicesNameTheirTaker) {
  VendaContrib v = VendaC(1, "77", {ItemC(2, "S2", "UN", "000", 40), ItemC(1, "S1", "UN", "000", 60)}, 100);
  v.Situacao = "NFSEPRF";
  v.NumeroNFSe = "555";
  d_.Config.IndTipoOper_BLA_PICO = "1";
  const auto l = Roda("A", {v});
  const auto a100 = Campos(Primeira(l, "A100"));
  EXPECT_EQ(a100[4], "99888777000166");
  EXPECT_EQ(a100[8], "555");
  EXPECT_EQ(Todas(l, "0150").size(), 1u);  // the participant of its COD_PART
  const auto a170 = Todas(l, "A170");
  ASSERT_EQ(a170.size(), 2u);
  EXPECT_EQ(Campos(a170[0])[3], "S1");
  ExpectBloco9(l);
}

}  // namespace
}  // namespace quinvo::sped::books
