#pragma once
// ISO date-time texts with the UTC offset of a state, the Brazilian
// daylight-saving rule (ended in 2019) and the program-wide settings that
// choose how the offset is obtained.
#include <functional>
#include <string>
#include <string_view>

#include "dfe/states/date_time.h"
#include "dfe/states/uf_codes.h"

namespace quinvo::dfe {

enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
 public:
  TTimeZoneConf() = default;
  virtual ~TTimeZoneConf() = default;

  TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
  // Leaving tzManual empties TimeZoneStr; entering it with an empty text
  // takes the machine's offset.
  void SetModoDeteccao(TTimeZoneModoDeteccao value);
  const std::string& TimeZoneStr() const { return FTimeZoneStr; }
  // Only in tzManual; a bad text ("-0300", "-03:60") throws quinvo::Exception
  // and keeps the old value.
  void SetTimeZoneStr(std::string_view value);

 private:
  TTimeZoneModoDeteccao FModoDeteccao = TTimeZoneModoDeteccao::tzSistema;
  std::string FTimeZoneStr;
};

namespace FiscUtil::DateTime {

// Replaces the state rule when set: (UF, out offset, date-time) -> date-time.
using TObterFusoEDataHora =
    std::function<TDateTime(const std::string& AUF, std::string& AFuso, TDateTime ADataHora)>;

// The program-wide settings, created on first use.
TTimeZoneConf& TimeZoneConfGlobal();
// The optional hook; empty at start.
TObterFusoEDataHora& OnObterFusoEDataHora();

// 2021-03-05T08:07:06 (no fraction, no offset).
std::string DateTimeToISOSemFuso(TDateTime ADataHora);
std::string DateTimeToISOComFuso(TDateTime ADataHora, std::string_view AFuso);
TDateTime ObterFusoEDataHoraUF(std::string_view AUF, std::string& AFuso, TDateTime ADataHora);
std::string DateTimeToISOComFusoUF(TDateTime ADataHora, std::string_view AUF);
std::string DateTimeToISOComFusoCUF(TDateTime ADataHora, int ACUF);
// The UTC offset that ends an ISO date-time ("2026-03-10T10:20:30-02:00"
// gives "-02:00"); empty when the text ends in none.
std::string FusoDoTexto(std::string_view ADataHora);
// A date-time read from a document goes back with the offset it was read
// with; one without (a new document, or no valid offset) takes the state's.
std::string DateTimeToISOComFusoLidoUF(TDateTime ADataHora, std::string_view AFusoLido, std::string_view AUF);
std::string DateTimeToISOComFusoLidoCUF(TDateTime ADataHora, std::string_view AFusoLido, int ACUF);
TDateTime DataHoraDoFusoUF(std::string_view AUF, TDateTime ADataHora);
TDateTime DataHoraDoFusoCUF(int ACUF, TDateTime ADataHora);

// By the mode of the program-wide settings.
std::string FusoHorarioDaUF(std::string_view AUF, TDateTime ADataHora);
// The machine's current UTC offset, "-03:00".
std::string FusoHorarioDoSistema();
std::string FusoHorarioPelaRegraDaUF(std::string_view AUF, TDateTime ADataHora);
bool EhHorarioDeVerao(std::string_view AUF, TDateTime ADataHora);

// Start of the period that begins in AAno; nullopt-like: returns false when
// the year has none.
bool InicioHorarioDeVerao(int AAno, TDateTime& AInicio);
// End of the period that ends in AAno; false when the year has none.
bool FimHorarioDeVerao(int AAno, TDateTime& AFim);
TDateTime DataPascoa(int AAno);
TDateTime DataCarnaval(int AAno);  // Carnival Tuesday
TDateTime PrimeiroDomingoDoMes(int AAno, int AMes);
TDateTime TerceiroDomingoDoMes(int AAno, int AMes);

}  // namespace FiscUtil::DateTime

}  // namespace quinvo::dfe
