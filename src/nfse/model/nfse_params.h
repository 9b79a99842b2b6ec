#pragma once
// What the caller asks of the query, cancellation, event and link services.
// The caller fills one and hands
// it to the component, which copies it into the service's response.
#include <string>

#include "dfe/states/date_time.h"
#include "nfse/model/nfse_types.h"

namespace quinvo::nfse {

using dfe::TDateTime;

class TInfConsultaNFSe {
 public:
  TtpConsulta tpConsulta = tcPorNumero;
  TtpPeriodo tpPeriodo = tpEmissao;
  TtpRetorno tpRetorno = trXml;
  std::string NumeroIniNFSe, NumeroFinNFSe, SerieNFSe, NumeroLote;
  TDateTime DataInicial{}, DataFinal{};
  std::string CNPJPrestador, IMPrestador, CNPJTomador, IMTomador, CNPJInter, IMInter, RazaoInter, CadEconomico,
      CodServ, CodVerificacao, ChaveNFSe;
  int Pagina = 1;
  std::string NumeroRps;
  TDateTime DataRecibo{};
};

class TInfCancelamento {
 public:
  std::string NumeroNFSe, SerieNFSe, ChaveNFSe;
  TDateTime DataEmissaoNFSe{};
  std::string CodCancelamento, MotCancelamento, NumeroLote;
  int NumeroRps = 0;
  std::string SerieRps;
  double ValorNFSe = 0;
  std::string CodVerificacao, email, NumeroNFSeSubst, SerieNFSeSubst, CodServ;
  int CodMunicipio = 0;
  std::string CNPJCPFTomador;
};

class TpedRegEvento {
 public:
  std::string ID;
  int tpAmb = 0;
  std::string verAplic;
  TDateTime dhEvento{};
  std::string chNFSe;
  int nPedRegEvento = 0;
  TtpEvento tpEvento = teCancelamento;
  int cMotivo = 0;
  std::string xMotivo, chSubstituta;
};

class TInfEvento {
 public:
  const std::string& ID() const { return FID; }
  void SetID(std::string v) { FID = std::move(v); }
  std::string verAplic;
  int ambGer = 0;
  int nSeqEvento = 0;
  TDateTime dhProc{};
  std::string nDFe;
  TpedRegEvento pedRegEvento;

 private:
  std::string FID;
};

class TInfConsultaLinkNFSe {
 public:
  TDateTime Competencia{}, DtEmissao{};
  std::string NumeroNFSe, SerieNFSe;
  int NumeroRps = 0;
  std::string SerieRps, TipoRps;
  int Pagina = 0;
  std::string CnpjCpfToma;
};

}  // namespace quinvo::nfse
