/*
 * Prints a paged text grid from the stock movement tables, driven by the dated quantity rows of
 * the period. `Imprime` reads those rows in date order, and each row leads to its movement, which
 * `ImprimeMovimento` prints with its detail lines and closing stock line. A set of printed
 * movement codes keeps a movement with several dated rows from printing again, and its size is the
 * result. The line counter `l_` is shared by the printing methods: `Cabecalho` has to run first
 * for a movement, because it puts the counter under the column heading.
 */
#include "reports/stock_movement.h"

#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace sql = vendas::sql;
using sql::Primeiros;

// Last line and last column of the page; the page-break tests and the rules drawn across the page
// depend on them.
constexpr int kUltima = 70;
constexpr int kColunas = 117;

// Null and blank fields both come out as an empty string, so the later tests on the type letter
// and on an empty observation need no null check.
std::string TextoValor(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
double Real(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
// dd/mm/yy.
std::string DataCurta(const db::Value& v) {
  // The result has 8 characters, for example 05/03/24 for 5 March 2024, and exactly fills columns
  // 83 to 90 between the bars at 82 and 91. A null date leaves the column blank.
  if (v.IsNull()) return {};
  const Date d = v.ToDate();
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%02d", d.day, d.month, d.year % 100);
  return b;
}
std::string Qtde(double q) { return report::FormatMask("0.000000", q); }

// Expects the type already trimmed. An unknown or empty type gives an empty label, so the row
// still prints, with nothing under the type heading.
const char* Rotulo(const std::string& tipo) {
  if (tipo == "A") return "AJUSTE";
  if (tipo == "C") return "COMPRA";
  if (tipo == "E") return "EXCLUIDO";
  if (tipo == "S") return "VENDA";
  if (tipo == "O") return "OP";
  return "";
}

struct Movimento {
  int codigo = 0;
  std::string grupo, produto, descricao, tipo, observacao;
};
struct ItemMov {
  int codigo = 0;
  db::Value data;
  double qtde = 0;
};

// Reads the columns by position, so the order here must stay that of the select list in
// `kMovSelect`.
std::vector<Movimento> Movimentos(const std::vector<sql::Linha>& linhas) {
  std::vector<Movimento> out;
  for (const sql::Linha& l : linhas)
    out.push_back({static_cast<int>(l[0].ToInt64()), TextoValor(l[1]), TextoValor(l[2]), TextoValor(l[3]),
                   TextoValor(l[4]), TextoValor(l[5])});
  return out;
}
// The dated quantities a query of `MovEstoqueItens` returns; the parameters
// are the dates of the period, after the movement code when there is one.
std::vector<ItemMov> Itens(db::Connection& c, const char* texto, const std::vector<db::Value>& parametros) {
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add(texto);
  // Values bind by position to the names Par0, Par1 and so on, so the caller's list must follow
  // the numbering in the SQL text. For one movement that is the code, then the first date, then
  // the last.
  for (std::size_t i = 0; i < parametros.size(); ++i) q.ParamByName("Par" + std::to_string(i))->SetValue(parametros[i]);
  q.Open();
  std::vector<ItemMov> out;
  // All rows are copied out before the query closes, so the further queries made for each row run
  // with this one finished. A null quantity counts as 0.
  for (q.First(); !q.Eof(); q.Next())
    out.push_back({static_cast<int>(q.FieldByName("CodMovimento")->AsInteger()), q.FieldByName("DataMov")->GetValue(),
                   q.FieldByName("QtdeMov")->IsNull() ? 0 : q.FieldByName("QtdeMov")->AsFloat()});
  q.Close();
  return out;
}

// Ends in a blank because the WHERE clause is appended straight to it.
constexpr const char* kMovSelect =
    "SELECT CodMovimento, CodGrupo, CodProduto, Descricao, Tipo, Observacao FROM MovEstoque ";
// Both ends of the period are included. The date order decides the order of the movements in the
// report.
constexpr const char* kItensDoPeriodo =
    "SELECT * FROM MovEstoqueItens WHERE (DataMov) >= :Par0 and (DataMov) <= :Par1 order by DataMov,codmovimento";
constexpr const char* kItensDoMovimento =
    "SELECT * FROM MovEstoqueItens WHERE (CodMovimento) = :Par0 and (DataMov) >= :Par1 and (DataMov) <= :Par2 order "
    "by DataMov,codmovimento";

// Holds the state of one run. It keeps references to the connection, the grid and the options, so
// these must outlive it; the sets start empty for each report.
class Relatorio {
 public:
  Relatorio(db::Connection& c, report::TRDprint& r, const OpcoesMovimentacao& o) : c_(c), r_(r), o_(o) {}

  int Imprime() {
    r_.TamanhoQteLinhas = kUltima;
    r_.TamanhoQteColunas = kColunas;
    r_.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
    r_.UsaGerenciadorImpr = true;
    r_.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
    r_.Abrir();
    const std::vector<ItemMov> periodo = Itens(c_, kItensDoPeriodo, {o_.inicio, o_.fim});
    for (const ItemMov& linha : periodo) {
      // Only printed movements are in the set. One skipped further down is looked up again for
      // each of its other dated rows.
      if (impressos_.count(linha.codigo)) continue;
      if (o_.todos) {
        const std::vector<Movimento> movs =
            Movimentos(sql::Consulta(c_, std::string(kMovSelect) + "WHERE CodMovimento = ? Order by CodMovimento",
                                     {linha.codigo}));
        if (movs.empty()) continue;
        const std::vector<ItemMov> itens = Itens(c_, kItensDoMovimento, {linha.codigo, o_.inicio, o_.fim});
        // A movement whose product left the registry is not listed.
        if (itens.empty() || !Estoque(movs.front())) continue;
        if (ImprimeMovimento(movs, itens)) r_.Novapagina();
      } else {
        const std::vector<Movimento> movs = Movimentos(sql::Consulta(
            c_, std::string(kMovSelect) + "WHERE CodMovimento = ? and CodGrupo = ? and CodProduto = ? Order by CodMovimento",
            {linha.codigo, o_.grupo, o_.produto}));
        if (movs.empty()) continue;
        // Only the current row is passed on, so with one product chosen the quantity shown is that
        // of the movement's earliest dated row in the period.
        if (ImprimeMovimento(movs, {linha})) r_.Novapagina();
      }
    }
    return static_cast<int>(impressos_.size());
  }

 private:
  db::Connection& c_;
  report::TRDprint& r_;
  const OpcoesMovimentacao& o_;
  std::set<int> impressos_;
  std::set<int> ordens_;  // production orders already considered
  int l_ = 1;

  std::string Titulo() const {
    return "Relatório de Movimentação do Estoque do período de: " + o_.de + " até " + o_.ate;
  }
  std::string Empresa() const { return "Empresa: " + o_.empresa; }

  // The bars at columns 17, 36, 82, 91 and 108 are repeated by the detail lines, so moving one
  // means moving it there too. The text widths follow from them: 18 characters of product fill
  // columns 18 to 35, and 45 of description fill 37 to 81.
  void Cabecalho() {
    r_.Imp(1, 1, Empresa());
    r_.Imp(3, 1, Titulo());
    r_.LinhaH(4, 1, kColunas);
    r_.Imp(5, 4, "COD. GRUPO");
    r_.Imp(5, 17, "|");
    r_.Imp(5, 21, "COD. PRODUTO");
    r_.Imp(5, 36, "|");
    r_.Imp(5, 55, "Descrição");
    r_.Imp(5, 82, "|");
    r_.Imp(5, 83, "DATA MOV");
    r_.Imp(5, 91, "|");
    r_.Imp(5, 95, "QTDE. MOV.");
    r_.Imp(5, 108, "|");
    r_.Imp(5, 109, "TIPO MOV");
    r_.LinhaH(6, 1, kColunas);
    l_ = 7;
  }
  // A detail line: past the page's last line it goes on to line 1 of a new
  // page.
  void Proxima() {
    if (++l_ > kUltima) {
      r_.Novapagina();
      l_ = 1;
    }
  }
  void Quantidade(int l, const db::Value& data, double q) {
    r_.Imp(l, 82, "|");
    r_.Imp(l, 83, DataCurta(data));
    r_.Imp(l, 91, "|");
    r_.ImpD(l, 108, Qtde(q));
    r_.Imp(l, 108, "|");
  }
  // No value means the product is not registered, while a registered product with a null stock
  // gives 0. `Imprime` relies on the difference to leave movements out.
  std::optional<double> Estoque(const Movimento& m) {
    const auto p = sql::Primeira(c_, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? and CodProduto = ?",
                                 {m.grupo, m.produto});
    if (!p) return std::nullopt;
    return Real((*p)[0]);
  }

  // Prints the movement on the page in progress, which the caller starts
  // afresh after every movement that printed; true when one row printed.
  bool ImprimeMovimento(const std::vector<Movimento>& movs, const std::vector<ItemMov>& itens) {
    bool imprimiu = false;
    Cabecalho();
    for (const Movimento& m : movs) {
      // The rows in `movs` share one code, so the first one prints and a repeated row is passed
      // over.
      if (!impressos_.insert(m.codigo).second) continue;
      imprimiu = true;
      if (l_ >= kUltima) {
        r_.Novapagina();
        Cabecalho();
      }
      r_.Imp(l_, 1, m.grupo);
      r_.Imp(l_, 17, "|");
      r_.Imp(l_, 18, Primeiros(m.produto, 18));
      r_.Imp(l_, 36, "|");
      r_.Imp(l_, 37, Primeiros(m.descricao, 45));
      r_.Imp(l_, 109, Rotulo(m.tipo));
      // Purchases are found by company, product and period, not through the movement, whose own
      // quantity is not printed for this type. With no purchase the row stands without date and
      // quantity.
      if (m.tipo == "C") {
        for (const sql::Linha& p : sql::Consulta(
                 c_,
                 "SELECT NumPedido, Emissao, QtdeRecebida FROM PedCompraProd WHERE CodEmpresa = ? and CodGrupo = ? and "
                 "CodProduto = ? and Emissao >= ? and Emissao <= ? order by Emissao, NumPedido",
                 {o_.cod_empresa, m.grupo, m.produto, o_.inicio, o_.fim})) {
          Proxima();
          r_.Imp(l_, 36, "|PC " + TextoValor(p[0]));
          Quantidade(l_, p[1], Real(p[2]));
        }
      } else {
        bool op_impressa = false;
        for (const ItemMov& i : itens) {
          if (l_ >= kUltima) {
            r_.Novapagina();
            l_ = 1;
          }
          if (!o_.ordens_producao) continue;
          // Orders are matched by issue date equal to the movement's date; the second query then
          // keeps those that consume this product.
          for (const sql::Linha& op : sql::Consulta(
                   c_, "SELECT CodOP FROM CadProdutosOPInc WHERE DataEmissao = ? order by CodOP", {i.data})) {
            const int cod = static_cast<int>(op[0].ToInt64());
            if (!ordens_.insert(cod).second) continue;
            const auto extra = sql::Primeira(c_,
                                             "SELECT QtdeBaixar FROM CadProdutosOPIncExtra WHERE CodOP = ? and "
                                             "CodGrupoExtra = ? and CodProdutoExtra = ?",
                                             {cod, m.grupo, m.produto});
            if (!extra) continue;
            Proxima();
            r_.Imp(l_, 36, "|");
            r_.Imp(l_, 37, "OP " + std::to_string(cod));
            Quantidade(l_, i.data, Real((*extra)[0]));
            op_impressa = true;
          }
        }
        // The movement's own quantity goes on its main row when orders are switched off or none
        // printed. The observation belongs to this case only, so it does not appear under printed
        // orders.
        if ((!o_.ordens_producao || !op_impressa) && !itens.empty()) {
          // With every product, the item read last is the query's last row.
          const ItemMov& i = itens.back();
          Quantidade(l_, i.data, i.qtde);
          if (!m.observacao.empty()) {
            Proxima();
            r_.Imp(l_, 36, "|");
            r_.Imp(l_, 37, "Obs.: " + Primeiros(m.observacao, 35));
            r_.Imp(l_, 82, "|");
          }
        }
      }
      ++l_;
    }
    if (!imprimiu) return false;
    // An unregistered product reaches this point only when one product was chosen, and then shows
    // a stock of 0.
    const double estoque = Estoque(movs.back()).value_or(0);
    const std::string texto = "Qtde Atual Estoque: " + Qtde(estoque);
    if (l_ <= 69) {
      ++l_;
      r_.ImpD(l_, 108, texto);
      ++l_;
      r_.LinhaH(l_, 1, kColunas);
    }
    if (l_ > 69) {
      r_.Novapagina();
      r_.ImpD(1, 108, texto);
      r_.LinhaH(2, 1, kColunas);
      r_.Imp(3, 1, Empresa());
      r_.Imp(4, 1, Titulo());
      r_.LinhaH(5, 1, kColunas);
      r_.Imp(6, 1,
             "   COD. GRUPO   |   COD. PRODUTO   |                  Descrição                  |DATA MOV|   QTDE. MOV.   "
             "|TIPO MOV");
      r_.LinhaH(7, 1, kColunas);
      l_ = 8;
    }
    return true;
  }
};

}  // namespace

int MovimentacaoEstoque(db::Connection& c, report::TRDprint& r, const OpcoesMovimentacao& o) {
  return Relatorio(c, r, o).Imprime();
}

}  // namespace quinvo::reports
