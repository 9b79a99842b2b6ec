// Banese: numbering, ASBACE key, barcode, code tables, CNAB 400 and 240.
#include "boleto/banks/banese.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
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

struct TFiscOcorrenciaBanese {
  int codigo;
  T tipo;
  const char* descricao;
  bool so240 = false;
};
constexpr TFiscOcorrenciaBanese kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira - Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferencia Carteira - Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {11, T::toRetornoTituloEmSer, "11-Título em Carteira(Em Ser)"},
    {12, T::toRetornoAbatimentoConcedido, "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {13, T::toRetornoAbatimentoCancelado, "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {14, T::toRetornoVencimentoAlterado, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Recebimento de Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {21, T::toRetornoSegundaViaInstrumentoProtesto, "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {22, T::toRetornoSegundaViaInstrumentoProtestoCartorio,
     "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, T::toRetornoDadosAlterados, "27-Confirmação do Pedido de Alteração Outros Dados"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {29, T::toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado", true},
    {30, T::toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada"},
    {33, T::toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito", true},
    {34, T::toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito", true},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, "35-Confirmação do Cancelamento do Débito Automático Agendado",
     true},
    {40, T::toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarDados, "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, T::toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {98, T::toRetornoProtestado, "98-Instrução de Protesto Processada"},
    {99, T::toRetornoRemessaRejeitada, "99-Remessa Rejeitada"},
};

struct TFiscMotivoBanese {
  int codigo;
  const char* texto;
};
constexpr TFiscMotivoBanese kBaixa[] = {{9, "COMANDADA BANCO"},       {10, "COMANDADA CLIENTE ARQUIVO"},
                                        {11, "COMANDADA CLIENTE ONLINE"}, {12, "DECURSO PRAZO CLIENTE"},
                                        {13, "DECURSO PRAZO BANCO"},   {14, "PROTESTADO"},
                                        {15, "TITULO EXCLUIDO"}};
// The bank's own wording of the rejection reasons; the rest of 1 to 68 reads
// the FEBRABAN reason in capitals without accents.
constexpr TFiscMotivoBanese kRejeicaoPropria[] = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {66, "AGENCIA / CC /DV PARA DEBITO INVALIDO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
};
constexpr TFiscMotivoBanese kLiquidacao[] = {
    {1, "POR SALDO"},         {2, "POR CONTA"},           {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"}, {5, "COMPENSAÇÃO CONVENCIONAL"}, {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"}, {8, "EM CARTÓRIO"},
};
constexpr TFiscMotivoBanese kTarifas[] = {
    {1, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {3, "TARIFA DE SUSTAÇÃO"},
    {4, "TARIFA DE PROTESTO"},
    {5, "TARIFA DE OUTRAS INSTRUÇOES"},
    {6, "TARIFA DE OUTRAS OCORRENCIAS"},
    {7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {8, "CUSTAS DE PROTESTO"},
    {9, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {10, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {11, "CUSTAS DE EDITAL"},
    {12, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {13, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {14, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {15, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {16, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {17, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {18, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {19, "TARIFA SOBRE ARQUIVO MENSAL"},
    {20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
};
constexpr TFiscMotivoBanese kCanais[] = {{2, "Casa Lotérica"},        {3, "Agências CAIXA"},
                                         {4, "Compensação Eletrônica"}, {5, "Compensação Convencional"},
                                         {6, "Internet Banking"},     {7, "Correspondente Bancário"},
                                         {8, "Em Cartório"}};
template <size_t N>
const char* Procurar(const TFiscMotivoBanese (&tabela)[N], int codigo) {
  for (const auto& m : tabela)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

constexpr const char* kEspecies240[] = {"CH",  "DM", "DMI", "DS", "DSI", "DR",  "LC", "NCC", "NCE",
                                        "NCI", "NCR", "NP",  "NPR", "TM", "TS",  "NS", "RC",  "FAT",
                                        "ND",  "AP",  "ME",  "PC",  "NF", "DD",  "CPR"};
struct TFiscEspecieBanese {
  int a, b;
  const char* sigla;
};
constexpr TFiscEspecieBanese kEspecies400[] = {{1, 21, "DM"}, {2, 22, "NP"}, {3, 23, "NS"},  {4, 24, "CS"},
                                               {5, 25, "RC"}, {10, 30, "LC"}, {11, 31, "DS"}};

// ---- records ----------------------------------------------------------------

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 11, P::Numerico, nullptr, "Conta"},
    {38, 9, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "047"},
    {80, 8, P::Texto, "BANESE"}, {88, 7, P::Texto, ""}, {95, 6, P::Numerico, nullptr, "Data"}, {101, 294, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 11, P::Numerico, nullptr, "Conta"}, {29, 9, P::Texto, ""}, {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 10, P::Numerico, nullptr, "NossoNumero"}, {73, 1, P::Numerico, nullptr, "CodigoMulta"},
    {74, 9, P::Numerico, nullptr, "Multa"}, {83, 6, P::Texto, ""}, {89, 2, P::Numerico, "00"},
    {91, 2, P::Numerico, "00"}, {93, 1, P::Numerico, nullptr, "TipoAvalista"},
    {94, 14, P::Numerico, nullptr, "CNPJCPFAvalista"}, {108, 1, P::Numerico, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 3, P::Numerico, "000"},
    {130, 10, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "047"},
    {143, 5, P::Numerico, nullptr, "Emissao"}, {148, 2, P::Numerico, nullptr, "Distribuicao"},
    {150, 1, P::Texto, nullptr, "Aceite"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 4, P::Texto, nullptr, "Instrucoes"}, {161, 1, P::Numerico, nullptr, "CodigoMora"},
    {162, 12, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 40, P::Texto, nullptr, "Mensagem"}, {392, 2, P::Numerico, "00"}, {394, 1, P::Numerico, "0"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 20, P::Numerico, nullptr, "Convenio"}, {53, 5, P::Numerico, nullptr, "Agencia"},
    {58, 1, P::Numerico, nullptr, "AgenciaDigito"}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Numerico, nullptr, "ContaDigito"}, {72, 1, P::Texto, ""}, {73, 30, P::Texto, nullptr, "Cedente"},
    {103, 30, P::Texto, "BANESE"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, "101"}, {167, 5, P::Numerico, "00000"},
    {172, 20, P::Texto, ""}, {192, 20, P::Texto, nullptr, "Ambiente"}, {212, 29, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, "060"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Numerico, nullptr, "Convenio"}, {54, 5, P::Numerico, nullptr, "Agencia"},
    {59, 1, P::Numerico, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Numerico, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""}, {74, 30, P::Texto, nullptr, "Cedente"},
    {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Numerico, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Numerico, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 20, P::Numerico, nullptr, "NossoNumero"}, {58, 3, P::Numerico, "111"}, {61, 2, P::Numerico, "22"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""},
          {107, 2, P::Numerico, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Texto, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "CodigoBaixa"}, {225, 3, P::Numerico, nullptr, "DiasBaixa"},
          {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Numerico, "1"}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Numerico, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 3, P::Numerico, "000"}, {213, 20, P::Numerico, "0"},
          {233, 8, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 48, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 110, P::Texto, ""},
          {200, 29, P::Numerico, "0"}, {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, nullptr, "Titulos"},
    {30, 17, P::Numerico, nullptr, "Total"}, {47, 69, P::Numerico, "0"}, {116, 125, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, "047"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"}, {30, 6, P::Numerico, "000000"},
    {36, 205, P::Texto, ""},
};

std::string Registro(int tamanho, const Campos& campos, const std::vector<std::string>& v) {
  return MontarRegistroCNAB(tamanho, campos, v);
}
std::string Conta11(const TFiscCedente& c) {
  const std::string conta = text::OnlyDigits(text::Trim(c.Conta));
  return conta.substr(0, std::min<size_t>(11, conta.size()));
}

}  // namespace

std::span<const TFiscCampoCNAB> BaneseRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}
std::span<const TFiscCampoCNAB> BaneseRegistro240(char registro) {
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

TFiscBancoBanese::TFiscBancoBanese(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Banese";
  Numero = 47;
  Digito = 7;
  TamanhoMaximoNossoNum = 9;
  TamanhoAgencia = 2;
  TamanhoConta = 9;
  TamanhoCarteira = 2;
}

std::string TFiscBancoBanese::ASBACE() const {
  auto grupo = [&](size_t i, size_t n) { return i < fASBACE.size() ? fASBACE.substr(i, n) : std::string(); };
  std::string out;
  for (size_t i = 0; i < 24; i += 4) out += grupo(i, 4) + " ";
  return out + grupo(24, 1);
}

std::string TFiscBancoBanese::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(text::PadLeft(Boleto().Cedente.Agencia, 3, '0') + Ultimos(titulo.NossoNumero, 8));
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoBanese::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const int64_t n = regras::InteiroOu(text::Trim(titulo.NossoNumero) + CalcularDigitoVerificador(titulo), 0);
  return text::FitLeft(n > 2147483647 ? "0" : std::to_string(n), 9, '0');
}

std::string TFiscBancoBanese::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "/" + text::FitLeft(std::to_string(regras::InteiroOu(c.Conta, 0)), 8, '0') + c.ContaDigito;
}

std::string TFiscBancoBanese::CalcularCampoASBACE(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string conta = text::Trim(text::FitLeft(std::to_string(regras::InteiroOu(c.Conta, 0)), 8, '0') + c.ContaDigito);
  conta = conta.substr(0, std::min<size_t>(9, conta.size()));
  const std::string agencia = text::Trim(c.Agencia);
  const std::string base = agencia + conta + text::Trim(MontarCampoNossoNumero(titulo)) + "047";
  // The key is defined over 23 digits: anything else would give a short or
  // long barcode.
  if (agencia.size() != 2)
    throw EFiscBoleto("Banese: a Agência do beneficiário deve ter 2 dígitos para a chave ASBACE (informado \"" +
                      agencia + "\")");
  if (conta.size() != 9)
    throw EFiscBoleto("Banese: a Conta com o dígito do beneficiário deve ter 9 dígitos para a chave ASBACE (informado \"" +
                      conta + "\")");
  return base + regras::DigitosASBACE(base, true);
}

std::string TFiscBancoBanese::MontarCodigoBarras(const TFiscTitulo& titulo) {
  fASBACE = CalcularCampoASBACE(titulo);
  const std::string semDigito = "0479" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + fASBACE;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoBanese::CodigoLiquidacao_Descricao(int codigo) {
  const char* t = Procurar(kCanais, codigo);
  return t ? t : "";
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoBanese::CodOcorrenciaToTipo(int codigo) {
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo && (c240 || !o.so240)) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoBanese::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo && (c240 || !o.so240)) return Dois(o.codigo);
  return "02";
}
std::string TFiscBancoBanese::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}
std::string TFiscBancoBanese::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const std::string outros = Dois(motivo) + " - Outros Motivos";
  const char* texto = nullptr;
  switch (tipo) {
    case T::toRetornoBaixado: texto = Procurar(kBaixa, motivo); break;
    case T::toRetornoEntradaRejeitadaCarne:
    case T::toRetornoRegistroRecusado: {
      texto = Procurar(kRejeicaoPropria, motivo);
      if (!texto && motivo >= 1 && motivo <= 68) {
        const auto& febraban = MotivosRejeicaoCNAB240();
        const auto it = febraban.find(motivo);
        if (it != febraban.end()) return text::UpperAscii(dfe::texto::RetirarAcentos(it->second));
      }
      break;
    }
    case T::toRetornoLiquidado: texto = Procurar(kLiquidacao, motivo); break;
    case T::toRetornoTarifaOcorrencias: texto = Procurar(kTarifas, motivo); break;
    default: return {};
  }
  return texto ? texto : outros;
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoBanese::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  remessa.push_back(Registro(400, kHeader400,
                             {Conta11(b.Cedente), b.Cedente.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy")}));
}

void TFiscBancoBanese::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  std::string movimento = "01";
  switch (t.OcorrenciaOriginal.Tipo) {
    case T::toRemessaBaixar: movimento = "02"; break;
    case T::toRemessaConcederAbatimento: movimento = "04"; break;
    case T::toRemessaCancelarAbatimento: movimento = "05"; break;
    case T::toRemessaAlterarVencimento: movimento = "06"; break;
    case T::toRemessaAlterarNumeroControle: movimento = "08"; break;
    case T::toRemessaProtestar: movimento = "09"; break;
    case T::toRemessaCancelarInstrucaoProtesto: movimento = "18"; break;
    case T::toRemessaCancelarInstrucaoProtestoBaixa: movimento = "20"; break;
    case T::toRemessaOutrasOcorrencias: movimento = "31"; break;
    default: break;
  }
  const bool cliente = c.ResponEmissao == TFiscResponEmissao::tbCliEmite ||
                       c.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite ||
                       c.ResponEmissao == TFiscResponEmissao::tbBancoPreEmite;
  std::string instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    instrucoes = "P6" + text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  const std::string avalista = Doc(a.CNPJCPF);
  const std::string doc = Doc(c.CNPJCPF);
  remessa.push_back(Registro(
      400, kDetalhe400,
      {c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02", text::PadRight(doc, 14, '0').substr(0, 14), Conta11(c),
       t.SeuNumero, text::PadRight(Ultimos(t.NossoNumero, 8) + CalcularDigitoVerificador(t), 10, '0'),
       t.PercentualMulta > 0 ? "1" : "0", Vezes100(t.PercentualMulta),
       avalista.empty()                     ? "0"
       : a.Pessoa == TFiscPessoa::pFisica   ? "1"
       : a.Pessoa == TFiscPessoa::pJuridica ? "2"
                                            : "9",
       avalista, std::to_string(regras::InteiroOu(t.Carteira, 0)).substr(0, 1), movimento, t.NumeroDocumento,
       D6(t.Vencimento), Centavos(t.ValorDocumento), cliente ? "00501" : "00000", cliente ? "01" : "21",
       t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), instrucoes,
       t.ValorMoraJuros > 0 ? "0" : "9", Vezes100(t.ValorMoraJuros),
       t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto),
       Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), regras::TipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + s.Numero, s.Bairro, s.CEP, s.Cidade, s.UF, t.Mensagem.empty() ? "" : t.Mensagem[0],
       Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoBanese::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Registro(400, kTrailer400, {Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoBanese::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string conta = text::Trim(Campo(header, 27, 11));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.DataArquivo = cnab::Data6(header, 95);
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1;
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno) {
    if (doc != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
    // The file writes the account zero-filled to 11: the numbers are compared.
    if (regras::InteiroOu(conta, -1) != regras::InteiroOu(text::OnlyDigits(c.Conta), -2))
      throw EFiscBoleto("Agencia\\Conta do arquivo inválido");
  }
  c.Nome = nome;
  regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
  c.SetConta(conta);
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 38, 25));
    regras::NaLinha(n, [&] {
      t.SetNossoNumero(std::string(Campo(l, 63, 8)));
      t.SetCarteira(std::string(Campo(l, 108, 1)));
    });
    t.CodigoLiquidacao = std::string(Campo(l, 83, 2));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0)));
    t.DataOcorrencia = cnab::Data6(l, 111);
    if (regras::InteiroOu(Campo(l, 111, 6), 0) != 0) t.DataCredito = t.DataBaixa = t.DataOcorrencia;
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.SetVencimento(cnab::Data6(l, 147));
    t.SetValorDocumento(cnab::Valor(l, 156, 10, n));
    const std::string especie = text::Trim(Campo(l, 174, 2));
    t.EspecieDoc = "DV";
    if (especie.empty()) t.EspecieDoc = "99";
    for (const auto& e : kEspecies400) {
      const int64_t v = regras::InteiroOu(especie, -1);
      if (v == e.a || v == e.b) t.EspecieDoc = e.sigla;
    }
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    for (size_t p = 378; p <= 384; p += 2) {
      const std::string motivo = regras::Motivo(Campo(l, p, 2), n);
      t.MotivoRejeicaoComando.push_back(motivo);
      if (motivo != "00")
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
    }
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoBanese::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string agencia = text::OnlyDigits(c.Agencia);
  return Registro(240, kHeaderArquivo,
                  {inscricao, Doc(c.CNPJCPF), c.Convenio, agencia, c.AgenciaDigito, c.Conta, c.ContaDigito, c.Nome,
                   data, FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa),
                   ADireita(b.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20)}) +
         "\r\n" +
         Registro(240, kHeaderLote,
                  {inscricao, Doc(c.CNPJCPF), c.Convenio, agencia, c.AgenciaDigito, c.Conta, c.ContaDigito,
                   ADireita(c.Nome, 30), Num(numeroRemessa), data});
}

std::string TFiscBancoBanese::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  fValorTotalDocs += t.ValorDocumento;
  ++fRegLote;
  const std::string movimento = "01";  // the bank takes every title as an entry
  std::vector<std::string> registros;
  auto segmento = [&](const Campos& campos, std::vector<std::string> resto) {
    std::vector<std::string> v{"047", Num(fRegLote), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, campos, v));
    ++fQtRegLote;
  };
  const std::string digitos = text::OnlyDigits(text::Trim(t.NossoNumero));
  const std::string nosso = digitos.size() > 2 ? digitos.substr(2, 17) : "";
  std::string especie = "99";
  const std::string sigla = text::UpperAscii(t.EspecieDoc);
  for (size_t i = 0; i < std::size(kEspecies240); ++i)
    if (sigla == kEspecies240[i]) especie = Dois(static_cast<int>(i) + 1);
  const std::string codigoMora = !t.CodigoMora.empty() ? t.CodigoMora.substr(0, 1) : t.ValorMoraJuros > 0 ? "1" : "3";
  const bool protesto = t.DataProtesto > 0 && t.DiasDeProtesto > 0;
  const bool protestoDepois = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  std::string dataMulta = "00000000";
  if (t.PercentualMulta > 0)
    dataMulta = t.DataMulta > 0 ? D8(t.DataMulta) : t.Vencimento > 0 ? D8(t.Vencimento + 1) : "00000000";
  segmento(kSegmentoP,
           {text::OnlyDigits(c.Agencia), c.AgenciaDigito, c.Conta, c.ContaDigito, nosso, t.NumeroDocumento,
            D8(t.Vencimento), Centavos(t.ValorDocumento), especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N",
            D8(t.DataDocumento), codigoMora,
            t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : "00000000", Vezes100(t.ValorMoraJuros),
            t.ValorDesconto > 0 ? "1" : "0", t.ValorDesconto > 0 ? D8(t.DataDesconto) : "00000000",
            Centavos(t.ValorDesconto), Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
            text::PadLeft(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 25, '0'), protesto ? "1" : "3",
            protesto ? Num(t.DiasDeProtesto) : "00", protestoDepois && !baixa ? "2" : "1",
            baixa ? Num(regras::Dias(t.Vencimento, t.DataBaixa)) : "060"});
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), ADireita(s.NomeSacado, 40),
                        ADireita(s.Logradouro + " " + s.Numero + " " + s.Complemento, 40), ADireita(s.Bairro, 15),
                        text::OnlyDigits(s.CEP), ADireita(s.Cidade, 15), ADireita(s.UF, 2),
                        a.NomeAvalista.empty() ? "0" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(a.CNPJCPF),
                        ADireita(a.NomeAvalista, 40)});
  segmento(kSegmentoR, {t.PercentualMulta <= 0 ? "0" : t.MultaValorFixo ? "1" : "2", dataMulta,
                        Vezes100(t.PercentualMulta)});
  return regras::Linhas(registros);
}

std::string TFiscBancoBanese::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t titulos = remessa.empty() ? 0 : static_cast<int64_t>(remessa.size()) - 1;
  const std::string texto = Registro(240, kTraillerLote, {Num(fQtRegLote + 2), Num(titulos), Centavos(fValorTotalDocs)}) +
                            "\r\n" + Registro(240, kTraillerArquivo, {Num(fQtRegLote + 4)});
  fQtRegLote = fRegLote = 0;
  fValorTotalDocs = 0;
  return texto;
}

void TFiscBancoBanese::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (Campo(header, 1, 3) != "047") throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 59, 5));
  const std::string contaDigito(Campo(header, 64, 1));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  auto data = [&](size_t p) {
    return cnab::LerData(Campo(lote, p, 2), Campo(lote, p + 2, 2), Campo(lote, p + 6, 2));
  };
  if (const TFiscData d = data(192)) b.DataArquivo = d;
  if (const TFiscData d = data(200)) b.DataCreditoLanc = d;
  TFiscCedente& c = b.Cedente;
  const bool fisica = c.TipoInscricao == TFiscPessoa::pFisica;
  const std::string doc = fisica ? Ultimos(text::Trim(Campo(lote, 23, 11)), 11) : Ultimos(text::Trim(Campo(lote, 19, 15)), 14);
  ValidarDadosRetorno(agencia, conta + contaDigito, Doc(doc), true);
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.AgenciaDigito = "0";
    c.ContaDigito = contaDigito;
    c.CodigoCedente = conta + contaDigito;
    c.TipoInscricao = regras::InteiroOu(Campo(lote, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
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
      const std::string ocorrencia(Campo(l, 16, 2));
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(ocorrencia, 0)));
      regras::NaLinha(n, [&] {
        t.SetCarteira(std::string(Campo(l, 40, 2)));
        // The field is 15 wide for a 9-digit number: its leading zeros are
        // not digits of the number.
        t.SetNossoNumero(regras::SemZerosAEsquerda(text::Trim(Campo(l, 42, 15))));
      });
      t.NumeroDocumento = std::string(Campo(l, 59, 11));
      t.SetVencimento(cnab::LerData(Campo(l, 74, 2), Campo(l, 76, 2), Campo(l, 80, 2)));
      t.SetValorDocumento(cnab::Valor(l, 82, 15, n));
      const int64_t banco = regras::InteiroOu(Campo(l, 97, 3), -1);
      t.SeuNumero = text::Trim(Campo(l, 106, 25));
      t.Sacado.NomeSacado = std::string(Campo(l, 149, 40));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      const std::string codigo(Campo(l, 214, 2));
      if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17") {
        t.CodigoLiquidacao = codigo;
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(static_cast<int>(regras::InteiroOu(codigo, 0)));
        const int64_t forma = regras::InteiroOu(Campo(l, 216, 2), 0);
        t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
      }
      if (t.SeuNumero.empty() || text::TrimLeftView(t.SeuNumero, "0").empty()) t.SeuNumero = t.NumeroDocumento = t.NossoNumero;
      if (ocorrencia == "02" || ocorrencia == "03" || ocorrencia == "26" || ocorrencia == "30") {
        const int64_t motivo = regras::InteiroOu(codigo, 0);
        if (motivo != 0) {
          t.MotivoRejeicaoComando.push_back(std::to_string(motivo));
          t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
        }
      }
      t.Liquidacao.Banco = static_cast<int>(banco == 0 ? 104 : banco);
      t.Liquidacao.Agencia = std::string(Campo(l, 100, 5));
      t.Liquidacao.Origem.clear();
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorPago = cnab::Valor(l, 78, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (regras::InteiroOu(Campo(l, 138, 6), 0) != 0) titulo->DataOcorrencia = cnab::Data8(l, 138);
      if (regras::InteiroOu(Campo(l, 146, 6), 0) != 0) titulo->DataCredito = cnab::Data8(l, 146);
    } else if (segmento == "W" && titulo) {
      const std::string motivo = regras::Motivo(Campo(l, 29, 2), n);
      titulo->MotivoRejeicaoComando.push_back(motivo);
      titulo->DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(
          CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0))),
          static_cast<int>(regras::InteiroOu(motivo, 0))));
    }
  }
}

}  // namespace quinvo::boleto
