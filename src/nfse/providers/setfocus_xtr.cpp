/*
 * Builds the JSON requests of two NFS-e providers, Setfocus and XTRTecnologia, and reads their
 * replies. A provider's writer turns the TNFSe into JSON through tables of members and leaves the
 * text in ConteudoTxt; the web service then sends to the configured URL plus FpPath, using
 * FpMethod, so both must be set before CriarWebservice runs. Setfocus authenticates by HTTP
 * headers and has its replies wrapped in "JsonRetornado", which its reading methods unwrap.
 * XTRTecnologia carries user and token inside the document itself and reads errors from the top
 * level of the reply.
 */
#include "nfse/providers/setfocus_xtr.h"

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace json_layout;

namespace {

// What the expressions of the Setfocus tables see as c: the note and the provider that converts
// enums to codes. It holds references only, so it is built on the stack for each call and must not
// outlive it.
struct TCtxS {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
};

// The date-time as the day count since 30 December 1899, the time of day as
// its fraction; 0 when unset.
double DiasDesde1899(TDateTime d) {
  // The unset date is tested first, so it gives a plain 0 whatever its time part holds.
  if (texto::EhDataZero(d)) return 0;
  // 86400000 is the number of milliseconds in a day. 1 January 1900 at 18:00 gives 2 + 64800000 /
  // 86400000 = 2.75.
  return static_cast<double>(DatePart(d).Serial()) + static_cast<double>(TimePart(d).Msecs()) / 86400000.0;
}

// The shorthands below expand to expressions on a variable named c, so they work only inside these
// tables. They are undefined afterwards because the XTRTecnologia tables define M, TOM and VAL
// again for another context type.
#define M(expr) QUINVO_MEMBRO(TCtxS, expr)
#define SRV c.n.Servico
#define OBRA c.n.ConstrucaoCivil
#define TOM c.n.Tomador
#define VAL c.n.Servico.Valores
// The codes kept as text in the note go out as JSON integers, with 0 as the fallback, so leading
// zeros are not preserved. ExigibilidadeISS passes through the provider first, which turns the
// enum into its code.
const TMembro kServico[] = {
    {"servicoCnae", jmTexto, true, M(Txt(SRV.CodigoAnexoCnae))},
    {"cnae", jmInteiro, true, M(Int(InteiroDe(SRV.CodigoCnae, 0)))},
    {"codigoMunicipio", jmInteiro, true, M(Int(InteiroDe(SRV.CodigoMunicipio, 0)))},
    {"exigibilidadeIss", jmInteiro, true, M(Int(InteiroDe(c.p.ExigibilidadeISSToStr(SRV.ExigibilidadeISS), 0)))},
    {"discriminacao", jmTexto, true, M(Txt(SRV.Discriminacao))},
    {"informacoes", jmTexto, true, M(Txt(c.n.OutrasInformacoes))},
};
// First half of the "obras" entry. The two ids are sent as a constant 0, not taken from the note.
const TMembro kObra[] = {
    {"id", jmInteiro, true, M(Int(0))},
    {"idNfse", jmInteiro, true, M(Int(0))},
    {"inscricaoImobiliaria", jmTexto, true, M(Txt(OBRA.inscImobFisc))},
    {"numeroIdentificacao", jmTexto, true, M(Txt(OBRA.CodigoObra))},
    {"obraCEP", jmTexto, true, M(Txt(OBRA.Endereco.CEP))},
    {"obraEndereco", jmTexto, true, M(Txt(OBRA.Endereco.Endereco))},
    {"obraNumero", jmTexto, true, M(Txt(OBRA.Endereco.Numero))},
    {"obraComplemento", jmTexto, true, M(Txt(OBRA.Endereco.Complemento))},
    {"obraBairro", jmTexto, true, M(Txt(OBRA.Endereco.Bairro))},
};
// Second half of the entry, kept apart because GerarJSONObras sets "obraForaPais" between the two.
// The foreign address fields are constants; "dataCadastro" is the start date of the work as a day
// count, 0 when unset.
const TMembro kObraFim[] = {
    {"obraEndExtPais", jmInteiro, true, M(Int(0))},
    {"obraEndExtEnderecoPostal", jmTexto, true, M(Txt(""))},
    {"obraEndExtCidade", jmTexto, true, M(Txt(""))},
    {"obraEndExtEstProvRegiao", jmTexto, true, M(Txt(""))},
    {"observacoes", jmTexto, true, M(Txt(""))},
    {"dataCadastro", jmNumero, true, M(Num(DiasDesde1899(OBRA.DataInicio)))},
};
// Identification fields only: the fixed flags and the nested address are added by
// GerarJSONTomadorServico.
const TMembro kTomador[] = {
    {"cnpjCpf", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.CpfCnpj))},
    {"inscricaoMunicipal", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoMunicipal))},
    {"inscricaoEstadual", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoEstadual))},
    {"nomeRazaoSocial", jmTexto, true, M(Txt(TOM.RazaoSocial))},
    {"email", jmTexto, true, M(Txt(TOM.Contato.Email))},
};
// "numero" is an integer here, so a house number that is not numeric falls back to 0. "cep" and
// "postal" both carry the same CEP.
const TMembro kEndereco[] = {
    {"endereco", jmTexto, true, M(Txt(TOM.Endereco.Endereco))},
    {"numero", jmInteiro, true, M(Int(InteiroDe(TOM.Endereco.Numero, 0)))},
    {"complemento", jmTexto, true, M(Txt(TOM.Endereco.Complemento))},
    {"bairro", jmTexto, true, M(Txt(TOM.Endereco.Bairro))},
    {"cep", jmTexto, true, M(Txt(TOM.Endereco.CEP))},
    {"postal", jmTexto, true, M(Txt(TOM.Endereco.CEP))},
    {"cidade", jmTexto, true, M(Txt(TOM.Endereco.xMunicipio))},
    {"codigoMunicipio", jmInteiro, true, M(Int(InteiroDe(TOM.Endereco.CodigoMunicipio, 0)))},
    {"estadoProvinciaRegiao", jmTexto, true, M(Txt(""))},
    {"pais", jmInteiro, true, M(Int(TOM.Endereco.CodigoPais))},
};
// Amounts go out as JSON numbers, not as formatted text. "desconto" carries the unconditional
// discount.
const TMembro kValor[] = {
    {"valorServico", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"deducoes", jmNumero, true, M(Num(VAL.ValorDeducoes))},
    {"desconto", jmNumero, true, M(Num(VAL.DescontoIncondicionado))},
    {"pis", jmNumero, true, M(Num(VAL.ValorPis))},
    {"cofins", jmNumero, true, M(Num(VAL.ValorCofins))},
    {"inss", jmNumero, true, M(Num(VAL.ValorInss))},
    {"ir", jmNumero, true, M(Num(VAL.ValorIr))},
    {"csll", jmNumero, true, M(Num(VAL.ValorCsll))},
};
#undef VAL
#undef TOM
#undef OBRA
#undef SRV
#undef M

}  // namespace

// The result is JSON, despite the name: it is left in ConteudoTxt and the XML document stays
// empty. Alerts and document are cleared first so that nothing from an earlier run of the same
// writer remains.
bool TNFSeW_Setfocus::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  ConteudoTxt = Compacto(GerarJSONGerarNfse());
  return true;
}

Json TNFSeW_Setfocus::GerarJSONGerarNfse() {
  Json g = Json::object();
  g["servico"] = GerarJSONServico();
  g["tomadorServico"] = GerarJSONTomadorServico();
  g["valorServico"] = GerarJSONValorServico();
  // The three groups travel inside a single "gerarNfse" object; g is moved because it is not used
  // again.
  return Json{{"gerarNfse", std::move(g)}};
}

Json TNFSeW_Setfocus::GerarJSONServico() {
  const TCtxS c{NFSe, FpAOwner};
  Json s = Json::object();
  Adicionar(s, kServico, &c);
  // Booleans and conditional keys are set by hand, outside the table, which holds the text and
  // number members.
  s["servicoForaDoPais"] = false;
  s["pais"] = NFSe.Servico.CodigoPais;
  // inscImobFisc alone decides whether "obras" exists: a note with only CodigoObra filled is sent
  // without the key.
  if (!NFSe.ConstrucaoCivil.inscImobFisc.empty()) s["obras"] = GerarJSONObras();
  return s;
}

Json TNFSeW_Setfocus::GerarJSONObras() {
  const TCtxS c{NFSe, FpAOwner};
  Json o = Json::object();
  Adicionar(o, kObra, &c);
  o["obraForaPais"] = false;
  Adicionar(o, kObraFim, &c);
  // The layout wants a list even though a note has one work. Json::array states that explicitly,
  // since a plain braced list can be taken for something else by the JSON library.
  return Json::array({std::move(o)});
}

Json TNFSeW_Setfocus::GerarJSONTomadorServico() {
  const TCtxS c{NFSe, FpAOwner};
  Json t = Json::object();
  // This flag and the two further down are constants, so the customer is sent as informed even
  // when the fields of the note are empty.
  t["naoDesejaInformarTomador"] = false;
  Adicionar(t, kTomador, &c);
  t["produtorRural"] = false;
  t["residenteForaDoPais"] = false;
  t["endereco"] = GerarJSONEndereco();
  return t;
}

Json TNFSeW_Setfocus::GerarJSONEndereco() {
  const TCtxS c{NFSe, FpAOwner};
  Json e = Json::object();
  Adicionar(e, kEndereco, &c);
  return e;
}

Json TNFSeW_Setfocus::GerarJSONValorServico() {
  const TCtxS c{NFSe, FpAOwner};
  Json v = Json::object();
  Adicionar(v, kValor, &c);
  v["issRetido"] = false;
  v["issRetidoPeloTomador"] = NFSe.Servico.Valores.ValorIss;
  return v;
}

// ---- XTRTecnologia's request -------------------------------------------------------

namespace {

// Besides note and provider this context carries the writer, because user, environment and tokens
// are members of the writer and "userid" and "token" are part of the document.
struct TCtxX {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  const TNFSeW_XTRTecnologia& w;
};
// A date as it stands: an unset one is the zero day (30/12/1899).
TDateTime OuDiaZero(TDateTime d) { return texto::EhDataZero(d) ? texto::DataZero() : d; }
// Reads one part of a date as a number: May 2025 gives 2025 for "yyyy" and 5 for "mm". An unset
// date gives 1899 and 12, from the zero day. In these format strings "mm" is the month and minutes
// are "nn".
long long Parte(TDateTime d, const char* f) { return InteiroDe(texto::FormatarDataHora(OuDiaZero(d), f), 0); }
// Short date, a blank and the long time; the date alone at midnight.
std::string DataRegional(TDateTime data) {
  // 3 February 2025 at 14:05:09 gives "03/02/2025 14:05:09"; the same day at midnight gives
  // "03/02/2025", and an unset date "30/12/1899".
  const TDateTime d = OuDiaZero(data);
  const std::string hora = texto::FormatarDataHora(d, "hh:nn:ss");
  return texto::FormatarDataHora(d, "dd/mm/yyyy") + (hora == "00:00:00" ? std::string() : " " + hora);
}

#define M(expr) QUINVO_MEMBRO(TCtxX, expr)
#define TOM c.n.Tomador
#define VAL c.n.Servico.Valores
// The flat part of the request. "token" depends on the environment: the access key in production,
// the homologation token otherwise. "cod_issqn" keeps digits only, so "07.02" becomes "0702".
// "modalidade" is the code "1" to "4" from the provider's kModalidades, or empty text for a type
// outside that table. Members with a literal 0 or empty text are constants, not data of the note.
const TMembro kNotaX[] = {
    {"userid", jmTexto, true, M(Txt(c.w.Usuario))},
    {"token", jmTexto, true, M(Txt(c.w.Ambiente == dfe::taProducao ? c.w.ChaveAcesso : c.w.TokenHomologacao))},
    {"id", jmInteiro, true, M(Int(0))},
    {"nr_nota", jmInteiro, true, M(Int(0))},
    {"ano", jmInteiro, true, M(Int(Parte(c.n.Competencia, "yyyy")))},
    {"mes", jmInteiro, true, M(Int(Parte(c.n.Competencia, "mm")))},
    {"data_emissao", jmTexto, true, M(Txt(DataRegional(c.n.DataEmissao)))},
    {"valor_nota", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"obs", jmTexto, true, M(Txt(c.n.OutrasInformacoes))},
    {"cod_issqn", jmTexto, true, M(Txt(texto::SomenteNumeros(c.n.Servico.ItemListaServico)))},
    {"cod_cnae", jmTexto, true, M(Txt(c.n.Servico.CodigoCnae))},
    {"modalidade", jmTexto, true, M(Txt(c.p.TipoTributacaoRPSToStr(c.n.TipoTributacaoRPS)))},
    {"nrrps", jmInteiro, true, M(Int(InteiroDe(c.n.IdentificacaoRps.Numero, 0)))},
    {"nrnotasub", jmTexto, true, M(Txt(""))},
    {"local", jmTexto, true, M(Txt(c.n.Servico.MunicipioPrestacaoServico))},
    {"nome_tomador", jmTexto, true, M(Txt(TOM.RazaoSocial))},
    {"tinscricao", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoMunicipal))},
    {"tcnpjcpf", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.CpfCnpj))},
    {"tlogradouro", jmTexto, true, M(Txt(TOM.Endereco.Endereco))},
    {"tnumero", jmTexto, true, M(Txt(TOM.Endereco.Numero))},
    {"tcomplemento", jmTexto, true, M(Txt(TOM.Endereco.Complemento))},
    {"tbairro", jmTexto, true, M(Txt(TOM.Endereco.Bairro))},
    {"tcidade", jmTexto, true, M(Txt(TOM.Endereco.xMunicipio))},
    {"tuf", jmTexto, true, M(Txt(TOM.Endereco.UF))},
    {"tcep", jmInteiro, true, M(Int(InteiroDe(TOM.Endereco.CEP, 0)))},
    {"temail", jmTexto, true, M(Txt(TOM.Contato.Email))},
    {"tfone", jmTexto, true, M(Txt(TOM.Contato.Telefone))},
    {"valor_base", jmNumero, true, M(Num(VAL.BaseCalculo))},
    // Kept as the vendor's layout has them: the income tax and the PIS.
    {"valor_desc", jmNumero, true, M(Num(VAL.ValorIr))},
    {"valor_desci", jmNumero, true, M(Num(VAL.ValorPis))},
    {"aliquota_iss", jmNumero, true, M(Num(VAL.Aliquota))},
    {"valor_iss", jmNumero, true, M(Num(VAL.ValorIss))},
    {"valor_outros", jmNumero, true, M(Num(VAL.ValorDeducoes))},
    {"valor_inss", jmNumero, true, M(Num(VAL.ValorInss))},
    {"valor_ir", jmNumero, true, M(Num(VAL.ValorIr))},
    {"valor_pis", jmNumero, true, M(Num(VAL.ValorPis))},
    {"valor_cofins", jmNumero, true, M(Num(VAL.ValorCofins))},
    {"valor_csll", jmNumero, true, M(Num(VAL.ValorCsll))},
    {"valor_materiais", jmInteiro, true, M(Int(0))},
    {"codigo_obra", jmTexto, true, M(Txt(c.n.ConstrucaoCivil.CodigoObra))},
    {"nr_art", jmTexto, true, M(Txt(c.n.ConstrucaoCivil.Art))},
    {"motivo_canc", jmTexto, true, M(Txt(""))},
};
#undef VAL
#undef TOM
#undef M

}  // namespace

// As with Setfocus, the output is JSON in ConteudoTxt. The writer's TokenHomologacao must be set
// before this call, because the table reads it while building the note.
bool TNFSeW_XTRTecnologia::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  ConteudoTxt = Compacto(GerarJSONNota());
  return true;
}

Json TNFSeW_XTRTecnologia::GerarJSONNota() {
  // The writer passes itself so that the table can reach its credentials.
  const TCtxX c{NFSe, FpAOwner, *this};
  Json o = Json::object();
  Adicionar(o, kNotaX, &c);
  o["itens"] = GerarJSONItens();
  return o;
}

Json TNFSeW_XTRTecnologia::GerarJSONItens() {
  Json itens = Json::array();
  // Items are numbered from 1 in the order of the note. A note without items gives an empty list,
  // so "itens" is present either way.
  for (int i = 0; i < NFSe.Servico.ItemServico.Count(); ++i) {
    const auto& it = NFSe.Servico.ItemServico[i];
    // Only snSim counts as taxable; any other value of Tributavel is sent as "N".
    itens.push_back(Json{{"item", i + 1},
                         {"descricao", it.Descricao},
                         {"valor_total", it.ValorTotal},
                         {"tributavel", it.Tributavel == snSim ? "S" : "N"}});
  }
  return itens;
}

// ---- web services --------------------------------------------------------------------

void TFiscNFSeXWebserviceSetfocus::SetHeaders(std::vector<std::string>& headers) {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  IFiscNFSeXProvider* p = FOwner.Provider();
  // Without a provider the environment counts as homologation, so the production header is never
  // chosen by default.
  const bool producao = p && p->ConfigGeral().Ambiente == dfe::taProducao;
  headers.push_back("chave-acesso: " + e.WSChaveAcesso);
  // The same field, WSChaveAutoriz, serves both environments; only the header name changes.
  // Whoever switches environment must therefore also switch the key in the configuration.
  headers.push_back(std::string(producao ? "token-producao: " : "token-homologacao: ") + e.WSChaveAutoriz);
  headers.push_back("Content-Type: application/json");
}

std::string TFiscNFSeXWebserviceSetfocus::TratarXmlRetornado(const std::string& aXML) {
  // The base class treats the reply first and the JSON declaration is removed after that; the
  // encoding and quote repairs below work on the bare JSON text.
  std::string s = SemDeclaracaoJson(TFiscNFSeXWebserviceRest::TratarXmlRetornado(aXML));
  // Converts only when the bytes are not valid UTF-8. Converting unconditionally would encode
  // accented letters twice in replies that are already UTF-8.
  if (!texto::Utf8Valido(s)) s = texto::Win1252ParaUtf8(s);
  // Drops a stray quote between two closing braces, which would make the reply unparsable:
  // {"a":{"b":"c"}"} becomes {"a":{"b":"c"}}.
  s = texto::Substituir(s, "\"}\"}", "\"}}");
  // The reply is joined as text, not parsed, so it must be JSON by this point. Raiz and
  // LerErrosJson look for this exact key.
  return "{\"JsonRetornado\": " + s + "}";
}

namespace {
// The request's token (the access key or the homologation token), as it is
// and as JSON writes it.
std::vector<std::string> FormasToken(IFiscNFSeX& o, const std::string& homologacao) {
  std::vector<std::string> f;
  // Empty tokens are left out, so the list may be empty when nothing is configured.
  for (const std::string& s : {o.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso, homologacao})
    if (!s.empty()) {
      // dump() puts the text between quotes and escapes it; the substr removes just those outer
      // quotes. The token a"b is dumped with 6 characters, and the 4 in the middle, a\"b, are the
      // form found inside a JSON document. With nothing to escape, both entries are equal.
      const std::string j = Json(s).dump();
      f.push_back(j.substr(1, j.size() - 2));
      f.push_back(s);
    }
  return f;
}
}  // namespace

std::vector<std::string> TFiscNFSeXWebserviceXTRTecnologia::FormasCredenciais() const {
  // The homologation token is known only to the XTRTecnologia provider. With no provider, or one
  // of another class, the cast gives null and only the access key is listed.
  auto* p = dynamic_cast<TFiscNFSeProviderXTRTecnologia*>(FOwner.Provider());
  return FormasToken(FOwner, p ? p->TokenHomologacao() : std::string());
}

std::vector<std::string> TFiscNFSeProviderXTRTecnologia::SegredosDoDocumento() const {
  // Must list the same forms as FormasCredenciais, as the token is part of the request body; both
  // go through FormasToken for that reason.
  return FormasToken(FAOwner, TokenHomologacao());
}

// ---- Setfocus ---------------------------------------------------------------------------

void TFiscNFSeProviderSetfocus::Configuracao() {
  // The base configuration runs first because the lines below override parts of it; in the reverse
  // order it could undo them.
  TFiscNFSeProviderBauhaus::Configuracao();
  auto& g = FConfigGeral;
  // Both keys are required because SetHeaders sends both with each request.
  g.Autenticacao.RequerChaveAutorizacao = g.Autenticacao.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  // Clears whatever services the base class enabled, so that only the two switched on below are
  // offered.
  s = {};
  s.EnviarUnitario = s.CancelarNfse = true;
}

const Json& TFiscNFSeProviderSetfocus::Raiz(const Json& j) const {
  // Static because the method returns a reference: a local object would be gone by the time the
  // caller reads it. Callers get an empty object, not an error, when the wrapper holds no object.
  static const Json kVazio = Json::object();
  const Json* r = Objeto(j, "JsonRetornado");
  return r ? *r : kVazio;
}

void TFiscNFSeProviderSetfocus::LerErros(const Json& j, TNFSeWebserviceResponse& r) { LerErrosJson(j, r); }

void TFiscNFSeProviderSetfocus::LerErrosJson(const Json& j, TNFSeWebserviceResponse& r) {
  // A reply without an object under "JsonRetornado" adds no error here.
  if (const Json* o = Objeto(j, "JsonRetornado")) ProcessarErros(*o, r);
}

void TFiscNFSeProviderSetfocus::ProcessarErros(const Json& o, TNFSeWebserviceResponse& r) {
  // Errors come either as a list under "erros" or as fields of the object itself. A successful
  // reply also takes the second path and adds nothing, as it has neither of the keys ProcessarErro
  // looks for.
  if (const Json* l = Lista(o, "erros"))
    ProcessarListaErros(*l, r);
  else
    ProcessarErro(o, r);
}

void TFiscNFSeProviderSetfocus::ProcessarListaErros(const Json& l, TNFSeWebserviceResponse& r) {
  for (const Json& e : l) ProcessarErro(e, r);
}

void TFiscNFSeProviderSetfocus::ProcessarErro(const Json& e, TNFSeWebserviceResponse& r) {
  if (!e.is_object()) return;
  // Two shapes are accepted: a validation error, where "campo" serves as the code, and a general
  // one with only a text and an empty code. "campo" is tried first. The spelling "erroMenssagem"
  // is the key looked up in the reply and must stay as it is.
  if (const std::string campo = Texto(e, "campo"); !campo.empty())
    r.AdicionarErro(campo, Texto(e, "mensagem"), Texto(e, "tipoErro"));
  else if (const std::string m = Texto(e, "erroMenssagem"); !m.empty())
    r.AdicionarErro("", m);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSetfocus::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Setfocus>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSetfocus::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Setfocus>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSetfocus::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // The URL is checked before FpPath is joined to it; afterwards a missing address would be hidden
  // by the path.
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceSetfocus>(FAOwner, m, url + FpPath, FpMethod, "application/json");
}

void TFiscNFSeProviderSetfocus::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  Ler(r, [&](const Json& j) {
    r.idNota = Texto(j, "id");
    r.ChaveNotaNacional = Texto(j, "chaveAcessoNfseNacional");
  });
}

void TFiscNFSeProviderSetfocus::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // Stops at the first missing field, so the request is not built and at most one of the two
  // errors is reported per call.
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  // The number is sent as an integer under "idNfse": "125" goes out as 125, with the reason beside
  // it as text.
  r.ArquivoEnvio =
      Compacto(Json{{"DadosCancelamento", {{"idNfse", InteiroDe(i.NumeroNFSe, 0)}, {"motivo", i.MotCancelamento}}}});
  // CriarWebservice reads these two when it builds the call, so they have to be set during
  // preparation.
  FpMethod = "POST";
  FpPath = "/setfocus/integracao/nfse/solicitacao/cancelamento";
}

void TFiscNFSeProviderSetfocus::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  Ler(r, [&](const Json& j) { r.idNota = Texto(j, "id"); });
}

// ---- XTRTecnologia ---------------------------------------------------------------------

void TFiscNFSeProviderXTRTecnologia::Configuracao() {
  TFiscNFSeProviderBauhaus::Configuracao();
  auto& g = FConfigGeral;
  // The writer sends one entry per service item and fills "obs" from OutrasInformacoes, hence the
  // detailing here and the two permissions at the end of this method.
  g.DetalharServico = true;
  g.Autenticacao.RequerChaveAutorizacao = false;
  g.Autenticacao.RequerChaveAcesso = true;
  // Starts from no service at all and enables only the single-note sending, whatever the base
  // class had set.
  g.ServicosDisponibilizados = {};
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
}

std::string TFiscNFSeProviderXTRTecnologia::TokenHomologacao() const {
  // Comes from the provider's parameters, not from the issuer's credentials, which is why
  // Configuracao requires only the access key.
  return FConfigGeral.Params.ValorParametro("TokenHomologacao");
}

namespace {
// The position gives the code: index 0 is "1", index 3 is "4". Both conversions below use this
// table, so reordering it or inserting in the middle changes the codes sent and read.
constexpr TTipoTributacaoRPS kModalidades[] = {ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento};
}

std::string TFiscNFSeProviderXTRTecnologia::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
  // ttTribforaMun sits at index 1 and gives "2". A type that is not in the table gives empty text,
  // with no error.
  for (size_t i = 0; i < std::size(kModalidades); ++i)
    if (kModalidades[i] == v) return std::to_string(i + 1);
  return {};
}

TTipoTributacaoRPS TFiscNFSeProviderXTRTecnologia::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  // Compares as text, so "3" gives ttTribnoMunIsento but "03" matches nothing.
  for (size_t i = 0; i < std::size(kModalidades); ++i)
    if (s == std::to_string(i + 1)) {
      ok = true;
      return kModalidades[i];
    }
  // The value returned here is only a filler: callers must look at ok before using it.
  ok = false;
  return ttTribnoMun;
}

void TFiscNFSeProviderXTRTecnologia::LerErros(const Json& j, TNFSeWebserviceResponse& r) { LerErrosJson(j, r); }

void TFiscNFSeProviderXTRTecnologia::LerErrosJson(const Json& j, TNFSeWebserviceResponse& r) {
  // "message" alone decides whether there is an error: when it is missing or blank, "dados" is
  // ignored. It is read straight from j, as this provider's replies are not looked up under
  // "JsonRetornado".
  const std::string m = texto::TrimFisc(Texto(j, "message"));
  if (!m.empty()) r.AdicionarErro(m, texto::TrimFisc(Texto(j, "dados")));
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderXTRTecnologia::CriarGeradorXml(TNFSe& nfse) {
  auto w = std::make_unique<TNFSeW_XTRTecnologia>(nfse, *this);
  // Handed over here because the constructor does not receive it, and kNotaX needs it for "token"
  // outside production.
  w->TokenHomologacao = TokenHomologacao();
  return w;
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderXTRTecnologia::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_XTRTecnologia>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderXTRTecnologia::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // Same order as in Setfocus: the configured URL is checked on its own, then joined to the path
  // set during preparation.
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceXTRTecnologia>(FAOwner, m, url + FpPath, FpMethod, "application/json");
}

}  // namespace quinvo::nfse
