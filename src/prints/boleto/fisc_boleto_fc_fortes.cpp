#include "prints/boleto/fisc_boleto_fc_fortes.h"

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "dfe/validators/formatters.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;
using report::Align;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::RectMm;

const Font kRotulo{"Arial", 5.5};
const Font kCampo{"Arial", 8};
const Font kCampoNegrito{"Arial", 8, true};
const Font kLinha{"Arial", 11, true};
const Font kBanco{"Arial", 14, true};

// R3: dd/mm/yyyy; with `quandoDefinida` a date of 0 or less prints empty.
std::string Data(TFiscData d, bool quandoDefinida = false) {
  if (quandoDefinida && d <= 0) return {};
  return FormatarDataBoleto(d, "dd/mm/yyyy");
}
// R5: 1.234,50; with `quandoPositivo` 0 or less prints empty.
std::string Valor(TFiscMoeda v, bool quandoPositivo = false) {
  if (quandoPositivo && v <= 0) return {};
  return FormatarComMascara(static_cast<double>(v) / kMoedaUnidade, ",0.00");
}
std::string PrefixoDocumento(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "CPF: " : p == TFiscPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}
// R10: formatted as CPF or CNPJ by its size.
std::string DocumentoPagador(const std::string& doc) {
  const std::string d = text::UpperLettersAndDigits(doc);
  if (d.size() == 11) return dfe::FiscValidador::FormatarCPF(d);
  if (d.size() == 14) return dfe::FiscValidador::FormatarCNPJ(d);
  return doc;
}

// The fields every band of one slip prints, built once per title.
struct TFiscCamposBoleto {
  std::string codigoBanco, cedente, enderecoCedente, codigoCedente, nossoNumero, carteira, codigoBarras,
      linhaDigitavel, localPagamento, pagador, enderecoPagador, documentoPagador, avalista, instrucoes, especieMod;
};

TFiscCamposBoleto Campos(TFiscBoleto& b, TFiscTitulo& t) {
  TFiscBanco& banco = b.Banco();
  const TFiscCedente& c = b.Cedente;
  TFiscCamposBoleto f;
  f.codigoBanco = text::PadLeft(std::to_string(banco.Numero()), 3, '0') + "-" +
                  (banco.Digito() >= 10 ? std::string("X") : std::to_string(banco.Digito()));
  f.cedente = c.Nome + " - " + PrefixoDocumento(c.TipoInscricao) + c.CNPJCPF;
  f.enderecoCedente = c.Logradouro + "," + c.NumeroRes + " " + (c.Complemento.empty() ? "" : c.Complemento + " ") +
                      c.Bairro + ", " + c.Cidade + "/" + c.UF + " " + c.CEP + " Fone: " + c.Telefone;
  TFiscBancoClass& layout = banco.BancoClass();
  f.codigoCedente = layout.MontarCampoCodigoCedente(t);
  f.nossoNumero = layout.MontarCampoNossoNumero(t);
  f.carteira = layout.MontarCampoCarteira(t);
  f.codigoBarras = banco.MontarCodigoBarras(t);
  f.linhaDigitavel = banco.MontarLinhaDigitavel(f.codigoBarras, &t);
  f.localPagamento = t.LocalPagamento.empty() ? "Pagar preferencialmente nas agencias do " + banco.Nome()
                                              : t.LocalPagamento;
  const TFiscSacado& s = t.Sacado;
  f.pagador = s.NomeSacado;
  f.enderecoPagador = s.Logradouro + " " + s.Numero + " " + s.Complemento + " - " + s.Bairro + ", " + s.Cidade +
                      " / " + s.UF + " - " + s.CEP;
  f.documentoPagador = DocumentoPagador(s.CNPJCPF);
  if (!s.SacadoAvalista.NomeAvalista.empty())
    f.avalista = s.SacadoAvalista.NomeAvalista + " - " + PrefixoDocumento(s.SacadoAvalista.Pessoa) + " " +
                 DocumentoPagador(s.SacadoAvalista.CNPJCPF);
  // R9: the title's lines, then the standard ones.
  std::vector<std::string> mensagens = t.Mensagem;
  b.AdicionarMensagensPadroes(t, mensagens);
  for (const std::string& l : mensagens) f.instrucoes += (f.instrucoes.empty() ? "" : "\n") + l;
  f.especieMod = text::Trim(t.EspecieMod).empty() ? "R$" : t.EspecieMod;
  return f;
}

// R4: the processing date, or today.
TFiscData Hoje(TFiscBoleto& b) {
  const DateTimeParts d = DecodeDateTime(b.Relogio());
  return DataBoleto(d.year, d.month, d.day);
}

// A labelled box: caption on top, value below.
void Caixa(BandPainter& p, const RectMm& r, const std::string& rotulo, const std::string& valor,
           Align a = Align::Left, const Font& f = kCampo) {
  p.Box(r, 0.15);
  p.Text({r.x + 0.8, r.y + 0.3, r.w - 1.6, 2.6}, kRotulo, rotulo);
  p.Text({r.x + 0.8, r.y + 2.9, r.w - 1.6, r.h - 3.1}, f, valor, a);
}

// Sizes of a slip body: box rows, instructions and payer boxes (mm).
struct TFiscMedidas {
  double linha = 7, instrucoes = 35, pagador = 14;
};

// The common frame of the receipt and the compensation part, `w` wide from
// `x0`; returns where it ends.
double Corpo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double x0, double y,
             double w, const std::string& autenticacao, const TFiscBoletoFCClass& fc, const TFiscMedidas& m = {}) {
  const double dir = std::min(50.0, w * 0.3), esq = w - dir;
  auto X = [x0](double x) { return x0 + x; };
  p.Text({X(0), y, 40, 7}, kBanco, b.Banco().Nome());
  p.Text({X(40), y, 22, 7}, kBanco, f.codigoBanco, Align::Center);
  // The typed line in full: a narrower body takes a smaller font.
  const Font linha{"Arial", w >= 180 ? 11.0 : 8.5, true};
  p.Text({X(62), y + 1.5, w - 62, 6}, linha, f.linhaDigitavel, Align::Right);
  y += 7.5;
  const double h = m.linha;
  Caixa(p, {X(0), y, esq, h}, "Local de Pagamento", f.localPagamento);
  Caixa(p, {X(esq), y, dir, h}, "Vencimento", Data(t.Vencimento, true), Align::Right, kCampoNegrito);
  y += h;
  Caixa(p, {X(0), y, esq, h}, "Beneficiário", f.cedente + "  " + f.enderecoCedente);
  Caixa(p, {X(esq), y, dir, h}, "Agência / Código Beneficiário", f.codigoCedente, Align::Right);
  y += h;
  const double c5 = esq / 5;
  Caixa(p, {X(0), y, c5, h}, "Data do Documento", Data(t.DataDocumento));
  Caixa(p, {X(c5), y, c5, h}, "Número do Documento", t.NumeroDocumento);
  Caixa(p, {X(2 * c5), y, c5, h}, "Espécie Doc.", t.EspecieDoc);
  Caixa(p, {X(3 * c5), y, c5, h}, "Aceite", fc.AceiteToStr(t));
  Caixa(p, {X(4 * c5), y, c5, h}, "Data do Processamento",
        Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b)));
  Caixa(p, {X(esq), y, dir, h}, "Nosso Número", f.nossoNumero, Align::Right);
  y += h;
  Caixa(p, {X(0), y, c5, h}, "Uso do Banco", "");
  Caixa(p, {X(c5), y, c5, h}, "Carteira", f.carteira);
  Caixa(p, {X(2 * c5), y, c5, h}, "Espécie Moeda", f.especieMod);
  Caixa(p, {X(3 * c5), y, c5, h}, "Quantidade", "");
  Caixa(p, {X(4 * c5), y, c5, h}, "Valor", "");
  Caixa(p, {X(esq), y, dir, h}, "( = ) Valor do Documento", Valor(t.ValorDocumento, true), Align::Right,
        kCampoNegrito);
  y += h;
  const double hi = m.instrucoes;
  p.Box({X(0), y, esq, hi}, 0.15);
  p.Text({X(0.8), y + 0.3, esq - 1.6, 2.6}, kRotulo, "Instruções (Texto de responsabilidade do beneficiário.)");
  p.Memo({X(0.8), y + 3.2, esq - 1.6, hi - 3.5}, kCampo, f.instrucoes);
  const char* valores[] = {"( - ) Desconto / Abatimento", "( - ) Outras Deduções", "( + ) Mora / Multa / Juros",
                           "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
  const int caixas = std::max(1, std::min(5, static_cast<int>(hi / h)));
  for (int i = 0; i < caixas; ++i) Caixa(p, {X(esq), y + i * (hi / caixas), dir, hi / caixas}, valores[i], "");
  y += hi;
  const double hp = m.pagador;
  p.Box({X(0), y, w, hp}, 0.15);
  p.Text({X(0.8), y + 0.3, 20, 2.6}, kRotulo, "Pagador");
  p.Text({X(12), y + 0.5, w - 60, 3.5}, kCampo, f.pagador);
  p.Text({X(w - 48), y + 0.5, 47, 3.5}, kCampo, "CPF / CNPJ: " + f.documentoPagador);
  p.Text({X(12), y + 4.2, w - 14, 3.5}, kCampo, f.enderecoPagador);
  if (hp >= 12) {
    p.Text({X(0.8), y + 8.5, 22, 2.6}, kRotulo, "Beneficiário Final:");
    p.Text({X(24), y + 8.2, w - 26, 3.5}, kCampo, f.avalista);
  }
  y += hp;
  p.Text({X(w - 80), y + 0.5, 80, 3}, kRotulo, autenticacao, Align::Right);
  return y + 3.5;
}

std::string Parcela(int n) { return text::PadLeft(std::to_string(n < 0 ? 0 : n), 3, '0'); }

// The payer's stub at the left of a booklet slip, `w` wide and `h` high.
void Canhoto(BandPainter& p, const TFiscTitulo& t, const TFiscCamposBoleto& f, double w, double h, bool termica) {
  double y = 0;
  const double lh = termica ? 6 : 7;
  p.Text({0, y, w, 4}, kCampoNegrito, "Recibo do Pagador");
  y += 4.5;
  Caixa(p, {0, y, w / 2, lh}, "Parcela", Parcela(t.Parcela) + " / " + Parcela(t.TotalParcelas));
  Caixa(p, {w / 2, y, w / 2, lh}, "Vencimento", Data(t.Vencimento));
  y += lh;
  const std::pair<const char*, std::string> linhas[] = {
      {termica ? "Ag./Cód. Ben." : "Agência / Código Beneficiário", f.codigoCedente},
      {termica ? "(=)Valor do Doc." : "( = ) Valor do Documento", Valor(t.ValorDocumento)},
      {termica ? "(-)Desc./Abat." : "( - ) Desconto / Abatimento", ""},
      {termica ? "(+)Mora/Multa" : "( + ) Mora / Multa", ""},
      {termica ? "(=)Valor Cobrado" : "( = ) Valor Cobrado", ""},
      {termica ? "Nosso Núm." : "Nosso Número", f.nossoNumero},
      {termica ? "Núm. Doc." : "Número Documento", t.NumeroDocumento},
  };
  for (const auto& [rotulo, valor] : linhas) {
    if (y + lh > h - 12) break;
    Caixa(p, {0, y, w, lh}, rotulo, valor, Align::Right);
    y += lh;
  }
  const std::string cedente = termica ? f.cedente + " " + f.enderecoCedente : "";
  p.Memo({0, y + 0.5, w, h - y - 4.5}, kRotulo,
         (cedente.empty() ? "" : cedente + "\n") + "Pagador: " + f.pagador + "\nCPF/CNPJ: " + f.documentoPagador);
  p.Text({0, h - 4, w, 3}, kRotulo, "Autenticar no Verso");
}

// How a booklet layout lays out its page and slip.
struct TFiscFormatoCarne {
  double largura, altura;  // the page, mm
  double banda;            // one slip, mm
  double canhoto;          // the stub's width, mm
  double barras;           // the barcode's width, mm
  TFiscMedidas medidas;
  bool termica;
};

}  // namespace

report::Document TFiscBoletoFCFortes::MontarDocumento() {
  TFiscBoleto& b = *FiscBoleto;
  b.Banco().BancoClass().ConferirImpressao();
  std::vector<TFiscTitulo*> titulos;
  if (IndiceImprimirIndividual >= 0) {
    titulos.push_back(b.ListadeBoletos().at(static_cast<size_t>(IndiceImprimirIndividual)).get());
  } else {
    for (auto& t : b.ListadeBoletos()) titulos.push_back(t.get());
  }
  // Fields of every title, built before any band (a bank refusal stops the
  // print before a page exists).
  std::vector<TFiscCamposBoleto> campos;
  for (TFiscTitulo* t : titulos) campos.push_back(Campos(b, *t));

  report::BandReport r;
  r.margins = {MargemSuperior, MargemInferior, MargemEsquerda, MargemDireita};
  r.info.title = TituloRelatorio();
  r.info.creator = SoftwareHouse;
  r.rows = static_cast<int>(titulos.size());

  // The booklet layouts: one band a title, stub at the left.
  static const std::pair<TFiscBolLayOut, TFiscFormatoCarne> kCarnes[] = {
      {TFiscBolLayOut::lCarne, {report::kA4Width, report::kA4Height, 453 * 25.4 / 120, 50, 432 * 25.4 / 120,
                                {6, 24, 12}, false}},
      {TFiscBolLayOut::lCarneA5, {210, 148, 146.3, 50, 432 * 25.4 / 120, {7, 35, 14}, false}},
      {TFiscBolLayOut::lTermica80mm, {270, 80, 76, 45, 641 * 25.4 / 120, {5, 20, 9}, true}},
  };
  for (const auto& [layout, formato] : kCarnes) {
    if (LayOut != layout) continue;
    r.pageWidth = formato.largura;
    r.pageHeight = formato.altura;
    const TFiscFormatoCarne fm = formato;
    r.Add(BandKind::Detail, "RLBand3", fm.banda, [&, titulos, campos, fm](BandPainter& p, report::BandCtx& ctx) {
      TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
      const TFiscCamposBoleto& f = campos[static_cast<size_t>(ctx.row)];
      Canhoto(p, t, f, fm.canhoto - 2, fm.banda - 2, fm.termica);
      const double x0 = fm.canhoto, w = p.Width() - x0;
      const double fim = Corpo(p, b, t, f, x0, 0, w, "Autenticação Mecânica - Ficha de Compensação", *this, fm.medidas);
      const double altura = std::min(13.0, fm.banda - fim - 1.5);
      p.Interleaved2of5({x0 + 1, fim, std::min(fm.barras, w - 2), altura}, f.codigoBarras);
      if (!fm.termica && !text::Trim(t.QrCode.emv).empty())
        p.Qr({p.Width() - 22, fim - 8, 20, 20}, t.QrCode.emv);
      if (!fm.termica) p.Line(0, fm.banda - 0.5, p.Width(), fm.banda - 0.5, 0.2, report::Dash::Dashed);
    });
    return r.Build();
  }
  static constexpr TFiscBolLayOut kPadrao[] = {TFiscBolLayOut::lPadrao, TFiscBolLayOut::lFatura,
                                               TFiscBolLayOut::lPadraoEntrega, TFiscBolLayOut::lPadraoEntrega2,
                                               TFiscBolLayOut::lPadraoPIX};
  if (std::find(std::begin(kPadrao), std::end(kPadrao), LayOut) == std::end(kPadrao))
    throw EFiscBoleto("Layout de boleto não disponível nesta versão");
  const bool pix = LayOut == TFiscBolLayOut::lPadraoPIX;
  if (pix) {
    r.Add(BandKind::Detail, "RLBandPix", 53.6, [&, titulos](BandPainter& p, report::BandCtx& ctx) {
      const TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
      const TFiscCedente& c = b.Cedente;
      p.Box({0, 1, p.Width(), 50}, 0.2);
      p.Text({3, 3, 120, 5}, kCampoNegrito, "Pague esta cobrança com PIX");
      p.Text({3, 9, 120, 4}, kCampo, text::UpperAscii(c.Nome));
      p.Text({3, 13, 120, 4}, kCampo, c.CNPJCPF);
      p.Text({3, 17, 120, 4}, kCampo,
             c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  CEP: " + c.CEP + ",  " + c.Bairro + ", " +
                 c.Cidade + " " + c.UF);
      p.Text({3, 22, 60, 3}, kRotulo, "Valor do Documento");
      p.Text({3, 25, 60, 5}, kLinha, "R$ " + Valor(t.ValorDocumento));
      if (!text::Trim(t.QrCode.emv).empty()) {
        p.Memo({3, 31, 140, 18}, kRotulo, t.QrCode.emv);
        p.Qr({p.Width() - 50, 3, 46, 46}, t.QrCode.emv);
      }
    });
  }
  r.Add(BandKind::Detail, "RLBand1", 121.7, [&, titulos, campos](BandPainter& p, report::BandCtx& ctx) {
    TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
    p.Text({0, 0, 60, 4}, kCampoNegrito, "Recibo do Pagador");
    Corpo(p, b, t, campos[static_cast<size_t>(ctx.row)], 0, 4, p.Width(), "Autenticação Mecânica", *this);
    p.Line(0, 120, p.Width(), 120, 0.2, report::Dash::Dashed);
  });
  r.Add(BandKind::Detail, "RLBand2", 118.7, [&, titulos, campos, pix](BandPainter& p, report::BandCtx& ctx) {
    TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
    const TFiscCamposBoleto& f = campos[static_cast<size_t>(ctx.row)];
    Corpo(p, b, t, f, 0, 2, p.Width(), "Autenticação Mecânica - Ficha de Compensação", *this);
    // R15: 432 pixels at 120 dpi (91.4 mm) and 13 mm high, 5 mm of quiet
    // margin on the left.
    p.Interleaved2of5({5, 100, 432 * 25.4 / 120, 13}, f.codigoBarras);
    if (!pix && !text::Trim(t.QrCode.emv).empty()) p.Qr({p.Width() - 30, 94, 28, 28}, t.QrCode.emv);
  });
  return r.Build();
}

void TFiscBoletoFCFortes::Imprimir() {
  TFiscBoletoFCClass::Imprimir();
  const report::Document doc = MontarDocumento();
  switch (Filtro) {
    case TFiscBoletoFCFiltro::fiPDF:
      report::WritePdfFile(doc, NomeArquivo());
      break;
    case TFiscBoletoFCFiltro::fiJPG: {
      // name001.jpeg, name002.jpeg ...; the name keeps no extension.
      SetNomeArquivo(fs::path(NomeArquivo()).replace_extension().string());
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
      throw EFiscBoleto("Exportação HTML do boleto não disponível nesta versão");
    default: {
      report::PrintOptions opcoes;
      opcoes.printer = PrinterName;
      opcoes.copies = NumCopias();
      opcoes.showDialog = MostrarSetup;
      opcoes.jobName = "boleto " + FiscBoleto->Banco().Nome();
      if (MostrarPreview) {
        report::PreviewOptions preview;
        if (!TituloPreview.empty()) preview.caption = TituloPreview;
        preview.print = opcoes;
        preview.pdfFile = NomeArquivo();
        report::ShowPreview(doc, preview);
      } else {
        report::PrintDocument(doc, opcoes);
      }
    }
  }
}

}  // namespace quinvo::prints::boleto
