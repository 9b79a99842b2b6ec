#pragma once
// The sale in progress: the values the sales wizard, the item page, the NF-e
// issue and the posting share while one sale is built and stored (one sale
// at a time, GUI thread only). Each value keeps the name the sales code
// knows it by; `VendaAtual` is the one instance.
#include <string>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::vendas {

// Sums of the work lines, rebuilt by every recalculation of the lines.
struct TotaisVenda {
  double TotalProdutosVenda = 0;        // lines whose unit is not "SV"/"MO", before discount
  double TotalServicosVenda = 0;        // "SV"/"MO" lines, net of discount
  double TotalDescontoItensVenda = 0;   // discounts of all lines
  double TotalIPIVenda = 0;
  double TotalIPIItensSTVenda = 0;      // IPI of the lines under tax substitution
  double TotalBaseIPIVenda = 0;
  double TotalBaseICMSVenda = 0;
  double TotalICMSVenda = 0;
  double TotalBaseICMSRedLiquidaVenda = 0;
  double TotalBaseICMSRedArtigosVenda = 0;
  double TotalIPINaBaseReduzidaVenda = 0;
  double TotalPISVenda = 0;
  double TotalCOFINSVenda = 0;
  double TotalBaseCSOSN101Venda = 0;
  double TotalBaseCSOSN201Venda = 0;
  double TotalCFOPSemFinanceiroVenda = 0;  // lines whose CFOP makes no receivable
  double MaiorValorItemVenda = 0;
  double TotalFreteItensVenda = 0;
  double TotalPISISSQNVenda = 0;
  double TotalCOFINSISSQNVenda = 0;
  double TotalServicosISSQNVenda = 0;
  double TotalISSQNVenda = 0;           // the sale's ISS figure
  double TotalINSSVenda = 0;            // the sale's INSS figure (the details page of quotes, orders, vouchers)
  double TotalNotaVenda = 0;
  int QtdeItensComIPI = 0;
  int QtdeItensCST00 = 0;
};

// Results of the ICMS rate lookups and of the interstate DIFAL of the current
// NF-e item; each lookup overwrites them.
struct AliquotasICMSVenda {
  double AliquotaICMSTabela = 0;
  double AliquotaICMSDestino = 0;
  double AliquotaInternaDestino = 0;  // the internal ICMS rate of the client's state
  double AliquotaICMSInterestadual = 0;
  double DiferencaAliquotaICMS = 0;
  double PercentualPartilhaDestino = 0;
  double PercentualPartilhaOrigem = 0;
  int IndiceUFCliente = 0;
  int OrigemItem = 0;
  // The day the last interstate rate was worked out, and its parts.
  Date DataCorrente;
  uint16_t AnoCorrente = 0, MesCorrente = 0, DiaCorrente = 0;
  // Input: the current NF-e item's ICMS situation (origin digit first).
  std::string CodSitTribItem;
};

struct VendaEmCurso {
  // ---- wizard and pages
  int PaginaVenda = 0;                 // 0 is the client page
  std::string DirecaoNavegacao;        // "Avançar" or "Voltar"
  std::string NumeroDocumentoVenda;    // NF-e, NFS-e or receipt number being issued
  int AnoTrabalho = 0;                 // working year and month, from today's date
  int MesTrabalho = 0;
  // The NF-e number taken from the counter when this sale's XML was built
  // (0: none yet); the wizard's number before that is only a preview.
  int NumeroNFeReservado = 0;
  bool NFeEnviada = false;             // the NF-e of that number was sent (answered or not)
  int StatusRetornoNFe = -1;           // cStat of the last NF-e answer; -1 none
  bool VendaDePedido = false;          // the invoice comes from an order ("NFPD"/"PNFPD")
  int ItemDoCadastro = 0;          // 1 after a product was picked in the product list
  bool LancamentoSimplificado = false;  // items page: the simple entry box shown instead of the complete one
  int ModoLancamentoItens = 0;         // items page: 0 its complete entry box, 1 its simple one (the picker's read)
  // The sale's discount total taken by the check on leaving the item page
  // forwards (every line's discount rounded to 2); the details page of
  // quotes, orders and vouchers shows it.
  double TotalDescontoVenda = 0;
  // The codes of the clients served by the logged user's seller, rebuilt
  // when the wizard is created and after a quick pre-registration, freed
  // when it closes.
  std::vector<int> ClientesDoVendedor;

  // ---- the stored sale
  // NumeroVendaAtual, the NumeroVenda given by the storing, is the one of the
  // table data modules (core/tabledata/table_modules.h), which its key
  // preview also sets.
  int NumeroVendaEmAberto = 0;         // stored open sale taken up again, 0 none
  int LancamentoCarregado = 0;         // 1 when an open launch was chosen
  int NumeroVendaSelecionada = 0;      // the open launch chosen in the list
  std::string SituacaoLancamentoAberto;
  int NumeroVendaJuntada = 0;          // last stored document merged into the sale
  double FreteLancamentoAberto = 0;  // freight of the chosen open launch

  // ---- tax regime of the issuer (set when the sales form is shown)
  bool ExigeCodAtividadeSN = false;
  bool RegimeSNDentroCRT1 = false;
  bool RegimeSNDentroCRT2 = false;
  bool RegimeSNRegular = false;
  bool SimplesModalidadeD = false;     // CRT 1 with Modalidade "D" as written: items need cAtivSN
  bool IBSCBSRegularSN = false;        // CRT 1 with Modalidade "D": a tax-reform switch

  // ---- installments
  int QtdeParcelas = 0;
  int LinhaParcela = 0;
  Date VencimentoParcela;
  double ValorParcela = 0;
  double ValorFaturarVenda = 0;        // amount split into installments
  double DiferencaParcelas = 0;
  int IntervaloDiasCarregado = 0;
  std::string TextoAuxiliar;
  // One installment handed to the receivables.
  std::string NumeroFatParcela;
  Date VencimentoFatParcela;
  double ValorFatParcela = 0;

  // ---- totals kept by the item and calculation pages
  TotaisVenda Totais;
  double TotalICMSSTVenda = 0;
  double TotalBaseICMSSTVenda = 0;     // ST base of the estimate of quotes, orders and vouchers
  double BaseICMSVenda = 0;
  std::string AliquotaICMSVenda;       // the sale's ICMS rate, as text
  double TotalItensDesonerados = 0;
  double TotalGeralVenda = 0;
  double BaseComplementoICMS = 0;      // "Valor Base Cálculo" of an ICMS complement

  // ---- classification of the current line by its CFOP
  std::string CFOPItemAtual;           // digits only: "5102"
  std::string CalcularPISCOFINSItem;   // "S"/"N"
  std::string CFOPSemFinanceiro;       // "S"/"N"

  AliquotasICMSVenda Aliquotas;

  // ---- decimals of quote/order/voucher values (sales settings 24 to 26; 2 when empty)
  int CasasDecQtdePDOS = 2;
  int CasasDecVlUnitPDOS = 2;
  int CasasDecVlTotPDOS = 2;

  // ---- NF-e issue
  std::string CaminhoPDFNFe;           // the company's XML/PDF folder, ending in a separator
  std::string PastaArquivosNFe;        // the NF-e component's folder of the XML it generated, ending in a separator
};

inline VendaEmCurso VendaAtual;

// The stored launch the pages of a continued sale load from: the one chosen
// in the list of open launches, or for a voucher (continued without the
// list) the launch itself.
inline bool ValeContinuado(const VendaEmCurso& v) {
  return v.LancamentoCarregado == 1 && v.SituacaoLancamentoAberto == "VL";
}
inline int VendaDoLancamentoCarregado(const VendaEmCurso& v) {
  return ValeContinuado(v) ? v.NumeroVendaEmAberto : v.NumeroVendaSelecionada;
}

// True when the tax-reform rows of a sale are loaded and stored: the
// company's EmitirNFReformaTrib or ReformaTributariaVigente is "SIM", or the
// issuer is a Simples Nacional firm under the regular IBS/CBS.
bool GravarTributosReforma();

}  // namespace quinvo::vendas
