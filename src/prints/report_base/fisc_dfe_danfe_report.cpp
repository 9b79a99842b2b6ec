#include "prints/report_base/fisc_dfe_danfe_report.h"

#include "dfe/states/date_time.h"

namespace quinvo::prints {

TFiscDFeDANFeReport::TFiscDFeDANFeReport(TComponent* AOwner) : TFiscDFeReport(AOwner) {
  FFreeNotice = TComponent::AddFreeNotification([this](TComponent* gone) {
    if (FFiscNFeComponente && gone == FFiscNFeComponente) {
      FFiscNFe = nullptr;
      FFiscNFeComponente = nullptr;
    }
  });
}

TFiscDFeDANFeReport::~TFiscDFeDANFeReport() { TComponent::RemoveFreeNotification(FFreeNotice); }

void TFiscDFeDANFeReport::SetFiscNFe(TComponent* Value) {
  if (Value == FFiscNFeComponente) return;
  nfe::TFiscNFe* novo = nullptr;
  if (Value) {
    novo = dynamic_cast<nfe::TFiscNFe*>(Value);
    if (!novo) throw nfe::EFiscNFeException("FiscDANFE.NFE deve ser do tipo TFiscNFe");
  }
  nfe::TFiscNFe* antigo = FFiscNFe;
  FFiscNFe = nullptr;
  FFiscNFeComponente = nullptr;
  if (antigo && antigo->DANFE() == this) antigo->SetDANFE(nullptr);
  FFiscNFe = novo;
  FFiscNFeComponente = Value;
  if (novo && novo->DANFE() != this) novo->SetDANFE(this);
}

void TFiscDFeDANFeReport::GerarErroNaoImplementado(const std::string& NomeOperacao) const {
  throw nfe::EFiscNFeException(NomeOperacao + " não implementado em: " + ClassName());
}

void TFiscDFeDANFeReport::ImprimirDANFE(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFE"); }

void TFiscDFeDANFeReport::ImprimirDANFECancelado(nfe::TNFe* ANFe) {
  Cancelada = true;
  try {
    ImprimirDANFE(ANFe);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TFiscDFeDANFeReport::ImprimirDANFEResumido(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFEResumido"); }
void TFiscDFeDANFeReport::ImprimirDANFEPDF(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFEPDF"); }
void TFiscDFeDANFeReport::ImprimirDANFEPDF(std::string&, nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFEPDF"); }
void TFiscDFeDANFeReport::ImprimirDANFEResumidoPDF(nfe::TNFe*) {
  GerarErroNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TFiscDFeDANFeReport::ImprimirDANFEResumidoPDF(std::string&, nfe::TNFe*) {
  GerarErroNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TFiscDFeDANFeReport::ImprimirEVENTO(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirEVENTO"); }
void TFiscDFeDANFeReport::ImprimirEVENTOPDF(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirEVENTOPDF"); }
void TFiscDFeDANFeReport::ImprimirEVENTOPDF(std::string&, nfe::TNFe*) { GerarErroNaoImplementado("ImprimirEVENTOPDF"); }
void TFiscDFeDANFeReport::ImprimirINUTILIZACAO(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirINUTILIZACAO"); }
void TFiscDFeDANFeReport::ImprimirINUTILIZACAOPDF(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TFiscDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::string&, nfe::TNFe*) {
  GerarErroNaoImplementado("ImprimirINUTILIZACAOPDF");
}
void TFiscDFeDANFeReport::ImprimirCupomVerde(const std::string&, const std::string&) {
  GerarErroNaoImplementado("ImprimirCupomVerde");
}

std::string TFiscDFeDANFeReport::SepararPathPDF(const std::string& aPath) {
  if (!FFiscNFe || FFiscNFe->NotasFiscais().Count() == 0) return aPath;
  int indice;
  nfe::IFiscNFeDANFe* ligado = FFiscNFe->DANFE();
  if (ligado && nfe::DANFeContaDeUm(*ligado)) {
    if (FIndexImpressaoIndividual < 1) FIndexImpressaoIndividual = 1;
    indice = FIndexImpressaoIndividual - 1;
  } else {
    indice = FIndexImpressaoIndividual;
  }
  // An index past the list names no note: the folder stays as given.
  if (indice < 0 || indice >= FFiscNFe->NotasFiscais().Count()) return aPath;
  nfe::TNFe& nota = FFiscNFe->NotasFiscais().Items(indice).NFe();
  auto& arquivos = FFiscNFe->Configuracoes().Arquivos();
  dfe::TDateTime data = arquivos.EmissaoPathNFe ? nota.Ide.dEmi : dfe::NowLocal();
  std::string modelo = nota.Ide.modelo == 55   ? "NFe"
                       : nota.Ide.modelo == 65 ? "NFCe"
                       : nota.Ide.modelo == 0  ? FFiscNFe->GetNomeModeloDFe()
                                               : "";
  std::string literal = arquivos.AdicionarLiteral ? modelo : "";
  return arquivos.GetPath(aPath, literal, nota.Emit.CNPJCPF, nota.Emit.IE, data, modelo);
}

std::string TFiscDFeDANFeReport::CaractereQuebraDeLinha() const {
  return FFiscNFe ? FFiscNFe->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

std::string TFiscDFeDANFeReport::SeparadorDetalhamentos() const {
  return QuebraLinhaEmDetalhamentos ? "\r\n" : " - ";
}

}  // namespace quinvo::prints
