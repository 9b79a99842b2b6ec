// The quote, order and voucher prints without the program: the texts, the
// fill of each routine, and the layouts written as PDF files of the
// program's own tree.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <variant>

#include "platform/os/paths.h"
#include "platform/report/sinks.h"
#include "platform/report/text_engine.h"
#include "platform/report/testing/pdf_tools.h"
#include "sales/common/customization.h"
#include "sales/prints/edition_prints.h"
#include "sales/prints/order_layouts.h"
#include "sales/prints/receipt_coupon.h"
#include "sales/prints/sale_files.h"
#include "sales/prints/sale_prints.h"
#include "sales/prints/service_orders.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {
namespace {

namespace fs = std::filesystem;

// Field numbers are 1-based, so {23, "1"} lands in f[22]. Fields not named stay empty but keep
// their place. The index is unchecked, so a number must lie between 1 and kCamposCustomizacao, and
// of two pairs with one number the later wins.
std::string Ajustes(std::initializer_list<std::pair<int, std::string>> campos) {
  std::vector<std::string> f(vendas::kCamposCustomizacao);
  for (const auto& [n, v] : campos) f[static_cast<size_t>(n - 1)] = v;
  std::string s;
  // The bar goes before a field except the first, so the text has one bar fewer than fields and
  // ends without one.
  for (size_t i = 0; i < f.size(); ++i) s += (i ? "|" : "") + f[i];
  return s;
}

// Fields are told apart by position alone: 18 of them, with empty ones held open by double bars.
// The enlarged-logo test counts on that number when it appends more bars, so a field added here
// moves its setting.
const char* kEmpresa =
    "1|QUINVO COMERCIO LTDA|QUINVO|12.345.678/0001-90|123456789|||SP||CAMPINAS||RUA DAS FLORES|100||CENTRO|13000-000|"
    "19|3333-4444";

// Serves both as the root the tests hand to paths::SetRoot and as the folder they write to
// directly.
fs::path Saida() { return report::testing::TestOutput("sale-prints"); }

// The tests' common starting point: a ticked order with one item and filled print details. A test
// changes its own copy, so a new value here can shift expected texts in many of them.
EntradaPedido Entrada() {
  EntradaPedido e;
  e.TextoEmpresa = kEmpresa;
  // Settings 48 and 49 are the colours of the new layouts. Setting 48 has to be filled, because an
  // empty one makes the new portrait and simplified fills throw.
  e.TextoCustomizacao = Ajustes({{23, "1"}, {27, "ORÇAMENTO"}, {28, "PEDIDO DE VENDA"}, {29, "VALE"},
                                 {48, "clYellow"}, {49, "clBlack"}, {12, "Sim"}});
  e.pedido = true;
  // The sale number and the order number differ on purpose, so a printed 1234 or 77 tells which of
  // the two a layout picked.
  e.NumeroVendaAtual = 1234;
  e.NumeroPedOS = 77;
  e.DataEmissao = "02/05/2025";
  e.cliente = {"7", "J. Silva & Cia Ltda", "11.222.333/0001-44", "ISENTO", "RUA B", "20", "", "VILA", "SOROCABA",
               "SP", "18000-000", "15", "3222-1111", "", "", ""};
  ItemPedido i;
  i.CodGrupo = "G";
  i.CodProduto = "P1";
  i.Descricao = "PARAFUSO SEXTAVADO";
  i.Unidade = "UN";
  i.Quantidade = 10;
  i.ValorUnitItem = 1.5;
  i.ValorTotalItem = 15;
  i.ValorIPIVenda = 1;
  i.ValorICMSVenda = 2;
  // Long enough to break over several lines: the new portrait layout cuts 130 characters into 55,
  // 55 and 20.
  i.infAdProd = std::string(130, 'x');
  e.itens = {i};
  e.TotalGeralVenda = 15;
  e.TotalIPIVenda = 1;
  e.TotalICMSVenda = 2;
  e.detalhes.existe = true;
  e.detalhes.PrazoEntrega = "10 DIAS";
  // A filled text with a zero amount. The new layouts must leave its line out, which the PDF test
  // checks by looking for the caption.
  e.detalhes.FatMinimo = "0,00";
  e.detalhes.FormaPagto = "30/60";
  e.detalhes.Transportadora = "RETIRA";
  e.detalhes.Vendedor = "ANA";
  return e;
}

// Ends each line with a line feed, the last one too, so a search for "Transporte: \n" proves that
// nothing follows the caption on that line.
std::string Todo(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "\n";
  return s;
}

TEST(OrderTexts, MasksRetentionsFreightAndColours) {
  // Zero decimals still give a mask with one decimal place.
  EXPECT_EQ(MascaraDecimais(0), "###,##0.0");
  EXPECT_EQ(MascaraDecimais(3), "###,##0.000");
  EXPECT_EQ(Fmt(1234.5, 2), "1.234,50");
  DetalhesImpressao d;
  d.AliquotaISS = "5";
  d.TotalISS = "50";
  d.AliquotaINSS = "11";
  d.TotalINSS = "110";
  // The ISS rate is printed as typed, "5%", while the INSS rate goes through two decimals,
  // "11,00%". Both amounts take the decimals passed in.
  EXPECT_EQ(Retencoes(d, 2, true), "ISS 5% R$ 50,00 | INSS 11,00% R$ 110,00");
  // The fourth argument is a heading put in front of the text as it is, so the caller supplies its
  // "\r".
  EXPECT_EQ(Retencoes(d, 2, false, "Retenções\r"), "Retenções\rISS 5% R$ 50,00 | INSS 11,00% R$ 110,00");
  // The third argument picks the reader of the amounts: strict lets "abc" fail the print, lenient
  // turns it into 0,00.
  d.TotalINSS = "abc";
  EXPECT_THROW(Retencoes(d, 2, true), std::exception);  // the current portrait print fails
  EXPECT_EQ(Retencoes(d, 2, false), "ISS 5% R$ 50,00 | INSS 11,00% R$ 0,00");
  d.TotalINSS = "";  // the current portrait reads strictly: an empty amount is no number either
  EXPECT_THROW(Retencoes(d, 2, true, {}, true), std::exception);
  EXPECT_EQ(Retencoes(d, 2, false), "ISS 5% R$ 50,00 | INSS 11,00% R$ 0,00");
  // An empty rate drops its whole part together with the " | " before it, whatever the amount
  // holds.
  d.AliquotaINSS.clear();
  EXPECT_EQ(Retencoes(d, 2, true), "ISS 5% R$ 50,00");
  // TotalISS is still "50" here, so the empty result shows that the rate decides whether a part is
  // printed, not the amount.
  d.AliquotaISS.clear();
  EXPECT_EQ(Retencoes(d, 2, true), "");
  // Letters and digits are both accepted: "D" and "1" give the same text, as do "S" and "9". A
  // code with no entry, such as "X" or "5", gives an empty text and not an error.
  struct {
    const char* c;
    const char* t;
  } frete[] = {{"D", "1-DEST/REMET"}, {"1", "1-DEST/REMET"}, {"E", "0-REMETENTE"}, {"S", "9-SEM FRETE"},
               {"9", "9-SEM FRETE"},  {"P", "4-PRÓPRIO CONTA DEST"}, {"X", ""}, {"5", ""}};
  for (const auto& f : frete) EXPECT_EQ(FretePorContaTexto(f.c), f.t) << f.c;
  EXPECT_EQ(CorConfigurada("clYellow"), report::Rgb{0xFFFF00});
  EXPECT_EQ(CorConfigurada("255"), report::Rgb{0xFF0000});  // blue-green-red: 255 is red
  // Hexadecimal with the bytes in the order blue, green, red: blue 00, green FF and red FF make
  // yellow, 0xFFFF00 once turned round.
  EXPECT_EQ(CorConfigurada("$00FFFF"), report::Rgb{0xFFFF00});
  // An empty text and an unknown name both give no colour, so the caller has to decide what
  // happens then.
  EXPECT_FALSE(CorConfigurada("").has_value());
  EXPECT_FALSE(CorConfigurada("amarelo").has_value());
}

// Typed amounts: a "." is taken only between thousands groups; any other
// text is no number (0 in the lenient cells, a failed print in the strict ones).
TEST(OrderTexts, TypedAmountsReadTheirThousandsDotsOnly) {
  struct Caso {
    const char* texto;
    std::optional<double> valor;  // none: no number
  };
  // The first group may have one to three digits and those after it exactly three: "1234.567"
  // fails on its first group and "1.234.56" on its last. Blanks around the number are accepted,
  // dots may be left out altogether, and an empty text counts as 0 for both readers.
  const Caso casos[] = {
      {"1.234,50", 1234.5}, {"1.234.567", 1234567}, {"12.345.678,9", 12345678.9}, {"-1.234,5", -1234.5},
      {" 15,5 ", 15.5},     {"1234,50", 1234.5},    {"", 0},                      {"1.5", std::nullopt},
      {"1.2.3", std::nullopt}, {"1.2345", std::nullopt}, {"1234.567", std::nullopt}, {"1.234.56", std::nullopt},
      {".5", std::nullopt},  {"1.", std::nullopt},   {"abc", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    // The lenient reader gives 0 where the strict one throws, so one table with an optional value
    // serves both.
    EXPECT_DOUBLE_EQ(NumeroLeniente(c.texto), c.valor.value_or(0));
    if (c.valor) EXPECT_DOUBLE_EQ(NumeroEstrito(c.texto), *c.valor);
    else EXPECT_THROW(NumeroEstrito(c.texto), std::runtime_error);
    // The retentions of the current portrait read the amounts strictly, the others leniently.
    DetalhesImpressao d;
    // The rate must be filled, or the ISS part would be left out and the amount not show up in the
    // result.
    d.AliquotaISS = "5";
    d.TotalISS = c.texto;
    // The empty text is held out of both branches: NumeroEstrito reads it as 0, but with the last
    // argument true Retencoes throws on it, as the test above shows.
    if (c.valor && !std::string(c.texto).empty())
      EXPECT_EQ(Retencoes(d, 2, true, {}, true), "ISS 5% R$ " + Fmt(*c.valor, 2));
    else if (!c.valor)
      EXPECT_THROW(Retencoes(d, 2, true, {}, true), std::exception);
    // Leniently read, the retention is printed for each text of the table, with 0,00 standing in
    // for what is no number.
    EXPECT_EQ(Retencoes(d, 2, false), "ISS 5% R$ " + Fmt(c.valor.value_or(0), 2));
  }
}

TEST(OrderTexts, AdditionalInformationOfTheNewLayouts) {
  // 130 characters make pieces of 55, 55 and 20 followed by an empty one, and the height is 3: one
  // less than the number of pieces.
  const LinhasInfAd a = InfAdProdRetratoNovo(std::string(130, 'a'));
  ASSERT_EQ(a.linhas.size(), 4u);
  EXPECT_EQ(a.linhas[0].size(), 55u);
  EXPECT_EQ(a.linhas[1].size(), 55u);
  EXPECT_EQ(a.linhas[2].size(), 20u);
  EXPECT_EQ(a.linhas[3], "");
  EXPECT_EQ(a.altura_linhas, 3);
  // 59 characters make 55 and 4 with no empty piece after them. The height is again one less than
  // the pieces, so there is room for the first piece alone.
  const LinhasInfAd b = InfAdProdRetratoNovo(std::string(59, 'b'));
  ASSERT_EQ(b.linhas.size(), 2u);
  EXPECT_EQ(b.linhas[1].size(), 4u);
  EXPECT_EQ(b.altura_linhas, 1);
  // Twenty times eight characters are 160, which wrap into two lines of at most 80. With "LOTE 1"
  // before them and the run of z after them that gives the four lines expected below.
  std::string longa;
  for (int i = 0; i < 20; ++i) longa += "palavra ";
  const std::vector<std::string> c = InfAdProdPaisagemNovo("LOTE 1; " + longa + ";" + std::string(90, 'z'));
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], "LOTE 1");
  EXPECT_LE(c[1].size(), 80u);
  EXPECT_EQ(c[3].size(), 90u);  // a single long word stays whole
  // Blanks at the ends of a piece are trimmed, while the double blank inside it stays.
  EXPECT_EQ(InfAdProdPaisagemNovo(" LOTE  A ;B"), (std::vector<std::string>{"LOTE  A", "B"}));  // blanks as typed
}

TEST(OrderTexts, ConditionsOfTheNewLayoutsLeaveOutZeroAmounts) {
  DetalhesImpressao d;
  d.PrazoEntrega = "10 DIAS";
  // "0,00" and a text of blanks count as not filled: neither the minimum invoice, the extra
  // expenses nor the gross weight shows up in the two results below.
  d.FatMinimo = "0,00";
  d.Observacoes = "ENTREGAR CEDO";
  d.DespesasAcessorias = "0,00";
  d.PesoBruto = "  ";
  d.Transportadora = "RETIRA";
  // The left column puts "\r" between its lines and none at the end, whereas the right one ends
  // its line with "\r". Code that joins or compares the two has to allow for that.
  EXPECT_EQ(CondicoesNovoEsquerda(d), "Prazo de Entrega TOTAL: 10 DIAS\rObservações: ENTREGAR CEDO");
  EXPECT_EQ(CondicoesNovoDireita(d, 2), "Transportadora: RETIRA\r");
}

TEST(OrderTexts, FileNamesOfTheTickedKinds) {
  // The client's name loses its dot and blanks and is cut short, which leaves "JSilva&Ci", while
  // the "&" stays. "ACME" below is short enough to remain whole.
  EXPECT_EQ(ArquivoPDFDocumento(TipoDocumento::Vale, "J. Silva & Cia Ltda", "1234"),
            "C:\\Quinvo\\PDF\\VL_VD\\Vale_JSilva&Ci_1234.pdf");
  // One file per ticked kind, in the order quote, order, voucher.
  EntradaPedido e;
  e.cliente.Nome = "ACME";
  e.vale = e.orcamento = true;
  EXPECT_EQ(ArquivosPDFPedido(e, "9"), (std::vector<std::string>{"C:\\Quinvo\\PDF\\ORC_VD\\Orçamento_ACME_9.pdf",
                                                                "C:\\Quinvo\\PDF\\VL_VD\\Vale_ACME_9.pdf"}));
  EXPECT_EQ(ArquivoPDFCertificado("ACME", 2, 50), "C:\\Quinvo\\PDF\\Certificado\\Certificado_ACME_2_50.pdf");
}

TEST(OrderPrints, NumbersOfTheCurrentAndNewLayouts) {
  // Setting 23 chooses the number of an order: "1" takes NumeroPedOS, "2" the sale number. With
  // "1" and an order number of 0 the current layout prints "0", but the new one falls back to
  // 1234. A quote in the new layout shows the sale number even under "1".
  struct Caso {
    const char* contador;
    int pedos;
    bool pedido;
    RotinaPedido r;
    const char* numero;
  } casos[] = {
      {"2", 77, true, RotinaPedido::Retrato, "1234"},       {"1", 77, true, RotinaPedido::Retrato, "77"},
      {"1", 0, true, RotinaPedido::Retrato, "0"},           {"1", 77, true, RotinaPedido::RetratoNovo, "Número Pedido: 77"},
      {"1", 0, true, RotinaPedido::RetratoNovo, "Número Pedido: 1234"},
      {"1", 77, false, RotinaPedido::RetratoNovo, "Número Orçamento: 1234"},
      {"2", 77, true, RotinaPedido::RetratoNovo, "Número Pedido: 1234"},
  };
  for (const Caso& c : casos) {
    EntradaPedido e = Entrada();
    // Replaces the settings as a whole, so the two colours must be given again for the new layouts
    // to be filled.
    e.TextoCustomizacao = Ajustes({{23, c.contador}, {48, "clYellow"}, {49, "clBlack"}});
    e.NumeroPedOS = c.pedos;
    e.pedido = c.pedido;
    // One kind is ticked per case, because the caption of the number line follows the kind.
    e.orcamento = !c.pedido;
    const PedidoImpresso p = PreenchePedido(e, c.r);
    // New layouts carry caption and number together in linha_numero, current ones the bare number
    // in numero. Looking at the wrong member would compare something the routine does not print
    // there.
    EXPECT_EQ(RotinaNova(c.r) ? p.linha_numero : p.numero, c.numero) << c.contador << c.pedos;
  }
  // A null stored number prints as it reads: nothing.
  EntradaPedido e = Entrada();
  // Null is not the same as 0 in the current layout: 0 prints "0" and null prints nothing. The new
  // layout falls back to the sale number for both.
  e.NumeroPedOS.reset();
  EXPECT_EQ(PreenchePedido(e, RotinaPedido::Retrato).numero, "");
  EXPECT_EQ(PreenchePedido(e, RotinaPedido::RetratoNovo).linha_numero, "Número Pedido: 1234");
}

// The seller as typed after its caption; only the test of emptiness trims.
TEST(OrderPrints, TheSellerLineOfTheNewLayouts) {
  EntradaPedido e = Entrada();
  e.detalhes.Vendedor = " ANA ";
  // The two blanks in the result are the caption's own and the one typed before the name.
  EXPECT_EQ(PreenchePedido(e, RotinaPedido::RetratoNovo).vendedor, "Vendedor(a):  ANA ");
  e.detalhes.Vendedor = "   ";
  EXPECT_EQ(PreenchePedido(e, RotinaPedido::PaisagemNovo).vendedor, "");
  e.detalhes.Vendedor = "ANA";
  // The new simplified layout leaves the seller out even when a name is filled in.
  EXPECT_EQ(PreenchePedido(e, RotinaPedido::SimplificadoNovo).vendedor, "");
}

// The texts a drawn document holds, with where each is drawn.
struct TextoDesenhado {
  std::string texto;
  report::RectMm r;
};
// Breaks the text operations up into single lines: line l sits l line heights below the top of its
// operation. The page is not kept, so positions from different pages must not be compared.
std::vector<TextoDesenhado> Textos(const report::Document& d) {
  std::vector<TextoDesenhado> out;
  for (const report::Page& p : d.pages)
    for (const auto& op : p.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (size_t l = 0; l < t->lines.size(); ++l)
          out.push_back({t->lines[l], {t->rect.x, t->rect.y + t->lineHeight * static_cast<double>(l), t->rect.w,
                                       t->lineHeight}});
  return out;
}

// The item band: a long description runs over as many lines as it takes,
// each inside its column, and the additional information sits under its
// last line; in the new portrait layout the information box is n + 1 lines
// high, so the (n + 2)th piece is not printed.
TEST(OrderPrints, LongDescriptionsStretchTheItemBand) {
  // 8 characters, twelve times 18 and 4 more make 228, enough to wrap in the layouts listed below.
  // The closing "FIM" shows whether the end of the text got printed.
  std::string descricao = "PARAFUSO";
  for (int i = 0; i < 12; ++i) descricao += " SEXTAVADO ZINCADO";
  descricao += " FIM";
  const struct {
    RotinaPedido r;
    std::string inf;
    size_t linhas_inf;  // pieces of the information drawn
  } casos[] = {
      {RotinaPedido::Retrato, "LOTE 7", 1},
      {RotinaPedido::Paisagem, "LOTE 7", 1},
      {RotinaPedido::RetratoNovo, std::string(59, 'b'), 1},   // 55 and 4 characters, one line high
      {RotinaPedido::RetratoNovo, std::string(130, 'b'), 3},  // 55, 55, 20 and an empty piece, three high
  };
  for (const auto& c : casos) {
    EntradaPedido e = Entrada();
    e.itens[0].Descricao = descricao;
    e.itens[0].infAdProd = c.inf;
    const std::vector<TextoDesenhado> t = Textos(MontaPedido(PreenchePedido(e, c.r)));
    std::vector<TextoDesenhado> desc, inf;
    for (const TextoDesenhado& x : t) {
      // An empty text holds no character other than 'b', so without this line it would pass the
      // test for the additional information and spoil its count.
      if (x.texto.empty()) continue;
      // A wrapped line can begin with any of these words. The search in the full description below
      // then keeps out other texts that merely start alike.
      const bool palavra = x.texto.starts_with("PARAFUSO") || x.texto.starts_with("SEXTAVADO") ||
                           x.texto.starts_with("ZINCADO") || x.texto == "FIM";
      if (palavra && descricao.find(x.texto) != std::string::npos) desc.push_back(x);
      else if (x.texto == c.inf || x.texto.find_first_not_of('b') == std::string::npos) inf.push_back(x);
    }
    ASSERT_GT(desc.size(), 1u) << static_cast<int>(c.r);
    // The lines joined by single blanks must give the description back exactly, which fails if the
    // wrapping loses, repeats or splits a word.
    std::string junto;
    for (size_t i = 0; i < desc.size(); ++i) {
      junto += (i ? " " : "") + desc[i].texto;
      if (i) EXPECT_GT(desc[i].r.y, desc[i - 1].r.y) << static_cast<int>(c.r);
    }
    EXPECT_EQ(junto, descricao) << static_cast<int>(c.r);
    // For 59 characters this is 1: the second piece, of 4 characters, lies outside the box and is
    // not drawn.
    ASSERT_EQ(inf.size(), c.linhas_inf) << static_cast<int>(c.r);
    // Measured against the last line of the description, so a band that reserved one line alone
    // for it would fail here.
    EXPECT_GT(inf[0].r.y, desc.back().r.y) << static_cast<int>(c.r);
    if (c.r == RotinaPedido::RetratoNovo) EXPECT_EQ(inf[0].texto.size(), 55u);
  }
}

// The current portrait's observations: the box under "OBSERVAÇÕES" grows with
// their lines (the order number's box beside it as well), and lines beyond the
// page go on at the top of the next one; nothing is drawn past the margin.
TEST(OrderPrints, LongObservationsGrowTheConditionsBand) {
  // Three sizes for three behaviours: 3 lines fit the designed box, 20 make it grow on the first
  // page, and 150 run over the page end.
  for (int n : {3, 20, 150}) {
    SCOPED_TRACE(n);
    EntradaPedido e = Entrada();
    e.detalhes.NumPedidoCli = "PC-991";
    // "\r" separates the lines and none stands before the first. The running number in each line
    // lets the checks below notice a lost or repeated one.
    for (int i = 1; i <= n; ++i) e.detalhes.Observacoes += (i > 1 ? "\r" : "") + ("OBS LINHA " + std::to_string(i));
    const report::Document d = MontaPedido(PreenchePedido(e, RotinaPedido::Retrato));
    int vistas = 0, ultima_pagina = 0;
    double caixa_obs = 0, caixa_pedido = 0;
    for (size_t pg = 0; pg < d.pages.size(); ++pg) {
      const report::Page& pagina = d.pages[pg];
      // The lower limit is the page height less a margin of 10 mm, with 0.01 mm allowed for
      // rounding.
      const double fim = pagina.height - 10 + 0.01;
      // The frames are gathered in a pass of their own, because the check of the text lines needs
      // the whole page's frames, in whatever order frames and texts were drawn.
      std::vector<report::RectMm> molduras;
      for (const auto& op : pagina.ops)
        if (const auto* r = std::get_if<report::RectOp>(&op)) {
          EXPECT_LE(r->rect.y + r->rect.h, fim) << "page " << pg + 1;
          if (!r->filled) molduras.push_back(r->rect);
        }
      // Starts anew on each page, since the lines go on at the top and their positions begin small
      // again.
      double y_anterior = -1;
      for (const auto& op : pagina.ops) {
        const auto* t = std::get_if<report::TextOp>(&op);
        if (!t) continue;
        for (size_t l = 0; l < t->lines.size(); ++l) {
          const double y = t->rect.y + t->lineHeight * static_cast<double>(l);
          EXPECT_LE(y + t->lineHeight, fim) << t->lines[l] << " page " << pg + 1;
          if (!t->lines[l].starts_with("OBS LINHA ")) continue;
          // The counter runs on across the pages, so the lines must come in order without a gap:
          // the first one on the second page has to carry the number after the last one on the
          // first.
          EXPECT_EQ(t->lines[l], "OBS LINHA " + std::to_string(++vistas));
          EXPECT_GT(y, y_anterior);
          y_anterior = y;
          ultima_pagina = static_cast<int>(pg);
          // Inside a frame of the left column.
          EXPECT_TRUE(std::any_of(molduras.begin(), molduras.end(), [&](const report::RectMm& m) {
            return m.x <= t->rect.x && m.y <= y && y + t->lineHeight <= m.y + m.h + 0.01 && m.w < 100;
          })) << t->lines[l];
        }
      }
      if (pg == 0) {
        // The two boxes of the first page: the frames starting at the captions' row.
        for (const TextoDesenhado& x : Textos(report::Document{{pagina}, {}})) {
          if (x.texto != "OBSERVAÇÕES" && x.texto != "N° PEDIDO") continue;
          // A box is recognised by its caption, which stands 1 mm to the right of and 0.3 mm below
          // the corner of its frame. If the layout moves the captions, these offsets have to
          // follow.
          for (const report::RectMm& m : molduras)
            if (std::abs(m.y - (x.r.y - 0.3)) < 0.01 && std::abs(m.x - (x.r.x - 1)) < 0.01)
              (x.texto == "OBSERVAÇÕES" ? caixa_obs : caixa_pedido) = m.h;
        }
      }
    }
    EXPECT_EQ(vistas, n);
    // The order number's box has one short text but must grow by the same amount as the
    // observations beside it.
    EXPECT_EQ(caixa_pedido, caixa_obs);
    const std::vector<TextoDesenhado> t = Textos(d);
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const TextoDesenhado& x) { return x.texto == "PC-991"; }));
    if (n == 3) {
      EXPECT_DOUBLE_EQ(caixa_obs, 34);  // the designed box
      EXPECT_EQ(ultima_pagina, 0);
    } else if (n == 20) {
      // A lower bound: the box must at least hold 20 lines of its font, however much its caption
      // adds.
      EXPECT_GT(caixa_obs, 20 * report::TextEngine::LineHeight(report::Font{"Tahoma", 8}) - 0.01);
      EXPECT_EQ(ultima_pagina, 0);
    } else {
      EXPECT_GE(ultima_pagina, 1);  // went on over the next page
    }
  }
}

// The new landscape layout: the totals above the bank details, both at the
// right of the supply conditions.
TEST(OrderPrints, TheNewLandscapeTotalsStandAboveTheBankDetails) {
  EntradaPedido e = Entrada();
  // The colours are given as numbers because the new landscape print takes no names. The ";" in
  // setting 39 breaks the bank details into lines, so "CC 5678-9" can be looked up as a text of
  // its own.
  e.TextoCustomizacao = Ajustes({{23, "1"}, {48, "65535"}, {49, "0"}, {39, "BANCO 001;AG 1234;CC 5678-9"}});
  const std::vector<TextoDesenhado> t = Textos(MontaPedido(PreenchePedido(e, RotinaPedido::PaisagemNovo)));
  // Returns the first text that starts with the prefix. A miss is recorded as a failure and an
  // empty entry returned, so the other comparisons still run.
  auto acha = [&t](const std::string& prefixo) {
    for (const TextoDesenhado& x : t)
      if (x.texto.starts_with(prefixo)) return x;
    ADD_FAILURE() << prefixo;
    return TextoDesenhado{};
  };
  const TextoDesenhado total = acha("Total Geral: R$ "), banco = acha("Dados Bancários"), conta = acha("CC 5678-9"),
                       cond = acha("Condições de Fornecimento");
  // Positions grow downwards, so the larger y is the lower text.
  EXPECT_GT(banco.r.y, total.r.y);
  EXPECT_GT(conta.r.y, banco.r.y);
  // Compared with the right edge of the conditions' text, with 1 mm of tolerance.
  EXPECT_GT(banco.r.x, cond.r.Right() - 1);
}

// The print-details dialog's preview is the new layout itself with the
// sample data: the portrait one with the number and date placeholders, the
// landscape one with the headings only; the bank data and the closing blocks
// as typed, ";" breaking the lines, and no closing band when every block is
// empty. The registered slot shows it in the shared preview.
TEST(OrderPrints, ThePrintDetailsPreviewIsTheNewLayoutWithTheSampleData) {
  vendas::PreviaImpressaoNova v;
  v.texto_empresa = kEmpresa;
  v.dados_bancarios = "BANCO 001;AG 1234";
  // One filled block among four is enough to bring out the heading "Considerações Finais".
  v.blocos = {{"", ""}, {"Garantia", "12 meses;balcão"}, {"", ""}, {"", ""}};
  v.cor_fundo = 0x123456;
  v.cor_letras = 0x000080;
  // Three, four and one decimals: different for each column, so a mask used in the wrong column
  // shows in the printed number.
  v.mascara_qtde = "###,##0.000";
  v.mascara_unit = "###,##0.0000";
  v.mascara_total = "###,##0.0";
  auto textos = [](const PedidoImpresso& p) {
    std::vector<std::string> out;
    for (const TextoDesenhado& x : Textos(MontaPedido(p))) out.push_back(x.texto);
    return out;
  };
  auto tem = [](const std::vector<std::string>& t, const std::string& x) {
    return std::find(t.begin(), t.end(), x) != t.end();
  };
  const PedidoImpresso retrato = PreviaPedidoNovo(v);
  EXPECT_EQ(retrato.rotina, RotinaPedido::RetratoNovo);
  EXPECT_EQ(retrato.cor_barra, std::optional<report::Rgb>(0x123456));
  const std::vector<std::string> r = textos(retrato);
  for (const char* x : {"Número Orçamento: 99999", "Emissão Orçamento: 99/99/9999", "Cliente Teste Ltda",
                        "Total Geral: R$ 0,00", "Dados Bancários", "Considerações Finais", "Garantia"})
    EXPECT_TRUE(tem(r, x)) << x;
  // The item columns of both layouts take the masks the dialog set.
  auto com_item = [](PedidoImpresso p) {
    ItemImpresso i;
    i.descricao = "AMOSTRA";
    // With the masks above, 1234.5 prints as "1.234,500", 2.25 as "2,2500" and their product
    // 2777.625 as "2.777,6".
    i.quantidade = 1234.5;
    i.valor_unit = 2.25;
    i.valor_total = 2777.625;
    p.itens.push_back(i);
    return p;
  };
  for (const char* x : {"1.234,500", "2,2500", "2.777,6"}) EXPECT_TRUE(tem(textos(com_item(retrato)), x)) << x;
  // Just the orientation changes. Bank data, blocks and masks stay, so both layouts are checked
  // against the same input.
  v.paisagem = true;
  const PedidoImpresso paisagem = PreviaPedidoNovo(v);
  EXPECT_EQ(paisagem.rotina, RotinaPedido::PaisagemNovo);
  for (const char* x : {"1.234,500", "2,2500", "2.777,6"}) EXPECT_TRUE(tem(textos(com_item(paisagem)), x)) << x;
  const std::vector<std::string> l = textos(paisagem);
  // The caption is there with its trailing blank and no number. The next check makes sure the
  // portrait's placeholder did not slip in.
  EXPECT_TRUE(tem(l, "Número Orçamento: "));
  EXPECT_FALSE(tem(l, "Número Orçamento: 99999"));
  // A block with a title but no text counts as empty, so "Garantia" alone does not bring the
  // closing band back.
  v.blocos = {{"Garantia", ""}, {"", ""}, {"", ""}, {"", ""}};
  v.dados_bancarios.clear();
  const std::vector<std::string> vazio = textos(PreviaPedidoNovo(v));
  EXPECT_FALSE(tem(vazio, "Considerações Finais"));
  EXPECT_FALSE(tem(vazio, "Dados Bancários"));
  EXPECT_TRUE(PreviaPedidoNovo(v).consideracoes.empty());
  // The test registers nothing itself, so the slot must already be filled by the code it is linked
  // with.
  ASSERT_TRUE(vendas::Slots().MostrarPreviaImpressaoNova);
}

TEST(OrderPrints, VoucherTotalsComeFromTheMatchingWorkLines) {
  EntradaPedido e = Entrada();
  e.pedido = false;
  e.vale = true;
  ItemPedido v = e.itens[0];
  // Differs from the 15 of the work line, so the total tells which row it was taken from.
  v.ValorTotalItem = 9;
  ItemPedido sem_par = v;
  // With this code the row matches no work line. It is listed in the band but must not be added to
  // the totals, or they would read 18,00, 2,00 and 4,00.
  sem_par.CodProduto = "OUTRO";
  e.itens_vale = {v, sem_par};
  const PedidoImpresso p = PreenchePedido(e, RotinaPedido::Retrato);
  ASSERT_EQ(p.itens.size(), 2u);  // the band lists the voucher rows
  EXPECT_EQ(p.totais[0], "0,00");
  EXPECT_EQ(p.totais[1], "1,00");
  EXPECT_EQ(p.totais[2], "2,00");
  // 9,00 is the amount of the matching voucher row: neither the work line's 15,00 nor the sum of
  // both rows.
  EXPECT_EQ(p.totais[5], "R$ 9,00");
  EXPECT_EQ(p.titulo, "VALE");
  EXPECT_EQ(p.rotulo_numero, "Número Vale:");
}

TEST(OrderPrints, TheCurrentPortraitFallsBackToTheStoredSale) {
  EntradaPedido e = Entrada();
  // Clears the print details, their existe flag included, so the values expected below must come
  // from the stored sale.
  e.detalhes = {};
  e.gravada.TotalDesc = 3;
  e.gravada.ValorFrete = 12.5;
  e.gravada.tem_comp = true;
  e.gravada.FatMinimo = "100,00";
  e.gravada.tem_transp = true;
  // A carrier code and not a name: what gets printed is the text in transportadora_por_codigo.
  e.gravada.Transporte = "15";
  e.transportadora_por_codigo = "TRANSPORTES RAPIDO";
  e.gravada.FreteConta = "D";
  e.NumeroNFe = "555";
  const PedidoImpresso p = PreenchePedido(e, RotinaPedido::Retrato);
  // Answers "?" for a caption that is not there, so a missing box cannot be taken for one that is
  // present and empty.
  auto cel = [&](const char* c) {
    for (const auto& [k, v] : p.condicoes)
      if (k == c) return v;
    return std::string("?");
  };
  EXPECT_EQ(p.totais[0], "3,00");
  EXPECT_EQ(cel("VALOR DO FRETE"), "12,50");
  EXPECT_EQ(cel("FATURAMENTO MÍNIMO"), "100,00");
  EXPECT_EQ(cel("TRANSPORTE"), "TRANSPORTES RAPIDO");
  EXPECT_EQ(cel("FRETE POR CONTA"), "1-DEST/REMET");
  // The invoice number is printed because the settings from Entrada hold "1" in setting 23. The
  // re-print test below has "2" there and expects the box to stay empty.
  EXPECT_EQ(cel("Nº Nota Fiscal"), "Nº NFe 555");
  EXPECT_EQ(cel("RETENÇÕES"), "");
}

TEST(OrderPrints, ColourSettingsOfTheNewLayouts) {
  EntradaPedido e = Entrada();
  // An empty bar colour is an error for these two routines and not a reason to use a default.
  e.TextoCustomizacao = Ajustes({{48, ""}, {49, "clBlack"}});
  EXPECT_THROW(PreenchePedido(e, RotinaPedido::RetratoNovo), std::exception);
  EXPECT_THROW(PreenchePedido(e, RotinaPedido::SimplificadoNovo), std::exception);
  // The landscape new print keeps its designed colours for names.
  e.TextoCustomizacao = Ajustes({{48, "clRed"}, {49, "clBlack"}});
  EXPECT_FALSE(PreenchePedido(e, RotinaPedido::PaisagemNovo).cor_barra.has_value());
  // As a number the colour is taken: 65535 is 00FFFF in the order blue, green, red, so red and
  // green are full, which makes yellow.
  e.TextoCustomizacao = Ajustes({{48, "65535"}, {49, "0"}});
  EXPECT_EQ(PreenchePedido(e, RotinaPedido::PaisagemNovo).cor_barra, report::Rgb{0xFFFF00});
}

// Every layout as the program writes it, kinds and clients apart.
TEST(OrderPrints, EveryLayoutWrittenAsPdf) {
  // Maps the "C:\\Quinvo\\..." names into the test folder. The root is shared state, so the test
  // puts it back at the end, or later tests would write under it.
  paths::SetRoot(Saida());
  struct Caso {
    RotinaPedido r;
    TipoDocumento tipo;
    const char* cliente;
  } casos[] = {
      {RotinaPedido::Retrato, TipoDocumento::Pedido, "Retrato Atual"},
      {RotinaPedido::Paisagem, TipoDocumento::Pedido, "Paisagem Atual"},
      {RotinaPedido::RetratoNovo, TipoDocumento::Orcamento, "Retrato Novo"},
      {RotinaPedido::PaisagemNovo, TipoDocumento::Vale, "Paisagem Novo"},
      {RotinaPedido::Simplificado, TipoDocumento::Pedido, "Simplificado"},
      {RotinaPedido::SimplificadoNovo, TipoDocumento::Pedido, "Simples Novo"},
  };
  for (const Caso& c : casos) {
    EntradaPedido e = Entrada();
    // The name goes into the file name. Four of the cases are orders with the number 77, so
    // without different names they would overwrite each other.
    e.cliente.Nome = c.cliente;
    e.pedido = c.tipo == TipoDocumento::Pedido;
    e.orcamento = c.tipo == TipoDocumento::Orcamento;
    e.vale = c.tipo == TipoDocumento::Vale;
    // A voucher prints its own rows, so the item must be copied there for the search for its
    // description to succeed.
    if (e.vale) e.itens_vale = e.itens;
    // Settings 40 and 41 are the title and text of the first closing block, and the ";" in the
    // text starts a new line.
    e.TextoCustomizacao = Ajustes({{23, "1"}, {28, "PEDIDO DE VENDA"}, {27, "ORÇAMENTO"}, {29, "VALE"}, {12, "Sim"},
                                   {48, "clYellow"}, {49, "clBlack"}, {39, "BANCO 001;AG 1234;CC 5678-9"},
                                   {40, "Garantia"}, {41, "12 meses;contra defeitos"}});
    e.detalhes.AliquotaISS = "5";
    e.detalhes.TotalISS = "50";
    e.detalhes.AliquotaINSS = "11";
    e.detalhes.TotalINSS = "110";
    const report::Document d = MontaPedido(PreenchePedido(e, c.r));
    const std::string arquivo = ArquivoPDFDocumento(c.tipo, e.cliente.Nome, "77");
    GravaPDF(d, arquivo);
    // Reads the text back from the written file, so the check covers the whole path from the fill
    // through the layout to the PDF.
    const std::string texto = report::testing::PdfText(paths::Resolve(arquivo).string());
    EXPECT_NE(texto.find("PARAFUSO SEXTAVADO"), std::string::npos) << c.cliente;
    // The simplified prints are set apart because they carry no company block and are not checked
    // for totals, bank details or closing blocks.
    const bool nova = RotinaNova(c.r), simples = c.r == RotinaPedido::Simplificado || c.r == RotinaPedido::SimplificadoNovo;
    if (nova && !simples) {
      EXPECT_NE(texto.find("Total Geral: R$ 15,00"), std::string::npos) << c.cliente << texto;
      EXPECT_NE(texto.find("AG 1234"), std::string::npos) << c.cliente;
      EXPECT_NE(texto.find("ISS 5% R$ 50,00 | INSS 11,00% R$ 110,00"), std::string::npos) << c.cliente;
      EXPECT_EQ(texto.find("Faturamento Mínimo: "), std::string::npos) << c.cliente;
      EXPECT_NE(texto.find("contra defeitos"), std::string::npos) << c.cliente;
    }
    if (c.r == RotinaPedido::RetratoNovo) {
      EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(paths::Resolve(arquivo).string()), "Title"),
                "Orçamento de Vendas");
      EXPECT_NE(texto.find("Número Orçamento: 1234"), std::string::npos);
    }
    if (c.r == RotinaPedido::Retrato) {
      EXPECT_NE(texto.find("ISS 5% R$ 50,00 | INSS 11,00% R$ 110,00"), std::string::npos) << texto;
      EXPECT_NE(texto.find("PEDIDO DE VENDA"), std::string::npos);
    }
    if (simples) EXPECT_EQ(texto.find("QUINVO COMERCIO LTDA"), std::string::npos) << c.cliente;
  }
  paths::ResetRoot();
}

// A person's number is captioned "CPF:", a firm's "CNPJ:", both with their
// usual masks whether stored with or without them.
TEST(OrderTexts, DocumentNumbersAreCaptionedByKindAndMasked) {
  // The kind follows from the characters given: 11 digits are a CPF and 14 characters a CNPJ,
  // which may contain letters. An empty number still prints the caption "CNPJ: ".
  const std::pair<const char*, const char*> casos[] = {
      {"12345678909", "CPF: 123.456.789-09"},
      {"123.456.789-09", "CPF: 123.456.789-09"},
      {"12345678000190", "CNPJ: 12.345.678/0001-90"},
      {"12.345.678/0001-90", "CNPJ: 12.345.678/0001-90"},
      {"12ABC34501DE35", "CNPJ: 12.ABC.345/01DE-35"},
      {"", "CNPJ: "},
  };
  for (const auto& [guardado, impresso] : casos) EXPECT_EQ(LinhaDocumento(guardado), impresso) << guardado;
}

// The quote of a person in both layouts: the client's CPF so captioned and
// the company's CNPJ printed as stored in the settings.
TEST(OrderPrints, TheQuoteOfAPersonShowsItsCpfAndTheCompanysCnpjAsStored) {
  paths::SetRoot(Saida());
  for (RotinaPedido r : {RotinaPedido::Retrato, RotinaPedido::RetratoNovo}) {
    EntradaPedido e = Entrada();
    // The company's number is stored without punctuation, so a mask applied by mistake would be
    // visible in the print.
    e.TextoEmpresa = "1|QUINVO COMERCIO LTDA|QUINVO|12345678000190|123456789|||SP||CAMPINAS||RUA DAS FLORES|100||"
                     "CENTRO|13000-000|19|3333-4444";
    e.pedido = false;
    e.orcamento = true;
    // A different name for each layout keeps the second file from replacing the first.
    e.cliente.Nome = RotinaNova(r) ? "Pessoa Nova" : "Pessoa Atual";
    e.cliente.CPF_CNPJ = "12345678909";
    e.cliente.InscEstadual = "";
    const std::string arquivo = ArquivoPDFDocumento(TipoDocumento::Orcamento, e.cliente.Nome, "77");
    GravaPDF(MontaPedido(PreenchePedido(e, r)), arquivo);
    const std::string texto = report::testing::PdfText(paths::Resolve(arquivo).string());
    EXPECT_NE(texto.find("CPF: 123.456.789-09"), std::string::npos) << texto;
    // The person's number must not appear under the firm's caption, neither bare nor masked, hence
    // the two checks.
    EXPECT_EQ(texto.find("CNPJ: 12345678909"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("CNPJ: 123.456"), std::string::npos) << texto;
    EXPECT_NE(texto.find("CNPJ: 12345678000190"), std::string::npos) << texto;
    // The client has a CPF here, so the company's number is the one that could print in this
    // masked form.
    EXPECT_EQ(texto.find("12.345.678/0001-90"), std::string::npos) << texto;
  }
  paths::ResetRoot();
}

// The company block of the current layouts: however long the name and the
// registrations run (their line wraps), the address starts below them.
TEST(OrderPrints, TheCompanyAddressStartsBelowItsNameAndRegistrations) {
  // The second name is long enough to wrap, which pushes the registrations down. The first shows
  // the block without that.
  for (const char* nome : {"QUINVO LTDA", "QUINVO COMERCIO IMPORTACAO E EXPORTACAO DE FERRAGENS E FERRAMENTAS LTDA"}) {
    SCOPED_TRACE(nome);
    EntradaPedido e = Entrada();
    e.TextoEmpresa = std::string("1|") + nome + "|Q|12345678000190|123.456.789.110.112|||SP||CAMPINAS||RUA DAS "
                     "FLORES|100||CENTRO|13000-000|19|3333-4444";
    const report::Document d = MontaPedido(PreenchePedido(e, RotinaPedido::Retrato));
    ASSERT_FALSE(d.pages.empty());
    double fim_nome = 0, inicio_endereco = 0;
    for (const report::DrawOp& op : d.pages[0].ops) {
      const auto* t = std::get_if<report::TextOp>(&op);
      if (!t || t->lines.empty()) continue;
      // Looks for the text within single lines, so a piece broken over two lines would not be
      // found.
      auto tem = [&](const char* trecho) {
        for (const std::string& l : t->lines)
          if (l.find(trecho) != std::string::npos) return true;
        return false;
      };
      // The end is worked out from the number of lines, so lines gained by wrapping count towards
      // it.
      if (tem("CNPJ: 12345678000190")) fim_nome = t->rect.y + t->lines.size() * t->lineHeight;
      if (tem("End.: RUA DAS FLORES")) inicio_endereco = t->rect.y;
    }
    // Zero means the text was not found. Without this stop a missing name would pass the
    // comparison below, as 0 lies above any address.
    ASSERT_GT(fim_nome, 0);
    ASSERT_GT(inicio_endereco, 0);
    EXPECT_LE(fim_nome, inicio_endereco);
  }
}

// The current portrait colours: the full print colours for "RETRATO" or an
// empty format and draws the two rules under "Sem Cores"; the simplified
// print keeps the designed colours whatever the format, whites them under
// "Sem Cores" and draws no rules.
TEST(OrderPrints, PortraitColoursAndTheirRulesFollowTheRoutine) {
  struct Caso {
    RotinaPedido r;
    const char* formato;
    const char* cores;
    bool azul;
  };
  // The order matters: for each routine the coloured case comes first and the colourless one
  // second, and the comparisons at the end use them as index 0 and 1.
  const Caso casos[] = {
      {RotinaPedido::Retrato, "RETRATO", "Com Cores", true},
      {RotinaPedido::Retrato, "", "Sem Cores", false},
      {RotinaPedido::Simplificado, "PAISAGEM", "Com Cores", true},
      {RotinaPedido::Simplificado, "RETRATO", "Sem Cores", false},
  };
  // Returns how many rules the first page has and reports through azul whether an area is filled
  // with the designed blue.
  auto conta = [](const report::Document& d, bool& azul) {
    int linhas = 0;
    azul = false;
    for (const report::DrawOp& op : d.pages.at(0).ops) {
      if (std::holds_alternative<report::LineOp>(op)) ++linhas;
      if (const auto* r = std::get_if<report::RectOp>(&op); r && r->filled && r->fill == 0xA6CAF0) azul = true;
    }
    return linhas;
  };
  std::map<RotinaPedido, std::vector<int>> linhas;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.formato) + " " + c.cores);
    EntradaPedido e = Entrada();
    e.TextoCustomizacao = Ajustes({{7, c.formato}, {23, "1"}, {28, "PEDIDO DE VENDA"}, {31, c.cores}});
    bool azul = false;
    linhas[c.r].push_back(conta(MontaPedido(PreenchePedido(e, c.r)), azul));
    EXPECT_EQ(azul, c.azul);
  }
  // Compares with the coloured print and not with a fixed number, so other rules in the layout can
  // change without touching this test.
  EXPECT_EQ(linhas[RotinaPedido::Retrato][1], linhas[RotinaPedido::Retrato][0] + 2);  // title and date rules
  EXPECT_EQ(linhas[RotinaPedido::Simplificado][1], linhas[RotinaPedido::Simplificado][0]);
}

TEST(OrderPrints, ThreePagesOfItemsGiveAThreePagePdf) {
  EntradaPedido e = Entrada();
  // 150 copies of an item whose additional information itself takes several lines, enough to reach
  // the three pages asked for.
  e.itens.assign(150, e.itens[0]);
  const report::Document d = MontaPedido(PreenchePedido(e, RotinaPedido::Retrato));
  ASSERT_GE(d.pages.size(), 3u);
  // Written straight to a real path and not through the mapped root, which is why the test creates
  // the folders itself.
  const fs::path f = Saida() / "PDF" / "PD_VD" / "Pedido_Paginas_77.pdf";
  fs::create_directories(f.parent_path());
  report::WritePdfFile(d, f.string());
  // The number of pages in the file must equal that of the drawn document, so none is dropped or
  // added in writing.
  EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(f.string()), "Pages"), std::to_string(d.pages.size()));
}

TEST(Receipt, MemoLinesInOrderAndTheFile) {
  paths::SetRoot(Saida());
  ReciboImpresso r;
  // The amounts and dates of a receipt are handed over as ready texts. The layout is expected to
  // print them as they are.
  r.numero = "15";
  r.data_hora = "02/05/2025 10:00:00";
  r.emitente = EmitenteRecibo(kEmpresa);
  ClienteImpressao c;
  c.Nome = "MARIA SOUZA";
  r.tomador = TomadorRecibo(c);
  r.descricao = {"PRIMEIRA LINHA", "SEGUNDA LINHA", "TERCEIRA LINHA"};
  r.total = "150,00";
  const std::string arquivo = "C:\\Quinvo\\PDF\\Recibo\\Recibo_MARIASOUZA_15.pdf";
  GravaPDF(MontaRecibo(r), arquivo);
  const std::string t = report::testing::PdfText(paths::Resolve(arquivo).string());
  // The order on the page is judged by where each line is found in the text read back from the
  // file.
  const size_t a = t.find("PRIMEIRA LINHA"), b = t.find("SEGUNDA LINHA"), c3 = t.find("TERCEIRA LINHA");
  ASSERT_NE(a, std::string::npos) << t;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c3);
  EXPECT_NE(t.find("150,00"), std::string::npos);
  EXPECT_EQ(t.find("R$"), std::string::npos) << t;  // the total is the amount alone
  EXPECT_NE(t.find("RUA DAS FLORES, 100"), std::string::npos);
  paths::ResetRoot();
}

// Splits the grid's plain text at the line feeds, so index n is the printed row n counted from 0.
// The coupon test relies on these positions.
std::vector<std::string> LinhasGrade(const report::TRDprint& rd) {
  std::vector<std::string> out;
  std::string l;
  for (char ch : rd.TextoPlano()) {
    if (ch == '\n') {
      out.push_back(l);
      l.clear();
    } else {
      l += ch;
    }
  }
  // The rest after the last line feed is kept as a row too, even when it is empty.
  out.push_back(l);
  return out;
}

TEST(Coupon, PiecesOf45TheCopiesAndTheTotal) {
  CupomEntrada e;
  e.TextoEmpresa = kEmpresa;
  // Setting 23 is "2", so the coupon shows the sale number 1234 and not the order number 9.
  e.TextoCustomizacao = Ajustes({{23, "2"}, {26, "2"}, {29, "VALE DE PRODUTOS"}});
  e.NumeroVenda = 1234;
  e.NumeroPedOS = 9;
  e.DataEmissao = "02/05/2025";
  e.CodCliente = "7";
  e.Nome = "JOSE CARLOS DA SILVA";
  e.CPF_CNPJ = "12345678909";
  // Each row holds description, quantity, unit price, discount and total. 100 characters break
  // into 45, 45 and 10. Exactly 45 break into 45 and an empty piece.
  e.itens = {{std::string(100, 'A'), 2, 10, 0, 20}, {std::string(45, 'B'), 1, 5, 1, 4}};
  // The typed ST amount joins the item totals: 20 + 4 + 1,50 gives the 25,50 expected below.
  e.TotalST = "1,50";
  const fs::path dir = Saida() / "grids";
  fs::create_directories(dir);
  for (const char* origem : {"VC", "VI"}) {
    report::TRDprint rd;
    std::string texto;
    // Takes the place of the printer: the finished grid arrives here and its text is kept for the
    // checks.
    rd.Saida = [&](const report::TRDprint& x) { texto = x.TextoPlano(); };
    int itens = 0;
    const int contador = CupomVale(rd, e, origem, [&itens] { ++itens; });
    EXPECT_EQ(itens, 2);  // the window's messages run at each item
    // The picture under the copy is stretched from (1, the line counter)
    // to (15, 3) in the printer's dots: at 254 dpi a dot is 0,1 mm.
    const report::Document figura =
        PaginaFiguraCupom(std::make_shared<QImage>(4, 4, QImage::Format_RGB32), contador, 254);
    const auto& op = std::get<report::ImageOp>(figura.pages.at(0).ops.at(0));
    // The internal copy is 11 lines longer than the client's. It carries the signature line that
    // the client's copy lacks.
    EXPECT_EQ(contador, std::string(origem) == "VC" ? 48 : 59);
    // From dot 1 to dot 15 are 14 dots, so the picture starts at 0.1 mm and is 1.4 mm wide.
    EXPECT_DOUBLE_EQ(op.rect.x, 0.1);
    EXPECT_DOUBLE_EQ(op.rect.w, 1.4);
    EXPECT_NEAR(op.rect.y, 0.3, 1e-9);
    // The line counter is the lower edge: 48 gives 4.8 mm and 59 gives 5.9 mm. The rectangle has
    // its edges in rising order although the picture is stretched upwards.
    EXPECT_NEAR(op.rect.y + op.rect.h, contador * 0.1, 1e-9);
    EXPECT_FALSE(op.keepAspect);
    rd.gerarTXT((dir / (std::string("cupom-") + origem + ".txt")).string());
    const std::vector<std::string> l = LinhasGrade(rd);
    EXPECT_EQ(l[11], "CPF: 123.456.789-09");  // a person's number, captioned as on the other prints
    EXPECT_EQ(l[15], std::string(45, 'A'));
    EXPECT_EQ(l[16], std::string(45, 'A'));
    EXPECT_EQ(l[17], std::string(10, 'A'));
    // Quantity, unit price and total stand on the row after the last piece of the description. A
    // discount appears between price and total when there is one, as in the second item.
    EXPECT_NE(l[18].find("2x10,00=20,00"), std::string::npos) << l[18];
    EXPECT_EQ(l[19], std::string(45, 'B'));
    EXPECT_EQ(l[20], "");  // an exact multiple of 45 gives an empty last line
    EXPECT_NE(l[21].find("1x5,00-1,00=4,00"), std::string::npos) << l[21];
    EXPECT_NE(texto.find("Numero Vale: 1234"), std::string::npos);  // accents dropped on the printer
    EXPECT_NE(texto.find("TOTAL GERAL: 25,50"), std::string::npos);
    // The second name is reduced to its initial while "DA" and the last name stay.
    EXPECT_NE(texto.find("Cliente: JOSE C. DA SILVA"), std::string::npos);
    EXPECT_NE(texto.find("CNPJ: 12.345.678/0001-90 - IE: 123.456.789"), std::string::npos) << texto;
    if (std::string(origem) == "VI") {
      EXPECT_NE(texto.find("VIA INTERNA"), std::string::npos);
      EXPECT_NE(texto.find(std::string(30, '_') + "\nASSINATURA CLIENTE"), std::string::npos);
    } else {
      EXPECT_NE(texto.find("VIA CLIENTE"), std::string::npos);
      EXPECT_EQ(texto.find("ASSINATURA"), std::string::npos);
    }
  }
}

// The company's numbers as the registry keeps them (punctuated, a CNPJ
// with letters too) print once masked; the ST total typed in the details
// dialog reads a "." only between thousands groups.
TEST(Coupon, CompanyNumbersAndTheTypedStTotal) {
  auto cupom = [](const std::string& cnpj, const std::string& ie, const std::string& st) {
    CupomEntrada e;
    // The text stops after the fifth field, so the coupon must cope with address fields that are
    // not there at all.
    e.TextoEmpresa = "1|QUINVO|QUINVO|" + cnpj + "|" + ie;
    e.TextoCustomizacao = Ajustes({{26, "2"}});
    e.itens = {{"X", 1, 10, 0, 10}};
    e.TotalST = st;
    report::TRDprint rd;
    std::string texto;
    rd.Saida = [&texto](const report::TRDprint& x) { texto = x.TextoPlano(); };
    // An empty callback is allowed, so a caller without messages need not supply one.
    CupomVale(rd, e, "VC", {});
    return texto;
  };
  struct Doc {
    // A number that is already punctuated comes out the same as a bare one, so the mask is not
    // applied twice. Without a state registration the caption "IE:" is still printed.
    const char *cnpj, *ie, *impresso;
  } docs[] = {{"12.345.678/0001-90", "123.456", "CNPJ: 12.345.678/0001-90 - IE: 123.456"},
              {"12345678000190", "123456", "CNPJ: 12.345.678/0001-90 - IE: 123.456"},
              {"12.ABC.345/01DE-35", "", "CNPJ: 12.ABC.345/01DE-35 - IE:"}};
  for (const Doc& d : docs) {
    const std::string t = cupom(d.cnpj, d.ie, "");
    EXPECT_NE(t.find(d.impresso), std::string::npos) << d.cnpj << "\n" << t;
  }
  // The item is worth 10, so "1.234,56" gives 1.244,56 and "2,5" gives 12,50. Texts that are no
  // number add 0 and the coupon is still printed.
  struct St {
    const char* digitado;
    const char* total;
  } sts[] = {{"", "TOTAL GERAL: 10,00"},          {"1.234,56", "TOTAL GERAL: 1.244,56"},
             {"2,5", "TOTAL GERAL: 12,50"},       {"1.5", "TOTAL GERAL: 10,00"},
             {"12.34,5", "TOTAL GERAL: 10,00"},   {"abc", "TOTAL GERAL: 10,00"}};
  for (const St& c : sts) {
    const std::string t = cupom("12345678000190", "", c.digitado);
    EXPECT_NE(t.find(c.total), std::string::npos) << c.digitado << "\n" << t;
  }
}

TEST(ServiceOrder, CopiesClientSettingAndTransport) {
  EntradaOS e;
  e.pedido = Entrada();
  // Setting 6 as "1" replaces the client's name by the code and leaves the address out. As "0",
  // further down, name and address are printed.
  e.pedido.TextoCustomizacao = Ajustes({{6, "1"}, {48, "clYellow"}, {49, "clBlack"}});
  e.NomeVenda = "J. Silva & Cia Ltda";
  // Neither "RETIRA" nor the code of a carrier, so the current copy prints its transport caption
  // with nothing after it. The two direct calls below show the cases that do print.
  e.Transporte = "JADLOG";
  const OrdemServicoImpressa s = PreencheOSSimples(e);
  EXPECT_EQ(s.cabecalho[3], "Cód. Cliente: 7");
  const OrdemServicoImpressa a = PreencheOSAtual(e);
  EXPECT_EQ(Todo(a.cabecalho).find("RUA B"), std::string::npos);
  EXPECT_NE(Todo(a.fechamento).find("Transporte: \n"), std::string::npos) << Todo(a.fechamento);
  EXPECT_EQ(TransporteOS("RETIRA", std::nullopt), "Transporte: RETIRA");
  EXPECT_EQ(TransporteOS("15", std::string("RAPIDO - (11) 1234")), "Transporte: RAPIDO - (11) 1234");
  const OrdemServicoImpressa n = PreencheOSNova(e);
  EXPECT_EQ(n.cliente_nome, "Cód. Cliente: 7");
  EXPECT_EQ(n.cliente_endereco, "");
  EXPECT_EQ(n.linha_numero, "Número Pedido: 77");
  e.pedido.TextoCustomizacao = Ajustes({{6, "0"}, {48, "clYellow"}, {49, "clBlack"}});
  const OrdemServicoImpressa c = PreencheOSSimples(e);
  EXPECT_EQ(c.cabecalho[3], "Cliente: J. Silva & Cia Ltda");
  // The company of the current copy: the street without "End.: ".
  EXPECT_EQ(PreencheOSAtual(e).empresa_endereco,
            "RUA DAS FLORES, 100\rCENTRO - CAMPINAS - SP - CEP: 13000-000\rFONE: (19) 3333-4444");
  // The client of the new copy: one line after another, none left empty.
  EXPECT_EQ(PreencheOSNova(e).cliente_endereco,
            "End.: RUA B, 20\rVILA - SOROCABA - SP - CEP: 18000-000\rFONE: (15) 3222-1111\r"
            "CNPJ: 11.222.333/0001-44 - Insc. Estadual: ISENTO");
  // The fills made under setting 6 as "1" are laid out here, so a layout must also manage with an
  // empty client address.
  for (const OrdemServicoImpressa* os : {&s, &a, &n}) EXPECT_FALSE(MontaOS(*os).pages.empty());
  // The withholding amounts of the new copy are read as numbers: an empty
  // one is 0, one that is no number fails the print.
  e.pedido.detalhes.AliquotaISS = "5";
  e.pedido.detalhes.TotalISS = "";
  EXPECT_NE(PreencheOSNova(e).transporte.find("ISS 5% R$ 0,00\r"), std::string::npos);
  e.pedido.detalhes.TotalISS = "cinco";
  EXPECT_THROW(PreencheOSNova(e), std::exception);
}

// The enlarged logo of setting 51: 330 x 100 pixels at (194, 38) of the
// header, drawn after (in front of) the company's texts.
TEST(ServiceOrder, EnlargedLogoLiesInFrontOfTheCompany) {
  // Much smaller than the size it is drawn at, so the measurements below prove that the setting
  // and not the picture decides the size.
  auto logo = std::make_shared<QImage>(40, 12, QImage::Format_RGB32);
  logo->fill(Qt::red);
  EntradaOS e;
  e.pedido = Entrada();
  // The company text has 18 fields, and the first appended bar opens field 19, so after 33 bars
  // "Sim" stands in field 51.
  e.pedido.TextoEmpresa = std::string(kEmpresa) + std::string(33, '|') + "Sim";
  e.pedido.logo = logo;
  e.pedido.TextoCustomizacao = Ajustes({{6, "0"}, {48, "clYellow"}, {49, "clBlack"}});
  CertificadoAnalise cert = PreencheCertificado(e.pedido.TextoEmpresa, "PD", 0, 5, 9, "02/05/2025", e.pedido.cliente);
  cert.logo = logo;
  const std::pair<const char*, report::Document> casos[] = {{"current", MontaOS(PreencheOSAtual(e))},
                                                            {"new", MontaOS(PreencheOSNova(e))},
                                                            {"certificate", MontaCertificado(cert)}};
  for (const auto& [nome, doc] : casos) {
    ASSERT_FALSE(doc.pages.empty()) << nome;
    const report::ImageOp* img = nullptr;
    size_t pos_img = 0, pos_empresa = SIZE_MAX;
    // The index in the list is the drawing order: what comes later covers what came before. The
    // last picture and the first text with the company's name are remembered.
    for (size_t k = 0; k < doc.pages[0].ops.size(); ++k) {
      if (const auto* i = std::get_if<report::ImageOp>(&doc.pages[0].ops[k])) img = i, pos_img = k;
      if (const auto* t = std::get_if<report::TextOp>(&doc.pages[0].ops[k]))
        for (const std::string& l : t->lines)
          if (l.find("QUINVO COMERCIO") != std::string::npos && pos_empresa == SIZE_MAX) pos_empresa = k;
    }
    ASSERT_NE(img, nullptr) << nome;
    // px96 turns the pixel size into the unit of the rectangle, with 0.01 allowed for rounding.
    EXPECT_NEAR(img->rect.w, report::px96(330), 0.01) << nome;
    EXPECT_NEAR(img->rect.h, report::px96(100), 0.01) << nome;
    if (std::string(nome) != "certificate") {
      // The service order keeps the company's texts, behind the logo.
      ASSERT_NE(pos_empresa, SIZE_MAX) << nome;
      EXPECT_GT(pos_img, pos_empresa) << nome;
    }
  }
}

TEST(Reprint, CurrentAndNewLayoutsOfAStoredOrder) {
  PedidoGravado g;
  g.NumeroVenda = 50;
  g.NumeroPedOS = 8;
  g.NumeroNFe = "321";
  g.TotalGeral = 100;
  // The re-print cuts the client's name after 45 characters, so 5 of these 50 are missing from the
  // line.
  g.cliente.Nome = std::string(50, 'N');
  g.tem_transp = true;
  g.Transporte = "JADLOG";
  // A code the first print turns into "1-DEST/REMET". The re-print reads the field as an integer,
  // so the letter gives an empty text in both layouts.
  g.FreteConta = "D";
  g.AliquotaISS = "5";
  g.TotalServ = "50";
  // A rate of "0" is treated like an empty one, so the conditions expected below hold an ISS part
  // and no INSS part.
  g.AliquotaINSS = "0";  // the posting stores 0 for a rate left empty
  g.PesoLiquido = "12,5";
  const std::string cust = Ajustes({{23, "2"}, {48, "clYellow"}, {49, "clBlack"}, {43, "texto 2"}, {42, "Cancelamento"},
                                    {47, "texto 4"}, {46, "Assistência"}});
  const PedidoImpresso a = PreencheReimpressao(g, kEmpresa, cust, false);
  EXPECT_EQ(a.numero, "50");
  EXPECT_EQ(a.cliente_linhas[0], "Cliente: " + std::string(45, 'N'));
  // Each pair is a caption and its value. These three boxes are expected empty although the stored
  // order has texts for them.
  for (const auto& [k, v] : a.condicoes) {
    if (k == "Nº Nota Fiscal") EXPECT_EQ(v, "");  // setting 23 "2" keeps the box
    if (k == "TRANSPORTE") EXPECT_EQ(v, "");      // JADLOG is no carrier code
    if (k == "FRETE POR CONTA") EXPECT_EQ(v, ""); // read as an integer
  }
  const PedidoImpresso n = PreencheReimpressao(g, kEmpresa, cust, true);
  EXPECT_EQ(n.linha_numero, "Número Pedido: 50");
  // The weights and the payer print even when blank or no payer code.
  EXPECT_EQ(n.cond_dir, "ISS 5% R$ 50,00\rPeso Bruto (Kg): \rPeso Líquido (Kg): 12,5\rFrete por Conta: \r");
  // The four closing blocks keep their places even when they are empty, so the fourth title is
  // found at index 3.
  ASSERT_EQ(n.consideracoes.size(), 4u);
  EXPECT_EQ(n.consideracoes[0].texto, "");
  EXPECT_EQ(n.consideracoes[3].titulo, "Assistência");
  // Five totals, the freight among the conditions only.
  EXPECT_EQ(n.totais, (std::vector<std::string>{"Descontos: R$ 0,00", "Total IPI: R$ 0,00", "Total ICMS: R$ 0,00",
                                                "Total ICMS ST: R$ 0,00", "Total Geral: R$ 0,00"}));
  const report::Document doc = MontaPedido(n);
  ASSERT_FALSE(doc.pages.empty());
  for (const report::Page& pg : doc.pages)
    for (const auto& op : pg.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const std::string& l : t->lines) EXPECT_EQ(l.find("Total Frete"), std::string::npos) << l;
}

// The current-layout re-print: its colour step runs for portrait only and
// whitens with its two rules for "SEM CORES" alone; the layout's title band
// whitens the stored "Sem Cores" in every format, without the rules.
TEST(Reprint, ColoursFollowTheFormatAndTheTitleBandWhitensSemCores) {
  PedidoGravado g;
  g.NumeroVenda = 50;
  // azul tells whether the designed blue remains on the page and tracos whether the two extra
  // rules are drawn. The two do not go together: "Sem Cores" removes the blue without adding
  // rules.
  struct Case {
    const char* formato;
    const char* cores;
    bool azul, tracos;
  } casos[] = {{"RETRATO", "Com Cores", true, false},  {"RETRATO", "Sem Cores", false, false},
               {"", "Sem Cores", false, false},        {"PAISAGEM", "Sem Cores", false, false},
               {"PAISAGEM", "Com Cores", true, false}, {"RETRATO", "SEM CORES", false, true},
               {"PAISAGEM", "SEM CORES", true, false}};
  auto conta = [&](const char* formato, const char* cores, bool& azul) {
    // Sets just the format and the colour choice. The current layout needs no colours in settings
    // 48 and 49.
    const PedidoImpresso p = PreencheReimpressao(g, kEmpresa, Ajustes({{7, formato}, {31, cores}}), false);
    const report::Document doc = MontaPedido(p);
    int linhas = 0;
    azul = false;
    for (const auto& op : doc.pages.at(0).ops) {
      if (std::holds_alternative<report::LineOp>(op)) ++linhas;
      if (const auto* f = std::get_if<report::RectOp>(&op); f && f->filled && f->fill == 0xA6CAF0) azul = true;
    }
    return linhas;
  };
  bool azul = false;
  // The coloured portrait print has none of the extra rules, so its count is the base for the
  // other cases.
  const int base = conta("RETRATO", "Com Cores", azul);
  for (const Case& c : casos) {
    SCOPED_TRACE(std::string(c.formato) + " " + c.cores);
    const int linhas = conta(c.formato, c.cores, azul);
    EXPECT_EQ(azul, c.azul);
    EXPECT_EQ(linhas, base + (c.tracos ? 2 : 0));  // the title line's and the date caption's rules
  }
}

}  // namespace
}  // namespace quinvo::sales::prints
