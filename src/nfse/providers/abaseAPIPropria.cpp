// ABase's own API: the national DPS and the cancellation event as plain XML
// bodies to the vendor's paths, its XML answers, an ApiKey header. The
// national services the services table routes to the national system keep
// the national requests and readers.
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

// Web service of this provider. Each call goes through Doc, and the answer passes through
// TratarXmlRetornado before any reader sees it, so the readers in the provider class work on text
// already put in one shape.
class TFiscNFSeXWebserviceABaseAPIPropria : public TFiscNFSeXWebservicePadraoNacional {
 public:
  // The key is copied into the header when the object is built. A key changed in the settings
  // afterwards reaches only a web service created later.
  TFiscNFSeXWebserviceABaseAPIPropria(IFiscNFSeX& owner, TMetodo m, std::string url, std::string method,
                                      std::string mime)
      : TFiscNFSeXWebservicePadraoNacional(owner, m, std::move(url), std::move(method), std::move(mime)) {
    // The vendor's authentication: the access key, no Authorization header.
    CabecalhosExtras.push_back("ApiKey: " + owner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso);
  }
  // Both overrides drop their first argument and send the second exactly as prepared, with no
  // envelope around it.
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Doc(m); }
  std::string EnviarEvento(const std::string&, const std::string& m) override { return Doc(m); }

 protected:
  // Its reader finds no message in a server's error page (it would read as a
  // success): refused.
  bool RecusaPaginaHtml() const override { return true; }
  // Brings an answer to the shape LerMensagensErro expects. An answer that opens with a bare Erro
  // element has no Erros list to search, so it is rebuilt as Erros / Erro / Descricao under a root
  // "a", with an empty Codigo.
  std::string TratarXmlRetornado(const std::string& x) override {
    // PDF bytes leave before the cleaning steps, which are meant for text and would alter the
    // binary content.
    if (x.find("%PDF-") != std::string::npos) return x;
    std::string s = Limpar("Breaks,Entities,Spaces,Declaration,Prefixes", x, [](const std::string& t) { return t; });
    if (s.rfind("<Erro>", 0) == 0) {
      // 6 is the length of "<Erro>". For "<Erro>Falha</Erro>" fim is 11, so 5 characters, "Falha",
      // are taken. Without the closing tag everything after the opening one counts as the message.
      const size_t fim = s.find("</Erro>");
      const std::string conteudo = fim == std::string::npos ? s.substr(6) : s.substr(6, fim - 6);
      s = "<a><Erros><Erro><Codigo></Codigo><Descricao>" + conteudo + "</Descricao></Erro></Erros></a>";
    }
    return s;
  }

 private:
  std::string Doc(const std::string& m) {
    FPMsgOrig = m;
    return Executar({}, m, {}, {});
  }
};

// Provider side. Preparar or AjustarArquivoEnvio chooses FPath and FMethod for the request,
// CriarWebservice copies them into the web service, and TratarRetorno reads the answer. The two
// fields are shared state of the provider: they must hold the values of the current request before
// the web service is created, or the previous request's path is used.
class TFiscNFSeProviderABaseAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderABaseAPIPropria"; }

  // The vendor's error list, as the hooks' interface reads it.
  void LerMensagensRetornoABRASF(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) override {
    // With "Erros" as the list, both passes of LerMensagensErro walk the same element.
    LerMensagensErro(n, r, "Erros", "Erro");
  }
  std::string PrepararRpsDe(TNotaFiscal&, bool, const TDocElement&, TNFSeWebserviceResponse&) override { return {}; }

  void Configuracao() override {
    // The base's settings are loaded first, so that the values set below have the last word.
    TFiscNFSeProviderPadraoNacional::Configuracao();
    auto& g = FConfigGeral;
    g.ConsultaLote = true;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    g.ServicosDisponibilizados.EnviarEvento = g.ServicosDisponibilizados.ConsultarLote = true;
    // The web service sends this key in its header, so a request without it could not identify the
    // issuer.
    g.Autenticacao.RequerChaveAcesso = true;
    FConfigSchemas.EnviarEvento = "pedRegEvento_v1.01.xsd";
  }

  // The component's schema folder, "PadraoNacional" (or the provider's name
  // without the own-API switch) and the layout version.
  std::string GetSchemaPath() override { return PastaSchemasApiPropria(FAOwner); }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    // The address is settled and checked before the web service exists. A refused address
    // therefore throws before the header with the key is even built.
    const std::string url = UrlDoServico(*this, m);
    // The access key only over TLS, unless the municipality allows plain HTTP.
    std::string inicio = url.substr(0, 7);
    for (char& ch : inicio) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Only the presence of PermitirHttp is tested here, not its value.
    if (inicio == "http://" && !FConfigGeral.Params.TemParametro("PermitirHttp"))
      throw dfe::EFiscDFeException("Credenciais do emitente não são enviadas sem TLS (http://): " + url);
    // The two operations that post an XML body declare it as XML; the others, which include the
    // GET queries, use the JSON type.
    const std::string mime =
        m == tmGerar || m == tmEnviarEvento ? "application/xml; charset=utf-8" : "application/json";
    // FPath is appended as it stands, so it has to start with "/" and already contain its encoded
    // parameters.
    return std::make_unique<TFiscNFSeXWebserviceABaseAPIPropria>(FAOwner, m, url + FPath, FMethod, mime);
  }

  // Besides adjusting the text, this chooses the route of the two posted messages. Other methods
  // come back untouched and keep the FPath and FMethod that Preparar set.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    if (m != tmGerar && m != tmEnviarEvento) return xml;
    FPath = m == tmGerar ? "/recepcionardps" : "/CancelarNfse";
    FMethod = "POST";
    // Breaks are removed, not turned into blanks: "<a>", CR LF, "<b>" becomes "<a><b>". A break
    // inside a text value joins the words on either side of it.
    return TrocarQuebrasDeLinha(xml, "");
  }

  // Builds the two queries here, because they are plain GET paths without a body, and leaves the
  // remaining services to the base. A missing number adds an error and returns before FPath or
  // FMethod is touched.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::ConsultaLoteRps:
        if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
        // The protocol is caller's text inside a path, so it is encoded; protocol 123 gives
        // "/consultarlotedps/123".
        FPath = "/consultarlotedps/" + CodificarUrl(r.Protocolo);
        FMethod = "GET";
        // A GET has no message, so the path is recorded as what was sent.
        r.ArquivoEnvio = FPath;
        return;
      case TServicoNFSe::ConsultaNFSeporRps: {
        // The RPS number is a field of this service's own response type, which the general r does
        // not expose. The error and the sent path are recorded on that same object.
        auto& c = w.ConsultaNFSeporRps;
        if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X102", "Número do RPS/DPS não informado.");
        FPath = "/consultarnfsedps/" + CodificarUrl(c.NumeroRps);
        FMethod = "GET";
        c.ArquivoEnvio = FPath;
        return;
      }
      case TServicoNFSe::EnviarEvento:
        // The base builds the event message first. The path and verb are assigned after it, so
        // whatever it chose for them is replaced by the vendor's.
        TFiscNFSeProviderPadraoNacional::Preparar(s, r);
        FPath = "/CancelarNfse";
        FMethod = "POST";
        return;
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
  }

  // The first switch decides whose format the answer has. The three cases that break, and an event
  // answer in the vendor's format, go on to the reader below; the rest return through the national
  // reader.
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    switch (s) {
      case TServicoNFSe::Emitir:
      case TServicoNFSe::ConsultaLoteRps:
      case TServicoNFSe::ConsultaNFSeporRps: break;
      case TServicoNFSe::EnviarEvento:
        // The root is matched as literal text, without attributes. An event answer lacking it is
        // read as a national one.
        if (r.ArquivoRetorno.find("<CancelarNfseResponse>") != std::string::npos) break;
        return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
      default: return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    }
    LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      if (s == TServicoNFSe::EnviarEvento) return TratarRetornoEvento(raiz, r);
      LerMensagensErro(raiz, r, "Erros", "Erro");
      // Only errors decide success. Alerts, including the L000 ones and the copies made from
      // Erros, leave it true.
      r.Sucesso = r.Erros().Count() == 0;
      switch (s) {
        case TServicoNFSe::Emitir:
          r.Data = LerTextoDataHora(Texto(raiz, "DataRecebimento"));
          r.Protocolo = Texto(raiz, "Protocolo");
          return;
        case TServicoNFSe::ConsultaLoteRps: {
          // The batch data may sit in LoteDps or directly under the root; both places are
          // accepted.
          const TFiscXmlNode* lote = Filho(raiz, "LoteDps");
          if (!lote) lote = raiz;
          r.Data = LerTextoDataHora(Texto(lote, "DataHoraProcessamento"));
          r.Situacao = Texto(lote, "Situacao");
          return;
        }
        // Only ConsultaNFSeporRps gets here, since the other services have returned by now.
        default: return TratarRetornoDps(raiz, r);
      }
    });
  }

 private:
  // The vendor's list (each entry an error, or an alert for L000), then the
  // entries of Erros once more as alerts.
  void LerMensagensErro(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                        const std::string& mensagem) {
    // Collects the direct children with a given local name, so a namespace prefix does not matter.
    // A null parent gives an empty list.
    auto filhos = [](const TFiscXmlNode* n, const std::string& nome) {
      std::vector<const TFiscXmlNode*> v;
      if (n)
        for (auto* c : n->Childrens())
          if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
      return v;
    };
    if (const TFiscXmlNode* l = Filho(raiz, lista)) {
      auto itens = filhos(l, mensagem);
      // A list without entries of that name is read as a single entry itself, which covers Codigo
      // and Descricao written directly under it.
      if (itens.empty()) itens.push_back(l);
      for (const TFiscXmlNode* m : itens) {
        const std::string codigo = Texto(m, "Codigo"), desc = Texto(m, "Descricao"), corr = Texto(m, "Correcao");
        // An entry without description and correction is skipped even if it has a code, so it does
        // not make the answer a failure.
        if (desc.empty() && corr.empty()) continue;
        // The code is searched, not compared, so "L000" with other characters around it also
        // counts as an alert.
        if (codigo.find("L000") != std::string::npos) r.AdicionarAlerta(codigo, desc, corr);
        else r.AdicionarErro(codigo, desc, corr);
      }
    }
    // With lista "Erros", an entry with code E10 and description "Falha" ends up as one error from
    // the pass above and one alert from this pass. Whoever counts messages must expect both.
    if (const TFiscXmlNode* l = Filho(raiz, "Erros")) {
      const auto itens = filhos(l, mensagem);
      for (const TFiscXmlNode* m : itens)
        if (!Texto(m, "Descricao").empty())
          r.AdicionarAlerta(Texto(m, "Codigo"), Texto(m, "Descricao"), Texto(m, "Correcao"));
      if (itens.empty() && !Texto(l, "Erro").empty())
        r.AdicionarAlerta(Texto(l, "Codigo"), Texto(l, "Erro"), Texto(l, "Correcao"));
    }
  }

  // Reads the processing status and, if the answer already carries the note, loads and stores it.
  // The fields set before the search stay valid when there is no note yet.
  void TratarRetornoDps(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
    r.Data = LerTextoDataHora(Texto(raiz, "DataHoraRecebimento"));
    r.Situacao = Texto(raiz, "StatusProcessamento");
    r.idNota = Texto(raiz, "ChaveAcesso");
    // The NFSe element wherever the answer holds it.
    const std::string xml = ExtrairTagXml(r.ArquivoRetorno, "NFSe", true, false);
    // No note in the answer is not an error here; status and access key are already in r.
    if (xml.empty()) return;
    dfe::TFiscXmlDocument d;
    // The extracted element is parsed as a document of its own, so its root is NFSe and infNFSe is
    // found directly beneath it, however deep the answer held it.
    d.LoadFromXml(xml);
    const TFiscXmlNode* inf = Filho(d.Root(), "infNFSe");
    r.NumeroNota = Texto(inf, "nNFSe");
    // Replaces the receipt time read above with the note's own processing time.
    r.Data = LerTextoDataHora(Texto(inf, "dhProc"));
    // The DPS number inside the note is what links the answer to a note of the component; the
    // query's own number is not used.
    const std::string numeroDps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
    TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(numeroDps), xml);
    SalvarXmlNfse(n);
    // Keeps just the NFSe element, not the whole answer.
    r.XmlRetorno() = xml;
  }

  // Unlike LerMensagensErro, each Erro entry becomes an error here, with no L000 exception and no
  // alert copy.
  void TratarRetornoEvento(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
    r.Data = LerTextoDataHora(Texto(raiz, "DataHoraRecebimento"));
    if (const TFiscXmlNode* l = Filho(raiz, "Erros"))
      for (auto* c : l->Childrens())
        if (c->NodeType() == dfe::ntElement && c->Name() == "Erro")
          r.AdicionarErro(Texto(c, "Codigo"), Texto(c, "Descricao"), Texto(c, "Correcao"));
    r.Sucesso = r.Erros().Count() == 0;
  }
};

}  // namespace

// The table below takes the addresses of these functions, so each has to be declared before it
// with this exact signature.
IFiscNFSeXProviderPtr CriarProvedorBethaAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorCittaAPIPropria(IFiscNFSeX& owner);
// The own APIs of ModernizacaoPublica, Pronim, SigCorp, SilTecnologia,
// SpeedGov, SimplISS and Tiplan.
IFiscNFSeXProviderPtr CriarProvedorModernizacaoPublicaAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorPronimAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorSigCorpAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorSilTecnologiaAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorSpeedGovAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorSimplISSAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarProvedorTiplanAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarCoplanAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarInfiscAPIPropria(IFiscNFSeX& owner);

namespace {

IFiscNFSeXProviderPtr CriarProvedorABaseAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderABaseAPIPropria>(owner);
}

// The own-API classes built in code, by name.
constexpr std::pair<std::string_view, IFiscNFSeXProviderPtr (*)(IFiscNFSeX&)> kApiPropria[] = {
    {"TFiscNFSeProviderABaseAPIPropria", &CriarProvedorABaseAPIPropria},
    {"TFiscNFSeProviderBethaAPIPropria", &CriarProvedorBethaAPIPropria},
    {"TFiscNFSeProviderCittaAPIPropria", &CriarProvedorCittaAPIPropria},
    {"TFiscNFSeProviderDSFAPIPropria", &CriarDSFAPIPropria},
    {"TFiscNFSeProviderDigifredAPIPropria", &CriarDigifredAPIPropria},
    {"TFiscNFSeProviderDBSellerAPIPropria", &CriarDBSellerAPIPropria},
    {"TFiscNFSeProviderISSDigitalAPIPropria", &CriarISSDigitalAPIPropria},
    {"TFiscNFSeProviderFiorilliAPIPropria", &CriarFiorilliAPIPropria},
    {"TFiscNFSeProviderFiorilliAPIPropria101", &CriarFiorilliAPIPropria101},
    {"TFiscNFSeProviderISSNetAPIPropria", &CriarISSNetAPIPropria},
    {"TFiscNFSeProviderModernizacaoPublicaAPIPropria", &CriarProvedorModernizacaoPublicaAPIPropria},
    {"TFiscNFSeProviderPronimAPIPropria", &CriarProvedorPronimAPIPropria},
    {"TFiscNFSeProviderSigCorpAPIPropria", &CriarProvedorSigCorpAPIPropria},
    {"TFiscNFSeProviderSilTecnologiaAPIPropria", &CriarProvedorSilTecnologiaAPIPropria},
    {"TFiscNFSeProviderSpeedGovAPIPropria", &CriarProvedorSpeedGovAPIPropria},
    {"TFiscNFSeProviderSimplISSAPIPropria", &CriarProvedorSimplISSAPIPropria},
    {"TFiscNFSeProviderTiplanAPIPropria", &CriarProvedorTiplanAPIPropria},
    {"TFiscNFSeProviderCoplanAPIPropria", &CriarCoplanAPIPropria},
    {"TFiscNFSeProviderRLZAPIPropria", &CriarRLZAPIPropria},
    {"TFiscNFSeProviderELAPIPropria", &CriarELAPIPropria},
    {"TFiscNFSeProviderInfiscAPIPropria", &CriarInfiscAPIPropria},
};

}  // namespace

// The names come in table order. The views point at string literals, so they stay valid for the
// whole run.
std::vector<std::string_view> ClassesApiPropria() {
  std::vector<std::string_view> r;
  for (const auto& [n, f] : kApiPropria) r.push_back(n);
  return r;
}

// The whole name is compared, case included, so "TFiscNFSeProviderFiorilliAPIPropria101" does not
// stop at the shorter Fiorilli entry. An unknown name gives a null pointer, which the caller must
// test.
IFiscNFSeXProviderPtr CriarProvedorApiPropria(std::string_view classe, IFiscNFSeX& owner) {
  for (const auto& [n, f] : kApiPropria)
    if (n == classe) return f(owner);
  return nullptr;
}

}  // namespace quinvo::nfse::provedores
