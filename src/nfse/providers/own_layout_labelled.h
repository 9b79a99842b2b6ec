#pragma once
// Rows of the own layouts that name their field in the writer's alerts.
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

// A row (see Linha) whose alerts name its field descricao, of field id `id`.
constexpr dfe::grupo::TCampo LinhaRotulada(dfe::TFiscTipoCampo tipo, const char* tag, int min, int max, int oc,
                                           dfe::TFiscVariant (*valor)(const void*), const char* descricao = "",
                                           const char* id = "#1") {
  dfe::grupo::TCampo c = Linha(tipo, tag, min, max, oc, valor);
  c.id = id;
  c.descricao = descricao;
  return c;
}

}  // namespace quinvo::nfse
