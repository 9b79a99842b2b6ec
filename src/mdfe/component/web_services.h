#pragma once
// The MDF-e SEFAZ services over the framework's SOAP base: the synchronous
// reception of one manifest, the situation query and the event reception,
// and the set that the component owns.
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/soap/dfe_web_service.h"
#include "mdfe/answers/ret_cons_sit.h"
#include "mdfe/codes/conversions.h"
#include "mdfe/events/event_mdfe.h"

namespace quinvo::mdfe {

class TFiscMDFe;
class TManifestos;

class TMDFeWebService : public dfe::TDFeWebService {
 public:
  explicit TMDFeWebService(TFiscMDFe& AOwner);
  std::string ClassName() const override { return "TMDFeWebService"; }
  TStatusFiscMDFe Status = stMDFeIdle;
  TLayOutMDFe Layout = LayMDFeStatusServico;
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void FinalizarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // SOAP names: the service namespace is the MDF-e namespace + "/wsdl/" +
  // the SOAP service name; the action adds its suffix.
  void DefinirNomes(const std::string& servico, const std::string& acao);
  std::string Resposta(const std::vector<std::string>& nomes) const;

  TFiscMDFe& FOwner;
};

// Reception of one signed manifest, compressed and encoded; the answer is a
// situation answer whose protocol goes into the manifest.
class TMDFeRecepcao : public TMDFeWebService {
 public:
  TMDFeRecepcao(TFiscMDFe& AOwner, TManifestos& AManifestos);
  std::string ClassName() const override { return "TMDFeRecepcao"; }
  std::string Lote, Recibo, versao, verAplic, xMotivo, Protocolo, MsgUnZip;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TDateTime dhRecbto{};
  bool Sincrono = true;
  TVersaoMDFe VersaoDF = ve300;
  void Clear() override;

 protected:
  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMsgLog() override;
  std::string GerarPrefixoArquivo() override { return Lote; }

 private:
  TManifestos& FManifestos;
  std::unique_ptr<TRetConsSitMDFe> FRetorno;
};

class TMDFeConsulta : public TMDFeWebService {
 public:
  TMDFeConsulta(TFiscMDFe& AOwner, TManifestos& AManifestos);
  std::string ClassName() const override { return "TMDFeConsulta"; }
  std::string MDFeChave, Protocolo, versao, verAplic, XMotivo;
  bool ExtrairEventos = false;
  dfe::TFiscTipoAmbiente TpAmb = dfe::taHomologacao;
  int cStat = 0, cUF = 0;
  TDateTime DhRecbto{};
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string GerarUFSoap() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;

 private:
  TManifestos& FManifestos;
};

class TMDFeEnvEvento : public TMDFeWebService {
 public:
  TMDFeEnvEvento(TFiscMDFe& AOwner, TEventoMDFe& AEvento);
  std::string ClassName() const override { return "TMDFeEnvEvento"; }
  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  TRetEventoMDFe EventoRetorno;
  void Clear() override;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return std::to_string(idLote); }

 private:
  TEventoMDFe& FEvento;
  std::string FCNPJ;
};

class TWebServices {
 public:
  explicit TWebServices(TFiscMDFe& AOwner);
  TMDFeRecepcao Enviar;
  TMDFeConsulta Consulta;
  TMDFeEnvEvento EnvEvento;
  // The reception (always synchronous); false when the manifest was not
  // authorised.
  bool Envia(const std::string& ALote, bool ASincrono = true);
};

}  // namespace quinvo::mdfe
