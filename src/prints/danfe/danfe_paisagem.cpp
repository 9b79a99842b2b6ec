#include "prints/danfe/danfe_paisagem.h"

#include <algorithm>
#include <cmath>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

constexpr double kCanhoto = 57, kDivisao = 16;  // stub and cut-line panels
constexpr double kFaixa = 32;                   // rotated title strip of every box
constexpr report::Rgb kCinza = 0xDDDDDD;
constexpr report::Rgb kVermelho = 0xFF0000;
constexpr report::Rgb kCinzaMarca = 0x909090;


// One cell of a row: caption, value, width (0: to the box's right edge).
struct Celula {
  const char* legenda;
  std::string valor;
  double largura;
  Align alinhamento = Align::Left;
};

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

  auto& r = FReport;
  r.pageWidth = report::kA4Height;
  r.pageHeight = report::kA4Width;
  auto& d = fpDANFe;
  const nfe::TNFe& n = fpNFe;
  const auto& ide = n.Ide;
  const auto& emi = n.Emit;
  const double H = d.AltLinhaComun;
  const double total = std::floor(r.ContentWidth() / U(1));  // design units across the page
  const bool rodape = d.PosCanhoto == prRodape;
  const bool pre = !d.FormularioContinuo;

  const char* familia = d.Fonte().Nome == nfArial       ? "Arial"
                        : d.Fonte().Nome == nfCourierNew ? "Courier New"
                                                         : "Times New Roman";
  const std::string fam = familia;
  auto fonte = [fam](double pts, bool bold = false) { return Font{fam, pts, bold}; };
  const Font fLegenda = fonte(5.5);
  const Font fValor = fonte(std::max(5, d.Fonte().TamanhoFonteDemaisCampos + 1) - 1, d.Fonte().Negrito);
  const Font fRotulo = fonte(5.5, true);
  const Font fItem = fonte(d.Fonte().Nome == nfCourierNew ? 5.5 : 6);
  const Font fCabItem = Font{"Arial", 5};
  const double pdf = fpAuxDiferencaPDF;

  // Page 1 leaves the stub's panels free (at the left, or at the right with
  // the stub at the bottom); later pages use the whole width.
  struct Geo {
    double x0, L;
  };
  auto geo = [total, rodape](const BandCtx& c) {
    if (c.page > 1) return Geo{0, total - 1};
    return Geo{rodape ? 0 : kCanhoto + kDivisao, total - kCanhoto - kDivisao - 1};
  };
  auto caixa = [](BandPainter& b, double x, double y, double w, double h) { b.Box(R(x, y, w, h), 0.25, 0.8); };
  // The rotated titles shrink to the box's height instead of losing letters.
  auto titulo = [&fRotulo](BandPainter& b, double x, double y, double h, const std::string& t1,
                           const std::string& t2 = {}) {
    b.VLine(U(x + kFaixa), U(y), U(h));
    auto caber = [&](const std::string& t) {
      Font f = fRotulo;
      while (f.points > 3 && TextEngine::Width(t, f) > U(h - 3)) f.points -= 0.5;
      return f;
    };
    if (t2.empty()) {
      b.Rotated(R(x + 8, y + 1, 16, h - 3), caber(t1), t1, 90);
    } else {
      b.Rotated(R(x + 2, y + 1, 14, h - 3), caber(t1), t1, 90);
      b.Rotated(R(x + 15, y + 1, 14, h - 3), caber(t2), t2, 90);
    }
  };
  // A row of cells from x to the right edge R: captions 1 below the row's
  // top, values with their bottom on the row's bottom line.
  auto linha = [&](BandPainter& b, double x, double y, double direita, double h, const std::vector<Celula>& cs) {
    for (size_t i = 0; i < cs.size(); ++i) {
      const auto& c = cs[i];
      double w = c.largura > 0 && i + 1 < cs.size() ? c.largura : direita - x;
      if (i > 0) b.VLine(U(x), U(y), U(h));
      b.Text(R(x + 2, y + 1, w - 4, 9), fLegenda, c.legenda);
      double vw = c.alinhamento == Align::Left ? w - 4 - pdf / 4 : w - 4;
      b.Text(R(x + 2, y + h - 15, vw, 14), fValor, c.valor, c.alinhamento, VAlign::Bottom);
      x += w;
    }
  };

  // ---- Receipt stub: a panel beside the page, page 1 only --------------------------------
  const bool comResumo = !E.resumoCanhoto.empty();
  auto desenharCanhoto = [&, comResumo](report::Page& page, BandCtx& c) {
    if (c.page != 1) return;
    const double alto = (r.pageHeight - r.margins.top - r.margins.bottom) / U(1);
    const double xCanhoto = rodape ? total - kCanhoto : 0;
    const double xCorte = rodape ? total - kCanhoto - kDivisao / 2 : kCanhoto + kDivisao / 2;
    BandPainter b(page, r.margins.left, r.margins.top, r.ContentWidth(), U(alto));
    if (pre) b.Line(U(xCorte), 0, U(xCorte), U(alto), 0.2, report::Dash::Dotted);
    const double x = xCanhoto, ref = comResumo ? 25 : 15;
    const Font f6 = fonte(6), f13 = fonte(9, true);
    if (pre) {
      caixa(b, x, 0, kCanhoto, alto);
      b.HLine(U(x), U(138), U(kCanhoto));
      b.VLine(U(x + ref), U(138), U(alto - 138));
      b.HLine(U(x + ref), U(alto - 125), U(kCanhoto - ref));
      b.Rotated(R(x + 40, 4, 15, 130), f13, "NF-e", 90);
      std::string recebemos = "RECEBEMOS DE " + emi.xNome +
                              " OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADA AO LADO";
      b.Rotated(R(x + 2, 140, 11, alto - 142), f6, TextEngine::Truncate(recebemos, f6, U(alto - 142)), 90);
      if (comResumo)
        b.Rotated(R(x + 13, 140, 11, alto - 142), f6, TextEngine::Truncate(E.resumoCanhoto, f6, U(alto - 142)), 90);
      b.Rotated(R(x + ref + 3, alto - 123, 9, 120), fLegenda, "DATA DE RECEBIMENTO", 90, Align::Left);
      b.Rotated(R(x + ref + 3, 140, 9, alto - 268), fLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 90,
                Align::Left);
    }
    b.Rotated(R(x + 22, 4, 15, 130), fonte(9, true), E.numero, 90);
    b.Rotated(R(x + 5, 4, 15, 130), fonte(9), E.serie, 90);
  };

  // ---- Issuer, DANFE and key (every page) -------------------------------------------------
  const double alturaEmitente = 105 + (2 * H + 1) + 2;
  r.Add(BandKind::Header, "rlbEmitente", U(alturaEmitente), [&, H](BandPainter& b, BandCtx& c) {
    const auto [x0, L] = geo(c);
    const double w = L - 997;  // what later pages add to the key and the lower rows
    if (pre) caixa(b, x0, 0, 465, 105);
    if (pre && FLogo && d.ExpandeLogoMarca) {
      RectMm lr = R(x0 + 8, 3, 450, 99);
      const auto& cfg = d.ExpandeLogoMarcaConfig();
      if (cfg.Altura > 0 || cfg.Esquerda > 0 || cfg.Topo > 0 || cfg.Largura > 0)
        lr = R(x0 + cfg.Esquerda, cfg.Topo, cfg.Largura, cfg.Altura);
      b.Image(lr, FLogo, !cfg.Esticar || cfg.Dimensionar, true);
    } else if (pre) {
      double mx = 116, mw = 342;
      if (FLogo) b.Image(R(x0 + 8, 16, 89, 81), FLogo);
      else mx = 8, mw = 450;
      Font fNome = fonte(std::max(5, d.Fonte().TamanhoFonteRazaoSocial) + 2, true);
      double hn = b.Memo(R(x0 + mx, 12, mw, 26), fNome, d.ManterNomeImpresso(emi.xNome, emi.xFant), Align::Center);
      const auto& a = emi.EnderEmit;
      std::string l1 = Aparar(a.xLgr) + (a.nro != "0" && !a.nro.empty() ? ", " + a.nro : "") + " " + Aparar(a.xCpl) +
                       " - " + Aparar(a.xBairro) + " CEP:" + dfe::FiscValidador::FormatarCEPInt(a.CEP) + " - " +
                       a.xMun + " - " + a.UF;
      std::string texto = l1;
      if (!Aparar(a.fone).empty()) texto += "\r\nTEL: " + dfe::FiscValidador::FormatarFone(a.fone);
      if (!d.Site.empty()) texto += "\r\n" + d.Site;
      if (!d.Email.empty()) texto += "\r\n" + d.Email;
      int tam = d.Fonte().TamanhoFonteEndereco > 0 ? d.Fonte().TamanhoFonteEndereco : 7;
      b.Memo(R(x0 + mx, std::max(38.0, 12 + hn / U(1) + 2), mw, 105 - 38 - 15), fonte(tam), texto, Align::Center);
    }
    // DANFE box.
    const double xd = x0 + 465;
    if (pre) {
      caixa(b, xd, 0, 145, 105);
      b.Text(R(xd, 3, 145, 18), fonte(12, true), "DANFE", Align::Center);
      b.Text(R(xd, 21, 145, 10), fonte(6.5, true), "DOCUMENTO AUXILIAR DA", Align::Center);
      b.Text(R(xd, 30, 145, 10), fonte(6.5, true), "NOTA FISCAL ELETRÔNICA", Align::Center);
      b.Text(R(xd + 10, 44, 80, 11), fonte(8), "0 - ENTRADA");
      b.Text(R(xd + 10, 55, 80, 11), fonte(8), "1 - SAÍDA");
      b.Box(R(xd + 105, 43, 25, 25), 0.25);
    }
    b.Text(R(xd + 105, 43, 25, 25), fonte(12, true), dfe::TipoNFeToStr(ide.tpNF), Align::Center, VAlign::Middle);
    b.Text(R(xd, 69, 145, 12), fonte(8, true), E.numero, Align::Center);
    b.Text(R(xd, 80, 145, 12), fonte(8.5), E.serie, Align::Center);
    b.Text(R(xd, 91, 145, 12), fonte(8),
           "FL. " + std::to_string(c.page) + "/" + std::to_string(c.pages > 0 ? c.pages : c.page), Align::Center);
    // Key box: the barcode and the portal lines move by half of what the box grows.
    const double xk = x0 + 610, wk = 387 + w, meio = w / 2;
    if (pre) {
      caixa(b, xk, 0, wk, 105);
      b.HLine(U(xk), U(40), U(wk));
      b.HLine(U(xk), U(66), U(wk));
      b.Text(R(xk + 4, 41, 200, 9), fLegenda, "CHAVE DE ACESSO");
    }
    b.Code128(R(x0 + 680 + meio, 3, 254, 35), E.chave);
    Font fChave = fonte(7.5, true);
    while (fChave.points > 4 && TextEngine::Width(E.chaveFormatada, fChave) + U(10) > U(wk - 20)) fChave.points -= 0.5;
    b.Text(R(xk + 16 + meio, 49, 354, 16), fChave, E.chaveFormatada, Align::Center, VAlign::Middle);
    if (!E.xMotivo.empty())
      b.Text(R(xk + 10 + meio, 9, 366, 24), Font{"Arial", 14, true}, E.xMotivo, Align::Center, VAlign::Middle,
             kVermelho);
    if (!E.chaveContingencia.empty()) {
      b.Code128(R(x0 + 665 + meio, 70, 286, 33), E.chaveContingencia);
    } else {
      if (E.portal1)
        b.Text(R(xk + 16 + meio, 70, 354, 14), fonte(8), "Consulta de autenticidade no portal nacional da NF-e",
               Align::Center);
      if (E.portal2)
        b.Text(R(xk + 16 + meio, 85, 354, 14), fonte(8), EnderecoPortal + " ou no site da Sefaz autorizadora",
               Align::Center);
    }
    // Lower rows: nature of operation and protocol, the registrations.
    const double y0 = 105 + 1;
    caixa(b, x0, y0, L, 2 * H + 1);
    b.HLine(U(x0), U(y0 + H), U(L));
    std::vector<Celula> l1 = {{"NATUREZA DE OPERAÇÃO", ide.natOp, 636 + w}};
    if (E.protocoloVisivel) l1.push_back({E.protocoloDescricao.c_str(), E.protocoloValor, 0, Align::Center});
    else l1[0].largura = 0;
    linha(b, x0, y0, x0 + L, H, l1);
    linha(b, x0, y0 + H, x0 + L, H + 1,
          {{"INSCRIÇÃO ESTADUAL", emi.IE, 332 + w / 3},
           {"INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", emi.IEST, 332 + w / 3},
           {"CNPJ", dfe::FiscValidador::FormatarCNPJouCPF(emi.CNPJCPF), 0, Align::Center}});
  });

  // ---- Recipient, pickup and delivery (page 1) ---------------------------------------------
  auto primeira = [](BandCtx& c) { return c.FirstPage(); };
  const auto& dst = n.Dest;
  r.Add(BandKind::Title, "rlbDestinatario", U(3 * H + 1 + 2), [&, H](BandPainter& b, BandCtx& c) {
    const auto [x0, L] = geo(c);
    const auto& e = dst.EnderDest;
    caixa(b, x0, 0, L, 3 * H + 1);
    titulo(b, x0, 0, 3 * H + 1, "DESTINATÁRIO", "/ REMETENTE");
    const double x = x0 + kFaixa, dir = x0 + L;
    b.HLine(U(x), U(H), U(L - kFaixa));
    b.HLine(U(x), U(2 * H), U(L - kFaixa));
    std::string doc = !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : dfe::FiscValidador::FormatarCNPJouCPF(dst.CNPJCPF);
    const double ultima = dir - 108;
    linha(b, x, 0, dir, H,
          {{"NOME / RAZÃO SOCIAL", dst.xNome, ultima - 132 - x},
           {"CNPJ / CPF", doc, 132, Align::Center},
           {"DATA DA EMISSÃO", TextoData(ide.dEmi), 0, Align::Center}});
    std::string ender = e.xLgr + (e.nro != "0" && !e.nro.empty() ? ", " + e.nro : "") +
                        (!e.xCpl.empty() ? " " + e.xCpl : "");
    linha(b, x, H, dir, H,
          {{"ENDEREÇO", ender, ultima - 194 - 80 - x},
           {"BAIRRO / DISTRITO", e.xBairro, 194},
           {"CEP", dfe::FiscValidador::FormatarCEPInt(e.CEP), 80, Align::Center},
           {"DATA SAÍDA / ENTRADA", TextoData(dfe::DateOf(ide.dSaiEnt)), 0, Align::Center}});
    std::string hora = n.infNFe.Versao == 2.0 ? Hora(ide.hSaiEnt) : Hora(ide.dSaiEnt);
    linha(b, x, 2 * H, dir, H + 1,
          {{"MUNICÍPIO", e.xMun, ultima - 171 - 47 - 132 - x},
           {"FONE / FAX", dfe::FiscValidador::FormatarFone(e.fone), 171},
           {"UF", e.UF, 47, Align::Center},
           {"INSCRIÇÃO ESTADUAL", dst.IE, 132},
           {"HORA DA SAÍDA", hora, 0, Align::Center}});
  });
  auto local = [&, H](const char* nome, const char* tit, const nfe::TLocal& l) {
    report::Band& band = r.Add(BandKind::Title, nome, U(2 * H + 1 + 2), [&, H, tit](BandPainter& b, BandCtx& c) {
      const auto [x0, L] = geo(c);
      caixa(b, x0, 0, L, 2 * H + 1);
      titulo(b, x0, 0, 2 * H + 1, "INFORMAÇÕES", tit);
      const double x = x0 + kFaixa, dir = x0 + L;
      b.HLine(U(x), U(H), U(L - kFaixa));
      std::string ender = l.xLgr + (l.nro != "0" && !l.nro.empty() ? ", " + l.nro : "") +
                          (!l.xCpl.empty() ? " - " + l.xCpl : "");
      linha(b, x, 0, dir, H,
            {{"NOME / RAZÃO SOCIAL", l.xNome, dir - x - 132 - 132 - 171},
             {"CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(l.CNPJCPF), 132, Align::Center},
             {"INSCRIÇÃO ESTADUAL", l.IE, 132},
             {"TELEFONE / FAX", dfe::FiscValidador::FormatarFone(l.fone), 0}});
      linha(b, x, H, dir, H + 1,
            {{"ENDEREÇO", ender, dir - x - 194 - 80 - 210 - 47},
             {"BAIRRO / DISTRITO", l.xBairro, 194},
             {"CEP", dfe::FiscValidador::FormatarCEPInt(l.CEP), 80, Align::Center},
             {"MUNICÍPIO", l.xMun, 210},
             {"UF", l.UF, 0, Align::Center}});
    });
    band.beforePrint = [&l](BandCtx&) { return !l.xLgr.empty(); };
  };
  local("rlbQuandoRetirada", "DE RETIRADA", n.Retirada);
  local("rlbQuandoEntrega", "DE ENTREGA", n.Entrega);

  // ---- Invoice --------------------------------------------------------------------------------
  const auto& fat = n.Cobr.Fat;
  const bool v4 = n.infNFe.Versao >= 4.0;
  const bool mostraFatura =
      d.ExibeCampoFatura && (!v4 && ide.indPag != nfe::TIndicadorPagamento::ipOutras ? true : !fat.nFat.empty());
  if (mostraFatura) {
    r.Add(BandKind::Title, "RLBFaturaReal", U(1 + H + 4 + 2), [&, H, v4](BandPainter& b, BandCtx& c) {
      const auto [x0, L] = geo(c);
      const double t = 1, h = H + 4;
      b.Fill(R(x0 + kFaixa, t, L - kFaixa, 11), kCinza);
      caixa(b, x0, t, L, h);
      titulo(b, x0, t, h, "FATURA");
      b.HLine(U(x0 + kFaixa), U(t + 11), U(L - kFaixa));
      std::string pag = v4 ? "DADOS DA FATURA"
                           : ide.indPag == nfe::TIndicadorPagamento::ipVista   ? "PAGAMENTO À VISTA"
                             : ide.indPag == nfe::TIndicadorPagamento::ipPrazo ? "PAGAMENTO A PRAZO"
                                                                              : "OUTROS";
      struct C {
        double x;
        const char* leg;
        std::string val;
      } cs[] = {{63, v4 ? "" : "PAGAMENTO", pag},
                {300, "NÚMERO", fat.nFat},
                {384, "VALOR ORIGINAL", fat.nFat.empty() ? "" : TextoMoeda(fat.vOrig)},
                {518, "VALOR DESCONTO", fat.nFat.empty() ? "" : TextoMoeda(fat.vDesc)},
                {642, "VALOR LÍQUIDO", fat.nFat.empty() ? "" : TextoMoeda(fat.vLiq)}};
      for (const auto& k : cs) {
        if (fat.nFat.empty() && k.x > 63) continue;
        b.Text(R(x0 + k.x, t + 1, 120, 9), fLegenda, k.leg);
        b.Text(R(x0 + k.x, t + 14, 120, 14), fonte(7, k.x == 63), k.val);
      }
    });
  }

  // ---- Duplicates and payments: 5 cells a row, 15 at the most -----------------------------------
  auto grade = [&](const char* nome, const char* longo, const char* curto, int entradas,
                   std::vector<const char*> legendas, std::function<std::vector<std::string>(int)> cel) {
    const Quadro q = CalcularAlturaQuadro(entradas);
    const bool mais = entradas > q.celulas;
    r.Add(BandKind::Title, nome, U(q.banda), [=, &caixa, &titulo, &fLegenda, &geo](BandPainter& b, BandCtx& c) {
      const auto [x0, L] = geo(c);
      caixa(b, x0, 0, L, q.caixa);
      titulo(b, x0, 0, q.caixa, q.curto ? curto : longo);
      const double passo = (L - kFaixa) / 5;
      for (int k = 1; k < 5; ++k) b.VLine(U(x0 + kFaixa + passo * k), 0, U(q.caixa));
      const Font fc{"Arial", 6.5};
      const std::vector<std::string> cab(legendas.begin(), legendas.end());
      for (int k = 0; k < 5; ++k) CelulaGrade(b, x0 + kFaixa + passo * k, 2, passo, 11, fLegenda, cab);
      for (int i = 0; i < q.celulas; ++i)
        CelulaGrade(b, x0 + kFaixa + passo * (i % 5), 15 + 12.0 * (i / 5) - 1, passo, 11, fc, cel(i));
      // Entries past the grid are not dropped silently: the grid ends with a mark.
      if (mais) b.Text(R(x0 + L - 14, q.caixa - 12, 12, 11), Font{"Arial", 8, true}, "…", Align::Right);
    });
  };
  if (n.Cobr.Dup.Count() > 0 && d.ExibeCampoDuplicata) {
    grade("rlbFatura", "DUPLICATA", "DUPL", n.Cobr.Dup.Count(), {"Nº DUPLICATA", "VENC.", "VALOR"}, [&n](int i) {
      const auto& dup = n.Cobr.Dup.Items(i);
      return std::vector<std::string>{dup.nDup, TextoData(dup.dVenc), TextoMoeda(dup.vDup)};
    });
  }
  if (d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    grade("rlbPagamentoReal", "PAGAMENTO", "PAGT", n.pag.Count(), {"DESCRIÇÃO", "VALOR"}, [&n](int i) {
      const auto& p = n.pag.Items(i);
      return std::vector<std::string>{nfe::TipoPagamentoToDescricao(p.tPag, p.xPag), TextoMoeda(p.vPag)};
    });
  }

  // ---- Tax totals ------------------------------------------------------------------------------
  r.Add(BandKind::Title, "rlbImposto", U(2 * H + 1 + 2), [&, H](BandPainter& b, BandCtx& c) {
    const auto [x0, L] = geo(c);
    const auto& tot = n.Total.ICMSTot;
    caixa(b, x0, 0, L, 2 * H + 1);
    b.Fill(R(x0 + 790, H + 1, L - 791, H - 1), kCinza);
    titulo(b, x0, 0, 2 * H + 1, "CÁLCULO", "DO IMPOSTO");
    b.HLine(U(x0 + kFaixa), U(H), U(L - kFaixa));
    const bool aprox = double(tot.vTotTrib) > 0 && d.ImprimeTributos == trbNormal;
    // The PIS and COFINS totals of the document, when it has them.
    const bool pisCofins = double(tot.vPIS) > 0 || double(tot.vCOFINS) > 0;
    std::vector<Celula> l1 = {{"BASE DE CÁLCULO DO ICMS", TextoMoeda(tot.vBC), 0, Align::Right},
                              {"VALOR DO ICMS", TextoMoeda(tot.vICMS), 0, Align::Right},
                              {"BASE CÁLC. ICMS SUBSTITUIÇÃO", TextoMoeda(tot.vBCST), 0, Align::Right},
                              {"VALOR DO ICMS SUBSTITUIÇÃO", TextoMoeda(tot.vST), 0, Align::Right}};
    if (aprox) l1.push_back({"VALOR APROXIMADO DOS TRIBUTOS", TextoMoeda(tot.vTotTrib), 0, Align::Right});
    if (pisCofins) l1.push_back({"VALOR DO PIS", TextoMoeda(tot.vPIS), 0, Align::Right});
    l1.push_back({"VALOR TOTAL DOS PRODUTOS", TextoMoeda(tot.vProd), 0, Align::Right});
    // Equal steps over the 757 of the row (189 for five cells, 151 for six).
    const double s = std::floor((789 - kFaixa) / static_cast<double>(l1.size() - 1));
    // The first cell takes what the steps leave; the last one reaches the edge.
    l1[0].largura = 789 - kFaixa - s * (l1.size() - 2);
    for (size_t i = 1; i + 1 < l1.size(); ++i) l1[i].largura = s;
    linha(b, x0 + kFaixa, 0, x0 + L, H, l1);
    std::vector<Celula> l2 = {{"VALOR DO FRETE", TextoMoeda(tot.vFrete), 151, Align::Right},
                              {"VALOR DO SEGURO", TextoMoeda(tot.vSeg), 152, Align::Right},
                              {"DESCONTO", TextoMoeda(tot.vDesc), 151, Align::Right},
                              {"OUTRAS DESPESAS ACESSÓRIAS", TextoMoeda(tot.vOutro), 152, Align::Right},
                              {"VALOR DO IPI", TextoMoeda(tot.vIPI), 151, Align::Right}};
    if (pisCofins) {
      for (auto& c2 : l2) c2.largura = 126;
      l2.push_back({"VALOR DA COFINS", TextoMoeda(tot.vCOFINS), 127, Align::Right});
    }
    l2.push_back({"VALOR TOTAL DA NOTA", TextoMoeda(tot.vNF), 0, Align::Right});
    linha(b, x0 + kFaixa, H, x0 + L, H + 1, l2);
  });

  // ---- Transport -----------------------------------------------------------------------------
  const auto& tr = n.Transp;
  const int volumes = tr.Vol.Count();
  const double alturaVol = 12;
  const double extra = volumes > 1 ? alturaVol * (volumes - 1) : 0;
  r.Add(BandKind::Title, "rlbTransp", U(3 * H + 2 + extra + 2), [&, H, extra, volumes](BandPainter& b, BandCtx& c) {
    const auto [x0, L] = geo(c);
    const auto& tp = tr.Transporta;
    const double hb = 3 * H + 2 + extra;
    caixa(b, x0, 0, L, hb);
    titulo(b, x0, 0, hb, "TRANSPORTADOR", "VOL. TRANSP.");
    const double x = x0 + kFaixa, dir = x0 + L;
    b.HLine(U(x), U(H), U(L - kFaixa));
    b.HLine(U(x), U(2 * H), U(L - kFaixa));
    bool ok = false;
    auto versao = nfe::DblToVersaoDF(ok, n.infNFe.Versao);
    std::string doc = Aparar(tp.CNPJCPF).empty() ? "" : dfe::FiscValidador::FormatarCNPJouCPF(tp.CNPJCPF);
    linha(b, x, 0, dir, H,
          {{"RAZÃO SOCIAL", tp.xNome, 330},
           {"FRETE POR CONTA", nfe::ModalidadeFreteToDescricao(tr.modFrete, versao), 170},
           {"CÓDIGO ANTT", tr.veicTransp.RNTC, 110},
           {"PLACA DO VEÍCULO", tr.veicTransp.placa, 110},
           {"UF", tr.veicTransp.UF, 40, Align::Center},
           {"CNPJ / CPF", doc, 0, Align::Center}});
    linha(b, x, H, dir, H,
          {{"ENDEREÇO", tp.xEnder, 500},
           {"MUNICÍPIO", tp.xMun, 220},
           {"UF", tp.UF, 40, Align::Center},
           {"INSCRIÇÃO ESTADUAL", tp.IE, 0}});
    const double t3 = 2 * H;
    const double larg[] = {110, 180, 180, 160, 150, 0};
    const char* cs[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO (Kg)", "PESO LÍQUIDO (Kg)"};
    double xc = x;
    for (int i = 0; i < 6; ++i) {
      double w = larg[i] > 0 ? larg[i] : dir - xc;
      if (i > 0) b.VLine(U(xc), U(t3), U(H + 2 + extra));
      b.Text(R(xc + 2, t3 + 1, w - 4, 9), fLegenda, cs[i]);
      for (int j = 0; j < volumes; ++j) {
        const auto& v = tr.Vol.Items(j);
        std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB),
                            Peso(v.pesoL)};
        Align a = i == 0 || i >= 4 ? Align::Right : Align::Left;
        b.Text(R(xc + 2, t3 + 12 + alturaVol * j, w - 4, alturaVol), fValor, vs[i], a);
      }
      xc += w;
    }
  });

  // ---- Banners (every page) ---------------------------------------------------------------------
  if (E.bannerVisivel) {
    r.Add(BandKind::ColumnHeader, "rlbCanceladaDenegada", U(30), [&](BandPainter& b, BandCtx& c) {
      const auto [x0, L] = geo(c);
      b.Fill(R(x0, 3, L, 24), 0x808080);
      b.Text(R(x0, 3, L, 24), Font{"Arial", 14, true}, E.banner, Align::Center, VAlign::Middle, report::kWhite);
    });
  }
  if (E.avisoContingencia) {
    r.Add(BandKind::ColumnHeader, "rlbAvisoContingencia", U(28), [&](BandPainter& b, BandCtx& c) {
      const auto [x0, L] = geo(c);
      b.Fill(R(x0 + L / 2 - 300, 1, 600, 16), 0x808080);
      b.Text(R(x0, 1, L, 16), Font{"Arial", 10, true}, E.textoAvisoContingencia, Align::Center, VAlign::Middle,
             report::kWhite);
      b.Text(R(x0, 17, L, 11), Font{"Arial", 6.5}, E.linhaContingencia, Align::Center);
    });
  }

  // ---- Item grid: a left half (code, EAN, description) and a right half -------------------------
  const bool ean = d.ExibeEAN();
  const double cod = d.LarguraCodProd;
  const bool comDesconto = d.ManterColunaDesconto(n.Total.ICMSTot.vDesc);
  const bool simples = emi.CRT == nfe::TCRT::crtSimplesNacional || emi.CRT == nfe::TCRT::crtMEI;
  bool totalLiquido = d.ImprimeTotalLiquido;
  if (d.ImprimeDescPorPercentual) {
    // A percentage never prints net values; the printer keeps the choice.
    d.ImprimeTotalLiquido = false;
    totalLiquido = false;
  }
  // Right half, relative lefts: NCM, CST, CFOP, unit, quantity, unit value,
  // total, discount, ICMS base, ICMS, ST base, ST, IPI, rates (split at 606).
  std::vector<double> dir = {0, 45, 71, 95, 124, 180, 244, 292, 349, 408, 448, 500, 542, 581, 634};
  if (!comDesconto) {
    double w = std::floor((349.0 - 124 - 4) / 3);
    dir = {0, 45, 71, 95, 124, 124 + w + 2, 124 + 2 * w + 4, 349, 349, 408, 448, 500, 542, 581, 634};
  }
  struct Cab {
    std::string l1, l2;
  };
  const std::string descSup = d.ImprimeDescPorPercentual ? "PERC.(%)" : "VALOR";
  std::vector<Cab> cabs = {{"NCM / SH", ""},
                           {simples ? "CSOSN" : "CST", simples ? "/ CST" : ""},
                           {"CFOP", ""},
                           {"UNID.", ""},
                           {dir[5] - dir[4] < 48 ? "QUANT." : "QUANTIDADE", ""},
                           {"VALOR", "UNITÁRIO"},
                           {"VALOR", totalLiquido ? "DESCONTO" : "TOTAL"},
                           {descSup, totalLiquido ? "LÍQUIDO" : "DESCONTO"},
                           {"BASE", "CÁLC. ICMS"},
                           {"VALOR", "I.C.M.S."},
                           {"BASE CALC", "ICMS S.T."},
                           {"VALOR", "ICMS S.T."},
                           {"VALOR", "I.P.I."},
                           {"ALÍQUOTAS", ""}};
  // Left half: code, EAN (70 wide when shown), description to the half's end.
  const double esquerda = 363;
  const double xEan = cod + 2, xDesc = ean ? cod + 2 + 72 : cod + 2;
  auto meio = [esquerda](const Geo& g) { return esquerda + (g.L - 997); };  // the left half grows on later pages
  if (n.Det.Count() > 0) {
    r.Add(BandKind::ColumnHeader, "rlbCabecalhoItens", U(35), [=, &geo](BandPainter& b, BandCtx& c) {
      const Geo g = geo(c);
      const double x0 = g.x0, xm = x0 + meio(g) + 1;
      b.Text(R(x0, 1, g.L, 10), Font{"Arial", 7, true},
             c.page > 1 ? "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS" : "DADOS DO PRODUTO / SERVIÇOS");
      b.Fill(R(x0, 12, g.L, 23), kCinza);
      b.Box(R(x0, 12, g.L, 23), 0.25);
      auto cabeca = [&](double x, double w, const std::string& l1, const std::string& l2) {
        if (!l2.empty()) {
          b.Text(R(x + 1, 14, w - 2, 9), fCabItem, l1, Align::Center);
          b.Text(R(x + 1, 23, w - 2, 9), fCabItem, l2, Align::Center);
        } else {
          b.Memo(R(x + 1, 15, w - 2, 18), fCabItem, l1, Align::Center);
        }
      };
      cabeca(x0, xEan, cod + 2 < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO", "");
      b.VLine(U(x0 + xEan), U(12), U(23));
      if (ean) {
        cabeca(x0 + xEan, 72, "EAN", "");
        b.VLine(U(x0 + xDesc), U(12), U(23));
      }
      double wd = meio(g) - xDesc;
      cabeca(x0 + xDesc, wd, wd < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO", "");
      for (size_t i = 0; i + 1 < dir.size(); ++i) {
        double x = xm + dir[i], w = dir[i + 1] - dir[i];
        if (w <= 0) continue;
        b.VLine(U(x), U(12), U(23));
        if (i == 13) {
          b.Text(R(x, 13, w, 9), fCabItem, "ALÍQUOTAS", Align::Center);
          b.HLine(U(x), U(23), U(w));
          b.VLine(U(xm + 606), U(23), U(12));
          b.Text(R(x, 24, 25, 9), fCabItem, "ICMS", Align::Center);
          b.Text(R(xm + 606, 24, 28, 9), fCabItem, "IPI", Align::Center);
          continue;
        }
        cabeca(x, w, cabs[i].l1, cabs[i].l2);
      }
    });
  }
  r.rows = n.Det.Count();
  struct Linha {
    TTextosItem t;
    std::string codigo, ean, descricao, vtot, vdesc;
    size_t linhasDesc = 1;
  };
  auto linhas = std::make_shared<std::vector<Linha>>();
  const double baseLinha = AlturaLinhaItem(d.Fonte().Nome, d.EspacoEntreProdutos);
  r.onPass = [linhas, &n, &d, totalLiquido](int) {
    linhas->clear();
    for (int i = 0; i < n.Det.Count(); ++i) {
      const auto& p = n.Det.Items(i).Prod;
      Linha l;
      l.t = TextosItem(d, n, i);
      l.codigo = p.cProd;
      l.ean = p.cEAN;
      l.descricao = d.ManterXProd(n, i);
      double desc = d.ManterVDesc(p.vDesc, p.vUnCom, p.qCom);
      // The net value: the discount in the total column and the net in the
      // discount column.
      l.vtot = TextoMoeda(totalLiquido ? desc : double(p.vProd));
      l.vdesc = TextoMoeda(totalLiquido ? double(p.vProd) - desc : desc);
      linhas->push_back(std::move(l));
    }
  };
  auto alturaLinha = [=, &geo](BandCtx& c) {
    const Geo g = geo(c);
    const Linha& l = (*linhas)[c.row];
    size_t nd = TextEngine::Wrap(l.descricao, fItem, U(meio(g) - xDesc - 4)).size();
    size_t nc = TextEngine::Wrap(l.codigo, fItem, U(xEan - 4)).size();
    return std::max(U(baseLinha), TextEngine::LineHeight(fItem) * std::max(nd, nc) + U(2));
  };
  report::Band& item = r.Add(BandKind::Detail, "rlbItens", 0, [=, &d, &geo](BandPainter& b, BandCtx& c) {
    const Geo g = geo(c);
    const double x0 = g.x0, xm = x0 + meio(g) + 1;
    const Linha& l = (*linhas)[c.row];
    const double h = alturaLinha(c);
    // Every second row takes the highlight colour.
    if (d.AlternaCoresProdutos && c.row % 2 == 1) b.Fill({U(x0), 0, U(g.L), h}, d.CorDestaqueProdutos);
    b.VLine(U(x0), 0, h);
    b.Memo({U(x0 + 1), 0, U(xEan - 2), h}, fItem, l.codigo);
    b.VLine(U(x0 + xEan), 0, h);
    if (ean) {
      b.Text({U(x0 + xEan + 1), 0, U(70), h}, fItem, l.ean);
      b.VLine(U(x0 + xDesc), 0, h);
    }
    b.Memo({U(x0 + xDesc + 1), 0, U(meio(g) - xDesc - 2), h}, fItem, l.descricao);
    std::string vals[] = {l.t.ncm, l.t.cst, l.t.cfop, l.t.un, l.t.qtd, l.t.vun, l.vtot, l.vdesc,
                          l.t.bc, l.t.vicms, l.t.vbcst, l.t.vicmsst, l.t.vipi};
    for (size_t i = 0; i + 1 < dir.size(); ++i) {
      double x = xm + dir[i], w = dir[i + 1] - dir[i];
      if (w <= 0) continue;
      b.VLine(U(x), 0, h);
      if (i == 13) {
        b.VLine(U(xm + 606), 0, h);
        b.Text(R(x + 1, 0, 23, 10), fItem, l.t.aicms, Align::Right);
        b.Text(R(xm + 607, 0, 26, 10), fItem, l.t.aipi, Align::Right);
        continue;
      }
      Align a = i <= 2 ? Align::Center : i == 3 ? Align::Left : Align::Right;
      b.Memo({U(x + 1), 0, U(w - 2), h}, fItem, vals[i], a);
    }
    b.VLine(U(x0 + g.L), 0, h);
    b.HLine(U(x0), h, U(g.L), 0.1);
  });
  item.height = alturaLinha;
  report::Band& info = r.Add(BandKind::Detail, "RLBandInfAd", 0, [=, &geo](BandPainter& b, BandCtx& c) {
    const Geo g = geo(c);
    const Linha& l = (*linhas)[c.row];
    double h = b.Memo(R(g.x0 + 4, 1, std::min(993.0, g.L - 4), 12), fItem, l.t.infAd);
    b.VLine(U(g.x0), 0, h + U(3));
    b.VLine(U(g.x0 + g.L), 0, h + U(3));
    b.HLine(U(g.x0), h + U(3), U(g.L), 0.1);
  });
  info.beforePrint = [linhas, &d](BandCtx& c) {
    return d.ExibeInforAdicProduto == infSeparadamente && !(*linhas)[c.row].t.infAd.empty();
  };
  info.height = [=, &geo](BandCtx& c) {
    const Geo g = geo(c);
    return TextEngine::Wrap((*linhas)[c.row].t.infAd, fItem, U(std::min(993.0, g.L - 4))).size() *
               TextEngine::LineHeight(fItem) +
           U(3);
  };

  // ---- Continuation of the complementary information --------------------------------------------
  if (!E.continuacao.empty()) {
    r.bands.push_back(BandaTextoContinuo(
        "rlbContinuacaoInformacoesComplementares", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES",
        Font{"Arial", 7, true}, E.continuacao, Font{"Times New Roman", 8},
        [geo](const BandCtx& c) {
          const Geo g = geo(c);
          return Faixa{g.x0, g.L};
        },
        [&d](const BandCtx& c) { return !d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && c.page == 1; }));
  }

  // ---- ISSQN and additional data (page 1, at the bottom) ------------------------------------------
  const auto& iss = n.Total.ISSQNtot;
  const bool issqn =
      d.ExibeDadosISSQN || (double(iss.vServ) + double(iss.vBC) + double(iss.vISS) > 0 && !emi.IM.empty());
  if (issqn) {
    r.Add(BandKind::Footer, "rlbISSQN", U(H + 1 + 2), [&, H](BandPainter& b, BandCtx& c) {
      const auto [x0, L] = geo(c);
      caixa(b, x0, 1, L, H);
      titulo(b, x0, 1, H, "ISSQN");
      linha(b, x0 + kFaixa, 1, x0 + L, H,
            {{"INSCRIÇÃO MUNICIPAL", emi.IM, 241},
             {"VALOR TOTAL DOS SERVIÇOS", TextoMoeda(iss.vServ), 241, Align::Right},
             {"BASE DE CÁLCULO DO ISSQN", TextoMoeda(iss.vBC), 242, Align::Right},
             {"VALOR DO ISSQN", TextoMoeda(iss.vISS), 0, Align::Right}});
    }).beforePrint = primeira;
  }
  const Font fInf = FonteInformacoes();
  const double caixaAd = AlturaDadosAdicionais(112);
  r.Add(BandKind::Footer, "rlbDadosAdicionais", U(caixaAd + 12), [&, caixaAd, fInf](BandPainter& b, BandCtx& c) {
    const auto [x0, L] = geo(c);
    caixa(b, x0, 0, L, caixaAd);
    titulo(b, x0, 0, caixaAd, "DADOS", d.ExpandirDadosAdicionaisAuto ? "ADIC." : "ADICIONAIS");
    b.VLine(U(x0 + 724), 0, U(caixaAd));
    b.Text(R(x0 + 36, 2, 300, 9), fLegenda, "INFORMAÇÕES COMPLEMENTARES");
    b.Text(R(x0 + 728, 2, 260, 9), fLegenda, "RESERVADO AO FISCO");
    b.Memo(R(x0 + 36, 12, 683, caixaAd - 16), fInf, E.dadosAdicionais);
    b.Memo(R(x0 + 728, 12, L - 732, caixaAd - 16), fInf, n.procNFe.xMsg);
    if (!E.homologacao.empty())
      b.Memo(R(x0 + 40, caixaAd / 2 - 18, 680, 40), Font{"Arial", 14, true}, E.homologacao, Align::Center,
             kCinzaMarca);
    if (!d.Usuario.empty())
      b.Text(R(x0, caixaAd + 1, 600, 11), fonte(6),
             "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + d.Usuario);
    if (!d.Sistema.empty()) b.Text(R(x0 + L - 400, caixaAd + 1, 400, 11), fonte(6), d.Sistema, Align::Right);
  }).beforePrint = primeira;

  // The stub panel and the watermark go over each finished page.
  auto marca = FMarcaDagua;
  r.overlay = [marca, desenharCanhoto, &r, &geo](report::Page& page, BandCtx& c) {
    desenharCanhoto(page, c);
    if (!marca) return;
    const Geo g = geo(c);
    report::ImageOp op;
    // Centred on the item band; from page 2 on at 300 from the page's top.
    const double topo = c.page > 1 ? U(300) : page.height / 2 - U(234) / 2;
    const int esquerda = static_cast<int>(g.x0) + static_cast<int>(g.L) / 2 - 336 / 2;
    op.rect = {r.margins.left + U(esquerda), topo, U(336), U(234)};
    op.image = marca;
    page.ops.insert(page.ops.begin(), op);
  };
  return r.Build();
}

}  // namespace quinvo::prints
