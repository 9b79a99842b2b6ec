/*
 * Computes the taxes and totals of one sale as a chain of steps over a single Execucao, which
 * edits the input's boxes and totals in place. CalcularNFe picks the steps from the page's
 * options: rounding and freight first, then the base and ICMS for the destination, then import,
 * resale adjustment and substitution, and last the boxes. Later steps read what earlier ones left,
 * sometimes through the two-decimal text of a box, so their order is part of the result. Success,
 * an early end and an error all leave through Fim, which copies the working state into the result.
 */
#include "sales/taxes/invoice_calculation.h"

#include <algorithm>

namespace quinvo::sales {
namespace {

using N = DecimalNumber;
const N kZero;
const N kCem = 100;

// Multiplies before dividing and does not round to cents; callers round when a total or box needs
// it.
N Pct(const N& a, const N& b) { return N::Divide(a * b, kCem); }  // a × b / 100
// Three roundings to cents, not interchangeable: Abnt for the recomputed totals and item freights
// (5,125 gives 5,12), HalfUp for the boxes shown at the end, Even for the discount shares.
N Abnt(const N& v) { return v.Rounded(2, Rounding::kAbnt); }
N HalfUp(const N& v) { return v.Rounded(2, Rounding::kHalfUp); }
N Even(const N& v) { return v.Rounded(2, Rounding::kHalfEven); }

// Text made only of spaces counts as empty too.
bool Vazio(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

// A box read leniently: 0 for text that is not a number.
N Leniente(const std::string& t) {
  auto v = N::TryParse(t);
  return v ? *v : kZero;
}

// A box read strictly: empty text is not a number either.
N Estrito(const std::string& t, const char* what) {
  if (Vazio(t)) throw ConversionError(std::string("'' não é um valor numérico válido (") + what + ")");
  return N::Parse(t, what);
}

const Question kPerguntaAliquota{"Informe a alíquota de ICMS", "Alíquota de ICMS: ", "18"};

// The state of one run. `e`, `pg` and `t` refer to the caller's input, which must outlive this
// object; `r` receives copies of them only in Fim.
struct Execucao {
  EntradaCalculoNFe& e;
  Prompter& prompter;
  ResultadoCalculoNFe r;
  PaginaCalculoNFe& pg;
  TotaisCalculoNFe& t;
  // Freight, discount and expenses as numbers. Passos1a4 reads them from the boxes; later steps
  // read F and E again, strictly.
  N F, D, E;
  std::string aliquota_icms_dialogo;  // the ICMS rate typed in the freight rate dialog

  Execucao(EntradaCalculoNFe& entrada, Prompter& p) : e(entrada), prompter(p), pg(entrada.pagina), t(entrada.totais) {}

  // TextoAliquotaICMS as a number: 18 for text that is not one.
  N Aliquota() const {
    auto v = N::TryParse(r.TextoAliquotaICMS);
    return v ? *v : N(18);
  }
  void PerguntaAliquota() { r.TextoAliquotaICMS = prompter.Ask(kPerguntaAliquota); }
  // One item with a reduction is enough for the steps that call this to keep the recomputed ICMS
  // of the whole sale.
  bool AlgumItemReduzido() const {
    return std::any_of(e.itens.begin(), e.itens.end(),
                       [](const ItemCalculoNFe& i) { return i.AliquotaICMSRedVenda > kZero; });
  }
  // Taxes each item's total alone, without freight, IPI or discount: 1000 at 18 % and 500 at 12 %
  // give 180 + 60 = 240.
  N IcmsDosItens() const {
    N v;
    for (const ItemCalculoNFe& i : e.itens) {
      prompter.ProcessMessages();
      if (i.AliquotaICMSVenda > kZero) v += Pct(i.AliquotaICMSVenda, i.ValorTotalItem);
    }
    return v;
  }
  bool CaixasFrete() const { return pg.CheckBox7 || pg.CheckBox8 || pg.CheckBox11 || pg.CheckBox14; }

  // The expenses enter the base: one rate for the whole base, or (answer
  // "0") the items' own ICMS plus the expenses taxed at the items' average
  // rate (their ICMS over their value).
  void ComDespesas() {
    if (r.TextoAliquotaICMS == "0") PerguntaAliquota();
    // Tests the text again because the question may just have changed it. Only the exact text "0"
    // selects the average rate; "0,00" is taken as a single rate of zero.
    if (r.TextoAliquotaICMS != "0") {
      t.TotalICMSVenda = Pct(Aliquota(), t.TotalBaseICMSVenda);
      return;
    }
    const N icms = IcmsDosItens();
    N base_tributada;
    for (const ItemCalculoNFe& i : e.itens) {
      prompter.ProcessMessages();
      if (i.AliquotaICMSVenda > kZero) base_tributada += i.ValorTotalItem;
    }
    // With 300 of ICMS on 2000 of taxed items, expenses of 100 add 300 × 100 / 2000 = 15. Without
    // a taxed item the divisor would be zero, so nothing is added.
    const N sobre_despesas = base_tributada > kZero ? N::Divide(icms * E, base_tributada) : kZero;
    t.TotalICMSVenda = icms + sobre_despesas;
  }

  void Passos1a4() {
    // Must come before the boxes are read, since the recomputation may write the freight box.
    if (e.recalcular) e.recalcular(e);
    for (N* v : {&t.TotalProdutosVenda, &t.TotalServicosVenda, &t.TotalBaseICMSVenda, &t.TotalICMSVenda,
                 &t.TotalIPIVenda, &t.TotalIPIBaseRedVenda, &t.TotalDescontoVenda, &t.TotalSemFaturamentoVenda,
                 &t.TotalNFVenda, &t.MaiorValorItem}) {
      *v = Abnt(*v);
    }
    for (N& v : t.OutrosTotais) v = Abnt(v);
    // Read leniently for now. Passo6 and Passos7e8 read freight and expenses again and stop on bad
    // text; an unreadable discount stays 0.
    F = Leniente(pg.Edit13);
    D = Leniente(pg.Edit15);
    E = Leniente(pg.Edit16);
    if (pg.CheckBox10) {
      // The freight joins only a credit base that already has a value.
      if (t.ValorItensCSOSN101 > kZero) t.ValorItensCSOSN101 += F;
      if (t.ValorItensCSOSN201 > kZero) t.ValorItensCSOSN201 += F;
    }
    // Cleared because later steps set them only on some paths, while Final adds the FCP in every
    // completed run.
    t.ValorBrutoFaturar = kZero;
    t.TotalBaseICMSSTVenda = kZero;
    t.TotalICMSSTVenda = kZero;
    t.TotalFCPVenda = kZero;
    // "0" stands for no rate known yet and makes the steps that test for it ask.
    r.TextoAliquotaICMS = "0";
  }

  // Sets FretePorItem: the typed freight divided by the number of items or, with CheckBox1, the
  // whole sum of the items' freights. Dividing over no items raises the division error.
  void Passo5() {
    if (!CaixasFrete()) return;
    if (!pg.CheckBox1) {
      const N frete = Estrito(pg.Edit13, "Valor do Frete");
      r.FretePorItem = N::Divide(frete, N(static_cast<int64_t>(e.itens.size())));
      return;
    }
    N soma;
    for (const ItemCalculoNFe& i : e.itens) {
      prompter.ProcessMessages();
      soma += Abnt(i.ValorFreteItem);
    }
    r.FretePorItem = soma;
    // Passo6 reads the freight from this box again, so the sum has to be written here to replace
    // what was typed.
    pg.Edit13 = soma.Format(2);
    F = soma;
  }

  void Passo6() {
    // A freight box that is not empty must hold a number, whether or not a
    // freight option is ticked: text that is not one stops the run rather
    // than leave the freight out of the totals.
    if (Vazio(pg.Edit13)) return;
    F = Estrito(pg.Edit13, "Valor do Frete");
    if (!CaixasFrete() || F <= kZero) return;
    if (!pg.CheckBox1) {
      prompter.Tell(kAvisoAliquotaFrete);
      const Prompter::Aliquotas a = prompter.AskRates(e.venda.AliquotaICMSCliente);
      r.AliquotaFreteInformada = true;
      // Kept apart from TextoAliquotaICMS, which a later question may overwrite; Passo12 needs the
      // rate typed here.
      aliquota_icms_dialogo = a.icms;
      r.ICMSFrete = Pct(Leniente(a.icms), F);
      r.IPIFrete = Pct(Leniente(a.ipi), F);
      r.TextoAliquotaICMS = a.icms;
    } else if (!e.itens.empty()) {
      // Both freight taxes come from the last item's rates and its own freight, not from F: 12 %
      // of 5,12 is 0,6144.
      const ItemCalculoNFe& ultimo = e.itens.back();
      r.ICMSFrete = Pct(Abnt(ultimo.AliquotaICMSVenda), Abnt(ultimo.ValorFreteItem));
      r.IPIFrete = Pct(Abnt(ultimo.AliquotaIPIVenda), Abnt(ultimo.ValorFreteItem));
      r.TextoAliquotaICMS = "0";
    }
    // `I` below is a reference, so the bases and the IPI box already include the freight's IPI.
    t.TotalIPIVenda += r.IPIFrete;
    N& B = t.TotalBaseICMSVenda;
    const N& I = t.TotalIPIVenda;
    if (pg.RadioButton4 && (pg.CheckBox7 || pg.CheckBox8) && B > kZero) {
      if (r.TextoAliquotaICMS == "0") PerguntaAliquota();
      if (pg.CheckBox7) B = F + B + I;
      if (pg.CheckBox8) B = B + I + r.ICMSFrete + r.IPIFrete;
      t.TotalICMSVenda = Pct(Aliquota(), B);
    }
    // Later steps read this text back, rounded to cents: an IPI of 0,512 is taken as 0,51.
    pg.Edit17 = I.Format(2);
  }

  void Passos7e8() {
    N& B = t.TotalBaseICMSVenda;
    if (D > kZero && pg.CheckBox14) {
      B = F + B + Leniente(pg.Edit14) + E + Leniente(pg.Edit17);
      t.TotalICMSVenda = Pct(Aliquota(), B);
    }
    // The expenses box likewise, whether or not the expenses enter the base.
    if (!Vazio(pg.Edit16)) {
      E = Estrito(pg.Edit16, "Despesas Acessórias");
      if (pg.CheckBox9 && E > kZero) B += E;
    }
  }

  void Passo9() {
    N& B = t.TotalBaseICMSVenda;
    N& V = t.TotalICMSVenda;
    const N& I = t.TotalIPIVenda;
    // A reduced IPI base, when there is one, enters the ICMS base in place of the full IPI.
    if (!pg.CheckBox11) B += t.TotalIPIBaseRedVenda.IsZero() ? I : t.TotalIPIBaseRedVenda;
    if (pg.CheckBox7 || pg.CheckBox11) B += F;
    if (pg.CheckBox8) B += r.ICMSFrete + r.IPIFrete;
    const bool alguma_frete = pg.CheckBox7 || pg.CheckBox8 || pg.CheckBox11;
    if (!pg.CheckBox9 && !alguma_frete) {
      if (!AlgumItemReduzido()) {
        // The discount is shared by item value, each share rounded to even
        // cents; the products box is the divisor (1 when it holds no
        // number). A box showing 0 stops the run with the division error.
        auto p = N::TryParse(pg.Edit11);
        const N divisor = p ? *p : N(1);
        V = kZero;
        for (const ItemCalculoNFe& i : e.itens) {
          prompter.ProcessMessages();
          if (i.AliquotaICMSVenda <= kZero) continue;
          const N parte = D > kZero ? Even(N::Divide(D * i.ValorTotalItem, divisor)) : kZero;
          // The IPI is part of each item's taxed value here: 1000 with 50 of IPI at 18 % gives
          // 189.
          V += Pct(i.AliquotaICMSVenda, i.ValorTotalItem - parte + i.ValorIPIVenda);
        }
      }
    } else if (!pg.CheckBox9) {
      if (pg.CheckBox1) {
        V = kZero;
        for (const ItemCalculoNFe& i : e.itens) {
          prompter.ProcessMessages();
          V += Pct(i.AliquotaICMSVenda, i.ValorTotalItem + i.ValorFreteItem);
        }
      } else {
        // Asks even if the freight dialog already gave a rate; the new answer replaces it.
        PerguntaAliquota();
        V = Pct(Aliquota(), B);
      }
    } else {
      ComDespesas();
    }
    // The discount lowers only the invoice total, not the gross value. Substitution tax and FCP
    // are not in yet; Passo14 and Final bring them in.
    const N bruto = F + t.TotalProdutosVenda + t.TotalServicosVenda + I + E;
    t.TotalNFVenda = bruto - D;
    t.ValorBrutoFaturar = bruto;
  }

  // The resale counterpart of Passo9: the IPI enters neither the items' ICMS nor these totals.
  // With RadioButton4, Passo12 then rewrites both totals with the IPI included.
  void Passo10() {
    N& V = t.TotalICMSVenda;
    if (!pg.CheckBox9) {
      if (!(pg.CheckBox7 || pg.CheckBox8 || pg.CheckBox11)) {
        if (!AlgumItemReduzido()) V = IcmsDosItens();
      } else {
        V = Pct(Aliquota(), t.TotalBaseICMSVenda);
      }
    } else {
      ComDespesas();
    }
    const N bruto = F + t.TotalProdutosVenda + t.TotalServicosVenda + E;
    t.TotalNFVenda = bruto - D;
    t.ValorBrutoFaturar = bruto;
  }

  void Passo11() {
    // The ICMS and expenses boxes are emptied before the rate is asked: an
    // unreadable rate leaves them so.
    pg.Edit7 = pg.Edit8 = pg.Edit16 = "0,00";
    ImportOptions o = e.opcoes_importacao;
    // The run's rounded totals replace whatever the caller put in these two options.
    o.TotalProdutosVenda = t.TotalProdutosVenda;
    o.TotalServicosVenda = t.TotalServicosVenda;
    ImportResult ir = CalcularImportacao(e.itens_importacao, o, prompter);
    t.TotalBaseICMSVenda = ir.TotalBaseICMSVenda;
    t.TotalICMSVenda = ir.TotalICMSVenda;
    t.TotalIPIVenda = ir.TotalIPIVenda;
    t.TotalNFVenda = ir.TotalNFVenda;
    t.ValorBrutoFaturar = ir.ValorBrutoFaturar;
    r.TextoAliquotaICMS = ir.TextoAliquotaICMS;
    pg.Edit7 = ir.Edit7;
    pg.Edit8 = ir.Edit8;
    pg.Edit11 = ir.Edit11;
    pg.Edit16 = ir.Edit16;
    // Moved last, after its fields are copied. If the calculation throws, `importacao` stays
    // empty.
    r.importacao = std::move(ir);
  }

  void Passo12() {
    N& B = t.TotalBaseICMSVenda;
    const N& I = t.TotalIPIVenda;
    if (pg.CheckBox7 || pg.CheckBox8) {
      // Takes out the IPI as the box shows it: 1105 − 5 = 1100, which at the dialog's 12 % gives
      // 132. With CheckBox1 there was no dialog, so the ICMS already computed stays.
      B = B - Leniente(pg.Edit17) - t.TotalDescontoVenda;
      if (!pg.CheckBox1) t.TotalICMSVenda = Pct(Leniente(aliquota_icms_dialogo), B);
    }
    const N bruto = F + t.TotalProdutosVenda + t.TotalServicosVenda + I + E;
    t.ValorBrutoFaturar = bruto - t.TotalSemFaturamentoVenda;
    t.TotalNFVenda = bruto - D;
  }

  // False when the sub-calculation ended the run.
  bool Passo14() {
    // Works on a copy of the options, filled with the values the earlier steps left.
    OpcoesST o = e.opcoes_st;
    o.FretePorItem = r.FretePorItem;
    o.Frete = F;
    o.Desconto = D;
    o.TextoDesconto = pg.Edit15;
    o.Despesas = E;
    o.Edit7 = Leniente(pg.Edit7);
    o.Edit8 = Leniente(pg.Edit8);
    o.Edit17 = Leniente(pg.Edit17);
    o.TotalProdutosVenda = t.TotalProdutosVenda;
    o.TotalServicosVenda = t.TotalServicosVenda;
    o.TotalDescontoVenda = t.TotalDescontoVenda;
    o.TotalICMSVenda = t.TotalICMSVenda;
    o.TotalIPIVenda = t.TotalIPIVenda;
    ResultadoST st = pg.RadioButton5 ? CalcularST(e.linhas_st, e.itens_st, o, prompter)
                                     : CalcularIVAAjustado(e.itens_st, o, prompter);
    // The substitution hands back its error instead of throwing it. The partial result is stored
    // first, so the caller still gets it once CalcularNFe catches the exception.
    if (st.erro) {
      r.st = std::move(st);
      std::rethrow_exception(r.st->erro);
    }
    const bool concluido = st.concluido;
    // When the substitution ends early, the totals keep their earlier values and only `st` records
    // what happened.
    if (concluido) {
      t.TotalBaseICMSSTVenda = st.TotalBaseICMSSTVenda;
      t.TotalICMSSTVenda = st.TotalICMSSTVenda;
      t.TotalFCPVenda = st.TotalFCPVenda;
      t.TotalNFVenda = st.TotalNFVenda;
      t.ValorBrutoFaturar = st.ValorBrutoFaturar;
      if (st.ZerarICMSNota) {
        t.TotalBaseICMSVenda = kZero;
        t.TotalICMSVenda = kZero;
      }
    }
    r.st = std::move(st);
    return concluido;
  }

  void Final() {
    N& B = t.TotalBaseICMSVenda;
    N& V = t.TotalICMSVenda;
    if (pg.CheckBox5) {
      B = kZero;
      V = kZero;
    }
    if (pg.RadioButton6) {
      pg.Edit7 = "0,00";
      pg.Edit8 = "0,00";
      B = kZero;
      V = kZero;
    } else if (V > kZero) {
      pg.Edit7 = HalfUp(B).Format(2);
      pg.Edit8 = HalfUp(V).Format(2);
    } else {
      pg.Edit7 = "0,00";
      pg.Edit8 = "0,00";
    }
    if (e.venda.DesonerarICMS == "S") {
      // Rebuilt from the boxes, without freight: 1000 + 100 of IPI − 20 = 1080. It has to run
      // before Edit11 and Edit17 are rewritten below.
      t.TotalNFVenda = Leniente(pg.Edit11) + E + Leniente(pg.Edit17) + t.TotalServicosVenda - D;
    }
    // An import keeps the box Passo11 wrote, which includes the duty.
    if (!e.venda.Importacao) pg.Edit11 = HalfUp(t.TotalProdutosVenda).Format(2);
    // Added after the last assignment to either total; earlier, the relief total above would drop
    // it.
    t.ValorBrutoFaturar += t.TotalFCPVenda;
    t.TotalNFVenda += t.TotalFCPVenda;
    pg.Edit17 = t.TotalIPIVenda.Format(2);
    pg.Edit18 = t.TotalFCPVenda.Format(2);
    pg.Edit19 = t.TotalNFVenda.Format(2);
  }

  // Also used after an error, so the result holds the boxes, totals and rows as far as they were
  // written. It moves `r` out and must be the last call on the object.
  ResultadoCalculoNFe Fim(bool concluido) {
    r.concluido = concluido;
    r.pagina = pg;
    r.totais = t;
    r.itens = e.itens;
    r.linhas_st = e.linhas_st;
    r.itens_st = e.itens_st;
    r.itens_importacao = e.itens_importacao;
    return std::move(r);
  }
};

}  // namespace

// `entrada` is taken by value, so the steps change this copy and the caller's input stays as it
// was.
ResultadoCalculoNFe CalcularNFe(EntradaCalculoNFe entrada, Prompter& prompter) {
  Execucao x(entrada, prompter);
  const PaginaCalculoNFe& pg = entrada.pagina;
  try {
    x.Passos1a4();
    x.Passo5();
    x.Passo6();
    x.Passos7e8();
    // CheckBox14 has its own base in Passos7e8, so the destination steps are skipped.
    if (!pg.CheckBox14 && (pg.RadioButton1 || pg.RadioButton7)) x.Passo9();
    if (!pg.CheckBox14 && (pg.RadioButton4 || pg.RadioButton8)) x.Passo10();
    // Runs after the destination steps so that the import totals replace theirs.
    if (entrada.venda.Importacao) x.Passo11();
    if (entrada.venda.Exportacao || pg.RadioButton4) x.Passo12();
    // An early end skips Final, which leaves the total boxes as the page had them.
    if ((pg.RadioButton5 || pg.RadioButton6) && !x.Passo14()) return x.Fim(false);
    x.Final();
  } catch (...) {
    x.r.erro = std::current_exception();
    return x.Fim(false);
  }
  return x.Fim(true);
}

}  // namespace quinvo::sales
