#include "purchases/orders/data/correction.h"

#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "purchases/orders/order_math.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;

namespace {

double Num(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
double R5(double v) { return number::RoundAbnt(v, 5); }

int64_t MovimentoEstorno(db::Connection& c, const std::string& grupo, const std::string& produto,
                         const std::string& descricao) {
  if (auto m = sql::First(c,
                          "SELECT FIRST 1 CodMovimento FROM MovEstoque WHERE CodGrupo = ? AND CodProduto = ? AND "
                          "Tipo = 'A' ORDER BY CodMovimento",
                          {Corta(grupo, 24), Corta(produto, 36)}))
    return (*m)[0].ToInt64();
  return sql::Insert(c, "MovEstoque",
                     {{"CodGrupo", Corta(grupo, 24)},
                      {"CodProduto", Corta(produto, 36)},
                      {"Descricao", Corta(descricao, 54)},
                      {"Tipo", "A"},
                      {"Observacao", Corta("ESTORNO DE PEDIDO RESGATADO ERRADO", 35)}},
                     "CodMovimento");
}

}  // namespace

std::vector<LinhaConsulta> LinhasDoFornecedor(db::Connection& c, int empresa, int fornecedor, Date inicio, Date fim) {
  std::vector<LinhaConsulta> out;
  for (const sql::Row& r : sql::All(c,
                                    "SELECT NumPedido, CodGrupo, CodProduto, Descricao, QtdeRequerida, QtdeRecebida, "
                                    "ValorUnit, ValorTotal, Aberto FROM PedCompraProd WHERE CodEmpresa = ? AND "
                                    "CodFornecedor = ? AND Emissao >= ? AND Emissao <= ? ORDER BY NumPedido",
                                    {empresa, fornecedor, inicio, fim})) {
    LinhaConsulta l;
    l.NumPedido = sql::Int(r[0]);
    l.CodGrupo = sql::Text(r[1]);
    l.CodProduto = sql::Text(r[2]);
    l.Descricao = sql::Text(r[3]);
    l.QtdeRequerida = Num(r[4]);
    l.QtdeRecebida = Num(r[5]);
    l.ValorUnit = Num(r[6]);
    l.ValorTotal = Num(r[7]);
    l.aberto = sql::Text(r[8]) != "N";
    out.push_back(l);
  }
  return out;
}

void AlterarNFFornecedor(db::Connection& c, int empresa, int numero, const std::string& nf) {
  if (nf.size() > 54)
    throw Exception("Os números de NF do fornecedor do pedido " + std::to_string(numero) +
                    " passam de 54 caracteres!");
  sql::Transaction tx(c);
  sql::Run(c, "UPDATE PedCompra SET NumNFFornecedor = ? WHERE CodEmpresa = ? AND NumPedido = ?", {nf, empresa, numero});
  tx.Commit();
}

void EstornarResgate(db::Connection& c, int empresa, int numero, Date hoje) {
  sql::Transaction tx(c);
  sql::Run(c, "UPDATE PedCompra SET NumNFFornecedor = NULL, Tipo = 'P' WHERE CodEmpresa = ? AND NumPedido = ?",
           {empresa, numero});
  const std::string compra = "COMPRA - PD Nº " + std::to_string(numero);
  const std::string estorno = "ESTORNO DE PEDIDO RESGATADO ERRADO - Nº PD " + std::to_string(numero);
  for (const sql::Row& r : sql::All(c,
                                    "SELECT CodGrupo, CodProduto, Descricao, QtdeRecebida, ValorUnit, ValorTotal FROM "
                                    "PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ?",
                                    {empresa, numero})) {
    const std::string grupo = sql::Text(r[0]), produto = sql::Text(r[1]), descricao = sql::Text(r[2]);
    const double q = Num(r[3]);
    // Only what the receipts of this order put into stock is taken back:
    // they left their purchase movements.
    const bool entrou = q > 0 && sql::First(c,
                                            "SELECT FIRST 1 1 FROM MovEstoqueItens i JOIN MovEstoque m ON m.CodMovimento "
                                            "= i.CodMovimento WHERE m.CodGrupo = ? AND m.CodProduto = ? AND m.Tipo = 'C' "
                                            "AND i.Observacao = ?",
                                            {Corta(grupo, 24), Corta(produto, 36), compra})
                                     .has_value();
    if (entrou) {
      std::optional<double> atual;
      auto p = sql::First(c, "SELECT QtdeAtual, ExigeConversao FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                          {Corta(grupo, 16), produto});
      if (p) {
        const bool conversao = !(*p)[1].IsNull() && (*p)[1].ToBool();
        atual = conversao ? Num((*p)[0]) : R5(Num((*p)[0]) - q);
        sql::Run(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                 {*atual, Corta(grupo, 16), produto});
      }
      const int64_t mov = MovimentoEstorno(c, grupo, produto, descricao);
      const auto linha = [&](std::optional<double> estoque) {
        sql::Insert(c, "MovEstoqueItens",
                    {{"CodMovimento", mov},
                     {"DataMov", hoje},
                     {"QtdeMov", -q},
                     {"QtdeAtual", estoque ? db::Value(*estoque) : db::Value()},
                     {"ValorUnitItem", Num(r[4])},
                     {"ValorTotalItem", Num(r[5])},
                     {"Observacao", Corta(estorno, 54)}});
      };
      linha(atual);
      for (const sql::Row& x : sql::All(c,
                                        "SELECT b.CodGrupoExtra, b.CodProdutoExtra, b.QtdeBaixar, p.QtdeAtual FROM "
                                        "CadProdutosBaixaExtra b JOIN CadProdutos p ON p.CodGrupo = b.CodGrupoExtra AND "
                                        "p.CodProduto = b.CodProdutoExtra WHERE b.CodGrupo = ? AND b.CodProduto = ? AND "
                                        "(p.ExigeConversao IS NULL OR p.ExigeConversao = FALSE)",
                                        {grupo, produto})) {
        const double novo = R5(Num(x[3]) + Num(x[2]) * q);
        sql::Run(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                 {novo, sql::Text(x[0]), sql::Text(x[1])});
        linha(novo);
      }
    }
    sql::Run(c,
             "UPDATE PedCompraProd SET QtdeRecebida = 0, SaldoPendencia = 0, Aberto = 'S' WHERE CodEmpresa = ? AND "
             "NumPedido = ? AND CodGrupo = ? AND CodProduto = ?",
             {empresa, numero, grupo, produto});
  }
  tx.Commit();
}

}  // namespace quinvo::purchases
