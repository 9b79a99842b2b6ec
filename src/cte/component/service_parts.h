#pragma once
// What the CT-e services share inside the component: the names of each
// model's document and processed wrapper, and the attaching of an
// authorisation protocol to a listed CT-e.
#include <string>

#include "cte/component/fisc_cte.h"
#include "dfe/text/date_time_text.h"

namespace quinvo::cte {

// The text without its XML declaration, blanks in front of it included.
inline std::string SemDeclaracao(std::string xml) {
  const auto ini = xml.find_first_not_of(" \t\r\n");
  if (ini != std::string::npos && xml.compare(ini, 5, "<?xml") == 0) {
    const auto p = xml.find("?>", ini);
    if (p != std::string::npos) xml.erase(0, p + 2);
  }
  while (!xml.empty() && (xml.front() == '\n' || xml.front() == '\r')) xml.erase(0, 1);
  return xml;
}

// A layout version as the documents write it ("4.00"), whatever the locale.
inline std::string Versao2(double v) { return dfe::TwoDecimalVersion(v); }

inline std::string DataHoraTexto(TDateTime d) {
  return dfe::texto::FormatarDataHoraOuVazio(d, "dd/mm/yyyy hh:nn:ss");
}

// The document element and the processed wrapper of each model.
struct TEnvelopeModelo {
  TModeloCTe modelo;
  const char* documento;
  const char* envelope;
  const char* raizResposta;
  // The reception service whose schema validates the document.
  TLayOutCTe recepcao;
};
inline constexpr TEnvelopeModelo kModelos[] = {
    {moCTe, "CTe", "cteProc", "retCTe", LayCTeRecepcao},
    {moGTVe, "GTVe", "GTVeProc", "retGTVe", LayCTeRecepcaoGTVe},
    {moCTeOS, "CTeOS", "cteOSProc", "retCTeOS", LayCTeRecepcaoOS},
    {moCTeSimp, "CTeSimp", "cteSimpProc", "retCTeSimp", LayCTeRecepcaoSimp},
};
inline const TEnvelopeModelo& ModeloDe(TModeloCTe m) {
  for (const auto& e : kModelos)
    if (e.modelo == m) return e;
  return kModelos[0];
}

// The modal element ("rodo", "aereo", ...) of a modal schema; empty for
// any other schema.
std::string ElementoDoModal(TSchemaCTe modal);

// The model of a document (the simplified CT-e by its type).
TModeloCTe ModeloDoCTe(const TCTe& c);

// The listed CT-e of a key (with or without prefix), or none.
Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave);

// The digest check, the protocol into procCTe and the processed wrapper as
// XMLOriginal, then its file as the settings ask. `prot` holds the
// protocol's fields; tpAmb and verAplic are the answer's.
void AnexarProtocolo(TFiscCTe& owner, Conhecimento& c, const nfe::TProcDFe& prot, dfe::TFiscTipoAmbiente tpAmb,
                     const std::string& verAplic, const std::string& versao, const std::string& protXml);

// The processed XML over the file the CT-e came from, and under its default
// name when that is another one (when the settings ask for files).
void GravarProcessado(TFiscCTe& owner, Conhecimento& c);

}  // namespace quinvo::cte
