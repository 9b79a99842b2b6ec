#pragma once
// The CT-e event print and the CT-e number voiding print.
#include <string>
#include <vector>

#include "cte/component/fisc_cte.h"
#include "platform/report/document.h"
#include "prints/cte/fisc_cte_dacte_rl.h"

namespace quinvo::prints {

// The texts of an event's bands by kind: title of band 1, title of band 5,
// heading and lines of band 6 (no heading: the kind has no description).
struct TTextosEventoCTe {
  std::string titulo, tituloEvento, cabecalho;
  std::vector<std::string> linhas;
};
TTextosEventoCTe TextosEventoCTe(const cte::TInfEvento& ev);

class TfrmCTeDAEventoRL {
 public:
  // The pages of one event (with its CT-e or none).
  // AMargensDaImpressora false keeps the layout's own 7 mm margins.
  static report::Document Gerar(TFiscCTeDACTeRL& ADACTe, const cte::TInfEventoCollectionItem& AEvento,
                                const cte::TCTe* ACTe, bool AMargensDaImpressora = true);
  // One event, its own preview or print job.
  static void Imprimir(TFiscCTeDACTeRL& ADACTe, const cte::TInfEventoCollectionItem& AEvento, const cte::TCTe* ACTe);
  static void SalvarPDF(TFiscCTeDACTeRL& ADACTe, const cte::TInfEventoCollectionItem& AEvento, const cte::TCTe* ACTe,
                        const std::string& AFile);
  // Appends the event's PDF to the stream.
  static void SalvarPDFStream(TFiscCTeDACTeRL& ADACTe, const cte::TInfEventoCollectionItem& AEvento,
                              const cte::TCTe* ACTe, std::string& AStream);
};

class TfrmCTeDAInutRL {
 public:
  static report::Document Gerar(TFiscCTeDACTeRL& ADACTe, const nfe::TinutDFe& AInut);
  static void Imprimir(TFiscCTeDACTeRL& ADACTe, const nfe::TinutDFe& AInut, const cte::TCTe* ACTe);
  static void SalvarPDF(TFiscCTeDACTeRL& ADACTe, const nfe::TinutDFe& AInut, const cte::TCTe* ACTe,
                        const std::string& AFile);
};

}  // namespace quinvo::prints
