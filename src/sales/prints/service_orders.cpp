/*
 * Prepares the service order in three layouts and the re-print of a stored order. The three
 * PreencheOS functions turn a sale into ready texts in one OrdemServicoImpressa and mark its
 * layout; MontaOS then builds the full set of bands, and those tied to a layout mark themselves
 * present only for theirs. PreencheReimpressao takes a stored sale and fills a PedidoImpresso
 * instead, which is not laid out here. Company and print settings arrive as "|" separated strings
 * read by field number, so a number changed here changes which setting is obeyed.
 */
#include "sales/prints/service_orders.h"

#include <QImage>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/component.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/text_grid.h"
#include "prints/report_base/band_fields.h"
#include "sales/common/customization.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {

namespace {

using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;

std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }
// Blanks alone count as empty, so a field holding only spaces prints no label.
bool Vazio(const std::string& s) { return text::Trim(s).empty(); }
// The filled texts break lines with "\r", while the memo fields are given "\n". The parameter is a
// copy, so the stored text keeps its "\r".
std::string Linhas(std::string s) {
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

// Freight payer read as an integer (the re-print and the new service order).
std::string FreteInteiro(const std::string& codigo) {
  // A letter code such as "D" is no integer and gives an empty text here, as do the numbers 5 to
  // 8.
  const std::optional<int64_t> n = convert::TryParseInteger(text::Trim(codigo));
  if (!n) return {};
  switch (*n) {
    case 0: return "0-REMETENTE";
    case 1: return "1-DEST/REMET";
    case 2: return "2-TERCEIROS";
    case 3: return "3-PRÓPRIO CONTA REMET";
    case 4: return "4-PRÓPRIO CONTA DEST";
    case 9: return "9-SEM FRETE";
    default: return {};
  }
}

// A rate of a stored sale is set when it is a number other than 0.
bool TaxaDefinida(const std::string& t) { return !Vazio(t) && NumeroLeniente(t) != 0; }

// The ISS amount is taken from TotalServ, the INSS amount from TotalINSS. A single rate is printed
// as stored; when both are set the INSS rate alone is reformatted to `casas` decimals, so with 2 a
// stored "11" gains two decimals while an ISS of "5" stays "5". No rate set gives an empty text,
// which callers use to leave the line out.
std::string RetencoesGravadas(const PedidoGravado& g, const std::string& mascara_valor, int casas) {
  const bool iss = TaxaDefinida(g.AliquotaISS), inss = TaxaDefinida(g.AliquotaINSS);
  auto v = [&](const std::string& t) { return report::FormatMask(mascara_valor, NumeroLeniente(t)); };
  if (iss && !inss) return "ISS " + g.AliquotaISS + "% R$ " + v(g.TotalServ);
  if (inss && !iss) return "INSS " + g.AliquotaINSS + "% R$ " + v(g.TotalINSS);
  if (iss && inss)
    return "ISS " + g.AliquotaISS + "% R$ " + v(g.TotalServ) + " | INSS " + Fmt(NumeroLeniente(g.AliquotaINSS), casas) +
           "% R$ " + v(g.TotalINSS);
  return {};
}

// Only the two exact setting texts are recognised; whatever else setting 15 holds, nothing
// included, gives "CÓDIGO".
std::string Col1(const std::string& cust) {
  const std::string c = Campo(15, cust);
  if (c == "CÓD. PRODUTO") return "CÓD. PRODUTO";
  if (c == "NCM") return "NCM/SH";
  return "CÓDIGO";
}

}  // namespace

// A fixed word wins over the carrier. A text that is neither fixed nor matched to a carrier is not
// shown: the label stands alone.
std::string TransporteOS(const std::string& t, const std::optional<std::string>& transportadora) {
  if (TransporteFixo(t)) return "Transporte: " + t;
  if (!t.empty() && transportadora) return "Transporte: " + *transportadora;
  return "Transporte: ";
}

// With setting 6 at "0" the client appears by name, otherwise by code only. The product code is
// filled in too, although the simple layout has no column for it.
OrdemServicoImpressa PreencheOSSimples(const EntradaOS& e) {
  const EntradaPedido& p = e.pedido;
  OrdemServicoImpressa os;
  os.leiaute = OrdemServicoImpressa::Simples;
  os.titulo_relatorio = "Relatório Ordem de Serviço Simples";
  os.cabecalho = {"ORDEM DE SERVIÇO", "Número da Ordem de Serviço: " + std::to_string(p.NumeroVendaAtual),
                  "Emissão: " + p.DataEmissao,
                  Campo(6, p.TextoCustomizacao) == "0" ? "Cliente: " + e.NomeVenda
                                                       : "Cód. Cliente: " + p.cliente.CodCliente};
  for (const ItemPedido& i : p.itens)
    os.itens.push_back({i.CodProduto, i.Descricao, convert::FormatFloat(i.Quantidade), i.Unidade, i.PrazoEntrega});
  return os;
}

OrdemServicoImpressa PreencheOSAtual(const EntradaOS& e) {
  const EntradaPedido& p = e.pedido;
  OrdemServicoImpressa os;
  os.leiaute = OrdemServicoImpressa::Atual;
  os.titulo_relatorio = "Relatório Ordem de Serviço Detalhado";
  os.logo = p.logo;
  os.logo_expandido = Campo(51, p.TextoEmpresa) == "Sim";
  os.empresa_nome = CabecalhoEmpresaNome(p.TextoEmpresa);
  os.empresa_endereco = CabecalhoEmpresaEndereco(p.TextoEmpresa, true);
  os.cabecalho = {"ORDEM DE SERVIÇO", "Número da Ordem de Serviço: " + std::to_string(p.NumeroVendaAtual)};
  const ClienteImpressao& c = p.cliente;
  std::string frete;
  // Setting 6 decides how much the copy tells about the client. At "0" it carries the whole
  // address block and the freight value; otherwise only the client code, and `frete` stays empty
  // so that its closing line is skipped.
  if (Campo(6, p.TextoCustomizacao) == "0") {
    os.cabecalho.insert(os.cabecalho.end(),
                        {"Emissão: " + p.DataEmissao, "Cliente: " + c.CodCliente + " - " + c.Nome, LinhaDocumento(c.CPF_CNPJ),
                         "End.: " + c.Endereco_NF + ", " + c.Numero_NF, "Compl.: " + c.Complemento_NF,
                         "Bairro: " + c.Bairro_NF, "Cidade: " + c.Cidade_NF + "/" + c.UF_NF + "/" + c.Cep_NF,
                         "Fone: (" + c.DDD1_NF + ") " + c.Fone1_NF + " - Fax: " + c.Fax_NF});
    frete = "Valor do Frete: " + report::FormatMask("0.00", e.ValorFreteVenda);
  } else {
    os.cabecalho.push_back("Cód. Cliente: " + c.CodCliente);
  }
  // The closing lines are printed in the order they are pushed. `tem_comp` is therefore tested
  // again further down rather than once, because freight, remarks and transport stand between its
  // lines and do not depend on it.
  if (e.tem_comp) {
    os.fechamento = {"Prazo de Entrega: " + e.PrazoEntrega, "Faturamento Mínimo: " + e.FatMinimo,
                     "Forma de Pagamento: " + e.FormaPagto, "Impostos: " + e.Impostos};
  }
  if (!frete.empty()) os.fechamento.push_back(frete);
  if (e.tem_comp)
    os.fechamento.push_back("Validade: " + e.Validade + "  |  Número da Nota Fiscal: " + e.NumeroNF);
  if (e.tem_obs) os.fechamento.push_back("Observações: " + e.Observacao);
  if (e.tem_comp) os.fechamento.push_back("N° Pedido Cliente: " + e.NumPedidoCli);
  os.fechamento.push_back(TransporteOS(e.Transporte, e.transportadora));
  if (e.tem_comp) {
    os.fechamento.push_back("Vendedor: " + e.Vendedor);
    os.fechamento.push_back("Contato (Cliente): " + e.Contato);
  }
  for (const ItemPedido& i : p.itens)
    os.itens.push_back({i.CodProduto, i.Descricao, convert::FormatFloat(i.Quantidade), i.Unidade, i.PrazoEntrega});
  return os;
}

// Unlike the other two, this one can throw: on a colour setting that cannot be read and on
// retention amounts that are no number.
OrdemServicoImpressa PreencheOSNova(const EntradaOS& e) {
  const EntradaPedido& p = e.pedido;
  const std::string& cust = p.TextoCustomizacao;
  OrdemServicoImpressa os;
  os.leiaute = OrdemServicoImpressa::Nova;
  os.titulo_relatorio = "Relatório Ordem de Serviço Detalhado";
  os.logo = p.logo;
  os.logo_expandido = Campo(51, p.TextoEmpresa) == "Sim";
  os.empresa_nome = Campo(2, p.TextoEmpresa);
  os.empresa_endereco = EmpresaNovoEndereco(p.TextoEmpresa);
  if (Campo(6, cust) == "0") {
    os.cliente_nome = ClienteNovoNome(p.cliente);
    // The false keeps a missing second phone from leaving an empty line in the client block.
    os.cliente_endereco = ClienteNovoEndereco(p.cliente, false);
  } else {
    os.cliente_nome = "Cód. Cliente: " + p.cliente.CodCliente;
  }
  const DetalhesImpressao& d = p.detalhes;
  if (!Vazio(d.Vendedor)) os.vendedor = "Vendedor(a): " + d.Vendedor;
  const std::string n = std::to_string(p.NumeroVendaAtual);
  // The first flag set decides: quote, then order, then voucher. With none set the service order
  // title stays and the number and date lines are left empty.
  if (p.orcamento) {
    os.titulo_relatorio = "Orçamento de Vendas";
    os.linha_numero = "Número Orçamento: " + n;
    os.linha_data = "Emissão Orçamento: " + p.DataEmissao;
  } else if (p.pedido) {
    os.titulo_relatorio = "Pedido de Vendas";
    os.linha_numero = "Número Pedido: " + n;
    // The order's own number replaces the sale key unless setting 23 is "2". With key 120 and
    // NumeroPedOS 45 the line shows 45; with a null or zero NumeroPedOS it keeps 120.
    if (Campo(23, cust) != "2" && p.NumeroPedOS.value_or(0) > 0)
      os.linha_numero = "Número Pedido: " + std::to_string(*p.NumeroPedOS);
    os.linha_data = "Emissão Pedido: " + p.DataEmissao;
  } else if (p.vale) {
    os.titulo_relatorio = "Vale de Produtos";
    os.linha_numero = "Número Vale: " + n;
    os.linha_data = "Emissão Vale: " + p.DataEmissao;
  }
  os.col1 = Col1(cust);
  os.cor_barra = CorConfigurada(Campo(48, cust));
  os.cor_letras = CorConfigurada(Campo(49, cust));
  // Both colours must be readable or the print stops here, so the fallback colours in
  // TitulosColunas do not come into play for an order filled by this function.
  if (!os.cor_barra || !os.cor_letras) throw std::runtime_error("Cor inválida nas configurações de impressão");
  const int cq = vendas::CasasDecimais(Campo(24, cust));
  // A sale that is only a voucher prints its voucher items, in place of the sale's own.
  for (const ItemPedido& i : p.VoucherOnly() ? p.itens_vale : p.itens)
    os.itens.push_back({i.CodProduto, i.Descricao, Fmt(i.Quantidade, cq), i.Unidade, i.PrazoEntrega});
  // Adds a labelled line only when there is a value. `sem_zero` compares text, not numbers: a
  // freight of "0,00" is left out, while "0" would be printed. "15,00" adds "Valor do Frete:
  // 15,00" and a line break.
  auto parte = [](std::string& s, const char* rotulo, const std::string& v, bool cr = true, bool sem_zero = false) {
    if (Vazio(v) || (sem_zero && text::Trim(v) == "0,00")) return;
    s += rotulo + v + (cr ? "\r" : "");
  };
  parte(os.condicoes, "Prazo de Entrega TOTAL: ", d.PrazoEntrega);
  parte(os.condicoes, "Forma de Pagto: ", d.FormaPagto);
  parte(os.condicoes, "Faturamento Mínimo: ", d.FatMinimo, true, true);
  parte(os.condicoes, "Impostos: ", d.Impostos);
  parte(os.condicoes, "Valor do Frete: ", d.ValorFrete, true, true);
  parte(os.condicoes, "Validade: ", d.Validade);
  // The remarks are the last line of the column, so they add no break after them.
  parte(os.condicoes, "Observações: ", d.Observacoes, false);
  parte(os.transporte, "Transportadora: ", d.Transportadora);
  // The amounts are read as numbers: a text that is none fails the print.
  if (const std::string r = Retencoes(d, vendas::CasasDecimais(Campo(26, cust)), true); !r.empty())
    os.transporte += r + "\r";
  parte(os.transporte, "Peso Bruto (Kg): ", d.PesoBruto);
  parte(os.transporte, "Peso Líquido (Kg): ", d.PesoLiquido);
  parte(os.transporte, "Frete por Conta: ", d.FretePorConta);
  parte(os.transporte, "Despesas Acessórias: ", d.DespesasAcessorias, true, true);
  return os;
}

namespace {

namespace bandas = quinvo::prints::bandas;
using bandas::Mm;

const report::Font kF7{"Tahoma", 7}, kF8{"Tahoma", 8}, kF8b{"Tahoma", 8, true}, kF9b{"Tahoma", 9, true},
    kF11b{"Tahoma", 11, true};

// These wrappers take millimetres and convert them for the band library; the layout numbers below
// are all in that unit.
bandas::Campo Texto(double x, double y, double w, double h, const report::Font& f, std::string t,
                    Align a = Align::Left) {
  return bandas::Texto(Mm(x), Mm(y), Mm(w), Mm(h), f, std::move(t), a);
}
bandas::Campo Memo(double x, double y, double w, double h, const report::Font& f, std::string t,
                   Align a = Align::Left) {
  return bandas::Memo(Mm(x), Mm(y), Mm(w), Mm(h), f, std::move(t), a);
}
// A height of 0 gives a horizontal rule and a width of 0 a vertical one, as the calls below use
// it.
bandas::Campo Linha(double x, double y, double w, double h, double pena = 0.2) {
  bandas::Campo c = bandas::Linha(Mm(x), Mm(y), Mm(w), Mm(h));
  c.pena = pena;
  return c;
}
// The logo, when there is one, in the box the layout gives it; the expanded
// logo takes 330 x 100 pixels at (194, 38) in front of the company's texts.
void Logo(std::vector<bandas::Campo>& c, const OrdemServicoImpressa& os, double x, double y, double w, double h) {
  // Leaving early adds no image field at all. An expanded logo ignores the box passed in and goes
  // to the same place in both headers that call this.
  if (!os.logo || os.logo->isNull()) return;
  const report::RectMm r = os.logo_expandido ? report::Px96Rect(194, 38, 330, 100) : report::RectMm{x, y, w, h};
  bandas::Campo l = bandas::Novo(bandas::Tipo::Imagem, Mm(r.x), Mm(r.y), Mm(r.w), Mm(r.h));
  l.imagem = os.logo;
  c.push_back(std::move(l));
}

// The current detailed copy's header: the logo and, unless the logo takes
// the whole header, the company's blocks.
bandas::Banda CabecalhoAtual(const OrdemServicoImpressa& os, double w) {
  // At 96 pixels an inch the expanded logo ends at (38 + 100) / 96 * 25.4 = 36.5 mm, so the header
  // grows to 38 and its rule, at h - 1 = 37, stays below the picture. The normal logo ends at 31
  // and its rule lies at 33.
  const double h = os.logo_expandido ? 38 : 34;
  bandas::Banda b{BandKind::Title, "PageHeaderBand1", h, {}};
  b.presente = os.leiaute == OrdemServicoImpressa::Atual;
  auto& c = b.campos;
  c.push_back(Memo(42, 2, w - 44, 10, kF9b, Linhas(os.empresa_nome), Align::Center));
  c.push_back(Memo(42, 12, w - 44, 20, kF8, Linhas(os.empresa_endereco), Align::Center));
  // Added after the two company memos, because the expanded logo has to lie in front of them.
  Logo(c, os, 0, 1, 40, 30);
  c.push_back(Linha(0, h - 1, w, 0));
  return b;
}

// The new layout's header: the company on the left, the client on the right.
bandas::Banda TituloNovo(const OrdemServicoImpressa& os, double w) {
  bandas::Banda b{BandKind::Title, "TitleBand1", 40, {}};
  b.presente = os.leiaute == OrdemServicoImpressa::Nova;
  auto& c = b.campos;
  // The divider sits 10 mm right of the middle. With a width of 190 it is at 105: the company
  // texts run from 40 to 103 and the client's from 107 to 190.
  const double meio = w / 2 + 10;
  c.push_back(Texto(40, 2, meio - 42, 5, kF9b, os.empresa_nome));
  c.push_back(Memo(40, 8, meio - 42, 30, kF7, Linhas(os.empresa_endereco)));
  Logo(c, os, 0, 2, 38, 30);
  c.push_back(Linha(meio, 1, 0, 37));
  c.push_back(Texto(meio + 2, 2, w - meio - 2, 5, kF9b, os.cliente_nome));
  c.push_back(Memo(meio + 2, 8, w - meio - 2, 30, kF7, Linhas(os.cliente_endereco)));
  c.push_back(Linha(0, 39, w, 0));
  return b;
}

// The new layout's seller (when named), number and date.
bandas::Banda NumeroNovo(const OrdemServicoImpressa& os, double w) {
  // The seller line and its rule take the upper 6 mm, so the number and date move from 0.5 to 6.5
  // and the band grows by the same 6. Height and `y` have to change together.
  bandas::Banda b{BandKind::Title, "QRSubDetail1", os.vendedor.empty() ? 7.0 : 13.0, {}};
  b.presente = os.leiaute == OrdemServicoImpressa::Nova;
  auto& c = b.campos;
  double y = 0.5;
  if (!os.vendedor.empty()) {
    c.push_back(Texto(0, y, w, 5, kF8b, os.vendedor));
    c.push_back(Linha(0, 5.8, w, 0));
    y = 6.5;
  }
  c.push_back(Texto(0, y, w / 2, 5, kF9b, os.linha_numero));
  c.push_back(Texto(w / 2, y, w / 2, 5, kF9b, os.linha_data, Align::Right));
  return b;
}

// The heading lines of the simple and the current copies, one under another.
bandas::Banda CabecalhoLinhas(const OrdemServicoImpressa& os, double w) {
  // Each line takes 5 mm, plus 2 for the margins: the four lines of the simple copy need 22. The
  // first line is the heading, larger and centred.
  bandas::Banda b{BandKind::Title, "QRBand1", 5.0 * static_cast<double>(os.cabecalho.size()) + 2, {}};
  b.presente = os.leiaute != OrdemServicoImpressa::Nova;
  for (size_t i = 0; i < os.cabecalho.size(); ++i)
    b.campos.push_back(Texto(1, 1 + 5.0 * static_cast<double>(i), w - 2, 5, i == 0 ? kF11b : kF8, os.cabecalho[i],
                             i == 0 ? Align::Center : Align::Left));
  return b;
}

// One column of the item table: title, left edge and width in millimetres, and the alignment of
// its values. The titles themselves are centred.
struct Coluna {
  const char* t;
  double x, wd;
  Align a;
};

// The widths add up to 190 mm, an A4 page less two margins of 10, and do not follow the content
// width. The new layout puts the unit before the quantity, the current one after it. The order
// here must match `ordem` in Itens, which pairs values with columns by index.
std::vector<Coluna> Colunas(const OrdemServicoImpressa& os) {
  const bool nova = os.leiaute == OrdemServicoImpressa::Nova;
  if (os.leiaute == OrdemServicoImpressa::Simples)
    return {{"PRODUTO", 0, 120, Align::Left}, {"QUANT.", 120, 25, Align::Right}, {"UN", 145, 15, Align::Center},
            {"PRAZO", 160, 30, Align::Center}};
  return {{"", 0, 30, Align::Left}, {nova ? "PRODUTO" : "DESCRIÇÃO DO PRODUTO", 30, 100, Align::Left},
          {nova ? "UN" : "QTDE", 130, 20, nova ? Align::Center : Align::Right},
          {nova ? "QTDE" : "UN", 150, 15, nova ? Align::Right : Align::Center}, {"PRAZO", 165, 25, Align::Center}};
}

// The column titles on the coloured bar (the new layout's colours, else grey).
bandas::Banda TitulosColunas(const OrdemServicoImpressa& os, const std::vector<Coluna>& cols, double w) {
  const bool nova = os.leiaute == OrdemServicoImpressa::Nova;
  const report::Rgb barra = nova ? os.cor_barra.value_or(0xFFFF00) : 0xE8E8E8;
  const report::Rgb letras = nova ? os.cor_letras.value_or(0) : 0;
  bandas::Banda b{BandKind::ColumnHeader, "QRSubDetail2", 6, {}};
  auto& c = b.campos;
  bandas::Campo fundo = bandas::Novo(bandas::Tipo::Preenchido, Mm(0), Mm(0), Mm(w), Mm(6));
  fundo.cor = barra;
  // The fill goes in first, then the titles and last the frame; a fill added later would cover the
  // titles.
  c.push_back(std::move(fundo));
  for (const Coluna& k : cols) {
    // The column at x = 0 is the code column, whose title depends on the settings and is left
    // empty in Colunas. The simple layout is excepted because its first column is the product.
    bandas::Campo t = Texto(k.x + 0.5, 1, k.wd - 1, 5, kF8b,
                            k.x == 0 && os.leiaute != OrdemServicoImpressa::Simples
                                ? (nova ? os.col1 : std::string("CÓD. PRODUTO"))
                                : std::string(k.t),
                            Align::Center);
    t.cor = letras;
    c.push_back(std::move(t));
  }
  c.push_back(bandas::Caixa(Mm(0), Mm(0), Mm(w), Mm(6)));
  return b;
}

// One item per row: its texts in the layout's column order, then the rule.
bandas::Banda Itens(const OrdemServicoImpressa& os, const std::vector<Coluna>& cols, double w) {
  using Item = OrdemServicoImpressa::Item;
  using Membro = std::string Item::*;
  // Needs one member for each column, since the loop below runs over `cols` and indexes this list:
  // four for the simple layout, five for the others.
  const std::vector<Membro> ordem =
      os.leiaute == OrdemServicoImpressa::Simples ? std::vector<Membro>{&Item::descricao, &Item::qtde, &Item::unidade,
                                                                       &Item::prazo}
      : os.leiaute == OrdemServicoImpressa::Nova
          ? std::vector<Membro>{&Item::cod, &Item::descricao, &Item::unidade, &Item::qtde, &Item::prazo}
          : std::vector<Membro>{&Item::cod, &Item::descricao, &Item::qtde, &Item::unidade, &Item::prazo};
  bandas::Banda b{BandKind::Detail, "QRSubDetail3", 4.5, {}};
  for (size_t k = 0; k < cols.size(); ++k)
    b.campos.push_back(bandas::Valor(Mm(cols[k].x + 0.8), Mm(0.4), Mm(cols[k].wd - 1.6), Mm(4.5), kF8,
                                     [&os, campo = ordem[k]](const BandCtx& c) {
                                       // `os` is held by reference and read while the report is
                                       // built, so it must outlive Build. The row is a valid index
                                       // because MontaOS sets the row count to the number of
                                       // items.
                                       return os.itens[static_cast<size_t>(c.row)].*campo;
                                     },
                                     cols[k].a));
  b.campos.push_back(Linha(0, 4.5, w, 0, 0.1));
  return b;
}

// The current copy's closing labels, each under the previous one as far as
// its wrapped text reaches.
bandas::Banda FechamentoAtual(const OrdemServicoImpressa& os, double w) {
  // The height allows 6 mm a label, 5 for one row and 1 for the gap, plus 4: three labels give 22.
  // The real positions are found while painting, since a label's height is known only once its
  // text is wrapped.
  bandas::Banda b{BandKind::Summary, "QRBand2", 6.0 * static_cast<double>(os.fechamento.size()) + 4, {}};
  b.presente = os.leiaute == OrdemServicoImpressa::Atual;
  b.campos.push_back(bandas::Regra([&os, w](BandPainter& g, BandCtx&) {
    double y = 2;
    for (const std::string& l : os.fechamento) {
      // Memo returns the height the text took, and the next label starts 1 mm below it. One-row
      // labels of 5 mm thus start at 2, 8 and 14.
      y += g.Memo({1, y, w - 2, 5}, kF8, Linhas(l)) + 1;
    }
  }));
  return b;
}

// The new layout's supply conditions and transport, side by side.
bandas::Banda CondicoesNovo(const OrdemServicoImpressa& os, double w) {
  bandas::Banda b{BandKind::Summary, "QRSubDetail5", 40, {}};
  // When both columns are blank the whole band is dropped, heading and rules included.
  b.presente = os.leiaute == OrdemServicoImpressa::Nova && !(Vazio(os.condicoes) && Vazio(os.transporte));
  auto& c = b.campos;
  c.push_back(Linha(0, 0, w, 0));
  c.push_back(Texto(0, 1, w, 5, kF8b, "Condições de Fornecimento"));
  c.push_back(Memo(0, 6, w / 2 - 2, 34, kF8, Linhas(os.condicoes)));
  c.push_back(Linha(w / 2, 6, 0, 33));
  c.push_back(Memo(w / 2 + 2, 6, w / 2 - 2, 34, kF8, Linhas(os.transporte)));
  return b;
}

}  // namespace

// All layouts pass through this one list of bands; the column titles and the items are the two
// shared by the three. The bands refer to `os`, so Build runs before the function returns. An
// order without items has zero detail rows.
report::Document MontaOS(const OrdemServicoImpressa& os) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = os.titulo_relatorio;
  r.rows = static_cast<int>(os.itens.size());
  const double w = r.ContentWidth();
  const std::vector<Coluna> cols = Colunas(os);
  bandas::MontarBandas(r,
                       {CabecalhoAtual(os, w), TituloNovo(os, w), NumeroNovo(os, w), CabecalhoLinhas(os, w),
                        TitulosColunas(os, cols, w), Itens(os, cols, w), FechamentoAtual(os, w), CondicoesNovo(os, w)},
                       {});
  return r.Build();
}

// The two branches share little more than the logo and the settings read here. The first fills the
// caption and value pairs of the older portrait layout and returns early; the second fills the
// text blocks of the new one and throws when a colour setting cannot be read.
PedidoImpresso PreencheReimpressao(const PedidoGravado& g, const std::string& emp, const std::string& cust,
                                   bool nova) {
  auto C = [&](int n) { return Campo(n, cust); };
  const std::string contador = C(23);
  // Decimals for quantity, unit price and totals. The older layout formats its own amounts without
  // them and uses `ct` only in the retentions.
  const int cq = vendas::CasasDecimais(C(24)), cu = vendas::CasasDecimais(C(25)), ct = vendas::CasasDecimais(C(26));
  PedidoImpresso p;
  p.logo = g.logo;
  const ClienteImpressao& c = g.cliente;
  if (!nova) {
    p.rotina = RotinaPedido::Retrato;
    static const char* const kCaps[] = {"PRAZO DE ENTREGA TOTAL", "FATURAMENTO MÍNIMO", "FORMA DE PAGAMENTO",
                                        "IMPOSTOS", "VALOR DO FRETE", "VALIDADE", "Nº Nota Fiscal",
                                        "FRETE POR CONTA", "DESPESAS ACESSÓRIAS", "CONTATO (CLIENTE)", "TRANSPORTE",
                                        "VENDEDOR", "RETENÇÕES", "PESO BRUTO (KG)", "PESO LÍQUIDO (KG)"};
    for (const char* k : kCaps) p.condicoes.emplace_back(k, "");
    // Fills a pair already in the list and does nothing for a caption that is not there. A caption
    // must therefore match kCaps letter for letter, accents and case included, or its value is
    // silently lost.
    auto set = [&](const char* cap, const std::string& v) {
      for (auto& [k, val] : p.condicoes)
        if (k == cap) val = v;
    };
    p.empresa_nome = CabecalhoEmpresaNome(emp);
    p.empresa_endereco = CabecalhoEmpresaEndereco(emp);
    // Any filled value of setting 51 except "Não" expands the logo here, provided setting 26 is
    // filled too. The company texts are then emptied so that the logo has the header to itself.
    if (!Campo(26, emp).empty() && !Campo(51, emp).empty() && Campo(51, emp) != "Não") {
      p.logo_expandido = true;
      p.empresa_nome.clear();
      p.empresa_endereco.clear();
    }
    // The colour step runs for portrait only and whitens (with its two rules)
    // for "SEM CORES" alone; the layout's title band whitens the stored
    // "Sem Cores" when it prints, in every format and without the rules.
    const bool brancos = (C(7) == "RETRATO" || C(7).empty()) && C(31) == "SEM CORES";
    p.sem_cores = brancos || C(31) == "Sem Cores";
    p.tracos = brancos;
    p.titulo_relatorio = "Relatório de Pedido de Vendas";
    p.titulo = C(28);
    p.rotulo_numero = "Número Pedido";
    p.rotulo_data = "Emissão Pedido";
    // Setting 23 chooses the number: "2" prints the sale key, anything else the order number.
    p.numero = std::to_string(contador == "2" ? g.NumeroVenda : g.NumeroPedOS);
    p.data = g.DataEmissao;
    p.cliente_linhas = {"Cliente: " + utf8::Left(c.Nome, 45),
                        LinhaDocumento(c.CPF_CNPJ),
                        "End.: " + c.Endereco_NF + ", " + c.Numero_NF,
                        "Compl.: " + c.Complemento_NF,
                        "Bairro: " + c.Bairro_NF + " - CEP: " + c.Cep_NF,
                        "Cidade: " + c.Cidade_NF + "/" + c.UF_NF,
                        "Fone: (" + c.DDD1_NF + ") " + c.Fone1_NF + " - Fax: " + c.Fax_NF};
    if (C(15) == "CÓD. PRODUTO") p.col1 = "CÓD. PRODUTO";
    else if (C(15) == "NCM") p.col1 = "NCM/SH";
    for (const ItemPedido& i : g.itens)
      p.itens.push_back({i.CodProduto, i.Descricao, i.Unidade, convert::FormatFloat(i.Quantidade),
                         convert::FormatFloat(i.ValorUnitItem), convert::FormatFloat(i.ValorTotalItem), i.PrazoEntrega});
    const auto z = [](double v) { return report::FormatMask("0.00", v); };
    // Six positions, read by index: discount, IPI and ICMS come first, and the last three stay
    // empty unless the sale has its complementary data. Nothing is summed here; the stored totals
    // are used.
    p.totais = {"R$ " + z(g.TotalDesc), "R$ " + z(g.TotalIPI), "R$ " + z(g.TotalICMS), "", "", ""};
    set("VALOR DO FRETE", convert::FormatFloat(g.ValorFrete));
    if (g.tem_comp) {
      p.totais[3] = "R$ 0,00";
      p.totais[4] = "R$ 0,00";
      p.totais[5] = "R$ " + z(g.TotalGeral);
      set("PRAZO DE ENTREGA TOTAL", g.PrazoEntrega);
      set("FATURAMENTO MÍNIMO", g.FatMinimo);
      set("FORMA DE PAGAMENTO", g.FormaPagto);
      set("IMPOSTOS", g.Impostos);
      set("VALIDADE", g.Validade);
      set("Nº Nota Fiscal", g.NumeroNF);
      set("CONTATO (CLIENTE)", g.Contato);
      set("VENDEDOR", g.Vendedor);
      set("RETENÇÕES", RetencoesGravadas(g, "0.00", ct));
      p.pedido_cliente = g.NumPedidoCli;
    }
    if (g.tem_obs) p.observacoes = g.Observacao;
    // Has to follow the block above, because it overwrites the invoice number set there. A sale
    // with NF-e 512 shows "Nº NFe 512"; with setting 23 at "2" the stored number stays.
    if (contador != "2" && !g.NumeroNFe.empty()) set("Nº Nota Fiscal", "Nº NFe " + g.NumeroNFe);
    if (g.tem_transp) {
      // A fixed word is printed as it is, otherwise the carrier's trade name; with neither the
      // cell is set to an empty text.
      std::string t;
      if (TransporteFixo(g.Transporte)) t = g.Transporte;
      else if (g.transportadora_fantasia) t = *g.transportadora_fantasia;
      set("TRANSPORTE", t);
      set("PESO BRUTO (KG)", g.PesoBruto);
      set("PESO LÍQUIDO (KG)", g.PesoLiquido);
      set("FRETE POR CONTA", FreteInteiro(g.FreteConta));
    }
    return p;
  }
  p.rotina = RotinaPedido::RetratoNovo;
  p.empresa_nome = Campo(2, emp);
  p.empresa_endereco = EmpresaNovoEndereco(emp);
  p.cliente_nome = c.Nome;
  p.cliente_endereco = ClienteNovoEndereco(c, false);
  p.titulo_relatorio = "Pedido de Vendas";
  p.linha_numero = "Número Pedido: " + std::to_string(g.NumeroVenda);
  // An order number of 0 or less leaves the sale key from the line above.
  if (contador != "2" && g.NumeroPedOS > 0) p.linha_numero = "Número Pedido: " + std::to_string(g.NumeroPedOS);
  p.linha_data = "Emissão Pedido: " + g.DataEmissao;
  p.col1 = Col1(cust);
  p.cor_barra = CorConfigurada(C(48));
  p.cor_letras = CorConfigurada(C(49));
  if (!p.cor_barra || !p.cor_letras) throw std::runtime_error("Cor inválida nas configurações de impressão");
  double desc = 0, ipi = 0, icms = 0, total = 0;
  // This layout adds up its totals from the items instead of taking the stored ones, so they agree
  // with the rows printed, apart from rounding to the chosen decimals.
  for (size_t k = 0; k < g.itens.size(); ++k) {
    const ItemPedido& i = g.itens[k];
    p.itens.push_back({i.CodProduto, i.Descricao, i.Unidade, Fmt(i.Quantidade, cq), Fmt(i.ValorUnitItem, cu),
                       Fmt(i.ValorTotalItem, ct), i.PrazoEntrega});
    // Discounts come in a separate list matched by position; items past its end count as 0.
    desc += k < g.descontos.size() ? g.descontos[k] : 0;
    ipi += i.ValorIPIVenda;
    icms += i.ValorICMSVenda;
    total += i.ValorTotalItem;
  }
  p.totais = {"Descontos: R$ " + Fmt(desc, ct), "Total IPI: R$ " + Fmt(ipi, ct), "Total ICMS: R$ " + Fmt(icms, ct),
              "Total ICMS ST: R$ 0,00",          "Total Geral: R$ " + Fmt(total, ct)};
  // Differs from the helper of the service order: the value is trimmed, and there is no test for
  // zero, so a minimum billing of "0,00" is printed.
  auto parte = [](std::string& s, const char* rotulo, const std::string& v, bool cr = true) {
    if (Vazio(v)) return;
    s += rotulo + text::Trim(v) + (cr ? "\r" : "");
  };
  if (g.tem_comp) {
    parte(p.cond_esq, "Prazo de Entrega TOTAL: ", g.PrazoEntrega);
    parte(p.cond_esq, "Forma de Pagto: ", g.FormaPagto);
    parte(p.cond_esq, "Faturamento Mínimo: ", g.FatMinimo);
    parte(p.cond_esq, "Impostos: ", g.Impostos);
  }
  // The freight value does not depend on `tem_comp`. It stands between the two tests of that flag
  // to keep its place before the validity line.
  if (g.ValorFrete > 0) parte(p.cond_esq, "Valor do Frete: ", report::FormatMask("0.00", g.ValorFrete));
  if (g.tem_comp) parte(p.cond_esq, "Validade: ", g.Validade);
  if (g.tem_obs) parte(p.cond_esq, "Observações: ", g.Observacao, false);
  // The registered carrier name is used here, where the older layout shows the trade name. Without
  // a carrier found the line is left out and the weights below still follow.
  if (g.tem_transp && g.transportadora_nome) p.cond_dir += "Transportadora: " + *g.transportadora_nome + "\r";
  // The rates of a stored sale are read leniently, so an unreadable one drops out of the text and
  // does not stop the re-print.
  if (const std::string r = RetencoesGravadas(g, MascaraDecimais(ct), ct); !r.empty()) p.cond_dir += r + "\r";
  // The weights and the freight payer are lines of their own whatever they hold.
  if (g.tem_transp)
    p.cond_dir += "Peso Bruto (Kg): " + g.PesoBruto + "\r" + "Peso Líquido (Kg): " + g.PesoLiquido + "\r" +
                  "Frete por Conta: " + FreteInteiro(g.FreteConta) + "\r";
  // Without a transport text the conditions band goes away.
  if (Vazio(p.cond_dir)) p.cond_esq.clear();
  if (!C(39).empty()) p.banco = QuebraPontoVirgula(C(39));
  p.consideracoes = Consideracoes(cust);
  return p;
}

}  // namespace quinvo::sales::prints
