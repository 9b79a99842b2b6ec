// Sicredi CNAB 400 (header, details of both kinds of collection with their
// message, informative, guarantor, second-discount and PIX records,
// trailer; return) and CNAB 240 (headers, segments P, Q, R and Y, trailers;
// return segments T, U and Y).
#include <tuple>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/sicredi.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

std::string SemAcento(std::string_view s) { return dfe::texto::RetirarAcentos(s); }
// A title without the date sends zeros: day 0 of the calendar (30/12/1899) would reach the bank as a real date.
std::string Ymd(TFiscData d) { return regras::Data(d, "yyyymmdd"); }
// "ddmmyy", zeros before 2000.
std::string D6Desde2000(TFiscData d) { return d >= DataBoleto(2000, 1, 1) ? regras::Data(d, "ddmmyy") : "000000"; }
// A line upper-cased as a whole, its accented letters too.
std::string Linha(std::string_view s) { return dfe::texto::Maiusculas(s); }
// The parts with "," between them, an empty part included.
std::string Juntar(std::initializer_list<std::string> partes) {
  std::string r;
  // The first part is told apart by its address, not its text, so a later part equal to the first
  // still gets its comma. With an empty number, "Rua X", "" and "Centro" give "Rua X,,Centro".
  for (const std::string& p : partes) r += (&p == partes.begin() ? "" : ",") + p;
  return r;
}

// ---- codes ------------------------------------------------------------------

// The remittance movements; any other command is an entry (01).
constexpr auto kOcorrencias400 = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaNegativacaoSerasa, "45"},
    {T::toRemessaExcluirNegativacaoSerasa, "75"},
    {T::toRemessaExcluirNegativacaoSerasaBaixar, "76"},
});
// The same command can have another code here than in CNAB 400: cancelling the protest instruction
// is 11 here and 19 there, and cancelling it with write-off is 10 here and 18 there. The two
// tables must not be swapped or merged.
constexpr auto kMovimentos240 = cnab::Concat(cnab::kMovimentosFebraban240, {
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "11"},
    {T::toRemessaAlterarJurosMora, "12"},
    {T::toRemessaDispensarJuros, "13"},
    {T::toRemessaAlterarDesconto, "16"},
    {T::toRemessaNaoConcederDesconto, "17"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaNegativacaoSerasa, "45"},
    {T::toRemessaExcluirNegativacaoSerasa, "75"},
    {T::toRemessaExcluirNegativacaoSerasaBaixar, "76"},
});
// Looked up with the trimmed species of the title. GerarRegistroTransacao400 falls back to "A",
// the letter of DMI, for a species not listed here.
constexpr cnab::TFiscSiglaTexto kEspecies400[] = {
    {"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
    {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"},
};
// Its own list, not a renumbering of the CNAB 400 one: NR and OS have a letter there but no number
// here, while NPR and BP are only here. Especie240 sends "99" for whatever is not found.
constexpr cnab::TFiscSiglaTexto kEspecies240[] = {
    {"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"NPR", "13"},
    {"NS", "16"},  {"RC", "17"},  {"ND", "19"}, {"BP", "32"},
};
// Species letter of a CNAB 400 return to the title's species.
constexpr cnab::TFiscSiglaTexto kEspeciesRetorno[] = {
    {"", "OS"}, {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"},
    {"E", "NS"}, {"G", "RC"}, {"H", "LC"}, {"I", "ND"}, {"J", "DSI"},
};

// Days of a protest or negativation date at least three days after the
// due date, two digits.
std::pair<std::string, std::string> Prazo400(TFiscData vencimento, TFiscData data) {
  // A date of zero means no date was given. The third day itself counts: due on 10 June, a date of
  // 13 June gives "06" and "03", while 12 June gives "00" and "00", the same as no instruction.
  if (data > 0 && data >= vencimento + 3)
    return {"06", text::PadLeft(Num(regras::Dias(vencimento, data)), 2, '0').substr(0, 2)};
  return {"00", "00"};
}

// ---- records ------------------------------------------------------------------

// What Sicredi's records are written from.
struct TFiscRemessaSicredi : cnab::TFiscContextoRemessa {
  // The downcast holds because Contexto builds this context from a TFiscBancoSicredi, so Layout
  // refers to one.
  TFiscBancoSicredi& Sicredi() const { return static_cast<TFiscBancoSicredi&>(Layout); }
  std::string Nosso;       // the nosso número with its digit, digits only
  std::string Seu;         // CNAB 400: the beneficiary's number, 10 wide
  std::string Complemento;  // CNAB 400: the complement of "other data" (31)
  // In CNAB 400 the two pairs are filled independently by Prazo400, and for detail "C", which has
  // blanks in their place, they stay empty. CNAB 240 uses the first pair alone: one code and one
  // day count serve for both protest and negativation.
  std::string Protesto, DiasProtesto, Negativacao, DiasNegativacao;
  bool TipoA = true;       // CNAB 400: the kind of collection of detail "A"
  std::string Emissao;     // CNAB 400 "A": "A" the bank posts, "B" the beneficiary
  std::string TipoCobranca;  // CNAB 400 informative: the kind of collection
  // Block 0 carries Informativo[0] to [3] and block 1 carries [4] to [7].
  size_t Bloco = 0;        // CNAB 400 informative: which block of four lines
  int64_t Registros = 0;   // CNAB 240 trailers
};
using X = TFiscRemessaSicredi;
using Escrito = cnab::TFiscCampoEscrito;
// Sicredi's text fields take their values as given: the sources fold the
// accents of the fields written without them, and the writer sets the case
// of the whole line (a CNAB 240 title with a PIX key keeps its case).
std::vector<Escrito> ComoDado(std::vector<Escrito> campos) {
  // A row is changed when it has a source function and the plain text picture. Constants, numeric
  // fields and the TextoLiteral fields of segment Y pass through as declared.
  for (Escrito& c : campos)
    if (c.Valor && c.Picture == P::Texto) c.Picture = P::TextoLivre;
  return campos;
}
// Every source below that needs Sicredi's own data goes through this cast, so the records of this
// namespace must be written from an X. Any other context type would make the cast undefined
// behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

std::string CodigoCedente(const C& x) { return text::OnlyDigits(x.Cedente.CodigoCedente); }
std::string Nosso(const C& x) { return Dados(x).Nosso; }
// The nosso número has nine digits, so six blanks come before it in the 15 columns of records "6"
// and "7".
std::string Nosso15(const C& x) { return text::PadLeft(Dados(x).Nosso, 15, ' '); }
std::string Seu(const C& x) { return Dados(x).Seu; }
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
// An index past the end gives an empty text, so a title with two messages leaves the last two
// fields of record "2" blank. Messages after the fourth have no field there.
std::string Mensagem(const C& x, size_t i) { return i < x.T().Mensagem.size() ? x.T().Mensagem[i] : std::string(); }
std::string Informativo(const C& x, size_t i) {
  // With Bloco 1 and i 2 the index is 6, the seventh line. A missing line becomes an empty text
  // rather than an access past the end of the vector.
  const size_t k = Dados(x).Bloco * 4 + i;
  return k < x.T().Informativo.size() ? x.T().Informativo[k] : std::string();
}
// Counted from 1 across both blocks and written even when the text beside it is empty: with five
// lines, the second record is numbered 5 to 8 and the texts of 6 to 8 are blank.
std::string LinhaInformativo(const C& x, size_t i) { return Num(static_cast<int64_t>(Dados(x).Bloco * 4 + i + 1)); }
// The instalment fields need both a booklet and a numbered instalment. Otherwise they are left
// blank, not zero.
bool Carne(const TFiscTitulo& t) { return t.TipoImpressao == TFiscTipoImpressao::tipCarne && t.Parcela >= 1; }
// An absent document must stay empty so the text field is blank; filling it first would send
// fifteen zeros as if a document had been given.
std::string Documento15(std::string_view doc) { return doc.empty() ? std::string() : text::FitLeft(doc, 15, '0'); }

// A row gives the start column counted from 1, the width, the picture and then either a constant
// or a field name followed by its source. Rows are contiguous up to column 400, so a changed width
// must be balanced in its neighbours. The sequence is the constant 000001, which requires the
// header to be the first line of the remittance.
const Registro kHeader400(400, ComoDado({
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"},
    {27, 5, P::Numerico, "CodigoCedente", CodigoCedente},
    {32, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {46, 31, P::Texto, ""}, {77, 3, P::Numerico, "748"}, {80, 15, P::Texto, "SICREDI"},
    {95, 8, P::Numerico, "Data", [](const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "yyyymmdd"); }},
    {103, 8, P::Texto, ""},
    {111, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {118, 273, P::Texto, ""}, {391, 4, P::Texto, "2.00"}, {395, 6, P::Numerico, "000001"},
}));
// The fields both kinds of detail share, with the kind's own fields at
// 57-71, 157-160, 193-218 and from 335 on.
std::vector<Escrito> Detalhe(bool a, std::initializer_list<Escrito> meio, std::initializer_list<Escrito> protesto,
                             std::initializer_list<Escrito> negativacao, std::initializer_list<Escrito> final) {
  // The flag a is fixed when the two tables are built at start-up, while some sources below test
  // TipoA of the title being written. The two must agree, which holds because
  // GerarRegistroTransacao400 picks the table from the same value it stores in TipoA.
  std::vector<Escrito> c{
      {1, 1, P::Texto, "1"},
      {2, 1, P::Texto, a ? "A" : "C"},
      {3, 1, P::Texto, a ? "A" : ""},
      {4, 1, P::Texto, "TipoImpressao", [](const C& x) {
         return std::string(x.T().TipoImpressao == TFiscTipoImpressao::tipCarne ? "B" : "A"); }},
      {5, 1, P::Texto, ""},
      {6, 1, P::Texto, "Pix", [](const C& x) { return std::string(x.Cedente.PIX.Chave.empty() ? "" : "H"); }},
      {7, 10, P::Texto, ""}, {17, 1, P::Texto, "A"},
      {18, 1, P::Texto, "TipoDesconto", [](const C& x) { return Dados(x).Sicredi().TipoDescontoToString(x.T().TipoDesconto); }},
      {19, 1, P::Texto, "CodigoMora", [](const C& x) { return text::Trim(x.T().CodigoMora); }},
      {20, 1, P::Texto, "TipoMulta", [](const C& x) { return Dados(x).Sicredi().DefineTipoMulta(x.T()); }},
      {21, 8, P::Numerico, "DataMoraJuros", [](const C& x) { return Ymd(x.T().DataMoraJuros); }},
      {29, 8, P::Numerico, "DataMulta", [](const C& x) { return Ymd(x.T().DataMulta); }},
      {37, 11, P::Texto, ""},
      {48, 9, P::Numerico, "NossoNumero", Nosso}};
  // This group must cover exactly columns 57 to 71, fifteen in all. The shared rows resume at 72
  // whatever the kind passes in.
  c.insert(c.end(), meio);
  // Interest, fine and discount values are worked out by the bank class from the title at writing
  // time. The fine goes out both as a percentage at 93 and as an amount at 97, each from its own
  // method.
  c.insert(c.end(), {
      {72, 1, P::Texto, "PostagemBanco", [](const C& x) {
         return std::string(x.T().CarteiraEnvio == TFiscCarteiraEnvio::tceBanco ? "S" : "N"); }},
      {73, 1, P::Texto, ""},
      {74, 1, P::Texto, "Emissao", [](const C& x) { return Dados(x).Emissao; }},
      {75, 2, P::Texto, "Parcela", [](const C& x) {
         return Carne(x.T()) ? text::PadLeft(Num(x.T().Parcela), 2, '0') : std::string(); }},
      {77, 2, P::Texto, "TotalParcelas", [](const C& x) {
         return Carne(x.T()) ? text::PadLeft(Num(x.T().TotalParcelas), 2, '0') : std::string(); }},
      {79, 4, P::Texto, ""},
      {83, 10, P::Numerico, "DescontoDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
      {93, 4, P::Numerico, "PercentualMulta", [](const C& x) { return Vezes100(Dados(x).Sicredi().DefinePercentualMulta(x.T())); }},
      {97, 12, P::Numerico, "ValorMulta", [](const C& x) { return Vezes100(Dados(x).Sicredi().DefineValorMulta(x.T())); }},
      {109, 2, P::Numerico, "Ocorrencia", fonte::Movimento},
      {111, 10, P::Texto, "SeuNumero", Seu},
      {121, 6, P::Numerico, "Vencimento", [](const C& x) { return regras::Data(x.T().Vencimento, "ddmmyy"); }},
      {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
      {140, 9, P::Texto, ""},
      {149, 1, P::Texto, "Especie", [](const C& x) { return x.T().EspecieDoc; }},
      {150, 1, P::Texto, "Aceite", [](const C& x) {
         // Acceptance is blank in detail "C". Detail "A" sends "S" when accepted and "N" for any
         // other state.
         return !Dados(x).TipoA ? std::string() : x.T().Aceite == TFiscAceiteTitulo::atSim ? "S" : "N"; }},
      {151, 6, P::Numerico, "DataDocumento", [](const C& x) { return regras::Data(x.T().DataDocumento, "ddmmyy"); }}});
  // Four columns, 157 to 160: a code and a number of days in detail "A", blanks in detail "C".
  c.insert(c.end(), protesto);
  c.insert(c.end(), {
      {161, 13, P::Numerico, "JurosDia", [](const C& x) { return Vezes100(Dados(x).Sicredi().DefineValorJurosDia(x.T())); }},
      {174, 6, P::Numerico, "DataDesconto", [](const C& x) { return D6Desde2000(x.T().DataDesconto); }},
      {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto}});
  // Columns 193 to 218, 26 in all. The rebate is among them for detail "A"; detail "C" has zeros
  // there, so a rebate on the title is not sent with that kind.
  c.insert(c.end(), negativacao);
  // The payer's kind is deduced from the length of the document, not from Pessoa as in segment Q.
  // Eleven digits give "1" and fourteen give "2"; an empty document counts as "1".
  c.insert(c.end(), {
      {219, 1, P::Texto, "TipoPessoa", [](const C& x) { return std::string(Doc(x.S().CNPJCPF).size() < 12 ? "1" : "2"); }},
      {220, 1, P::Texto, a ? "0" : ""},
      {221, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
      {235, 40, P::Texto, "NomeSacado", [](const C& x) { return SemAcento(x.S().NomeSacado); }},
      {275, 40, P::Texto, "Endereco", [](const C& x) {
         // Detail "A" has no city or state field, so both are joined to the address, as in "Rua
         // X,10,Centro,Cidade,RS". Detail "C" leaves them out because it has its own fields for
         // them at 335 and 360.
         const TFiscSacado& s = x.S();
         return !Dados(x).TipoA ? Juntar({s.Logradouro, s.Numero, s.Bairro})
                                : SemAcento(Juntar({s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF})); }},
      {315, 5, P::Numerico, "00000"}, {320, 6, P::Numerico, "000000"}, {326, 1, P::Texto, ""},
      {327, 8, P::Texto, "CEP", fonte::CEP}});
  // The kind's last group must fill columns 335 to 394, so that the sequence number lands at 395.
  c.insert(c.end(), final);
  c.push_back({395, 6, P::Numerico, "Sequencia", fonte::Sequencia});
  return c;
}
const Registro kDetalheA(400, ComoDado(Detalhe(true,
    {{57, 6, P::Texto, ""},
     {63, 8, P::Numerico, "DataRemessa", [](const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "yyyymmdd"); }},
     {71, 1, P::Texto, "Complemento", [](const C& x) { return Dados(x).Complemento; }}},
    {{157, 2, P::Numerico, "Protesto", [](const C& x) { return Dados(x).Protesto; }},
     {159, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }}},
    {{193, 2, P::Numerico, "Negativacao", [](const C& x) { return Dados(x).Negativacao; }},
     {195, 2, P::Numerico, "DiasNegativacao", [](const C& x) { return Dados(x).DiasNegativacao; }},
     {197, 9, P::Numerico, "000000000"},
     {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento}},
    {{335, 5, P::Numerico, "00000"},
     {340, 14, P::Texto, "CNPJCPFAvalista", [](const C& x) {
        const std::string d = fonte::CNPJCPFAvalista(x);
        // No guarantor leaves the field blank; a document that is present is brought to fourteen
        // characters with zeros. The empty case is kept apart because fitting it would give
        // fourteen zeros.
        return d.empty() ? d : text::FitLeft(d, 14, '0'); }},
     {354, 41, P::Texto, "Avalista", [](const C& x) { return SemAcento(x.S().SacadoAvalista.NomeAvalista); }}})));
// Protest and negativation columns are blank in this kind, so those dates on a title have no
// effect on its detail line. The city and state at the end make up for the shorter address.
const Registro kDetalheC(400, ComoDado(Detalhe(false,
    {{57, 1, P::Texto, ""}, {58, 1, P::Texto, "B"}, {59, 13, P::Texto, ""}},
    {{157, 4, P::Texto, ""}},
    {{193, 4, P::Texto, ""}, {197, 22, P::Numerico, "0000000000000000000000"}},
    {{335, 25, P::Texto, "Cidade", [](const C& x) { return SemAcento(x.S().Cidade); }},
     {360, 2, P::Texto, "UF", fonte::UF},
     {362, 5, P::Numerico, "00000"}, {367, 28, P::Texto, ""}})));
const Registro kMensagem(400, ComoDado({
    {1, 1, P::Texto, "2"}, {2, 11, P::Texto, ""},
    {13, 9, P::Numerico, "NossoNumero", Nosso},
    {22, 80, P::Texto, "Mensagem1", [](const C& x) { return Mensagem(x, 0); }},
    {102, 80, P::Texto, "Mensagem2", [](const C& x) { return Mensagem(x, 1); }},
    {182, 80, P::Texto, "Mensagem3", [](const C& x) { return Mensagem(x, 2); }},
    {262, 80, P::Texto, "Mensagem4", [](const C& x) { return Mensagem(x, 3); }},
    {342, 10, P::Texto, "SeuNumero", Seu},
    {352, 43, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
const Registro kInformativo(400, ComoDado({
    {1, 2, P::Texto, "5E"},
    {3, 5, P::Numerico, "CodigoCedente", CodigoCedente},
    {8, 10, P::Texto, "Titulo", [](const C& x) {
       // The informative record is tied to its title by a different key in each kind: detail "C"
       // uses the nosso número, nine digits with one zero before them, and detail "A" the
       // beneficiary's ten-character number.
       return !Dados(x).TipoA ? text::PadLeft(Dados(x).Nosso, 10, '0') : Dados(x).Seu; }},
    {18, 1, P::Texto, ""},
    {19, 1, P::Texto, "TipoCobranca", [](const C& x) { return Dados(x).TipoCobranca; }},
    {20, 2, P::Numerico, "Linha1", [](const C& x) { return LinhaInformativo(x, 0); }},
    {22, 80, P::Texto, "Texto1", [](const C& x) { return Informativo(x, 0); }},
    {102, 2, P::Numerico, "Linha2", [](const C& x) { return LinhaInformativo(x, 1); }},
    {104, 80, P::Texto, "Texto2", [](const C& x) { return Informativo(x, 1); }},
    {184, 2, P::Numerico, "Linha3", [](const C& x) { return LinhaInformativo(x, 2); }},
    {186, 80, P::Texto, "Texto3", [](const C& x) { return Informativo(x, 2); }},
    {266, 2, P::Numerico, "Linha4", [](const C& x) { return LinhaInformativo(x, 3); }},
    {268, 80, P::Texto, "Texto4", [](const C& x) { return Informativo(x, 3); }},
    {348, 47, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
// Written after the detail of the title it belongs to, and linked to it by the nosso número and
// the beneficiary's number. GerarRegistroTransacao400 checks the required fields first; the
// number, district and complement may be missing and then leave empty places between the commas of
// the address.
const Registro kAvalista(400, ComoDado({
    {1, 1, P::Texto, "6"},
    {2, 15, P::Texto, "NossoNumero", Nosso15},
    {17, 10, P::Texto, "SeuNumero", Seu},
    {27, 5, P::Numerico, "00000"},
    {32, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFAvalista},
    {46, 41, P::Texto, "Nome", [](const C& x) { return SemAcento(x.S().SacadoAvalista.NomeAvalista); }},
    {87, 45, P::Texto, "Endereco", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       return SemAcento(Juntar({a.Logradouro, a.Numero, a.Bairro, a.Complemento})); }},
    {132, 20, P::Texto, "Cidade", [](const C& x) { return SemAcento(x.S().SacadoAvalista.Cidade); }},
    {152, 8, P::Texto, "CEP", [](const C& x) { return x.S().SacadoAvalista.CEP; }},
    {160, 2, P::Texto, "UF", [](const C& x) { return x.S().SacadoAvalista.UF; }},
    {162, 233, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
const Registro kDesconto2(400, ComoDado({
    {1, 1, P::Texto, "7"},
    {2, 15, P::Texto, "NossoNumero", Nosso15},
    {17, 10, P::Texto, "SeuNumero", Seu},
    {27, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {41, 14, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {55, 6, P::Numerico, "DataDesconto2", [](const C& x) { return D6Desde2000(x.T().DataDesconto2); }},
    {61, 13, P::Numerico, "ValorDesconto2", [](const C& x) { return Centavos(x.T().ValorDesconto2); }},
    {74, 6, P::Numerico, "000000"}, {80, 13, P::Numerico, "0000000000000"}, {93, 302, P::Texto, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
// Depends on the same PIX key as the "H" at column 6 of the detail, so the detail's mark and this
// record appear together or not at all.
const Registro kPix400(400, ComoDado({
    {1, 1, P::Texto, "8"},
    {2, 15, P::Texto, "NossoNumero", Nosso},
    {17, 1, P::Texto, ""}, {18, 1, P::Texto, "H"}, {19, 12, P::Texto, ""},
    {31, 10, P::Texto, "SeuNumero", Seu},
    {41, 35, P::Texto, "TxId", [](const C& x) {
       const std::string& tx = x.T().QrCode.txId;
       return text::FitLeft(tx, 35, ' '); }},
    {76, 319, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
const Registro kTrailer400(400, ComoDado({
    {1, 1, P::Texto, "9"}, {2, 1, P::Texto, "1"}, {3, 3, P::Numerico, "748"},
    {6, 5, P::Numerico, "CodigoCedente", CodigoCedente},
    {11, 384, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));

// The inscription number is 14 columns wide here and 15 in the batch header, so from there on the
// fields they share start one column later in the batch header: the branch is at 53 here and at 54
// there. A row copied from one table to the other must be shifted.
const Registro kHeaderArquivo(240, ComoDado({
    {1, 3, P::Numerico, "748"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::Texto, ""},
    {53, 5, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::Texto, ""},
    {59, 12, P::Numerico, "Conta", [](const C& x) { return text::OnlyDigits(x.Cedente.Conta); }},
    {71, 1, P::Texto, "ContaDigito", [](const C& x) { return x.Cedente.ContaDigito.empty() ? std::string("0") : x.Cedente.ContaDigito; }},
    {72, 1, P::Texto, "DigitoAgenciaConta", [](const C& x) { return x.Cedente.DigitoVerificadorAgenciaConta; }},
    {73, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "SICREDI"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 5, P::Numerico, "01600"}, {172, 69, P::Texto, ""},
}));
// The batch number is fixed at 0001, so the file holds a single batch. The batch trailer repeats
// the number and the file trailer counts one batch; a second batch would need all three changed.
const Registro kHeaderLote(240, ComoDado({
    {1, 3, P::Numerico, "748"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }},
    {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::Texto, ""},
    {54, 5, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::Texto, ""},
    {60, 12, P::Numerico, "Conta", [](const C& x) { return text::OnlyDigits(x.Cedente.Conta); }},
    {72, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
    {73, 1, P::Texto, "DigitoAgenciaConta", [](const C& x) { return x.Cedente.DigitoVerificadorAgenciaConta; }},
    {74, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
}));
std::string Especie240(const C& x) {
  // The title is left as it was, unlike in CNAB 400, where the code found replaces EspecieDoc.
  // Procurar gives null for a species that is not in the table.
  const char* c = cnab::Procurar(kEspecies240, text::Trim(x.T().EspecieDoc));
  return c ? c : "99";
}
std::string Emissao240(const C& x) {
  switch (x.Cedente.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: return "11";
    case TFiscResponEmissao::tbBancoReemite: return "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "52";
    default: return "22";  // the beneficiary issues (also a pre-issued slip)
  }
}
// The caller decides what makes the date count. Interest and fine test the date itself, but the
// second and third discounts test their value, so a discount date with a zero value is sent as
// zeros.
std::string DataOuZeros(TFiscData d, bool ha) { return ha ? D8(d) : std::string("00000000"); }
// The rows start at column 18; Segmento240 receives the letter and supplies what comes before. The
// nosso número is filled on the right, nine digits followed by eleven zeros. Interest is the
// title's ValorMoraJuros as it stands, while CNAB 400 sends the daily amount from
// DefineValorJurosDia. The code at 221 and the days at 222 come from the protest or negativation
// choice in GerarRegistroTransacao240.
const Registro kSegmentoP(240, ComoDado(cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", fonte::Agencia},
    {23, 1, P::Texto, ""},
    {24, 12, P::Numerico, "Conta", [](const C& x) { return text::OnlyDigits(x.Cedente.Conta); }},
    {36, 1, P::Texto, "ContaDigito", [](const C& x) { return x.Cedente.ContaDigito.empty() ? std::string("0") : x.Cedente.ContaDigito; }},
    {37, 1, P::Texto, ""},
    {38, 20, P::Texto, "NossoNumero", [](const C& x) { return text::PadRight(Dados(x).Nosso, 20, '0'); }},
    {58, 1, P::Numerico, "1"}, {59, 1, P::Numerico, "1"},
    {60, 1, P::Numerico, "TipoDocumento", [](const C& x) { return x.Layout.DefineTipoDocumento(); }},
    {61, 2, P::Numerico, "Emissao", Emissao240},
    {63, 15, P::Texto, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""},
    {107, 2, P::Numerico, "Especie", Especie240},
    {109, 1, P::Texto, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    // Its first character, also when the title's code is one the bank
    // leaves as it stands ("AB", "0").
    {118, 1, P::TextoLivre, "CodigoJuros", [](const C& x) {
       return cnab::Primeiros(Dados(x).Sicredi().DefineCodigoJuros240(x.T()), 1); }},
    {119, 8, P::Numerico, "DataMoraJuros", [](const C& x) { return DataOuZeros(x.T().DataMoraJuros, x.T().DataMoraJuros > 0); }},
    {127, 15, P::Numerico, "ValorMoraJuros", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {142, 1, P::Numerico, "TipoDesconto", [](const C& x) { return Dados(x).Sicredi().TipoDescontoToString(x.T().TipoDesconto); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) { return Dados(x).Sicredi().DefineDataDesconto(x.T(), "ddmmyyyy"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::Texto, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "Protesto", [](const C& x) { return Dados(x).Protesto; }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {224, 1, P::Numerico, "1"}, {225, 3, P::Numerico, "000"},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0000000000"}, {240, 1, P::Texto, ""},
})));
// Brought to eight digits first, so the cuts at five always have enough characters: "90000-000"
// gives 90000 and 000, and an empty postal code gives all zeros.
std::string Cep(const C& x) { return text::FitLeft(text::OnlyDigits(x.S().CEP), 8, '0'); }
const Registro kSegmentoQ(240, ComoDado(cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) {
       // The person kind of the title decides, not the length of the document. A payer who is
       // neither kind is "9", while a guarantor who is neither is "0".
       const TFiscPessoa p = x.S().Pessoa;
       return std::string(p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "9"); }},
    {19, 15, P::Texto, "CNPJCPF", [](const C& x) { return Documento15(fonte::CNPJCPFSacado(x)); }},
    {34, 40, P::Texto, "NomeSacado", [](const C& x) { return SemAcento(x.S().NomeSacado); }},
    {74, 40, P::Texto, "Endereco", [](const C& x) {
       const TFiscSacado& s = x.S();
       // The comma is added only with a number, so "Rua X" and "10" give "Rua X, 10" and a street
       // without a number has no dangling comma. The accents are kept here, unlike in the name,
       // district and city around it.
       return text::Trim(s.Numero.empty() ? s.Logradouro : s.Logradouro + ", " + s.Numero); }},
    {114, 15, P::Texto, "Bairro", [](const C& x) { return SemAcento(x.S().Bairro); }},
    {129, 5, P::Numerico, "CEP", [](const C& x) { return Cep(x).substr(0, 5); }},
    {134, 3, P::Numerico, "SufixoCEP", [](const C& x) { return Cep(x).substr(5); }},
    {137, 15, P::Texto, "Cidade", [](const C& x) { return SemAcento(x.S().Cidade); }},
    {152, 2, P::Texto, "UF", [](const C& x) { return text::PadLeft(x.S().UF, 2, ' '); }},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscPessoa p = x.S().SacadoAvalista.Pessoa;
       return std::string(p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "0"); }},
    {155, 15, P::Texto, "CNPJCPFAvalista", [](const C& x) { return Documento15(fonte::CNPJCPFAvalista(x)); }},
    {170, 40, P::Texto, "Avalista", [](const C& x) { return SemAcento(x.S().SacadoAvalista.NomeAvalista); }},
    {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""},
})));
// Always written, even without discounts or a fine: those dates and values are then zeros. The
// second and third discounts share this record, whereas CNAB 400 writes just the second, in its
// record "7".
const Registro kSegmentoR(240, ComoDado(cnab::Segmento240("R", {
    {18, 1, P::Numerico, "TipoDesconto2", [](const C& x) { return Dados(x).Sicredi().TipoDescontoToString(x.T().TipoDesconto2); }},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) { return DataOuZeros(x.T().DataDesconto2, x.T().ValorDesconto2 != 0); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) { return Centavos(x.T().ValorDesconto2); }},
    {42, 1, P::Numerico, "TipoDesconto3", [](const C& x) { return Dados(x).Sicredi().TipoDescontoToString(x.T().TipoDesconto3); }},
    {43, 8, P::Numerico, "DataDesconto3", [](const C& x) { return DataOuZeros(x.T().DataDesconto3, x.T().ValorDesconto3 != 0); }},
    {51, 15, P::Numerico, "ValorDesconto3", [](const C& x) { return Centavos(x.T().ValorDesconto3); }},
    {66, 1, P::Numerico, "2"},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) { return DataOuZeros(x.T().DataMulta, x.T().DataMulta > 0); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       // The fine is sent as a percentage with two decimals: 2% becomes 200, filled with zeros to
       // fifteen digits. The constant "2" at column 66 goes with that, so sending an amount here
       // would need both changed.
       const double multa = Dados(x).Sicredi().DefinePercentualMulta(x.T());
       return multa > 0 ? Vezes100(multa) : std::string("0"); }},
    {90, 110, P::Texto, ""}, {200, 8, P::Numerico, "00000000"}, {208, 3, P::Numerico, "000"},
    {211, 5, P::Numerico, "00000"}, {216, 1, P::Numerico, "0"}, {217, 12, P::Numerico, "000000000000"},
    {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""},
})));
// The key and the transaction id use the literal picture. A return's segment Y is read at the same
// columns, 82 and 159.
const Registro kSegmentoY(240, ComoDado(cnab::Segmento240("Y", {
    {18, 2, P::Numerico, "04"}, {20, 62, P::Texto, ""},
    {82, 77, P::TextoLiteral, "ChavePix", [](const C& x) { return x.Cedente.PIX.Chave; }},
    {159, 35, P::TextoLiteral, "TxId", [](const C& x) { return x.T().QrCode.txId; }},
    {194, 47, P::Texto, ""},
})));
// Registros has to be set before each trailer is written, because both trailers read the same
// member but need different totals.
const Registro kTraillerLote(240, ComoDado({
    {1, 3, P::Numerico, "Banco", [](const C& x) { return Num(x.Banco); }},
    {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 92, P::Numerico, "0"}, {116, 125, P::Texto, ""},
}));
const Registro kTraillerArquivo(240, ComoDado({
    {1, 3, P::Numerico, "748"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {30, 6, P::Numerico, "000000"}, {36, 205, P::Texto, ""},
}));

// Holds references to the bank, the slip set and the beneficiary, so it must not outlive the call
// that made it. The title, movement, sequence and counters keep their defaults until the caller
// sets them.
X Contexto(TFiscBancoSicredi& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  return x;
}

}  // namespace

// The tables are built during start-up, not at compile time, so a static object in another source
// file must not call this or SicrediRegistro240 from its initialiser: the tables might not exist
// yet.
std::span<const TFiscCampoCNAB> SicrediRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'A', kDetalheA}, {'C', kDetalheC}, {'2', kMensagem},
                                   {'E', kInformativo}, {'6', kAvalista}, {'7', kDesconto2}, {'8', kPix400},
                                   {'9', kTrailer400}});
}

std::span<const TFiscCampoCNAB> SicrediRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'Y', kSegmentoY}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoSicredi::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // Nothing is cleared here: the line is appended, so the caller must pass an empty list for the
  // header to come first.
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(Linha(kHeader400.Montar(x)));
}

// Prepares the context, changes the title's species and interest code, then appends the detail and
// its optional records to the list. The records follow in the order 2, 5E, 6, 7, 8, and each takes
// its sequence number from the length the list has reached.
void TFiscBancoSicredi::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  const TFiscCedente& c = x.Cedente;
  const TFiscSacadoAvalista& a = t.Sacado.SacadoAvalista;
  // Removing the separators turns AA/GNNNNN-D into nine digits, the width of the field at column
  // 48.
  x.Nosso = text::OnlyDigits(MontarCampoNossoNumero(t));
  // Ten characters, an accented one counted once.
  x.Seu = text::FitRight(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 10, ' ');
  x.Movimento = cnab::Movimento(kOcorrencias400, t.OcorrenciaOriginal.Tipo, "01");
  // Only occurrence 31 has a complement; for the others column 71 stays blank. Detail "C" has no
  // place for it.
  if (x.Movimento == "31") x.Complemento = CompOcorrenciaOutrosDadosToCodigo(t.OcorrenciaOriginal.ComplementoOutrosDados);
  const std::string modalidade = text::Trim(c.Modalidade);
  // Only a number other than 1 selects detail "C": an empty modality, "1", "01" and "X" give "A",
  // while "3" gives "C". The empty test is separate so that the result does not depend on how
  // AllDigits treats an empty text.
  const bool tipoA = !text::AllDigits(modalidade) || modalidade.empty() || InteiroOuZero(c.Modalidade) == 1;
  x.TipoA = tipoA;
  if (tipoA) {
    // "B" needs both conditions: the beneficiary issues the slip and the beneficiary sends it. If
    // either task is not the beneficiary's, the bank is the one named.
    x.Emissao = c.ResponEmissao != TFiscResponEmissao::tbCliEmite || t.CarteiraEnvio != TFiscCarteiraEnvio::tceCedente
                    ? "A"
                    : "B";
    std::tie(x.Protesto, x.DiasProtesto) = Prazo400(t.Vencimento, t.DataProtesto);
    std::tie(x.Negativacao, x.DiasNegativacao) = Prazo400(t.Vencimento, t.DataNegativacao);
  }
  // The species and interest code are the title's as written.
  const char* especie = cnab::Procurar(kEspecies400, text::Trim(t.EspecieDoc));
  // The letter replaces the species in the title itself, because the detail reads it from there.
  // This must come before the detail is written, and code that needs the original abbreviation
  // afterwards must have kept a copy.
  t.EspecieDoc = especie ? especie : "A";
  // Also changes the title, and must come before the detail, which writes CodigoMora at column 19.
  t.SetCodigoMora(DefineCodigoJuros400(t));
  // The number is taken before the line is added, so it equals the line's place in the file: with
  // just the header in the list, the first detail is number 2. Optional records therefore never
  // leave gaps.
  auto escrever = [&](const Registro& r) {
    x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
    remessa.push_back(Linha(r.Montar(x)));
  };
  escrever(tipoA ? kDetalheA : kDetalheC);
  // A write-off command carries no messages, even when the title has some.
  if (!t.Mensagem.empty() && t.OcorrenciaOriginal.Tipo != T::toRemessaBaixar) escrever(kMensagem);
  // At most two records, so eight lines; later ones are not sent. Four lines give one record,
  // because 1 * 4 < 4 is false, and five give two.
  for (x.Bloco = 0; x.Bloco < 2 && x.Bloco * 4 < t.Informativo.size(); ++x.Bloco) {
    x.TipoCobranca = x.Bloco == 0 && !tipoA ? "C" : "A";
    escrever(kInformativo);
  }
  auto preenchido = [](const std::string& s) { return !text::Trim(s).empty(); };
  // All six fields must hold more than blanks, otherwise the record is left out whole. The
  // guarantor's name and document still go out in detail "A", which does not apply this test.
  if (preenchido(a.NomeAvalista) && preenchido(a.CNPJCPF) && preenchido(a.Logradouro) && preenchido(a.CEP) &&
      preenchido(a.UF) && preenchido(a.Cidade))
    escrever(kAvalista);
  // Both a value and a date are needed; a discount with just one of them gets no record.
  if (t.ValorDesconto2 > 0 && t.DataDesconto2 > 0) escrever(kDesconto2);
  if (!c.PIX.Chave.empty()) escrever(kPix400);
}

void TFiscBancoSicredi::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  // Must be called after the last title, since the number is the count of lines so far plus one.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(Linha(kTrailer400.Montar(x)));
}

namespace {

using Y = cnab::TFiscContextoRetorno;
namespace para = cnab::para;
TFiscBancoSicredi& Sicredi(Y& x) { return static_cast<TFiscBancoSicredi&>(x.Layout); }
// Text that is not a number becomes occurrence 0. The type set here has to be known before the
// reason codes are translated, because their descriptions depend on it.
void Ocorrencia(Y& x, std::string_view v) {
  x.T().OcorrenciaOriginal.Tipo = Sicredi(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v)));
}
// Decides which columns of a CNAB 400 detail are read, so the Carteira field must have been read
// first.
bool Simples(const TFiscTitulo& t) { return t.Carteira == "1" || t.Carteira == "A"; }

// What the CNAB 400 detail says by its kind of collection (simple titles
// carry the due date, species and costs) and by its occurrence (a protest
// answer is a letter, the rest reason codes).
void Detalhe400(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  const size_t n = x.NumeroLinha;
  const bool simples = Simples(t);
  cnab::LerRegistro(para::kValoresDetalhe400, x);
  // The ninth character is the check digit. Simple titles drop it unless the complete number was
  // asked for; the other kinds keep all nine.
  t.SetNossoNumero(std::string(Campo(l, 48, simples && !x.Boleto.LerNossoNumeroCompleto ? 8 : 9)));
  // This return gives one number for the title, read at column 117, so it serves as both the
  // beneficiary's number and the document number.
  t.NumeroDocumento = t.SeuNumero;
  if (simples) {
    t.Vencimento = cnab::Data6(l, 147);
    // An unknown letter leaves the species as it was. A blank is in the table and gives "OS".
    if (const char* e = cnab::Procurar(kEspeciesRetorno, text::Trim(Campo(l, 175, 1)))) t.EspecieDoc = e;
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
  }
  if (InteiroOuZero(Campo(l, 109, 2)) == 19) {
    // For occurrence 19 the answer is one letter at 295, and the reason columns from 319 are not
    // read. Any value other than "A" gets the second description.
    const std::string r(Campo(l, 295, 1));
    t.MotivoRejeicaoComando.push_back(r);
    t.DescricaoMotivoRejeicaoComando.push_back(r == "A" ? "A - Aceito" : "D - Desprezado");
  } else {
    // Simple titles have five two-character codes, at 319, 321, 323, 325 and 327; the others have
    // just the one at 319. The first is kept even if it is "00" or blank, so each of these titles
    // has at least one reason, while later empty ones are skipped.
    for (size_t p = 319; p <= (simples ? 327u : 319u); p += 2) {
      const std::string motivo(Campo(l, p, 2));
      if (p > 319 && (motivo == "00" || text::Trim(motivo).empty())) continue;
      t.MotivoRejeicaoComando.push_back(motivo);
      t.DescricaoMotivoRejeicaoComando.push_back(Sicredi(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
  }
  // The date is stored year first, so "20240315" is passed as 15, 03 and 2024. Zeros or blanks
  // leave the credit date untouched.
  if (InteiroOuZero(Campo(l, 329, 8)) != 0)
    t.DataCredito = cnab::LerData(Campo(l, 335, 2), Campo(l, 333, 2), Campo(l, 329, 4));
}
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {2, 1, [](Y& x, std::string_view v) {
       if (v == "A") x.T().CaracTitulo = TFiscCaracTitulo::tcSimples;
       else if (v == "B") x.T().CaracTitulo = TFiscCaracTitulo::tcCaucionada;
       else if (v == "C") x.T().CaracTitulo = TFiscCaracTitulo::tcDescontada;
       else if (v == "D") x.T().CaracTitulo = TFiscCaracTitulo::tcVinculada; }},
    {14, 1, para::Texto<&TFiscTitulo::Carteira>},
    {109, 2, Ocorrencia},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {117, 10, para::Texto<&TFiscTitulo::SeuNumero>},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
};
// The PIX record belongs to the title read before it.
constexpr cnab::TFiscCampoLido kPixLido400[] = {
    {21, 35, [](Y& x, std::string_view v) { x.T().QrCode.txId = std::string(v); }},
    {57, 77, [](Y& x, std::string_view v) { x.T().QrCode.url = std::string(v); }},
    {135, 256, [](Y& x, std::string_view v) { x.T().QrCode.emv = std::string(v); }},
};
// The flag marks the record that starts a title. Record "8" has it false, so its fields go into
// the title already being read instead of a new one.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {
    {"1", true, kDetalheLido400, Detalhe400},
    {"8", false, kPixLido400},
};

// Segments T, U and Y of a CNAB 240 return: the U and Y lines are read
// by their place after the T line.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  const std::string_view pessoa = Campo(l, 133, 1);
  t.Sacado.Pessoa = pessoa == "1" ? TFiscPessoa::pFisica : pessoa == "2" ? TFiscPessoa::pJuridica : TFiscPessoa::pOutras;
  // The document is right-aligned in the 15 columns from 134 to 148: the last 11 are taken for a
  // person, the last 14 for a company, and all 15 for any other kind.
  t.Sacado.CNPJCPF = std::string(pessoa == "1" ? Campo(l, 138, 11) : pessoa == "2" ? Campo(l, 135, 14) : Campo(l, 134, 15));
  t.NossoNumero = text::Trim(Campo(l, 38, x.Boleto.LerNossoNumeroCompleto ? 9 : 8));
  // Five two-character codes, from 214 to 222. Blank ones are skipped, the first included, so a
  // title may end with no reason at all; "00" is kept and described like any other code.
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string motivo = text::Trim(Campo(l, p, 2));
    if (motivo.empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(Sicredi(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
  }
}
// These fields are read before SegmentoT runs, which relies on the occurrence from column 16 to
// describe the reasons.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, Ocorrencia},
    {58, 1, para::Texto<&TFiscTitulo::Carteira>},
    {59, 15, para::Aparado<&TFiscTitulo::NumeroDocumento>},
    {74, 8, para::Data8<&TFiscTitulo::Vencimento>},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {106, 25, para::Aparado<&TFiscTitulo::SeuNumero>},
    {149, 40, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = text::Trim(v); }},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// The U segment's dates: the credit date is the occurrence date when blank.
void SegmentoU(Y& x) {
  TFiscTitulo& t = x.T();
  t.DataOcorrencia = cnab::Data8(x.Linha, 138);
  // The day alone, two columns, decides whether the date is blank. The occurrence date must be set
  // on the line before, because it is the fallback.
  t.DataCredito = text::Trim(Campo(x.Linha, 146, 2)).empty() ? t.DataOcorrencia : cnab::Data8(x.Linha, 146);
}
void SegmentoY(Y& x) {
  const std::string url = text::Trim(Campo(x.Linha, 82, 77));
  const std::string tx = text::Trim(Campo(x.Linha, 159, 35));
  // Both texts are required: a location without its transaction id, or the reverse, leaves the
  // title's QR code as it was.
  if (!url.empty() && !tx.empty()) x.T().QrCode.PIXQRCodeDinamico(url, tx, x.T());
}

}  // namespace

// Checks the bank and beneficiary in the header, replaces the beneficiary's data and the list of
// titles with the file's, then reads the details. An empty file gives an empty header and fails
// the bank check.
void TFiscBancoSicredi::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // The header and details carry longer numbers than a slip; the slip
  // width is back once the reading ends, also when it raises.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 20);
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  // std::stoi throws on empty or non-numeric text, so those tests must come first; the
  // three-character field cannot overflow it.
  if (!text::AllDigits(banco) || banco.empty() || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 5));
  std::string cnpj = text::Trim(Campo(header, 32, 14));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 111, 7)));
  b.DataArquivo = cnab::LerData(Campo(header, 101, 2), Campo(header, 99, 2), Campo(header, 95, 4));
  TFiscCedente& c = b.Cedente;
  // The code must match the configured beneficiary unless the file is allowed to supply it. When
  // this raises, the beneficiary and titles are still untouched, but the file number and date have
  // already been replaced.
  if (!b.LeCedenteRetorno && codigo != text::OnlyDigits(c.CodigoCedente))
    throw EFiscBoleto("Agencia\\Conta do arquivo inválido");
  c.Nome.clear();
  c.TipoInscricao = TFiscPessoa::pJuridica;
  // Ten leading zeros mean the file brings no document, so the configured one is kept.
  if (cnpj.substr(0, std::min<size_t>(10, cnpj.size())) != "0000000000") {
    if (!dfe::FiscValidador::ValidarCNPJ(cnpj).empty()) {
      // A text that fails the CNPJ check is taken as a CPF right-aligned in the 14 columns: the
      // three leading characters are dropped and eleven kept.
      cnpj = cnpj.size() > 3 ? cnpj.substr(3, 11) : std::string();
      c.TipoInscricao = TFiscPessoa::pFisica;
    }
    c.CNPJCPF = cnpj;
  }
  c.CodigoCedente = codigo;
  // Branch and account are not read from this header, so old values are cleared rather than left
  // beside the beneficiary code from the file.
  c.Agencia.clear();
  c.AgenciaDigito.clear();
  c.Conta.clear();
  c.ContaDigito.clear();
  b.LimparTitulos();
  // Nine is the longest number Detalhe400 takes, check digit included. The guard above puts the
  // previous width back on leaving the method.
  TamanhoMaximoNossoNum = 9;
  cnab::TFiscContextoRetorno x{*this, b};
  cnab::LerDetalhes(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, 1, 1, kRetorno400, x);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoSicredi::GerarRegistroHeader240(int numeroRemessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // Both headers are returned as one text of two lines. The caller's list then has one entry for
  // them, which GerarRegistroTrailler240 relies on when it subtracts 1 to count the titles.
  return Linha(kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x));
}

std::string TFiscBancoSicredi::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  // One character at 36: a longer account digit would shift the record.
  if (c.ContaDigito.size() > 1)
    throw EFiscBoleto("Sicredi: o dígito da conta deve ter um caractere (informado: \"" + c.ContaDigito + "\")");
  X x = Contexto(*this, b);
  x.Titulo = &t;
  x.Movimento = cnab::Movimento(kMovimentos240, t.OcorrenciaOriginal.Tipo, "01");
  // The code and days sent when the title has neither a protest nor a negativation date that
  // counts.
  x.Protesto = "3";
  x.DiasProtesto = "00";
  auto dias = [](TFiscData de, TFiscData ate) { return text::PadLeft(Num(regras::Dias(de, ate)), 2, '0').substr(0, 2); };
  // Protest wins over negativation, since there is one code for both. It needs to be just one day
  // after the due date, giving "1" and "01", while negativation needs three days, giving "8" and
  // "03".
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    x.Protesto = "1";
    x.DiasProtesto = dias(t.Vencimento, t.DataProtesto);
  } else if (t.DataNegativacao > 0 && t.DataNegativacao >= t.Vencimento + 3) {
    x.Protesto = "8";
    x.DiasProtesto = dias(t.Vencimento, t.DataNegativacao);
  }
  // Comes after the dates are examined because it overrides their code: removing a negativation
  // sends "9" even if the title still has those dates.
  if (x.Movimento == "75" || x.Movimento == "76") x.Protesto = "9";
  const bool pix = !c.PIX.Chave.empty();
  const int q = pix ? 4 : 3;
  // Kept for the trailer, which multiplies it by the number of titles. It is the same for all of
  // them, as the PIX key belongs to the beneficiary and not to the title.
  QtdRegsCobranca = q;
  const size_t ix = regras::PosicaoNaLista(b, t, fIndice);
  x.Nosso = text::OnlyDigits(MontarCampoNossoNumero(t));
  std::vector<std::string> registros;
  int k = 0;
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR}) {
    // The number follows from the title's place in the list, counted from 0. The third title, ix
    // 2, gets 7, 8 and 9 without a PIX key, and 9, 10 and 11 with one, leaving 12 for segment Y.
    x.Sequencia = static_cast<int64_t>(ix) * q + ++k;
    registros.push_back(r->Montar(x));
  }
  const std::string texto = regras::Linhas(registros);
  // Without a key the lines are upper-cased like the rest of the file. With one, none of the four
  // is, since changing the case could alter the key or the transaction id.
  if (!pix) return Linha(texto);
  x.Sequencia = static_cast<int64_t>(ix) * q + 4;
  // Segment Y goes out as an entry whatever command the title has. The change must come after P, Q
  // and R are written, as they carry the real movement.
  x.Movimento = "01";
  return texto + "\r\n" + kSegmentoY.Montar(x);
}

std::string TFiscBancoSicredi::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  // Relies on the list holding one entry for the two headers and one for each title, whatever
  // number of lines an entry has.
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  const int64_t q = QtdRegsCobranca;
  X x = Contexto(*this, Boleto());
  // The batch total adds its own header and trailer to the title lines, and the file total below
  // adds the file's header and trailer too. Three titles with a PIX key give 3 * 4 + 2 = 14 and
  // then 16. The titles must have been written first by this object, so that QtdRegsCobranca is
  // current.
  x.Registros = titulos * q + 2;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = titulos * q + 4;
  return texto + kTraillerArquivo.Montar(x);
}

void TFiscBancoSicredi::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + text::UpperAscii(Nome));
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  // The kind of person must be settled first because it selects the columns: a company's 14 digits
  // start at 19, a person's last 11 at 22, and both end at 32.
  const std::string cnpj(c.TipoInscricao == TFiscPessoa::pJuridica ? Campo(header, 19, 14) : Campo(header, 22, 11));
  const std::string codigo(Campo(header, 33, 5));
  const std::string agencia(Campo(header, 54, 4));
  const std::string agDigito(Campo(header, 58, 1));
  const std::string conta(Campo(header, 59, 12));
  const std::string contaDigito(Campo(header, 71, 1));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  // The credit date for the whole file comes from the batch header, the second line. A day of "00"
  // or blanks leaves the earlier value in place.
  if (retorno.size() > 1) {
    const std::string_view credito = Campo(retorno[1], 200, 2);
    if (credito != "00" && !text::Trim(credito).empty()) b.DataCreditoLanc = cnab::Data8(retorno[1], 200);
  }
  // Comes before the beneficiary is overwritten below, so the check still sees the configured
  // data.
  ValidarDadosRetorno(agencia, codigo, "", true);
  c.Nome = nome;
  // Ten leading zeros mean no document in the file, and the configured one stays.
  if (cnpj.substr(0, std::min<size_t>(10, cnpj.size())) != "0000000000") c.CNPJCPF = cnpj;
  c.CodigoCedente = codigo;
  c.Agencia = agencia;
  c.AgenciaDigito = text::OnlyDigits(agDigito);
  c.Conta = conta;
  c.ContaDigito = contaDigito;
  c.TipoInscricao = TFiscPessoa::pJuridica;
  b.LimparTitulos();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 9);
  cnab::TFiscContextoRetorno x{*this, b};
  // Skips the first and last lines. Writing the limit as i + 1 < size() avoids the wrap-around
  // that size() - 1 would have on an empty list.
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    // Only a T line creates a title. The U and Y lines are taken from the two places after it, and
    // are passed over here when the loop reaches them.
    if (Campo(l, 14, 1) != "T") continue;
    x.Titulo = &b.CriarTituloNaLista();
    x.Linha = l;
    x.NumeroLinha = i + 1;
    cnab::LerRegistro(kSegmentoTLido, x);
    SegmentoT(x);
    // The U line follows the T line (an absent one reads as blanks).
    const std::string u = i + 1 < retorno.size() ? retorno[i + 1] : std::string();
    x.Linha = u;
    x.NumeroLinha = i + 2;
    // The context now points at the U line while the title stays the same, so amounts and dates
    // are added to what the T line gave.
    cnab::LerRegistro(cnab::para::kValoresSegmentoU, x);
    SegmentoU(x);
    const std::string y = i + 2 < retorno.size() ? retorno[i + 2] : std::string();
    // Unlike the U line, this one is checked by its letter, because it is optional: without PIX
    // data the line two places on may be the next title's T or a trailer.
    if (Campo(y, 14, 1) == "Y") {
      x.Linha = y;
      SegmentoY(x);
    }
  }
}

}  // namespace quinvo::boleto
