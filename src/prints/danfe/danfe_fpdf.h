#pragma once
// The classic DANFE drawn straight into a PDF: the document TNFeDANFeFPDF
// (an A4 page frame and its blocks, laid out by the PDF kit's band engine in
// two passes) and TNFeUtilsFPDF, the texts and status tests of one note that
// the direct-PDF documents share. Lengths are millimetres; W is a block's
// width as the engine sets it.
#include <memory>
#include <string>

#include "nfe/model/nfe_classes.h"
#include "prints/danfe/fisc_nfe_danfce_class.h"
#include "prints/danfe/fisc_nfe_danfe_class.h"
#include "prints/danfe/fpdf_kit.h"

namespace quinvo::prints {

class TNFeUtilsFPDF {
 public:
  TNFeUtilsFPDF(const nfe::TNFe* ANFe, TFiscNFeDANFEClass* ADANFEClassOwner)
      : FNFe(ANFe), FOwner(ADANFEClassOwner), FDANFEClassOwner(ADANFEClassOwner) {}
  // An NFC-e receipt's settings as owner.
  TNFeUtilsFPDF(const nfe::TNFe* ANFe, TFiscNFeDANFCEClass* ADANFCEClassOwner)
      : FNFe(ANFe), FOwner(ADANFCEClassOwner), FDANFCEClassOwner(ADANFCEClassOwner) {}

  const nfe::TNFe* NFe() const { return FNFe; }
  // The settings that created the document, whichever class they are.
  TFiscDFeDANFeReport& Owner() const { return *FOwner; }
  // The NF-e settings (only for a document created with them).
  TFiscNFeDANFEClass& DANFEClassOwner() const { return *FDANFEClassOwner; }
  // The NFC-e settings, null for a document created with NF-e settings.
  TFiscNFeDANFCEClass* DANFCEClassOwner() const { return FDANFCEClassOwner; }

  // The contingency data key of the note.
  std::string GetChaveContingencia() const;
  // The additional information, the owner's line-break mark as CR LF (the
  // NFC-e settings build no such text: empty).
  std::string GetTextoAdicional() const;
  // "Pagamento à Vista - Fatura: 1   -   Valor Original: R$ ..." (amounts always).
  std::string GetTextoFatura() const;
  bool NotaCancelada() const;  // cStat 101, 151, 155
  bool NotaDenegada() const;   // cStat 110, 301, 302, 303
  bool NotaEPEC() const;       // tpEmis teDPEC

 private:
  const nfe::TNFe* FNFe;
  TFiscDFeDANFeReport* FOwner;
  TFiscNFeDANFEClass* FDANFEClassOwner = nullptr;
  TFiscNFeDANFCEClass* FDANFCEClassOwner = nullptr;
};

enum TLogoAlign : uint8_t { laLeft, laCenter, laRight, laFull };

class TNFeDANFeFPDF : public fpdf::TFPDFReport {
 public:
  TNFeDANFeFPDF(const nfe::TNFe* ANFe, TFiscNFeDANFEClass* AFiscNFeDANFEClass);

  // Builds the page frame and the blocks once; "NF-e não definida" without a note.
  void StartReport() override;

  TPosRecibo PosCanhoto = prCabecalho;
  std::string LogoBytes;
  bool LogoStretched = false;
  TLogoAlign LogoAlign = laRight;
  std::string MensagemRodape;

  TNFeUtilsFPDF& NFeUtils() { return *FNFeUtils; }

 private:
  std::unique_ptr<TNFeUtilsFPDF> FNFeUtils;
  TFiscNFeDANFEClass* FDANFEClassOwner;
  bool FInitialized = false;
};

// Shared by the direct-PDF documents.
namespace fpdf_comum {
// To the nearest whole millimetre, halves to the even neighbour.
double R(double v);
// Margins of the settings, 2 where a setting still holds its default.
void AjustarMargens(fpdf::TFPDFReport& r, const TFiscDFeReport& s);
// The logo setting as image content: the file's bytes, else the text itself.
std::string LerLogo(const std::string& logo);
// City, with " - " + country when the city reads EXTERIOR.
std::string Municipio(const std::string& xMun, const std::string& xPais);
// Day/month/year (with the time), empty for no date.
std::string Data(dfe::TDateTime d);
std::string DataHora(dfe::TDateTime d);
// The formatted CEP, empty for none.
std::string Cep(int cep);
// Street + ", " + number, then " - " + complement when there is one.
std::string Endereco(const std::string& xLgr, const std::string& nro, const std::string& xCpl);
// Text split at "|": first part left, second centred, third right.
void RodapeTresPartes(fpdf::IFPDF& pdf, double w, double h, const std::string& mensagem);
// Money "#,0.00" with "," decimals and "." thousands; zero-padded integers.
std::string Moeda(double v);
std::string Zeros(long v, int n);
// A labelled cell: the label in 6 pt at the top (bordered box), the value
// at the bottom, both shrunk to fit.
void Celula(fpdf::IFPDF& p, double x, double y, double w, double h, const std::string& rotulo,
            const std::string& valor, char alin, bool negrito = false, double tamanho = 10, char alinRotulo = 'L');
// A block title, bold 7.
void Titulo(fpdf::IFPDF& p, double x, double y, double w, double h, const std::string& t);
// The national portal's address printed in the key boxes.
extern const char* const kPortalNacional;
}  // namespace fpdf_comum

}  // namespace quinvo::prints
