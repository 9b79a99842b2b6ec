#include "sales/posting/data/document_counters.h"

#include <algorithm>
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

constexpr long kEsperaEsgotada = 335544510L;  // lock time-out on wait transaction

std::optional<int> Inteiro(const std::optional<sql::Linha>& l) {
  if (!l || l->empty() || (*l)[0].IsNull()) return std::nullopt;
  return static_cast<int>((*l)[0].ToInt64());
}

// Runs an update of the company's counter row that returns the column;
// the row is made first when the company has none. Its making is
// serialised on the company's registry row, so two first postings do not
// make two counter rows.
int AtualizaContador(db::Connection& c, std::string_view coluna, int cod_empresa, const std::string& sql,
                     const sql::Linha& valores) {
  const std::string nome = NomeContador(coluna, cod_empresa);
  if (const auto n = Inteiro(AtualizaComEspera(c, sql, valores, nome))) return *n;
  if (sql::ExisteTabela(c, "CadEmpresas"))
    sql::Primeira(c, "SELECT CodEmpresa FROM CadEmpresas WHERE CodEmpresa = ? WITH LOCK", {cod_empresa});
  if (!sql::Primeira(c, "SELECT 1 FROM NumeroNF WHERE CodEmpresa = ?", {cod_empresa}))
    sql::Executa(c, "INSERT INTO NumeroNF (CodEmpresa) VALUES (?)", {cod_empresa});
  if (const auto n = Inteiro(AtualizaComEspera(c, sql, valores, nome))) return *n;
  throw Exception("Não foi possível atualizar o contador de documentos da empresa " + std::to_string(cod_empresa) +
                  ".");
}

}  // namespace

int EsperaDeBloqueio(const db::Connection& c) {
  const auto* fb = dynamic_cast<const db::FbConnection*>(&c);
  return fb ? std::clamp(fb->LockTimeout, 0, 3600) : 0;
}

namespace {

// One station holding the counter and stations taking it in turn look
// alike from here (the server's wait runs out on a whole second): the text
// holds for both.
std::string MotivoOcupado(const std::string& contador, int segundos) {
  return "O " + contador + " ficou ocupado por outra estação por mais tempo que a espera configurada de " +
         std::to_string(segundos) + " s.";
}

}  // namespace

EContadorOcupado::EContadorOcupado(const db::DbError& causa, std::string contador, int segundos, bool preso)
    : db::DbError(MotivoOcupado(contador, segundos) + "\r\r" + causa.what(), causa.SqlCode(), causa.GdsCodes(),
                  causa.SqlState()),
      motivo_(MotivoOcupado(contador, segundos)),
      detalhe_(causa.what()),
      contador_(std::move(contador)),
      segundos_(segundos),
      preso_(preso) {}

std::string NomeContador(std::string_view coluna, int cod_empresa) {
  return "contador " + std::string(coluna) + " da empresa " + std::to_string(cod_empresa);
}

std::optional<std::vector<db::Value>> AtualizaComEspera(db::Connection& c, std::string_view sql,
                                                        const std::vector<db::Value>& valores,
                                                        std::string_view contador) {
  // Each run waits on the server for the station that holds the row, at
  // most the lock wait; the runs go on until that wait has passed since the
  // first (a run started near its end may wait once more). The server
  // reports a wait that ran out as the same conflict: a run that waited
  // about the whole lock wait is not repeated (one station holds the row
  // for longer than the setting allows).
  using Relogio = std::chrono::steady_clock;
  const int segundos = EsperaDeBloqueio(c);
  const auto espera = std::chrono::seconds(segundos);
  const auto preso_apos = std::chrono::milliseconds(segundos * 900);
  const auto primeira = Relogio::now();
  for (;;) {
    const auto inicio = Relogio::now();
    try {
      return sql::Primeira(c, sql, valores);
    } catch (const db::DbError& e) {
      if (!e.IsLockConflict() || !c.InTransaction()) throw;
      const auto agora = Relogio::now();
      const bool preso = e.HasGds(kEsperaEsgotada) || (segundos > 0 && agora - inicio >= preso_apos);
      if (preso || agora - primeira >= espera) throw EContadorOcupado(e, std::string(contador), segundos, preso);
    }
  }
}

std::string_view ColunaContador(ContadorDocumento k) { return Definicao(k).coluna; }

int TomarNumeroDocumento(db::Connection& c, ContadorDocumento k, int cod_empresa) {
  const std::string col(Definicao(k).coluna);
  const std::string sql = "UPDATE NumeroNF SET " + col + " = COALESCE(" + col + ", 0) + 1 WHERE CodEmpresa = ? RETURNING " + col;
  for (int i = 0; i < kSaltoMaximo; ++i) {
    const int n = AtualizaContador(c, col, cod_empresa, sql, {cod_empresa});
    if (!VendaComNumero(c, k, cod_empresa, n)) return n;
  }
  throw Exception("O contador " + col + " da empresa está muito atrás dos documentos já gravados. Ajuste-o no menu "
                  "Número de Nota Fiscal.");
}

int AvancarContadorAte(db::Connection& c, ContadorDocumento k, int cod_empresa, int numero) {
  const std::string col(Definicao(k).coluna);
  return AtualizaContador(c, col, cod_empresa,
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

NumeroReservado ReservarNumeroNFe(db::Connection& c, int cod_empresa, std::string_view previsto, int ja_reservado,
                                  std::string_view venda) {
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
  } catch (const std::exception& e) {
    if (!propria) throw;
    if (c.InTransaction()) c.Rollback();
    throw Exception(std::string(venda) + ": o número da NF-e não pôde ser reservado. " + e.what());
  }
  const auto mostrado = convert::TryParseInteger(text::Trim(previsto));
  if (mostrado && *mostrado != r.numero)
    r.aviso = "O número " + std::to_string(*mostrado) +
              " mostrado no lançamento já foi usado por outra estação.\r\rEsta NF-e recebeu o número " +
              std::to_string(r.numero) + ": clique em \"Gerar XML\" para gerá-la.";
  return r;
}

bool DevolverNumeroNFe(db::Connection& c, int cod_empresa, int numero) {
  if (numero <= 0) return false;
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    bool devolvido = false;
    if (!VendaComNumero(c, ContadorDocumento::NFe, cod_empresa, numero)) {
      // Only the counter that still stands on the number goes back, under
      // the row's lock.
      const auto depois = AtualizaComEspera(
          c, "UPDATE NumeroNF SET NumeroNF = NumeroNF - 1 WHERE CodEmpresa = ? AND NumeroNF = ? RETURNING NumeroNF",
          {cod_empresa, numero}, NomeContador("NumeroNF", cod_empresa));
      devolvido = Inteiro(depois).has_value();
    }
    if (propria) c.Commit();
    return devolvido;
  } catch (const std::exception& e) {
    if (!propria) throw;
    if (c.InTransaction()) c.Rollback();
    throw Exception("O número " + std::to_string(numero) + " da NF-e não pôde ser devolvido ao contador. " + e.what());
  }
}

std::string AbandonarNumeroNFe(db::Connection& c, int cod_empresa, int numero, int status, bool enviada) {
  // Authorised, denied (also for an irregular issuer or recipient): the
  // number is used at the authority.
  static constexpr int kUsado[] = {100, 110, 150, 301, 302};
  if (numero <= 0 || std::find(std::begin(kUsado), std::end(kUsado), status) != std::end(kUsado)) return {};
  if (!enviada && DevolverNumeroNFe(c, cod_empresa, numero)) return {};
  const std::string n = std::to_string(numero);
  return std::string(enviada ? "A NF-e nº " + n + " foi enviada à SEFAZ e não foi autorizada."
                             : "A NF-e nº " + n + " não foi enviada à SEFAZ, e outro número já foi tomado depois dela.") +
         "\r\rPara não deixar um salto na numeração, o número " + n +
         " precisa ser inutilizado na SEFAZ.\r\rDeseja inutilizar o número " + n + " agora?";
}

std::string AvisoNumeroTrocado(std::string_view documento, std::string_view previsto, int numero) {
  const auto mostrado = convert::TryParseInteger(text::Trim(previsto));
  if (!mostrado || *mostrado == numero) return {};
  return std::string(documento) + " recebeu o número " + std::to_string(numero) + ": o número " +
         std::to_string(*mostrado) + ", mostrado no lançamento, já foi usado por outra estação.";
}

}  // namespace quinvo::vendas
