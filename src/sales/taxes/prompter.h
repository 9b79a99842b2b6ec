#pragma once
// The questions a sales calculation asks the user while it runs. The forms
// answer them with input and message boxes; tests answer them from a script,
// so a calculation is its inputs plus the answers given.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo::sales {

struct Question {
  std::string caption;
  std::string prompt;
  std::string default_text;  // what "Cancel" gives back
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // An input box: the text typed, or the default when it was cancelled.
  virtual std::string Ask(const Question& question) = 0;
  // A plain message box.
  virtual void Tell(const std::string& message) = 0;
  // The two freight rates of an invoice ("Alíquotas": ICMS, then IPI), the
  // ICMS one offered as `icms_inicial`. The forms show their rate dialog;
  // this default asks them as two questions, so a script answers them in turn.
  struct Aliquotas {
    std::string icms;
    std::string ipi;
  };
  virtual Aliquotas AskRates(const std::string& icms_inicial) {
    Aliquotas a;
    a.icms = Ask({"Alíquotas", "Alíquota de ICMS", icms_inicial});
    a.ipi = Ask({"Alíquotas", "Alíquota de IPI", ""});
    return a;
  }
  // Once per row of a long pass: the window processes the messages pending
  // (it repaints) while the calculation runs.
  virtual void ProcessMessages() {}
};

// Answers from a script, in order; nullopt stands for "Cancel". A question
// beyond the script is a fault of the test and raises.
class ScriptedPrompter : public Prompter {
 public:
  ScriptedPrompter() = default;
  explicit ScriptedPrompter(std::vector<std::optional<std::string>> answers)
      : answers_(answers.begin(), answers.end()) {}

  std::string Ask(const Question& question) override {
    questions_.push_back(question);
    if (answers_.empty()) throw Exception("Pergunta sem resposta no roteiro: " + question.caption);
    auto answer = answers_.front();
    answers_.pop_front();
    return answer ? *answer : question.default_text;
  }
  void Tell(const std::string& message) override { messages_.push_back(message); }
  void ProcessMessages() override { ++processed_; }

  const std::vector<Question>& questions() const { return questions_; }
  const std::vector<std::string>& messages() const { return messages_; }
  size_t unanswered() const { return answers_.size(); }
  // How many times the calculation let the window process its messages.
  size_t processed() const { return processed_; }

 private:
  std::deque<std::optional<std::string>> answers_;
  std::vector<Question> questions_;
  std::vector<std::string> messages_;
  size_t processed_ = 0;
};

}  // namespace quinvo::sales
