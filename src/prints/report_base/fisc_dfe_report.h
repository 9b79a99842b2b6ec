#pragma once
// TFiscDFeReport: base of every fiscal-document printer (DANFE, DACTE,
// DAMDFE, DANFSe). Holds the output settings they share (printer, copies,
// preview, PDF folder and name, margins, logo, footer texts, decimals,
// scaling) and the number formatting of quantities, unit values and rates.
// It draws nothing itself.
#include <cstdint>
#include <string>

#include "platform/base/component.h"

namespace quinvo::prints {

enum TDetFormato : uint8_t {
  tdetInteger,  // patterns built from the decimal counts
  tdetMascara,  // the Mask* texts used as they stand
};

class TCasasDecimais : public TComponent {
 public:
  explicit TCasasDecimais(TComponent* AOwner) : TComponent(AOwner, "CasasDecimais") {}
  TDetFormato Formato = tdetInteger;
  int qCom() const { return FqCom; }
  void SetqCom(int Value);  // above 3 gives 4, negative gives 0
  int vUnCom() const { return FvUnCom; }
  void SetvUnCom(int Value);  // above 9 gives 10, negative gives 0
  int Aliquota() const { return FAliquota; }
  void SetAliquota(int Value);  // as qCom
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";
  std::string MaskAliquota = ",0.00";

 private:
  int FqCom = 2, FvUnCom = 2, FAliquota = 2;
};

class TExpandeLogoMarcaConfig : public TComponent {
 public:
  explicit TExpandeLogoMarcaConfig(TComponent* AOwner) : TComponent(AOwner, "ExpandeLogoMarcaConfig") {}
  int Altura = 0, Esquerda = 0, Topo = 0, Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

class TFiscDFeReport : public TComponent {
 public:
  explicit TFiscDFeReport(TComponent* AOwner = nullptr);
  ~TFiscDFeReport() override;

  virtual std::string ClassName() const { return "TFiscDFeReport"; }

  // Set while a form designer edits the component: PathPDF reads raw and
  // zero margins are ignored.
  bool EmDesenho = false;

  std::string Impressora;  // empty keeps the current printer
  // PDF file name: a folder part moves to PathPDF; ".pdf" is added when the
  // name has no extension; an empty text keeps the stored name.
  const std::string& NomeDocumento() const { return FNomeDocumento; }
  void SetNomeDocumento(const std::string& Value);
  int NumCopias() const { return FNumCopias; }
  void SetNumCopias(int Value);  // negative values are ignored
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;
  // PDF folder, always with a trailing separator at run time: the stored
  // folder, or <program folder>/pdf/, passed through SepararPathPDF when
  // UsaSeparadorPathPDF. Writing a file name splits it into NomeDocumento.
  std::string PathPDF();
  void SetPathPDF(const std::string& Value);
  const std::string& PathPDFGravado() const { return FPathPDF; }
  // Full path(s) of the PDF(s) written by the last PDF operation.
  std::string ArquivoPDF() const { return FArquivoPDF; }
  bool UsaSeparadorPathPDF = false;
  std::string Logo;  // a file name, or the picture data itself
  std::string Sistema;
  std::string Usuario, Site, Email;
  double MargemInferior() const { return FMargemInferior; }
  void SetMargemInferior(double Value);
  double MargemSuperior() const { return FMargemSuperior; }
  void SetMargemSuperior(double Value);
  double MargemEsquerda() const { return FMargemEsquerda; }
  void SetMargemEsquerda(double Value);
  double MargemDireita() const { return FMargemDireita; }
  void SetMargemDireita(double Value);
  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return *FExpandeLogoMarcaConfig; }
  TCasasDecimais& CasasDecimais() { return *FCasasDecimais; }
  const TCasasDecimais& CasasDecimais() const { return *FCasasDecimais; }
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;
  bool FrenteVerso = false;
  bool FormularioContinuo = false;

  // Index of the document being output (the printers set it while they
  // write one file per document).
  int IndexImpressaoIndividual() const { return FIndexImpressaoIndividual; }
  void SetIndexImpressaoIndividual(int Value) { FIndexImpressaoIndividual = Value; }

  // The "separated" PDF folder (by issuer, date, model); the base returns
  // the folder unchanged.
  virtual std::string SepararPathPDF(const std::string& aPath);
  virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = true);
  virtual std::string FormatarValorUnitario(double dValor);
  virtual std::string FormatarAliquota(double dValor);

 protected:
  void SetArquivoPDF(const std::string& Value) { FArquivoPDF = Value; }
  int FIndexImpressaoIndividual = 0;

 private:
  void SetMargem(double& campo, double Value);
  std::string FNomeDocumento, FPathPDF, FArquivoPDF;
  int FNumCopias = 1;
  double FMargemInferior = 8.0, FMargemSuperior = 8.0, FMargemEsquerda = 6.0, FMargemDireita = 5.1;
  TCasasDecimais* FCasasDecimais;                    // owned as a child component
  TExpandeLogoMarcaConfig* FExpandeLogoMarcaConfig;  // owned as a child component
};

}  // namespace quinvo::prints
