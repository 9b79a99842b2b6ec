#pragma once
// What template layouts read: named tables of rows (field -> text, or null)
// with their fields in order of definition and a size each, and a registry
// that maps the known template file names to built-in layouts. A template is
// data for a built-in layout: no template code is ever run.
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/text.h"

namespace quinvo::report {

namespace detail {
inline std::string UpperAsciiCopy(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}
// The first n characters of a UTF-8 text.
inline std::string FirstChars(const std::string& s, size_t n) { return std::string(text::FirstChars(s, n)); }
}  // namespace detail

struct TableField {
  std::string name;
  size_t size = 0;  // characters; 0: no limit (numbers, blobs, long texts)
  bool visible = true;  // seen by the template
};

class NamedTable {
 public:
  NamedTable() = default;
  NamedTable(std::string name, std::vector<TableField> fields) : name_(std::move(name)), fields_(std::move(fields)) {}

  const std::string& Name() const { return name_; }
  const std::vector<TableField>& Fields() const { return fields_; }
  void Define(std::vector<TableField> fields) {
    fields_ = std::move(fields);
    rows_.clear();
  }
  void Clear() { rows_.clear(); }
  size_t RowCount() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  // A new row, every field null; it becomes the current row.
  void Append() { rows_.emplace_back(fields_.size()); }
  // The current row's field (matched without regard to case), cut to its size.
  void Set(const std::string& field, const std::string& value) {
    if (rows_.empty()) throw std::logic_error("Tabela " + name_ + " sem registro");
    const size_t i = Index(field);
    const size_t n = fields_[i].size;
    rows_.back()[i] = n && text::Utf8Length(value) > n ? detail::FirstChars(value, n) : value;
  }
  void SetNumber(const std::string& field, double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    Set(field, buf);
  }
  bool Has(const std::string& field) const { return Find(field) < fields_.size(); }
  size_t SizeOf(const std::string& field) const { return fields_[Index(field)].size; }
  bool IsNull(const std::string& field, size_t row = 0) const {
    return row >= rows_.size() || !rows_[row][Index(field)].has_value();
  }
  // The text of a field; empty for a null field or a missing row.
  std::string Get(const std::string& field, size_t row = 0) const {
    if (row >= rows_.size()) return {};
    return rows_[row][Index(field)].value_or(std::string());
  }
  double Number(const std::string& field, size_t row = 0) const {
    const std::string s = Get(field, row);
    return s.empty() ? 0 : std::stod(s);
  }

 private:
  size_t Find(const std::string& field) const {
    const std::string u = detail::UpperAsciiCopy(field);
    for (size_t i = 0; i < fields_.size(); ++i)
      if (detail::UpperAsciiCopy(fields_[i].name) == u) return i;
    return fields_.size();
  }
  size_t Index(const std::string& field) const {
    const size_t i = Find(field);
    if (i == fields_.size()) throw std::out_of_range("Campo " + field + " inexistente na tabela " + name_);
    return i;
  }
  std::string name_;
  std::vector<TableField> fields_;
  std::vector<std::vector<std::optional<std::string>>> rows_;
};

// The tables a template reads, by name.
class NamedTables {
 public:
  NamedTable& Add(const std::string& name, std::vector<TableField> fields) {
    return tables_[name] = NamedTable(name, std::move(fields));
  }
  NamedTable& operator[](const std::string& name) { return tables_.at(name); }
  const NamedTable& operator[](const std::string& name) const { return tables_.at(name); }
  bool Has(const std::string& name) const { return tables_.count(name) > 0; }
  const std::map<std::string, NamedTable>& All() const { return tables_; }

 private:
  std::map<std::string, NamedTable> tables_;
};

// The objects of a loaded template the program reaches by name: whether each
// prints and the text it carries. They start as the layout designs them and
// keep what the print sets until the template is loaded again.
struct TemplateObject {
  bool visible = true;
  std::string text;
  bool textSet = false;
};

class TemplateObjects {
 public:
  TemplateObjects() = default;
  explicit TemplateObjects(const std::vector<std::string>& names) {
    for (const auto& n : names) objects_[n];
  }
  bool Has(const std::string& name) const { return objects_.count(name) > 0; }
  // Nothing when the template lacks the object.
  void SetVisible(const std::string& name, bool v) {
    if (auto it = objects_.find(name); it != objects_.end()) it->second.visible = v;
  }
  void SetText(const std::string& name, const std::string& t) {
    if (auto it = objects_.find(name); it != objects_.end()) {
      it->second.text = t;
      it->second.textSet = true;
    }
  }
  bool Visible(const std::string& name) const {
    auto it = objects_.find(name);
    return it != objects_.end() && it->second.visible;
  }
  std::string Text(const std::string& name, const std::string& designed = {}) const {
    auto it = objects_.find(name);
    return it != objects_.end() && it->second.textSet ? it->second.text : designed;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> r;
    for (const auto& [n, o] : objects_) r.push_back(n);
    return r;
  }

 private:
  std::map<std::string, TemplateObject> objects_;
};

// Known template file names (the name part, without regard to case; "\" and
// "/" both separate folders) and the built-in layout each stands for.
template <class Layout>
class TemplateRegistry {
 public:
  void Register(const std::string& fileName, Layout layout) {
    layouts_[detail::UpperAsciiCopy(fileName)] = std::move(layout);
  }
  static std::string NamePart(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
  }
  const Layout* Find(const std::string& path) const {
    auto it = layouts_.find(detail::UpperAsciiCopy(NamePart(path)));
    return it == layouts_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Layout> layouts_;
};

}  // namespace quinvo::report
