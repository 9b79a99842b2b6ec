#include "prints/danfe/danfe_paisagem.h"

#include <algorithm>
#include <cmath>

#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_paisagem_bandas.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

// The measures and fonts every band of the layout shares.
paisagem::Leiaute Medidas(TFiscNFeDANFeRL& d, const nfe::TNFe& n,
                          const TfrlDANFeRLRetrato::Estado& E, const report::BandReport& r) {
  paisagem::Leiaute t{d, n, E};
  t.margemEsquerda = r.margins.left;
  t.margemTopo = r.margins.top;
  t.larguraConteudo = r.ContentWidth();
  t.altoConteudo = r.pageHeight - r.margins.top - r.margins.bottom;
  t.H = d.AltLinhaComun;
  t.total = std::floor(r.ContentWidth() / U(1));
  t.rodape = d.PosCanhoto == prRodape;
  t.pre = !d.FormularioContinuo;
  t.familia = d.Fonte().Nome == nfArial       ? "Arial"
              : d.Fonte().Nome == nfCourierNew ? "Courier New"
                                               : "Times New Roman";
  t.fLegenda = t.Fonte(5.5);
  t.fValor = t.Fonte(desenho::TamanhoAjustado(d.Fonte().TamanhoFonteDemaisCampos, 1), d.Fonte().Negrito);
  t.fRotulo = t.Fonte(5.5, true);
  // The item cells keep their own font whatever the font settings.
  t.fItem = Font{"Arial", 6};
  t.fCabItem = t.Untagged(5);
  // Item grid. Right half, relative lefts: NCM, CST, CFOP, unit, quantity,
  // unit value, total, discount, ICMS base, ICMS, ST base, ST, IPI, rates
  // (split at 606). Left half: code, EAN (70 wide when shown), description
  // to the half's end.
  t.ean = d.ExibeEAN();
  t.cod = d.LarguraCodProd;
  t.comDesconto = d.ManterColunaDesconto(n.Total.ICMSTot.vDesc);
  t.simples = n.Emit.CRT == nfe::TCRT::crtSimplesNacional || n.Emit.CRT == nfe::TCRT::crtMEI;
  t.totalLiquido = d.ImprimeTotalLiquido;
  t.colunas = {0, 45, 71, 95, 124, 180, 244, 292, 349, 408, 448, 500, 542, 581, 634};
  if (!t.comDesconto) {
    // The discount's width goes to quantity, unit value and total in thirds:
    // W = (the discount's right edge - the quantity's left - 12) div 3.
    double w = std::floor((349.0 - 124 - 12) / 3);
    t.colunas = {0, 45, 71, 95, 124, 124 + w + 2, 124 + 2 * w + 6, 349, 349, 408, 448, 500, 542, 581, 634};
  }
  t.xEan = t.cod + 2;
  // With the EAN its divider is 2 after the 70-wide EAN heading, itself 2 after the code's divider.
  t.xDesc = t.ean ? t.cod + 2 + 2 + 70 + 2 : t.cod + 2;
  t.baseLinha = TfrlDANFeRLPaisagem::AlturaLinhaItem(d.Fonte().Nome, d.EspacoEntreProdutos);
  return t;
}

}  // namespace

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRLRetrato(ADANFe, ANFe, APDF) {
  FLarguraInformacoes = 683;
  FAlturaInformacoes = 92;
}

TfrlDANFeRLPaisagem::Quadro TfrlDANFeRLPaisagem::CalcularAlturaQuadro(int entradas) {
  Quadro q;
  q.celulas = std::clamp(entradas, 0, 15);
  q.linhas = q.celulas / 5 + (q.celulas % 5 ? 1 : 0);
  q.caixa = q.linhas <= 1 ? 27 : 27 + 12.0 * (q.linhas - 1);
  q.banda = q.caixa + 1;
  q.curto = entradas < 6;
  return q;
}

double TfrlDANFeRLPaisagem::AlturaLinhaItem(TNomeFonte fonte, int espacoEntreProdutos) {
  const double base = fonte == nfCourierNew ? 10 : 11;
  return espacoEntreProdutos > base + 2 ? espacoEntreProdutos : base;
}

report::Document TfrlDANFeRLPaisagem::Montar() {
  PrepararDANFE();
  // The landscape prints the series without leading zeros and only two
  // portal lines, both under the first line's condition.
  E.serie = "SÉRIE " + std::to_string(fpNFe.Ide.serie);
  E.portal2 = E.portal1;
  E.portal3 = false;
  auto& d = fpDANFe;
  // A percentage never prints net values; the printer keeps the choice.
  if (d.ImprimeDescPorPercentual) d.ImprimeTotalLiquido = false;

  auto& r = FReport;
  r.pageWidth = report::kA4Height;
  r.pageHeight = report::kA4Width;
  auto t = std::make_shared<paisagem::Leiaute>(Medidas(d, fpNFe, E, r));
  t->logo = FLogo;
  t->marca = FMarcaDagua;
  t->corDestaque = fpCorDestaqueProdutos;
  t->fInf = FonteInformacoes();
  t->caixaAd = AlturaDadosAdicionais(112, 12);  // memo at 12, caption at 2: + 2
  t->pdf = fpAuxDiferencaPDF;

  r.rows = fpNFe.Det.Count();
  r.onPass = [t](int) { t->PreencherLinhas(); };
  bandas::MontarBandas(r, paisagem::BandasAteItens(t), {});
  if (!E.continuacao.empty()) {
    r.bands.push_back(BandaTextoContinuo(
        "rlbContinuacaoInformacoesComplementares", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES",
        t->Fonte(7, true), E.continuacao, t->fInf,
        [t](const BandCtx& c) {
          const paisagem::Geo g = t->De(c);
          return Faixa{g.x0, g.L};
        },
        [&d](const BandCtx& c) { return !d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && c.page == 1; }));
  }
  bandas::MontarBandas(r, paisagem::BandasRodape(t), {});
  // The stub panel and the watermark go over each finished page.
  r.overlay = [t, canhoto = paisagem::CamposCanhoto(*t)](report::Page& page, BandCtx& c) {
    paisagem::DesenharSobrePagina(*t, canhoto, page, c);
  };
  return r.Build();
}

}  // namespace quinvo::prints
