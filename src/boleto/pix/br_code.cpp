/*
 * Builds and reads the text of a PIX BR Code, a run of items each written as a two-digit id, a
 * two-digit length and the value. Setters format and check a value, then store it in the top-level
 * list or in one of four nested lists; AsString folds the nested lists into items 26, 27, 62 and
 * 80, and ComputeCRC closes the text with item 63. SetAsString goes the other way but does not
 * compare the CRC, so a caller that needs this calls ValidateCRC next, before a setter changes the
 * items. Failures sent through TratarErro can be silenced by the ignore flag; those thrown
 * directly cannot.
 */
#include "boleto/pix/br_code.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr const char* kIdMaximo = "O ID máximo para EMV é 99";
constexpr const char* kTamanhoMaximo = "O tamanho máximo para conteúdo EMV é 99";
constexpr const char* kEmvInvalida = "String EMV inválida";
// Ends in a blank because the name of the field is appended to it.
constexpr const char* kCampoObrigatorio = "Campo obrigatório, não informado: ";

// The whole text must be one number: "0A" fails although it starts with a digit. A minus sign is
// accepted, so callers test the range themselves; a plus sign, a blank or an overflow fails.
bool LerInteiro(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Leading characters of the cleaned text, counted in characters, not bytes.
// Accented letters become plain ones and every other character that is not
// printable ASCII (nor BS, LF or CR) becomes one blank, those Windows-1252
// cannot hold included.
std::string Limpo(std::string_view value, size_t maximo) {
  // Trimming comes before the cleaning, so a blank that stands for a replaced last character stays
  // in the result.
  const std::string aparado = text::Trim(value);
  std::string limpo;
  for (size_t i = 0; i < aparado.size();) {
    const unsigned char c = static_cast<unsigned char>(aparado[i]);
    // The lead byte gives the length of the UTF-8 sequence. A stray continuation byte counts as
    // one, and a sequence cut off by the end of the text is shortened below, so the loop always
    // advances and stays inside the text.
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + n > aparado.size()) n = aparado.size() - i;
    const std::string_view caractere = std::string_view(aparado).substr(i, n);
    const std::string plano = dfe::texto::RetirarAcentos(caractere);
    // A "?" that comes back for a multi-byte character marks one without a plain form and turns
    // into a blank. A "?" typed in the text has n == 1 and is kept.
    limpo += n > 1 && plano == "?" ? std::string(" ") : plano;
    i += n;
  }
  // The cut comes last, so the limit counts the characters that are really stored.
  return std::string(text::FirstChars(limpo, maximo));
}

}  // namespace

// ---- TFiscTLV ----------------------------------------------------------------

void TFiscTLV::Clear() {
  fT = 0;
  fV.clear();
}

void TFiscTLV::Assign(const TFiscTLV& source) {
  fT = source.fT;
  fV = source.fV;
}

void TFiscTLV::SetV(std::string_view value) { fV = std::string(text::FirstChars(value, 99)); }

// Tag 5 with value "***" gives "0503***". %02u is a minimum width: a tag of 100 or more takes
// three digits, for which the buffer has room.
std::string TFiscTLV::AsString() const {
  char head[8];
  std::snprintf(head, sizeof head, "%02u%02u", static_cast<unsigned>(fT), static_cast<unsigned>(L()));
  return head + fV;
}

// Clears first, so a refused text leaves tag 0 and an empty value, not the previous content.
void TFiscTLV::SetAsString(std::string_view value) {
  Clear();
  int t = 0;
  int l = 0;
  // The tag in characters 1-2, the length in 3-4 (either may be cut short
  // by the end of the text), the value from character 5 on.
  const std::string_view v = value.size() > 4 ? value.substr(4) : std::string_view();
  // The length must match the value exactly: "0005abc" announces 5 characters, brings 3 and is
  // refused. A negative length becomes a huge size_t and can never match.
  if (!LerInteiro(value.substr(0, 2), t) || !LerInteiro(value.size() > 2 ? value.substr(2, 2) : std::string_view(), l) ||
      t < 0 || text::Utf8Length(v) != static_cast<size_t>(l))
    throw EFiscPixException("String TLV inválida");
  fT = static_cast<uint8_t>(t);
  fV = std::string(v);
}

// ---- TFiscEMVList ------------------------------------------------------------

std::string TFiscEMVList::GetValueID(int AId) const {
  if (AId >= 100 || AId < 0) throw EFiscPixException(kIdMaximo);
  auto it = fItens.find(AId);
  return it == fItens.end() ? std::string() : it->second;
}

// Keeps two rules the rest relies on: ids run from 0 to 99, and no stored value is empty or longer
// than 99 characters. Storing an empty value removes the item, so Count and GetValueID treat "set
// to nothing" and "never set" alike.
void TFiscEMVList::SetValueID(int AId, std::string_view AValue) {
  if (AId >= 100 || AId < 0) throw EFiscPixException(kIdMaximo);
  if (text::Utf8Length(AValue) >= 100) throw EFiscPixException(kTamanhoMaximo);
  if (AValue.empty())
    fItens.erase(AId);
  else
    fItens[AId] = std::string(AValue);
}

// Writes the items in ascending id order with their values trimmed. A value of blanks alone can be
// stored but is left out here, since a length of 00 is refused by the reader.
std::string TFiscEMVList::AsString() {
  std::string out;
  TFiscTLV tlv;
  for (const auto& [id, value] : fItens) {
    const std::string v = text::Trim(value);
    if (v.empty()) continue;
    tlv.SetT(static_cast<uint8_t>(id));
    tlv.SetV(v);
    out += tlv.AsString();
  }
  return out;
}

// Replaces the whole content. If an id is repeated, the last value wins; on an error the items
// read up to that point stay in the list.
void TFiscEMVList::SetAsString(std::string_view value) {
  // Clear is virtual: on a TFiscBRCode it also empties the nested lists and puts the defaults
  // back, so an item absent from the text reads as its default.
  Clear();
  if (text::Utf8Length(value) > kTamanhoMaximoBRCode) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "String EMV excede %zu caracteres", kTamanhoMaximoBRCode);
    throw EFiscPixException(buf);
  }
  // Positions and lengths count characters: a value with an accented letter
  // takes as many characters as its length field says.
  std::string_view resto = text::TrimView(value);
  if (text::Utf8Length(resto) < 2) return;
  // Ends when fewer than two characters are left, so a single leftover character is ignored.
  while (text::Utf8Length(text::FirstChars(resto, 2)) == 2) {
    int id = 0;
    int len = 0;
    if (!LerInteiro(text::FirstChars(resto, 2), id) || id < 0) throw EFiscPixException(kEmvInvalida);
    resto.remove_prefix(text::FirstChars(resto, 2).size());
    // Both ends of the range matter: "00" would give an item without a value, and "-1" parses as a
    // number but is no length.
    if (!LerInteiro(text::FirstChars(resto, 2), len) || len <= 0 || len >= 100) throw EFiscPixException(kEmvInvalida);
    resto.remove_prefix(text::FirstChars(resto, 2).size());
    const std::string_view v = text::FirstChars(resto, static_cast<size_t>(len));
    resto.remove_prefix(v.size());
    SetValueID(id, v);
  }
}

// ---- TFiscBRCode -------------------------------------------------------------

TFiscBRCode::TFiscBRCode() { Clear(); }

// The defaults come last because SetTxId writes into a nested list that has just been emptied. The
// ignore flag is a setting, not content, and survives.
void TFiscBRCode::Clear() {
  TFiscEMVList::Clear();
  fMerchantAccountInformation.Clear();
  fMerchantAccountOtherInformation.Clear();
  fAdditionalDataField.Clear();
  fUnreservedTemplates.Clear();
  AddDefaultValues();
}

void TFiscBRCode::AddDefaultValues() {
  SetPayloadFormatIndicator(1);
  SetMerchantCategoryCode(0);
  SetTransactionCurrency(986);
  SetCountryCode("BR");
  SetTxId("***");
}

void TFiscBRCode::Assign(const TFiscBRCode& source) {
  TFiscEMVList::Assign(source);
  fIgnoreErrors = source.fIgnoreErrors;
  fMerchantAccountInformation.Assign(source.fMerchantAccountInformation);
  fMerchantAccountOtherInformation.Assign(source.fMerchantAccountOtherInformation);
  fAdditionalDataField.Assign(source.fAdditionalDataField);
  fUnreservedTemplates.Assign(source.fUnreservedTemplates);
}

// Zero-fills on the left: 100 at width 4 gives "0100". A negative value counts as 0, and the
// result is never wider than the field.
std::string TFiscBRCode::Digits(int64_t value, size_t width) {
  return text::FitLeft(std::to_string(value < 0 ? 0 : value), width, '0').substr(0, width);
}

// An absent item and one that is no number both read 0, so a caller that must tell absence from
// zero asks GetValueID instead.
int TFiscBRCode::IntItem(const TFiscEMVList& list, int id) {
  int v = 0;
  return LerInteiro(list.GetValueID(id), v) ? v : 0;
}

// Returns normally when errors are ignored. Callers then carry on and store the doubtful value, so
// whatever follows a call must cope with it.
void TFiscBRCode::TratarErro(const std::string& mensagem) const {
  if (!fIgnoreErrors) throw EFiscPixException(mensagem);
}

void TFiscBRCode::SetMerchantCategoryCode(int value) {
  if ((value != 0 && value < 100) || value > 9999) throw EFiscPixException("MCC fora da Faixa, 0100-9999");
  SetValueID(52, Digits(value, 4));
}

// Item 54 as a decimal number: the last "." or "," is the separator, the
// others are dropped; a sign and an exponent are read as numbers have them.
// The amount is rounded to four decimals (half to even); an unreadable text,
// or one beyond the currency's range, reads 0.
TFiscMoeda TFiscBRCode::TransactionAmount() const {
  const std::string s = text::Trim(GetValueID(54));
  const size_t sep = s.find_last_of(".,");
  // For "1.234,56" the comma is last: the head "1.234" loses its dot and the result is "1234.56".
  std::string numero = sep == std::string::npos ? s : text::RemoveChars(s.substr(0, sep), ".,") + "." + s.substr(sep + 1);
  // from_chars refuses a leading plus sign, so it is stepped over.
  const char* inicio = numero.data() + (numero.starts_with('+') ? 1 : 0);
  double v = 0;
  const auto [fim, erro] = std::from_chars(inicio, numero.data() + numero.size(), v);
  // The bound keeps the product below in range: 9e14 times 10000 is 9e18, just under the int64_t
  // maximum of about 9.22e18. from_chars also reads "inf" and "nan", which the finite test
  // rejects.
  if (numero.empty() || erro != std::errc() || fim != numero.data() + numero.size() || !std::isfinite(v) ||
      std::fabs(v) >= 9e14)
    return 0;
  return static_cast<TFiscMoeda>(std::nearbyint(v * kMoedaUnidade));
}

// Zero or less removes item 54, so the code then states no amount.
void TFiscBRCode::SetTransactionAmount(TFiscMoeda value) {
  SetValueID(54, value > 0 ? ValorPixParaTexto(value) : std::string());
}

void TFiscBRCode::SetCountryCode(std::string_view value) {
  SetValueID(58, text::UpperAscii(text::PadRight(text::FirstChars(value, 2), 2)));
}

void TFiscBRCode::SetMerchantName(std::string_view value) { SetValueID(59, Limpo(value, 25)); }
void TFiscBRCode::SetMerchantCity(std::string_view value) { SetValueID(60, Limpo(value, 15)); }
void TFiscBRCode::SetPostalCode(std::string_view value) { SetValueID(61, text::OnlyDigits(value)); }

void TFiscBRCode::SetCRC16(std::string_view value) {
  SetValueID(63, text::FitLeft(text::FirstChars(value, 4), 4, '0'));
}

// The check runs before the store: in strict mode a bad key throws and the previous key stays,
// otherwise the bad key is stored trimmed.
void TFiscBRCode::SetPixKey(std::string_view value) {
  if (ClassificarChavePix(value) == TFiscPIXTipoChave::tchNenhuma)
    TratarErro("Chave Inválida: " + std::string(value));
  fMerchantAccountInformation.SetValueID(1, text::Trim(value));
}

void TFiscBRCode::SetAdditionalInfo(std::string_view value) {
  fMerchantAccountInformation.SetValueID(2, text::Trim(value));
}

void TFiscBRCode::Setpss(int64_t value) {
  if (value > 0) {
    const std::string erro = ConferirISPB(value);
    if (!erro.empty()) TratarErro(erro);
    fMerchantAccountInformation.SetValueID(3, Digits(value, 8));
  } else {
    fMerchantAccountInformation.SetValueID(3, {});
  }
}

void TFiscBRCode::SetURL(std::string_view value) {
  std::string v = text::Trim(value);
  if (v.starts_with("https://")) v.erase(0, 8);
  fMerchantAccountInformation.SetValueID(25, v);
}

// A blank id becomes "***". That marker skips ValidateTxID, whose letters-and-digits rule would
// refuse it.
void TFiscBRCode::SetTxId(std::string_view value) {
  const std::string v = text::Trim(value);
  if (v.empty() || v == "***") {
    fAdditionalDataField.SetValueID(5, "***");
    return;
  }
  // Virtual call: a static code takes 1 to 25 characters, a dynamic one 26 to 35.
  ValidateTxID(v);
  fAdditionalDataField.SetValueID(5, v);
}

void TFiscBRCode::SetArbitraryInformation(std::string_view value) {
  fUnreservedTemplates.SetValueID(1, text::Trim(value));
}

// The static code carries at most 25 letters or digits (or "***").
void TFiscBRCode::ValidateTxID(std::string_view aTxID) {
  const std::string erro = ConferirTxId(aTxID, 25, 1);
  if (!erro.empty()) TratarErro(erro);
}

// After the top-level items are read, the text of each container item is parsed again into its
// nested list, which is where PixKey, URL, TxId and the like look.
void TFiscBRCode::SetAsString(std::string_view value) {
  TFiscEMVList::SetAsString(value);
  struct Sub {
    int id;
    TFiscEMVList* list;
  };
  for (const Sub& sub : {Sub{26, &fMerchantAccountInformation}, Sub{27, &fMerchantAccountOtherInformation},
                         Sub{62, &fAdditionalDataField}, Sub{80, &fUnreservedTemplates}}) {
    // An absent container gives an empty text, which empties the nested list. A code read without
    // item 62 therefore has an empty TxId, not the default "***".
    sub.list->SetAsString(GetValueID(sub.id));
  }
}

std::string TFiscBRCode::AsString() {
  struct Obrigatorio {
    bool falta;
    const char* nome;
  };
  // Item 52 is tested for presence, not for zero, because "0000" is its default and a valid value.
  for (const Obrigatorio& o : {Obrigatorio{PayloadFormatIndicator() == 0, "PayloadFormatIndicator"},
                               Obrigatorio{GetValueID(52).empty(), "MerchantCategoryCode"},
                               Obrigatorio{TransactionCurrency() == 0, "TransactionCurrency"},
                               Obrigatorio{CountryCode().empty(), "CountryCode"},
                               Obrigatorio{MerchantName().empty(), "MerchantName"},
                               Obrigatorio{MerchantCity().empty(), "MerchantCity"}}) {
    if (o.falta) TratarErro(std::string(kCampoObrigatorio) + o.nome);
  }
  // Without a merchant account (a key or a URL), a name or a city the text
  // is no payable code, whatever IgnoreErrors says: the build refuses it.
  const bool conta = !PixKey().empty() || !URL().empty() || fMerchantAccountOtherInformation.Count() > 0 ||
                     !MerchantAccountInformationCards().empty();
  for (const Obrigatorio& o : {Obrigatorio{!conta, "MerchantAccountInformation"},
                               Obrigatorio{MerchantName().empty(), "MerchantName"},
                               Obrigatorio{MerchantCity().empty(), "MerchantCity"}}) {
    if (o.falta) throw EFiscPixException(std::string(kCampoObrigatorio) + o.nome);
  }

  if (fMerchantAccountInformation.Count() > 0) {
    fMerchantAccountInformation.SetValueID(0, "br.gov.bcb.pix");
    std::string mai = fMerchantAccountInformation.AsString();
    const size_t tamanho = text::Utf8Length(mai);
    if (tamanho >= 100) {
      // Item 26 holds at most 99 characters, and the additional information is the part that gives
      // way. With 104 characters the excess is 5, so a text of 60 is cut to 55; a text no longer
      // than the excess is dropped whole. The shortened text replaces the stored one. If the rest
      // is still too long, SetValueID below throws.
      const size_t excesso = tamanho - 99;
      std::string info = AdditionalInfo();
      const size_t caracteres = text::Utf8Length(info);
      info = caracteres > excesso ? std::string(text::FirstChars(info, caracteres - excesso)) : std::string();
      fMerchantAccountInformation.SetValueID(2, info);
      mai = fMerchantAccountInformation.AsString();
    }
    SetValueID(26, mai);
  } else {
    SetValueID(26, {});
  }
  if (fMerchantAccountOtherInformation.Count() > 0) {
    fMerchantAccountOtherInformation.SetValueID(0, "br.com.other");
    SetValueID(27, fMerchantAccountOtherInformation.AsString());
  } else {
    SetValueID(27, {});
  }
  SetValueID(62, fAdditionalDataField.Count() > 0 ? fAdditionalDataField.AsString() : std::string());
  if (fUnreservedTemplates.Count() > 0) {
    fUnreservedTemplates.SetValueID(0, "br.com.other");
    SetValueID(80, fUnreservedTemplates.AsString());
  } else {
    SetValueID(80, {});
  }
  return ComputeCRC();
}

// Works on the top-level items as they stand and does not fold the nested lists; AsString does
// that before calling it.
std::string TFiscBRCode::ComputeCRC() {
  // The old CRC has to go first, or it would be serialised and counted in the new one.
  SetValueID(63, {});
  // The qualified call avoids an endless loop, since the virtual AsString ends in ComputeCRC. The
  // CRC also covers its own id and length, "6304", and is appended last, even after item 80.
  const std::string s = TFiscEMVList::AsString() + "6304";
  const std::string crc = CalcularCRC16Pix(s);
  SetValueID(63, crc);
  return s + crc;
}

// Serialises the stored items again and compares the result with the CRC that was read. Item 63
// holds the computed value afterwards, even when the check fails, so a second call passes.
void TFiscBRCode::ValidateCRC() {
  const std::string antigo = text::Trim(GetValueID(63));
  ComputeCRC();
  if (text::Trim(GetValueID(63)) != antigo) TratarErro("CRC inválido");
}

// ---- TFiscPIXQRCodeDinamico --------------------------------------------------

void TFiscPIXQRCodeDinamico::AddDefaultValues() {
  TFiscBRCode::AddDefaultValues();
  SetPointOfInformationMethod(12);
}

void TFiscPIXQRCodeDinamico::ValidateTxID(std::string_view aTxID) {
  const std::string erro = ConferirTxId(aTxID, 35, 26);
  if (!erro.empty()) TratarErro(erro);
}

// The missing URL is reported before the base class builds the text. With errors ignored, the base
// still demands some merchant account, a name and a city.
std::string TFiscPIXQRCodeDinamico::AsString() {
  if (URL().empty()) TratarErro(std::string(kCampoObrigatorio) + "URL");
  return TFiscBRCode::AsString();
}

}  // namespace quinvo::boleto
