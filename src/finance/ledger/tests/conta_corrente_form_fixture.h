#pragma once
// The current-account window's tests share this fixture: the ledger's test
// database with the clock on 15/03/2025, the month chosen in the period
// form, the window, bank 5 chosen, the screen grabs, F7's batch answers and
// an entry writer.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <fstream>
#include <memory>

#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "finance/ledger/tests/ledger_fixture.h"
#include "platform/base/clock.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::finance {

using namespace quinvo::ui;
using testing::LedgerDb;
using ui::testing::ScriptedDialogs;
namespace t = ui::testing;

class ContaCorrenteFormTest : public LedgerDb {
 protected:
  void SetUp() override {
    LedgerDb::SetUp();
    // The local work file of the station, as the program opens it at start-up.
    trabalho_ = std::make_unique<TMD_SQLite>(nullptr, (pasta_.Path() / "trabalho.db3").string());
    UsuarioLogado = "ANA";
    core::CriaPeriodoForm1()->PreencheMes(QDate(2025, 3, 15));
  }
  void TearDown() override {
    if (f) {
      t::CloseForm(f);
      delete f;
      f = nullptr;
    }
    core::LiberaPeriodoForm1();
    core::PeriodoForm1 = nullptr;
    t::Drain();
    trabalho_.reset();
    LedgerDb::TearDown();
  }
  void Abre() {
    f = new TContaCorrenteForm1(nullptr);
    f->Show();
  }
  void EscolheBanco5() {
    ASSERT_TRUE(t::Click(f->RadioButtonBanco));
    // Bank 5 by its key: a bank registered by a test may be listed before it.
    for (int i = 0; i < 4; ++i) {
      f->DBLookupComboBoxBanco->UserSelect(i);
      const db::Value k = f->DBLookupComboBoxBanco->KeyValue();
      if (!k.IsNull() && k.ToInt64() == 5) return;
    }
    FAIL() << "bank 5 is not listed";
  }
  void Screen(TForm* form, const std::string& nome) {
    const auto dir = Output("screens");
    EXPECT_TRUE(t::Grab(form, (dir / (nome + ".png")).string()));
  }
  // F7's answers for the batch due-date change over March 2025.
  static void EscolheVencimentosEmLote(ScriptedDialogs& s) {
    s.Modal<TContaCorrenteLoteForm1>([&](TContaCorrenteLoteForm1& d) {
      t::Click(d.RadioButton3);
      t::Click(d.BitBtn1);
    });
    s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
      t::Type(d.MaskEdit1, "01032025");
      t::Type(d.MaskEdit2, "31032025");
      d.SetModalResult(mrOk);
    });
  }

  void Lanca(Date venc, double debito, double credito, int banco = 5, const char* pago = "N",
             const char* doc = "", const char* descricao = "X") {
    Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
         "Descricao, Debito, Credito, Pago, Transferido, Saldo) VALUES (" +
         std::to_string(banco) + ", '001', 'BANCO DO BRASIL', 1, '2025-03-01', '" + std::to_string(venc.year) + "-" +
         std::to_string(venc.month) + "-" + std::to_string(venc.day) + "', '" + doc + "', '" + descricao + "', " +
         std::to_string(debito) + ", " + std::to_string(credito) + ", '" + pago + "', 'N', 0)");
  }

  ScopedClock relogio{EncodeDateTime(2025, 3, 15, 10)};
  db::testing::TempFolder pasta_{"quinvo-ledger"};
  std::unique_ptr<TMD_SQLite> trabalho_;
  TContaCorrenteForm1* f = nullptr;
};

}  // namespace quinvo::finance
