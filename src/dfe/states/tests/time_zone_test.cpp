/*
 * Checks the state-code lookup, the daylight-saving calendar, the choice of an offset and the ISO
 * texts against fixed dates. The detection settings, the date-time hook and the TZ variable belong
 * to the whole process, so two scope guards change them and undo the change when a test leaves its
 * scope, even by a failed ASSERT. Where both guards are used, the machine zone is set first,
 * because entering the manual mode reads it. Expected offsets under the state rule hold on any
 * machine, as the dates are fixed and the mode is forced.
 */
#include "dfe/states/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo::dfe {
namespace {

using namespace FiscUtil::DateTime;

// Puts the program-wide settings in a mode for one test and back after it.
class ModoGlobal {
 public:
  // The copy is taken before the mode changes. It holds the manual offset as well as the mode,
  // since leaving the manual mode erases that text.
  explicit ModoGlobal(TTimeZoneModoDeteccao modo) {
    saved_ = TimeZoneConfGlobal();
    TimeZoneConfGlobal().SetModoDeteccao(modo);
  }
  // The whole object is assigned back instead of going through the setters, which would drop or
  // refill the offset depending on the mode. The hook is emptied, not restored: one installed
  // before the guard does not survive it.
  ~ModoGlobal() {
    TimeZoneConfGlobal() = saved_;
    OnObterFusoEDataHora() = nullptr;
  }

 private:
  TTimeZoneConf saved_;
};

// Machine zone for one test.
class FusoDaMaquina {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned.
  explicit FusoDaMaquina(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    // localtime_r is not required to look at TZ again by itself, so tzset makes the new zone take
    // effect.
    tzset();
  }
  ~FusoDaMaquina() {
    // An unset TZ and an empty one mean different things to the C library, hence a flag beside the
    // text.
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The lookup is not symmetric: 90, 91 and 53 all give DF, but DF gives back only 53. An unknown
// code yields an empty text, an unknown state yields 0, and lower case does not match.
TEST(UFCodes, BothWays) {
  EXPECT_EQ(CodigoUFToUF(35), "SP");
  EXPECT_EQ(CodigoUFToUF(12), "AC");
  EXPECT_EQ(CodigoUFToUF(53), "DF");
  EXPECT_EQ(CodigoUFToUF(90), "DF");
  EXPECT_EQ(CodigoUFToUF(91), "DF");
  EXPECT_EQ(CodigoUFToUF(99), "");
  EXPECT_EQ(CodigoUFToUF(0), "");
  EXPECT_EQ(UFToCodigoUF("SP"), 35);
  EXPECT_EQ(UFToCodigoUF("DF"), 53);
  EXPECT_EQ(UFToCodigoUF("TO"), 17);
  EXPECT_EQ(UFToCodigoUF("sp"), 0);
  EXPECT_EQ(UFToCodigoUF("EX"), 0);
  EXPECT_EQ(UFToCodigoUF(""), 0);
}

TEST(DaylightSaving, CalendarRules) {
  EXPECT_EQ(DataPascoa(2019), EncodeDateTime(2019, 4, 21));
  EXPECT_EQ(DataPascoa(2012), EncodeDateTime(2012, 4, 8));
  EXPECT_EQ(DataPascoa(2016), EncodeDateTime(2016, 3, 27));
  EXPECT_EQ(DataCarnaval(2012), EncodeDateTime(2012, 2, 21));
  EXPECT_EQ(PrimeiroDomingoDoMes(2018, 11), EncodeDateTime(2018, 11, 4));
  // 1 October 2017 was itself a Sunday, so the third one is 1 + 14 = 15.
  EXPECT_EQ(TerceiroDomingoDoMes(2017, 10), EncodeDateTime(2017, 10, 15));
  TDateTime d;
  // ASSERT stops the test here because d has no meaningful value when the function returns false.
  ASSERT_TRUE(InicioHorarioDeVerao(2018, d));
  EXPECT_EQ(d, EncodeDateTime(2018, 11, 4));
  EXPECT_FALSE(InicioHorarioDeVerao(2019, d));
  ASSERT_TRUE(FimHorarioDeVerao(2019, d));
  EXPECT_EQ(d, EncodeDateTime(2019, 2, 17));
  ASSERT_TRUE(FimHorarioDeVerao(2012, d));  // Carnival Sunday: one week later
  EXPECT_EQ(d, EncodeDateTime(2012, 2, 26));
  EXPECT_FALSE(FimHorarioDeVerao(2020, d));
}

TEST(DaylightSaving, DatesAroundTheChanges) {
  struct Case {
    const char* uf;
    TDateTime dt;
    bool verao;
  };
  // Each pair of neighbouring dates brackets one change. GO in 2012 covers the moved end: the
  // third Sunday of February, the 19th, was Carnival Sunday, so the 25th still counts. BA, AM and
  // the lower-case "sp" are not in the daylight list and give false on a date that is true for SP.
  const std::vector<Case> cases = {
      {"SP", EncodeDateTime(2018, 11, 3, 23, 59, 59), false},
      {"SP", EncodeDateTime(2018, 11, 4), true},
      {"SP", EncodeDateTime(2019, 1, 10, 10), true},
      {"SP", EncodeDateTime(2019, 2, 17), true},  // the last day counts at 00:00 only
      {"SP", EncodeDateTime(2019, 2, 17, 0, 0, 1), false},
      {"SP", EncodeDateTime(2019, 2, 20), false},
      {"SP", EncodeDateTime(2019, 11, 10), false},  // no period began in 2019
      {"SP", EncodeDateTime(2020, 1, 10), false},
      {"RJ", EncodeDateTime(2017, 10, 14, 23), false},
      {"RJ", EncodeDateTime(2017, 10, 15), true},
      {"RJ", EncodeDateTime(2018, 2, 18), true},
      {"RJ", EncodeDateTime(2018, 2, 19), false},
      {"GO", EncodeDateTime(2012, 2, 25), true},
      {"GO", EncodeDateTime(2012, 2, 26), true},
      {"GO", EncodeDateTime(2012, 2, 27), false},
      {"BA", EncodeDateTime(2019, 1, 10), false},
      {"AM", EncodeDateTime(2019, 1, 10), false},
      {"sp", EncodeDateTime(2019, 1, 10), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EhHorarioDeVerao(c.uf, c.dt), c.verao)
        << c.uf << " " << DateTimeToISOSemFuso(c.dt);
}

TEST(FusoHorario, StateRule) {
  // In this mode FusoHorarioDaUF hands over to the state rule, so both calls in the loop must
  // agree.
  ModoGlobal modo(TTimeZoneModoDeteccao::tzPCN);
  struct Case {
    std::string uf;
    TDateTime dt;
    std::string fuso;
  };
  const TDateTime jan2019 = EncodeDateTime(2019, 1, 10, 10);
  // AM and BA share table rows with states that change their clocks, yet keep the normal offset in
  // January 2019 because the daylight list lacks them. XX is in no row and gets the fallback.
  const std::vector<Case> cases = {
      {"SP", jan2019, "-02:00"},
      {"SP", EncodeDateTime(2019, 2, 20), "-03:00"},
      {"SP", EncodeDateTime(2020, 1, 10), "-03:00"},
      {"MT", jan2019, "-03:00"},
      {"MT", EncodeDateTime(2019, 6, 1), "-04:00"},
      {"AM", jan2019, "-04:00"},
      {"BA", jan2019, "-03:00"},
      {"AC", jan2019, "-05:00"},
      {"AC", EncodeDateTime(2024, 7, 1), "-05:00"},
      {"", jan2019, "-02:00"},   // counts as DF
      {"91", jan2019, "-02:00"},
      {"XX", jan2019, "-03:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FusoHorarioDaUF(c.uf, c.dt), c.fuso) << c.uf;
    EXPECT_EQ(FusoHorarioPelaRegraDaUF(c.uf, c.dt), c.fuso) << c.uf;
  }
  EXPECT_EQ(DateTimeToISOComFusoUF(jan2019, "SP"), "2019-01-10T10:00:00-02:00");
  EXPECT_EQ(DateTimeToISOComFusoCUF(jan2019, 12), "2019-01-10T10:00:00-05:00");
}

TEST(FusoHorario, SystemAndManualModes) {
  // POSIX TZ counts hours west of Greenwich as positive, so "<-03>3" is UTC-3 and "<+0530>-5:30"
  // is UTC+5:30. This guard spans all three blocks; the inner one puts this zone back, which the
  // manual block relies on.
  FusoDaMaquina tz("<-03>3");
  {
    ModoGlobal modo(TTimeZoneModoDeteccao::tzSistema);
    EXPECT_EQ(FusoHorarioDoSistema(), "-03:00");
    EXPECT_EQ(FusoHorarioDaUF("AC", EncodeDateTime(2024, 1, 1)), "-03:00");
  }
  {
    FusoDaMaquina leste("<+0530>-5:30");
    EXPECT_EQ(FusoHorarioDoSistema(), "+05:30");
  }
  {
    ModoGlobal modo(TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(TimeZoneConfGlobal().TimeZoneStr(), "-03:00");  // filled from the machine
    TimeZoneConfGlobal().SetTimeZoneStr("-04:00");
    // The state rule would give -02:00 for SP on this date; the manual offset wins over state and
    // date.
    EXPECT_EQ(FusoHorarioDaUF("SP", EncodeDateTime(2019, 1, 10)), "-04:00");
    EXPECT_EQ(DateTimeToISOComFusoUF(EncodeDateTime(2024, 5, 1, 8), "SP"),
              "2024-05-01T08:00:00-04:00");
  }
}

TEST(FusoHorario, HookReplacesTheRule) {
  ModoGlobal modo(TTimeZoneModoDeteccao::tzPCN);
  // The hook supplies both results: the offset through the reference and the date-time as its
  // return value. It is handed an empty offset, and its two-hour shift shows as 08:00 becoming
  // 10:00 in the text.
  OnObterFusoEDataHora() = [](const std::string& uf, std::string& fuso, TDateTime dt) {
    EXPECT_TRUE(fuso.empty());
    fuso = uf == "SP" ? "-01:00" : "+00:00";
    return dt + std::chrono::hours{2};
  };
  const TDateTime dt = EncodeDateTime(2024, 5, 1, 8);
  EXPECT_EQ(DateTimeToISOComFusoUF(dt, "SP"), "2024-05-01T10:00:00-01:00");
  EXPECT_EQ(DateTimeToISOComFusoCUF(dt, 33), "2024-05-01T10:00:00+00:00");
  EXPECT_EQ(DataHoraDoFusoCUF(35, dt), dt + std::chrono::hours{2});
  // With the hook gone, the date-time comes back unshifted.
  OnObterFusoEDataHora() = nullptr;
  EXPECT_EQ(DataHoraDoFusoUF("SP", dt), dt);
}

// 900 milliseconds would round up to 07, so 06 proves the fraction is cut off.
TEST(ISOTexts, FractionDropped) {
  const TDateTime dt = EncodeDateTime(2021, 3, 5, 8, 7, 6, 900);
  EXPECT_EQ(DateTimeToISOSemFuso(dt), "2021-03-05T08:07:06");
  EXPECT_EQ(DateTimeToISOComFuso(dt, "-03:00"), "2021-03-05T08:07:06-03:00");
}

// Works on a local object, so no settings guard is needed; only the machine zone must be fixed, as
// two steps read it.
TEST(TTimeZoneConf, Setters) {
  FusoDaMaquina tz("<-03>3");
  TTimeZoneConf conf;
  EXPECT_EQ(conf.ModoDeteccao(), TTimeZoneModoDeteccao::tzSistema);
  conf.SetTimeZoneStr("-04:00");  // ignored outside the manual mode
  EXPECT_EQ(conf.TimeZoneStr(), "");

  conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");
  conf.SetTimeZoneStr("+14:00");
  EXPECT_EQ(conf.TimeZoneStr(), "+14:00");

  struct Bad {
    const char* value;
    const char* msg;
  };
  // The values follow the order of the checks. "03:00 " carries a trailing blank to reach six
  // characters and so fails on the sign, not the length; "-AB:00" gets the hour message because
  // unreadable digits become an out-of-range number.
  const std::vector<Bad> bad = {
      {"-0300", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"03:00 ", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
      {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-AB:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
  };
  for (const auto& b : bad) {
    try {
      conf.SetTimeZoneStr(b.value);
      ADD_FAILURE() << "accepted " << b.value;
    } catch (const quinvo::Exception& e) {
      EXPECT_EQ(e.Message(), b.msg) << b.value;
    }
    EXPECT_EQ(conf.TimeZoneStr(), "+14:00");  // the old value stays
  }
  // Blanks are no error in the manual mode: they ask for the machine's offset again.
  conf.SetTimeZoneStr("   ");
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");

  TTimeZoneConf copy;
  copy = conf;
  EXPECT_EQ(copy.ModoDeteccao(), TTimeZoneModoDeteccao::tzManual);
  EXPECT_EQ(copy.TimeZoneStr(), "-03:00");

  // Leaving the manual mode erases the offset.
  conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  EXPECT_EQ(conf.TimeZoneStr(), "");
}

}  // namespace
}  // namespace quinvo::dfe

namespace quinvo::dfe {
namespace {

using namespace FiscUtil::DateTime;

// The offset read with a date-time goes back with it; without one (or with
// a text that is no offset) the state's by the settings.
TEST(TimeZone, OffsetReadIsKept) {
  // The trailing blank in the second text is ignored. "-15:00" is beyond the 14-hour limit, and
  // "Z" is not taken as an offset.
  struct {
    const char* texto;
    const char* fuso;
  } lidos[] = {
      {"2026-03-10T10:20:30-02:00", "-02:00"}, {"2026-03-10T10:20:30+05:30 ", "+05:30"},
      {"2026-03-10T10:20:30", ""},             {"2026-03-10", ""},
      {"2026-03-10T10:20:30-15:00", ""},       {"2026-03-10T10:20:30Z", ""},
  };
  for (const auto& l : lidos) EXPECT_EQ(FusoDoTexto(l.texto), l.fuso) << l.texto;

  // Manual mode with an explicit offset makes the fallback independent of the machine. "-04:00"
  // can then only come from the text read, and "0400", which has no sign or colon, falls back to
  // "-03:00".
  ModoGlobal manual(TTimeZoneModoDeteccao::tzManual);
  TimeZoneConfGlobal().SetTimeZoneStr("-03:00");
  const TDateTime d = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  EXPECT_EQ(DateTimeToISOComFusoLidoUF(d, "-04:00", "SP"), "2026-03-10T10:20:30-04:00");
  EXPECT_EQ(DateTimeToISOComFusoLidoUF(d, "", "SP"), "2026-03-10T10:20:30-03:00");
  EXPECT_EQ(DateTimeToISOComFusoLidoCUF(d, "0400", 35), "2026-03-10T10:20:30-03:00");
}

}  // namespace
}  // namespace quinvo::dfe
