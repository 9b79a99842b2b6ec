#pragma once
// Typed data not yet stored. A registry form watches its input boxes for
// what the user changes (typing into the box that holds the focus, a choice
// in a list, a click on a check box) and asks before that is thrown away:
// on closing the window, or before "Novo" empties the boxes.
#include <QObject>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

class UnsavedEdits {
 public:
  // Watches every input box the form holds now and asks, on closing with
  // something pending, "Deseja sair sem gravar as alterações?" (Sim/Não);
  // Não keeps the form open. A handler the form set for closing runs after
  // the answer Sim.
  explicit UnsavedEdits(ui::TForm* form);

  // The boxes hold what was just loaded or stored.
  void Clear() { pending_ = false; }
  bool Pending() const { return pending_; }
  // True when nothing is pending or the user answers Sim to the question.
  bool MayDiscard(const std::string& question) const;
  // A control that picks what the form does rather than holding data (a
  // mode button): its changes do not count.
  void Ignore(ui::TControl* c);

 private:
  void Watch(QWidget* w);
  void Typed(QObject* sender);

  ui::TForm* form_;
  bool pending_ = false;
  // Every watch is tied to it, so none outlives this object.
  QObject watches_;
};

}  // namespace quinvo::core
