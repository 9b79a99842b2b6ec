// Sicoob code tables: remittance movement codes of both layouts, return
// occurrence codes with their texts, and the reasons of a return.
#include <map>
#include <optional>

#include "boleto/banks/sicoob.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

// One row gives a remittance type its movement code in each layout. SicoobCodigoMovimento reads
// the table from type to code, and CodOcorrenciaToTipoRemessa reads it back from code to type, so
// both a new row and its place in the order affect the two directions.
struct TFiscMovimentoSicoob {
  T tipo;
  // CodOcorrenciaToTipoRemessa parses this code with std::stoi, which throws on text without
  // leading digits, so it has to stay numeric. A "01" here also keeps the row out of that reverse
  // lookup.
  const char* cnab400;
  // Used for writing only. The two columns are independent: toRemessaAlterarNumeroControle is "08"
  // in CNAB 400 and "01" here, while toRemessaCancelarDesconto is "01" there and "08" here.
  const char* cnab240;
};
// Types not listed give "01" in both layouts.
constexpr TFiscMovimentoSicoob kMovimentos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaConcederDesconto, "01", "07"},
    {T::toRemessaCancelarDesconto, "01", "08"},
    {T::toRemessaAlterarNumeroControle, "08", "01"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10", "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "01", "11"},
    {T::toRemessaDispensarJuros, "11", "13"},
    {T::toRemessaAlterarDadosPagador, "12", "23"},
    {T::toRemessaAlterarJurosMora, "01", "12"},
    {T::toRemessaAlterarMulta, "01", "14"},
    {T::toRemessaDispensarMulta, "01", "15"},
    {T::toRemessaAlterarPrazoLimiteRecebimento, "01", "19"},
    {T::toRemessaDispensarPrazoLimiteRecebimento, "01", "20"},
    {T::toRemessaOutrasOcorrencias, "31", "31"},
    {T::toRemessaAlterarOutrosDados, "31", "31"},
    {T::toRemessaBaixaporPagtoDiretoCedente, "34", "01"},
    {T::toRemessaNegativacaoSemProtesto, "01", "45"},
};

// One row per return code: the type it reads as (none: "other"), the types
// written as it, and its text.
struct TFiscOcorrenciaSicoob {
  // Unique within the table, because OcorrenciaDoCodigo stops at the first row with the code and a
  // second row would not be reached by it.
  int codigo;
  // Several codes may read as one type: 40, 42 and 43 all give
  // toRetornoRecebimentoInstrucaoAlterarTipoCobranca, and both 3 and 99 give
  // toRetornoRegistroRecusado.
  std::optional<T> lido;
  // Kept apart from lido because reading and writing are not mirror images. Code 99 reads as
  // toRetornoRegistroRecusado but has an empty list, so that type is written as "03" from the row
  // of code 3. A type belongs in one row's list, since the first row that has it wins.
  std::initializer_list<T> escritos;
  // Reached from a type by way of escritos, so the rows with an empty list carry an empty text. It
  // must not be null, as TipoOcorrenciaToDescricao builds a std::string from it.
  const char* descricao;
};
// The rows are brace-initialized in place, which lets the arrays behind the escritos lists live as
// long as the table. Giving the row type a constructor that takes the list would end that, and the
// lists would point at arrays already gone.
const TFiscOcorrenciaSicoob kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, {T::toRetornoRegistroConfirmado}, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    {3, T::toRetornoRegistroRecusado, {T::toRetornoRegistroRecusado}, "03-COMANDO RECUSADO"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, {T::toRetornoTransferenciaCarteiraEntrada},
     "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, {T::toRetornoTransferenciaCarteiraBaixa}, "05-LIQUIDAÇÃO SEM REGISTRO"},
    {6, T::toRetornoLiquidado, {T::toRetornoLiquidado}, "06-LIQUIDAÇÃO NORMAL"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, {T::toRetornoBaixaTransferenciaParaDesconto}, ""},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, {}, ""},
    {9, T::toRetornoBaixaSimples, {T::toRetornoBaixaSimples}, "09-BAIXA DE TÍTULO"},
    {10, T::toRetornoBaixaSolicitada, {T::toRetornoBaixaSolicitada}, "10-BAIXA SOLICITADA"},
    {11, T::toRetornoTituloEmSer, {T::toRetornoTituloEmSer}, "11-TÍTULOS EM SER"},
    {12, T::toRetornoAbatimentoConcedido, {T::toRetornoAbatimentoConcedido}, "12-ABATIMENTO CONCEDIDO"},
    {13, T::toRetornoAbatimentoCancelado, {T::toRetornoAbatimentoCancelado}, "13-ABATIMENTO CANCELADO"},
    {14, T::toRetornoVencimentoAlterado, {T::toRetornoVencimentoAlterado}, "14-ALTERAÇÃO DE VENCIMENTO"},
    {15, T::toRetornoLiquidadoEmCartorio, {T::toRetornoLiquidadoEmCartorio}, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, {T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
     "17-LIQUIDAÇÃO APÓS BAIXA OU LIQUIDAÇÃO TÍTULO NÃO REGISTRADO"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, {T::toRetornoRecebimentoInstrucaoProtestar},
     "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, {T::toRetornoDebitoEmConta}, "20-DÉBITO EM CONTA"},
    {21, T::toRetornoRecebimentoInstrucaoProtestar, {T::toRetornoNomeSacadoAlterado},
     "21-ALTERAÇÃO DE NOME DO SACADO"},
    {22, std::nullopt, {T::toRetornoEnderecoSacadoAlterado}, "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {23, T::toRetornoEncaminhadoACartorio, {T::toRetornoEncaminhadoACartorio}, "23-ENCAMINHADO A PROTESTO"},
    {24, T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
     {T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, "24-SUSTAR PROTESTO"},
    {25, T::toRetornoBaixaPorProtesto, {T::toRetornoBaixaPorProtesto}, "25-BAIXADO E PROTESTADO"},
    {26, T::toRetornoInstrucaoRejeitada, {T::toRetornoInstrucaoRejeitada}, "26-INSTRUÇÃO REJEITADA"},
    {27, T::toRetornoDadosAlterados, {T::toRetornoDadosAlterados}, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {28, T::toRetornoDebitoTarifas, {T::toRetornoDebitoTarifas}, "28-DÉBITO DE TARIFAS/CUSTAS"},
    {30, T::toRetornoAlteracaoDadosRejeitados, {T::toRetornoAlteracaoDadosRejeitados}, "30-ALTERAÇÃO DADOS REJEITADA"},
    {33, T::toRetornoAcertoDadosRateioCredito, {T::toRetornoAcertoDadosRateioCredito},
     "33-CONFIRMAÇÃO DA ALTERAÇÃO DOS DADOS DO RATEIO DE CRÉDITO"},
    {37, T::toRetornoEmailSMSRejeitado, {T::toRetornoEmailSMSRejeitado}, "37-ENVIO DE E-MAIL/SMS REJEITADO"},
    {38, T::toRetornoAlterarPrazoLimiteRecebimento, {T::toRetornoAlterarPrazoLimiteRecebimento},
     "38-CONFIRMAÇÃO DE ALTERAÇÃO DO PRAZO LIMITE DE RECEBIMENTO"},
    {39, T::toRetornoDispensarPrazoLimiteRecebimento, {T::toRetornoDispensarPrazoLimiteRecebimento},
     "39-CONFIRMAÇÃO DE DISPENSA DE PRAZO LIMITE DE RECEBIMENTO"},
    {40, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, {}, ""},
    {42, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, {}, ""},
    {43, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, {}, ""},
    {44, T::toRetornoChequeDevolvido, {}, ""},
    {45, T::toRetornoChequeCompensado, {}, ""},
    {48, T::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca,
     {T::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca},
     "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {50, T::toRetornoTituloPagoEmCheque, {T::toRetornoTituloPagoEmCheque},
     "50-TÍTULO PAGO COM CHEQUE PENDENTE DE LIQUIDAÇÃO"},
    {51, T::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira,
     {T::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira}, "51-TÍTULO DDA RECONHECIDO PELO PAGADOR"},
    {52, T::toRetornoTarifaMensalBaixasCarteira, {T::toRetornoTarifaMensalBaixasCarteira},
     "52-TÍTULO DDA NÃO RECONHECIDO PELO PAGADOR"},
    {53, T::toRetornoTarifaMensalBaixasBancosCorrespCarteira, {T::toRetornoTarifaMensalBaixasBancosCorrespCarteira},
     "53-TÍTULO DDA RECUSADO PELO CIP"},
    {54, T::toRetornoBaixaTituloNegativadoSemProtesto, {T::toRetornoBaixaTituloNegativadoSemProtesto},
     "54-CONFIRMAÇÃO DA INSTRUÇÃO DE BAIXA/CANCELAMENTO DE TÍTULO NEGATIVADO SEM PROTESTO"},
    {55, T::toRetornoConfirmacaoPedidoDispensaMulta, {T::toRetornoConfirmacaoPedidoDispensaMulta},
     "55-CONFIRMAÇÃO DE PEDIDO DE DISPENSA DE MULTA"},
    {56, T::toRetornoConfirmacaoPedidoCobrancaMulta, {T::toRetornoConfirmacaoPedidoCobrancaMulta},
     "56-CONFIRMAÇÃO DO PEDIDO DE COBRANÇA DE MULTA"},
    {60, T::toRetornoJurosDispensados, {}, ""},
    {80, T::toRetornoConfirmacaoRecebPedidoNegativacao, {T::toRetornoConfirmacaoRecebPedidoNegativacao},
     "80-CONFIRMAÇÃO DA INSTRUÇÃO DE NEGATIVAÇÃO"},
    {96, std::nullopt, {T::toRetornoDespesasProtesto}, "96-DESPESAS DE PROTESTO"},
    {97, std::nullopt, {T::toRetornoDespesasSustacaoProtesto}, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {98, T::toRetornoProtestado, {T::toRetornoDebitoCustasAntecipadas}, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
    {99, T::toRetornoRegistroRecusado, {}, ""},
};

// Returns a pointer into the static table, so the caller neither owns nor frees it.
const TFiscOcorrenciaSicoob* OcorrenciaDoCodigo(int codigo) {
  for (const TFiscOcorrenciaSicoob& o : kOcorrencias)
    if (o.codigo == codigo) return &o;
  // Null stands for a code with no row, such as 16 or 0, and callers test for it before they read
  // the row.
  return nullptr;
}


// Reasons for settlements and write-offs. The numbering has a gap between 15 and 30, so a reason
// such as 16 is not found here and gets the generic text of CodMotivoRejeicaoToDescricao.
const std::map<int, const char*> kMotivosBaixa = {
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
};

// Reasons for fee debits. The numbers overlap those of kMotivosBaixa with other meanings: reason 4
// is "Tarifa de Protesto" here and "Compensação Eletrônica" there, so a reason can't be described
// without its occurrence type.
const std::map<int, const char*> kMotivosTarifa = {
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// Which reason table an occurrence type reads.
struct TFiscTabelaMotivos {
  // A type should stand in one table only, because the lookup returns from the first table that
  // lists it and does not go on to the next.
  std::initializer_list<T> tipos;
  // Points at a map held elsewhere and not copied, so the map has to outlive this table.
  const std::map<int, const char*>* motivos;
};
const TFiscTabelaMotivos kTabelasMotivos[] = {
    {{T::toRetornoAlteracaoDadosRejeitados, T::toRetornoInstrucaoRejeitada, T::toRetornoRegistroConfirmado,
      T::toRetornoRegistroRecusado},
     &MotivosRejeicaoCNAB240()},
    {{T::toRetornoBaixaPorProtesto, T::toRetornoBaixaSimples, T::toRetornoLiquidado,
      T::toRetornoLiquidadoAposBaixaOuNaoRegistro, T::toRetornoTransferenciaCarteira},
     &kMotivosBaixa},
    {{T::toRetornoDebitoTarifas}, &kMotivosTarifa},
};

}  // namespace

// The row's code is chosen by layout, and a layout other than c400 takes the cnab240 column. For
// toRemessaConcederDesconto that is "01" with c400 and "07" otherwise. The CNAB 400 detail takes
// its movement field from here.
std::string SicoobCodigoMovimento(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) {
  for (const TFiscMovimentoSicoob& m : kMovimentos)
    if (m.tipo == tipo) return layout == TFiscLayoutRemessa::c400 ? m.cnab400 : m.cnab240;
  // The same "01" that some listed types carry, so the code alone does not tell a plain
  // registration from, say, a CNAB 400 change of late interest.
  return "01";
}

// Reads the CNAB 400 column only: 8 gives toRemessaAlterarNumeroControle, although "08" in the
// other column belongs to toRemessaCancelarDesconto.
TFiscTipoOcorrencia TFiscBancoSicoob::CodOcorrenciaToTipoRemessa(int codigo) {
  // Rows with "01" are skipped since many types share it; without that test, code 1 would come
  // back as toRemessaConcederDesconto, the first such row. Where two rows share another code the
  // earlier one wins, so 31 gives toRemessaOutrasOcorrencias and not toRemessaAlterarOutrosDados.
  // The std::stoi call reads base 10, so "09" is 9.
  for (const TFiscMovimentoSicoob& m : kMovimentos)
    if (m.cnab400 != std::string_view("01") && std::stoi(m.cnab400) == codigo) return m.tipo;
  // Reached by code 1 and by codes the CNAB 400 column lacks, such as 7.
  return T::toRemessaRegistrar;
}

// The CNAB 400 return reader calls this for each title's occurrence field.
TFiscTipoOcorrencia TFiscBancoSicoob::CodOcorrenciaToTipo(int codigo) {
  const TFiscOcorrenciaSicoob* o = OcorrenciaDoCodigo(codigo);
  // Two cases end as "other": a code without a row, such as 16, and a row whose lido is empty,
  // such as 22. The pointer is tested first, since the optional can't be read through a null row.
  return o && o->lido ? *o->lido : T::toRetornoOutrasOcorrencias;
}

// Searches the escritos lists and not lido, then pads the row's number to two positions:
// toRetornoLiquidado is in the row of code 6 and gives "06".
std::string TFiscBancoSicoob::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const TFiscOcorrenciaSicoob& o : kOcorrencias)
    for (T escrito : o.escritos)
      if (escrito == tipo) return text::PadLeft(std::to_string(o.codigo), 2, '0');
  // Taken by a type that no escritos list has, even if some code reads as it, as 44 does for
  // toRetornoChequeDevolvido.
  return "02";
}

std::string TFiscBancoSicoob::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // Goes from type to code and then to the row, so the text follows the written code. Both the
  // codes of the table and the "02" fallback have a row, which must stay true for the lookup to
  // succeed.
  const TFiscOcorrenciaSicoob* o = OcorrenciaDoCodigo(std::stoi(TipoOcorrenciaToCod(tipo)));
  return o ? o->descricao : "";
}

// The type picks the table and the number is then looked up in it: reason 14 with
// toRetornoLiquidado gives "Protestado".
std::string TFiscBancoSicoob::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  for (const TFiscTabelaMotivos& tabela : kTabelasMotivos) {
    for (T t : tabela.tipos) {
      if (t != tipo) continue;
      // Uses find because the maps are const, and operator[] would need to insert a missing key.
      const auto it = tabela.motivos->find(motivo);
      if (it != tabela.motivos->end()) return it->second;
      // The number stays in the text, so an unknown reason can still be traced: 16 with
      // toRetornoBaixaSimples gives "16 - Outros Motivos".
      return text::FitLeft(std::to_string(motivo), 2, '0') + " - Outros Motivos";
    }
  }
  // An empty text means that the type has no reason table, as with toRetornoEncaminhadoACartorio,
  // which differs from a reason unknown to its table.
  return {};
}

}  // namespace quinvo::boleto
