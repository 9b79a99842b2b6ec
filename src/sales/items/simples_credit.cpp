/*
 * Builds the credit statements in three steps: read the items of the work table, add up their
 * totals by CSOSN family and CFOP, then look up one rate per group and write its line. The
 * grouping takes the rate lookup as a function, so it needs no database itself; the last function
 * ties it to the two connections.
 */
#include "sales/items/simples_credit.h"

#include <map>

#include "platform/base/text.h"

namespace quinvo::sales {

using N = DecimalNumber;

// Only these four spellings of a family match, so "3101" gives "" and the item earns no credit
// line.
std::string FamiliaCSOSNCredito(std::string_view c) {
  for (const char* familia : {"101", "201"}) {
    const std::string f = familia;
    if (c == f || c == "0" + f || c == "1" + f || c == "2" + f) return f;
  }
  return "";
}

std::vector<std::string> LinhasCreditoSN(const std::vector<ItemCreditoSN>& itens,
                                         const std::function<N(const std::string&)>& aliquota_cfop, bool com_valor) {
  std::map<std::string, N> somas;  // "family|CFOP", sorted
  for (const ItemCreditoSN& i : itens) {
    const std::string familia = FamiliaCSOSNCredito(i.CodSitTrib);
    if (familia.empty()) continue;
    // Totals are added before the rate is applied, so the cents are formed once per line: items of
    // 100 and 300 under "101|5101" at rate 2 give 400 × 2 / 100 = 8.
    somas[familia + "|" + i.CFOP] += i.ValorTotalItem;
  }
  std::vector<std::string> linhas;
  for (const auto& [chave, soma] : somas) {
    const size_t barra = chave.find('|');
    const std::string familia = chave.substr(0, barra), cfop = chave.substr(barra + 1);
    const N r = aliquota_cfop(cfop);
    // This also drops the 201 line that shows no amount, so the rate matters even when com_valor
    // is false.
    if (r <= N()) continue;
    const std::string valor = N::Divide(soma * r, 100).Format(2) + " CORRESPONDENTE À ALÍQUOTA DE " + r.Format(2) +
                              "% (CFOP " + cfop + ") NOS TERMOS DO ART. 23 DA LC 123/2006;";
    if (familia == "101") {
      linhas.push_back("CSOSN 101 PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ " + valor);
    } else if (com_valor) {
      linhas.push_back(
          "CSOSN 201 TRIBUTADO PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ST; PERMITE O "
          "APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ " +
          valor);
    } else {
      linhas.push_back(
          "CSOSN 201 TRIBUTADO PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ST;");
    }
  }
  return linhas;
}

N AliquotaCredSNCFOP(db::Connection& conn, int cod_empresa, const std::string& cfop) {
  auto st = conn.Prepare(
      "SELECT AliquotaCredSN FROM CadEmpresasCredSNCFOP WHERE CodEmpresa = ? AND CFOP = ?");
  st->Bind(0, db::Value(cod_empresa));
  st->Bind(1, db::Value(cfop));
  st->Execute();
  std::vector<db::Value> row;
  N r;
  if (st->Fetch(row) && !row[0].IsNull()) r = N::FromDouble(row[0].ToDouble());
  std::vector<db::Value> rest;
  // Further rows are fetched and ignored: the first row sets the rate, and the statement is read
  // to its end.
  while (st->Fetch(rest)) {
  }
  return r;
}

std::vector<ItemCreditoSN> ItensCreditoSN(db::Connection& work) {
  std::vector<ItemCreditoSN> itens;
  auto st = work.Prepare("SELECT CodSitTrib, CFOP, ValorTotalItem FROM VendasItensTMP ORDER BY rowid");
  st->Execute();
  std::vector<db::Value> row;
  // A NULL code becomes "", which belongs to no family, so the item is left out later; a NULL
  // total counts as zero.
  auto texto = [](const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); };
  while (st->Fetch(row)) {
    itens.push_back({texto(row[0]), texto(row[1]), row[2].IsNull() ? N() : N::FromDouble(row[2].ToDouble())});
  }
  return itens;
}

// The two connections have the same type but different roles: conn holds the registered rates,
// itens the work table. Lines already in memo stay, so a second call adds the statements again.
void GerarTextoCredSN(db::Connection& conn, db::Connection& itens, int cod_empresa, bool com_valor,
                      std::vector<std::string>& memo) {
  const std::vector<std::string> linhas = LinhasCreditoSN(
      ItensCreditoSN(itens), [&](const std::string& cfop) { return AliquotaCredSNCFOP(conn, cod_empresa, cfop); },
      com_valor);
  memo.insert(memo.end(), linhas.begin(), linhas.end());
}

}  // namespace quinvo::sales
