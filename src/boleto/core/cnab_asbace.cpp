// The ASBACE family's shared records, tables and readers.
#include "boleto/core/cnab_asbace.h"

#include <cmath>

#include "boleto/core/boleto.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto::cnab::asbace {

namespace {

using P = TFiscPictureCNAB;
using T = TFiscTipoOcorrencia;
using C = TFiscContextoRemessa;
using Y = TFiscContextoRetorno;
// Marks the rows that serve CNAB 240 only. A row without the mark falls to the default branch of
// TFiscTabelaOcorrencias::Serve and counts for both layouts.
constexpr auto So240 = TFiscLayoutsCodigo::So240;

// Each code and each type occurs once, so the table can be searched in both directions. The four
// rows marked So240 are passed over in a CNAB 400 lookup: code 29 then gives the caller's
// fallback, not toRetornoOcorrenciasDoSacado. The texts carry their own two-digit code, so a
// changed code has to be changed in both places.
constexpr TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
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
    {29, T::toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado", So240},
    {30, T::toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada"},
    {33, T::toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito", So240},
    {34, T::toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito", So240},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, "35-Confirmação do Cancelamento do Débito Automático Agendado",
     So240},
    {40, T::toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarDados, "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, T::toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {98, T::toRetornoProtestado, "98-Instrução de Protesto Processada"},
    {99, T::toRetornoRemessaRejeitada, "99-Remessa Rejeitada"},
};

// Order matters: Liquidacao() and Baixa() cut this table by position, not by code. The settlement
// reasons must stay together at the front and the write-off reasons after them.
constexpr TFiscCodigoTexto kLiquidacaoBaixa[] = {
    {1, "POR SALDO"},          {2, "POR CONTA"},           {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"}, {5, "COMPENSAÇÃO CONVENCIONAL"}, {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"}, {8, "EM CARTÓRIO"},
    {9, "COMANDADA BANCO"},    {10, "COMANDADA CLIENTE ARQUIVO"}, {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"}, {13, "DECURSO PRAZO BANCO"}, {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};
// The number of settlement rows at the front of kLiquidacaoBaixa. A settlement reason added there
// has to raise this count too, or the last one slides into the write-offs.
constexpr size_t kLiquidacoes = 8;

constexpr TFiscCodigoTexto kTarifas[] = {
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

// The position is the code: Especie240 writes index + 1, so "CH" at index 0 is "01" and "CPR" at
// index 24 is "25". A new species may only go at the end, because an insertion or a swap renumbers
// the ones behind it.
constexpr const char* kEspecies240[] = {"CH",  "DM",  "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE",
                                        "NCI", "NCR", "NP",  "NPR", "TM", "TS", "NS", "RC",  "FAT",
                                        "ND",  "AP",  "ME",  "PC",  "NF", "DD", "CPR"};

// The CNAB 400 return's species: units and twenties read alike.
struct TFiscEspecie400 {
  // The two codes that stand for the same species, the second being the first plus 20.
  int a, b;
  const char* sigla;
};
// A return with 1 or 21 gives "DM", one with 10 or 30 gives "LC". Codes found in neither column
// keep the default that Especie400 has set.
constexpr TFiscEspecie400 kEspecies400[] = {{1, 21, "DM"}, {2, 22, "NP"}, {3, 23, "NS"}, {4, 24, "CS"},
                                            {5, 25, "RC"}, {10, 30, "LC"}, {11, 31, "DS"}};

// Reads a whole number from a field padded with blanks, or gives `senao`. A sign, a letter or an
// inner blank counts as unreadable. The limit of 18 digits keeps std::stoll within 64 bits, as the
// largest such number is just under 10^18 while int64_t holds about 9.2 * 10^18; a longer field
// gives `senao` instead of an exception.
int64_t InteiroOu(std::string_view s, int64_t senao) {
  const std::string t = text::Trim(s);
  return text::AllDigits(t) && t.size() <= 18 ? std::stoll(t) : senao;
}
// The cast is not checked. A context handed to a record built by Detalhe400 must really be a
// TFiscRemessa400, since the fields for issue, distribution and instructions read its extra
// members through here.
const TFiscRemessa400& Dados(const C& x) { return static_cast<const TFiscRemessa400&>(x); }
// The document decides first: without one the guarantor counts as absent and the code is "0",
// whatever Pessoa holds. The codes have one digit here, while TipoSacado gives two for its wider
// field.
std::string TipoAvalista(const C& x) {
  const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
  if (a.CNPJCPF.empty()) return "0";
  return a.Pessoa == TFiscPessoa::pFisica ? "1" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "9";
}
// A payer is expected in each title, so there is no code for an absent one; a person type other
// than the two known ones gives "99".
std::string TipoSacado(const C& x) {
  const TFiscPessoa p = x.S().Pessoa;
  return p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "99";
}

// The default goes in first and a table hit overwrites it. So "21" starts as "DV", is read as 21,
// matches the first row and ends as "DM", while a filled field that is not in the table stays
// "DV".
void Especie400(Y& x, std::string_view v) {
  const std::string especie = text::Trim(v);
  TFiscTitulo& t = x.T();
  t.EspecieDoc = especie.empty() ? "99" : "DV";
  // The fallback of -1 equals no code in the table, so a field with letters cannot hit a row by
  // accident.
  const int64_t n = InteiroOu(especie, -1);
  for (const auto& e : kEspecies400)
    if (n == e.a || n == e.b) t.EspecieDoc = e.sigla;
}

// LerRegistro runs these rows from top to bottom, passing each reader the text of its slice.
// MoraJuros ignores that text and reads the amount again through the position and width
// LerRegistro has just stored in the context, so it works only when called from that walk.
constexpr TFiscCampoLido kDetalheLido400[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {83, 2, para::Texto<&TFiscTitulo::CodigoLiquidacao>},
    {109, 2, [](Y& x, std::string_view v) {
       // The bank's layout translates the code, so the same field can mean different occurrences
       // from bank to bank. An unreadable code is passed on as 0.
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(InteiroOu(v, 0))); }},
    // A credit (and write-off) date only when the occurrence date is set.
    {111, 6, [](Y& x, std::string_view v) {
       TFiscTitulo& t = x.T();
       // Position 1 counts within the six characters of the slice, not within the line.
       t.DataOcorrencia = Data6(v, 1);
       // "000000", or a field with anything but digits in it, gives 0 here and leaves the credit
       // and write-off dates as they were. A filled one such as "150324" sets all three dates to
       // the same day.
       if (InteiroOu(v, 0) != 0) t.DataCredito = t.DataBaixa = t.DataOcorrencia; }},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {174, 2, Especie400},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {267, 13, para::MoraJuros},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
};

}  // namespace

// The declaration in the header gives this constant external linkage; a const at namespace scope
// would otherwise be private to its source file.
const TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// A full key of 25 characters comes out as 31, with six blanks added. A shorter one keeps the six
// blanks: "12345678" gives "1234 5678 " followed by four more.
std::string Agrupada(std::string_view chave) {
  // The bounds test is needed because substr throws when the start lies beyond the end of the key;
  // a group past the end becomes empty instead.
  auto grupo = [&](size_t i, size_t n) { return i < chave.size() ? std::string(chave.substr(i, n)) : std::string(); };
  std::string out;
  for (size_t i = 0; i < 24; i += 4) out += grupo(i, 4) + " ";
  return out + grupo(24, 1);
}

// The check digit covers the other 43 characters, so these are joined first and the digit is put
// in afterwards. With a four-digit factor and a 25-character key they add up as 3 + 1 + 4 + 10 +
// 25. For bank 21 and an amount of 123.45 the text starts with "0219", then comes the factor, then
// "0000012345".
std::string CodigoBarras(TFiscBancoClass& banco, const TFiscTitulo& titulo, std::string_view chave) {
  const std::string semDigito = text::PadLeft(std::to_string(banco.Numero), 3, '0') + "9" +
                                banco.CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') +
                                std::string(chave);
  // The digit takes position 5, right after bank and currency, and pushes the factor, the amount
  // and the key one place to the right.
  return semDigito.substr(0, 4) + banco.CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
}

// The spans given out here and below look straight into constant tables with static storage, so a
// caller may keep them.
std::span<const TFiscCodigoTexto> LiquidacaoBaixa() { return kLiquidacaoBaixa; }
std::span<const TFiscCodigoTexto> Liquidacao() { return std::span(kLiquidacaoBaixa).first(kLiquidacoes); }
// Starts where Liquidacao() stops, so the two never overlap and together make up the whole table.
std::span<const TFiscCodigoTexto> Baixa() { return std::span(kLiquidacaoBaixa).subspan(kLiquidacoes); }
std::span<const TFiscCodigoTexto> Tarifas() { return kTarifas; }
std::string OutrosMotivos(int motivo) { return Dois(motivo) + " - Outros Motivos"; }

std::span<const char* const> Especies240() { return kEspecies240; }
// The result is the position plus one in two digits: "DS" at index 3 gives "04". `quantas` lets a
// bank accept just the front of the table; with 24, "CPR" is not reached and gives "99".
std::string Especie240(std::string_view sigla, size_t quantas) {
  // The second test keeps a `quantas` larger than the table from reading past its end.
  for (size_t i = 0; i < quantas && i < std::size(kEspecies240); ++i)
    if (sigla == kEspecies240[i]) return Dois(static_cast<int>(i) + 1);
  return "99";
}

std::string Instrucoes400(const TFiscTitulo& t) {
  // A date of 0 means not set, so the first test tells a missing protest date apart. A protest
  // date on or before the due date falls through to the plain instruction codes.
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    // Dates are day numbers whose fraction is the time of day. Truncating both before the
    // subtraction counts calendar days: 45010.25 against 45000.75 gives 10, written as "P610",
    // where the raw difference would be 9.5.
    const int64_t dias = static_cast<int64_t>(std::trunc(t.DataProtesto)) - static_cast<int64_t>(std::trunc(t.Vencimento));
    return "P6" + text::FitLeft(std::to_string(dias), 2, '0');
  }
  // Each code is trimmed and filled with a zero on the left, so "6" and "10" give "0610".
  return text::FitLeft(text::Trim(t.Instrucao1), 2, '0') + text::FitLeft(text::Trim(t.Instrucao2), 2, '0');
}

// Must be written as the first line of the remittance, because its sequence number is the fixed
// text "000001" and is not taken from the context.
TFiscRegistroEscrito Header400(const char* banco, const char* nome, TFiscFonteCNAB conta) {
  // An entry of four values is start, width, picture and fixed text; one of five has a field name
  // and the source of its value. The fields follow on without a gap from 1 to 400, so a changed
  // width means moving the starts behind it.
  return TFiscRegistroEscrito(400, {
      {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
      {27, 11, P::Numerico, "Conta", conta},
      {38, 9, P::TextoLivre, ""},
      {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
      {77, 3, P::Numerico, banco}, {80, 8, P::TextoLivre, nome}, {88, 7, P::TextoLivre, ""},
      {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
      {101, 294, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
  });
}

// Builds the record description only; the values are fetched title by title when the record is
// assembled. The caller has to fill Instrucoes and EmissaoCliente of the context before that, for
// instance with the result of Instrucoes400.
TFiscRegistroEscrito Detalhe400(const TFiscDetalhe400& b) {
  return TFiscRegistroEscrito(400, {
      {1, 1, P::Numerico, "1"},
      {2, 2, P::Numerico, "TipoInscricao", [](const C& x) { return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"); }},
      {4, 14, P::Numerico, "CNPJCPF", b.CNPJCPF},
      {18, 11, P::Numerico, "Conta", b.Conta},
      {29, 9, P::TextoLivre, ""},
      {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
      {63, 10, b.PictureNossoNumero, "NossoNumero", b.NossoNumero},
      {73, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "1" : "0"); }},
      {74, 9, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
      {83, 6, P::TextoLivre, ""}, {89, 2, P::Numerico, "00"}, {91, 2, P::Numerico, "00"},
      {93, 1, P::Numerico, "TipoAvalista", TipoAvalista},
      {94, 14, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
      {108, 1, P::Numerico, "Carteira", b.Carteira},
      {109, 2, P::Numerico, "Movimento", fonte::Movimento},
      {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
      {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
      {127, 3, P::Numerico, "000"},
      {130, 10, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
      {140, 3, P::Numerico, b.Banco},
      {143, 5, P::Numerico, "Emissao", [](const C& x) { return std::string(Dados(x).EmissaoCliente ? "00501" : "00000"); }},
      {148, 2, P::Numerico, "Distribuicao", [](const C& x) { return std::string(Dados(x).EmissaoCliente ? "01" : "21"); }},
      {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
      {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
      {157, 4, P::TextoLivre, "Instrucoes", [](const C& x) { return Dados(x).Instrucoes; }},
      {161, 1, P::Numerico, "CodigoMora", b.CodigoMora},
      {162, 12, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
      {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
         // Anything before 1 January 2000 counts as no discount date and is written as zeros. D6
         // alone would do so just for dates of 0 or less, and would let a small stray day number
         // through as a date.
         return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
      {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
      {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
      {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
      {219, 2, P::Numerico, "TipoSacado", TipoSacado},
      {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
      {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
      {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + x.S().Numero; }},
      {315, 12, P::TextoLivre, "Bairro", fonte::Bairro},
      {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
      {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
      {350, 2, P::TextoLivre, "UF", fonte::UF},
      {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem[0]; }},
      {392, 2, P::Numerico, "00"}, {394, 1, P::Numerico, "0"},
      {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
  });
}

// Going through an integer drops leading zeros before the first digit is taken: "05" gives "5",
// "12" gives "1" and "A" gives "0".
std::string Carteira400(const C& x) { return Primeiros(std::to_string(InteiroOu(x.T().Carteira, 0)), 1); }

const TFiscRegistroEscrito& Trailer400() {
  // Built on the first call and then shared, which works because nothing in it depends on the
  // bank. The static storage also keeps the returned reference valid.
  static const TFiscRegistroEscrito trailer(400, {
      {1, 1, P::Numerico, "9"}, {2, 393, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
  });
  return trailer;
}

std::span<const TFiscCampoLido> DetalheLido400() { return kDetalheLido400; }

}  // namespace quinvo::boleto::cnab::asbace
