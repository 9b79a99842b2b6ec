#pragma once
// "Detalhes NFSe": the page of the sales wizard that issues a service sale
// through the municipality's own NFS-e provider: the RPS built and shown,
// sent, its batch followed up; a verification code lets the wizard conclude.
#include <string>

#include "invoicing/operations/nfse/rps_municipal.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TVendasWebServiceNFSeForm1 : public ui::TForm {
 public:
  explicit TVendasWebServiceNFSeForm1(TComponent* owner, db::Connection* conn = nullptr);
  ui::TComboBox* ComboBox1;  // Tributação do RPS
  ui::TCheckBox* CheckBox1;  // Cálcular Deduções (hidden)
  ui::TCheckBox* CheckBox2;  // RETER ISS NO MUNICÍPIO
  ui::TCheckBox* CheckBox3;  // IBS/CBS - Incidência no município do tomador
  ui::TSpeedButton* SpeedButton1;  // Gerar RPS
  ui::TSpeedButton* SpeedButton3;  // Enviar RPS
  ui::TEdit* Edit1;  // Número do Lote
  ui::TEdit* Edit2;  // Número do Protocolo
  ui::TEdit* Edit3;  // Código de Verificação
  ui::TPageControl* PageControl1;
  ui::TMemo* Memo1;
  ui::TMemo* WebBrowser1;
  // The answer boxes of the older layout, kept hidden: the tabs show the
  // answers.
  ui::TGroupBox* GroupBox1;  // Retorno / Resposta do Web Service
  ui::TMemo* RetornoWSMun;
  ui::TGroupBox* GroupBox2;  // Retorno / Lista de Erros / Advertências
  ui::TMemo* RetornoErrosWS;

  // The list of "Tributação do RPS" of the company's municipality.
  void PreencherTributacao();
  // The page as the wizard's details step shows it every time: batch,
  // protocol, verification code, answers and options emptied, "Gerar RPS"
  // and "Enviar RPS" off, the taxation list refilled and enabled, the answer
  // tabs in front on "XML Resposta".
  void ReiniciarPagina();
  void ComboBox1Click();
  void SpeedButton1Click();
  void SpeedButton3Click();


 private:
  db::Connection& Conn();
  void BotoesAssistente(bool cancelar_voltar, bool concluir);
  db::Connection* conn_;
};
inline TVendasWebServiceNFSeForm1* VendasWebServiceNFSeForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
