#include "products/data/reajuste_precos.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "products/data/sql_steps.h"
#include "products/price_rules.h"

namespace quinvo::products {

namespace {

using text::Trim;

// An empty box means the stored value; anything typed, blanks included, is a
// typed value (blanks being no number, they count as 0).
bool Digitado(const std::string& s) { return !s.empty(); }
// A typed text that is not a number counts as 0.
double Leniente(const std::string& s) { return convert::TryParseFloat(Trim(s)).value_or(0); }

std::optional<double> Valor(const db::Query& q, const char* campo) {
  if (q.IsEmpty() || q.FieldByName(campo)->IsNull()) return q.IsEmpty() ? std::nullopt : std::optional<double>(0);
  return q.FieldByName(campo)->AsFloat();
}

std::optional<double> PrecoVenda(const std::string& uso_texto, double c, const std::string& markup_digitado,
                                 const std::optional<double>& markup_guardado, const std::string& iva_digitado,
                                 const std::optional<double>& iva_guardado) {
  const UsoIVA uso = UsoIVADaConfiguracao(uso_texto);
  std::optional<double> m;
  double v = 0;
  switch (uso) {
    case UsoIVA::kNao:
      m = Digitado(markup_digitado) ? std::optional<double>(Leniente(markup_digitado)) : markup_guardado;
      break;
    case UsoIVA::kSobreMarkup:
    case UsoIVA::kSobrePrecoCompra:
      if (Digitado(markup_digitado) && Digitado(iva_digitado)) {
        m = uso == UsoIVA::kSobreMarkup ? convert::ParseFloat(Trim(markup_digitado)) : Leniente(markup_digitado);
        v = Leniente(iva_digitado);
      } else {
        m = markup_guardado;
        v = iva_guardado.value_or(0);
      }
      break;
    case UsoIVA::kOutro:
      return std::nullopt;
  }
  if (!m) return std::nullopt;
  // Without the IVA a negative markup lowers the price; with it a negative
  // markup counts as none.
  const double markup = uso == UsoIVA::kNao ? *m : std::max(*m, 0.0);
  if (uso == UsoIVA::kSobrePrecoCompra) {
    // The IVA on the marked-up price (or on the cost without a markup), each
    // a sum: stored unrounded, the price is the one these sums give.
    if (markup > 0) {
      const double c1 = c + c * markup / 100;
      return c1 + c1 * v / 100;
    }
    return c + c * v / 100;
  }
  return PrecoVendaDoMarkup(uso, c, markup, v);
}

}  // namespace

PrecosReajustados CalculaReajuste(const ValoresGuardados& g, const PercentuaisReajuste& p,
                                  const std::string& uso_atacado, const std::string& uso_varejo) {
  auto taxa = [](const std::string& digitado, const std::optional<double>& guardado) {
    return Digitado(digitado) ? Leniente(digitado) : guardado.value_or(0);
  };
  PrecosReajustados r;
  r.compra = PrecoCompraDoBruto(g.bruto, taxa(p.desconto, g.desconto), taxa(p.ipi, g.ipi), taxa(p.outros, g.outros));
  r.atacado = PrecoVenda(uso_atacado, r.compra, p.atacado, g.markup_atacado, p.iva, g.iva);
  r.varejo = PrecoVenda(uso_varejo, r.compra, p.varejo, g.markup_varejo, p.iva, g.iva);
  return r;
}

int AplicaReajuste(db::Connection& c, const std::vector<ProdutoReajuste>& produtos, const PercentuaisReajuste& p) {
  auto cfg = sql::Abre(c, "SELECT UsarIVAAtacado, UsarIVAVarejo FROM Customizacao", {});
  const std::string uso_at = cfg->IsEmpty() ? "" : Trim(cfg->Fields(0)->AsString());
  const std::string uso_va = cfg->IsEmpty() ? "" : Trim(cfg->Fields(1)->AsString());
  const bool compras = Digitado(p.icms_compra) && Digitado(p.ipi_compra) && Digitado(p.iva_compra);
  int feitos = 0;
  for (const ProdutoReajuste& pr : produtos) {
    QCoreApplication::processEvents();
    c.StartTransaction();
    try {
      auto prod = sql::Abre(c, "SELECT * FROM CadProdutos WHERE CodGrupo = :Par0 and CodProduto = :Par1",
                            {pr.grupo, pr.produto});
      if (prod->IsEmpty()) {
        c.Rollback();
        continue;
      }
      auto comp = sql::Abre(c, "SELECT * FROM CadProdutosComp WHERE CodGrupo = :Par0 and CodProduto = :Par1",
                            {pr.grupo, pr.produto});
      auto fisc = sql::Abre(c, "SELECT * FROM CadProdutosFiscal WHERE CodGrupo = :Par0 and CodProduto = :Par1",
                            {pr.grupo, pr.produto});
      ValoresGuardados g;
      g.bruto = prod->FieldByName("ValorBrutoUnit")->IsNull() ? 0 : prod->FieldByName("ValorBrutoUnit")->AsFloat();
      g.desconto = Valor(*comp, "AliquotaDescReaj");
      g.ipi = Valor(*comp, "AliquotaIPIReaj");
      g.outros = Valor(*comp, "AliquotaOAcresReaj");
      g.markup_atacado = Valor(*comp, "MarkupAtacado");
      g.markup_varejo = Valor(*comp, "MarkupVarejo");
      g.iva = Valor(*fisc, "AliquotaIVAVenda");
      const PrecosReajustados r = CalculaReajuste(g, p, uso_at, uso_va);
      // A price without a value keeps the one it had.
      auto velho = [&](const char* campo) { return prod->FieldByName(campo)->AsVariant(); };
      sql::Executa(c,
                   "UPDATE CadProdutos SET PrecoCompra = :Par0, PrecoAtacado = :Par1, PrecoVarejo = :Par2 WHERE "
                   "CodGrupo = :Par3 and CodProduto = :Par4",
                   {r.compra, r.atacado ? db::Value(*r.atacado) : velho("PrecoAtacado"),
                    r.varejo ? db::Value(*r.varejo) : velho("PrecoVarejo"), pr.grupo, pr.produto});
      if (comp->IsEmpty())
        sql::Executa(c, "INSERT INTO CadProdutosComp (CodGrupo, CodProduto) VALUES (:Par0, :Par1)",
                     {pr.grupo, pr.produto});
      const std::pair<const std::string*, const char*> taxas[] = {{&p.desconto, "AliquotaDescReaj"},
                                                                  {&p.ipi, "AliquotaIPIReaj"},
                                                                  {&p.outros, "AliquotaOAcresReaj"},
                                                                  {&p.atacado, "MarkupAtacado"},
                                                                  {&p.varejo, "MarkupVarejo"}};
      for (auto [texto, coluna] : taxas)
        if (Digitado(*texto))
          sql::Executa(c, std::string("UPDATE CadProdutosComp SET ") + coluna +
                              " = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2",
                       {Leniente(*texto), pr.grupo, pr.produto});
      // The ICMS retained on purchase, from the typed purchase rates.
      auto retido = [&](bool dentro) {
        const double ic = compras ? Leniente(p.icms_compra) : 0, ip = compras ? Leniente(p.ipi_compra) : 0,
                     iv = compras ? Leniente(p.iva_compra) : 0;
        // The IPI value, then the substitution base as cost + IPI + the IVA
        // share, summed in that order; kept as the four-decimal text shows
        // it: halves away from zero.
        const double ipi = r.compra * ip / 100;
        const double base = r.compra + ipi + iv * (r.compra + ipi) / 100;
        return number::RoundHalfAway(dentro ? ic * base / 100 - r.compra * ic / 100 : ic * (base + r.compra + ipi) / 100,
                                     4);
      };
      auto grava_compras = [&] {
        const std::pair<const std::string*, const char*> cols[] = {
            {&p.icms_compra, "AliquotaICMSComp"}, {&p.ipi_compra, "AliquotaIPIComp"}, {&p.iva_compra, "AliquotaIVAComp"}};
        for (auto [texto, coluna] : cols)
          if (Digitado(*texto))
            sql::Executa(c, std::string("UPDATE CadProdutosFiscal SET ") + coluna +
                                " = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2",
                         {Leniente(*texto), pr.grupo, pr.produto});
      };
      auto grava_retido = [&] {
        if (p.aquisicao == PercentuaisReajuste::Aquisicao::Nenhuma) return;
        const bool dentro = p.aquisicao == PercentuaisReajuste::Aquisicao::Dentro;
        sql::Executa(c,
                     "UPDATE CadProdutosFiscal SET ValorICMSRetAntComp = :Par0, Aquisicao = :Par1 WHERE CodGrupo = "
                     ":Par2 and CodProduto = :Par3",
                     {retido(dentro), dentro ? "D" : "F", pr.grupo, pr.produto});
      };
      if (fisc->IsEmpty()) {
        sql::Executa(c, "INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto) VALUES (:Par0, :Par1)",
                     {pr.grupo, pr.produto});
        grava_retido();
        grava_compras();
      } else {
        if (Digitado(p.iva))
          sql::Executa(c, "UPDATE CadProdutosFiscal SET AliquotaIVAVenda = :Par0 WHERE CodGrupo = :Par1 and "
                          "CodProduto = :Par2",
                       {Leniente(p.iva), pr.grupo, pr.produto});
        // Goods under substitution with the three purchase rates and a place of purchase chosen; otherwise
        // the row keeps its purchase values.
        if (SituacaoSubstituida(Trim(fisc->FieldByName("CodSitTrib")->AsString())) && compras &&
            p.aquisicao != PercentuaisReajuste::Aquisicao::Nenhuma) {
          grava_retido();
          grava_compras();
        }
      }
      c.Commit();
      ++feitos;
    } catch (...) {
      if (c.InTransaction()) c.Rollback();
      throw;
    }
  }
  return feitos;
}

}  // namespace quinvo::products
