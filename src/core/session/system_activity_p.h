#pragma once
// The receiver of logind's PrepareForSleep signal (a Qt slot).
#include <QObject>
#include <functional>

namespace quinvo::core {

class OuvinteEnergia : public QObject {
  Q_OBJECT
 public slots:
  void PrepareForSleep(bool dormindo);

 public:
  std::function<void(bool)> aviso_;
};

}  // namespace quinvo::core
