// Caixa CNAB 240 (headers, segments P, Q, R and S, trailers; return
// segments T, U and W) and CNAB 400 (header, detail, message and e-mail
// records, trailer; return).
#include <cmath>

#include "boleto/banks/caixa.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// Fills on the right, so a short code keeps its digits at the front: "123456" at width 7 becomes
// "1234560", not "0123456".
std::string ZerosDireita(const std::string& s, size_t n) { return text::FitRight(s, n, '0'); }
// A message line: its first 40 characters, blanks after a shorter one.
std::string Pad40(const std::string& s) { return text::FitRight(s, 40); }
int64_t Dias(TFiscData de, TFiscData ate) { return regras::Dias(de, ate); }

// What Caixa's records are written from: the values worked out once per
// title (and the counts of the trailers).
struct TFiscRemessaCaixa : cnab::TFiscContextoRemessa {
  std::string Codigo;     // the beneficiary code at its width
  std::string Inscricao;  // "1"/"2" (CNAB 240), "01"/"02" (CNAB 400)
  // Nosso is the number without its two modality digits, which travel in a field of their own.
  // DataMora, CodigoDesconto and Prazo are filled for CNAB 400; the CNAB 240 segments work those
  // values out from the title inside their tables.
  std::string Modalidade, Nosso, Especie, CodigoMora, DataMora, CodigoDesconto, Prazo;
  std::string MensagemR, MensagemS;  // the message areas of the segments R and S
  // CNAB 240 decisions, read by segment P: Protesto picks the protest code and its days, Baixar
  // picks the write-off code, and Baixa tells whether a number of days goes with it.
  bool Protesto = false, Baixa = false, Baixar = false;
  // Used by the CNAB 240 trailers. Total is in cents.
  int64_t Registros = 0, Titulos = 0, Total = 0;
};
using X = TFiscRemessaCaixa;
// The cast is unchecked, so a table using it may be built only from a TFiscRemessaCaixa. That
// holds even where a parameter has the base type, as in MontarRegistroMensagem400, which must be
// handed the detail's own context.
const X& Dados(const C& c) { return static_cast<const X&>(c); }
// Valid because Contexto puts the Caixa object itself in Layout.
TFiscCaixaEconomica& Caixa(const C& x) { return static_cast<TFiscCaixaEconomica&>(x.Layout); }

std::string Banco(const C& x) { return Num(x.Banco); }
std::string Inscricao(const C& x) { return Dados(x).Inscricao; }
// The beneficiary code as text for a 7-character field, a 6-digit code closed with a zero. Not to
// be confused with the class method of the same name, which answers whether the code has 7 digits.
std::string Codigo7(const C& x) { return ZerosDireita(Dados(x).Codigo, 7); }
std::string AgenciaDigito(const C& x) { return x.Cedente.AgenciaDigito.empty() ? "0" : x.Cedente.AgenciaDigito; }
std::string NumeroRemessa(const C& x) { return Num(x.NumeroRemessa); }
std::string Modalidade(const C& x) { return Dados(x).Modalidade; }
std::string Nosso(const C& x) { return Dados(x).Nosso; }
std::string Especie(const C& x) { return Dados(x).Especie; }
std::string CodigoMora(const C& x) { return Dados(x).CodigoMora; }
std::string Registros(const C& x) { return Num(Dados(x).Registros); }
// Punctuation is dropped before the last four characters are taken, so a dash in the branch text
// can't end up in the field.
std::string Agencia4(const C& x) { return Ultimos(text::OnlyDigits(x.Cedente.Agencia), 4); }
// The value alone decides; a discount type or date without a value counts as no discount.
bool Desconto(const C& x) { return x.T().ValorDesconto > 0; }
// PercentualMulta is tested for both kinds of fine. With MultaValorFixo set, segment R sends the
// same field as an amount.
bool Multa(const C& x) { return x.T().PercentualMulta > 0; }

// Each entry gives a start counted from 1, a width, a kind and then a fixed text or a name with
// its source. The entries of every table here follow on without gaps up to the record's last
// position, so changing one width means moving all the starts after it.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"},
    {9, 9, P::TextoLivre, ""}, {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente}, {33, 20, P::Numerico, "0"},
    {53, 5, P::Numerico, "Agencia", fonte::Agencia}, {58, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {59, 7, P::TextoLivre, "Codigo", Codigo7}, {66, 6, P::Numerico, "0"}, {72, 1, P::Numerico, "0"},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {103, 30, P::TextoLivre, "CAIXA ECONOMICA FEDERAL"},
    {133, 10, P::TextoLivre, ""}, {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo}, {158, 6, P::Numerico, "NumeroRemessa", NumeroRemessa},
    {164, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 5, P::Numerico, "0"}, {172, 20, P::TextoLivre, ""},
    {192, 20, P::TextoLivre, "Ambiente", [](const C& x) {
       return std::string(x.Boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"); }},
    {212, 29, P::TextoLivre, ""},
});
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::TextoLivre, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Numerico, "00"},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }},
    {17, 1, P::TextoLivre, ""}, {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente}, {34, 7, P::TextoLivre, "Codigo", Codigo7},
    {41, 13, P::Numerico, "0"}, {54, 5, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {60, 6, P::Numerico, "Codigo6", [](const C& x) {
       // Positions 60 to 65 can hold a 6-digit code only. A 7-digit one is left as zeros here and
       // is carried whole at 34 to 40.
       const std::string& c = Dados(x).Codigo;
       return c.size() == 6 ? c : std::string("000000"); }},
    {66, 7, P::Numerico, "0"}, {73, 1, P::Numerico, "0"}, {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 40, P::TextoLivre, ""}, {144, 40, P::TextoLivre, ""}, {184, 8, P::Numerico, "NumeroRemessa", NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8}, {200, 8, P::Numerico, "0"}, {208, 33, P::TextoLivre, ""},
});

// Two one-digit fields written as one: the first digit lands at position 61 of segment P and the
// second at 62. CNAB 400 has its own, shorter choice between "11" and "20".
std::string EmissaoDistribuicao240(TFiscResponEmissao r) {
  switch (r) {
    case TFiscResponEmissao::tbBancoEmite: return "11";
    case TFiscResponEmissao::tbBancoReemite: return "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "50";
    default: return "20";  // the beneficiary issues (also for a pre-issued slip)
  }
}

// The entries start at 18; positions 1 to 17, which include the segment letter and the sequence,
// come from cnab::Segmento240. GerarRegistroTransacao240 must have filled the modality, number,
// codes and flags before this is built.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", fonte::Agencia}, {23, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {24, 7, P::TextoLivre, "Codigo", Codigo7}, {31, 10, P::Numerico, "0"}, {41, 2, P::Numerico, "Modalidade", Modalidade},
    {43, 15, P::Numerico, "NossoNumero", Nosso}, {58, 3, P::Numerico, "112"},
    {61, 2, P::Numerico, "EmissaoDistribuicao", [](const C& x) { return EmissaoDistribuicao240(x.Cedente.ResponEmissao); }},
    {63, 11, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento}, {74, 4, P::TextoLivre, ""},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8}, {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 6, P::Numerico, "0"}, {107, 2, P::TextoLivre, "Especie", Especie}, {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8}, {118, 1, P::Numerico, "CodigoMora", CodigoMora},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       // Interest without a date of its own still sends its value in the next field, with zeros
       // here.
       return x.T().ValorMoraJuros > 0 && x.T().DataMoraJuros > 0 ? D8(x.T().DataMoraJuros) : std::string("0"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) {
       return x.T().ValorMoraJuros > 0 ? Vezes100(x.T().ValorMoraJuros) : std::string("0"); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       // Just two kinds are told apart: a percentage up to a given date is "2" and any other
       // discount is "1". CNAB 400 distinguishes more types.
       return std::string(!Desconto(x) ? "0" : x.T().TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       return Desconto(x) && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("0"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return Desconto(x) ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF}, {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", [](const C& x) { return x.T().SeuNumero.empty() ? x.T().NumeroDocumento : x.T().SeuNumero; }},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return std::string(Dados(x).Protesto ? "1" : "3"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       // The days are the title's own DiasDeProtesto, not the distance between due date and
       // protest date that CNAB 400 sends.
       return Dados(x).Protesto ? Num(x.T().DiasDeProtesto) : std::string("00"); }},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) { return std::string(Dados(x).Baixar ? "1" : "2"); }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       // Counted from the due date. Baixa is true only for a date later than that, so the count
       // can't be negative.
       return Dados(x).Baixa ? Num(Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("000"); }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::TextoLivre, ""},
}));
// Positions 210 to 212 depend on the file layout version: blank under version 50, "000" under the
// others.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado}, {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro}, {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       // The name decides whether there is a guarantor at all. Without one the type is "0",
       // whatever the person type holds.
       return std::string(a.NomeAvalista.empty() ? "0" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 3, P::TextoLivre, "Banco", [](const C& x) { return std::string(x.Layout.LayoutVersaoArquivo == 50 ? "" : "000"); }},
    {213, 28, P::TextoLivre, ""},
}));
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 48, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       return std::string(!Multa(x) ? "0" : x.T().MultaValorFixo ? "1" : "2"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // A fine without a date starts on the day after the due date: due on the 10th, it counts
       // from the 11th. CNAB 400 falls back on the interest date instead.
       return !Multa(x) ? std::string("0") : D8(t.DataMulta > 0 ? t.DataMulta : t.Vencimento + 1); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Multa(x) ? Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 10, P::TextoLivre, ""},
    {100, 80, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).MensagemR; }},
    {180, 50, P::TextoLivre, "Email", [](const C& x) { return x.S().Email; }}, {230, 11, P::TextoLivre, ""},
}));
// Written only for a title that has messages. Its 200 characters carry the third to the seventh
// message, as segment R already holds the first two.
const Registro kSegmentoS(240, cnab::Segmento240("S", {
    {18, 1, P::Numerico, "Impressao", [](const C& x) { return std::string(x.T().Verso ? "2" : "3"); }},
    {19, 200, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).MensagemS; }},
    {219, 22, P::TextoLivre, ""},
}));
// Registros means the batch's records here and the whole file's in the next table.
// GerarRegistroTrailler240 changes the value between building the two.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"},
    {9, 9, P::TextoLivre, ""}, {18, 6, P::Numerico, "Registros", Registros},
    {24, 6, P::Numerico, "Titulos", [](const C& x) { return Num(Dados(x).Titulos); }},
    {30, 17, P::Numerico, "Valor", [](const C& x) { return Num(Dados(x).Total); }},
    {47, 46, P::Numerico, "0"}, {93, 148, P::TextoLivre, ""},
});
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::TextoLivre, ""}, {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, "Registros", Registros},
    {30, 211, P::TextoLivre, ""},
});

// "007" at position 101 goes with a 7-digit beneficiary code, and blanks with a 6-digit one. The
// test calls the class method Codigo7, not the text function above.
const Registro kCabecalho400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 4, P::TextoLivre, "Agencia", [](const C& x) { return Ultimos(x.Cedente.Agencia, 4); }},
    {31, 7, P::TextoLivre, "Codigo", [](const C& x) { return Dados(x).Codigo; }}, {38, 9, P::TextoLivre, ""},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {77, 3, P::Numerico, "104"},
    {80, 15, P::TextoLivre, "C ECON FEDERAL"}, {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 3, P::TextoLivre, "Versao", [](const C& x) { return std::string(Caixa(x).Codigo7() ? "007" : ""); }},
    {104, 286, P::TextoLivre, ""}, {390, 5, P::Numerico, "NumeroRemessa", NumeroRemessa},
    {395, 6, P::Numerico, "000001"},
});
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, "TipoInscricao", Inscricao},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 10, P::Numerico, "Codigo", [](const C& x) {
       // Both forms fill exactly 10 digits. Branch "1234" with code "567890" gives "1234567890";
       // the 7-digit code "1234567" gives "0001234567", without the branch.
       const std::string& c = Dados(x).Codigo;
       return c.size() == 6 ? Agencia4(x) + c : "000" + c; }},
    {28, 2, P::Numerico, "EmissaoDistribuicao", [](const C& x) {
       return std::string(x.Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite ? "11" : "20"); }},
    {30, 2, P::Numerico, "00"}, {32, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {57, 2, P::Numerico, "Modalidade", Modalidade}, {59, 15, P::Numerico, "NossoNumero", Nosso}, {74, 3, P::TextoLivre, ""},
    {77, 1, P::TextoLivre, "CodigoMora", CodigoMora},
    {78, 6, P::Numerico, "DataMora", [](const C& x) { return Dados(x).DataMora; }},
    {84, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return Dados(x).CodigoDesconto; }}, {85, 22, P::TextoLivre, ""},
    {107, 2, P::Numerico, "01"}, {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento}, {140, 3, P::Numerico, "104"},
    {143, 5, P::Numerico, "0"}, {148, 2, P::Numerico, "Especie", Especie}, {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return x.T().Instrucao1; }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return x.T().Instrucao2; }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    // A discount without a date of its own goes with the bank's "777777".
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // A date up to 1 January 2000 counts as not given, a stricter test than the "greater than
       // 0" of segment P.
       const TFiscTitulo& t = x.T();
       return !Desconto(x) ? std::string("000000") : t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : std::string("777777"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto}, {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pFisica ? "01" : "02"); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado}, {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
       return text::Trim(x.S().Logradouro) + ", " + text::Trim(x.S().Numero) + " " + text::Trim(x.S().Complemento); }},
    {315, 12, P::TextoLivre, "Bairro", fonte::Bairro}, {327, 8, P::Numerico, "CEP", fonte::CEP},
    {335, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }}, {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 6, P::Numerico, "DataMulta", [](const C& x) {
       // The fallback is the interest date worked out for this title, which is itself "000000"
       // when there is none. GerarRegistroTransacao400 therefore has to set DataMora before the
       // detail is built.
       return !Multa(x) ? std::string("000000") : x.T().DataMulta > 0 ? D6(x.T().DataMulta) : Dados(x).DataMora; }},
    // The percentage applied to the title's value, in cents.
    {358, 10, P::Numerico, "Multa", [](const C& x) {
       // Dividing by kMoedaUnidade gives the value in whole currency units. The division by 100
       // for the percentage and the multiplication by 100 for cents cancel out, so neither
       // appears: 2% of 150.00 is 2 * 150 = 300, which is 3.00 in cents.
       const TFiscTitulo& t = x.T();
       return Multa(x) ? Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta * static_cast<double>(t.ValorDocumento) /
                                                                 kMoedaUnidade)))
                       : std::string("0"); }},
    {368, 22, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {390, 2, P::Numerico, "Instrucao3", [](const C& x) { return text::Trim(x.T().Instrucao3); }},
    {392, 2, P::Numerico, "Prazo", [](const C& x) { return Dados(x).Prazo; }}, {394, 1, P::Numerico, "1"},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
const Registro kMensagem400(400, {
    {1, 1, P::Numerico, "2"}, {2, 2, P::Numerico, "TipoInscricao", Inscricao},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente}, {18, 4, P::Numerico, "Agencia", Agencia4},
    {22, 7, P::TextoLivre, "Codigo", [](const C& x) { return Dados(x).Codigo; }}, {29, 28, P::TextoLivre, ""},
    {57, 2, P::Numerico, "Modalidade", Modalidade}, {59, 15, P::Numerico, "NossoNumero", Nosso}, {74, 33, P::TextoLivre, ""},
    {107, 2, P::Numerico, "01"}, {109, 2, P::Numerico, "Movimento", fonte::Movimento}, {111, 29, P::TextoLivre, ""},
    {140, 3, P::Numerico, "104"},
    {143, 240, P::TextoLivre, "Mensagens", [](const C& x) {
       // Six slots of 40 characters are joined whether filled or not. The blank slots keep each
       // message in its place: with two messages, 80 characters of text are followed by 160
       // blanks. A seventh message is not sent.
       std::string mensagens;
       for (size_t i = 0; i < 6; ++i) mensagens += i < x.T().Mensagem.size() ? Pad40(x.T().Mensagem[i]) : std::string(40, ' ');
       return mensagens; }},
    {383, 12, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Identifies the payer by document, where the message record identifies the title by modality and
// number. It belongs to the detail just before it, so it has to be appended in the same call.
const Registro kEmail400(400, {
    {1, 3, P::Numerico, "302"}, {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {18, 4, P::Numerico, "Agencia", Agencia4}, {22, 7, P::TextoLivre, "Codigo", Codigo7}, {29, 25, P::TextoLivre, ""},
    {54, 50, P::TextoLivre, "Email", [](const C& x) { return x.S().Email; }}, {104, 291, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// The title's abbreviation is upper-cased before it is compared with these. One that is not listed
// goes as "99".
constexpr std::pair<const char*, const char*> kEspecies240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"}, {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"},
};
// The two layouts number the same document differently: "DM" is "02" in CNAB 240 and "01" here, so
// the tables can't be merged. The comparison is case-sensitive, and an unlisted abbreviation goes
// as "00".
constexpr std::pair<const char*, const char*> kEspecies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"},
};
// An instruction missing from this list is sent with the "01" that GerarRegistroTransacao400
// passes as the default, so a new kind of instruction needs its line here.
constexpr cnab::TFiscMovimentoCNAB kMovimentos400[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "03"},
    {T::toRemessaCancelarAbatimento, "04"},
    {T::toRemessaAlterarVencimento, "05"},
    {T::toRemessaAlterarUsoEmpresa, "06"},
    {T::toRemessaAlterarPrazoProtesto, "07"},
    {T::toRemessaAlterarPrazoDevolucao, "08"},
    {T::toRemessaAlterarOutrosDados, "09"},
    {T::toRemessaAlterarDadosEmissaoBloqueto, "10"},
    {T::toRemessaAlterarProtestoDevolucao, "11"},
    {T::toRemessaAlterarDevolucaoProtesto, "12"},
    {T::toRemessaAlterarValorTitulo, "13"},
};

// A CNAB 400 record appended as the file's next line, upper-cased whole
// (accented letters included); the texts go in as the title holds them.
void Acrescentar400(const Registro& r, X& x, std::vector<std::string>& remessa) {
  // The number is the line's position in the file, so the list must hold one record per element.
  // It has to be set before Montar, which writes it into the record: with the header alone in the
  // list, the first detail gets 2.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(dfe::texto::Maiusculas(r.Montar(x)));
}

// Starts the context of each record with what depends on the beneficiary alone. There is no title
// in it yet, so tables that read x.T() need x.Titulo set first.
X Contexto(TFiscCaixaEconomica& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  x.Codigo = banco.RetornaCodigoCedente();
  return x;
}

// ---- return records --------------------------------------------------------

TFiscCaixaEconomica& Caixa(Y& x) { return static_cast<TFiscCaixaEconomica&>(x.Layout); }

// Day, month and two-digit year at the given positions; no date for zeros.
TFiscData DataDMA(std::string_view l, size_t dia, size_t mes, size_t ano) {
  // Only two digits of the year are read, so for "ddmmyyyy" the caller gives the position of the
  // last two: with "15032025" starting at 1, the day is at 1, the month at 3 and the year, "25",
  // at 7.
  return cnab::LerData(Campo(l, dia, 2), Campo(l, mes, 2), Campo(l, ano, 2));
}
// "ddmmyy", or "ddmmyyyy" read by its last two digits of the year.
template <TFiscData TFiscTitulo::*M>
void DMA6(Y& x, std::string_view v) { x.T().*M = DataDMA(v, 1, 3, 5); }
template <TFiscData TFiscTitulo::*M>
void DMA8(Y& x, std::string_view v) { x.T().*M = DataDMA(v, 1, 3, 7); }

// The modality read back: empty for zeros, the carteira otherwise.
// Blanks read as 0; any other text that is no number is no valid modality.
void CarteiraDaModalidade(Y& x, std::string_view campo) {
  // Zero is kept for "no modality" and -1 stands for unreadable text, so the two don't fall into
  // the same branch below.
  const int64_t modalidade = text::IsBlank(campo) ? 0 : regras::InteiroOu(campo, -1);
  if (modalidade == 0) {
    x.T().Carteira.clear();
    return;
  }
  x.T().Carteira = TFiscCaixaEconomica::ModalidadeToCarteira(static_cast<int>(modalidade));
}
// An amount in cents; a text that is no number reads as 0.
template <TFiscMoeda TFiscTitulo::*M>
void ValorOuZero(Y& x, std::string_view) { x.T().*M = cnab::ValorOuZero(x.Linha, x.Inicio, x.Tamanho); }
// The amount readers ignore the text they are given and read again from the line, by the start and
// width the context holds at that moment. They work only as entries of a field table. This one
// goes through the setter instead of writing the member.
void ValorDocumentoOuZero(Y& x, std::string_view) {
  x.T().SetValorDocumento(cnab::ValorOuZero(x.Linha, x.Inicio, x.Tamanho));
}
// ValorMoraJuros is a double in whole currency units, unlike the fixed-point amounts beside it, so
// it has to be divided: 000000000001234 in the file becomes 12.34.
void MoraJurosOuZero(Y& x, std::string_view) {
  x.T().ValorMoraJuros = static_cast<double>(cnab::ValorOuZero(x.Linha, x.Inicio, x.Tamanho)) / kMoedaUnidade;
}
constexpr cnab::TFiscCampoLido kValoresSegmentoU[] = {
    {18, 15, MoraJurosOuZero},
    {33, 15, ValorOuZero<&TFiscTitulo::ValorDesconto>},
    {48, 15, ValorOuZero<&TFiscTitulo::ValorAbatimento>},
    {63, 15, ValorOuZero<&TFiscTitulo::ValorIOF>},
    {78, 15, ValorOuZero<&TFiscTitulo::ValorPago>},
    {93, 15, ValorOuZero<&TFiscTitulo::ValorRecebido>},
    {108, 15, ValorOuZero<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, ValorOuZero<&TFiscTitulo::ValorOutrosCreditos>},
};
// Read from Detalhe400, after the fields of kDetalheLido400.
constexpr cnab::TFiscCampoLido kValoresDetalhe400[] = {
    {215, 13, ValorOuZero<&TFiscTitulo::ValorIOF>},
    {228, 13, ValorOuZero<&TFiscTitulo::ValorAbatimento>},
    {241, 13, ValorOuZero<&TFiscTitulo::ValorDesconto>},
    {254, 13, ValorOuZero<&TFiscTitulo::ValorRecebido>},
    {267, 13, MoraJurosOuZero},
    {280, 13, ValorOuZero<&TFiscTitulo::ValorOutrosCreditos>},
};
// A reason with its text, when it is not zero.
void Motivo(Y& x, int64_t motivo) {
  // Zero means that no reason was given. Otherwise a code and its description are added together,
  // so the same index in both lists speaks of the same reason. The description depends on the
  // occurrence type, which must have been read into the title before.
  if (motivo == 0) return;
  TFiscTitulo& t = x.T();
  t.MotivoRejeicaoComando.push_back(Num(motivo));
  t.DescricaoMotivoRejeicaoComando.push_back(
      Caixa(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
}

// Handles what depends on the movement code. It works on the title whose plain fields come from
// kSegmentoTLido, and Motivo needs the occurrence type set there.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  const std::string movimento(Campo(l, 16, 2));
  // Positions 214 and 215 have two meanings. For these movements they hold the settlement code,
  // followed by the form of payment; for the movements tested further down they hold a reason. The
  // two groups must not overlap, or one number would be read both ways.
  if (movimento == "06" || movimento == "09" || movimento == "17") {
    t.CodigoLiquidacao = std::string(Campo(l, 214, 2));
    t.CodigoLiquidacaoDescricao =
        TFiscCaixaEconomica::CodigoLiquidacao_Descricao(static_cast<int>(InteiroOuZero(t.CodigoLiquidacao)));
    const int64_t forma = InteiroOuZero(Campo(l, 216, 2));
    // A form other than 1 or 2, including one that is not a number, leaves the text empty.
    t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
  }
  if (movimento == "02" || movimento == "03" || movimento == "26" || movimento == "30")
    Motivo(x, InteiroOuZero(Campo(l, 214, 2)));
  // Three cases: "000" stands for Caixa itself and becomes 104, another number is kept as it is,
  // and a blank or non-numeric text becomes -1. The empty text is tested apart so that it is not
  // taken for zero.
  const std::string bancoTexto = text::Trim(Campo(l, 97, 3));
  const int64_t banco = !bancoTexto.empty() && text::AllDigits(bancoTexto) ? InteiroOuZero(bancoTexto) : -1;
  t.Liquidacao.Banco = static_cast<int>(banco == 0 ? 104 : banco);
  t.Liquidacao.Agencia = std::string(Campo(l, 100, 5));
  t.Liquidacao.Origem.clear();
}
// The return has the modality at 40 and the number at 42, one position earlier than segment P
// writes them at 41 and 43. NossoNumero receives the 15 digits without the modality, which is kept
// as the carteira.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {106, 25, para::Aparado<&TFiscTitulo::SeuNumero>},
    {59, 11, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {16, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = Caixa(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {133, 1, [](Y& x, std::string_view v) {
       // A character other than these three leaves the person type as it was.
       TFiscSacado& s = x.T().Sacado;
       if (v == "0") s.Pessoa = TFiscPessoa::pOutras;
       if (v == "1") s.Pessoa = TFiscPessoa::pFisica;
       if (v == "2") s.Pessoa = TFiscPessoa::pJuridica; }},
    {134, 15, [](Y& x, std::string_view v) { x.T().Sacado.CNPJCPF = std::string(v); }},
    {149, 40, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = std::string(v); }},
    {74, 8, DMA8<&TFiscTitulo::Vencimento>},
    {82, 15, ValorDocumentoOuZero},
    {199, 15, ValorOuZero<&TFiscTitulo::ValorDespesaCobranca>},
    {42, 15, para::Texto<&TFiscTitulo::NossoNumero>},
    {40, 2, CarteiraDaModalidade},
};
// Adds a reason to the title opened by the segment T before it. The code is stored as it stands in
// the file, with a leading zero if it has one, whereas Motivo stores the number formatted again.
void SegmentoW(Y& x) {
  const std::string motivo(Campo(x.Linha, 29, 2));
  TFiscCaixaEconomica& b = Caixa(x);
  x.T().MotivoRejeicaoComando.push_back(motivo);
  // A reason that is no number (a blank one too) stops the reading.
  const int numero = static_cast<int>(regras::Inteiro(motivo));
  // The occurrence comes from this segment's own positions 16 and 17, not from the one stored in
  // the title.
  x.T().DescricaoMotivoRejeicaoComando.push_back(b.CodMotivoRejeicaoToDescricao(
      b.CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(x.Linha, 16, 2)))), numero));
}
// Segment T opens a title; U and W complete the one already open, so they depend on coming after
// their T.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, SegmentoT},
    {"U", false, kValoresSegmentoU, para::DatasSegmentoU},
    {"W", false, {}, SegmentoW},
};

constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {32, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = Caixa(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {111, 6, DMA6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, DMA6<&TFiscTitulo::Vencimento>},
    {153, 13, ValorDocumentoOuZero},
    {57, 2, CarteiraDaModalidade},
    {59, 15, para::Texto<&TFiscTitulo::NossoNumero>},
    {176, 13, ValorOuZero<&TFiscTitulo::ValorDespesaCobranca>},
    {294, 6, DMA6<&TFiscTitulo::DataCredito>},
};
void Motivo400(Y& x) {
  // Positions 80 and 81 are taken as a reason for a refused registration only. With any other
  // occurrence they are left alone and the title gets no reason.
  if (x.T().OcorrenciaOriginal.Tipo == T::toRetornoRegistroRecusado) Motivo(x, InteiroOuZero(Campo(x.Linha, 80, 2)));
}
// The shared amounts, then the reasons.
void Detalhe400(Y& x) {
  // The occurrence type that Motivo400 tests comes from kDetalheLido400, so those fields have to
  // be read before this handler runs.
  cnab::LerRegistro(kValoresDetalhe400, x);
  Motivo400(x);
}
// Types "1" and "7" share one layout and one handler, and each opens a title of its own.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {
    {"1", true, kDetalheLido400, Detalhe400},
    {"7", true, kDetalheLido400, Detalhe400},
};

}  // namespace

std::span<const TFiscCampoCNAB> CaixaRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'S', kSegmentoS}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

std::span<const TFiscCampoCNAB> CaixaRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kCabecalho400}, {'1', kDetalhe400}, {'2', kMensagem400}, {'3', kEmail400},
                                   {'9', kTrailler400}});
}

// Returns two records, the file header and the batch header, as one text joined by a line break.
// The trailer's count of titles relies on this pair taking a single element of the list.
std::string TFiscCaixaEconomica::GerarRegistroHeader240(int numeroRemessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  x.Inscricao = x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Works out the title's values once, then builds segments P, Q, R and, if there are messages, S.
// It also adds to ValorTotalDocs and QtRegLote, so calling it twice for a title counts that title
// twice in the trailers.
std::string TFiscCaixaEconomica::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Modalidade = RetornaModalidade(t);
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  // The first two digits, the modality, are cut off because segment P sends them separately:
  // "14000000000000123" leaves "000000000000123". A title without a number goes with zero.
  x.Nosso = text::Trim(t.NossoNumero).empty() ? "0" : MontarNossoNumeroCompleto(t).substr(2);
  x.Especie = "99";
  const std::string esp = text::UpperAscii(t.EspecieDoc);
  for (const auto& [e, cod] : kEspecies240)
    if (esp == e) x.Especie = cod;
  // With no code on the title, interest gives "1" and no interest gives "3". A code on the title
  // wins in both cases, cut to its first character.
  x.CodigoMora =
      t.ValorMoraJuros > 0 && t.CodigoMora.empty() ? "1" : t.CodigoMora.empty() ? "3" : t.CodigoMora.substr(0, 1);
  // Both are needed: a protest date and at least one day.
  x.Protesto = t.DataProtesto > 0 && t.DiasDeProtesto >= 1;
  x.Baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  // Due on 10 March with protest on 15 March and no write-off date, this is false and segment P
  // sends "2". With a write-off date of 9 April, Baixa makes it true and the segment sends "1"
  // with 30 days. A protest date that is missing or not after the due date also makes it true.
  x.Baixar = t.DataProtesto <= 0 || t.DataProtesto <= t.Vencimento || x.Baixa;

  // Segments R and S read these from the context, so both are set before the first segment is
  // built.
  x.MensagemR = MontarMensagensSegmentoR(t);
  x.MensagemS = MontarMensagensSegmentoS(t);
  ValorTotalDocs += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  std::vector<std::string> registros;
  auto segmento = [&](const Registro& r) {
    // The count goes up before the record is built, so numbering starts at 1 and runs on across
    // the titles of the batch. A first title with messages takes 1 to 4, and the next one starts
    // at 5.
    x.Sequencia = ++QtRegLote;
    registros.push_back(r.Montar(x));
  };
  segmento(kSegmentoP);
  segmento(kSegmentoQ);
  segmento(kSegmentoR);
  if (!t.Mensagem.empty()) segmento(kSegmentoS);
  return regras::Linhas(registros);
}

std::string TFiscCaixaEconomica::MontarMensagensSegmentoR(const TFiscTitulo& titulo) const {
  const auto& m = titulo.Mensagem;
  if (m.empty()) return std::string(80, ' ');
  // A missing second message still takes its 40 blanks, which keeps the area at 80 characters.
  return Pad40(m[0]) + (m.size() > 1 ? Pad40(m[1]) : std::string(40, ' '));
}

std::string TFiscCaixaEconomica::MontarMensagensSegmentoS(const TFiscTitulo& titulo) const {
  std::string s;
  // Indexes 2 to 6 are the third to the seventh message, five of 40 characters for the 200
  // available. Later ones are not sent, and with two messages or fewer the area is all blanks.
  for (size_t i = 2; i < titulo.Mensagem.size() && i < 7; ++i) s += Pad40(titulo.Mensagem[i]);
  return text::PadRight(s, 200);
}

std::string TFiscCaixaEconomica::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  // The batch's own header and trailer are added to the segments. With one title of four segments
  // and one of three, QtRegLote is 7, the batch has 9 records and the file 11.
  x.Registros = QtRegLote + 2;
  // The list holds one element for the two headers and one for each title, so it must be passed
  // before the trailer is added: 3 elements mean 2 titles.
  x.Titulos = static_cast<int64_t>(remessa.size()) - 1;
  // The total is a sum of doubles, so it is rounded and not cut: 0.29 * 100 comes out just under
  // 29 and would lose a cent.
  x.Total = static_cast<int64_t>(std::nearbyint(ValorTotalDocs * 100));
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = QtRegLote + 4;
  texto += kTraillerArquivo.Montar(x);
  // The counters live in the bank object and the headers don't clear them. Each batch has to end
  // here for the next one to start from zero.
  QtRegLote = 0;
  ValorTotalDocs = 0;
  return texto;
}

void TFiscCaixaEconomica::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // An empty list gives an empty header, which the next test refuses with the same message as a
  // file of another bank.
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (!header.starts_with("104")) throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  cnab::ConferirTrailer(retorno, 3, 8, b.NomeArqRetorno);
  // The batch header is expected as the second line. The file's dates and the beneficiary's
  // document are taken from it.
  const std::string& lote = retorno[1];
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  // Layout 047 has one more digit in the code. From "1234567" at position 59 it takes "123456"
  // with digit "7"; the other versions take "12345" with digit "6".
  const bool v47 = Campo(header, 164, 3) == "047";
  const std::string conta = text::Trim(Campo(header, 59, v47 ? 6 : 5));
  const std::string digito(Campo(header, v47 ? 65 : 64, 1));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  b.DataArquivo = DataDMA(lote, 192, 194, 198);
  b.DataCreditoLanc = DataDMA(lote, 200, 202, 206);
  TFiscCedente& c = b.Cedente;
  const bool fisica = Campo(header, 18, 1) == "1";
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  // The document is right-aligned in 15 positions, 19 to 33. A person's 11 digits are therefore
  // the last ones, from 23 on, and a company's are the last 14.
  const std::string cnpj = fisica ? Ultimos(text::Trim(Campo(lote, 23, 11)), 11) : Ultimos(text::Trim(Campo(lote, 19, 15)), 14);
  // Has to run before the block below, which puts the file's own data into the beneficiary and
  // would leave nothing to check against.
  ValidarDadosRetorno(agencia, conta + digito, cnpj, true);
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.CNPJCPF = cnpj;
    c.Agencia = agencia;
    c.AgenciaDigito = "0";
    c.Conta = conta;
    c.ContaDigito = digito;
    // The code is put together again from the two parts cut out of the header, so its length
    // follows the layout version.
    c.CodigoCedente = conta + digito;
    c.TipoInscricao = Campo(lote, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }

  // Cleared only at this point, so a file refused by the checks above leaves the titles already
  // loaded as they were.
  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  // The segment letter is the one character at position 14. Reading starts at the second line,
  // past the file header.
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 14, 1, kRetorno240, x);
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  Acrescentar400(kCabecalho400, x, remessa);
}

// Appends one to three lines: the detail, a message record if the title has messages, and an
// e-mail record if the payer has an address. The detail's table reads values from both the context
// and the title, so everything is set before it is appended.
void TFiscCaixaEconomica::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Modalidade = RetornaModalidade(t);
  // Modality "11" goes without a number even when the title has one. CNAB 240 looks at whether the
  // number is blank instead.
  x.Nosso = x.Modalidade == "11" ? "0" : MontarNossoNumeroCompleto(t).substr(2);
  x.Movimento = cnab::Movimento(kMovimentos400, t.OcorrenciaOriginal.Tipo, "01");
  x.Especie = "00";
  for (const auto& [e, cod] : kEspecies400)
    if (t.EspecieDoc == e) x.Especie = cod;
  // "5" stands when there is no interest. With interest, a title without a code sends a blank, a
  // value per day "1", a monthly rate "3" and any other kind "5" again.
  x.CodigoMora = "5";
  if (t.ValorMoraJuros > 0)
    x.CodigoMora = t.CodigoMora.empty()                                   ? " "
                   : t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia   ? "1"
                   : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "3"
                                                                          : "5";
  x.CodigoDesconto = "0";
  if (t.ValorDesconto > 0) {
    switch (t.TipoDesconto) {
      case TFiscTipoDesconto::tdPercentualAteDataInformada: x.CodigoDesconto = "2"; break;
      case TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido: x.CodigoDesconto = "3"; break;
      case TFiscTipoDesconto::tdValorAntecipacaoDiaUtil: x.CodigoDesconto = "4"; break;
      case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido: x.CodigoDesconto = "5"; break;
      case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil: x.CodigoDesconto = "6"; break;
      default: x.CodigoDesconto = "1";
    }
  }
  // These two write to the title itself, replacing whatever instructions the caller had put there,
  // because the detail reads them from the title. A protest date after the due date gives "01",
  // anything else "02".
  t.Instrucao1 = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento ? "01" : "02";
  t.Instrucao2 = "00";
  x.DataMora = t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? D6(t.DataMoraJuros) : "000000";
  // The days run from the due date to the protest or, failing that, to the write-off; "99" goes
  // when neither date is later than the due date. Due on 10 March with protest on 15 March gives
  // 5, even if there is also a write-off date.
  x.Prazo = "99";
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    x.Prazo = Num(Dias(t.Vencimento, t.DataProtesto));
  else if (t.DataBaixa > 0 && t.DataBaixa > t.Vencimento)
    x.Prazo = Num(Dias(t.Vencimento, t.DataBaixa));
  x.Inscricao = x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02";
  Acrescentar400(kDetalhe400, x, remessa);
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  const std::string mensagem = MontarRegistroMensagem400(x);
  if (!mensagem.empty()) remessa.push_back(mensagem);
  if (!t.Sacado.Email.empty()) Acrescentar400(kEmail400, x, remessa);
}

std::string TFiscCaixaEconomica::MontarRegistroMensagem400(const cnab::TFiscContextoRemessa& detalhe) const {
  // The empty text tells the caller to add no line at all, so no blank record enters the file or
  // the numbering.
  if (detalhe.T().Mensagem.empty()) return {};
  return dfe::texto::Maiusculas(kMensagem400.Montar(detalhe));
}

void TFiscCaixaEconomica::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  // The trailer's one variable value is its own line number, taken before it is appended.
  const std::vector<std::string> v{Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(dfe::texto::Maiusculas(MontarRegistroCNAB(400, kTrailler400, v)));
}

void TFiscCaixaEconomica::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // The return carries the number in 15 characters, positions 59 to 73, without the modality. The
  // setting belongs to the bank object and keeps this value after the reading.
  TamanhoMaximoNossoNum = 15;
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  // The order matters: std::stoi throws on an empty or non-numeric text, so both are ruled out
  // first. Three digits can't overflow it.
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  cnab::ConferirTrailer(retorno, 2, 1, b.NomeArqRetorno);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia(Campo(header, 27, 4));
  const std::string codigo = text::Trim(Campo(header, 31, 7));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 390, 5)));
  b.DataArquivo = DataDMA(header, 95, 97, 99);
  // No document is passed here, so the check rests on the branch and the beneficiary code. As in
  // CNAB 240, it comes before the beneficiary is overwritten.
  ValidarDadosRetorno(agencia, codigo, {}, true);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.Agencia = agencia;
    c.CodigoCedente = codigo;
  }
  b.LimparTitulos();
  TamanhoMaximoNossoNum = 15;
  cnab::TFiscContextoRetorno x{*this, b};
  // The record type is the first character of the line. Types other than "1" and "7" have no entry
  // in the table.
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetorno400, x);
  TamanhoMaximoNossoNum = 15;
}

}  // namespace quinvo::boleto
