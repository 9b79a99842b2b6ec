#pragma once
// TFiscMDFe: the MDF-e component. Owns the settings, the manifest list, the
// event request and the SEFAZ services; answers the lower layers' questions
// (endpoints, schemas, QR code, status codes) and offers the operations the
// manifest forms call: send, query, send an event, cancel.
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/component/fisc_dfe.h"
#include "mdfe/component/damdfe.h"
#include "mdfe/component/manifestos.h"
#include "mdfe/config/configuracoes_mdfe.h"
#include "mdfe/events/event_mdfe.h"

namespace quinvo::mdfe {

class TWebServices;

class TFiscMDFe : public dfe::TFiscDFe {
 public:
  explicit TFiscMDFe(TComponent* AOwner = nullptr);
  ~TFiscMDFe() override;

  TConfiguracoesMDFe& Configuracoes() { return static_cast<TConfiguracoesMDFe&>(dfe::TFiscDFe::Configuracoes()); }
  TManifestos& Manifestos() { return *FManifestos; }
  TEventoMDFe& EventoMDFe() { return *FEventoMDFe; }
  TWebServices& WebServices() { return *FWebServices; }
  TStatusFiscMDFe Status() const { return FStatus; }
  void SetStatus(TStatusFiscMDFe stNewStatus);
  // The MDF-e settings the framework creates with the component.
  static std::unique_ptr<dfe::TConfiguracoes> CreateConfiguracoes(dfe::TFiscDFe* AOwner);
  // A print pack being removed clears the link to it.
  void Notification(TComponent* AComponent);

  TFiscMDFeDAMDFeClass* DAMDFE() const { return FDAMDFE; }
  void SetDAMDFE(TFiscMDFeDAMDFeClass* Value);

  std::string GetNomeModeloDFe() override { return "MDFe"; }
  std::string GetNameSpaceURI() override { return kNamespaceMDFe; }
  std::string NomeServicoToNomeSchema(const std::string& NomeServico) override;

  static bool cStatConfirmado(int AValue) { return AValue == 100 || AValue == 150; }
  static bool cStatProcessado(int AValue) {
    return AValue == 100 || AValue == 110 || AValue == 150 || AValue == 301 || AValue == 302;
  }
  static bool cStatCancelado(int AValue) { return AValue == 101 || AValue == 151 || AValue == 155; }

  // Endpoint and version of a service for the configured UF and environment.
  void LerServicoDeParams(TLayOutMDFe LayOutServico, double& Versao, std::string& URL);
  using dfe::TFiscDFe::LerServicoDeParams;
  std::string LerVersaoDeParams(TLayOutMDFe LayOutServico);
  using dfe::TFiscDFe::LerVersaoDeParams;
  std::string GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico);
  std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
  std::string GerarNomeArqSchemaEvento(TSchemaMDFe ASchemaEventoMDFe, double VersaoServico);
  static TSchemaMDFe IdentificaSchema(const std::string& AXML);
  static TSchemaMDFe IdentificaSchemaModal(const std::string& AXML);
  // The event schemas are named by the event service itself: always schErro.
  static TSchemaMDFe IdentificaSchemaEvento(const std::string&) { return schErro; }
  // The MDF-e has no contingency data key: always empty.
  static std::string GerarChaveContingencia(const TMDFe&) { return {}; }
  std::string GetURLQRCode(const TMDFe& FMDFe);
  std::string GetURLConsulta(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double Versao = 0);

  // Holds stMDFeEmail while the framework sends.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr, std::istream* StreamMDFe = nullptr,
                   const std::string& NomeArq = {}, const TStrings* sReplyTo = nullptr,
                   const TStrings* sBCC = nullptr) override;
  // The event request as "<Id digits>-procEventoMDFe.xml" with the event PDF.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                         const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                         const TStrings* sReplyTo = nullptr);
  // The event request's XML (written first when empty).
  bool GravarStream(std::string& AStream);

  bool Enviar(const std::string& ALote, bool Imprimir = false, bool ASincrono = true);
  bool Enviar(int64_t ALote, bool Imprimir = false, bool ASincrono = true) {
    return Enviar(std::to_string(ALote), Imprimir, ASincrono);
  }
  bool Consultar(const std::string& AChave = {}, bool AExtrairEventos = false);
  bool ConsultarMDFeNaoEnc(const std::string& ACNPJCPF);
  bool EnviarEvento(int64_t idLote);
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  // Documents of interest after ultNSU, or the one of an NSU; by key the
  // authority offers nothing yet.
  bool DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU);
  bool DistribuicaoDFePorChaveMDFe(const std::string& ACNPJCPF, const std::string& AchMDFe);
  void ImprimirEvento();
  void ImprimirEventoPDF();

 private:
  std::unique_ptr<TManifestos> FManifestos;
  std::unique_ptr<TEventoMDFe> FEventoMDFe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusFiscMDFe FStatus = stMDFeIdle;
  TFiscMDFeDAMDFeClass* FDAMDFE = nullptr;
};

}  // namespace quinvo::mdfe
