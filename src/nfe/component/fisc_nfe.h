#pragma once
// TFiscNFe: the NF-e / NFC-e component. Holds the settings, the list of
// documents, the event request and the SEFAZ services, and offers the entry
// points that sign, validate, send, query and file documents and events.
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/component/fisc_dfe.h"
#include "nfe/documents/configuracoes_nfe.h"
#include "nfe/documents/danfe_link.h"
#include "nfe/documents/fisc_nfe_owner.h"
#include "nfe/documents/inut_dfe.h"
#include "nfe/documents/notas_fiscais.h"
#include "nfe/events/event_nfe.h"

namespace quinvo::nfe {

class TWebServices;

class TCartaCorrecao {
 public:
  TEventoNFe CCe;
};

class TFiscNFe : public dfe::TFiscDFe, public IFiscNFe {
 public:
  explicit TFiscNFe(TComponent* AOwner = nullptr);
  ~TFiscNFe() override;

  dfe::TFiscDFe& DFe() override { return *this; }
  TConfiguracoesNFe& Configuracoes() override {
    return static_cast<TConfiguracoesNFe&>(dfe::TFiscDFe::Configuracoes());
  }
  TNotasFiscais& NotasFiscais() override { return *FNotasFiscais; }
  TCartaCorrecao& CartaCorrecao() { return *FCartaCorrecao; }
  TEventoNFe& EventoNFe() override { return *FEventoNFe; }
  TinutDFe& InutNFe() override { return *FInutNFe; }
  TWebServices& WebServices() { return *FWebServices; }
  TStatusFiscNFe Status() const { return FStatus; }
  void SetStatus(TStatusFiscNFe s) override;

  // Linked DANFE printer (not owned). Linking is kept both ways: the
  // printer points back to this component; the link is dropped when the
  // printer is destroyed.
  IFiscNFeDANFe* DANFE() const override { return FDANFE; }
  void SetDANFE(IFiscNFeDANFe* Value);

  // Prints of the events of EventoNFe and of the voiding InutNFe.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();
  // E-mails the event request XML (named after the first event's Id) and
  // its PDF.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                         const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                         const TStrings* sReplyTo = nullptr);
  // The event request XML (written first when empty), replacing AStream.
  bool GravarStream(std::string& AStream);
  // Holds stNFeEmail while the base sends.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                   const std::string& NomeArq = {}, const TStrings* sReplyTo = nullptr,
                   const TStrings* sBCC = nullptr) override;

  bool Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado);
  bool Enviar(int ALote, bool Imprimir, bool Sincrono, bool Zipado) {
    return Enviar(std::to_string(ALote), Imprimir, Sincrono, Zipado);
  }
  bool Consultar(const std::string& AChave = {}, bool AExtrairEventos = false);
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  bool EnviarCartaCorrecao(int64_t idLote);
  bool EnviarEvento(int64_t idLote);
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                  int ANumInicial, int ANumFinal);
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                       const std::string& ANSU, const std::string& AchNFe = {});
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
  }
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
  }
  bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe) {
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", "", AchNFe);
  }

  // CstatConfirmada, CstatProcessado, CstatCancelada and EhAutorizacao come
  // from IFiscNFe.
  static TSchemaNFe IdentificaSchema(const std::string& AXML);

  std::string GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico) override;
  std::string GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico) override;
  std::string LerVersaoDeParams(TLayOut LayOutServico) override;
  using dfe::TFiscDFe::LerVersaoDeParams;
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction) override;
  using dfe::TFiscDFe::LerServicoDeParams;

  // NFC-e QR code, consultation URL and contingency data key.
  TVersaoQrCode AjustarVersaoQRCode(TVersaoQrCode AVersaoQRCode, TVersaoDF AVersaoXML);
  std::string GetURLConsultaNFCe(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double Versao) override;
  std::string GetURLQRCode(const TNFe& FNFe) override;
  // Versions 1 and 2 from loose values (the NFC-e section of the services table).
  std::string GetURLQRCode(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                           const std::string& Destinatario, TDateTime DataHoraEmissao, double ValorTotalNF,
                           double ValorTotalICMS, const std::string& DigestValue, double Versao);
  std::string GerarChaveContingencia(const TNFe& FNFe);

  std::string NomeServicoToNomeSchema(const std::string& NomeServico) override;
  std::string GetNomeModeloDFe() override;
  std::string GetNameSpaceURI() override { return kNFeNameSpace; }

 private:
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
  std::unique_ptr<TEventoNFe> FEventoNFe;
  std::unique_ptr<TinutDFe> FInutNFe;
  std::unique_ptr<TWebServices> FWebServices;
  TStatusFiscNFe FStatus = TStatusFiscNFe::stIdle;
  IFiscNFeDANFe* FDANFE = nullptr;
  TComponent* FDANFEComponente = nullptr;  // the same object, for the removal notice
  int FFreeNoticeDANFE = 0;
};

}  // namespace quinvo::nfe
