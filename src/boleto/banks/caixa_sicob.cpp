// Caixa SICOB: numbering, barcode, code tables, CNAB 400 and CNAB 240.
#include "boleto/banks/caixa_sicob.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_reasons.h"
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

constexpr const char* kEnderecoWebPadrao = "www.caixa.gov.br";

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
using regras::ADireita;
bool Convenio870(const std::string& convenio) { return regras::InteiroOu(convenio.substr(0, 3), 0) == 870; }

struct TFiscOcorrenciaSICOB {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaSICOB kOcorrencias240[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {12, T::toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, T::toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento,
     "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {36, T::toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail/SMS"},
    {37, T::toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"},
    {43, T::toRetornoEstornoProtesto, "43-Estorno de Protesto/Sustação"},
    {44, T::toRetornoEstornoBaixaLiquidacao, "44-Estorno de Baixa/Liquidação"},
    {45, T::toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
};
constexpr TFiscOcorrenciaSICOB kOcorrencias400[] = {
    {1, T::toRetornoRegistroConfirmado, "01-Entrada Confirmada"},
    {2, T::toRetornoBaixado, "02-Baixa Confirmada"},
    {3, T::toRetornoAbatimentoConcedido, "03-Abatimento Concedido"},
    {4, T::toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"},
    {5, T::toRetornoVencimentoAlterado, "05-Vencimento Alterado"},
    {6, T::toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"},
    {7, T::toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"},
    {8, T::toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"},
    {9, T::toRetornoDadosAlterados, "09-Alteração Confirmada"},
    {10, T::toRetornoAlteracaoReemissaoBloquetoConfirmada, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, T::toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11-Alteração da Opção de Protesto para Devolução"},
    {12, T::toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, "12-Alteração da Opção de Devolução para Protesto"},
    {20, T::toRetornoTituloEmSer, "20-Em Ser"},
    {21, T::toRetornoLiquidado, "21-Liquidação"},
    {22, T::toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"},
    {23, T::toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"},
    {24, T::toRetornoBaixadoFrancoPagamento, "24-Baixa por Franco Pagamento"},
    {25, T::toRetornoBaixaPorProtesto, "25-Baixa por Protesto"},
    {26, T::toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"},
    {27, T::toRetornoProtestoSustado, "27-Sustação de Protesto"},
    {28, T::toRetornoEstornoProtesto, "28-Estorno de Protesto"},
    {29, T::toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"},
    {30, T::toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"},
    {31, T::toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"},
    {32, T::toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"},
    {33, T::toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"},
    {34, T::toRetornoTransferenciaCarteiraEntrada, "34-Transferência de Carteira/Entrada"},
    {35, T::toRetornoTransferenciaCarteiraBaixa, "35-Transferência de Carteira/Baixa"},
    {99, T::toRetornoRegistroRecusado, "99-Rejeição do Título"},
};

struct TFiscCodigoSICOB {
  int codigo;
  T tipo;
};
constexpr TFiscCodigoSICOB kRemessa400[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {10, T::toRemessaCancelarInstrucaoProtesto},
    {11, T::toRemessaDispensarJuros},
    {12, T::toRemessaAlterarNomeEnderecoSacado},
    {31, T::toRemessaOutrasOcorrencias},
    {32, T::toRemessaCancelarDesconto},
};
constexpr TFiscCodigoSICOB kRemessa240[] = {
    {2, T::toRemessaBaixar},           {4, T::toRemessaConcederAbatimento}, {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento}, {7, T::toRemessaConcederDesconto},   {8, T::toRemessaCancelarDesconto},
    {9, T::toRemessaProtestar},        {10, T::toRemessaCancelarInstrucaoProtesto}, {31, T::toRemessaDispensarJuros},
};
template <size_t N>
std::string Movimento(const TFiscCodigoSICOB (&tabela)[N], T tipo) {
  for (const auto& c : tabela)
    if (c.tipo == tipo) return Dois(c.codigo);
  return "01";
}

struct TFiscMotivoSICOB {
  int codigo;
  const char* texto;
};
// Group one (entries, instructions): the codes the bank lists; the bank's
// own wording where it has one, the FEBRABAN reason otherwise.
constexpr int kCodigosRejeicao[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 20, 21, 23, 24,
                                    26, 27, 28, 29, 30, 32, 33, 37, 38, 40, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53,
                                    57, 58, 59, 60, 61, 62, 63, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                                    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};
constexpr TFiscMotivoSICOB kRejeicaoPropria[] = {
    {1, "01-Código do banco inválido"},
    {4, "04-Transferência de Carteira/Entrada."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso número duplicado."},
    {60, "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
         "\xE2\x80\x9C" "Cedente não cadastrado\xE2\x80\x9D ou\r\n"
         "\xE2\x80\x9C" "Agência Cedente não cadastrada ou desativada\xE2\x80\x9D."},
    {77, "77-Código da remessa inválido"},
    {81, "81-Literal \xE2\x80\x98REMESSA-TESTE\xE2\x80\x99 válida somente para fase de testes."},
    {82, "82-Literal \xE2\x80\x98REMESSA-TESTE\xE2\x80\x99 obrigatório para fase de testes."},
    {98, "98-Quantidade de registros no arquivo divergente."},
};
constexpr TFiscMotivoSICOB kCanais[] = {
    {2, "02-Casas Lotéricas."},         {3, "03-Liquidação no próprio Banco."}, {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."}, {6, "06-Outros Canais."},              {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."},             {9, "09-Comandada Banco."},            {10, "10-Comandada Cliente Arquivo."},
};
constexpr TFiscMotivoSICOB kTarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
};

constexpr const char* kEspecies240[] = {"CH",  "DM",  "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                        "NP",  "NPR", "TM",  "TS", "NS",  "RC", "FAT", "ND", "AP",  "ME",  "PC"};
struct TFiscEspecieSICOB {
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieSICOB kEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                              {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};

// ---- records ----------------------------------------------------------------

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 16, P::Numerico, nullptr, "CodigoCedente"},
    {43, 4, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "104"},
    {80, 15, P::Texto, "C ECON FEDERAL"}, {95, 6, P::Numerico, nullptr, "Data"}, {101, 289, P::Texto, ""},
    {390, 5, P::Numerico, nullptr, "NumeroRemessa"}, {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, nullptr, "Registro"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"},
    {4, 14, P::Numerico, nullptr, "CNPJCPF"}, {18, 16, P::Numerico, nullptr, "CodigoCedente"}, {34, 2, P::Texto, ""},
    {36, 2, P::Numerico, "00"}, {38, 25, P::Texto, nullptr, "SeuNumero"}, {63, 10, P::Texto, nullptr, "NossoNumero"},
    {73, 1, P::Texto, nullptr, "Digito"}, {74, 3, P::Texto, ""}, {77, 30, P::Texto, nullptr, "Mensagem"},
    {107, 2, P::Numerico, nullptr, "Carteira"}, {109, 2, P::Numerico, nullptr, "Movimento"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "104"}, {143, 5, P::Numerico, "00000"},
    {148, 2, P::Numerico, nullptr, "Especie"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 2, P::Numerico, nullptr, "Instrucao1"},
    {159, 2, P::Numerico, nullptr, "Instrucao2"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, nullptr, "Bairro"}, {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"}, {352, 6, P::Numerico, nullptr, "DataMora"}, {358, 10, P::Numerico, nullptr, "Multa"},
    {368, 22, P::Texto, nullptr, "NomeSacado2"}, {390, 2, P::Numerico, "00"}, {392, 2, P::Numerico, nullptr, "DiasProtesto"},
    {394, 1, P::Numerico, "1"}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 4, P::Numerico, nullptr, "Agencia"}, {37, 11, P::Numerico, nullptr, "CodigoCedente"},
    {48, 1, P::Numerico, nullptr, "DVCedente"}, {49, 4, P::Texto, ""}, {53, 5, P::Numerico, nullptr, "Agencia5"},
    {58, 1, P::Numerico, nullptr, "AgenciaDigito"}, {59, 12, P::Numerico, nullptr, "Codigo"},
    {71, 1, P::Numerico, nullptr, "DVCodigo"}, {72, 1, P::Numerico, nullptr, "DVAgenciaConta"},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 40, P::Texto, "CAIXA ECONOMICA FEDERAL"}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, "030"}, {167, 5, P::Numerico, "00000"},
    {172, 20, P::Texto, ""}, {192, 20, P::Texto, nullptr, "Ambiente"}, {212, 29, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Numerico, "00"}, {14, 3, P::Numerico, "020"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 4, P::Numerico, nullptr, "Agencia"}, {38, 11, P::Numerico, nullptr, "CodigoCedente"},
    {49, 1, P::Numerico, nullptr, "DVCedente"}, {50, 4, P::Texto, ""}, {54, 5, P::Numerico, nullptr, "Agencia5"},
    {59, 1, P::Numerico, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Codigo"},
    {72, 1, P::Numerico, nullptr, "DVCodigo"}, {73, 1, P::Numerico, nullptr, "DVAgenciaConta"},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Numerico, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Codigo"}, {36, 1, P::Numerico, nullptr, "DVCodigo"},
          {37, 1, P::Numerico, nullptr, "DVAgenciaConta"}, {38, 9, P::Texto, ""},
          {47, 11, P::Numerico, nullptr, "NossoNumero"}, {58, 1, P::Numerico, "1"}, {59, 1, P::Numerico, "1"},
          {60, 1, P::Numerico, "2"}, {61, 2, P::Numerico, nullptr, "Emissao"},
          {63, 11, P::Texto, nullptr, "NumeroDocumento"}, {74, 4, P::Texto, ""}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
          {107, 2, P::Numerico, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "CodigoBaixa"}, {225, 3, P::Numerico, nullptr, "DiasBaixa"},
          {228, 2, P::Numerico, "09"}, {230, 11, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Texto, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 31, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 48, P::Texto, ""}, {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Numerico, nullptr, "DataMulta"},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 151, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, "0"}, {30, 17, P::Numerico, "0"},
    {47, 23, P::Texto, ""}, {70, 6, P::Numerico, "0"}, {76, 17, P::Numerico, "0"}, {93, 148, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"}, {30, 211, P::Texto, ""},
};

std::string Registro(int tamanho, const Campos& campos, const std::vector<std::string>& v) {
  return MontarRegistroCNAB(tamanho, campos, v);
}
TFiscData Data8SeHouver(std::string_view l, size_t inicio) {
  return regras::InteiroOu(Campo(l, inicio, 8), 0) != 0 ? cnab::Data8(l, inicio) : 0;
}

}  // namespace

std::span<const TFiscCampoCNAB> CaixaSICOBRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1':
    case '7': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}
std::span<const TFiscCampoCNAB> CaixaSICOBRegistro240(char registro) {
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

TFiscCaixaEconomicaSICOB::TFiscCaixaEconomicaSICOB(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Caixa Economica Federal";
  Numero = 104;
  Digito = 0;
  TamanhoMaximoNossoNum = 0;
  TamanhoAgencia = 5;
  TamanhoConta = 8;
  DefinirEnderecoWeb(kEnderecoWebPadrao);
}

void TFiscCaixaEconomicaSICOB::DefinirEnderecoWeb(const std::string& endereco) {
  OrientacoesBanco.clear();
  OrientacoesBanco.push_back(
      "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\nPara pessoas com deficiência "
      "auditiva ou de fala: 0800 726 2492 \r\nOuvidoria: 0800 725 7474\r\n     " +
      endereco + "      ");
}

std::string TFiscCaixaEconomicaSICOB::GetLocalPagamento() {
  return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

int TFiscCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                            const std::string& convenio) {
  return Convenio870(convenio) && carteira == "SR" ? 15 : 10;
}

std::string TFiscCaixaEconomicaSICOB::FormatarNossoNumero(const TFiscTitulo& titulo) const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string n = text::OnlyDigits(titulo.NossoNumero);
  if (titulo.Carteira == "SR") {
    if (Convenio870(c.Convenio) && c.TipoCarteira == TFiscTipoCarteira::tctEletronica) return "8" + ADireita(Ultimos(n, 14), 14);
    return "82" + ADireita(Ultimos(n, 8), 8);
  }
  if (titulo.Carteira == "CS") return text::PadLeft(Ultimos(n, 10), 10, '0');
  return "9" + text::PadLeft(Ultimos(n, 9), 9, '0');
}

std::string TFiscCaixaEconomicaSICOB::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorInicial(9);
  Modulo.SetMultiplicadorFinal(2);
  Modulo.SetDocumento(text::OnlyDigits(FormatarNossoNumero(titulo)));
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 10 ? "0" : std::to_string(r);
}

std::string TFiscCaixaEconomicaSICOB::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return FormatarNossoNumero(titulo) + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscCaixaEconomicaSICOB::CalcularDVCedente(bool usaAgencia) {
  const TFiscCedente& c = Boleto().Cedente;
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorInicial(2);
  Modulo.SetMultiplicadorFinal(9);
  Modulo.SetDocumento(usaAgencia ? Ultimos(c.Agencia, 4) + Ultimos(c.CodigoCedente, 11) : Ultimos(c.CodigoCedente, 8));
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscCaixaEconomicaSICOB::CalcularDVAgenciaConta(bool oito) {
  const TFiscCedente& c = Boleto().Cedente;
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(c.Agencia + text::PadLeft(Ultimos(c.CodigoCedente, 8), oito ? 8 : 12, '0'));
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

int TFiscCaixaEconomicaSICOB::CarteiraToCod(const std::string& carteira) {
  if (carteira == "CR") return 12;
  if (carteira == "SR") return 14;
  if (carteira == "DE") return 41;
  return 11;
}

std::string TFiscCaixaEconomicaSICOB::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string& codigo = c.CodigoCedente;
  const std::string operacao = codigo.size() >= 11 ? codigo.substr(codigo.size() - 11, 3) : codigo.substr(0, 3);
  return Ultimos(c.Agencia, 4) + "." + operacao + "." + Ultimos(codigo, 8) + "-" + CalcularDVCedente(true);
}

std::string TFiscCaixaEconomicaSICOB::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string nn = FormatarNossoNumero(titulo);
  const std::string codigo = text::PadLeft(Ultimos(c.CodigoCedente, 11), 11, '0');
  const std::string agencia = text::PadLeft(Ultimos(text::OnlyDigits(c.Agencia), 4), 4, '0');
  const std::string livre = nn.size() > 11 ? Ultimos(codigo, 5) + agencia + "87" + Ultimos(nn, 14) : nn + agencia + codigo;
  const std::string semDigito = "1049" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscCaixaEconomicaSICOB::CodOcorrenciaToTipo(int codigo) {
  auto procurar = [&](const auto& tabela) {
    for (const auto& o : tabela)
      if (o.codigo == codigo) return o.tipo;
    return T::toTipoOcorrenciaNenhum;
  };
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? procurar(kOcorrencias240) : procurar(kOcorrencias400);
}
std::string TFiscCaixaEconomicaSICOB::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& o : tabela)
      if (o.tipo == tipo) return Dois(o.codigo);
    return {};
  };
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? procurar(kOcorrencias240) : procurar(kOcorrencias400);
}
std::string TFiscCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& o : tabela)
      if (o.tipo == tipo) return o.descricao;
    return {};
  };
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? procurar(kOcorrencias240) : procurar(kOcorrencias400);
}
TFiscTipoOcorrencia TFiscCaixaEconomicaSICOB::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa400)
    if (r.codigo == codigo) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& m : tabela)
      if (m.codigo == motivo) return m.texto;
    return {};
  };
  switch (tipo) {
    case T::toRetornoAlteracaoOutrosDadosRejeitada:
    case T::toRetornoInstrucaoRejeitada:
    case T::toRetornoRegistroConfirmado:
    case T::toRetornoRegistroRecusado: {
      if (std::find(std::begin(kCodigosRejeicao), std::end(kCodigosRejeicao), motivo) == std::end(kCodigosRejeicao))
        return {};
      const std::string proprio = procurar(kRejeicaoPropria);
      if (!proprio.empty()) return proprio;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      return it == febraban.end() ? std::string() : Dois(motivo) + "-" + it->second + ".";
    }
    case T::toRetornoBaixado:
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro: return procurar(kCanais);
    case T::toRetornoDebitoTarifas: return procurar(kTarifas);
    default: return {};
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscCaixaEconomicaSICOB::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const auto& lista = b.ListadeBoletos();
  const std::string codigo = lista.empty() ? std::string() : text::OnlyDigits(MontarCampoCodigoCedente(*lista[0]));
  remessa.push_back(Registro(400, kHeader400,
                             {codigo, b.Cedente.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)}));
}

void TFiscCaixaEconomicaSICOB::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const int carteira = CarteiraToCod(t.Carteira);
  std::string nosso, digito = " ";
  if (carteira == 11 || (carteira == 12 && c.ResponEmissao != TFiscResponEmissao::tbCliEmite)) {
    nosso = "0000000000";
  } else {
    nosso = FormatarNossoNumero(t);
    digito = CalcularDigitoVerificador(t);
  }
  std::string especie = "00";
  for (const auto& e : kEspecies400)
    if (t.EspecieDoc == e.sigla) especie = e.codigo;
  std::string diasProtesto = "00";
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    diasProtesto = text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0').substr(0, 2);
  else
    t.Instrucao1 = "07";
  const std::string dataDesconto = t.ValorDesconto == 0                   ? "000000"
                                   : t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto)
                                                                            : "777777";
  const std::string cep = text::OnlyDigits(s.CEP);
  const auto multa = static_cast<int64_t>(
      std::nearbyint(static_cast<double>(t.ValorDocumento) / kMoedaUnidade * t.PercentualMulta / 100));
  remessa.push_back(Registro(
      400, kDetalhe400,
      {text::Trim(c.Convenio).size() > 6 ? "7" : "1", c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02",
       Doc(c.CNPJCPF), text::OnlyDigits(MontarCampoCodigoCedente(t)), t.SeuNumero, ADireita(nosso, 10), digito,
       t.Mensagem.empty() ? "" : t.Mensagem[0], Num(carteira), Movimento(kRemessa400, t.OcorrenciaOriginal.Tipo),
       t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento), especie,
       t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), t.Instrucao1, t.Instrucao2,
       Vezes100(t.ValorMoraJuros), dataDesconto, Centavos(t.ValorDesconto), Centavos(t.ValorIOF),
       Centavos(t.ValorAbatimento), s.Pessoa == TFiscPessoa::pFisica ? "01" : "02", Doc(s.CNPJCPF), s.NomeSacado,
       text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + " " + text::Trim(s.Complemento), s.Bairro,
       ADireita(cep, 8), text::Trim(s.Cidade), s.UF,
       t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? D6(t.DataMoraJuros) : "000000", Num(multa), s.NomeSacado,
       diasProtesto, Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscCaixaEconomicaSICOB::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Registro(400, kTrailer400, {Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscCaixaEconomicaSICOB::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agenciaDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string codigo(Campo(header, 150, 7));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 101, 7), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  c.SetAgencia(agencia);
  c.AgenciaDigito = agenciaDigito;
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  c.CodigoCedente = codigo;
  b.ListadeBoletos().clear();
  struct TFiscLargura10 {
    int& campo;
    ~TFiscLargura10() { campo = 10; }
  } largura{TamanhoMaximoNossoNum};
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1") && !l.starts_with("7")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    const std::string carteira(Campo(l, 107, 2));
    regras::NaLinha(n, [&] { t.SetCarteira(carteira); });
    TamanhoMaximoNossoNum = CalcularTamMaximoNossoNumero(t.Carteira, {}, c.Convenio);
    t.SeuNumero = std::string(Campo(l, 39, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    const int64_t ocorrencia = regras::InteiroOu(Campo(l, 109, 2), 0);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(ocorrencia));
    if (ocorrencia >= 2 && ocorrencia <= 10) {
      const std::string motivo = regras::Motivo(Campo(l, 87, 2), n);
      t.MotivoRejeicaoComando.push_back(motivo);
      t.DescricaoMotivoRejeicaoComando.push_back(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    t.SetVencimento(cnab::Data6(l, 147));
    t.SetValorDocumento(cnab::Valor(l, 153, 13, n));
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    regras::NaLinha(n, [&] {
      // 63-72 hold the number as the remittance wrote it; 73 is its digit
      // (read with it, every number would pass the 10-digit limit).
      t.SetNossoNumero(std::string(Campo(l, 63, 10)));
      t.SetCarteira(carteira);
    });
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    if (regras::InteiroOu(Campo(l, 176, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 294);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string agencia4 = text::PadLeft(Ultimos(text::OnlyDigits(c.Agencia), 4), 4, '0');
  const std::string codigo11 = text::PadRight(c.CodigoCedente, 11, '0').substr(0, 11);
  const std::string codigo8 = Ultimos(c.CodigoCedente, 8);
  const std::string dvCedente = CalcularDVCedente(true), dvCodigo = CalcularDVCedente(false);
  const std::string dvAgenciaConta = CalcularDVAgenciaConta(true);
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string doc = Doc(c.CNPJCPF);
  return Registro(240, kHeaderArquivo,
                  {inscricao, text::PadRight(doc, 14, '0').substr(0, 14), agencia4, codigo11, dvCedente,
                   text::OnlyDigits(c.Agencia), c.AgenciaDigito, codigo8, dvCodigo, dvAgenciaConta, c.Nome, data,
                   FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa),
                   b.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"}) +
         "\r\n" +
         Registro(240, kHeaderLote,
                  {inscricao, doc, agencia4, codigo11, dvCedente, text::OnlyDigits(c.Agencia), c.AgenciaDigito,
                   codigo8, dvCodigo, dvAgenciaConta, c.Nome, Num(numeroRemessa), data});
}

std::string TFiscCaixaEconomicaSICOB::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  int indice = 0;
  const auto& lista = b.ListadeBoletos();
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == &t) indice = static_cast<int>(i);
  const std::string movimento = Movimento(kRemessa240, t.OcorrenciaOriginal.Tipo);
  std::vector<std::string> registros;
  auto segmento = [&](const Campos& campos, int numero, std::vector<std::string> resto) {
    std::vector<std::string> v{"104", Num(3 * indice + numero), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, campos, v));
  };
  std::string especie = "99";
  for (size_t i = 0; i < std::size(kEspecies240); ++i)
    if (t.EspecieDoc == kEspecies240[i]) especie = Dois(static_cast<int>(i) + 1);
  std::string emissao = "22";
  switch (c.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: emissao = "11"; break;
    case TFiscResponEmissao::tbBancoReemite: emissao = "41"; break;
    case TFiscResponEmissao::tbBancoNaoReemite: emissao = "52"; break;
    default: break;  // the company prints its slips (also pre-printed ones)
  }
  // Interest and fine start the day after the due date unless a date is
  // given; without either date nothing is written (not 31/12/1899).
  const std::string inicio = t.DataMoraJuros > 0 ? D8(t.DataMoraJuros)
                             : t.Vencimento > 0  ? D8(t.Vencimento + 1)
                                                 : "00000000";
  const bool protesto = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  const std::string pessoa = t.Sacado.Pessoa == TFiscPessoa::pFisica     ? "1"
                             : t.Sacado.Pessoa == TFiscPessoa::pJuridica ? "2"
                                                                         : "9";
  segmento(kSegmentoP, 1,
           {text::OnlyDigits(c.Agencia), c.AgenciaDigito, Ultimos(c.CodigoCedente, 8), CalcularDVCedente(false),
            CalcularDVAgenciaConta(false), FormatarNossoNumero(t) + CalcularDigitoVerificador(t), emissao,
            t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento), especie,
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), t.ValorMoraJuros > 0 ? "1" : "0",
            t.ValorMoraJuros > 0 ? inicio : "00000000", Vezes100(t.ValorMoraJuros), t.ValorDesconto > 0 ? "1" : "0",
            t.ValorDesconto > 0 && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000", Centavos(t.ValorDesconto),
            Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), text::IsBlank(t.SeuNumero) ? t.NumeroDocumento : t.SeuNumero,
            protesto ? "1" : "3", protesto ? Num(regras::Dias(t.Vencimento, t.DataProtesto)) : "00", baixa ? "1" : "2",
            baixa ? Num(regras::Dias(t.Vencimento, t.DataBaixa)) : "000"});
  const TFiscSacado& s = t.Sacado;
  segmento(kSegmentoQ, 2, {pessoa, Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento,
                        s.Bairro, text::OnlyDigits(s.CEP), s.Cidade, s.UF, pessoa, Doc(s.SacadoAvalista.CNPJCPF),
                        s.SacadoAvalista.NomeAvalista});
  segmento(kSegmentoR, 3, {t.PercentualMulta > 0 ? "2" : "0", t.PercentualMulta > 0 ? inicio : "00000000",
                        Vezes100(t.PercentualMulta)});
  return regras::Linhas(registros);
}

std::string TFiscCaixaEconomicaSICOB::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const auto entradas = static_cast<int64_t>(remessa.size());
  return Registro(240, kTraillerLote, {Num(3 * entradas - 1)}) + "\r\n" +
         Registro(240, kTraillerArquivo, {Num(3 * entradas + 1)});
}

void TFiscCaixaEconomicaSICOB::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (Campo(header, 143, 1) != "2") throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 63, 8));
  const std::string contaDigito(Campo(header, 72, 1));
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  if (const TFiscData d = Data8SeHouver(lote, 200)) b.DataCreditoLanc = d;
  TFiscCedente& c = b.Cedente;
  const bool fisica = regras::InteiroOu(Campo(lote, 18, 1), 0) == 1;
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  const std::string doc = fisica ? Ultimos(text::Trim(Campo(lote, 23, 11)), 11) : Ultimos(text::Trim(Campo(lote, 19, 15)), 14);
  ValidarDadosRetorno(agencia, conta, Doc(doc), false);
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.AgenciaDigito = "0";
    c.ContaDigito = contaDigito;
  }
  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      TamanhoMaximoNossoNum = CalcularTamMaximoNossoNumero(t.Carteira, {}, c.Convenio);
      t.SeuNumero = std::string(Campo(l, 59, 11));
      t.NumeroDocumento = std::string(Campo(l, 106, 25));
      regras::NaLinha(n, [&] {
        t.SetNossoNumero(Ultimos(std::string(Campo(l, 47, 10)), static_cast<size_t>(TamanhoMaximoNossoNum)));
      });
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      const std::string motivo(Campo(l, 214, 2));
      if (text::Trim(motivo) != "00") {
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
      }
      t.SetVencimento(cnab::Data8(l, 74));
      t.SetValorDocumento(cnab::Valor(l, 82, 15, n));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 78, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (const TFiscData d = Data8SeHouver(l, 138)) titulo->DataOcorrencia = d;
      if (const TFiscData d = Data8SeHouver(l, 146)) titulo->DataCredito = d;
    }
  }
}

}  // namespace quinvo::boleto
