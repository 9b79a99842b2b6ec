/*
 * Turns rows of constant tables into working NFS-e providers: a provider row carries settings,
 * writer options and hooks, and a web-service row says how its calls are put together.
 * CriarProvedor tries the classes with code of their own first, then finds the row, picks the
 * ABRASF 1 or 2 base from the top of its chain and runs Configuracao, which applies the chain's
 * settings from the base row down. For each request the provider runs the hooks around the base's
 * work and creates a client, which fills the row's placeholders and executes the call. A setting
 * or writer option that nothing recognises raises logic_error, so a mistyped row shows as soon as
 * it is applied.
 */
#include "nfse/providers/provider_dados.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <type_traits>
#include <stdexcept>
#include <utility>

#include "dfe/component/fisc_dfe.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "platform/crypto/encoding.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/packing.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/operation_tables.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados_internal.h"

namespace quinvo::nfse::provedores {

using namespace dados_internal;

namespace {

namespace texto = dfe::texto;

// The same list is included twice, each time with another macro defined, so each table takes its
// own kind of row. The macro has to be undefined before the next inclusion. The rows last as long
// as the program, which is why pointers and references to them are kept freely.
constexpr TWebserviceDados kWebservices[] = {
#define QUINVO_NFSE_WEBSERVICES
#include "nfse/providers/providers_list.inc"
#undef QUINVO_NFSE_WEBSERVICES
};

// Rows name their base and their web service by text and are looked up by name, so a row may come
// before the one it builds on.
constexpr TProvedorDados kProvedores[] = {
#define QUINVO_NFSE_PROVEDORES
#include "nfse/providers/providers_list.inc"
#undef QUINVO_NFSE_PROVEDORES
};

// A setting's condition on the municipality's Params: "<key>" when the key is
// there, "<key>:<value>" when its value holds that text; a value that is a
// whole number compares the parameter as one (0 when absent or not one), so
// that "SubVersao:1" is not met by 10 or -1.
bool CondicaoDosParams(const TFiscNFSeXConfigParams& params, std::string_view cond) {
  const size_t dp = cond.find(':');
  if (dp == std::string_view::npos) return params.TemParametro(cond);
  const std::string_view nome = cond.substr(0, dp), quer = cond.substr(dp + 1);
  // An empty value after the ":" or one with anything but digits is compared as text by
  // ParamTemValor; the rest goes on to the comparison of numbers.
  if (quer.empty() || quer.find_first_not_of("0123456789") != std::string_view::npos)
    return params.ParamTemValor(nome, quer);
  // The whole text must be read, or the number is 0: "01" gives 1, while "12a", an empty text and
  // a number too large give 0. So a condition that asks for 0 is also met by an absent parameter.
  const auto inteiro = [](std::string_view t) {
    long long n = 0;
    if (std::from_chars(t.data(), t.data() + t.size(), n).ptr != t.data() + t.size()) n = 0;
    return n;
  };
  return inteiro(texto::TrimFisc(params.ValorParametro(nome))) == inteiro(quer);
}

// The headers of a row: split at the "|" outside braces ({amb:a|b} stays whole).
std::vector<std::string> CabecalhosDaLinha(std::string_view s) {
  // "A: {amb:x|y}|B: z" gives "A: {amb:x|y}" and "B: z". Empty pieces are dropped.
  std::vector<std::string> r;
  std::string atual;
  int nivel = 0;
  for (char c : s) {
    if (c == '{') ++nivel;
    // A stray "}" must not take the level below zero, or no later "|" would count as being outside
    // the braces.
    if (c == '}' && nivel > 0) --nivel;
    if (c == '|' && nivel == 0) {
      if (!atual.empty()) r.push_back(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.empty()) r.push_back(atual);
  return r;
}

}  // namespace

namespace {

// One client for all the transports: each operation looks for its entry in the row and runs
// through Operar, or falls back to the transport's own method. Operar and ObterDANFSE append to
// the address of the object, so an object serves a single call; a second one would append its path
// again.
template <class Transporte>
class TFiscNFSeXWebserviceDados : public Transporte {
 public:
  TFiscNFSeXWebserviceDados(IFiscNFSeX& owner, TMetodo m, std::string url, std::string method, std::string mime,
                            const TWebserviceDados& w, TContextoRow c)
      : Transporte(owner, m, std::move(url), std::move(method), std::move(mime)), FW(w), FC(std::move(c)),
        FOps(LerOperacoes(w.operacoes)) {
    // The form fields exist in the Multi1 transport alone, so the block has to be compiled out for
    // the others. "arquivo|text/xml" sets the field "arquivo" and the type "text/xml"; without a
    // "|" the transport's type stays.
    if constexpr (std::is_base_of_v<TFiscNFSeXWebserviceMulti1, Transporte>) {
      const std::string_view f = w.formulario;
      if (!f.empty()) {
        const size_t barra = f.find('|');
        this->FCampoArquivo = std::string(f.substr(0, barra));
        if (barra != std::string_view::npos) this->FTipoArquivo = std::string(f.substr(barra + 1));
      }
    }
  }

  // With lerFalhasHttp on, no exception is raised for the status, which leaves the answer to be
  // read for the service's own messages.
  void LevantarExcecaoHttp(int status) override {
    if (!FW.lerFalhasHttp) Transporte::LevantarExcecaoHttp(status);
  }
  bool RecusaPaginaHtml() const override { return FW.recusarPaginaHtml; }

// #Nome turns the method's name into the text looked up, so an entry must carry the exact name of
// the C++ method; with another spelling the call goes quietly to the transport.
#define QUINVO_OPERACAO(Nome)                                                       \
  std::string Nome(const std::string& h, const std::string& d) override {           \
    if (const TOperacao* op = Achar(#Nome)) return Operar(*op, h, d);               \
    return Transporte::Nome(h, d);                                                  \
  }
  QUINVO_OPERACAO(Recepcionar)
  QUINVO_OPERACAO(RecepcionarSincrono)
  QUINVO_OPERACAO(GerarNFSe)
  QUINVO_OPERACAO(ConsultarLote)
  QUINVO_OPERACAO(ConsultarSituacao)
  QUINVO_OPERACAO(ConsultarNFSePorRps)
  QUINVO_OPERACAO(ConsultarNFSe)
  QUINVO_OPERACAO(ConsultarNFSePorFaixa)
  QUINVO_OPERACAO(ConsultarNFSeServicoPrestado)
  QUINVO_OPERACAO(ConsultarNFSeServicoTomado)
  QUINVO_OPERACAO(Cancelar)
  QUINVO_OPERACAO(SubstituirNFSe)
  QUINVO_OPERACAO(ConsultarLinkNFSe)
  QUINVO_OPERACAO(GerarToken)
  QUINVO_OPERACAO(TesteEnvio)
  QUINVO_OPERACAO(ConsultarSeqRps)
#undef QUINVO_OPERACAO

  // The DANFSE of a row that offers it: a GET of the prepared path (the
  // message) on the service's address, asked as JSON and with no body.
  std::string ObterDANFSE(const std::string& h, const std::string& d) override {
    // The entry only says that the row offers the form. Its path, headers and shape are not used,
    // since the call does not pass through Operar.
    if (!Achar("ObterDANFSE")) return Transporte::ObterDANFSE(h, d);
    this->FPMsgOrig = d;
    this->FURL += d;
    this->FMethod = "GET";
    this->FMimeType = "application/json";
    return this->Executar({}, {}, {}, {});
  }

 protected:
  // The Basic value is an encoding in which the plain user and password do not appear, so it is
  // listed as a form of its own, and only when a header of the row uses it.
  std::vector<std::string> FormasCredenciais() const override {
    std::vector<std::string> f = Transporte::FormasCredenciais();
    if (FW.cabecalhos.find("{WSBasic}") != std::string_view::npos)
      f.push_back(AutorizacaoBasic(this->FOwner.ConfiguracoesNFSe().Geral().Emitente));
    return f;
  }
  std::string TratarXmlRetornado(const std::string& x) override {
    // A printed form comes back as it was sent.
    if (this->FMetodo == tmObterDANFSE)
      if (std::string b = this->ExtrairBody(x); b.rfind("%PDF-", 0) == 0) return b;
    // Without cleaning steps in the row, the only step is "Body". The function passed lets Limpar
    // take the body out in the transport's own way.
    return Limpar(FW.limpeza.empty() ? std::string_view("Body") : FW.limpeza, x,
                  [this](const std::string& s) { return this->ExtrairBody(s); });
  }

 private:
  // The pointer leads into FOps, which does not change after the constructor. With two entries for
  // a service the first wins; null sends the caller to the transport's method.
  const TOperacao* Achar(std::string_view servico) const {
    for (const auto& o : FOps)
      if (o.servico == servico) return &o;
    return nullptr;
  }
  // The text after the data: the issuer's web-service credentials and the
  // municipality's parameters the row names, escaped.
  std::string MontarDadosUsuario(const TOperacao& op) const {
    // An operation's own suffix takes the place of the row's; the two are not joined.
    std::string sufixo = op.sufixo.empty() ? std::string(FW.sufixo) : op.sufixo;
    if (sufixo.empty()) return sufixo;
    // {Param:<name>}: the municipality's parameter, then the environment's choices.
    for (size_t a; (a = sufixo.find("{Param:")) != std::string::npos;) {
      // The 7 is the length of "{Param:", so "{Param:Chave}" asks for the parameter "Chave". A
      // placeholder without its "}" ends the loop, which would otherwise find it again without
      // end.
      const size_t fim = sufixo.find('}', a);
      if (fim == std::string::npos) break;
      IFiscNFSeXProvider* p = this->FOwner.Provider();
      const std::string v = p ? p->ConfigGeral().Params.ValorParametro(sufixo.substr(a + 7, fim - a - 7)) : "";
      sufixo.replace(a, fim + 1 - a, texto::EscaparXml(v));
    }
    sufixo = Preencher(sufixo, FC);
    // The credentials are text of the message: escaped.
    const auto& e = this->FOwner.ConfiguracoesNFSe().Geral().Emitente;
    sufixo = Substituir(std::move(sufixo), "{WSUser}", texto::EscaparXml(e.WSUser));
    sufixo = Substituir(std::move(sufixo), "{WSSenha}", texto::EscaparXml(e.WSSenha));
    sufixo = Substituir(std::move(sufixo), "{WSChaveAcesso}", texto::EscaparXml(e.WSChaveAcesso));
    // The company block of the RPC services: municipality, CNPJ, the key in lower case.
    std::string chave = e.WSChaveAcesso;
    // The cast to unsigned char is needed because tolower is undefined for the negative values a
    // plain char can hold.
    for (char& ch : chave) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    sufixo = Substituir(std::move(sufixo), "{WSChaveAcessoMinusculas}", texto::EscaparXml(chave));
    sufixo = Substituir(std::move(sufixo), "{WSChaveAutoriz}", texto::EscaparXml(e.WSChaveAutoriz));
    sufixo = Substituir(std::move(sufixo), "{CNPJ}", texto::LetrasENumerosMaiusculas(e.CNPJ));
    sufixo = Substituir(std::move(sufixo), "{CodigoMunicipio}",
                        std::to_string(this->FOwner.ConfiguracoesNFSe().Geral().CodigoMunicipio()));
    return sufixo;
  }
  // Puts a call together: address, headers, namespaces, suffix, shape of the body, SOAP header and
  // changes to the message, then Executar. What the operation leaves empty comes from the row.
  std::string Operar(const TOperacao& op, const std::string& h, const std::string& d) {
    this->FPMsgOrig = d;
    const auto& e = this->FOwner.ConfiguracoesNFSe().Geral().Emitente;
    // Values that go into the address are escaped for a URL, unlike those of the suffix and the
    // SOAP header, which are escaped for XML.
    if (!op.caminho.empty()) {
      std::string c = op.caminho;
      c = Substituir(std::move(c), "{WSUser}", CodificarUrl(e.WSUser));
      c = Substituir(std::move(c), "{CNPJ}", CodificarUrl(texto::SomenteNumeros(e.CNPJ)));
      c = Substituir(std::move(c), "{WSChaveAutoriz}", CodificarUrl(texto::TrimFisc(e.WSChaveAutoriz)));
      this->FURL += c;
    }
    if (!op.metodo.empty()) this->FMethod = op.metodo;
    if (!op.mime.empty()) this->FMimeType = op.mime;
    // True for a row or operation that may carry credentials in its headers, suffix, SOAP header,
    // path or form. The headers are also built inside this block, which works because a row with
    // headers meets the first condition.
    if (!FW.cabecalhos.empty() || !FW.sufixo.empty() || FW.cabecalhoSoap.find("{WS") != std::string_view::npos ||
        FW.cabecalhoSoapDe || op.caminho.find("{WS") != std::string::npos ||
        FW.transporte == TTransporte::Multi1 || op.sufixo.find("{WS") != std::string::npos) {
      // Credentials only over TLS, unless the municipality allows plain HTTP.
      std::string inicio = this->FURL.substr(0, 7);
      for (char& ch : inicio) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      IFiscNFSeXProvider* p = this->FOwner.Provider();
      if (inicio == "http://" && !(p && p->ConfigGeral().Params.TemParametro("PermitirHttp")))
        throw dfe::EFiscDFeException("Credenciais do emitente não são enviadas sem TLS (http://): " +
                                     this->FURL.substr(0, this->FURL.find('?')));
      // Each header is a copy, since its "?" mark is erased. The mark means that the header goes
      // only when the provider's UseAuthorizationHeader is on.
      for (std::string hd : CabecalhosDaLinha(FW.cabecalhos)) {
        if (!hd.empty() && hd[0] == '?') {
          if (!(p && p->ConfigGeral().UseAuthorizationHeader)) continue;
          hd.erase(0, 1);
        }
        // The row's placeholders are filled before the credentials go in, so a credential that
        // contains something like "{amb:" is not taken for a choice.
        std::string v = Preencher(hd, FC);
        if (v.find("{WSBasic}") != std::string::npos) v = Substituir(std::move(v), "{WSBasic}", AutorizacaoBasic(e));
        v = Substituir(std::move(v), "{WSChaveAcesso}", e.WSChaveAcesso);
        v = Substituir(std::move(v), "{WSChaveAutoriz}", e.WSChaveAutoriz);
        v = Substituir(std::move(v), "{WSSenha}", e.WSSenha);
        // The token of the last token request; the token request itself sends the access key.
        v = Substituir(std::move(v), "{Token}", this->FMetodo == tmGerarToken ? e.WSChaveAcesso
                                                                            : this->FOwner.WebService().GerarToken.Token);
        // An environment's choice that came out empty leaves its header out;
        // a credential's or a token's header goes even empty.
        const size_t dp = v.find(':');
        // Looked up in hd, the text before filling, because in v the choice has already been
        // replaced.
        const bool opcional = hd.find("{amb:") != std::string::npos;
        if (opcional && dp != std::string::npos && texto::TrimFisc(v.substr(dp + 1)).empty()) continue;
        this->CabecalhosExtras.push_back(v);
      }
    }
    std::vector<std::string> ns;
    // {amb:a|b} resolved before the split; {BaseURL} the call's up to the host's "/".
    const std::string declaracoes =
        Substituir(Preencher(op.namespaces.empty() ? FW.namespaces : std::string_view(op.namespaces), FC), "{BaseURL}",
                   this->BaseURL());
    // A row separates its declarations with "|", an operation with ",". The pieces may point into
    // declaracoes, so they are copied into ns and the text is held in a variable until the loop
    // ends.
    for (std::string_view n : Partes(declaracoes, op.namespaces.empty() ? '|' : ',')) ns.emplace_back(n);
    const std::string sufixo = MontarDadosUsuario(op);
    // The row is a shared constant, so what this operation changes goes into a copy.
    TWebserviceDados w = FW;
    if (!op.filhos.empty()) w.filhos = op.filhos;
    // A name found in neither this table nor the one below changes nothing, and the row's own
    // shape or embedding stays.
    static constexpr std::pair<std::string_view, TForma> kFormas[] = {
        {"CD", TForma::CD}, {"WRAP", TForma::WRAP}, {"X1", TForma::X1}, {"DOC", TForma::DOC}, {"INNER", TForma::INNER}};
    // "<shape>:<embedding>" ("CD:CDATA") also embeds this operation its own way.
    const std::string_view forma = std::string_view(op.forma).substr(0, op.forma.find(':'));
    for (const auto& [n, f] : kFormas)
      if (forma == n) w.forma = f;
    static constexpr std::pair<std::string_view, TEmbutir> kEmbutir[] = {
        {"Escapado", TEmbutir::Escapado}, {"CDATA", TEmbutir::CDATA}, {"Cru", TEmbutir::Cru}};
    // "CD:CDATA" gives the shape CD above and the embedding CDATA here; without a ":" only the
    // shape can change.
    if (const size_t dp = op.forma.find(':'); dp != std::string::npos)
      for (const auto& [n, e] : kEmbutir)
        if (std::string_view(op.forma).substr(dp + 1) == n) w.embutir = e;
    std::string cabecalhoSoap(FW.cabecalhoSoap);
    if (!cabecalhoSoap.empty()) {
      cabecalhoSoap = Substituir(std::move(cabecalhoSoap), "{WSUser}", texto::EscaparXml(e.WSUser));
      cabecalhoSoap = Substituir(std::move(cabecalhoSoap), "{WSSenha}", texto::EscaparXml(e.WSSenha));
      // The provider's header of the call (its DadosCabecalho) as it stands.
      cabecalhoSoap = Substituir(std::move(cabecalhoSoap), "{cabecalho}", h);
    }
    // A row with a function for its SOAP header does not use the text built above, which is
    // replaced whole.
    if (FW.cabecalhoSoapDe) cabecalhoSoap = FW.cabecalhoSoapDe(this->FOwner);
    std::string dados = d;
    // "@Cancelar x=>y" puts y for x in cancellations only; without the "@" part it applies to each
    // operation of the row. The changes run in their order, each on the result of the one before,
    // so a later one can act on text that an earlier one put in.
    for (std::string_view t : Partes(FW.trocasMensagem, '|')) {
      if (t.front() == '@') {
        const size_t espaco = t.find(' ');
        if (espaco == std::string_view::npos) throw std::logic_error("troca sem serviço: " + std::string(t));
        if (t.substr(1, espaco - 1) != op.servico) continue;
        t.remove_prefix(espaco + 1);
      }
      const size_t seta = t.find("=>");
      if (seta == std::string_view::npos) throw std::logic_error("troca sem \"=>\": " + std::string(t));
      dados = Substituir(std::move(dados), t.substr(0, seta), t.substr(seta + 2));
    }
    if (FW.elementoDe) {
      // The element's name is worked out from the settings, so it goes into a copy of the entry.
      // An action equal to the element follows it, which keeps the two in step; an action of its
      // own stays.
      TOperacao o = op;
      o.elemento = FW.elementoDe(this->FOwner, op.servico, op.elemento);
      if (op.acao == op.elemento) o.acao = o.elemento;
      return this->Executar(Preencher(FW.soapAction, FC, o.elemento, o.acao),
                            MontarCorpo(w, o, FC, h, dados, sufixo), CaminhoResposta(o.respostas, FC), ns,
                            cabecalhoSoap);
    }
    return this->Executar(Preencher(FW.soapAction, FC, op.elemento, op.acao),
                          MontarCorpo(w, op, FC, h, dados, sufixo), CaminhoResposta(op.respostas, FC), ns,
                          cabecalhoSoap);
  }
  // A reference, so the row must outlive the client, as the rows of the constant tables do.
  const TWebserviceDados& FW;
  // Holds a pointer to the provider's Params besides its texts, so the client must not be used
  // after the provider is gone.
  TContextoRow FC;
  std::vector<TOperacao> FOps;
};

}  // namespace

// ---- the generic provider -------------------------------------------------

const TProvedorDados* ProvedorDados(std::string_view classe) {
  // An exact comparison, capitals included. Null for an unknown name, which CriarProvedor takes as
  // no such provider and CadeiaDe as an error in the table.
  for (const auto& p : kProvedores)
    if (p.classe == classe) return &p;
  return nullptr;
}

const TWebserviceDados* WebserviceDados(std::string_view classe) {
  for (const auto& w : kWebservices)
    if (w.classe == classe) return &w;
  return nullptr;
}

std::vector<const TProvedorDados*> TodosProvedores() {
  std::vector<const TProvedorDados*> r;
  for (const auto& p : kProvedores) r.push_back(&p);
  return r;
}

std::vector<const TWebserviceDados*> TodosWebservices() {
  std::vector<const TWebserviceDados*> r;
  for (const auto& w : kWebservices) r.push_back(&w);
  return r;
}

namespace {

using TProvedorDados_ = ::quinvo::nfse::provedores::TProvedorDados;

// The rows from the ABRASF base down to this one.
std::vector<const TProvedorDados*> CadeiaDe(const TProvedorDados& d) {
  // Climbs by the names of the bases, then turns the list round: a row C based on B, itself based
  // on ABRASFv2, gives B, C. Settings applied in this order let C overrule B, and the first row
  // tells which ABRASF base the chain stands on. The limit of 8 ends the climb when rows name each
  // other in a circle.
  std::vector<const TProvedorDados*> c{&d};
  while (c.size() < 8 && c.back()->base != "ABRASFv2" && c.back()->base != "ABRASFv1") {
    const TProvedorDados* b = ProvedorDados(c.back()->base);
    if (!b) throw std::logic_error("base desconhecida: " + std::string(c.back()->base));
    c.push_back(b);
  }
  std::reverse(c.begin(), c.end());
  return c;
}

// An option reads "name?condition=value", the condition being optional: "X?SubVersao:1=0" sets X
// to 0 when the parameter SubVersao is 1. Rows are taken from the base down, so the last one that
// sets an option decides it.
template <class W>
void AplicarOpcoes(W& w, const std::vector<const TProvedorDados*>& cadeia, const TFiscNFSeXConfigParams& params,
                   std::string_view classe) {
  for (const TProvedorDados* p : cadeia)
    for (std::string_view d : Partes(p->gerador, ';')) {
      const size_t eq = d.find('=');
      std::string_view k = d.substr(0, eq);
      const std::string_view v = eq == std::string_view::npos ? std::string_view{} : d.substr(eq + 1);
      if (const size_t q = k.find('?'); q != std::string_view::npos) {
        std::string_view cond = k.substr(q + 1);
        k = k.substr(0, q);
        // A "!" turns the condition round. The option is skipped when the result equals the
        // negation: a plain condition that fails, or a negated one that holds.
        const bool negada = !cond.empty() && cond.front() == '!';
        if (negada) cond.remove_prefix(1);
        const bool tem = CondicaoDosParams(params, cond);
        if (tem == negada) continue;
      }
      // Switches of every writer: the elements' prefix, whole numbers without decimals.
      if (k == "PrefixoPadrao") {
        w.SetPrefixoPadrao(v);
        continue;
      }
      if (k == "SuprimirDecimais") {
        w.Opcoes().SetSuprimirDecimais(v == "1");
        continue;
      }
      if (!w.DefinirOpcao(k, v))
        throw std::logic_error(std::string(classe) + ": opção desconhecida " + std::string(d));
    }
}

// A code in the list is a notice and no error, so both questions are answered from the same list
// before the base is asked. They have to agree, or a code could count as both or as neither.
class TFiscNFSeProviderABRASFv2Dados : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  bool MensagemEhAlerta(const std::string& codigo, const std::string& msg, const std::string& correcao) override {
    if (EhCodigoAlerta(codigo)) return true;
    return TFiscNFSeProviderABRASFv2::MensagemEhAlerta(codigo, msg, correcao);
  }
  bool MensagemEhErro(const std::string& codigo, const std::string& msg, const std::string& correcao) override {
    if (EhCodigoAlerta(codigo)) return false;
    return TFiscNFSeProviderABRASFv2::MensagemEhErro(codigo, msg, correcao);
  }

 protected:
  // Filled by the CodigosAlerta setting, which replaces the list and does not add to it, so the
  // last row that gives one decides.
  std::vector<std::string> FCodigosAlerta;

 private:
  bool EhCodigoAlerta(const std::string& codigo) const {
    return std::find(FCodigosAlerta.begin(), FCodigosAlerta.end(), codigo) != FCodigosAlerta.end();
  }
};

// The writer of a row: its base's document, then the rows' writer hooks.
template <class Gerador>
class TGeradorDados final : public Gerador {
 public:
  // The provider is kept by reference and goes to each hook, so the writer must not outlive it;
  // the chain is a copy.
  TGeradorDados(TNFSe& nfse, IFiscNFSeXProvider& prov, TFiscNFSeProviderDados& dados,
                std::vector<const TProvedorDados*> cadeia)
      : Gerador(nfse, prov), FDados(dados), FCadeia(std::move(cadeia)) {}
  bool GerarXml() override {
    for (const TProvedorDados* p : FCadeia)
      if (p->ganchos && p->ganchos->antesGerar) p->ganchos->antesGerar(FDados, *this);
    // The hooks after the writing run even when it failed, and the value returned is the base's
    // own.
    const bool ok = Gerador::GerarXml();
    for (const TProvedorDados* p : FCadeia)
      if (p->ganchos && p->ganchos->aposGerar) p->ganchos->aposGerar(FDados, *this);
    return ok;
  }

 private:
  TFiscNFSeProviderDados& FDados;
  std::vector<const TProvedorDados*> FCadeia;
};

// Joins two sides: Base does the ABRASF work, and TFiscNFSeProviderDados is what the hooks receive
// as their provider. Many of the short methods below only let a hook reach a function of Base. The
// constructor finds the chain and the web-service row, Configuracao applies the settings, and the
// other methods consult the chain's hooks at each step.
template <class Base, class Gerador>
class TProvedorPorDados final : public Base, public TFiscNFSeProviderDados {
 public:
  // The web-service row comes from the last row of the chain that names one, so a row without one
  // inherits its base's. FCadeia is used in the body and so has to be initialised before it.
  TProvedorPorDados(IFiscNFSeX& owner, const TProvedorDados_& d) : Base(owner), FDados(d), FCadeia(CadeiaDe(d)) {
    for (const TProvedorDados_* p : FCadeia)
      if (!p->webservice.empty()) FWebservice = WebserviceDados(p->webservice);
    // A provider with a client of its own may go without a row.
    const bool proprio = std::any_of(FCadeia.begin(), FCadeia.end(),
                                     [](const TProvedorDados_* p) { return p->ganchos && p->ganchos->webservice; });
    // This check is what lets CriarWebservice use FWebservice without testing it.
    if (!FWebservice && !proprio) throw std::logic_error("provedor sem serviço: " + std::string(d.classe));
  }
  std::string NomeClasse() const override { return std::string(FDados.classe); }
  IFiscNFSeX& Owner() override { return this->FAOwner; }
  TMetodo Metodo(TServicoNFSe s) override { return this->MetodoDe(s); }
  void LerMensagensRetornoABRASF(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) override {
    Base::LerMensagensRetorno(n, r);
  }
  void LerMensagensRetornoLista(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                                const std::string& mensagem) override {
    // The call names Base, so it bypasses this class's override. A `mensagens` hook can thus use
    // the ordinary reading without the override sending it back to the hook.
    Base::LerMensagensRetorno(n, r, lista, mensagem);
  }
  void LerCancelamentoESubstituicao(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) override {
    if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>) {
      // This goes through the override below, so a cancelamentoNfse hook takes part here too.
      this->LerCancelamentoCompNfse(comp, r);
      this->LerSubstituicaoNFSe(comp, r);
    } else {
      TFiscNFSeProviderDados::LerCancelamentoESubstituicao(comp, r);
    }
  }
  // With an ABRASF 2 base the date is read in FpFormatoDataHora, the format that the OrdemData and
  // FormatoDataHora settings change.
  dfe::TDateTime LerDataHoraABRASF(const dfe::TFiscXmlNode* n, std::string_view nome) override {
    if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>)
      return Base::LerDataAs(n, nome, this->FpFormatoDataHora);
    else
      return TFiscNFSeProviderDados::LerDataHoraABRASF(n, nome);
  }
  void AntesDaNotaDoLote(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) override {
    if (const auto* g = Gancho(&TGanchos::antesNotaDoLote)) (*g)(*this, comp, r);
  }
  void LerCancelamentoCompNfse(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) override {
    if (const auto* g = Gancho(&TGanchos::cancelamentoNfse)) return (*g)(*this, comp, r);
    Base::LerCancelamentoCompNfse(comp, r);
  }
  bool LerCompNfseABRASFv1(const dfe::TFiscXmlNode* nfse, const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r,
                           bool porLote) override {
    if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv1, Base>)
      return this->LerCompNfse(nfse, comp, r, porLote);
    else
      return TFiscNFSeProviderDados::LerCompNfseABRASFv1(nfse, comp, r, porLote);
  }
  TNotaFiscal& CarregarNfse(TNotaFiscal* nota, const std::string& xml) override {
    return this->CarregarXmlNfse(nota, xml);
  }
  void SalvarNfse(TNotaFiscal& nota) override { this->SalvarXmlNfse(nota); }
  std::string PrepararRpsDe(TNotaFiscal& nota, bool assinar, const TDocElement& e,
                            TNFSeWebserviceResponse& r) override {
    return this->PrepararRps(nota, assinar, this->Espacos(e), r);
  }
  // Runs the whole treatment with its hooks. A `retorno` hook that calls it for its own service
  // has to return false the second time, or the two call each other without end.
  void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override { TratarRetorno(s, r); }
  // The hook `m` of the chain's most recent layer that sets it, or none.
  template <class F>
  const F* Gancho(F TGanchos::*m) const {
    // Searched from the row itself up to the base: if B and C both set the hook, C's is returned;
    // if only B does, B's. A null pointer tells the caller to use Base.
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->*m) return &((*it)->ganchos->*m);
    return nullptr;
  }
  // The conversions below share this pattern: a hook takes the place of the base's conversion and
  // is not tried before it. A hook that reads text must therefore set ok itself, for unknown texts
  // too.
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaSimNao)) return (*g)(ok, s);
    return Base::StrToSimNao(ok, s);
  }
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaSituacao)) return (*g)(ok, s);
    return Base::StrToSituacaoTributaria(ok, s);
  }
  std::string TipoRPSToStr(TTipoRPS v) override {
    if (const auto* g = Gancho(&TGanchos::tipoRpsParaTexto)) return (*g)(v);
    return Base::TipoRPSToStr(v);
  }
  TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaTipoRps)) return (*g)(ok, s);
    return Base::StrToTipoRPS(ok, s);
  }
  std::string StatusRPSToStr(TStatusRPS v) override {
    if (const auto* g = Gancho(&TGanchos::statusRpsParaTexto)) return (*g)(v);
    return Base::StatusRPSToStr(v);
  }
  TStatusRPS StrToStatusRPS(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaStatusRps)) return (*g)(ok, s);
    return Base::StrToStatusRPS(ok, s);
  }
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
    if (const auto* g = Gancho(&TGanchos::regimeParaTexto)) return (*g)(v);
    return Base::RegimeEspecialTributacaoToStr(v);
  }
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaRegime)) return (*g)(ok, s);
    return Base::StrToRegimeEspecialTributacao(ok, s);
  }
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) override {
    // Unlike the conversions, an empty description passes the question on to the next row up and
    // at last to Base. A row marked regimeDescricaoCompleta ends the search even with an empty
    // text.
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->regimeDescricao)
        if (std::string d = (*it)->ganchos->regimeDescricao(v); !d.empty() || (*it)->ganchos->regimeDescricaoCompleta)
          return d;
    return Base::RegimeEspecialTributacaoDescricao(v);
  }

  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) override {
    if (const auto* g = Gancho(&TGanchos::responsavelParaTexto)) return (*g)(v);
    return Base::ResponsavelRetencaoToStr(v);
  }
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaResponsavel)) return (*g)(ok, s);
    return Base::StrToResponsavelRetencao(ok, s);
  }
  std::string CondicaoPagToStr(TnfseCondicaoPagamento v) override {
    if (const auto* g = Gancho(&TGanchos::condicaoParaTexto)) return (*g)(v);
    return Base::CondicaoPagToStr(v);
  }
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaCondicao)) return (*g)(ok, s);
    return Base::StrToCondicaoPag(ok, s);
  }
  std::string tpDedRedToStr(TtpDedRed v) override {
    if (const auto* g = Gancho(&TGanchos::deducaoParaTexto)) return (*g)(v);
    return Base::tpDedRedToStr(v);
  }
  TtpDedRed StrTotpDedRed(bool& ok, std::string_view s) override {
    if (const auto* g = Gancho(&TGanchos::textoParaDeducao)) return (*g)(ok, s);
    return Base::StrTotpDedRed(ok, s);
  }
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao v) override {
    if (const auto* g = Gancho(&TGanchos::responsavelDescricao)) return (*g)(v);
    return Base::ResponsavelRetencaoDescricao(v);
  }


  // The base's defaults come first and the rows' settings over them, the row itself last.
  void Configuracao() override {
    Base::Configuracao();
    for (const TProvedorDados_* p : FCadeia) Aplicar(p->configuracao);
  }
  std::string GetSchemaPath() override;
  // The batch's Id attribute: the identifier, the row's prefix ("Lote_" by
  // default) and the number.
  std::string ObterIDSignature(const std::string& xml, const std::string& elemento,
                               const std::string& atributo) const override {
    // Needs both a hook and an IdSignatureValue, otherwise the base decides. With the value
    // "ID_ASSINATURA_" and a hook that turns ID_1231 into 1231, the attribute is
    // Id="ID_ASSINATURA_1231".
    const auto* g = Gancho(&TGanchos::idAssinatura);
    const std::string& valor = this->FConfigAssinar.IdSignatureValue;
    if (!g || valor.empty()) return Base::ObterIDSignature(xml, elemento, atributo);
    return " Id=\"" + valor + (*g)(dfe::ExtrairURI(xml, elemento, atributo)) + "\"";
  }
  std::string EnvolverRps(const std::string& x) override { return FEnvolverRps ? Base::EnvolverRps(x) : x; }
  std::string GetIdLote(const std::string& lote) const override {
    // Without the setting the base writes the attribute. With the prefix "L", the identifier "Id"
    // and the batch 7 it is Id="L7", with a blank before it; an empty identifier gives no
    // attribute.
    if (!FPrefixoIdLote) return Base::GetIdLote(lote);
    const std::string& id = this->FConfigGeral.Identificador;
    return id.empty() ? std::string() : " " + id + "=\"" + *FPrefixoIdLote + lote + "\"";
  }
  void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                           const std::string& mensagem) override {
    // The hook is not given the list's and the item's names, so it must know the elements it
    // reads.
    if (const auto* g = Gancho(&TGanchos::mensagens)) return (*g)(*this, n, r);
    Base::LerMensagensRetorno(n, r, lista, mensagem);
  }
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->naturezaDescricao)
        if (std::string d = (*it)->ganchos->naturezaDescricao(v); !d.empty()) return d;
    return Base::NaturezaOperacaoDescricao(v);
  }
  bool LerXML(const std::string& original, TNFSe& nfse, TtpXML& tipo, std::string& tratado) override {
    // Each normalizar hook works on the result of the row before it, base first, and the base
    // reads the final text. The leitura hooks run after it, even when it reports false, so they
    // must cope with a note that is partly filled.
    std::string xml = original;
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->normalizar) xml = p->ganchos->normalizar(xml);
    const bool ok = Base::LerXML(xml, nfse, tipo, tratado);
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->leitura) p->ganchos->leitura(*this, tratado.empty() ? xml : tratado, nfse);
    return ok;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->gerador) {
        auto w = (*it)->ganchos->gerador(nfse, *this);
        // The rows' options reach a hook's writer only if it derives from the base's writer;
        // another kind of writer is returned as the hook made it.
        if (auto* g = dynamic_cast<Gerador*>(w.get())) AplicarOpcoes(*g, FCadeia, this->FConfigGeral.Params, FDados.classe);
        return w;
      }
    // The provider is passed twice because it plays two parts: the provider the writer asks for
    // its settings and the object handed to the hooks. The antesGerar and aposGerar hooks are
    // called by this writer, so they do not run here for one that came from a gerador hook.
    auto w = std::make_unique<TGeradorDados<Gerador>>(nfse, *this, *this, FCadeia);
    AplicarOpcoes(*w, FCadeia, this->FConfigGeral.Params, FDados.classe);
    return w;
  }
  // The reader learns the writer switches it shares (CodigoPaisISO).
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    std::unique_ptr<TNFSeRClass> r;
    // A hook may return null, in which case the next row up is asked and finally the base.
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend() && !r; ++it)
      if ((*it)->ganchos && (*it)->ganchos->leitor) r = (*it)->ganchos->leitor(nfse, *this);
    if (!r) r = Base::CriarLeitorXml(nfse);
    // Options are compared here as whole text, so the reader takes those written without a
    // condition. The ones it does not share are passed over, since AplicarOpcoes is where an
    // unknown option is refused.
    if (auto* v1 = dynamic_cast<TNFSeR_ABRASFv1*>(r.get()))
      for (const TProvedorDados_* p : FCadeia)
        for (std::string_view d : Partes(p->gerador, ';')) {
          if (d == "GruposNacionais=1") v1->GruposNacionais = true;
          else if (d == "LayoutFortaleza=1") v1->LayoutFortaleza = true;
        }
    // The rows are read from the base down, so a later IBSCBSDeclaracao=0 switches off what the
    // parent row switched on.
    if (auto* v2 = dynamic_cast<TNFSeR_ABRASFv2*>(r.get()))
      for (const TProvedorDados_* p : FCadeia)
        for (std::string_view d : Partes(p->gerador, ';')) {
          if (d.substr(0, 14) == "CodigoPaisISO=") v2->CodigoPaisISO = d.substr(14) == "1";
          else if (d.substr(0, 13) == "TribNacional=") v2->TribNacional = d.substr(13) == "1";
          else if (d == "GruposNacionais=1") v2->GruposNacionais = true;
          else if (d == "IBSCBSQuandoHouver=1") v2->LerIBSCBSNfse = v2->LerIBSCBSDeclaracao = true;
          else if (d == "IBSCBSDeclaracao=1") v2->LerIBSCBSNfse = v2->LerIBSCBSDeclaracao = true;
          // A layout that turns off its parent's group does not read it either.
          else if (d == "IBSCBSDeclaracao=0") v2->LerIBSCBSNfse = v2->LerIBSCBSDeclaracao = false;
          else if (d.substr(0, 14) == "ListaServicos=") v2->LerItensLista = d.substr(14) == "1";
        }
    if (auto* v1 = dynamic_cast<TNFSeR_ABRASFv1*>(r.get()))
      for (const TProvedorDados_* p : FCadeia)
        for (std::string_view d : Partes(p->gerador, ';'))
          if (d == "PisCofinsValores=1") v1->LerCodigosEPisCofins = true;
    return r;
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) override {
    // A hook that returns true takes the place of the schema check. The hook is called on the left
    // of the "||"; with the operands swapped, the hooks after the first true would not run.
    bool semSchema = false;
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->antesValidar) semSchema = p->ganchos->antesValidar(*this, r, m) || semSchema;
    if (r.Erros().Count() > 0) return;
    if (!semSchema) Base::ValidarSchema(r, m);
    // The envio hooks act on a message that has passed its check, so they may give it a form the
    // schema would refuse, as Pronim's does by removing the namespace. They run too when the check
    // was replaced, but not after an error.
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->envio) p->ganchos->envio(*this, r, m);
  }
  // Three stages: each antesPreparo from the base down, then the preparation itself, then each
  // preparo on the finished message. An error in either of the first two ends the method, so a
  // preparo hook does not meet a message that failed.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->antesPreparo) p->ganchos->antesPreparo(*this, s, r);
    if (r.Erros().Count() > 0) return;
    bool feito = false;
    // The row itself is asked first; the first hook that returns true has done the work, and the
    // base prepares only if none did.
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend() && !feito; ++it)
      if ((*it)->ganchos && (*it)->ganchos->preparar) feito = (*it)->ganchos->preparar(*this, s, r);
    if (!feito) Base::Preparar(s, r);
    if (r.Erros().Count() > 0) return;
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->preparo) p->ganchos->preparo(*this, s, r);
  }
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    bool feito = false;
    // A hook that returns false leaves the answer to the next row up and finally to the base, so
    // it can deal with some services only. It should not change the response before returning
    // false.
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend() && !feito; ++it)
      if ((*it)->ganchos && (*it)->ganchos->retorno && (*it)->ganchos->retorno(*this, s, r)) feito = true;
    if (!feito) Base::TratarRetorno(s, r);
    // These run whether or not the answer brought errors, so a hook that needs a good answer has
    // to look at the errors itself.
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->aposRetorno) p->ganchos->aposRetorno(*this, s, r);
  }

 private:
  // Built anew for each use, because Aplicar changes the settings as it goes. The addresses are
  // the test environment's when that is chosen, otherwise the production ones; the production XML
  // namespace goes along in both cases.
  TContextoRow Contexto() const {
    const TWebserviceInfo& w = this->FConfigGeral.Ambiente == dfe::taHomologacao ? this->FConfigWebServices.Homologacao
                                                                                 : this->FConfigWebServices.Producao;
    return {w.NameSpace, w.XMLNameSpace, w.SoapAction, this->FConfigGeral.Ambiente == dfe::taProducao,
            this->FConfigWebServices.Producao.XMLNameSpace, &this->FConfigGeral.Params};
  }
  void Aplicar(std::string_view deltas);
  const TProvedorDados_& FDados;
  std::vector<const TProvedorDados_*> FCadeia;
  // Not owned. Null is possible only when a row of the chain supplies a client of its own.
  const TWebserviceDados* FWebservice = nullptr;
  bool FPastaSchemaMunicipio = false;
  bool FPastaSchemaIBGE = false;  // the municipality's folder, no environment below it
  bool FPastaSchemaAmbiente = false;  // the environment's folder, no municipality above it
  bool FEnvolverRps = true;  // off: each RPS goes into the batch's list as it was written
  // Optional, so that a prefix set to an empty text differs from one not set, which leaves the
  // attribute to the base.
  std::optional<std::string> FPrefixoIdLote;
};

// Applies "name?condition=value" settings in their order: those shared by all providers first,
// then the folder switches, then the names handled here. `feito` records that one was taken. It
// also stays false for a known name with an unknown value, or an ABRASF 2 setting in a chain that
// is not, so these end in the exception as well.
template <class Base, class Gerador>
void TProvedorPorDados<Base, Gerador>::Aplicar(std::string_view deltas) {
  auto bool_ = [](std::string_view v) { return v == "1" || v == "true"; };
  const TAjustaveis alvo{this->FConfigGeral, this->FConfigAssinar, this->FConfigMsgDados, this->FConfigWebServices,
                         this->FConfigSchemas, [this](const std::string& x) { this->SetNomeXSD(x); }};
  const std::pair<std::string_view, bool*> kPastas[] = {{"PastaSchemaMunicipio", &FPastaSchemaMunicipio},
                                                        {"PastaSchemaIBGE", &FPastaSchemaIBGE},
                                                        {"PastaSchemaAmbiente", &FPastaSchemaAmbiente}};
  for (std::string_view d : Partes(deltas, ';')) {
    const size_t eq = d.find('=');
    std::string_view k = d.substr(0, eq);
    const std::string_view v = eq == std::string_view::npos ? std::string_view{} : d.substr(eq + 1);
    if (const size_t q = k.find('?'); q != std::string_view::npos) {
      std::string_view cond = k.substr(q + 1);
      k = k.substr(0, q);
      const bool negada = !cond.empty() && cond.front() == '!';
      if (negada) cond.remove_prefix(1);
      const auto& params = this->FConfigGeral.Params;
      const size_t dp = cond.find(':');
      const bool tem = CondicaoDosParams(params, cond);
      if (tem == negada) continue;
      // A web-service row chosen by a parameter's value takes that value
      // exactly; a number by its value ("01" is 1; a text that is no number is 0).
      if (k == "Webservice" && dp != std::string_view::npos && !negada) {
        // The condition above accepts a parameter that merely holds the wanted text. A row of the
        // web service needs more: with a wanted "A" a value of "AB" passes the condition but is
        // turned away here.
        const std::string valor = texto::TrimFisc(params.ValorParametro(cond.substr(0, dp)));
        const std::string_view quer = cond.substr(dp + 1);
        const auto inteiro = [](std::string_view t) -> long long {
          // Numbers of up to 18 digits fit a long long, so stoll cannot throw; longer ones count
          // as 0.
          if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string_view::npos) return 0;
          return std::stoll(std::string(t));
        };
        const bool numero = !quer.empty() && quer.find_first_not_of("0123456789") == std::string_view::npos;
        if (numero ? inteiro(valor) != inteiro(quer) : valor != quer) continue;
      }
    }
    if (AplicarAjusteComum(alvo, k, v)) continue;
    bool feito = false;
    for (const auto& [nome, campo] : kPastas)
      if (nome == k) *campo = bool_(v), feito = true;
    if (feito) continue;
    if (k == "XmlNameSpace") {
      // The placeholders are filled with the context of this moment, so a setting that feeds it
      // must stand earlier in the row or in a row above. The header below works the same way.
      this->SetXmlNameSpace(Preencher(v, Contexto())), feito = true;
    } else if (k == "Cabecalho") {
      this->FConfigMsgDados.DadosCabecalho = this->GerarCabecalho(Preencher(v, Contexto())), feito = true;
    } else if (k == "PrefixoIdLote") {
      FPrefixoIdLote = std::string(v), feito = true;
    } else if (k == "EnvolverRps") {
      FEnvolverRps = bool_(v), feito = true;
    } else if (k.substr(0, 6) == "xmlns.") {
      // The namespace of one message ("xmlns.LoteRps=...").
      if (TDocElement* e = ElementoMsg(this->FConfigMsgDados, k.substr(6))) e->xmlns = Preencher(v, Contexto()), feito = true;
    } else if (k == "Webservice") {
      // Another web-service row (a body form chosen by the Params).
      if (const TWebserviceDados* w = WebserviceDados(v)) FWebservice = w, feito = true;
    } else if (k == "OrdemData") {
      // The order of the dates in the vendor's answers (ABRASF 2 family).
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>) {
        static constexpr std::pair<std::string_view, TOrdemData> kOrdens[] = {
            {"DiaMesAno", TOrdemData::DiaMesAno}, {"MesDiaAno", TOrdemData::MesDiaAno}, {"AnoMesDia", TOrdemData::AnoMesDia}};
        for (const auto& [n, o] : kOrdens)
          if (n == v) {
            // Sets the order and the three formats together, so a Formato setting meant to differ
            // must come after it or it is overwritten.
            this->FOrdemData = o, feito = true;
            // The answers' dates in the same order.
            const dfe::TFiscTipoCampo f =
                o == TOrdemData::DiaMesAno ? dfe::tcDatVcto : o == TOrdemData::MesDiaAno ? dfe::tcDatUSA : dfe::tcDatHor;
            this->FpFormatoDataRecebimento = this->FpFormatoDataEmissao = this->FpFormatoDataHora = f;
          }
      }
    } else if (k == "FormatoDataRecebimento" || k == "FormatoDataEmissao" || k == "FormatoDataHora") {
      // One of the answers' date formats alone (ABRASF 2 family): tcDatHor
      // year first, tcDatVcto day first, tcDatUSA month first.
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>) {
        static constexpr std::pair<std::string_view, dfe::TFiscTipoCampo> kFormatos[] = {
            {"tcDatHor", dfe::tcDatHor}, {"tcDatVcto", dfe::tcDatVcto}, {"tcDatUSA", dfe::tcDatUSA}};
        // Picks which of the three formats the setting changes; the other two keep their value.
        dfe::TFiscTipoCampo& campo = k == "FormatoDataRecebimento" ? this->FpFormatoDataRecebimento
                                     : k == "FormatoDataEmissao"   ? this->FpFormatoDataEmissao
                                                                   : this->FpFormatoDataHora;
        for (const auto& [n, f] : kFormatos)
          if (n == v) campo = f, feito = true;
      }
    } else if (k == "CodigosAlerta") {
      // Codes the vendor sends as notices (ABRASF 2 family).
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2Dados, Base>) {
        this->FCodigosAlerta.clear();
        for (std::string_view c : Partes(v, ',')) this->FCodigosAlerta.emplace_back(c);
        feito = true;
      }
    } else if (k == "LerCodigosNacionais") {
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>) this->FLerCodigosNacionais = bool_(v), feito = true;
    } else if (k == "LinkProducao") {
      // The vendor's link template as a path (and query) on the host of the
      // production web service, unless the settings give a link of their
      // own; no service URL, no link.
      feito = true;
      // `feito` is already true here because leaving the link empty is a valid result: the exits
      // below go to the next setting without raising the exception.
      auto& e = this->FConfigWebServices.Producao;
      if (!e.LinkURL.empty()) continue;
      std::string url;
      // The first of these addresses that is not blank supplies the host.
      for (const std::string* u : {&e.Recepcionar, &e.RecepcionarSincrono, &e.GerarNFSe, &e.CancelarNFSe})
        if (url.empty()) url = texto::TrimFisc(*u);
      const size_t esquema = url.find("://");
      if (esquema == std::string::npos || esquema == 0) continue;
      // The search starts after the "://", or its slashes would end the host. From a scheme, a
      // host and "/ws?wsdl", with the value "/nota", the link is the scheme, the host and "/nota".
      // When nothing follows the scheme, no link is set.
      const size_t barra = url.find_first_of("/?#", esquema + 3);
      const std::string origem = url.substr(0, barra);
      if (origem.size() > esquema + 3) e.LinkURL = origem + std::string(v);
    }
    if (!feito) throw std::logic_error(std::string(FDados.classe) + ": ajuste desconhecido " + std::string(d));
  }
}

template <class Base, class Gerador>
std::string TProvedorPorDados<Base, Gerador>::GetSchemaPath() {
  std::string p = Base::GetSchemaPath();
  // Ends the path with a separator unless it has one. An empty path stays empty, since a lone "/"
  // would mean the root.
  auto barra = [](std::string s) {
    s = texto::TrimFisc(s);
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
  };
  // The environment switch comes first and overrules the other two. Otherwise the municipality's
  // code makes the folder, with the environment below it for PastaSchemaMunicipio and without it
  // for PastaSchemaIBGE.
  if (FPastaSchemaAmbiente)
    return barra(barra(p) + (this->FConfigGeral.Ambiente == dfe::taProducao ? "Producao" : "Homologacao"));
  if (!FPastaSchemaMunicipio && !FPastaSchemaIBGE) return p;
  // The code is joined straight to the base's path, which therefore has to end with a separator
  // already.
  p = barra(p + this->FConfigGeral.CodIBGE);
  if (!FPastaSchemaMunicipio) return p;
  return barra(p + (this->FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologacao" : "Producao"));
}

template <class Base, class Gerador>
std::unique_ptr<TFiscNFSeXWebservice> TProvedorPorDados<Base, Gerador>::CriarWebservice(TMetodo m) {
  const std::string url = this->GetWebServiceURL(m);
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (this->FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologação" : "Produção") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  // A row's own client comes before the table. Once this loop finds none, FWebservice cannot be
  // null: the constructor demands a row in that case, and the Webservice setting replaces it only
  // with a row that was found.
  for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
    if ((*it)->ganchos && (*it)->ganchos->webservice) return (*it)->ganchos->webservice(this->FAOwner, m, url);
  const TWebserviceDados& w = *FWebservice;
  // The method and content type given here are the transport's defaults, and an operation's entry
  // may change them in Operar.
  switch (w.transporte) {
    case TTransporte::Soap11:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap11>>(this->FAOwner, m, url, "POST",
                                                                                    "text/xml", w, Contexto());
    case TTransporte::Soap12:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap12>>(
          this->FAOwner, m, url, "POST", "application/soap+xml", w, Contexto());
    case TTransporte::Misto1:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceMisto1>>(this->FAOwner, m, url, "POST",
                                                                                    "text/xml", w, Contexto());
    case TTransporte::Multi1:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceMulti1>>(
          this->FAOwner, m, url, "POST", "application/x-www-form-urlencoded", w, Contexto());
    case TTransporte::Rest:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceRest>>(
          this->FAOwner, m, url, "POST", "application/json", w, Contexto());
  }
  // Reached only with a value outside the cases above.
  return nullptr;
}

}  // namespace

// Null tells the caller that no class, API or row has this name. A provider made from a row is
// returned already configured.
IFiscNFSeXProviderPtr CriarProvedor(std::string_view classe, IFiscNFSeX& owner) {
  // The classes with a layout of their own.
  if (auto p = CriarProvedorProprio(classe, owner)) return p;
  // The own APIs carrying the national DPS.
  if (auto p = CriarProvedorApiPropria(classe, owner)) return p;
  const TProvedorDados* d = ProvedorDados(classe);
  if (!d) return nullptr;
  std::shared_ptr<TFiscNFSeXProvider> p;
  // The question goes to the first row of the chain, because the row itself may name another row
  // as its base and not ABRASF.
  if (CadeiaDe(*d).front()->base == "ABRASFv1")
    p = std::make_shared<TProvedorPorDados<TFiscNFSeProviderABRASFv1, TNFSeW_ABRASFv1>>(owner, *d);
  else
    p = std::make_shared<TProvedorPorDados<TFiscNFSeProviderABRASFv2Dados, TNFSeW_ABRASFv2>>(owner, *d);
  // Called on the finished object, since a virtual call from a base's constructor would not reach
  // the override that applies the rows.
  p->Configuracao();
  return p;
}

// A row's web service for a provider of a class of its own.
std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceDaLinha(const TWebserviceDados& w, IFiscNFSeX& o,
                                                            IFiscNFSeXProvider& p, TMetodo m,
                                                            const std::string& url) {
  // Chooses the environment as Contexto does, but from the settings of the provider given. The
  // context keeps a pointer to that provider's Params, so the provider must outlive the client.
  const TConfigGeral& g = p.ConfigGeral();
  const TConfigWebServices& ws = p.ConfigWebServices();
  const TWebserviceInfo& i = g.Ambiente == dfe::taHomologacao ? ws.Homologacao : ws.Producao;
  TContextoRow c{i.NameSpace, i.XMLNameSpace, i.SoapAction, g.Ambiente == dfe::taProducao, ws.Producao.XMLNameSpace,
                 &g.Params};
  switch (w.transporte) {
    case TTransporte::Soap11:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap11>>(o, m, url, "POST", "text/xml", w,
                                                                                    std::move(c));
    case TTransporte::Soap12:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap12>>(o, m, url, "POST",
                                                                                    "application/soap+xml", w,
                                                                                    std::move(c));
    // Only the two SOAP transports are offered to a class of its own; a row with another one is an
    // error in the table and raises the exception at once.
    default: throw std::logic_error("transporte sem classe própria: " + std::string(w.classe));
  }
}

}  // namespace quinvo::nfse::provedores
