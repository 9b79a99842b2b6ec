// HSBC code tables as rows.
#include "boleto/banks/hsbc_codes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "boleto/core/cnab_engine.h"
#include "platform/base/text.h"

namespace quinvo::boleto::hsbc {

namespace {

using T = TFiscTipoOcorrencia;

// Return codes read from a file.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasLidas[] = {
    {2, T::toRetornoRegistroConfirmado},
    {3, T::toRetornoRegistroRecusado},
    {99, T::toRetornoRegistroRecusado},
    {6, T::toRetornoLiquidado},
    {16, T::toRetornoLiquidado},
    {9, T::toRetornoBaixadoViaArquivo},
    {10, T::toRetornoBaixadoInstAgencia},
    {11, T::toRetornoTituloEmSer},
    {12, T::toRetornoAbatimentoConcedido},
    {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado},
    {15, T::toRetornoLiquidadoEmCartorio},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {18, T::toRetornoAcertoDepositaria},
    {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, T::toRetornoAcertoControleParticipante},
    {22, T::toRetornoRecebimentoInstrucaoAlterarDados},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados},
    {23, T::toRetornoEncaminhadoACartorio},
    {24, T::toRetornoEntradaRejeitaCEPIrregular},
    {27, T::toRetornoBaixaRejeitada},
    {28, T::toRetornoDebitoTarifas},
    {29, T::toRetornoOcorrenciasDoSacado},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada},
    {31, T::toRetornoLiquidadoPorConta},
    {32, T::toRetornoComandoRecusado},
    {34, T::toRetornoRetiradoDeCartorio},
    {35, T::toRetornoDesagendamentoDebitoAutomatico},
    {38, T::toRetornoLiquidadoSemRegistro},
};
// Separate from kOcorrencias because reading is many-to-one: codes 3 and 99 both give
// toRetornoRegistroRecusado, 6 and 16 both give toRetornoLiquidado, and 22 and 33 both give
// toRetornoRecebimentoInstrucaoAlterarDados. A code read and written back can therefore change, as
// 99 comes back as "03" and 16 as "06".
constexpr cnab::TFiscTabelaOcorrencias kLidos{kLinhasLidas};

// Type to code and the code's text; 16 is written for the cheque payment.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação normal"},
    {9, T::toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
    {11, T::toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, T::toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
    {18, T::toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, T::toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, T::toRetornoRecebimentoInstrucaoAlterarDados, "22-Titulo com Pagamento Cancelado"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {29, T::toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {31, T::toRetornoLiquidadoPorConta, "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"},
    {32, T::toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {34, T::toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {38, T::toRetornoLiquidadoSemRegistro, "38-Liquidação de título não registrado - em dinheiro"},
};
// Serves two lookups, type to code and code to text, so each type and each code stands in one row.
// Codes 33 and 99 can be read from a file but have no row here, which leaves them without a
// description.
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// One row serves both directions of a remittance command. Registration, code 1, has no row: both
// functions that use the table supply it as their fallback, so a command missing here turns
// silently into a registration.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaOutrasOcorrencias},
};
// Read by CodOcorrenciaToTipoRemessa and TipoOcorrenciaToCodRemessa, so a new row changes reading
// and writing together.
constexpr cnab::TFiscTabelaOcorrencias kRemessa{kLinhasRemessa};

// A reason number means nothing alone: 15 is a cheque payment under toRetornoLiquidado but has no
// wording of its own under toRetornoBaixaRejeitada. The key is therefore the pair of tipo and
// codigo.
struct TFiscMotivoHSBC {
  T tipo;
  int codigo;
  // Returned exactly as written, so a text that should show its number must carry it. Most rows
  // do; some under toRetornoRegistroRecusado do not.
  const char* texto;
};
// The reasons the bank words, by occurrence.
constexpr TFiscMotivoHSBC kMotivos[] = {
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {T::toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {T::toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {T::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {T::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {T::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {T::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {T::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {T::toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
    {T::toRetornoDebitoTarifas, 85, "85-Sem uso"},
    {T::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {T::toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {T::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {T::toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {T::toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, "00-Titulo pago com dinheiro"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
    {T::toRetornoLiquidadoEmCartorio, 0, "00-Titulo pago com dinheiro"},
    {T::toRetornoLiquidadoEmCartorio, 15, "15-Titulo pago com cheque"},
    {T::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {T::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {T::toRetornoRegistroConfirmado, 72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {T::toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {T::toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {T::toRetornoRegistroRecusado, 13, "Idetificacao da emissao do boleto invalida"},
    {T::toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
};

// The reason keys the bank defines under each occurrence. A key whose own
// text is not among the worded ones above reads as its code and the
// occurrence's wording; a code outside its group is "Outros Motivos".
std::vector<int> De(int de, int ate) {
  // Both ends are included, so De(12, 14) gives 12, 13, 14. A start above the end gives an empty
  // list.
  std::vector<int> v;
  for (int i = de; i <= ate; ++i) v.push_back(i);
  return v;
}
// Built on the first call and kept for the life of the program, so callers may hold the reference.
// Each occurrence appears in one entry. MotivoRejeicao uses the lists purely as a membership test,
// so the order of the keys does not matter.
const std::vector<std::pair<T, std::vector<int>>>& Grupos() {
  static const std::vector<std::pair<T, std::vector<int>>> g = [] {
    // The tariff keys have gaps: 7, 9 to 11, 108 and 109 are left out. A reason in a gap ends as
    // "Outros Motivos", while 8, which is listed but not worded, reads "08-Débito de
    // tarifas/custas".
    std::vector<int> tarifas{2, 3, 4, 5, 6, 8};
    for (int i : De(12, 107)) tarifas.push_back(i);
    tarifas.push_back(110);
    // A key added here without a row in kMotivos gets the occurrence's own wording. A row in
    // kMotivos needs no key here, since the worded texts are searched first.
    return std::vector<std::pair<T, std::vector<int>>>{
        {T::toRetornoAlteracaoOutrosDadosRejeitada, {1,  4,  5,  8,  15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                                                     34, 38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91}},
        {T::toRetornoBaixadoInstAgencia, {0, 14, 15, 16, 20}},
        {T::toRetornoBaixadoViaArquivo, {0, 10}},
        {T::toRetornoBaixaRejeitada, {4, 7, 8, 10, 15, 40, 42, 60, 77, 85}},
        {T::toRetornoComandoRecusado, {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31,
                                       33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94}},
        {T::toRetornoDebitoTarifas, tarifas},
        {T::toRetornoDesagendamentoDebitoAutomatico, {81, 82, 83, 84}},
        {T::toRetornoEntradaRejeitaCEPIrregular, {48}},
        {T::toRetornoLiquidado, {0, 15, 42}},
        {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, {0, 15}},
        {T::toRetornoLiquidadoEmCartorio, {0, 15}},
        {T::toRetornoOcorrenciasDoSacado, {78, 116}},
        {T::toRetornoRegistroConfirmado, {0,  1,  4,  15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48,
                                          50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86, 89, 90}},
        {T::toRetornoRegistroRecusado, {2,  3,  4,  5,  7,  8,  9,  10, 13, 16, 18, 20, 21, 22, 24, 28, 38,
                                        44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75}},
    };
  }();
  return g;
}

}  // namespace

// The layout does not tell the codes apart: any layout reads the tables.
constexpr auto kQualquer = TFiscLayoutRemessa::c400;

TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) { return kLidos.Tipo(codigo, kQualquer); }

// The fallback 2 makes a type without a row indistinguishable from a confirmed entry, so a caller
// cannot use the result to test whether a type is known.
std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  return text::FitLeft(std::to_string(kOcorrencias.Codigo(tipo, kQualquer).value_or(2)), 2, '0');
}

// Descricao answers null for a code without a text, and a std::string must not be built from a
// null pointer, hence the test.
std::string DescricaoOcorrencia(int codigo) {
  const char* texto = kOcorrencias.Descricao(codigo);
  return texto ? texto : "";
}

// Code 1 has no row and reaches the toRemessaRegistrar fallback, as does any other unlisted code.
TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) {
  return kRemessa.Tipo(codigo, kQualquer, T::toRemessaRegistrar);
}

// The fallback 1 becomes "01" after padding; toRemessaBaixar, which has a row, gives "02".
std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  return text::FitLeft(std::to_string(kRemessa.Codigo(tipo, kQualquer).value_or(1)), 2, '0');
}

// Tries three sources in order: the bank's own text for the pair, then the occurrence's wording if
// the reason belongs to its group, then the generic text. Under toRetornoRegistroConfirmado, 72
// has its own text, 4 gives "04-Entrada Confirmada" and 99 gives "99 - Outros Motivos".
std::string MotivoRejeicao(TFiscTipoOcorrencia tipo, int motivo) {
  // Must run before the group search, because the worded reasons are also listed as group keys and
  // would otherwise lose their specific text.
  for (const auto& m : kMotivos)
    if (m.tipo == tipo && m.codigo == motivo) return m.texto;
  for (const auto& [t, chaves] : Grupos()) {
    // Skips both the groups of other occurrences and the right group when it does not list the
    // reason; in either case the loop runs out and the generic text is returned.
    if (t != tipo || std::find(chaves.begin(), chaves.end(), motivo) == chaves.end()) continue;
    // The occurrence's wording without its own code.
    const std::string ocorrencia = DescricaoOcorrencia(std::stoi(TipoOcorrenciaToCod(tipo)));
    // The first hyphen is the one after the code. Later ones belong to the wording, so "11-Em Ser
    // - Arquivo de Títulos pendentes" loses just its "11-".
    const size_t hifen = ocorrencia.find('-');
    const std::string texto = hifen == std::string::npos ? ocorrencia : ocorrencia.substr(hifen + 1);
    // The bank words its entry rejections from 7 on without the code.
    if (tipo == T::toRetornoRegistroRecusado && motivo >= 7) return texto;
    // Reached by rejected entries below 7 and by every other occurrence: reason 3 of a rejected
    // entry gives "03-Entrada Rejeitada", while reason 8 has already returned plain "Entrada
    // Rejeitada".
    return text::PadLeft(std::to_string(motivo), 2, '0') + "-" + texto;
  }
  // Also the answer for an occurrence that has no group at all, such as toRetornoTituloEmSer.
  return text::FitLeft(std::to_string(motivo), 2, '0') + " - Outros Motivos";
}

}  // namespace quinvo::boleto::hsbc
