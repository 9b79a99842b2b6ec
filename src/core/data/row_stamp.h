#pragma once
// The change stamp of a registry row that a form loads whole and stores
// whole (a client, a product, a supplier, a carrier, the company): a counter
// every storing raises, who raised it and when. A form keeps the counter it
// loaded; the storing raises it only while it is still that value, as the
// first write of its transaction, so a save over a row another station
// changed meanwhile is refused and nothing of it is stored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/exception.h"
#include "platform/db/connection.h"

namespace quinvo::core {

// The stamp's columns, in every table that has one.
inline constexpr const char* kColunaVersao = "VersaoRegistro";
inline constexpr const char* kColunaAlteradoPor = "AlteradoPor";
inline constexpr const char* kColunaAlteradoEm = "AlteradoEm";

// The row a stamp belongs to: its table, key column and key value.
struct LinhaCarimbada {
  std::string tabela;
  std::string chave;
  db::Value valor;
};

struct CarimboRegistro {
  int64_t versao = 0;        // 0: never stamped (a row stored before stamps)
  std::string alterado_por;  // "USUARIO (COMPUTADOR)"
  std::optional<DateTime> alterado_em;
};

// Reads the stamp; nullopt when the row is gone.
std::optional<CarimboRegistro> LeCarimbo(db::Connection& conn, const LinhaCarimbada& linha);

// The row changed (or went) since the form loaded it: nothing was stored.
// The message names who changed it last and when, and asks whether to load
// it again.
class RegistroAlterado : public Exception {
 public:
  RegistroAlterado(std::string_view registro, std::optional<CarimboRegistro> atual);
  // nullopt: another station deleted the row.
  const std::optional<CarimboRegistro>& Atual() const { return atual_; }

 private:
  std::optional<CarimboRegistro> atual_;
};

// Who is storing: the user logged in and the computer's name.
std::string QuemGrava();

// Raises the row's stamp inside the caller's transaction: the counter by
// one, with QuemGrava and the clock's time. With `carregada` (the counter
// the form loaded) the row must still hold it, else RegistroAlterado is
// thrown (`registro` names the row in the message: "cliente", "produto");
// a station that holds the row in a transaction not yet committed makes
// this one wait, and its commit refuses this one the same way. Without it
// (a store not based on a loaded row) the stamp is raised whatever it was.
// Returns the new counter.
int64_t CarimbaRegistro(db::Connection& conn, const LinhaCarimbada& linha, std::optional<int64_t> carregada,
                        std::string_view registro);

// Shows a refusal to the user of a registry form. True when the form is to
// load the row again: the user chose to, or the row is gone.
bool RecarregarAposRecusa(const RegistroAlterado& recusa);

}  // namespace quinvo::core
