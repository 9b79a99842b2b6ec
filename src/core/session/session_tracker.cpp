/*
 * Keeps a registry from each dataset to the key of its current row and uses it to restore the rows
 * after a reconnection. Scan finds new datasets and Register wraps their events, so that these end
 * in Remember, which picks a key field and then stores its value. MarkOpenDatasets is called
 * before the link is dropped and ReopenAllWithRestore once it is back. One lock guards the
 * registry in the scan, the marking, the reopening and the free notification.
 */
#include "core/session/session_tracker.h"

#include "platform/base/text.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

namespace quinvo::core {

namespace {

TDBSessionTracker* g_tracker = nullptr;

constexpr const char* kSqlChavePrimaria =
    "SELECT sg.RDB$FIELD_NAME, sg.RDB$FIELD_POSITION FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS sg "
    "ON sg.RDB$INDEX_NAME = rc.RDB$INDEX_NAME WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'   AND "
    "rc.RDB$RELATION_NAME = :TAB ORDER BY sg.RDB$FIELD_POSITION";

// Scores how well a field would serve as key: the type gives the base, parts of the name add to
// it, and 0 rules it out. An integer CODCLIENTE gets 30 + 15 = 45, and a string CIDADE also gets
// 20 + 25 = 45, since its name contains ID.
int Pontos(const db::Field& f) {
  using db::FieldType;
  const FieldType t = f.DataType();
  if (f.IsNull() || db::IsBlobType(t)) return 0;
  const bool texto = t == FieldType::String || t == FieldType::FixedChar;
  if (texto && f.FieldName().size() > 40) return 0;
  int p = 0;
  if (db::IsIntegerType(t)) p = 30;
  else if (texto) p = 20;
  else if (t == FieldType::Date || t == FieldType::DateTime) p = 10;
  else return 0;
  const std::string nome = text::UpperAscii(f.FieldName());
  if (nome.find("IDPK") != std::string::npos) p += 40;
  else if (nome.find("ID") != std::string::npos) p += 25;
  if (nome.find("COD") != std::string::npos) p += 15;
  if (nome.find("NUM") != std::string::npos) p += 8;
  return p;
}

std::string TabelaDe(db::Dataset* ds) {
  if (auto* t = dynamic_cast<db::Table*>(ds)) return TDBSessionTracker::Normaliza(t->TableName());
  if (ds->FieldCount() == 0) return {};
  const std::string origem = TDBSessionTracker::Normaliza(ds->Fields(0)->Origin());
  size_t p = origem.find('.');
  if (origem.empty() || p == std::string::npos) return {};
  return text::Trim(origem.substr(0, p));
}

}  // namespace

std::string TDBSessionTracker::Normaliza(std::string_view id) {
  std::string s = text::Trim(id);
  // The length test keeps a lone quote from being taken for a pair. The trim after it removes
  // blanks that stood inside the quotes, so " nome " with its quotes becomes NOME.
  if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
    s = s.substr(1, s.size() - 2);
  return text::UpperAscii(text::Trim(s));
}

std::string TDBSessionTracker::ChavePorPontos(const db::Dataset& ds) {
  int melhor = 0;
  std::string nome;
  if (!ds.Active() || ds.IsEmpty()) return {};
  for (const auto& f : ds.FieldList()) {
    int p = Pontos(*f);
    // Strictly greater, so on a tie the earlier field stays, and a field scoring 0 is never
    // chosen.
    if (p > melhor) {
      melhor = p;
      nome = f->FieldName();
    }
  }
  return nome;
}

TDBSessionTracker::TDBSessionTracker() {
  timer_ = std::make_unique<ui::TTimer>(nullptr);
  timer_->SetEnabled(false);
  timer_->SetInterval(scan_ms_);
  timer_->OnTimer = [this](TObject*) { Scan(); };
  // Called from the base destructor: the dataset is matched by address.
  free_notice_ = TComponent::AddFreeNotification([this](TComponent* c) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    for (auto it = registry_.begin(); it != registry_.end(); ++it)
      if (static_cast<TComponent*>(it->first) == c) {
        registry_.erase(it);
        break;
      }
  });
}

TDBSessionTracker::~TDBSessionTracker() {
  TComponent::RemoveFreeNotification(free_notice_);
  timer_->SetEnabled(false);
  // The wrapped handlers capture this object and its records, so they must be off the datasets
  // before the registry goes.
  for (auto& [ds, info] : registry_) {
    ds->AfterOpen = info->Handlers.AfterOpen;
    ds->AfterScroll = info->Handlers.AfterScroll;
    ds->AfterInsert = info->Handlers.AfterInsert;
    ds->AfterPost = info->Handlers.AfterPost;
  }
}

TDBSessionTracker* TDBSessionTracker::Init(db::Connection* conn) {
  if (!g_tracker) g_tracker = new TDBSessionTracker();
  g_tracker->conn_ = conn;
  return g_tracker;
}

TDBSessionTracker* TDBSessionTracker::Instance() { return g_tracker; }

void TDBSessionTracker::ResetForTests() {
  delete g_tracker;
  g_tracker = nullptr;
}

TDBSessionTracker* TDBSessionTracker::SetScanIntervalMS(int ms) {
  scan_ms_ = ms;
  timer_->SetInterval(ms);
  return this;
}

TDBSessionTracker* TDBSessionTracker::Start() {
  timer_->SetEnabled(true);
  return this;
}

TDBSessionTracker* TDBSessionTracker::Stop() {
  timer_->SetEnabled(false);
  return this;
}

void TDBSessionTracker::Scan() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (!conn_) return;
  for (db::TDataModule* dm : db::TDataModule::All())
    for (TComponent* c : dm->ComponentList()) {
      auto* ds = dynamic_cast<db::SqlDataset*>(c);
      // A dataset registered twice would have the tracker's own handlers saved as its earlier ones
      // and wrapped again.
      if (ds && ds->GetConnection() == conn_ && !registry_.count(ds)) Register(ds);
    }
}

void TDBSessionTracker::Register(db::Dataset* ds) {
  auto info = std::make_unique<TSessionInfo>();
  info->Handlers = {ds->AfterOpen, ds->AfterScroll, ds->AfterInsert, ds->AfterPost};
  const TDSHandlers h = info->Handlers;
  TSessionInfo* p = info.get();
  registry_[ds] = std::move(info);
  // The handlers hold their record: it lives as long as the dataset does.
  auto chain = [this, p](db::Dataset::Event anterior, bool aberto) {
    return [this, p, anterior, aberto](db::Dataset* d) {
      if (anterior) anterior(d);
      if (aberto) p->KeyIndex = -1;  // a new field list
      Remember(d, *p);
    };
  };
  ds->AfterOpen = chain(h.AfterOpen, true);
  ds->AfterScroll = chain(h.AfterScroll, false);
  ds->AfterInsert = chain(h.AfterInsert, false);
  ds->AfterPost = chain(h.AfterPost, false);
}

void TDBSessionTracker::MarkOpenDatasets() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  for (auto& [ds, info] : registry_) {
    const db::DataSetState st = ds->State();
    info->WasOpen = ds->Active() && st != db::DataSetState::Edit && st != db::DataSetState::Insert &&
                    st != db::DataSetState::SetKey;
  }
}

bool TDBSessionTracker::Registered(db::Dataset* ds) const { return registry_.count(ds) > 0; }

std::string TDBSessionTracker::KeyFieldOf(db::Dataset* ds) {
  auto it = registry_.find(ds);
  if (it == registry_.end()) return {};
  return it->second->KeyField;
}

db::Value TDBSessionTracker::KeyValueOf(db::Dataset* ds) {
  auto it = registry_.find(ds);
  if (it == registry_.end()) return {};
  return it->second->KeyValue;
}

// Runs after each tracked event. A closed or empty dataset leaves the last key as it was. The
// field's index is cached so that scrolling does not look the field up by name for each row.
void TDBSessionTracker::Remember(db::Dataset* ds, TSessionInfo& info) {
  if (!ds->Active() || ds->IsEmpty()) return;
  if (info.KeyField.empty()) {
    info.KeyField = GuessKey(ds);
    info.KeyIndex = -1;
    if (info.KeyField.empty()) return;
  }
  if (info.KeyIndex < 0 || info.KeyIndex >= ds->FieldCount()) {
    db::Field* f = ds->FindField(info.KeyField);
    if (!f) {
      info.KeyField.clear();
      info.KeyValue = db::Value();
      return;
    }
    info.KeyIndex = f->Index();
  }
  try {
    info.KeyValue = ds->Fields(info.KeyIndex)->AsVariant();
  } catch (...) {
    info.KeyField.clear();
    info.KeyIndex = -1;
    info.KeyValue = db::Value();
  }
}

// Answers from the cache when it can, including the empty answer for a table without a primary
// key. Of a key with several columns the first one is taken, as the query orders by position.
std::string TDBSessionTracker::PrimaryKeyOf(const std::string& table) {
  auto it = pk_cache_.find(table);
  if (it != pk_cache_.end()) return it->second;
  std::string pk;
  try {
    // Made without an owner, so no data module lists it and Scan does not register it.
    db::Query q(nullptr);
    q.SetConnection(conn_);
    q.SQL.SetText(kSqlChavePrimaria);
    q.ParamByName("TAB")->SetAsString(table);
    q.Open();
    if (!q.IsEmpty()) pk = Normaliza(q.Fields(0)->AsString());
    q.Close();
  } catch (...) {
    pk.clear();
  }
  pk_cache_[table] = pk;
  return pk;
}

// Tries the table's primary key first, by field name and then by the column in the origin: for
// CODCLIENTE selected as CODIGO the name differs but the origin matches, and the alias is
// returned. Scoring the fields of the current row is the last resort.
std::string TDBSessionTracker::GuessKey(db::Dataset* ds) {
  std::string guess;
  const std::string tabela = TabelaDe(ds);
  if (!tabela.empty() && conn_) {
    const std::string pk = PrimaryKeyOf(tabela);
    if (!pk.empty()) {
      for (const auto& f : ds->FieldList())
        if (Normaliza(f->FieldName()) == pk) {
          guess = f->FieldName();
          break;
        }
      if (guess.empty())
        for (const auto& f : ds->FieldList()) {
          std::string o = Normaliza(f->Origin());
          size_t p = o.find('.');
          if ((p == std::string::npos ? o : o.substr(p + 1)) == pk) {
            guess = f->FieldName();
            break;
          }
        }
    }
  }
  if (guess.empty() || !ds->FindField(guess)) guess = ChavePorPontos(*ds);
  return guess;
}

void TDBSessionTracker::ReopenAllWithRestore() {
  // The mutex is recursive because events run by Close and Open may scan or free datasets on this
  // same thread, which takes the lock again.
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (!conn_) return;
  // A copy: reopening runs the datasets' events, which may touch the map.
  std::vector<db::Dataset*> lista;
  for (auto& [ds, info] : registry_) lista.push_back(ds);
  for (db::Dataset* ds : lista) {
    // Looked up again because an earlier reopening may have freed this dataset; the pointer is
    // used only once it is found.
    auto it = registry_.find(ds);
    if (it == registry_.end() || !dynamic_cast<db::SqlDataset*>(ds)) continue;
    const bool estava_aberto = it->second->WasOpen;
    it->second->WasOpen = false;
    if (!ds->Active() && !estava_aberto) continue;
    const db::DataSetState st = ds->State();
    if (st == db::DataSetState::Edit || st == db::DataSetState::Insert || st == db::DataSetState::SetKey) continue;
    // Copied before the reopening: Open fires the wrapped AfterOpen, which overwrites the record
    // with the key of the row it lands on.
    const std::string campo = it->second->KeyField;
    const db::Value valor = it->second->KeyValue;
    ds->DisableControls();
    // Failures are caught here, so one dataset that cannot be opened does not stop the rest, and
    // EnableControls below is still reached.
    try {
      if (ds->Active()) ds->Close();
      ds->Open();
      if (!campo.empty()) {
        try {
          ds->Locate(campo, valor);
        } catch (...) {
        }
      }
    } catch (...) {
    }
    ds->EnableControls();
  }
}

}  // namespace quinvo::core
