/*
 * Runs the NFS-e services over one response object per service, which carries the request text,
 * the returned text and the error entries. Executar is the spine: it clears the response, then
 * prepares, signs, validates, sends and reads, and stops before the next step once an error entry
 * exists. Configuracao has to run first, because it fills the element names, schema names,
 * addresses and parameters those steps look up. GeraLote and SubstituiNFSe reuse the same steps,
 * one without sending and one to embed a cancellation. The rest converts notes to XML or INI and
 * back, cuts and wraps message pieces, and writes the files.
 */
#include "nfse/provider/provider_base.h"

#include "dfe/dsig/signature_template.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "dfe/component/fisc_dfe.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "platform/os/atomic_file.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
namespace fs = std::filesystem;

namespace {

// The component's status for the length of an operation: idle again when it
// ends, however it ends.
// Back to idle when the operation ends or stops at an error entry; an
// exception leaves the status where it was for the caller to see.
class TStatusGuard {
 public:
  // The number of exceptions in flight is taken at the start, so that the destructor can tell an
  // unwind that began inside the guarded scope from one that was already running when the guard
  // was built.
  TStatusGuard(IFiscNFSeX& o, TStatusFiscNFSe s) : o_(o), excecoes_(std::uncaught_exceptions()) { o_.SetStatus(s); }
  ~TStatusGuard() {
    // Equal counts mean the scope is left normally, which includes the early returns after an
    // error entry, so those also end in idle. A higher count means this very scope is unwinding,
    // and the status stays as it was.
    if (std::uncaught_exceptions() == excecoes_) o_.SetStatus(stNFSeIdle);
  }
  void Set(TStatusFiscNFSe s) { o_.SetStatus(s); }

 private:
  IFiscNFSeX& o_;
  int excecoes_;
};

// Ties a service to the status shown while it runs and to its web method. MetodoDe answers for the
// issue and the NFS-e query from their responses, so it never hands out the tmTodos of those two
// rows.
struct TDadosServico {
  TServicoNFSe servico;
  TStatusFiscNFSe status;
  TMetodo metodo;  // tmTodos: by the response (issue mode, query method)
};

// Dados indexes this table by the integer value of the enumerator and does not compare the servico
// column. The rows must therefore stay in the order of TServicoNFSe, with no gap: a new service
// needs its row at the same position as its enumerator.
constexpr TDadosServico kServicos[] = {
    {TServicoNFSe::Emitir, stNFSeRecepcao, tmTodos},
    {TServicoNFSe::ConsultaSituacao, stNFSeConsultaSituacao, tmConsultarSituacao},
    {TServicoNFSe::ConsultaLoteRps, stNFSeConsulta, tmConsultarLote},
    {TServicoNFSe::ConsultaNFSeporRps, stNFSeConsulta, tmConsultarNFSePorRps},
    {TServicoNFSe::ConsultaNFSe, stNFSeConsulta, tmTodos},
    {TServicoNFSe::ConsultaLinkNFSe, stNFSeConsulta, tmConsultarLinkNFSe},
    {TServicoNFSe::CancelaNFSe, stNFSeCancelamento, tmCancelarNFSe},
    {TServicoNFSe::SubstituiNFSe, stNFSeSubstituicao, tmSubstituirNFSe},
    {TServicoNFSe::GerarToken, stNFSeGerarToken, tmGerarToken},
    {TServicoNFSe::EnviarEvento, stNFSeGerarToken, tmEnviarEvento},
    {TServicoNFSe::ConsultarEvento, stNFSeConsultarEvento, tmConsultarEvento},
    {TServicoNFSe::ConsultarDFe, stNFSeConsultarDFe, tmConsultarDFe},
    {TServicoNFSe::ConsultarParam, stNFSeConsultarParam, tmConsultarParam},
    {TServicoNFSe::ConsultarSeqRps, stNFSeConsultarSeqRps, tmConsultarSeqRps},
    {TServicoNFSe::ObterDANFSE, stNFSEObterDANFSE, tmObterDANFSE},
};

const TDadosServico& Dados(TServicoNFSe s) { return kServicos[static_cast<int>(s)]; }

// The environment the settings hold now: production for code 1.
dfe::TFiscTipoAmbiente AmbienteAtual(IFiscNFSeX& o) {
  return o.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1 ? dfe::taProducao : dfe::taHomologacao;
}

}  // namespace

// The copies of a query are named after its period (both dates set) or its
// range of numbers and page.
std::string PrefixoConsultaNFSe(const TInfConsultaNFSe& i) {
  // Day zero of TDateTime is 30 December 1899, so a date left unset fails here. Both dates must
  // pass for the period form: 1 to 31 January 2024 gives 2024010120240131. With one date missing,
  // the name falls back to the numbers.
  auto posterior = [](TDateTime d) { return !dfe::texto::EhDataZero(d) && d > dfe::EncodeDateTime(1899, 12, 30); };
  if (posterior(i.DataInicial) && posterior(i.DataFinal))
    return FormatDateTimePattern(i.DataInicial, "yyyymmdd") + FormatDateTimePattern(i.DataFinal, "yyyymmdd");
  // Text that is empty, longer than 15 characters or not purely digits counts as 0. The length
  // limit keeps stoll from overflowing and keeps the number within its 15 columns below.
  auto numero = [](const std::string& t) -> long long {
    if (t.empty() || t.size() > 15 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(t);
  };
  // The three parts take 15, 15 and 6 characters, 36 in all plus the terminator, which fits the
  // buffer. Numbers 10 to 25 on page 1 give 000000000000010, 000000000000025 and 000001 run
  // together. The page is held between 0 and 999999, so a negative or huge page cannot change the
  // width.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%015lld%015lld%06d", numero(i.NumeroIniNFSe), numero(i.NumeroFinNFSe),
                std::max(0, std::min(i.Pagina, 999999)));
  return buf;
}

namespace {

}  // namespace

// Binary mode keeps the bytes and line breaks as they are on disk. A file that cannot be opened
// gives an empty string, just as an empty file does, so a caller that must tell the two apart has
// to check beforehand.
std::string LerArquivoTexto(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Only the reference is kept. Settings, notes and the signing object are reached through the owner
// at each use, so the owner must outlive the provider. Nothing is configured here; that is the
// work of Configuracao.
TFiscNFSeXProvider::TFiscNFSeXProvider(IFiscNFSeX& AOwner) : FAOwner(AOwner) {}

// Builds the defaults of the general layout. The general, message and signing settings are each
// replaced by a fresh object before they are filled, so a second call, after the city or provider
// changed, carries nothing over from the first in those three.
void TFiscNFSeXProvider::Configuracao() {
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  auto& g = cfg.Geral();
  FConfigGeral = TConfigGeral();
  FConfigGeral.Autenticacao.RequerCertificado = true;
  FConfigGeral.Provedor = g.Provedor;
  FConfigGeral.Versao = g.Versao();
  FConfigGeral.xMunicipio = g.xMunicipio;
  AtualizarAmbiente();
  FConfigGeral.CodIBGE = std::to_string(g.CodigoMunicipio());
  FConfigGeral.IniTabServicos = cfg.Arquivos().IniTabServicos();

  FConfigMsgDados = TConfigMsgDados();
  // DocElemento is the element a message is rooted in and InfElemento the part of it that gets
  // signed; AssinarXml receives both. An empty InfElemento is handed to the signer as it is.
  auto nomes = [](TDocElement& e, const char* inf, const char* doc) {
    e.InfElemento = inf;
    e.DocElemento = doc;
  };
  nomes(FConfigMsgDados.XmlRps, "InfRps", "Rps");
  nomes(FConfigMsgDados.LoteRps, "LoteRps", "EnviarLoteRpsEnvio");
  nomes(FConfigMsgDados.LoteRpsSincrono, "LoteRps", "EnviarLoteRpsSincronoEnvio");
  nomes(FConfigMsgDados.ConsultarSituacao, "", "ConsultarSituacaoLoteRpsEnvio");
  nomes(FConfigMsgDados.ConsultarLote, "", "ConsultarLoteRpsEnvio");
  nomes(FConfigMsgDados.ConsultarNFSeRps, "", "ConsultarNfseRpsEnvio");
  nomes(FConfigMsgDados.ConsultarNFSe, "", "ConsultarNfseEnvio");
  nomes(FConfigMsgDados.ConsultarNFSePorFaixa, "", "ConsultarNfseFaixaEnvio");
  nomes(FConfigMsgDados.ConsultarNFSeServicoPrestado, "", "ConsultarNfseServicoPrestadoEnvio");
  nomes(FConfigMsgDados.ConsultarNFSeServicoTomado, "", "ConsultarNfseServicoTomadoEnvio");
  nomes(FConfigMsgDados.CancelarNFSe, "InfPedidoCancelamento", "Pedido");
  nomes(FConfigMsgDados.GerarNFSe, "", "GerarNfseEnvio");
  nomes(FConfigMsgDados.SubstituirNFSe, "SubstituicaoNfse", "SubstituirNfseEnvio");

  FConfigAssinar = TConfigAssinar();
  FConfigAssinar.Assinaturas = g.Assinaturas;
  SetNomeXSD("nfse.xsd");
  FConfigWebServices.AtribVerLote.clear();
  // Comes after the general settings were rebuilt, because it loads the service parameters into
  // FConfigGeral; run earlier, those parameters would be lost when the object is replaced.
  CarregarURL();
}

// A substitution carries exactly one RPS. No note gives X002, two or more give X003 with the count
// found, and true comes back only for one; the caller finds the reason in the response's error
// list.
bool TFiscNFSeXProvider::UmRpsParaSubstituir(TNFSeWebserviceResponse& r) {
  const int n = FAOwner.NotasFiscais().Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > 1)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                std::to_string(n));
  return n == 1;
}

// Resolves addresses, namespaces and parameters in layers. The section named after the city's code
// is read first, then the provider's section fills in, and the national standard's section may
// serve single services. The order matters, since most of the later steps look at whether an
// earlier layer left a value empty.
void TFiscNFSeXProvider::CarregarURL() {
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  auto& g = cfg.Geral();
  dfe::TMemIniFile ini;
  ini.SetText(cfg.WebServices().Params.Text());
  const std::string C = std::to_string(g.CodigoMunicipio());
  const std::string& P = g.xProvedor;
  auto& w = FConfigWebServices;
  w.LoadUrlProducao(ini, C);
  w.LoadUrlHomologacao(ini, C);
  w.LoadLinkUrlProducao(ini, C);
  w.LoadLinkUrlHomologacao(ini, C);
  w.LoadXMLNameSpaceProducao(ini, C);
  w.LoadXMLNameSpaceHomologacao(ini, C);
  w.LoadNameSpaceProducao(ini, C);
  w.LoadNameSpaceHomologacao(ini, C);
  w.LoadSoapActionProducao(ini, C);
  w.LoadSoapActionHomologacao(ini, C);
  w.LoadVersaoNTProducao(ini, C);
  w.LoadVersaoNTHomologacao(ini, C);
  FConfigGeral.LoadParams(ini, C);

  // An asterisk in the city's Params has two effects: the provider's own Params are left out of
  // the text searched for APIPropria below, and the whole block that falls back on the national
  // standard is skipped.
  const std::string mp = ini.ReadString(C, "Params", "");
  const bool excluidos = mp.find('*') != std::string::npos;
  FConfigGeral.LoadParams(ini, P);
  const std::string api = mp + (excluidos ? std::string() : ini.ReadString(P, "Params", ""));
  const bool nacional = g.Provedor == proPadraoNacional;
  // Loads the provider's addresses into an environment but puts back the link address, the
  // namespaces and the SOAP action it held before. What the city's section gave for these four
  // survives, blanks included, and the later steps fill the blanks one by one.
  auto recarregar = [&](TWebserviceInfo& e, const char* pre) {
    const std::string link = e.LinkURL, xns = e.XMLNameSpace, ns = e.NameSpace, sa = e.SoapAction;
    TConfigWebServices::LoadUrl(e, ini, P, pre);
    e.LinkURL = link;
    e.XMLNameSpace = xns;
    e.NameSpace = ns;
    e.SoapAction = sa;
  };
  const std::pair<TWebserviceInfo*, const char*> ambientes[] = {{&w.Producao, "Pro"}, {&w.Homologacao, "Hom"}};
  // An empty Recepcionar is taken as the sign that the city's section has no addresses of its own,
  // and then the provider's are loaded. In this branch VersaoNT comes from the provider's section
  // without a condition, so a missing key there leaves it empty.
  if (!nacional && api.find("APIPropria:") != std::string::npos) {
    for (auto [e, pre] : ambientes) {
      if (e->Recepcionar.empty()) recarregar(*e, pre);
      if (e->LinkURL.empty()) e->LinkURL = ini.ReadString(P, std::string(pre) + "LinkURL", "");
      e->VersaoNT = ini.ReadString(P, std::string(pre) + "VersaoNT", "");
    }
  } else {
    // For the national provider the reload and the link address do not depend on what the city's
    // section held: the provider's section replaces both even when the city had values.
    for (auto [e, pre] : ambientes) {
      if (e->Recepcionar.empty() || nacional) recarregar(*e, pre);
      if (e->LinkURL.empty() || nacional) e->LinkURL = ini.ReadString(P, std::string(pre) + "LinkURL", "");
    }
  }
  // A service goes to the national addresses when it is listed under ServicosPadraoNacional and
  // not also under ServicosAPIPropria, so the second list wins when a service stands in both.
  if (!excluidos) {
    for (const char* s : {"ConsultarNFSeRPS", "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento",
                          "ConsultarDFe", "ConsultarParam", "ObterDANFSE"})
      if (FConfigGeral.Params.ParamTemValor("ServicosPadraoNacional", s) &&
          !FConfigGeral.Params.ParamTemValor("ServicosAPIPropria", s)) {
        w.LoadUrlProducaoAPIPadraoNacional(ini, s);
        w.LoadUrlHomologacaoAPIPadraoNacional(ini, s);
      }
    // The link address and the technical-note version are taken from the national section only
    // where the layers before left them empty. The version needs no parameter for this; the link
    // address needs LinkNFSe among the national services.
    for (auto [e, pre] : ambientes) {
      if (FConfigGeral.Params.ParamTemValor("ServicosPadraoNacional", "LinkNFSe") && e->LinkURL.empty())
        e->LinkURL = ini.ReadString("PadraoNacional", std::string(pre) + "LinkURL", "");
      if (e->VersaoNT.empty()) e->VersaoNT = ini.ReadString("PadraoNacional", std::string(pre) + "VersaoNT", "");
    }
  }
  // Fills the values that recarregar held back. The city's own value has precedence and the
  // provider's section serves only a blank, each environment under its own key prefix, such as
  // ProNameSpace and HomNameSpace.
  for (auto [e, pre] : ambientes) {
    if (e->XMLNameSpace.empty()) e->XMLNameSpace = ini.ReadString(P, std::string(pre) + "XMLNameSpace", "");
    if (e->NameSpace.empty()) e->NameSpace = ini.ReadString(P, std::string(pre) + "NameSpace", "");
    if (e->SoapAction.empty()) e->SoapAction = ini.ReadString(P, std::string(pre) + "SoapAction", "");
  }
}

// FConfigGeral holds a copy of the environment, which goes stale when the setting is changed after
// Configuracao. Executar therefore refreshes it before each operation.
void TFiscNFSeXProvider::AtualizarAmbiente() {
  FConfigGeral.Ambiente = AmbienteAtual(FAOwner);
}

std::string TFiscNFSeXProvider::GetWebServiceURL(TMetodo m) {
  // The address and the error of its absence name the same environment.
  AtualizarAmbiente();
  const TWebserviceInfo& w = FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2
                                 ? FConfigWebServices.Homologacao
                                 : FConfigWebServices.Producao;
  switch (m) {
    case tmRecepcionar: return w.Recepcionar;
    case tmConsultarSituacao: return w.ConsultarSituacao;
    case tmConsultarLote: return w.ConsultarLote;
    case tmConsultarNFSePorRps: return w.ConsultarNFSeRps;
    case tmConsultarNFSe: return w.ConsultarNFSe;
    case tmConsultarNFSePorFaixa: return w.ConsultarNFSePorFaixa;
    case tmConsultarNFSeServicoPrestado: return w.ConsultarNFSeServicoPrestado;
    case tmConsultarNFSeServicoTomado: return w.ConsultarNFSeServicoTomado;
    case tmCancelarNFSe: return w.CancelarNFSe;
    case tmGerar: return w.GerarNFSe;
    case tmRecepcionarSincrono: return w.RecepcionarSincrono;
    case tmSubstituirNFSe: return w.SubstituirNFSe;
    case tmAbrirSessao: return w.AbrirSessao;
    case tmFecharSessao: return w.FecharSessao;
    case tmTeste: return w.TesteEnvio;
    case tmGerarToken: return w.GerarToken;
    case tmEnviarEvento: return w.EnviarEvento;
    case tmConsultarEvento: return w.ConsultarEvento;
    case tmConsultarDFe: return w.ConsultarDFe;
    case tmConsultarParam: return w.ConsultarParam;
    case tmConsultarSeqRps: return w.ConsultarSeqRps;
    case tmConsultarLinkNFSe: return w.ConsultarLinkNFSe;
    case tmConsultarNFSePorChave: return w.ConsultarNFSePorChave;
    case tmObterDANFSE: return w.ObterDANFSE;
    // A method that has no address of its own, such as tmTodos, gives an empty string here rather
    // than an error; it is up to the caller to notice it.
    default: return {};
  }
}

// Builds the folder as schemas path, provider name, version: with the path schemas/, a provider
// folder Abc and the version text 2.02 the result is schemas/Abc/2.02/. With the provider's own
// API setting on, the folder PadraoNacional takes the place of the provider's name.
std::string TFiscNFSeXProvider::GetSchemaPath() {
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  // Trims the text and ends it with a separator, unless it is empty or already ends in either kind
  // of slash. An empty path thus stays empty and does not turn into the root folder.
  auto barra = [](std::string s) {
    s = texto::TrimFisc(s);
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
  };
  // PathSchemas is joined directly to the folder name, with no separator put between them, so it
  // has to end in one already.
  std::string p = barra(cfg.Arquivos().PathSchemas() +
                        (cfg.Geral().APIPropria() ? std::string("PadraoNacional") : cfg.Geral().xProvedor));
  return barra(p + VersaoNFSeToStr(cfg.Geral().Versao()));
}

// The code written is the integer value of the enumerator, so the order of the enum is part of the
// message format. No regime, and values beyond retOutros, give an empty string.
std::string TFiscNFSeXProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  if (v == retNenhum || v > retOutros) return {};
  return std::to_string(static_cast<int>(v));
}

// Also switches validation on. A layout that has no schemas must turn Validar off after this call,
// since doing it before would be undone here.
void TFiscNFSeXProvider::SetNomeXSD(const std::string& nome) {
  for (std::string* s : FConfigSchemas.Nomes()) *s = nome;
  FConfigSchemas.Validar = true;
}

// Overwrites the namespace of each message element, so an element that needs a different one must
// be set afterwards. The same value becomes the default that SetNameSpaceURI uses for methods
// without a message element.
void TFiscNFSeXProvider::SetXmlNameSpace(const std::string& ns) {
  for (TDocElement* e : FConfigMsgDados.Elementos()) e->xmlns = ns;
  FDefaultNameSpaceURI = ns;
}

// The attribute starts with a space so that it can be placed right behind an element name. With
// the identifier Id and batch 15 the result is a space followed by Id="Lote_15"; without a
// configured identifier there is no attribute at all.
std::string TFiscNFSeXProvider::GetIdLote(const std::string& lote) const {
  return FConfigGeral.Identificador.empty() ? std::string()
                                            : " " + FConfigGeral.Identificador + "=\"Lote_" + lote + "\"";
}

// ---- conversions -----------------------------------------------------------

bool TFiscNFSeXProvider::GerarXml(TNFSe& nfse, std::string& xml, std::string& aAlerts) {
  auto w = CriarGeradorXml(nfse);
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  auto& g = cfg.Geral();
  w->Ambiente = AmbienteAtual(FAOwner);
  w->CodMunEmit = g.CodigoMunicipio();
  w->IniParams = &g.IniParams();
  w->CNPJPrefeitura = g.CNPJPrefeitura;
  w->CNPJEmitente = g.Emitente.CNPJ;
  w->Usuario = g.Emitente.WSUser;
  w->Senha = g.Emitente.WSSenha;
  w->ChaveAcesso = g.Emitente.WSChaveAcesso;
  w->ChaveAutoriz = g.Emitente.WSChaveAutoriz;
  w->FraseSecreta = g.Emitente.WSFraseSecr;
  w->Provedor = g.Provedor;
  w->VersaoNFSe = g.Versao();
  w->FormatoDiscriminacao = g.FormatoDiscriminacao;
  // The writer's date-times follow the time zone of these settings.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal() = cfg.WebServices().TimeZoneConf;
  w->Opcoes().SetFormatoAlerta(g.FormatoAlerta());
  w->Opcoes().SetRetirarAcentos(g.RetirarAcentos);
  w->Opcoes().SetRetirarEspacos(g.RetirarEspacos);
  w->Opcoes().SetIdentarXML(g.IdentarXML);
  w->Opcoes().SetQuebraLinha(cfg.WebServices().QuebradeLinha);
  const bool ok = w->GerarXml();
  // Layouts that are not XML leave their text in ConteudoTxt, which then takes precedence over the
  // XML document. The text and the alerts are handed out even when the writer reports failure, so
  // the caller must look at the returned flag.
  xml = !w->ConteudoTxt.empty() ? w->ConteudoTxt : w->Document().Xml();
  aAlerts = w->ListaDeAlertas().Text();
  return ok;
}

bool TFiscNFSeXProvider::LerXML(const std::string& xml, TNFSe& nfse, TtpXML& tipo, std::string& aXmlTratado) {
  auto r = CriarLeitorXml(nfse);
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  r->Arquivo = xml;
  r->Ambiente = AmbienteAtual(FAOwner);
  r->Provedor = cfg.Geral().Provedor;
  r->IniParams = &cfg.Geral().IniParams();
  const bool ok = r->LerXml();
  tipo = r->tpXML;
  // The reader works on its own Arquivo and may have changed it while reading, so its text after
  // the read is handed back, not the one passed in.
  aXmlTratado = r->Arquivo;
  // Runs whether or not the reading succeeded, so a note leaves this method with some name for its
  // taker. Code that wants to know whether the name was in the document cannot tell from an empty
  // field.
  if (nfse.Tomador.RazaoSocial.empty()) nfse.Tomador.RazaoSocial = "Tomador Não Identificado";
  return ok;
}

std::string TFiscNFSeXProvider::GerarIni(TNFSe& nfse) {
  auto w = CriarGeradorXml(nfse);
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  // The environment in use picks the technical-note level the INI text is
  // written for, the one LerIni reads it back with.
  w->Ambiente = AmbienteAtual(FAOwner);
  // The two options shape the text itself, so they must be set before GerarIni runs. The writer is
  // created for this one note and dropped at the end.
  w->Opcoes().GerarTodasSecoes = cfg.Geral().GerarTodasSecoes;
  w->Opcoes().Documentar = cfg.Geral().Documentar;
  return w->GerarIni();
}

// Uses the same reader as LerXML, with the INI text in Arquivo. Unlike LerXML it puts no
// substitute name on a taker without one and does not hand back the text as treated.
bool TFiscNFSeXProvider::LerIni(const std::string& ini, TNFSe& nfse) {
  auto r = CriarLeitorXml(nfse);
  r->Arquivo = ini;
  r->Ambiente = AmbienteAtual(FAOwner);
  r->Provedor = FAOwner.ConfiguracoesNFSe().Geral().Provedor;
  r->IniParams = &FAOwner.ConfiguracoesNFSe().Geral().IniParams();
  return r->LerIni();
}

// ---- the workflow ----------------------------------------------------------

TNFSeWebserviceResponse& TFiscNFSeXProvider::Resposta(TServicoNFSe s) {
  switch (s) {
    case TServicoNFSe::Emitir: return EmiteResponse();
    case TServicoNFSe::ConsultaSituacao: return ConsultaSituacaoResponse();
    case TServicoNFSe::ConsultaLoteRps: return ConsultaLoteRpsResponse();
    case TServicoNFSe::ConsultaNFSeporRps: return ConsultaNFSeporRpsResponse();
    case TServicoNFSe::ConsultaNFSe: return ConsultaNFSeResponse();
    case TServicoNFSe::ConsultaLinkNFSe: return ConsultaLinkNFSeResponse();
    case TServicoNFSe::CancelaNFSe: return CancelaNFSeResponse();
    case TServicoNFSe::SubstituiNFSe: return SubstituiNFSeResponse();
    case TServicoNFSe::GerarToken: return GerarTokenResponse();
    case TServicoNFSe::EnviarEvento: return EnviarEventoResponse();
    case TServicoNFSe::ConsultarEvento: return ConsultarEventoResponse();
    case TServicoNFSe::ConsultarDFe: return ConsultarDFeResponse();
    case TServicoNFSe::ConsultarParam: return ConsultarParamResponse();
    case TServicoNFSe::ConsultarSeqRps: return ConsultarSeqRpsResponse();
    case TServicoNFSe::ObterDANFSE: return ObterDANFSEResponse();
  }
  // Reached only by a value that is no enumerator. The switch has no default label, so a compiler
  // that warns about unhandled enumerators can point here when a service is added.
  return EmiteResponse();
}

// For the queries the answer is whatever the response holds at that moment, so it is final only
// after Preparar has run. For the issue, an automatic mode must have been resolved before: an
// unresolved one falls into the default and counts as tmGerar.
TMetodo TFiscNFSeXProvider::MetodoDe(TServicoNFSe s) {
  if (s == TServicoNFSe::ConsultaNFSe) return ConsultaNFSeResponse().Metodo;
  if (s == TServicoNFSe::ConsultaLinkNFSe) return ConsultaLinkNFSeResponse().Metodo;
  if (s == TServicoNFSe::Emitir) {
    switch (EmiteResponse().ModoEnvio) {
      case meLoteAssincrono: return tmRecepcionar;
      case meLoteSincrono: return tmRecepcionarSincrono;
      case meTeste: return tmTeste;
      default: return tmGerar;
    }
  }
  return Dados(s).metodo;
}

// The default for a service that a provider does not prepare itself. The error entry makes
// Executar return before anything is signed or sent, so X001 reaches the user without a connection
// being tried.
void TFiscNFSeXProvider::Preparar(TServicoNFSe, TNFSeWebserviceResponse& r) {
  r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
}

// Sends ArquivoEnvio as it stands after signing and adjusting, with the common header text. The
// issue and the NFS-e query each cover several web methods, so there the method decides and not
// the service. What the web service raises is left to pass up to Executar, which turns it into an
// error entry.
std::string TFiscNFSeXProvider::Chamar(TServicoNFSe s, TFiscNFSeXWebservice& ws, TNFSeWebserviceResponse& r) {
  const std::string& cab = FConfigMsgDados.DadosCabecalho;
  const std::string& m = r.ArquivoEnvio;
  switch (s) {
    case TServicoNFSe::Emitir:
      switch (MetodoDe(s)) {
        case tmRecepcionar: return ws.Recepcionar(cab, m);
        case tmRecepcionarSincrono: return ws.RecepcionarSincrono(cab, m);
        case tmTeste: return ws.TesteEnvio(cab, m);
        default: return ws.GerarNFSe(cab, m);
      }
    case TServicoNFSe::ConsultaSituacao: return ws.ConsultarSituacao(cab, m);
    case TServicoNFSe::ConsultaLoteRps: return ws.ConsultarLote(cab, m);
    case TServicoNFSe::ConsultaNFSeporRps: return ws.ConsultarNFSePorRps(cab, m);
    case TServicoNFSe::ConsultaNFSe:
      switch (MetodoDe(s)) {
        case tmConsultarNFSePorChave: return ws.ConsultarNFSePorChave(cab, m);
        case tmConsultarNFSePorFaixa: return ws.ConsultarNFSePorFaixa(cab, m);
        case tmConsultarNFSeServicoPrestado: return ws.ConsultarNFSeServicoPrestado(cab, m);
        case tmConsultarNFSeServicoTomado: return ws.ConsultarNFSeServicoTomado(cab, m);
        default: return ws.ConsultarNFSe(cab, m);
      }
    case TServicoNFSe::ConsultaLinkNFSe: return ws.ConsultarLinkNFSe(cab, m);
    case TServicoNFSe::CancelaNFSe: return ws.Cancelar(cab, m);
    case TServicoNFSe::SubstituiNFSe: return ws.SubstituirNFSe(cab, m);
    case TServicoNFSe::GerarToken: return ws.GerarToken(cab, m);
    case TServicoNFSe::EnviarEvento: return ws.EnviarEvento(cab, m);
    case TServicoNFSe::ConsultarEvento: return ws.ConsultarEvento(cab, m);
    case TServicoNFSe::ConsultarDFe: return ws.ConsultarDFe(cab, m);
    case TServicoNFSe::ConsultarParam: return ws.ConsultarParam(cab, m);
    case TServicoNFSe::ConsultarSeqRps: return ws.ConsultarSeqRps(cab, m);
    case TServicoNFSe::ObterDANFSE: return ws.ObterDANFSE(cab, m);
    default: throw dfe::EFiscDFeException("Serviço não implementado para este provedor.");
  }
}

// The default reads nothing from the answer. Since Executar has already set success when the call
// came back, a service left with this default counts as successful unless an error entry is
// present.
void TFiscNFSeXProvider::TratarRetorno(TServicoNFSe, TNFSeWebserviceResponse&) {}

std::string TFiscNFSeXProvider::ObterIDSignature(const std::string& xml, const std::string& elemento,
                                                 const std::string& atributo) const {
  // An empty IdSignatureValue means the signature gets no Id of its own. Otherwise the value goes
  // in front of the identifier found: Ass_ and Lote_15 make Id="Ass_Lote_15".
  if (FConfigAssinar.IdSignatureValue.empty()) return {};
  // The identifier found from the element on, as the signer reads it.
  return " Id=\"" + FConfigAssinar.IdSignatureValue + dfe::ExtrairURI(xml, elemento, atributo) + "\"";
}

// Signs ArquivoEnvio in place. The element name is cut after its last colon, so p:Pedido is looked
// up as Pedido; without a colon rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
// name.
void TFiscNFSeXProvider::AssinarXml(TNFSeWebserviceResponse& r, const std::string& docElement,
                                    const std::string& infElement) {
  const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
  // The identifier is read from the document element, without its prefix;
  // it goes on the signature's value.
  const std::string elemento = docElement.substr(docElement.rfind(':') + 1);
  // ArquivoEnvio is replaced only once the signer has returned. After a failure it still holds the
  // unsigned text next to an X801 entry, so callers have to check the error list before they go
  // on.
  try {
    const std::string v = ObterIDSignature(r.ArquivoEnvio, elemento, id);
    r.ArquivoEnvio = FAOwner.DFe().SSL().Assinar(r.ArquivoEnvio, docElement, infElement, {}, {}, {}, id, v);
  } catch (const EFiscException& e) {
    r.AdicionarErro("X801", std::string("Erro ao Assinar: ") + e.what());
  }
}

void TFiscNFSeXProvider::Assinar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  switch (s) {
    case TServicoNFSe::Emitir: return AssinarEmitir(r);
    case TServicoNFSe::ConsultaSituacao: return AssinarConsultaSituacao(r);
    case TServicoNFSe::ConsultaLoteRps: return AssinarConsultaLoteRps(r);
    case TServicoNFSe::ConsultaNFSeporRps: return AssinarConsultaNFSeporRps(r);
    case TServicoNFSe::ConsultaNFSe: return AssinarConsultaNFSe(r);
    case TServicoNFSe::ConsultaLinkNFSe: return AssinarConsultaLinkNFSe(r);
    case TServicoNFSe::CancelaNFSe: return AssinarCancelaNFSe(r);
    case TServicoNFSe::SubstituiNFSe: return AssinarSubstituiNFSe(r);
    case TServicoNFSe::GerarToken: return AssinarGerarToken(r);
    case TServicoNFSe::EnviarEvento: return AssinarEnviarEvento(r);
    case TServicoNFSe::ConsultarEvento: return AssinarConsultarEvento(r);
    case TServicoNFSe::ConsultarDFe: return AssinarConsultarDFe(r);
    case TServicoNFSe::ConsultarParam: return AssinarConsultarParam(r);
    case TServicoNFSe::ConsultarSeqRps: return AssinarConsultarSeqRps(r);
    case TServicoNFSe::ObterDANFSE: return AssinarObterDANFSE(r);
  }
}

namespace {

// The message prefix of the signed elements ("p:" or none).
std::string PrefixoAssinado(const TConfigMsgDados& d) { return d.Prefixo.empty() ? std::string() : d.Prefixo + ":"; }

}  // namespace

void TFiscNFSeXProvider::AssinarEmitir(TNFSeWebserviceResponse& r) {
  const std::string p = PrefixoAssinado(FConfigMsgDados);
  const auto& sd = FConfigGeral.ServicosDisponibilizados;
  const TmodoEnvio m = EmiteResponse().ModoEnvio;
  // A mode that the provider does not offer leaves here without a signature and without an error
  // entry; reporting it is not the job of this step.
  if ((m == meTeste && !sd.TestarEnvio) || (m == meLoteSincrono && !sd.EnviarLoteSincrono) ||
      (m == meLoteAssincrono && !sd.EnviarLoteAssincrono) || (m == meUnitario && !sd.EnviarUnitario))
    return;
  // The modes differ in how the signed part is named: without prefix for the asynchronous and test
  // batch, with the message prefix for the synchronous batch, and with the type prefix for the
  // single issue. Each form has to match the element names the layout's messages really use.
  if (m == meLoteAssincrono || m == meTeste) {
    if (FConfigAssinar.LoteRps)
      AssinarXml(r, p + FConfigMsgDados.LoteRps.DocElemento, FConfigMsgDados.LoteRps.InfElemento);
  } else if (m == meLoteSincrono) {
    if (FConfigAssinar.LoteRps)
      AssinarXml(r, p + FConfigMsgDados.LoteRpsSincrono.DocElemento, p + FConfigMsgDados.LoteRpsSincrono.InfElemento);
  } else if (FConfigAssinar.LoteGerarNFSe) {
    const std::string& ts = FConfigMsgDados.PrefixoTS;
    AssinarXml(r, p + FConfigMsgDados.GerarNFSe.DocElemento,
               (ts.empty() ? std::string() : ts + ":") + FConfigMsgDados.GerarNFSe.InfElemento);
  }
}

void TFiscNFSeXProvider::AssinarConsultaNFSe(TNFSeWebserviceResponse& r) {
  // The query's kind picks the signing switch and element; a query by key
  // signs as the query by number.
  const std::string p = PrefixoAssinado(FConfigMsgDados);
  auto assinar = [&](bool flag, const TDocElement& e) {
    if (flag) AssinarXml(r, p + e.DocElemento, e.InfElemento);
  };
  // The kind read here is the one the query was asked or prepared with. Executar rewrites
  // tpConsulta from the method only later, just before the call, so the preparing step must
  // already have left the right kind.
  switch (ConsultaNFSeResponse().InfConsultaNFSe().tpConsulta) {
    case tcPorFaixa:
    case tcPorPeriodo: return assinar(FConfigAssinar.ConsultarNFSePorFaixa, FConfigMsgDados.ConsultarNFSePorFaixa);
    case tcServicoPrestado:
      return assinar(FConfigAssinar.ConsultarNFSeServicoPrestado, FConfigMsgDados.ConsultarNFSeServicoPrestado);
    case tcServicoTomado:
      return assinar(FConfigAssinar.ConsultarNFSeServicoTomado, FConfigMsgDados.ConsultarNFSeServicoTomado);
    default: return assinar(FConfigAssinar.ConsultarNFSe, FConfigMsgDados.ConsultarNFSe);
  }
}

// The services signed on one element under one switch.
#define QV_ASSINAR(Servico, Chave, Elemento)                                                       \
  void TFiscNFSeXProvider::Assinar##Servico(TNFSeWebserviceResponse& r) {                          \
    if (FConfigAssinar.Chave)                                                                      \
      AssinarXml(r, PrefixoAssinado(FConfigMsgDados) + FConfigMsgDados.Elemento.DocElemento,       \
                 FConfigMsgDados.Elemento.InfElemento);                                            \
  }
// The second argument must name a member of FConfigAssinar and the third one of FConfigMsgDados.
// This line, for example, defines AssinarConsultaSituacao, which signs the ConsultarSituacao
// element when the ConsultarSituacao switch is on. The issue and the NFS-e query are written out
// above because their element depends on the mode or kind.
QV_ASSINAR(ConsultaSituacao, ConsultarSituacao, ConsultarSituacao)
QV_ASSINAR(ConsultaLoteRps, ConsultarLote, ConsultarLote)
QV_ASSINAR(ConsultaNFSeporRps, ConsultarNFSeRps, ConsultarNFSeRps)
QV_ASSINAR(ConsultaLinkNFSe, ConsultarLinkNFSe, ConsultarLinkNFSe)
QV_ASSINAR(CancelaNFSe, CancelarNFSe, CancelarNFSe)
QV_ASSINAR(SubstituiNFSe, SubstituirNFSe, SubstituirNFSe)
QV_ASSINAR(GerarToken, GerarToken, GerarToken)
QV_ASSINAR(EnviarEvento, EnviarEvento, EnviarEvento)
QV_ASSINAR(ConsultarEvento, ConsultarEvento, ConsultarEvento)
QV_ASSINAR(ConsultarDFe, ConsultarDFe, ConsultarDFe)
QV_ASSINAR(ConsultarParam, ConsultarParam, ConsultarParam)
QV_ASSINAR(ConsultarSeqRps, ConsultarSeqRps, ConsultarSeqRps)
QV_ASSINAR(ObterDANFSE, ObterDANFSE, ObterDANFSE)
#undef QV_ASSINAR

namespace {

// The message element and the schema of each method that has them; the
// others (the batch generation, the test, all) take the provider's default
// namespace and the test schema.
struct TMensagemDoMetodo {
  TMetodo metodo;
  // A pointer to member rather than to an object: the table is one constant for all providers,
  // while the settings it selects from belong to each provider. It is applied to that provider's
  // FConfigMsgDados with the .* operator, and the schema pointer works the same way.
  TDocElement TConfigMsgDados::*elemento;
  std::string TConfigSchemas::*schema;
};
// This table is searched by the metodo column, so unlike kServicos its rows may stand in any
// order. If a method appeared twice, the first row would be used.
constexpr TMensagemDoMetodo kMensagens[] = {
    {tmRecepcionar, &TConfigMsgDados::LoteRps, &TConfigSchemas::Recepcionar},
    {tmRecepcionarSincrono, &TConfigMsgDados::LoteRpsSincrono, &TConfigSchemas::RecepcionarSincrono},
    {tmGerar, &TConfigMsgDados::GerarNFSe, &TConfigSchemas::GerarNFSe},
    {tmConsultarSituacao, &TConfigMsgDados::ConsultarSituacao, &TConfigSchemas::ConsultarSituacao},
    {tmConsultarLote, &TConfigMsgDados::ConsultarLote, &TConfigSchemas::ConsultarLote},
    {tmConsultarNFSePorRps, &TConfigMsgDados::ConsultarNFSeRps, &TConfigSchemas::ConsultarNFSeRps},
    {tmConsultarNFSe, &TConfigMsgDados::ConsultarNFSe, &TConfigSchemas::ConsultarNFSe},
    {tmConsultarNFSePorFaixa, &TConfigMsgDados::ConsultarNFSePorFaixa, &TConfigSchemas::ConsultarNFSePorFaixa},
    {tmConsultarNFSePorChave, &TConfigMsgDados::ConsultarNFSePorChave, &TConfigSchemas::ConsultarNFSePorChave},
    {tmConsultarNFSeServicoPrestado, &TConfigMsgDados::ConsultarNFSeServicoPrestado, &TConfigSchemas::ConsultarNFSeServicoPrestado},
    {tmConsultarNFSeServicoTomado, &TConfigMsgDados::ConsultarNFSeServicoTomado, &TConfigSchemas::ConsultarNFSeServicoTomado},
    {tmAbrirSessao, &TConfigMsgDados::AbrirSessao, &TConfigSchemas::AbrirSessao},
    {tmFecharSessao, &TConfigMsgDados::FecharSessao, &TConfigSchemas::FecharSessao},
    {tmCancelarNFSe, &TConfigMsgDados::CancelarNFSe, &TConfigSchemas::CancelarNFSe},
    {tmSubstituirNFSe, &TConfigMsgDados::SubstituirNFSe, &TConfigSchemas::SubstituirNFSe},
    {tmGerarToken, &TConfigMsgDados::GerarToken, &TConfigSchemas::GerarToken},
    {tmEnviarEvento, &TConfigMsgDados::EnviarEvento, &TConfigSchemas::EnviarEvento},
    {tmConsultarEvento, &TConfigMsgDados::ConsultarEvento, &TConfigSchemas::ConsultarEvento},
    {tmConsultarDFe, &TConfigMsgDados::ConsultarDFe, &TConfigSchemas::ConsultarDFe},
    {tmConsultarParam, &TConfigMsgDados::ConsultarParam, &TConfigSchemas::ConsultarParam},
    {tmConsultarSeqRps, &TConfigMsgDados::ConsultarSeqRps, &TConfigSchemas::ConsultarSeqRps},
    {tmConsultarLinkNFSe, &TConfigMsgDados::ConsultarLinkNFSe, &TConfigSchemas::ConsultarLinkNFSe},
    {tmObterDANFSE, &TConfigMsgDados::ObterDANFSE, &TConfigSchemas::ObterDANFSE},
};

// A null result is an expected answer and not an error, for example for tmTeste. Both callers test
// for it and take their default instead.
const TMensagemDoMetodo* MensagemDoMetodo(TMetodo m) {
  for (const auto& x : kMensagens)
    if (x.metodo == m) return &x;
  return nullptr;
}

}  // namespace

// The namespace is stored on the signing object shared through the owner and stays there until the
// next call. It must therefore be set for the current method right before validating, or the one
// of an earlier message would still be in force.
void TFiscNFSeXProvider::SetNameSpaceURI(TMetodo m) {
  const TMensagemDoMetodo* x = MensagemDoMetodo(m);
  FAOwner.DFe().SSL().NameSpaceURI = x ? (FConfigMsgDados.*(x->elemento)).xmlns : FDefaultNameSpaceURI;
}

void TFiscNFSeXProvider::ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) {
  // With validation off the method returns before touching the namespace, so the shared signing
  // object keeps whatever was set last.
  if (!FConfigSchemas.Validar) return;
  SetNameSpaceURI(m);
  const TMensagemDoMetodo* x = MensagemDoMetodo(m);
  const std::string nome = x ? FConfigSchemas.*(x->schema) : FConfigSchemas.Teste;
  // Three asterisks in place of a schema name mark a method that the provider does not offer. This
  // comes after Preparar and Assinar, so it also stops a service that was prepared but has no such
  // method.
  if (nome == "***") {
    r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
    return;
  }
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  // With MontarPathSchema on, the provider and version folders are added to the path; otherwise
  // the schema is expected directly in the configured folder.
  std::string pasta = cfg.Geral().MontarPathSchema ? GetSchemaPath() : cfg.Arquivos().PathSchemas();
  if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
  const std::string arq = pasta + nome;
  std::string erro;
  // The outcome is read from the text: an empty erro counts as valid, and anything else becomes an
  // X800 entry.
  FAOwner.DFe().SSL().Validar(r.ArquivoEnvio, arq, erro);
  if (!erro.empty()) r.AdicionarErro("X800", "Erro de Validação: " + erro);
}

// Carries one service through all its steps. The result is not returned but left in the service's
// response. Errors found before or during the call become entries there, while an exception from
// reading the answer is passed on to the caller.
void TFiscNFSeXProvider::Executar(TServicoNFSe s) {
  TNFSeWebserviceResponse& r = Resposta(s);
  // The response object is used again for each call of its service, so the results of the last one
  // must go first; an old error entry would otherwise stop the run right after Preparar. The
  // request fields filled by the caller are left alone.
  r.Sucesso = false;
  r.Erros().Clear();
  r.Alertas().Clear();
  r.Resumos().Clear();
  TStatusGuard status(FAOwner, Dados(s).status);
  AtualizarAmbiente();
  Preparar(s, r);
  if (r.Erros().Count() > 0) return;
  // The preparing step may have chosen the method (the kind of a query).
  const TMetodo m = MetodoDe(s);
  Assinar(s, r);
  if (r.Erros().Count() > 0) return;
  ValidarSchema(r, m);
  if (r.Erros().Count() > 0) return;
  // Comes after signing and validation, so the schema is checked against the text without this
  // adjustment. An adjustment must not change anything inside a signed element, as the signature
  // would no longer match.
  if (s == TServicoNFSe::Emitir || s == TServicoNFSe::EnviarEvento) r.ArquivoEnvio = AjustarArquivoEnvio(r.ArquivoEnvio, m);

  // Declared outside the try block so that the error handlers can still read the envelopes from
  // it. It stays null when creating the web service itself raised, which is what registrar tests
  // for.
  std::unique_ptr<TFiscNFSeXWebservice> ws;
  // Copies what was exchanged into the response, after success and after failure alike, so a
  // failed call can be examined too. For ObterDANFSE the address, verb and headers are not copied.
  auto registrar = [&] {
    if (!ws) return;
    r.EnvelopeEnvio = ws->Envio();
    r.EnvelopeRetorno = ws->Retorno();
    if (s != TServicoNFSe::ObterDANFSE) {
      r.ReqUrl = ws->URL();
      r.ReqMethod = ws->Method();
      r.ReqHeaders = ws->ReqHeaders();
    }
  };
  try {
    status.Set(s == TServicoNFSe::ConsultaLinkNFSe ? stNFSeConsulta : stNFSeEnvioWebService);
    ws = CriarWebservice(m);
    switch (s) {
      // Prefixo sets the copies of one request apart from those of another, so each service takes
      // the value that identifies it: here the batch number, further down the protocol, the key or
      // the number of the note.
      case TServicoNFSe::Emitir: ws->Prefixo = r.NumeroLote; break;
      case TServicoNFSe::ConsultaSituacao:
      case TServicoNFSe::ConsultaLoteRps:
      case TServicoNFSe::ConsultaLinkNFSe: ws->Prefixo = r.Protocolo; break;
      case TServicoNFSe::ConsultaNFSeporRps:
        // The query's own RPS number and series (the response's fields of
        // those names, not the base's, which a query leaves empty).
        ws->Prefixo = ConsultaNFSeporRpsResponse().NumeroRps + ConsultaNFSeporRpsResponse().SerieRps;
        break;
      case TServicoNFSe::ConsultaNFSe: {
        auto& i = ConsultaNFSeResponse().InfConsultaNFSe();
        ws->Prefixo = PrefixoConsultaNFSe(i);
        // The kind of the query as it is made, whatever the call gives; a
        // web service that could not be made leaves the kind asked for.
        switch (m) {
          case tmConsultarNFSePorFaixa: i.tpConsulta = tcPorFaixa; break;
          case tmConsultarNFSeServicoPrestado: i.tpConsulta = tcServicoPrestado; break;
          case tmConsultarNFSeServicoTomado: i.tpConsulta = tcServicoTomado; break;
          case tmConsultarNFSePorChave: i.tpConsulta = tcPorChave; break;
          default: i.tpConsulta = tcPorNumero; break;
        }
        break;
      }
      case TServicoNFSe::CancelaNFSe: {
        const auto& i = CancelaNFSeResponse().InfCancelamento();
        // A cancellation may be asked for by number or by access key; the key serves as the name
        // when no number was given.
        ws->Prefixo = i.NumeroNFSe.empty() ? i.ChaveNFSe : i.NumeroNFSe;
        break;
      }
      case TServicoNFSe::SubstituiNFSe: ws->Prefixo = SubstituiNFSeResponse().InfCancelamento().NumeroNFSe; break;
      case TServicoNFSe::EnviarEvento: {
        ws->Prefixo = EnviarEventoResponse().InfEvento().pedRegEvento.ID;
        auto& cfg = FAOwner.ConfiguracoesNFSe();
        ws->Path = cfg.Arquivos().GetPathEvento(cfg.Geral().Emitente.CNPJ,
                                                cfg.Geral().Emitente.DadosEmitente.InscricaoEstadual);
        break;
      }
      case TServicoNFSe::ConsultarEvento: ws->Prefixo = ConsultarEventoResponse().ChaveNFSe; break;
      case TServicoNFSe::ConsultarDFe: ws->Prefixo = ConsultarDFeResponse().ChaveNFSe; break;
      case TServicoNFSe::ConsultarParam: {
        const auto& p = ConsultarParamResponse();
        ws->Prefixo = std::to_string(p.CodigoMunicipio) + "-" + ParamMunicToStr(p.tpParamMunic);
        break;
      }
      default: break;
    }
    r.ArquivoRetorno = Chamar(s, *ws, r);
    // The page an issue by unit or an NFS-e query may answer with.
    if ((s == TServicoNFSe::Emitir && m == tmGerar) || s == TServicoNFSe::ConsultaNFSe) r.HtmlRetorno = ws->HtmlRetorno();
    // Says so far only that the call came back. An exception while reading the answer, or an error
    // entry found in it, takes the success away again further down.
    r.Sucesso = true;
    registrar();
  } catch (const EFiscException& e) {
    registrar();
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    r.Sucesso = false;
  } catch (const quinvo::Exception& e) {
    registrar();
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    r.Sucesso = false;
  }
  if (!r.Sucesso) return;
  status.Set(stNFSeAguardaProcesso);
  try {
    TratarRetorno(s, r);
  } catch (...) {
    // An answer whose reading raised is no success.
    r.Sucesso = false;
    // The exception travels on to the caller. Because it unwinds through the status guard, the
    // component stays in the waiting status set just before the reading.
    throw;
  }
  // A reader that found no success says so even without an error (an event
  // the vendor did not process, an answer without the list asked for).
  r.Sucesso = r.Sucesso && r.Erros().Count() == 0;
}

void TFiscNFSeXProvider::Emite() {
  auto& r = EmiteResponse();
  // The automatic mode is replaced in the response itself, since MetodoDe, AssinarEmitir and the
  // preparing step read it from there. It stays replaced afterwards, so a later call on the same
  // response keeps this mode unless the caller sets it again.
  if (r.ModoEnvio == meAutomatico) r.ModoEnvio = FConfigGeral.ModoEnvio;
  // The upper limit depends on the resolved mode, so this must follow the line above. A single
  // issue takes the limit for generating and each other mode the one for sending a batch.
  r.MaxRps = r.ModoEnvio == meUnitario ? FConfigGeral.NumMaxRpsGerar : FConfigGeral.NumMaxRpsEnviar;
  r.MinRps = FConfigGeral.NumMinRpsEnviar;
  Executar(TServicoNFSe::Emitir);
}

// Takes a batch through the same preparing, signing and validating as an issue but writes it to
// disk instead of sending it. The outcome stays in GerarResponse.
void TFiscNFSeXProvider::GeraLote() {
  auto& r = GerarResponse();
  auto& e = EmiteResponse();
  if (r.ModoEnvio == meAutomatico) r.ModoEnvio = FConfigGeral.ModoEnvio;
  r.MaxRps = r.ModoEnvio == meUnitario ? FConfigGeral.NumMaxRpsGerar : FConfigGeral.NumMaxRpsEnviar;
  r.Sucesso = false;
  r.Erros().Clear();
  r.Alertas().Clear();
  r.Resumos().Clear();
  TStatusGuard status(FAOwner, stNFSeRecepcao);
  {
    // The steps build the batch and read their request from the
    // issue's response: the generation takes its place for the steps, and
    // the last issue's response comes back untouched afterwards.
    struct TEmprestimo {
      TNFSeEmiteResponse &a, &b;
      // Swapping back in the destructor restores both responses even when one of the steps raises.
      // After the block, r holds the batch and the errors that the steps put into the issue's
      // response.
      ~TEmprestimo() { a.Trocar(b); }
    } emprestimo{e, r};
    e.Trocar(r);
    Preparar(TServicoNFSe::Emitir, e);
    if (e.Erros().Count() == 0) Assinar(TServicoNFSe::Emitir, e);
    // The method is worked out from the issue's response, which at this point holds the mode of
    // the generation, so the schema matches the batch being built. It must therefore stay inside
    // the block, before the swap back.
    if (e.Erros().Count() == 0) ValidarSchema(e, MetodoDe(TServicoNFSe::Emitir));
  }
  if (r.Erros().Count() > 0) return;
  r.NomeArq = r.NumeroLote + "-env-lot.xml";
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  // Gravar receives the bare file name and the folder separately; only afterwards is NomeArq
  // completed with the path for the caller. Batch 15 becomes 15-env-lot.xml in the configured
  // folder.
  FAOwner.DFe().Gravar(r.NomeArq, r.ArquivoEnvio, cfg.Arquivos().PathSalvar());
  std::string pasta = cfg.Arquivos().PathSalvar();
  if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
  r.NomeArq = pasta + r.NomeArq;
  r.Sucesso = true;
}

void TFiscNFSeXProvider::SubstituiNFSe() {
  auto& r = SubstituiNFSeResponse();
  r.Sucesso = false;
  r.Erros().Clear();
  r.Alertas().Clear();
  r.Resumos().Clear();
  // One substitution status from the cancellation part through the send.
  TStatusGuard status(FAOwner, stNFSeSubstituicao);
  // A local response keeps the cancellation part away from the one that CancelaNFSeResponse holds,
  // so a substitution does not disturb the result of an earlier cancellation.
  TNFSeCancelaNFSeResponse c;
  {
    const TInfCancelamento& de = r.InfCancelamento();
    TInfCancelamento& para = c.InfCancelamento();
    para.NumeroNFSe = de.NumeroNFSe;
    para.SerieNFSe = de.SerieNFSe;
    para.CodCancelamento = de.CodCancelamento;
    para.MotCancelamento = de.MotCancelamento;
    para.NumeroLote = de.NumeroLote;
    para.CodVerificacao = de.CodVerificacao;
    para.NumeroNFSeSubst = de.NumeroNFSeSubst;
    para.CodMunicipio = de.CodMunicipio;
  }
  // The cancellation part is prepared and signed with the cancellation's
  // own steps; the substitution message embeds it.
  Preparar(TServicoNFSe::CancelaNFSe, c);
  if (c.Erros().Count() == 0) Assinar(TServicoNFSe::CancelaNFSe, c);
  if (c.Erros().Count() > 0) {
    // The errors are copied because c ends with this method. The substitution itself is not
    // started, so the caller sees the cancellation's errors in the substitution's response.
    for (const auto& x : c.Erros()) r.AdicionarErro(x->Codigo, x->Descricao);
    return;
  }
  // Only the content of the cancellation message goes in; without that
  // element the substitution's preparation finds it empty.
  r.PedCanc = ExtrairTagXml(c.ArquivoEnvio, "CancelarNfseEnvio", false, true);
  // PedCanc must be set before this call, since Executar runs the preparation that embeds it.
  // Executar clears the flag and the lists of the response again but does not touch PedCanc.
  Executar(TServicoNFSe::SubstituiNFSe);
}

// ---- message pieces ------------------------------------------------------------

std::string Tag(const std::string& prefixo, const std::string& nome, const std::string& conteudo,
                const std::string& atributos) {
  // The content is inserted as it is, so that it can hold other elements; plain text has to be
  // escaped by the caller. Attributes must bring their own leading space, as those from GetIdLote
  // do. An empty content gives a start and an end tag, not a self-closing one.
  return "<" + prefixo + nome + atributos + ">" + conteudo + "</" + prefixo + nome + ">";
}

std::string TrocarEntidadesHtml(std::string s, bool decodificar) {
  if (!decodificar) return dfe::texto::EscaparXml(s);
  // "&amp;" first over the whole text (so "&amp;lt;" ends as "<"), then the
  // rest in one pass.
  s = dfe::texto::Substituir(std::move(s), "&amp;", "&");
  // No replacement contains a character that occurs in an entity's name, so a step cannot create a
  // new entity for a later one, and the order of the rows does not affect the result.
  static constexpr std::pair<std::string_view, std::string_view> kEntidades[] = {
      {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},    {"&#39;", "'"},       {"&#45;", "-"},
      {"&aacute;", "á"},    {"&Aacute;", "Á"},    {"&acirc;", "â"},     {"&Acirc;", "Â"},     {"&atilde;", "ã"},
      {"&Atilde;", "Ã"},    {"&agrave;", "à"},    {"&Agrave;", "À"},    {"&eacute;", "é"},    {"&Eacute;", "É"},
      {"&ecirc;", "ê"},     {"&Ecirc;", "Ê"},     {"&iacute;", "í"},    {"&Iacute;", "Í"},    {"&oacute;", "ó"},
      {"&Oacute;", "Ó"},    {"&otilde;", "õ"},    {"&Otilde;", "Õ"},    {"&ocirc;", "ô"},     {"&Ocirc;", "Ô"},
      {"&uacute;", "ú"},    {"&Uacute;", "Ú"},    {"&uuml;", "ü"},      {"&Uuml;", "Ü"},      {"&ccedil;", "ç"},
      {"&Ccedil;", "Ç"},    {"&apos;", "'"},
  };
  if (s.find('&') == std::string::npos) return s;
  // One entity after another over the whole text, as the step is defined,
  // each replacement in one pass.
  for (const auto& [de, para] : kEntidades) s = dfe::texto::Substituir(std::move(s), de, para);
  return s;
}

// Removes the first piece between <? and ?>, wherever it stands in the text. If the closing mark
// is missing, the text comes back unchanged.
std::string RetirarDeclaracaoXml(const std::string& texto, bool todas) {
  const size_t ini = texto.find("<?");
  if (ini == std::string::npos) return texto;
  const size_t fim = texto.find("?>", ini + 2);
  if (fim == std::string::npos) return texto;
  const std::string declaracao = texto.substr(ini, fim + 2 - ini);
  std::string r = texto;
  if (!todas) return r.erase(ini, declaracao.size());
  // Removes the copies that match the first declaration exactly; one that is worded differently
  // stays in the text. The search goes on from the place of the removal and not behind it, so two
  // copies in a row are both found.
  for (size_t p = r.find(declaracao); p != std::string::npos; p = r.find(declaracao, p)) r.erase(p, declaracao.size());
  return r;
}

std::string InserirDeclaracaoXml(const std::string& texto, const std::string& declaracao) {
  // The minimum of four characters keeps the opening and closing marks from sharing their question
  // mark: <?> starts and ends correctly but is refused. An invalid declaration, or a text that
  // already has one, leaves the text as it is.
  const bool valida = declaracao.rfind("<?", 0) == 0 && declaracao.size() >= 4 &&
                      declaracao.compare(declaracao.size() - 2, 2, "?>") == 0;
  if (!valida || texto.find("<?") != std::string::npos) return texto;
  return declaracao + texto;
}

// Looks at the first 50 characters only, enough for the 38 of the usual declaration. The charset
// must stand behind the word encoding to count. A declaration of another charset is replaced, but
// the bytes are not converted, so the text must already be UTF-8.
std::string IncluirDeclaracaoUtf8(const std::string& texto) {
  std::string cab = texto.substr(0, 50);
  for (auto& c : cab) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t enc = cab.find("encoding");
  if (enc != std::string::npos && cab.find("utf-8", enc) != std::string::npos) return texto;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + RetirarDeclaracaoXml(texto);
}

// Changes the declaration and not the bytes, so the text has to be UTF-8 already. A text without
// any tag, such as a plain message, gets no declaration put in front.
std::string ConverterXmlParaUtf8(const std::string& texto) {
  std::string r = RetirarDeclaracaoXml(texto);
  const size_t menor = r.find('<');
  if (menor != std::string::npos && r.find('>', menor) != std::string::npos)
    r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r;
  return r;
}

// Returns the content of the first element of a name, or the whole element. Absent, empty and
// unclosed elements can all give an empty string, so the result alone does not tell them apart.
std::string LerConteudoElemento(const std::string& texto, std::string_view nome, bool elementoInteiro,
                                bool ignorarCaixa, bool comPrefixo) {
  if (nome.empty()) return {};
  auto caixa = [&](std::string t) {
    if (ignorarCaixa)
      for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  // The search runs on the lowercased copy x while the result is cut from the original.
  // Lowercasing byte by byte keeps the length, so a position found in one is valid in the other.
  const std::string x = caixa(texto), n = caixa(std::string(nome));
  // The element searched unprefixed first, then under the prefix the text gives it.
  auto procurar = [&](bool prefixado) -> std::optional<std::string> {
    // Compares the tag at p with the name searched, skipping the slash of an end tag. A tag whose
    // prefix does not fit the current round is refused: while searching unprefixed, p:Numero does
    // not match Numero.
    auto nomeEm = [&](size_t p, bool fecho) {
      const size_t i = p + 1 + (fecho ? 1 : 0);
      const size_t f = x.find_first_of(" />\t\r\n", i);
      if (f == std::string::npos) return false;
      std::string t = x.substr(i, f - i);
      const size_t dp = t.find(':');
      if ((dp != std::string::npos) != prefixado) return false;
      if (dp != std::string::npos) t = t.substr(dp + 1);
      return t == n;
    };
    size_t abre = std::string::npos, ini = std::string::npos;
    for (size_t p = x.find('<'); p != std::string::npos; p = x.find('<', p + 1)) {
      if (p + 1 < x.size() && x[p + 1] != '/' && nomeEm(p, false)) {
        const size_t fim = x.find('>', p);
        if (fim == std::string::npos) return std::nullopt;
        // A self-closing element has no content: it gives the tag itself when the whole element is
        // wanted, and otherwise an empty string that still counts as found.
        if (x[fim - 1] == '/') return elementoInteiro ? texto.substr(p, fim + 1 - p) : std::string();
        abre = p;
        ini = fim + 1;
        break;
      }
    }
    if (ini == std::string::npos) return std::nullopt;
    // Counts open elements of the same name, so that an inner one does not end the outer. In
    // <a><a>1</a>2</a> the level goes 1, 2, 1, 0 and the content is <a>1</a>2. A self-closing
    // inner element does not raise the level.
    int nivel = 1;
    for (size_t p = x.find('<', ini); p != std::string::npos; p = x.find('<', p + 1)) {
      const bool fecho = p + 1 < x.size() && x[p + 1] == '/';
      if (!nomeEm(p, fecho)) continue;
      if (!fecho) {
        const size_t fim = x.find('>', p);
        if (fim != std::string::npos && x[fim - 1] != '/') ++nivel;
        continue;
      }
      if (--nivel == 0) {
        if (!elementoInteiro) return texto.substr(ini, p - ini);
        const size_t fim = x.find('>', p);
        return fim == std::string::npos ? std::string() : texto.substr(abre, fim + 1 - abre);
      }
    }
    // The element was opened but not closed. This returns an empty string and not nullopt, which
    // means found, so the search under a prefix is not tried afterwards.
    return std::string();
  };
  std::optional<std::string> r = procurar(false);
  // The second round runs only when the first found no element at all; an unprefixed element that
  // is empty ends the search.
  if (!r && comPrefixo) r = procurar(true);
  return r.value_or(std::string());
}

std::string ExtrairTrechoEntre(const std::string& texto, std::string_view inicio, std::string_view fim,
                               bool incluir) {
  // The end mark is searched behind the start mark, so the two may be equal. In x[12]y with the
  // marks [ and ] the result is 12, or [12] with the marks included. If either mark is missing,
  // the result is empty.
  const size_t a = texto.find(inicio);
  if (a == std::string::npos) return {};
  const size_t b = texto.find(fim, a + inicio.size());
  if (b == std::string::npos) return {};
  return incluir ? texto.substr(a, b + fim.size() - a) : texto.substr(a + inicio.size(), b - a - inicio.size());
}

std::string TrocarQuebrasDeLinha(std::string_view texto, std::string_view substituto) {
  // The parameter texto does not hide the namespace alias of the same name here: a name in front
  // of :: is looked up among namespaces and types only.
  return texto::TrocarQuebraDeLinha(texto, substituto);
}

// The whole first element of a name in a text (any prefix), or "".
std::string ElementoXml(const std::string& xml, const std::string& nome, bool ignorarCaixa) {
  auto minusculas = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  const std::string busca = ignorarCaixa ? minusculas(xml) : xml;
  const std::string alvo = ignorarCaixa ? minusculas(nome) : nome;
  for (size_t p = busca.find('<'); p != std::string::npos; p = busca.find('<', p + 1)) {
    size_t ini = p + 1;
    const size_t fimNome = busca.find_first_of(" >/", ini);
    if (fimNome == std::string::npos) return {};
    // The slash also ends a name, so an end tag yields an empty name here and is passed over. The
    // prefix stays in tag, because the end tag searched below must carry the same one.
    const std::string tag = busca.substr(ini, fimNome - ini);
    const size_t dois = tag.find(':');
    if ((dois == std::string::npos ? tag : tag.substr(dois + 1)) != alvo) continue;
    const std::string fecho = "</" + tag + ">";
    // The first end tag of that name closes the element. Nesting is not counted as it is in
    // LerConteudoElemento, so this suits elements that do not contain one of their own name.
    const size_t fim = busca.find(fecho, fimNome);
    if (fim == std::string::npos) return {};
    return xml.substr(p, fim + fecho.size() - p);
  }
  return {};
}

// Gives what stands between a name and the end of the first tag, trimmed: in <Nfse versao="1"> the
// name Nfse gives versao="1". Both searches start at the beginning of the text, so a name that
// first appears behind the first tag gives an empty string.
std::string TextoAposNomeXml(const std::string& xml, const std::string& nome) {
  const size_t p = xml.find(nome);
  const size_t fim = xml.find('>');
  if (p == std::string::npos || fim == std::string::npos || fim < p + nome.size()) return {};
  return texto::TrimFisc(xml.substr(p + nome.size(), fim - p - nome.size()));
}

// The attributes of the first start tag of a text.
std::string AtributosDaRaizXml(const std::string& xml) {
  const std::string x = RetirarDeclaracaoXml(xml);
  const size_t a = x.find('<');
  // Searching from npos simply gives npos, so the three positions can be worked out first and
  // tested together below. For a tag without attributes the delimiter found is the closing mark
  // itself, which makes espaco equal to fim and the result empty.
  const size_t espaco = x.find_first_of(" >", a);
  const size_t fim = x.find('>', a);
  if (a == std::string::npos || espaco == std::string::npos || fim == std::string::npos || espaco >= fim) return {};
  return texto::TrimFisc(x.substr(espaco, fim - espaco));
}

// An empty ns stands for the namespace of the RPS. The versions come from the web service settings
// and are written without escaping.
std::string TFiscNFSeXProvider::GerarCabecalho(const std::string& ns) const {
  return "<cabecalho versao=\"" + FConfigWebServices.VersaoAtrib + "\" xmlns=\"" +
         (ns.empty() ? FConfigMsgDados.XmlRps.xmlns : ns) + "\"><versaoDados>" + FConfigWebServices.VersaoDados +
         "</versaoDados></cabecalho>";
}

std::string TFiscNFSeXProvider::GetCpfCnpj(const std::string& doc, const std::string& prefixo) {
  // The punctuation goes before the length is judged: 11.222.333/0001-81 becomes 14 characters and
  // is written as Cnpj. Any other length is written as Cpf, without a check of the digits, and a
  // document with nothing left gives no element.
  const std::string d = dfe::texto::LetrasENumerosMaiusculas(doc);
  if (d.empty()) return {};
  return Tag(prefixo, d.size() == 14 ? "Cnpj" : "Cpf", d);
}

std::string TFiscNFSeXProvider::GetInscMunic(const std::string& im, const std::string& prefixo) {
  return im.empty() ? std::string() : Tag(prefixo, "InscricaoMunicipal", im);
}

// Like GetIdLote, this gives an attribute with a leading space, or nothing without a configured
// identifier. Only the note's number is escaped, so cnpj and im must be passed in a form that fits
// an attribute.
std::string TFiscNFSeXProvider::GetIdCancelamento(const std::string& cnpj, const std::string& im,
                                                  const std::string& numero) const {
  return FConfigGeral.Identificador.empty()
             ? std::string()
             : " " + FConfigGeral.Identificador + "=\"Canc_" + cnpj + im + dfe::texto::EscaparXml(numero) + "\"";
}

TNFSeParamsResponse TFiscNFSeXProvider::Espacos(const TDocElement& e) { return Espacos(e, e.xmlns); }

// Works out the namespace declarations and prefixes of a message. With the prefixes p and tc, the
// message namespace A and the RPS namespace B, NameSpace declares xmlns:p="A" and xmlns:tc="B",
// Prefixo is p: and Prefixo2 is tc:. The namespace compared may differ from the element's own,
// which is what the shorter overload passes.
TNFSeParamsResponse TFiscNFSeXProvider::Espacos(const TDocElement& e, const std::string& nsComparado) const {
  TNFSeParamsResponse p;
  const auto& m = FConfigMsgDados;
  if (!e.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      p.NameSpace = " xmlns:" + m.Prefixo + "=\"" + e.xmlns + "\"";
      p.Prefixo = m.Prefixo + ":";
    } else {
      p.NameSpace = " xmlns=\"" + e.xmlns + "\"";
    }
  }
  if (!m.XmlRps.xmlns.empty()) {
    // With neither prefix configured, the RPS namespace is not declared here: the message already
    // uses the plain xmlns, and a second one on the same tag would not be well-formed XML.
    if (m.XmlRps.xmlns != nsComparado && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
      if (!m.PrefixoTS.empty()) {
        p.NameSpace += " xmlns:" + m.PrefixoTS + "=\"" + m.XmlRps.xmlns + "\"";
        p.Prefixo2 = m.PrefixoTS + ":";
      } else {
        p.NameSpace += " xmlns=\"" + m.XmlRps.xmlns + "\"";
      }
    } else if (!m.PrefixoTS.empty()) {
      p.Prefixo2 = m.PrefixoTS + ":";
    }
  }
  p.TagEnvio = e.DocElemento;
  return p;
}

// Generates, signs and saves one RPS and returns it ready for the batch. An empty result means
// signing failed; the X801 entry is then in r, and no file was written.
std::string TFiscNFSeXProvider::PrepararRps(TNotaFiscal& n, bool assinar, const TNFSeParamsResponse& p,
                                                   TNFSeWebserviceResponse& r, bool declararUtf8) {
  n.GerarXML();
  if (declararUtf8) n.XmlRps = IncluirDeclaracaoUtf8(n.XmlRps);
  // The line breaks must go before signing, because removing them from signed content afterwards
  // would invalidate the signature.
  n.XmlRps = TrocarQuebrasDeLinha(n.XmlRps, "");
  if (assinar) {
    const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
    try {
      const std::string v = ObterIDSignature(n.XmlRps, FConfigMsgDados.XmlRps.DocElemento, id);
      n.XmlRps = FAOwner.DFe().SSL().Assinar(n.XmlRps, p.Prefixo2 + FConfigMsgDados.XmlRps.DocElemento,
                                             FConfigMsgDados.XmlRps.InfElemento, {}, {}, {}, id, v);
    } catch (const EFiscException& e) {
      r.AdicionarErro("X801", std::string("Erro ao Assinar: ") + e.what());
      return {};
    }
  }
  // The file gets the complete RPS with its signature and any declaration. Only the copy returned
  // for the batch loses the declaration, since XML does not allow one inside another element.
  SalvarXmlRps(n);
  return EnvolverRps(RetirarDeclaracaoXml(n.XmlRps));
}

// The first start tag becomes the list's RPS element, with the type prefix
// unless the text already holds a bare <Rps>.
std::string TFiscNFSeXProvider::EnvolverRps(const std::string& x) {
  // Everything up to the first closing bracket is dropped, attributes included: <Rps
  // xmlns="A"><x/></Rps> becomes <Rps><x/></Rps> when no type prefix is set. The declaration must
  // have been removed before, as it would otherwise be taken for the start tag.
  const size_t q = x.find('>');
  const std::string resto = q == std::string::npos ? x : x.substr(q + 1);
  if (x.find("<Rps>") != std::string::npos) return "<Rps>" + resto;
  const std::string& ts = FConfigMsgDados.PrefixoTS;
  return "<" + (ts.empty() ? std::string() : ts + ":") + "Rps>" + resto;
}

// ---- files -----------------------------------------------------------------

TNotaFiscal& TFiscNFSeXProvider::CarregarXmlNfse(TNotaFiscal* nota, const std::string& xml) {
  // With a note given, only its text is replaced. Without one, the text is loaded into the
  // component's list and the last note there is taken as the one just read; the list owns the note
  // returned.
  if (nota) {
    nota->SetXmlNfse(xml);
    return *nota;
  }
  auto& l = FAOwner.NotasFiscais();
  l.LoadFromString(xml, false);
  TNotaFiscal& n = l.Items(l.Count() - 1);
  // A text read as an RPS becomes the note's NFS-e too, read into its model.
  if (!n.XmlRps.empty() && n.XmlNfseBruto().empty()) n.SetXmlNfse(n.XmlRps);
  return n;
}

namespace {

// A file of a JSON or text format: its name takes the format's extension in
// place of ".xml" and its content goes without an XML declaration. In the XML
// format the file goes through the component's writer (UTF-8, declared), or,
// with `comoVeio`, as the 8-bit text it is.
bool GravarNoFormato(IFiscNFSeX& owner, TFormatoArq formato, std::string& arquivo, const std::string& conteudo,
                     bool comoVeio = false) {
  if (formato == tfaXml)
    return comoVeio ? owner.DFe().WriteAsIs(arquivo, conteudo) : owner.DFe().Gravar(arquivo, conteudo, {}, true);
  // Only the file name is rewritten, so a folder with .xml in its name stays as it is. The changed
  // path goes back through arquivo, and the caller then holds the name really used.
  fs::path p(arquivo);
  p.replace_filename(texto::Substituir(p.filename().string(), ".xml", formato == tfaJson ? ".json" : ".txt"));
  arquivo = p.string();
  return owner.DFe().WriteAsIs(arquivo, RetirarDeclaracaoXml(conteudo));
}

}  // namespace

void GravarXmlRps(IFiscNFSeX& owner, TFormatoArq formato, TNotaFiscal& nota) {
  auto& cfg = owner.ConfiguracoesNFSe();
  if (!cfg.Arquivos().Salvar) return;
  // A name set earlier is kept, so saving the same note again goes to the same file.
  if (nota.NomeArqRps.empty()) nota.NomeArqRps = nota.CalcularNomeArquivoCompleto();
  // This changes the note itself and not just the file: outside the XML format its RPS text has no
  // declaration from here on.
  if (formato != tfaXml) nota.XmlRps = RetirarDeclaracaoXml(nota.XmlRps);
  // The layouts that carry the issuer's password in the RPS keep it off the file.
  GravarNoFormato(owner, formato, nota.NomeArqRps, cfg.Geral().Emitente.SemCredenciais(nota.XmlRps));
}

// Does not ask whether saving is switched on; that is left to the caller. The path is put into
// arquivo before the write, so it is filled even after a failure and only the returned flag says
// whether the file exists.
bool SalvarPDFNfse(IFiscNFSeX& owner, const std::string& nome, const std::string& pdf, std::string& arquivo) {
  auto& cfg = owner.ConfiguracoesNFSe();
  const std::string pasta =
      cfg.Arquivos().GetPathNFSe(cfg.Geral().Emitente.CNPJ, cfg.Geral().Emitente.DadosEmitente.InscricaoEstadual, {});
  arquivo = (fs::path(pasta) / (nome + "-nfse.pdf")).string();
  return os::WriteFileAtomic(arquivo, pdf);
}

void TFiscNFSeXProvider::SalvarXmlRps(TNotaFiscal& nota) { GravarXmlRps(FAOwner, FConfigGeral.FormatoArqRecibo, nota); }

void TFiscNFSeXProvider::SalvarXmlNfse(TNotaFiscal& nota) {
  // The note counts as confirmed even when saving is switched off, so this must stay in front of
  // the early return.
  nota.Confirmada = true;
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  if (!cfg.Arquivos().Salvar) return;
  // The emission date goes into the folder only under EmissaoPathNFSe; otherwise an empty date is
  // passed and the choice is left to GetPathNFSe.
  const std::string pasta = cfg.Arquivos().GetPathNFSe(
      cfg.Geral().Emitente.CNPJ, cfg.Geral().Emitente.DadosEmitente.InscricaoEstadual,
      cfg.Arquivos().EmissaoPathNFSe ? nota.NFSe().DataEmissao : dfe::TDateTime{});
  nota.NomeArq = (fs::path(pasta) / (FAOwner.NumID(&nota.NFSe()) + "-nfse.xml")).string();
  // Takes the first text that is not empty, in the order NFS-e, mirror, RPS. A note without an
  // answer of its own is thus still saved, with the RPS in the NFS-e file.
  const std::string& x = !nota.XmlNfseBruto().empty() ? nota.XmlNfseBruto()
                         : !nota.XmlEspelho.empty()   ? nota.XmlEspelho
                                                      : nota.XmlRps;
  GravarNoFormato(FAOwner, FConfigGeral.FormatoArqNota, nota.NomeArq, x);
}

// Saves an NFS-e text for which there is no note object, under a name chosen by the caller. It
// marks nothing as confirmed and does not report the path or a failed write.
void TFiscNFSeXProvider::SalvarArquivoNfse(const std::string& nome, const std::string& conteudo) {
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  if (!cfg.Arquivos().Salvar) return;
  const std::string pasta =
      cfg.Arquivos().GetPathNFSe(cfg.Geral().Emitente.CNPJ, cfg.Geral().Emitente.DadosEmitente.InscricaoEstadual, {});
  std::string arq = (fs::path(pasta) / (nome + "-nfse.xml")).string();
  GravarNoFormato(FAOwner, FConfigGeral.FormatoArqNota, arq, RetirarDeclaracaoXml(conteudo));
}

// Returns the path of the file, or an empty string when saving is off or the write failed. In a
// JSON or text format the path already has the changed extension. The XML is written as it came,
// without passing through the component's own writer.
std::string TFiscNFSeXProvider::SalvarXmlEvento(const std::string& nome, const std::string& conteudo,
                                                dfe::TDateTime data) {
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  if (!cfg.Arquivos().Salvar) return {};
  const std::string pasta = cfg.Arquivos().GetPathEvento(cfg.Geral().Emitente.CNPJ,
                                                         cfg.Geral().Emitente.DadosEmitente.InscricaoEstadual, data);
  std::string arq = (fs::path(pasta) / (nome + ".xml")).string();
  // The name only of a file written.
  if (!GravarNoFormato(FAOwner, FConfigGeral.FormatoArqEvento, arq, conteudo, true)) return {};
  return arq;
}

// Works like SalvarXmlEvento, with the cancellation folder in place of the event folder and no
// date for it. The file format is still the one configured for events.
std::string TFiscNFSeXProvider::SalvarXmlCancelamento(const std::string& nome, const std::string& conteudo) {
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  if (!cfg.Arquivos().Salvar) return {};
  const std::string pasta =
      cfg.Arquivos().GetPathCan(cfg.Geral().Emitente.CNPJ, cfg.Geral().Emitente.DadosEmitente.InscricaoEstadual);
  std::string arq = (fs::path(pasta) / (nome + ".xml")).string();
  // The name only of a file written.
  if (!GravarNoFormato(FAOwner, FConfigGeral.FormatoArqEvento, arq, conteudo, true)) return {};
  return arq;
}

}  // namespace quinvo::nfse
