#include "sales/taxes/substitution.h"

#include <algorithm>

#include "sales/taxes/tax_codes.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;
const N kZero;
const N kUm = 1;
const N kCem = 100;

N Pct(const N& a, const N& b) { return N::Divide(a * b, kCem); }  // a × b / 100
N Div(const N& a, const N& b) { return N::Divide(a, b); }
N Abnt(const N& v) { return v.Rounded(2, Rounding::kAbnt); }
N HalfUp(const N& v) { return v.Rounded(2, Rounding::kHalfUp); }

bool Vazio(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Grid cells are read strictly.
N Celula(const std::string& text, const char* what) {
  if (Vazio(text)) throw ConversionError(std::string("'' não é um valor numérico válido (") + what + ")");
  return N::Parse(text, what);
}

struct Contexto {
  const OpcoesST& o;
  Prompter& prompter;
  std::string margem_digitada;  // the last margin typed for mode -3
  const LinhaST* ultima_calculada = nullptr;
  // A complement's ST base: the last row's base, the expenses share added
  // once more for each item.
  N despesas_complemento;
};

// Mode -3 of the rate difference: base from the typed margin.
void LinhaMargemDigitada(LinhaST& l, const N& f, Contexto& c, bool perguntar) {
  if (perguntar) c.margem_digitada = c.prompter.Ask({"Alíquota de IVA", "% IVA: ", ""});
  auto m = N::TryParse(c.margem_digitada);
  const N margem = m ? *m : kUm;
  const N base = (l.TotalProdutos + f - c.o.TotalDescontoVenda + l.TotalIPI) * (kUm + Div(margem, kCem));
  l.BaseCalcICMSSB = base;
  l.TotalICMSSB = Pct(base, l.AliquotaICMSVenda) - Pct(l.TotalProdutos, l.AliquotaICMSOrigem);
}

// Mode -2: the company's Simples Nacional credit in place of the own ICMS.
std::optional<std::pair<N, N>> CreditoSN(const N& p, const N& origem, const OpcoesST& o) {
  auto credito = N::TryParse(o.AliquotaCredSN);
  if (!credito || credito->IsZero()) return std::nullopt;
  const N g = Div(p - Pct(p, *credito), kUm - Div(origem, kCem));
  return std::make_pair(g, Pct(g, origem) - Pct(*credito, p));
}

// The row pass; false when a message ended the run.
bool CalcularLinha(LinhaST& l, size_t numero_linhas, Contexto& c, ResultadoST& r) {
  const OpcoesST& o = c.o;
  const N& f = o.FretePorItem;
  const N& v = l.AliquotaICMSVenda;
  const N& origem = l.AliquotaICMSOrigem;
  if (o.NotaInteira) {
    const N iva = Celula(l.IVA, "IVA");
    const N base = o.Edit7 * (kUm + Div(iva, kCem));
    const N st = Pct(origem, base) - o.Edit8;
    l.BaseCalcICMSSB = st > kZero ? base : kZero;
    l.TotalICMSSB = st > kZero ? st : kZero;
    c.ultima_calculada = &l;
    return true;
  }
  if (Vazio(l.IVA)) return true;
  auto lembra = [&] {
    auto memoria =
        std::find_if(r.ivas.begin(), r.ivas.end(), [&](const MemoriaTaxa& m) { return m.NCM == l.NCM; });
    if (memoria == r.ivas.end()) {
      r.ivas.push_back({l.NCM, l.IVA});
    } else {
      memoria->Aliquota = l.IVA;
    }
  };
  // A row whose "% ICMS Origem" was cleared keeps its results; its IVA is
  // still remembered.
  if (l.OrigemVazia) {
    lembra();
    return true;
  }
  const N iva = Celula(l.IVA, "IVA");
  const N& p = l.TotalProdutos;
  auto grava = [&](const N& base, const N& st) {
    l.BaseCalcICMSSB = st > kZero ? base : kZero;
    l.TotalICMSSB = st > kZero ? st : kZero;
  };
  if (l.ReducaoICMS.IsZero()) {
    switch (o.modo) {
      case ModoST::kOrdinaria: {
        l.TotalICMS = Pct(p + f - o.Desconto, v);
        const N e = o.IncluirDespesas ? Div(o.Despesas, N(static_cast<int64_t>(numero_linhas))) : kZero;
        const N q = p + f - o.TotalDescontoVenda + l.TotalIPI;
        const N base = q + Pct(iva, q + e);
        N st = Pct(origem, base);
        if (l.TotalICMS > kZero) st = (st - l.TotalICMS).Abs();
        grava(base, st);
        break;
      }
      case ModoST::kDiferencialAliquota:
        if (iva == kZero) {
          l.BaseCalcICMSSB = p + f - o.Desconto;
          l.TotalICMSSB = Pct(l.BaseCalcICMSSB, (origem - v).Abs());
        } else if (iva == N(-1)) {
          const N g = Div(p - Pct(p, v), kUm - Div(origem, kCem));
          l.BaseCalcICMSSB = g;
          l.TotalICMSSB = Pct(g, origem) - Pct(p, v);
        } else if (iva == N(-2)) {
          auto g = CreditoSN(p, origem, o);
          if (!g) {
            c.prompter.Tell(kCredSNAusente);
            return false;
          }
          l.BaseCalcICMSSB = g->first;
          l.TotalICMSSB = g->second;
        } else if (iva == N(-3)) {
          LinhaMargemDigitada(l, f, c, true);
        } else {
          break;  // a positive margin is not a mode of this option
        }
        l.IVA = iva.ToString();
        break;
      case ModoST::kDifalBaseDupla:
        if (iva == N(-4)) {
          const N b = p + f - o.TotalDescontoVenda + l.TotalIPI;
          const N t = Pct(b, origem);
          l.BaseCalcICMSSB = Abnt(b);
          l.TotalICMSSB = Abnt(Pct(Div(b - t, Div(kCem - v, kCem)), v) - t);
          l.IVA = "-4";
        }
        break;
      case ModoST::kOutroEstadoRevenda:
      case ModoST::kEstimativaSimplificada:
        break;
    }
  } else if (o.modo != ModoST::kOutroEstadoRevenda) {
    N b;
    if (o.Complemento) {
      // An empty answer is no IPI; any other is read as a number.
      const std::string ipi = c.prompter.Ask({"Valor do IPI", "R$ do IPI:", ""});
      b = p - o.TotalDescontoVenda + (Vazio(ipi) ? kZero : N::Parse(ipi, "R$ do IPI"));
    } else {
      b = p - o.TotalDescontoVenda + l.TotalIPI;
    }
    b = Pct(l.ReducaoICMS, b);
    const N base = b * (kUm + Div(iva, kCem));
    grava(base, Pct(origem, base));
  } else {
    const N g = p * (kUm + Div(iva, kCem));
    l.BaseCalcICMSSB = g - Pct(l.ReducaoICMS, g);
    l.TotalICMSSB = Pct(origem, l.BaseCalcICMSSB) - o.TotalICMSVenda;
  }
  c.ultima_calculada = &l;
  lembra();
  return true;
}

// The item pass; false when a message ended the run.
bool CalcularItem(ItemST& it, LinhaST& l, size_t numero_itens, N soma_itens, Contexto& c) {
  const OpcoesST& o = c.o;
  const N& f = o.FretePorItem;
  const N& t = it.ValorTotalItem;
  const N& i = it.ValorIPIVenda;
  const N& v = l.AliquotaICMSVenda;
  const N& origem = l.AliquotaICMSOrigem;
  const N e_item = o.IncluirDespesas ? Div(o.Despesas, N(static_cast<int64_t>(numero_itens))) : kZero;

  if (o.modo == ModoST::kDifalBaseDupla && !Vazio(l.IVA) && Celula(l.IVA, "IVA") == N(-4)) {
    const N lo = Pct(t, origem);
    it.BaseICMSST = Abnt(t);
    it.ValorICMSST = Abnt(Pct(Div(t - lo, Div(kCem - v, kCem)), v) - lo);
    return true;
  }
  if (o.modo == ModoST::kDiferencialAliquota) {
    const N iva = Celula(l.IVA, "IVA");
    if (iva == kZero) {
      it.AliquotaICMSST = origem;
      if (o.Complemento) {
        // The discount box is read strictly here: text that is no number
        // stops the run.
        const N d = Celula(o.TextoDesconto, "Desconto");
        const N base = d > kZero ? soma_itens - Div(d * t, soma_itens) : soma_itens;
        it.BaseICMSST = base.Rounded(2, Rounding::kHalfEven);
      } else {
        it.BaseICMSST = t + f - o.Desconto;
      }
      it.ValorICMSST = Pct(it.BaseICMSST, (origem - v).Abs());
    } else if (iva == N(-1)) {
      const N g = Div(t - Pct(t, v), kUm - Div(origem, kCem));
      it.AliquotaICMSST = origem;
      it.BaseICMSST = g;
      it.ValorICMSST = Pct(g, origem) - Pct(t, v);
    } else if (iva == N(-2)) {
      auto g = CreditoSN(l.TotalProdutos, origem, o);
      if (!g) {
        c.prompter.Tell(kCredSNAusente);
        return false;
      }
      it.AliquotaICMSST = origem;
      it.BaseICMSST = g->first;
      it.ValorICMSST = g->second;
    } else if (iva == N(-3)) {
      LinhaMargemDigitada(l, f, c, false);
    }
    return true;
  }
  if (o.modo == ModoST::kOutroEstadoRevenda) {
    const N g = t * (kUm + Div(Celula(l.IVA, "IVA"), kCem));
    it.BaseICMSST = g - Pct(l.ReducaoICMS, g);
    it.AliquotaICMSST = origem;
    it.ValorICMSST = Pct(origem, it.BaseICMSST) - it.ValorICMSVenda;
    return true;
  }
  // Ordinary ST (and the double base for any IVA but -4).
  const N iva = Vazio(l.IVA) ? kZero : Celula(l.IVA, "IVA");
  if (iva <= kZero) {
    it.BaseICMSST = kZero;
    it.ValorICMSST = kZero;
    return true;
  }
  if (o.NotaInteira) {
    const N s = Div(it.Quantidade * it.ValorUnitItem, o.TotalProdutosVenda);
    const N base = o.TotalProdutosVenda + f - o.Desconto * s;
    it.ValorICMSVenda = Pct(v, base);
    it.AliquotaICMSST = v;
    it.BaseICMSST = base * (kUm + Div(iva, kCem));
    it.ValorICMSST = Pct(origem, it.BaseICMSST) - it.ValorICMSVenda;
    return true;
  }
  it.AliquotaICMSST = origem;
  if (o.Complemento) {
    const LinhaST* ultima = c.ultima_calculada ? c.ultima_calculada : &l;
    c.despesas_complemento += e_item;
    it.BaseICMSST = ultima->BaseCalcICMSSB + c.despesas_complemento;
    it.ValorICMSST = ultima->TotalICMSSB;
  } else if (it.AliquotaICMSRedVenda > kZero) {
    const N x = Pct(l.ReducaoICMS, t + i) + e_item;
    it.BaseICMSST = x + Pct(iva, x);
    it.ValorICMSST = Pct(origem, it.BaseICMSST) - it.ValorICMSRedVenda;
  } else if (l.ReducaoICMS.IsZero()) {
    const N q = t + f + i;
    it.BaseICMSST = Pct(iva, q + e_item) + q;
    it.ValorICMSST = Pct(origem, it.BaseICMSST) - Pct(v, t + f);
  } else {
    const N x = Pct(l.ReducaoICMS, t + i) * (kUm + Div(iva, kCem)) + e_item;
    it.BaseICMSST = x;
    it.ValorICMSST = Pct(origem, x) - it.ValorICMSVenda;
  }
  return true;
}

void TotalDaNota(const OpcoesST& o, ResultadoST& r) {
  r.TotalNFVenda = HalfUp(o.TotalProdutosVenda) + HalfUp(r.TotalICMSSTVenda) + HalfUp(o.TotalIPIVenda) +
                   HalfUp(o.Frete) + o.TotalServicosVenda + HalfUp(o.Despesas) - HalfUp(o.Desconto);
  r.ValorBrutoFaturar = HalfUp(o.Desconto) + r.TotalNFVenda;
}

}  // namespace

namespace {

void ExecutaST(std::vector<LinhaST>& linhas, std::vector<ItemST>& itens, const OpcoesST& opcoes,
                Prompter& prompter, ResultadoST& r) {
  Contexto c{opcoes, prompter, {}, nullptr, {}};
  LinhaST* cursor = opcoes.LinhaCursor < linhas.size() ? &linhas[opcoes.LinhaCursor] : nullptr;
  const size_t contados =
      std::count_if(itens.begin(), itens.end(), [](const ItemST& it) { return CarregaST(it.CodSitTrib, false); });
  const bool estimativa = opcoes.modo == ModoST::kEstimativaSimplificada;

  if (estimativa && cursor) {
    // Read leniently: a rate of 0 (or no number) divides by zero at the
    // first item.
    auto lida = N::TryParse(prompter.Ask({"ICMS da Unidade Federada", "ICMS Interna: ", ""}));
    const N interna = lida ? *lida : kZero;
    for (ItemST& it : itens) {
      prompter.ProcessMessages();
      const N liquido = it.ValorTotalItem - it.AliquotaDescVenda;
      const N st = Pct(cursor->AliquotaICMSOrigem, liquido + it.ValorIPIVenda);
      const N proprio = Pct(cursor->AliquotaICMSVenda, liquido);
      it.AliquotaICMSST = cursor->AliquotaICMSVenda;
      it.BaseICMSST = Div(st + proprio, interna) * kCem;
      it.ValorICMSST = st;
    }
  }

  if (!estimativa && contados > 0) {
    for (LinhaST& l : linhas) {
      prompter.ProcessMessages();
      if (!CalcularLinha(l, linhas.size(), c, r)) return;
    }
    std::vector<ItemST*> ordem;
    for (ItemST& it : itens) ordem.push_back(&it);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const ItemST* a, const ItemST* b) { return a->NumeroLanc < b->NumeroLanc; });
    N soma_itens;
    for (const ItemST& it : itens) soma_itens += it.ValorTotalItem;
    for (ItemST* it : ordem) {
      prompter.ProcessMessages();
      if (!CarregaST(it->CodSitTrib, false)) continue;
      auto linha = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaST& l) { return l.NCM == it->NCM; });
      LinhaST* l = linha != linhas.end() ? &*linha : cursor;
      if (!l) continue;
      if (!CalcularItem(*it, *l, itens.size(), soma_itens, c)) return;
    }
  }

  for (const ItemST& it : itens) {
    prompter.ProcessMessages();
    if (Vazio(it.NCM)) continue;
    auto m = std::find_if(r.ipis.begin(), r.ipis.end(), [&](const MemoriaTaxa& x) { return x.NCM == it.NCM; });
    if (m == r.ipis.end()) {
      r.ipis.push_back({it.NCM, it.AliquotaIPIVenda.ToString()});
    } else {
      m->Aliquota = it.AliquotaIPIVenda.ToString();
    }
  }

  if (estimativa) {
    for (const ItemST& it : itens) {
      prompter.ProcessMessages();
      r.TotalBaseICMSSTVenda += it.BaseICMSST;
      r.TotalICMSSTVenda += it.ValorICMSST;
    }
    r.Edit9 = HalfUp(r.TotalBaseICMSSTVenda).Format(3);
    r.Edit10 = HalfUp(r.TotalICMSSTVenda).Format(3);
    if (opcoes.Complemento) {
      r.ZerarICMSNota = true;
      r.TotalNFVenda = HalfUp(N::Parse(r.Edit10)) + opcoes.TotalServicosVenda + HalfUp(opcoes.Edit17);
      r.ValorBrutoFaturar = r.TotalNFVenda;
    } else {
      TotalDaNota(opcoes, r);
    }
  } else {
    if (opcoes.modo == ModoST::kDiferencialAliquota) {
      for (const LinhaST& l : linhas) {
        prompter.ProcessMessages();
        r.TotalBaseICMSSTVenda += l.BaseCalcICMSSB;
        r.TotalICMSSTVenda += l.TotalICMSSB;
      }
    } else {
      for (const ItemST& it : itens) {
        prompter.ProcessMessages();
        r.TotalBaseICMSSTVenda += it.BaseICMSST;
        r.TotalICMSSTVenda += it.ValorICMSST;
        r.TotalFCPVenda +=
            Pct(it.AliquotaFCP, it.BaseICMSST > kZero ? it.BaseICMSST : it.ValorTotalItem);
      }
    }
    r.Edit9 = r.TotalBaseICMSSTVenda.Format(2);
    r.Edit10 = r.TotalICMSSTVenda.Format(2);
    r.ZerarICMSNota = opcoes.Complemento;
    TotalDaNota(opcoes, r);
  }
  r.concluido = true;
}

}  // namespace

ResultadoST CalcularST(std::vector<LinhaST>& linhas, std::vector<ItemST>& itens, const OpcoesST& opcoes,
                       Prompter& prompter) {
  ResultadoST r;
  try {
    ExecutaST(linhas, itens, opcoes, prompter, r);
  } catch (...) {
    r.concluido = false;
    r.erro = std::current_exception();
  }
  return r;
}

ResultadoST CalcularIVAAjustado(std::vector<ItemST>& itens, const OpcoesST& opcoes, Prompter& prompter) {
  ResultadoST r;
  const std::string texto = prompter.Ask({"Informe o % diferete de ICMS entre UF", "Percentual do ICMS: ", ""});
  const N p = Celula(texto, "Percentual do ICMS");
  const N produtos = HalfUp(opcoes.TotalProdutosVenda);
  r.Edit9 = produtos.Format(2);
  r.Edit10 = HalfUp(Pct(p, opcoes.TotalProdutosVenda)).Format(2);
  r.TotalNFVenda = produtos + N::Parse(r.Edit10) + HalfUp(opcoes.TotalIPIVenda) + HalfUp(opcoes.Frete) +
                   opcoes.TotalServicosVenda + HalfUp(opcoes.Despesas) - HalfUp(opcoes.Desconto);
  r.ValorBrutoFaturar = HalfUp(opcoes.Desconto) + r.TotalNFVenda;
  for (ItemST& it : itens) {
    prompter.ProcessMessages();
    it.AliquotaICMSST = p;
    it.BaseICMSST = it.ValorTotalItem;
    it.ValorICMSST = Pct(p, it.ValorTotalItem);
    r.TotalBaseICMSSTVenda += it.BaseICMSST;
    r.TotalICMSSTVenda += it.ValorICMSST;
  }
  r.concluido = true;
  return r;
}

}  // namespace quinvo::sales
