/*
 * Builds the issue request of one note as JSON, asks the service for the numeric identifiers that
 * request needs, and turns its answers into a response or a read note. The writer does the lookups
 * while it builds, through a GET function the provider puts into it, and a later lookup puts an
 * earlier identifier in its URL, so their order is fixed. The members come mostly from constant
 * tables applied to one context. The provider sets the method and path of the next call before the
 * web service object that uses them is made.
 */
#include "nfse/providers/aspec.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/own_layout_writing.h"
#include "platform/net/http_client.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace json_layout;

namespace {

// What the table rows read: the note by reference, so it must outlive the context, and the five
// numbers resolved beforehand. GerarXml fills it once all the lookups have succeeded.
struct TCtxA {
  const TNFSe& n;
  long long ibge, servico, nbs, indop, classTrib;
};

std::string Trim(const std::string& s) { return texto::TrimFisc(s); }
// The key of a document: a CPF's when it holds exactly 11 letters and digits.
bool EhCpf(const std::string& doc) {
  // Punctuation is not counted, so a masked CPF still gives 11 and a masked CNPJ gives 14. An
  // empty document gives 0 and takes the CNPJ key. The unsigned char keeps isalnum defined for
  // bytes above 127.
  return std::count_if(doc.begin(), doc.end(), [](unsigned char c) { return std::isalnum(c); }) == 11;
}
// The platform's strict conversion: a text that is not a whole number raises.
long long Inteiro(const std::string& s) {
  // -1 doubles as the mark of a failed conversion, so the next line compares the text itself to
  // let a real "-1" through.
  const long long v = InteiroDe(s, -1);
  if (v == -1 && Trim(s) != "-1") throw EFiscNFSeException("'" + s + "' não é um valor inteiro válido.");
  return v;
}
// Any value besides no1 and no4 falls to NAO_INCIDENCIA, a newly added one too.
const char* Natureza(TnfseNaturezaOperacao n) { return n == no1 ? "TRIBUTAVEL" : n == no4 ? "IMUNIDADE" : "NAO_INCIDENCIA"; }
bool TemPisCofins(const TValores& v) { return v.ValorPis > 0 || v.ValorCofins > 0 || v.ValorCsll > 0; }
// The request names a looked-up entry by an object, so 12 becomes {"id": 12}.
Json Id(long long id) { return Json{{"id", id}}; }

// A row's value and its optional condition are expressions over the context, reached as c. TOM and
// VAL expand to c members too, so they work just inside M and Q.
#define M(expr) QUINVO_MEMBRO(TCtxA, expr)
#define Q(expr) QUINVO_QUANDO(TCtxA, expr)
#define TOM c.n.Tomador
#define VAL c.n.Servico.Valores
// A row without Q has no condition. The taker's name goes under one of two keys: nomePessoaTomador
// when its type is tpPF, otherwise razaoSocialPessoaTomador together with the trade name.
const TMembro kTomador[] = {
    {"nomePessoaTomador", jmTexto, true, M(Txt(Trim(TOM.RazaoSocial))), Q(TOM.IdentificacaoTomador.Tipo == tpPF)},
    {"razaoSocialPessoaTomador", jmTexto, true, M(Txt(Trim(TOM.RazaoSocial))), Q(TOM.IdentificacaoTomador.Tipo != tpPF)},
    {"nomeFantasiaTomador", jmTexto, true, M(Txt(Trim(TOM.NomeFantasia))), Q(TOM.IdentificacaoTomador.Tipo != tpPF)},
    {"cepEnderecoTomador", jmTexto, true, M(Txt(Trim(TOM.Endereco.CEP)))},
    {"ufTomador", jmTexto, true, M(Txt(Trim(TOM.Endereco.UF)))},
    {"municipioTomadorIbge", jmTexto, true, M(Txt(Trim(TOM.Endereco.CodigoMunicipio)))},
    {"bairroEnderecoTomador", jmTexto, true, M(Txt(Trim(TOM.Endereco.Bairro)))},
    {"logradouroEnderecoTomador", jmTexto, true, M(Txt(Trim(TOM.Endereco.Endereco)))},
    {"tipoLogradouroEnderecoTomador", jmTexto, true, M(Txt("AVENIDA"))},
    {"numeroEnderecoTomador", jmTexto, true, M(Txt(TOM.Endereco.Numero))},
    {"complementoEnderecoTomador", jmTexto, true, M(Txt(Trim(TOM.Endereco.Complemento)))},
    {"inscricaoEstadualTomador", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoEstadual))},
    {"inscricaoMunicipalTomador", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoMunicipal))},
    {"dddFixoTomador", jmTexto, true, M(Txt(TOM.Contato.Telefone.substr(0, 3)))},
    {"telefoneFixoTomador", jmTexto, true,
     M(Txt(TOM.Contato.Telefone.size() > 2 ? TOM.Contato.Telefone.substr(2, 11) : std::string()))},
    {"emailTomador", jmTexto, true, M(Txt(Trim(TOM.Contato.Email)))},
    {"naturezaOperacao", jmTexto, true, M(Txt(Natureza(c.n.NaturezaOperacao)))},
};
// The three contributions carry a condition and are left out unless above zero. GerarXml tests the
// same fields in TemPisCofins for the tax situation that goes with them, so keep both in step.
const TMembro kValores[] = {
    {"aliquota", jmNumero, true, M(Num(VAL.Aliquota))},
    {"issRetidoPeloTomador", jmTexto, true, M(Txt(VAL.IssRetido == stRetencao ? "RETIDO_TOMADOR" : "NAO_RETIDO"))},
    {"discriminacaoServico", jmTexto, true, M(Txt(c.n.Servico.Discriminacao))},
    {"valorTotal", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"valorDeducoes", jmNumero, true, M(Num(VAL.ValorDeducoes))},
    {"descontoCondicionado", jmNumero, true, M(Num(VAL.DescontoCondicionado))},
    {"descontoIncondicionado", jmNumero, true, M(Num(VAL.DescontoIncondicionado))},
    {"valorBaseCalculo", jmNumero, true, M(Num(VAL.BaseCalculo))},
    {"pisPasep", jmNumero, true, M(Num(VAL.ValorPis)), Q(VAL.ValorPis > 0)},
    {"cofins", jmNumero, true, M(Num(VAL.ValorCofins)), Q(VAL.ValorCofins > 0)},
    {"csll", jmNumero, true, M(Num(VAL.ValorCsll)), Q(VAL.ValorCsll > 0)},
};
// Applied after the optional PIS/COFINS members. The RPS number goes through Inteiro, so a series
// number with letters stops the whole request with an exception instead of being sent.
const TMembro kFim[] = {
    {"inss", jmNumero, true, M(Num(VAL.ValorInss))},
    {"irrf", jmNumero, true, M(Num(VAL.ValorIr))},
    {"rpsDataEmissaoStr", jmTexto, true,
     M(Txt(texto::FormatarDataHora(texto::EhDataZero(c.n.DataEmissaoRps) ? texto::DataZero() : c.n.DataEmissaoRps,
                                   "dd/mm/yyyy")))},
    {"rpsSerie", jmTexto, true, M(Txt(c.n.IdentificacaoRps.Serie))},
    {"rpsNumero", jmInteiro, true, M(Int(Inteiro(c.n.IdentificacaoRps.Numero)))},
    {"tokenRPS", jmTexto, true, M(Txt(c.n.ChaveAcesso))},
};
#undef VAL
#undef TOM
#undef Q
#undef M

// Makes codes comparable whatever their dots: "14.01" and "1401" both become "1401". ConsultarId
// applies it to both sides of the comparison.
std::string Normalizado(const std::string& s) {
  std::string t = texto::TrimFisc(s);
  t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
  return t;
}

}  // namespace

// Derives the root of the lookup paths from the production address of the issue service, so a
// single setting serves both uses.
std::string TNFSeW_Aspec::ObterUrlBase() const {
  std::string url = FpAOwner.ConfigWebServices().Producao.GerarNFSe;
  if (url.empty()) throw EFiscNFSeException("URL base do webservice Aspec não configurada.");
  // An address shorter than the 7 characters of "/emitir" gives an empty ending, so it cannot
  // match and the resize below cannot underflow. An address ending in "/api/Emitir" is cut to
  // "/api", the letter case being ignored.
  std::string fim = url.size() >= 7 ? url.substr(url.size() - 7) : std::string();
  std::transform(fim.begin(), fim.end(), fim.begin(), [](unsigned char c) { return std::tolower(c); });
  if (fim == "/emitir") url.resize(url.size() - 7);
  return url;
}

// Fetches a list, finds the entry whose membro equals codigo with the dots aside, and returns its
// id. It returns a nonzero number or raises, which lets IdNBS and IdIndOp use 0 for "not looked up
// yet".
long long TNFSeW_Aspec::ConsultarId(const std::string& caminho, const char* membro, const std::string& codigo,
                                    const char* id) {
  // Checked before the request goes out, so a note with a missing code costs no call.
  if (texto::TrimFisc(codigo).empty()) throw EFiscNFSeException("Codigo nao informado para consulta.");
  const std::string alvo = Normalizado(codigo);
  const std::string url = ObterUrlBase() + caminho;
  // Without a function set in Consultar the answer is empty, and the next line raises as for an
  // empty body.
  const std::string resposta = Consultar ? Consultar(url) : std::string();
  if (texto::TrimFisc(resposta).empty()) throw EFiscNFSeException("Resposta vazia ao consultar. URL=" + url);
  const Json j = Ler(resposta);
  long long achado = 0;
  // An answer that is no list, such as an error object, leaves achado at 0 and ends as a code not
  // found.
  if (j.is_array())
    for (const Json& e : j)
      if (e.is_object() && Normalizado(Texto(e, membro)) == alvo) {
        // The qualified name picks the layout's reading of a JSON member, not this file's Inteiro
        // for texts. The first match wins.
        achado = json_layout::Inteiro(e, id);
        break;
      }
  if (achado == 0)
    throw EFiscNFSeException("Codigo nao encontrado na consulta. Codigo=" + codigo + ", URL=" + url);
  return achado;
}

// Looked up once per GerarXml and kept, because both the operation indicator and the tax
// classification need it in their URLs.
long long TNFSeW_Aspec::IdNBS() {
  if (FIdNBS == 0) FIdNBS = ConsultarId("/consultarNBS", "codigo", NFSe.Servico.CodigoNBS);
  return FIdNBS;
}

// The service lists the indicators per NBS code, so this triggers the NBS lookup first when it has
// not run.
long long TNFSeW_Aspec::IdIndOp() {
  if (FIdIndOp == 0)
    FIdIndOp = ConsultarId("/consultarINDOP?nbsId=" + std::to_string(IdNBS()), "codigo", NFSe.IBSCBS.cIndOp);
  return FIdIndOp;
}

bool TNFSeW_Aspec::GerarXml() {
  Configuracao();
  Opcoes().SetQuebraLinha(FpAOwner.ConfigGeral().QuebradeLinha);
  IniciarGerador(*this);
  // The kept identifiers belong to one build. Without this reset a second call on the same writer
  // would send those of the earlier codes.
  FIdNBS = FIdIndOp = 0;
  // The values in the order the request needs them: the place's code, then
  // the four lookups.
  const long long ibge = Inteiro(NFSe.LogradouLocalPrestacaoServico == llpPrestador
                                     ? NFSe.Prestador.Endereco.CodigoMunicipio
                                     : NFSe.Tomador.Endereco.CodigoMunicipio);
  const std::string& item = NFSe.Servico.ItemListaServico;
  // The subitems are listed by group, the first two characters of the item: "14.01" asks for group
  // 14 and then matches "14.01" within that list. An empty item falls back to 0 and raises.
  const long long grupo = InteiroDe(item.substr(0, 2), 0);
  if (grupo <= 0) throw EFiscNFSeException("ID do item de servico nao informado.");
  const long long servico = ConsultarId("/consultarSubitensServico?ise=" + std::to_string(grupo), "cnt", item);
  const long long nbs = IdNBS();
  const long long indop = IdIndOp();
  const long long classTrib =
      ConsultarId("/consultarClassTrib?nbsId=" + std::to_string(IdNBS()) + "&indopId=" + std::to_string(IdIndOp()),
                  "codigo", NFSe.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  const TCtxA c{NFSe, ibge, servico, nbs, indop, classTrib};
  Json o = Json::object();
  const std::string& pr = NFSe.Prestador.IdentificacaoPrestador.CpfCnpj;
  // The key depends on the document, while the value goes as the note holds it, with any
  // punctuation.
  o[EhCpf(pr) ? "cpfPessoaPrestador" : "cnpjPessoaPrestador"] = pr;
  const std::string& tom = NFSe.Tomador.IdentificacaoTomador.CpfCnpj;
  o[EhCpf(tom) ? "cpfPessoaTomador" : "cnpjPessoaTomador"] = tom;
  Adicionar(o, kTomador, &c);
  o["paisLocalPrestacaoServico"] = Json{{"codigoBacen", NFSe.Tomador.Endereco.CodigoPais}};
  o["localPrestacaoServico"] = Json{{"codIBGE", ibge}};
  o["servico"] = Id(servico);
  o["nbs"] = Id(nbs);
  o["indop"] = Id(indop);
  o["classTrib"] = Id(classTrib);
  Adicionar(o, kValores, &c);
  const auto& v = NFSe.Servico.Valores;
  // The tax situation and the kind of retention are sent when at least one of PIS, COFINS and CSLL
  // is above zero.
  if (TemPisCofins(v)) {
    o["situacaoTributariaPisCofins"] = Json{{"id", CSTToStr(v.tribFed.CST)}};
    o["tipoRetencao"] = Json{{"id", tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins)}};
  }
  Adicionar(o, kFim, &c);
  // The service takes a list of notes, so the single object is wrapped in brackets.
  ConteudoTxt = "[" + Compacto(o) + "]";
  return true;
}

// ---- reader ---------------------------------------------------------------------

namespace {
// Shared by both readings, so that the JSON and the INI form of a note follow the same rules.
// Rules not named here keep their default values.
constexpr TBauhausReadingRules kLeituraAspec{.tipoSoNoLeitor = true, .dataSoDoRps = true, .quebraSemCaixa = true};
}  // namespace

bool TNFSeR_Aspec::LerXml() {
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo Json não carregado.");
  // Set before the layout is built, since the layout is given the mark on construction.
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  // The service table gives the descriptions of the note's codes.
  CarregarParamsTab(true);
  return TBauhausLayout(*this, FpQuebradeLinha, kLeituraAspec).Ler(Arquivo);
}

bool TNFSeR_Aspec::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  return TBauhausLayout(*this, FpQuebradeLinha, kLeituraAspec).LerIni(FpAOwner, true);
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderAspec::Configuracao() {
  // The base settings come first, so that the assignments below override them.
  TJsonLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  ConfigurarServicoJson(g, meUnitario);
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderAspec::CriarGeradorXml(TNFSe& nfse) {
  auto w = std::make_unique<TNFSeW_Aspec>(nfse, *this);
  // A plain GET: no client certificate, no component header; bounded in
  // size and time. The extra CA bundle of the settings is trusted as for
  // every other call.
  w->Consultar = [ca = FAOwner.ConfiguracoesNFSe().WebServices().ArquivoCA()](const std::string& url) {
    net::HttpClient http;
    net::HttpRequest q;
    q.url = url;
    q.ca_file = ca;
    q.timeout_ms = kTempoConsultaMs;
    // 4u << 20 is 4194304 bytes, and the time limit above is 30 seconds.
    q.max_body_bytes = kMaxConsulta;
    // The body whatever the HTTP status; a transport failure is the client's.
    const net::HttpResponse a = http.Perform(q);
    // An HTTP error status does not raise here. Its body goes back to ConsultarId, which then
    // fails to find the code in it.
    if (!a.ok()) throw EFiscNFSeException("Erro ao consultar. URL=" + url + ": " + a.error_text);
    return a.body;
  };
  return w;
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderAspec::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Aspec>(nfse, *this);
}
// The address is checked before FpPath is joined to it. GerarMsgDadosEmitir must have run for this
// call, or the method and path are those of an earlier one.
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderAspec::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceAspec>(FAOwner, m, url + FpPath, FpMethod, "application/json");
}

// The writer has already wrapped the note in its list, so the text goes out unchanged. The empty
// path means the call goes to the service address itself.
void TFiscNFSeProviderAspec::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  FpMethod = "POST";
  FpPath.clear();
}

// Sorts the answer by its first character: "[" is a refusal, "{" is a result that may still hold
// errors, and anything else is an error.
void TFiscNFSeProviderAspec::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const std::string& a = r.ArquivoRetorno;
  if (a.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  if (a.front() == '[') {
    // A list: the vendor's refusal, its "msg" the description.
    std::string t = a;
    // Dropping the outer brackets turns a list of one object into that object, whose "msg" can
    // then be read. If the reading raises, the whole answer becomes the error text, so nothing is
    // lost.
    if (t.size() >= 2 && t.back() == ']') t = t.substr(1, t.size() - 2);
    try {
      r.AdicionarErro("", Texto(json_layout::Ler(t), "msg"));
    } catch (const std::exception&) {
      r.AdicionarErro("", a);
    }
    return;
  }
  // Neither a list nor an object: no answer of the service, never a
  // success.
  if (a.front() != '{') return (void)r.AdicionarErro("X212", "Não foi retornado nenhum JSON.", a);
  try {
    const Json j = json_layout::Ler(a);
    TFiscNFSeProviderBauhaus::TratarErros(j, r);
    // With errors reported, the note's number and verification code stay unset.
    if (r.Erros().Count() > 0) return;
    r.NumeroNota = Texto(j, "numeroNFSe");
    r.CodigoVerificacao = Texto(j, "codigoVerificacao");
    // A test answer can look like an issued note. The number is cleared so that it is not taken
    // for a real one, and an error is added as well.
    if (Texto(j, "msg").find("AMBIENTE DE TESTE") != std::string::npos) {
      r.NumeroNota.clear();
      r.DescSituacao = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
      r.AdicionarErro(
          "X999", Texto(j, "Mensagem"),
          "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace quinvo::nfse
