#include "prints/danfe/fisc_nfe_danfe_rl.h"

#include "dfe/base/access_key.h"
#include "prints/danfe/danfe_forms.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

const char* NomeClasseForm(TFormDANFe f) {
  static const char* const nomes[] = {"TfrlDANFeRLRetrato",      "TfrlDANFeRLPaisagem",   "TfrlDANFeRLSimplificado",
                                      "TfrlDANFeRLEtiqueta",     "TfrlDANFeRLRetratoRTC", "TfrlDANFeRLPaisagemRTC"};
  return nomes[static_cast<int>(f)];
}

TFiscNFeDANFeRL::TFiscNFeDANFeRL(TComponent* AOwner) : TFiscNFeDANFEClass(AOwner), FFonte(new TFonte(this)) {}

void TFiscNFeDANFeRL::SetExibeEAN(bool Value) {
  ExibeEANInformado = Value;
  FExibeEAN = TipoDANFE() == dfe::tiRetrato ? false : Value;
}

void TFiscNFeDANFeRL::SetTipoDANFE(dfe::TFiscTipoImpressao Value) {
  TFiscNFeDANFEClass::SetTipoDANFE(Value);
  if (TipoDANFE() == dfe::tiRetrato) FExibeEAN = false;
}

std::string TFiscNFeDANFeRL::ManterCodigoEANXProd(const std::string& scEAN, const std::string& scProd,
                                                  const std::string& sXProd) const {
  std::string r = sXProd, ean = Aparar(scEAN);
  if (ExibeEANInformado && !ean.empty() && ean != "SEM GTIN") r = ean + " - " + r;
  return ManterCodigoXProd(scProd, r);
}

bool TFiscNFeDANFeRL::UsaLeiauteRTC() const {
  auto t = TipoDANFE();
  return LeiauteDANFE == ldReformaTributaria &&
         (t == dfe::tiSemGeracao || t == dfe::tiRetrato || t == dfe::tiPaisagem) && !Etiqueta;
}

TFormDANFe TFiscNFeDANFeRL::FormEscolhido() const {
  if (UsaLeiauteRTC()) return TipoDANFE() == dfe::tiPaisagem ? TFormDANFe::PaisagemRTC : TFormDANFe::RetratoRTC;
  if (TipoDANFE() == dfe::tiPaisagem) return TFormDANFe::Paisagem;
  if (TipoDANFE() == dfe::tiSimplificado) return TFormDANFe::Simplificado;
  if (Etiqueta) return TFormDANFe::Etiqueta;
  return TFormDANFe::Retrato;
}

void TFiscNFeDANFeRL::ExigirFormImplementado(const char* operacao) const {
  // Layouts not built yet stop as the base does, naming the layout.
  TFormDANFe f = FormEscolhido();
  if (!ClasseForm(f)) throw nfe::EFiscNFeException(std::string(operacao) + " não implementado em: " + NomeClasseForm(f));
}

std::string TFiscNFeDANFeRL::NomeArquivo(const std::string& NomePadrao) {
  std::string f = PathPDF();
  if (!f.empty()) f = IncluirSeparador(f);
  std::string nome = !Aparar(NomeDocumento()).empty() ? Aparar(NomeDocumento()) : Aparar(NomePadrao);
  std::string pasta = ExtrairPasta(nome), ext = ExtrairExtensao(nome);
  std::string base = ExtrairNomeArquivo(nome);
  if (!ext.empty()) {
    size_t at = base.find(ext);
    if (at != std::string::npos) base.erase(at, ext.size());
  }
  return (pasta.empty() ? f : pasta) + base + (ext.empty() ? std::string(".pdf") : ext);
}

namespace {
std::vector<nfe::TNFe*> Notas(nfe::TFiscNFe* c, nfe::TNFe* ANFe) {
  std::vector<nfe::TNFe*> out;
  if (ANFe) {
    out.push_back(ANFe);
  } else if (c) {
    for (int i = 0; i < c->NotasFiscais().Count(); ++i) out.push_back(&c->NotasFiscais().Items(i).NFe());
  }
  return out;
}

// The key of the note as one file name: a read document cannot lead the
// file out of the folder.
std::string NomePadraoDANFE(const nfe::TNFe& n) {
  std::string chave;
  for (char c : dfe::RemoverPrefixoChave(n.infNFe.ID))
    if (std::isalnum(static_cast<unsigned char>(c))) chave += c;
  return chave + "-nfe.pdf";
}

// With NomeDocumento set, the notes of one call after the first get "_2",
// "_3"... before the extension instead of overwriting one file.
std::string ComSufixo(const std::string& path, size_t indice) {
  if (indice == 0) return path;
  std::string ext = ExtrairExtensao(path);
  return path.substr(0, path.size() - ext.size()) + "_" + std::to_string(indice + 1) + ext;
}
}  // namespace

void TFiscNFeDANFeRL::ImprimirDANFE(nfe::TNFe* ANFe) {
  auto notas = Notas(FiscNFe(), ANFe);
  if (notas.empty()) return;
  ExigirFormImplementado("ImprimirDANFE");
  TfrlDANFeRL::Imprimir(ClasseForm(FormEscolhido()), *this, notas);
}

void TFiscNFeDANFeRL::ImprimirDANFECancelado(nfe::TNFe* ANFe) {
  Cancelada = true;
  ImprimirDANFE(ANFe);
  Cancelada = false;
}

void TFiscNFeDANFeRL::ImprimirDANFEPDF(nfe::TNFe* ANFe) {
  SetArquivoPDF("");
  auto notas = Notas(FiscNFe(), ANFe);
  if (notas.empty()) return;
  ExigirFormImplementado("ImprimirDANFEPDF");
  auto form = ClasseForm(FormEscolhido());
  if (ANFe) {
    std::string nome = NomeArquivo(NomePadraoDANFE(*ANFe));
    TfrlDANFeRL::SalvarPDF(form, *this, *ANFe, nome);
    SetArquivoPDF(nome);
    return;
  }
  const bool nomeFixo = !Aparar(NomeDocumento()).empty();
  std::string lista;
  try {
    for (size_t i = 0; i < notas.size(); ++i) {
      FIndexImpressaoIndividual = static_cast<int>(i);
      std::string nome = NomeArquivo(NomePadraoDANFE(*notas[i]));
      if (nomeFixo) nome = ComSufixo(nome, i);
      TfrlDANFeRL::SalvarPDF(form, *this, *notas[i], nome);
      lista += (lista.empty() ? "" : "\r\n") + nome;
      SetArquivoPDF(lista);
    }
  } catch (...) {
    FIndexImpressaoIndividual = 0;
    throw;
  }
  FIndexImpressaoIndividual = 0;
}

void TFiscNFeDANFeRL::ImprimirDANFEPDF(std::string* AStream, nfe::TNFe* ANFe) {
  if (!AStream) throw nfe::EFiscNFeException("AStream precisa estar definido");
  ImprimirDANFEPDF(*AStream, ANFe);
}

void TFiscNFeDANFeRL::ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) {
  auto notas = Notas(FiscNFe(), ANFe);
  if (notas.empty()) return;
  ExigirFormImplementado("ImprimirDANFEPDF");
  auto form = ClasseForm(FormEscolhido());
  for (nfe::TNFe* n : notas) {
    AStream.clear();
    TfrlDANFeRL::SalvarPDFStream(form, *this, *n, AStream);
  }
}

}  // namespace quinvo::prints
