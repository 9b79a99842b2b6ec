// What the pieces of the ISSDSF family share. Not for other modules.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "nfse/providers/issDSF.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_signed_text.h"

namespace quinvo::nfse::issdsf_internal {

namespace texto = dfe::texto;

using P = dfe::TFiscPictureCNAB;

// A field of a signature text: its position, width and fill (a text whose
// codes all have their width; an empty code makes it shorter) and its value,
// over the note, the provider, Campinas's texts (the variant) and the
// taker's document.
using TTx = const TTextoAssinado&;
// The retention as the signature texts write it (N normal, S retained);
// none for another.
inline constexpr TCodigo<TnfseSituacaoTributaria> kRetidoAssinado[] = {{stNormal, "N"}, {stRetencao, "S"}};
inline std::string Retido(TTx x) { return CodigoDe(kRetidoAssinado, x.n.Servico.Valores.IssRetido); }

inline bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return texto::MaiusculasAscii(a) == texto::MaiusculasAscii(b);
}

// A deduction's text looked up without regard to case: none for an empty
// text, none (ok false, when asked) for a text the table does not hold.
template <size_t N>
TTipoDeducao DeducaoDoTexto(const TCodigo<TTipoDeducao> (&t)[N], std::string_view s, bool* ok = nullptr) {
  const auto c = std::ranges::find_if(t, [s](const auto& e) { return IguaisSemCaixa(e.texto, s); });
  if (ok) *ok = s.empty() || c != std::end(t);
  return s.empty() || c == std::end(t) ? tdNenhum : c->valor;
}

}  // namespace quinvo::nfse::issdsf_internal
