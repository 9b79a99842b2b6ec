#pragma once

namespace quinvo::dfe::grupo {

// While one stands, the group readers of this thread take "," as well as "."
// for the decimal separator (the last one counting, a text that is still no
// number 0) and read an integer from the digits of its text.
class TNumerosLivres {
 public:
  TNumerosLivres();
  ~TNumerosLivres();
  TNumerosLivres(const TNumerosLivres&) = delete;
  TNumerosLivres& operator=(const TNumerosLivres&) = delete;

 private:
  bool anterior_;
};

}  // namespace quinvo::dfe::grupo
