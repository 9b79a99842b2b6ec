#pragma once
// The frame of the registry print menus: the window "   Imprimir", the
// group "SELECIONE UMA OPÇÃO" with its four options, and the keys a menu's
// query chooses.
#include <array>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"
#include "registries/common/registry_window.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

struct MoldeMenuImpressao {
  core::TitleBar bar;
  ui::TPanel* corpo = nullptr;
  ui::TGroupBox* grupo = nullptr;
  std::array<ui::TRadioButton*, 4> opcoes{};
};

// The focus on the option group, as a menu shows: the group itself when it
// takes the focus, else its first option.
inline void FocaGrupoOpcoes(const MoldeMenuImpressao& m) {
  if (m.grupo && m.grupo->CanFocus()) m.grupo->SetFocus();
  else if (m.opcoes[0] && m.opcoes[0]->CanFocus()) m.opcoes[0]->SetFocus();
}

inline MoldeMenuImpressao CriaMenuImpressao(ui::TForm* f, int altura, const std::array<const char*, 4>& textos) {
  MoldeMenuImpressao m;
  m.bar = JanelaRegistro(f, 360, altura, "   Imprimir", false);
  m.corpo = new ui::TPanel(f, "Panel1");
  m.corpo->SetAlign(ui::alClient);
  m.corpo->SetBevelOuter(ui::bvNone);
  auto* grupo = new ui::TGroupBox(f, "GroupBox1", m.corpo);
  grupo->SetBounds(8, 6, 340, 110);
  grupo->SetCaption("SELECIONE UMA OPÇÃO");
  m.grupo = grupo;
  for (int i = 0; i < 4; ++i) {
    auto* r = new ui::TRadioButton(f, "RadioButton" + std::to_string(i + 1), grupo);
    r->SetBounds(10, 18 + 22 * i, 300, 20);
    r->SetCaption(textos[static_cast<std::size_t>(i)]);
    m.opcoes[static_cast<std::size_t>(i)] = r;
  }
  return m;
}

// The integer first column of every row of `text` with `values` bound.
inline std::vector<int> Chaves(db::Connection& conn, const std::string& text, const std::vector<db::Value>& values) {
  auto st = conn.Prepare(text);
  for (std::size_t i = 0; i < values.size(); ++i) st->Bind(static_cast<int>(i), values[i]);
  st->Execute();
  std::vector<int> out;
  sql::Row row;
  while (st->Fetch(row)) out.push_back(sql::Int(row[0]));
  return out;
}

}  // namespace quinvo::registries
