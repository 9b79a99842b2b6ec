#pragma once
// The quote, order and voucher print: what a print routine reads of the
// sale just stored, the filled layout (every variable caption), and the
// four banded layouts (current and new, portrait and landscape; the
// simplified prints collapse parts of the portrait ones).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "sales/common/sale_slots.h"
#include "sales/prints/order_texts.h"

class QImage;

namespace quinvo::sales::prints {

// The six print routines.
enum class RotinaPedido { Retrato, RetratoNovo, Paisagem, PaisagemNovo, Simplificado, SimplificadoNovo };
// "ImprimirPedidoRetrato" ... ; false for another name.
bool RotinaPorNome(const std::string& nome, RotinaPedido& r);
bool RotinaNova(RotinaPedido r);
bool RotinaPaisagem(RotinaPedido r);

// One row of the item work tables.
struct ItemPedido {
  std::string CodGrupo, CodProduto, Descricao, Unidade, PrazoEntrega, CodSitTrib, NCM, CFOP, infAdProd;
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0, AliquotaIPIVenda = 0, AliquotaICMSVenda = 0;
  double ValorIPIVenda = 0, ValorICMSVenda = 0;
};

// The stored sale, for the current portrait print without the details dialog.
struct VendaGravada {
  double TotalDesc = 0, ValorFrete = 0, ValorODA = 0;
  std::string NumeroNFe;
  bool tem_comp = false;
  std::string PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, NumeroNF, Contato, NumPedidoCli;
  std::string Observacao;
  bool tem_transp = false;
  std::string Transporte, PesoBruto, PesoLiquido, FreteConta;
};

struct EntradaPedido {
  std::string TextoEmpresa, TextoCustomizacao, UsuarioLogado;
  bool orcamento = false, pedido = false, vale = false;
  int NumeroVendaAtual = 0;
  std::optional<int> NumeroPedOS;  // of the stored sale (none: null or no row)
  std::string DataEmissao;      // as text
  std::string NumeroNFe;        // of the stored sale
  ClienteImpressao cliente;
  std::vector<ItemPedido> itens;        // VendasItensTMP
  std::vector<ItemPedido> itens_vale;   // VendasItensVLCupom
  double TotalDescontoVenda = 0, TotalIPIVenda = 0, TotalICMSVenda = 0, TotalGeralVenda = 0;
  DetalhesImpressao detalhes;
  // Runs once per voucher row while the voucher totals are summed (the
  // program lets pending window messages run).
  std::function<void()> por_linha_do_vale;
  VendaGravada gravada;
  // Rule T1: the carrier of the transport box found by name
  // ("Fantasia - (DDD1) Fone1"), nullopt when not found.
  std::optional<std::string> transportadora_por_nome;
  // Rule T2: the carrier's Nome found by its code.
  std::optional<std::string> transportadora_por_codigo;
  std::shared_ptr<const QImage> logo;
  bool VoucherOnly() const { return vale && !orcamento && !pedido; }
};

struct ItemImpresso {
  std::string cod, descricao, unidade, prazo, cst{}, ncm{}, cfop{}, ipi{}, icms{};
  // Printed with the print's number masks of their columns.
  double quantidade = 0, valor_unit = 0, valor_total = 0;
  std::vector<std::string> infad{};  // additional information lines under the description
  int infad_linhas = 0;              // height of that text in lines
};

// The filled layout.
struct PedidoImpresso {
  RotinaPedido rotina = RotinaPedido::Retrato;
  std::string titulo_relatorio = "Relatório de Vendas";
  std::string titulo, rotulo_numero, numero, rotulo_data, data;  // current layouts
  std::string linha_numero, linha_data;                          // new layouts
  std::string empresa_nome, empresa_endereco;
  std::shared_ptr<const QImage> logo;
  bool logo_expandido = false;
  std::vector<std::string> cliente_linhas;  // current layouts
  std::string cliente_nome, cliente_endereco, vendedor;  // new layouts
  std::string col1 = "CÓDIGO";
  // The number masks of the item columns quantity, unit value and total.
  std::string mascara_qtde = "###,##0.0", mascara_unit = "###,##0.0", mascara_total = "###,##0.0";
  std::vector<ItemImpresso> itens;
  std::vector<std::string> totais;  // the cells in layout order (six; five in the new re-print)
  // Current portrait conditions: value cells by caption, observations and client order.
  std::vector<std::pair<std::string, std::string>> condicoes;
  std::string observacoes, pedido_cliente;
  // Current landscape: fifteen cells ("caption\rvalue") and the observations cell.
  std::vector<std::string> celulas_paisagem;
  std::string observacoes_paisagem;
  // New layouts.
  std::string cond_esq, cond_dir, banco;
  std::vector<BlocoConsideracao> consideracoes;
  std::optional<report::Rgb> cor_barra, cor_letras;
  // Current portrait: white backgrounds (the fill's white colour step or the
  // title band's "Sem Cores" at print time) and the two rules under the title
  // line and over the date caption, which only the white colour step draws.
  bool sem_cores = false;
  bool tracos = false;
};

// The fill of one routine; throws (and the routine shows "Erro ao gerar a
// Impressão!") for a colour setting that is no colour in the portrait new
// and simplified new prints and, in the current portrait print, an ISS or
// INSS total that is no number.
PedidoImpresso PreenchePedido(const EntradaPedido& e, RotinaPedido r);
// The new layout (portrait or landscape) with the sample data the
// print-details dialog previews, its texts and colours as typed.
PedidoImpresso PreviaPedidoNovo(const vendas::PreviaImpressaoNova& v);
report::Document MontaPedido(const PedidoImpresso& p);

// The PDFs of the ticked kinds, in the order quote, order, voucher
// ("Orçamento_", "Pedido_", "Vale_"), each with the client part and `numero`.
std::vector<std::string> ArquivosPDFPedido(const EntradaPedido& e, const std::string& numero);

}  // namespace quinvo::sales::prints
