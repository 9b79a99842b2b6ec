// Bradesco layout for Safra accounts: numbering, barcode, code tables and
// CNAB 400.
#include "boleto/banks/safra_bradesco.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// Read both ways: CodOcorrenciaToTipo goes from code to kind, TipoOcorrenciaToCod from kind to
// code. TipoOcorrenciaToDescricao finds the code first and then the text by that code, so the
// number of a row and the number its text starts with have to stay equal.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidacao Normal"},
    {7, T::toRetornoLiquidadoParcialmente, "07-Liquidacao Parcial"},
    {9, T::toRetornoBaixaAutomatica, "09-Baixado Automaticamente"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instrucoes"},
    {11, T::toRetornoTituloEmSer, "11-Titulos em Ser (Para Arquivo Mensal)"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidacao em Cartorio"},
    {16, T::toRetornoBaixadoFrancoPagamento, "16-Baixado por Entrega Franco de Pagamento"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmacao de Instrucao de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmacao de Instrucao de Sustacao de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Titulo Enviado a Cartorio"},
    {40, T::toRetornoBaixaPorProtesto, "40-Baixa de Titulo Protestado"},
    {41, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-Liquidacao de Titulo Baixado"},
    {42, T::toRetornoRetiradoDeCartorio, "42-Titulo Retirado do Cartorio"},
    {43, T::toRetornoDespesasProtesto, "43-Despesa de Cartorio"},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};
// The remittance instructions; any other command is an entry (01). The
// codes 16 and 31 are written but not read back.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasInstrucoes[] = {
    {2, T::toRemessaBaixar},          {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento}, {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarUsoEmpresa}, {8, T::toRemessaAlterarSeuNumero},
    {9, T::toRemessaProtestar},       {10, T::toRemessaNaoProtestar},
    {11, T::toRemessaDispensarJuros}, {16, T::toRemessaCobrarJurosMora},
    {31, T::toRemessaAlterarValorTitulo},
};
// Serves the writer by kind and CodOcorrenciaToTipoRemessa by code. A row added here is read back
// as well, unless its code is excluded there as 16 and 31 are.
constexpr cnab::TFiscTabelaOcorrencias kInstrucoes{kLinhasInstrucoes};
// The reasons the bank words (keyed by the code alone): Safra's own
// refusal reasons, in this layout's wording.
constexpr cnab::TFiscCodigoTexto kMotivos[] = {
    {1, "001-Moeda Invalida"},
    {2, "002-Moeda Invalida para Carteira"},
    {4, "004-Tipo de IOF. Invalido para Cpbranca de Seguros"},
    {7, "007-CEP Nao Corresponde UF"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {9, "009-Uso Exclusivo Nao Numerico para Cobranca Express"},
    {10, "010-Impossibilidade de Registro => Contate o Seu Gerente"},
    {11, "011-Nosso Numero Fora da Faixa"},
    {12, "012-CEP de Cidade Inexistente"},
    {13, "013-CEP Fora de Faixa da Cidade"},
    {14, "014-UF Invalido para CEP da Cidade"},
    {15, "015-CEP Zerado"},
    {16, "016-CEP Nao Consta na Tabela Safra"},
    {17, "017-CEP Nao Consta Tabela Praca Correspondente"},
    {19, "019-Protesto Impraticavel"},
    {20, "020-Primeira Instrucao de Cobranca Invalida"},
    {21, "021-Segunda Instrucao de Cobranca Invalida"},
    {23, "023-Terceira Instrucao de Cobranca Invalida"},
    {26, "026-Codigo de Operacao/ocorrencia Invalido"},
    {27, "027-Operacao Invalida para o Cliente"},
    {28, "028-Nosso Numero Nao Numerico ou Zerado"},
    {29, "029-Nosso Numero com Digito de Controle Errado"},
    {30, "030-Valor do Abatimento Nao Numerico ou Zerado"},
    {31, "031-Seu Numero em Branco"},
    {32, "032-Codigo da Carteira Invalido"},
    {36, "036-Data de Emissao Invalida"},
    {37, "037-Data de Vencimento Invalida"},
    {38, "038-Depositaria Invalida"},
    {39, "039-Depositaria Invalida para o Cliente"},
    {40, "040-Depositaria Nao Cadastrada no Banco"},
    {41, "041-Codigo de Aceite Invalido"},
    {42, "042-Especie de Titulo Invalido"},
    {43, "043-Instrucao de Cobranca Invalida"},
    {44, "044-Valor do Titulo Nao Numerico ou Zerado"},
    {46, "046-Valor de Juros Nao Numerico ou Zerado"},
    {47, "047-Data Limite para Desconto Invalida"},
    {48, "048-Valor do Desconto Invalido"},
    {49, "049-Valor IOF. Nao Numerico ou Zerado (Seguros)"},
    {51, "051-Codigo de Inscricao do Sacado Invalido"},
    {53, "053-Numero de Inscricao do Sacado Nao Numerico ou Digito Errado"},
    {54, "054-Nome do Sacado em Branco"},
    {55, "055-Endereco do Sacado em Branco"},
    {56, "056-Cliente Nao Recadastrado"},
    {57, "057-Cliente Bloqueado (Quando Operacao de Desconto e Cliente Sem Numero de Bordero Disponivel)"},
    {58, "058-Processo de Cartorio Invalido"},
    {61, "061-Estado do Sacado Invalido"},
    {62, "062-CEP / Endereco Divergem do Correio"},
    {63, "063-Instrucao Agendada para Agencia"},
    {65, "065-Numero de Dias de Protesto Invalido"},
    {74, "074-Titulo Fora de Sequencia"},
    {99, "099-Inclusao de Terceira Moeda Invalida"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};
// Siglas are held in upper case because Especie upper-cases the title's text before comparing; a
// lower-case entry here would never match.
constexpr std::pair<const char*, const char*> kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};

// Titles and total of the file being written, from its header: the state of
// the layout, shared by every slip component that uses it.
TFiscMoeda ValorTotalTitulos = 0;
// The header sets both to zero, each detail adds to them and the trailer prints them. One file
// therefore has to run from header to trailer before another one starts.
int QuantidadeTitulos = 0;

// ---- records ----------------------------------------------------------------

// What the records are written from: the remittance number of the header
// and the trailer's count and total.
struct TFiscRemessaSafraBradesco : cnab::TFiscContextoRemessa {
  // Filled by the trailer alone; in the header and detail contexts both stay zero, so a column of
  // those records cannot use them.
  int64_t Quantidade = 0;
  TFiscMoeda Total = 0;
};
using X = TFiscRemessaSafraBradesco;
// The column functions get the base context, and this cast back is unchecked. It holds because the
// header, detail and trailer writers all build a TFiscRemessaSafraBradesco; a record written from
// a plain context must not use a column that calls it.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Any kind that is neither an individual nor a company gives 03, so the column is never empty.
std::string Pessoa(const C& x) {
  return x.S().Pessoa == TFiscPessoa::pFisica ? "01" : x.S().Pessoa == TFiscPessoa::pJuridica ? "02" : "03";
}
std::string CodigoCedente(const C& x) { return x.Cedente.CodigoCedente; }
// Compares without regard to case: "dm" and "DM" both give 01.
std::string Especie(const C& x) {
  for (const auto& [sigla, codigo] : kEspecies)
    if (text::UpperAscii(x.T().EspecieDoc) == sigla) return codigo;
  // A species outside the table goes out as stored, which lets a title that already carries a code
  // such as "01" keep it.
  return x.T().EspecieDoc;
}
// Three conditions must hold together: the second instruction is 10, a protest date is set, and it
// lies after the due date. A protest date five days after the due date then gives 5. If one
// condition fails the column carries 00, even when a protest date is present.
std::string DiasProtesto(const C& x) {
  const TFiscTitulo& t = x.T();
  const bool protesto = text::UpperAscii(t.Instrucao2) == "10" && t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  return protesto ? Num(regras::Dias(t.Vencimento, t.DataProtesto)) : "00";
}
// A date of zero or less counts as not set. It gives six zeros, the full width of the date
// columns, instead of a formatted day zero.
std::string DataOuZeros(TFiscData d) { return d > 0 ? D6(d) : std::string("000000"); }

// Each row gives start, width and kind, then either a fixed text or a column name with the
// function that supplies it. Starts count from 1 and every row begins where the one before ends:
// 27 plus 14 is 41, and the last, 395 plus 6, ends at 400. A changed width therefore means moving
// all the rows after it.
const Registro kHeader400(400, {
    {1, 19, P::TextoLivre, "01REMESSA01COBRANCA"}, {20, 7, P::TextoLivre, ""},
    {27, 14, P::Numerico, "CodigoCedente", CodigoCedente},
    {41, 6, P::TextoLivre, ""},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "422"}, {80, 11, P::TextoLivre, "BANCO SAFRA"}, {91, 4, P::TextoLivre, ""},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 291, P::TextoLivre, ""},
    {392, 3, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "000001"},
});
// One line per title, with no gaps between the columns up to position 400. Blank and zero columns
// are listed too, since they hold the later ones in place. The number at 63 with width 9 sits
// where kNumeroLido looks for it in the return file.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, "TipoSacado", Pessoa},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 14, P::Numerico, "CodigoCedente", CodigoCedente},
    {32, 31, P::TextoLivre, ""},
    {63, 9, P::Numerico, "NossoNumero", [](const C& x) { return x.T().NossoNumero; }},
    {72, 30, P::TextoLivre, ""}, {102, 1, P::Numerico, "0"}, {103, 2, P::Numerico, "00"}, {105, 1, P::TextoLivre, ""},
    {106, 2, P::Numerico, "DiasProtesto", DiasProtesto},
    {108, 1, P::Numerico, "Caracteristica", [](const C& x) {
       // Only a linked title (tcVinculada) gives 2; every other characteristic is written as 1.
       return std::string(x.T().CaracTitulo == TFiscCaracTitulo::tcVinculada ? "2" : "1"); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "237"},
    {143, 5, P::TextoLivre, "Agencia", [](const C& x) {
       // Agency and digit share five positions. Agency "1234" with digit "5" gives "12345"; with
       // an empty digit the padding on the right gives "12340", so the agency keeps its place. The
       // cut afterwards keeps the first five characters of a longer value.
       return text::PadRight(x.Cedente.Agencia + x.Cedente.AgenciaDigito, 5, '0').substr(0, 5); }},
    {148, 2, P::TextoLivre, "Especie", Especie},
    {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return text::Trim(x.T().Instrucao1); }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return text::Trim(x.T().Instrucao2); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) { return DataOuZeros(x.T().DataDesconto); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "0"},
    {206, 6, P::Numerico, "DataMulta", [](const C& x) { return DataOuZeros(x.T().DataMulta); }},
    {212, 4, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {216, 3, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado2", Pessoa},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero; }},
    {315, 10, P::TextoLivre, "Bairro", fonte::Bairro},
    {325, 2, P::TextoLivre, ""},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return text::PadRight(Doc(x.S().CEP), 8, '0'); }},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 30, P::TextoLivre, "Avalista", fonte::NomeAvalista},
    {382, 7, P::TextoLivre, ""}, {389, 3, P::Numerico, "422"},
    {392, 3, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// The count covers titles, while the sequence covers all lines. With three titles in a list that
// began empty, the count is 3 and the trailer's sequence is 5, because header and trailer are
// numbered too.
const Registro kTrailer400(400, {
    {1, 1, P::Numerico, "9"}, {2, 367, P::TextoLivre, ""},
    {369, 8, P::Numerico, "Quantidade", [](const C& x) { return Num(Dados(x).Quantidade); }},
    {377, 15, P::Numerico, "Valor", [](const C& x) { return Centavos(Dados(x).Total); }},
    {392, 3, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// ---- return records ---------------------------------------------------------

TFiscBancoSafraBradesco& Banco(Y& x) { return static_cast<TFiscBancoSafraBradesco&>(x.Layout); }

// Rows stand in the order they are needed, not by position: the occurrence at 109 comes before the
// reason at 105, because the reason's lookup is handed the kind that the occurrence row has just
// stored.
constexpr cnab::TFiscCampoLido kDetalheLido[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view v) {
       // An unreadable occurrence counts as code 0, which has no row in kOcorrencias.
       x.T().OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {105, 3, [](Y& x, std::string_view v) {
       // Zeros, blanks or text that is no number mean there is no reason, and neither list grows.
       const int64_t motivo = regras::InteiroOu(v, 0);
       if (motivo <= 0) return;
       // The code is kept as it stands in the file and its text goes to the second list in the
       // same step, so equal indexes belong together. "011" stores "011" and "011-Nosso Numero
       // Fora da Faixa".
       x.T().MotivoRejeicaoComando.push_back(std::string(v));
       x.T().DescricaoMotivoRejeicaoComando.push_back(
           Banco(x).CodMotivoRejeicaoToDescricao(x.T().OcorrenciaOriginal.Tipo, static_cast<int>(motivo))); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, para::VencimentoSeDia6},
};
// Kept apart from kDetalheLido so that these fields are read after the values; see the order in
// kRetorno400.
constexpr cnab::TFiscCampoLido kNumeroLido[] = {
    {63, 9, para::NossoNumero},
    {108, 1, para::Carteira},
    {296, 6, para::DataCreditoSeNaoZero6},
};
// Applies to lines that start with 1. The detail fields come first, then the shared value columns,
// then the number, carteira and credit date.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido, [](Y& x) {
                                                       cnab::LerRegistro(para::kValores400, x);
                                                       cnab::LerRegistro(kNumeroLido, x);
                                                     }}};

}  // namespace

// Hands out the same tables the writers use, so a position looked up here is the position written
// to the file.
std::span<const TFiscCampoCNAB> SafraBradescoRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'9', kTrailer400}});
}

// Two bank numbers are at work: 237 is the bank of the layout, and 422 is the one LerRetorno400
// demands in the return header. The number size of 9 is also what the barcode needs, since its
// free field has room for exactly that many digits next to a two-digit carteira.
TFiscBancoSafraBradesco::TFiscBancoSafraBradesco(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Banco Safra";
  Numero = 237;
  TamanhoMaximoNossoNum = 9;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
  NumeroCorrespondente = 422;
}

// The digit covers carteira, two-digit year and number in one string: carteira "09", a document
// date in 2024 and number "123456789" give "0924123456789". Because the year comes from
// DataDocumento, moving that date into another year can change the digit of a title already
// numbered.
std::string TFiscBancoSafraBradesco::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  return cnab::DigitoModulo11P(Modulo, titulo.Carteira + FormatarDataBoleto(titulo.DataDocumento, "yy") + titulo.NossoNumero);
}

// Prints the same three parts the digit covers, for example "09/24 123456789-" followed by the
// digit. The year must come from the same date as in CalcularDigitoVerificador, or the printed
// digit would not match.
std::string TFiscBancoSafraBradesco::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.Carteira + "/" + FormatarDataBoleto(titulo.DataDocumento, "yy") + " " + titulo.NossoNumero + "-" +
         CalcularDigitoVerificador(titulo);
}

// Nothing is padded or trimmed, so an empty digit leaves its hyphen standing, as in
// "1234-/5678-9".
std::string TFiscBancoSafraBradesco::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

// Builds the free field from agency (4), carteira (2), year (2), number (9), account (7) and a
// closing zero, which makes 25 positions. Agency and account are fitted to their widths, whereas
// carteira and number have to arrive complete: an eight-digit number gives 24 and raises the
// error.
std::string TFiscBancoSafraBradesco::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // Keeps the right-hand end of a long account, where the significant digits are: "00012345"
  // becomes "0012345". A shorter account is filled with zeros on the left further down.
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  const std::string livre = text::FitLeft(Doc(c.Agencia), 4, '0') + titulo.Carteira +
                            FormatarDataBoleto(titulo.DataDocumento, "yy") + titulo.NossoNumero +
                            text::FitLeft(conta, 7, '0') + "0";
  // Carteira and number go as stored: any other width would shift the field.
  if (livre.size() != 25)
    throw EFiscBoleto("Banco Safra: Carteira \"" + titulo.Carteira + "\" e Nosso Número \"" + titulo.NossoNumero +
                      "\" não formam o campo livre de 25 posições");
  // The prefix is a literal that begins with the 237 of Numero; changing Numero alone would not
  // change the barcode.
  return MontarCodigoBarrasDoCampoLivre("2379", titulo, livre);
}

TFiscTipoOcorrencia TFiscBancoSafraBradesco::CodOcorrenciaToTipo(int codigo) {
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}
// A kind without a row is reported as 02.
std::string TFiscBancoSafraBradesco::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  return Dois(kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}
// Goes through the code, so it shares that fallback: a kind without a row gets the text
// "02-Entrada Confirmada", not an empty one.
std::string TFiscBancoSafraBradesco::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const char* texto = kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  return texto ? texto : "";
}
// 16 and 31 are caught before the lookup because kInstrucoes lists them for writing and would
// return their own kinds. So 9 gives toRemessaProtestar, while 31, 1 and any unlisted code give
// toRemessaRegistrar.
TFiscTipoOcorrencia TFiscBancoSafraBradesco::CodOcorrenciaToTipoRemessa(int codigo) {
  if (codigo == 16 || codigo == 31) return T::toRemessaRegistrar;
  return kInstrucoes.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
// The kind plays no part; the reason alone picks the text. A reason without a row keeps its
// number: 5 gives "005 - Outros Motivos".
std::string TFiscBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, int motivo) {
  if (const char* texto = cnab::Procurar(kMotivos, motivo)) return texto;
  return text::PadLeft(std::to_string(motivo), 3, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoSafraBradesco::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // Three positions carry the file number: a larger one would be cut to
  // another file's number.
  if (numeroRemessa > 999)
    throw EFiscBoleto("Banco Safra: o número da remessa (" + std::to_string(numeroRemessa) +
                      ") excede as 3 posições do arquivo CNAB 400");
  // Detail and trailer print this number too but do not receive it as a parameter, so the header
  // has to be written first.
  FNumeroRemessa = numeroRemessa;
  // Count and total outlive both the file and the object, so without this reset the trailer would
  // include the titles of the previous file.
  QuantidadeTitulos = 0;
  ValorTotalTitulos = 0;
  // No title is passed here or in the trailer, so the columns of those two records may draw only
  // on the beneficiary and the file data.
  TFiscRemessaSafraBradesco x{{*this, Boleto(), Boleto().Cedente}};
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(regras::MaiusculasAscii400(kHeader400.Montar(x)));
}

void TFiscBancoSafraBradesco::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscRemessaSafraBradesco x{{*this, Boleto(), Boleto().Cedente, &t}};
  x.NumeroRemessa = FNumeroRemessa;
  // The line number comes from the size of the list: with only the header in it, the first title
  // is 2. It stays right as long as each record is one entry and the list starts empty.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // toRemessaProtestar gives 09; a command without a row is written as 01, an entry.
  x.Movimento = Dois(kInstrucoes.Codigo(t.OcorrenciaOriginal.Tipo, Boleto().LayoutRemessa).value_or(1));
  remessa.push_back(regras::MaiusculasAscii400(kDetalhe400.Montar(x)));
  // Added after the record is in the list, so a title whose record raises an error is not counted
  // in the trailer.
  ValorTotalTitulos += t.ValorDocumento;
  ++QuantidadeTitulos;
}

void TFiscBancoSafraBradesco::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  TFiscRemessaSafraBradesco x{{*this, Boleto(), Boleto().Cedente}};
  x.NumeroRemessa = FNumeroRemessa;
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  // Closes the file with what the details gathered since the last header; nothing is reset here,
  // that is left to the next header.
  x.Quantidade = QuantidadeTitulos;
  x.Total = ValorTotalTitulos;
  remessa.push_back(regras::MaiusculasAscii400(kTrailer400.Montar(x)));
}

// Checks that the file is from the bank, reads the header, takes the beneficiary's registration
// from the first detail, and then either compares the beneficiary with the file or fills it from
// the file. The titles are read last, once the file has been accepted.
void TFiscBancoSafraBradesco::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // An empty file goes on as an empty header. With no number at 77 the default of -1 applies,
  // which cannot equal 422, so it is refused with the same message as another bank's file.
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != NumeroCorrespondente)
    throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
  // The company code overlaps the three fields below. With "12340123456789" at position 27, the
  // agency is "1234", the account "1234567" and the account digit "9"; positions 31 and 39 are
  // used only as part of the whole code.
  const std::string codigo = text::Trim(Campo(header, 27, 14));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string conta = text::Trim(Campo(header, 32, 7));
  const std::string contaDigito = text::Trim(Campo(header, 40, 1));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 392, 3), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  // The registration number is taken from the first line after the header. A file with a header
  // alone gives an empty line, which counts as a company.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1;
  // A CPF has 11 digits and stands at the right of the 14-position field, so it begins three
  // places later, at 7 instead of 4.
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  // The stored code is padded to the 14 positions of the file before comparing, so "123" matches
  // "00000000000123". With LeCedenteRetorno on there is nothing to compare, since the file's own
  // data is adopted below.
  if (!b.LeCedenteRetorno && text::FitLeft(c.CodigoCedente, 14, '0') != codigo)
    throw EFiscBoleto("Código da Empresa do arquivo inválido.");
  // Set in both modes, from the first detail line, while the other beneficiary fields change only
  // when LeCedenteRetorno is on.
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    // The document was taken from the second line of the file, hence the 2.
    regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
    c.CodigoCedente = codigo;
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  // The header at index 0 is already dealt with, so the body starts at index 1.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

}  // namespace quinvo::boleto
