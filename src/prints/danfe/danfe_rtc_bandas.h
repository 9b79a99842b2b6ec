#pragma once
// The tax-reform DANFE's bands as tables of fields, portrait and landscape
// alike: the geometry of each layout in design units (1/96 inch), a
// placement that moves and widens those units on the landscape's pages, and
// one function per band or group of bands returning its table.
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "prints/danfe/danfe_retrato_rtc.h"
#include "prints/report_base/band_fields.h"

namespace quinvo::prints {

namespace bandas_rtc {
// The left and width of a box.
struct Caixa {
  double x, w;
};
}  // namespace bandas_rtc

// Where the two layouts differ: widths, box heights, rows and the lefts and
// widths of every box, in design units (1/96 inch).
struct GeometriaRTC {
  using Caixa = bandas_rtc::Caixa;
  bool paisagem;
  double W;                                  // band width (page 1)
  double campoH, valorX, valorY, valorH, valorPx;
  double tituloTop;                          // title bars: 2 framed, or 0 under the band above
  double lin[3];                             // rows under a title bar
  double emitenteH, linEmit[3];
  Caixa emitente, danfe, chave;
  double entradaSaidaX, barraX, barraW;
  Caixa natOp, prot, ie, iest, cnpj, crt, regime;
  double parteH;
  Caixa dest[3][5], local[3][3];
  Caixa faturaLinha[4], parcela[3], pagamento[2];
  double colunaFatura, linhaFatura;
  double totalNotaH, totalH, monoH;
  Caixa totais5[5], fcp[4], ibscbs[4], ibscbsMono[4], issqn[4];
  Caixa transp1[6], transp2[4], volumes[6];
  double linhaVolume;
  double cabItensH, cabTop, cabH;
  double col[9];
  double descX, descW, classW, cstX, cstW, qtdX, qtdW, unitX, unitW, totX, totW;
  double baseX, baseW, aliqX[2], aliqW, aliqBarra, valX[2], valW, valBarra;
  double adTitulo, compW, fiscoX, fiscoW, qrX, memoX;
  Caixa usuario, sistema;
};

namespace bandas_rtc {

// Character heights of the design, in pixels, as points.
inline report::Font Arial(double px, bool bold = false) { return report::Font{"Arial", px * 0.75, bold}; }

// Design units on a page: x becomes ox + x * sx and widths scale with it,
// while pictures and symbols keep their width and stay centred on their
// moved centre (the landscape's widened pages).
struct Lugar {
  double ox = 0, sx = 1;
  // Widened pages: the new and old band widths, each edge rounded to whole
  // units between them (0: the scale sx as it is).
  double novo = 0, velho = 0;
};

// An item row as printed: its texts and its height on page 1's widths.
struct ItemRTC {
  TFiscNFeDANFeRTCItem rec;
  std::string xProd, detalhe, classificacao, quantidade, unitario, total;
  double alturaDetalhe = 0, altura = 38;
};
using ItensRTC = std::shared_ptr<const std::vector<ItemRTC>>;

// What the tables read, settled before they are built.
struct FolhaRTC {
  const GeometriaRTC& g;
  TFiscNFeDANFeRL& d;
  const nfe::TNFe& n;
  const TFiscNFeDANFeRTC& rtc;
  const TfrlDANFeRLRTC::Avisos& A;
  std::shared_ptr<QImage> logo;  // none without a picture
  bool rodape;                   // the receipt stub at the bottom
  double total;                  // the landscape's full width, stub strip included
  std::string numero, serie, chave, resumo, recebemos;
  ItensRTC itens;
  // The landscape's page 1 beside the stub strip, and its later pages.
  Lugar primeira, seguintes;
  // What the additional data grows by with ExpandirDadosAdicionaisAuto (design units).
  double extraAdicionais = 0;
};

FolhaRTC Preparar(const GeometriaRTC& g, TFiscNFeDANFeRL& d, const nfe::TNFe& n, const TFiscNFeDANFeRTC& rtc,
                  const TfrlDANFeRLRTC::Avisos& A, std::shared_ptr<QImage> logo);

// Every band of the layout, in print order.
std::vector<bandas::Banda> BandasRTC(const FolhaRTC& t);
// What the page has left for the additional data to grow into: the page's
// height less the first item row and the bands that print on page 1 around
// the items (design units).
double AlturaLivre(const FolhaRTC& t, const std::vector<bandas::Banda>& bandas, double alturaPagina);
// The continuation of the additional data, from page 2 on.
report::Band BandaContinuacao(const FolhaRTC& t);
// The landscape's receipt stub, a strip beside page 1.
std::function<void(report::Page&, report::BandCtx&)> FaixaDoCanhoto(const FolhaRTC& t, const report::BandReport& r);

}  // namespace bandas_rtc
}  // namespace quinvo::prints
