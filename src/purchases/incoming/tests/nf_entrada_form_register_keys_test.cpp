// The incoming-invoice screen's function keys F2, F6 and F8: the register's
// exports, the ledger, the accountant's archive and the month.
#include "purchases/incoming/tests/nf_entrada_form_fixture.h"
#include "platform/base/testing/test_output.h"
#include "core/forms/overlay.h"
#include "nfe/component/fisc_nfe.h"
#include "core/tabledata/table_modules.h"

namespace quinvo::purchases {
namespace {

// The first value of a query on the local work file.
std::string Sqlite(const std::string& q) {
  auto r = registries::sql::First(*MD_SQLite->FDConnection1, q);
  return r ? registries::sql::Text((*r)[0]) : std::string();
}

// The register's function keys F2, F6 and F8 on the month of March 2025.
class RegisterKeys : public NFEntradaFormTest {
 protected:
  void SetUp() override {
    NFEntradaFormTest::SetUp();
    // A root of each test's own: the archive gathers every file of the
    // supplier folder, and other tests run at the same time write theirs
    // under the shared "incoming" folder.
    raiz_ = Output("incoming") / "register" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(raiz_);
    std::filesystem::create_directories(raiz_);
    paths::SetRoot(raiz_);
    Exec("INSERT INTO NFEntradasItens (Sequencial, CodEmpresa, NumeroNF, CodProduto, Produto, Unidade, Quantidade, "
         "ValorUnit) SELECT Sequencial, 1, 10, 'AB-12', 'PARAFUSO', 'UN', 2.5, 4 FROM NFEntradas WHERE NumeroNF = 10");
    Exec("INSERT INTO NFEntradasItens (Sequencial, CodEmpresa, NumeroNF, CodProduto, Produto, Unidade, Quantidade, "
         "ValorUnit) SELECT Sequencial, 1, 10, 'ZZ', 'PORCA', 'PC', 1, 1234.5 FROM NFEntradas WHERE NumeroNF = 10");
    Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao) VALUES (77, '01', '000123', "
         "'PARAFUSO')");
    Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (77, 5, 'AB-12')");
    Exec("UPDATE NFEntradas SET ValorVencto = 100, DataVencto = '2025-04-02' WHERE NumeroNF = 10");
  }
  void TearDown() override {
    NFEntradaFormTest::TearDown();
    paths::ResetRoot();
  }
  void Exporta(ScriptedDialogs& s, int opcao, bool todos = false, std::function<void()> depois = {}) {
    s.Modal<TNFEntradaMenuExportarForm1>([opcao, todos](TNFEntradaMenuExportarForm1& m) {
      TRadioButton* r[] = {m.RadioButton1, m.RadioButton2, m.RadioButton3};
      ASSERT_TRUE(t::Click(r[opcao]));
      if (todos) m.CheckBox1->SetChecked(true);
      m.Close();
    });
    if (depois) depois();
    t::Key(f, VK_F6);
  }
  std::filesystem::path raiz_;
};

TEST_F(RegisterKeys, F6WritesTheRegisterCsvWithItsItems) {
  ScriptedDialogs s;
  Abre();
  Exporta(s, 0);
  EXPECT_TRUE(s.Shown("Arquivo criado com sucesso em C:\\Quinvo\\TXT"));
  std::ifstream in(raiz_ / "TXT" / "NFEntradas_3_2025.csv", std::ios::binary);
  std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(texto.substr(0, 43), "NF DE ENTRADA REFERENTE AO MÊS 3/2025\r\nCod");
  EXPECT_NE(texto.find("\r\n5|ACME|10|02/03/2025|12,00|4,00|02/04/2025|100,00|\r\n"), std::string::npos) << texto;
  // A linked supplier code gives the own code; another leaves it empty.
  EXPECT_NE(texto.find("\r\n||||||||AB-12|000123|PARAFUSO|UN|2,5000|4,00|10,00\r\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("\r\n||||||||ZZ||PORCA|PC|1,0000|1.234,50|1.234,50\r\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("\r\n6|BETA|11|03/03/2025|0,00|0,00||50,00|\r\n"), std::string::npos);
  EXPECT_NE(texto.find(f->LabelTotal->Caption() + "\r\n" + f->LabelICMS->Caption() + "\r\n"), std::string::npos);
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F6SendsToTheLedgerAsOftenAsAsked) {
  ScriptedDialogs s;
  Abre();
  Exporta(s, 2, true);
  EXPECT_TRUE(s.Shown("Lançamento(s) enviado(s) para o conta corrente com sucesso!"));
  EXPECT_EQ(Column("SELECT NumDocumento, NumBanco, Banco, Codigo, Debito, QtdeParcelas, CodFornecedor FROM "
                   "ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"10|121128|LANCAMENTO LIVRE|NF ENTRADA|100|1|5",
                                      "11|121128|LANCAMENTO LIVRE|NF ENTRADA|0|1|6"}));
  // Nothing checks an earlier sending: twice writes twice; without "Enviar
  // todos os lançamentos" only the current invoice goes.
  Exporta(s, 2, true);
  EXPECT_EQ(Count("ContaCorrente"), 4);
  ASSERT_TRUE(f->ZQuery1->Locate("NumeroNF", db::Value(11)));
  Exporta(s, 2, false);
  EXPECT_EQ(Count("ContaCorrente", "NumDocumento = '11'"), 3);
  EXPECT_EQ(Count("ContaCorrente"), 5);
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F6ExportMenuHidesTheAllBoxOutsideTheLedger) {
  TNFEntradaMenuExportarForm1 m(nullptr);
  m.Show();
  ASSERT_TRUE(t::Click(m.RadioButton3));
  EXPECT_TRUE(m.CheckBox1->Visible());
  m.CheckBox1->SetChecked(true);
  ASSERT_TRUE(t::Click(m.RadioButton1));
  EXPECT_FALSE(m.CheckBox1->Visible());
  EXPECT_FALSE(m.CheckBox1->Checked());
  const auto dir = Output("screens");
  ASSERT_TRUE(t::Click(m.RadioButton3));
  EXPECT_TRUE(t::Grab(&m, (dir / "NFEntradaMenuExportarForm1.png").string()));
  t::CloseForm(&m);
}

TEST_F(RegisterKeys, F6ExportMenuShowsTheAllBoxOnlyForTheUsersChoice) {
  TNFEntradaMenuExportarForm1 m(nullptr);
  m.Show();
  EXPECT_EQ(m.PanelBlue->Caption(), "   Exportar");
  // Checked by code while the group holds the focus: the box stays hidden.
  m.RadioButton3->SetChecked(true);
  EXPECT_FALSE(m.CheckBox1->Visible());
  ASSERT_TRUE(t::Click(m.RadioButton1));
  ASSERT_TRUE(t::Click(m.RadioButton3));
  EXPECT_TRUE(m.CheckBox1->Visible());
  EXPECT_FALSE(m.CheckBox1->Checked());
  t::CloseForm(&m);
}

TEST_F(RegisterKeys, F6AccountantArchiveOfAMonthWithoutFilesStillGoesToTheMailForm) {
  ScriptedDialogs s;
  Abre();
  int entradas = -1;
  Exporta(s, 1, false, [&] {
    s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      EXPECT_EQ(m.Edit1->Text(), "XML e PDF");
      os::ZipReader z(std::filesystem::path(m.Edit2->Text()));
      entradas = static_cast<int>(z.Entries().size());
      m.Close();
    });
  });
  EXPECT_EQ(entradas, 0);
  EXPECT_FALSE(s.Shown("Não existem arquivos XML do período selecionado para enviar para a contabilidade!\n\nÉ "
                       "necessário fazer a importação do XML, para depois enviar para a contabilidade."));
  EXPECT_FALSE(std::filesystem::exists(raiz_ / "TMP" / "XMLPDF_Fornec_3_2025.zip"));
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F6AccountantArchiveHoldsTheXmlAndTheDanfe) {
  ScriptedDialogs s;
  // The archive writes the stored document to the company's supplier
  // folder under this test's root: a number (so a key) of its own keeps the
  // entry test's copy there as it is, and the document is the signed one a
  // supplier sends.
  testing::VarianteNFe propria;
  propria.nNF = 4568;
  const auto n = LeNFeEntrada(testing::AmostraNFeAssinada(3, propria));
  OpcoesEntradaXML o;
  o.hoje = {2025, 3, 15};
  ASSERT_EQ(GravarNFEntradaXML(Conn(), 1, n, {"FORNECEDOR", 5, "ACME LTDA", "11.222.333/0001-81", ""}, o).erro, "");
  Exec("UPDATE NFEntradas SET DataEntrada = '2025-03-10' WHERE NumeroNF = 4568");
  // The fiscal data module's component as a company in homologation left it.
  nfe::TFiscNFe& comp = *CriaMD_Comum(nullptr)->FiscNFe1;
  comp.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  // A DANFE named by the key that an earlier print left in the folder.
  const auto fornecedores = paths::Resolve(PastaXMLNFe + "1_XML_Fornecedores");
  std::filesystem::create_directories(fornecedores);
  std::ofstream(fornecedores / (n.chave + "-nfe.pdf")) << "antigo";
  Abre();
  const auto guardado = raiz_ / "XMLPDF_Fornec_3_2025.zip";
  Exporta(s, 1, false, [&] {
    s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      EXPECT_EQ(m.Edit1->Text(), "XML e PDF");
      const std::filesystem::path zip = m.Edit2->Text();
      EXPECT_EQ(zip.filename(), "XMLPDF_Fornec_3_2025.zip");
      std::filesystem::copy_file(zip, guardado, std::filesystem::copy_options::overwrite_existing);
      EXPECT_NE(m.Memo1->Text().find(
                    "Em anexo está o arquivo em formato ZIP com todas as notas fiscais de entrada de fornecedores (XML e "
                    "PDF) do mês 3/2025"),
                std::string::npos);
      m.Close();
    });
  });
  EXPECT_FALSE(s.Texts("wait").empty());
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  os::ZipReader z(guardado);
  EXPECT_TRUE(z.Has(n.chave + "-nfe.xml"));
  EXPECT_TRUE(z.Has("NFe4568.pdf"));
  // The DANFE takes the register's name and the one named by the key goes.
  EXPECT_FALSE(std::filesystem::exists(fornecedores / (n.chave + "-nfe.pdf")));
  std::ifstream novo(fornecedores / "NFe4568.pdf", std::ios::binary);
  std::string inicio(4, '\0');
  novo.read(inicio.data(), 4);
  EXPECT_EQ(inicio, "%PDF");
  EXPECT_FALSE(std::filesystem::exists(raiz_ / "TMP" / "XMLPDF_Fornec_3_2025.zip"));
  // The DANFE was written by the component set to production, in the
  // supplier folder.
  EXPECT_EQ(comp.Configuracoes().WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(comp.Configuracoes().Arquivos().PathNFe, paths::Resolve(PastaXMLNFe + "1_XML_Fornecedores").string());
  s.ExpectAllUsed();
}

TEST_F(RegisterKeys, F8ChangesTheMonthAndF2FindsAnInvoice) {
  ScriptedDialogs s;
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) VALUES (1, 5, "
       "'ACME', 62, '2025-01-05', 10)");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) VALUES (1, 5, "
       "'ACME', 63, '2025-01-06', 10)");
  Abre();
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "1");
    t::Type(d.Edit2, "2025");
    EXPECT_TRUE(t::Grab(&d, (Output("screens") / "AlterarDataForm1.png").string()));
    d.OK();
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(MesReferencia, 1);
  EXPECT_EQ(f->LabelQtde->Caption(), "Qtde de Notas Escrituradas: 2");
  EXPECT_EQ(f->Edit2->Text(), "0,00");
  // A month that is not a number keeps the month.
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit2, "2024");
    d.OK();
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(MesReferencia, 1);
  EXPECT_EQ(AnoReferencia, 2025);
  // A month 0 keeps the month too; a month above 12 is taken as typed and
  // lists nothing.
  struct Caso {
    const char *mes, *ano;
    int fica;
    const char* qtde;
  };
  for (const Caso& c : {Caso{"0", "2025", 1, "Qtde de Notas Escrituradas: 2"},
                        Caso{"13", "2025", 13, "Qtde de Notas Escrituradas: 0"}}) {
    s.Modal<TAlterarDataForm1>([&c](TAlterarDataForm1& d) {
      t::Type(d.Edit1, c.mes);
      t::Type(d.Edit2, c.ano);
      d.OK();
    });
    t::Key(f, VK_F8);
    EXPECT_EQ(MesReferencia, c.fica) << c.mes;
    EXPECT_EQ(f->LabelQtde->Caption(), c.qtde) << c.mes;
  }
  MesReferencia = 1;
  f->CarregareCalcular();

  s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
    t::Click(m.SpeedButton1);  // no choice: refused, stays open
    ASSERT_TRUE(t::Click(m.RadioButton2));
    EXPECT_TRUE(t::Grab(&m, (Output("screens") / "MenuLocalizarNFEntradasForm1.png").string()));
    t::Click(m.SpeedButton1);
  });
  s.Modal<TLocalizarNFEntradasForm1>([](TLocalizarNFEntradasForm1& l) {
    ASSERT_TRUE(t::Click(l.RadioButton1));
    t::Type(l.Edit1, "12");
    l.Busca();
    std::vector<int> numeros;
    for (l.ZQuery1->First(); !l.ZQuery1->Eof(); l.ZQuery1->Next())
      numeros.push_back(static_cast<int>(l.ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64()));
    EXPECT_EQ(numeros, (std::vector<int>{62}));  // 12 .. 62
    const auto dir = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(t::Grab(&l, (dir / "LocalizarNFEntradasForm1.png").string()));
    l.Edit1->SetText("1");
    l.Busca();
    l.ZQuery1->First();
    l.OK();  // the first found: number 10 of March
  });
  t::Key(f, VK_F2);
  EXPECT_TRUE(s.Shown("É necessário selecionar uma opção!"));
  EXPECT_EQ(MesReferencia, 3);
  EXPECT_EQ(f->ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64(), 10);
  // The month's totals of the found invoice's register.
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Duplicatas à Pagar R$: 100,00");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 12,00");
  EXPECT_EQ(f->LabelMes->Caption(), "NF DE ENTRADA REFERENTE AO MÊS 3/2025");

  // Found by the issuer: the register lists that supplier's invoices only.
  s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
    ASSERT_TRUE(t::Click(m.RadioButton2));
    t::Click(m.SpeedButton1);
  });
  s.Modal<TLocalizarNFEntradasForm1>([](TLocalizarNFEntradasForm1& l) {
    ASSERT_TRUE(t::Click(l.RadioButton2));
    t::Type(l.Edit1, "BE");
    l.Busca();
    l.ZQuery1->First();
    l.OK();
  });
  t::Key(f, VK_F2);
  ASSERT_EQ(f->ZQuery1->RecordCount(), 1);
  EXPECT_EQ(f->ZQuery1->FieldByName("Fornecedor")->AsString().substr(0, 4), "BETA");
  EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 0,00");
  // The register CSV holds the invoices the register shows.
  Exporta(s, 0);
  {
    std::ifstream in(raiz_ / "TXT" / "NFEntradas_3_2025.csv", std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("\r\n6|BETA|11|"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("ACME"), std::string::npos) << texto;
  }

  // A search closed with "X" leaves its work table empty too.
  f->CarregareCalcular();
  ASSERT_GT(std::stoi(Sqlite("SELECT count(*) FROM NFEntradas")), 0);
  s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
    ASSERT_TRUE(t::Click(m.RadioButton2));
    t::Click(m.SpeedButton1);
  });
  s.Modal<TLocalizarNFEntradasForm1>([](TLocalizarNFEntradasForm1& l) { l.Close(); });
  t::Key(f, VK_F2);
  EXPECT_EQ(Sqlite("SELECT count(*) FROM NFEntradas"), "0");
  s.ExpectAllUsed();
}

// Two invoices of one number in the month: the totals count the number
// once, the register's cursor goes to the row chosen in the search (its due
// date, name and number), the work table counting the numbers is empty
// again afterwards.
TEST_F(RegisterKeys, F2CountsANumberOnceAndStandsOnTheChosenInvoice) {
  ScriptedDialogs s;
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, DataVencto, ValorNF, "
       "ValorICMS, ValorVencto) VALUES (1, 5, 'ACME', 40, '2025-03-20', '2025-04-20', 30, 2, 7)");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, DataVencto, ValorNF, "
       "ValorICMS, ValorVencto) VALUES (1, 5, 'ACME', 40, '2025-03-21', '2025-04-21', 30, 2, 7)");
  Abre();
  for (const int dia : {20, 21}) {
    MesReferencia = 1;  // the search moves the register to the invoice's month
    f->CarregareCalcular();
    s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
      ASSERT_TRUE(t::Click(m.RadioButton2));
      t::Click(m.SpeedButton1);
    });
    s.Modal<TLocalizarNFEntradasForm1>([dia](TLocalizarNFEntradasForm1& l) {
      ASSERT_TRUE(t::Click(l.RadioButton1));
      t::Type(l.Edit1, "40");
      l.Busca();
      ASSERT_EQ(l.ZQuery1->RecordCount(), 2);
      ASSERT_TRUE(l.ZQuery1->Locate("DataEntrada", db::Value(Date{2025, 3, dia})));
      l.OK();
    });
    t::Key(f, VK_F2);
    EXPECT_EQ(MesReferencia, 3);
    EXPECT_EQ(f->ZQuery1->RecordCount(), 4);
    EXPECT_EQ(f->ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64(), 40);
    EXPECT_EQ(f->ZQuery1->FieldByName("DataVencto")->AsVariant().ToDate(), (Date{2025, 4, dia}));
    EXPECT_EQ(f->LabelTotal->Caption(), "Valor Total de Duplicatas à Pagar R$: 107,00");
    EXPECT_EQ(f->LabelICMS->Caption(), "Crédito de ICMS R$: 14,00");
    EXPECT_EQ(Sqlite("SELECT count(*) FROM NFEntradas"), "0");
  }
  s.ExpectAllUsed();
}

// F2's "Localizar FORNECEDOR para um novo lançamento" with the import page's
// supplier option: the supplier registry on the chosen supplier, the lookup
// result closed.
TEST_F(RegisterKeys, F2PositionsTheSupplierRegistryOnTheChosenSupplier) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (4, 'ALFA')");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (5, 'ACME')");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton9));
  ASSERT_TRUE(t::Click(f->RadioButton3));
  ASSERT_TRUE(t::Click(f->SpeedButton8));
  s.Modal<TMenuLocalizarNFEntradasForm1>([](TMenuLocalizarNFEntradasForm1& m) {
    ASSERT_TRUE(t::Click(m.RadioButton1));
    t::Click(m.SpeedButton1);
  });
  s.Modal<TNFEntradaLocFornecForm1>([](TNFEntradaLocFornecForm1& l) {
    t::Type(l.Edit1, "5");
    l.Busca();
    l.Close();
  });
  t::Key(f, VK_F2);
  ASSERT_TRUE(MD_Tb_Cad->ZTbCadFornecedores->Active());
  EXPECT_EQ(MD_Tb_Cad->ZTbCadFornecedores->FieldByName("CodFornecedor")->AsVariant().ToInt64(), 5);
  EXPECT_FALSE(MD->ZQuery1->Active());
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::purchases
