/*
 * Writes CT-e events as XML requests and reads events, their results and situation queries back
 * into objects. Two tables drive both directions: one gives the texts of an event type, the other
 * its group element and plain fields, while lists and sub-groups are handled in EscreverGrupo and
 * LerDetalhe. GerarXml builds the tree for the first event of the lot, collects data problems as
 * alerts and leaves the text in XmlEnvio. The LerXml methods start from XmlRetorno, and the
 * situation query hands each event it contains to a TRetEventoCTe of its own.
 */
#include "cte/events/event_cte.h"
#include "cte/events/event_tables.h"

#include <algorithm>
#include <cstdio>

#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"

#include <span>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_numbers.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_children.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace dfe;
namespace g = dfe::grupo;
using dfe::FiscUtil::DateTime::DateTimeToISOSemFuso;
using dfe::FiscUtil::DateTime::FusoHorarioDaUF;

namespace {

using XNode = TFiscXmlNode;

// Goes out unchanged as xCondUso of a correction letter. Adjacent literals are joined with nothing
// between them, so each piece has to carry its own trailing space.
constexpr char kCondUso[] =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao "
    "de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor "
    "do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a "
    "correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a "
    "data de emissao ou de saida.";

// The descEvento written and the printed description of each type.
struct TDescricao {
  TFiscTipoEvento tipo;
  const char* descEvento;
  const char* impresso;  // nullptr: the same text
};
// descEvento is sent in the XML and impresso is only for display, so correcting accents belongs in
// the second text. A type that GerarXml writes needs a row here as well as in kGrupos, since its
// mandatory descEvento comes from this table. The text must also fit the sizes given there:
// "Apropriacao Credito Presumido" has 29 characters against a maximum of 30.
constexpr TDescricao kDescricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Resultonhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", nullptr},
    {teEPECNFe, "EPEC", nullptr},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    {teCancCteComplementar, "Cancelado CTe Complementar", nullptr},
    {teCTeSubstituicao, "CTe de Substituicao", nullptr},
    {teCTeAnulacao, "CTe de Anulacao", nullptr},
    {teLiberacaoEPEC, "Liberacao de EPEC", nullptr},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", nullptr},
    {teAutorizadoRedespacho, "Autorizado Redespacho", nullptr},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", nullptr},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao", nullptr},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", nullptr},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", nullptr},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", nullptr},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", nullptr},
    {teSolicApropCredPres, "Apropriacao Credito Presumido", nullptr},
    {teVinculoPgto, "Vinculacao do Pagamento", nullptr},
    {teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", nullptr},
    {teSolicEstornoApropCredPres, "Estorno da Apropriacao do Credito Presumido", nullptr},
};
// The pointer leads into the constant table and stays valid for the whole run. A type without a
// row gives nullptr, which callers have to test.
const TDescricao* DescricaoDe(TFiscTipoEvento t) {
  for (const auto& d : kDescricoes)
    if (d.tipo == t) return &d;
  return nullptr;
}

using namespace tabelas_evento;
using g::TCampo;

// Each event type with its group: the element, the ID and sizes of its
// descEvento, its plain fields; lists and sub-groups are added by hand.
// Groups only the authority files are read, never written.
struct TGrupoEvento {
  TFiscTipoEvento tipo;
  const char* grupo;
  const char* idDesc;
  int minDesc, maxDesc;
  std::span<const TCampo> campos;
  // Rows that leave this out are written as well as read; the three rows that end in false serve
  // the reader alone.
  bool escrito = true;
};
// The lookup stops at the first match, so a type may have one row only. An empty field list, as
// for teCCe and teGTV, means that the content after descEvento comes entirely from the switch in
// EscreverGrupo.
const TGrupoEvento kGrupos[] = {
    {teCCe, "evCCeCTe", "HP19", 4, 60, {}},
    {teCancelamento, "evCancCTe", "EP02", 4, 60, kCanc},
    {teEPEC, "evEPECCTe", "EP02", 4, 60, kEPEC},
    {teMultiModal, "evRegMultimodal", "HP19", 4, 60, kRegMultimodal},
    {tePrestDesacordo, "evPrestDesacordo", "EP02", 4, 60, kPrestDesacordo},
    {teGTV, "evGTV", "EP02", 4, 60, {}},
    {teComprEntrega, "evCECTe", "EP02", 4, 60, kCE},
    {teCancComprEntrega, "evCancCECTe", "IP02", 4, 60, kCancCE},
    {teCancPrestDesacordo, "evCancPrestDesacordo", "EP02", 4, 60, kCancPrestDesacordo},
    {teInsucessoEntregaCTe, "evIECTe", "EP02", 4, 60, kIE},
    {teCancInsucessoEntregaCTe, "evCancIECTe", "IP02", 4, 60, kCancIE},
    {teSolicApropCredPres, "evApropriaCredPres", "EP01", 1, 30, kApropriaCredPres},
    {teVinculoPgto, "evVincPgto", "EP02", 4, 60, kProtocolo},
    {teCancVinculoPgto, "evCancVincPgto", "EP02", 4, 60, kCancVincPgto},
    {teSolicEstornoApropCredPres, "evEstornoApropCredPres", "EP01", 1, 44, kEstornoCredPres},
    {teRegistroPassagem, "evCTeRegPassagem", "", 0, 0, kPassagem, false},
    {teMDFeAutorizado2, "evCTeAutorizadoMDFe", "", 0, 0, kPassagem, false},
    {teRegistroPassagemMDFe, "evCTeRegPassagemAutoMDFe", "", 0, 0, kPassagem, false},
};
const TGrupoEvento* GrupoDe(TFiscTipoEvento t) {
  for (const auto& gr : kGrupos)
    if (gr.tipo == t) return &gr;
  return nullptr;
}
// The writer's lookup: a read-only type looks the same as an unknown one, so GerarXml gives it a
// detEvento without a group. The reader uses GrupoDe and sees all rows.
const TGrupoEvento* GrupoEscritoDe(TFiscTipoEvento t) {
  const TGrupoEvento* gr = GrupoDe(t);
  return gr && gr->escrito ? gr : nullptr;
}

}  // namespace

// The argument is ignored on purpose of the signature alone: whatever text is passed, the field
// receives the fixed conditions of use.
void TDetEvento::SetxCondUso(const std::string&) { FxCondUso = kCondUso; }

// An explicitly set body wins; otherwise the code is the first two digits of the key, so a key
// starting with "35" gives 35. A key that is too short or starts with letters gives 0. The cast to
// unsigned char is needed because isdigit is undefined for negative char values.
int TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  if (chCTe.size() >= 2 && std::isdigit(static_cast<unsigned char>(chCTe[0])) &&
      std::isdigit(static_cast<unsigned char>(chCTe[1])))
    return std::stoi(chCTe.substr(0, 2));
  return 0;
}

std::string TInfEvento::DescEvento() const {
  const TDescricao* d = DescricaoDe(tpEvento);
  return d ? d->descEvento : "";
}

// A type without a code yields an empty string instead of an exception. In GerarXml this shortens
// the Id to at most 49 characters for a 44-digit key and a sequence of up to three digits, which
// raises the alert on its length.
std::string TInfEvento::TipoEvento() const {
  try {
    return TipoEventoToStr(tpEvento);
  } catch (const std::exception&) {
    return {};
  }
}

// Falls back twice: a type without a row gives "Não Definido", and a row without a printed text
// gives its descEvento, so teEPEC prints as "EPEC".
std::string TInfEvento::DescricaoTipoEvento(TFiscTipoEvento tipo) {
  const TDescricao* d = DescricaoDe(tipo);
  if (!d) return "Não Definido";
  return d->impresso ? d->impresso : d->descEvento;
}

namespace {

constexpr char kDecPag[] =
    "Declaro, para fins de apropriacao do credito presumido solicitado, relativo a operacao registrada no documento "
    "fiscal eletronico a que se refere este evento: I \u2013 ja ter efetuado o pagamento integral do valor da "
    "prestacao do servico ao transportador, nos termos do art. 126, paragrafo 5o, II, da Lei Complementar no 214, de "
    "16 de janeiro de 2025; II \u2013 estar ciente de que a prestacao de declaracao falsa sujeita-me as penalidades "
    "administrativas e sancoes penais previstas na legislacao, sem prejuizo do estorno do credito indevidamente "
    "apropriado com os acrescimos legais.";

// A date-time with the UTC offset of the state uf at that moment; a date the
// event does not hold is no value (the field's own empty element and alert),
// never a made-up instant.
std::string DataHoraComFuso(TDateTime d, const std::string& uf) {
  return d == TDateTime{} ? std::string() : DateTimeToISOSemFuso(d) + FusoHorarioDaUF(uf, d);
}

// The fields of a table in order; a date-time is written as text with the
// UTC offset of the state uf at that moment (an empty date is no value).
void EscreverDetalhe(TFiscXmlWriter& w, XNode* x, std::span<const TCampo> campos, const void* grupo,
                     const std::string& uf) {
  // Fields go out one at a time, through a span of length one, so that date-times can take another
  // path without leaving their place in the table's order. They are written as tcStr because the
  // offset is already part of the text.
  for (const TCampo& c : campos) {
    if (c.tipo != tcDatHor) {
      g::EscreverCampos(w, x, {&c, 1}, grupo, 0);
      continue;
    }
    w.EscreverCampo(x, tcStr, c.id, c.tag, c.min, c.max, c.ocorrencias, DataHoraComFuso(c.valor(grupo).AsDateTime(), uf),
                    c.descricao);
  }
}

// The state registration of a party: "ISENTO" as typed, else its digits;
// written only when given, with an alert when the state rejects it.
void EscreverIE(TFiscXmlWriter& w, XNode* x, const char* id, const std::string& IE, const std::string& UF) {
  if (IE.empty()) return;
  // Only the exact word in capitals counts, apart from surrounding blanks. Any other text is
  // reduced to its digits, so "12.345-6" is written as "123456".
  const bool isento = texto::TrimFisc(IE) == "ISENTO";
  w.EscreverCampo(x, tcStr, id, "IE", 0, 14, 0, isento ? std::string("ISENTO") : text::OnlyDigits(IE),
                  "Inscrição Estadual");
  // The check sees the registration as typed, not the digits written above, and it only adds an
  // alert; the element stays in the document.
  if (!EhIEValida(IE, UF)) w.wAlerta(id, "IE", "Inscrição Estadual", "Conteúdo inválido");
}

// Builds the party completely before attaching it, in the order document number, state
// registration, remaining fields. Ownership passes to pai in the last step, after which n is
// empty.
void EscreverParte(TFiscXmlWriter& w, XNode* pai, const char* tag, const TParte& p, const TInfRemDest& r) {
  auto n = w.Document().CreateElement(tag);
  n->AppendChild(w.AddNodeCNPJCPF(p.idCNPJ, p.idCPF, r.CNPJCPF, true, true));
  EscreverIE(w, n.get(), p.idIE, r.IE, r.UF);
  g::EscreverCampos(w, n.get(), p.campos, &r, 0);
  pai->AppendChild(std::move(n));
}

// Reports an excess without cutting the list: with a maximum of 2000, item 2001 is still written
// and one alert is added.
void AlertaOcorrencias(TFiscXmlWriter& w, int n, int maximo, const char* tag) {
  if (n > maximo)
    w.wAlerta("#1", tag, "",
              "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(maximo));
}

void EscreverEntregas(TFiscXmlWriter& w, XNode* x, const TInfEntregaCollection& lista) {
  for (const auto& it : lista) {
    auto n = w.Document().CreateElement("infEntrega");
    g::Escrever(w, n.get(), kEntrega, it);
    x->AppendChild(std::move(n));
  }
  AlertaOcorrencias(w, lista.Count(), 2000, "infEntrega");
}

// The children of an event's group, in the published order.
void EscreverGrupo(TEventoCTe& w, XNode* x, const TGrupoEvento& gr, const TInfEvento& e) {
  const TDetEvento& d = e.detEvento;
  // The steps below set the order of the XML: descEvento, then the plain fields of the table, then
  // what the switch appends. Moving a step moves elements in the document.
  w.EscreverCampo(x, tcStr, gr.idDesc, "descEvento", gr.minDesc, gr.maxDesc, 1, e.DescEvento());
  // This indicator has the fixed value "1" and must stand between descEvento and the table's
  // fields, which is why it is not left to the switch.
  if (e.tpEvento == tePrestDesacordo) w.EscreverCampo(x, tcStr, "EP03", "indDesacordoOper", 1, 1, 1, "1");
  // The offset of dates inside the detail comes from d.UF, whereas dhEvento takes its offset from
  // cOrgao. So d.UF matters even for a group that writes no UF element, if it holds a date-time.
  EscreverDetalhe(w, x, gr.campos, &d, d.UF);
  switch (e.tpEvento) {
    case teCCe:
      for (const auto& c : d.infCorrecao) {
        auto ic = w.Document().CreateElement("infCorrecao");
        g::Escrever(w, ic.get(), kCorrecao, c);
        x->AppendChild(std::move(ic));
      }
      AlertaOcorrencias(w, d.infCorrecao.Count(), 990, "infCorrecao");
      // Written once, after all the corrections and whatever their number.
      w.EscreverCampo(x, tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
      break;
    case teEPEC: {
      // The taker's element is named by layout version; LerDetalhe looks for both names.
      auto tm = w.Document().CreateElement(w.VersaoDF == ve200 ? "toma04" : "toma4");
      // The raw pointer is for filling the element while tm owns it. Once tm is moved into x
      // below, tm is empty and x owns the element.
      XNode* t = tm.get();
      w.EscreverCampo(t, tcStr, "EP09", "toma", 1, 1, 1, TomadorToStr(d.toma), "Tomador do Serviço");
      w.EscreverCampo(t, tcStr, "EP10", "UF", 2, 2, 1, d.UF, "Sigla da UF");
      if (!EhUFValida(d.UF)) w.wAlerta("EP10", "UF", "Sigla da UF", "Conteúdo inválido");
      t->AppendChild(w.AddNodeCNPJCPF("EP11", "EP12", d.CNPJCPF, true, true));
      EscreverIE(w, t, "EP13", d.IE, d.UF);
      x->AppendChild(std::move(tm));
      w.EscreverCampo(x, tcStr, "EP14", "modal", 2, 2, 1, ModalToStr(d.modal), "Tipo de Modal");
      w.EscreverCampo(x, tcStr, "EP15", "UFIni", 2, 2, 1, d.UFIni, "Sigla da UF");
      if (!EhUFValida(d.UFIni)) w.wAlerta("EP15", "UFIni", "Sigla da UF", "Conteúdo inválido");
      w.EscreverCampo(x, tcStr, "EP16", "UFFim", 2, 2, 1, d.UFFim, "Sigla da UF");
      if (!EhUFValida(d.UFFim)) w.wAlerta("EP16", "UFFim", "Sigla da UF", "Conteúdo inválido");
      // Layout 2.00 ends the group at UFFim. Later ones add the document type, fixed at "0", and
      // the issue time, whose 25 characters are 19 for date and time plus 6 for an offset such as
      // "-03:00".
      if (w.VersaoDF != ve200) {
        w.EscreverCampo(x, tcStr, "EP17", "tpCTe", 1, 1, 1, "0", "Tipo do Conhecimento");
        w.EscreverCampo(x, tcStr, "EP18", "dhEmi", 25, 25, 1, DataHoraComFuso(d.dhEmi, d.UF), "Data de emissão");
      }
      break;
    }
    case teGTV:
      for (const auto& gtv : d.infGTV) {
        auto n = w.Document().CreateElement("infGTV");
        // The plain fields are split over two tables, kGTV here and kGTVVeiculo further down,
        // because the species and both parties have to come between them. LerDetalhe can apply
        // both tables one after the other, since it finds elements by name.
        g::Escrever(w, n.get(), kGTV, gtv);
        for (const auto& esp : gtv.infEspecie) {
          auto ne = w.Document().CreateElement("infEspecie");
          g::Escrever(w, ne.get(), kEspecieGTV, esp);
          n->AppendChild(std::move(ne));
        }
        EscreverParte(w, n.get(), "rem", kParteRem, gtv.rem);
        EscreverParte(w, n.get(), "dest", kParteDest, gtv.dest);
        g::Escrever(w, n.get(), kGTVVeiculo, gtv);
        x->AppendChild(std::move(n));
      }
      AlertaOcorrencias(w, d.infGTV.Count(), 990, "infGTV");
      break;
    case teComprEntrega:
      EscreverEntregas(w, x, d.infEntrega);
      break;
    case teInsucessoEntregaCTe:
      // The justification belongs only to the motive tmOutro and is left out for others even when
      // xJustMotivo is filled. It has its own table because it must precede the fields of kIEFim.
      if (d.tpMotivo == tmOutro) EscreverDetalhe(w, x, kIEJustificativa, &d, d.UF);
      EscreverDetalhe(w, x, kIEFim, &d, d.UF);
      EscreverEntregas(w, x, d.infEntrega);
      break;
    case teSolicApropCredPres: {
      const std::pair<const char*, const TgIBSgCBS_CredPres*> grupos[] = {{"gIBSCredPres", &d.gIBSCredPres},
                                                                           {"gCBSCredPres", &d.gCBSCredPres}};
      for (const auto& [tag, cp] : grupos) {
        // Either zero drops the whole group: a rate of 1.5 with a value of 0 writes nothing. IBS
        // and CBS are judged separately, so one can appear without the other.
        if (cp->pCredPres == 0 || cp->vCredPres == 0) continue;
        auto n = w.Document().CreateElement(tag);
        g::Escrever(w, n.get(), kCredPres, *cp);
        x->AppendChild(std::move(n));
      }
      if (d.DecPag()) w.EscreverCampo(x, tcStr, "EP04", "xDecPag", 0, 700, 0, d.xDecPag());
      break;
    }
    case teVinculoPgto: {
      auto p = w.Document().CreateElement("pgto");
      // The payment's number and transaction are attributes here and in
      // the answer reader alike.
      p->SetAttribute("nPag", std::to_string(d.pgto.nPag));
      p->SetAttribute("idTransacao", d.pgto.idTransacao);
      // Cleaning is done on a copy, so the caller's event keeps its numbers as typed. Letters
      // survive and become capitals: "12.abc.345/01de-35" goes out as "12ABC34501DE35".
      Tpgto limpo = d.pgto;
      limpo.CNPJReceb = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(d.pgto.CNPJReceb));
      limpo.CNPJBasePSP = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(d.pgto.CNPJBasePSP));
      g::Escrever(w, p.get(), kPgto, limpo);
      x->AppendChild(std::move(p));
      break;
    }
    // For the remaining types, such as a cancellation, descEvento and the table's fields are
    // already the whole group.
    default:
      break;
  }
}

}  // namespace

// Keeps flag and text together: true loads the fixed declaration and false empties it. LerDetalhe
// calls this with the mere presence of xDecPag, so a declaration read from a file ends up with the
// fixed wording, not with the file's own.
void TDetEvento::SetDecPag(bool v) {
  FDecPag = v;
  FxDecPag = v ? kDecPag : "";
}

// ---- the request ----

std::unique_ptr<TFiscXmlWriterOptions> TEventoCTe::CreateOptions() const {
  return std::make_unique<TFiscXmlWriterOptions>();
}

bool TEventoCTe::GerarXml() {
  bool ok = false;
  // The version has to be known before anything is written: it decides the width of the sequence
  // in the Id, the name of the taker's element and the last fields of the EPEC group.
  VersaoDF = StrToVersaoCTe(ok, Versao);
  // Alerts and tree of an earlier call are dropped first, so the object can generate again without
  // mixing two results.
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = Document().CreateElement("eventoCTe", kNamespaceCTe);
  raiz->SetAttribute("versao", Versao);
  // The first event of the lot; an empty lot has none to write (the list's
  // index error, nothing written as if it had been).
  TInfEventoCollectionItem& item = Evento.GetItem(0);
  TInfEvento& e = item.InfEvento;
  char seq[8];
  // The sequence is padded to three digits in layout 4.00 and to two in others, so event 1 becomes
  // "001" or "01".
  std::snprintf(seq, sizeof seq, VersaoDF == ve400 ? "%.3d" : "%.2d", e.nSeqEvento);
  // The Id is stored in the event itself as well as written, replacing whatever was there. The
  // key's prefix, if it has one, is removed for this purpose.
  e.Id = "ID" + e.TipoEvento() + RemoverPrefixoChave(e.chCTe) + seq;
  // The shortest complete Id has 54 characters: 2 for "ID", 6 for the type, 44 for the key and 2
  // for the sequence. A three-digit sequence makes it 55. Anything shorter means that a part is
  // missing.
  if (e.Id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");
  auto inf = Document().CreateElement("infEvento");
  inf->SetAttribute("Id", e.Id);
  XNode* n = inf.get();
  EscreverCampo(n, tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao());
  EscreverCampo(n, tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(e.tpAmb), "Identificação do Ambiente");
  std::string doc = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(e.CNPJ));
  // An event without an author's document takes the one held in the access key.
  if (doc.empty()) doc = ExtrairCNPJCPFChaveAcesso(e.chCTe);
  // The length alone picks the element: 14 characters are written as CNPJ and any other length as
  // CPF, where the check then decides on the alert. The validators return an error text, so an
  // empty result means valid.
  if (doc.size() == 14) {
    EscreverCampo(n, tcStr, "HP10", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
    if (!ValidarCNPJFisc(doc).empty()) wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  } else {
    EscreverCampo(n, tcStr, "HP11", "CPF", 11, 11, 1, doc, "CPF");
    if (!ValidarCPFFisc(doc).empty()) wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
  }
  EscreverCampo(n, tcStr, "HP12", "chCTe", 44, 44, 1, e.chCTe, "Chave do DFe");
  if (!ValidarChaveAcesso(e.chCTe)) wAlerta("HP12", "chCTe", "", "Chave de CT-e inválida");
  int orgao = e.cOrgao();
  // The offset lookup needs a state, so bodies 90 and 91 use that of DF; other codes are
  // translated to their own state.
  const std::string uf = orgao == 90 || orgao == 91 ? "DF" : CodigoUFToUF(orgao);
  // An event read from a document goes back with the offset it was read with.
  EscreverCampo(n, tcStr, "HP13", "dhEvento", 1, 50, 1,
                e.dhEvento == TDateTime{} ? std::string()
                : e.dhEventoFuso.empty()  ? DataHoraComFuso(e.dhEvento, uf)
                                          : DateTimeToISOSemFuso(e.dhEvento) + e.dhEventoFuso);
  EscreverCampo(n, tcInt, "HP14", "tpEvento", 6, 6, 1, e.TipoEvento());
  EscreverCampo(n, tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento);
  auto det = Document().CreateElement("detEvento");
  det->SetAttribute("versaoEvento", Versao);
  // A type with no writable group still produces a detEvento, holding only its version attribute.
  if (const TGrupoEvento* gr = GrupoEscritoDe(e.tpEvento)) {
    auto grupo = Document().CreateElement(gr->grupo);
    EscreverGrupo(*this, grupo.get(), *gr, e);
    det->AppendChild(std::move(grupo));
  }
  inf->AppendChild(std::move(det));
  raiz->AppendChild(std::move(inf));
  // A signature is written only when the item already has one, recognised by its URI, and it
  // follows infEvento inside the root.
  if (!item.signature.URI.empty()) raiz->AppendChild(GerarSignature(item.signature));
  Document().SetRoot(std::move(raiz));
  // Raw line breaks are taken out of the finished text, wherever they stand, so XmlEnvio is a
  // single line. The tree in Document() is left as built.
  std::string xml = Document().Xml();
  std::string semQuebras;
  semQuebras.reserve(xml.size());
  for (char ch : xml)
    if (ch != '\r' && ch != '\n') semQuebras += ch;
  XmlEnvio = std::move(semQuebras);
  // True means that the text was built, not that the data is valid: the checks above only fill
  // ListaDeAlertas, which the caller has to read.
  return true;
}

// Names start with the lot number for some types and with the first event's key for others; lot 15
// with a correction letter gives "15-cce.xml". The key is fetched by a lambda only in the cases
// that use it, so the lot-based names also work for an empty lot. A type without a case raises
// EventoException.
std::string TEventoCTe::ObterNomeArquivo(TFiscTipoEvento tpEvento) const {
  const std::string lote = std::to_string(idLote);
  // The key of the first event, for the names made of it (an empty lot has
  // none: the list's index error).
  const auto chave = [this] { return Evento.GetItem(0).InfEvento.chCTe; };
  switch (tpEvento) {
    case teCCe: return lote + "-cce.xml";
    case teCancelamento:
    case teCancSubst: return lote + "-can-eve.xml";
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return lote + "-man-des.xml";
    case teEPEC: return chave() + "-ped-epec.xml";
    case tePedProrrog1:
    case tePedProrrog2: return chave() + "-ped-prorr.xml";
    case teCanPedProrrog1:
    case teCanPedProrrog2: return chave() + "-can-prorr.xml";
    case teComprEntregaCTe: return chave() + "-comp-entr.xml";
    case teCancComprEntregaCTe: return chave() + "-can-entr.xml";
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

// ---- the answers ----

namespace {

using filhos::DH;
using filhos::Filho;
using filhos::Int;
using filhos::Txt;

// A missing node and a missing attribute both give an empty string, so callers can pass the result
// of a search unchecked.
std::string Atributo(const XNode* n, std::string_view nome) {
  const TFiscXmlAttribute* a = n ? n->Attributes().Items(nome) : nullptr;
  return a ? ObterConteudoAtributo(a) : std::string();
}
// CNPJ has priority; CPF is looked at only when the CNPJ is absent or empty.
std::string CNPJCPF(const XNode* n) {
  std::string s = Txt(n, "CNPJ");
  return s.empty() ? Txt(n, "CPF") : s;
}

// Without a node the party keeps its earlier values instead of being emptied.
void LerParte(const XNode* n, std::span<const TCampo> campos, TInfRemDest& r) {
  if (!n) return;
  r.CNPJCPF = CNPJCPF(n);
  r.IE = Txt(n, "IE");
  g::LerCampos(n, campos, &r);
}

// "1" or "2"; anything else raises, which ends the reading.
TFiscTipoAmbiente Ambiente(const XNode* n) { return StrToTipoAmbiente(Txt(n, "tpAmb")); }

// The detail's fields as the reader takes them from an event's group,
// whatever the group: a field the group does not hold comes out empty or 0.
// In reading order, between the lists and sub-groups read by hand.
constexpr TCampo kLidosValores[] = {
    g::Campo<&TDetEvento::descEvento>(tcStr, "", "descEvento", 0, 0, 0, ""),
    g::Campo<&TDetEvento::nProt>(tcStr, "", "nProt", 0, 0, 0, ""),
    g::Campo<&TDetEvento::xJust>(tcStr, "", "xJust", 0, 0, 0, ""),
    g::Campo<&TDetEvento::vICMS>(tcDe2, "", "vICMS", 0, 0, 0, ""),
    g::Campo<&TDetEvento::vICMSST>(tcDe2, "", "vICMSST", 0, 0, 0, ""),
    g::Campo<&TDetEvento::vTPrest>(tcDe2, "", "vTPrest", 0, 0, 0, ""),
    g::Campo<&TDetEvento::vCarga>(tcDe2, "", "vCarga", 0, 0, 0, ""),
};
// IDs, sizes and occurrences are blank in these reading tables because they are used only with
// LerCampos, which needs the element name, the type and the target member.
constexpr TCampo kLidosEntrega[] = {
    g::Campo<&TDetEvento::dhEntrega>(tcDatHor, "", "dhEntrega", 0, 0, 0, ""),
    g::Campo<&TDetEvento::nDoc>(tcStr, "", "nDoc", 0, 0, 0, ""),
    g::Campo<&TDetEvento::xNome>(tcStr, "", "xNome", 0, 0, 0, ""),
    g::Campo<&TDetEvento::latitude>(tcDe6, "", "latitude", 0, 0, 0, ""),
    g::Campo<&TDetEvento::longitude>(tcDe6, "", "longitude", 0, 0, 0, ""),
    g::Campo<&TDetEvento::hashEntrega>(tcStr, "", "hashEntrega", 0, 0, 0, ""),
    g::Campo<&TDetEvento::dhHashEntrega>(tcDatHor, "", "dhHashEntrega", 0, 0, 0, ""),
    g::Campo<&TDetEvento::nProtCE>(tcStr, "", "nProtCE", 0, 0, 0, ""),
    g::Campo<&TDetEvento::dhTentativaEntrega>(tcDatHor, "", "dhTentativaEntrega", 0, 0, 0, ""),
    g::Campo<&TDetEvento::nTentativa>(tcInt, "", "nTentativa", 0, 0, 0, ""),
    g::CampoCodigo<&TDetEvento::tpMotivo, tpMotivoToStr,
                   static_cast<TtpMotivo (*)(bool&, std::string_view)>(StrTotpMotivo)>(tcStr, "", "tpMotivo", 0, 0,
                                                                                      0, ""),
    g::Campo<&TDetEvento::xJustMotivo>(tcStr, "", "xJustMotivo", 0, 0, 0, ""),
    g::Campo<&TDetEvento::hashTentativaEntrega>(tcStr, "", "hashTentativaEntrega", 0, 0, 0, ""),
    g::Campo<&TDetEvento::dhHashTentativaEntrega>(tcDatHor, "", "dhHashTentativaEntrega", 0, 0, 0, ""),
    g::Campo<&TDetEvento::nProtIE>(tcStr, "", "nProtIE", 0, 0, 0, ""),
};
constexpr TCampo kLidosVinculo[] = {
    g::Campo<&TDetEvento::nProtVincPgto>(tcStr, "", "nProtVincPgto", 0, 0, 0, ""),
};
constexpr TCampo kLidosCredito[] = {
    g::Campo<&TDetEvento::nProtApropCredPres>(tcStr, "", "nProtApropCredPres", 0, 0, 0, ""),
    g::Campo<&TDetEvento::idEvento>(tcStr, "", "idEvento", 0, 0, 0, ""),
    g::Campo<&TDetEvento::vCredPresIBS>(tcDe2, "", "vCredPresIBS", 0, 0, 0, ""),
    g::Campo<&TDetEvento::vCredPresCBS>(tcDe2, "", "vCredPresCBS", 0, 0, 0, ""),
};

// The detail from the group x of the event's type: every field from x's
// children whatever the group; the repeated groups by their exact names.
// Values convert as the element reader converts a node's content: "," or
// "." in amounts, integers from their digits, dates with "-" only.
void LerDetalhe(const XNode* x, TDetEvento& d) {
  // Both objects are named so that they live until the function returns and cover each read below;
  // as unnamed temporaries they would end at once.
  const g::TNumerosLivres numerosLivres;
  const g::TDatasDoLeitor datas;
  g::LerCampos(x, kLidosValores, &d);
  // The cancellation of a disagreement names the protocol of the event it
  // cancels nProtEvPrestDes; without it a filed cancellation would print
  // and go out again with no protocol.
  if (d.nProt.empty()) d.nProt = Txt(x, "nProtEvPrestDes");
  // The contingency declaration keeps its taker in toma4 (toma04 in the
  // 2.00 layout); read from there, a reloaded declaration keeps its taker.
  const XNode* tomador = Filho(x, "toma4");
  if (!tomador) tomador = Filho(x, "toma04");
  // Without a taker element the group itself is searched, which serves groups that hold UF or the
  // document number as direct children.
  if (!tomador) tomador = x;
  bool ok = false;
  d.toma = StrToTomador(ok, Txt(tomador, "toma"));
  d.UF = Txt(tomador, "UF");
  d.CNPJCPF = CNPJCPF(tomador);
  d.IE = Txt(tomador, "IE");
  // Converted only when the element exists, so that a group without it leaves the modal as it was.
  if (Filho(x, "modal")) d.modal = StrToModal(Txt(x, "modal"));
  d.UFIni = Txt(x, "UFIni");
  d.UFFim = Txt(x, "UFFim");
  // The observation as the group holds it, "xOBS" before "xObs".
  d.xOBS = ObterConteudoTag(Filho(x, "xOBS"), tcStr).AsString();
  if (d.xOBS.empty()) d.xOBS = ObterConteudoTag(Filho(x, "xObs"), tcStr).AsString();
  g::LerCampos(x, kLidosEntrega, &d);
  // New() appends, here and for the other lists below, so items already in the detail stay ahead
  // of those read.
  for (const XNode* c : x->Childrens().FindAll("infCorrecao")) g::Ler(c, kCorrecao, d.infCorrecao.New());
  for (const XNode* n : x->Childrens().FindAll("infGTV")) {
    TInfGTVCollectionItem& gtv = d.infGTV.New();
    g::Ler(n, kGTV, gtv);
    g::Ler(n, kGTVVeiculo, gtv);
    for (const XNode* ne : n->Childrens().FindAll("infEspecie")) g::Ler(ne, kEspecieGTV, gtv.infEspecie.New());
    LerParte(Filho(n, "rem"), kRem, gtv.rem);
    LerParte(Filho(n, "dest"), kDest, gtv.dest);
  }
  for (const XNode* n : x->Childrens().FindAll("infEntrega")) g::Ler(n, kEntrega, d.infEntrega.New());
  if (const XNode* n = Filho(x, "MDFe")) g::Ler(n, kMDFe, d.MDFe);
  if (const XNode* n = Filho(x, "emit")) LerParte(n, kEmit, d.emit);
  g::LerCampos(x, kPassagem, &d);
  g::LerCampos(x, kLidosVinculo, &d);
  if (const XNode* p = Filho(x, "pgto")) {
    // Number and transaction are attributes of pgto, as EscreverGrupo writes them; the table
    // covers the rest of the payment.
    d.pgto.nPag = ConverterConteudo(Atributo(p, "nPag"), tcInt).AsInteger();
    d.pgto.idTransacao = Atributo(p, "idTransacao");
    g::Ler(p, kPgto, d.pgto);
  }
  g::LerCampos(x, kApropriaCredPres, &d);
  d.SetDecPag(!Txt(x, "xDecPag").empty());
  if (const XNode* n = Filho(x, "gIBSCredPres")) g::Ler(n, kCredPres, d.gIBSCredPres);
  if (const XNode* n = Filho(x, "gCBSCredPres")) g::Ler(n, kCredPres, d.gCBSCredPres);
  g::LerCampos(x, kLidosCredito, &d);
}

// Fills the header first and the detail last, leaving early when a part is absent. Without
// detEvento, with a type that has no row in kGrupos, or with a group of another name, the header
// values remain and the detail is untouched.
void LerEvento(const XNode* n, TInfEvento& e) {
  if (!n) return;
  e.Id = Atributo(n, "Id");
  e.tpAmb = Ambiente(n);
  e.SetcOrgao(Int(n, "cOrgao"));
  e.CNPJ = CNPJCPF(n);
  e.chCTe = Txt(n, "chCTe");
  e.dhEvento = DH(n, "dhEvento");
  // The offset is kept as text beside the time, because GerarXml uses it in preference to the
  // state's offset and so writes the event back with the same one.
  e.dhEventoFuso = dfe::FiscUtil::DateTime::FusoDoTexto(Txt(n, "dhEvento"));
  bool ok = false;
  e.tpEvento = StrToTpEventoCTe(ok, Txt(n, "tpEvento"));
  e.nSeqEvento = Int(n, "nSeqEvento");
  const XNode* det = Filho(n, "detEvento");
  if (!det) return;
  e.versaoEvento = Atributo(det, "versaoEvento");
  const TGrupoEvento* gr = GrupoDe(e.tpEvento);
  const XNode* x = gr ? Filho(det, gr->grupo) : nullptr;
  if (!x) return;
  LerDetalhe(x, e.detEvento);
}

// Adds one result to the list and then copies environment, status and reason up to the answer.
// With several results the last one decides: statuses 135 and then 136 leave ret.cStat at 136.
void LerResultado(const XNode* r, TRetEventoCTe& ret) {
  TRetInfEvento& it = ret.retEvento.New().RetInfEvento;
  it.XML = r->OuterXml();
  it.Id = Atributo(r, "Id");
  it.tpAmb = Ambiente(r);
  it.verAplic = Txt(r, "verAplic");
  it.cOrgao = Int(r, "cOrgao");
  it.cStat = Int(r, "cStat");
  it.xMotivo = Txt(r, "xMotivo");
  it.chCTe = Txt(r, "chCTe");
  bool ok = false;
  it.tpEvento = StrToTpEventoCTe(ok, Txt(r, "tpEvento"));
  it.xEvento = Txt(r, "xEvento");
  it.nSeqEvento = Int(r, "nSeqEvento");
  it.CNPJDest = Txt(r, "CNPJDest");
  it.dhRegEvento = DH(r, "dhRegEvento");
  it.nProt = Txt(r, "nProt");
  ret.tpAmb = it.tpAmb;
  ret.cStat = it.cStat;
  ret.xMotivo = it.xMotivo;
}

}  // namespace

// Chooses by the root's name between an event filed with its result, a result alone and an event
// alone. The first form fills both InfEvento and retEvento, the others just one of them. A filed
// event without an inner event element makes the callback return false.
bool TRetEventoCTe::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const XNode* r) {
    const std::string nome = r->LocalName();
    if (nome == "procEventoCTe") {
      versao = Atributo(r, "versao");
      const XNode* e = Filho(r, "eventoCTe");
      if (!e) e = Filho(r, "evento");
      if (!e) return false;
      LerAssinatura(Filho(e, "Signature"), signature);
      LerEvento(Filho(e, "infEvento"), InfEvento);
      if (const XNode* ret = Filho(r, "retEventoCTe"))
        for (const XNode* inf : ret->Childrens().FindAllAnyNs("infEvento")) LerResultado(inf, *this);
    } else if (nome == "retEventoCTe") {
      for (const XNode* inf : r->Childrens().FindAllAnyNs("infEvento")) LerResultado(inf, *this);
    } else if (nome == "eventoCTe" || nome == "evento") {
      LerEvento(Filho(r, "infEvento"), InfEvento);
      LerAssinatura(Filho(r, "Signature"), signature);
    }
    return true;
  });
}

// Members are initialised in the order the class declares them, whatever the order here. protCTe
// must therefore be declared before FVersao, since the move leaves AVersao with no value to rely
// on.
TRetConsSitCTe::TRetConsSitCTe(std::string AVersao)
    : protCTe(AVersao, std::string("xmlns=\"") + kNamespaceCTe + "\"", "cteProc", "CTe"), FVersao(std::move(AVersao)) {}

bool TRetConsSitCTe::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const XNode* r) {
    versao = Atributo(r, "versao");
    verAplic = Txt(r, "verAplic");
    tpAmb = Ambiente(r);
    cUF = Int(r, "cUF");
    nRec = Txt(r, "nRec");
    cStat = Int(r, "cStat");
    xMotivo = Txt(r, "xMotivo");
    dhRecbto = DH(r, "dhRecbto");
    chCTe = Txt(r, "chCTe");
    // The protocol only of an answer that has one (authorised, voided,
    // processed); another answer leaves the earlier protocol as it was.
    constexpr int kComProtocolo[] = {100, 101, 104, 150, 151, 155};
    // The status decides, not the presence of the element: a protCTe under a status outside the
    // list is not read, and prot stays null.
    const XNode* prot = std::ranges::find(kComProtocolo, cStat) != std::end(kComProtocolo) ? Filho(r, "protCTe")
                                                                                             : nullptr;
    if (prot) {
      XMLprotCTe = prot->OuterXml();
      if (const XNode* inf = Filho(prot, "infProt")) {
        protCTe.tpAmb = Ambiente(inf);
        protCTe.verAplic = Txt(inf, "verAplic");
        protCTe.chDFe = Txt(inf, "chCTe");
        protCTe.dhRecbto = DH(inf, "dhRecbto");
        protCTe.nProt = Txt(inf, "nProt");
        protCTe.digVal = Txt(inf, "digVal");
        protCTe.cStat = Int(inf, "cStat");
        protCTe.xMotivo = Txt(inf, "xMotivo");
        // This message is optional; when infFisco is absent, cMsg and xMsg keep what they held.
        if (const XNode* fisco = Filho(inf, "infFisco")) {
          protCTe.cMsg = Int(fisco, "cMsg");
          protCTe.xMsg = Txt(fisco, "xMsg");
        }
      }
    }
    // An old-style voiding result, of a voided CT-e only.
    retCancCTe.cStat = 0;
    const XNode* infCanc = Filho(r, "infCanc");
    // The element alone is not enough; the status must be one of these three. Otherwise
    // retCancCTe.cStat stays at the 0 set above, which tells callers that no result was read.
    if (infCanc && (cStat == 101 || cStat == 151 || cStat == 155)) {
      const XNode* inf = infCanc;
      retCancCTe.tpAmb = Ambiente(inf);
      retCancCTe.verAplic = Txt(inf, "verAplic");
      retCancCTe.cStat = Int(inf, "cStat");
      retCancCTe.xMotivo = Txt(inf, "xMotivo");
      retCancCTe.cUF = Int(inf, "cUF");
      retCancCTe.chCTe = Txt(inf, "chCTe");
      retCancCTe.dhRecbto = DH(inf, "dhRecbto");
      retCancCTe.nProt = Txt(inf, "nProt");
    }
    // Cleared before the loop, so reading a second answer with the same object does not add its
    // events to the first one's.
    procEventoCTe.Clear();
    for (const XNode* p : r->Childrens().FindAllAnyNs("procEventoCTe")) {
      TRetEventoCTe& ev = procEventoCTe.New().RetEventoCTe;
      ev.XML = p->OuterXml();
      // Each event is parsed again from its own XML by the same LerXml that handles a stand-alone
      // file. Its return value is not used, so an entry for which it returns false stays in the
      // list with its XML.
      ev.XmlRetorno = ev.XML;
      ev.LerXml();
    }
    return true;
  });
}

}  // namespace quinvo::cte
