#include "sales/prints/service_orders.h"

#include <QImage>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/component.h"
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

std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }
bool Vazio(const std::string& s) { return text::Trim(s).empty(); }
std::string Linhas(std::string s) {
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

// Freight payer read as an integer (the re-print and the new service order).
std::string FreteInteiro(const std::string& codigo) {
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

std::string Col1(const std::string& cust) {
  const std::string c = Campo(15, cust);
  if (c == "CÓD. PRODUTO") return "CÓD. PRODUTO";
  if (c == "NCM") return "NCM/SH";
  return "CÓDIGO";
}

}  // namespace

std::string TransporteOS(const std::string& t, const std::optional<std::string>& transportadora) {
  if (TransporteFixo(t)) return "Transporte: " + t;
  if (!t.empty() && transportadora) return "Transporte: " + *transportadora;
  return "Transporte: ";
}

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
  os.empresa_endereco = CabecalhoEmpresaEndereco(p.TextoEmpresa);
  os.cabecalho = {"ORDEM DE SERVIÇO", "Número da Ordem de Serviço: " + std::to_string(p.NumeroVendaAtual)};
  const ClienteImpressao& c = p.cliente;
  std::string frete;
  if (Campo(6, p.TextoCustomizacao) == "0") {
    os.cabecalho.insert(os.cabecalho.end(),
                        {"Emissão: " + p.DataEmissao, "Cliente: " + c.CodCliente + " - " + c.Nome, "CNPJ: " + c.CPF_CNPJ,
                         "End.: " + c.Endereco_NF + ", " + c.Numero_NF, "Compl.: " + c.Complemento_NF,
                         "Bairro: " + c.Bairro_NF, "Cidade: " + c.Cidade_NF + "/" + c.UF_NF + "/" + c.Cep_NF,
                         "Fone: (" + c.DDD1_NF + ") " + c.Fone1_NF + " - Fax: " + c.Fax_NF});
    frete = "Valor do Frete: " + report::FormatMask("0.00", e.ValorFreteVenda);
  } else {
    os.cabecalho.push_back("Cód. Cliente: " + c.CodCliente);
  }
  if (e.tem_comp) {
    os.fechamento = {"Prazo de Entrega: " + e.PrazoEntrega, "Faturamento Mínimo: " + e.FatMinimo,
                     "Forma de Pagamento: " + e.FormaPagto, "Impostos: " + e.Impostos};
  }
  if (!frete.empty()) os.fechamento.push_back(frete);
  if (e.tem_comp)
    os.fechamento.push_back("Validade: " + e.Validade + "  |  Número da Nota Fiscal: " + e.NumeroNF);
  os.fechamento.push_back("Observações: " + e.Observacao);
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
    os.cliente_endereco = ClienteNovoEndereco(p.cliente);
  } else {
    os.cliente_nome = "Cód. Cliente: " + p.cliente.CodCliente;
  }
  const DetalhesImpressao& d = p.detalhes;
  if (!Vazio(d.Vendedor)) os.vendedor = "Vendedor(a): " + d.Vendedor;
  const std::string n = std::to_string(p.NumeroVendaAtual);
  if (p.orcamento) {
    os.titulo_relatorio = "Orçamento de Vendas";
    os.linha_numero = "Número Orçamento: " + n;
    os.linha_data = "Emissão Orçamento: " + p.DataEmissao;
  } else if (p.pedido) {
    os.titulo_relatorio = "Pedido de Vendas";
    os.linha_numero = "Número Pedido: " + n;
    if (Campo(23, cust) != "2" && p.NumeroPedOS > 0) os.linha_numero = "Número Pedido: " + std::to_string(p.NumeroPedOS);
    os.linha_data = "Emissão Pedido: " + p.DataEmissao;
  } else if (p.vale) {
    os.titulo_relatorio = "Vale de Produtos";
    os.linha_numero = "Número Vale: " + n;
    os.linha_data = "Emissão Vale: " + p.DataEmissao;
  }
  os.col1 = Col1(cust);
  os.cor_barra = CorConfigurada(Campo(48, cust));
  os.cor_letras = CorConfigurada(Campo(49, cust));
  if (!os.cor_barra || !os.cor_letras) throw std::runtime_error("Cor inválida nas configurações de impressão");
  const int cq = vendas::CasasDecimais(Campo(24, cust));
  for (const ItemPedido& i : p.VoucherOnly() ? p.itens_vale : p.itens)
    os.itens.push_back({i.CodProduto, i.Descricao, Fmt(i.Quantidade, cq), i.Unidade, i.PrazoEntrega});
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
  parte(os.condicoes, "Observações: ", d.Observacoes, false);
  parte(os.transporte, "Transportadora: ", d.Transportadora);
  if (const std::string r = Retencoes(d, vendas::CasasDecimais(Campo(26, cust)), false); !r.empty())
    os.transporte += r + "\r";
  parte(os.transporte, "Peso Bruto (Kg): ", d.PesoBruto);
  parte(os.transporte, "Peso Líquido (Kg): ", d.PesoLiquido);
  parte(os.transporte, "Frete por Conta: ", d.FretePorConta);
  parte(os.transporte, "Despesas Acessórias: ", d.DespesasAcessorias, true, true);
  return os;
}

report::Document MontaOS(const OrdemServicoImpressa& os) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = os.titulo_relatorio;
  r.rows = static_cast<int>(os.itens.size());
  const double w = r.ContentWidth();
  const report::Font f8{"Tahoma", 8}, f8b{"Tahoma", 8, true}, f9b{"Tahoma", 9, true}, f11b{"Tahoma", 11, true},
      f7{"Tahoma", 7};
  const bool nova = os.leiaute == OrdemServicoImpressa::Nova;
  if (os.leiaute == OrdemServicoImpressa::Atual) {
    r.Add(BandKind::Title, "PageHeaderBand1", 34, [&os, w, f8, f9b](BandPainter& g, BandCtx&) {
      if (os.logo && !os.logo->isNull()) g.Image({0, 1, 40, 30}, os.logo);
      if (!os.logo_expandido) {
        g.Memo({42, 2, w - 44, 10}, f9b, Linhas(os.empresa_nome), Align::Center);
        g.Memo({42, 12, w - 44, 20}, f8, Linhas(os.empresa_endereco), Align::Center);
      }
      g.HLine(0, 33, w);
    });
  } else if (nova) {
    r.Add(BandKind::Title, "TitleBand1", 40, [&os, w, f7, f9b](BandPainter& g, BandCtx&) {
      if (os.logo && !os.logo->isNull()) g.Image({0, 2, 38, 30}, os.logo);
      const double meio = w / 2 + 10;
      g.Text({40, 2, meio - 42, 5}, f9b, os.empresa_nome);
      g.Memo({40, 8, meio - 42, 30}, f7, Linhas(os.empresa_endereco));
      g.VLine(meio, 1, 37);
      g.Text({meio + 2, 2, w - meio - 2, 5}, f9b, os.cliente_nome);
      g.Memo({meio + 2, 8, w - meio - 2, 30}, f7, Linhas(os.cliente_endereco));
      g.HLine(0, 39, w);
    });
    r.Add(BandKind::Title, "QRSubDetail1", os.vendedor.empty() ? 7 : 13, [&os, w, f8b, f9b](BandPainter& g, BandCtx&) {
      double y = 0.5;
      if (!os.vendedor.empty()) {
        g.Text({0, y, w, 5}, f8b, os.vendedor);
        g.HLine(0, 5.8, w);
        y = 6.5;
      }
      g.Text({0, y, w / 2, 5}, f9b, os.linha_numero);
      g.Text({w / 2, y, w / 2, 5}, f9b, os.linha_data, Align::Right);
    });
  }
  if (!nova) {
    const double h = 5.0 * static_cast<double>(os.cabecalho.size()) + 2;
    r.Add(BandKind::Title, "QRBand1", h, [&os, w, f8, f11b](BandPainter& g, BandCtx&) {
      for (size_t i = 0; i < os.cabecalho.size(); ++i)
        g.Text({1, 1 + 5.0 * static_cast<double>(i), w - 2, 5}, i == 0 ? f11b : f8, os.cabecalho[i],
               i == 0 ? Align::Center : Align::Left);
    });
  }
  struct Col {
    const char* t;
    double x, wd;
    Align a;
  };
  const std::vector<Col> cols =
      os.leiaute == OrdemServicoImpressa::Simples
          ? std::vector<Col>{{"PRODUTO", 0, 120, Align::Left}, {"QUANT.", 120, 25, Align::Right},
                             {"UN", 145, 15, Align::Center}, {"PRAZO", 160, 30, Align::Center}}
          : std::vector<Col>{{"", 0, 30, Align::Left}, {nova ? "PRODUTO" : "DESCRIÇÃO DO PRODUTO", 30, 100, Align::Left},
                             {nova ? "UN" : "QTDE", 130, 20, nova ? Align::Center : Align::Right},
                             {nova ? "QTDE" : "UN", 150, 15, nova ? Align::Right : Align::Center},
                             {"PRAZO", 165, 25, Align::Center}};
  const report::Rgb barra = nova ? os.cor_barra.value_or(0xFFFF00) : 0xE8E8E8;
  const report::Rgb letras = nova ? os.cor_letras.value_or(0) : 0;
  r.Add(BandKind::ColumnHeader, "QRSubDetail2", 6, [&os, cols, w, f8b, barra, letras, nova](BandPainter& g, BandCtx&) {
    g.Fill({0, 0, w, 6}, barra);
    for (const Col& c : cols)
      g.Text({c.x + 0.5, 1, c.wd - 1, 5}, f8b, c.x == 0 && os.leiaute != OrdemServicoImpressa::Simples
                                                   ? (nova ? os.col1 : std::string("CÓD. PRODUTO"))
                                                   : std::string(c.t),
             Align::Center, report::VAlign::Top, letras);
    g.Box({0, 0, w, 6});
  });
  r.Add(BandKind::Detail, "QRSubDetail3", 4.5, [&os, cols, w, f8, nova](BandPainter& g, BandCtx& c) {
    const OrdemServicoImpressa::Item& i = os.itens[static_cast<size_t>(c.row)];
    std::vector<std::string> v;
    if (os.leiaute == OrdemServicoImpressa::Simples) v = {i.descricao, i.qtde, i.unidade, i.prazo};
    else if (nova) v = {i.cod, i.descricao, i.unidade, i.qtde, i.prazo};
    else v = {i.cod, i.descricao, i.qtde, i.unidade, i.prazo};
    for (size_t k = 0; k < cols.size(); ++k) g.Text({cols[k].x + 0.8, 0.4, cols[k].wd - 1.6, 4.5}, f8, v[k], cols[k].a);
    g.HLine(0, 4.5, w, 0.1);
  });
  if (os.leiaute == OrdemServicoImpressa::Atual) {
    r.Add(BandKind::Summary, "QRBand2", 6.0 * static_cast<double>(os.fechamento.size()) + 4,
          [&os, w, f8](BandPainter& g, BandCtx&) {
            double y = 2;
            for (const std::string& l : os.fechamento) {
              y += g.Memo({1, y, w - 2, 5}, f8, Linhas(l)) + 1;
            }
          });
  } else if (nova && !(Vazio(os.condicoes) && Vazio(os.transporte))) {
    r.Add(BandKind::Summary, "QRSubDetail5", 40, [&os, w, f8, f8b](BandPainter& g, BandCtx&) {
      g.HLine(0, 0, w);
      g.Text({0, 1, w, 5}, f8b, "Condições de Fornecimento");
      g.Memo({0, 6, w / 2 - 2, 34}, f8, Linhas(os.condicoes));
      g.VLine(w / 2, 6, 33);
      g.Memo({w / 2 + 2, 6, w / 2 - 2, 34}, f8, Linhas(os.transporte));
    });
  }
  return r.Build();
}

PedidoImpresso PreencheReimpressao(const PedidoGravado& g, const std::string& emp, const std::string& cust,
                                   bool nova) {
  auto C = [&](int n) { return Campo(n, cust); };
  const std::string contador = C(23);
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
    auto set = [&](const char* cap, const std::string& v) {
      for (auto& [k, val] : p.condicoes)
        if (k == cap) val = v;
    };
    p.empresa_nome = CabecalhoEmpresaNome(emp);
    p.empresa_endereco = CabecalhoEmpresaEndereco(emp);
    if (!Campo(26, emp).empty() && !Campo(51, emp).empty() && Campo(51, emp) != "Não") {
      p.logo_expandido = true;
      p.empresa_nome.clear();
      p.empresa_endereco.clear();
    }
    p.colorir = C(7) == "RETRATO" || C(7).empty();
    p.sem_cores = SameText(C(31), "SEM CORES");
    p.titulo_relatorio = "Relatório de Pedido de Vendas";
    p.titulo = C(28);
    p.rotulo_numero = "Número Pedido";
    p.rotulo_data = "Emissão Pedido";
    p.numero = std::to_string(contador == "2" ? g.NumeroVenda : g.NumeroPedOS);
    p.data = g.DataEmissao;
    p.cliente_linhas = {"Cliente: " + utf8::Left(c.Nome, 45),
                        "CNPJ: " + c.CPF_CNPJ,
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
    if (contador != "2" && !g.NumeroNFe.empty()) set("Nº Nota Fiscal", "Nº NFe " + g.NumeroNFe);
    if (g.tem_transp) {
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
  p.cliente_endereco = ClienteNovoEndereco(c);
  p.titulo_relatorio = "Pedido de Vendas";
  p.linha_numero = "Número Pedido: " + std::to_string(g.NumeroVenda);
  if (contador != "2" && g.NumeroPedOS > 0) p.linha_numero = "Número Pedido: " + std::to_string(g.NumeroPedOS);
  p.linha_data = "Emissão Pedido: " + g.DataEmissao;
  p.col1 = Col1(cust);
  p.cor_barra = CorConfigurada(C(48));
  p.cor_letras = CorConfigurada(C(49));
  if (!p.cor_barra || !p.cor_letras) throw std::runtime_error("Cor inválida nas configurações de impressão");
  double desc = 0, ipi = 0, icms = 0, total = 0;
  for (size_t k = 0; k < g.itens.size(); ++k) {
    const ItemPedido& i = g.itens[k];
    p.itens.push_back({i.CodProduto, i.Descricao, i.Unidade, Fmt(i.Quantidade, cq), Fmt(i.ValorUnitItem, cu),
                       Fmt(i.ValorTotalItem, ct), i.PrazoEntrega});
    desc += k < g.descontos.size() ? g.descontos[k] : 0;
    ipi += i.ValorIPIVenda;
    icms += i.ValorICMSVenda;
    total += i.ValorTotalItem;
  }
  p.totais = {"Descontos: R$ " + Fmt(desc, ct), "Total IPI: R$ " + Fmt(ipi, ct), "Total ICMS: R$ " + Fmt(icms, ct),
              "Total ICMS ST: R$ 0,00",          "Total Frete",                  "Total Geral: R$ " + Fmt(total, ct)};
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
  if (g.ValorFrete > 0) parte(p.cond_esq, "Valor do Frete: ", report::FormatMask("0.00", g.ValorFrete));
  if (g.tem_comp) parte(p.cond_esq, "Validade: ", g.Validade);
  if (g.tem_obs) parte(p.cond_esq, "Observações: ", g.Observacao, false);
  if (g.tem_transp && g.transportadora_nome) p.cond_dir += "Transportadora: " + *g.transportadora_nome + "\r";
  if (const std::string r = RetencoesGravadas(g, MascaraDecimais(ct), ct); !r.empty()) p.cond_dir += r + "\r";
  if (g.tem_transp) {
    parte(p.cond_dir, "Peso Bruto (Kg): ", g.PesoBruto);
    parte(p.cond_dir, "Peso Líquido (Kg): ", g.PesoLiquido);
    parte(p.cond_dir, "Frete por Conta: ", FreteInteiro(g.FreteConta));
  }
  // Without a transport text the conditions band goes away.
  if (Vazio(p.cond_dir)) p.cond_esq.clear();
  if (!C(39).empty()) p.banco = QuebraPontoVirgula(C(39));
  p.consideracoes = Consideracoes(cust);
  return p;
}

}  // namespace quinvo::sales::prints
