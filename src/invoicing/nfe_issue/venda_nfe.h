#pragma once
// What an NF-e build reads of the sale in progress: the wizard's pages, the
// client's rows, the staged items (the work table VendasItensTMP with its
// tax-reform rows), the totals the tax calculation left, the company and
// sales settings strings, and the lookups and questions a build needs. The
// issue page fills it from the wizard; tests fill it by hand.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "invoicing/nfe_issue/retencao_publica.h"
#include "platform/base/datetime.h"

namespace quinvo::invoicing {

// The client row of the sale (CadClientes).
struct ClienteNFe {
  int CodCliente = 0;
  std::string Tipo = "J";  // "J" company, "F" person
  std::string CPF_CNPJ, Nome, Endereco_NF, Numero_NF, Complemento_NF, Bairro_NF, CodMunicipio_NF, Cidade_NF, UF_NF,
      Cep_NF, DDD1_NF, Fone1_NF;
  std::string IndInscEstadual = "1-CONTRIBUINTE DE ICMS";
  std::string InscEstadual, InscSuframa;
  std::string DesonerarICMS;  // empty, "N" or "S"
  bool RetOrgaoPublico = false;
};

// The client's delivery address (first row of CadClientesEnt).
struct EntregaClienteNFe {
  std::string CPF_CNPJ, InscEstadual, Nome, UF, Cep, Endereco, Numero, Complemento, Bairro, Cidade, CodMunicipio;
};


// The rates of an item's interstate DIFAL.
struct AliquotasDifalNFe {
  double AliquotaInternaUFDestino = 0;
  double AliquotaICMSInterestadual = 0;
  double DiferencaAliquotasICMS = 0;
  double PercentualPartilhaDestino = 100;
  double PercentualPartilhaRemetente = 0;
};

// Tax-reform rows of one item (work tables VendasItensIBSCBS and companions).
struct IBSCBSItemNFe {
  std::string CST, cClassTrib;
  double gIBSCBS_vBC = 0;
  double gIBSUF_pIBSUF = 0, gIBSUF_gDif_pDif = 0, gIBSUF_gDif_vDif = 0, gIBSUF_gDevTrib_vDevTrib = 0,
         gIBSUF_gRed_pRedAliq = 0, gIBSUF_gRed_pAliqEfet = 0, gIBSUF_vIBSUF = 0;
  double gIBSMun_pIBSMun = 0, gIBSMun_gDif_pDif = 0, gIBSMun_gDif_vDif = 0, gIBSMun_gDevTrib_vDevTrib = 0,
         gIBSMun_gRed_pRedAliq = 0, gIBSMun_gRed_pAliqEfet = 0, gIBSMun_vIBSMun = 0;
  double gCBS_pCBS = 0, gCBS_pDif = 0, gCBS_vDif = 0, gCBS_vDevTrib = 0, gCBS_pRedAliq = 0, gCBS_pAliqEfet = 0,
         gCBS_vCBS = 0;
  std::string CSTReg, cClassTribReg;
  double pAliqEfetRegIBSUF = 0, vTribRegIBSUF = 0, pAliqEfetRegIBSMun = 0, vTribRegIBSMun = 0, pAliqEfetRegCBS = 0,
         vTribRegCBS = 0;
  std::string cAtivSN;
};
struct ISItemNFe {
  std::string CSTIS, cClassTribIS, uTrib;
  double vBCIS = 0, pIS = 0, pISEspec = 0, qTrib = 0, vIS = 0;
};
struct CompraGovItemNFe {
  double pIBSUF = 0, vIBSUF = 0, pIBSMun = 0, vIBSMun = 0, pCBS = 0, vCBS = 0;
};
struct CredPresItemNFe {
  double vBCCredPres = 0;
  std::string cCredPres;
  double IBS_pCredPres = 0, IBS_vCredPres = 0, IBS_vCredPresCondSus = 0;
  double CBS_pCredPres = 0, CBS_vCredPres = 0, CBS_vCredPresCondSus = 0;
};
struct TransfCredItemNFe {
  double vIBS = 0, vCBS = 0;
};
struct CredPresIBSZFMItemNFe {
  Date competApur;
  int tpCredPresIBSZFM = 0;
  double vCredPresIBSZFM = 0;
};

// One staged item (a row of VendasItensTMP).
struct ItemVendaNFe {
  int NumeroLanc = 0;
  std::string CodGrupo, CodProduto, Descricao, CodBarras, Unidade, UnidadeTrib;
  std::string CodSitTrib;  // origin + CST, or CSOSN
  std::string NCM, CEST, indEscala, CNPJFab, cBenef;
  std::string CFOP = "5.102";  // with its dot
  double AliquotaIPIVenda = 0, AliquotaICMSVenda = 0, AliquotaICMSRedVenda = 0, AliquotaFCP = 0;
  double AliquotaDescVenda = 0;  // the item's discount amount
  double AliquotaICMSST = 0, AliquotaICMSFCPRetAntComp = 0;
  double Quantidade = 0, QuantidadeTrib = 0, ValorUnitItem = 0, ValorUnitItemTrib = 0, ValorTotalItem = 0;
  double ValorIPIVenda = 0, ValorICMSVenda = 0, BaseICMSRedVenda = 0, ValorICMSRedVenda = 0, ValorICMSRetAntComp = 0;
  double ValorFreteItem = 0, BaseICMSST = 0, ValorICMSST = 0, ValorISSQN = 0;
  std::string CodListaServISSQN;
  int IndExigISS = 0;
  std::string modBC_NFe, modBCST_NFe, MotDesICMS_NFe, motDesICMSST, CSTIPI_NFe, cEnqIPI_NFe, CSTPISCOFINS_NFe;
  std::string EXTIPI_Imp, NumDoc_Imp, DataDoc_Imp, LocalDesemb_Imp, UFDesemb_Imp, DataDesemb_Imp, ViaTransporte_Imp,
      FormaImportacao_Imp, CodExportador_Imp, nAdicao_Imp, cFabricante_Imp;
  double BaseCalcICMS_Imp = 0, ValorICMS_Imp = 0, ValorII_Imp = 0;
  std::string xPed, nItemPed, infAdProd;
  double vICMSSTDeson = 0, pFCPDif = 0, vFCPDif = 0, vFCPEfet = 0;
  std::string ChaveAcessoDFeRef;
  int ItemDFeRef = 0;
  // The CST 00 DIFAL calculation for non-contributors (VendasDIFALCST00).
  struct DifalCST00 {
    double BaseCalcICMS = 0, AliquotaICMS = 0, ValorICMS = 0;
  };
  std::optional<DifalCST00> DIFALCST00;
  // Tax reform.
  std::optional<IBSCBSItemNFe> IBSCBS;
  std::optional<ISItemNFe> IS;
  std::optional<CompraGovItemNFe> CompraGov;
  std::optional<CredPresItemNFe> CredPres;
  std::optional<TransfCredItemNFe> TransfCred;
  std::optional<CredPresIBSZFMItemNFe> CredPresIBSZFM;
};

// The carrier registry row chosen by name (CadTransportadoras).
struct TransportadoraNFe {
  std::string Nome, Tipo, CPF, CNPJ, InscEstadual, Endereco, Numero, Cidade, Estado;
};

// Rates of the approximate tax burden of an NCM (TabelaIBPT).
struct AliquotasIBPT {
  double AliqEst = 0, AliqNac = 0, AliqImp = 0;
};

// The company's IBS/CBS regime row (CADEMPRESASREGIMEIBSCBSSN).
struct RegimeIBSCBSEmpresa {
  std::string Modalidade, TipoRegime;
  double AliqEfetivaIBS = 0, AliqEfetivaCBS = 0;
};

struct VendaNFe {
  // Settings strings and company globals.
  std::string TextoEmpresa, TextoCustomizacao;
  int CodEmpresa = 0;
  int CRT = 3;
  std::string NumeroDocumentoVenda;
  std::string PastaXMLNFe = "C:\\Quinvo\\XMLNFe\\";
  // Technical responsible of the installation.
  std::string RespTecCNPJ, RespTecContato, RespTecEmail, RespTecFone;

  // Client page.
  std::string Movimento = "SAÍDA";  // "ENTRADA" or "SAÍDA"
  bool LancamentoNF = true;         // "Lançamento para Nota Fiscal"
  bool Complemento = false;         // "Complemento de ICMS e IPI"
  bool Importacao = false, Exportacao = false;
  ClienteNFe Cliente;
  std::optional<EntregaClienteNFe> Entrega;
  // The public-body withholding's queries, kept open for the build: the
  // client query and the query on the client's CadClientesRetPubl row.
  const db::Dataset* ClienteRetencao = nullptr;
  std::shared_ptr<const db::Dataset> RetencaoPublica;

  // Due-dates page: "__/__/____" when empty; the installment grid.
  std::string DataEmissao = "__/__/____", DataSaida = "__/__/____";
  struct Parcela {
    std::string Numero, Vencimento, Valor;
  };
  std::vector<Parcela> Parcelas;

  // Calculation page.
  enum class Calculo { ConsumidorFinal, Industrializacao, SubstituicaoTributaria, IVAAjustado };
  Calculo TipoCalculo = Calculo::Industrializacao;
  bool STConsumo = false;  // "ST Destinada para" use and consumption (else industrialization)
  bool DifalComBeneficio = false, DifalSemBeneficio = false;
  bool UsarFreteProduto = false, SuspensaoICMS = false;
  bool IncluirFretePISCOFINS = false;    // CheckBox6
  bool FreteBaseConsumo = false;         // CheckBox7
  bool ImpostosFreteBase = false;        // CheckBox8
  bool DespesasBaseICMS = false;         // CheckBox9
  bool FreteBaseICMSST = false;          // CheckBox11
  bool FreteBaseDebitandoDesc = false;   // CheckBox14
  bool DifalNaoContribuinteCST00 = false;  // CheckBox15
  std::string ValorImpImport, BaseICMS, ValorICMS, BaseICMSST, ValorICMSST, ValorTotalProdutos, ValorFrete,
      ValorSeguro, Descontos, DespesasAcessorias, ValorTotalNF;
  // Globals of the tax calculation.
  double ValorTotalProdutosNFe = 0, ValorTotalIPINFe = 0, ValorTotalNotaNFe = 0, ValorTotalServicosNFe = 0,
         BaseISSQNNFe = 0, ValorISSQNNFe = 0, ValorPISServicosNFe = 0, ValorCOFINSServicosNFe = 0,
         MaiorValorItemNFe = 0, ValorICMSFrete = 0, ValorIPIFrete = 0, FreteBaseICMSItem = 0,
         BaseCalculoComplemento = 0, BaseCredSNCSOSN201 = 0;
  int QtdeItensCST00 = 0, QtdeItensComIPI = 0;
  bool GerarNotaFiscal = true;  // items page "Gerar Nota Fiscal"

  // Details page.
  std::string Transportadora, FoneTransportadora, UFVeiculo, PlacaVeiculo, ANTT, Quantidade, Especie, Marca,
      Numeracao, PesoBruto, PesoLiquido, FretePorConta, IndPresenca, IndIntermediador, FormaPagamento, tpEnteGov,
      perRedAliqGov, tpOpEnteGov, Pais, UFEmbarque, LocalEmbarque, IdEstrangeiro, DadosAdicionaisA,
      DadosAdicionaisB;

  // Issue page.
  std::string Finalidade;  // "1-NFE NORMAL" ... "7-NFE COMPLEMENTAR"
  std::string TipoNotaCreditoDebito;
  bool EnviarSVC = false, NaoTributarDifal = false, TributarVlAproxTrib = true;
  std::vector<std::string> NFRef;            // ChaveAcesso of NFRef
  std::vector<std::string> NFAntecPagto;     // ChaveAcesso of VendasNFAntecPagto

  // Items.
  std::vector<ItemVendaNFe> Itens;

  // Wizard flags of the tax reform. RegimeSimplesReforma: CRT 1 or 2, or CRT 3
  // whose regime row's TipoRegime is 2, 3 or 4 (the items carry cAtivSN).
  bool RegimeSNDentroCRT1 = false, RegimeSNDentroCRT2 = false, RegimeSimplesReforma = false;

  // Lets the pending window messages run; the item loop calls it before
  // each item so the screen stays responsive during a long sale.
  std::function<void()> ProcessarMensagens;

  // Lookups (empty functions find nothing).
  std::function<std::string(const std::string& cfop)> NatOperacao;
  std::function<std::optional<AliquotasIBPT>(const std::string& ncm)> IBPT;  // "0" is the fallback row
  std::function<std::optional<TransportadoraNFe>(const std::string& nome)> Transportadoras;
  // The company's CADEMPRESASREGIMEIBSCBSSN row, when it has one.
  std::optional<RegimeIBSCBSEmpresa> RegimeIBSCBS;
  // Reads the company's regime row again (the tax-reform build reads it for
  // every item of the Simples Nacional group); without it the row above serves.
  std::function<std::optional<RegimeIBSCBSEmpresa>()> LerRegimeIBSCBS;
  std::function<double(const std::string& cfop)> AliquotaCredSNPorCFOP;
  std::function<double(double aliquotaICMS)> AliquotaCalcSBTrib;  // VendasCalcSBTrib
  // Stores in the item's work row the ICMS value the build computed for it
  // (CSOSN 900 of a contributor), so the sale is posted with what the NF-e
  // carries.
  std::function<void(const ItemVendaNFe& item)> GravarValorICMSVenda;
  // Stores in the item's work row its ICMS situation as the build's start
  // rewrote it (a Simples Nacional code with its origin digit in front).
  std::function<void(const ItemVendaNFe& item)> GravarCodSitTrib;
  // True when a stored sale of the company already holds the number; the
  // sales' warning has then been shown and the build stops without another.
  std::function<bool(const std::string& numero)> NumeroNFeEmUso;
  // The company's counters against the last documents stored (informs only).
  std::function<void()> ConferirContadorNF;
  // The sale's classification of the item by its CFOP (whether PIS and
  // COFINS are computed for it, whether it makes no receivable), run once
  // per item before its PIS and COFINS; the sale's later steps read it.
  std::function<void(const ItemVendaNFe& item)> ClassificarCFOPItem;
  // The DIFAL rates of an item (its ICMS situation, origin digit first) for
  // the client's state: the sales' one routine over TABELAICMS.
  std::function<AliquotasDifalNFe(const std::string& codSitTribItem)> CalcularAliquotaICMSInterestadual;

  // Questions of the build: a one-line input (nullopt when cancelled), the
  // two-field input, and the CFOP picker.
  std::function<std::optional<std::string>(const std::string& titulo, const std::string& texto)> Pergunta;
  std::function<std::optional<std::pair<std::string, std::string>>(const std::string& titulo,
                                                                   const std::string& rotulo1,
                                                                   const std::string& rotulo2)>
      PerguntaDoisCampos;
  std::function<std::string()> SelecionarCFOP;

  // The clock of the build.
  DateTime Agora{};
};

}  // namespace quinvo::invoicing
