#pragma once
// "Detalhes NFSe": the page of the sales wizard that issues a service sale
// as a national NFS-e. It generates the DPS of the sale, sends it and
// queries it, and hands the authorised NFS-e to the wizard's conclusion. A
// DPS sent whose outcome is unknown is kept per company in a pending record
// on disk, under a lock file, until the sale is stored: it is never
// forgotten nor sent again under another number.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "invoicing/operations/nfse/dps_checks.h"
#include "invoicing/operations/nfse/dps_gathering.h"
#include "platform/db/connection.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::nfse {
class TNFSeWebserviceResponse;
}

namespace quinvo::invoicing::operations {

class TVendasWebServiceNFSeNacionalForm1 : public ui::TForm {
 public:
  explicit TVendasWebServiceNFSeNacionalForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TVendasWebServiceNFSeNacionalForm1() override;

  ui::TComboBox* ComboBox1;  // Tributação do ISS
  ui::TComboBox* ComboBox2;  // Local de Incidência do ISS
  ui::TSpeedButton* SpeedButton1;  // Gerar DPS
  ui::TSpeedButton* SpeedButton2;  // Enviar DPS
  ui::TSpeedButton* SpeedButton3;  // Consultar DPS
  ui::TEdit* Edit1;  // Protocolo
  ui::TEdit* Edit2;  // Código de Verificação
  ui::TEdit* Edit3;  // Chave de Acesso da NFS-e
  ui::TPageControl* PageControl1;
  ui::TMemo* Memo1;        // Respostas
  ui::TMemo* WebBrowser1;  // XML Resposta
  ui::TTimer* TimerConsultarDPS;

  int TentativasConsultaDPS = 0;
  const TNFSeNacionalConfirmada& NotaConfirmada() const { return FNotaConfirmada; }

  std::string ArquivoPendencia() const;
  void ReiniciarTelaNacional();
  // The page as the wizard shows it every time: "Gerar DPS" and "Enviar
  // DPS" on, "Consultar DPS" off, key, protocol, verification code and
  // answers emptied, both ISS boxes emptied and enabled, the wizard's
  // CANCELAR and VOLTAR on and CONCLUIR off; with `detalhes` (the details
  // step) also the answer view blank and its tabs in front on "XML
  // Resposta". Then ReiniciarTelaNacional.
  void ReiniciarPagina(bool detalhes);
  void ConferirLancamentoNacional();
  int VendaNacionalGravada();

  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void TimerConsultarDPSTimer();
  void ConfirmarNFSeNacional(const std::string& dps_transmitida, const std::string& xml_nfse,
                             const std::string& chave_consultada, const std::string& codigo_verificacao);


 private:
  db::Connection& Conn();
  void LimparSelecao();
  void LoadXML();
  void Log(const std::string& linha);
  void BotoesAssistente(bool cancelar_voltar, bool concluir);
  void ConcluirHabilitado(bool on);
  bool ExisteRegistro() const;
  void RegistrarPendencia();
  bool ConsultarDPSPendente(const std::string& xml_dps, std::string& chave);
  void RegistrarRespostaNacional(const std::string& titulo, nfse::TNFSeWebserviceResponse& r);
  bool RejeicaoDefinitiva(nfse::TNFSeWebserviceResponse& r, const std::string& id, const std::string& ambiente,
                          int status);
  bool TratarRejeicaoEnvio(nfse::TNFSeWebserviceResponse& r, const std::string& dps, std::string& mensagem);
  void ConsultarChaveNacional();
  void EncerrarEsperaConsulta();
  void EnviarAdaptado();
  void ConsultaPendente();
  int Cliente() const;
  int Lancamento() const;

  db::Connection* conn_;
  std::string FXMLDPSLocal, FChaveConsulta, FPastaXML;
  TNFSeNacionalConfirmada FNotaConfirmada;
};
inline TVendasWebServiceNFSeNacionalForm1* VendasWebServiceNFSeNacionalForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
