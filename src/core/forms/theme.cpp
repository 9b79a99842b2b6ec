/*
 * Restyles the controls of a form that is already built. AplicaTemaFormulario walks the control
 * tree from the top, and ApplyRule handles each control before its children: first colours, then
 * the button icon, then the font size and last the position. Icons are chosen from the caption,
 * then the hint, then a hash of the picture the button already has. The only shared state is the
 * font probe and its cached answer, which decide whether icons are drawn at all. FiguraDeBotao
 * uses the same lookup for a single button that shows a picture and no text.
 */
#include "core/forms/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QStyle>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/qt_util.h"

namespace quinvo::core {

using namespace quinvo::ui;

// ---------------------------------------------------------------- colours

namespace {

struct Family {
  // Colours by brightness band, brightest first.
  std::array<TColor, 4> bands;
};

// The lower limits are inclusive: a brightness of 200 takes the first colour, 199 the second and
// 99 the last.
TColor Band4(const Family& f, int b) {
  if (b >= 200) return f.bands[0];
  if (b >= 150) return f.bands[1];
  if (b >= 100) return f.bands[2];
  return f.bands[3];
}

const Family kBlue{{RGB(221, 235, 249), RGB(120, 174, 224), RGB(55, 126, 184), RGB(32, 87, 140)}};
const Family kGreen{{RGB(224, 241, 228), RGB(129, 188, 139), RGB(66, 142, 80), RGB(37, 104, 51)}};
const Family kRed{{RGB(255, 228, 230), RGB(239, 109, 109), RGB(220, 53, 69), RGB(185, 28, 28)}};

}  // namespace

// Maps a colour to the theme's palette. Fixed colours are tested first, then greys, then the blue,
// green and red families by brightness; a colour that belongs to none comes back unchanged.
TColor AjustaCorTema(TColor cor) {
  if (cor == clLime) return RGB(46, 125, 50);
  if (cor == clYellow) return RGB(184, 134, 11);
  if (cor == clAqua) return RGB(0, 130, 150);
  // Tested before ColorToRGB so that the button face stays a system colour; once resolved it would
  // be treated as a fixed colour.
  if (cor == clBtnFace) return clBtnFace;
  TColor rgb = ColorToRGB(cor);
  if (rgb == clWhite) return clWhite;
  int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  int brightness = (r + g + b) / 3;
  int spread = std::max({r, g, b}) - std::min({r, g, b});
  // Channels less than 19 apart count as grey, whatever the tint. RGB(100, 110, 118) has a spread
  // of 18 and an average of 109, so it becomes RGB(72, 78, 84).
  if (spread < 19) {
    if (brightness > 234) return RGB(245, 246, 248);
    if (brightness >= 210) return RGB(226, 229, 233);
    if (brightness >= 170) return RGB(190, 195, 201);
    if (brightness >= 120) return RGB(138, 144, 151);
    return RGB(72, 78, 84);
  }
  // The leading channel must be strictly the highest, and the margin is measured against one other
  // channel only: red for blue and green, green for red. RGB(52, 135, 255) leads red by 203 and
  // averages 147, which gives RGB(55, 126, 184).
  if (r < b && g < b && b - r >= 20) return Band4(kBlue, brightness);
  if (r < g && b < g && g - r > 14) return Band4(kGreen, brightness);
  if (g < r && b < r && r - g >= 20) return Band4(kRed, brightness);
  // RGB(200, 200, 180) ends here: its spread of 20 is too wide for grey and no channel leads
  // alone. The argument is returned rather than the resolved value, so a system colour stays one.
  return cor;
}

// Only exact matches with the table get a pastel, and the argument is compared as it comes,
// without resolving system colours. Anything else follows the normal mapping.
TColor AjustaCorTemaPastel(TColor cor) {
  struct P {
    TColor a, b, pastel;
  };
  static const P kPastels[] = {
      {clMaroon, clRed, RGB(229, 127, 127)},   {clGreen, clLime, RGB(168, 217, 178)},
      {clOlive, clYellow, RGB(255, 242, 204)}, {clNavy, clBlue, RGB(225, 238, 250)},
      {clPurple, clFuchsia, RGB(239, 226, 247)}, {clTeal, clAqua, RGB(218, 242, 241)},
  };
  for (const P& p : kPastels)
    if (cor == p.a || cor == p.b) return p.pastel;
  return AjustaCorTema(cor);
}

// ---------------------------------------------------------------- glyphs

namespace {

// When empty, the installed font families are consulted instead.
std::function<bool()> g_probe;
int g_icon_font = -1;  // -1 not loaded yet

const char* kIconFont = "Segoe MDL2 Assets";

// The texts are alternatives and are compared with normalized captions, so they must be upper
// case, without accents or "&". They match anywhere in the caption unless whole is set.
struct GlyphRule {
  std::vector<const char*> texts;
  char32_t glyph;
  bool whole = false;
};

// The first rule that matches wins, so a longer text has to stand before a shorter one it
// contains: DESVINCULAR before VINCULAR, or unlinking would get the icon for linking. Check a new
// text against the rules on both sides of it.
const std::vector<GlyphRule>& Rules() {
  static const std::vector<GlyphRule> rules = {
      {{"ENVIAR E-MAIL", "ENVIAR EMAIL"}, 0xE715},
      {{"ASSOC. PROD", "ASSOCIAR PRODUTO"}, 0xE71B},
      {{"OK"}, 0xE73E, true},
      {{"GERAR BOLETO"}, 0xE8C7},
      {{"VISUALIZAR NF"}, 0xE890},
      {{"VISUALIZAR DOC"}, 0xE8A5},
      {{"REENVIAR DOC"}, 0xE724},
      {{"IMP. POSICAO", "IMPRESSAO"}, 0xE749},
      {{"IMPORTAR XML"}, 0xE8B5},
      {{"EXCLUIR GRUPO", "EXCLUIR PRODUTO"}, 0xE74D},
      {{"MANUT. PRODUTOS", "MANUTENCAO"}, 0xE90F},
      {{"RENOMEAR GRUPO"}, 0xE70F},
      {{"NOVO GRUPO"}, 0xE710},
      {{"ASSOCIAR USUARIO"}, 0xE716},
      {{"TIPO DE CONSULTA"}, 0xE8EF},
      {{"LISTA DE CLIENTES"}, 0xE8FD},
      {{"CONECTAR COM MARKETPLACE"}, 0xE774},
      {{"RESGATAR LANCAMENTOS"}, 0xE72C},
      {{"FAZER BACKUP"}, 0xE74B},
      {{"DESVINCULAR"}, 0xE711},
      {{"VINCULAR"}, 0xE71B},
      {{"CORRIGIR"}, 0xE73E},
      {{"BAIXAR", "DOWNLOAD"}, 0xE896},
      {{"LANCAR"}, 0xE73E},
      {{"DETALHES"}, 0xE946},
      {{"IMPORTAR DADOS"}, 0xE8B5},
      {{"SELECIONAR", "SELECIONE", "UTILIZAR"}, 0xE73E},
      {{"TRANSFERENCIA"}, 0xE8AB},
      {{"REAJUSTE"}, 0xE8EF},
      {{"LIMPAR"}, 0xE894},
      {{"LISTAR"}, 0xEA37},
      {{"ACUMULADO", "CALCULAR"}, 0xE8EF},
      {{"EXPORTAR"}, 0xEDE1},
      {{"RELATORIO"}, 0xE8A5},
      {{"GRAVAR", "SALVAR"}, 0xE74E},
      {{"NOVO", "INCLUIR", "ADICIONAR"}, 0xE710},
      {{"EXCLUIR", "APAGAR", "REMOVER"}, 0xE74D},
      {{"VOLTAR", "ANTERIOR"}, 0xE72B},
      {{"NOVIDADES"}, 0xE789},
      {{"AVANCAR", "PROXIMO"}, 0xE72A},
      {{"LOCALIZAR", "PESQUISAR", "CONSULTAR", "BUSCAR"}, 0xE721},
      {{"IMPRIMIR"}, 0xE749},
      {{"EDITAR", "ALTERAR"}, 0xE70F},
      {{"ATUALIZAR", "RECARREGAR"}, 0xE72C},
      {{"FECHAR", "CANCELAR"}, 0xE8BB},
      {{"CONFIRMAR", "CONCLUIR", "REGISTRAR", "TESTAR"}, 0xE73E},
      {{"RESGATAR"}, 0xE72C},
      {{"CREDENCIAIS"}, 0xE713},
  };
  return rules;
}

// Ties a known design picture to an icon, for buttons whose caption and hint match no rule. The
// hash is the one GlyphHash gives.
struct HashGlyph {
  const char* hash;
  char32_t glyph;
};
const HashGlyph kHashGlyphs[] = {
    {"28F7806C54B23CBE", 0xE73E}, {"3D31EE5EB8DE6B5B", 0xE894}, {"56EDC6C431D99D9B", 0xE70F},
    {"44EA164EC4DF7116", 0xE721}, {"DCC17A9B20969D9B", 0xE73E}, {"AA10A14FB114917D", 0xE713},
    {"7E4FF350EE143CFB", 0xE823}, {"2EAF9E75C35986D7", 0xE73E}, {"7AA3633472929D2B", 0xE74B},
    {"E51338F0ABDE1C5D", 0xE73E}, {"C100AAB41EBCE202", 0xE896}, {"38147C47E9D2636A", 0xE72C},
};

// Expects text already normalized. These captions are the ones that get an icon even on a button
// without a picture.
bool IsNavigation(const std::string& n) {
  for (const char* t : {"AVANCAR", "PROXIMO", "VOLTAR", "ANTERIOR"})
    if (n.find(t) != std::string::npos) return true;
  return false;
}

// Draws the character in black on opaque white, then turns darkness into opacity, so the smooth
// edges blend with any button colour.
QImage DrawGlyph(char32_t glyph) {
  QImage canvas(20, 20, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels of the canvas are read.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(kIconFont);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(canvas.rect(), Qt::AlignCenter | Qt::TextSingleLine, Q(CharToUtf8(glyph)));
  }
  QImage icon(20, 20, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      QRgb c = canvas.pixel(x, y);
      // White gives 0 and black 255; an edge pixel of grey 55 becomes 200. The colour stays black,
      // which is valid in the premultiplied format at any alpha.
      int alpha = 255 - (qRed(c) + qGreen(c) + qBlue(c)) / 3;
      icon.setPixel(x, y, qRgba(0, 0, 0, alpha));
    }
  return icon;
}

// The hash covers the whole BMP encoding, headers included, so the same drawing in another size or
// pixel format gives another value.
std::string GlyphHash(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return HashFnv1a64(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

void SetIconFontProbe(std::function<bool()> probe) {
  g_probe = std::move(probe);
  // Drops the cached answer, so the next IconFontInstalled asks the new probe.
  g_icon_font = -1;
}

// The answer is kept until SetIconFontProbe is called, so a font installed while the program runs
// goes unnoticed.
bool IconFontInstalled() {
  if (g_icon_font < 0) {
    bool present = g_probe ? g_probe() : QFontDatabase::families().contains(kIconFont);
    g_icon_font = present ? 1 : 0;
  }
  return g_icon_font == 1;
}

std::string NormalizaLegenda(const std::string& caption) {
  QString s = Q(caption).trimmed();
  s.remove('&');
  QString out;
  for (QChar c : s) {
    // The cedilla needs its own case because the decomposition below strips marks from vowels
    // only.
    if (c == QChar(0x00E7) || c == QChar(0x00C7)) {
      out += 'C';
      continue;
    }
    QString d = QString(c).normalized(QString::NormalizationForm_D);
    QChar base = d.isEmpty() ? c : d[0];
    bool vowel = QString("aeiouAEIOU").contains(base);
    // An accented vowel decomposes into its base letter and a mark, so "ã" becomes "a". Other
    // letters are kept as they are: "ñ" keeps its tilde.
    out += (vowel && d.size() > 1) ? base : c;
  }
  return S(out.toUpper());
}

// Returns 0 when the caption is blank or no rule matches, and callers take that as no icon.
char32_t GlifoPorLegenda(const std::string& caption) {
  std::string n = NormalizaLegenda(caption);
  if (n.empty()) return 0;
  for (const GlyphRule& r : Rules()) {
    for (const char* t : r.texts) {
      if (r.whole ? n == t : n.find(t) != std::string::npos) return r.glyph;
    }
  }
  return 0;
}

char32_t GlifoPorHash(const std::string& hash) {
  for (const HashGlyph& h : kHashGlyphs)
    if (SameText(hash, h.hash)) return h.glyph;
  return 0;
}

std::string HashFnv1a64(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  // The bytes are read as unsigned, since a negative char would set the high bits in the xor. The
  // multiplication is meant to wrap at 64 bits.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llX", static_cast<unsigned long long>(h));
  return out;
}

// Returns the character it drew, or 0 when the button was left as it was, which includes controls
// of other kinds and a missing icon font.
char32_t AplicaGlifo(TControl* button) {
  auto* bit = dynamic_cast<TBitBtn*>(button);
  auto* speed = dynamic_cast<TSpeedButton*>(button);
  if (!bit && !speed) return 0;
  if (!IconFontInstalled()) return 0;
  std::string caption = bit ? bit->Caption() : speed->Caption();
  bool has_glyph = bit ? bit->HasGlyph() : speed->HasGlyph();
  std::string n = NormalizaLegenda(caption);
  // A button designed without a picture stays that way, even if its caption has a rule; only the
  // navigation captions are exempt.
  if (!has_glyph && !IsNavigation(n)) return 0;
  char32_t glyph = GlifoPorLegenda(caption);
  if (!glyph && !Q(button->Hint()).trimmed().isEmpty()) glyph = GlifoPorLegenda(button->Hint());
  // The hash is the last resort and has to be taken here, while the button still holds the picture
  // that SetGlyph replaces below.
  if (!glyph && has_glyph) glyph = GlifoPorHash(GlyphHash(bit ? bit->Glyph() : speed->Glyph()));
  if (!glyph) return 0;
  QImage icon = DrawGlyph(glyph);
  // Forward buttons carry the arrow after the text and the others have the icon before it.
  bool right = n.find("AVANCAR") != std::string::npos || n.find("PROXIMO") != std::string::npos;
  if (bit) {
    bit->SetGlyph(icon);
    bit->SetSpacing(4);
    bit->SetLayout(right ? blGlyphRight : blGlyphLeft);
  } else {
    speed->SetGlyph(icon);
    speed->SetSpacing(4);
    speed->SetLayout(right ? blGlyphRight : blGlyphLeft);
  }
  button->Repaint();
  return glyph;
}

// ---------------------------------------------------------------- fitting

namespace {

// The "&" only marks the shortcut letter and takes no room on screen, so it is not measured.
int TextWidth(const TFont& font, const std::string& text) {
  QString t = Q(text);
  t.remove('&');
  return QFontMetrics(font.ToQFont()).horizontalAdvance(t);
}

// Measured on a fixed sample with a tall letter and a descender, so the height does not vary with
// the caption.
int TextHeight(const TFont& font) { return QFontMetrics(font.ToQFont()).boundingRect("Ag").height(); }

// A picture above or below the text takes no width from it. Negative spacing counts as none.
int GlyphDeduction(bool has_glyph, const QImage& glyph, TButtonLayout layout, int spacing) {
  if (!has_glyph || (layout != blGlyphLeft && layout != blGlyphRight)) return 0;
  return glyph.width() + (spacing > 0 ? spacing : 0);
}

}  // namespace

// Shrinks the font until the control's text fits in what its kind leaves free, and never enlarges
// it. A limit of zero or less means that direction is not checked, as with the height of radio
// groups.
void AjustaFonte(TControl* c) {
  int width_limit = 0, height_limit = 0;
  std::string text;
  if (auto* rg = dynamic_cast<TRadioGroup*>(c)) {
    if (rg->Items().Count() == 0) return;
    // The max guards against dividing by zero columns. Under 29 pixels, taking off the 28 for the
    // button would leave nothing for the text.
    int col = rg->ClientWidth() / std::max(1, rg->Columns());
    if (col < 29) return;
    width_limit = col - 28;
    int widest = -1;
    for (const auto& item : rg->Items()) {
      int w = TextWidth(rg->Font(), item);
      if (w > widest) {
        widest = w;
        text = item;
      }
    }
  } else if (auto* sb = dynamic_cast<TSpeedButton*>(c)) {
    text = sb->Caption();
    // With a 20 pixel icon and a spacing of 4, a button 120 wide keeps 120 - 12 - 24 = 84 pixels
    // for its text.
    width_limit = sb->Width() - 12 - GlyphDeduction(sb->HasGlyph(), sb->Glyph(), sb->Layout(), sb->Spacing());
    height_limit = sb->Height() - 6;
  } else if (auto* bb = dynamic_cast<TBitBtn*>(c)) {
    text = bb->Caption();
    width_limit = bb->ClientWidth() - 12 - GlyphDeduction(bb->HasGlyph(), bb->Glyph(), bb->Layout(), bb->Spacing());
    height_limit = bb->ClientHeight() - 6;
  } else if (auto* b = dynamic_cast<TButton*>(c)) {
    text = b->Caption();
    width_limit = b->ClientWidth() - 12;
    height_limit = b->ClientHeight() - 6;
  } else if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) {
    text = c->GetText();
    width_limit = c->ClientWidth() - 22;
    height_limit = c->ClientHeight() - 2;
  } else if (auto* l = dynamic_cast<TLabel*>(c)) {
    // An automatic label follows its text and a wrapped one may use several lines, so the width of
    // a single line says nothing about either.
    if (l->AutoSize() || l->WordWrap()) return;
    text = l->Caption();
    width_limit = l->ClientWidth() - 4;
    height_limit = l->ClientHeight() - 2;
  } else {
    return;
  }
  if (Q(text).trimmed().isEmpty()) return;
  if (width_limit <= 0 && height_limit <= 0) return;
  TFont& font = c->Font();
  // The font is captured by reference and measured again on each pass. The loop takes off one
  // pixel at a time and stops at 11 even if the text still does not fit; a font already smaller is
  // not touched.
  auto fits = [&] {
    return (width_limit <= 0 || width_limit >= TextWidth(font, text)) &&
           (height_limit <= 0 || height_limit >= TextHeight(font));
  };
  while (!fits() && font.PixelSize() > 11) font.SetHeight(-(font.PixelSize() - 1));
}

// Pulls a control that sticks out of its parent by 1 to 8 pixels back to the edge. The size is
// kept, and a larger overhang is left alone.
void AjustaBordas(TControl* c) {
  bool kind = dynamic_cast<TLabel*>(c) || dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c) ||
              dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c) || dynamic_cast<TRadioGroup*>(c) ||
              dynamic_cast<TGroupBox*>(c) || dynamic_cast<TEdit*>(c) || dynamic_cast<TMaskEdit*>(c) ||
              dynamic_cast<TComboBox*>(c) || dynamic_cast<TMemo*>(c);
  TWinControl* parent = c->Parent();
  // An aligned control gets its position from the alignment, so it is not moved here.
  if (!kind || !parent || c->Align() != alNone || c->Width() <= 0 || c->Height() <= 0) return;
  int pw = parent->ClientWidth(), ph = parent->ClientHeight();
  if (pw < 1 || ph < 1) return;
  int left = c->Left(), top = c->Top();
  if (left >= -8 && left <= -1) left = 0;
  if (top >= -8 && top <= -1) top = 0;
  // Uses the left already corrected above. In a parent 196 wide, a control at 145 with width 55 is
  // 4 too far and moves to 141.
  int over_x = left + c->Width() - pw;
  if (over_x >= 1 && over_x <= 8) left -= over_x;
  int over_y = top + c->Height() - ph;
  if (over_y >= 1 && over_y <= 8) top -= over_y;
  if (left != c->Left() || top != c->Top()) c->SetBounds(left, top, c->Width(), c->Height());
}

// ---------------------------------------------------------------- the walk

namespace {

void ApplyRule(TControl* c) {
  if (auto* p = dynamic_cast<TPanel*>(c)) {
    if (p->Color() != clBtnFace) {
      TColor t = AjustaCorTema(p->Color());
      if (t != p->Color()) p->SetColor(t);
    }
  }
  if (auto* g = dynamic_cast<TGroupBox*>(c)) g->Font().SetColor(RGB(45, 55, 72));
  if (auto* grid = dynamic_cast<TDBGrid*>(c)) {
    grid->SetFixedColor(RGB(242, 244, 247));
    grid->SetGridLineWidth(1);
    if (grid->Color() == clWindow) grid->SetColor(clWhite);
  }
  // The icon comes before AjustaFonte because its width and spacing reduce the room for the
  // caption.
  if (dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TBitBtn*>(c)) AplicaGlifo(c);
  AjustaFonte(c);
  AjustaBordas(c);
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    // The loop runs over its own copy of the list, and the recursion reaches controls at any
    // depth.
    std::vector<TControl*> children = w->ControlList();
    for (TControl* child : children) ApplyRule(child);
  }
}

}  // namespace

// Only the controls are restyled; the form's own colour and font are not changed. A null form is
// ignored.
void AplicaTemaFormulario(TForm* form) {
  if (!form) return;
  IconFontInstalled();
  // Rounded corners need the desktop's window attribute, absent here: the
  // corners stay square.
  std::vector<TControl*> children = form->ControlList();
  for (TControl* c : children) ApplyRule(c);
}

// Makes a button show a picture with dica as its hint. Because the caption is emptied and the hint
// set, a later AplicaGlifo finds the same icon through the hint.
void FiguraDeBotao(TSpeedButton* button, const std::string& dica) {
  if (!button) return;
  button->SetCaption("");
  button->SetHint(dica);
  const char32_t glyph = IconFontInstalled() ? GlifoPorLegenda(dica) : 0;
  QImage figura;
  if (glyph) {
    figura = DrawGlyph(glyph);
  } else if (QApplication::instance() && qApp->style()) {
    // Without an icon the widget style supplies the picture: a reset symbol for hints containing
    // LIMPAR, an apply symbol for the rest.
    const std::string n = NormalizaLegenda(dica);
    const QStyle::StandardPixmap tipo = n.find("LIMPAR") != std::string::npos ? QStyle::SP_DialogResetButton
                                                                               : QStyle::SP_DialogApplyButton;
    figura = qApp->style()->standardIcon(tipo).pixmap(20, 20).toImage();
  }
  // If neither source gave an image, the button keeps the picture it had.
  if (!figura.isNull()) button->SetGlyph(figura);
}

// ---------------------------------------------------------------- focus

bool RealcaFoco(TControl* c) {
  // A null control gives false, so callers may pass the result of a failed lookup.
  return c && (dynamic_cast<TEdit*>(c) || dynamic_cast<TMemo*>(c) || dynamic_cast<TMaskEdit*>(c) ||
               dynamic_cast<TComboBox*>(c));
}

}  // namespace quinvo::core
