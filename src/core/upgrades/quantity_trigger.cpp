#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/upgrade_steps.h"

namespace quinvo::upgrades {

void CriaTriggerQtdeInteira(schema::ContextoAtualizacao& c) {
  if (TriggerExiste(Conexao(c), "CADPRODUTOS_FLOAT_TO_INT")) return;
  // The range test keeps a quantity beyond the integer range from failing
  // the write: it is kept as it is.
  Executa(c, {
                 "Create Trigger CadProdutos_float_TO_int for CadProdutos",
                 "active before insert or update position 0",
                 "as",
                 "begin",
                 "  if (new.qtdeatual is not null and new.qtdeatual > -2147483648e0 and",
                 "      new.qtdeatual < 2147483647e0 and new.qtdeatual = cast(new.qtdeatual as integer)) then",
                 "    new.qtdeatual = cast(new.qtdeatual as integer);",
                 "end",
             });
  if (c.query1) {
    c.query1->Close();
    c.query1->SQL.Clear();
  }
}

void CriaTriggerQtdeInteira(db::Connection& conn) {
  schema::ContextoAtualizacao c;
  c.conexao = &conn;
  CriaTriggerQtdeInteira(c);
}

}  // namespace quinvo::upgrades
