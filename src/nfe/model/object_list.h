#pragma once
// Building blocks of the document models: the fixed-point amount with four
// decimals and the owning list of group objects. Lists copy item by item, so
// a copied document never shares an item with its source.
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/states/date_time.h"

namespace quinvo::nfe {

// Amount, quantity or rate with exactly four decimal places.
class Currency {
 public:
  Currency() = default;
  Currency(double v) : raw_(Arredondar(v * 10000.0)) {}  // NOLINT: implicit by design
  operator double() const { return static_cast<double>(raw_) / 10000.0; }  // NOLINT
  int64_t Raw() const { return raw_; }
  static Currency FromRaw(int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }

 private:
  // std::llround's result, kept inline: a document read sets thousands of
  // amounts, most of them to zero. Below 2^52 the whole part and what is
  // left of it are exact doubles.
  static int64_t Arredondar(double x) {
    if (!(std::fabs(x) < 0x1p52)) return std::llround(x);
    const auto inteiro = static_cast<int64_t>(x);
    const double resto = x - static_cast<double>(inteiro);
    return inteiro + (resto >= 0.5 ? 1 : resto <= -0.5 ? -1 : 0);
  }
  int64_t raw_ = 0;
};

// Ordered list that owns its items.
template <class T>
class TFiscObjectList {
 public:
  TFiscObjectList() = default;
  TFiscObjectList(const TFiscObjectList& other) { CopyFrom(other); }
  TFiscObjectList& operator=(const TFiscObjectList& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  TFiscObjectList(TFiscObjectList&&) noexcept = default;
  TFiscObjectList& operator=(TFiscObjectList&&) noexcept = default;
  virtual ~TFiscObjectList() = default;

  // A new item with default values, appended.
  T& New() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  T& Add() { return New(); }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  T& Items(int index) { return *items_[Check(index)]; }
  const T& Items(int index) const { return *items_[Check(index)]; }
  T& operator[](int index) { return Items(index); }
  const T& operator[](int index) const { return Items(index); }

  // Replaces the item at index; the replaced item is freed.
  void SetItem(int index, std::unique_ptr<T> item) { items_[Check(index)] = std::move(item); }
  void Delete(int index) { items_.erase(items_.begin() + Check(index)); }

  // Empties the list, then appends a copy of each source item in order.
  void Assign(const TFiscObjectList& source) { *this = source; }

  class iterator {
   public:
    using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit iterator(Inner it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return it_ != o.it_; }
    bool operator==(const iterator& o) const { return it_ == o.it_; }

   private:
    Inner it_;
  };
  iterator begin() const { return iterator(items_.begin()); }
  iterator end() const { return iterator(items_.end()); }

 private:
  size_t Check(int index) const {
    if (index < 0 || index >= Count())
      throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<size_t>(index);
  }
  void CopyFrom(const TFiscObjectList& other) {
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(other.items_.size());
    for (const auto& item : other.items_) copy.push_back(std::make_unique<T>(*item));
    items_ = std::move(copy);
  }

  std::vector<std::unique_ptr<T>> items_;
};

// Date-times of the models (local wall clock); the default value is "no date".
using TDateTime = dfe::TDateTime;

}  // namespace quinvo::nfe
