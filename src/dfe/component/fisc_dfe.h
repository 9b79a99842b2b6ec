#pragma once
// TFiscDFe: base of every fiscal document component (NF-e, CT-e, MDF-e,
// NFS-e). Owns the settings and the TDFeSSL facade; looks up endpoints in
// the service table, finds schema files, writes documents, logs and raises.
//
// Families pass their settings class to the constructor (a factory), and
// override the virtual operations that depend on the family.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/component/mail.h"
#include "dfe/config/configuracoes.h"
#include "dfe/config/mem_ini.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/base/component.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

class TFiscDFe;

using TDFeTransmit = std::function<void(const std::string& Dados, const std::string& URL,
                                        const std::string& SoapAction, const std::string& MimeType,
                                        std::string& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
using TDFeTransmitError =
    std::function<void(int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
                       const std::string& SoapAction, bool& Retentar, bool& Tratado)>;
using TDFeTransmitted = std::function<void(const std::string& XML, int HTTPResultCode)>;
using TDFeGerarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
using TConfiguracoesFactory = std::function<std::unique_ptr<TConfiguracoes>(TFiscDFe* owner)>;

class TFiscDFe : public TComponent, public TDFeConfigOwner {
 public:
  explicit TFiscDFe(TComponent* AOwner = nullptr, TConfiguracoesFactory factory = {});
  ~TFiscDFe() override;

  TDFeSSL& SSL() override { return *FSSL; }
  TConfiguracoes& Configuracoes() { return *FConfiguracoes; }

  // Links (not owned; cleared when the linked component is destroyed).
  TDIZiRare* MAIL() const { return FMAIL; }
  void SetMAIL(TDIZiRare* v) { FMAIL = v; }
  TComponent* Integrador() const { return FIntegrador; }
  void SetIntegrador(TComponent* v) { FIntegrador = v; }

  TDFeTransmit OnTransmit;
  TDFeTransmitError OnTransmitError;
  TDFeTransmitted OnTransmitted;
  std::function<void()> OnStatusChange;
  TDFeGerarLog OnGerarLog;
  TDFeSSLAntesDeAssinar OnAntesDeAssinar() const { return FSSL->AntesDeAssinar; }
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar v) { FSSL->AntesDeAssinar = std::move(v); }

  std::string SeparadorVersaoSchema = "_v";
  TMemIniFile& IniParams() { return FIniParams; }
  bool IniParamsCarregado() const { return FIniParamsCarregado; }
  const TStrings& ListaDeSchemas() const { return FListaDeSchemas; }

  // Family operations.
  virtual void LerParamsIni(bool SomenteUmaVez = true);
  virtual std::string NomeServicoToNomeSchema(const std::string& NomeServico) { return {}; }
  virtual std::string VersaoSchemaDoNomeArquivo(const std::string& NomeArquivo);
  virtual std::string VersaoFloatToStr(double Versao);
  virtual double VersaoStrToFloat(const std::string& Versao);
  virtual std::string ObterArquivoSchema(const std::string& NomeSchema, double& Versao);
  std::string GetNomeModeloDFe() override { return {}; }
  virtual std::string GetNameSpaceURI() { return {}; }
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                           const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                           std::istream* StreamNFe = nullptr, const std::string& NomeArq = {},
                           const TStrings* sReplyTo = nullptr, const TStrings* sBCC = nullptr);
  virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TFiscTipoAmbiente TipoAmbiente,
                                   const std::string& NomeServico, double VersaoBase);
  virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     TFiscTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase);

  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TFiscTipoAmbiente TipoAmbiente,
                          const std::string& NomeServico, double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction);
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TFiscTipoAmbiente TipoAmbiente,
                          const std::string& NomeServico, double& Versao, std::string& URL);
  void LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                               std::string& URL);
  void LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                   std::string& Servico) {
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
  }

  // Writes a document as UTF-8 with its XML declaration (atomically); a text
  // that is no XML (JSON, a form's parts, a PDF) as it came. False when a
  // log handler absorbed an error.
  bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath = {},
              bool ConteudoEhUTF8 = true);
  // Writes a text as it came (a copy that is no XML document, as an XML
  // fragment without a root), where and as Gravar writes.
  bool WriteAsIs(const std::string& NomeArquivo, const std::string& Conteudo, const std::string& aPath = {});
  void FazerLog(const std::string& Msg, bool& Tratado);
  // Logs "ERRO: " + text and raises EFiscDFeException unless the handler
  // marks it handled.
  void GerarException(const std::string& Msg, const std::exception* E = nullptr);

 protected:
  // Families call this from their constructor (the namespace is theirs).
  void CopiarNameSpaceParaSSL() { FSSL->NameSpaceURI = GetNameSpaceURI(); }

 private:
  // The file of a name (with its folder, else aPath, else PathSalvar),
  // written whole with the text made; an error as Gravar reports it.
  bool WriteFile(const std::string& NomeArquivo, const std::string& aPath,
                 const std::function<std::string()>& conteudo);

  std::unique_ptr<TDFeSSL> FSSL;
  std::unique_ptr<TConfiguracoes> FConfiguracoes;
  TDIZiRare* FMAIL = nullptr;
  TComponent* FIntegrador = nullptr;
  TStrings FListaDeSchemas;
  std::string FPathSchemas;
  TMemIniFile FIniParams;
  bool FIniParamsCarregado = false;
  int FFreeNotice = 0;
};

// The current date-time at the component's configured time zone.
TDateTime DataHoraAtualDoFusoDFe(TFiscDFe& ADFe);

}  // namespace quinvo::dfe
