#include <iostream>

#include "platform/os/paths.h"

int main() {
  std::cout << "Quinvo " << "\nPasta raiz: " << quinvo::paths::Root().string() << "\n";
  return 0;
}
