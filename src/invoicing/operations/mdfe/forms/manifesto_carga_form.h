#pragma once
// "Emitir Manifesto de Carga": the MDF-e of the company's own cargo. Page
// "Criar Manifesto" collects the NF-e (tested against the sales) in the
// local work table and the vehicle, driver and trailer from the registries;
// page "Gerar XML e Enviar p/ Sefaz" takes the load totals, the trip and the
// route, builds, signs and validates the manifest, prints it, sends it and,
// once authorised, records it with the company's advanced counter.
#include <string>
#include <vector>

#include "invoicing/operations/mdfe/manifesto.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TManifestoCargaForm1 : public ui::TForm {
 public:
  explicit TManifestoCargaForm1(TComponent* owner);
  ui::TPageControl* PageControl2;
  ui::TTabSheet *TabCriar, *TabGerar;
  // Page "Criar Manifesto".
  ui::TEdit *Edit3, *Edit4;             // RNTRC, CIOT
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;  // CPF, CNPJ of the CIOT holder
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;  // vehicle, driver, trailer
  ui::TComboBox *ComboBox3, *ComboBox4, *ComboBox5;  // rodado, carroceria, carroceria do reboque
  ui::TEdit* Edit5;                      // lacre
  ui::TMemo *Memo1, *Memo2;              // informações complementares, ao fisco
  ui::TEdit *Edit1, *Edit2;              // NF-e number, its key
  ui::TButton* Button1;                  // Lançar
  ui::TSpeedButton* SpeedButton5;        // Excluir
  ui::TDBGrid* DBGrid1;
  // Page "Gerar XML e Enviar p/ Sefaz".
  ui::TEdit* Edit6;                      // valor da carga
  ui::TComboBox* ComboBox6;              // UN da carga
  ui::TEdit* Edit7;                      // qtde da carga
  ui::TMaskEdit *MaskEdit3, *MaskEdit4;  // data, hora da viagem
  ui::TEdit* Edit10;                     // UF fim
  ui::TComboBox* ComboBox1;              // faz fronteira
  ui::TLabel* LabelPercurso;
  ui::TEdit* Edit11;                     // UFs do percurso
  ui::TSpeedButton *SpeedButton6, *SpeedButton1, *SpeedButton2, *SpeedButton3;
  ui::TEdit *Edit8, *Edit9;              // chave, protocolo
  ui::TPageControl* PageControl1;
  ui::TMemo* MemoResp;
  ui::TMemo* WBResposta;

  void FormShow();
  void LimparForm();
  void LimparArquivo();
  void Edit1Exit();
  void Button1Click();
  void SpeedButton5Click();
  void ComboBox1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton6Click();

  // The main connection (tests hand in theirs).
  db::Connection* conn = nullptr;

 private:
  db::Connection& Conn();
  db::Table* Trabalho();
  DadosManifesto Dados();
  void Recorrida(const std::string& texto);
  // The authorised manifest recorded; on a failure the send button turns
  // into "Gravar novamente".
  bool GravaAutorizado();
  bool regravar_ = false;
  db::DataSource *fonte_trabalho_, *fonte_veiculos_, *fonte_condutores_, *fonte_reboques_;
  // The sale found by the NF-e number's exit: its client.
  int cliente_ = 0;
  bool venda_nf_ = false;
};
inline TManifestoCargaForm1* ManifestoCargaForm1 = nullptr;

// "C:\Quinvo\XMLNFe\" + company + "_XML_PDF_MDFe" (no trailing delimiter).
std::string PastaMDFe(int empresa);
// The system's identification text on the DAMDFE (setting SistemaDAMDFE).
std::string SistemaDAMDFe();
// The set-up of the MDF-e component before a build, closing or cancel.
void ConfiguraMDFe(bool sistema);

}  // namespace quinvo::invoicing::operations
