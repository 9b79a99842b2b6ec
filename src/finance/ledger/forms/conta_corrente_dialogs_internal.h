// What the dialogs of the current account share. Not for other modules.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/data/md.h"
#include "finance/ledger/data/ledger_store.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::finance::conta_corrente_dialogs_internal {

using namespace quinvo::ui;

inline TLabel* Rotulo(TComponent* dono, TWinControl* pai, const std::string& texto, int x, int y, int w = 160) {
  auto* l = new TLabel(dono, "", pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}

inline TBitBtn* BotaoOk(TComponent* dono, TWinControl* pai, int x, int y, const char* texto = "OK") {
  auto* b = new TBitBtn(dono, "BitBtn1", pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, 90, 28);
  return b;
}

inline TRadioButton* Opcao(TComponent* dono, TWinControl* pai, const char* nome, const std::string& texto, int x, int y,
                    int w = 360) {
  auto* r = new TRadioButton(dono, nome, pai);
  r->SetCaption(texto);
  r->SetBounds(x, y, w, 20);
  return r;
}

inline TMaskEdit* CaixaData(TComponent* dono, TWinControl* pai, const char* nome, int x, int y) {
  auto* m = new TMaskEdit(dono, nome, pai);
  // The mask's middle field is 1, so the slashes are part of Text, and blanks show as underscores.
  // Code that reads the box gets "05/03/2024", not bare digits.
  m->SetEditMask("!99/99/0000;1;_");
  m->SetBounds(x, y, 100, 24);
  return m;
}

// Columns are appended in the order of the list and existing ones stay, so a second call on the
// same grid would double them.
inline void ColunasGrade(TDBGrid* g, const std::vector<std::pair<const char*, const char*>>& colunas) {
  for (const auto& [campo, titulo] : colunas) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    // Both spellings of the description field get the wide column. The comparison is case
    // sensitive, so a third spelling would fall to 86.
    c->Width = std::string(campo) == "DESCRICAO" || std::string(campo) == "Descricao" ? 220 : 86;
  }
}

// Runs a built statement in q. The values are bound by position: valores[0] goes to Par0,
// valores[1] to Par1, so the SQL text must number its parameters the same way.
inline void Abre(db::Query* q, const ConsultaSql& s) {
  q->Close();
  if (MD) q->SetConnection(MD->ZConnection1);
  q->SQL = s.sql;
  for (size_t i = 0; i < s.valores.size(); ++i) q->ParamByName("Par" + std::to_string(i))->SetValue(s.valores[i]);
  q->Open();
  // The money format is set once the query is open, when the result's fields can be looked up. A
  // result lacking one of these columns is accepted, as FindField's null is skipped.
  for (const char* campo : {"Debito", "Credito", "Saldo"})
    if (auto* f = q->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

// The entry numbers of the rows picked in a grid, in the list's order.
inline std::vector<int> Selecionados(TDBGrid* g, db::Dataset* ds) {
  // Each entry number is paired with its record number, so the sort restores the list's order
  // whatever order the rows were picked in.
  std::vector<std::pair<int, int>> linhas;
  const db::Bookmark atual = ds->GetBookmark();
  for (const db::Bookmark& b : g->SelectedRows().List()) {
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    linhas.emplace_back(ds->RecNo(), ds->FieldByName("NumLancamento")->AsInteger());
  }
  // Reading the rows moved the dataset's cursor, so it goes back to where the user left it.
  if (ds->BookmarkValid(atual)) ds->GotoBookmark(atual);
  std::sort(linhas.begin(), linhas.end());
  std::vector<int> out;
  for (auto& [recno, n] : linhas) out.push_back(n);
  return out;
}

}  // namespace quinvo::finance::conta_corrente_dialogs_internal
