#include "platform/ui/script/event_script.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "platform/base/exception.h"
#include "platform/ui/application.h"

namespace quinvo::ui::script {

namespace {

namespace fs = std::filesystem;

struct Command {
  int line = 0;
  std::string verb;
  std::string arg;
  std::string text;  // the line as written, for the log
};

std::vector<Command> Parse(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw Exception("Roteiro de eventos não encontrado: " + file.string());
  std::vector<Command> out;
  std::string l;
  for (int n = 1; std::getline(in, l); ++n) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const size_t b = l.find_first_not_of(" \t");
    if (b == std::string::npos || l[b] == '#') continue;
    Command c;
    c.line = n;
    c.text = l.substr(b);
    const size_t sp = c.text.find(' ');
    c.verb = c.text.substr(0, sp);
    if (sp != std::string::npos) c.arg = c.text.substr(sp + 1);
    static const char* kVerbs[] = {"click", "double-click", "click-text", "menu", "key", "type", "focus",
                                   "click-cell", "wait", "wait-window", "wait-text", "wait-gone", "sleep", "shot", "names", "choose", "quit"};
    bool known = false;
    for (const char* v : kVerbs) known = known || c.verb == v;
    if (!known) throw Exception("Roteiro de eventos, linha " + std::to_string(n) + ": comando desconhecido \"" +
                                c.verb + "\".");
    out.push_back(std::move(c));
  }
  return out;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
// A caption as the user reads it: no mnemonic mark, no shortcut column.
QString Plain(QString s) {
  s.remove('&');
  if (const int tab = s.indexOf('\t'); tab >= 0) s.truncate(tab);
  return s.trimmed();
}

bool Shown(const QWidget* w) { return w && w->isVisible() && !w->window()->isHidden(); }

// The top-level windows a user can reach, the one in front first.
std::vector<QWidget*> Windows() {
  std::vector<QWidget*> out;
  auto add = [&](QWidget* w) {
    if (!Shown(w)) return;
    for (QWidget* x : out)
      if (x == w) return;
    out.push_back(w);
  };
  add(QApplication::activePopupWidget());
  add(QApplication::activeModalWidget());
  add(QApplication::activeWindow());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isModal()) add(w);
  for (QWidget* w : QApplication::topLevelWidgets()) add(w);
  return out;
}

QWidget* FindIn(QWidget* top, const QString& name) {
  if (top->objectName() == name) return top;
  for (QWidget* w : top->findChildren<QWidget*>(name))
    if (Shown(w)) return w;
  return nullptr;
}

// The visible widget of that name, in the window in front first. A path
// "Outer/Inner" names a widget inside another (a form, a page of a wizard,
// a window). With a modal window open only that window counts, as for a user.
QWidget* Named(const std::string& spec) {
  const QStringList parts = Q(spec).split('/');
  QWidget* modal = QApplication::activeModalWidget();
  for (QWidget* top : Windows()) {
    if (modal && top != modal && !top->isAncestorOf(modal) && top != QApplication::activePopupWidget()) continue;
    QWidget* w = top;
    for (const QString& p : parts) {
      w = FindIn(w, p);
      if (!w) break;
    }
    if (w) return w;
  }
  return nullptr;
}

void BringIntoView(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 8, 8);
}

// A press and release at `pos` of `w`, through the window as the windowing
// system would deliver it.
void ClickAt(QWidget* w, QPoint pos, bool twice) {
  QWidget* top = w->window();
  // A click raises and activates its window, as the window manager does.
  if (top->windowType() != Qt::Popup &&
      (!top->isActiveWindow() || (top->windowHandle() && QGuiApplication::focusWindow() != top->windowHandle()))) {
    top->activateWindow();
    QCoreApplication::processEvents();
    if (!top->isActiveWindow()) QApplication::setActiveWindow(top);
  }
  QWindow* win = top->windowHandle();
  if (!win) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    if (twice) QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    return;
  }
  const QPoint p = w->mapTo(top, pos);
  QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
  if (twice) QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
}

void Click(QWidget* w, bool twice) {
  BringIntoView(w);
  // A check or radio box takes a click on its mark or its caption only (a
  // wide box has empty room past the caption): the user clicks the mark.
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
    ClickAt(w, QPoint(std::min(8, w->width() / 2), w->height() / 2), twice);
  else
    ClickAt(w, w->rect().center(), twice);
}

// An input is delivered from the event loop, not from the step that sends
// it: what it opens (a modal box, a dialog with its own loop) runs while the
// script goes on to its next step.
void Later(QWidget* w, std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, w, [p = QPointer<QWidget>(w), act = std::move(act)] {
    if (p) act(p);
  });
}

// Each character as a key press and release carrying its text, as a
// keyboard gives it (the key code of a Latin-1 character is its capital).
void TypeText(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    const char16_t u = ch.toUpper().unicode();
    const int key = u < 0x100 ? u : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

// How long a key waits for an active window before going to the focus.
constexpr int kEsperaJanelaAtiva = 3000;

QWidget* Focus() {
  if (QWidget* f = QApplication::focusWidget(); Shown(f)) return f;
  const auto ws = Windows();
  return ws.empty() ? nullptr : ws.front();
}

// A caption on screen: a button, check box, radio button or tab.
bool ClickCaption(const QString& text) {
  for (QWidget* top : Windows()) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && top != modal) continue;
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (Shown(b) && b->isEnabled() && Plain(b->text()) == text) {
        Later(b, [](QWidget* x) { Click(x, false); });
        return true;
      }
    for (QTabBar* t : top->findChildren<QTabBar*>())
      for (int i = 0; Shown(t) && i < t->count(); ++i)
        if (t->isTabEnabled(i) && Plain(t->tabText(i)) == text) {
          const QPoint p = t->tabRect(i).center();
          Later(t, [p](QWidget* x) { ClickAt(x, p, false); });
          return true;
        }
  }
  return false;
}

bool TextOnScreen(const QString& text) {
  for (QWidget* top : Windows()) {
    if (top->windowTitle().contains(text)) return true;
    for (QLabel* l : top->findChildren<QLabel*>())
      if (Shown(l) && l->text().contains(text)) return true;
    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->text().contains(text)) return true;
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (Shown(b) && Plain(b->text()).contains(text)) return true;
  }
  return false;
}

bool WindowShown(const QString& text) {
  for (QWidget* top : Windows())
    if (top->objectName().contains(text) || top->windowTitle().contains(text)) return true;
  return false;
}

QImage Screen() {
  QScreen* s = QGuiApplication::primaryScreen();
  const QRect g = s ? s->geometry() : QRect(0, 0, 1366, 768);
  QImage img(g.size(), QImage::Format_RGB32);
  img.fill(QColor(0x2b, 0x2b, 0x2b));
  QPainter p(&img);
  // Back to front: the windows behind, then the one in front.
  std::vector<QWidget*> ws = Windows();
  for (auto it = ws.rbegin(); it != ws.rend(); ++it) p.drawPixmap((*it)->geometry().topLeft() - g.topLeft(), (*it)->grab());
  return img;
}

class Player : public QObject {
 public:
  Player(Options o, std::vector<Command> cmds)
      : QObject(QCoreApplication::instance()), o_(std::move(o)), cmds_(std::move(cmds)) {
    log_.open(o_.log, std::ios::trunc);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(50);
    step_.start();
  }

 private:
  enum class R { Done, Wait };

  void Log(const std::string& l) {
    log_ << QDateTime::currentDateTime().toString("hh:mm:ss.zzz").toStdString() << " " << l << "\n";
    log_.flush();
  }

  void Shot(const std::string& name) {
    fs::create_directories(o_.shots);
    Screen().save(QString::fromStdString((o_.shots / (name + ".png")).string()));
  }

  // What a script can name in the windows shown: one visible widget a line.
  void Names(const std::string& name) {
    fs::create_directories(o_.shots);
    std::ofstream out(o_.shots / (name + ".txt"));
    for (QWidget* top : Windows()) {
      out << "janela " << top->objectName().toStdString() << " \"" << top->windowTitle().toStdString() << "\"\n";
      for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!Shown(w) || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        const QRect g(w->mapTo(top, QPoint(0, 0)), w->size());
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->echoMode() == QLineEdit::Normal) texto = e->text();
        out << "  " << w->objectName().toStdString() << " " << w->metaObject()->className() << " " << g.x() << ","
            << g.y() << " " << g.width() << "x" << g.height() << (w->isEnabled() ? "" : " desabilitado") << " \""
            << texto.toStdString() << "\"\n";
      }
    }
  }

  [[noreturn]] void Fail(const Command& c, const std::string& why) {
    Log("falha linha " + std::to_string(c.line) + " \"" + c.text + "\": " + why);
    Shot("falha");
    log_.close();
    std::fflush(nullptr);
    ::_exit(3);
  }

  void Tick() {
    if (busy_ || i_ >= cmds_.size()) return;
    busy_ = true;
    const Command& c = cmds_[i_];
    R r = R::Wait;
    segredo_ = false;
    try {
      r = Run(c);
    } catch (const std::exception& e) {
      busy_ = false;
      Fail(c, e.what());
    }
    busy_ = false;
    if (r == R::Done) {
      QWidget* f = QApplication::focusWidget();
      Log("ok linha " + std::to_string(c.line) + " " + (segredo_ ? c.verb + " ****" : c.text) +
          (f ? "  [foco " + f->window()->objectName().toStdString() + "/" + f->objectName().toStdString() + "]"
             : QApplication::activeWindow()
                 ? "  [sem foco; janela ativa " + QApplication::activeWindow()->objectName().toStdString() + "]"
                 : "  [sem janela ativa" +
                       (QApplication::activeModalWidget()
                            ? std::string("; modal ") + QApplication::activeModalWidget()->metaObject()->className() + " " +
                                  QApplication::activeModalWidget()->objectName().toStdString() +
                                  (QApplication::activeModalWidget()->isVisible() ? " visível" : " oculta")
                            : std::string()) +
                       "]"));
      ++i_;
      part_ = 0;
      step_.restart();
      if (i_ >= cmds_.size()) {
        Log("fim");
        timer_.stop();
      }
      return;
    }
    if (step_.elapsed() > o_.step_timeout_ms) Fail(c, "tempo esgotado (" + std::to_string(o_.step_timeout_ms / 1000) + " s)");
  }

  R Run(const Command& c) {
    const QString arg = Q(c.arg);
    if (c.verb == "click" || c.verb == "focus" || c.verb == "double-click") {
      QWidget* w = Named(c.arg);
      if (!w || !w->isEnabled()) return R::Wait;
      const bool twice = c.verb == "double-click";
      Later(w, [twice](QWidget* x) { Click(x, twice); });
      return R::Done;
    }
    if (c.verb == "click-text") return ClickCaption(arg) ? R::Done : R::Wait;
    if (c.verb == "choose") return Choose(c.arg);
    if (c.verb == "click-cell") return ClickCell(c.arg);
    if (c.verb == "menu") return Menu(arg.split('|'));
    if (c.verb == "key") {
      const QKeySequence seq(arg);
      if (seq.isEmpty()) throw Exception("tecla desconhecida: " + c.arg);
      if (!Focus()) return R::Wait;
      // Right after a window closes no window may be active yet: a key
      // waits a moment for one, as a user's would reach the window in front.
      if (!QApplication::activeWindow() && step_.elapsed() < kEsperaJanelaAtiva) return R::Wait;
      Later(Focus(), [seq](QWidget*) {
        for (int k = 0; k < seq.count(); ++k)
          if (QWidget* f = Focus()) QTest::keyClick(f, seq[k].key(), seq[k].keyboardModifiers());
      });
      return R::Done;
    }
    if (c.verb == "type") {
      QWidget* f = Focus();
      if (!f) return R::Wait;
      // What goes into a password box is not written to the log.
      auto* e = qobject_cast<QLineEdit*>(f);
      segredo_ = e && e->echoMode() != QLineEdit::Normal;
      Later(f, [arg](QWidget* x) { TypeText(x, arg); });
      return R::Done;
    }
    if (c.verb == "wait") return Named(c.arg) ? R::Done : R::Wait;
    if (c.verb == "wait-window") return WindowShown(arg) ? R::Done : R::Wait;
    if (c.verb == "wait-text") return TextOnScreen(arg) ? R::Done : R::Wait;
    if (c.verb == "wait-gone") return WindowShown(arg) || Named(c.arg) ? R::Wait : R::Done;
    if (c.verb == "sleep") return step_.elapsed() >= std::atoi(c.arg.c_str()) ? R::Done : R::Wait;
    if (c.verb == "shot") {
      Shot(c.arg);
      return R::Done;
    }
    if (c.verb == "names") {
      Names(c.arg);
      return R::Done;
    }
    if (c.verb == "quit") {
      Log("ok linha " + std::to_string(c.line) + " quit");
      timer_.stop();
      // As the program's own exit does: modal forms and their loops end too.
      if (Application) Application->Terminate();
      else QCoreApplication::exit(0);
      return R::Wait;
    }
    return R::Wait;
  }

  // A click on a cell of a grid: "<grid>|<row>|<column>", counted from 1.
  R ClickCell(const std::string& spec) {
    const QStringList p = Q(spec).split('|');
    if (p.size() != 3) throw Exception("click-cell: use <grade>|<linha>|<coluna>");
    auto* grid = qobject_cast<QAbstractItemView*>(Named(p[0].toStdString()));
    if (!grid || !grid->isEnabled() || !grid->model()) return R::Wait;
    const QModelIndex i = grid->model()->index(p[1].toInt() - 1, p[2].toInt() - 1, grid->rootIndex());
    if (!i.isValid()) return R::Wait;
    grid->scrollTo(i);
    const QPoint at = grid->visualRect(i).center();
    Later(grid->viewport(), [at](QWidget* x) { ClickAt(x, at, false); });
    return R::Done;
  }

  // A combo box's list opened by a click on its arrow, then a click on the
  // item whose text is the one given (or starts with it).
  R Choose(const std::string& spec) {
    const size_t bar = spec.find('|');
    if (bar == std::string::npos) throw Exception("choose: use <nome>|<item>");
    const QString item = Q(spec.substr(bar + 1));
    if (part_ == 0) {
      auto* box = qobject_cast<QComboBox*>(Named(spec.substr(0, bar)));
      if (!box || !box->isEnabled()) return R::Wait;
      BringIntoView(box);
      combo_ = box;
      const QPoint arrow(box->width() - 8, box->height() / 2);
      Later(box, [arrow](QWidget* x) { ClickAt(x, arrow, false); });
      ++part_;
      return R::Wait;
    }
    QWidget* popup = QApplication::activePopupWidget();
    auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
    if (!view || !Shown(view)) return R::Wait;
    // The list ignores a release that comes too soon after it opened (it
    // takes it for the end of the click that opened it): a user's second
    // click comes later.
    if (!list_open_.isValid()) list_open_.start();
    if (list_open_.elapsed() < QApplication::doubleClickInterval() + 100) return R::Wait;
    list_open_.invalidate();
    QAbstractItemModel* m = view->model();
    for (int r = 0; m && r < m->rowCount(view->rootIndex()); ++r) {
      const QModelIndex i = m->index(r, 0, view->rootIndex());
      const QString t = i.data().toString();
      if (t == item || t.startsWith(item)) {
        view->scrollTo(i);
        const QPoint p = view->visualRect(i).center();
        QPointer<QWidget> dono(combo_);
        Later(view->viewport(), [p, dono](QWidget* x) {
          ClickAt(x, p, false);
          // The list closed: its window is active again, as under a window manager.
          if (dono && !dono->window()->isActiveWindow()) dono->window()->activateWindow();
        });
        return R::Done;
      }
    }
    throw Exception("o item \"" + item.toStdString() + "\" não está na lista");
  }

  // One item of the path a tick: the bar's item, then each menu's.
  R Menu(const QStringList& path) {
    if (part_ == 0) {
      // The window in front that shows a menu bar (a modal window's own
      // too: it is the one the user can reach).
      QMenuBar* bar = nullptr;
      for (QWidget* w : Windows()) {
        for (QMenuBar* b : w->findChildren<QMenuBar*>())
          if (Shown(b)) {
            bar = b;
            break;
          }
        if (bar) break;
      }
      if (!bar) return R::Wait;
      for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled() && Plain(a->text()) == path[0].trimmed()) {
          const QPoint p = bar->actionGeometry(a).center();
          Later(bar, [p](QWidget* x) { ClickAt(x, p, false); });
          ++part_;
          return path.size() == 1 ? R::Done : R::Wait;
        }
      return R::Wait;
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return R::Wait;
    for (QAction* a : menu->actions())
      if (a->isVisible() && Plain(a->text()) == path[part_].trimmed()) {
        if (!a->isEnabled()) throw Exception("o item \"" + path[part_].toStdString() + "\" está desabilitado");
        const QPoint p = menu->actionGeometry(a).center();
        Later(menu, [p](QWidget* x) { ClickAt(x, p, false); });
        ++part_;
        return part_ >= path.size() ? R::Done : R::Wait;
      }
    return R::Wait;
  }

  Options o_;
  std::vector<Command> cmds_;
  size_t i_ = 0;
  int part_ = 0;
  bool busy_ = false;
  QTimer timer_;
  QElapsedTimer step_;
  QElapsedTimer list_open_;
  QPointer<QWidget> combo_;
  bool segredo_ = false;  // the step typed into a password box
  std::ofstream log_;
};

}  // namespace

bool OptionsFromEnvironment(Options& out) {
  const char* s = std::getenv("QUINVO_ROTEIRO");
  if (!s || !*s) return false;
  out.script = s;
  const char* t = std::getenv("QUINVO_ROTEIRO_TELAS");
  out.shots = t && *t ? fs::path(t) : out.script.parent_path();
  out.log = out.script;
  out.log += ".log";
  if (const char* e = std::getenv("QUINVO_ROTEIRO_ESPERA"); e && std::atoi(e) > 0) out.step_timeout_ms = std::atoi(e) * 1000;
  return true;
}

void Start(const Options& options) {
  auto cmds = Parse(options.script);
  Options o = options;
  if (o.shots.empty()) o.shots = o.script.parent_path();
  if (o.log.empty()) {
    o.log = o.script;
    o.log += ".log";
  }
  new Player(std::move(o), std::move(cmds));  // the application owns it
}

}  // namespace quinvo::ui::script
