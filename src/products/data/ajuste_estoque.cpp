/*
 * Adds to or subtracts from the stock of one product, and on request of the products linked to it,
 * and records a movement line for each product changed. The checks, the stock updates and the
 * lines share one transaction: a refusal rolls it back and returns its reason, and an exception
 * rolls it back and goes on to the caller. Each update returns the row as it stands afterwards,
 * and these rows are then used to find the header and write the line, so the recorded stock is the
 * one the database computed.
 */
#include "products/data/ajuste_estoque.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

namespace {

using text::Trim;

// The product's row after the stock change (the stored quantity plus
// `delta`), or nothing when the product is not there.
struct Linha {
  std::string grupo, produto, descricao;
  double qtde = 0, bruto = 0, compra = 0;
};

std::optional<Linha> Movimenta(db::Connection& c, const std::string& grupo, const std::string& produto, double delta,
                               const std::optional<double>& preco) {
  // Two statements are needed because the price must stay untouched when none is given. The values
  // are bound by position, so the price comes fourth in the list to become Par3, although Par3
  // stands second in the text.
  auto q = sql::Abre(c,
                preco ? "UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) + :Par0, PrecoCompra = :Par3 WHERE "
                        "CodGrupo = :Par1 and CodProduto = :Par2 RETURNING QtdeAtual, ValorBrutoUnit, PrecoCompra, "
                        "Descricao"
                      : "UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) + :Par0 WHERE CodGrupo = :Par1 and "
                        "CodProduto = :Par2 RETURNING QtdeAtual, ValorBrutoUnit, PrecoCompra, Descricao",
                preco ? std::initializer_list<db::Value>{delta, grupo, produto, *preco}
                      : std::initializer_list<db::Value>{delta, grupo, produto});
  // An updated row cannot return a null quantity, because null stock counts as 0 in the sum; a
  // null here therefore also means that no product matched.
  if (q->IsEmpty() || q->Fields(0)->IsNull()) return std::nullopt;
  return Linha{grupo, produto, q->Fields(3)->AsString(), q->Fields(0)->AsFloat(), q->Fields(1)->AsFloat(),
               q->Fields(2)->AsFloat()};
}

// The product's adjustment header for the typed note, or a new one.
int Cabecalho(db::Connection& c, const Linha& l, const std::string& observacao) {
  auto h = sql::Abre(c,
                "SELECT CodMovimento FROM MovEstoque WHERE CodGrupo = :Par0 and CodProduto = :Par1 and Tipo = :Par2 "
                "and Observacao = :Par3",
                {l.grupo, l.produto, "A", observacao});
  if (!h->IsEmpty()) return h->Fields(0)->AsInteger();
  auto n = sql::Abre(c,
                "INSERT INTO MovEstoque (CodGrupo, CodProduto, Descricao, Observacao, Tipo) VALUES (:Par0, :Par1, "
                ":Par2, :Par3, :Par4) RETURNING CodMovimento",
                {l.grupo, l.produto, utf8::Left(l.descricao, 54), "AJUSTE DE ESTOQUE", "A"});
  // The database gives the key and the insert itself returns it, so no second query has to look
  // for it.
  return n->Fields(0)->AsInteger();
}

}  // namespace

ResultadoAjuste GravaAjusteEstoque(db::Connection& c, const PedidoAjuste& p) {
  // A subtraction converts the quantity for its guard, before anything is
  // read; an addition only once the product is known to move stock.
  std::optional<double> q;
  if (!p.adicao) q = convert::ParseFloat(Trim(p.quantidade));  // strict: a bad text changes nothing
  const double sinal = p.adicao ? 1 : -1;
  const std::string operacao = p.adicao ? "ADIÇÃO" : "SUBTRAÇÃO";
  c.StartTransaction();
  try {
    // Each refusal goes through here, so the transaction is closed before the reason is returned.
    auto recusa = [&](ResultadoAjuste r) {
      c.Rollback();
      return r;
    };
    auto perm = sql::Abre(c, "SELECT PermEstNegativo FROM Customizacao", {});
    // Only a stored text of Não forbids negative stock; a missing row or another text allows it.
    const bool proibe_negativo = !perm->IsEmpty() && Trim(perm->Fields(0)->AsString()) == "Não";
    auto atual = sql::Abre(c, "SELECT COALESCE(QtdeAtual, 0) FROM CadProdutos WHERE CodGrupo = :Par0 and "
                              "CodProduto = :Par1",
                           {p.grupo, p.produto});
    if (atual->IsEmpty()) return recusa(ResultadoAjuste::SemProduto);
    // The quantity is already converted at this point, because the test starts with the
    // subtraction. With 3 in stock, taking 5 is refused, while taking 3 passes and leaves 0.
    if (!p.adicao && proibe_negativo && atual->Fields(0)->AsFloat() < *q)
      return recusa(ResultadoAjuste::EstoqueNegativo);
    const bool controla = !sql::Abre(c,
                                "SELECT * FROM CadProdutosComp WHERE CodGrupo = :Par0 and CodProduto = :Par1 and "
                                "Baixar = :Par2",
                                {p.grupo, p.produto, "S"})
                               ->IsEmpty();
    // A product without a row marked S in CadProdutosComp does not move stock, so nothing is
    // adjusted.
    if (!controla) return recusa(ResultadoAjuste::SemControle);
    // Still empty only for an addition; a subtraction was converted before the transaction began.
    if (!q) q = convert::ParseFloat(Trim(p.quantidade));
    std::optional<double> preco;
    if (!p.preco_compra.empty()) preco = convert::ParseFloat(Trim(p.preco_compra));
    std::optional<Linha> principal = Movimenta(c, p.grupo, p.produto, sinal * *q, preco);
    if (!principal) return recusa(ResultadoAjuste::SemProduto);
    // Another station's subtraction meanwhile: the stock read above no
    // longer holds the quantity.
    if (!p.adicao && proibe_negativo && principal->qtde < 0) return recusa(ResultadoAjuste::EstoqueNegativo);
    std::vector<Linha> linhas = {*principal};
    if (p.subitens) {
      auto sub = sql::Abre(c, "SELECT * FROM CadProdutosBaixaExtra WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
                      {p.grupo, p.produto});
      for (sub->First(); !sub->Eof(); sub->Next()) {
        QCoreApplication::processEvents();
        // A null factor counts as 0. With a factor of 2, subtracting 5 of the main product moves
        // the linked one by -10; a linked product that does not exist is passed over without a
        // line.
        const double fator = sub->FieldByName("QtdeBaixar")->IsNull() ? 0 : sub->FieldByName("QtdeBaixar")->AsFloat();
        if (auto l = Movimenta(c, sub->FieldByName("CodGrupoExtra")->AsString(),
                               sub->FieldByName("CodProdutoExtra")->AsString(), sinal * *q * fator, std::nullopt))
          linhas.push_back(*l);
      }
    }
    // The sign goes before the number itself: a subtraction typed " 5"
    // moves -5, never 0.
    const double qtde_mov = convert::TryParseFloat((p.adicao ? "" : "-") + Trim(p.quantidade)).value_or(0);
    const std::string texto =
        utf8::Left("AJUSTE DE ESTOQUE | QTDE: " + p.quantidade + " | OPERAÇÃO: " + operacao, 54);
    for (const Linha& l : linhas) {
      // Each product's line goes under its own adjustment header.
      const int mov = Cabecalho(c, l, p.observacao);
      sql::Prepara(c,
          "INSERT INTO MovEstoqueItens (CodMovimento, DataMov, QtdeMov, QtdeAtual, ValorUnitItem, ValorTotalItem, "
          "Observacao) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6)",
          {mov, p.hoje, qtde_mov, l.qtde, l.bruto, l.compra, texto})
          ->ExecSQL();
    }
    c.Commit();
  } catch (...) {
    // The transaction may already have ended when the exception arrives, so the rollback depends
    // on its state; the original exception is then passed on unchanged.
    if (c.InTransaction()) c.Rollback();
    throw;
  }
  return ResultadoAjuste::Gravado;
}

}  // namespace quinvo::products
