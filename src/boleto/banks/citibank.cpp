// Citibank layout: numbering, barcode, code table, CNAB 400 and 240.
#include "boleto/banks/citibank.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "boleto/core/title_place.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// The digits of a text read as a number, written back.
std::string ComoNumero(std::string_view s) { return regras::SemZerosAEsquerda(s); }
// Gives an empty text past the end of the list, so records with fixed message slots can ask for
// any index whatever the title holds.
std::string Mensagem(const TFiscTitulo& t, size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); }

// Two kinds have two codes each: 10 and 18 both read as toRetornoBaixadoPorDevolucao, 31 and 95 as
// toRetornoConfEntradaNegativacao. Reading is therefore not reversible for them: a kind read from
// 18 is written back as 10.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02 - Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03 - Transacao Rejeitada"},
    {6, T::toRetornoLiquidado, "06 - Liquidacao / Pagamento"},
    {7, T::toRetornoDescontoConcedido, "07 - Desconto Concedido"},
    {10, T::toRetornoBaixadoPorDevolucao, "10 - Baixa / Devolucao"},
    {11, T::toRetornoTituloEmSer, "11 - Em Ser (a vencer)"},
    {12, T::toRetornoAbatimentoConcedido, "12 - Abatimento Concedido"},
    {14, T::toRetornoVencimentoAlterado, "14 - Vencimento e/ou Valor Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15 - Pago em Cartorio"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17 - Liquidacao apos Baixa"},
    {19, T::toRetornoConfInstrucaoProtesto, "19 - Confirmacao Instrucao de Protesto"},
    {20, T::toRetornoConfInstrucaoSustacaoProtesto, "20 - Confirmacao Sustacao de Protesto"},
    {21, T::toRetornoConfRecPedidoExclusaoNegativacao, "21 - Confirmacao Exclusao Serasa"},
    {22, T::toRetornoConfRecPedidoNegativacao, "22 - Titulo Enviado para Negativacao"},
    {23, T::toRetornoEncaminhadoACartorio, "23 - Titulo Enviado a Cartorio"},
    {26, T::toRetornoInstrucaoRejeitada, "26 - Instrucao Rejeitada"},
    {29, T::toRetornoAlegacaoDoSacado, "29 - Alegacao do Sacado"},
    {31, T::toRetornoConfEntradaNegativacao, "31 - Titulo Negativado na Serasa"},
    {34, T::toRetornoRetiradoDeCartorio, "34 - Titulo Retirado de Cartorio"},
    {51, T::toRetornoCustasCartorioDistribuidor, "51 - Custa de Distribuicao"},
    {52, T::toRetornoCustasSustacao, "52 - Custa de Sustacao"},
    {53, T::toRetornoCustasProtesto, "53 - Custa de Protesto"},
    // Read only: their kinds answer with the codes above.
    {18, T::toRetornoBaixadoPorDevolucao, nullptr},
    {95, T::toRetornoConfEntradaNegativacao, nullptr},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};
// Movement codes of segments P and Q. GerarRegistroTransacao240 passes "01" for the kinds that
// have no row here, registration among them.
constexpr cnab::TFiscMovimentoCNAB kMovimento240[] = {
    {T::toRemessaBaixar, "02"},          {T::toRemessaConcederAbatimento, "04"}, {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaConcederDesconto, "07"}, {T::toRemessaProtestar, "09"},         {T::toRemessaSustarProtesto, "11"},
};

// What Citibank's records are written from, besides the shared context.
struct TFiscRemessaCiti : C {
  int64_t Carteira = 0;          // the title's carteira read as a number
  std::string NossoNumero{};       // the nosso número of records "2" and "7" (zeros when the bank issues)
  std::string Digito{};            // and its digit
  std::string NossoComDigito{};    // CNAB 240: nosso número and its digit
  std::string Inscricao{};         // "0" + the company's inscription kind (CNAB 400)
  // Only GerarRegistroTrailler240 fills these. Registros takes two values there, first the batch's
  // count and then the file's.
  int64_t Registros = 0, Titulos = 0;
  // In reais; the batch trailer turns it into centavos.
  double Total = 0;
};
// The static_cast checks nothing, so a table entry that calls this needs a context built by
// Contexto, whose real type is TFiscRemessaCiti. A plain C would be read past its end.
const TFiscRemessaCiti& Dados(const C& x) { return static_cast<const TFiscRemessaCiti&>(x); }

// A title without a second discount date gives six zeros, the width of the date field in records
// "1" and "2". The amount is sent on its own, whether or not there is a date.
std::string Desconto2(const C& x) { return x.T().DataDesconto2 > 0 ? D6(x.T().DataDesconto2) : "000000"; }
std::string ValorDesconto2(const C& x) { return Centavos(x.T().ValorDesconto2); }
// The guarantor takes the place of the first message as soon as it has a document. The field at
// 352 is 42 wide: 15 digits and two spaces leave room for 25 characters of the name. Without a
// document the field carries message 0, which record "2" does not repeat.
std::string AvalistaOuMensagem(const C& x) {
  const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
  if (!a.CNPJCPF.empty()) return text::FitLeft(Doc(a.CNPJCPF), 15, '0') + "  " + text::PadRight(a.NomeAvalista, 43);
  return Mensagem(x.T(), 0);
}
// A kind other than these two gives an empty text to a numeric field, while segment Q answers "9"
// for its payer and guarantor.
std::string TipoInscricao240(const C& x) {
  const TFiscPessoa p = x.Cedente.TipoInscricao;
  return p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "";
}
std::string ContaDigitos(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string ContaDigito1(const C& x) { return regras::ADireita(x.Cedente.ContaDigito, 1); }
// Empty in a fresh context. DefinirNossoNumeroEDigito must run on it before record "2" or "7" is
// composed.
std::string NossoNumero(const C& x) { return Dados(x).NossoNumero; }
// A protest date on the due date or before it counts as no protest. Both protest fields of segment
// P use this one test, so the code and the days cannot disagree.
bool Protesto(const TFiscTitulo& t) { return t.DataProtesto > 0 && t.DataProtesto > t.Vencimento; }
// The zero fill to eight characters keeps both cuts in segment Q inside the text: "12345-678"
// becomes "12345678" and splits into "12345" and "678". A bare substr(5, 3) on an empty CEP would
// throw.
std::string CEP8(const C& x) { return text::FitLeft(text::OnlyDigits(x.S().CEP), 8, '0'); }

// An entry holds the start position counted from 1, the width, the kind, and then a literal or a
// field name with the function that supplies its value. Each start is the previous start plus the
// previous width, up to position 400, so changing one width moves every later entry. The sequence
// is the literal 000001, which requires this record to be the first of the file.
const Registro kHeader400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 20, P::Numerico, "Convenio", fonte::Convenio},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "745"}, {80, 15, P::TextoLivre, "CITIBANK"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 5, P::Numerico, "01600"}, {106, 3, P::TextoLivre, "BPI"}, {109, 286, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
// Record "1", one per title. SeuNumero goes out twice, 25 wide at 38 and 12 wide at 65, and both
// fields are numeric. Carteira, Inscricao and Movimento must be in the context before this is
// composed; the nosso número is not used here, only in records "2" and "7".
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, "TipoInscricao", [](const C& x) { return Dados(x).Inscricao; }},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 20, P::Numerico, "Convenio", fonte::Convenio},
    {38, 25, P::Numerico, "SeuNumero", fonte::SeuNumero},
    {63, 2, P::Numerico, "CodigoDocumento", [](const C& x) {
       // Upper-casing makes "dm" and "DM" the same, but the match is otherwise exact: an empty or
       // unknown kind gives "99". CNAB 240 uses other codes, with "DM" and "DMI" sharing "03".
       const std::string especie = text::UpperAscii(x.T().EspecieDoc);
       return std::string(especie == "DM" ? "02" : especie == "DMI" ? "00" : "99"); }},
    {65, 12, P::Numerico, "SeuNumero12", fonte::SeuNumero},
    {77, 5, P::TextoLivre, ""}, {82, 1, P::Numerico, "0"},
    {83, 6, P::Numerico, "DataDesconto2", Desconto2},
    {89, 13, P::Numerico, "ValorDesconto2", ValorDesconto2},
    {102, 6, P::TextoLivre, ""},
    {108, 1, P::Numerico, "Carteira", [](const C& x) { return Num(Dados(x).Carteira); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::Numerico, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "745"}, {143, 5, P::Numerico, "00000"}, {148, 2, P::Numerico, "01"}, {150, 1, P::TextoLivre, "N"},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return x.InstrucoesProtestoBaixa(); }},
    {161, 13, P::Numerico, "JurosDia", [](const C& x) {
       // CalcularJurosDia answers in reais, so 1.50 a day is sent as 150. Segment P instead sends
       // ValorMoraJuros as stored, without looking at the interest code.
       return Vezes100(TFiscBancoCitiBank::CalcularJurosDia(x.T())); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // Dates before 1 January 2000, an unset one included, are sent as zeros; that day itself is
       // sent as a date.
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 4, P::TextoLivre, ""},
    {197, 9, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // The separators are added even for empty parts, so an address without number or complement
       // ends in several spaces.
       return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento + " "; }},
    {315, 12, P::TextoLivre, "Bairro", fonte::Bairro},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 42, P::TextoLivre, "AvalistaOuMensagem", AvalistaOuMensagem},
    {394, 1, P::Numerico, "9"},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// The tail records "2" and "7" share: carteira, agency, account, nosso
// número and digit, sequence.
const Registro kMensagem400(400, {
    {1, 1, P::Numerico, "2"},
    {2, 80, P::TextoLivre, "Mensagem2", [](const C& x) { return Mensagem(x.T(), 1); }},
    {82, 80, P::TextoLivre, "Mensagem3", [](const C& x) { return Mensagem(x.T(), 2); }},
    {162, 80, P::TextoLivre, "Mensagem4", [](const C& x) { return Mensagem(x.T(), 3); }},
    {242, 80, P::TextoLivre, "Mensagem5", [](const C& x) { return Mensagem(x.T(), 4); }},
    {322, 6, P::Numerico, "DataDesconto2", Desconto2},
    {328, 13, P::Numerico, "ValorDesconto2", ValorDesconto2},
    {341, 6, P::Numerico, "DataDesconto3", [](const C& x) {
       // Same rule as Desconto2: no date, six zeros.
       return x.T().DataDesconto3 > 0 ? D6(x.T().DataDesconto3) : std::string("000000"); }},
    {347, 13, P::Numerico, "ValorDesconto3", [](const C& x) { return Centavos(x.T().ValorDesconto3); }},
    {360, 7, P::TextoLivre, ""},
    {367, 3, P::Numerico, "Carteira",
     [](const C& x) { return std::to_string(regras::InteiroOu(text::Trim(x.T().Carteira), 0)); }},
    {370, 5, P::Numerico, "Agencia", [](const C& x) { return ComoNumero(x.Cedente.Agencia); }},
    {375, 7, P::Numerico, "Conta", [](const C& x) { return ComoNumero(x.Cedente.Conta); }},
    {382, 1, P::TextoLivre, "ContaDigito", ContaDigito1},
    {383, 11, P::Numerico, "NossoNumero", NossoNumero},
    {394, 1, P::Numerico, "Digito", [](const C& x) { return Dados(x).Digito; }},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Record "7", the guarantor's address, closed by the same tail as record "2". Its CEP is filled
// with zeros on the right, so "12345" becomes "12345000", whereas CEP8 fills the payer's on the
// left and would give "00012345".
const Registro kAvalista400(400, {
    {1, 1, P::Numerico, "7"},
    {2, 45, P::TextoLivre, "Endereco", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       // Trim removes the outer spaces that empty parts leave; a missing number still leaves two
       // spaces between street and district.
       return text::Trim(a.Logradouro + " " + a.Numero + " " + a.Bairro); }},
    {47, 8, P::Numerico, "CEP", [](const C& x) { return text::PadRight(text::OnlyDigits(x.S().SacadoAvalista.CEP), 8, '0'); }},
    {55, 20, P::TextoLivre, "Cidade", [](const C& x) { return x.S().SacadoAvalista.Cidade; }},
    {75, 2, P::TextoLivre, "UF", [](const C& x) { return x.S().SacadoAvalista.UF; }},
    {77, 290, P::TextoLivre, ""},
    {367, 3, P::Numerico, "Carteira", [](const C& x) { return x.T().Carteira; }},
    {370, 5, P::Numerico, "Agencia", fonte::Agencia},
    {375, 7, P::Numerico, "Conta", fonte::Conta},
    {382, 1, P::TextoLivre, "ContaDigito", ContaDigito1},
    {383, 11, P::Numerico, "NossoNumero", NossoNumero},
    {394, 1, P::TextoLivre, "Digito", [](const C& x) { return regras::ADireita(Dados(x).Digito, 1); }},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// No counts or totals here: the sequence number is the one value that varies.
const Registro kTrailer400(400, {
    {1, 1, P::Numerico, "9"}, {2, 393, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// The file header belongs to no batch, hence 0000 where the batch records carry 0001.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "745"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", TipoInscricao240},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::TextoLivre, "CodigoCedente", [](const C& x) { return x.Cedente.CodigoCedente; }},
    {53, 5, P::Numerico, "00000"}, {58, 1, P::TextoLivre, ""},
    {59, 12, P::Numerico, "Conta", ContaDigitos},
    {71, 2, P::TextoLivre, ""},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::TextoLivre, "CITIBANK"}, {133, 10, P::TextoLivre, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "040"}, {167, 5, P::Numerico, "01600"}, {172, 69, P::TextoLivre, ""},
});
// The company's document is 15 wide here and 14 in the file header, so the fields from the company
// code to its name start one position later: 34 against 33, 60 against 59, 74 against 73. An entry
// copied from one table to the other needs its start adjusted.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "745"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::TextoLivre, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::TextoLivre, ""}, {14, 3, P::Numerico, "041"}, {17, 1, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", TipoInscricao240},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::TextoLivre, "CodigoCedente", [](const C& x) { return x.Cedente.CodigoCedente; }},
    {54, 5, P::Numerico, "00000"}, {59, 1, P::TextoLivre, ""},
    {60, 12, P::Numerico, "Conta", ContaDigitos},
    {72, 2, P::TextoLivre, ""},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::TextoLivre, ""}, {184, 8, P::Numerico, "00000000"},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::TextoLivre, ""},
});
// Segments P and Q open like every FEBRABAN segment (bank, batch 0001).
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "00000"}, {23, 1, P::TextoLivre, ""},
    {24, 12, P::Numerico, "Conta", ContaDigitos},
    {36, 2, P::TextoLivre, ""},
    {38, 12, P::TextoLivre, "NossoNumero", [](const C& x) { return Dados(x).NossoComDigito; }},
    {50, 8, P::TextoLivre, ""},
    {58, 1, P::TextoLivre, "Modalidade", [](const C& x) { return cnab::Primeiros(x.Cedente.Modalidade, 1); }},
    {59, 1, P::Numerico, "1"}, {60, 1, P::TextoLivre, ""},
    // The bank issues the slip for every value but the company's own issue.
    {61, 2, P::Numerico, "Emissao", [](const C& x) {
       return std::string(x.Cedente.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "22" : "11"); }},
    {63, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {73, 5, P::TextoLivre, ""},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::TextoLivre, ""},
    {107, 2, P::Numerico, "CodigoDocumento", [](const C& x) {
       // Both duplicata kinds share one code here, unlike record "1" of CNAB 400, which tells them
       // apart.
       const std::string especie = text::UpperAscii(x.T().EspecieDoc);
       return std::string(especie == "DM" || especie == "DMI" ? "03" : "99"); }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "1"}, {119, 8, P::Numerico, "00000000"},
    {127, 15, P::Numerico, "JurosDia", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {142, 1, P::Numerico, "1"},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // Any discount is dated to the due date; the title's own DataDesconto is read only by CNAB
       // 400. Without a discount amount the date is eight zeros.
       return x.T().ValorDesconto != 0 ? D8(x.T().Vencimento) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "NumeroDocumento25", fonte::NumeroDocumento},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return std::string(Protesto(x.T()) ? "1" : "3"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       // Counted from the due date: due on the 10th with protest on the 15th gives code "1" above
       // and 5 days here. The field has two positions, so it holds 99 days at most.
       return Protesto(x.T()) ? Num(regras::Dias(x.T().Vencimento, x.T().DataProtesto)) : std::string("00"); }},
    {224, 1, P::Numerico, "Baixa", [](const C& x) {
       // "1" needs a write-off date later than the due date; an unset, equal or earlier one gives
       // "2".
       return std::string(x.T().DataBaixa != 0 && x.T().DataBaixa > x.T().Vencimento ? "1" : "2"); }},
    {225, 3, P::TextoLivre, ""}, {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0000000000"}, {240, 1, P::TextoLivre, ""},
}));
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) {
       const TFiscPessoa p = x.S().Pessoa;
       return std::string(p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "9"); }},
    {19, 15, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // The comma is written only together with a number, so "Rua A" without one stays "Rua A".
       return text::Trim(x.S().Logradouro + (x.S().Numero.empty() ? std::string() : ", " + x.S().Numero)); }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 5, P::Numerico, "CEP", [](const C& x) { return CEP8(x).substr(0, 5); }},
    {134, 3, P::Numerico, "SufixoCEP", [](const C& x) { return CEP8(x).substr(5, 3); }},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       // find_first_not_of answers npos for an empty text as well as for one made of zeros, so
       // both forms of a missing document give "0" and the guarantor's kind is not consulted.
       if (Doc(a.CNPJCPF).find_first_not_of('0') == std::string::npos) return std::string("0");
       return std::string(a.Pessoa == TFiscPessoa::pFisica ? "1" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "9"); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 9, P::Numerico, "000000000"}, {219, 22, P::TextoLivre, ""},
}));
// The total is rounded before the cast because a double in reais may sit just under the exact
// centavo: 0.29 * 100 is 28.999999999999996, which a plain cast would turn into 28. Registros
// counts the batch's lines, this trailer included.
const Registro kTrailerLote(240, {
    {1, 3, P::Numerico, "745"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 6, P::Numerico, "Titulos", [](const C& x) { return Num(Dados(x).Titulos); }},
    {30, 17, P::Numerico, "Valor", [](const C& x) { return Num(static_cast<int64_t>(std::nearbyint(Dados(x).Total * 100))); }},
    {47, 69, P::Numerico, "000000000000000000000000000000000000000000000000000000000000000000000"},
    {116, 125, P::TextoLivre, ""},
});
// The batch count is the literal 000001, which holds because the segments, the batch header and
// its trailer all belong to batch 0001.
const Registro kTrailerArquivo(240, {
    {1, 3, P::Numerico, "745"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {30, 6, P::Numerico, "000000"}, {36, 205, P::TextoLivre, ""},
});

// Each call starts afresh: carteira, nosso número, digit, counts and total are zero or empty until
// the caller fills the ones its record reads. Headers and trailers leave t null, so an entry that
// uses x.T() belongs only in a record built with a title.
TFiscRemessaCiti Contexto(TFiscBancoCitiBank& banco, TFiscBoleto& b, const TFiscTitulo* t = nullptr) {
  TFiscRemessaCiti x{{banco, b, b.Cedente}};
  x.Titulo = t;
  x.Banco = 745;
  return x;
}

}  // namespace

std::span<const TFiscCampoCNAB> CitiBankRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'2', kMensagem400}, {'7', kAvalista400},
                                   {'9', kTrailer400}});
}
// 'A', 'L', 'T' and 'Z' exist only for this lookup. The records themselves carry 0, 1, 5 and 9 at
// position 8.
std::span<const TFiscCampoCNAB> CitiBankRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'T', kTrailerLote}, {'Z', kTrailerArquivo}});
}

TFiscBancoCitiBank::TFiscBancoCitiBank(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 5;
  Nome = "CITIBANK";
  Numero = 745;
  // The widths below agree with the tables: 11 is the nosso número field at 383, and 11 plus the
  // digit makes the 12 characters of segment P's field at 38 and of the barcode's last part.
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 5;
  TamanhoConta = 12;
  TamanhoCarteira = 3;
}

// The digit depends on the nosso número alone, as stored; agency, account and carteira play no
// part. Modulo is a shared member, so each call sets it up again, with the multiplier limit of 9
// placed after CalculoPadrao to stand over the standard settings. DigitoFinal is valid only after
// Calcular.
std::string TFiscBancoCitiBank::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(9);
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoCitiBank::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoCitiBank::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  // Keeps the last five characters of a longer agency: "001234" gives "01234".
  const std::string agencia = c.Agencia.size() > 5 ? c.Agencia.substr(c.Agencia.size() - 5) : c.Agencia;
  // A dash appears only before a digit that is not blank: agency 1234 without a digit and account
  // 567890 with digit 1 give "1234/567890-1".
  return agencia + (text::Trim(c.AgenciaDigito).empty() ? "" : "-") + c.AgenciaDigito + "/" + c.Conta +
         (text::Trim(c.ContaDigito).empty() ? "" : "-") + c.ContaDigito;
}

std::string TFiscBancoCitiBank::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Account and digit are joined before punctuation is dropped, so the ten-digit minimum counts
  // the check digit too.
  const std::string conta = text::OnlyDigits(c.Conta + c.ContaDigito);
  // Positions 5-13 of the free field are characters 2-10 of the account.
  if (conta.size() < 10)
    throw EFiscBoleto("Citibank: Conta \"" + c.Conta + "\" e dígito \"" + c.ContaDigito +
                      "\" com menos de 10 dígitos para o código de barras");
  // The parts add up to 25 digits: 1 for the "3", 3 for the carteira, 9 from the account and 12
  // for the nosso número with its digit. That sum needs a nosso número of 11 digits. Account
  // "012345678" with digit "9" contributes "123456789", its first digit being skipped.
  const std::string livre = "3" + text::FitLeft(titulo.Carteira, 3, '0') + conta.substr(1, 9) +
                            (titulo.NossoNumero + CalcularDigitoVerificador(titulo)).substr(0, 12);
  return MontarCodigoBarrasDoCampoLivre("7459", titulo, livre);
}

TFiscTipoOcorrencia TFiscBancoCitiBank::CodOcorrenciaToTipo(int codigo) {
  // A code absent from the table falls back to toRemessaRegistrar, so callers get a valid kind
  // rather than an error.
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
std::string TFiscBancoCitiBank::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  const auto codigo = kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa);
  // Codes go out with two digits, 2 as "02". A kind without a code gives an empty text.
  return codigo ? cnab::Dois(*codigo) : std::string();
}
std::string TFiscBancoCitiBank::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const char* texto = kOcorrencias.Descricao(tipo, Boleto().LayoutRemessa);
  // The null test matters because rows 18 and 95 hold no text, and building a std::string from a
  // null pointer is undefined.
  return texto ? texto : "";
}

double TFiscBancoCitiBank::CalcularJurosDia(const TFiscTitulo& t) {
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: return t.ValorMoraJuros;
    case TFiscCodigoJuros::cjTaxaMensal: return t.ValorMoraJuros * valor / 100 / 30;
    case TFiscCodigoJuros::cjValorMensal: return t.ValorMoraJuros / 30;
    case TFiscCodigoJuros::cjTaxaDiaria: return t.ValorMoraJuros * valor / 100;
    default: return 0;
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoCitiBank::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  // The remittance number is ignored, as this header has no field for it. Appending to an empty
  // list is what makes the literal sequence 000001 true.
  remessa.push_back(text::UpperAscii(kHeader400.Montar(Contexto(*this, Boleto()))));
}

std::string TFiscBancoCitiBank::MontaInstrucoesCNAB400(TFiscTitulo& t, int nRegistro) {
  // Runs before the count is tested, so the title's messages are changed even when no record comes
  // out.
  for (std::string& m : t.Mensagem) m = text::UpperAscii(dfe::texto::RetirarAcentos(m));
  // Record "2" holds the second to the fifth message, indexes 1 to 4, so a single message leaves
  // nothing for it to carry.
  if (t.Mensagem.size() < 2) return {};
  TFiscRemessaCiti x = Contexto(*this, Boleto(), &t);
  DefinirNossoNumeroEDigito(x);
  // nRegistro is the number of records already in the file, so this one takes the next position.
  x.Sequencia = nRegistro + 1;
  return text::UpperAscii(kMensagem400.Montar(x));
}

void TFiscBancoCitiBank::DefinirNossoNumeroEDigito(cnab::TFiscContextoRemessa& contexto) {
  // The same unchecked cast as in Dados: the argument has to come from Contexto.
  auto& x = static_cast<TFiscRemessaCiti&>(contexto);
  DefineNossoNumeroEDigito(x.T(), x.NossoNumero, x.Digito);
}

// Appends one to three records per title, in the order "1", "2", "7". The header must already be
// in remessa, since sequence numbers come from its size.
void TFiscBancoCitiBank::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscRemessaCiti x = Contexto(*this, Boleto(), &t);
  // A carteira that is not a number counts as 0.
  x.Carteira = regras::InteiroOu(text::Trim(t.Carteira), 0);
  // One position carries the carteira: a larger number would shift the record.
  if (x.Carteira > 9)
    throw EFiscBoleto(t.Identificacao() + ": Carteira \"" + t.Carteira +
                      "\" não cabe na posição 108 da remessa CNAB 400 do Citibank");
  x.Inscricao = "0" + DefineTipoInscricao();
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  // Each record goes upper-cased whole (its ASCII letters; accents stay).
  auto acrescentar = [&](const Registro& r) {
    // Computed at the moment of appending. With only the header present, the detail gets 2, the
    // message record 3 and the guarantor record 4, or 3 when there are no messages.
    x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
    remessa.push_back(text::UpperAscii(r.Montar(x)));
  };
  acrescentar(kDetalhe400);
  // The size is read after the detail has been appended; taken earlier, it would repeat the
  // detail's sequence.
  const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
  if (!mensagens.empty()) remessa.push_back(mensagens);
  // Record "7" depends on the guarantor's name, while the detail's field at 352 depends on its
  // document, so either can appear without the other.
  if (!t.Sacado.SacadoAvalista.NomeAvalista.empty()) {
    // The message record was built from a context of its own, so x still has no nosso número at
    // this point.
    DefinirNossoNumeroEDigito(x);
    acrescentar(kAvalista400);
  }
}

void TFiscBancoCitiBank::LerRetorno400(const std::vector<std::string>& retorno) {
  // The full nosso número carries the digit: one position more while reading.
  const bool completo = Boleto().LerNossoNumeroCompleto;
  // The width goes from 11 to 12 for the full form. largura has to outlive the base call below,
  // which reads with the widened value.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, TamanhoMaximoNossoNum + (completo ? 1 : 0));
  TFiscBancoClass::LerRetorno400(retorno);
}

void TFiscBancoCitiBank::LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) {
  TFiscBancoClass::LerRetorno400Transacao4(titulo, linha);
  // The address fills positions 29 to 105 and the transaction id follows directly at 106 to 140.
  // The QR code is set only when both are present and the line has a title, as titulo may be null.
  const std::string url = text::Trim(Campo(linha, 29, 77));
  const std::string txId = text::Trim(Campo(linha, 106, 35));
  if (titulo && !url.empty() && !txId.empty()) titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoCitiBank::GerarRegistroHeader240(int numeroRemessa) {
  TFiscRemessaCiti x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // Two lines returned as one text without a final line break. The trailer's counts rely on this
  // pairing.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

std::string TFiscBancoCitiBank::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  // Sequence numbers follow the title's place in the list, not the order of calls: index 0 gives 1
  // for P and 2 for Q, index 1 gives 3 and 4.
  const auto indice = static_cast<int64_t>(LugarNaLista(b.ListadeBoletos(), t, 0));
  TFiscRemessaCiti x = Contexto(*this, b, &t);
  x.Movimento = cnab::Movimento(kMovimento240, t.OcorrenciaOriginal.Tipo, "01");
  x.NossoComDigito = t.NossoNumero + CalcularDigitoVerificador(t);
  // A running sum for the batch trailer, so each title must pass here exactly once per file.
  fValorTotalDocs += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  x.Sequencia = indice * 2 + 1;
  std::string texto = kSegmentoP.Montar(x) + "\r\n";
  x.Sequencia = indice * 2 + 2;
  return texto + kSegmentoQ.Montar(x);
}

// Must be called after the last title and before any trailer joins remessa, because its entries
// stand for two lines each: the header pair, then P and Q per title. With three titles n is 4: the
// batch has 8 records (its header, six segments, its trailer), 3 titles, and the file has 10.
std::string TFiscBancoCitiBank::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  const int64_t n = static_cast<int64_t>(remessa.size());
  TFiscRemessaCiti x = Contexto(*this, Boleto());
  x.Registros = n * 2;
  x.Titulos = n - 1;
  x.Total = fValorTotalDocs;
  // Cleared once the value is in x, so the next file written by this object starts from zero.
  fValorTotalDocs = 0;
  std::string texto = kTrailerLote.Montar(x) + "\r\n";
  // The same context serves both trailers, so the batch trailer must be composed before this
  // change. The two extra records are the file's own header and trailer.
  x.Registros = n * 2 + 2;
  return texto + kTrailerArquivo.Montar(x);
}

}  // namespace quinvo::boleto
