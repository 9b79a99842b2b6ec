// Banco da Amazônia: size rule, digit, barcode, printed fields, file name
// and the code tables.
#include "boleto/banks/amazonia.h"

#include <filesystem>
#include <map>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_reasons.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using T = TFiscTipoOcorrencia;

// Raised by CalcularTamMaximoNossoNumero, and so also when the nosso número is formatted or
// printed, since both ask for the size first.
constexpr const char* kSemConvenio = "Banco da Amazonia requer que o número do convênio seja informado.";

using cnab::Dois;
std::string Direita(const std::string& s, size_t n, char f) { return text::FitRight(s, n, f); }

// One pair serves both directions: code to type when reading, type to code when writing back. The
// searches stop at the first match, so where a type appears twice the earlier line decides its
// code.
struct TFiscCodigoAmazonia {
  int codigo;
  T tipo;
};
// Codes with the same meaning in both layouts. None of them appears in the two lists below, so
// searching those first does not hide any of these.
constexpr TFiscCodigoAmazonia kComum[] = {
    {2, T::toRetornoRegistroConfirmado},   {3, T::toRetornoRegistroRecusado},
    {6, T::toRetornoLiquidado},            {11, T::toRetornoTituloEmSer},
    {12, T::toRetornoAbatimentoConcedido}, {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado},  {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {23, T::toRetornoEntradaEmCartorio},   {44, T::toRetornoChequeDevolvido},
};
// Codes of CNAB 240 alone. 5, 15, 20, 24, 25 and 28 also exist in CNAB 400 with another meaning,
// which is why the layout has to be known before a code is looked up.
constexpr TFiscCodigoAmazonia kLista240[] = {
    {4, T::toRetornoTransferenciaCarteiraEntrada}, {5, T::toRetornoTransferenciaCarteiraBaixa},
    {9, T::toRetornoBaixaAutomatica},              {15, T::toRetornoBaixadoFrancoPagamento},
    {17, T::toRetornoLiquidadoSemRegistro},        {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
    {24, T::toRetornoRetiradoDeCartorio},          {25, T::toRetornoBaixaPorProtesto},
    {26, T::toRetornoInstrucaoRejeitada},          {27, T::toRetornoAlteracaoUsoCedente},
    {28, T::toRetornoDebitoTarifas},               {29, T::toRetornoOcorrenciasDoSacado},
    {30, T::toRetornoAlteracaoDadosRejeitados},    {50, T::toRetornoChequePendenteCompensacao},
};
// Codes of CNAB 400 alone. 24 and 97 are both read as a protest withdrawn, so the type by itself
// cannot tell which of them came in.
constexpr TFiscCodigoAmazonia kLista400[] = {
    {5, T::toRetornoLiquidadoSemRegistro},
    {7, T::toRetornoLiquidadoPorConta},
    {8, T::toRetornoLiquidadoSaldoRestante},
    {10, T::toRetornoBaixaSolicitada},
    {15, T::toRetornoLiquidadoEmCartorio},
    {16, T::toRetornoConfirmacaoAlteracaoJurosMora},
    {20, T::toRetornoDebitoEmConta},
    {21, T::toRetornoNomeSacadoAlterado},
    {22, T::toRetornoEnderecoSacadoAlterado},
    {24, T::toRetornoProtestoSustado},
    {25, T::toRetornoJurosDispensados},
    {28, T::toRetornoManutencaoTituloVencido},
    {31, T::toRetornoDescontoConcedido},
    {32, T::toRetornoDescontoCancelado},
    {33, T::toRetornoDescontoRetificado},
    {34, T::toRetornoAlterarDataDesconto},
    {35, T::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, T::toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, T::toRetornoDispensarIndexador},
    {38, T::toRetornoDispensarPrazoLimiteRecebimento},
    {39, T::toRetornoAlterarPrazoLimiteRecebimento},
    {46, T::toRetornoChequePendenteCompensacao},
    {72, T::toRetornoTipoCobrancaAlterado},
    {96, T::toRetornoDespesasProtesto},
    {97, T::toRetornoProtestoSustado},
    {98, T::toRetornoDebitoCustasAntecipadas},
};
// The CNAB 400 codes back where they differ from the reading list.
constexpr TFiscCodigoAmazonia kVolta400[] = {
    {8, T::toRetornoLiquidadoPorConta},
    {24, T::toRetornoProtestoSustado},
    {97, T::toRetornoDespesasSustacaoProtesto},
};

using Lista = std::map<int, const char*>;
// Keyed by the code that TipoOcorrenciaToCod gives back, not by the one read. A code added to the
// CNAB 240 or common list needs its line here, or its description is empty.
const Lista kTextos240 = {
    {2, "02 – Entrada confirmada"},
    {3, "03 – Entrada Rejeitada"},
    {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"},
    {6, "06 – Liquidação"},
    {9, "09 – Baixa"},
    {11, "11 – Títulos em Carteira (em ser)"},
    {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23 – Remessa a Cartório"},
    {24, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, "25 – Protestado e Baixado"},
    {26, "26 – Instrução Rejeitada"},
    {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 – Débito de Tarifas/Custas"},
    {29, "29 – Ocorrências do Sacado"},
    {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"},
    {50, "50 – Título pago com cheque pendente de compensação"},
};
// There is no text for 7: its type goes back as 8 through kVolta400 and takes that wording.
const Lista kTextos400 = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {8, "08-Liquidação por Saldo"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};
// The bank's own wording of the refusals; the other reasons of the list
// read the FEBRABAN text.
const Lista kRecusaPropria = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo"},
    {19, "19-Código do cedente inválido"},
    {21, "21-Carteira inválida"},
    {23, "23-Faixa nosso número excedida"},
    {33, "33-Nosso número já existente"},
    {46, "46-Convenio encerrado"},
    {63, "63-DV do nosso número inválido"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Número do controle do participante em duplicidade"},
    {75, "75–Código do participante inválido"},
    {76, "76–Número de inscrição do participante inválido"},
    {77, "77–Participante não cadastrado"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data de desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Código de protesto inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};

}  // namespace

TFiscBancoAmazonia::TFiscBancoAmazonia(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 5;
  Nome = "Banco da Amazônia";
  Numero = 3;
  // The size used for the check digit and the barcode. The number as printed follows
  // CalcularTamMaximoNossoNumero instead, which may give 10, 16 or 20.
  TamanhoMaximoNossoNum = 16;
  TamanhoConta = 7;
  // Three digits, because the agency's own digit completes the four positions it has in the
  // barcode.
  TamanhoAgencia = 3;
  TamanhoCarteira = 3;
  CodigosMoraAceitos = "123";
}

int TFiscBancoAmazonia::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& /*nossoNumero*/,
                                                      const std::string& /*convenio*/) {
  // Carteira "001" has 20 positions whatever the convênio. For the others the length of the
  // convênio decides: up to four characters gives 16, a longer one 10. The convênio is read from
  // the assignor and the parameter is ignored, and its absence is an error for "001" as well.
  int tamanho = carteira == "001" ? 20 : 10;
  const std::string& convenio = Boleto().Cedente.Convenio;
  if (convenio.empty()) throw EFiscBoleto(kSemConvenio);
  if (text::Trim(convenio).size() <= 4 && tamanho != 20) tamanho = 16;
  return tamanho;
}

std::string TFiscBancoAmazonia::FormatarNossoNumero(const TFiscTitulo& titulo) {
  const size_t n = static_cast<size_t>(CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, ""));
  // Carteira "001" fills the rest with blanks and keeps the number as typed, while the others are
  // padded with zeros on the left. A missing convênio already raised its error in the line above.
  return titulo.Carteira == "001" ? Direita(titulo.NossoNumero, n, ' ') : text::FitLeft(titulo.NossoNumero, n, '0');
}

std::string TFiscBancoAmazonia::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  const std::string digitos = text::OnlyDigits(titulo.NossoNumero);
  const size_t n = static_cast<size_t>(TamanhoMaximoNossoNum);
  const std::string docto = titulo.Carteira == "001" ? Direita(digitos, n, ' ') : text::FitLeft(digitos, n, '0');
  // Modulus 11 over the first eleven of the sixteen positions; the last five do not count. For
  // 1234567890123456 the products are 7, 16, 27, 8, 15, 24, 35, 48, 63, 0 and 9, which add up to
  // 252; 252 mod 11 is 10, and 11 - 10 gives the digit 1.
  constexpr int kPesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  int soma = 0;
  // The blanks that pad carteira "001" are passed over, but they still use up their weight.
  for (size_t k = 0; k < 11 && k < docto.size(); ++k)
    if (text::IsDigit(docto[k])) soma += (docto[k] - '0') * kPesos[k];
  const int r = soma % 11;
  // Remainder 1 would give 10, which is not a single digit, so it is written "X"; remainder 0
  // would give 11 and is written "0".
  return r == 0 ? "0" : r == 1 ? "X" : std::to_string(11 - r);
}

std::string TFiscBancoAmazonia::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const std::string n = FormatarNossoNumero(titulo);
  // The digit is shown after a dot only for a convênio of exactly four characters outside carteira
  // "001". Otherwise the formatted number stands alone.
  if (Boleto().Cedente.Convenio.size() == 4 && titulo.Carteira != "001") return n + "." + CalcularDigitoVerificador(titulo);
  return n;
}

std::string TFiscBancoAmazonia::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = text::Trim(c.Conta);
  // The trip through an integer drops the leading zeros: "0012345" prints as 12345. Fewer than 19
  // digits always fit a 64-bit integer, so the conversion cannot overflow; an account with other
  // characters or more digits prints as 0.
  const std::string numero = text::AllDigits(conta) && conta.size() < 19 ? std::to_string(std::stoll(conta)) : "0";
  return c.Agencia + "-" + c.AgenciaDigito + " / " + numero + "-" + c.ContaDigito;
}

std::string TFiscBancoAmazonia::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Bank 003 and currency 9, the due date factor in 4 digits and the amount in centavos in 10 make
  // 18 digits. Both branches below must add a free field of 25 to reach the 43 that the check
  // digit is calculated from.
  const std::string cabeca = "0039" + text::FitLeft(CalcularFatorVencimento(titulo.Vencimento), 4, '0') +
                             text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0');
  std::string livre;
  if (titulo.Carteira == "001") {
    // The agency and its digit fill four positions of the free field.
    if ((c.Agencia + c.AgenciaDigito).size() != 4)
      throw EFiscBoleto("Banco da Amazônia: Agencia e AgenciaDigito devem ter juntos 4 caracteres na carteira 001 "
                        "(informado \"" + c.Agencia + c.AgenciaDigito + "\")");
    // Only the last seven digits fit: 123456789 gives 3456789, and a shorter number is filled with
    // zeros on the left. With the agency (4), the due date (6) and eight zeros the field has its
    // 25 positions.
    const std::string n = text::OnlyDigits(titulo.NossoNumero);
    livre = c.Agencia + c.AgenciaDigito + text::FitLeft(n.size() > 7 ? n.substr(n.size() - 7) : n, 7, '0') +
            FormatarDataBoleto(titulo.Vencimento, "ddmmyy") + "00000000";
  } else {
    // Agency 3, its digit 1, convênio 4, nosso número 16 and the closing "8" make the 25
    // positions. Each part is reduced to digits first, so that separators typed in the
    // registration do not take up places.
    livre = text::FitLeft(text::OnlyDigits(c.Agencia), static_cast<size_t>(TamanhoAgencia), '0') +
            text::FitLeft(text::OnlyDigits(c.AgenciaDigito), 1, '0') + text::FitLeft(text::OnlyDigits(c.Convenio), 4, '0') +
            text::FitLeft(text::OnlyDigits(titulo.NossoNumero), static_cast<size_t>(TamanhoMaximoNossoNum), '0') + "8";
  }
  const std::string semDigito = cabeca + livre;
  // The check digit is the fifth of the 44 positions but depends on the other 43, so it is
  // calculated first and then put in after "0039".
  const std::string barras = "0039" + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoAmazonia::CalcularNomeArquivoRemessa() {
  namespace fs = std::filesystem;
  TFiscBoleto& b = Boleto();
  const fs::path pasta(b.DirArqRemessa);
  // A name given by the user is returned as it is, with no numbering and no test for an existing
  // file.
  if (!b.NomeArqRemessa.empty()) return (pasta / b.NomeArqRemessa).string();
  // The stem carries the day, the assignor's code in ten positions and the layout, so the
  // numbering below starts again for each combination of the three.
  const std::string radical = "VAN_AMZ" + FormatDateTimePattern(b.Relogio(), "yyyymmdd") +
                              text::PadLeft(b.Cedente.CodigoCedente, 10, '0') +
                              (b.LayoutRemessa == TFiscLayoutRemessa::c400 ? "_CNAB400REM" : "_CNAB240REM");
  // Takes the first number not in use in the folder, from .001 upwards. Nothing is created here,
  // so a second call before the file is written returns the same name.
  for (int n = 1;; ++n) {
    const fs::path candidato = pasta / (radical + "." + text::PadLeft(std::to_string(n), 3, '0'));
    std::error_code ec;
    if (!fs::exists(candidato, ec)) return candidato.string();
  }
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoAmazonia::CodOcorrenciaToTipo(int codigo) {
  // The layout set for the remittance also decides how return codes are read. Whatever is not c240
  // is read as CNAB 400.
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& o : c240 ? std::span<const TFiscCodigoAmazonia>(kLista240) : std::span<const TFiscCodigoAmazonia>(kLista400))
    if (o.codigo == codigo) return o.tipo;
  for (const auto& o : kComum)
    if (o.codigo == codigo) return o.tipo;
  // An unknown code does not stop the reading; it is kept as "other occurrences".
  return T::toRetornoOutrasOcorrencias;
}

std::string TFiscBancoAmazonia::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  if (Boleto().LayoutRemessa == TFiscLayoutRemessa::c240) {
    for (const auto& o : kLista240)
      if (o.tipo == tipo) return Dois(o.codigo);
  } else {
    // Searched before the reading list so that its choices win. A code 7 is read as
    // toRetornoLiquidadoPorConta and goes back as "08", not "07".
    for (const auto& o : kVolta400)
      if (o.tipo == tipo) return Dois(o.codigo);
    for (const auto& o : kLista400)
      if (o.tipo == tipo) return Dois(o.codigo);
  }
  for (const auto& o : kComum)
    if (o.tipo == tipo) return Dois(o.codigo);
  // A type found in no list goes back as "02", and so TipoOcorrenciaToDescricao gives it the text
  // of a confirmed entry.
  return "02";
}

std::string TFiscBancoAmazonia::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // The conversion cannot fail, because the code comes from the tables or from the "02" above.
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  const Lista& l = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? kTextos240 : kTextos400;
  const auto it = l.find(codigo);
  return it == l.end() ? std::string() : it->second;
}

std::string TFiscBancoAmazonia::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // The shared tables return null for a reason they do not have, and this turns it into an empty
  // text, since a string must not be built from a null pointer.
  auto em = [&](std::span<const cnab::TFiscCodigoTexto> l) {
    const char* texto = cnab::Procurar(l, motivo);
    return texto ? std::string(texto) : std::string();
  };
  switch (tipo) {
    case T::toRetornoBaixado:
    case T::toRetornoBaixaSolicitada:
    case T::toRetornoDebitoEmConta:
      // Reason 15 has a meaning of its own in each layout and is answered before the shared table
      // is asked.
      if (motivo == 15)
        return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? "15-Título Excluído" : "15-Protestado";
      return em(cnab::MotivosBaixaBrasil());
    case T::toRetornoComandoRecusado: {
      // The bank's wording goes first, so a reason found in both lists, such as 9, reads as the
      // bank puts it.
      if (const auto it = kRecusaPropria.find(motivo); it != kRecusaPropria.end()) return it->second;
      // The FEBRABAN list is used only from 1 to 72. Above that only the bank's own reasons have a
      // text, so 78 for example gives an empty one.
      if (motivo < 1 || motivo > 72) return {};
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      // The FEBRABAN texts come without their number, so it is put in front in two digits, as in
      // "04-", to match the bank's own entries.
      return it == febraban.end() ? std::string() : Dois(motivo) + "-" + it->second;
    }
    case T::toRetornoDebitoTarifas: return em(cnab::MotivosTarifas());
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case T::toRetornoLiquidadoEmCartorio:
    case T::toRetornoLiquidadoPorConta:
    case T::toRetornoLiquidadoSemRegistro:
    case T::toRetornoTituloPagoEmCheque: return em(cnab::MotivosLiquidacaoBrasil());
    case T::toRetornoRegistroConfirmado: return em(cnab::MotivosConfirmacaoBrasil());
    case T::toRetornoTipoCobrancaAlterado: return em(cnab::MotivosTipoCobrancaBrasil());
    default: return {};
  }
}

}  // namespace quinvo::boleto
