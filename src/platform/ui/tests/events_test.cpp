// The dispatch point, the scripted dialogs and the VCL event order.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QWindow>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/ui/vcl.h"

namespace quinvo::ui {
namespace {

using testing::Click;
using testing::ScriptedDialogs;
using testing::Type;

// A small form that the tests reuse. Its one handler has three outcomes, picked by the text of
// Edit1: empty raises an Exception with a message, "abort" raises the silent abort, and other text
// just counts the click. The children are made with the form as owner, and no test deletes them
// one by one.
class TSampleForm : public TForm {
 public:
  explicit TSampleForm(TComponent* owner) : TForm(owner, "SampleForm1", "Amostra") {
    // The class has no destructor that resets SampleForm1, yet later tests read nullptr from it
    // once the form is gone, so they lean on this registration as well as on the assignment that
    // follows.
    SetGlobal(SampleForm1);
    SampleForm1 = this;
    Edit1 = new TEdit(this, "Edit1");
    Edit1->SetBounds(10, 10, 120, 22);
    Edit2 = new TEdit(this, "Edit2");
    Edit2->SetBounds(10, 40, 120, 22);
    BitBtn1 = new TBitBtn(this, "BitBtn1");
    BitBtn1->SetCaption("OK");
    // BitBtn1 gets no OnClick: a click on it ends a modal form with mrOk through this property
    // alone.
    BitBtn1->SetModalResult(mrOk);
    Button2 = new TButton(this, "Button2");
    Button2->SetCaption("Gravar");
    Button2->OnClick = [this](TObject*) { Button2Click(); };
    // Called last, when the pointer, the controls and the click handler are in place.
    Created();
  }
  void Button2Click() {
    // Counted before the checks, so a click that raises counts too: a failed click and then a good
    // one leave 2.
    ++clicks;
    if (Edit1->Text().empty()) throw Exception("Informe o nome");
    if (Edit1->Text() == "abort") Abort();
  }
  // One pointer for the whole class: with two forms alive it holds the one constructed last. Tests
  // that make a second form reach their controls through their own variables.
  static inline TSampleForm* SampleForm1 = nullptr;
  TEdit* Edit1;
  TEdit* Edit2;
  TBitBtn* BitBtn1;
  TButton* Button2;
  int clicks = 0;
};

// The exception raised in the handler must not come out of Click: it ends as one "error" entry,
// with the application's title and a full stop added to the message. The second click, with a name
// typed, adds no entry, so the log still holds 1.
TEST(Dispatch, AnErrorInAClickShowsTheErrorBoxAndTheFormStaysUsable) {
  ScriptedDialogs s;
  Application->SetTitle("Quinvo");
  // Declared after the script, so it is destroyed before it and the scripted dialogs are still in
  // place while the form goes down.
  auto form = std::make_unique<TSampleForm>(nullptr);
  Click(form->Button2);
  // ASSERT and not EXPECT, because the next lines index the log and would read past its end if it
  // were empty.
  ASSERT_EQ(s.Log().size(), 1u);
  EXPECT_EQ(s.Log()[0].kind, "error");
  EXPECT_EQ(s.Log()[0].title, "Quinvo");
  EXPECT_EQ(s.Log()[0].text, "Informe o nome.");
  Type(form->Edit1, "Maria");
  Click(form->Button2);
  EXPECT_EQ(form->clicks, 2);
  EXPECT_EQ(s.Log().size(), 1u);
}

TEST(Dispatch, ASilentAbortShowsNothing) {
  ScriptedDialogs s;
  auto form = std::make_unique<TSampleForm>(nullptr);
  form->Edit1->SetText("abort");
  // The handler is tried twice, directly through Dispatch to see its result (false when the call
  // was aborted) and then by a click, which is how a user gets there. Neither may leave a log
  // entry.
  EXPECT_FALSE(Dispatch([&] { form->Button2Click(); }));
  Click(form->Button2);
  EXPECT_TRUE(s.Log().empty());
}

TEST(Dispatch, TheChainedExceptionHandlerTakesTheErrorFirst) {
  ScriptedDialogs s;
  std::vector<std::string> seen;
  // Application is shared and the handler below holds references to locals of this test, so the
  // old handler is kept here and put back before the locals go.
  auto previous = Application->OnException;
  Application->OnException = [&](TObject*, const std::exception& e) {
    seen.push_back(e.what());
    // Only messages without "conexão" go on to the error box. The connection error is thus seen by
    // the handler but is missing from the list of boxes below.
    if (std::string(e.what()).find("conexão") == std::string::npos) Application->ShowException(e);
  };
  Dispatch([] { throw Exception("Falha na conexão"); });
  Dispatch([] { throw std::runtime_error("Erro ao gravar."); });
  // A thrown value that is no std::exception still reaches the handler as one, with the text "Erro
  // inesperado".
  Dispatch([] { throw 42; });
  Dispatch([] { throw Exception("Informe a data!"); });
  Dispatch([] { throw Exception("Deseja?"); });
  Application->OnException = previous;
  EXPECT_EQ(seen, (std::vector<std::string>{"Falha na conexão", "Erro ao gravar.", "Erro inesperado",
                                            "Informe a data!", "Deseja?"}));
  // The handler sees the raw messages, the box shows them punctuated: a text that ends in "." or
  // "!" stays as it is, others get a full stop, even after a question mark ("Deseja?" becomes
  // "Deseja?.").
  EXPECT_EQ(s.Texts("error"),
            (std::vector<std::string>{"Erro ao gravar.", "Erro inesperado.", "Informe a data!", "Deseja?."}));
}

// The end of the session reaches a program waiting on a modal form: the form's
// loop and the program's end, as Terminate ends them (each test runs in a
// process of its own).
TEST(TerminationSignals, EndAModalFormAsTerminateDoes) {
  // A terminated application stays so, and every later modal loop would end
  // at once: the signal is sent in a process of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The timer is armed before ShowModal because that call blocks until the loop ends, so the
  // signal arrives while the form is waiting. The child reports its findings on stderr, where the
  // parent matches them, and leaves by _Exit, which runs no destructors: the form and the service
  // are not torn down.
  EXPECT_EXIT(
      {
        // The real modal loop, not the tests' script.
        QtDialogService qt;
        SetDialogService(&qt);
        auto* form = new TSampleForm(nullptr);
        Application->TerminateOnSignals();
        QTimer::singleShot(50, [] { ::kill(::getpid(), SIGTERM); });
        const bool cancelada = form->ShowModal() == mrCancel;
        std::fprintf(stderr, "cancelada=%d terminada=%d visivel=%d\n", cancelada, Application->Terminated(),
                     form->Visible());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "cancelada=1 terminada=1 visivel=0");
}

// Two scripts are queued up front and each ShowModal takes the next one: the first types and
// clicks OK, the second closes the form. The same object serves both runs, so closing must only
// hide it; the test owns the form and deletes it at the end.
TEST(ModalForms, TheScriptReturnsOkOrCancelAndTheFormSurvivesItsClosing) {
  ScriptedDialogs s;
  s.Modal<TSampleForm>([](TSampleForm& f) {
    Type(f.Edit1, "Joana");
    Click(f.BitBtn1);
  });
  s.Modal<TSampleForm>([](TSampleForm& f) { testing::CloseForm(&f); });
  auto* form = new TSampleForm(nullptr);
  EXPECT_EQ(form->ShowModal(), mrOk);
  // The text typed during the modal run is still there after it, which is how a caller reads a
  // dialog's answer.
  EXPECT_EQ(form->Edit1->Text(), "Joana");
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(TSampleForm::SampleForm1, form);
  delete form;
  EXPECT_EQ(TSampleForm::SampleForm1, nullptr);
  s.ExpectAllUsed();
}

// Shown while a modal form is up, a window is blocked by it, unless it is
// shown over that modal form (its popup parent): then it takes the user's
// input and the window that was there before stays blocked, even when the
// modal form is out of sight (a window of height 0 is hidden by Qt, and a
// hidden modal window blocks nothing).
TEST(ModalForms, AWindowShownOverTheModalFormTakesTheInputAndTheOthersStayBlocked) {
  // Counts changes and not state: +1 when Qt blocks the watched window, -1 when it unblocks it.
  // From a window that starts unblocked, 1 means blocked now and 0 means free. It returns false so
  // that the events still reach the window.
  struct Bloqueios : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::WindowBlocked) ++n;
      if (e->type() == QEvent::WindowUnblocked) --n;
      return false;
    }
  };
  // The inputs are whether the new window has the modal form as popup parent (por_cima) and
  // whether the modal form has height 0 (escondida); the results are the expected counts for the
  // new window and for the earlier one. {true, true, 0, 1} reads: shown over a hidden modal form,
  // the new window is free and the earlier one stays blocked.
  struct Caso {
    bool por_cima, escondida;
    int janela, antes;
  } casos[] = {{false, false, 1, 1}, {true, false, 0, 1}, {true, true, 0, 1}, {false, true, 0, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.por_cima) + std::to_string(c.escondida));
    ScriptedDialogs s;
    auto* antes = new TForm(nullptr, "Antes", "Antes");
    antes->Show();
    Bloqueios filtro_antes;
    // Installed before the modal form appears: the filter counts events, so a block that came
    // earlier would be missed.
    antes->Handle()->windowHandle()->installEventFilter(&filtro_antes);
    // -1 is not an expected value in the table, so a script that did not run fails the comparisons
    // instead of passing for "not blocked".
    int janela_bloqueada = -1, antes_bloqueada = -1;
    s.Modal<TSampleForm>([&](TSampleForm& modal) {
      if (c.escondida) modal.SetHeight(0);
      QCoreApplication::processEvents();
      auto* janela = new TForm(nullptr, "Janela", "Janela");
      if (c.por_cima) janela->SetPopupParent(&modal);
      // Asking for winId makes Qt create the native window. Without it windowHandle() could still
      // be null here, and the filter has to be on before Show to catch the first block.
      janela->Handle()->winId();
      Bloqueios filtro;
      janela->Handle()->windowHandle()->installEventFilter(&filtro);
      janela->Show();
      QCoreApplication::processEvents();
      // The counts are copied while the modal form is still up. Once it closes, Qt unblocks the
      // earlier window and its counter drops again.
      janela_bloqueada = filtro.n;
      antes_bloqueada = filtro_antes.n;
      // The filter is a local of this script, so it is taken off before the window it watches is
      // deleted.
      janela->Handle()->windowHandle()->removeEventFilter(&filtro);
      delete janela;
      testing::CloseForm(&modal);
    });
    auto* form = new TSampleForm(nullptr);
    form->ShowModal();
    delete form;
    antes->Handle()->windowHandle()->removeEventFilter(&filtro_antes);
    delete antes;
    EXPECT_EQ(janela_bloqueada, c.janela);
    EXPECT_EQ(antes_bloqueada, c.antes);
  }
}

// Closing has two steps here. CloseForm only leaves mrCancel in the form, and CloseModal then asks
// OnCloseQuery; a refusal returns false and sets the result back to mrNone, so the form keeps
// running. That is why refused is 1 after two calls of CloseForm.
TEST(ModalForms, CloseQueryCanKeepTheFormOpenAndOnCloseCanFreeIt) {
  ScriptedDialogs s;
  auto* form = new TSampleForm(nullptr);
  bool allow = false;
  int refused = 0;
  form->OnCloseQuery = [&](TObject*, bool& can) {
    can = allow;
    if (!can) ++refused;
  };
  // With caFree the form disposes of itself, so the test has no delete for it; the release is
  // complete after Drain, when the global pointer is null.
  form->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  s.Modal<TSampleForm>([&](TSampleForm& f) {
    testing::CloseForm(&f);
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_FALSE(f.CloseModal());  // refused: the form stays
    EXPECT_EQ(f.ModalResult(), mrNone);
    allow = true;
    testing::CloseForm(&f);
  });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(refused, 1);
  // Forced, the form closes without asking.
  allow = false;
  // allow is false again, so a query here would raise refused to 2; it stays at 1 because
  // ForceClose skips the question.
  s.Modal<TSampleForm>([](TSampleForm& f) { f.ForceClose(); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(refused, 1);
  testing::Drain();  // the form freed itself
  EXPECT_EQ(TSampleForm::SampleForm1, nullptr);
}

// Checks the script's own failures. EXPECT_NONFATAL_FAILURE wants exactly one failure containing
// the given text, and the script is built inside the block so that what its destructor reports is
// counted too.
TEST(ScriptedDialogsTest, AnUnexpectedQuestionFailsTheTestWithItsText) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs s;
        EXPECT_FALSE(Confirmacao("Confirma a Exclusão do Registro?"));
      },
      "Confirma a Exclusão do Registro?");
  // The question that matches nothing must not use up the scripted one. If it did, the second call
  // would fail as well, or the leftover entry would be reported, and there would be more than the
  // one failure allowed.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs s;
        s.Question("Deseja imprimir?");
        Confirmacao("Deseja enviar o e-mail?");
        Confirmacao("Deseja imprimir?");
      },
      "Deseja enviar o e-mail?");
  // Nothing is asked at all: the failure comes when the script goes out of scope with an answer
  // still waiting.
  EXPECT_NONFATAL_FAILURE({ ScriptedDialogs s; s.Question("Nunca mostrada"); }, "Nunca mostrada");
  // A ShowModal with no script for it fails with the form's name in the text.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs s;
        TSampleForm f(nullptr);
        f.ShowModal();
      },
      "SampleForm1");
}

// Answers are queued first and then used in the order of the calls. A text given to Question or
// Input is looked for inside the one shown: "Exclusão" fits "Confirma a Exclusão do Registro?".
// Question() without a text takes whichever question comes next.
TEST(ScriptedDialogsTest, AnswersQuestionsInputsFilesAndPrintsInOrder) {
  ScriptedDialogs s;
  s.Question("Exclusão").Answer(mrCancel);
  s.Question().Answer(mrOk);
  s.Input("Senha").Return("1234");
  s.Input("Quantidade").Cancel();
  s.OpenFile("/tmp/nota.xml");
  s.PrintDialog().Select(0);
  EXPECT_FALSE(Confirmacao("Confirma a Exclusão do Registro?"));
  EXPECT_TRUE(Confirmacao("Deseja continuar?"));
  // Acts on one input box only: the log has the password box masked and the quantity box after it
  // plain.
  MaskNextInputBox();
  EXPECT_EQ(InputBox("Senha", "Digite a senha", ""), "1234");
  EXPECT_EQ(InputBox("Quantidade", "Informe", "1"), "1");  // Cancel gives the default
  TOpenDialog open(nullptr);
  open.Title = "Selecione o XML";
  open.Filter = "Arquivos XML (*.XML)|*.XML";
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, "/tmp/nota.xml");
  TPrintDialog print(nullptr);
  EXPECT_TRUE(print.Execute());
  EXPECT_EQ(print.PrinterIndex, 0);
  // These two messages need no scripted answer; they are just logged.
  Mensagem("Gravado!");
  ShowMessage("Pronto");
  // The positions follow the calls: 0 and 1 the questions, 2 and 3 the input boxes, 4 the file
  // dialog, 5 the print dialog, 6 and 7 the messages.
  ASSERT_EQ(s.Log().size(), 8u);
  EXPECT_EQ(s.Log()[0].title, "Confirmação");
  EXPECT_TRUE(s.Log()[2].masked);
  EXPECT_FALSE(s.Log()[3].masked);
  EXPECT_EQ(s.Log()[6].title, "Mensagem");
  EXPECT_EQ(s.Log()[7].text, "Pronto");
  s.ExpectAllUsed();
}

// A VCL filter is a chain of label|pattern pairs. Qt wants "label (patterns)" joined by ";;", with
// spaces in place of ";" between patterns. A label that already shows its pattern in brackets is
// used as it is, so "(*.XML)" does not appear twice; "Texto|*.txt" gets it added.
TEST(FileFilter, VclFiltersBecomeQtFilters) {
  struct Row {
    const char* vcl;
    const char* qt;
  } rows[] = {
      {"Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*", "Arquivos XML (*.XML);;Todos os Arquivos (*.*)"},
      {"Planilhas|*.xls;*.xlsx", "Planilhas (*.xls *.xlsx)"},
      {"", ""},
      {"Texto|*.txt", "Texto (*.txt)"},
  };
  for (const Row& r : rows) EXPECT_EQ(QtFileFilter(r.vcl), r.qt) << r.vcl;
}

TEST(Events, FocusMovesFireExitThenEnterAndAFailedExitKeepsTheFocus) {
  ScriptedDialogs s;
  auto form = std::make_unique<TSampleForm>(nullptr);
  std::vector<std::string> order;
  int changes = 0;
  // Screen outlives the test and this handler refers to a local counter, hence the reset to
  // nullptr at the end.
  Screen->OnActiveControlChange = [&](TObject*) { ++changes; };
  form->Edit1->OnExit = [&](TObject*) {
    order.push_back("exit1");
    // On the first move Edit1 is empty, so the exit passes. Later the text is "x" and the exit
    // raises: the error goes to the box and the focus stays in Edit1.
    if (form->Edit1->Text() == "x") throw Exception("Valor inválido");
  };
  form->Edit2->OnEnter = [&](TObject*) { order.push_back("enter2"); };
  form->Edit1->OnEnter = [&](TObject*) { order.push_back("enter1"); };
  ASSERT_TRUE(testing::FocusTo(form->Edit1));
  EXPECT_TRUE(form->Edit1->Focused());
  testing::FocusTo(form->Edit2);
  EXPECT_EQ(order, (std::vector<std::string>{"enter1", "exit1", "enter2"}));
  EXPECT_TRUE(form->Edit2->Focused());
  // A lower bound, since only the two moves made so far are of interest and not how many notices
  // they give.
  EXPECT_GE(changes, 2);
  order.clear();
  testing::FocusTo(form->Edit1);
  form->Edit1->SetText("x");
  testing::FocusTo(form->Edit2);
  EXPECT_TRUE(form->Edit1->Focused());
  EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{"Valor inválido."}));
  Screen->OnActiveControlChange = nullptr;
}

// An exit handler sees where the focus is going and may send it elsewhere:
// its choice stands for the form and for the keys alike, whether the user
// clicked the other box or the code moved the focus.
TEST(Events, AnExitHandlerThatMovesTheFocusHasTheLastWord) {
  ScriptedDialogs s;
  auto form = std::make_unique<TSampleForm>(nullptr);
  auto* edit3 = new TEdit(form.get(), "Edit3");
  edit3->SetBounds(10, 70, 120, 22);
  std::vector<TControl*> destinos;
  int saidas = 0;
  form->Edit1->OnExit = [&](TObject*) {
    ++saidas;
    // FocusTarget has a value only while a move is under way; before the first move and after the
    // last one the test finds nullptr.
    destinos.push_back(form->FocusTarget());
    // Only a move to edit3 is sent elsewhere. Calling SetFocus inside the exit handler must not
    // run the handler again: saidas is 1 after the first redirected move.
    if (form->FocusTarget() == edit3) form->Edit2->SetFocus();
  };
  ASSERT_TRUE(testing::FocusTo(form->Edit1));
  EXPECT_EQ(form->FocusTarget(), nullptr);
  // By the user: Qt moves its focus first, as a click does.
  edit3->Handle()->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(form->ActiveControl(), form->Edit2);
  // The form's idea of the active control and Qt's focus widget are checked side by side, because
  // if they differed the keys would land in another box than the one the form reports.
  EXPECT_EQ(QApplication::focusWidget(), form->Edit2->Handle());
  EXPECT_EQ(saidas, 1);
  // By the code.
  ASSERT_TRUE(testing::FocusTo(form->Edit1));
  testing::FocusTo(edit3);
  EXPECT_EQ(form->ActiveControl(), form->Edit2);
  EXPECT_EQ(QApplication::focusWidget(), form->Edit2->Handle());
  testing::Type(form->Edit2, "7");
  EXPECT_EQ(form->Edit2->Text(), "7");
  EXPECT_EQ(edit3->Text(), "");
  // A handler that lets the move be: the box clicked gets the focus.
  ASSERT_TRUE(testing::FocusTo(form->Edit1));
  testing::FocusTo(form->Edit2);
  EXPECT_EQ(form->ActiveControl(), form->Edit2);
  // One entry per move: two towards edit3, both redirected, and the last towards Edit2, left
  // alone.
  EXPECT_EQ(destinos, (std::vector<TControl*>{edit3, edit3, form->Edit2}));
  EXPECT_EQ(saidas, 3);
  EXPECT_EQ(form->FocusTarget(), nullptr);
}

TEST(Events, ChangesByCodeFireTheVclEvents) {
  ScriptedDialogs s;
  TForm form(nullptr, "F");
  auto* edit = new TEdit(&form, "Edit1");
  auto* check = new TCheckBox(&form, "CheckBox1");
  auto* radio1 = new TRadioButton(&form, "RadioButton1");
  auto* radio2 = new TRadioButton(&form, "RadioButton2");
  auto* combo = new TComboBox(&form, "ComboBox1");
  std::vector<std::string> log;
  edit->OnChange = [&](TObject*) { log.push_back("edit"); };
  check->OnClick = [&](TObject*) { log.push_back(check->Checked() ? "check on" : "check off"); };
  radio1->OnClick = [&](TObject*) { log.push_back("radio1"); };
  radio2->OnClick = [&](TObject*) { log.push_back("radio2"); };
  combo->OnChange = [&](TObject*) { log.push_back("combo change"); };
  combo->OnClick = [&](TObject*) { log.push_back("combo click"); };
  combo->OnSelect = [&](TObject*) { log.push_back("combo select"); };
  combo->Items().Add("Dinheiro");
  combo->Items().Add("Cheque");

  // Setting a value by code fires the event only on a real change: the repeated SetText and
  // SetChecked add nothing, and radio1, unchecked by its neighbour, is silent.
  edit->SetText("abc");
  edit->SetText("abc");
  check->SetChecked(true);
  check->SetChecked(true);
  radio1->SetChecked(true);
  radio2->SetChecked(true);
  EXPECT_FALSE(radio1->Checked());
  // A combo box changed by code fires none of its three events, but text and index stay in step:
  // the text "Dinheiro" brings ItemIndex back to 0.
  combo->SetItemIndex(1);
  combo->SetText("Dinheiro");
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"edit", "check on", "radio1", "radio2"}));
  log.clear();
  // The same box picked by the user fires all three handlers, select first, then click, then
  // change.
  testing::Pick(combo, "Cheque");
  testing::Tick(check, false);
  EXPECT_EQ(log, (std::vector<std::string>{"combo select", "combo click", "combo change", "check off"}));
  EXPECT_EQ(combo->Text(), "Cheque");
}

// A user's click on a radio button focuses it before its handler runs (the
// previous control is left first), so a handler that acts only on a focused
// button works at the first click; a checking by code moves no focus.
TEST(Events, AUserClickOnARadioButtonFocusesItBeforeItsHandler) {
  ScriptedDialogs s;
  TForm form(nullptr, "F");
  auto* edit = new TEdit(&form, "Edit1");
  auto* radio1 = new TRadioButton(&form, "RadioButton1");
  auto* radio2 = new TRadioButton(&form, "RadioButton2");
  radio2->SetTop(30);
  std::vector<std::string> log;
  edit->OnExit = [&](TObject*) { log.push_back("edit exit"); };
  // r is captured by value since the loop variable is gone when the handler runs; log is taken by
  // reference. The name and the focus are read at the time of the click.
  for (TRadioButton* r : {radio1, radio2})
    r->OnClick = [&, r](TObject*) { log.push_back(r->Name() + (r->Focused() ? " focused" : " not focused")); };
  form.Show();
  ASSERT_TRUE(testing::FocusTo(edit));
  // A check by code fires OnClick all the same, but with the focus still in the edit, hence "not
  // focused" in the log.
  radio2->SetChecked(true);
  EXPECT_TRUE(edit->Focused());
  ASSERT_TRUE(testing::Click(radio1));
  EXPECT_TRUE(radio1->Checked());
  EXPECT_FALSE(radio2->Checked());
  EXPECT_EQ(Screen->ActiveControl(), radio1);
  EXPECT_EQ(log, (std::vector<std::string>{"RadioButton2 not focused", "edit exit", "RadioButton1 focused"}));
}

// Unlike an error in a user's click, which ends in the error box, one raised by a handler during
// SetText goes up to the caller, even the silent abort.
TEST(Events, AnErrorInAChangeFiredByCodeReachesTheCode) {
  TForm form(nullptr, "F");
  auto* edit = new TEdit(&form, "Edit1");
  edit->OnChange = [](TObject*) { Abort(); };
  EXPECT_THROW(edit->SetText("1"), EAbort);
}

TEST(Events, KeyPreviewSeesKeysFirstAndKeyPressMayChangeOrSwallowThem) {
  ScriptedDialogs s;
  TForm form(nullptr, "F");
  auto* edit = new TEdit(&form, "Edit1");
  std::vector<std::string> log;
  form.SetKeyPreview(true);
  form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    log.push_back("form " + std::to_string(key));
    // Setting the key to 0 swallows it: F3 (114) is logged by the form and does not reach the
    // edit.
    if (key == VK_F3) key = 0;
  };
  edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { log.push_back("edit " + std::to_string(key)); };
  // Each character passes the three tests in turn: a comma becomes a point, Enter becomes 0 and is
  // dropped, and a to z lose 32 ('a' 97 becomes 'A' 65). So "ab,5" and Enter leave "AB.5".
  edit->OnKeyPress = [&](TObject*, wchar_t& ch) {
    if (ch == L',') ch = L'.';
    if (ch == L'\r') ch = 0;
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - 32);
  };
  testing::FocusTo(edit);
  testing::Key(&form, VK_F3);
  EXPECT_EQ(log, (std::vector<std::string>{"form 114"}));
  Type(edit, "ab,5\r");
  EXPECT_EQ(edit->Text(), "AB.5");
  log.clear();
  testing::Key(&form, VK_F4);
  EXPECT_EQ(log, (std::vector<std::string>{"form 115", "edit 115"}));
  log.clear();
  // OnShortCut comes before the key preview. F5 (116) is handled and goes no further; F6 (117) is
  // not, so the form and then the edit see it too.
  form.OnShortCut = [&](WORD key, TShiftState, bool& handled) {
    log.push_back("shortcut " + std::to_string(key));
    handled = key == VK_F5;
  };
  testing::Key(&form, VK_F5);
  testing::Key(&form, VK_F6);
  EXPECT_EQ(log, (std::vector<std::string>{"shortcut 116", "shortcut 117", "form 117", "edit 117"}));
}

// Escape closes a screen as its Cancel would: the Cancel button when it has
// one, else the window itself (asking OnCloseQuery), never the main window.
// Enter in a one-line box clicks the Default button; in a memo it is a line.
TEST(Events, EscapeClosesTheScreenAndEnterClicksTheDefaultButton) {
  ScriptedDialogs s;
  TSampleForm form(nullptr);
  form.Show();
  bool pode = false;
  form.OnCloseQuery = [&](TObject*, bool& can) { can = pode; };
  testing::FocusTo(form.Edit1);
  testing::Key(&form, VK_ESCAPE);
  EXPECT_TRUE(form.Visible()) << "OnCloseQuery keeps it";
  pode = true;
  // The query would allow the close by now, so only the Shift key can be what keeps the form open.
  testing::Key(&form, VK_ESCAPE, {ssShift});
  EXPECT_TRUE(form.Visible()) << "Shift+Escape is not Escape";
  testing::Key(&form, VK_ESCAPE);
  EXPECT_FALSE(form.Visible());

  // With a Cancel button, that button answers and the window stays.
  auto* cancel = new TButton(&form, "Button3");
  cancel->SetCancel(true);
  int cancelado = 0;
  cancel->OnClick = [&](TObject*) { ++cancelado; };
  form.Show();
  testing::Key(&form, VK_ESCAPE);
  EXPECT_EQ(cancelado, 1);
  EXPECT_TRUE(form.Visible());
  // Removed so that the later Escape on this form meets no Cancel button and tests the main window
  // rule alone.
  delete cancel;

  // Modal: Escape ends it with Cancel.
  s.Modal<TSampleForm>([](TSampleForm& f) { testing::Key(&f, VK_ESCAPE); });
  TSampleForm modal(nullptr);
  EXPECT_EQ(modal.ShowModal(), mrCancel);

  // The main window stays.
  TForm* antes = Application->MainForm();
  Application->SetMainForm(&form);
  form.Show();
  testing::Key(&form, VK_ESCAPE);
  EXPECT_TRUE(form.Visible());
  // The form lives on the stack; the previous main form is put back before it goes.
  Application->SetMainForm(antes);

  // Enter: nothing without a Default button, a click with one, none from a memo.
  Type(form.Edit1, "nome\r");
  EXPECT_EQ(form.clicks, 0);
  form.Button2->SetDefault(true);
  // Enter is typed in Edit2, away from the button, and still clicks it, since Button2 is now the
  // Default one.
  Type(form.Edit2, "\r");
  EXPECT_EQ(form.clicks, 1);
  auto* memo = new TMemo(&form, "Memo1");
  Type(memo, "a\rb");
  EXPECT_EQ(form.clicks, 1);
  form.Button2->SetEnabled(false);
  Type(form.Edit1, "\r");
  EXPECT_EQ(form.clicks, 1) << "a disabled Default button is not clicked";
  s.ExpectAllUsed();
}

// One property per box. Upper case covers accented letters ("ação" gives "AÇÃO"), the digits box
// drops the letter and the dash ("12a3-4" gives "1234"), the limited one stops at 3 characters and
// the read-only one takes nothing.
TEST(Events, EditPropertiesFilterTheKeys) {
  ScriptedDialogs s;
  TForm form(nullptr, "F");
  auto* upper = new TEdit(&form, "Edit1");
  upper->SetCharCase(ecUpperCase);
  auto* digits = new TEdit(&form, "Edit2");
  digits->SetNumbersOnly(true);
  auto* limited = new TEdit(&form, "Edit3");
  limited->SetMaxLength(3);
  auto* ro = new TEdit(&form, "Edit4");
  ro->SetReadOnly(true);
  Type(upper, "ação");
  Type(digits, "12a3-4");
  Type(limited, "abcdef");
  Type(ro, "zz");
  EXPECT_EQ(upper->Text(), "AÇÃO");
  EXPECT_EQ(digits->Text(), "1234");
  EXPECT_EQ(limited->Text(), "abc");
  EXPECT_EQ(ro->Text(), "");
  // The limit is the user's: a longer text the program puts in stays whole;
  // what the user types over it is held to the limit again.
  limited->SetText("123456789012");
  EXPECT_EQ(limited->Text(), "123456789012");
  Type(limited, "wxyz");
  // Twelve characters were in the box and typing brings it down to 3; only the length is checked.
  EXPECT_EQ(limited->Text().size(), 3u) << limited->Text();
}

// Ctrl+V puts the clipboard in as typing would: the case and digits of
// the box, and never past its limit without a word.
TEST(Events, APasteFillsTheBoxAsTypingWouldAndSaysWhenItIsCut) {
  struct Caso {
    const char* nome;
    TEditCharCase caixa;
    bool digitos;
    int limite;
    const char* antes;
    const char* colado;
    const char* depois;
    const char* aviso;  // "" when nothing was cut
  };
  // The filter runs before the limit: "01310-100" has 9 characters, but its 8 digits fit a limit
  // of 8, so there is no warning. The limit counts what is already there: with "abcd" in a box of
  // 6, only 2 of the 3 pasted characters fit. A limit of 0 cuts nothing, and a line break (\r\n)
  // becomes a single space.
  const Caso casos[] = {
      {"maiúsculas", ecUpperCase, false, 54, "", "Rua das Flores", "RUA DAS FLORES", ""},
      {"só dígitos", ecNormal, true, 8, "", "01310-100", "01310100", ""},
      {"cortado", ecUpperCase, false, 10, "", "abcdefghijklmnopqrstuvwxyz",
       "ABCDEFGHIJ", "O texto colado tem 26 caracteres e este campo aceita no máximo 10: ficaram os 10 primeiros."},
      {"cortado ao que resta", ecNormal, false, 6, "abcd", "xyz", "abcdxy",
       "O texto colado tem 3 caracteres e este campo aceita no máximo 6: ficaram os 2 primeiros."},
      {"duas linhas", ecNormal, false, 0, "", "linha 1\r\nlinha 2", "linha 1 linha 2", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs s;
    TForm form(nullptr, "F");
    auto* e = new TEdit(&form, "Edit1");
    e->SetCharCase(c.caixa);
    e->SetNumbersOnly(c.digitos);
    e->SetMaxLength(c.limite);
    e->SetText(c.antes);
    form.Show();
    e->SetFocus();
    // The size is in bytes, which equals the cursor position here because the starting texts in
    // the table are plain ASCII.
    e->SetSelStart(static_cast<int>(std::string(c.antes).size()));  // after what is there
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.colado));
    testing::Key(&form, 'V', {ssCtrl});
    EXPECT_EQ(e->Text(), c.depois);
    EXPECT_EQ(s.LastText(), c.aviso);
  }
}

TEST(Threads, SynchronizeBlocksAndQueueRunsLater) {
  ScriptedDialogs s;
  std::atomic<bool> done{false};
  std::vector<std::string> log;
  // Synchronize waits for the GUI thread, and an exception raised inside it comes back to the
  // worker. Queue does not wait, so its exception has no caller to return to and ends in the error
  // box. The log has no lock: the worker writes to it only between its blocking calls and before
  // it queues the last entry.
  std::thread worker([&] {
    TThread::Synchronize([&] { log.push_back(TThread::IsGuiThread() ? "sync on gui" : "sync elsewhere"); });
    try {
      TThread::Synchronize([] { throw Exception("falhou"); });
    } catch (const Exception& e) {
      log.push_back(std::string("worker caught ") + e.what());
    }
    TThread::Queue([&] { log.push_back("queued"); });
    TThread::Queue([] { throw Exception("Erro no envio"); });
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Joined only once done is set. Until then this thread has to keep processing events, since a
  // join during a Synchronize would leave both threads waiting for each other.
  worker.join();
  // At least two: the queued entry may or may not have run by now. Drain runs what is left before
  // the last entry is read.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "sync on gui");
  EXPECT_EQ(log[1], "worker caught falhou");
  testing::Drain();
  EXPECT_EQ(log.back(), "queued");
  EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{"Erro no envio."}));
}

TEST(Timers, RunOnlyWhenTheTestFiresThem) {
  ScriptedDialogs s;
  TForm form(nullptr, "F");
  auto* timer = new TTimer(&form, "Timer1");
  int ticks = 0;
  // An interval of 1 ms would be quick to tick by itself, yet Drain leaves the count at 0; only
  // Fire runs the handler, and it returns false for a disabled timer.
  timer->SetInterval(1);
  timer->OnTimer = [&](TObject*) { ++ticks; };
  testing::Drain();
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(testing::Fire(timer));
  timer->SetEnabled(false);
  EXPECT_FALSE(testing::Fire(timer));
  EXPECT_EQ(ticks, 1);
}

TEST(Forms, AnEmbeddedFormLivesInAPanelAndGoesWithIt) {
  ScriptedDialogs s;
  auto host = std::make_unique<TForm>(nullptr, "Host");
  auto* panel = new TPanel(host.get(), "Panel1");
  panel->SetAlign(alClient);
  host->SetClientSize(400, 300);
  // Owned by Application but placed in the panel: the parent decides its life here, so destroying
  // the host takes the page with it and the test does not delete it.
  auto* page = new TSampleForm(Application);
  page->SetBorderStyle(bsNone);
  page->SetParent(panel);
  page->SetAlign(alClient);
  page->Show();
  EXPECT_TRUE(page->Embedded());
  EXPECT_EQ(page->Handle()->parentWidget(), panel->Handle());
  EXPECT_EQ(page->Width(), panel->ClientWidth());
  testing::FocusTo(page->Edit1);
  // The host reports the control inside the embedded page as its own active control.
  EXPECT_EQ(host->ActiveControl(), page->Edit1);
  host.reset();
  EXPECT_EQ(TSampleForm::SampleForm1, nullptr);
}

TEST(Forms, CreateFormMakesTheFirstTheMainFormAndScreenListsThem) {
  TSampleForm* f = nullptr;
  TForm* before = Application->MainForm();
  // Cleared first, because CreateForm makes its form the main one only when there is none yet; the
  // earlier main form is put back at the end.
  Application->SetMainForm(nullptr);
  Application->CreateForm(f);
  EXPECT_EQ(Application->MainForm(), f);
  EXPECT_EQ(Screen->FindForm("SampleForm1"), f);
  // A second form of the same name under the same owner is refused. Forms with no owner may share
  // the name, as the Escape test does.
  EXPECT_THROW(TSampleForm{Application}, EComponentError);
  delete f;
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Screen->FindForm("SampleForm1"), nullptr);
  Application->SetMainForm(before);
}

}  // namespace
}  // namespace quinvo::ui

namespace quinvo::ui {
namespace {

// The real modal loop, with the scripted boxes.
class RealLoop : public testing::ScriptedDialogs {
 public:
  // Only the modal loop is replaced; the other boxes stay scripted, so an error inside the real
  // loop is logged and does not wait for a user.
  TModalResult RunModal(TForm& form) override { return QtDialogService().RunModal(form); }
};

TEST(ModalLoop, RunsEventsUntilModalResultAndSurvivesAnErrorInside) {
  RealLoop s;
  auto* form = new TSampleForm(nullptr);
  bool destroyed = false;
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  int shown = 0;
  form->OnShow = [&](TObject*) { ++shown; };
  // Queued before ShowModal, which blocks, so it runs inside the loop. The second step is queued
  // from the first and can run only if the loop outlives the error raised by the empty Edit1.
  QTimer::singleShot(0, [&] {
    testing::Click(form->Button2);  // raises: the error box, the loop goes on
    QTimer::singleShot(0, [&] {
      form->Edit1->SetText("Ana");
      testing::Click(form->BitBtn1);
    });
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{"Informe o nome."}));
  delete form;
  EXPECT_TRUE(destroyed);
}

TEST(MouseWheel, ATurnReachesTheControlOnceANotchAndHandledConsumesIt) {
  auto form = std::make_unique<TForm>(nullptr, "WheelForm1");
  auto* panel = new TPanel(form.get(), "Panel1");
  panel->SetBounds(0, 0, 300, 200);
  auto* combo = new TComboBox(form.get(), "ComboBox1", panel);
  combo->SetBounds(10, 10, 150, 22);
  for (const char* i : {"A", "B", "C"}) combo->Items().Add(i);
  // The middle item is chosen so that a turn in either direction would show as a changed index.
  combo->SetItemIndex(1);
  form->Show();
  std::vector<int> on_combo, on_panel;
  combo->OnMouseWheel = [&](TObject* sender, TShiftState, int delta, int, int, bool& handled) {
    EXPECT_EQ(sender, combo);
    on_combo.push_back(delta);
    handled = true;
  };
  panel->OnMouseWheel = [&](TObject*, TShiftState, int delta, int, int, bool&) { on_panel.push_back(delta); };

  // Down then up over the box: its own handling never runs (the choice
  // stays) and the parent sees nothing.
  testing::Wheel(combo, -2);
  // One event per notch, 120 each and negative downwards: -2 gives two of -120, and 1 gives one of
  // 120.
  testing::Wheel(combo, 1);
  EXPECT_EQ(on_combo, (std::vector<int>{-120, -120, 120}));
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_TRUE(on_panel.empty());

  // Left unhandled, the box's own handling runs: down moves to the next item.
  combo->OnMouseWheel = [&](TObject*, TShiftState, int delta, int, int, bool&) { on_combo.push_back(delta); };
  testing::Wheel(combo, -1);
  EXPECT_EQ(on_combo.size(), 4u);
  EXPECT_EQ(combo->ItemIndex(), 2);
}

TEST(MouseWheel, AnErrorInTheHandlerShowsTheErrorBox) {
  ScriptedDialogs s;
  auto form = std::make_unique<TForm>(nullptr, "WheelForm2");
  auto* panel = new TPanel(form.get(), "Panel1");
  form->Show();
  panel->OnMouseWheel = [](TObject*, TShiftState, int, int, int, bool&) { throw Exception("Falhou"); };
  // The error raised in the wheel handler must not come out of this call; it becomes one entry in
  // the log, as with a click.
  testing::Wheel(panel, -1);
  ASSERT_EQ(s.Log().size(), 1u);
  EXPECT_EQ(s.Log()[0].kind, "error");
}

}  // namespace
}  // namespace quinvo::ui
