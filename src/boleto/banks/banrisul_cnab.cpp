// Banrisul CNAB 400 (header, detail, trailer; return) and CNAB 240
// (headers, segments P, Q, R, Y-04 and Y-52 numbered by the trailer step;
// return segments T, U and Y).
#include <cmath>

#include "boleto/banks/banrisul.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using cnab::Primeiros;

// Where a segment's number belongs until the trailer numbers the batch.
constexpr const char* kSequenciaPendente = "*****";

// What Banrisul's records are written from besides the title: the values
// a title's remittance works out once, and the trailers' counts.
struct TFiscRemessaBanrisul : C {
  // Values already formatted for segment P. Juros is 24 characters (code 1, date 8, amount 15),
  // and Protesto and DiasBaixa have three each. An empty Contrato is left to the field's own
  // filling.
  std::string Juros, Protesto, DiasBaixa, Carteira, Contrato, Distribuicao;
  // Used by the CNAB 240 trailers. Total is in cents, summed as an integer from the records
  // themselves.
  int64_t Registros = 0, Titulos = 0, Total = 0;
};
using X = TFiscRemessaBanrisul;
// The field functions receive the base type, so this downcast holds only for a context made by
// Contexto. Building one of these records from a plain base object would be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }
// Reaches members that the base layout lacks, such as TotalRemessa400. It relies on Contexto
// having been given a TFiscBanrisul.
TFiscBanrisul& Banrisul(const C& x) { return static_cast<TFiscBanrisul&>(x.Layout); }
// The same threshold as the private NovoLayout, repeated for the field functions; change both
// together.
bool Novo(const C& x) { return x.Layout.LayoutVersaoArquivo >= 103; }

// Digits at a width, or blanks when the value is absent.
std::string OuBrancos(bool presente, const std::string& digitos, size_t n) {
  // With 13 places, 12.50 gives 0000000001250 and an absent value gives 13 blanks. The digits are
  // worked out by the caller either way, as arguments are evaluated before the call.
  return presente ? text::FitLeft(digitos, n, '0') : std::string(n, ' ');
}
// A day count of at least two digits, its first two kept.
std::string Dias2(int64_t n) { return text::PadLeft(Num(n), 2, '0').substr(0, 2); }
// An instruction code right-aligned in two places.
std::string Instrucao(const std::string& s) { return text::PadLeft(text::Trim(s), 2, ' ').substr(0, 2); }
// A check digit, a blank when there is none.
std::string Digito(const std::string& d) { return text::PadLeft(d, 1, ' '); }
// The date has to be set and fall strictly after the due date; a protest dated on the due date
// counts as none. GerarRegistroTransacao400 and the DiasProtesto field both use this test, which
// keeps the instruction code and the day count in agreement.
bool Protesto400(const TFiscTitulo& t) { return t.DataProtesto > 0 && t.DataProtesto > t.Vencimento; }
bool Baixa400(const TFiscTitulo& t) { return t.DataBaixa > 0 && t.DataBaixa > t.Vencimento; }
std::string Endereco(const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }

// Agency (four characters) and beneficiary code, 13 digits.
std::string Identificacao(const C& x) {
  // Agency 0340 and code 123456789 make exactly 13 digits, 0340123456789; a shorter pair is filled
  // with zeros on the left. Punctuation in the code is dropped.
  const std::string agencia = text::Trim(x.Cedente.Agencia);
  return text::FitLeft(Primeiros(agencia, 4) + text::OnlyDigits(x.Cedente.CodigoCedente), 13, '0');
}

// Each row gives the first position (counted from 1), the width and the kind, then either a
// literal or a field name with the function that supplies it. The rows must follow on without
// gaps: 1+9 = 10, 10+17 = 27, up to 395+6-1 = 400.
const Registro kHeader400(400, {
    {1, 9, P::TextoLivre, "01REMESSA"}, {10, 17, P::TextoLivre, ""},
    {27, 13, P::Numerico, "Identificacao", Identificacao},
    {40, 7, P::TextoLivre, ""},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 11, P::TextoLivre, "041BANRISUL"}, {88, 7, P::TextoLivre, ""},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 294, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
// Written once per title by GerarRegistroTransacao400, which first fills the title's instruction
// and mora codes. Optional amounts and dates go as blanks when absent, so they are declared as
// free text and bring their own zeros.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 16, P::TextoLivre, ""},
    {18, 13, P::Numerico, "Identificacao", Identificacao},
    {31, 7, P::TextoLivre, ""},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    // The number filled with zeros on the right, its two digits apart.
    {63, 8, P::TextoLivre, "NossoNumero", [](const C& x) { return Primeiros(text::PadRight(x.T().NossoNumero, 8, '0'), 8); }},
    {71, 2, P::Numerico, "Digitos", [](const C& x) {
       return TFiscBanrisul::CalculaDigitosChaveASBACE(text::FitLeft(x.T().NossoNumero, 8, '0')); }},
    {73, 32, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem[0]; }},
    {105, 3, P::TextoLivre, ""},
    {108, 1, P::TextoLivre, "Carteira", [](const C& x) {
       // Linked titles are C, vendor ones F and all other kinds 1.
       const TFiscCaracTitulo k = x.T().CaracTitulo;
       return std::string(k == TFiscCaracTitulo::tcVinculada ? "C" : k == TFiscCaracTitulo::tcVendor ? "F" : "1"); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "041"}, {143, 5, P::TextoLivre, ""},
    {148, 2, P::Numerico, "Emissao", [](const C& x) {
       // 06 when the bank issues the slip, 04 when it reissues, 08 in every other case.
       const TFiscResponEmissao e = x.Cedente.ResponEmissao;
       return std::string(e == TFiscResponEmissao::tbBancoEmite ? "06" : e == TFiscResponEmissao::tbBancoReemite ? "04" : "08"); }},
    {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::TextoLivre, "Instrucao1", [](const C& x) { return Instrucao(x.T().Instrucao1); }},
    {159, 2, P::TextoLivre, "Instrucao2", [](const C& x) { return Instrucao(x.T().Instrucao2); }},
    {161, 1, P::TextoLivre, "CodigoMora", [](const C& x) { return Primeiros(text::Trim(x.T().CodigoMora), 1); }},
    {162, 12, P::TextoLivre, "ValorMora", [](const C& x) { return OuBrancos(x.T().ValorMoraJuros > 0, Vezes100(x.T().ValorMoraJuros), 12); }},
    {174, 6, P::TextoLivre, "DataDesconto", [](const C& x) { return OuBrancos(x.T().DataDesconto != 0, D6(x.T().DataDesconto), 6); }},
    {180, 13, P::TextoLivre, "ValorDesconto", [](const C& x) { return OuBrancos(x.T().ValorDesconto > 0, Centavos(x.T().ValorDesconto), 13); }},
    {193, 13, P::TextoLivre, "ValorIOF", [](const C& x) { return OuBrancos(x.T().ValorIOF > 0, Centavos(x.T().ValorIOF), 13); }},
    {206, 13, P::TextoLivre, "ValorAbatimento", [](const C& x) {
       return OuBrancos(x.T().ValorAbatimento > 0, Centavos(x.T().ValorAbatimento), 13); }},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 35, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {270, 5, P::TextoLivre, ""},
    {275, 40, P::TextoLivre, "Endereco", Endereco},
    {315, 7, P::TextoLivre, ""},
    // The fine rate in tenths of a percent.
    {322, 3, P::TextoLivre, "Multa", [](const C& x) {
       // 2% is written as 020 and 12.5% as 125. Rounding comes before the cast, because 0.1 steps
       // are not exact in binary and truncation could lose a tenth.
       return OuBrancos(x.T().PercentualMulta > 0, Num(static_cast<int64_t>(std::nearbyint(x.T().PercentualMulta * 10))), 3); }},
    {325, 2, P::Numerico, "DiasMora", [](const C& x) {
       // Counts the days from the due date to the start of interest, so 5 days give 05. An unset
       // date, or one not after the due date, gives 00.
       const TFiscTitulo& t = x.T();
       return t.DataMoraJuros > 0 && t.DataMoraJuros > t.Vencimento ? Dias2(regras::Dias(t.Vencimento, t.DataMoraJuros))
                                                                    : std::string("00"); }},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return Primeiros(text::PadRight(text::OnlyDigits(x.S().CEP), 8, '0'), 8); }},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 18, P::TextoLivre, ""},
    {370, 2, P::TextoLivre, "DiasProtesto", [](const C& x) {
       // One field serves both instructions and protest goes first: with both dates valid, the
       // write-off days are not written. With neither it stays blank, which goes with the
       // instruction 23 set by GerarRegistroTransacao400.
       const TFiscTitulo& t = x.T();
       return Protesto400(t) ? Dias2(regras::Dias(t.Vencimento, t.DataProtesto))
              : Baixa400(t)  ? Dias2(regras::Dias(t.Vencimento, t.DataBaixa))
                             : std::string("  "); }},
    {372, 23, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// The total is read from the layout object, where the detail calls have summed it, so this record
// is right only after all details have been generated.
const Registro kTrailer400(400, {
    {1, 1, P::Numerico, "9"}, {2, 26, P::TextoLivre, ""},
    {28, 13, P::Numerico, "Total", [](const C& x) { return Centavos(Banrisul(x).TotalRemessa400); }},
    {41, 354, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// Anything other than a natural person is written as 2.
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
std::string Conta(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string AgenciaDigito(const C& x) { return Digito(x.Cedente.AgenciaDigito); }
std::string ContaDigito(const C& x) { return Digito(x.Cedente.ContaDigito); }

// First line of the CNAB 240 file. Its version field prints LayoutVersaoArquivo, the same number
// that Novo tests, so the declared version and the form of the records agree.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "041"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 13, P::Numerico, "Convenio", [](const C& x) { return text::OnlyDigits(x.Cedente.Convenio); }},
    {46, 7, P::Texto, ""}, {53, 1, P::Numerico, "0"},
    {54, 4, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {59, 12, P::Numerico, "Conta", Conta},
    {71, 1, P::TextoLivre, "ContaDigito", ContaDigito},
    {72, 1, P::Texto, ""},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "BANRISUL"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 14, P::Numerico, "DataHora", [](const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "ddmmyyyyhhnnss"); }},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 5, P::Numerico, "00000"}, {172, 69, P::Texto, ""},
});
// Second line of the file, opening batch 0001. Several filler fields change with Novo: the service
// code and the credit date are zeros in the older form and blanks from 103 on.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "041"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"},
    {12, 2, P::TextoLivre, "Servico", [](const C& x) { return std::string(Novo(x) ? "" : "00"); }},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }},
    {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    // The layout from 103 on keeps the agreement's letters too; both forms
    // fill it with zeros on the left.
    {34, 13, P::TextoLivre, "Convenio", [](const C& x) {
       const std::string& c = x.Cedente.Convenio;
       return text::FitLeft(Novo(x) ? text::UpperLettersAndDigits(c) : text::OnlyDigits(c), 13, '0'); }},
    {47, 7, P::Texto, ""},
    {54, 5, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {60, 12, P::Numerico, "Conta", Conta},
    {72, 1, P::TextoLivre, "ContaDigito", ContaDigito},
    {73, 1, P::Texto, ""},
    {74, 30, P::TextoLivre, "Cedente", [](const C& x) {
       // The older form has the name right-aligned in its 30 places; the newer one passes it as it
       // is.
       return Novo(x) ? x.Cedente.Nome : text::PadLeft(Primeiros(x.Cedente.Nome, 30), 30, ' '); }},
    {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::TextoLivre, "DataCredito", [](const C& x) { return std::string(Novo(x) ? "" : "00000000"); }},
    {208, 33, P::Texto, ""},
});
// The fields start at 18 because Segmento240 provides the common beginning of a segment. This has
// to be the first segment of a title: the batch trailer looks for the letter P and reads the
// amount at 86-100 back from it.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", fonte::Agencia},
    {23, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {24, 12, P::Numerico, "Conta", Conta},
    {36, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {37, 1, P::Texto, ""},
    {38, 10, P::Numerico, "NossoNumero", [](const C& x) { return text::OnlyDigits(Banrisul(x).MontarCampoNossoNumero(x.T())); }},
    {48, 10, P::Texto, ""},
    {58, 1, P::Numerico, "Carteira", [](const C& x) { return Dados(x).Carteira; }},
    {59, 1, P::Numerico, "1"},
    {60, 1, P::Numerico, "Cadastramento", [](const C& x) { return std::string(Novo(x) ? "1" : "0"); }},
    {61, 1, P::Numerico, "Emissao", [](const C& x) {
       // 2 when the client issues the slip, 1 otherwise; the same choice opens the barcode's key,
       // so slip and remittance agree.
       return std::string(x.Cedente.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1"); }},
    {62, 1, P::TextoLivre, "Distribuicao", [](const C& x) { return Dados(x).Distribuicao; }},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
    {107, 2, P::TextoLivre, "Especie", [](const C& x) {
       // Document kinds as they are keyed, with their codes. The comparison is exact after
       // trimming, so dmi in small letters does not match DMI.
       static constexpr std::pair<const char*, const char*> kEspecies[] = {
           {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"LC", "07"}, {"NP", "12"},
           {"PC", "22"}, {"CC", "31"},  {"BDP", "32"}, {"OUTROS", "99"},
       };
       // The starting value is also the answer for a blank or unknown kind, so such a title goes
       // out as 02.
       std::string especie = "02";
       for (const auto& [e, cod] : kEspecies)
         if (text::Trim(x.T().EspecieDoc) == e) especie = cod;
       return especie; }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataProcessamento", [](const C& x) { return D8(x.T().DataProcessamento); }},
    {118, 24, P::Numerico, "Juros", [](const C& x) { return Dados(x).Juros; }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       // 1 is a discount with a date, 3 one without, 0 none. The two fields that follow repeat
       // these conditions so that code, date and amount never contradict each other.
       return std::string(x.T().ValorDesconto > 0 ? (x.T().DataDesconto > 0 ? "1" : "3") : "0"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", [](const C& x) { return x.T().SeuNumero.empty() ? x.T().NumeroDocumento : x.T().SeuNumero; }},
    {221, 3, P::Numerico, "Protesto", [](const C& x) { return Dados(x).Protesto; }},
    {224, 1, P::TextoLivre, "CodigoBaixa", [](const C& x) { return Primeiros(text::Trim(x.T().Instrucao2), 1); }},
    {225, 3, P::TextoLivre, "DiasBaixa", [](const C& x) { return Dados(x).DiasBaixa; }},
    {228, 2, P::Numerico, "09"},
    {230, 10, P::Numerico, "Contrato", [](const C& x) { return Novo(x) ? Dados(x).Contrato : std::string("0"); }},
    {240, 1, P::TextoLivre, "Fim", [](const C& x) { return std::string(Novo(x) ? "1" : ""); }},
}));
// The payer's data, written for every title right after segment P. The trailer's record count
// assumes this pair.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", Endereco},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 16, P::Numerico, "0"}, {170, 40, P::Texto, ""}, {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""},
}));
// Written only for titles with a fine, so PercentualMulta is above zero when these functions run.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
    {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().MultaValorFixo ? "1" : "2"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) { return D8(x.T().DataMulta); }},
    // A rate in hundredths of a percent from its tenths.
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       // MultaValorFixo decides what the number means. As a fixed amount 2.00 becomes 200 cents;
       // as a rate 2% becomes 20 tenths and then 200 hundredths, and any hundredths of a percent
       // are rounded to the nearest tenth.
       const TFiscTitulo& t = x.T();
       return t.MultaValorFixo ? Vezes100(t.PercentualMulta) : Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta * 10))) + "0"; }},
    {90, 90, P::Texto, ""},
    {180, 61, P::TextoLivre, "Final", [](const C& x) {
       // Both forms must fill 61 places: 20+8+3+5+1+12+2+1+9 in the newer one and 3+4+13+8+33 in
       // the older. Adjacent literals are joined by the compiler, which keeps each piece of the
       // layout visible.
       return Novo(x) ? std::string(20, ' ') + "00000000" "000" "00000" " " + std::string(12, '0') + "  " "0" + std::string(9, ' ')
                      : std::string("000" "0000") + std::string(13, '0') + "00000000" + std::string(33, ' '); }},
}));
// Its listed fields are all constants. The segment is added because a PIX key exists, but the key
// is not written here.
const Registro kSegmentoY04(240, cnab::Segmento240("Y", std::initializer_list<cnab::TFiscCampoEscrito>{
    {18, 2, P::Numerico, "04"}, {20, 61, P::Texto, ""}, {81, 1, P::Numerico, "5"}, {82, 159, P::Texto, ""},
}));
// The pointer leads into the title's own list and is null past its end, which lets the record
// below carry one invoice or two.
const TFiscDadosNFe* NFe(const C& x, size_t i) {
  return i < x.T().ListaDadosNFe.size() ? &x.T().ListaDadosNFe[i] : nullptr;
}
// The first invoice is used without a null check, so this record may be built only for a title
// with at least one; GerarRegistroTransacao240 checks that first. There is room for two, and
// further invoices are not written.
const Registro kSegmentoY52(240, cnab::Segmento240("Y", {
    {18, 2, P::Numerico, "52"},
    {20, 15, P::TextoLivre, "NumNFe1", [](const C& x) { return NFe(x, 0)->NumNFe; }},
    {35, 15, P::Numerico, "ValorNFe1", [](const C& x) { return Centavos(NFe(x, 0)->ValorNFe); }},
    {50, 8, P::Numerico, "EmissaoNFe1", [](const C& x) { return D8(NFe(x, 0)->EmissaoNFe); }},
    {58, 44, P::TextoLivre, "ChaveNFe1", [](const C& x) { return NFe(x, 0)->ChaveNFe; }},
    {102, 15, P::TextoLivre, "NumNFe2", [](const C& x) { return NFe(x, 1) ? NFe(x, 1)->NumNFe : std::string(); }},
    {117, 15, P::Numerico, "ValorNFe2", [](const C& x) { return NFe(x, 1) ? Centavos(NFe(x, 1)->ValorNFe) : std::string("0"); }},
    {132, 8, P::Numerico, "EmissaoNFe2", [](const C& x) { return NFe(x, 1) ? D8(NFe(x, 1)->EmissaoNFe) : std::string("0"); }},
    // One invoice: the second's number blank, the rest of it zeros.
    {140, 44, P::TextoLivre, "ChaveNFe2", [](const C& x) { return NFe(x, 1) ? NFe(x, 1)->ChaveNFe : std::string(44, '0'); }},
    {184, 57, P::Texto, ""},
}));
// Closes the batch with the counts and the total that GerarRegistroTrailler240 puts into the
// context; a context fresh from Contexto would print zeros.
const Registro kTraillerLote(240, {
    {1, 8, P::Numerico, "04100015"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 6, P::Numerico, "Titulos", [](const C& x) { return Num(Dados(x).Titulos); }},
    {30, 17, P::Numerico, "Valor", [](const C& x) { return Num(Dados(x).Total); }},
    {47, 194, P::TextoLivre, "Final", [](const C& x) {
       // Depends on the batch version, unlike the other records, which test the file version. Each
       // form fills 194 places: 69+125 or 77+117.
       return x.Layout.LayoutVersaoLote > 59 ? std::string(69, '0') + std::string(125, ' ')
                                             : std::string(77, '0') + std::string(117, ' '); }},
});
// Adds the file's own header and trailer to the batch count, so a batch of 9 records makes a file
// of 11.
const Registro kTraillerArquivo(240, {
    {1, 8, P::Numerico, "04199999"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros + 2); }},
    {30, 6, P::Numerico, "000000"}, {36, 205, P::Texto, ""},
});

// Movement codes beyond the common ones. Codes differ between the layouts: stopping a protest is
// 10 here, while the CNAB 240 table has 18 and 19 for cancelling the instruction.
constexpr auto kMovimentos400 = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaProtestar, "09"},
    {T::toRemessaSustarProtesto, "10"},
    {T::toRemessaAlterarNumeroDiasProtesto, "16"},
});
constexpr auto kMovimentos240 = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaAlterarJurosMora, "12"},
    {T::toRemessaAlterarMulta, "14"},
});

// Starts every record from a fresh context, so nothing worked out for one title leaks into the
// next. The context refers to the layout, the Boleto and its Cedente and must not outlive them.
X Contexto(TFiscBanrisul& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = 41;
  return x;
}

std::string MaiusculoNome(const std::string& nome) { return text::UpperAscii(nome); }

// ---- records read -----------------------------------------------------------

void Motivos(Y& x, size_t de, size_t ate) {
  TFiscTitulo& t = x.T();
  // The codes are two characters each and ate is where the last one starts, not where it ends: 383
  // to 391 reads five codes, at 383, 385, 387, 389 and 391.
  for (size_t p = de; p <= ate; p += 2) {
    const std::string motivo(Campo(x.Linha, p, 2));
    // Blank pairs are skipped, not taken as the end, so a code after a gap is still read. A pair
    // of zeros is not blank and is kept.
    if (motivo == "  " || motivo.empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    // Needs OcorrenciaOriginal.Tipo to be set already, because the type chooses the table of
    // texts. Both lists grow together, so the same index gives a code and its description.
    t.DescricaoMotivoRejeicaoComando.push_back(x.Layout.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, text::Trim(motivo)));
  }
}
// A date of zeros leaves the member as it was instead of sending zeros to the date conversion. The
// member pointer lets several dates share this test.
void DataSeNaoZero(Y& x, std::string_view v, TFiscData TFiscTitulo::*m) {
  if (InteiroOuZero(v) != 0) x.T().*m = cnab::Data6(v, 1);
}
// Position, width and destination of each field. The nosso número is read with its two check
// digits, ten characters in all, hence the width that LerRetorno400 gives the layout beforehand.
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {63, 10, para::Texto<&TFiscTitulo::NossoNumero>},
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {267, 13, para::MoraJuros},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {147, 6, [](Y& x, std::string_view v) { DataSeNaoZero(x, v, &TFiscTitulo::Vencimento); }},
    {296, 6, [](Y& x, std::string_view v) { DataSeNaoZero(x, v, &TFiscTitulo::DataCredito); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
};
// Reasons come with the rejections (3) and the changes of data (16) and
// instructions (18) only.
void Detalhe400(Y& x) {
  const int codigo = static_cast<int>(InteiroOuZero(Campo(x.Linha, 109, 2)));
  // Set before the reasons are read, since their descriptions depend on it.
  x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(codigo);
  if (codigo == 3 || codigo == 16 || codigo == 18) Motivos(x, 383, 391);
}
// Ties records starting with 1 to their fields and to Detalhe400, which handles the occurrence.
// The CNAB 400 code table in banrisul.cpp has the same name; each is in its own unnamed namespace,
// so they do not clash.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido400, Detalhe400}};

// NumeroDocumento is placed before SeuNumero on purpose: a blank SeuNumero takes the document
// number, which must have been read by then.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {133, 1, [](Y& x, std::string_view v) {
       // The number is right-aligned in 134-148, so its start depends on the kind of person: 11
       // digits from 138 for a CPF, 14 from 135 for a CNPJ and all 15 otherwise. Each slice ends
       // at 148.
       TFiscSacado& s = x.T().Sacado;
       s.Pessoa = v == "1" ? TFiscPessoa::pFisica : v == "2" ? TFiscPessoa::pJuridica : TFiscPessoa::pOutras;
       s.CNPJCPF = std::string(v == "1" ? Campo(x.Linha, 138, 11) : v == "2" ? Campo(x.Linha, 135, 14) : Campo(x.Linha, 134, 15)); }},
    {149, 40, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = text::Trim(v); }},
    {59, 15, para::Aparado<&TFiscTitulo::NumeroDocumento>},
    {106, 25, [](Y& x, std::string_view v) { x.T().SeuNumero = text::Trim(v).empty() ? x.T().NumeroDocumento : std::string(v); }},
    {58, 1, para::Texto<&TFiscTitulo::Carteira>},
    // Eight digits, or the ten of the field with LerNossoNumeroCompleto
    // (the width the reader gives the layout while the title is read).
    {38, 10, [](Y& x, std::string_view v) { x.T().NossoNumero = Primeiros(v, static_cast<size_t>(x.Layout.TamanhoMaximoNossoNum)); }},
    {74, 8, para::Data8<&TFiscTitulo::Vencimento>},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// Segment U: the amounts, then the occurrence and credit dates.
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {138, 8, para::Data8<&TFiscTitulo::DataOcorrencia>},
    {146, 8, para::Data8<&TFiscTitulo::DataCredito>},
};
void SegmentoT(Y& x) {
  const std::string_view codigo = Campo(x.Linha, 16, 2);
  // AB is the one occurrence code made of letters. It becomes 999 because the tables are keyed by
  // integers; read as a number it would lose its meaning.
  x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(codigo == "AB" ? 999 : static_cast<int>(InteiroOuZero(codigo)));
  // Five reasons of two characters, at 214 to 223. They are read for every occurrence here, unlike
  // in the CNAB 400, and come after the type because their texts depend on it.
  Motivos(x, 214, 222);
}

}  // namespace

std::span<const TFiscCampoCNAB> BanrisulRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'9', kTrailer400}});
}

std::span<const TFiscCampoCNAB> BanrisulRegistro240(char registro) {
  // Y-04 and Y-52 are both segment Y, so the second is asked for with N.
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'Y', kSegmentoY04}, {'N', kSegmentoY52}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBanrisul::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  // Starts the sum for a new file. Without it, a second remittance from the same object would
  // include the first one's amounts.
  TotalRemessa400 = 0;
  remessa.push_back(regras::Maiusculas400(kHeader400.Montar(Contexto(*this, Boleto()))));
}

// Changes the title as well as writing it: the codes chosen here stay in CodigoMora, Instrucao1
// and Instrucao2 after the call. The header has to come first, because it clears the total that
// each call adds to.
void TFiscBanrisul::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  // The title takes the codes the detail writes for it.
  if (t.CodigoMora.empty()) t.CodigoMora = "0";
  // Due on the 10th with protest on the 15th gives instruction 09 and 05 in the days field. A code
  // already given for a protest or write-off is kept, but without a valid date Instrucao1 is
  // replaced by 23, whatever it held.
  if (Protesto400(t)) {
    if (text::Trim(t.Instrucao1).empty()) t.Instrucao1 = "09";
  } else if (Baixa400(t)) {
    if (text::Trim(t.Instrucao1).empty()) t.Instrucao1 = "15";
  } else {
    t.Instrucao1 = "23";
  }
  // A fine needs an instruction of its own, placed in the second slot if that is free. In the CNAB
  // 240 the same member holds the write-off code instead.
  if (t.PercentualMulta > 0 && t.Instrucao2.empty()) t.Instrucao2 = "18";
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  // The list already holds the header, so the first detail is number 2.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // A type without a row in the table goes out as 01.
  x.Movimento = cnab::Movimento(kMovimentos400, t.OcorrenciaOriginal.Tipo, "01");
  // Every detail adds its amount, whatever its movement.
  TotalRemessa400 += t.ValorDocumento;
  remessa.push_back(regras::Maiusculas400(kDetalhe400.Montar(x)));
}

void TFiscBanrisul::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  // The total is not cleared after being written; the next header does that.
  X x = Contexto(*this, Boleto());
  regras::AcrescentarMaiusculas400(kTrailer400, x, remessa);
}

void TFiscBanrisul::LerRetorno400(const std::vector<std::string>& retorno) {

  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  // An empty return becomes an empty header, so retorno[0] is not touched when the list has no
  // lines. The bank number in the header is checked before anything in the Boleto changes.
  if (regras::Inteiro(Campo(header, 77, 3)) != Numero)
    throw EFiscBoleto("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + MaiusculoNome(Nome));
  // The return carries ten-digit nosso números, and the layout keeps that width.
  TamanhoMaximoNossoNum = 10;
  const std::string nome = text::Trim(Campo(header, 47, 30));
  std::string agencia = text::Trim(Campo(header, 27, 4));
  std::string codigo = text::Trim(Campo(header, 31, 9));
  // The 13 places normally hold a four-digit agency and nine of code. Twelve digits in all mean a
  // three-digit agency: 340123456789 is first split as 3401 and 23456789, then read again as 0340
  // and 123456789.
  if ((text::OnlyDigits(agencia) + text::OnlyDigits(codigo)).size() == 12) {
    agencia = text::PadLeft(text::Trim(Campo(header, 27, 3)), 4, '0');
    codigo = text::Trim(Campo(header, 30, 9));
  }
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 386, 9)));
  b.DataArquivo = cnab::Data6(header, 95);
  TFiscCedente& c = b.Cedente;
  // Unless the Boleto is set to take its beneficiary from the file, the file must belong to the
  // one registered. The texts are compared, so leading zeros count. This comes before the Cedente
  // is overwritten, though file number and date are already set by then.
  if (!b.LeCedenteRetorno) {
    if (agencia != text::OnlyDigits(c.Agencia) || codigo != text::OnlyDigits(c.CodigoCedente))
      throw EFiscBoleto("Agência\\Conta do arquivo inválido");
  }
  c.Nome = nome;
  // Emptied so that old values do not remain beside the file's agency and code.
  c.CNPJCPF.clear();
  c.Convenio.clear();
  c.AgenciaDigito.clear();
  c.ContaDigito.clear();
  c.Agencia = agencia;
  // The code from the header goes into Conta; CodigoCedente is left alone.
  c.Conta = codigo;
  // Starts at index 1, past the header.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBanrisul::GerarRegistroHeader240(int numeroRemessa) {
  // The segment counters belong to one batch. The trailer clears them too, but a remittance
  // abandoned halfway never reaches it.
  FiQtdSegmentoR = FiQtdSegmentoY = 0;
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // Both headers go back as one string and so take one entry of the remittance list. The trailer's
  // counts depend on that.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Works out the values shared by the segments, picks the segments and returns them joined as one
// entry. All checks that can refuse a title come before the counters are raised, so a refused
// title does not distort the trailer. Instrucao2 is written back to the title.
std::string TFiscBanrisul::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const bool novo = NovoLayout();
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Movimento = cnab::Movimento(kMovimentos240, t.OcorrenciaOriginal.Tipo, "01");
  // The default for simple titles and for kinds without a case. Contrato is set for two kinds
  // only, and segment P writes it only in the newer layout.
  x.Carteira = "1";
  switch (t.CaracTitulo) {
    case TFiscCaracTitulo::tcSimples: x.Contrato = "805076"; break;
    case TFiscCaracTitulo::tcVinculada: x.Carteira = "2"; break;
    case TFiscCaracTitulo::tcCaucionada: x.Carteira = "3"; break;
    case TFiscCaracTitulo::tcDescontada: x.Carteira = "4"; x.Contrato = "603015"; break;
    default: break;
  }
  // One digit of code and two of days. Five days from the due date give 105; zero days give 000,
  // no protest at all. The absolute value makes the order of the two dates irrelevant.
  x.Protesto = "000";
  if (t.DataProtesto > 0) {
    const std::string dias = Dias2(std::llabs(regras::Dias(t.Vencimento, t.DataProtesto)));
    x.Protesto = dias == "00" ? "000" : "1" + dias;
  }
  // Comes after the day count because an explicit order not to protest overrides a protest date.
  if (novo && t.CodigoNegativacao == TFiscCodigoNegativacao::cnNaoProtestar) x.Protesto = "300";
  const std::string baixaCodigo = text::Trim(t.Instrucao2);
  // A blank is what an earlier remittance wrote back: it reads as empty.
  if (!baixaCodigo.empty() && baixaCodigo != "0" && baixaCodigo != "1" && baixaCodigo != "2")
    throw EFiscBoleto("Código de Baixa/Devolução informado incorretamente!");
  // Only an empty code is filled in: 1 when the write-off date is after the due date, otherwise a
  // blank. Segment P reads it from the title, so this has to precede the building of the records.
  if (baixaCodigo.empty()) t.Instrucao2 = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento ? "1" : " ";
  // Thirty days give 030; without a date the field is blank.
  x.DiasBaixa = t.DataBaixa > 0 ? text::FitLeft(Num(std::llabs(regras::Dias(t.Vencimento, t.DataBaixa))), 3, '0') : "   ";
  // In hundredths, whether an amount or a rate: 2.50 becomes 250 with twelve zeros before it.
  const std::string moraValor = text::FitLeft(Vezes100(t.ValorMoraJuros), 15, '0');
  // Code 3 with date and amount zeroed, the answer in the newer layout unless a valid charge
  // replaces it below. It has the same 24 characters as the other forms: 1+23 or 1+8+15.
  x.Juros = "3" + std::string(23, '0');
  if (!novo) {
    // The older form looks only at the date and knows only code 1; without a date the whole field
    // is zeros.
    x.Juros = t.DataMoraJuros > 0 ? "1" + D8(t.DataMoraJuros) + moraValor : std::string(24, '0');
  } else if (t.CaracTitulo != TFiscCaracTitulo::tcDescontada) {
    const int64_t mora = InteiroOuZero(t.CodigoMora);
    // Any code but 1 and 2 counts as 3, no charge, and so ignores ValorMoraJuros. Discounted
    // titles never get here and keep the default.
    const int codigo = mora == 1 ? 1 : mora == 2 ? 2 : 3;
    if (t.ValorMoraJuros > 0 && codigo != 3) {
      // With code 2 the value is a percentage, so the limit applies there and not to the daily
      // amount of code 1.
      if (codigo == 2 && t.ValorMoraJuros > 99.99)
        throw EFiscBoleto("Percentual ValorMoraJuros não pode ser maior que 99,99% !");
      x.Juros = std::to_string(codigo) + D8(t.DataMoraJuros) + moraValor;
    }
  }
  const bool pix = !c.PIX.Chave.empty();
  // The order decides: a PIX key wins over the distribution setting, but only from 103 on; the
  // older layout has a fixed 0.
  x.Distribuicao = !novo ? "0"
                   : pix ? "P"
                   : c.IdentDistribuicao == TFiscIdentDistribuicao::tbClienteDistribui ? "2"
                                                                                        : "1";
  // P and Q go out for every title, in this order, and the trailer counts on two records per
  // title. The optional segments are counted one by one, so each push_back below needs its
  // increment.
  std::vector<const Registro*> segmentos{&kSegmentoP, &kSegmentoQ};
  if (t.PercentualMulta > 0) {
    segmentos.push_back(&kSegmentoR);
    ++FiQtdSegmentoR;
  }
  if (pix) {
    segmentos.push_back(&kSegmentoY04);
    ++FiQtdSegmentoY;
  }
  // Checks that the first invoice exists, which segment Y-52 takes for granted. The amount of that
  // first invoice alone decides whether the segment is written.
  if (novo && !t.ListaDadosNFe.empty() && t.ListaDadosNFe[0].ValorNFe > 0) {
    segmentos.push_back(&kSegmentoY52);
    ++FiQtdSegmentoY;
  }
  // Each segment carries the placeholder of its number, which the trailer
  // fills in over the whole batch.
  std::vector<std::string> registros;
  for (const Registro* r : segmentos) {
    std::string registro = r->Montar(x);
    // Index 8 is position 9. The placeholder has the same five characters as the number it stands
    // for, so the record stays at its length.
    registro.replace(8, 5, kSequenciaPendente);
    registros.push_back(std::move(registro));
  }
  return regras::Linhas(registros);
}

std::string TFiscBanrisul::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  // The list holds the header's entry and one per title: a title's amount
  // is read back from its segment P, and its segments are numbered in order.
  // Only the placeholder at 9-13 of a record is a number's place: the same
  // text inside a name or a message stays as keyed.
  int64_t sequencia = 0;
  for (std::string& entrada : remessa) {
    // The letter is read at the start of the entry, so segment P has to come first there. The
    // header's entry has no P in that place and adds nothing.
    if (Campo(entrada, 14, 1) == "P") x.Total += InteiroOuZero(Campo(entrada, 86, 15));
    for (size_t inicio = 0; inicio < entrada.size();) {
      // Five characters replace five, so the offsets of the records that follow stay valid. The
      // counter runs on through all titles without starting again.
      if (entrada.compare(inicio + 8, 5, kSequenciaPendente) == 0)
        entrada.replace(inicio + 8, 5, text::FitLeft(Num(++sequencia), 5, '0'));
      const size_t fim = entrada.find("\r\n", inicio);
      if (fim == std::string::npos) break;
      // Steps over the line break. If the entry ends with one, inicio equals its size and the loop
      // stops.
      inicio = fim + 2;
    }
  }
  // The list has the header's entry and one per title, so twice its size gives P and Q for each
  // title plus the batch's header and trailer. Three titles, one with a fine: 2*4 + 1 = 9.
  x.Registros = 2 * static_cast<int64_t>(remessa.size()) + FiQtdSegmentoR + FiQtdSegmentoY;
  // The header's entry is not a title.
  x.Titulos = static_cast<int64_t>(remessa.size()) - 1;
  // Cleared once used, so a second call without new titles would no longer count the optional
  // segments.
  FiQtdSegmentoR = FiQtdSegmentoY = 0;
  return kTraillerLote.Montar(x) + "\r\n" + kTraillerArquivo.Montar(x);
}

void TFiscBanrisul::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  // The digits are checked first because stoi throws on text that does not start with a number.
  if (!text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + MaiusculoNome(Nome));
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 3 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  // Collects the titles that could not be read, so that one bad title does not stop the others.
  std::vector<std::string> falhas;
  // A failure out here, the beneficiary check included, ends the reading with one general message;
  // the text of the original exception is not carried over.
  try {
    const std::string& lote = retorno[1];
    TFiscCedente& c = b.Cedente;
    const std::string nome = text::Trim(Campo(header, 73, 30));
    b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
    b.DataArquivo = cnab::Data8(header, 144);
    const std::string convenio = text::Trim(Campo(lote, 34, 13));
    const std::string agencia = text::Trim(Campo(lote, 54, 5));
    const std::string agDigito = text::Trim(Campo(lote, 59, 1));
    const std::string conta = text::Trim(Campo(lote, 60, 12));
    const std::string contaDigito = text::Trim(Campo(lote, 72, 1));
    b.DataCreditoLanc = cnab::Data8(lote, 200);
    // The batch field has 15 places from 19; the first is skipped to take the 14 digits of the
    // document.
    const std::string cnpj = Doc(Campo(lote, 20, 14));
    // The bank zero-fills the account to 12 digits.
    const size_t zeros = conta.find_first_not_of('0');
    // The account is compared without its leading zeros, so 000012345678 is checked as 12345678;
    // one made up of zeros goes as it is. The Cedente still receives the unstripped text.
    ValidarDadosRetorno(agencia, zeros == std::string::npos ? conta : conta.substr(zeros), cnpj, false);
    c.Nome = nome;
    c.Convenio = convenio;
    c.Agencia = agencia;
    c.AgenciaDigito = agDigito;
    c.Conta = conta;
    c.ContaDigito = contaDigito;
    c.CNPJCPF = cnpj;
    c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    // The old titles are dropped only after the beneficiary check, so a file refused by it leaves
    // the list as it was.
    b.LimparTitulos();
    cnab::TFiscContextoRetorno x{*this, b};
    // Starts after the two headers. The limit leaves out the last three lines, which are the final
    // title's second segment and the two trailers: with six lines only index 2 is tried.
    for (size_t i = 2; i + 3 < retorno.size(); ++i) {
      const std::string& l = retorno[i];
      // Lines of segments U and Y are passed over here; they are read together with the T they
      // follow.
      if (Campo(l, 14, 1) != "T") continue;
      // Created before reading, so a title that fails stays in the list with whatever was filled
      // in.
      TFiscTitulo& t = b.CriarTituloNaLista();
      // Sets how much of the nosso número the segment T table keeps: ten characters with the check
      // digits, or eight without. It is put back after the inner catch, so a failed title restores
      // it too.
      TamanhoMaximoNossoNum = b.LerNossoNumeroCompleto ? 10 : 8;
      try {
        const std::string u = i + 1 < retorno.size() ? retorno[i + 1] : std::string();
        x.Titulo = &t;
        x.Linha = l;
        x.NumeroLinha = i + 1;
        cnab::LerRegistro(kSegmentoTLido, x);
        x.Linha = u;
        x.NumeroLinha = i + 2;
        // The amounts of segment U read 0 where they are not numbers.
        x.ValorIlegivelZero = true;
        cnab::LerRegistro(para::ValoresSegmentoU(), x);
        x.ValorIlegivelZero = false;
        cnab::LerRegistro(kSegmentoULido, x);
        // Back to segment T: the occurrence code and its reasons are in that line, not in U.
        x.Linha = l;
        x.NumeroLinha = i + 1;
        SegmentoT(x);
        // The third line is optional. With a URL at 82-158 the title's QR code is filled in,
        // together with the 35 characters that follow; a blank URL leaves it untouched.
        if (i + 2 < retorno.size() && Campo(retorno[i + 2], 14, 1) == "Y") {
          const std::string& y = retorno[i + 2];
          const std::string url = text::Trim(Campo(y, 82, 77));
          if (!url.empty()) t.QrCode.PIXQRCodeDinamico(url, text::Trim(Campo(y, 159, 35)), t);
        }
      } catch (const std::exception&) {
        falhas.push_back(" - Linhas " + std::to_string(i) + " e " + std::to_string(i + 1));
      }
      TamanhoMaximoNossoNum = 8;
    }
  } catch (const std::exception&) {
    // The same reset for failures outside the title loop's own catch, so the width never stays at
    // 10 after a failed reading.
    TamanhoMaximoNossoNum = 8;
    throw EFiscBoleto("Não foi possível realizar a leitura do arquivo de retorno \"" + b.NomeArqRetorno + "\" do(a) " +
                      MaiusculoNome(Nome));
  }
  // Raised after the whole file has been gone through: the caller gets an exception, yet the
  // titles that were read are already in the list.
  if (!falhas.empty()) {
    std::string msg = "No arquivo de retorno \"" + b.NomeArqRetorno +
                      "\", não foi possível realizar a leitura do(s) seguinte(s) título(s):\r\n";
    for (const std::string& f : falhas) msg += f + "\r\n";
    throw EFiscBoleto(msg);
  }
}

}  // namespace quinvo::boleto
