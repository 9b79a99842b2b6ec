#pragma once
// The boxes of a registry form and the columns that store them: a box takes
// no more characters than its column holds, and a character the database's
// code page has not is named with its box before anything is written (the
// database would refuse it with the text of a statement parameter).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/codec.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

struct CaixaDaColuna {
  ui::TControl* caixa;  // a TEdit or an unmasked TMaskEdit
  std::string coluna;
};

// Each box's limit becomes its column's width when the column is narrower
// (or the box had none). Columns that are not text leave their box as it is.
inline void LimitaAsColunas(db::Connection& conn, std::string_view tabela, const std::vector<CaixaDaColuna>& caixas) {
  if (caixas.empty()) return;
  std::string colunas;
  for (const CaixaDaColuna& c : caixas) colunas += (colunas.empty() ? "" : ", ") + c.coluna;
  db::Query q(nullptr, "QLarguras");
  q.SetConnection(&conn);
  q.SQL.SetText("SELECT " + colunas + " FROM " + std::string(tabela) + " WHERE 1 = 0");
  try {
    q.Open();
  } catch (const db::DbError&) {
    return;  // a database without the table: the boxes keep their own limits
  }
  for (size_t i = 0; i < caixas.size(); ++i) {
    const int largura = q.Fields(static_cast<int>(i))->Size();
    if (largura <= 0) continue;
    if (auto* e = dynamic_cast<ui::TEdit*>(caixas[i].caixa)) {
      if (e->MaxLength() <= 0 || e->MaxLength() > largura) e->SetMaxLength(largura);
    } else if (auto* m = dynamic_cast<ui::TMaskEdit*>(caixas[i].caixa)) {
      if (!m->Mask().IsMasked() && (m->MaxLength() <= 0 || m->MaxLength() > largura)) m->SetMaxLength(largura);
    }
  }
  q.Close();
}

// The refusal of the first box (caption, text) holding a character the
// database cannot store, or "" when every text fits its code page.
inline std::string CaractereSemLugar(const db::Connection& conn,
                                     const std::vector<std::pair<std::string, std::string>>& caixas) {
  const auto* fb = dynamic_cast<const db::FbConnection*>(&conn);
  if (!fb) return {};
  const codec::CodePage cp = fb->CodePage();
  for (const auto& [rotulo, texto] : caixas) {
    std::string codificado;
    size_t ruim = 0;
    if (codec::TryEncode(texto, cp, codificado, &ruim)) continue;
    const unsigned char ch = static_cast<unsigned char>(texto[ruim]);
    const size_t n = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
    return "O campo \"" + rotulo + "\" tem o caractere \"" + texto.substr(ruim, n) +
           "\", que não pode ser gravado. Apague-o ou troque-o por outro e grave de novo.";
  }
  return {};
}

}  // namespace quinvo::registries
