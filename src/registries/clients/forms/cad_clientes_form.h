#pragma once
// "Cadastro de Clientes": browses every client in name order, shows one at a
// time with its companion rows and stores it through the client record.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "registries/clients/data/client_store.h"
#include "registries/common/record_cursor.h"

namespace quinvo::registries {

class TCadClientesConsultaCodMunicipioForm1;

class TCadClientesForm1 : public ui::TForm {
 public:
  // `conn` holds the client tables (the main connection by default);
  // `auditoria` writes the audit rows (the operation log by default).
  explicit TCadClientesForm1(TComponent* owner, db::Connection* conn = nullptr, Auditoria auditoria = {});

  // Whether the internet is reachable (the fiscal module's check); while
  // unset it is taken as reachable.
  static inline std::function<bool()> VerificaInternet;
  // Adjusts the municipality dialog before it is shown (tests give it their
  // IBGE answers).
  static inline std::function<void(TCadClientesConsultaCodMunicipioForm1&)> PreparaConsultaMunicipio;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TEdit* Edit1;
  ui::TEdit* Edit2;
  ui::TMaskEdit* MaskEdit2;
  ui::TMaskEdit* MaskEdit3;
  ui::TMaskEdit* MaskEdit1;
  ui::TComboBox* ComboBox1;
  ui::TEdit* Edit3;
  ui::TButton* SpeedButton16;  // SUFRAMA
  ui::TEdit* Edit69;
  ui::TPanel* Panel2;
  ui::TMaskEdit* MaskEdit7;
  ui::TComboBox* ComboBox4;
  ui::TPanel* Panel5;
  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabDadosCadastrais;
  ui::TTabSheet* TabComplemento;
  ui::TTabSheet* TabVendedores;
  ui::TTabSheet* TabInfComerciais;
  ui::TTabSheet* TabHistorico;
  ui::TPageControl* PageControl2;
  ui::TTabSheet* TabEnderecoNF;
  ui::TTabSheet* TabCobranca;
  ui::TTabSheet* TabEntrega;
  // Invoice address: Edit4 to Edit20, in the order of the columns.
  std::vector<ui::TEdit*> EditsNF;
  ui::TCheckBox* CheckBox1;
  ui::TCheckBox* CheckBox4;
  ui::TCheckBox* CheckBox5;
  ui::TCheckBox* CheckBox8;
  ui::TEdit* Edit60;
  ui::TMaskEdit* MaskEdit4;
  ui::TLabel* Label69;
  ui::TLabel* Label70;
  ui::TLabel* Label71;
  ui::TLabel* Label72;
  ui::TLabel* Label73;
  ui::TButton* SpeedButton9;  // "Detalhes"
  ui::TMemo* Memo1;
  ui::TEdit* Edit72;
  ui::TPanel* PanelStatusBar;
  ui::TPanel* Panel3;
  ui::TButton* SpeedButton7;  // "Voltar"
  ui::TButton* SpeedButton6;  // "Avançar"
  ui::TButton* SpeedButton5;  // "Localizar"
  ui::TButton* SpeedButton4;  // "Excluir"
  ui::TButton* SpeedButton2;  // "Gravar"
  ui::TButton* SpeedButton1;  // "Novo"
  ui::TButton* SpeedButton3;  // "Imprimir"

  // The client on screen and the new-client mode ("S" after "Novo").
  int CodClienteAtual() const { return cod_atual_; }
  const std::string& NovoRegistro() const { return novo_; }

  void AbreCadClientes();
  void CarregaDadosCliente();
  void ProximoCliente();
  void ClienteAnterior();

 private:
  void Novo();
  void Gravar();
  void Excluir();
  void Localizar();
  void ConsultaCodMunicipio();
  void ConsultaCNPJ();
  void Detalhes();
  void MostraAbas(bool visiveis);
  DadosCliente Dados() const;

  db::Connection* conn_;
  Auditoria auditoria_;
  std::vector<int> Chaves() const;  // CodCliente in name order

  CursorRegistros clientes_;
  int cod_atual_ = 0;
  std::string novo_;
};
inline TCadClientesForm1* CadClientesForm1 = nullptr;

}  // namespace quinvo::registries
