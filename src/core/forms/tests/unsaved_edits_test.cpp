// Typed data not stored: what counts as typed, and the question on closing.
#include <gtest/gtest.h>

#include "core/forms/unsaved_edits.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;
using testing::ScriptedDialogs;

struct Janela {
  Janela() {
    form = new TForm(nullptr, "JanelaTeste");
    nome = new TEdit(form, "Edit1", form);
    nome->SetBounds(8, 8, 200, 22);
    lista = new TComboBox(form, "ComboBox1", form);
    lista->SetBounds(8, 40, 200, 22);
    for (const char* i : {"ATIVO", "INATIVO"}) lista->Items().Add(i);
    marca = new TCheckBox(form, "CheckBox1", form);
    marca->SetBounds(8, 70, 200, 20);
    modo = new TRadioButton(form, "RadioButton1", form);
    modo->SetBounds(8, 94, 200, 20);
    edits = std::make_unique<UnsavedEdits>(form);
    edits->Ignore(modo);
    form->Show();
  }
  ~Janela() {
    edits.reset();
    delete form;
  }
  TForm* form;
  TEdit* nome;
  TComboBox* lista;
  TCheckBox* marca;
  TRadioButton* modo;
  std::unique_ptr<UnsavedEdits> edits;
};

TEST(UnsavedEdits, OnlyWhatTheUserChangesCountsAndClosingOverItAsks) {
  ScriptedDialogs dialogs;
  Janela j;
  // Code filling the boxes is no typing; in the box that holds the focus it
  // looks like typing, and the load clears the watch after it.
  ASSERT_TRUE(testing::FocusTo(j.modo));
  j.nome->SetText("CARREGADO");
  j.lista->SetText("ATIVO");
  j.marca->SetChecked(true);
  EXPECT_FALSE(j.edits->Pending());
  ASSERT_TRUE(testing::FocusTo(j.nome));
  j.nome->SetText("OUTRO");
  EXPECT_TRUE(j.edits->Pending());
  j.edits->Clear();
  // A mode button holds no data.
  ASSERT_TRUE(testing::Click(j.modo));
  EXPECT_FALSE(j.edits->Pending());
  testing::CloseForm(j.form);  // nothing asked
  testing::Drain();
  EXPECT_FALSE(dialogs.Shown("Deseja sair sem gravar as alterações?"));

  struct Caso {
    const char* what;
    std::function<void(Janela&)> act;
  } casos[] = {
      {"typed", [](Janela& w) { testing::Type(w.nome, "X"); }},
      {"picked", [](Janela& w) { testing::Pick(w.lista, "INATIVO"); }},
      {"ticked", [](Janela& w) { testing::Tick(w.marca, false); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    j.form->Show();
    j.edits->Clear();
    c.act(j);
    EXPECT_TRUE(j.edits->Pending());
    dialogs.Question("Deseja sair sem gravar as alterações?").Answer(IDNO);
    testing::CloseForm(j.form);
    testing::Drain();
    EXPECT_TRUE(j.form->Handle()->isVisible());
    dialogs.Question("Deseja sair sem gravar as alterações?").Answer(IDYES);
    testing::CloseForm(j.form);
    testing::Drain();
    EXPECT_FALSE(j.form->Handle()->isVisible());
  }
  dialogs.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::core
