// CrediSIS: numbering, barcode, code tables, CNAB 400 and CNAB 240.
#include "boleto/banks/credisis.h"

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
using L = TFiscLayoutRemessa;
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

// Occurrence codes: per layout, then the common table.
struct TFiscCodigoCredisis {
  int codigo;
  T tipo;
};
constexpr TFiscCodigoCredisis kTipos240[] = {
    {3, T::toRetornoRegistroRecusado},  {4, T::toRetornoTransferenciaCarteiraEntrada},
    {5, T::toRetornoTransferenciaCarteiraBaixa}, {15, T::toRetornoBaixadoFrancoPagamento},
    {17, T::toRetornoLiquidadoSemRegistro}, {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
    {24, T::toRetornoRetiradoDeCartorio}, {25, T::toRetornoBaixaPorProtesto},
    {26, T::toRetornoInstrucaoRejeitada}, {27, T::toRetornoAlteracaoUsoCedente},
    {28, T::toRetornoDebitoTarifas},    {29, T::toRetornoOcorrenciasDoSacado},
    {30, T::toRetornoAlteracaoDadosRejeitados}, {50, T::toRetornoChequePendenteCompensacao},
};
constexpr TFiscCodigoCredisis kTipos400[] = {
    {3, T::toRetornoComandoRecusado},   {5, T::toRetornoLiquidadoSemRegistro},
    {7, T::toRetornoLiquidadoPorConta}, {8, T::toRetornoLiquidadoSaldoRestante},
    {10, T::toRetornoBaixaSolicitada},  {15, T::toRetornoLiquidadoEmCartorio},
    {16, T::toRetornoConfirmacaoAlteracaoJurosMora}, {20, T::toRetornoDebitoEmConta},
    {21, T::toRetornoNomeSacadoAlterado}, {22, T::toRetornoEnderecoSacadoAlterado},
    {24, T::toRetornoProtestoSustado},  {25, T::toRetornoJurosDispensados},
    {28, T::toRetornoManutencaoTituloVencido}, {31, T::toRetornoDescontoConcedido},
    {32, T::toRetornoDescontoCancelado}, {33, T::toRetornoDescontoRetificado},
    {34, T::toRetornoAlterarDataDesconto}, {35, T::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, T::toRetornoRecebimentoInstrucaoDispensarJuros}, {37, T::toRetornoDispensarIndexador},
    {38, T::toRetornoDispensarPrazoLimiteRecebimento}, {39, T::toRetornoAlterarPrazoLimiteRecebimento},
    {46, T::toRetornoChequePendenteCompensacao}, {72, T::toRetornoTipoCobrancaAlterado},
    {96, T::toRetornoDespesasProtesto}, {97, T::toRetornoProtestoSustado},
    {98, T::toRetornoDebitoCustasAntecipadas},
};
constexpr TFiscCodigoCredisis kTiposComuns[] = {
    {2, T::toRetornoRegistroConfirmado}, {6, T::toRetornoLiquidado},   {9, T::toRetornoBaixaAutomatica},
    {11, T::toRetornoTituloEmSer},       {12, T::toRetornoAbatimentoConcedido}, {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado}, {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {23, T::toRetornoEntradaEmCartorio}, {44, T::toRetornoChequeDevolvido},
};
// Types to codes, per layout, then common (the reverse of the tables above
// as the bank gives it, with its own choices for shared codes).
constexpr TFiscCodigoCredisis kCodigos240[] = {
    {30, T::toRetornoAlteracaoDadosRejeitados}, {27, T::toRetornoAlteracaoUsoCedente},
    {9, T::toRetornoBaixaAutomatica},       {15, T::toRetornoBaixadoFrancoPagamento},
    {25, T::toRetornoBaixaPorProtesto},     {50, T::toRetornoChequePendenteCompensacao},
    {28, T::toRetornoDebitoTarifas},        {26, T::toRetornoInstrucaoRejeitada},
    {17, T::toRetornoLiquidadoSemRegistro}, {29, T::toRetornoOcorrenciasDoSacado},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto}, {24, T::toRetornoRetiradoDeCartorio},
    {5, T::toRetornoTransferenciaCarteiraBaixa}, {4, T::toRetornoTransferenciaCarteiraEntrada},
};
constexpr TFiscCodigoCredisis kCodigos400[] = {
    {34, T::toRetornoAlterarDataDesconto}, {39, T::toRetornoAlterarPrazoLimiteRecebimento},
    {10, T::toRetornoBaixaSolicitada},     {46, T::toRetornoChequePendenteCompensacao},
    {16, T::toRetornoConfirmacaoAlteracaoJurosMora}, {98, T::toRetornoDebitoCustasAntecipadas},
    {20, T::toRetornoDebitoEmConta},       {32, T::toRetornoDescontoCancelado},
    {31, T::toRetornoDescontoConcedido},   {33, T::toRetornoDescontoRetificado},
    {96, T::toRetornoDespesasProtesto},    {97, T::toRetornoDespesasSustacaoProtesto},
    {37, T::toRetornoDispensarIndexador},  {38, T::toRetornoDispensarPrazoLimiteRecebimento},
    {22, T::toRetornoEnderecoSacadoAlterado}, {25, T::toRetornoJurosDispensados},
    {15, T::toRetornoLiquidadoEmCartorio}, {8, T::toRetornoLiquidadoPorConta},
    {8, T::toRetornoLiquidadoSaldoRestante}, {5, T::toRetornoLiquidadoSemRegistro},
    {28, T::toRetornoManutencaoTituloVencido}, {21, T::toRetornoNomeSacadoAlterado},
    {24, T::toRetornoProtestoSustado},     {35, T::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, T::toRetornoRecebimentoInstrucaoDispensarJuros}, {72, T::toRetornoTipoCobrancaAlterado},
};
constexpr TFiscCodigoCredisis kCodigosComuns[] = {
    {13, T::toRetornoAbatimentoCancelado}, {12, T::toRetornoAbatimentoConcedido}, {44, T::toRetornoChequeDevolvido},
    {23, T::toRetornoEntradaEmCartorio},   {6, T::toRetornoLiquidado},           {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {3, T::toRetornoRegistroRecusado},     {11, T::toRetornoTituloEmSer},        {14, T::toRetornoVencimentoAlterado},
};

struct TFiscTextoCredisis {
  int codigo;
  const char* texto;
};
constexpr TFiscTextoCredisis kDescricoes240[] = {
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
constexpr TFiscTextoCredisis kDescricoes400[] = {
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

// Reasons: groups of occurrence types with their texts, first pass by
// layout, second pass for both.
struct TFiscGrupoCredisis {
  std::vector<T> tipos;
  std::vector<TFiscTextoCredisis> textos;
};
const TFiscGrupoCredisis kLiquidacao240{
    {T::toRetornoBaixaAutomatica, T::toRetornoLiquidado, T::toRetornoLiquidadoSemRegistro},
    {{1, "Por saldo"}, {2, "Parcial"}, {3, "No proprio banco"}, {4, "Compensacao eletronica"},
     {5, "Compensacao convencional"}, {6, "Por meio eletronico"}, {7, "Apos feriado local"}, {8, "Em cartorio"},
     {9, "Comandada banco"}, {10, "Comandada cliente arquivo"}, {11, "Comandada cliente on-line"},
     {12, "Decurso prazo - cliente"}, {13, "Decurso prazo - banco"}, {30, "Liquidação no Guichê de Caixa em cheque"}}};
const TFiscGrupoCredisis kTarifas240{
    {T::toRetornoDebitoTarifas},
    {{1, "01-Tarifa de Extrato de Posição"}, {2, "02-Tarifa de Manutenção de Título Vencido"},
     {3, "03-Tarifa de Sustação"}, {4, "04-Tarifa de Protesto"}, {5, "05-Tarifa de Outras Instruções"},
     {6, "06-Tarifa de Outras Ocorrências"}, {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
     {8, "08-Custas de Protesto"}, {9, "09-Custas de Sustação de Protesto"}, {10, "10-Custas de Cartório Distribuidor"},
     {11, "11-Custas de Edital"}, {12, "12-Tarifa Sobre Devolução de Título Vencido"},
     {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"}, {14, "14-Tarifa Sobre Reapresentação Automática"},
     {15, "15-Tarifa Sobre Rateio de Crédito"}, {16, "16-Tarifa Sobre Informações Via Fax"},
     {17, "17-Tarifa Sobre Prorrogação de Vencimento"}, {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
     {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"}, {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"}}};
const TFiscGrupoCredisis kRecusa240Propria{
    {T::toRetornoRegistroRecusado},
    {{1, "Codigo do banco invalido"}, {8, "Nosso numero invalido"}, {9, "Nosso numero duplicado"},
     {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
     {29, "Valor do desconto maior ou igual ao valor do titulo "}, {60, "Movimento para titulo nao cadastrado"},
     {63, "Entrada para titulo ja cadastrado"}, {88, "Arquivo em duplicidade"}, {99, "Contrato inexistente"}}};
const TFiscGrupoCredisis kRecusa400Propria{
    {T::toRetornoComandoRecusado},
    {{1, "01-Identificação inválida"}, {23, "23-Faixa nosso número excedida"}, {46, "46-Convenio encerrado"},
     {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
     {63, "63-DV do nosso número inválido"}, {67, "66-Título/carne rejeitado"},
     {73, "73\xE2\x80\x93Numero do controle do participante inválido"}, {84, "84-Título não localizado na existencia"},
     {99, "99-Outros motivos"}}};
const TFiscGrupoCredisis kLiquidacao400{
    {T::toRetornoLiquidado, T::toRetornoLiquidadoEmCartorio, T::toRetornoLiquidadoPorConta,
     T::toRetornoLiquidadoSaldoRestante, T::toRetornoLiquidadoSemRegistro},
    {{1, "01-Liquidação normal"}, {2, "02-Liquidação parcial"}, {3, "03-Liquidação por saldo"},
     {4, "04-Liquidação com cheque a compensar"}, {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
     {7, "07-Liquidação na apresentação"}, {9, "09-Liquidação em cartório"}}};
const TFiscGrupoCredisis kTipoCobranca400{
    {T::toRetornoTipoCobrancaAlterado, T::toRetornoTituloPagoEmCheque},
    {{0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
     {52, "52-Reembolso de título vendor ou descontado"}}};
const TFiscGrupoCredisis kBaixa{
    {T::toRetornoBaixaAutomatica, T::toRetornoBaixaSolicitada, T::toRetornoDebitoEmConta},
    {{0, "00-Solicitada pelo cliente"}, {14, "14-Protestado"}, {18, "18-Por alteração de carteira"},
     {19, "19-Débito automático"}, {31, "31-Liquidado anteriormente"}, {32, "32-Habilitado em processo"},
     {33, "33-Incobrável por nosso intermédio"}, {34, "34-Transferido para créditos em liquidação"},
     {46, "46-Por alteração da variação"}, {47, "47-Por alteração da variação"}, {51, "51-Acerto"},
     {90, "90-Baixa automática"}}};
const TFiscGrupoCredisis kConfirmado{
    {T::toRetornoRegistroConfirmado},
    {{0, "00-Por meio magnético"}, {11, "11-Por via convencional"}, {16, "16-Por alteração do código do cedente"},
     {17, "17-Por alteração da variação"}, {18, "18-Por alteração de carteira"}}};

const char* NoGrupo(const TFiscGrupoCredisis& g, T tipo, int motivo) {
  if (std::find(g.tipos.begin(), g.tipos.end(), tipo) == g.tipos.end()) return nullptr;
  for (const auto& t : g.textos)
    if (t.codigo == motivo) return t.texto;
  return nullptr;
}

// ---- records ----------------------------------------------------------------

const Campos kHeaderCurto = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Numerico, nullptr, "Agencia"},
    {31, 1, P::Texto, nullptr, "AgenciaDigito"}, {32, 8, P::Numerico, nullptr, "Conta"},
    {40, 1, P::Texto, nullptr, "ContaDigito"}, {41, 6, P::Numerico, nullptr, "Convenio"},
    {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "097"}, {80, 15, P::Texto, "097CENTRALCRED"},
    {95, 6, P::Numerico, nullptr, "Data"}, {101, 7, P::Numerico, nullptr, "NumeroRemessa"}, {108, 287, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
};
const Campos kHeaderLongo = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Numerico, nullptr, "Agencia"},
    {31, 1, P::Texto, nullptr, "AgenciaDigito"}, {32, 8, P::Numerico, nullptr, "Conta"},
    {40, 1, P::Texto, nullptr, "ContaDigito"}, {41, 6, P::Numerico, "000000"}, {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 3, P::Numerico, "097"}, {80, 15, P::Texto, "097CENTRALCRED"}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 7, P::Numerico, nullptr, "NumeroRemessa"}, {108, 22, P::Texto, ""}, {130, 7, P::Numerico, nullptr, "Convenio"},
    {137, 258, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
};
// Positions 102-400, the same in both variants.
const std::vector<TFiscCampoCNAB> kDetalheFim = {
    {102, 5, P::Texto, nullptr, "Caracteristica"}, {107, 2, P::Texto, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "001"}, {143, 4, P::Numerico, "0000"}, {147, 1, P::Texto, ""},
    {148, 2, P::Texto, nullptr, "Especie"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 4, P::Numerico, nullptr, "Instrucoes"},
    {161, 13, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 37, P::Texto, nullptr, "NomeSacado"},
    {272, 3, P::Texto, ""}, {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 40, P::Texto, nullptr, "Mensagem"}, {392, 2, P::Texto, nullptr, "DiasProtesto"}, {394, 1, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
Campos Detalhe(std::initializer_list<TFiscCampoCNAB> inicio) {
  Campos c(inicio);
  c.insert(c.end(), kDetalheFim.begin(), kDetalheFim.end());
  return c;
}
const Campos kDetalheCurto = Detalhe({
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 4, P::Numerico, nullptr, "Agencia"}, {22, 1, P::Texto, nullptr, "AgenciaDigito"},
    {23, 8, P::Numerico, nullptr, "Conta"}, {31, 1, P::Texto, nullptr, "ContaDigito"},
    {32, 6, P::Texto, nullptr, "Convenio"}, {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 11, P::Texto, nullptr, "NossoNumero"}, {74, 1, P::Texto, nullptr, "Digito"}, {75, 4, P::Numerico, "0000"},
    {79, 7, P::Texto, ""}, {86, 3, P::Numerico, nullptr, "Modalidade"}, {89, 13, P::Numerico, "0"},
});
const Campos kDetalheLongo = Detalhe({
    {1, 1, P::Numerico, "7"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 4, P::Numerico, nullptr, "Agencia"}, {22, 1, P::Texto, nullptr, "AgenciaDigito"},
    {23, 8, P::Numerico, nullptr, "Conta"}, {31, 1, P::Texto, nullptr, "ContaDigito"},
    {32, 7, P::Texto, nullptr, "Convenio"}, {39, 25, P::Texto, nullptr, "SeuNumero"},
    {64, 17, P::Numerico, nullptr, "NossoNumero"}, {81, 4, P::Numerico, "0000"}, {85, 7, P::Texto, ""},
    {92, 3, P::Numerico, nullptr, "Modalidade"}, {95, 7, P::Numerico, "0"},
});
const Campos kMulta400 = {
    {1, 1, P::Numerico, "5"}, {2, 2, P::Numerico, "99"}, {4, 1, P::Numerico, nullptr, "CodigoMulta"},
    {5, 6, P::Numerico, nullptr, "DataMulta"}, {11, 12, P::Numerico, nullptr, "Multa"}, {23, 372, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 20, P::Numerico, nullptr, "Convenio"}, {53, 5, P::Numerico, nullptr, "Agencia"}, {58, 1, P::Texto, ""},
    {59, 12, P::Numerico, nullptr, "Conta"}, {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, ""},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "097CENTRALCREDI"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, "101"}, {167, 56, P::Texto, ""},
    {223, 3, P::Texto, "CSP"}, {226, 15, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, "060"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Numerico, nullptr, "Convenio"}, {54, 5, P::Numerico, nullptr, "Agencia"}, {59, 1, P::Texto, ""},
    {60, 12, P::Numerico, nullptr, "Conta"}, {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""},
    {74, 30, P::TextoLiteral, nullptr, "Cedente"}, {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"}, {200, 41, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, ""}, {24, 12, P::Numerico, nullptr, "Conta"},
          {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""}, {38, 20, P::Texto, nullptr, "NossoNumero"},
          {58, 1, P::Numerico, "1"}, {59, 1, P::Numerico, "1"}, {60, 1, P::Texto, ""},
          {61, 2, P::Numerico, nullptr, "Emissao"}, {63, 15, P::Texto, nullptr, "NumeroDocumento"},
          {78, 8, P::Numerico, nullptr, "Vencimento"}, {86, 15, P::Numerico, nullptr, "ValorDocumento"},
          {101, 5, P::Numerico, nullptr, "AgenciaCobradora"}, {106, 1, P::Texto, ""},
          {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 30, P::Texto, ""},
          {196, 25, P::Texto, nullptr, "SeuNumero"}, {221, 1, P::Numerico, nullptr, "CodigoProtesto"},
          {222, 2, P::Numerico, nullptr, "DiasProtesto"}, {224, 4, P::Texto, ""}, {228, 2, P::Numerico, "09"},
          {230, 11, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 5, P::Numerico, nullptr, "CEP"},
          {134, 3, P::Numerico, nullptr, "SufixoCEP"}, {137, 15, P::Texto, nullptr, "Cidade"},
          {152, 2, P::Texto, nullptr, "UF"}, {154, 56, P::Texto, ""}, {210, 3, P::Numerico, "097"},
          {213, 20, P::Texto, nullptr, "NossoNumero"}, {233, 8, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, nullptr, "CodigoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Texto, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, "0"}, {43, 23, P::Texto, ""},
          {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Texto, nullptr, "DataMulta"},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 10, P::Texto, ""}, {100, 40, P::Texto, nullptr, "Instrucao1"},
          {140, 40, P::Texto, nullptr, "Instrucao2"}, {180, 61, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, "000000"}, {30, 17, P::Numerico, "0"},
    {47, 194, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, "097"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"}, {30, 211, P::Texto, ""},
};

std::string Registro(int tamanho, const Campos& campos, const std::vector<std::string>& v) {
  return MontarRegistroCNAB(tamanho, campos, v);
}
int Posicao(TFiscBoleto& b, const TFiscTitulo& t) {
  const auto& lista = b.ListadeBoletos();
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == &t) return static_cast<int>(i);
  return 0;
}
TFiscData DataSeHouver(TFiscData d) { return d; }

}  // namespace

std::span<const TFiscCampoCNAB> CredisisRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeaderCurto;
    case 'H': return kHeaderLongo;
    case '1': return kDetalheCurto;
    case '7': return kDetalheLongo;
    case '5': return kMulta400;
    case '9': return kTrailer400;
    default: return {};
  }
}
std::span<const TFiscCampoCNAB> CredisisRegistro240(char registro) {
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

bool TFiscBancoCredisis::ConvenioLongo() const { return text::Trim(Boleto().Cedente.Convenio).size() >= 7; }

std::string TFiscBancoCredisis::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoCredisis::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string nosso = std::to_string(regras::Inteiro(text::OnlyDigits(titulo.NossoNumero)));
  // Six positions: a longer number (the width grows after a return is read)
  // would be cut to another title's number.
  if (nosso.size() > 6)
    throw EFiscBoleto("CrediSIS: o Nosso Número \"" + titulo.NossoNumero + "\" excede as 6 posições do campo");
  return "097" + CalcularDigitoVerificador(titulo) + text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') +
         text::FitLeft(text::OnlyDigits(c.Convenio), 6, '0') + text::PadLeft(nosso, 6, '0');
}

std::string TFiscBancoCredisis::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string semDigito = "0979" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + "00000" +
                                MontarCampoNossoNumero(titulo);
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoCredisis::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + std::to_string(regras::InteiroOu(c.Conta, 0)) + "-" + c.ContaDigito;
}

std::string TFiscBancoCredisis::MontarCampoCarteira(const TFiscTitulo& titulo) {
  const std::string& m = Boleto().Cedente.Modalidade;
  return titulo.Carteira + "/" + (m.empty() ? titulo.Carteira : m);
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoCredisis::CodOcorrenciaToTipo(int codigo) {
  auto procurar = [&](const auto& tabela, T& achado) {
    for (const auto& c : tabela)
      if (c.codigo == codigo) {
        achado = c.tipo;
        return true;
      }
    return false;
  };
  T tipo = T::toRetornoOutrasOcorrencias;
  if (Boleto().LayoutRemessa == L::c240 ? procurar(kTipos240, tipo) : procurar(kTipos400, tipo)) return tipo;
  procurar(kTiposComuns, tipo);
  return tipo;
}

std::string TFiscBancoCredisis::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& c : tabela)
      if (c.tipo == tipo) return Dois(c.codigo);
    return {};
  };
  std::string codigo = Boleto().LayoutRemessa == L::c240 ? procurar(kCodigos240) : procurar(kCodigos400);
  if (codigo.empty()) codigo = procurar(kCodigosComuns);
  return codigo.empty() ? "02" : codigo;
}

std::string TFiscBancoCredisis::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = static_cast<int>(regras::InteiroOu(TipoOcorrenciaToCod(tipo), 0));
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& d : tabela)
      if (d.codigo == codigo) return d.texto;
    return {};
  };
  return Boleto().LayoutRemessa == L::c240 ? procurar(kDescricoes240) : procurar(kDescricoes400);
}

std::string TFiscBancoCredisis::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const bool c240 = Boleto().LayoutRemessa == L::c240;
  std::string texto;
  if (c240) {
    if (const char* t = NoGrupo(kLiquidacao240, tipo, motivo)) texto = t;
    if (const char* t = NoGrupo(kTarifas240, tipo, motivo)) texto = t;
    if (const char* t = NoGrupo(kRecusa240Propria, tipo, motivo)) {
      texto = t;
    } else if (tipo == T::toRetornoRegistroRecusado && motivo >= 1 && motivo <= 67) {
      const auto& febraban = MotivosRejeicaoCNAB240();
      if (const auto it = febraban.find(motivo); it != febraban.end()) texto = dfe::texto::RetirarAcentos(it->second);
    }
  } else {
    if (const char* t = NoGrupo(kRecusa400Propria, tipo, motivo)) {
      texto = t;
    } else if (tipo == T::toRetornoComandoRecusado && ((motivo >= 1 && motivo <= 77) || (motivo >= 80 && motivo <= 84))) {
      const auto& febraban = MotivosRejeicaoCNAB240();
      if (const auto it = febraban.find(motivo); it != febraban.end()) texto = Dois(motivo) + "-" + it->second;
    }
    if (const char* t = NoGrupo(kLiquidacao400, tipo, motivo)) texto = t;
    if (const char* t = NoGrupo(kTipoCobranca400, tipo, motivo)) texto = t;
  }
  if (const char* t = NoGrupo(kBaixa, tipo, motivo)) texto = t;
  if (motivo == 15 && NoGrupo(kBaixa, tipo, 0)) texto = c240 ? "15-Título Excluído" : "15-Protestado";
  if (const char* t = NoGrupo(kConfirmado, tipo, motivo)) texto = t;
  return texto;
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoCredisis::MontarNossoNumeroRemessa(const TFiscTitulo& t) {
  const std::string& c = Boleto().Cedente.Convenio;
  const std::string& n = t.NossoNumero;
  // The number takes the places the convênio leaves: zero-filled to them,
  // refused when it does not fit (cut, it would be another title's number).
  auto numero = [&](size_t largura) {
    const std::string d = std::to_string(regras::Inteiro(text::OnlyDigits(n)));
    if (d.size() > largura)
      throw EFiscBoleto("CrediSIS: o Nosso Número \"" + n + "\" excede as " + std::to_string(largura) +
                        " posições do convênio " + c);
    return text::PadLeft(d, largura, '0');
  };
  if ((t.Carteira == "16" || t.Carteira == "18") && c.size() == 6 && CalcularTamMaximoNossoNumero(t.Carteira, n, c) == 17)
    return text::FitLeft(n, 17, '0');
  if (c.size() <= 4) return text::FitLeft(c, 4, '0') + numero(7);
  if (c.size() <= 6) return text::FitLeft(c, 6, '0') + numero(5);
  if (c.size() == 7) return text::FitLeft(c, 7, '0') + numero(10);
  return n;
}

void TFiscBancoCredisis::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  std::vector<std::string> v{Ultimos(c.Agencia, 4), c.AgenciaDigito, Ultimos(c.Conta, 8), c.ContaDigito};
  if (!ConvenioLongo()) v.push_back(text::Trim(c.Convenio));
  v.insert(v.end(), {c.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)});
  if (ConvenioLongo()) v.push_back(text::Trim(c.Convenio));
  remessa.push_back(Registro(400, ConvenioLongo() ? kHeaderLongo : kHeaderCurto, v));
}

void TFiscBancoCredisis::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const bool longo = ConvenioLongo();
  const int64_t carteira = regras::Inteiro(t.Carteira);
  std::string nosso, digito;
  if (carteira == 11 || carteira == 31 || carteira == 51 ||
      ((carteira == 12 || carteira == 15 || carteira == 17) && c.ResponEmissao != TFiscResponEmissao::tbCliEmite)) {
    nosso = std::string(20, '0');
    digito = " ";
  } else {
    nosso = MontarNossoNumeroRemessa(t);
    digito = CalcularDigitoVerificador(t);
  }
  std::string movimento = "01";
  switch (t.OcorrenciaOriginal.Tipo) {
    case T::toRemessaBaixar: movimento = "02"; break;
    case T::toRemessaConcederAbatimento: movimento = "04"; break;
    case T::toRemessaCancelarAbatimento: movimento = "05"; break;
    case T::toRemessaCancelarDesconto: movimento = "32"; break;
    case T::toRemessaAlterarVencimento: movimento = "06"; break;
    case T::toRemessaProtestar: movimento = "09"; break;
    case T::toRemessaCancelarInstrucaoProtestoBaixa:
    case T::toRemessaCancelarInstrucaoProtesto: movimento = "10"; break;
    case T::toRemessaDispensarJuros: movimento = "11"; break;
    case T::toRemessaAlterarNomeEnderecoSacado: movimento = "12"; break;
    case T::toRemessaAlterarNumeroControle: movimento = "08"; break;
    case T::toRemessaOutrasOcorrencias: movimento = "31"; break;
    case T::toRemessaAlterarControleParticipante: movimento = "07"; break;
    case T::toRemessaAlterarModalidade: movimento = "40"; break;
    default: break;
  }
  static const std::pair<const char*, const char*> kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                                  {"RC", "17"},  {"ME", "21"},  {"NF", "23"}};
  std::string especie = t.EspecieDoc;
  for (const auto& [sigla, codigo] : kEspecies)
    if (t.EspecieDoc == sigla) especie = codigo;
  especie = text::FitLeft(especie, 2, '0');
  std::string caracteristica = "     ";
  if (carteira == 11 || carteira == 17) {
    if (c.CaracTitulo == TFiscCaracTitulo::tcVinculada) caracteristica = "02VIN";
    if (c.CaracTitulo == TFiscCaracTitulo::tcDescontada) caracteristica = "04DSC";
    if (c.CaracTitulo == TFiscCaracTitulo::tcVendor) caracteristica = "08VDR";
  }
  std::string instrucoes, dias = "  ";
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    const int64_t d = regras::Dias(t.Vencimento, t.DataProtesto);
    const std::string codigo = d == 3 ? "03" : d == 4 ? "04" : d == 5 ? "05" : "06";
    const std::string i1 = text::Trim(t.Instrucao1);
    // A first instruction of its own (not the protest one) goes as it is.
    instrucoes = i1.empty() || i1 == codigo ? codigo + regras::Pad2(t.Instrucao2)
                                            : regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
    if (codigo == "06") dias = text::FitLeft(Num(d), 2, '0');
  } else {
    t.Instrucao1 = "07";
    instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  }
  const std::string dataDesconto = t.ValorDesconto <= 0                     ? "000000"
                                   : t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto)
                                                                             : "777777";
  const std::string cep = text::OnlyDigits(s.CEP);
  const std::string convenio = text::Trim(c.Convenio);
  std::vector<std::string> v{c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02", Doc(c.CNPJCPF), c.Agencia,
                             c.AgenciaDigito, Ultimos(c.Conta, 8), c.ContaDigito, ADireita(convenio, longo ? 7 : 6),
                             t.SeuNumero};
  if (longo) {
    v.push_back(text::FitLeft(nosso, 17, '0'));
  } else {
    v.push_back(ADireita(nosso, 11));
    v.push_back(digito);
  }
  v.push_back(text::Trim(c.Modalidade));
  const size_t antes = remessa.size();
  v.insert(v.end(),
           {caracteristica, t.Carteira, movimento, t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento),
            especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), instrucoes,
            Vezes100(t.ValorMoraJuros), dataDesconto, Centavos(t.ValorDesconto), Centavos(t.ValorIOF),
            Centavos(t.ValorAbatimento),
            s.Pessoa == TFiscPessoa::pFisica     ? "01"
            : s.Pessoa == TFiscPessoa::pJuridica ? "02"
                                                 : "00",
            Doc(s.CNPJCPF), s.NomeSacado,
            text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + ", " + text::Trim(s.Complemento),
            text::Trim(s.Bairro), ADireita(cep, 8), text::Trim(s.Cidade), s.UF, t.Mensagem.empty() ? "" : t.Mensagem[0],
            dias == "  " ? dias : text::FitLeft(dias, 2, '0'), Num(static_cast<int64_t>(antes) + 1)});
  remessa.push_back(Registro(400, longo ? kDetalheLongo : kDetalheCurto, v));
  const bool multa = t.PercentualMulta > 0;
  remessa.push_back(Registro(400, kMulta400,
                             {multa ? "2" : "9", multa ? D6(t.DataMoraJuros) : "000000", Vezes100(t.PercentualMulta),
                              Num(static_cast<int64_t>(antes) + 2)}));
}

void TFiscBancoCredisis::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Registro(400, kTrailer400, {Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoCredisis::LerRetorno400(const std::vector<std::string>& retorno) {
  LerRetorno400Convenio(retorno, ConvenioLongo());
}

void TFiscBancoCredisis::LerRetorno400Convenio(const std::vector<std::string>& retorno, bool longo) {
  TFiscBoleto& b = Boleto();
  // The width the reader needs while it runs; 10 afterwards, also when it
  // stops on an error.
  struct TFiscLargura {
    int& campo;
    ~TFiscLargura() { campo = 10; }
  } largura{TamanhoMaximoNossoNum};
  TamanhoMaximoNossoNum = longo ? 20 : 11;
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agenciaDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  const std::string convenio(longo ? Campo(header, 150, 7) : Campo(header, 41, 6));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 101, 7), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = convenio;
    c.Convenio = convenio;
  }
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1") && !(longo && l.starts_with("7"))) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, longo ? 39 : 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    const int ocorrencia = static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    if ((ocorrencia >= 5 && ocorrencia <= 8) || ocorrencia == 15 || ocorrencia == 46) {
      t.CodigoLiquidacao = longo ? std::string(Campo(l, 109, 2)) : std::to_string(ocorrencia);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
    }
    if (ocorrencia >= 2 && ocorrencia <= 10) {
      const std::string motivo = regras::Motivo(Campo(l, longo ? 87 : 81, 2), n);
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
      t.SetCarteira(std::string(Campo(l, 107, 2)));
      t.SetNossoNumero(std::string(longo ? Campo(l, 71, 10) : Campo(l, 63, 11)));
    });
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    if (regras::InteiroOu(Campo(l, 176, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 176);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoCredisis::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "1";
  const std::string digito = c.ContaDigito.empty() ? "0" : c.ContaDigito.substr(0, 1);
  const std::string conta = text::OnlyDigits(c.Conta);
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  return Registro(240, kHeaderArquivo,
                  {inscricao, Doc(c.CNPJCPF), c.Convenio, c.Agencia, conta, digito, c.Nome, data,
                   FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa)}) +
         "\r\n" +
         Registro(240, kHeaderLote,
                  {inscricao, Doc(c.CNPJCPF), c.Convenio, c.Agencia, conta, digito, c.Nome, Num(numeroRemessa), data});
}

std::string TFiscBancoCredisis::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const int k = Posicao(b, t);
  std::string movimento = "01";
  if (t.OcorrenciaOriginal.Tipo == T::toRemessaBaixar) movimento = "50";
  if (t.OcorrenciaOriginal.Tipo == T::toRemessaCancelarInstrucao) movimento = "51";
  if (t.OcorrenciaOriginal.Tipo == T::toRemessaAlterarDadosEmissaoBloqueto) movimento = "31";
  static const std::pair<const char*, const char*> kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                                  {"RC", "17"},  {"NE", "21"},  {"NF", "23"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (t.EspecieDoc == sigla) t.EspecieDoc = codigo;
  std::string emissao = "22";
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite) emissao = "11";
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoReemite) emissao = "41";
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite) emissao = "52";
  const bool juros = t.ValorMoraJuros > 0;
  const bool desconto = t.ValorDesconto > 0;
  auto porDias = [](const std::optional<TFiscTipoDiasIntrucao>& d, const char* corridos, const char* uteis) {
    return d && *d == TFiscTipoDiasIntrucao::diUteis ? uteis : corridos;
  };
  std::string protesto;
  switch (t.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: protesto = "1"; break;
    case TFiscCodigoNegativacao::cnProtestarUteis: protesto = "2"; break;
    case TFiscCodigoNegativacao::cnNaoProtestar: protesto = "3"; break;
    case TFiscCodigoNegativacao::cnNegativar: protesto = porDias(t.TipoDiasNegativacao, "4", "5"); break;
    case TFiscCodigoNegativacao::cnNaoNegativar: protesto = "6"; break;
    default:
      protesto = t.DataNegativacao > 0 ? porDias(t.TipoDiasNegativacao, "4", "5")
                 : t.DataProtesto > 0  ? porDias(t.TipoDiasProtesto, "1", "2")
                                       : "3";
  }
  const std::string campo = MontarCampoNossoNumero(t);
  std::vector<std::string> registros;
  auto segmento = [&](const Campos& campos, int numero, std::vector<std::string> resto) {
    std::vector<std::string> v{"097", Num(3 * k + numero), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, campos, v));
  };
  segmento(kSegmentoP, 1,
           {c.Agencia, c.Conta, c.ContaDigito.empty() ? "0" : c.ContaDigito.substr(0, 1), campo, emissao,
            t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento), c.Agencia, t.EspecieDoc,
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), juros ? "1" : "3",
            juros && t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : "00000000",
            juros ? text::FitLeft(Vezes100(t.ValorMoraJuros), 13, '0') + "00" : "0",
            !desconto ? "0" : t.DataDesconto > 0 ? "1" : "3", desconto && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000",
            desconto ? text::FitLeft(Centavos(t.ValorDesconto), 13, '0') + "00" : "0", t.SeuNumero, protesto,
            t.DataProtesto > t.Vencimento ? Num(regras::Dias(t.Vencimento, t.DataProtesto)) : "00"});
  const TFiscSacado& s = t.Sacado;
  const std::string cep = text::OnlyDigits(s.CEP);
  segmento(kSegmentoQ, 2, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                        cep.substr(0, std::min<size_t>(5, cep.size())), cep.size() > 5 ? cep.substr(5, 3) : "", s.Cidade,
                        s.UF, campo});
  const std::string codigo2 = regras::TipoDescontoToString(t.TipoDesconto2);
  const bool multa = t.PercentualMulta > 0;
  segmento(kSegmentoR, 3, {codigo2, codigo2 != "0" ? D8(t.DataDesconto2) : "00000000",
                        t.ValorDesconto2 > 0 ? text::FitLeft(Centavos(t.ValorDesconto2), 15, '0') : "", multa ? "2" : "1",
                        multa ? D8(t.DataMulta) : "", multa ? text::FitLeft(Vezes100(t.PercentualMulta), 13, '0') + "00" : "0",
                        t.Instrucao1, t.Instrucao2});
  return regras::Linhas(registros);
}

std::string TFiscBancoCredisis::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const auto e = static_cast<int64_t>(remessa.size());
  return Registro(240, kTraillerLote, {Num(3 * e - 1)}) + "\r\n" + Registro(240, kTraillerArquivo, {Num(3 * e + 1)});
}

void TFiscBancoCredisis::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 1, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string cnpj = Doc(Campo(header, 19, 14));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(1, [&] { c.SetCNPJCPF(cnpj); });
    c.Convenio = text::Trim(text::TrimLeftView(Campo(header, 33, 9), "0"));
    c.SetAgencia(text::Trim(Campo(header, 53, 5)));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    c.SetConta(text::Trim(Campo(header, 59, 12)));
    c.ContaDigito = text::Trim(Campo(header, 71, 1));
  }
  c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  b.ListadeBoletos().clear();
  auto data = [](std::string_view l, size_t p) { return Campo(l, p, 8) == "00000000" ? 0 : cnab::Data8(l, p); };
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
        t.SetNossoNumero(std::string(Campo(l, 52, 6)));
      });
      if (const TFiscData d = data(l, 74)) t.SetVencimento(d);
      t.SetValorDocumento(cnab::Valor(l, 82, 15, n));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
      }
      if (text::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero;
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 78, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (const TFiscData d = data(l, 138)) titulo->DataOcorrencia = DataSeHouver(d);
      if (const TFiscData d = data(l, 146)) titulo->DataCredito = DataSeHouver(d);
    }
  }
}

}  // namespace quinvo::boleto
