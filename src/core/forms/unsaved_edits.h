#pragma once
// Typed data not yet stored. A registry form watches its input boxes for
// what the user changes (a change in the box that holds the focus, a click
// on a check box) and asks before that is thrown away: on closing the
// window, or before "Novo" empties the boxes. Code filling a box that holds
// the focus looks like typing, so a form clears the watch after each load.
#include <QObject>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

class UnsavedEdits {
 public:
  // Watches every input box the form owns now and asks, on closing with
  // something pending, "Deseja sair sem gravar as alterações?" (Sim/Não);
  // Não keeps the form open. A handler the form set for closing runs after
  // the answer Sim.
  explicit UnsavedEdits(ui::TForm* form);

  // The boxes hold what was just loaded or stored.
  void Clear() { state_->pending = false; }
  bool Pending() const { return state_->pending; }
  // True when nothing is pending or the user answers Sim to the question.
  bool MayDiscard(const std::string& question) const { return state_->MayDiscard(question); }
  // The same before "Novo" empties the boxes, and before a move to another
  // record loads others into them.
  bool MayDiscardForNew() const { return MayDiscard(kQuestionNew); }
  bool MayDiscardForMove() const { return MayDiscard(kQuestionMove); }
  // Before "Novo" on a form that can store what is pending: Discard when
  // nothing is pending or the user answers Não, Store on Sim (the form
  // stores, then starts the new record), Stay on Cancelar.
  enum class BeforeNew { Discard, Store, Stay };
  BeforeNew AskBeforeNew() const;

  static constexpr const char* kQuestionNew =
      "Os dados digitados ainda não foram gravados. Deseja descartá-los e iniciar um novo cadastro?";
  static constexpr const char* kQuestionStoreBeforeNew =
      "Os dados digitados ainda não foram gravados. Deseja gravá-los antes de iniciar um novo cadastro?";
  static constexpr const char* kQuestionMove =
      "Os dados digitados ainda não foram gravados. Deseja descartá-los e exibir outro cadastro?";
  // A control that picks what the form does, or one stored by a button of
  // its own: its changes do not count.
  void Ignore(ui::TControl* c) { state_->ignored.insert(c); }

 private:
  struct State {
    ui::TForm* form = nullptr;
    bool pending = false;
    std::set<const ui::TControl*> ignored;
    // A change of this control made by the user.
    void Changed(const ui::TControl* c, bool needs_focus);
    bool MayDiscard(const std::string& question) const;
  };
  void Watch(ui::TControl* c);

  // Shared with the handlers set on the boxes, which may outlive this object.
  std::shared_ptr<State> state_;
  // Every Qt watch is tied to it, so none outlives this object.
  QObject watches_;
};

}  // namespace quinvo::core
