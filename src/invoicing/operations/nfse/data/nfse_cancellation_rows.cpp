/*
 * Finds the sale behind an NFS-e number with its fiscal record and client, reads a company's
 * national NFS-e settings, and removes the financial rows of a sale once its cancellation is
 * confirmed. The sale record links the first and last steps: VendaPorNFSe fills in the sale and
 * client numbers that BaixaNFSeCancelada later uses as delete keys. Everything runs on the
 * caller's connection, and only the removal opens a transaction.
 */
#include "invoicing/operations/nfse/data/nfse_cancellation_rows.h"

#include "platform/base/convert.h"
#include "registries/common/sql_rows.h"

namespace quinvo::invoicing::operations {

using registries::sql::First;
using registries::sql::Int;
using registries::sql::Run;
using registries::sql::Text;

std::optional<VendaNFSe> VendaPorNFSe(db::Connection& c, int cod_empresa, int numero_nfse) {
  // The ordering keeps the choice repeatable when several sales carry the same number: the lowest
  // NumeroVenda comes first.
  auto r = First(c,
                 "SELECT NumeroVenda, NumeroCli, NumeroNFSe, TotalGeral, DataEmissao, Situacao FROM Vendas "
                 "WHERE CodEmpresa = ? AND NumeroNFSe = ? ORDER BY NumeroVenda",
                 {cod_empresa, numero_nfse});
  if (!r) return std::nullopt;
  VendaNFSe v;
  v.numero_venda = Int((*r)[0]);
  v.numero_cli = Int((*r)[1]);
  v.numero_nfse = Int((*r)[2]);
  v.total = (*r)[3].IsNull() ? 0 : (*r)[3].ToDouble();
  if (!(*r)[4].IsNull()) v.emissao = (*r)[4].ToDate();
  v.situacao = Text((*r)[5]);
  // A sale without a VendasNFSe row is still returned; both numbers stay 0, so Nacional() and
  // Municipal() are both false.
  if (auto n = First(c,
                     "SELECT NumeroRPS, NumeroDPSNacional, LoteRPS, CodVerificacaoRPS, CodigoServ FROM VendasNFSe "
                     "WHERE NumeroVenda = ?",
                     {v.numero_venda})) {
    v.numero_rps = Int((*n)[0]);
    v.numero_dps_nacional = Int((*n)[1]);
    v.lote_rps = Text((*n)[2]);
    v.cod_verificacao = Text((*n)[3]);
    v.codigo_serv = Text((*n)[4]);
  }
  if (auto k = First(c, "SELECT CodMunicipio_NF, CPF_CNPJ FROM CadClientes WHERE CodCliente = ?", {v.numero_cli})) {
    // The municipality code is kept as text in the client row; a text that is no number gives 0.
    v.cod_municipio = static_cast<int>(convert::TryParseInteger(Text((*k)[0])).value_or(0));
    v.cpf_cnpj = Text((*k)[1]);
  }
  return v;
}

std::optional<NFSeNacionalEmpresa> ConfigNFSeNacional(db::Connection& c, int cod_empresa) {
  auto r = First(c,
                 "SELECT ModoEmissao, Provedor, VersaoNFSe, AmbienteNFSe FROM CadEmpresasNFSeNacional WHERE "
                 "CodEmpresa = ?",
                 {cod_empresa});
  if (!r) return std::nullopt;
  return NFSeNacionalEmpresa{Text((*r)[0]), Text((*r)[1]), Text((*r)[2]), Text((*r)[3])};
}

void BaixaNFSeCancelada(db::Connection& c, int cod_empresa, const VendaNFSe& v, const std::string& numero,
                        const std::function<void()>& bombeia) {
  registries::sql::Transaction tx(c);
  Run(c, "DELETE FROM CtrlPedidos WHERE NumeroVenda = ?", {v.numero_venda});
  Run(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {v.numero_venda});
  // With numero "0012" this visits "0012A" to "0012K", eleven documents; a letter without an entry
  // is skipped and does not end the search.
  for (char letra = 'A'; letra <= 'K'; ++letra) {
    if (bombeia) bombeia();
    const std::string doc = numero + letra;
    auto l = First(c, "SELECT NumLancamento FROM ContaCorrente WHERE NumDocumento = ? AND CodEmpresa = ?",
                   {doc, cod_empresa});
    if (!l) continue;
    // These rows are keyed by NumLancamento, so they go while the number read from the entry is at
    // hand.
    Run(c, "DELETE FROM ContaCorrenteDoc WHERE NumLancamento = ? AND CodEmpresa = ?", {(*l)[0], cod_empresa});
    Run(c, "DELETE FROM ContaCorrente WHERE NumDocumento = ? AND CodEmpresa = ?", {doc, cod_empresa});
  }
  Run(c, "DELETE FROM CtrlFaturamento WHERE NumeroVenda = ? AND NumeroCli = ? AND CodEmpresa = ?",
      {v.numero_venda, v.numero_cli, cod_empresa});
  // The sale row itself stays; only its state changes.
  Run(c, "UPDATE Vendas SET Situacao = 'CNFSE' WHERE NumeroVenda = ?", {v.numero_venda});
  tx.Commit();
}

}  // namespace quinvo::invoicing::operations
