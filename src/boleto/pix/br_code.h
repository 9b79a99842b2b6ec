/*
 * Declares the layers of a BR Code: a single tag-length-value item, a list of such items keyed by
 * id, and the static and dynamic codes built on that list. A code is itself the list of top-level
 * items and owns four more lists for the items that contain items. Named getters and setters are
 * thin views on fixed ids of these lists, so no field is kept twice until AsString copies the
 * nested lists into their container items. Clear, AddDefaultValues and ValidateTxID are virtual so
 * that the dynamic code can change defaults and id rules without its own reader.
 */
#pragma once
// The PIX BR Code: EMV tag-length-value items closed by a CRC-16, with the
// dynamic code whose payload the bank serves from a URL.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "boleto/pix/pix_base.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

// The longest BR Code the reader takes: every ID from 00 to 99 once with a
// full value. Anything longer is outside input to refuse, not to parse.
inline constexpr size_t kTamanhoMaximoBRCode = 100 * (4 + 99);

// One item by itself. Both ways of setting the value keep it within 99 characters, so the length
// fits its two digits.
class TFiscTLV {
 public:
  TFiscTLV() { Clear(); }
  void Clear();
  void Assign(const TFiscTLV& source);

  uint8_t T() const { return fT; }
  // Takes the full range of the type; the limit of 99 is kept by TFiscEMVList, not here.
  void SetT(uint8_t value) { fT = value; }
  const std::string& V() const { return fV; }
  void SetV(std::string_view value);  // cut to 99 characters
  // Counts characters, not bytes: "São" has length 3 although it takes 4 bytes in UTF-8.
  uint8_t L() const { return static_cast<uint8_t>(text::Utf8Length(fV)); }

  std::string AsString() const;
  void SetAsString(std::string_view value);

 private:
  uint8_t fT = 0;
  std::string fV;
};

// A sparse set of items that serves both as the top level of a code and as the content of a
// container item. It knows nothing about what an id means.
class TFiscEMVList {
 public:
  virtual ~TFiscEMVList() = default;

  virtual void Clear() { fItens.clear(); }
  virtual std::string AsString();
  virtual void SetAsString(std::string_view value);

  std::string GetValueID(int AId) const;
  void SetValueID(int AId, std::string_view AValue);
  std::string ID(int AId) const { return GetValueID(AId); }
  // AsString of the code uses this to decide whether a container item is written at all.
  int Count() const { return static_cast<int>(fItens.size()); }
  // Copies the items alone. TFiscBRCode hides it with its own Assign, which also copies the nested
  // lists and the ignore flag.
  void Assign(const TFiscEMVList& source) { fItens = source.fItens; }

 private:
  std::map<int, std::string> fItens;  // ascending ID order is the serial order
};

// Key, URL, transaction id and similar fields live in the nested lists. The raw items 26, 27, 62
// and 80 are refreshed by AsString, so after a setter they can be behind the named getters.
class TFiscBRCode : public TFiscEMVList {
 public:
  TFiscBRCode();
  ~TFiscBRCode() override = default;

  void Clear() override;
  // Called by Clear, and so also at the start of each read. An override calls the base version
  // first and then adds its own items.
  virtual void AddDefaultValues();
  void Assign(const TFiscBRCode& source);

  std::string AsString() override;
  void SetAsString(std::string_view value) override;
  std::string ComputeCRC();
  void ValidateCRC();
  virtual void ValidateTxID(std::string_view aTxID);
  void TratarErro(const std::string& mensagem) const;

  bool IgnoreErrors() const { return fIgnoreErrors; }
  // Affects later calls only: set it before the setters whose checks it should silence. Clear
  // leaves it alone.
  void SetIgnoreErrors(bool value) { fIgnoreErrors = value; }

  // These four give direct access to the nested lists. Values written through them pass the id and
  // length limits but not the checks of setters such as SetPixKey.
  TFiscEMVList& MerchantAccountInformation() { return fMerchantAccountInformation; }
  TFiscEMVList& MerchantAccountOtherInformation() { return fMerchantAccountOtherInformation; }
  TFiscEMVList& AdditionalDataField() { return fAdditionalDataField; }
  TFiscEMVList& UnreservedTemplates() { return fUnreservedTemplates; }

  int PayloadFormatIndicator() const { return IntItem(*this, 0); }
  void SetPayloadFormatIndicator(int value) { SetValueID(0, Digits(value, 2)); }
  int PointOfInformationMethod() const { return IntItem(*this, 1); }
  void SetPointOfInformationMethod(int value) { SetValueID(1, Digits(value, 2)); }
  std::string MerchantAccountInformationCards() const { return GetValueID(14); }
  // Cut to 14 characters. A value here is enough for AsString to accept the code without a key or
  // a URL.
  void SetMerchantAccountInformationCards(std::string_view value) { SetValueID(14, text::FirstChars(value, 14)); }
  int MerchantCategoryCode() const { return IntItem(*this, 52); }
  void SetMerchantCategoryCode(int value);
  int TransactionCurrency() const { return IntItem(*this, 53); }
  void SetTransactionCurrency(int value) { SetValueID(53, Digits(value, 3)); }
  TFiscMoeda TransactionAmount() const;
  void SetTransactionAmount(TFiscMoeda value);
  std::string CountryCode() const { return GetValueID(58); }
  void SetCountryCode(std::string_view value);
  std::string MerchantName() const { return GetValueID(59); }
  void SetMerchantName(std::string_view value);
  std::string MerchantCity() const { return GetValueID(60); }
  void SetMerchantCity(std::string_view value);
  std::string PostalCode() const { return GetValueID(61); }
  void SetPostalCode(std::string_view value);
  std::string CRC16() const { return GetValueID(63); }
  void SetCRC16(std::string_view value);

  std::string PixKey() const { return fMerchantAccountInformation.GetValueID(1); }
  void SetPixKey(std::string_view value);
  // Worked out from the stored key on each call, so it also fits a key that was read or stored
  // with errors ignored.
  TFiscPIXTipoChave PixKeyType() const { return ClassificarChavePix(PixKey()); }
  std::string AdditionalInfo() const { return fMerchantAccountInformation.GetValueID(2); }
  void SetAdditionalInfo(std::string_view value);
  // Setpss writes at most eight digits, which fit an int.
  int pss() const { return IntItem(fMerchantAccountInformation, 3); }
  void Setpss(int64_t value);
  std::string URL() const { return fMerchantAccountInformation.GetValueID(25); }
  void SetURL(std::string_view value);
  std::string TxId() const { return fAdditionalDataField.GetValueID(5); }
  void SetTxId(std::string_view value);
  std::string ArbitraryInformation() const { return fUnreservedTemplates.GetValueID(1); }
  void SetArbitraryInformation(std::string_view value);

 protected:
  static std::string Digits(int64_t value, size_t width);
  static int IntItem(const TFiscEMVList& list, int id);

 private:
  bool fIgnoreErrors = false;
  TFiscEMVList fMerchantAccountInformation;
  TFiscEMVList fMerchantAccountOtherInformation;
  TFiscEMVList fAdditionalDataField;
  TFiscEMVList fUnreservedTemplates;
};

// The code whose content sits behind a URL: it adds item 01 with "12" to the defaults, asks for
// the URL and takes longer transaction ids.
class TFiscPIXQRCodeDinamico : public TFiscBRCode {
 public:
  // The base constructor has already run Clear, but virtual calls made there stop at the base
  // class. This second call reaches the AddDefaultValues below, without which item 01 would be
  // missing.
  TFiscPIXQRCodeDinamico() { Clear(); }
  void AddDefaultValues() override;
  void ValidateTxID(std::string_view aTxID) override;
  std::string AsString() override;
  using TFiscBRCode::SetAsString;
};

}  // namespace quinvo::boleto
