/*
 * Builds the hours export of a period and hands it to the mail form. Exportar reads the period and
 * the chosen state from the controls, asks the hours store for the lines, stages them in the work
 * table and writes the file. It then opens the send form with that file attached, and removes both
 * file and staged rows once the form closes. The work table Funcionario holds rows just for the
 * length of one export, so Encena is called to fill it and again, with null, to empty it. The
 * connection and company come from the employee registry form.
 */
#include "employees/forms/exp_horas_form.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "employees/data/hours_store.h"
#include "employees/forms/cad_funcionarios_form.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "support/forms/enviar_email_form.h"

namespace quinvo::employees {

using namespace quinvo::ui;

namespace {

// The chrono month and day convert to unsigned, not to int, hence the double cast; the year
// converts to int directly.
Date DeYmd(std::chrono::year_month_day d) {
  return Date{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
              static_cast<int>(static_cast<unsigned>(d.day()))};
}

// The way back, used to put a Date in the pickers. The chrono types do not check their values, so
// an impossible date would pass through unnoticed.
std::chrono::year_month_day ParaYmd(const Date& d) {
  return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

// Origem is set before the form is built, so the form's code can already read it. ShowModal blocks
// until the form closes, so the attachment must exist until this returns; the form has no owner
// and is freed by the unique_ptr.
void EnviaPeloFormulario(const EmailPNT& e) {
  Origem = "CF";
  auto mail = std::make_unique<support::TEnviarEmailForm1>(nullptr);
  mail->Edit1->SetText(e.assunto);
  mail->Edit2->SetText(e.anexo);
  mail->Memo1->Clear();
  for (const auto& l : e.corpo) mail->Memo1->Lines().Add(l);
  mail->ShowModal();
}

// The work table Funcionario, when the work database is open.
void Encena(const std::vector<LinhaPNT>* linhas, int empresa) {
  // Without the work database staging is skipped and the export goes on, since the file is built
  // from the lines in memory.
  if (!MD_SQLite) return;
  db::Connection& c = *MD_SQLite->FDConnection1;
  // Deleting first makes a second call replace the rows instead of adding to them; with null lines
  // the function stops after this and just empties the table.
  c.ExecuteDirect("DELETE FROM Funcionario");
  if (!linhas) return;
  for (const auto& l : *linhas) {
    auto st = c.Prepare("INSERT INTO Funcionario (CodEmpresa, CodFuncionario, CodEvento, TotalHoras) VALUES (?, ?, ?, ?)");
    st->Bind(0, db::Value(std::to_string(empresa)));
    st->Bind(1, db::Value(l.cod_funcionario));
    st->Bind(2, db::Value(l.cod_evento));
    st->Bind(3, db::Value(l.total.Virgula()));
    st->Execute();
  }
}

}  // namespace

// registro is kept as a plain pointer and read on every export, so it must outlive this form.
TCadFuncionariosExpHorasForm1::TCadFuncionariosExpHorasForm1(TComponent* owner, TCadFuncionarios1Form1* registro)
    : TForm(owner, "CadFuncionariosExpHorasForm1", "Exportar Horas"), registro_(registro) {
  SetBorderStyle(bsNone);
  SetClientSize(560, 300);
  PanelBlue = new TPanel(this, "PanelBlue");
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetHeight(22);
  PanelBlue->SetCaption("   Exportar Horas");
  PanelBlue->SetColor(RGB(52, 135, 255));
  auto* c = new TPanel(this, "Panel1");
  c->SetAlign(alClient);
  c->SetBevelOuter(bvNone);
  c->SetColor(RGB(249, 249, 249));
  auto rotulo = [&](const char* nome, const char* t, int left, int top) {
    auto* l = new TLabel(this, nome, c);
    l->SetBounds(left, top, 120, 16);
    l->SetCaption(t);
  };
  rotulo("Label1", "Período de", 16, 12);
  DateTimePicker1 = new TDateTimePicker(this, "DateTimePicker1", c);
  DateTimePicker1->SetBounds(16, 28, 120, 22);
  rotulo("Label2", "até", 150, 12);
  DateTimePicker2 = new TDateTimePicker(this, "DateTimePicker2", c);
  DateTimePicker2->SetBounds(150, 28, 120, 22);
  auto* g = new TGroupBox(this, "GroupBox1", c);
  g->SetBounds(16, 60, 300, 80);
  g->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", g);
  RadioButton1->SetBounds(10, 20, 260, 20);
  RadioButton1->SetCaption("Horas JÁ enviadas");
  RadioButton2 = new TRadioButton(this, "RadioButton2", g);
  RadioButton2->SetBounds(10, 48, 260, 20);
  RadioButton2->SetCaption("Horas NÃO Enviadas");
  SpeedButton1 = new TButton(this, "SpeedButton1", c);
  SpeedButton1->SetBounds(16, 150, 140, 32);
  SpeedButton1->SetCaption("Exportar");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", c);
  ProgressBar1->SetBounds(16, 196, 520, 18);
  SpeedButton1->OnClick = [this](TObject*) { Exportar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    SetWindowState(wsNormal);
    Reinicia();
  };
  // Closing the form empties the work table too, so no staged rows stay behind.
  OnClose = [](TObject*, TCloseAction&) { Encena(nullptr, 0); };
  Created();
}

// Runs on show and after a period without data: both pickers return to today and neither state
// stays chosen.
void TCadFuncionariosExpHorasForm1::Reinicia() {
  const Date hoje = Date::Today();
  DateTimePicker1->SetDate(ParaYmd(hoje));
  DateTimePicker2->SetDate(ParaYmd(hoje));
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  ProgressBar1->SetPosition(0);
  if (DateTimePicker1->CanFocus()) DateTimePicker1->SetFocus();
}

// The first try block covers the work up to the file and the marking; an error there ends the
// export before any mail. The second covers the mail alone, so its failure still reaches the
// cleanup at the end.
void TCadFuncionariosExpHorasForm1::Exportar() {
  const Date hoje = Date::Today();
  // "S" asks for hours already sent, "N" for those not sent; with neither button chosen the state
  // is passed on empty.
  const std::string estado = RadioButton1->Checked() ? "S" : RadioButton2->Checked() ? "N" : "";
  const Date de = DeYmd(DateTimePicker1->Date()), ate = DeYmd(DateTimePicker2->Date());
  db::Connection& conn = registro_->Conexao();
  const int empresa = registro_->Empresa();
  ExportacaoHoras e;
  std::string arquivo;
  try {
    if (!HaLancamentosNoPeriodo(conn, empresa, de, ate, estado)) {
      ShowMessage("Não existem dados para enviar deste período!");
      Reinicia();
      return;
    }
    // The bar moves one step per employee walked; the window stays
    // responsive on every entry read.
    e = MontaExportacao(
        conn, empresa, de, ate, estado,
        [this](int feitos, int total) {
          // The maximum is set before the position on every call, because the total is known only
          // once the walk reports it.
          ProgressBar1->SetMax(total);
          ProgressBar1->SetPosition(feitos);
        },
        [] {
          if (Application) Application->ProcessMessages();
        });
    Encena(&e.linhas, empresa);
    // Every total is checked before the file is written.
    const std::string conteudo = ArquivoPNT(e.linhas, ate);
    const auto pasta = paths::Ensure(paths::Resolve("C:\\Quinvo\\TMP"));
    // The name comes from the company and today's date, not from the period chosen.
    arquivo = (pasta / NomeArquivoPNT(empresa, hoje)).string();
    {
      // The content goes to a .tmp name first, so a half-written file never carries the final
      // name. The inner block closes the stream before the rename, which Windows can refuse on an
      // open file.
      std::ofstream out(arquivo + ".tmp", std::ios::binary | std::ios::trunc);
      out << conteudo;
      // Buffered data may fail only when flushed; throwing here keeps the entries from being
      // marked as sent.
      if (!out.flush()) throw Exception("Não foi possível gravar o arquivo " + arquivo);
    }
    std::filesystem::rename(arquivo + ".tmp", arquivo);
    // The hours read in the state "not sent" are sent from now on, whether
    // or not the mail goes out (they can be exported again as sent).
    if (estado == "N") MarcaExportados(conn, e.lidos);
  } catch (const std::exception& ex) {
    Encena(nullptr, 0);
    ProgressBar1->SetPosition(0);
    ShowMessage(ex.what());
    return;
  }
  ProgressBar1->SetPosition(0);
  EmailPNT m;
  m.assunto = "Cálculo de Horas Trabalhadas";
  m.anexo = arquivo;
  m.corpo = {"Sr(a). Contador(a),", "",
             "Em anexo está o arquivo em formato PNT do período de " + convert::FormatDate(de) + " até " +
                 convert::FormatDate(ate),
             "com as horas trabalhas dos nossos funcionários.", "", "Obrigado,", ""};
  try {
    EnviaPeloFormulario(m);
  } catch (const std::exception& ex) {
    ShowMessage(ex.what());
  }
  // Sent or not, the file goes when the send form closes.
  std::error_code ec;
  // The error_code form does not throw when the file cannot be removed, so the work table is still
  // emptied below.
  std::filesystem::remove(arquivo, ec);
  Encena(nullptr, 0);
}

}  // namespace quinvo::employees
