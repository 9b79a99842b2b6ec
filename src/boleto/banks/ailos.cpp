// Ailos: identity, the composed nosso número and its digit, the barcode,
// printed fields and the code tables.
#include "boleto/banks/ailos.h"

#include "boleto/banks/cnab_sicob400.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/banks/notary_reasons.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

using cnab::Dois;

// Builds the numbers Ailos prints and encodes for a title, and translates the bank's return codes
// into occurrence types and texts. MontarNossoNumeroCompleto joins the Cedente's account to the
// title's number, and both the check digit and the printed field start from it; the barcode
// composes its free field separately, with strict width checks. The constant tables serve the
// lookups in the second half of the class. There Cnab240 reads the boleto's LayoutRemessa on each
// call, so the same code can give another type or text once the layout changes.
struct TFiscOcorrenciaAilos {
  int codigo;
  T tipo;
  const char* descricao;
};
// Read in both directions: code to type, and type to code or text. The searches stop at the first
// match, and here each code and each type has one row. A second row with a type already listed
// would never be found by type.
constexpr TFiscOcorrenciaAilos kOcorrencias240[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {12, T::toRetornoAbatimentoConcedido, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, T::toRetornoAbatimentoCancelado, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoVencimentoAlterado, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {22, T::toRetornoEntradaEmCartorio, "22-Título Enviado ao Cartório"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Remessa a Cartório (Aponte em Cartório)"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {36, T::toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail e SMS"},
    {37, T::toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da alteração dos dados do Sacado"},
    {46, T::toRetornoProtestoOuSustacaoEstornado, "46-Instrução para cancelar protesto confirmada"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo Pagador"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo Pagador"},
    {89, T::toRetornoDevolvidoPeloCartorio, "89-Rejeição cartorária"},
    {91, T::toRetornoPagadorDDA, "91-Título em aberto não enviado ao pagador"},
    {92, T::toRetornoEntradaNegativacaoRejeitada, "92-Inconsistência Negativação Serasa"},
    {93, T::toRetornoInclusaoNegativacao, "93-Inclusão Negativação via Serasa"},
    {94, T::toRetornoExclusaoNegativacao, "94-Exclusão Negativação Serasa"},
    {97, T::toRetornoConfirmacaoInstrucaoAnuencia, "97-Confirmação de instrução automática de anuência"},
};
// Codes read as another code's type.
constexpr std::pair<int, int> kSinonimos240[] = {{76, 6}, {77, 17}, {95, 36}, {96, 37}};

// The same number can carry another type than in the 240 table: 3 is toRetornoComandoRecusado here
// and toRetornoRegistroRecusado there. The literal of row 28 is split in two because the D that
// follows is a hex digit and would otherwise be read as part of the last escape.
constexpr TFiscOcorrenciaAilos kOcorrencias400[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Confirmação de entrada de título"},
    {3, T::toRetornoComandoRecusado, "03-Comando recusado (Motivo indicado na posição 087/088)"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação de recebimento da instrução de desconto"},
    {9, T::toRetornoBaixado, "09-Baixa de Título"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento, "14-Alteração de Vencimento do título"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, T::toRetornoConfirmacaoAlteracaoJurosMora, "16-Confirmação de alteração de juros de mora"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação de título não registrado"},
    {19, T::toRetornoConfInstrucaoProtesto, "19-Confirmação de recebimento de instruções para protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Indicação de encaminhamento a cartório"},
    {24, T::toRetornoConfInstrucaoSustarProtesto, "24-Sustar Protesto"},
    {25, T::toRetornoProtestado, "25-Protestado e baixado"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução rejeitada"},
    {28, T::toRetornoDebitoTarifas, "28\xE2\x80\x93" "Débito de tarifas/custas"},
};

using TFiscMotivo = cnab::TFiscCodigoTexto;
// The bank's own wording of the CNAB 240 rejection reasons; the other codes
// up to 95 read the FEBRABAN text.
constexpr TFiscMotivo kRejeicaoPropria240[] = {
    {89, "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {90, "90-e-mail devolvido - caixa postal cheia"},
    {91, "91-e-mail/número do celular do sacado não informado"},
    {94, "94-Código da Carteira inválido para envio e-mail."},
};
// A view of the shared FEBRABAN rows, not a copy, so an edit to that table also changes the tariff
// texts given here.
constexpr std::span<const TFiscMotivo> kTarifas240 = cnab::kTarifasFebraban;
// Serves write-offs as well as both kinds of settlement in CNAB 240. Codes 16 to 29 have no row
// and get the caller's fallback text.
constexpr TFiscMotivo kLiquidacao240[] = {
    {1, "01-Por Saldo"},
    {2, "02-Por Conta"},
    {3, "03-Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Por Meio Eletrônico"},
    {7, "07-Após Feriado Local"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {30, "30-Liquidação no Guichê de Caixa em Cheque"},
    {31, "31-Liquidação em banco correspondente"},
    {32, "32-Liquidação Terminal de Auto-Atendimento"},
    {33, "33-Liquidação na Internet (Home banking)"},
    {34, "34-Liquidado Office Banking"},
    {35, "35-Liquidado Correspondente em Dinheiro"},
    {36, "36-Liquidado Correspondente em Cheque"},
    {37, "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};
// The notary office's own codes; 1 to 70 read the shared reasons.
constexpr TFiscMotivo kCartorio240[] = {
    {89, "89-Comarca bloqueada"},
    {90, "90-Rejeição cartorária"},
    {99, "99-Estorno por rejeição cartorária"},
};

// CNAB 400 reasons: per occurrence type its rows and the text of a code
// without one.
constexpr TFiscMotivo kBaixado400[] = {
    {0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
// Read for toRetornoComandoRecusado only, which is occurrence 3 of the CNAB 400 table. Occurrence
// 26, a rejected instruction, has no reason table in that layout and yields an empty text.
constexpr TFiscMotivo kRecusado400[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
// Shared by occurrences 6 and 15, the normal settlement and the one at the notary office.
constexpr TFiscMotivo kLiquidado400[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
constexpr TFiscMotivo kConfirmado400[] = {{0, "00-Por meio magnético"}, {50, "50-Sacado DDA"}};

// The text of a reason, `senao` for a reason the table lacks.
std::string Procurar(std::span<const TFiscMotivo> tabela, int codigo, const char* senao) {
  // A null pointer marks a missing row, so it must be tested before the std::string is built.
  // `senao` itself must not be null for the same reason.
  const char* texto = cnab::Procurar(tabela, codigo);
  return texto ? texto : senao;
}

// Any layout other than c240 is handled as CNAB 400 by the callers.
bool Cnab240(const TFiscBoleto& b) { return b.LayoutRemessa == TFiscLayoutRemessa::c240; }

// The digits of a text as an integer in a barcode field of `largura`
// digits; 0 when empty. A longer value is refused naming the field: cut or
// read as a 32-bit number it would put zeros or another number there.
std::string CampoBarras(const std::string& valor, size_t largura, const char* campo) {
  // Leading zeros go before the width is measured, so an account stored as "0012345678" still fits
  // a field of 8, while "123456789" is refused.
  const std::string d(text::TrimLeftView(text::OnlyDigits(valor), "0"));
  if (d.size() > largura)
    throw EFiscBoleto(std::string("Ailos: ") + campo + " \"" + valor + "\" excede as " + std::to_string(largura) +
                      " posições do código de barras");
  // A text with no digits, or with zeros alone, ends up as a field full of zeros and raises no
  // error.
  return text::PadLeft(d, largura, '0');
}

}  // namespace

TFiscBancoAilos::TFiscBancoAilos(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "AILOS";
  Numero = 85;
  Digito = 0;
  // 8 digits of account with its check digit plus 9 of the title's own number, the widths
  // MontarNossoNumeroCompleto joins. CalcularTamMaximoNossoNumero returns the same 17, so the
  // three must change together.
  TamanhoMaximoNossoNum = 17;
  TamanhoAgencia = 4;
  TamanhoConta = 8;
  TamanhoCarteira = 2;
  LayoutVersaoArquivo = 87;
  LayoutVersaoLote = 45;
}

std::string TFiscBancoAilos::GetLocalPagamento() { return "Pagar preferencialmente nas cooperativas do Sistema Ailos."; }

// The length is fixed and the arguments are ignored. The account is demanded here because it forms
// the first 8 of the 17 digits; only Conta is tested, not ContaDigito.
int TFiscBancoAilos::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  if (Boleto().Cedente.Conta.empty()) throw EFiscBoleto("Banco Cecred requer que a Conta seja informada.");
  return 17;
}

// Passing each part through an integer drops punctuation and leading zeros before it is padded
// again. Conta "1234567" with digit "8" and NossoNumero "00042" give "12345678" and "000000042",
// joined as "12345678000000042".
std::string TFiscBancoAilos::MontarNossoNumeroCompleto(const TFiscTitulo& titulo) const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = std::to_string(regras::Inteiro(text::OnlyDigits(c.Conta + c.ContaDigito)));
  const std::string nosso = std::to_string(regras::Inteiro(text::OnlyDigits(titulo.NossoNumero)));
  return text::FitLeft(conta, 8, '0') + text::FitLeft(nosso, 9, '0');
}

// The digit covers all 17 digits, account included, so a change of the Cedente's account can
// change the digit of a title whose NossoNumero stayed the same.
std::string TFiscBancoAilos::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  return regras::DigitoModulo11De9a2(Modulo, MontarNossoNumeroCompleto(titulo), "1");
}

// The printed field is the composed number alone; the check digit is not appended to it.
std::string TFiscBancoAilos::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return MontarNossoNumeroCompleto(titulo);
}

// Agência "0101" with digit "5" and Conta "0012345" with digit "6" print as "0101-5/12345-6". The
// account loses its leading zeros and falls back to 0 when it cannot be read as a number, while
// the agência is printed as stored.
std::string TFiscBancoAilos::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + std::to_string(regras::InteiroOu(c.Conta, 0)) + "-" + c.ContaDigito;
}

// The free field is 6 digits of convênio, 8 of account with its digit, 9 of nosso número and 2 of
// carteira, which add up to the 25 positions the FEBRABAN barcode reserves for it.
std::string TFiscBancoAilos::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // A convênio that is empty or has no digits becomes 0 and fills its six positions with zeros
  // instead of stopping the barcode.
  const std::string convenio = std::to_string(regras::InteiroOu(text::OnlyDigits(c.Convenio), 0));
  // Convênio "101001", account "1234567" with digit "8", NossoNumero "42" and carteira "01" give
  // "1010011234567800000004201". The account and number go through CampoBarras, so a value too
  // wide raises an error naming the field. A carteira longer than two characters keeps its first
  // two.
  const std::string livre = text::FitLeft(convenio, 6, '0') +
                            CampoBarras(c.Conta + c.ContaDigito, 8, "a Conta") +
                            CampoBarras(titulo.NossoNumero, 9, "o Nosso Número") +
                            text::PadRight(titulo.Carteira, 2, '0').substr(0, 2);
  // The prefix is the bank number 085 followed by the currency digit 9. It is written out here, so
  // it has to agree with Numero set in the constructor.
  return MontarCodigoBarrasDoCampoLivre("0859", titulo, livre);
}

// Calendar and business days share code "1", so the result does not tell them apart.
// DefineDataProtestoNegativacao branches on these same strings, and a changed code must be changed
// there too.
std::string TFiscBancoAilos::DefineCodigoProtesto(const TFiscTitulo& titulo) {
  switch (titulo.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido:
    case TFiscCodigoNegativacao::cnProtestarUteis: return "1";
    case TFiscCodigoNegativacao::cnNegativar: return "2";
    default: return "3";
  }
}

// Stores the date and day count in members, chosen by the title's code: cnNegativar with
// DiasDeNegativacao 10 stores DataNegativacao and "10". The members describe the title last passed
// in, so the call has to come before they are read for that title.
void TFiscBancoAilos::DefineDataProtestoNegativacao(const TFiscTitulo& titulo) {
  const std::string codigo = DefineCodigoProtesto(titulo);
  if (codigo == "1") {
    fDataProtestoNegativacao = titulo.DataProtesto;
    fDiasProtestoNegativacao = std::to_string(titulo.DiasDeProtesto);
  } else if (codigo == "2") {
    fDataProtestoNegativacao = titulo.DataNegativacao;
    fDiasProtestoNegativacao = std::to_string(titulo.DiasDeNegativacao);
  } else {
    fDataProtestoNegativacao = 0;
  }
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoAilos::CodOcorrenciaToTipo(int codigo) {
  if (Cnab240(Boleto())) {
    // The code is replaced before the main search, so 76 becomes 6 and returns toRetornoLiquidado.
    // The loop runs on after a match, which is harmless while no target code is itself listed as a
    // synonym. CNAB 400 codes skip this step.
    for (const auto& [de, para] : kSinonimos240)
      if (codigo == de) codigo = para;
    for (const auto& o : kOcorrencias240)
      if (o.codigo == codigo) return o.tipo;
  } else {
    for (const auto& o : kOcorrencias400)
      if (o.codigo == codigo) return o.tipo;
  }
  // An unknown code is not an error; it comes back as this general type, which has no row in
  // either table and so gives an empty code and description.
  return T::toRetornoOutrasOcorrencias;
}

// Synonyms are not restored: a return that arrived as 76 was read as toRetornoLiquidado and goes
// back as the code of row 6.
std::string TFiscBancoAilos::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // The lambda is generic because the two tables are arrays of different lengths and therefore of
  // different types.
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& o : tabela)
      if (o.tipo == tipo) return Dois(o.codigo);
    return {};
  };
  return Cnab240(Boleto()) ? procurar(kOcorrencias240) : procurar(kOcorrencias400);
}

// The texts already begin with their code, as in "06-Liquidação", so a caller that adds the code
// would show it twice. A type missing from the current layout's table gives an empty string.
std::string TFiscBancoAilos::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  auto procurar = [&](const auto& tabela) -> std::string {
    for (const auto& o : tabela)
      if (o.tipo == tipo) return o.descricao;
    return {};
  };
  return Cnab240(Boleto()) ? procurar(kOcorrencias240) : procurar(kOcorrencias400);
}

// Codes sent to the bank use the shared sicob400 mapping whatever LayoutRemessa says, unlike the
// return codes above.
TFiscTipoOcorrencia TFiscBancoAilos::CodOcorrenciaToTipoRemessa(int codigo) { return sicob400::TipoRemessa(codigo); }

// A reason number has meaning only together with its occurrence type: in CNAB 240, reason 1 is
// "01-Por Saldo" for a settlement but a rejection reason for a refused entry. Types with no
// reasons of their own give an empty text, while a known type with an unknown reason gives a
// fallback sentence.
std::string TFiscBancoAilos::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  if (Cnab240(Boleto())) {
    switch (tipo) {
      case T::toRetornoInstrucaoRejeitada:
      case T::toRetornoRegistroConfirmado:
      case T::toRetornoRegistroRecusado: {
        const char* senao = "Ocorrencia(02,03,26)- retorno não mapeado";
        // The range is checked ahead of both lookups, so a reason such as 99 gets the fallback
        // text even if a table had a row for it.
        if (motivo < 1 || motivo > 95) return senao;
        // The bank's wording goes first and wins over the FEBRABAN text for codes 89, 90, 91 and
        // 94. The empty fallback marks a missing row and lets the search go on.
        const std::string proprio = Procurar(kRejeicaoPropria240, motivo, "");
        if (!proprio.empty()) return proprio;
        const auto& febraban = MotivosRejeicaoCNAB240();
        const auto it = febraban.find(motivo);
        // The FEBRABAN texts are joined to their number here, while the bank's own rows above
        // already carry it.
        return it == febraban.end() ? senao : Dois(motivo) + "-" + it->second;
      }
      case T::toRetornoDebitoTarifas: return Procurar(kTarifas240, motivo, "Tarifas, retorno não mapeado");
      case T::toRetornoBaixado:
      case T::toRetornoLiquidado:
      case T::toRetornoLiquidadoAposBaixaOuNaoRegistro:
        return Procurar(kLiquidacao240, motivo, "Liquidado, retorno não mapeado");
      case T::toRetornoDevolvidoPeloCartorio:
        // The shared notary reasons are asked first and return null for a code they lack; only
        // then are the bank's codes 89, 90 and 99 tried.
        if (const char* texto = MotivoDevolucaoCartorio(motivo)) return Dois(motivo) + "-" + texto;
        return Procurar(kCartorio240, motivo, "Devolvido Cartorio, retorno não mapeado");
      default: return {};
    }
  }
  // Reached only for layouts other than 240, since every branch of the switch above returns. The
  // types tested here are the ones the CNAB 400 table produces, so a refusal is
  // toRetornoComandoRecusado and not toRetornoRegistroRecusado.
  switch (tipo) {
    case T::toRetornoBaixado: return Procurar(kBaixado400, motivo, "Baixado, Motivo não mapeado");
    case T::toRetornoComandoRecusado: return Procurar(kRecusado400, motivo, "Recusado, Motivo não mapeado");
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoEmCartorio: return Procurar(kLiquidado400, motivo, "Liquidado, retorno não mapeado");
    case T::toRetornoRegistroConfirmado: return Procurar(kConfirmado400, motivo, "Confirmado, retorno não mapeado");
    default: return {};
  }
}

}  // namespace quinvo::boleto
