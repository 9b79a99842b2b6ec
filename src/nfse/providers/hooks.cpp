// The hooks of the provider rows (hooks.h), each named after its provider.
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

// Puts bloco in front of the first occurrence of ancora: "<a><b>" with ancora "<b>" and bloco
// "<T/>" gives "<a><T/><b>". Without the anchor the text comes back unchanged and no error is
// raised, so the anchor has to match the written message to the letter, prefix included.
std::string InserirAntes(const std::string& s, const std::string& ancora, const std::string& bloco) {
  const size_t p = s.find(ancora);
  return p == std::string::npos ? s : s.substr(0, p) + bloco + s.substr(p);
}

// ---- Asten ----

void PreparoAsten202(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& g = p.Owner().ConfiguracoesNFSe().Geral();
  // The key is escaped here once, so the cases below splice the finished element into the message
  // as raw markup.
  const std::string token = "<Token>" + texto::EscaparXml(g.Emitente.WSChaveAutoriz) + "</Token>";
  std::string& x = r.ArquivoEnvio;
  switch (p.Metodo(s)) {
    case tmRecepcionar:
    case tmRecepcionarSincrono: x = InserirAntes(x, "<QuantidadeRps>", token); break;
    case tmTeste: {
      // A test send is the bare root around the RPS list: no batch, no token.
      const size_t fimAbre = x.find('>'), a = x.find("<ListaRps>"), b = x.rfind("</ListaRps>");
      // The root's name ends at the first space or ">", whichever comes first, so it is found with
      // or without attributes. Position 0 is taken to be the root's "<", so nothing may stand
      // before it.
      const size_t fimNome = x.find_first_of(" >", 1);
      // Keeps the root's start tag, drops the batch around the RPS and closes with the root's own
      // name. The 10 is the length of "<ListaRps>", so the copy starts just after that tag. If
      // either list tag is missing, or they are out of order, the message stays as it was.
      if (fimAbre != std::string::npos && a != std::string::npos && b != std::string::npos && a < b)
        x = x.substr(0, fimAbre + 1) + x.substr(a + 10, b - a - 10) + "</" + x.substr(1, fimNome - 1) + ">";
      break;
    }
    case tmConsultarLote:
    case tmConsultarNFSePorRps:
    case tmConsultarNFSePorFaixa:
    case tmConsultarNFSeServicoPrestado:
    case tmConsultarNFSeServicoTomado: x = InserirAntes(x, "</Prestador>", token); break;
    case tmCancelarNFSe: {
      // The municipality configured in the component, whatever the
      // cancellation data name.
      const size_t a = x.find("<CodigoMunicipio>"), b = x.find("</CodigoMunicipio>");
      // Both offsets are used on the unmodified text within one expression, since inserting the
      // token first would shift b. The tail starts at the closing tag, so only the old code
      // between the tags is dropped, and the token lands just before the element.
      if (a != std::string::npos && b != std::string::npos)
        x = x.substr(0, a) + token + "<CodigoMunicipio>" + std::to_string(g.CodigoMunicipio()) + x.substr(b);
      // The vendor's request names no namespace of its own on the pedido.
      const size_t i = x.find("<InfPedidoCancelamento");
      // A missing element carries npos into f, so the single test on f below covers both a missing
      // element and an unclosed start tag.
      const size_t f = i == std::string::npos ? i : x.find('>', i);
      if (f != std::string::npos) {
        const size_t ns = x.find(" xmlns=\"", i);
        // The bound by f keeps the search inside this start tag; a namespace declared on a later
        // element is left alone.
        if (ns != std::string::npos && ns < f) {
          // The 8 is the length of the searched text, from its leading space to the opening quote,
          // so the search starts at the value and finds the closing quote. The erase takes that
          // quote and the leading space too, leaving the other attributes intact.
          const size_t fim = x.find('"', ns + 8);
          if (fim != std::string::npos && fim < f) x.erase(ns, fim + 1 - ns);
        }
      }
      break;
    }
    default: break;
  }
}

// ---- AEG ----

struct TRaizAEG {
  TMetodo metodo;
  const char* raiz;   // the vendor's root (and VersaoMetodo)
  const char* atual;  // the root the ABRASF 2 base writes
};
// One row per method. Only the query by range has two different names: its content is read from
// ConsultarNfseFaixaEnvio and goes out under ConsultarNfsePorFaixaEnvio.
constexpr TRaizAEG kRaizesAEG[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio"},
    {tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoEnvio"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio"},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "ConsultarNfseRpsEnvio"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixaEnvio", "ConsultarNfseFaixaEnvio"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestadoEnvio"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicoTomadoEnvio"},
    {tmCancelarNFSe, "CancelarNfseEnvio", "CancelarNfseEnvio"},
    {tmGerar, "GerarNfseEnvio", "GerarNfseEnvio"},
    {tmSubstituirNFSe, "SubstituirNfseEnvio", "SubstituirNfseEnvio"},
};

// The message's root rewritten with MetodoInfo: the content of its root,
// cut out as text (any prefix, any case), goes over as it was signed.
void EnvioAEG202(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  for (const auto& k : kRaizesAEG) {
    if (k.metodo != m) continue;
    // The lookup uses the name the message has now, the rebuilt tags below the vendor's name. A
    // method without a row never gets here and keeps its message as it was.
    const std::string conteudo = LerConteudoElemento(r.ArquivoEnvio, k.atual);
    const std::string raiz = k.raiz;
    // The content is already XML and is joined as it stands, while the two keys are plain text and
    // must be escaped. MetodoInfo follows the content as the root's last child, and VersaoMetodo
    // repeats the root's name.
    r.ArquivoEnvio = "<" + raiz + " xmlns=\"" + kNameSpaceABRASFv2 + "\">" + conteudo + "<MetodoInfo><Seguranca><ChaveAcesso>" +
                     texto::EscaparXml(e.WSChaveAcesso) + "</ChaveAcesso><ChaveAutorizacao>" +
                     texto::EscaparXml(e.WSChaveAutoriz) + "</ChaveAutorizacao></Seguranca><Versao>"
                     "<VersaoNumero>2.02</VersaoNumero><VersaoMetodo>" + raiz + "</VersaoMetodo></Versao>"
                     "</MetodoInfo></" + raiz + ">";
  }
}

void MensagensAEG202(TFiscNFSeProviderDados&, const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  for (const TFiscXmlNode* c : n->Childrens()) {
    // Only direct children count, and the local name is compared, so a namespace prefix on
    // Resultado makes no difference. Text nodes between the elements are skipped.
    if (c->NodeType() != dfe::ntElement || c->LocalName() != "Resultado") continue;
    r.AdicionarErro(Texto(c, "ResultadoCodigo"), Texto(c, "ResultadoErro"));
  }
}

// ---- ABase ----

bool RetornoABase201(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The false leaves the other services unhandled by this hook. For the query by RPS the result is
  // true whichever way the reading ends, because the returns inside the lambda leave only the
  // lambda.
  if (s != TServicoNFSe::ConsultaNFSeporRps) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    p.LerMensagensRetornoABRASF(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    // CompNfse is accepted inside ListaNfse or, when there is no list, directly under the root.
    const TFiscXmlNode* comp = Filho(lista ? lista : raiz, "CompNfse");
    if (!comp) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) {
      const TFiscXmlNode* conf = Filho(canc, "Confirmacao");
      if (!conf) conf = Filho(canc, "ConfirmacaoCancelamento");
      if (!conf) return;
      r.DataCanc = DataHora(conf, "DataHora");
      // Cleared first so that a response object used before does not keep an old caption; the
      // caption is set only when a cancellation date was read.
      r.DescSituacao.clear();
      if (r.DataCanc != dfe::TDateTime{}) r.DescSituacao = "Nota Cancelada";
    }
    const TFiscXmlNode* nfse = Filho(comp, "Nfse");
    if (!nfse) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
    if (!inf) return;
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    // The code is also written to the component's own query object, which need not be the object r
    // refers to.
    p.Owner().WebService().ConsultaNFSeporRps.CodigoVerificacao = r.CodigoVerificacao;
    r.Data = DataHora(inf, "DataEmissao");
    auto& notas = p.Owner().NotasFiscais();
    // The invoice is matched by its NFS-e number first and by the RPS number only when that fails.
    // An answer with neither a match nor an IdentificacaoRps fills r but loads and saves no
    // invoice.
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (!nota) {
      const TFiscXmlNode* id = Filho(inf, "IdentificacaoRps");
      if (!id) return;
      nota = notas.FindByRps(Texto(id, "Numero"));
    }
    // nota may still be null here when neither number matched, so the steps after it must use the
    // returned reference and not the pointer.
    TNotaFiscal& n = p.CarregarNfse(nota, comp->OuterXml());
    p.SalvarNfse(n);
  });
  return true;
}

// ---- Fisco ----

void EnvioFisco203(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo) {
  const std::string decl = std::string(" xmlns=\"") + kNameSpaceABRASFv2 + "\"";
  std::string& x = r.ArquivoEnvio;
  // Removes each exact copy of the ABRASF default declaration, on the root and on inner elements
  // alike. The erase shortens the text every time, so the loop ends; a declaration with a prefix
  // or another address stays.
  for (size_t p; (p = x.find(decl)) != std::string::npos;) x.erase(p, decl.size());
}

// ---- Fiorilli ----

// The batch number read as a whole number: blanks and leading zeros go; a
// number with other characters is refused rather than sent as another.
void LoteFiorilli200(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return;
  // The batch number goes as the integer its trimmed text reads as, 0 when
  // it reads as none ("" and "12A" both go as 0).
  const std::string lote = texto::TrimFisc(r.NumeroLote);
  long long n = 0;
  // A view into lote, which therefore has to outlive it. std::from_chars takes no leading "+", so
  // one is removed first and "+12" reads as 12.
  std::string_view t = lote;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The parse must use up the whole text: "12A" stops at the "A" with 12 already in n, which is
  // why n is reset. A number too large for long long reports an error and also becomes 0.
  if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) n = 0;
  // Writing the number back is what drops the leading zeros: "007" becomes "7".
  r.NumeroLote = std::to_string(n);
}

// ---- CIGA ----

bool RetornoCIGA(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    p.LerMensagensRetornoABRASF(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    // The cancellation is looked for under two names, then one level deeper in NfseCancelamento
    // when that exists. From there c is the element that holds the date, the Pedido and the
    // confirmation.
    const TFiscXmlNode* c = Filho(raiz, "Cancelamento");
    if (!c) c = Filho(raiz, "RetCancelamento");
    if (!c) return (void)r.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
    if (const TFiscXmlNode* n = Filho(c, "NfseCancelamento")) c = n;
    // The details go to the component's own cancellation result, not to r, which receives the
    // messages and the success flag.
    auto& ret = p.Owner().WebService().CancelaNFSe.RetCancelamento();
    ret.DataHora = DataHora(c, "DataHoraCancelamento");
    if (ret.DataHora == dfe::TDateTime{}) ret.DataHora = DataHora(c, "DataHora");
    auto& ped = ret.Pedido();
    if (const TFiscXmlNode* pedido = Filho(c, "Pedido")) {
      if (const TFiscXmlNode* inf = Filho(pedido, "InfPedidoCancelamento")) {
        const auto& g = p.Owner().Provider()->ConfigGeral();
        // The attribute that holds the id follows the signing setup: the configured Identificador
        // when the signature includes a URI, otherwise "ID".
        ped.InfID.ID = Atributo(inf, p.Owner().Provider()->ConfigAssinar().IncluirURI ? g.Identificador : "ID");
        ped.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
        if (const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse")) {
          ped.IdentificacaoNfse.Numero = Texto(id, "Numero");
          ped.IdentificacaoNfse.Cnpj = Texto(id, "Cnpj");
          ped.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
          ped.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
        }
      }
    }
    // Read last on purpose of order: when this element is present, its DataHora replaces the date
    // taken from c above. Sucesso is kept as the answer's text, apart from the r.Sucesso derived
    // from the error count.
    if (const TFiscXmlNode* conf = Filho(c, "InfConfirmacaoCancelamento")) {
      ret.Sucesso = Texto(conf, "Sucesso");
      ret.DataHora = DataHora(conf, "DataHora");
    }
  });
  return true;
}

// ---- Elmar ----

// The send: every RPS of the component in one LoteRps document, without
// the ABRASF batch around it (so no batch number is asked for).
bool PrepararElmar202(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& resp) {
  if (s != TServicoNFSe::Emitir) return false;
  auto* e = dynamic_cast<TNFSeEmiteResponse*>(&resp);
  // When the response passed in is not an emission response, the component's own Emite object is
  // filled instead.
  TNFSeEmiteResponse& r = e ? *e : p.Owner().WebService().Emite;
  auto& notas = p.Owner().NotasFiscais();
  const int n = notas.Count();
  // A batch that fails this check still returns true: the hook has dealt with the send, and
  // ArquivoEnvio is left unset.
  if (!ConferirLoteRps(r, n, false, false)) return true;
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& a = prov.ConfigAssinar();
  // Each sending mode has its own signing option: Rps for the two batch modes, RpsGerarNFSe for
  // the single one. In any other mode the RPS go unsigned.
  const bool assinar = (a.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
                       (a.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  std::string lista;
  for (int i = 0; i < n; ++i) {
    lista += p.PrepararRpsDe(notas.Items(i), assinar, prov.ConfigMsgDados().LoteRps, r);
    // The first RPS that leaves an error stops the loop before ArquivoEnvio is assigned, so a
    // partial list is never put in the request.
    if (r.Erros().Count() > 0) return true;
  }
  r.ArquivoEnvio = "<LoteRps>" + lista + "</LoteRps>";
  return true;
}

// ---- DBSeller ----

void MensagensDBSeller(TFiscNFSeProviderDados& p, const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  // The ABRASF list takes precedence; the vendor's own error element is read only when that list
  // is absent.
  if (Filho(n, "ListaMensagemRetorno")) return p.LerMensagensRetornoABRASF(n, r);
  if (const TFiscXmlNode* e = Filho(n, "ErroWebServiceResposta")) {
    // An error element with an empty message adds nothing, even if it carries a code.
    const std::string msg = Texto(e, "MensagemErro");
    if (!msg.empty()) r.AdicionarErro(Texto(e, "CodigoErro"), msg);
  }
}

// ---- Citta ----

// The vendor's names of the messages' roots, prefixed "nfse" (bound on the
// envelope), and the RPS inside a batch in small letters.
struct TRaizCitta {
  TMetodo metodo;
  // Pairs of text to find and its replacement, applied in the order written.
  std::vector<std::pair<std::string_view, std::string_view>> trocas;
};
// Root names are listed without angle brackets so that one pair changes both the start and the end
// tag. The RPS pairs include the neighbouring tag, so that only the Rps wrapped directly around
// the declaration changes and an inner Rps keeps its capital. The opening and closing pairs must
// both match, with no blanks between the tags, or the markup would not balance.
const TRaizCitta kRaizesCitta[] = {
    {tmRecepcionar,
     {{"EnviarLoteRpsEnvio", "nfse:RecepcionarLoteRpsEnvio"}, {"<Rps><InfDecla", "<rps><InfDecla"},
      {"Servico></Rps>", "Servico></rps>"}}},
    {tmRecepcionarSincrono,
     {{"EnviarLoteRpsSincronoEnvio", "nfse:RecepcionarLoteRpsSincronoEnvio"}, {"<Rps><InfDecla", "<rps><InfDecla"},
      {"Servico></Rps>", "Servico></rps>"}}},
    {tmGerar, {{"GerarNfseEnvio", "nfse:GerarNfseEnvio"}}},
    {tmConsultarLote, {{"ConsultarLoteRpsEnvio", "nfse:ConsultarLoteRpsEnvio"}}},
    {tmConsultarNFSePorRps, {{"ConsultarNfseRpsEnvio", "nfse:ConsultarNfseRpsEnvio"}}},
    {tmConsultarNFSePorFaixa, {{"ConsultarNfseFaixaEnvio", "nfse:ConsultarNfsePorFaixaEnvio"}}},
    {tmConsultarNFSeServicoPrestado, {{"ConsultarNfseServicoPrestadoEnvio", "nfse:ConsultarNfseServicoPrestadoEnvio"}}},
    {tmConsultarNFSeServicoTomado, {{"ConsultarNfseServicoTomadoEnvio", "nfse:ConsultarNfseServicoTomadoEnvio"}}},
    {tmCancelarNFSe, {{"CancelarNfseEnvio", "nfse:CancelarNfseEnvio"}}},
    {tmSubstituirNFSe, {{"SubstituirNfseEnvio", "nfse:SubstituirNfseEnvio"}}},
};

std::string TrocarTodos(std::string s, std::string_view de, std::string_view para) {
  // The position moves past the inserted text, because a replacement may contain what is searched
  // for. In "<GerarNfseEnvio>" the name is found at 1, the 19 characters of "nfse:GerarNfseEnvio"
  // go in and the search resumes at 20; without that step it would never end. The searched text
  // must not be empty.
  for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size()) s.replace(p, de.size(), para);
  return s;
}

// The vendor's codes of the ISS situation in the documents it returns: "1"
// retained, "0" normal, "2" substitution, empty none; any other code reads
// as retained (ok false). The reader takes them wherever it reads the
// situation, so the retained amounts and the caption follow them.
constexpr std::pair<TnfseSituacaoTributaria, std::string_view> kSituacoesCitta[] = {
    {stRetencao, "1"}, {stNormal, "0"}, {stSubstituicao, "2"}, {stNenhum, ""}};

// The comparison is exact, so "01" or " 1" matches no row. Such a code gives the same value as a
// real "1", and only ok tells the two apart.
TnfseSituacaoTributaria SituacaoCitta203(bool& ok, std::string_view s) {
  for (const auto& [v, codigo] : kSituacoesCitta)
    if (codigo == s) return ok = true, v;
  ok = false;
  return stRetencao;
}

void EnvioCitta203(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  // The declarations go first: one standing on Rps would separate the tags that the
  // "<Rps><InfDecla" pair expects side by side. A method without a row gets only this removal.
  std::string x = TrocarTodos(r.ArquivoEnvio, std::string(" xmlns=\"") + kNameSpaceABRASFv2 + "\"", "");
  for (const auto& k : kRaizesCitta)
    if (k.metodo == m)
      for (const auto& [de, para] : k.trocas) x = TrocarTodos(std::move(x), de, para);
  r.ArquivoEnvio = std::move(x);
}

}  // namespace

// Hooks not named in these initialisers keep the defaults that TGanchos gives them. The named ones
// must follow the order in which TGanchos declares them.
const TGanchos kGanchosCitta203{.envio = &EnvioCitta203, .textoParaSituacao = &SituacaoCitta203};
const TGanchos kGanchosDBSeller{.mensagens = &MensagensDBSeller};
// This hook builds the whole request itself and reports by its result whether it did so.
const TGanchos kGanchosElmar202{.preparar = &PrepararElmar202};
const TGanchos kGanchosCIGA{.retorno = &RetornoCIGA};
const TGanchos kGanchosFiorilli200{.antesPreparo = &LoteFiorilli200};
const TGanchos kGanchosFisco203{.envio = &EnvioFisco203};
// Unlike the Elmar hook, this one returns nothing and edits a request that has already been
// written into ArquivoEnvio.
const TGanchos kGanchosAsten202{.preparo = &PreparoAsten202};
const TGanchos kGanchosAEG202{.envio = &EnvioAEG202, .mensagens = &MensagensAEG202};
const TGanchos kGanchosABase201{.retorno = &RetornoABase201};

}  // namespace quinvo::nfse::provedores
