#pragma once
// The main form's timed work, as functions of the clock: the support-hours
// banner, the scheduled-backup prompt and the edition button.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::system_tools {

struct AvisoSuporte {
  std::string texto;
  bool pisca = false;  // a notice blinks navy and red; the hours text stays navy
};
AvisoSuporte TextoSuporte(DateTime agora);

// Whether the scheduled manual backup is to be asked for now. `customizacao`
// is the main form's customization string (edition | machine | frequency |
// hour | method | ...); `ultimo` the DataBackupAuto of Atualizacao. Throws
// when the stored hour is not a time (the timer then stays off). In two
// steps, as the timer takes them: the method, the computer and the hour
// (before Atualizacao is read), then the day's backup not taken yet on a
// day of its frequency.
bool HoraDoBackupProgramado(const std::string& customizacao, const std::string& computador, DateTime agora);
bool BackupDoDiaPendente(const std::string& customizacao, DateTime agora, std::optional<Date> ultimo);
bool PedeBackupProgramado(const std::string& customizacao, const std::string& computador, DateTime agora,
                          std::optional<Date> ultimo);
std::string PerguntaBackupProgramado(const std::string& hora);

// The edition button: enabled and its caption, by the edition and the CNPJ
// of the company in use.
struct BotaoEdicao {
  bool ativo = false;
  std::string legenda;
};
BotaoEdicao ConfiguraBotaoEdicao(const std::string& edicao, const std::string& cnpj);
// The CNPJs for which the button shows whatever the edition setting: the
// installation settings of these names, CNPJs separated by ";" or ",",
// compared by their digits.
std::vector<std::string> CNPJsBotaoJX();
std::vector<std::string> CNPJsBotaoDremvat();

// The Obrelta tables of `nomes` the database lacks (compared without regard
// to case), each whole with its generator, indexes and trigger, every
// statement through `query`, which is closed after. Returns the statements
// run.
int CriaTabelasObreltaQueFaltam(db::Connection& conn, db::Query& query, const std::vector<std::string_view>& nomes);
// The same through the main data module's general query (a query of its own
// when the main module does not serve `conn`).
int CriaTabelasObreltaQueFaltam(db::Connection& conn, const std::vector<std::string_view>& nomes);
// What the edition button makes ready: the contract tables of the edition
// (LancContratos, LancDetContratos), each where missing with its indexes,
// generator and trigger, through `edicao` (the edition module's query); then
// the contract details' columns brought to the current layout through
// `principal` (the main data module's query). Returns the statements run.
int CriaTabelasContratosObrelta(db::Connection& conn, db::Query& edicao, db::Query& principal);

}  // namespace quinvo::system_tools
