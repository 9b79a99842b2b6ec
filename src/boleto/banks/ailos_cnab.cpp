// Ailos CNAB 400 (header, detail "7" with its fine record "5", trailer;
// return) and CNAB 240 (headers, segments P, Q, R and S, trailers; return
// segments T and U).
#include <cmath>

#include "boleto/banks/ailos.h"
#include "boleto/banks/cnab_sicob400.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// The first character of a digit, "0" when empty.
std::string Digito1(const std::string& s) { return text::PadRight(s, 1, '0').substr(0, 1); }

// ---- codes --------------------------------------------------------------------

std::string Caracteristica400(const TFiscTitulo& t, const TFiscCedente& c) {
  // The carteira is compared as a number, and outside 11 and 17 the five positions stay blank
  // whatever the assignor's title characteristic says.
  const int64_t carteira = regras::Inteiro(t.Carteira);
  if (carteira != 11 && carteira != 17) return "     ";
  // Each code is exactly five characters, the width of positions 102 to 106 of the detail. A
  // pledged title (tcCaucionada) has no code here and takes the blanks, while CNAB 240 gives it
  // its own digit in Caracteristica240.
  switch (c.CaracTitulo) {
    case TFiscCaracTitulo::tcVinculada: return "02VIN";
    case TFiscCaracTitulo::tcDescontada: return "04DSC";
    case TFiscCaracTitulo::tcVendor: return "08VDR";
    default: return "     ";
  }
}

// Turns the title's occurrence into the two-digit movement of the segments. A type with no case
// goes out as "01", so a new kind of instruction needs its own case here to be sent as anything
// else.
std::string Movimento240(T tipo) {
  switch (tipo) {
    case T::toRemessaBaixar: return "02";
    case T::toRemessaConcederAbatimento: return "04";
    case T::toRemessaCancelarAbatimento: return "05";
    case T::toRemessaAlterarVencimento: return "06";
    case T::toRemessaConcederDesconto: return "07";
    case T::toRemessaCancelarDesconto: return "08";
    case T::toRemessaProtestar: return "09";
    case T::toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case T::toRemessaCancelarInstrucaoProtesto: return "11";
    case T::toRemessaAlterarNomeEnderecoSacado: return "31";
    case T::toRemessaNegativacaoSerasa: return "93";
    case T::toRemessaExcluirNegativacaoSerasa: return "94";
    default: return "01";
  }
}

// ---- records ------------------------------------------------------------------

// What Ailos's records are written from.
struct TFiscRemessaAilos : cnab::TFiscContextoRemessa {
  // The unchecked cast holds because Contexto always puts a TFiscBancoAilos in Layout. A context
  // built any other way must keep to that before a field calls Ailos().
  TFiscBancoAilos& Ailos() const { return static_cast<TFiscBancoAilos&>(Layout); }
  std::string Instrucao, DiasProtesto;          // protest instruction and days
  std::string Mora, DataMora;                   // CNAB 240 interest code and date
  std::string CodigoMulta, Multa;               // CNAB 240 segment R
  std::string Mensagens[5];                     // CNAB 240 segment S
  // The same Registros field serves both trailers: the caller fills it with the batch count,
  // writes the batch trailer, then fills it again for the file trailer.
  int64_t Registros = 0, Titulos = 0;           // CNAB 240 trailers
  TFiscMoeda Total = 0;
};
using X = TFiscRemessaAilos;
// The field functions receive the base context, so this brings back the Ailos data. It is valid
// only when the record is assembled from an X, as the writers below do; a plain context given to
// these tables would be read as something it is not.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

std::string SemZeros(const std::string& s) { return regras::SemZerosAEsquerda(s); }
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
std::string AgenciaDigito1(const C& x) { return Digito1(x.Cedente.AgenciaDigito); }
std::string ContaDigito1(const C& x) { return Digito1(x.Cedente.ContaDigito); }
std::string Conta(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string DigitoAgenciaConta(const C& x) { return x.Cedente.DigitoVerificadorAgenciaConta; }

// An entry gives start, length, kind, then a constant or a name with the function that supplies
// its value. The entries cover positions 1 to 400 with no gap: 1 + 19 = 20, 20 + 7 = 27, and so on
// to 395 + 6 = 401. Changing one length moves the start of each entry after it. The sequence is
// the constant 000001 because the header is the first record.
const Registro kHeader400(400, {
    {1, 19, P::Texto, "01REMESSA01COBRANCA"}, {20, 7, P::Texto, ""},
    {27, 4, P::Numerico, "Agencia", [](const C& x) { return SemZeros(x.Cedente.Agencia); }},
    {31, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {32, 8, P::Numerico, "Conta", [](const C& x) { return SemZeros(x.Cedente.Conta); }},
    {40, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {41, 6, P::Numerico, "000000"},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 18, P::Texto, "085AILOS"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {108, 22, P::Texto, ""},
    {130, 7, P::Numerico, "Convenio", [](const C& x) { return SemZeros(x.Cedente.Convenio); }},
    {137, 258, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
});
// One title's main record. The Instrucao and DiasProtesto fields are not worked out here:
// GerarRegistroTransacao400 decides them first, since they depend on the movement and on two dates
// together.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "7"},
    {2, 2, P::Numerico, "TipoInscricao", [](const C& x) {
       return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"); }},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 4, P::Numerico, "Agencia", [](const C& x) { return SemZeros(x.Cedente.Agencia); }},
    {22, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {23, 8, P::Numerico, "Conta", [](const C& x) { return SemZeros(x.Cedente.Conta); }},
    {31, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {32, 7, P::Numerico, "Convenio", [](const C& x) { return text::OnlyDigits(x.Cedente.Convenio); }},
    {39, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {64, 17, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).Ailos().MontarNossoNumeroCompleto(x.T()); }},
    {81, 4, P::Numerico, "0000"}, {85, 7, P::Texto, ""},
    {92, 3, P::Numerico, "Modalidade", [](const C& x) { return Num(regras::InteiroOu(x.Cedente.Modalidade, 0)); }},
    {95, 7, P::Numerico, "0000000"},
    {102, 5, P::TextoLivre, "Caracteristica", [](const C& x) { return Caracteristica400(x.T(), x.Cedente); }},
    {107, 2, P::TextoLivre, "Carteira", [](const C& x) { return x.T().Carteira; }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "085"}, {143, 4, P::Numerico, "0000"}, {147, 1, P::Texto, ""},
    {148, 2, P::Numerico, "Especie", [](const C& x) { return sicob400::Especie(x.T().EspecieDoc, ""); }},
    {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Numerico, "Instrucao", [](const C& x) { return Dados(x).Instrucao; }},
    {159, 2, P::Numerico, "00"},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "000000"},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "0"},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) {
       // A payer who is neither a natural nor a legal person gets "00". Segment Q of CNAB 240 has
       // no such third value and sends "1" for whoever is not a legal person.
       const TFiscPessoa p = x.S().Pessoa;
       return std::string(p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "00"); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 37, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {272, 3, P::Texto, ""},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return text::Trim(x.S().Logradouro) + ", " + text::Trim(x.S().Numero); }},
    {315, 12, P::TextoLivre, "Bairro", [](const C& x) { return text::Trim(x.S().Bairro); }},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return regras::ADireita(fonte::CEP(x), 8); }},
    {335, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem[0]; }},
    {392, 2, P::TextoLivre, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {394, 1, P::Texto, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Follows the detail of the same title. The fine has no date of its own and starts on the interest
// date; the percentage is sent with two implied decimals, so 2% becomes 200 in twelve positions.
const Registro kMulta400(400, {
    {1, 1, P::Numerico, "5"}, {2, 2, P::Numerico, "99"}, {4, 1, P::Numerico, "2"},
    {5, 6, P::Numerico, "DataMulta", [](const C& x) { return D6(x.T().DataMoraJuros); }},
    {11, 12, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {23, 372, P::Texto, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// File header: batch 0000 and record type 0. Agency and account digits are reduced to one
// character, because a longer digit would not fit the single position each one has.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::TextoLivre, "Convenio", fonte::Convenio},
    {53, 5, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito1},
    {59, 12, P::Numerico, "Conta", Conta},
    {71, 1, P::TextoLivre, "ContaDigito", ContaDigito1},
    {72, 1, P::TextoLivre, "DigitoAgenciaConta", DigitoAgenciaConta},
    {73, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "AILOS"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 5, P::Numerico, "00000"}, {172, 69, P::Texto, ""},
});
// The batch number is fixed at 0001, as in the batch trailer, since a file carries one batch. The
// registration number takes 15 positions here against 14 in the file header, so the fields from
// Convenio to Cedente start one position later than their counterparts there.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }},
    {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::TextoLivre, "Convenio", fonte::Convenio},
    {54, 5, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito1},
    {60, 12, P::Numerico, "Conta", Conta},
    {72, 1, P::TextoLivre, "ContaDigito", ContaDigito1},
    {73, 1, P::TextoLivre, "DigitoAgenciaConta", DigitoAgenciaConta},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
});
// The two digits go out as one value into positions 61 and 62, so a new kind of emission needs
// both of them.
std::string Emissao240(const C& x) {
  switch (x.Cedente.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: return "11";
    case TFiscResponEmissao::tbBancoReemite: return "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "52";
    default: return "22";  // the company prints its slips (also pre-printed ones)
  }
}
// Unlike the CNAB 400 code this does not look at the carteira. A characteristic without a case,
// tcVendor among them, is sent as "1".
std::string Caracteristica240(const C& x) {
  switch (x.Cedente.CaracTitulo) {
    case TFiscCaracTitulo::tcVinculada: return "2";
    case TFiscCaracTitulo::tcCaucionada: return "3";
    case TFiscCaracTitulo::tcDescontada: return "4";
    default: return "1";
  }
}
// Segmento240 supplies the first 17 positions, so the list starts at 18. Mora, DataMora and
// DiasProtesto are read from the context and have to be set before the record is assembled, while
// the protest code is asked of the bank class during assembly.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", [](const C& x) { return x.Cedente.Agencia; }},
    {23, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito1},
    {24, 12, P::Numerico, "Conta", [](const C& x) { return x.Cedente.Conta; }},
    {36, 1, P::TextoLivre, "ContaDigito", ContaDigito1},
    {37, 1, P::Texto, ""},
    {38, 20, P::TextoLivre, "NossoNumero", [](const C& x) { return Dados(x).Ailos().MontarNossoNumeroCompleto(x.T()); }},
    {58, 1, P::Numerico, "Caracteristica", Caracteristica240},
    {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, "1"},
    {61, 2, P::Numerico, "Emissao", Emissao240},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""},
    {107, 2, P::Numerico, "Especie", [](const C& x) { return std::string(x.T().EspecieDoc == "DM" ? "02" : "04"); }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return Dados(x).Mora; }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) { return Dados(x).DataMora; }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) {
       return x.T().ValorMoraJuros > 0 ? Vezes100(x.T().ValorMoraJuros) : std::string("0"); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       // Any discount code other than "no discount" is sent as "1". The date and amount below are
       // decided by the title's values, not by this code.
       return std::string(x.T().CodigoDesconto == TFiscCodigoDesconto::cdSemDesconto ? "0" : "1"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // A date goes out only together with a positive amount; a discount date left on a title
       // with no discount amount is written as zeros.
       return x.T().ValorDesconto > 0 && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return Dados(x).Ailos().DefineCodigoProtesto(x.T()); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {224, 1, P::Numerico, "2"}, {225, 3, P::Texto, ""}, {228, 2, P::Numerico, "09"},
    {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
// The payer's segment, written right after P for each title. Street, number and complement are
// joined with single blanks into one field of 40, so a long street leaves less room for the other
// two.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "0"}, {155, 15, P::Numerico, "0"}, {170, 40, P::Texto, ""},
    {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""},
}));
// Written only for titles with a fine. The zeros from 18 to 65 are the layout's places for the
// second and third discounts, which are not sent; the code and amount of the fine come ready from
// GerarRegistroTransacao240.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
    {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return Dados(x).CodigoMulta; }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       // The fine shares the interest date here too. With no interest date set the field is zeros
       // and the amount is still sent.
       return x.T().DataMoraJuros > 0 ? D8(x.T().DataMoraJuros) : std::string("00000000"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Dados(x).Multa; }},
    {90, 110, P::Texto, ""}, {200, 16, P::Numerico, "0"}, {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"},
    {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""},
}));
// Five pieces of 40 characters fill positions 19 to 218 (5 x 40 = 200), and the remaining 22 are
// blank. Pieces the title's text does not reach stay empty.
const Registro kSegmentoS(240, cnab::Segmento240("S", {
    {18, 1, P::Numerico, "3"},
    {19, 40, P::TextoLivre, "Mensagem1", [](const C& x) { return Dados(x).Mensagens[0]; }},
    {59, 40, P::TextoLivre, "Mensagem2", [](const C& x) { return Dados(x).Mensagens[1]; }},
    {99, 40, P::TextoLivre, "Mensagem3", [](const C& x) { return Dados(x).Mensagens[2]; }},
    {139, 40, P::TextoLivre, "Mensagem4", [](const C& x) { return Dados(x).Mensagens[3]; }},
    {179, 40, P::TextoLivre, "Mensagem5", [](const C& x) { return Dados(x).Mensagens[4]; }},
    {219, 22, P::Texto, ""},
}));
// Closes batch 0001. Registros counts the batch's own header and trailer besides the segments, and
// Total is the sum of the face values gathered while the titles were written, in centavos.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 6, P::Numerico, "Titulos", [](const C& x) { return Num(Dados(x).Titulos); }},
    {30, 17, P::Numerico, "Total", [](const C& x) { return Centavos(Dados(x).Total); }},
    {47, 69, P::Numerico, "0"}, {116, 125, P::Texto, ""},
});
// Batch 9999 and type 9 mark the end of the file. The constant 000001 is the number of batches and
// agrees with the single batch header written; Registros now counts the two file records as well.
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {30, 6, P::Numerico, "000000"}, {36, 205, P::Texto, ""},
});

// The writers take a fresh context for each header, title or trailer, so the fine, messages or
// protest days of one title cannot reach the next. What has to outlast a title, such as the counts
// and the total, is kept in the bank object instead.
X Contexto(TFiscBancoAilos& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  return x;
}

// ---- return records ------------------------------------------------------------

TFiscBancoAilos& Ailos(Y& x) { return static_cast<TFiscBancoAilos&>(x.Layout); }
// Eight zeros are the layout's way of saying "no date" and are turned into 0 before the date
// conversion sees them. Any other content goes to Data8.
TFiscData Data8OuZero(std::string_view l, size_t inicio) {
  return Campo(l, inicio, 8) == "00000000" ? 0 : cnab::Data8(l, inicio);
}

// The reason of the occurrences 02 to 10: kept as read, then taken as an
// integer for its text; one that is no number (two blanks included) stops
// the reading with the conversion error.
void Motivo400(Y& x) {
  const int64_t ocorrencia = regras::InteiroOu(Campo(x.Linha, 109, 2), 0);
  // Other occurrences leave the reason lists untouched. An occurrence that cannot be read became 0
  // above and leaves here as well.
  if (ocorrencia < 2 || ocorrencia > 10) return;
  TFiscTitulo& t = x.T();
  const std::string motivo(Campo(x.Linha, 87, 2));
  t.MotivoRejeicaoComando.push_back(motivo);
  const int codigo = static_cast<int>(convert::ParseInteger(motivo));
  // The same reason number has different texts for different occurrences, so OcorrenciaOriginal
  // must already hold this line's type when this runs.
  t.DescricaoMotivoRejeicaoComando.push_back(Ailos(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
}

// A detail in the bank's order: who the title is and its occurrence, the
// liquidation code and the reason, then dates and amounts, the nosso número
// with its carteira, and the credit date when there is one.
void Detalhe400(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  const size_t n = x.NumeroLinha;
  // Comes first because it sets the occurrence type that the liquidation text and Motivo400 look
  // up.
  cnab::LerRegistro(sicob400::DetalheIdentificacao(), x);
  const int64_t ocorrencia = regras::InteiroOu(Campo(l, 109, 2), 0);
  // For these occurrences the liquidation code is the occurrence code itself: a line with "06" at
  // 109 stores "06" and the description of its type. On the others both fields keep what they had.
  if (ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 || ocorrencia == 46) {
    t.CodigoLiquidacao = std::string(Campo(l, 109, 2));
    t.CodigoLiquidacaoDescricao = Ailos(x).TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
  }
  // An unreadable reason raises its error at this point, when the dates and amounts of the title
  // have not been read yet.
  Motivo400(x);
  cnab::LerRegistro(sicob400::DetalheDataOcorrencia(), x);
  t.Vencimento = cnab::Data6(l, 147);
  t.ValorDocumento = cnab::ValorOuZero(l, 153, 13);
  cnab::LerRegistro(sicob400::DetalheDespesas(), x);
  cnab::LerRegistro(sicob400::DetalheValores(), x);
  t.ValorRecebido = cnab::ValorOuZero(l, 306, 13);
  // Both setters may refuse their value, so they run under the line number, which ties a refusal
  // to the record it came from.
  regras::NaLinha(n, [&] {
    t.SetNossoNumero(std::string(Campo(l, 64, 17)));
    t.SetCarteira(std::string(Campo(l, 107, 2)));
  });
  // Zeros, blanks or other unreadable content count as "no credit yet" and leave DataCredito as it
  // was, with no attempt to convert them.
  if (regras::InteiroOu(Campo(l, 176, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 176);
}
// Only lines starting with "7" are taken as details. The field list is empty because Detalhe400
// reads the positions itself, to keep the order its steps depend on.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"7", true, {}, Detalhe400}};

// A segment T in the bank's order: numbers, carteira, due date and amount,
// the nosso número (its setter may refuse it), the costs, the occurrence and
// its reasons.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  t.SeuNumero = std::string(Campo(l, 106, 25));
  t.NumeroDocumento = std::string(Campo(l, 59, 15));
  regras::NaLinha(x.NumeroLinha, [&] { t.SetCarteira(std::string(Campo(l, 58, 1))); });
  t.Vencimento = Data8OuZero(l, 74);
  t.ValorDocumento = cnab::ValorOuZero(l, 82, 15);
  regras::NaLinha(x.NumeroLinha, [&] { t.SetNossoNumero(std::string(Campo(l, 38, 20))); });
  t.ValorDespesaCobranca = cnab::ValorOuZero(l, 199, 15);
  // Has to precede the loop below, which needs the type to choose the text of each reason. An
  // unreadable movement is looked up as 0.
  t.OcorrenciaOriginal.Tipo = Ailos(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
  // Up to five reasons of two characters stand at 214, 216, 218, 220 and 222. Blank pairs are
  // skipped rather than ending the loop, so a reason after a gap is still read; "00" is not blank
  // and is kept.
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string motivo(Campo(l, p, 2));
    if (text::Trim(motivo).empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    // A reason that is no number is described as reason 0 and the reading goes on, whereas the
    // CNAB 400 detail stops with an error. The two lists grow together, so the same index gives a
    // code and its text.
    t.DescricaoMotivoRejeicaoComando.push_back(
        Ailos(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
}

// Adds the occurrence and credit dates to the amounts shared with other banks. The functions
// ignore the text handed to them and read the line again, so that eight zeros give 0 through
// Data8OuZero.
constexpr auto kSegmentoULido = cnab::Concat(para::kValoresSegmentoURecebido, {
    {138, 8, [](Y& x, std::string_view) { x.T().DataOcorrencia = Data8OuZero(x.Linha, 138); }},
    {146, 8, [](Y& x, std::string_view) { x.T().DataCredito = Data8OuZero(x.Linha, 146); }},
});

}  // namespace

std::span<const TFiscCampoCNAB> AilosRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'7', kDetalhe400}, {'5', kMulta400},
                                   {'9', sicob400::Trailer()}});
}

// 'A' and 'L' stand for the file and batch headers, whose own type digits are 0 and 1; the
// trailers keep their digits 9 and 5.
std::span<const TFiscCampoCNAB> AilosRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'S', kSegmentoS}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoAilos::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // Pushed directly, with its sequence fixed in the table, so it has to be the first record of the
  // remittance.
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(regras::MaiusculasAscii400(kHeader400.Montar(x)));
}

void TFiscBancoAilos::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  // Comes before the protest decision, which depends on the movement code and not on the
  // occurrence type.
  x.Movimento = sicob400::Movimento(t.OcorrenciaOriginal.Tipo);
  // Two blanks, not zeros, are what positions 392 and 393 carry when no protest is asked for.
  x.DiasProtesto = "  ";
  // Protest goes with an entry ("01") or a protest request ("09"), and only when its date falls
  // after the due date; a date equal to the due date asks for nothing.
  if ((x.Movimento == "01" || x.Movimento == "09") && t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    x.Instrucao = "06";
    // The field holds days counted from the due date, not a date: a protest five days after it
    // gives "05".
    x.DiasProtesto = text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
    if (x.DiasProtesto.size() > 2) x.DiasProtesto.resize(2);
  } else if (x.Movimento == "02") {
    x.Instrucao = "44";
  }
  // The detail goes in before its fine record, and both use the same context, so the two stay
  // adjacent and speak of the same title.
  regras::AcrescentarMaiusculasAscii400(kDetalhe400, x, remessa);
  if (t.PercentualMulta > 0) {
    regras::AcrescentarMaiusculasAscii400(kMulta400, x, remessa);
  }
}

void TFiscBancoAilos::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  regras::AcrescentarMaiusculasAscii400(sicob400::Trailer(), x, remessa);
}

void TFiscBancoAilos::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // An empty file hands over an empty header instead of touching retorno[0], which leaves the
  // answer to the common header reader.
  sicob400::LerCabecalho(*this, b, retorno.empty() ? std::string_view() : retorno[0], 41, 6, 41, 6);
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoAilos::GerarRegistroHeader240(int numeroRemessa) {
  // These totals belong to one file and are filled title by title, so the header must be generated
  // before the first title; otherwise the trailer would include those of an earlier file.
  fCountRegR = fCountRegS = 0;
  fValorTotalDocs = 0;
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // File and batch headers are returned as one text with a line break between them. The trailer
  // relies on this when it takes one entry of the remittance as headers and the rest as titles.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

std::string TFiscBancoAilos::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  // Adds the face value of each title written, whatever its movement, for the batch trailer.
  fValorTotalDocs += t.ValorDocumento;
  // A zero counter means no segment has been numbered yet. The start is then taken from the
  // title's place in the list at three records a title: index 2 gives 6, so its segment P is
  // number 7, while index 0 starts at 1. The title is found by address, and one outside the list
  // starts at 1 too.
  if (QtdRegsLote == 0) {
    const auto& lista = x.Boleto.ListadeBoletos();
    for (size_t i = 0; i < lista.size(); ++i)
      if (lista[i].get() == &t) QtdRegsLote = static_cast<int>(3 * i);
  }
  x.Movimento = Movimento240(t.OcorrenciaOriginal.Tipo);
  x.Mora = t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia ? "1" : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2" : "3";
  x.DataMora = "00000000";
  // Interest needs both an amount and a date. If either is missing, code "3" replaces the one
  // chosen above and the date stays zeros.
  if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0)
    x.DataMora = D8(t.DataMoraJuros);
  else
    x.Mora = "3";
  // Fills the two members read in the next statement, so it has to run for this title first; they
  // still hold the previous title's values until then.
  DefineDataProtestoNegativacao(t);
  // As in CNAB 400, days are sent only for a date after the due date, but here their absence is
  // "00" and not blanks.
  x.DiasProtesto = fDataProtestoNegativacao > 0 && fDataProtestoNegativacao > t.Vencimento
                       ? text::FitLeft(fDiasProtestoNegativacao, 2, '0')
                       : "00";
  std::vector<std::string> registros;
  // Numbers and assembles one segment. The counter goes up before assembly, so the first segment
  // is 1, and it continues across titles until the trailer. Whatever a segment reads from x must
  // be set before this is called for it.
  auto escrever = [&](const Registro& r) {
    x.Sequencia = ++QtdRegsLote;
    registros.push_back(r.Montar(x));
  };
  // P and Q go out for each title without condition; the trailer counts on it when it multiplies
  // the titles by two.
  escrever(kSegmentoP);
  escrever(kSegmentoQ);
  if (t.PercentualMulta > 0) {
    const bool percentual = t.CodigoMulta == TFiscCodigoMulta::cmPercentual || t.MultaValorFixo;
    x.CodigoMulta = percentual ? "1" : "2";
    // Turns a percentage into an amount in centavos. The face value divided by kMoedaUnidade is in
    // reais, and reais times percent is already centavos: 2 x 150.00 = 300, or 3.00. The rounding
    // is to the nearest whole centavo.
    x.Multa = percentual ? Num(static_cast<int64_t>(std::nearbyint(
                               t.PercentualMulta * (static_cast<double>(t.ValorDocumento) / kMoedaUnidade))))
                         : Vezes100(t.PercentualMulta);
    escrever(kSegmentoR);
    // R is optional, so the trailer cannot deduce how many there were and needs this count, as it
    // does the one of S below.
    ++fCountRegR;
  }
  if (!t.Mensagem.empty()) {
    std::string texto;
    // The messages are run together as one text with a single blank between them, so the bounds of
    // the original lines do not decide where the printed ones break.
    for (const std::string& m : t.Mensagem) texto += text::Trim(m) + " ";
    texto = text::Trim(texto);
    std::string_view resto = texto;
    // Cuts the text into at most five pieces of 40: 95 characters give 40, 40, 15 and two empty
    // ones. Words may be split, and what lies beyond 200 characters is not sent.
    for (size_t i = 0; i < 5; ++i) {
      x.Mensagens[i] = std::string(text::FirstChars(resto, 40));
      // Moves on by the size of the piece just copied, not by 40, so the last short piece leaves
      // an empty rest and accented characters that take more than one byte are neither skipped nor
      // repeated.
      resto.remove_prefix(x.Mensagens[i].size());
    }
    escrever(kSegmentoS);
    ++fCountRegS;
  }
  // All segments of the title come back as one text, which makes a title a single entry of the
  // remittance.
  return regras::Linhas(registros);
}

std::string TFiscBancoAilos::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  // The first entry is the pair of headers and each further one is a title. An empty remittance
  // gives 0 rather than -1.
  const int64_t titulos = remessa.empty() ? 0 : static_cast<int64_t>(remessa.size()) - 1;
  const int64_t registros = 2 * titulos + fCountRegR + fCountRegS;
  // Lets the first title of the next file find its starting number again.
  QtdRegsLote = 0;
  X x = Contexto(*this, Boleto());
  // The batch count adds its header and trailer, and the file count further down adds the two file
  // records too. Three titles with one R and two S make 6 + 3 = 9 segments, so 11 in the batch and
  // 13 in the file.
  x.Registros = registros + 2;
  x.Titulos = titulos;
  x.Total = fValorTotalDocs;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = registros + 4;
  return texto + kTraillerArquivo.Montar(x);
}

void TFiscBancoAilos::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 1, Numero, b.NomeArqRetorno, Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string cnpj = Doc(Campo(header, 19, 14));
  const std::string conta = text::OnlyDigits(Campo(header, 60, 11));
  // Runs before the assignor is changed and before the titles are cleared, so an error raised here
  // leaves both as they were. Only the registration number is handed over for comparison.
  ValidarDadosRetorno({}, {}, cnpj, false);
  TFiscCedente& c = b.Cedente;
  // The assignor is overwritten from the file only when the caller asked for it; otherwise the
  // header serves for the check, the date and the number alone.
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    regras::NaLinha(1, [&] { c.SetCNPJCPF(cnpj); });
    c.SetConta(conta);
    c.SetAgencia(text::OnlyDigits(Campo(header, 53, 5)));
    c.Convenio = text::OnlyDigits(text::Trim(Campo(header, 33, 20)));
    // Only a 1 means a natural person; any other digit, or one that cannot be read, is taken as a
    // legal person.
    c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }
  b.LimparTitulos();
  // Detail records only (kind 3 at 8); a T opens a title, any other
  // segment after it is read as its U.
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  // Leaves out the first line, already read as the header, and the last one. Writing the bound as
  // i + 1 keeps it right for an empty file, where size() - 1 would wrap round to a huge number.
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (Campo(l, 8, 1) != "3") continue;
    const bool t = Campo(l, 14, 1) == "T";
    // The title stays in the context for the following lines, which is how a U finds the T it
    // belongs to. Segments before the first T have no title and are skipped.
    if (t) x.Titulo = &b.CriarTituloNaLista();
    else if (!x.Titulo) continue;
    x.Linha = l;
    // Lines are numbered from 1 in messages, while the index starts at 0.
    x.NumeroLinha = i + 1;
    if (t)
      SegmentoT(x);
    else
      cnab::LerRegistro(kSegmentoULido, x);
  }
}

}  // namespace quinvo::boleto
