/*
 * Builds the sales module: queries on the sale, its items and its fiscal side tables, plus a
 * single table component for the list of free order numbers. Construction runs from the connection
 * through the datasets to the key previews, and ends by publishing the object in MD_Tb_Vend, which
 * the destructor clears.
 */
#include "core/tabledata/dataset_factory.h"
#include "core/tabledata/table_modules.h"

namespace quinvo {

TMD_Tb_Vend::TMD_Tb_Vend(TComponent* owner, db::Connection* conexao) : db::TDataModule(owner, "MD_Tb_Vend") {
  db::Connection* c = tabledata::ConexaoDosModulos(conexao);
  // An empty name gives a query without SQL text. Whoever uses it has to set the text before
  // opening it, and cannot count on finding the text of an earlier use.
  QUINVO_QY(ZQyGeral, "");
  QUINVO_QY(ZQyGeral1, "");
  QUINVO_QY(ZQyVendas, "Vendas");
  QUINVO_QY(ZQyVendasHistorico, "Vendashistorico");
  QUINVO_QY(ZQyVendasItens, "VendasItens");
  QUINVO_QY(ZQyVendasCCe, "Vendascce");
  QUINVO_QY(ZQyVendasChaveProtNFe, "Vendaschaveprotnfe");
  QUINVO_QY(ZQyVendasCodFiscalOP, "Vendascodfiscalop");
  QUINVO_QY(ZQyVendasComp, "Vendascomp");
  QUINVO_QY(ZQyVendasDadosAdicionais, "VendasDadosAdicionais");
  QUINVO_QY(ZQyVendasFatura, "Vendasfatura");
  QUINVO_QY(ZQyVendasFaturaFormaPagto, "Vendasfaturaformapagto");
  QUINVO_QY(ZQyVendasItensComp, "Vendasitenscomp");
  QUINVO_QY(ZQyVendasItensEFDFiscal, "Vendasitensefdfiscal");
  QUINVO_QY(ZQyVendasItensEFDPISCOFINS, "");
  QUINVO_QY(ZQyVendasItensImport, "Vendasitensimport");
  QUINVO_QY(ZQyVendasItensInfAdProd, "Vendasitensinfadprod");
  // The trailing 1 belongs to the component name alone; the table is Vendasitenspvkg.
  QUINVO_QY(ZQyVendasItensPVKG1, "Vendasitenspvkg");
  QUINVO_QY(ZQyVendasItensPreVendasVale, "Vendasitensprevendasvale");
  QUINVO_QY(ZQyVendasItensServRec, "Vendasitensservrec");
  QUINVO_QY(ZQyVendasItensSTRetAntCompra, "Vendasitensstretantcompra");
  QUINVO_QY(ZQyVendasItensUnidTrib, "Vendasitensunidtrib");
  QUINVO_QY(ZQyVendasNFSe, "Vendasnfse");
  QUINVO_QY(ZQyVendasObs, "Vendasobs");
  QUINVO_QY(ZQyVendasTransp, "Vendastransp");
  QUINVO_QY(ZQyVendasXMLNFe, "Vendasxmlnfe");
  QUINVO_QY(ZQyVendasXMLNFeCan, "Vendasxmlnfecan");
  QUINVO_QY(ZQyVendasXMLNFeCCe, "Vendasxmlnfecce");
  QUINVO_TB(ZTbNumeroPedOSVendasDisp, "NUMEROPEDOSVENDASDISP");
  QUINVO_QY(ZQyVendasURLPagto, "VendasURLPagto");
  QUINVO_QY(ZQyVendasNFAntecPagto, "VendasNFAntecPagto");
  QUINVO_QY(QyVendasItensIS, "VendasItensIS");
  QUINVO_QY(QyVendasItensIBSCBS, "VendasItensIBSCBS");
  QUINVO_QY(QyVendasItensCredPresIBS, "VendasItensCredPresIBS");
  QUINVO_QY(QyVendasItensTransfCred, "VendasItensTransfCred");
  QUINVO_QY(QyVendasItensCredPresIBSZFM, "VendasItensCredPresIBSZFM");
  QUINVO_QY(QyVendasCompraGov1, "VendasCompraGov");
  QUINVO_QY(QyVendasItensCredPresCBS, "VendasItensCredPresCBS");
  QUINVO_QY(QyVendasItensCredPresOper, "VendasItensCredPresOper");
  QUINVO_QY(QyVendasItensCompraGov, "");
  QUINVO_QY(ZQyVendasNFCredDeb, "VendasNFCredDeb");
  QUINVO_QY(ZQyVendasItensIndEscRelev, "VendasItensIndEscRelev");

  // Needs the datasets above to exist. ZQyVendas is one that gets a preview: its insert puts the
  // coming sale number in NumeroVendaAtual.
  tabledata::InstalaPrevias(this, "TMD_Tb_Vend");
  // A later instance does not replace the one already registered, and the destructor makes the
  // matching check.
  if (!MD_Tb_Vend) MD_Tb_Vend = this;
}

TMD_Tb_Vend::~TMD_Tb_Vend() {
  if (MD_Tb_Vend == this) MD_Tb_Vend = nullptr;
}

}  // namespace quinvo
