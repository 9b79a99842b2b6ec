// Banco Safra: numbering, barcode, code tables, CNAB 400 and CNAB 240.
#include "boleto/banks/safra.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
using regras::ADireita;

struct TFiscOcorrenciaSafra {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaSafra kOcorrencias[] = {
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

struct TFiscCodigoSafra {
  int codigo;
  T tipo;
};
// Remittance codes, CNAB 400 (also read back).
constexpr TFiscCodigoSafra kRemessa400[] = {
    {2, T::toRemessaBaixar},          {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento}, {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarExclusivoCliente}, {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},       {10, T::toRemessaNaoProtestar},
    {11, T::toRemessaNaoCobrarJurosMora}, {16, T::toRemessaCobrarJurosMora},
    {31, T::toRemessaAlterarValorTitulo},
};
constexpr TFiscCodigoSafra kRemessa240[] = {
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
template <size_t N>
std::string Movimento(const TFiscCodigoSafra (&tabela)[N], T tipo) {
  for (const auto& c : tabela)
    if (c.tipo == tipo) return Dois(c.codigo);
  return "01";
}

struct TFiscMotivoSafra {
  int codigo;
  const char* texto;
};
// The refused-entry reasons the bank words; any other code reads
// "Outros Motivos".
constexpr TFiscMotivoSafra kMotivosRecusa[] = {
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
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieSafra kEspecies240[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
                                              {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
constexpr TFiscEspecieSafra kEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};

// ---- records ----------------------------------------------------------------

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 5, P::Numerico, nullptr, "Agencia"},
    {32, 8, P::Numerico, nullptr, "Conta"}, {40, 1, P::Numerico, nullptr, "ContaDigito"}, {41, 6, P::Texto, ""},
    {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "422"}, {80, 15, P::Texto, "BANCO SAFRA"},
    {95, 6, P::Numerico, nullptr, "Data"}, {101, 291, P::Texto, ""}, {392, 3, P::Numerico, nullptr, "NumeroRemessa"},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 5, P::Numerico, nullptr, "Agencia"}, {23, 9, P::Numerico, nullptr, "Conta"}, {32, 6, P::Texto, ""},
    {38, 25, P::TextoLiteral, nullptr, "SeuNumero"}, {63, 9, P::Numerico, nullptr, "NossoNumero"},
    {72, 14, P::Texto, ""}, {86, 6, P::Texto, nullptr, "DataMora"}, {92, 10, P::Texto, ""},
    {102, 1, P::Numerico, "0"}, {103, 2, P::Numerico, "00"}, {105, 1, P::Texto, ""},
    {106, 2, P::Numerico, nullptr, "Instrucao3"}, {108, 1, P::TextoLiteral, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::TextoLiteral, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "422"}, {143, 5, P::Numerico, "00000"}, {148, 2, P::TextoLiteral, nullptr, "Especie"},
    {150, 1, P::Texto, nullptr, "Aceite"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 2, P::Numerico, nullptr, "Instrucao1"}, {159, 2, P::Numerico, nullptr, "Instrucao2"},
    {161, 13, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "MultaOuAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 40, P::TextoLiteral, nullptr, "NomeSacado"},
    {275, 40, P::TextoLiteral, nullptr, "Endereco"}, {315, 10, P::TextoLiteral, nullptr, "Bairro"},
    {325, 2, P::Texto, ""}, {327, 8, P::TextoLiteral, nullptr, "CEP"}, {335, 15, P::TextoLiteral, nullptr, "Cidade"},
    {350, 2, P::TextoLiteral, nullptr, "UF"}, {352, 30, P::TextoLiteral, nullptr, "Avalista"},
    {382, 3, P::Numerico, nullptr, "DiasBaixa"}, {385, 3, P::Texto, ""}, {388, 1, P::Numerico, nullptr, "TipoDesconto"},
    {389, 3, P::Numerico, "422"}, {392, 3, P::Numerico, nullptr, "NumeroRemessa"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {
    {1, 1, P::Numerico, "9"}, {2, 367, P::Texto, ""}, {369, 8, P::Numerico, nullptr, "Quantidade"},
    {377, 15, P::Numerico, nullptr, "Valor"}, {392, 3, P::Numerico, nullptr, "NumeroRemessa"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"}, {33, 20, P::Texto, ""},
    {53, 5, P::Numerico, nullptr, "Agencia"}, {58, 1, P::Texto, ""}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, ""}, {73, 30, P::Texto, nullptr, "Cedente"},
    {103, 30, P::Texto, "BANCO SAFRA S/A"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, "01600"}, {172, 69, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, nullptr, "VersaoLote"},
    {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Texto, ""}, {54, 5, P::Numerico, nullptr, "Agencia"}, {59, 1, P::Texto, ""},
    {60, 12, P::Numerico, nullptr, "Conta"}, {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, nullptr, "DataCredito"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 20, P::Texto, nullptr, "NossoNumero"}, {58, 1, P::Texto, nullptr, "Carteira"},
          {59, 1, P::Numerico, nullptr, "Cadastramento"}, {60, 1, P::Numerico, nullptr, "TipoDocumento"},
          {61, 1, P::Numerico, nullptr, "Caracteristica"}, {62, 1, P::Numerico, nullptr, "Distribuicao"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, nullptr, "AgenciaCobradora"},
          {106, 1, P::Texto, ""}, {107, 2, P::Numerico, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Texto, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Texto, nullptr, "CodigoBaixa"}, {225, 3, P::Numerico, nullptr, "DiasBaixa"},
          {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 5, P::Numerico, nullptr, "CEP"},
          {134, 3, P::Numerico, nullptr, "SufixoCEP"}, {137, 15, P::Texto, nullptr, "Cidade"},
          {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, nullptr, "TipoAvalista"},
          {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"}, {170, 40, P::Texto, nullptr, "NomeAvalista"},
          {210, 3, P::Numerico, "422"}, {213, 20, P::Texto, nullptr, "NossoNumero"}, {233, 8, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
          {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 10, P::Texto, ""},
          {100, 80, P::Texto, nullptr, "Mensagem"}, {180, 61, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, nullptr, "QtdSimples"},
    {30, 17, P::Numerico, nullptr, "ValorSimples"}, {47, 6, P::Numerico, nullptr, "QtdVinculada"},
    {53, 17, P::Numerico, nullptr, "ValorVinculada"}, {70, 6, P::Numerico, nullptr, "QtdCaucionada"},
    {76, 17, P::Numerico, nullptr, "ValorCaucionada"}, {93, 6, P::Numerico, nullptr, "QtdDescontada"},
    {99, 17, P::Numerico, nullptr, "ValorDescontada"}, {116, 125, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, "422"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"}, {30, 6, P::Numerico, "000000"},
    {36, 205, P::Texto, ""},
};

std::string Registro(int tamanho, const Campos& campos, const std::vector<std::string>& v) {
  return MontarRegistroCNAB(tamanho, campos, v);
}
TFiscData Data8OuZero(std::string_view l, size_t inicio) {
  return Campo(l, inicio, 8) == "00000000" ? 0 : cnab::Data8(l, inicio);
}

}  // namespace

std::span<const TFiscCampoCNAB> SafraRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}
std::span<const TFiscCampoCNAB> SafraRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    case '5': return kTraillerLote;
    case '9': return kTraillerArquivo;
    default: return {};
  }
}

TFiscBancoSafra::TFiscBancoSafra(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Banco Safra";
  Numero = 422;
  Digito = 7;
  TamanhoAgencia = 5;
  TamanhoConta = 8;
  TamanhoCarteira = 1;
  TamanhoMaximoNossoNum = 9;
  LayoutVersaoArquivo = 87;
  LayoutVersaoLote = 45;
}

std::string TFiscBancoSafra::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoSafra::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return text::FitLeft(Ultimos(titulo.NossoNumero, 9), 9, '0');
}

std::string TFiscBancoSafra::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return text::FitLeft(Ultimos(c.Agencia, 5), 5, '0') + " / " + text::FitLeft(c.Conta, 8, '0') +
         text::FitLeft(c.ContaDigito, 1, '0');
}

std::string TFiscBancoSafra::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string livre = "7" + text::FitLeft(Ultimos(c.Agencia, 5), 5, '0') +
                            text::FitLeft(text::Trim(c.Conta), 8, '0') + text::FitLeft(c.ContaDigito, 1, '0') +
                            text::FitLeft(Ultimos(titulo.NossoNumero, 9), 9, '0') + "2";
  const std::string semDigito = "4229" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoSafra::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoSafra::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return Dois(o.codigo);
  return "02";
}
std::string TFiscBancoSafra::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}
TFiscTipoOcorrencia TFiscBancoSafra::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa400)
    if (r.codigo == codigo) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoSafra::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  if (tipo != T::toRetornoRegistroRecusado) return {};
  for (const auto& m : kMotivosRecusa)
    if (m.codigo == motivo) return m.texto;
  return text::PadLeft(std::to_string(motivo), 3, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoSafra::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // The file number is 3 digits: a larger one would be written cut.
  if (numeroRemessa > 999)
    throw EFiscBoleto("Banco Safra: o número da remessa (" + std::to_string(numeroRemessa) +
                      ") excede as 3 posições do arquivo CNAB 400");
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  FNumeroRemessa = numeroRemessa;
  fQuantidade400 = 0;
  fValor400 = 0;
  remessa.push_back(Registro(400, kHeader400,
                             {text::FitLeft(Ultimos(c.Agencia, 5), 5, '0'), c.Conta, c.ContaDigito, c.Nome,
                              FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)}));
}

void TFiscBancoSafra::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  ++fQuantidade400;
  fValor400 += t.ValorDocumento;
  const std::string movimento = Movimento(kRemessa400, t.OcorrenciaOriginal.Tipo);
  const std::string especieDoc = text::Trim(t.EspecieDoc);
  std::string especie = ADireita(especieDoc, 2);
  for (const auto& e : kEspecies400)
    if (especieDoc == e.sigla) especie = e.codigo;
  const int64_t instrucao3 = regras::InteiroOu(t.Instrucao3, 0);
  const bool multa = movimento == "01" && t.PercentualMulta > 0 &&
                     (text::Trim(t.Instrucao1).starts_with("16") || text::Trim(t.Instrucao2).starts_with("16"));
  const std::string multaOuAbatimento =
      multa ? D6(t.DataMulta) + text::FitLeft(Vezes100(t.PercentualMulta), 4, '0') + "000" : Centavos(t.ValorAbatimento);
  const int64_t diasBaixa = t.DataBaixa > t.Vencimento ? regras::Dias(t.Vencimento, t.DataBaixa) : 0;
  std::string tipoDesconto = "0";
  switch (t.TipoDesconto) {
    case TFiscTipoDesconto::tdValorFixoAteDataInformada: tipoDesconto = "1"; break;
    case TFiscTipoDesconto::tdPercentualAteDataInformada: tipoDesconto = "2"; break;
    case TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido: tipoDesconto = "3"; break;
    case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido: tipoDesconto = "5"; break;
    default: break;
  }
  remessa.push_back(Registro(
      400, kDetalhe400,
      {c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02", Doc(c.CNPJCPF), text::FitLeft(Ultimos(c.Agencia, 5), 5, '0'),
       text::FitLeft(c.Conta, 8, '0') + text::FitLeft(c.ContaDigito, 1, '0'), t.SeuNumero,
       text::FitLeft(Ultimos(t.NossoNumero, 9), 9, '0'), t.DataMoraJuros > 0 ? D6(t.DataMoraJuros) : "",
       Num(instrucao3), t.Carteira, movimento, t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento),
       especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), text::Trim(t.Instrucao1),
       instrucao3 < 1 ? text::Trim(t.Instrucao2) : "10", Vezes100(t.ValorMoraJuros),
       t.DataDesconto > 0 ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto), Centavos(t.ValorIOF),
       multaOuAbatimento,
       s.Pessoa == TFiscPessoa::pFisica     ? "01"
       : s.Pessoa == TFiscPessoa::pJuridica ? "02"
                                            : "03",
       Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, s.CEP, s.Cidade, s.UF,
       s.SacadoAvalista.NomeAvalista, Num(diasBaixa), tipoDesconto, Num(FNumeroRemessa),
       Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoSafra::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Registro(400, kTrailer400,
                             {Num(fQuantidade400), Centavos(fValor400), Num(FNumeroRemessa),
                              Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoSafra::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 14));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.DataArquivo = cnab::Data6(header, 95);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 392, 3), 0));
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 18, 5));
  const std::string agenciaDigito = text::Trim(Campo(primeira, 22, 1));
  const std::string conta = text::Trim(Campo(primeira, 23, static_cast<size_t>(TamanhoConta)));
  const std::string contaDigito(Campo(primeira, 31, 1));
  const std::string cnpj(Campo(primeira, 4, 14));
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && codigo != text::PadLeft(c.CodigoCedente, 14, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  c.TipoInscricao = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    try {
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
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 38, 25));
    regras::NaLinha(n, [&] {
      t.SetNossoNumero(std::string(Campo(l, 63, 9)));
      t.SetCarteira(std::string(Campo(l, 108, 1)));
    });
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.EspecieDoc = std::string(Campo(l, 174, 2));
    const int ocorrencia = static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 3) {
      const std::string motivo(Campo(l, 105, 3));
      t.MotivoRejeicaoComando.push_back(motivo);
      t.DescricaoMotivoRejeicaoComando.push_back(
          CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, static_cast<int>(regras::InteiroOu(motivo, 0))));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    if (Campo(l, 147, 2) != "00") t.Vencimento = cnab::Data6(l, 147);
    if (Campo(l, 296, 2) != "00") t.DataCredito = cnab::Data6(l, 296);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoSafra::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  FNumeroRemessa = numeroRemessa;
  FSequencia = 0;
  for (int i = 0; i < 4; ++i) {
    fQuantidade240[i] = 0;
    fValor240[i] = 0;
  }
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string agencia = text::PadRight(c.Agencia, 5, '0').substr(0, 5);
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  return Registro(240, kHeaderArquivo,
                  {inscricao, Doc(c.CNPJCPF), agencia, c.Conta, ADireita(c.ContaDigito, 1), c.Nome, data,
                   FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa), Num(LayoutVersaoArquivo)}) +
         "\r\n" +
         Registro(240, kHeaderLote,
                  {Num(LayoutVersaoLote), inscricao, Doc(c.CNPJCPF), agencia, c.Conta, ADireita(c.ContaDigito, 1),
                   c.Nome, Num(numeroRemessa), data, b.DataCreditoLanc > 0 ? D8(b.DataCreditoLanc) : "00000000"});
}

std::string TFiscBancoSafra::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string especieDoc = text::Trim(t.EspecieDoc);
  std::string especie;
  for (const auto& e : kEspecies240) {
    if (especieDoc == e.sigla) especie = e.codigo;
    if (especieDoc == e.codigo) especie = e.codigo;
  }
  if (especie.empty()) throw EFiscBoleto("Espécie de documento informada incorretamente!");
  const std::string movimento = Movimento(kRemessa240, t.OcorrenciaOriginal.Tipo);
  int indice = 0;
  std::string caracteristica = "1";
  switch (c.CaracTitulo) {
    case TFiscCaracTitulo::tcVinculada: indice = 1; caracteristica = "5"; break;
    case TFiscCaracTitulo::tcCaucionada: indice = 2; caracteristica = "3"; break;
    case TFiscCaracTitulo::tcDescontada: indice = 3; caracteristica = "4"; break;
    default: break;  // simple collection, also for the characteristics the bank has no code for
  }
  ++fQuantidade240[indice];
  fValor240[indice] += t.ValorDocumento;
  const bool versao60 = LayoutVersaoLote == 60;
  std::string codigoMora = "3", dataMora = "00000000";
  if (t.ValorMoraJuros > 0) {
    codigoMora = t.CodigoMora.empty() ? "1" : t.CodigoMora;
    if (t.DataMoraJuros > 0) dataMora = D8(t.DataMoraJuros);
  }
  std::string diasProtesto = "00";
  if (t.DataProtesto > 0 && t.DiasDeProtesto >= 1) {
    static const char* const kMantidas[] = {"1", "2", "4", "5", "8", "9"};
    const bool mantida = std::any_of(std::begin(kMantidas), std::end(kMantidas),
                                     [&](const char* k) { return t.Instrucao1 == k; });
    if (!mantida)
      t.Instrucao1 = !t.TipoDiasProtesto                                    ? "0"
                     : *t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? "2"
                                                                             : "1";
    diasProtesto = Num(t.DiasDeProtesto);
  } else {
    t.Instrucao1 = "3";
  }
  std::string codigoDesconto = "0";
  if (t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada) codigoDesconto = "1";
  if (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada) codigoDesconto = "2";
  const std::string agencia = text::PadRight(c.Agencia, 5, '0').substr(0, 5);
  std::vector<std::string> registros;
  auto segmento = [&](const Campos& campos, std::vector<std::string> resto) {
    std::vector<std::string> v{"422", Num(++FSequencia), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, campos, v));
  };
  segmento(kSegmentoP,
           {agencia, ADireita(c.AgenciaDigito, 1), c.Conta, ADireita(c.ContaDigito, 1), t.NossoNumero,
            ADireita(t.Carteira, 1), c.TipoCarteira == TFiscTipoCarteira::tctRegistrada ? "1" : "2",
            c.TipoDocumento == 2 ? "2" : "1",
            versao60 ? (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite ? "1" : "2") : caracteristica,
            versao60 ? (c.IdentDistribuicao == TFiscIdentDistribuicao::tbBancoDistribui ? "1" : "2") : "2",
            t.NumeroDocumento.empty() ? t.NossoNumero : t.NumeroDocumento, D8(t.Vencimento),
            Centavos(t.ValorDocumento), agencia, especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N",
            D8(t.DataDocumento), codigoMora, dataMora, Vezes100(t.ValorMoraJuros), codigoDesconto,
            t.ValorDesconto > 0 && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000", Centavos(t.ValorDesconto),
            Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero, ADireita(t.Instrucao1, 1), diasProtesto,
            ADireita(text::Trim(t.Instrucao2), 1),
            t.DataBaixa > 0 ? Num(std::abs(regras::Dias(t.Vencimento, t.DataBaixa))) : "000"});
  if (movimento == "01") {
    const TFiscSacado& s = t.Sacado;
    const TFiscSacadoAvalista& a = s.SacadoAvalista;
    auto pessoa = [](TFiscPessoa p) {
      return p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "9";
    };
    const std::string cep = text::OnlyDigits(s.CEP);
    segmento(kSegmentoQ, {pessoa(s.Pessoa), Doc(s.CNPJCPF), text::Trim(s.NomeSacado),
                          s.Logradouro + " " + s.Numero + " " + s.Complemento, text::Trim(s.Bairro),
                          cep.substr(0, std::min<size_t>(5, cep.size())), cep.size() > 5 ? cep.substr(5, 3) : "",
                          text::Trim(s.Cidade), s.UF, a.CNPJCPF.empty() ? "0" : pessoa(a.Pessoa), a.CNPJCPF,
                          a.NomeAvalista, t.NossoNumero});
    const bool multa = t.PercentualMulta > 0;
    std::string mensagem;
    if (!t.Mensagem.empty())
      mensagem = text::PadRight(t.Mensagem[0].substr(0, std::min<size_t>(40, t.Mensagem[0].size())), 40) +
                 (t.Mensagem.size() > 1 ? t.Mensagem[1] : "");
    segmento(kSegmentoR, {multa ? (t.MultaValorFixo ? "1" : "2") : "0", multa ? D8(t.DataMulta) : "00000000",
                          multa ? Vezes100(t.PercentualMulta) : "0", mensagem});
  }
  return regras::Linhas(registros);
}

std::string TFiscBancoSafra::GerarRegistroTrailler240(const std::vector<std::string>&) {
  return Registro(240, kTraillerLote,
                  {Num(FSequencia + 2), Num(fQuantidade240[0]), Centavos(fValor240[0]), Num(fQuantidade240[1]),
                   Centavos(fValor240[1]), Num(fQuantidade240[2]), Centavos(fValor240[2]), Num(fQuantidade240[3]),
                   Centavos(fValor240[3])}) +
         "\r\n" + Registro(240, kTraillerArquivo, {Num(FSequencia + 4)});
}

void TFiscBancoSafra::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 1, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string cnpj = Doc(Campo(header, 19, 14));
  ValidarDadosRetorno({}, {}, cnpj, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(1, [&] { c.SetCNPJCPF(cnpj); });
    std::string codigo = text::Trim(text::TrimLeftView(Campo(header, 33, 9), "0"));
    c.Convenio = codigo.empty() ? "0" : codigo;
    c.SetAgencia(text::Trim(Campo(header, 53, 5)));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    c.SetConta(text::Trim(Campo(header, 59, 12)));
    c.ContaDigito = text::Trim(Campo(header, 71, 1));
  }
  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (Campo(l, 8, 1) != "3") continue;
    const size_t n = i + 1;
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      regras::NaLinha(n, [&] {
        t.SetCarteira(std::string(Campo(l, 58, 1)));
        t.SetNossoNumero(std::string(Campo(l, 38, static_cast<size_t>(TamanhoMaximoNossoNum))));
      });
      t.Vencimento = Data8OuZero(l, 74);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
      }
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorPago = cnab::Valor(l, 78, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      titulo->DataOcorrencia = Data8OuZero(l, 138);
      titulo->DataCredito = Data8OuZero(l, 146);
    }
  }
}

}  // namespace quinvo::boleto
