/*
 * Builds the registries module and ties its life to the MD_Tb_Cad global. The constructor resolves
 * the connection, creates a query or a table component for each registry table, installs the key
 * previews and then publishes the object. The destructor withdraws it again. Several tables have
 * both kinds of component, such as ZQyCadClientes and ZTbCadClientes on the same clients table, so
 * a change to that table concerns both.
 */
#include "core/tabledata/dataset_factory.h"
#include "core/tabledata/table_modules.h"

namespace quinvo {

TMD_Tb_Cad::TMD_Tb_Cad(TComponent* owner, db::Connection* conexao) : db::TDataModule(owner, "MD_Tb_Cad") {
  // Without an argument the module lands on the main data module's connection, so MD has to exist
  // before this constructor runs.
  db::Connection* c = tabledata::ConexaoDosModulos(conexao);
  QUINVO_QY(ZQyCadClientesInfCom, "cadclientesinfcom");
  QUINVO_QY(ZQyCadEmpresas, "CadEmpresas");
  QUINVO_QY(ZQyCadEmpresasLogo, "CadEmpresasLogo");
  QUINVO_QY(ZQyCadCodPlanoContas, "cadcodplanocontas");
  QUINVO_QY(ZQyCadProdutosTabCodEsp, "cadprodutostabcodesp");
  QUINVO_QY(ZQyCadProdutosComp, "cadprodutoscomp");
  QUINVO_QY(ZQyCadProdutosFiscalCompras, "cadprodutosfiscalcompras");
  QUINVO_QY(ZQyCadProdutosFornec, "cadprodutosfornec");
  QUINVO_QY(ZQyCadProdutosDescrDet, "cadprodutosdescrdet");
  QUINVO_QY(ZQyCadProdutosFiscal, "cadprodutosfiscal");
  QUINVO_QY(ZQyCadProdutosPesoPeca, "cadprodutospesopeca");
  QUINVO_QY(ZQyCadVendedores, "cadvendedores");
  QUINVO_QY(ZQyCadTransportadoras, "CadTransportadora");
  QUINVO_QY(ZQyCadTransportadorasExt, "cadtransportadorascontatosext");
  QUINVO_TB(ZTbCadAtalhos, "CADATALHOS");
  QUINVO_TB(ZTbCadBancos, "CADBANCOS");
  QUINVO_TB(ZTbCadClientesDtCad, "CADCLIENTESDTCAD");
  QUINVO_TB(ZTbCadClientesHist, "CADCLIENTESHISTORICO");
  QUINVO_TB(ZTbCadClientesInfCom, "CADCLIENTESINFCOM");
  QUINVO_TB(ZTbCadClientesLemb, "CADCLIENTESLEMB");
  QUINVO_TB(ZTbCadClientesStatus, "CADCLIENTESSTATUS");
  QUINVO_TB(ZTbCadClientesVale, "CADCLIENTESVALE");
  QUINVO_TB(ZTbCadCondutorMDFe, "CADCONDUTORMDFE");
  QUINVO_TB(ZTbCadDepartamentos, "CADDEPARTAMENTOS");
  QUINVO_TB(ZTbCadEmail, "CADEMAIL");
  QUINVO_TB(ZTbCadEmailDig, "CADEMAILDIG");
  QUINVO_TB(ZTbCadEmpresas1, "CADEMPRESAS");
  QUINVO_TB(ZTbCadEmpresasCont, "CADEMPRESASCONT");
  QUINVO_TB(ZTbCadEmpresasEndExt, "CADEMPRESASENDEXT");
  QUINVO_TB(ZTbCadEmpresasSped, "CADEMPRESASSPED");
  QUINVO_TB(ZTbCadFabricantes, "CADFABRICANTES");
  QUINVO_TB(ZTbCadFormaPagto, "CADFORMAPAGTO");
  QUINVO_TB(ZTbCadFuncionariosEventos, "CADFUNCIONARIOSEVENTOS");
  // The optional third argument is the sort column, which the component reports as
  // IndexFieldNames.
  QUINVO_TB(ZTbCadGrupos, "CADGRUPOS", "CODGRUPO");
  QUINVO_TB(ZTbCadProdutos, "CADPRODUTOS");
  QUINVO_TB(ZTbCadProdutosFornec, "CADPRODUTOSFORNEC");
  QUINVO_TB(ZTbCadProdutosOPInc, "CADPRODUTOSOPINC");
  QUINVO_TB(ZTbCadProdutosOPIncExtra, "CADPRODUTOSOPINCEXTRA");
  QUINVO_TB(ZTbCadReboquesMDFe, "CADREBOQUESMDFE");
  QUINVO_TB(ZTbCadSitTributaria, "CADSITTRIBUTARIA");
  QUINVO_TB(ZTbCadTransportadoras, "CADTRANSPORTADORA");
  QUINVO_TB(ZTbCadVeiculosMDFe, "CADVEICULOSMDFE");
  QUINVO_TB(ZTbCadVendedores, "CADVENDEDORES", "VENDEDOR");
  QUINVO_TB(ZTbCadFornecedores, "CadFornecedores", "NOME");
  QUINVO_QY(ZQyCadClientesDtCad, "CadClientesDtCad");
  QUINVO_QY(ZQyCadFornecedores, "cadfornecedores");
  QUINVO_QY(ZQyCadClientes, "CadClientes");
  QUINVO_QY(ZQyCadClientesRetPubl, "CadClientesRetPubl");
  QUINVO_TB(ZTbCadClientes, "CADCLIENTES");
  QUINVO_QY(ZQyCadEmpresasNFSeNacional, "CadEmpresasNFSeNacional");
  QUINVO_QY(ZQyCadEmpresasRegimeIBSCBSSN, "CadEmpresasRegimeIBSCBSSN");

  // Comes after the datasets are created, because the insert handlers belong to them. The string
  // is the class name with its leading T, as in PreviaChaveDef::modulo, not the component name
  // given to the base class.
  tabledata::InstalaPrevias(this, "TMD_Tb_Cad");
  // The first instance claims the global. A further one works on its own datasets and leaves the
  // pointer alone.
  if (!MD_Tb_Cad) MD_Tb_Cad = this;
}

TMD_Tb_Cad::~TMD_Tb_Cad() {
  // The check keeps a second instance from clearing the pointer while the registered one is still
  // alive.
  if (MD_Tb_Cad == this) MD_Tb_Cad = nullptr;
}

}  // namespace quinvo
