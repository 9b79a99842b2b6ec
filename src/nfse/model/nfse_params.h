#pragma once
// What the caller asks of the query, cancellation, event and link services.
// The caller fills one and hands
// it to the component, which copies it into the service's response.
#include <string>

#include "dfe/config/mem_ini.h"
#include "dfe/states/date_time.h"
#include "nfse/model/nfse_types.h"

namespace quinvo::nfse {

using dfe::TDateTime;

// An INI object from INI text (it holds "[", "]" and "="; "\xHH" is the
// character of that code) or from the file the text names. Raises
// "String INI informada não é válida." for a text that is neither (empty,
// markup, JSON, 255 characters or more) and "Arquivo: <name> não
// encontrado." for a missing file.
dfe::TMemIniFile CarregarIni(const std::string& s);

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
  // Section "ConsultarNFSe" of an INI text, or of the INI file it names.
  bool LerFromIni(const std::string& AIniStr);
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
  // Section "CancelarNFSe".
  bool LerFromIni(const std::string& AIniStr);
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
  // Section "Evento" into pedRegEvento.
  bool LerFromIni(const std::string& AIniStr);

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
  // Section "ConsultarLinkNFSe".
  bool LerFromIni(const std::string& AIniStr);
};

// Date text of the INI layouts: "0" or empty is zero; day, month and year
// separated by ".", "-" or "/", then optionally the time with ":" after a
// blank. Text that does not read, or an impossible date, raises EConvertError.
TDateTime TextoParaDataHora(std::string_view texto);
// A number with "." or "," as its decimal separator (the last one counts).
double TextoParaNumero(std::string_view texto);

}  // namespace quinvo::nfse
