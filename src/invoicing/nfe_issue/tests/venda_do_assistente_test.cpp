// The wizard's sale as the build reads it: the staged items with their
// tax-reform rows from the work database and the lookups on the company
// database.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/testing/md_test_database.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "platform/db/query.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/forms/aliquota_form.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::invoicing {
namespace {

struct Assistente : md_testing::BancoDoModulo {
  std::unique_ptr<TMD_SQLite> trabalho;
  void SetUp() override {
    std::filesystem::create_directories(paths::Resolve("C:\\Quinvo\\TMP"));
    trabalho = std::make_unique<TMD_SQLite>();
    MD_SQLite = trabalho.get();
    vendas::VendaAtual.NumeroDocumentoVenda = "321";
    CodEmpresaAtual = 1;
  }
  void TearDown() override {
    MD_SQLite = nullptr;
    trabalho.reset();
  }
  void ExecutaTrabalho(const std::string& sql) {
    db::Query q(nullptr);
    q.SetConnection(trabalho->FDConnection1);
    q.SQL = sql;
    q.ExecSQL();
  }
};

TEST_F(Assistente, ItemsWithTheirTaxReformRowsAndTheLookups) {
  vendas::ItemVendaTMP l;
  l.NumeroLanc = 1;
  l.CodGrupo = "01";
  l.CodProduto = "P1";
  l.Descricao = "Parafuso";
  l.CodSitTrib = "000";
  l.CFOP = "5.102";
  l.Quantidade = 2;
  l.ValorUnitItem = 5;
  l.ValorTotalItem = 10;
  l.DataDoc_Imp = Date{2026, 3, 1};
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, l);
  ExecutaTrabalho(
      "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, CST, cClassTrib, gIBSUF_pIBSUF, cAtivSN) "
      "VALUES (1, '01', 'P1', '000', '000001', 0.1, '01')");
  // The firm's own registry: one nature, in place of the list a new database brings.
  Executa("DELETE FROM NatOperacao");
  Executa("INSERT INTO NatOperacao (CodFiscalOP, NatOperacao) VALUES ('5.102', 'VENDA DE MERCADORIA')");

  VendaNFe v = VendaDoAssistente();
  EXPECT_EQ(v.NumeroDocumentoVenda, "321");
  ASSERT_EQ(v.Itens.size(), 1u);
  EXPECT_EQ(v.Itens[0].CodProduto, "P1");
  EXPECT_DOUBLE_EQ(v.Itens[0].ValorTotalItem, 10.0);
  EXPECT_EQ(v.Itens[0].DataDoc_Imp, "01/03/2026");
  ASSERT_TRUE(v.Itens[0].IBSCBS.has_value());
  EXPECT_EQ(v.Itens[0].IBSCBS->cClassTrib, "000001");
  EXPECT_DOUBLE_EQ(v.Itens[0].IBSCBS->gIBSUF_pIBSUF, 0.1);
  EXPECT_FALSE(v.Itens[0].IS.has_value());
  EXPECT_EQ(v.NatOperacao("5.102"), "VENDA DE MERCADORIA");
  EXPECT_EQ(v.NatOperacao("6.102"), "");
  EXPECT_FALSE(v.NumeroNFeEmUso("321"));
  EXPECT_FALSE(v.IBPT("73181500").has_value());
}

TEST_F(Assistente, TheCFOPOfSeveralIsPickedInItsDialog) {
  ui::testing::ScriptedDialogs s;
  sales::TVendasSelecionarCFOPForm1::CFOPsDosItens = [] { return std::vector<std::string>{"5.102", "5.405"}; };
  s.Modal<sales::TVendasSelecionarCFOPForm1>([](sales::TVendasSelecionarCFOPForm1& f) {
    f.ComboBox1->SetText("5.405");
    f.SetModalResult(ui::mrOk);
    f.Close();
  });
  const VendaNFe v = VendaDoAssistente();
  ASSERT_TRUE(v.SelecionarCFOP);
  EXPECT_EQ(v.SelecionarCFOP(), "5.405");
  EXPECT_EQ(OrigemChamada, "VWS");
  sales::TVendasSelecionarCFOPForm1::CFOPsDosItens = nullptr;
  OrigemChamada.clear();
  s.ExpectAllUsed();
}

TEST_F(Assistente, TheDetailsPageReachesTheSale) {
  vendas::Slots().LerTelaVenda = [] {
    vendas::TelaVenda t;
    auto& d = t.DetalhesNFe;
    d.existe = true;
    d.IndPresenca = "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET";
    d.IndIntermediador = "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS";
    d.FormaPagamento = "17-PAGAMENTO INSTANTÂNEO PIX";
    d.tpEnteGov = "2-ESTADO ";
    d.perRedAliqGov = "10,5";
    d.tpOpEnteGov = "1-FORNECIMENTO ";
    d.Pais = "02496 ESTADOS UNIDOS";
    d.UFEmbarque = "SP";
    d.LocalEmbarque = "PORTO DE SANTOS";
    d.IdEstrangeiro = "P1234567";
    return t;
  };
  const VendaNFe v = VendaDoAssistente();
  vendas::Slots().LerTelaVenda = nullptr;
  EXPECT_EQ(v.IndPresenca, "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET");
  EXPECT_EQ(v.IndIntermediador, "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS");
  EXPECT_EQ(v.FormaPagamento, "17-PAGAMENTO INSTANTÂNEO PIX");
  EXPECT_EQ(v.tpEnteGov + v.perRedAliqGov + v.tpOpEnteGov, "2-ESTADO 10,51-FORNECIMENTO ");
  EXPECT_EQ(v.Pais, "02496 ESTADOS UNIDOS");
  EXPECT_EQ(v.UFEmbarque + "|" + v.LocalEmbarque + "|" + v.IdEstrangeiro, "SP|PORTO DE SANTOS|P1234567");
}

}  // namespace
}  // namespace quinvo::invoicing
