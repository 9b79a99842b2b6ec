#pragma once
// TFiscCTeDACTeRL: the CT-e printer that draws through the banded report
// layouts (portrait A4 and A5 DACTE, the CT-e event and voiding prints). It
// is the DACTE the CT-e component links to and carries the report settings
// every fiscal printer shares.
//
// Plain entry points for the screens (a CT-e file in, PDF files out) are at
// the end of this header.
#include <cstdint>
#include <string>
#include <vector>

#include "cte/component/fisc_cte.h"
#include "dfe/codes/conversions.h"
#include "prints/report_base/fisc_dfe_report.h"

namespace quinvo::prints {

enum TTamanhoPapel : uint8_t { tpA4, tpA4_2vias, tpA5 };

class TFiscCTeDACTeRL : public TFiscDFeReport, public cte::TFiscCTeDACTEClass {
 public:
  explicit TFiscCTeDACTeRL(TComponent* AOwner = nullptr);
  std::string ClassName() const override { return "TFiscCTeDACTeRL"; }
  using TFiscDFeReport::ArquivoPDF;
  using TFiscDFeReport::Name;
  using TFiscDFeReport::Owner;
  std::string PathPDF() override { return TFiscDFeReport::PathPDF(); }

  bool ImprimirHoraSaida = false;
  std::string ImprimirHoraSaida_Hora;
  TTamanhoPapel TamanhoPapel = tpA4;
  std::string Protocolo;
  bool Cancelada = false;
  bool ExibeResumoCanhoto = false;
  bool EPECEnviado = false;
  dfe::TPosRecibo PosCanhoto = dfe::prCabecalho;
  dfe::TPosReciboLayout PosCanhotoLayout = dfe::prlPadrao;
  bool ImprimeDescPorc = false;
  std::string MarcadAgua;  // watermark picture behind the parties
  bool PrintDialog = true;
  // Address of the national CT-e portal printed in the header ("/portal").
  std::string EnderecoPortal = "https://www.cte.fazenda.gov.br/portal";

  // The line-break marker of the printed texts ("|" without a component).
  std::string CaractereQuebraDeLinha() const;
  // The folder by issuer, model and date of the first loaded CT-e.
  std::string SepararPathPDF(const std::string& aPath) override;

  void ImprimirDACTe(cte::Conhecimento* CTe = nullptr) override;
  void ImprimirDACTePDF(cte::Conhecimento* CTe = nullptr) override;
  // Empties the stream and writes the portrait DACTE (of the last CT-e of a list).
  void ImprimirDACTePDF(std::string& AStream, cte::Conhecimento* CTe = nullptr) override;
  void ImprimirDACTePDF(std::string* AStream, cte::Conhecimento* CTe);
  void ImprimirEVENTO(cte::Conhecimento* CTe = nullptr) override;
  // One file per event; ArquivoPDF lists them joined by CR LF.
  void ImprimirEVENTOPDF(cte::Conhecimento* CTe = nullptr) override;
  // Appends to the stream.
  void ImprimirEVENTOPDF(std::string& AStream, cte::Conhecimento* CTe = nullptr) override;
  void ImprimirINUTILIZACAO(cte::Conhecimento* CTe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(cte::Conhecimento* CTe = nullptr) override;

  // The output path for a default name (NomeDocumento, else PathPDF + name).
  std::string NomeArquivo(const std::string& NomePadrao);

 private:
  void DefinirArquivoPDF(const std::string& v);
};

// ---- Plain entry points (file in, PDF out) ----
//
// Each reads the XML file (a CT-e, a CT-e event or a CT-e number voiding,
// processed or not), writes the PDF into `pasta` (the printer's PathPDF when
// empty) under the document's standard name and returns the PDF's path.
// A file that does not read raises naming it.
struct TOpcoesDACTe {
  bool a5 = false;          // the A5 layout
  bool cancelada = false;   // the "CT-e CANCELADO" stamp
  std::string logo;         // file name or picture bytes (the A5 layout reads a file only)
  std::string sistema, usuario, site, email;
};
std::string GerarPDFDACTe(const std::string& arquivoXML, const std::string& pasta, const TOpcoesDACTe& opcoes = {});
// The event file; `arquivoCTe` (optional) gives the CT-e data printed with it.
std::string GerarPDFEventoCTe(const std::string& arquivoXML, const std::string& pasta,
                              const std::string& arquivoCTe = {}, const TOpcoesDACTe& opcoes = {});
std::string GerarPDFInutilizacaoCTe(const std::string& arquivoXML, const std::string& pasta,
                                    const TOpcoesDACTe& opcoes = {});

}  // namespace quinvo::prints
