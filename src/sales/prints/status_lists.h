#pragma once
// The status lists of quotes, orders and vouchers: which documents each
// list reads, the per-client summary it builds from them, what a viewer may
// see of the values, the totals, the display orders, the text-mode product
// lists and the spreadsheet and file names. Plain C++: the forms read the
// database into these structs and show what comes back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::sales::prints {

enum class TipoPosicao { Orcamentos, Pedidos, Vales };

// What differs between the three lists.
struct MembroPosicao {
  TipoPosicao tipo;
  const char* classe;         // "TPosicaoPedidosForm1"
  const char* legenda;        // form caption
  const char* titulo;         // title panel (three leading blanks)
  std::vector<std::string> situacoes;
  const char* tabela;         // work table
  std::vector<std::string> ordens;  // "Ordenar pesquisa por"
  const char* rotulo_total;   // first total label
  const char* status;         // status line
  const char* titulo_relatorio;  // list report title
  const char* titulo_excel;   // cell (1, 1) of the products export
  const char* prefixo_excel;  // "C:\Quinvo\XLS\PosicaoOrcamentos_"
};
const MembroPosicao& Membro(TipoPosicao t);
// The orders list's status line in the electroplating edition.
inline constexpr const char* kStatusPedidosJX =
    "   F3 = Lista de Produtos   |   F6 = Exportar p/ Excel   |   F7 = Limpar Formulário   |   F9 = Exp. "
    "Planejamento   |";

// ---- what a viewer sees of the values --------------------------------------

enum class VisaoValores { Valores, Zeros, Nada };
// `logado`: a user is logged in; `administrador` that user's Administrador;
// `exibir` ExibirTotReceitas of Customizacao.
VisaoValores RegraValores(bool logado, const std::string& administrador, const std::string& exibir);
// An amount of the product lists and exports by the rule: the value, zero,
// or nothing; "###,##0.000".
std::string ValorPelaRegra(VisaoValores v, double valor);

// ---- the per-client summary ------------------------------------------------

struct ItemPosicao {
  std::string CodGrupo, CodProduto, Descricao;
  Date Emissao;
  double Quantidade = 0;
  std::string QuantidadeTexto;  // as stored
  double ValorTotalItem = 0;
};

struct DocumentoPosicao {
  int NumeroVenda = 0, NumeroPedOS = 0, NumeroCli = 0;
  std::string Nome, Situacao;
  Date DataEmissao;
  double TotalGeral = 0;
  std::vector<ItemPosicao> itens;
};

struct LinhaPosicao {
  int CodEmpresa = 0, NumeroCli = 0;
  std::string Nome;
  std::optional<Date> DataLanc1, DataLanc2;
  std::optional<double> Valor, ValorFat;
};

struct ResumoPosicao {
  std::vector<LinhaPosicao> linhas;  // in the order the clients were met
  double aberto = 0;                 // orders "PD"; quotes and vouchers: sum of Valor
  double finalizado = 0;             // orders "NFPD"
};

// `valor_fatura`: the client's ValorFatura of CadClientesVale (nullopt: no
// row; a row with an empty value gives 0).
// One document of the walk: its situation's total (orders), and, when it
// has items, its client's row (appended with the first item's date when
// new) with the last item's date and the value rule applied. An error of
// `valor_fatura` leaves the row as appended.
void AcrescentaDocumento(ResumoPosicao& r, TipoPosicao tipo, const DocumentoPosicao& d, int cod_empresa,
                         VisaoValores visao, const std::function<std::optional<double>(int numero_cli)>& valor_fatura);
// The quotes and vouchers lists' total: the sum of Valor over the rows.
void TotalizaResumo(ResumoPosicao& r, TipoPosicao tipo);
// Every document in order, then the total.
ResumoPosicao MontaResumo(TipoPosicao tipo, const std::vector<DocumentoPosicao>& docs, int cod_empresa,
                          VisaoValores visao,
                          const std::function<std::optional<double>(int numero_cli)>& valor_fatura);

// "Total de pedidos(s) em aberto: R$ 1.234,500" and the like.
std::string RotuloTotal(const std::string& prefixo, double total);

// The order number the orders list shows and prints.
int NumeroPedido(const DocumentoPosicao& d, const std::string& contador);
// The column the orders query is ordered by for the grid; empty: unordered.
std::string OrdemGrade(TipoPosicao tipo, const std::string& escolha, bool com_cliente, const std::string& contador);

// ---- file names ------------------------------------------------------------

// "C:\Quinvo\PDF\PosicaoPedidos_01052025_31052025.pdf".
std::string ArquivoPDFPosicaoPedidos(const std::string& de, const std::string& ate);
// The products export of a list: prefix + name without "." (and without
// anything that would make it more than one path component) + ".xlsx".
std::string ArquivoExcelPosicao(TipoPosicao tipo, const std::string& nome);
// "C:\Quinvo\XLS\Planejamento_PD_052025_052025" (add ".xlsx" or ".csv").
std::string ArquivoPlanejamento(const std::string& de, const std::string& ate);

// ---- the company header of the list report ---------------------------------

// A CPF or CNPJ as the prints show it: "CPF: 999.999.999-99" for 11 letters
// and digits, "CNPJ: 99.999.999/9999-99" for 14, "CNPJ: " and the text as
// stored otherwise.
std::string LinhaDocumento(const std::string& cpf_cnpj);

// QRLabel1 and QRLabel8 from the company settings string ("\r" breaks lines).
std::string CabecalhoEmpresaNome(const std::string& texto_empresa);
// The service order's copy has no "End.: " and shows the second phone when
// its area code is set.
std::string CabecalhoEmpresaEndereco(const std::string& texto_empresa, bool ordem_servico = false);

// ---- text-mode product lists -----------------------------------------------

// Page set-up of the product lists.
void PreparaListaProdutos(report::TRDprint& rd, int colunas);

// "Lista de Produtos" of one order.
void ListaProdutosPedido(report::TRDprint& rd, const std::string& empresa, const DocumentoPosicao& pedido,
                         const std::string& contador, bool com_cliente, VisaoValores visao);
// "Listagem detalhada dos produtos no Vale" of one client's vouchers.
void ListaProdutosVales(report::TRDprint& rd, const std::string& empresa, const std::string& cliente,
                        const std::vector<DocumentoPosicao>& vales, VisaoValores visao);

// The stock side of a quoted item.
struct EstoqueItem {
  bool composicao = false;         // a CadProdutosComp row exists
  bool baixar = false;             // its Baixar is "S"
  std::optional<std::string> qtde_atual;  // QtdeAtual as stored (nullopt: no product)
};
// "Lista Geral de Produtos x Estoque".
void ListaProdutosOrcamentos(report::TRDprint& rd, const std::string& empresa, const std::string* cliente,
                             const std::vector<DocumentoPosicao>& orcamentos,
                             const std::function<EstoqueItem(const ItemPosicao&)>& estoque);
// The company name shown on the main window without "Empresa padrão ".
std::string EmpresaDaLista(const std::string& nome_janela);
// Shortest general number text ("7", "2,5").
std::string NumeroGeral(double v);

// ---- spreadsheet exports ---------------------------------------------------

// One sheet as cells (row, column from 1) of text.
struct Planilha {
  struct Celula {
    int linha, coluna;
    std::string texto;
  };
  std::vector<Celula> celulas;
  void Set(int linha, int coluna, std::string texto) { celulas.push_back({linha, coluna, std::move(texto)}); }
  std::string At(int linha, int coluna) const;
};

Planilha PlanilhaProdutosCliente(TipoPosicao tipo, const std::string& cliente,
                                 const std::vector<DocumentoPosicao>& docs, VisaoValores visao);
// `selecionado`: the order chosen in the grid when a client was chosen.
Planilha PlanilhaProdutosPedidos(const std::vector<DocumentoPosicao>& pedidos, const std::string& contador,
                                 const DocumentoPosicao* selecionado, VisaoValores visao);

struct LinhaOSJX {
  std::string NumeroOS, Tratamento, Processo;
};
struct PedidoPlanejamento {
  DocumentoPosicao pedido;
  std::vector<LinhaOSJX> os;
};
Planilha PlanilhaPlanejamento(const std::string& de, const std::string& ate,
                              const std::vector<PedidoPlanejamento>& pedidos);
// The text file of the plan (BOM, CRLF, quoted fields).
std::string CSVPlanejamento(const std::string& de, const std::string& ate,
                            const std::vector<PedidoPlanejamento>& pedidos);

}  // namespace quinvo::sales::prints
