#pragma once
// The in-memory form of one NFS-e document: an RPS or DPS being prepared, or
// an NFS-e read back from an answer or a file. A tree of plain data objects
// owned by TNFSe; nothing in it is shared, and it validates nothing.
#include <string>

#include "dfe/states/date_time.h"
#include "nfse/model/nfse_national.h"
#include "nfse/model/nfse_types.h"
#include "nfse/model/object_list.h"

namespace quinvo::nfse {

class TInfID {
 public:
  std::string ID;
};

class TIdentificacaoRps {
 public:
  std::string Numero, Serie;
  TTipoRPS Tipo = trRPS;
};

// A party named inside a document (the supplier of a deduction document).
class TInfoPessoa {
 public:
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  TEndereco Endereco;
  TContato Contato;
};

class TNFSeMun {
 public:
  std::string cMunNFSeMun, nNFSeMun, cVerifNFSeMun;
};

class TNFNFS {
 public:
  std::string nNFS, modNFS, serieNFS;
};

// A document backing a deduction or reduction of the ISSQN base.
class TDocDeducaoCollectionItem {
 public:
  std::string chNFSe, chNFe;
  TNFSeMun NFSeMun;
  TNFNFS NFNFS;
  std::string nDocFisc, nDoc;
  TtpDedRed tpDedRed = drAlimentacao;
  std::string xDescOutDed;
  TDateTime dtEmiDoc{};
  double vDedutivelRedutivel = 0, vDeducaoReducao = 0;
  TInfoPessoa fornec;
};
using TDocDeducaoCollection = TFiscObjectList<TDocDeducaoCollectionItem>;

// A document backing an adjustment of the ISSQN base (technical note 009).
class TdocAjusteBCCollectionItem {
 public:
  TtpAjusteBC tpAjusteBC = tajbc2;
  std::string xTpAjusteBC;
  double vTotDoc = 0, vAjusteAplic = 0;
  TDateTime dtEmiDoc{}, dtCompDoc{};
  TdFeNacional dFeNacional;
  TdocFiscalOutro docFiscalOutro;
  TdocOutro docOutro;
  TInfoPessoa fornec;
};
using TdocAjusteBCCollection = TFiscObjectList<TdocAjusteBCCollectionItem>;

class TValores {
 public:
  double ValorServicos = 0, ValorDeducoes = 0, ValorPis = 0, ValorCofins = 0, ValorInss = 0, ValorIr = 0,
         ValorCsll = 0, ValorCpp = 0;
  TnfseSituacaoTributaria IssRetido = stNormal;
  double ValorIss = 0, OutrasRetencoes = 0, BaseCalculo = 0, Aliquota = 0, AliquotaSN = 0, AliquotaPis = 0,
         AliquotaCofins = 0, AliquotaInss = 0, AliquotaIr = 0, AliquotaCsll = 0, AliquotaCpp = 0,
         OutrosDescontos = 0, ValorLiquidoNfse = 0, ValorIssRetido = 0, DescontoCondicionado = 0,
         DescontoIncondicionado = 0;
  std::string JustificativaDeducao;
  double RetencoesFederais = 0, ValorTotalNotaFiscal = 0;
  double IrrfIndenizacao = 0, ValorTaxaTurismo = 0, QtdeDiaria = 0;
  // The withheld flags start at no, unlike the other yes/no members: a note
  // whose builder leaves them alone must not declare its taxes withheld.
  TnfseSimNao RetidoPis = snNao, RetidoCofins = snNao, RetidoInss = snNao, RetidoIr = snNao, RetidoCsll = snNao,
              RetidoCpp = snNao;
  double ValorTotalRecebido = 0, ValorTotalTributos = 0;
  TtribMun tribMun;
  TtribFed tribFed;
  TtotTrib totTrib;
  TDocDeducaoCollection DocDeducao;
  double AliquotaDeducoes = 0, pAjusteBCISSQN = 0, vAjusteBCISSQN = 0, vAjusteBCIBSCBSComExt = 0;
  // The kind of deduction of the service as a whole.
  TTipoDeducao TipoDeducao = tdNenhum;
  TdocAjusteBCCollection docAjusteBC;
  double ValorRecebido = 0;
  TtpRetPisCofins tpRetPisCofins = trpcNaoRetido;
  double BaseCalculoPisCofins = 0;
  double valorOutrasRetencoes = 0;
  std::string DescricaoOutrasRetencoes;
  double ValorRepasse = 0, ValorInicialCobrado = 0, ValorFinalCobrado = 0, ValorIPI = 0, totalAproxTrib = 0;
  std::string dsImpostos;
  TCSTPis CSTPis = cstPisVazio;
  // An amount outside the tax base (Barueri's "VN" value).
  double ValorDespesasNaoTributaveis = 0;
  // Fine and interest charged with the service (São Paulo's RPS).
  double ValorMulta = 0, ValorJuros = 0;
  // The unit the service is measured in.
  std::string UnidadeServico;
};

// An event where the service happens.
class TEvento {
 public:
  std::string xNome;
  TDateTime dtIni{}, dtFim{};
  std::string idAtvEvt;
  TEndereco Endereco;
  int infoatividadeeventoopcao = 0;
  int cMun = 0;
};

// The deduction a service item carries.
class TDadosDeducao {
 public:
  TTipoDeducao TipoDeducao = tdNenhum;
  std::string CpfCnpj, NumeroNotaFiscalReferencia;
  double ValorTotalNotaFiscal = 0, PercentualADeduzir = 0, ValorADeduzir = 0;
  TDeducaoPor DeducaoPor = dpNenhum;
};

// A partner professional sharing a service item.
class TDadosProfissionalParceiro {
 public:
  TIdentificacao IdentificacaoParceiro;
  std::string RazaoSocial;
  double PercentualProfissionalParceiro = 0;
};

class TItemServicoCollectionItem {
 public:
  std::string CodServ, CodLCServ, ItemListaServico, xItemListaServico, Descricao, Discriminacao;
  double Quantidade = 0, ValorUnitario = 0, ValorTotal = 0, Aliquota = 0, ValorISS = 0, BaseCalculo = 0;
  // The item's own codes, taxes and withholdings (own-layout providers).
  std::string idCnae, CodigoCnae, Unidade = "UN", xJustDeducao;
  TUnidade TipoUnidade = tuHora;
  double QtdeDiaria = 0, ValorTaxaTurismo = 0, AliqDeducoes = 0, ValorDeducoes = 0, AliqReducao = 0,
         ValorReducao = 0, AliqISSST = 0, ValorISSST = 0;
  double ValorBCCSLL = 0, AliqRetCSLL = 0, ValorCSLL = 0, ValorBCPIS = 0, AliqRetPIS = 0, ValorPIS = 0,
         ValorBCCOFINS = 0, AliqRetCOFINS = 0, ValorCOFINS = 0, ValorBCINSS = 0, AliqRetINSS = 0, ValorINSS = 0,
         ValorBCRetIRRF = 0, AliqRetIRRF = 0, ValorIRRF = 0, ValorBCCPP = 0, AliqRetCPP = 0, ValorCPP = 0;
  TnfseSimNao RetidoCSLL = snNao, RetidoPIS = snNao, RetidoCOFINS = snNao, RetidoINSS = snNao, RetidoIRRF = snNao,
              RetidoCPP = snNao;
  double ValorRecebido = 0;
  TnfseSimNao Tributavel = snSim;
  std::string CodMunPrestacao;
  int CodigoMunicipio = 0, CodigoPais = 0;
  std::string CodigoTributacaoMunicipio, CodigoNBS, xNBS, CodigoInterContr;
  TnfseResponsavelRetencao ResponsavelRetencao = rtTomador;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  int MunicipioIncidencia = 0;
  std::string xMunicipioIncidencia, NumeroProcesso, InfAdicional, CodigoServicoNacional, CodigoTributacaoNacional;
  TnfseSimNao TribMunPrestador = snSim;
  int SituacaoTributaria = 0;
  double ValorISSRetido = 0, ValorTributavel = 0;
  std::string CodCNO;
  double totalAproxTribServ = 0;
  std::string xCodigoTributacaoMunicipio, IdentifNaoExigibilidade;
  TTipoLancamento TipoLancamento = tlDevidoNoMunicPrestador;
  TOperacao Operacao = toSemDeducao;
  TTributacao Tributacao = ttIsentaISS;
  std::string CFPS;
  double ValorCargaTributaria = 0, PercentualCargaTributaria = 0;
  std::string FonteCargaTributaria;
  bool PrestadoEmViasPublicas = false;
  TLocalPrestacao LocalPrestacao = lpMunicipio;
  std::string xFormaPagamento, cClassTrib, INDOP;
  TnfseSituacaoTributaria IssRetido = stNormal;
  double OutrasRetencoes = 0;
  std::string DescricaoOutrasRetencoes;
  double OutrosDescontos = 0, ValorRepasse = 0, AliquotaSN = 0, ValorLiquidoNfse = 0, IrrfIndenizacao = 0,
         RetencoesFederais = 0, ValorIPI = 0, ValorInicialCobrado = 0, ValorFinalCobrado = 0,
         DescontoIncondicionado = 0, DescontoCondicionado = 0, AliqIBS = 0, AliqCBS = 0;
  // The withheld amounts of the item's federal taxes.
  double ValorPisRetido = 0, ValorCofinsRetido = 0, ValorInssRetido = 0, ValorIrRetido = 0, ValorCsllRetido = 0,
         ValorCppRetido = 0;
  std::string xMunPrestacao;
  double ValorTotalNotaFiscal = 0;
  std::string xCNAE, CodigoNCM;
  TEndereco Endereco;
  TDadosDeducao DadosDeducao;
  TDadosProfissionalParceiro DadosProfissionalParceiro;
};
using TItemServicoCollection = TFiscObjectList<TItemServicoCollectionItem>;

// A deduction of the service as a whole.
class TDeducaoCollectionItem {
 public:
  TDeducaoPor DeducaoPor = dpNenhum;
  TTipoDeducao TipoDeducao = tdNenhum;
  std::string CpfCnpjReferencia, NumeroNFReferencia;
  double ValorTotalReferencia = 0, PercentualDeduzir = 0, ValorDeduzir = 0;
};
using TDeducaoCollection = TFiscObjectList<TDeducaoCollectionItem>;

class TImpostoCollectionItem {
 public:
  int Codigo = 0;
  std::string Descricao;
  double Aliquota = 0, Valor = 0;
};
using TImpostoCollection = TFiscObjectList<TImpostoCollectionItem>;

class TQuartoCollectionItem {
 public:
  int CodigoInternoQuarto = 0, QtdHospedes = 0, QtdDiarias = 0;
  TDateTime CheckIn{};
  double ValorDiaria = 0;
};

// The rooms of a lodging note: new rooms through New only.
class TQuartoCollection : public TFiscObjectList<TQuartoCollectionItem> {
 public:
  TQuartoCollectionItem& Add() = delete;
};

class TDespesaCollectionItem {
 public:
  std::string nItemDesp, xDesp;
  TDateTime dDesp{};
  double vDesp = 0;
};
using TDespesaCollection = TFiscObjectList<TDespesaCollectionItem>;

class TGenericosCollectionItem {
 public:
  std::string Titulo, Descricao;
};
using TGenericosCollection = TFiscObjectList<TGenericosCollectionItem>;

class TemailCollectionItem {
 public:
  std::string emailCC;
};
using TemailCollection = TFiscObjectList<TemailCollectionItem>;

class TDadosTransportadora {
 public:
  std::string xNomeTrans, xCpfCnpjTrans, xInscEstTrans, xPlacaTrans, xEndTrans;
  int cMunTrans = 0;
  std::string xMunTrans, xUFTrans, xPaisTrans;
  int cPaisTrans = 0;
  TnfseFrete vTipoFreteTrans = tfPrestador;
};

class TParcelasCollectionItem {
 public:
  std::string Parcela;
  TDateTime DataVencimento{};
  double Valor = 0;
  TnfseCondicaoPagamento Condicao = cpAVista;
};
using TParcelasCollection = TFiscObjectList<TParcelasCollectionItem>;

class TCondicaoPagamento {
 public:
  int QtdParcela = 0;
  TnfseCondicaoPagamento Condicao = cpAVista;
  TDateTime DataVencimento{};
  std::string InstrucaoPagamento;
  int CodigoVencimento = 0;
  TDateTime DataCriacao{};
  TParcelasCollection Parcelas;
};

class TDadosServico {
 public:
  TValores Valores;
  std::string ItemListaServico, CodigoCnae, CodigoTributacaoMunicipio, xCodigoTributacaoMunicipio, Discriminacao,
      CodigoMunicipio, MunicipioPrestacaoServico;
  int CodigoPais = 0;
  std::string xPais;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  int MunicipioIncidencia = 0;
  std::string NumeroProcesso, xItemListaServico, xMunicipioIncidencia;
  TItemServicoCollection ItemServico;
  TnfseResponsavelRetencao ResponsavelRetencao = rtTomador;
  std::string Descricao;
  std::string UFPrestacao;
  TLocalPrestacao LocalPrestacao = lpMunicipio;
  std::string CodigoNBS, CodigoInterContr;
  TComExterior comExt;
  TLocacao Locacao;
  TEvento Evento;
  TExplRod ExplRod;
  TinfoCompl infoCompl;
  TEndereco Endereco;
  std::string InfAdicional, cClassTrib, INDOP, CodigoServicoNacional;
  double ValorTotalRecebido = 0;
  int CodigoMunicipioLocalPrestacao = 0;
  std::string CodigoTributacaoNacional;
  TDeducaoCollection Deducao;
  TImpostoCollection Imposto;
  TTributacao Tributacao = ttIsentaISS;
  TOperacao Operacao = toSemDeducao;
  TTipoLancamento TipoLancamento = tlDevidoNoMunicPrestador;
  std::string CFPS, FonteCargaTributaria, xFormaPagamento, CodigoNCM, IdentifNaoExigibilidade;
  double ValorCargaTributaria = 0, PercentualCargaTributaria = 0;
  bool PrestadoEmViasPublicas = false;
  // The CNAE annex code (Simples Nacional).
  std::string CodigoAnexoCnae;
  // The buyer's order and its item the service belongs to.
  std::string xPed, nItemPed;
};

class TDadosPrestador {
 public:
  TIdentificacao IdentificacaoPrestador;
  std::string RazaoSocial, NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
  int cUF = 0;
  std::string crc, crc_estado, Anexo;
  double ValorReceitaBruta = 0;
  TDateTime DataInicioAtividade{};
};

class TDadosTomador {
 public:
  TIdentificacao IdentificacaoTomador;
  std::string RazaoSocial, NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
  TnfseSimNao AtualizaTomador = snSim;
  TnfseSimNao TomadorExterior = snNao;
  TnfseSimNao TomadorSubstitutoTributario = snNao;
  TnfseSimNao aoConsumidor = snNao;
};

class TDadosIntermediario {
 public:
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  TnfseSituacaoTributaria IssRetido = stRetencao;
  TEndereco Endereco;
  TContato Contato;
  std::string CodigoMunicipio;
};

class TDadosConstrucaoCivil {
 public:
  std::string CodigoObra, Art;
  TEndereco Endereco;
  std::string nCei, nProj, nMatri, inscImobFisc, Cib;
  int Tipo = 0, infobrasopcao = 0;
  std::string nNumeroEncapsulamento;
  // Where the works happen and when they started.
  std::string LocalConstrucao;
  TDateTime DataInicio{};
  // Whether the works are a renovation.
  TnfseSimNao ReformaCivil = snNao;
};

class TIdentificacaoOrgaoGerador {
 public:
  std::string CodigoMunicipio, Uf;
};


// The NFS-e named in a cancellation request.
class TIdentificacaoNfse {
 public:
  std::string Numero, Cnpj, InscricaoMunicipal, CodigoMunicipio;
};

// A cancellation request as sent or as returned with a cancelled NFS-e.
class TPedidoCancelamento {
 public:
  TInfID InfID;
  std::string CodigoCancelamento;
  TIdentificacaoNfse IdentificacaoNfse;
};

class TConfirmacaoCancelamento {
 public:
  std::string ID;
  TInfID InfID;
  bool Sucesso = false;
  TDateTime DataHora{};
  TPedidoCancelamento Pedido;
};

// Parameters of TNFSe::LinkNFSe (owned by the caller).
class TLinkNFSeParam {
 public:
  int Ambiente = 0;  // 0 production, 1 test
  std::string ProLinkURL, HomLinkURL, NumNFSe, CodVerificacao, ChaveAcesso, ValorServico, ID, CNPJ, InscMun,
      xMunicipio;
};

class TNFSe {
 public:
  // What the note holds: an RPS/DPS being prepared or an issued NFS-e.
  TtpXML tpXML = txmlRPS;
  int Situacao = 0;
  TStatusNFSe SituacaoNfse = snNormal;
  std::string NomeArq;
  TInfID InfID;
  TIdentificacaoRps IdentificacaoRps;
  TDateTime DataEmissao{};
  TnfseNaturezaOperacao NaturezaOperacao = no1;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
  TnfseSimNao OptanteSimplesNacional = snNao;
  TnfseSimNao OptanteMEISimei = snNao;
  TDateTime DataEmissaoRps{};
  // The UTC offset read with the DPS's dhEmi ("-03:00"); written back as
  // read (empty: the provider's state offset).
  std::string DataEmissaoRpsFuso;
  TnfseSimNao IncentivadorCultural = snNao;
  TnfseSimNao Producao = snSim;
  TStatusRPS StatusRps = srNormal;
  TIdentificacaoRps RpsSubstituido;
  std::string SeriePrestacao;
  TDadosServico Servico;
  TDadosPrestador Prestador;
  TDadosTomador Tomador;
  TDadosIntermediario Intermediario;
  TDadosConstrucaoCivil ConstrucaoCivil;
  std::string Numero, CodigoVerificacao;
  TDateTime Competencia{};
  std::string NfseSubstituida, OutrasInformacoes;
  double ValorCredito = 0;
  TIdentificacaoOrgaoGerador OrgaoGerador;
  TValoresNfse ValoresNfse;
  std::string ChaveAcesso, Link, NumeroLote;
  std::string cLocEmi;
  TDateTime dhRecebimento{};
  TConfirmacaoCancelamento NfseCancelamento;
  std::string NfseSubstituidora, MotivoCancelamento, CodigoCancelamento;
  TTipoEmissao TipoEmissao = teNormalNFSe;
  std::string InformacoesComplementares, TipoRecolhimento;
  double PercentualCargaTributaria = 0, ValorCargaTributaria = 0, PercentualCargaTributariaMunicipal = 0,
         ValorCargaTributariaMunicipal = 0, PercentualCargaTributariaEstadual = 0, ValorCargaTributariaEstadual = 0;
  int TipoNota = 0, EspecieDocumento = 0, SerieTalonario = 0, FormaPagamento = 0, NumeroParcelas = 0;
  std::string SiglaUF;
  TDateTime DataPagamento{};

  // The national standard's DPS and NFS-e.
  std::string verAplic;
  TtpEmit tpEmit = tePrestador;
  TcMotivoEmisTI cMotivoEmisTI = meNenhum;
  std::string chNFSeRej;
  TOptanteSN OptanteSN = osnNaoOptante;
  TRegimeApuracaoSN RegimeApuracaoSN = raFederaisMunicipalpeloSN;
  TSubstituicao subst;
  TIBSCBSDPS IBSCBS;
  TinfNFSe infNFSe;
  dfe::TtpNFCredito tpNFCredito = dfe::tcNenhum;
  dfe::TtpNFDebito tpNFDebito = dfe::tdNenhum;

  // Members of the own-layout providers.
  TSituacaoTrib SituacaoTrib = tsTributadaNoPrestador;
  TTipoTributacaoRPS TipoTributacaoRPS = ttTribnoMun;
  std::string IdentificacaoRemessa, EqptoRecibo, ModeloNFSe, Assinatura, refNF,
      DescricaoCodigoTributacaoMunicipio, JustificativaCancelamento;
  TDateTime Vencimento{}, DataOptanteSimplesNacional{}, DataFatoGerador{};
  TRegRec RegRec = regNenhum;
  TFrmRec FrmRec = frmNenhum;
  int id_sis_legado = 0, cNFSe = 0;
  TnfseSimNao DeducaoMateriais = snNao, Transacao = snSim;
  TnfseCanhoto Canhoto = tcNenhum;
  TEmpreitadaGlobal EmpreitadaGlobal = EgOutros;
  TQuartoCollection Quartos;
  TDespesaCollection Despesa;
  TGenericosCollection Genericos;
  TemailCollection email;
  TDadosTransportadora Transportadora;
  TCondicaoPagamento CondicaoPagamento;
  // Whose address is the place of service (named as the note's INI key).
  TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = llpTomador;
  // A provider's flag over the additional information (yes unless set).
  TnfseSimNao infAdicAT = snSim;
  // The issuer some layouts carry beside the provider.
  TDadosPrestador Emitente;
  // The trailer of a provider's batch file: line counts and the total of
  // its register 30 lines.
  int QtdReg30 = 0, QtdReg40 = 0, QtdReg50 = 0;
  double ValReg30 = 0;

  // Ready for the next RPS of the same parties: the note's identity, dates,
  // numbers and lists go back to a new note's values; the parties, the
  // service and its values, the IBS/CBS and national groups stay.
  void Clear();
  // The public link from the provider's pattern with its placeholders
  // filled. The empty members of the parameters are completed from the
  // note first (the caller sees them filled); no parameters, no link.
  std::string LinkNFSe(TLinkNFSeParam* p) const;
  std::string LinkNFSe(TLinkNFSeParam& p) const { return LinkNFSe(&p); }
};

}  // namespace quinvo::nfse
