#pragma once
// envEvento writer: a batch of NF-e events as the request XML of the event
// reception service. Problems become alerts; the XML is always written.
#include <cstdint>
#include <string>

#include "dfe/xml/fisc_xml_writer.h"
#include "nfe/events/event_model.h"
#include "nfe/events/event_tables.h"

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

 protected:
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;

 private:
  dfe::TFiscXmlNodePtr Gerar_Evento(TInfEventoCollectionItem& ev);
  void Gerar_DetEvento(dfe::TFiscXmlNode* inf, TInfEvento& ev);
  void Gerar_DestEPEC(dfe::TFiscXmlNode* det, const TInfEvento& ev);
  dfe::TFiscXmlNodePtr Gerar_DetPag(const TdetPagCollectionItem& p);
  void AlertaMaximo(int n, const char* lista);
  // One element per item of lista, filled by preencher (the item's table
  // writes its number attribute with its fields); the alert past 990 items
  // names alerta.
  template <class Lista, class Preencher>
  void Itens(dfe::TFiscXmlNode* det, const Lista& lista, const char* elemento, Preencher preencher,
             const char* alerta = nullptr) {
    for (int i = 0; i < lista.Count(); ++i) {
      auto g = CreateElement(elemento);
      preencher(g.get(), lista.Items(i));
      det->AppendChild(std::move(g));
    }
    AlertaMaximo(lista.Count(), alerta ? alerta : elemento);
  }
  struct SemMais {
    template <class... A>
    void operator()(A&&...) const {}
  };
  // The item lists of the tax-reform events: values, the stock group, then
  // what mais adds.
  template <class Lista, class Mais = SemMais>
  void ItensEstoque(dfe::TFiscXmlNode* det, const Lista& lista, const eventos::TListaItens& t, Mais mais = {}) {
    Itens(det, lista, t.elemento, [&](dfe::TFiscXmlNode* g, const auto& c) {
      dfe::grupo::Escrever(*this, g, t.valores, c);
      auto est = CreateElement("gControleEstoque");
      dfe::grupo::Escrever(*this, est.get(), t.estoque, c.gControleEstoque);
      g->AppendChild(std::move(est));
      mais(g, c);
    });
  }
};

}  // namespace quinvo::nfe
