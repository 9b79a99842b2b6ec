/*
 * Gives each test a fresh folder and database before its body and takes them down after it, so
 * that file and table checks start from a known state. SetUp clears the folder, points the path
 * module at it, opens the tables and selects company 1; TearDown undoes this in reverse and leaves
 * the folder on disk until the next run of that test. The seeding and reading helpers all go
 * through the one connection owned by the fixture, so they work only between those two calls.
 */
#pragma once
// An embedded database with the tables the NF-e operations touch, a private
// root folder and helpers to fill a posted sale and to read values back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {

namespace fs = std::filesystem;

inline fs::path Saida(const std::string& area) { return quinvo::test_output::Folder("fiscal-ops/" + area); }

// Expands to bare, comma-separated literals so that it can stand inside the braces of an
// initializer list.
#define QUINVO_TABELAS_OPERACOES                                                                                    \
  "Vendas", "VendasItens", "CtrlPedidos", "ComissaoVend", "ContaCorrente", "ContaCorrenteDoc", "CadProdutos",      \
      "CadProdutosComp", "CadProdutosBaixaExtra", "MovEstoque", "MovEstoqueItens", "CtrlFaturamento",               \
      "CadClientesInfCom", "NumeroPedOSVendasDisp", "VendasChaveProtNFe", "VendasXMLNFe", "VendasXMLNFeCan",       \
      "VendasXMLNFeCCe", "VendasCCe", "NumeroCC", "NumeroInutil", "VendasTransp", "CadClientes", "CadEmail",        \
      "CadEmailDig", "CadTransportadora", "CadTransportadorasContatosExt", "CadClientesContatosExt", "Customizacao", \
      "VendasItensServRec"

// Base must derive from ::testing::Test; its own set-up runs before this one and its tear-down
// after.
template <class Base>
class BancoOperacoesT : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // A skip raised in Base::SetUp returns only from that function, so it is checked again here.
    // GoogleTest still calls TearDown after a skip, where resetting the empty banco_ does nothing.
    if (this->IsSkipped()) return;
    raiz_ = Saida("root") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "TMP");
    // The receipt folder, made with the program's folder tree at start.
    fs::create_directories(raiz_ / "PDF" / "Recibo");
    paths::SetRoot(raiz_);
    banco_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{QUINVO_TABELAS_OPERACOES});
    // The rows seeded below carry CodEmpresa 1 to match.
    CodEmpresaAtual = 1;
  }
  void TearDown() override {
    banco_.reset();
    paths::ResetRoot();
    CodEmpresaAtual = 0;
    Base::TearDown();
  }
  db::Connection& Conn() { return banco_->Conexao(); }
  void Exec(const std::string& sql, std::initializer_list<db::Value> v = {}) { registries::sql::Run(Conn(), sql, v); }
  // Reads the first column of the first row. No row, NULL and empty text all come back as "", so
  // an expected "" does not prove that the row exists.
  std::string Texto(const std::string& sql, std::initializer_list<db::Value> v = {}) {
    auto r = registries::sql::First(Conn(), sql, v);
    return r && !(*r)[0].IsNull() ? registries::sql::Text((*r)[0]) : std::string();
  }
  // No row and NULL both give 0.0, the same as a stored zero.
  double Numero(const std::string& sql, std::initializer_list<db::Value> v = {}) {
    auto r = registries::sql::First(Conn(), sql, v);
    return r && !(*r)[0].IsNull() ? (*r)[0].ToDouble() : 0.0;
  }
  // Every row of the tables a reversal touches, as text: equal before and
  // after an interrupted reversal.
  std::string Retrato() {
    std::string s;
    // A change in a table left out of this list, such as VendasItens, does not show in the
    // comparison.
    for (const char* t : {"CtrlPedidos", "ComissaoVend", "ContaCorrente", "ContaCorrenteDoc", "CadProdutos",
                          "MovEstoque", "MovEstoqueItens", "CtrlFaturamento", "CadClientesInfCom",
                          "NumeroPedOSVendasDisp", "Vendas"}) {
      s += std::string(t) + ":";
      for (const auto& row : registries::sql::All(Conn(), std::string("SELECT * FROM ") + t)) {
        // The "~" keeps NULL apart from empty text: a row of 1, NULL and '' becomes "1,~,,;".
        for (const auto& v : row) s += (v.IsNull() ? std::string("~") : v.ToText()) + ",";
        s += ";";
      }
      s += "\n";
    }
    return s;
  }
  // A sale of NF-e 123 posted from order 57 (state "NFPD") for client 10:
  // three installments 123A-123C and entries 123N and 123 that are not
  // its own, a product taking stock with an extra product (2 per unit), a
  // product that does not take stock, a movement header of the first.
  int VendaPostada(const std::string& situacao = "NFPD") {
    auto r = registries::sql::First(
        Conn(),
        "INSERT INTO Vendas (CodEmpresa, NumeroNFe, NumeroCli, TotalGeral, Situacao, NumeroPedOS, DataEmissao, Nome, "
        "TipoNF) VALUES (1, 123, 10, 300, ?, 57, ?, 'CLIENTE EXEMPLO', 'S') RETURNING NumeroVenda",
        {situacao, Date{2026, 3, 10}});
    // The generated key ties the commission, items and billing rows below to this sale.
    const int venda = registries::sql::Int((*r)[0]);
    Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFe, NumeroCli, TotalGeral, Situacao, DataEmissao) "
         "VALUES (1, 100, 10, 50, 'NF', ?)",
         {Date{2026, 2, 1}});
    // These two rows carry sale numbers 900 and 901, not the new key: the first shares only the
    // note number 123, the second belongs to note 124.
    Exec("INSERT INTO CtrlPedidos (CodEmpresa, NumeroNF, NumeroVenda) VALUES (1, 123, 900)");
    Exec("INSERT INTO CtrlPedidos (CodEmpresa, NumeroNF, NumeroVenda) VALUES (1, 124, 901)");
    Exec("INSERT INTO ComissaoVend (NumeroVenda, CodVendedor, ValorComissao) VALUES (?, 1, 15)", {venda});
    int lanc = 1;
    for (const char* doc : {"123A", "123B", "123C", "123N", "123"}) {
      // The three installments of 100 add up to the sale's 300; with 123N and 123 the five credits
      // come to 500.
      Exec("INSERT INTO ContaCorrente (NumLancamento, CodEmpresa, NumDocumento, Credito) VALUES (?, 1, ?, 100)",
           {lanc, doc});
      Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, NumDocumento) VALUES (?, 1, ?)", {lanc, doc});
      ++lanc;
    }
    // Stock as it stands after posting. Giving back the 3 units sold takes P1 from 7 to 10 and its
    // extra X1 from -10 to -4 (3 x 2 = 6), while P2 stays at 4.
    Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('1', 'P1', 7)");
    Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('1', 'P2', 4)");
    Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('9', 'X1', -10)");
    Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('1', 'P1', 'S')");
    Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('1', 'P2', 'N')");
    Exec("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
         "VALUES ('1', 'P1', '9', 'X1', 2)");
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
         "ValorUnitItem, ValorTotalItem) VALUES (?, 1, '1', 'P1', 'PARAFUSO', 3, 50, 150)",
         {venda});
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
         "ValorUnitItem, ValorTotalItem) VALUES (?, 2, '1', 'P2', 'ARRUELA', 1, 150, 150)",
         {venda});
    Exec("INSERT INTO MovEstoque (CodGrupo, CodProduto, Descricao, Tipo, Observacao) "
         "VALUES ('1', 'P1', 'PARAFUSO', 'E', 'ENTRADA')");
    Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, ValorFat) VALUES (?, 10, 1, 300)", {venda});
    // The last purchase is this sale's 300; the accumulated 350 adds the 50 of note 100 from
    // February.
    Exec("INSERT INTO CadClientesInfCom (CodCliente, ValorUltCompra, ValorMaiorAcum) VALUES (10, 300, 350)");
    return venda;
  }

  fs::path raiz_;
  // A pointer, so that the database can open after Base::SetUp and close before Base::TearDown.
  std::unique_ptr<tabledata::BancoTeste> banco_;
};
using BancoOperacoes = BancoOperacoesT<::testing::Test>;

}  // namespace quinvo::invoicing::operations::test
