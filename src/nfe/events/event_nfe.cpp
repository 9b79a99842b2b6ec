/*
 * Turns the events held in Evento into one envEvento batch, and reads event XML back into the same
 * list. GerarXml walks the list and calls Gerar_Evento for each item, which builds the id, author
 * and key and leaves the body to Gerar_DetEvento; field tables drive the plain fields, while a
 * switch adds what depends on the event type. Problems in the content are collected as alerts and
 * the XML is still built. In the other direction LerXML turns a file into UTF-8 text, and
 * LerXMLFromString parses that text with TRetEventoNFe and copies the result into a new item of
 * Evento.
 */
#include "nfe/events/event_nfe.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/events/event_answer.h"
#include "nfe/events/event_tables.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {
// Set on envEvento and again on each evento inside it.
constexpr const char* kNS = "http://www.portalfiscal.inf.br/nfe";


// Event types for which Gerar_DetEvento switches accent removal off, so their texts keep their
// accents. A type that falls to the default leaves the writer's setting as it is.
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

// Lets a key made only of blanks, tabs or line breaks count as absent.
std::string Aparado(const std::string& s) { return text::Trim(s, " \t\r\n"); }

// The four manifestations of the recipient. Gerar_Evento exempts them from the cut to a CPF that
// it makes by the series of the key, since their author is not the issuer the key describes.
bool Manifestacao(TFiscTipoEvento t) {
  return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento ||
         t == teManifDestOperNaoRealizada;
}
}  // namespace

TEventoNFe::TEventoNFe() = default;

std::unique_ptr<TFiscXmlWriterOptions> TEventoNFe::CreateOptions() const {
  return std::make_unique<TFiscXmlWriterOptions>();
}

// Alerts and document are cleared first, so a second call starts afresh and does not add to the
// first. The result is true whatever alerts were raised: the caller has to look at FListaDeAlertas
// to learn whether the content was accepted.
bool TEventoNFe::GerarXml() {
  FListaDeAlertas.Clear();
  Document().Clear();
  auto raiz = CreateElement("envEvento");
  raiz->SetNamespace(kNS);
  raiz->SetAttribute("versao", Versao);
  raiz->AppendChild(AddNode(tcInt64, "#1", "idLote", 1, 15, 1, static_cast<long long>(idLote), "Numero do Lote"));
  for (int i = 0; i < Evento.Count(); ++i) raiz->AppendChild(Gerar_Evento(Evento.Items(i)));
  // The limit is only reported. Item 21 and those after it have already been written to the batch.
  if (Evento.Count() > 20)
    wAlerta("#1", "evento", "", "Número de ocorrências maior que o máximo permitido - Máximo 20");
  // The document takes the tree over here; raiz is null afterwards, so the text below is taken
  // from the document.
  Document().SetRoot(std::move(raiz));
  std::string x = Document().Xml();
  size_t d = x.find("?>");
  // The XML declaration goes only when the text begins with it; the +2 takes the "?>" along.
  if (x.rfind("<?xml", 0) == 0 && d != std::string::npos) x.erase(0, d + 2);
  std::string out;
  for (char c : x)
    if (c != '\r' && c != '\n') out += c;
  // XmlEnvio is a single line: the loop above drops each CR and LF, including those inside field
  // values.
  XmlEnvio = out;
  return true;
}

namespace {
// The author of an event by the length of its document: a CNPJ, else a CPF.
struct TDocumentoAutor {
  // Used as both the minimum and the maximum length of the node.
  int tamanho;
  const char* id;
  const char* tag;
  const char* descricao;
  bool (*valido)(std::string_view);
};
// The order counts: Gerar_Evento takes entry 0 for a document of 14 characters and entry 1 for any
// other length.
const TDocumentoAutor kDocumentosAutor[] = {
    {14, "HP10", "CNPJ", "CNPJ(MF)", EhCNPJValido},
    {11, "HP11", "CPF", "CPF", EhCPFValido},
};
}  // namespace

// Builds one evento element and, on the way, writes the new id back into the item, replacing the
// one it had. The children of infEvento are appended in a fixed sequence: opening fields, author,
// key fields, type fields, verEvento, detEvento. The three table calls are separate so that the
// author and the version can stand between them.
TFiscXmlNodePtr TEventoNFe::Gerar_Evento(TInfEventoCollectionItem& item) {
  TInfEvento& ev = item.InfEvento;
  // At least two digits: 3 becomes "03" and 12 stays "12".
  std::string seq = ev.nSeqEvento < 10 ? "0" + std::to_string(ev.nSeqEvento) : std::to_string(ev.nSeqEvento);
  // "ID" (2) + event type (6) + access key without prefix (44) + sequence (2) = 54 characters, the
  // length tested next. A missing or short key therefore shows up as an id below 54.
  ev.id = "ID" + ev.TipoEvento() + RemoverPrefixoChave(ev.chNFe) + seq;
  if (ev.id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");
  auto evento = CreateElement("evento");
  evento->SetNamespace(kNS);
  evento->SetAttribute("versao", Versao);
  auto inf = CreateElement("infEvento");
  inf->SetAttribute("Id", ev.id);
  grupo::Escrever(*this, inf.get(), eventos::CamposInfEventoInicio(), ev);
  std::string doc = dfe::texto::LetrasENumerosMaiusculas(ev.CNPJ);
  // Without a document in the event, the author is taken to be the issuer written in the access
  // key.
  if (doc.empty()) doc = ExtrairCNPJCPFChaveAcesso(RemoverPrefixoChave(ev.chNFe));
  int serie = ExtrairSerieChaveAcesso(RemoverPrefixoChave(ev.chNFe));
  // The key has 14 positions for the issuer, so a CPF stands there with three leading zeros. For
  // series 910 to 969 they are cut: "00012345678901" becomes "12345678901", and its 11 characters
  // then select the CPF entry below.
  if (doc.size() == 14 && serie >= 910 && serie <= 969 && !Manifestacao(ev.tpEvento)) doc = doc.substr(3);
  // An empty document or one of an unexpected length is also written as a CPF; the check two lines
  // below then raises the alert.
  const TDocumentoAutor& autor = kDocumentosAutor[doc.size() == 14 ? 0 : 1];
  inf->AppendChild(AddNode(tcStr, autor.id, autor.tag, autor.tamanho, autor.tamanho, 1, doc, autor.descricao));
  if (!autor.valido(doc)) wAlerta(autor.id, autor.tag, autor.descricao, "Conteúdo inválido");
  grupo::Escrever(*this, inf.get(), eventos::CamposInfEventoChave(), ev);
  if (!ValidarChaveAcesso(ev.chNFe)) wAlerta("HP12", "chNFe", "", "Chave de NF-e inválida");
  grupo::Escrever(*this, inf.get(), eventos::CamposInfEventoTipo(), ev);
  // The version of the component wins; the event's own is used only when Versao is empty.
  inf->AppendChild(AddNode(tcStr, "HP16", "verEvento", 1, 4, 1, Versao.empty() ? ev.versaoEvento : Versao));
  Gerar_DetEvento(inf.get(), ev);
  evento->AppendChild(std::move(inf));
  // An item with no signature URI goes out unsigned. The signature is a sibling of infEvento and
  // follows it.
  if (!item.signature.URI.empty()) evento->AppendChild(GerarSignature(item.signature));
  return evento;
}

// Appends detEvento to inf: description, author fields, table fields, then the parts chosen by the
// switch at the end. A type that EventoSuportado rejects gets no detEvento at all, and no alert is
// raised here.
void TEventoNFe::Gerar_DetEvento(TFiscXmlNode* inf, TInfEvento& ev) {
  if (!EventoSuportado(ev.tpEvento)) return;
  // Has to come before the first text node below, as it changes how texts are written.
  if (SemAcentos(ev.tpEvento)) Opcoes().SetRetirarAcentos(false);
  const TDetEvento& d = ev.detEvento;
  auto det = CreateElement("detEvento");
  det->SetAttribute("versao", Versao);
  // Only the field id passed along with descEvento differs between the two groups of types; the
  // tag is the same.
  const char* idDesc = "HP19";
  switch (ev.tpEvento) {
    case teCCe: case teCancelamento: case teCancSubst: case teManifDestConfirmacao: case teManifDestCiencia:
    case teManifDestDesconhecimento: case teManifDestOperNaoRealizada: case teCancGenerico: case teComprEntregaNFe:
    case teCancComprEntregaNFe: case teInsucessoEntregaNFe: case teCancInsucessoEntregaNFe:
    case teAtorInteressadoNFe: case teEPECNFe: case tePedProrrog1: case tePedProrrog2: case teCanPedProrrog1:
    case teCanPedProrrog2:
      break;
    default:
      idDesc = "P19";
  }
  det->AppendChild(AddNode(tcStr, idDesc, "descEvento", 4, 60, 1, ev.DescEvento()));
  // The tables hold the fields that can be written straight from TDetEvento; lists, nested groups
  // and checks of content are left to the switch.
  const eventos::TDetalheEvento campos = eventos::DetalheDoEvento(ev.tpEvento);
  grupo::Escrever(*this, det.get(), campos.autor, d);
  grupo::Escrever(*this, det.get(), campos.campos, d);
  // What the tables cannot say.
  switch (ev.tpEvento) {
    case teCancSubst:
      // This is the second key of the event, separate from the chNFe that Gerar_Evento checks.
      if (!ValidarChaveAcesso(d.chNFeRef)) wAlerta("HP31", "chNFeRef", "", "Chave de NF-e Refenciada inválida");
      break;
    case teAtorInteressadoNFe:
      // Each party is written, even when the alert for more than one follows.
      for (int i = 0; i < d.autXML.Count(); ++i) {
        auto a = CreateElement("autXML");
        a->AppendChild(AddNodeCNPJCPF("HP24", "HP25", d.autXML.Items(i).CNPJCPF));
        det->AppendChild(std::move(a));
      }
      if (d.autXML.Count() > 1)
        wAlerta("#1", "autXML", "", "Número de ocorrências maior que o máximo permitido - Máximo 1");
      // taNaoInformar leaves the authorization field out altogether, which is different from
      // writing taNaoPermite.
      if (d.tpAutorizacao != TAutorizacao::taNaoInformar)
        grupo::Escrever(*this, det.get(), eventos::CamposAutorizacao(), d);
      // The condition of use accompanies only a granted permission. Its text is fixed here; the
      // xCondUso stored in the event is not used for it.
      if (d.tpAutorizacao == TAutorizacao::taPermite)
        det->AppendChild(AddNode(tcStr, "HP28", "xCondUso", 1, 255, 1,
                                 "O emitente ou destinatário da NF-e, declara que permite o transportador declarado "
                                 "no campo CNPJ/CPF deste evento a autorizar os transportadores subcontratados ou "
                                 "redespachados a terem acesso ao download da NF-e"));
      break;
    case teEPECNFe:
      Gerar_DestEPEC(det.get(), ev);
      break;
    case tePedProrrog1: case tePedProrrog2:
      Itens(det.get(), d.itemPedido, "itemPedido", [&](TFiscXmlNode* g, const auto& it) {
        grupo::Escrever(*this, g, eventos::CamposItemPedido(), it);
      });
      break;
    case teConcFinanceira:
      for (int i = 0; i < d.detPag.Count(); ++i) det->AppendChild(Gerar_DetPag(d.detPag.Items(i)));
      if (d.detPag.Count() > 100)
        wAlerta("#1", "detPag", "", "Número de ocorrências maior que o máximo permitido - Máximo 100");
      break;
    case teVinculoPgto: {
      auto g = CreateElement("gPgto");
      // A copy, because the event is const here and the table reads its fields straight from the
      // struct: the two CNPJs are normalized in the copy and the caller's data stay as they were.
      Tpgto limpo = d.pgto;
      limpo.CNPJReceb = dfe::texto::LetrasENumerosMaiusculas(d.pgto.CNPJReceb);
      limpo.CNPJBasePSP = dfe::texto::LetrasENumerosMaiusculas(d.pgto.CNPJBasePSP);
      grupo::Escrever(*this, g.get(), eventos::CamposPgto(), limpo);
      det->AppendChild(std::move(g));
      break;
    }
    case teSolicApropCredBensServicos:
      Itens(det.get(), d.gCredito, "gCredito", [&](TFiscXmlNode* g, const auto& c) {
        grupo::Escrever(*this, g, eventos::CamposCredito(), c);
      });
      break;
    case teImporALCZFM: ItensEstoque(det.get(), d.gConsumoZFM, eventos::ListaConsumoZFM()); break;
    case tePerecPerdaRouboFurtoTranspContratFornec:
      ItensEstoque(det.get(), d.gPerecimentoForn, eventos::ListaPerecimentoForn());
      break;
    case teFornecNaoRealizPagAntec: ItensEstoque(det.get(), d.gItemNaoFornecido, eventos::ListaItemNaoFornecido()); break;
    case tePerecPerdaRouboFurtoTranspContratAqu: ItensEstoque(det.get(), d.gPerecimento, eventos::ListaPerecimento()); break;
    case teImobilizacaoItem: ItensEstoque(det.get(), d.gImobilizacao, eventos::ListaImobilizacao()); break;
    case teSolicApropCredCombustivel: ItensEstoque(det.get(), d.gConsumoComb, eventos::ListaConsumoComb()); break;
    case teDestItemConsPessoal:
      // The referenced document only when its key is known.
      ItensEstoque(det.get(), d.gConsumo, eventos::ListaConsumo(), [&](TFiscXmlNode* g, const auto& c) {
        // Returning early leaves the item without the DFeReferenciado group instead of writing an
        // empty one.
        if (Aparado(c.DFeReferenciado.chaveAcesso).empty()) return;
        auto ref = CreateElement("DFeReferenciado");
        grupo::Escrever(*this, ref.get(), eventos::CamposDFeReferenciado(), c.DFeReferenciado);
        g->AppendChild(std::move(ref));
      });
      break;
    case teSolicApropCredPres:
      Itens(det.get(), d.gCredPres, "gCredPresOper", [&](TFiscXmlNode* g, const auto& c) {
        grupo::Escrever(*this, g, eventos::CamposCredPresOper(), c);
        // Both groups are created for each item, IBS before CBS, even when their values are zero.
        for (auto [nome, v] : {std::pair{"gIBSCredPres", &c.gIBSCredPres}, std::pair{"gCBSCredPres", &c.gCBSCredPres}}) {
          auto t = CreateElement(nome);
          grupo::Escrever(*this, t.get(), eventos::CamposCredPres(), *v);
          g->AppendChild(std::move(t));
        }
      }, "gCredPres");
      break;
    default:
      break;
  }
  inf->AppendChild(std::move(det));
}

// Recipient of an EPEC: a dest group with the totals for an NF-e; for an
// NFC-e the group only when the recipient is known, the totals outside it.
void TEventoNFe::Gerar_DestEPEC(TFiscXmlNode* det, const TInfEvento& ev) {
  const TDetEvento& d = ev.detEvento;
  std::string chave = RemoverPrefixoChave(ev.chNFe);
  // The model follows the state (2), year and month (4) and issuer (14) in the key, hence position
  // 20. The size test keeps substr within the key; a shorter key is handled like an NFC-e.
  bool nfe = chave.size() >= 22 && chave.substr(20, 2) == "55";
  auto identificacao = [&](TFiscXmlNode* g) {
    grupo::Escrever(*this, g, eventos::CamposDestEPECUF(), d.dest);
    // A foreign recipient is known by its id or by the state "EX", and gets neither a CNPJ nor a
    // CPF.
    if (!d.dest.idEstrangeiro.empty() || d.dest.UF == "EX") {
      grupo::Escrever(*this, g, eventos::CamposDestEPECEstrangeiro(), d.dest);
      return;
    }
    std::string doc = dfe::texto::LetrasENumerosMaiusculas(d.dest.CNPJCPF);
    // Same rule as for the author: 14 characters are a CNPJ, any other length goes out as a CPF
    // and is checked as one.
    if (doc.size() == 14) {
      g->AppendChild(AddNode(tcStr, "HP28", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)"));
      if (!EhCNPJValido(doc)) wAlerta("HP28", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else {
      g->AppendChild(AddNode(tcStr, "HP29", "CPF", 11, 11, 1, doc, "CPF"));
      if (!EhCPFValido(doc)) wAlerta("HP29", "CPF", "CPF", "Conteúdo inválido");
    }
  };
  // comST tells the table whether the ST total belongs to the set: it is asked for with an NF-e
  // and not with an NFC-e.
  auto totais = [&](TFiscXmlNode* g, bool comST) {
    grupo::Escrever(*this, g, eventos::CamposTotaisEPEC(comST), d);
  };
  if (nfe) {
    auto dest = CreateElement("dest");
    identificacao(dest.get());
    grupo::Escrever(*this, dest.get(), eventos::CamposDestEPECIE(), d.dest);
    totais(dest.get(), true);
    det->AppendChild(std::move(dest));
    return;
  }
  // A state alone is not enough: a CNPJ/CPF or a foreign id is needed too, otherwise the dest
  // group is omitted.
  if (!d.dest.UF.empty() && (!d.dest.CNPJCPF.empty() || !d.dest.idEstrangeiro.empty())) {
    auto dest = CreateElement("dest");
    identificacao(dest.get());
    det->AppendChild(std::move(dest));
  }
  totais(det, false);
}

// The transaction and receiver parts are optional blocks. One filled field of a pair is enough to
// write the whole block, so a CNPJ without its state still goes through the table.
TFiscXmlNodePtr TEventoNFe::Gerar_DetPag(const TdetPagCollectionItem& p) {
  auto g = CreateElement("detPag");
  grupo::Escrever(*this, g.get(), eventos::CamposDetPag(), p);
  if (!p.CNPJPag.empty() || !p.UFPag.empty()) grupo::Escrever(*this, g.get(), eventos::CamposDetPagTransacao(), p);
  if (!p.CNPJReceb.empty() || !p.UFReceb.empty())
    grupo::Escrever(*this, g.get(), eventos::CamposDetPagRecebedor(), p);
  return g;
}

// 990 items pass and 991 raise the alert; nothing is removed from the list.
void TEventoNFe::AlertaMaximo(int n, const char* lista) {
  if (n > 990) wAlerta("#1", lista, "", "Número de ocorrências maior que o máximo permitido - Máximo 990");
}

// Two naming schemes: the common types use the batch number (batch 7 of a CC-e gives "7-cce.xml"),
// the others the access key of the first event. The second scheme needs at least one item in
// Evento. A type in neither switch throws EventoException.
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
  // Cannot reach the concatenation as null: each case sets it and the default throws.
  const char* suf = nullptr;
  switch (tipo) {
    case teEPECNFe: suf = "-ped-epec.xml"; break;
    case tePedProrrog1: case tePedProrrog2: suf = "-ped-prorr.xml"; break;
    case teCanPedProrrog1: case teCanPedProrrog2: suf = "-can-prorr.xml"; break;
    case teComprEntregaNFe: suf = "-comp-entr.xml"; break;
    case teCancComprEntregaNFe: suf = "-can-entr.xml"; break;
    case teAtorInteressadoNFe: suf = "-ator-inter.xml"; break;
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
  return Evento.Items(0).InfEvento.chNFe + suf;
}

namespace {

// UTF-16 text (after its byte-order mark) as UTF-8.
std::string DeUtf16(std::string_view b, bool bigEndian) {
  std::string out;
  // Works on pairs of bytes; an odd byte at the end is ignored.
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    auto u = [&](size_t k) {
      unsigned char x = static_cast<unsigned char>(b[k]), y = static_cast<unsigned char>(b[k + 1]);
      return static_cast<char32_t>(bigEndian ? (x << 8) | y : (y << 8) | x);
    };
    char32_t c = u(i);
    // A high surrogate is joined with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600. The extra step of 2 then skips the low half. Without a valid partner the
    // unit is passed on as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < b.size()) {
      char32_t lo = u(i + 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    codec::AppendUtf8(out, c);
  }
  return out;
}

// A file's text as UTF-8: its byte-order mark decides the encoding; without
// one, UTF-8 when valid, else the Windows code page the files came from.
std::string TextoDoArquivo(const std::string& bytes) {
  std::string_view b = bytes;
  // The mark itself is dropped in these three cases, so the XML text starts at its first real
  // character.
  if (b.substr(0, 3) == "\xEF\xBB\xBF") return std::string(b.substr(3));
  if (b.substr(0, 2) == "\xFF\xFE") return DeUtf16(b.substr(2), false);
  if (b.substr(0, 2) == "\xFE\xFF") return DeUtf16(b.substr(2), true);
  // Must be tried before the code page: text in UTF-8 decoded as Win1252 would turn each accented
  // letter into two or more characters.
  if (codec::IsValidUtf8(b)) return bytes;
  return codec::Decode(b, codec::CodePage::Win1252);
}

}  // namespace

// Reads a whole file and hands its text on as UTF-8. A path that cannot be opened or read throws,
// while the outcome of the parsing comes back as the return value.
bool TEventoNFe::LerXML(const std::string& CaminhoArquivo) {
  std::error_code ec;
  // Some platforms let a directory be opened as a stream and fail only on reading, so it is
  // refused beforehand. With the error code a missing path does not throw here; it fails at the
  // open below, with the same message.
  if (std::filesystem::is_directory(CaminhoArquivo, ec))
    throw quinvo::Exception("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\"");
  // Binary mode keeps the byte-order mark and the line ends as they are in the file, which
  // TextoDoArquivo and the loop below depend on.
  std::ifstream f(CaminhoArquivo, std::ios::binary);
  if (!f) throw quinvo::Exception("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\"");
  std::stringstream ss;
  ss << f.rdbuf();
  if (f.bad()) throw quinvo::Exception("Erro ao ler o arquivo \"" + CaminhoArquivo + "\"");
  std::string texto = TextoDoArquivo(ss.str());
  // Lines joined with CR LF, each one ended by it.
  std::string linhas;
  // Accepts CR LF, a lone LF or a lone CR as one line end, and keeps blank lines: "a\n\nb" becomes
  // "a\r\n\r\nb\r\n". The last line gets an end even if the file had none.
  for (size_t i = 0; i < texto.size();) {
    size_t e = texto.find_first_of("\r\n", i);
    if (e == std::string::npos) e = texto.size();
    linhas.append(texto, i, e - i);
    linhas += "\r\n";
    i = e;
    if (i < texto.size() && texto[i] == '\r') ++i;
    if (i < texto.size() && texto[i] == '\n') ++i;
  }
  return LerXMLFromString(linhas);
}

// Appends one item to Evento on each call and never clears the list, so several files can be
// loaded into one batch. The item is added before the result is known: when false is returned, it
// is there too, holding whatever the parser filled in.
bool TEventoNFe::LerXMLFromString(const std::string& AXML) {
  bool ok;
  TRetEventoNFe r;
  r.XmlRetorno = AXML;
  ok = r.LerXml();

  TInfEventoCollectionItem& item = Evento.New();
  item.XML = AXML;
  TInfEvento& ev = item.InfEvento;
  const TInfEvento& o = r.InfEvento;
  ev.id = o.id;
  // The getter falls back to the state of the key when no authority was read, so that state is
  // stored here as a fixed value and no longer follows a later change of chNFe.
  ev.SetcOrgao(o.cOrgao());
  ev.tpAmb = o.tpAmb;
  ev.CNPJ = o.CNPJ;
  ev.chNFe = o.chNFe;
  ev.dhEvento = o.dhEvento;
  ev.dhEventoFuso = o.dhEventoFuso;
  ev.tpEvento = o.tpEvento;
  ev.nSeqEvento = o.nSeqEvento;
  ev.versaoEvento = o.versaoEvento;

  TDetEvento& d = ev.detEvento;
  const TDetEvento& od = o.detEvento;
  d.descEvento = od.descEvento;
  d.xCorrecao = od.xCorrecao;
  // The setter replaces an empty text with the default one, so after reading an event without a
  // condition of use this field is not empty.
  d.SetxCondUso(od.xCondUso());
  d.nProt = od.nProt;
  d.xJust = od.xJust;
  d.chNFeRef = od.chNFeRef;
  d.cOrgaoAutor = od.cOrgaoAutor;
  d.tpAutor = od.tpAutor;
  d.verAplic = od.verAplic;
  d.dhEmi = od.dhEmi;
  d.dhEmiFuso = od.dhEmiFuso;
  d.tpNF = od.tpNF;
  d.IE = od.IE;
  d.dest = od.dest;
  d.vNF = od.vNF;
  d.vICMS = od.vICMS;
  d.vST = od.vST;
  // New() appends an element and the assignment fills it. The target list belongs to the item just
  // created, so it starts empty and keeps the order read.
  for (int i = 0; i < od.itemPedido.Count(); ++i) d.itemPedido.New() = od.itemPedido.Items(i);
  d.idPedidoCancelado = od.idPedidoCancelado;
  d.dhEntrega = od.dhEntrega;
  d.dhEntregaFuso = od.dhEntregaFuso;
  d.nDoc = od.nDoc;
  d.xNome = od.xNome;
  d.latGPS = od.latGPS;
  d.longGPS = od.longGPS;
  d.hashComprovante = od.hashComprovante;
  d.dhHashComprovante = od.dhHashComprovante;
  d.dhHashComprovanteFuso = od.dhHashComprovanteFuso;
  d.nProtEvento = od.nProtEvento;
  d.tpAutorizacao = od.tpAutorizacao;
  // Only the first party is kept, in line with the limit of one that Gerar_DetEvento reports.
  if (od.autXML.Count() > 0) d.autXML.New() = od.autXML.Items(0);
  d.dhTentativaEntrega = od.dhTentativaEntrega;
  d.dhTentativaEntregaFuso = od.dhTentativaEntregaFuso;
  d.nTentativa = od.nTentativa;
  d.tpMotivo = od.tpMotivo;
  d.xJustMotivo = od.xJustMotivo;
  d.hashTentativaEntrega = od.hashTentativaEntrega;
  d.dhHashTentativaEntrega = od.dhHashTentativaEntrega;
  d.dhHashTentativaEntregaFuso = od.dhHashTentativaEntregaFuso;
  d.UF = od.UF;
  for (int i = 0; i < od.detPag.Count(); ++i) d.detPag.New() = od.detPag.Items(i);

  auto copiar = [](auto& destino, const auto& origem) {
    for (int i = 0; i < origem.Count(); ++i) destino.New() = origem.Items(i);
  };
  // These fields are copied only for the event type that uses them; for other types they stay at
  // their defaults. A new type with its own list needs a case here as well as in Gerar_DetEvento,
  // or its items are lost on reading.
  switch (o.tpEvento) {
    case teCancGenerico:
      d.tpEventoAut = od.tpEventoAut;
      d.nProtEvento = od.nProtEvento;
      break;
    case teImporALCZFM: copiar(d.gConsumoZFM, od.gConsumoZFM); break;
    case tePerecPerdaRouboFurtoTranspContratFornec: copiar(d.gPerecimentoForn, od.gPerecimentoForn); break;
    case teFornecNaoRealizPagAntec: copiar(d.gItemNaoFornecido, od.gItemNaoFornecido); break;
    case teSolicApropCredPres: copiar(d.gCredPres, od.gCredPres); break;
    case teDestItemConsPessoal: copiar(d.gConsumo, od.gConsumo); break;
    case tePerecPerdaRouboFurtoTranspContratAqu: copiar(d.gPerecimento, od.gPerecimento); break;
    case teImobilizacaoItem: copiar(d.gImobilizacao, od.gImobilizacao); break;
    case teSolicApropCredCombustivel: copiar(d.gConsumoComb, od.gConsumoComb); break;
    case teSolicApropCredBensServicos: copiar(d.gCredito, od.gCredito); break;
    case teAceiteDebitoApuracaoNotaCredito: case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      d.indAceitacao = od.indAceitacao;
      break;
    case teAtualizacaoDataPrevisaoEntrega: d.dPrevEntrega = od.dPrevEntrega; break;
    case teVinculoPgto: d.pgto = od.pgto; break;
    default: break;
  }

  // A processed event keeps its signature inside evento.
  const TSignature& sig = r.signature.URI.empty() && r.signature.DigestValue.empty() ? r.signatureEvento : r.signature;
  // A URI copied here makes Gerar_Evento write the signature again when the batch is generated.
  item.signature.URI = sig.URI;
  item.signature.DigestValue = sig.DigestValue;
  item.signature.SignatureValue = sig.SignatureValue;
  item.signature.X509Certificate = sig.X509Certificate;

  // Only the first answer is taken. When the XML holds none, RetInfEvento keeps its defaults, so
  // cStat stays 0.
  if (r.retEvento.Count() > 0) {
    const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
    TRetInfEvento& b = item.RetInfEvento;
    b.Id = a.Id;
    b.tpAmb = a.tpAmb;
    b.verAplic = a.verAplic;
    b.cOrgao = a.cOrgao;
    b.cStat = a.cStat;
    b.xMotivo = a.xMotivo;
    b.chNFe = a.chNFe;
    b.tpEvento = a.tpEvento;
    b.xEvento = a.xEvento;
    b.nSeqEvento = a.nSeqEvento;
    b.cOrgaoAutor = a.cOrgaoAutor;
    b.CNPJDest = a.CNPJDest;
    b.emailDest = a.emailDest;
    b.dhRegEvento = a.dhRegEvento;
    b.dhRegEventoFuso = a.dhRegEventoFuso;
    b.nProt = a.nProt;
    b.XML = a.XML;
  }
  return ok;
}

}  // namespace quinvo::nfe
