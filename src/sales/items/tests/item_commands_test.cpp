// The per-item commands on the work table the items grid shows: refusals,
// prefill, the current item or every item, and the amounts they compute.
#include "sales/items/forms/item_commands.h"

#include <gtest/gtest.h>

#include "core/company/company_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/work_item.h"
#include "sales/items/forms/tax_code_dialogs.h"

namespace quinvo::sales {
namespace {

using namespace quinvo::ui;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

class ItemCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    std::filesystem::create_directories(pasta_.Path() / "TMP");
    md_ = std::make_unique<TMD_SQLite>();
    itens_ = md_->TbVendasItensTMP;
    itens_->Open();
    antigo_ = vendas::Slots();
    texto_empresa_ = TextoEmpresa;
    Empresa({{"AliquotaPIS", "1,65"}, {"AliquotaCofins", "7,60"}, {"AliquotaPISEnt", "1,00"},
             {"AliquotaCofinsEnt", "3,00"}, {"AliquotaISS", "5,00"}, {"AliquotaPISISSQN", "0,65"}});
    Movimento("SAÍDA");
  }
  void TearDown() override {
    vendas::Slots() = antigo_;
    TextoEmpresa = texto_empresa_;
    itens_->Close();
    md_.reset();
    paths::ResetRoot();
  }
  void Empresa(std::initializer_list<std::pair<std::string_view, std::string>> campos) {
    std::vector<std::string> f(CamposTextoEmpresa().size());
    for (const auto& [coluna, valor] : campos) {
      for (const CampoEmpresa& c : CamposTextoEmpresa())
        if (c.coluna == coluna) f[c.numero - 1] = valor;
    }
    TextoEmpresa.clear();
    for (size_t i = 0; i < f.size(); ++i) TextoEmpresa += (i ? "|" : "") + f[i];
  }
  void Movimento(std::string m) {
    vendas::Slots().LerTelaVenda = [m] {
      vendas::TelaVenda t;
      t.Cliente.Movimento = m;
      return t;
    };
  }
  void Item(int lanc, const char* cst, const char* cfop, double total) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = lanc;
    i.CodGrupo = "01";
    i.CodProduto = "P" + std::to_string(lanc);
    i.CodSitTrib = cst;
    i.CFOP = cfop;
    i.ValorTotalItem = total;
    i.ValorPISVenda = 9;
    i.ValorCOFINSVenda = 9;
    vendas::AcrescentarItemTMP(*itens_, i);
  }
  std::vector<vendas::ItemVendaTMP> Linhas() { return vendas::LerItensTMP(*md_->FDConnection1); }

  db::testing::TempFolder pasta_{"quinvo-item-commands"};
  std::unique_ptr<TMD_SQLite> md_;
  db::Dataset* itens_ = nullptr;
  vendas::SlotsVenda antigo_;
  std::string texto_empresa_;
};

TEST_F(ItemCommandsTest, NoItemNoDialog) {
  ScriptedDialogs s;
  for (auto* comando : {&EditarIncluirCSTPISeCOFINS, &EditarIncluirCSTIPI, &EditarIncluirModBCICMSeICMSST,
                        &EditarIncluirMotDesICMSReducao, &EditarIncluirMotDesICMSST, &EditarIncluirDiferimentoFCPICMS,
                        &AplicarIVAnoProduto, &EditarIncluirDetalhesdoISSQN}) {
    s.ClearLog();
    comando(itens_);
    EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"É necessário lançar um produto!"});
  }
  EditarIncluirCSTIPI(nullptr);
  EXPECT_TRUE(s.Shown("É necessário lançar um produto!"));
}

TEST_F(ItemCommandsTest, PisCofinsRepeatedOnEveryItemWithItsOwnAmounts) {
  Item(1, "000", "5102", 100);
  Item(2, "000", "5.929", 200);
  Item(3, "000", "5102", 300);
  itens_->First();
  itens_->FieldByName("CSTPISCOFINS_NFe");  // the column exists
  // The posting's classification: PIS/COFINS due except on the third item.
  vendas::Slots().ClassificarItemPorCFOP = [&] {
    vendas::VendaAtual.CalcularPISCOFINSItem = itens_->FieldByName("NumeroLanc")->AsInteger() == 3 ? "N" : "S";
  };
  ScriptedDialogs s;
  s.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), "");
    Pick(f.ComboBox1, 0);  // 01
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn1);
  });
  EditarIncluirCSTPISeCOFINS(itens_);
  s.ExpectAllUsed();
  auto l = Linhas();
  ASSERT_EQ(l.size(), 3u);
  for (const auto& i : l) EXPECT_EQ(i.CSTPISCOFINS_NFe, "01|PIS=0|COFINS=0");
  EXPECT_DOUBLE_EQ(l[0].ValorPISVenda, 1.65);
  EXPECT_DOUBLE_EQ(l[0].ValorCOFINSVenda, 7.6);
  EXPECT_DOUBLE_EQ(l[1].ValorPISVenda, 9);  // 5.929 with code 01: kept
  EXPECT_DOUBLE_EQ(l[2].ValorPISVenda, 9);  // not due, not a zeroing code: kept
  EXPECT_EQ(itens_->FieldByName("NumeroLanc")->AsInteger(), 3);  // the cursor ends on the last item

  // Code 07 zeroes the 5.929 item; the stored code opens selected.
  itens_->First();
  itens_->Next();
  s.Modal<TVendasCSTPISCOFINSForm1>([](TVendasCSTPISCOFINSForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text().substr(0, 3), "01-");
    Pick(f.ComboBox1, 6);  // 07
    Click(f.BitBtn1);
  });
  EditarIncluirCSTPISeCOFINS(itens_);
  l = Linhas();
  EXPECT_EQ(l[1].CSTPISCOFINS_NFe, "07|PIS=0|COFINS=0");
  EXPECT_DOUBLE_EQ(l[1].ValorPISVenda, 0);
  EXPECT_DOUBLE_EQ(l[1].ValorCOFINSVenda, 0);
  EXPECT_EQ(l[0].CSTPISCOFINS_NFe, "01|PIS=0|COFINS=0");  // the others untouched
}

TEST_F(ItemCommandsTest, IpiByMovementAndTheXChangesNothing) {
  Item(1, "000", "1102", 100);
  itens_->Edit();
  itens_->FieldByName("CSTIPI_NFe")->SetAsString("49");
  itens_->Post();
  Movimento("ENTRADA");
  ScriptedDialogs s;
  s.Modal<TVendasCSTIPIForm1>([](TVendasCSTIPIForm1& f) {
    EXPECT_TRUE(f.CheckBox1->Visible());
    EXPECT_EQ(f.ComboBox1->Text(), "49-OUTRAS ENTRADAS");
    Pick(f.ComboBox1, 0);
    Type(f.ComboBox2, "999");
    Click(f.PanelClose);
  });
  EditarIncluirCSTIPI(itens_);
  EXPECT_EQ(Linhas()[0].CSTIPI_NFe, "49");
  EXPECT_EQ(Linhas()[0].cEnqIPI_NFe, "");

  s.Modal<TVendasCSTIPIForm1>([](TVendasCSTIPIForm1& f) {
    Pick(f.ComboBox1, 0);
    Type(f.ComboBox2, "1234");
    Click(f.BitBtn1);
  });
  EditarIncluirCSTIPI(itens_);
  EXPECT_EQ(Linhas()[0].CSTIPI_NFe, "00");
  EXPECT_EQ(Linhas()[0].cEnqIPI_NFe, "123");
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, BaseModalitiesDefaultToThreeAndFour) {
  Item(1, "030", "5102", 100);
  ScriptedDialogs s;
  s.Modal<TVendasModBCForm1>([](TVendasModBCForm1& f) {
    EXPECT_FALSE(f.ComboBox1->Enabled());  // ST only
    EXPECT_TRUE(f.ComboBox2->Enabled());
    EXPECT_EQ(f.ComboBox1->Text(), "3-VALOR DA OPERAÇÃO");
    EXPECT_EQ(f.ComboBox2->Text(), "4-MARGEM DE VALOR AGREGADO (%)");
    Click(f.BitBtn1);
  });
  EditarIncluirModBCICMSeICMSST(itens_);
  EXPECT_EQ(Linhas()[0].modBC_NFe, "3");
  EXPECT_EQ(Linhas()[0].modBCST_NFe, "4");
  EXPECT_EQ(OrigemChamada, "VLP1");
  OrigemChamada.clear();
}

TEST_F(ItemCommandsTest, ReliefGatesAndRepeat) {
  Item(1, "010", "5102", 100);
  Item(2, "0102", "5102", 100);
  Item(3, "290", "5102", 100);
  ScriptedDialogs s;
  itens_->First();
  EditarIncluirMotDesICMSReducao(itens_);
  EXPECT_TRUE(s.Shown("É necessário ter um CST relativo a desoneração de ICMS!"));
  itens_->Last();
  s.Modal<TVendasMotDesICMSForm1>([](TVendasMotDesICMSForm1& f) {
    Pick(f.ComboBox1, "07-SUFRAMA");
    ui::testing::Tick(f.CheckBox1);
    Click(f.BitBtn1);
  });
  EditarIncluirMotDesICMSReducao(itens_);
  // Repeated on every item, the one outside the gate included.
  EXPECT_EQ(Linhas()[0].MotDesICMS_NFe, "07");
  EXPECT_EQ(Linhas()[1].MotDesICMS_NFe, "07");
  EXPECT_EQ(Linhas()[2].MotDesICMS_NFe, "07");

  // Relieved ST: 010 is in its gate; letters as the amount store 0.
  itens_->First();
  s.Modal<TVendasMotDesonICMSSTForm1>([](TVendasMotDesonICMSSTForm1& f) {
    EXPECT_EQ(f.ComboBox1->Text(), "09-OUTROS");
    Type(f.Edit1, "ABC");
    Click(f.BitBtn1);
  });
  EditarIncluirMotDesICMSST(itens_);
  EXPECT_DOUBLE_EQ(Linhas()[0].vICMSSTDeson, 0);
  EXPECT_EQ(Linhas()[0].motDesICMSST, "09");
  itens_->First();
  itens_->Next();
  s.ClearLog();
  EditarIncluirDiferimentoFCPICMS(itens_);  // CSOSN 102 is not
  EXPECT_TRUE(s.Shown(kSomenteCodigosST));
  s.ExpectAllUsed();
}

TEST_F(ItemCommandsTest, IssqnOnlyForServiceCfopAndIvaKeptWhenEmpty) {
  Item(1, "000", "6933", 100);
  Item(2, "000", "5.933", 200);
  ScriptedDialogs s;
  itens_->First();
  EditarIncluirDetalhesdoISSQN(itens_);
  EXPECT_TRUE(s.Shown(kCFOPNaoServico));
  itens_->Last();
  s.Modal<TVendasISSQNForm1>([](TVendasISSQNForm1& f) {
    Pick(f.ComboBox1, "14.01");
    Pick(f.ComboBox2, "2-RETIDA");
    Pick(f.ComboBox3, "1-EXIGÍVEL");
    Click(f.BitBtn1);
  });
  EditarIncluirDetalhesdoISSQN(itens_);
  const auto l = Linhas();
  EXPECT_EQ(l[1].CodListaServISSQN, "14.01");
  EXPECT_EQ(l[1].CodServicoISS, "2-RETIDA");
  EXPECT_EQ(l[1].IndExigISS, 1);
  EXPECT_DOUBLE_EQ(l[1].ValorISSQN, 10);
  EXPECT_DOUBLE_EQ(l[1].ValorPISISSQN, 1.3);
  EXPECT_DOUBLE_EQ(l[1].ValorCOFINSISSQN, 0);  // no issuer rate

  s.Modal<TVendasAplicarIVAForm1>([](TVendasAplicarIVAForm1& f) { Click(f.BitBtn1); });
  s.Modal<TVendasAplicarIVAForm1>([](TVendasAplicarIVAForm1& f) {
    Type(f.Edit1, "40.5");
    Click(f.BitBtn1);
  });
  AplicarIVAnoProduto(itens_);
  EXPECT_DOUBLE_EQ(Linhas()[1].AliquotaIVAVenda, 0);
  AplicarIVAnoProduto(itens_);
  EXPECT_DOUBLE_EQ(Linhas()[1].AliquotaIVAVenda, 40.5);
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales
