/*
 * Turns the titles of the linked slip component into a report document and sends it to a PDF, page
 * images, HTML, a preview or the printer. MontarDocumento gathers each title's fields first, then
 * adds the bands of the chosen layout; a band's painter finds its title and fields through
 * ctx.row, so the two lists must keep the same order. Both Imprimir overloads run the base class
 * checks before building, since MontarDocumento uses the linked component without testing it.
 */
#include "prints/boleto/fisc_boleto_fc_fortes.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "prints/boleto/fisc_boleto_fc_fortes_partes.h"
#include "prints/boleto/html_export.h"
#include "prints/report_base/dfe_report_fortes.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using namespace fortes;
using report::BandKind;

// A band standing on the page bottom: the height that puts its `altura`
// mm at the foot of the page, leaving `abaixo` mm for the bottom bands
// after it; on a page too full, a whole page (the band then goes to the
// foot of the next one).
std::function<double(report::BandCtx&)> NoRodape(double altura, double abaixo, double pagina) {
  // With 200 mm available, altura 54.8 and abaixo 113.5 need 168.3, so the band takes 86.5 mm and
  // its painter starts 31.7 mm down. The 1e-6 lets an exact fit survive rounding.
  return [=](report::BandCtx& ctx) {
    if (ctx.available + 1e-6 >= altura + abaixo) return ctx.available - abaixo;
    return pagina;
  };
}

}  // namespace

// Builds the whole document in memory and writes no output. FiscBoleto must be linked, because it
// is dereferenced at once.
report::Document TFiscBoletoFCFortes::MontarDocumento() {
  TFiscBoleto& b = *FiscBoleto;
  b.Banco().BancoClass().ConferirImpressao();
  std::vector<TFiscTitulo*> titulos;
  if (IndiceImprimirIndividual >= 0) {
    // A negative index means all titles; at() throws for one past the end of the list.
    titulos.push_back(b.ListadeBoletos().at(static_cast<size_t>(IndiceImprimirIndividual)).get());
  } else {
    for (auto& t : b.ListadeBoletos()) titulos.push_back(t.get());
  }
  // Fields of every title, built before any band (a bank refusal stops the
  // print before a page exists).
  std::vector<TFiscCamposBoleto> campos;
  // Loaded once and shared by all the slips, rather than read again for each title.
  const std::shared_ptr<const QImage> logoBanco = CarregaLogo();
  for (TFiscTitulo* t : titulos) {
    t->LerQrCode();  // the web service's PIX data when the title has none
    campos.push_back(Campos(b, *t));
    campos.back().logoBanco = logoBanco;
  }

  report::BandReport r;
  // The component's margins replace the design's (0 prints without margins).
  r.margins = {MargemSuperior, MargemInferior, MargemEsquerda, MargemDireita};
  TDFeReportFortes::AjustarEscala(r, AlterarEscalaPadrao, NovaEscala);
  r.info.title = TituloRelatorio();
  r.info.creator = SoftwareHouse;
  // One row a title, which makes ctx.row a valid index into titulos and campos.
  r.rows = static_cast<int>(titulos.size());

  // The booklet layouts: one band a title, stub at the left.
  static const std::pair<TFiscBolLayOut, TFiscFormatoCarne> kCarnes[] = {
      {TFiscBolLayOut::lCarne, {report::kA4Width, report::kA4Height, 453 * 25.4 / 120, 50, 432 * 25.4 / 120,
                                {6, 24, 16}, false}},
      {TFiscBolLayOut::lCarneA5, {210, 148, 146.3, 50, 432 * 25.4 / 120, {7, 35, 14}, false}},
      {TFiscBolLayOut::lTermica80mm, {270, 80, 76, 45, 641 * 25.4 / 120, {5, 17, 12}, true}},
  };
  // The table's pixel measures are at 120 dpi and become millimetres: 453 * 25.4 / 120 is 95.9. A
  // matching layout returns from inside the loop; the others fall through to the bands further
  // down.
  for (const auto& [layout, formato] : kCarnes) {
    if (LayOut != layout) continue;
    r.pageWidth = formato.largura;
    r.pageHeight = formato.altura;
    // A slip is one band that does not grow: the top and bottom margins
    // give way (half each) rather than push it over the sheet's edge.
    const double sobra = r.pageHeight - formato.banda * r.scale;
    // On the A5 sheet at scale 1, 148 less 146.3 leaves 1.7 mm, so margins of 5 and 5 become 0.85
    // each. A band taller than the sheet leaves none.
    if (r.margins.top + r.margins.bottom > sobra) r.margins.top = r.margins.bottom = std::max(0.0, sobra / 2);
    // A plain copy, because a lambda cannot capture a structured binding before C++20.
    const TFiscFormatoCarne fm = formato;
    const char* banda = layout == TFiscBolLayOut::lCarne     ? "RLBand3"
                        : layout == TFiscBolLayOut::lCarneA5 ? "RLBandCarneA5Topo"
                                                             : "RLBand7";
    // The lists are captured by value, but titulos holds plain pointers: the titles still belong
    // to the slip component and must outlive the painting.
    r.Add(BandKind::Detail, banda, fm.banda, [&, titulos, campos, fm](BandPainter& p, report::BandCtx& ctx) {
      TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
      const TFiscCamposBoleto& f = campos[static_cast<size_t>(ctx.row)];
      // The stub is drawn 2 mm narrower than its column, which leaves a gap before the body at x0.
      Canhoto(p, t, f, fm.canhoto - 2, fm.banda - 2, LayOut);
      const double x0 = fm.canhoto, w = p.Width() - x0;
      const TFiscRotulosCorpo& rotulos = LayOut == TFiscBolLayOut::lCarne     ? kRotulosCarne
                                         : LayOut == TFiscBolLayOut::lCarneA5 ? kRotulosCarneA5
                                                                              : kRotulosTermica;
      // Corpo returns the height at which it stopped, and the bars start there.
      const double fim = Corpo(p, b, t, f, x0, 0, w, rotulos, *this, fm.medidas);
      // At most 13 mm high, keeping 1.5 mm free at the foot: in a 95.9 mm band with the body
      // ending at 84, the bars get 10.4 mm.
      const double altura = std::min(13.0, fm.banda - fim - 1.5);
      // The thermal roll's bars: wide ones twice the narrow ones.
      p.Interleaved2of5({x0 + 1, fim, std::min(fm.barras, w - 2), altura}, f.codigoBarras, fm.termica ? 2 : 3);
      // The code is set 8 mm above the end of the body, at the right edge; the thermal format gets
      // neither it nor the cut line.
      if (!fm.termica && !text::Trim(t.QrCode.emv).empty())
        p.Qr({p.Width() - 22, fim - 8, 20, 20}, t.QrCode.emv);
      if (!fm.termica) Corte(p, fm.banda - 0.5);
    });
    return r.Build();
  }
  // Page height inside the margins, divided by the scale so that it compares with band heights:
  // 297 mm with no margins at scale 0.9 gives 330.
  const double pagina = (r.pageHeight - r.margins.top - r.margins.bottom) / r.scale;  // design mm
  // Both helpers hold their own copy of the list, so painters can keep them by value.
  auto titulo = [titulos](const report::BandCtx& ctx) -> TFiscTitulo& { return *titulos[static_cast<size_t>(ctx.row)]; };
  auto campo = [campos](const report::BandCtx& ctx) -> const TFiscCamposBoleto& {
    return campos[static_cast<size_t>(ctx.row)];
  };

  if (LayOut == TFiscBolLayOut::lReciboTopo) {
    r.Add(BandKind::Detail, "RLBand5", 143.9, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ReciboTopo(p, b, *this, titulo(ctx), campo(ctx));
    });
    // An empty spacer. With the slip it makes 148.1 mm, so two slips take 296.2 mm and fit an
    // unscaled 297 mm page without margins.
    r.Add(BandKind::Detail, "RLBand9", 4.2, [](BandPainter&, report::BandCtx&) {});
    return r.Build();
  }
  if (LayOut == TFiscBolLayOut::lFaturaDetal) {
    // Heights of the two bands at the page foot, needed by the detail band above them to know how
    // much it must leave.
    constexpr double kRecibo = 54.8, kFicha = 113.5;
    r.Add(BandKind::Detail, "RLBandReciboPagDetal", 34.1, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      FaturaCabecalho(p, b, titulo(ctx), campo(ctx), LogoEmpresa(titulo(ctx), false));
    });
    r.Add(BandKind::Detail, "RLBandDetalhamento", 119.2, [titulo](BandPainter& p, report::BandCtx& ctx) {
      p.Text({0, 1, 60, 3}, kRotulo, "Detalhamento do Boleto:");
      std::string detalhe;
      // The break goes before each line but the first, so the text does not end in an empty line.
      for (const std::string& l : titulo(ctx).Detalhamento) detalhe += (detalhe.empty() ? "" : "\n") + l;
      p.Memo({0, 4.5, p.Width(), p.Height() - 6}, kCampo, detalhe);
      Corte(p, p.Height() - 0.5);
    }).height = [](report::BandCtx& ctx) {
      // The detail takes what the receipt and compensation part leave.
      const double resto = ctx.available - kRecibo - kFicha;
      // On an unscaled 297 mm page without margins, the 34.1 mm heading leaves 262.9, and taking
      // off 168.3 gives a detail of 94.6 mm. With less than 30 mm to spare the design height is
      // used instead.
      return resto >= 30 ? resto : 119.2;
    };
    // NoRodape may make the band taller than its drawing, so the painter starts at p.Height() -
    // kRecibo to keep the receipt at the band's foot.
    r.Add(BandKind::Detail, "RLBand6", kRecibo, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      FaturaRecibo(p, b, titulo(ctx), campo(ctx), p.Height() - kRecibo);
    }).height = NoRodape(kRecibo, kFicha, pagina);
    // Last at the page foot, so it reserves nothing below itself. It must follow RLBand6, whose
    // height already leaves room for it.
    r.Add(BandKind::Detail, "RLBand8", kFicha, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      FichaCompensacao(p, b, titulo(ctx), campo(ctx), p.Height() - kFicha + 1, FichaFatura(b, titulo(ctx), campo(ctx)),
                       *this);
    }).height = NoRodape(kFicha, 0, pagina);
    // The back of the slip, governed by each title's own Verso flag.
    r.Add(BandKind::Detail, "rlVerso", 277.5, [&, titulo](BandPainter& p, report::BandCtx& ctx) {
      Verso(p, b, titulo(ctx), LogoEmpresa(titulo(ctx), false));
    }).beforePrint = [titulo](report::BandCtx& ctx) { return titulo(ctx).Verso; };
    return r.Build();
  }
  if (LayOut == TFiscBolLayOut::lPrestaServicos) {
    constexpr double kFicha = 112.4;
    r.Add(BandKind::Detail, "RLBandServicosTopo", 209.1, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ServicosTopo(p, b, titulo(ctx), campo(ctx), LogoEmpresa(titulo(ctx), true));
    }).height = [pagina](report::BandCtx& ctx) {
      // Down to the compensation part, which stands on the page bottom.
      const double resto = ctx.available - kFicha;
      // A full 297 mm page gives 184.6 mm. Below 150 the band asks for a fresh page's worth, still
      // less kFicha, so the compensation part fits under it.
      return resto >= 150 ? resto : pagina - kFicha;
    };
    r.Add(BandKind::Detail, "RLBandTituloServicos", kFicha, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      TFiscTitulo& t = titulo(ctx);
      // Starts from the invoice layout's data and changes only what this band shows differently; d
      // is a local copy, so the title is untouched.
      TFiscFicha d = FichaFatura(b, t, campo(ctx));
      d.autenticacao = "Autenticação - Ficha de Compensação";
      d.beneficiarioFinal = false;
      d.enderecoCedente.clear();  // this band has no beneficiary address
      d.valorDocumento = ValorLocal(t.ValorDocumento);
      // Each instruction brings its own line break and empty ones are skipped, which avoids blank
      // lines after the text already there.
      for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3})
        if (!i->empty()) d.instrucoes += "\n" + *i;
      FichaCompensacao(p, b, t, campo(ctx), p.Height() - kFicha + 1, d, *this);
    }).height = NoRodape(kFicha, 0, pagina);
    return r.Build();
  }

  // The standard slip; its delivery receipts for the two delivery layouts.
  const bool pix = LayOut == TFiscBolLayOut::lPadraoPIX;
  // Bands come out in the order they are added, so the extra bands of these layouts go in before
  // the slip itself.
  if (LayOut == TFiscBolLayOut::lPadraoEntrega2) {
    r.Add(BandKind::Detail, "rlbndComprovanteEntrega2", 58.8, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ComprovanteEntrega2(p, b, titulo(ctx), campo(ctx));
    });
  }
  // At 53.6 mm this band, with the 121.7 and 118.7 of the slip, makes 294 mm, within an unscaled
  // 297 mm page without margins.
  if (pix) {
    r.Add(BandKind::Detail, "RLBandPix", 53.6, [&, titulos](BandPainter& p, report::BandCtx& ctx) {
      const TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
      const TFiscCedente& c = b.Cedente;
      p.Box({0, 1, p.Width(), 50}, 0.2);
      p.Text({3, 3, 120, 5}, kCampoNegrito, "Pague esta cobrança com PIX");
      // Upper-cased through QString, which handles accented UTF-8 letters that a byte-by-byte
      // conversion would miss.
      p.Text({3, 9, 120, 4}, kCampo, QString::fromStdString(c.Nome).toUpper().toStdString());
      p.Text({3, 13, 120, 4}, kCampo, c.CNPJCPF);
      p.Text({3, 17, 120, 4}, kCampo,
             c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  CEP: " + c.CEP + ",  " + c.Bairro + ", " +
                 c.Cidade + " " + c.UF);
      p.Text({3, 22, 60, 3}, kRotulo, "Valor do Documento");
      p.Text({3, 25, 60, 5}, kLinha, "R$ " + Valor(t.ValorDocumento));
      // A title without a PIX payload keeps the box and its texts but gets no code.
      if (!text::Trim(t.QrCode.emv).empty()) {
        p.Memo({3, 31, 140, 18}, kRotulo, t.QrCode.emv);
        p.Qr({p.Width() - 50, 3, 46, 46}, t.QrCode.emv);
      }
    });
  }
  if (LayOut == TFiscBolLayOut::lPadraoEntrega) {
    r.Add(BandKind::Detail, "RLBand4", 53.8, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ComprovanteEntrega(p, b, titulo(ctx), campo(ctx), LogoEmpresa(titulo(ctx), true));
    });
  }
  // The payer's part; its body starts at 4 mm to clear the caption above it.
  r.Add(BandKind::Detail, "RLBand1", 121.7, [&, titulos, campos](BandPainter& p, report::BandCtx& ctx) {
    TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
    p.Text({0, 0, 60, 4}, kCampoNegrito, "Recibo do Pagador");
    Corpo(p, b, t, campos[static_cast<size_t>(ctx.row)], 0, 4, p.Width(), kRotulosRecibo, *this);
    Corte(p, 120);
  });
  r.Add(BandKind::Detail, "RLBand2", 118.7, [&, titulos, campos, pix](BandPainter& p, report::BandCtx& ctx) {
    TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
    const TFiscCamposBoleto& f = campos[static_cast<size_t>(ctx.row)];
    Corpo(p, b, t, f, 0, 2, p.Width(), kRotulosFicha, *this);
    // R15: 432 pixels at 120 dpi (91.4 mm) and 13 mm high, 5 mm of quiet
    // margin on the left.
    p.Interleaved2of5({5, 100, 432 * 25.4 / 120, 13}, f.codigoBarras);
    // Left out of the PIX layout, whose RLBandPix already carries the code.
    if (!pix && !text::Trim(t.QrCode.emv).empty()) p.Qr({p.Width() - 30, 94, 28, 28}, t.QrCode.emv);
  });
  return r.Build();
}

// The base call comes first because it refuses a null stream, which is dereferenced below.
void TFiscBoletoFCFortes::Imprimir(std::ostream* AStream) {
  TFiscBoletoFCClass::Imprimir(AStream);
  if (Filtro != TFiscBoletoFCFiltro::fiPDF) throw Exception("Impressão por Stream apenas para o Filtro PDF.");
  // The PDF is complete in memory before the first byte is written, so a refusal while building
  // leaves the stream untouched.
  const std::string pdf = report::PdfBytes(MontarDocumento());
  AStream->write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  // A stream records a failed write in its state instead of throwing by default, so the state is
  // tested here.
  if (!*AStream) throw EFiscBoleto("Não foi possível gravar o PDF do boleto no Stream");
}

void TFiscBoletoFCFortes::Imprimir() {
  TFiscBoletoFCClass::Imprimir();
  // Built before the switch, so a bank's refusal comes before any file is written or a printer is
  // used.
  const report::Document doc = MontarDocumento();
  switch (Filtro) {
    case TFiscBoletoFCFiltro::fiPDF:
      report::WritePdfFile(doc, NomeArquivo());
      break;
    case TFiscBoletoFCFiltro::fiJPG: {
      // name001.jpeg, name002.jpeg ...; the name keeps no extension.
      SetNomeArquivo(fs::path(NomeArquivo()).replace_extension().string());
      // Page 2 of "lote.jpg" is written as "lote002.jpeg". The shortened name remains set
      // afterwards.
      const std::string base = NomeArquivo();
      for (size_t i = 0; i < doc.pages.size(); ++i) {
        const QImage img = report::RenderPage(doc.pages[i], 150);
        const std::string nome = base + text::PadLeft(std::to_string(i + 1), 3, '0') + ".jpeg";
        if (!img.save(QString::fromStdString(nome), "JPEG", 100))
          throw EFiscBoleto("Não foi possível gravar a imagem do boleto:\r\n" + nome);
      }
      break;
    }
    case TFiscBoletoFCFiltro::fiHTML:
      if (!os::WriteFileAtomic(NomeArquivo(), DocumentoHtml(doc)))
        throw EFiscBoleto("Não foi possível gravar o arquivo HTML do boleto:\r\n" + NomeArquivo());
      break;
    // Any other filter, fiNenhum included, goes to the preview or straight to the printer.
    default: {
      report::PrintOptions opcoes;
      opcoes.printer = PrinterName;
      opcoes.copies = NumCopias();
      opcoes.showDialog = MostrarSetup;
      opcoes.jobName = "boleto " + FiscBoleto->Banco().Nome();
      if (MostrarPreview) {
        report::PreviewOptions preview;
        if (!TituloPreview.empty()) preview.caption = TituloPreview;
        // The preview receives the same printer, copies and dialog choice that a direct print
        // would use.
        preview.print = opcoes;
        preview.pdfFile = NomeArquivo();
        // The previewed report has no title of its own (a PDF saved from
        // the preview carries none).
        report::Document semTitulo = doc;
        semTitulo.info.title.clear();
        report::ShowPreview(semTitulo, preview);
      } else {
        report::PrintDocument(doc, opcoes);
      }
    }
  }
}

}  // namespace quinvo::prints::boleto
