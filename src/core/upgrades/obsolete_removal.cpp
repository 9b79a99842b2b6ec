// Tables and columns that earlier versions created and the data model no
// longer has.
#include <string>
#include <vector>

#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/upgrade_steps.h"

namespace quinvo::upgrades {

namespace {

// A table to drop together with the objects that hang on it. `indices` is in drop order, and
// `ignora_erros` lets the removal go on when a lookup or a drop fails.
struct TabelaObsoleta {
  const char* tabela;
  std::vector<const char*> indices;
  const char* trigger;
  const char* gerador;  // nullptr: none of its own
  bool ignora_erros;
};

const std::vector<TabelaObsoleta>& TabelasObsoletas() {
  // Built on the first call and kept for the life of the program, so the reference returned stays
  // valid.
  static const std::vector<TabelaObsoleta> t = {
      {"TabelaTIPICredPresIBS", {"TabelaTIPICredPresIBS_idx2", "TabelaTIPICredPresIBS_idx1"},
       "TabelaTIPICredPresIBS_bi", "gen_tabelatipicredpresibs_id", true},
      {"TabelaTIPICredPresCBS", {"TabelaTIPICredPresCBS_idx2", "TabelaTIPICredPresCBS_idx1"},
       "TabelaTIPICredPresCBS_bi", "gen_tabelatipicredprescbs_id", true},
      {"VendasIS", {"VendasIS_idx1", "VendasIS_idx2"}, "VendasIS_bi", "gen_vendasis_id", false},
      {"VendasIBSCBS", {"VendasIBSCBS_idx1", "VendasIBSCBS_idx2", "VendasIBSCBS_idx3"}, "VendasIBSCBS_bi",
       "gen_vendasibscbs_id", false},
      {"VendasCredPresIBSCBS",
       {"VendasCredPresIBSCBS_idx1", "VendasCredPresIBSCBS_idx2", "VendasCredPresIBSCBS_idx3"},
       "VendasCredPresIBSCBS_bi", "gen_vendascredpresibscbs_id", false},
      {"VendasTransfCred", {"VendasTransfCred_idx1"}, "VendasTransfCred_bi", "gen_vendastransfcred_id", false},
      {"VendasCredPresIBSZFM", {"VendasCredPresIBSZFM_idx1"}, "VendasCredPresIBSZFM_bi",
       "gen_vendascredpresibszfm_id", true},
      // Its generator name would pass the identifier limit: it never had one.
      {"VendasItensCredPresIBSCBS",
       {"VendasItensCredPresIBSCBS_idx3", "VendasItensCredPresIBSCBS_idx2", "VendasItensCredPresIBSCBS_idx1"},
       "VendasItensCredPresIBSCBS_bi", nullptr, true},
  };
  return t;
}

struct ColunasObsoletas {
  const char* tabela;
  std::vector<const char*> colunas;
};

// The columns to drop, grouped by table. EmitirNFReformaTrib leaves Customizacao only; the column
// of that name which AtualizaCadEmpresas adds to CadEmpresas is not affected.
const std::vector<ColunasObsoletas>& ColunasRemovidas() {
  static const std::vector<ColunasObsoletas> c = {
      {"CadEmpresas", {"DirHostLoja", "ProxyHost", "ProxyPort", "ProxyUser", "ProxyPass"}},
      {"CadProdutosBaixaExtra", {"CodGrupoExtra2", "CodProdutoExtra2"}},
      {"Customizacao",
       {"CoresImp", "ExibirCSTIPIPedOrcVal", "BaixarEstoqueVendaPA", "NomeArqRemessa", "EmitirNFReformaTrib",
        "MetodoEnvioNFe"}},
  };
  return c;
}

}  // namespace

void RemoveTabelasObsoletas(schema::ContextoAtualizacao& c) {
  db::Connection& conn = Conexao(c);
  // Read once for the whole pass. A listed table that is not there is skipped with all its
  // objects, so a run after a completed removal drops nothing.
  std::vector<std::string> tables = conn.GetTableNames();
  for (const TabelaObsoleta& t : TabelasObsoletas()) {
    if (!ContemNome(tables, t.tabela)) continue;
    // For a strict table the exception leaves the function and the tables after it are not
    // reached. For a tolerant one it is swallowed and the next statement follows.
    auto run = [&](const std::string& sql) {
      if (!t.ignora_erros) {
        Executa(c, sql);
        return;
      }
      try {
        Executa(c, sql);
      } catch (const std::exception&) {
        // an object already gone by hand: the next drop still runs
      }
    };
    for (const char* idx : t.indices) {
      // Stays false when the lookup itself fails on a tolerant table: that index is not dropped on
      // its own, but the table's drop is still tried.
      bool exists = false;
      if (t.ignora_erros) {
        try {
          exists = IndiceExiste(conn, idx, t.tabela);
        } catch (const std::exception&) {
        }
      } else {
        exists = IndiceExiste(conn, idx, t.tabela);
      }
      if (exists) run(std::string("Drop Index ") + idx);
    }
    // The trigger goes before the generator, since Firebird refuses to drop a generator that a
    // trigger still uses. Both go before the table, whose drop would take the trigger with it and
    // leave the separate drop nothing to find.
    run(std::string("Drop Trigger ") + t.trigger);
    if (t.gerador) run(std::string("Drop Generator ") + t.gerador);
    run(std::string("Drop Table ") + t.tabela);
  }
  Reabre(c);
}

void RemoveColunasObsoletas(schema::ContextoAtualizacao& c) {
  for (const ColunasObsoletas& t : ColunasRemovidas()) {
    // The step object works on one table, so each entry gets its own.
    Passo p(c, t.tabela);
    for (const char* col : t.colunas) p.Remove(col);
  }
}

}  // namespace quinvo::upgrades
