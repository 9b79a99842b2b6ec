#pragma once
// Component tree: every form, control, data module and dataset is owned by a
// component, has a name unique among its siblings (case-insensitive, as the
// Parts' Pascal names are) and frees the components it owns, last first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo {

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner = nullptr, std::string_view name = {});
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  // Throws EComponentError "A component named X already exists." when a
  // sibling has the same name.
  void SetName(std::string_view name);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }
  const std::vector<TComponent*>& ComponentList() const { return components_; }

  // Direct child by name, case-insensitive; nullptr when absent.
  TComponent* FindComponent(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const { return dynamic_cast<T*>(FindComponent(name)); }

  // Creates a component owned by this one.
  template <class T, class... Args>
  T* New(Args&&... args) { return new T(this, std::forward<Args>(args)...); }

  // Moves ownership (nullptr: no owner, the caller deletes it).
  void SetOwner(TComponent* owner);

  // Process-wide notice of components being destroyed, so registries kept by
  // managers can drop them. Returns an id for RemoveFreeNotification.
  using FreeNotice = std::function<void(TComponent*)>;
  static int AddFreeNotification(FreeNotice notice);
  static void RemoveFreeNotification(int id);

  int Tag = 0;

 private:
  void Insert(TComponent* child);
  void Remove(TComponent* child);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
};

bool SameText(std::string_view a, std::string_view b);

}  // namespace quinvo
