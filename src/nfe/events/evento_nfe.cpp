/*
 * Turns a batch of NF-e events held in memory into the single-line envEvento XML and picks the
 * file name of that request. GerarXml drives the work: it builds the root, calls Gerar_Evento for
 * each item, and that in turn hands its infEvento node to Gerar_DetEvento for the part that
 * depends on the event type. Children appear in the XML in the order they are appended, so the
 * order of the calls is the order of the layout. Invalid content doesn't stop the writing; it adds
 * entries to the alert list. Versao, idLote and the events must be filled in before GerarXml,
 * which leaves its text in XmlEnvio.
 */
#include "nfe/events/evento_nfe.h"

#include <cctype>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {
constexpr const char* kNS = "http://www.portalfiscal.inf.br/nfe";

// Reduces a formatted document number to its bare characters. Letters are kept and upper-cased, so
// an alphanumeric CNPJ survives: "12.abc.345/01de-35" becomes "12ABC34501DE35". The loop variable
// is unsigned because std::isalnum is undefined for negative char values, which accented bytes can
// produce.
std::string SoLetrasDigitos(const std::string& s) {
  std::string r;
  for (unsigned char c : s)
    if (std::isalnum(c)) r += static_cast<char>(std::toupper(c));
  return r;
}

// True means the text of the event keeps its accents, the reverse of what the name suggests:
// Gerar_DetEvento answers true by turning RetirarAcentos off. A new event type falls into the
// default and leaves the option as it was.
bool SemAcentos(TFiscTipoEvento t) {
  switch (t) {
    case teAtorInteressadoNFe: case teCancConcFinanceira: case tePagIntegLibCredPresAdq: case teImporALCZFM:
    case tePerecPerdaRouboFurtoTranspContratFornec: case teFornecNaoRealizPagAntec: case teSolicApropCredPres:
    case teDestItemConsPessoal: case tePerecPerdaRouboFurtoTranspContratAqu:
    case teAceiteDebitoApuracaoNotaCredito: case teImobilizacaoItem: case teSolicApropCredCombustivel:
    case teSolicApropCredBensServicos: case teManifPedTransfCredIBSSucessao: case teManifPedTransfCredCBSSucessao:
    case teAtualizacaoDataPrevisaoEntrega:
      return true;
    default:
      return false;
  }
}

std::string Aparado(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // For an empty or blank string there is no first character to start from, and substr would throw
  // when given npos.
  if (a == std::string::npos) return {};
  // Both ends are inclusive, hence the + 1: in " 12 " the first kept position is 1 and the last is
  // 2, so the length is 2 - 1 + 1 = 2.
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The four recipient manifestations. Their author is the recipient and not the issuer named in the
// access key, so Gerar_Evento must not judge the author's document by the series in the key.
bool Manifestacao(TFiscTipoEvento t) {
  return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento ||
         t == teManifDestOperNaoRealizada;
}
}  // namespace

TEventoNFe::TEventoNFe() : TFiscXmlWriter(nullptr) {}

// The offset is looked up for the state and for the date itself, since a state's offset can differ
// between dates. The result has the form 2024-05-10T14:30:00-03:00, which is 19 characters plus 6
// for the offset and so fills the 25 that fields such as dhEntrega demand.
std::string TEventoNFe::Stamp(TDateTime d, int cUF) const {
  return FiscUtil::DateTime::DateTimeToISOComFuso(d, FiscUtil::DateTime::FusoHorarioDaUF(CodigoUFToUF(cUF), d));
}

bool TEventoNFe::GerarXml() {
  // Alerts and document of an earlier run are dropped first, so the same object can generate again
  // without mixing two results.
  FListaDeAlertas.Clear();
  Document().Clear();
  auto raiz = CreateElement("envEvento");
  raiz->SetNamespace(kNS);
  raiz->SetAttribute("versao", Versao);
  raiz->AppendChild(AddNode(tcInt64, "#1", "idLote", 1, 15, 1, static_cast<long long>(idLote), "Numero do Lote"));
  for (int i = 0; i < Evento.Count(); ++i) raiz->AppendChild(Gerar_Evento(Evento.Items(i)));
  // An oversized batch is still written whole: 20 events raise nothing, 21 raise one alert and all
  // 21 are in the XML.
  if (Evento.Count() > 20)
    wAlerta("#1", "evento", "", "Número de ocorrências maior que o máximo permitido - Máximo 20");
  Document().SetRoot(std::move(raiz));
  std::string x = Document().Xml();
  // The declaration is cut only when the text really starts with one. Adding 2 to the position of
  // "?>" removes the closing mark too, so XmlEnvio begins directly with the envEvento element.
  size_t d = x.find("?>");
  if (x.rfind("<?xml", 0) == 0 && d != std::string::npos) x.erase(0, d + 2);
  std::string out;
  // Line breaks are dropped everywhere, including any inside field values, so the request is one
  // line.
  for (char c : x)
    if (c != '\r' && c != '\n') out += c;
  XmlEnvio = out;
  return true;
}

// Builds one evento element. It also writes to the model: the computed Id is stored in the item's
// InfEvento.id, replacing whatever was there, so the caller can read it after GerarXml.
TFiscXmlNodePtr TEventoNFe::Gerar_Evento(TInfEventoCollectionItem& item) {
  TInfEvento& ev = item.InfEvento;
  // The sequence takes at least two digits in the Id, 3 becoming "03" and 12 staying "12", while
  // the nSeqEvento tag further down gets the plain number.
  std::string seq = ev.nSeqEvento < 10 ? "0" + std::to_string(ev.nSeqEvento) : std::to_string(ev.nSeqEvento);
  ev.id = "ID" + ev.TipoEvento() + RemoverPrefixoChave(ev.chNFe) + seq;
  // A complete Id has 2 characters for "ID", 6 for the type code, 44 for the key and 2 for the
  // sequence, 54 in total. A key that lacks one digit gives 53 and raises the alert.
  if (ev.id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");
  auto evento = CreateElement("evento");
  evento->SetNamespace(kNS);
  evento->SetAttribute("versao", Versao);
  auto inf = CreateElement("infEvento");
  inf->SetAttribute("Id", ev.id);
  inf->AppendChild(AddNode(tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao()));
  inf->AppendChild(AddNode(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(ev.tpAmb), "Identificação do Ambiente"));
  std::string doc = SoLetrasDigitos(ev.CNPJ);
  // Without an informed author, the issuer's document is taken from the access key.
  if (doc.empty()) doc = ExtrairCNPJCPFChaveAcesso(RemoverPrefixoChave(ev.chNFe));
  int serie = ExtrairSerieChaveAcesso(RemoverPrefixoChave(ev.chNFe));
  // The key reserves 14 positions for the issuer's document, so an 11-digit CPF sits there behind
  // three zeros. For series 910 to 969 those three characters are cut: "00012345678909" becomes
  // "12345678909", whose length then selects the CPF branch below.
  if (doc.size() == 14 && serie >= 910 && serie <= 969 && !Manifestacao(ev.tpEvento)) doc = doc.substr(3);
  if (doc.size() == 14) {
    inf->AppendChild(AddNode(tcStr, "HP10", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)"));
    if (!EhCNPJValido(doc)) wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  } else {
    // Whatever isn't 14 characters long lands here, including an incomplete CNPJ. The tag is
    // written all the same and the check that follows raises the alert.
    inf->AppendChild(AddNode(tcStr, "HP11", "CPF", 11, 11, 1, doc, "CPF"));
    if (!EhCPFValido(doc)) wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
  }
  inf->AppendChild(AddNode(tcStr, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave do DFe"));
  if (!ValidarChaveAcesso(ev.chNFe)) wAlerta("HP12", "chNFe", "", "Chave de NF-e inválida");
  // The time is expressed in the zone of the authority that cOrgao returns, which is derived from
  // the key when none was stored.
  inf->AppendChild(AddNode(tcStr, "HP13", "dhEvento", 1, 50, 1, Stamp(ev.dhEvento, ev.cOrgao())));
  inf->AppendChild(AddNode(tcInt, "HP14", "tpEvento", 6, 6, 1, ev.TipoEvento()));
  inf->AppendChild(AddNode(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento));
  // The batch version wins; the version stored in the event serves only when Versao is empty.
  inf->AppendChild(AddNode(tcStr, "HP16", "verEvento", 1, 4, 1, Versao.empty() ? ev.versaoEvento : Versao));
  // The node is only lent to Gerar_DetEvento. This call has to come before the move below, after
  // which inf no longer owns anything.
  Gerar_DetEvento(inf.get(), ev);
  evento->AppendChild(std::move(inf));
  // The signature goes beside infEvento, after it, and only when its URI was filled in. An
  // unsigned event therefore carries no empty Signature element.
  if (!item.signature.URI.empty()) evento->AppendChild(GerarSignature(item.signature));
  return evento;
}

// Appends detEvento to the given infEvento. The outer switch on tpEvento chooses the fields; a
// type that needs nothing beyond descEvento reaches the default and gets just that. A type
// rejected by EventoSuportado gets no detEvento at all, so a new type has to be accepted there
// before a case here has any effect.
void TEventoNFe::Gerar_DetEvento(TFiscXmlNode* inf, TInfEvento& ev) {
  if (!EventoSuportado(ev.tpEvento)) return;
  // Must happen before the first AddNode of the detail, because descEvento already contains
  // accented text for these types.
  if (SemAcentos(ev.tpEvento)) Opcoes().RetirarAcentos = false;
  const TDetEvento& d = ev.detEvento;
  auto det = CreateElement("detEvento");
  det->SetAttribute("versao", Versao);
  // Chooses between two families of field ids. The types listed use HP19 for descEvento and the
  // others P19; it is the same kind of id that wAlerta receives, as the HP10 pair for the CNPJ
  // shows.
  const char* idDesc = "HP19";
  switch (ev.tpEvento) {
    case teCCe: case teCancelamento: case teCancSubst: case teManifDestConfirmacao: case teManifDestCiencia:
    case teManifDestDesconhecimento: case teManifDestOperNaoRealizada: case teCancGenerico: case teComprEntregaNFe:
    case teCancComprEntregaNFe: case teInsucessoEntregaNFe: case teCancInsucessoEntregaNFe:
    case teAtorInteressadoNFe:
      break;
    default:
      idDesc = "P19";
  }
  det->AppendChild(AddNode(tcStr, idDesc, "descEvento", 4, 60, 1, ev.DescEvento()));
  // Writes the author fields that open the detail of the later event types, so it has to be the
  // first call in their cases. The older types write these fields themselves because their ids
  // differ, tpAutor is fixed at "1" or the field is absent.
  auto autor = [&](bool comTpAutor, const char* idVer) {
    det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
    if (comTpAutor) det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, TipoAutorToStr(d.tpAutor)));
    det->AppendChild(AddNode(tcStr, idVer, "verAplic", 1, 20, 1, d.verAplic));
  };
  switch (ev.tpEvento) {
    case teCCe:
      det->AppendChild(AddNode(tcStr, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao));
      det->AppendChild(AddNode(tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso()));
      break;
    case teCancelamento:
      det->AppendChild(AddNode(tcStr, "HP20", "nProt", 15, 17, 1, d.nProt));
      det->AppendChild(AddNode(tcStr, "HP21", "xJust", 15, 255, 1, d.xJust));
      break;
    case teCancSubst:
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      // The author type is a constant here, so a different value in d.tpAutor has no effect on
      // this event. The two proof-of-delivery cases do the same.
      det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, "1"));
      det->AppendChild(AddNode(tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "HP23", "nProt", 15, 17, 1, d.nProt));
      det->AppendChild(AddNode(tcStr, "HP24", "xJust", 15, 255, 1, d.xJust));
      det->AppendChild(AddNode(tcStr, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe"));
      if (!ValidarChaveAcesso(d.chNFeRef)) wAlerta("HP31", "chNFeRef", "", "Chave de NF-e Refenciada inválida");
      break;
    case teManifDestDesconhecimento:
      // The justification is optional for this manifestation, marked by the 0 before the value;
      // for the operation not carried out, the next case, it is required.
      det->AppendChild(AddNode(tcStr, "HP20", "xJust", 15, 255, 0, d.xJust));
      break;
    case teManifDestOperNaoRealizada:
      det->AppendChild(AddNode(tcStr, "HP20", "xJust", 15, 255, 1, d.xJust));
      break;
    case teComprEntregaNFe:
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, "1"));
      det->AppendChild(AddNode(tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic));
      // Delivery times use the zone of the authoring authority, d.cOrgaoAutor, and not that of
      // ev.cOrgao() as dhEvento does.
      det->AppendChild(AddNode(tcStr, "HP23", "dhEntrega", 25, 25, 1, Stamp(d.dhEntrega, d.cOrgaoAutor),
                               "Data de emissão"));
      det->AppendChild(AddNode(tcStr, "HP24", "nDoc", 2, 20, 1, d.nDoc));
      det->AppendChild(AddNode(tcStr, "HP25", "xNome", 2, 60, 1, d.xNome));
      det->AppendChild(AddNode(tcDe6, "HP26", "latGPS", 1, 10, 0, d.latGPS));
      det->AppendChild(AddNode(tcDe6, "HP27", "longGPS", 1, 11, 0, d.longGPS));
      det->AppendChild(AddNode(tcStr, "HP28", "hashComprovante", 28, 28, 1, d.hashComprovante));
      det->AppendChild(AddNode(tcStr, "HP29", "dhHashComprovante", 25, 25, 1,
                               Stamp(d.dhHashComprovante, d.cOrgaoAutor), "Data de emissão"));
      break;
    case teCancComprEntregaNFe:
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, "1"));
      det->AppendChild(AddNode(tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento));
      break;
    case teInsucessoEntregaNFe: {
      // This event takes its zone from the UF stored in the detail, so d.UF must be set before
      // generating even though no tag here shows it.
      auto stampUF = [&](TDateTime t) {
        return FiscUtil::DateTime::DateTimeToISOComFuso(t, FiscUtil::DateTime::FusoHorarioDaUF(d.UF, t));
      };
      det->AppendChild(AddNode(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "P30", "dhTentativaEntrega", 1, 50, 1, stampUF(d.dhTentativaEntrega)));
      // The attempt number has a fixed width of three: 7 becomes "007" and 12 becomes "012". Zero
      // or less counts as not informed and leaves the tag out.
      if (d.nTentativa > 0) {
        std::string n = std::to_string(d.nTentativa);
        if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
        det->AppendChild(AddNode(tcStr, "P31", "nTentativa", 3, 3, 0, n));
      }
      det->AppendChild(AddNode(tcStr, "P32", "tpMotivo", 1, 1, 1, tpMotivoToStr(d.tpMotivo)));
      // The free-text reason belongs to the "other" motive alone; text left in xJustMotivo under
      // another motive isn't sent.
      if (d.tpMotivo == TtpMotivo::tmOutro)
        det->AppendChild(AddNode(tcStr, "P33", "xJustMotivo", 25, 250, 0, d.xJustMotivo));
      det->AppendChild(AddNode(tcDe6, "P34", "latGPS", 1, 10, 0, d.latGPS));
      det->AppendChild(AddNode(tcDe6, "P35", "longGPS", 1, 11, 0, d.longGPS));
      det->AppendChild(AddNode(tcStr, "P36", "hashTentativaEntrega", 20, 20, 1, d.hashTentativaEntrega));
      // A default-constructed date means not informed. Without this test the optional tag would
      // carry a meaningless timestamp.
      if (d.dhHashTentativaEntrega != TDateTime{})
        det->AppendChild(
            AddNode(tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0, stampUF(d.dhHashTentativaEntrega)));
      break;
    }
    case teCancInsucessoEntregaNFe:
      det->AppendChild(AddNode(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento));
      break;
    case teAtorInteressadoNFe: {
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, TipoAutorToStr(d.tpAutor)));
      det->AppendChild(AddNode(tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic));
      for (int i = 0; i < d.autXML.Count(); ++i) {
        auto a = CreateElement("autXML");
        a->AppendChild(AddNodeCNPJCPF("HP24", "HP25", d.autXML.Items(i).CNPJCPF));
        det->AppendChild(std::move(a));
      }
      // Extra entries are reported but stay in the XML, since the loop above has already written
      // them all.
      if (d.autXML.Count() > 1)
        wAlerta("#1", "autXML", "", "Número de ocorrências maior que o máximo permitido - Máximo 1");
      if (d.tpAutorizacao != TAutorizacao::taNaoInformar)
        det->AppendChild(AddNode(tcStr, "HP27", "tpAutorizacao", 1, 1, 0, AutorizacaoToStr(d.tpAutorizacao)));
      // The permission requires a declaration with fixed wording. It comes from this literal and
      // not from d.xCondUso(), whose initial text is the one for the correction letter.
      if (d.tpAutorizacao == TAutorizacao::taPermite)
        det->AppendChild(AddNode(tcStr, "HP28", "xCondUso", 1, 255, 1,
                                 "O emitente ou destinatário da NF-e, declara que permite o transportador declarado "
                                 "no campo CNPJ/CPF deste evento a autorizar os transportadores subcontratados ou "
                                 "redespachados a terem acesso ao download da NF-e"));
      break;
    }
    case teCancGenerico:
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "HP22", "tpEventoAut", 6, 6, 1, d.tpEventoAut));
      det->AppendChild(AddNode(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento));
      break;
    case tePagIntegLibCredPresAdq:
      autor(true, "P22");
      det->AppendChild(AddNode(tcStr, "P23", "indQuitacao", 1, 1, 1, "1"));
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      autor(true, "P22");
      det->AppendChild(AddNode(tcDat, "P23", "dPrevEntrega", 10, 10, 1, d.dPrevEntrega));
      break;
    case teAceiteDebitoApuracaoNotaCredito: case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      autor(true, "P22");
      det->AppendChild(AddNode(tcStr, "P23", "indAceitacao", 1, 1, 1, IndAceitacaoToStr(d.indAceitacao)));
      break;
    case teSolicApropCredBensServicos: {
      autor(true, "P22");
      // The cast serves access only; the loop reads the items and changes nothing.
      auto& lista = const_cast<TDetEvento&>(d).gCredito;
      for (int i = 0; i < lista.Count(); ++i) {
        const auto& c = lista.Items(i);
        auto g = CreateElement("gCredito");
        g->SetAttribute("nItem", std::to_string(c.nItem));
        g->AppendChild(AddNode(tcDe2, "HP25", "vCredIBS", 1, 15, 1, c.vCredIBS));
        g->AppendChild(AddNode(tcDe2, "HP26", "vCredCBS", 1, 15, 1, c.vCredCBS));
        det->AppendChild(std::move(g));
      }
      AlertaMaximo(lista.Count(), "gCredito");
      break;
    }
    case teImporALCZFM:
      autor(true, "P22");
      // ItensEstoque is given the list, the element name and the ids, and the callback adds the
      // fields peculiar to this type. The cases below follow the same pattern with their own field
      // names.
      ItensEstoque(det.get(), d.gConsumoZFM, "gConsumo", "P25", "P26", [&](TFiscXmlNode* g, const auto& e) {
        g->AppendChild(AddNode(tcDe4, "P28", "qtde", 1, 15, 1, e.qtde));
        g->AppendChild(AddNode(tcStr, "P29", "unidade", 1, 6, 1, e.unidade));
      });
      break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
      autor(true, "P22");
      ItensEstoque(det.get(), d.gPerecimentoForn, "gPerecimento", "P25", "P26", [&](TFiscXmlNode* g, const auto& e) {
        g->AppendChild(AddNode(tcDe4, "P28", "qPerecimento", 1, 15, 1, e.qPerecimento));
        g->AppendChild(AddNode(tcStr, "P29", "uPerecimento", 1, 6, 1, e.uPerecimento));
        // Alone among the types that go through ItensEstoque, this one adds the two tax amounts
        // after quantity and unit, in the same node.
        g->AppendChild(AddNode(tcDe2, "P31", "vIBS", 1, 15, 1, e.vIBS));
        g->AppendChild(AddNode(tcDe2, "P32", "vCBS", 1, 15, 1, e.vCBS));
      });
      break;
    case teFornecNaoRealizPagAntec:
      autor(true, "P22");
      ItensEstoque(det.get(), d.gItemNaoFornecido, "gItemNaoFornecido", "P24", "P25",
                   [&](TFiscXmlNode* g, const auto& e) {
                     g->AppendChild(AddNode(tcDe4, "P28", "qNaoFornecida", 1, 14, 1, e.qNaoFornecida));
                     g->AppendChild(AddNode(tcStr, "P29", "uNaoFornecida", 1, 6, 1, e.uNaoFornecida));
                   });
      break;
    case tePerecPerdaRouboFurtoTranspContratAqu:
      autor(true, "P22");
      ItensEstoque(det.get(), d.gPerecimento, "gPerecimento", "HP25", "HP26", [&](TFiscXmlNode* g, const auto& e) {
        g->AppendChild(AddNode(tcDe4, "HP28", "qPerecimento", 1, 15, 1, e.qPerecimento));
        g->AppendChild(AddNode(tcStr, "HP29", "uPerecimento", 1, 6, 1, e.uPerecimento));
      });
      break;
    case teImobilizacaoItem:
      autor(true, "P22");
      ItensEstoque(det.get(), d.gImobilizacao, "gImobilizacao", "HP25", "HP26", [&](TFiscXmlNode* g, const auto& e) {
        g->AppendChild(AddNode(tcDe4, "HP28", "qImobilizado", 1, 15, 1, e.qImobilizado));
        g->AppendChild(AddNode(tcStr, "HP29", "uImobilizado", 1, 6, 1, e.uImobilizado));
      });
      break;
    case teSolicApropCredCombustivel:
      autor(true, "P22");
      ItensEstoque(det.get(), d.gConsumoComb, "gConsumoComb", "HP25", "HP26", [&](TFiscXmlNode* g, const auto& e) {
        g->AppendChild(AddNode(tcDe4, "HP28", "qComb", 1, 15, 1, e.qComb));
        g->AppendChild(AddNode(tcStr, "HP29", "uComb", 1, 6, 1, e.uComb));
      });
      break;
    // Written out by hand because each item may end with a DFeReferenciado group after its stock
    // group.
    case teDestItemConsPessoal: {
      autor(true, "P22");
      for (int i = 0; i < d.gConsumo.Count(); ++i) {
        const auto& c = d.gConsumo.Items(i);
        auto g = CreateElement("gConsumo");
        g->SetAttribute("nItem", std::to_string(c.nItem));
        g->AppendChild(AddNode(tcDe2, "HP25", "vIBS", 1, 15, 1, c.vIBS));
        g->AppendChild(AddNode(tcDe2, "HP26", "vCBS", 1, 15, 1, c.vCBS));
        auto est = CreateElement("gControleEstoque");
        est->AppendChild(AddNode(tcDe4, "HP28", "qConsumo", 1, 15, 1, c.gControleEstoque.qConsumo));
        est->AppendChild(AddNode(tcStr, "HP29", "uConsumo", 1, 6, 1, c.gControleEstoque.uConsumo));
        g->AppendChild(std::move(est));
        // A key made only of blanks counts as absent and the whole group is left out, its nItem
        // included. Trimming is used for the test alone; the tag receives the stored text.
        if (!Aparado(c.DFeReferenciado.chaveAcesso).empty()) {
          auto ref = CreateElement("DFeReferenciado");
          ref->AppendChild(AddNode(tcStr, "HP31", "chaveAcesso", 1, 44, 1, c.DFeReferenciado.chaveAcesso));
          ref->AppendChild(AddNode(tcInt, "HP32", "nItem", 1, 3, 1, c.DFeReferenciado.nItem));
          g->AppendChild(std::move(ref));
        }
        det->AppendChild(std::move(g));
      }
      AlertaMaximo(d.gConsumo.Count(), "gConsumo");
      break;
    }
    case teSolicApropCredPres: {
      autor(true, "P22");
      for (int i = 0; i < d.gCredPres.Count(); ++i) {
        const auto& c = d.gCredPres.Items(i);
        auto g = CreateElement("gCredPresOper");
        g->SetAttribute("nItem", std::to_string(c.nItem));
        g->AppendChild(AddNode(tcDe2, "HP22", "vBCCredPres", 1, 15, 1, c.vBCCredPres));
        g->AppendChild(AddNode(tcStr, "P25a", "cCredPres", 1, 2, 1, cCredPresToStr(c.cCredPres)));
        // Both taxes have the same two fields, so one body serves both, with IBS written before
        // CBS. The pairs hold pointers, which spares copying the groups.
        for (auto [nome, v] : {std::pair{"gIBSCredPres", &c.gIBSCredPres}, std::pair{"gCBSCredPres", &c.gCBSCredPres}}) {
          auto t = CreateElement(nome);
          t->AppendChild(AddNode(tcDe2, "HP28", "pCredPres", 1, 7, 1, v->pCredPres));
          t->AppendChild(AddNode(tcDe2, "HP29", "vCredPres", 1, 15, 1, v->vCredPres));
          g->AppendChild(std::move(t));
        }
        det->AppendChild(std::move(g));
      }
      AlertaMaximo(d.gCredPres.Count(), "gCredPres");
      break;
    }
    default:
      break;
  }
  // Ownership passes to infEvento here, after the last use of det; a field added later than this
  // would dereference an empty pointer.
  inf->AppendChild(std::move(det));
}

// Shared limit of the item lists: 990 entries pass silently, 991 raise one alert, and nothing is
// removed from the XML.
void TEventoNFe::AlertaMaximo(int n, const char* lista) {
  if (n > 990) wAlerta("#1", lista, "", "Número de ocorrências maior que o máximo permitido - Máximo 990");
}

// Two naming schemes. Correction, cancellation and manifestation are named after the batch, so
// idLote 7 with teCCe gives "7-cce.xml"; the types of the second switch are named after the access
// key of the first event.
std::string TEventoNFe::ObterNomeArquivo(TFiscTipoEvento tipo) {
  std::string lote = std::to_string(idLote);
  switch (tipo) {
    case teCCe: return lote + "-cce.xml";
    case teCancelamento: case teCancSubst: return lote + "-can-eve.xml";
    case teManifDestConfirmacao: case teManifDestCiencia: case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      return lote + "-man-des.xml";
    default:
      break;
  }
  const char* suf = nullptr;
  switch (tipo) {
    case teEPECNFe: suf = "-ped-epec.xml"; break;
    case tePedProrrog1: case tePedProrrog2: suf = "-ped-prorr.xml"; break;
    case teCanPedProrrog1: case teCanPedProrrog2: suf = "-can-prorr.xml"; break;
    case teComprEntregaNFe: suf = "-comp-entr.xml"; break;
    case teCancComprEntregaNFe: suf = "-can-entr.xml"; break;
    case teAtorInteressadoNFe: suf = "-ator-inter.xml"; break;
    // A type in neither switch has no file name and throws, so a new event type that needs one
    // must be added to one of them.
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
  // Reads the first event, so for these types the batch must already hold at least one.
  return Evento.Items(0).InfEvento.chNFe + suf;
}

}  // namespace quinvo::nfe
