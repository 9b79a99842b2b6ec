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
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"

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

}  // namespace
}  // namespace quinvo::invoicing
