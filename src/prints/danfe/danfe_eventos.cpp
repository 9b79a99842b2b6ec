/*
 * Lays out and emits two printed statements, one for an NF-e event and one for the voiding of a
 * number range. The static entry points create a form through a factory, call Gerar, and send the
 * document to the preview or printer, a PDF file or a byte string. Gerar clears FReport, applies
 * margins and scale, then calls Montar, which settles the texts in D before adding bands whose
 * handlers read them. Layout is in design units: U converts to report units, and dividing by U(1)
 * converts back. PreencherInfoPDF has to follow Gerar, which overwrites the document's info.
 */
#include "prints/danfe/danfe_eventos.h"

#include <algorithm>
#include <filesystem>

#include "dfe/base/access_key.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "platform/os/paths.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace desenho;
using namespace dfe;  // the event types

namespace {


std::string Trocar(std::string s, const std::string& de, const std::string& para) {
  // An empty search text would match at each position while the string grows, so the loop would
  // never end. This also makes an empty line-break mark mean no replacement.
  if (de.empty()) return s;
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = 0; (at = s.find(de, at)) != std::string::npos; at += para.size()) s.replace(at, de.size(), para);
  return s;
}
// substr throws when the start lies beyond the end, so a key that is too short gives an empty text
// here. A key that ends inside the range gives the part that exists.
std::string Trecho(const std::string& s, size_t inicio, size_t n) { return inicio < s.size() ? s.substr(inicio, n) : ""; }

// The fonts of one print: the printer's face, Courier one point smaller.
struct Fontes {
  std::string familia;
  double menos = 0;
  bool negrito = false;
  // A design pixel is 0.75 point. A 12 px text gives 9 points in Times or Arial and 8 in Courier;
  // the floor of 4 keeps very small captions from shrinking further.
  Font F(double px, bool bold = false) const { return Font{familia, std::max(4.0, px * 0.75 - menos), bold}; }
};
Fontes FontesDe(const TFiscNFeDANFeRL& d) {
  Fontes f;
  f.negrito = d.Fonte().Negrito;
  switch (d.Fonte().Nome) {
    case nfCourierNew:
      f.familia = "Courier New", f.menos = 1;
      break;
    case nfArial:
      f.familia = "Arial";
      break;
    // A face other than the two above falls back to Times, with no size reduction.
    default:
      f.familia = "Times New Roman";
  }
  return f;
}

// A row of framed boxes: caption above a value; the last box reaches `W`.
struct Caixa {
  const char* legenda;
  std::string valor;
  double largura;  // 0: to the right edge
};
// Captions and values in design pixels: 8 and 12 on the event print, 7 and
// 13 on the voiding print, whose values keep their weight whatever the
// printer's bold setting says.
void Linha(BandPainter& b, const Fontes& f, double y, double h, double W, const std::vector<Caixa>& cs,
           double legenda = 8, double valor = 12, bool porNegrito = true) {
  double x = 0;
  for (size_t i = 0; i < cs.size(); ++i) {
    // A width of 0 before the last box would also take the rest of the row and leave nothing for
    // the boxes after it, so 0 belongs at the end. With W = 700 and a first width of 510, the last
    // box gets 190.
    double w = cs[i].largura > 0 && i + 1 < cs.size() ? cs[i].largura : W - x;
    b.Box(R(x, y, w, h), 0.26);
    b.Text(R(x + 3, y + 2, w - 6, 10), f.F(legenda), cs[i].legenda);
    // The value gets what remains below the caption, so a row must be higher than 13 units.
    b.Text(R(x + 3, y + 12, w - 6, h - 13), f.F(valor, porNegrito && f.negrito), cs[i].valor, Align::Left, VAlign::Middle);
    x += w;
  }
}

// The pages of a print shown or printed; a PDF file or stream of them.
void Saida(const report::Document& doc, TFiscNFeDANFeRL& d, const report::DocInfo& info, const std::string& pdf) {
  TDFeReportFortes::Exibir(doc, d, "DANFe", pdf, info);
}

// The issuer or recipient boxes: name and document, address, city and IE.
template <class Endereco>
void Pessoa(BandPainter& b, const Fontes& f, double W, const std::string& nome, const std::string& doc,
            const std::string& ie, const Endereco& e) {
  namespace V = dfe::FiscValidador;
  // Three rows of 34 units from 20 end at 122, inside the 127-unit band that calls this. The first
  // box of each row absorbs changes in page width; the others keep fixed widths.
  Linha(b, f, 20, 34, W, {{"NOME / RAZÃO SOCIAL", nome, W - 190}, {"CNPJ / CPF", V::FormatarCNPJouCPF(doc), 0}});
  Linha(b, f, 54, 34, W,
        {{"ENDEREÇO", e.xLgr + ", " + e.nro + (e.xCpl.empty() ? "" : " " + e.xCpl), W - 190 - 110},
         {"BAIRRO / DISTRITO", e.xBairro, 190},
         {"CEP", V::FormatarCEPInt(e.CEP), 0}});
  Linha(b, f, 88, 34, W,
        {{"MUNICÍPIO", e.xMun, W - 160 - 50 - 160},
         {"FONE / FAX", V::FormatarFone(e.fone), 160},
         {"UF", e.UF, 50},
         {"INSCRIÇÃO ESTADUAL", ie, 0}});
}

}  // namespace

// ---- Event print ------------------------------------------------------------------------------

report::Document TfrlDANFeEventoRL::Gerar() {
  // A fresh report on each call keeps bands of an earlier run from piling up. Margins and scale
  // must be set before Montar, which measures the content width to place its boxes and wrap its
  // texts.
  FReport = report::BandReport();
  TDFeReportFortes::AjustarMargem(FReport, fpDANFe);
  TDFeReportFortes::AjustarEscala(FReport, fpDANFe);
  FReport.info.title = "Danfe Retrato ";
  report::Document doc = Montar();
  doc.info = FReport.info;
  return doc;
}

void TfrlDANFeEventoRL::PreencherInfoPDF(report::DocInfo& info) const {
  // Set before the note is checked, so a print without a note still has author and creator, and
  // keeps the title given by Gerar.
  info.author = info.creator = "Quinvo";
  if (!fpNFe) return;
  const auto& ide = fpNFe->Ide;
  std::string n = fpDANFe.FormatarNumeroDocumento ? NumeroDocumentoMaquina(ide.nNF) : std::to_string(ide.nNF);
  info.title = "Evento - Nota fiscal nº " + n;
  info.keywords = "Número:" + n + "; Data de emissão: " + TextoData(ide.dEmi) + "; Destinatário: " +
                  fpNFe->Dest.xNome + "; CNPJ: " + fpNFe->Dest.CNPJCPF + "; Valor total: " +
                  TextoMoeda(fpNFe->Total.ICMSTot.vNF);
}

void TfrlDANFeEventoRL::Imprimir(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe,
                                 nfe::TInfEventoCollectionItem& AEvento, nfe::TNFe* ANFe) {
  // The form holds references to the printer and the event and a plain pointer to the note, so
  // these must outlive it.
  auto form = AForm(ADANFe, AEvento, ANFe);
  report::Document doc = form->Gerar();
  // The preview's title is the note's key; a print keeps the form's own.
  if (ANFe && ADANFe.MostraPreview) doc.info.title = dfe::RemoverPrefixoChave(ANFe->infNFe.ID);
  // The copy separates two titles: the preview keeps the one in doc.info, while the PDF info gets
  // the note's title and keywords below.
  report::DocInfo info = doc.info;
  form->PreencherInfoPDF(info);
  Saida(doc, ADANFe, info,
        ADANFe.NomeArquivo(dfe::RemoverPrefixoChave(AEvento.InfEvento.id) + "-procEventoNFe.pdf"));
}

void TfrlDANFeEventoRL::SalvarPDF(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe,
                                  nfe::TInfEventoCollectionItem& AEvento, const std::string& AFile, nfe::TNFe* ANFe) {
  std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  auto form = AForm(ADANFe, AEvento, ANFe);
  report::Document doc = form->Gerar();
  // With no preview to title, the info goes straight into the document that is written.
  form->PreencherInfoPDF(doc.info);
  TDFeReportFortes::GravarPDF(doc, arquivo);
}

void TfrlDANFeEventoRL::SalvarPDFStream(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe,
                                        nfe::TInfEventoCollectionItem& AEvento, std::string& AStream,
                                        nfe::TNFe* ANFe) {
  auto form = AForm(ADANFe, AEvento, ANFe);
  report::Document doc = form->Gerar();
  form->PreencherInfoPDF(doc.info);
  AStream += report::PdfBytes(doc);
}

TfrlDANFeEventoRL::FormClass TfrlDANFeEventoRLRetrato::Classe() {
  // A new form per call means that D, the images and the report are not shared between prints.
  return [](TFiscNFeDANFeRL& d, nfe::TInfEventoCollectionItem& e, nfe::TNFe* n) -> std::unique_ptr<TfrlDANFeEventoRL> {
    return std::make_unique<TfrlDANFeEventoRLRetrato>(d, e, n);
  };
}

namespace {
// Which bands an event type prints: the justification and the conditions
// of use. The correction band and its "CORREÇÃO" heading are shown again
// for every event while filling (only delivery failures and settlements
// hide them), so the layout's hiding of them never reaches the page.
struct BandasEvento {
  std::vector<TFiscTipoEvento> tipos;
  bool justificativa, condUso;
};
// A type that is not listed keeps both bands, the default in Dados. For example, teCCe drops the
// justification, teCancelamento drops the conditions, and teAtorInteressadoNFe prints both, its
// justification box being empty.
const BandasEvento kBandas[] = {
    {{teCCe}, false, true},
    {{teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
      teManifDestOperNaoRealizada, teCancSubst},
     true, false},
    {{teEPECNFe}, false, true},
};
}  // namespace

// The bands the event type prints (the margins and fonts are applied while
// the report is built).
void TfrlDANFeEventoRLRetrato::InicializarLayout() {
  const auto& ev = fpEventoNFe.InfEvento;
  // Restores the default headings and flags and empties the texts. This must come before
  // PreencherDados, whose results it would otherwise erase, and it keeps the appended texts from
  // doubling on a second run.
  D = Dados();
  for (const auto& b : kBandas) {
    if (std::find(b.tipos.begin(), b.tipos.end(), ev.tpEvento) == b.tipos.end()) continue;
    D.bandaJustificativa = b.justificativa;
    D.bandaCondUso = b.condUso;
  }
}

void TfrlDANFeEventoRLRetrato::PreencherDados() {
  const auto& ev = fpEventoNFe.InfEvento;
  const auto& ret = fpEventoNFe.RetInfEvento;
  const auto& det = ev.detEvento;
  // The note's identification comes from the event's key.
  const std::string K = dfe::RemoverPrefixoChave(ev.chNFe);
  // Positions follow the 44-digit access key, counted from 0: year and month at 2, model at 20,
  // series at 22, number at 25.
  D.modelo = Trecho(K, 20, 2);
  D.serie = Trecho(K, 22, 3);
  // The nine digits end at position 33, hence the test for 34 characters. Digits 000001234 print
  // as 000.001.234.
  D.numero = K.size() >= 34 ? K.substr(25, 3) + "." + K.substr(28, 3) + "." + K.substr(31, 3) : "";
  // The key stores the year first, so 2403 at position 2 becomes 03/24.
  D.mesAno = K.size() >= 6 ? K.substr(4, 2) + "/" + K.substr(2, 2) : "";
  D.chave = K;
  D.chaveFormatada = dfe::FormatarChaveAcesso(K);
  D.orgao = std::to_string(ev.cOrgao());
  D.ambiente = ev.tpAmb == dfe::taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
  D.dataHora = TextoDataHora(ev.dhEvento);
  D.evento = ev.TipoEvento();
  D.descricao = ev.DescEvento();
  D.sequencia = std::to_string(ev.nSeqEvento);
  D.versao = ev.versaoEvento;
  // A cStat of 0 leaves the status box blank instead of printing a bare zero.
  if (ret.cStat != 0) D.status = std::to_string(ret.cStat) + " - " + ret.xMotivo;
  D.protocolo = ret.nProt;
  // An unset date, or one before 1900, leaves the registration box blank.
  if (ret.dhRegEvento != dfe::TDateTime{} && ret.dhRegEvento >= dfe::EncodeDateTime(1900, 1, 1, 0, 0, 0))
    D.registro = TextoDataHora(ret.dhRegEvento);
  D.titulo = det.descEvento;

  const std::string B = fpDANFe.CaractereQuebraDeLinha();
  switch (ev.tpEvento) {
    case teCCe:
      // The second replacement puts the first roman-numbered item on its own line: "com: I -
      // valor" breaks after the colon. It applies to each ": I" in the text.
      D.condUso = Trocar(Trocar(det.xCondUso(), B, "\r\n"), ": I", ":\r\nI");
      D.correcao = Trocar(det.xCorrecao, B, "\r\n");
      break;
    case teCancelamento:
    case teManifDestOperNaoRealizada:
      D.justificativa = det.xJust;
      break;
    case teEPECNFe:
      // Replaces the title taken from descEvento, in both the page header and the event band. The
      // labels below are padded to 16 characters so that the colons line up in a fixed-pitch font.
      D.titulo = "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC";
      D.tituloCondUso = "DESCRIÇÃO";
      D.condUso = "Destinatário    : " + det.dest.CNPJCPF + "\r\nValor da Nota   : " + TextoMoeda(det.vNF) +
                  "\r\nValor do ICMS   : " + TextoMoeda(det.vICMS) + "\r\nValor do ICMS ST: " + TextoMoeda(det.vST);
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      D.tituloCondUso = "Identificação do Pedido Cancelado";
      D.condUso = det.idPedidoCancelado;
      break;
    case teCancSubst:
      // The referenced note's key goes on a line of its own under the reason.
      D.justificativa = det.xJust + "\r\n" + det.chNFeRef;
      break;
    case teComprEntregaNFe: {
      D.tituloCondUso = "DESCRIÇÃO";
      std::string iso;
      // Without a delivery date the label is still printed, followed by nothing.
      if (det.dhEntrega != dfe::TDateTime{}) {
        auto p = dfe::DecodeDateTime(det.dhEntrega);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
        iso = buf;
      }
      D.condUso = "Destinatário: " + det.xNome + "\r\nData/Hora   : " + iso + "\r\nNum. Doc.   : " + det.nDoc;
      break;
    }
    case teAtorInteressadoNFe:
      D.tituloCondUso = "ATOR";
      // The break goes before each entry but the first, so the text has no blank line at its end.
      for (int i = 0; i < det.autXML.Count(); ++i)
        D.condUso += (i ? "\r\n" : "") + std::string("CNPJ/CPF: ") + det.autXML.Items(i).CNPJCPF;
      break;
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
      D.justificativa = det.xJustMotivo;
      // Hides the box, its heading, the "CORREÇÃO" heading and the correction band. The conditions
      // band itself stays, because these types are not in kBandas, and so its height is still
      // reserved.
      D.conteudoCondUso = D.tituloCorrecao = false;
      break;
    case teConcFinanceira:
    case teCancConcFinanceira:
      D.conteudoCondUso = D.tituloCorrecao = false;
      break;
    default:
      break;
  }
}

report::Document TfrlDANFeEventoRLRetrato::Montar() {
  // The order matters: InicializarLayout resets D, PreencherDados fills it, and the heights below
  // are measured from the filled texts.
  InicializarLayout();
  PreencherDados();
  auto& r = FReport;
  auto& d = fpDANFe;
  const Fontes f = FontesDe(d);
  // Rounded down to whole units so that the rows do not pass the right margin.
  const double W = std::floor(r.ContentWidth() / U(1));
  auto logo = std::make_shared<QImage>();
  // FLogo is set only when loading succeeds, so a null pointer tells the header to give its titles
  // the full width.
  if (TDFeReportFortes::CarregarLogo(*logo, d.Logo)) FLogo = logo;
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing, so the print goes on
  // without a watermark.
  if (!d.MarcadAgua.empty() && std::filesystem::is_regular_file(paths::Resolve(d.MarcadAgua), ec)) {
    auto marca = std::make_shared<QImage>();
    if (TDFeReportFortes::CarregarLogo(*marca, d.MarcadAgua)) FMarcaDagua = marca;
  }
  auto titulo = [&f, W](BandPainter& b, double y, const std::string& t) {
    b.Text(R(0, y, W, 16), f.F(13, true), t);
  };

  // With W = 700 and a logo, the titles start at 88 and get min(650, 612) = 612 units; without one
  // they start at 8 and get 692.
  r.Add(BandKind::Header, "rlbCabecalho", U(98), [this, &f, W](BandPainter& b, BandCtx&) {
    b.Box(R(0, 0, W, 94), 0.26);
    // The titles make room for the logo; a narrower page keeps them inside.
    const double x = FLogo ? 88 : 8, w = std::min(FLogo ? 650.0 : 730.0, W - x);
    if (FLogo) b.Image(R(4, 14, 100, 66), FLogo);
    b.Text(R(x, 12, w, 22), f.F(16, true), D.titulo, Align::Center);
    b.Text(R(x, 42, w, 16), f.F(11), "Não possui valor fiscal. Simples representação do evento indicado abaixo.",
           Align::Center);
    b.Text(R(x, 62, w, 16), f.F(11), "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", Align::Center);
  });
  r.Add(BandKind::Title, "rlbNFe", U(98), [this, &f, &titulo, W](BandPainter& b, BandCtx&) {
    titulo(b, 2, "NOTA FISCAL ELETRÔNICA");
    // The rows take the left half and the barcode the right. With W = 700 the half is 350, and the
    // bars run from 390 to 660, leaving 40 units free on each side.
    const double meio = std::floor(W / 2);
    Linha(b, f, 20, 36, meio,
          {{"MODELO", D.modelo, 70}, {"SÉRIE", D.serie, 70}, {"NÚMERO", D.numero, 120}, {"MÊS / ANO DA EMISSÃO", D.mesAno, 0}});
    Linha(b, f, 56, 36, meio, {{"CHAVE DE ACESSO", D.chaveFormatada, 0}});
    // The bars encode the plain key; the grouped form is for reading.
    b.Code128(R(meio + 40, 24, meio - 80, 64), D.chave);
  });
  r.Add(BandKind::Title, "rlbEvento", U(111), [this, &f, &titulo, W](BandPainter& b, BandCtx&) {
    titulo(b, 2, D.titulo);
    Linha(b, f, 20, 30, W, {{"ORGAO", D.orgao, 110}, {"AMBIENTE", D.ambiente, 330}, {"DATA / HORA DO EVENTO", D.dataHora, 0}});
    Linha(b, f, 50, 30, W,
          {{"EVENTO", D.evento, 110}, {"DESCRIÇÃO DO EVENTO", D.descricao, W - 110 - 260},
           {"SEQUÊNCIA DO EVENTO", D.sequencia, 130}, {"VERSÃO DO EVENTO", D.versao, 0}});
    Linha(b, f, 80, 30, W,
          {{"STATUS", D.status, W - 330}, {"PROTOCOLO", D.protocolo, 160}, {"DATA / HORA DO REGISTRO", D.registro, 0}});
  });
  const Font fMemo = f.F(12);
  // Measures with the same font and width that the memos are drawn with, W - 12; if one changes,
  // the other must follow or the text will not fit its box.
  auto alturaMemo = [&fMemo](const std::string& t, double w) {
    return t.empty() ? 0.0 : TextEngine::Wrap(t, fMemo, U(w)).size() * TextEngine::LineHeight(fMemo) / U(1);
  };
  // Tops (design units, from the page's top edge) of the bands the watermark
  // may be centred on.
  double topo = std::floor(r.margins.top / U(1)) + 98 + 98 + 111, topoDest = -1, topoCorrecao = 0;
  if (D.bandaJustificativa) {
    // 20 units for the caption and 8 below the text, but at least 47: a text 30 high gives 58, one
    // 10 high gives 47.
    const double h = std::max(47.0, 20 + alturaMemo(D.justificativa, W - 12) + 8);
    // topo must grow by the height of each band added, because the watermark is placed from this
    // sum and not from the built page.
    topo += h;
    r.Add(BandKind::Title, "rlbJustificativa", U(h), [this, &f, &fMemo, W, h](BandPainter& b, BandCtx&) {
      b.Box(R(0, 2, W, h - 4), 0.26);
      b.Text(R(4, 4, 300, 12), f.F(8), "JUSTIFICATIVA");
      b.Memo(R(6, 18, W - 12, h - 22), fMemo, D.justificativa);
    });
  }
  if (fpNFe) {
    auto pessoa = [&, W](const char* nome, const char* tit, bool emitente) {
      // tit and emitente are copied because the handler outlives this call.
      r.Add(BandKind::Title, nome, U(127), [this, &f, &titulo, W, tit, emitente](BandPainter& b, BandCtx&) {
        const nfe::TNFe& n = *fpNFe;
        titulo(b, 2, tit);
        if (emitente) Pessoa(b, f, W, n.Emit.xNome, n.Emit.CNPJCPF, n.Emit.IE, n.Emit.EnderEmit);
        else Pessoa(b, f, W, n.Dest.xNome, n.Dest.CNPJCPF, n.Dest.IE, n.Dest.EnderDest);
      });
    };
    pessoa("rlbEmitente", "EMITENTE", true);
    pessoa("rlbDestinatario", "DESTINATÁRIO / REMETENTE", false);
    // The recipient's band starts right after the issuer's 127 units. Without a note topoDest
    // stays at -1, which the watermark code tests.
    topoDest = topo + 127;
    topo += 2 * 127;
  }
  if (D.bandaCondUso) {
    const double memo = D.conteudoCondUso ? alturaMemo(D.condUso, W - 12) : 0;
    // The text is inset by 6 units above and below, hence the 12. A hidden or short text still
    // takes 185, which makes the band 223 high.
    const double caixa = std::max(185.0, memo + 12);
    const double h = 18 + caixa + 20;  // the "CORREÇÃO" heading's room stays when it is hidden
    // caixa is copied because it goes out of scope before the report is built.
    r.Add(BandKind::Title, "rlbCondUso", U(h), [this, &titulo, &fMemo, W, caixa](BandPainter& b, BandCtx&) {
      if (D.conteudoCondUso) {
        titulo(b, 2, D.tituloCondUso);
        b.Box(R(0, 18, W, caixa), 0.26);
        b.Memo(R(6, 24, W - 12, caixa - 12), fMemo, D.condUso);
      }
      if (D.tituloCorrecao) titulo(b, 18 + caixa + 3, "CORREÇÃO");
    });
    topo += h;
  }
  topoCorrecao = topo;
  // The test is on the flag and not on the correction's text, so a type with an empty correction
  // also gets this band.
  if (D.conteudoCondUso) {
    // The correction is never cut: it goes on over as many pages as it needs.
    r.bands.push_back(BandaTextoContinuo("rlbCorrecao", "", fMemo, D.correcao, fMemo,
                                         [W](const BandCtx&) { return Faixa{0, W}; }, nullptr, 71));
  }
  // Without a user the left side of the footer is empty, print time included.
  const std::string usuario =
      d.Usuario.empty() ? "" : "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + d.Usuario;
  const std::string sistema = d.Sistema;
  r.Add(BandKind::Footer, "rlbUsuario", U(12), [&f, W, usuario, sistema](BandPainter& b, BandCtx&) {
    b.Text(R(0, 0, W / 2, 12), f.F(8), usuario);
    b.Text(R(W / 2, 0, W / 2, 12), f.F(8), sistema, Align::Right);
  });
  if (FMarcaDagua) {
    auto marca = FMarcaDagua;
    // Centred across the page; down the page, on the band that holds the
    // event's text (the recipient for justified events, the correction for
    // a CC-e or EPEC), else in the middle of the page. Halves in whole
    // design units, as the form lays them.
    const int largura = static_cast<int>(std::floor(r.pageWidth / U(1)));
    // Starts at half the page height, the value kept by types not handled below.
    int meioV = static_cast<int>(std::floor(r.pageHeight / U(1))) / 2;
    switch (fpEventoNFe.InfEvento.tpEvento) {
      case teCCe:
      case teEPECNFe:
        meioV = static_cast<int>(topoCorrecao + 71) / 2;
        break;
      case teCancelamento:
      case teManifDestConfirmacao:
      case teManifDestCiencia:
      case teManifDestDesconhecimento:
      case teManifDestOperNaoRealizada:
      case teCancSubst:
        // Takes half the distance from the page's top edge to the bottom of the recipient's band.
        // With a top margin of 20 units and a justification band of 47, topoDest is 20 + 307 + 47
        // + 127 = 501 and meioV is 628 / 2 = 314.
        if (topoDest >= 0) meioV = static_cast<int>(topoDest + 127) / 2;
        break;
      default:
        break;
    }
    // These are integer divisions: 353 / 2 is 176 and 245 / 2 is 122. A page 793 units wide gives
    // x = 396 - 176 = 220.
    const double x = largura / 2 - 353 / 2, y = meioV - 245 / 2;
    r.overlay = [marca, x, y](report::Page& page, BandCtx&) {
      report::ImageOp op;
      op.rect = R(x, y, 353, 245);
      op.image = marca;
      // Inserted ahead of the page's other operations, so that the picture lies under the text and
      // boxes instead of covering them.
      page.ops.insert(page.ops.begin(), op);
    };
  }
  // Build has to run before this method returns: the handlers refer to f, titulo and fMemo, which
  // are locals here. FReport must not be built again afterwards.
  return r.Build();
}

// ---- Number-voiding print ------------------------------------------------------------------------

report::Document TfrmNFeDAInutRL::Gerar() {
  FReport = report::BandReport();
  TDFeReportFortes::AjustarMargem(FReport, fpDANFe);
  TDFeReportFortes::AjustarEscala(FReport, fpDANFe);
  report::Document doc = Montar();
  // Montar sets the title in FReport.info, so the copy has to come after it.
  doc.info = FReport.info;
  return doc;
}

void TfrmNFeDAInutRL::PreencherInfoPDF(report::DocInfo& info) const {
  info.author = info.creator = "Quinvo";
  // Without a note the title stays the one set by Montar.
  if (!fpNFe) return;
  const auto& ide = fpNFe->Ide;
  // The number always takes the nine-digit mask here.
  std::string n = NumeroDocumentoMaquina(ide.nNF);
  info.title = "Inutilização - Nota fiscal nº " + n;
  info.keywords = "Número:" + n + "; Data de emissão: " + DataSeparadaMaquina(ide.dEmi) + "; Destinatário: " +
                  fpNFe->Dest.xNome + "; CNPJ: " + fpNFe->Dest.CNPJCPF;
}

void TfrmNFeDAInutRL::Imprimir(const FormClass& AForm, TFiscNFeDANFeRL& aDANFe, nfe::TinutDFe& AInutNFe,
                               nfe::TNFe* ANFe) {
  auto form = AForm(aDANFe, AInutNFe, ANFe);
  report::Document doc = form->Gerar();
  report::DocInfo info = doc.info;
  // Only the copy receives the note's title; the document itself keeps "Inutilização" in the
  // preview too.
  form->PreencherInfoPDF(info);
  Saida(doc, aDANFe, info, aDANFe.NomeArquivo(dfe::RemoverPrefixoChave(AInutNFe.ID) + "-procInutNFe.pdf"));
}

void TfrmNFeDAInutRL::SalvarPDF(const FormClass& AForm, TFiscNFeDANFeRL& aDANFe, nfe::TinutDFe& AInutNFe,
                                const std::string& AFile, nfe::TNFe* ANFe) {
  std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  auto form = AForm(aDANFe, AInutNFe, ANFe);
  report::Document doc = form->Gerar();
  form->PreencherInfoPDF(doc.info);
  TDFeReportFortes::GravarPDF(doc, arquivo);
}

void TfrmNFeDAInutRL::SalvarPDFStream(const FormClass& AForm, TFiscNFeDANFeRL& aDANFe, nfe::TinutDFe& AInutNFe,
                                      std::string& AStream, nfe::TNFe* ANFe) {
  auto form = AForm(aDANFe, AInutNFe, ANFe);
  report::Document doc = form->Gerar();
  form->PreencherInfoPDF(doc.info);
  // Bytes already in AStream stay in front of the PDF.
  AStream += report::PdfBytes(doc);
}

TfrmNFeDAInutRL::FormClass TfrmNFeDAInutRLRetrato::Classe() {
  return [](TFiscNFeDANFeRL& d, nfe::TinutDFe& i, nfe::TNFe* n) -> std::unique_ptr<TfrmNFeDAInutRL> {
    return std::make_unique<TfrmNFeDAInutRLRetrato>(d, i, n);
  };
}

report::Document TfrmNFeDAInutRLRetrato::Montar() {
  auto& r = FReport;
  auto& d = fpDANFe;
  // The printed data come from the reply to the voiding request, not from the request's own
  // fields.
  const auto& R_ = fpInutNFe.RetInutDFe;
  r.info.title = "Inutilização";
  D = Dados();
  D.orgao = std::to_string(R_.cUF);
  D.ambiente = R_.tpAmb == dfe::taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
  D.ano = std::to_string(R_.ano);
  D.modelo = std::to_string(R_.Modelo);
  D.serie = std::to_string(R_.Serie);
  // A range from 10 to 15 prints as "10 a 15"; a single number appears on both sides.
  D.numeracao = std::to_string(R_.nNumIni) + " a " + std::to_string(R_.nNumFin);
  D.status = std::to_string(R_.cStat) + " - " + R_.xMotivo;
  D.protocolo = R_.nProt + " " + TextoDataHora(R_.dhRecbto);
  D.justificativa = Trocar(R_.xJust, d.CaractereQuebraDeLinha(), "\r\n");
  D.impressao = "DATA E HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal());
  D.sistema = Aparar(d.Sistema);
  // "ERP" and "caixa1" give "ERP - caixa1", a user alone stands without the dash, and with neither
  // the credit line is used. The system name is trimmed first, so one made of blanks counts as
  // absent.
  if (!d.Usuario.empty()) D.sistema = D.sistema.empty() ? d.Usuario : D.sistema + " - " + d.Usuario;
  if (D.sistema.empty()) D.sistema = kCredito;

  Fontes f = FontesDe(d);
  const double W = std::floor(r.ContentWidth() / U(1));
  r.Add(BandKind::Title, "rlb_01_Titulo", U(61), [&f, W](BandPainter& b, BandCtx&) {
    b.Box(R(0, 0, W, 59), 0.26);
    b.Text(R(0, 4, W, 22), f.F(16, true), "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", Align::Center);
    b.Text(R(0, 26, W, 14), f.F(11), "Não possui valor fiscal, simples representação do fato indicado abaixo.",
           Align::Center);
    b.Text(R(0, 41, W, 14), f.F(11), "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", Align::Center);
  });
  const Font fMemo = f.F(13);
  const double memo = TextEngine::Wrap(D.justificativa, fMemo, U(W - 12)).size() * TextEngine::LineHeight(fMemo) / U(1);
  // The text starts at 108, below the two rows and the caption. A memo 150 high gives 274, while
  // one of 60 would give 184 and is raised to 220.
  const double h = std::max(220.0, 112 + memo + 12);
  // h and memo are copied into the handler, while f and fMemo are held by reference and must live
  // until Build ends.
  r.Add(BandKind::Title, "rlb_03_Inutilizacao", U(h), [this, &f, &fMemo, W, h, memo](BandPainter& b, BandCtx&) {
    b.Box(R(0, 0, W, h - 2), 0.26);
    b.Text(R(4, 4, W - 8, 16), f.F(13, true), "INUTILIZAÇÃO DE NUMERAÇÃO");
    // The rows touch: 22 + 34 = 56 and 56 + 34 = 90, just above the caption at 94. The fixed
    // widths add up to 570, and the series takes the rest.
    Linha(b, f, 22, 34, W,
          {{"ORGÃO", D.orgao, 90}, {"AMBIENTE", D.ambiente, 300}, {"ANO", D.ano, 90}, {"MODELO", D.modelo, 90},
           {"SÉRIE", D.serie, 0}},
          7, 13, false);
    Linha(b, f, 56, 34, W,
          {{"NÚMERAÇÃO INUTILIZADA", D.numeracao, 200}, {"STATUS", D.status, W - 200 - 230},
           {"Nº PROTOCOLO", D.protocolo, 0}},
          7, 13, false);
    b.Text(R(4, 94, 300, 12), f.F(7), "JUSTIFICATIVA");
    b.Memo(R(6, 108, W - 12, memo), fMemo, D.justificativa);
  });
  r.Add(BandKind::Footer, "rlb_07_Rodape", U(32), [this, &f, W](BandPainter& b, BandCtx&) {
    // HLine takes coordinates already converted by U, unlike the boxes, where R is given design
    // units.
    b.HLine(0, U(4), U(W), 0.26);
    b.Text(R(0, 8, W / 2, 14), f.F(9), D.impressao);
    b.Text(R(W / 2, 8, W / 2, 14), f.F(9), D.sistema, Align::Right);
  });
  // As in the event print, the handlers refer to locals, so the report is built before they go out
  // of scope.
  return r.Build();
}

}  // namespace quinvo::prints
