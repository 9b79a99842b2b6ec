// Banese: numbering, ASBACE key, barcode, code tables, CNAB 400 and 240.
#include "boleto/banks/banese.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_asbace.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using Campos = std::vector<TFiscCampoCNAB>;

// Right-aligned in `n` characters with blanks on the left (the first `n`
// of a longer text), the text as it stands.
std::string ADireita(std::string_view s, size_t n) { return text::FitLeft(s, n, ' '); }
// A CNAB 400 record upper-cased whole (the ASCII letters; accented letters
// stay as they are).
std::string Maiusculas400(const std::string& registro) { return text::UpperAscii(registro); }

namespace asbace = cnab::asbace;
using TFiscMotivoBanese = cnab::TFiscCodigoTexto;
// The bank's own wording of the rejection reasons; the rest of 1 to 68 reads
// the FEBRABAN reason in capitals without accents.
constexpr TFiscMotivoBanese kRejeicaoPropria[] = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {66, "AGENCIA / CC /DV PARA DEBITO INVALIDO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
};
// Read by CodigoLiquidacao_Descricao with the pair at column 214 of segment T. A code that is not
// listed, such as 1, gives an empty description.
constexpr TFiscMotivoBanese kCanais[] = {{2, "Casa Lotérica"},        {3, "Agências CAIXA"},
                                         {4, "Compensação Eletrônica"}, {5, "Compensação Convencional"},
                                         {6, "Internet Banking"},     {7, "Correspondente Bancário"},
                                         {8, "Em Cartório"}};

// The remittance movements of CNAB 400; any other command is an entry (01).
constexpr auto kMovimentos400 = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtesto, "18"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "20"},
    {T::toRemessaOutrasOcorrencias, "31"},
});

// ---- records ----------------------------------------------------------------

// What Banese's records are written from.
struct TFiscRemessaBanese : asbace::TFiscRemessa400 {
  // The cast is unchecked, so it holds only for a context whose Layout is a TFiscBancoBanese, as
  // Contexto builds it.
  TFiscBancoBanese& Banese() const { return static_cast<TFiscBancoBanese&>(Layout); }
  // Left at zero by the headers and segments. GerarRegistroTrailler240 fills them and changes
  // Registros between its two trailers.
  int64_t Registros = 0, Titulos = 0;  // CNAB 240 trailers
  TFiscMoeda Total = 0;
};
using X = TFiscRemessaBanese;
// Unchecked downcast: a field function that calls this may only be used in records built from a
// TFiscRemessaBanese.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// The account's first 11 characters, their digits (the field fills them).
std::string Conta11(const TFiscCedente& c) {
  // The cut comes before the digit filter, so punctuation uses up places: "1234567890-12" is cut
  // to "1234567890-" and gives "1234567890".
  return text::OnlyDigits(cnab::Primeiros(text::Trim(c.Conta), 11));
}
// Anything other than pFisica is written as a company, "2".
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
std::string DataMulta240(const C& x) {
  const TFiscTitulo& t = x.T();
  // Without a positive fine the date stays zero even if DataMulta is set. With a fine, its own
  // date wins, then the day after the due date: due on the 10th with no fine date gives the 11th.
  // With neither date the field is zeros.
  if (t.PercentualMulta <= 0) return "00000000";
  return t.DataMulta > 0 ? D8(t.DataMulta) : t.Vencimento > 0 ? D8(t.Vencimento + 1) : "00000000";
}
// Upper-cased first, so that "dm" and "DM" are looked up as the same kind.
std::string Especie240(const C& x) { return asbace::Especie240(text::UpperAscii(x.T().EspecieDoc), 25); }
// Needs both the date and the day count. CodigoProtesto and DiasProtesto both test this, which
// keeps them in step: "1" with the days, or "3" with "00".
bool Protesto(const TFiscTitulo& t) { return t.DataProtesto > 0 && t.DiasDeProtesto > 0; }
// The write-off date must fall after the due date, so the day count that DiasBaixa takes from the
// two dates is above zero.
bool Baixa(const TFiscTitulo& t) { return t.DataBaixa > 0 && t.DataBaixa > t.Vencimento; }

const Registro kHeader400 = asbace::Header400("047", "BANESE", [](const C& x) { return Conta11(x.Cedente); });
// The arguments are matched by position, so their order is part of the layout. The CNPJ/CPF is
// filled with zeros on the right: an 11-digit CPF is followed by "000", and a longer text is cut
// to 14.
const Registro kDetalhe400 = asbace::Detalhe400({
    "047",
    [](const C& x) { return text::PadRight(Doc(x.Cedente.CNPJCPF), 14, '0').substr(0, 14); },
    [](const C& x) { return Conta11(x.Cedente); },
    [](const C& x) {
      // Eight digits of the number and one check digit make nine characters, and a closing zero
      // fills the tenth: "12345678" with digit 5 gives "1234567850".
      return text::PadRight(Ultimos(x.T().NossoNumero, 8) + Dados(x).Banese().CalcularDigitoVerificador(x.T()), 10, '0'); },
    asbace::Carteira400,
    [](const C& x) { return std::string(x.T().ValorMoraJuros > 0 ? "0" : "9"); },
    P::Numerico});

// An entry gives the start column counted from 1, the width, the kind and then either a literal or
// a name with the function that supplies the text. The entries follow each other without a gap up
// to column 240, so a changed width moves every later start.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::Numerico, "Convenio", fonte::Convenio},
    {53, 5, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {59, 12, P::Numerico, "Conta", fonte::Conta},
    {71, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {72, 1, P::TextoLivre, ""},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::TextoLivre, "BANESE"}, {133, 10, P::TextoLivre, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "101"}, {167, 5, P::Numerico, "00000"}, {172, 20, P::TextoLivre, ""},
    {192, 20, P::TextoLivre, "Ambiente", [](const C& x) {
       // The text ends at column 211 with its blanks in front: seven before "REMESSA-TESTE", four
       // before "REMESSA-PRODUCAO".
       return ADireita(x.Boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20); }},
    {212, 29, P::TextoLivre, ""},
});
// The CNPJ/CPF takes 15 columns here against 14 in the file header, so the agreement, agency and
// account start one column later than they do there. The batch number is fixed at 0001 and must
// match the one in kTraillerLote.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::TextoLivre, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::TextoLivre, ""}, {14, 3, P::Numerico, "060"}, {17, 1, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::Numerico, "Convenio", fonte::Convenio},
    {54, 5, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {60, 12, P::Numerico, "Conta", fonte::Conta},
    {72, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {73, 1, P::TextoLivre, ""},
    {74, 30, P::TextoLivre, "Cedente", [](const C& x) { return ADireita(x.Cedente.Nome, 30); }},
    {104, 80, P::TextoLivre, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::TextoLivre, ""},
});
// The fields listed start at column 18; the columns before it are the part shared by the segments,
// which cnab::Segmento240 puts in front. The same holds for segments Q and R.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", fonte::Agencia},
    {23, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {24, 12, P::Numerico, "Conta", fonte::Conta},
    {36, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {37, 1, P::TextoLivre, ""},
    {38, 20, P::Numerico, "NossoNumero", [](const C& x) {
       // The first two digits are left out and up to 17 of the rest are written: "123456789" gives
       // "3456789". The size test keeps substr(2) from throwing on an empty or one-digit number;
       // such a number leaves the field to its filling.
       const std::string digitos = text::OnlyDigits(text::Trim(x.T().NossoNumero));
       return digitos.size() > 2 ? digitos.substr(2, 17) : std::string(); }},
    {58, 3, P::Numerico, "111"}, {61, 2, P::Numerico, "22"},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::TextoLivre, ""},
    {107, 2, P::Numerico, "Especie", Especie240},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::TextoLivre, "CodigoMora", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // A code set on the title wins, cut to one character, whatever the amount is. Otherwise the
       // interest amount decides: "1" when it is positive, "3" when there is none.
       return !t.CodigoMora.empty() ? t.CodigoMora.substr(0, 1) : std::string(t.ValorMoraJuros > 0 ? "1" : "3"); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       // A date without an interest amount is not sent, and an amount without a date goes out with
       // zeros.
       return x.T().ValorMoraJuros > 0 && x.T().DataMoraJuros > 0 ? D8(x.T().DataMoraJuros) : std::string("00000000"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return std::string(x.T().ValorDesconto > 0 ? "1" : "0"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", [](const C& x) {
       // Falls back to the document number and fills with zeros on the left. With both empty the
       // field is 25 zeros, a value SegmentoT treats as no number at all.
       return text::PadLeft(x.T().SeuNumero.empty() ? x.T().NumeroDocumento : x.T().SeuNumero, 25, '0'); }},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return std::string(Protesto(x.T()) ? "1" : "3"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       return Protesto(x.T()) ? Num(x.T().DiasDeProtesto) : std::string("00"); }},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // "2" needs a protest date after the due date and no valid write-off date; every other case
       // is "1". A write-off date after the due date therefore wins over the protest.
       return std::string(t.DataProtesto > 0 && t.DataProtesto > t.Vencimento && !Baixa(t) ? "2" : "1"); }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       // Counts from the due date: due on the 10th and written off on the 25th of the same month
       // gives 15. Without a valid write-off date it is 060, also when CodigoBaixa is "2".
       return Baixa(x.T()) ? Num(regras::Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("060"); }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Numerico, "1"},
}));
// The names and address parts are aligned to the right, with their blanks in front. A text longer
// than its field keeps its beginning and loses its end.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", [](const C& x) { return ADireita(x.S().NomeSacado, 40); }},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // The two blanks are added even when a part is empty: "Rua A", "10" and no complement give
       // "Rua A 10 " with a blank at the end. In a long address the complement is the first part
       // to be cut off.
       return ADireita(x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento, 40); }},
    {114, 15, P::TextoLivre, "Bairro", [](const C& x) { return ADireita(x.S().Bairro, 15); }},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", [](const C& x) { return ADireita(x.S().Cidade, 15); }},
    {152, 2, P::TextoLivre, "UF", [](const C& x) { return ADireita(x.S().UF, 2); }},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       // The name decides whether there is a guarantor. With an empty name the type is "0",
       // whatever Pessoa holds.
       return std::string(a.NomeAvalista.empty() ? "0" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", [](const C& x) { return ADireita(x.S().SacadoAvalista.NomeAvalista, 40); }},
    {210, 3, P::Numerico, "000"}, {213, 20, P::Numerico, "0"}, {233, 8, P::TextoLivre, ""},
}));
// Written for every title. One without a fine still gets the segment, with fine code "0" and a
// zero date, so a title takes three records in the file.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 48, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // PercentualMulta holds the percentage or, with MultaValorFixo, the fixed amount, and this
       // code tells the bank which one. The Multa field is filled the same way in both cases: 2
       // per cent and an amount of 2.00 both give 200.
       return std::string(t.PercentualMulta <= 0 ? "0" : t.MultaValorFixo ? "1" : "2"); }},
    {67, 8, P::Numerico, "DataMulta", DataMulta240},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {90, 110, P::TextoLivre, ""}, {200, 29, P::Numerico, "0"}, {229, 2, P::TextoLivre, ""}, {231, 1, P::Numerico, "0"},
    {232, 9, P::TextoLivre, ""},
}));
// The totals come from the context, so GerarRegistroTrailler240 must have set Registros, Titulos
// and Total before this record is built.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 6, P::Numerico, "Titulos", [](const C& x) { return Num(Dados(x).Titulos); }},
    {30, 17, P::Numerico, "Total", [](const C& x) { return Centavos(Dados(x).Total); }},
    {47, 69, P::Numerico, "0"}, {116, 125, P::TextoLivre, ""},
});
// Reads the same Registros as the batch trailer but needs a higher count, so the value has to be
// raised between building the two. The batch count is fixed at one, in line with the single 0001
// batch.
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {30, 6, P::Numerico, "000000"}, {36, 205, P::Texto, ""},
});

// Gives a new context for each record, so no title or sequence carries over from the one before.
// Titulo, Sequencia and Movimento are left for the caller, and a detail record cannot be built
// until Titulo is set.
TFiscRemessaBanese Contexto(TFiscBancoBanese& banco, TFiscBoleto& b) {
  TFiscRemessaBanese x{{banco, b, b.Cedente}};
  x.Banco = 47;
  return x;
}

// ---- return records --------------------------------------------------------

TFiscBancoBanese& Banese(Y& x) { return static_cast<TFiscBancoBanese&>(x.Layout); }

// The CNAB 400 detail: the family's fields, then these and the reasons.
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {63, 8, para::NossoNumero},
    {108, 1, para::Carteira},
    {147, 6, para::Vencimento6},
    {156, 10, para::ValorDocumento},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
};
// Each of the four pairs in columns 378 to 385 adds a reason, but only those other than "00" add a
// description. The pairs "03", blank, "00" and "00" give four reasons and one description, so the
// two lists must not be matched by index.
void Motivos400(Y& x) {
  cnab::LerRegistro(kDetalheLido400, x);
  TFiscTitulo& t = x.T();
  // A pair that is not a number stays as it is and is described as reason 0.
  for (size_t p = 378; p <= 384; p += 2) {
    const std::string_view par = Campo(x.Linha, p, 2);
    // A blank pair is stored as "00", which keeps the number of reasons at four for each detail.
    const std::string motivo = text::Trim(par).empty() ? "00" : std::string(par);
    t.MotivoRejeicaoComando.push_back(motivo);
    if (motivo != "00")
      t.DescricaoMotivoRejeicaoComando.push_back(Banese(x).CodMotivoRejeicaoToDescricao(
          t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
}
const cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, asbace::DetalheLido400(), Motivos400}};

// Runs on what kSegmentoTLido has already read: it uses the occurrence type, the numbers and the
// trimmed SeuNumero of the title.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  const std::string ocorrencia(Campo(l, 16, 2));
  const std::string codigo(Campo(l, 214, 2));
  // Columns 214 and 215 have two meanings. For these occurrences they hold the payment channel;
  // for 02, 03, 26 and 30, further down, they hold a rejection reason. For any other occurrence
  // they are ignored.
  if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17") {
    t.CodigoLiquidacao = codigo;
    t.CodigoLiquidacaoDescricao = TFiscBancoBanese::CodigoLiquidacao_Descricao(static_cast<int>(regras::InteiroOu(codigo, 0)));
    const int64_t forma = regras::InteiroOu(Campo(l, 216, 2), 0);
    t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
  }
  // An empty SeuNumero or one of zeros only, such as "0000", is replaced by the bank's number.
  // NumeroDocumento is overwritten with it, even when columns 59 to 69 gave one.
  if (t.SeuNumero.empty() || text::TrimLeftView(t.SeuNumero, "0").empty()) t.SeuNumero = t.NumeroDocumento = t.NossoNumero;
  if (ocorrencia == "02" || ocorrencia == "03" || ocorrencia == "26" || ocorrencia == "30") {
    const int64_t motivo = regras::InteiroOu(codigo, 0);
    // Zero, or text that is not a number, adds neither a reason nor a description. The reason is
    // stored without its leading zero, "03" as "3", whereas the CNAB 400 reader keeps "03".
    if (motivo != 0) {
      t.MotivoRejeicaoComando.push_back(std::to_string(motivo));
      t.DescricaoMotivoRejeicaoComando.push_back(
          Banese(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
    }
  }
  // The fallback is -1 and not 0 so that an unreadable bank stays apart from a real 000, which is
  // recorded as 104.
  const int64_t banco = regras::InteiroOu(Campo(l, 97, 3), -1);
  t.Liquidacao.Banco = static_cast<int>(banco == 0 ? 104 : banco);
  t.Liquidacao.Agencia = std::string(Campo(l, 100, 5));
  t.Liquidacao.Origem.clear();
}
// Columns count from 1 on the whole line. These fields are stored before SegmentoT runs, which
// depends on several of them.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, [](Y& x, std::string_view v) {
       // A code that is not a number is looked up as 0.
       x.T().OcorrenciaOriginal.Tipo = Banese(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {40, 2, para::Carteira},
    // The field is 15 wide for a 9-digit number: its leading zeros are not
    // digits of the number.
    {42, 15, [](Y& x, std::string_view v) { para::NossoNumero(x, regras::SemZerosAEsquerda(text::Trim(v))); }},
    {59, 11, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {74, 8, [](Y& x, std::string_view v) {
       // The century is skipped and the last two digits of the year are passed on: "10032025" is
       // read as "10", "03" and "25".
       x.T().SetVencimento(cnab::LerData(v.substr(0, 2), Campo(v, 3, 2), Campo(v, 7, 2))); }},
    {82, 15, para::ValorDocumento},
    {106, 25, para::Aparado<&TFiscTitulo::SeuNumero>},
    {149, 40, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = std::string(v); }},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// Tests only the first six digits, the day, the month and the century. Zeros or blanks there leave
// the title's date as it was, so an empty column does not wipe a date already read.
void DataSeNaoZero(Y& x, std::string_view v, TFiscData TFiscTitulo::*m) {
  if (regras::InteiroOu(Campo(v, 1, 6), 0) != 0) x.T().*m = cnab::Data8(v, 1);
}
// Segment U: the amounts, then the dates when set.
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {138, 8, [](Y& x, std::string_view v) { DataSeNaoZero(x, v, &TFiscTitulo::DataOcorrencia); }},
    {146, 8, [](Y& x, std::string_view v) { DataSeNaoZero(x, v, &TFiscTitulo::DataCredito); }},
};
void SegmentoU(Y& x) { cnab::LerRegistro(kSegmentoULido, x); }
// Takes the occurrence from its own line, not from the title, to choose the reason table. The
// reason and its description are added together, even when the description is empty, so this
// segment adds one entry to each list.
void SegmentoW(Y& x) {
  const std::string motivo = regras::MotivoEstrito(Campo(x.Linha, 29, 2));
  TFiscBancoBanese& b = Banese(x);
  x.T().MotivoRejeicaoComando.push_back(motivo);
  x.T().DescricaoMotivoRejeicaoComando.push_back(b.CodMotivoRejeicaoToDescricao(
      b.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(x.Linha, 16, 2), 0))),
      static_cast<int>(regras::InteiroOu(motivo, 0))));
}
// The segments of a title build on each other: U and W read no title number here, so their
// amounts, dates and reasons belong to the T segment that came before them.
const cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, SegmentoT},
    {"U", false, para::ValoresSegmentoU(), SegmentoU},
    {"W", false, {}, SegmentoW},
};

}  // namespace

std::span<const TFiscCampoCNAB> BaneseRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'9', asbace::Trailer400()}});
}
// The file header 'A' and the batch header 'L' are separate tables here, though
// GerarRegistroHeader240 returns both lines in one text.
std::span<const TFiscCampoCNAB> BaneseRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'5', kTraillerLote}, {'9', kTraillerArquivo}});
}

// The two-digit agency is the length CalcularCampoASBACE insists on, and nine is the width
// MontarCampoNossoNumero gives the number with its check digit.
TFiscBancoBanese::TFiscBancoBanese(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Banese";
  Numero = 47;
  Digito = 7;
  TamanhoMaximoNossoNum = 9;
  TamanhoAgencia = 2;
  TamanhoConta = 9;
  TamanhoCarteira = 2;
}

// Shows the key of the last title that went through MontarCodigoBarras, not of a title chosen by
// the caller.
std::string TFiscBancoBanese::ASBACE() const { return asbace::Agrupada(fASBACE); }

// The digit covers the agency filled to three digits and the last eight of the number: agency "31"
// and number "12345678" are calculated over "03112345678". Modulo is shared by the calculations of
// this object, so the defaults are set again first and the result is read at once.
std::string TFiscBancoBanese::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(text::PadLeft(Boleto().Cedente.Agencia, 3, '0') + Ultimos(titulo.NossoNumero, 8));
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoBanese::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // Going through an integer drops leading zeros before the field is filled again: "123" with
  // digit 4 gives "000001234". Text that is not a number, or a value above the 32-bit limit, gives
  // nine zeros.
  const int64_t n = regras::InteiroOu(text::Trim(titulo.NossoNumero) + CalcularDigitoVerificador(titulo), 0);
  return text::FitLeft(n > 2147483647 ? "0" : std::to_string(n), 9, '0');
}

std::string TFiscBancoBanese::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  // Agency "31", account "123456" and digit "7" give "31/001234567". An account that is not a
  // plain number is shown as eight zeros.
  return c.Agencia + "/" + text::FitLeft(std::to_string(regras::InteiroOu(c.Conta, 0)), 8, '0') + c.ContaDigito;
}

// Joins the agency (2), the account with its digit (9), the number with its digit (9) and "047"
// (3) into 23 digits, then appends the check digits calculated over them. Bad registration data
// raises an exception and does not give a wrong key.
std::string TFiscBancoBanese::CalcularCampoASBACE(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string conta = text::Trim(text::FitLeft(std::to_string(regras::InteiroOu(c.Conta, 0)), 8, '0') + c.ContaDigito);
  // Eight account digits leave room for one check character, so a longer ContaDigito is cut to its
  // first.
  conta = conta.substr(0, std::min<size_t>(9, conta.size()));
  const std::string agencia = text::Trim(c.Agencia);
  const std::string base = agencia + conta + text::Trim(MontarCampoNossoNumero(titulo)) + "047";
  // The key is defined over 23 digits: anything else would give a short or
  // long barcode.
  if (agencia.size() != 2)
    throw EFiscBoleto("Banese: a Agência do beneficiário deve ter 2 dígitos para a chave ASBACE (informado \"" +
                      agencia + "\")");
  // The account part is always filled to eight, so a short account passes and what fails here is
  // an empty or blank ContaDigito.
  if (conta.size() != 9)
    throw EFiscBoleto("Banese: a Conta com o dígito do beneficiário deve ter 9 dígitos para a chave ASBACE (informado \"" +
                      conta + "\")");
  // Each character is taken as a one-digit integer: the first that is not
  // a digit raises the conversion error.
  for (const char d : base)
    if (!text::IsDigit(d)) static_cast<void>(convert::ParseInteger(std::string(1, d)));
  // Reached only when all 23 characters are digits, which the check digit calculation needs.
  return base + regras::DigitosASBACE(base, true);
}

std::string TFiscBancoBanese::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // Stored before the barcode is built, since ASBACE() reads it later. If the key calculation
  // throws, the key of the previous title stays in place.
  fASBACE = CalcularCampoASBACE(titulo);
  const std::string barras = asbace::CodigoBarras(*this, titulo, fASBACE);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoBanese::CodigoLiquidacao_Descricao(int codigo) {
  const char* t = Procurar(kCanais, codigo);
  return t ? t : "";
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoBanese::CodOcorrenciaToTipo(int codigo) {
  // The result depends on the layout selected in the slip component, so LayoutRemessa must match
  // the file being read.
  return asbace::kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}
std::string TFiscBancoBanese::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type without a code in the table is written as "02".
  return Dois(asbace::kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}
std::string TFiscBancoBanese::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // Goes through the code, so a type that has none gets the description of 02.
  const char* texto = asbace::kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  return texto ? texto : "";
}
std::string TFiscBancoBanese::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // Prepared as the fallback for the types handled below, when their table lacks the reason. A
  // type outside the switch returns an empty text without using it.
  const std::string outros = asbace::OutrosMotivos(motivo);
  const char* texto = nullptr;
  switch (tipo) {
    case T::toRetornoBaixado: texto = Procurar(asbace::Baixa(), motivo); break;
    case T::toRetornoEntradaRejeitadaCarne:
    case T::toRetornoRegistroRecusado: {
      // The bank's own wording comes first. Reason 8 is found here, while 2 is not and goes on to
      // the FEBRABAN table.
      texto = Procurar(kRejeicaoPropria, motivo);
      if (!texto && motivo >= 1 && motivo <= 68) {
        const auto& febraban = MotivosRejeicaoCNAB240();
        const auto it = febraban.find(motivo);
        // The accents must go first: UpperAscii leaves accented letters alone, so they would stay
        // in lower case.
        if (it != febraban.end()) return text::UpperAscii(dfe::texto::RetirarAcentos(it->second));
      }
      break;
    }
    case T::toRetornoLiquidado: texto = Procurar(asbace::Liquidacao(), motivo); break;
    case T::toRetornoTarifaOcorrencias: texto = Procurar(asbace::Tarifas(), motivo); break;
    default: return {};
  }
  return texto ? texto : outros;
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoBanese::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  // Upper-cased after the record is built. Only ASCII letters change, so the columns keep their
  // places.
  remessa.push_back(Maiusculas400(kHeader400.Montar(Contexto(*this, Boleto()))));
}

void TFiscBancoBanese::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscRemessaBanese x = Contexto(*this, Boleto());
  x.Titulo = &t;
  // The sequence is the position in the file, so the header must already be in remessa, one entry
  // per record: the first title gets 2.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  x.Movimento = cnab::Movimento(kMovimentos400, t.OcorrenciaOriginal.Tipo, "01");
  const TFiscResponEmissao emissao = x.Cedente.ResponEmissao;
  // These three settings count as issued by the client; any other counts as issued by the bank.
  x.EmissaoCliente = emissao == TFiscResponEmissao::tbCliEmite || emissao == TFiscResponEmissao::tbBancoNaoReemite ||
                     emissao == TFiscResponEmissao::tbBancoPreEmite;
  x.Instrucoes = asbace::Instrucoes400(t);
  remessa.push_back(Maiusculas400(kDetalhe400.Montar(x)));
}

void TFiscBancoBanese::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  TFiscRemessaBanese x = Contexto(*this, Boleto());
  // Must be called after the last title: a header and three titles give the trailer number 5.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(Maiusculas400(asbace::Trailer400().Montar(x)));
}

void TFiscBancoBanese::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader<quinvo::Exception>(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  const std::string conta = text::Trim(Campo(header, 27, 11));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.DataArquivo = cnab::Data6(header, 95);
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  // The person type and document come from the first detail, not from the header. Both forms end
  // at column 17, the CPF in the last 11 of the 14 columns. A file with only a header gives an
  // empty document.
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1;
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  TFiscCedente& c = b.Cedente;
  // Unless the beneficiary is to be taken from the file, it must match the registered one. The
  // fallbacks -1 and -2 differ so that two unreadable accounts do not count as equal.
  if (!b.LeCedenteRetorno) {
    if (doc != Doc(c.CNPJCPF)) throw quinvo::Exception("CNPJ\\CPF do arquivo inválido");
    // The file writes the account zero-filled to 11: the numbers are compared.
    if (regras::InteiroOu(conta, -1) != regras::InteiroOu(text::OnlyDigits(c.Conta), -2))
      throw quinvo::Exception("Agencia\\Conta do arquivo inválido");
  }
  // Done in both cases: even after a successful check, the name, document, account and person type
  // are replaced by those of the file.
  c.Nome = nome;
  c.SetCNPJCPF(doc);
  c.SetConta(conta);
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoBanese::GerarRegistroHeader240(int numeroRemessa) {
  TFiscRemessaBanese x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // Both headers form one text with a line break inside, so they take a single entry in remessa.
  // The title count in GerarRegistroTrailler240 relies on that.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

std::string TFiscBancoBanese::GerarRegistroTransacao240(TFiscTitulo& t) {
  fValorTotalDocs += t.ValorDocumento;
  // fRegLote counts titles and fQtRegLote counts records: after two titles they are 2 and 6.
  ++fRegLote;
  TFiscRemessaBanese x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Sequencia = fRegLote;
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  std::vector<std::string> registros;
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR}) {
    registros.push_back(r->Montar(x));
    ++fQtRegLote;
  }
  // The three segments return as one text, so a title is also one entry in remessa.
  return regras::Linhas(registros);
}

std::string TFiscBancoBanese::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  TFiscRemessaBanese x = Contexto(*this, Boleto());
  // Adds the batch header and trailer to the segments. Three titles have nine segments, giving 11
  // here and 13 in the file trailer, which also counts the file header and itself.
  x.Registros = fQtRegLote + 2;
  // Every entry but the first, which holds the headers, is a title.
  x.Titulos = remessa.empty() ? 0 : static_cast<int64_t>(remessa.size()) - 1;
  x.Total = fValorTotalDocs;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = fQtRegLote + 4;
  texto += kTraillerArquivo.Montar(x);
  // Clears the totals for the next file, so this must run once and last: a second call would write
  // a trailer with no segments and no amount.
  fQtRegLote = fRegLote = 0;
  fValorTotalDocs = 0;
  return texto;
}

void TFiscBancoBanese::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // Missing lines are read as empty text, so an empty file ends in the exception below and not in
  // an access outside the list.
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (Campo(header, 1, 3) != "047") throw quinvo::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 59, 5));
  const std::string contaDigito(Campo(header, 64, 1));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  // The batch header's dates: "00/00/00" leaves the field as it is; any
  // other text is read, one that is no date giving 0 (a blank credit date
  // does not keep the previous file's).
  auto data = [&](size_t p, TFiscData& campo) {
    // Takes the day, the month and the last two digits of the year, skipping the century at p + 4.
    const std::string_view dia = Campo(lote, p, 2), mes = Campo(lote, p + 2, 2), ano = Campo(lote, p + 6, 2);
    if (dia == "00" && mes == "00" && ano == "00") return;
    campo = cnab::LerData(dia, mes, ano);
  };
  data(192, b.DataArquivo);
  data(200, b.DataCreditoLanc);
  TFiscCedente& c = b.Cedente;
  // The registered person type, not the one in the file, decides how the document is read. Both
  // forms end at column 33: 11 digits for a person, 14 for a company.
  const bool fisica = c.TipoInscricao == TFiscPessoa::pFisica;
  const std::string doc = fisica ? Ultimos(text::Trim(Campo(lote, 23, 11)), 11) : Ultimos(text::Trim(Campo(lote, 19, 15)), 14);
  // Has to come before the block below, which replaces the registered data with what the file
  // says.
  ValidarDadosRetorno(agencia, conta + contaDigito, Doc(doc), true);
  // Unlike LerRetorno400, this leaves the registered beneficiary untouched unless it is to be read
  // from the file.
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    c.SetCNPJCPF(doc);
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.AgenciaDigito = "0";
    c.ContaDigito = contaDigito;
    c.CodigoCedente = conta + contaDigito;
    c.TipoInscricao = regras::InteiroOu(Campo(lote, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }
  cnab::ReadReturnBody(*this, b, retorno, 14, kRetorno240, true);
}

}  // namespace quinvo::boleto
