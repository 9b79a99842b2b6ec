/*
 * Describes, as constant tables, the fields of each kind of NF-e event and of the service's
 * answers, so that generic code can write, check and read them. Each row ties an XML tag to a
 * member or a computing function, with its id, length limits and number of occurrences. A writer
 * asks DetalheDoEvento for the author and detail tables of an event type, and takes the frame,
 * payment and item-list tables from the accessors at the end. Reading mostly goes through separate
 * tables whose rows store into members and write nothing. The tables hold no changing state, but
 * row order matters where one row overrides another or a table is cut short.
 */
#include "nfe/events/event_tables.h"

#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfe/codes/conversions.h"
#include "nfe/events/event_answer.h"
#include "platform/base/text.h"

namespace quinvo::nfe::eventos {

using namespace dfe;
using grupo::Campo;
using grupo::TCampo;

namespace {

// A field whose value the writer computes from the group (codes, stamped
// times, fixed values); the reader reads it by hand.
template <class G, auto Valor>
constexpr TCampo Calculado(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencias,
                           const char* descricao = "") {
  // Valor is a template argument, so the writing lambda captures nothing and needs only the group
  // pointer. The cast back from void* to G is not checked: a table built for one group type must
  // be handed an object of exactly that type. The reading lambda is empty, so running such a row
  // over a document leaves the group as it was.
  return grupo::detalhe::Montar(
      tipo, id, tag, min, max, ocorrencias, descricao, 0,
      [](const void* g) { return grupo::detalhe::ParaVariante(Valor(*static_cast<const G*>(g))); },
      [](void*, std::string_view, TFiscTipoCampo) {});
}

// Times of the detail carry the offset of the author's state; those of a
// delivery failure the offset of its UF.
// A time read from an event goes back with the offset it was read with.
std::string CarimboUF(TDateTime d, const std::string& fusoLido, const std::string& uf) {
  // An offset kept from reading wins over the state's own, so an event read with -04:00 is written
  // with -04:00 even where the state uses -03:00. With no offset kept, it is looked up for the
  // state and the date d together, so d must be set before the event is written.
  const std::string& fuso = fusoLido.empty() ? FiscUtil::DateTime::FusoHorarioDaUF(uf, d) : fusoLido;
  return FiscUtil::DateTime::DateTimeToISOComFuso(d, fuso);
}
// Takes the numeric state code, turns it into the abbreviation CarimboUF expects (35 becomes SP)
// and hands over the rest unchanged. The code matters only when fusoLido is empty.
std::string Carimbo(TDateTime d, const std::string& fusoLido, int cUF) {
  return CarimboUF(d, fusoLido, CodigoUFToUF(cUF));
}

// The frame of infEvento: the fields before the author's CNPJ or CPF, the
// key, and the fields after it up to verEvento (the choice, the checks of the
// document and key and the writer's version stay in the writer).
using I = TInfEvento;
// The body code comes from a method of the event, not from a plain member, so no Campo can bind
// it. DhEvento calls the same method, which keeps the offset of the event's time in step with the
// cOrgao written beside it.
long long COrgao(const I& e) { return e.cOrgao(); }
std::string TpAmb(const I& e) { return std::string(TipoAmbienteToStr(e.tpAmb)); }
std::string DhEvento(const I& e) { return Carimbo(e.dhEvento, e.dhEventoFuso, e.cOrgao()); }
// The six-digit code is asked of the event as text, while reading goes the other way through the
// TipoEvento function further down, which works on the enum.
std::string TpEvento(const I& e) { return e.TipoEvento(); }
constexpr TCampo kInfEventoInicio[] = {
    Calculado<I, COrgao>(tcInt, "HP08", "cOrgao", 1, 2, 1),
    Calculado<I, TpAmb>(tcStr, "HP09", "tpAmb", 1, 1, 1, "Identificação do Ambiente"),
};
constexpr TCampo kInfEventoChave[] = {Campo<&I::chNFe>(tcStr, "HP12", "chNFe", 44, 44, 1, "Chave do DFe")};
constexpr TCampo kInfEventoTipo[] = {
    Calculado<I, DhEvento>(tcStr, "HP13", "dhEvento", 1, 50, 1),
    Calculado<I, TpEvento>(tcInt, "HP14", "tpEvento", 6, 6, 1),
    Campo<&I::nSeqEvento>(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ""),
};

using D = TDetEvento;
// Ignores the group and gives a constant. It fills tpAutor in kTpAutorEmitente and indQuitacao in
// kPagIntegLibCredPres, so a different tpAutor set in the detail has no effect on events that use
// kAutorEmitente.
std::string Um(const D&) { return "1"; }
// Read through the getter to match kLeituraCondUso, which stores through the setter; binding the
// member directly would bypass both.
std::string CondUso(const D& d) { return d.xCondUso(); }
std::string TpAutor(const D& d) { return std::string(TipoAutorToStr(d.tpAutor)); }
// The offset follows cOrgaoAutor, the author's state code in the detail, and not the cOrgao of the
// event's frame. The two can differ, so cOrgaoAutor must be filled for the times of the detail
// even when the frame is complete.
std::string DhEmi(const D& d) { return Carimbo(d.dhEmi, d.dhEmiFuso, d.cOrgaoAutor); }
std::string TpNF(const D& d) { return std::string(TipoNFeToStr(d.tpNF)); }
std::string DhEntrega(const D& d) { return Carimbo(d.dhEntrega, d.dhEntregaFuso, d.cOrgaoAutor); }
std::string DhHashComprovante(const D& d) { return Carimbo(d.dhHashComprovante, d.dhHashComprovanteFuso, d.cOrgaoAutor); }
// Uses the detail's UF, since the failed delivery is timed where it happened. UF has to be set
// before writing unless the event was read with its offset. There is no test for a zero time here,
// because dhTentativaEntrega is a required field.
std::string DhTentativa(const D& d) { return CarimboUF(d.dhTentativaEntrega, d.dhTentativaEntregaFuso, d.UF); }
// Optional: three digits when there was an attempt number.
std::string NTentativa(const D& d) {
  // Attempt 7 is written as 007, which meets the fixed length of three in kInsucessoEntrega. Zero
  // or a negative number gives empty text, and the row's occurrence of 0 lets the field be left
  // out.
  return d.nTentativa > 0 ? text::PadLeft(std::to_string(d.nTentativa), 3) : std::string();
}
std::string TpMotivo(const D& d) { return std::string(tpMotivoToStr(d.tpMotivo)); }
// Optional: the reason's text only for the "other" reason.
std::string XJustMotivo(const D& d) { return d.tpMotivo == TtpMotivo::tmOutro ? d.xJustMotivo : std::string(); }
std::string DhHashTentativa(const D& d) {
  // A zero time means not informed and becomes empty text for an optional field. Without this test
  // the zero value would be stamped as if it were a real date.
  return d.dhHashTentativaEntrega != TDateTime{} ? CarimboUF(d.dhHashTentativaEntrega, d.dhHashTentativaEntregaFuso, d.UF) : std::string();
}

// Author fields.
constexpr TCampo kCOrgaoAutor = Campo<&D::cOrgaoAutor>(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, "");
// Same member and limits as kCOrgaoAutor; only the id changes, so a new limit has to be set in
// both.
constexpr TCampo kCOrgaoAutorP = Campo<&D::cOrgaoAutor>(tcInt, "P20", "cOrgaoAutor", 1, 2, 1, "");
constexpr TCampo kTpAutor = Calculado<D, TpAutor>(tcStr, "HP21", "tpAutor", 1, 1, 1);
constexpr TCampo kTpAutorEmitente = Calculado<D, Um>(tcStr, "HP21", "tpAutor", 1, 1, 1);

// The sender is the author in these events, hence the fixed tpAutor. Cancellation by substitution,
// proof of delivery, its cancellation and EPEC share this block.
constexpr TCampo kAutorEmitente[] = {kCOrgaoAutor, kTpAutorEmitente,
                                     Campo<&D::verAplic>(tcStr, "HP22", "verAplic", 1, 20, 1, "")};
// Differs from kAutorEmitente only in tpAutor, which here comes from the detail. The
// interested-party event uses it, since its author is not fixed.
constexpr TCampo kAutorInformado[] = {kCOrgaoAutor, kTpAutor,
                                      Campo<&D::verAplic>(tcStr, "HP22", "verAplic", 1, 20, 1, "")};
// The tax-reform events and the payment link.
constexpr TCampo kAutorRTC[] = {kCOrgaoAutor, kTpAutor, Campo<&D::verAplic>(tcStr, "P22", "verAplic", 1, 20, 1, "")};
// The same fields under the P ids of the supplier-side events and the succession manifestations.
constexpr TCampo kAutorRTCP[] = {kCOrgaoAutorP, Calculado<D, TpAutor>(tcStr, "P21", "tpAutor", 1, 1, 1),
                                 Campo<&D::verAplic>(tcStr, "P22", "verAplic", 1, 20, 1, "")};

constexpr TCampo kCCe[] = {
    Campo<&D::xCorrecao>(tcStr, "HP20", "xCorrecao", 15, 1000, 1, ""),
    Calculado<D, CondUso>(tcStr, "HP20a", "xCondUso", 1, 5000, 1),
};
constexpr TCampo kCancelamento[] = {
    Campo<&D::nProt>(tcStr, "HP20", "nProt", 15, 17, 1, ""),
    Campo<&D::xJust>(tcStr, "HP21", "xJust", 15, 255, 1, ""),
};
// The ids go on from HP23 because kAutorEmitente takes HP20 to HP22 in front of this table.
// kCancelamento has no author block, so the same nProt and xJust start at HP20 there.
constexpr TCampo kCancSubst[] = {
    Campo<&D::nProt>(tcStr, "HP23", "nProt", 15, 17, 1, ""),
    Campo<&D::xJust>(tcStr, "HP24", "xJust", 15, 255, 1, ""),
    Campo<&D::chNFeRef>(tcStr, "HP25", "chNFeRef", 44, 44, 1, "Chave do DFe"),
};
// The justification has occurrence 0 and may be missing, while kOperNaoRealizada below asks for
// the same field with occurrence 1. The two tables must stay apart for that reason.
constexpr TCampo kDesconhecimento[] = {Campo<&D::xJust>(tcStr, "HP20", "xJust", 15, 255, 0, "")};
constexpr TCampo kOperNaoRealizada[] = {Campo<&D::xJust>(tcStr, "HP20", "xJust", 15, 255, 1, "")};
// Both times have a fixed length of 25: ten characters of date, the T, eight of time and six of
// offset. Longitude is allowed one character more than latitude, which fits the longest values
// with six decimals: -90.000000 has ten characters and -180.000000 has eleven.
constexpr TCampo kComprEntrega[] = {
    Calculado<D, DhEntrega>(tcStr, "HP23", "dhEntrega", 25, 25, 1, "Data de emissão"),
    Campo<&D::nDoc>(tcStr, "HP24", "nDoc", 2, 20, 1, ""),
    Campo<&D::xNome>(tcStr, "HP25", "xNome", 2, 60, 1, ""),
    Campo<&D::latGPS>(tcDe6, "HP26", "latGPS", 1, 10, 0, ""),
    Campo<&D::longGPS>(tcDe6, "HP27", "longGPS", 1, 11, 0, ""),
    Campo<&D::hashComprovante>(tcStr, "HP28", "hashComprovante", 28, 28, 1, ""),
    Calculado<D, DhHashComprovante>(tcStr, "HP29", "dhHashComprovante", 25, 25, 1, "Data de emissão"),
};
constexpr TCampo kNProtEventoHP23[] = {Campo<&D::nProtEvento>(tcStr, "HP23", "nProtEvento", 15, 17, 1, "")};
// This author block has no tpAutor, so verAplic moves up to P21. It serves both the failed
// delivery and its cancellation.
constexpr TCampo kAutorInsucesso[] = {kCOrgaoAutorP, Campo<&D::verAplic>(tcStr, "P21", "verAplic", 1, 20, 1, "")};
// The reason code is required, while its text depends on it: XJustMotivo drops any text left in
// the detail unless the reason is tmOutro. The limit of 25 to 250 characters therefore concerns
// only that reason.
constexpr TCampo kInsucessoEntrega[] = {
    Calculado<D, DhTentativa>(tcStr, "P30", "dhTentativaEntrega", 1, 50, 1),
    Calculado<D, NTentativa>(tcStr, "P31", "nTentativa", 3, 3, 0),
    Calculado<D, TpMotivo>(tcStr, "P32", "tpMotivo", 1, 1, 1),
    Calculado<D, XJustMotivo>(tcStr, "P33", "xJustMotivo", 25, 250, 0),
    Campo<&D::latGPS>(tcDe6, "P34", "latGPS", 1, 10, 0, ""),
    Campo<&D::longGPS>(tcDe6, "P35", "longGPS", 1, 11, 0, ""),
    Campo<&D::hashTentativaEntrega>(tcStr, "P36", "hashTentativaEntrega", 20, 20, 1, ""),
    Calculado<D, DhHashTentativa>(tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0),
};
// Only the first part of the EPEC detail. The recipient and the totals have tables of their own,
// since they are written conditionally or in pieces that a single run of rows cannot express.
constexpr TCampo kEPEC[] = {
    Calculado<D, DhEmi>(tcStr, "HP23", "dhEmi", 1, 50, 1),
    Calculado<D, TpNF>(tcStr, "HP24", "tpNF", 1, 1, 1),
    Campo<&D::IE>(tcStr, "HP25", "IE", 2, 14, 1, ""),
};
constexpr TCampo kPedProrrog[] = {Campo<&D::nProt>(tcStr, "HP20", "nProt", 15, 17, 1, "")};
constexpr TCampo kCanPedProrrog[] = {
    Campo<&D::idPedidoCancelado>(tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, ""),
    Campo<&D::nProt>(tcStr, "HP21", "nProt", 15, 17, 1, ""),
};
constexpr TCampo kConcFinanceira[] = {Campo<&D::verAplic>(tcStr, "P20", "verAplic", 1, 20, 1, "")};
constexpr TCampo kCancConcFinanceira[] = {
    Campo<&D::verAplic>(tcStr, "P22", "verAplic", 1, 20, 1, ""),
    Campo<&D::nProtEvento>(tcStr, "P23", "nProtEvento", 15, 17, 1, ""),
};
constexpr TCampo kVinculoPgto[] = {Campo<&D::nProt>(tcStr, "HP23", "nProt", 15, 17, 1, "")};
// Carries its author fields itself, because the order is state, application version, cancelled
// event type and protocol, with no tpAutor. Its row in kDetalhes therefore has kNenhum as author;
// adding a shared author block there would write cOrgaoAutor and verAplic twice.
constexpr TCampo kCancGenerico[] = {
    kCOrgaoAutor,
    Campo<&D::verAplic>(tcStr, "P21", "verAplic", 1, 20, 1, ""),
    Campo<&D::tpEventoAut>(tcStr, "HP22", "tpEventoAut", 6, 6, 1, ""),
    Campo<&D::nProtEvento>(tcStr, "HP23", "nProtEvento", 15, 17, 1, ""),
};
constexpr TCampo kPagIntegLibCredPres[] = {Calculado<D, Um>(tcStr, "P23", "indQuitacao", 1, 1, 1)};
constexpr TCampo kAtualizacaoPrevisao[] = {Campo<&D::dPrevEntrega>(tcDat, "P23", "dPrevEntrega", 10, 10, 1, "")};
// An unknown acceptance code fails the reading.
constexpr TCampo kAceitacao[] = {
    grupo::CampoCodigo<&D::indAceitacao, &IndAceitacaoToStr, &StrToIndAceitacao>(tcStr, "P23", "indAceitacao", 1, 1, 1,
                                                                                 "")};

// Pairs an event type with its two field tables: first the author block, then the fields of the
// detail that follow it.
struct TLinha {
  TFiscTipoEvento tipo;
  TDetalheEvento detalhe;
};
constexpr Campos kNenhum{};
// Each type has one row, so the order of the rows does not change a result. kNenhum in first place
// means that the detail has no separate author block. In second place it means that no simple
// fields follow, and the rest of the detail, such as the item lists or the authorisation, comes
// from the other accessors. A new event type needs a row here, or DetalheDoEvento gives it empty
// tables.
const TLinha kDetalhes[] = {
    {teCCe, {kNenhum, kCCe}},
    {teCancelamento, {kNenhum, kCancelamento}},
    {teCancSubst, {kAutorEmitente, kCancSubst}},
    {teManifDestDesconhecimento, {kNenhum, kDesconhecimento}},
    {teManifDestOperNaoRealizada, {kNenhum, kOperNaoRealizada}},
    {teComprEntregaNFe, {kAutorEmitente, kComprEntrega}},
    {teCancComprEntregaNFe, {kAutorEmitente, kNProtEventoHP23}},
    {teInsucessoEntregaNFe, {kAutorInsucesso, kInsucessoEntrega}},
    {teCancInsucessoEntregaNFe, {kAutorInsucesso, kNProtEventoHP23}},
    {teAtorInteressadoNFe, {kAutorInformado, kNenhum}},
    {teEPECNFe, {kAutorEmitente, kEPEC}},
    {tePedProrrog1, {kNenhum, kPedProrrog}},
    {tePedProrrog2, {kNenhum, kPedProrrog}},
    {teCanPedProrrog1, {kNenhum, kCanPedProrrog}},
    {teCanPedProrrog2, {kNenhum, kCanPedProrrog}},
    {teConcFinanceira, {kNenhum, kConcFinanceira}},
    {teCancConcFinanceira, {kNenhum, kCancConcFinanceira}},
    {teVinculoPgto, {kAutorRTC, kVinculoPgto}},
    {teCancGenerico, {kNenhum, kCancGenerico}},
    {tePagIntegLibCredPresAdq, {kAutorRTC, kPagIntegLibCredPres}},
    {teAtualizacaoDataPrevisaoEntrega, {kAutorRTCP, kAtualizacaoPrevisao}},
    {teAceiteDebitoApuracaoNotaCredito, {kAutorRTC, kAceitacao}},
    {teManifPedTransfCredIBSSucessao, {kAutorRTCP, kAceitacao}},
    {teManifPedTransfCredCBSSucessao, {kAutorRTCP, kAceitacao}},
    {teSolicApropCredBensServicos, {kAutorRTC, kNenhum}},
    {teImporALCZFM, {kAutorRTCP, kNenhum}},
    {tePerecPerdaRouboFurtoTranspContratFornec, {kAutorRTCP, kNenhum}},
    {teFornecNaoRealizPagAntec, {kAutorRTCP, kNenhum}},
    {tePerecPerdaRouboFurtoTranspContratAqu, {kAutorRTC, kNenhum}},
    {teImobilizacaoItem, {kAutorRTC, kNenhum}},
    {teSolicApropCredCombustivel, {kAutorRTC, kNenhum}},
    {teDestItemConsPessoal, {kAutorRTC, kNenhum}},
    {teSolicApropCredPres, {kAutorRTC, kNenhum}},
};

// Readers of the fields as the answers are read: texts whole (only the
// service's reasons, which go to the error box and every log line, cut to
// their published maximum), integers from their digits, dates and times.
template <std::size_t Max>
std::string Texto(std::string_view t) {
  std::string s = ConverterConteudo(t, tcStr).AsString();
  // Max of 0 keeps the whole text. With 255, a reason of 300 plain letters is cut to 255. The new
  // size is the length of the prefix FirstChars returns and not Max itself, since bytes and
  // characters need not be the same number.
  if (Max && s.size() > Max) s.resize(texto::FirstChars(s, Max).size());
  return s;
}
int Inteiro(std::string_view t) { return ConverterConteudo(t, tcInt).AsInteger(); }
// The batch number is a 64-bit value, so idLote must not go through Inteiro, which would narrow it
// to an int.
int64_t Inteiro64(std::string_view t) { return ConverterConteudo(t, tcInt64).AsInt64(); }
TDateTime DataHora(std::string_view t) { return ConverterConteudo(t, tcDatHor).AsDateTime(); }
double Decimal6(std::string_view t) { return ConverterConteudo(t, tcDe6).AsDouble(); }
TFiscTipoAmbiente Ambiente(std::string_view t) { return StrToTipoAmbiente(Texto<0>(t)); }
TFiscTipoEvento TipoEvento(std::string_view t) {
  bool ok = false;
  TFiscTipoEvento e = StrToTipoEvento(ok, Texto<0>(t));
  // An unknown event code does not stop the reading: it becomes teNaoMapeado and the fields after
  // it are still read. That type has no row in kDetalhes, so looking up its detail gives empty
  // tables.
  return ok ? e : teNaoMapeado;
}

// A field only read: member M from the element's text through Ler.
template <auto M, auto Ler>
constexpr TCampo Lido(const char* tag) {
  using G = typename grupo::detalhe::Membro<decltype(M)>::Classe;
  // The type tcStr has no say in the conversion, because the reading lambda ignores the type it is
  // given; Ler alone decides how the text becomes a value. The writing lambda gives empty text,
  // and the limits are all 0, so these rows belong in reading tables or behind SomenteLido.
  return grupo::detalhe::Montar(
      tcStr, "", tag, 0, 0, 0, "", 0, [](const void*) { return TFiscVariant(std::string()); },
      [](void* g, std::string_view t, TFiscTipoCampo) { static_cast<G*>(g)->*M = Ler(t); });
}
// A date-time only read: member M, and the UTC offset its text ends in into F.
template <auto M, auto F>
constexpr TCampo LidoComFuso(const char* tag) {
  using G = typename grupo::detalhe::Membro<decltype(M)>::Classe;
  return grupo::detalhe::Montar(
      tcStr, "", tag, 0, 0, 0, "", 0, [](const void*) { return TFiscVariant(std::string()); },
      [](void* g, std::string_view t, TFiscTipoCampo) {
        static_cast<G*>(g)->*M = DataHora(t);
        // One text fills two members: a time ending in -03:00 leaves the time in M and the offset
        // in F. For the event's own times F is what CarimboUF later receives as fusoLido, which is
        // how the offset survives reading and writing again.
        static_cast<G*>(g)->*F = FiscUtil::DateTime::FusoDoTexto(t);
      });
}
// A field of a writing table that is only read: never written nor checked.
constexpr TCampo SomenteLido(TCampo c) {
  // The parameter is a copy, so the row passed in keeps its own occurrence. The value -1 sets the
  // row apart from 0, optional, and 1, required.
  c.ocorrencias = -1;
  return c;
}

// Repeated groups. Each item's number is an attribute of its element; a
// missing or malformed nItem leaves the item's position, set by the reader.
template <class Item>
constexpr TCampo kNumeroItem = grupo::ComoAtributo(grupo::CampoSeValido<&Item::nItem>(tcInt, "", "nItem", 1, 3, 1, ""));
// numItem is written as an attribute; an element (read only, as a number
// from its digits) is accepted too, the attribute winning when both are there.
using IP = TitemPedidoCollectionItem;
// The element row must come before the attribute row, because the later one overwrites the same
// member. With 3 in the element and 5 in the attribute the result is 5; with no attribute,
// SePresente skips the second row and 3 stays. Swapping them would let the element win.
constexpr TCampo kItemPedido[] = {
    SomenteLido(Lido<&IP::numItem, Inteiro>("numItem")),
    grupo::SePresente(grupo::ComoAtributo(Campo<&IP::numItem>(tcInt, "", "numItem", 1, 3, 1, ""))),
    Campo<&IP::qtdeItem>(tcDe2, "HP22", "qtdeItem", 1, 15, 1, "")};

// Codes: indPag raises on an unknown code; tPag and tBand are read only
// when present and known (a brand the table does not know leaves the
// payment's brand not informed, never the table's first, Visa).
using P = TdetPagCollectionItem;
// The fields common to a payment. The processing establishment and the receiver are in the next
// two tables, so that each block can be written or left out as a whole.
constexpr TCampo kDetPag[] = {
    grupo::CampoCodigo<&P::indPag, &IndicadorPagamentoToStr, &StrToIndicadorPagamento>(
        tcStr, "P22", "indPag", 1, 1, 0, "Indicador da forma de pagamento"),
    grupo::SePresente(grupo::CampoCodigoConhecido<&P::tPag, &TipoPagamentoToStr, &StrToTipoPagamento>(
        tcStr, "P23", "tPag", 2, 2, 1, "Forma de Pagamento")),
    Campo<&P::xPag>(tcStr, "P24", "xPag", 2, 60, 0, "Descrição da forma de Pagamento"),
    Campo<&P::vPag>(tcDe2, "P25", "vPag", 1, 15, 1, "Valor do Pagamento"),
    Campo<&P::dPag>(tcDat, "P26", "dPag", 10, 10, 1, "Data de pagamento do Documento de Arrecadação"),
};
// CNPJPag and UFPag are required once this block is used, while the institution, the card brand
// and the authorisation number may be missing.
constexpr TCampo kDetPagTransacao[] = {
    Campo<&P::CNPJPag>(tcStr, "P28", "CNPJPag", 14, 14, 1, "CNPJ Transacional do Pagamento"),
    Campo<&P::UFPag>(tcStr, "P29", "UFPag", 2, 2, 1,
                     "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido"),
    Campo<&P::CNPJIF>(tcStr, "P30", "CNPJIF", 14, 14, 0,
                      "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente."),
    grupo::SePresente(grupo::CampoCodigoConhecido<&P::tBand, &BandeiraCartaoToStr, &StrToBandeiraCartao>(
        tcStr, "P31", "tBand", 2, 2, 0, "Bandeira da Operadora de Cartão")),
    Campo<&P::cAut>(tcStr, "P32", "cAut", 1, 128, 0, "Número da Autorização"),
};
constexpr TCampo kDetPagRecebedor[] = {
    Campo<&P::CNPJReceb>(tcStr, "P28", "CNPJReceb", 14, 14, 1, "CNPJ do beneficiário do pagamento"),
    Campo<&P::UFReceb>(tcStr, "P29", "UFReceb", 2, 2, 1, "UF do CNPJ do estabelecimento beneficiário do pagamento."),
};

// The writer hands the group with its CNPJs cleaned; idTransacao is an
// attribute, written as it stands (also empty) and read when present.
constexpr TCampo kPgto[] = {
    grupo::SePresente(grupo::ComoAtributo(Campo<&Tpgto::idTransacao>(tcStrOrig, "", "idTransacao", 0, 0, 1, ""))),
    Campo<&Tpgto::tpMeioPgto>(tcStr, "#44", "tpMeioPgto", 2, 2, 1, "Meio de pagamento utilizado"),
    Campo<&Tpgto::CNPJReceb>(tcStr, "#44", "CNPJReceb", 14, 14, 1, "CNPJ do beneficiário do pagamento"),
    Campo<&Tpgto::CNPJBasePSP>(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, "CNPJ base da instituição financeira"),
};

constexpr TCampo kCredito[] = {
    kNumeroItem<TgCreditoCollectionItem>,
    Campo<&TgCreditoCollectionItem::vCredIBS>(tcDe2, "HP25", "vCredIBS", 1, 15, 1, ""),
    Campo<&TgCreditoCollectionItem::vCredCBS>(tcDe2, "HP26", "vCredCBS", 1, 15, 1, ""),
};
// An unknown cCredPres fails the reading.
constexpr TCampo kCredPresOper[] = {
    kNumeroItem<TgCredPresCollectionItem>,
    Campo<&TgCredPresCollectionItem::vBCCredPres>(tcDe2, "HP22", "vBCCredPres", 1, 15, 1, ""),
    grupo::CampoCodigo<&TgCredPresCollectionItem::cCredPres, &cCredPresToStr, &StrTocCredPres>(tcStr, "P25a",
                                                                                              "cCredPres", 1, 2, 1, ""),
};
// Holds a rate and an amount but no nItem, unlike kCredito and kCredPresOper, so it cannot number
// an item by itself.
constexpr TCampo kCredPres[] = {
    Campo<&TgIBSgCBS_CredPres::pCredPres>(tcDe2, "HP28", "pCredPres", 1, 7, 1, ""),
    Campo<&TgIBSgCBS_CredPres::vCredPres>(tcDe2, "HP29", "vCredPres", 1, 15, 1, ""),
};
// vST must stay last: CamposTotaisEPEC leaves it out by taking only the first two rows. A new
// total placed before it would change what that shortened view contains.
constexpr TCampo kTotaisEPEC[] = {
    Campo<&D::vNF>(tcDe2, "HP32", "vNF", 1, 15, 1, "Valor Total do DF-e"),
    Campo<&D::vICMS>(tcDe2, "HP33", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&D::vST>(tcDe2, "HP34", "vST", 1, 15, 1, "Valor TOTAL Icms substituição Tributária"),
};
// The EPEC recipient's UF, its foreign id (when foreign), its IE; the
// interested party's authorisation kind.
constexpr TCampo kDestEPECUF[] = {
    Campo<&TDestinatario::UF>(tcStr, "HP27", "UF", 2, 2, 1, ""),
};
constexpr TCampo kDestEPECEstrangeiro[] = {
    Campo<&TDestinatario::idEstrangeiro>(tcStr, "HP30", "idEstrangeiro", 5, 20, 1, ""),
};
// The recipient's IE is optional, while the sender's IE in kEPEC is required within the same
// limits of 2 to 14.
constexpr TCampo kDestEPECIE[] = {
    Campo<&TDestinatario::IE>(tcStr, "HP31", "IE", 2, 14, 0, ""),
};
constexpr TCampo kAutorizacao[] = {
    grupo::CampoCodigo<&D::tpAutorizacao, &AutorizacaoToStr, &StrToAutorizacao>(tcStr, "HP27", "tpAutorizacao", 1, 1,
                                                                                0, ""),
};
// Here nItem is an ordinary element and not an attribute as in the item lists, because it names an
// item of the referenced document and not the position of this group.
constexpr TCampo kDFeReferenciado[] = {
    Campo<&TDFeReferenciado::chaveAcesso>(tcStr, "HP31", "chaveAcesso", 1, 44, 1, ""),
    Campo<&TDFeReferenciado::nItem>(tcInt, "HP32", "nItem", 1, 3, 1, ""),
};

// vIBS and vCBS of an item, under the ids of its list.
template <class Item>
constexpr TCampo kValoresHP[] = {
    kNumeroItem<Item>,
    Campo<&Item::vIBS>(tcDe2, "HP25", "vIBS", 1, 15, 1, ""),
    Campo<&Item::vCBS>(tcDe2, "HP26", "vCBS", 1, 15, 1, ""),
};
// The same members and limits as kValoresHP under the ids P25 and P26, for the free-zone
// consumption and the supplier-side loss. It is a template because each list has its own item type
// with equally named members.
template <class Item>
constexpr TCampo kValoresP25[] = {
    kNumeroItem<Item>,
    Campo<&Item::vIBS>(tcDe2, "P25", "vIBS", 1, 15, 1, ""),
    Campo<&Item::vCBS>(tcDe2, "P26", "vCBS", 1, 15, 1, ""),
};
// The ids are one lower than in kValoresP25, P24 and P25, so the not-supplied items cannot share
// that template.
constexpr TCampo kValoresNaoFornecido[] = {
    kNumeroItem<TgItemNaoFornecidoCollectionItem>,
    Campo<&TgItemNaoFornecidoCollectionItem::vIBS>(tcDe2, "P24", "vIBS", 1, 15, 1, ""),
    Campo<&TgItemNaoFornecidoCollectionItem::vCBS>(tcDe2, "P25", "vCBS", 1, 15, 1, ""),
};

// Each stock table is tied to its own stock type, since the quantity and unit members have
// different names. Quantities are handled with four decimals and money with two.
constexpr TCampo kEstoqueConsumo[] = {
    Campo<&TgControleEstoque::qConsumo>(tcDe4, "HP28", "qConsumo", 1, 15, 1, ""),
    Campo<&TgControleEstoque::uConsumo>(tcStr, "HP29", "uConsumo", 1, 6, 1, ""),
};
constexpr TCampo kEstoqueZFM[] = {
    Campo<&TgControleEstoqueZFM::qtde>(tcDe4, "P28", "qtde", 1, 15, 1, ""),
    Campo<&TgControleEstoqueZFM::unidade>(tcStr, "P29", "unidade", 1, 6, 1, ""),
};
constexpr TCampo kEstoquePerecimento[] = {
    Campo<&TgControleEstoquePerecimento::qPerecimento>(tcDe4, "HP28", "qPerecimento", 1, 15, 1, ""),
    Campo<&TgControleEstoquePerecimento::uPerecimento>(tcStr, "HP29", "uPerecimento", 1, 6, 1, ""),
};
// Besides quantity and unit, this stock group has its own vIBS and vCBS. They are separate from
// the vIBS and vCBS of the item, which kValoresP25 writes outside the stock group, so both pairs
// must be filled.
constexpr TCampo kEstoquePerecimentoForn[] = {
    Campo<&TgControleEstoquePerecimentoForn::qPerecimento>(tcDe4, "P28", "qPerecimento", 1, 15, 1, ""),
    Campo<&TgControleEstoquePerecimentoForn::uPerecimento>(tcStr, "P29", "uPerecimento", 1, 6, 1, ""),
    Campo<&TgControleEstoquePerecimentoForn::vIBS>(tcDe2, "P31", "vIBS", 1, 15, 1, ""),
    Campo<&TgControleEstoquePerecimentoForn::vCBS>(tcDe2, "P32", "vCBS", 1, 15, 1, ""),
};
constexpr TCampo kEstoqueNaoFornecido[] = {
    Campo<&TgControleEstoqueItemNaoFornecido::qNaoFornecida>(tcDe4, "P28", "qNaoFornecida", 1, 14, 1, ""),
    Campo<&TgControleEstoqueItemNaoFornecido::uNaoFornecida>(tcStr, "P29", "uNaoFornecida", 1, 6, 1, ""),
};
constexpr TCampo kEstoqueImobilizacao[] = {
    Campo<&TgControleEstoqueImobilizacao::qImobilizado>(tcDe4, "HP28", "qImobilizado", 1, 15, 1, ""),
    Campo<&TgControleEstoqueImobilizacao::uImobilizado>(tcStr, "HP29", "uImobilizado", 1, 6, 1, ""),
};
constexpr TCampo kEstoqueComb[] = {
    Campo<&TgControleEstoqueComb::qComb>(tcDe4, "HP28", "qComb", 1, 15, 1, ""),
    Campo<&TgControleEstoqueComb::uComb>(tcStr, "HP29", "uComb", 1, 6, 1, ""),
};


// The frame needs its own reading table because dhEvento and tpEvento are Calculado rows in the
// writing tables, and those ignore what they read. The version is stored in versaoEvento although
// its tag is verEvento. There is no row for cOrgao or tpAmb.
constexpr TCampo kLeituraInfEvento[] = {
    Lido<&TInfEvento::chNFe, Texto<0>>("chNFe"),
    LidoComFuso<&TInfEvento::dhEvento, &TInfEvento::dhEventoFuso>("dhEvento"),
    Lido<&TInfEvento::tpEvento, TipoEvento>("tpEvento"),
    Lido<&TInfEvento::nSeqEvento, Inteiro>("nSeqEvento"),
    Lido<&TInfEvento::versaoEvento, Texto<0>>("verEvento"),
};
// The conditions of use through their setter: a missing or empty text
// gives the correction letter's standard text.
constexpr TCampo kLeituraCondUso = grupo::detalhe::Montar(
    tcStr, "", "xCondUso", 0, 0, 0, "", 0, [](const void*) { return TFiscVariant(std::string()); },
    [](void* g, std::string_view t, TFiscTipoCampo) { static_cast<D*>(g)->SetxCondUso(Texto<0>(t)); });
// In the order of the detail's fields; codes: the author, the kind of note
// and the authorisation only when present (an unknown author or
// authorisation reads as the first code, an unknown kind of note fails the
// reading); the failed delivery's reason always, "not found" when missing
// or unknown.
constexpr TCampo kLeituraDetEvento[] = {
    Lido<&D::descEvento, Texto<0>>("descEvento"),
    Lido<&D::xCorrecao, Texto<0>>("xCorrecao"),
    kLeituraCondUso,
    Lido<&D::nProt, Texto<0>>("nProt"),
    Lido<&D::xJust, Texto<0>>("xJust"),
    Lido<&D::cOrgaoAutor, Inteiro>("cOrgaoAutor"),
    grupo::SePresente(grupo::CampoCodigo<&D::tpAutor, &TipoAutorToStr, &StrToTipoAutor>(tcStr, "", "tpAutor", 0, 0,
                                                                                       0, "")),
    Lido<&D::verAplic, Texto<0>>("verAplic"),
    LidoComFuso<&D::dhEmi, &D::dhEmiFuso>("dhEmi"),
    grupo::SePresente(grupo::CampoCodigo<&D::tpNF, &TipoNFeToStr, &StrToTipoNFe>(tcStr, "", "tpNF", 0, 0, 0, "")),
    Lido<&D::IE, Texto<0>>("IE"),
    LidoComFuso<&D::dhEntrega, &D::dhEntregaFuso>("dhEntrega"),
    Lido<&D::nDoc, Texto<0>>("nDoc"),
    Lido<&D::xNome, Texto<0>>("xNome"),
    Lido<&D::latGPS, Decimal6>("latGPS"),
    Lido<&D::longGPS, Decimal6>("longGPS"),
    Lido<&D::hashComprovante, Texto<0>>("hashComprovante"),
    LidoComFuso<&D::dhHashComprovante, &D::dhHashComprovanteFuso>("dhHashComprovante"),
    Lido<&D::nProtEvento, Texto<0>>("nProtEvento"),
    Lido<&D::idPedidoCancelado, Texto<0>>("idPedidoCancelado"),
    grupo::SePresente(grupo::CampoCodigo<&D::tpAutorizacao, &AutorizacaoToStr, &StrToAutorizacao>(
        tcStr, "", "tpAutorizacao", 0, 0, 0, "")),
    LidoComFuso<&D::dhTentativaEntrega, &D::dhTentativaEntregaFuso>("dhTentativaEntrega"),
    Lido<&D::nTentativa, Inteiro>("nTentativa"),
    grupo::CampoCodigoOuPadrao<&D::tpMotivo, &tpMotivoToStr, &StrTotpMotivo, TtpMotivo::tmNaoEncontrado>(
        tcStr, "", "tpMotivo", 0, 0, 0, ""),
    Lido<&D::xJustMotivo, Texto<0>>("xJustMotivo"),
    Lido<&D::hashTentativaEntrega, Texto<0>>("hashTentativaEntrega"),
    LidoComFuso<&D::dhHashTentativaEntrega, &D::dhHashTentativaEntregaFuso>("dhHashTentativaEntrega"),
};
// The environment only when present, before the status: a refused code
// leaves the batch's status unread.
constexpr TCampo kLeituraRetEnvEvento[] = {
    Lido<&TRetEventoNFe::idLote, Inteiro64>("idLote"),
    grupo::SePresente(Lido<&TRetEventoNFe::tpAmb, Ambiente>("tpAmb")),
    Lido<&TRetEventoNFe::verAplic, Texto<0>>("verAplic"),
    Lido<&TRetEventoNFe::cOrgao, Inteiro>("cOrgao"),
    Lido<&TRetEventoNFe::cStat, Inteiro>("cStat"),
    Lido<&TRetEventoNFe::xMotivo, Texto<255>>("xMotivo"),
};
// The CNPJDest row has to stay ahead of the CPFDest row, as the second looks at what the first
// stored. tpAmb is not wrapped in SePresente here, unlike in the batch table, so the two should
// not be assumed to treat a missing environment alike.
constexpr TCampo kLeituraRetInfEvento[] = {
    Lido<&TRetInfEvento::tpAmb, Ambiente>("tpAmb"),
    Lido<&TRetInfEvento::verAplic, Texto<0>>("verAplic"),
    Lido<&TRetInfEvento::cOrgao, Inteiro>("cOrgao"),
    Lido<&TRetInfEvento::cStat, Inteiro>("cStat"),
    Lido<&TRetInfEvento::xMotivo, Texto<255>>("xMotivo"),
    Lido<&TRetInfEvento::chNFe, Texto<0>>("chNFe"),
    Lido<&TRetInfEvento::tpEvento, TipoEvento>("tpEvento"),
    Lido<&TRetInfEvento::xEvento, Texto<0>>("xEvento"),
    Lido<&TRetInfEvento::nSeqEvento, Inteiro>("nSeqEvento"),
    // The recipient: its CNPJ, or when that is empty its CPF, in the one
    // field (a fresh result's is empty), each read as it comes so that a
    // field failing after it keeps it.
    grupo::SePresente(grupo::detalhe::Montar(tcStr, "", "CNPJDest", 0, 0, 0, "", 0,
                                             [](const void*) { return TFiscVariant(std::string()); },
                                             [](void* g, std::string_view t, TFiscTipoCampo) {
                                               std::string v = Texto<0>(t);
                                               // An empty CNPJDest element stores nothing, which
                                               // leaves the way open for the CPF row that follows.
                                               if (!v.empty()) static_cast<TRetInfEvento*>(g)->CNPJDest = v;
                                             })),
    grupo::SePresente(grupo::detalhe::Montar(tcStr, "", "CPFDest", 0, 0, 0, "", 0,
                                             [](const void*) { return TFiscVariant(std::string()); },
                                             [](void* g, std::string_view t, TFiscTipoCampo) {
                                               auto& r = *static_cast<TRetInfEvento*>(g);
                                               // The CPF goes in only while the shared member is
                                               // empty, so a CNPJ already read is kept. A result
                                               // object used a second time would still hold the old
                                               // document and would block the new CPF; reading
                                               // needs a fresh one.
                                               if (r.CNPJDest.empty()) r.CNPJDest = Texto<0>(t);
                                             })),
    Lido<&TRetInfEvento::emailDest, Texto<0>>("emailDest"),
    Lido<&TRetInfEvento::cOrgaoAutor, Inteiro>("cOrgaoAutor"),
    LidoComFuso<&TRetInfEvento::dhRegEvento, &TRetInfEvento::dhRegEventoFuso>("dhRegEvento"),
    Lido<&TRetInfEvento::nProt, Texto<0>>("nProt"),
};

}  // namespace

TDetalheEvento DetalheDoEvento(TFiscTipoEvento t) {
  // A plain search from the top that stops at the first match; with some thirty rows no index is
  // needed.
  for (const TLinha& l : kDetalhes)
    if (l.tipo == t) return l.detalhe;
  // A type without a row is not an error: the caller gets empty tables and writes no author or
  // detail fields from them.
  return {};
}

// The tables have internal linkage, so these functions are the way to reach them from other
// sources. They return views and copy no rows; the arrays live as long as the program, so a caller
// may keep a view.
Campos CamposInfEventoInicio() { return kInfEventoInicio; }
Campos CamposInfEventoChave() { return kInfEventoChave; }
Campos CamposInfEventoTipo() { return kInfEventoTipo; }
Campos CamposItemPedido() { return kItemPedido; }
Campos CamposDetPag() { return kDetPag; }
Campos CamposDetPagTransacao() { return kDetPagTransacao; }
Campos CamposDetPagRecebedor() { return kDetPagRecebedor; }
Campos CamposPgto() { return kPgto; }
Campos CamposCredito() { return kCredito; }
Campos CamposCredPresOper() { return kCredPresOper; }
Campos CamposCredPres() { return kCredPres; }
Campos CamposDFeReferenciado() { return kDFeReferenciado; }
// With comST the view has vNF, vICMS and vST; without it, only vNF and vICMS.
Campos CamposTotaisEPEC(bool comST) { return Campos(kTotaisEPEC).first(comST ? 3 : 2); }
Campos CamposDestEPECUF() { return kDestEPECUF; }
Campos CamposDestEPECEstrangeiro() { return kDestEPECEstrangeiro; }
Campos CamposDestEPECIE() { return kDestEPECIE; }
Campos CamposAutorizacao() { return kAutorizacao; }

// These four return the reading tables. They are no use for writing, since most of their rows give
// empty text.
Campos LeituraInfEvento() { return kLeituraInfEvento; }
Campos LeituraDetEvento() { return kLeituraDetEvento; }
Campos LeituraRetEnvEvento() { return kLeituraRetEnvEvento; }
Campos LeituraRetInfEvento() { return kLeituraRetInfEvento; }

// The result joins an element name, the item's fields and the fields of its stock group, which
// ItensEstoque writes in that order for each item. It does not record the item type, so the list
// passed along with it must hold the type named in the template, here TgConsumoCollectionItem.
TListaItens ListaConsumo() { return {"gConsumo", kValoresHP<TgConsumoCollectionItem>, kEstoqueConsumo}; }
// Shares the element name gConsumo with ListaConsumo but has another item type, other ids and qtde
// and unidade in the stock group. The event type, not the tag, has to decide which of the two
// applies.
TListaItens ListaConsumoZFM() { return {"gConsumo", kValoresP25<TgConsumoZFMCollectionItem>, kEstoqueZFM}; }
TListaItens ListaPerecimento() {
  return {"gPerecimento", kValoresHP<TgPerecimentoCollectionItem>, kEstoquePerecimento};
}
// The supplier's form of gPerecimento: the same tag as ListaPerecimento, with the P ids and the
// stock group that has tax values of its own.
TListaItens ListaPerecimentoForn() {
  return {"gPerecimento", kValoresP25<TgPerecimentoFornCollectionItem>, kEstoquePerecimentoForn};
}
TListaItens ListaItemNaoFornecido() { return {"gItemNaoFornecido", kValoresNaoFornecido, kEstoqueNaoFornecido}; }
TListaItens ListaImobilizacao() {
  return {"gImobilizacao", kValoresHP<TgImobilizacaoCollectionItem>, kEstoqueImobilizacao};
}
TListaItens ListaConsumoComb() { return {"gConsumoComb", kValoresHP<TgConsumoCombCollectionItem>, kEstoqueComb}; }

}  // namespace quinvo::nfe::eventos
