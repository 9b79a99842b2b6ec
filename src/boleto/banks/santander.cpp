/*
 * Builds the Santander nosso número, barcode free field, species and protest columns, and
 * translates occurrence, movement and reason codes for CNAB 240 and CNAB 400. Nearly every choice
 * depends on the component's LayoutRemessa, read afresh at each call, so the layout has to be set
 * before a code is asked for. Constant tables hold the codes, and the methods pick the column or
 * row of the current layout. Some calls also write: the printed number can change the title's
 * carteira, the protest column changes its instructions, and reading a returned number changes the
 * size held by the bank object.
 */
#include "boleto/banks/santander.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

// Never throws: blank text, text with anything but digits and numbers of ten digits or more all
// give 0. The limit of nine digits keeps the value within an int. " 101 " gives 101 and "12A"
// gives 0, which matches no entry in the tables it is used with.
int Inteiro(std::string_view s) {
  const std::string t = text::Trim(s);
  return !t.empty() && text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : 0;
}

// Species codes of the two layouts (exact, case matters); null: not listed.
struct TFiscEspecieSantander {
  const char* especie;
  const char* c400;
  const char* c240;
};
// Equal digits stand for different species in the two layouts: "02" is NP in CNAB 400 but DM in
// CNAB 240. A code is therefore meaningful only together with its layout.
constexpr TFiscEspecieSantander kEspecies[] = {
    {"DM", "01", "02"},      {"NP", "02", "12"},      {"NS", "03", nullptr},   {"RC", "05", "17"},
    {"DS", "06", "04"},      {"LC", "07", nullptr},   {"BDP", "08", "32"},     {"BCC", "19", "31"},
    {"NR", nullptr, "13"},   {"AP", nullptr, "20"},   {"BDA", nullptr, "33"},  {"CH", nullptr, "97"},
    {"ND", nullptr, "98"},
};
// Codes a CNAB 240 title may carry as they stand.
constexpr const char* kCodigosEspecie240[] = {"02", "04", "12", "13", "17", "20", "97", "98"};

// Return occurrence codes: the kind and text of a code, per layout where
// the two differ. The DDA occurrences are 35 to 37 in CNAB 240 and 51 to
// 53 in CNAB 400 (the CNAB 240 return carries them as 51 to 53 too).
constexpr auto So240 = cnab::TFiscLayoutsCodigo::So240;
constexpr auto So400 = cnab::TFiscLayoutsCodigo::So400;
// A code whose meaning depends on the layout has one row for each: 17 is a settlement after
// write-off in CNAB 240 and a settlement at the notary in CNAB 400. Rows without a layout hold for
// both. A null text is allowed, and TipoOcorrenciaToDescricao turns it into an empty one.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {1, T::toRetornoTituloNaoExiste, "01-Título Não Existe"},
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Tít.Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Tít.Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transf. de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transf. de Carteira/Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {7, T::toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, T::toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
    {9, T::toRetornoBaixaAutomatica, "09-Baixa Automática"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Tít.Baix.Conf.Instrução"},
    {11, T::toRetornoTituloEmSer, "11-Em Ser"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Prorrogação de Vencimento"},
    {15, T::toRetornoProtestado, "15-Confirmação de Protesto"},
    {16, T::toRetornoTituloJaBaixado, "16-Tít.Já Baixado/Liquidado"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liq. Após Baixa/Liq.Tít. não Registrado", So240},
    {17, T::toRetornoLiquidadoEmCartorio, "17-Liquidado em Cartório", So400},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Recebimento da Instrução Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Recebimento da Instrução Não Protestar"},
    {21, T::toRetornoEncaminhadoACartorio, "21-Tít. Enviado a Cartório"},
    {22, T::toRetornoRetiradoDeCartorio, "22-Tít. Retirado de Cartório"},
    {23, T::toRetornoEntradaEmCartorio, "23-Remessa a Cartório"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório/Manutenção em Carteira", So240},
    {24, T::toRetornoCustasCartorio, "24-Custas de Cartório", So400},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado", So240},
    {25, T::toRetornoRecebimentoInstrucaoProtestar, "25-Protestar Título", So400},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada", So240},
    {26, T::toRetornoRecebimentoInstrucaoSustarProtesto, "26-Sustar Protesto", So400},
    {27, T::toRetornoAlteracaoUsoCedente, "27-Confirmação alt.de outros dados"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de tarifas e custas"},
    {29, T::toRetornoOcorrenciasDoSacado, "29-Ocorrência do sacado"},
    {30, T::toRetornoAlteracaoDadosRejeitados, "30-Alteração de dados rejeitada"},
    {32, T::toRetornoIOFInvalido, "32-Código IOF Inválido"},
    {35, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido Pelo Sacado", So240},
    {36, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido Pelo Sacado", So240},
    {37, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado Pela CIP", So240},
    {38, T::toRetornoRecebimentoInstrucaoNaoProtestar, "38-Recebimento da Instrução Não Protestar"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, nullptr, So240},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "35-Título DDA Reconhecido Pelo Sacado", So400},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, nullptr, So240},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "36-Título DDA Não Reconhecido Pelo Sacado", So400},
    {53, T::toRetornoTituloDDARecusadoCIP, nullptr, So240},
    {53, T::toRetornoTituloDDARecusadoCIP, "37-Título DDA Recusado Pela CIP", So400},
    {61, T::toRetornoConfirmacaoAlteracaoValorNominal, nullptr},
    {62, T::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, nullptr, So400},
    {63, T::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, nullptr, So400},
    {91, T::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, nullptr, So240},
    {92, T::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, nullptr, So240},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// Return code of a kind per layout; a kind not listed gives "02".
struct TFiscCodigoSantander {
  T tipo;
  const char* c240;
  const char* c400;
};
// Not a plain reversal of kOcorrencias, since several codes can lead to one kind: in CNAB 240 both
// 22 and 24 are read as toRetornoRetiradoDeCartorio, and this table settles on 24 for the way
// back. Where a kind has a code in only one layout, the other column repeats the fallback "02", as
// for toRetornoCustasCartorio in CNAB 240.
constexpr TFiscCodigoSantander kCodigos[] = {
    {T::toRetornoTituloNaoExiste, "01", "01"},
    {T::toRetornoRegistroRecusado, "03", "03"},
    {T::toRetornoTransferenciaCarteiraEntrada, "04", "04"},
    {T::toRetornoTransferenciaCarteiraBaixa, "05", "05"},
    {T::toRetornoLiquidado, "06", "06"},
    {T::toRetornoLiquidadoPorConta, "07", "07"},
    {T::toRetornoLiquidadoSaldoRestante, "08", "08"},
    {T::toRetornoBaixaAutomatica, "09", "09"},
    {T::toRetornoBaixadoInstAgencia, "10", "10"},
    {T::toRetornoTituloEmSer, "11", "11"},
    {T::toRetornoAbatimentoConcedido, "12", "12"},
    {T::toRetornoAbatimentoCancelado, "13", "13"},
    {T::toRetornoVencimentoAlterado, "14", "14"},
    {T::toRetornoProtestado, "15", "15"},
    {T::toRetornoTituloJaBaixado, "16", "16"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "02"},
    {T::toRetornoLiquidadoEmCartorio, "02", "17"},
    {T::toRetornoRecebimentoInstrucaoProtestar, "19", "25"},
    {T::toRetornoRecebimentoInstrucaoSustarProtesto, "20", "26"},
    {T::toRetornoEncaminhadoACartorio, "21", "21"},
    {T::toRetornoRetiradoDeCartorio, "24", "22"},
    {T::toRetornoEntradaEmCartorio, "23", "23"},
    {T::toRetornoCustasCartorio, "02", "24"},
    {T::toRetornoBaixaPorProtesto, "25", "02"},
    {T::toRetornoInstrucaoRejeitada, "26", "02"},
    {T::toRetornoAlteracaoUsoCedente, "27", "27"},
    {T::toRetornoDebitoTarifas, "28", "28"},
    {T::toRetornoOcorrenciasDoSacado, "29", "29"},
    {T::toRetornoAlteracaoDadosRejeitados, "30", "30"},
    {T::toRetornoIOFInvalido, "32", "32"},
    {T::toRetornoTituloDDAReconhecidoPagador, "35", "51"},
    {T::toRetornoTituloDDANaoReconhecidoPagador, "36", "52"},
    {T::toRetornoTituloDDARecusadoCIP, "37", "53"},
    {T::toRetornoRecebimentoInstrucaoNaoProtestar, "38", "38"},
    {T::toRetornoConfirmacaoAlteracaoValorNominal, "61", "61"},
    {T::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "91", "62"},
    {T::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, "92", "63"},
};

// Remittance movement codes per layout; kinds not listed give "01".
constexpr TFiscCodigoSantander kMovimentos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaAlterarControleParticipante, "07", "07"},
    {T::toRemessaAlterarNumeroControle, "08", "08"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaConcederDesconto, "10", "01"},
    {T::toRemessaCancelarDesconto, "11", "01"},
    {T::toRemessaCancelarInstrucaoProtesto, "18", "18"},
    {T::toRemessaAlterarOutrosDados, "31", "01"},
    {T::toRemessaAlteracaoValorNominal, "47", "47"},
    {T::toRemessaAlterarValorMinimo, "48", "48"},
    {T::toRemessaAlterarValorMaximo, "49", "49"},
    {T::toRemessaNaoProtestar, "98", "98"},
};

// CNAB 240 registration rejections: the FEBRABAN texts of codes 1 to 64
// where the bank does not word them its own way, then its own codes.
constexpr cnab::TFiscCodigoTexto kRejeicoesProprias240[] = {
    {1, "Codigo do banco invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {65, "A espécie de título não permite a instrução"},
    {72, "Entrada de título Sem Registro"},
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
};
// For settlements the reason number tells the channel of payment, not a refusal, so these numbers
// overlap those of the rejections and must be looked up by kind.
constexpr cnab::TFiscCodigoTexto kCanaisLiquidacao240[] = {
    {1, "01-Por saldo"},
    {2, "02-Por conta"},
    {3, "03-No próprio banco"},
    {4, "04-Compensação eletrônica"},
    {5, "05-Compensação convencional"},
    {6, "06-Arquivo magnético"},
    {7, "07-Após feriado local"},
    {8, "08-Em cartório"},
    {9, "09-Pagamento Parcial"},
};
// CNAB 400 reasons, keyed by code alone.
constexpr cnab::TFiscCodigoTexto kMotivos400[] = {
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {30, "030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
    {218, "218-BCO COMPENSACAO NAO NUMERICO (D3Q)"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

template <class Lista>
bool Contem(const Lista& lista, T tipo) {
  for (T t : lista)
    if (t == tipo) return true;
  return false;
}

}  // namespace

// A key type outside the five cases gives "0" instead of an error.
std::string SantanderTipoChavePIX(TFiscPIXTipoChave tipo) {
  switch (tipo) {
    case TFiscPIXTipoChave::tchEmail: return "4";
    case TFiscPIXTipoChave::tchCPF: return "1";
    case TFiscPIXTipoChave::tchCNPJ: return "2";
    case TFiscPIXTipoChave::tchCelular: return "3";
    case TFiscPIXTipoChave::tchAleatoria: return "5";
    default: return "0";
  }
}

// The number size of 12 is only a starting value, since DefineNossoNumeroRetorno sets it again for
// each line it reads. The bank number is held as 33, without the leading zero of its three-digit
// form.
TFiscBancoSantander::TFiscBancoSantander(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 7;
  Nome = "BANCO SANTANDER";
  Numero = 33;
  TamanhoMaximoNossoNum = 12;
  TamanhoCarteira = 3;
  CodigosMoraAceitos = "123456";
  TamanhoConta = 11;
  LayoutVersaoArquivo = 40;
  LayoutVersaoLote = 30;
  DensidadeGravacao = "0";
  ModuloMultiplicadorInicial = 0;
  ModuloMultiplicadorFinal = 9;
  ModuloMultiplicadorAtual = 0;
}

bool TFiscBancoSantander::C240() const { return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240; }

// CNAB 240 uses the number as stored. CNAB 400 uses exactly seven digits, taken from the right:
// "000001234567" gives "1234567" and "123" gives "0000123". Two numbers that differ only before
// the last seven digits are thus the same here.
std::string TFiscBancoSantander::DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) {
  if (C240()) return titulo.NossoNumero;
  const std::string& n = titulo.NossoNumero;
  return text::FitLeft(n.size() > 7 ? n.substr(n.size() - 7) : n, 7, '0');
}

// Does two things: it replaces a short carteira code on the title (4, 5 or 6) by its three-digit
// one, and returns the number in twelve positions, followed by a space and the digit. A second
// call changes nothing more, because 101, 102 and 201 are not themselves in the list.
std::string TFiscBancoSantander::MontarCampoNossoNumero(TFiscTitulo& titulo) {
  static const std::pair<int, const char*> kCarteiras[] = {{4, "102"}, {5, "101"}, {6, "201"}};
  // Compared as a number, so "5" and "005" both become "101"; a carteira that is not numeric
  // counts as 0 and stays as it is.
  const int carteira = Inteiro(titulo.Carteira);
  for (const auto& [de, para] : kCarteiras)
    if (carteira == de) titulo.Carteira = para;
  const std::string numero = text::FitLeft(titulo.NossoNumero, 12, '0');
  // With web service version V1 the number goes out alone, without space and digit.
  if (Boleto().Configuracoes.WebService.VersaoDF == "V1") return numero;
  return numero + " " + CalcularDigitoVerificador(titulo);
}

// The titles live in the component's list; printing a slip stores the
// carteira change of the printed nosso número on its title.
std::string TFiscBancoSantander::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // The reference must lead to a title that was not itself created const, because the other
  // overload may assign its Carteira.
  return MontarCampoNossoNumero(const_cast<TFiscTitulo&>(titulo));
}

// Adds up to 25 positions: "9", beneficiary code (7), number with digit (13), "0" and Modalidade
// (3). The number comes from the printed form, and keeping only the digits drops the space:
// "000000000123 4" becomes "0000000001234". Asking for the barcode therefore also applies the
// carteira change to the title.
std::string TFiscBancoSantander::DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string nosso = MontarCampoNossoNumero(const_cast<TFiscTitulo&>(titulo));
  return "9" + text::FitLeft(text::Trim(c.CodigoCedente), 7, '0') + text::FitLeft(text::OnlyDigits(nosso), 13, '0') +
         "0" + text::FitLeft(text::Trim(c.Modalidade), 3, '0');
}

// The beneficiary code takes the place after the slash; the account number does not appear.
std::string TFiscBancoSantander::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

// Accepts a sigla or a ready code. "DM" gives 01 in CNAB 400 and 02 in CNAB 240. What the table
// does not resolve passes unchanged in CNAB 400, but in CNAB 240 it must be one of the listed
// codes or an error is raised.
std::string TFiscBancoSantander::DefineEspecieDoc(const TFiscTitulo& titulo) {
  const std::string especie = text::Trim(titulo.EspecieDoc);
  const bool c240 = C240();
  for (const TFiscEspecieSantander& e : kEspecies) {
    const char* codigo = c240 ? e.c240 : e.c400;
    // The null test has to come first, as a species can lack a code in this layout. NS has none in
    // CNAB 240, so it is passed over here and ends in the error below.
    if (codigo && especie == e.especie) return codigo;
  }
  if (!c240) return titulo.EspecieDoc;
  for (const char* codigo : kCodigosEspecie240)
    if (titulo.EspecieDoc == codigo) return codigo;
  throw EFiscBoleto("Espécie de documento informada incorretamente!");
}

// Another kind of payer (99) is kept apart from a kind that is not set (00).
std::string TFiscBancoSantander::DefineTipoSacado(const TFiscTitulo& titulo) {
  switch (titulo.Sacado.Pessoa) {
    case TFiscPessoa::pFisica: return "01";
    case TFiscPessoa::pJuridica: return "02";
    case TFiscPessoa::pOutras: return "99";
    default: return "00";
  }
}

// The title's own characteristic (a new title takes the beneficiary's).
std::string TFiscBancoSantander::DefineCaracTitulo(const TFiscTitulo& titulo) {
  // In the order of TFiscCaracTitulo.
  static constexpr const char* kCodigos[] = {"1", "5", "3", "4", "1", "5", "5", "6", "1"};
  // The enum value itself is the index, with no range check. A new or moved enumerator in
  // TFiscCaracTitulo needs the same change in this list, or titles would silently get another
  // characteristic's code.
  return kCodigos[static_cast<size_t>(titulo.CaracTitulo)];
}

// Calendar days give 1; any other setting counts as 2.
std::string TFiscBancoSantander::DefineTipoDiasProtesto(const TFiscTitulo& titulo) {
  return titulo.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos ? "1" : "2";
}

// Returns a different column in each layout and adjusts the title's instructions on the way. CNAB
// 400 gets two digits of days. CNAB 240 gets four characters: protest code, two digits of days and
// write-off code. It should run before Instrucao1 and Instrucao2 are written to a record, since
// they can change here.
std::string TFiscBancoSantander::DefineInstrucoesProtesto(TFiscTitulo& t) {
  if (!C240()) {
    // Without a protest date, or with one on or before the due date, the instructions are left
    // untouched.
    if (t.DataProtesto <= 0 || t.DataProtesto <= t.Vencimento) return "00";
    // Dates carry the time of day as a fraction, so each is cut to its whole day before
    // subtracting. A due date of 45000.9 and a protest date of 45005.0 give 5 days, not 4.1.
    const int64_t dias = static_cast<int64_t>(std::trunc(t.DataProtesto)) - static_cast<int64_t>(std::trunc(t.Vencimento));
    // Days alone are not enough: one of the two instructions must be 06. It goes into the first if
    // that is blank, otherwise into the second, replacing what was there. Once it is present, a
    // repeated call changes nothing.
    if (text::Trim(t.Instrucao1) != "06" && text::Trim(t.Instrucao2) != "06") {
      if (text::Trim(t.Instrucao1).empty()) t.Instrucao1 = "06";
      else t.Instrucao2 = "06";
    }
    return text::FitLeft(std::to_string(dias), 2, '0');
  }
  t.Instrucao1 = text::Trim(t.Instrucao1);
  t.Instrucao2 = text::Trim(t.Instrucao2);
  std::string dias = "00";
  // Here the days come from DiasDeProtesto and not from the difference of the dates, yet a protest
  // date must be set as well. If either is missing, the protest code becomes 0 and the days stay
  // 00, whatever the instruction said.
  if (t.DataProtesto == 0 || t.DiasDeProtesto <= 0) {
    t.Instrucao1 = "0";
  } else {
    static const std::string kAceitos[] = {"0", "1", "2", "3", "9"};
    // An instruction that is already a valid CNAB 240 code is kept. Anything else, such as blank
    // or the 06 of CNAB 400, is replaced by the code for calendar or other days.
    if (std::find(std::begin(kAceitos), std::end(kAceitos), t.Instrucao1) == std::end(kAceitos))
      t.Instrucao1 = DefineTipoDiasProtesto(t);
    dias = text::FitLeft(std::to_string(t.DiasDeProtesto), 2, '0');
  }
  // Blank means 2; a value other than 1, 2 or 3 stops the title with an error instead of reaching
  // the file.
  if (t.Instrucao2.empty()) t.Instrucao2 = "2";
  else if (t.Instrucao2 != "1" && t.Instrucao2 != "2" && t.Instrucao2 != "3")
    throw EFiscBoleto("Código de Baixa/Devolução informado incorretamente!");
  // With a protest after 5 calendar days and both instructions blank this is "1" + "05" + "2" =
  // "1052"; without a protest it is "0002".
  return t.Instrucao1 + dias + t.Instrucao2;
}

// Positions count from 1, as in the bank's layouts; DefineNossoNumeroRetorno converts them.
int TFiscBancoSantander::DefinePosicaoNossoNumeroRetorno() { return C240() ? 41 : 63; }

// Also sets TamanhoMaximoNossoNum, and the size stays on the object after the call: 13 when the
// complete number is wanted, 12 otherwise.
std::string TFiscBancoSantander::DefineNossoNumeroRetorno(std::string_view linha) {
  TamanhoMaximoNossoNum = Boleto().LerNossoNumeroCompleto ? 13 : 12;
  const size_t inicio = static_cast<size_t>(DefinePosicaoNossoNumeroRetorno());
  // A line that ends before the number gives an empty result, where substr would throw for a start
  // beyond the end.
  if (inicio > linha.size()) return {};
  // Position 41 is offset 40. On a line that ends within the number, substr returns the characters
  // there are.
  return std::string(linha.substr(inicio - 1, static_cast<size_t>(TamanhoMaximoNossoNum)));
}

// The layout decides between double rows: 25 is a protested write-off in CNAB 240 and a protest
// instruction in CNAB 400.
TFiscTipoOcorrencia TFiscBancoSantander::CodOcorrenciaToTipo(int codigo) {
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}

// toRetornoRegistroConfirmado has no row in kCodigos and gets its 02 from the fallback, as does
// any other kind not listed.
std::string TFiscBancoSantander::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const TFiscCodigoSantander& c : kCodigos)
    if (c.tipo == tipo) return C240() ? c.c240 : c.c400;
  return "02";
}

// Takes the kind's code in the current layout and then the row of that code, so an unlisted kind
// gets the text of 02. A row with a null text, such as 61, gives an empty string.
std::string TFiscBancoSantander::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const auto* o = cnab::LinhaDoCodigo(kOcorrencias, std::stoi(TipoOcorrenciaToCod(tipo)), Boleto().LayoutRemessa);
  return o && o->Descricao ? o->Descricao : "";
}

// Searching the CNAB 240 column serves both layouts, because the CNAB 400 column holds either the
// same code or 01. Code 01 has no row and comes back as toRemessaRegistrar. A new movement with a
// different CNAB 400 code would break this.
TFiscTipoOcorrencia TFiscBancoSantander::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const TFiscCodigoSantander& m : kMovimentos)
    if (std::stoi(m.c240) == codigo) return m.tipo;
  return T::toRemessaRegistrar;
}

// Some commands exist in CNAB 240 only: granting a discount is 10 there and goes out as 01 in CNAB
// 400.
std::string TFiscBancoSantander::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  for (const TFiscCodigoSantander& m : kMovimentos)
    if (m.tipo == tipo) return C240() ? m.c240 : m.c400;
  return "01";
}

// Uses the CNAB 400 numbering, so "02" gives NP. A code that is unknown or not numeric gives an
// empty string.
std::string TFiscBancoSantander::CodEspecieDocToTipo(const std::string& codigo) {
  static const std::pair<int, const char*> kTabela[] = {{1, "DM"}, {2, "NP"},  {3, "NS"},  {5, "RC"},
                                                        {6, "DS"}, {7, "LS"}, {8, "BDP"}, {19, "BCC"}};
  const int n = Inteiro(codigo);
  for (const auto& [c, especie] : kTabela)
    if (c == n) return especie;
  return {};
}

// The same number means different things by layout and by kind of occurrence, so both are settled
// before a table is searched. In CNAB 240, 3 is a payment channel for a settlement and a
// registration fault for a refused entry.
std::string TFiscBancoSantander::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  using cnab::Procurar;
  if (!C240()) {
    if (const char* t = Procurar(kMotivos400, motivo)) return t;
    // The number is kept when there is no text: 5 gives "005 - Outros Motivos".
    return text::FitLeft(std::to_string(motivo), 3, '0') + " - Outros Motivos";
  }
  if (tipo == T::toRetornoComandoRecusado || tipo == T::toRetornoRegistroRecusado) {
    // The bank's own wording goes first, because its codes such as 1 and 8 also fall within the
    // shared FEBRABAN range.
    if (const char* t = Procurar(kRejeicoesProprias240, motivo)) return t;
    // Above 64 only the bank's own codes count. Without this limit a shared text could answer for
    // a number the bank does not list.
    if (motivo >= 1 && motivo <= 64) {
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      if (it != febraban.end()) return it->second;
    }
    return {};
  }
  // Kinds for which the reason is read as a payment channel: 3 gives "03-No próprio banco". An
  // unlisted channel gives an empty text, not the general one below.
  static constexpr T kLiquidacoes[] = {T::toRetornoLiquidado, T::toRetornoLiquidadoEmCartorio,
                                       T::toRetornoLiquidadoPorConta, T::toRetornoLiquidadoSaldoRestante,
                                       T::toRetornoLiquidadoSemRegistro};
  if (Contem(kLiquidacoes, tipo)) {
    const char* t = Procurar(kCanaisLiquidacao240, motivo);
    return t ? t : "";
  }
  // Remaining CNAB 240 kinds keep just the number, in two digits where CNAB 400 uses three: 5
  // gives "05 - Outros Motivos".
  return text::FitLeft(std::to_string(motivo), 2, '0') + " - Outros Motivos";
}

}  // namespace quinvo::boleto
