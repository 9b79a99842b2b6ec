#pragma once
// What every block writer shares: the per-register counters that feed the
// 9900 entries, the x990 line count and the register writer that walks a
// register's row table.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sped/txt/registers.h"
#include "sped/txt/sped_base.h"

namespace quinvo::sped {

// One 9900 entry: a register code and how many lines of it the file holds.
using Entry9900 = std::pair<std::string, int>;

class TBlocoSped : public TFiscSPED {
 public:
  int QtdLin() const { return qtd_lin_; }
  void SetQtdLin(int v) { qtd_lin_ = v; }
  int RegistroCount(const std::string& codigo) const {
    auto it = counts_.find(codigo);
    return it == counts_.end() ? 0 : it->second;
  }
  void AddCount(const std::string& codigo, int n) { counts_[codigo] += n; }

  // Builds and adds the line of a register (values possibly adjusted by the
  // caller) and counts it in the block's line total.
  void WriteLine(const RowTable& rows, const std::vector<FieldValue>& values, const LineContext& ctx) {
    Add(BuildLine(*this, rows, values, ctx), true);
    ++qtd_lin_;
  }
  template <class R>
  void WriteReg(const R& r, const LineContext& ctx) {
    WriteLine(R::Rows(), r.Values(), ctx);
  }

  // The closing x990 line: counts itself, then writes the block's total.
  void WriteClose(const RowTable& rows) {
    ++qtd_lin_;
    Add(BuildLine(*this, rows, {FieldValue(static_cast<int64_t>(qtd_lin_))}, LineContext{}), true);
  }

  // The 9900 entries of codes in order: each with a count above zero.
  void AppendEntries(std::vector<Entry9900>& out, std::initializer_list<const char*> codes) const {
    for (const char* c : codes)
      if (int n = RegistroCount(c); n > 0) out.emplace_back(c, n);
  }

 protected:
  void ResetCounts() {
    counts_.clear();
    qtd_lin_ = 0;
  }

 private:
  std::map<std::string, int> counts_;
  int qtd_lin_ = 0;
};

}  // namespace quinvo::sped
