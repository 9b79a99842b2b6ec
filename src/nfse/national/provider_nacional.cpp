/*
 * Talks to the national NFS-e REST API: it turns a request into a path, an HTTP verb and, where
 * needed, a packed JSON body, and reads the JSON answer back into responses and notes. The
 * preparing methods leave FPath and FMethod for CriarWebservice, which joins them to the
 * configured URL, so they must run first. Emission and event sending differ: AjustarArquivoEnvio
 * sets both while it packs the XML. TratarRetorno parses the answer, gathers its messages and
 * passes the JSON to the reader for the service; the DANFSE answer is taken out before that
 * parsing.
 */
#include "nfse/national/provider_nacional.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/danfse.h"
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/json_messages.h"
#include "nfse/national/packing.h"
#include "platform/base/convert.h"
#include "platform/base/session_date.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using nlohmann::json;

namespace {

// A 50-digit access key, a DPS identifier of letters and digits: what may go
// into a URL path.
bool ChaveValida(const std::string& k) { return k.size() == 50 && texto::SomenteDigitos(k); }
// An empty id passes this test, so the caller checks for emptiness first. The cast is needed
// because std::isalnum is undefined for negative values, which non-ASCII bytes give where char is
// signed.
bool IdDpsValido(const std::string& id) {
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// An ISO 8601 date-time of an answer: zero when empty; a text that is no
// date-time is the converter's error, which ends the reading (X999).
dfe::TDateTime DataIso(const std::string& t) {
  if (text::Trim(t).empty()) return {};
  return dfe::texto::TextoParaDataHora(t);
}

std::string SemQuebras(const std::string& s) { return TrocarQuebrasDeLinha(s, ""); }

// A packed document of an answer: Base64 of GZip; a value that already is
// XML is taken as it is.
std::string Documento(const std::string& v) {
  // An absent member arrives here as an empty text and stays empty, which the caller reports as no
  // note returned.
  if (v.empty()) return {};
  // "<" is outside the Base64 alphabet, so one occurrence is enough to tell markup from a packed
  // value.
  if (v.find('<') != std::string::npos) return v;
  return DescompactarBase64(v);
}

// Decides SucessoCanc when an event is read. Types outside this list, the request for a
// cancellation analysis among them, do not count as a cancellation.
bool Cancela(TtpEvento t) {
  return t == teCancelamento || t == teCancelamentoSubstituicao || t == teCancelamentoDeferido ||
         t == teCancelamentoPorOficio;
}

}  // namespace

// Turns escaped angle brackets inside values into square ones, whether escaped once or twice: 5
// &lt; 7 and 5 &amp;lt; 7 both become 5 [ 7. Real tags use bare brackets and are not touched, so
// the result still parses as the same tree.
std::string TrocarMenorMaiorPorColchetes(std::string s) {
  for (auto [de, para] : {std::pair{"&amp;lt;", "["}, {"&amp;gt;", "]"}, {"&lt;", "["}, {"&gt;", "]"}})
    s = texto::Substituir(s, de, para);
  return s;
}

// ---- REST client -----------------------------------------------------------


std::string TFiscNFSeXWebservicePadraoNacional::TratarXmlRetornado(const std::string& aXML) {
  // A PDF leaves before the UTF-8 repair, which would replace its binary bytes and ruin the file.
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  // Invalid UTF-8 sequences become U+FFFD.
  std::string t;
  for (size_t i = 0; i < aXML.size();) {
    char32_t ch = 0;
    const size_t n = codec::Utf8SequenceAt(aXML, i, ch);
    // A length of zero marks a byte that starts no valid sequence. That byte alone is replaced and
    // the scan resumes at the next one, so the valid text after a bad byte is kept.
    if (n == 0) {
      t += "\xEF\xBF\xBD";
      ++i;
    } else {
      t.append(aXML, i, n);
      i += n;
    }
  }
  // The trimmed copy serves the test alone; the answer goes on untrimmed. Just the first and last
  // characters are compared, so malformed JSON inside matching brackets passes here and is
  // reported by the parser in TratarRetorno.
  const std::string a = texto::TrimFisc(t);
  if (!a.empty() && ((a.front() == '{' && a.back() == '}') || (a.front() == '[' && a.back() == ']'))) return t;
  // The members in the order the national answers hold them.
  using ordenado = nlohmann::ordered_json;
  // Any other text, such as an HTML error page, is wrapped as an answer with one error whose
  // description is the whole text, so the JSON readers see a refusal instead of a parse failure.
  // The UTF-8 repair above has to come first, because dump() throws on invalid UTF-8 by default.
  const ordenado erro = {{"mensagem", ""}, {"codigo", "E9999"}, {"descricao", t}, {"complemento", ""}};
  const ordenado j = {{"tipoAmbiente", ""},   {"versaoAplicativo", ""}, {"dataHoraProcessamento", ""},
                      {"idDps", ""},          {"chaveAcesso", ""},      {"nfseXmlGZipB64", ""},
                      {"erros", ordenado::array({erro})}};
  return j.dump();
}

// ---- provider --------------------------------------------------------------

void TFiscNFSeProviderPadraoNacional::Configuracao() {
  // The base settings are loaded first, so that the national values below replace them and not the
  // reverse.
  TFiscNFSeProviderProprio::Configuracao();
  const std::string v = VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao());
  auto& g = FConfigGeral;
  g.Layout = loPadraoNacional;
  g.QuebradeLinha = "\\n";
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaJson;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarNfseChave = s.ConsultarRps = s.EnviarEvento = s.ConsultarEvento = s.ConsultarDFe =
      s.ConsultarParam = s.ObterDANFSE = true;
  g.Particularidades.AtendeReformaTributaria = true;
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = v;
  FConfigWebServices.AtribVerLote = "versao";
  SetXmlNameSpace(kNameSpaceNFSeNacional);
  FConfigMsgDados.UsarNumLoteConsLote = false;
  // Built as for every provider; the national REST client sends no header.
  FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
  // These names are used again in PrepararEmitir, where the signer receives the document element
  // and the element inside it that carries the information. They must match what the XML generator
  // writes.
  FConfigMsgDados.XmlRps.InfElemento = "infDPS";
  FConfigMsgDados.XmlRps.DocElemento = "DPS";
  FConfigMsgDados.EnviarEvento.InfElemento = "infPedReg";
  FConfigMsgDados.EnviarEvento.DocElemento = "pedRegEvento";
  FConfigAssinar.RpsGerarNFSe = true;
  FConfigAssinar.EnviarEvento = true;
  SetNomeXSD("***");
  // These names start from the configured layout version. ValidarSchema renames the emission and
  // event schemas when the version for the environment is another, and finds them by the prefixes
  // used here, so prefix and test must change together.
  FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarNFSe = FConfigSchemas.ConsultarNFSeRps =
      FConfigSchemas.ConsultarEvento = "DPS_v" + v + ".xsd";
  FConfigSchemas.EnviarEvento = "pedRegEvento_v" + v + ".xsd";
}

// Works out the layout version in force for the selected environment from that environment's
// VersaoNT, with the configured version handed along. The schema folder, the schema names and the
// versao attribute of an event request all take it from here, so the three agree.
std::string TFiscNFSeProviderPadraoNacional::VersaoXMLAmbiente() {
  const bool prod = FAOwner.ConfiguracoesNFSe().WebServices().Ambiente == dfe::taProducao;
  bool ok = false;
  const auto nt = StrToVersaoNTPadraoNacional(
      ok, prod ? FConfigWebServices.Producao.VersaoNT : FConfigWebServices.Homologacao.VersaoNT);
  return VersaoDPSPorNT(nt, VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao()));
}

std::string TFiscNFSeProviderPadraoNacional::GetSchemaPath() {
  std::string p = TFiscNFSeProviderProprio::GetSchemaPath();
  const std::string v = VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao());
  const std::string va = VersaoXMLAmbiente();
  if (va != v) {
    // Swaps the last folder of the path for the environment's version. With the version 1.01,
    // Schemas/1.00/ loses its final slash, is cut back to Schemas/ and becomes Schemas/1.01/. The
    // base path therefore has to end in a separator, or pop_back would remove a character of the
    // folder name.
    p.pop_back();
    p = p.substr(0, p.find_last_of("/\\") + 1) + va + "/";
  }
  // The schemas are kept apart by environment, in a last folder under the version, and the path
  // ends without a separator.
  return p + (FAOwner.ConfiguracoesNFSe().WebServices().Ambiente == dfe::taProducao ? "Producao" : "Homologacao");
}

namespace {

// The special regimes in the one-digit codes of the national layout, with
// their captions.
struct TRegimeNacional {
  TnfseRegimeEspecialTributacao value;
  std::string_view code, descricao;
};
// The code, the caption and the reverse lookup all read this table, so a new regime takes one line
// here. The codes are not consecutive: 6 is followed by 9, so the position of a row must not be
// used as its code.
constexpr TRegimeNacional kRegimesNacionais[] = {
    {retNenhum, "0", "0 - Nenhum"},
    {retCooperativa, "1", "1 - Cooperativa"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
    {retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
    {retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
    {retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
    {retOutros, "9", "9 - Outros"},
};

}  // namespace

std::string TFiscNFSeProviderPadraoNacional::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimesNacionais)
    if (r.value == v) return std::string(r.code);
  // A regime without a row has no national code, and the caller gets an empty text instead of a
  // substitute.
  return {};
}

std::string TFiscNFSeProviderPadraoNacional::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimesNacionais)
    if (r.value == v) return std::string(r.descricao);
  return {};
}

// Looks for an exact match of the code. An unknown text gives retNenhum, the same value as code
// "0", so the caller must look at ok to tell the two apart.
TnfseRegimeEspecialTributacao TFiscNFSeProviderPadraoNacional::StrToRegimeEspecialTributacao(bool& ok,
                                                                                               std::string_view s) {
  ok = false;
  for (const auto& r : kRegimesNacionais)
    if (r.code == s) {
      ok = true;
      return r.value;
    }
  return retNenhum;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderPadraoNacional::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_PadraoNacional>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderPadraoNacional::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_PadraoNacional>(nfse, *this);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderPadraoNacional::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // The switch to JSON happens at the transport level: the DPS and the event request are still XML
  // documents, packed into one JSON member by AjustarArquivoEnvio.
  if (url.empty())
    throw dfe::EFiscDFeException(FConfigGeral.Ambiente == dfe::taHomologacao
                                     ? "Não informado a URL de Homologação, favor entrar em contato com a "
                                       "Prefeitura ou Provedor."
                                     : "Não informado a URL de Produção, favor entrar em contato com a Prefeitura "
                                       "ou Provedor.");
  // FPath is appended with no separator, so a path has to bring its own leading slash. Path and
  // verb are read at this moment; changing them afterwards does not reach a client already built.
  return std::make_unique<TFiscNFSeXWebservicePadraoNacional>(FAOwner, m, url + FPath, FMethod, "application/json");
}

void TFiscNFSeProviderPadraoNacional::ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) {
  // The queries have no XML to check: what they put in ArquivoEnvio is the request path.
  if (m != tmGerar && m != tmEnviarEvento) return;
  const std::string va = VersaoXMLAmbiente();
  // A name is rewritten just when it still starts with the national prefix, so a schema name set
  // differently is respected. The new name keeps the prefix, and repeating the call is harmless.
  // The names must be settled before the base class validates with them.
  if (FConfigSchemas.GerarNFSe.rfind("DPS_v", 0) == 0) FConfigSchemas.GerarNFSe = "DPS_v" + va + ".xsd";
  if (FConfigSchemas.EnviarEvento.rfind("pedRegEvento_v", 0) == 0)
    FConfigSchemas.EnviarEvento = "pedRegEvento_v" + va + ".xsd";
  TFiscNFSeProviderProprio::ValidarSchema(r, m);
}

std::string TFiscNFSeProviderPadraoNacional::AjustarArquivoEnvio(const std::string& xml, TMetodo m) {
  // A query's text passes through unchanged, with the path and verb its preparation set left
  // alone.
  if (m != tmGerar && m != tmEnviarEvento) return xml;
  // The JSON body can be put together by plain concatenation because Base64 has no character that
  // JSON must escape. Line breaks go before packing, as the packed bytes can no longer be edited.
  const std::string pacote = CompactarGZipBase64(SemQuebras(xml));
  FMethod = "POST";
  if (m == tmGerar) {
    FPath = "/nfse";
    return "{\"dpsXmlGZipB64\":\"" + pacote + "\"}";
  }
  // FChave was checked as 50 digits and stored by PrepararEnviarEvento, which must have run for
  // this same request; otherwise the path would name another note or none.
  FPath = "/nfse/" + FChave + "/eventos";
  return "{\"pedidoRegistroEventoXmlGZipB64\":\"" + pacote + "\"}";
}

// Chooses the preparation by service and works on the component's own response object for it. A
// failed check records an error and returns before FPath and FMethod are assigned, so they may
// still hold the values of an earlier request.
void TFiscNFSeProviderPadraoNacional::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
    case TServicoNFSe::EnviarEvento: return PrepararEnviarEvento(w.EnviarEvento);
    case TServicoNFSe::ConsultarEvento: return PrepararConsultarEvento(w.ConsultarEvento);
    case TServicoNFSe::ConsultaNFSeporRps: {
      auto& c = w.ConsultaNFSeporRps;
      // The full DPS identifier wins over NumeroRps, which is the fallback and must then hold an
      // identifier too, since either one goes straight into the path.
      const std::string id = !c.idRps.empty() ? c.idRps : c.NumeroRps;
      if (id.empty()) return (void)c.AdicionarErro("X126", "Chave da DPS não informada.");
      if (!IdDpsValido(id)) return (void)c.AdicionarErro("X126", "Chave da DPS inválida: " + id);
      FPath = FPathDps + id;
      // A GET has no body, so the path itself is kept as the text sent.
      c.ArquivoEnvio = FPath;
      FMethod = "GET";
      return;
    }
    case TServicoNFSe::ConsultaNFSe: {
      auto& c = w.ConsultaNFSe;
      // Only the query by access key is served; the other kinds are refused
      // as by every provider of its own layout.
      if (c.InfConsultaNFSe().tpConsulta != tcPorChave) return TFiscNFSeProviderProprio::Preparar(s, r);
      const std::string& k = c.InfConsultaNFSe().ChaveNFSe;
      if (k.empty()) return (void)c.AdicionarErro("X118", "Chave da NFSe não informada.");
      // The check protects the path as well as the query: a key with a slash or a question mark
      // would address another resource.
      if (!ChaveValida(k)) return (void)c.AdicionarErro("X118", "Chave da NFSe inválida: " + k);
      c.Metodo = tmConsultarNFSePorChave;
      FPath = "/nfse/" + k;
      c.ArquivoEnvio = FPath;
      FMethod = "GET";
      return;
    }
    case TServicoNFSe::ConsultarDFe: {
      auto& c = w.ConsultarDFe;
      // A key takes precedence: the events of that note are asked for, and the NSU and CNPJ are
      // ignored.
      if (!c.ChaveNFSe.empty()) {
        if (!ChaveValida(c.ChaveNFSe)) return (void)c.AdicionarErro("X118", "Chave da NFSe inválida: " + c.ChaveNFSe);
        FPath = "/NFSe/" + c.ChaveNFSe + "/Eventos";
      } else {
        // An empty CNPJ is allowed and leaves the parameter out. A filled one must have 14
        // characters and already be equal to its normalised form; a text that normalising would
        // change is refused, not corrected.
        if (!c.Cnpj.empty() && !(c.Cnpj.size() == 14 && texto::LetrasENumerosMaiusculas(c.Cnpj) == c.Cnpj))
          return (void)c.AdicionarErro("X130", "CNPJ inválido: " + c.Cnpj);
        // The NSU goes in as a plain number: 120 without a CNPJ gives /DFe/120.
        FPath = "/DFe/" + std::to_string(c.NSU) + (c.Cnpj.empty() ? std::string() : "?cnpjConsulta=" + c.Cnpj);
      }
      c.ArquivoEnvio = FPath;
      FMethod = "GET";
      return;
    }
    case TServicoNFSe::ConsultarParam: return PrepararConsultarParam(w.ConsultarParam);
    case TServicoNFSe::ObterDANFSE: {
      auto& c = w.ObterDANFSE;
      if (c.ChaveNFSe.empty()) return (void)c.AdicionarErro("X118", "Chave da NFSe não informada.");
      if (!ChaveValida(c.ChaveNFSe)) return (void)c.AdicionarErro("X118", "Chave da NFSe inválida: " + c.ChaveNFSe);
      FPath = "/danfse/" + c.ChaveNFSe;
      c.ArquivoEnvio = FPath;
      FMethod = "GET";
      return;
    }
    default: TFiscNFSeProviderProprio::Preparar(s, r);
  }
}

void TFiscNFSeProviderPadraoNacional::PrepararConsultarEvento(TNFSeConsultarEventoResponse& c) {
  if (c.ChaveNFSe.empty()) return (void)c.AdicionarErro("X118", "Chave da NFSe não informada.");
  if (!ChaveValida(c.ChaveNFSe)) return (void)c.AdicionarErro("X118", "Chave da NFSe inválida: " + c.ChaveNFSe);
  // The event code becomes a path segment just in the two narrower queries; the query for all
  // events of a note does not use it.
  const std::string digitos = CodigoEvento(c.tpEvento);
  // The sequence number is tested before the type: a query with one always
  // asks for that one event.
  char seq[16];
  // The path takes the number in three digits, so 1 becomes 001. The buffer has room for the
  // longest int with its sign.
  std::snprintf(seq, sizeof seq, "%03d", c.nSeqEvento);
  if (c.nSeqEvento != 0) {
    // The kind is remembered for TratarRetornoConsultarEvento, where 3 means one more Base64 layer
    // to remove. The other two kinds are read alike, and the value must belong to the query being
    // answered.
    FpTipoConsultaEvento = 3;
    FPath = "/nfse/" + c.ChaveNFSe + "/eventos/" + digitos + "/" + seq;
  } else if (c.tpEvento == teNenhum) {
    FpTipoConsultaEvento = 1;
    FPath = "/nfse/" + c.ChaveNFSe + "/eventos";
  } else {
    FpTipoConsultaEvento = 2;
    FPath = "/nfse/" + c.ChaveNFSe + "/eventos/" + digitos;
  }
  c.ArquivoEnvio = FPath;
  FMethod = "GET";
}

void TFiscNFSeProviderPadraoNacional::PrepararConsultarParam(TNFSeConsultarParamResponse& c) {
  const std::string d = texto::SomenteNumeros(c.CodigoServico);
  // Cuts a piece of the service code, or gives an empty one when the code is too short, because
  // substr throws when it starts beyond the end.
  auto parte = [&](size_t ini, size_t n) { return ini < d.size() ? d.substr(ini, n) : std::string(); };
  const std::string codigo = parte(0, 2) + "." + parte(2, 2) + "." + parte(4, 2) + "." + parte(6, 3);
  const auto dc = DecodeDateTime(c.Competencia);
  char comp[16];
  // The path carries the period as day-month-year: 1 March 2025 becomes 01-03-2025.
  std::snprintf(comp, sizeof comp, "%02d-%02d-%04d", dc.month, dc.day, dc.year);
  const std::string base = "/parametrizacao/" + std::to_string(c.CodigoMunicipio);
  // The benefit number goes into the path: digits only.
  if (c.tpParamMunic == pmBeneficios && !texto::SomenteDigitos(c.NumeroBeneficio))
    return (void)c.AdicionarErro("X123", "Número do benefício inválido: " + c.NumeroBeneficio);
  switch (c.tpParamMunic) {
    case pmAliquota: FPath = base + "/" + codigo + "/" + comp + "/aliquota"; break;
    case pmHistoricoAliquota: FPath = base + "/" + codigo + "/historicoaliquotas"; break;
    case pmConvenio: FPath = base + "/convenio"; break;
    case pmRegimesEspeciais: FPath = base + "/" + codigo + "/" + comp + "/regimes_especiais"; break;
    case pmRetencoes: FPath = base + "/" + comp + "/retencoes"; break;
    case pmBeneficios: FPath = base + "/" + c.NumeroBeneficio + "/" + comp + "/beneficio"; break;
    // A kind with no path of its own clears the field, so the path of an earlier request is not
    // sent again.
    default: FPath.clear(); break;
  }
  c.ArquivoEnvio = FPath;
  FMethod = "GET";
}

void TFiscNFSeProviderPadraoNacional::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (notas.Count() == 0) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (notas.Count() > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de DPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " DPS)" +
                                " excedido. Quantidade atual: " + std::to_string(notas.Count()));
  // The count includes errors recorded in this response before the call, so nothing is generated
  // or signed on top of an earlier failure.
  if (r.Erros().Count() > 0) return;
  const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
  std::string msg;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& n = notas.Items(i);
    n.GerarXML();
    // Breaks are taken out before signing. AjustarArquivoEnvio strips them again when it packs,
    // and removing one from content already signed would change its digest and invalidate the
    // signature.
    n.XmlRps = SemQuebras(IncluirDeclaracaoUtf8(n.XmlRps));
    // Batch modes follow the Rps flag; the automatic and unitary modes follow RpsGerarNFSe, which
    // Configuracao turns on. A note sent in any other mode is left unsigned.
    const bool assinar = (FConfigAssinar.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
                         (FConfigAssinar.RpsGerarNFSe && (r.ModoEnvio == meAutomatico || r.ModoEnvio == meUnitario));
    // A DPS that cannot be signed ends the emission with the signer's
    // exception.
    if (assinar) {
      n.XmlRps = FAOwner.DFe().SSL().Assinar(n.XmlRps, FConfigMsgDados.XmlRps.DocElemento,
                                             FConfigMsgDados.XmlRps.InfElemento, {}, {}, {}, id);
      r.ArquivoEnvio = n.XmlRps;
    }
    // Saved after the signing step, so the stored file holds the same text that is added to the
    // request.
    SalvarXmlRps(n);
    msg += n.XmlRps;
  }
  // The request is the XML of the notes joined in list order, and replaces the single note put
  // there inside the loop.
  r.ArquivoEnvio = msg;
}

void TFiscNFSeProviderPadraoNacional::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  auto& p = r.InfEvento().pedRegEvento;
  if (p.chNFSe.empty()) r.AdicionarErro("X118", "Chave da NFSe não informada.");
  else if (!ChaveValida(p.chNFSe)) r.AdicionarErro("X118", "Chave da NFSe inválida: " + p.chNFSe);
  if (r.Erros().Count() > 0) return;
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  // The length of this text decides the author's element further down: 14 characters or more are
  // written as CNPJAutor, fewer as CPFAutor, so an 11-digit CPF takes the second.
  const std::string autor = texto::LetrasENumerosMaiusculas(cfg.Geral().Emitente.CNPJ);
  // The published request carries its order number, and its Id ends with
  // it: "PRE" + key + event code + the number in three digits.
  if (p.nPedRegEvento <= 0) p.nPedRegEvento = 1;
  // The remainder keeps the number within three digits: 1 gives 001 and 1002 gives 002. The same
  // text is used in the Id and in nPedRegEvento, so the two cannot differ.
  char num[8];
  std::snprintf(num, sizeof num, "%03d", p.nPedRegEvento % 1000);
  const std::string codigo = CodigoEvento(p.tpEvento);
  // Kept without the "PRE" prefix, which is added where the Id attribute is written; the bare form
  // names the saved file. The event code starts right after the 50 digits of the key, the place
  // where TratarRetornoEvento looks for it in an answer.
  p.ID = p.chNFSe + codigo + num;
  // Text values carry the escapes of "&", "<" and ">" only; quotes stand as
  // they are inside an element's text.
  const auto esc = [](const std::string& s) {
    // Built in one pass over the source, so the "&" of an escape just written is not escaped a
    // second time.
    std::string o;
    o.reserve(s.size());
    for (const char c : s) {
      if (c == '&') o += "&amp;";
      else if (c == '<') o += "&lt;";
      else if (c == '>') o += "&gt;";
      else o += c;
    }
    return o;
  };
  // The group is named by the event's code (an event without one names none).
  const std::string elemento = tpEventoToStr(p.tpEvento);
  std::string grupo = "<" + elemento + "><xDesc>" + tpEventoToDesc(p.tpEvento) + "</xDesc>";
  // The listed events add a reason to the description, and a substitution also names the replacing
  // note. The others send the description alone.
  switch (p.tpEvento) {
    case teCancelamento:
    case teAnaliseParaCancelamento:
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario:
      grupo += "<cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo>";
      break;
    case teCancelamentoSubstituicao: {
      char m[8];
      // A substitution writes its reason in two digits, so 1 becomes 01, while the events above
      // write the bare number.
      std::snprintf(m, sizeof m, "%02d", p.cMotivo);
      grupo += std::string("<cMotivo>") + m + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo><chSubstituta>" +
               esc(p.chSubstituta) + "</chSubstituta>";
      break;
    }
    default: break;
  }
  grupo += "</" + elemento + ">";
  // The offset is asked for the issuer's state at the event's own date, not at the present one,
  // since a state's offset can change over time.
  const std::string dh = dfe::FiscUtil::DateTime::DateTimeToISOComFuso(p.dhEvento, dfe::FiscUtil::DateTime::FusoHorarioDaUF(cfg.WebServices().UF(), p.dhEvento));
  // The request is written by hand in a fixed element order, with the event's group last. The free
  // texts go through esc; the key was checked as digits, and the numbers come from formatting.
  std::string x = "<pedRegEvento xmlns=\"" + FConfigMsgDados.EnviarEvento.xmlns + "\" versao=\"" +
                  VersaoXMLAmbiente() + "\"><infPedReg Id=\"PRE" + p.ID + "\"><tpAmb>" + std::to_string(p.tpAmb) +
                  "</tpAmb><verAplic>" + esc(p.verAplic) + "</verAplic><dhEvento>" + dh + "</dhEvento>" +
                  (autor.size() >= 14 ? "<CNPJAutor>" + autor + "</CNPJAutor>" : "<CPFAutor>" + autor + "</CPFAutor>") +
                  "<chNFSe>" + p.chNFSe + "</chNFSe><nPedRegEvento>" + num + "</nPedRegEvento>" + grupo +
                  "</infPedReg></pedRegEvento>";
  r.ArquivoEnvio = SemQuebras("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x);
  // Stored for AjustarArquivoEnvio, which needs the key for the path but receives just the XML.
  FChave = p.chNFSe;
  r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio, p.dhEvento);
}

namespace {
// A message's code, description and correction: the capitalised members,
// else the lower-case ones; a refusal without a code is a refusal all the
// same, and one with neither code nor description has its "mensagem".
constexpr TChavesMensagemJson kChavesNacional[] = {{"Codigo", "Descricao", "Complemento", true},
                                                   {"codigo", "descricao", "complemento", true},
                                                   {"Codigo", "Mensagem", "Complemento", true},
                                                   {"codigo", "mensagem", "complemento", true}};
}  // namespace

// Each message is an object (any other value is the JSON library's type
// error, which the answer's reader reports); one whose members none of the
// key sets names keeps its whole text as its description, so that no
// refusal is lost.
void TFiscNFSeProviderPadraoNacional::LerMensagemJson(const json& o, std::string& cod, std::string& desc,
                                                      std::string& comp) {
  (void)o.get<json::object_t>();
  LerChavesMensagemJson(o, kChavesNacional, cod, desc, comp);
  // A refusal sent without a code keeps its whole text; an object with no
  // member that says anything is no message.
  const bool diz_algo = std::any_of(o.begin(), o.end(), [](const json& v) {
    // A null or an empty text says nothing, while a number, a false or an empty list does. An
    // object holding an empty code and a null description is therefore dropped, but one with an
    // unknown member and a value is kept.
    return !v.is_null() && !(v.is_string() && v.get_ref<const std::string&>().empty());
  });
  if (cod.empty() && desc.empty() && diz_algo) desc = o.dump();
}

void TFiscNFSeProviderPadraoNacional::LerMensagensJson(const json& j, TNFSeWebserviceResponse& r) {
  // The shared reader finds the message lists and calls back for each message, which is how the
  // national key names are applied. The DANFSE answer uses this method as well.
  LerListasMensagensJson(j, r, [this](const json& o, std::string& cod, std::string& desc, std::string& comp) {
    LerMensagemJson(o, cod, desc, comp);
  });
}

void TFiscNFSeProviderPadraoNacional::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // Handled first because this answer may be a PDF, which the JSON parser below would refuse. Its
  // reader also receives an empty answer, as the test for one comes later.
  if (s == TServicoNFSe::ObterDANFSE) return TratarRetornoObterDANFSE(FAOwner.WebService().ObterDANFSE);
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  // The query by key asked for the printed form: a PDF answer is stored as
  // one; anything else is read as the service's messages below.
  if (s == TServicoNFSe::ConsultaNFSe) {
    const auto& i = FAOwner.WebService().ConsultaNFSe.InfConsultaNFSe();
    if (i.tpRetorno == trPDF && r.ArquivoRetorno.rfind("%PDF-", 0) == 0)
      return (void)GravarPdfNFSe(FAOwner, r, i.ChaveNFSe, r.ArquivoRetorno);
  }
  // A text that is no JSON, or JSON that is no object: the queries (by DPS,
  // by key, the distribution, the parameters), the event and the event
  // query report the parser's message as their error; the emission ends
  // with it (its own error type never leaves the component).
  json j;
  try {
    // Parsing succeeds for any JSON value, so the conversion after it is there to throw when the
    // value is no object; its result is not used.
    j = json::parse(r.ArquivoRetorno);
    (void)j.get<json::object_t>();
  } catch (const json::exception& e) {
    if (s == TServicoNFSe::ConsultaNFSeporRps || s == TServicoNFSe::ConsultaNFSe ||
        s == TServicoNFSe::ConsultarDFe || s == TServicoNFSe::ConsultarParam ||
        s == TServicoNFSe::EnviarEvento || s == TServicoNFSe::ConsultarEvento)
      return (void)r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    throw EFiscNFSeException(e.what());
  }
  try {
    LerMensagensJson(j, r);
    // Success is judged by the messages of the service, before the reader for the service runs. A
    // refusal does not skip that reader, so the processing date and identifiers that come with it
    // are still stored.
    r.Sucesso = r.Erros().Count() == 0;
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite, j);
      case TServicoNFSe::EnviarEvento: return TratarRetornoEnviarEvento(w.EnviarEvento, j);
      case TServicoNFSe::ConsultarEvento: return TratarRetornoConsultarEvento(w.ConsultarEvento, j);
      case TServicoNFSe::ConsultarDFe: return TratarRetornoConsultarDFe(w.ConsultarDFe, j);
      case TServicoNFSe::ConsultaNFSeporRps:
        r.Data = DataIso(TextoJson(j, "dataHoraProcessamento"));
        // For this query idNota takes the access key of the note, while TratarRetornoEmitir puts
        // the DPS identifier in the same field.
        r.idNota = TextoJson(j, "chaveAcesso");
        return;
      case TServicoNFSe::ConsultaNFSe: {
        r.Data = DataIso(TextoJson(j, "dataHoraProcessamento"));
        // Both forms are accepted here, packed or plain XML, unlike in the emission, where plain
        // markup is left unread.
        const std::string x = TrocarMenorMaiorPorColchetes(Documento(TextoJson(j, "nfseXmlGZipB64")));
        if (x.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        dfe::TFiscXmlDocument d;
        d.LoadFromXml(x);
        r.XmlRetorno() = x;
        // The DPS number inside the returned document ties it to a note in the component's list.
        const std::string dps = Texto(Filho(Filho(Filho(d.Root(), "infNFSe"), "DPS"), "infDPS"), "nDPS");
        TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(dps), d.Root()->OuterXml());
        SalvarXmlNfse(n);
        return;
      }
      case TServicoNFSe::ConsultarParam: return TratarRetornoConsultarParam(w.ConsultarParam, j);
      default: return;
    }
  } catch (const std::exception& e) {
    // Collects whatever the readers throw, such as bad Base64, data that does not inflate, a wrong
    // JSON type or an invalid date. Values stored before the failure stay in the response.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoEmitir(TNFSeEmiteResponse& r, const json& j) {
  r.Data = DataIso(TextoJson(j, "dataHoraProcessamento"));
  r.idNota = TextoJson(j, "idDPS");
  // The member is spelled in two ways; the second spelling, which TratarXmlRetornado also writes,
  // is read when the first is empty.
  if (r.idNota.empty()) r.idNota = TextoJson(j, "idDps");
  // The access key travels in Link here, because idNota is taken by the DPS identifier.
  r.Link = TextoJson(j, "chaveAcesso");
  const std::string v = TextoJson(j, "nfseXmlGZipB64");
  // Only a packed document is the authorised note; a text that already is
  // markup is no answer of the issuing service and is not read.
  if (v.empty() || v.find('<') != std::string::npos) return;
  const std::string x = TrocarMenorMaiorPorColchetes(DescompactarBase64(v));
  if (x.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(x);
  const dfe::TFiscXmlNode* inf = Filho(d.Root(), "infNFSe");
  std::string chave, dps;
  if (inf) {
    // The attribute may be missing, and then the key is empty. CodigoVerificacao is still assigned
    // below, so a value from an earlier emission does not remain.
    auto* a = inf->Attributes().Items("Id");
    chave = RemoverPrefixoChave(a ? a->Content() : std::string());
    r.NumeroNota = Texto(inf, "nNFSe");
    // The date in the document replaces the one read from the JSON above, which stays when infNFSe
    // is missing.
    r.Data = DataHora(inf, "dhProc");
    dps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
  }
  r.CodigoVerificacao = chave;
  r.XmlRetorno() = x;
  TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(dps), d.Root()->OuterXml());
  SalvarXmlNfse(n);
  r.NomeArq = n.NomeArq;
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoConsultarParam(TNFSeConsultarParamResponse& r, const json& j) {
  // This service dates its answer day/month/year (the time that may follow
  // is not kept); a text that is no such date is the converter's error,
  // which ends the reading.
  r.Data = {};
  if (const std::string dh = TextoJson(j, "dataHoraProcessamento"); !dh.empty()) {
    const Date d = DatePart(convert::ParseDateTime(dh, "dataHoraProcessamento"));
    r.Data = dfe::EncodeDateTime(d.year, d.month, d.day);
  }
  auto& l = r.Parametros;
  // The response object belongs to the component and can be used again, so the lines of an earlier
  // query are removed before new ones are added.
  l.clear();
  // A line's date: read as an ISO 8601 date and written with the session's
  // short date format, the time after it when it is not midnight.
  auto data = [](const std::string& t) -> std::string {
    if (text::Trim(t).empty()) return "";
    const DateTimeParts p = DecodeDateTime(DataIso(t));
    std::string s = convert::FormatSessionShortDate(Date{p.year, p.month, p.day});
    // A midnight time is taken as a plain date: 2024-01-01T00:00:00 shows just the date, while
    // 2024-01-01T10:30:00 has 10:30:00 after it. In the pattern, nn stands for minutes.
    if (p.hour || p.minute || p.second) s += " " + FormatDateTimePattern(p, "hh:nn:ss");
    return s;
  };
  // A missing array or object counts as empty or absent; a member of
  // another kind, or an element of an array that is no object, is the JSON
  // library's type error, which ends the reading.
  auto lista = [](const json& o, const char* nome) -> const json& {
    // Static, because the function returns a reference and needs an empty array that outlives the
    // call.
    static const json vazio = json::array();
    auto it = o.find(nome);
    if (it == o.end() || it->is_null()) return vazio;
    // The conversion is made for its exception, not its value: on a member that is no array it
    // throws the library's type error.
    if (!it->is_array()) (void)it->get<json::array_t>();
    for (const json& e : *it)
      if (!e.is_object()) (void)e.get<json::object_t>();
    return *it;
  };
  auto objeto = [](const json& o, const char* nome) -> const json* {
    auto it = o.find(nome);
    if (it == o.end() || it->is_null()) return nullptr;
    if (!it->is_object()) (void)it->get<json::object_t>();
    // Points into the parsed answer, so it is valid as long as that JSON object is; a null pointer
    // means the section is absent and is skipped.
    return &*it;
  };
  auto historico = [&](const json& o) {
    for (const auto& e : lista(o, "historico")) {
      l.push_back("Data Inicial: " + data(TextoJson(e, "dataInicioVigencia")));
      l.push_back("Data Final: " + data(TextoJson(e, "dataFimVigencia")));
    }
  };
  l.push_back("Mensagem: " + TextoJson(j, "mensagem"));
  if (const json* a = objeto(j, "aliquotas")) {
    const std::string d = texto::SomenteNumeros(r.CodigoServico);
    auto parte = [&](size_t ini, size_t n) { return ini < d.size() ? d.substr(ini, n) : std::string(); };
    const std::string codigo = parte(0, 2) + "." + parte(2, 2) + "." + parte(4, 2) + "." + parte(6, 3);
    // The rates are stored under the formatted service code, so the member name is the same text
    // that went into the request path. A code the answer does not hold gives an empty list and
    // adds no lines.
    for (const auto& e : lista(*a, codigo.c_str())) {
      l.push_back("Insidencia: " + TextoJson(e, "Incidencia"));
      l.push_back("Alíquota: " + TextoJson(e, "Aliq"));
      l.push_back("Data Inicial: " + data(TextoJson(e, "DtIni")));
      l.push_back("Data Final: " + data(TextoJson(e, "DtFim")));
    }
  }
  if (const json* c = objeto(j, "parametrosConvenio")) {
    const std::pair<const char*, const char*> aderentes[] = {
        {"aderenteAmbienteNacional", "Aderente ao Ambiente Nacional: "},
        {"aderenteEmissorNacional", "Aderente ao Emissor Nacional: "},
        {"aderenteMAN", "Aderente ao MAN: "}};
    for (auto [chave, rotulo] : aderentes) {
      const std::string v = TextoJson(*c, chave);
      // The text "1" alone reads as Sim. Any other value, an empty one included, reads as Não,
      // with the value shown before it.
      l.push_back(rotulo + v + (v == "1" ? " - Sim" : " - Não"));
    }
    l.push_back("orig Cad: " + TextoJson(*c, "origCad"));
    l.push_back("Permite Aproveitameto de Créditos: " + TextoJson(*c, "permiteAproveitametoDeCreditos"));
  }
  if (const json* rt = objeto(j, "retencoes")) {
    if (const json* a6 = objeto(*rt, "artigoSexto")) {
      l.push_back("Habilitado: " + TextoJson(*a6, "habilitado"));
      historico(*a6);
    }
    // Nested levels are flattened: a municipal retention writes its three lines, then the code and
    // history of the services under it. Position in the list is what ties a service to its
    // retention, so the order of these calls matters.
    for (const auto& m : lista(*rt, "retencoesMunicipais")) {
      l.push_back("Descrição: " + TextoJson(m, "descricao"));
      l.push_back("Data Inicial: " + data(TextoJson(m, "dataInicioVigencia")));
      l.push_back("Data Final: " + data(TextoJson(m, "dataFimVigencia")));
      for (const auto& sv : lista(m, "servicos")) {
        l.push_back("Código: " + TextoJson(sv, "codigoCompleto"));
        historico(sv);
      }
    }
    for (const auto& t : lista(*rt, "respTrib")) {
      l.push_back("Tipo Inscrição: " + TextoJson(t, "tpInsc"));
      l.push_back("Inscrição: " + TextoJson(t, "insc"));
      historico(t);
    }
  }
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r, const json& j) {
  r.Data = DataIso(TextoJson(j, "DataHoraProcessamento"));
  r.Situacao = TextoJson(j, "StatusProcessamento");
  // With any other status there are no documents to read; the date, the status and the messages
  // already collected are kept.
  if (r.Situacao != "DOCUMENTOS_LOCALIZADOS") return;
  auto it = j.find("LoteDFe");
  if (it == j.end() || !it->is_array()) return;
  for (const auto& e : *it) {
    // The summary is added before its document is unpacked, so a document that fails still appears
    // with its NSU, key and type.
    auto& res = r.Resumos().New();
    const std::string nsu = TextoJson(e, "NSU");
    res.NSU = static_cast<int>(NumeroDoTexto(nsu));
    res.ChaveDFe = TextoJson(e, "ChaveAcesso");
    res.TipoDoc = TextoJson(e, "TipoDocumento");
    res.TipoEvento = TextoJson(e, "TipoEvento");
    const std::string b = TextoJson(e, "ArquivoXml");
    const std::string x = b.empty() ? std::string() : TrocarMenorMaiorPorColchetes(DescompactarBase64(b));
    // An entry without a document ends the reading of the batch, and so does one that fails to
    // unpack, as that happens outside the try. Errors raised inside the try affect one document,
    // and the loop goes on.
    if (x.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    try {
      if (res.TipoDoc != "NFSE") {
        // The event reader writes into the response, not the summary, so its results are copied
        // right after the call, before the next event overwrites them. The false keeps the
        // response's own document and cancellation fields unchanged.
        TratarRetornoEvento(r, x, false);
        res.nSeqEvento = r.nSeqEvento;
        res.Data = r.Data;
        res.idEvento = r.idEvento;
        res.tpEvento = r.tpEvento;
        res.idNota = r.idNota;
        res.NomeArq = r.PathNome;
      } else {
        dfe::TFiscXmlDocument d;
        d.LoadFromXml(x);
        const dfe::TFiscXmlNode* dps = Filho(Filho(Filho(d.Root(), "infNFSe"), "DPS"), "infDPS");
        const dfe::TFiscXmlNode* prest = Filho(dps, "prest");
        // The provider is identified by CNPJ, or by CPF when it has none.
        std::string doc = Texto(prest, "CNPJ");
        if (doc.empty()) doc = Texto(prest, "CPF");
        // The DPS number alone can repeat across series and providers, so the note is looked up by
        // all three values.
        TNotaFiscal* nota = FAOwner.NotasFiscais().FindByCnpjCpfSerieRps(doc, Texto(dps, "serie"), Texto(dps, "nDPS"));
        TNotaFiscal& n = CarregarXmlNfse(nota, d.Root()->OuterXml());
        SalvarXmlNfse(n);
        res.NomeArq = n.NomeArq;
        // The NFS-e as the note keeps it, with its declaration.
        res.XmlRetorno = n.XmlNfse();
        // Skips the assignment after the branch, which would replace the note's text with the XML
        // as unpacked.
        continue;
      }
      res.XmlRetorno = x;
    } catch (const std::exception& ex) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + ex.what());
    }
  }
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoEvento(TNFSeWebserviceResponse& r, const std::string& xml,
                                                          bool situacao) {
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(xml);
  const dfe::TFiscXmlNode* inf = Filho(d.Root(), "infEvento");
  // Gives an empty text for a missing node as well as for a missing attribute, so the fallback
  // below needs one test.
  auto attr = [](const dfe::TFiscXmlNode* n) {
    auto* a = n ? n->Attributes().Items("Id") : nullptr;
    return a ? a->Content() : std::string();
  };
  std::string id = RemoverPrefixoChave(attr(inf));
  r.nSeqEvento = static_cast<int>(NumeroDoTexto(Texto(inf, "nSeqEvento")));
  // The processing date of the event replaces the one the caller took from the JSON, and is the
  // date used to save the file below.
  r.Data = DataHora(inf, "dhProc");
  const dfe::TFiscXmlNode* ped = Filho(Filho(inf, "pedRegEvento"), "infPedReg");
  // Without an Id on infEvento, the Id of the enclosed request serves, since it too begins with
  // the access key.
  if (id.empty()) id = RemoverPrefixoChave(attr(ped));
  r.idNota = Texto(ped, "chNFSe");
  r.idEvento = id;
  bool ok = false;
  // Once the prefix is gone, positions 0 to 49 hold the key and the next six the event code, which
  // is what is read here. The size test comes first because substr throws when it starts beyond
  // the end of a shorter id.
  r.tpEvento = StrTotpEvento(ok, id.size() > 50 ? id.substr(50, 6) : std::string());
  // The event answers keep the document and mark the note's situation; the
  // distribution keeps each document in its summary.
  if (situacao) {
    r.XmlRetorno() = xml;
    // Both fields are written for any event, so a type that is no cancellation clears what an
    // earlier one left.
    r.SucessoCanc = Cancela(r.tpEvento);
    r.DescSituacao = r.SucessoCanc ? "Nota Cancelada" : "";
  }
  // Done in both modes, because the distribution copies PathNome into its summary as the file
  // name.
  r.PathNome = SalvarXmlEvento(id + "-procEveNFSe", xml, r.Data);
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r, const json& j) {
  r.Data = DataIso(TextoJson(j, "dataHoraProcessamento"));
  const std::string v = TextoJson(j, "eventoXmlGZipB64");
  // An absent or plain-markup value ends the reading without an error of its own; the messages of
  // the service were already collected by TratarRetorno.
  if (v.empty() || v.find('<') != std::string::npos) return;
  const std::string x = TrocarMenorMaiorPorColchetes(DescompactarBase64(v));
  if (x.empty()) return (void)r.AdicionarErro("X211", "Não foi retornado nenhum Evento.");
  TratarRetornoEvento(r, x);
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& r, const json& j) {
  r.Data = DataIso(TextoJson(j, "dataHoraProcessamento"));
  // A missing list is no event; a member of another kind, or an element that
  // is no object, is the JSON library's type error (the reader's X999).
  auto it = j.find("eventos");
  if (it == j.end() || it->is_null()) return;
  // The conversion throws on a member that is no array, and the object test in the loop does the
  // same for its elements.
  if (!it->is_array()) (void)it->get<json::array_t>();
  for (const auto& e : *it) {
    if (!e.is_object()) (void)e.get<json::object_t>();
    auto& res = r.Resumos().New();
    res.ChaveDFe = TextoJson(e, "chaveAcesso");
    res.TipoEvento = TextoJson(e, "tipoEvento");
    bool ok = false;
    // The type is shown by its description, looked up from the code in the answer; the code itself
    // stays in TipoEvento.
    res.TipoDoc = "Evento de " + tpEventoToDesc(StrTotpEvento(ok, res.TipoEvento));
    std::string b = TextoJson(e, "arquivoXml");
    // One event comes Base64-encoded once more; a text that does not decode
    // ends the reading (X999), as the unpacking below does.
    if (FpTipoConsultaEvento == 3 && !b.empty()) {
      auto d = crypto::Base64Decode(b);
      if (!d) throw EFiscNFSeException("Texto Base64 inválido.");
      // After this the text has the same form as in the other two kinds, Base64 of GZip, and goes
      // through the same unpacking.
      b = *d;
    }
    const std::string x = b.empty() ? std::string() : TrocarMenorMaiorPorColchetes(DescompactarBase64(b));
    if (x.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    try {
      // Unlike the distribution, this call updates the response itself, so after several events it
      // describes the last one read successfully, cancellation state included.
      TratarRetornoEvento(r, x);
    } catch (const std::exception& ex) {
      // One unreadable document adds an error and the loop goes on with the next event.
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + ex.what());
    }
  }
}

void TFiscNFSeProviderPadraoNacional::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  // The service's "not found" answer says only that, whatever else it holds.
  if (r.ArquivoRetorno.find(R"("title":"Not Found","status":404)") != std::string::npos)
    return (void)r.AdicionarErro("X214", kSemDanfse);
  // Unlike in TratarRetorno, the JSON handed to the callback has not yet been tested as an object,
  // so the callback tests it before looking for messages.
  LerRespostaDanfse(FAOwner, r, [&](const json& j) {
    if (j.is_object()) LerMensagensJson(j, r);
  }, true);
}

}  // namespace quinvo::nfse
