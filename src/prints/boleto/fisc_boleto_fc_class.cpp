/*
 * Links a print component to its slip component and prepares each export. An export saves the
 * current settings, switches the output kind, turns preview and setup off, and calls the virtual
 * Imprimir, where a layout class does the printing; guard objects put the settings back even when
 * that throws. The Imprimir methods here only check that there is something to print. File names
 * and logo paths are worked out on demand from the program's folder, the stored name and the
 * selected bank.
 */
#include "prints/boleto/fisc_boleto_fc_class.h"

#include <QImage>

#include <filesystem>

#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using quinvo::boleto::EFiscBoleto;

// Settings changed for one export and given back however it ends.
struct Restaurar {
  // Must stay the first member: the initializers below read c, and members are initialized in
  // declaration order.
  TFiscBoletoFCClass& c;
  TFiscBoletoFCFiltro filtro = c.Filtro;
  bool preview = c.MostrarPreview, setup = c.MostrarSetup;
  std::string impressora = c.PrinterName;
  ~Restaurar() {
    c.Filtro = filtro;
    c.MostrarPreview = preview;
    c.MostrarSetup = setup;
    c.PrinterName = impressora;
  }
};

// Overwrites the four settings Restaurar saves, so callers create that guard first.
void Exportar(TFiscBoletoFCClass& c, TFiscBoletoFCFiltro filtro) {
  c.Filtro = filtro;
  c.MostrarPreview = false;
  c.MostrarSetup = false;
  c.PrinterName.clear();
}

}  // namespace

TFiscBoletoFCClass::~TFiscBoletoFCClass() {
  // A slip component still linked forgets this print component.
  if (FiscBoleto && FiscBoleto->FiscBoletoFC() == this) FiscBoleto->SetFiscBoletoFC(nullptr);
}

// Linking the component already held is a no-op. A null v only unlinks.
void TFiscBoletoFCClass::SetFiscBoleto(TFiscBoleto* v) {
  if (v == FiscBoleto) return;
  // The old slip component forgets this print component; the new one
  // links to it (and so this side to it).
  if (FiscBoleto && FiscBoleto->FiscBoletoFC()) FiscBoleto->SetFiscBoletoFC(nullptr);
  // Cleared before linking, so that LigarBoleto, called from the new component's side, finds no
  // previous one to detach.
  FiscBoleto = nullptr;
  if (v) v->SetFiscBoletoFC(this);
  FiscBoleto = v;
}

// Only moves this side's pointer; it never links back to the given component, which keeps the two
// sides from calling each other endlessly. The assignment comes last so that nothing done while
// detaching the old component can override it.
void TFiscBoletoFCClass::LigarBoleto(TFiscBoleto* boleto) {
  if (boleto && FiscBoleto && FiscBoleto != boleto && FiscBoleto->FiscBoletoFC() == this)
    FiscBoleto->SetFiscBoletoFC(nullptr);
  FiscBoleto = boleto;
}

// The default is stored on the first read; setting an empty folder brings it back.
std::string TFiscBoletoFCClass::DirLogo() {
  if (fDirLogo.empty()) fDirLogo = (paths::ExeDir() / "Logos").string();
  return fDirLogo;
}

void TFiscBoletoFCClass::SetDirLogo(const std::string& v) {
  std::string d = text::Trim(v);
  while (!d.empty() && (d.back() == '\\' || d.back() == '/')) d.pop_back();
  fDirLogo = d;
}

// Resolved once and kept until SetNomeArquivo. "lote.pdf" lands in the program's folder,
// "saida/lote.pdf" keeps its own, and "saida/" becomes "boleto" inside saida.
std::string TFiscBoletoFCClass::NomeArquivo() {
  if (fPathNomeArquivo.empty()) {
    const fs::path p(fNomeArquivo);
    const fs::path pasta = p.has_parent_path() ? p.parent_path() : paths::ExeDir();
    const std::string nome = p.filename().empty() ? std::string("boleto") : p.filename().string();
    fPathNomeArquivo = text::Trim((pasta / nome).string());
  }
  return fPathNomeArquivo;
}

void TFiscBoletoFCClass::SetNomeArquivo(const std::string& v) {
  fNomeArquivo = text::Trim(v);
  // Drops the resolved path; otherwise NomeArquivo would go on returning the previous name.
  fPathNomeArquivo.clear();
}

// Bank 1 gives 001.png. With no slip component the number is 0, hence 000. The .bmp path is
// returned without a look at the disk, so callers test for the file themselves.
std::string TFiscBoletoFCClass::ArquivoLogo() {
  const int numero = FiscBoleto ? FiscBoleto->Banco().Numero() : 0;
  const fs::path base = fs::path(DirLogo()) / text::PadLeft(std::to_string(numero), 3, '0');
  // The error_code form makes an unreadable folder count as a missing file instead of throwing.
  std::error_code ec;
  fs::path png = base;
  png += ".png";
  if (fs::exists(png, ec)) return png.string();
  fs::path bmp = base;
  bmp += ".bmp";
  return bmp.string();
}

void TFiscBoletoFCClass::CarregaLogo(QImage& PictureLogo, int NumeroBanco) {
  if (OnObterLogo) {
    OnObterLogo(PictureLogo, NumeroBanco);
    return;
  }
  // The file always comes from the selected bank; a missing one leaves the
  // picture as it was.
  const std::string arquivo = ArquivoLogo();
  std::error_code ec;
  if (fs::is_regular_file(arquivo, ec)) PictureLogo.load(QString::fromStdString(arquivo));
}

// Null stands for a picture that stayed empty, whether the handler supplied none or the file was
// missing or could not be decoded.
std::shared_ptr<const QImage> TFiscBoletoFCClass::CarregaLogo() {
  auto logo = std::make_shared<QImage>();
  CarregaLogo(*logo, FiscBoleto ? FiscBoleto->Banco().Numero() : 0);
  if (logo->isNull()) return nullptr;
  return logo;
}

void TFiscBoletoFCClass::ConferirImpressao() const {
  if (!FiscBoleto) throw EFiscBoleto("Componente não está associado a FiscBoleto");
  if (FiscBoleto->ListadeBoletos().empty()) throw EFiscBoleto("Lista de Boletos está vazia");
}

// Only the checks: a layout's override calls this first and then prints.
void TFiscBoletoFCClass::Imprimir() { ConferirImpressao(); }

// The stream is tested before the list, so a null stream is the error reported when both are
// wrong.
void TFiscBoletoFCClass::Imprimir(std::ostream* AStream) {
  if (!FiscBoleto) throw EFiscBoleto("Componente não está associado a FiscBoleto");
  if (!AStream) throw EFiscBoleto("Stream não pode ser nulo");
  if (FiscBoleto->ListadeBoletos().empty()) throw EFiscBoleto("Lista de Boletos está vazia");
}

void TFiscBoletoFCClass::GerarPDF(std::ostream* AStream) {
  if (!FiscBoleto) throw EFiscBoleto("Componente não está associado a FiscBoleto");
  Restaurar restaurar{*this};
  // Exportar clears PrinterName, so the name is kept here and put back before printing.
  const std::string impressora = PrinterName;  // a stream PDF leaves the printer as it is
  Exportar(*this, TFiscBoletoFCFiltro::fiPDF);
  PrinterName = impressora;
  Imprimir(AStream);
}

// Prints one title by lending its index to the shared field. Voltar holds a reference to that
// field and restores it on every way out: with -1 before and aIndex 3, title 3 is printed and the
// field is -1 again.
void TFiscBoletoFCClass::GerarPDF(int aIndex, std::ostream* AStream) {
  const int anterior = IndiceImprimirIndividual;
  struct Voltar {
    int& i;
    int v;
    ~Voltar() { i = v; }
  } voltar{IndiceImprimirIndividual, anterior};
  IndiceImprimirIndividual = aIndex;
  GerarPDF(AStream);
}

std::string TFiscBoletoFCClass::GerarPDF() {
  if (NomeArquivo().empty()) throw EFiscBoleto("NomeArquivo não especificado");
  if (!FiscBoleto) throw EFiscBoleto("Componente não está associado a FiscBoleto");
  Restaurar restaurar{*this};
  const std::string anterior = NomeArquivo();
  Exportar(*this, TFiscBoletoFCFiltro::fiPDF);
  const bool individual = IndiceImprimirIndividual >= 0 && CalcularNomeArquivoPDFIndividual;
  // Checked before the rename below, so an empty list leaves the output name as it was.
  if (FiscBoleto->ListadeBoletos().empty()) throw EFiscBoleto("Lista de Boletos está vazia");
  // With "lote.pdf" and title 2 numbered "NF15" the file is "lote_15.pdf"; for a whole batch
  // "lote.txt" becomes "lote.pdf".
  SetNomeArquivo(individual ? NomeArquivoPdfIndividual(anterior, IndiceImprimirIndividual)
                            : fs::path(anterior).replace_extension(".pdf").string());
  struct Nome {
    TFiscBoletoFCClass& c;
    bool individual;
    std::string anterior;
    // Without this the next single title would build on the last name, as in "lote_15_16.pdf". A
    // batch keeps its new .pdf name.
    ~Nome() {
      if (individual) c.SetNomeArquivo(anterior);
    }
  };
  // Copied now because the Nome guard puts the old name back before the caller could ask for it.
  const std::string escrito = NomeArquivo();
  Nome nome{*this, individual, anterior};
  Imprimir();
  return escrito;
}

std::string TFiscBoletoFCClass::GerarPDF(int aIndex) {
  const int anterior = IndiceImprimirIndividual;
  struct Voltar {
    int& i;
    int v;
    ~Voltar() { i = v; }
  } voltar{IndiceImprimirIndividual, anterior};
  IndiceImprimirIndividual = aIndex;
  return GerarPDF();
}

void TFiscBoletoFCClass::GerarHTML() {
  if (NomeArquivo().empty()) throw EFiscBoleto("NomeArquivo não especificado");
  // Restaurar does not cover the file name, so the .html extension stays after the export.
  SetNomeArquivo(fs::path(NomeArquivo()).replace_extension(".html").string());
  Restaurar restaurar{*this};
  Exportar(*this, TFiscBoletoFCFiltro::fiHTML);
  Imprimir();
}

void TFiscBoletoFCClass::GerarJPG() {
  if (NomeArquivo().empty()) throw EFiscBoleto("NomeArquivo não especificado");
  SetNomeArquivo(fs::path(NomeArquivo()).replace_extension(".jpg").string());
  Restaurar restaurar{*this};
  Exportar(*this, TFiscBoletoFCFiltro::fiJPG);
  Imprimir();
}

// The selected bank decides the text; without a slip component it is S for atSim and N for
// anything else.
std::string TFiscBoletoFCClass::AceiteToStr(const TFiscTitulo& titulo) const {
  if (FiscBoleto) return FiscBoleto->Banco().BancoClass().DefineAceiteImpressao(titulo);
  return titulo.Aceite == quinvo::boleto::TFiscAceiteTitulo::atSim ? "S" : "N";
}

std::string TFiscBoletoFCClass::TituloRelatorio() const {
  if (!FiscBoleto) return "Boleto - ";
  const auto& c = FiscBoleto->Cedente;
  return "Boleto - " + FiscBoleto->Banco().Nome() + " Ag:" + c.Agencia + "-" + c.AgenciaDigito + " Conta:" + c.Conta +
         "-" + c.ContaDigito;
}

// Needs a linked slip component. The suffix is the digits of the document number, and an index
// outside the list gives none: "lote.pdf" then becomes "lote_.pdf".
std::string TFiscBoletoFCClass::NomeArquivoPdfIndividual(const std::string& nomeArquivo, int indice) const {
  const auto& lista = FiscBoleto->ListadeBoletos();
  const std::string digitos =
      indice >= 0 && static_cast<size_t>(indice) < lista.size() ? text::OnlyDigits(lista[static_cast<size_t>(indice)]->NumeroDocumento) : "";
  if (nomeArquivo.empty()) return (paths::ExeDir() / (digitos + ".pdf")).string();
  fs::path p(nomeArquivo);
  p.replace_extension();
  return p.string() + "_" + digitos + ".pdf";
}

}  // namespace quinvo::prints::boleto
