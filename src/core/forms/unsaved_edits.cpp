#include "core/forms/unsaved_edits.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quinvo::core {

using namespace quinvo::ui;

UnsavedEdits::UnsavedEdits(TForm* form) : state_(std::make_shared<State>()) {
  state_->form = form;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(form->Components(i))) Watch(c);
  auto before = std::move(form->OnCloseQuery);
  std::shared_ptr<State> state = state_;
  form->OnCloseQuery = [state, before](TObject* sender, bool& can_close) {
    can_close = state->MayDiscard("Deseja sair sem gravar as alterações?");
    if (can_close && before) before(sender, can_close);
  };
}

void UnsavedEdits::State::Changed(const TControl* c, bool needs_focus) {
  if (ignored.count(c)) return;
  if (needs_focus && c != Screen->ActiveControl()) return;
  pending = true;
}

void UnsavedEdits::Watch(TControl* c) {
  std::shared_ptr<State> state = state_;
  // A list reports a choice or typed text through its change handler, which
  // also runs when code fills it: only while it holds the focus is it the user.
  if (auto* combo = dynamic_cast<TComboBox*>(c)) {
    auto before = std::move(combo->OnChange);
    combo->OnChange = [state, combo, before](TObject* sender) {
      state->Changed(combo, true);
      if (before) before(sender);
    };
    return;
  }
  QWidget* w = c->Handle();
  if (!w) return;
  auto typed = [state, c] { state->Changed(c, true); };
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    QObject::connect(e, &QLineEdit::textChanged, &watches_, typed);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QObject::connect(p, &QPlainTextEdit::textChanged, &watches_, typed);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    QObject::connect(t, &QTextEdit::textChanged, &watches_, typed);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
    // A click is the user's own; code sets the state without one.
    QObject::connect(b, &QAbstractButton::clicked, &watches_, [state, c] { state->Changed(c, false); });
  }
}

bool UnsavedEdits::State::MayDiscard(const std::string& question) const {
  if (!pending) return true;
  return Application->MessageBox(question, "Confirmação", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

UnsavedEdits::BeforeNew UnsavedEdits::AskBeforeNew() const {
  if (!state_->pending) return BeforeNew::Discard;
  switch (Application->MessageBox(kQuestionStoreBeforeNew, "Confirmação", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return BeforeNew::Store;
    case IDNO: return BeforeNew::Discard;
    default: return BeforeNew::Stay;
  }
}

}  // namespace quinvo::core
