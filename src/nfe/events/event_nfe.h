#pragma once
// envEvento writer: a batch of NF-e events as the request XML of the event
// reception service. Problems become alerts; the XML is always written.
#include <cstdint>
#include <string>

#include "dfe/xml/fisc_xml_writer.h"
#include "nfe/events/event_model.h"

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

  // Append one event rebuilt from a stored event document (processed event,
  // request, bare evento, NFeDFe wrapper or answer): always one more event in
  // Evento, false when the text is empty or could not be read.
  bool LerXMLFromString(const std::string& AXML);
  // The same from a file; a file that cannot be read raises and appends
  // nothing.
  bool LerXML(const std::string& CaminhoArquivo);

 private:
  dfe::TFiscXmlNodePtr Gerar_Evento(TInfEventoCollectionItem& ev);
  void Gerar_DetEvento(dfe::TFiscXmlNode* inf, TInfEvento& ev);
  void Gerar_DestEPEC(dfe::TFiscXmlNode* det, const TInfEvento& ev);
  dfe::TFiscXmlNodePtr Gerar_DetPag(const TdetPagCollectionItem& p);
  std::string Stamp(TDateTime d, int cUF) const;
  void AlertaMaximo(int n, const char* lista);
  // One element per item: nItem attribute, vIBS, vCBS and the stock group.
  template <class Lista, class Estoque>
  void ItensEstoque(dfe::TFiscXmlNode* det, const Lista& lista, const char* elemento, const char* idIBS,
                    const char* idCBS, Estoque estoque) {
    for (int i = 0; i < lista.Count(); ++i) {
      const auto& c = lista.Items(i);
      auto g = CreateElement(elemento);
      g->SetAttribute("nItem", std::to_string(c.nItem));
      g->AppendChild(AddNode(dfe::tcDe2, idIBS, "vIBS", 1, 15, 1, c.vIBS));
      g->AppendChild(AddNode(dfe::tcDe2, idCBS, "vCBS", 1, 15, 1, c.vCBS));
      auto est = CreateElement("gControleEstoque");
      estoque(est.get(), c.gControleEstoque);
      g->AppendChild(std::move(est));
      det->AppendChild(std::move(g));
    }
    AlertaMaximo(lista.Count(), elemento);
  }
};

}  // namespace quinvo::nfe
