// The production dialogs: Portuguese buttons and the answers they give.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/vcl.h"

namespace quinvo::ui {
namespace {

// Runs `act` on the dialog once it is open.
void WhenOpen(std::function<void(QWidget*)> act) {
  QTimer::singleShot(20, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w) act(w);
  });
}

class QtDialogs : public ::testing::Test {
 protected:
  void SetUp() override { previous = SetDialogService(nullptr); }
  void TearDown() override { SetDialogService(previous); }
  DialogService* previous = nullptr;
};

TEST_F(QtDialogs, QuestionBoxHasOkAndCancelarAndCancelMeansNo) {
  std::vector<std::string> labels;
  std::string title;
  WhenOpen([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle().toStdString();
    for (QAbstractButton* b : box->buttons()) labels.push_back(b->text().toStdString());
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "Cancelar") b->click();
  });
  EXPECT_FALSE(Confirmacao("Confirma a Exclusão do Registro?"));
  EXPECT_EQ(title, "Confirmação");
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"Cancelar", "OK"}));
  WhenOpen([](QWidget* w) {
    for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
      if (b->text() == "Sim") b->click();
  });
  EXPECT_EQ(Dialogs().MessageBox("Deseja imprimir?", "Atenção", MB_YESNO | MB_ICONQUESTION), IDYES);
}

TEST_F(QtDialogs, EscapeClosesTheBoxWithItsCancelNoOrOnlyButton) {
  struct Caso {
    int flags;
    int answer;
  };
  for (Caso c : {Caso{MB_OK, IDOK}, Caso{MB_OK | MB_ICONINFORMATION, IDOK}, Caso{MB_OKCANCEL, IDCANCEL},
                 Caso{MB_YESNO, IDNO}, Caso{MB_YESNOCANCEL, IDCANCEL}, Caso{MB_RETRYCANCEL, IDCANCEL}}) {
    SCOPED_TRACE(c.flags);
    WhenOpen([](QWidget* w) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w, &press);
    });
    EXPECT_EQ(Dialogs().MessageBox("Texto", "Título", c.flags), c.answer);
  }
  // Abort/Retry/Ignore has no button for Escape: the box stays.
  bool still_open = false;
  WhenOpen([&](QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QTimer::singleShot(20, [&still_open, w] {
      still_open = QApplication::activeModalWidget() == w;
      for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
        if (b->text() == "Ignorar") b->click();
    });
  });
  EXPECT_EQ(Dialogs().MessageBox("Falha", "Erro", MB_ABORTRETRYIGNORE), IDIGNORE);
  EXPECT_TRUE(still_open);
}

TEST_F(QtDialogs, InputBoxMasksPasswordsAndGivesTheDefaultOnCancel) {
  bool masked = false;
  WhenOpen([&](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(d, nullptr);
    masked = d->textEchoMode() == QLineEdit::Password;
    d->setTextValue("segredo");
    d->accept();
  });
  std::string value;
  EXPECT_TRUE(InputQueryPassword("Senha", "Digite a senha", value));
  EXPECT_TRUE(masked);
  EXPECT_EQ(value, "segredo");
  WhenOpen([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
  EXPECT_EQ(InputBox("Quantidade", "Informe", "1"), "1");
}

}  // namespace
}  // namespace quinvo::ui
