#pragma once
// The fixed-width texts of a note's key data that some own layouts sign
// (the RPS's Assinatura): a table of fields, each filled to its width by its
// picture from what the note says, and the signature of the text.
#include <span>
#include <string>

#include "dfe/text/fixed_record.h"
#include "nfse/providers/own_layout_fixed.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// What the fields of a signed text read: the note, the provider (its code
// converters), the layout's variant and the taker's and intermediary's
// documents (their letters and digits, upper case).
struct TTextoAssinado {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  bool variante;
  std::string tomador, intermediario;
};
// A field of a signed text: its place, width and fill, and its value.
using TCampoAssinado = TCampoFixoDe<TTextoAssinado>;
// The fields' text for the note: a record of `tamanho` characters, shorter
// or longer by the fields left as they come (SemAjuste).
std::string TextoAssinado(int tamanho, std::span<const TCampoAssinado> campos, const TNFSe& n, IFiscNFSeXProvider& p,
                          bool variante);
// The signature of a text: the RSA-SHA1 of its WIN1252 form by the
// component's certificate, in base 64.
std::string AssinaturaDoTexto(IFiscNFSeX& owner, const std::string& texto);
// An amount's digits with two decimals (its sign and separators dropped).
std::string DigitosDoValor(double v);
// A batch total of these layouts' requests: two decimals, the first ".00"
// removed (1500.00 gives "1500").
std::string TotalDoLote(double v);

}  // namespace quinvo::nfse
