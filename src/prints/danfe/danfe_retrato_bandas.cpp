// The portrait DANFE's bands above the items: receipt stub, issuer and key,
// recipient, places, invoice and payments, taxes and transport.
#include "prints/danfe/danfe_retrato_bandas.h"

#include <algorithm>
#include <cmath>

#include "dfe/codes/conversions.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints::retrato {

using desenho::R;
using desenho::TextEngine;

namespace {

// Takes a rectangle already in millimetres, so callers holding design units go through R() first.
// The bitmap is shared, not copied, which lets one loaded logo serve several fields.
Campo Imagem(const report::RectMm& r, std::shared_ptr<QImage> img, bool proporcao = true, bool centro = true) {
  Campo c = bandas::Novo(bandas::Tipo::Imagem, bandas::Mm(r.x), bandas::Mm(r.y), bandas::Mm(r.w), bandas::Mm(r.h));
  c.imagem = std::move(img);
  c.manterProporcao = proporcao;
  c.centralizar = centro;
  return c;
}

std::string Recebemos(const Retrato& t) {
  // Both stub layouts print this same sentence, so a change of wording here reaches the plain stub
  // and the barcode stub together.
  return "RECEBEMOS DE " + t.n.Emit.xNome + " OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";
}

Banda Recibo(const Retrato& t, BandKind k) {
  const auto& E = t.E;
  // Without the summary only the captions move up (to 18); the stub's line stays at 25.
  const double ref = t.comResumo ? 25 : 15;
  Campos f;
  // pre is the negation of FormularioContinuo (set in the Retrato constructor): it is true when
  // the frame, dividers and captions have to be drawn here. On continuous paper the list starts
  // empty and only the number and series below are added.
  if (t.pre) {
    f = {Caixa(0, 0, 740, 57),
         HDiv(0, 25, 603),
         VDiv(102, 25, 57 - 25),
         VDiv(602, 0, 57),
         Texto(4, 4, 596, 10, t.Fonte(Pt(7)), Recebemos(t))};
    if (t.comResumo) f.push_back(Texto(60, 14, 482, 11, t.Untagged(Pt(8)), E.resumoCanhoto, Align::Center));
    f.push_back(Texto(3, ref + 3, 97, 9, t.fLegenda, "DATA DE RECEBIMENTO"));
    f.push_back(Texto(105, ref + 3, 495, 9, t.fLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"));
    f.push_back(Texto(602, 3, 138, 16, t.Untagged(Pt(15)), "NF-e", Align::Center));
  }
  // Number and series in the design's 13, as the DANFE box's number.
  f.push_back(Texto(602, 21, 138, 15, t.Untagged(Pt(13), true), E.numero, Align::Center));
  f.push_back(Texto(602, 37, 138, 15, t.Untagged(Pt(13)), E.serie, Align::Center));
  // The trailing true sets soPrimeiraPagina in Faixa, so the stub belongs to the first page only.
  // The other stub bands pass it too.
  return Faixa(k, "rlbReciboHeader", U(57), std::move(f), true);
}

// The stub with the key's barcode: 65 high, 85 with the summary.
Banda ReciboBarra(const Retrato& t, BandKind k) {
  const auto& E = t.E;
  // With the summary: bar 85 high, header line at 36, title at 36 / 2 - 5 = 13, resumoTopo at 16,
  // so the lower dividers run from 26 for 59 units. Without it: 65 high, line at 16, title at 1,
  // resumoTopo at 6, dividers from 16 for 49. The heights depend on each other, so change them as
  // a set.
  const double alturaBarra = t.comResumo ? 85 : 65;
  const double linha = t.comResumo ? 36 : 16;
  const double titulo = t.comResumo ? linha / 2 - 5 : 1;
  const double resumoTopo = linha - (t.comResumo ? 20 : 10);
  // The whole stub prints on continuous paper too: only the plain stub's
  // parts are pre-printed there.
  Campos f = {Caixa(0, 0, 740, alturaBarra),
              HDiv(0, linha, 740),
              VDiv(447, 0, linha),
              // The date / signature dividers start 10 below the summary's top.
              VDiv(102, resumoTopo + 10, alturaBarra - resumoTopo - 10),
              VDiv(357, resumoTopo + 10, alturaBarra - resumoTopo - 10)};
  // Statement and summary in the fonts of the plain stub's.
  f.push_back(Memo(4, 1, 417, 14, t.Fonte(Pt(7)), Recebemos(t)));
  if (t.comResumo) f.push_back(Memo(4, 16, 417, 18, t.Untagged(Pt(8)), E.resumoCanhoto));
  f.push_back(Texto(3, linha + 1, 97, 9, t.fLegenda, "DATA DE RECEBIMENTO"));
  f.push_back(Texto(105, linha + 1, 250, 9, t.fLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"));
  f.push_back(Texto(450, titulo, 40, 14, t.Untagged(9), "NF-e"));
  f.push_back(Texto(490, titulo, 110, 14, t.Untagged(9, true), E.numero));
  f.push_back(Texto(600, titulo, 138, 14, t.Untagged(9), E.serie));
  // The available height is 85 - 36 - 5 = 44 with the summary and 65 - 16 - 5 = 44 without, so
  // both come out capped at 40. The min matters once one of the stub's heights is changed.
  f.push_back(Barras(378, linha + 3, 339, std::min(40.0, alturaBarra - linha - 5), E.chave));
  return Faixa(k, "rlbReciboHeaderBarra", U(alturaBarra), std::move(f), true);
}

// On continuous (pre-printed) paper the tear line is on the form already.
Banda Divisao(const Retrato& t, BandKind k) {
  // On continuous paper the band has no fields but still takes its 16 units, which keeps the bands
  // after it in register with the form.
  Campos f;
  if (t.pre) f.push_back(bandas::Pontilhada(bandas::Mm(0), P(6), P(740), bandas::Mm(0)));
  return Faixa(k, "rlbDivisaoRecibo", U(16), std::move(f), true);
}

// A fixed logo size: the name and a one-line address placed around it.
void EmissorLogoFixo(const Retrato& t, Campos& f) {
  const auto& d = t.d;
  const auto& emi = t.n.Emit;
  const auto& a = emi.EnderEmit;
  // The CEP is held as a number and loses its leading zeros, so it is padded back to eight digits:
  // 1001000 becomes 01001000. The size test keeps the unsigned subtraction from wrapping if the
  // number has more than eight digits.
  std::string cep = std::to_string(a.CEP);
  cep = std::string(cep.size() < 8 ? 8 - cep.size() : 0, '0') + cep;
  std::string endereco = a.xLgr + (a.nro != "0" ? ", " + a.nro : "") + " " + a.xCpl + " - " +
                         a.xBairro + " - " + a.xMun + " - " + a.UF + " - " + dfe::FiscValidador::FormatarCEP(cep) +
                         " - " + dfe::FiscValidador::FormatarFone(a.fone) + " " + d.Site + " " + d.Email;
  // Emissor comes here when either dimension is set, so one of the two can still be zero. The text
  // is placed with the sizes as given; the image itself needs both.
  const double lw = d.TamanhoLogoWidth, lh = d.TamanhoLogoHeight;
  Font fNome = t.Fonte(desenho::TamanhoAjustado(d.Fonte().TamanhoFonteRazaoSocial), true);
  // The address memo keeps its design bold; only its size is set, here
  // after the font settings, so a size never filled prints at 5.
  Font fEnd = t.Fonte(desenho::TamanhoAjustado(d.Fonte().TamanhoFonteEndereco), true);
  std::string nome = Aparar(emi.xNome);
  double logoX, logoY, nomeX, nomeY, nomeW, endX, endY, endW;
  Align aEnd = Align::Left;
  if (d.LogoemCima) {
    // Centres the logo in the 262-wide issuer box: a width of 100 starts at 131 - 50 = 81. The
    // name goes 3 below the logo, and the address 5 below the wrapped name.
    logoX = 262 / 2 - std::floor(lw / 2), logoY = 3 + d.RecuoLogo;
    nomeX = 2, nomeW = 258, nomeY = logoY + lh + 3;
    // The name's real height, as wrapped line count times line height. LineHeight is in drawing
    // units, so dividing by U(1) brings it back to the design units the positions use.
    double hn = TextEngine::Wrap(nome, fNome, U(nomeW)).size() * TextEngine::LineHeight(fNome) / U(1);
    endX = nomeX, endW = nomeW, endY = nomeY + hn + 5, aEnd = Align::Center;
  } else {
    nomeX = 4, nomeY = 12, nomeW = 258;
    double hn = TextEngine::Wrap(nome, fNome, U(nomeW)).size() * TextEngine::LineHeight(fNome) / U(1);
    // Here the name comes first and the logo hangs under its wrapped lines, with the address to
    // the logo's right. A logo 80 wide puts the address at 4 + 80 + 5 = 89 and leaves it 262 - 89
    // - 4 = 169.
    logoX = 4, logoY = nomeY + hn + d.RecuoLogo + 5;
    nomeY += d.RecuoEmpresa;
    endX = logoX + lw + 5, endY = nomeY + hn + 5, endW = 262 - endX - 4;
  }
  nomeY += d.RecuoEmpresa;
  endY += d.RecuoEndereco;
  // A zero width or height, or no loaded logo, skips the image only; the name and address keep the
  // places worked out around it.
  if (t.logo && lw > 0 && lh > 0) f.push_back(Imagem(R(logoX, logoY, lw, lh), t.logo, false, false));
  f.push_back(Memo(nomeX, nomeY, nomeW, 20, fNome, nome, Align::Center));
  // A wide logo can use up the address's room: at 250 wide, endX is 259 and endW is -1. The floor
  // of 20 keeps the memo's width positive.
  f.push_back(Memo(endX, endY, std::max(20.0, endW), 30, fEnd, endereco, aEnd));
}

// The issuer box. Default design: name memo 248 x 32 at (8,18), address
// right under it.
void Emissor(const Retrato& t, Campos& f) {
  auto& d = t.d;
  const auto& emi = t.n.Emit;
  if (t.pre) {
    f.push_back(Caixa(0, 0, 262, 117));
    f.push_back(Texto(4, 2, 250, 9, t.fLegenda, "IDENTIFICAÇAO DO EMITENTE"));
  }
  double nomeX = 8, nomeY = 18, nomeW = 248, endX = 81, endY = 50, endW = 175, endH = 117 - 50 - 15;
  // Expanding applies only when no fixed size was given; a size in either dimension wins and goes
  // to EmissorLogoFixo instead.
  bool expandir = d.ExpandeLogoMarca && d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0;
  const bool tamanhoLogo = d.TamanhoLogoHeight != 0 || d.TamanhoLogoWidth != 0;
  if (!t.pre) return;  // logo, name and address are pre-printed too
  if (tamanhoLogo) return EmissorLogoFixo(t, f);
  // With expansion on but no logo loaded, the code falls through to the ordinary name and address,
  // so the box is not left blank.
  if (t.logo && expandir) {
    report::RectMm lr = R(2, 14, 257, 96);
    const auto& cfg = d.ExpandeLogoMarcaConfig();
    // One positive field is enough to take the whole rectangle from the configuration, with the
    // remaining fields used as they are, zeros included. A configuration left at zero keeps the
    // design rectangle.
    if (cfg.Altura > 0 || cfg.Esquerda > 0 || cfg.Topo > 0 || cfg.Largura > 0)
      lr = R(cfg.Esquerda, cfg.Topo, cfg.Largura, cfg.Altura);
    // The logo-on-top placement is applied last, over the expanded one.
    if (d.LogoemCima) lr = R(4, 16, 252, 41);
    bool proporcao = true, natural = false;
    TDFeReportFortes::ModoLogo(cfg, proporcao, natural);
    Campo logo = Imagem(lr, t.logo, proporcao, true);
    logo.tamanhoNatural = natural;
    f.push_back(std::move(logo));
    // An expanded logo stands in for the issuer's text, so neither the name nor the address is
    // added after it.
    return;
  }
  double nomeH = 32;
  const bool logoEmCima = d.LogoemCima && d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0;
  if (logoEmCima) {
    // The text moves to its lower places whether or not a logo was loaded; only the image depends
    // on t.logo.
    if (t.logo) f.push_back(Imagem(R(4, 16, 252, 41), t.logo));
    nomeX = 8, nomeY = 58, nomeW = 255, nomeH = 28, endX = 8, endY = 80, endW = 255, endH = 25;
  } else if (!t.logo) {
    // With no logo at the left the address takes over that room: it starts at 8 and is 248 wide
    // instead of starting at 81 and being 175 wide.
    endX = nomeX, endW = nomeW;
  }
  Font fNome = t.Fonte(desenho::TamanhoAjustado(d.Fonte().TamanhoFonteRazaoSocial), true);
  std::string nome = d.ManterNomeImpresso(emi.xNome, emi.xFant);
  // A name taller than its memo prints whole, down to the issuer box's bottom
  // (past it, it would print over the nature-of-operation row).
  const auto linhasNome = TextEngine::Wrap(nome, fNome, U(nomeW));
  const double lhNome = TextEngine::LineHeight(fNome) / U(1);
  // The cut works on the wrapped lines, not on characters. From the design top of 18 there are 99
  // units; at a line height of 12 that is 8.25, so eight lines stay. The 1e-9 keeps an exact fit
  // from being floored to one line fewer by rounding. The kept lines are joined with hard breaks
  // at the places where they wrapped.
  size_t nLinhasNome = linhasNome.size();
  if (nLinhasNome * lhNome > 117 - nomeY) {
    nLinhasNome = static_cast<size_t>(std::max(0.0, std::floor((117 - nomeY) / lhNome + 1e-9)));
    nome.clear();
    for (size_t i = 0; i < nLinhasNome && i < linhasNome.size(); ++i) nome += (i ? "\r\n" : "") + linhasNome[i];
  }
  const double hn = std::min(nLinhasNome, linhasNome.size()) * lhNome;
  // The logo beside the address sits at 48 (the name memo overlaps it by
  // design); under the name's last line only when the name outgrows its
  // memo, and it stops at the box's bottom.
  if (t.logo && !logoEmCima) {
    // Four name lines of 12 make 48, more than the memo's 32, so the logo drops to 18 + 48 = 66
    // and is cut to 117 - 66 = 51 high. In the design case it sits at 48 with the full 63. A
    // height of zero or less means the name has filled the box and the logo is dropped.
    const double logoY = hn > nomeH + 1e-9 ? nomeY + hn : 48.0;
    const double logoH = std::min(63.0, 117 - logoY);
    if (logoH > 0) f.push_back(Imagem(R(8, logoY, 67, logoH), t.logo));
  }
  f.push_back(Memo(nomeX, nomeY, nomeW, nomeH, fNome, nome, Align::Center));
  // The address then starts right under the name's last line instead of
  // at its design place, once the name outgrows its memo (until then the
  // name memo overlaps the address by design, as it does the logo).
  if (hn > nomeH + 1e-9 && nomeY + hn > endY) {
    // endH has to be reduced while endY still holds the old top. With the name ending at 66, the
    // address loses 16 of its 52 units, leaving 36, and only then moves from 50 to 66. Swapping
    // the two lines would subtract nothing.
    endH -= nomeY + hn - endY;
    endY = nomeY + hn;
  }
  const auto& a = emi.EnderEmit;
  // A house number of "0" means none and is left out with its comma. A CEP of 0 leaves the "CEP:"
  // label with nothing after it.
  std::string l1 = Aparar(a.xLgr) + (a.nro != "0" ? ", " + a.nro : "") + " " +
                   (Aparar(a.xCpl).empty() ? "" : Aparar(a.xCpl)) + " - " + Aparar(a.xBairro) +
                   " - CEP:" + (a.CEP > 0 ? dfe::FiscValidador::FormatarCEPInt(a.CEP) : std::string()) + " - " + a.xMun + " - " + a.UF;
  std::string texto = l1;
  // Phone, site and e-mail each bring their own line break, so an empty one leaves no blank line
  // in the address.
  if (!Aparar(a.fone).empty()) texto += "\r\nTEL: " + dfe::FiscValidador::FormatarFone(a.fone);
  if (!d.Site.empty()) texto += "\r\n" + d.Site;
  if (!d.Email.empty()) texto += "\r\n" + d.Email;
  // An address size that was never set, or is not positive, prints at 7.
  int tam = d.Fonte().TamanhoFonteEndereco > 0 ? d.Fonte().TamanhoFonteEndereco : 7;
  // The address memo keeps its design bold; only its size is set.
  const Font fEnd = t.Fonte(tam, true);
  // Lines past the issuer box's bottom are cut: there they would print over
  // the nature-of-operation row.
  const auto linhas = TextEngine::Wrap(texto, fEnd, U(endW));
  const double lh = TextEngine::LineHeight(fEnd) / U(1);
  // The limit is the box's bottom at 117, not the memo's own height. From a top of 50 there are 67
  // units, so seven lines of 9 (63) pass although endH is 52, while lines of 10 are cut to six.
  if (linhas.size() * lh > 117 - endY) {
    const size_t cabem = static_cast<size_t>(std::max(0.0, std::floor((117 - endY) / lh + 1e-9)));
    texto.clear();
    for (size_t i = 0; i < cabem && i < linhas.size(); ++i) texto += (i ? "\r\n" : "") + linhas[i];
  }
  // A name filling the box to 117 takes 67 from the 52 units of endH, giving -15, so the height is
  // held at zero.
  f.push_back(Memo(endX, endY, endW, std::max(0.0, endH), fEnd, texto, Align::Left));
}

// Handed to Valor as a function and not as text, because the page numbers come from the band
// context at drawing time. While the total is unknown (0) the current page stands in for it: page
// 2 then reads "fl. 2/2".
std::string Folha(const BandCtx& c) {
  return "fl. " + std::to_string(c.page) + "/" + std::to_string(c.pages > 0 ? c.pages : c.page);
}

// The DANFE box: title, entry or exit, number, series and sheet.
void QuadroDanfe(const Retrato& t, Campos& f) {
  // Only fixed artwork belongs inside this block. What follows it prints on both kinds of paper,
  // so a value put in here would be lost on continuous forms.
  if (t.pre) {
    f.push_back(Caixa(261, 0, 97, 117));
    f.push_back(Texto(261, 3, 96, 16, t.Untagged(Pt(13), true), "DANFE", Align::Center));
    f.push_back(Texto(261, 18, 96, 9, t.Fonte(Pt(7), true), "DOCUMENTO AUXILIAR", Align::Center));
    f.push_back(Texto(261, 26, 96, 9, t.Fonte(Pt(7), true), "DA NOTA FISCAL", Align::Center));
    f.push_back(Texto(267, 48, 60, 10, t.Untagged(Pt(8)), "0 - ENTRADA"));
    f.push_back(Texto(267, 58, 60, 10, t.Untagged(Pt(8)), "1 - SAÍDA"));
    f.push_back(Moldura(328, 47, 20, 19, 0.25));
  }
  f.push_back(Texto(261, 34, 96, 9, t.Fonte(Pt(7), true), "ELETRÔNICA", Align::Center));
  // Uses the same rectangle as the frame at (328,47), so the entry or exit digit lands in the
  // middle of the small box. Move the two together.
  f.push_back(Texto(328, 47, 20, 19, t.Untagged(Pt(11), true), dfe::TipoNFeToStr(t.n.Ide.tpNF), Align::Center,
                    VAlign::Middle));
  // The number as large as "DANFE"; Courier prints it three sizes smaller and one unit lower.
  const bool courier = t.d.Fonte().Nome == nfCourierNew;
  f.push_back(Texto(261, courier ? 71 : 70, 96, 13, t.Fonte(Pt(courier ? 13 - 3 : 13), true), t.E.numero,
                    Align::Center));
  f.push_back(Texto(261, 84, 96, 12, t.Untagged(Pt(9)), t.E.serie, Align::Center));
  f.push_back(Valor(261, 97, 96, 12, t.Untagged(Pt(9)), Folha, Align::Center));
}

// The access key box: status, barcode, the key and the portal (or the
// contingency barcode).
void QuadroChave(const Retrato& t, Campos& f) {
  const auto& E = t.E;
  if (t.pre) {
    f.push_back(Caixa(357, 0, 383, 117));
    f.push_back(HDiv(357, 48, 383));
    f.push_back(HDiv(357, 78, 383));
  }
  if (!E.xMotivo.empty())
    f.push_back(Texto(360, 13, 377, 24, t.Untagged(Pt(19), true), E.xMotivo, Align::Center, VAlign::Middle, kVermelho));
  // The bars keep ten modules of quiet zone inside the key box.
  f.push_back(Barras(378, 7, 339, 40, E.chave));
  if (t.pre) f.push_back(Texto(360, 50, 376, 9, t.fLegenda, "CHAVE DE ACESSO"));
  // Values' Arial 11 bold; Courier New one size smaller.
  Font fChave = t.Fonte(Pt(t.d.Fonte().Nome == nfCourierNew ? 11 - 1 : 11), true);
  // Shrinks while the text, from its left in the key box, leaves less than 10 to spare.
  while (fChave.points > 4 && U(360 - 357) + TextEngine::Width(E.chaveFormatada, fChave) + U(10) > U(383))
    fChave.points -= Pt(1);
  f.push_back(Texto(360, 61, 376, 14, fChave, E.chaveFormatada, Align::Center, VAlign::Middle));
  // The contingency barcode occupies 81 to 114, the same room as the three portal lines, hence the
  // return before them.
  if (!E.chaveContingencia.empty()) {
    f.push_back(Barras(405, 81, 286, 33, E.chaveContingencia));
    return;
  }
  // Each portal line has its own flag and a fixed position, so turning one off leaves its gap and
  // does not move the others.
  if (E.portal1)
    f.push_back(Texto(397, 80, 300, 13, t.Untagged(Pt(9)), "Consulta de autenticidade no portal nacional da NF-e",
                      Align::Center));
  if (E.portal2) f.push_back(Texto(397, 91, 300, 13, t.Untagged(Pt(9)), TfrlDANFeRLRetrato::EnderecoPortal, Align::Center));
  if (E.portal3) f.push_back(Texto(397, 103, 300, 13, t.Untagged(Pt(9)), "ou no site da Sefaz Autorizadora", Align::Center));
}

// Nature of the operation, protocol and the issuer's registrations.
void Registros(const Retrato& t, Campos& f) {
  const auto& E = t.E;
  const auto& emi = t.n.Emit;
  const double H = t.H;
  // One unit above the 117 where the boxes of the upper row end, so the two frames share a line
  // instead of drawing a double one. The second row is H + 1 high to reach the bottom of the 2 * H
  // + 1 frame.
  const double y0 = 116;
  f.push_back(Caixa(0, y0, 740, 2 * H + 1));
  f.push_back(HDiv(0, y0 + H, 740));
  t.Celula(f, 0, y0, 429, H, "NATUREZA DE OPERAÇÃO", t.n.Ide.natOp, Align::Left, 1, 410);
  // A hidden protocol leaves its box empty; the divider stays.
  f.push_back(VDiv(429, y0, H));
  // The value width of 300 is narrower than the cell's 311, which keeps the centred protocol clear
  // of the edges.
  if (E.protocoloVisivel)
    t.Celula(f, 429, y0, 311, H, E.protocoloDescricao, E.protocoloValor, Align::Center, 1, 300);
  f.push_back(VDiv(247, y0 + H, H + 1));
  f.push_back(VDiv(493, y0 + H, H + 1));
  t.Celula(f, 0, y0 + H, 247, H + 1, "INSCRIÇÃO ESTADUAL", emi.IE);
  t.Celula(f, 247, y0 + H, 246, H + 1, "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", emi.IEST);
  t.Celula(f, 493, y0 + H, 247, H + 1, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(emi.CNPJCPF), Align::Center);
}

Banda BandaLocal(const Retrato& t, const char* nome, const char* tit, const nfe::TLocal& l) {
  const double H = t.H;
  // The section title occupies the first 13 units and the frame starts under it. The rows are H +
  // 1, H and H + 1 high, which add up to the 3 * H + 2 of the frame; with H at 30 they start at
  // 13, 44 and 74.
  const double y = 13;
  std::string ender =
      l.xLgr + (l.nro != "0" ? ", " + l.nro : "") + (!l.xCpl.empty() ? " - " + l.xCpl : "");
  Campos f = {Titulo(t, 1, tit),           Caixa(0, y, 740, 3 * H + 2), HDiv(0, y + H + 1, 740),
              HDiv(0, y + 2 * H + 1, 740), VDiv(460, y, 3 * H + 2),     VDiv(600, y, 3 * H + 2)};
  t.Celula(f, 0, y, 460, H + 1, "NOME / RAZÃO SOCIAL", l.xNome);
  t.Celula(f, 460, y, 140, H + 1, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(l.CNPJCPF), Align::Center);
  t.Celula(f, 600, y, 140, H + 1, "INSCRIÇÃO ESTADUAL", l.IE);
  t.Celula(f, 0, y + H + 1, 460, H, "ENDEREÇO", ender);
  t.Celula(f, 460, y + H + 1, 140, H, "BAIRRO / DISTRITO", l.xBairro);
  t.Celula(f, 600, y + H + 1, 140, H, "CEP", dfe::FiscValidador::FormatarCEPInt(l.CEP), Align::Center);
  t.Celula(f, 0, y + 2 * H + 1, 460, H + 1, "MUNICÍPIO", l.xMun);
  t.Celula(f, 460, y + 2 * H + 1, 140, H + 1, "UF", l.UF, Align::Center);
  t.Celula(f, 600, y + 2 * H + 1, 140, H + 1, "TELEFONE / FAX", dfe::FiscValidador::FormatarFone(l.fone));
  // The band keeps its design height; taller rows make it taller.
  Banda b = Faixa(BandKind::Title, nome, U(std::max(112.0, 13 + 3 * H + 2 + 2)), std::move(f));
  // The test runs when the band is about to print, not while it is being built: a place without a
  // street prints no band. The lambda holds l by reference, so the invoice data it points into
  // must outlive the band.
  b.quando = [&l](BandCtx&) { return !l.xLgr.empty(); };
  return b;
}

Banda BandaFatura(const Retrato& t) {
  const auto& ide = t.n.Ide;
  const auto& fat = t.n.Cobr.Fat;
  const bool v4 = t.n.infNFe.Versao >= 4.0;
  const double H = t.H;
  // For an H of 30, yValor is max(29, 25) = 29 and the 14-high value ends at 43, the bottom of the
  // row. For an H of 20 the second term wins with 25, just below the line at 24.
  const double y = 13;
  // Values end on the row's bottom line, never above the line under the captions + 1.
  const double yValor = std::max(y + H - 14, y + 11 + 1);
  std::string pag;
  // From layout version 4.0 on, the first cell carries a fixed text with no caption; earlier
  // versions print the payment term from indPag, and a value other than cash or term reads
  // "OUTROS".
  if (v4) {
    pag = "DADOS DA FATURA";
  } else {
    pag = ide.indPag == nfe::TIndicadorPagamento::ipVista   ? "PAGAMENTO A VISTA"
          : ide.indPag == nfe::TIndicadorPagamento::ipPrazo ? "PAGAMENTO A PRAZO"
                                                            : "OUTROS";
  }
  Campos f = {Titulo(t, 1, "FATURA"),
              Cheio(0, y, 740, 11, kCinza),
              Caixa(0, y, 740, H + 1),
              HDiv(0, y + 11, 740),
              Texto(4, y + 1, 240, 9, t.fLegenda, v4 ? "" : "PAGAMENTO"),
              Texto(4, yValor, 240, 14, t.Fonte(7, true), pag)};
  // Without an invoice number the four cells are skipped and the band shows just its first cell,
  // even if amounts are filled in.
  if (!fat.nFat.empty()) {
    struct C {
      double x;
      const char* leg;
      std::string val;
    } cs[] = {{264, "NÚMERO", fat.nFat},
              {439, "VALOR ORIGINAL", Moeda(fat.vOrig)},
              {541, "VALOR DESCONTO", Moeda(fat.vDesc)},
              {652, "VALOR LÍQUIDO", Moeda(fat.vLiq)}};
    for (const auto& c : cs) {
      f.push_back(Texto(c.x, y + 1, 98, 9, t.fLegenda, c.leg));
      // The number column is recognised by its position, 264, and is the one aligned left; the
      // amounts go right. Moving that column means changing this test as well.
      f.push_back(Texto(c.x, yValor, 84, 14, t.Fonte(7), c.val, c.x == 264 ? Align::Left : Align::Right));
    }
  }
  return Faixa(BandKind::Title, "rlbFaturaReal", U(13 + H + 1 + 2), std::move(f));
}

// One cell of a duplicates or payments grid, drawn the way every DANFE draws it.
Campo CelulaDaGrade(double x, double y, double w, double h, const Font& f, std::vector<std::string> valores) {
  // The drawing is put off until the band is painted, when the caller's variables are gone, so the
  // position, font and texts are captured by value.
  return bandas::Regra([=, valores = std::move(valores)](BandPainter& b, BandCtx&) {
    desenho::CelulaGrade(b, x, y, w, h, f, valores);
  });
}

// A duplicates or payments grid: four entries a row, at most `limite`; the
// entries past the grid are left out.
Banda BandaGrade(const Retrato& t, const char* nome, const char* tit, int total, int limite, double d1, double d2,
                 double d3, std::vector<const char*> legendas,
                 const std::function<std::vector<std::string>(int)>& cel) {
  // Entries fill rows of four from the left. Five entries need 5 / 4 + 1 = 2 rows, so the frame is
  // 27 + 13 = 40 high, with the rows at 26 and 39. Zero entries would still give the 27-high
  // frame, which is why callers check the count first.
  int k = std::min(total, limite);
  int linhas = k / 4 + (k % 4 ? 1 : 0);
  double caixaH = linhas <= 1 ? 27 : 27 + 13 * (linhas - 1);
  const double y = 13;
  Campos f = {Titulo(t, 1, tit), Cheio(0, y, 740, 11, kCinza), Caixa(0, y, 740, caixaH)};
  // Five edges for four blocks: each block spans xs[c] to xs[c + 1], so d1 to d3 must rise and
  // stay between 0 and 740.
  double xs[] = {0, d1, d2, d3, 740};
  for (int c = 1; c < 4; ++c) f.push_back(VDiv(xs[c], y, caixaH));
  f.push_back(HDiv(0, y + 11, 740));
  Font fc = t.Fonte(6.5);
  const std::vector<std::string> cab(legendas.begin(), legendas.end());
  // The captions are repeated over each of the four blocks through the same cell routine as the
  // data, which divides both in the same way.
  for (int c = 0; c < 4; ++c) f.push_back(CelulaDaGrade(xs[c], y + 1, xs[c + 1] - xs[c], 9, t.fLegenda, cab));
  for (int i = 0; i < k; ++i) {
    int col = i % 4, lin = i / 4;
    // cel is called here, while the band is being built, and its strings are stored in the field.
    // That is why the callbacks may capture the caller's locals by reference.
    f.push_back(CelulaDaGrade(xs[col], 26 + 13 * lin, xs[col + 1] - xs[col], 12, fc, cel(i)));
  }
  return Faixa(BandKind::Title, nome, U(caixaH + 17), std::move(f));
}

}  // namespace

std::string Moeda(double v) { return TextoMoeda(v); }

// The height is expected already converted with U(), unlike the field positions, which stay in
// design units. The band's quando condition is not set here; BandaLocal adds its own afterwards.
Banda Faixa(BandKind k, std::string nome, double altura, Campos campos, bool soPrimeira) {
  Banda b;
  b.tipo = k;
  b.nome = std::move(nome);
  b.altura = altura;
  b.campos = std::move(campos);
  b.soPrimeiraPagina = soPrimeira;
  return b;
}

Retrato::Retrato(TFiscNFeDANFeRL& d, const nfe::TNFe& n, const TfrlDANFeRLRetrato::Estado& E, double pdf)
    : d(d), n(n), E(E), H(d.AltLinhaComun), pdf(pdf) {
  // A font choice other than Arial or Courier New falls back to Times New Roman. Fonts and column
  // edges are worked out once in this constructor, so settings changed later do not reach them.
  familia = d.Fonte().Nome == nfArial       ? "Arial"
            : d.Fonte().Nome == nfCourierNew ? "Courier New"
                                             : "Times New Roman";
  // Box captions Arial 7, box titles Arial 8 bold.
  fLegenda = Fonte(Pt(7));
  fTitulo = Fonte(Pt(8), true);
  fCabItem = Fonte(5);
  // Courier New prints the values one size smaller.
  fValor = Fonte(desenho::TamanhoAjustado(d.Fonte().TamanhoFonteDemaisCampos, d.Fonte().Nome == nfCourierNew ? -1 : 0),
                 d.Fonte().Negrito);
  comResumo = !E.resumoCanhoto.empty();
  pre = !d.FormularioContinuo;
  canhotoRodape = d.PosCanhoto == prRodape;
  comBarra = d.PosCanhotoLayout == prlBarra;
  // The code column's width is adjustable but the next divider is fixed at 243, so a wider code
  // takes its room from the column beside it. A width must keep cod + 2 below 243.
  const int cod = d.LarguraCodProd;
  comDesconto = d.ManterColunaDesconto(n.Total.ICMSTot.vDesc);
  col = {0, double(cod + 2), 243, 282, 307, 330, 359, 404, 455, 508, 554, 609, 650, 690, 740};
  // w is floor((554 - 359 - 12) / 3) = 61, which puts the inner edges at 422 and 487. The list
  // keeps its 15 entries, with 554 given twice, so the discount column has zero width and the
  // indexes of the columns after it do not shift.
  if (!comDesconto) {
    // The discount's width goes to quantity, unit value and total in thirds.
    double w = std::floor((554.0 - 359 - 12) / 3);
    // Quantity W wide; unit value 4 after its divider, W wide; the total 4 after its own.
    col = {0, double(cod + 2), 243, 282, 307, 330, 359, 359 + w + 2, 359 + 2 * w + 6, 554, 554, 609, 650, 690, 740};
  }
}

// Caption at the top and value at the bottom: the value is 14 high and starts 15 above the cell's
// end, so it stops one unit short of the line. A larguraValor of 0 means the full width less 2 on
// each side. Left-aligned values are also narrowed by pdf; centred and right-aligned ones are not,
// since that would shift them.
void Retrato::Celula(Campos& f, double x, double y, double w, double h, const std::string& legenda,
                     const std::string& valor, Align a, double legendaY, double larguraValor) const {
  f.push_back(Texto(x + 2, y + legendaY, w - 4, 9, fLegenda, legenda));
  const double desenho = larguraValor > 0 ? larguraValor : w - 4;
  double vw = a == Align::Left ? desenho - pdf : desenho;
  f.push_back(Texto(x + 2, y + h - 15, vw, 14, fValor, valor, a, VAlign::Bottom));
}

std::vector<Banda> BandasCanhoto(const Retrato& t, BandKind k) {
  Banda canhoto = t.comBarra ? ReciboBarra(t, k) : Recibo(t, k);
  // The tear line has to lie between the stub and the body of the page, so at the foot it comes
  // before the stub and at the top after it.
  if (k == BandKind::Footer) return {Divisao(t, k), std::move(canhoto)};
  return {std::move(canhoto), Divisao(t, k)};
}

Banda BandaEmitente(const Retrato& t) {
  // The four parts add to one list and share one origin: three boxes side by side down to 117 and
  // the registrations from 116. With H at 30 the band is 117 + 61 + 2 = 180 high, and a change to
  // either height must also be made in the sum below.
  Campos f;
  Emissor(t, f);
  QuadroDanfe(t, f);
  QuadroChave(t, f);
  Registros(t, f);
  return Faixa(BandKind::Header, "rlbEmitente", U(117 + (2 * t.H + 1) + 2), std::move(f));
}

Banda BandaDestinatario(const Retrato& t) {
  const auto& ide = t.n.Ide;
  const auto& dst = t.n.Dest;
  const auto& e = dst.EnderDest;
  const double H = t.H;
  const double y = 13;
  // A foreign identification takes precedence over the CNPJ or CPF and prints as it stands,
  // without formatting.
  std::string doc = !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : dfe::FiscValidador::FormatarCNPJouCPF(dst.CNPJCPF);
  // The divider at 657 crosses all three rows, while 523 covers the first row only; the second and
  // third rows add their own dividers below.
  Campos f = {Titulo(t, 1, "DESTINATÁRIO / REMETENTE"), Caixa(0, y, 740, 3 * H + 2), HDiv(0, y + H + 1, 740),
              HDiv(0, y + 2 * H + 1, 740),              VDiv(523, y, H + 1),         VDiv(657, y, 3 * H + 2)};
  t.Celula(f, 0, y, 523, H + 1, "NOME / RAZÃO SOCIAL", dst.xNome, Align::Left, 2);
  t.Celula(f, 523, y, 134, H + 1, "CNPJ / CPF", doc, Align::Center, 2);
  t.Celula(f, 657, y, 83, H + 1, "DATA DA EMISSÃO", TextoData(ide.dEmi), Align::Left, 2);
  double y2 = y + H + 1;
  f.push_back(VDiv(411, y2, H));
  f.push_back(VDiv(570, y2, H));
  std::string ender =
      e.xLgr + (e.nro != "0" ? ", " + e.nro : "") + (!e.xCpl.empty() ? " " + e.xCpl : "");
  t.Celula(f, 0, y2, 411, H, "ENDEREÇO", ender, Align::Left, 2);
  t.Celula(f, 411, y2, 159, H, "BAIRRO / DISTRITO", e.xBairro, Align::Left, 2);
  t.Celula(f, 570, y2, 87, H, "CEP", dfe::FiscValidador::FormatarCEPInt(e.CEP), Align::Center, 2);
  t.Celula(f, 657, y2, 83, H, "DATA SAÍDA / ENTRADA", TextoData(dfe::DateOf(ide.dSaiEnt)), Align::Left, 2);
  double y3 = y + 2 * H + 1;
  f.push_back(VDiv(307, y3, H + 1));
  f.push_back(VDiv(460, y3, H + 1));
  f.push_back(VDiv(507, y3, H + 1));
  t.Celula(f, 0, y3, 307, H + 1, "MUNICÍPIO", e.xMun, Align::Left, 2);
  t.Celula(f, 307, y3, 153, H + 1, "FONE / FAX", dfe::FiscValidador::FormatarFone(e.fone), Align::Left, 2);
  t.Celula(f, 460, y3, 47, H + 1, "UF", e.UF, Align::Left, 2);
  t.Celula(f, 507, y3, 150, H + 1, "INSCRIÇÃO ESTADUAL", dst.IE, Align::Left, 2);
  // Layout 2.0 keeps the exit time in a field of its own; for other versions it is taken out of
  // the combined exit date and time.
  std::string hora = t.n.infNFe.Versao == 2.0 ? Hora(ide.hSaiEnt) : Hora(ide.dSaiEnt);
  t.Celula(f, 657, y3, 83, H + 1, "HORA DA SAÍDA", hora, Align::Left, 2);
  return Faixa(BandKind::Title, "rlbDestinatario", U(13 + 3 * H + 2 + 2), std::move(f));
}

std::vector<Banda> BandasLocais(const Retrato& t) {
  // Both bands are returned even when there is nothing to print; each one's quando drops it at
  // print time if its street is empty.
  return {BandaLocal(t, "rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", t.n.Retirada),
          BandaLocal(t, "rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", t.n.Entrega)};
}

std::vector<Banda> BandasCobranca(const Retrato& t) {
  const auto& d = t.d;
  const auto& n = t.n;
  std::vector<Banda> out;
  const bool v4 = n.infNFe.Versao >= 4.0;
  // Before version 4.0 a term other than ipOutras is enough to show the box, even without an
  // invoice number. For ipOutras, and from 4.0 on, the number must be filled in. ExibeCampoFatura
  // switches the box off in either case.
  bool mostraFatura = d.ExibeCampoFatura &&
                      (!v4 && n.Ide.indPag != nfe::TIndicadorPagamento::ipOutras ? true : !n.Cobr.Fat.nFat.empty());
  if (mostraFatura) out.push_back(BandaFatura(t));
  if (n.Cobr.Dup.Count() > 0 && d.ExibeCampoDuplicata) {
    // The limit of 60 duplicates is 15 rows of four, which makes the frame 27 + 13 * 14 = 209
    // high.
    out.push_back(BandaGrade(t, "rlbFatura", "DUPLICATAS", n.Cobr.Dup.Count(), 60, 185, 370, 555,
                             {"Nº DUPLICATA", "VENC.", "VALOR"}, [&n](int i) {
                               const auto& dup = n.Cobr.Dup.Items(i);
                               return std::vector<std::string>{dup.nDup, TextoData(dup.dVenc), Moeda(dup.vDup)};
                             }));
  }
  if (d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    // Sixteen payments fill four rows; the cell carries two texts, description and amount,
    // matching the two captions.
    out.push_back(BandaGrade(t, "rlbPagamentoReal", "PAGAMENTO", n.pag.Count(), 16, 189, 372, 558,
                             {"DESCRIÇÃO", "VALOR"}, [&n](int i) {
                               const auto& p = n.pag.Items(i);
                               return std::vector<std::string>{nfe::TipoPagamentoToDescricao(p.tPag, p.xPag),
                                                               Moeda(p.vPag)};
                             }));
  }
  return out;
}

Banda BandaImposto(const Retrato& t) {
  const double H = t.H;
  const double y = 13;
  const auto& tot = t.n.Total.ICMSTot;
  Campos f = {Titulo(t, 1, "CÁLCULO DO IMPOSTO"), Caixa(0, y, 740, 2 * H + 1), HDiv(0, y + H, 740)};
  // The extra column needs both a positive amount and the trbNormal option. It raises the first
  // row from five cells to six, which in turn picks the other set of dividers.
  bool aprox = double(tot.vTotTrib) > 0 && t.d.ImprimeTributos == trbNormal;
  std::vector<std::pair<const char*, double>> l1 = {{"BASE DE CÁLCULO DO ICMS", tot.vBC},
                                                    {"VALOR DO ICMS", tot.vICMS},
                                                    {"BASE CÁLC. ICMS SUBST.", tot.vBCST},
                                                    {"VALOR DO ICMS SUBST.", tot.vST}};
  if (aprox) l1.push_back({"VALOR APROX. DOS TRIBUTOS", tot.vTotTrib});
  // Added last so that the products' total keeps the final column, 573 to 740, with or without the
  // approximate taxes.
  l1.push_back({"VALOR TOTAL DOS PRODUTOS", tot.vProd});
  const std::vector<std::pair<const char*, double>> l2 = {
      {"VALOR DO FRETE", tot.vFrete},     {"VALOR DO SEGURO", tot.vSeg}, {"DESCONTO", tot.vDesc},
      {"OUTRAS DESP. ACESS.", tot.vOutro}, {"VALOR DO IPI", tot.vIPI},    {"VALOR TOTAL DA NOTA", tot.vNF}};
  // The first row's dividers without and with the approximate taxes' column;
  // the second row keeps the six columns of the design.
  auto divisores = [](size_t n) -> std::vector<double> {
    // Each list has one edge more than its row has cells, because the loops read the edge at i +
    // 1. Anything but five gets the six-column list, so a seventh cell would read past its end and
    // needs a list of its own.
    if (n == 5) return {0, 141, 285, 429, 573, 740};
    return {0, 112, 228, 344, 460, 573, 740};
  };
  const std::vector<double> xs = divisores(l1.size()), x2 = divisores(l2.size());
  for (size_t i = 0; i < l1.size(); ++i) {
    if (i > 0) f.push_back(VDiv(xs[i], y, H));
    // Caption 3 after its divider; the value 7 after it, ending 3 before the next.
    f.push_back(Texto(xs[i] + 3, y + 1, xs[i + 1] - xs[i] - 4, 9, t.fLegenda, l1[i].first));
    f.push_back(Texto(xs[i] + 7, y + H - 15, xs[i + 1] - xs[i] - 10, 14, t.fValor, Moeda(l1[i].second), Align::Right,
                      VAlign::Bottom));
  }
  // The shade for the invoice total, from 574 to 739, stays inside the cell's lines at 573 and
  // 740. It goes into the list before the cell's caption and value.
  f.push_back(Cheio(574, y + H + 1, 165, H - 1, kCinza));
  for (size_t i = 0; i < l2.size(); ++i) {
    if (i > 0) f.push_back(VDiv(x2[i], y + H, H + 1));
    t.Celula(f, x2[i], y + H, x2[i + 1] - x2[i], H + 1, l2[i].first, Moeda(l2[i].second), Align::Right);
  }
  return Faixa(BandKind::Title, "rlbImposto", U(13 + 2 * H + 1 + 2), std::move(f));
}

Banda BandaTransporte(const Retrato& t) {
  const auto& n = t.n;
  const auto& tr = n.Transp;
  const auto& tp = tr.Transporta;
  const double H = t.H;
  const int volumes = tr.Vol.Count();
  const double alturaVol = 12;
  // The basic height already holds one volume line, so only the further ones add to it: three
  // volumes give 24. With no volumes the row stays, with captions and blank cells.
  const double extra = volumes > 1 ? alturaVol * (volumes - 1) : 0;
  const double y = 13;
  Campos f = {Titulo(t, 1, "TRANSPORTADOR / VOLUMES TRANSPORTADOS"), Caixa(0, y, 740, 3 * H + 1 + extra),
              HDiv(0, y + H, 740), HDiv(0, y + 2 * H, 740)};
  bool ok = false;
  auto versao = nfe::DblToVersaoDF(ok, n.infNFe.Versao);
  // Seven edges for six cells. The edges, values and captions are parallel arrays matched by
  // index, so a column has to be added to all three and to the loop's count.
  double x1[] = {0, 250, 380, 460, 545, 575, 740};
  std::string v1[] = {tp.xNome, nfe::ModalidadeFreteToDescricao(tr.modFrete, versao), tr.veicTransp.RNTC,
                      tr.veicTransp.placa, tr.veicTransp.UF, dfe::FiscValidador::FormatarCNPJouCPF(tp.CNPJCPF)};
  const char* c1[] = {"RAZÃO SOCIAL", "FRETE POR CONTA", "CÓDIGO ANTT", "PLACA DO VEÍCULO", "UF", "CNPJ / CPF"};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) f.push_back(VDiv(x1[i], y, H));
    t.Celula(f, x1[i], y, x1[i + 1] - x1[i], H, c1[i], v1[i], i == 5 ? Align::Center : Align::Left);
  }
  double x2[] = {0, 380, 545, 575, 740};
  std::string v2[] = {tp.xEnder, tp.xMun, tp.UF, tp.IE};
  const char* c2[] = {"ENDEREÇO", "MUNICÍPIO", "UF", "INSCRIÇÃO ESTADUAL"};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) f.push_back(VDiv(x2[i], y + H, H));
    t.Celula(f, x2[i], y + H, x2[i + 1] - x2[i], H, c2[i], v2[i]);
  }
  double x3[] = {0, 95, 225, 355, 480, 610, 740};
  const char* c3[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO (Kg)", "PESO LÍQUIDO (Kg)"};
  const double y3 = y + 2 * H;
  for (int i = 0; i < 6; ++i) {
    // These dividers grow with extra, as the outer frame does, to run down past the last volume
    // line.
    if (i > 0) f.push_back(VDiv(x3[i], y3, H + 1 + extra));
    f.push_back(Texto(x3[i] + 2, y3 + 1, x3[i + 1] - x3[i] - 4, 9, t.fLegenda, c3[i]));
  }
  for (int j = 0; j < volumes; ++j) {
    const auto& v = tr.Vol.Items(j);
    // A quantity of 0 prints blank instead of "0".
    std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB),
                        Peso(v.pesoL)};
    // The first line starts 13 below the row's top, clear of the captions, and the others follow
    // 12 apart. With H at 30, y3 is 73 and three volumes print at 86, 98 and 110.
    double yv = y3 + 13 + alturaVol * j;
    for (int i = 0; i < 6; ++i) {
      // The quantity and the two weights, columns 0, 4 and 5, are aligned right as figures; the
      // texts between them go left.
      Align a = i == 0 || i >= 4 ? Align::Right : Align::Left;
      f.push_back(Texto(x3[i] + 2, yv, x3[i + 1] - x3[i] - 4, alturaVol, t.fValor, vs[i], a));
    }
  }
  // The same extra must be counted here as in the frame, or the next band would start over the
  // last volumes. With H at 30 and three volumes the band is 13 + 91 + 24 + 2 = 130 high.
  return Faixa(BandKind::Title, "rlbTransp", U(13 + 3 * H + 1 + extra + 2), std::move(f));
}

}  // namespace quinvo::prints::retrato
