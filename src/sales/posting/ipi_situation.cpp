/*
 * Settles the IPI situation of a sale line and loads the lists and the credit rate used when items
 * are entered. SelecionarCSTIPI picks the situations by the movement, then either fixes a code or
 * asks through the callback, depending on the regime, the company type, the IPI value and whether
 * the CFOP is a return. The line's ValorIPIVenda must be computed before it is called. The loaders
 * turn null columns into empty texts and trim trailing blanks.
 */
#include "sales/posting/ipi_situation.h"

#include <algorithm>
#include <array>

#include "core/system/globals.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {

const std::string kSaidaTributada = "50-SAÍDA TRIBUTADA";
const std::string kSaidaNaoTributada = "53-SAÍDA NÃO-TRIBUTADA";
const std::string kEnquadramentoOutros = "999";

}  // namespace

// The lists are static, so the returned reference stays valid; any other movement gets a shared
// empty list.
const std::vector<std::string>& SituacoesIPI(std::string_view movimento) {
  static const std::vector<std::string> kEntrada = {
      "00-ENTRADA COM RECUPERAÇÃO DE CRÉDITO", "01-ENTRADA TRIBUTADA COM ALIQUOTA ZERO", "02-ENTRADA ISENTA",
      "03-ENTRADA NÃO-TRIBUTADA", "04-ENTRADA IMUNE", "05-ENTRADA COM SUSPENSÃO"};
  static const std::vector<std::string> kSaida = {
      kSaidaTributada, "51-SAÍDA TRIBUTADA COM ALIQUOTA ZERO", "52-SAÍDA ISENTA", kSaidaNaoTributada,
      "54-SAÍDA IMUNE", "55-SAÍDA COM SUSPENSÃO", "99-OUTRAS SAÍDAS"};
  static const std::vector<std::string> kNenhuma;
  if (movimento == "ENTRADA") return kEntrada;
  if (movimento == "SAÍDA") return kSaida;
  return kNenhuma;
}

bool CFOPDevolucao(std::string_view cfop) {
  static const std::array<std::string_view, 19> kFinais = {"201", "202", "208", "209", "210", "410", "411",
                                                           "412", "413", "503", "553", "555", "556", "660",
                                                           "661", "662", "918", "919", "921"};
  // Only the form "5.202" or "6.202" is accepted: five characters with a dot after the first
  // digit. The last three are then looked up, so "5202" and "1.202" are not returns here.
  if (cfop.size() != 5 || (cfop[0] != '5' && cfop[0] != '6') || cfop[1] != '.') return false;
  return std::find(kFinais.begin(), kFinais.end(), cfop.substr(2)) != kFinais.end();
}

void SelecionarCSTIPI(const EntradaCSTIPI& e, ItemVendaTMP& l, const EscolherCSTIPI& escolher) {
  const std::vector<std::string>& situacoes = SituacoesIPI(e.cliente.Movimento);
  auto pergunta = [&](const std::string& cst, const std::string& enq) {
    // Without a callback the line keeps the two values it had.
    if (!escolher) return;
    const auto [s, c] = escolher(situacoes, cst, enq);
    l.CSTIPI_NFe = s;
    l.cEnqIPI_NFe = c;
  };
  // The work column holds the situation's two-digit code, as the dialog's
  // choice is stored; the NF-e reads it as a number.
  auto fixa = [&](const std::string& cst) {
    l.CSTIPI_NFe = cst.substr(0, 2);
    l.cEnqIPI_NFe = kEnquadramentoOutros;
  };
  const PaginaClienteVenda& c = e.cliente;
  if (c.LancamentoNotaFiscal || c.LancamentoOrcamento || c.LancamentoPedido || c.LancamentoVale) {
    const bool devolucao = CFOPDevolucao(e.cfop);
    if ((e.CRTEmpresa == 2 || e.CRTEmpresa == 3) && !devolucao) {
      if (e.TipoEmpresa == "1 - INDÚSTRIA") {
        // An industry is asked whenever the line has no IPI, whatever the setting says. With IPI,
        // "SIM" asks and "NÃO" fixes code 50; any other setting leaves the line unchanged.
        if (l.ValorIPIVenda == 0 || e.ExibirCSTIPI == "SIM") pergunta("", "");
        if (l.ValorIPIVenda > 0 && e.ExibirCSTIPI == "NÃO") fixa(kSaidaTributada);
      } else if (e.TipoEmpresa == "2 - COMÉRCIO") {
        fixa(kSaidaNaoTributada);
      }
    }
    if (e.CRTEmpresa == 1 && !devolucao) fixa(kSaidaNaoTributada);
    // A return is asked only when it carries IPI, and the dialog starts from the line's current
    // values rather than empty ones. A return without IPI keeps what it had.
    if (devolucao && l.ValorIPIVenda > 0) pergunta(l.CSTIPI_NFe, l.cEnqIPI_NFe);
  }
  // This stands outside the block above because a complement may be none of those four postings;
  // it depends on neither regime nor CFOP.
  if (c.ComplementoICMSIPI && l.ValorIPIVenda > 0) pergunta("", "");
}

std::vector<std::string> CarregarCFOPs(db::Connection& c, const std::string& tipo) {
  std::vector<std::string> r;
  if (tipo.empty()) return r;
  for (const sql::Linha& l :
       sql::Consulta(c, "SELECT CodFiscalOP FROM NatOperacao WHERE TipoOperacao = ? ORDER BY CodFiscalOP", {tipo}))
    r.push_back(l[0].IsNull() ? std::string() : text::TrimRight(l[0].ToText()));
  return r;
}

std::vector<std::string> CarregarNCMs(db::Connection& c) {
  std::vector<std::string> r;
  for (const sql::Linha& l : sql::Consulta(c, "SELECT NCM FROM TabelaTIPI"))
    r.push_back(l[0].IsNull() ? std::string() : text::TrimRight(l[0].ToText()));
  return r;
}

std::vector<std::string> CarregarUnidades(db::Connection& c) {
  std::vector<std::string> r;
  // The shared dialog flag tells whether an empty unit was met.
  RetornoDialogo = 0;
  for (const sql::Linha& l : sql::Consulta(c, "SELECT Unidade FROM CadUnidades")) {
    const std::string u = l[0].IsNull() ? std::string() : text::TrimRight(l[0].ToText());
    // Null and blank units both set the flag and stay out of the list, but the delete below
    // removes only the null rows. The flag is global and keeps its value after the return.
    if (u.empty())
      RetornoDialogo = 1;
    else
      r.push_back(u);
  }
  if (RetornoDialogo == 1) sql::Executa(c, "DELETE FROM CadUnidades WHERE Unidade IS NULL");
  return r;
}

double AliquotaCredSNPorCFOP(db::Connection& c, int cod_empresa, std::string_view cfop) {
  const auto l = sql::Primeira(c, "SELECT AliquotaCredSN FROM CadEmpresasCredSNCFOP WHERE CodEmpresa = ? AND CFOP = ?",
                               {cod_empresa, std::string(cfop)});
  // A missing row and a null rate both mean no credit.
  if (!l || (*l)[0].IsNull()) return 0;
  return number::RoundAbnt((*l)[0].ToDouble(), 2);
}

}  // namespace quinvo::vendas
