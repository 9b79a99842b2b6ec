// The portrait DANFE's bands from the items down: banners, the item grid,
// the continuation of the complementary information, ISSQN, additional data
// and the watermark.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "dfe/states/date_time.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/danfe/danfe_retrato_bandas.h"

namespace quinvo::prints::retrato {

using desenho::R;
using desenho::TextEngine;

namespace {

// The captions of the item grid's columns (two lines when l2 is set).
struct Cab {
  const char* l1;
  const char* l2;
};

Banda CabecalhoItens(const Retrato& t) {
  const auto& col = t.col;
  const int cod = t.d.LarguraCodProd;
  const auto& emi = t.n.Emit;
  const bool simples = emi.CRT == nfe::TCRT::crtSimplesNacional || emi.CRT == nfe::TCRT::crtMEI;
  const std::string qtdCab = col[7] - col[6] < 48 ? "QUANT." : "QUANTIDADE";
  // The unit value and the total take one heading when their column is wide enough.
  const double larguraUnitario = t.comDesconto ? 50 : col[8] - col[7] - 4;
  const double larguraTotal = t.comDesconto ? 52 : col[9] - col[8] - 2;
  const bool unitarioEmDuas = larguraUnitario < 62, totalEmDuas = larguraTotal < 53;
  // The description heading runs from 2 after the code's divider to 3 before the NCM's.
  const double larguraDescricao = col[2] - 3 - (col[1] + 2);
  const std::vector<Cab> cabs = {
      {cod < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO", ""},
      {larguraDescricao < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO", ""},
      {"NCM / SH", ""},
      {simples ? "CSOSN" : "CST", simples ? "/ CST" : ""},
      {"CFOP", ""},
      {"UNID.", ""},
      {qtdCab.c_str(), ""},
      unitarioEmDuas ? Cab{"VALOR", "UNITÁRIO"} : Cab{"VALOR UNITÁRIO", ""},
      totalEmDuas ? Cab{"VALOR", "TOTAL"} : Cab{"VALOR TOTAL", ""},
      {"DESCONTO", ""},
      {"BASE", "CÁLC. ICMS"},
      {"VALOR", "I.C.M.S."},
      {"VALOR", "I.P.I."},
      {"ALÍQUOTAS", ""},
  };
  const Font& fc = t.fCabItem;
  Campos f = {Valor(0, 1, 740, 11, t.fTitulo,
                    [](const BandCtx& c) {
                      return c.page > 1 ? "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS" : "DADOS DO PRODUTO / SERVIÇOS";
                    }),
              Cheio(0, 12, 740, 19, kCinza), Moldura(0, 12, 740, 19, 0.25)};
  for (size_t i = 0; i + 1 < col.size(); ++i) {
    if (!t.ColunaVisivel(i)) continue;
    double x = col[i], w = col[i + 1] - col[i];
    if (i > 0) f.push_back(VDiv(x, 12, 19));
    if (i == 13) {
      f.push_back(Texto(x, 13, w, 8, fc, "ALÍQUOTAS", Align::Center));
      f.push_back(HDiv(x, 21, w));
      f.push_back(VDiv(714, 21, 10));
      f.push_back(Texto(x, 22, 24, 8, fc, "ICMS", Align::Center));
      f.push_back(Texto(714, 22, 26, 8, fc, "IPI", Align::Center));
      continue;
    }
    const Cab& h = cabs[i];
    if (*h.l2 || i == 9) {
      // Two lines; the discount's heading alone on the upper one.
      f.push_back(Texto(x + 1, 13, w - 2, 8, fc, h.l1, Align::Center));
      if (*h.l2)
        f.push_back(Texto(x + 1, 21, w - 2, 8, fc, h.l2, Align::Center));
    } else {
      // A code wider than 90, a description wider than 128 and the unit value
      // and total on one line sit lower, at 18.
      const bool baixo = (i == 0 && cod > 90) || (i == 1 && larguraDescricao > 128) || i == 7 || i == 8;
      const double xh = i == 1 ? col[1] + 2 : x + 1, wh = i == 1 ? larguraDescricao : w - 2;
      f.push_back(Memo(xh, baixo ? 18 : 14, wh, baixo ? 12 : 16, fc, h.l1, Align::Center));
    }
  }
  return Faixa(BandKind::ColumnHeader, "rlbCabecalhoItens", U(31), std::move(f));
}

// The item description's width: 24 narrower than from its line to the NCM's.
double LarguraDescricao(const std::vector<double>& col) { return col[2] - col[1] - 24; }

// A text of the row being printed.
Origem DaLinha(const LinhasItens& linhas, std::string LinhaItem::*campo) {
  return [linhas, campo](const BandCtx& c) { return (*linhas)[c.row].*campo; };
}

// A line from the band's top to its bottom (the row's height).
Campo Vertical(double x) { return bandas::Linha(P(x), bandas::Mm(0), bandas::Mm(0), bandas::A(1)); }

Banda LinhaDoItem(const Retrato& t, const LinhasItens& linhas) {
  const auto& col = t.col;
  Campos f;
  // Every other row on the highlight colour.
  if (t.d.AlternaCoresProdutos) {
    const report::Rgb cor = t.corDestaque;
    f.push_back(bandas::Regra([cor](BandPainter& b, BandCtx& c) {
      if (c.row % 2 == 1) b.Fill({0, 0, U(740), b.Height()}, cor);
    }));
  }
  std::string LinhaItem::*vals[] = {&LinhaItem::codigo, &LinhaItem::descricao, &LinhaItem::ncm,  &LinhaItem::cst,
                                    &LinhaItem::cfop,   &LinhaItem::un,        &LinhaItem::qtd,  &LinhaItem::vun,
                                    &LinhaItem::vtot,   &LinhaItem::vdesc,     &LinhaItem::bc,   &LinhaItem::vicms,
                                    &LinhaItem::vipi};
  for (size_t i = 0; i + 1 < col.size(); ++i) {
    if (!t.ColunaVisivel(i)) continue;
    double x = col[i], w = col[i + 1] - col[i];
    f.push_back(Vertical(x));
    if (i == 13) {
      f.push_back(Vertical(714));
      f.push_back(Valor(x + 1, 1, 22, 10, t.fItem, DaLinha(linhas, &LinhaItem::aicms), Align::Right));
      f.push_back(Valor(715, 1, 24, 10, t.fItem, DaLinha(linhas, &LinhaItem::aipi), Align::Right));
      continue;
    }
    Align a = i <= 1 || i == 5 ? Align::Left : i == 3 || i == 4 || i == 2 ? Align::Center : Align::Right;
    // The description starts 2 after its line and is 24 narrower than the space up to the NCM's.
    const double mx = i == 1 ? x + 2 : x + 1, mw = i == 1 ? LarguraDescricao(col) : w - 2;
    Campo m = bandas::Memo(P(mx), P(1), P(mw), bandas::A(1), t.fItem, "", a);
    m.valor = DaLinha(linhas, vals[i]);
    f.push_back(std::move(m));
  }
  f.push_back(Vertical(740));
  Campo base = bandas::Linha(bandas::Mm(0), bandas::A(1), P(740), bandas::Mm(0));
  base.pena = 0.1;
  f.push_back(std::move(base));
  Banda b = Faixa(BandKind::Detail, "rlbItens", 0, std::move(f));
  b.alturaDe = [linhas](BandCtx& c) { return (*linhas)[c.row].altura; };
  return b;
}

// The item's own additional information, framed on the sides, as tall as
// its lines.
void DesenharInfAd(const LinhasItens& linhas, const Font& fItem, BandPainter& b, BandCtx& c) {
  const LinhaItem& l = (*linhas)[c.row];
  double h = b.Memo(R(4, 1, 655, 12), fItem, l.infAd);
  b.VLine(0, 0, h + U(3));
  b.VLine(U(740), 0, h + U(3));
  b.HLine(0, h + U(3), U(740), 0.1);
}

Banda InfAdDoItem(const Retrato& t, const LinhasItens& linhas) {
  const Font fItem = t.fItem;
  Banda b = Faixa(BandKind::Detail, "RLBandInfAd", 0, {bandas::Regra([linhas, fItem](BandPainter& p, BandCtx& c) {
                    DesenharInfAd(linhas, fItem, p, c);
                  })});
  b.quando = [linhas, &d = t.d](BandCtx& c) {
    return d.ExibeInforAdicProduto == infSeparadamente && !(*linhas)[c.row].infAd.empty();
  };
  b.alturaDe = [linhas, fItem](BandCtx& c) {
    return TextEngine::Wrap((*linhas)[c.row].infAd, fItem, U(655)).size() * TextEngine::LineHeight(fItem) + U(3);
  };
  return b;
}

Banda BandaISSQN(const Retrato& t) {
  const double H = t.H;
  const double y = 13;
  const auto& iss = t.n.Total.ISSQNtot;
  Campos f = {Titulo(t, 1, "CÁLCULO DO ISSQN"), Caixa(0, y, 740, H + 1)};
  double xs[] = {0, 185, 370, 555, 740};
  const char* cs[] = {"INSCRIÇÃO MUNICIPAL", "VALOR TOTAL DOS SERVIÇOS", "BASE DE CÁLCULO DO ISSQN", "VALOR DO ISSQN"};
  std::string vs[] = {t.n.Emit.IM, Moeda(iss.vServ), Moeda(iss.vBC), Moeda(iss.vISS)};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) f.push_back(VDiv(xs[i], y, H + 1));
    t.Celula(f, xs[i], y, xs[i + 1] - xs[i], H + 1, cs[i], vs[i], i == 0 ? Align::Left : Align::Right);
  }
  return Faixa(BandKind::Footer, "rlbISSQN", U(std::max(52.0, 13 + H + 1 + 4)), std::move(f), true);
}

// The box is 136 high; with ExpandirDadosAdicionaisAuto it grows to the text.
Banda BandaDadosAdicionais(const Retrato& t) {
  const auto& d = t.d;
  const double caixaAd = t.caixaAd;
  const double y = 13;
  Campos f = {Titulo(t, 1, "DADOS ADICIONAIS"),
              Caixa(0, y, 740, caixaAd),
              VDiv(468, y, caixaAd),
              Texto(4, y + 1, 300, 9, t.fLegenda, "INFORMAÇÕES COMPLEMENTARES"),
              Texto(472, y + 1, 260, 9, t.fLegenda, "RESERVADO AO FISCO"),
              Memo(5, y + 11, 458, caixaAd - 16, t.fInf, t.E.dadosAdicionais),
              Memo(472, y + 11, 261, caixaAd - 16, t.fInf, t.n.procNFe.xMsg)};
  if (!t.E.homologacao.empty())
    f.push_back(Memo(20, y + caixaAd / 2 - 18, 700, 40, t.Untagged(14, true), t.E.homologacao, Align::Center,
                     kCinzaMarca));
  if (!d.Usuario.empty()) {
    const std::string usuario = d.Usuario;
    f.push_back(Valor(0, y + caixaAd + 2, 460, 11, t.Untagged(6), [usuario](const BandCtx&) {
      return "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + usuario;
    }));
  }
  if (!d.Sistema.empty()) f.push_back(Texto(380, y + caixaAd + 2, 360, 11, t.Untagged(6), d.Sistema, Align::Right));
  return Faixa(BandKind::Footer, "rlbDadosAdicionais", U(caixaAd + 33), std::move(f), true);
}

// The watermark's top on page 1: halfway between the items heading and the
// additional data (each band's top is 1 above its title).
int TopoMarcaPrimeiraPagina(const report::Page& page, int y) {
  auto topo = [&page](const char* titulo) -> double {
    for (const auto& o : page.ops)
      if (auto* t = std::get_if<report::TextOp>(&o))
        if (!t->lines.empty() && t->lines[0] == titulo) return std::round(t->rect.y / U(1)) - 1;
    return -1;
  };
  const double itens = topo("DADOS DO PRODUTO / SERVIÇOS"), adicionais = topo("DADOS ADICIONAIS");
  if (itens >= 0 && adicionais > itens) y = static_cast<int>(itens) + static_cast<int>(adicionais - itens) / 2 - 234 / 2;
  return y;
}

}  // namespace

// The banners print on every page the form prints, items or not: on page 1
// after the recipient, totals and transport bands, from page 2 right under
// the issuer band. When those bands leave page 1 no room for a banner, the
// form is laid out again with the banners under the issuer band on page 1
// too (`estado`). The items heading prints only on pages with items.
std::vector<Banda> BandasCabecalhoItens(const Retrato& t, std::shared_ptr<FaixasDaPrimeiraPagina> estado) {
  const auto& E = t.E;
  std::vector<Banda> out;
  auto banner = [&out, &estado](std::string nome, double altura, const Campos& campos) {
    // The page a banner last printed on (pass, page).
    auto ultima = std::make_shared<std::pair<int, int>>(0, 0);
    Banda primeira = Faixa(BandKind::Title, nome, altura, campos);
    primeira.quando = [ultima, altura, estado](BandCtx& c) {
      if (c.page != 1 || altura > c.available + 1e-6) {
        estado->faltou = true;
        return false;
      }
      if (*ultima == std::make_pair(c.pass, c.page)) return false;
      *ultima = {c.pass, c.page};
      return true;
    };
    Banda seguintes = Faixa(BandKind::Header, std::move(nome), altura, campos);
    seguintes.quando = [ultima, estado](BandCtx& c) {
      if (c.page == 1 && !estado->sobOEmitente) return false;
      *ultima = {c.pass, c.page};
      return true;
    };
    out.push_back(std::move(primeira));
    out.push_back(std::move(seguintes));
  };
  if (E.bannerVisivel)
    banner("rlbCanceladaDenegada", U(30),
           {Cheio(0, 3, 740, 24, kCinza),
            Texto(0, 3, 740, 24, t.Untagged(Pt(16), true), E.banner, Align::Center, VAlign::Middle, report::kWhite)});
  if (E.avisoContingencia)
    banner("rlbAvisoContingencia", U(36),
           {Cheio(0, 2, 740, 20, kCinza),
            Texto(0, 2, 740, 20, t.Untagged(Pt(16), true), E.textoAvisoContingencia, Align::Center, VAlign::Middle,
                  report::kWhite),
            Texto(0, 23, 740, 12, t.Untagged(Pt(8)), E.linhaContingencia, Align::Center)});
  if (t.n.Det.Count() > 0) out.push_back(CabecalhoItens(t));
  return out;
}

std::vector<Banda> BandasItens(const Retrato& t, const LinhasItens& linhas) {
  return {LinhaDoItem(t, linhas), InfAdDoItem(t, linhas)};
}

void MedirItens(const Retrato& t, std::vector<LinhaItem>& linhas) {
  auto& d = t.d;
  const auto& n = t.n;
  const auto& col = t.col;
  const Font& fItem = t.fItem;
  linhas.clear();
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& it = n.Det.Items(i);
    const auto& p = it.Prod;
    TTextosItem tx = TextosItem(d, n, i);
    LinhaItem l;
    l.codigo = d.ManterCodigo(p.cEAN, p.cProd);
    l.descricao = d.ManterXProd(n, i);
    l.ncm = tx.ncm;
    l.cfop = tx.cfop;
    if (it.Imposto.ISSQN.cListServ.empty()) l.cst = tx.cst;
    l.un = tx.un, l.qtd = tx.qtd, l.vun = tx.vun;
    l.vtot = tx.vprod;
    l.vdesc = Moeda(p.vDesc);
    l.bc = tx.bc, l.vicms = tx.vicms, l.vipi = tx.vipi, l.aicms = tx.aicms, l.aipi = tx.aipi;
    l.infAd = tx.infAd;
    double lh = TextEngine::LineHeight(fItem);
    size_t nd = TextEngine::Wrap(l.descricao, fItem, U(LarguraDescricao(col))).size();
    size_t nc = TextEngine::Wrap(l.codigo, fItem, U(col[1] - 4)).size();
    size_t nu = std::max<size_t>(1, std::count(l.un.begin(), l.un.end(), '\n') + 1);
    double base = std::max(12, d.EspacoEntreProdutos >= 13 ? d.EspacoEntreProdutos : 12);
    l.altura = std::max(U(base), lh * std::max({nd, nc, nu}) + U(3));
    linhas.push_back(std::move(l));
  }
}

report::Band BandaContinuacao(const Retrato& t) {
  return desenho::BandaTextoContinuo(
      "rlbContinuacaoInformacoesComplementares", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", t.fTitulo,
      t.E.continuacao, t.fInf, [](const BandCtx&) { return desenho::Faixa{0, 740}; },
      [&d = t.d](const BandCtx& c) { return !d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && c.page == 1; });
}

std::vector<Banda> BandasRodape(const Retrato& t) {
  const auto& d = t.d;
  const auto& emi = t.n.Emit;
  const auto& iss = t.n.Total.ISSQNtot;
  std::vector<Banda> out;
  bool issqn = d.ExibeDadosISSQN || (double(iss.vServ) + double(iss.vBC) + double(iss.vISS) > 0 && !emi.IM.empty());
  if (issqn) out.push_back(BandaISSQN(t));
  out.push_back(BandaDadosAdicionais(t));
  if (t.canhotoRodape)
    for (Banda& b : BandasCanhoto(t, BandKind::Footer)) out.push_back(std::move(b));
  return out;
}

// Centred across the page. On page 1 it sits halfway between the items
// heading and the additional data; from page 2 on at 300 from the top when
// the NF-e has items, else where it stood on the page before.
// Halves in whole design units, as the form lays them.
std::function<void(report::Page&, BandCtx&)> MarcaDagua(std::shared_ptr<QImage> marca, bool comItens) {
  auto anterior = std::make_shared<int>(0);
  return [marca, comItens, anterior](report::Page& page, BandCtx& c) {
    int y = static_cast<int>(std::floor(page.height / U(1))) / 2 - 234 / 2;
    if (c.page <= 1) y = TopoMarcaPrimeiraPagina(page, y);
    else y = comItens ? 300 : *anterior;
    *anterior = y;
    report::ImageOp op;
    const int x = static_cast<int>(std::floor(page.width / U(1))) / 2 - 327 / 2;
    op.rect = R(x, y, 327, 234);
    op.image = marca;
    page.ops.insert(page.ops.begin(), op);
  };
}

}  // namespace quinvo::prints::retrato
