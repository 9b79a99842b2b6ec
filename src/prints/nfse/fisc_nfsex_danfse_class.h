#pragma once
// The DANFSe printers: the print base (provider and taker data as printed,
// the link to the NFS-e component) and the banded printer with its four
// layouts (general portrait, SimplISS, ISSnet, national standard).
//
// Plain entry point for the screens (an NFS-e file in, a PDF out) at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "platform/report/document.h"
#include "prints/report_base/fisc_dfe_report.h"

namespace quinvo::prints {

class TPrestadorConfig : public TComponent {
 public:
  explicit TPrestadorConfig(TComponent* AOwner) : TComponent(AOwner, "Prestador") {}
  std::string RazaoSocial, NomeFantasia, InscricaoMunicipal, InscricaoEstadual, CNPJ, Endereco, Complemento,
      Municipio, UF, Fone, EMail, Logo, Numero, CEP, Bairro, CodigoMunicipio;
};

class TTomadorConfig : public TComponent {
 public:
  explicit TTomadorConfig(TComponent* AOwner) : TComponent(AOwner, "Tomador") {}
  std::string InscricaoEstadual, InscricaoMunicipal, Fone, Endereco, Complemento, Email;
};

enum TTipoDANFSE : uint8_t { tpGeral, tpPadraoNacional };

class TFiscNFSeXDANFSeClass : public TFiscDFeReport, public nfse::IFiscNFSeXDANFSe {
 public:
  explicit TFiscNFSeXDANFSeClass(TComponent* AOwner = nullptr);
  ~TFiscNFSeXDANFSeClass() override;
  std::string ClassName() const override { return "TFiscNFSeXDANFSeClass"; }

  nfse::TFiscNFSeX* FiscNFSe() const { return FFiscNFSe; }
  // Only a TFiscNFSeX: "FiscDANFSeX.FiscNFSe deve ser do tipo TFiscNFSeX".
  void SetFiscNFSe(TComponent* Value);
  TPrestadorConfig& Prestador() { return *FPrestador; }
  TTomadorConfig& Tomador() { return *FTomador; }

  std::string OutrasInformacaoesImp, Prefeitura, Atividade;
  bool Cancelada = false;
  bool ImprimeCanhoto = false;
  TTipoDANFSE TipoDANFSE = tpGeral;
  int TamanhoFonte = 6;
  bool FormatarNumeroDocumentoNFSe = true;
  nfse::TnfseProvedor Provedor = nfse::proNenhum;
  nfse::TnfseSimNao Producao = nfse::snSim;
  bool DataCompetenciaCompleta = false;
  std::string LogoNFSe;

  std::string SepararPathPDF(const std::string& aPath) override;
  // The print operations of the base raise naming themselves.
  virtual void VisualizarDANFSe(const nfse::TNFSe* ANFSe = nullptr);
  void ImprimirDANFSe(const nfse::TNFSe* ANFSe) override;
  void ImprimirDANFSePDF(const nfse::TNFSe* ANFSe) override;
  void ImprimirDANFSePDF(std::string& AStream, const nfse::TNFSe* ANFSe = nullptr) override;
  void DefinirProvedor(nfse::TnfseProvedor p) override { Provedor = p; }
  void DefinirProducao(nfse::TnfseSimNao p) override { Producao = p; }
  std::string ArquivoPDF() const override { return TFiscDFeReport::ArquivoPDF(); }
  nfse::IFiscNFSeX* ComponenteLigado() const override;
  void LigarComponente(nfse::IFiscNFSeX* c) override;
  // Any NFS-e component freed beside this print clears the link.
  void ComponenteRemovido(nfse::IFiscNFSeX*) override { FFiscNFSe = nullptr; }

  // The provider from note 0 of the component, each empty field from the
  // NFS-e settings' issuer. An empty note list raises its index error; no
  // linked component: "Nenhuma NFS-e carregada para <operação>.".
  void SetDadosPrestador(const std::string& operacao = "a impressão do DANFSe");
  // The taker fields the note has; the others keep their value.
  void SetDadosTomador(const nfse::TNFSe& ANFSe);
  void SetDadosTomador(int Index);

 private:
  nfse::TFiscNFSeX* FFiscNFSe = nullptr;
  int FAviso = 0;
  TPrestadorConfig* FPrestador;
  TTomadorConfig* FTomador;
};

class TFiscNFSeXDANFSeRL : public TFiscNFSeXDANFSeClass {
 public:
  using TFiscNFSeXDANFSeClass::TFiscNFSeXDANFSeClass;
  std::string ClassName() const override { return "TFiscNFSeXDANFSeRL"; }
  bool DetalharServico = false;
  int TamanhoLogoHeight = 0, TamanhoLogoWidth = 0;

  void ImprimirDANFSe(const nfse::TNFSe* ANFSe) override;
  void ImprimirDANFSePDF(const nfse::TNFSe* ANFSe) override;
  void ImprimirDANFSePDF(std::string& AStream, const nfse::TNFSe* ANFSe = nullptr) override;
  // The output path for a default name (NomeDocumento, else PathPDF + name).
  std::string NomeArquivo(const std::string& NomePadrao);

 private:
  // The component's provider copied into Provedor (each print).
  void ExigirLeiaute();
};

// The pages of the national-standard DANFSe of one note (a service country
// code 0 is set to Brazil's, 1058, in the note).
report::Document GerarDANFSeNacional(TFiscNFSeXDANFSeRL& ADANFSe, nfse::TNFSe& ANFSe);
// The texts of the national layout, by caption (tests and the template printer).
struct TDadosDANFSeNacional {
  std::vector<std::pair<std::string, std::string>> ide, emitente, tomador, destinatario, intermediario, servico,
      municipal, federal, ibscbs, total;
  bool destinatarioIdentificado = false, intermediarioIdentificado = false;
  // Services detailed item by item (the provider's setting): one row per item
  // under `colunasItens`, and no service description.
  bool detalhar = false;
  std::vector<std::string> colunasItens;
  std::vector<std::vector<std::string>> itens;
  std::string complementares, marca, qrCode, municipio, ambienteGerador, tipoAmbiente;
};
TDadosDANFSeNacional DadosDANFSeNacional(const TFiscNFSeXDANFSeRL& ADANFSe, const nfse::TNFSe& ANFSe,
                                         const std::string& AQuebra);

// ---- Plain entry point ----
struct TOpcoesDANFSe {
  bool cancelada = false;
  // The printer's "expand the logo" and "show the status" switches.
  bool expandeLogoMarca = false, mostraStatus = true;
  std::string logo, logoNFSe, sistema, usuario, prefeitura;
};
// The NFS-e file's DANFSe as "<NumID>-nfse.pdf" in `pasta`; returns the
// path. The component is the program's configured one (its municipality
// gives the provider, which reads the file and chooses the layout); its note
// list is replaced by the file's note, and its DANFSe link is given back.
std::string GerarPDFDANFSe(nfse::TFiscNFSeX& componente, const std::string& arquivoXML, const std::string& pasta,
                           const TOpcoesDANFSe& opcoes = {});

}  // namespace quinvo::prints
