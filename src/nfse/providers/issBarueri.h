#pragma once
// Barueri: the RPS of a batch as one fixed-width text file (records 1, 2, 3,
// 9 and, in layout "PMB004", 4 and 5), Base64 inside an XML message inside
// SOAP 1.2; the batch's state by its protocol, the returned file read back
// (issued NFS-e, or the municipality's error codes on the faulty lines), the
// NFS-e of services taken, the cancellation as a one-RPS file.
#include <string>
#include <string_view>
#include <vector>

#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

// The municipality's NFS-e namespace (messages, the "nfe" prefix, the stem of
// the SOAP actions) and its NFS-e download addresses.
inline constexpr const char* kNameSpaceBarueri = "http://www.barueri.sp.gov.br/nfe";
inline constexpr const char* kDownloadBarueriProducao = "https://www.barueri.sp.gov.br/nfe/xmlNFe.ashx";
inline constexpr const char* kDownloadBarueriHomologacao = "https://testeeiss.barueri.sp.gov.br/nfe/xmlNFe.ashx";

namespace barueri {
// The service description of record 2: line breaks as "|", at most 13
// lines of at most 100 characters.
std::string QuebrarDiscriminacao(const std::string& texto, size_t maximo);
// The batch-state and return-file names of a protocol.
std::string ProtocoloSituacao(const std::string& protocolo);
std::string ArquivoRetorno(const std::string& protocolo);
// The codes appended to a returned line (none when it carries none).
std::vector<std::string> CodigosDaLinha(std::string_view linha);
// The batch state's caption ("Aguardando Processamento" for a code not in the table).
std::string SituacaoArquivoDescricao(std::string_view codigo);
}  // namespace barueri

class TNFSeW_ISSBarueri : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  void Linha(std::string s) { ConteudoTxt += s + "\r\n", ++FLinhas; }
  int FLinhas = 0;
};

class TNFSeR_ISSBarueri : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  void LerXmlNfse(const dfe::TFiscXmlNode* n);

 private:
  void LerTexto();
};

class TFiscNFSeProviderISSBarueri : public TOwnLayoutProviderDe<TNFSeW_ISSBarueri, TNFSeR_ISSBarueri> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSBarueri"; }
  void Configuracao() override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override;
  // The municipality's batch states ("-2" to "2") and their captions.
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) override;
  static std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v);
  // The municipality's processing-error codes: index of a code (133, ok false,
  // for a text that is none), its description and correction, and whether a
  // returned line carries codes.
  static int StrToCodigoErro(bool& ok, std::string_view codigo);
  static std::string CodigoErroToDescricao(int indice);
  static std::string CodigoErroToCorrecao(int indice);
  static bool LinhaTemErros(std::string_view linha);
  void LerListaMensagens(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                         const std::string& mensagem) override;
  // The answer reader of a service on r.ArquivoRetorno.
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  // The batch file of the notes' RPS texts: header, the texts, trailer.
  std::string ArquivoLote(const std::string& rps, const std::string& remessa);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);

 private:
  std::string Mensagem(const char* raiz, const std::string& corpo) const;
  // The send message of a file: its name and its Base64.
  std::string MensagemArquivo(const std::string& nome, const std::string& arquivo) const;
  // The parts of the answers after their one message.
  void LerArquivoRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r);
  void TratarRetornoConsultaNFSeServicoTomado(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r);
};

}  // namespace quinvo::nfse
