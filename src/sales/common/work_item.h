#pragma once
// One line of the sale being built, as the work table VendasItensTMP of the
// local work database holds it, with its read and write. Columns keep the
// table's names; a null column reads as 0, an empty text or an invalid date.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace quinvo::vendas {

// "LANCLIVRE": the group of a free item (no row in the product registry).
inline constexpr std::string_view kGrupoLancamentoLivre = "LANCLIVRE";

struct ItemVendaTMP {
  int NumeroLanc = 0;
  Date DataEmissao;
  std::string CodGrupo;
  std::string CodProduto;
  std::string Descricao;
  std::string CodBarras;
  std::string Unidade;
  std::string UnidadeTrib;
  std::string CodSitTrib;
  std::string NCM;
  std::string CEST;
  std::string indEscala;
  std::string CNPJFab;
  std::string cBenef;
  std::string CFOP;
  double AliquotaIPICompra = 0;
  double AliquotaIPIVenda = 0;
  double AliquotaICMSCompra = 0;
  double AliquotaICMSVenda = 0;
  double AliquotaICMSRedVenda = 0;
  double AliquotaFCP = 0;
  double AliquotaDescVenda = 0;
  double AliquotaICMSST = 0;
  double AliquotaIVACompra = 0;
  std::optional<double> AliquotaIVAVenda;  // empty until a launch or a command sets it
  double AliquotaICMSFCPRetAntComp = 0;
  double AliquotaFreteItem = 0;
  double Quantidade = 0;
  std::optional<double> QuantidadeTrib;  // empty until the taxable unit is set
  double QtdeAtual = 0;
  double ValorUnitItem = 0;
  std::optional<double> ValorUnitItemTrib;
  double ValorTotalItem = 0;
  double ValorIPIVenda = 0;
  double ValorICMSVenda = 0;
  double BaseICMSRedVenda = 0;
  double ValorICMSRedVenda = 0;
  double ValorICMSRetAntComp = 0;
  double ValorCompra = 0;
  double ValorFreteItem = 0;
  double BaseICMSST = 0;
  double ValorICMSST = 0;
  double ValorPISVenda = 0;
  double ValorCOFINSVenda = 0;
  double ValorPISISSQN = 0;
  double ValorCOFINSISSQN = 0;
  double ValorISSQN = 0;
  std::string CodListaServISSQN;
  int IndExigISS = 0;
  std::string CodServicoISS;
  std::string ProdutoAdquirido;
  std::string PrazoEntrega;
  std::string modBC_NFe;
  std::string modBCST_NFe;
  std::string MotDesICMS_NFe;
  std::string CSTIPI_NFe;
  std::string cEnqIPI_NFe;
  std::string CSTPISCOFINS_NFe;
  std::string EXTIPI_Imp;
  std::string NumDoc_Imp;
  Date DataDoc_Imp;
  std::string LocalDesemb_Imp;
  std::string UFDesemb_Imp;
  Date DataDesemb_Imp;
  std::string ViaTransporte_Imp;
  std::string FormaImportacao_Imp;
  std::string CodExportador_Imp;
  int nAdicao_Imp = 0;
  std::string cFabricante_Imp;
  double AliquotaPIS_Imp = 0;
  double ValorPIS_Imp = 0;
  double AliquotaCofins_Imp = 0;
  double ValorCofins_Imp = 0;
  double ValorSiscomex_Imp = 0;
  double BaseCalcICMS_Imp = 0;
  double ValorICMS_Imp = 0;
  double ValorII_Imp = 0;
  double ValorTransporte_Imp = 0;
  double Indice_Imp = 0;
  std::string NumVendaItem;
  int NumVendaVale = 0;
  std::string BaixarEstoque;
  std::string xPed;
  std::string nItemPed;
  std::string infAdProd;
  // Given only by their commands: empty (NULL) until one of them writes.
  std::optional<double> vICMSSTDeson;
  std::string motDesICMSST;
  std::optional<double> pFCPDif;
  std::optional<double> vFCPDif;
  std::optional<double> vFCPEfet;
  std::string Tratamento_JX;
  std::string Camada_JX;
  std::string Processo_JX;
  std::string TempoAproximado_JX;
  std::string NumeroNFCli_JX;
  std::string NumeroPedidoCli_JX;
  int NumeroOS_JX = 0;
  std::string NumeroCalibracao_JX;
  std::string LotePedido_JX;
  std::string CamadaEncontrada_JX;
  std::string SaltSprayEspecBR_JX;
  std::string SaltSprayEspecVM_JX;
  std::string SaltSprayEncBR_JX;
  std::string SaltSprayEncVM_JX;
  std::optional<double> Markup;  // empty when the launch works out none
  std::string Repetido;
  int LimiteDescPermitir = 0;
  std::string ChaveAcessoDFeRef;
  int ItemDFeRef = 0;
  // Services are the lines whose unit is "SV" or "MO".
  bool Servico() const { return Unidade == "SV" || Unidade == "MO"; }
  bool LancamentoLivre() const { return CodGrupo == kGrupoLancamentoLivre; }
};

// The columns in the table's order, each bound to its member.
using MembroItemTMP = std::variant<int ItemVendaTMP::*, double ItemVendaTMP::*, std::string ItemVendaTMP::*,
                                   Date ItemVendaTMP::*, std::optional<double> ItemVendaTMP::*>;
struct ColunaItemTMP {
  std::string_view nome;
  MembroItemTMP membro;
};
const std::vector<ColunaItemTMP>& ColunasItemTMP();

// The current row of a dataset over VendasItensTMP (or VendasItensTMP_Copia).
// Columns the dataset lacks keep their defaults.
ItemVendaTMP LerItemTMP(const db::Dataset& ds);
// Writes every column the dataset has into its current row, which must be in
// insert or edit state (the caller posts). An invalid date and an empty text
// are written as null.
void EscreverItemTMP(db::Dataset& ds, const ItemVendaTMP& item);

// Appends the line at the end of an open dataset and posts it; the dataset's
// current row is the new line afterwards.
void AcrescentarItemTMP(db::Dataset& ds, const ItemVendaTMP& item);
// Edits the current row of an open dataset with the line and posts it.
void AtualizarItemTMP(db::Dataset& ds, const ItemVendaTMP& item);

// The eight tax-reform work tables of the sale's lines (IS, IBS/CBS,
// presumed credits, government purchase, credit transfer, ZFM credit), in
// the order their rows are stored.
const std::vector<std::string_view>& TabelasTributosRT();
// Empties the eight work tables, in the caller's transaction when one is open.
void LimparTributosRTTMP(db::Connection& local);

// Every line of the work table, by NumeroLanc.
std::vector<ItemVendaTMP> LerItensTMP(db::Connection& conn, std::string_view tabela = "VendasItensTMP");
// Replaces every line of the work table by `itens` (one statement each), in
// the caller's transaction when one is open.
void GravarItensTMP(db::Connection& conn, const std::vector<ItemVendaTMP>& itens,
                    std::string_view tabela = "VendasItensTMP");

// The launch number of a new line: the lines already there + 1.
int ProximoNumeroLanc(const db::Dataset& itens);

// The link of a line to a stored item (column NumVendaItem): NumeroVenda "|"
// NumeroLanc "|N|" tag for a line loaded from a stored document (the tag is
// the document's Situacao, or "RI" for a re-used item), NumeroVenda "|"
// NumeroLanc "|S" for a merged line; empty for a line launched in this sale.
struct VinculoItemVenda {
  int NumeroVenda = 0;
  int NumeroLanc = 0;
  bool Juntado = false;   // "S": merged from another launch
  std::string Etiqueta;   // Situacao of the source, or "RI"
  std::string Texto() const;
};
// nullopt for an empty marker or one whose first field is not a number.
std::optional<VinculoItemVenda> LerVinculoItem(std::string_view NumVendaItem);
// "RI": the tag of an item re-used from an earlier document.
inline constexpr std::string_view kEtiquetaReutilizado = "RI";

}  // namespace quinvo::vendas
