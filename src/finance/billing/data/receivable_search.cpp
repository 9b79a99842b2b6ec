/*
 * Turns a range of invoice numbers and a charge code into the rows of the slip and duplicate
 * lists. Both searches start from the same query on Vendas, read the installments from
 * VendasFatura in NumeroFat order and check CtrlFaturamento: the slip search wants a receivable
 * for the installment itself, the duplicate search just one for the sale. The invoice number is
 * taken from the installment text row by row, so one that does not fit an integer ends the whole
 * search with an exception.
 */
#include "finance/billing/data/receivable_search.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/text/text_routines.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"

namespace quinvo::billing {

namespace {

// The service flag picks the number column and the situation together. Both bounds are inclusive
// and are converted before the query, so unreadable text raises before anything is read; a start
// above the end finds no sales.
std::vector<Registro> Vendas(db::Connection& c, const BuscaRecebiveis& b) {
  const int de = InteiroDoTexto(b.DoNumero);
  const int ate = InteiroDoTexto(b.AteNumero);
  if (b.Servico)
    return Registros(c,
                     "SELECT * FROM Vendas WHERE CodEmpresa = ? AND NumeroNFSe >= ? AND NumeroNFSe <= ? "
                     "AND Situacao = 'NFSE' ORDER BY NumeroNFSe",
                     {b.CodEmpresa, de, ate});
  return Registros(c,
                   "SELECT * FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe >= ? AND NumeroNFe <= ? "
                   "AND Situacao = 'NF' ORDER BY NumeroNFe",
                   {b.CodEmpresa, de, ate});
}

}  // namespace

// A text without digits gives 0 instead of an error.
int NumeroNFDaFatura(const std::string& numero_fat) {
  const std::string d = ApenasNumeros(numero_fat);
  if (d.empty()) return 0;
  // Every digit counts: "0000123401" is 123401. A number beyond the integer
  // column is the conversion error the search reports.
  const auto v = convert::TryParseInteger(d);
  // The limit is checked before the cast, which could not hold a larger value: "2147483647"
  // passes, "2147483648" raises.
  if (!v || *v > std::numeric_limits<int32_t>::max())
    throw ConversionError("'" + d + "' não é um valor inteiro válido");
  return static_cast<int>(*v);
}

std::vector<LinhaBoleto> BuscarBoletos(db::Connection& c, const BuscaRecebiveis& b) {
  std::vector<LinhaBoleto> out;
  for (const Registro& venda : Vendas(c, b)) {
    const int numero_venda = venda.Int("NUMEROVENDA");
    const auto parcelas = Registros(c, "SELECT * FROM VendasFatura WHERE NumeroVenda = ? ORDER BY NumeroFat", {numero_venda});
    // Must come before the front() calls below, which need at least one installment.
    if (parcelas.empty()) continue;
    const std::string primeira = parcelas.front().Text("NUMEROFAT");
    if (primeira.empty() || parcelas.front().Null("VENCIMENTOFAT")) continue;
    // The comparison covers rows listed from earlier sales, as nothing of this sale is in the list
    // yet.
    if (std::any_of(out.begin(), out.end(), [&](const LinhaBoleto& l) { return l.NumeroFat == primeira; })) continue;
    int ordinal = 0;
    for (const Registro& p : parcelas) {
      // Counted before the skips, so an installment keeps its place in the sale: if the second of
      // three has no due date, the rows listed carry 1 and 3.
      ++ordinal;
      const std::string fat = p.Text("NUMEROFAT");
      if (fat.empty() || p.Null("VENCIMENTOFAT")) continue;
      auto rec = PrimeiroRegistro(
          c, "SELECT * FROM CtrlFaturamento WHERE NumeroVenda = ? AND CodEmpresa = ? AND Cobranca = ? AND NumeroFat = ?",
          {numero_venda, b.CodEmpresa, b.Cobranca, fat});
      if (!rec) continue;
      const auto cliente = LerPagador(c, venda.Int("NUMEROCLI"));
      LinhaBoleto l;
      l.CodEmpresa = b.CodEmpresa;
      l.NumeroVenda = numero_venda;
      l.NumeroCli = venda.Int("NUMEROCLI");
      l.Nome = venda.Text("NOME");
      l.NumeroNF = NumeroNFDaFatura(fat);
      l.NumeroFat = fat;
      l.VencimentoFat = p.Data("VENCIMENTOFAT");
      l.ValorFat = p.Double("VALORFAT");
      l.Parcela = ordinal;
      // The account's instructions win; those stored with the receivable serve when the account is
      // absent or has none.
      const std::string instr = b.Conta ? b.Conta->InstrucoesMultaAtraso : std::string();
      l.Instrucoes = !instr.empty() ? instr : rec->Text("INSTRUCOES");
      // A client that is not found counts as not registered for DDA.
      l.DDA = cliente && cliente->CadastroDDA == "S" ? "S" : "N";
      l.Imprimir = "S";
      l.RemessaGerada = rec->Text("REMESSAGERADA").empty() ? "N" : rec->Text("REMESSAGERADA");
      l.DiasLimitePagto = b.Conta ? b.Conta->DiasLimitePagto : 0;
      out.push_back(l);
    }
  }
  return out;
}

std::vector<LinhaDuplicata> BuscarDuplicatas(db::Connection& c, const BuscaRecebiveis& b,
                                             const std::function<void(const LinhaDuplicata&)>& cada,
                                             const std::function<void()>& entre_linhas) {
  std::vector<LinhaDuplicata> out;
  for (const Registro& venda : Vendas(c, b)) {
    if (entre_linhas) entre_linhas();
    const int numero_venda = venda.Int("NUMEROVENDA");
    // The installment number is not part of this test, so one matching receivable brings in all
    // the sale's installments, including those without a receivable of their own.
    const bool tem = PrimeiroRegistro(c, "SELECT 1 FROM CtrlFaturamento WHERE NumeroVenda = ? AND CodEmpresa = ? AND Cobranca = ?",
                                      {numero_venda, b.CodEmpresa, b.Cobranca})
                         .has_value();
    if (!tem) continue;
    for (const Registro& p : Registros(c, "SELECT * FROM VendasFatura WHERE NumeroVenda = ? ORDER BY NumeroFat", {numero_venda})) {
      if (entre_linhas) entre_linhas();
      const std::string fat = p.Text("NUMEROFAT");
      // Compared with every row found so far, across sales.
      if (std::any_of(out.begin(), out.end(),
                      [&](const LinhaDuplicata& d) { return d.CodEmpresa == b.CodEmpresa && d.NumeroFat == fat; }))
        continue;
      LinhaDuplicata d;
      d.CodEmpresa = b.CodEmpresa;
      d.NumeroVenda = numero_venda;
      d.NumeroCli = venda.Int("NUMEROCLI");
      d.Nome = venda.Text("NOME");
      d.NumeroNF = NumeroNFDaFatura(fat);
      d.NumeroFat = fat;
      d.VencimentoFat = p.Data("VENCIMENTOFAT");
      d.ValorFat = p.Double("VALORFAT");
      out.push_back(d);
      if (cada) cada(d);
    }
  }
  return out;
}

}  // namespace quinvo::billing
