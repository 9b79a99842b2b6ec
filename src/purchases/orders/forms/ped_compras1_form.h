#pragma once
// The purchase entry form "Pedido de Compras": a quotation or an order for
// one supplier, its lines in the local work table PedCompras, their totals,
// and the store through the details and discount dialogs.
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/order_math.h"

namespace quinvo::purchases {

class TPedCompras1Form1 : public ui::TForm {
 public:
  explicit TPedCompras1Form1(TComponent* owner);
  ~TPedCompras1Form1() override;

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem *Ferramentas1, *Reutilizar1, *Detalhes1, *Customizacoes1;
  ui::TPanel* PanelCabecalho;
  ui::TLabel* LabelCabecalho;
  ui::TPanel* PanelInicio;   // start panel
  ui::TLabel *LabelNovo, *LabelLocalizar;
  ui::TPanel* PanelEntrada;  // entry panel
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2;
  // Product page.
  // The groups of CadGrupos (key IDPK, shown CodGrupo).
  ui::TDBLookupComboBox* ComboBoxGrupo;
  ui::TComboBox* ComboBoxOrdem;
  ui::TEdit *EditCodProduto, *EditDescricao;
  ui::TBitBtn* BitBtnLocalizar;  // "Localizar": the product search
  ui::TDBGrid* DBGrid1;  // products
  ui::TEdit *EditQtde, *EditIPI, *EditICMS, *EditUnit, *EditTotal;
  ui::TBitBtn* BitBtnLancar;
  // Free page.
  ui::TEdit* EditDescLivre;
  ui::TComboBox* ComboBoxUnidade;
  ui::TEdit *EditQtdeLivre, *EditIPILivre, *EditICMSLivre, *EditUnitLivre, *EditTotalLivre;
  ui::TBitBtn* BitBtnLancarLivre;
  // Items.
  ui::TDBGrid* DBGrid2;
  ui::TBitBtn *BitBtnRecalcular, *BitBtnExcluir, *BitBtnCancelar, *BitBtnGravar;
  ui::TGroupBox* GroupBoxTotais;
  ui::TEdit *EditRIPI, *EditRICMS, *EditRICMSST, *EditRFrete, *EditRProdutos, *EditRTotal;
  ui::TCheckBox *CheckBoxDescItem, *CheckBoxDescGlobal;
  ui::TPanel* PanelStatus;
  db::Query* ZQyProdutos;

  // "Localizar": the product search; the chosen product's group and row.
  void LocalizarProduto();

  // The chosen supplier (from the supplier lookup).
  int CodFornecedor = 0;
  std::string NomeFornecedor;
  std::vector<std::string> Contatos;
  // Stored lines deleted from the grid, deleted when the order is stored.
  std::vector<LinhaPedido> Excluidas;

  // The commands.
  void Reset();
  // The reset's first step: the group and unit lists, the queries closed.
  void PrepararPedidoCompra();
  // On close: what the form opened is closed, the work table emptied.
  void FecharTabelasPedidoCompra();
  // F2 and F3 (after DescartaAtual) and the start panel's prompts: reset,
  // the supplier lookup, then a new document or the supplier's list.
  void LimpaFormularioF2();
  void LimpaFormularioF3();
  bool DescartaAtual(const char* pergunta);  // true with no rows or on OK
  void IniciarPedidoCompra();
  void LocalizarPedidoCompra();
  void ExcluirPedidosCompra();                 // F5
  void Relatorios();                     // F6
  void ListaResgatadosF6();
  void Recalcular();
  void ExcluirProduto();
  void CancelarOperacoes();
  void Gravar();
  void ReutilizarItens();
  void ExibirDetalhesPedidoCompra();
  void LancarProduto();
  void LancarLivre();
  void FiltrarProdutosPorGrupo();
  void SaiValorUnitario(bool livre);
  // The print after a store: the choice, the preview, the PDF and the mail.
  void ImprimirPedido(int numero, const std::vector<LinhaPedido>& linhas);
  // The printed document of a stored order and the PDF path it is written to.
  struct Impresso {
    report::Document doc;
    std::string pdf;
    char tipo = 'C';
  };
  Impresso MontaImpressao(int numero, const std::vector<LinhaPedido>& linhas, bool reimpressao = false) const;
  // Writes the PDF of a prepared order print, replacing an older one whole.
  static void GerarPDF(const Impresso& im);
  // "Imprimir" of the list of a supplier's documents: the preview of a stored one.
  void Reimprimir(const CabecalhoPedido& h);

  // The work lines, first to last.
  std::vector<LinhaPedido> Linhas() const;
  void GravaLinhas(const std::vector<LinhaPedido>& linhas);
  void MostraTotais(bool zera_st);
  bool CabecalhoVazio() const { return LabelCabecalho->Caption().empty(); }
  void Cabecalho(bool pedido);

 private:
  // The steps of the constructor.
  void CriaMenu();
  void CriaInicio();
  void CriaLancamentoProdutos();
  void CriaLancamentoLivre();
  void CriaItens();
  void LigaEventos();
  void LigaEventosFormulario();
  db::Table* Trabalho() const;
  bool EscolheFornecedor();
  void CarregaGrupos();
  void CarregaUnidades();
  void CriarTabelaTMP();
  void GravarUnidadePedidoCompra();
  void MostraEntrada(bool entrada);
  double ValorST() const;
  ui::TDataSource *fonte_produtos_, *fonte_itens_, *fonte_grupos_;
};
inline TPedCompras1Form1* PedCompras1Form1 = nullptr;

}  // namespace quinvo::purchases
