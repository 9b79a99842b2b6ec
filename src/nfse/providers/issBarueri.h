#pragma once
// Barueri: the RPS of a batch as one fixed-width text file (records 1, 2, 3,
// 9 and, in layout "PMB004", 4 and 5), Base64 inside an XML message inside
// SOAP 1.2; the batch's state by its protocol, the returned file read back
// (issued NFS-e, or the municipality's error codes on the faulty lines), the
// NFS-e of services taken, the cancellation as a one-RPS file.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/provider/webservice.h"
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
struct TRpsBarueri;
}  // namespace barueri

class TNFSeW_ISSBarueri : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 private:
  // One line each (record 3: one per other value): the cancellation's
  // header with the remittance identification, the RPS, the other values,
  // the tax-reform records and the cancellation's trailer.
  void GerarRegistroTipo1(const std::string& remessa);
  void GerarRegistroTipo2();
  void GerarRegistroTipo3();
  void GerarRegistroTipo4();
  void GerarRegistroTipo5();
  void GerarRegistroTipo9();
  // What the records' rows read of the note.
  barueri::TRpsBarueri Contexto();
  void Linha(std::string s) { ConteudoTxt += s + "\r\n", ++FLinhas; }
  int FLinhas = 0;
};

class TNFSeR_ISSBarueri : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // An NFS-e element (InfNfeServPrestado or InfNFe) into the note.
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  // Every document of this reader is an NFS-e.
  static bool DefinirTipoXml(std::string_view) { return true; }

 private:
  // Whether the text is the municipality's NFS-e in XML (else a returned file).
  bool EhRetornoXml() const;
  void LerTexto();
  // One returned line each.
  void LerRegistroTipo1(const std::string& linha);
  void LerRegistroTipo2(const std::string& linha);
  void LerRegistroTipo3(const std::string& linha);
  void LerRegistroTipo4(const std::string& linha);
  // Record 2's "S" (retained) and "C" (cancelled); anything else normal.
  static TnfseSituacaoTributaria StrToIssRetido(const std::string& s);
  static TStatusNFSe StrToSituacaoNfse(const std::string& s);
  // The groups of the XML, each from the element that holds it.
  void LerPrestadorServico(const dfe::TFiscXmlNode* ANode);
  void LerIdentificacaoPrestador(const dfe::TFiscXmlNode* ANode);
  void LerEnderecoPrestador(const dfe::TFiscXmlNode* ANode);
  void LerDeclaracaoServico(const dfe::TFiscXmlNode* ANode);
  void LerRps(const dfe::TFiscXmlNode* ANode);
  void LerServico(const dfe::TFiscXmlNode* ANode);
  void LerValoresServico(const dfe::TFiscXmlNode* ANode);
  void LerFatura(const dfe::TFiscXmlNode* ANode);
  void LerTomadorServico(const dfe::TFiscXmlNode* ANode);
  void LerIdentificacaoTomador(const dfe::TFiscXmlNode* ANode);
  void LerContatoTomador(const dfe::TFiscXmlNode* ANode);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* ANode);
  void LerValoresNfe(const dfe::TFiscXmlNode* ANode);
  void LerCancelamento(const dfe::TFiscXmlNode* ANode);
  void LerGrupo(const dfe::TFiscXmlNode* n, std::span<const TLinhaLida> linhas);
};

// The municipality's SOAP 1.2 client: each inner message in CDATA inside
// MensagemXML after the schema version, the action the namespace and the
// operation, the answer the operation's Result element.
class TFiscNFSeXWebserviceISSBarueri : public TFiscNFSeXWebserviceSoap12 {
 public:
  using TFiscNFSeXWebserviceSoap12::TFiscNFSeXWebserviceSoap12;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 private:
  std::string Operar(const std::string& operacao, const std::string& msg);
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
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override;
  // The municipality's processing-error codes: index of a code (133, ok false,
  // for a text that is none), its description and correction, and whether a
  // returned line carries codes.
  static int StrToCodigoErro(bool& ok, std::string_view codigo);
  static std::string CodigoErroToDescricao(int indice);
  static std::string CodigoErroToCorrecao(int indice);
  static bool LinhaTemErros(std::string_view linha);
  // The answer's one message group (its entries are not read): an error
  // unless its code is "OK200".
  void LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                           const std::string& AListTag, const std::string& AMessageTag) override;
  // The batch file of the notes' RPS texts: header, the texts, trailer.
  std::string ArquivoLote(const std::string& rps, const std::string& remessa);

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The batch checks, each RPS text written (its line breaks kept) and the
  // joined texts handed to GerarMsgDadosEmitir.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  std::string EnvolverRps(const std::string& rps) override;
  std::string ConverterQuebraDeLinha(const std::string& texto, const std::string& substituto) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

 private:
  std::string Mensagem(const char* raiz, const std::string& corpo) const;
  // The send message of a file: its name and its Base64.
  std::string MensagemArquivo(const std::string& nome, const std::string& arquivo) const;
  // An answer: its one message, then what ler reads of it.
  void LerResposta(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode*)>& ler);
  void LerProtocolo(TNFSeWebserviceResponse& r);
  // The parts of the answers after their one message.
  void LerArquivoRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r);
  void LerNfseServicoTomado(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r);
};

}  // namespace quinvo::nfse
