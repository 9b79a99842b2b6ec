/*
 * Issues, replaces, queries and cancels notes over plain HTTP, with XML documents going out, XML
 * or JSON coming back, and a token authorising the calls. Each preparing step checks its input,
 * builds the document and leaves path, method and content type in the provider, where
 * CriarWebservice picks them up, so preparing must come before the client is created. The token
 * request has to succeed before the others, since SetHeaders takes the bearer from its stored
 * response. XML answers that carry a note end in GuardarNota; the query by number gets JSON first
 * and then fetches the XML through ConsultarDFe.
 */
#include "nfse/providers/softPlan.h"

#include <nlohmann/json.hpp>
#include <tuple>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define TOM(x) QV(c.n.Tomador.x)
#define VAL(x) QV(c.n.Servico.Valores.x)

// The writer's AEDF number (its ChaveAutoriz) and the service item being
// written.
struct TSoftCtx : TLinhaCtx {
  // A copy of the writer's ChaveAutoriz, so that the rows, which see the context and not the
  // writer, can reach it.
  std::string aedf;
  // Mutable because the context is handed around as const while the item changes. It is null until
  // GerarItemServico sets it, so a row that reads it must stay in kItem.
  mutable const TItemServicoCollectionItem* item = nullptr;
};
// The pointer given to a row is that of the TLinhaCtx base, so it is cast back to the base first
// and then down to the derived type. The context must really be a TSoftCtx, as the one built in
// GerarXml is; with a plain TLinhaCtx the cast would be undefined behaviour.
const TSoftCtx& Sc(const void* g) { return static_cast<const TSoftCtx&>(*static_cast<const TLinhaCtx*>(g)); }
// Same role as QV, but the expression sees the extended context, which gives it access to aedf and
// item. The lambda captures nothing, so whatever a row needs has to come through the context.
#define QS(expr) [](const void* g) -> TFiscVariant { const TSoftCtx& c = Sc(g); return TFiscVariant(expr); }
#define ITEM(x) QS(c.item->x)

// A note that replaces another goes as the substitute document, which
// leaves out the rows of the processing document alone (P) and has rows of
// its own (S).
bool P(const TLinhaCtx& c) { return c.n.NfseSubstituida.empty(); }
// The exact opposite of P: a row marked P or S goes into one document, and a row with neither mark
// goes into both.
bool S(const TLinhaCtx& c) { return !c.n.NfseSubstituida.empty(); }

// The document's rows before the service items and after them.
const TLinhaSe kDocumento[] = {
    {Linha(tcStr, "bairroTomador", 0, 60, 1, TOM(Endereco.Bairro))},
    {Linha(tcDe2, "baseCalculo", 1, 15, 1, VAL(BaseCalculo)), P},
    {Linha(tcStr, "cfps", 4, 4, 1, QV(c.n.Servico.CFPS)), P},
    {Linha(tcStr, "codigoMunicipioTomador", 7, 7, 0, TOM(Endereco.CodigoMunicipio)), P},
    {Linha(tcStr, "codigoPostalTomador", 8, 8, 1, TOM(Endereco.CEP))},
    {Linha(tcStr, "complementoEnderecoTomador", 1, 30, 0, TOM(Endereco.Complemento))},
    {Linha(tcStr, "dadosAdicionais", 0, 600, 0, QV(c.n.OutrasInformacoes))},
    {Linha(tcDat, "dataEmissao", 1, 10, 1, QV(c.n.DataEmissao)), P},
    {Linha(tcStr, "emailTomador", 6, 500, 1, TOM(Contato.Email))},
    {Linha(tcStr, "identificacao", 1, 10, 1, QV(c.n.InfID.ID))},
    {Linha(tcStr, "identificacaoTomador", 0, 20, 1,
           QV(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj))),
     P},
    {Linha(tcStr, "inscricaoMunicipalTomador", 0, 30, 0, TOM(IdentificacaoTomador.InscricaoMunicipal))},
};
// The replaced note's number is reduced to its digits and cut at 18 of them, which still fit a
// 64-bit integer: "2024/15" becomes 202415. The telephone is likewise reduced to digits before it
// is written.
const TLinhaSe kDocumentoFim[] = {
    {Linha(tcStr, "logradouroTomador", 0, 60, 1, TOM(Endereco.Endereco))},
    {Linha(tcStr, "nomeMunicipioTomador", 0, 60, 0, TOM(Endereco.xMunicipio)), P},
    {Linha(tcStr, "numeroAEDF", 6, 7, 1, QS(c.aedf))},
    {Linha(tcStr, "numeroEnderecoTomador", 0, 9, 0, TOM(Endereco.Numero))},
    {Linha(tcInt, "paisTomador", 0, 9, 0, QV(static_cast<long long>(c.n.Tomador.Endereco.CodigoPais))), P},
    {Linha(tcInt, "nuNotaFiscal", 0, 9, 1,
           QV(static_cast<long long>(std::atoll(texto::SomenteNumeros(c.n.NfseSubstituida).substr(0, 18).c_str())))),
     S},
    {Linha(tcStr, "razaoSocialTomador", 0, 80, 1, TOM(RazaoSocial))},
    {Linha(tcStr, "telefoneTomador", 0, 10, 0, QV(texto::SomenteNumeros(c.n.Tomador.Contato.Telefone)))},
    {Linha(tcStr, "ufTomador", 2, 2, 0, TOM(Endereco.UF)), P},
    {Linha(tcDe2, "valorISSQN", 1, 15, 1, VAL(ValorIss)), P},
    {Linha(tcDe2, "valorTotalServicos", 1, 15, 1, VAL(ValorServicos)), P},
};
// One service item (the context's item); the substitute has its
// description only.
const TLinhaSe kItem[] = {
    {Linha(tcDe4, "aliquota", 1, 6, 1, ITEM(Aliquota / 100)), P},
    {Linha(tcDe4, "baseCalculo", 1, 15, 1, ITEM(BaseCalculo)), P},
    {Linha(tcStr, "cst", 1, 5, 1, ITEM(CodServ)), P},
    {Linha(tcStr, "descricaoServico", 0, 1500, 1, ITEM(Descricao))},
    {Linha(tcStr, "idCNAE", 0, 5, 1, ITEM(idCnae.empty() ? c.item->CodigoCnae : c.item->idCnae)), P},
    {Linha(tcDe2, "quantidade", 1, 8, 1, ITEM(Quantidade)), P},
    {Linha(tcDe4, "valorTotal", 1, 15, 1, ITEM(ValorTotal)), P},
    {Linha(tcDe4, "valorUnitario", 1, 15, 1, ITEM(ValorUnitario)), P},
};
#undef ITEM
#undef VAL
#undef TOM

}  // namespace

bool TNFSeW_SoftPlan::GerarXml() {
  Configuracao();
  // Set before any row is written, as the amounts of the whole document are formatted with this
  // decimal separator.
  Opcoes().SetDecimalChar('.');
  ListaDeAlertas().Clear();
  Document().Clear();
  // The "identificacao" row reads InfID.ID, so the RPS number has to be there before the rows are
  // written. The note itself is changed by this, not a copy.
  NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
  // The inner braces fill the TLinhaCtx base and the last value fills aedf; item keeps its null
  // default until the first service item.
  const TSoftCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, ChaveAutoriz};
  // The same test as in P and S, so the root element and the rows chosen for it cannot disagree.
  Document().SetRoot(NFSe.NfseSubstituida.empty() ? GerarXmlProcessamento(c) : GerarXmlSubstituta(c));
  return true;
}

TFiscXmlNodePtr TNFSeW_SoftPlan::GerarXmlProcessamento(const TLinhaCtx& c) {
  return GerarDocumento("xmlProcessamentoNfpse", c);
}

TFiscXmlNodePtr TNFSeW_SoftPlan::GerarXmlSubstituta(const TLinhaCtx& c) {
  return GerarDocumento("xmlProcessamentoNfpseSubstituta", c);
}

// Both documents: the same fields (each row says in which it goes), the
// items between them.
TFiscXmlNodePtr TNFSeW_SoftPlan::GerarDocumento(const char* raiz, const TLinhaCtx& c) {
  // Appends the items between the two tables; the order of these calls is the order of the
  // elements in the document.
  auto r = CreateElement(raiz);
  EscreverLinhasSe(*this, r.get(), kDocumento, c);
  r->AppendChild(GerarItensServico(c));
  EscreverLinhasSe(*this, r.get(), kDocumentoFim, c);
  return r;
}

TFiscXmlNodePtr TNFSeW_SoftPlan::GerarItensServico(const TLinhaCtx& c) {
  // The group is created before the loop, so a note without service items still gets an empty
  // "itensServico".
  auto itens = CreateElement("itensServico");
  for (int k = 0; k < NFSe.Servico.ItemServico.Count(); ++k)
    itens->AppendChild(GerarItemServico(c, NFSe.Servico.ItemServico[k]));
  return itens;
}

TFiscXmlNodePtr TNFSeW_SoftPlan::GerarItemServico(const TLinhaCtx& c, const TItemServicoCollectionItem& i) {
  // Points the context at this item before the kItem rows are written; without it they would read
  // the previous item or a null pointer. Among those rows the rate is divided by 100, so 2.5 goes
  // out as 0.025, and "idCNAE" falls back to CodigoCnae when the item has no idCnae.
  Sc(&c).item = &i;
  auto item = CreateElement("itemServico");
  EscreverLinhasSe(*this, item.get(), kItem, c);
  return item;
}

// ---- reader ------------------------------------------------------------------

namespace {
// A date-time of the answers and documents: empty is the zero date, a text
// that is no date stops the reading.
TDateTime DataLida(const std::string& t) { return LerTextoDataHora(t); }
// For fields that need more than a copy of the text. The rule is written in terms of n, the note,
// and t, the text that was read.
#define REGRA_SP(tag, regra) TCampoLido{tag, nullptr, nullptr, false, [](TNFSe& n, const std::string& t) { regra; }}
#define DEC_SP(tag, campo) TCampoLido{tag, nullptr, QUINVO_NUMERO(campo)}

// The fields of the processing document the note holds too (its date the
// RPS's or the note's).
const TCampoLido kTomadorLido[] = {
    {"bairroTomador", QUINVO_TEXTO(Tomador.Endereco.Bairro)},
    {"codigoMunicipioTomador", QUINVO_TEXTO(Tomador.Endereco.CodigoMunicipio)},
    {"codigoPostalTomador", QUINVO_TEXTO(Tomador.Endereco.CEP)},
    {"complementoEnderecoTomador", QUINVO_TEXTO(Tomador.Endereco.Complemento)},
    {"logradouroTomador", QUINVO_TEXTO(Tomador.Endereco.Endereco)},
    {"nomeMunicipioTomador", QUINVO_TEXTO(Tomador.Endereco.xMunicipio)},
    {"numeroEnderecoTomador", QUINVO_TEXTO(Tomador.Endereco.Numero)},
    {"ufTomador", QUINVO_TEXTO(Tomador.Endereco.UF)},
    REGRA_SP("paisTomador", n.Tomador.Endereco.CodigoPais = InteiroDeTexto(t)),
    {"emailTomador", QUINVO_TEXTO(Tomador.Contato.Email)},
    {"telefoneTomador", QUINVO_TEXTO(Tomador.Contato.Telefone)},
    {"identificacaoTomador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"inscricaoMunicipalTomador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"razaoSocialTomador", QUINVO_TEXTO(Tomador.RazaoSocial)},
    DEC_SP("baseCalculo", Servico.Valores.BaseCalculo),
    DEC_SP("valorISSQN", Servico.Valores.ValorIss),
    DEC_SP("valorTotalServicos", Servico.Valores.ValorServicos),
    {"cfps", QUINVO_TEXTO(Servico.CFPS)},
    {"dadosAdicionais", QUINVO_TEXTO(OutrasInformacoes), nullptr, true},
    {"identificacao", QUINVO_TEXTO(IdentificacaoRps.Numero)},
    REGRA_SP("dataEmissao", n.DataEmissao = DataLida(t)),
};
// The issued note's own fields.
const TCampoLido kNfseLida[] = {
    {"numeroSerie", QUINVO_TEXTO(Numero)},
    {"codigoVerificacao", QUINVO_TEXTO(CodigoVerificacao)},
    REGRA_SP("dataCancelamento", n.NfseCancelamento.DataHora = DataLida(t)),
    {"motivoCancelamento", QUINVO_TEXTO(MotivoCancelamento)},
    REGRA_SP("statusNFPSe", n.Situacao = InteiroDeTexto(t)),
    {"cnpjPrestador", QUINVO_TEXTO(Prestador.IdentificacaoPrestador.CpfCnpj)},
    {"inscricaoMunicipalPrestador", QUINVO_TEXTO(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"razaoSocialPrestador", QUINVO_TEXTO(Prestador.RazaoSocial)},
    {"logradouroPrestador", QUINVO_TEXTO(Prestador.Endereco.Endereco)},
    {"bairroPrestador", QUINVO_TEXTO(Prestador.Endereco.Bairro)},
    {"nomeMunicipioPrestador", QUINVO_TEXTO(Prestador.Endereco.xMunicipio)},
    {"codigoPostalPrestador", QUINVO_TEXTO(Prestador.Endereco.CEP)},
    {"ufPrestador", QUINVO_TEXTO(Prestador.Endereco.UF)},
    {"emailPrestador", QUINVO_TEXTO(Prestador.Contato.Email)},
    {"telefonePrestador", QUINVO_TEXTO(Prestador.Contato.Telefone)},
    REGRA_SP("homologacao", n.Producao = t == "true" ? snNao : snSim),
};
#undef DEC_SP
#undef REGRA_SP
// One service item; its description is the reader's.
using TItemLido = TLeituraDe<TItemServicoCollectionItem>;
using I = TItemServicoCollectionItem;
// Maps tags to members of the item. "descricaoServico" is absent because LerItensServico composes
// the description from several values.
const TItemLido kItemLido[] = {
    {"aliquota", &I::Aliquota},     {"baseCalculo", &I::BaseCalculo}, {"quantidade", &I::Quantidade},
    {"valorTotal", &I::ValorTotal}, {"valorUnitario", &I::ValorUnitario}, {"codigoCNAE", &I::CodigoCnae},
    {"cst", &I::CodServ},           {"idCNAE", &I::idCnae},
};
}  // namespace

bool TNFSeR_SoftPlan::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Searches the whole text. The root that GerarXml writes, "xmlProcessamentoNfpse", does not
  // contain "xmlNfpse", so a stored RPS is not mistaken for an issued note.
  tpXML = Arquivo.find("xmlNfpse") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Comes after either reader, since it works on the Discriminacao they leave in the note.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// The processing document's fields and items, which the note holds too,
// then the note's own.
bool TNFSeR_SoftPlan::LerXmlNfse(const TFiscXmlNode* raiz) {
  // Must run first: it loads the ISS and the service total from which the values below are
  // derived.
  LerXmlRps(raiz);
  LerCamposLidos(raiz, kNfseLida, NFSe, FpQuebradeLinha);
  auto& v = NFSe.Servico.Valores;
  // The ISS counts as withheld in full, and the net value follows from it: services of 1000 with
  // an ISS of 50 give 50 withheld, 950 net and a note total of 1000.
  v.ValorIssRetido = v.ValorIss;
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos;
  LerCampoLink();
  return true;
}

bool TNFSeR_SoftPlan::LerXmlRps(const TFiscXmlNode* raiz) {
  // The same table serves the RPS and the issued note, so a field added to it is read from both
  // documents.
  LerCamposLidos(raiz, kTomadorLido, NFSe, FpQuebradeLinha);
  LerItensServico(raiz);
  return true;
}

void TNFSeR_SoftPlan::LerItensServico(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* g = Filho(raiz, "itensServico");
  // A document without the group leaves the items already in the note untouched.
  if (!g) return;
  auto& l = NFSe.Servico.ItemServico;
  // Cleared once the group is known to exist, so that reading a note twice does not double its
  // items.
  l.Clear();
  for (const TFiscXmlNode* s : FilhosNomeados(g, "itemServico")) {
    auto& i = l.New();
    LerLeituras(s, kItemLido, i);
    // Needs CodigoCnae, so it follows LerLeituras. Code 12345 with the description "Consultoria"
    // gives "(12345 - Consultoria)", a line break and then the service text, with the breaks
    // brought to one form by ComCRLF.
    i.Descricao = ComCRLF("(" + i.CodigoCnae + " - " + Texto(s, "descricaoCNAE") + ")" + FpQuebradeLinha +
                              Texto(s, "descricaoServico"),
                          FpQuebradeLinha);
  }
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceSoftPlan::Chamar(const std::string& m) {
  // The document goes out as the request body with nothing wrapped around it; the credentials
  // travel in the headers or, for the token, in the query string.
  FPMsgOrig = m;
  return Executar({}, m, {}, {});
}

void TFiscNFSeXWebserviceSoftPlan::SetHeaders(std::vector<std::string>& headers) {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The token request cannot carry a token yet, so it identifies itself with the Basic key built
  // from the access key and the secret phrase, and takes none of the headers below.
  if (FMetodo == tmGerarToken)
    return headers.push_back("Authorization: Basic " +
                             TFiscNFSeProviderSoftPlan::ChaveBasica(e.WSChaveAcesso, e.WSFraseSecr));
  // Read when the headers are built, from the component's token response, so a renewed token is
  // used without creating the provider again.
  headers.push_back("Authorization: Bearer " + FOwner.WebService().GerarToken.Token);
  headers.push_back("Connection: keep-alive");
  headers.push_back("Accept: */*");
}

// Collects the credentials in the forms in which a request or an answer can show them: the token,
// the Basic key and the percent-encoded values. Empty values are left out.
std::vector<std::string> TFiscNFSeXWebserviceSoftPlan::FormasCredenciais() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  std::vector<std::string> f;
  if (const std::string& t = FOwner.WebService().GerarToken.Token; !t.empty()) f.push_back(t);
  // The token of the answer being copied, before the answer step keeps it.
  if (FMetodo == tmGerarToken && !FRetorno.empty() && FRetorno[0] == '{') {
    // Parsed without exceptions: a broken text gives a discarded value, which is no object, and
    // the block is passed over.
    const auto j = nlohmann::json::parse(FRetorno, nullptr, false);
    if (j.is_object() && j.contains("access_token") && j["access_token"].is_string())
      if (const std::string t = j["access_token"].get<std::string>(); !t.empty()) f.push_back(t);
  }
  // One of the two halves is enough, because SetHeaders builds the key from whatever is there.
  if (!e.WSChaveAcesso.empty() || !e.WSFraseSecr.empty())
    f.push_back(TFiscNFSeProviderSoftPlan::ChaveBasica(e.WSChaveAcesso, e.WSFraseSecr));
  // Encoded in the same way as in the query string of PrepararGerarToken, so the listed form
  // matches the text that is sent.
  for (const std::string* s : {&e.WSSenha, &e.WSChaveAcesso, &e.WSFraseSecr})
    if (!s->empty()) f.push_back(provedores::CodificarUrl(*s));
  return f;
}

// ---- provider ------------------------------------------------------------------

namespace {
// The cancellation's values: the request's and the writer's AEDF number.
struct TCancelaSoftPlan {
  // Both members are references, so the response and the settings must outlive the struct. It is
  // meant for the length of one preparing call.
  const TInfCancelamento& i;
  const std::string& aedf;
};
using C = TCancelaSoftPlan;
// A condition that returns true means the value is missing. The four values demanded here are the
// four that kCancela writes, so a new element there needs a matching line here if it must not go
// out empty.
const TExigencia<C> kCancelaExigida[] = {
    {"X110", "Motivo do Cancelamento não informado.", [](const C& x) { return x.i.MotCancelamento.empty(); }},
    {"X125", "Emitente.WSChaveAutoriz não informada.", [](const C& x) { return x.aedf.empty(); }},
    {"X108", "Número da NFSe não informado.", [](const C& x) { return x.i.NumeroNFSe.empty(); }},
    {"X117", "Código de Verificação/Validação não informado.", [](const C& x) { return x.i.CodVerificacao.empty(); }},
};
// The query by number needs the number.
using Q = TInfConsultaNFSe;
const TExigencia<Q> kConsultaExigida[] = {
    {"X108", "Número da NFSe não informado.", [](const Q& i) { return i.NumeroIniNFSe.empty(); }},
};
// The password grant's parameters and the issuer's credentials they carry.
using E = TEmitenteConfNFSe;
// Ties the name of each query parameter to a member of the issuer's settings. The last two are
// also the pair that forms the Basic key, so changing them affects the header as well as the
// address.
const std::pair<const char*, std::string E::*> kConcessao[] = {
    {"username", &E::WSUser},
    {"password", &E::WSSenha},
    {"client_id", &E::WSChaveAcesso},
    {"client_secret", &E::WSFraseSecr},
};
// The document of the request, its values escaped so that it stays one.
const TElementoMsg<C> kCancela[] = {
    {"motivoCancelamento", [](const C& x) { return x.i.MotCancelamento; }},
    {"nuAedf", [](const C& x) { return x.aedf; }},
    {"nuNotaFiscal", [](const C& x) { return x.i.NumeroNFSe; }},
    {"codigoVerificacao", [](const C& x) { return x.i.CodVerificacao; }},
};
// The provider's settings over the frame's: one RPS a call, signed as the
// cancellation is, under the element names of each document.
constexpr std::string_view kAjustesSoftPlan[] = {
    "ModoEnvio=meUnitario",
    "ConsultaNFSe=0",
    "Identificador=",
    "DetalharServico=1",
    "RequerLogin=1",
    "RequerFraseSecreta=1",
    "RequerChaveAutorizacao=1",
    "RequerChaveAcesso=1",
    "EnviarUnitario=1",
    "CancelarNfse=1",
    "SubstituirNfse=1",
    "GerarToken=1",
    "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",
    "Assinar=RpsGerarNFSe,CancelarNFSe",
    "InfElemento.XmlRps=xmlProcessamentoNfpse",
    "DocElemento.XmlRps=xmlProcessamentoNfpse",
    "InfElemento.CancelarNFSe=xmlCancelamentoNfpse",
    "DocElemento.CancelarNFSe=xmlCancelamentoNfpse",
    "InfElemento.SubstituirNFSe=xmlProcessamentoNfpseSubstituta",
    "DocElemento.SubstituirNFSe=xmlProcessamentoNfpseSubstituta",
    "Validar=0",
};
}  // namespace

std::string TFiscNFSeProviderSoftPlan::ChaveBasica(const std::string& id, const std::string& segredo) {
  // Joins the pair with a colon, converts it to Windows-1252 and encodes the bytes: "a" and "b"
  // give "YTpi". SetHeaders and FormasCredenciais share this method so that both produce the same
  // text.
  return crypto::Base64Encode(texto::Utf8ParaWin1252(id + ":" + segredo));
}

void TFiscNFSeProviderSoftPlan::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  // Applied on top of the base's defaults, so it cannot come before the call above.
  Ajustar(kAjustesSoftPlan);
  // The queries that have no setting of their own.
  auto& s = FConfigGeral.ServicosDisponibilizados;
  s.ConsultarNfse = s.ConsultarDFe = true;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSoftPlan::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // The configured address is checked on its own, before the path is added; afterwards the text
  // would no longer be empty even with no address configured.
  ExigirUrl(url, FConfigGeral.Ambiente);
  // Uses the path, method and content type that were stored last, so the preparing step of this
  // same service must have run just before.
  return std::make_unique<TFiscNFSeXWebserviceSoftPlan>(FAOwner, m, url + FpPath, FpMethod, FpMimeType);
}

// Keeps the route in the provider until CriarWebservice reads it. The three values are replaced
// together, so nothing of an earlier call's route is left in them.
void TFiscNFSeProviderSoftPlan::Rota(const std::string& caminho, const char* mime, const char* metodo) {
  FpPath = caminho;
  FpMethod = metodo;
  FpMimeType = mime;
}

void TFiscNFSeProviderSoftPlan::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // r is the service's own response (the component's of s).
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(static_cast<TNFSeGerarTokenResponse&>(r));
  // The casts rely on the caller passing the response that belongs to the service s; any other
  // type here would be undefined behaviour.
  if (s == TServicoNFSe::ConsultarDFe) return PrepararConsultarDFe(static_cast<TNFSeConsultarDFeResponse&>(r));
  TOwnLayoutProvider::Preparar(s, r);
}
// The counterpart of Preparar: a service taken over there must be taken over here too, or its
// answer would go to the base's handling.
void TFiscNFSeProviderSoftPlan::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(static_cast<TNFSeGerarTokenResponse&>(r));
  if (s == TServicoNFSe::ConsultarDFe) return TratarRetornoConsultarDFe(static_cast<TNFSeConsultarDFeResponse&>(r));
  TOwnLayoutProvider::TratarRetorno(s, r);
}

// Runs the base's substitution with a flag that turns the cancellation steps of this class into
// no-ops, because the substitute document replaces the old note by itself.
void TFiscNFSeProviderSoftPlan::SubstituiNFSe() {
  // A guard whose destructor puts the state back on every way out, exceptions included. The
  // signing flag needs it because PrepararCancelaNFSe switches it off during the substitution; if
  // it stayed off, a later cancellation would go out unsigned.
  struct TRestaura {
    TFiscNFSeProviderSoftPlan& p;
    bool assinar;
    ~TRestaura() {
      p.FConfigAssinar.CancelarNFSe = assinar;
      p.FEmSubstituicao = false;
    }
  } guarda{*this, FConfigAssinar.CancelarNFSe};
  FEmSubstituicao = true;
  TOwnLayoutProvider::SubstituiNFSe();
}

void TFiscNFSeProviderSoftPlan::GerarToken() {
  // The request and the reading of its answer are finished when this returns; what follows works
  // on the stored response and does not touch the token.
  TOwnLayoutProvider::GerarToken();
  // A transport's text may quote the call's address.
  auto& r = FAOwner.WebService().GerarToken;
  // The call's address as the response keeps it: without the grant's values.
  r.ReqUrl = r.ReqUrl.substr(0, r.ReqUrl.find('?'));
  // The grant's values are part of the address, so an error text that quotes it would show them.
  // The loop below masks them in the description and in the correction of each error.
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The encoded form is replaced before the plain one. With a secret "ab%", sent as "ab%25", the
  // reverse order would turn the quoted value into "********25" and leave a remainder.
  for (int i = 0; i < r.Erros().Count(); ++i)
    for (const std::string* s : {&e.WSSenha, &e.WSChaveAcesso, &e.WSFraseSecr})
      if (!s->empty())
        for (const std::string& forma : {provedores::CodificarUrl(*s), *s})
          for (std::string* t : {&r.Erros()[i].Descricao, &r.Erros()[i].Correcao})
            *t = texto::Substituir(*t, forma, "********");
}

// Builds the request for the issue and for the substitution: generates, signs, stores and joins
// the notes. False means that errors are in r and the caller must not set a route.
bool TFiscNFSeProviderSoftPlan::MontarRps(TNFSeWebserviceResponse& r, const char* elemento, int maximo, bool assinar,
                                          bool substituicao) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  else if (n > maximo)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(maximo) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  // Also stops on errors that were in the response before this call, not just on the two checks
  // above.
  if (r.Erros().Count() > 0) return false;
  // The name of the attribute the signature refers to: the configured one when a URI is included,
  // otherwise "ID".
  const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
  std::string lista;
  try {
    for (int i = 0; i < n; ++i) {
      TNotaFiscal& nota = notas.Items(i);
      // Fills nota.XmlRps, which the next line reads, so a note changed by the caller is sent in
      // its current state.
      nota.GerarXML();
      // Line breaks and the old declaration go before signing, since a change to the signed
      // content afterwards would invalidate the signature.
      std::string x = TrocarQuebrasDeLinha(RetirarDeclaracaoXml(nota.XmlRps), "");
      x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
      if (assinar) x = FAOwner.DFe().SSL().Assinar(x, elemento, elemento, {}, {}, {}, id);
      // The note keeps the text exactly as it is sent, signature included, in place of the one
      // GerarXML produced.
      nota.XmlRps = x;
      if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) {
        // Comes before the test of NomeArqRps, the file name under which the text is then written
        // once more.
        nota.GravarXML({}, {}, txmlRPS);
        // The stored RPS is the signed document as sent (it carries no
        // credential but the AEDF number printed on the notes).
        if (!nota.NomeArqRps.empty()) FAOwner.DFe().Gravar(nota.NomeArqRps, x, {}, true);
      }
      lista += x;
    }
  } catch (const std::exception& e) {
    // Only the substitution answers a failure while building; the issue's
    // reaches its caller.
    if (!substituicao) throw;
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    return false;
  }
  // Reached only when every note was built, so a failure halfway does not leave a partial request
  // in the response.
  r.ArquivoEnvio = lista;
  return true;
}

void TFiscNFSeProviderSoftPlan::PrepararEmitir(TNFSeEmiteResponse& r) {
  // The issue signs by the flag of its send mode; the substitution always.
  const bool lote = r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono;
  // Each flag counts for its own mode: a single send with RpsGerarNFSe on is signed even if Rps is
  // off, and a batch looks at Rps alone.
  const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  if (MontarRps(r, "xmlProcessamentoNfpse", r.MaxRps, assinar, false)) Rota("/processamento/notas/processa");
}

void TFiscNFSeProviderSoftPlan::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  // Exactly one note is accepted, since one document replaces one note. The last argument makes a
  // failure while building come back as an error in r instead of an exception.
  if (MontarRps(r, "xmlProcessamentoNfpseSubstituta", 1, true, true)) Rota("/processamento/notas/processa-substituta");
}

void TFiscNFSeProviderSoftPlan::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // Leaves the request text and the route as they are, so the flag has to be tested before the
  // checks below, which would report missing cancellation data.
  if (FEmSubstituicao) {
    // The substitution carries no cancellation request of its own.
    FConfigAssinar.CancelarNFSe = false;
    return;
  }
  const TCancelaSoftPlan x{r.InfCancelamento(), FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAutoriz};
  // Any missing value is recorded in r, and the method ends without a document or a route.
  if (!Conferir<TCancelaSoftPlan>(r, kCancelaExigida, x)) return;
  r.ArquivoEnvio = TagMsg("xmlCancelamentoNfpse", ElementosMsg<TCancelaSoftPlan>(kCancela, x));
  Rota("/cancelamento/notas/cancela");
}

void TFiscNFSeProviderSoftPlan::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // Within a substitution there was no cancellation request: nothing to read.
  if (FEmSubstituicao) {
    // The skipped step has to count as done, as there is no answer here that could set the result.
    r.Sucesso = true;
    return;
  }
  // "identificacao" is the tag the writer fills with the RPS number, and that number is what
  // GuardarNota uses to find the note. The pointer lets the shared method fill this response's own
  // CodigoVerificacao.
  TratarRetornoNota(r, "identificacao", &r.CodigoVerificacao);
}

void TFiscNFSeProviderSoftPlan::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  using provedores::CodificarUrl;
  // The grant's values percent-encoded (a "&" or "=" of a password would cut the query).
  std::string caminho = "/autenticacao/oauth/token?grant_type=password";
  // A password "a&b=c" goes out as "a%26b%3Dc". The user name is encoded the same way.
  for (const auto& [nome, valor] : kConcessao) caminho += "&" + std::string(nome) + "=" + CodificarUrl(e.*valor);
  Rota(caminho, "application/x-www-form-urlencoded");
  // Removes the previous token and errors. TratarRetornoGerarToken does not overwrite the token
  // when the answer has none, so without this an old one would look like the result of this call.
  r.Clear();
}

void TFiscNFSeProviderSoftPlan::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  if (!Conferir<TInfConsultaNFSe>(r, kConsultaExigida, i)) return;
  // Records which of the queries this is, since the response type serves more than one of them.
  r.Metodo = tmConsultarNFSe;
  // The number is text from the caller and becomes one segment of the path, so it is encoded:
  // "12/3" turns into "12%2F3" and does not add a segment.
  FpPath = "/consultas/notas/numero/" + provedores::CodificarUrl(i.NumeroIniNFSe);
  FpMethod = "GET";
}

void TFiscNFSeProviderSoftPlan::PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) {
  // -1 is the mark for not given. 0 passes, and BaixarXmlNota relies on that when the JSON has no
  // identifier.
  if (r.NSU == -1) return (void)r.AdicionarErro("X128", "NSU não informado.");
  const std::string& im = FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun;
  // NSU 15 with the registration "123-45" gives "/consultas/notas/xml/15/12345"; the registration
  // is reduced to its digits.
  Rota("/consultas/notas/xml/" + std::to_string(r.NSU) + "/" + texto::SomenteNumeros(im), "application/xml", "GET");
}

namespace {
// A rough test that both brackets occur somewhere, used to tell a document from a JSON error or
// other text. It does not show that the XML is well-formed.
bool EhXml(const std::string& s) { return s.find('<') != std::string::npos && s.find('>') != std::string::npos; }
using R = TNFSeWebserviceResponse;
using TGuardaResposta = void (*)(R&, const std::string&);
// The note's fields of an answer: the XML's tag, the JSON's name and where
// the answer keeps it.
const std::tuple<const char*, const char*, TGuardaResposta> kNotaRespondida[] = {
    {"codigoVerificacao", "cdVerificacao", [](R& r, const std::string& t) { r.CodigoVerificacao = t; }},
    {"dataEmissao", "dataEmissao", [](R& r, const std::string& t) { r.Data = DataLida(t); }},
    {"dataCancelamento", "dataCancelamento", [](R& r, const std::string& t) { r.DataCanc = DataLida(t); }},
    {"motivoCancelamento", "motivoCancelamento", [](R& r, const std::string& t) { r.DescSituacao = t; }},
};
}  // namespace

void TFiscNFSeProviderSoftPlan::GuardarNota(const TNFSeWebserviceResponse& r, const TFiscXmlNode* raiz) {
  // The number is matched against the RPS numbers of the loaded notes. Without a number no search
  // is made and null is passed on; in both cases the note is loaded from the root's XML and saved.
  SalvarXmlNfse(CarregarXmlNfse(r.NumeroNota.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(r.NumeroNota),
                                raiz->OuterXml()));
}

void TFiscNFSeProviderSoftPlan::LerErroJson(const nlohmann::json& j, TNFSeWebserviceResponse& r) {
  // The keys follow the OAuth error answer: "error" serves as the code and "error_description" as
  // the text.
  r.AdicionarErro(TextoJson(j, "error"), TextoJson(j, "error_description"));
}

void TFiscNFSeProviderSoftPlan::LerMensagensRetorno(const TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                    const std::string&, const std::string& mensagem) {
  // Looks at one direct child with the given name and takes its whole content as the description,
  // without a code. The list name is not used, as these answers have no list around the message.
  if (const TFiscXmlNode* m = Filho(RootNode, mensagem)) Response.AdicionarErro({}, m->Content());
}

// Tells three answers apart: empty, not XML, and XML. The last one holds either a message or the
// note, and the note is stored only when there are no errors.
void TFiscNFSeProviderSoftPlan::TratarRetornoNota(TNFSeWebserviceResponse& r, const char* numero, std::string* proprio) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  if (!EhXml(r.ArquivoRetorno)) {
    try {
      // An answer without angle brackets is expected to be a JSON error. If it is not JSON either,
      // parse throws and the reason is reported as X999.
      LerErroJson(nlohmann::json::parse(r.ArquivoRetorno), r);
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
    return;
  }
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r, "", "message");
    // Errors recorded before this answer also stop here, so the fields below are not filled from a
    // refused request.
    if (r.Erros().Count() > 0) return;
    // The same table serves XML and JSON; here the tag is used and the JSON name is left aside. A
    // date absent from the document becomes the zero date.
    for (const auto& [tag, nome, por] : kNotaRespondida) por(r, Texto(raiz, tag));
    *proprio = r.CodigoVerificacao;
    r.NumeroNota = Texto(raiz, numero);
    GuardarNota(r, raiz);
  });
}

void TFiscNFSeProviderSoftPlan::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  // Looks at the very first character, so a text with white space before the brace is refused as
  // well. The answer itself goes into the error so that the user can see what came back.
  if (r.ArquivoRetorno.empty() || r.ArquivoRetorno[0] != '{')
    return (void)r.AdicionarErro("X212", "Não foi retornado nenhum JSON.", r.ArquivoRetorno);
  try {
    const auto j = nlohmann::json::parse(r.ArquivoRetorno);
    // An answer without a token leaves the field as PrepararGerarToken cleared it. The error
    // fields are read independently, in the next line.
    if (const std::string t = TextoJson(j, "access_token"); !t.empty()) r.Token = t;
    if (const std::string e = TextoJson(j, "error"); !e.empty()) r.AdicionarErro("X999", e, TextoJson(j, "error_description"));
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TFiscNFSeProviderSoftPlan::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  // Tested before parsing, so an HTML page or an array is reported as no JSON instead of as a
  // parse failure.
  if (r.ArquivoRetorno[0] != '{') return (void)r.AdicionarErro("X212", "Não foi retornado nenhum JSON.");
  long long id = 0;
  try {
    const auto j = nlohmann::json::parse(r.ArquivoRetorno);
    // The answer may be a list under "notas" or the note itself. Of a list just the first entry is
    // used; with an empty list the outer object is read as the note.
    const bool lista = j.contains("notas") && j["notas"].is_array() && !j["notas"].empty();
    id = LerNotaJson(lista ? j["notas"][0] : j, r);
    // Called after the fields are read, and inside the try, so that a failure of the second call
    // is reported in r as well.
    BaixarXmlNota(r, id);
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

long long TFiscNFSeProviderSoftPlan::LerNotaJson(const nlohmann::json& nota, TNFSeWebserviceResponse& r) {
  // The second name of each entry applies here, for example "cdVerificacao" where the XML has
  // "codigoVerificacao".
  for (const auto& [tag, nome, por] : kNotaRespondida) por(r, TextoJson(nota, nome));
  r.NumeroNota = TextoJson(nota, "numero");
  // The identifier has to be a JSON integer: 15 is used, while the text "15" gives 0 like an
  // absent one.
  return nota.contains("id") && nota["id"].is_number_integer() ? nota["id"].get<long long>() : 0;
}

void TFiscNFSeProviderSoftPlan::BaixarXmlNota(TNFSeWebserviceResponse& r, long long id) {
  // A second call, by the note's identifier (0 when the answer has none);
  // one beyond the NSU's range is not sent.
  if (id < INT32_MIN || id > INT32_MAX) return;
  // This is the component's own response for that service, so what an earlier query left in it is
  // lost.
  auto& d = FAOwner.WebService().ConsultarDFe;
  d.Clear();
  // Set after Clear, which would wipe it. The range check above makes the narrowing to int
  // lossless.
  d.NSU = static_cast<int>(id);
  // Runs the complete service, which replaces the stored route and, on a good answer, loads and
  // saves the note through TratarRetornoConsultarDFe.
  ConsultarDFe();
  // On success the XML takes the place of the JSON as the answer the caller sees. Otherwise the
  // JSON stays, and the errors of the second call remain in its own response.
  if (d.Sucesso && d.Erros().Count() == 0) r.ArquivoRetorno = d.ArquivoRetorno;
}

void TFiscNFSeProviderSoftPlan::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  if (!EhXml(r.ArquivoRetorno)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // Nothing but the document is taken from this answer: NumeroNota is not filled here, so
    // GuardarNota searches for a loaded note only if the response already had a number.
    if (raiz) GuardarNota(r, raiz);
  });
}

}  // namespace quinvo::nfse
