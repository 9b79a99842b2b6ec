/*
 * Takes back what a sale left in the database once its NF-e is cancelled: order links,
 * commissions, installments, stock, receivables, state, client summary and order number, all in
 * one transaction. A small file per sale marks a reversal still owed. ConcluiEstornosPendentes
 * reads the marks, runs each reversal and then removes its mark, so a failure in between leaves
 * the mark for a later run. Repeating a finished reversal changes nothing, because a sale already
 * in a cancelled state returns early. A cancellation with no sale behind it takes a separate path,
 * which creates a sale already cancelled.
 */
#include "invoicing/operations/nfe/data/sale_reversal.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/system/globals.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;
using registries::sql::All;
using registries::sql::First;
using registries::sql::Int;
using registries::sql::Run;
using registries::sql::Text;
using registries::sql::Transaction;

namespace {

double Num(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }
// Six decimals keep binary noise out of the stored quantities: 0.1 * 3 is 0.30000000000000004 as a
// double and is stored as 0.3.
double R6(double v) { return number::RoundAbnt(v, 6); }

// The first n characters of a UTF-8 text (the columns count characters).
std::string Prefixo(const std::string& s, std::size_t n) { return std::string(text::FirstChars(s, n)); }

// One line of the sale, held in memory so that the sale's items are read in full before the stock
// statements start.
struct Item {
  std::string grupo, produto, descricao;
  double quantidade = 0, unitario = 0, total = 0;
};

// A further product whose stock moves together with an item. `qtde_baixar` is the amount per unit
// of the item, and `atual` is the balance found by the query that lists the extras.
struct Extra {
  std::string grupo, produto;
  double qtde_baixar = 0, atual = 0;
};

// The statements of the stock step, prepared once for all the items.
class Comando {
 public:
  Comando(db::Connection& c, std::string_view sql) : st_(c.Prepare(sql)) {}
  // Values are bound by position, so their number and order must follow the ? marks of the
  // statement. The rows are copied out before returning, which lets the same statement run again
  // while the caller still uses the earlier result.
  std::vector<registries::sql::Row> Executa(std::initializer_list<db::Value> valores) {
    int i = 0;
    for (const auto& v : valores) st_->Bind(i++, v);
    st_->Execute();
    std::vector<registries::sql::Row> linhas;
    registries::sql::Row r;
    // An UPDATE or INSERT with RETURNING is no SELECT but still brings a row, hence the test on
    // the column count. Statements without columns are not fetched.
    if (st_->IsSelect() || st_->ColumnCount() > 0)
      while (st_->Fetch(r)) linhas.push_back(r);
    return linhas;
  }

 private:
  std::unique_ptr<db::Statement> st_;
};

struct ComandosEstoque {
  explicit ComandosEstoque(db::Connection& c)
      : devolve(c, "UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) + ? WHERE CodGrupo = ? AND "
                   "CodProduto = ? RETURNING QtdeAtual"),
        extras(c, "SELECT B.CodGrupoExtra, B.CodProdutoExtra, B.QtdeBaixar, P.QtdeAtual FROM CadProdutosBaixaExtra B "
                  "JOIN CadProdutos P ON P.CodGrupo = B.CodGrupoExtra AND P.CodProduto = B.CodProdutoExtra WHERE "
                  "B.CodGrupo = ? AND B.CodProduto = ?"),
        cabecalho(c, "SELECT FIRST 1 CodMovimento FROM MovEstoque WHERE CodGrupo = ? AND CodProduto = ? AND Tipo = 'E' "
                     "ORDER BY CodMovimento"),
        novo(c, "INSERT INTO MovEstoque (CodGrupo, CodProduto, Descricao, Tipo, Observacao) VALUES (?, ?, ?, 'E', "
                "'CANCELAMENTO DE NFE') RETURNING CodMovimento"),
        linha(c, "INSERT INTO MovEstoqueItens (CodMovimento, DataMov, QtdeMov, QtdeAtual, ValorUnitItem, "
                 "ValorTotalItem, Observacao) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        extra(c, "UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) + ? WHERE CodGrupo = ? AND CodProduto = ?") {}
  // The names are close: `extras` lists the linked products, `extra` updates the stock of one of
  // them. `devolve` also updates stock, but for the item itself, and returns the new balance.
  Comando devolve, extras, cabecalho, novo, linha, extra;
};

// Opens an entry movement for the product and returns its generated number, or 0 when no row comes
// back. The description is cut to 54 characters.
int64_t NovoMovimento(ComandosEstoque& k, const Item& it) {
  const auto r = k.novo.Executa({it.grupo, it.produto, Prefixo(text::TrimSpace(it.descricao), 54)});
  return r.empty() ? 0 : r[0][0].ToInt64();
}

// The balance is passed apart from the item because the lines written for the extras use the same
// item with a different balance.
void LinhaMovimento(ComandosEstoque& k, int64_t movimento, const Item& it, double atual, const EstornoVenda& e) {
  k.linha.Executa({movimento, e.hoje, R6(it.quantidade), R6(atual), it.unitario, it.total,
                   Prefixo("DEVOLVIDO EST - CANCEL. NFE Nº " + e.numero_nfe, 54)});
}

void Etapa(const EstornoVenda& e, int n) {
  // The hook is optional. If it throws, control leaves EstornaVendaCancelada before its Commit.
  if (e.antes_da_etapa) e.antes_da_etapa(n);
}

// Each company has its own folder, so a mark needs to hold just the sale and the NF-e number.
fs::path PastaMarcas(int cod_empresa) {
  return paths::Resolve(PastaXMLNFe + std::to_string(cod_empresa) + "_XML_PDF_NFe\\EstornosPendentes\\");
}

}  // namespace

bool EstornaVendaCancelada(db::Connection& c, const EstornoVenda& e) {
  Transaction tx(c);
  auto venda = First(c, "SELECT NumeroCli, TotalGeral, Situacao FROM Vendas WHERE NumeroVenda = ? AND CodEmpresa = ?",
                     {e.numero_venda, e.cod_empresa});
  if (!venda) return false;
  const std::string situacao = Text((*venda)[2]);
  // The work is already done, so this reports success without touching anything. It is what stops
  // a second run from giving the stock back twice.
  if (situacao == "C" || situacao == "CPD") return true;
  const int cliente = Int((*venda)[0]);
  const double total = Num((*venda)[1]);
  // The number is needed in two forms: as an integer for the columns and as text for the document
  // names. Text that is not a number becomes 0 here.
  const int numero_nfe = static_cast<int>(convert::TryParseInteger(e.numero_nfe).value_or(0));

  // 1. Order links of the NF-e; 3. commissions.
  Etapa(e, 1);
  Run(c, "DELETE FROM CtrlPedidos WHERE CodEmpresa = ? AND NumeroNF = ?", {e.cod_empresa, numero_nfe});
  Etapa(e, 2);
  Etapa(e, 3);
  Run(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {e.numero_venda});

  // 4. The installments "A" to "M" of the current account and their documents.
  Etapa(e, 4);
  // For NF-e 1234 the documents are "1234A" to "1234M", thirteen in all. A missing letter is
  // skipped and does not end the loop, so gaps between installments are allowed.
  for (char letra = 'A'; letra <= 'M'; ++letra) {
    const std::string doc = e.numero_nfe + letra;
    auto l = First(c, "SELECT NumLancamento FROM ContaCorrente WHERE NumDocumento = ? AND CodEmpresa = ?",
                   {doc, e.cod_empresa});
    if (!l) continue;
    // The documents go first because they are found through NumLancamento, which is read from the
    // row deleted next.
    Run(c, "DELETE FROM ContaCorrenteDoc WHERE NumLancamento = ? AND CodEmpresa = ?", {(*l)[0], e.cod_empresa});
    Run(c, "DELETE FROM ContaCorrente WHERE NumDocumento = ? AND CodEmpresa = ?", {doc, e.cod_empresa});
  }

  // 5. The stock given back, with a movement line per product.
  Etapa(e, 5);
  std::vector<Item> itens;
  // Only items with a component row marked Baixar = 'S' give stock back. EXISTS keeps one row per
  // sale item; a join would repeat the item for each matching component and return its quantity
  // several times.
  for (const auto& r : All(c,
                           "SELECT VI.CodGrupo, VI.CodProduto, VI.Descricao, VI.Quantidade, VI.ValorUnitItem, "
                           "VI.ValorTotalItem FROM VendasItens VI WHERE VI.NumeroVenda = ? AND EXISTS (SELECT 1 FROM "
                           "CadProdutosComp P WHERE P.CodGrupo = VI.CodGrupo AND P.CodProduto = VI.CodProduto AND "
                           "P.Baixar = 'S') ORDER BY VI.NumeroLanc",
                           {e.numero_venda}))
    itens.push_back({Text(r[0]), Text(r[1]), Text(r[2]), Num(r[3]), Num(r[4]), Num(r[5])});
  // Built once outside the loop, so the statements are prepared a single time however many items
  // there are.
  ComandosEstoque k(c);
  for (const Item& it : itens) {
    // The UPDATE returns the balance after the return: 7 in stock and 3 sold gives 10, and 10 goes
    // into the movement line. A product no longer registered yields no row, and its balance is
    // recorded as 0.
    const auto atual = k.devolve.Executa({R6(it.quantidade), it.grupo, it.produto});
    const double novo = !atual.empty() && !atual[0][0].IsNull() ? Num(atual[0][0]) : 0.0;
    std::vector<Extra> extras;
    for (const auto& r : k.extras.Executa({it.grupo, it.produto}))
      extras.push_back({Text(r[0]), Text(r[1]), Num(r[2]), Num(r[3])});
    // With an entry movement already there, all lines join the oldest one. Without it, each line
    // opens its own movement, and a later item of the same product then finds the first of them.
    const auto cabecalho = k.cabecalho.Executa({it.grupo, it.produto});
    if (!cabecalho.empty()) {
      const int64_t mov = cabecalho[0][0].ToInt64();
      LinhaMovimento(k, mov, it, novo, e);
      for (const Extra& x : extras) LinhaMovimento(k, mov, it, x.atual, e);
    } else {
      LinhaMovimento(k, NovoMovimento(k, it), it, novo, e);
      for (const Extra& x : extras) LinhaMovimento(k, NovoMovimento(k, it), it, x.atual, e);
    }
    // The extra amount scales with the item: 3 units with a QtdeBaixar of 0.5 give back 1.5.
    for (const Extra& x : extras) k.extra.Executa({R6(it.quantidade * x.qtde_baixar), x.grupo, x.produto});
    Etapa(e, 50);
  }

  // 6. Receivables; 7. the sale's state.
  Etapa(e, 6);
  Run(c, "DELETE FROM CtrlFaturamento WHERE NumeroVenda = ? AND NumeroCli = ? AND CodEmpresa = ?",
      {e.numero_venda, cliente, e.cod_empresa});
  Etapa(e, 7);
  // NFPD becomes CPD and other states become C. Both are the states tested at the top, and since
  // the change commits with the rest, a sale cannot look cancelled while its stock is still owed.
  Run(c, "UPDATE Vendas SET Situacao = ? WHERE NumeroVenda = ?",
      {std::string(situacao == "NFPD" ? "CPD" : "C"), e.numero_venda});

  // 8. The client's purchase summary.
  Etapa(e, 8);
  const auto compras = All(c, "SELECT TotalGeral, DataEmissao FROM Vendas WHERE NumeroCli = ? AND CodEmpresa = ? "
                              "ORDER BY NumeroVenda",
                           {cliente, e.cod_empresa});
  double soma = 0;
  for (const auto& r : compras) soma += Num(r[0]);
  // The list still contains this sale, as only its state changed, so its total is taken off
  // afterwards: sales of 100, 250 and 50 with the 50 cancelled leave 350.
  soma -= total;
  // A client without a summary row is left without one; nothing is inserted here.
  if (!compras.empty() && First(c, "SELECT 1 FROM CadClientesInfCom WHERE CodCliente = ?", {cliente}))
    Run(c, "UPDATE CadClientesInfCom SET ValorUltCompra = ?, DataUltCompra = ?, ValorMaiorAcum = ? WHERE CodCliente = ?",
        {compras.back()[0], compras.back()[1], R6(soma), cliente});

  // 9. The order number held by the sale, free again.
  Etapa(e, 9);
  auto pedido = First(c, "SELECT NumeroVenda, NumeroPedOS FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ? "
                         "ORDER BY NumeroVenda",
                      {e.cod_empresa, numero_nfe});
  // Only a positive order number is released. The -1 written below then fails this test, so the
  // same number is not offered twice.
  if (pedido && Int((*pedido)[1]) > 0) {
    Run(c, "INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (?, ?)",
        {(*pedido)[1], Prefixo("NFe " + e.numero_nfe + " Cancelada", 24)});
    Run(c, "UPDATE Vendas SET NumeroPedOS = -1 WHERE NumeroVenda = ?", {(*pedido)[0]});
  }
  tx.Commit();
  return true;
}

int GravaCancelamentoSemVenda(db::Connection& c, const CancelamentoSemVenda& d) {
  // The sale and its key row are committed together, so a failure on the key does not leave a sale
  // without one.
  Transaction tx(c);
  const int numero = static_cast<int>(convert::TryParseInteger(d.numero_nfe).value_or(0));
  auto r = First(c,
                 "INSERT INTO Vendas (Situacao, TipoNF, CodEmpresa, Nome, NumeroNFe, DataEmissao) "
                 "VALUES ('C', 'S', ?, 'NFE CANCELADA APENAS COM CHAVE DE ACESSO E PROTOCOLO', ?, ?) "
                 "RETURNING NumeroVenda",
                 {d.cod_empresa, numero, d.hoje});
  const int venda = r ? Int((*r)[0]) : 0;
  auto upd = Run(c, "UPDATE VendasChaveProtNFe SET ChaveAcesso = ?, Protocolo = ? WHERE NumeroVenda = ?",
                 {d.chave, d.protocolo, venda});
  // Covers both cases, a key row already present for the new sale and none yet.
  if (upd->RowsAffected() == 0)
    Run(c, "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (?, ?, ?)",
        {venda, d.chave, d.protocolo});
  tx.Commit();
  return venda;
}

void MarcaEstornoPendente(const EstornoVenda& e) {
  const fs::path p = PastaMarcas(e.cod_empresa) / (std::to_string(e.numero_venda) + ".txt");
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // Sale 57 of NF-e 1234 gives the file 57.txt holding "57|1234". The sale number is in both
  // places so that EstornosPendentes can compare them.
  GravaTexto(p.string(), std::to_string(e.numero_venda) + "|" + e.numero_nfe + "\n");
}

void LimpaEstornoPendente(const EstornoVenda& e) {
  std::error_code ec;
  // With the error_code form a mark that is already gone raises nothing, so clearing twice is
  // allowed.
  fs::remove(PastaMarcas(e.cod_empresa) / (std::to_string(e.numero_venda) + ".txt"), ec);
}

std::vector<EstornoVenda> EstornosPendentes(int cod_empresa) {
  std::vector<EstornoVenda> out;
  std::error_code ec;
  // A folder that does not exist sets `ec` and the loop is skipped, which gives an empty list. An
  // error while advancing ends the loop with the marks read so far.
  for (fs::directory_iterator it(PastaMarcas(cod_empresa), ec), fim; !ec && it != fim; it.increment(ec)) {
    if (it->path().extension() != ".txt") continue;
    // A mark is one short line; anything longer is no mark.
    const auto lido = LeTextoAte(it->path().string(), 64);
    if (!lido) continue;
    const std::string t = text::TrimSpace(*lido);
    const auto sep = t.find('|');
    if (sep == std::string::npos) continue;
    const auto venda = convert::TryParseInteger(t.substr(0, sep));
    const std::string nfe = t.substr(sep + 1);
    // A mark counts only when both numbers parse, the sale is positive and the file name repeats
    // it: "57|1234" inside 58.txt is ignored.
    if (!venda || *venda <= 0 || !convert::TryParseInteger(nfe) || it->path().stem() != std::to_string(*venda)) continue;
    // `hoje` is not in the mark and stays at its default, so the caller must fill it before
    // running the reversal.
    EstornoVenda e;
    e.cod_empresa = cod_empresa;
    e.numero_venda = static_cast<int>(*venda);
    e.numero_nfe = nfe;
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::string> ConcluiEstornosPendentes(db::Connection& conn, int cod_empresa, const Date& hoje) {
  std::vector<std::string> feitos;
  for (EstornoVenda e : EstornosPendentes(cod_empresa)) {
    // The stock movements get the day on which the reversal is completed, not the day the mark was
    // written.
    e.hoje = hoje;
    EstornaVendaCancelada(conn, e);
    // Comes after the reversal on purpose: an exception there skips this line and keeps the mark.
    // Should the process stop between the two, the next run finds the sale cancelled and just
    // clears the mark.
    LimpaEstornoPendente(e);
    feitos.push_back(e.numero_nfe);
  }
  return feitos;
}

}  // namespace quinvo::invoicing::operations
