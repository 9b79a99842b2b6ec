/*
 * Gives the suites derived from it one shared database and short static helpers that run SQL and
 * hand results back as text. The table list goes to the database's constructor and also drives the
 * emptying in SetUp, so both work on the same set. The helpers reach the database through db_,
 * which is set only between SetUpTestSuite and TearDownTestSuite.
 */
#pragma once
// The incoming invoices' test database: the register, its downloaded
// documents, the current account and the lists of the entry, made once for
// the suite and emptied before each test; company 1 stored and loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "registries/common/sql_rows.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::purchases::testing {

// A table that a test writes to has to be listed here, or its rows outlive the test and spoil the
// counts of the next one.
inline const std::initializer_list<std::string_view> kTabelas = {
    "NFEntradas",   "NFEntradasICMS", "NFEntradasItens",   "NFEntradasBaixadas", "NFEntradasBaixadasXML",
    "ContaCorrente", "CadBancos",     "CadCodPlanoContas", "NatOperacao",        "Vendas",
    "VendasItens",  "CadFornecedores", "CadClientes", "NFEntradasidDFe", "ManifestacaoProd", "CadProdutosFornec",
    "CadProdutos", "CTEntradasBaixadas", "CTEntradasBaixadasXML", "CTEntradasIDDFE", "CadTransportadora", "CadEmail", "CadEmailDig", "CadProdutosComp", "CadProdutosFiscal", "MovEstoque", "MovEstoqueItens", "CadGrupos", "Customizacao", "CadEmpresas", "VendasChaveProtNFe", "VendasXMLNFe", "VendasXMLNFeCan", "VendasXMLNFeCCe", "VendasCCe", "CadModulos"};

// A distribution query's rejection: "Rejeição: ", the status, two line
// breaks and a reason that is not empty.
inline ::testing::AssertionResult EhRejeicao(const std::string& texto, int cStat) {
  const std::string prefixo = "Rejeição: " + std::to_string(cStat) + "\n\n";
  // The strict size comparison refuses a text that ends right after the line breaks: "Rejeição:
  // 138" with its two breaks and nothing more fails.
  if (texto.size() > prefixo.size() && texto.compare(0, prefixo.size(), prefixo) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not a rejection " << cStat << " with its reason: \"" << texto << "\"";
}

class IncomingDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new tabledata::BancoTeste(kTabelas); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    for (auto t : kTabelas) db_->Executa("DELETE FROM " + std::string(t));
    // The loop above has just emptied CadBancos and CadEmpresas, so the bank and the company go in
    // again after it.
    db_->Executa("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (5, '001', 'BANCO DO BRASIL')");
    company_testing::MantemReforma([] { company_testing::GravaECarregaEmpresa(Conn()); });
  }

  static db::Connection& Conn() { return db_->Conexao(); }
  static void Exec(const std::string& s) { db_->Executa(s); }
  // A null field adds no text, so a row of two nulls reads "|".
  static std::string Join(const registries::sql::Row& r) {
    std::string s;
    for (size_t i = 0; i < r.size(); ++i) s += (i ? "|" : "") + registries::sql::Text(r[i]);
    return s;
  }
  // Reads the first row only; "<no row>" keeps a missing row apart from a null field, which reads
  // as empty.
  static std::string Value(const std::string& q) {
    auto r = registries::sql::First(Conn(), q);
    return r ? Join(*r) : "<no row>";
  }
  static std::vector<std::string> Column(const std::string& q) {
    std::vector<std::string> out;
    for (const auto& r : registries::sql::All(Conn(), q)) out.push_back(Join(r));
    return out;
  }
  // The condition comes without WHERE; -1 means that the query gave no row, which differs from a
  // count of 0.
  static int Count(const std::string& t, const std::string& where = "") {
    auto r = registries::sql::First(Conn(), "SELECT count(*) FROM " + t + (where.empty() ? "" : " WHERE " + where));
    return r ? registries::sql::Int((*r)[0]) : -1;
  }
  static std::filesystem::path Output(const std::string& area) { return quinvo::test_output::Folder(area); }

  static inline tabledata::BancoTeste* db_ = nullptr;
};

}  // namespace quinvo::purchases::testing
