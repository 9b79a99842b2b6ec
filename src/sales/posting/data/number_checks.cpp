/*
 * Compares invoice numbers with the sales stored for a company and returns the message to show, if
 * there is one. Both functions only read: they correct no counter and stop nothing themselves,
 * which is left to the caller. The caller must tell nullopt, nothing to report, from a present but
 * empty text.
 */
#include "sales/posting/data/number_checks.h"

#include "platform/base/convert.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {

// Keeps null apart from 0, so a missing counter is not mistaken for a counter standing at zero.
std::optional<int64_t> Inteiro(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToInt64();
}

}  // namespace

std::optional<std::string> NumeroNFeEmUso(db::Connection& c, int cod_empresa, std::string_view numero,
                                          std::string_view ambiente) {
  const auto n = convert::TryParseInteger(numero);
  // A text that is not an integer cannot match a stored number, so it is reported as no conflict.
  if (!n) return std::nullopt;
  // Any sale of the company counts here, whatever its Situacao or Status.
  if (!sql::Primeira(c, "SELECT FIRST 1 1 FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ?", {cod_empresa, *n}))
    return std::nullopt;
  const bool homologacao = ambiente.empty() || ambiente == "2 - HOMOLOGAÇÃO";
  if (!homologacao && ambiente != "1 - PRODUÇÃO") return std::string();
  // The sale with the highest NF-e number stored; under homologation its own
  // NumeroNF is the one named.
  const auto ultimo = sql::Primeira(c, "SELECT FIRST 1 NumeroNF, NumeroNFe FROM Vendas WHERE CodEmpresa = ? AND "
                                       "NumeroNFe IS NOT NULL ORDER BY NumeroNFe DESC, NumeroVenda DESC",
                                    {cod_empresa});
  // Dereferenced untested because the first query already found a sale of this company with an
  // NF-e number, so the ordered one has a row to return.
  const db::Value& v = (*ultimo)[homologacao ? 0 : 1];
  return "A T E N Ç Ã O\r\rFoi detectado um salto na numeração da NFe.\r\rPara evitar duplicidade na emissão da "
         "NFe, ajuste o número desta NFe\r\r\rNº da última NFe emitida: " +
         (v.IsNull() ? std::string() : std::to_string(v.ToInt64()));
}

std::optional<std::string> ConferirContadorNF(db::Connection& c, int cod_empresa, bool recibo,
                                              std::string_view movimento) {
  const auto contador = sql::Primeira(c, "SELECT NumeroNF, NumeroNFSe, NumeroNFSeNacional, NumeroRec FROM NumeroNF "
                                         "WHERE CodEmpresa = ?",
                                      {cod_empresa});
  // Without a counter row every index gives nullopt; the indexes follow the column order of the
  // SELECT above.
  const auto valor = [&](size_t i) { return contador ? Inteiro((*contador)[i]) : std::nullopt; };
  if (recibo) {
    const auto l = sql::Primeira(c, "SELECT MAX(NumeroNF) FROM Vendas WHERE CodEmpresa = ? AND Situacao = 'RC' AND "
                                    "Status = 3",
                                 {cod_empresa});
    // MAX without GROUP BY returns one row even when no sale matches, so the row is there and a
    // null value means no receipt was stored.
    const auto ultimo = Inteiro((*l)[0]);
    // A difference in either direction is reported: with 120 as the last receipt, counters of 119,
    // 121 or null all give the message, and only 120 is silent.
    if (!ultimo || valor(3) == ultimo) return std::nullopt;
    return "A T E N Ç Ã O\r\rExiste um intervalo na numeração do recibo\r\rN° do último RECIBO emitido = " +
           std::to_string(*ultimo);
  }
  // Both service movements share one MAX over NumeroNFSe but are compared below with separate
  // counters, NumeroNFSe and NumeroNFSeNacional.
  const bool nfse = movimento == "NFSe" || movimento == "NFSe Nacional";
  const auto l = sql::Primeira(c,
                               nfse ? "SELECT MAX(NumeroNFSe) FROM Vendas WHERE CodEmpresa = ? AND Situacao <> 'PNF' "
                                      "AND Status = 2"
                                    : "SELECT MAX(NumeroNFe) FROM Vendas WHERE CodEmpresa = ? AND Situacao <> 'PNF' "
                                      "AND Status = 1",
                               {cod_empresa});
  const auto ultimo = Inteiro((*l)[0]);
  if (!ultimo) return std::nullopt;
  std::string texto;
  // A movement outside the four named here leaves the text empty, and so ends as nothing to
  // report.
  if ((movimento == "ENTRADA" || movimento == "SAÍDA") && valor(0) != ultimo)
    texto = "N° da última NFe emitida = " + std::to_string(*ultimo);
  else if (movimento == "NFSe" && valor(1) != ultimo)
    texto = "N° da última NFSe emitida = " + std::to_string(*ultimo);
  else if (movimento == "NFSe Nacional" && valor(2) != ultimo)
    texto = "N° da última NFSe emitida = " + std::to_string(*ultimo);
  if (texto.empty()) return std::nullopt;
  return "A T E N Ç Ã O\r\rExiste um intervalo na numeração da nota fiscal\r\r" + texto;
}

}  // namespace quinvo::vendas
