/*
 * Writes an MDF-e event as XML, reads requests, answers and processed events back, and supplies
 * the texts and file names that go with an event type. Writing runs from GerarXml through
 * Gerar_infEvento, which picks the detail group by type, to Gerar_infPag for payments; its own
 * checks record alerts instead of stopping. Reading runs from LerXMLFromString through
 * TRetEventoMDFe::LerXml, then to LerPedido for the request and a lambda for each answer. Both
 * directions share kDetalhes and the field tables, so a group or field name changed there changes
 * for writer and reader alike.
 */
#include "mdfe/events/event_mdfe.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "mdfe/events/event_tables.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
namespace te = quinvo::mdfe::tabelas_evento;

namespace {

constexpr char kMaxOcorr[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

struct TDescricao {
  TFiscTipoEvento tipo;
  const char* descricao;
};
// These texts go into the request itself: DescEvento looks them up and Gerar_infEvento writes the
// result as descEvento. They are kept without accents, and editing one changes the XML that is
// sent.
constexpr TDescricao kDescricoes[] = {
    {teCCe, "Carta de Correcao"},
    {teCancelamento, "Cancelamento"},
    {teManifDestConfirmacao, "Confirmacao da Operacao"},
    {teManifDestCiencia, "Ciencia da Operacao"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada"},
    {teEncerramento, "Encerramento"},
    {teEPEC, "EPEC"},
    {teEPECNFe, "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor"},
    {teMultiModal, "Registro Multimodal"},
    {teRegistroPassagem, "Registro de Passagem"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado"},
    {teMDFeCancelado2, "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, "CT-e Autorizado"},
    {teMDFeAutorizado, "MDF-e Autorizado"},
    {teMDFeAutorizado2, "MDF-e Autorizado"},
    {teInclusaoDFe, "Inclusao DF-e"},
    {tePagamentoOperacao, "Pagamento Operacao MDF-e"},
    {teEncerramentoFisco, "Encerramento Fisco"},
    {teConfirmaServMDFe, "Confirmacao Servico Transporte"},
    {teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe"},
};

// Names for display, kept apart from kDescricoes because they carry accents and capitals that the
// XML text does not. DescricaoTipoEvento returns an empty text for a type without a row.
constexpr TDescricao kNomesImpressos[] = {
    {teCancelamento, "CANCELAMENTO DO MDF-e"},
    {teEncerramento, "ENCERRAMENTO"},
    {teInclusaoCondutor, "INCLUSAO CONDUTOR"},
    {teCCe, "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teEPEC, "EPEC"},
    {teEPECNFe, "EPEC"},
    {teMultiModal, "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "REGISTRO DE PASSAGEM BRId"},
    {teMDFeCancelado, "MDF-e Cancelado"},
    {teMDFeAutorizado, "MDF-e Autorizado"},
    {teCTeAutorizado, "CT-e Autorizado"},
    {teCTeCancelado, "CT-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA"},
    {teManifDestConfirmacao, "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "OPERAÇÃO NÃO REALIZADA"},
};

// The detail element of each MDF-e event type and the file suffix of its request.
struct TDetalhe {
  TFiscTipoEvento tipo;
  const char* grupo;
  const char* sufixo;
};
// One row here makes a type known to three places: Gerar_infEvento writes its group, LerPedido
// finds the group again and ObterNomeArquivo takes the suffix. Suffixes may repeat, as
// "-inc-eve.xml" does for a driver and for a document inclusion, so a file name alone does not
// tell the type.
constexpr TDetalhe kDetalhes[] = {
    {teCancelamento, "evCancMDFe", "-can-eve.xml"},
    {teEncerramento, "evEncMDFe", "-ped-eve.xml"},
    {teInclusaoCondutor, "evIncCondutorMDFe", "-inc-eve.xml"},
    {teInclusaoDFe, "evIncDFeMDFe", "-inc-eve.xml"},
    {tePagamentoOperacao, "evPagtoOperMDFe", "-pag-eve.xml"},
    {teConfirmaServMDFe, "evConfirmaServMDFe", "-ser-eve.xml"},
    {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "-alt-eve.xml"},
};
// Returns a pointer into the static table, valid for the whole run, or null for a type that has no
// row; callers must test it.
const TDetalhe* Detalhe(TFiscTipoEvento t) {
  for (const auto& d : kDetalhes)
    if (d.tipo == t) return &d;
  return nullptr;
}

// Drops CR and LF without putting a space in their place, so "ab\r\ncd" becomes "abcd".
std::string RemoverQuebras(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

int TInfEvento::cOrgao() const {
  // Zero doubles as "not set", so an organ code of 0 cannot be stored as such; it leads to the key
  // instead. A key starting with "35" then gives 3 * 10 + 5 = 35. The casts below are needed
  // because isdigit is undefined for negative char values.
  if (FcOrgao != 0) return FcOrgao;
  if (chMDFe.size() < 2 || !std::isdigit(static_cast<unsigned char>(chMDFe[0])) ||
      !std::isdigit(static_cast<unsigned char>(chMDFe[1])))
    return 0;
  return (chMDFe[0] - '0') * 10 + (chMDFe[1] - '0');
}

std::string TInfEvento::DescEvento() const {
  for (const auto& d : kDescricoes)
    if (d.tipo == tpEvento) return d.descricao;
  return {};
}

std::string TInfEvento::TipoEvento() const { return TipoEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TFiscTipoEvento tipo) {
  for (const auto& d : kNomesImpressos)
    if (d.tipo == tipo) return d.descricao;
  return {};
}

TEventoMDFe::TEventoMDFe() = default;

std::unique_ptr<TFiscXmlWriterOptions> TEventoMDFe::CreateOptions() const {
  return std::make_unique<TFiscXmlWriterOptions>();
}

bool TEventoMDFe::GerarXml() {
  // Alerts and document are emptied first, so a second call on the same object does not mix with
  // the result of the first.
  ListaDeAlertas().Clear();
  Document().Clear();
  auto& item = Evento.Items(0);
  auto raiz = Document().CreateElement("eventoMDFe", kNamespaceMDFe);
  raiz->SetAttribute("versao", Versao);
  raiz->AppendChild(Gerar_infEvento(item.InfEvento));
  // An event without a signature URI goes out unsigned. When there is one, Signature becomes a
  // sibling after infEvento, not a child of it.
  if (!item.signature.URI.empty()) raiz->AppendChild(GerarSignature(item.signature));
  Document().SetRoot(std::move(raiz));
  XmlEnvio = RemoverQuebras(Document().Xml());
  return true;
}

dfe::TFiscXmlNodePtr TEventoMDFe::Gerar_infEvento(TInfEvento& ev) {
  char seq[16];
  std::snprintf(seq, sizeof seq, "%.2d", ev.nSeqEvento);
  // The identifier is "ID", the six-digit type, the key without its prefix and the sequence padded
  // to two digits: 2 + 6 + 44 + 2 = 54 characters, the length checked below. Sequence 1 ends it in
  // "01". It is stored in the event as well, which is why the parameter is not const.
  ev.Id = "ID" + ev.TipoEvento() + RemoverPrefixoChave(ev.chMDFe) + seq;
  auto e = CreateElement("infEvento");
  e->SetAttribute("Id", ev.Id);
  if (ev.Id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");
  e->AppendChild(AddNode(tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao(), ""));
  e->AppendChild(AddNode(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(ev.tpAmb), "Identificação do Ambiente"));

  std::string autor = tx::LetrasENumerosMaiusculas(ev.CNPJCPF);
  // An event without an author takes the one held in its key.
  if (autor.empty()) autor = ExtrairCNPJCPFChaveAcesso(ev.chMDFe);
  // Series 910-969 are issued by persons: the 14 characters hold their CPF.
  const int serie = ExtrairSerieChaveAcesso(ev.chMDFe);
  // Cutting the first three of 14 characters leaves 11, so 00012345678909 becomes 12345678909 and
  // the length test that follows sends it to the CPF branch. Both ends of the series range count.
  if (autor.size() == 14 && serie >= 910 && serie <= 969) autor = autor.substr(3);
  // Length alone decides the element: 14 characters make a CNPJ, any other length goes out as CPF
  // and has to pass the CPF check there. A failed check adds an alert and the element stays in the
  // document.
  if (autor.size() == 14) {
    e->AppendChild(AddNode(tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)"));
    if (!EhCNPJValido(autor)) wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  } else {
    e->AppendChild(AddNode(tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF"));
    if (!EhCPFValido(autor)) wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
  }
  e->AppendChild(AddNode(tcStr, "HP12", "chMDFe", 44, 44, 1, ev.chMDFe, "Chave do DFe"));
  if (!ValidarChaveAcesso(ev.chMDFe)) wAlerta("HP12", "chMDFe", "Chave do DFe", "Chave de MDF-e inválida");
  std::string dh = tx::FormatarDataHora(ev.dhEvento, "yyyy-mm-ddThh:nn:ss");
  // Only version "3.00" carries a UTC offset, hence the wider limit of 50 for dhEvento; other
  // versions write the bare local time with a limit of 25.
  const bool comFuso = Versao == "3.00";
  // An event read from a document goes back with the offset it was read with.
  if (comFuso)
    dh += ev.dhEventoFuso.empty() ? FiscUtil::DateTime::FusoHorarioDaUF(CodigoUFToUF(ev.cOrgao()), ev.dhEvento)
                                  : ev.dhEventoFuso;
  e->AppendChild(AddNode(tcStr, "HP13", "dhEvento", 1, comFuso ? 50 : 25, 1, dh, ""));
  const std::string codigo = ev.TipoEvento();
  // The test for an empty code matters because stoll throws on an empty text; such a type is
  // written as 0.
  e->AppendChild(AddNode(tcInt, "HP14", "tpEvento", 6, 6, 1, codigo.empty() ? 0LL : std::stoll(codigo), ""));
  // nSeqEvento has to follow tpEvento, so it is written here and not with the earlier fields.
  grupo::Escrever(*this, e.get(), te::kSequencia, ev);

  auto det = CreateElement("detEvento");
  det->SetAttribute("versaoEvento", Versao);
  // A type without a row in kDetalhes leaves detEvento with its version attribute and no content.
  if (const TDetalhe* d = Detalhe(ev.tpEvento)) {
    const TDetEvento& de = ev.detEvento;
    auto g = CreateElement(d->grupo);
    g->AppendChild(AddNode(tcStr, "EP02", "descEvento", 4, 60, 1, ev.DescEvento(), ""));
    switch (ev.tpEvento) {
      case teCancelamento: grupo::Escrever(*this, g.get(), te::kCancelamento, de); break;
      case teEncerramento:
        grupo::Escrever(*this, g.get(), te::kEncerramento, de);
        // Written only for a yes; its absence means no, and LerPedido relies on that by leaving
        // the default tiNao in place.
        if (de.indEncPorTerceiro == tiSim)
          g->AppendChild(AddNode(tcStr, "EP07", "indEncPorTerceiro", 1, 1, 1, "1", ""));
        break;
      case teInclusaoCondutor: {
        // Name and CPF sit one level deeper than the other details, in a condutor element of their
        // own.
        auto c = CreateElement("condutor");
        grupo::Escrever(*this, c.get(), te::kCondutor, de);
        g->AppendChild(std::move(c));
        break;
      }
      case teInclusaoDFe:
        grupo::Escrever(*this, g.get(), te::kCarregamento, de);
        for (const auto& doc : de.infDoc) {
          auto x = CreateElement("infDoc");
          grupo::Escrever(*this, x.get(), te::kInfDoc, doc);
          g->AppendChild(std::move(x));
        }
        // The limit does not cut the list: 990 documents pass silently, 991 are all written and
        // raise one alert. The explicit std::string is needed because two C strings cannot be
        // joined with +.
        if (de.infDoc.Count() > 990) wAlerta("#1", "infDoc", "", std::string(kMaxOcorr) + "990");
        break;
      // Order matters here: protocol first, then the trips, then the payments. The alteration
      // event further down has the same layout without infViagens.
      case tePagamentoOperacao: {
        grupo::Escrever(*this, g.get(), te::kProtocolo, de);
        auto v = CreateElement("infViagens");
        grupo::Escrever(*this, v.get(), te::kInfViagens, de.infViagens);
        g->AppendChild(std::move(v));
        Gerar_infPag(g.get(), de.infPag);
        break;
      }
      case teAlteracaoPagtoServMDFe:
        grupo::Escrever(*this, g.get(), te::kProtocolo, de);
        Gerar_infPag(g.get(), de.infPag);
        break;
      // Of the types now in kDetalhes only teConfirmaServMDFe gets here. A row added there without
      // a case of its own is written with the protocol number alone.
      default: grupo::Escrever(*this, g.get(), te::kProtocolo, de); break;
    }
    det->AppendChild(std::move(g));
  }
  e->AppendChild(std::move(det));
  return e;
}

// Appends one infPag per payment to the parent. The steps follow the element order of the group,
// which is why the fields of one payment are spread over several small tables with lists and
// choices between them.
void TEventoMDFe::Gerar_infPag(dfe::TFiscXmlNode* pai, const TinfPagCollection& pagamentos) {
  auto ocorrencias = [&](int n, const char* tag) {
    if (n > 990) wAlerta("#1", tag, "", std::string(kMaxOcorr) + "990");
  };
  for (const auto& p : pagamentos) {
    auto e = CreateElement("infPag");
    grupo::Escrever(*this, e.get(), te::kPagNome, p);
    // Identifies the payee in one way only; a foreign identifier wins over CNPJCPF when both are
    // filled.
    if (!p.idEstrangeiro.empty())
      grupo::Escrever(*this, e.get(), te::kPagEstrangeiro, p);
    else
      e->AppendChild(AddNodeCNPJCPF("EP11", "EP12", p.CNPJCPF));
    for (const auto& c : p.Comp) {
      auto x = CreateElement("Comp");
      grupo::Escrever(*this, x.get(), te::kPagComp, c);
      e->AppendChild(std::move(x));
    }
    ocorrencias(p.Comp.Count(), "Comp");
    grupo::Escrever(*this, e.get(), te::kPagContrato, p);
    if (p.indAntecipaAdiant == tiSim) e->AppendChild(AddNode(tcStr, "HP08", "indAntecipaAdiant", 1, 1, 1, "1", ""));
    // Instalments are written only for payment by term. Entries left in infPrazo under another
    // indPag are ignored, also in the count.
    if (p.indPag == ipPrazo) {
      for (const auto& pr : p.infPrazo) {
        auto x = CreateElement("infPrazo");
        grupo::Escrever(*this, x.get(), te::kPagPrazo, pr);
        e->AppendChild(std::move(x));
      }
      ocorrencias(p.infPrazo.Count(), "infPrazo");
    }
    grupo::Escrever(*this, e.get(), te::kPagAntecip, p);
    auto b = CreateElement("infBanc");
    const auto& banco = p.infBanc;
    // Exactly one way of payment is written: PIX first, then CNPJIPEF, otherwise bank and branch,
    // even if these are empty. The slices pick rows of kPagBanco by position: row 0, row 1, and
    // rows 2 to the end. Reordering that table without changing these numbers would write the
    // wrong fields.
    if (!banco.PIX.empty())
      grupo::Escrever(*this, b.get(), te::kPagBanco.first(1), banco);
    else if (!banco.CNPJIPEF.empty())
      grupo::Escrever(*this, b.get(), te::kPagBanco.subspan(1, 1), banco);
    else
      grupo::Escrever(*this, b.get(), te::kPagBanco.subspan(2), banco);
    e->AppendChild(std::move(b));
    pai->AppendChild(std::move(e));
  }
  ocorrencias(pagamentos.Count(), "infPag");
}

std::string TEventoMDFe::ObterNomeArquivo(TFiscTipoEvento tipo) {
  const TDetalhe* d = Detalhe(tipo);
  // EventoException derives from EFiscMDFeException, so a handler for either one catches it.
  if (!d) throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  return RemoverPrefixoChave(Evento.Items(0).InfEvento.chMDFe) + d->sufixo;
}

bool TEventoMDFe::LerXML(const std::string& caminhoArquivo) {
  // Binary mode keeps the bytes as they are on disk, without newline translation, so the text kept
  // in the item's XML matches the file.
  std::ifstream in(caminhoArquivo, std::ios::binary);
  if (!in) throw EFiscMDFeException("Arquivo não encontrado: " + caminhoArquivo);
  return LerXMLFromString(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

bool TEventoMDFe::LerXMLFromString(const std::string& xml) {
  // A fresh reader for each text: LerXml appends to its lists and does not clear them, so a reused
  // one would still hold earlier answers.
  TRetEventoMDFe r;
  r.XmlRetorno = xml;
  const bool ok = r.LerXml();
  // The item is appended whatever the result, so after false the list still has one more entry,
  // holding the raw text and whatever was read before the failure. Callers have to look at the
  // return value.
  auto& item = Evento.New();
  item.XML = xml;
  item.InfEvento = r.InfEvento;
  item.signature = r.signature;
  // Keeps the first answer only; a text with several loses the others here, though TRetEventoMDFe
  // holds them all.
  if (r.retEvento.Count() > 0) item.RetInfEvento = r.retEvento[0].RetInfEvento;
  return ok;
}

// ---- the answer ----

namespace {

using XNode = TFiscXmlNode;
// Passes a null node through as null, so lookups can be chained over elements that may be absent.
const XNode* Filho(const XNode* n, std::string_view t) { return n ? n->Childrens().FindAnyNs(t) : nullptr; }
std::string Txt(const XNode* n, std::string_view t) { return ObterConteudoTag(Filho(n, t), tcStr).AsString(); }
int Int(const XNode* n, std::string_view t) { return ObterConteudoTag(Filho(n, t), tcInt).AsInteger(); }
std::string Atributo(const XNode* n, std::string_view nome) {
  return ObterConteudoAtributo(n ? n->Attributes().Items(nome) : nullptr);
}
// Appends a new entry to the list for each matching child and lets the callback fill it. The node
// is used without a null test, so callers pass one they have already checked.
template <class L, class F>
void Cada(const XNode* n, std::string_view tag, L& lista, F&& ler) {
  for (const XNode* c : n->Childrens().FindAllAnyNs(tag)) ler(c, lista.New());
}

void LerPagamento(const XNode* n, TinfPagCollectionItem& p) {
  grupo::Ler(n, te::kPagNome, p);
  grupo::Ler(n, te::kPagEstrangeiro, p);
  p.CNPJCPF = Txt(n, "CNPJ");
  if (p.CNPJCPF.empty()) p.CNPJCPF = Txt(n, "CPF");
  grupo::Ler(n, te::kPagContrato, p);
  const std::string antecipa = Txt(n, "indAntecipaAdiant");
  // Converted only when the element is there, so an absent one leaves the field at its default.
  if (!antecipa.empty()) p.indAntecipaAdiant = StrToIndicador(antecipa);
  grupo::Ler(n, te::kPagAntecip, p);
  Cada(n, "Comp", p.Comp, [](const XNode* c, TCompCollectionItem& i) { grupo::Ler(c, te::kPagComp, i); });
  // Depends on indPag, which the kPagContrato table has just filled. Moving this above that read
  // would test the default value instead.
  if (p.indPag == ipPrazo)
    Cada(n, "infPrazo", p.infPrazo, [](const XNode* c, TInfPrazoCollectionItem& i) { grupo::Ler(c, te::kPagPrazo, i); });
  // Uses the whole table where the writer uses a slice, because the reader cannot know beforehand
  // which of the three ways was written.
  if (const XNode* b = Filho(n, "infBanc")) grupo::Ler(b, te::kPagBanco, p.infBanc);
}

void LerPedido(const XNode* inf, TInfEvento& ev) {
  if (!inf) return;
  ev.Id = Atributo(inf, "Id");
  ev.SetcOrgao(Int(inf, "cOrgao"));
  ev.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
  ev.CNPJCPF = ObterCNPJCPF(inf);
  ev.chMDFe = Txt(inf, "chMDFe");
  ev.dhEvento = ObterConteudoTag(Filho(inf, "dhEvento"), tcDatHor).AsDateTime();
  // The same text is read a second time for its offset, which Gerar_infEvento uses when the event
  // is written again.
  ev.dhEventoFuso = FiscUtil::DateTime::FusoDoTexto(Txt(inf, "dhEvento"));
  bool ok = false;
  ev.tpEvento = StrToTipoEvento(ok, Txt(inf, "tpEvento"));
  grupo::Ler(inf, te::kSequencia, ev);
  ev.versaoEvento = Txt(inf, "verEvento");
  const XNode* det = Filho(inf, "detEvento");
  if (!det) return;
  // The attribute of detEvento replaces the value taken from verEvento, which therefore counts
  // only when detEvento is missing.
  ev.versaoEvento = Atributo(det, "versaoEvento");
  const TDetalhe* d = Detalhe(ev.tpEvento);
  // The group is sought under the name belonging to tpEvento, so the type must be read first. With
  // an unlisted type or a missing group the header fields stay filled and the details keep their
  // defaults.
  const XNode* g = d ? Filho(det, d->grupo) : nullptr;
  if (!g) return;
  auto& de = ev.detEvento;
  grupo::Ler(g, te::kDetalheLeitura, de);
  if (const XNode* c = Filho(g, "condutor")) grupo::Ler(c, te::kCondutor, de);
  if (Txt(g, "indEncPorTerceiro") == "1") de.indEncPorTerceiro = tiSim;
  if (const XNode* v = Filho(g, "infViagens")) grupo::Ler(v, te::kInfViagens, de.infViagens);
  Cada(g, "infDoc", de.infDoc, [](const XNode* c, TInfDocCollectionItem& i) { grupo::Ler(c, te::kInfDoc, i); });
  Cada(g, "infPag", de.infPag, LerPagamento);
}

}  // namespace

bool TRetEventoMDFe::LerXml() {
  if (XmlRetorno.empty()) return false;
  // Any exception ends as false, whether from the parser or from a code conversion. Fields filled
  // before it keep their values.
  try {
    TFiscXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const XNode* raiz = doc.Root();
    if (!raiz) return false;
    const std::string nome = raiz->LocalName();
    // Adds one entry per answer and copies its environment, status and reason to the reader
    // itself. With several answers the last one stays there: cStat 135 followed by 136 leaves 136,
    // while retEvento holds both.
    auto resposta = [&](const XNode* inf) {
      auto& r = retEvento.New().RetInfEvento;
      r.XML = inf->OuterXml();
      r.Id = Atributo(inf, "Id");
      grupo::Ler(inf, te::kResposta, r);
      tpAmb = r.tpAmb;
      cStat = r.cStat;
      xMotivo = r.xMotivo;
    };
    if (nome == "procEventoMDFe") {
      versao = Atributo(raiz, "versao");
      const XNode* ev = Filho(raiz, "eventoMDFe");
      // The request inside a processed event may be named eventoMDFe or evento. Its absence is a
      // failure, whereas a missing retEventoMDFe merely leaves retEvento empty.
      if (!ev) ev = Filho(raiz, "evento");
      if (!ev) return false;
      LerPedido(Filho(ev, "infEvento"), InfEvento);
      LerSignature(Filho(ev, "Signature"), signature);
      if (const XNode* ret = Filho(raiz, "retEventoMDFe"))
        for (const XNode* inf : ret->Childrens().FindAllAnyNs("infEvento")) resposta(inf);
    }
    if (nome == "retEventoMDFe")
      for (const XNode* inf : raiz->Childrens().FindAllAnyNs("infEvento")) resposta(inf);
    // A bare request fills InfEvento and leaves retEvento empty. True says that the text was
    // parsed, not that an answer was found.
    if (nome == "eventoMDFe" || nome == "evento") LerPedido(Filho(raiz, "infEvento"), InfEvento);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quinvo::mdfe
