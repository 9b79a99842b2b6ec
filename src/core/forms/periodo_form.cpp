/*
 * Builds the period dialog and turns its two masked boxes into dates. A caller creates the one
 * global form, shows it, then passes it to LePeriodo, which answers with two dates, with nothing
 * entered or with an error text. PreencheMes fills the boxes from code instead, for use of the
 * form without showing it.
 */
#include "core/forms/periodo_form.h"

#include "core/dialogs/shared_dialogs.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::core {

using namespace quinvo::ui;

namespace {

// The 1 keeps the slashes in the text, which the dd/MM/yyyy parse needs; the underscore marks open
// positions, so kDataVazia has to match this mask.
constexpr const char* kMascaraData = "!99/99/0000;1;_";
constexpr const char* kDataVazia = "__/__/____";

// Text that does not parse gives an invalid QDate, not an exception, so LePeriodo validates both
// boxes first.
QDate DataDoTexto(const std::string& texto) {
  return QDate::fromString(QString::fromStdString(texto).trimmed(), "dd/MM/yyyy");
}

}  // namespace

TPeriodoForm1::TPeriodoForm1(TComponent* owner) : TForm(owner, "PeriodoForm1", "Período") {
  SetGlobal(PeriodoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(330, 120);
  SetColor(clBlack);
  SetPadding(1);
  const TColor azul = RGB(52, 135, 255);
  TitleBar bar = CriaBarraTituloRegistro(this, this, "Período", 25, azul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetBounds(12, 22, 70, 16);
  Label1->SetCaption("Período de");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", Panel1);
  MaskEdit1->SetBounds(86, 18, 84, 24);
  MaskEdit1->SetEditMask(kMascaraData);
  Label2 = new TLabel(this, "Label2", Panel1);
  Label2->SetBounds(180, 22, 24, 16);
  Label2->SetCaption("até");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", Panel1);
  MaskEdit2->SetBounds(210, 18, 84, 24);
  MaskEdit2->SetEditMask(kMascaraData);
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel1);
  BitBtn1->SetBounds(118, 56, 90, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { AplicaTemaFormulario(this); };
  // Showing empties both boxes, so a period set by PreencheMes beforehand does not survive it.
  OnShow = [this](TObject*) {
    MaskEdit1->Clear();
    MaskEdit2->Clear();
    MaskEdit1->SetFocus();
  };
  Created();
}

void TPeriodoForm1::PreencheMes(const QDate& hoje) {
  // The month goes in with two digits: the date mask takes its characters by
  // position, so "01/2/2024" would come out as "01/2_/024_", no date at all.
  const std::string mes = (hoje.month() < 10 ? "0" : "") + std::to_string(hoje.month());
  const std::string ano = std::to_string(hoje.year());
  MaskEdit1->SetText("01/" + mes + "/" + ano);
  // The last day has two digits in every month, so it needs no padding: February 2024 gives
  // 29/02/2024.
  MaskEdit2->SetText(std::to_string(hoje.daysInMonth()) + "/" + mes + "/" + ano);
}

PeriodoLido LePeriodo(const TPeriodoForm1& form) {
  PeriodoLido p;
  // One untouched box is enough to return here, with informado false and erro empty, even if the
  // other holds a bad date.
  if (form.MaskEdit1->EditText() == kDataVazia || form.MaskEdit2->EditText() == kDataVazia) return p;
  if (!ValidaDataMaskEdit(form.MaskEdit1)) {
    p.erro = "Data início inválida! Verifique e tente novamente.";
    return p;
  }
  if (!ValidaDataMaskEdit(form.MaskEdit2)) {
    p.erro = "Data fim inválida! Verifique e tente novamente.";
    return p;
  }
  p.informado = true;
  p.inicio = DataDoTexto(form.MaskEdit1->Text());
  p.fim = DataDoTexto(form.MaskEdit2->Text());
  return p;
}

TPeriodoForm1* CriaPeriodoForm1() {
  if (!PeriodoForm1) PeriodoForm1 = new TPeriodoForm1(nullptr);
  return PeriodoForm1;
}

void LiberaPeriodoForm1() { delete PeriodoForm1; }

}  // namespace quinvo::core
