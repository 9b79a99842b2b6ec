/*
 * Keeps the ownership tree consistent: a parent's list and the child's owner pointer change
 * together, in Insert and Remove only. Names are checked before any link changes, so a refused
 * name leaves the tree as it was. Free notices live in one registry for the process, guarded by a
 * mutex.
 */
#include "platform/base/component.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace quinvo {

namespace {
struct Notices {
  std::mutex mutex;
  std::map<int, TComponent::FreeNotice> items;
  int next = 1;
};
Notices& notices() {
  static Notices n;
  return n;
}
}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

TComponent::TComponent(TComponent* owner, std::string_view name) {
  if (!name.empty()) {
    // Must come before Insert: a constructor that throws runs no destructor, so the owner would
    // keep a dangling pointer.
    if (owner && owner->FindComponent(name))
      throw EComponentError("A component named " + std::string(name) + " already exists.");
    name_ = name;
  }
  if (owner) owner->Insert(this);
}

TComponent::~TComponent() {
  // Copied so that the notices run without the lock; one that adds or removes a notice would
  // otherwise lock the same mutex twice.
  std::vector<TComponent::FreeNotice> calls;
  {
    std::lock_guard lock(notices().mutex);
    for (auto& [id, fn] : notices().items) calls.push_back(fn);
  }
  for (auto& fn : calls) fn(this);
  while (!components_.empty()) {
    TComponent* last = components_.back();
    delete last;  // removes itself from components_
  }
  if (owner_) owner_->Remove(this);
}

void TComponent::SetName(std::string_view name) {
  // Covers a change of case only, such as edit1 to Edit1, where the search below would find this
  // component itself.
  if (SameText(name, name_)) {
    name_ = name;
    return;
  }
  if (!name.empty() && owner_ && owner_->FindComponent(name))
    throw EComponentError("A component named " + std::string(name) + " already exists.");
  name_ = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Unnamed siblings are allowed, so an empty name must not match one of them.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::SetOwner(TComponent* owner) {
  if (owner == owner_) return;
  if (owner && !name_.empty() && owner->FindComponent(name_))
    throw EComponentError("A component named " + name_ + " already exists.");
  if (owner_) owner_->Remove(this);
  if (owner) owner->Insert(this);
}

void TComponent::Insert(TComponent* child) {
  components_.push_back(child);
  child->owner_ = this;
}

void TComponent::Remove(TComponent* child) {
  // Erasing keeps the order of the rest, on which freeing last first depends.
  auto it = std::find(components_.begin(), components_.end(), child);
  if (it != components_.end()) components_.erase(it);
  child->owner_ = nullptr;
}

int TComponent::AddFreeNotification(FreeNotice notice) {
  std::lock_guard lock(notices().mutex);
  int id = notices().next++;
  notices().items[id] = std::move(notice);
  return id;
}

void TComponent::RemoveFreeNotification(int id) {
  std::lock_guard lock(notices().mutex);
  notices().items.erase(id);
}

}  // namespace quinvo
