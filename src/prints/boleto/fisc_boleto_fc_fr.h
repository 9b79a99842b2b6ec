#pragma once
// Slips through a report template fed by three datasets, Banco, Cedente and
// Titulo. The templates are of this system's own format (slip_template.h),
// as the installation's "Boleto.fr3" is, given as a file or as the text
// itself; a template of another engine is refused with a clear error.
#include <map>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/sinks.h"
#include "prints/boleto/fisc_boleto_fc_class.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::prints::boleto {

class EFiscBoletoFCFR : public quinvo::boleto::EFiscBoleto {
 public:
  using quinvo::boleto::EFiscBoleto::EFiscBoleto;
};

// One named dataset: records of named text fields, in order.
struct TFiscDataSetFR {
  std::string Nome;
  std::vector<std::map<std::string, std::string>> Registros;
  void Clear() { Registros.clear(); }
};

// What a template report keeps of its printing: the print options.
struct TFiscRelatorioFR {
  report::PrintOptions PrintOptions;
};

// Clears the report's print options and names the system's default
// printer in them; any failure on the way is swallowed.
void DefinirImpressoraPadrao(TFiscRelatorioFR& relatorio);

class TFiscBoletoFCFR : public TFiscBoletoFCClass {
 public:
  std::string FastReportFile;
  std::string Impressora;
  bool ModoThread = false;
  bool IncorporarFontesPdf = false;
  bool IncorporarBackgroundPdf = false;

  TFiscDataSetFR Banco{"Banco", {}};
  TFiscDataSetFR Cedente{"Cedente", {}};
  TFiscDataSetFR Titulo{"Titulo", {}};
  TFiscRelatorioFR Report;

  // True when the template came from a file.
  bool CarregaFastReportFile();
  // The checks, the datasets filled and the template run over them.
  report::Document PreparedReport();
  using TFiscBoletoFCClass::Imprimir;
  void Imprimir() override;

 private:
  void CarregarDados();
  void CarregarTitulo(size_t indice);
  SlipTemplate fModelo;  // the template last loaded
};

}  // namespace quinvo::prints::boleto
