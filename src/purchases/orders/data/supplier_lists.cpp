/*
 * Reads purchase orders and their lines and turns them into list rows, one order's lines, or a
 * text export; nothing here writes to the database. ListaProdutosFornecedores reads the order
 * headers first, then the lines of each order, and hands every line to AcumulaLinha, which merges
 * it into the result or appends it. LinhasPendentes loads one order and asks CodigoFornecedor for
 * each product's code. Its result has the shape TextoListaProdFornec formats.
 */
#include "purchases/orders/data/supplier_lists.h"

#include "platform/base/number.h"
#include "platform/codec/codec.h"
#include "purchases/orders/order_math.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;

namespace {
// A NULL quantity or value counts as 0, so it adds nothing to a merged row.
double Num(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
}  // namespace

// The index stores positions in `linhas`, so both must be passed together, and rows must not be
// removed or reordered between calls.
void AcumulaLinha(std::vector<LinhaListaProdFornec>& linhas, IndiceLista& indice, const LinhaListaProdFornec& l) {
  // The balance is taken per line and then summed: 10 required with 4 received gives 6, and
  // merging a line of 5 with 7 received adds -2, leaving 4. A line of an order "R" adds 0 whatever
  // is missing.
  const double saldo = l.Tipo == 'R' ? 0 : l.QtdeRequerida - l.QtdeRecebida;
  // The unit value is compared exactly, so the same product at 1.10 and at 1.11 in one order stays
  // on two rows.
  const auto chave = std::make_tuple(l.NumPedido, l.CodGrupo, l.CodProduto, l.ValorUnit);
  if (auto it = indice.find(chave); it != indice.end()) {
    // Only the amounts are added; date, description, unit and type stay those of the first line
    // merged.
    LinhaListaProdFornec& r = linhas[it->second];
    r.QtdeRequerida += l.QtdeRequerida;
    r.QtdeRecebida += l.QtdeRecebida;
    r.ValorTotal += l.ValorTotal;
    r.ValorIPI += l.ValorIPI;
    r.ValorICMS += l.ValorICMS;
    r.Saldo += saldo;
    return;
  }
  // Must come before the push_back: the current size is the position the new row is about to take.
  indice.emplace(chave, linhas.size());
  LinhaListaProdFornec n = l;
  n.Unidade = Corta(l.Unidade, 2);
  n.Descricao = Corta(l.Descricao, 120);
  n.Saldo = saldo;
  linhas.push_back(n);
}

// Both ends of the period are included, and the period is tested on the order and again on each
// line, so a line dated outside it is left out even when its order is inside. An empty `codigo`
// means all products.
std::vector<LinhaListaProdFornec> ListaProdutosFornecedores(db::Connection& c, int empresa, Date inicio, Date fim,
                                                            std::optional<int> fornecedor,
                                                            const std::string& codigo) {
  std::vector<LinhaListaProdFornec> out;
  IndiceLista indice;
  const auto pedidos =
      fornecedor ? sql::All(c,
                            "SELECT NumPedido, Tipo FROM PedCompra WHERE CodEmpresa = ? AND Emissao >= ? AND Emissao <= ? "
                            "AND CodFornecedor = ? ORDER BY NumPedido",
                            {empresa, inicio, fim, *fornecedor})
                 : sql::All(c,
                            "SELECT NumPedido, Tipo FROM PedCompra WHERE CodEmpresa = ? AND Emissao >= ? AND Emissao <= ? "
                            "ORDER BY NumPedido",
                            {empresa, inicio, fim});
  for (const sql::Row& p : pedidos) {
    const std::string tipo = sql::Text(p[1]);
    const std::string base =
        "SELECT Emissao, CodGrupo, CodProduto, Descricao, Unidade, QtdeRequerida, QtdeRecebida, ValorUnit, ValorTotal, "
        "ValorIPI, ValorICMS FROM PedCompraProd WHERE NumPedido = ? AND Emissao >= ? AND Emissao <= ?";
    const auto linhas = codigo.empty()
                            ? sql::All(c, base + " ORDER BY NumPedido", {sql::Int(p[0]), inicio, fim})
                            : sql::All(c, base + " AND CodProduto = ? ORDER BY NumPedido",
                                       {sql::Int(p[0]), inicio, fim, codigo});
    for (const sql::Row& r : linhas) {
      LinhaListaProdFornec l;
      l.NumPedido = sql::Int(p[0]);
      // The type comes from the order's header, so all its lines share it; a blank one counts as
      // 'C'.
      l.Tipo = tipo.empty() ? 'C' : tipo[0];
      if (!r[0].IsNull()) l.Emissao = r[0].ToDate();
      l.CodGrupo = sql::Text(r[1]);
      l.CodProduto = sql::Text(r[2]);
      l.Descricao = sql::Text(r[3]);
      l.Unidade = sql::Text(r[4]);
      l.QtdeRequerida = Num(r[5]);
      l.QtdeRecebida = Num(r[6]);
      l.ValorUnit = Num(r[7]);
      l.ValorTotal = Num(r[8]);
      l.ValorIPI = Num(r[9]);
      l.ValorICMS = Num(r[10]);
      AcumulaLinha(out, indice, l);
    }
  }
  return out;
}

// Takes two lookups, since the supplier codes hang on IdProduto and not on group and code. An
// unknown product and one with no supplier code both give an empty string.
std::string CodigoFornecedor(db::Connection& c, const std::string& grupo, const std::string& produto) {
  auto p = sql::First(c, "SELECT IdProduto FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                      {Corta(grupo, 16), produto});
  if (!p) return {};
  auto f = sql::First(c, "SELECT FIRST 1 CodProdutoFornec FROM CadProdutosFornec WHERE IdProduto = ?", {(*p)[0]});
  return f ? sql::Text((*f)[0]) : std::string();
}

// There is no filter on SaldoPendencia, so lines with nothing pending are returned too.
std::vector<LinhaPendente> LinhasPendentes(db::Connection& c, int empresa, int numero) {
  std::vector<LinhaPendente> out;
  // The values are placed by position in the field order of LinhaPendente, which differs from the
  // SELECT's: the group is read first but stored last. Reordering either one can swap texts
  // without a compile error.
  for (const sql::Row& r : sql::All(c,
                                    "SELECT CodGrupo, CodProduto, Descricao, QtdeRequerida, SaldoPendencia FROM "
                                    "PedCompraProd WHERE CodEmpresa = ? AND NumPedido = ?",
                                    {empresa, numero}))
    out.push_back({sql::Text(r[1]), CodigoFornecedor(c, sql::Text(r[0]), sql::Text(r[1])), sql::Text(r[2]), Num(r[3]),
                   Num(r[4]), sql::Text(r[0])});
  return out;
}

std::string TextoListaProdFornec(int numero, const std::vector<LinhaPendente>& linhas) {
  std::string t = "Número do Pedido: " + std::to_string(numero) + "\r\n" +
                  "Nosso Cód. Produto|Cód. Produto Fornec.|Produto|Qtde. Requerida|Pendência\r\n";
  for (const LinhaPendente& l : linhas)
    t += l.CodProduto + "|" + l.CodProdutoFornec + "|" + l.Descricao + "|" +
         number::FixedDecimal(l.QtdeRequerida, 4, ',') + "|" + number::FixedDecimal(l.SaldoPendencia, 4, ',') + "\r\n";
  std::string out;
  // A character the code page lacks becomes "?" rather than losing the file.
  if (!codec::TryEncode(t, codec::CodePage::Win1252, out)) {
    std::string seguro;
    // The fallback encodes one UTF-8 character at a time, so only the one that fails is replaced.
    size_t i = 0;
    while (i < t.size()) {
      // The first byte gives the character's length: "ç" starts with 0xC3 and takes 2 bytes, "→"
      // starts with 0xE2 and takes 3. Encoding single bytes would split such characters. A
      // sequence cut off at the end is harmless to substr, which stops at the end of the text.
      size_t n = 1;
      const auto u = static_cast<unsigned char>(t[i]);
      if (u >= 0xF0) n = 4;
      else if (u >= 0xE0) n = 3;
      else if (u >= 0xC0) n = 2;
      std::string pedaco;
      seguro += codec::TryEncode(t.substr(i, n), codec::CodePage::Win1252, pedaco) ? pedaco : "?";
      i += n;
    }
    out = seguro;
  }
  return out;
}

}  // namespace quinvo::purchases
