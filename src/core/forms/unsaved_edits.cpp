#include "core/forms/unsaved_edits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quinvo::core {

using namespace quinvo::ui;

UnsavedEdits::UnsavedEdits(TForm* form) : form_(form) {
  for (QWidget* w : form->Handle()->findChildren<QWidget*>()) Watch(w);
  auto before = std::move(form->OnCloseQuery);
  form->OnCloseQuery = [this, before](TObject* sender, bool& can_close) {
    can_close = MayDiscard("Deseja sair sem gravar as alterações?");
    if (can_close && before) before(sender, can_close);
  };
}

void UnsavedEdits::Watch(QWidget* w) {
  QObject* ctx = &watches_;
  auto typed = [this, w] { Typed(w); };
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // The line edit of an editable list reports through the list.
    if (!qobject_cast<QComboBox*>(e->parentWidget())) QObject::connect(e, &QLineEdit::textChanged, ctx, typed);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    QObject::connect(c, &QComboBox::currentTextChanged, ctx, typed);
    QObject::connect(c, &QComboBox::activated, ctx, [this] { pending_ = true; });
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QObject::connect(p, &QPlainTextEdit::textChanged, ctx, typed);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    QObject::connect(t, &QTextEdit::textChanged, ctx, typed);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
    QObject::connect(b, &QAbstractButton::clicked, ctx, [this] { pending_ = true; });
  }
}

void UnsavedEdits::Typed(QObject* sender) {
  // Code filling the form changes boxes too; only the box the user is in
  // counts.
  TControl* c = TControl::FromWidget(static_cast<QWidget*>(sender));
  if (c && c == Screen->ActiveControl() && c->NearestForm() == form_) pending_ = true;
}

void UnsavedEdits::Ignore(TControl* c) {
  for (QWidget* w : c->Handle()->findChildren<QWidget*>()) QObject::disconnect(w, nullptr, &watches_, nullptr);
  QObject::disconnect(c->Handle(), nullptr, &watches_, nullptr);
}

bool UnsavedEdits::MayDiscard(const std::string& question) const {
  if (!pending_) return true;
  return Application->MessageBox(question, "Confirmação", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace quinvo::core
