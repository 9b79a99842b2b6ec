// The Dremvat quality certificates: the rows of an invoiced sale's items,
// stored once per item, and the one landscape page of the certificate.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <algorithm>
#include <variant>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "editions/dremvat/data/cert_data.h"
#include "editions/dremvat/forms/dremvat_forms.h"
#include "platform/report/sinks.h"
#include "system_tools/forms/customizacao_form.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::editions::dremvat {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

class DremvatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"Vendas", "VendasItens", "VendasComp"});
    CodEmpresaAtual = 1;
    TextoEmpresa = "1|METAIS DREMVAT LTDA|DREMVAT|12.345.678/0001-90|123.456|||SP||SOROCABA||RUA DO ACO|500||"
                   "DISTRITO|18000-000|15|3222-1000";
    for (const char* sql :
         {"insert into Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Nome, DataEmissao) values (10, 1, 555, 'FUNDICAO "
          "BETA', '2026-03-02')",
          "insert into Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Nome, DataEmissao) values (11, 2, 555, 'OUTRA "
          "EMPRESA', '2026-03-02')",
          "insert into VendasComp (NumeroVenda, NumPedido) values (10, 'PC-77')",
          "insert into VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, Quantidade) "
          "values (10, 1, 'A', 'BARRA-1', 'BARRA REDONDA 1020', 'KG', 100)",
          "insert into VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, Quantidade) "
          "values (10, 2, 'A', 'CHAPA-2', 'CHAPA 1045', 'KG', 50)",
          "insert into VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, Quantidade) "
          "values (10, 3, 'A', 'CHAPA-2', 'CHAPA 1045', 'KG', 25)"})
      db_->Executa(sql);
  }
  void TearDown() override {
    TextoEmpresa.clear();
    db_.reset();
  }
  int Count(const std::string& sql) {
    auto st = db_->Conexao().Prepare(sql);
    st->Execute();
    std::vector<db::Value> r;
    return st->Fetch(r) ? static_cast<int>(r[0].ToInt64()) : -1;
  }
  static void VaiPara(TVendasCertQualitDremvatForm1& f, int lanc) {
    ASSERT_TRUE(f.ZQyVendasItens->Locate("NumeroLanc", {db::Value(lanc)}));
    f.DataSource1DataChange();
  }
  // The form shown with the sale of NF-e 555 searched.
  static TVendasCertQualitDremvatForm1* NaNota555() {
    auto* f = new TVendasCertQualitDremvatForm1(nullptr);
    f->Show();
    ui::testing::Type(f->Edit23, "555");
    Click(f->SpeedButton3);
    return f;
  }
  // The certificate of NF-e 555 as "Imprimir" previews it.
  static report::Document CertificadoDaNota555(ScriptedDialogs& dialogs) {
    auto* f = NaNota555();
    report::Document doc;
    dialogs.Modal<TRelatCertQualitDremvatForm1>([&doc](TRelatCertQualitDremvatForm1& r) {
      doc = r.Doc();
      r.Close();
    });
    Click(f->SpeedButton4);
    f->Close();
    delete f;
    return doc;
  }
  std::unique_ptr<tabledata::BancoTeste> db_;
};

TEST_F(DremvatTest, StoringTwiceUpdatesTheItemsRowAndItemsOfOneProductKeepTheirOwn) {
  ScriptedDialogs dialogs;
  auto* f = new TVendasCertQualitDremvatForm1(nullptr);
  f->Show();
  EXPECT_EQ(f->PanelBlue->Caption(), "   Certificado de Qualidade");
  ui::testing::Type(f->Edit23, "555");
  // The table is the customization's: the search only reads, and on a
  // database without it the database's error shows.
  EXPECT_THROW(f->SpeedButton3Click(), std::exception);
  EXPECT_EQ(Count("select count(*) from rdb$relations where rdb$relation_name = 'VENDASCERTQUALIDADE'"), 0);
  system_tools::CriaVendasCertQualidade(db_->Conexao());
  Click(f->SpeedButton3);
  ASSERT_EQ(f->ZQyVendasItens->RecordCount(), 3);  // the company in use's sale only
  VaiPara(*f, 2);
  ui::testing::Type(f->Edit[1], "sae 1045");
  Click(f->SpeedButton1);  // no heat number: nothing
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade"), 0);
  EXPECT_TRUE(dialogs.Log().empty());
  // A heat number of blanks is filled: the row is stored.
  ui::testing::Type(f->Edit[2], "  ");
  Click(f->SpeedButton1);
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade where NumeroLanc = 2"), 1);
  ui::testing::Type(f->Edit[2], "c-100");
  ui::testing::Type(f->Edit[4], "0,45");
  f->Memo1->SetText("LOTE APROVADO");
  Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  ui::testing::Type(f->Edit[2], " c-101");
  Click(f->SpeedButton1);
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade where NumeroLanc = 2"), 1);
  // Stored as typed, the leading blank too.
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade where NumeroLanc = 2 and CorridaQG = ' C-101' and "
                  "Especificacao = 'SAE 1045'"),
            1);
  // The other line of the same product: a row of its own, and empty fields until then.
  VaiPara(*f, 3);
  EXPECT_TRUE(f->Edit[1]->Text().empty());
  ui::testing::Type(f->Edit[1], "sae 1045");
  ui::testing::Type(f->Edit[2], "c-300");
  Click(f->SpeedButton1);
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade where CodProduto = 'CHAPA-2'"), 2);
  VaiPara(*f, 2);
  EXPECT_EQ(f->Edit[2]->Text(), " C-101");
  EXPECT_EQ(f->Memo1->Text(), "LOTE APROVADO");
  EXPECT_TRUE(ui::testing::Grab(f, (report::testing::TestOutput("screens") / "VendasCertQualitDremvatForm1.png").string()));
  // Deleting asks first.
  dialogs.Question("Confirma a exclusão?").Cancel();
  Click(f->SpeedButton2);
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade"), 2);
  dialogs.Question("Confirma a exclusão?");
  Click(f->SpeedButton2);
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade where NumeroLanc = 2"), 0);
  EXPECT_TRUE(f->Edit[2]->Text().empty());
  // A number that is not one is refused, naming the box.
  ui::testing::Type(f->Edit23, "55x");
  EXPECT_THROW(f->SpeedButton3Click(), std::exception);
  // Blanks are no empty box: the converter refuses them and the sale stays.
  const bool aberta = f->ZQyVendasItens->Active();
  ui::testing::Type(f->Edit23, "   ");
  EXPECT_THROW(f->SpeedButton3Click(), std::exception);
  EXPECT_EQ(f->ZQyVendasItens->Active(), aberta);
  // The sale through the sales module, the item's row through the main
  // module's scratch query; closing clears it and frees the form's module.
  EXPECT_EQ(f->ZQyVendasItens, MD_Tb_Vend->ZQyVendasItens);
  EXPECT_EQ(f->ZQuery5, MD->ZQuery5);
  EXPECT_NE(MD->ZQuery5->SQL.Text().find("FROM VendasCertQualidade"), std::string::npos);
  ASSERT_NE(MD_Dremvat, nullptr);
  f->Close();
  EXPECT_FALSE(MD->ZQuery5->Active());
  EXPECT_TRUE(MD->ZQuery5->SQL.Text().empty());
  EXPECT_FALSE(MD_Tb_Vend->ZQyVendasItens->Active());
  EXPECT_EQ(MD_Dremvat, nullptr);
  delete f;
}

// A sale whose items are gone shows no certificate data: the fields of the
// sale looked at before are emptied.
TEST_F(DremvatTest, ASaleWithoutItemsShowsNoDataOfTheSaleBefore) {
  ScriptedDialogs dialogs;
  db_->Executa("insert into Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Nome, DataEmissao) values (12, 1, 556, "
               "'FUNDICAO GAMA', '2026-03-03')");
  system_tools::CriaVendasCertQualidade(db_->Conexao());
  ValoresCert v{};
  v[0] = "SAE 1045";
  v[1] = "C-222";
  GravaCertificado(db_->Conexao(), {10, 1, "A", "BARRA-1"}, v);
  auto* f = NaNota555();
  VaiPara(*f, 1);
  ASSERT_EQ(f->Edit[1]->Text(), "SAE 1045");
  f->Edit23->SetText("556");
  Click(f->SpeedButton3);
  EXPECT_EQ(f->ZQyVendasItens->RecordCount(), 0);
  EXPECT_TRUE(f->Edit[1]->Text().empty());
  EXPECT_TRUE(f->Edit[2]->Text().empty());
  f->Close();
  delete f;
}

// A box takes 32 letters; an accented capital is two bytes, and the stored
// value keeps all 32 letters, none of them cut in two.
TEST_F(DremvatTest, AThirtyTwoLetterValueWithAccentsIsStoredWhole) {
  ScriptedDialogs dialogs;
  system_tools::CriaVendasCertQualidade(db_->Conexao());
  auto* f = NaNota555();
  VaiPara(*f, 1);
  const std::string especificacao = "ESPECIFICAÇÃO TÉCNICA NÚMERO 0001";  // 33 letters: the box keeps 32
  ui::testing::Type(f->Edit[1], especificacao);
  ASSERT_EQ(f->Edit[1]->Text(), "ESPECIFICAÇÃO TÉCNICA NÚMERO 000");
  ui::testing::Type(f->Edit[2], "CORRIDA ÁÉÍÓÚ ÇÃÕ 12345678901234");  // 32 letters, 40 bytes
  Click(f->SpeedButton1);
  EXPECT_EQ(Count("select count(*) from VendasCertQualidade where NumeroLanc = 1 and "
                  "Especificacao = 'ESPECIFICAÇÃO TÉCNICA NÚMERO 000' and CorridaQG = 'CORRIDA ÁÉÍÓÚ ÇÃÕ 12345678901234'"),
            1);
  VaiPara(*f, 2);
  VaiPara(*f, 1);
  EXPECT_EQ(f->Edit[2]->Text(), "CORRIDA ÁÉÍÓÚ ÇÃÕ 12345678901234");
  f->Close();
  delete f;
}

// The customization makes the table with plain names; a table an earlier
// version made with quoted element names is read and written all the same.
TEST_F(DremvatTest, TheValuesGoToThePlainColumnsAndToTheQuotedOnesOfAnOlderTable) {
  for (bool antiga : {false, true}) {
    SCOPED_TRACE(antiga ? "quoted" : "plain");
    if (antiga) {
      db_->Executa("drop table VendasCertQualidade");
      std::string cols = "NumeroVenda INTEGER, NumeroLanc INTEGER, CodGrupo CHAR(16), CodProduto CHAR(32)";
      for (int i = 0; i < kValores - 1; ++i)
        cols += std::string(", ") + (i >= 3 ? "\"" + std::string(kColunasCert[i]) + "\"" : kColunasCert[i]) +
                " CHAR(32)";
      db_->Executa("create table VendasCertQualidade (" + cols + ", Nota BLOB SUB_TYPE 1 SEGMENT SIZE 80)");
    } else {
      system_tools::CriaVendasCertQualidade(db_->Conexao());
      EXPECT_EQ(Count("select count(*) from rdb$relation_fields where rdb$relation_name = 'VENDASCERTQUALIDADE' "
                      "and rdb$field_name in ('SI', 'LIMESC', 'ALONGAMENTO')"),
                3);
    }
    ValoresCert v{};
    v[0] = "SAE 1045";
    v[4] = "0,22";   // Si
    v[17] = "310";   // LimEsc
    GravaCertificado(db_->Conexao(), {10, 2, "A", "CHAPA-2"}, v);
    v[4] = "0,25";
    GravaCertificado(db_->Conexao(), {10, 2, "A", "CHAPA-2"}, v);
    db::Query q(nullptr, "ZQuery5");
    q.SetConnection(&db_->Conexao());
    auto lido = LeCertificado(q, {10, 2, "A", "CHAPA-2"});
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ((*lido)[4], "0,25");
    EXPECT_EQ((*lido)[17], "310");
    EXPECT_EQ(Count("select count(*) from VendasCertQualidade"), 1);
  }
}

TEST_F(DremvatTest, TheCertificateIsOneLandscapePageWithTheRowsFacingTheItems) {
  ScriptedDialogs dialogs;
  // Only the second of three items has data: it prints on the first line.
  ValoresCert v{};
  v[0] = "SAE 1045";
  v[1] = "C-222";
  v[3] = "0,47";
  v[22] = std::string(300, 'N');
  system_tools::CriaVendasCertQualidade(db_->Conexao());
  GravaCertificado(db_->Conexao(), {10, 2, "A", "CHAPA-2"}, v);
  auto* f = NaNota555();
  // "Imprimir" opens the certificate's preview.
  report::Document doc;
  dialogs.Modal<TRelatCertQualitDremvatForm1>([&doc](TRelatCertQualitDremvatForm1& r) {
    EXPECT_EQ(r.Caption(), "Relatório de Certificado de Qualidade");
    EXPECT_EQ(r.PageCount(), 1);
    EXPECT_TRUE(ui::testing::Grab(&r, (report::testing::TestOutput("screens") / "RelatCertQualitDremvatForm1.png").string()));
    doc = r.Doc();
    r.Close();
  });
  VaiPara(*f, 2);
  ui::testing::Type(f->Edit[3], "x-1");  // typed, not stored yet
  Click(f->SpeedButton4);
  // The client's order came through the sales module; the item and what was
  // typed stay as they were.
  EXPECT_NE(MD_Tb_Vend->ZQyVendasComp->SQL.Text().find("FROM VendasComp"), std::string::npos);
  EXPECT_EQ(f->ZQyVendasItens->FieldByName("NumeroLanc")->AsInteger(), 2);
  EXPECT_EQ(f->Edit[3]->Text(), "X-1");
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_TRUE(doc.pages[0].Landscape());
  const auto pdf = report::testing::TestOutput("editions/PDF") / "certificado-dremvat.pdf";
  report::WritePdfFile(doc, pdf.string());
  const std::string texto = report::testing::PdfText(pdf.string());
  for (const char* t : {"CERTIFICAMOS QUE TODO MATERIAL FORNECIDO FOI FABRICADO", "PC-77", "FUNDICAO BETA",
                        "CERTIFICADO DE QUALIDADE", "SAE 1045", "C-222", "BARRA REDONDA 1020", "METAIS DREMVAT LTDA"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  f->Close();
  delete f;
}

// The item's quantity and the sale's date print as the machine writes
// numbers and short dates.
TEST_F(DremvatTest, TheQuantitiesAndTheDatePrintInTheMachinesFormat) {
  ScriptedDialogs dialogs;
  db_->Executa("update VendasItens set Quantidade = 12.5 where NumeroVenda = 10 and NumeroLanc = 1");
  system_tools::CriaVendasCertQualidade(db_->Conexao());
  const std::pair<QLocale, std::vector<std::string>> casos[] = {
      {report::testing::MaquinaBrasileira(), {"12,5", "02/03/2026"}},
      {report::testing::MaquinaAmericana(), {"12.5", QLocale(QLocale::English, QLocale::UnitedStates)
                                                         .toString(QDate(2026, 3, 2), QLocale::ShortFormat)
                                                         .toStdString()}}};
  for (const auto& [local, esperados] : casos) {
    SCOPED_TRACE(local.name().toStdString());
    report::testing::LocalDaMaquina maquina(local);
    const report::Document doc = CertificadoDaNota555(dialogs);
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<std::string> linhas;
    for (const report::DrawOp& op : doc.pages[0].ops)
      if (const auto* t = std::get_if<report::TextOp>(&op)) linhas.insert(linhas.end(), t->lines.begin(), t->lines.end());
    for (const std::string& e : esperados) EXPECT_NE(std::find(linhas.begin(), linhas.end(), e), linhas.end()) << e;
  }
}

TEST_F(DremvatTest, TheWideLogoStaysInsideTheHeaderAboveTheClientBand) {
  ScriptedDialogs dialogs;
  // A company whose quotes' logo (field 26) exists and whose wide-logo
  // setting (field 51) is on.
  const auto png = report::testing::TestOutput("editions") / "logo-dremvat.png";
  QImage logo(330, 100, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save(QString::fromStdString(png.string())));
  std::vector<std::string> campos = {"1", "METAIS DREMVAT LTDA", "DREMVAT", "12.345.678/0001-90", "123.456", "", "",
                                     "SP", "", "SOROCABA", "", "RUA DO ACO", "500", "", "DISTRITO", "18000-000", "15",
                                     "3222-1000"};
  campos.resize(60);
  campos[25] = png.string();
  campos[50] = "Sim";
  TextoEmpresa.clear();
  for (size_t i = 0; i < campos.size(); ++i) TextoEmpresa += (i ? "|" : "") + campos[i];
  system_tools::CriaVendasCertQualidade(db_->Conexao());
  const report::Document doc = CertificadoDaNota555(dialogs);
  ASSERT_EQ(doc.pages.size(), 1u);
  const report::ImageOp* img = nullptr;
  const report::TextOp* cliente = nullptr;
  for (const report::DrawOp& op : doc.pages[0].ops) {
    if (const auto* i = std::get_if<report::ImageOp>(&op)) img = i;
    if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->lines.empty() && t->lines[0] == "CLIENTE:") cliente = t;
  }
  ASSERT_NE(img, nullptr);
  ASSERT_NE(cliente, nullptr);
  // The box of 330 by 100 units at left 194, top 38 (a unit is 0.254 mm),
  // from the page's top margin.
  EXPECT_NEAR(img->rect.x, 10 + 194 * 0.254, 0.01);
  EXPECT_NEAR(img->rect.y, 10 + 38 * 0.254, 0.01);
  EXPECT_NEAR(img->rect.w, 330 * 0.254, 0.01);
  EXPECT_NEAR(img->rect.h, 100 * 0.254, 0.01);
  EXPECT_LT(img->rect.Bottom(), cliente->rect.y);
}

}  // namespace
}  // namespace quinvo::editions::dremvat
