#pragma once
// TFiscNFeDANFeRL: the NF-e printer that draws through the banded report
// layouts. It chooses the layout for each call, names the PDF files and
// implements the print entry points for the DANFE, the events and the
// number voidings.
#include <cstdint>
#include <memory>
#include <string>

#include "prints/danfe/fisc_nfe_danfe_class.h"

namespace quinvo::prints {

enum TNomeFonte : uint8_t { nfTimesNewRoman, nfCourierNew, nfArial };

class TFonte : public TComponent {
 public:
  explicit TFonte(TComponent* AOwner) : TComponent(AOwner, "Fonte") {}
  TNomeFonte Nome = nfTimesNewRoman;
  bool Negrito = false;
  int TamanhoFonteRazaoSocial = 8;
  int TamanhoFonteEndereco = 0;
  int TamanhoFonteInformacoesComplementares = 8;
  int TamanhoFonteDemaisCampos = 8;
};

// The layout forms the component picks from.
enum class TFormDANFe : uint8_t {
  Retrato, Paisagem, Simplificado, Etiqueta, RetratoRTC, PaisagemRTC
};
const char* NomeClasseForm(TFormDANFe f);  // "TfrlDANFeRLRetrato", ...

class TFiscNFeDANFeRL : public TFiscNFeDANFEClass {
 public:
  explicit TFiscNFeDANFeRL(TComponent* AOwner = nullptr);
  std::string ClassName() const override { return "TFiscNFeDANFeRL"; }

  std::string MarcadAgua;
  int LarguraCodProd = 54;
  TFonte& Fonte() { return *FFonte; }
  const TFonte& Fonte() const { return *FFonte; }
  bool ExibeEAN() const { return FExibeEAN; }
  virtual void SetExibeEAN(bool Value);
  int AltLinhaComun = 30;
  int EspacoEntreProdutos = 7;
  bool AlternaCoresProdutos = false;
  uint32_t CorDestaqueProdutos = 0xFFFFFF;
  int TamanhoLogoHeight = 0, TamanhoLogoWidth = 0;
  int RecuoEndereco = 0, RecuoEmpresa = 0, RecuoLogo = 0;
  bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

  void SetTipoDANFE(dfe::TFiscTipoImpressao Value) override;
  // The EAN in front of the description when ExibeEAN was asked for.
  std::string ManterCodigoEANXProd(const std::string& scEAN, const std::string& scProd, const std::string& sXProd) const;

  // The layout form for the current settings.
  TFormDANFe FormEscolhido() const;

  void ImprimirDANFE(nfe::TNFe* ANFe) override;
  void ImprimirDANFECancelado(nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  // The stream as a pointer: a null one raises "AStream precisa estar definido".
  void ImprimirDANFEPDF(std::string* AStream, nfe::TNFe* ANFe);

  // The events of the NF-e component's event request, each with the note
  // of its key (or ANFe); one job, file or stream part per event.
  void ImprimirEVENTO(nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(nfe::TNFe* ANFe) override;
  // Appends to the stream (it is not truncated).
  void ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  // The component's number-voiding request and its answer.
  void ImprimirINUTILIZACAO(nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(std::string& AStream, nfe::TNFe* ANFe) override;

  // The output path for a default name (PathPDF as read, or NomeDocumento).
  std::string NomeArquivo(const std::string& NomePadrao);

 private:
  bool UsaLeiauteRTC() const;
  void ExigirFormImplementado(const char* operacao) const;
  TFonte* FFonte;
  bool FExibeEAN = false;
  bool ExibeEANInformado = false;
};

}  // namespace quinvo::prints
