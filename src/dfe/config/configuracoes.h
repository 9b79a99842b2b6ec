#pragma once
// Settings of a fiscal document component: general, web services,
// certificates, files and technical responsible. Several setters forward
// their value at once to the owner's TDFeSSL, so the facade never reads the
// settings. Family components derive the groups they extend and override
// the Criar* creators (groups are created on first use, so the override
// applies).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/config/mem_ini.h"
#include "dfe/ssl/dfe_ssl.h"
#include "dfe/ssl/scrambled_password.h"
#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

// An enumeration number out of range in a stored form.
class EFiscConversaoEnumeradoException : public EFiscException {
 public:
  using EFiscException::EFiscException;
};

// What the settings need of the component that owns them.
class TDFeConfigOwner {
 public:
  virtual ~TDFeConfigOwner() = default;
  virtual TDFeSSL& SSL() = 0;
  virtual std::string GetNomeModeloDFe() { return {}; }
  virtual bool Projetando() const { return false; }  // being designed
};

// Built-in endpoint tables by resource name (compared without regard to case):
// one a module registers (the NFS-e's), else the program's own (builtin_endpoints.h).
void RegistrarRecursoServicos(const std::string& nome, std::string texto);
// A table composed each time it is read (its rows come from the reference
// folder, which may change while the program runs).
void RegistrarRecursoServicos(const std::string& nome, std::function<std::string()> compor);
std::optional<std::string> LerRecursoServicos(const std::string& nome);
// The text with each section's lines put after that section's line (names
// compared without regard to case); a section the text lacks is added at its
// end, in the order given.
std::string AcrescentarSecoes(std::string_view texto, const std::vector<std::pair<std::string, std::string>>& secoes);

class TConfiguracoes;

class TGeralConf {
 public:
  explicit TGeralConf(TConfiguracoes* AConfiguracoes);
  virtual ~TGeralConf() = default;
  std::string Name = "GeralConf";

  TSSLLib SSLLib() const { return FSSLLib; }
  void SetSSLLib(TSSLLib v);
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib v);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib v);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib v);

  TFiscTipoEmissao FormaEmissao = teNormal;
  // The tpEmis code of the form of emission as a number (1 to 9).
  int FormaEmissaoCodigo() const;
  bool Salvar = true;
  bool ExibirErroSchema = true;
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& v) { FFormatoAlerta = v; }
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

  virtual void Assign(const TGeralConf& DeGeralConf);
  virtual void GravarIni(TMemIniFile& AIni) const;
  virtual void LerIni(const TMemIniFile& AIni);

 protected:
  TDFeSSL* Facade() const;
  void RecalcularSSLLib();
  TConfiguracoes* fpConfiguracoes;

 private:
  TSSLLib FSSLLib = libNone;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  bool FCalcSSLLib = true;
  std::string FFormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
};

class TWebServicesConf {
 public:
  explicit TWebServicesConf(TConfiguracoes* AConfiguracoes);
  virtual ~TWebServicesConf() = default;
  std::string Name = "WebServicesConf";

  bool Visualizar = false;
  const std::string& UF() const { return FUF; }
  void SetUF(const std::string& v);  // only a state abbreviation, else ignored
  int UFCodigo() const { return FUFCodigo; }
  TFiscTipoAmbiente Ambiente = taHomologacao;
  // The tpAmb code of the environment as a number (1 or 2).
  int AmbienteCodigo() const;

  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& v);
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& v);
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& v);
  const std::string& ProxyPass() const { return FProxyPass; }
  void SetProxyPass(const std::string& v);

  unsigned AguardarConsultaRet = 0;
  int Tentativas() const { return FTentativas; }
  void SetTentativas(int v) { FTentativas = v < 1 ? 5 : v; }
  unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
  void SetIntervaloTentativas(long long v) { FIntervaloTentativas = v < 1000 ? 1000u : static_cast<unsigned>(v); }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;
  TStrings Params;
  int TimeOut() const { return FTimeOut; }
  void SetTimeOut(int v);
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool v);
  std::string QuebradeLinha = "|";
  TTimeZoneConf TimeZoneConf;
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType v);
  // Extra CA bundle for server verification, forwarded to the facade.
  const std::string& ArquivoCA() const { return FArquivoCA; }
  void SetArquivoCA(const std::string& v);

  std::string ResourceName = "FiscServicos";

  virtual std::string LerParamsDeArquivo();
  virtual std::string LerParamsDeRecurso();
  virtual void Assign(const TWebServicesConf& DeWebServicesConf);
  virtual void GravarIni(TMemIniFile& AIni) const;
  virtual void LerIni(const TMemIniFile& AIni, bool ValidarAmbiente = false);
  virtual void LerParams();

 protected:
  TDFeSSL* Facade() const;
  TConfiguracoes* fpConfiguracoes;

 private:
  std::string FUF = "SP";
  int FUFCodigo = 35;
  std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  int FTentativas = 5;
  unsigned FIntervaloTentativas = 1000;
  int FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  TSSLType FSSLType = LT_TLSv1_2;
  std::string FArquivoCA;
};

class TCertificadosConf {
 public:
  explicit TCertificadosConf(TConfiguracoes* AConfiguracoes);
  virtual ~TCertificadosConf() = default;
  std::string Name = "CertificadosConf";

  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& v);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& v);
  const std::string& DadosPFX() const { return FDadosPFX; }
  void SetDadosPFX(const std::string& v);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetNumeroSerie(const std::string& v);
  std::string Senha() const;
  void SetSenha(const std::string& v);
  bool VerificarValidade = true;

  virtual void Assign(const TCertificadosConf& DeCertificadosConf);
  virtual void GravarIni(TMemIniFile& AIni) const;
  virtual void LerIni(const TMemIniFile& AIni);

 protected:
  TDFeSSL* Facade() const;
  TConfiguracoes* fpConfiguracoes;

 private:
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
  TSenhaEmbaralhada FSenha;
};

enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };
std::string TTagOrdenacaoPathDisplayName(TTagOrdenacaoPath v);

struct TOrdenacaoPathItem {
  TTagOrdenacaoPath Item = opNenhum;
  void Assign(const TOrdenacaoPathItem& Source) { Item = Source.Item; }
};

class TOrdenacaoPath {
 public:
  TOrdenacaoPathItem& Add();
  size_t Count() const { return FItems.size(); }
  TOrdenacaoPathItem& Items(size_t i) { return FItems.at(i); }
  const TOrdenacaoPathItem& Items(size_t i) const { return FItems.at(i); }
  void SetItems(size_t i, const TOrdenacaoPathItem& v) { FItems.at(i).Assign(v); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TOrdenacaoPathItem> FItems;
};

struct TDownloadConf {
  std::string PathDownload;
  bool SepararPorNome = false;
  void Assign(const TDownloadConf& Source) {
    PathDownload = Source.PathDownload;
    SepararPorNome = Source.SepararPorNome;
  }
};

class TArquivosConf {
 public:
  explicit TArquivosConf(TConfiguracoes* AConfiguracoes);
  virtual ~TArquivosConf() = default;
  std::string Name = "ArquivosConf";

  // Empty at run time: the program folder with "Docs" or "Schemas". Always
  // ends with the path delimiter when not empty.
  std::string PathSalvar();
  void SetPathSalvar(const std::string& v) { FPathSalvar = v; }
  std::string PathSchemas();
  void SetPathSchemas(const std::string& v) { FPathSchemas = v; }
  std::string IniServicos();
  void SetIniServicos(const std::string& v) { FIniServicos = v; }
  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  TOrdenacaoPath OrdenacaoPath;
  bool SepararPorAno() const { return FSepararPorAno; }
  void SetSepararPorAno(bool v) { FSepararPorAno = v; }
  bool SepararPorMes() const { return FSepararPorMes; }
  void SetSepararPorMes(bool v);
  bool SepararPorDia() const { return FSepararPorDia; }
  void SetSepararPorDia(bool v);
  TDownloadConf DownloadDFe;

  virtual void Assign(TArquivosConf& DeArquivosConf);
  virtual void GravarIni(TMemIniFile& AIni);
  virtual void LerIni(const TMemIniFile& AIni);
  // Folder of a stored document; created when missing. Data zero means now.
  virtual std::string GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ = {},
                              const std::string& IE = {}, TDateTime Data = {}, const std::string& ModeloDescr = {});
  std::string GetPathDownload(const std::string& xNome = {}, const std::string& CNPJ = {}, const std::string& IE = {},
                              TDateTime Data = {});
  std::string GetPathDownloadEvento(TFiscTipoEvento tipoEvento, const std::string& xNome = {},
                                    const std::string& CNPJ = {}, const std::string& IE = {}, TDateTime Data = {});

 protected:
  TConfiguracoes* fpConfiguracoes;

 private:
  std::string DefaultPath(std::string& stored, const std::string& sub);
  std::string FPathSalvar, FPathSchemas, FIniServicos;
  bool FSepararPorAno = false, FSepararPorMes = false, FSepararPorDia = false;
};

class TRespTecConf {
 public:
  explicit TRespTecConf(TConfiguracoes* AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}
  virtual ~TRespTecConf() = default;
  std::string Name = "RespTecConf";
  int IdCSRT = 0;
  std::string CSRT;
  virtual void Assign(const TRespTecConf& Source) {
    IdCSRT = Source.IdCSRT;
    CSRT = Source.CSRT;
  }
  virtual void GravarIni(TMemIniFile& AIni) const;
  virtual void LerIni(const TMemIniFile& AIni);

 protected:
  TConfiguracoes* fpConfiguracoes;
};

class TConfiguracoes {
 public:
  // AOwner may be null (values are then only stored).
  explicit TConfiguracoes(TDFeConfigOwner* AOwner = nullptr);
  TConfiguracoes(TDFeConfigOwner* AOwner, const std::string& aSessaoIni);
  virtual ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  TDFeConfigOwner* Owner() const { return FOwner; }
  TGeralConf& Geral();
  TWebServicesConf& WebServices();
  TCertificadosConf& Certificados();
  TArquivosConf& Arquivos();
  TRespTecConf& RespTec();
  const std::string& SessaoIni() const { return FSessaoIni; }
  std::string ChaveCryptINI;

  virtual void Assign(TConfiguracoes& DeConfiguracoes);
  virtual void GravarIni(TMemIniFile& AIni);
  virtual void LerIni(const TMemIniFile& AIni, bool ValidarAmbiente = false);
  void LerParams(const std::string& NomeArqParams);

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeral() { return std::make_unique<TGeralConf>(this); }
  virtual std::unique_ptr<TWebServicesConf> CriarWebServices() { return std::make_unique<TWebServicesConf>(this); }
  virtual std::unique_ptr<TCertificadosConf> CriarCertificados() { return std::make_unique<TCertificadosConf>(this); }
  virtual std::unique_ptr<TArquivosConf> CriarArquivos() { return std::make_unique<TArquivosConf>(this); }
  virtual std::unique_ptr<TRespTecConf> CriarRespTec() { return std::make_unique<TRespTecConf>(this); }

 private:
  TDFeConfigOwner* FOwner;
  std::string FSessaoIni;
  std::unique_ptr<TGeralConf> FGeral;
  std::unique_ptr<TWebServicesConf> FWebServices;
  std::unique_ptr<TCertificadosConf> FCertificados;
  std::unique_ptr<TArquivosConf> FArquivos;
  std::unique_ptr<TRespTecConf> FRespTec;
};

}  // namespace quinvo::dfe
