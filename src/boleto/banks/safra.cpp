// Banco Safra: numbering, barcode, code tables, CNAB 400 and CNAB 240.
#include "boleto/banks/safra.h"

#include <algorithm>
#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
// Right-aligned in `n` characters with blanks on the left (the first `n` of
// a longer text), the text as held.
std::string ADireita(std::string_view s, size_t n) { return text::FitLeft(s, n, ' '); }

// Return occurrences, read in both directions: a code of the file gives the type, and a type gives
// its code and description. The descriptions already begin with the code, so a caller must not put
// it in front again. Each type stands in one row, which keeps the way back from type to code
// unambiguous.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA"},
    {3, T::toRetornoRegistroRecusado, "03-ENTRADA REJEITADA"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"},
    {6, T::toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"},
    {7, T::toRetornoLiquidadoParcialmente, "07-LIQUIDAÇÃO PARCIAL"},
    {9, T::toRetornoBaixaAutomatica, "09-BAIXADO AUTOMATICAMENTE"},
    {10, T::toRetornoBaixadoInstAgencia, "10-BAIXADO CONFORME INSTRUÇÕES"},
    {11, T::toRetornoTituloEmSer, "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"},
    {12, T::toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"},
    {13, T::toRetornoAbatimentoCancelado, "13-ABATIMENTO CANCELADO"},
    {14, T::toRetornoVencimentoAlterado, "14-VENCIMENTO ALTERADO"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {16, T::toRetornoBaixadoFrancoPagamento, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
    {17, T::toRetornoEntradaBorderoManual, "17-ENTRADA POR BORDERO MANUAL"},
    {18, T::toRetornoAlteracaoUsoCedente, "18-ALTERACAO DE USO DO CEDENTE"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"},
    {21, T::toRetornoTransferenciaCedente, "21-TRANSFERÊNCIA DE CEDENTE"},
    {23, T::toRetornoEncaminhadoACartorio, "23-TÍTULO ENVIADO A CARTÓRIO"},
    {40, T::toRetornoBaixaPorProtesto, "40-BAIXA DE TÍTULO PROTESTADO"},
    {41, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"},
    {42, T::toRetornoRetiradoDeCartorio, "42-TÍTULO RETIRADO DO CARTÓRIO"},
    {43, T::toRetornoDespesaCartorio, "43-DESPESA DE CARTÓRIO"},
    {44, T::toRetornoDebitoDiretoAutorizado, "44-ACEITE DO TÍTULO DDA PELO SACADO"},
    {45, T::toRetornoDebitoDiretoNaoAutorizado, "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"},
    {51, T::toRetornoRecebimentoInstrucaoAlterarValorTitulo, "51-VALOR DO TÍTULO ALTERADO"},
    {52, T::toRetornoAlteracaoDataEmissao, "52-ACERTO DE DATA DE EMISSAO"},
    {53, T::toRetornoAlteracaoEspecie, "53-ACERTO DE COD ESPECIE DOCTO"},
    {54, T::toRetornoAlteracaoSeuNumero, "54-ALTERACAO DE SEU NUMERO"},
    {60, T::toRetornoEqualizacaoVendor, "60-EQUALIZACAO VENDOR"},
    {77, T::toRetornoRecebimentoInstrucaoAlterarJuros, "77-ALT. INSTR. COBR. - JUROS"},
};
// One table serves both layouts. The CNAB 240 reader comes here through CodOcorrenciaToTipo as
// well, which asks with c400 whatever the file is.
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// Remittance codes, CNAB 400 (also read back) and CNAB 240; any other
// command is an entry (01).
constexpr cnab::TFiscOcorrenciaCNAB kLinhasRemessa400[] = {
    {2, T::toRemessaBaixar},          {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento}, {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarExclusivoCliente}, {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},       {10, T::toRemessaNaoProtestar},
    {11, T::toRemessaNaoCobrarJurosMora}, {16, T::toRemessaCobrarJurosMora},
    {31, T::toRemessaAlterarValorTitulo},
};
// Movimento looks up the code to write here, and CodOcorrenciaToTipoRemessa goes the other way,
// from a code to the command.
constexpr cnab::TFiscTabelaOcorrencias kRemessa400{kLinhasRemessa400};
// The same number can mean another command than in CNAB 400: 10 grants a discount here but stops a
// protest there, where 98 is used for that here. Choose the table by the layout being written and
// don't merge the two.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasRemessa240[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaConcederDesconto},
    {11, T::toRemessaCancelarDesconto},
    {18, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaAlterarOutrosDados},
    {98, T::toRemessaNaoProtestar},
};
constexpr cnab::TFiscTabelaOcorrencias kRemessa240{kLinhasRemessa240};
// Gives the two-digit movement of a command. toRemessaBaixar is found and gives "02";
// toRemessaRegistrar is in neither table, so value_or turns it into "01". The c400 argument is
// passed for the CNAB 240 table too, since the layout is already chosen by the table handed in.
std::string Movimento(const cnab::TFiscTabelaOcorrencias& tabela, T tipo) {
  return Dois(tabela.Codigo(tipo, TFiscLayoutRemessa::c400).value_or(1));
}

// The refused-entry reasons the bank words; any other code reads
// "Outros Motivos".
constexpr cnab::TFiscCodigoTexto kMotivosRecusa[] = {
    {1, "001-MOEDA INVÁLIDA"},
    {2, "002-MOEDA INVÁLIDA PARA CARTEIRA"},
    {4, "004-TIPO DE IOF. INVÁLIDO PARA CPBRANÇA DE SEGUROS"},
    {7, "007-CEP NÃO CORRESPONDE UF"},
    {8, "008-VALOR JUROS AO DIA MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {9, "009-USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANCA EXPRESS"},
    {10, "010-IMPOSSIBILIDADE DE REGISTRO => CONTATE O SEU GERENTE"},
    {11, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {12, "012-CEP DE CIDADE INEXISTENTE"},
    {13, "013 - CEP FORA DE FAIXA DA CIDADE"},
    {14, "014 - UF INVÁLIDO PARA CEP DA CIDADE"},
    {15, "015 - CEP ZERADO"},
    {16, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {17, "017 - CEP NÃO CONSTA TABELA PRAÇA CORRESPONDENTE"},
    {19, "019 - PROTESTO IMPRATICÁVEL"},
    {20, "020 - PRIMEIRA INSTRUÇÃO DE COBRANÇA INVALIDA"},
    {21, "021 - SEGUNDA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {23, "023 - TERCEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {26, "026 - CÓDIGO DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO"},
    {27, "027 - OPERAÇÃO INVÁLIDA PARA O CLIENTE"},
    {28, "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {29, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {30, "030 - VALOR DO ABATIMENTO NÃO NUMÉRICO OU ZERADO"},
    {31, "031 - SEU NÚMERO EM BRANCO"},
    {32, "032 - CÓDIGO DA CARTEIRA INVÁLIDO"},
    {36, "036 - DATA DE EMISSÃO INVÁLIDA"},
    {37, "037 - DATA DE VENCIMENTO INVÁLIDA"},
    {38, "038 - DEPOSITÁRIA INVÁLIDA"},
    {39, "039 - DEPOSITÁRIA INVÁLIDA PARA O CLIENTE"},
    {40, "040 - DEPOSITÁRIA NÃO CADASTRADA NO BANCO"},
    {41, "041 - CÓDIGO DE ACEITE INVÁLIDO"},
    {42, "042 - ESPÉCIE DE TÍTULO INVÁLIDO"},
    {43, "043 - INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {44, "044 - VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO"},
    {46, "046 - VALOR DE JUROS NÃO NUMÉRICO OU ZERADO"},
    {47, "047 - DATA LIMITE PARA DESCONTO INVÁLIDA"},
    {48, "048 - VALOR DO DESCONTO INVÁLIDO"},
    {49, "049 - VALOR IOF. NÃO NUMÉRICO OU ZERADO (SEGUROS)"},
    {51, "051 - CÓDIGO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {53, "053 - NÚMERO DE INSCRIÇÃO DO SACADO NÃO NÚMERICO OU DÍGITO ERRADO"},
    {54, "054 - NOME DO SACADO EM BRANCO"},
    {55, "055 - ENDEREÇO DO SACADO EM BRANCO"},
    {56, "056 - CLIENTE NÃO RECADASTRADO"},
    {57, "057 - CLIENTE BLOQUEADO (quando operação de desconto e cliente sem número; de borderô disponível)"},
    {58, "058 - PROCESSO DE CARTÓRIO INVÁLIDO"},
    {61, "061 - ESTADO DO SACADO INVÁLIDO"},
    {62, "062 - CEP / ENDEREÇO DIVERGEM DO CORREIO"},
    {63, "063 - INSTRUÇÃO AGENDADA PARA AGÊNCIA"},
    {65, "065 - NÚMERO DE DIAS DE PROTESTO INVÁLIDO"},
    {74, "074 - TÍTULO FORA DE SEQÜÊNCIA"},
    {99, "099 - INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA"},
    {100, "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
};

// CNAB 240 species: by acronym, or their code given as it is.
struct TFiscEspecieSafra {
  // Compared with the title's species after trimming, with case significant: "DM" matches and "dm"
  // does not.
  const char* sigla;
  // Kept as two-character text so that the leading zero survives into the record.
  const char* codigo;
};
// The codes differ from those of CNAB 400: DM is "02" here and "01" there. A species missing from
// this list makes the title fail, whereas the other layout writes it as held.
constexpr TFiscEspecieSafra kEspecies240[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
                                              {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
// Used by GerarRegistroTransacao400, which falls back on the title's own text when no row matches.
constexpr TFiscEspecieSafra kEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};

// The titles and the total of the CNAB 400 file being written: the unit's,
// shared by every instance; the header sets them to zero, every detail adds
// to them and the trailer writes them.
int32_t QuantidadeTitulos400 = 0;
// Because a new header zeroes this sum and the count above, one CNAB 400 file has to be carried
// through to its trailer before the next is begun.
TFiscMoeda ValorTitulos400 = 0;

// ---- records ----------------------------------------------------------------

// What Safra's records are written from: values worked out once per title
// or per file.
struct TFiscRemessaSafra : cnab::TFiscContextoRemessa {
  // True when the batch layout version is 60. It changes what columns 61 and 62 of segment P are
  // taken from.
  bool Versao60 = false;
  // Filled by the two title methods before a record is built. CNAB 400 sets just Especie; CNAB 240
  // sets all six, because segment P reads each of them.
  std::string Especie, Caracteristica, CodigoMora, DataMora, DiasProtesto, CodigoDesconto;
  // Quantidade counts titles for the CNAB 400 trailer. Registros counts records for the CNAB 240
  // trailers and is changed between the two, since the batch and the file have different totals.
  int64_t Quantidade = 0, Registros = 0;
  TFiscMoeda Total = 0;
  // Borrowed array of four counts in the order simple, vinculada, caucionada, descontada. It is
  // null except while GerarRegistroTrailler240 runs, which owns the array as a local.
  const int* Quantidades = nullptr;
  // The amounts that belong to Quantidades, under the same indexes and with the same lifetime.
  const TFiscMoeda* Valores = nullptr;
};
using X = TFiscRemessaSafra;
// The cast is unchecked, so a record that uses it may be built only from a TFiscRemessaSafra.
// Contexto makes one; a plain TFiscContextoRemessa here would be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Ultimos comes first because FitLeft keeps the front of a text that is too long, while the agency
// must keep its end. "3069" becomes "03069" here, but "30690" through AgenciaDireita, so the two
// are not interchangeable.
std::string Agencia5(const C& x) { return text::FitLeft(Ultimos(x.Cedente.Agencia, 5), 5, '0'); }
// The agency with zeros on the right (CNAB 240).
std::string AgenciaDireita(const C& x) { return text::PadRight(x.Cedente.Agencia, 5, '0').substr(0, 5); }
// Anything but a natural person is written as a company; the payer's counterpart, Pessoa240, has a
// third value.
std::string Inscricao240(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
// An account without a digit gives a blank, which is why the columns that use it are text and not
// numeric.
std::string ContaDigitoDireita(const C& x) { return ADireita(x.Cedente.ContaDigito, 1); }
// The number as held, without the padding to nine digits that the CNAB 400 detail and the barcode
// apply.
std::string NossoNumero(const C& x) { return x.T().NossoNumero; }
// "9" is for a person who is neither natural nor legal. The CNAB 400 detail writes "03" in that
// case.
std::string Pessoa240(TFiscPessoa p) { return p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "9"; }
std::string Registros(const C& x) { return Num(Dados(x).Registros); }
// The index is 0 to 3 in the order of Quantidades and is not checked. The pointer must be set, so
// this works for the batch trailer alone.
std::string Quantidade(const C& x, int i) { return Num(Dados(x).Quantidades[i]); }
// Takes the same index as Quantidade, so a trailer's count and amount come from the same kind of
// collection.
std::string Valor(const C& x, int i) { return Centavos(Dados(x).Valores[i]); }
// The two message lines of segment R: the first and the second line, 40
// characters each (80 blanks without a message).
std::string MontarCampoMensagem(const TFiscTitulo& t) {
  // Lines after the second are not written in the segment.
  const std::vector<std::string>& m = t.Mensagem;
  if (m.empty()) return std::string(80, ' ');
  // Each part is cut and then padded to exactly 40, so the second line starts at the same column
  // however short the first is. With a single message line, the size test keeps m[1] from being
  // read and the second half is blank.
  return text::PadRight(cnab::Primeiros(m[0], 40), 40) + text::PadRight(cnab::Primeiros(m.size() > 1 ? m[1] : "", 40), 40);
}
// Decides what columns 206 to 218 of the CNAB 400 detail mean. They hold the penalty when the
// movement is an entry, a percentage is given and instruction 16 is asked for; otherwise they hold
// the abatement.
bool Multa400(const C& x) {
  const TFiscTitulo& t = x.T();
  // The instructions are compared by their first two characters without trimming, so "16" counts
  // but " 16" does not.
  return x.Movimento == "01" && t.PercentualMulta > 0 &&
         (t.Instrucao1.starts_with("16") || t.Instrucao2.starts_with("16"));
}

// Each row gives the first column (counted from 1), the width, the kind, a name or constant text
// and, where the value varies, its source. The rows join without a gap: 395 plus 6 ends at 400.
// Changing a width means moving the rows after it. The record's sequence is the constant 000001
// because the header is the first line.
const Registro kHeader400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 5, P::Numerico, "Agencia", Agencia5},
    {32, 8, P::Numerico, "Conta", fonte::Conta},
    {40, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {41, 6, P::TextoLivre, ""},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "422"}, {80, 15, P::TextoLivre, "BANCO SAFRA"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 291, P::TextoLivre, ""},
    {392, 3, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "000001"},
});
// The detail keeps the texts as keyed (case and accents).
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, "TipoInscricao", [](const C& x) {
       // Two digits here, while the CNAB 240 headers use a single one through Inscricao240.
       return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"); }},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 5, P::Numerico, "Agencia", Agencia5},
    {23, 9, P::Numerico, "Conta", [](const C& x) {
       // Eight digits of the account and one check digit fill columns 23 to 31: account "12345"
       // with digit "6" is written "000123456". LerRetorno400 splits the same columns the same
       // way.
       return text::FitLeft(x.Cedente.Conta, 8, '0') + text::FitLeft(x.Cedente.ContaDigito, 1, '0'); }},
    {32, 6, P::Texto, ""},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 9, P::Numerico, "NossoNumero", [](const C& x) { return text::FitLeft(Ultimos(x.T().NossoNumero, 9), 9, '0'); }},
    {72, 14, P::Texto, ""},
    {86, 6, P::Texto, "DataMora", [](const C& x) {
       // Without a date the source gives an empty text, not zeros, in contrast to the discount
       // date further down.
       return x.T().DataMoraJuros > 0 ? D6(x.T().DataMoraJuros) : std::string(); }},
    {92, 10, P::Texto, ""}, {102, 1, P::Numerico, "0"}, {103, 2, P::Numerico, "00"}, {105, 1, P::Texto, ""},
    {106, 2, P::Numerico, "Instrucao3", [](const C& x) { return Num(regras::InteiroOu(x.T().Instrucao3, 0)); }},
    {108, 1, P::TextoLivre, "Carteira", [](const C& x) { return x.T().Carteira; }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "422"}, {143, 5, P::Numerico, "00000"},
    {148, 2, P::TextoLivre, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {150, 1, P::Texto, "Aceite", fonte::Aceite},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return text::Trim(x.T().Instrucao1); }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) {
       // A third instruction of 1 or more takes this field over with "10", and the instruction's
       // own number goes to columns 106 and 107. With Instrucao3 empty, InteiroOu gives 0 and the
       // title's second instruction is written.
       return regras::InteiroOu(x.T().Instrucao3, 0) < 1 ? text::Trim(x.T().Instrucao2) : std::string("10"); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // Zeros are spelt out for an unset date, so D6 is not called with one.
       return x.T().DataDesconto > 0 ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "MultaOuAbatimento", [](const C& x) {
       // The penalty packs three parts into the 13 columns: six for the date, four for the
       // percentage times 100 and three zeros. With 2% the middle part is "0200". If the widths
       // stopped adding up to 13, the date would no longer stand at column 206.
       const TFiscTitulo& t = x.T();
       return Multa400(x) ? D6(t.DataMulta) + text::FitLeft(Vezes100(t.PercentualMulta), 4, '0') + "000"
                          : Centavos(t.ValorAbatimento); }},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) {
       // The payer may also be neither natural nor legal, hence the third code.
       return std::string(x.S().Pessoa == TFiscPessoa::pFisica ? "01" : x.S().Pessoa == TFiscPessoa::pJuridica ? "02" : "03"); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero; }},
    {315, 10, P::TextoLivre, "Bairro", fonte::Bairro},
    {325, 2, P::Texto, ""},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 30, P::TextoLivre, "Avalista", fonte::NomeAvalista},
    {382, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // The days from the due date to the write-off date. A title due on 10 April and written off
       // on 25 April gives 15. An unset date, or one on or before the due date, gives 0, so Dias
       // is not asked for a negative span.
       return Num(t.DataBaixa > t.Vencimento ? regras::Dias(t.Vencimento, t.DataBaixa) : 0); }},
    {385, 3, P::Texto, ""},
    {388, 1, P::Numerico, "TipoDesconto", [](const C& x) {
       // The kind of discount as this layout numbers it, four of them having a code. Segment P of
       // CNAB 240 knows the first two alone.
       switch (x.T().TipoDesconto) {
         case TFiscTipoDesconto::tdValorFixoAteDataInformada: return std::string("1");
         case TFiscTipoDesconto::tdPercentualAteDataInformada: return std::string("2");
         case TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido: return std::string("3");
         case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido: return std::string("5");
         // Covers a title without discount and also the kinds that have no case above.
         default: return std::string("0");
       } }},
    {389, 3, P::Numerico, "422"},
    {392, 3, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Quantidade is the number of titles, not of lines, so it is two less than the record's own
// sequence: three titles give 3 here and sequence 5.
const Registro kTrailer400(400, {
    {1, 1, P::Numerico, "9"}, {2, 367, P::Texto, ""},
    {369, 8, P::Numerico, "Quantidade", [](const C& x) { return Num(Dados(x).Quantidade); }},
    {377, 15, P::Numerico, "Valor", [](const C& x) { return Centavos(Dados(x).Total); }},
    {392, 3, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// The first record of a CNAB 240 file, with batch 0000 and kind 0. The document has 14 digits
// here, so the agency starts at column 53, one column before its place in the batch header.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao240},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::TextoLivre, ""},
    {53, 5, P::Numerico, "Agencia", AgenciaDireita},
    {58, 1, P::TextoLivre, ""},
    {59, 12, P::Numerico, "Conta", fonte::Conta},
    {71, 1, P::TextoLivre, "ContaDigito", ContaDigitoDireita},
    {72, 1, P::TextoLivre, ""},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::TextoLivre, "BANCO SAFRA S/A"}, {133, 10, P::TextoLivre, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 5, P::Numerico, "01600"}, {172, 69, P::TextoLivre, ""},
});
// The batch number is the constant 0001, because a file holds a single batch; the batch trailer
// repeats it and the two must agree. The document field is 15 wide, which moves the agency,
// account and company name one column to the right of the file header's.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::TextoLivre, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::TextoLivre, ""},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }},
    {17, 1, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao240},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::TextoLivre, ""},
    {54, 5, P::Numerico, "Agencia", AgenciaDireita},
    {59, 1, P::TextoLivre, ""},
    {60, 12, P::Numerico, "Conta", fonte::Conta},
    {72, 1, P::TextoLivre, "ContaDigito", ContaDigitoDireita},
    {73, 1, P::TextoLivre, ""},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::TextoLivre, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "DataCredito", [](const C& x) { return D8(x.Boleto.DataCreditoLanc); }},
    {208, 33, P::TextoLivre, ""},
});
// The main segment of a title. The rows start at column 18, the 17 before it being left to
// Segmento240. Besides the title it reads the values that GerarRegistroTransacao240 works out
// beforehand, so it can't be built from a bare context.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", AgenciaDireita},
    {23, 1, P::TextoLivre, "AgenciaDigito", [](const C& x) { return ADireita(x.Cedente.AgenciaDigito, 1); }},
    {24, 12, P::Numerico, "Conta", fonte::Conta},
    {36, 1, P::TextoLivre, "ContaDigito", ContaDigitoDireita},
    {37, 1, P::TextoLivre, ""},
    {38, 20, P::TextoLivre, "NossoNumero", NossoNumero},
    {58, 1, P::TextoLivre, "Carteira", [](const C& x) { return ADireita(x.T().Carteira, 1); }},
    {59, 1, P::Numerico, "Cadastramento", [](const C& x) {
       // A collection that is not registered, whichever kind it is, gives "2".
       return std::string(x.Cedente.TipoCarteira == TFiscTipoCarteira::tctRegistrada ? "1" : "2"); }},
    {60, 1, P::Numerico, "TipoDocumento", [](const C& x) { return std::string(x.Cedente.TipoDocumento == 2 ? "2" : "1"); }},
    {61, 1, P::Numerico, "Caracteristica", [](const C& x) {
       // Before version 60 the column tells the kind of collection (1, 3, 4 or 5).
       if (!Dados(x).Versao60) return Dados(x).Caracteristica;
       // In version 60 the same column tells who issues the slip: "1" for the bank, "2" for anyone
       // else.
       return std::string(x.Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite ? "1" : "2"); }},
    {62, 1, P::Numerico, "Distribuicao", [](const C& x) {
       // The constant applies unless LayoutVersaoLote is changed to 60, as the constructor sets
       // 45.
       if (!Dados(x).Versao60) return std::string("2");
       return std::string(x.Cedente.IdentDistribuicao == TFiscIdentDistribuicao::tbBancoDistribui ? "1" : "2"); }},
    {63, 15, P::TextoLivre, "NumeroDocumento", [](const C& x) {
       // A title without a document number is identified by its nosso número instead of a blank
       // field.
       return x.T().NumeroDocumento.empty() ? x.T().NossoNumero : x.T().NumeroDocumento; }},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "AgenciaCobradora", AgenciaDireita},
    {106, 1, P::TextoLivre, ""},
    {107, 2, P::Numerico, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return Dados(x).CodigoMora; }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) { return Dados(x).DataMora; }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return Dados(x).CodigoDesconto; }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // Both an amount and a date are needed: a date left on a title without discount is not
       // sent.
       return x.T().ValorDesconto > 0 && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::TextoLivre, "CodigoProtesto", [](const C& x) { return ADireita(x.T().Instrucao1, 1); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {224, 1, P::TextoLivre, "CodigoBaixa", [](const C& x) { return ADireita(text::Trim(x.T().Instrucao2), 1); }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // The distance is taken without its sign, unlike in CNAB 400. A write-off date five days
       // before the due date gives 5 here and 0 there. An unset date gives zeros.
       return t.DataBaixa > 0 ? Num(std::abs(regras::Dias(t.Vencimento, t.DataBaixa))) : std::string("000"); }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::TextoLivre, ""},
}));
// The payer and the guarantor. It is written for entries alone, directly after the title's segment
// P.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return Pessoa240(x.S().Pessoa); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", [](const C& x) { return text::Trim(x.S().NomeSacado); }},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // The blanks between the parts are added even when a part is empty, so a missing number
       // leaves two in a row.
       return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", [](const C& x) { return text::Trim(x.S().Bairro); }},
    {129, 5, P::Numerico, "CEP", [](const C& x) { return cnab::Primeiros(text::OnlyDigits(x.S().CEP), 5); }},
    {134, 3, P::Numerico, "SufixoCEP", [](const C& x) {
       // Punctuation is dropped before splitting, so "01001-000" gives "01001" for the field
       // before this one and "000" here.
       const std::string cep = text::OnlyDigits(x.S().CEP);
       // The size test is needed because substr throws when it starts beyond the end of the text.
       // A code of five digits or fewer has no suffix.
       return cep.size() > 5 ? cep.substr(5, 3) : std::string(); }},
    {137, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       // An empty document number means there is no guarantor, whatever his person type says. The
       // test comes first so that the type's default value is not written for nobody.
       return a.CNPJCPF.empty() ? std::string("0") : Pessoa240(a.Pessoa); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", [](const C& x) { return x.S().SacadoAvalista.CNPJCPF; }},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 3, P::Numerico, "422"},
    {213, 20, P::TextoLivre, "NossoNumero", NossoNumero},
    {233, 8, P::TextoLivre, ""},
}));
// Carries the penalty and the message lines; columns 18 to 65 are constant zeros. Like segment Q
// it follows an entry only.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
    {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       // "0" for no penalty, "1" for a fixed amount and "2" for a percentage. MultaValorFixo
       // counts only when PercentualMulta is above zero, since that field holds the figure in both
       // cases.
       return std::string(x.T().PercentualMulta > 0 ? (x.T().MultaValorFixo ? "1" : "2") : "0"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       // The same test as for the code, so code, date and figure are either given together or zero
       // together.
       return x.T().PercentualMulta > 0 ? D8(x.T().DataMulta) : std::string("00000000"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       // Two decimals without a separator: 2 is sent as 200, be it a percentage or an amount.
       return x.T().PercentualMulta > 0 ? Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 10, P::TextoLivre, ""},
    {100, 80, P::TextoLivre, "Mensagem", [](const C& x) { return MontarCampoMensagem(x.T()); }},
    {180, 61, P::TextoLivre, ""},
}));
// Four pairs of count and amount in a fixed order, 23 columns each. The index in each pair has to
// match the order of the arrays in GerarRegistroTrailler240, or the totals would land under
// another kind of collection.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", Registros},
    {24, 6, P::Numerico, "QtdSimples", [](const C& x) { return Quantidade(x, 0); }},
    {30, 17, P::Numerico, "ValorSimples", [](const C& x) { return Valor(x, 0); }},
    {47, 6, P::Numerico, "QtdVinculada", [](const C& x) { return Quantidade(x, 1); }},
    {53, 17, P::Numerico, "ValorVinculada", [](const C& x) { return Valor(x, 1); }},
    {70, 6, P::Numerico, "QtdCaucionada", [](const C& x) { return Quantidade(x, 2); }},
    {76, 17, P::Numerico, "ValorCaucionada", [](const C& x) { return Valor(x, 2); }},
    {93, 6, P::Numerico, "QtdDescontada", [](const C& x) { return Quantidade(x, 3); }},
    {99, 17, P::Numerico, "ValorDescontada", [](const C& x) { return Valor(x, 3); }},
    {116, 125, P::Texto, ""},
});
// Closes the file. The batch count is the constant 000001, in line with the single batch 0001, and
// Registros must by now include the file's own header and trailer.
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", Registros},
    {30, 6, P::Numerico, "000000"}, {36, 205, P::Texto, ""},
});

// ---- return records ---------------------------------------------------------

TFiscBancoSafra& Banco(Y& x) { return static_cast<TFiscBancoSafra&>(x.Layout); }
// Reads the two digits from the line itself, so a row for one field can ask for the occurrence
// wherever it stands. Text that is no number gives 0.
int Ocorrencia(const Y& x, size_t inicio) { return static_cast<int>(regras::InteiroOu(Campo(x.Linha, inicio, 2), 0)); }
// A date of the file, left unset when it is not given.
template <TFiscData TFiscTitulo::*M>
void DataSeDia6(Y& x, std::string_view v) {
  // Only the day is looked at: "000000" leaves the title's date alone, while a blank field is
  // still passed to Data6.
  if (v.substr(0, 2) != "00") x.T().*M = cnab::Data6(v, 1);
}

// A "ddmmyyyy" date of a segment, the title's date left as it is when the
// field is all zeros.
template <TFiscData TFiscTitulo::*M>
void DataSeNaoZeros8(Y& x, std::string_view v) {
  // All eight characters must be zeros for the field to be passed over, a stricter test than that
  // of DataSeDia6.
  if (v != "00000000") x.T().*M = cnab::Data8(v, 1);
}

// The columns of a return detail are not all those of the remittance: the document number moves
// from 111 to 117, because the return puts the occurrence date in 111 to 116.
constexpr cnab::TFiscCampoLido kDetalheProprio400[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {63, 9, para::NossoNumero},
    {108, 1, para::Carteira},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {174, 2, para::Texto<&TFiscTitulo::EspecieDoc>},
    {109, 2, [](Y& x, std::string_view) {
       // The field's text is ignored and the whole line used, because the occurrence and its
       // reason, in columns 105 to 107, are handled together.
       const int ocorrencia = Ocorrencia(x, 109);
       x.T().OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(ocorrencia);
       // Other occurrences leave the two reason lists empty, even if something stands in columns
       // 105 to 107.
       if (ocorrencia != 3) return;
       // Kept as the three characters of the file. "015" goes into the first list as it is and,
       // read as 15, gives "015 - CEP ZERADO" in the second.
       const std::string motivo(Campo(x.Linha, 105, 3));
       x.T().MotivoRejeicaoComando.push_back(motivo);
       x.T().DescricaoMotivoRejeicaoComando.push_back(Banco(x).CodMotivoRejeicaoToDescricao(
           T::toRetornoRegistroRecusado, static_cast<int>(regras::InteiroOu(motivo, 0)))); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, DataSeDia6<&TFiscTitulo::Vencimento>},
    {296, 6, DataSeDia6<&TFiscTitulo::DataCredito>},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
};
// The collection fee on (176 to 292).
constexpr auto kDetalheLido400 = cnab::Concat(kDetalheProprio400, std::span(para::kValores400).last<8>());
// A detail is known by its first character; header and trailer start with others and match no row.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido400}};

// Segment T identifies the title. Just nine of the 20 columns that the remittance gives the nosso
// número are taken, which agrees with TamanhoMaximoNossoNum. The occurrence type set in the last
// row is needed afterwards by Motivos240.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {58, 1, para::Carteira},
    {74, 8, DataSeNaoZeros8<&TFiscTitulo::Vencimento>},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {38, 9, para::NossoNumero},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {16, 2, [](Y& x, std::string_view) { x.T().OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(Ocorrencia(x, 16)); }},
};
// Adds the reasons of a segment T. It relies on OcorrenciaOriginal.Tipo being set already, since
// the wording depends on the occurrence.
void Motivos240(Y& x) {
  TFiscTitulo& t = x.T();
  // Five reasons of two characters, at 214, 216, 218, 220 and 222. Two characters reach 99 at
  // most, so code 100 of the table can come from CNAB 400 only.
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string motivo(Campo(x.Linha, p, 2));
    // Blanks are skipped but "00" is not: for a refused entry it is worded "000 - Outros Motivos".
    if (text::Trim(motivo).empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    // For an occurrence other than a refusal this adds an empty text. It is added all the same, so
    // that the two lists keep equal length and position.
    t.DescricaoMotivoRejeicaoComando.push_back(
        Banco(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
}
// The amounts and dates of the payment. They complete the title of the segment T before them, so a
// U must follow its own T.
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {18, 15, para::MoraJuros},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, para::Valor<&TFiscTitulo::ValorPago>},
    {93, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {108, 15, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {138, 8, DataSeNaoZeros8<&TFiscTitulo::DataOcorrencia>},
    {146, 8, DataSeNaoZeros8<&TFiscTitulo::DataCredito>},
};
// The flag tells which segment opens a title: T does and U goes on with it. Setting it for U as
// well would split one title into two.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, Motivos240},
    {"U", false, kSegmentoULido},
};

// Common start of the context for each record of both layouts. Title, sequence, movement and
// totals keep their defaults, and the caller fills in those that its record reads.
TFiscRemessaSafra Contexto(TFiscBancoSafra& banco, TFiscBoleto& b, int numeroRemessa) {
  TFiscRemessaSafra x{{banco, b, b.Cedente}};
  x.Banco = 422;
  x.NumeroRemessa = numeroRemessa;
  return x;
}

}  // namespace

// Gives the field table by the record's own first character: '0', '1' or '9'.
std::span<const TFiscCampoCNAB> SafraRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'9', kTrailer400}});
}
// Kinds are mixed with letters: 'A' is the file header and 'L' the batch header, P, Q and R are
// the segments, '5' and '9' the trailers.
std::span<const TFiscCampoCNAB> SafraRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'5', kTraillerLote}, {'9', kTraillerArquivo}});
}

// These values steer shared code and this class alike. TamanhoConta also sets how many columns
// LerRetorno400 reads for the account, so changing it shifts what is read.
TFiscBancoSafra::TFiscBancoSafra(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Banco Safra";
  Numero = 422;
  Digito = 7;
  TamanhoAgencia = 5;
  TamanhoConta = 8;
  TamanhoCarteira = 1;
  // The same nine digits that the barcode, the printed number and both return readers use.
  TamanhoMaximoNossoNum = 9;
  LayoutVersaoArquivo = 87;
  // 45 keeps segment P in its older form; setting 60 after construction switches columns 61 and
  // 62.
  LayoutVersaoLote = 45;
}

// Modulo 11 over the nosso número as held, without padding it first. The result is a single digit
// for any remainder.
std::string TFiscBancoSafra::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // The calculator is a member shared between calls, so its standard setting is restored before
  // each use, then the number is given, and only after Calcular can the remainder be read.
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  // 11 minus the remainder would give 11 for 0 and 10 for 1, which don't fit one digit, hence the
  // two special cases. A remainder of 4 gives "7" and one of 10 gives "1".
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoSafra::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // Keeps the end of a longer number and fills a shorter one: "1234567890" gives "234567890" and
  // "123" gives "000000123". The check digit is not added here.
  return text::FitLeft(Ultimos(titulo.NossoNumero, 9), 9, '0');
}

std::string TFiscBancoSafra::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  // Agency "3069", account "12345" and digit "6" print as "03069 / 000123456". The digit follows
  // the account without a separator, as in the free field.
  return text::FitLeft(Ultimos(c.Agencia, 5), 5, '0') + " / " + text::FitLeft(c.Conta, 8, '0') +
         text::FitLeft(c.ContaDigito, 1, '0');
}

std::string TFiscBancoSafra::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // The free field must be exactly 25 digits: 1 + 5 + 8 + 1 + 9 + 1. The same account with nosso
  // número 123 gives "7", "03069", "00012345", "6", "000000123" and "2" in a row. Each part is
  // therefore brought to its width here, whatever the length of the company's data.
  const std::string livre = "7" + text::FitLeft(Ultimos(c.Agencia, 5), 5, '0') +
                            text::FitLeft(text::Trim(c.Conta), 8, '0') + text::FitLeft(c.ContaDigito, 1, '0') +
                            text::FitLeft(Ultimos(titulo.NossoNumero, 9), 9, '0') + "2";
  // The barcode begins with the bank number 422 and the currency digit 9; the free field fills its
  // last 25 positions.
  return MontarCodigoBarrasDoCampoLivre("4229", titulo, livre);
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoSafra::CodOcorrenciaToTipo(int codigo) {
  // Used by both return readers, since the occurrence codes are not kept apart by layout.
  return kOcorrencias.Tipo(codigo, TFiscLayoutRemessa::c400);
}
std::string TFiscBancoSafra::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type outside the table is answered with "02", so the result is always a number.
  return Dois(kOcorrencias.Codigo(tipo, TFiscLayoutRemessa::c400).value_or(2));
}
std::string TFiscBancoSafra::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // The description is found through the code, so an unlisted type gets the text of 02. std::stoi
  // would throw on an empty text, which TipoOcorrenciaToCod does not return.
  const char* texto = kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  return texto ? texto : "";
}
TFiscTipoOcorrencia TFiscBancoSafra::CodOcorrenciaToTipoRemessa(int codigo) {
  // A code without a row is read as an entry, the counterpart of Movimento, which writes unlisted
  // commands as 01.
  return kRemessa400.Tipo(codigo, TFiscLayoutRemessa::c400, T::toRemessaRegistrar);
}
std::string TFiscBancoSafra::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // The reasons are worded for refused entries alone; with any other occurrence the same number
  // gives an empty text.
  if (tipo != T::toRetornoRegistroRecusado) return {};
  if (const char* texto = cnab::Procurar(kMotivosRecusa, motivo)) return texto;
  // The number is filled to three digits to look like the listed ones: 5 gives "005 - Outros
  // Motivos".
  return text::PadLeft(std::to_string(motivo), 3, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoSafra::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // The file number is 3 digits: a larger one would be written cut.
  if (numeroRemessa > 999)
    throw EFiscBoleto("Banco Safra: o número da remessa (" + std::to_string(numeroRemessa) +
                      ") excede as 3 posições do arquivo CNAB 400");
  // Kept because the detail and trailer methods don't receive the number, yet write it in columns
  // 392 to 394. The header must therefore come first.
  FNumeroRemessa = numeroRemessa;
  // Reset after the check of the number, so a refused number leaves the running totals untouched.
  QuantidadeTitulos400 = 0;
  ValorTitulos400 = 0;
  remessa.push_back(regras::MaiusculasAscii400(kHeader400.Montar(Contexto(*this, Boleto(), numeroRemessa))));
}

// Adds one title to the file and to its totals. The values that depend on several fields are
// settled here; the rest is read from the title by the field table.
void TFiscBancoSafra::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  ++QuantidadeTitulos400;
  ValorTitulos400 += t.ValorDocumento;
  TFiscRemessaSafra x = Contexto(*this, Boleto(), FNumeroRemessa);
  x.Titulo = &t;
  // The sequence is the number of lines already there plus one, so the first title after the
  // header gets 2. This holds as long as the list contains this file alone, one record to an
  // element.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // Must be set before the record is built: besides filling columns 109 and 110 it decides,
  // through Multa400, between penalty and abatement.
  x.Movimento = Movimento(kRemessa400, t.OcorrenciaOriginal.Tipo);
  // The trimmed text names a species of the list; any other is written as
  // held.
  const std::string especieDoc = text::Trim(t.EspecieDoc);
  // The fallback for a species outside the list, right-aligned in two characters. The loop below
  // overwrites it when a name matches, so "DM" ends as "01".
  x.Especie = ADireita(t.EspecieDoc, 2);
  for (const auto& e : kEspecies400)
    if (especieDoc == e.sigla) x.Especie = e.codigo;
  // The line is not upper-cased, in contrast to the header and the trailer.
  remessa.push_back(kDetalhe400.Montar(x));
}

void TFiscBancoSafra::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  TFiscRemessaSafra x = Contexto(*this, Boleto(), FNumeroRemessa);
  // Counted like a detail: a header and three titles put the trailer at 5.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // The totals are only read here, not cleared; the next header does that.
  x.Quantidade = QuantidadeTitulos400;
  x.Total = ValorTitulos400;
  remessa.push_back(regras::MaiusculasAscii400(kTrailer400.Montar(x)));
}

// Checks the file against the company, takes over the company's data if asked to, and then reads
// the details. The checks stand first so that a file refused by them changes neither the company
// nor the titles.
void TFiscBancoSafra::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 14));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.DataArquivo = cnab::Data6(header, 95);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 392, 3), 0));
  // Agency, account and document are taken from the first detail, not from the header. A file with
  // a header alone gives an empty line here instead of an access past the end.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 18, 5));
  const std::string agenciaDigito = text::Trim(Campo(primeira, 22, 1));
  // With TamanhoConta at 8 this covers columns 23 to 30, and the digit follows in 31.
  const std::string conta = text::Trim(Campo(primeira, 23, static_cast<size_t>(TamanhoConta)));
  const std::string contaDigito(Campo(primeira, 31, 1));
  const std::string cnpj(Campo(primeira, 4, 14));
  // Agency and account are compared in this layout, with no document given; LerRetorno240 does the
  // reverse.
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  // The company code is compared as text after filling it to 14 digits: "123456" has to appear as
  // "00000000123456". The comparison is skipped when the company is to be read from the file,
  // because the code is replaced then.
  if (!b.LeCedenteRetorno && codigo != text::FitLeft(c.CodigoCedente, 14, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  // Set whether or not LeCedenteRetorno is on, unlike the fields below it. Anything but 1 counts
  // as a company.
  c.TipoInscricao = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    try {
      // The try block holds this call alone, so that a document it refuses does not stop the name,
      // agency and account from being taken over.
      c.SetCNPJCPF(cnpj);
    } catch (const quinvo::Exception&) {
      // an invalid number in the file leaves the company's
    }
    c.CodigoCedente = codigo;
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  // An amount that is not a number reads 0.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoSafra::GerarRegistroHeader240(int numeroRemessa) {
  // Remembered for the segments and trailers, whose methods are not given the number.
  FNumeroRemessa = numeroRemessa;
  // Sequence, counts and amounts belong to one file. Without this reset a second file from the
  // same instance would go on numbering and adding from the first.
  FSequencia = 0;
  FQuantidadeCobrancaSimples = FQuantidadeCobrancaVinculada = FQuantidadeCobrancaCaucionada =
      FQuantidadeCobrancaDescontada = 0;
  FValorCobrancaSimples = FValorCobrancaVinculada = FValorCobrancaCaucionada = FValorCobrancaDescontada = 0;
  // One context serves both headers, as neither reads title data. They are returned as one text
  // with a line break between them and none at the end.
  const TFiscRemessaSafra x = Contexto(*this, Boleto(), numeroRemessa);
  // The headers' text is upper-cased as a whole, accented letters included;
  // the segments keep the texts as keyed.
  return dfe::texto::Maiusculas(kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x));
}

// Writes one title as segment P, followed by Q and R for an entry, and adds it to the totals of
// its kind of collection. It also changes the title itself: Instrucao1 is rewritten to the protest
// code that segment P reads.
std::string TFiscBancoSafra::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  TFiscRemessaSafra x = Contexto(*this, Boleto(), FNumeroRemessa);
  x.Titulo = &t;
  const std::string especieDoc = text::Trim(t.EspecieDoc);
  // A species by its trimmed name, or a code exactly as held.
  for (const auto& e : kEspecies240) {
    // The name is compared trimmed, so " DS " still gives "04".
    if (especieDoc == e.sigla) x.Especie = e.codigo;
    // A title may also hold the code itself. "04" is accepted as it is, but not with blanks around
    // it.
    if (t.EspecieDoc == e.codigo) x.Especie = e.codigo;
  }
  // Thrown before the totals and the sequence are touched, so a refused title leaves no trace in
  // the trailers.
  if (x.Especie.empty()) throw EFiscBoleto("Espécie de documento informada incorretamente!");
  x.Movimento = Movimento(kRemessa240, t.OcorrenciaOriginal.Tipo);
  // The two pointers select one count and its amount together, starting with simple collection, so
  // the addition after the switch is written once and the pair can't drift apart.
  int* quantidade = &FQuantidadeCobrancaSimples;
  TFiscMoeda* valor = &FValorCobrancaSimples;
  x.Caracteristica = "1";
  switch (c.CaracTitulo) {
    case TFiscCaracTitulo::tcVinculada:
      quantidade = &FQuantidadeCobrancaVinculada, valor = &FValorCobrancaVinculada, x.Caracteristica = "5";
      break;
    case TFiscCaracTitulo::tcCaucionada:
      quantidade = &FQuantidadeCobrancaCaucionada, valor = &FValorCobrancaCaucionada, x.Caracteristica = "3";
      break;
    case TFiscCaracTitulo::tcDescontada:
      quantidade = &FQuantidadeCobrancaDescontada, valor = &FValorCobrancaDescontada, x.Caracteristica = "4";
      break;
    default: break;  // simple collection, also for the characteristics the bank has no code for
  }
  // Done for each movement, not just for entries: a write-off is counted with its document value
  // too.
  ++*quantidade;
  *valor += t.ValorDocumento;
  // Read for each title, because LayoutVersaoLote can be changed after construction.
  x.Versao60 = LayoutVersaoLote == 60;
  // "3" with a zero date stands when no interest is charged; the next block replaces it only if
  // there is an amount.
  x.CodigoMora = "3";
  x.DataMora = "00000000";
  if (t.ValorMoraJuros > 0) {
    // A code given on the title wins; "1" is the choice when it is empty.
    x.CodigoMora = t.CodigoMora.empty() ? "1" : t.CodigoMora;
    if (t.DataMoraJuros > 0) x.DataMora = D8(t.DataMoraJuros);
  }
  x.DiasProtesto = "00";
  // Both a protest date and at least one day are required. If either is missing the title is sent
  // without protest, with "3" and "00".
  if (t.DataProtesto > 0 && t.DiasDeProtesto >= 1) {
    // Codes that the caller may choose and that are left as they are. The comparison is exact, so
    // "01" is not among them and is replaced.
    static const char* const kMantidas[] = {"1", "2", "4", "5", "8", "9"};
    const bool mantida = std::any_of(std::begin(kMantidas), std::end(kMantidas),
                                     [&](const char* k) { return t.Instrucao1 == k; });
    // Otherwise the kind of days decides: "2" for working days, "1" for the rest.
    if (!mantida)
      t.Instrucao1 = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? "2" : "1";
    x.DiasProtesto = Num(t.DiasDeProtesto);
  } else {
    // Overwrites whatever the title held, so an earlier instruction does not survive this call. It
    // has to happen before segment P is built, which copies the last character to column 221.
    t.Instrucao1 = "3";
  }
  // Kinds other than the two below are sent as "0", including those by day that CNAB 400 has codes
  // for.
  x.CodigoDesconto = "0";
  if (t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada) x.CodigoDesconto = "1";
  if (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada) x.CodigoDesconto = "2";
  std::vector<std::string> registros;
  // Raises the sequence before building, so numbering starts at 1 and runs on across titles: an
  // entry takes 1 to 3 and a write-off after it takes 4. FSequencia is thus also the number of
  // segments, which the trailers rely on.
  auto segmento = [&](const Registro& r) {
    x.Sequencia = ++FSequencia;
    registros.push_back(r.Montar(x));
  };
  segmento(kSegmentoP);
  // Changes to a title already registered are sent as segment P alone.
  if (x.Movimento == "01") {
    segmento(kSegmentoQ);
    segmento(kSegmentoR);
  }
  return regras::Linhas(registros);
}

// Builds both trailers from the totals gathered since the header. The list handed in is not used,
// as the counts are kept in the members.
std::string TFiscBancoSafra::GerarRegistroTrailler240(std::vector<std::string>&) {
  TFiscRemessaSafra x = Contexto(*this, Boleto(), FNumeroRemessa);
  // The order fixes the indexes used by the batch trailer, and must be the same in both arrays.
  const int quantidades[] = {FQuantidadeCobrancaSimples, FQuantidadeCobrancaVinculada, FQuantidadeCobrancaCaucionada,
                             FQuantidadeCobrancaDescontada};
  const TFiscMoeda valores[] = {FValorCobrancaSimples, FValorCobrancaVinculada, FValorCobrancaCaucionada,
                                FValorCobrancaDescontada};
  // Points into the local arrays, which is enough because both records are built before the method
  // returns.
  x.Quantidades = quantidades;
  x.Valores = valores;
  // The batch has the segments plus its own header and trailer: one entry with three segments
  // gives 5.
  x.Registros = FSequencia + 2;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  // The file adds its header and trailer, so the same example gives 7. It is changed only after
  // the batch trailer is built, since both read the same field.
  x.Registros = FSequencia + 4;
  return texto + kTraillerArquivo.Montar(x);
}

void TFiscBancoSafra::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // The bank number stands at column 1 in this layout, not at 77.
  const std::string header = regras::BankHeader(retorno, 1, Numero, b.NomeArqRetorno, Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string cnpj = Doc(Campo(header, 19, 14));
  // The company is recognised by its document alone; agency and account are passed empty.
  ValidarDadosRetorno({}, {}, cnpj, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    // Inside the condition here, so a company that is not to be read from the file keeps its type.
    c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(1, [&] { c.SetCNPJCPF(cnpj); });
    // The columns are filled with zeros or blanks around the number, so both are removed before it
    // is kept.
    c.Convenio = regras::SemZerosETrim(Campo(header, 33, 9));
    c.SetAgencia(text::Trim(Campo(header, 53, 5)));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    c.SetConta(text::Trim(Campo(header, 59, 12)));
    c.ContaDigito = text::Trim(Campo(header, 71, 1));
  }
  // Titles of an earlier reading are dropped, or a second call would add to them. It comes after
  // the validation, so a file refused there leaves the list as it was.
  b.LimparTitulos();
  // Only the detail records (kind 3) are segments.
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is not a number reads 0
  // Starts after the file header and stops before the last line, so of eight lines those at 1 to 6
  // are looked at. Writing i + 1 on the left avoids the unsigned wrap that size() - 1 would give
  // for an empty list. Each line is handed over singly and its segment letter read at column 14.
  for (size_t i = 1; i + 1 < retorno.size(); ++i)
    if (Campo(retorno[i], 8, 1) == "3") cnab::LerDetalhes(retorno, i, i + 1, 14, 1, kRetorno240, x);
}

}  // namespace quinvo::boleto
