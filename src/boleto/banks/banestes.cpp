// Banestes: nosso-número digits, ASBACE key, barcode, printed fields and the
// code tables.
#include "boleto/banks/banestes.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_asbace.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

// Remittance command codes: CNAB 240, CNAB 400; every other type is "01".
constexpr cnab::TFiscMovimentoLayouts kComandos[] = {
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

using cnab::Procurar;
using cnab::TFiscCodigoTexto;
namespace asbace = cnab::asbace;
// The bank's own wording of the entry and instruction reasons; the other
// keys of the group read the FEBRABAN reason in capitals.
constexpr TFiscCodigoTexto kRejeicaoPropria[] = {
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
// These rows serve toRetornoOutrasOcorrencias alone, because the same number has another text
// under another type: 8 is an account mismatch here and an invalid nosso-número in
// kRejeicaoPropria.
constexpr TFiscCodigoTexto kOutrasOcorrencias[] = {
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

// The family's occurrence table serves both layouts here: Banestes reads
// the CNAB 240 codes in CNAB 400 returns too.
constexpr TFiscLayoutRemessa kTodas = TFiscLayoutRemessa::c240;

// Capitals of a UTF-8 text, the accented Latin letters included.
std::string Maiusculas(std::string_view s) {
  // UpperAscii covers only a to z, so the accented letters are left to the loop below. The byte
  // length of the text stays the same.
  std::string out = text::UpperAscii(s);
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i + 1]);
    // The letters à to þ are the byte C3 followed by A0 to BE, and their capitals sit 20 hex
    // lower: ã (C3 A3) becomes Ã (C3 83). B7 is the division sign, which the shift would turn into
    // a multiplication sign. ÿ (BF) is left out because its capital lies outside this block.
    if (static_cast<unsigned char>(out[i]) == 0xC3 && c >= 0xA0 && c <= 0xBE && c != 0xB7)
      out[i + 1] = static_cast<char>(c - 0x20);
  }
  return out;
}

}  // namespace

// The widths must agree with the code that builds the key: CalcularCampoASBACE takes eight digits
// of nosso-número and refuses an account that is not eleven long. Numero is also what the return
// readers compare with the bank code of the file.
TFiscBancoBanestes::TFiscBancoBanestes(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 3;
  Nome = "Banestes";
  Numero = 21;
  TamanhoMaximoNossoNum = 8;
  TamanhoAgencia = 3;
  TamanhoConta = 11;
  TamanhoCarteira = 2;
  // Both versions are written into the CNAB 240 headers, this one in the file header and the next
  // one in the batch header.
  LayoutVersaoArquivo = 40;
  LayoutVersaoLote = 40;
  CodigosMoraAceitos = "01239";
}

// The key shown is the one MontarCodigoBarras stored last. Calling CalcularCampoASBACE alone does
// not change it.
std::string TFiscBancoBanestes::ASBACE() const { return asbace::Agrupada(fASBACE); }

// Gives two characters. The second digit is taken over the number with the first digit already
// appended, so the two cannot be computed apart or in the other order.
std::string TFiscBancoBanestes::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  auto digito = [&](const std::string& docto) {
    // Modulo belongs to the object and not to this call, so each pass sets it up again. The final
    // multiplier comes after CalculoPadrao so that the standard setup does not replace it.
    Modulo.CalculoPadrao();
    Modulo.SetMultiplicadorFinal(13);
    Modulo.SetDocumento(docto);
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    // A remainder of 4 gives 7. Remainders 0 and 1 would give 11 and 10, which do not fit one
    // digit, so both become 0.
    return r <= 1 ? std::string("0") : std::to_string(11 - r);
  };
  const std::string nosso = text::FitLeft(text::Trim(titulo.NossoNumero), 8, '0');
  const std::string d1 = digito(nosso);
  return d1 + digito(nosso + d1);
}

// Joins nosso-número (8), account (11), modality (1) and bank (3) into 23 digits, then appends two
// check digits. Number 1234 with account 00012345678 and no modality gives 00001234 00012345678 4
// 021 before the check digits.
std::string TFiscBancoBanestes::CalcularCampoASBACE(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string modalidade = c.Modalidade.empty() ? "4" : c.Modalidade;
  const std::string conta = text::Trim(c.Conta);
  // The cut to eleven characters does not hide a long account: the size test below looks at the
  // whole trimmed account and throws.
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
  regras::ConverterDigitos(base);
  return base + regras::DigitosASBACE(base);
}

std::string TFiscBancoBanestes::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // If the key cannot be built, the exception leaves here before the assignment and fASBACE still
  // holds the previous key.
  fASBACE = CalcularCampoASBACE(titulo);
  const std::string barras = asbace::CodigoBarras(*this, titulo, fASBACE);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoBanestes::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // The number is printed as stored, while its digits are computed over the zero-filled form: 1234
  // prints as 1234 and a hyphen, followed by the two digits of 00001234.
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoBanestes::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "/" + c.Conta;
}

// ---- code tables ----------------------------------------------------------

std::string TFiscBancoBanestes::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  // The layout selects the column, so granting a discount is sent as 07 in CNAB 240 and as 12 in
  // CNAB 400.
  return cnab::Movimento(kComandos, tipo, Boleto().LayoutRemessa, "01");
}

TFiscTipoOcorrencia TFiscBancoBanestes::CodOcorrenciaToTipo(int codigo) { return asbace::kOcorrencias.Tipo(codigo, kTodas); }

std::string TFiscBancoBanestes::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type that the table does not hold is given code 02.
  return cnab::Dois(asbace::kOcorrencias.Codigo(tipo, kTodas).value_or(2));
}

std::string TFiscBancoBanestes::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // The text is looked up through the code, so a type without a code of its own gets the
  // description of code 02 as well.
  const char* texto = asbace::kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  return texto ? texto : "";
}

// The type selects the table and the number is then searched in it, since reason numbers repeat
// from one table to another. A type outside the cases gives an empty text.
std::string TFiscBancoBanestes::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const std::string outros = asbace::OutrosMotivos(motivo);
  auto em = [&](std::span<const TFiscCodigoTexto> tabela, const std::string& senao) {
    const char* texto = Procurar(tabela, motivo);
    return texto ? std::string(texto) : senao;
  };
  switch (tipo) {
    case T::toRetornoAlteracaoDadosRejeitados:
    case T::toRetornoInstrucaoRejeitada:
    case T::toRetornoRegistroConfirmado:
    case T::toRetornoRegistroRecusado: {
      // The bank's own rows go first because they overlap the FEBRABAN numbers and also reach past
      // 86: 92 and 98 are found here, while 90 falls through to the general text.
      if (const char* texto = Procurar(kRejeicaoPropria, motivo)) return texto;
      if (motivo < 1 || motivo > 86) return outros;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      return it == febraban.end() ? outros : Maiusculas(it->second);
    }
    case T::toRetornoBaixado:
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro: return em(asbace::LiquidacaoBaixa(), outros);
    case T::toRetornoDebitoTarifas:
    case T::toRetornoTarifaOcorrencias: return em(asbace::Tarifas(), outros);
    // Here an unknown code gives an empty text and not the general one used by the other tables.
    case T::toRetornoOutrasOcorrencias: return em(kOutrasOcorrencias, "");
    default: return {};
  }
}

}  // namespace quinvo::boleto
