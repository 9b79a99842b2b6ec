/*
 * Normalises a printer's settings as they are stored and turns numbers into text with the
 * configured decimals. The PDF folder and file name work as a pair: either setter accepts a full
 * path and passes the other part on, so the two are stored apart. The folder is resolved at each
 * read, where a derived printer can redirect it by overriding SepararPathPDF. The formatters use
 * either a stored picture or one built from a decimal count.
 */
#include "prints/report_base/fisc_dfe_report.h"

#include <cmath>

#include "platform/os/paths.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

void TCasasDecimais::SetqCom(int Value) { FqCom = Value < 0 ? 0 : Value > 3 ? 4 : Value; }
void TCasasDecimais::SetvUnCom(int Value) { FvUnCom = Value < 0 ? 0 : Value > 9 ? 10 : Value; }
void TCasasDecimais::SetAliquota(int Value) { FAliquota = Value < 0 ? 0 : Value > 3 ? 4 : Value; }

TFiscDFeReport::TFiscDFeReport(TComponent* AOwner)
    : TComponent(AOwner),
      Sistema("Quinvo - Sistema de Gestão Empresarial"),
      FCasasDecimais(new TCasasDecimais(this)),
      FExpandeLogoMarcaConfig(new TExpandeLogoMarcaConfig(this)) {}

// The two sub-components are children: the component base frees them.
TFiscDFeReport::~TFiscDFeReport() = default;

void TFiscDFeReport::SetNumCopias(int Value) {
  if (Value >= 0) FNumCopias = Value;
}

void TFiscDFeReport::SetMargem(double& campo, double Value) {
  // At run time a zero is stored, so a page can be printed with no margin.
  if (EmDesenho && Value == 0) return;
  campo = Value;
}
void TFiscDFeReport::SetMargemInferior(double Value) { SetMargem(FMargemInferior, Value); }
void TFiscDFeReport::SetMargemSuperior(double Value) { SetMargem(FMargemSuperior, Value); }
void TFiscDFeReport::SetMargemEsquerda(double Value) { SetMargem(FMargemEsquerda, Value); }
void TFiscDFeReport::SetMargemDireita(double Value) { SetMargem(FMargemDireita, Value); }

std::string TFiscDFeReport::PathPDF() {
  if (EmDesenho) return FPathPDF;
  std::string r = Aparar(FPathPDF);
  // Nothing stored: the "pdf" folder beside the program.
  if (r.empty()) r = (paths::ExeDir() / "pdf").string() + "/";
  // An override of SepararPathPDF may return a folder without its final separator, so it is added
  // again here.
  if (UsaSeparadorPathPDF) r = IncluirSeparador(SepararPathPDF(r));
  return r;
}

void TFiscDFeReport::SetPathPDF(const std::string& Value) {
  if (Value == FPathPDF) return;
  std::string t = Aparar(Value);
  std::string nome;
  // An extension marks the last part as a file name: "out/nota.pdf" stores the folder "out/" and
  // then the name "nota.pdf". Without one, the whole text is taken as a folder.
  if (!ExtrairExtensao(t).empty()) {
    nome = ExtrairNomeArquivo(t);
    t = ExtrairPasta(t);
  }
  if (!t.empty()) FPathPDF = IncluirSeparador(t);
  if (!nome.empty()) SetNomeDocumento(nome);
}

void TFiscDFeReport::SetNomeDocumento(const std::string& Value) {
  if (Value == FNomeDocumento) return;
  std::string t = Aparar(Value);
  std::string pasta = ExtrairPasta(t);
  if (!pasta.empty()) {
    FPathPDF = IncluirSeparador(pasta);
    t = ExtrairNomeArquivo(t);
  }
  // A text that held just a folder stops here: the folder has been updated and the previous name
  // stays.
  if (t.empty()) return;
  if (ExtrairExtensao(t).empty()) t += ".pdf";
  FNomeDocumento = t;
}

std::string TFiscDFeReport::SepararPathPDF(const std::string& aPath) { return aPath; }

std::string TFiscDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) {
  // With dForcarDecimais off, a whole 3 gives "3"; with it on and qCom at 2, it gives "3,00".
  if (dValor - std::trunc(dValor) > 0 || dForcarDecimais)
    return FormatarComMascara(dValor, CasasDecimais().Formato == tdetMascara ? CasasDecimais().MaskqCom
                                                                             : MascaraDecimais(CasasDecimais().qCom()));
  return NumeroMaquina(dValor);
}

std::string TFiscDFeReport::FormatarValorUnitario(double dValor) {
  return FormatarComMascara(dValor, CasasDecimais().Formato == tdetMascara ? CasasDecimais().MaskvUnCom
                                                                           : MascaraDecimais(CasasDecimais().vUnCom()));
}

std::string TFiscDFeReport::FormatarAliquota(double dValor) {
  return FormatarComMascara(dValor, CasasDecimais().Formato == tdetMascara
                                        ? CasasDecimais().MaskAliquota
                                        : MascaraDecimais(CasasDecimais().Aliquota()));
}

}  // namespace quinvo::prints
