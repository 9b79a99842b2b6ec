#pragma once
// The arithmetic of a purchase quotation or order: the work lines and their
// recalculation, the free-line codes, the global discount, the header totals
// with freight and ICMS-ST, the numbering rule and the names of the PDF.
// Plain values in, results out.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quinvo::purchases {

inline constexpr const char* kGrupoLivre = "LANCLIVRE";

// One line of the document being entered (a row of the work table).
struct LinhaPedido {
  int CodEmpresa = 0;
  int NumPedido = 0;
  int CodFornecedor = 0;
  std::string CodGrupo, CodProduto, Descricao, Unidade;
  double Quantidade = 0, AliquotaIPI = 0, ValorIPI = 0, AliquotaICMS = 0, ValorICMS = 0, ValorUnit = 0,
         ValorTotal = 0;
  int NumeroOP = 0;
  std::string NumeroOPTodas, TipoProd, infAdProd;
  int IDProduto = 0;
  std::string Origem;          // carried through to the stored line
  std::optional<int> QtdeOP;   // carried through to the stored line
};

// The running sums over the work lines.
struct TotaisPedido {
  double itens = 0;  // sum of ValorTotal (IPI included)
  double ipi = 0;
  double icms = 0;
};
// `entre_linhas` runs between rows (the window's messages).
TotaisPedido Soma(const std::vector<LinhaPedido>& linhas, const std::function<void()>& entre_linhas = {});

// "Recalcular": IPI and ICMS on quantity x unit value, a rate <= 0 becomes
// 0, the total is quantity x unit value plus the IPI.
void Recalcula(LinhaPedido& l);

// The line total of the entry pages: q x u plus q x u x r / 100 for an IPI
// rate r > 0.
double TotalDaLinha(double quantidade, double unitario, double aliquota_ipi);

// The code of a new free line: the highest numeric code of the free lines + 1
// (so a deleted line never makes two lines share a code).
std::string ProximoCodigoLivre(const std::vector<LinhaPedido>& linhas);

// A discount typed in R$ on the order total, as its percentage of that total
// (0 when the total is not positive).
double PercentualDoDesconto(double total, double desconto_reais);

// The global discount of p % on one line: unit value less p %, total on the
// new unit value (without IPI), ICMS and IPI on the new total.
void AplicaDescontoGlobal(LinhaPedido& l, double percentual);

// The details of the header that the store completes (the details dialog).
struct DetalhesPedido {
  std::string Comprador, PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, Observacao, Contato;
  char Tipo = 'C';  // 'C' quotation, 'P' order
  std::string Frete;
  bool SomarFrete = false;
  double ValorFrete = 0;
  bool AplicarST = false;      // "Aplicar Substituição Tributária" or "Utilizar % da ST"
  bool PercentualST = false;   // "Utilizar % da ST": its total holds no freight
  double BCICMSST = 0, ValorICMSST = 0;
  double ValorTotalComST = 0;  // "Valor Total c/ ST"; 0 when empty
};

struct FechamentoCabecalho {
  double BCICMSST = 0, ValorICMSST = 0, TotalGeral = 0;
  std::string Frete;
};
// The header's final values from the total of the earlier steps: the ST
// total replaces it when given, "FRETE INCLUSO" for a freight value without
// details, the freight added when "Somar" is ticked. The total of "Aplicar
// Substituição Tributária" already holds the freight, so it is not added
// again; the total of "Utilizar % da ST" does not, so it is.
FechamentoCabecalho FechaCabecalho(const DetalhesPedido& d, double total_geral);

// One purchase ICMS rate of the order's lines, for the ICMS-ST.
struct GrupoST {
  double AliquotaICMSCompra = 0;
  std::optional<double> AliquotaICMSOrigem = 18.0;
  std::optional<double> IVA;
  double TotalProdutos = 0, TotalICMS = 0, TotalIPI = 0;
  double BaseCalcICMSSB = 0, TotalICMSSB = 0;
};
// The groups of the lines by purchase ICMS rate, in order of appearance.
// `entre_linhas` runs between rows (the window's messages).
std::vector<GrupoST> GruposST(const std::vector<LinhaPedido>& linhas, const std::function<void()>& entre_linhas = {});
struct ResultadoST {
  double base = 0, valor = 0;
};
// "Cálcular": for each group with origin rate and IVA, its ICMS on the
// products, the base g + IVA % of g with g = products + IPI (as the stored
// orders were computed), and the ST on the base less the group's ICMS.
ResultadoST CalculaST(std::vector<GrupoST>& grupos);

// The numbering: the company's counter + 1 (1 without a counter); when that
// number is already held by an order of any company, the highest number + 1.
int CandidatoNumero(std::optional<int> contador, const std::set<int>& numeros_existentes);

// The PDF of a stored document, relative to the PDF folder:
// "COT_CMP/CotacaoCompra_<name>_<n>.pdf" or "PD_CMP/PedidoCompra_<name>_<n>.pdf",
// the name being the supplier's without blanks, cut to 10 characters and
// kept to letters and digits (one path component).
std::string NomeArquivoPDF(char tipo, const std::string& fornecedor, int numero);

// "COTAÇÃO     -     Fornecedor: X     -     COTAÇÃO" or the PEDIDO form.
std::string TextoCabecalho(bool pedido, const std::string& fornecedor);

// The display format of a decimals setting: "0" for n <= 0, "0.000" for 3.
std::string FormatoCasas(int casas);

// The first n characters of a UTF-8 text (columns count characters).
std::string Corta(const std::string& s, std::size_t n);

}  // namespace quinvo::purchases
