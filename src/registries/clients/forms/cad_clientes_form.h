#pragma once
// "Cadastro de Clientes": browses every client in name order, shows one at a
// time with its companion rows and stores it through the client record.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "registries/clients/data/client_store.h"
#include "registries/common/form_boxes.h"
#include "registries/common/record_cursor.h"

namespace quinvo::report {
class TRDprint;
}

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
  // Where the history print goes instead of its preview (tests).

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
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
  // Billing address: Edit21 to Edit36 (the invoice order without the
  // municipality code); its clear button in the blinking frame Bevel10.
  std::vector<ui::TEdit*> EditsCob;
  ui::TButton* SpeedButton13;
  ui::TBevel* Bevel10;
  // Delivery address: name, documents and registration, then Edit37 to
  // Edit53 in the invoice order; its clear button in the frame Bevel11.
  ui::TEdit* Edit67;
  ui::TMaskEdit *MaskEdit5, *MaskEdit6, *MaskEdit8;
  std::vector<ui::TEdit*> EditsEnt;
  ui::TButton* SpeedButton14;
  ui::TBevel* Bevel11;
  ui::TTimer* Timer1;  // blinks the frame of the billing or delivery page

  // "Complemento Cadastral": "Contatos Extras", "Complemento dos Dados
  // Cadastrais", "Retenção Orgão Público".
  ui::TPageControl* PageControl3;
  ui::TTabSheet *TabContatos, *TabComplementoDados, *TabRetencao;
  ui::TEdit *Edit54, *Edit55, *Edit56, *Edit57, *Edit58, *Edit59;
  ui::TCheckBox* CheckBox2;    // "Enviar Boleto Cob"
  ui::TButton* BitBtn1;        // "Gravar Contato Extra"
  ui::TButton* SpeedButton8;   // "Excluir Contato Extra"
  ui::TDBGrid* DBGrid1;        // the extra contacts (editable)
  db::Query* ZQyCadClientesExt;
  ui::TComboBox* ComboBox3;    // carrier (trade name)
  ui::TEdit* Edit70;           // reminder for the NF-e
  ui::TComboBox* ComboBox5;    // best billing day
  ui::TComboBox* DBLookupComboBox1;  // "Cód. Plano Contas": the client codes of the chart of accounts
  ui::TEdit *Edit61, *Edit62;  // voucher counter, "Faturar com"
  ui::TComboBox* ComboBox6;    // voucher billing interval
  ui::TCheckBox* CheckBox3;    // "Fazer Retenção para este Cliente"
  ui::TPanel* Panel6;
  ui::TComboBox *ComboBox7, *ComboBox8;  // IRRF and CSRF bases
  ui::TEdit *Edit68, *Edit74, *Edit75, *Edit76;
  ui::TCheckBox *CheckBox16, *CheckBox17;  // "Tributar IRRF", "Tributar CSRF"
  // The base adjustments: freight, insurance, II, IPI, other expenses, discounts.
  ui::TCheckBox *CheckBox10, *CheckBox11, *CheckBox12, *CheckBox13, *CheckBox14, *CheckBox15;
  ui::TMemo *Memo2, *Memo3;

  // "Cadastrar Vendedores".
  ui::TComboBox* ComboBox2;
  ui::TEdit* Edit73;
  ui::TButton* BitBtn5;        // "Lançar"
  ui::TButton* SpeedButton12;  // "Excluir Vendedor"
  ui::TDBGrid* DBGrid4;
  db::Query* ZQyCadClientesVendedores;

  // "Inf. Comerciais e Dados Bancários": "Informações Comerciais", "Dados Bancários".
  ui::TPageControl* PageControl4;
  ui::TTabSheet *TabInfCom, *TabBancos;
  ui::TEdit *Edit63, *Edit64, *Edit65, *Edit66;
  ui::TButton* BitBtn2;        // "Gravar Conta Bancária"
  ui::TButton* SpeedButton10;  // "Excluir Conta Bancária"
  ui::TDBGrid* DBGrid2;
  db::Query* ZQyCadClientesCB;
  ui::TCheckBox* CheckBox1;
  ui::TCheckBox* CheckBox4;
  ui::TCheckBox* CheckBox5;
  ui::TCheckBox* CheckBox8;
  ui::TCheckBox* CheckBox6;  // "Separar M.O. de Insumos" (JX edition only)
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
  ui::TButton* BitBtn4;  // "Imprimir Histórico"
  ui::TPanel* PanelStatusBar;
  ui::TPanel* Panel3;
  ui::TButton* SpeedButton7;  // "Voltar"
  ui::TButton* SpeedButton6;  // "Avançar"
  ui::TButton* SpeedButton5;  // "Localizar"
  ui::TButton* SpeedButton4;  // "Excluir"
  ui::TButton* SpeedButton2;  // "Gravar"
  ui::TButton* SpeedButton1;  // "Novo"
  ui::TButton* SpeedButton3;  // "Imprimir"
  ui::TButton* SpeedButton11;  // the address from the CEP
  ui::TButton* SpeedButton17;  // "Exp. p/ Excel"

  // Where "Exp. p/ Excel" writes (C:\Quinvo\XLS by default).
  static inline std::function<std::string()> ArquivoExportacao;

  // The client on screen and the new-client mode ("S" after "Novo").
  int CodClienteAtual() const { return cod_atual_; }
  const std::string& NovoRegistro() const { return novo_; }

  void AbreCadClientes();
  void CarregaDadosCliente();
  void ProximoCliente();
  void ClienteAnterior();

 private:
  void Novo();
  // Empties the form for a new client (new-client mode); also the state of
  // the form when the registry holds no client.
  void IniciaNovo();
  // The status line with the count of clients stored.
  void EscreveStatusBar();
  // True when the client was stored.
  bool Gravar();
  void Excluir();
  void Localizar();
  void ConsultaCodMunicipio();
  void ConsultaCNPJ();
  void ImprimeHistorico();
  void Detalhes();
  void MostraAbas(bool visiveis);
  // The JX edition (ExibirModulos "JX"), read when the form is shown.
  bool EdicaoJX() const { return edicao_jx_; }
  bool edicao_jx_ = false;
  DadosCliente Dados() const;
  // The steps of the constructor.
  void CriaIdentificacao(CaixasFormulario& caixas);
  void CriaPaginas(CaixasFormulario& caixas);
  void CriaComplementoDados(CaixasFormulario& caixas);
  void CriaInfComerciais(CaixasFormulario& caixas);
  void CriaHistorico(CaixasFormulario& caixas);
  void CriaBotoes(CaixasFormulario& caixas);
  void LigaEventos();
  // The companion pages (built by the constructor).
  void CriaPaginasEndereco(CaixasFormulario& caixas);
  void CriaPaginasComplemento(CaixasFormulario& caixas);
  void CriaPaginaVendedores(CaixasFormulario& caixas);
  void CriaPaginaBancos(CaixasFormulario& caixas);
  void MudouPaginaPrincipal();
  void MudouPaginaEndereco();
  void MudouPaginaComplemento();
  void CarregaCobranca();
  void CarregaEntrega();
  void ReabreLista(db::Query& q, const std::string& tabela);
  void ExcluiEndereco(bool cobranca);
  void PainelRetencao();
  void RegraBase();
  void BuscaEnderecoCliente();
  // Fills the boxes given (any may be absent) from the CEP box, behind the
  // wait window; a failure raises "Falha ao consultar o CEP!" + its cause.
  void ConsultaCEPCliente(ui::TEdit* cep, ui::TEdit* rua, ui::TEdit* bairro, ui::TEdit* ibge, ui::TEdit* uf,
                          ui::TEdit* cidade);
  // Closes the lists the form opened.
  void FechaCadClientes();
  void ExportaExcel();
  // The checks of leaving a box (CPF, CNPJ, registration, UF, delivery documents).
  void SaiuCPF();
  void SaiuCNPJ();
  void SaiuInscricao();
  void SaiuUF();
  void SaiuDocumentoEntrega(ui::TMaskEdit* caixa, bool cpf);
  std::string NomeReferencia() const;

  db::Connection* conn_;
  Auditoria auditoria_;
  std::vector<int> Chaves() const;  // CodCliente in name order

  CursorRegistros clientes_;
  int cod_atual_ = 0;
  // The change stamp of the client shown, as loaded (or as this form last
  // stored it).
  int64_t versao_carregada_ = 0;
  std::string novo_;
  // The boxes laid out with their captions, and those stored by buttons of
  // their own rather than by "Gravar".
};
inline TCadClientesForm1* CadClientesForm1 = nullptr;

}  // namespace quinvo::registries
