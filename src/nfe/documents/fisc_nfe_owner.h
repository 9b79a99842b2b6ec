#pragma once
// The NF-e component as its documents and its SEFAZ services see it.
// TFiscNFe implements it; the document list and the services hold this
// interface, not the component, so they build below the component and the
// component owns them without a library cycle.
#include <string>

#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/component/fisc_dfe.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

// One NF-e error type for the fiscal layer and the component.
using EFiscNFeException = dfe::EFiscNFeException;

inline constexpr const char* kNFeNameSpace = "http://www.portalfiscal.inf.br/nfe";

class TConfiguracoesNFe;
class TNotasFiscais;
class TinutDFe;
class TEventoNFe;
class IFiscNFeDANFe;
class TNFe;

class IFiscNFe {
 public:
  virtual ~IFiscNFe() = default;

  // The framework component underneath: facade, mail, names, exceptions.
  virtual dfe::TFiscDFe& DFe() = 0;
  virtual TConfiguracoesNFe& Configuracoes() = 0;
  virtual TNotasFiscais& NotasFiscais() = 0;
  virtual TEventoNFe& EventoNFe() = 0;
  virtual TinutDFe& InutNFe() = 0;
  virtual IFiscNFeDANFe* DANFE() const = 0;
  virtual void SetStatus(TStatusFiscNFe s) = 0;

  virtual std::string GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) = 0;
  virtual std::string GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) = 0;
  virtual std::string LerVersaoDeParams(TLayOut LayOutServico) = 0;
  virtual void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                                  std::string& SoapAction) = 0;
  virtual std::string GetURLConsultaNFCe(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double Versao) = 0;
  virtual std::string GetURLQRCode(const TNFe& FNFe) = 0;

  static bool CstatConfirmada(int AValue) { return AValue == 100 || AValue == 120 || AValue == 150; }
  static bool CstatProcessado(int AValue) { return CstatConfirmada(AValue); }
  static bool CstatCancelada(int AValue) { return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155; }
  static bool EhAutorizacao(TVersaoDF AVersao, TModeloDF AModelo, int AUFCodigo) {
    if (AVersao < TVersaoDF::ve310) return false;
    return !(AVersao == TVersaoDF::ve310 && AModelo == TModeloDF::moNFCe && AUFCodigo == 13);
  }
};

}  // namespace quinvo::nfe
