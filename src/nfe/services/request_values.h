#pragma once
// Formats of the values that go into the SEFAZ requests, as the published
// schemas give them. A value without its field's format is refused before
// any request is built, so nothing the schema rejects is ever sent.
#include <string>
#include <string_view>

namespace quinvo::nfe {

enum class TRequestValue {
  Recibo,     // nRec
  Protocolo,  // nProt
  Chave,      // chNFe
  CNPJ,
  CPF,
  NSU,        // NSU / ultNSU, before the zeros on the left
  Lote,       // idLote
};

bool HasRequestFormat(TRequestValue kind, std::string_view value);
// Raises EFiscNFeException naming the value, its field and the format.
void CheckRequestValue(TRequestValue kind, std::string_view value);
// CPF for 11 characters, else CNPJ.
void CheckCNPJouCPF(std::string_view value);

}  // namespace quinvo::nfe
