// Caixa: modality, nosso-número and beneficiary check digits, barcode,
// printed fields and the code tables.
#include "boleto/banks/caixa.h"

#include <span>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

constexpr const char* kCarteiraInvalida = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";
constexpr const char* kEnderecoWebPadrao = "www.caixa.gov.br";

using cnab::Dois;

// One table per layout; a row without a text has no code back.
constexpr cnab::TFiscOcorrenciaCNAB kOcorrencias240[] = {
    {1, T::toRetornoSolicitacaoImpressaoTituloConfirmada, "01-Solicitação de Impressão de Títulos Confirmada"},
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {12, T::toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, T::toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento,
     "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, nullptr},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {35, T::toRetornoConfirmacaoInclusaoBancoSacado, "35-Confirmação de Inclusão Banco de Sacado"},
    {36, T::toRetornoConfirmacaoAlteracaoBancoSacado, "36-Confirmação de Alteração Banco de Sacado"},
    {37, T::toRetornoConfirmacaoExclusaoBancoSacado, "37-Confirmação de Exclusão Banco de Sacado"},
    {38, T::toRetornoEmissaoBloquetoBancoSacado, "38-Emissão de Bloquetos de Banco de Sacado"},
    {39, T::toRetornoManutencaoSacadoRejeitada, "39-Manutenção de Sacado Rejeitada"},
    {40, T::toRetornoEntradaTituloBancoSacadoRejeitada, "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {41, T::toRetornoManutencaoBancoSacadoRejeitada, "41-Manutenção de Banco de Sacado Rejeitada"},
    {44, T::toRetornoBaixaOuLiquidacaoEstornada, "44-Estorno de Baixa / Liquidação"},
    {45, T::toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"},
    {46, T::toRetornoLiquidadoOnLine, "46-Liquidação On-line"},
    {47, T::toRetornoEstornoLiquidacaoOnLine, "47-Estorno de Liquidação On-line"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {61, T::toRetornoConfirmacaoAlteracaoValorNominal, "61-Confirmação de Alteração do Valor Nominal do Título"},
    {62, T::toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
     "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
};
// The same number means different things in the two layouts: 2 is a confirmed entry in the 240
// table and a manual write-off here. Rows 51 to 53 have no text, so they can be read from a return
// but TipoOcorrenciaToCod gives an empty text for them.
constexpr cnab::TFiscOcorrenciaCNAB kOcorrencias400[] = {
    {1, T::toRetornoRegistroConfirmado, "01-Entrada Confirmada"},
    {2, T::toRetornoBaixaManualConfirmada, "02-Baixa Manual Confirmada"},
    {3, T::toRetornoAbatimentoConcedido, "03-Abatimento Concedido"},
    {4, T::toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"},
    {5, T::toRetornoVencimentoAlterado, "05-Vencimento Alterado"},
    {6, T::toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"},
    {7, T::toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"},
    {8, T::toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"},
    {9, T::toRetornoDadosAlterados, "09-Alteração Confirmada"},
    {10, T::toRetornoAlteracaoReemissaoBloquetoConfirmada, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, T::toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
     "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {12, T::toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
     "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {20, T::toRetornoTituloEmSer, "20-Em Ser"},
    {21, T::toRetornoLiquidado, "21-Liquidação"},
    {22, T::toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"},
    {23, T::toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"},
    {25, T::toRetornoBaixaPorProtesto, "25-Baixa por Protesto"},
    {26, T::toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"},
    {27, T::toRetornoProtestoSustado, "27-Sustação de Protesto"},
    {28, T::toRetornoEstornoProtesto, "28-Estorno de Protesto"},
    {29, T::toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"},
    {30, T::toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"},
    {31, T::toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"},
    {32, T::toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"},
    {33, T::toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"},
    {34, T::toRetornoDebitoTarifas, "34-Tarifas Diversas"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, nullptr},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, nullptr},
    {53, T::toRetornoTituloDDARecusadoCIP, nullptr},
    {99, T::toRetornoRegistroRecusado, "99-Rejeição do Título"},
};

// The two tables are kept apart and chosen by Tabela for each call, because neither a code nor a
// type can be translated without knowing the layout.
constexpr cnab::TFiscTabelaOcorrencias kTabela240{kOcorrencias240};
constexpr cnab::TFiscTabelaOcorrencias kTabela400{kOcorrencias400};

// Remittance movements: the member a code reads as and the members written as it.
struct TFiscMovimentoCaixa {
  // Unique within kMovimentos, since a lookup by code stops at the first row that matches.
  int codigo;
  T lido;
  // May be empty, which makes the row one that is read but not written. The list only points at
  // its values; they last as long as the table because both are defined together at namespace
  // scope. A row built as a local variable and copied out would point at values already gone.
  std::initializer_list<T> escritos;
};
// Reading and writing share these rows but are not exact opposites. Code 31 is written for two
// members and reads back as the first of them, so a changed return period comes back as a changed
// name and address. Code 48 is only read. Code 1 has no row: it is the fallback in both
// directions.
const TFiscMovimentoCaixa kMovimentos[] = {
    {2, T::toRemessaBaixar, {T::toRemessaBaixar}},
    {4, T::toRemessaConcederAbatimento, {T::toRemessaConcederAbatimento}},
    {5, T::toRemessaCancelarAbatimento, {T::toRemessaCancelarAbatimento}},
    {6, T::toRemessaAlterarVencimento, {T::toRemessaAlterarVencimento}},
    {7, T::toRemessaConcederDesconto, {T::toRemessaConcederDesconto}},
    {8, T::toRemessaCancelarDesconto, {T::toRemessaCancelarDesconto}},
    {9, T::toRemessaProtestar, {T::toRemessaProtestar}},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa, {T::toRemessaCancelarInstrucaoProtestoBaixa}},
    {11, T::toRemessaCancelarInstrucaoProtesto, {T::toRemessaCancelarInstrucaoProtesto}},
    {12, T::toRemessaAlterarJurosMora, {T::toRemessaAlterarJurosMora}},
    {13, T::toRemessaDispensarJuros, {T::toRemessaDispensarJuros}},
    {14, T::toRemessaAlterarMulta, {T::toRemessaAlterarMulta}},
    {15, T::toRemessaDispensarMulta, {T::toRemessaDispensarMulta}},
    {16, T::toRemessaAlterarDesconto, {T::toRemessaAlterarDesconto}},
    {17, T::toRemessaNaoConcederDesconto, {T::toRemessaNaoConcederDesconto}},
    {18, T::toRemessaAlterarValorAbatimento, {T::toRemessaAlterarValorAbatimento}},
    {31, T::toRemessaAlterarNomeEnderecoSacado, {T::toRemessaAlterarNomeEnderecoSacado, T::toRemessaAlterarPrazoDevolucao}},
    {33, T::toRemessaAlterarDadosRateioCredito, {T::toRemessaAlterarDadosRateioCredito}},
    {34, T::toRemessaPedidoCancelamentoDadosRateioCredito, {T::toRemessaPedidoCancelamentoDadosRateioCredito}},
    {37, T::toRemessaAlterarDadosPagador, {T::toRemessaAlterarDadosPagador}},
    {47, T::toRemessaAlterarValorTitulo, {T::toRemessaAlterarValorTitulo}},
    {48, T::toRemessaAlterarValorMinimo, {}},
};

// These texts carry no number because they are used in two ways: bare by
// CodigoLiquidacao_Descricao, and with the number put in front by CodMotivoRejeicaoToDescricao. A
// number added here would appear twice in the second.
constexpr cnab::TFiscCodigoTexto kCanais[] = {
    {2, "Casa Lotérica"},      {3, "Agências CAIXA"},         {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"}, {6, "Internet Banking"},  {7, "Correspondente Bancário"},
    {8, "Em Cartório"},        {9, "Comandada Banco"},        {10, "Comandada Cliente via Arquivo"},
    {11, "Comandada Cliente On-line"}, {12, "Decurso Prazo - Cliente"}, {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
};
// The Caixa wording of the FEBRABAN reasons where it differs.
constexpr cnab::TFiscCodigoTexto kRejeicaoPropria240[] = {
    {45, "Nome do Sacado Não Informado"},
    {81, "Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {88, "Número da remessa menor/igual remessa anterior"},
    {90, "E-mail devolvido - caixa postal cheia"},  // the shared table words it inside 89
    {99, "Código de DDD inválido"},
};
// The FEBRABAN wording of 01 to 11, then its own.
constexpr auto kTarifas240 = cnab::Concat(std::span(cnab::kTarifasFebraban).first<11>(), {
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
});
// Unlike kCanais, these texts already begin with their number and are returned as they stand. The
// list is also shorter: 5 and 12 to 14 have no row, so in the 400 layout they end as other
// reasons.
constexpr cnab::TFiscCodigoTexto kCanais400[] = {
    {2, "02-Unidade Lotérica"},          {3, "03-Agências CAIXA"},  {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"},          {7, "07-Correspondente CAIXAqui"}, {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},           {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
};
// The texts have no number and none is added on the way out, so the caller gets the bare sentence.
// A reason outside 1 to 71 gives an empty text rather than the other-reasons wording.
constexpr cnab::TFiscCodigoTexto kRejeicao400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da CAIXA no arquivo"},
    {3, "Serviço inválido"},
    {4, "Identificação da empresa inválida na CAIXA"},
    {5, "Tipo de inscrição da empresa inválido"},
    {6, "Número de inscrição da empresa inválido"},
    {7, "Tipo de registro inválido"},
    {8, "Data de geração do arquivo inválida"},
    {9, "Número sequencial do registro inválido"},
    {10, "Sequencial do registro fora de ordem"},
    {11, "Literal REMESSA inválida"},
    {12, "Número de Remessa já Processada"},
    {13, "Número de remessa fora de sequência"},
    {14, "Nome da empresa não informado"},
    {15, "Código de ocorrência inválido"},
    {16, "Nosso Número não informado"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {18, "Título já cadastrado"},
    {19, "Título não cadastrado"},
    {20, "Uso da empresa não informado"},
    {21, "Seu número inválido"},
    {22, "Literal REM.TST válida somente para a fase de Testes"},
    {23, "Modalidade de cobrança inválida"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Código da agência cobradora inválido"},
    {27, "Espécie de título inválida"},
    {28, "Aceite inválido"},
    {29, "Data de emissão inválida"},
    {30, "Data de emissão posterior ao vencimento"},
    {31, "Data de vencimento inválida"},
    {32, "Prazo de vencimento excedido"},
    {33, "Valor do título inválido"},
    {34, "Código de juros de mora inválido"},
    {35, "Valor de juros de mora inválido"},
    {36, "Data de juros de mora inválida"},
    {37, "Código de desconto inválido"},
    {38, "Data de desconto inválida"},
    {39, "Valor de desconto inválido"},
    {40, "Valor do IOF inválido"},
    {41, "Valor do abatimento inválido"},
    {42, "Tipo de inscrição do pagador inválido"},
    {43, "Número de inscrição do pagador inválido"},
    {44, "Nome do pagador não informado"},
    {45, "Endereço do pagador não informado"},
    {46, "CEP do pagador inválido"},
    {47, "Cidade do pagador não informada"},
    {48, "UF do pagador inválida"},
    {49, "Data da multa inválida"},
    {50, "Valor da multa inválido"},
    {51, "Instrução de protesto/devolução inválida"},
    {52, "Prazo de protesto/devolução inválido"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Quantidade de registros do arquivo não confere"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {60, "Código de moeda inválido"},
    {61, "Número do documento inválido"},
    {62, "Nome do sacador/avalista inválido"},
    {63, "Mensagem inválida"},
    {64, "Data de crédito inválida"},
    {65, "Valor pago inválido"},
    {66, "E-mail inválido"},
    {67, "Número do celular para SMS inválido"},
    {68, "Tipo de envio de SMS inválido"},
    {69, "Tipo de postagem inválido"},
    {70, "SMS e postagem não permitidos para o título"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};
// Used only for the tariff on overdue titles, where the reason names the service charged. The
// numbers are part of the texts, so nothing is put in front of them.
constexpr cnab::TFiscCodigoTexto kTarifaVencido400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};

}  // namespace

// The defaults hang together. With file version 50 and batch version 30, Codigo7 is false, so the
// beneficiary code has six digits until a caller changes the versions. The 15 places of the nosso
// número match the width used by MontarNossoNumeroCompleto, and the two of the portfolio match
// "RG" and "SR".
TFiscCaixaEconomica::TFiscCaixaEconomica(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 0;
  Nome = "Caixa Economica Federal";
  Numero = 104;
  TamanhoAgencia = 5;
  TamanhoMaximoNossoNum = 15;
  TamanhoCarteira = 2;
  LayoutVersaoArquivo = 50;
  LayoutVersaoLote = 30;
  CodigosMoraAceitos = "123";
  // Fills the guidance text at once, so it is there even when no caller sets an address.
  DefinirEnderecoWeb(kEnderecoWebPadrao);
}

// Replaces the whole guidance list instead of adding to it: a second call leaves one text with the
// new address, and lines that others had put in the list are lost.
void TFiscCaixaEconomica::DefinirEnderecoWeb(const std::string& endereco) {
  OrientacoesBanco.clear();
  OrientacoesBanco.push_back(
      "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\nPara pessoas com deficiência "
      "auditiva ou de fala: 0800 726 2492 \r\nOuvidoria: 0800 725 7474 - " +
      endereco);
}

// File version 107 asks for seven digits only together with batch version 67, while version 7 does
// so with any batch version. A pair such as 107 and 30 therefore still gives six.
bool TFiscCaixaEconomica::Codigo7() const {
  return (LayoutVersaoArquivo == 107 && LayoutVersaoLote == 67) || LayoutVersaoArquivo == 7;
}

// The width is worked out on each call, so a change of version takes effect at once in the check
// digit and in the barcode. A code of 12345 becomes 012345, or 0012345 where seven digits apply.
std::string TFiscCaixaEconomica::RetornaCodigoCedente() const {
  return text::FitLeft(Boleto().Cedente.CodigoCedente, Codigo7() ? 7 : 6, '0');
}

std::string TFiscCaixaEconomica::GetLocalPagamento() {
  return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

// The first digit tells the portfolio (1 for "RG", 2 for "SR") and the second who sends the slip
// (4 for the beneficiary, 1 otherwise). The match is exact, so "rg" or a blank portfolio raises
// the error, and with it every number, digit and barcode built from the title.
int TFiscCaixaEconomica::RetornaCodigoModalidade(const std::string& carteira, const TFiscTitulo& titulo) const {
  const bool cedente = titulo.CarteiraEnvio == TFiscCarteiraEnvio::tceCedente;
  if (carteira == "RG") return cedente ? 14 : 11;
  if (carteira == "SR") return cedente ? 24 : 21;
  throw EFiscBoleto(kCarteiraInvalida);
}

// Always two characters, which the fixed cuts in MontarCodigoBarras depend on.
std::string TFiscCaixaEconomica::RetornaModalidade(const TFiscTitulo& titulo) const {
  return std::to_string(RetornaCodigoModalidade(titulo.Carteira, titulo));
}

// The way back keeps only the portfolio: 11 and 14 both give "RG", so who sends the slip has to be
// taken from the number itself by the caller.
std::string TFiscCaixaEconomica::ModalidadeToCarteira(int modalidade) {
  if (modalidade == 11 || modalidade == 14) return "RG";
  if (modalidade == 21 || modalidade == 24) return "SR";
  throw EFiscBoleto("Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
}

// Gives 17 digits, two of modality and 15 of number. Portfolio "RG" sent by the beneficiary with
// number 123 gives 14000000000000123. Punctuation is removed before the fitting, so that it does
// not use up places. The check digit, the printed field and the barcode all start from this text
// and so agree with each other.
std::string TFiscCaixaEconomica::MontarNossoNumeroCompleto(const TFiscTitulo& titulo) const {
  return RetornaModalidade(titulo) + text::FitLeft(text::OnlyDigits(titulo.NossoNumero), 15, '0');
}

// The nosso número, the beneficiary code and the free field of the barcode all get their digit
// here. A change to the rule affects the three together.
std::string TFiscCaixaEconomica::DigitoModulo11(const std::string& docto) {
  return regras::DigitoModulo11De9a2(Modulo, docto, "0");
}

// The modality is part of what is counted, so the digit belongs to the number and its portfolio
// together. After a change of portfolio or of who sends the slip it must be worked out again.
std::string TFiscCaixaEconomica::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  return DigitoModulo11(MontarNossoNumeroCompleto(titulo));
}

// The title plays no part: the digit depends on the beneficiary code and on the layout versions
// that set its width.
std::string TFiscCaixaEconomica::CalcularDVCedente(const TFiscTitulo& /*titulo*/) {
  return DigitoModulo11(RetornaCodigoCedente());
}

// The free field has 25 characters: a block of 7 for the beneficiary, 17 from the nosso número and
// one check digit. The modality does not go in as a pair; its two digits are placed separately
// between the pieces of the number.
std::string TFiscCaixaEconomica::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string codigo = RetornaCodigoCedente();
  // Both branches fill seven places: a seven-digit code stands alone, while a six-digit one is
  // completed by its check digit. That keeps the pieces that follow at the same positions in
  // either layout.
  const std::string bloco = codigo.size() == 7 ? codigo : text::FitLeft(codigo, 6, '0') + CalcularDVCedente(titulo);
  const std::string n = MontarNossoNumeroCompleto(titulo);
  // Takes number digits 1 to 3, the portfolio digit, number digits 4 to 6, the sender digit and
  // the last nine. With code 1234567 and 14000000000000123 this gives 123456700010004000000123, 24
  // characters. The cuts assume the full 17 digits of MontarNossoNumeroCompleto.
  const std::string campo = bloco + n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) + n.substr(8, 9);
  // The digit covers the whole block before it, including the digit of a six-digit beneficiary
  // code, so it can only be counted once the field is complete.
  const std::string livre = campo + DigitoModulo11(campo);
  return MontarCodigoBarrasDoCampoLivre(text::PadLeft(std::to_string(Numero), 3, '0') + "9", titulo, livre);
}

// Prints the modality, the number and the digit, so number 123 under modality 14 appears as
// 14000000000000123, a hyphen and its digit.
std::string TFiscCaixaEconomica::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return MontarNossoNumeroCompleto(titulo) + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscCaixaEconomica::MontarCampoCodigoCedente(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Keeps the last four digits of a longer agency, 12345 becoming 2345; a shorter one is printed
  // as it stands, without zeros in front.
  const std::string agencia = c.Agencia.size() > 4 ? c.Agencia.substr(c.Agencia.size() - 4) : c.Agencia;
  // The code is printed as stored, whereas its digit is counted on the version fitted to six or
  // seven places.
  return agencia + "/" + c.CodigoCedente + "-" + CalcularDVCedente(titulo);
}

std::string TFiscCaixaEconomica::DefineAceiteImpressao(const TFiscTitulo& titulo) {
  // Any value other than an explicit yes is printed as "N".
  return titulo.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N";
}

// ---- code tables ----------------------------------------------------------

namespace {
const cnab::TFiscTabelaOcorrencias& Tabela(const TFiscBoleto& b) {
  // Only the 240 layout has its own test; every other setting uses the 400 table.
  return b.LayoutRemessa == TFiscLayoutRemessa::c240 ? kTabela240 : kTabela400;
}
}  // namespace

TFiscTipoOcorrencia TFiscCaixaEconomica::CodOcorrenciaToTipo(int codigo) {
  // The fallback passed here is the member for no occurrence, which lets a caller tell an unlisted
  // code from a real one.
  return Tabela(Boleto()).Tipo(codigo, Boleto().LayoutRemessa, T::toTipoOcorrenciaNenhum);
}

std::string TFiscCaixaEconomica::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  const auto* o = cnab::LinhaDoTipo(Tabela(Boleto()), tipo, Boleto().LayoutRemessa);
  // The text decides as well as the row: type toRetornoLiquidadoAposBaixaOuNaoRegistro is read
  // from code 17 but gives an empty code back. One-digit codes are written with two places, 6 as
  // "06".
  return o && o->Descricao ? Dois(o->Codigo) : std::string();
}

// Goes from type to code and from code to row, so a type with no code back has no description
// either. A settled title reads "06-Liquidação" in the 240 layout and "21-Liquidação" in the 400
// one.
std::string TFiscCaixaEconomica::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const std::string cod = TipoOcorrenciaToCod(tipo);
  // An empty code is replaced by 0, since std::stoi throws on an empty text; neither table has a
  // row 0, so the result is an empty description.
  const auto* o = cnab::LinhaDoCodigo(Tabela(Boleto()), cod.empty() ? 0 : std::stoi(cod), Boleto().LayoutRemessa);
  return o && o->Descricao ? o->Descricao : "";
}

TFiscTipoOcorrencia TFiscCaixaEconomica::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& m : kMovimentos)
    if (m.codigo == codigo) return m.lido;
  // Registration is also the answer for an unknown code, so the caller cannot tell the two apart.
  return T::toRemessaRegistrar;
}

std::string TFiscCaixaEconomica::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  // The first row that lists the type wins, so a type entered in two rows would always be written
  // with the upper one's code.
  for (const auto& m : kMovimentos)
    for (T t : m.escritos)
      if (t == tipo) return Dois(m.codigo);
  // Covers registration itself, which has no row, and every type that no row lists for writing.
  return "01";
}

std::string TFiscCaixaEconomica::CodigoLiquidacao_Descricao(int codigo) {
  // The lookup gives a null pointer for an unlisted channel, and a std::string must not be built
  // from one. The layout is not consulted.
  const char* texto = cnab::Procurar(kCanais, codigo);
  return texto ? texto : "";
}

// The same reason number means different things depending on the layout and on the occurrence, so
// both choose the table before the number is looked up. Reason 5 on a settled title gives
// "05-Compensação Convencional" in the 240 layout and "05 - Outros Motivos" in the 400 one.
std::string TFiscCaixaEconomica::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const std::string outros = Dois(motivo) + " - Outros Motivos";
  // For tables whose texts are returned unchanged; those that need the number in front are handled
  // in their own cases. The second argument is what an unlisted reason gives.
  auto em = [&](std::span<const cnab::TFiscCodigoTexto> l, const std::string& senao) {
    const char* texto = cnab::Procurar(l, motivo);
    return texto ? std::string(texto) : senao;
  };
  // Every case inside returns, the default included, so a 240 file never falls through to the 400
  // tables below.
  if (Boleto().LayoutRemessa == TFiscLayoutRemessa::c240) {
    switch (tipo) {
      case T::toRetornoAlteracaoOutrosDadosRejeitada:
      case T::toRetornoInstrucaoRejeitada:
      case T::toRetornoRegistroConfirmado:
      case T::toRetornoRegistroRecusado: {
        // Numbers outside two digits skip both lookups and get the general wording.
        if (motivo < 1 || motivo > 99) return outros;
        // Caixa's own wording is tried first, because the shared table can also have an entry for
        // the same number. Reason 45 thus gives "45-Nome do Sacado Não Informado".
        if (const char* propria = cnab::Procurar(kRejeicaoPropria240, motivo)) return Dois(motivo) + "-" + propria;
        const auto& febraban = MotivosRejeicaoCNAB240();
        const auto it = febraban.find(motivo);
        // The shared texts are joined to the number with a hyphen just like the bank's own, so the
        // reader cannot see which table a reason came from.
        return it == febraban.end() ? outros : Dois(motivo) + "-" + it->second;
      }
      case T::toRetornoBaixado:
      case T::toRetornoLiquidado: {
        const char* canal = cnab::Procurar(kCanais, motivo);
        // The number is added here because kCanais holds bare names: 6 gives "06-Internet
        // Banking", the same form that kCanais400 stores ready made.
        return canal ? Dois(motivo) + "-" + canal : outros;
      }
      case T::toRetornoDebitoTarifas: return em(kTarifas240, outros);
      default: return {};
    }
  }
  // An unlisted reason is treated differently by type: payment channels fall back to the general
  // wording, while rejections and overdue tariffs give an empty text, as do all other occurrences.
  // A caller must therefore expect an empty result.
  switch (tipo) {
    case T::toRetornoBaixado:
    case T::toRetornoLiquidado: return em(kCanais400, outros);
    case T::toRetornoRegistroRecusado: return em(kRejeicao400, "");
    case T::toRetornoTarifaDeManutencaoDeTitulosVencidos: return em(kTarifaVencido400, "");
    default: return {};
  }
}

}  // namespace quinvo::boleto
