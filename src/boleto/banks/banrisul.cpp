// Banrisul: ASBACE key and digits, barcode, printed fields and the code
// tables.
#include "boleto/banks/banrisul.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

using cnab::Dois;

// One row serves both directions: CodOcorrenciaToTipo searches by codigo and TipoOcorrenciaToCod
// by tipo. A tipo repeated within a table would be translated back to the first row's code.
struct TFiscCodigoBanrisul {
  int codigo;
  T tipo;
};
// Return codes whose meaning belongs to the CNAB 240. The two layouts reuse numbers: 25 is a
// write-off by protest here but a write-off by return in the CNAB 400, so these rows cannot be
// merged with the next table.
constexpr TFiscCodigoBanrisul kRetorno240[] = {
    {4, T::toRetornoTransferenciaCarteira},  {5, T::toRetornoReembolsoDevolucaoDescontoVendor},
    {7, T::toRetornoLiquidadoParcialmente},  {9, T::toRetornoBaixado},
    {11, T::toRetornoTituloEmSer},           {15, T::toRetornoProtestoImediatoFalencia},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, T::toRetornoReservado},
    {25, T::toRetornoBaixaPorProtesto},      {26, T::toRetornoInstrucaoRejeitada},
    {27, T::toRetornoDadosAlterados},        {28, T::toRetornoDebitoTarifas},
    {30, T::toRetornoAlteracaoDadosRejeitados},
};
// The CNAB 400 counterpart. A write-off by protest is 40 here against 25 in the CNAB 240, and
// debited fees are 46 against 28.
constexpr TFiscCodigoBanrisul kRetorno400[] = {
    {4, T::toRetornoBaixaLiquidadoEdital},
    {7, T::toRetornoLiquidadoParcialmente},
    {8, T::toRetornoLiquidadoSaldoRestante},
    {10, T::toRetornoBaixadoInstAgencia},
    {15, T::toRetornoLiquidadoEmCartorio},
    {16, T::toRetornoDadosAlterados},
    {18, T::toRetornoAlteracaoInstrucao},
    {21, T::toRetornoAguardandoAutorizacaoProtestoEdital},
    {22, T::toRetornoProtestoSustado},
    {25, T::toRetornoBaixadoPorDevolucao},
    {26, T::toRetornoDevolvidoPeloCartorio},
    {30, T::toRetornoCobrancaCreditar},
    {31, T::toRetornoTransitoPagoCartorio},
    {32, T::toRetornoReembolsoTransferenciaDescontoVendor},
    {33, T::toRetornoReembolsoDevolucaoDescontoVendor},
    {34, T::toRetornoReembolsoNaoEfetuado},
    {40, T::toRetornoBaixaPorProtesto},
    {41, T::toRetornoDespesasProtesto},
    {42, T::toRetornoRecebimentoInstrucaoAlterarDados},
    {43, T::toRetornoRelacaoDeTitulos},
    {44, T::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos},
    {45, T::toRetornoSustacaoEnvioCartorio},
    {46, T::toRetornoDebitoTarifas},
    {47, T::toRetornoPagadorDDA},
    {68, T::toRetornoAcertoDadosRateioCredito},
    {69, T::toRetornoCancelamentoDadosRateio},
};
// Codes that mean the same in both layouts. This table is searched after the layout's own, so a
// row there would override one here. 999 is not a number from the file: the CNAB 240 reader passes
// it in place of the letters AB, since the tables are keyed by integers.
constexpr TFiscCodigoBanrisul kRetornoComum[] = {
    {2, T::toRetornoRegistroConfirmado},
    {3, T::toRetornoRegistroRecusado},
    {6, T::toRetornoLiquidado},
    {12, T::toRetornoAbatimentoConcedido},
    {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado},
    {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {20, T::toRetornoInstrucaoCancelada},
    {23, T::toRetornoEntradaEmCartorio},
    {999, T::toRetornoEmTransito},
};

using Lista = std::span<const cnab::TFiscCodigoTexto>;
// Keyed by the number that TipoOcorrenciaToCod yields, with the printed code repeated in the text.
// The 999 row prints as AB, the form the code has in the return.
constexpr cnab::TFiscCodigoTexto kDescricoes240[] = {
    {2, "02–Entrada Confirmada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {5, "05–Reembolso e Devolucao Desconto e Vendor"},
    {6, "06–Liquidação"},
    {9, "09–Baixa"},
    {11, "11–Títulos em Carteira (em ser)"},
    {12, "12–Confirmação Recebimento Instrução de Abatimento"},
    {13, "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15–Confirmação de Protesto Imediato por Falencia"},
    {17, "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19–Confirmação Recebimento Instrução de Protesto"},
    {20, "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23–Remessa a Cartório"},
    {24, "24–Reservado"},
    {25, "25–Protestado e Baixado"},
    {26, "26–Instrução Rejeitada"},
    {27, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28–Débito de Tarifas/Custo"},
    {30, "30–Alteração de Dados Rejeitada"},
    {999, "AB – Cobrança a Creditar (em trânsito)*"},
};
// The same numbers as in the CNAB 240 list often have other wording here: 15 is a payment at the
// notary's office in this layout and an immediate protest for bankruptcy in that one.
constexpr cnab::TFiscCodigoTexto kDescricoes400[] = {
    {2, "02–Confirmação de entrada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04-Baixa de Título Liquidado por Edital"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação Parcial"},
    {8, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {9, "09-Devolução Automática"},
    {10, "10-Baixado Conforme Instruções"},
    {11, "11-Arquivo Levantamento"},
    {12, "12-Concessão de Abatimento"},
    {13, "13-Cancelamento de Abatimento"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Pagamento em Cartório"},
    {16, "16-Alteração de Dados"},
    {18, "18-Alteração de Instruções"},
    {19, "19-Confirmação de Instrução Protesto"},
    {20, "20-Confirmação de Instrução para Sustar Protesto"},
    {21, "21-Aguardando Autorização para Protesto por Edital"},
    {22, "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {23, "23-Confirmação da Entrada em Cartório"},
    {25, "25-Devolução, Liquidado Anteriormente"},
    {26, "26-Devolvido pelo Cartório - Erro de Informação"},
    {30, "30-Cobrança a Creditar"},
    {31, "31-Título em Trânsito pago em Cartório"},
    {32, "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, "40-Baixa de Títulos Protestados"},
    {41, "41-Despesas de Aponte"},
    {42, "42-Alteração de Título"},
    {43, "43-Relação de Títulos"},
    {44, "44-Manutenção Mensal"},
    {45, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, "47-Confirmação de Entrada-Pagador DDA"},
    {68, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, "69-Cancelamento dos Dados do Rateio"},
};
// Entry and instruction rejections: the bank's wording where it is its
// own, the FEBRABAN reason otherwise.
constexpr cnab::TFiscCodigoTexto kRejeicao[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código do movimento não permitido para a carteira"},
    {5, "05-Código do movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida - Analisar motivos(*)"},
    {17, "17-Data de vencimento anterior à data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do título inválida"},
    {23, "23-Aceite inválido"},
    {24, "24-Data de emissão inválida"},
    {25, "25-Data de emissão posterior à data de entrada"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código do desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {40, "40-Título com ordem de protesto emitida"},
    {41, "41-Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do sacado não informado"},
    {46, "46-Tipo/número de inscrição do sacado inválido"},
    {47, "47-Endereço do sacado não informado"},
    {48, "48-CEP inválido"},
    {49, "49-CEP sem praça de cobrança"},
    {50, "50-CEP referente a um banco correspondente"},
    {52, "52-Unidade da federação inválida"},
    {53, "53-Tipo/número de inscrição do sacador/avalista inválido"},
    {54, "54-Sacador/Avalista não informado - para a espécie AD o nome do Sacador é obrigatório"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado"},
    {62, "62-Tipo de impressão inválido"},
    {63, "63-Entrada de título já cadastrado"},
    {79, "79-Data de juros de mora inválida"},
    {80, "80-Data do desconto inválida"},
    {81, "81-CEP/cidade do sacado não conferem"},
    {83, "83-Nome do sacador/avalista não informado"},
    {84, "84-Endereço do sacador/avalista não informado"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
};
// Reasons that come with a fee debit. The numbering starts again from 1, so a reason number means
// nothing without the occurrence it came with.
constexpr cnab::TFiscCodigoTexto kTarifas[] = {
    {1, "Tarifa de extrato de posição"},
    {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"},
    {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"},
    {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"},
    {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas do cartório distribuidor"},
    {11, "Reservado"},
};
// Reasons of a write-off. The letters AA are handled in CodMotivoRejeicaoToDescricao, because the
// tables hold numbers only.
constexpr cnab::TFiscCodigoTexto kBaixa[] = {
    {9, "Comandado Banco"},
    {10, "Comandado cliente Arquivo"},
    {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
};
// How a title was paid; used for an ordinary liquidation and for one after write-off or without
// registration.
constexpr cnab::TFiscCodigoTexto kLiquidacao[] = {
    {1, "Por saldo - Reservado"},    {2, "Por conta (parcial)"},      {3, "No próprio banco"},
    {4, "Compensação Eletrônica"},   {5, "Compensação Convencional"}, {6, "Por meio Eletrônico"},
    {7, "Reservado"},                {8, "Em Cartório"},
};
// Situation of a title still in the portfolio, reached through occurrence 11 of the CNAB 240. The
// CNAB 400 tables give no code that leads to it.
constexpr cnab::TFiscCodigoTexto kEmSer[] = {
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
};

}  // namespace

TFiscBanrisul::TFiscBanrisul(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 8;
  Nome = "Banrisul";
  Numero = 41;
  // A starting value, not a constant: the return readers change it. LerRetorno400 leaves it at 10,
  // and LerRetorno240 switches between 8 and 10 for each title and ends at 8.
  TamanhoMaximoNossoNum = 8;
  TamanhoAgencia = 4;
  TamanhoConta = 12;
  TamanhoCarteira = 1;
  // 40 is below the 103 that NovoLayout tests, so a fresh object writes the older CNAB 240 form.
  // The version has to be raised to 103 or more to get the newer one.
  LayoutVersaoArquivo = 40;
  // Separate from the file version: the batch trailer chooses its filler by this value alone, so
  // the two have to be set together.
  LayoutVersaoLote = 20;
  CodigosMoraAceitos = "0123";
  // Cleared first so that the list holds exactly the one entry below, whatever the base class put
  // there.
  OrientacoesBanco.clear();
  OrientacoesBanco.push_back("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
}

// Gives the two check digits of a numeric key. It serves keys of different lengths: the 23 digits
// of the barcode's free field and the eight digits of a nosso número. It is static because the
// CNAB 400 detail calls it without a layout object.
std::string TFiscBanrisul::CalculaDigitosChaveASBACE(const std::string& ChaveASBACESemDigito) {
  // The value returned by this call is dropped; what the caller gets comes from DigitosASBACE
  // alone.
  regras::ConverterDigitos(ChaveASBACESemDigito);
  return regras::DigitosASBACE(ChaveASBACESemDigito);
}

// Builds the 44 digits: bank and currency (4), general digit (1), due factor (4), amount (10) and
// the free field (25). The free field is a 23-digit key plus its own two digits, so those must be
// known before the general digit can be computed over everything else.
std::string TFiscBanrisul::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string codigo = c.CodigoCedente;
  // In the newer layout a 13-character code already starts with the agency, which is added
  // separately below. Dropping four characters turns 0340123456789 into 123456789, and the cut to
  // seven digits then leaves 1234567.
  if (NovoLayout() && codigo.size() == 13) codigo = codigo.substr(4);
  // At most four characters of the agency are used, filled with zeros on the left: 340 becomes
  // 0340.
  const std::string agencia = text::FitLeft(text::Trim(c.Agencia).substr(0, std::min<size_t>(4, text::Trim(c.Agencia).size())), 4, '0');
  std::string digitos = text::OnlyDigits(codigo);
  // Exactly seven digits either way: a longer code loses its end, a shorter one gains zeros on the
  // left, so 12345 becomes 0012345. Any other length would shift the rest of the key.
  digitos = digitos.size() > 7 ? digitos.substr(0, 7) : text::PadLeft(digitos, 7, '0');
  // 2 when the client issues the slip and 1 otherwise, then a fixed 1, agency (4), code (7), nosso
  // número (8) and the constant 40: 1+1+4+7+8+2 = 23 digits.
  const std::string chave = std::string(c.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1") + "1" + agencia +
                            digitos + text::FitLeft(titulo.NossoNumero, 8, '0') + "40";
  const std::string livre = chave + CalculaDigitosChaveASBACE(chave);
  // The 43 digits without the general one. The amount goes in cents without a separator: 150.25
  // becomes 0000015025.
  const std::string semDigito = "0419" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  std::string geral = CalcularDigitoCodigoBarras(semDigito);
  // The general digit has a single place and is never zero in a Brazilian bank slip, so 0 and a
  // two-character result such as 10 both become 1.
  if (geral == "0" || geral.size() != 1) geral = "1";
  // The digit belongs in position 5 but is computed over the other 43, which is why it is inserted
  // only now.
  const std::string barras = semDigito.substr(0, 4) + geral + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

// Number, dot and its two check digits. Segment P of the CNAB 240 strips the dot from this text to
// fill its ten digits, so a change of format here also changes the remittance.
std::string TFiscBanrisul::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const std::string n = text::FitLeft(titulo.NossoNumero, 8, '0');
  return n + "." + CalculaDigitosChaveASBACE(n);
}

std::string TFiscBanrisul::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string& k = c.CodigoCedente;
  // A 13-character code already includes the agency and is printed as it stands; a shorter one
  // gets the agency in front.
  if (NovoLayout()) return k.size() == 13 ? k : c.Agencia + k;
  // substr throws when it starts beyond the end of the string. This returns an empty piece
  // instead, so a short code prints with gaps rather than failing.
  auto parte = [&](size_t i, size_t n) { return i < k.size() ? k.substr(i, n) : std::string(); };
  // Agency 0340 with digit 1 and code 123456789 prints as 0340-1/1234567-89. Without an agency
  // digit its hyphen goes too: 0340/1234567-89.
  return c.Agencia.substr(0, std::min<size_t>(4, c.Agencia.size())) +
         (c.AgenciaDigito.empty() ? "" : "-" + c.AgenciaDigito) + "/" + parte(0, 6) + parte(6, 1) + "-" + parte(7, 2);
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBanrisul::CodOcorrenciaToTipoRemessa(int codigo) {
  // Reads remittance movement codes. Any number outside the list, including 1, counts as a
  // registration.
  switch (codigo) {
    case 2: return T::toRemessaBaixar;
    case 4: return T::toRemessaConcederAbatimento;
    case 5: return T::toRemessaCancelarAbatimento;
    case 6: return T::toRemessaAlterarVencimento;
    case 9: return T::toRemessaProtestar;
    case 10: return T::toRemessaSustarProtesto;
    case 16: return T::toRemessaAlterarNumeroDiasProtesto;
    default: return T::toRemessaRegistrar;
  }
}

TFiscTipoOcorrencia TFiscBanrisul::CodOcorrenciaToTipo(int codigo) {
  // The layout is taken from the Boleto's remittance setting, not from the file being read, so
  // that setting has to match the return before it is processed.
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  // The layout's own table comes first and the common one second. Code 25 therefore gives a
  // protest write-off with c240 and a write-off by return otherwise, while 6 is a liquidation in
  // both.
  for (const auto& o : c240 ? std::span<const TFiscCodigoBanrisul>(kRetorno240) : std::span<const TFiscCodigoBanrisul>(kRetorno400))
    if (o.codigo == codigo) return o.tipo;
  for (const auto& o : kRetornoComum)
    if (o.codigo == codigo) return o.tipo;
  // Unknown codes do not stop a return; they are kept under a general type.
  return T::toRetornoOutrasOcorrencias;
}

std::string TFiscBanrisul::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& o : c240 ? std::span<const TFiscCodigoBanrisul>(kRetorno240) : std::span<const TFiscCodigoBanrisul>(kRetorno400))
    // Partial liquidation has a code back in the CNAB 400 only.
    if (o.tipo == tipo && !(c240 && tipo == T::toRetornoLiquidadoParcialmente)) return Dois(o.codigo);
  // The confirmed registration is passed over because the final return already yields its 02. Code
  // 999 is returned whole, as it is a marker and not a two-digit code.
  for (const auto& o : kRetornoComum)
    if (o.tipo == tipo && o.tipo != T::toRetornoRegistroConfirmado) return o.codigo == 999 ? "999" : Dois(o.codigo);
  // Also the answer for any type without a row, so 02 does not by itself prove a confirmed
  // registration.
  return "02";
}

std::string TFiscBanrisul::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // The conversion cannot fail: TipoOcorrenciaToCod returns digits on every path.
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  if (Boleto().LayoutRemessa == TFiscLayoutRemessa::c240) {
    const char* texto = cnab::Procurar(kDescricoes240, codigo);
    // The two layouts differ when no text is found: an empty string here, a general wording for
    // the CNAB 400 below.
    return texto ? texto : "";
  }
  const char* texto = cnab::Procurar(kDescricoes400, codigo);
  return texto ? texto : "Outras ocorrências";
}

// Goes through the text form so that both overloads share one set of tables; the letter codes AA
// and A4 can only come in through the other one.
std::string TFiscBanrisul::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  return CodMotivoRejeicaoToDescricao(tipo, Dois(motivo));
}

std::string TFiscBanrisul::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) {
  const std::string aparado = text::Trim(motivo);
  // Letters give 0, which no table holds. The length limit keeps stoi inside the range of int:
  // eight digits always fit.
  const int numero = text::AllDigits(aparado) && aparado.size() < 9 ? std::stoi(aparado) : 0;
  const std::string padrao = Dois(numero) + " - Outros Motivos";
  // A number missing from the chosen table falls back to the general text: reason 08 of a refusal
  // finds its own wording, while 03 has no row and gives the number followed by Outros Motivos.
  auto em = [&](Lista l) {
    const char* texto = cnab::Procurar(l, numero);
    return texto ? std::string(texto) : padrao;
  };
  // The occurrence picks the table, as the same number has several meanings: 09 is a duplicated
  // nosso número in a refusal, a write-off ordered by the bank in a write-off and a cost of
  // stopping a protest in a fee debit.
  switch (tipo) {
    case T::toRetornoAlteracaoDadosRejeitados:
    case T::toRetornoInstrucaoRejeitada:
    case T::toRetornoRegistroRecusado: return em(kRejeicao);
    case T::toRetornoBaixado:
      // Compared as text before the table is searched, since AA would otherwise be looked up as 0.
      // The same letters mean something else under a fee debit.
      if (aparado == "AA") return "Baixa por pagamento";
      return em(kBaixa);
    case T::toRetornoDebitoTarifas:
      if (aparado == "AA") return "Tarifa de formulário Pré-Impresso";
      return em(kTarifas);
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro: return em(kLiquidacao);
    case T::toRetornoRegistroConfirmado: return aparado == "A4" ? std::string("Sacado DDA") : padrao;
    case T::toRetornoTituloEmSer: return em(kEmSer);
    // Occurrences without reasons of their own, confirmed changes of data among them, get the
    // general text with the number.
    default: return padrao;
  }
}

}  // namespace quinvo::boleto
