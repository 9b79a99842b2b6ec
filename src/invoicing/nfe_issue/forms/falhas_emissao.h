#pragma once
// What the NF-e issue page tells the clerk when a document fails its
// schemas or a send fails: what is wrong, in Portuguese, and what to do.
#include <string>

namespace quinvo::invoicing {

// A document its own schemas refuse: the first line of the component's text
// (`erro`, or the full text `completo` when the note kept one), what is
// wrong in Portuguese, and the validator's own text.
std::string TextoFalhaValidacao(const std::string& erro, const std::string& completo);

struct FalhaEnvio {
  std::string motivo;
  // The failure came before any request reached a server (no address, no
  // connection, no secure channel, the document refused by its schemas):
  // the authority never saw the number.
  bool nada_enviado = false;
};

// Why a send failed (`erro`: the component's text; cStat and xMotivo of the
// answer, if any came; the state and environment of the endpoint looked
// for): the address missing from the endpoint table, the connection, the
// secure channel, the HTTP status or the authority's refusal, followed by
// the component's own text.
FalhaEnvio MotivoFalhaEnvio(const std::string& erro, int cStat, const std::string& xMotivo, const std::string& uf,
                            bool homologacao);

}  // namespace quinvo::invoicing
