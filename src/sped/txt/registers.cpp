/*
 * Parses the short format strings of a register's rows into a table, then prints lines from that
 * table. ParseRows does the parsing, so a malformed format raises an exception before any line is
 * built from it. BuildLine walks the table and the values side by side, asks Gated whether a field
 * belongs in the line for the context's dates and version, and leaves the filling to the writer
 * passed in. Position is the only link between the two: values[i] belongs to fields[i].
 */
#include "sped/txt/registers.h"

#include <cstdlib>

#include "platform/base/convert.h"

namespace quinvo::sped {

namespace {

[[noreturn]] void Bad(const char* codigo, const std::string& what) {
  throw Exception(std::string("Formato de campo inválido no registro ") + codigo + ": " + what);
}

// An empty text counts as 0, so a bare "t" is a valid format with size 0. Signs are refused like
// any other character that is not a digit.
int Number(std::string_view s, const char* codigo) {
  if (s.empty()) return 0;
  for (char c : s)
    if (c < '0' || c > '9') Bad(codigo, std::string(s));
  return std::atoi(std::string(s).c_str());
}

// Lower bounds are inclusive and upper bounds exclusive, so "ver<13" on one row and "ver>=13" on
// another never both apply. Each call sets one bound; a row with several gates collects them in
// the same field, and a repeated gate replaces the earlier one.
void ParseGate(ParsedField& f, std::string_view g, const char* codigo) {
  auto date = [&](std::string_view t) {
    auto d = convert::TryParseIsoDate(t);
    if (!d) Bad(codigo, std::string(g));
    return *d;
  };
  if (g.starts_with("ini>=")) f.ini_from = date(g.substr(5));
  else if (g.starts_with("ini<")) f.ini_before = date(g.substr(4));
  else if (g.starts_with("fin>=")) f.fin_from = date(g.substr(5));
  else if (g.starts_with("fin<")) f.fin_before = date(g.substr(4));
  else if (g.starts_with("ver>=")) f.ver_from = Number(g.substr(5), codigo);
  else if (g.starts_with("ver<")) f.ver_before = Number(g.substr(4), codigo);
  else if (g == "off") f.ver_before = 0;  // a member this layout does not write
  else Bad(codigo, std::string(g));
}

double AsDouble(const FieldValue& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  return 0;
}

// A double loses its fraction toward zero, so 2.9 gives 2; an empty value, a text or a date gives
// 0.
int64_t AsInteger(const FieldValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  return 0;
}

}  // namespace

// All the bounds that are set must hold. An invalid date or a negative version means "not set",
// which lets "off" work through ver_before = 0: each version from 0 up fails that test.
bool ParsedField::Gated(const LineContext& ctx) const {
  if (ini_from.Valid() && ctx.DT_INI < ini_from) return false;
  if (ini_before.Valid() && !(ctx.DT_INI < ini_before)) return false;
  if (fin_from.Valid() && ctx.DT_FIN < fin_from) return false;
  if (fin_before.Valid() && !(ctx.DT_FIN < fin_before)) return false;
  if (ver_from >= 0 && ctx.CodVer < ver_from) return false;
  if (ver_before >= 0 && ctx.CodVer >= ver_before) return false;
  return true;
}

size_t RowTable::Index(std::string_view name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return i;
  throw Exception("Campo " + std::string(name) + " não existe no registro " + codigo);
}

// Each format is a spec, then gates separated by spaces. "v2/15? ver<13" becomes kind Value with 2
// decimals, size 15, nulo set and ver_before 13.
RowTable ParseRows(const char* codigo, std::initializer_list<FieldRow> rows, ConversionLookup lookup) {
  RowTable t;
  t.codigo = codigo;
  for (const auto& row : rows) {
    ParsedField f;
    f.name = row.name;
    std::string_view fmt = row.format;
    std::string_view spec = fmt.substr(0, fmt.find(' '));
    // p rests on the space before a gate and q on the next one. Two spaces in a row give an empty
    // gate, which is skipped.
    for (size_t p = spec.size(); p < fmt.size();) {
      size_t q = fmt.find(' ', p + 1);
      std::string_view g = fmt.substr(p + 1, q == std::string_view::npos ? std::string_view::npos : q - p - 1);
      if (!g.empty()) ParseGate(f, g, codigo);
      p = q == std::string_view::npos ? fmt.size() : q;
    }
    // The conversion is resolved now and a failed lookup is refused, so BuildLine can call it
    // without a test. This branch comes before the suffix loop, so "?" and "~" stay part of the
    // name looked up.
    if (spec.starts_with("c:")) {
      f.kind = FieldKind::Code;
      f.conversion = lookup ? lookup(spec.substr(2)) : nullptr;
      if (!f.conversion) Bad(codigo, std::string(spec));
      t.fields.push_back(std::move(f));
      continue;
    }
    // The marks may come in either order, and must go before the sizes are read because Number
    // accepts digits only.
    while (!spec.empty() && (spec.back() == '?' || spec.back() == '~')) {
      (spec.back() == '?' ? f.nulo : f.variant) = true;
      spec.remove_suffix(1);
    }
    if (spec.empty()) Bad(codigo, row.format);
    char k = spec[0];
    std::string_view rest = spec.substr(1);
    switch (k) {
      case 't': f.kind = FieldKind::Text; f.size = Number(rest, codigo); break;
      case 'n': f.kind = FieldKind::Integer; f.size = Number(rest, codigo); break;
      case 'f':
        f.kind = FieldKind::Fixed;
        // The table is parsed without a context, so -1 defers the choice to BuildLine, which knows
        // the version.
        f.decimals = rest == "Q" ? -1 : Number(rest, codigo);  // fQ: 3 decimals up to version 012, then 6
        break;
      case 'd':
        f.kind = FieldKind::DateField;
        f.mask = rest.starts_with(":") ? std::string(rest.substr(1)) : "ddmmyyyy";
        break;
      case 'v':
        f.kind = FieldKind::Value;
        // A mask replaces the numbers: after "v:" size and decimals keep their defaults.
        if (rest.starts_with(":")) {
          f.mask = std::string(rest.substr(1));
        } else {
          size_t slash = rest.find('/');
          f.decimals = Number(rest.substr(0, slash), codigo);
          if (slash != std::string_view::npos) f.size = Number(rest.substr(slash + 1), codigo);
        }
        break;
      default: Bad(codigo, row.format);
    }
    t.fields.push_back(std::move(f));
  }
  return t;
}

std::string BuildLine(const TFiscTXTClass& w, const RowTable& rows, const std::vector<FieldValue>& values,
                      const LineContext& ctx) {
  // Gated fields count too: the caller supplies a value even for a field this context leaves out,
  // otherwise the positions would shift.
  if (values.size() != rows.fields.size())
    throw Exception("Registro " + rows.codigo + ": os valores não correspondem aos campos");
  std::string line;
  line.reserve(160);
  line += w.LFill(std::string_view(rows.codigo));
  for (size_t i = 0; i < rows.fields.size(); ++i) {
    const ParsedField& f = rows.fields[i];
    // A field left out adds not even a delimiter, unlike an empty one, so the fields after it move
    // one place to the left.
    if (!f.Gated(ctx)) continue;
    const FieldValue& v = values[i];
    switch (f.kind) {
      case FieldKind::Text:
        if (auto* s = std::get_if<std::string>(&v)) line += w.LFill(std::string_view(*s), f.size, f.nulo, '0');
        else if (std::holds_alternative<std::monostate>(v)) line += w.Delimitador;
        else line += w.LFill(AsInteger(v), f.size, f.nulo, '0');
        break;
      case FieldKind::Integer:
        // Unlike a Text field, an empty value here goes through AsInteger and reaches LFill as 0,
        // with nulo passed along.
        if (auto* s = std::get_if<std::string>(&v)) line += w.LFill(std::string_view(*s), f.size, f.nulo, '0');
        else line += w.LFill(AsInteger(v), f.size, f.nulo, '0');
        break;
      case FieldKind::Value:
        if (f.variant) {
          // With no value, tv stays as constructed, so VLFill is not handed a 0 that was never
          // given.
          TSpedVariant tv;
          if (auto* s = std::get_if<std::string>(&v)) tv = *s;
          else if (!std::holds_alternative<std::monostate>(v)) tv = AsDouble(v);
          line += w.VLFill(tv, f.size, f.decimals, '0', f.mask);
        } else if (std::holds_alternative<std::monostate>(v)) {
          line += w.Delimitador;  // a Null amount is an empty field
        } else if (auto* s = std::get_if<std::string>(&v)) {
          line += w.LFill(std::string_view(*s));  // formatted by the writer's own rule
        } else {
          line += w.LFill(AsDouble(v), f.size, f.decimals, f.nulo, '0', f.mask);
        }
        break;
      case FieldKind::Fixed:
        if (f.variant) {
          TSpedVariant tv;
          if (auto* s = std::get_if<std::string>(&v)) tv = *s;
          else if (!std::holds_alternative<std::monostate>(v)) tv = AsDouble(v);
          line += w.VDFill(tv, f.decimals >= 0 ? f.decimals : (ctx.CodVer >= 12 ? 6 : 3));
        } else if (std::holds_alternative<std::monostate>(v)) line += w.Delimitador;
        else line += w.DFill(AsDouble(v), f.decimals >= 0 ? f.decimals : (ctx.CodVer >= 12 ? 6 : 3), f.nulo);
        break;
      case FieldKind::DateField: {
        const Date* d = std::get_if<Date>(&v);
        // Anything but a date is passed as a default Date, together with the mask and nulo.
        line += w.LFill(d ? *d : Date{}, f.mask, f.nulo);
        break;
      }
      case FieldKind::Code:
        // A text is taken as the finished code and skips the conversion; other values are
        // converted as integers, with the context at hand.
        if (auto* s = std::get_if<std::string>(&v)) line += w.LFill(std::string_view(*s));
        else line += w.LFill(std::string_view(f.conversion(AsInteger(v), ctx)));
        break;
    }
  }
  return line;
}

}  // namespace quinvo::sped
