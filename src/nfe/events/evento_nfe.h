#pragma once
// envEvento writer: a batch of NF-e events as the request XML of the event
// reception service. Problems become alerts; the XML is always written.
#include <cstdint>
#include <string>

#include "dfe/xml/fisc_xml_writer.h"
#include "nfe/events/evento_model.h"

namespace quinvo::nfe {

class TEventoNFe : public dfe::TFiscXmlWriter {
 public:
  TEventoNFe();

  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;
  std::string XmlEnvio;

  bool GerarXml() override;
  // Request file name of a batch of the given type.
  std::string ObterNomeArquivo(TFiscTipoEvento tipo);
  using dfe::TFiscXmlWriter::ObterNomeArquivo;

 private:
  dfe::TFiscXmlNodePtr Gerar_Evento(TInfEventoCollectionItem& ev);
  void Gerar_DetEvento(dfe::TFiscXmlNode* inf, TInfEvento& ev);
  std::string Stamp(TDateTime d, int cUF) const;
};

}  // namespace quinvo::nfe
