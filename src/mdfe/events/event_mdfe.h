#pragma once
// The MDF-e event request writer (eventoMDFe of the first event of the
// list) and the reader of the answers (retEventoMDFe), processed events
// (procEventoMDFe) and bare requests.
#include <cstdint>
#include <string>

#include "dfe/xml/fisc_xml_writer.h"
#include "mdfe/events/event_classes.h"

namespace quinvo::mdfe {

class TEventoMDFe : public dfe::TFiscXmlWriter {
 public:
  TEventoMDFe();

  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao = "3.00";
  std::string XmlEnvio;

  // Writes the first event into XmlEnvio (no line breaks) and stores its
  // identifier in that event's Id. An empty list raises the list's error.
  bool GerarXml() override;
  // The key of the first event and the suffix of the type ("-ped-eve.xml"
  // for a closing); EFiscMDFeException for a type without one.
  std::string ObterNomeArquivo(dfe::TFiscTipoEvento tipo);
  using dfe::TFiscXmlWriter::ObterNomeArquivo;
  // One event read back from a text (request, answer or processed event),
  // appended to Evento with its answer; the answer reader's result.
  bool LerXMLFromString(const std::string& xml);
  bool LerXML(const std::string& caminhoArquivo);
  void SetEvento(const TInfEventoCollection& eventos) { Evento = eventos; }

 protected:
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;

 private:
  dfe::TFiscXmlNodePtr Gerar_infEvento(TInfEvento& ev);
  void Gerar_infPag(dfe::TFiscXmlNode* pai, const TinfPagCollection& pagamentos);
};

class TRetEventoMDFe {
 public:
  int64_t idLote = 0;
  std::string versao;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  int cOrgao = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento InfEvento;
  dfe::TSignature signature;
  std::string XML;
  std::string XmlRetorno;

  // Reads XmlRetorno; false for an empty or broken text, a code a shared
  // table refuses or a processed event without its request. Nothing raises.
  bool LerXml();
};

}  // namespace quinvo::mdfe
