// The contingency data key of the CT-e: what a DACTE printed in contingency
// carries for the authority to check the document before it is authorised.
#include <cstdio>
#include <string>

#include "cte/component/fisc_cte.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "platform/base/text.h"

namespace quinvo::cte {

namespace {

// A text longer than n keeps its first n characters, so the result has exactly n: "7" with 2 gives
// "07", "12345" with 3 gives "123".
std::string ZerosAEsquerda(std::string s, std::size_t n) {
  if (s.size() > n) return s.substr(0, n);
  return std::string(n - s.size(), '0') + s;
}

// The service taker's document and address: the CT-e OS names it; the
// other models name another taker or point at one of the four parties.
struct TTomadorChave {
  // Both pointers lead into the document given to TomadorDe, so they are valid only while it
  // lives.
  const std::string* documento;
  const TEndereco* endereco;
};
// For models other than 67, a filled toma4 document wins over the toma03 code. With tmOutros and a
// blank toma4 the result is false and t stays unchanged.
bool TomadorDe(const TCTe& c, TTomadorChave& t) {
  if (c.ide.modelo == 67) {
    t = {&c.toma.CNPJCPF, &c.toma.enderToma};
    return true;
  }
  if (!text::Trim(c.ide.toma4.CNPJCPF).empty()) {
    t = {&c.ide.toma4.CNPJCPF, &c.ide.toma4.enderToma};
    return true;
  }
  switch (c.ide.toma03.Toma) {
    case tmRemetente: t = {&c.rem.CNPJCPF, &c.rem.enderReme}; return true;
    case tmExpedidor: t = {&c.exped.CNPJCPF, &c.exped.enderExped}; return true;
    case tmRecebedor: t = {&c.receb.CNPJCPF, &c.receb.enderReceb}; return true;
    case tmDestinatario: t = {&c.dest.CNPJCPF, &c.dest.enderDest}; return true;
    default: return false;
  }
}

}  // namespace

bool DigitoChaveContingencia(std::string_view AChave, int& Digito) {
  // The weights run from 2 to 9 starting at the right and repeat, one for each of the 35
  // characters.
  static constexpr std::string_view kPesos = "43298765432987654329876543298765432";
  if (AChave.size() != kPesos.size()) return false;
  int soma = 0;
  // A letter counts as its ASCII distance from '0', so 'A' is worth 17.
  for (std::size_t i = 0; i < kPesos.size(); ++i) soma += (text::UpperAscii(AChave[i]) - '0') * (kPesos[i] - '0');
  // A character below '0' can make the sum negative, and C++ keeps that sign in the remainder: -3
  // becomes 8 here.
  const int resto = ((soma % 11) + 11) % 11;
  // Thirty-four zeros and a final "1" sum to 2, so the digit is 11 - 2 = 9.
  Digito = resto <= 1 ? 0 : 11 - resto;
  return true;
}

// Joins state, emission type, document, value, two ICMS flags and day: 2 + 1 + 14 + 14 + 1 + 1 + 2
// = 35 characters, the length DigitoChaveContingencia demands. The check digit makes 36.
std::string TFiscCTe::GerarChaveContingencia(const TCTe& FCTe) {
  TTomadorChave t{};
  if (!TomadorDe(FCTe, t))
    throw EFiscCTeException("Tomador do serviço não identificado: a chave de contingência não tem dígito verificador.");
  const bool exterior = text::UpperAscii(text::Trim(t.endereco->UF)) == "EX";
  // The first two digits of the seven-digit municipality code are the state: 3550308 gives "35".
  std::string chave = exterior ? "99" : ZerosAEsquerda(std::to_string(t.endereco->cMun), 7).substr(0, 2);
  const dfe::TFiscTipoEmissao emis = FCTe.ide.tpEmis;
  chave += emis == dfe::teContingencia || emis == dfe::teDPEC ? "2" : emis == dfe::teFSDA ? "5" : "0";
  chave += exterior ? std::string(14, '0') : ZerosAEsquerda(text::Trim(*t.documento), 14);
  // Keeping only the digits turns 1234.56 into "123456", padded to "00000000123456", so the value
  // is in cents.
  std::string valor;
  for (char c : dfe::texto::FormatarDecimal(double(FCTe.vPrest.vTPrest), 2))
    if (c >= '0' && c <= '9') valor += c;
  chave += ZerosAEsquerda(valor, 14);
  chave += double(FCTe.imp.ICMS.ICMS00.vICMS) != 0 ? "1" : "2";
  chave += double(FCTe.imp.ICMS.ICMSOutraUF.vICMSOutraUF) != 0 ? "1" : "2";
  char dia[4];
  std::snprintf(dia, sizeof dia, "%02d", dfe::texto::PartesDataHora(FCTe.ide.dhEmi).dia);
  chave += dia;
  int digito = 0;
  if (!DigitoChaveContingencia(chave, digito))
    throw EFiscCTeException("Chave de contingência inválida: " + chave);
  return chave + std::to_string(digito);
}

}  // namespace quinvo::cte
