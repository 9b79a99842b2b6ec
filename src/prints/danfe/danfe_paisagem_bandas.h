#pragma once
// The landscape DANFE's bands, as tables of fields. Positions are design
// units (1/96 inch) turned into millimetres as the tables are built. Page 1
// leaves the receipt stub's panels free and later pages use the whole width,
// so every band holds one table for page 1 and one for the pages after it.
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "prints/danfe/danfe_itens.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/report_base/band_fields.h"

namespace quinvo::prints::paisagem {

// The left of the boxes and their width on a page, design units.
struct Geo {
  double x0, L;
};

// One row of the item grid, filled at the start of each pass.
struct LinhaItem {
  TTextosItem t;
  std::string codigo, ean, descricao, vtot, vdesc;
};

// What the tables read: the note, the printer's settings, what the
// preparation settled and the measures every band shares.
struct Leiaute {
  Leiaute(TFiscNFeDANFeRL& d_, const nfe::TNFe& n_, const TfrlDANFeRLRetrato::Estado& e_) : d(d_), n(n_), E(e_) {}
  TFiscNFeDANFeRL& d;
  const nfe::TNFe& n;
  const TfrlDANFeRLRetrato::Estado& E;
  std::shared_ptr<QImage> logo, marca;
  double margemEsquerda = 0, margemTopo = 0, larguraConteudo = 0, altoConteudo = 0;  // mm
  double H = 0;      // row height of the boxes
  double total = 0;  // design units across the page
  bool rodape = false, pre = true;
  std::string familia;
  report::Font fLegenda, fValor, fRotulo, fItem, fCabItem, fInf;
  double pdf = 0;
  report::Rgb corDestaque = 0;  // the form's colour of the alternate item rows
  double caixaAd = 0;  // the additional-data box
  // The item grid.
  bool ean = false, comDesconto = false, simples = false, totalLiquido = false;
  double cod = 0, xEan = 0, xDesc = 0, baseLinha = 0;
  std::vector<double> colunas;  // right half, relative lefts
  std::shared_ptr<std::vector<LinhaItem>> linhas = std::make_shared<std::vector<LinhaItem>>();

  report::Font Fonte(double pts, bool bold = false) const { return report::Font{familia, pts, bold}; }
  // The texts of no font category (status, banners, the DANFE box, the item
  // headings inside their panels): one size smaller in Courier New.
  report::Font Untagged(double pts, bool bold = false) const {
    return Fonte(d.Fonte().Nome == nfCourierNew ? pts - 1 : pts, bold);
  }
  Geo Primeira() const;
  Geo Seguintes() const;
  Geo De(const report::BandCtx& c) const { return c.page > 1 ? Seguintes() : Primeira(); }
  // Where the left half of the item grid ends: it grows on later pages.
  double Meio(const Geo& g) const { return 363 + (g.L - 997); }
  void PreencherLinhas() const;
};

// The bands from the issuer down to the additional data, in print order,
// and the continuation of the additional data before the footers.
std::vector<bandas::Banda> BandasAteItens(const std::shared_ptr<const Leiaute>& t);
std::vector<bandas::Banda> BandasRodape(const std::shared_ptr<const Leiaute>& t);
// The receipt stub panel and the watermark, drawn over each finished page.
void DesenharSobrePagina(const Leiaute& t, const std::vector<bandas::Campo>& canhoto, report::Page& page,
                         report::BandCtx& c);
std::vector<bandas::Campo> CamposCanhoto(const Leiaute& t);

}  // namespace quinvo::prints::paisagem
