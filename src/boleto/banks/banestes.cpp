// Banestes: nosso-número digits, ASBACE key, barcode, printed fields and the
// code tables.
#include "boleto/banks/banestes.h"

#include <map>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }

// Remittance command codes: CNAB 240, CNAB 400; every other type is "01".
struct TFiscComandoBanestes {
  T tipo;
  const char* c240;
  const char* c400;
};
constexpr TFiscComandoBanestes kComandos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaConcederDesconto, "07", "12"},
    {T::toRemessaCancelarDesconto, "08", "13"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10", "20"},
    {T::toRemessaCancelarInstrucaoProtesto, "11", "18"},
    {T::toRemessaAlterarSeuNumero, "01", "08"},
    {T::toRemessaAlterarUsoEmpresa, "01", "07"},
    {T::toRemessaNaoProtestar, "01", "10"},
    {T::toRemessaNaoCobrarJurosMora, "13", "11"},
    {T::toRemessaAlterarOutrosDados, "31", "01"},
    {T::toRemessaAlterarJurosMora, "12", "17"},
    {T::toRemessaAlterarMulta, "14", "15"},
    {T::toRemessaDispensarMulta, "15", "16"},
    {T::toRemessaAlterarDesconto, "16", "14"},
    {T::toRemessaAlterarValorAbatimento, "18", "19"},
    {T::toRemessaAlterarNumeroTituloBeneficiario, "21", "01"},
    {T::toRemessaAlterarDadosPagador, "23", "23"},
    {T::toRemessaAlterarDadosSacadorAvalista, "24", "24"},
    {T::toRemessaRecusaAlegacaoPagador, "30", "01"},
    {T::toRemessaAlterarDadosRateioCredito, "33", "01"},
    {T::toRemessaPedidoCancelamentoDadosRateioCredito, "34", "01"},
    {T::toRemessaPedidoDesagendamentoDebietoAutom, "35", "01"},
};

struct TFiscOcorrenciaBanestes {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaBanestes kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira - Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferencia Carteira - Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {11, T::toRetornoTituloEmSer, "11-Título em Carteira(Em Ser)"},
    {12, T::toRetornoAbatimentoConcedido, "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {13, T::toRetornoAbatimentoCancelado,
     "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {14, T::toRetornoVencimentoAlterado, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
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
    {29, T::toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado"},
    {30, T::toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada"},
    {33, T::toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, T::toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, "35-Confirmação do Cancelamento do Débito Automático Agendado"},
    {40, T::toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarDados, "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, T::toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {98, T::toRetornoProtestado, "98-Instrução de Protesto Processada"},
    {99, T::toRetornoRemessaRejeitada, "99-Remessa Rejeitada"},
};

using Lista = std::map<int, const char*>;
// The bank's own wording of the entry and instruction reasons; the other
// keys of the group read the FEBRABAN reason in capitals.
const Lista kRejeicaoPropria = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {5, "CODIGO DE MOVIMENTO INVALIDO"},
    {6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {16, "DATA DE VENCIMENTO INVALIDA"},
    {20, "VALOR DO TITULO INVALIDO"},
    {21, "ESPECIE DO TITULO INVALIDO"},
    {45, "NOME DO SACADO NAO INFORMADO"},
    {48, "CEP INVALIDO"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {86, "SEU NÚMERO INVÁLIDO"},
    {92, "SACADO ELETRÔNICO - DDA"},
    {98, "ERRO NA FORMAÇÃO DO CARNÊ"},
};
const Lista kLiquidacaoBaixa = {
    {1, "POR SALDO"},          {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},   {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"}, {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},  {8, "EM CARTÓRIO"},
    {9, "COMANDADA BANCO"},    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"}, {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"}, {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};
const Lista kTarifas = {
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
const Lista kOutrasOcorrencias = {
    {1, "REMESSA EM DUPLICIDADE"},
    {2, "ERRO NA SEQUÊNCIA DO REGISTRO"},
    {3, "CÓDIGO DO BANCO INVÁLIDO"},
    {4, "CEDENTE NÃO CADASTRADO"},
    {5, "REGISTRO NÃO É HEADER"},
    {6, "ARQUIVO NAO É REMESSA"},
    {7, "SERVIÇO NÃO É COBRANCA"},
    {8, "CONTA CORRENTE DIFERENTE DO REGISTRO HEADER"},
    {9, "CÓDIGO DE OCORRÊNCIA INVÁLIDO"},
    {10, "ERRO NA SEQUÊNCIA DO LOTE"},
    {11, "NÚMERO DO LOTE DO REGISTRO DETALHES DIFERE DO REGISTRO DE HEADER"},
    {12, "FALTA REGISTRO DE TRAILLER DO ARQUIVO"},
    {13, "NÚMERO DO LOTE DO REGISTRO TRAILLER DIFERE DO REGISTRO DE HEADER"},
    {14, "ERRO NA QUANTIDADE DE REGISTRO DO LOTE"},
    {15, "NÚMERO DO LOTE DO REGISTRO TRAILLER INVÁLIDO"},
    {16, "ERRO NA QUANTIDADE DE LOTES DO ARQUIVO"},
    {17, "CÓDIGO DO SEGMENTO FORA DE ORDEM"},
    {18, "CÓDIGO DO REGISTRO FORA DE ORDEM"},
    {19, "CÓDIGO DO REGISTRO INVÁLIDO"},
    {99, "OUTROS MOTIVOS"},
};

// Capitals of a UTF-8 text, the accented Latin letters included.
std::string Maiusculas(std::string_view s) {
  std::string out = text::UpperAscii(s);
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i + 1]);
    if (static_cast<unsigned char>(out[i]) == 0xC3 && c >= 0xA0 && c <= 0xBE && c != 0xB7)
      out[i + 1] = static_cast<char>(c - 0x20);
  }
  return out;
}

}  // namespace

TFiscBancoBanestes::TFiscBancoBanestes(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 3;
  Nome = "Banestes";
  Numero = 21;
  TamanhoMaximoNossoNum = 8;
  TamanhoAgencia = 3;
  TamanhoConta = 11;
  TamanhoCarteira = 2;
  LayoutVersaoArquivo = 40;
  LayoutVersaoLote = 40;
  CodigosMoraAceitos = "01239";
}

std::string TFiscBancoBanestes::ASBACE() const {
  auto grupo = [&](size_t i, size_t n) { return i < fASBACE.size() ? fASBACE.substr(i, n) : std::string(); };
  std::string out;
  for (size_t i = 0; i < 24; i += 4) out += grupo(i, 4) + " ";
  return out + grupo(24, 1);
}

std::string TFiscBancoBanestes::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  auto digito = [&](const std::string& docto) {
    Modulo.CalculoPadrao();
    Modulo.SetMultiplicadorFinal(13);
    Modulo.SetDocumento(docto);
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    return r <= 1 ? std::string("0") : std::to_string(11 - r);
  };
  const std::string nosso = text::FitLeft(text::Trim(titulo.NossoNumero), 8, '0');
  if (!text::AllDigits(nosso)) throw EFiscBoleto("Nosso Número inválido: \"" + titulo.NossoNumero + "\"");
  const std::string d1 = digito(nosso);
  return d1 + digito(nosso + d1);
}

std::string TFiscBancoBanestes::CalcularCampoASBACE(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string modalidade = c.Modalidade.empty() ? "4" : c.Modalidade;
  const std::string conta = text::Trim(c.Conta);
  const std::string base = text::FitLeft(titulo.NossoNumero, 8, '0').substr(0, 8) + conta.substr(0, 11) +
                           modalidade + "021";
  // The key is defined over 23 digits only: anything else would give a
  // short or long barcode.
  if (conta.size() != 11)
    throw EFiscBoleto("Banestes: a Conta do beneficiário deve ter 11 dígitos para a chave ASBACE (informado \"" +
                      conta + "\")");
  if (modalidade.size() != 1)
    throw EFiscBoleto("Banestes: a Modalidade do beneficiário deve ter 1 dígito para a chave ASBACE (informado \"" +
                      modalidade + "\")");
  return base + regras::DigitosASBACE(base);
}

std::string TFiscBancoBanestes::MontarCodigoBarras(const TFiscTitulo& titulo) {
  fASBACE = CalcularCampoASBACE(titulo);
  const std::string semDigito = "0219" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + fASBACE;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoBanestes::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoBanestes::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "/" + c.Conta;
}

// ---- code tables ----------------------------------------------------------

std::string TFiscBancoBanestes::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& c : kComandos)
    if (c.tipo == tipo) return c240 ? c.c240 : c.c400;
  return "01";
}

TFiscTipoOcorrencia TFiscBancoBanestes::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}

std::string TFiscBancoBanestes::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return Dois(o.codigo);
  return "02";
}

std::string TFiscBancoBanestes::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}

std::string TFiscBancoBanestes::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const std::string outros = Dois(motivo) + " - Outros Motivos";
  auto em = [&](const Lista& l, const std::string& senao) {
    const auto it = l.find(motivo);
    return it == l.end() ? senao : std::string(it->second);
  };
  switch (tipo) {
    case T::toRetornoAlteracaoDadosRejeitados:
    case T::toRetornoInstrucaoRejeitada:
    case T::toRetornoRegistroConfirmado:
    case T::toRetornoRegistroRecusado: {
      if (const auto it = kRejeicaoPropria.find(motivo); it != kRejeicaoPropria.end()) return it->second;
      if (motivo < 1 || motivo > 86) return outros;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      return it == febraban.end() ? outros : Maiusculas(it->second);
    }
    case T::toRetornoBaixado:
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro: return em(kLiquidacaoBaixa, outros);
    case T::toRetornoDebitoTarifas:
    case T::toRetornoTarifaOcorrencias: return em(kTarifas, outros);
    case T::toRetornoOutrasOcorrencias: return em(kOutrasOcorrencias, "");
    default: return {};
  }
}

}  // namespace quinvo::boleto
