#pragma once
// Writer of delimited text lines: one formatter per field kind, a line buffer
// and batched appends to the output file (CP1252, CR LF after every line).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/base/exception.h"

namespace quinvo::sped {

class EFiscTXTClassErro : public Exception {
 public:
  using Exception::Exception;
};

using TErrorEvent = std::function<void(const std::string& MsnError)>;

// The Null of a loosely typed value: absent like an unassigned one, but it
// cannot be read as a number.
struct TSpedNull {
  bool operator==(const TSpedNull&) const = default;
};
inline constexpr TSpedNull SpedNull{};

// A loosely typed value: monostate is unassigned (Empty); TSpedNull is Null.
// Both are written as an empty field.
using TSpedVariant = std::variant<std::monostate, double, int64_t, std::string, TSpedNull>;

// The value read as a number: unassigned reads 0, a number held as text is
// converted; Null or other text fail with the conversion error.
double SpedVariantAsNumber(const TSpedVariant& Value);
// Message formatting with "%s" place-holders filled in order.
std::string FormatMsg(std::string_view msg, std::initializer_list<std::string> args);


class TFiscTXTClass {
 public:
  virtual ~TFiscTXTClass() = default;

  const std::string& NomeArquivo() const { return nome_arquivo_; }
  void SetNomeArquivo(const std::string& v) { if (v != nome_arquivo_) nome_arquivo_ = v; }
  int LinhasBuffer() const { return linhas_buffer_; }
  void SetLinhasBuffer(int v) { linhas_buffer_ = v < 0 ? 0 : v; }

  std::string Delimitador;
  bool ReplaceDelimitador = false;
  bool TrimString = false;
  std::string CurMascara;
  TErrorEvent OnError;
  std::vector<std::string> Conteudo;  // the line buffer

  // Text field, left padded with Caracter to Size or cut to Size.
  std::string LFill(std::string_view Value, int Size = 0, bool Nulo = false, char Caracter = '0') const;
  std::string LFill(const char* Value, int Size = 0, bool Nulo = false, char Caracter = '0') const {
    return LFill(std::string_view(Value), Size, Nulo, Caracter);
  }
  std::string LFill(const std::string& Value, int Size = 0, bool Nulo = false, char Caracter = '0') const {
    return LFill(std::string_view(Value), Size, Nulo, Caracter);
  }
  std::string LFill(int64_t Value, int Size = 0, bool Nulo = false, char Caracter = '0') const;
  std::string LFill(int Value, int Size = 0, bool Nulo = false, char Caracter = '0') const {
    return LFill(static_cast<int64_t>(Value), Size, Nulo, Caracter);
  }
  // Number field: by the mask (Mascara, else CurMascara) or, with an empty
  // mask or "#", as an implied-decimal digit string.
  std::string LFill(double Value, int Size, int Decimal, bool Nulo = false, char Caracter = '0',
                    std::string_view Mascara = {}) const;
  // Date field by a mask of d, m and y runs ("ddmmyyyy", "mmyyyy").
  std::string LFill(const Date& Value, std::string_view Mask = "ddmmyyyy", bool Nulo = false) const;
  std::string RFill(std::string_view Value, int Size = 0, char Caracter = ' ') const;
  std::string DFill(double Value, int Decimal, bool Nulo = false) const;
  std::string VDFill(const TSpedVariant& Value, int Decimal = 2) const;
  std::string VLFill(const TSpedVariant& Value, int Size = 0, int Decimal = 2, char Caracter = '0',
                     std::string_view Mascara = {}) const;

  // Appends a line (closed by the delimiter when asked); -1 for an empty line.
  int Add(std::string AString, bool AddDelimiter = true);
  void WriteBuffer();
  void SaveToFile() { WriteBuffer(); }
  void LoadFromFile();
  void Reset();
  void Check(bool Condicao, const std::string& Msg) const;
  // The message formatted with the values ("%s" place-holders), then the
  // plain check.
  void Check(bool Condicao, std::string_view Msg, std::initializer_list<std::string> Fmt) const {
    Check(Condicao, FormatMsg(Msg, Fmt));
  }
  // The same with the message made only when the condition fails (checks
  // met at every document of a large file).
  template <class MakeMsg>
    requires std::is_invocable_r_v<std::string, MakeMsg>
  void Check(bool Condicao, MakeMsg&& make) const {
    if (!Condicao) Check(false, make());
  }

 private:
  std::string nome_arquivo_;
  int linhas_buffer_ = 0;
};

// The text of a number by a numeric mask ("#0.00", "0.0000", "#,##0.00"),
// decimal comma and thousands dot.
std::string FormatByMask(double value, std::string_view mask);
// Trims blanks and control characters at both ends.
std::string TrimText(std::string_view s);

}  // namespace quinvo::sped
