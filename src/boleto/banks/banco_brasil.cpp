// Banco do Brasil and PenseBank: the agreement-size rule of the nosso
// número, its check digit, the barcode and the printed fields.
#include "boleto/banks/banco_brasil.h"

#include <algorithm>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

std::string Zeros(std::string_view s, size_t n) { return text::FitLeft(s, n, '0'); }
using cnab::Ultimos;
// The account as a number: leading zeros dropped, 0 when it holds no number.
std::string ContaNumero(const std::string& conta) {
  // " 00123 " gives "123", "0000" gives "0", and "12-3" gives "0" because of the hyphen, so a
  // caller with a punctuated account passes it through OnlyDigits first, as the barcode does.
  const std::string t = text::Trim(conta);
  if (t.empty() || !text::AllDigits(t)) return "0";
  const std::string s(text::TrimLeftView(t, "0"));
  return s.empty() ? "0" : s;
}

}  // namespace

TFiscBancoBrasil::TFiscBancoBrasil(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 9;
  Nome = "Banco do Brasil";
  Numero = 1;
  // No fixed width: it depends on the agreement, the carteira and the number, and
  // CalcularTamMaximoNossoNumero works it out per title.
  TamanhoMaximoNossoNum = 0;
  TamanhoConta = 12;
  TamanhoAgencia = 4;
  TamanhoCarteira = 2;
  CodigosMoraAceitos = "123";
}

bool TFiscBancoBrasil::C240() const { return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240; }
bool TFiscBancoBrasil::API() const { return Owner() && Owner()->TipoCobranca() == TFiscTipoCobranca::cobBancoDoBrasilAPI; }

// The agreement's size is taken from the cedente, not from the convenio argument, which is
// ignored. An empty agreement or carteira throws, and the exception also reaches the methods that
// format or print a number.
int TFiscBancoBrasil::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                                    const std::string& /*convenio*/) {
  const TFiscCedente& c = Boleto().Cedente;
  if (c.Convenio.empty()) throw EFiscBoleto(Nome + " requer que o Convênio do Cedente seja informado.");
  if (carteira.empty()) throw EFiscBoleto(Nome + " requer que a carteira seja informada antes do Nosso Número.");
  const std::string cart = text::Trim(carteira);
  const size_t k = text::Trim(c.Convenio).size();
  const size_t n = text::Trim(nossoNumero).size();
  // Tested before the plain size rules, which would return a shorter width. With a six-digit
  // agreement, carteira 18 gives 17 for a number of 11 or more characters but 5 for "123";
  // carteira 16 gives 11 for the same "123".
  if (n >= 11 && ((k == 6 && (cart == "16" || cart == "18")) || (k == 7 && (cart == "17" || cart == "18")))) return 17;
  if (k <= 4) return 7;
  if (k == 5) return 5;
  if (k == 6) return cart == "12" || cart == "15" || cart == "17" || cart == "18" ? 5 : 11;
  return 10;
}

std::string TFiscBancoBrasil::NossoNumeroDoTitulo(const TFiscTitulo& titulo) {
  // A zeroed number is the number the bank returned for it, when there is
  // one.
  const std::string& nosso = titulo.NossoNumero;
  const std::string& doBanco = titulo.RetornoWeb().DadosRet.TituloRet.NossoNumero;
  // The width is needed to recognise a zero-filled number. With a seven-digit agreement and
  // carteira 17 it is 10, so "0" and "0000000000" can be swapped, while "000" stays as it is.
  const int largura = CalcularTamMaximoNossoNumero(titulo.Carteira, nosso, Boleto().Cedente.Convenio);
  if (!doBanco.empty() && (nosso == "0" || nosso == std::string(static_cast<size_t>(std::max(largura, 0)), '0')))
    return doBanco;
  return nosso;
}

int TFiscBancoBrasil::TamanhoDoTitulo(const TFiscTitulo& titulo) {
  // Measures the number after the swap, since the bank's answer can be longer than the stored
  // zero: with a six-digit agreement in carteira 18, "0" gives 5 and a 17-digit answer gives 17.
  return CalcularTamMaximoNossoNumero(titulo.Carteira, NossoNumeroDoTitulo(titulo), Boleto().Cedente.Convenio);
}

// Agreement 1234567 with number 89 gives 12345670000000089. A free 17-digit number goes without
// the agreement, as it fills the 17 places alone. LerNossoNumeroRetorno240 skips these same prefix
// sizes when it reads a return, so the two must change together.
std::string TFiscBancoBrasil::FormataNossoNumeroBrasil(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string nosso = NossoNumeroDoTitulo(titulo);
  const int t = CalcularTamMaximoNossoNumero(titulo.Carteira, nosso, c.Convenio);
  const size_t k = c.Convenio.size();
  std::string f;
  if ((titulo.Carteira == "16" || titulo.Carteira == "18") && k == 6 && t == 17)
    f = Zeros(nosso, 17);
  else if (k <= 4)
    f = Zeros(c.Convenio, 4) + Zeros(nosso, 7);
  else if (k <= 6)
    f = Zeros(c.Convenio, 6) + Zeros(nosso, 5);
  else if (k == 7)
    f = Zeros(c.Convenio, 7) + Ultimos(text::PadLeft(nosso, 10, '0'), 10);
  else
    f = nosso;
  // The API form replaces whatever was built above. Its leading "000" is cut off again in
  // MontarCodigoBarras.
  if (API()) f = "000" + Zeros(c.Convenio, 7) + text::PadLeft(nosso, 10, ' ');
  return f;
}

std::string TFiscBancoBrasil::FormataNossoNumero(const TFiscTitulo& titulo) { return FormataNossoNumeroBrasil(titulo); }

std::string TFiscBancoBrasil::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // A virtual call, so for PenseBank the digit is worked out over the number with "000" in front.
  const std::string docto = FormataNossoNumero(titulo);
  return regras::DigitoModulo11De9a2(Modulo, docto, "X");
}

bool TFiscBancoBrasil::SemDigitoPeloConvenio(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const size_t k = c.Convenio.size();
  return k == 7 || (k == 6 && TamanhoDoTitulo(titulo) == 17);
}

// Segment P asks SemDigitoPeloConvenio instead, so merging the two tests would change the
// remittance for the API layout.
bool TFiscBancoBrasil::SemDigito(const TFiscTitulo& titulo) { return SemDigitoPeloConvenio(titulo) || API(); }

std::string TFiscBancoBrasil::CodigoBarrasBrasil(const TFiscTitulo& titulo, const std::string& f) {
  const TFiscCedente& c = Boleto().Cedente;
  const size_t k = c.Convenio.size();
  // Without a barcode of its own the layout refuses the slip rather than
  // print a short code.
  if (k > 7)
    throw EFiscBoleto(titulo.Identificacao() + ": convênio de " + std::to_string(k) +
                      " dígitos sem código de barras definido pelo " + Nome);
  // The API number reserves seven places for the agreement, and its 17 digits fit the free field
  // only in the seven-digit branch below.
  if (API() && k != 7)
    throw EFiscBoleto(titulo.Identificacao() + ": a cobrança " + Nome + " API requer convênio de 7 dígitos");
  const int t = TamanhoDoTitulo(titulo);
  std::string livre;
  if ((titulo.Carteira == "16" || titulo.Carteira == "18") && k == 6 && t == 17) {
    // The free field of a FEBRABAN barcode has 25 digits: here 6 + 17 + 2.
    livre = Zeros(c.Convenio, 6) + f + "21";
  } else {
    livre = (k == 7 ? "000000" : "") + f;
    // Short agreements leave room for agency and account. With a two-digit carteira both sizes
    // reach 25: 4 + 7 + 4 + 8 + 2 up to four digits, and 6 + 5 + 4 + 8 + 2 for five or six. Seven
    // digits give 6 + 17 + 2 without them.
    if (k <= 6) livre += Zeros(text::OnlyDigits(c.Agencia), 4) + Zeros(ContaNumero(text::OnlyDigits(c.Conta)), 8);
    livre += titulo.Carteira;
  }
  return MontarCodigoBarrasDoCampoLivre(text::PadLeft(std::to_string(Numero), 3, '0') + "9", titulo, livre);
}

std::string TFiscBancoBrasil::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string f = FormataNossoNumero(titulo);
  // The size test keeps substr from throwing on a text shorter than the prefix.
  return CodigoBarrasBrasil(titulo, API() && f.size() > 3 ? f.substr(3) : f);
}

std::string TFiscBancoBrasil::CampoNossoNumeroBrasil(const TFiscTitulo& titulo) {
  const std::string f = FormataNossoNumeroBrasil(titulo);
  if (SemDigito(titulo)) return f;
  return f + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoBrasil::MontarCampoNossoNumero(const TFiscTitulo& titulo) { return CampoNossoNumeroBrasil(titulo); }

std::string TFiscBancoBrasil::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  // Agency 1234-5 with account 000678-9 prints as 1234-5/678-9.
  return c.Agencia + "-" + c.AgenciaDigito + "/" + ContaNumero(c.Conta) + "-" + c.ContaDigito;
}

std::string TFiscBancoBrasil::MontarCampoCarteira(const TFiscTitulo& titulo) {
  const std::string& m = Boleto().Cedente.Modalidade;
  return m.empty() ? titulo.Carteira : titulo.Carteira + "/" + m;
}

// ---- PenseBank ------------------------------------------------------------

TFiscBancoPenseBank::TFiscBancoPenseBank(TFiscBanco* owner) : TFiscBancoBrasil(owner) {
  // The base constructor has already set these fields; the values here replace them, and the
  // accepted mora codes gain "0".
  Digito = 9;
  Nome = "Pense Bank";
  Numero = 1;
  TamanhoMaximoNossoNum = 0;
  TamanhoConta = 12;
  TamanhoAgencia = 4;
  TamanhoCarteira = 2;
  CodigosMoraAceitos = "0123";
}

std::string TFiscBancoPenseBank::FormataNossoNumero(const TFiscTitulo& titulo) {
  return "000" + FormataNossoNumeroBrasil(titulo);
}

std::string TFiscBancoPenseBank::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // The prefix has to go before the barcode is built, or the free field would be three digits too
  // long.
  return CodigoBarrasBrasil(titulo, FormataNossoNumero(titulo).substr(3));
}

std::string TFiscBancoPenseBank::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return "000" + CampoNossoNumeroBrasil(titulo);
}

std::string TFiscBancoPenseBank::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  // Unlike Banco do Brasil's field, this one carries no check digits.
  return text::Trim(c.Agencia) + "/" + ContaNumero(c.Conta);
}

std::string TFiscBancoPenseBank::MontarCampoCarteira(const TFiscTitulo& titulo) { return titulo.Carteira; }

}  // namespace quinvo::boleto
