/*
 * Reads ICMS rates from TABELAICMS and fills in the DIFAL figures of the current NF-e item. The
 * three lookups by client share one query routine and take the client's state as column, differing
 * in the row they ask for. The warning text and the DIFAL calculation both start from the
 * destination lookup, so they see the same rate. Nothing is cached: a lookup with a known column
 * queries the connection again.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "sales/posting/data/icms_lookup.h"

#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/icms_rates.h"

namespace quinvo::vendas {

double AliquotaTabelaICMS(db::Connection& c, std::string_view uf_linha, std::string_view uf_coluna) {
  const std::string_view coluna = ColunaUF(IndiceUF(uf_coluna));
  if (coluna.empty()) return 0;
  // A column name cannot be a bound parameter, so it goes into the SQL text, taken from ColunaUF
  // and not from the caller's string; the row state is bound.
  const std::string sel = "SELECT FIRST 1 " + std::string(coluna) + " FROM TABELAICMS";
  auto l = sql::Primeira(c, sel + " WHERE UF = ?", {std::string(uf_linha)});
  if (!l) l = sql::Primeira(c, sel);
  if (!l || (*l)[0].IsNull()) return 0;
  return number::RoundAbnt((*l)[0].ToDouble(), 2);
}

double AliquotaICMSPorUFCliente(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa) {
  return AliquotaTabelaICMS(c, uf_empresa, cliente.UF_NF);
}

double AliquotaICMSInternaUFCliente(db::Connection& c, const ClienteVenda& cliente) {
  return AliquotaTabelaICMS(c, cliente.UF_NF, cliente.UF_NF);
}

double AliquotaICMSUFDestino(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa,
                             std::string_view ajuste) {
  std::string_view linha;
  // With company SP and client RJ, "Não" reads row SP, column RJ; "Sim" reads row RJ, column RJ,
  // unless the client is an ICMS contributor, who stays on row SP.
  if (ajuste == "Não") linha = uf_empresa;
  else if (ajuste == "Sim") linha = cliente.IndInscEstadual != "1-CONTRIBUINTE DE ICMS" ? cliente.UF_NF : uf_empresa;
  // Any other value reads the first row of the table.
  return AliquotaTabelaICMS(c, linha, cliente.UF_NF);
}

std::string AvisoAliquotaUFDestino(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa,
                                   std::string_view ajuste) {
  // Without this exit, the 0 returned for an unknown column would be reported as a missing rate.
  if (ColunaUF(IndiceUF(cliente.UF_NF)).empty()) return {};
  // A stored rate of 0 also gets the warning, like a null cell.
  if (AliquotaICMSUFDestino(c, cliente, uf_empresa, ajuste) > 0) return {};
  std::string_view linha;
  // Must stay the same choice as in AliquotaICMSUFDestino, or the message names a row that was not
  // asked for.
  if (ajuste == "Não") linha = uf_empresa;
  else if (ajuste == "Sim") linha = cliente.IndInscEstadual != "1-CONTRIBUINTE DE ICMS" ? cliente.UF_NF : uf_empresa;
  const std::string onde = linha.empty() ? "primeira linha, coluna " + cliente.UF_NF
                                         : "linha " + std::string(linha) + ", coluna " + cliente.UF_NF;
  return "Falta a alíquota de ICMS de " + cliente.UF_NF + " no Cadastro de ICMS por UF (" + onde +
         "): o DIFAL devido a " + cliente.UF_NF +
         " sai com alíquota e valor 0. Cadastre-a em Cadastros > Cadastro de ICMS por UF e clique em \"Cálcular\" "
         "de novo.";
}

void CalcularAliquotaICMSInterestadual(db::Connection& c, const ClienteVenda& cliente, std::string_view uf_empresa,
                                       std::string_view ajuste, AliquotasICMSVenda& a) {
  a.DataCorrente = Date::Today();
  a.AnoCorrente = static_cast<uint16_t>(a.DataCorrente.year);
  a.MesCorrente = static_cast<uint16_t>(a.DataCorrente.month);
  a.DiaCorrente = static_cast<uint16_t>(a.DataCorrente.day);
  a.PercentualPartilhaOrigem = 0;
  a.PercentualPartilhaDestino = 100;
  a.AliquotaICMSTabela = AliquotaICMSUFDestino(c, cliente, uf_empresa, ajuste);
  a.AliquotaICMSDestino = a.AliquotaICMSTabela;
  // Throws after the date, share and table rate fields of `a` are already written.
  if (a.CodSitTribItem.empty() || a.CodSitTribItem[0] < '0' || a.CodSitTribItem[0] > '9')
    throw Exception(convert::InvalidValueMessage(a.CodSitTribItem.substr(0, 1), convert::Expected::Integer));
  // The first digit is the origin: "160" gives 1. The interstate rate below depends on it.
  a.OrigemItem = a.CodSitTribItem[0] - '0';
  a.IndiceUFCliente = IndiceUF(cliente.UF_NF);
  a.AliquotaICMSInterestadual = AliquotaInterestadual(a.OrigemItem, uf_empresa, cliente.UF_NF);
  a.DiferencaAliquotaICMS = DiferencaAliquota(a.AliquotaICMSDestino, a.AliquotaICMSInterestadual);
}

}  // namespace quinvo::vendas
