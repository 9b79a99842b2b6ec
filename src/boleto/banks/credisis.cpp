// CrediSIS: numbering, barcode, code tables, CNAB 400 and CNAB 240.
#include "boleto/banks/credisis.h"

#include <algorithm>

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
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using L = TFiscLayoutRemessa;
using regras::ADireita;

// ---- code tables ----------------------------------------------------------

// A row of one layout, or of both.
constexpr cnab::TFiscOcorrenciaCNAB Em240(int c, T t) { return {c, t, nullptr, cnab::TFiscLayoutsCodigo::So240}; }
// A row that counts only while the slip is set to CNAB 400. The same number often means something
// else in the other layout: code 5 is a carteira transfer in CNAB 240 and a settlement without
// registration here.
constexpr cnab::TFiscOcorrenciaCNAB Em400(int c, T t) { return {c, t, nullptr, cnab::TFiscLayoutsCodigo::So400}; }
// Leaves the layout out of the row, so it serves both. Use it only when the code means the same in
// both layouts, since a layout's own rows stand before these and would hide a shared row with the
// same code.
constexpr cnab::TFiscOcorrenciaCNAB Ambos(int c, T t) { return {c, t}; }

// The occurrence of a return code: the layout's own rows first, then the
// rows both layouts share.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasTipos[] = {
    Em240(3, T::toRetornoRegistroRecusado), Em240(4, T::toRetornoTransferenciaCarteiraEntrada),
    Em240(5, T::toRetornoTransferenciaCarteiraBaixa), Em240(15, T::toRetornoBaixadoFrancoPagamento),
    Em240(17, T::toRetornoLiquidadoSemRegistro), Em240(20, T::toRetornoRecebimentoInstrucaoSustarProtesto),
    Em240(24, T::toRetornoRetiradoDeCartorio), Em240(25, T::toRetornoBaixaPorProtesto),
    Em240(26, T::toRetornoInstrucaoRejeitada), Em240(27, T::toRetornoAlteracaoUsoCedente),
    Em240(28, T::toRetornoDebitoTarifas), Em240(29, T::toRetornoOcorrenciasDoSacado),
    Em240(30, T::toRetornoAlteracaoDadosRejeitados), Em240(50, T::toRetornoChequePendenteCompensacao),
    Em400(3, T::toRetornoComandoRecusado), Em400(5, T::toRetornoLiquidadoSemRegistro),
    Em400(7, T::toRetornoLiquidadoPorConta), Em400(8, T::toRetornoLiquidadoSaldoRestante),
    Em400(10, T::toRetornoBaixaSolicitada), Em400(15, T::toRetornoLiquidadoEmCartorio),
    Em400(16, T::toRetornoConfirmacaoAlteracaoJurosMora), Em400(20, T::toRetornoDebitoEmConta),
    Em400(21, T::toRetornoNomeSacadoAlterado), Em400(22, T::toRetornoEnderecoSacadoAlterado),
    Em400(24, T::toRetornoProtestoSustado), Em400(25, T::toRetornoJurosDispensados),
    Em400(28, T::toRetornoManutencaoTituloVencido), Em400(31, T::toRetornoDescontoConcedido),
    Em400(32, T::toRetornoDescontoCancelado), Em400(33, T::toRetornoDescontoRetificado),
    Em400(34, T::toRetornoAlterarDataDesconto), Em400(35, T::toRetornoRecebimentoInstrucaoAlterarJuros),
    Em400(36, T::toRetornoRecebimentoInstrucaoDispensarJuros), Em400(37, T::toRetornoDispensarIndexador),
    Em400(38, T::toRetornoDispensarPrazoLimiteRecebimento), Em400(39, T::toRetornoAlterarPrazoLimiteRecebimento),
    Em400(46, T::toRetornoChequePendenteCompensacao), Em400(72, T::toRetornoTipoCobrancaAlterado),
    Em400(96, T::toRetornoDespesasProtesto), Em400(97, T::toRetornoProtestoSustado),
    Em400(98, T::toRetornoDebitoCustasAntecipadas), Ambos(2, T::toRetornoRegistroConfirmado),
    Ambos(6, T::toRetornoLiquidado), Ambos(9, T::toRetornoBaixaAutomatica), Ambos(11, T::toRetornoTituloEmSer),
    Ambos(12, T::toRetornoAbatimentoConcedido), Ambos(13, T::toRetornoAbatimentoCancelado),
    Ambos(14, T::toRetornoVencimentoAlterado), Ambos(19, T::toRetornoRecebimentoInstrucaoProtestar),
    Ambos(23, T::toRetornoEntradaEmCartorio), Ambos(44, T::toRetornoChequeDevolvido),
};
// Searched by code and layout in CodOcorrenciaToTipo. The codes 3, 5, 15, 20, 24, 25 and 28 each
// have one row per layout with different kinds, so a lookup without the layout would be ambiguous.
// Code 15, for instance, is a free-of-payment write-off in CNAB 240 and a settlement at the notary
// in CNAB 400.
constexpr cnab::TFiscTabelaOcorrencias kTipos{kLinhasTipos};
// The code of an occurrence, as the bank gives it (not the reverse of the
// table above: a layout keeps its own choices for shared kinds).
constexpr cnab::TFiscOcorrenciaCNAB kLinhasCodigos[] = {
    Em240(30, T::toRetornoAlteracaoDadosRejeitados), Em240(27, T::toRetornoAlteracaoUsoCedente),
    Em240(9, T::toRetornoBaixaAutomatica), Em240(15, T::toRetornoBaixadoFrancoPagamento),
    Em240(25, T::toRetornoBaixaPorProtesto), Em240(50, T::toRetornoChequePendenteCompensacao),
    Em240(28, T::toRetornoDebitoTarifas), Em240(26, T::toRetornoInstrucaoRejeitada),
    Em240(17, T::toRetornoLiquidadoSemRegistro), Em240(29, T::toRetornoOcorrenciasDoSacado),
    Em240(20, T::toRetornoRecebimentoInstrucaoSustarProtesto), Em240(24, T::toRetornoRetiradoDeCartorio),
    Em240(5, T::toRetornoTransferenciaCarteiraBaixa), Em240(4, T::toRetornoTransferenciaCarteiraEntrada),
    Em400(34, T::toRetornoAlterarDataDesconto), Em400(39, T::toRetornoAlterarPrazoLimiteRecebimento),
    Em400(10, T::toRetornoBaixaSolicitada), Em400(46, T::toRetornoChequePendenteCompensacao),
    Em400(16, T::toRetornoConfirmacaoAlteracaoJurosMora), Em400(98, T::toRetornoDebitoCustasAntecipadas),
    Em400(20, T::toRetornoDebitoEmConta), Em400(32, T::toRetornoDescontoCancelado),
    Em400(31, T::toRetornoDescontoConcedido), Em400(33, T::toRetornoDescontoRetificado),
    Em400(96, T::toRetornoDespesasProtesto), Em400(97, T::toRetornoDespesasSustacaoProtesto),
    Em400(37, T::toRetornoDispensarIndexador), Em400(38, T::toRetornoDispensarPrazoLimiteRecebimento),
    Em400(22, T::toRetornoEnderecoSacadoAlterado), Em400(25, T::toRetornoJurosDispensados),
    Em400(15, T::toRetornoLiquidadoEmCartorio), Em400(8, T::toRetornoLiquidadoPorConta),
    Em400(8, T::toRetornoLiquidadoSaldoRestante), Em400(5, T::toRetornoLiquidadoSemRegistro),
    Em400(28, T::toRetornoManutencaoTituloVencido), Em400(21, T::toRetornoNomeSacadoAlterado),
    Em400(24, T::toRetornoProtestoSustado), Em400(35, T::toRetornoRecebimentoInstrucaoAlterarJuros),
    Em400(36, T::toRetornoRecebimentoInstrucaoDispensarJuros), Em400(72, T::toRetornoTipoCobrancaAlterado),
    Ambos(13, T::toRetornoAbatimentoCancelado), Ambos(12, T::toRetornoAbatimentoConcedido),
    Ambos(44, T::toRetornoChequeDevolvido), Ambos(23, T::toRetornoEntradaEmCartorio), Ambos(6, T::toRetornoLiquidado),
    Ambos(19, T::toRetornoRecebimentoInstrucaoProtestar), Ambos(3, T::toRetornoRegistroRecusado),
    Ambos(11, T::toRetornoTituloEmSer), Ambos(14, T::toRetornoVencimentoAlterado),
};
// Searched by kind and layout in TipoOcorrenciaToCod. A kind without a row for the layout in use
// comes back there as 2, which is why toRetornoRegistroConfirmado can do without a row.
// TipoOcorrenciaToDescricao goes through the same codes, so changing a number here changes the
// text shown as well as the code.
constexpr cnab::TFiscTabelaOcorrencias kCodigos{kLinhasCodigos};

// The text of an occurrence code, per layout.
constexpr cnab::TFiscCodigoTexto kDescricoes240[] = {
    {2, "02 \xE2\x80\x93 Entrada confirmada"},
    {3, "03 \xE2\x80\x93 Entrada Rejeitada"},
    {4, "04 \xE2\x80\x93 Transferência de Carteira/Entrada"},
    {5, "05 \xE2\x80\x93 Transferência de Carteira/Baixa"},
    {6, "06 \xE2\x80\x93 Liquidação"},
    {9, "09 \xE2\x80\x93 Baixa"},
    {11, "11 \xE2\x80\x93 Títulos em Carteira (em ser)"},
    {12, "12 \xE2\x80\x93 Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 \xE2\x80\x93 Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 \xE2\x80\x93 Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15 \xE2\x80\x93 Franco de Pagamento"},
    {17, "17 \xE2\x80\x93 Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 \xE2\x80\x93 Confirmação Recebimento Instrução de Protesto"},
    {20, "20 \xE2\x80\x93 Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23 \xE2\x80\x93 Remessa a Cartório"},
    {24, "24 \xE2\x80\x93 Retirada de Cartório e Manutenção em Carteira"},
    {25, "25 \xE2\x80\x93 Protestado e Baixado"},
    {26, "26 \xE2\x80\x93 Instrução Rejeitada"},
    {27, "27 \xE2\x80\x93 Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 \xE2\x80\x93 Débito de Tarifas/Custas"},
    {29, "29 \xE2\x80\x93 Ocorrências do Sacado"},
    {30, "30 \xE2\x80\x93 Alteração de Dados Rejeitada"},
    {44, "44 \xE2\x80\x93 Título pago com cheque devolvido"},
    {50, "50 \xE2\x80\x93 Título pago com cheque pendente de compensação"},
};
// Searched with the code that kCodigos gives for a kind, not with the digits read from the return
// line. Each text already carries its code, so callers add no prefix.
constexpr cnab::TFiscCodigoTexto kDescricoes400[] = {
    {2, "02-Confirmação de Entrada de Título"}, {3, "03-Comando recusado"}, {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"}, {7, "07-Liquidação por Conta"}, {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"}, {10, "10-Baixa Solicitada"}, {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"}, {13, "13-Abatimento Cancelado"}, {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"}, {16, "16-Confirmação de alteração de juros de mora"},
    {19, "19-Confirmação de recebimento de instruções para protesto"}, {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"}, {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"}, {24, "24-Sustar Protesto"}, {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"}, {31, "31-Conceder desconto"}, {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"}, {34, "34-Alterar data para desconto"}, {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"}, {37, "37-Dispensar indexador"}, {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"}, {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"}, {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"}, {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

// The reasons, by the kinds of occurrence they belong to.
constexpr cnab::TFiscCodigoTexto kLiquidacao240[] = {
    {1, "Por saldo"}, {2, "Parcial"}, {3, "No proprio banco"}, {4, "Compensacao eletronica"},
    {5, "Compensacao convencional"}, {6, "Por meio eletronico"}, {7, "Apos feriado local"}, {8, "Em cartorio"},
    {9, "Comandada banco"}, {10, "Comandada cliente arquivo"}, {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"}, {13, "Decurso prazo - banco"}, {30, "Liquidação no Guichê de Caixa em cheque"}};
// The rejections the bank words itself; the rest read the FEBRABAN reason.
constexpr cnab::TFiscCodigoTexto kRecusa240Propria[] = {
    {1, "Codigo do banco invalido"}, {8, "Nosso numero invalido"}, {9, "Nosso numero duplicado"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "}, {60, "Movimento para titulo nao cadastrado"},
    {63, "Entrada para titulo ja cadastrado"}, {88, "Arquivo em duplicidade"}, {99, "Contrato inexistente"}};
// Consulted before the FEBRABAN reasons, so a code listed here hides the general text. The texts
// hold their own prefix, because CodMotivoRejeicaoToDescricao puts the code only in front of the
// FEBRABAN ones.
constexpr cnab::TFiscCodigoTexto kRecusa400Propria[] = {
    {1, "01-Identificação inválida"}, {23, "23-Faixa nosso número excedida"}, {46, "46-Convenio encerrado"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {63, "63-DV do nosso número inválido"}, {67, "66-Título/carne rejeitado"},
    {73, "73\xE2\x80\x93Numero do controle do participante inválido"}, {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"}};

// The groups of kinds are short lists written at the call, so a linear search is enough.
bool Um(T tipo, std::initializer_list<T> tipos) { return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end(); }
// The text of a reason when the kind is one of `tipos`, null otherwise.
const char* NoGrupo(std::initializer_list<T> tipos, std::span<const cnab::TFiscCodigoTexto> textos, T tipo, int motivo) {
  // Null has two causes: the kind is outside the group, or the group's table has no row for the
  // reason. Callers treat both alike and keep whatever text they already had, so a missing row
  // never blanks an earlier answer.
  return Um(tipo, tipos) ? Procurar(textos, motivo) : nullptr;
}
// The FEBRABAN text of a rejection reason, empty when it has none.
std::string Febraban(int motivo) {
  // Taken by reference and searched with find, so a reason that is absent is not added to the
  // shared table and the table is not copied on each call.
  const auto& febraban = MotivosRejeicaoCNAB240();
  const auto it = febraban.find(motivo);
  // The empty string is the signal for "no text"; both callers test it before they assign, and so
  // avoid a description made of a bare code.
  return it == febraban.end() ? std::string() : it->second;
}

// The remittance movements; any other command is an entry (01).
constexpr cnab::TFiscMovimentoCNAB kMovimentos400[] = {
    {T::toRemessaBaixar, "02"}, {T::toRemessaConcederAbatimento, "04"}, {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaCancelarDesconto, "32"}, {T::toRemessaAlterarVencimento, "06"}, {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"}, {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaDispensarJuros, "11"}, {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaAlterarNumeroControle, "08"}, {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaAlterarControleParticipante, "07"}, {T::toRemessaAlterarModalidade, "40"},
};
// Only these three commands differ from an entry in CNAB 240, and the numbers are not those of the
// other layout: a write-off is 50 here and 02 in kMovimentos400. A command missing from the list
// is sent as 01, so a new command has to be added here before it is used.
constexpr cnab::TFiscMovimentoCNAB kMovimentos240[] = {
    {T::toRemessaBaixar, "50"}, {T::toRemessaCancelarInstrucao, "51"}, {T::toRemessaAlterarDadosEmissaoBloqueto, "31"},
};
// Maps the title's species letters to the two digits at 148-149. A species without a row is not
// refused: GerarRegistroTransacao400 sends what the title holds, zero-filled to two places, so a
// title that already says "3" goes as "03".
constexpr cnab::TFiscSiglaTexto kEspecies400[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                  {"RC", "17"},  {"ME", "21"},  {"NF", "23"}};
// Used by GerarRegistroTransacao240, which writes the code found back into the title. The codes
// are not keys of this table, so a title already converted passes through a second time unchanged.
constexpr cnab::TFiscSiglaTexto kEspecies240[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                  {"RC", "17"},  {"NE", "21"},  {"NF", "23"}};

// ---- records ----------------------------------------------------------------

// What CrediSIS's records are written from: the values worked out once per
// title.
struct TFiscRemessaCredisis : C {
  // Filled by GerarRegistroTransacao400 before the detail is built. Instrucoes holds two
  // instruction codes of two places each for 157-160; Dias is two blanks unless the protest goes
  // as code 06, when it holds the number of days.
  std::string Nosso{}, Digito{}, Especie{}, Caracteristica{}, Instrucoes{}, Dias{};  // CNAB 400
  // Filled by GerarRegistroTransacao240. Campo is the 20-place nosso número, worked out once so
  // that segments P and Q carry the same text.
  std::string Campo{}, Emissao{}, Protesto{};                                         // CNAB 240
  // The count the two trailers print. GerarRegistroTrailler240 sets it twice, since the batch and
  // the file count different records.
  int64_t Registros = 0;                                                              // CNAB 240 trailers
};
using X = TFiscRemessaCredisis;
// The record fields receive the base context, so the CrediSIS values are reached by a downcast
// that nothing checks at run time. It holds only for a context made by Contexto: building one of
// these records from a plain C would be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Every remittance record here is built from a context made by this function. Headers and trailers
// pass no title, so their field lists must not read x.T() or x.S(); details and segments must be
// given one.
TFiscRemessaCredisis Contexto(TFiscBancoCredisis& banco, TFiscBoleto& b, const TFiscTitulo* t = nullptr) {
  TFiscRemessaCredisis x{{banco, b, b.Cedente, t}};
  // The same number appears as Numero in the constructor, as the literal 097 in the records and in
  // the prefixes of the nosso número and the barcode, so these places have to agree.
  x.Banco = 97;
  return x;
}

// Goes out as stored, with no cut of its own: the fields that use it are four places wide in the
// CNAB 400 details and five in CNAB 240. The CNAB 400 headers use Agencia4 instead.
std::string Agencia(const C& x) { return x.Cedente.Agencia; }
std::string Agencia4(const C& x) { return Ultimos(x.Cedente.Agencia, 4); }
std::string Conta8(const C& x) { return Ultimos(x.Cedente.Conta, 8); }
// Trimmed because the field may be typed with blanks, and ConvenioLongo measures the trimmed text
// too; both must see the same convênio for the chosen layout and the printed number to match.
std::string Convenio(const C& x) { return text::Trim(x.Cedente.Convenio); }
// Anything that is not an individual goes as 02. Inscricao240 defaults the other way, so a person
// type that is neither individual nor company would be 02 here and 1 there.
std::string Inscricao400(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"; }
std::string Inscricao240(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "1"; }
// One position, so only the first character of a longer digit is used; an empty digit becomes 0.
// The CNAB 400 records take the digit through fonte::ContaDigito instead.
std::string DigitoConta240(const C& x) {
  const std::string& d = x.Cedente.ContaDigito;
  return d.empty() ? "0" : d.substr(0, 1);
}
// Strips dots and dashes, since the field is numeric: "12.345" goes as 12345. The digit is not
// part of it and has its own position right after the account.
std::string ContaDigitos(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string Valor15(const std::string& centavos, bool ha) { return ha ? text::FitLeft(centavos, 13, '0') + "00" : "0"; }

// Header for a convênio of up to six places, written at 41-46. Each entry gives a position counted
// from 1, a width, the kind of fill and a literal or a source, and the entries run without a gap:
// 41 plus 6 is 47, where the name starts, and the last one, 395 plus 6, closes at 400. Widening a
// field means moving all those after it.
const Registro kHeaderCurto(400, {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"},
    {27, 4, P::Numerico, "Agencia", Agencia4}, {31, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {32, 8, P::Numerico, "Conta", Conta8}, {40, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {41, 6, P::Numerico, "Convenio", Convenio}, {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "097"}, {80, 15, P::Texto, "097CENTRALCRED"}, {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {108, 287, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
});
// Header for a convênio of seven places. The old place at 41-46 is sent as zeros and the number
// goes at 130-136, cut out of the blank stretch that starts at 108. In the return header the long
// convênio is read from 150-156, so the two layouts do not share this position.
const Registro kHeaderLongo(400, {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"},
    {27, 4, P::Numerico, "Agencia", Agencia4}, {31, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {32, 8, P::Numerico, "Conta", Conta8}, {40, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {41, 6, P::Numerico, "000000"}, {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "097"}, {80, 15, P::Texto, "097CENTRALCRED"}, {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {108, 22, P::Texto, ""},
    {130, 7, P::Numerico, "Convenio", Convenio}, {137, 258, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
});

// Unlike the company's type, the payer's keeps a third answer: a person that is neither individual
// nor company goes as 00.
std::string TipoSacado400(const C& x) {
  const TFiscPessoa p = x.S().Pessoa;
  return p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "00";
}
// The parts are trimmed but their commas are fixed, so an empty complement leaves a trailing one:
// "Rua A", "10" and nothing give "Rua A, 10, ". The field holds 40 places. Segment Q of CNAB 240
// joins the same parts with blanks.
std::string Endereco400(const C& x) {
  const TFiscSacado& s = x.S();
  return text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + ", " + text::Trim(s.Complemento);
}
// Three answers: 000000 when there is no discount, whatever the date says; the date when it falls
// after 1 January 2000; and 777777 for a discount without such a date. The comparison is strict,
// so 1 January 2000 itself also gives 777777.
std::string DataDesconto400(const C& x) {
  const TFiscTitulo& t = x.T();
  if (t.ValorDesconto <= 0) return "000000";
  return t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "777777";
}
// A detail line: its first 101 positions (which differ by variant), then
// the rest, alike in both.
std::vector<cnab::TFiscCampoEscrito> Detalhe400(std::initializer_list<cnab::TFiscCampoEscrito> inicio) {
  // The list passed in must fill 1 to 101 exactly, because the common part starts at 102. The
  // short variant ends with 13 zeros from 89 and the long one with 7 from 95, and both stop at
  // 101.
  std::vector<cnab::TFiscCampoEscrito> c(inicio);
  c.insert(c.end(), {
      {102, 5, P::TextoLivre, "Caracteristica", [](const C& x) { return Dados(x).Caracteristica; }},
      {107, 2, P::TextoLivre, "Carteira", [](const C& x) { return x.T().Carteira; }},
      {109, 2, P::Numerico, "Movimento", fonte::Movimento},
      {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
      {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
      {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
      {140, 3, P::Numerico, "001"}, {143, 4, P::Numerico, "0000"}, {147, 1, P::Texto, ""},
      {148, 2, P::TextoLivre, "Especie", [](const C& x) { return Dados(x).Especie; }},
      {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
      {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
      {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return Dados(x).Instrucoes; }},
      {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
      {174, 6, P::Numerico, "DataDesconto", DataDesconto400},
      {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
      {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
      {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
      {219, 2, P::Numerico, "TipoSacado", TipoSacado400},
      {221, 14, P::Documento, "CNPJCPFSacado", fonte::CNPJCPFSacado},
      {235, 37, P::TextoLivre, "NomeSacado", fonte::NomeSacado}, {272, 3, P::Texto, ""},
      {275, 40, P::TextoLivre, "Endereco", Endereco400},
      {315, 12, P::TextoLivre, "Bairro", [](const C& x) { return text::Trim(x.S().Bairro); }},
      {327, 8, P::TextoLivre, "CEP", [](const C& x) { return ADireita(fonte::CEP(x), 8); }},
      {335, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }},
      {350, 2, P::TextoLivre, "UF", fonte::UF},
      {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem[0]; }},
      {392, 2, P::TextoLivre, "DiasProtesto", [](const C& x) { return Dados(x).Dias; }}, {394, 1, P::Texto, ""},
      {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
  });
  return c;
}
// Detail for the short convênio, record type 1. The nosso número has 11 places at 63-73, which is
// the length MontarNossoNumeroRemessa gives for these convênios, and its check digit stands alone
// at 74.
const Registro kDetalheCurto(400, Detalhe400({
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, "TipoInscricao", Inscricao400},
    {4, 14, P::Documento, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 4, P::Numerico, "Agencia", Agencia}, {22, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {23, 8, P::Numerico, "Conta", Conta8}, {31, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {32, 6, P::TextoLivre, "Convenio", [](const C& x) { return ADireita(Convenio(x), 6); }},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 11, P::TextoLivre, "NossoNumero", [](const C& x) { return ADireita(Dados(x).Nosso, 11); }},
    {74, 1, P::TextoLivre, "Digito", [](const C& x) { return Dados(x).Digito; }}, {75, 4, P::Numerico, "0000"},
    {79, 7, P::Texto, ""}, {86, 3, P::Numerico, "Modalidade", [](const C& x) { return text::Trim(x.Cedente.Modalidade); }},
    {89, 13, P::Numerico, "0"},
}));
// Detail for the seven-place convênio, record type 7. The extra place moves your number from 38 to
// 39, and the nosso número grows to 17 places at 64-80 (7 of convênio and 10 of number) with no
// position for a check digit. The filler shrinks to 7 zeros so that the common part still starts
// at 102.
const Registro kDetalheLongo(400, Detalhe400({
    {1, 1, P::Numerico, "7"}, {2, 2, P::Numerico, "TipoInscricao", Inscricao400},
    {4, 14, P::Documento, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 4, P::Numerico, "Agencia", Agencia}, {22, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {23, 8, P::Numerico, "Conta", Conta8}, {31, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {32, 7, P::TextoLivre, "Convenio", [](const C& x) { return ADireita(Convenio(x), 7); }},
    {39, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {64, 17, P::Numerico, "NossoNumero", [](const C& x) { return text::FitLeft(Dados(x).Nosso, 17, '0'); }},
    {81, 4, P::Numerico, "0000"}, {85, 7, P::Texto, ""},
    {92, 3, P::Numerico, "Modalidade", [](const C& x) { return text::Trim(x.Cedente.Modalidade); }},
    {95, 7, P::Numerico, "0"},
}));
// One test for all the fine's fields, in the CNAB 400 fine line and in segment R, so that code,
// date and amount cannot disagree about whether there is a fine.
bool Multa(const C& x) { return x.T().PercentualMulta > 0; }
// Written after every detail, even for a title without a fine: it then says code 9, date 000000
// and amount zero. With a fine of 2 percent it says code 2 and 200 in the 12 places from 11, as
// the percentage goes with two decimals.
const Registro kMulta400(400, {
    {1, 1, P::Numerico, "5"}, {2, 2, P::Numerico, "99"},
    {4, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(Multa(x) ? "2" : "9"); }},
    {5, 6, P::Numerico, "DataMulta", [](const C& x) { return Multa(x) ? D6(x.T().DataMoraJuros) : std::string("000000"); }},
    {11, 12, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {23, 372, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Only the sequence number varies, so it is built from a context without a title.
const Registro kTrailer400(400, {
    {1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// File header, batch 0000 and record type 0. The company's document has 14 places here against 15
// in the batch header, so the fields from the convênio to the name sit one position earlier than
// there: the agency is at 53 here and at 54 in the batch. LerRetorno240 reads the return's header
// at these same positions for the document, agency, account, name, date and file number.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao240}, {19, 14, P::Documento, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::Numerico, "Convenio", fonte::Convenio}, {53, 5, P::Numerico, "Agencia", Agencia}, {58, 1, P::Texto, ""},
    {59, 12, P::Numerico, "Conta", ContaDigitos}, {71, 1, P::Texto, "ContaDigito", DigitoConta240},
    {72, 1, P::Texto, ""}, {73, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "097CENTRALCREDI"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8}, {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {164, 3, P::Numerico, "101"},
    {167, 56, P::Texto, ""}, {223, 3, P::Texto, "CSP"}, {226, 15, P::Texto, ""},
});
// Batch header, batch 0001 and record type 1. The number 0001 is fixed and repeated in the batch
// trailer, because GerarRegistroHeader240 opens a single batch per file. The remittance number
// comes before the date here, the reverse of the file header.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, "060"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao240}, {19, 15, P::Documento, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::Numerico, "Convenio", fonte::Convenio}, {54, 5, P::Numerico, "Agencia", Agencia}, {59, 1, P::Texto, ""},
    {60, 12, P::Numerico, "Conta", ContaDigitos}, {72, 1, P::Texto, "ContaDigito", DigitoConta240},
    {73, 1, P::Texto, ""}, {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 41, P::Texto, ""},
});
// Decides the code, the date and the amount of the interest in segment P together: with no
// interest the code is 3 and the date is zeros.
bool Juros(const TFiscTitulo& t) { return t.ValorMoraJuros > 0; }
// Same role for the discount: with no amount, a date left in the title is ignored and the code
// goes as 0.
bool Desconto(const TFiscTitulo& t) { return t.ValorDesconto > 0; }
// Read from the context rather than rebuilt in each segment, since MontarCampoNossoNumero
// recalculates the check digit through the bank's shared Modulo every time it is called.
std::string CampoNossoNumero(const C& x) { return Dados(x).Campo; }
// First of a title's three segments. The list starts at 18, as the opening positions are alike in
// P, Q and R and come from cnab::Segmento240. The species at 107 is read from the title itself, so
// GerarRegistroTransacao240 has to convert it before this record is built.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", Agencia}, {23, 1, P::Texto, ""}, {24, 12, P::Numerico, "Conta", fonte::Conta},
    {36, 1, P::Texto, "ContaDigito", DigitoConta240}, {37, 1, P::Texto, ""},
    {38, 20, P::Texto, "NossoNumero", CampoNossoNumero},
    {58, 1, P::Numerico, "1"}, {59, 1, P::Numerico, "1"}, {60, 1, P::Texto, ""},
    {61, 2, P::Numerico, "Emissao", [](const C& x) { return Dados(x).Emissao; }},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "AgenciaCobradora", Agencia}, {106, 1, P::Texto, ""},
    {107, 2, P::TextoLivre, "Especie", [](const C& x) { return x.T().EspecieDoc; }},
    {109, 1, P::Texto, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return std::string(Juros(x.T()) ? "1" : "3"); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       // Both tests are needed: interest without a date keeps code 1 and sends zeros, instead of
       // formatting an unset date.
       return Juros(x.T()) && x.T().DataMoraJuros > 0 ? D8(x.T().DataMoraJuros) : std::string("00000000"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Valor15(Vezes100(x.T().ValorMoraJuros), Juros(x.T())); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       // Reads as a chain: no discount gives 0, a discount with a date gives 1, and a discount
       // without a date gives 3.
       return std::string(!Desconto(x.T()) ? "0" : x.T().DataDesconto > 0 ? "1" : "3"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // Follows the code at 142: a date is sent only in the case that gives 1, and the cases 0
       // and 3 send zeros.
       return Desconto(x.T()) && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return Valor15(Centavos(x.T().ValorDesconto), Desconto(x.T())); }},
    {166, 30, P::Texto, ""},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return Dados(x).Protesto; }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       // Days from the due date to the protest date, so due on the 10th and protest on the 15th
       // gives 5. A protest date that is unset, equal to the due date or earlier gives 00 rather
       // than a zero or negative count. The two-place field limits what can be told.
       const TFiscTitulo& t = x.T();
       return t.DataProtesto > t.Vencimento ? Num(regras::Dias(t.Vencimento, t.DataProtesto)) : std::string("00"); }},
    {224, 4, P::Texto, ""}, {228, 2, P::Numerico, "09"}, {230, 11, P::Texto, ""},
}));
// Second segment, with the payer. It repeats the nosso número of segment P at 213-232, both taken
// from the same context value.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Documento, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // Joined with single blanks and not trimmed, so an empty number or complement leaves its
       // blank in the text.
       return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 5, P::Numerico, "CEP", [](const C& x) { return cnab::Primeiros(fonte::CEP(x), 5); }},
    {134, 3, P::Numerico, "SufixoCEP", [](const C& x) {
       // The postal code is split over two fields: 01310100 goes as 01310 at 129 and 100 at 134.
       // Without the length test, substr would throw for a code of fewer than five characters; a
       // short code sends an empty suffix instead.
       const std::string cep = fonte::CEP(x);
       return cep.size() > 5 ? cep.substr(5, 3) : std::string(); }},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 56, P::Texto, ""}, {210, 3, P::Numerico, "097"},
    {213, 20, P::Texto, "NossoNumero", CampoNossoNumero}, {233, 8, P::Texto, ""},
}));
// Also used by the date field next to it, so the code printed and the test for the date come from
// the same conversion.
std::string CodigoDesconto2(const C& x) { return x.Layout.TipoDescontoToString(x.T().TipoDesconto2); }
// Third segment, written for every title, even one with neither a second discount nor a fine. The
// count in the trailers relies on that, as it takes three records per title.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "CodigoDesconto2", CodigoDesconto2},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) {
       // Depends on the code and not on the amount: code 0 sends zeros even if the title still
       // holds a date.
       return CodigoDesconto2(x) != "0" ? D8(x.T().DataDesconto2) : std::string("00000000"); }},
    {27, 15, P::Texto, "ValorDesconto2", [](const C& x) {
       // The field is of the text kind so that it can stay blank when there is no second discount;
       // that is why the amount is zero-filled to its 15 places here and not by the field. An
       // amount of 10.00 goes as 000000000001000.
       return x.T().ValorDesconto2 > 0 ? text::FitLeft(Centavos(x.T().ValorDesconto2), 15, '0') : std::string(); }},
    {42, 1, P::Numerico, "0"}, {43, 23, P::Texto, ""},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(Multa(x) ? "2" : "1"); }},
    {67, 8, P::Texto, "DataMulta", [](const C& x) { return Multa(x) ? D8(x.T().DataMulta) : std::string(); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Valor15(Vezes100(x.T().PercentualMulta), Multa(x)); }},
    {90, 10, P::Texto, ""}, {100, 40, P::TextoLivre, "Instrucao1", [](const C& x) { return x.T().Instrucao1; }},
    {140, 40, P::TextoLivre, "Instrucao2", [](const C& x) { return x.T().Instrucao2; }}, {180, 61, P::Texto, ""},
}));
// Serves both trailers. The value is whatever GerarRegistroTrailler240 put in the context just
// before each one was built.
std::string Registros(const C& x) { return Num(Dados(x).Registros); }
// Closes batch 0001, so its number must equal the one in kHeaderLote. The count at 18-23 covers
// the records of the batch, its header and this trailer included.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", Registros}, {24, 6, P::Numerico, "000000"}, {30, 17, P::Numerico, "0"},
    {47, 194, P::Texto, ""},
});
// Closes the file with batch 9999. The 000001 at 18 matches the single batch opened by the header,
// and the count at 24-29 adds the file's own header and trailer to those of the batch.
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, "Registros", Registros}, {30, 211, P::Texto, ""},
});

// The place comes from the slip's own list, not from the lines written so far, because CNAB 240
// numbers the segments by title.
int Posicao(TFiscBoleto& b, const TFiscTitulo& t) { return static_cast<int>(LugarNaLista(b.ListadeBoletos(), t, 0)); }

// ---- return records --------------------------------------------------------


// A reason of a CNAB 400 detail, for the occurrences 2 to 10, kept as read.
// The short variant takes it strictly as an integer (one that is no number,
// blanks included, stops the reading with the conversion error); the long
// one describes it as reason 0.
void Motivo400(Y& x, size_t posicao, bool estrito) {
  // Runs after the record's field table, since the description depends on the kind that the
  // table's entry for 109-110 has put in the title.
  TFiscTitulo& t = x.T();
  // Taken again from the line because the range below is about the bank's code, while the title
  // now holds only the kind it was mapped to. An unreadable code counts as 0 and so falls outside
  // the range.
  const int ocorrencia = static_cast<int>(cnab::InteiroOuZero(Campo(x.Linha, 109, 2)));
  // Outside 2 to 10 nothing is added, neither reason nor description. An occurrence 15 (settled at
  // the notary) therefore ends with both lists as they were, even when the positions are filled.
  if (ocorrencia < 2 || ocorrencia > 10) return;
  const std::string motivo(Campo(x.Linha, posicao, 2));
  // Stored before the number is parsed. In the strict variant a reason that is no number throws on
  // the next step, when the title already has the raw text but no description for it.
  t.MotivoRejeicaoComando.push_back(motivo);
  const int codigo = static_cast<int>(estrito ? convert::ParseInteger(motivo) : regras::InteiroOu(motivo, 0));
  // Pushed after the raw text, once for each, so the two lists keep the same length and index.
  t.DescricaoMotivoRejeicaoComando.push_back(x.Layout.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
}
// Read first for a short detail. The occurrence belongs here and not in kDatasValores, because
// Motivo400 runs between the two and needs the kind.
constexpr cnab::TFiscCampoLido kLidoCurto[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view v) { para::OcorrenciaLiquidacao400(x, v, false); }},
};
// Same fields for the seven-place convênio. Your number starts one position later, at 39, just as
// kDetalheLongo writes it; the document number and the occurrence keep their places.
constexpr cnab::TFiscCampoLido kLidoLongo[] = {
    {39, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view v) { para::OcorrenciaLiquidacao400(x, v, true); }},
};
// After the reason: dates and amounts, the carteira, the nosso número (its
// place differs by variant), the costs and the credit date.
constexpr cnab::TFiscCampoLido kDatasValores[] = {
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, para::Vencimento6},
    {153, 13, para::ValorDocumento},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {267, 13, para::MoraJuros},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {107, 2, para::Carteira},
};
// The same 11 places as in the remittance's short detail, so the number read still includes the
// convênio that MontarNossoNumeroRemessa put in front of it.
constexpr cnab::TFiscCampoLido kNossoCurto[] = {{63, 11, para::NossoNumero}};
// Only the last 10 of the 17 places the remittance uses at 64-80. The first seven are the
// convênio, so 1234567 followed by 0000000042 is read back as 0000000042.
constexpr cnab::TFiscCampoLido kNossoLongo[] = {{71, 10, para::NossoNumero}};
// Alike in both variants and kept apart from kDatasValores so that the nosso número, whose place
// differs, can be read between the two.
constexpr cnab::TFiscCampoLido kCustas[] = {
    {182, 7, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {176, 6, [](Y& x, std::string_view v) {
       // Six zeros or blanks mean no credit yet, and the title's date is then left alone rather
       // than set to a meaningless one.
       if (cnab::InteiroOuZero(v) != 0) x.T().DataCredito = cnab::Data6(v, 1); }},
};
// Completes a short detail after kLidoCurto. The reason stands at 81-82 and is read strictly,
// ahead of the amounts, so a line whose reason is not a number stops before any amount is stored.
void DetalheCurto(Y& x) {
  Motivo400(x, 81, true);
  cnab::LerRegistro(kDatasValores, x);
  cnab::LerRegistro(kNossoCurto, x);
  cnab::LerRegistro(kCustas, x);
}
// Completes a long detail after kLidoLongo. The reason stands at 87-88 and an unreadable one
// counts as 0, so here the dates, amounts and costs are still read.
void DetalheLongo(Y& x) {
  Motivo400(x, 87, false);
  cnab::LerRegistro(kDatasValores, x);
  cnab::LerRegistro(kNossoLongo, x);
  cnab::LerRegistro(kCustas, x);
}
// Each row ties the first character of a line to its field table and to the function that finishes
// the title. A short return knows only type 1.
constexpr cnab::TFiscRegistroLido kRetornoCurto[] = {{"1", true, kLidoCurto, DetalheCurto}};
// A long return may bring its details as type 1 or as type 7, and both are read with the same
// positions.
constexpr cnab::TFiscRegistroLido kRetornoLongo[] = {{"1", true, kLidoLongo, DetalheLongo},
                                                     {"7", true, kLidoLongo, DetalheLongo}};

// A CNAB 240 date, none when zeros (or not a date).
TFiscData Data240(std::string_view v) { return v == "00000000" ? 0 : cnab::Data8(v, 1); }
// One reader for any date member, chosen at compile time, so the field tables can stay constexpr
// without a function for each date.
template <TFiscData TFiscTitulo::*M>
void DataSeHouver(Y& x, std::string_view v) {
  // Zero means no date, and the member keeps the value it had. Segment U can therefore leave out a
  // date without erasing it.
  if (const TFiscData d = Data240(v)) x.T().*M = d;
}
// Segment T opens the title and identifies it. The kind at 16-17 has to be among these fields,
// because SegmentoT describes the reasons by it once the table has been read.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {58, 1, para::Carteira},
    {74, 8, [](Y& x, std::string_view v) {
       // Goes through the setter, and only for a real date, so a line with zeros does not change
       // the due date.
       if (const TFiscData d = Data240(v)) x.T().SetVencimento(d); }},
    {82, 15, para::ValorDocumento},
    {52, 6, para::NossoNumero},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {16, 2, [](Y& x, std::string_view v) {
       // An occurrence that is not a number is looked up as code 0 instead of stopping the
       // reading. The meaning depends on the slip's LayoutRemessa, so the slip must be set to CNAB
       // 240 while such a file is read.
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
};
// Runs once the fields of segment T are in the title, as it uses both the kind and the two numbers
// they fill.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  // Five reasons of two places each, at 214, 216, 218, 220 and 222, the last one ending at 223.
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string motivo(Campo(x.Linha, p, 2));
    // A blank pair is skipped and does not end the loop, so a reason after a gap is still found.
    // "00" is not blank and is kept as a reason.
    if (text::Trim(motivo).empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    // One description per reason, even if it is empty, so both lists can be read by the same
    // index.
    t.DescricaoMotivoRejeicaoComando.push_back(x.Layout.CodMotivoRejeicaoToDescricao(
        t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
  // A title sent without a document number is then known by its nosso número. It has to wait for
  // the field table, which may set either of them.
  if (text::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero;
}
// Adds the two dates to the amounts that segment U shares with other layouts, joined at compile
// time. Both dates are kept only when the line has them.
constexpr auto kSegmentoULido = cnab::Concat(para::kValoresSegmentoURecebido, {
    {138, 8, DataSeHouver<&TFiscTitulo::DataOcorrencia>},
    {146, 8, DataSeHouver<&TFiscTitulo::DataCredito>},
});
// Segment T starts a title and U adds amounts and dates to the same one, so U has to follow its T
// in the file. T alone needs a finishing function.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, SegmentoT},
    {"U", false, kSegmentoULido},
};

}  // namespace

// Gives out the CNAB 400 field lists by a letter. The letters are keys and not always the record's
// first character: both headers start with 0, so the long one is asked for as H.
std::span<const TFiscCampoCNAB> CredisisRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeaderCurto}, {'H', kHeaderLongo}, {'1', kDetalheCurto},
                                   {'7', kDetalheLongo}, {'5', kMulta400}, {'9', kTrailer400}});
}
// Same for CNAB 240: A and L stand for the file and batch headers, 5 and 9 for the batch and file
// trailers, and P, Q and R for the segments.
std::span<const TFiscCampoCNAB> CredisisRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'5', kTraillerLote}, {'9', kTraillerArquivo}});
}

// Sets what the base class needs to know about the bank. The values are not all fixed afterwards:
// reading a CNAB 400 return changes TamanhoMaximoNossoNum to 11 or 20 while it runs and to 10 at
// the end, so code that runs later cannot count on the 6 given here.
TFiscBancoCredisis::TFiscBancoCredisis(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 3;
  Nome = "CrediSIS";
  Numero = 97;
  TamanhoMaximoNossoNum = 6;
  TamanhoConta = 12;
  TamanhoAgencia = 4;
  TamanhoCarteira = 2;
  CodigosMoraAceitos = "123";
}

// The switch between the two CNAB 400 variants: 123456 uses the short records and 1234567 the long
// ones. Header, details and return reading ask the same question, so the convênio must not change
// length between the header and the details of a file. It counts characters, not digits.
bool TFiscBancoCredisis::ConvenioLongo() const { return text::Trim(Boleto().Cedente.Convenio).size() >= 7; }

std::string TFiscBancoCredisis::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // Modulo belongs to the bank and keeps its state between calls, so the settings are reset before
  // the number is given, and the remainder is read only after Calcular.
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  // Remainders 2 to 10 give 9 down to 1, as 11 minus 4 is 7. The first two would give 11 and 10,
  // which do not fit one position, and are replaced by 1 and 0.
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoCredisis::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Going through an integer drops punctuation and leading zeros, so a number padded to ten places
  // by a return, such as 0000000042, counts as two digits and passes the length test below.
  const std::string nosso = std::to_string(regras::Inteiro(text::OnlyDigits(titulo.NossoNumero)));
  // Six positions: a longer number (the width grows after a return is read)
  // would be cut to another title's number.
  if (nosso.size() > 6)
    throw EFiscBoleto("CrediSIS: o Nosso Número \"" + titulo.NossoNumero + "\" excede as 6 posições do campo");
  // Always 20 places: 3 of bank, 1 check digit, 4 of agency, 6 of convênio and 6 of number. With
  // agency 1234, convênio 123456 and number 42 it is 097, the digit, 1234, 123456 and 000042. The
  // digit is calculated on the title's number as stored, not on the shortened one.
  return "097" + CalcularDigitoVerificador(titulo) + text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') +
         text::FitLeft(text::OnlyDigits(c.Convenio), 6, '0') + text::PadLeft(nosso, 6, '0');
}

std::string TFiscBancoCredisis::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // The free field of a barcode has 25 places: five zeros and the 20 of the nosso número. 0979 is
  // the bank number followed by 9, the currency digit for the real. A number too long for its six
  // places throws here as well, so no barcode is made for it.
  return MontarCodigoBarrasDoCampoLivre("0979", titulo, "00000" + MontarCampoNossoNumero(titulo));
}

std::string TFiscBancoCredisis::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  // The account passes through an integer to lose its leading zeros, so 00012345 with digit 6 is
  // shown as 12345-6. An account that is not a number is shown as 0.
  return c.Agencia + "-" + c.AgenciaDigito + "/" + std::to_string(regras::InteiroOu(c.Conta, 0)) + "-" + c.ContaDigito;
}

std::string TFiscBancoCredisis::MontarCampoCarteira(const TFiscTitulo& titulo) {
  // The modality follows the carteira when the company has one.
  const std::string& m = Boleto().Cedente.Modalidade;
  // Carteira 18 with modality 019 is shown as 18/019, and as plain 18 without one.
  return m.empty() ? titulo.Carteira : titulo.Carteira + "/" + m;
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoCredisis::CodOcorrenciaToTipo(int codigo) {
  // The answer depends on the slip's LayoutRemessa at the moment of the call, for returns as well
  // as for remittances, as one code can name two kinds.
  return kTipos.Tipo(codigo, Boleto().LayoutRemessa);
}

std::string TFiscBancoCredisis::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A kind without a code in the current layout is given as 02, the code of a confirmed entry, so
  // callers get two digits in every case and are not told that the kind was missing.
  return Dois(kCodigos.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}

std::string TFiscBancoCredisis::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // The kind is turned into its code first and the text is found by that code, so the text follows
  // kCodigos and its default of 02.
  const int codigo = static_cast<int>(regras::InteiroOu(TipoOcorrenciaToCod(tipo), 0));
  const char* texto = Boleto().LayoutRemessa == L::c240 ? Procurar(kDescricoes240, codigo) : Procurar(kDescricoes400, codigo);
  // The search gives null for a code without text, and a std::string cannot be built from a null
  // pointer.
  return texto ? texto : "";
}

std::string TFiscBancoCredisis::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // Each step below overwrites the text only if it finds one, so where two tables know the same
  // kind and reason, the later one wins. The order of the steps is part of the result.
  const bool c240 = Boleto().LayoutRemessa == L::c240;
  std::string texto;
  if (c240) {
    // These texts have no code in front, unlike those of CNAB 400. For an automatic write-off they
    // are provisional: the write-off reasons shared by both layouts are tried further down and
    // replace them where they have the reason.
    if (const char* t = NoGrupo({T::toRetornoBaixaAutomatica, T::toRetornoLiquidado, T::toRetornoLiquidadoSemRegistro},
                                kLiquidacao240, tipo, motivo))
      texto = t;
    if (const char* t = NoGrupo({T::toRetornoDebitoTarifas}, cnab::MotivosTarifas(), tipo, motivo)) texto = t;
    // The bank's own wording is tried first and the FEBRABAN text only if it has none. Reason 8 is
    // answered here; a reason such as 2 falls to the next branch.
    if (const char* t = NoGrupo({T::toRetornoRegistroRecusado}, kRecusa240Propria, tipo, motivo)) {
      texto = t;
    } else if (tipo == T::toRetornoRegistroRecusado && motivo >= 1 && motivo <= 67) {
      // Accents are removed to match the bank's own CNAB 240 rejections, which are written without
      // them. A reason FEBRABAN lacks leaves the text empty.
      if (const std::string f = Febraban(motivo); !f.empty()) texto = dfe::texto::RetirarAcentos(f);
    }
  } else {
    // In CNAB 400 a refusal is the kind toRetornoComandoRecusado, because code 3 maps to it there;
    // in CNAB 240 the same code gives toRetornoRegistroRecusado. Testing the other kind in either
    // branch would find nothing.
    if (const char* t = NoGrupo({T::toRetornoComandoRecusado}, kRecusa400Propria, tipo, motivo)) {
      // Used as it stands, code included. Only the FEBRABAN branch builds a prefix: reason 24
      // becomes "24-" and its text, while 78 and 79 are in neither range and stay empty.
      texto = t;
    } else if (tipo == T::toRetornoComandoRecusado && ((motivo >= 1 && motivo <= 77) || (motivo >= 80 && motivo <= 84))) {
      // The bank words 73 to 77 with an en dash after the code.
      if (const std::string f = Febraban(motivo); !f.empty())
        texto = Dois(motivo) + (motivo >= 73 && motivo <= 77 ? "\xE2\x80\x93" : "-") + f;
    }
    // The settlement reasons of CNAB 400 come from a shared table and cover five kinds, more than
    // the three that CNAB 240 groups above.
    if (const char* t = NoGrupo({T::toRetornoLiquidado, T::toRetornoLiquidadoEmCartorio, T::toRetornoLiquidadoPorConta,
                                 T::toRetornoLiquidadoSaldoRestante, T::toRetornoLiquidadoSemRegistro},
                                cnab::MotivosLiquidacaoBrasil(), tipo, motivo))
      texto = t;
    if (const char* t = NoGrupo({T::toRetornoTipoCobrancaAlterado, T::toRetornoTituloPagoEmCheque},
                                cnab::MotivosTipoCobrancaBrasil(), tipo, motivo))
      texto = t;
  }
  // Both layouts: the write-off and confirmation reasons.
  const std::initializer_list<T> baixas = {T::toRetornoBaixaAutomatica, T::toRetornoBaixaSolicitada,
                                           T::toRetornoDebitoEmConta};
  // Placed after both branches because it applies to either layout, and so it has the last word on
  // an automatic write-off.
  if (const char* t = NoGrupo(baixas, cnab::MotivosBaixaBrasil(), tipo, motivo)) texto = t;
  // Reason 15 is worded by layout and has to come after the shared table, or the general text
  // would replace it.
  if (motivo == 15 && Um(tipo, baixas)) texto = c240 ? "15-Título Excluído" : "15-Protestado";
  // Confirmed entries have no earlier step, so this table alone describes them. A reason no table
  // knows is returned as an empty string.
  if (const char* t = NoGrupo({T::toRetornoRegistroConfirmado}, cnab::MotivosConfirmacaoBrasil(), tipo, motivo)) texto = t;
  return texto;
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoCredisis::MontarNossoNumeroRemessa(const TFiscTitulo& t) {
  // The convênio is measured here as stored, without trimming, and its length alone picks the
  // composition below. The result is 11 places for up to six characters and 17 for seven, which
  // are the widths of the two detail records.
  const std::string& c = Boleto().Cedente.Convenio;
  const std::string& n = t.NossoNumero;
  // The number takes the places the convênio leaves: zero-filled to them,
  // refused when it does not fit (cut, it would be another title's number).
  auto numero = [&](size_t largura) {
    // Leading zeros and punctuation do not count towards the width: 0000042 is the two digits 42
    // and fits any of them.
    const std::string d = std::to_string(regras::Inteiro(text::OnlyDigits(n)));
    if (d.size() > largura)
      throw EFiscBoleto("CrediSIS: o Nosso Número \"" + n + "\" excede as " + std::to_string(largura) +
                        " posições do convênio " + c);
    // Only padding is left to do, as a longer number has already thrown.
    return text::PadLeft(d, largura, '0');
  };
  // Exception for carteiras 16 and 18: a six-place convênio whose number may have 17 places sends
  // the number alone, with no convênio in front. It must be tested before the lengths below, or
  // the case of six would take it.
  if ((t.Carteira == "16" || t.Carteira == "18") && c.size() == 6 && CalcularTamMaximoNossoNumero(t.Carteira, n, c) == 17)
    return text::FitLeft(n, 17, '0');
  // 4 places of convênio and 7 of number: 123 and 42 give 0123 and 0000042.
  if (c.size() <= 4) return text::FitLeft(c, 4, '0') + numero(7);
  // 6 places of convênio and 5 of number: 123456 and 42 give 123456 and 00042. A number above
  // 99999 is refused.
  if (c.size() <= 6) return text::FitLeft(c, 6, '0') + numero(5);
  // 7 places of convênio and 10 of number, the 17 of kDetalheLongo: 1234567 and 42 give 1234567
  // and 0000000042.
  if (c.size() == 7) return text::FitLeft(c, 7, '0') + numero(10);
  // A convênio of more than seven characters is not put in front, and the number goes as the title
  // has it, with no length check here.
  return n;
}

// Has to be the first line of the file: its own sequence is the literal 000001, and the details
// number themselves by the lines already in `remessa`.
void TFiscBancoCredisis::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscRemessaCredisis x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(regras::MaiusculasAscii400((ConvenioLongo() ? kHeaderLongo : kHeaderCurto).Montar(x)));
}

// Works out the title's values in the context, builds the detail and its fine line, and appends
// both. The title is not read-only: without a protest its first instruction is changed.
void TFiscBancoCredisis::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscRemessaCredisis x = Contexto(*this, Boleto(), &t);
  const TFiscCedente& c = x.Cedente;
  const int64_t carteira = regras::Inteiro(t.Carteira);
  // Carteiras 11, 31 and 51, and 12, 15 and 17 unless the company issues the slip, go without a
  // number: zeros and a blank digit. In these cases the title's own number is not composed, so one
  // that is too long is not refused either.
  if (carteira == 11 || carteira == 31 || carteira == 51 ||
      ((carteira == 12 || carteira == 15 || carteira == 17) && c.ResponEmissao != TFiscResponEmissao::tbCliEmite)) {
    // Longer than either field on purpose of width: 20 zeros cover the 11 places of the short
    // detail and the 17 of the long one.
    x.Nosso = std::string(20, '0');
    x.Digito = " ";
  } else {
    x.Nosso = MontarNossoNumeroRemessa(t);
    x.Digito = CalcularDigitoVerificador(t);
  }
  x.Movimento = cnab::Movimento(kMovimentos400, t.OcorrenciaOriginal.Tipo, "01");
  const char* especie = Procurar(kEspecies400, t.EspecieDoc);
  // Two places whichever way it was found, so a species the table lacks is sent as the title has
  // it, padded with zeros on the left.
  x.Especie = text::FitLeft(especie ? especie : t.EspecieDoc, 2, '0');
  // Five blanks unless the carteira is 11 or 17 and the title's kind is linked, discounted or
  // vendor. Each code has exactly the five places of 102-106.
  x.Caracteristica = "     ";
  if (carteira == 11 || carteira == 17) {
    if (c.CaracTitulo == TFiscCaracTitulo::tcVinculada) x.Caracteristica = "02VIN";
    if (c.CaracTitulo == TFiscCaracTitulo::tcDescontada) x.Caracteristica = "04DSC";
    if (c.CaracTitulo == TFiscCaracTitulo::tcVendor) x.Caracteristica = "08VDR";
  }
  x.Dias = "  ";
  // A protest date on or before the due date counts as no protest and takes the other branch.
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    const int64_t d = regras::Dias(t.Vencimento, t.DataProtesto);
    // Three, four and five days have codes of their own. Any other count is 06, and only then are
    // the days themselves sent at 392-393: ten days give 06 and 10.
    const std::string codigo = d == 3 ? "03" : d == 4 ? "04" : d == 5 ? "05" : "06";
    // Compared trimmed, so a protest code already typed with blanks is recognised and not taken
    // for a different instruction.
    const std::string i1 = text::Trim(t.Instrucao1);
    // A first instruction of its own (not the protest one) goes as it is.
    x.Instrucoes = i1.empty() || i1 == codigo ? codigo + regras::Pad2(t.Instrucao2)
                                              : regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
    if (codigo == "06") x.Dias = text::FitLeft(Num(d), 2, '0');
  } else {
    // Stored in the title and not just in the record: after this call the title's Instrucao1 is
    // 07, whatever it was before.
    t.Instrucao1 = "07";
    x.Instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  }
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // The detail and its fine line upper-cased together (ASCII letters).
  const std::string detalhe = regras::MaiusculasAscii400((ConvenioLongo() ? kDetalheLongo : kDetalheCurto).Montar(x));
  // The fine line is a record of its own and needs the next number; it is built from the same
  // context, so the detail must already be built by now.
  ++x.Sequencia;
  // Both lines are built before either is appended, so an exception while building leaves no
  // detail without its fine line in the file.
  const std::string multa = regras::MaiusculasAscii400(kMulta400.Montar(x));
  remessa.push_back(detalhe);
  remessa.push_back(multa);
}

// Called after the last title. Each one has added two lines after the header, so with three titles
// the trailer is the eighth line.
void TFiscBancoCredisis::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  TFiscRemessaCredisis x = Contexto(*this, Boleto());
  regras::AcrescentarMaiusculasAscii400(kTrailer400, x, remessa);
}

// The variant is chosen by the convênio the company holds now, before the file's header is read.
// Even when the company is to be taken from the return, the convênio it starts with must have the
// right length.
void TFiscBancoCredisis::LerRetorno400(const std::vector<std::string>& retorno) {
  if (ConvenioLongo())
    LerRetorno400Convenio7(retorno);
  else
    LerRetorno400Convenio6(retorno);
}

// Reads with the short positions whatever the length of the company's convênio.
void TFiscBancoCredisis::LerRetorno400Convenio6(const std::vector<std::string>& retorno) {
  LerRetorno400Convenio(retorno, false);
}

// Reads with the long positions whatever the length of the company's convênio.
void TFiscBancoCredisis::LerRetorno400Convenio7(const std::vector<std::string>& retorno) {
  LerRetorno400Convenio(retorno, true);
}

// Common reading for both variants: checks the header, takes the company from it if asked, empties
// the title list and reads the details. The variant decides the width of the nosso número, the
// place of the convênio and the record table.
void TFiscBancoCredisis::LerRetorno400Convenio(const std::vector<std::string>& retorno, bool longo) {
  TFiscBoleto& b = Boleto();
  // The width the reader needs while it runs (kept when it stops on an
  // error); 10 once the file is read.
  const int largura = longo ? 20 : 11;
  TamanhoMaximoNossoNum = largura;
  // Must succeed before anything else is taken from the file. It is given 77 because the bank
  // number stands at 77-79 in this layout; CNAB 240 has it at 1.
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agenciaDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  // The short header has it at 41-46, as in the remittance. The long one has it at 150-156, not at
  // the 130-136 the remittance header uses.
  const std::string convenio(longo ? Campo(header, 150, 7) : Campo(header, 41, 6));
  // The file's number and date are stored before the company is checked, so they stay in the slip
  // even if that check stops the reading. A number that cannot be read becomes 0.
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 101, 7), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  // Compares with the company as it was, so it has to run before the fields below are replaced.
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  // The file's convênio goes to both CodigoCedente and Convenio. The second also drives
  // ConvenioLongo, so it decides the layout of the next CNAB 400 remittance.
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = convenio;
    c.Convenio = convenio;
  }
  // Cleared only after the header has been accepted, so a file of another bank leaves the titles
  // already loaded in place.
  b.LimparTitulos();
  TamanhoMaximoNossoNum = largura;
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  // The reading starts at index 1, past the header, and the two tables differ in positions and in
  // the record types they accept.
  if (longo)
    cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetornoLongo, x);
  else
    cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetornoCurto, x);
  // Reached only when all the details were read; an exception skips it and leaves 11 or 20.
  TamanhoMaximoNossoNum = 10;
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoCredisis::GerarRegistroHeader240(int numeroRemessa) {
  // Both headers are returned as one text with a line break between them. GerarRegistroTrailler240
  // counts on that: the two records are a single element of the remittance.
  TFiscRemessaCredisis x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Returns the title's three segments as one text, a single element of the remittance. The title is
// changed on the way: its EspecieDoc becomes the numeric code.
std::string TFiscBancoCredisis::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  TFiscRemessaCredisis x = Contexto(*this, b, &t);
  const TFiscCedente& c = b.Cedente;
  x.Movimento = cnab::Movimento(kMovimentos240, t.OcorrenciaOriginal.Tipo, "01");
  // Written into the title because segment P reads it from there. A species without a row stays as
  // it is.
  if (const char* especie = Procurar(kEspecies240, t.EspecieDoc)) t.EspecieDoc = especie;
  // 22 is the default and stands when the company issues the slip; each of the three bank cases
  // replaces it.
  x.Emissao = "22";
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite) x.Emissao = "11";
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoReemite) x.Emissao = "41";
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite) x.Emissao = "52";
  // Only working days give the second code. Any other kind of day counts as calendar days.
  auto porDias = [](TFiscTipoDiasIntrucao d, const char* corridos, const char* uteis) {
    return d == TFiscTipoDiasIntrucao::diUteis ? uteis : corridos;
  };
  // An explicit choice in the title decides alone and its dates are not looked at, except that a
  // plain negativation still needs the kind of day to pick 4 or 5.
  switch (t.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: x.Protesto = "1"; break;
    case TFiscCodigoNegativacao::cnProtestarUteis: x.Protesto = "2"; break;
    case TFiscCodigoNegativacao::cnNaoProtestar: x.Protesto = "3"; break;
    case TFiscCodigoNegativacao::cnNegativar: x.Protesto = porDias(t.TipoDiasNegativacao, "4", "5"); break;
    case TFiscCodigoNegativacao::cnNaoNegativar: x.Protesto = "6"; break;
    default:
      // Without a choice the dates decide, negativation first: a title with both dates in calendar
      // days goes as 4, not 1. With neither date it goes as 3, no protest.
      x.Protesto = t.DataNegativacao > 0 ? porDias(t.TipoDiasNegativacao, "4", "5")
                   : t.DataProtesto > 0  ? porDias(t.TipoDiasProtesto, "1", "2")
                                         : "3";
  }
  // Calculated before any segment is built, so a number too long for the field throws with nothing
  // produced for the title.
  x.Campo = MontarCampoNossoNumero(t);
  const int k = Posicao(b, t);
  std::vector<std::string> registros;
  int numero = 0;
  // The order P, Q, R is also the numbering order, and the count of three is assumed by the
  // sequence below and by both totals in GerarRegistroTrailler240. Adding a segment means changing
  // all of them.
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR}) {
    // Each place in the list takes three numbers: k of 0 gives 1, 2 and 3, and k of 1 gives 4, 5
    // and 6.
    x.Sequencia = 3 * k + ++numero;
    registros.push_back(r->Montar(x));
  }
  return regras::Linhas(registros);
}

// Needs `remessa` to hold one element for the two headers and one per title, with nothing else in
// it, because both totals are worked out from its size.
std::string TFiscBancoCredisis::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  TFiscRemessaCredisis x = Contexto(*this, Boleto());
  const auto e = static_cast<int64_t>(remessa.size());
  // With two titles there are 3 elements, and 3 times 3 less 1 is 8: six segments, the batch
  // header and the batch trailer.
  x.Registros = 3 * e - 1;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  // Two more than the batch, for the file's header and trailer: 10 with two titles. It must be set
  // after the batch trailer is built, as both read the same field.
  x.Registros = 3 * e + 1;
  return texto + kTraillerArquivo.Montar(x);
}

// Checks the header, takes the company from it if asked, empties the title list and reads segments
// T and U. The order keeps the present titles when the header is refused.
void TFiscBancoCredisis::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 1, Numero, b.NomeArqRetorno, Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  // Both sides of the comparison below go through the same Doc, so a stored document and the one
  // in the file are compared in one form.
  const std::string cnpj = Doc(Campo(header, 19, 14));
  TFiscCedente& c = b.Cedente;
  // Only checked when the company is to be kept. When it is taken from the return, a different
  // document is expected and replaces the stored one.
  if (!b.LeCedenteRetorno && cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
  // The positions are those of kHeaderArquivo, not of the batch header, where the same fields
  // stand one place further on.
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(1, [&] { c.SetCNPJCPF(cnpj); });
    c.Convenio = regras::SemZerosETrim(Campo(header, 33, 9));
    c.SetAgencia(text::Trim(Campo(header, 53, 5)));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    c.SetConta(text::Trim(Campo(header, 59, 12)));
    c.ContaDigito = text::Trim(Campo(header, 71, 1));
  }
  // Outside the condition, so the company's type follows the file even when the rest of the
  // company is kept. Only 1 means an individual; a blank or any other digit means a company.
  c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  // The list is replaced, not extended: titles present before the reading are gone, and from here
  // on it holds only what the segments bring.
  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  cnab::LerSegmentos240(retorno, kRetorno240, x);
}

}  // namespace quinvo::boleto
