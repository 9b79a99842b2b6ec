/*
 * Writes contracts to LancContratos and their service invoices to LancDetContratos. A business
 * refusal comes back as text, with an empty string meaning success, while a database failure is
 * thrown. The checks that can refuse run inside the same transaction as the write they protect,
 * and a refusal returns before anything is written. Contracts and invoices are tied by
 * IDLancContratos: while a contract has invoices it cannot be deleted and its number is not
 * changed.
 */
#include "editions/obrelta/data/contracts_data.h"

#include "platform/base/text.h"

namespace quinvo::editions::obrelta {

namespace {

// Must not be nested: each write function opens exactly one, and the helpers they call from inside
// it, Conta and TemDetalhamento, start none.
template <class F>
void EmTransacao(db::Connection& conn, F&& f) {
  conn.StartTransaction();
  try {
    f();
    conn.Commit();
  } catch (...) {
    conn.Rollback();
    throw;
  }
}

// Runs a SELECT COUNT(*) and returns its number. The parameters are bound by position, so they
// must follow the order of the question marks.
int64_t Conta(db::Connection& conn, const std::string& sql, const std::vector<db::Value>& params) {
  auto st = conn.Prepare(sql);
  for (size_t i = 0; i < params.size(); ++i) st->Bind(static_cast<int>(i), params[i]);
  st->Execute();
  std::vector<db::Value> r;
  return st->Fetch(r) ? r[0].ToInt64() : 0;
}

}  // namespace

// Refuses a contract that matches in company, client, both dates and number; a change in any one
// of these makes it a new contract. When refused, `c.id` keeps the value it came with.
std::string LancaContrato(db::Connection& conn, Contrato& c) {
  std::string erro;
  // Trimmed once for both the check and the insert, so " 12 " is compared and stored as "12".
  const std::string numero = text::Trim(c.numero);
  EmTransacao(conn, [&] {
    if (Conta(conn,
              // The contract list's rows: a contract whose company or client
              // is gone is not in it.
              "SELECT COUNT(*) FROM LancContratos LC JOIN CadEmpresas CE ON CE.CodEmpresa = LC.CodEmpresa "
              "JOIN CadClientes CC ON CC.CodCliente = LC.CodCliente WHERE LC.CodEmpresa = ? AND LC.CodCliente = ? "
              "AND LC.DataInicio = ? AND LC.DataFim = ? AND LC.NumContrato = ?",
              {c.cod_empresa, c.cod_cliente, c.inicio, c.fim, numero}) > 0) {
      erro = kContratoRepetido;
      return;
    }
    auto st = conn.Prepare(
        "INSERT INTO LancContratos (CodEmpresa, CodCliente, TipoContrato, Ano, DataInicio, DataFim, NumContrato, "
        "ValorContrato) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID");
    // The order follows the column list of the INSERT. A new column needs a name, a mark, a value
    // here and a higher bound in the loop below.
    const db::Value valores[] = {c.cod_empresa, c.cod_cliente, text::Trim(c.tipo), c.ano, c.inicio, c.fim, numero, c.valor};
    for (int i = 0; i < 8; ++i) st->Bind(i, valores[i]);
    st->Execute();
    std::vector<db::Value> r;
    if (st->Fetch(r)) c.id = static_cast<int>(r[0].ToInt64());
  });
  return erro;
}

// The company and client of the contract are not updated. The number is left out of the SET list
// when invoices exist, because each invoice row carries its own copy in NumContrato.
void AlteraContrato(db::Connection& conn, const Contrato& c) {
  EmTransacao(conn, [&] {
    const bool detalhado = Conta(conn, "SELECT COUNT(*) FROM LancDetContratos WHERE IDLancContratos = ?", {c.id}) > 0;
    auto st = conn.Prepare(
        "UPDATE LancContratos SET TipoContrato = ?, Ano = ?, DataInicio = ?, DataFim = ?, ValorContrato = ?" +
        std::string(detalhado ? "" : ", NumContrato = ?") + " WHERE ID = ?");
    int i = 0;
    for (const db::Value& v : {db::Value(text::Trim(c.tipo)), db::Value(c.ano), db::Value(c.inicio), db::Value(c.fim),
                               db::Value(c.valor)})
      st->Bind(i++, v);
    // The optional mark sits between the value and the ID, so `i` decides the last position: the
    // ID is bound at 6 when the number is written and at 5 when it is not. This test must stay the
    // same as the one in the SQL.
    if (!detalhado) st->Bind(i++, text::Trim(c.numero));
    st->Bind(i, c.id);
    st->Execute();
  });
}

bool TemDetalhamento(db::Connection& conn, int id) {
  return Conta(conn, "SELECT COUNT(*) FROM LancDetContratos WHERE IDLancContratos = ?", {id}) > 0;
}

// An `id` that matches no row deletes nothing and still returns the empty text.
std::string ExcluiContrato(db::Connection& conn, int id) {
  std::string erro;
  EmTransacao(conn, [&] {
    // Checked in the transaction of the delete, so that no invoice is left pointing at a contract
    // that is gone.
    if (TemDetalhamento(conn, id)) {
      erro = kContratoComDetalhes;
      return;
    }
    auto st = conn.Prepare("DELETE FROM LancContratos WHERE ID = ?");
    st->Bind(0, id);
    st->Execute();
  });
  return erro;
}

// Shows the invoice number as typed, so "001050" keeps its zeros; when there is no typed text, the
// numeric value 1050 is shown.
std::string MensagemDetalheRepetido(const Detalhe& d) {
  return "O contrato " + text::Trim(d.num_contrato) + " com a NFSe " +
         (d.num_nfse_texto.empty() ? std::to_string(d.num_nfse) : d.num_nfse_texto) + " já foi lançado!";
}

// The comparison uses the numeric `num_nfse`, so "001050" and "1050" count as the same invoice if
// both were read as 1050.
std::string LancaDetalhe(db::Connection& conn, Detalhe& d) {
  std::string erro;
  const std::string numero = text::Trim(d.num_contrato);
  EmTransacao(conn, [&] {
    if (Conta(conn,
              "SELECT COUNT(*) FROM LancDetContratos WHERE CodEmpresa = ? AND CodCliente = ? AND IDLancContratos = ? "
              "AND NumContrato = ? AND NumNFSe = ?",
              {d.cod_empresa, d.cod_cliente, d.id_contrato, numero, d.num_nfse}) > 0) {
      // Entered meanwhile at another station.
      erro = MensagemDetalheRepetido(d);
      return;
    }
    auto st = conn.Prepare(
        "INSERT INTO LancDetContratos (CodEmpresa, CodCliente, IDLancContratos, NumContrato, DtEmisNFSe, NumNFSe, "
        "Competencia, LocalPrestacao, DescServico, Obra, Periodo, Medicao, ValorTotalNFse, ValorLiqNFse, "
        "ValorRetencao, DtVenctoFat, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID");
    // Seventeen values in the order of the INSERT's columns; `pago` is stored in Status as 1 or 0.
    const db::Value v[] = {d.cod_empresa, d.cod_cliente, d.id_contrato,    numero,           d.emissao,
                           d.num_nfse,    d.competencia, d.local,          d.servico,        d.obra,
                           d.periodo,     d.medicao,     d.valor_total,    d.valor_liquido,  d.valor_retencao,
                           d.vencimento,  d.pago ? 1 : 0};
    for (int i = 0; i < 17; ++i) st->Bind(i, v[i]);
    st->Execute();
    std::vector<db::Value> r;
    if (st->Fetch(r)) d.id = static_cast<int>(r[0].ToInt64());
  });
  return erro;
}

// The line is found by `d.id` alone; the company, client and contract held in `d` are ignored.
void AlteraDetalhe(db::Connection& conn, const Detalhe& d) {
  EmTransacao(conn, [&] {
    auto st = conn.Prepare(
        "UPDATE LancDetContratos SET DtEmisNFSe = ?, NumNFSe = ?, Competencia = ?, LocalPrestacao = ?, "
        "DescServico = ?, Obra = ?, Periodo = ?, Medicao = ?, ValorTotalNFse = ?, ValorLiqNFse = ?, "
        "ValorRetencao = ?, DtVenctoFat = ?, Status = ? WHERE ID = ?");
    // Thirteen column values and then the ID for the WHERE, which must stay last.
    const db::Value v[] = {d.emissao,      d.num_nfse,    d.competencia,    d.local,      d.servico,
                           d.obra,         d.periodo,     d.medicao,        d.valor_total, d.valor_liquido,
                           d.valor_retencao, d.vencimento, d.pago ? 1 : 0,  d.id};
    for (int i = 0; i < 14; ++i) st->Bind(i, v[i]);
    st->Execute();
  });
}

// Needs no check beforehand, unlike a contract, and removing the last line makes the contract
// deletable again.
void ExcluiDetalhe(db::Connection& conn, int id) {
  EmTransacao(conn, [&] {
    auto st = conn.Prepare("DELETE FROM LancDetContratos WHERE ID = ?");
    st->Bind(0, id);
    st->Execute();
  });
}

}  // namespace quinvo::editions::obrelta
