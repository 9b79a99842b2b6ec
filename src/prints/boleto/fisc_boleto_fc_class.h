#pragma once
// The base of the slip prints: the link to the slip component, the layout,
// the output file and its naming, logos, margins and the export operations
// (PDF, HTML, JPEG), which set the output kind and call the layout's
// Imprimir.
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "boleto/core/boleto.h"

class QImage;

namespace quinvo::prints::boleto {

using quinvo::boleto::TFiscBoleto;
using quinvo::boleto::TFiscBoletoFCFiltro;
using quinvo::boleto::TFiscBolLayOut;
using quinvo::boleto::TFiscTitulo;

using TFiscBoletoFCOnObterLogo = std::function<void(QImage& PictureLogo, int NumeroBanco)>;

class TFiscBoletoFCClass : public quinvo::boleto::TFiscBoletoImpressao {
 public:
  ~TFiscBoletoFCClass() override;

  // The slip component whose titles are printed (read it here; set it
  // through SetFiscBoleto, which keeps both sides of the link in step).
  TFiscBoleto* FiscBoleto = nullptr;
  void SetFiscBoleto(TFiscBoleto* v);
  TFiscBolLayOut LayOut = TFiscBolLayOut::lPadrao;
  bool MostrarPreview = true;
  bool MostrarSetup = true;
  bool MostrarProgresso = true;
  TFiscBoletoFCFiltro Filtro = TFiscBoletoFCFiltro::fiNenhum;
  std::string SoftwareHouse;
  std::string PrinterName;
  bool CalcularNomeArquivoPDFIndividual = true;
  std::string PdfSenha;
  // The banded layouts rescale their report to NovaEscala (pixels per
  // inch) over the screen's.
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;
  std::string TituloPreview;
  double MargemInferior = 0, MargemSuperior = 0, MargemEsquerda = 0, MargemDireita = 0;
  int IndiceImprimirIndividual = -1;
  // When set, it supplies the bank logo (picture, bank number) instead of
  // the logo file.
  TFiscBoletoFCOnObterLogo OnObterLogo;

  int NumCopias() const { return fNumCopias; }
  void SetNumCopias(int v) { fNumCopias = v < 0 ? 0 : v; }
  // Trimmed, without trailing separators; empty reads the program's
  // folder followed by "Logos".
  std::string DirLogo();
  void SetDirLogo(const std::string& v);
  // The full output path: the stored folder (or the program's) and name
  // (or "boleto").
  std::string NomeArquivo() override;
  void SetNomeArquivo(const std::string& v);
  // The selected bank's logo: <DirLogo>/<bank, 3 digits>.png when it
  // exists, else .bmp.
  std::string ArquivoLogo();
  // The bank logo into PictureLogo: OnObterLogo when set (given both
  // arguments), else the selected bank's file when it exists; a missing
  // file leaves the picture as it was.
  void CarregaLogo(QImage& PictureLogo, int NumeroBanco);
  // The selected bank's logo as a picture of its own; null when there is none.
  std::shared_ptr<const QImage> CarregaLogo();

  // Checks a print needs, then the layout prints.
  void Imprimir() override;
  // The same checks for a print into a stream (an absent one is refused);
  // the layout then writes the PDF into it.
  void Imprimir(std::ostream* AStream) override;
  std::string GerarPDF() override;
  std::string GerarPDF(int aIndex) override;
  // The PDF into the stream (no file, no preview, no dialog); the settings
  // come back however it ends.
  void GerarPDF(std::ostream* AStream) override;
  void GerarPDF(int aIndex, std::ostream* AStream) override;
  void GerarHTML() override;
  void GerarJPG() override;
  int& IndiceImpressaoIndividual() override { return IndiceImprimirIndividual; }
  bool LayoutCarne() const override { return LayOut == TFiscBolLayOut::lCarne; }
  void DefinirLayOut(TFiscBolLayOut layout) override { LayOut = layout; }
  // The slip component's side of the link (it calls this when linked).
  // The slip component's side of the link: the one served before forgets
  // this print component.
  void LigarBoleto(TFiscBoleto* boleto) override;

  std::string AceiteToStr(const TFiscTitulo& titulo) const;
  std::string TituloRelatorio() const;
  std::string NomeArquivoPdfIndividual(const std::string& nomeArquivo, int indice) const;

 protected:
  void ConferirImpressao() const;

 private:
  int fNumCopias = 1;
  std::string fDirLogo;
  std::string fNomeArquivo;
  std::string fPathNomeArquivo;
};

}  // namespace quinvo::prints::boleto
