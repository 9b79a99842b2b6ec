#include "nfse/providers/own_layout.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>
#include <cstdlib>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/assessorPublico.h"
#include "nfse/providers/equiplano.h"
#include "nfse/providers/geisWeb.h"
#include "nfse/providers/giap.h"
#include "nfse/providers/issCambe.h"
#include "nfse/providers/issLencois.h"
#include "nfse/providers/issSaoPaulo.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/webFisco.h"
#include "nfse/providers/sigiss.h"
#include "nfse/providers/sigissweb.h"
#include "nfse/providers/centi.h"
#include "nfse/providers/governa.h"
#include "nfse/providers/cta.h"
#include "nfse/providers/keep.h"
#include "nfse/providers/bauhaus.h"
#include "nfse/providers/aspec.h"
#include "nfse/providers/eiss.h"
#include "nfse/providers/setfocus_xtr.h"
#include "nfse/providers/prescon.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/smarAPD_layout.h"
#include "nfse/providers/smart4.h"
#include "nfse/providers/webFisco_followers.h"
#include "platform/base/text.h"
#include "nfse/providers/softPlan.h"
#include "nfse/providers/rlz.h"
#include "nfse/providers/siappa.h"
#include "nfse/providers/simple.h"
#include "nfse/providers/agili.h"
#include "nfse/providers/el.h"
#include "nfse/providers/conam.h"
#include "nfse/providers/egoverneISS.h"
#include "nfse/providers/issDSF.h"
#include "nfse/providers/issDSF203.h"
#include "nfse/providers/issBarueri.h"
#include "nfse/providers/ipm.h"
#include "nfse/providers/intertec.h"
#include "nfse/providers/infisc.h"
#include "nfse/providers/issMap.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

std::string TLinhaCtx::Livre(const std::string& s) const {
  return marcador.empty() ? s : texto::Substituir(s, marcador, quebra);
}

void EscreverLinhas(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const TLinhaCtx& c, dfe::TFiscTipoCampo aliquota) {
  for (const auto& f : linhas) {
    const bool cru = f.tipo == dfe::tcStrOrig;
    const dfe::TFiscTipoCampo tipo = f.taxa ? aliquota : cru ? dfe::tcStr : f.tipo;
    if (auto e = w.AddNode(tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&c), f.descricao ? f.descricao : "",
                           !cru))
      pai->AppendChild(std::move(e));
  }
}

double DecimalLido(const dfe::TFiscXmlNode* n, std::string_view nome) { return DecimalDeTexto(Texto(n, nome)); }

int InteiroLido(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  return texto::SomenteDigitos(t) && t.size() < 10 ? std::stoi(t) : 0;
}

dfe::TDateTime DataDMALida(const std::string& t) {
  if (texto::TrimFisc(t).empty()) return {};
  try {
    return texto::TextoParaDataHora(t, texto::odDiaMesAno);
  } catch (const std::exception&) {
    return {};
  }
}

std::string ComCRLF(const std::string& s, const std::string& quebra) {
  return quebra.empty() ? s : texto::Substituir(s, quebra, "\r\n");
}

bool TemGrupoIBSCBS(const TIBSCBSDPS& ib) {
  return !ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
         !ib.imovel.ender.endExt.cEndPost.empty() || ib.valores.trib.gIBSCBS.CST != dfe::cstNenhum;
}

void NomearMunicipio(const TNFSeRClass& r, TEndereco& e, int codigo) {
  std::string uf;
  e.xMunicipio = r.ObterNomeMunicipio(codigo, uf);
  if (e.UF.empty()) e.UF = uf;
}

std::string CnpjOuCpfLido(const dfe::TFiscXmlNode* n) {
  const std::string c = Texto(n, "CNPJ");
  return c.empty() ? Texto(n, "CPF") : c;
}

std::pair<std::string, std::string> DddETelefone(const std::string& telefone) {
  const std::string d = texto::SomenteNumeros(telefone);
  const std::string ddd = d.size() == 11 ? d.substr(0, 3) : d.size() == 10 ? d.substr(0, 2) : std::string();
  return {ddd, d.size() > 8 ? d.substr(d.size() - 8) : d};
}

std::string DeclaracaoXmlns(const std::string& prefixo, const std::string& ns) {
  return " xmlns" + (prefixo.empty() ? std::string() : ":" + prefixo) + "=\"" + ns + "\"";
}

void ExigirUrl(const std::string& url, dfe::TFiscTipoAmbiente ambiente) {
  if (!url.empty()) return;
  throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                               (ambiente != dfe::taProducao ? "Homologação" : "Produção") +
                               ", favor entrar em contato com a Prefeitura ou Provedor.");
}

std::unique_ptr<TFiscNFSeXWebservice> TOwnLayoutProvider::CriarWebserviceDaClasse(TMetodo m, std::string_view classe) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return provedores::CriarWebserviceDaLinha(*provedores::WebserviceDados(classe), FAOwner, *this, m, url);
}

void ExigirTls(const std::string& url, IFiscNFSeX& owner) {
  std::string inicio = url.substr(0, 7);
  std::transform(inicio.begin(), inicio.end(), inicio.begin(), [](unsigned char ch) { return std::tolower(ch); });
  IFiscNFSeXProvider* p = owner.Provider();
  if (inicio == "http://" && !(p && p->ConfigGeral().Params.TemParametro("PermitirHttp")))
    throw dfe::EFiscDFeException("Credenciais do emitente não são enviadas sem TLS (http://): " +
                                 url.substr(0, url.find('?')));
}

void LerRespostaXml(TNFSeWebserviceResponse& r, const std::function<void(const dfe::TFiscXmlNode*)>& ler) {
  if (r.ArquivoRetorno.empty()) {
    r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    return;
  }
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    ler(d.Root());
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TOwnLayoutProvider::LerMensagensRetorno(const dfe::TFiscXmlNode*, TNFSeWebserviceResponse&, const std::string&,
                                           const std::string&) {}

void TOwnLayoutProvider::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  TWebServices& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
    case TServicoNFSe::ConsultaSituacao: return PrepararConsultaSituacao(w.ConsultaSituacao);
    case TServicoNFSe::ConsultaLoteRps: return PrepararConsultaLoteRps(w.ConsultaLoteRps);
    case TServicoNFSe::ConsultaNFSeporRps: return PrepararConsultaNFSeporRps(w.ConsultaNFSeporRps);
    case TServicoNFSe::ConsultaNFSe: return PrepararConsultaNFSe(w.ConsultaNFSe);
    case TServicoNFSe::ConsultaLinkNFSe: return PrepararConsultaLinkNFSe(w.ConsultaLinkNFSe);
    // A substitution prepares its cancellation part on a response of its own.
    case TServicoNFSe::CancelaNFSe: return PrepararCancelaNFSe(static_cast<TNFSeCancelaNFSeResponse&>(r));
    default: return TFiscNFSeProviderProprio::Preparar(s, r);
  }
}

void TOwnLayoutProvider::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse&) {
  TWebServices& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite);
    case TServicoNFSe::ConsultaSituacao: return TratarRetornoConsultaSituacao(w.ConsultaSituacao);
    case TServicoNFSe::ConsultaLoteRps: return TratarRetornoConsultaLoteRps(w.ConsultaLoteRps);
    case TServicoNFSe::ConsultaNFSeporRps: return TratarRetornoConsultaNFSeporRps(w.ConsultaNFSeporRps);
    case TServicoNFSe::ConsultaNFSe: return TratarRetornoConsultaNFSe(w.ConsultaNFSe);
    case TServicoNFSe::ConsultaLinkNFSe: return TratarRetornoConsultaLinkNFSe(w.ConsultaLinkNFSe);
    case TServicoNFSe::CancelaNFSe: return TratarRetornoCancelaNFSe(w.CancelaNFSe);
    case TServicoNFSe::SubstituiNFSe: return TratarRetornoSubstituiNFSe(w.SubstituiNFSe);
    default: return;
  }
}

// A layout without a message of its own for the send writes nothing here.
void TOwnLayoutProvider::GerarMsgDadosEmitir(TNFSeEmiteResponse&, const TNFSeParamsResponse&) {}
// The slots a layout overrides to offer a service; refused here.
void TOwnLayoutProvider::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  TFiscNFSeProviderProprio::Preparar(TServicoNFSe::ConsultaSituacao, r);
}
void TOwnLayoutProvider::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  TFiscNFSeProviderProprio::Preparar(TServicoNFSe::ConsultaLoteRps, r);
}
void TOwnLayoutProvider::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  TFiscNFSeProviderProprio::Preparar(TServicoNFSe::ConsultaNFSeporRps, r);
}

void TOwnLayoutProvider::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe().tpConsulta) {
    case tcPorNumero: r.Metodo = tmConsultarNFSe; return PrepararConsultaNFSeporNumero(r);
    case tcPorFaixa:
    case tcPorPeriodo: r.Metodo = tmConsultarNFSePorFaixa; return PrepararConsultaNFSeporFaixa(r);
    default: return RecusarConsultaNFSe(r);
  }
}
void TOwnLayoutProvider::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) { RecusarConsultaNFSe(r); }
void TOwnLayoutProvider::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) { RecusarConsultaNFSe(r); }
void TOwnLayoutProvider::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe().tpConsulta) {
    case tcPorNumero: return TratarRetornoConsultaNFSeporNumero(r);
    case tcPorFaixa:
    case tcPorPeriodo: return TratarRetornoConsultaNFSeporFaixa(r);
    default: return;
  }
}
void TOwnLayoutProvider::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  TFiscNFSeProviderProprio::Preparar(TServicoNFSe::ConsultaLinkNFSe, r);
}
void TOwnLayoutProvider::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TFiscNFSeProviderProprio::Preparar(TServicoNFSe::CancelaNFSe, r);
}
bool TOwnLayoutProvider::ConferirLote(TNFSeEmiteResponse& r, bool numeroLote, bool minimo) {
  return ConferirLoteRps(r, FAOwner.NotasFiscais().Count(), numeroLote, minimo);
}

void TOwnLayoutProvider::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (!ConferirLote(r)) return;
  // A note without a batch of its own goes in this one.
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).NFSe().NumeroLote.empty()) notas.Items(i).NFSe().NumeroLote = r.NumeroLote;
  // The send mode chooses the document element and its namespace; the RPS
  // namespace is set apart from the batch element's.
  const TDocElement& e = r.ModoEnvio == meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono
                         : r.ModoEnvio == meUnitario   ? FConfigMsgDados.GerarNFSe
                                                       : FConfigMsgDados.LoteRps;
  TNFSeParamsResponse p = Espacos(e, FConfigMsgDados.LoteRps.xmlns);
  const bool lote = r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meTeste;
  const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) {
    const std::string x = PrepararRpsProprio(notas.Items(i), assinar, r, p.Prefixo2);
    if (r.Erros().Count() > 0) return;
    lista += EnvolverRps(RetirarDeclaracaoXml(x));
  }
  p.Xml = ConverterQuebraDeLinha(lista, "");
  p.NameSpace2 = FConfigMsgDados.GerarNSLoteRps ? p.NameSpace : std::string();
  const auto& w = FConfigWebServices;
  p.Versao = w.AtribVerLote.empty() ? std::string() : " " + w.AtribVerLote + "=\"" + w.VersaoDados + "\"";
  p.IdAttr = GetIdLote(r.NumeroLote);
  GerarMsgDadosEmitir(r, p);
}

const std::string& GerarRpsGravado(IFiscNFSeX& owner, TNotaFiscal& nota) {
  nota.GerarXML();
  IFiscNFSeXProvider* p = owner.Provider();
  GravarXmlRps(owner, p ? p->ConfigGeral().FormatoArqRecibo : tfaXml, nota);
  return nota.XmlRps;
}

void GravarRpsMascarados(IFiscNFSeX& owner, const std::string& segredo) {
  if (segredo.empty() || !owner.ConfiguracoesNFSe().Arquivos().Salvar) return;
  const std::string xml = FormaXml(segredo);
  auto& notas = owner.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const TNotaFiscal& n = notas.Items(i);
    if (n.NomeArqRps.empty()) continue;
    std::string x = n.XmlRps;
    for (const std::string& forma : {xml, texto::EscaparXml(segredo), segredo})
      x = texto::Substituir(x, forma, "********");
    owner.DFe().Gravar(n.NomeArqRps, x, {}, true);
  }
}

namespace provedores {

namespace {
struct TClasseProprio {
  std::string_view classe;
  IFiscNFSeXProviderPtr (*criar)(IFiscNFSeX&);
};
template <class P>
IFiscNFSeXProviderPtr Criar(IFiscNFSeX& o) {
  return TFiscNFSeXProvider::Criar<P>(o);
}
constexpr TClasseProprio kClasses[] = {
#include "nfse/providers/own_a_h.inc"
#include "nfse/providers/own_i.inc"
#include "nfse/providers/own_p_s.inc"
};
}  // namespace

IFiscNFSeXProviderPtr CriarProvedorProprio(std::string_view classe, IFiscNFSeX& owner) {
  for (const auto& c : kClasses)
    if (c.classe == classe) return c.criar(owner);
  return nullptr;
}

}  // namespace provedores

// ---- Rows with a condition and groups of rows, the elements of text-built
// requests, and the fields of a vendor's document read into the note.

void EscreverLinhasSe(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const TLinhaSe> linhas, const TLinhaCtx& c) {
  for (const TLinhaSe& l : linhas) {
    if (l.se && !l.se(c)) continue;
    if (l.grupo.empty()) {
      EscreverLinhas(w, pai, {&l.campo, 1}, c);
      continue;
    }
    auto g = w.CreateElement(l.campo.tag);
    EscreverLinhasSe(w, g.get(), l.grupo, c);
    pai->AppendChild(std::move(g));
  }
}

std::string TagMsg(const std::string& tag, const std::string& conteudo) {
  return "<" + tag + ">" + conteudo + "</" + tag + ">";
}
std::string ElementoMsg(const char* tag, const std::string& valor) { return TagMsg(tag, texto::EscaparXml(valor)); }

bool DataNaoInformada(dfe::TDateTime d) { return texto::EhDataZero(d) || d == dfe::TDateTime{}; }

void LerCamposLidos(const dfe::TFiscXmlNode* r, std::span<const TCampoLido> campos, TNFSe& n,
                    const std::string& quebra) {
  for (const TCampoLido& l : campos) {
    if (l.decimal) {
      l.decimal(n) = DecimalLido(r, l.tag);
      continue;
    }
    std::string t = l.quebra ? ComCRLF(Texto(r, l.tag), quebra) : Texto(r, l.tag);
    if (l.regra) l.regra(n, t);
    else l.texto(n) = std::move(t);
  }
}

// The read rows of an own layout, in table order.
void LerLidos(TNFSe& n, const dfe::TFiscXmlNode* r, std::span<const TLido> lidos) {
  for (const TLido& l : lidos) l.ler(n, r, l.tag);
}

// The reading rows of an element (see TLinhaLida).
void LerLinhas(TLeituraCtx& c, const dfe::TFiscXmlNode* n, std::span<const TLinhaLida> linhas) {
  if (!n) return;
  for (const auto& l : linhas) l.ler(c, n, l.tag);
}


// ---- shared by the own layouts: documents written as parts of rows, reading rows, elements found in a text ----

void EscreverPartes(dfe::TFiscXmlWriter& w, dfe::TFiscXmlNode* base, std::span<const TParteLinhas> partes,
                    const void* ctx) {
  std::vector<dfe::TFiscXmlNode*> pais{base};
  int fora = std::numeric_limits<int>::max();  // the level of a group left out
  for (const TParteLinhas& p : partes) {
    if (p.nivel > fora) continue;
    fora = std::numeric_limits<int>::max();
    if (p.se && !p.se(ctx)) {
      if (p.grupo) fora = p.nivel;
      continue;
    }
    dfe::TFiscXmlNode* pai = pais.at(static_cast<size_t>(p.nivel));
    if (p.grupo) {
      auto g = w.CreateElement(p.grupo);
      dfe::TFiscXmlNode* novo = g.get();
      pai->AppendChild(std::move(g));
      pais.resize(static_cast<size_t>(p.nivel) + 1);
      pais.push_back(pai = novo);
    }
    dfe::grupo::EscreverCampos(w, pai, p.linhas, ctx, 0);
  }
}

size_t ConteudoDoElemento(const std::string& x, std::string_view nome, size_t* fim) {
  std::string m = x;
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t p = 0; (p = m.find('<', p)) != std::string::npos; ++p) {
    size_t ini = p + 1;
    const size_t nomeFim = m.find_first_of(" />", ini);
    if (nomeFim == std::string::npos) break;
    if (const size_t dp = m.find(':', ini); dp != std::string::npos && dp < nomeFim) ini = dp + 1;
    if (m.compare(ini, nomeFim - ini, nome) != 0) continue;
    const size_t abre = m.find('>', p);
    if (fim) *fim = abre == std::string::npos ? abre : m.find("</" + m.substr(p + 1, nomeFim - p - 1) + ">", abre);
    return abre == std::string::npos ? abre : abre + 1;
  }
  if (fim) *fim = std::string::npos;
  return std::string::npos;
}

std::vector<const dfe::TFiscXmlNode*> FilhosNomeados(const dfe::TFiscXmlNode* n, std::string_view nome,
                                                     std::string_view outro) {
  std::vector<const dfe::TFiscXmlNode*> r;
  if (!n) return r;
  for (const dfe::TFiscXmlNode* f : n->Childrens())
    if (f->NodeType() == dfe::ntElement && (f->LocalName() == nome || (!outro.empty() && f->LocalName() == outro)))
      r.push_back(f);
  return r;
}

dfe::TDateTime DataDoCampo(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo) {
  return dfe::ObterConteudoTag(Filho(n, nome), tipo).AsDateTime();
}

dfe::TDateTime DataDoCampoOuVazia(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo) {
  const dfe::TDateTime d = DataDoCampo(n, nome, tipo);
  return texto::EhDataZero(d) ? dfe::TDateTime{} : d;
}

dfe::TDateTime DataHoraIsoLida(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  if (t.empty()) return {};
  try {
    return LerTextoDataHora(t);
  } catch (const std::exception&) {
    return {};
  }
}

// Decimals with a comma or a point (see own_layout.h).
double DecimalVirgulaOuPonto(const std::string& texto) {
  std::string t = texto;
  if (t.find(',') != std::string::npos) {
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    std::replace(t.begin(), t.end(), ',', '.');
  }
  if (t.empty()) return 0;
  char* fim = nullptr;
  const double v = std::strtod(t.c_str(), &fim);
  return fim && *fim == '\0' ? v : 0;
}

std::string SoapActionDoAmbiente(IFiscNFSeX& owner) {
  IFiscNFSeXProvider* p = owner.Provider();
  if (!p) return {};
  const bool homologacao = owner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2;
  return homologacao ? p->ConfigWebServices().Homologacao.SoapAction : p->ConfigWebServices().Producao.SoapAction;
}

void MascararAlertas(dfe::TFiscXmlWriter& w, const std::string& segredo) {
  if (segredo.empty()) return;
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    w.ListaDeAlertas()[i] = texto::Substituir(w.ListaDeAlertas()[i], segredo, "********");
}

std::string FormaXml(const std::string& s) {
  return texto::Substituir(texto::Substituir(texto::Substituir(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

void MascararAlertasDoSegredo(dfe::TFiscXmlWriter& w, const std::string& segredo) {
  for (const std::string& forma : {FormaXml(segredo), texto::EscaparXml(segredo), segredo}) MascararAlertas(w, forma);
}

// ---- Rows in nested groups ------------------------------------------------------

void EscreverGrupos(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const void* g, dfe::TFiscTipoCampo aliquota) {
  for (const auto& f : linhas) {
    if (!f.subgrupo || (f.valor && !f.valor(g).AsBoolean())) {
      // A field row (written raw for tcStrOrig), or a group whose condition fails.
      const bool cru = f.tipo == dfe::tcStrOrig;
      auto e = f.subgrupo || !f.valor ? nullptr
                                      : w.AddNode(f.taxa ? aliquota : cru ? dfe::tcStr : f.tipo, f.id, f.tag, f.min,
                                                  f.max, f.ocorrencias, f.valor(g), f.descricao, !cru);
      if (e) pai->AppendChild(std::move(e));
    } else if (f.id == linhas_detalhe::kLista) {
      const auto& l = static_cast<const TListaLinhas&>(*f.subgrupo);
      auto e = w.CreateElement(f.tag);
      int k = 0;
      for (const void* x; (x = l.entrada(g, k)); ++k)
        EscreverGrupos(w, e->AppendChild(w.CreateElement(f.descricao)), l.Campos(), x, aliquota);
      if (f.max && k > f.max)
        w.wAlerta(l.id, f.descricao, "", "Número de ocorrências maior que o máximo permitido - Máximo " +
                                             std::to_string(f.max));
      pai->AppendChild(std::move(e));
    } else if (!*f.tag) {
      EscreverGrupos(w, pai, f.subgrupo->Campos(), f.subgrupo->membro(g), aliquota);
    } else {
      auto e = w.CreateElement(f.tag);
      EscreverGrupos(w, e.get(), f.subgrupo->Campos(), f.subgrupo->membro(g), aliquota);
      pai->AppendChild(std::move(e));
    }
  }
}

void LerGrupos(const dfe::TFiscXmlNode* n, std::span<const dfe::grupo::TCampo> linhas, void* g) {
  for (const auto& f : linhas) {
    if (f.subgrupo && f.id == linhas_detalhe::kLista) {
      const auto& l = static_cast<const TListaLinhas&>(*f.subgrupo);
      if (const dfe::TFiscXmlNode* e = Filho(n, f.tag))
        for (const dfe::TFiscXmlNode* i : e->Childrens())
          if (i->NodeType() == dfe::ntElement && i->LocalName() == f.descricao) LerGrupos(i, l.Campos(), l.nova(g));
      continue;
    }
    if (f.subgrupo) {
      if (const dfe::TFiscXmlNode* e = *f.tag ? Filho(n, f.tag) : n)
        LerGrupos(e, f.subgrupo->Campos(), f.subgrupo->membroMutavel(g));
      continue;
    }
    if (!f.ler) continue;
    std::string_view caminho = f.tag;
    const dfe::TFiscXmlNode* e = n;
    for (size_t b; e && (b = caminho.find('/')) != std::string_view::npos; caminho.remove_prefix(b + 1))
      e = Filho(e, caminho.substr(0, b));
    const std::string t = caminho.empty() ? std::string() : Texto(e, caminho);
    f.ler(g, t, f.tipo);
  }
}

double DecimalDeTexto(std::string_view t) {
  // "." and "," both separate decimals, the last one counting ("1.234,56" and
  // "1,234.56" are 1234.56); a text that does not convert gives 0.
  double v = 0;
  return texto::LerNumeroFlexivel(t, v) ? v : 0;
}

int InteiroDeTexto(std::string_view t) {
  const std::string d(t);
  return texto::SomenteDigitos(d) && d.size() < 10 ? std::stoi(d) : 0;
}

dfe::TDateTime DataHoraDeTexto(std::string_view t) {
  if (t.size() < 10) return {};
  auto num = [&](size_t p, size_t len) { return std::atoi(std::string(t.substr(p, len)).c_str()); };
  // The time follows a "T" or, failing that, a blank.
  if (t.size() >= 19 && (t[10] == 'T' || t[10] == ' '))
    return dfe::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
  return dfe::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2));
}

// ---- child groups among the rows, reader rows, elements cut from a text ---------

void EscreverArvore(TNFSeWClass& w, dfe::TFiscXmlNode* pai, std::span<const dfe::grupo::TCampo> linhas,
                    const void* x, const dfe::grupo::TTaxa* taxa) {
  for (const dfe::grupo::TCampo& f : linhas) {
    if (!f.subgrupo) dfe::grupo::EscreverCampos(w, pai, {&f, 1}, x, 0, taxa);
    else if (!f.valor || f.valor(x).AsBoolean())
      EscreverArvore(w, pai->AddChild(f.tag), f.subgrupo->Campos(), f.subgrupo->membro(x), taxa);
  }
}

void SomarRetencoesETotal(TValores& v) {
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

std::string RecortarElemento(const std::string& x, const std::string& nome, bool inteiro) {
  std::string m = x, n = nome;
  for (std::string* s : {&m, &n})
    for (char& ch : *s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Whether the tag name at q, up to one of fins and without its prefix, is n.
  auto nomeEm = [&](size_t q, const char* fins) {
    const size_t fim = m.find_first_of(fins, q), dp = m.find(':', q);
    if (fim == std::string::npos) return false;
    if (dp < fim) q = dp + 1;
    return m.compare(q, fim - q, n) == 0;
  };
  for (size_t p = m.find('<'); p != std::string::npos; p = m.find('<', p + 1)) {
    if (p + 1 >= m.size() || std::string_view("/?!").find(m[p + 1]) != std::string_view::npos ||
        !nomeEm(p + 1, " \t\r\n/>"))
      continue;
    const size_t gt = m.find('>', p);
    if (gt == std::string::npos) return {};
    if (m[gt - 1] == '/') return inteiro ? x.substr(p, gt + 1 - p) : std::string();
    for (size_t c = m.find("</", gt); c != std::string::npos; c = m.find("</", c + 2))
      if (nomeEm(c + 2, ">")) return inteiro ? x.substr(p, m.find('>', c) + 1 - p) : x.substr(gt + 1, c - gt - 1);
    return {};
  }
  return {};
}

// ---- the first element of a text, wrapped anew ----

std::string EnvolverPrimeiro(const std::string& xml, std::string_view tag) {
  const std::string minus = text::LowerAscii(xml);
  const std::string t = text::LowerAscii(tag);
  const std::string plano = "<" + std::string(tag) + ">";
  const std::string fecha = "</" + std::string(tag) + ">";
  for (size_t p = 0; (p = minus.find('<', p)) != std::string::npos; ++p) {
    size_t nome = p + 1;
    const size_t fim = minus.find_first_of(" \t\r\n/>", nome);
    if (fim == std::string::npos) break;
    const size_t dp = minus.find(':', nome);
    if (dp != std::string::npos && dp < fim) nome = dp + 1;
    if (minus.compare(nome, fim - nome, t) != 0) continue;
    const size_t a = minus.find('>', p);
    if (a == std::string::npos || minus[a - 1] == '/') return plano + fecha;
    size_t b = minus.rfind(t + ">");
    b = b == std::string::npos || b <= a ? xml.size() : minus.rfind('<', b);
    return plano + xml.substr(a + 1, b - a - 1) + fecha;
  }
  return plano + xml + fecha;
}

// ---- the provider's own code tables ----

// The two converters of a code (T, named Stem) by the provider's table m,
// else the component's.
#define QUINVO_CODIGOS_PROPRIOS(T, Stem, m)                                                                   \
  std::string TOwnLayoutProvider::Stem##ToStr(T v) {                                                          \
    const auto t = CodigosProprios().m;                                                                       \
    return t.empty() ? TFiscNFSeProviderProprio::Stem##ToStr(v) : CodigoDe(t, v);                             \
  }                                                                                                           \
  T TOwnLayoutProvider::StrTo##Stem(bool& ok, std::string_view s) {                                           \
    const auto t = CodigosProprios().m;                                                                       \
    return t.empty() ? TFiscNFSeProviderProprio::StrTo##Stem(ok, s) : ValorDe(t, ok, s);                      \
  }
QUINVO_CODIGOS_PROPRIOS(TnfseSimNao, SimNao, simNao)
QUINVO_CODIGOS_PROPRIOS(TnfseSimNaoOpc, SimNaoOpc, simNaoOpc)
QUINVO_CODIGOS_PROPRIOS(TnfseCondicaoPagamento, CondicaoPag, condicaoPag)
QUINVO_CODIGOS_PROPRIOS(TTipoRPS, TipoRPS, tipoRps)
#undef QUINVO_CODIGOS_PROPRIOS

// ---- the settings of an own layout as deltas ----

void TOwnLayoutProvider::Ajustar(std::span<const std::string_view> ajustes) {
  const provedores::TAjustaveis alvo{FConfigGeral, FConfigAssinar, FConfigMsgDados, FConfigWebServices,
                                     FConfigSchemas, [this](const std::string& x) { SetNomeXSD(x); }};
  for (const std::string_view d : ajustes) {
    const size_t eq = d.find('=');
    const std::string_view v = eq == std::string_view::npos ? std::string_view{} : d.substr(eq + 1);
    if (!provedores::AplicarAjusteComum(alvo, d.substr(0, eq), v))
      throw std::logic_error(NomeClasse() + ": ajuste desconhecido " + std::string(d));
  }
}

// ---- the settings of a JSON service ----
void ConfigurarServicoJson(TConfigGeral& g, TmodoEnvio modo) {
  g.UseCertificateHTTP = false;
  g.ModoEnvio = modo;
  g.ConsultaNFSe = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = g.FormatoArqRecibo =
      g.FormatoArqNota = tfaJson;
  g.Autenticacao.RequerCertificado = false;
}

// ---- read from the vendors' answers and texts: the message list of an
// answer as errors, and the content of an element cut from a text (or
// another text without one) ----
void AdicionarMensagensDaLista(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                               const std::string& mensagem, const char* codigo, const char* texto,
                               const char* correcao) {
  if (!n) return;
  const dfe::TFiscXmlNode* l = Filho(n, lista);
  for (const dfe::TFiscXmlNode* m : FilhosNomeados(l ? l : n, mensagem))
    r.AdicionarErro(Texto(m, codigo), Texto(m, texto), correcao ? Texto(m, correcao) : std::string());
}

std::string ConteudoDoElementoOu(const std::string& x, std::string_view nome, const std::string& semElemento) {
  size_t fim = std::string::npos;
  const size_t a = ConteudoDoElemento(x, nome, &fim);
  return fim == std::string::npos ? semElemento : x.substr(a, fim - a);
}

// ---- municipality codes, zero padding, a time read by position ----

int CodigoIbge(const std::string& ibge) { return InteiroDeTexto(texto::TrimFisc(ibge)); }

std::string TomDoIbge(const std::string& ibge) { return FiscNFSeXConversao::IBGEToTOM(CodigoIbge(ibge)); }

std::string TomDoMunicipio(IFiscNFSeX& owner) {
  return FiscNFSeXConversao::IBGEToTOM(owner.ConfiguracoesNFSe().Geral().CodigoMunicipio());
}

std::string ComZeros(const std::string& s, size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

dfe::TDateTime ComHoraLida(dfe::TDateTime d, const std::string& hora, bool segundos) {
  auto parte = [&](size_t i) { return hora.size() >= i + 2 ? InteiroDeTexto(std::string_view(hora).substr(i, 2)) : 0; };
  const auto p = dfe::DecodeDateTime(d);
  return dfe::EncodeDateTime(p.year, p.month, p.day, parte(0), parte(3), segundos ? parte(6) : 0);
}

}  // namespace quinvo::nfse
