// Unicred RS: numbering, free field, code tables, the CNAB 400 detail and
// message records and the CNAB 240 segments P, Q and R.
#include "boleto/banks/unicred_rs.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "boleto/core/title_place.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// Rows pair a return code with an occurrence type and the text shown for it. Types are looked up
// from codes and codes from types through kOcorrencias, so a new row should repeat neither a code
// nor a type already present, or one of the two look-ups becomes ambiguous.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {9, T::toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, T::toRetornoAcertoControleParticipante, "21-Confirma Recebimento de Instrução de Não Protestar"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {32, T::toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// Movement codes a title's occurrence is sent with, one per remittance layout; cnab::Movimento
// picks the one for the current LayoutRemessa. A type without a row goes out as "01", the fallback
// given in TipoOcorrenciaToCodRemessa. Several types share "01", so the table cannot be read
// backwards from code to type.
constexpr cnab::TFiscMovimentoLayouts kComandos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaAlterarNumeroControle, "01", "08"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaNaoProtestar, "01", "10"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "25", "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "11", "19"},
    {T::toRemessaAlterarControleParticipante, "22", "01"},
    {T::toRemessaAlterarDadosPagador, "23", "01"},
    {T::toRemessaOutrasOcorrencias, "01", "31"},
    {T::toRemessaPedidoNegativacao, "01", "45"},
    {T::toRemessaExcluirNegativacaoBaixar, "01", "46"},
    {T::toRemessaExcluirNegativacaoManterEmCarteira, "01", "47"},
};


// Rejection reasons: per layout and occurrence the codes the bank lists,
// worded as the FEBRABAN table words them unless the bank words them its
// own way; a group may read its texts without accents.
struct TFiscMotivoProprio {
  // The texto carries its own number prefix and is returned as it stands, unlike the table texts,
  // which get theirs added at look-up.
  int codigo;
  const char* texto;
};
// One group answers for a pair of layout and tipo. The look-up stops at the first group that
// matches, so a second group for the same pair would not be reached; add codes to the existing one
// instead. A code present in both lists takes its text from proprios. The semAcentos flag acts on
// the table texts alone: proprios must already be spelled as wanted.
struct TFiscGrupoMotivos {
  TFiscLayoutRemessa layout;
  T tipo;
  std::vector<int> codigos;
  std::vector<TFiscMotivoProprio> proprios;
  bool semAcentos = false;
};
// Built on the first call, because the groups hold vectors, and then shared by reference for the
// rest of the run.
const std::vector<TFiscGrupoMotivos>& GruposMotivos() {
  using L = TFiscLayoutRemessa;
  // Some texts are split into two adjacent literals after the escaped dash on purpose. A hex
  // escape in C++ swallows all hex digits that follow it, so "\x93" directly before the C of
  // "Código" or the D of "Data" would be read as one longer escape. Before "Valor" no split is
  // needed, as V is not a hex digit.
  static const std::vector<TFiscGrupoMotivos> kGrupos = {
      {L::c240, T::toRetornoRegistroConfirmado, {}, {{0, "00-Ocorrencia aceita"}}},
      {L::c240,
       T::toRetornoRegistroRecusado,
       {1,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 20, 24, 25, 26, 27, 28, 29, 30,
        33, 34, 37, 38, 39, 40, 41, 45, 46, 47, 48, 52, 57, 58, 59, 60, 63, 79, 80, 86},
       {{1, "01 - Código do Banco Inválido"},
        {15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
        {27, "27\xE2\x80\x93Valor de juros inválido"},
        {28, "28\xE2\x80\x93" "Código do desconto inválido"},
        {29, "29\xE2\x80\x93Valor do desconto maior ou igual ao valor do título"},
        {57, "57\xE2\x80\x93" "Código de Multa inválido"},
        {58, "58\xE2\x80\x93" "Data de Multa inválida"},
        {59, "59\xE2\x80\x93Valor/Percentual da Multa inválido"},
        {79, "79\xE2\x80\x93" "Data de juros de mora inválida"},
        {80, "80\xE2\x80\x93" "Data do desconto inválida"}}},
      {L::c400,
       T::toRetornoAlteracaoOutrosDadosRejeitada,
       {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85},
       {{31, "31-Concessão de desconto já existente ( Desconto anterior )"}}},
      {L::c400, T::toRetornoBaixadoInstAgencia, {}, {{0, "00-Baixado comandada"}}},
      {L::c400, T::toRetornoBaixadoViaArquivo, {}, {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}}},
      {L::c400,
       T::toRetornoBaixaRejeitada,
       {4, 8, 10, 15, 40, 60, 85},
       {{7, "07-Agencia\\Conta\\Digito invalidos"}, {77, "70-Transferencia para desconto nao permitido para a carteira"}},
       true},
      {L::c400, T::toRetornoDesagendamentoDebitoAutomatico, {}, {}},
      {L::c400, T::toRetornoEntradaRejeitaCEPIrregular, {}, {{0, "00-CEP invalido"}}},
      {L::c400,
       T::toRetornoInstrucaoRejeitada,
       {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29,
        30, 33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 60, 85, 86},
       {{31, "31-Concessão de desconto - Já existe desconto anterior"}}},
      {L::c400,
       T::toRetornoLiquidado,
       {},
       {{0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}}},
      {L::c400, T::toRetornoLiquidadoEmCartorio, {}, {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}}},
      {L::c400, T::toRetornoRegistroConfirmado, {}, {{0, "00-Ocorrencia aceita"}}},
      {L::c400,
       T::toRetornoRegistroRecusado,
       {2, 3, 4, 5, 7, 8, 9, 10, 16, 18, 20, 21, 22, 24, 38, 45, 46, 47, 48, 63},
       {{44, "44-Agencia cedente nao prevista"}},
       true},
  };
  return kGrupos;
}

// ---- records ----------------------------------------------------------------

// What the records are written from besides the title.
struct TFiscRemessaUnicredRS : C {
  // Filled by Contexto for all records, whereas the fields below are set just by the method whose
  // records read them.
  std::string NossoNumero;  // the number and its digit (zeros when the bank issues)
  std::string Agencia, Conta;  // CNAB 400: digits without leading zeros, 5 and 7 places
  // Borrowed from the caller of MontarSegmentos240 and not owned; it stays null in the CNAB 400
  // contexts.
  const TFiscSegmentosUnicred* Valores = nullptr;  // CNAB 240
};
using X = TFiscRemessaUnicredRS;
// The cast is unchecked: a record whose fields call Dados must be mounted with a context made by
// Contexto, not with a plain C.
const X& Dados(const C& x) { return static_cast<const X&>(x); }
// Dereferences Valores without a test, so segments P and R can be mounted only after
// MontarSegmentos240 has set it.
const TFiscSegmentosUnicred& V(const C& x) { return *Dados(x).Valores; }
// Leading zeros go first, so that a carteira registered as "021" also fits the two places it has
// in segment P; the three-place fields of the CNAB 400 fill the zero in again.
std::string Carteira(const C& x) { return regras::SemZerosAEsquerda(x.T().Carteira); }

// Positions 1 to 218 are listed here and DetalheUnicred400 appends 219 to 400. The fields must
// follow one another without a gap: each starts at the previous start plus its width, as 25 + 13 =
// 38 for SeuNumero. Widening one means moving those after it.
const Registro kDetalhe400(400, DetalheUnicred400({
    {1, 1, P::Numerico, "1"},
    {2, 5, P::Numerico, "Agencia", [](const C& x) { return Dados(x).Agencia; }},
    {7, 1, P::Texto, "AgenciaDigito", fonte::AgenciaDigito},
    {8, 12, P::Numerico, "Conta", [](const C& x) { return Dados(x).Conta; }},
    {20, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
    {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, "Carteira", Carteira},
    // The company: agency, account and its digit.
    {25, 13, P::Texto, "Empresa", [](const C& x) {
       // The parts must come to exactly 13 characters, 5 + 7 + 1, which is why
       // GerarRegistroTransacao400 pads agency and account beforehand. Agency "0123", account
       // "45678" and digit "9" give "00123" + "0045678" + "9". The account digit is cut to its
       // first character for the same reason.
       return Dados(x).Agencia + Dados(x).Conta + cnab::Primeiros(x.Cedente.ContaDigito, 1); }},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 3, P::Numerico, "091"}, {66, 2, P::Numerico, "00"},
    {68, 15, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {83, 10, P::Numerico, "DescontoAntDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
    {93, 1, P::Numerico, "0"}, {94, 12, P::Texto, ""}, {106, 1, P::Numerico, "0"}, {107, 2, P::Texto, ""},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 11, P::Numerico, "0"},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return x.InstrucoesProtestoBaixa(); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) { return D6(x.T().DataDesconto); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 10, P::Numerico, "NossoNumero2", [](const C& x) {
       // The number is repeated here without its digit, which follows alone at 203: "00000123455"
       // is written as "0000012345" and "5". For a title without a number the string is just the
       // digit "0", and the part before it is empty.
       const std::string& n = Dados(x).NossoNumero;
       return n.substr(0, n.size() - 1); }},
    {203, 1, P::Numerico, "Digito", [](const C& x) { return cnab::Ultimos(Dados(x).NossoNumero, 1); }},
    {204, 2, P::Numerico, "00"},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
}));
// The message record "2", shaped for an 11-digit nosso número: a shorter
// one is zero-filled so the record keeps its 400 positions.
std::string Mensagem(const C& x, size_t i) { return i < x.T().Mensagem.size() ? x.T().Mensagem[i] : std::string(); }
// Mensagem2 to Mensagem5 take the title's lines at indexes 1 to 4. The line at index 0 has no
// place here, lines past index 4 are not written, and absent ones stay blank. Agency and account
// are read from the beneficiary rather than through Dados, because MontaInstrucoesCNAB400 does not
// fill those context fields.
const Registro kMensagem400(400, {
    {1, 1, P::Numerico, "2"},
    {2, 80, P::Texto, "Mensagem2", [](const C& x) { return Mensagem(x, 1); }},
    {82, 80, P::Texto, "Mensagem3", [](const C& x) { return Mensagem(x, 2); }},
    {162, 80, P::Texto, "Mensagem4", [](const C& x) { return Mensagem(x, 3); }},
    {242, 80, P::Texto, "Mensagem5", [](const C& x) { return Mensagem(x, 4); }},
    {322, 6, P::Numerico, "000000"}, {328, 13, P::Numerico, "0"}, {341, 6, P::Numerico, "000000"},
    {347, 13, P::Numerico, "0"}, {360, 7, P::Texto, ""},
    {367, 3, P::Numerico, "Carteira", Carteira},
    {370, 5, P::Numerico, "Agencia", [](const C& x) { return regras::SemZerosAEsquerda(x.Cedente.Agencia); }},
    {375, 7, P::Numerico, "Conta", [](const C& x) { return regras::SemZerosAEsquerda(x.Cedente.Conta); }},
    {382, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
    {383, 12, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// The list starts at 18 because Segmento240 supplies what precedes it. Values that may differ
// between Unicred layouts come through V, worked out before mounting; the rest is read straight
// from title and beneficiary. NossoNumero has 11 places, ten for the number and one for its digit.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", [](const C& x) { return x.Cedente.Agencia; }},
    {23, 1, P::Texto, "AgenciaDigito", fonte::AgenciaDigito},
    {24, 12, P::Numerico, "Conta", fonte::Conta},
    {36, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {37, 1, P::Numerico, "0"},
    {38, 11, P::Numerico, "NossoNumero", [](const C& x) { return text::PadRight(Dados(x).NossoNumero, 11, '0'); }},
    {49, 8, P::Texto, ""},
    {57, 2, P::Numerico, "Carteira", Carteira},
    {59, 4, P::Texto, ""},
    {63, 15, P::TextoLivre, "NumeroDocumento", [](const C& x) { return V(x).Documento; }},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 6, P::Texto, ""}, {107, 1, P::Texto, "N"},
    {108, 1, P::Texto, "Caucionada", [](const C& x) { return V(x).Caucionada; }},
    {109, 1, P::Texto, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return V(x).CodigoMora; }},
    {119, 8, P::Texto, ""},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return V(x).ValorMora; }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       // The cast holds because Contexto accepts nothing but a TFiscBancoUnicredRS as layout. The
       // call is virtual, so a derived layout's own discount code would be used.
       return static_cast<TFiscBancoUnicredRS&>(x.Layout).DefineCodigoDesconto(x.T()); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // The date needs both a positive discount and a date; otherwise eight zeros are written, so
       // a date left on a title without a discount does not reach the bank.
       return x.T().ValorDesconto > 0 && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Texto, ""},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return V(x).CodigoProtesto; }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return V(x).DiasProtesto; }},
    {224, 4, P::Texto, ""}, {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
// Reads nothing through Dados or V, so it depends on the title alone. Unlike the CNAB 400 detail,
// its address also takes in the complement, within the same 40 places.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Documento, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       // A company as guarantor gives "2" even when its document is empty. For the other kinds the
       // document decides: empty means no guarantor, "0", and a filled one gives "1".
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       return std::string(a.Pessoa == TFiscPessoa::pJuridica ? "2" : a.CNPJCPF.empty() ? "0" : "1"); }},
    {155, 15, P::Documento, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 31, P::Texto, ""},
}));
// Mounted only for a title with a fine, as MontarSegmentos240 stops before it otherwise;
// CodigoMulta and Multa can therefore be left empty by callers when there is none.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 48, P::Texto, ""},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return V(x).CodigoMulta; }},
    {67, 8, P::Texto, ""},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return V(x).Multa; }},
    {90, 151, P::Texto, ""},
}));

// Common start of the record contexts. It keeps a pointer to the title and references to the
// layout and component, so the result must not outlive them. Sequencia, Movimento, Agencia, Conta
// and Valores are left for the calling method to set before Montar.
X Contexto(TFiscBancoUnicredRS& banco, TFiscBoleto& b, TFiscTitulo& t) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  x.Titulo = &t;
  x.NossoNumero = banco.NossoNumeroComDigito(t);
  return x;
}

}  // namespace

// The caller's fields must end at 218, since the tail begins at 219 whatever was passed in. The
// tail reads only members of the common context, never through Dados, so a layout with another
// context type can use it as well.
std::vector<cnab::TFiscCampoEscrito> DetalheUnicred400(std::initializer_list<cnab::TFiscCampoEscrito> ate218) {
  std::vector<cnab::TFiscCampoEscrito> campos(ate218);
  campos.insert(campos.end(), {
      {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
      {221, 14, P::Documento, "CNPJCPFSacado", fonte::CNPJCPFSacado},
      {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
      {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero; }},
      {315, 12, P::TextoLivre, "Bairro", fonte::Bairro},
      {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
      {335, 20, P::TextoLivre, "Cidade", fonte::Cidade},
      {355, 2, P::TextoLivre, "UF", fonte::UF},
      {357, 38, P::Texto, ""},
      {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
  });
  return campos;
}

// Looks the letter up among the same record objects the writers mount, so a change to a record
// shows in its field table too.
std::span<const TFiscCampoCNAB> UnicredRSRegistro400(char registro) {
  return RecordForLetter(registro, {{'1', kDetalhe400}, {'2', kMensagem400}});
}
std::span<const TFiscCampoCNAB> UnicredRSRegistro240(char registro) {
  return RecordForLetter(registro, {{'P', kSegmentoP}, {'Q', kSegmentoQ}, {'R', kSegmentoR}});
}

// TamanhoMaximoNossoNum also sets how many zeros DefineNossoNumeroEDigito writes when the bank
// issues the slip, and the records have room for ten digits plus the check digit. Numero is an
// integer and loses the leading zero of the bank code, which the CNAB 400 detail writes as the
// literal "091". A derived constructor runs after this one and may replace the values.
TFiscBancoUnicredRS::TFiscBancoUnicredRS(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 4;
  Nome = "UNICRED";
  Numero = 91;
  TamanhoMaximoNossoNum = 10;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 3;
  CodParametroMovimento = "113";
  ModuloMultiplicadorInicial = 0;
  ModuloMultiplicadorFinal = 7;
}

std::string TFiscBancoUnicredRS::DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) {
  // Uses the last two places of the three-digit carteira: "21" becomes "021" and then "21", so
  // number "0000012345" gives "210000012345". Filling to three first also keeps substr from
  // throwing on an empty or one-digit carteira.
  return text::FitLeft(text::Trim(titulo.Carteira), 3, '0').substr(1, 2) + titulo.NossoNumero;
}

std::string TFiscBancoUnicredRS::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // Same two carteira digits as in DefineNumeroDocumentoModulo, here for display: carteira "21"
  // and number "0000012345" show as "21/0000012345-" followed by the digit.
  return text::FitLeft(text::Trim(titulo.Carteira), 3, '0').substr(1, 2) + "/" + titulo.NossoNumero + "-" +
         CalcularDigitoVerificador(titulo);
}

// Lays out 4 places of agency, 10 of account with its digit, 10 of number and the check digit, 25
// in all with a one-character digit. An account longer than ten characters keeps its rightmost
// ten, so the account digit survives: "00001234567" with digit "8" gives "0012345678".
std::string TFiscBancoUnicredRS::DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = c.Conta + c.ContaDigito;
  return text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') +
         text::FitLeft(conta.size() > 10 ? conta.substr(conta.size() - 10) : conta, 10, '0') +
         text::FitLeft(titulo.NossoNumero, 10, '0') + CalcularDigitoVerificador(titulo);
}

bool TFiscBancoUnicredRS::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                              const std::string& cnpjcpf, bool conferirCodigo) {
  std::string semZeros(text::TrimLeftView(conta, "0"));
  // An account made up of zeros alone would be stripped to nothing and look like a missing one, so
  // it is kept as "0". A truly empty account stays empty. "000000123456" is passed on as "123456".
  if (semZeros.empty() && !conta.empty()) semZeros = "0";
  return TFiscBancoClass::ValidarDadosRetorno(agencia, semZeros, cnpjcpf, conferirCodigo);
}

std::string TFiscBancoUnicredRS::DefineCodigoCedente240() { return Boleto().Cedente.CodigoCedente; }

// Interest types outside the three listed, including any added to the enum later, are sent as "5".
std::string TFiscBancoUnicredRS::DefineCodigoMoraJuros(const TFiscTitulo& titulo) {
  switch (titulo.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: return "1";
    case TFiscCodigoJuros::cjTaxaMensal: return "2";
    case TFiscCodigoJuros::cjTaxaDiaria: return "4";
    default: return "5";
  }
}
// Collapses the discount kinds to yes or no: everything except cdSemDesconto is "1".
std::string TFiscBancoUnicredRS::DefineCodigoDesconto(const TFiscTitulo& titulo) {
  return titulo.CodigoDesconto == TFiscCodigoDesconto::cdSemDesconto ? "0" : "1";
}
// The result also steers ValorMulta240: "1" and "2" lead to an amount, while the fallback "3"
// makes it return "0".
std::string TFiscBancoUnicredRS::DefineCodigoMulta(const TFiscTitulo& titulo) {
  switch (titulo.CodigoMulta) {
    case TFiscCodigoMulta::cmValorFixo: return "1";
    case TFiscCodigoMulta::cmPercentual: return "2";
    default: return "3";
  }
}

// When the bank issues the slip, the title's own number is ignored and ten zeros with digit "0"
// are returned. Otherwise an empty number gets digit "0" without calling the calculation, so the
// digit is filled in all cases that skip it.
void TFiscBancoUnicredRS::DefineNossoNumeroEDigito(const TFiscTitulo& titulo, std::string& nossoNumero,
                                                   std::string& digito) {
  if (Boleto().Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite) {
    nossoNumero = std::string(static_cast<size_t>(TamanhoMaximoNossoNum), '0');
    digito = "0";
    return;
  }
  nossoNumero = titulo.NossoNumero;
  digito = titulo.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(titulo);
}

// Goes through the virtual DefineNossoNumeroEDigito, so a layout that overrides it changes the
// number in all the records at once. A ten-digit number gives eleven characters, the width segment
// P expects.
std::string TFiscBancoUnicredRS::NossoNumeroComDigito(const TFiscTitulo& titulo) {
  std::string nosso, digito;
  DefineNossoNumeroEDigito(titulo, nosso, digito);
  return nosso + digito;
}

int TFiscBancoUnicredRS::PosicaoNaLista(const TFiscTitulo& titulo) const {
  return static_cast<int>(LugarNaLista(Boleto().ListadeBoletos(), titulo, 0));
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoUnicredRS::CodOcorrenciaToTipo(int codigo) {
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}
std::string TFiscBancoUnicredRS::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type without a code in the current layout falls back to 2, hence "02".
  return Dois(kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}
std::string TFiscBancoUnicredRS::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // Goes by way of the code, so the fallback applies here too: a type without a code is described
  // as "02-Entrada Confirmada". The conversion relies on TipoOcorrenciaToCod returning digits; an
  // override giving anything else would make stoi throw.
  const char* texto = kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  return texto ? texto : "";
}
TFiscTipoOcorrencia TFiscBancoUnicredRS::CodOcorrenciaToTipoRemessa(int codigo) {
  // Reads the general FEBRABAN command table instead of kComandos, with registration as the answer
  // for an unknown code.
  return cnab::kComandosFebraban.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
std::string TFiscBancoUnicredRS::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  return cnab::Movimento(kComandos, tipo, Boleto().LayoutRemessa, "01");
}

// The bank's own wording comes first, then the FEBRABAN text for a listed code, then "Outros
// Motivos". In CNAB 240, a refused entry with reason 1 gives "01 - Código do Banco Inválido",
// although 1 is also in the code list; reason 4 takes the FEBRABAN text behind "04-"; and reason
// 99, which is not listed, gives "99 - Outros Motivos".
std::string TFiscBancoUnicredRS::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const TFiscLayoutRemessa layout = Boleto().LayoutRemessa;
  const std::string outros = Dois(motivo) + " - Outros Motivos";
  for (const TFiscGrupoMotivos& g : GruposMotivos()) {
    if (g.layout != layout || g.tipo != tipo) continue;
    for (const auto& p : g.proprios)
      if (p.codigo == motivo) return p.texto;
    for (int c : g.codigos) {
      if (c != motivo) continue;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      if (it == febraban.end()) return outros;
      const std::string texto = Dois(motivo) + "-" + it->second;
      return g.semAcentos ? dfe::texto::RetirarAcentos(texto) : texto;
    }
    return outros;
  }
  // Reached when no group covers the occurrence. CNAB 240 then has no text at all, while CNAB 400
  // still reports the number.
  return layout == TFiscLayoutRemessa::c240 ? std::string() : outros;
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoUnicredRS::MontaInstrucoesCNAB400(TFiscTitulo& t, int registros) {
  // The first line has no field in the record, so a title with fewer than two lines would yield an
  // empty message record. The empty string tells the caller to add nothing.
  if (t.Mensagem.size() < 2) return {};
  X x = Contexto(*this, Boleto(), t);
  // The count passed in must already include the detail: with a header and one detail in the
  // remittance it is 2, and this record becomes number 3.
  x.Sequencia = registros + 1;
  return kMensagem400.Montar(x);
}

void TFiscBancoUnicredRS::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  X x = Contexto(*this, Boleto(), t);
  x.Agencia = text::FitLeft(regras::SemZerosAEsquerda(c.Agencia), 5, '0');
  const std::string conta = regras::SemZerosAEsquerda(c.Conta);
  // The company identification holds the account in 7 digits: a longer one
  // would shift the record.
  if (conta.size() > 7) throw EFiscBoleto("Unicred: a Conta do beneficiário \"" + c.Conta + "\" tem mais de 7 dígitos");
  // Together with the length check above, this makes the account exactly 7 characters, which the
  // Empresa field counts on.
  x.Conta = text::PadLeft(conta, 7, '0');
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  // Upper-cased in the letters a to z: accents go only with the
  // remittance's own option.
  regras::AcrescentarMaiusculasAscii400(kDetalhe400, x, remessa);
  // Must follow the detail's append, because the message record takes its sequence from the size
  // of the remittance at this point.
  const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
  if (!mensagens.empty()) remessa.push_back(mensagens);
}

// The CNAB 400 return describes its reasons by their text, which this
// layout has no table for: only the reader's own wordings ("Sem Motivo",
// the acceptance of occurrence 19) stay, the rest is left empty. The
// number-keyed table serves CNAB 240 returns and direct lookups.
void TFiscBancoUnicredRS::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBancoClass::LerRetorno400(retorno);
  // Works on what the generic reader has just stored, so it has to run second. An entry is blanked
  // and not erased, which keeps the list's length and order.
  for (const auto& t : Boleto().ListadeBoletos())
    for (std::string& d : t->DescricaoMotivoRejeicaoComando)
      if (d != "Sem Motivo" && d != "A - Aceito" && d != "D - Desprezado") d.clear();
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoUnicredRS::ValorMulta240(const TFiscTitulo& t, const std::string& codigo, bool truncar) const {
  // In both cases PercentualMulta already holds the figure to send, a rate for "2" and a money
  // amount for "1" with MultaValorFixo, so scaling by 100 is enough: 2.00 becomes 200.
  if (codigo == "2" || (codigo == "1" && t.MultaValorFixo)) return Vezes100(t.PercentualMulta);
  if (codigo == "1") {
    // Here PercentualMulta is a rate and the amount has to be worked out. Dividing by 100 for the
    // percentage and multiplying by 100 for cents cancel out, so rate times value is already in
    // cents: 2% of 150.00 is 2 x 150 = 300 cents.
    const double centavos = t.PercentualMulta * (static_cast<double>(t.ValorDocumento) / kMoedaUnidade);
    // For 2% of 33.33 the product is 66.66: truncating gives 66 and rounding 67. The small
    // addition keeps a product that floating point leaves just under a whole cent from losing that
    // cent. With the default rounding mode nearbyint takes an exact half to the even cent, so
    // 300.5 becomes 300.
    return Num(static_cast<int64_t>(truncar ? std::trunc(centavos + 1e-9) : std::nearbyint(centavos)));
  }
  return "0";
}

std::string TFiscBancoUnicredRS::MontarSegmentos240(TFiscTitulo& t, const TFiscSegmentosUnicred& valores) {
  X x = Contexto(*this, Boleto(), t);
  x.Valores = &valores;
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  // Three numbers are set aside per title, so the start depends on its place in the list alone:
  // the first title begins at 1, the second at 4, the third at 7.
  const int base = 3 * PosicaoNaLista(t);
  std::vector<std::string> registros;
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR}) {
    // Leaving the loop is enough because R comes last; a segment placed after it would be dropped
    // along with it. The test is the same one GerarRegistroTransacao240 uses before filling the
    // fine values.
    if (r == &kSegmentoR && t.PercentualMulta <= 0) break;
    x.Sequencia = base + static_cast<int>(registros.size()) + 1;
    registros.push_back(r->Montar(x));
  }
  return regras::Linhas(registros);
}

// Works out the values in which this layout may differ and leaves the mounting to
// MontarSegmentos240. The struct is local, which suffices because the segments are mounted before
// that call returns.
std::string TFiscBancoUnicredRS::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscSegmentosUnicred v;
  v.Documento = t.NumeroDocumento;
  v.Caucionada = " ";
  v.CodigoMora = DefineCodigoMoraJuros(t);
  v.ValorMora = t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0";
  // Protest needs both a date and a positive number of days; with either missing the code is "3".
  const bool protesto = t.DataProtesto > 0 && t.DiasDeProtesto > 0;
  v.CodigoProtesto = protesto ? DefineTipoDiasProtesto(t) : "3";
  // Tests the code rather than the flag, so the days are also zeroed when DefineTipoDiasProtesto
  // itself answers "3".
  v.DiasProtesto = v.CodigoProtesto == "3" ? "00" : Num(t.DiasDeProtesto);
  if (t.PercentualMulta > 0) {
    v.CodigoMulta = DefineCodigoMulta(t);
    v.Multa = ValorMulta240(t, v.CodigoMulta, false);
  }
  return MontarSegmentos240(t, v);
}

}  // namespace quinvo::boleto
