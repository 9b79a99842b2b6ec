#pragma once
// Lenient reads of the current record: a column the query lacks, or a null,
// reads as empty text, zero or no date. Text loses its trailing blanks.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace quinvo::db {

inline std::string TextOf(const Dataset& q, std::string_view campo) {
  const Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}

inline int IntOf(const Dataset& q, std::string_view campo) {
  const Field* f = q.FindField(campo);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline double FloatOf(const Dataset& q, std::string_view campo) {
  const Field* f = q.FindField(campo);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

inline std::optional<Date> DateOf(const Dataset& q, std::string_view campo) {
  const Field* f = q.FindField(campo);
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDate();
}

// A value read from a row: a null reads as empty text.
inline std::string TextOf(const Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

}  // namespace quinvo::db
