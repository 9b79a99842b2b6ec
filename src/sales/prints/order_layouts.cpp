#include "sales/prints/order_layouts.h"

#include <QImage>
#include <span>
#include <stdexcept>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/text_grid.h"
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

std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }
bool Vazio(const std::string& s) { return text::Trim(s).empty(); }

// Report labels break lines at "\r"; the painter at "\n".
std::string Linhas(std::string s) {
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

constexpr Rgb kAzulCeu = 0xA6CAF0, kVerdeDinheiro = 0xC0DCC0, kPrata = 0xC0C0C0, kAmarelo = 0xFFFF00;

struct Rotulos {
  RotinaPedido rotina;
  const char* numero[3];
  const char* data[3];
};
const Rotulos kRotulos[] = {
    {RotinaPedido::Retrato, {"Número Orçamento", "Número Pedido", "Número Vale:"},
     {"Emissão Orçamento", "Emissão Pedido", "Emissão Vale:"}},
    {RotinaPedido::Simplificado, {"Número Orçamento", "Número Pedido", "Número Vale"},
     {"Emissão Orçamento", "Emissão Pedido", "Emissão Vale"}},
    {RotinaPedido::Paisagem, {"Número Orçamento:", "Número Pedido:", "Número Vale:"},
     {"Emissão Orçamento:", "Emissão Pedido:", "Emissão Vale:"}},
};

const std::pair<const char*, RotinaPedido> kNomes[] = {
    {"ImprimirPedidoRetrato", RotinaPedido::Retrato},
    {"ImprimirPedidoRetratoNovo", RotinaPedido::RetratoNovo},
    {"ImprimirPedidoPaisagem", RotinaPedido::Paisagem},
    {"ImprimirPedidoPaisagemNovo", RotinaPedido::PaisagemNovo},
    {"ImprimirPedidoSimplificado", RotinaPedido::Simplificado},
    {"ImprimirPedidoSimplificadoNovo", RotinaPedido::SimplificadoNovo},
};

const char* const kCaptionsCondicoes[] = {
    "PRAZO DE ENTREGA TOTAL", "FATURAMENTO MÍNIMO", "FORMA DE PAGAMENTO", "IMPOSTOS",
    "VALOR DO FRETE",         "VALIDADE",           "Nº Nota Fiscal",     "FRETE POR CONTA",
    "DESPESAS ACESSÓRIAS",    "CONTATO (CLIENTE)",  "TRANSPORTE",         "VENDEDOR",
    "RETENÇÕES",              "PESO BRUTO (KG)",    "PESO LÍQUIDO (KG)"};

void Condicao(PedidoImpresso& p, const std::string& caption, const std::string& valor) {
  for (auto& [c, v] : p.condicoes)
    if (c == caption) v = valor;
}

}  // namespace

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

std::string NumeroArquivoDocumento(const std::string& contador, int numero_pedos, int numero_venda) {
  return std::to_string(contador != "2" && numero_pedos >= 1 ? numero_pedos : numero_venda);
}

std::vector<std::string> ArquivosPDFPedido(const EntradaPedido& e) {
  const std::string n = NumeroArquivoDocumento(Campo(23, e.TextoCustomizacao), e.NumeroPedOS, e.NumeroVendaAtual);
  std::vector<std::string> out;
  if (e.orcamento) out.push_back(ArquivoPDFDocumento(TipoDocumento::Orcamento, e.cliente.Nome, n));
  if (e.pedido) out.push_back(ArquivoPDFDocumento(TipoDocumento::Pedido, e.cliente.Nome, n));
  if (e.vale) out.push_back(ArquivoPDFDocumento(TipoDocumento::Vale, e.cliente.Nome, n));
  return out;
}

namespace {

// What every part of the fill of a print reads.
struct Preenchimento {
  const EntradaPedido& e;
  RotinaPedido r;
  int cq, cu, ct;  // decimals of quantities, unit values and totals
  std::string contador;
  bool nova, paisagem, simples;
  int tipo;  // 0 quote, 1 order, 2 voucher, -1 none
  std::string C(int n) const { return Campo(n, e.TextoCustomizacao); }
};

Preenchimento Prepara(const EntradaPedido& e, RotinaPedido r) {
  auto C = [&](int n) { return Campo(n, e.TextoCustomizacao); };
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
    const int k = f.tipo >= 0 ? f.tipo : (f.contador != "2" ? 1 : -1);
    const Rotulos* rot = &kRotulos[0];
    for (const Rotulos& x : kRotulos)
      if (x.rotina == f.r) rot = &x;
    if (k >= 0) {
      p.titulo = f.C(27 + k);
      p.rotulo_numero = rot->numero[k];
      p.rotulo_data = rot->data[k];
      static const char* const kTitulos[] = {"Relatório de Orçamento de Vendas", "Relatório de Pedido de Vendas",
                                             "Relatório de Vale de Produtos"};
      if (!f.simples) p.titulo_relatorio = kTitulos[k];
    }
    p.numero = f.contador != "2" ? std::to_string(e.NumeroPedOS) : std::to_string(e.NumeroVendaAtual);
    p.data = e.DataEmissao;
    return;
  }
  p.linha_numero = "Nº PD/OS/VL: Número";
  p.linha_data = "Data Emissão";
  static const char* const kTitulos[] = {"Orçamento de Vendas", "Pedido de Vendas", "Vale de Produtos"};
  static const char* const kNumero[] = {"Número Orçamento: ", "Número Pedido: ", "Número Vale: "};
  static const char* const kData[] = {"Emissão Orçamento: ", "Emissão Pedido: ", "Emissão Vale: "};
  if (f.tipo >= 0) {
    p.titulo_relatorio = kTitulos[f.tipo];
    p.linha_numero = kNumero[f.tipo] + std::to_string(e.NumeroVendaAtual);
    if (f.tipo == 1 && f.contador != "2" && e.NumeroPedOS > 0)
      p.linha_numero = "Número Pedido: " + std::to_string(e.NumeroPedOS);
    p.linha_data = kData[f.tipo] + e.DataEmissao;
  }
}

// Client and seller.
void PreencheCliente(const Preenchimento& f, PedidoImpresso& p) {
  if (!f.nova) {
    p.cliente_linhas = ClienteLinhasAtual(f.e.cliente, f.r != RotinaPedido::Simplificado);
  } else if (!f.simples) {
    p.cliente_nome = ClienteNovoNome(f.e.cliente);
    p.cliente_endereco = ClienteNovoEndereco(f.e.cliente);
  }
  if (f.nova && !f.simples && !Vazio(f.e.detalhes.Vendedor))
    p.vendedor = "Vendedor(a): " + text::Trim(f.e.detalhes.Vendedor);
}

// The first item column and the colours of the new layouts.
void PreencheColunasECores(const Preenchimento& f, PedidoImpresso& p) {
  const std::string col = f.C(15);
  if (col == "CÓD. PRODUTO") p.col1 = "CÓD. PRODUTO";
  else if (col == "NCM") p.col1 = f.r == RotinaPedido::Simplificado ? "NCM" : "NCM/SH";
  const std::string barra = f.C(48), letras = f.C(49);
  const bool retrato_novo = f.r == RotinaPedido::RetratoNovo || f.r == RotinaPedido::SimplificadoNovo;
  if (!(retrato_novo || (f.r == RotinaPedido::PaisagemNovo && !barra.empty() && !letras.empty() &&
                         NaoContemLetras(barra) && NaoContemLetras(letras))))
    return;
  p.cor_barra = CorConfigurada(barra);
  p.cor_letras = CorConfigurada(letras);
  if (!p.cor_barra || !p.cor_letras)
    throw std::runtime_error("Cor inválida nas configurações de impressão: \"" + barra + "\" / \"" + letras + "\"");
}

// The work line of a voucher row (same group and product).
const ItemPedido* LinhaDoVale(const EntradaPedido& e, const ItemPedido& v) {
  for (const ItemPedido& t : e.itens)
    if (t.CodGrupo == v.CodGrupo && t.CodProduto == v.CodProduto) return &t;
  return nullptr;
}

ItemImpresso ItemDaLinha(const Preenchimento& f, const ItemPedido& i, bool voucher, bool infad) {
  ItemImpresso x;
  x.cod = i.CodProduto;
  x.descricao = i.Descricao;
  x.unidade = i.Unidade;
  x.qtde = Fmt(i.Quantidade, f.cq);
  x.unit = Fmt(i.ValorUnitItem, f.cu);
  x.total = Fmt(i.ValorTotalItem, f.ct);
  x.prazo = i.PrazoEntrega;
  x.cst = i.CodSitTrib;
  x.ncm = i.NCM;
  x.cfop = i.CFOP;
  x.ipi = convert::FormatFloat(i.AliquotaIPIVenda);
  x.icms = convert::FormatFloat(i.AliquotaICMSVenda);
  // A voucher row shows the additional information of its work line.
  const ItemPedido* fonte = voucher ? LinhaDoVale(f.e, i) : &i;
  const std::string inf = fonte ? fonte->infAdProd : std::string();
  if (!infad || Vazio(inf)) return x;
  if (f.r == RotinaPedido::RetratoNovo || f.r == RotinaPedido::SimplificadoNovo) {
    const LinhasInfAd l = InfAdProdRetratoNovo(inf);
    x.infad = l.linhas;
    x.infad_linhas = l.altura_linhas;
  } else if (f.r == RotinaPedido::PaisagemNovo) {
    x.infad = InfAdProdPaisagemNovo(inf);
    x.infad_linhas = static_cast<int>(x.infad.size());
  } else {
    x.infad = {inf};
    x.infad_linhas = 1;
  }
  return x;
}

// The items: a voucher's own rows, the work lines otherwise.
void PreencheItens(const Preenchimento& f, PedidoImpresso& p) {
  const bool voucher = f.e.VoucherOnly();
  const bool infad = f.C(12) == "Sim";
  for (const ItemPedido& i : voucher ? f.e.itens_vale : f.e.itens) p.itens.push_back(ItemDaLinha(f, i, voucher, infad));
}

// The totals in each layout's form (a voucher's from its rows).
void PreencheTotais(const Preenchimento& f, PedidoImpresso& p) {
  const EntradaPedido& e = f.e;
  const DetalhesImpressao& d = e.detalhes;
  const bool voucher = e.VoucherOnly();
  double desconto = e.TotalDescontoVenda, ipi = e.TotalIPIVenda, icms = e.TotalICMSVenda, total = e.TotalGeralVenda;
  if (voucher) {
    desconto = ipi = icms = total = 0;
    for (const ItemPedido& v : e.itens_vale)
      if (const ItemPedido* t = LinhaDoVale(e, v)) {
        ipi += t->ValorIPIVenda;
        icms += t->ValorICMSVenda;
        total += v.ValorTotalItem;
      }
  }
  auto F = [&](double v) { return Fmt(v, f.ct); };
  const double frete = NumeroLeniente(d.ValorFrete);
  if (!f.nova && !f.paisagem) {
    std::string bc = "0,00", vl = "0,00";
    if (d.existe) {
      bc = !d.BaseICMSST.empty() ? "R$ " + F(NumeroLeniente(d.BaseICMSST)) : "R$ 0,00";
      vl = !d.ValorICMSST.empty() ? "R$ " + F(NumeroLeniente(d.ValorICMSST)) : "R$ 0,00";
    }
    p.totais = {F(desconto), F(ipi), F(icms), bc, vl, "R$ " + F(total)};
  } else if (!f.nova) {
    p.totais = {"Descontos \rR$ " + F(desconto) + " ",
                "Total IPI \rR$ " + F(ipi) + " ",
                "Total ICMS \rR$ " + F(icms) + " ",
                !d.BaseICMSST.empty() ? "BC ICMS ST \rR$ " + F(NumeroLeniente(d.BaseICMSST)) : "BC ICMS ST \rR$ 0,00",
                !d.ValorICMSST.empty() ? "VL ICMS ST \rR$ " + F(NumeroLeniente(d.ValorICMSST)) : "VL ICMS ST \rR$ 0,00",
                "Total Geral \rR$ " + F(total) + " "};
  } else {
    double geral = total;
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
  if (TransporteFixo(d.Transportadora)) transporte = d.Transportadora;
  else if (!d.Transportadora.empty()) transporte = e.transportadora_por_nome.value_or("");
  const std::string vals[] = {d.PrazoEntrega, d.FatMinimo, d.FormaPagto, d.Impostos, d.ValorFrete,
                              d.Validade, d.NumeroNF, d.FretePorConta, d.DespesasAcessorias, d.Contato,
                              transporte, d.Vendedor, Retencoes(d, f.ct, true), d.PesoBruto, d.PesoLiquido};
  for (size_t i = 0; i < std::size(kCaptionsCondicoes); ++i) p.condicoes[i].second = vals[i];
  p.pedido_cliente = d.NumPedidoCli;
  p.observacoes = d.Observacoes;
}

// The same from the stored sale, when the details page is not there.
void CondicoesDaVendaGravada(const Preenchimento& f, PedidoImpresso& p) {
  const VendaGravada& g = f.e.gravada;
  p.totais[0] = report::FormatMask("0.00", g.TotalDesc);
  Condicao(p, "VALOR DO FRETE", report::FormatMask("0.00", g.ValorFrete));
  Condicao(p, "DESPESAS ACESSÓRIAS", report::FormatMask("0.00", g.ValorODA));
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
  if (ret.empty()) ret = "Retenções";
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
    if (f.contador != "2" && !f.e.NumeroNFe.empty()) Condicao(p, "Nº Nota Fiscal", "Nº NFe " + f.e.NumeroNFe);
  } else if (f.r == RotinaPedido::Paisagem) {
    CondicoesPaisagem(f, p);
  } else if (f.nova && !f.simples) {
    p.cond_esq = CondicoesNovoEsquerda(f.e.detalhes);
    p.cond_dir = CondicoesNovoDireita(f.e.detalhes, f.ct);
    if (!f.C(39).empty()) p.banco = QuebraPontoVirgula(f.C(39));
    p.consideracoes = Consideracoes(f.e.TextoCustomizacao);
  }
  if (f.r == RotinaPedido::Retrato || f.r == RotinaPedido::Simplificado) {
    p.colorir = f.C(7) == "RETRATO" || f.C(7).empty();
    p.sem_cores = f.C(31) == "Sem Cores";
  }
}

}  // namespace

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

struct Coluna {
  const char* titulo;
  double x, w;
  Align a;
};

// Item columns of the portrait and landscape layouts, in mm of the content.
const Coluna kRetrato[] = {{"", 0, 24, Align::Left},          {"PRODUTO", 24, 72, Align::Left},
                           {"UN", 96, 10, Align::Center},      {"QTDE", 106, 18, Align::Right},
                           {"R$ UNIT", 124, 20, Align::Right}, {"R$ TOTAL", 144, 22, Align::Right},
                           {"PRAZO ENTR.", 166, 24, Align::Center}};
const Coluna kPaisagem[] = {{"", 0, 22, Align::Left},           {"PRODUTO", 22, 78, Align::Left},
                            {"UN", 100, 8, Align::Center},       {"QTDE", 108, 18, Align::Right},
                            {"CSOSN", 126, 14, Align::Center},   {"NCM/SH", 140, 20, Align::Center},
                            {"CFOP", 160, 12, Align::Center},    {"% IPI", 172, 12, Align::Right},
                            {"% ICMS", 184, 13, Align::Right},   {"R$ UNIT", 197, 23, Align::Right},
                            {"R$ TOTAL", 220, 25, Align::Right}, {"PRAZO ENTR.", 245, 32, Align::Center}};

std::vector<std::string> Celulas(const ItemImpresso& i, bool paisagem) {
  if (paisagem)
    return {i.cod, i.descricao, i.unidade, i.qtde, i.cst, i.ncm, i.cfop, i.ipi, i.icms, i.unit, i.total, i.prazo};
  return {i.cod, i.descricao, i.unidade, i.qtde, i.unit, i.total, i.prazo};
}

constexpr double kLinha = 4.2;  // one line of the item band

}  // namespace

namespace {

// What the bands of a print share: the print, its layout and its style.
struct Montagem {
  const PedidoImpresso& p;
  bool nova, paisagem, simples;
  double w;  // the content width
  Font f8, f8b, f9b, f11b, f7;
  Rgb azul, verde, prata;  // the current portrait's colours (white without them)
  Rgb barra, letras;       // the item header's bar and letters
  std::span<const Coluna> colunas;
};

Montagem EstiloDoPedido(const PedidoImpresso& p, double w) {
  const bool nova = RotinaNova(p.rotina), paisagem = RotinaPaisagem(p.rotina);
  const bool simples = p.rotina == RotinaPedido::Simplificado || p.rotina == RotinaPedido::SimplificadoNovo;
  const std::string fam = paisagem ? "Arial" : "Tahoma";
  const bool cores = !nova && !paisagem && p.colorir && !p.sem_cores;
  const Rgb azul = cores ? kAzulCeu : report::kWhite, verde = cores ? kVerdeDinheiro : report::kWhite,
            prata = cores ? kPrata : report::kWhite;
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

// The title and client bands of the current layouts.
void BandasTituloAtual(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  const double h = m.simples ? 30 : 42;
  r.Add(BandKind::Title, "TitleBand1", h, [=, &p](BandPainter& g, BandCtx&) {
    const double dir = w - 48;
    g.Fill({0, 0, dir, 6}, m.paisagem ? report::kWhite : m.azul);
    g.Text({0, 0.5, dir, 6}, m.f11b, p.titulo, Align::Center);
    if (!m.paisagem && p.sem_cores) g.HLine(0, 6, dir);
    if (!m.simples) {
      if (p.logo && !p.logo->isNull()) {
        if (p.logo_expandido) g.Image({(dir - 82) / 2, 7, 82, 25}, p.logo);
        else g.Image({0, 8, 40, 30}, p.logo);
      }
      g.Memo({42, 8, dir - 44, 10}, m.f9b, Linhas(p.empresa_nome), Align::Center);
      g.Memo({42, 18, dir - 44, 20}, m.f8, Linhas(p.empresa_endereco), Align::Center);
    }
    g.VLine(dir + 1, 0, h);
    const double x = dir + 2, cw = w - x;
    g.Fill({x, 0, cw, 6}, m.paisagem ? report::kWhite : m.azul);
    g.Text({x, 0.5, cw, 6}, m.f9b, p.rotulo_numero, Align::Center);
    g.Text({x, 7, cw - 2, 6}, m.f11b, p.numero, Align::Right);
    const double yd = m.simples ? 14 : 16;
    g.Fill({x, yd, cw, 6}, m.paisagem ? report::kWhite : m.azul);
    if (!m.paisagem && p.sem_cores) g.HLine(x, yd, cw);
    g.Text({x, yd + 0.5, cw, 6}, m.f9b, p.rotulo_data, Align::Center);
    g.Text({x, yd + 7, cw - 2, 6}, m.f9b, p.data, Align::Right);
    g.Box({0, 0, w, h});
  });
  r.Add(BandKind::Title, "QRSubDetail1", 7 * 4.2 + 2, [=, &p](BandPainter& g, BandCtx&) {
    for (size_t i = 0; i < p.cliente_linhas.size(); ++i)
      g.Text({1, 1 + i * 4.2, w - 2, 4.2}, i == 0 ? m.f8b : m.f8, p.cliente_linhas[i]);
    g.Box({0, 0, w, 7 * 4.2 + 2});
  });
}

// The company and client band of the new layouts, and the seller, number and date.
void BandasTituloNovo(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  if (!m.simples) {
    r.Add(BandKind::Title, "TitleBand1", 40, [=, &p](BandPainter& g, BandCtx&) {
      if (p.logo && !p.logo->isNull()) {
        if (p.logo_expandido) g.Image({(w - 82) / 2, 2, 82, 25}, p.logo);
        else g.Image({0, 2, 38, 30}, p.logo);
      }
      const double meio = w / 2 + 10;
      g.Text({40, 2, meio - 42, 5}, m.f9b, p.empresa_nome);
      g.Memo({40, 8, meio - 42, 30}, m.f7, Linhas(p.empresa_endereco));
      g.VLine(meio, 1, 37);
      g.Text({meio + 2, 2, w - meio - 2, 5}, m.f9b, p.cliente_nome);
      g.Memo({meio + 2, 8, w - meio - 2, 30}, m.f7, Linhas(p.cliente_endereco));
      g.HLine(0, 39, w);
    });
  }
  const bool com_vendedor = !p.vendedor.empty();
  r.Add(BandKind::Title, "QRSubDetail1", com_vendedor ? 13 : 7, [=, &p](BandPainter& g, BandCtx&) {
    double y = 0.5;
    if (com_vendedor) {
      g.Text({0, y, w, 5}, m.f8b, p.vendedor);
      g.HLine(0, 5.8, w);
      y = 6.5;
    }
    g.Text({0, y, w / 2, 5}, m.f9b, p.linha_numero);
    g.Text({w / 2, y, w / 2, 5}, m.f9b, p.linha_data, Align::Right);
  });
}

// The item header (on every page while items remain) and the items.
void BandasItens(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  r.Add(BandKind::ColumnHeader, "QRSubDetail2", 6, [=, &p](BandPainter& g, BandCtx&) {
    g.Fill({0, 0, w, 6}, m.barra);
    for (const Coluna& c : m.colunas) {
      const std::string t = c.x == 0 ? p.col1 : c.titulo;
      g.Text({c.x + 0.5, 1, c.w - 1, 5}, m.f8b, t, Align::Center, report::VAlign::Top, m.letras);
      if (c.x > 0) g.VLine(c.x, 0, 6);
    }
    g.Box({0, 0, w, 6});
  });

  // Items.
  report::Band& itens = r.Add(BandKind::Detail, "QRSubDetail3", kLinha, [=, &p](BandPainter& g, BandCtx& c) {
    const ItemImpresso& i = p.itens[static_cast<size_t>(c.row)];
    const std::vector<std::string> cel = Celulas(i, m.paisagem);
    for (size_t k = 0; k < m.colunas.size(); ++k) {
      const Coluna& col = m.colunas[k];
      g.Text({col.x + 0.8, 0.4, col.w - 1.6, kLinha}, m.f8, cel[k], col.a);
      if (col.x > 0) g.VLine(col.x, 0, g.Height());
    }
    for (size_t l = 0; l < i.infad.size(); ++l)
      g.Text({m.colunas[1].x + 0.8, kLinha * static_cast<double>(l + 1) + 0.2, m.colunas[1].w + (m.paisagem ? 0 : 0), kLinha},
             m.f7, i.infad[l]);
    g.HLine(0, g.Height(), w, 0.1);
  });
  itens.height = [&p](BandCtx& c) {
    const ItemImpresso& i = p.itens[static_cast<size_t>(c.row)];
    return kLinha * (1 + std::max<int>(i.infad_linhas, static_cast<int>(i.infad.size())));
  };
}

// The totals of the current layouts.
void BandasTotaisAtuais(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  if (!m.paisagem) {
    r.Add(BandKind::Summary, "QRSubDetail4", 22, [=, &p](BandPainter& g, BandCtx&) {
      static const char* const kCap[] = {"DESCONTOS", "TOTAL IPI", "TOTAL ICMS", "BC ICMS ST", "VL ICMS ST",
                                         "TOTAL GERAL"};
      const double cw = w / 3;
      for (int k = 0; k < 6; ++k) {
        const double x = (k % 3) * cw, y = (k / 3) * 11;
        g.Fill({x, y, cw, 5}, m.verde);
        g.Text({x, y + 0.5, cw, 5}, m.f8b, kCap[k], Align::Center);
        g.Text({x + 1, y + 5.5, cw - 2, 5}, k == 5 ? m.f9b : m.f8, p.totais[static_cast<size_t>(k)], Align::Right);
        g.Box({x, y, cw, 11});
      }
    });
  } else {
    r.Add(BandKind::Summary, "QRSubDetail4", 11, [=, &p](BandPainter& g, BandCtx&) {
      const double cw = w / 6;
      for (int k = 0; k < 6; ++k) {
        g.Memo({k * cw + 1, 1, cw - 2, 9}, k == 5 ? m.f9b : m.f8, Linhas(p.totais[static_cast<size_t>(k)]),
               Align::Center);
        g.Box({k * cw, 0, cw, 11});
      }
    });
  }
}

void BandasCondicoesAtuais(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  // Conditions of the current layouts.
  if (p.rotina == RotinaPedido::Retrato) {
    r.Add(BandKind::Summary, "PageFooterBand1", 104, [=, &p](BandPainter& g, BandCtx&) {
      const double cw = w / 2;
      for (size_t k = 0; k < p.condicoes.size(); ++k) {
        const auto& [cap, val] = p.condicoes[k];
        double x, y, ww;
        if (k <= 5) {
          x = (k % 2) * cw;
          y = (k / 2) * 10.0;
          ww = cw;
        } else if (k == 6) {  // the invoice number under the validity caption
          x = cw + cw / 2;
          y = 20;
          ww = cw / 2;
        } else {
          const size_t j = k - 1;
          x = (j % 2) * cw;
          y = (j / 2) * 10.0;
          ww = cw;
        }
        if (k == 5) {
          g.Fill({x, y, ww, 4.5}, m.prata);
          g.Text({x + 1, y + 0.3, ww, 4.5}, m.f8b, "VALIDADE                            Nº Nota Fiscal");
          g.Text({x + 1, y + 5, ww / 2 - 2, 4.5}, m.f8, val);
          g.Box({x, y, ww, 10});
          continue;
        }
        if (k == 6) {
          g.Text({x + 1, y + 5, ww - 2, 4.5}, m.f8, val);
          continue;
        }
        g.Fill({x, y, ww, 4.5}, m.prata);
        g.Text({x + 1, y + 0.3, ww, 4.5}, k == 0 ? m.f8b : m.f8b, cap);
        g.Text({x + 1, y + 5, ww - 2, 4.5}, m.f8, val);
        g.Box({x, y, ww, 10});
      }
      const double y = 70;
      g.Fill({0, y, cw, 4.5}, m.prata);
      g.Text({1, y + 0.3, cw, 4.5}, m.f8b, "OBSERVAÇÕES");
      g.Memo({1, y + 5, cw - 2, 28}, m.f8, Linhas(p.observacoes));
      g.Box({0, y, cw, 34});
      g.Fill({cw, y, cw, 4.5}, m.prata);
      g.Text({cw + 1, y + 0.3, cw, 4.5}, m.f8b, "N° PEDIDO");
      g.Memo({cw + 1, y + 5, cw - 2, 28}, m.f8, Linhas(p.pedido_cliente));
      g.Box({cw, y, cw, 34});
    });
  } else if (p.rotina == RotinaPedido::Paisagem) {
    r.Add(BandKind::Summary, "QRSubDetail5", 55, [=, &p](BandPainter& g, BandCtx&) {
      const double cw = w / 3;
      for (size_t k = 0; k < p.celulas_paisagem.size(); ++k) {
        const double x = (k % 3) * cw, y = (k / 3) * 11.0;
        g.Memo({x + 1, y + 1, cw - 2, 9}, m.f8, Linhas(p.celulas_paisagem[k]));
        g.Box({x, y, cw, 11});
      }
    });
    r.Add(BandKind::Summary, "QRSubDetail10", 20, [=, &p](BandPainter& g, BandCtx&) {
      g.Memo({1, 1, w - 2, 18}, m.f8, Linhas(p.observacoes_paisagem));
      g.Box({0, 0, w, 20});
    });
  }
}

// New layouts: totals with the bank details and the conditions.
void BandasTotaisNovos(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  const bool tem_banco = !p.banco.empty();
  auto banco_totais = [=, &p](BandPainter& g, double x0, double largura) {
    const double meio = x0 + largura * 0.55;
    if (tem_banco) {
      g.Text({x0, 1, meio - x0, 5}, m.f8b, "Dados Bancários");
      g.Memo({x0, 6, meio - x0 - 2, 24}, m.f8, Linhas(p.banco));
    }
    for (size_t k = 0; k < p.totais.size(); ++k)
      g.Text({meio, 1 + k * 4.5, x0 + largura - meio, 4.5}, k == 5 ? m.f8b : m.f8, p.totais[k], Align::Right);
  };
  auto condicoes = [=, &p](BandPainter& g, double x0, double largura, double h) {
    g.Text({x0, 1, largura, 5}, m.f8b, "Condições de Fornecimento");
    g.Memo({x0, 6, largura / 2 - 2, h - 6}, m.f8, Linhas(p.cond_esq));
    if (!Vazio(p.cond_dir) || p.rotina == RotinaPedido::RetratoNovo) g.VLine(x0 + largura / 2, 6, h - 7);
    g.Memo({x0 + largura / 2 + 2, 6, largura / 2 - 2, h - 6}, m.f8, Linhas(p.cond_dir));
  };
  if (p.rotina == RotinaPedido::RetratoNovo) {
    r.Add(BandKind::Summary, "QRSubDetail4", 30, [=](BandPainter& g, BandCtx&) { banco_totais(g, 0, w); });
    const bool sem_cond = Vazio(p.cond_esq) && Vazio(p.cond_dir);
    if (!sem_cond)
      r.Add(BandKind::Summary, "QRSubDetail5", 36, [=](BandPainter& g, BandCtx&) {
        g.HLine(0, 0, w);
        condicoes(g, 0, w, 36);
      });
  } else {
    r.Add(BandKind::Summary, "QRSubDetail4", 40, [=](BandPainter& g, BandCtx&) {
      condicoes(g, 0, w * 0.6, 40);
      g.VLine(w * 0.6 + 1, 0, 40);
      banco_totais(g, w * 0.6 + 3, w * 0.4 - 3);
    });
  }
}

// New layouts: the final remarks and the credit line.
void BandasFinaisNovas(report::BandReport& r, const Montagem& m) {
  const PedidoImpresso& p = m.p;
  const double w = m.w;
  if (!p.consideracoes.empty()) {
    // Block k sits at (k % 2, k / 2); a band whose lower blocks are empty
    // ends under the upper row.
    const bool baixo = !p.consideracoes[2].texto.empty() || !p.consideracoes[3].texto.empty();
    const double h = baixo ? 62 : 34;
    r.Add(BandKind::Summary, "QRSubDetail6", h, [=, &p](BandPainter& g, BandCtx&) {
      g.HLine(0, 0, w);
      g.Text({0, 1, w, 5}, m.f8b, "Considerações Finais");
      g.VLine(w / 2, 6, h - 9);
      for (size_t k = 0; k < p.consideracoes.size(); ++k) {
        const BlocoConsideracao& b = p.consideracoes[k];
        if (b.texto.empty()) continue;
        const double x = (k % 2) * (w / 2) + 1, y = 6 + (k / 2) * 28.0;
        g.Text({x, y, w / 2 - 2, 5}, m.f8b, b.titulo);
        g.Memo({x, y + 5, w / 2 - 3, 22}, m.f7, Linhas(b.texto));
      }
    });
  }
  r.Add(BandKind::Summary, "QRSubDetail7", 5, [=](BandPainter& g, BandCtx&) {
    g.Text({0, 0.5, w, 4}, m.f7, "Quinvo - Sistema de Gestão Empresarial", Align::Right);
  });
}

}  // namespace

report::Document MontaPedido(const PedidoImpresso& p) {
  report::BandReport r;
  if (RotinaPaisagem(p.rotina)) {
    r.pageWidth = report::kA4Height;
    r.pageHeight = report::kA4Width;
  }
  r.margins = {10, 10, 10, 10};
  r.info.title = p.titulo_relatorio;
  r.rows = static_cast<int>(p.itens.size());
  const Montagem m = EstiloDoPedido(p, r.ContentWidth());
  if (!m.nova) BandasTituloAtual(r, m);
  else BandasTituloNovo(r, m);
  BandasItens(r, m);
  if (!m.nova) BandasTotaisAtuais(r, m);
  BandasCondicoesAtuais(r, m);
  if (m.nova && !m.simples) {
    BandasTotaisNovos(r, m);
    BandasFinaisNovas(r, m);
  }
  return r.Build();
}

}  // namespace quinvo::sales::prints
