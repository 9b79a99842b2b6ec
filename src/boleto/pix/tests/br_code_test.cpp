/*
 * Checks the PIX rules and the BR Code classes through whole texts: codes are built with the
 * setters, compared with the expected items, read back and built again. Refusals are compared by
 * their exact message, which also pins the order in which the checks run. Several tests turn
 * errors off to separate the checks that can be silenced from those that cannot. Some built codes
 * are also written to an output folder.
 */
#include "boleto/pix/br_code.h"

#include <gtest/gtest.h>

#include "boleto/testing/message.h"
#include "platform/base/testing/test_output.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

namespace quinvo::boleto {
namespace {

// Binary mode keeps the bytes exactly as built, without line-end translation.
void SaveOutput(const std::string& name, const std::string& code) {
  std::ofstream(quinvo::test_output::Folder("pix") / (name + ".txt"), std::ios::binary) << code;
}

// Gives an empty text when nothing is thrown, which is how the tables below express an accepted
// input.
std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscPixException>(f); }

// The empty text shows the starting value of the register, FFFF, since no byte changes it.
TEST(PixCrc, CheckValueAndLeadingZeros) {
  EXPECT_EQ(CalcularCRC16Pix("123456789"), "29B1");
  EXPECT_EQ(CalcularCRC16Pix(""), "FFFF");
  EXPECT_EQ(CalcularCRC16Pix("A").size(), 4u);
}

// The rows sit close to the borders between kinds, such as 11 digits with wrong check digits or a
// hyphen out of place. The random key ending in "zzzz" shows that letters beyond the hexadecimal
// ones are accepted.
TEST(PixKey, Kinds) {
  struct Case {
    const char* key;
    TFiscPIXTipoChave kind;
  } cases[] = {
      {"+5511987654321", TFiscPIXTipoChave::tchCelular},
      {"52998224725", TFiscPIXTipoChave::tchCPF},
      {"11987654321", TFiscPIXTipoChave::tchNenhuma},  // 11 digits, not a CPF
      {"11222333000181", TFiscPIXTipoChave::tchCNPJ},
      {"12ABC34501DE35", TFiscPIXTipoChave::tchCNPJ},     // a CNPJ with letters
      {"12ABC34501DE36", TFiscPIXTipoChave::tchNenhuma},  // a wrong check digit
      {"12abc34501de35", TFiscPIXTipoChave::tchNenhuma},  // written as a key, upper case
      {"+551198765432", TFiscPIXTipoChave::tchNenhuma},  // 10 digits after +55
      {"fulano@example.com", TFiscPIXTipoChave::tchEmail},
      {"fulano@", TFiscPIXTipoChave::tchNenhuma},
      {"123e4567-e89b-12d3-a456-42661417zzzz", TFiscPIXTipoChave::tchAleatoria},
      {"123e4567e89b-12d3-a456-42661417zzzzz", TFiscPIXTipoChave::tchNenhuma},
      {"", TFiscPIXTipoChave::tchNenhuma},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassificarChavePix(c.key), c.kind) << c.key;
}

TEST(PixTxId, RulesInOrder) {
  EXPECT_EQ(ConferirTxId(std::string(25, 'a'), 35, 26), "Chave TxId inferior a 26 Caracteres");
  EXPECT_EQ(ConferirTxId(std::string(36, 'a'), 35, 26), "Chave TxId excede 35 Caracteres");
  // 30 characters, so the length passes and the underscore is what gets reported.
  EXPECT_EQ(ConferirTxId(std::string(29, 'a') + "_", 35, 26), "Caracteres inválidos no TxId");
  EXPECT_EQ(ConferirTxId(std::string(30, 'a'), 35, 26), "");
}

// The amounts are in ten-thousandths: 12345000 is 1234.50. The two ties show both directions, down
// to the even 12 and up to the even 14.
TEST(PixAmount, TwoDecimalsHalfToEven) {
  EXPECT_EQ(ValorPixParaTexto(12345000), "1234.50");
  EXPECT_EQ(ValorPixParaTexto(100000), "10.00");
  EXPECT_EQ(ValorPixParaTexto(1250), "0.12");   // 0.125 -> 0.12
  EXPECT_EQ(ValorPixParaTexto(1350), "0.14");   // 0.135 -> 0.14
}

TEST(BRCode, FreshCodeSerialisesDefaults) {
  TFiscBRCode code;
  code.SetPixKey("fulano@example.com");
  code.SetMerchantName("Loja");
  code.SetMerchantCity("Brasilia");
  const std::string s = code.AsString();
  // Length 40 of item 26 is 18 for the fixed identifier item plus 22 for the key item, each with
  // its four-character head. No item 54 appears, since no amount was set.
  EXPECT_EQ(s.substr(0, s.size() - 4), "000201" "26400014br.gov.bcb.pix0118fulano@example.com" "52040000" "5303986"
                                       "5802BR" "5904Loja" "6008Brasilia" "62070503***" "6304");
  EXPECT_EQ(s.substr(s.size() - 4), CalcularCRC16Pix(s.substr(0, s.size() - 4)));
  SaveOutput("static-defaults", s);

  // The strict check names MerchantName first: the missing merchant account is tested in the
  // second round, which is not reached.
  TFiscBRCode strict;
  EXPECT_EQ(Message([&] { strict.AsString(); }), "Campo obrigatório, não informado: MerchantName");
}

// A code without merchant account, name or city is no payable code: the
// build refuses it even when the other checks are silenced.
TEST(BRCode, StaticCodeWithoutItsRequiredItemsIsRefused) {
  struct Case {
    bool key, name, city;
    const char* missing;
  } cases[] = {
      {false, true, true, "MerchantAccountInformation"},
      {true, false, true, "MerchantName"},
      {true, true, false, "MerchantCity"},
      {false, false, false, "MerchantAccountInformation"},
  };
  for (const auto& c : cases) {
    TFiscBRCode code;
    // Silences the first round of checks, so the messages come from the second one, which starts
    // with the merchant account. That is why the row with nothing set names the account.
    code.SetIgnoreErrors(true);
    if (c.key) code.SetPixKey("fulano@example.com");
    if (c.name) code.SetMerchantName("Loja");
    if (c.city) code.SetMerchantCity("Brasilia");
    EXPECT_EQ(Message([&] { code.AsString(); }), std::string("Campo obrigatório, não informado: ") + c.missing);
  }
}

// Name and city: accents go, and every character that is not printable
// ASCII becomes one blank, whether or not Windows-1252 holds it.
TEST(BRCode, NameAndCityKeepPrintableAsciiOnly) {
  TFiscBRCode code;
  const struct {
    const char* dado;
    const char* limpo;
  } cases[] = {
      {"Caf\u00e9 \u2014 Ouro\u00ba", "Cafe   Ouro "},
      {"Loja \U0001F600 Sol?", "Loja   Sol?"},
      {"S\u00e3o Jo\u00e3o\u20ac", "Sao Joao "},
  };
  for (const auto& c : cases) {
    // In the first row the dash between two blanks becomes a third blank, and the ordinal sign at
    // the end becomes a trailing one. The typed "?" of the second row stays.
    code.SetMerchantName(c.dado);
    EXPECT_EQ(code.MerchantName(), c.limpo) << c.dado;
  }
  // The last character turns into a blank after the trimming, so two blanks remain in the stored
  // city.
  code.SetMerchantCity("Bras\u00edlia \u4e2d");
  EXPECT_EQ(code.MerchantCity(), "Brasilia  ");
}

TEST(BRCode, StaticTxIdTakesLettersAndDigitsOnly) {
  struct Case {
    const char* txid;
    const char* message;  // empty: accepted
  } cases[] = {
      {"PEDIDO42", ""},
      {"***", ""},
      {"PEDIDO_42", "Caracteres inválidos no TxId"},
      {"PEDIDO 42", "Caracteres inválidos no TxId"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Chave TxId excede 25 Caracteres"},
  };
  // A new code for each row, so that no row depends on an id stored by another.
  for (const auto& c : cases) {
    TFiscBRCode code;
    EXPECT_EQ(Message([&] { code.SetTxId(c.txid); }), c.message) << c.txid;
  }
}

TEST(BRCode, StaticCodeRoundTrip) {
  TFiscBRCode code;
  code.SetPixKey("fulano@example.com");
  code.SetMerchantName("  José da Conceição Açougue Ltda ME  ");
  code.SetMerchantCity("São José dos Campos");
  code.SetPostalCode("12.245-000");
  code.SetTransactionAmount(100000);
  code.SetTxId("PEDIDO42");
  code.SetMerchantCategoryCode(100);
  // Exactly 25 characters remain once the outer blanks and the accents are gone.
  EXPECT_EQ(code.MerchantName(), "Jose da Conceicao Acougue");
  // The cut at 15 characters falls inside the last word.
  EXPECT_EQ(code.MerchantCity(), "Sao Jose dos Ca");
  EXPECT_EQ(code.PostalCode(), "12245000");
  const std::string s = code.AsString();
  // Id 54, length 05, then "10.00" for 100000 ten-thousandths.
  EXPECT_NE(s.find("540510.00"), std::string::npos);
  EXPECT_NE(s.find("52040100"), std::string::npos);
  SaveOutput("static-email", s);

  TFiscBRCode back;
  back.SetAsString(s);
  EXPECT_NO_THROW(back.ValidateCRC());
  EXPECT_EQ(back.PixKey(), "fulano@example.com");
  EXPECT_EQ(back.PixKeyType(), TFiscPIXTipoChave::tchEmail);
  EXPECT_EQ(back.TransactionAmount(), 100000);
  EXPECT_EQ(back.TxId(), "PEDIDO42");
  // Equal texts show that the containers were taken apart and put together again without loss.
  EXPECT_EQ(back.AsString(), s);

  // A zero amount removes the item that the first build had written.
  code.SetTransactionAmount(0);
  EXPECT_EQ(code.AsString().find("5405"), std::string::npos);
}

// The amount of a code read back: the last "." or "," separates the
// decimals, a sign counts, a fifth decimal rounds half to even, anything
// unreadable reads 0.
TEST(BRCode, AmountReadFromAnyDecimalText) {
  struct Case {
    const char* item54;
    TFiscMoeda valor;
  } cases[] = {
      {"10.00", 100000}, {"1,5", 15000},    {"1.234,56", 12345600}, {"1,234.56", 12345600},
      {"-5.00", -50000}, {"0.03125", 312},  {"0.09375", 938},       {"abc", 0},
      {"1.2.x", 0},
  };
  for (const auto& c : cases) {
    TFiscBRCode code;
    // Builds item 54 by hand, with the length filled to two digits: "10.00" becomes "540510.00".
    // SetTransactionAmount could not produce most of these texts.
    code.SetAsString(std::string("54") + (std::strlen(c.item54) < 10 ? "0" : "") +
                     std::to_string(std::strlen(c.item54)) + c.item54);
    EXPECT_EQ(code.TransactionAmount(), c.valor) << c.item54;
  }
}

// Every digit of the postal code is kept: one of 100 digits or more is no
// item value.
TEST(BRCode, PostalCodeKeepsEveryDigit) {
  TFiscBRCode code;
  // 5 digits and 90 more make 95, within the limit of 99.
  code.SetPostalCode("80.010-" + std::string(90, '1'));
  EXPECT_EQ(code.PostalCode(), "80010" + std::string(90, '1'));
  EXPECT_EQ(Message([&] { code.SetPostalCode(std::string(100, '9')); }), "O tamanho máximo para conteúdo EMV é 99");
}

TEST(BRCode, MerchantCategoryRange) {
  TFiscBRCode code;
  code.SetIgnoreErrors(true);  // the range check raises whatever IgnoreErrors says
  // 1 and 99 lie below the range and 10000 above it; 0 is the one value under 100 that is taken,
  // as the next lines show.
  for (int bad : {99, 10000, 1})
    EXPECT_EQ(Message([&] { code.SetMerchantCategoryCode(bad); }), "MCC fora da Faixa, 0100-9999") << bad;
  code.SetMerchantCategoryCode(0);
  EXPECT_EQ(code.GetValueID(52), "0000");
  code.SetMerchantCategoryCode(9999);
  EXPECT_EQ(code.GetValueID(52), "9999");
}

TEST(BRCode, KeyCheckAndIgnoreErrors) {
  TFiscBRCode code;
  // The message repeats the key as it was given, while the stored key further down is trimmed.
  EXPECT_EQ(Message([&] { code.SetPixKey("chave ruim"); }), "Chave Inválida: chave ruim");
  code.SetIgnoreErrors(true);
  code.SetPixKey(" chave ruim ");
  EXPECT_EQ(code.PixKey(), "chave ruim");
  // Strict again, because the ISPB check can be silenced like the key check. 100000000 is the
  // first value with nine digits.
  code.SetIgnoreErrors(false);
  EXPECT_EQ(Message([&] { code.Setpss(100000000); }), "Código ISPB fora da Faixa, 0-99999999");
  code.Setpss(60746948);
  EXPECT_EQ(code.MerchantAccountInformation().GetValueID(3), "60746948");
}

TEST(BRCode, DynamicCode) {
  TFiscPIXQRCodeDinamico code;
  code.SetMerchantName("Loja");
  code.SetMerchantCity("Curitiba");
  // The name and the city are set, so the URL is all that is missing and the dynamic check reports
  // it.
  EXPECT_EQ(Message([&] { code.AsString(); }), "Campo obrigatório, não informado: URL");
  code.SetURL("https://pix.example.com/qr/v2/abc");
  EXPECT_EQ(code.URL(), "pix.example.com/qr/v2/abc");
  const std::string s = code.AsString();
  // Item 00 with "01", followed by item 01 with "12", which the dynamic defaults add.
  EXPECT_EQ(s.substr(0, 12), "000201010212");
  // The 47 characters are 18 for the identifier item and 29 for the URL item, whose value of 25 no
  // longer has the scheme in front.
  EXPECT_NE(s.find("26470014br.gov.bcb.pix2525pix.example.com/qr/v2/abc"), std::string::npos);
  SaveOutput("dynamic", s);

  // One character too many, one too few, and a right length with a character that is not allowed.
  for (std::string bad : {std::string(36, 'a'), std::string(25, 'a'), std::string(29, 'a') + "_"})
    EXPECT_NE(Message([&] { code.SetTxId(bad); }), "") << bad;
  code.SetTxId("   ");
  EXPECT_EQ(code.TxId(), "***");
  // With errors ignored the same kind of id, 36 characters long, is stored unchanged.
  code.SetIgnoreErrors(true);
  code.SetTxId(std::string(36, 'b'));
  EXPECT_EQ(code.TxId(), std::string(36, 'b'));
}

// A text longer than any BR Code is refused before it is read.
TEST(BRCode, OversizedTextIsRefused) {
  TFiscBRCode code;
  std::string texto;
  while (texto.size() <= 10300) texto += "0510ABCDEFGHIJ";
  // The text is 736 well-formed items of 14 characters, 10304 in all, so the size alone is the
  // reason for the refusal.
  EXPECT_EQ(Message([&] { code.SetAsString(texto); }), "String EMV excede 10300 caracteres");
}

TEST(BRCode, WrongCrcParsesThenFailsValidation) {
  TFiscBRCode code;
  code.SetAsString("0002016304FFFF");
  EXPECT_EQ(code.CRC16(), "FFFF");
  EXPECT_EQ(code.MerchantCategoryCode(), 0);  // absent item keeps its default
  EXPECT_EQ(Message([&] { code.ValidateCRC(); }), "CRC inválido");
  code.SetIgnoreErrors(true);
  // Read again because the failed check above already replaced FFFF with the computed value.
  code.SetAsString("0002016304FFFF");
  code.ValidateCRC();
  // ValidateCRC stays silent here but still leaves the computed CRC in item 63.
  EXPECT_NE(code.CRC16(), "FFFF");
}

TEST(BRCode, ReaderRefusesBadText) {
  TFiscBRCode code;
  code.SetIgnoreErrors(true);
  // In order: a length of zero, a length that is no number, an id that is no number, and "-1" as a
  // length. Errors are ignored here, yet the reader throws.
  for (const char* bad : {"0000", "00AB01", "AB0201", "00-101"})
    EXPECT_EQ(Message([&] { code.SetAsString(bad); }), "String EMV inválida") << bad;
  const std::string huge(kTamanhoMaximoBRCode + 1, '0');
  EXPECT_NE(Message([&] { code.SetAsString(huge); }), "");

  TFiscTLV tlv;
  // The head announces 5 characters and 3 follow.
  EXPECT_EQ(Message([&] { tlv.SetAsString("0005abc"); }), "String TLV inválida");
  tlv.SetAsString("0503***");
  EXPECT_EQ(tlv.T(), 5);
  EXPECT_EQ(tlv.V(), "***");
  EXPECT_EQ(tlv.AsString(), "0503***");

  // A tag above 99 is written with all its digits; a text of fewer than
  // four characters is read as far as it goes.
  tlv.SetT(150);
  // The value is still "***", so the full text is "15003***".
  EXPECT_EQ(tlv.AsString().substr(0, 3), "150");
  // Tag "01" and a length cut to "0", which agrees with the empty value.
  tlv.SetAsString("010");
  EXPECT_EQ(tlv.T(), 1);
  EXPECT_EQ(tlv.V(), "");
  // The first has no tag, the next two have no length, and in "0A0" the tag is not a number as a
  // whole.
  for (const char* bad : {"", "0", "01", "0A0"})
    EXPECT_EQ(Message([&] { tlv.SetAsString(bad); }), "String TLV inválida") << bad;

  // The id and size limits also hold while errors are ignored.
  EXPECT_EQ(Message([&] { code.SetValueID(100, "x"); }), "O ID máximo para EMV é 99");
  EXPECT_EQ(Message([&] { code.SetValueID(5, std::string(100, 'x')); }),
            "O tamanho máximo para conteúdo EMV é 99");
}

TEST(BRCode, LongAccountTemplateShortensAdditionalInfo) {
  TFiscBRCode code;
  code.SetMerchantName("Loja");
  code.SetMerchantCity("Curitiba");
  code.SetPixKey("fulano@example.com");
  code.SetAdditionalInfo(std::string(60, 'i'));
  const std::string s = code.AsString();
  const std::string mai = code.GetValueID(26);
  // Before the cut the parts add up to 18 + 22 + 64 = 104; the information loses 5 characters, and
  // item 26 fills its 99 exactly.
  EXPECT_EQ(mai.size(), 99u);
  EXPECT_LT(code.AdditionalInfo().size(), 60u);
  TFiscBRCode back;
  // The shortened information is part of what the CRC covers, so the code read back must still
  // agree with it.
  back.SetAsString(s);
  EXPECT_NO_THROW(back.ValidateCRC());
}

// Lengths, cuts and positions count characters: an accented letter is one
// character (one byte of the Windows code page the CRC is computed over).
TEST(BRCode, AccentedValuesCountCharacters) {
  TFiscBRCode code;
  code.SetMerchantName("Loja");
  code.SetMerchantCity("Curitiba");
  code.SetPixKey("fulano@example.com");
  code.SetAdditionalInfo("Pagamento à vista");
  const std::string s = code.AsString();
  // 17 characters but 18 bytes; the length field gives the characters.
  EXPECT_NE(s.find("0217Pagamento à vista"), std::string::npos) << s;
  TFiscBRCode back;
  back.SetAsString(s);
  EXPECT_NO_THROW(back.ValidateCRC());
  EXPECT_EQ(back.AdditionalInfo(), "Pagamento à vista");
  EXPECT_EQ(back.AsString(), s);

  // A long accented text is shortened by characters, never inside one.
  std::string longo;
  for (int i = 0; i < 60; ++i) longo += "ã";
  code.SetAdditionalInfo(longo);
  const std::string s2 = code.AsString();
  EXPECT_EQ(text::Utf8Length(code.GetValueID(26)), 99u);
  // Each letter takes two bytes, so an odd size would mean that one was cut in half.
  EXPECT_EQ(code.AdditionalInfo().size() % 2, 0u);
  back.SetAsString(s2);
  EXPECT_NO_THROW(back.ValidateCRC());

  // The 99-character limit and the TLV's cut count characters too.
  std::string ate99;
  for (int i = 0; i < 99; ++i) ate99 += "é";
  // 99 characters are accepted although they take 198 bytes.
  EXPECT_NO_THROW(code.SetValueID(5, ate99));
  EXPECT_EQ(Message([&] { code.SetValueID(5, ate99 + "é"); }), "O tamanho máximo para conteúdo EMV é 99");
  TFiscTLV tlv;
  tlv.SetV(ate99 + "é");
  // SetV cuts the hundredth character without an error, where SetValueID refuses it.
  EXPECT_EQ(tlv.V(), ate99);
  EXPECT_EQ(tlv.L(), 99);
  tlv.SetAsString("0503São");
  EXPECT_EQ(tlv.V(), "São");
  EXPECT_EQ(tlv.AsString(), "0503São");

  TFiscEMVList lista;
  // Counted in bytes, the value would end before its "o" and the next id would start one position
  // early.
  lista.SetAsString("5903São6002SP");
  EXPECT_EQ(lista.GetValueID(59), "São");
  EXPECT_EQ(lista.GetValueID(60), "SP");

  // An accented id of 30 characters is refused for its characters, not its size.
  std::string txid(26, 'a');
  txid += "çççç";
  EXPECT_EQ(ConferirTxId(txid, 35, 26), "Caracteres inválidos no TxId");
}

}  // namespace
}  // namespace quinvo::boleto
