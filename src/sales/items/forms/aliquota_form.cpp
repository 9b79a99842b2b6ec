/*
 * Implements two small modal dialogs and the query that feeds the second one. Both hang their
 * rules on hooks of the base dialog: AoMostrar fills the controls at show time, and PodeFechar
 * shows a message and returns false while an answer is missing. Callers set the public input
 * fields before showing a dialog and read the controls afterwards.
 */
#include "sales/items/forms/aliquota_form.h"

#include <algorithm>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/base/text.h"

namespace quinvo::sales {

using namespace quinvo::ui;

TAliquotaForm1::TAliquotaForm1(TComponent* owner)
    : TDialogoVenda(owner, "AliquotaForm1", "Alíquotas", 391, 185, false) {
  SetGlobal(AliquotaForm1);
  // The window is "Alíquota"; its title bar reads "   Alíquotas".
  SetCaption("Alíquota");
  Label1 = Rotulo("Label1", "Alíquota de ICMS", 24, 18, 160);
  Edit1 = Caixa("Edit1", 24, 36, 160);
  Label2 = Rotulo("Label2", "Alíquota de IPI", 204, 18, 160);
  Edit2 = Caixa("Edit2", 204, 36, 160);
  Edit1->OnKeyPress = SeparadorDecimal;
  Edit2->OnKeyPress = SeparadorDecimal;
  // The rate prompt is confirmed by Enter.
  BitBtn1->SetDefault(true);
  PodeFechar = [this] {
    // Both boxes need some text, and the IPI box starts blank, so the user has to type a rate
    // there even if it is 0.
    if (Edit1->Text().empty() || Edit2->Text().empty()) {
      ShowMessage(kAliquotasFreteVazias);
      return false;
    }
    return true;
  };
  AoMostrar = [this] {
    Edit1->SetText(AliquotaICMSCliente);
    Edit2->SetText("");
    Edit1->SetFocus();
  };
  Created();
}

TAliquotaForm1::~TAliquotaForm1() = default;

std::vector<std::string> CFOPsDeVendasItensTMP(db::Connection& work) {
  std::vector<std::string> cfops;
  auto st = work.Prepare("SELECT CFOP FROM VendasItensTMP ORDER BY rowid");
  st->Execute();
  std::vector<db::Value> row;
  while (st->Fetch(row)) {
    // A NULL CFOP becomes an empty text and is listed once like any other; the picker's PodeFechar
    // does not accept it as a choice.
    std::string cfop = row[0].IsNull() ? std::string() : text::Trim(row[0].ToText());
    // Keeps the order of first appearance: 5102, 6102, 5102 gives 5102, 6102.
    if (std::find(cfops.begin(), cfops.end(), cfop) == cfops.end()) cfops.push_back(cfop);
  }
  return cfops;
}

TVendasSelecionarCFOPForm1::TVendasSelecionarCFOPForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasSelecionarCFOPForm1", "Selecionar CFOP", 238, 194) {
  SetGlobal(VendasSelecionarCFOPForm1);
  Label1 = Rotulo("Label1", "Seleciona uma CFOP", 20, 30, 190);
  ComboBox1 = Lista("ComboBox1", 20, 50, 196);
  // The frame's own button is hidden because SpeedButton1 takes its place and calls Confirma.
  BitBtn1->SetVisible(false);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel2);
  SpeedButton1->SetBounds(74, 8, 88, 28);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Confirma(); };
  PodeFechar = [this] {
    if (!ComboBox1->Text().empty()) return true;
    ShowMessage(kSelecioneCFOP);
    ComboBox1->SetFocus();
    return false;
  };
  AoMostrar = [this] {
    if (OrigemChamada == "VWS") {
      // The CFOPs of the sale's staged items.
      if (MD_SQLite)
        for (const std::string& c : CFOPsDeVendasItensTMP(*MD_SQLite->FDConnection1)) ComboBox1->Items().Add(c);
    }
    ComboBox1->SetFocus();
  };
  Created();
}

TVendasSelecionarCFOPForm1::~TVendasSelecionarCFOPForm1() = default;

}  // namespace quinvo::sales
