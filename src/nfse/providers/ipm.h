#pragma once
// IPM: the note as IPM's own "nfse" document (layouts 1.00 and 1.01), one
// RPS per request, posted as a multipart form (1.00: the issuer's login and
// password as form fields; 1.01: one file part with Basic authorization);
// queries and cancellations as small documents of the vendor's; the
// DANFSE by GET with the certificate. The vendor's JSON, HTML-tailed and
// plain-text answers come back normalised into one "retorno" document.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"

namespace quinvo::nfse {

namespace ipm {
// The writing of one "nfse" document: the note, the writer's switches and
// the entry of the list being written.
struct TEscritaIpm;
}  // namespace ipm

// The "nfse" document of 1.00; with v101 that of 1.01 (the root's id, and
// codigo_atividade when the municipality asks for it).
class TNFSeW_IPM : public TNFSeWClass {
 public:
  TNFSeW_IPM(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeWClass(n, p) { TNFSeW_IPM::Configuracao(); }
  // The base settings, then IPM's: no identifier on the root, the activity
  // code never, no recipient nor refund groups in the tax-reform group.
  void Configuracao() override;
  bool GerarXml() override;

 protected:
  bool FpGerarID = false;
  // The occurrence of the taker's fields (1: written also when empty).
  int FpNrOcorrTagsTomador = 1;
  int FpNrOcorrCodigoAtividade = -1;
  // The municipality's Params hold "NaoGerarGrupoRps": no "identificador" nor "rps".
  bool FpNaoGerarGrupoRps = false;

  // The document's groups, each its element, or nothing where the note has
  // none: "rps" (a number of at least 1 and the group not left out), "nf"
  // with "pis_cofins" (PIS not withheld) and the NFS-e's "IBSCBS" (a
  // situation and a class), "prestador", "tomador", "itens" with its
  // "lista" entries, "genericos" (entries only) with its "linha" entries,
  // "forma_pagamento" with its "parcelas" (at least one) and their "parcela"
  // entries. A list of more than ten entries records the occurrence alert.
  dfe::TFiscXmlNodePtr GerarRps();
  dfe::TFiscXmlNodePtr GerarNF();
  dfe::TFiscXmlNodePtr GerarPisCofins();
  dfe::TFiscXmlNodePtr GerarGrupoIBSCBS();
  dfe::TFiscXmlNodePtr GerarPrestador();
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarItens();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaItens();
  dfe::TFiscXmlNodePtr GerarGenericos();
  std::vector<dfe::TFiscXmlNodePtr> GerarLinhasGenericos();
  dfe::TFiscXmlNodePtr GerarFormaPagamento();
  dfe::TFiscXmlNodePtr GerarParcelas();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaParcelas();

 private:
  // The writing of the note as the switches stand.
  ipm::TEscritaIpm Escrita();
};

class TNFSeW_IPM101 : public TNFSeW_IPM {
 public:
  TNFSeW_IPM101(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_IPM(n, p) { TNFSeW_IPM101::Configuracao(); }
  // IPM's settings with the identifier on the root and the activity code
  // when the Params ask for it ("GerarTag" holding "codigo_atividade").
  void Configuracao() override;
};

// Reads the RPS, the returned NFS-e and the stored NFS-e of both layouts
// (one vocabulary). The note is not cleared first; its items and
// instalments are those of the document read.
class TNFSeR_IPM : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* n);
  bool LerXmlRps(const dfe::TFiscXmlNode* n) { return LerXmlNfse(n); }

 protected:
  // The groups of the document n, each when n has it.
  void LerRps(const dfe::TFiscXmlNode* n);
  void LerTomador(const dfe::TFiscXmlNode* n);
  void LerPrestador(const dfe::TFiscXmlNode* n);
  void LerItens(const dfe::TFiscXmlNode* n);
  void LerNF(const dfe::TFiscXmlNode* n);
  void LerFormaPagamento(const dfe::TFiscXmlNode* n);
  // The instalments of the payment group g: its "parcelas", each "parcela" of them.
  void LerParcelas(const dfe::TFiscXmlNode* g);
  void LerListaParcelas(const dfe::TFiscXmlNode* parcelas);
  // The answer's HTML rendering cut from the text, "</retorno>" closing it.
  void RemoverCodigoHtml();
};

// 1.01 reads its documents as 1.00.
class TNFSeR_IPM101 : public TNFSeR_IPM {
 public:
  using TNFSeR_IPM::TNFSeR_IPM;
};

namespace ipm {
// The answer as the return steps read it: a PDF unchanged, a JSON
// "retorno" as one "mensagem", an HTML tail cut, plain text as the message
// of code "999", entities decoded, blanks and breaks between tags gone,
// every "&" escaped again.
std::string NormalizarResposta(const std::string& resposta);
// "<codigo_html>..." cut and "</retorno>" closing; text without "<" as the
// message "999".
std::string AjustarRetorno(const std::string& r);
// The answer's text t as the normalisations read it:
// false for a PDF, kept as it came; else the text in UTF-8 without its
// declaration (blanks around it kept).
bool TextoDaResposta(const std::string& resposta, std::string& t);
// The code and the message of the "retorno" object of the JSON text t; false
// without one.
bool RetornoJson(const std::string& t, std::string& codigo, std::string& mensagem);
// The 2.04 answer: a PDF unchanged, a JSON "retorno" or a "<retorno><msg>"
// as one ABRASF ListaMensagemRetorno (its code as sent), entities decoded.
std::string NormalizarResposta204(const std::string& resposta);
// The NFS-e's tax-reform group of the IPM layouts (IBSCBS, valores, totCIBS).
dfe::TFiscXmlNodePtr GrupoIBSCBSNfse(TNFSeWClass& w, const TIBSCBSNfse& x);
// The DANFSE's path of a key ("/danfse/" + its letters and digits); X118 without one.
bool PrepararDanfse(TNFSeObterDANFSEResponse& r, std::string& path);
// The DANFSE answer: X201, X214, the PDF stored as sent, or the JSON's errors.
// IPM's layouts take a text holding a PDF anywhere (pdfEmQualquerPonto) as one;
// otherwise it must start as one.
// The JSON's errors are read by lerErros when given, else by the national
// lists of errors and alerts.
void TratarRetornoDanfse(IFiscNFSeX& owner, TNFSeObterDANFSEResponse& r, bool pdfEmQualquerPonto = false,
                         const std::function<void(const nlohmann::json&)>& lerErros = {});
// The JSON's lists lista, "erros" and "erro" as errors, "Alertas" and
// "alertas" as alerts, each an array of messages or one; a message by its
// "Codigo" (with "Descricao", "Complemento"), else by its "codigo" (with
// "descricao", "complemento"), else none.
void LerErrosJson(const nlohmann::json& j, TNFSeWebserviceResponse& r, const std::string& lista);
// The header "Authorization" with "Basic " and the Base64 of the issuer's
// WSUser ":" WSSenha (as stored, in Windows-1252) when the provider asks for
// it (UseAuthorizationHeader); nothing otherwise.
void CabecalhoBasic(IFiscNFSeX& owner, std::vector<std::string>& headers);
// How a service's answer is read: the element of its messages and notes
// (the root when "" or absent), the ABRASF-like message list too, 1.00's
// other names inside "rps" of a flat answer; a complete answer as one note
// (the root) or as every "nfse" child (varias);
// the note stored only in that of its RPS, the national key read, the
// first note's messages counted, a note without "nf" stored without a data
// group or summary of its own. The service's own verification code (codigo)
// takes the protocol of each data group read.
struct TRetornoIpm {
  const char* base = "";
  bool listaRetorno = false, alternativos = false, varias = false, soRps = false, chave = false,
       mensagensDaNota = false, dataOnlyWithNf = false;
  std::string* (*codigo)(TNFSeWebserviceResponse& r) = nullptr;
};
}  // namespace ipm

// The multipart transport B of a layout: every service one form of the
// message, the DANFSE (asked as JSON) a GET of its path with nothing in a form.
template <class B>
class TWebserviceIpm : public B {
 public:
  using B::B;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar(m); }
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar(m); }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Chamar(m); }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar(m); }
  std::string Cancelar(const std::string&, const std::string& m) override { return Chamar(m); }
  std::string ObterDANFSE(const std::string&, const std::string& m) override { return Chamar(m); }

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override { return ipm::NormalizarResposta(aXML); }

 private:
  std::string Chamar(const std::string& m) {
    this->FPMsgOrig = m;
    return this->Executar({}, m, {}, {});
  }
};

// 1.00: the form of login, senha and f1 (both credentials required), sent
// in Windows-1252.
class TFiscNFSeXWebserviceIPM : public TWebserviceIpm<TFiscNFSeXWebserviceMisto3> {
 public:
  using TWebserviceIpm::TWebserviceIpm;

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  // The password as the form carries it: trimmed, in UTF-8 and in Windows-1252.
  std::vector<std::string> FormasCredenciais() const override;
};

// 1.01: one file part under "----=_Part_3_", Basic of WSUser ":" WSSenha.
class TFiscNFSeXWebserviceIPM101 : public TWebserviceIpm<TFiscNFSeXWebserviceMisto4> {
 public:
  using TWebserviceIpm::TWebserviceIpm;

 protected:
  // "Authorization" with "Basic " and the Base64 of WSUser ":" WSSenha when
  // the provider asks for the header; nothing else.
  void SetHeaders(std::vector<std::string>& headers) override;
  // The Basic form masked in the copies.
  bool BasicAuthorization() const override { return true; }
};

class TFiscNFSeProviderIPM : public TOwnLayoutProviderDe<TNFSeW_IPM, TNFSeR_IPM> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderIPM"; }
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }
  void Configuracao() override;
  // The messages item of the list lista of raiz (raiz itself without it):
  // errors, or alerts for the codes "00000" and "00001".
  void LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                           const std::string& item) override;

 protected:
  TCodigosProprios CodigosProprios() const override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The web service W on the URL of the call with its suffix or the DANFSE
  // path; the transport flags of the call set.
  template <class W>
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceIpm(TMetodo m);
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The DANFSE's path of the key (X118 without one), asked by GET.
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r);
  // A query by verification code is not signed; any other as the base signs it.
  void AssinarConsultaNFSe(TNFSeWebserviceResponse& r) override;

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // One note (fewer than two "<nfse>") read from the root; notes that follow
  // one another read as the list "lista_nfse", whose failure reaches the caller.
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r);
  // The answer read from its root as k says.
  void LerRetornoIpm(TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k);
  // A note of the NFS-e query: complete (its "nf", stored in the note of its
  // RPS with the national key), or its data only (added to the note's own document).
  void LerNFSeCompleta(TNFSeConsultaNFSeResponse& r, const dfe::TFiscXmlNode* n);
  void LerNFSeResumida(TNFSeConsultaNFSeResponse& r, const dfe::TFiscXmlNode* n);
  // The JSON's errors and alerts (see ipm::LerErrosJson).
  void LerErrosJson(const nlohmann::json& j, TNFSeWebserviceResponse& r, const std::string& lista);
  // The note's document xml with the answer's data appended to its "nf";
  // empty for an empty text or one without "nf".
  std::string AdicionarDadosNFSe(const std::string& xml, const TNFSeWebserviceResponse& r);

  // The answer's data elements into the response (fall-backs of the 1.00
  // query by RPS when asked; the national key as k says), the service's own
  // verification code the protocol read, then one summary.
  void LerDados(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k,
                bool alternativos);
  // The note of the RPS number, else of the NFS-e number, else the first:
  // the answer's data added to its own document and stored.
  void AtualizarNota(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r);
  // The answer's element raiz (of the text texto) read as k says.
  void LerElementoIpm(const dfe::TFiscXmlNode* raiz, const std::string& texto, TNFSeWebserviceResponse& r,
                      const ipm::TRetornoIpm& k);
  // The complete note n: its "nf" read and n stored in the note of its RPS
  // number (without one, unless soRps, of its NFS-e number); without "nf" the note
  // of an answer of one fails, a listed note is stored without reading data
  // (dataOnlyWithNf) or read as empty data.
  void LerNota(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const ipm::TRetornoIpm& k);

  std::string FpParametro, FPath;
  // The HTTP method of the next call: "GET" once the DANFSE is prepared,
  // "POST" again for any XML service.
  std::string FMethod = "POST";
};

class TFiscNFSeProviderIPM101 : public TFiscNFSeProviderIPM {
 public:
  using TFiscNFSeProviderIPM::TFiscNFSeProviderIPM;
  std::string NomeClasse() const override { return "TFiscNFSeProviderIPM101"; }
  void Configuracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  // The query in the "pesquisa" of an "nfse" (X102, X103).
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // Read as the batch query's answer, without 1.00's other names.
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
};

// 2.04: the ABRASF 2.04 RPS with IPM's switches.
class TNFSeW_IPM204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_IPM204(TNFSe& nfse, IFiscNFSeXProvider& provider) : TNFSeW_ABRASFv2(nfse, provider) { Configuracao(); }
  void Configuracao() override;
  bool GerarXml() override;
  dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& ib) override;

 protected:
  dfe::TFiscXmlNodePtr GerarServico() override;
};

// 2.04: the ABRASF 2 reader; a CompNfse may hold its Nfse inside "item".
class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  // Every "&amp;#13;" a line break, the text trimmed.
  std::string NormatizarXml(const std::string& xml) override;

 protected:
  bool LerXmlNfse(No no) override;
};

// 2.04 over IPM's SOAP entry: the content of the ABRASF root inside
// "net:" + its name (homologation sends start with EnvioTeste), Basic
// authorization; the DANFSE a bare GET.
class TFiscNFSeXWebserviceIPM204 : public TFiscNFSeXWebserviceMisto1 {
 public:
  using TFiscNFSeXWebserviceMisto1::TFiscNFSeXWebserviceMisto1;
  std::string Recepcionar(const std::string&, const std::string& m) override;
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override;
  std::string GerarNFSe(const std::string&, const std::string& m) override;
  std::string ConsultarLote(const std::string&, const std::string& m) override;
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override;
  std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override;
  std::string ConsultarNFSeServicoPrestado(const std::string&, const std::string& m) override;
  std::string Cancelar(const std::string&, const std::string& m) override;
  std::string SubstituirNFSe(const std::string&, const std::string& m) override;
  std::string ObterDANFSE(const std::string&, const std::string& m) override;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override { return ipm::NormalizarResposta204(aXML); }
  // As 1.01's: the Basic "Authorization" when the provider asks for it.
  void SetHeaders(std::vector<std::string>& headers) override;
  bool BasicAuthorization() const override { return true; }

 private:
  std::string Operar(const char* elemento, const char* resposta, bool teste, const std::string& m);
};

// The vendor's SOAP namespace (its host supplied here, not by the services table).
inline constexpr const char* kNameSpaceIPM204 = "http://ws.ipm.com.br/nfse";

class TFiscNFSeProviderIPM204 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderIPM204"; }
  void Configuracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

  // The DANFSE as 1.00's (X118, the path of the key, GET).
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r);

 private:
  void TratarRetornoEmitir(TNFSeEmiteResponse& r);
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r);
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r);
  void LerErrosJson(const nlohmann::json& j, TNFSeWebserviceResponse& r, const std::string& lista);
  // The range and services-rendered queries: the notes of the answer in place of the component's.
  void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r);
  void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  std::string FPath, FMethod = "POST";
};

}  // namespace quinvo::nfse
