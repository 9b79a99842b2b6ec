// The production dialogs: Portuguese buttons and the answers they give.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <cstdlib>

#include "platform/ui/file_dialog.h"
#include "platform/ui/vcl.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::ui {
namespace {

// Runs `act` on the dialog once it is open.
void WhenOpen(std::function<void(QWidget*)> act) {
  // Call this before the line that opens the dialog: that line blocks, and the timer fires inside
  // the dialog's own event loop. For the same reason act may hold references to the test's locals.
  // The action runs once, so a test that opens two dialogs calls this twice.
  QTimer::singleShot(20, [act] {
    // With no modal widget open the action is dropped silently; the tests notice through locals
    // that keep their starting values.
    QWidget* w = QApplication::activeModalWidget();
    if (w) act(w);
  });
}

class QtDialogs : public ::testing::Test {
 protected:
  // Null puts the Qt dialogs in charge; the service that was set before is kept and put back in
  // TearDown, so other tests in the same program find it again.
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
    // Title and labels are copied before the click, because the click ends the dialog.
    for (QAbstractButton* b : box->buttons()) labels.push_back(b->text().toStdString());
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "Cancelar") b->click();
  });
  EXPECT_FALSE(Confirmacao("Confirma a Exclusão do Registro?"));
  EXPECT_EQ(title, "Confirmação");
  // Button order depends on the platform style, so the labels are sorted and only the set of them
  // is compared.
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
  // Escape gives Cancel where the box has it, otherwise No, otherwise the single OK. The icon flag
  // in the second row must not change that choice.
  for (Caso c : {Caso{MB_OK, IDOK}, Caso{MB_OK | MB_ICONINFORMATION, IDOK}, Caso{MB_OKCANCEL, IDCANCEL},
                 Caso{MB_YESNO, IDNO}, Caso{MB_YESNOCANCEL, IDCANCEL}, Caso{MB_RETRYCANCEL, IDCANCEL}}) {
    SCOPED_TRACE(c.flags);
    WhenOpen([](QWidget* w) {
      // sendEvent delivers at once and does not take ownership, so the event can live on the
      // stack.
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
    // The look at the box waits for a second timer, so that a close caused by Escape would have
    // taken effect by then. The click on Ignorar is also what lets the blocked MessageBox call
    // return.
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
  // Starts at the failing value, so the test also fails if the action never runs.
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
  // On cancel InputBox hands back its third argument, here "1", and not an empty string.
  WhenOpen([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
  EXPECT_EQ(InputBox("Quantidade", "Informe", "1"), "1");
}

TEST_F(QtDialogs, TheOpenFileDialogIsOursAndSpeaksPortuguese) {
  const std::string dir = quinvo::test_output::Folder("ui/file_dialog").string();
  // The file is really written, so the dialog has something it can select and return.
  QFile f(QString::fromStdString(dir + "/nota.xml"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<a/>");
  f.close();

  // Starts true for the same reason: only an action that ran and found the Qt dialog turns it
  // false.
  bool nativo = true;
  QStringList botoes, rotulos, filtros, colunas;
  WhenOpen([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    nativo = !d->testOption(QFileDialog::DontUseNativeDialog);
    // The search also finds the tool buttons, which carry no wording to check; the cast keeps the
    // push buttons, and hidden ones are left out.
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
      if (qobject_cast<QPushButton*>(b) && b->isVisible()) botoes << b->text();
    for (QLabel* l : d->findChildren<QLabel*>())
      if (l->isVisible() && !l->text().isEmpty()) rotulos << l->text();
    filtros = d->nameFilters();
    // Qt names its details view "treeView". If that name is not found, colunas stays empty and the
    // comparison below fails.
    if (auto* v = d->findChild<QTreeView*>("treeView"))
      for (int c = 0; c < v->model()->columnCount(); ++c) colunas << v->model()->headerData(c, Qt::Horizontal).toString();
    d->selectFile(QString::fromStdString(dir + "/nota.xml"));
    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
    // QFileDialog's own accept still runs.
    static_cast<QDialog*>(d)->accept();
  });
  TOpenDialog o;
  o.Title = "Selecionar XML";
  o.InitialDir = dir;
  // Label and pattern alternate between the bars: four parts make two filters, and the list read
  // from the dialog holds the two labels.
  o.Filter = "Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  ASSERT_TRUE(o.Execute());
  EXPECT_EQ(o.FileName, dir + "/nota.xml");
  EXPECT_FALSE(nativo);
  EXPECT_TRUE(botoes.contains("Abrir")) << botoes.join(",").toStdString();
  EXPECT_TRUE(botoes.contains("Cancelar")) << botoes.join(",").toStdString();
  EXPECT_TRUE(rotulos.contains("Examinar:")) << rotulos.join(",").toStdString();
  EXPECT_TRUE(rotulos.contains("Nome do arquivo:")) << rotulos.join(",").toStdString();
  EXPECT_TRUE(rotulos.contains("Arquivos do tipo:")) << rotulos.join(",").toStdString();
  EXPECT_EQ(filtros, (QStringList{"Arquivos XML (*.xml)", "Todos os Arquivos (*.*)"}));
  EXPECT_EQ(colunas, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação"}));

  // The same object runs again: a cancel must give false even though the run before succeeded and
  // left a file name.
  WhenOpen([](QWidget* w) { static_cast<QDialog*>(qobject_cast<QFileDialog*>(w))->reject(); });
  EXPECT_FALSE(o.Execute());
}

TEST_F(QtDialogs, SaveAndFolderDialogsSpeakPortugueseToo) {
  // These dialogs are never opened; the labels are read straight after PrepareFileDialog has set
  // them.
  for (auto [modo, aceitar] : {std::pair{FileDialogMode::Save, "Salvar"}, std::pair{FileDialogMode::Folder, "Selecionar"}}) {
    QFileDialog d;
    PrepareFileDialog(d, modo);
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d.labelText(QFileDialog::Accept), aceitar);
    EXPECT_EQ(d.labelText(QFileDialog::Reject), "Cancelar");
    EXPECT_EQ(d.labelText(QFileDialog::LookIn), "Examinar:");
  }
  // The texts Qt itself asks for, through the translation installed.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "New Folder"), "Nova pasta");
  // The first argument is the translation context. This one supplies a header of the details view,
  // the last column checked in the open dialog test.
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified"), QString::fromUtf8("Data de modificação"));
}

}  // namespace
}  // namespace quinvo::ui
