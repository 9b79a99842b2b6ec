#pragma once
// Groups of the national standard's DPS and NFS-e that hang from the same
// document tree (plain data, zeroed defaults unless stated).
#include <string>

#include "dfe/states/date_time.h"
#include "nfse/model/nfse_ibscbs.h"
#include "nfse/model/nfse_types.h"
#include "nfse/model/object_list.h"

namespace quinvo::nfse {

using dfe::TDateTime;

// Identification, address and contact of a party.
class TIdentificacao {
 public:
  std::string CpfCnpj, InscricaoMunicipal, InscricaoEstadual, DocEstrangeiro;
  std::string& Cnpj() { return CpfCnpj; }
  std::string Nif, CAEPF;
  TNaoNIF cNaoNIF = tnnNaoInformado;
  TTipoPessoa Tipo = tpPFNaoIdentificada;
};

class TEndereco {
 public:
  TnfseSimNaoOpc EnderecoInformado = snoSim;
  std::string TipoLogradouro, Endereco, Numero, Complemento, TipoBairro, Bairro, CodigoMunicipio, UF, CEP,
      xMunicipio;
  int CodigoPais = 0;
  std::string xPais, PontoReferencia;
};

class TContato {
 public:
  std::string Telefone, Email, DDD, TipoTelefone, xSite;
};

class TSubstituicao {
 public:
  std::string chSubstda;
  TcMotivo cMotivo = cmDesenquadramento;
  std::string xMotivo;
};

// Foreign trade of an export or import of services.
class TComExterior {
 public:
  TmdPrestacao mdPrestacao = mpDesconhecido;
  TvincPrest vincPrest = vpSemVinculo;
  int tpMoeda = 0;
  double vServMoeda = 0;
  std::string nFatura;
  double vFatura = 0;
  TmecAFComexP mecAFComexP = mapsDesconhecido;
  TmecAFComexT mecAFComexT = matsDesconhecido;
  TMovTempBens movTempBens = mtDesconhecido;
  std::string nDI, nRE, nDUIMP, nDUE, nContCambio;
  int mdic = 0;
};

// Lease, sublease or right of way of infrastructure (layout 1.00).
class TLocacao {
 public:
  Tcateg categ = cLocacao;
  Tobjeto objeto = oFerrovia;
  std::string extensao;
  int nPostes = 0;
};

// Toll-road exploitation.
class TExplRod {
 public:
  TcategVeic categVeic = cvDesconhecido;
  int nEixos = 0;
  Trodagem rodagem = trSimples;
  std::string sentido, placa, codAcessoPed, codContrato;
};

class TgItemPedCollectionItem {
 public:
  std::string xItemPed;
};
using TgItemPedCollection = TFiscObjectList<TgItemPedCollectionItem>;

class TinfoCompl {
 public:
  std::string idDocTec, docRef, xInfComp, xPed;
  TgItemPedCollection gItemPed;
};

class TtribMun {
 public:
  TtribISSQN tribISSQN = tiOperacaoTributavel;
  int cPaisResult = 0;
  TtpBM tpBM = tbNenhum;
  std::string nBM;
  double vRedBCBM = 0, pRedBCBM = 0;
  TtpSusp tpSusp = tsNenhum;
  std::string nProcesso;
  TtpImunidade tpImunidade = timNenhum;
  double pAliq = 0;
  TtpRetISSQN tpRetISSQN = trNaoRetido;
};

class TtribFed {
 public:
  TCST CST = cstVazio;
  double vBCPisCofins = 0, pAliqPis = 0, pAliqCofins = 0, vPis = 0, vCofins = 0;
  TtpRetPisCofins tpRetPisCofins = trpiscofinscsllNaoRetido;
  double vRetCP = 0, vRetIRRF = 0, vRetCSLL = 0;
  double vBCPCP = 0, vBCCSLL = 0, vBCPIRRF = 0;
};

class TtotTrib {
 public:
  double vTotTribFed = 0, vTotTribEst = 0, vTotTribMun = 0, pTotTribFed = 0, pTotTribEst = 0, pTotTribMun = 0;
  TindTotTrib indTotTrib = indSim;
  double pTotTribSN = 0;
};

class TValoresNfse {
 public:
  double BaseCalculo = 0, Aliquota = 0, ValorIss = 0, ValorLiquidoNfse = 0;
  // What the authority computed: deductions/reductions, the municipal
  // benefit (its kind as returned) and the total withheld.
  double vCalcDR = 0;
  std::string tpBM;
  double vCalcBM = 0, vTotalRet = 0;
};

// The issuer of a national NFS-e: the documents as read (CNPJ, CPF, IM,
// xNome, xFant) and the party in the model's form.
class TDadosPessoa {
 public:
  std::string CNPJ, CPF, IM, xNome, xFant;
  TIdentificacao Identificacao;
  std::string RazaoSocial, NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
};

class TinfNFSe {
 public:
  std::string ID, xLocEmi, xLocPrestacao, nNFSe;
  int cLocIncid = 0;
  std::string xLocIncid, xTribNac, xTribMun, xNBS, verAplic;
  TambGer ambGer = agPrefeitura;
  std::string verCalcIBSCBS;
  TemitRepres emitRepres;
  TtpEmis tpEmis = tePadraoNacional;
  TprocEmi procEmi = peWebService;
  int cStat = 0;
  TDateTime dhProc{};
  std::string dhProcFuso;  // as read; empty: the provider's state offset
  std::string nDFSe;
  TDadosPessoa emit;
  TValoresNfse valores;
  TIBSCBSNfse IBSCBS;
  std::string UFLocEmi, UFLocIncid;
};

}  // namespace quinvo::nfse
