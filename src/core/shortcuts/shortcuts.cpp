/*
 * Records a use of the current module in a table and reads the ranking back with a query.
 * AtualizaAtalhos counts first, then renames old captions and ranks last, so the ranking reflects
 * both changes. Module and user come from globals, and the table and query are shared objects of
 * the data modules, which must exist before the call.
 */
#include "core/shortcuts/shortcuts.h"

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/exception.h"

namespace quinvo {

namespace {

// Rows kept per user (in total when nobody is logged in); one extra row is
// dropped per count.
constexpr int kLinhasMantidas = 11;

void ContaUso(db::Table& t) {
  t.Open();
  // The user is part of the key only when someone is logged in; otherwise the first row of the
  // module is taken.
  bool achou = UsuarioLogado.empty()
                   ? t.Locate("Modulos", db::Value(ModuloAtual))
                   : t.Locate("Modulos;Usuario", std::vector<db::Value>{db::Value(ModuloAtual), db::Value(UsuarioLogado)});
  if (achou) {
    t.Edit();
    t.FieldByName("Cliques")->SetAsInteger(t.FieldByName("Cliques")->AsInteger() + 1);
  } else {
    t.Append();
    t.FieldByName("Modulos")->SetAsString(ModuloAtual);
    if (!UsuarioLogado.empty()) t.FieldByName("Usuario")->SetAsString(UsuarioLogado);
    t.FieldByName("Cliques")->SetAsInteger(1);
  }
  t.FieldByName("Data")->SetAsDate(Date::Today());
  t.Post();
  t.Close();
}

// Names of modules that were renamed.
void RenomeiaLegados(db::Table& t) {
  struct Troca {
    const char* antigo;
    const char* novo;
  };
  static const Troca trocas[] = {
      {"Manutenção de Nota Fiscal (Reemissão)", "Visualizar/Reenviar Doc. Fiscal"},
      {"Manutenção de Nota Fiscal - Relatórios (NF Saídas)", "Relatórios (NF Saídas)"},
  };
  t.Open();
  t.First();
  while (!t.Eof()) {
    if (ProcessaMensagensAtalhos) ProcessaMensagensAtalhos();
    std::string modulo = t.FieldByName("Modulos")->AsString();
    for (const Troca& tr : trocas) {
      if (modulo != tr.antigo) continue;
      t.Edit();
      t.FieldByName("Modulos")->SetAsString(tr.novo);
      t.Post();
    }
    t.Next();
  }
  t.Close();
}

}  // namespace

AtalhosUsuario AtualizaAtalhos() {
  if (!MD || !MD_Tb_Cad) throw Exception("Módulos de dados não criados.");
  db::Table& t = *MD_Tb_Cad->ZTbCadAtalhos;
  if (!ModuloAtual.empty()) ContaUso(t);
  RenomeiaLegados(t);

  db::Query& q = *MD->ZQyCadAtalhos;
  const std::string texto_fixo = q.SQL.Text();
  // Closes the shared query and puts its text back on every exit, also when a database error is
  // thrown. The text is a copy because the original is cleared below.
  struct Restaura {
    db::Query& q;
    const std::string& texto;
    ~Restaura() {
      q.Close();
      q.SQL.SetText(texto);
    }
  } restaura{q, texto_fixo};
  q.Close();
  q.SQL.Clear();
  if (UsuarioLogado.empty()) {
    q.SQL.Add("select * from CadAtalhos order by Cliques desc");
  } else {
    q.SQL.Add("select * from CadAtalhos where Usuario = :Par0 order by Cliques desc");
    q.ParamByName("Par0")->SetValue(db::Value(UsuarioLogado));
  }
  q.Open();

  AtalhosUsuario r;
  r.com_linhas = !q.IsEmpty();
  // The order is by falling Cliques, so the last row is the least used: 12 rows become 11, and 15
  // need four calls.
  if (q.RecordCount() > kLinhasMantidas) {
    q.Last();
    q.Delete();
  }
  // Trimming moves the cursor to the end, so the walk has to start again from the top.
  q.First();
  while (!q.Eof() && static_cast<int>(r.modulos.size()) < kBotoesAtalho) {
    r.modulos.push_back(q.FieldByName("Modulos")->AsString());
    q.Next();
  }
  return r;
}

}  // namespace quinvo
