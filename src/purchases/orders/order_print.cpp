/*
 * Turns purchase data into printable output in two ways. The plain lists write text by row and
 * column straight into a TRDprint grid, each call placing one piece of text. The pending-items
 * report and the quotation or order describe bands of millimetre-placed fields, hand them to
 * MontarBandas, and build a Document from them. Detail fields are callbacks that pick their row by
 * index while the document is built, so the source data must stay alive and unchanged until Build
 * returns. Heights that depend on wrapped text are measured first with the same font and width the
 * drawing uses.
 */
#include "purchases/orders/order_print.h"

#include <QImage>
#include <filesystem>
#include <memory>

#include "core/text/number_text.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "prints/report_base/band_fields.h"

namespace quinvo::purchases {

namespace {

using report::Align;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::RectMm;

// Width in mm shared by the order's bands: A4's 210 less the 10 mm margins on both sides. Rules,
// boxes and paired columns are laid out against it, so a change of margin has to be followed here.
constexpr double kLargura = 190;
const Font kNormal{"Tahoma", 8};
const Font kNegrito{"Tahoma", 8, true};
const Font kTitulo{"Tahoma", 14, true};
const Font kMenor{"Tahoma", 7};
const Font kMinima{"Tahoma", 6};
// The x of the inner rules of the item grid; the outer edges are 0 and kLargura. The text boxes in
// BandaColunas and BandaLinha carry their own positions fitted between these rules: the
// description box runs from 27.5 to 106.9, between 25.8 and 107.2. Moving a rule means moving
// those boxes too.
constexpr double kColunas[] = {25.8, 107.2, 114.8, 130.7, 151.9, 167.7};

// Reads field n of a "|"-separated record and strips the blanks around it, so a field of blanks
// counts as empty in the tests below.
std::string Campo(const std::string& t, int n) { return text::Trim(ExtraiCampo(n, "|", t)); }

// A text measured as it would wrap in a box of width w.
double Altura(const Font& f, const std::string& t, double w) {
  // Empty text takes no height, which lets callers fall back on their own minimum or drop the
  // band.
  if (t.empty()) return 0;
  // The text is really drawn, but on a scratch page that is thrown away; the height comes from
  // what Memo returns. The 1000 mm box leaves room for long texts to wrap in full.
  report::Page rascunho;
  BandPainter p(rascunho, 0, 0, w, 1000);
  return p.Memo({0, 0, w, 1000}, f, t);
}

// The texts of one note band. With `inteira` set the band has no middle rule and draws just
// `esquerda`, across the page.
struct Nota {
  std::string esquerda, direita;
  bool inteira = false;
};

}  // namespace

// Any type other than 'C' gets the order wording. The result pairs one title text with the list of
// message lines, where the empty strings stand for blank lines.
MensagemPedido EmailPedido(char tipo, int numero, const std::string& fornecedor) {
  const std::string n = std::to_string(numero);
  const bool cotacao = tipo == 'C';
  return {cotacao ? "Cotação - N° " + n : "Pedido de Compra - N° " + n,
          {"Prezado Fornecedor " + fornecedor + ",", "",
           cotacao ? "Em anexo consta PDF referente a cotação N° " + n
                   : "Em anexo consta PDF referente ao pedido de compras N° " + n,
           "", "Obrigado,", ""}};
}

void ListaForaDoEstoque(report::TRDprint& rd, const std::string& empresa, const std::string& fornecedor,
                        const std::string& nf, const std::string& numero, const std::vector<ItemForaDoEstoque>& itens) {
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 83;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  rd.Imp(1, 1, "EMPRESA: " + empresa);
  rd.Imp(2, 1, "FORNECEDOR: " + fornecedor + " - N° NF: " + nf);
  rd.Imp(3, 1, "N° PEDIDO DE COMPRA: " + numero);
  rd.Imp(4, 1, "PRODUTOS QUE NÃO ENTRARAM NO ESTOQUE AUTOMATICAMENTE");
  rd.LinhaH(5, 1, 83);
  // The titles take the row as a parameter because they sit at row 6 under the heading of the
  // first page and at row 1 of the following ones.
  const auto titulos = [&rd](int linha) {
    rd.Imp(linha, 3, "COD. GRUPO");
    rd.Imp(linha, 15, "|");
    rd.Imp(linha, 18, "COD. PRODUTO");
    rd.Imp(linha, 32, "|");
    rd.Imp(linha, 48, "DESCRICAO");
    rd.Imp(linha, 73, "|");
    rd.Imp(linha, 74, "QTDE  REC");
  };
  titulos(6);
  rd.LinhaH(7, 1, 83);
  int linha = 8;
  for (const ItemForaDoEstoque& i : itens) {
    // The test comes before printing, so row 69 is the last one used and no empty page is opened
    // after the last item. The first page holds rows 8 to 69, 62 items; later pages start at row 3
    // and hold 67.
    if (linha >= 70) {
      rd.Novapagina();
      titulos(1);
      rd.LinhaH(2, 1, 83);
      linha = 3;
    }
    // Each text is cut to the columns before its next rule: 1 to 14, 16 to 31 and 33 to 72. Corta
    // counts characters, not bytes, so accented letters neither shorten the column nor get split.
    rd.Imp(linha, 1, Corta(i.CodGrupo, 14));
    rd.Imp(linha, 15, "|");
    rd.Imp(linha, 16, Corta(i.CodProduto, 16));
    rd.Imp(linha, 32, "|");
    rd.Imp(linha, 33, Corta(i.Descricao, 40));
    rd.Imp(linha, 73, "|");
    // ImpD aligns to the right and ends one column before the one given, so 84 puts the last digit
    // in column 83, the edge of the grid.
    rd.ImpD(linha, 84, number::FixedDecimal(i.quantidade, 4, ','));
    ++linha;
  }
}

// Prints one block per supplier: its name, its received lines, a total row and a closing rule. A
// single row counter runs through all the blocks, so every step that prints a row must also
// advance it.
void ImprimirProdutosResgatadosFornecedor(report::TRDprint& rd, const std::string& empresa,
                                          const std::string& inicio, const std::string& fim,
                                          const std::string& codigo,
                                          const std::vector<FornecedorResgatados>& blocos, int casas_qtde,
                                          int casas_unit, int casas_total) {
  using report::fonte::Comp17;
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 117;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(2, 1, "Lista de Produtos por Fornecedor do período de: " + inicio + " até " + fim);
  rd.Imp(3, 1, "Código do Produto " + codigo);
  rd.LinhaH(4, 1, 117);
  const std::pair<int, const char*> titulos[] = {{21, "FORNECEDOR"}, {50, "|"},  {52, "Nº PED"},    {59, "|"},
                                                 {60, "DT COMPRA"},  {69, "|"},  {71, "QUANTIDADE"}, {82, "|"},
                                                 {83, "R$ UNIT"},    {90, "|"},  {91, "R$  ICMS"},  {99, "|"},
                                                 {100, "R$  IPI"},   {107, "|"}, {108, "R$  TOTAL"}};
  for (const auto& [col, t] : titulos) rd.ImpF(5, col, t, Comp17);
  rd.LinhaH(6, 1, 117);
  // A negative decimals setting is treated as 0 decimals.
  const auto num = [](double v, int casas) { return number::FixedDecimal(v, std::max(0, casas), ','); };
  int linha = 7;
  for (const FornecedorResgatados& b : blocos) {
    rd.ImpF(linha, 1, b.Nome, Comp17);
    ++linha;
    // The sums start again for each supplier, so a total row covers its own block alone. The unit
    // value is not summed, and its column stays blank in that row.
    double qtde = 0, icms = 0, ipi = 0, total = 0;
    for (const LinhaResgatadaLida& l : b.linhas) {
      rd.Imp(linha, 50, "|");
      rd.ImpD(linha, 59, std::to_string(l.NumPedido), Comp17);
      rd.Imp(linha, 59, "|");
      // Drops the century to fit the eight columns 61 to 68: a date text such as "15/03/2024"
      // becomes "15/03/" plus "24". The cut positions rely on the day/month/four-digit-year
      // layout.
      rd.ImpF(linha, 61, convert::FormatDate(l.Emissao).substr(0, 6) + convert::FormatDate(l.Emissao).substr(8), Comp17);
      rd.Imp(linha, 69, "|");
      // The right-aligned values are given the column of the rule that follows them, so they end
      // directly against it, at 81 here.
      rd.ImpD(linha, 82, num(l.QtdeRecebida, casas_qtde), Comp17);
      rd.Imp(linha, 82, "|");
      rd.ImpD(linha, 90, num(l.ValorUnit, casas_unit), Comp17);
      rd.Imp(linha, 90, "|");
      rd.ImpD(linha, 99, num(l.ValorICMS, 2), Comp17);
      rd.Imp(linha, 99, "|");
      rd.ImpD(linha, 107, num(l.ValorIPI, 2), Comp17);
      rd.Imp(linha, 107, "|");
      rd.ImpD(linha, 118, num(l.ValorTotal, casas_total), Comp17);
      ++linha;
      qtde += l.QtdeRecebida;
      icms += l.ValorICMS;
      ipi += l.ValorIPI;
      total += l.ValorTotal;
    }
    // Leaves a blank row before the totals. For a block starting at row 7 with two lines, the name
    // is on 7, the lines on 8 and 9, the totals on 11, the rule on 12 and the next supplier on 13.
    ++linha;
    rd.ImpD(linha, 60, "Totalização", Comp17);  // ends at 59
    rd.Imp(linha, 69, "|");
    rd.ImpD(linha, 82, num(qtde, casas_qtde));
    rd.Imp(linha, 82, "|");
    rd.Imp(linha, 90, "|");
    rd.ImpD(linha, 99, num(icms, 2));
    rd.Imp(linha, 99, "|");
    rd.ImpD(linha, 107, num(ipi, 2));
    rd.Imp(linha, 107, "|");
    rd.ImpD(linha, 118, num(total, casas_total));
    ++linha;
    rd.LinhaH(linha, 1, 117);
    ++linha;
  }
}

// Builds the landscape list of items a supplier still owes. It prints CodProdutoFornec as it finds
// it, so the caller must have filled that field beforehand.
report::Document RelatorioPendencias(const std::string& numero, const std::string& fornecedor,
                                     const std::vector<LinhaPendente>& linhas, DateTime agora) {
  namespace bandas = prints::bandas;
  using bandas::Mm;
  report::BandReport rep;
  // Width and height are swapped to turn the A4 page on its side. This and the margins come before
  // ContentWidth is asked: 297 less 20 gives 277 mm.
  rep.pageWidth = report::kA4Height;
  rep.pageHeight = report::kA4Width;
  rep.margins = {10, 10, 10, 10};
  rep.info.title = "Relatório do Pedido de Compra Pendente";
  rep.rows = static_cast<int>(linhas.size());
  const double w = rep.ContentWidth();
  // The column edges; column i lies between xs[i] and xs[i + 1]. Titles, values and rules all use
  // this table, so the three arrays must keep the same order and length. The last column takes
  // what is left, 277 - 246 = 31 mm.
  const double xs[] = {0, 40, 85, 215, 246, w};
  const auto texto = [](double x, double y, double l, double a, const Font& f, std::string t, Align al = Align::Left) {
    return bandas::Texto(Mm(x), Mm(y), Mm(l), Mm(a), f, std::move(t), al);
  };
  const auto vertical = [](double x, double altura) { return bandas::Linha(Mm(x), Mm(0), Mm(0), Mm(altura)); };

  bandas::Banda cabecalho{BandKind::Header, "Cabecalho", 16, {}};
  cabecalho.campos = {texto(0, 0, w, 6, kTitulo, "Produtos não entregue pelo Fornecedor"),
                      texto(w - 60, 0, 60, 4, kNormal, convert::FormatDateTime(agora), Align::Right),
                      texto(0, 7, w, 4, kNegrito, numero), texto(0, 11.5, w, 4, kNormal, fornecedor)};

  // The column titles print on the first page only.
  bandas::Banda colunas{BandKind::ColumnHeader, "Colunas", 6, {}};
  colunas.soPrimeiraPagina = true;
  colunas.desenhaSe = [](const report::BandCtx& ctx) { return ctx.FirstPage(); };
  colunas.campos.push_back(bandas::Caixa(Mm(0), Mm(0), Mm(w), Mm(6)));
  const char* titulos[] = {"Nosso Cód. Produto", "Cód. Produto Fornec.", "Produto", "Qtde. Requerida", "Pendência"};
  for (int i = 0; i < 5; ++i) {
    // The box already draws the left edge, so the first column needs no rule of its own.
    if (i > 0) colunas.campos.push_back(vertical(xs[i], 6));
    // One mm is kept free on both sides of the text: the product column, 85 to 215, gets a box at
    // 86 that is 128 wide. The columns from index 3 on hold quantities and align right, as their
    // values do.
    colunas.campos.push_back(texto(xs[i] + 1, 1, xs[i + 1] - xs[i] - 2, 4, kNegrito, titulos[i],
                                   i >= 3 ? Align::Right : Align::Left));
  }

  // One pending line per row.
  bandas::Banda linha{BandKind::Detail, "Linha", 5, {}};
  // One reader per column, in the order of the titles. Quantities are turned into text here, with
  // four decimals and a comma.
  const std::function<std::string(const LinhaPendente&)> valores[] = {
      [](const LinhaPendente& l) { return l.CodProduto; }, [](const LinhaPendente& l) { return l.CodProdutoFornec; },
      [](const LinhaPendente& l) { return l.Descricao; },
      [](const LinhaPendente& l) { return number::FixedDecimal(l.QtdeRequerida, 4, ','); },
      [](const LinhaPendente& l) { return number::FixedDecimal(l.SaldoPendencia, 4, ','); }};
  for (int i = 0; i < 5; ++i) {
    linha.campos.push_back(vertical(xs[i], 5));
    // The callback keeps a reference to the caller's vector and its own copy of the reader, and
    // looks the row up when the band is drawn. ctx.row stays within the vector because rep.rows
    // was set from its size.
    linha.campos.push_back(bandas::Valor(Mm(xs[i] + 1), Mm(0.6), Mm(xs[i + 1] - xs[i] - 2), Mm(4), kNormal,
                                         [&linhas, v = valores[i]](const report::BandCtx& ctx) {
                                           return v(linhas[static_cast<size_t>(ctx.row)]);
                                         },
                                         i >= 3 ? Align::Right : Align::Left));
  }
  // Rows have no surrounding box, so the right edge and the bottom rule are added by hand.
  linha.campos.push_back(vertical(w, 5));
  linha.campos.push_back(bandas::Linha(Mm(0), Mm(5), Mm(w), Mm(0)));

  bandas::MontarBandas(rep, {cabecalho, colunas, linha}, {});
  return rep.Build();
}

// Overwrites the supplier's code of the line with the one looked up through c_ by group and
// product.
void TRelatPedCompPendForm1::QRSubDetail2BeforePrint(LinhaPendente& l) const {
  l.CodProdutoFornec = CodigoFornecedor(c_, l.CodGrupo, l.CodProduto);
}

void TRelatPedCompPendForm1::Preview(DateTime agora) {
  // The lookup must run over all the lines first, since the report reads the supplier codes
  // without fetching them. The codes stay in Linhas afterwards.
  for (LinhaPendente& l : Linhas) QRSubDetail2BeforePrint(l);
  report::PreviewOptions o;
  o.caption = "Relatório do Pedido de Compra Pendente";
  report::ShowPreview(RelatorioPendencias(QRLabel2, QRLabel3, Linhas, agora), o);
}

std::string BlocoNomeEmpresa(const std::string& e) {
  return Campo(e, 2) + "\n" + "CNPJ: " + Campo(e, 4) + " - Insc. Estadual: " + Campo(e, 5);
}

// Composes street and number, an optional line, then the district-to-CEP line and the phones.
// Optional parts bring their own line break or separator, so an empty field 14 leaves no blank
// line and an empty field 20 no trailing " / ()".
std::string BlocoEnderecoEmpresa(const std::string& e) {
  std::string s = Campo(e, 12) + ", " + Campo(e, 13) + "\n";
  if (!Campo(e, 14).empty()) s += Campo(e, 14) + "\n";
  s += Campo(e, 15) + " - " + Campo(e, 10) + " - " + Campo(e, 8) + " - " + "CEP: " + Campo(e, 16);
  if (!Campo(e, 18).empty()) s += "\nFONE: (" + Campo(e, 17) + ") " + Campo(e, 18);
  if (!Campo(e, 20).empty()) s += " / (" + Campo(e, 19) + ") " + Campo(e, 20);
  return s;
}

namespace {

namespace bandas = prints::bandas;
using bandas::Mm;

// A rule across the band's full height at x.
bandas::Campo Vertical(double x, double altura) { return bandas::Linha(Mm(x), Mm(0), Mm(0), Mm(altura)); }
// A rule along the band's width at y.
bandas::Campo Horizontal(double x, double y, double w) { return bandas::Linha(Mm(x), Mm(y), Mm(w), Mm(0)); }
// The side rules every band of the order draws.
void Laterais(std::vector<bandas::Campo>& c, double altura) {
  c.push_back(Vertical(0, altura));
  c.push_back(Vertical(kLargura, altura));
}
// The side rules and the column rules of the item grid, from y down `altura`.
void GradeColunas(std::vector<bandas::Campo>& c, double y, double altura) {
  c.push_back(bandas::Linha(Mm(0), Mm(y), Mm(0), Mm(altura)));
  c.push_back(bandas::Linha(Mm(kLargura), Mm(y), Mm(0), Mm(altura)));
  for (double x : kColunas) c.push_back(bandas::Linha(Mm(x), Mm(y), Mm(0), Mm(altura)));
}
bandas::Campo Texto(double x, double y, double w, double h, const Font& f, std::string t, Align a = Align::Left) {
  return bandas::Texto(Mm(x), Mm(y), Mm(w), Mm(h), f, std::move(t), a);
}
bandas::Campo Memo(double x, double y, double w, double h, const Font& f, std::string t, Align a = Align::Left) {
  return bandas::Memo(Mm(x), Mm(y), Mm(w), Mm(h), f, std::move(t), a);
}
// The field shares ownership of the image, which therefore lives as long as a band still refers to
// it.
bandas::Campo Imagem(const RectMm& r, std::shared_ptr<const QImage> img) {
  bandas::Campo c = bandas::Novo(bandas::Tipo::Imagem, Mm(r.x), Mm(r.y), Mm(r.w), Mm(r.h));
  c.imagem = std::move(img);
  // Centred and stretched over its box.
  c.manterProporcao = false;
  c.centralizar = true;
  return c;
}

// Builds the boxed heading: company in the middle, number and date at the right, logo at the left.
// Fields are drawn in the order they are added, which is why the logo is pushed last.
bandas::Banda BandaTitulo(const ImpressaoPedido& p, bool cotacao, const std::shared_ptr<const QImage>& logo) {
  const CabecalhoPedido& h = p.cabecalho;
  bandas::Banda b{BandKind::Title, "Titulo", 37.0, {}};
  auto& c = b.campos;
  c.push_back(bandas::Caixa(Mm(0), Mm(0), Mm(kLargura), Mm(37.0)));
  c.push_back(Texto(51.4, 0.6, 87.4, 6.1, kTitulo, cotacao ? "COTAÇÃO DE COMPRAS" : "PEDIDO DE COMPRAS", Align::Center));
  c.push_back(Memo(51.3, 10.1, 87.3, 8.5, kNegrito, p.empresa_nome, Align::Center));
  c.push_back(Memo(51.3, 18.5, 87.3, 18.0, kMenor, p.empresa_endereco, Align::Center));
  c.push_back(Vertical(146.3, 37.0));
  c.push_back(Horizontal(147.1, 24.3, 42.5));
  // An order's number sits higher to make room for the NFe notice: it ends at 0.2 + 3.6 + 3.6 =
  // 7.4, and the notice fills 10.2 to 24.0, just above the rule at 24.3. A quotation has no notice
  // and starts at 3.6.
  const double topo = cotacao ? 3.6 : 0.2;
  c.push_back(Texto(147.1, topo, 41.3, 3.6, kNegrito, cotacao ? "Número da Cotação:" : "Número do Pedido:", Align::Right));
  c.push_back(Texto(147.1, topo + 3.6, 41.3, 3.6, kNegrito, std::to_string(h.NumPedido), Align::Right));
  if (!cotacao)
    c.push_back(Memo(151.3, 10.2, 37.0, 13.8, kNegrito,
                     p.reimpressao ? "Informar o N° do Pedido na sua NFe" : "Informar o N° deste Pedido na sua NFe"));
  c.push_back(Texto(147.1, 26.5, 41.3, 3.6, kNegrito, "Emissão:", Align::Right));
  c.push_back(Texto(147.1, 30.9, 41.3, 3.6, kNegrito, convert::FormatDate(p.emissao), Align::Right));
  // The enlarged logo is brought in front of the company blocks.
  if (logo) c.push_back(Imagem(p.logo_expandido ? RectMm{41.1, 8.0, 69.9, 21.2} : RectMm{4.2, 7.9, 41.0, 21.2}, logo));
  return b;
}

bandas::Banda BandaFornecedor(const ImpressaoPedido& p) {
  const CabecalhoPedido& h = p.cabecalho;
  const DetalhesPedido& d = h.detalhes;
  const FornecedorImpressao& f = p.fornecedor;
  bandas::Banda b{BandKind::Title, "Fornecedor", 19.9, {}};
  auto& c = b.campos;
  Laterais(c, 19.9);
  // Type "J" prints the CNPJ; every other value, an empty one included, prints the CPF.
  std::string l1 = "FORNECEDOR: " + h.Fornecedor + (f.Tipo == "J" ? " - CNPJ: " + f.CNPJ : " - CPF: " + f.CPF);
  std::string l2 = "End.: " + f.Endereco + ", " + f.Numero + (f.Complemento.empty() ? "" : " - " + f.Complemento);
  std::string l3 = "Bairro: " + f.Bairro + " - Municipio: " + f.Cidade;
  // The second phone is printed with its area code or left out altogether.
  std::string l4 = "Fone: (" + f.DDD1 + ") " + f.Fone1 + (f.Fone2.empty() ? "" : " / (" + f.DDD2 + ") " + f.Fone2) +
                   "  -  Contato: " + d.Contato;
  c.push_back(Texto(1, 0.8, 188, 4, kNormal, std::move(l1)));
  c.push_back(Texto(1, 5.5, 188, 4, kNormal, std::move(l2)));
  c.push_back(Texto(1, 10.2, 188, 4, kNormal, std::move(l3)));
  c.push_back(Texto(1, 14.9, 188, 4, kNegrito, std::move(l4)));
  return b;
}

bandas::Banda BandaColunas() {
  bandas::Banda b{BandKind::ColumnHeader, "Colunas", 5.3, {}};
  auto& c = b.campos;
  c.push_back(bandas::Caixa(Mm(0), Mm(0), Mm(kLargura), Mm(5.3)));
  GradeColunas(c, 0, 5.3);
  // These boxes have the same x and width as the value boxes in BandaLinha, which keeps the titles
  // over their columns; change both together.
  const std::pair<RectMm, const char*> titulos[] = {
      {{0.4, 0.8, 25.2, 4}, "Cód Produto"}, {{27.5, 0.8, 79.4, 4}, "Produto"}, {{108.8, 0.8, 6.1, 4}, "UN"},
      {{116.2, 0.8, 14.6, 4}, "Qtde"},       {{132.1, 0.8, 19.9, 4}, "Valor Unit"}, {{153.2, 0.8, 14.6, 4}, "Valor IPI"},
      {{169.3, 0.8, 19.9, 4}, "Valor Total"}};
  for (const auto& [r, t] : titulos) c.push_back(Texto(r.x, r.y, r.w, r.h, kNegrito, t, Align::Center));
  return b;
}

// The height of an item's own line (its code and description wrap) and of its
// additional text under it (0.3 for the closing rule alone).
double AlturaLinha(const LinhaPedido& l) {
  // The tallest of the minimum, the code and the description decides. The 1.2 is 0.6 mm above and
  // below the text: a description measuring 9.0 gives 10.2. Fonts and widths must match the Memo
  // calls in BandaLinha, or the text would outgrow its row.
  return std::max({5.3, Altura(kNormal, l.CodProduto, 25.2) + 1.2, Altura(kNormal, l.Descricao, 79.4) + 1.2});
}
double AlturaAdicional(const LinhaPedido& l) {
  // Trimmed here and again where it is drawn, so a text of blanks counts as none in both places.
  const std::string t = text::Trim(l.infAdProd);
  return t.empty() ? 0.3 : Altura(kMenor, t, 79.4) + 1.2;
}

// Builds the item band, whose height changes from row to row. Code, description, grid and
// additional text are drawn by callbacks that work out the heights of the current row; the
// single-line values have fixed boxes.
bandas::Banda BandaLinha(const ImpressaoPedido& p) {
  // Returns the line being printed by reference into p, so p must outlive the band and the build.
  const auto item = [&p](const report::BandCtx& ctx) -> const LinhaPedido& {
    return p.linhas[static_cast<size_t>(ctx.row)];
  };
  // Draws the fields of the current item that depend on its heights.
  const auto desenha = [](BandPainter& g, report::BandCtx& ctx, const std::vector<bandas::Campo>& c) {
    bandas::DesenharCampos(g, ctx, c, {});
  };
  bandas::Banda b{BandKind::Detail, "Linha", 5.3, {}};
  auto& c = b.campos;
  // The column rules down the item's line, its code and its description.
  c.push_back(bandas::Regra([item, desenha](BandPainter& g, report::BandCtx& ctx) {
    const LinhaPedido& l = item(ctx);
    const double a = AlturaLinha(l);
    std::vector<bandas::Campo> campos;
    GradeColunas(campos, 0, a);
    campos.push_back(Memo(0.4, 0.6, 25.2, a, kNormal, l.CodProduto, Align::Center));
    campos.push_back(Memo(27.5, 0.6, 79.4, a, kNormal, l.Descricao));
    desenha(g, ctx, campos);
  }));
  // The helper itself may capture by reference since it is used within this function. The callback
  // it stores copies `item` and `texto`, because it is called after this function has returned.
  const auto valor = [&](double x, double w, std::function<std::string(const LinhaPedido&)> texto, Align a) {
    c.push_back(bandas::Valor(Mm(x), Mm(0.6), Mm(w), Mm(4), kNormal,
                              [item, texto](const report::BandCtx& ctx) { return texto(item(ctx)); }, a));
  };
  valor(108.8, 6.1, [](const LinhaPedido& l) { return l.Unidade; }, Align::Center);
  valor(116.2, 14.6, [&p](const LinhaPedido& l) { return number::FixedDecimal(l.Quantidade, p.casas_qtde, ','); },
        Align::Right);
  valor(132.1, 19.9, [&p](const LinhaPedido& l) { return number::FixedDecimal(l.ValorUnit, p.casas_unit, ','); },
        Align::Right);
  // IPI has two decimals regardless of settings, while quantity, unit value and total follow the
  // decimals carried in p.
  valor(153.2, 14.6, [](const LinhaPedido& l) { return number::FixedDecimal(l.ValorIPI, 2, ','); }, Align::Right);
  valor(169.3, 19.9, [&p](const LinhaPedido& l) { return number::FixedDecimal(l.ValorTotal, p.casas_total, ','); },
        Align::Right);
  // The additional text under the description, or only the line's closing rule.
  c.push_back(bandas::Regra([item, desenha](BandPainter& g, report::BandCtx& ctx) {
    const LinhaPedido& l = item(ctx);
    const double a = AlturaLinha(l);
    const double h = AlturaAdicional(l);
    const std::string t = text::Trim(l.infAdProd);
    std::vector<bandas::Campo> campos;
    GradeColunas(campos, a, h);
    if (t.empty()) {
      campos.push_back(Horizontal(0, a, kLargura));
    } else {
      campos.push_back(Memo(27.5, a + 0.6, 79.4, h, kMenor, t));
      campos.push_back(Horizontal(0, a + h, kLargura));
    }
    desenha(g, ctx, campos);
  }));
  // Must give the same sum that the two callbacks draw to, 9.5 in a row of 5.3 plus 4.2; a
  // different value would leave a gap or let the next item overlap.
  b.alturaDe = [item](report::BandCtx& ctx) { return AlturaLinha(item(ctx)) + AlturaAdicional(item(ctx)); };
  return b;
}

bandas::Banda BandaTotais(const ImpressaoPedido& p, double produtos) {
  const CabecalhoPedido& h = p.cabecalho;
  const DetalhesPedido& d = h.detalhes;
  // A reprint shows the money totals with four decimals, otherwise two.
  const int casas_totais = p.reimpressao ? 4 : 2;
  const auto dinheiro = [&](double v) { return convert::FormatMoney(v, casas_totais); };
  bandas::Banda b{BandKind::Summary, "Totais", 23.9, {}};
  auto& c = b.campos;
  Laterais(c, 23.9);
  c.push_back(Horizontal(0, 23.9, kLargura));
  // Chooses the wording and nothing else; the amount is h.TotalGeral in all cases. A reprint takes
  // the "Produtos + IPI" label even when SomarFrete is set, because the first test excludes
  // reprints.
  const std::string geral = (d.SomarFrete && !p.reimpressao) ? "TOTAL GERAL (Produtos + IPI + ST + FRETE): R$ "
                            : p.reimpressao                  ? "TOTAL GERAL (Produtos + IPI): R$ "
                                                             : "TOTAL GERAL (Produtos + IPI + ST): R$ ";
  const std::pair<const Font*, std::string> linhas[] = {
      {&kNegrito, "TOTAL PRODUTOS: R$ " + dinheiro(produtos)},
      {&kNormal, "Total IPI: R$ " + dinheiro(h.TotalIPI)},
      {&kNormal, "Total ICMS: R$ " + dinheiro(h.TotalICMS)},
      {&kNormal, "Total ICMS ST: R$ " + dinheiro(d.ValorICMSST)},
      {&kNegrito, geral + dinheiro(h.TotalGeral)}};
  const double topos[] = {0.4, 5.1, 9.5, 14.0, 18.6};
  // Text i goes to height i of `topos`, so both arrays must grow together, and the band height
  // with them.
  for (int i = 0; i < 5; ++i) c.push_back(Texto(2, topos[i], 185.5, 4.2, *linhas[i].first, linhas[i].second, Align::Right));
  return b;
}

// One band of notes: two columns, or one across the page; it prints only
// when one of its texts is filled.
bandas::Banda BandaNota(size_t i, const Nota& n) {
  // Both texts empty give height 0, which later suppresses the band. Otherwise the taller text
  // decides, above a minimum: in a two-column band, texts measuring 8.0 and 3.5 give max(5.3, 9.6,
  // 5.1) = 9.6.
  const double minima = n.inteira ? 5.9 : 5.3;
  const double altura = n.esquerda.empty() && n.direita.empty()
                            ? 0
                            : std::max({minima, Altura(kNormal, n.esquerda, n.inteira ? 188 : 94) + 1.6,
                                        Altura(kNormal, n.direita, 94) + 1.6});
  bandas::Banda b{BandKind::Summary, "Notas" + std::to_string(i), altura, {}};
  auto& c = b.campos;
  Laterais(c, altura);
  if (n.inteira) {
    c.push_back(Horizontal(0, 0, kLargura));
    c.push_back(Horizontal(0, altura, kLargura));
    c.push_back(Memo(0.6, 0.8, 188, altura, kNormal, n.esquerda));
  } else {
    c.push_back(Vertical(94.2, altura));
    c.push_back(Memo(0.6, 0.8, 94.0, altura, kNormal, n.esquerda));
    c.push_back(Memo(95.2, 0.8, 94.0, altura, kNormal, n.direita));
  }
  // Captures the height by value, as the test is run after this function has returned.
  b.quando = [altura](report::BandCtx&) { return altura > 0; };
  return b;
}

bandas::Banda BandaEnderecos(const ImpressaoPedido& p) {
  // One filled address is enough to print the band, and then both titles appear, with the other
  // side left blank.
  const bool enderecos = !p.endereco_cobranca.empty() || !p.endereco_entrega.empty();
  bandas::Banda b{BandKind::Summary, "Enderecos", 19.0, {}};
  auto& c = b.campos;
  Laterais(c, 19.0);
  c.push_back(Horizontal(0, 19.0, kLargura));
  c.push_back(Vertical(94.5, 19.0));
  c.push_back(Texto(1.3, 0.8, 92.7, 4, kNegrito, "Endereço de Cobrança", Align::Center));
  c.push_back(Texto(96.5, 0.8, 92.7, 4, kNegrito, "Endereço de Entrega", Align::Center));
  c.push_back(Memo(1.3, 5.0, 92.6, 18.0, kMenor, p.endereco_cobranca, Align::Center));
  c.push_back(Memo(96.5, 5.0, 92.6, 18.0, kMenor, p.endereco_entrega, Align::Center));
  b.quando = [enderecos](report::BandCtx&) { return enderecos; };
  return b;
}

bandas::Banda BandaAutorizacao() {
  bandas::Banda b{BandKind::Summary, "Autorizacao", 10.6, {}};
  auto& c = b.campos;
  Laterais(c, 10.6);
  c.push_back(Horizontal(0, 10.6, kLargura));
  c.push_back(Texto(1.9, 3.0, 38, 4, kNormal, "Compra autorizada por:"));
  bandas::Campo assinatura = Horizontal(39.8, 7.6, 148.2);
  // A thicker pen sets the signature line apart from the grid rules.
  assinatura.pena = 0.7;
  c.push_back(assinatura);
  return b;
}

bandas::Banda BandaRodape(const ImpressaoPedido& p) {
  bandas::Banda b{BandKind::Summary, "Rodape", 4.2, {}};
  b.campos.push_back(Texto(0, 0.4, 120, 3.6, kMenor, p.gerado_por));
  b.campos.push_back(Texto(120, 0.6, 70, 3.4, kMinima, "Quinvo - Sistema de Gestão Empresarial", Align::Right));
  return b;
}

}  // namespace

// Assembles the whole quotation or order. Type 'C' selects the quotation wording; `reimpressao`
// changes how the products total is obtained, which labels appear and the decimals of the totals.
report::Document RelatorioPedidoCompra(const ImpressaoPedido& p) {
  const CabecalhoPedido& h = p.cabecalho;
  const DetalhesPedido& d = h.detalhes;
  const bool cotacao = d.Tipo == 'C';

  auto rep = std::make_shared<report::BandReport>();
  rep->margins = {10, 10, 10, 10};
  rep->info.title = "Relatório de Pedido de Compras";
  rep->rows = static_cast<int>(p.linhas.size());

  std::shared_ptr<const QImage> logo;
  // An empty path, a missing file or an image that does not load leaves `logo` null, and the title
  // is then printed without it.
  if (!p.logo.empty() && std::filesystem::exists(p.logo)) {
    auto img = std::make_shared<QImage>(QString::fromStdString(p.logo));
    if (!img->isNull()) logo = img;
  }

  // A reprint derives the products total from the header: 1100 with 100 of IPI gives 1000.
  // Otherwise it is parsed from the text in p.produtos, and text that is not a number counts as 0.
  const double produtos = [&] {
    double v = 0;
    if (p.reimpressao) return h.TotalGeral - h.TotalIPI;
    return text::ParseNumero(text::Trim(p.produtos), v) ? v : 0.0;
  }();

  // The notes: filled only from non-empty columns (every one on a reprint).
  const auto com = [&](const std::string& rotulo, const std::string& v) {
    return v.empty() && !p.reimpressao ? std::string() : rotulo + v;
  };
  std::string validade, frete;
  if (!d.Validade.empty() || p.reimpressao)
    validade = (cotacao ? "Validade da Cotação: " : "Validade do Pedido: ") + d.Validade;
  // The freight value follows the text only when it is added to the total and this is not a
  // reprint, as in "Frete: CIF | 150,00".
  if (!d.Frete.empty() || p.reimpressao)
    frete = "Frete: " + d.Frete +
            (d.SomarFrete && !p.reimpressao ? " | " + number::FixedDecimal(d.ValorFrete, 2, ',') : std::string());
  // Each entry is one band, printed in this order. Impostos stays in the left column with an empty
  // right side, while the last entry spans the page.
  const std::vector<Nota> notas = {{com("Comprador: ", d.Comprador), com("Prazo Entrega: ", d.PrazoEntrega)},
                                   {com("Faturamento Mínimo: ", d.FatMinimo), com("Forma de Pagamento: ", d.FormaPagto)},
                                   {validade, frete},
                                   {com("Impostos: ", d.Impostos), ""},
                                   {com("Obs.: ", d.Observacao), "", true}};

  // The order in this list is the order on paper among bands of the same kind: supplier after
  // title, then totals, notes, addresses, authorisation and footer at the end.
  std::vector<bandas::Banda> bandas = {BandaTitulo(p, cotacao, logo), BandaFornecedor(p), BandaColunas(),
                                       BandaLinha(p), BandaTotais(p, produtos)};
  for (size_t i = 0; i < notas.size(); ++i) bandas.push_back(BandaNota(i, notas[i]));
  bandas.push_back(BandaEnderecos(p));
  bandas.push_back(BandaAutorizacao());
  bandas.push_back(BandaRodape(p));
  // The local vector has the same name as the namespace, but a name before "::" is looked up among
  // namespaces and types, so this still reaches the function. The vector is moved and must not be
  // read afterwards.
  bandas::MontarBandas(*rep, std::move(bandas), {});
  // The row callbacks read p here, while the caller's object is still alive.
  report::Document doc = rep->Build();
  return doc;
}

}  // namespace quinvo::purchases
