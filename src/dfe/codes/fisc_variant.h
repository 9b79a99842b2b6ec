#pragma once
// Tagged value handed to the field writer and given back by the typed reader:
// empty, text, integer, 64-bit integer, floating number, date-time or Boolean.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "dfe/states/date_time.h"

namespace quinvo::dfe {

class TFiscVariant {
 public:
  enum TTipo : uint8_t { vtVazio, vtTexto, vtInteiro, vtInt64, vtDouble, vtDataHora, vtBoolean };

  TFiscVariant() = default;
  TFiscVariant(std::string v) : v_(std::move(v)) {}
  TFiscVariant(std::string_view v) : v_(std::string(v)) {}
  TFiscVariant(const char* v) : v_(std::string(v ? v : "")) {}
  TFiscVariant(int v) : v_(static_cast<int32_t>(v)) {}
  TFiscVariant(unsigned v) : v_(static_cast<int64_t>(v)) {}
  TFiscVariant(long v) : v_(static_cast<int64_t>(v)) {}
  TFiscVariant(long long v) : v_(static_cast<int64_t>(v)) {}
  TFiscVariant(unsigned long v) : v_(static_cast<int64_t>(v)) {}
  TFiscVariant(unsigned long long v) : v_(static_cast<int64_t>(v)) {}
  TFiscVariant(double v) : v_(v) {}
  TFiscVariant(float v) : v_(static_cast<double>(v)) {}
  TFiscVariant(TDateTime v) : v_(v) {}
  TFiscVariant(bool v) : v_(v) {}

  TTipo Tipo() const { return static_cast<TTipo>(v_.index()); }
  bool Vazio() const { return v_.index() == 0; }

  // Conversions: numbers as the writers need them; a text is read with the
  // decimal point ("1234.5").
  std::string AsString() const;   // integers in decimal, doubles shortest form, true/false
  // The text held, or nullptr when the value is of another kind.
  const std::string* Texto() const { return std::get_if<std::string>(&v_); }
  int32_t AsInteger() const;      // throws EConvertError for a text that is no integer
  int64_t AsInt64() const;
  double AsDouble() const;        // throws EConvertError for a text that is no number
  // A date-time as it is; a number as days from 30/12/1899 (time as the
  // fraction); the empty value is that zero date; a text throws EConvertError.
  TDateTime AsDateTime() const;
  bool AsBoolean() const;         // throws EConvertError for a text other than true/false

  bool operator==(const TFiscVariant& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, std::string, int32_t, int64_t, double, TDateTime, bool> v_;
};

}  // namespace quinvo::dfe
