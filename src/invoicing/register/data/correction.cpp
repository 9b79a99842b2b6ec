/*
 * Loads one sale, found by its NF-e or NFS-e number, into a VendaCorrigida and writes corrections
 * back to the same rows. The loaded struct is the handle for both writers: they go by its achada
 * flag and NumeroVenda, and TrocaVendedor also by the CodVendedor, TotalProd and client read at
 * that time. So CarregaVendaCorrecao has to run first, and again after a write if the caller needs
 * current values. Each writer opens its own transaction, commits it at the end, and on an
 * exception rolls back and passes the exception on.
 */
#include "invoicing/register/data/correction.h"

#include <vector>

#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

namespace {

using Linha = std::vector<db::Value>;

// Values are bound by position from 0, so v must list them in the order of the question marks. All
// rows are read into memory before returning, so callers can run the next statement at once.
std::vector<Linha> Todas(db::Connection& fb, const std::string& sql, const Linha& v) {
  auto st = fb.Prepare(sql);
  for (std::size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
  st->Execute();
  std::vector<Linha> out;
  Linha l;
  while (st->Fetch(l)) out.push_back(l);
  return out;
}

// The affected-row count lets GravaCorrecao tell an update that found no row from one that did.
int64_t Executa(db::Connection& fb, const std::string& sql, const Linha& v) {
  auto st = fb.Prepare(sql);
  for (std::size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
  st->Execute();
  return st->RowsAffected();
}

// Null and blank text both come out as an empty string, so callers cannot tell them apart.
std::string Texto(const db::Value& v) { return v.IsNull() ? "" : text::Trim(v.ToText()); }
std::optional<double> Real(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDouble();
}
// The way back from Real: an empty amount is stored as null, not as zero.
db::Value Nulo(const std::optional<double>& v) { return v ? db::Value(*v) : db::Value(); }

void Comissao(db::Connection& fb, VendaCorrigida& v) {
  const auto c = Todas(fb,
                       "SELECT CADV.Vendedor, CV.CodVendedor, CV.Pago FROM ComissaoVend CV JOIN CadVendedores CADV ON "
                       "CADV.CodVendedor = CV.CodVendedor WHERE CV.NumeroVenda = ?",
                       {v.NumeroVenda});
  // The fields are cleared first, so a sale without a commission row ends with CodVendedor 0,
  // which TrocaVendedor sees as different from any code it accepts. The join also leaves out
  // commission rows whose salesperson is not in CadVendedores.
  v.Vendedor.clear();
  v.CodVendedor = 0;
  v.comissao_paga = false;
  if (c.empty()) return;
  v.Vendedor = Texto(c[0][0]);
  v.CodVendedor = c[0][1].IsNull() ? 0 : static_cast<int>(c[0][1].ToInt64());
  // Just "S" counts as paid; null, "N" or any other text reads as unpaid.
  v.comissao_paga = Texto(c[0][2]) == "S";
}

}  // namespace

VendaCorrigida CarregaVendaCorrecao(db::Connection& fb, int cod_empresa, NumeroCorrigido qual, long long numero) {
  VendaCorrigida v;
  if (qual == NumeroCorrigido::Nenhum) return v;
  // The column name cannot be a bound value, so it is picked from two literals; the number itself
  // is bound.
  const std::string coluna = qual == NumeroCorrigido::NFe ? "NumeroNFe" : "NumeroNFSe";
  const auto r = Todas(fb,
                       "SELECT NumeroVenda, NumeroCli, CodEmpresa, DataEmissao, NumeroNFe, NumeroNFSe, Nome, Situacao, "
                       "BaseCalcICMS, TotalICMS, TotalGeral, TotalProd FROM Vendas WHERE CodEmpresa = ? AND " +
                           coluna + " = ? ORDER BY NumeroVenda",
                       {cod_empresa, numero});
  if (r.empty()) return v;
  const Linha& l = r.front();
  v.achada = true;
  v.NumeroVenda = static_cast<int>(l[0].ToInt64());
  v.NumeroCli = l[1].IsNull() ? 0 : static_cast<int>(l[1].ToInt64());
  v.CodEmpresa = l[2].IsNull() ? 0 : static_cast<int>(l[2].ToInt64());
  if (!l[3].IsNull()) v.DataEmissao = l[3].ToDate();
  // An NFS-e number that is null, blank or "0" counts as absent. With NumeroNFSe "0" and NumeroNFe
  // "123" the form gets "123"; with NumeroNFSe "45" it gets "45", whatever the NF-e column holds.
  v.numero = Texto(l[5]).empty() || Texto(l[5]) == "0" ? Texto(l[4]) : Texto(l[5]);
  v.Nome = Texto(l[6]);
  v.Situacao = Texto(l[7]);
  v.BaseCalcICMS = Real(l[8]);
  v.TotalICMS = Real(l[9]);
  v.TotalGeral = Real(l[10]);
  v.TotalProd = Real(l[11]);
  if (const auto t = Todas(fb, "SELECT FreteConta FROM VendasTransp WHERE NumeroVenda = ?", {v.NumeroVenda}); !t.empty())
    v.FreteConta = Texto(t[0][0]);
  if (const auto k = Todas(fb, "SELECT ChaveAcesso, Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?",
                           {v.NumeroVenda});
      !k.empty()) {
    v.ChaveAcesso = Texto(k[0][0]);
    v.Protocolo = Texto(k[0][1]);
  }
  Comissao(fb, v);
  return v;
}

void GravaCorrecao(db::Connection& fb, const VendaCorrigida& v, NumeroCorrigido qual, const Correcao& c,
                   const std::function<void()>& tambem) {
  if (!v.achada || qual == NumeroCorrigido::Nenhum) return;
  fb.StartTransaction();
  try {
    const db::Value numero = c.numero ? db::Value(*c.numero) : db::Value();
    // Both number columns are rewritten: the chosen one takes the new number and the other becomes
    // null. Correcting an NF-e to 123 stores NumeroNFe 123 and NumeroNFSe null; an empty number
    // box leaves both null.
    const db::Value nfe = qual == NumeroCorrigido::NFe ? numero : db::Value();
    const db::Value nfse = qual == NumeroCorrigido::NFSe ? numero : db::Value();
    Executa(fb,
            "UPDATE Vendas SET NumeroNF = NULL, NumeroNFe = ?, NumeroNFSe = ?, DataEmissao = ?, Nome = ?, Situacao = ?, "
            "BaseCalcICMS = ?, TotalICMS = ?, TotalGeral = ? WHERE NumeroVenda = ?",
            {nfe, nfse, c.DataEmissao, c.Nome, c.Situacao, Nulo(c.BaseCalcICMS), Nulo(c.TotalICMS), Nulo(c.TotalGeral),
             v.NumeroVenda});
    // An update that touches no row means the sale has no key row yet, so one is inserted. The
    // freight row below follows the same pattern.
    if (Executa(fb, "UPDATE VendasChaveProtNFe SET ChaveAcesso = ?, Protocolo = ? WHERE NumeroVenda = ?",
                {c.ChaveAcesso, c.Protocolo, v.NumeroVenda}) == 0)
      Executa(fb, "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (?, ?, ?)",
              {v.NumeroVenda, c.ChaveAcesso, c.Protocolo});
    // Called before the commit, so an exception thrown by the callback also undoes the header and
    // key changes above.
    if (tambem) tambem();
    if (Executa(fb, "UPDATE VendasTransp SET FreteConta = ? WHERE NumeroVenda = ?", {c.FreteConta, v.NumeroVenda}) == 0)
      Executa(fb, "INSERT INTO VendasTransp (NumeroVenda, FreteConta) VALUES (?, ?)", {v.NumeroVenda, c.FreteConta});
    fb.Commit();
  } catch (...) {
    fb.Rollback();
    throw;
  }
}

void TrocaVendedor(db::Connection& fb, const VendaCorrigida& v, int cod_vendedor) {
  // The comparison uses the salesperson loaded with the sale, not a fresh read.
  if (!v.achada || cod_vendedor == 0 || cod_vendedor == v.CodVendedor) return;
  fb.StartTransaction();
  try {
    const auto linhas = Todas(fb, "SELECT CodVendedor FROM ComissaoVend WHERE NumeroVenda = ?", {v.NumeroVenda});
    if (linhas.empty()) {
      const auto vend = Todas(fb, "SELECT Comissao FROM CadClientesVendedores WHERE CodCliente = ?", {v.NumeroCli});
      // The rate is a percentage of the product total: TotalProd 1500 at a rate of 2 gives 30. If
      // the client has no rate, or the sale no product total, the commission is stored as null
      // rather than 0.
      const std::optional<double> taxa = vend.empty() ? std::nullopt : Real(vend[0][0]);
      const std::optional<double> valor =
          taxa && v.TotalProd ? std::optional<double>(*v.TotalProd * *taxa / 100) : std::nullopt;
      Executa(fb,
              "INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroCli, Nome, DataVenda, ValorVenda, "
              "ValorComissao, Pago, Tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)",
              {v.CodEmpresa, cod_vendedor, v.NumeroVenda, v.NumeroCli, v.Nome,
               v.DataEmissao ? db::Value(*v.DataEmissao) : db::Value(), Nulo(v.TotalProd), Nulo(valor), v.Situacao});
    } else {
      // Only the first row of the sale moves; the rows carry no key of their
      // own, so the first one is told by the database's row key.
      Executa(fb,
              "UPDATE ComissaoVend SET CodVendedor = ? WHERE RDB$DB_KEY = "
              "(SELECT FIRST 1 RDB$DB_KEY FROM ComissaoVend WHERE NumeroVenda = ?)",
              {cod_vendedor, v.NumeroVenda});
    }
    fb.Commit();
  } catch (...) {
    fb.Rollback();
    throw;
  }
}

}  // namespace quinvo::invoicing::registro
