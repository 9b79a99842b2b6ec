/*
 * Checks the decisions behind the main window's timers and the set-up of one edition's tables. The
 * support banner and the backup question are functions of a moment passed in, so the cases pin
 * exact seconds without waiting for a clock. The edition button depends on the edition name and on
 * two lists of company numbers read from the environment. The table tests count the statements
 * run, first on a database without the tables and then again, when nothing may be left to do.
 */
#include <gtest/gtest.h>

#include "platform/db/testing/fb_test_db.h"
#include "system_tools/main_timers.h"

namespace quinvo::system_tools {
namespace {

using db::testing::FbTest;

// 2026-03-03 is a Tuesday.
DateTime At(int day, int h, int m, int s = 0) { return EncodeDateTime(2026, 3, day, h, m, s); }

// The lunch text runs from 11:25:00 to 13:05:00, both included, which is wider than the hours it
// names: 13:05:00 still shows it and 13:05:01 does not. The closing text is already there at
// 17:30:00, with its own wording on Friday.
TEST(MainTimers, SupportBannerFollowsTheClock) {
  const std::string lunch = "Suporte Técnico em horário de almoço. Retorno às 13h.\r\rBom almoço para você!";
  const std::string hours =
      "Horário de atendimento do suporte técnico: De segunda à sexta-feira das 8h às 11h30min e das 13h às 17h30min.";
  struct Case {
    DateTime at;
    std::string text;
    bool blinks;
  } cases[] = {
      {At(3, 11, 24, 59), hours, false},
      {At(3, 11, 25), lunch, true},
      {At(3, 13, 5, 0), lunch, true},
      {At(3, 13, 5, 1), hours, false},
      {At(5, 17, 30), "Suporte Técnico encerrado por hoje.\r\rBom final de tarde e até amanhã!", true},  // Thursday
      {At(6, 17, 30),
       "Suporte Técnico encerrado por hoje.\r\rBom final de tarde, bom final de semana e até segunda!", true},
      {At(7, 10, 0), "Suporte Técnico não atende aos finais de semana.", true},  // Saturday
  };
  for (const auto& c : cases) {
    AvisoSuporte a = TextoSuporte(c.at);
    // The day and time go into the failure text because several cases share the same banner.
    EXPECT_EQ(a.texto, c.text) << FormatDateTimePattern(c.at, "dd hh:nn:ss");
    EXPECT_EQ(a.pisca, c.blinks) << FormatDateTimePattern(c.at, "dd hh:nn:ss");
  }
}

TEST(MainTimers, ScheduledBackupIsAskedOnlyOnItsMachineDayAndHour) {
  // The fields between the bars are, from the second on, the computer, the day, the hour and the
  // mode. The computer name is compared without regard to case, as CAIXA01 and caixa01 show.
  const std::string friday = "Nativo QUINV|CAIXA01|SEXTA|18:00|MANUAL|N";
  // A last backup on the day before leaves Friday's still due, while a last backup dated Friday
  // itself silences the question for the rest of that day.
  const Date thursday{2026, 3, 5};
  struct Case {
    std::string custom;
    const char* computer;
    DateTime at;
    // Without a value no backup is on record, which does not stop the question.
    std::optional<Date> last;
    bool asks;
  } cases[] = {
      {friday, "caixa01", At(6, 18, 0, 30), thursday, true},
      {friday, "caixa01", At(6, 17, 59, 59), thursday, false},         // before the hour
      {friday, "caixa01", At(5, 18, 0, 30), Date{2026, 3, 4}, false},  // Thursday
      {friday, "caixa01", At(6, 19, 0), Date{2026, 3, 6}, false},      // done today
      {friday, "balcao", At(6, 18, 30), thursday, false},              // another computer
      {"Nativo QUINV|CAIXA01|SEXTA|18:00|AUTOMÁTICO|N", "caixa01", At(6, 18, 30), thursday, false},
      {"Nativo QUINV|CAIXA01|TODO DIA|08:00|MANUAL|N", "caixa01", At(3, 9, 0), std::nullopt, true},
      {"Nativo QUINV|CAIXA01|TODO DIA||MANUAL|N", "caixa01", At(3, 9, 0), std::nullopt, false},  // no hour: off
  };
  for (const auto& c : cases)
    EXPECT_EQ(PedeBackupProgramado(c.custom, c.computer, c.at, c.last), c.asks) << c.custom << " " << c.computer;
  // An hour that is filled but impossible raises an error, unlike an empty one, which switches the
  // question off.
  EXPECT_ANY_THROW(PedeBackupProgramado("X|CAIXA01|TODO DIA|25:99|MANUAL", "caixa01", At(3, 9, 0), std::nullopt));
  EXPECT_EQ(PerguntaBackupProgramado("18:00"),
            "A T E N Ç Ã O!\r\rBACKUP PROGRAMADO PARA SER REALIZADO ÀS 18:00\r\r\rClique em OK para continuar.\r\r\r"
            "Na janela que será aberta, clique no botão FAZER BACKUP e aguarde a finalização");
}

// A list match outranks the edition. Obrelta with a number on the JX list gets that list's
// caption, and JX with a number on the Dremvat list gets the other one. An empty company number
// matches neither list.
TEST(MainTimers, EditionButtonByEdition) {
  struct Case {
    const char* edition;
    bool on;
    const char* caption;
  } cases[] = {{"Obrelta", true, "Controles Obrelta"}, {"JX", true, "Ordem de Produção"},
               {"Dremvat", true, ""},                  {"Nativo QUINV", false, ""},
               {"", false, ""}};
  for (const auto& c : cases) {
    BotaoEdicao b = ConfiguraBotaoEdicao(c.edition, "12345678000195");
    EXPECT_EQ(b.ativo, c.on) << c.edition;
    EXPECT_EQ(b.legenda, c.caption) << c.edition;
  }
  // The installation's CNPJ lists show the button whatever the edition; the
  // company's CNPJ is taken as stored (formatted) and compared by its digits.
  setenv("QUINVO_CFG_CNPJSBOTAOJX", "11111111000191; 12.345.678/0001-95; 12.ABC.345/01DE-35", 1);
  // The entries of the first list mix plain and formatted numbers and have spaces after the
  // semicolons; they must match all the same.
  setenv("QUINVO_CFG_CNPJSBOTAODREMVAT", "22222222000191", 1);
  const struct {
    const char* edition;
    const char* cnpj;
    bool on;
    const char* caption;
  } lists[] = {{"", "12.345.678/0001-95", true, "Ordem de Produção"},
               {"Obrelta", "11.111.111/0001-91", true, "Ordem de Produção"},
               {"", "22.222.222/0001-91", true, "Certificado de Qualidade"},
               {"JX", "22222222000191", true, "Certificado de Qualidade"},
               {"", "33.333.333/0001-91", false, ""},
               {"", "12ABC34501DE35", true, "Ordem de Produção"},  // a CNPJ with letters, by its letters
               {"", "12.ABC.345/01DF-35", false, ""},
               {"", "", false, ""}};
  // The numbers with 01DE and 01DF have the same digits and differ in one letter, so comparing
  // digits alone would wrongly accept the second.
  for (const auto& c : lists) {
    BotaoEdicao b = ConfiguraBotaoEdicao(c.edition, c.cnpj);
    EXPECT_EQ(b.ativo, c.on) << c.cnpj;
    EXPECT_EQ(b.legenda, c.caption) << c.cnpj;
  }
  // Environment variables belong to the whole process, so they are removed before other tests read
  // the button.
  unsetenv("QUINVO_CFG_CNPJSBOTAOJX");
  unsetenv("QUINVO_CFG_CNPJSBOTAODREMVAT");
}

// Adds no tables of its own, because creating them is what the test measures.
class ObreltaTables : public FbTest {};

TEST_P(ObreltaTables, FirstRunCreatesTheEditionsTablesLaterRunsNothing) {
  // As the consumption control and the edition entry make them, each
  // statement through the query given: six tables with their indexes
  // (2+3+2+3+2+1), generators and triggers (two of each on the five entry
  // tables, one on the vehicles), then the two contract tables (7+6
  // indexes, one generator and trigger each).
  db::Query geral, edicao;
  // Two separate queries are connected because the contract tables are created through both of
  // them.
  geral.SetConnection(&Conn());
  edicao.SetConnection(&Conn());
  const std::vector<std::string_view> entradas = {"LancRefeicoes", "LancCombustiveis", "LancTelefones",
                                                  "LancManutVeic", "LancDespesas", "CadVeiculos"};
  // 6 tables, 13 indexes and 2 x 11 generators and triggers make 41 statements. The contract
  // tables below take 2 + 13 + 4 = 19.
  EXPECT_EQ(CriaTabelasObreltaQueFaltam(Conn(), geral, entradas), 6 + 13 + 2 * (5 * 2 + 1));
  EXPECT_EQ(CriaTabelasObreltaQueFaltam(Conn(), geral, entradas), 0);
  EXPECT_EQ(CriaTabelasContratosObrelta(Conn(), edicao, geral), 2 + 13 + 2 * 2);
  EXPECT_EQ(CriaTabelasContratosObrelta(Conn(), edicao, geral), 0);
  // The row is written without an ID, so the 1 read back shows that the generator and trigger work
  // together.
  Conn().ExecuteDirect("insert into LancContratos (CodEmpresa) values (1)");
  auto st = Conn().Prepare("select ID from LancContratos");
  st->Execute();
  std::vector<db::Value> r;
  ASSERT_TRUE(st->Fetch(r));
  EXPECT_EQ(r[0].ToInt64(), 1);
  // An older billing table gets its value columns and loses the dropped ones.
  Conn().ExecuteDirect("alter table LancDetContratos drop ValorRetencao");
  Conn().ExecuteDirect("alter table LancDetContratos add ValorMO Float");
  // The two alters went straight to the database, so the cached column data is dropped before the
  // tables are looked at again.
  Conn().ClearMetadataCache();
  // One statement puts ValorRetencao back and one removes ValorMO.
  EXPECT_EQ(CriaTabelasContratosObrelta(Conn(), edicao, geral), 2);
}

QUINVO_FB_TEST_SUITE(ObreltaTables);

}  // namespace
}  // namespace quinvo::system_tools
