/*
 * Removes a sale's invoice in one of two ways: deleting the sale with its dependent rows, or
 * clearing its document numbers so that it stands as "OS" again. ExcluirNotaFiscal first looks the
 * sale up within the company, then does the chosen work in one transaction, taking the tables to
 * clear from TabelasDaVenda. An exception rolls everything back and reaches the caller.
 */
#include "invoicing/register/data/invoice_removal.h"

#include <cctype>

#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

// The names are joined into DELETE statements as they stand, so each must be a table with a
// NumeroVenda column.
std::vector<std::string> TabelasDaVenda(const std::string& exibir_modulos) {
  std::vector<std::string> t = {"VendasCCe"};
  if (exibir_modulos == "Dremvat") t.push_back("VendasCertQualidade");
  for (const char* n : {"VendasChaveProtNFe", "VendasCodFiscalOP", "VendasComp", "VendasDadosAdicionais", "VendasFatura",
                        "VendasFaturaFormaPagto", "VendasHistorico", "VendasItens", "VendasItensComp",
                        "VendasItensFiscal", "VendasItensImport", "VendasItensInfAdProd"})
    t.push_back(n);
  if (exibir_modulos == "JX") t.push_back("VendasItensOSJX");
  for (const char* n : {"VendasItensServRec", "VendasItensSTRetAntCompra", "VendasItensTrib", "VendasItensUnidTrib",
                        "VendasNFSe", "VendasOBS", "VendasTransp", "VendasXMLNFe", "VendasXMLNFeCan",
                        "VendasXMLNFeCCe"})
    t.push_back(n);
  return t;
}

namespace {

void Executa(db::Connection& fb, const std::string& sql, const std::vector<db::Value>& v) {
  auto st = fb.Prepare(sql);
  for (std::size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
  st->Execute();
}

// Both names are upper-cased and the listed one trimmed before comparing, since Firebird keeps
// unquoted names in upper case while the list here is in mixed case.
bool ExisteTabela(db::Connection& fb, const std::string& nome) {
  std::string alvo = nome;
  for (char& c : alvo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::string t : fb.GetTableNames()) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text::Trim(t) == alvo) return true;
  }
  return false;
}

}  // namespace

void ExcluirNotaFiscal(db::Connection& fb, OpcaoExclusao opcao, int cod_empresa, int numero_venda,
                       const std::string& exibir_modulos) {
  if (opcao == OpcaoExclusao::Nenhuma) return;
  auto st = fb.Prepare("SELECT NumeroVenda, NumeroCli FROM Vendas WHERE CodEmpresa = ? AND NumeroVenda = ?");
  st->Bind(0, cod_empresa);
  st->Bind(1, numero_venda);
  st->Execute();
  std::vector<db::Value> l;
  if (!st->Fetch(l)) return;
  // Copied out now because the loop below reads into l again.
  const db::Value venda = l[0], cliente = l[1];
  while (st->Fetch(l)) {
  }
  fb.StartTransaction();
  try {
    if (opcao == OpcaoExclusao::ExcluirNF) {
      Executa(fb, "DELETE FROM CtrlFaturamento WHERE NumeroVenda = ? AND NumeroCli = ? AND CodEmpresa = ?",
              {venda, cliente, cod_empresa});
      for (const std::string& t : TabelasDaVenda(exibir_modulos)) {
        // The edition tables exist only in the databases of that edition.
        const bool edicao = t == "VendasCertQualidade" || t == "VendasItensOSJX";
        // Just the edition tables are tested. Any other listed table that is absent makes the
        // delete raise, and the whole removal is rolled back.
        if (edicao && !ExisteTabela(fb, t)) continue;
        Executa(fb, "DELETE FROM " + t + " WHERE NumeroVenda = ?", {venda});
      }
      // The sale goes last, after the rows that refer to it by number.
      Executa(fb, "DELETE FROM Vendas WHERE NumeroVenda = ? AND CodEmpresa = ?", {venda, cod_empresa});
    } else {
      // Items, installments and the other rows stay, so the sale can be invoiced again; the key
      // and protocol below go because they belong to the dropped document.
      Executa(fb,
              "UPDATE Vendas SET NumeroNFe = NULL, NumeroNFSe = NULL, NumeroCTe = NULL, Situacao = 'OS' "
              "WHERE NumeroVenda = ? AND CodEmpresa = ?",
              {venda, cod_empresa});
      Executa(fb, "DELETE FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda});
    }
    fb.Commit();
  } catch (...) {
    fb.Rollback();
    throw;
  }
}

}  // namespace quinvo::invoicing::registro
