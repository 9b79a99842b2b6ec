#pragma once
// The table data modules: the datasets through which the settings and
// numbering tables (MD_Tb), the registries (MD_Tb_Cad) and the sales
// (MD_Tb_Vend) are read and written, all on the main connection. A query
// with a fixed text reads every row of its table; a table component is bound
// to one table; the rest are filled by their users.
//
// The insert handlers preview the key a new row will get: the table's
// generator plus one, read with increment 0 (the generator does not move).
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

namespace quinvo {

// Key previews set by the insert handlers (CodClienteAtual and
// CodFuncionarioAtual live with the main data module).
inline int CodFornecedorAtual = 0;
inline int CodProdutoAtual = 0;
inline int CodTransportadoraAtual = 0;
inline int NumeroVendaAtual = 0;
inline int NumeroNFEntradaAtual = 0;
inline int IDContaCorrenteAtual = 0;
inline int IDMovEstoqueAtual = 0;
// The number the ledger row being inserted through ZQyContaCorrente will
// receive (the same preview as IDContaCorrenteAtual, under the name the
// current-account forms read).
inline int NumLancamentoPrevisto = 0;

// Settings, numbering, fiscal tables, current account, purchases and
// incoming invoices.
class TMD_Tb : public db::TDataModule {
 public:
  // `conexao` defaults to ZConnection1 of MD.
  explicit TMD_Tb(TComponent* owner = nullptr, db::Connection* conexao = nullptr);
  ~TMD_Tb() override;

  db::Query *ZQyComissaoVend, *ZQyTabelaCEST, *ZQyTabelaIBPT, *ZQyTabelaIVAUF, *ZQyTabOpSistema,
      *ZQyTabOpSistemaProd, *ZQyConfigBoletos, *ZQyContaCorrenteMovDia, *ZQyContaCorrenteMovSem,
      *ZQyContaCorrente, *ZQyCtrlFaturamento, *ZQyCtrlValidCertificado, *ZQyManifestacaoProd,
      *ZQyManifestoCarga, *ZQyManifestoCargaXML, *ZQyMovEstoque, *ZQyMovEstoqueItens, *ZQyNFEntradas,
      *ZQyNFEntradasBaixadas, *ZQyNFEntradasItens, *ZQyNFEntradasBaixadasXML, *ZQyCTEntradasBaixadasXML,
      *ZQyPedCompras, *ZQyPedComprasProd, *ZQyPermissoesMod, *ZQyVersaoTabelaIBPT, *ZQyUnidades,
      *ZQyCTEntradasBaixadas;
  // Given a table name at run time.
  db::Table* ZTable1;
  db::Table *ZTabelaTIPI, *ZTabelaICMS, *ZTbAtualizacao, *ZTbConfigBoletos, *ZTbConfigContaBLPI,
      *ZTbCustomizacao, *ZTbConfigCorpoBLPI, *ZTbConfigCorpoDP, *ZTbConfigEtiquetas,
      *ZTbConfigEtiquetasCodBarras1, *ZTbConfigPaginaBLPI, *ZTbConfigPaginaDP, *ZTbContaCorrenteDoc,
      *ZTbContaCorrenteDocFut, *ZTbContaCorrenteFut, *ZTbContaCorrenteObs, *ZTbCtrlPedidos, *ZTbNFEntradas,
      *ZTbNFEntradasICMS, *ZTbNFEntradasidDFe, *ZTbNumeroInutil, *ZTbNumeroMDFe, *ZTbNumeroNF,
      *ZTbNumeroPedCompra, *ZTbNumeroPedOSVendas, *ZTbPedCompras, *ZTbPedComprasProd, *ZTbSaldo1,
      *ZTbSenhaAcesso, *ZTbUnidades, *ZTbPermissoes;
  db::Query* ZQySaldo;
  db::Table* ZTbConfigPagarme;
  db::Query *ZQyTabelaClassTrib, *ZQyVersaoTabelaClassTrib, *ZQyTabelaCSTIBSCBS, *ZQyVersaoTabelaCSTIBSCBS,
      *ZQyTabelaCredPresumido, *ZQyVersaoTabelaCredPresumido, *ZQyConfigBoletosAPIWS, *ZQyConfigBoletosAPICred,
      *ZQyConfigBoletosWSCred;
  // No fixed text.
  db::Query* ZQuery3;
  db::Query *ZQyTabelaTIPIIBSCBS, *ZQyTabelaTIPICredPres, *ZQyNumeroNF, *ZQyBoletosAPIWS;
  db::Table* ZTbCTEntradasidDFe;
};

// The registries.
class TMD_Tb_Cad : public db::TDataModule {
 public:
  explicit TMD_Tb_Cad(TComponent* owner = nullptr, db::Connection* conexao = nullptr);
  ~TMD_Tb_Cad() override;

  db::Query *ZQyCadClientesInfCom, *ZQyCadEmpresas, *ZQyCadEmpresasLogo, *ZQyCadCodPlanoContas,
      *ZQyCadProdutosTabCodEsp, *ZQyCadProdutosComp, *ZQyCadProdutosFiscalCompras, *ZQyCadProdutosFornec,
      *ZQyCadProdutosDescrDet, *ZQyCadProdutosFiscal, *ZQyCadProdutosPesoPeca, *ZQyCadVendedores,
      *ZQyCadTransportadoras, *ZQyCadTransportadorasExt;
  db::Table *ZTbCadAtalhos, *ZTbCadBancos, *ZTbCadClientesDtCad, *ZTbCadClientesHist, *ZTbCadClientesInfCom,
      *ZTbCadClientesLemb, *ZTbCadClientesStatus, *ZTbCadClientesVale, *ZTbCadCondutorMDFe,
      *ZTbCadDepartamentos, *ZTbCadEmail, *ZTbCadEmailDig, *ZTbCadEmpresas1, *ZTbCadEmpresasCont,
      *ZTbCadEmpresasEndExt, *ZTbCadEmpresasSped, *ZTbCadFabricantes, *ZTbCadFormaPagto,
      *ZTbCadFuncionariosEventos, *ZTbCadGrupos, *ZTbCadProdutos, *ZTbCadProdutosFornec, *ZTbCadProdutosOPInc,
      *ZTbCadProdutosOPIncExtra, *ZTbCadReboquesMDFe, *ZTbCadSitTributaria, *ZTbCadTransportadoras,
      *ZTbCadVeiculosMDFe, *ZTbCadVendedores, *ZTbCadFornecedores;
  db::Query *ZQyCadClientesDtCad, *ZQyCadFornecedores, *ZQyCadClientes, *ZQyCadClientesRetPubl;
  db::Table* ZTbCadClientes;
  db::Query *ZQyCadEmpresasNFSeNacional, *ZQyCadEmpresasRegimeIBSCBSSN;
};

// The sales.
class TMD_Tb_Vend : public db::TDataModule {
 public:
  explicit TMD_Tb_Vend(TComponent* owner = nullptr, db::Connection* conexao = nullptr);
  ~TMD_Tb_Vend() override;

  // No fixed text.
  db::Query *ZQyGeral, *ZQyGeral1;
  db::Query *ZQyVendas, *ZQyVendasHistorico, *ZQyVendasItens, *ZQyVendasCCe, *ZQyVendasChaveProtNFe,
      *ZQyVendasCodFiscalOP, *ZQyVendasComp, *ZQyVendasDadosAdicionais, *ZQyVendasFatura,
      *ZQyVendasFaturaFormaPagto, *ZQyVendasItensComp, *ZQyVendasItensEFDFiscal;
  // No fixed text.
  db::Query* ZQyVendasItensEFDPISCOFINS;
  db::Query *ZQyVendasItensImport, *ZQyVendasItensInfAdProd, *ZQyVendasItensPVKG1, *ZQyVendasItensPreVendasVale,
      *ZQyVendasItensServRec, *ZQyVendasItensSTRetAntCompra, *ZQyVendasItensUnidTrib, *ZQyVendasNFSe,
      *ZQyVendasObs, *ZQyVendasTransp, *ZQyVendasXMLNFe, *ZQyVendasXMLNFeCan, *ZQyVendasXMLNFeCCe;
  db::Table* ZTbNumeroPedOSVendasDisp;
  db::Query *ZQyVendasURLPagto, *ZQyVendasNFAntecPagto, *QyVendasItensIS, *QyVendasItensIBSCBS,
      *QyVendasItensCredPresIBS, *QyVendasItensTransfCred, *QyVendasItensCredPresIBSZFM, *QyVendasCompraGov1,
      *QyVendasItensCredPresCBS, *QyVendasItensCredPresOper;
  // No fixed text.
  db::Query* QyVendasItensCompraGov;
  db::Query *ZQyVendasNFCredDeb, *ZQyVendasItensIndEscRelev;
};

inline TMD_Tb* MD_Tb = nullptr;
inline TMD_Tb_Cad* MD_Tb_Cad = nullptr;
inline TMD_Tb_Vend* MD_Tb_Vend = nullptr;

// One key preview of an insert handler.
struct PreviaChaveDef {
  std::string_view modulo;     // "TMD_Tb_Cad"
  std::string_view dataset;    // "ZQyCadClientes"
  std::string_view tabela;     // table the dataset writes to
  std::string_view gerador;    // "gen_cadclientes_id"
  int* global;                 // &CodClienteAtual
  int* outro_global = nullptr; // a second name of the same preview
};
// Every insert handler of the three modules, in one table.
const std::vector<PreviaChaveDef>& PreviasChave();

// Creates the three modules in their order (MD_Tb, MD_Tb_Cad, MD_Tb_Vend);
// a module that exists is kept.
void CriaModulosTabelas(TComponent* owner);

}  // namespace quinvo
