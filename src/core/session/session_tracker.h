#pragma once
// The session tracker: remembers, for every dataset the data modules hold on
// the main connection, the key of the row the user is on, so that after a
// reconnection all of them can be closed, opened again and put back on their
// rows. It learns the datasets by scanning the data modules on a timer and
// follows the current row through their after-open, after-scroll,
// after-insert and after-post events (the earlier handlers still run first).
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/value.h"
#include "platform/ui/vcl.h"

namespace quinvo::core {

class TDBSessionTracker {
 public:
  struct TDSHandlers {
    db::Dataset::Event AfterOpen, AfterScroll, AfterInsert, AfterPost;
  };
  struct TSessionInfo {
    TDSHandlers Handlers;
    std::string KeyField;
    db::Value KeyValue;
    // Open, with no pending change, when its connection was last dropped.
    bool WasOpen = false;
    // Index of KeyField in the open dataset's fields (-1: to be looked up).
    int KeyIndex = -1;
  };

  // The single instance, made on the first call; later calls only replace
  // the tracked connection.
  static TDBSessionTracker* Init(db::Connection* conn);
  static TDBSessionTracker* Instance();
  TDBSessionTracker* SetScanIntervalMS(int ms);
  TDBSessionTracker* Start();
  TDBSessionTracker* Stop();

  // One scan: registers the new datasets of the data modules.
  void Scan();
  // Reopens every registered dataset at its remembered row; a dataset with
  // pending changes (edit, insert, set key) is left alone.
  void ReopenAllWithRestore();
  // Called just before the connection is dropped on purpose (a dead link is
  // made anew): dropping it closes every dataset, and the reopening has to
  // know which ones were open.
  void MarkOpenDatasets();

  bool Registered(db::Dataset* ds) const;
  // The remembered key of a dataset (empty when unknown).
  std::string KeyFieldOf(db::Dataset* ds);
  db::Value KeyValueOf(db::Dataset* ds);
  ui::TTimer* Timer() const { return timer_.get(); }
  int ScanIntervalMS() const { return scan_ms_; }

  // Identifier normalisation: blanks trimmed, one pair of enclosing quotes
  // dropped, upper case.
  static std::string Normaliza(std::string_view id);
  // The key field the tracker would choose by scoring the current row's
  // fields ("" when none scores above zero).
  static std::string ChavePorPontos(const db::Dataset& ds);

  // Tests: puts every handler back and forgets everything.
  static void ResetForTests();

 private:
  TDBSessionTracker();
  ~TDBSessionTracker();
  void Register(db::Dataset* ds);
  void Remember(db::Dataset* ds, TSessionInfo& info);
  std::string GuessKey(db::Dataset* ds);
  std::string PrimaryKeyOf(const std::string& table);

  db::Connection* conn_ = nullptr;
  std::recursive_mutex lock_;
  std::map<db::Dataset*, std::unique_ptr<TSessionInfo>> registry_;
  std::map<std::string, std::string> pk_cache_;
  std::unique_ptr<ui::TTimer> timer_;
  int scan_ms_ = 15000;
  int free_notice_ = 0;
};

}  // namespace quinvo::core
