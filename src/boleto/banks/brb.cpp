// BRB: ASBACE key, barcode, printed fields, DCB remittance and return.
#include "boleto/banks/brb.h"

#include <algorithm>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_asbace.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// What BRB's detail is written from besides the title: the days of its two
// instructions.
struct TFiscRemessaBRB : C {
  // One text per instruction slot of the detail. "00" stays until GerarRegistroTransacao400 gives
  // that slot a day count.
  std::string Dias1 = "00", Dias2 = "00";
};
// The field functions get only the base context, and this cast back is not checked at run time. A
// record that reads Dias1 or Dias2 must therefore be written from an object that Contexto built,
// never from a plain C.
const TFiscRemessaBRB& Dados(const C& x) { return static_cast<const TFiscRemessaBRB&>(x); }
TFiscBancoBRB& BRB(const C& x) { return static_cast<TFiscBancoBRB&>(x.Layout); }

// Positions count from 1 and the fields follow on without a gap: 6 + 3 + 3 + 6 + 1 + 8 + 6 + 6 =
// 39. Widening one field means moving the start of each later one and raising the total.
const Registro kHeader(39, {
    {1, 6, P::Texto, "DCB001"},
    {7, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {10, 3, P::Numerico, "Agencia", fonte::Agencia},
    {13, 6, P::Numerico, "Conta", [](const C& x) { return text::OnlyDigits(x.Cedente.Conta); }},
    {19, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {20, 8, P::Numerico, "Data", [](const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "yyyymmdd"); }},
    {28, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    // The records of the file: the header and one per title.
    {34, 6, P::Numerico, "Registros", [](const C& x) { return Num(static_cast<int64_t>(x.Boleto.ListadeBoletos().size()) + 1); }},
});
// The fields cover the line without a gap, the last one running from 329 for 72 characters up to
// 400. Fields that depend on the instructions read values which GerarRegistroTransacao400 sets
// first, so the table cannot be written from a title alone.
const Registro kDetalhe(400, {
    {1, 2, P::Numerico, "01"},
    {3, 3, P::Numerico, "Agencia", [](const C& x) { return x.Cedente.Agencia; }},
    {6, 6, P::Numerico, "Conta", fonte::Conta},
    {12, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {13, 14, P::Texto, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {27, 35, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {62, 35, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + ", " + x.S().Numero + " " + x.S().Complemento; }},
    {97, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {112, 2, P::TextoLivre, "UF", fonte::UF},
    {114, 8, P::Numerico, "CEP", [](const C& x) { return cnab::Primeiros(text::PadRight(text::OnlyDigits(x.S().CEP), 8, '0'), 8); }},
    {122, 1, P::Numerico, "TipoSacado", [](const C& x) {
       // A person type other than the two named ones is still written, as "9", so the field is
       // never blank.
       const TFiscPessoa p = x.S().Pessoa;
       return std::string(p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "9"); }},
    {123, 13, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {136, 1, P::TextoLivre, "Modalidade", [](const C& x) { return x.Cedente.Modalidade; }},
    {137, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {145, 2, P::Numerico, "Especie", [](const C& x) {
       // The comparison ignores case, so "dm" gives "21" just as "DM" does; a kind outside the
       // four listed, or an empty one, becomes "39".
       const std::string e = text::UpperAscii(x.T().EspecieDoc);
       return std::string(e == "DM" ? "21" : e == "NP" ? "22" : e == "RC" ? "25" : e == "DP" ? "31" : "39"); }},
    {147, 1, P::Numerico, "0"}, {148, 1, P::Numerico, "0"}, {149, 2, P::Numerico, "02"}, {151, 3, P::Numerico, "070"},
    // The first four characters of the agreement; a shorter one is
    // zero-filled so the line keeps its width.
    {154, 4, P::Numerico, "Convenio", [](const C& x) {
       // A blank agreement is written as "0050", "12" becomes "0012" and "123456" becomes "1234".
       const std::string& c = x.Cedente.Convenio;
       return text::Trim(c).empty() ? std::string("0050") : text::PadLeft(cnab::Primeiros(c, 4), 4, '0'); }},
    {158, 30, P::Texto, ""},
    {188, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {196, 14, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {210, 12, P::Numerico, "NossoNumero", [](const C& x) {
       // Modalities 1 and 2 carry the last 12 characters of the ASBACE key, which fill the field
       // exactly. Another number writes "0" without building the key, so the refusals in
       // MontarChaveASBACE do not apply to it here.
       const int64_t modalidade = regras::InteiroOu(x.Cedente.Modalidade, 1);
       return modalidade == 1 || modalidade == 2 ? BRB(x).MontarCampoNossoNumero(x.T()) : std::string("0"); }},
    {222, 2, P::Numerico, "CodigoMora", [](const C& x) { return std::string(x.T().ValorMoraJuros > 0 ? "50" : "00"); }},
    {224, 14, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {238, 14, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {252, 2, P::Numerico, "CodigoDesconto", [](const C& x) { return std::string(x.T().ValorDesconto > 0 ? "53" : "00"); }},
    {254, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // Hangs on the same test as the discount code above, so code "00" always goes with a zero
       // date, even when the title still holds a discount date.
       return x.T().ValorDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {262, 14, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {276, 2, P::Numerico, "Instrucao1", [](const C& x) { return x.T().Instrucao1; }},
    {278, 2, P::Numerico, "Dias1", [](const C& x) { return Dados(x).Dias1; }},
    {280, 2, P::Numerico, "Instrucao2", [](const C& x) { return x.T().Instrucao2; }},
    {282, 2, P::Numerico, "Dias2", [](const C& x) { return Dados(x).Dias2; }},
    {284, 5, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {289, 40, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {329, 72, P::Texto, ""},
});

// The title is left unset, which is enough for the header; whoever writes a detail must set
// x.Titulo before the table is run. The context refers to the collection and its beneficiary, so
// it must not outlive them.
TFiscRemessaBRB Contexto(TFiscBancoBRB& banco, TFiscBoleto& b) {
  TFiscRemessaBRB x{{banco, b, b.Cedente}};
  x.Banco = 70;
  return x;
}

// A date of a return line only when its digits are not all zeros.
void DataSeHouver(Y& x, std::string_view v, void (*poe)(TFiscTitulo&, TFiscData)) {
  // An all-zero date leaves what the title already holds untouched instead of overwriting it with
  // an empty date.
  if (regras::InteiroOu(v, 0) != 0) poe(x.T(), cnab::Data8(v, 1));
}
// Each row gives the start, the width and the setter for one piece of a return line. The amounts
// are 13 wide here, against 14 in the remittance, so the positions of kDetalhe cannot be reused.
constexpr cnab::TFiscCampoLido kDetalheLido[] = {
    {71, 12, para::NossoNumero},
    {93, 13, para::Texto<&TFiscTitulo::SeuNumero>},
    {109, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {111, 8, para::Data8<&TFiscTitulo::DataOcorrencia>},
    {129, 12, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {149, 8, [](Y& x, std::string_view v) {
       DataSeHouver(x, v, [](TFiscTitulo& t, TFiscData d) { t.SetVencimento(d); }); }},
    {157, 13, para::ValorDocumento},
    {180, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {206, 13, para::MoraJuros},
    {219, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {232, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {245, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {258, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {284, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {300, 8, [](Y& x, std::string_view v) {
       DataSeHouver(x, v, [](TFiscTitulo& t, TFiscData d) { t.DataBaixa = d; }); }},
};
// Only lines marked "1" have a field table; the header is read separately in LerRetorno400.
constexpr cnab::TFiscRegistroLido kRetorno[] = {{"1", true, kDetalheLido}};

}  // namespace

std::span<const TFiscCampoCNAB> BRBRegistro(char registro) {
  // A letter without a table gives an empty span, so callers can test for emptiness instead of
  // catching an error.
  switch (registro) {
    case 'H': return kHeader;
    case '1': return kDetalhe;
    default: return {};
  }
}

TFiscBancoBRB::TFiscBancoBRB(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "BRB";
  Numero = 70;
  Digito = 1;
  TamanhoMaximoNossoNum = 12;
  TamanhoAgencia = 3;
  TamanhoConta = 6;
  TamanhoCarteira = 3;
  // Written as the version field of the header, so changing it changes the remittance.
  LayoutVersaoArquivo = 75;
}

// The key has 25 characters: "000", agency 3, account 6, account digit 1, modality 1, number 6,
// "070" and two check digits. Agency 058, account 600200-6, modality 1 and number 1 give
// 00005860020061000001070 and the digits 45. Both the barcode and the printed nosso número are cut
// from it, so a change here moves both.
std::string TFiscBancoBRB::MontarChaveASBACE(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string modalidade = text::Trim(c.Modalidade);
  // The modality supplies one character in the middle of the key; an empty one would shorten the
  // key and shift the number and all that follows it.
  if (modalidade.empty()) throw quinvo::Exception("Campo Modalidade não informado, impossivel continuar.");
  // A nosso número that is no number is refused, not read from its digits.
  const std::string nosso = std::to_string(regras::Inteiro(titulo.NossoNumero));
  // Six places in the key: a longer number would be cut to another title's.
  if (nosso.size() > 6)
    throw EFiscBoleto("BRB: o Nosso Número \"" + titulo.NossoNumero + "\" excede as 6 posições da chave ASBACE");
  // Must come to exactly 23 characters, because both digit routines cut their input there and
  // MontarCampoNossoNumero counts on position 13.
  const std::string base = "000" + text::FitLeft(text::OnlyDigits(c.Agencia), 3, '0') +
                           text::FitLeft(text::OnlyDigits(c.Conta), 6, '0') + text::FitLeft(c.ContaDigito, 1, '0') +
                           modalidade.substr(0, 1) + text::PadLeft(nosso, 6, '0') + "070";
  return base + CalculaDigitosChaveASBACE(base);
}

std::string CalculaModulo11(const std::string& digitos, int pesoMaximo, bool resto) {
  // The converted digits are dropped; the call comes first because the loop subtracts '0' from
  // each character and would count a letter as a wrong value.
  regras::ConverterDigitos(digitos);
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    // With a maximum of 7 the weights from the right run 2, 3, 4, 5, 6, 7, 2, 3 and so on.
    peso = peso >= pesoMaximo ? 2 : peso + 1;
  }
  const int r = soma % 11;
  if (resto) return std::to_string(r);
  // For 0 and 1 the subtraction would give 11 and 10, two characters where the barcode has room
  // for one.
  return std::to_string(r == 0 || r == 1 || r == 10 ? 1 : 11 - r);
}

int CalculaPrimeiroDigitoASBACE(const std::string& chave) {
  // Cutting at 23 lets a caller pass a complete key as well: its own check digits are not counted.
  const std::string k = chave.substr(0, 23);
  regras::ConverterDigitos(k);
  int soma = 0, peso = 2;
  for (auto it = k.rbegin(); it != k.rend(); ++it) {
    const int p = (*it - '0') * peso;
    // Taking 9 off a two-digit product equals adding its digits: 6 x 2 = 12 counts as 3.
    soma += p > 9 ? p - 9 : p;
    peso = peso == 2 ? 1 : 2;
  }
  // A sum of 26 gives 4; a sum ending in 0 needs its own case, or the result would be 10.
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// The first digit goes in and may come out changed, so the caller must use it only after this
// call.
int CalculaSegundoDigitoASBACE(const std::string& chave, int& primeiro) {
  const std::string k = chave.substr(0, 23);
  // A remainder of 1 moves the first digit up; of the ten first digits one
  // at most leaves that remainder, so this ends by the second turn.
  for (;;) {
    // The first digit stands rightmost and so has weight 2. In the example key the sum with 4 is
    // 171, remainder 6, which gives the second digit 5.
    const int r = std::stoi(CalculaModulo11(k + static_cast<char>('0' + primeiro), 7, true));
    if (r == 0) return 0;
    // Remainders 2 to 10 give 9 to 1, so the result is always a single digit.
    if (r > 1) return 11 - r;
    // Raising the digit by one adds 2 to the sum, so remainder 1 becomes 3 and the second digit 8.
    // Going from 9 to 0 takes 18 off, which leaves remainder 5 and the second digit 6.
    primeiro = primeiro == 9 ? 0 : primeiro + 1;
  }
}

std::string TFiscBancoBRB::CalculaDigitosChaveASBACE(const std::string& chave) {
  int primeiro = CalculaPrimeiroDigitoASBACE(chave);
  // Kept as a statement of its own: it may alter the first digit, and the text below must be
  // joined from the final value.
  const int segundo = CalculaSegundoDigitoASBACE(chave, primeiro);
  return std::to_string(primeiro) + std::to_string(segundo);
}

// Skips the 13 characters of zeros, agency, account and account digit; the example key leaves
// 100000107045.
std::string TFiscBancoBRB::MontarCampoNossoNumero(const TFiscTitulo& titulo) { return MontarChaveASBACE(titulo).substr(13); }

std::string TFiscBancoBRB::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  // Going through a number drops surplus leading zeros, and the padding then restores six places.
  std::string conta = text::PadLeft(std::to_string(regras::Inteiro(c.Conta)), 6, '0');
  std::string milhar;
  for (size_t i = 0; i < conta.size(); ++i) {
    // A dot goes in where the digits still to come are a multiple of three, but not before the
    // first: 600200 becomes 600.200.
    if (i > 0 && (conta.size() - i) % 3 == 0) milhar += '.';
    milhar += conta[i];
  }
  return "000-" + text::FitLeft(c.Agencia, 3, '0') + "." + milhar + "-" + text::FitLeft(c.ContaDigito, 1, '0');
}

std::string TFiscBancoBRB::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // Bank, currency, factor, amount and key; BRB closes them with its own
  // modulo 11 (weights 2 to 9).
  const std::string montado = cnab::asbace::CodigoBarras(*this, titulo, MontarChaveASBACE(titulo));
  // Takes out the check digit at the fifth place, because the new one is counted over the other
  // characters. The minimum keeps the start of the second piece within the text when it is shorter
  // than five characters.
  const std::string semDigito = montado.substr(0, 4) + montado.substr(std::min<size_t>(5, montado.size()));
  const std::string barras = semDigito.substr(0, 4) + CalculaModulo11(semDigito, 9, false) + semDigito.substr(4);
  // The check runs on the rebuilt text, after the new digit is in place.
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

// Codes 6 and 9 both count as settled, and an unlisted code still gets a type, so one new code
// does not stop the reading of a return file.
TFiscTipoOcorrencia TFiscBancoBRB::CodOcorrenciaToTipo(int codigo) {
  switch (codigo) {
    case 0: return T::toRetornoBaixadoPorDevolucao;
    case 2: return T::toRetornoRegistroConfirmado;
    case 5: return T::toRetornoLiquidadoSemRegistro;
    case 6:
    case 9: return T::toRetornoLiquidado;
    default: return T::toRetornoOutrasOcorrencias;
  }
}

// The remittance number is not used. The header announces one record per title of the list plus
// itself, so each listed title must then get exactly one detail.
void TFiscBancoBRB::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  remessa.push_back(kHeader.Montar(Contexto(*this, Boleto())));
}

// Works out the two instruction slots, then writes the line. The order matters: interest and fine
// claim their own slots, the payment limit looks for a free one, and protest comes last because it
// takes the first slot.
void TFiscBancoBRB::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscRemessaBRB x = Contexto(*this, Boleto());
  // The table reads the title through this pointer, so it must be set before Montar.
  x.Titulo = &t;
  // The instructions the title carries to the bank (written back to it).
  t.Instrucao1 = t.ValorMoraJuros > 0 ? "01" : "00";
  // "00" also marks the slot as free, which the tests below rely on.
  t.Instrucao2 = t.PercentualMulta > 0 ? "03" : "00";
  if (t.DataLimitePagto > 0) {
    // A limit on the due date itself gets "13" with "00" days; one five days later gets "94" with
    // "05".
    const std::string codigo = t.DataLimitePagto == t.Vencimento ? "13" : "94";
    const std::string dias = text::FitLeft(Num(std::abs(regras::Dias(t.Vencimento, t.DataLimitePagto))), 2, '0');
    if (t.Instrucao1 == "00") {
      t.Instrucao1 = codigo;
      x.Dias1 = dias;
    } else if (t.Instrucao2 == "00") {
      t.Instrucao2 = codigo;
      x.Dias2 = dias;
    }
  }
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    const bool uteis = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis;
    // Working days come from the title as set; otherwise the calendar days from due date to
    // protest date are counted.
    const std::string dias = text::FitLeft(Num(uteis ? t.DiasDeProtesto : regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
    // The instruction and its days move together, so that each day count stays beside the code it
    // belongs to.
    if (text::Trim(t.Instrucao1) != "00") {
      t.Instrucao2 = t.Instrucao1;
      x.Dias2 = x.Dias1;
    }
    t.Instrucao1 = "09";
    x.Dias1 = dias;
  }
  // The detail goes in upper case as a whole, accented letters kept (the
  // text fields are written as keyed, their width counted in characters).
  remessa.push_back(regras::Maiusculas400(kDetalhe.Montar(x)));
}

void TFiscBancoBRB::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // An empty list is read as an empty header, so the first element is never touched when there is
  // none.
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  // Checked before anything is stored, so a file of another kind leaves the collection unchanged;
  // upper or lower case makes no difference.
  if (text::UpperAscii(Campo(header, 3, 7)) != "RETORNO")
    throw quinvo::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 95);
  // An amount that is no number reads 0.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno, true);
}

}  // namespace quinvo::boleto
