#pragma once
// The entry points by which the sale modules reach each other without
// linking to each other: the module that owns a routine fills its slot when
// it registers, and a caller runs it through Chama..., which does nothing
// while the slot is empty.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/component.h"
#include "platform/base/datetime.h"
#include "sales/common/nfse_confirmed.h"
#include "sales/common/sale_screen.h"

namespace quinvo::ui {
class TForm;
}
namespace quinvo::report {
class TRDprint;
class TFiscETQ;
}  // namespace quinvo::report

namespace quinvo::vendas {

// A list of the items page the wizard asks to reload.
enum class ListaItens { kTodas, kCFOPs, kNCMs, kUnidades };

// What the print-details dialog previews in the new order layout: its
// texts and colours as typed (not stored yet) over the layout's sample data.
struct PreviaImpressaoNova {
  bool paisagem = false;
  std::string texto_empresa;         // the company settings string
  std::string logo;                  // the image file loaded, empty for none
  std::string coluna1 = "CÓDIGO";    // heading of the first item column
  // Number masks of the item columns quantity, unit value and total.
  std::string mascara_qtde = "###,##0.0", mascara_unit = "###,##0.0", mascara_total = "###,##0.0";
  std::string dados_bancarios;       // ";" stands for a line break
  std::vector<std::pair<std::string, std::string>> blocos;  // the four closing (title, text)
  uint32_t cor_fundo = 0, cor_letras = 0;  // 0xRRGGBB
};

struct SlotsVenda {
  // ---- filled by the posting
  // CONCLUIR: stores the sale in progress (argument: the button).
  std::function<void(TObject* sender)> ConcluirVenda;
  // Empties the work lines and the voucher lines.
  std::function<void(TObject* sender)> LimparItensTMP;
  // Recalculates every work line and the running totals.
  std::function<void(TObject* sender)> RecalcularValoresItem;
  // Classifies the current work line by its CFOP (CFOPItemAtual,
  // CalcularPISCOFINSItem, CFOPSemFinanceiro of VendaAtual).
  std::function<void()> ClassificarItemPorCFOP;
  // Removes the current work line ("EXCLUIR PRODUTO").
  std::function<void(TObject* sender)> ExcluirItemVenda;
  // Loads the client's open launch into the work lines.
  std::function<void(TObject* sender)> CarregarLancamentoEmAberto;
  // The installment rows of "Calcular" from the first due date, one interval
  // apart, with the given values: due dates moved to the client's billing
  // weekday, or off weekends by the sales setting "VenctoFaturas".
  std::function<std::vector<ParcelaGrade>(const Date& primeiro, int intervalo, const std::vector<double>& valores,
                                          const std::string& numero_documento)>
      MontarParcelas;
  // ICMS rate lookups (results in VendaAtual.Aliquotas).
  std::function<void()> AliquotaICMSPorUFCliente;
  // The internal rate of the client's state, into AliquotaInternaDestino.
  std::function<void()> AliquotaICMSPorUFOrigem;
  std::function<void()> CalcularAliquotaICMSInterestadual;
  // The NF-e number of the sale in progress taken from the counter as its
  // XML is built (argument: the number the wizard previewed; result: the
  // number the document gets, kept by the sale for a rebuild).
  std::function<std::string(const std::string& previsto)> ReservarNumeroNFe;
  // CANCELAR OPERAÇÃO: the number reserved for the sale's NF-e, never
  // authorised, goes back to the counter or is offered for voiding.
  std::function<void()> AbandonarNumeroNFe;
  // Invoice-number checks of the NF-e builders.
  std::function<void()> VerificarNumeroNFeEmUso;
  std::function<void()> ConferirContadorNF;
  // The wizard's menu entry "Número de Nota Fiscal".
  std::function<void(TObject* sender)> AbrirNumeroNotaFiscal;
  // Reopens the sale's client row in MD's client query (after a registry
  // dialog of the wizard's menu reused the query); nothing without a client.
  std::function<void()> LocalizarCliente;
  // The re-use dialog's "OK": the items of the earlier document (an NF-e
  // number when `itens_nota_fiscal`, else an order, quote or voucher number)
  // added to the work lines; ends with a silent abort when the document is
  // refused.
  std::function<void(bool itens_nota_fiscal, const std::string& numero)> ReutilizarItens;
  // The seller check of the client search's result (MD's client query):
  // refuses, with its message and a silent abort, a set none of which the
  // user's seller may serve; leaves the query on the accepted client.
  std::function<void(TObject* sender)> VerificarVendedorDoCliente;
  // After a seller-restricted client search found nothing: names the seller
  // of the client typed, when it belongs to another one.
  std::function<void(const std::string& texto)> LocalizarClientesDoVendedor;
  // Rebuilds VendaAtual.ClientesDoVendedor, the codes of the clients the
  // logged user's seller serves.
  std::function<void()> CarregarClientesDoVendedor;
  // ---- filled by the prints
  // Shows the new order layout (portrait or landscape) with the sample
  // data in the shared print preview.
  std::function<void(const PreviaImpressaoNova& previa)> MostrarPreviaImpressaoNova;
  // Appends the stored tax-reform rows of item (group, product, line
  // `lanc_origem`) of sale `numero_venda` to the work tables as line
  // `novo_lanc` (a merged line); runs in the work database's open
  // transaction.
  std::function<void(int numero_venda, int lanc_origem, const std::string& grupo, const std::string& produto,
                     int novo_lanc)>
      CopiarTributosRTItemParaTMP;

  // ---- filled by the sales wizard
  // What the wizard's pages hold now (empty pages when unfilled).
  std::function<TelaVenda()> LerTelaVenda;
  // Writes the text into "Valor do Frete" of the NF-e calculation page, when
  // that page exists.
  std::function<void(const std::string&)> EscreverValorFrete;
  // Shows the page VendaAtual.PaginaVenda.
  std::function<void(TObject* sender)> Navegar;
  // Empties the wizard's controls and work state.
  std::function<void(TObject* sender)> LimparForm;
  // After a conclusion, before the work tables are emptied: client page back
  // to "SAÍDA" with no launch type and no search text.
  std::function<void()> ReiniciarPaginaCliente;
  // After the work tables are emptied (and after an NFS-e): Panel3 empty,
  // "EXCLUIR PRODUTO" hidden, "VOLTAR" disabled, "AVANÇAR" enabled,
  // "CONCLUIR" disabled.
  std::function<void()> ReiniciarBotoesAssistente;
  // After a failed storing: "CANCELAR OPERAÇÃO", "EXCLUIR PRODUTO" and
  // "AVANÇAR" disabled, "VOLTAR" and "CONCLUIR" enabled.
  std::function<void()> BotoesAposFalhaGravar;
  // The header line of the wizard (Panel3 of TVendas1Form1).
  std::function<void(const std::string& texto)> DefinirCabecalhoAssistente;
  // "VOLTAR" and "AVANÇAR" enabled, "CONCLUIR" disabled, then the click of
  // "AVANÇAR" (the next page set up again).
  std::function<void(TObject* sender)> AvancarAssistente;

  // ---- filled by the posting (sales/posting/data/sale_outputs.cpp) from
  // the fiscal data module (MD_Comum), which the whole program shares
  // Its text report engine (RDprint1) and label driver (FiscETQ1) while the
  // module exists; nullptr before: the caller then uses one of its own.
  std::function<report::TRDprint*()> RDprintComum;
  std::function<report::TFiscETQ*()> EtiquetadoraComum;
  // Whether its NFS-e component works with the national standard provider
  // (false while the module does not exist).
  std::function<bool()> NFSePadraoNacional;
  // The DANFSe of a stored NFS-e through its NFS-e component and DANFSe
  // printer (the module made when missing): the list of notes (the
  // confirmed file loaded for the national standard) and the printer's
  // settings (PDF folder by movement); the PDF written (its file, empty:
  // none); the print. Each raises on a failure.
  std::function<void(const NFSeConcluida& nota)> PrepararDANFSe;
  std::function<std::string()> GerarPDFDANFSe;
  std::function<void()> ImprimirDANFSe;

  // ---- filled by the NF-e issue
  // Creates the wizard's NF-e issue page.
  std::function<ui::TForm*(TComponent* owner)> CriarPaginaNFe;
  // Prints the DANFE of the NF-e just issued and writes its PDF; returns the
  // PDF's full name (empty when none was written).
  std::function<std::string()> ImprimirDANFE;
  // Removes the status-query files of the NF-e loaded in the issue's
  // component from its folder of generated files.
  std::function<void()> ApagarConsultasSituacaoNFe;

  // ---- filled by the NFS-e issue
  // The national DPS page ("Detalhes NFSe") as CONCLUIR reads it: the NFS-e
  // it confirmed (empty Chave while it confirmed none or does not exist),
  // its check that the launch on screen is the one sent, and the stored sale
  // that already carries the confirmed NFS-e (0: none).
  std::function<NFSeNacionalConfirmada()> NFSeNacionalConfirmadaPagina;
  std::function<void()> ConferirLancamentoNacional;
  std::function<int()> VendaNacionalGravada;
  // The wizard's NFS-e pages made ready each time the wizard shows them:
  // the municipal page on the details step (batch, protocol, answers and
  // options emptied, the taxation list of the company's municipality), the
  // national page on the details step and on the issue step (`detalhes`
  // false: the answer view and its tabs left as they were).
  std::function<void(ui::TForm* pagina)> PrepararPaginaNFSe;
  std::function<void(ui::TForm* pagina, bool detalhes)> PrepararPaginaNFSeNacional;

  // ---- filled by the items page
  // The counters dialog "Número NF" (TNumeroNFForm1) shown modally with the
  // tabs "NF Sefaz", "NF Prefeitura" and "Recibo" as given ("NFSe Nacional"
  // keeps its own visibility).
  std::function<void(bool sefaz, bool prefeitura, bool recibo)> MostrarContadoresNF;
  // The wizard's "Tabelas CST, IBS, CBS e Créd. Pres." over the window given
  // (the invoicing hub, else the wizard): refused while the sale has items,
  // whichever page is up.
  std::function<void(ui::TForm* sobre)> AbrirTabelasReforma;

  // ---- filled by the item entry
  // Creates the wizard's items page.
  std::function<ui::TForm*(TComponent* owner)> CriarPaginaItens;

  // ---- filled by the sales entry: the product picker of the items page
  // "Localizar produtos": ItemDoCadastro := 0, OrigemChamada := "VLP", the
  // picker shown modally. A single product fills the entry boxes of the page
  // passed (found by name: Edit7, Edit8, ... of the complete box, Edit16 ...
  // of the simple one); several are written straight into the work lines.
  std::function<void(ui::TForm* pagina_itens)> LocalizarProdutosVenda;
  // The picker's "Abrir esta janela após lançar para grade": the items page
  // re-opens the picker after each item it launched while this is true.
  std::function<bool()> ReabrirProdutosAposLancar;
  // The picker of the items page passed, created with the page and held by it
  // (nothing when it is already there).
  std::function<void(ui::TForm* pagina_itens)> CriarProdutosVenda;
  // Reloads the picker's list of the chosen group (before re-opening it).
  std::function<void()> RecarregarGrupoProdutos;
  // Shows the picker again as it stands (after an entry, its re-open box
  // ticked).
  std::function<void()> MostrarProdutosVenda;

  // ---- filled by the items page
  // The document-kind boxes of the items page ("Gerar Nota Fiscal" ...), for
  // the wizard's LerTelaVenda (all unchecked while the page does not exist).
  std::function<PaginaItensVenda()> LerPaginaItens;
  // Reloads a list of the items page (its NCMs, CFOPs or units, or all of
  // them) from its registry; filled while the page exists, called by the
  // wizard after its registry dialogs.
  std::function<void(ListaItens)> RecarregarListasItens;
  // Returns the items page to the empty page of a new sale (AjustarForm);
  // the wizard's reset of a sale runs it.
  std::function<void()> AjustarPaginaItens;
  // Writes the page's "Qtde. Itens" and "R$ Total" from the work table and
  // the sale's totals (the loading of an open launch does it at its end).
  std::function<void()> MostrarContagemItens;
  // Writes "Qtde. Itens" (the number of work rows) and "R$ Total" (products
  // plus services, four decimals); every recalculation of the items ends
  // with it.
  std::function<void(std::size_t qtde_itens, double total)> WriteItemCountAndTotal;

  // ---- filled by the sales wizard, called by the items page
  // A document-kind box clicked on the items page checks the matching launch
  // option of the client page: 1 "Lançamento para Nota Fiscal", 2 quotes,
  // 3 orders, 4 vouchers (RadioButton1..4).
  std::function<void(int opcao)> MarcarLancamentoCliente;
  // "Listar última compra": the sales history of the product (CodGrupo,
  // CodProduto) in "Lista de Produtos Vendidos".
  std::function<void(const std::string& cod_grupo, const std::string& cod_produto)> ListarUltimaCompra;
  // "Juntar lançamentos": "Juntar Pedidos | Vales | Orçamentos" over the
  // client's stored documents (sets VendaAtual.NumeroVendaJuntada).
  std::function<void()> JuntarLancamentos;
  // JuntarLancamentos followed by the recalculation of the work lines.
  std::function<void(ui::TForm* pagina_itens)> JuntarLancamentosVenda;
  // "Aplicar Desconto no Valor Unit. do Produto": TVendasDescontoForm1 for
  // the product (CodGrupo, CodProduto) of the current item. Answers what was
  // typed: TipoDescontoVenda ("$", "%" or empty when closed by its "X"),
  // Edit2 (amount), Edit3 (percentage) and "Aplicar em todos os itens".
  struct RespostaDesconto {
    std::string TipoDescontoVenda, ValorDesconto, PercentualDesconto;
    bool TodosItens = false;
  };
  std::function<RespostaDesconto(const std::string& cod_grupo, const std::string& cod_produto)> PerguntarDescontoItem;
  // "Aplicar desconto" of an item launch: TVendasDescontoForm1 with its own
  // "Aplicar em todos os itens" unticked and hidden. Answers '$' with Edit2
  // or '%' with Edit3 by the mode last typed, nullopt when neither.
  std::function<std::optional<std::pair<char, std::string>>()> PerguntarDescontoLancamento;

  // ---- filled by the sales entry: the retained-ST purchase calculator
  // "Cálculo da Tributação Substituto Tributário" (TCalculoSBTributarioForm1)
  // shown modally with its boxes preset as given; answers the boxes as the
  // dialog closed, the option chosen, whether its OK closed it and the ICMS
  // retained earlier by ST that it calculated (ICMSRetidoAnterior).
  struct CalculoICMSRetido {
    std::string PrecoCompra;      // Edit1 "Preço de Compra"
    std::string AliquotaICMS;     // Edit2 "% ICMS Compra"
    std::string AliquotaIPI;      // Edit3 "% IPI Compra"
    std::string AliquotaIVA;      // Edit4 "% IVA Compra"
    std::string AliquotaICMSFCP;  // Edit5 "% ICMS + % FCP"
    std::string Aquisicao;        // "D" RadioButton1, "F" RadioButton2, empty: neither
    bool confirmado = false;
    double ValorICMSRetidoAnterior = 0;
  };
  std::function<void(CalculoICMSRetido& calculo)> CalcularICMSRetidoAnterior;

  // ---- filled by the sales entry: the installments page
  // Its CarregaVencimentos: the page reset, and the invoices and billing type
  // of a stored launch taken up again; nothing while the page does not exist.
  std::function<void()> CarregaVencimentos;

  // ---- filled by the document prints and the billing
  std::function<void()> ImprimirRecibo;
  std::function<void()> ImprimirDocumentoVenda;  // quote, order or voucher print of the stored sale
  // One print routine of the stored sale by its name ("ImprimirOrdemServico"
  // with the copy chosen, 1 simplified or 2 detailed; "ImprimirCupomVale";
  // "ImprimirPedidoSimplificado", "ImprimirPedidoSimplificadoNovo",
  // "ImprimirPedidoRetrato", "ImprimirPedidoRetratoNovo",
  // "ImprimirPedidoPaisagem", "ImprimirPedidoPaisagemNovo"; opcao 0).
  std::function<void(const std::string& rotina, int opcao)> ImprimirRotinaVenda;
  // The analysis certificate of one stored item (edition "Quelvix"): mode 0
  // writes its PDF only, 1 also previews it.
  std::function<void(int modo, int numero_venda, int numero_lanc, const std::string& cod_grupo,
                     const std::string& cod_produto)>
      ImprimirCertificadoAnalise;
  std::function<void()> GerarLinkPagamentoVenda;
  // The sales entry's "Imprimir Etiquetas" (product labels).
  std::function<void()> ImprimirEtiquetas;
};

// The slots of the program (one set; tests may replace members and restore them).
SlotsVenda& Slots();

// Runs a slot when it is filled; returns whether it ran.
template <typename F, typename... A>
bool Chama(const std::function<F>& slot, A&&... args) {
  if (!slot) return false;
  slot(std::forward<A>(args)...);
  return true;
}

// The answer of a slot that answers a pointer; nullptr while it is empty.
template <typename T>
T* Pede(const std::function<T*()>& slot) {
  return slot ? slot() : nullptr;
}

}  // namespace quinvo::vendas
