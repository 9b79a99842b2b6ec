#pragma once
// Storing failures as the databases themselves give them: a table of the main
// database that refuses its writes, a main commit the database refuses and a
// work table of the station that cannot be written or emptied. Each lasts
// until its object goes (or Libera), so the next case starts clean.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/tabledata/testing/test_database.h"
#include "platform/db/connection.h"
#include "sales/posting/data/pending_postings.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas::testing {

// A trigger made for one case, dropped when its object goes (or at Libera).
class FalhaCriada {
 public:
  FalhaCriada(const FalhaCriada&) = delete;
  FalhaCriada& operator=(const FalhaCriada&) = delete;
  ~FalhaCriada() {
    try {
      Libera();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the failure stayed: " << e.what();
    }
  }
  void Libera() {
    if (remover_) std::exchange(remover_, nullptr)();
  }

 protected:
  FalhaCriada() = default;
  std::function<void()> remover_;
};

// A trigger of the main database raising `texto`: on every insert or update
// of `tabela`, or, with no table, at the commit of any transaction that sees
// a sale (the main commit of a posting; the test's own commits see none).
class FalhaNoBanco : public FalhaCriada {
 public:
  FalhaNoBanco(tabledata::BancoTeste& banco, std::string_view tabela, std::string_view texto) {
    banco.Executa("CREATE OR ALTER EXCEPTION E_FALHA_GRAVACAO '" + std::string(texto) + "'");
    if (tabela.empty())
      banco.Executa("CREATE TRIGGER FALHA_GRAVACAO ACTIVE ON TRANSACTION COMMIT POSITION 0 AS\n"
                    "BEGIN IF (EXISTS (SELECT 1 FROM Vendas)) THEN EXCEPTION E_FALHA_GRAVACAO; END");
    else
      banco.Executa("CREATE TRIGGER FALHA_GRAVACAO FOR " + std::string(tabela) +
                    " ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS\nBEGIN EXCEPTION E_FALHA_GRAVACAO; END");
    remover_ = [&banco] { banco.Executa("DROP TRIGGER FALHA_GRAVACAO"); };
  }
};

// While the mark of a posting is in the work database: the main storing is
// over, the clean-up of the stored sale runs (the lines rewritten by the
// recalculation before the storing are left alone).
inline constexpr const char* kNaLimpeza = "EXISTS (SELECT 1 FROM VendasGravacaoPendente)";

// A trigger of the station's work database aborting every `acao` ("INSERT",
// "DELETE") on `tabela` with `texto`, or only those `quando` holds. The table
// of the posting marks is made first, as the posting makes it.
class FalhaNoTrabalho : public FalhaCriada {
 public:
  FalhaNoTrabalho(db::Connection& local, std::string_view acao, std::string_view tabela, std::string_view texto,
                  std::string_view quando = {}) {
    const std::string nome = "falha_" + std::string(tabela);
    RemoverMarcasGravacao(local);
    sql::Executa(local, "CREATE TRIGGER " + nome + " BEFORE " + std::string(acao) + " ON " + std::string(tabela) +
                            (quando.empty() ? std::string() : " WHEN " + std::string(quando)) +
                            " BEGIN SELECT RAISE(ABORT, '" + std::string(texto) + "'); END");
    remover_ = [&local, nome] { sql::Executa(local, "DROP TRIGGER IF EXISTS " + nome); };
  }
};

}  // namespace quinvo::vendas::testing
