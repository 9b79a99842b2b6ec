#pragma once
// "Cadastro de Transportadoras": the carriers one at a time, in table order,
// with their extra contacts; stored through the carrier record.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "registries/carriers/data/carrier_store.h"
#include "registries/common/record_cursor.h"

namespace quinvo::registries {

class TCadTransportadorasForm1 : public ui::TForm {
 public:
  // `conn` holds the carrier tables (the main connection by default). The
  // B2B box and the page "Tabela de CEP" show when the company in use has
  // UsarIntegracaoB2B "SIM".
  explicit TCadTransportadorasForm1(TComponent* owner, db::Connection* conn = nullptr);

  // Whether the internet is reachable (the fiscal module's check); while
  // unset it is taken as reachable.
  static inline std::function<bool()> VerificaInternet;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TEdit* Edit1;
  ui::TEdit* Edit2;
  ui::TMaskEdit* MaskEdit1;  // CPF
  ui::TMaskEdit* MaskEdit2;  // CNPJ
  ui::TEdit* Edit3;
  ui::TCheckBox* CheckBox1;
  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabDadosCadastrais;
  ui::TTabSheet* TabComplemento;
  ui::TTabSheet* TabTabelaCEP;
  // Edit4 to Edit20 by number (index 0 is Edit4).
  std::vector<ui::TEdit*> EditsEndereco;
  ui::TMemo* Memo1;
  ui::TEdit* Edit21;
  ui::TEdit* Edit22;
  ui::TEdit* Edit23;
  ui::TEdit* Edit24;
  ui::TEdit* Edit25;
  ui::TEdit* Edit26;
  ui::TButton* BitBtn1;       // "Gravar Contato Extra"
  ui::TButton* SpeedButton9;  // "Excluir Contato Extra"
  ui::TDBGrid* DBGrid1;       // the carrier's extra contacts
  db::Query* ZQyCadTransportadorasExt;
  ui::TPanel* PanelStatusBar;
  ui::TPanel* PanelBotton;
  ui::TButton* SpeedButton1;   // "Novo"
  ui::TButton* SpeedButton2;   // "Gravar"
  ui::TButton* SpeedButton4;   // "Excluir"
  ui::TButton* SpeedButton5;   // "Localizar"
  ui::TButton* SpeedButton6;   // "Avançar"
  ui::TButton* SpeedButton7;   // "Voltar"
  ui::TSpeedButton* SpeedButton10;  // the picture button: the address from the CEP
  ui::TButton* SpeedButton3;   // "Imprimir"
  ui::TButton* SpeedButton17;  // "Exp. p/ Excel"

  // Where "Exp. p/ Excel" writes (C:\Quinvo\XLS by default).
  static inline std::function<std::string()> ArquivoExportacao;

  ui::TEdit* EditN(int n) const { return EditsEndereco.at(static_cast<std::size_t>(n - 4)); }
  int CodTransportadoraAtual() const { return cod_atual_; }
  const std::string& NovoRegistro() const { return novo_; }

 private:
  void Recarrega(int manter = 0);
  void CarregaDadosTransportadora();
  void ProximaTransportadora();
  void TransportadoraAnterior();
  void Novo();
  void Gravar();
  void Excluir();
  void Localizar();
  void BuscaEnderecoTransportadora();
  void ConsultaCNPJ();
  void GravaContato();
  void ExcluiContato();
  void ReabreContatos();
  void ExportaExcel();
  // The checks of leaving the CPF, CNPJ, registration and UF boxes.
  void SaiuCPF();
  void SaiuCNPJ();
  void SaiuInscricao();
  void SaiuUF();
  // "A transportadora <Nome> já está cadastrado com <fim>" for a new
  // carrier whose number another carrier has.
  bool AvisaRepetida(const std::string& where, std::initializer_list<db::Value> valores, const std::string& fim,
                     ui::TWinControl* foco);
  DadosTransportadora Dados() const;

  db::Connection* conn_;
  CursorRegistros linhas_;  // CodTransportadora in table order
  int cod_atual_ = 0;
  int64_t versao_carregada_ = 0;  // the change stamp of the carrier shown, as loaded
  std::string novo_;
};
inline TCadTransportadorasForm1* CadTransportadorasForm1 = nullptr;

}  // namespace quinvo::registries
