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

// While one stands, the group readers of this thread read dates and
// date-times as the element reader converts a node's content (only "-"
// taken for "/": "2026.03.12" is no date and raises, which ends a reading);
// an empty text stays no date.
class TDatasDoLeitor {
 public:
  TDatasDoLeitor();
  ~TDatasDoLeitor();
  TDatasDoLeitor(const TDatasDoLeitor&) = delete;
  TDatasDoLeitor& operator=(const TDatasDoLeitor&) = delete;

 private:
  bool anterior_;
};

}  // namespace quinvo::dfe::grupo
