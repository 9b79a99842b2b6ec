/*
 * Turns a sale into a printed quote, order or voucher in two stages joined by one struct,
 * PedidoImpresso. PreenchePedido reads the sale, the company text and the "|"-separated settings
 * into finished texts and item rows; PreviaPedidoNovo fills the same struct with sample data.
 * MontaPedido then lays that struct out as report bands for one of six layouts and builds the
 * document, without going back to the sale. Each stage has a small context shared by its helpers:
 * Preenchimento while filling, Montagem while drawing. Both contexts, and the drawing callbacks,
 * hold references to their source, so it must stay alive until the stage ends. The fill steps
 * depend on their order, since conditions may overwrite a total already written.
 */
#include "sales/prints/order_layouts.h"

#include <QImage>
#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"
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
using report::Font;
using report::Rgb;

// The numbers passed here are positions in "|"-separated texts, so moving a field in the stored
// settings changes the meaning of each later number used in this code.
std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }
// A text of blanks counts as empty, unlike the plain empty() tests used for the monetary texts
// further down.
bool Vazio(const std::string& s) { return text::Trim(s).empty(); }

// Report labels break lines at "\r"; the painter at "\n".
std::string Linhas(std::string s) {
  // Replaces character for character, so the length stays the same; a "\r\n" pair would become two
  // breaks, which is why the texts built here use a lone "\r".
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

// Written as 0xRRGGBB: yellow is FFFF00, with red and green full and blue zero.
constexpr Rgb kAzulCeu = 0xA6CAF0, kVerdeDinheiro = 0xC0DCC0, kPrata = 0xC0C0C0, kAmarelo = 0xFFFF00;

// The captions of a current layout. Both arrays are indexed like Preenchimento::tipo: 0 quote, 1
// order, 2 voucher.
struct Rotulos {
  RotinaPedido rotina;
  const char* numero[3];
  const char* data[3];
};
// The colons belong to the printed text and differ by layout: Retrato has them for the voucher
// alone, Paisagem for the three documents. The new layouts are not here because PreencheTitulo
// holds their captions; it starts from the first row when no routine matches.
const Rotulos kRotulos[] = {
    {RotinaPedido::Retrato, {"Número Orçamento", "Número Pedido", "Número Vale:"},
     {"Emissão Orçamento", "Emissão Pedido", "Emissão Vale:"}},
    {RotinaPedido::Simplificado, {"Número Orçamento", "Número Pedido", "Número Vale"},
     {"Emissão Orçamento", "Emissão Pedido", "Emissão Vale"}},
    {RotinaPedido::Paisagem, {"Número Orçamento:", "Número Pedido:", "Número Vale:"},
     {"Emissão Orçamento:", "Emissão Pedido:", "Emissão Vale:"}},
};

// RotinaPorNome compares these names exactly, case included. A new layout needs a row here to be
// reachable by name.
const std::pair<const char*, RotinaPedido> kNomes[] = {
    {"ImprimirPedidoRetrato", RotinaPedido::Retrato},
    {"ImprimirPedidoRetratoNovo", RotinaPedido::RetratoNovo},
    {"ImprimirPedidoPaisagem", RotinaPedido::Paisagem},
    {"ImprimirPedidoPaisagemNovo", RotinaPedido::PaisagemNovo},
    {"ImprimirPedidoSimplificado", RotinaPedido::Simplificado},
    {"ImprimirPedidoSimplificadoNovo", RotinaPedido::SimplificadoNovo},
};

// The order is a contract. CondicoesDosDetalhes fills the values by position, and CondicoesRetrato
// places the cells by index, with 5 (VALIDADE) and 6 (Nº Nota Fiscal) sharing one cell. Condicao
// finds them by the exact caption instead, so a reworded caption must change in its calls too.
const char* const kCaptionsCondicoes[] = {
    "PRAZO DE ENTREGA TOTAL", "FATURAMENTO MÍNIMO", "FORMA DE PAGAMENTO", "IMPOSTOS",
    "VALOR DO FRETE",         "VALIDADE",           "Nº Nota Fiscal",     "FRETE POR CONTA",
    "DESPESAS ACESSÓRIAS",    "CONTATO (CLIENTE)",  "TRANSPORTE",         "VENDEDOR",
    "RETENÇÕES",              "PESO BRUTO (KG)",    "PESO LÍQUIDO (KG)"};

// Works on the captions PreenchePedido has already put in the list. A caption that is not there
// changes nothing and raises no error.
void Condicao(PedidoImpresso& p, const std::string& caption, const std::string& valor) {
  for (auto& [c, v] : p.condicoes)
    if (c == caption) v = valor;
}

}  // namespace

// On an unknown name it returns false and leaves r as the caller had it.
bool RotinaPorNome(const std::string& nome, RotinaPedido& r) {
  for (const auto& [n, v] : kNomes)
    if (nome == n) {
      r = v;
      return true;
    }
  return false;
}
bool RotinaNova(RotinaPedido r) {
  return r == RotinaPedido::RetratoNovo || r == RotinaPedido::PaisagemNovo || r == RotinaPedido::SimplificadoNovo;
}
bool RotinaPaisagem(RotinaPedido r) { return r == RotinaPedido::Paisagem || r == RotinaPedido::PaisagemNovo; }

// The three flags are independent here: with quote and voucher both set, two names come back,
// quote first. Prepara, in contrast, picks a single document from the same flags. With no flag set
// the list is empty.
std::vector<std::string> ArquivosPDFPedido(const EntradaPedido& e, const std::string& n) {
  std::vector<std::string> out;
  if (e.orcamento) out.push_back(ArquivoPDFDocumento(TipoDocumento::Orcamento, e.cliente.Nome, n));
  if (e.pedido) out.push_back(ArquivoPDFDocumento(TipoDocumento::Pedido, e.cliente.Nome, n));
  if (e.vale) out.push_back(ArquivoPDFDocumento(TipoDocumento::Vale, e.cliente.Nome, n));
  return out;
}

namespace {

// What every part of the fill of a print reads.
struct Preenchimento {
  // A reference, not a copy: the input must outlive this context, as PreenchePedido's argument
  // does.
  const EntradaPedido& e;
  RotinaPedido r;
  int cq, cu, ct;  // decimals of quantities, unit values and totals
  // Chooses the number that is printed: "2" takes the sale's own number, other values the stored
  // NumeroPedOS.
  std::string contador;
  bool nova, paisagem, simples;
  // When several documents are flagged the first in this order wins, so quote and order together
  // give 0.
  int tipo;  // 0 quote, 1 order, 2 voucher, -1 none
  std::string C(int n) const { return Campo(n, e.TextoCustomizacao); }
};

Preenchimento Prepara(const EntradaPedido& e, RotinaPedido r) {
  auto C = [&](int n) { return Campo(n, e.TextoCustomizacao); };
  // The values follow the declaration order of the members. The three decimals and the three flags
  // have the same types among themselves, so swapping two of them would still compile and would
  // print wrong figures or the wrong layout.
  return {e,
          r,
          vendas::CasasDecimais(C(24)),
          vendas::CasasDecimais(C(25)),
          vendas::CasasDecimais(C(26)),
          C(23),
          RotinaNova(r),
          RotinaPaisagem(r),
          r == RotinaPedido::Simplificado || r == RotinaPedido::SimplificadoNovo,
          e.orcamento ? 0 : e.pedido ? 1 : e.vale ? 2 : -1};
}

// Logo and company.
void PreencheEmpresa(const Preenchimento& f, PedidoImpresso& p) {
  const std::string& emp = f.e.TextoEmpresa;
  p.logo = f.e.logo;
  p.logo_expandido = Campo(51, emp) == "Sim";
  if (!f.nova) {
    // In the current layouts the wide logo takes the place of the company text, so name and
    // address stay empty. The new layouts below fill both whatever the logo's size.
    if (!p.logo_expandido) {
      p.empresa_nome = CabecalhoEmpresaNome(emp);
      p.empresa_endereco = CabecalhoEmpresaEndereco(emp);
    }
  } else {
    p.empresa_nome = Campo(2, emp);
    p.empresa_endereco = EmpresaNovoEndereco(emp);
  }
}

// Title, number and date.
void PreencheTitulo(const Preenchimento& f, PedidoImpresso& p) {
  const EntradaPedido& e = f.e;
  if (!f.nova) {
    // With no document flagged the print passes for an order (k = 1), unless the counter is "2";
    // then k is -1 and title and captions stay empty while number and date are still filled.
    const int k = f.tipo >= 0 ? f.tipo : (f.contador != "2" ? 1 : -1);
    const Rotulos* rot = &kRotulos[0];
    for (const Rotulos& x : kRotulos)
      if (x.rotina == f.r) rot = &x;
    if (k >= 0) {
      // Settings fields 27, 28 and 29 hold the titles of quote, order and voucher, so the offset
      // is the document's index.
      p.titulo = f.C(27 + k);
      p.rotulo_numero = rot->numero[k];
      p.rotulo_data = rot->data[k];
      static const char* const kTitulos[] = {"Relatório de Orçamento de Vendas", "Relatório de Pedido de Vendas",
                                             "Relatório de Vale de Produtos"};
      // The simplified print leaves this empty, and MontaPedido therefore gives its document an
      // empty title.
      if (!f.simples) p.titulo_relatorio = kTitulos[k];
    }
    // The stored number as it reads, "0" too (a null one prints nothing).
    if (f.contador != "2") p.numero = e.NumeroPedOS ? std::to_string(*e.NumeroPedOS) : std::string();
    else p.numero = std::to_string(e.NumeroVendaAtual);
    p.data = e.DataEmissao;
    return;
  }
  // Placeholders that stay on the paper when no document is flagged; the block below replaces both
  // otherwise.
  p.linha_numero = "Nº PD/OS/VL: Número";
  p.linha_data = "Data Emissão";
  static const char* const kTitulos[] = {"Orçamento de Vendas", "Pedido de Vendas", "Vale de Produtos"};
  static const char* const kNumero[] = {"Número Orçamento: ", "Número Pedido: ", "Número Vale: "};
  static const char* const kData[] = {"Emissão Orçamento: ", "Emissão Pedido: ", "Emissão Vale: "};
  if (f.tipo >= 0) {
    p.titulo_relatorio = kTitulos[f.tipo];
    p.linha_numero = kNumero[f.tipo] + std::to_string(e.NumeroVendaAtual);
    // Only an order swaps the sale's number for the stored one. With counter "1", NumeroPedOS 57
    // and sale 120 the line reads "Número Pedido: 57"; with a null or zero NumeroPedOS, or counter
    // "2", it keeps 120.
    if (f.tipo == 1 && f.contador != "2" && e.NumeroPedOS.value_or(0) > 0)
      p.linha_numero = "Número Pedido: " + std::to_string(*e.NumeroPedOS);
    p.linha_data = kData[f.tipo] + e.DataEmissao;
  }
}

// Client and seller.
void PreencheCliente(const Preenchimento& f, PedidoImpresso& p) {
  // The flag passed is false for Simplificado alone. SimplificadoNovo gets no client text from
  // either branch, which fits TituloNovo, whose company and client band is left out of that
  // layout.
  if (!f.nova) {
    p.cliente_linhas = ClienteLinhasAtual(f.e.cliente, f.r != RotinaPedido::Simplificado);
  } else if (!f.simples) {
    p.cliente_nome = ClienteNovoNome(f.e.cliente);
    p.cliente_endereco = ClienteNovoEndereco(f.e.cliente);
  }
  // A blank seller leaves the text empty, and NumeroNovo then drops the seller's line and shortens
  // its band.
  if (f.nova && !f.simples && !Vazio(f.e.detalhes.Vendedor))
    p.vendedor = "Vendedor(a): " + f.e.detalhes.Vendedor;
}

// The first item column and the colours of the new layouts.
void PreencheColunasECores(const Preenchimento& f, PedidoImpresso& p) {
  // Any other setting leaves col1 as it was. CabecalhoItens prints col1 as the caption of the
  // column that starts at x = 0.
  const std::string col = f.C(15);
  if (col == "CÓD. PRODUTO") p.col1 = "CÓD. PRODUTO";
  else if (col == "NCM") p.col1 = f.r == RotinaPedido::Simplificado ? "NCM" : "NCM/SH";
  const std::string barra = f.C(48), letras = f.C(49);
  // The new portrait and simplified prints read the colours unconditionally. The new landscape
  // reads them only when both texts are filled and pass NaoContemLetras; otherwise they stay unset
  // and EstiloDoPedido falls back to a yellow bar with black letters.
  const bool retrato_novo = f.r == RotinaPedido::RetratoNovo || f.r == RotinaPedido::SimplificadoNovo;
  if (!(retrato_novo || (f.r == RotinaPedido::PaisagemNovo && !barra.empty() && !letras.empty() &&
                         NaoContemLetras(barra) && NaoContemLetras(letras))))
    return;
  p.cor_barra = CorConfigurada(barra);
  p.cor_letras = CorConfigurada(letras);
  // A colour that cannot be converted ends the whole fill with this exception, which
  // PreenchePedido passes on to its caller before any page is laid out.
  if (!p.cor_barra || !p.cor_letras)
    throw std::runtime_error("Cor inválida nas configurações de impressão: \"" + barra + "\" / \"" + letras + "\"");
}

// The work line of a voucher row (same group and product).
const ItemPedido* LinhaDoVale(const EntradaPedido& e, const ItemPedido& v) {
  // The first match wins when a product appears on several lines. The pointer returned leads into
  // e.itens, so it is valid while that list is unchanged; it is null when no line matches, and the
  // callers test for that.
  for (const ItemPedido& t : e.itens)
    if (t.CodGrupo == v.CodGrupo && t.CodProduto == v.CodProduto) return &t;
  return nullptr;
}

ItemImpresso ItemDaLinha(const Preenchimento& f, const ItemPedido& i, bool voucher, bool infad) {
  ItemImpresso x;
  x.cod = i.CodProduto;
  x.descricao = i.Descricao;
  x.unidade = i.Unidade;
  x.quantidade = i.Quantidade;
  x.valor_unit = i.ValorUnitItem;
  x.valor_total = i.ValorTotalItem;
  x.prazo = i.PrazoEntrega;
  x.cst = i.CodSitTrib;
  x.ncm = i.NCM;
  x.cfop = i.CFOP;
  x.ipi = convert::FormatFloat(i.AliquotaIPIVenda);
  x.icms = convert::FormatFloat(i.AliquotaICMSVenda);
  // A voucher row shows the additional information of its work line.
  const ItemPedido* fonte = voucher ? LinhaDoVale(f.e, i) : &i;
  // A voucher row with no work line has no additional information, so it prints as a bare row.
  const std::string inf = fonte ? fonte->infAdProd : std::string();
  if (!infad || Vazio(inf)) return x;
  // The layouts differ in how they break the text and in how much height they reserve.
  // infad_linhas is that height in lines, and LinhaItem uses it to size the band, so it must be
  // set together with infad.
  if (f.r == RotinaPedido::RetratoNovo || f.r == RotinaPedido::SimplificadoNovo) {
    // The height comes from the helper and is not derived from the number of lines; LinhaItem
    // draws no more lines than either of the two allows.
    const LinhasInfAd l = InfAdProdRetratoNovo(inf);
    x.infad = l.linhas;
    x.infad_linhas = l.altura_linhas;
  } else if (f.r == RotinaPedido::PaisagemNovo) {
    x.infad = InfAdProdPaisagemNovo(inf);
    x.infad_linhas = static_cast<int>(x.infad.size());
  } else {
    // The current layouts keep the text as one piece on one line, which LinhaItem draws in a
    // smaller font when it is wider than the column.
    x.infad = {inf};
    x.infad_linhas = 1;
  }
  return x;
}

// The items: a voucher's own rows, the work lines otherwise.
void PreencheItens(const Preenchimento& f, PedidoImpresso& p) {
  // The same flag picks the list of rows and tells ItemDaLinha where to look for the additional
  // information, so the two cannot disagree.
  const bool voucher = f.e.VoucherOnly();
  const bool infad = f.C(12) == "Sim";
  p.mascara_qtde = MascaraDecimais(f.cq);
  p.mascara_unit = MascaraDecimais(f.cu);
  p.mascara_total = MascaraDecimais(f.ct);
  for (const ItemPedido& i : voucher ? f.e.itens_vale : f.e.itens) p.itens.push_back(ItemDaLinha(f, i, voucher, infad));
}

// The totals in each layout's form (a voucher's from its rows).
void PreencheTotais(const Preenchimento& f, PedidoImpresso& p) {
  const EntradaPedido& e = f.e;
  const DetalhesImpressao& d = e.detalhes;
  const bool voucher = e.VoucherOnly();
  double desconto = e.TotalDescontoVenda, ipi = e.TotalIPIVenda, icms = e.TotalICMSVenda, total = e.TotalGeralVenda;
  if (voucher) {
    // A voucher does not use the sale's totals: they are summed again from its rows, and the
    // discount stays at zero.
    desconto = ipi = icms = total = 0;
    for (const ItemPedido& v : e.itens_vale) {
      // An optional hook, called once per voucher row before the search, whether or not a work
      // line is found.
      if (e.por_linha_do_vale) e.por_linha_do_vale();
      // The taxes come from the work line and the amount from the voucher row: a row of 50,00
      // whose work line has IPI 5,00 and ICMS 9,00 adds 50, 5 and 9. A row without a work line
      // adds nothing to the totals, although PreencheItens still lists it.
      if (const ItemPedido* t = LinhaDoVale(e, v)) {
        ipi += t->ValorIPIVenda;
        icms += t->ValorICMSVenda;
        total += v.ValorTotalItem;
      }
    }
  }
  auto F = [&](double v) { return Fmt(v, f.ct); };
  const double frete = NumeroLeniente(d.ValorFrete);
  // Whatever the layout, the list must end up with six entries, the general total last:
  // TotaisAtuais reads indexes 0 to 5 and the drawing code sets the last one in bold. Here the
  // entries are bare values, because the portrait band prints the captions itself.
  if (!f.nova && !f.paisagem) {
    // Without a details page the two ST cells read "0,00"; with one, an empty field reads "R$
    // 0,00".
    std::string bc = "0,00", vl = "0,00";
    if (d.existe) {
      bc = !d.BaseICMSST.empty() ? "R$ " + F(NumeroLeniente(d.BaseICMSST)) : "R$ 0,00";
      vl = !d.ValorICMSST.empty() ? "R$ " + F(NumeroLeniente(d.ValorICMSST)) : "R$ 0,00";
    }
    p.totais = {F(desconto), F(ipi), F(icms), bc, vl, "R$ " + F(total)};
  } else if (!f.nova) {
    // The landscape cells carry their own caption, and the "\r" puts the value under it.
    p.totais = {"Descontos \rR$ " + F(desconto) + " ",
                "Total IPI \rR$ " + F(ipi) + " ",
                "Total ICMS \rR$ " + F(icms) + " ",
                !d.BaseICMSST.empty() ? "BC ICMS ST \rR$ " + F(NumeroLeniente(d.BaseICMSST)) : "BC ICMS ST \rR$ 0,00",
                !d.ValorICMSST.empty() ? "VL ICMS ST \rR$ " + F(NumeroLeniente(d.ValorICMSST)) : "VL ICMS ST \rR$ 0,00",
                "Total Geral \rR$ " + F(total) + " "};
  } else {
    double geral = total;
    // For a sale, freight and TotalST enter the general total together: with total 100, freight 10
    // and TotalST "5" it is 115, and with TotalST empty it stays 100. A voucher adds its freight
    // without that condition.
    if (voucher) geral = frete + total;
    else if (!d.TotalST.empty()) geral = frete + total + NumeroLeniente(d.TotalST);
    p.totais = {"Descontos: R$ " + F(desconto),
                "Total IPI: R$ " + F(ipi),
                "Total ICMS: R$ " + F(icms),
                !d.ValorICMSST.empty() ? "Total ICMS ST: R$ " + F(NumeroLeniente(d.ValorICMSST)) : "Total ICMS ST: R$ 0,00",
                !d.ValorFrete.empty() ? "Total Frete: R$ " + F(frete) : "Total Frete: R$ 0,00",
                "Total Geral: R$ " + F(geral)};
  }
}

// The conditions of the current portrait print, from the details page.
void CondicoesDosDetalhes(const Preenchimento& f, PedidoImpresso& p) {
  const EntradaPedido& e = f.e;
  const DetalhesImpressao& d = e.detalhes;
  std::string transporte;
  // A fixed transport text prints as it stands. Any other name prints as the carrier found by
  // name, and as blank when the lookup gave nothing.
  if (TransporteFixo(d.Transportadora)) transporte = d.Transportadora;
  else if (!d.Transportadora.empty()) transporte = e.transportadora_por_nome.value_or("");
  // Fifteen values in the order of kCaptionsCondicoes. The loop below runs over the captions, so a
  // caption added there without a value here would read past the end of this array.
  const std::string vals[] = {d.PrazoEntrega, d.FatMinimo, d.FormaPagto, d.Impostos, d.ValorFrete,
                              d.Validade, d.NumeroNF, d.FretePorConta, d.DespesasAcessorias, d.Contato,
                              transporte, d.Vendedor, Retencoes(d, f.ct, true, {}, true), d.PesoBruto, d.PesoLiquido};
  for (size_t i = 0; i < std::size(kCaptionsCondicoes); ++i) p.condicoes[i].second = vals[i];
  p.pedido_cliente = d.NumPedidoCli;
  p.observacoes = d.Observacoes;
}

// The same from the stored sale, when the details page is not there.
void CondicoesDaVendaGravada(const Preenchimento& f, PedidoImpresso& p) {
  const VendaGravada& g = f.e.gravada;
  // Overwrites the discount PreencheTotais has just written, so the totals must be filled first;
  // on an empty list this index would not exist.
  p.totais[0] = report::FormatMask("0.00", g.TotalDesc);
  Condicao(p, "VALOR DO FRETE", report::FormatMask("0.00", g.ValorFrete));
  Condicao(p, "DESPESAS ACESSÓRIAS", report::FormatMask("0.00", g.ValorODA));
  // The two blocks depend on what was stored with the sale. Cells that are not set keep the empty
  // text they started with; VENDEDOR and RETENÇÕES are never set on this path.
  if (g.tem_comp) {
    Condicao(p, "PRAZO DE ENTREGA TOTAL", g.PrazoEntrega);
    Condicao(p, "FATURAMENTO MÍNIMO", g.FatMinimo);
    Condicao(p, "FORMA DE PAGAMENTO", g.FormaPagto);
    Condicao(p, "IMPOSTOS", g.Impostos);
    Condicao(p, "VALIDADE", g.Validade);
    Condicao(p, "Nº Nota Fiscal", g.NumeroNF);
    Condicao(p, "CONTATO (CLIENTE)", g.Contato);
    p.pedido_cliente = g.NumPedidoCli;
  }
  p.observacoes = g.Observacao;
  if (g.tem_transp) {
    std::string t = g.Transporte;
    // A stored text that is not one of the fixed ones counts as a code: the carrier looked up by
    // code is printed, or nothing when there was none, but not the code itself.
    if (!t.empty() && !TransporteFixo(t)) t = f.e.transportadora_por_codigo.value_or("");
    Condicao(p, "TRANSPORTE", t);
    Condicao(p, "PESO BRUTO (KG)", g.PesoBruto);
    Condicao(p, "PESO LÍQUIDO (KG)", g.PesoLiquido);
    Condicao(p, "FRETE POR CONTA", FretePorContaTexto(g.FreteConta));
  }
}

// The cells and observations of the current landscape print.
void CondicoesPaisagem(const Preenchimento& f, PedidoImpresso& p) {
  const EntradaPedido& e = f.e;
  const DetalhesImpressao& d = e.detalhes;
  std::string ret = Retencoes(d, f.ct, false, "Retenções\r");
  // The caption must survive an empty result, or the cell would print as a blank box.
  if (ret.empty()) ret = "Retenções";
  // Fifteen cells, caption and value parted by "\r", which CelulasPaisagem cuts into five bands of
  // three in this order. When a user is logged in, the fourth cell shows who issued the print in
  // place of the minimum billing.
  p.celulas_paisagem = {"Prazo de Entrega TOTAL\r" + d.PrazoEntrega,
                        "Transportadora\r" + d.Transportadora,
                        "Frete por Conta\r" + d.FretePorConta,
                        e.UsuarioLogado.empty() ? "Faturamento Mínimo\r" + d.FatMinimo
                                                : "Emitido por\r" + e.UsuarioLogado,
                        "Vendedor\r" + d.Vendedor,
                        "Despesas Acessórias\r" + d.DespesasAcessorias,
                        "Forma de Pagto\r" + d.FormaPagto,
                        "Contato (Cliente)\r" + d.Contato,
                        "N° Pedido Cliente\r" + d.NumPedidoCli,
                        "Impostos\r" + d.Impostos,
                        ret,
                        "Valor do Frete\r" + d.ValorFrete,
                        "Validade\r" + d.Validade,
                        "Peso Bruto (Kg)\r" + d.PesoBruto,
                        "Peso Líquido (Kg)\r" + d.PesoLiquido};
  std::string obs = "Observações:";
  // Breaks typed in the observations are removed, not turned into spaces, so the sole break left
  // is the "\r" before the invoice number. The band that prints this text has a fixed height.
  for (char c : d.Observacoes)
    if (c != '\r' && c != '\n') obs += c;
  if (f.contador != "2" && !e.NumeroNFe.empty()) obs += "\rNº NFe " + e.NumeroNFe;
  p.observacoes_paisagem = obs;
}

// The conditions of each layout, and the colours of the current portrait.
void PreencheCondicoes(const Preenchimento& f, PedidoImpresso& p) {
  if (f.r == RotinaPedido::Retrato) {
    if (f.e.detalhes.existe) CondicoesDosDetalhes(f, p);
    else CondicoesDaVendaGravada(f, p);
    // Runs after both sources so that the issued invoice's number replaces one typed in the
    // details or stored with the sale.
    if (f.contador != "2" && !f.e.NumeroNFe.empty()) Condicao(p, "Nº Nota Fiscal", "Nº NFe " + f.e.NumeroNFe);
  } else if (f.r == RotinaPedido::Paisagem) {
    CondicoesPaisagem(f, p);
  } else if (f.nova && !f.simples) {
    // SimplificadoNovo is shut out here, and MontaPedido adds no totals or conditions bands for it
    // either.
    p.cond_esq = CondicoesNovoEsquerda(f.e.detalhes);
    p.cond_dir = CondicoesNovoDireita(f.e.detalhes, f.ct);
    if (!f.C(39).empty()) p.banco = QuebraPontoVirgula(f.C(39));
    p.consideracoes = Consideracoes(f.e.TextoCustomizacao);
  }
  // The simplified print keeps the layout's designed colours (only "Sem Cores"
  // whites them when the title band prints); the colour step with its rules
  // belongs to the full portrait print.
  if (f.r == RotinaPedido::Retrato || f.r == RotinaPedido::Simplificado) {
    p.sem_cores = f.C(31) == "Sem Cores";
    // The rules stand in for the coloured bars, so they need "Sem Cores", the full portrait, and
    // settings field 7 either empty or "RETRATO".
    p.tracos = p.sem_cores && f.r == RotinaPedido::Retrato && (f.C(7) == "RETRATO" || f.C(7).empty());
  }
}

}  // namespace

// Builds a print from settings values alone. The item list stays empty, so MontaPedido gets zero
// rows, and the result must still satisfy the same rules as a real one, such as the six totals.
PedidoImpresso PreviaPedidoNovo(const vendas::PreviaImpressaoNova& v) {
  PedidoImpresso p;
  p.rotina = v.paisagem ? RotinaPedido::PaisagemNovo : RotinaPedido::RetratoNovo;
  if (!v.logo.empty()) {
    auto img = std::make_shared<QImage>(QString::fromStdString(v.logo));
    // A file that cannot be read gives a null image; the print then goes on without a logo.
    if (!img->isNull()) p.logo = img;
  }
  p.empresa_nome = Campo(2, v.texto_empresa);
  p.empresa_endereco = EmpresaNovoEndereco(v.texto_empresa);
  p.titulo_relatorio = "Orçamento de Vendas";
  p.titulo = "Orçamento de Vendas";
  // Only the portrait print carries the number and date placeholders.
  p.linha_numero = v.paisagem ? "Número Orçamento: " : "Número Orçamento: 99999";
  p.linha_data = v.paisagem ? "Emissão Orçamento: " : "Emissão Orçamento: 99/99/9999";
  p.cliente_nome = "Cliente Teste Ltda";
  p.cliente_endereco =
      "Rua das Amostras, 100 - Centro - São Paulo - SP\rFONE: (11) 3333-4444\r"
      "CNPJ: 99.999.999/9999-99 - Insc. Estadual: 999.999.999.999";
  p.vendedor = "Vendedor(a):";
  p.col1 = v.coluna1;
  p.mascara_qtde = v.mascara_qtde;
  p.mascara_unit = v.mascara_unit;
  p.mascara_total = v.mascara_total;
  p.totais = {"Descontos: R$ 0,00",    "Total IPI: R$ 0,00",   "Total ICMS: R$ 0,00",
              "Total ICMS ST: R$ 0,00", "Total Frete: R$ 0,00", "Total Geral: R$ 0,00"};
  p.cond_esq = CondicoesNovoEsquerda(DetalhesImpressao{});
  p.cond_dir = CondicoesNovoDireita(DetalhesImpressao{}, 2);
  p.banco = QuebraPontoVirgula(v.dados_bancarios);
  bool algum = false;
  // If no block has text the list stays empty and the remarks band is left out. Otherwise the
  // empty blocks are kept as blanks, because position decides place: a lone third block must stay
  // at index 2 to print at the lower left. At least four blocks are needed, since
  // ConsideracoesFinais reads indexes 2 and 3.
  for (const auto& b : v.blocos) algum = algum || !b.second.empty();
  if (algum)
    for (const auto& [titulo, texto] : v.blocos)
      p.consideracoes.push_back(texto.empty() ? BlocoConsideracao{} : BlocoConsideracao{titulo, QuebraPontoVirgula(texto)});
  p.cor_barra = v.cor_fundo;
  p.cor_letras = v.cor_letras;
  return p;
}

// The captions are seeded first because the condition steps look them up or index them.
// PreencheTotais must precede PreencheCondicoes, which may replace the discount. The exception for
// an invalid colour passes through to the caller.
PedidoImpresso PreenchePedido(const EntradaPedido& e, RotinaPedido r) {
  const Preenchimento f = Prepara(e, r);
  PedidoImpresso p;
  p.rotina = r;
  for (const char* c : kCaptionsCondicoes) p.condicoes.emplace_back(c, "");
  PreencheEmpresa(f, p);
  PreencheTitulo(f, p);
  PreencheCliente(f, p);
  PreencheColunasECores(f, p);
  PreencheItens(f, p);
  PreencheTotais(f, p);
  PreencheCondicoes(f, p);
  return p;
}

// ---- layouts ----------------------------------------------------------------

namespace {

namespace bandas = quinvo::prints::bandas;
using bandas::A;
using bandas::Banda;
using bandas::Mm;
using CampoBanda = bandas::Campo;
using Campos = std::vector<CampoBanda>;

// An item column: its caption, place and width in mm of the content, and the
// item's text it prints.
// A column of the item band: a text of the item, or one of its numbers in
// the print's mask for that column.
struct Coluna {
  const char* titulo;
  double x, w;
  Align a;
  // Pointers to members, so one table serves every item: LinhaItem applies them to the row being
  // printed.
  std::string ItemImpresso::*texto;
  // When this is set, mascara must be set too, since LinhaItem then reads the mask without testing
  // it; texto is ignored in that case.
  double ItemImpresso::*valor = nullptr;
  std::string PedidoImpresso::*mascara = nullptr;
};

// Item columns of the portrait and landscape layouts.
const Coluna kRetrato[] = {{"", 0, 24, Align::Left, &ItemImpresso::cod},
                           {"PRODUTO", 24, 72, Align::Left, &ItemImpresso::descricao},
                           {"UN", 96, 10, Align::Center, &ItemImpresso::unidade},
                           {"QTDE", 106, 18, Align::Right, nullptr, &ItemImpresso::quantidade, &PedidoImpresso::mascara_qtde},
                           {"R$ UNIT", 124, 20, Align::Right, nullptr, &ItemImpresso::valor_unit, &PedidoImpresso::mascara_unit},
                           {"R$ TOTAL", 144, 22, Align::Right, nullptr, &ItemImpresso::valor_total, &PedidoImpresso::mascara_total},
                           {"PRAZO ENTR.", 166, 24, Align::Center, &ItemImpresso::prazo}};
// Each column starts where the one before ends, and the last ends at 245 + 32 = 277 mm, the A4
// landscape width less two 10 mm margins; the portrait table ends at 190 in the same way. The
// description must stay second, because LinhaItem takes it by index 1.
const Coluna kPaisagem[] = {{"", 0, 22, Align::Left, &ItemImpresso::cod},
                            {"PRODUTO", 22, 78, Align::Left, &ItemImpresso::descricao},
                            {"UN", 100, 8, Align::Center, &ItemImpresso::unidade},
                            {"QTDE", 108, 18, Align::Right, nullptr, &ItemImpresso::quantidade, &PedidoImpresso::mascara_qtde},
                            {"CSOSN", 126, 14, Align::Center, &ItemImpresso::cst},
                            {"NCM/SH", 140, 20, Align::Center, &ItemImpresso::ncm},
                            {"CFOP", 160, 12, Align::Center, &ItemImpresso::cfop},
                            {"% IPI", 172, 12, Align::Right, &ItemImpresso::ipi},
                            {"% ICMS", 184, 13, Align::Right, &ItemImpresso::icms},
                            {"R$ UNIT", 197, 23, Align::Right, nullptr, &ItemImpresso::valor_unit, &PedidoImpresso::mascara_unit},
                            {"R$ TOTAL", 220, 25, Align::Right, nullptr, &ItemImpresso::valor_total, &PedidoImpresso::mascara_total},
                            {"PRAZO ENTR.", 245, 32, Align::Center, &ItemImpresso::prazo}};

constexpr double kLinha = 4.2;  // one line of the item band

// What the bands of a print share: the print, its layout and its style.
struct Montagem {
  // A reference that the drawing callbacks capture as well, so the print must live until the
  // report is built.
  const PedidoImpresso& p;
  bool nova, paisagem, simples;
  double w;  // the content width
  Font f8, f8b, f9b, f11b, f7;
  Rgb azul, verde, prata;  // the current portrait's colours (white without them)
  Rgb barra, letras;       // the item header's bar and letters
  // A view of one of the static column tables, so copying this struct is cheap and the view cannot
  // dangle.
  std::span<const Coluna> colunas;
};

Montagem EstiloDoPedido(const PedidoImpresso& p, double w) {
  const bool nova = RotinaNova(p.rotina), paisagem = RotinaPaisagem(p.rotina);
  const bool simples = p.rotina == RotinaPedido::Simplificado || p.rotina == RotinaPedido::SimplificadoNovo;
  const std::string fam = paisagem ? "Arial" : "Tahoma";
  // Colour is left to Retrato and Simplificado without "Sem Cores"; elsewhere the fills are still
  // drawn, in white.
  const bool cores = !nova && !paisagem && !p.sem_cores;
  const Rgb azul = cores ? kAzulCeu : report::kWhite, verde = cores ? kVerdeDinheiro : report::kWhite,
            prata = cores ? kPrata : report::kWhite;
  // Filled by position, so the order must follow Montagem. The item header's bar takes the
  // configured colour or yellow in the new layouts, white in the current landscape, and the blue
  // chosen above in the current portrait prints.
  return {p,
          nova,
          paisagem,
          simples,
          w,
          Font{fam, 8},
          Font{fam, 8, true},
          Font{fam, 9, true},
          Font{fam, 11, true},
          Font{fam, 7},
          azul,
          verde,
          prata,
          nova ? p.cor_barra.value_or(kAmarelo) : (paisagem ? report::kWhite : azul),
          nova ? p.cor_letras.value_or(report::kBlack) : report::kBlack,
          paisagem ? std::span<const Coluna>(kPaisagem) : std::span<const Coluna>(kRetrato)};
}

// The rows of the tables, in mm of the band.
CampoBanda Fundo(double x, double y, double w, double h, Rgb cor) {
  CampoBanda c = bandas::Novo(bandas::Tipo::Preenchido, Mm(x), Mm(y), Mm(w), Mm(h));
  c.cor = cor;
  return c;
}
CampoBanda Moldura(double x, double y, double w, double h) { return bandas::Caixa(Mm(x), Mm(y), Mm(w), Mm(h)); }
CampoBanda Horizontal(double x, double y, double w, double pena = 0.2) {
  CampoBanda c = bandas::Linha(Mm(x), Mm(y), Mm(w), Mm(0));
  c.pena = pena;
  return c;
}
CampoBanda Vertical(double x, double y, double h) { return bandas::Linha(Mm(x), Mm(y), Mm(0), Mm(h)); }
// The text goes through unchanged, so one that contains "\r" must use Bloco, which converts the
// breaks.
CampoBanda Rotulo(double x, double y, double w, double h, const Font& f, std::string t, Align a = Align::Left) {
  return bandas::Texto(Mm(x), Mm(y), Mm(w), Mm(h), f, std::move(t), a);
}
// A memo of a label's text ("\r" breaks its lines).
CampoBanda Bloco(double x, double y, double w, double h, const Font& f, const std::string& t, Align a = Align::Left) {
  return bandas::Memo(Mm(x), Mm(y), Mm(w), Mm(h), f, Linhas(t), a);
}
CampoBanda Logo(double x, double y, double w, double h, const std::shared_ptr<const QImage>& img) {
  CampoBanda c = bandas::Novo(bandas::Tipo::Imagem, Mm(x), Mm(y), Mm(w), Mm(h));
  // Shares ownership, so the image lasts as long as a field that uses it.
  c.imagem = img;
  return c;
}
// Both tests are needed: PreencheEmpresa copies the caller's pointer as it comes, and a pointer
// that is set may still hold a null image.
bool TemLogo(const PedidoImpresso& p) { return p.logo && !p.logo->isNull(); }

Banda Faixa(BandKind k, std::string nome, double h, Campos campos) {
  return {k, std::move(nome), h, std::move(campos)};
}

// The title band of the current layouts: title, company, number and date.
Banda TituloAtual(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  const double h = m.simples ? 30 : 42;
  // The number and date box takes the right 48 mm. On a 190 mm width dir is 142, the dividing line
  // is at 143, and the box runs from 144 to 190, so cw is 46.
  const double dir = w - 48;
  const Rgb fundo = m.paisagem ? report::kWhite : m.azul;
  const bool tracos = !m.paisagem && p.tracos;
  Campos c = {Fundo(0, 0, dir, 6, fundo), Rotulo(0, 0.5, dir, 6, m.f11b, p.titulo, Align::Center)};
  if (tracos) c.push_back(Horizontal(0, 6, dir));
  if (!m.simples) {
    // The wide logo is centred on the left part, not on the page: (142 - 82) / 2 = 30 mm from the
    // left edge in portrait.
    if (TemLogo(p)) c.push_back(p.logo_expandido ? Logo((dir - 82) / 2, 7, 82, 25, p.logo) : Logo(0, 8, 40, 30, p.logo));
    // The address starts below the lines the name and its CNPJ and state
    // registration take (a long line wraps).
    const double nome_h = static_cast<double>(report::TextEngine::Wrap(p.empresa_nome, m.f9b, dir - 44).size()) *
                          report::TextEngine::LineHeight(m.f9b);
    // Keeps the start of the address between 18 and 24 mm: a 9 mm name still gives 18, a 14 mm one
    // gives 22.5, and a 20 mm one is held at 24 so that the address keeps 17 mm of the 42 mm band.
    const double y_end = std::min(8 + std::max(10.0, nome_h + 0.5), 24.0);
    c.push_back(Bloco(42, 8, dir - 44, y_end - 8, m.f9b, p.empresa_nome, Align::Center));
    c.push_back(Bloco(42, y_end, dir - 44, h - 1 - y_end, m.f8, p.empresa_endereco, Align::Center));
  }
  c.push_back(Vertical(dir + 1, 0, h));
  const double x = dir + 2, cw = w - x;
  c.push_back(Fundo(x, 0, cw, 6, fundo));
  c.push_back(Rotulo(x, 0.5, cw, 6, m.f9b, p.rotulo_numero, Align::Center));
  c.push_back(Rotulo(x, 7, cw - 2, 6, m.f11b, p.numero, Align::Right));
  const double yd = m.simples ? 14 : 16;
  c.push_back(Fundo(x, yd, cw, 6, fundo));
  if (tracos) c.push_back(Horizontal(x, yd, cw));
  c.push_back(Rotulo(x, yd + 0.5, cw, 6, m.f9b, p.rotulo_data, Align::Center));
  c.push_back(Rotulo(x, yd + 7, cw - 2, 6, m.f9b, p.data, Align::Right));
  c.push_back(Moldura(0, 0, w, h));
  return Faixa(BandKind::Title, "TitleBand1", h, std::move(c));
}

// The client lines of the current layouts.
Banda ClienteAtual(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  Campos c;
  for (size_t i = 0; i < p.cliente_linhas.size(); ++i)
    c.push_back(Rotulo(1, 1 + i * 4.2, w - 2, 4.2, i == 0 ? m.f8b : m.f8, p.cliente_linhas[i]));
  // The box has room for seven lines, 7 x 4.2 + 2 = 31.4 mm, however many there are. An eighth
  // would start at 30.4 mm and run over the frame, so ClienteLinhasAtual's result has to stay
  // within seven.
  c.push_back(Moldura(0, 0, w, 7 * 4.2 + 2));
  return Faixa(BandKind::Title, "QRSubDetail1", 7 * 4.2 + 2, std::move(c));
}

// The title and client bands of the current layouts.
std::vector<Banda> BandasTituloAtual(const Montagem& m) { return {TituloAtual(m), ClienteAtual(m)}; }

// The company and client band of the new layouts (none in the simplified one).
Banda TituloNovo(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  Campos c;
  if (TemLogo(p)) c.push_back(p.logo_expandido ? Logo((w - 82) / 2, 2, 82, 25, p.logo) : Logo(0, 2, 38, 30, p.logo));
  // The divider sits 10 mm right of the centre, leaving the company side room for the logo before
  // its text at 40 mm.
  const double meio = w / 2 + 10;
  c.push_back(Rotulo(40, 2, meio - 42, 5, m.f9b, p.empresa_nome));
  c.push_back(Bloco(40, 8, meio - 42, 30, m.f7, p.empresa_endereco));
  c.push_back(Vertical(meio, 1, 37));
  c.push_back(Rotulo(meio + 2, 2, w - meio - 2, 5, m.f9b, p.cliente_nome));
  c.push_back(Bloco(meio + 2, 8, w - meio - 2, 30, m.f7, p.cliente_endereco));
  c.push_back(Horizontal(0, 39, w));
  Banda b = Faixa(BandKind::Title, "TitleBand1", 40, std::move(c));
  // The band is built in full for the simplified print too and switched off here, so the list of
  // bands has the same shape in both cases.
  b.presente = !m.simples;
  return b;
}

// The seller, number and date of the new layouts.
Banda NumeroNovo(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  // The seller's line pushes the number and date from 0.5 to 6.5 mm, and the height returned below
  // must follow: 13 mm with it, 7 without.
  const bool com_vendedor = !p.vendedor.empty();
  Campos c;
  double y = 0.5;
  if (com_vendedor) {
    c.push_back(Rotulo(0, y, w, 5, m.f8b, p.vendedor));
    c.push_back(Horizontal(0, 5.8, w));
    y = 6.5;
  }
  c.push_back(Rotulo(0, y, w / 2, 5, m.f9b, p.linha_numero));
  c.push_back(Rotulo(w / 2, y, w / 2, 5, m.f9b, p.linha_data, Align::Right));
  return Faixa(BandKind::Title, "QRSubDetail1", com_vendedor ? 13 : 7, std::move(c));
}

// The company and client band of the new layouts, and the seller, number and date.
std::vector<Banda> BandasTituloNovo(const Montagem& m) { return {TituloNovo(m), NumeroNovo(m)}; }

// The item header, on every page while items remain.
Banda CabecalhoItens(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  Campos c = {Fundo(0, 0, w, 6, m.barra)};
  for (const Coluna& col : m.colunas) {
    // The column at x = 0 has an empty caption in the tables because its title is configurable and
    // comes from col1.
    CampoBanda t = Rotulo(col.x + 0.5, 1, col.w - 1, 5, m.f8b, col.x == 0 ? p.col1 : col.titulo, Align::Center);
    t.cor = m.letras;
    c.push_back(std::move(t));
    // No divider at x = 0, where the frame already draws the edge; LinhaItem skips it for its
    // first column as well.
    if (col.x > 0) c.push_back(Vertical(col.x, 0, 6));
  }
  c.push_back(Moldura(0, 0, w, 6));
  return Faixa(BandKind::ColumnHeader, "QRSubDetail2", 6, std::move(c));
}

// One item: its cells read from the band's row, the description broken into
// as many lines as it takes, the additional information under it (as many
// lines as its box is high), and the line under the row. The band is as high
// as the description plus that box.
Banda LinhaItem(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  const Coluna descricao = m.colunas[1];
  const double largura_descricao = descricao.w - 1.6;
  const Font f8 = m.f8;
  // Used both to draw the description and to compute the band's height, so the two agree on the
  // line count. Fonts and widths are captured by copy because the callbacks run after this
  // function has returned; p is captured by reference.
  auto linhas_descricao = [&p, largura_descricao, f8](const BandCtx& ctx) {
    std::vector<std::string> l =
        report::TextEngine::Wrap(p.itens[static_cast<size_t>(ctx.row)].descricao, f8, largura_descricao);
    // An empty description still counts as one line, so the row keeps the height its other cells
    // need.
    if (l.empty()) l.emplace_back();
    return l;
  };
  Campos c;
  for (const Coluna& col : m.colunas) {
    // The description may take several lines, so the rule further down draws it; the other columns
    // print one value at the top of the row.
    if (col.texto != &ItemImpresso::descricao)
      c.push_back(bandas::Valor(Mm(col.x + 0.8), Mm(0.4), Mm(col.w - 1.6), Mm(kLinha), m.f8,
                                [&p, col](const BandCtx& ctx) {
                                  const ItemImpresso& i = p.itens[static_cast<size_t>(ctx.row)];
                                  // The number is tested first, because texto is null in the
                                  // columns that have one.
                                  if (col.valor) return report::FormatMask(p.*col.mascara, i.*col.valor);
                                  return i.*col.texto;
                                },
                                col.a));
    // The length is relative to the band, not in mm, because each item's row has its own height.
    if (col.x > 0) c.push_back(bandas::Linha(Mm(col.x), Mm(0), Mm(0), A(1)));
  }
  c.push_back(bandas::Regra([&p, descricao, linhas_descricao, f8, f7 = m.f7](BandPainter& g, BandCtx& ctx) {
    const ItemImpresso& i = p.itens[static_cast<size_t>(ctx.row)];
    const std::vector<std::string> d = linhas_descricao(ctx);
    for (size_t l = 0; l < d.size(); ++l)
      g.Text({descricao.x + 0.8, 0.4 + kLinha * static_cast<double>(l), descricao.w - 1.6, kLinha}, f8, d[l]);
    // The additional information starts under the last description line: after two lines, at 8.4
    // mm.
    const double topo = kLinha * static_cast<double>(d.size());
    // The reserved height limits the lines drawn, so they cannot run into the next row; a negative
    // count is read as zero before the conversion to an unsigned type.
    const size_t visiveis = std::min(i.infad.size(), static_cast<size_t>(std::max(i.infad_linhas, 0)));
    // A piece wider than the column is drawn smaller, whole.
    const double largura = descricao.w - 0.8;
    for (size_t l = 0; l < visiveis; ++l) {
      Font f = f7;
      // Scales the font by the ratio of widths, with 1% to spare. In portrait the column gives
      // 71.2 mm, so a 100 mm text at 7 points becomes 7 x 0.712 x 0.99, about 4.9 points. The size
      // does not go below 4.
      if (const double w = report::TextEngine::Width(i.infad[l], f7); w > largura)
        f.points = std::max(4.0, f7.points * largura / w * 0.99);
      g.Text({descricao.x + 0.8, topo + kLinha * static_cast<double>(l) + 0.2, largura, kLinha}, f, i.infad[l]);
    }
  }));
  CampoBanda base = bandas::Linha(Mm(0), A(1), Mm(w), Mm(0));
  base.pena = 0.1;
  c.push_back(std::move(base));
  Banda b = Faixa(BandKind::Detail, "QRSubDetail3", kLinha, std::move(c));
  // Replaces the fixed one-line height for each row: two description lines and a three-line box
  // give 5 x 4.2 = 21 mm. A change to what the rule above draws must be matched here.
  b.alturaDe = [&p, linhas_descricao](BandCtx& ctx) {
    const ItemImpresso& i = p.itens[static_cast<size_t>(ctx.row)];
    const size_t caixa = static_cast<size_t>(std::max(i.infad_linhas, 0));
    return kLinha * static_cast<double>(linhas_descricao(ctx).size() + caixa);
  };
  return b;
}

// The item header and the items.
std::vector<Banda> BandasItens(const Montagem& m) { return {CabecalhoItens(m), LinhaItem(m)}; }

// The totals of the current layouts: two rows of three cells in the portrait
// prints, one row of six in the landscape one.
Banda TotaisAtuais(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  Campos c;
  if (!m.paisagem) {
    static const char* const kCap[] = {"DESCONTOS", "TOTAL IPI", "TOTAL ICMS", "BC ICMS ST", "VL ICMS ST",
                                       "TOTAL GERAL"};
    const double cw = w / 3;
    for (int k = 0; k < 6; ++k) {
      // Remainder gives the column and quotient the row: k = 4 lands in the middle of the second
      // row, 11 mm down.
      const double x = (k % 3) * cw, y = (k / 3) * 11;
      c.push_back(Fundo(x, y, cw, 5, m.verde));
      c.push_back(Rotulo(x, y + 0.5, cw, 5, m.f8b, kCap[k], Align::Center));
      c.push_back(Rotulo(x + 1, y + 5.5, cw - 2, 5, k == 5 ? m.f9b : m.f8, p.totais[static_cast<size_t>(k)],
                         Align::Right));
      c.push_back(Moldura(x, y, cw, 11));
    }
    return Faixa(BandKind::Summary, "QRSubDetail4", 22, std::move(c));
  }
  // No captions are added here, since PreencheTotais already put them in the landscape texts.
  const double cw = w / 6;
  for (int k = 0; k < 6; ++k) {
    c.push_back(Bloco(k * cw + 1, 1, cw - 2, 9, k == 5 ? m.f9b : m.f8, p.totais[static_cast<size_t>(k)],
                      Align::Center));
    c.push_back(Moldura(k * cw, 0, cw, 11));
  }
  return Faixa(BandKind::Summary, "QRSubDetail4", 11, std::move(c));
}

std::vector<Banda> BandasTotaisAtuais(const Montagem& m) { return {TotaisAtuais(m)}; }

// The conditions of the current portrait: the captioned cells two by two (the
// invoice number under the validity caption), then "OBSERVAÇÕES" over a box
// that grows with the observations' lines, and the client's order number in a
// box beside it. The band keeps at least its designed height; observations
// longer than the page go on at the top of the next ones, in the same column.
report::Band CondicoesRetrato(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  const double cw = w / 2;
  Campos c;
  for (size_t k = 0; k < p.condicoes.size(); ++k) {
    const auto& [cap, val] = p.condicoes[k];
    double x, y, ww;
    // Cells 0 to 5 fill three rows of two. The invoice number, index 6, shares the cell of index
    // 5, so from 7 on the index is reduced by one: 7 goes to the left at 30 mm, and 14 to the
    // right at 60 mm, ending at 70 where the observations begin.
    if (k <= 5) {
      x = (k % 2) * cw;
      y = (k / 2) * 10.0;
      ww = cw;
    } else if (k == 6) {
      x = cw + cw / 2;
      y = 20;
      ww = cw / 2;
    } else {
      const size_t j = k - 1;
      x = (j % 2) * cw;
      y = (j / 2) * 10.0;
      ww = cw;
    }
    // Draws the shared cell once, with both captions in a single text whose spaces place the
    // second over the right half; the next pass of the loop adds just the invoice number.
    if (k == 5) {
      c.push_back(Fundo(x, y, ww, 4.5, m.prata));
      c.push_back(Rotulo(x + 1, y + 0.3, ww, 4.5, m.f8b, "VALIDADE                            Nº Nota Fiscal"));
      c.push_back(Rotulo(x + 1, y + 5, ww / 2 - 2, 4.5, m.f8, val));
      c.push_back(Moldura(x, y, ww, 10));
      continue;
    }
    if (k == 6) {
      c.push_back(Rotulo(x + 1, y + 5, ww - 2, 4.5, m.f8, val));
      continue;
    }
    c.push_back(Fundo(x, y, ww, 4.5, m.prata));
    c.push_back(Rotulo(x + 1, y + 0.3, ww, 4.5, m.f8b, cap));
    c.push_back(Rotulo(x + 1, y + 5, ww - 2, 4.5, m.f8, val));
    c.push_back(Moldura(x, y, ww, 10));
  }
  // The observations start right under the seventh row of cells, and 70 + 34 gives the 104 mm
  // designed height. Another row of cells would have to move these figures.
  static constexpr double kTopoObs = 70, kCaixaMinima = 34, kAltura = 104;
  const Font f8 = m.f8, f8b = m.f8b;
  const Rgb prata = m.prata;
  // State that lasts from one page's call to the next: the lines not yet printed, the pass they
  // belong to, and whether the cells are still due. It is held by shared pointers so that copies
  // of the callback work on the same state.
  auto resto = std::make_shared<std::vector<std::string>>();
  auto passe = std::make_shared<int>(-1);
  auto primeira = std::make_shared<bool>(true);
  report::Band b;
  b.kind = BandKind::Summary;
  b.name = "PageFooterBand1";
  // Called with the free height of the page, it returns the height it used and sets mais when
  // something is left for another page.
  b.split = [&p, campos = std::move(c), cw, f8, f8b, prata, resto, passe, primeira](
                BandPainter& g, BandCtx& ctx, double livre, bool& mais) -> double {
    // A new pass starts again from the full text, since the previous one has consumed the lines.
    if (*passe != ctx.pass) {
      *passe = ctx.pass;
      *resto = report::TextEngine::Wrap(p.observacoes, f8, cw - 2);
      *primeira = true;
    }
    const double lh = report::TextEngine::LineHeight(f8);
    // Prints the first n pending lines and removes them, so resto holds what is still owed. n must
    // not exceed its size; both callers limit it with min.
    auto linhas = [&](double x, double y, size_t n) {
      for (size_t i = 0; i < n; ++i) g.Text({x, y + lh * static_cast<double>(i), cw - 2, lh}, f8, (*resto)[i]);
      resto->erase(resto->begin(), resto->begin() + static_cast<long>(n));
    };
    if (!*primeira) {
      // The 2 mm are the margins inside the box, one above and one below the text; the max keeps a
      // small free height from becoming a huge unsigned count.
      const size_t n = std::min(resto->size(), static_cast<size_t>(std::max(0.0, (livre - 2) / lh)));
      linhas(1, 1, n);
      const double h = lh * static_cast<double>(n) + 2;
      g.Box({0, 0, cw, h});
      mais = !resto->empty();
      return h;
    }
    // The cells and the captions go together to a page with room for the
    // band's designed height.
    if (livre + 1e-6 < kAltura) {
      mais = true;
      return 0;
    }
    *primeira = false;
    bandas::DesenharCampos(g, ctx, campos, bandas::Estilo{});
    const double topo = kTopoObs + 5;
    // Takes off the 5 mm caption row and 1 mm at the bottom before counting how many lines fit.
    const size_t cabem = static_cast<size_t>(std::max(0.0, (livre - topo - 1) / lh));
    const size_t n = std::min(resto->size(), cabem);
    // Must be computed before the lines are printed, because that shortens resto. If text remains,
    // the box runs to the end of the free space; otherwise it grows with the text from 34 mm up:
    // ten lines of 4 mm would need 5 + 40 + 1 = 46.
    const double caixa = n < resto->size() ? livre - kTopoObs
                                           : std::max(kCaixaMinima, 5 + lh * static_cast<double>(n) + 1);
    linhas(1, topo, n);
    for (double x : {0.0, cw}) {
      g.Fill({x, kTopoObs, cw, 4.5}, prata);
      g.Text({x + 1, kTopoObs + 0.3, cw, 4.5}, f8b, x == 0 ? "OBSERVAÇÕES" : "N° PEDIDO");
      g.Box({x, kTopoObs, cw, caixa});
    }
    const std::vector<std::string> pedido = report::TextEngine::Wrap(p.pedido_cliente, f8, cw - 2);
    // The client's order number is cut to the lines its box holds; unlike the observations, it
    // does not continue on the next page.
    const size_t np = std::min(pedido.size(), static_cast<size_t>(std::max(0.0, (caixa - 6) / lh)));
    for (size_t i = 0; i < np; ++i) g.Text({cw + 1, topo + lh * static_cast<double>(i), cw - 2, lh}, f8, pedido[i]);
    mais = !resto->empty();
    return std::max(kAltura, kTopoObs + caixa);
  };
  return b;
}

// The five condition bands of the current landscape, three cells each.
std::vector<Banda> CelulasPaisagem(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double cw = m.w / 3;
  std::vector<Banda> bandas;
  // The number of bands follows the number of cells: fifteen give QRSubDetail5 to QRSubDetail9. A
  // sixteenth would open a band named QRSubDetail10, the name ObservacoesPaisagem already uses.
  for (size_t linha = 0; linha * 3 < p.celulas_paisagem.size(); ++linha) {
    Campos c;
    for (size_t k = linha * 3; k < std::min(linha * 3 + 3, p.celulas_paisagem.size()); ++k) {
      const double x = static_cast<double>(k % 3) * cw;
      c.push_back(Bloco(x + 1, 1, cw - 2, 9, m.f8, p.celulas_paisagem[k]));
      c.push_back(Moldura(x, 0, cw, 11));
    }
    bandas.push_back(Faixa(BandKind::Summary, "QRSubDetail" + std::to_string(5 + linha), 11, std::move(c)));
  }
  return bandas;
}

// The observations of the current landscape.
Banda ObservacoesPaisagem(const Montagem& m) {
  const double w = m.w;
  return Faixa(BandKind::Summary, "QRSubDetail10", 20,
               {Bloco(1, 1, w - 2, 18, m.f8, m.p.observacoes_paisagem), Moldura(0, 0, w, 20)});
}

// The conditions of the current portrait and landscape layouts (none in the others).
std::vector<Banda> BandasCondicoesAtuais(const Montagem& m) {
  if (m.p.rotina == RotinaPedido::Retrato) return {};  // a band of its own, added by MontaPedido
  if (m.p.rotina == RotinaPedido::Paisagem) {
    std::vector<Banda> b = CelulasPaisagem(m);
    b.push_back(ObservacoesPaisagem(m));
    return b;
  }
  return {};
}

// The bank details (when there are any) and the totals, from x0, `largura`
// wide: side by side in the portrait layout, the totals above the bank
// details in the landscape one.
void BancoETotais(const Montagem& m, Campos& c, double x0, double largura, double h) {
  const PedidoImpresso& p = m.p;
  const bool acima = m.paisagem;
  // In portrait the totals take the right 45%: on 190 mm they start at 104.5, and the bank details
  // get 102.5 mm on the left.
  const double meio = acima ? x0 : x0 + largura * 0.55;
  for (size_t k = 0; k < p.totais.size(); ++k)
    c.push_back(Rotulo(meio, 1 + static_cast<double>(k) * 4.5, x0 + largura - meio, 4.5,
                       k + 1 == p.totais.size() ? m.f8b : m.f8,
                       p.totais[k], Align::Right));
  if (p.banco.empty()) return;
  // Six totals of 4.5 mm end at 28 mm, so in landscape the bank details start at 29.
  // BandasTotaisNovos repeats this sum to find the band's height, and the two must change
  // together.
  const double y = acima ? 1 + static_cast<double>(p.totais.size()) * 4.5 + 1 : 1;
  const double lb = acima ? largura : meio - x0 - 2;
  c.push_back(Rotulo(x0, y, lb, 5, m.f8b, "Dados Bancários"));
  c.push_back(Bloco(x0, y + 5, lb, h - y - 6, m.f8, p.banco));
}

// The supply conditions in two columns, from x0, `largura` wide, on a band `h` high.
void CondicoesFornecimento(const Montagem& m, Campos& c, double x0, double largura, double h) {
  const PedidoImpresso& p = m.p;
  c.push_back(Rotulo(x0, 1, largura, 5, m.f8b, "Condições de Fornecimento"));
  c.push_back(Bloco(x0, 6, largura / 2 - 2, h - 6, m.f8, p.cond_esq));
  // The portrait keeps the divider even with nothing on its right side; the landscape draws it
  // when there is text there.
  if (!Vazio(p.cond_dir) || p.rotina == RotinaPedido::RetratoNovo) c.push_back(Vertical(x0 + largura / 2, 6, h - 7));
  c.push_back(Bloco(x0 + largura / 2 + 2, 6, largura / 2 - 2, h - 6, m.f8, p.cond_dir));
}

// New layouts: totals with the bank details and the conditions (the portrait
// prints them one under the other, its conditions band only when there are any).
std::vector<Banda> BandasTotaisNovos(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  if (p.rotina == RotinaPedido::RetratoNovo) {
    Campos totais;
    BancoETotais(m, totais, 0, w, 30);
    Campos cond = {Horizontal(0, 0, w)};
    CondicoesFornecimento(m, cond, 0, w, 36);
    Banda condicoes = Faixa(BandKind::Summary, "QRSubDetail5", 36, std::move(cond));
    // The band is built either way; this flag leaves it out when both columns are blank.
    condicoes.presente = !(Vazio(p.cond_esq) && Vazio(p.cond_dir));
    return {Faixa(BandKind::Summary, "QRSubDetail4", 30, std::move(totais)), std::move(condicoes)};
  }
  // The bank details under the six totals: the band grows with their lines.
  const size_t linhas_banco =
      p.banco.empty() ? 0 : static_cast<size_t>(std::count(p.banco.begin(), p.banco.end(), '\r')) + 1;
  // Mirrors BancoETotais: 1 + 27 + 1 for the totals, 5 for the title, then the lines and 2 spare,
  // with 40 mm as the minimum. The bank text's box then gets its lines' height plus 1 mm. Lines
  // are counted by "\r", so two breaks count as three lines.
  const double h = std::max(40.0, 1 + 6 * 4.5 + 1 + 5 + static_cast<double>(linhas_banco) *
                                                         report::TextEngine::LineHeight(m.f8) + 2);
  Campos c;
  CondicoesFornecimento(m, c, 0, w * 0.6, h);
  c.push_back(Vertical(w * 0.6 + 1, 0, h));
  BancoETotais(m, c, w * 0.6 + 3, w * 0.4 - 3, h);
  return {Faixa(BandKind::Summary, "QRSubDetail4", h, std::move(c))};
}

// The final remarks: block k sits at (k % 2, k / 2); a band whose lower blocks
// are empty ends under the upper row.
Banda ConsideracoesFinais(const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  // An absent band is returned in place of none, because BandasFinaisNovas still renames and moves
  // what it gets.
  if (p.consideracoes.empty()) {
    Banda b = Faixa(BandKind::Summary, "QRSubDetail6", 0, {});
    b.presente = false;
    return b;
  }
  // A list that is not empty must have at least four blocks, blanks included, for these indexes to
  // exist.
  const bool baixo = !p.consideracoes[2].texto.empty() || !p.consideracoes[3].texto.empty();
  // The header takes 6 mm and each row of blocks 28, hence 34 for one row and 62 for two.
  const double h = baixo ? 62 : 34;
  Campos c = {Horizontal(0, 0, w), Rotulo(0, 1, w, 5, m.f8b, "Considerações Finais"), Vertical(w / 2, 6, h - 9)};
  for (size_t k = 0; k < p.consideracoes.size(); ++k) {
    const BlocoConsideracao& b = p.consideracoes[k];
    // Skipped without closing the gap, because the place comes from k: block 3 prints at the lower
    // right, 34 mm down, even if the others are empty.
    if (b.texto.empty()) continue;
    const double x = (k % 2) * (w / 2) + 1, y = 6 + (k / 2) * 28.0;
    c.push_back(Rotulo(x, y, w / 2 - 2, 5, m.f8b, b.titulo));
    c.push_back(Bloco(x, y + 5, w / 2 - 3, 22, m.f7, b.texto));
  }
  return Faixa(BandKind::Summary, "QRSubDetail6", h, std::move(c));
}

// New layouts: the final remarks and the credit line.
// The landscape layout numbers them one less (its totals and conditions
// share one band).
std::vector<Banda> BandasFinaisNovas(const Montagem& m) {
  Banda finais = ConsideracoesFinais(m);
  if (m.paisagem) finais.nome = "QRSubDetail5";
  return {std::move(finais), Faixa(BandKind::Summary, m.paisagem ? "QRSubDetail6" : "QRSubDetail7", 5,
                                  {Rotulo(0, 0.5, m.w, 4, m.f7, "Quinvo - Sistema de Gestão Empresarial",
                                          Align::Right)})};
}

// Takes the list by value so that the bands can be moved out of it; their order is kept, and the
// sequence of calls in MontaPedido becomes the order of the bands.
void Junta(std::vector<Banda>& todas, std::vector<Banda> mais) {
  for (Banda& b : mais) todas.push_back(std::move(b));
}

}  // namespace

report::Document MontaPedido(const PedidoImpresso& p) {
  report::BandReport r;
  if (RotinaPaisagem(p.rotina)) {
    r.pageWidth = report::kA4Height;
    r.pageHeight = report::kA4Width;
  }
  // Page size and margins must be set before ContentWidth is read below, since each layout measure
  // derives from it: 190 mm in portrait and 277 in landscape, matching the column tables.
  r.margins = {10, 10, 10, 10};
  r.info.title = p.titulo_relatorio;
  // The row count of the item band; LinhaItem uses ctx.row directly as an index into p.itens, so
  // the two must match.
  r.rows = static_cast<int>(p.itens.size());
  const Montagem m = EstiloDoPedido(p, r.ContentWidth());
  std::vector<Banda> bandas = m.nova ? BandasTituloNovo(m) : BandasTituloAtual(m);
  Junta(bandas, BandasItens(m));
  if (!m.nova) Junta(bandas, BandasTotaisAtuais(m));
  Junta(bandas, BandasCondicoesAtuais(m));
  // SimplificadoNovo passes neither this test nor the one for the current totals, so it ends with
  // its items.
  if (m.nova && !m.simples) {
    Junta(bandas, BandasTotaisNovos(m));
    Junta(bandas, BandasFinaisNovas(m));
  }
  bandas::MontarBandas(r, std::move(bandas), bandas::Estilo{});
  // This band carries its own page-splitting callback and is a report::Band, not a Banda, so it
  // skips MontarBandas. Adding it after that call keeps it last, under the totals.
  if (p.rotina == RotinaPedido::Retrato) r.bands.push_back(CondicoesRetrato(m));
  // The callbacks read p by reference, and building here runs them while the caller's print is
  // still alive.
  return r.Build();
}

}  // namespace quinvo::sales::prints
