// IPM 2.04: the ABRASF 2.04 messages over IPM's SOAP entry, its answers
// normalised into the ABRASF message list, its CompNfse with "item".
#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/ipm.h"
#include "nfse/providers/own_layout_answer_root.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

// Both texts are pasted in as they are, so they must already be fit for XML: the JSON branch of
// NormalizarResposta204 escapes them first, the XML branch passes pieces cut from the answer's own
// markup.
std::string Lista(const std::string& codigo, const std::string& mensagem) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" + mensagem +
         "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>";
}

// The text between the first <nome> and the first </nome> after it.
std::string Entre(const std::string& t, const std::string& nome) {
  // Matches the bare tag only, so an element with attributes or a prefix is not found and gives an
  // empty string, as an unclosed one does.
  const size_t a = t.find("<" + nome + ">");
  if (a == std::string::npos) return {};
  // The 2 counts the "<" and ">" around the name. In "<retorno><msg>x</msg>" the tag starts at 9,
  // so for "msg" the text starts at 9 + 3 + 2 = 14.
  const size_t i = a + nome.size() + 2, f = t.find("</" + nome + ">", i);
  return f == std::string::npos ? std::string() : t.substr(i, f - i);
}

// The Nfse of a CompNfse, inside its "item" when it has one.
const TFiscXmlNode* NfseDe(const TFiscXmlNode* comp) {
  const TFiscXmlNode* i = Filho(comp, "item");
  return Filho(i ? i : comp, "Nfse");
}

// Takes direct children only, by local name, so a namespace prefix does not matter. A null list
// gives an empty vector, and the pointers stay valid only while the parsed document lives.
std::vector<const TFiscXmlNode*> Comps(const TFiscXmlNode* lista) {
  std::vector<const TFiscXmlNode*> v;
  if (lista)
    for (auto* c : lista->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") v.push_back(c);
  return v;
}

}  // namespace

// Brings an answer to the one XML form the reading steps expect. A JSON answer becomes a message
// list; an XML one loses its SOAP envelope, has a lone message turned into the same list and gets
// its entities evened out.
std::string ipm::NormalizarResposta204(const std::string& a) {
  std::string t, k, m;
  // On false the text left in t is already the result and none of the steps below touch it.
  if (!ipm::TextoDaResposta(a, t)) return t;
  if (PareceJson(t)) {
    if (!ipm::RetornoJson(t, k, m)) return {};
    // The texts' entities decoded before they are escaped: a message holding
    // "&" or "<" stays the vendor's message.
    const auto texto = [](const std::string& s) { return texto::EscaparXml(TrocarEntidadesHtml(s, true)); };
    return Lista(texto(k), texto(m));
  }
  // The SOAP body when there is one, whatever its prefix.
  std::string r = t;
  // ":Body" catches any prefix, as in "<soap:Body>"; the bare "<Body" is tried only when no
  // prefixed one exists.
  size_t b = r.find(":Body");
  if (b == std::string::npos) b = r.find("<Body");
  if (b != std::string::npos) {
    // i ends the opening tag and f starts the closing one, found from the last "Body" backwards so
    // that its prefix is left out too. In "<s:Body><a/></s:Body>" i is 7 and f is 12, which leaves
    // "<a/>". Without a closing tag f is not past i, and the whole text is kept.
    const size_t i = r.find('>', b), f = r.rfind("</", r.rfind("Body"));
    if (i != std::string::npos && f != std::string::npos && f > i) r = r.substr(i + 1, f - i - 1);
  }
  r = ipm::AjustarRetorno(r);
  // The test needs the two tags side by side, so it runs on the text AjustarRetorno gives back.
  // The vendor's code and message then reach the provider as an ordinary ABRASF message.
  if (r.find("<retorno><msg>") != std::string::npos) r = Lista(Entre(r, "code"), Entre(r, "msg"));
  r = TrocarEntidadesHtml(r, true);
  // Decoding can leave bare ampersands, which XML does not allow, so each one is escaped again: "A
  // & B" becomes "A &amp; B". This must stay after the decoding, or the decoding would undo it.
  r = texto::TrimFisc(texto::Substituir(r, "&", "&amp;"));
  return texto::TrimFisc(texto::Substituir(r, "&#13;", "\r\n"));
}

// ---- writer and reader ---------------------------------------------------------

void TNFSeW_IPM204::Configuracao() {
  // The base's settings come first because the lines below override some of them. An occurrence of
  // 0 writes a field only when it is set, and -1 leaves it out.
  TNFSeW_ABRASFv2::Configuracao();
  FormatoAliq = dfe::tcDe2;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
  NrOcorrtpOper = 0;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
  if (VersaoNFSe == ve204) {
    // The service codes and the description only in their first place, when set.
    NrOcorrCodTribMun_1 = NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = 0;
    NrOcorrCodTribMun_2 = NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = -1;
  }
}

// The base builds the whole document, then the tax-reform group is hung on its root as the last
// child. Without a root there is nothing to extend, and the result is still true.
bool TNFSeW_IPM204::GerarXml() {
  Configuracao();
  TNFSeW_ABRASFv2::GerarXml();
  TFiscXmlNode* rps = Document().Root();
  if (!rps) return true;
  // The declaration's group after the declaration.
  const auto& ib = NFSe.IBSCBS;
  if (TemGrupoIBSCBS(ib))
    if (auto g = GerarXMLIBSCBS(ib)) rps->AppendChild(std::move(g));
  return true;
}

// Servico closes with the NFS-e's tax-reform values when there are any.
dfe::TFiscXmlNodePtr TNFSeW_IPM204::GerarServico() {
  auto serv = TNFSeW_ABRASFv2::GerarServico();
  const auto& x = NFSe.infNFSe.IBSCBS;
  // One value other than zero is enough to write the group, so a note with only a base of 100.00
  // has it and one with all three at zero does not. These are the values of the issued NFS-e, not
  // those of the declaration that GerarXml appends.
  if (x.pRedutor > 0 || x.valores.vBC > 0 || x.cLocalidadeIncid != 0) serv->AppendChild(ipm::GrupoIBSCBSNfse(*this, x));
  return serv;
}

// The base's group with finNFSe whatever the note version, the final
// consumer as 1 or 2.
dfe::TFiscXmlNodePtr TNFSeW_IPM204::GerarXMLIBSCBS(const TIBSCBSDPS& ib) {
  // The note version is a member shared with the rest of the writer. It is blanked only for the
  // base's call and put back right after, so later groups still see the real one.
  const TVersaoNTPadraoNacional versao = FpVersaoNT;
  FpVersaoNT = ntPNNenhuma;
  auto g = TNFSeW_ABRASFv2::GerarXMLIBSCBS(ib);
  FpVersaoNT = versao;
  // The base may give no group. In the one it gives, a direct child indFinal is rewritten: ifSim
  // becomes "1" and every other value "2".
  if (g)
    for (auto* c : g->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "indFinal") c->SetText(ib.indFinal == ifSim ? "1" : "2");
  return g;
}

// Ampersands escaped a second time, as NormalizarResposta204 does, turn a carriage return entity
// into "&amp;#13;". Here it becomes a real line break before the note is read.
std::string TNFSeR_IPM204::NormatizarXml(const std::string& xml) {
  return texto::TrimFisc(texto::Substituir(xml, "&amp;#13;", "\r\n"));
}

// IPM's CompNfse holds its Nfse inside "item".
bool TNFSeR_IPM204::LerXmlNfse(No no) {
  const TFiscXmlNode* item = Filho(no, "item");
  const TFiscXmlNode* nfse = Filho(item ? item : no, "Nfse");
  // A node without an Nfse child is itself read as the Nfse, so both the wrapped and the bare form
  // are accepted.
  return LerNfseEGrupos(no, nfse ? nfse : no);
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceIPM204::Operar(const char* elemento, const char* resposta, bool teste,
                                               const std::string& m) {
  // Keeps the message as it was given, before its outer element is replaced below.
  FPMsgOrig = m;
  // Only the content of the element is kept, since the element itself is written again with the
  // "net" prefix that the envelope declares.
  std::string conteudo = LerConteudoElemento(m, elemento);
  // The test mark goes in front of the content, and only when the caller allows it and the
  // environment code is 2. The sending, generating and substituting calls allow it; the queries
  // and the cancellation do not.
  if (teste && FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2)
    conteudo = "<EnvioTeste>1</EnvioTeste>" + conteudo;
  // For "GerarNfseEnvio" the body is wrapped in "net:GerarNfseEnvio", while the SOAP action is the
  // namespace, "#" and the name without the prefix.
  const std::string e = std::string("net:") + elemento;
  return Executar(std::string(kNameSpaceIPM204) + "#" + elemento, "<" + e + ">" + conteudo + "</" + e + ">",
                  {"return", resposta}, {std::string("xmlns:net=\"") + kNameSpaceIPM204 + "\""});
}

std::string TFiscNFSeXWebserviceIPM204::Recepcionar(const std::string&, const std::string& m) {
  return Operar("EnviarLoteRpsEnvio", "EnviarLoteRpsResposta", true, m);
}
std::string TFiscNFSeXWebserviceIPM204::RecepcionarSincrono(const std::string&, const std::string& m) {
  return Operar("EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta", true, m);
}
std::string TFiscNFSeXWebserviceIPM204::GerarNFSe(const std::string&, const std::string& m) {
  return Operar("GerarNfseEnvio", "GerarNfseResposta", true, m);
}
std::string TFiscNFSeXWebserviceIPM204::ConsultarLote(const std::string&, const std::string& m) {
  return Operar("ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta", false, m);
}
// The answer's element is not the request's name with another ending here, which is why Operar
// takes the two names apart.
std::string TFiscNFSeXWebserviceIPM204::ConsultarNFSePorRps(const std::string&, const std::string& m) {
  return Operar("ConsultarNfseRpsEnvio", "ConsultarNFSePorRpsResposta", false, m);
}
std::string TFiscNFSeXWebserviceIPM204::ConsultarNFSePorFaixa(const std::string&, const std::string& m) {
  return Operar("ConsultarNfseFaixaEnvio", "ConsultarNfseFaixaResposta", false, m);
}
std::string TFiscNFSeXWebserviceIPM204::ConsultarNFSeServicoPrestado(const std::string&, const std::string& m) {
  return Operar("ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestadoResposta", false, m);
}
std::string TFiscNFSeXWebserviceIPM204::Cancelar(const std::string&, const std::string& m) {
  return Operar("CancelarNfseEnvio", "CancelarNfseResposta", false, m);
}
std::string TFiscNFSeXWebserviceIPM204::SubstituirNFSe(const std::string&, const std::string& m) {
  return Operar("SubstituirNfseEnvio", "SubstituirNfseResposta", true, m);
}
void TFiscNFSeXWebserviceIPM204::SetHeaders(std::vector<std::string>& headers) { ipm::CabecalhoBasic(FOwner, headers); }

// The message goes out as it stands, with no SOAP action, answer elements or namespaces: this call
// carries the JSON content type that CriarWebservice chose for it.
std::string TFiscNFSeXWebserviceIPM204::ObterDANFSE(const std::string&, const std::string& m) {
  FPMsgOrig = m;
  return Executar({}, m, {}, {});
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderIPM204::Configuracao() {
  TFiscNFSeProviderABRASFv2::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  // These are two characters, a backslash and an "n", not a real line feed.
  g.QuebradeLinha = "\\n";
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.ConsultarServicoTomado = false;
  FConfigWebServices.AtribVerLote.clear();
  FConfigMsgDados.GerarPrestadorLoteRps = true;
  // The schema check is on for the XML messages; ValidarSchema leaves the DANFSE request out of
  // it.
  SetNomeXSD("nfse_rt.xsd");
  FConfigSchemas.Validar = true;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderIPM204::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_IPM204>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderIPM204::CriarLeitorXml(TNFSe& nfse) {
  // The reader gets the date order and the national codes setting from this provider, so they must
  // be set before a note is read.
  auto r = std::make_unique<TNFSeR_IPM204>(nfse, *this);
  r->OrdemData = FOrdemData;
  r->CodigosNacionais = FLerCodigosNacionais;
  return r;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderIPM204::CriarWebservice(TMetodo m) {
  std::string url = GetWebServiceURL(m);
  // The address is checked before FPath is added, because afterwards an empty address would no
  // longer look empty.
  ExigirUrl(url, FConfigGeral.Ambiente);
  auto& g = FConfigGeral;
  std::string mime = "text/xml";
  // The DANFSE request uses JSON, the certificate and the method that PrepararObterDANFSE left in
  // FMethod, so the preparation has to come before this call.
  if (m == tmObterDANFSE) {
    mime = "application/json";
    url += FPath;
    g.UseCertificateHTTP = true;
    g.FormatoArqEnvioSoap = tfaJson;
    g.UseAuthorizationHeader = false;
  } else {
    // Each branch sets all three switches, because FConfigGeral outlives the call: a SOAP request
    // after a DANFSE one would otherwise still send JSON with the certificate. FMethod is put back
    // to "POST" for the same reason.
    g.UseCertificateHTTP = false;
    g.FormatoArqEnvioSoap = tfaXml;
    g.UseAuthorizationHeader = true;
    FMethod = "POST";
  }
  return std::make_unique<TFiscNFSeXWebserviceIPM204>(FAOwner, m, url, FMethod, mime);
}

void TFiscNFSeProviderIPM204::ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) {
  if (m != tmObterDANFSE) TFiscNFSeProviderABRASFv2::ValidarSchema(r, m);
}

void TFiscNFSeProviderIPM204::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::ObterDANFSE) return TFiscNFSeProviderABRASFv2::Preparar(s, r);
  // The service's own response object is passed on, because r has only the general type and the
  // DANFSE step needs the specific one.
  PrepararObterDANFSE(FAOwner.WebService().ObterDANFSE);
}

void TFiscNFSeProviderIPM204::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  // The method changes to "GET" only when the preparation succeeds; otherwise FMethod keeps its
  // value.
  if (ipm::PrepararDanfse(r, FPath)) FMethod = "GET";
}

void TFiscNFSeProviderIPM204::LerErrosJson(const nlohmann::json& j, TNFSeWebserviceResponse& r,
                                           const std::string& lista) {
  ipm::LerErrosJson(j, r, lista);
}

void TFiscNFSeProviderIPM204::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  ipm::TratarRetornoDanfse(FAOwner, r, true, [&](const nlohmann::json& j) { LerErrosJson(j, r, "Erros"); });
}

void TFiscNFSeProviderIPM204::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::ObterDANFSE: return TratarRetornoObterDANFSE(w.ObterDANFSE);
    case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite);
    case TServicoNFSe::ConsultaLoteRps: return TratarRetornoConsultaLoteRps(w.ConsultaLoteRps);
    // Queries by range and by service provided have their own reading here. A query with another
    // method falls through to the base's handling.
    case TServicoNFSe::ConsultaNFSe:
      if (w.ConsultaNFSe.Metodo == tmConsultarNFSePorFaixa) return TratarRetornoConsultaNFSeporFaixa(w.ConsultaNFSe);
      if (w.ConsultaNFSe.Metodo == tmConsultarNFSeServicoPrestado)
        return TratarRetornoConsultaNFSeServicoPrestado(w.ConsultaNFSe);
      [[fallthrough]];
    default: return TFiscNFSeProviderABRASFv2::TratarRetorno(s, r);
  }
}

void TFiscNFSeProviderIPM204::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRaizDaResposta(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r);
    r.Data = DataHora(raiz, "DataRecebimento", OrderOf(FpFormatoDataRecebimento));
    r.Protocolo = Texto(raiz, "Protocolo");
    // Only the synchronous batch and the single note are answered with the NFS-e itself. Other
    // sending modes end with the date and the protocol.
    if (r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meUnitario) {
      const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
      if (!lista) return void(r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"));
      LerMensagensRetorno(lista, r);
      const auto comps = Comps(lista);
      if (comps.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
      for (const TFiscXmlNode* comp : comps) {
        const TFiscXmlNode* nfse = NfseDe(comp);
        if (!nfse) break;
        const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
        if (!inf) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
        // Set again for each note, so after a batch the response holds the number, code and link
        // of the last one read.
        r.NumeroNota = Texto(inf, "Numero");
        r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
        r.Link = Texto(inf, "LinkAutenticidade");
        // The declaration sits under either name, and both must hold
        // InfDeclaracaoPrestacaoServico.
        const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
        if (!dec) dec = Filho(inf, "Rps");
        const TFiscXmlNode* infDec = Filho(dec, "InfDeclaracaoPrestacaoServico");
        if (!infDec) break;
        const TFiscXmlNode* rps = Filho(infDec, "Rps");
        // A declaration without its RPS stores nothing; the next one is read.
        if (!rps) continue;
        const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
        if (!id) break;
        const std::string numero = Texto(id, "Numero");
        // The returned NFS-e is matched to the loaded note by its RPS number. An empty number is
        // not searched for, and no note is passed on.
        TNotaFiscal* nota = numero.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(numero);
        SalvarXmlNfse(CarregarXmlNfse(nota, comp->OuterXml()));
      }
    }
    // Counted last, so errors recorded while the notes were read also clear the success.
    r.Sucesso = r.Erros().Count() == 0;
  });
}

void TFiscNFSeProviderIPM204::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // Set before parsing, so an answer that is not empty but gives no root to read keeps "3". Once
  // there is a root, its own situation replaces this value.
  if (!r.ArquivoRetorno.empty()) r.Situacao = "3";
  LerRaizDaResposta(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r);
    r.Situacao = Texto(raiz, "Situacao");
    if (r.Situacao.empty()) r.Situacao = Texto(raiz, "SituacaoLoteRps");
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) return void(r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"));
    LerMensagensRetorno(lista, r);
    r.Sucesso = r.Erros().Count() == 0;
    const auto comps = Comps(lista);
    if (comps.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    // Each NFS-e (inside "item" or not) read as the ABRASF batch answer reads it.
    for (const TFiscXmlNode* comp : comps) {
      const TFiscXmlNode* nfse = NfseDe(comp);
      if (!nfse || !LerCompNfse(comp, r, TLeituraCompNfse::Lote, nfse))
        return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
      // With at least one NFS-e read, the batch counts as "4" whatever the answer's own situation
      // said.
      r.Situacao = "4";
    }
  });
}

void TFiscNFSeProviderIPM204::TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoConsultaNFSeporFaixa(r);
}

void TFiscNFSeProviderIPM204::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) {
  // Emptied before the answer is read, so afterwards the list holds only this query's notes.
  FAOwner.NotasFiscais().Clear();
  LerRaizDaResposta(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r);
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) return void(r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"));
    LerMensagensRetorno(lista, r);
    r.Sucesso = r.Erros().Count() == 0;
    const auto comps = Comps(lista);
    if (comps.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    for (const TFiscXmlNode* comp : comps) {
      const std::string numero = Texto(Filho(NfseDe(comp), "InfNfse"), "Numero");
      if (numero.empty()) return;
      // After the Clear above, the search can only meet a note taken from this same answer.
      SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(numero), comp->OuterXml()));
    }
  });
}

}  // namespace quinvo::nfse
