// Runs the demonstration form in a real window; "--screenshot file.png"
// shows it, saves a picture of it and ends.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstring>

#include "platform/ui/demo/demo_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  using namespace quinvo::ui;
  Application->SetTitle("Quinvo");
  Application->CreateForm(demo::DemoForm1);
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
    const char* path = argv[2];
    QTimer::singleShot(500, [path] {
      demo::DemoForm1->Edit1->SetText("PADARIA SOL NASCENTE");
      demo::DemoForm1->MaskEdit1->SetText("123.456.789-01");
      demo::DemoForm1->MaskEdit2->SetText("15/03/1990");
      demo::DemoForm1->Handle()->repaint();
      QApplication::processEvents();
      bool ok = demo::DemoForm1->Handle()->grab().save(path, "PNG");
      QCoreApplication::exit(ok ? 0 : 1);
    });
  }
  Application->Run();
  return 0;
}
