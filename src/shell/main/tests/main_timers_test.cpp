// The main form's timers and edition button on its real controls.
#include <gtest/gtest.h>

#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/testing/helpers.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/module_registry.h"
#include "shell/main/shell_globals.h"
#include "shell/main/testing/shell_fixture.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/clock.h"
#include "platform/report/text_grid.h"
#include "system_tools/menu_reports.h"

namespace quinvo::shell::testing {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

class MainTimers : public ShellTest {
 protected:
  void TearDown() override {
    SetClock({});
    DefineNomeComputador("");
    ShellTest::TearDown();
  }
};

TEST_F(MainTimers, BannerBlinksItsNoticesAndShowsTheHoursInNavy) {
  TMenuPrincipalForm1* f = CriaForm();
  DateTime agora = EncodeDateTime(2026, 3, 3, 13, 5, 0);  // a Tuesday
  SetClock([&] { return agora; });
  f->Timer3Timer();
  EXPECT_EQ(f->Label15->Caption(), "Suporte Técnico em horário de almoço. Retorno às 13h.\r\rBom almoço para você!");
  const TColor first = f->Label15->Font().Color();
  f->Timer3Timer();
  EXPECT_NE(f->Label15->Font().Color(), first);  // navy and red alternate
  agora = EncodeDateTime(2026, 3, 3, 13, 5, 1);
  f->Timer3Timer();
  EXPECT_EQ(f->Label15->Font().Color(), core::AjustaCorTema(clNavy));
  EXPECT_NE(f->Label15->Caption().find("Horário de atendimento"), std::string::npos);
  EXPECT_TRUE(f->Timer3->Enabled());
}

TEST_F(MainTimers, ScheduledBackupPromptComesOnItsComputerAfterItsHour) {
  TMenuPrincipalForm1* f = CriaForm();
  new TMD_Tb(nullptr);  // the start-up's table module, whose ZTable1 reads Atualizacao
  DefineNomeComputador("caixa01");
  Executa("delete from Atualizacao");
  Executa("insert into Atualizacao (DataBackupAuto) values ('2026-03-05')");
  TextoCustomizacaoMenu = "Nativo QUINV|CAIXA01|SEXTA|18:00|MANUAL|N";
  SetClock([] { return EncodeDateTime(2026, 3, 6, 18, 0, 30); });
  ScriptedDialogs s;
  s.Question("BACKUP PROGRAMADO PARA SER REALIZADO ÀS 18:00").Cancel();
  f->Timer1Timer();
  s.ExpectAllUsed();
  EXPECT_TRUE(f->Timer1->Enabled());

  // Automatic backups never ask; a stored hour that is no time leaves the timer off.
  TextoCustomizacaoMenu = "Nativo QUINV|CAIXA01|SEXTA|18:00|AUTOMÁTICO|N";
  f->Timer1Timer();
  TextoCustomizacaoMenu = "Nativo QUINV|CAIXA01|SEXTA|xx:yy|MANUAL|N";
  f->Timer1Timer();
  EXPECT_FALSE(f->Timer1->Enabled());
  EXPECT_EQ(s.Texts().size(), 1u);
}

TEST_F(MainTimers, ScheduledBackupCheckReadsTheTableOnlyFromTheHourOnItsComputer) {
  TMenuPrincipalForm1* f = CriaForm();
  new TMD_Tb(nullptr);
  DefineNomeComputador("caixa02");
  // Without the table a read fails: a tick that reads it ends with the timer off.
  Executa("drop table Atualizacao");
  SetClock([] { return EncodeDateTime(2026, 3, 6, 18, 0, 30); });
  ScriptedDialogs s;
  for (const char* texto : {"Nativo QUINV|CAIXA01|SEXTA|18:00|MANUAL|N",       // another computer
                            "Nativo QUINV|CAIXA02|SEXTA|18:00|AUTOMÁTICO|N",   // automatic method
                            "Nativo QUINV|CAIXA02|SEXTA|19:00|MANUAL|N"}) {    // before the hour
    TextoCustomizacaoMenu = texto;
    f->Timer1Timer();
    EXPECT_TRUE(f->Timer1->Enabled()) << texto;
  }
  EXPECT_TRUE(s.Texts().empty());
  // From the hour on its computer the table is read before the day and the
  // frequency are looked at (another weekday too), and its failure leaves
  // the timer off.
  for (const char* texto : {"Nativo QUINV|CAIXA02|SEXTA|18:00|MANUAL|N", "Nativo QUINV|CAIXA02|QUINTA|18:00|MANUAL|N"}) {
    TextoCustomizacaoMenu = texto;
    f->Timer1->SetEnabled(true);
    f->Timer1Timer();
    EXPECT_FALSE(f->Timer1->Enabled()) << texto;
  }
  EXPECT_TRUE(s.Texts().empty());
}

TEST_F(MainTimers, EditionButtonOpensItsEditionsModule) {
  TMenuPrincipalForm1* f = CriaForm();
  Etapas().ConfiguraBotaoEdicao("JX", "");
  EXPECT_TRUE(f->SpeedButton(12)->Enabled());
  EXPECT_EQ(f->SpeedButton(12)->Caption(), "Ordem de Produção");
  TextoCustomizacaoMenu = "JX|||||N";
  ScriptedDialogs s;
  std::string opened;
  s.Modal("OrdemProducaoMenu_JXForm1", [&](TForm& m) {
    opened = m.Caption();
    m.SetModalResult(mrOk);
  });
  f->SpeedButton12Click();
  EXPECT_EQ(opened, "Ordem de Produção - JX");

  // Obrelta: the first click makes the edition's tables, later ones nothing.
  TextoCustomizacaoMenu = "Obrelta|||||N";
  // The period dialog holds the month of the program's clock (15/03/2026).
  std::string de, ate;
  for (int i = 0; i < 2; ++i) {
    s.Modal("ModuloIndisponivelForm1", [&](TForm& m) {
      if (core::PeriodoForm1) {
        de = core::PeriodoForm1->MaskEdit1->Text();
        ate = core::PeriodoForm1->MaskEdit2->Text();
      }
      m.SetModalResult(mrOk);
    });
    f->SpeedButton12Click();
  }
  EXPECT_EQ(de, "01/03/2026");
  EXPECT_EQ(ate, "31/03/2026");
  EXPECT_EQ(MesAtual, 3);
  EXPECT_EQ(AnoAtual, 2026);
  EXPECT_EQ(core::PeriodoForm1, nullptr);
  // The button makes the two contract tables, their 13 indexes, two
  // generators and two triggers; the edition's other tables are not its.
  EXPECT_EQ(Contagem("select count(*) from rdb$relations where rdb$relation_name in ('LANCCONTRATOS', "
                     "'LANCDETCONTRATOS')"),
            2);
  EXPECT_EQ(Contagem("select count(*) from rdb$relations where rdb$relation_name in ('LANCREFEICOES', "
                     "'LANCCOMBUSTIVEIS', 'LANCTELEFONES', 'LANCMANUTVEIC', 'LANCDESPESAS', 'CADVEICULOS')"),
            0);
  EXPECT_EQ(Contagem("select count(*) from rdb$indices where rdb$index_name starting with 'LANC' and "
                     "rdb$index_name containing '_IDX'"),
            13);
  EXPECT_EQ(Contagem("select count(*) from rdb$generators where rdb$generator_name in ('GEN_LANCCONTRATOS_ID', "
                     "'GEN_LANCDETCONTRATOS_ID')"),
            2);
  EXPECT_EQ(Contagem("select count(*) from rdb$triggers where rdb$trigger_name in ('LANCCONTRATOS_BI', "
                     "'LANCDETCONTRATOS_BI')"),
            2);
  s.ExpectAllUsed();

  // A contract-details table of the former layout gets the value columns and
  // loses the ones they replaced.
  Executa("alter table LancDetContratos drop ValorRetencao");
  Executa("alter table LancDetContratos add ValorMO Float");
  s.Modal("ModuloIndisponivelForm1", [](TForm& m) { m.SetModalResult(mrOk); });
  f->SpeedButton12Click();
  s.ExpectAllUsed();
  EXPECT_EQ(Contagem("select count(*) from rdb$relation_fields where rdb$relation_name = 'LANCDETCONTRATOS' and "
                     "rdb$field_name in ('VALORRETENCAO', 'VALORMO')"),
            1);
  EXPECT_EQ(Texto("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = "
                  "'LANCDETCONTRATOS' and rdb$field_name in ('VALORRETENCAO', 'VALORMO')"),
            "VALORRETENCAO");
}

TEST_F(MainTimers, VoidedNumbersItemPrintsOnTheSharedTextEngine) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  TMenuPrincipalForm1* f = CriaEMostra();
  ASSERT_FALSE(f->Label2->Caption().empty());
  Executa("delete from NumeroInutil");
  ScriptedDialogs s;
  ModuloAtual.clear();
  ASSERT_TRUE(ui::testing::Click(f->Find<TMenuItem>("ApenasNInutilizadas1")));
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{system_tools::kSemInutilizados});
  EXPECT_EQ(ModuloAtual, "Manutenção de Nota Fiscal - Relatórios (N° Inutilizados)");

  Executa("insert into NumeroInutil (NumeroDe, NumeroAte, Protocolo, DataInutil) values (7, 9, '1352', '2026-01-05')");
  std::string texto;
  MD_Comum->RDprint2->Saida = [&](const report::TRDprint& r) { texto = r.TextoPlano(); };
  ASSERT_TRUE(ui::testing::Click(f->Find<TMenuItem>("ApenasNInutilizadas1")));
  MD_Comum->RDprint2->Saida = nullptr;
  EXPECT_EQ(texto.substr(0, texto.find('\n')), report::StripAccents("Empresa: " + f->Label2->Caption())) << texto;
  EXPECT_NE(texto.find("7                |9                 |1352"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::shell::testing
