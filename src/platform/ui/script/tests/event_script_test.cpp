// The event script on real windows (offscreen): clicks reach the widget
// named, typed text and keys go to the focus, a modal box opened by a click
// is answered by a key, and the shots and the log are written.
#include "platform/ui/script/event_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/exception.h"

namespace quinvo::ui::script {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("quinvo-roteiro-" + std::to_string(::getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Plays `texto` as the script of `dir` until its last step, "shot fim", is
// logged (or 30 s pass); the log.
std::string Toca(const Folder& dir, const std::string& texto) {
  const fs::path roteiro = dir.path / "roteiro.txt";
  std::ofstream(roteiro) << texto;
  Options o;
  o.script = roteiro;
  o.step_timeout_ms = 20000;
  Start(o);
  QElapsedTimer t;
  t.start();
  const fs::path log = dir.path / "roteiro.txt.log";
  while (Read(log).find(" fim\n") == std::string::npos && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return Read(log);
}

TEST(EventScript, ClicksKeysAndTextReachTheWindowsAsAUsersWould) {
  Folder dir;
  QWidget janela;
  janela.setObjectName("CadTesteForm1");
  janela.setWindowTitle("Cadastro de Teste");
  auto* layout = new QVBoxLayout(&janela);
  auto* nome = new QLineEdit(&janela);
  nome->setObjectName("Edit1");
  auto* cidade = new QLineEdit(&janela);
  cidade->setObjectName("Edit2");
  auto* senha = new QLineEdit(&janela);
  senha->setObjectName("Edit3");
  senha->setEchoMode(QLineEdit::Password);
  layout->addWidget(senha);
  auto* gravar = new QPushButton("&Gravar", &janela);
  gravar->setObjectName("Button1");
  layout->addWidget(nome);
  layout->addWidget(cidade);
  layout->addWidget(gravar);
  int gravacoes = 0;
  QObject::connect(gravar, &QPushButton::clicked, [&] {
    ++gravacoes;
    QMessageBox box(QMessageBox::Information, "Quinvo", "Gravação realizada com sucesso!", QMessageBox::Ok, &janela);
    box.exec();
  });
  janela.show();
  janela.activateWindow();

  const std::string log = Toca(dir,
                               "# a registry by hand\n"
                               "wait-window Cadastro de Teste\n"
                               "click Edit1\n"
                               "type José da Silva\n"
                               "key Tab\n"
                               "type São Paulo\n"
                               "click Edit3\n"
                               "type s3nh@secreta\n"
                               "click-text Gravar\n"
                               "wait-text Gravação realizada\n"
                               "shot caixa\n"
                               "key Return\n"
                               "wait-gone Quinvo\n"
                               "shot fim\n");
  EXPECT_NE(log.find(" fim\n"), std::string::npos) << log;
  EXPECT_EQ(nome->text().toStdString(), "José da Silva");
  EXPECT_EQ(cidade->text().toStdString(), "São Paulo");
  // A password reaches its box but not the log.
  EXPECT_EQ(senha->text().toStdString(), "s3nh@secreta");
  EXPECT_EQ(log.find("s3nh@secreta"), std::string::npos) << log;
  EXPECT_NE(log.find("type ****"), std::string::npos) << log;
  EXPECT_EQ(gravacoes, 1);
  EXPECT_TRUE(fs::exists(dir.path / "caixa.png"));
  EXPECT_TRUE(fs::exists(dir.path / "fim.png"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// When a dialog over a window closes, the offscreen platform leaves no
// window active (a window manager would give the activation back): a click
// on the window below activates it, so the keys typed next reach it.
TEST(EventScript, AClickActivatesAWindowLeftWithoutActivation) {
  Folder dir;
  QWidget janela;
  janela.setObjectName("MenuTesteForm1");
  janela.setWindowTitle("Menu de Teste");
  janela.setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(&janela);
  auto* cliente = new QLineEdit(&janela);
  cliente->setObjectName("Edit1");
  layout->addWidget(cliente);
  janela.show();
  {
    QWidget aviso;
    aviso.setObjectName("AvisoForm1");
    aviso.setWindowModality(Qt::ApplicationModal);
    aviso.show();
    aviso.activateWindow();
    QApplication::processEvents();
  }
  QApplication::processEvents();
  ASSERT_FALSE(janela.isActiveWindow());

  const std::string log = Toca(dir,
                               "click MenuTesteForm1/Edit1\n"
                               "type 1\n"
                               "sleep 100\n"
                               "shot fim\n");
  EXPECT_NE(log.find(" fim\n"), std::string::npos) << log;
  EXPECT_TRUE(janela.isActiveWindow());
  EXPECT_EQ(cliente->text().toStdString(), "1") << log;
}

// "menu" takes the menu bar of the window in front, a modal window's own
// too, not the one of the window behind with an item of the same caption.
TEST(EventScript, AMenuOfAModalWindowInFrontIsTheOneChosen) {
  Folder dir;
  int atras = 0, frente = 0;
  auto janela = [](QWidget& w, const char* nome, int& cliques) {
    w.setObjectName(nome);
    auto* layout = new QVBoxLayout(&w);
    auto* barra = new QMenuBar(&w);
    barra->setNativeMenuBar(false);
    layout->setMenuBar(barra);
    layout->addWidget(new QLineEdit(&w));
    QMenu* m = barra->addMenu("&Ferramentas");
    QObject::connect(m->addAction("Importar"), &QAction::triggered, [&cliques] { ++cliques; });
  };
  QWidget hub;
  janela(hub, "HubTesteForm1", atras);
  hub.show();
  QWidget cadastro;
  janela(cadastro, "CadTesteForm1", frente);
  cadastro.setWindowModality(Qt::ApplicationModal);
  cadastro.show();
  cadastro.activateWindow();
  QApplication::processEvents();

  const std::string log = Toca(dir,
                               "wait-window CadTesteForm1\n"
                               "menu Ferramentas|Importar\n"
                               "sleep 100\n"
                               "shot fim\n");
  EXPECT_NE(log.find(" fim\n"), std::string::npos) << log;
  EXPECT_EQ(frente, 1);
  EXPECT_EQ(atras, 0);
}

TEST(EventScript, AnUnknownCommandIsRefusedWithItsLine) {
  Folder dir;
  const fs::path roteiro = dir.path / "r.txt";
  std::ofstream(roteiro) << "click Edit1\n\narrasta Edit1\n";
  Options o;
  o.script = roteiro;
  try {
    Start(o);
    ADD_FAILURE() << "an unknown command was taken";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Roteiro de eventos, linha 3: comando desconhecido \"arrasta\".");
  }
  o.script = dir.path / "nenhum.txt";
  EXPECT_THROW(Start(o), Exception);
}

}  // namespace
}  // namespace quinvo::ui::script
