#pragma once
// The items page of the sales wizard, "Lançamento de Produtos": the
// document-kind boxes, the full, simple and ICMS/IPI-complement entry groups
// (one shown at a time), the rules of their fields and the grid over the
// work table VendasItensTMP. The entries themselves are the item entry
// routines (sales/items/item_entry.h) fed with the boxes' texts.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/vcl.h"
#include "sales/common/sale_screen.h"
#include "sales/common/sale_slots.h"
#include "sales/items/item_entry.h"

namespace quinvo::sales {

class TVendasLancProdutosForm1 : public ui::TForm {
public:
  explicit TVendasLancProdutosForm1(TComponent *owner);
  ~TVendasLancProdutosForm1() override;

  // Back to the empty page of a new sale.
  void AjustarForm();
  // The set-up each time the wizard shows the page.
  void Mostrar();
  // The document-kind boxes as they stand.
  vendas::PaginaItensVenda Documento() const;

  void BitBtn1Click(TObject *sender); // full entry "Lançar"
  void BitBtn2Click(TObject *sender); // simple entry "Lançar"
  void BitBtn3Click(TObject *sender); // complement "Lançar"
  void SpeedButton1Click(TObject *sender);
  void SpeedButton2Click(TObject *sender);
  void SpeedButton3Click(TObject *sender);
  void SpeedButton4Click(TObject *sender);
  void SpeedButton5Click(TObject *sender);
  void LimparCampos(TObject *sender); // SpeedButton6, 7 and 8

  // The questions of the entries (the real dialogs unless replaced).
  DialogosEntrada Perguntas;
  // The same with the IBS/CBS/IS dialog shown over the wizard (overlay, the
  // launch buttons disabled, the wizard's bottom buttons hidden).
  DialogosEntrada PerguntasComSobreposicao();
  // Runs `corpo` (a modal dialog) with the overlay over `sobre` and the
  // wizard's five bottom buttons hidden (with `lancar`, the launch buttons
  // disabled too); each is put back as it was on every path.
  // The window the overlay of a menu dialog covers.
  ui::TForm* SobreAssistente();
  void ComAssistenteOculto(ui::TForm* sobre, bool lancar, const std::function<void()>& corpo);

  // ---- header "DETALHES PARA OS LANÇAMENTOS"
  ui::TGroupBox *GroupBox1;
  ui::TCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
  ui::TEdit *Edit1, *Edit2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4,
      *SpeedButton5;
  // ---- full group
  ui::TGroupBox *GroupBox_Compl;
  ui::TLabel *Label4, *Label10, *Label20;
  // Beside the totals: whether the items of this kind of launch take their
  // quantity from stock as they are launched.
  ui::TLabel *LabelEstoque;
  ui::TEdit *Edit3, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13,
      *Edit14, *Edit15, *Edit30;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
  ui::TCheckBox *CheckBox6;
  ui::TBitBtn *BitBtn1;
  ui::TSpeedButton *SpeedButton6;
  // ---- simple group
  ui::TGroupBox *GroupBox_Simpl;
  ui::TEdit *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21;
  ui::TComboBox *ComboBox6, *ComboBox7;
  ui::TBitBtn *BitBtn2;
  ui::TSpeedButton *SpeedButton7;
  // ---- complement group
  ui::TGroupBox *GroupBox_ComplICMSIPI;
  ui::TLabel *Label30;
  ui::TEdit *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28,
      *Edit29;
  ui::TComboBox *ComboBox8, *ComboBox9, *ComboBox10;
  ui::TBitBtn *BitBtn3;
  ui::TSpeedButton *SpeedButton8;
  // ---- the per-item commands ("Ferramentas") and the reference tables
  // ("Manutenção"); the wizard's menu shows them and runs these items
  ui::TMainMenu* MenuFerramentas;
  ui::TMenuItem *Ferramentas1;
  // A command of the menus by its component name ("DividirItem1").
  ui::TMenuItem* Comando(std::string_view nome) const;
  // ---- grid and reminder
  ui::TDataSource *DataSource1;
  ui::TDBGrid *DBGrid1;
  ui::TLabel *Label3;
  ui::TTimer *Timer1;

private:
  void CriaCabecalho();
  void CriaGrupoCompleto();
  void CriaGrupoSimples();
  void CriaGrupoComplemento();
  void CriaGrade();
  void CriaMenu();
  void LigaRegras();
  void AoSair(ui::TControl *c, std::function<void()> regra);
  void MostraGrupo(ui::TGroupBox *g);
  void Marca(ui::TCheckBox *box, int opcao, bool prazo);
  void AvisoEstoque();
  void AvisoRepetido();
  void SaiUnidade(ui::TComboBox *box);
  void SaiNCM(bool complemento);
  void SaiCFOP();
  void GravaIPINCM(const std::string &ncm, const std::string &aliquota);
  void SaiQuantidade(ui::TEdit *qtde);
  void SaiPreco(bool simples);
  void Mostra(const ResultadoEntrada &r);
  void AtualizaContagem();
  // The display formats AjustarForm gives the work table's fields.
  void AplicaFormatos();
  void AposLancar(ui::TEdit *foco, bool recarregar);
  void CarregaListas(vendas::ListaItens qual = vendas::ListaItens::kTodas);
  // The pick list of grid column `coluna` (from 0, as defined).
  void ListaDaGrade(int coluna, std::vector<std::string> itens);
  void CorLinha(const ui::TRect &rect, int col, ui::TColumn *coluna,
                ui::TGridDrawState estado);
  std::string AliquotaCliente() const;
  std::optional<ProdutoEscolhido> Produto() const;
  DestinoItens Destino() const;

  bool metros_armado_ = false;
  bool saindo_ =
      false; // a field rule runs (its focus moves must not run it again)
  std::vector<std::pair<std::string, std::string>> formatos_;
};
inline TVendasLancProdutosForm1 *VendasLancProdutosForm1 = nullptr;

inline constexpr const char *kEstoqueInsuficiente =
    "Não existe quantidade suficiente em estoque para negociar este produto!";

} // namespace quinvo::sales
