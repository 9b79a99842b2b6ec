/*
 * Builds the JSON of a note from tables of rows, sends it over REST and reads the token and the
 * messages that come back. Each preparing step stores the path, method and content type that
 * CriarWebservice uses afterwards, so a message has to be prepared before its client is made. The
 * token request writes its result into the component's own token response, and SetHeaders takes
 * the bearer token from there for the other calls. A token must therefore have been obtained
 * before a batch is sent. Answers are told apart by their first character: a "{" marks a JSON
 * message, other text in a token answer is the token itself.
 */
#include "nfse/providers/eiss.h"

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace json_layout;

namespace {

// What the rows of the note tables read from. It holds references, so it is made inside the call
// that writes and must not outlive the note.
struct TCtxE {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
};
// The issue date (the zero day when there is none) in a pattern.
std::string Emissao(TDateTime d, const char* f) {
  return texto::FormatarDataHora(texto::EhDataZero(d) ? texto::DataZero() : d, f);
}
// Formats one part of the date and turns it back into a number: for 5 March 2024 the pattern "mm"
// gives "03" and so 3, and "yyyy" gives 2024.
long long Parte(TDateTime d, const char* f) { return InteiroDe(Emissao(d, f), 0); }
// A person is "1" and a company abroad "3"; every other kind, including one that was not informed,
// falls to "2".
const char* TipoDocumento(TTipoPessoa t) { return t == tpPF ? "1" : t == tpPJforaPais ? "3" : "2"; }

// In these rows c is the TCtxE. The item table further down reads from the item itself, so it
// cannot use M and names its type instead.
#define M(expr) QUINVO_MEMBRO(TCtxE, expr)
#define VAL c.n.Servico.Valores
#define TOM c.n.Tomador
// Month, year and due date all come from the issue date; the note has no separate due date here.
// The rows stop where GerarJSONNotaFiscal adds a computed key.
const TMembro kNota[] = {
    {"MesPrestacao", jmInteiro, true, M(Int(Parte(c.n.DataEmissao, "mm")))},
    {"AnoPrestacao", jmInteiro, true, M(Int(Parte(c.n.DataEmissao, "yyyy")))},
    {"CodigoServico", jmTexto, true, M(Txt(c.n.Servico.ItemListaServico))},
    {"CodigoIbgeMunicipioPrestacao", jmInteiro, true, M(Int(InteiroDe(c.n.Prestador.Endereco.CodigoMunicipio, 0)))},
    {"Vencimento", jmTexto, true, M(Txt(Emissao(c.n.DataEmissao, "dd/mm/yyyy")))},
};
// Two rows do not come from the values: "PercentualIbpt" is a fixed 0, and "Correlacao" carries
// the RPS number.
const TMembro kValores[] = {
    {"Valor", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"ValorDeducao", jmNumero, true, M(Num(VAL.ValorDeducoes))},
    {"ValorDescontoCondicional", jmNumero, true, M(Num(VAL.DescontoCondicionado))},
    {"ValorDescontoIncondicional", jmNumero, true, M(Num(VAL.DescontoIncondicionado))},
    {"ValorPis", jmNumero, true, M(Num(VAL.ValorPis))},
    {"ValorCofins", jmNumero, true, M(Num(VAL.ValorCofins))},
    {"ValorIrrf", jmNumero, true, M(Num(VAL.ValorIr))},
    {"ValorInss", jmNumero, true, M(Num(VAL.ValorInss))},
    {"ValorCsll", jmNumero, true, M(Num(VAL.ValorCsll))},
    {"ValorOutrasRetencoes", jmNumero, true, M(Num(VAL.OutrasRetencoes))},
    {"Aliquota", jmNumero, true, M(Num(VAL.Aliquota))},
    {"Tributacao", jmTexto, true, M(Txt(c.p.TributacaoToStr(c.n.Servico.Tributacao)))},
    {"PercentualIbpt", jmInteiro, true, M(Int(0))},
    {"Observacoes", jmTexto, true, M(Txt(c.n.OutrasInformacoes))},
    {"PaisPrestacao", jmInteiro, true, M(Int(c.n.Servico.CodigoPais))},
    {"CodigoArt", jmTexto, true, M(Txt(c.n.ConstrucaoCivil.Art))},
    {"MatriculaCei", jmTexto, true, M(Txt(c.n.ConstrucaoCivil.nCei))},
    {"Correlacao", jmTexto, true, M(Txt(c.n.IdentificacaoRps.Numero))},
};
// A table of one row, because the nested "Documento" object is added between it and kTomadorDados.
const TMembro kTomador[] = {
    {"Ccm", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoMunicipal))},
};
const TMembro kTomadorDados[] = {
    {"Nome", jmTexto, true, M(Txt(TOM.RazaoSocial))},
    {"RgIe", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoEstadual))},
    {"Telefone", jmTexto, true, M(Txt(TOM.Contato.Telefone))},
    {"Email", jmTexto, true, M(Txt(TOM.Contato.Email))},
};
// "Cep" goes as a number, so its leading zeros are not sent: 01310100 goes as 1310100. The other
// rows are texts.
const TMembro kEndereco[] = {
    {"Logradouro", jmTexto, true, M(Txt(TOM.Endereco.Endereco))},
    {"Numero", jmTexto, true, M(Txt(TOM.Endereco.Numero))},
    {"Complemento", jmTexto, true, M(Txt(TOM.Endereco.Complemento))},
    {"Bairro", jmTexto, true, M(Txt(TOM.Endereco.Bairro))},
    {"Cep", jmInteiro, true, M(Int(InteiroDe(TOM.Endereco.CEP, 0)))},
    {"Cidade", jmTexto, true, M(Txt(TOM.Endereco.xMunicipio))},
    {"Estado", jmTexto, true, M(Txt(TOM.Endereco.UF))},
    {"Pais", jmTexto, true, M(Txt(TOM.Endereco.xPais))},
};
#undef TOM
#undef VAL
#undef M
const TMembro kItem[] = {
    {"Quantidade", jmNumero, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Num(c.Quantidade))},
    {"ValorUnitario", jmNumero, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Num(c.ValorUnitario))},
    {"Descricao", jmTexto, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Txt(c.Descricao))},
};

}  // namespace

// Despite its name it produces JSON: the XML document is left empty and the result is in
// ConteudoTxt, wrapped in an object with the single key "NotaFiscal".
bool TNFSeW_eISS::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  ConteudoTxt = TextoSimples(Compacto(Json{{"NotaFiscal", GerarJSONNotaFiscal()}}));
  return true;
}

Json TNFSeW_eISS::GerarJSONNotaFiscal() {
  const TCtxE c{NFSe, FpAOwner};
  Json n = Json::object();
  Adicionar(n, kNota, &c);
  // Compares the two municipality codes as they are stored: issuer 3550308 and taker 3304557 give
  // true, equal codes give false. A taker without a code counts as outside when the issuer has
  // one.
  n["ForaDoMunicipio"] = NFSe.Prestador.Endereco.CodigoMunicipio != NFSe.Tomador.Endereco.CodigoMunicipio;
  Adicionar(n, kValores, &c);
  n["Tomador"] = GerarJSONTomador();
  n["TomadorPais"] = NFSe.Tomador.Endereco.xPais;
  n["Itens"] = GerarJSONItens();
  return n;
}

Json TNFSeW_eISS::GerarJSONTomador() {
  const TCtxE c{NFSe, FpAOwner};
  Json t = Json::object();
  Adicionar(t, kTomador, &c);
  t["Documento"] = Json{{"Tipo", TipoDocumento(NFSe.Tomador.IdentificacaoTomador.Tipo)},
                        {"Valor", NFSe.Tomador.IdentificacaoTomador.CpfCnpj}};
  Adicionar(t, kTomadorDados, &c);
  Json e = Json::object();
  Adicionar(e, kEndereco, &c);
  t["Endereco"] = std::move(e);
  return t;
}

// A note without items gives an empty array, so the "Itens" key is present either way.
Json TNFSeW_eISS::GerarJSONItens() {
  Json itens = Json::array();
  for (int i = 0; i < NFSe.Servico.ItemServico.Count(); ++i) {
    Json x = Json::object();
    Adicionar(x, kItem, &NFSe.Servico.ItemServico[i]);
    itens.push_back(std::move(x));
  }
  return itens;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceeISS::Recepcionar(const std::string&, const std::string& m) {
  // Set before the call, because SetHeaders and FormasCredenciais decide by FpMetodo.
  FpMetodo = tmRecepcionar;
  return Executar({}, m, {}, {});
}

std::string TFiscNFSeXWebserviceeISS::GerarToken(const std::string&, const std::string& m) {
  FpMetodo = tmGerarToken;
  return Executar({}, m, {}, {});
}

void TFiscNFSeXWebserviceeISS::SetHeaders(std::vector<std::string>& headers) {
  // The token request goes without the bearer header: it is the call that obtains the token.
  if (FpMetodo == tmGerarToken) return;
  headers.push_back("Authorization: Bearer " + FOwner.WebService().GerarToken.Token);
  headers.push_back("Connection: keep-alive");
  headers.push_back("Accept: */*");
}

std::string TFiscNFSeXWebserviceeISS::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TFiscNFSeXWebserviceRest::TratarXmlRetornado(aXML);
  // The conversion runs only on bytes that are not valid UTF-8, so an answer already in UTF-8 does
  // not have its accents converted twice.
  if (!texto::Utf8Valido(s)) s = texto::Win1252ParaUtf8(s);
  s = dfe::RemoverQuebrasDeLinha(SemDeclaracaoJson(s));
  // Drops the quote left between two closing braces when an object comes wrapped in a string: an
  // ending "c"}"} becomes "c"}}. It needs the line breaks gone first, or the sequence could be
  // split by one.
  return texto::Substituir(s, "\"}\"}", "\"}}");
}

std::vector<std::string> TFiscNFSeXWebserviceeISS::FormasCredenciais() const {
  std::vector<std::string> f;
  // The access key as the token request's JSON carries it; the token in use
  // and a token answer (the whole text).
  const std::string& chave = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso;
  if (!chave.empty()) {
    // Dumping the key as JSON and cutting the outer quotes gives it exactly as escaped in the
    // request: a key holding a quote appears here with the backslash before it.
    const std::string j = Json(chave).dump();
    f.push_back(j.substr(1, j.size() - 2));
  }
  if (!FOwner.WebService().GerarToken.Token.empty()) f.push_back(FOwner.WebService().GerarToken.Token);
  const std::string t = texto::TrimFisc(FRetorno);
  // The same test as in TratarRetornoGerarToken: an answer that starts with "{" is a message and
  // not a token.
  if (FpMetodo == tmGerarToken && !t.empty() && t.front() != '{') f.push_back(t);
  return f;
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProvidereISS::Configuracao() {
  TJsonLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  ConfigurarServicoJson(g, meLoteAssincrono);
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.GerarToken = true;
  SetXmlNameSpace("");
  // The document is JSON, which an XML schema cannot check.
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProvidereISS::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  // The path is whatever the last preparing step left in FpPath; it is added to the address only
  // after that has been checked.
  return std::make_unique<TFiscNFSeXWebserviceeISS>(FAOwner, m, url + FpPath, FpMethod, FpMimeType);
}

// For the token service the response passed in is ignored and the component's own is used, in both
// steps, since SetHeaders looks for the token there.
void TFiscNFSeProvidereISS::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(FAOwner.WebService().GerarToken);
  TJsonLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProvidereISS::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(FAOwner.WebService().GerarToken);
  TJsonLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProvidereISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The RPS texts joined by commas, without the last one.
  std::string lista = p.Xml;
  // EnvolverRps ends each text with a comma, so "A,B," becomes "A,B". With an empty list nothing
  // is cut and the array is sent empty.
  if (!lista.empty()) lista.pop_back();
  // Only CR and LF go: a "<br>" typed in a text is sent as typed.
  std::string texto = "{\"Notas\":[" + lista + "]}";
  std::erase_if(texto, [](char c) { return c == '\r' || c == '\n'; });
  // The Base64 covers the Windows-1252 bytes, not the UTF-8 ones: "é" goes in as the single byte
  // E9. The conversion has to come before the encoding.
  r.ArquivoEnvio = crypto::Base64Encode(texto::Utf8ParaWin1252(texto));
  FpPath = "/Api/Importacao/NotaFiscal/Prestador";
  FpMimeType = "application/json";
  FpMethod = "POST";
}

namespace {
// "message" of a JSON answer as X999; a non-JSON answer is not read.
void LerMensagem(TNFSeWebserviceResponse& r) {
  const std::string& t = r.ArquivoRetorno;
  if (t.empty() || t.front() != '{') return;
  try {
    const std::string m = Texto(json_layout::Ler(t), "message");
    if (!m.empty()) r.AdicionarErro("X999", m);
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}
}  // namespace

void TFiscNFSeProvidereISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // Without an answer there is nothing to parse, so the message reader is not reached.
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  LerMensagem(r);
}

void TFiscNFSeProvidereISS::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  // Built as JSON: the values escaped, whatever they hold.
  Json j = Json::object();
  j["AccessKey"] = cfg.Emitente.WSChaveAcesso;
  j["Documento"] = cfg.Emitente.CNPJ;
  // Sent as a JSON string, not as a number.
  j["CodigoCidade"] = std::to_string(cfg.CodigoMunicipio());
  r.ArquivoEnvio = Compacto(j);
  FpPath = "/Api/Integracao/Token";
  FpMimeType = "application/json";
  FpMethod = "POST";
}

void TFiscNFSeProvidereISS::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  const std::string& t = r.ArquivoRetorno;
  if (t.empty() || t.front() != '{') {
    // The whole text is stored unchanged. An answer that is a JSON object leaves the token as it
    // was and adds its message as an error.
    r.Token = t;
    return;
  }
  LerMensagem(r);
}

}  // namespace quinvo::nfse
