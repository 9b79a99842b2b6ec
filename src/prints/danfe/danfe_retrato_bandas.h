#pragma once
// The bands of the classic A4 portrait DANFE as tables of fields. Places are
// the layout's design units (1/96 inch) turned into millimetres by U(), the
// same way the form lays them.
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/report_base/band_fields.h"

namespace quinvo::prints::retrato {

using bandas::Banda;
using bandas::Campo;
using bandas::Origem;
using desenho::Align;
using desenho::BandCtx;
using desenho::BandKind;
using desenho::BandPainter;
using desenho::Font;
using desenho::U;
using desenho::VAlign;
using Campos = std::vector<Campo>;

constexpr report::Rgb kCinza = 0xDDDDDD;
constexpr report::Rgb kVermelho = 0xFF0000;
constexpr report::Rgb kCinzaMarca = 0x909090;

// The form's font sizes are character heights in design units (1/96 inch);
// in points they are three quarters of that.
constexpr double Pt(double altura) { return altura * 0.75; }

// One item row's texts, measured once per pass (the row's height and its
// drawing need the same lines).
struct LinhaItem {
  std::string codigo, descricao, ncm, cst, cfop, un, qtd, vun, vtot, vdesc, bc, vicms, vipi, aicms, aipi, infAd;
  double altura = 0;
};
using LinhasItens = std::shared_ptr<std::vector<LinhaItem>>;

// What the tables of the portrait read: the note, the printer's settings,
// what PrepararDANFE settled and the fonts of the layout.
struct Retrato {
  TFiscNFeDANFeRL& d;
  const nfe::TNFe& n;
  const TfrlDANFeRLRetrato::Estado& E;
  std::shared_ptr<QImage> logo;
  std::string familia;  // the printer's font for the boxes
  double H = 0;         // the common row height, design units
  double pdf = 0;       // 10 when writing a PDF
  report::Rgb corDestaque = 0;  // the form's colour of the alternate item rows
  bool pre = true;      // boxes and fixed captions print (not on continuous paper)
  bool comResumo = false, comBarra = false, canhotoRodape = false;
  Font fLegenda, fTitulo, fValor;
  // The item cells keep their own font whatever the font settings; the
  // items heading stands on the report and takes the printer's font.
  Font fItem{"Arial", 6};
  Font fCabItem;
  Font fInf;            // the additional data
  double caixaAd = 0;   // the additional-data box's height
  // Column lefts of the item grid: code, description, NCM, CST, CFOP, unit,
  // quantity, unit value, total, discount, ICMS base, ICMS, IPI, rates
  // (split at 714).
  std::vector<double> col;
  bool comDesconto = true;

  Retrato(TFiscNFeDANFeRL& d, const nfe::TNFe& n, const TfrlDANFeRLRetrato::Estado& E, double pdf);
  Font Fonte(double pts, bool bold = false) const { return Font{familia, pts, bold}; }
  // The texts of no font category (status, banners, the DANFE box, the
  // stub's number) and the portal lines: one size smaller in Courier New,
  // a size being one unit of the form's character heights.
  Font Untagged(double pts, bool bold = false) const {
    return Fonte(d.Fonte().Nome == nfCourierNew ? pts - Pt(1) : pts, bold);
  }
  bool ColunaVisivel(size_t i) const { return i != 9 || comDesconto; }
  // A cell of a box: caption at the top, value with its bottom on the row's
  // bottom line. The value is `larguraValor` wide when given (its label's own
  // design width), else the cell's width less 4; left-aligned values lose the
  // PDF's 10.
  void Celula(Campos& f, double x, double y, double w, double h, const std::string& legenda, const std::string& valor,
              Align a = Align::Left, double legendaY = 1, double larguraValor = 0) const;
};

std::string Moeda(double v);
// A band of the table.
Banda Faixa(BandKind k, std::string nome, double altura, Campos campos, bool soPrimeira = false);

// Fields placed in design units.
inline bandas::Medida P(double v) { return bandas::Mm(U(v)); }
inline Campo Texto(double x, double y, double w, double h, const Font& f, std::string texto, Align a = Align::Left,
                   VAlign v = VAlign::Top, report::Rgb cor = report::kBlack) {
  Campo c = bandas::Texto(P(x), P(y), P(w), P(h), f, std::move(texto), a);
  c.vertical = v;
  c.cor = cor;
  return c;
}
inline Campo Valor(double x, double y, double w, double h, const Font& f, Origem o, Align a = Align::Left) {
  return bandas::Valor(P(x), P(y), P(w), P(h), f, std::move(o), a);
}
inline Campo Memo(double x, double y, double w, double h, const Font& f, std::string texto, Align a = Align::Left,
                  report::Rgb cor = report::kBlack) {
  Campo c = bandas::Memo(P(x), P(y), P(w), P(h), f, std::move(texto), a);
  c.cor = cor;
  return c;
}
// The layout's framed boxes: thin pen, rounded corners.
inline Campo Caixa(double x, double y, double w, double h) {
  Campo c = bandas::Caixa(P(x), P(y), P(w), P(h));
  c.pena = 0.25;
  c.raio = 0.8;
  return c;
}
// A square frame.
inline Campo Moldura(double x, double y, double w, double h, double pena) {
  Campo c = bandas::Caixa(P(x), P(y), P(w), P(h));
  c.pena = pena;
  return c;
}
inline Campo Cheio(double x, double y, double w, double h, report::Rgb cor) {
  Campo c = bandas::Novo(bandas::Tipo::Preenchido, P(x), P(y), P(w), P(h));
  c.cor = cor;
  return c;
}
inline Campo VDiv(double x, double y, double h) { return bandas::Linha(P(x), P(y), bandas::Mm(0), P(h)); }
inline Campo HDiv(double x, double y, double w) { return bandas::Linha(P(x), P(y), P(w), bandas::Mm(0)); }
inline Campo Barras(double x, double y, double w, double h, const std::string& dados) {
  return bandas::Codigo128(P(x), P(y), P(w), P(h), bandas::Fixo(dados));
}
// A box's title over it.
inline Campo Titulo(const Retrato& t, double y, std::string texto) {
  return Texto(0, y, 740, 11, t.fTitulo, std::move(texto));
}

// The receipt stub (plain or with the key's barcode) and its tear line, for
// the top of page 1 or its bottom.
std::vector<Banda> BandasCanhoto(const Retrato& t, BandKind k);
// Issuer, DANFE and key boxes, nature of the operation and registrations
// (every page).
Banda BandaEmitente(const Retrato& t);
Banda BandaDestinatario(const Retrato& t);
// The pickup and delivery places (when the note has them).
std::vector<Banda> BandasLocais(const Retrato& t);
// Invoice, duplicates and payments.
std::vector<Banda> BandasCobranca(const Retrato& t);
Banda BandaImposto(const Retrato& t);
Banda BandaTransporte(const Retrato& t);

// Cancelled / denied and contingency banners, and the item grid's heading.
// Whether a banner found no room on page 1 after the first-page bands
// (`faltou`), and whether page 1 then carries it under the issuer band.
struct FaixasDaPrimeiraPagina {
  bool faltou = false;
  bool sobOEmitente = false;
};
std::vector<Banda> BandasCabecalhoItens(const Retrato& t, std::shared_ptr<FaixasDaPrimeiraPagina> estado);
// One item row and the item's own additional information under it.
std::vector<Banda> BandasItens(const Retrato& t, const LinhasItens& linhas);
// The texts and heights of every item row.
void MedirItens(const Retrato& t, std::vector<LinhaItem>& linhas);
// The rest of the complementary information, after the items.
report::Band BandaContinuacao(const Retrato& t);
// ISSQN, additional data and (at the bottom) the receipt stub, page 1.
std::vector<Banda> BandasRodape(const Retrato& t);
// The watermark picture drawn under each finished page.
std::function<void(report::Page&, BandCtx&)> MarcaDagua(std::shared_ptr<QImage> marca, bool comItens);

}  // namespace quinvo::prints::retrato
