/*
 * Searches a company's receivables by invoice range into the local work table Duplicatas, then
 * prints them or moves them to slips. The grid, the total and the printing share that table, and
 * its cursor with them: Linhas and Totaliza move it and leave it on the first row. BitBtn1Click
 * fills the table, SpeedButton1Click prints from a copy of its rows and deletes each one once
 * printed, and F2 deletes those it converts. Showing and closing the form empty the table, so a
 * list does not outlive its window.
 */
#include "finance/billing/forms/cob_duplicata_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/preprinted.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/forms/billing_dialogs.h"
#include "finance/billing/forms/relat_billing_reports.h"
#include "fiscal_module/forms/md_comum.h"
#include "finance/billing/forms/cob_boleto_reemissao_form.h"
#include "finance/billing/forms/receivable_batch_layout.h"
#include "platform/base/convert.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "prints/report_base/number_format.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

// Null while MD_SQLite does not exist; Linhas, the print button and F2 test for that before
// touching the table.
db::Table* Duplicatas() { return MD_SQLite ? MD_SQLite->TbDuplicatas : nullptr; }

void EsvaziaDuplicatas() { EsvaziaTrabalho(Duplicatas(), "DELETE FROM Duplicatas"); }

// Reads the row the cursor stands on. Its counterpart is the acrescenta lambda in BitBtn1Click: a
// field added to the row must be written there and read here, or it is lost between search and
// printing.
LinhaDuplicata LinhaDaTabela(db::Table& t) {
  LinhaDuplicata l;
  LeCamposComuns(t, l);
  l.UmaVia = TextoDoCampo(t, "UmaVia");
  l.Imprimir = TextoDoCampo(t, "Imprimir");
  return l;
}

}  // namespace

TCobDuplicataForm1::TCobDuplicataForm1(TComponent* owner) : TForm(owner, "CobDuplicataForm1", "Emissão de Duplicatas") {
  CobDuplicataForm1 = this;
  SetGlobal(CobDuplicataForm1);
  SetBorderStyle(bsNone);
  SetClientSize(860, 560);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  const CaixaBusca busca = MontaCaixaBusca(
      this, {.titulo = "   Emissão de Duplicatas",
             .teclas = "   F2 = Transferir p/ Boleto   |   F3 = Relatório de Duplicatas   |   F4 = Converter p/ NÃO pagas"
                       "   |   F7 = Limpar Formulário   |",
             .largura = 840,
             .left_pesquisar = 720,
             .maiusculas = true,
             .opcoes = {{"RadioButton1", 340, 110, "Não Emitidas"}, {"RadioButton2", 460, 90, "Emitidas"}}});
  TPanel* corpo = busca.Corpo;
  // The options come back in the order they were given above, so index 0 is "Não Emitidas" and
  // index 1 is "Emitidas"; BitBtn1Click picks the billing code by this.
  RadioButton1 = busca.Opcoes[0];
  RadioButton2 = busca.Opcoes[1];
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  DBGrid1 = CriaGradeTrabalho(this, corpo, 840, 330,
                              {{"Nome", "Nome", 300},
                               {"NumeroFat", "Número Fat.", 100},
                               {"VencimentoFat", "Vencto Fat.", 100},
                               {"ValorFat", "Valor Fat.", 100},
                               {"UmaVia", "Imp. 1 Via", 100},
                               {"Imprimir", "Imprimir", 100}},
                              DataSource1);
  Label3 = new TLabel(this, "Label3", corpo);
  Label3->SetBounds(10, 416, 500, 16);
  Label7 = new core::TLrsBlkLabel(this, "Label7", corpo);
  Label7->SetBounds(10, 440, 500, 16);
  Label7->SetBlinkRate(900);
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(10, 470, 300, 20);
  CheckBox1->SetCaption("Utilizar data de emissão da NF");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(690, 460, 160, 40);
  SpeedButton1->SetCaption("Imprimir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  PanelBlue->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (ArrastaPelaBarra()) StartMove();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FormKeyDown(key); };
  OnClose = [](TObject*, TCloseAction&) { EsvaziaDuplicatas(); };
  Created();
}

bool TCobDuplicataForm1::ArrastaPelaBarra() const {
  // While the invoicing hub exists the title panel moves nothing, whether
  // the form sits in the hub's panel or was opened from the main menu.
  return !(ui::Screen && ui::Screen->FindForm("MenuVendasForm1"));
}

void TCobDuplicataForm1::Reinicia() {
  EsvaziaDuplicatas();
  Edit1->Clear();
  Edit2->Clear();
  Label3->SetCaption("");
  Label7->SetCaption("");
  ComboBox1->SetItemIndex(-1);
  CheckBox1->SetChecked(false);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  if (MD) {
    auto rs = Registros(*MD->ZConnection1,
                        "SELECT CodEmpresa, NumeroVenda, Cobranca, NumeroFat FROM CtrlFaturamento WHERE CodEmpresa = ? "
                        "AND Cobranca = 'DE' ORDER BY NumeroVenda",
                        {CodEmpresaAtual});
    // The list is ordered by sale number, so the last row is the highest sale, not the latest
    // print: for sales 10, 12 and 15 the invoice of 15 is shown. With no rows the label stays
    // blank, and back() is not called on an empty vector.
    if (!rs.empty()) Label7->SetCaption("Última duplicata emitida foi para NF " + rs.back().Text("NUMEROFAT"));
  }
  // SetFocus raises an error on a control that cannot take the focus, as when the form is not
  // visible yet.
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Returns copies, so a caller can delete from the table while going through them. Although const,
// it moves the table's cursor and leaves it on the first row. A missing or closed table gives an
// empty list.
std::vector<LinhaDuplicata> TCobDuplicataForm1::Linhas() const {
  std::vector<LinhaDuplicata> out;
  db::Table* t = Duplicatas();
  if (!t || !t->Active()) return out;
  for (t->First(); !t->Eof(); t->Next()) out.push_back(LinhaDaTabela(*t));
  t->First();
  return out;
}

// Sums the rows listed, whether or not they are marked to print; an empty table gives zero.
void TCobDuplicataForm1::Totaliza() {
  double total = 0;
  for (const auto& l : Linhas()) total += l.ValorFat;
  // Shown the way the machine writes numbers, as its other boxes.
  Label3->SetCaption("Total de duplicatas R$ " + prints::FormatarComMascaraMaquina(total, "###,##0.00"));
}

void TCobDuplicataForm1::BitBtn1Click() {
  if (Edit1->Text().empty() || Edit2->Text().empty() || ComboBox1->Text().empty() ||
      !(RadioButton1->Checked() || RadioButton2->Checked())) {
    ShowMessage(
        "É necessário preencher o intervalo, tipo de nota fiscal e se deseja imprimir uma duplicata emitida ou não "
        "emitida!");
    return;
  }
  BuscaRecebiveis b;
  b.CodEmpresa = CodEmpresaAtual;
  b.DoNumero = Edit1->Text();
  b.AteNumero = Edit2->Text();
  b.Servico = servico();
  // Gives one of four codes: D not issued, DE issued, and the same with SE appended for service
  // invoices, so an issued service receivable is searched as DESE. The check above matters here,
  // as with no option marked this would read as issued.
  b.Cobranca = std::string(RadioButton1->Checked() ? "D" : "DE") + (b.Servico ? "SE" : "");
  // Each search starts from an empty list; the rows found before an error stay.
  EsvaziaDuplicatas();
  db::Table* t = Duplicatas();
  t->Open();
  DataSource1->SetDataSet(t);
  db::Field* valor = t->FieldByName("ValorFat");
  valor->DisplayFormat = "###,##0.00";
  valor->NumberFormatter = prints::FormatarComMascaraMaquina;
  auto acrescenta = [t](const LinhaDuplicata& l) {
    t->Append();
    GravaCamposComuns(*t, l);
    t->FieldByName("UmaVia")->SetAsString(l.UmaVia);
    t->FieldByName("Imprimir")->SetAsString(l.Imprimir);
    // Posted row by row, so that those found before an error are already in the table.
    t->Post();
  };
  // Between rows the window keeps answering, over sales left out as well.
  auto entre_linhas = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  try {
    // Lives inside the try block, so the wait window is gone before the handler raises its own
    // error.
    core::TEsperaScope espera;
    BuscarDuplicatas(*MD->ZConnection1, b, acrescenta, entre_linhas);
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível gerar a listagem de duplicatas\r\r") + e.what());
  }
  Totaliza();
  t->First();
}

void TCobDuplicataForm1::SpeedButton1Click() {
  db::Table* t = Duplicatas();
  if (!t || !t->Active() || t->IsEmpty() || !MD) return;
  auto escolha = std::make_unique<TCobDuplicataImpForm1>(nullptr);
  escolha->ShowModal();
  const bool pre = escolha->RadioButton1->Checked();
  const bool completa = escolha->RadioButton2->Checked();
  escolha.reset();
  PedidoDuplicatas p;
  p.CodEmpresa = CodEmpresaAtual;
  p.Servico = servico();
  p.DataEmissaoNF = CheckBox1->Checked();
  p.CamposEmpresa = TextoEmpresa;
  p.Agora = NowLocal();
  p.Visualizar = [](const report::Document& d, const std::string& pdf) { TRelatDuplicatasForm1::Visualizar(d, pdf); };
  // Each printed row leaves the list as soon as it is printed, so that a
  // print failing midway leaves listed only the rows not printed yet.
  p.Impressa = [t](const LinhaDuplicata& impressa) {
    // The row is found by its sale and invoice numbers rather than by position. The loop stops at
    // the first match, so one printed row removes one listed row, even if two carry the same
    // numbers.
    for (t->First(); !t->Eof(); t->Next()) {
      const LinhaDuplicata l = LinhaDaTabela(*t);
      if (l.Imprimir == "S" && l.NumeroVenda == impressa.NumeroVenda && l.NumeroFat == impressa.NumeroFat) {
        t->Delete();
        break;
      }
    }
    if (ui::Application) ui::Application->ProcessMessages();
  };
  // A copy taken before printing, because p.Impressa deletes from the table while the print goes
  // through these rows.
  const auto linhas = Linhas();
  try {
    if (completa) {
      ImprimirDuplicatasA4(*MD->ZConnection1, linhas, p);
    } else if (pre) {
      CriaMD_Comum(nullptr);
      ImprimirDuplicatasPreImpresso(*MD->ZConnection1, linhas, p, *MD_Comum->RDprint1);
    } else {
      // The choice form was closed without a layout marked: nothing is printed and the rows stay
      // listed.
      Totaliza();
      return;
    }
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
    return;
  }
  Totaliza();
  // Rows not marked to print remain, so the form is cleared only when everything listed was
  // printed; Reinicia then also reads the last issued invoice again.
  if (t->IsEmpty()) Reinicia();
}

void TCobDuplicataForm1::FormKeyDown(WORD& key) {
  db::Table* t = Duplicatas();
  if (key == VK_F2 && t && t->Active() && !t->IsEmpty()) {
    t->First();
    // Next is called only for rows that stay. Delete leaves the cursor on the following row, so
    // with two marked rows, deleting the first already brings up the second; a Next there would
    // skip it.
    while (!t->Eof()) {
      if (ui::Application) ui::Application->ProcessMessages();
      const LinhaDuplicata l = LinhaDaTabela(*t);
      if (l.Imprimir == "S") {
        auto st = Executa(*MD->ZConnection1,
                          "UPDATE CtrlFaturamento SET Cobranca = ? WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ? "
                          "ROWS 1",
                          {servico() ? "BSE" : "B", l.NumeroVenda, CodEmpresaAtual, l.NumeroFat});
        // The row leaves the list only if the database changed a receivable; with zero rows
        // affected it stays visible.
        if (st->RowsAffected() > 0) {
          t->Delete();
          continue;
        }
      }
      t->Next();
    }
    Totaliza();
    t->First();
  } else if (key == VK_F3) {
    RelatorioDuplicatasF3(this, Label3);
  } else if (key == VK_F4 && MD) {
    {
      // The inner block closes the wait window before Reinicia clears the form.
      core::TEsperaScope espera;
      // Covers the whole company, not just the rows listed. A Pago that already holds a value is
      // left alone, so pressing F4 twice changes nothing more.
      Executa(*MD->ZConnection1, "UPDATE CtrlFaturamento SET Pago = 'N' WHERE CodEmpresa = ? AND (Pago IS NULL OR Pago = '')",
              {CodEmpresaAtual});
    }
    Reinicia();
  } else if (key == VK_F7) {
    Reinicia();
  }
}

namespace {
const core::ModuleRegistration kRegistro{"TCobDuplicataForm1", [](TComponent* o) { return new TCobDuplicataForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
