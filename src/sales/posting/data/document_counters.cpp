#include "sales/posting/data/document_counters.h"

#include <chrono>

#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/db/fb_connection.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {

struct DefinicaoContador {
  ContadorDocumento tipo;
  std::string_view coluna;      // of NumeroNF
  std::string_view em_uso;      // the stored sale holding a number: company, number, sale to leave out
};

constexpr DefinicaoContador kContadores[] = {
    {ContadorDocumento::NFe, "NumeroNF",
     "SELECT FIRST 1 NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ? AND NumeroVenda <> ?"},
    {ContadorDocumento::NFSe, "NumeroNFSe",
     "SELECT FIRST 1 NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFSe = ? AND NumeroVenda <> ? "
     "AND Status = 2"},
    {ContadorDocumento::NFSeNacional, "NumeroNFSeNacional",
     "SELECT FIRST 1 NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFSe = ? AND NumeroVenda <> ? "
     "AND Status = 2"},
    {ContadorDocumento::Recibo, "NumeroRec",
     "SELECT FIRST 1 NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNF = ? AND NumeroVenda <> ? "
     "AND Situacao = 'RC'"},
};

// Numbers passed over at most in one take; a counter further behind than
// this is a setting to correct, not a number to search for.
constexpr int kSaltoMaximo = 10000;

const DefinicaoContador& Definicao(ContadorDocumento k) {
  for (const DefinicaoContador& d : kContadores)
    if (d.tipo == k) return d;
  throw Exception("Contador de documentos desconhecido.");
}

// Runs of one counter statement before its conflict is reported (each
// waits for the station that holds the row, at most the lock wait).
constexpr int kRepeticoesConflito = 20;
constexpr long kEsperaEsgotada = 335544510L;  // lock time-out on wait transaction

std::optional<int> Inteiro(const std::optional<sql::Linha>& l) {
  if (!l || l->empty() || (*l)[0].IsNull()) return std::nullopt;
  return static_cast<int>((*l)[0].ToInt64());
}

// Runs an update of the company's counter row that returns the column;
// the row is made first when the company has none. Its making is
// serialised on the company's registry row, so two first postings do not
// make two counter rows.
int AtualizaContador(db::Connection& c, int cod_empresa, const std::string& sql, const sql::Linha& valores) {
  if (const auto n = Inteiro(AtualizaComEspera(c, sql, valores))) return *n;
  if (sql::ExisteTabela(c, "CadEmpresas"))
    sql::Primeira(c, "SELECT CodEmpresa FROM CadEmpresas WHERE CodEmpresa = ? WITH LOCK", {cod_empresa});
  if (!sql::Primeira(c, "SELECT 1 FROM NumeroNF WHERE CodEmpresa = ?", {cod_empresa}))
    sql::Executa(c, "INSERT INTO NumeroNF (CodEmpresa) VALUES (?)", {cod_empresa});
  if (const auto n = Inteiro(AtualizaComEspera(c, sql, valores))) return *n;
  throw Exception("Não foi possível atualizar o contador de documentos da empresa " + std::to_string(cod_empresa) +
                  ".");
}

}  // namespace

std::optional<std::vector<db::Value>> AtualizaComEspera(db::Connection& c, std::string_view sql,
                                                        const std::vector<db::Value>& valores) {
  // The server reports a wait that ran out as the same conflict: a
  // statement that waited about the whole lock wait is not run again (the
  // other station holds the row for longer than the setting allows).
  const auto* fb = dynamic_cast<const db::FbConnection*>(&c);
  const auto espera = std::chrono::milliseconds(fb ? fb->LockTimeout * 900 : 0);
  for (int i = 1;; ++i) {
    const auto inicio = std::chrono::steady_clock::now();
    try {
      return sql::Primeira(c, sql, valores);
    } catch (const db::DbError& e) {
      const bool esgotada = e.HasGds(kEsperaEsgotada) ||
                            (espera.count() > 0 && std::chrono::steady_clock::now() - inicio >= espera);
      if (!e.IsLockConflict() || esgotada || i >= kRepeticoesConflito || !c.InTransaction()) throw;
    }
  }
}

std::string_view ColunaContador(ContadorDocumento k) { return Definicao(k).coluna; }

int TomarNumeroDocumento(db::Connection& c, ContadorDocumento k, int cod_empresa) {
  const std::string col(Definicao(k).coluna);
  const std::string sql = "UPDATE NumeroNF SET " + col + " = COALESCE(" + col + ", 0) + 1 WHERE CodEmpresa = ? RETURNING " + col;
  for (int i = 0; i < kSaltoMaximo; ++i) {
    const int n = AtualizaContador(c, cod_empresa, sql, {cod_empresa});
    if (!VendaComNumero(c, k, cod_empresa, n)) return n;
  }
  throw Exception("O contador " + col + " da empresa está muito atrás dos documentos já gravados. Ajuste-o no menu "
                  "Número de Nota Fiscal.");
}

int AvancarContadorAte(db::Connection& c, ContadorDocumento k, int cod_empresa, int numero) {
  const std::string col(Definicao(k).coluna);
  return AtualizaContador(c, cod_empresa,
                          "UPDATE NumeroNF SET " + col + " = MAXVALUE(COALESCE(" + col +
                              ", 0), CAST(? AS INTEGER)) WHERE CodEmpresa = ? RETURNING " + col,
                          {numero, cod_empresa});
}

std::optional<int> VendaComNumero(db::Connection& c, ContadorDocumento k, int cod_empresa, int numero, int exceto) {
  return Inteiro(sql::Primeira(c, Definicao(k).em_uso, {cod_empresa, numero, exceto}));
}

std::optional<int> NumeroDaChaveNFe(std::string_view chave) {
  if (chave.size() != 44) return std::nullopt;
  for (char ch : chave)
    if (ch < '0' || ch > '9') return std::nullopt;
  // cUF(2) AAMM(4) CNPJ(14) mod(2) serie(3) nNF(9) tpEmis(1) cNF(8) cDV(1)
  return static_cast<int>(convert::ParseInteger(chave.substr(25, 9), "o número da chave de acesso"));
}

NumeroReservado ReservarNumeroNFe(db::Connection& c, int cod_empresa, std::string_view previsto, int ja_reservado) {
  NumeroReservado r;
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    if (ja_reservado > 0 && !VendaComNumero(c, ContadorDocumento::NFe, cod_empresa, ja_reservado)) {
      r.numero = ja_reservado;
      AvancarContadorAte(c, ContadorDocumento::NFe, cod_empresa, ja_reservado);
    } else {
      r.numero = TomarNumeroDocumento(c, ContadorDocumento::NFe, cod_empresa);
    }
    if (propria) c.Commit();
  } catch (...) {
    if (propria && c.InTransaction()) c.Rollback();
    throw;
  }
  const auto mostrado = convert::TryParseInteger(text::Trim(previsto));
  if (mostrado && *mostrado != r.numero)
    r.aviso = "O número " + std::to_string(*mostrado) +
              " mostrado no lançamento já foi usado por outra estação.\r\rEsta NF-e será emitida com o número " +
              std::to_string(r.numero) + ".";
  return r;
}

std::string AvisoNumeroTrocado(std::string_view documento, std::string_view previsto, int numero) {
  const auto mostrado = convert::TryParseInteger(text::Trim(previsto));
  if (!mostrado || *mostrado == numero) return {};
  return std::string(documento) + " recebeu o número " + std::to_string(numero) + ": o número " +
         std::to_string(*mostrado) + ", mostrado no lançamento, já foi usado por outra estação.";
}

}  // namespace quinvo::vendas
