/*
 * Builds the general table data module: a large set of queries and table components over the work,
 * configuration and tax tables, all on one connection. The constructor picks the connection,
 * creates the datasets under their member names, installs the key previews and finally registers
 * the module in the global MD_Tb; the destructor takes that registration back. It opens none of
 * the datasets itself.
 */
#include "core/tabledata/dataset_factory.h"
#include "core/tabledata/table_modules.h"

namespace quinvo {

namespace {

// Version list with its display text "<versão> | <dd/mm/aaaa> | Vigente: <S/N>".
std::string VersaoComExibicao(std::string_view tabela) {
  // A version "1.0" created on 5 March 2024 and in force shows as "1.0 | 05/03/2024 | Vigente: S";
  // lpad turns day 5 into "05". The coalesce is needed because joining a null makes the whole text
  // null, so a row without the flag would otherwise lose its display text. `tabela` goes into the
  // statement as it is, so it must be a fixed table name.
  return "select ID, VERSAO, NOMETABELA, DATACRIACAO, TABVIGENTE, "
         "trim(VERSAO) || ' | ' || "
         "lpad(extract(day from DATACRIACAO), 2, '0') || '/' || "
         "lpad(extract(month from DATACRIACAO), 2, '0') || '/' || "
         "extract(year from DATACRIACAO) || ' | Vigente: ' || trim(coalesce(TABVIGENTE, '')) as VERSAOEXIBICAO "
         "from " + std::string(tabela) + " order by VERSAO";
}

}  // namespace

TMD_Tb::TMD_Tb(TComponent* owner, db::Connection* conexao) : db::TDataModule(owner, "MD_Tb") {
  // The macros below use this variable by its name `c`, so renaming it breaks them. They also turn
  // the member's name into the component name, which the preview installation searches for:
  // renaming a member that has a preview means changing its row in PreviasChave too.
  db::Connection* c = tabledata::ConexaoDosModulos(conexao);
  QUINVO_QY(ZQyComissaoVend, "comissaovend");
  QUINVO_QY(ZQyTabelaCEST, "TabelaCEST");
  QUINVO_QY(ZQyTabelaIBPT, "TabelaIBPT");
  QUINVO_QY(ZQyTabelaIVAUF, "TabelaIVAUF");
  QUINVO_QY(ZQyTabOpSistema, "tabopsistema");
  QUINVO_QY(ZQyTabOpSistemaProd, "tabopsistemaprod");
  QUINVO_QY(ZQyConfigBoletos, "ConfigBoletos");
  QUINVO_QY(ZQyContaCorrenteMovDia, "Contacorrentemovdia");
  QUINVO_QY(ZQyContaCorrenteMovSem, "Contacorrentemovsem");
  QUINVO_QY(ZQyContaCorrente, "Contacorrente");
  QUINVO_QY(ZQyCtrlFaturamento, "Ctrlfaturamento");
  QUINVO_QY(ZQyCtrlValidCertificado, "ctrlvalidadecertificado");
  QUINVO_QY(ZQyManifestacaoProd, "ManifestacaoProd");
  QUINVO_QY(ZQyManifestoCarga, "ManifestoCarga");
  QUINVO_QY(ZQyManifestoCargaXML, "ManifestoCargaXML");
  QUINVO_QY(ZQyMovEstoque, "movestoque");
  QUINVO_QY(ZQyMovEstoqueItens, "movestoqueitens");
  QUINVO_QY(ZQyNFEntradas, "nfentradas");
  QUINVO_QY(ZQyNFEntradasBaixadas, "NFEntradasBaixadas");
  QUINVO_QY(ZQyNFEntradasItens, "nfentradasitens");
  QUINVO_QY(ZQyNFEntradasBaixadasXML, "nfentradasbaixadasxml");
  QUINVO_QY(ZQyCTEntradasBaixadasXML, "ctentradasbaixadasxml");
  QUINVO_QY(ZQyPedCompras, "pedcompra");
  QUINVO_QY(ZQyPedComprasProd, "pedcompraprod");
  QUINVO_QY(ZQyPermissoesMod, "permissoesmod");
  QUINVO_QY(ZQyVersaoTabelaIBPT, "versaotabelaibpt");
  QUINVO_QY(ZQyUnidades, "cadunidades");
  QUINVO_QY(ZQyCTEntradasBaixadas, "ctentradasbaixadas");
  // The empty name leaves this table unbound; whoever uses it must set a table name first.
  QUINVO_TB(ZTable1, "");
  QUINVO_TB(ZTabelaTIPI, "TABELATIPI");
  QUINVO_TB(ZTabelaICMS, "TABELAICMS");
  QUINVO_TB(ZTbAtualizacao, "ATUALIZACAO");
  QUINVO_TB(ZTbConfigBoletos, "CONFIGBOLETOS");
  QUINVO_TB(ZTbConfigContaBLPI, "CONFIGCONTABLPI");
  QUINVO_TB(ZTbCustomizacao, "CUSTOMIZACAO");
  QUINVO_TB(ZTbConfigCorpoBLPI, "CONFIGCORPOBLPI");
  QUINVO_TB(ZTbConfigCorpoDP, "CONFIGCORPODP");
  QUINVO_TB(ZTbConfigEtiquetas, "CONFIGETIQUETAS");
  QUINVO_TB(ZTbConfigEtiquetasCodBarras1, "CONFIGETIQUETASCODBARRAS");
  QUINVO_TB(ZTbConfigPaginaBLPI, "CONFIGPAGINABLPI");
  QUINVO_TB(ZTbConfigPaginaDP, "CONFIGPAGINADP");
  QUINVO_TB(ZTbContaCorrenteDoc, "CONTACORRENTEDOC");
  QUINVO_TB(ZTbContaCorrenteDocFut, "CONTACORRENTEDOCFUT");
  QUINVO_TB(ZTbContaCorrenteFut, "CONTACORRENTEFUT");
  QUINVO_TB(ZTbContaCorrenteObs, "CONTACORRENTEOBS");
  QUINVO_TB(ZTbCtrlPedidos, "CTRLPEDIDOS");
  // The same database table is also read by ZQyNFEntradas. Each of the two has its own preview
  // row, so an insert through either sets the current entry number.
  QUINVO_TB(ZTbNFEntradas, "NFENTRADAS");
  QUINVO_TB(ZTbNFEntradasICMS, "NFENTRADASICMS");
  QUINVO_TB(ZTbNFEntradasidDFe, "NFENTRADASIDDFE");
  QUINVO_TB(ZTbNumeroInutil, "NUMEROINUTIL");
  QUINVO_TB(ZTbNumeroMDFe, "NUMEROMDFE");
  QUINVO_TB(ZTbNumeroNF, "NUMERONF");
  QUINVO_TB(ZTbNumeroPedCompra, "NUMEROPED");
  QUINVO_TB(ZTbNumeroPedOSVendas, "NUMEROPEDOSVENDAS");
  QUINVO_TB(ZTbPedCompras, "PEDCOMPRA");
  QUINVO_TB(ZTbPedComprasProd, "PEDCOMPRAPROD");
  QUINVO_TB(ZTbSaldo1, "SALDO");
  QUINVO_TB(ZTbSenhaAcesso, "SENHAACESSO");
  QUINVO_TB(ZTbUnidades, "CADUNIDADES");
  QUINVO_TB(ZTbPermissoes, "PERMISSOES");
  QUINVO_QY(ZQySaldo, "saldo");
  QUINVO_TB(ZTbConfigPagarme, "CONFIGPAGARME");
  QUINVO_QY(ZQyTabelaClassTrib, "TabelaClassTrib");
  // Built without the macro because it needs a full statement with the computed display column,
  // not just a table name; the component name must therefore be written out.
  ZQyVersaoTabelaClassTrib =
      tabledata::NovaConsultaSql(this, c, "ZQyVersaoTabelaClassTrib", VersaoComExibicao("VERSAOTABELACLASSTRIB"));
  QUINVO_QY(ZQyTabelaCSTIBSCBS, "TabelaCSTIBSCBS");
  QUINVO_QY(ZQyVersaoTabelaCSTIBSCBS, "VersaoTabelaCSTIBSCBS");
  QUINVO_QY(ZQyTabelaCredPresumido, "TabelaCredPres");
  ZQyVersaoTabelaCredPresumido =
      tabledata::NovaConsultaSql(this, c, "ZQyVersaoTabelaCredPresumido", VersaoComExibicao("VersaoTabelaCredPres"));
  QUINVO_QY(ZQyConfigBoletosAPIWS, "ConfigBoletosAPIWS");
  QUINVO_QY(ZQyConfigBoletosAPICred, "ConfigBoletosAPICred");
  QUINVO_QY(ZQyConfigBoletosWSCred, "ConfigBoletosWSCred");
  // Has no text of its own; its user supplies the SQL before opening it.
  QUINVO_QY(ZQuery3, "");
  QUINVO_QY(ZQyTabelaTIPIIBSCBS, "TabelaTIPIIBSCBS");
  QUINVO_QY(ZQyTabelaTIPICredPres, "TabelaTIPICredPres");
  QUINVO_QY(ZQyNumeroNF, "NumeroNF");
  QUINVO_QY(ZQyBoletosAPIWS, "BoletosAPIWS");
  QUINVO_TB(ZTbCTEntradasidDFe, "CTENTRADASIDDFE");

  // Must follow the creation of the datasets: a preview whose dataset is not found raises an
  // exception.
  tabledata::InstalaPrevias(this, "TMD_Tb");
  // The first module created becomes the shared one. A further instance, for example on a
  // connection of its own, leaves the global untouched.
  if (!MD_Tb) MD_Tb = this;
}

TMD_Tb::~TMD_Tb() {
  // Only the registered instance clears the global, so destroying a further one does not take the
  // shared module away from the others.
  if (MD_Tb == this) MD_Tb = nullptr;
}

}  // namespace quinvo
