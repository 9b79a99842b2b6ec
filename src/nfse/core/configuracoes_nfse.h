#pragma once
// Settings of the NFS-e component: municipality (its IBGE code picks the
// provider, layout version and own-API switch from the services table),
// issuer credentials and the folders of RPS, NFS-e, cancellation and event
// files. Section "NFSe" of the settings file; the credentials are sealed in
// the secret box there (plain values are still read).
#include <memory>
#include <string>

#include "dfe/base/exception.h"
#include "dfe/config/configuracoes.h"
#include "dfe/config/mem_ini.h"
#include "nfse/model/nfse_types.h"

namespace quinvo::nfse {

class IFiscNFSeX;
class TConfiguracoesNFSe;

// The NFS-e family's exception is the one of the DF-e layer.
using dfe::EFiscNFSeException;

struct TAutenticacao {
  bool RequerCertificado = false, RequerLogin = false, RequerChaveAcesso = false, RequerChaveAutorizacao = false,
       RequerFraseSecreta = false;
};

struct TServicosDispobilizados {
  bool EnviarLoteAssincrono = false, EnviarLoteSincrono = false, EnviarUnitario = false, ConsultarSituacao = false,
       ConsultarLote = false, ConsultarRps = false, ConsultarNfse = false, ConsultarFaixaNfse = false,
       ConsultarServicoPrestado = false, ConsultarServicoTomado = false, CancelarNfse = false,
       SubstituirNfse = false, GerarToken = false, EnviarEvento = false, ConsultarEvento = false,
       ConsultarDFe = false, ConsultarParam = false, ConsultarSeqRps = false, ConsultarLinkNfse = false,
       ConsultarNfseChave = false, TestarEnvio = false;
};

struct TParticularidades {
  bool PermiteMaisDeUmServico = false, PermiteTagOutrasInformacoes = false, AtendeReformaTributaria = false;
};

struct TDadosEmitente {
  std::string NomeFantasia, InscricaoEstadual, Endereco, Numero, CEP, Bairro, Complemento, Municipio, UF,
      CodigoMunicipio, Telefone, Email;
};

struct TEmitenteConfNFSe {
  std::string CNPJ, InscMun, CodigoImobiliario, RazSocial;
  // The credentials the municipal services ask for; the services table
  // holds none.
  std::string WSUser, WSSenha, WSFraseSecr, WSChaveAcesso, WSChaveAutoriz;
  TDadosEmitente DadosEmitente;
  // `s` with every credential but the user masked, as it stands raw and
  // escaped as text (with or without its quotes; an escaped message keeps
  // those forms) and escaped twice (a message escaped inside another's
  // parameter): what a copy on disk keeps.
  std::string SemCredenciais(std::string s) const;
};

class TGeralConfNFSe : public dfe::TGeralConf {
 public:
  explicit TGeralConfNFSe(dfe::TConfiguracoes* c) : dfe::TGeralConf(c) {}

  int CodigoMunicipio() const { return FCodigoMunicipio; }
  // A non-zero code reads the municipality from the services table and
  // creates its provider (LerParamsMunicipio).
  void SetCodigoMunicipio(int v);
  TnfseProvedor Provedor = proNenhum;
  TVersaoNFSe Versao() const { return FVersao; }
  // Kept only when the current provider supports it, else ve100.
  void SetVersao(TVersaoNFSe v);
  std::string xProvedor, xMunicipio, xUF, CNPJPrefeitura;
  bool ConsultaLoteAposEnvio = true, ConsultaAposCancelar = true;
  TEmitenteConfNFSe Emitente;
  bool MontarPathSchema = true;
  TLayout Layout = loABRASF;
  TLayoutNFSe LayoutNFSe = lnfsProvedor;
  TAssinaturas Assinaturas = taConfigProvedor;
  TAutenticacao Autenticacao;
  TServicosDispobilizados ServicosDisponibilizados;
  TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
  TParticularidades Particularidades;
  bool APIPropria() const { return FAPIPropria; }
  void SetAPIPropria(bool v) { FAPIPropria = v; }
  bool GerarTodasSecoes = false, Documentar = false;

  void LerParamsMunicipio();
  // The services table as last read (municipality names and states).
  const dfe::TMemIniFile& IniParams() const { return FIniParams; }
  void Assign(const dfe::TGeralConf& Source) override;
  void GravarIni(dfe::TMemIniFile& AIni) const override;
  void LerIni(const dfe::TMemIniFile& AIni) override;

 private:
  IFiscNFSeX* Componente() const;
  int FCodigoMunicipio = 0;
  TVersaoNFSe FVersao = ve100;
  bool FAPIPropria = false;
  dfe::TMemIniFile FIniParams;
};

class TArquivosConfNFSe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfNFSe(dfe::TConfiguracoes* c) : dfe::TArquivosConf(c) {}
  bool EmissaoPathNFSe = false;
  std::string PathGer, PathRPS, PathNFSe, PathCan;
  bool NomeLongoNFSe = false;
  bool TabServicosExt() const { return FTabServicosExt; }
  void SetTabServicosExt(bool v);
  std::string IniTabServicos();
  void SetIniTabServicos(std::string v) { FIniTabServicos = std::move(v); }

  std::string GetPathGer(const std::string& CNPJ = {}, const std::string& IE = {}, dfe::TDateTime Data = {});
  std::string GetPathRPS(const std::string& CNPJ = {}, const std::string& IE = {}, dfe::TDateTime Data = {});
  std::string GetPathNFSe(const std::string& CNPJ = {}, const std::string& IE = {}, dfe::TDateTime Data = {});
  std::string GetPathCan(const std::string& CNPJ = {}, const std::string& IE = {}, dfe::TDateTime Data = {});
  std::string GetPathEvento(const std::string& CNPJ = {}, const std::string& IE = {}, dfe::TDateTime Data = {});

  void Assign(dfe::TArquivosConf& Source) override;
  void GravarIni(dfe::TMemIniFile& AIni) override;
  void LerIni(const dfe::TMemIniFile& AIni) override;

 private:
  std::string SubPasta(const std::string& proprio, const std::string& literal, const std::string& CNPJ,
                       const std::string& IE, dfe::TDateTime Data);
  bool FTabServicosExt = false;
  std::string FIniTabServicos;
};

class TConfiguracoesNFSe : public dfe::TConfiguracoes {
 public:
  explicit TConfiguracoesNFSe(dfe::TDFeConfigOwner* AOwner);
  TGeralConfNFSe& Geral() { return static_cast<TGeralConfNFSe&>(dfe::TConfiguracoes::Geral()); }
  TArquivosConfNFSe& Arquivos() { return static_cast<TArquivosConfNFSe&>(dfe::TConfiguracoes::Arquivos()); }
  void Assign(dfe::TConfiguracoes& Source) override;

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeral() override { return std::make_unique<TGeralConfNFSe>(this); }
  std::unique_ptr<dfe::TArquivosConf> CriarArquivos() override { return std::make_unique<TArquivosConfNFSe>(this); }
};

}  // namespace quinvo::nfse
