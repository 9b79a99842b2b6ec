// Bradesco layout for Cresol accounts: numbering, barcode, code tables and
// CNAB 400.
#include "boleto/banks/cresol_scrs.h"

#include "boleto/banks/bradesco.h"
#include "boleto/banks/cresol_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// The occurrences of returns are Bradesco's, less its code 66 and with the
// guarantor of code 43 named as this layout names it.
const std::vector<cnab::TFiscOcorrenciaCNAB> kLinhasOcorrencias = [] {
  // The list is computed once, when the program initialises its globals, and is constant
  // afterwards.
  std::vector<cnab::TFiscOcorrenciaCNAB> linhas;
  // The row is taken by value, so the rewording of code 43 below changes this copy and leaves
  // Bradesco's own table as it was.
  for (cnab::TFiscOcorrenciaCNAB o : BradescoOcorrencias()) {
    if (o.Codigo == 66) continue;
    if (o.Codigo == 43) o.Descricao = "43-Confirmação da Alteração dos Dados do Sacador/Avalista";
    linhas.push_back(o);
  }
  return linhas;
}();
// Must stay below kLinhasOcorrencias: globals of one source file are initialised in the order they
// are defined, and this table is built from that list.
const cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// The remittance instructions written (any other command is an entry, 01)
// and those read back (any other code is an entry).
constexpr auto kInstrucoes = cnab::Concat(cnab::kMovimentosFebraban400, {
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "11"},
    {T::toRemessaAlterarValorTitulo, "20"},
    {T::toRemessaTransferenciaCarteira, "23"},
    {T::toRemessaDevTransferenciaCarteira, "24"},
    {T::toRemessaOutrasOcorrencias, "31"},
});
// Code 1 has no row because CodOcorrenciaToTipoRemessa already falls back to toRemessaRegistrar. A
// code added to kInstrucoes needs its row here too, or it will be read back as an entry.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasInstrucoesLidas[] = {
    {2, T::toRemessaBaixar},
    {3, T::toRemessaProtestoFinsFalimentares},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, T::toRemessaCancelarInstrucaoProtesto},
    {22, T::toRemessaTransfCessaoCreditoIDProd10},
    {23, T::toRemessaTransferenciaCarteira},
    {24, T::toRemessaDevTransferenciaCarteira},
    {31, T::toRemessaOutrasOcorrencias},
    {68, T::toRemessaAcertarRateioCredito},
    {69, T::toRemessaCancelarRateioCredito},
};
constexpr cnab::TFiscTabelaOcorrencias kInstrucoesLidas{kLinhasInstrucoesLidas};

// Reasons: per group of types, the letter codes (compared exactly) and the
// numbers the bank words, the numbers read with the FEBRABAN text, and the
// default of a reason the group does not list.
struct TFiscTextoCresol {
  // Rows are tried in order and the first match wins. A row with letters is matched by them alone,
  // and its numero (0 in the tables) is then ignored, so "A1" with 0 never catches reason 00.
  const char* chave;  // letters; null for a numbered row
  int numero;
  const char* texto;
};
struct TFiscGrupoCresol {
  // A type should stand in one group only: the search stops at the first group that lists it, even
  // when that group has no row for the reason.
  std::vector<T> tipos;
  std::vector<TFiscTextoCresol> textos;
  // Consulted only after the group's own rows, so a number worded there, such as 73, keeps the
  // bank's text.
  bool febraban = false;             // 0-99 not listed read the FEBRABAN reason
  // Takes precedence over febraban, since CodMotivoRejeicaoToDescricao tests it first.
  bool semNumero = false;            // a reason that is not a letter row reads the "not identified" text
};
// The table is built on the first call and lives until the program ends, so the reference may be
// kept. New rows belong in the group of their type, because the same number means different things
// per group: 15 is "Titulo excluido" for one type and "Tarifa Sobre Rateio de Crédito" for
// another.
const std::vector<TFiscGrupoCresol>& Grupos() {
  static const std::vector<TFiscGrupoCresol> kGrupos = {
      {{T::toRetornoAbatimentoCancelado}, {{nullptr, 0, "00-Ocorrência aceita, abatimento cancelado"}}},
      {{T::toRetornoAbatimentoConcedido}, {{nullptr, 0, "00-Ocorrência aceita, abatimento concedido"}}},
      {{T::toRetornoLiquidadoEmCartorio}, {{nullptr, 0, "00-Ocorrência aceita, liquidação em cartório"}}},
      {{T::toRetornoRecebimentoInstrucaoSustarProtesto}, {{nullptr, 0, "00-Ocorrência aceita, sustação de protesto"}}},
      {{T::toRetornoVencimentoAlterado}, {{nullptr, 0, "00-Ocorrência aceita, vencimento alterado"}}},
      {{T::toRetornoAlteracaoDadosRejeitados, T::toRetornoAlteracaoOutrosDadosRejeitada, T::toRetornoComandoRecusado,
        T::toRetornoInstrucaoRejeitada, T::toRetornoRegistroConfirmado, T::toRetornoRegistroRecusado},
       {{"A1", 0, "A1-Rejeição da alteração do número controle do participante"},
        {"A2", 0, "A2-Rejeição da alteração dos dados do sacado"},
        {"A3", 0, "A3-Rejeição da alteração dos dados do sacador/avalista"},
        {"A4", 0, "A4-Sacado DDA"},
        {"A5", 0, "A5-Registro Rejeitado – Título já Liquidado"},
        {"A6", 0, "A6-Código do Convenente Inválido ou Encerrado"},
        {"A7", 0, "A7-Título já se encontra na situação Pretendida"},
        {"A8", 0, "A8-Valor do Abatimento inválido para cancelamento"},
        {"A9", 0, "A9-Não autoriza pagamento parcial"},
        {"B1", 0, "B1-Autoriza recebimento parcial"},
        {nullptr, 0, "00-Ocorrência aceita, entrada confirmada"},
        {nullptr, 1, "01-Código do Banco Inválido"},
        {nullptr, 73, "73-Débito Não Agendado - Código de Moeda Diferente de Reao (R$)"},
        {nullptr, 77, "77-Transferência para Desconto Não Permitida para a Cateira do Título"},
        {nullptr, 99, "99-Rejeição da alteração do número do título dado pelo cedente"}},
       true},
      {{T::toRetornoBaixadoInstAgencia},
       {{nullptr, 0, "00-Baixado conforme instrucoes na agencia"}, {nullptr, 14, "14-Titulo protestado"},
        {nullptr, 15, "15-Titulo excluido"}, {nullptr, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
        {nullptr, 20, "20-Titulo baixado e transferido para desconto"}}},
      {{T::toRetornoBaixadoViaArquivo, T::toRetornoLiquidado, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
       {{nullptr, 0, "00-Ocorrência aceita, liquidação normal"}, {nullptr, 1, "01-Por Saldo"},
        {nullptr, 2, "02-Por Conta"}, {nullptr, 3, "03-Liquidação no Guichê de Caixa em Dinheiro"},
        {nullptr, 4, "04-Compensação Eletrônica"}, {nullptr, 5, "05-Compensação Convencional"},
        {nullptr, 6, "06-Por Meio Eletrônico"}, {nullptr, 7, "07-Após Feriado Local"}, {nullptr, 8, "08-Em Cartório"},
        {nullptr, 9, "09-Comandada Banco"}, {nullptr, 10, "10-Comandada Cliente Arquivo"},
        {nullptr, 11, "11-Comandada Cliente On-line"}, {nullptr, 12, "12-Decurso Prazo - Cliente"},
        {nullptr, 13, "13-Decurso Prazo - Banco"}, {nullptr, 14, "14-Protestado"}, {nullptr, 15, "15-Título Excluído"},
        {nullptr, 30, "30-Liquidação no Guichê de Caixa em Cheque"},
        {nullptr, 31, "31-Liquidação em banco correspondente"},
        {nullptr, 32, "32-Liquidação Terminal de Auto-Atendimento"},
        {nullptr, 33, "33-Liquidação na Internet (Home banking)"}, {nullptr, 34, "34-Liqudado Office Banking"},
        {nullptr, 35, "35-Liquidado Correspondente em Dinheiro"},
        {nullptr, 36, "36-Liquidado Correspondente em Cheque"},
        {nullptr, 37, "37-Liquidado por meio de Central de Atendimento (Telefone)"}}},
      // The texts of the Bradesco layout for Sicoob accounts under this type.
      {{T::toRetornoBaixaRejeitada},
       {{nullptr, 0, "00-Ocorrência aceita, baixa rejeitada"}, {nullptr, 4, "04-Código de Movimento Não Permitido para Carteira"},
        {nullptr, 7, "07-Agencia\\Conta\\Digito invalidos"}, {nullptr, 8, "08-Nosso Número Inválido"},
        {nullptr, 10, "10-Carteira Inválida"}, {nullptr, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
        {nullptr, 40, "40-Título com Ordem de Protesto Emitida"},
        {nullptr, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
        {nullptr, 60, "60-Movimento para Título Não Cadastrado"},
        {nullptr, 77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
        {nullptr, 85, "85-Título com Pagamento Vinculado"}}},
      {{T::toRetornoDebitoTarifas},
       {{nullptr, 1, "01-Tarifa de Extrato de Posição"}, {nullptr, 2, "02-Tarifa de Manutenção de Título Vencido"},
        {nullptr, 3, "03-Tarifa de Sustação"}, {nullptr, 4, "04-Tarifa de Protesto"},
        {nullptr, 5, "05-Tarifa de Outras Instruções"}, {nullptr, 6, "06-Tarifa de Outras Ocorrências"},
        {nullptr, 7, "07-Tarifa de Envio de Duplicata ao Sacado"}, {nullptr, 8, "08-Custas de Protesto"},
        {nullptr, 9, "09-Custas de Sustação de Protesto"}, {nullptr, 10, "10-Custas de Cartório Distribuidor"},
        {nullptr, 11, "11-Custas de Edital"}, {nullptr, 12, "12-Tarifa Sobre Devolução de Título Vencido"},
        {nullptr, 13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
        {nullptr, 14, "14-Tarifa Sobre Reapresentação Automática"}, {nullptr, 15, "15-Tarifa Sobre Rateio de Crédito"},
        {nullptr, 16, "16-Tarifa Sobre Informações Via Fax"}, {nullptr, 17, "17-Tarifa Sobre Prorrogação de Vencimento"},
        {nullptr, 18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
        {nullptr, 19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
        {nullptr, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"}}},
      {{T::toRetornoDesagendamentoDebitoAutomatico},
       {{nullptr, 81, "81-Tentativas esgotadas, baixado"}, {nullptr, 82, "82-Tentativas esgotadas, pendente"},
        {nullptr, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
        {nullptr, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"}}},
      {{T::toRetornoEntradaEmCartorio},
       {{"G2", 0, "G2-Título aceito: sem a assinatura do sacado"}, {"G3", 0, "G3-Título aceito: rasurado ou rasgado"},
        {"G4", 0, "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
        {"G6", 0, "G6-Título aceito: sem endosso ou cedente irregular"},
        {"G7", 0, "G7-Título aceito: valor por extenso diferente do valor numérico"}}},
      {{T::toRetornoEntradaRejeitaCEPIrregular}, {{nullptr, 48, "48-CEP irregular"}}},
      {{T::toRetornoOcorrenciasDoSacado},
       {{"M2", 0, "M2-Não reconhecimento da dívida pelo sacado"},
        {nullptr, 78, "78-Sacado alega que faturamento e indevido"},
        {nullptr, 116, "116-Sacado aceita/reconhece o faturamento"}}},
      {{T::toRetornoRecebimentoInstrucaoProtestar}, {{"A", 0, "A-Aceito"}, {"D", 0, "D-Desprezado"}}},
      {{T::toRetornoEntradaNegativacaoRejeitada, T::toRetornoExclusaoNegativacaoRejeitada},
       {{"S1", 0, "S1 \xE2\x80\x93 Rejeitado pela empresa de negativação parceira."}},
       false,
       true},
      {{T::toRetornoExcusaoNegativacaoOutrosMotivos},
       {{"N1", 0, "N1-Decurso de Prazo"}, {"N2", 0, "N2-Determinação Judicial"},
        {"N3", 0, "N3-Solicitação de Empresa Conveniada"}, {"N4", 0, "N4-Devolução de Comunicado pelos Correios"},
        {"N5", 0, "N5-Diversos"}}},
      {{T::toRetornoOcorrenciaInfOutrosMotivos},
       {{"N4", 0, "N4-Devolução de Comunicado pelos Correios"}, {"N5", 0, "N5-Diversos"}}},
  };
  return kGrupos;
}

// ---- records ----------------------------------------------------------------

// What the records are written from: the nosso número and digit worked out
// once per title.
using TFiscRemessaCresol = cnab::TFiscRemessaTituloBradesco;

// These codes are this layout's own and fill the two positions at 148 of the detail.
constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"CH", "01"}, {"DM", "02"}, {"DS", "04"},  {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"},
    {"ND", "19"}, {"WR", "26"}, {"DE", "27"},  {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};
// The kind is trimmed before the comparison, but case counts: " DM " gives "02", while "dm" is not
// found and goes out as it is.
std::string Especie(const C& x) {
  const std::string especieDoc = text::Trim(x.T().EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especieDoc == sigla) return codigo;
  return x.T().EspecieDoc;  // outside the list: as held
}
using cnab::fonte::titulo::Agencia;
using cnab::fonte::titulo::Carteira;
using cnab::fonte::titulo::Conta;
using cnab::fonte::titulo::Digito;
using cnab::fonte::titulo::Nosso;
// The fine as a percentage: a fixed fine is turned into its share of the
// document's value.
double PercentualMulta(const TFiscTitulo& t) {
  // PercentualMulta holds two things: a percentage, or an amount of money when MultaValorFixo is
  // set.
  if (!t.MultaValorFixo) return t.PercentualMulta;
  // ValorDocumento is an integer scaled by kMoedaUnidade, so it is brought back to currency units
  // before dividing. A fixed fine of 10 on a document of 200 gives 10 / 200 * 100 = 5 per cent. A
  // document without a positive value gives 0, which avoids a division by zero.
  return t.ValorDocumento > 0 ? t.PercentualMulta / (static_cast<double>(t.ValorDocumento) / kMoedaUnidade) * 100 : 0;
}

// Each row is a 1-based start, a length, a kind and a constant or a source. The rows follow on
// without a gap from 1 to 400, so changing one length means moving the rows after it: 27 with 20
// positions ends at 46 and the next starts at 47. The header is the first line, hence its fixed
// sequence 000001.
const Registro kHeaderBanco400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 20, P::Numerico, "Convenio", fonte::Convenio},
    {47, 30, P::BrancosEsquerda, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "Banco", [](const C& x) { return std::to_string(x.Layout.Numero); }},
    {80, 15, P::TextoLivre, "NomeBanco", [](const C& x) { return x.Layout.Nome; }},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 10, P::TextoLivre, ""},
    {111, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {118, 277, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
// The rows cover 1 to 400 without a gap. The number, digit, wallet, branch, account and movement
// come from the context that GerarRegistroTransacao400 fills, so they must be set there before the
// record is built.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 19, P::TextoLivre, ""}, {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, "Carteira", Carteira},
    {25, 5, P::Numerico, "Agencia", Agencia},
    {30, 7, P::Numerico, "Conta", Conta},
    {37, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 3, P::TextoLivre, ""},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "2" : "0"); }},
    {67, 4, P::Numerico, "Multa", [](const C& x) { return Vezes100(PercentualMulta(x.T())); }},
    {71, 11, P::Numerico, "NossoNumero", Nosso},
    {82, 1, P::TextoLivre, "Digito", Digito},
    {83, 10, P::TextoLivre, ""},
    {93, 1, P::Numerico, "Emissao", [](const C& x) {
       // "2" when the company sends the slip itself; any other value of CarteiraEnvio gives "1".
       return std::string(x.T().CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1"); }},
    {94, 12, P::TextoLivre, ""}, {106, 1, P::Numerico, "2"}, {107, 2, P::TextoLivre, ""},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 8, P::TextoLivre, ""},
    {148, 2, P::TextoLivre, "Especie", Especie},
    {150, 1, P::TextoLivre, ""},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::TextoLivre, ""},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // A date before 2000 counts as no discount date and is written as six zeros, so an unset
       // date does not reach the bank as a real one.
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) {
       // A payer that is neither a person nor a company is written as "99".
       return std::string(x.S().Pessoa == TFiscPessoa::pFisica ? "01" : x.S().Pessoa == TFiscPessoa::pJuridica ? "02" : "99"); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
       const TFiscSacado& s = x.S();
       // The five parts share one field of 40 positions. The separating spaces are added even when
       // a part is empty, so a missing Numero leaves two spaces in a row.
       return s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF; }},
    {315, 12, P::TextoLivre, ""},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
    {335, 60, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// The message record: lines two to five, then the title's bank
// identification as its detail writes it.
const Registro kMensagem400(400, cnab::MensagensComoDigitadas400({
    {322, 6, P::Numerico, "0"}, {328, 13, P::Numerico, "0"}, {341, 6, P::Numerico, "0"}, {347, 13, P::Numerico, "0"},
    {360, 7, P::TextoLivre, ""},
    {367, 3, P::Numerico, "Carteira", Carteira},
    {370, 5, P::Numerico, "Agencia", Agencia},
    {375, 7, P::Numerico, "Conta", Conta},
    {382, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {383, 11, P::Numerico, "NossoNumero", Nosso},
    {394, 1, P::TextoLivre, "Digito", Digito},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));

// ---- return records ---------------------------------------------------------

TFiscBancoCresolSCRS& Banco(Y& x) { return static_cast<TFiscBancoCresolSCRS&>(x.Layout); }
// A code that is not a number reads as 0, which none of the special cases in Detalhe matches.
int Ocorrencia(const Y& x) { return static_cast<int>(regras::InteiroOu(Campo(x.Linha, 109, 2), 0)); }

// These fields come first because Detalhe words the reasons by the type stored here: the same
// reason has another text under another type.
constexpr cnab::TFiscCampoLido kAbertura[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view) { x.T().OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(Ocorrencia(x)); }},
};
// The occurrence date stands right after the two-digit occurrence code at 109.
constexpr cnab::TFiscCampoLido kDatas[] = {
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, para::VencimentoSeDia6},
};
// The number and wallet are at the positions where the remittance detail writes them, 71 and 22.
constexpr cnab::TFiscCampoLido kNumero[] = {
    {71, 11, para::NossoNumero},
    {22, 3, para::Carteira},
    {296, 6, para::DataCreditoSeNaoZero6},
};
// The reasons, taken as text (occurrence 19 carries the acceptance), then
// the dates, the amounts and the number.
void Detalhe(Y& x) {
  // The two reason lists grow together, one code and one description at a time, so the same index
  // in both refers to the same reason. Keep the pushes paired.
  TFiscTitulo& t = x.T();
  const int ocorrencia = Ocorrencia(x);
  if (ocorrencia == 19) {
    // Occurrence 19 gives one letter at 295 in place of the five reason pairs. The letter is kept
    // as read, and whatever is not "A" gets the "Desprezado" text.
    const std::string aceite(Campo(x.Linha, 295, 1));
    t.MotivoRejeicaoComando.push_back(aceite);
    t.DescricaoMotivoRejeicaoComando.push_back(aceite == "A" ? "A - Aceito" : "D - Desprezado");
  } else {
    // For these occurrences "00" is a reason with a text of its own, for example "00-Ocorrência
    // aceita, liquidação normal", so it must be looked up and not replaced by "Sem Motivo".
    const bool sempre = ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 || ocorrencia == 15 ||
                        ocorrencia == 17;
    // The first reason goes in whatever it is (blanks included) but for a
    // "00" where the occurrence has no reason to give; the four others only
    // when they carry one.
    for (size_t p = 319; p <= 327; p += 2) {
      // Five pairs of characters are read, starting at 319, 321, 323, 325 and 327. They stay text
      // because some reasons are letters, such as "A4".
      const std::string motivo(Campo(x.Linha, p, 2));
      const bool primeiro = p == 319;
      // With occurrence 3 and "0000000000" the first pair falls to the "Sem Motivo" branch and the
      // other four are skipped. With occurrence 2 and the same text, the first "00" is looked up
      // and the other four are skipped again.
      const bool dado = primeiro ? sempre || motivo != "00" : motivo != "00" && !text::Trim(motivo).empty();
      if (dado) {
        t.MotivoRejeicaoComando.push_back(motivo);
        // The string overload is the one needed here: it knows the letter codes as well as the
        // numbers.
        t.DescricaoMotivoRejeicaoComando.push_back(Banco(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
      } else if (primeiro) {
        // Only the first pair can come here, so a title always leaves with at least one reason and
        // its description.
        t.MotivoRejeicaoComando.push_back("00");
        t.DescricaoMotivoRejeicaoComando.push_back("Sem Motivo");
      }
    }
  }
  cnab::LerRegistro(kDatas, x);
  cnab::LerRegistro(para::kValores400, x);
  cnab::LerRegistro(kNumero, x);
}
// kAbertura has to be read before Detalhe runs, because Detalhe relies on the occurrence type
// already being in the title.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kAbertura, Detalhe}};

}  // namespace

// These are the same tables that the header, detail and message are written from, so a position
// changed there changes here as well.
std::span<const TFiscCampoCNAB> CresolSCRSRegistro400(char registro) {
  // '9': the generic trailer
  return RecordForLetter(registro, {{'0', kHeaderBanco400}, {'1', kDetalhe400}, {'2', kMensagem400},
                                   {'9', kTrailler400}});
}

TFiscBancoCresolSCRS::TFiscBancoCresolSCRS(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Bradesco";
  // Written at 77 of the remittance header and expected at the same place in the header of a
  // return.
  Numero = 237;
  NumeroCorrespondente = 133;
  // Together with the two-position wallet this fixes the barcode's free field: 4 of branch, 2 of
  // wallet, 11 of number, 7 of account and a closing zero make 25.
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 5;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

std::string TFiscBancoCresolSCRS::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // The digit covers wallet and number run together exactly as the title holds them. Nothing is
  // padded here, so "5" and "00000000005" are different inputs; the number should already have its
  // 11 positions.
  return cnab::DigitoModulo11P(Modulo, titulo.Carteira + titulo.NossoNumero);
}

std::string TFiscBancoCresolSCRS::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // Wallet 09 and number 00000000005 print as "09/00000000005-" followed by the digit, worked out
  // anew on each call.
  return titulo.Carteira + "/" + titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoCresolSCRS::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  // Going through an integer drops the leading zeros of a five-position branch before it is set to
  // four: "01234" gives "1234" and "00123" gives "0123". A branch that is not a number gives
  // "0000".
  return text::FitLeft(std::to_string(regras::InteiroOu(c.Agencia, 0)), 4, '0') + "-" + c.AgenciaDigito + "/" + c.Conta +
         "-" + c.ContaDigito;
}

std::string TFiscBancoCresolSCRS::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Only the last seven characters of a longer account are used. The size is tested first because
  // the subtraction is unsigned and would wrap around on a shorter one.
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  // Branch 1234, wallet 09, number 00000000005 and account 12345 give "1234" + "09" +
  // "00000000005" + "0012345" + "0", which is 25 characters.
  const std::string livre = text::FitLeft(std::to_string(regras::InteiroOu(c.Agencia, 0)), 4, '0') + titulo.Carteira +
                            titulo.NossoNumero + text::FitLeft(conta, 7, '0') + "0";
  // Branch and account are already set to their widths, so a wrong total comes from the wallet or
  // the number, the two values named in the message. A number held as "5" gives 15 characters and
  // throws here instead of producing a barcode of the wrong length.
  if (livre.size() != 25)
    throw EFiscBoleto("Cresol: Carteira \"" + titulo.Carteira + "\" e Nosso Número \"" + titulo.NossoNumero +
                      "\" não formam o campo livre de 25 posições");
  // The prefix is the bank number 237 followed by 9, the currency code for the real in the
  // Brazilian barcode standard.
  return MontarCodigoBarrasDoCampoLivre("2379", titulo, livre);
}

// ---- code tables ----------------------------------------------------------

namespace cresol {

namespace {
// The tables are searched per file layout, so the same code or type can have a different answer
// for CNAB 240 and for CNAB 400.
TFiscLayoutRemessa Layout(bool c240) { return c240 ? TFiscLayoutRemessa::c240 : TFiscLayoutRemessa::c400; }
}  // namespace

// These free functions take the layout as an argument, so another bank class can use the tables
// without an instance of this one.
TFiscTipoOcorrencia CodOcorrenciaToTipo(bool c240, int codigo) { return kOcorrencias.Tipo(codigo, Layout(c240)); }
std::string TipoOcorrenciaToCod(bool c240, TFiscTipoOcorrencia tipo) {
  // A type that has no code in the chosen layout is written as "02".
  return Dois(kOcorrencias.Codigo(tipo, Layout(c240)).value_or(2));
}
std::string TipoOcorrenciaToDescricao(bool c240, TFiscTipoOcorrencia tipo) {
  // The text is found through the code and not directly by type, so a type without a code gets the
  // description of code 02. The conversion to int relies on TipoOcorrenciaToCod returning digits.
  const char* texto = cnab::DescricaoNoLayout(kOcorrencias, std::stoi(TipoOcorrenciaToCod(c240, tipo)), Layout(c240));
  // A std::string must not be built from a null pointer, so a code without a text becomes an empty
  // string.
  return texto ? texto : "";
}

}  // namespace cresol

TFiscTipoOcorrencia TFiscBancoCresolSCRS::CodOcorrenciaToTipo(int codigo) {
  // The layout is read from the owner at every call, so LayoutRemessa must be set before codes are
  // translated; changing it later changes the answers.
  return cresol::CodOcorrenciaToTipo(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, codigo);
}
std::string TFiscBancoCresolSCRS::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToCod(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
std::string TFiscBancoCresolSCRS::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToDescricao(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
TFiscTipoOcorrencia TFiscBancoCresolSCRS::CodOcorrenciaToTipoRemessa(int codigo) {
  // The last argument is what an unlisted code becomes, 1 included.
  return kInstrucoesLidas.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}

std::string TFiscBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) {
  // Used only in the fallback texts: reason "5" appears there as "05".
  const std::string cheio = text::PadLeft(motivo, 2, '0');
  // Nine digits always fit, so the length limit keeps std::stoll from throwing on a long text.
  // Letters give -1, which no numbered row holds. Leading zeros do not matter: "0" and "00" both
  // match row 0.
  const int64_t numero = text::AllDigits(motivo) && motivo.size() <= 9 ? std::stoll(motivo) : -1;
  for (const TFiscGrupoCresol& g : Grupos()) {
    // Once a group lists the type, the rest of the loop body always returns, so later groups are
    // not looked at.
    if (std::find(g.tipos.begin(), g.tipos.end(), tipo) == g.tipos.end()) continue;
    // Letter codes must match exactly, case included, while numbered rows are compared by value.
    // Reason "116" under toRetornoOcorrenciasDoSacado finds its row although it has three digits.
    for (const auto& t : g.textos)
      if (t.chave ? motivo == t.chave : numero == t.numero) return t.texto;
    // Has to come after the rows, or "S1" would lose its text.
    if (g.semNumero) return cheio + " - Motivos não identificados";
    // Under toRetornoRegistroRecusado, reason "73" was already answered by its own row, while "08"
    // has none and is looked up here by the number 8. A number missing from the FEBRABAN list too
    // falls through to "Outros Motivos".
    if (g.febraban && numero >= 0 && numero <= 99) {
      const auto& febraban = MotivosRejeicaoCNAB240();
      if (const auto it = febraban.find(static_cast<int>(numero)); it != febraban.end())
        return Dois(static_cast<int>(numero)) + "-" + it->second;
    }
    return cheio + " - Outros Motivos";
  }
  // Reached only when no group lists the type.
  return cheio + " - Motivos não identificados";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoCresolSCRS::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // The context is made without a title, so the rows of kHeaderBanco400 may use the bank, the
  // company and the file number but nothing that belongs to a title.
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  x.NumeroRemessa = numeroRemessa;
  // Each record is upper-cased as a whole once built (its ASCII letters).
  remessa.push_back(regras::MaiusculasAscii400(kHeaderBanco400.Montar(x)));
}

void TFiscBancoCresolSCRS::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscRemessaCresol x{{*this, Boleto(), Boleto().Cedente, &t}};
  // Instructions outside kInstrucoes go out as "01", so an unknown command registers the title.
  x.Movimento = cnab::Movimento(kInstrucoes, t.OcorrenciaOriginal.Tipo, "01");
  // Text that is not a number becomes 0, and leading zeros are dropped here because the numeric
  // field restores them: wallet "09" fills its three positions as 009.
  x.Carteira = Num(regras::InteiroOu(text::Trim(t.Carteira), 0));
  // Separators are removed first, since "1234-5" would not read as a number; the digits on both
  // sides of one are joined.
  x.Agencia = Num(regras::InteiroOu(text::OnlyDigits(x.Cedente.Agencia), 0));
  x.Conta = Num(regras::InteiroOu(text::OnlyDigits(x.Cedente.Conta), 0));
  // The bank numbers a title sent without one: eleven zeros and digit 0.
  const std::string n = text::FitLeft(text::OnlyDigits(t.NossoNumero), 11, '0');
  // The number counts as missing when its digits are zero, so both an empty text and "000"
  // qualify. Both conditions are needed: a company that issues its own slips keeps what the title
  // holds.
  if (x.Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite && regras::InteiroOu(n, 0) == 0) {
    x.Nosso = n;
    x.Digito = "0";
  } else {
    x.Nosso = t.NossoNumero;
    x.Digito = CalcularDigitoVerificador(t);
  }
  // Covers an empty number when the company issues the slip: the digit worked out above would then
  // be that of the wallet alone.
  if (t.NossoNumero.empty()) x.Digito = "0";
  // The detail goes in before the message record, which refers to the title just written.
  regras::AcrescentarMaiusculasAscii400(kDetalhe400, x, remessa);
  // The first message line is not carried by the message record, so a title with one line or none
  // has nothing to put in it.
  if (t.Mensagem.size() < 2) return;
  // The message is a line of the file in its own right and takes the number after its detail:
  // detail 000002, message 000003. The context is reused so that both carry the same number and
  // digit.
  ++x.Sequencia;
  remessa.push_back(regras::MaiusculasAscii400(kMensagem400.Montar(x)));
}

std::string TFiscBancoCresolSCRS::GerarRegistroTransacao240(TFiscTitulo&) {
  // The code tables know CNAB 240, but a title cannot be written in it: the call always throws.
  throw EFiscBoleto("CNAB 240 não implementado para esse Banco!");
}

void TFiscBancoCresolSCRS::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // 77 is the position of the bank number in the header, as in kHeaderBanco400.
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 20));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  // A field that is not a number leaves the file number at 0 and does not stop the reading.
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 109, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  b.DataCreditoLanc = cnab::Data6(header, 380);
  // Wallet, branch and account are not in the header, so the company's data come from the first
  // line after it. The size test keeps a file with only a header from being indexed past its end.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 25, 5));
  const std::string conta = text::Trim(Campo(primeira, 30, 7));
  const std::string contaDigito(Campo(primeira, 37, 1));
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 11;
  // Both readings end at position 17: the 11 digits of a person's number are the right end of the
  // 14 positions a company's number takes.
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  // The header holds the company code filled with zeros to 20 positions, so the configured one is
  // brought to that form first: 12345 is compared as fifteen zeros and 12345. The check is skipped
  // when the company is to be taken from the file. On a mismatch the file number and dates are
  // already stored, but this method has not yet changed the company.
  if (!b.LeCedenteRetorno && text::FitLeft(text::OnlyDigits(c.Convenio), 20, '0') != codigo)
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  // Set from the file in both modes, unlike the fields below, which are replaced only when
  // LeCedenteRetorno asks for it.
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    try {
      c.SetCNPJCPF(doc);
    } catch (const quinvo::Exception&) {
      // an invalid number leaves the company's
    }
    c.Nome = nome;
    c.SetAgencia(agencia);
    // No branch digit is read from the line, so a fixed "0" replaces whatever the company had.
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  // An amount that is not a number reads 0.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

}  // namespace quinvo::boleto
