#pragma once
// TFiscMDFeDAMDFeRL: the MDF-e printer on the banded report layouts (the
// portrait DAMDFE and the MDF-e event print). It is the DAMDFE the MDF-e
// component links to and carries the report settings of every printer.
//
// Plain entry points for the screens (an MDF-e file in, a PDF out) are at
// the end of this header.
#include <cstdint>
#include <string>
#include <vector>

#include "mdfe/component/damdfe.h"
#include "mdfe/component/fisc_mdfe.h"
#include "mdfe/component/manifestos.h"
#include "platform/report/document.h"
#include "prints/report_base/fisc_dfe_report.h"

namespace quinvo::prints {

enum TDadosExtrasMDFe : uint8_t { deValorTotal, deRelacaoDFe };
using TDadosExtrasMDFeSet = uint8_t;  // one bit per member

class TFiscMDFeDAMDFeRL : public TFiscDFeReport, public mdfe::TFiscMDFeDAMDFeClass {
 public:
  explicit TFiscMDFeDAMDFeRL(TComponent* AOwner = nullptr) : TFiscDFeReport(AOwner) {}
  std::string ClassName() const override { return "TFiscMDFeDAMDFeRL"; }
  using TFiscDFeReport::ArquivoPDF;
  using TFiscDFeReport::Name;
  using TFiscDFeReport::Owner;
  using TFiscDFeReport::PathPDF;
  // Also the folder the MDF-e component mails the PDF from.
  void SetPathPDF(const std::string& Value);

  bool ImprimeHoraSaida = false;
  std::string ImprimeHoraSaida_Hora;
  dfe::TFiscTipoImpressao TipoDAMDFe{};
  std::string Protocolo;
  bool Cancelada = false;
  bool Encerrado = false;
  TDadosExtrasMDFeSet ImprimeDadosExtras = (1u << deValorTotal) | (1u << deRelacaoDFe);
  bool ExibirMunicipioDescarregamento = false;
  bool PrintDialog = true;
  // Address of the public MDF-e consultation page ("/MDFe/consulta").
  std::string EnderecoConsulta = "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta";

  std::string CaractereQuebraDeLinha() const;
  std::string SepararPathPDF(const std::string& aPath) override;
  std::string NomeArquivo(const std::string& NomePadrao);

  void ImprimirDAMDFe(mdfe::TManifesto* MDFe = nullptr) override;
  void ImprimirDAMDFePDF(mdfe::TManifesto* MDFe = nullptr) override;
  void ImprimirDAMDFePDF(std::string& AStream, mdfe::TManifesto* MDFe = nullptr) override;
  void ImprimirDAMDFePDF(std::string* AStream, mdfe::TManifesto* MDFe);
  void ImprimirEVENTO(mdfe::TManifesto* MDFe = nullptr) override;
  void ImprimirEVENTOPDF(mdfe::TManifesto* MDFe = nullptr) override;
  // Appends to the stream.
  void ImprimirEVENTOPDF(std::string& AStream, mdfe::TManifesto* MDFe = nullptr) override;
  void ImprimirEVENTOPDF(std::string* AStream, mdfe::TManifesto* MDFe);

 private:
  void DefinirArquivoPDF(const std::string& v);
};

// The pages of the DAMDFE of one manifest, and of one MDF-e event.
report::Document GerarDAMDFe(TFiscMDFeDAMDFeRL& ADAMDFe, const mdfe::TMDFe& AMDFe);
report::Document GerarEventoMDFe(TFiscMDFeDAMDFeRL& ADAMDFe, const mdfe::TInfEventoCollectionItem& AEvento,
                                 const mdfe::TMDFe* AMDFe);
// The status marks of the DAMDFE footer (first and second line).
std::pair<std::string, std::string> MarcasDAMDFe(const mdfe::TMDFe& m, bool Cancelada, bool Encerrado);
// The lines of one unloading municipality's documents (two a line); a paper
// CT shows its issuer's document, the manifest's issuer (`emitente`).
std::vector<std::string> LinhasDocumentosMDFe(const mdfe::TinfMunDescargaCollectionItem& mun,
                                              const std::string& emitente = {});
// Title lines 1 to 3 and event-band title of an MDF-e event kind.
std::vector<std::string> TitulosEventoMDFe(const mdfe::TInfEvento& ev);

// ---- Plain entry points (file in, PDF out) ----
struct TOpcoesDAMDFe {
  bool cancelada = false, encerrado = false;
  std::string logo, sistema, usuario, site, email;
};
// The manifest file's DAMDFE as "<key>-mdfe.pdf" in `pasta`; returns the path.
std::string GerarPDFDAMDFe(const std::string& arquivoXML, const std::string& pasta, const TOpcoesDAMDFe& opcoes = {});
// The event file's print as "<id>-procEventoMDFe.pdf"; `arquivoMDFe`
// (optional) gives the manifest printed with it.
std::string GerarPDFEventoMDFe(const std::string& arquivoXML, const std::string& pasta,
                               const std::string& arquivoMDFe = {}, const TOpcoesDAMDFe& opcoes = {});

}  // namespace quinvo::prints
