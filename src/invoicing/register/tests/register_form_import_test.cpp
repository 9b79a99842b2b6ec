// The import of issued XML files into the register: the firm's NF-e and
// CT-e with their clients, installments, entries and files, the faults
// that stop it, and the import dialog.
#include "invoicing/register/tests/register_form_fixture.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::registro {
namespace {

using testing::EventoCancelamento;
using testing::kChave;
using ui::testing::ScriptedDialogs;

class ImportacaoTest : public RegistroTest {
 protected:
  // The base set-up comes first because Empresa writes to the database it prepares. The company's
  // CNPJ decides which documents count as its own, and SepararMensal 'SIM' goes with the month
  // folders the tests look into.
  void SetUp() override {
    RegistroTest::SetUp();
    Empresa("CNPJ = '" + std::string(testing::kCNPJFirma) + "', SepararMensal = 'SIM'");
    PastaXMLNFe = "C:\\Quinvo\\XMLNFe\\";
    fs::create_directories(origem_);
    // Writes a tiny PDF that carries its own file name and answers true, so the tests can check
    // that a print was made and where, without drawing a DANFE. An answer of false means the print
    // failed.
    TNFSaidaForm1::GeraDANFEPDF = [](const fs::path&, const std::string&, const fs::path& pdf) {
      std::ofstream(pdf, std::ios::binary) << report::testing::MinimalPdf("DANFE " + pdf.filename().string());
      return true;
    };
  }
  // The hook is static and outlives the test; left in place, the replacement would print for
  // whatever test runs next in the same process.
  void TearDown() override {
    TNFSaidaForm1::GeraDANFEPDF = DANFEPDFPadrao;
    RegistroTest::TearDown();
  }
  void Arquivo(const std::string& nome, const std::string& xml) { std::ofstream(origem_ / nome, std::ios::binary) << xml; }
  // The settings of a run for company 1. Account entries are off unless asked for, and no product
  // file is set, so a test that wants one fills arquivo_produtos itself.
  OpcoesImportacaoXML Opcoes(bool conta = false) {
    OpcoesImportacaoXML o;
    o.cod_empresa = 1;
    o.cnpj_empresa = testing::kCNPJFirma;
    // Root, company and monthly split repeat what SetUp stored; if they differed, the files would
    // land outside the folder PastaEmpresa returns and the checks on them would fail.
    o.pasta = PastaEmpresaNFe{PastaXMLNFe, 1, "SIM"};
    o.conta_corrente = conta;
    o.conta = TipoContaCorrente::Livre;
    o.gera_pdf = TNFSaidaForm1::GeraDANFEPDF;
    return o;
  }
  // Reads the first column of the first row. at() throws when there is no row, so this suits
  // queries that return one whatever the data, such as count(*).
  long long Conta(const std::string& sql) { return Rows(sql).at(0).at(0).ToInt64(); }
  // Imported, skipped and failed files of a run.
  static std::string Contagem(const ResultadoImportacaoXML& r) {
    return std::to_string(r.importados) + "/" + std::to_string(r.ignorados) + "/" + std::to_string(r.falhos);
  }
  // Copies the whole result out before the statement goes, so the values can be compared after
  // later queries. It reads through the same connection the imports are given.
  std::vector<std::vector<db::Value>> Rows(const std::string& sql) {
    auto st = MD->ZConnection1->Prepare(sql);
    st->Execute();
    std::vector<std::vector<db::Value>> out;
    std::vector<db::Value> l;
    while (st->Fetch(l)) out.push_back(l);
    return out;
  }
  // pasta_ belongs to the base class and is therefore already built when this path is derived from
  // it; the folder itself is made in SetUp.
  fs::path origem_ = pasta_.Path() / "origem";
};

// Four files cover the cases of one run: a plain NF-e, one of another issuer, two NF-e in one
// file, and an event that is no NF-e. A second run over the firm's files then shows that nothing
// is doubled.
TEST_F(ImportacaoTest, ImportsEveryNFeOfTheFirmWithClientInstallmentsEntriesAndFiles) {
  testing::AmostraNFe outra, segunda, terceira;
  // Another issuer's CNPJ: the file must be skipped without counting as a fault.
  outra.emitente = "99888777000166";
  outra.numero = "900";
  segunda.numero = "124";
  terceira.numero = "125";
  Arquivo("a-nfe123.xml", testing::NFeAutorizada());
  Arquivo("b-outra.xml", testing::NFeAutorizada(outra));
  // Two complete documents one after the other, so the file has two roots and the import has to
  // split it before reading.
  Arquivo("c-duas.xml", testing::NFeAutorizada(segunda) + testing::NFeAutorizada(terceira));
  Arquivo("d-evento.xml", testing::EventoCancelamento(kChave));
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a-nfe123.xml", "b-outra.xml", "c-duas.xml",
                                                                   "d-evento.xml"},
                                     Opcoes(true));
  EXPECT_TRUE(r.Ok()) << r.erro;
  // The counters are per file, not per NF-e: a and c are imported, b and d skipped, although c
  // alone brings two sales.
  EXPECT_EQ(Contagem(r), "2/2/0");
  const auto vendas = Rows("SELECT NumeroNFe, Situacao, TipoNF, TotalGeral, NumeroCli, Nome FROM Vendas ORDER BY NumeroNFe");
  ASSERT_EQ(vendas.size(), 3u);  // both NF-e of the third file
  // With the order by number, index 0 is NF-e 123, 1 is 124 and 2 is 125; the checks below rely on
  // it.
  EXPECT_EQ(vendas[0][0].ToInt64(), 123);
  // Trimmed so that the blanks padding a fixed-width column do not matter to the comparison.
  EXPECT_EQ(text::Trim(vendas[0][1].ToText()), "NF");
  EXPECT_EQ(text::Trim(vendas[0][2].ToText()), "S");
  EXPECT_DOUBLE_EQ(vendas[0][3].ToDouble(), 1234.5);
  EXPECT_EQ(text::Trim(vendas[0][5].ToText()), "ACME COMÉRCIO LTDA");
  // One client for the three sales, with the mobile number kept.
  const auto cli = Rows("SELECT CPF_CNPJ, Tipo, Cep_NF, Endereco_NF, Numero_NF, DDD1_NF, Fone1_NF FROM CadClientes");
  ASSERT_EQ(cli.size(), 1u);
  // The CNPJ is stored with its punctuation while the postal code below keeps digits only, and the
  // area code is split from the phone number.
  EXPECT_EQ(text::Trim(cli[0][0].ToText()), "98.765.432/0001-10");
  EXPECT_EQ(text::Trim(cli[0][2].ToText()), "01310100");
  EXPECT_EQ(text::Trim(cli[0][3].ToText()), "AV");
  EXPECT_EQ(text::Trim(cli[0][4].ToText()), "745");
  EXPECT_EQ(text::Trim(cli[0][5].ToText()), "11");
  EXPECT_EQ(text::Trim(cli[0][6].ToText()), "987654321");
  // First and last sale point to the same client, so the later documents found the client the
  // first one registered.
  EXPECT_EQ(vendas[0][4].ToInt64(), vendas[2][4].ToInt64());
  // Installments 123A..C, their entries "NF SAÍDA" and receivables.
  const auto fat = Rows("SELECT NumeroFat FROM VendasFatura WHERE NumeroFat LIKE '123%' ORDER BY NumeroFat");
  ASSERT_EQ(fat.size(), 3u);
  EXPECT_EQ(text::Trim(fat[2][0].ToText()), "123C");
  // 3 sales with 3 installments each give 9 entries. The credit is the installment's own 100, not
  // a share of the sale's total of 1234.5, and the entry carries no client number.
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente WHERE Codigo = 'NF SAÍDA' AND NumBanco = 121128 AND Credito = 100 "
                  "AND NumeroCli IS NULL"), 9);
  EXPECT_EQ(Conta("SELECT count(*) FROM CtrlFaturamento WHERE Cobranca = 'D'"), 9);
  // Carrier registered once, transport rows, key, XML, items and the CFOP.
  EXPECT_EQ(Conta("SELECT count(*) FROM CadTransportadora WHERE CNPJ = '11.222.333/0001-44'"), 1);
  // Transport rows belong to the sale, hence 3, while the carrier above is found again by its CNPJ
  // and stays at 1.
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasTransp WHERE FreteConta = 'E' AND QuantidadeTransp = '1'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasChaveProtNFe WHERE Protocolo = '135240000000001'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens WHERE CodGrupo = 'LANCLIVRE' AND SitTributaria = '000'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasCodFiscalOP WHERE CodFiscalOP = '5102'"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasXMLNFe"), 3);
  // The sale keeps the text of its file; each NF-e of a file of two keeps its own.
  const auto xmls = Rows("SELECT X.XML FROM VendasXMLNFe X JOIN Vendas V ON V.NumeroVenda = X.NumeroVenda "
                         "ORDER BY V.NumeroNFe");
  ASSERT_EQ(xmls.size(), 3u);
  // A file with a single document is stored exactly as read, so the comparison is on the full
  // text.
  EXPECT_EQ(xmls[0][0].ToText(), testing::NFeAutorizada());
  // rfind with position 0 matches only at the start, so this asks that the stored part begin with
  // its own root element. The next check makes sure the neighbour, NF-e 125, was cut off.
  EXPECT_EQ(xmls[1][0].ToText().rfind("<nfeProc", 0), 0u);
  EXPECT_EQ(xmls[1][0].ToText().find("<nNF>125</nNF>"), std::string::npos);
  // Three sales of one client share one row of purchase figures, which keeps the largest amount.
  EXPECT_EQ(Conta("SELECT count(*) FROM CadClientesInfCom WHERE ValorMaiorCompra = 1234.5"), 1);
  // Files in the company's month folder: the document's bytes under its key, the DANFE under its number.
  const fs::path mes = PastaEmpresa("2024/3");
  for (const std::string n : {"123", "124", "125"}) {
    EXPECT_TRUE(fs::exists(mes / (testing::Chave(n) + "-nfe.xml"))) << n;
    EXPECT_TRUE(fs::exists(mes / ("NFe" + n + ".pdf"))) << n;
  }
  std::ifstream f(mes / (testing::Chave("123") + "-nfe.xml"), std::ios::binary);
  const std::string gravado((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(gravado.find("<nNF>123</nNF>"), std::string::npos);
  EXPECT_EQ(gravado.find("<nNF>124</nNF>"), std::string::npos);

  // A second run finds every sale: no second installment, entry or receivable.
  const auto r2 = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a-nfe123.xml", "c-duas.xml"}, Opcoes(true));
  EXPECT_TRUE(r2.Ok());
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 3);
  // Still 3 times 3. Installments, entries and items of a sale already stored must not be added
  // again, or a repeated import would double what the client owes.
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasFatura"), 9);
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 9);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens"), 3);
}

// Prints with the real DANFE printer and copies the results to the test output folder. It also
// checks the product file, where products repeated across documents take one line.
TEST_F(ImportacaoTest, LeavesTheStoredFilesTheDANFEAndTheProductFileForOutsideChecks) {
  testing::AmostraNFe segunda;
  segunda.numero = "124";
  // The same product as the sample's first item but in small letters, priced 1.00 and with origin
  // 5. It must fold into the first item's line: the line expected below has 1234,5 and 000, not
  // this item's values.
  segunda.item_extra =
      "<det nItem=\"2\"><prod><cProd>p-1</cProd><cEAN>SEM GTIN</cEAN><xProd>Caneta azul</xProd><NCM>96081000</NCM>"
      "<CFOP>5102</CFOP><uCom>un</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom><vProd>1.00</vProd>"
      "<cEANTrib>SEM GTIN</cEANTrib><uTrib>un</uTrib><qTrib>1.0000</qTrib><vUnTrib>1.00</vUnTrib><indTot>1</indTot>"
      "</prod><imposto><ICMS><ICMS60><orig>5</orig><CST>60</CST></ICMS60></ICMS><PIS><PISNT><CST>06</CST></PISNT>"
      "</PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS></imposto></det>";
  Arquivo("nfe123.xml", testing::NFeAutorizada());
  Arquivo("nfe124.xml", testing::NFeAutorizada(segunda));
  const fs::path saida = quinvo::test_output::Folder("register/import");
  auto o = Opcoes();
  o.arquivo_produtos = saida / "CadProdutos_CSV.csv";
  // An exception of the real printer is recorded as a test failure with its own text and then
  // reported as a failed print, so the cause shows beside the failed import.
  o.gera_pdf = [](const fs::path& xml, const std::string& situacao, const fs::path& pdf) {
    try {
      return DANFEPDFPadrao(xml, situacao, pdf);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
  };
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"nfe123.xml", "nfe124.xml"}, o);
  ASSERT_TRUE(r.Ok()) << r.erro;
  const fs::path mes = PastaEmpresa("2024/3");
  for (const std::string n : {"123", "124"}) {
    for (const std::string& nome : {testing::Chave(n) + "-nfe.xml", "NFe" + n + ".pdf"}) {
      // Stops here if the file was not made, since copy_file throws on a source that does not
      // exist.
      ASSERT_TRUE(fs::exists(mes / nome)) << nome;
      // Overwriting lets the test run again over copies left in the output folder by an earlier
      // run.
      fs::copy_file(mes / nome, saida / nome, fs::copy_options::overwrite_existing);
    }
    std::ifstream pdf(mes / ("NFe" + n + ".pdf"), std::ios::binary);
    // Filled with zeros beforehand, so a PDF shorter than five bytes compares unequal instead of
    // matching by accident.
    std::string cabeca(5, '\0');
    pdf.read(cabeca.data(), 5);
    EXPECT_EQ(cabeca, "%PDF-");
  }
  // One line per product (same code and description), the empty situation of origin 5 kept as a field.
  std::ifstream f(saida / "CadProdutos_CSV.csv", std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(csv.rfind("CodGrupo|Grupo|CodProduto|", 0), 0u);
  // Two line ends are the heading and a single product, although the two documents hold three
  // items between them.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
  // The line starts with two empty fields, the group code and name, and writes the price with a
  // decimal comma and no trailing zero. The file was read in binary, so the CR LF before the line
  // is checked too.
  EXPECT_NE(csv.find("\r\n||P-1|CANETA AZUL||UN|||1234,5||||000|96081000|"), std::string::npos) << csv;
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens WHERE SitTributaria IS NULL"), 1);  // origin 5
}

// A run stops at its first faulty file: what came before stays, the faulty file leaves nothing,
// and later files are not tried. Two more faults, a bad key and an unreadable number, follow on
// the same database.
TEST_F(ImportacaoTest, AFaultInTheSecondFileKeepsTheFirstOnlyAndA24thInstallmentIsRefused) {
  testing::AmostraNFe muitas, terceira;
  muitas.numero = "124";
  // One more than the 23 installments the error message names as the limit.
  muitas.parcelas = 24;
  terceira.numero = "125";
  Arquivo("1.xml", testing::NFeAutorizada());
  Arquivo("2.xml", testing::NFeAutorizada(muitas));
  Arquivo("3.xml", testing::NFeAutorizada(terceira));
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"1.xml", "2.xml", "3.xml"}, Opcoes(true));
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.arquivo_falho, "2.xml");
  EXPECT_NE(r.erro.find("23 parcelas"), std::string::npos) << r.erro;
  // Only two of the three files are counted. 3.xml comes after the fault and appears in none of
  // the counters, and its NF-e 125 is not in Vendas.
  EXPECT_EQ(Contagem(r), "1/0/1");
  const auto v = Rows("SELECT NumeroNFe FROM Vendas");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][0].ToInt64(), 123);
  // The 3 installments of NF-e 123 alone; none of the first 23 of the refused document may stay.
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasFatura"), 3);
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 3);

  // A key that is not 44 digits names no file: the file is refused, nothing written.
  std::string torta = testing::NFeAutorizada(terceira);
  const std::string chave = testing::Chave("125");
  // The 7 is the length of the opening tag, so tag and key are replaced and the closing tag stays.
  // The key becomes part of a file name, and this one would lead out of the month folder if it
  // were used.
  torta.replace(torta.rfind("<chNFe>" + chave), 7 + chave.size(), "<chNFe>../../fora");
  Arquivo("5.xml", torta);
  const auto r3 = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"5.xml"}, Opcoes());
  EXPECT_EQ(r3.arquivo_falho, "5.xml");
  EXPECT_NE(r3.erro.find("Chave de acesso inválida"), std::string::npos);
  // The one sale is NF-e 123 from the first run; the database is not emptied between the runs of a
  // test.
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);

  // A file that does not read is named and writes nothing.
  Arquivo("4.xml", "<nfeProc><NFe><infNFe><ide><nNF>x</nNF></ide></infNFe></NFe></nfeProc>");
  const auto r2 = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"4.xml"}, Opcoes());
  EXPECT_EQ(r2.arquivo_falho, "4.xml");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);
}

// A text stored as read that is longer than its column fails its file with
// the database's own error, and nothing of that file stays.
TEST_F(ImportacaoTest, ATextLongerThanItsColumnFailsItsFileAndStoresNothingOfIt) {
  struct Caso {
    const char* nome;
    std::string xml;
  };
  std::string nfe = testing::NFeAutorizada();
  // The 16 characters replaced are the element with its tags; the new text has 32.
  nfe.replace(nfe.find("<esp>CAIXA</esp>"), 16, "<esp>CAIXAS DE PAPELAO ONDULADO DUPLO</esp>");
  std::string cte = testing::CTeAutorizado();
  // Here the 28 characters are the name with its tags, and the new name has 63. The first case
  // fails on transport data, this one on a participant's name.
  cte.replace(cte.find("<xNome>Acme Comercio</xNome>"), 28,
              "<xNome>Acme Comercio de Produtos Alimenticios e Bebidas do Brasil Ltda</xNome>");
  // Taken before the runs, so the check below holds whatever clients the fixture starts with.
  const long long clientes = Conta("SELECT count(*) FROM CadClientes");
  for (const Caso& c : {Caso{"longo.xml", nfe}, Caso{"longo-cte.xml", cte}}) {
    SCOPED_TRACE(c.nome);
    Arquivo(c.nome, c.xml);
    // The file name chooses the import: only "longo-cte.xml" contains "-cte".
    const bool e_cte = std::string(c.nome).find("-cte") != std::string::npos;
    const auto r = e_cte ? ImportarXMLCTeVenda(*MD->ZConnection1, origem_, {c.nome}, Opcoes(true))
                         : ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {c.nome}, Opcoes(true));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.arquivo_falho, c.nome);
    EXPECT_NE(r.erro.find("limite"), std::string::npos) << r.erro;
    // Rows written before the failing text must go with it. Both cases share one database, so
    // something left by the NF-e would also show up in the CT-e's checks.
    EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM VendasTransp"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM CadClientes"), clientes);
  }
}

// The client's purchase figures are written whole or not at all, and a row
// that cannot be written does not stop the import of its document.
TEST_F(ImportacaoTest, PurchaseFiguresThatCannotBeWrittenLeaveTheImportGoingOn) {
  Exec("CREATE EXCEPTION INFCOM_TESTE 'falha de teste'");
  // Refuses both insert and update, so the figures fail whether or not the client already has a
  // row.
  Exec("CREATE TRIGGER INFCOM_TESTE FOR CadClientesInfCom BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION INFCOM_TESTE; END");
  Arquivo("a-nfe123.xml", testing::NFeAutorizada());
  const auto r = ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a-nfe123.xml"}, Opcoes(true));
  // Dropped before the checks, and the trigger before the exception, because Firebird does not
  // drop an exception that a trigger still uses.
  Exec("DROP TRIGGER INFCOM_TESTE");
  Exec("DROP EXCEPTION INFCOM_TESTE");
  EXPECT_TRUE(r.Ok()) << r.erro;
  // The document counts as imported and not as failed, although its client's purchase figures were
  // refused.
  EXPECT_EQ(Contagem(r), "1/0/0");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas WHERE NumeroNFe = 123"), 1);
  EXPECT_EQ(Conta("SELECT count(*) FROM CadClientesInfCom"), 0);
}

// The situation stored follows the document: "C" for the cancelled one, "NFC" for the
// complementary one. The printer is told the same situation, and importing the complementary one
// again changes it.
TEST_F(ImportacaoTest, CancelledAndComplementaryDocumentsAndTheWithdrawnTransport) {
  testing::AmostraNFe cancelada, complementar;
  cancelada.numero = "130";
  cancelada.cstat = "110";
  cancelada.motivo = "Cancelamento de NF-e homologado";
  complementar.numero = "131";
  complementar.fin = "2";
  // A carrier with a name and no CNPJ: the name goes to the sale's transport row, but no carrier
  // is registered for it.
  complementar.transportadora = "<transporta><xNome>RETIRA</xNome></transporta>";
  complementar.parcelas = 0;
  Arquivo("c.xml", testing::NFeAutorizada(cancelada));
  Arquivo("d.xml", testing::NFeAutorizada(complementar));
  std::vector<std::string> situacoes_pdf;
  auto o = Opcoes();
  // Notes the situation it is given and writes no PDF; the import goes by the returned true alone.
  o.gera_pdf = [&](const fs::path&, const std::string& s, const fs::path&) {
    situacoes_pdf.push_back(s);
    return true;
  };
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"c.xml", "d.xml"}, o).Ok());
  const auto v = Rows("SELECT NumeroNFe, Situacao FROM Vendas ORDER BY NumeroNFe");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(text::Trim(v[0][1].ToText()), "C");
  EXPECT_EQ(text::Trim(v[1][1].ToText()), "NFC");
  EXPECT_EQ(situacoes_pdf, (std::vector<std::string>{"C", "NFC"}));
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasTransp WHERE Transporte = 'RETIRA'"), 1);
  EXPECT_EQ(Conta("SELECT count(*) FROM CadTransportadora"), 1);  // only the carrier of the cancelled one
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 0);     // not asked
  // Re-imported, the complementary one becomes "NF".
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"d.xml"}, o).Ok());
  EXPECT_EQ(text::Trim(Rows("SELECT Situacao FROM Vendas WHERE NumeroNFe = 131")[0][0].ToText()), "NF");
}

// The same NF-e is imported twice, the second time with one more item. The sale is found again and
// only the new item is added, with its IBS/CBS row linked to the table of situations.
TEST_F(ImportacaoTest, AnItemAddedToASaleImportedBeforeGetsItsTaxReformRows) {
  // The ID 7 is what the item's row must carry as ID_CST, which shows that code 620 was looked up
  // in this table.
  Exec("INSERT INTO TabelaCSTIBSCBS (ID, CSTIBSCBS) VALUES (7, '620')");
  Arquivo("a.xml", testing::NFeAutorizada());
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a.xml"}, Opcoes()).Ok());
  testing::AmostraNFe mais;
  mais.item_extra =
      "<det nItem=\"2\"><prod><cProd>ar-1</cProd><cEAN>SEM GTIN</cEAN><xProd>Arruela de aco inoxidavel para "
      "fixacao</xProd><NCM>73182200</NCM><CFOP>5102</CFOP><uCom>CX</uCom><qCom>1.0000</qCom><vUnCom>5.00</vUnCom>"
      "<vProd>5.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>CX</uTrib><qTrib>1.0000</qTrib><vUnTrib>5.00</vUnTrib>"
      "<indTot>1</indTot></prod><imposto><ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS><PIS><PISNT><CST>07"
      "</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS><IBSCBS><CST>620</CST><cClassTrib>"
      "620001</cClassTrib><gIBSCBS><vBC>5.00</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.01</vIBSUF></gIBSUF>"
      "<gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.01</vIBS><gCBS><pCBS>0.9000</pCBS>"
      "<vCBS>0.05</vCBS></gCBS></gIBSCBS></IBSCBS></imposto></det>";
  // Overwrites the first file. The sample keeps its default number, so the import meets a sale it
  // already has.
  Arquivo("a.xml", testing::NFeAutorizada(mais));
  ASSERT_TRUE(ImportarXMLNFeVenda(*MD->ZConnection1, origem_, {"a.xml"}, Opcoes()).Ok());
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);
  const auto item = Rows("SELECT Descricao FROM VendasItens WHERE NumeroLanc = 2");
  ASSERT_EQ(item.size(), 1u);
  // In capitals the full name has 38 characters; the first 30 end exactly after "PARA".
  EXPECT_EQ(text::Trim(item[0][0].ToText()), "ARRUELA DE ACO INOXIDAVEL PARA");  // cut to 30 when added later
  const auto rt = Rows("SELECT CST, ID_CST, CodProduto, gCBS_vCBS FROM VendasItensIBSCBS");
  // One row only, for the added item: the item from the first import has no tax reform data.
  ASSERT_EQ(rt.size(), 1u);
  EXPECT_EQ(text::Trim(rt[0][0].ToText()), "620");
  EXPECT_EQ(rt[0][1].ToInt64(), 7);
  EXPECT_EQ(text::Trim(rt[0][2].ToText()), "AR-1");
  EXPECT_NEAR(rt[0][3].ToDouble(), 0.05, 1e-6);
  // No Simples Nacional activity: its place in the list, 0.
  EXPECT_EQ(Rows("SELECT cAtivSN FROM VendasItensIBSCBS")[0][0].ToInt64(), 0);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasFatura"), 3);  // no second installments
}

// Three CT-e, of which only the first is both in production and issued by the firm. Its second
// import is skipped as a whole, unlike an NF-e, whose repeated import goes on to add new items.
TEST_F(ImportacaoTest, CTeOfTheFirmInProductionBecomesACTeSaleOnce) {
  Arquivo("a-cte.xml", testing::CTeAutorizado());
  Arquivo("b-cte.xml", testing::CTeAutorizado("46", "2"));
  Arquivo("c-cte.xml", testing::CTeAutorizado("47", "1", "99888777000166"));
  // Older prints of the CT-e in the company folder go; no print is made.
  const fs::path mes = PastaEmpresa("2024/3");
  fs::create_directories(mes);
  for (const char* velho : {"a-cte.pdf", "45.pdf"}) std::ofstream(mes / velho) << "%PDF-velho";
  auto o = Opcoes(true);
  // The product file belongs to the NF-e import: a CT-e run leaves it alone.
  o.arquivo_produtos = pasta_.Path() / "TXT" / "CadProdutos_CSV.csv";
  fs::create_directories(o.arquivo_produtos->parent_path());
  std::ofstream(*o.arquivo_produtos, std::ios::binary) << "anterior";
  auto r = ImportarXMLCTeVenda(*MD->ZConnection1, origem_, {"a-cte.xml", "b-cte.xml", "c-cte.xml"}, o);
  EXPECT_TRUE(r.Ok()) << r.erro;
  // Number 46 is skipped for its environment and 47 for its issuer; neither counts as a fault.
  EXPECT_EQ(Contagem(r), "1/2/0");
  EXPECT_EQ(r.pasta_atual, mes);
  EXPECT_FALSE(fs::exists(mes / "a-cte.pdf"));
  EXPECT_FALSE(fs::exists(mes / "45.pdf"));
  const std::string chave = testing::Entre(testing::CTeAutorizado(), "chCTe");
  EXPECT_TRUE(fs::exists(mes / (chave + "-cte.xml")));
  // Looks at every file of the month folder, because a print under an unexpected name would escape
  // the two checks above. Opcoes does supply a printer, so it is the CT-e import that leaves it
  // unused.
  for (const auto& e : fs::directory_iterator(mes)) EXPECT_NE(e.path().extension(), ".pdf") << e.path();
  std::ifstream produtos(*o.arquivo_produtos, std::ios::binary);
  // The earlier text must be there whole, neither emptied nor added to.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(produtos)), {}), "anterior");
  const auto v = Rows("SELECT NumeroCTe, Situacao, BaseCalcICMS, TotalICMS, TotalGeral FROM Vendas");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][0].ToInt64(), 45);
  EXPECT_EQ(text::Trim(v[0][1].ToText()), "CTE");
  // Base, tax and total are three different amounts, so a mix-up between the columns would show.
  EXPECT_NEAR(v[0][2].ToDouble(), 315, 1e-6);
  EXPECT_NEAR(v[0][3].ToDouble(), 37.8, 1e-6);
  EXPECT_NEAR(v[0][4].ToDouble(), 350, 1e-6);
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente"), 0);  // no installments in the CT-e
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasChaveProtNFe WHERE Protocolo = '135240000000045'"), 1);
  // Run without account entries this time; the CT-e already stored is counted as skipped.
  r = ImportarXMLCTeVenda(*MD->ZConnection1, origem_, {"a-cte.xml"}, Opcoes());
  EXPECT_EQ(Contagem(r), "0/1/0");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 1);
}

// Walks through the dialog as opened from the register's menu: the refusals when nothing is
// chosen, the search that fills the tree, and the import with its message and folder.
TEST_F(ImportacaoTest, DialogListsTheFolderOutlinesTheFirmsDocumentsAndImportsFromTheRegisterMenu) {
  testing::AmostraNFe outra, segunda, terceira;
  outra.emitente = "99888777000166";
  segunda.numero = "124";
  terceira.numero = "125";
  Arquivo("1-nfe.xml", testing::NFeAutorizada());
  Arquivo("2-nfe.xml", testing::NFeAutorizada(segunda));
  Arquivo("3-nfe.xml", testing::NFeAutorizada(terceira));
  Arquivo("4-outra.xml", testing::NFeAutorizada(outra));
  Arquivo("5-evento.xml", testing::EventoCancelamento(kChave));
  ScriptedDialogs dialogs;
  TNFSaidaForm1 registro(nullptr);
  registro.Show();
  // The names an earlier listing left in the program's list go when the
  // dialog is shown.
  ListaArquivosXML(origem_, false);
  ASSERT_EQ(ListedXmlFiles().Count(), 5);
  bool aberto = false;
  // Only registers the script; it runs when the menu click at the end opens the dialog. The flag
  // aberto proves that it did, since checks inside a script that never ran could not fail.
  dialogs.Modal<TNFSaidaImportarForm1>([&](TNFSaidaImportarForm1& d) {
    aberto = true;
    EXPECT_EQ(d.TreeView1->Items().Count(), 0);
    EXPECT_EQ(ListedXmlFiles().Count(), 0);
    EXPECT_EQ(d.TreeView1->Indent(), 24);
    d.SpeedButton1Click();
    EXPECT_EQ(dialogs.LastText(), "É necessário selecionar o tipo de XML que será importado!");
    d.SpeedButton2Click();
    EXPECT_EQ(dialogs.LastText(), "É necessário selecionar o XML!");
    d.RadioButton1->SetChecked(true);
    // The answer to the file box must be queued before the click that opens it. One file is
    // picked, yet the search takes in its whole folder, hence the 5 nodes below.
    dialogs.OpenFile(paths::ToWindows(origem_ / "1-nfe.xml"));
    d.SpeedButton1Click();
    const auto arvore = d.Arvore();
    ASSERT_EQ(arvore.size(), 5u);
    int com_filhos = 0;
    for (const NoArvore& n : arvore) com_filhos += !n.filhos.empty();
    // The firm's three NF-e have details under their nodes; the other issuer's file and the event
    // stay as bare file names.
    EXPECT_EQ(com_filhos, 3);
    EXPECT_EQ(arvore[0].texto, "NFe = 1-nfe.xml");
    Tela(&d, "NFSaidaImportarForm1");
    d.SpeedButton2Click();
    ASSERT_TRUE(d.Resultado());
    EXPECT_TRUE(d.Resultado()->Ok()) << d.Resultado()->erro;
    EXPECT_EQ(dialogs.LastText(), "Importação realizada com sucesso!");
    EXPECT_EQ(Contagem(*d.Resultado()), "3/2/0");
    // The run's tree (a node per file) is cleared at its end.
    EXPECT_EQ(d.TreeView1->Items().Count(), 0);
    // The folder in use moved to the company folder of the last document.
    EXPECT_TRUE(PastaXMLAtual.ends_with("1_XML_PDF_NFe\\2024\\3\\")) << PastaXMLAtual;
  });
  registro.ImportarXML1->Click();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 3);
}

// A DANFE that cannot be printed fails its file: nothing of it stays stored
// and the error box shows the fault instead of the success message.
TEST_F(ImportacaoTest, DialogRollsBackADocumentWhoseDANFECannotBeMade) {
  Arquivo("1-nfe.xml", testing::NFeAutorizada());
  // Replaces the hook before the register and dialog exist, so the dialog's import uses it.
  // TearDown puts the real printer back.
  TNFSaidaForm1::GeraDANFEPDF = [](const fs::path&, const std::string&, const fs::path&) { return false; };
  ScriptedDialogs dialogs;
  TNFSaidaForm1 registro(nullptr);
  registro.Show();
  bool aberto = false;
  dialogs.Modal<TNFSaidaImportarForm1>([&](TNFSaidaImportarForm1& d) {
    aberto = true;
    d.RadioButton1->SetChecked(true);
    dialogs.OpenFile(paths::ToWindows(origem_ / "1-nfe.xml"));
    d.SpeedButton1Click();
    ui::testing::Click(d.SpeedButton2);
    ASSERT_TRUE(d.Resultado());
    EXPECT_FALSE(d.Resultado()->Ok());
    EXPECT_EQ(d.Resultado()->arquivo_falho, "1-nfe.xml");
    // Checked with ASSERT because back() on an empty log is undefined.
    ASSERT_FALSE(dialogs.Log().empty());
    EXPECT_EQ(dialogs.Log().back().kind, "error");
    EXPECT_EQ(dialogs.LastText().rfind("Não foi possível gerar o PDF do DANFE", 0), 0u) << dialogs.LastText();
    EXPECT_FALSE(dialogs.Shown("Importação realizada com sucesso!"));
    // A failed import leaves the dialog open, its tree holding the files it went through.
    EXPECT_TRUE(d.Visible());
    ASSERT_EQ(d.TreeView1->Items().Count(), 1);
    EXPECT_EQ(d.TreeView1->Items().GetFirstNode()->Text(), "NFe = 1-nfe.xml");
    // The script has to close the dialog itself: it is modal, and a failed import does not close
    // it.
    d.Close();
  });
  registro.ImportarXML1->Click();
  EXPECT_TRUE(aberto);
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas"), 0);
  EXPECT_EQ(Conta("SELECT count(*) FROM VendasItens"), 0);
}

// "Lançamento por Banco": the entries carry the bank the choice left current
// in the bank table, which the dialog closes when it closes.
TEST_F(ImportacaoTest, DialogEntriesGoToTheChosenBankOfTheBankTable) {
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (3, '001', 'BANCO UM')");
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (4, '237', 'BANCO DOIS')");
  Arquivo("1-nfe.xml", testing::NFeAutorizada());
  ScriptedDialogs dialogs;
  {
    TNFSaidaImportarForm1 d(nullptr);
    d.Show();
    // The dialog's own account form is also the one the global pointer shows; the pointer must be
    // null again once the dialog has closed, even while d still exists.
    ASSERT_EQ(NFSaidaContaCorrenteForm1, d.ContaCorrente);
    dialogs.Modal<TNFSaidaContaCorrenteForm1>([&](TNFSaidaContaCorrenteForm1& c) {
      // The table's own order.
      ASSERT_EQ(c.DBLookupComboBox1->Items().Count(), 2);
      EXPECT_EQ(c.DBLookupComboBox1->Items()[0], "BANCO UM");
      c.RadioButton1->SetChecked(true);
      // Index 1 is the second row, "BANCO DOIS", so the entries checked at the end must carry bank
      // 4 and code 237.
      ui::testing::Pick(c.DBLookupComboBox1, 1);
      ui::testing::Click(c.BitBtn1);
    });
    // Ticking the box opens the account dialog at once, so its script has to be registered before
    // this line.
    ui::testing::Tick(d.CheckBox1);
    d.RadioButton1->SetChecked(true);
    dialogs.OpenFile(paths::ToWindows(origem_ / "1-nfe.xml"));
    d.SpeedButton1Click();
    d.SpeedButton2Click();
    ASSERT_TRUE(d.Resultado() && d.Resultado()->Ok());
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(NFSaidaContaCorrenteForm1, nullptr);
    EXPECT_FALSE(MD_Tb_Cad->ZTbCadBancos->Active());
  }
  // One entry for each of the NF-e's 3 installments, all with the chosen bank's number, code and
  // name.
  EXPECT_EQ(Conta("SELECT count(*) FROM ContaCorrente WHERE NumBanco = 4 AND CodBanco = '237' AND Banco = 'BANCO DOIS'"),
            3);
  dialogs.ExpectAllUsed();
}

// A file that does not read stops the search with the reader's error; its
// node stays in the tree.
TEST_F(ImportacaoTest, DialogSearchKeepsTheNodeOfAFileThatDoesNotRead) {
  Arquivo("1-nfe.xml", "<nfeProc><NFe><infNFe><ide><nNF>x</nNF></ide></infNFe></NFe></nfeProc>");
  ScriptedDialogs dialogs;
  TNFSaidaImportarForm1 d(nullptr);
  d.Show();
  d.RadioButton1->SetChecked(true);
  dialogs.OpenFile(paths::ToWindows(origem_ / "1-nfe.xml"));
  ui::testing::Click(d.SpeedButton1);
  ASSERT_FALSE(dialogs.Log().empty());
  EXPECT_EQ(dialogs.Log().back().kind, "error");
  ASSERT_EQ(d.TreeView1->Items().Count(), 1);
  EXPECT_EQ(d.TreeView1->Items().GetFirstNode()->Text(), "NFe = 1-nfe.xml");
  // The program's list keeps the unreadable file too, in step with the tree.
  EXPECT_EQ(ListedXmlFiles().Count(), 1);
}

// A CT-e search gives nodes to CT-e only, while the import still goes through every file in the
// folder. The account box asks for its kind when it is ticked, not when it is cleared.
TEST_F(ImportacaoTest, DialogCTeSearchShowsOneNodePerCTeAndTheAccountBoxAsksWhenTicked) {
  Arquivo("1-cte.xml", testing::CTeAutorizado());
  Arquivo("2-cte.xml", testing::CTeAutorizado("46"));
  Arquivo("3-nfe.xml", testing::NFeAutorizada());
  ScriptedDialogs dialogs;
  TNFSaidaImportarForm1 d(nullptr);
  d.Show();
  int perguntas = 0;
  dialogs.Modal<TNFSaidaContaCorrenteForm1>([&](TNFSaidaContaCorrenteForm1& c) {
    ++perguntas;
    c.RadioButton2->SetChecked(true);
    c.Close();
  });
  d.CheckBox1->SetChecked(true);
  d.CheckBox1->SetChecked(false);  // unticking asks nothing
  EXPECT_EQ(perguntas, 1);
  d.RadioButton2->SetChecked(true);
  dialogs.OpenFile(paths::ToWindows(origem_ / "1-cte.xml"));
  d.SpeedButton1Click();
  const auto arvore = d.Arvore();
  ASSERT_EQ(arvore.size(), 2u);  // no file nodes, nothing for the NF-e file
  EXPECT_EQ(arvore[0].texto.substr(0, 3), "CTe");
  EXPECT_EQ(d.TreeView1->Items().GetFirstNode()->Text(), arvore[0].texto);
  d.SpeedButton2Click();
  ASSERT_TRUE(d.Resultado());
  // The NF-e file had no node in the tree but is still handed to the import, which counts it as
  // skipped.
  EXPECT_EQ(Contagem(*d.Resultado()), "2/1/0");
  EXPECT_EQ(Conta("SELECT count(*) FROM Vendas WHERE Situacao = 'CTE'"), 2);
}

}  // namespace
}  // namespace quinvo::invoicing::registro
