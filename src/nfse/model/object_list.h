#pragma once
// Owning list of the NFS-e model and responses: New appends a default item,
// Items checks the index (std::out_of_range outside 0 .. Count - 1), Clear
// frees the items.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quinvo::nfse {

template <class T>
class TFiscObjectList {
 public:
  TFiscObjectList() = default;
  TFiscObjectList(const TFiscObjectList& o) { *this = o; }
  TFiscObjectList& operator=(const TFiscObjectList& o) {
    if (this == &o) return *this;
    std::vector<std::unique_ptr<T>> copia;
    for (const auto& i : o.items_) copia.push_back(std::make_unique<T>(*i));
    items_ = std::move(copia);
    return *this;
  }
  TFiscObjectList(TFiscObjectList&&) noexcept = default;
  TFiscObjectList& operator=(TFiscObjectList&&) noexcept = default;

  T& New() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  // The same as New: a new item appended and returned.
  T& Add() { return New(); }
  // An item made elsewhere appended (the list owns it from now on); its index.
  int Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  void Insert(int index, std::unique_ptr<T> item) {
    if (index < 0 || index > Count()) Fora(index);
    items_.insert(items_.begin() + index, std::move(item));
  }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }
  void Delete(int index) { items_.erase(items_.begin() + Check(index)); }
  T& Items(int index) { return *items_[Check(index)]; }
  const T& Items(int index) const { return *items_[Check(index)]; }
  // Replaces the item at index by the given one (the old one freed).
  void Items(int index, std::unique_ptr<T> item) { items_[Check(index)] = std::move(item); }
  T& operator[](int index) { return Items(index); }
  const T& operator[](int index) const { return Items(index); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<std::unique_ptr<T>>& Raw() { return items_; }

 private:
  [[noreturn]] static void Fora(int index) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  size_t Check(int index) const {
    if (index < 0 || index >= Count()) Fora(index);
    return static_cast<size_t>(index);
  }
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace quinvo::nfse
