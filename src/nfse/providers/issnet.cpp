// ISSNet 1.x and 2.04: the 1.x RPS groups of the vendor, its cancellation
// and the CpfCnpj its schemas ask for; the 2.04 queries and cancellation in
// a Pedido without prefixes, the service's country for a taker abroad and
// the link query.
#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/issnet_links.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/clock.h"

namespace quinvo::nfse::provedores {

namespace {

constexpr const char* kVsd = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";

// Begins with a space so that it can follow an element name directly. PreparoISSNet writes this
// text and AntesValidarISSNet later searches for it character by character, so both must take it
// from here.
std::string NameSpaceCancISSNet() {
  return std::string(" xmlns:ts=\"") + kVsd + "tipos_simples.xsd\" xmlns:tc=\"" + kVsd +
         "tipos_complexos.xsd\" xmlns:p1=\"" + kVsd + "servico_cancelar_nfse_envio.xsd\"";
}

std::string Tag(const std::string& nome, const std::string& conteudo) {
  return "<" + nome + ">" + conteudo + "</" + nome + ">";
}

// The document's tag: CNPJ for 14 characters, else CPF; escaped.
std::string CpfCnpj(const std::string& doc, const std::string& p = {}) {
  // The length is taken after LetrasENumerosMaiusculas, so it is the cleaned document that chooses
  // between Cnpj and Cpf. Any length but 14, an empty document included, goes to Cpf. The prefix p
  // is put on both the outer and the inner element.
  const std::string d = texto::LetrasENumerosMaiusculas(doc);
  return Tag(p + "CpfCnpj", Tag(p + (d.size() == 14 ? "Cnpj" : "Cpf"), texto::EscaparXml(d)));
}

// An empty registration drops the whole element instead of writing an empty one.
std::string InscMunic(const std::string& im, const std::string& p = {}) {
  return im.empty() ? std::string() : Tag(p + "InscricaoMunicipal", texto::EscaparXml(im));
}

// A name with the prefix the element already has.
void Renomear(TFiscXmlNode* n, const std::string& local) {
  // With the name "tc:Uf" and local "Estado", dp is 2, the first 3 characters "tc:" are kept and
  // the result is "tc:Estado". Without a colon the local name is used alone.
  const std::string nome = n->Name();
  const size_t dp = nome.find(':');
  n->SetName(dp == std::string::npos ? local : nome.substr(0, dp + 1) + local);
}

TFiscXmlNode* FilhoMutavel(TFiscXmlNode* n, std::string_view nome) {
  // Null in gives null out, so lookups can be nested and only the last result needs a test.
  return n ? n->Childrens().FindAnyNs(nome) : nullptr;
}

// ---- 1.x ----------------------------------------------------------------------

void GeradorISSNet(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  TFiscXmlNode* inf = FilhoMutavel(w.Document().Root(), "InfRps");
  if (!inf) return;
  // The provider's document as CpfCnpj, then its registration.
  if (TFiscXmlNode* prest = FilhoMutavel(inf, "Prestador")) {
    // The pointers are copied first because removing a child while walking the same list would
    // disturb the walk. The new content comes from the note, not from the removed elements.
    std::vector<TFiscXmlNode*> velhos;
    for (TFiscXmlNode* c : prest->Childrens()) velhos.push_back(c);
    for (TFiscXmlNode* c : velhos) prest->Childrens().Remove(c);
    const auto& id = w.NFSe.Prestador.IdentificacaoPrestador;
    prest->AppendChild(w.GerarCPFCNPJ(id.CpfCnpj));
    w.EscreverCampo(prest, dfe::tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
                    "Inscrição Municipal");
  }
  // The place of the service.
  if (TFiscXmlNode* m = FilhoMutavel(FilhoMutavel(inf, "Servico"), "CodigoMunicipio"))
    Renomear(m, "MunicipioPrestacaoServico");
  // The taker's city and state; no country.
  if (TFiscXmlNode* end = FilhoMutavel(FilhoMutavel(inf, "Tomador"), "Endereco")) {
    // Removal waits until the walk is over. An Uf of "SP" becomes Estado and stays; an empty Uf is
    // not renamed but dropped, and so is an empty CodigoMunicipio. CodigoPais goes whatever it
    // holds.
    std::vector<TFiscXmlNode*> fora;
    for (TFiscXmlNode* c : end->Childrens()) {
      const std::string n = c->LocalName();
      if (n == "CodigoPais" || ((n == "CodigoMunicipio" || n == "Uf") && c->Content().empty())) fora.push_back(c);
      else if (n == "CodigoMunicipio") Renomear(c, "Cidade");
      else if (n == "Uf") Renomear(c, "Estado");
    }
    for (TFiscXmlNode* c : fora) end->Childrens().Remove(c);
  }
}

// The cancellation as the vendor reads it: Pedido with the three
// declarations (CancelarNfseEnvio comes around it after signing).
void PreparoISSNet(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return;
  auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
  if (!can) return;
  const auto& i = can->InfCancelamento();
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  const auto& g = p.Owner().Provider()->ConfigGeral();
  std::string motivo;
  // With CancPreencherMotivo off, motivo stays empty and no tc:MotivoCancelamento is written; with
  // it on the element is written even for an empty reason.
  if (g.CancPreencherMotivo)
    motivo = Tag("tc:MotivoCancelamento", texto::EscaparXml(texto::TrimFisc(i.MotCancelamento)));
  // Replaces the whole message. The declarations stand on Pedido itself, so the tc: prefix already
  // resolves while Pedido is on its own, before the envelope is put around it.
  r.ArquivoEnvio = "<Pedido" + NameSpaceCancISSNet() + "><tc:InfPedidoCancelamento>" +
                   Tag("tc:IdentificacaoNfse", Tag("tc:Numero", texto::EscaparXml(i.NumeroNFSe)) +
                                                   Tag("tc:Cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
                                                   InscMunic(e.InscMun, "tc:") +
                                                   Tag("tc:CodigoMunicipio", texto::EscaparXml(g.CodIBGE))) +
                   Tag("tc:CodigoCancelamento", texto::EscaparXml(i.CodCancelamento)) + motivo +
                   "</tc:InfPedidoCancelamento></Pedido>";
}

// After signing: the cancellation wrapped in p1:CancelarNfseEnvio (not
// checked against a schema); every other message with its first Cnpj in CpfCnpj.
bool AntesValidarISSNet(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  std::string& x = r.ArquivoEnvio;
  if (m == tmCancelarNFSe) {
    const std::string ns = NameSpaceCancISSNet();
    // The declarations move from Pedido to the envelope: the first occurrence is erased and the
    // same text is written on p1:CancelarNfseEnvio, from which Pedido inherits the prefixes. If
    // the text is not found, Pedido keeps what it has.
    if (const size_t a = x.find(ns); a != std::string::npos) x.erase(a, ns.size());
    x = "<p1:CancelarNfseEnvio" + ns + ">" + x + "</p1:CancelarNfseEnvio>";
    return true;
  }
  const size_t a = x.find("<tc:Cnpj>");
  const size_t b = a == std::string::npos ? std::string::npos : x.find("<tc:InscricaoMunicipal>", a);
  // Wraps everything from <tc:Cnpj> up to the next <tc:InscricaoMunicipal>:
  // "<tc:Cnpj>1</tc:Cnpj><tc:InscricaoMunicipal>" becomes
  // "<tc:CpfCnpj><tc:Cnpj>1</tc:Cnpj></tc:CpfCnpj><tc:InscricaoMunicipal>". Without the
  // registration after it there is no end to cut at and the message stays as it is.
  if (b != std::string::npos) x = x.substr(0, a) + "<tc:CpfCnpj>" + x.substr(a, b - a) + "</tc:CpfCnpj>" + x.substr(b);
  return false;
}

// ---- 2.04 ---------------------------------------------------------------------

void AntesGerarISSNet204(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  auto* v2 = dynamic_cast<TNFSeW_ABRASFv2*>(&w);
  if (!v2) return;
  const TNFSe& n = w.NFSe;
  // Either mark is enough for a taker abroad: the city code 9999999 or the state EX. The service's
  // country is then asked for only when the ISS is due or the service is an export.
  const bool exterior = n.Tomador.Endereco.CodigoMunicipio == "9999999" || n.Tomador.Endereco.UF == "EX";
  if (exterior && (n.Servico.ExigibilidadeISS == exiExportacao || n.Servico.ExigibilidadeISS == exiExigivel))
    v2->NrOcorrCodigoPaisServico = 1;
  // The two parameters are independent switches and count only for a Simples Nacional or MEI
  // issuer. Without them the writer keeps its own occurrence settings.
  if (n.OptanteSimplesNacional == snSim || n.RegimeEspecialTributacao == retMicroempresarioIndividual) {
    const auto& params = p.Owner().Provider()->ConfigGeral().Params;
    if (params.TemParametro("TagAliquotaObrigSN")) v2->NrOcorrAliquota = 1;
    if (params.TemParametro("TagValorISSObrigSN")) v2->NrOcorrValorIss = 1;
  }
}

std::string Prestador204(TFiscNFSeProviderDados& p, const char* tag = "Prestador") {
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  return Tag(tag, CpfCnpj(e.CNPJ) + InscMunic(e.InscMun));
}

// The first element `nome` of x and its content replaced by `novo`.
std::string TrocarElemento(const std::string& x, const std::string& nome, const std::string& novo) {
  // The element goes with its tags, so `novo` must bring its own. Only a start tag without
  // attributes matches. The 3 counts "</" and ">": for Cnpj the end tag has 4 + 3 = 7 characters.
  // If either tag is missing, x comes back unchanged.
  const size_t a = x.find("<" + nome + ">");
  const size_t b = a == std::string::npos ? std::string::npos : x.find("</" + nome + ">", a);
  if (b == std::string::npos) return x;
  return x.substr(0, a) + novo + x.substr(b + nome.size() + 3);
}

// The message's root start tag, its content (the Prestador the vendor's
// way, in a Pedido when asked) and its end tag.
std::string Reescrever(TFiscNFSeProviderDados& p, const std::string& x, bool pedido, const char* tagPrestador) {
  // Takes the first tag as the root, so the message must not begin with an XML declaration. From
  // "<Envio xmlns=...>" the name is cut at the space and gives "Envio"; f marks the end of the
  // start tag, which is kept with its attributes.
  const size_t a = x.find('<');
  const size_t f = a == std::string::npos ? std::string::npos : x.find('>', a);
  if (f == std::string::npos) return x;
  const size_t fimNome = x.find_first_of(" >", a + 1);
  const std::string raiz = x.substr(a + 1, fimNome - a - 1);
  std::string dentro = LerConteudoElemento(x, raiz);
  // The issuer's element (Consulente in the services-taken query, whose
  // part may hold the Prestador asked for).
  std::string prest = Prestador204(p, tagPrestador);
  const std::string tag = tagPrestador;
  // An issuer element already there is replaced where it stands; otherwise it goes in front. With
  // Consulente as the tag, a Prestador in the content is therefore left alone.
  if (dentro.find("<" + tag + ">") != std::string::npos) dentro = TrocarElemento(dentro, tag, prest);
  else dentro = prest + dentro;
  // Content that already begins with <Pedido> is not wrapped a second time. This test comes after
  // the issuer is placed, because an issuer put in front must end up inside the Pedido.
  if (pedido && dentro.rfind("<Pedido>", 0) != 0) dentro = "<Pedido>" + dentro + "</Pedido>";
  return x.substr(0, f + 1) + dentro + "</" + raiz + ">";
}

void PreparoISSNet204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  switch (s) {
    case TServicoNFSe::ConsultaLoteRps: r.ArquivoEnvio = Reescrever(p, r.ArquivoEnvio, false, "Prestador"); break;
    case TServicoNFSe::ConsultaNFSeporRps: r.ArquivoEnvio = Reescrever(p, r.ArquivoEnvio, true, "Prestador"); break;
    case TServicoNFSe::ConsultaNFSe: {
      // The method, not the service, decides here: range and rendered queries name the issuer
      // Prestador, the services-taken query names it Consulente, and any other method leaves the
      // message untouched.
      const TMetodo m = p.Metodo(s);
      if (m == tmConsultarNFSePorFaixa || m == tmConsultarNFSeServicoPrestado)
        r.ArquivoEnvio = Reescrever(p, r.ArquivoEnvio, true, "Prestador");
      else if (m == tmConsultarNFSeServicoTomado)
        r.ArquivoEnvio = Reescrever(p, r.ArquivoEnvio, true, "Consulente");
      break;
    }
    case TServicoNFSe::CancelaNFSe: {
      // The issuer's CpfCnpj; the municipality code of production, or the
      // vendor's test municipality in homologation.
      std::string& x = r.ArquivoEnvio;
      auto& cfg = p.Owner().ConfiguracoesNFSe();
      const std::string mun = cfg.WebServices().AmbienteCodigo() == 1 ? std::to_string(cfg.Geral().CodigoMunicipio())
                                                                      : std::string("5002704");
      x = TrocarElemento(x, "CodigoMunicipio", Tag("CodigoMunicipio", mun));
      const size_t a = x.find("<IdentificacaoNfse>");
      // The search starts at IdentificacaoNfse so that an earlier Cnpj is not taken, and a CpfCnpj
      // already present after it stops the change. The 7 skips "</Cnpj>", since CpfCnpj() brings
      // complete tags of its own.
      if (a != std::string::npos && x.find("<CpfCnpj>", a) == std::string::npos) {
        const size_t c = x.find("<Cnpj>", a);
        const size_t d = c == std::string::npos ? std::string::npos : x.find("</Cnpj>", c);
        if (d != std::string::npos)
          x = x.substr(0, c) + CpfCnpj(cfg.Geral().Emitente.CNPJ) + x.substr(d + 7);
      }
      break;
    }
    default: break;
  }
}

std::string DataIso(dfe::TDateTime d) {
  const auto p = DecodeDateTime(d);
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", p.year, p.month, p.day);
  return b;
}

// The link query's checks and message.
bool PrepararISSNet204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // False leaves the message to others. A failed check returns true with the error recorded and
  // ArquivoEnvio not written.
  if (s != TServicoNFSe::ConsultaLinkNFSe) return false;
  auto* l = dynamic_cast<TNFSeConsultaLinkNFSeResponse*>(&r);
  if (!l) return false;
  const auto& i = l->InfConsultaLinkNFSe();
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  if (e.CNPJ.empty()) return r.AdicionarErro("X130", "Emitente.CNPJ não informado."), true;
  if (e.InscMun.empty()) return r.AdicionarErro("X129", "Emitente.InscMun não informada."), true;
  const dfe::TDateTime zero{};
  // A note number makes the RPS and the dates irrelevant, so they are checked only without it.
  // Then one of RPS number, competence or issue date must be given, and an RPS number also needs
  // its series and type.
  if (i.NumeroNFSe.empty()) {
    if (i.NumeroRps == 0 && i.Competencia == zero && i.DtEmissao == zero)
      return r.AdicionarErro("X108", "Número da NFSe não informado."), true;
    if (i.NumeroRps != 0 && i.SerieRps.empty()) return r.AdicionarErro("X103", "Série do Rps não informada."), true;
    if (i.NumeroRps != 0 && i.TipoRps.empty()) return r.AdicionarErro("X104", "Tipo do Rps não informado."), true;
  }
  if (i.Pagina == 0) return r.AdicionarErro("X132", "Página de retorno da consulta não informada."), true;
  const auto& el = p.Owner().Provider()->ConfigMsgDados().ConsultarLinkNFSe;
  const std::string ns = el.xmlns.empty() ? std::string() : " xmlns=\"" + el.xmlns + "\"";
  std::string seletor;
  // Only one selector is sent, the first that applies: note number, RPS, issue date, competence.
  // The issue date is a single day and serves as both start and end.
  if (!i.NumeroNFSe.empty()) {
    seletor = Tag("NumeroNfse", texto::EscaparXml(i.NumeroNFSe));
  } else if (i.NumeroRps != 0) {
    seletor = Tag("IdentificacaoRps", Tag("Numero", std::to_string(i.NumeroRps)) +
                                          Tag("Serie", texto::EscaparXml(i.SerieRps)) +
                                          Tag("Tipo", texto::EscaparXml(i.TipoRps)));
  } else if (i.DtEmissao != zero) {
    seletor = Tag("PeriodoEmissao", Tag("DataInicial", DataIso(i.DtEmissao)) + Tag("DataFinal", DataIso(i.DtEmissao)));
  } else if (i.Competencia != zero) {
    // The month's last day, or today while the month runs.
    const auto c = DecodeDateTime(i.Competencia);
    // For a competence on 15 February 2024 the period is 2024-02-01 to 2024-02-29; if today is 10
    // February 2024, it ends on 2024-02-10.
    dfe::TDateTime fim = EncodeDateTime(c.year, c.month, DaysInMonth(c.year, c.month));
    const dfe::TDateTime hoje = DateOf(NowLocal());
    if (fim > hoje) fim = hoje;
    seletor = Tag("PeriodoCompetencia",
                  Tag("DataInicial", DataIso(EncodeDateTime(c.year, c.month, 1))) + Tag("DataFinal", DataIso(fim)));
  }
  r.ArquivoEnvio = "<ConsultarUrlNfseEnvio" + ns + "><Pedido>" + Prestador204(p) + seletor +
                   Tag("Pagina", std::to_string(i.Pagina)) + "</Pedido></ConsultarUrlNfseEnvio>";
  return true;
}

bool RetornoISSNet204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::ConsultaLinkNFSe) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* lista = Descendente(raiz, "ListaLinks");
    // The presence of ListaLinks is what makes the query a success. The messages are read only
    // when it is missing.
    r.Sucesso = lista != nullptr;
    if (!lista) {
      p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
      return;
    }
    LerLinksISSNet(lista, r, {"Numero", "IdentificacaoRps", "Numero", "Serie"});
  });
  return true;
}

// Both readers: prefixes and line breaks out before reading.
std::string NormalizarISSNet(const std::string& xml) {
  // The readers look elements up by plain names and some search the raw text for tags, so prefixes
  // have to go before either happens.
  return dfe::RemoverQuebrasDeLinha(dfe::RemoverPrefixosPadrao(xml));
}

std::string NaturezaISSNet204(TnfseNaturezaOperacao v) {
  // The table holds no entry for no3; a value without an entry gives an empty description.
  static constexpr std::pair<TnfseNaturezaOperacao, const char*> kCaptions[] = {
      {no1, "1 - Exigível"},
      {no2, "2 - Não Incidência"},
      {no4, "4 - Exportação"},
      {no5, "5 - Imunidade"},
      {no6, "6 - Exigibilidade Suspensa por Decisão Judicial"},
      {no7, "7 - Exigibilidade Suspensa por Processo Administrativo"}};
  for (const auto& [n, c] : kCaptions)
    if (n == v) return c;
  return {};
}

}  // namespace

// Designated initializers must keep the order in which TGanchos declares its fields; the hooks not
// named here keep their defaults.
const TGanchos kGanchosISSNet{.preparo = &PreparoISSNet,
                              .antesValidar = &AntesValidarISSNet,
                              .aposGerar = &GeradorISSNet,
                              .normalizar = &NormalizarISSNet};
const TGanchos kGanchosISSNet204{.preparo = &PreparoISSNet204,
                                 .retorno = &RetornoISSNet204,
                                 .preparar = &PrepararISSNet204,
                                 .antesGerar = &AntesGerarISSNet204,
                                 .naturezaDescricao = &NaturezaISSNet204,
                                 .normalizar = &NormalizarISSNet};

}  // namespace quinvo::nfse::provedores
