// Banco do Nordeste layout: numbering, barcode, code tables, CNAB 400.
#include "boleto/banks/nordeste.h"

#include <cmath>

#include "boleto/banks/hsbc_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// Numbers titles, builds their barcode and printed fields, writes CNAB 400 remittance lines and
// reads the bank's return file. Writing goes through field tables whose callbacks take values from
// a context, and some of them call back into the bank class, for instance for the check digit.
// Reading runs the other way: LerRetorno400 takes bank, dates and cedente from the header and
// first detail, then the generic reader applies kDetalheLido to the detail lines. Occurrence types
// come from the table below, while remittance commands and coded rejection reasons are delegated
// to the hsbc functions. The inherited Modulo calculator is shared by the check digit calls, which
// set it up anew each time.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {4, T::toRetornoAlteracaoUsoCedente, "04-Alteraçao"},
    {6, T::toRetornoLiquidado, "06-Liquidação normal"},
    {7, T::toRetornoLiquidadoPorConta, "07-Pagamento por Conta"},
    {8, T::toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"},
    {9, T::toRetornoBaixaSimples, "09-Baixa Simples"},
    {10, T::toRetornoBaixaPorProtesto, "10-Devolvido/Protestado"},
    {11, T::toRetornoTituloEmSer, "11-Titulo em Ser"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoBaixaAutomatica, "15-Baixa Automática"},
    {18, T::toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação de Sustar Protesto"},
    {21, T::toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, T::toRetornoAlteracaoSeuNumero, "22-Alteração de Seu Número"},
    {51, T::toRetornoRegistroRecusado, "51-Entrada Rejeitada"},
};
// The texts already start with their two-digit code, so a description is returned as it stands,
// with no prefix added.
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

struct TFiscOperacaoBNB {
  const char* carteira;
  const char* operacao;
};
// Several carteiras share an operation: 01 and 04 give 21, 02 and 05 give 41. The table therefore
// can't be read backwards to recover a carteira.
constexpr TFiscOperacaoBNB kOperacoes[] = {{"01", "21"}, {"02", "41"}, {"04", "21"},
                                           {"05", "41"}, {"06", "31"}, {"I", "51"}};

// Reason n is flagged at column 280 + n - 1.
constexpr const char* kMotivosColuna[] = {
    "01-Falta valor do IOC.", "02-Não permite desconto/ abatimento.", "03-Código do serviço inválido",
    "04-Novo vencimento igual/ menor que o da entrada.", "05-Novo vencimento igual ao do Título.",
    "06-Espécie Documento Inválida.", "07-Espécie Documento Inexistente.", "08-Tipo Operação Inválida.",
    "09-Tipo Operação Inexistente.", "10-Contrato Proibido para esta Carteira.", "11-Falta Número do Contrato.",
    "12-Proibido Informar Tipo de Conta.", "13-Tipo de Conta do Contrato Inexistente.",
    "14-Dígito de Contrato não confere.", "15-Contrato Inexistente.", "16-Data de Emissão Inválida.",
    "17-Falta Valor do Título.", "18-Vencimento Inválido.", "19-Data Vencimento Anterior a Emissão.",
    "20-Falta Vencimento Desconto.", "21-Data Desconto Inválida.", "22-Data Desconto Posterior ao Vencimento.",
    "23-Falta Valor Desconto.", "24-Falta Mora-1-Dia.", "25-Banco/Agência Cobrador Inexistente.",
    "26-BCO/AGE Cobrador não Cadastrado.", "27-Código Pessoa Inválido.", "28-Falta CEP, Banco e Agência Cobrador.",
    "29-Falta Nome Sacado.", "30-Falta Endereço.", "31-Falta Cidade.", "32-Falta Estado.", "33-Estado Inválido.",
    "34-Falta CPF/ CGC do Sacado.", "35-Falta numeração - Bloquete emitido.", "36-Título Pré-Numerado já Existente.",
    "37-Dígito do Título Não Confere.", "38-Proibido Protestar.",
    "39-Proibido título pré-numerado p/ Correspondente.", "40-Dígito Cliente/ Contrato com Erro.",
    "41-Dígito Nosso Número com Erro.", "42-Título Inexistente.", "43-Título Liquidado.",
    "44-Título Não Pode Ser Baixado.", "45-Valor Nominal Incorreto.", "46-Proibido Taxa – Multa p/ Correspondente.",
    "47-Falta Tipo de Conta do Contrato.", "48-Tipo de Conta Inexistente.", "49-Dígito Contrato Não Confere.",
    "50-Dígito do Título Não Confere.", "51-Título Inexistente ou Liquidado.", "52-Valor Abatimento Inválido.",
    "53-Data Vencimento Inválida.", "54-Estado Inválido.", "55-Falta Tipo de Pessoa P/ Alteração de CGC/ CPF.",
    "56-CPF/ CGC com Erro.", "57-Data Emissão Inválida.", "58-Data Vencimento Desconto Inválida.",
    "59-Aceite Inválido para Espécie Documento.", "60-Não Aceite Inválido para Espécie Documento.",
    "61-Banco/ Agência Cobrador Inválido.", "62-Limite Operacional Não Cadastrado.",
    "63-Título já em situação de protesto.", "64-Proibido alterar vencimento título descontado.",
    "65-Proibido informar nosso número p/ cod. carteira.", "66-Falta vencimento desconto-2.",
    "67-Data desconto-2 inválida.", "68-Data desconto-2 posterior ao vencimento.", "69-Falta valor desconto-2.",
    "70-Data vencimento desconto-2 inválida.", "71-IOC maior que valor do título.", "72-CEP não pertence ao Estado.",
    "73-Seu número já existente.", "74-Moeda Inválida para o tipo de Operação.", "75-Moeda inexistente.",
    "76-Nosso número/ dígito com erro.", "77-Dias vencidos superior ao prazo de devolução.",
};
constexpr int kPrimeiraColuna = 280;
// With 77 texts the flags fill columns 280 to 356, since 280 + 77 - 1 = 356. The same number is
// the width of the field read in kDetalheLido.
constexpr int kColunas = static_cast<int>(std::size(kMotivosColuna));
// A text's position decides which column it explains. This stops the build when one is added or
// dropped by accident, which would shift the meaning of the flags after it; it can't notice two
// texts swapped.
static_assert(kColunas == 77);

struct TFiscEspecieBNB {
  const char* sigla;
  const char* codigo;
};
// Species outside this list are not rejected: Especie writes them as given, which lets a title
// carry the bank's code directly.
constexpr TFiscEspecieBNB kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                         {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};

// ---- records ----------------------------------------------------------------

TFiscBancoNordeste& Banco(const C& x) { return static_cast<TFiscBancoNordeste&>(x.Layout); }

// The fine as a whole percentage: a fixed fine is turned into its share of
// the document's value.
std::string Multa(const C& x) {
  const TFiscTitulo& t = x.T();
  double multa = t.PercentualMulta;
  if (t.MultaValorFixo) {
    // ValorDocumento is held in integer fractions of the currency unit, whereas a fixed fine in
    // PercentualMulta is an amount in whole units, so the value is scaled down before the two are
    // compared.
    const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
    // A fixed fine of 5.00 on a document of 200.00 gives 5 / 200 * 100 = 2.5. A document without a
    // positive value gives 0, which avoids dividing by zero.
    multa = valor > 0 ? t.PercentualMulta / valor * 100 : 0;
  }
  // The fraction is cut, not rounded, because the field holds whole percentages: 2.5 is written as
  // 2.
  return Num(static_cast<int64_t>(std::trunc(multa)));
}
// The collection kind: simple or linked, and who issues the slip.
std::string TipoCobranca(const C& x) {
  const bool bancoEmite = x.Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite;
  // Simple collection is 1 when the bank issues the slip and 4 otherwise; linked collection is 2
  // or 5. Any other kind becomes the letter I, which is why the field at column 108 is text and
  // not numeric.
  switch (x.Cedente.CaracTitulo) {
    case TFiscCaracTitulo::tcSimples: return bancoEmite ? "1" : "4";
    case TFiscCaracTitulo::tcVinculada: return bancoEmite ? "2" : "5";
    default: return "I";
  }
}
std::string Especie(const C& x) {
  std::string especie = text::Trim(x.T().EspecieDoc);
  // The loop goes on after a match, but a replaced value is a code such as "01", which equals no
  // sigla, so it can't be translated twice.
  for (const auto& e : kEspecies)
    if (especie == e.sigla) especie = e.codigo;
  return especie;
}
std::string Instrucoes(const C& x) {
  const std::string i1 = text::Trim(x.T().Instrucao1), i2 = text::Trim(x.T().Instrucao2);
  // Fills the four columns of the field with two instructions of two characters each; with neither
  // given it writes four zeros.
  return i1.empty() && i2.empty() ? "0000" : regras::Pad2(i1) + regras::Pad2(i2);
}

// Agency, account, account digit and cedente name stand at columns 27, 33, 40 and 47, the same
// places from which LerRetorno400 takes them in a return header. The entries run without gaps from
// 1 to 400.
const Registro kHeaderBanco400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 4, P::Numerico, "Agencia", fonte::Agencia},
    {31, 2, P::Numerico, "00"},
    {33, 7, P::Numerico, "Conta", [](const C& x) { return text::OnlyDigits(x.Cedente.Conta); }},
    {40, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {41, 6, P::TextoLivre, ""},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "004"}, {80, 15, P::TextoLivre, "B. DO NORDESTE"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 294, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
// Start columns are absolute and the widths must join up to column 400, so widening a field means
// moving all that follow. The digit at column 70 is calculated while the record is built, not
// stored on the title, so rendering a line also resets the shared Modulo calculator. The cast
// behind Banco(x) requires the context's layout to be a TFiscBancoNordeste.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 16, P::TextoLivre, ""},
    {18, 4, P::Numerico, "Agencia", [](const C& x) { return regras::SemZerosAEsquerda(x.Cedente.Agencia); }},
    {22, 2, P::Numerico, "00"},
    {24, 7, P::Numerico, "Conta", [](const C& x) { return regras::SemZerosAEsquerda(x.Cedente.Conta); }},
    {31, 1, P::Numerico, "ContaDigito", fonte::ContaDigito},
    {32, 2, P::Numerico, "Multa", Multa},
    {34, 4, P::TextoLivre, ""},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 7, P::Numerico, "NossoNumero", [](const C& x) { return x.T().NossoNumero; }},
    {70, 1, P::Numerico, "Digito", [](const C& x) { return Banco(x).CalcularDigitoVerificador(x.T()); }},
    {71, 16, P::Numerico, "0000000000000000"},
    {87, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {100, 8, P::TextoLivre, ""},
    {108, 1, P::TextoLivre, "TipoCobranca", TipoCobranca},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 7, P::Numerico, "0000000"}, {147, 1, P::TextoLivre, ""},
    {148, 2, P::TextoLivre, "Especie", Especie},
    {150, 1, P::TextoLivre, "Aceite", [](const C& x) { return std::string(x.T().Aceite == TFiscAceiteTitulo::atSim ? "S" : "N"); }},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", Instrucoes},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // Dates before 1 January 2000, an unset zero included, count as no discount date and are
       // written as six zeros.
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto2", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero; }},
    {315, 12, P::TextoLivre, "Complemento", [](const C& x) { return x.S().Complemento; }},
    // The CEP's digits: a hyphen would push its last digit out of the field.
    {327, 8, P::TextoLivre, "CEP", fonte::CEP},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem[0]; }},
    {392, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       // Fewer than one day means no protest term was set, and the field then carries 99 instead
       // of 00.
       return x.T().DiasDeProtesto >= 1 ? Num(x.T().DiasDeProtesto) : std::string("99"); }},
    {394, 1, P::Numerico, "0"},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// ---- return records ---------------------------------------------------------

TFiscBancoNordeste& Banco(Y& x) { return static_cast<TFiscBancoNordeste&>(x.Layout); }
// Depends on the occurrence type already being stored on the title, so it may be used only after
// the field at column 109 has been handled.
bool Liquidado(Y& x) { return x.T().OcorrenciaOriginal.Tipo == T::toRetornoLiquidado; }

// Entries are start column, width and setter, and their order matters, not just their columns. The
// occurrence at 109 must stay above the reason flags and the credit date, as both ask Liquidado
// for the type it sets.
constexpr cnab::TFiscCampoLido kDetalheLido[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view v) {
       // A code that is no number reads as 0, which has no row in the occurrence table.
       x.T().OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    // One flag a reason; a liquidation holds its credit date in 296-301.
    {kPrimeiraColuna, kColunas, [](Y& x, std::string_view v) {
       for (int i = 0; i < kColunas; ++i) {
         const int coluna = kPrimeiraColuna + i;
         // These six columns would be reasons 17 to 22. On a liquidation they hold a date, and its
         // digits would pass for flags: 150124 has a 1 at columns 296 and 299, which would add
         // reasons 17 and 20.
         if (Liquidado(x) && coluna >= 296 && coluna <= 301) continue;
         // The length test comes first, so a field cut short by a short line is not read past its
         // end. Only the character 1 raises a flag; blanks and zeros add nothing.
         if (static_cast<size_t>(i) < v.size() && v[static_cast<size_t>(i)] == '1')
           x.T().DescricaoMotivoRejeicaoComando.push_back(Banco(x).MotivoRejeicaoColuna(coluna));
       } }},
    {111, 6, [](Y& x, std::string_view v) {
       // A day of 00 means no date was sent, and the title's date is left as it was. Data6 gets
       // column 1 because v is already the cut-out field, not the whole line.
       if (v.substr(0, 2) != "00") x.T().DataOcorrencia = cnab::Data6(v, 1); }},
    {147, 6, para::VencimentoSeDia6},
    {153, 13, para::ValorDocumento},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {267, 13, para::MoraJuros},
    {63, 7, para::NossoNumero},
    {108, 1, para::Carteira},
    {296, 6, [](Y& x, std::string_view v) {
       // The counterpart of the skip in the reason loop: for other occurrences these columns are
       // rejection flags and must not be taken for a credit date.
       if (Liquidado(x)) para::DataCreditoSeNaoZero6(x, v); }},
};
// Describes just the detail lines, marked 1; the header is taken apart by LerRetorno400 itself.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido}};

}  // namespace

std::span<const TFiscCampoCNAB> NordesteRegistro400(char registro) {
  // '9': the generic trailer
  return RecordForLetter(registro, {{'0', kHeaderBanco400}, {'1', kDetalhe400}, {'9', kTrailler400}});
}

TFiscBancoNordeste::TFiscBancoNordeste(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 3;
  Nome = "Banco do Nordeste";
  Numero = 4;
  // The barcode's free field counts on seven digits here: 4 + 7 + 1 + 7 + 1 + 2 + 3 = 25.
  TamanhoMaximoNossoNum = 7;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

std::string TFiscBancoNordeste::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  // Set after the standard setup, which it adjusts, and before Calcular, so that the weights stop
  // at 8 for this bank.
  Modulo.SetMultiplicadorFinal(8);
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoNordeste::CarteiraToTipoOperacao(const std::string& carteira) {
  for (const auto& o : kOperacoes)
    if (carteira == o.carteira) return o.operacao;
  // An unlisted carteira passes through unchanged, so an operation type such as 21 may be given
  // directly. MontarCodigoBarras later refuses a result that spoils the free field.
  return carteira;
}

std::string TFiscBancoNordeste::MontarCampoCarteira(const TFiscTitulo& titulo) {
  // The slip shows the operation type, not the carteira set on the title: carteira 01 prints as
  // 21.
  return CarteiraToTipoOperacao(titulo.Carteira);
}

std::string TFiscBancoNordeste::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoNordeste::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + " / " + c.Conta + "-" + c.ContaDigito;
}

std::string TFiscBancoNordeste::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Agency, account and account digit are brought to fixed widths, but NossoNumero goes in as it
  // stands and must already have seven digits. The test below covers the whole field: a six-digit
  // number with a two-digit operation gives 24 characters and throws, just as a one-character
  // carteira missing from the table does.
  const std::string livre = text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') +
                            text::FitLeft(text::OnlyDigits(c.Conta), 7, '0') + text::FitLeft(c.ContaDigito, 1, '0') +
                            titulo.NossoNumero + CalcularDigitoVerificador(titulo) +
                            CarteiraToTipoOperacao(titulo.Carteira) + "000";
  // The operation type must be two digits, or the free field shifts.
  if (livre.size() != 25 || !text::AllDigits(livre))
    throw EFiscBoleto("Banco do Nordeste: Carteira \"" + titulo.Carteira +
                      "\" sem tipo de operação de 2 dígitos para o código de barras");
  // "0049" is bank 004 followed by the currency digit 9.
  return MontarCodigoBarrasDoCampoLivre("0049", titulo, livre);
}

TFiscTipoOcorrencia TFiscBancoNordeste::CodOcorrenciaToTipo(int codigo) {
  return kOcorrencias.Tipo(codigo, TFiscLayoutRemessa::c400);
}
std::string TFiscBancoNordeste::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type without a row gives "02", so callers get a two-digit code in every case and can't tell
  // from it that the type was unknown.
  return cnab::Dois(kOcorrencias.Codigo(tipo, TFiscLayoutRemessa::c400).value_or(2));
}
std::string TFiscBancoNordeste::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // std::stoi can't fail on this value, as TipoOcorrenciaToCod returns digits even for an unlisted
  // type. Such a type is thus described by the text of code 02.
  const char* texto = kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  // The null test is needed because building a std::string from a null pointer is undefined
  // behaviour.
  return texto ? texto : "";
}
TFiscTipoOcorrencia TFiscBancoNordeste::CodOcorrenciaToTipoRemessa(int codigo) {
  // Uses the same set of hsbc codes as GerarRegistroTransacao400 does for writing, so a change
  // there affects both directions for this bank.
  return hsbc::CodOcorrenciaToTipoRemessa(codigo);
}
std::string TFiscBancoNordeste::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  // Looks a reason up by its number. The return files read here flag reasons by column instead,
  // and those go through MotivoRejeicaoColuna.
  return hsbc::MotivoRejeicao(tipo, motivo);
}
std::string TFiscBancoNordeste::MotivoRejeicaoColuna(int coluna) {
  // Column 280 gives index 0, the text of reason 01, and column 356 gives index 76, reason 77.
  // Columns outside that range give an empty string, not an error.
  const int n = coluna - kPrimeiraColuna;
  return n >= 0 && n < kColunas ? kMotivosColuna[n] : std::string();
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoNordeste::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  // The remittance number is ignored, as this header has no field for it. No title is put in the
  // context, so the header table must not use callbacks that need one.
  remessa.push_back(regras::MaiusculasAscii400(kHeaderBanco400.Montar({*this, Boleto(), Boleto().Cedente})));
}

void TFiscBancoNordeste::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente, &t};
  // Set before the record is built, because column 109 is filled from the context and not from the
  // title.
  x.Movimento = hsbc::TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  regras::AcrescentarMaiusculasAscii400(kDetalhe400, x, remessa);
}

void TFiscBancoNordeste::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // Looks for the bank number 4 at column 77 before anything is stored, so the fields below are
  // read from this bank's header.
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string conta = text::Trim(Campo(header, 33, 7));
  const std::string contaDigito(Campo(header, 40, 1));
  // The cedente's document is not taken from the header but from the first line after it. A file
  // with only a header gives an empty line here, and the registration type then reads 0.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const int64_t inscricao = regras::InteiroOu(Campo(primeira, 2, 2), 0);
  // Type 11 takes the 11 digits at columns 7 to 17; any other type takes the full 14 at columns 4
  // to 17. Both end at the same column, so the shorter number sits to the right of the field.
  const std::string doc = std::string(inscricao == 11 ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 109, 5), 0));
  // As with the credit date below, a day of 00 means none was sent, and the boleto keeps the date
  // it had.
  if (Campo(header, 95, 2) != "00") b.DataArquivo = cnab::Data6(header, 95);
  if (Campo(header, 120, 2) != "00") b.DataCreditoLanc = cnab::Data6(header, 120);
  // Must run before the assignments below. They overwrite the boleto's cedente with the file's
  // data, after which a comparison between the two would prove nothing.
  ValidarDadosRetorno(agencia, conta, doc, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  c.SetCNPJCPF(doc);
  c.SetAgencia(agencia);
  // The header carries no agency digit, so a zero replaces whatever was set before.
  c.AgenciaDigito = "0";
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  // Both spellings are accepted: 1 or 11 for a person, 2 or 14 for a company. Any other value
  // leaves the type as it was.
  if (inscricao == 1 || inscricao == 11) c.TipoInscricao = TFiscPessoa::pFisica;
  if (inscricao == 2 || inscricao == 14) c.TipoInscricao = TFiscPessoa::pJuridica;

  // An amount that is no number reads 0.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

}  // namespace quinvo::boleto
