// ModernizacaoPublica's own API: the signed national DPS inside the vendor's
// GerarNfse text, posted bare as JSON with HTTP basic credentials; the
// query by RPS as the ABRASF 2.02 message over SOAP (version 3.02, no
// namespaces), answered with the vendor's Erro list.
#include <optional>

#include <nlohmann/json.hpp>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using nlohmann::json;

// Chamar binds this to the prefix def, which both operation elements carry.
constexpr const char* kNameSpaceDef = "http://DefaultNamespace";

// The vendor's Erro items of the list (or of the root without it).
void LerErros(const TFiscXmlNode* raiz, const std::string& lista, TNFSeWebserviceResponse& r) {
  // A null root is accepted, so callers can pass a document's root without checking it.
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = raiz;
  for (const TFiscXmlNode* c : l->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "Erro")
      r.AdicionarErro(Texto(c, "ErroID"), Texto(c, "ErroMensagem"), Texto(c, "ErroSolucao"));
}

// Both operations go through Chamar, which sends, masks the credentials in the kept header and
// unwraps an XML answer. TratarXmlRetornado sorts the answers into PDF, JSON, SOAP and everything
// else.
class TFiscNFSeXWebserviceModernizacaoPublicaAPIPropria : public TFiscNFSeXWebserviceMisto1 {
 public:
  using TFiscNFSeXWebserviceMisto1::TFiscNFSeXWebserviceMisto1;

  std::string GerarNFSe(const std::string& c, const std::string& m) override {
    // Header and message are escaped because they travel as text inside their elements; unescaped,
    // their own tags would become part of the envelope. The raw message goes along as the second
    // argument, and the list names the elements to descend through in the answer.
    return Chamar("<def:GerarNfse><Nfsecabecmsg>" + dfe::EscaparTagsXml(c) + "</Nfsecabecmsg><Nfsedadosmsg>" +
                      dfe::EscaparTagsXml(m) + "</Nfsedadosmsg></def:GerarNfse>",
                  m, {"GerarNfseReturn", "GerarNfseResposta"});
  }
  std::string ConsultarNFSePorRps(const std::string& c, const std::string& m) override {
    return Chamar("<def:ConsultarNfsePorRps><Nfsecabecmsg>" + dfe::EscaparTagsXml(c) +
                      "</Nfsecabecmsg><Nfsedadosmsg>" + dfe::EscaparTagsXml(m) +
                      "</Nfsedadosmsg></def:ConsultarNfsePorRps>",
                  m, {"ConsultarNfsePorRpsReturn", "ConsultarNfseRpsResposta"});
  }

 protected:
  // Only the vendor's credentials, on every request.
  void SetHeaders(std::vector<std::string>& headers) override {
    const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
    headers.push_back("Authorization: " + AutorizacaoBasica(e.WSUser, e.WSSenha));
  }
  std::vector<std::string> FormasCredenciais() const override { return {Basica()}; }

  std::string TratarXmlRetornado(const std::string& x) override {
    // A PDF is passed on byte for byte, before any text handling could alter it.
    if (x.find("%PDF-") != std::string::npos) return x;
    std::string s = x;
    // Looks at the first non-blank character and does not parse, so a malformed text that starts
    // with a brace still counts as JSON here.
    auto json_ = [](const std::string& t) {
      const std::string a = texto::TrimFisc(t);
      return !a.empty() && (a.front() == '{' || a.front() == '[');
    };
    // A refusal flagged in JSON is the API's error whatever the settings
    // (the raw answer read as it stands would pass for a success).
    if (json_(s) && s.find("\"sucesso\":\"false\"") != std::string::npos) {
      // Parsed without exceptions: if the text is not valid JSON the whole of it becomes the
      // error, otherwise its "mensagem" does.
      const json j = json::parse(s, nullptr, false);
      return RespostaNacionalComErro(j.is_discarded() ? s : JsonTexto(j, "mensagem"));
    }
    // Other JSON goes on as it is, to be read by the provider.
    if (json_(s)) return s;
    if (FOwner.Provider() && FOwner.Provider()->ConfigGeral().Params.ParamTemValor("ServicosAPIPropria", "ConsultarNFSeRps"))
      return Limpar("Body,Entities,Declaration,Spaces,Breaks", x, [this](const std::string& t) { return ExtrairBody(t); });
    // What is left, such as an HTML error page, is turned into an error answer carrying the text
    // received.
    return RespostaNacionalComErro(s);
  }

 private:
  std::string Basica() const {
    const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
    // Drops the six characters of "Basic " and leaves the encoded pair, which is the part Chamar
    // has to mask.
    return AutorizacaoBasica(e.WSUser, e.WSSenha).substr(6);
  }
  std::string Chamar(const std::string& corpo, const std::string& m, const std::vector<std::string>& respostas) {
    // Keeps the message as it was before escaping and before the envelope.
    FPMsgOrig = m;
    // The header the response keeps for the logs without the credentials.
    struct TMascara {
      TFiscNFSeXWebserviceModernizacaoPublicaAPIPropria& w;
      // Done in a destructor so that the mask is applied on every way out of Chamar, including an
      // exception thrown by Executar.
      ~TMascara() { w.FReqHeaders = texto::Substituir(w.FReqHeaders, w.Basica(), "********"); }
    } mascara{*this};
    const std::string t = Executar({}, corpo, {}, {std::string("xmlns:def=\"") + kNameSpaceDef + "\""});
    // The answer's path only in an XML answer (a JSON answer may carry XML).
    if (const std::string a = texto::TrimFisc(t); a.empty() || a.front() != '<') return t;
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(t);
    const TFiscXmlNode* n = d.Root();
    if (!n || n->Name() == "a") return t;
    // Goes down one level per name and stops at the first one missing, so the deepest element
    // found is returned. An answer with ConsultarNfsePorRpsReturn but no ConsultarNfseRpsResposta
    // inside yields the former; with neither, the root.
    for (const std::string& nome : respostas) {
      const TFiscXmlNode* c = nullptr;
      for (const TFiscXmlNode* f : n->Childrens())
        if (f->NodeType() == dfe::ntElement && f->LocalName() == nome) {
          c = f;
          break;
        }
      if (!c) break;
      n = c;
    }
    return n->OuterXml();
  }
};

// Works with two sets of settings: the national ones from Configuracao, used to issue, and the
// ABRASF ones that PrepararConsultaPorRps switches to. FNacional holds the first set while the
// second is in force, and ConfigurarNacional puts it back.
class TFiscNFSeProviderModernizacaoPublicaAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderModernizacaoPublicaAPIPropria"; }

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.Autenticacao.RequerLogin = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
  }

  std::string GetSchemaPath() override { return PastaSchemasApiPropria(FAOwner); }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    // The user and password go only over TLS, unless the municipality allows plain HTTP.
    ExigirTls(url, FAOwner);
    // The query by RPS is the one method sent as XML; the rest go as JSON. FMethod is passed as it
    // stands at this moment, so it has to be set before the service is created.
    return std::make_unique<TFiscNFSeXWebserviceModernizacaoPublicaAPIPropria>(
        FAOwner, m, url, FMethod, m == tmConsultarNFSePorRps ? "text/xml; charset=utf-8" : "application/json");
  }

  // The DPS and the event as they are, without line breaks; no packing.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    // Other methods keep both their text and the current FMethod.
    if (m != tmGerar && m != tmEnviarEvento) return xml;
    FMethod = "POST";
    return TrocarQuebrasDeLinha(xml, "");
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::Emitir) {
      // Must come before the base prepares the emission: after a query by RPS the formats,
      // versions and schemas would still be the ABRASF ones.
      ConfigurarNacional();
      return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
    if (s == TServicoNFSe::ConsultaNFSeporRps) return PrepararConsultaPorRps();
    TFiscNFSeProviderPadraoNacional::Preparar(s, r);
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    // The typed response is taken from the owner, because r is known here just by its base type.
    if (s == TServicoNFSe::Emitir) return TratarRetornoEmitir(FAOwner.WebService().Emite);
    if (s == TServicoNFSe::ConsultaNFSeporRps) return TratarRetornoConsultaPorRps(FAOwner.WebService().ConsultaNFSeporRps);
    TratarRetornoNacional(s, r);
  }

  // The given list, "erros" and "erro" as errors, then the alerts; an entry
  // that is plain text is its code, with the answer's "mensagem".
  void LerMensagensJson(const json& j, TNFSeWebserviceResponse& r) override {
    // The two spellings are not mixed within an entry: once "Codigo" has a value, the text and the
    // correction are looked up under the capitalised names alone. An entry with neither code is
    // skipped.
    auto objeto = [&](const json& o, bool erro) {
      std::string cod = JsonTexto(o, "Codigo"), desc, corr;
      if (!cod.empty()) {
        desc = JsonTexto(o, "Descricao"), corr = JsonTexto(o, "Complemento");
      } else {
        cod = JsonTexto(o, "codigo");
        if (cod.empty()) return;
        desc = JsonTexto(o, "descricao"), corr = JsonTexto(o, "complemento");
      }
      if (erro) r.AdicionarErro(cod, desc, corr);
      else r.AdicionarAlerta(cod, desc, corr);
    };
    auto chave = [&](const char* nome, bool erro) {
      auto it = j.find(nome);
      if (it == j.end() || it->is_null()) return;
      if (it->is_array()) {
        // Inside an array, items that are not objects are passed over; the plain text case below
        // applies to the value of the key itself.
        for (const json& o : *it)
          if (o.is_object()) objeto(o, erro);
      } else if (it->is_object()) {
        objeto(*it, erro);
      } else if (const std::string t = it->is_string() ? it->get<std::string>() : it->dump(); !t.empty()) {
        // A number is turned into its text, so "erro": 12 with "mensagem": "Falha" gives the error
        // 12 with the text Falha.
        if (erro) r.AdicionarErro(t, JsonTexto(j, "mensagem"));
        else r.AdicionarAlerta(t, JsonTexto(j, "mensagem"));
      }
    };
    if (!j.is_object()) return;
    // Each name is looked up, not just the first one present, so an answer with both "erros" and
    // "erro" adds the messages of both.
    for (const char* n : {"Erros", "erros", "erro"}) chave(n, true);
    for (const char* n : {"Alertas", "alertas"}) chave(n, false);
  }

 private:
  // The settings the query by RPS switches to the ABRASF message, kept
  // until the next emission puts them back.
  struct TNacional {
    TFormatoArq envio, retorno, envioSoap, retornoSoap;
    std::string versaoDados, versaoAtrib;
    // Whole copies, since the query changes several members of each.
    TConfigMsgDados msg;
    TConfigSchemas schemas;
  };
  void ConfigurarNacional() {
    // Nothing saved means the national settings are already in force.
    if (!FNacional) return;
    auto& g = FConfigGeral;
    g.FormatoArqEnvio = FNacional->envio, g.FormatoArqRetorno = FNacional->retorno;
    g.FormatoArqEnvioSoap = FNacional->envioSoap, g.FormatoArqRetornoSoap = FNacional->retornoSoap;
    FConfigWebServices.VersaoDados = FNacional->versaoDados;
    FConfigWebServices.VersaoAtrib = FNacional->versaoAtrib;
    FConfigMsgDados = FNacional->msg;
    // Validar is carried over the restored copy, so a change made to it since the query is not
    // undone.
    const bool validar = FConfigSchemas.Validar;
    FConfigSchemas = FNacional->schemas;
    FConfigSchemas.Validar = validar;
    // Emptied so that the next query saves the settings afresh.
    FNacional.reset();
  }

  void PrepararConsultaPorRps() {
    auto& g = FConfigGeral;
    // Saved on the first query of a row only. A second query in succession would otherwise store
    // the ABRASF settings as the national ones, and the next emission would go out with them.
    if (!FNacional)
      FNacional = TNacional{g.FormatoArqEnvio,          g.FormatoArqRetorno, g.FormatoArqEnvioSoap,
                            g.FormatoArqRetornoSoap,    FConfigWebServices.VersaoDados,
                            FConfigWebServices.VersaoAtrib, FConfigMsgDados, FConfigSchemas};
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "3.02";
    SetXmlNameSpace("");
    // Rebuilt after the version and the namespace have changed; the header made in Configuracao
    // belongs to the national settings.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    // Validar is held across SetNomeXSD, so naming the schema leaves the user's choice as it was.
    const bool validar = FConfigSchemas.Validar;
    SetNomeXSD("nfse_v202.xsd");
    FConfigSchemas.Validar = validar;

    auto& c = FAOwner.WebService().ConsultaNFSeporRps;
    // The check comes after the switch, so a query refused here also leaves the ABRASF settings in
    // force until the next emission.
    if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X102", "Número do RPS/DPS não informado.");
    // The prefixes of the ABRASF 2 queries; with the namespaces emptied above
    // the elements go bare.
    const auto& md = FConfigMsgDados;
    // ns collects the namespace declarations of the root, p is the prefix of the root and its
    // groups, q that of the fields inside them. With the prefixes "con" and "tip" and two
    // different namespaces, the result is con:Prestador holding tip:CpfCnpj.
    std::string ns, p, q;
    if (!md.ConsultarNFSeRps.xmlns.empty()) {
      if (!md.Prefixo.empty()) {
        ns = " xmlns:" + md.Prefixo + "=\"" + md.ConsultarNFSeRps.xmlns + "\"";
        p = md.Prefixo + ":";
      } else {
        ns = " xmlns=\"" + md.ConsultarNFSeRps.xmlns + "\"";
      }
      if (md.XmlRps.xmlns != md.ConsultarNFSeRps.xmlns && (!md.Prefixo.empty() || !md.PrefixoTS.empty())) {
        if (!md.PrefixoTS.empty()) {
          ns += " xmlns:" + md.PrefixoTS + "=\"" + md.XmlRps.xmlns + "\"";
          q = md.PrefixoTS + ":";
        } else {
          ns += " xmlns=\"" + md.XmlRps.xmlns + "\"";
        }
      } else if (!md.PrefixoTS.empty()) {
        q = md.PrefixoTS + ":";
      }
    }
    // The default is written into the response itself, so the message and whoever reads the
    // response later see the same type.
    if (c.TipoRps.empty()) c.TipoRps = "1";
    // Number, series and type come from the caller, and a character such as & in them would break
    // the message.
    const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    const std::string raiz = md.ConsultarNFSeRps.DocElemento;
    c.ArquivoEnvio = "<" + p + raiz + ns + "><" + p + "IdentificacaoRps><" + q + "Numero>" + esc(c.NumeroRps) + "</" +
                     q + "Numero><" + q + "Serie>" + esc(c.SerieRps) + "</" + q + "Serie><" + q + "Tipo>" +
                     esc(c.TipoRps) + "</" + q + "Tipo></" + p + "IdentificacaoRps><" + p + "Prestador><" + q +
                     "CpfCnpj>" + GetCpfCnpj(e.CNPJ, q) + "</" + q + "CpfCnpj>" + GetInscMunic(e.InscMun, q) + "</" +
                     p + "Prestador></" + p + raiz + ">";
    FMethod = "POST";
  }

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) {
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    // A text the JSON parser refuses: its own error.
    json j;
    try {
      j = json::parse(r.ArquivoRetorno);
    } catch (const std::exception& e) {
      return (void)r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
    // Valid JSON may still be an array or a plain value; "[]" ends here, before the members are
    // looked up.
    if (!j.is_object()) return (void)r.AdicionarErro("X999", "Erro de Conexão: Retorno não é um objeto JSON.");
    LerMensagensJson(j, r);
    // A first value, replaced by the document's dhProc when the answer brings a readable NFS-e.
    r.Data = LerDataHora(JsonTexto(j, "dataHoraProcessamento"));
    r.Link = JsonTexto(j, "chave_acesso");
    if (r.Link.empty()) r.Link = JsonTexto(j, "chaveAcesso");
    // The derived response has a member of the same name that hides the base's, so both are set
    // and agree whichever type the reader holds.
    r.CodigoVerificacao = r.TNFSeWebserviceResponse::CodigoVerificacao = r.Link;
    const std::string x = TrocarMenorMaiorPorColchetes(JsonTexto(j, "xml"));
    // Without a document the response ends with the messages, the date and the access key.
    if (texto::TrimFisc(x).empty()) return;
    // A refusal inside the returned document is a refusal: its errors
    // count, and a document that cannot be read is reported.
    try {
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(x);
      const TFiscXmlNode* raiz = d.Root();
      LerErros(raiz, "ListaMensagemRetorno", r);
      const TFiscXmlNode* inf = Filho(raiz, "infNFSe");
      if (!inf) {
        // Added only if no error is recorded yet, from the JSON or from the document, so that a
        // refusal keeps its own reason as the sole error.
        if (r.Erros().Count() == 0) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        return;
      }
      r.NumeroNota = Texto(inf, "nNFSe");
      r.Data = DataHora(inf, "dhProc");
      // The DPS number is what ties the returned document to the note in the component.
      const std::string dps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
      // From here on the response holds the XML document instead of the JSON that carried it.
      r.ArquivoRetorno = x;
      TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(dps), raiz->OuterXml());
      SalvarXmlNfse(n);
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // A date that cannot be read becomes the default value. TratarRetornoEmitir calls this outside
  // its try blocks, so an exception would otherwise leave the method and lose the rest of the
  // answer.
  static dfe::TDateTime LerDataHora(const std::string& t) {
    try {
      return LerTextoDataHora(t);
    } catch (const std::exception&) {
      return {};
    }
  }

  void TratarRetornoConsultaPorRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(r.ArquivoRetorno);
      const TFiscXmlNode* raiz = d.Root();
      LerErros(raiz, "ListaMensagemRetorno", r);
      const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
      // CompNfse is looked for inside ListaNfse, or directly under the root when there is no list.
      const TFiscXmlNode* comp = Filho(lista ? lista : raiz, "CompNfse");
      if (!comp || !Filho(comp, "Nfse")) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      const TFiscXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      if (!inf) return;
      r.NumeroNota = Texto(inf, "Numero");
      r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      // The day of issue (a time in the text is not read).
      r.Data = DateOf(DataHora(inf, "DataEmissao"));
      const std::string xml = comp->OuterXml();
      // The NFS-e number is tried first; the RPS number below serves for notes in the component
      // that do not have that number yet.
      if (TNotaFiscal* n = FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota)) {
        SalvarXmlNfse(CarregarXmlNfse(n, xml));
        return;
      }
      // The declaration may sit under either name; the first takes precedence.
      const TFiscXmlNode* decl = Filho(inf, "DeclaracaoPrestacaoServico");
      if (!decl) decl = Filho(inf, "Rps");
      const TFiscXmlNode* infDecl = Filho(decl, "InfDeclaracaoPrestacaoServico");
      if (!infDecl) return;
      const TFiscXmlNode* rps = Filho(infDecl, "Rps");
      // With no RPS to search by, the document is loaded without an existing note.
      if (!rps) return SalvarXmlNfse(CarregarXmlNfse(nullptr, xml));
      r.Status = static_cast<int>(NumeroDoTexto(Texto(rps, "Status")));
      if (const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps"))
        SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(Texto(id, "Numero")), xml));
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // Filled exactly while the ABRASF settings are in force; both the saving and the restoring rely
  // on that.
  std::optional<TNacional> FNacional;
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorModernizacaoPublicaAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderModernizacaoPublicaAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
