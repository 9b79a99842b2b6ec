/*
 * Builds what a Sicoob slip prints: the nosso número with its check digit, the beneficiary code
 * and the 44-digit barcode. LayoutVersaoArquivo steers the number: under 810 the stored one is
 * displayed as it is and no digit is computed, under -81 the digit covers its first six
 * characters, otherwise the number without leading zeros. The display sets TamanhoMaximoNossoNum
 * from the title's carteira, pads to it and appends the digit. The barcode joins number and digit
 * without that padding and fits the result to its own widths.
 */
#include "boleto/banks/sicoob.h"

#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

// Zero-filled to `n`, a longer text keeping its first characters.
std::string Zeros(std::string_view s, size_t n) { return text::FitLeft(s, n, '0'); }

std::string SemZerosEsquerda(std::string_view s) { return std::string(text::TrimLeftView(s, "0")); }

int Inteiro(std::string_view s) {
  const std::string t = text::Trim(s);
  return text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : 0;
}

}  // namespace

TFiscBancoSicoob::TFiscBancoSicoob(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "SICOOB";
  Numero = 756;
  Digito = 0;
  TamanhoMaximoNossoNum = 9;
  TamanhoCarteira = 1;
  TamanhoConta = 12;
  CodigosMoraAceitos = "0123";
  LayoutVersaoArquivo = 81;
  LayoutVersaoLote = 40;
}

// Also stores the width in TamanhoMaximoNossoNum, which MontarCampoNossoNumero reads right after
// the call. Carteira "3" gives 7, or 8 under version 810; "9" gives 9 under either.
int TFiscBancoSicoob::CalcularTamMaximoNossoNumero(const std::string& carteira) {
  const int c = Inteiro(carteira);
  TamanhoMaximoNossoNum = (c >= 1 && c <= 5) ? (LayoutVersaoArquivo == 810 ? 8 : 7) : c == 9 ? 9 : 7;
  return TamanhoMaximoNossoNum;
}

// Weighted sum, modulus 11, over 21 characters: 4 of agency, 10 of beneficiary code, 7 of number.
// Agency 0001, code 12 and number 5 give 1*7 + 1*3 + 2*1 + 5*3 = 27; 27 % 11 is 5, so the digit is
// 6. Remainders 0 and 1 lead to 11 and 10, which become 0.
std::string TFiscBancoSicoob::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  if (LayoutVersaoArquivo == 810) return {};
  const std::string s = LayoutVersaoArquivo == -81
                            ? Zeros(std::string_view(titulo.NossoNumero).substr(0, 6), 7)
                            : Zeros(text::Trim(SemZerosEsquerda(titulo.NossoNumero)), 7);
  const TFiscCedente& c = Boleto().Cedente;
  const std::string t = Zeros(c.Agencia, 4) + Zeros(c.CodigoCedente, 10) + s;
  static constexpr std::string_view kPesos = "319731973197319731973";
  int soma = 0;
  for (size_t i = 0; i < t.size() && i < kPesos.size(); ++i) {
    // Each character is converted on its own: the one that is no digit is
    // the one the conversion error names.
    if (!text::IsDigit(t[i])) throw EFiscBoleto("'" + std::string(1, t[i]) + "' não é um valor inteiro válido");
    soma += (t[i] - '0') * (kPesos[i] - '0');
  }
  int d = 11 - soma % 11;
  if (d >= 10) d = 0;
  return std::to_string(d);
}

std::string TFiscBancoSicoob::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  if (LayoutVersaoArquivo == 810) return titulo.NossoNumero;
  // The width of the title's carteira (the stored title does not keep it).
  CalcularTamMaximoNossoNumero(titulo.Carteira);
  return Zeros(SemZerosEsquerda(titulo.NossoNumero), static_cast<size_t>(TamanhoMaximoNossoNum)) + "-" +
         CalcularDigitoVerificador(titulo);
}

// The code's last character is shown as its digit: "12345" ends as "1234-5". An empty code returns
// early because size() - 1 would wrap around.
std::string TFiscBancoSicoob::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string& codigo = c.CodigoCedente;
  if (codigo.empty()) return c.Agencia + "/-";
  return c.Agencia + "/" + codigo.substr(0, codigo.size() - 1) + "-" + codigo.substr(codigo.size() - 1);
}

std::string TFiscBancoSicoob::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string fator = CalcularFatorVencimento(titulo.Vencimento);
  const std::string juntado = SemZerosEsquerda(titulo.NossoNumero) + CalcularDigitoVerificador(titulo);
  if (titulo.Carteira != "1" && titulo.Carteira != "3" && titulo.Carteira != "9")
    throw EFiscBoleto("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
  const TFiscCedente& c = Boleto().Cedente;
  std::string cauda;
  if (titulo.Carteira == "9") {
    const std::string& transmissao = c.CodigoTransmissao.empty() ? c.CodigoCedente : c.CodigoTransmissao;
    cauda = Zeros(text::Trim(transmissao), 9) + Zeros(std::string_view(juntado).substr(0, 9), 9) +
            Zeros(text::Trim(c.Modalidade), 2);
  } else {
    cauda = Zeros(text::Trim(c.Modalidade), 2) + Zeros(text::Trim(c.CodigoCedente), 7) +
            Zeros(std::string_view(juntado).substr(0, 8), 8) +
            Zeros(std::to_string(titulo.Parcela < 1 ? 1 : titulo.Parcela), 3);
  }
  // Either tail has 20 characters (9+9+2 or 2+7+8+3), so carteira and agency bring the free field
  // to 25.
  const std::string livre = Zeros(titulo.Carteira, 1) + Zeros(text::OnlyDigits(c.Agencia), 4) + cauda;
  // Cents half to even, as the bank's own figure.
  const std::string sem_digito = "7569" + fator + Zeros(std::to_string(CentavosPar(titulo.ValorDocumento)), 10) + livre;
  const std::string codigo =
      sem_digito.substr(0, 4) + CalcularDigitoCodigoBarras(sem_digito) + sem_digito.substr(4);
  ConferirCodigoBarras(codigo, &titulo);
  return codigo;
}

}  // namespace quinvo::boleto
