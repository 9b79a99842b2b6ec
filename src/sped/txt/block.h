#pragma once
// What every block writer shares: the per-register counters that feed the
// 9900 entries, the x990 line count and the register writer that walks a
// register's row table.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sped/txt/registers.h"
#include "sped/txt/sped_base.h"

namespace quinvo::sped {

// A hook on a register line: before the register (or its list) and after
// it the handler may return a line of its own (not counted); on each line it
// may rewrite the line, or empty it to leave it out (still counted).
using TWriteRegistroEvent = std::function<void(std::string& ALinha)>;
struct TWriteEvents {
  TWriteRegistroEvent OnBefore, OnWrite, OnAfter;
};
// The same three hooks where a writer keeps them under the register's names.
struct TWriteEventsRef {
  const TWriteRegistroEvent& OnBefore;
  const TWriteRegistroEvent& OnWrite;
  const TWriteRegistroEvent& OnAfter;
};

// The named counter of a register code inside a block writer:
// Registro0150Count() reads RegistroCount("0150").
#define QUINVO_SPED_COUNTER(code) \
  int Registro##code##Count() const { return RegistroCount(#code); }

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
  void SetRegistroCount(const std::string& codigo, int n) { counts_[codigo] = n; }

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

  // Writes every register of a list, each followed by what `children`
  // writes for it, and counts the list under its code.
  template <class List, class Children>
  void WriteTree(const List& list, const LineContext& ctx, Children&& children) {
    for (const auto& r : list) {
      WriteReg(*r, ctx);
      children(*r);
    }
    AddCount(List::value_type::kCodigo, static_cast<int>(list.Count()));
  }
  template <class List>
  void WriteTree(const List& list, const LineContext& ctx) {
    WriteTree(list, ctx, [](const auto&) {});
  }
  // The same through another layout of the register (see QUINVO_SPED_VIEW).
  template <class View, class List>
  void WriteTreeAs(const List& list, const LineContext& ctx) {
    for (const auto& r : list) WriteLine(View::Rows(), View::Values(*r), ctx);
    AddCount(List::value_type::kCodigo, static_cast<int>(list.Count()));
  }

  // The closing x990 line: counts itself, then writes the block's total.
  void WriteClose(const RowTable& rows, const TWriteEvents* ev = nullptr) {
    static const TWriteRegistroEvent none;
    if (ev) WriteClose(rows, TWriteEventsRef{ev->OnBefore, ev->OnWrite, ev->OnAfter});
    else WriteClose(rows, TWriteEventsRef{none, none, none});
  }
  void WriteClose(const RowTable& rows, const TWriteEventsRef& ev) {
    Extra(ev.OnBefore);
    ++qtd_lin_;
    std::string line = BuildLine(*this, rows, {FieldValue(static_cast<int64_t>(qtd_lin_))}, LineContext{});
    if (ev.OnWrite) ev.OnWrite(line);
    Add(line, true);
    Extra(ev.OnAfter);
  }
  // A line a before or after hook returns (not counted).
  void Extra(const TWriteRegistroEvent& e) {
    if (!e) return;
    std::string s;
    e(s);
    if (!s.empty()) Add(s, true);
  }
  // A register line through an on-each-line hook.
  template <class R>
  void WriteRegHooked(const R& r, const LineContext& ctx, const TWriteRegistroEvent& on) {
    std::string line = BuildLine(*this, R::Rows(), r.Values(), ctx);
    if (on) on(line);
    Add(line, true);
    ++qtd_lin_;
  }
  // A whole list between the before and after hooks, each line through the
  // on hook.
  template <class List, class Events, class Children>
  void WriteTreeHooked(const List& list, const LineContext& ctx, const Events& ev, Children&& children) {
    Extra(ev.OnBefore);
    for (const auto& r : list) {
      WriteRegHooked(*r, ctx, ev.OnWrite);
      children(*r);
    }
    AddCount(List::value_type::kCodigo, static_cast<int>(list.Count()));
    Extra(ev.OnAfter);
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
