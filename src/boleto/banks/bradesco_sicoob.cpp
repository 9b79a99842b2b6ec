// Bradesco layout for Sicoob accounts: numbering, barcode, code tables and
// CNAB 400 (the CNAB 240 records and reader are the generic ones).
#include "boleto/banks/bradesco_sicoob.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// Each row ties a code to a type and a text, and is searched in both directions.
// TipoOcorrenciaToDescricao goes from type to code and then to text, so the two must stay on the
// same row. Code 99 has no row because CodOcorrenciaToTipo answers it beforehand.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação normal"},
    {9, T::toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
    {11, T::toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, T::toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"},
    {18, T::toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, T::toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, T::toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {32, T::toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, T::toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// The remittance instructions, written and read back alike; any other
// command is an entry (01).
constexpr cnab::TFiscOcorrenciaCNAB kLinhasInstrucoes[] = {
    {2, T::toRemessaBaixar},          {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento}, {6, T::toRemessaAlterarVencimento},
    {8, T::toRemessaAlterarNumeroControle}, {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa}, {19, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaOutrasOcorrencias},
};
// Used by GerarRegistroTransacao400 to write the command and by CodOcorrenciaToTipoRemessa to read
// it back, so a row added above changes both at once.
constexpr cnab::TFiscTabelaOcorrencias kInstrucoes{kLinhasInstrucoes};

// Reasons: per type the codes the bank lists, its own wording where given
// (the FEBRABAN reason otherwise) and whether the texts carry the code.
struct TFiscGrupoBS {
  T tipo;
  // Codes answered with the FEBRABAN text. A code listed here and in proprios as well takes its
  // text from proprios, as code 1 does under toRetornoAlteracaoOutrosDadosRejeitada.
  std::vector<int> codigos;
  // Searched first and on its own: a code here does not have to appear in codigos, which is empty
  // for several types.
  std::vector<cnab::TFiscCodigoTexto> proprios;
};
// The list is built once, on the first call, and shared by reference afterwards. Each type may
// have only one group, because the search in CodMotivoRejeicaoToDescricao always returns from the
// first group that matches.
const std::vector<TFiscGrupoBS>& Grupos() {
  static const std::vector<TFiscGrupoBS> kGrupos = {
      {T::toRetornoAlteracaoOutrosDadosRejeitada,
       {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85},
       {{1, "01-Código do Banco inválido"},
        {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
        {85, "85-Título com Pagamento Vinculado."}}},
      {T::toRetornoBaixadoInstAgencia, {}, {{0, "00-Baixa Comandada"}, {14, "14-Titulo protestado"}, {15, "15-Titulo excluido"}}},
      {T::toRetornoBaixadoViaArquivo, {}, {{10, "10=Baixa comandada pelo cliente"}}},
      {T::toRetornoBaixaRejeitada,
       {4, 8, 10, 40, 60, 77, 85},
       {{7, "07-Agencia\\Conta\\Digito invalidos"}, {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
        {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"}}},
      {T::toRetornoComandoRecusado,
       {1, 2, 4, 5, 7, 8, 10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31, 33, 34, 36, 38, 39, 40, 42, 45, 46, 47, 48,
        53, 60, 85, 86},
       {{41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
        {50, "50-CEP referente a um Banco correspondente"}}},
      {T::toRetornoDebitoTarifas, {}, {{3, "03-Tarifa de sustação"}, {4, "04-Tarifa de protesto"}, {8, "08-Custas de protesto"}}},
      {T::toRetornoDesagendamentoDebitoAutomatico,
       {},
       {{81, "81-Tentativas esgotadas, baixado"}, {82, "82-Tentativas esgotadas, pendente"}}},
      {T::toRetornoEntradaRejeitaCEPIrregular, {}, {{48, "48-CEP invalido"}}},
      {T::toRetornoRegistroConfirmado,
       {17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 54, 67, 68, 69, 70, 71, 73, 75, 86},
       {{0, "00-Ocorrencia aceita"},
        {53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
        {72, "72-Débito não agendado - Código de moeda diferente de R$"}}},
      {T::toRetornoRegistroRecusado,
       {2, 3, 4, 5, 7, 8, 10, 16, 18, 20, 21, 22, 24, 38, 44, 50, 68, 69, 70, 71, 72, 73, 74, 75},
       {{2, "02-Codigo do registro detalhe invalido"}, {9, "Nosso numero duplicado"},
        {63, "Entrada para titulo ja cadastrado"}}},
  };
  return kGrupos;
}

// ---- records ----------------------------------------------------------------


std::string AgenciaComDigito(const C& x) { return x.Cedente.Agencia + x.Cedente.AgenciaDigito; }
std::string CodigoCedente(const C& x) { return x.Cedente.CodigoCedente; }
// A kind that is neither pFisica nor pJuridica gives "00", for the payer and the guarantor alike.
std::string Pessoa(TFiscPessoa p) { return p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "00"; }
constexpr std::pair<const char*, const char*> kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"},
                                                             {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
// The abbreviation is compared without its outer blanks, so " DM " gives "01". Text that matches
// no row is returned as the title holds it, which lets a title that already carries a numeric code
// such as "02" pass through.
std::string Especie(const C& x) {
  const std::string especieDoc = text::Trim(x.T().EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especieDoc == sigla) return codigo;
  return x.T().EspecieDoc;
}
// The cases are tried in order. A protest date after the due date wins, even for command 31: due
// on the 1st with protest on the 6th gives "06" and "05", so "0605". Next come the title's two
// instructions, two digits each, and command 31 gives "9999".
std::string Instrucoes(const C& x) {
  const TFiscTitulo& t = x.T();
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    return "06" + text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0').substr(0, 2);
  // Depends on Movimento already being in the record, so the caller has to set the command before
  // it builds the detail.
  if (x.Movimento != "31") return regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  return "9999";
}

// The sequence is fixed at 000001 because this is the first line of the file. The correspondent's
// number goes in column 77, the same place where LerRetorno400 looks for it in the header of a
// return.
const Registro kHeaderBanco400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 13, P::Numerico, "Agencia", AgenciaComDigito},
    {40, 7, P::Numerico, "CodigoCedente", CodigoCedente},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "Correspondente", [](const C& x) { return Num(x.Layout.NumeroCorrespondente); }},
    {80, 15, P::TextoLivre, "BANCOOB"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 8, P::TextoLivre, ""}, {109, 2, P::TextoLivre, "SX"},
    {111, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {118, 277, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
// The entries follow one another without a gap from column 1 to 400, so a change of width moves
// all the starts after it. Most values come straight from the title; Movimento and Sequencia come
// from the context.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 19, P::Numerico, "0"},
    {21, 10, P::Numerico, "Agencia", AgenciaComDigito},
    {31, 7, P::Numerico, "CodigoCedente", CodigoCedente},
    {38, 25, P::TextoLivre, "SeuNumero", [](const C& x) { return x.T().SeuNumero.empty() ? x.T().NumeroDocumento : x.T().SeuNumero; }},
    {63, 8, P::Numerico, "0"},
    {71, 11, P::Numerico, "NossoNumero", [](const C& x) {
       // MontarCampoNossoNumero ends with the check digit, which has its own column at 82. With a
       // six-digit number the text is 2 + 3 + 6 + 1 = 12 characters, and the cut at 11 leaves the
       // digit out. A shorter text is filled with zeros on the right.
       return text::PadRight(x.Layout.MontarCampoNossoNumero(x.T()), 11, '0').substr(0, 11); }},
    {82, 1, P::TextoLivre, "Digito", [](const C& x) { return x.Layout.CalcularDigitoVerificador(x.T()); }},
    {83, 10, P::Numerico, "DescontoAntDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
    {93, 1, P::Numerico, "Emissao", [](const C& x) {
       return std::string(x.Cedente.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1"); }},
    {94, 1, P::TextoLivre, "N"}, {95, 14, P::TextoLivre, ""},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", [](const C& x) {
       // Mirrors the SeuNumero column, which falls back on NumeroDocumento. If a title has only
       // one of the two, both columns carry it.
       return x.T().NumeroDocumento.empty() ? x.T().SeuNumero : x.T().NumeroDocumento; }},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 8, P::Numerico, "0"},
    {148, 2, P::TextoLivre, "Especie", Especie},
    {150, 1, P::TextoLivre, "N"},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", Instrucoes},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "0"},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return Pessoa(x.S().Pessoa); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // City and state are part of this text because the record has no columns of their own for
       // them. The parts are joined with single blanks, so an empty part leaves two blanks in a
       // row, and everything shares 40 columns.
       const TFiscSacado& s = x.S();
       return s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF; }},
    {315, 12, P::TextoLivre, "Mensagem", cnab::fonte::Mensagem<0>},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
    {335, 1, P::TextoLivre, ""},
    {336, 14, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {350, 2, P::Numerico, "TipoAvalista", [](const C& x) { return Pessoa(x.S().SacadoAvalista.Pessoa); }},
    {352, 43, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Only the last columns differ from the shared message record. A carteira that is no number is
// sent as 0 here instead of stopping the remittance.
const Registro kMensagem400(400, cnab::MensagensComoDigitadas400({
    {322, 45, P::TextoLivre, ""},
    {367, 3, P::Numerico, "Carteira", [](const C& x) { return Num(regras::InteiroOu(x.T().Carteira, 0)); }},
    {370, 25, P::Numerico, "0"},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));

// The message record that follows a detail whose title has two message
// lines or more.
std::string MontarRegistroMensagem(const C& x) { return regras::MaiusculasAscii400(kMensagem400.Montar(x)); }

// ---- return records ---------------------------------------------------------

TFiscBancoBradescoSICOOB& Banco(Y& x) { return static_cast<TFiscBancoBradescoSICOOB&>(x.Layout); }
// Blank or non-numeric columns count as occurrence 0, so a damaged code does not stop the reading
// at this point.
int Ocorrencia(const Y& x) { return static_cast<int>(regras::InteiroOu(Campo(x.Linha, 109, 2), 0)); }

// The occurrence type has to be stored before Detalhe runs, since the lambda there looks up each
// reason's text by OcorrenciaOriginal.Tipo.
constexpr cnab::TFiscCampoLido kAbertura[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {109, 2, [](Y& x, std::string_view) { x.T().OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(Ocorrencia(x)); }},
};
constexpr cnab::TFiscCampoLido kDatas[] = {
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {147, 6, para::VencimentoSeDia6},
};
// The number is read from columns 76 to 81, six digits as in TamanhoMaximoNossoNum. In the
// remittance detail the full number starts at 71 with two digits of year and three of agreement,
// so its own six digits sit in these same columns.
constexpr cnab::TFiscCampoLido kNumero[] = {
    {108, 1, para::Carteira},
    {76, 6, para::NossoNumero},
    {296, 6, para::DataCreditoSeNaoZero6},
};
// The reasons (occurrence 19 carries the acceptance instead), the dates,
// the amounts and the number.
void Detalhe(Y& x) {
  TFiscTitulo& t = x.T();
  // Each reason is read with the strict integer conversion: two blanks
  // stop the reading like any other text that is no number.
  regras::MotivosRetorno400(
      t, x.Linha, Ocorrencia(x), x.NumeroLinha,
      [&](int codigo) { return Banco(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo); },
      regras::TFiscLeituraMotivo::Estrito);
  // The reasons above work straight from the line, and these tables then fill the title's fields
  // one after the other. Later entries win if two ever write the same field.
  cnab::LerRegistro(kDatas, x);
  cnab::LerRegistro(para::kValores400, x);
  cnab::LerRegistro(kNumero, x);
}
// Ties the two steps to lines that begin with "1": kAbertura as the opening columns and Detalhe
// for the rest.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kAbertura, Detalhe}};

}  // namespace

std::span<const TFiscCampoCNAB> BradescoSICOOBRegistro400(char registro) {
  // '9': the generic trailer
  return RecordForLetter(registro, {{'0', kHeaderBanco400}, {'1', kDetalhe400}, {'2', kMensagem400},
                                   {'9', kTrailler400}});
}

TFiscBancoBradescoSICOOB::TFiscBancoBradescoSICOOB(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Bradesco";
  Numero = 237;
  // Six digits complete the 11 of the full number, after two for the year and three for the
  // agreement. A change here also has to be made in kNumero, which reads a fixed width of six.
  TamanhoMaximoNossoNum = 6;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
  // Written in the remittance header and required in the return header, while Numero stays 237 for
  // the bank itself.
  NumeroCorrespondente = 756;
}

std::string TFiscBancoBradescoSICOOB::MontarNossoNumeroSemDigito(const TFiscTitulo& titulo) const {
  // The year comes from the document date, so changing DataDocumento on an issued title changes
  // its number and check digit. A title of 2024 with agreement "12" and number "000045" gives "24"
  // + "012" + "000045" = "24012000045". NossoNumero is added as it stands, without padding.
  return FormatarDataBoleto(titulo.DataDocumento, "yy") + text::FitLeft(Boleto().Cedente.Convenio, 3, '0') +
         titulo.NossoNumero;
}

std::string TFiscBancoBradescoSICOOB::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // The leading "9" counts only in the digit calculation; it is not part of the number that
  // MontarCampoNossoNumero returns.
  return cnab::DigitoModulo11P(Modulo, "9" + MontarNossoNumeroSemDigito(titulo));
}

// The three arguments have no influence: the limit is the same for every carteira, number and
// agreement.
int TFiscBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  return TamanhoMaximoNossoNum;
}

std::string TFiscBancoBradescoSICOOB::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return MontarNossoNumeroSemDigito(titulo) + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoBradescoSICOOB::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

// The due-date factor is the base one: it wraps after 9999, so every date
// keeps four digits (2025-02-22 gives 1000).
std::string TFiscBancoBradescoSICOOB::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // The free field must come to 25 digits: agency 4, carteira 2, nosso número 11, account 7 and a
  // closing zero. The cut at 11 drops the check digit of a full-length number, as in the
  // remittance detail.
  const TFiscCedente& c = Boleto().Cedente;
  // An account longer than seven characters keeps its last seven, so "12345678" gives "2345678"; a
  // shorter one is filled with zeros on the left further down.
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  const std::string livre = text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') +
                            text::FitLeft(text::OnlyDigits(titulo.Carteira), 2, '0') +
                            text::PadRight(MontarCampoNossoNumero(titulo), 11, '0').substr(0, 11) +
                            text::FitLeft(conta, 7, '0') + "0";
  return MontarCodigoBarrasDoCampoLivre("2379", titulo, livre);
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoBradescoSICOOB::CodOcorrenciaToTipo(int codigo) {
  // Handled ahead of the table, which has no row for 99; such a return is treated like a rejected
  // entry.
  if (codigo == 99) return T::toRetornoRegistroRecusado;
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}
std::string TFiscBancoBradescoSICOOB::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type without a row falls back on code 2, so TipoOcorrenciaToDescricao, which starts from
  // this code, shows the text of row 02 for it.
  return Dois(kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}
std::string TFiscBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const char* texto = kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  // The search gives a null pointer when no text is found, and a std::string must not be built
  // from null.
  return texto ? texto : "";
}
TFiscTipoOcorrencia TFiscBancoBradescoSICOOB::CodOcorrenciaToTipoRemessa(int codigo) {
  return kInstrucoes.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
// Three sources are tried for the group of the type: its own wording, then the FEBRABAN text if
// the code is listed, then "Outros Motivos". Under toRetornoAlteracaoOutrosDadosRejeitada, reason
// 1 takes the bank's text, 4 the FEBRABAN one, and 2, which is in neither list, gives "02 - Outros
// Motivos". A type without a group gets that last form too.
std::string TFiscBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const std::string outros = Dois(motivo) + " - Outros Motivos";
  for (const TFiscGrupoBS& g : Grupos()) {
    if (g.tipo != tipo) continue;
    if (const char* texto = cnab::Procurar(g.proprios, motivo)) return texto;
    if (std::find(g.codigos.begin(), g.codigos.end(), motivo) == g.codigos.end()) return outros;
    const auto& febraban = MotivosRejeicaoCNAB240();
    const auto it = febraban.find(motivo);
    if (it == febraban.end()) return outros;
    // For rejected entries the listed reasons from 7 up are returned without accents and without
    // the code in front. Below 7 the usual form holds, so reason 3 starts with "03-".
    if (tipo == T::toRetornoRegistroRecusado && motivo >= 7) return dfe::texto::RetirarAcentos(it->second);
    return Dois(motivo) + "-" + it->second;
  }
  return outros;
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoBradescoSICOOB::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // No title is given to this context, so the header table may use only columns that read the
  // beneficiary, the layout or the file.
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(regras::MaiusculasAscii400(kHeaderBanco400.Montar(x)));
}

void TFiscBancoBradescoSICOOB::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente, &t};
  // A type that has no row in the instruction table is sent as "01", an entry. The command must be
  // in place before the detail is built, because both the Movimento and the Instrucoes columns
  // read it.
  x.Movimento = Dois(kInstrucoes.Codigo(t.OcorrenciaOriginal.Tipo, Boleto().LayoutRemessa).value_or(1));
  regras::AcrescentarMaiusculasAscii400(kDetalhe400, x, remessa);
  if (t.Mensagem.size() < 2) return;
  // The detail was numbered when it was added, and the message record takes the next number: after
  // detail 2 comes message 3. It is built from the same context, so it describes the same title.
  ++x.Sequencia;
  remessa.push_back(MontarRegistroMensagem(x));
}

void TFiscBancoBradescoSICOOB::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // Comes first because everything below is read from the header this returns, once the
  // correspondent's number has been looked for at column 77.
  const std::string header = regras::BankHeader(retorno, 77, NumeroCorrespondente, b.NomeArqRetorno, Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 101, 4));
  const std::string agenciaDigito(Campo(header, 105, 1));
  const std::string conta = text::Trim(Campo(header, 106, 7));
  const std::string contaDigito(Campo(header, 113, 1));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 109, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  // The beneficiary's document is taken from the first line after the header. A file with a header
  // alone uses an empty line, so retorno[1] is never read out of range.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string cnpj(Campo(primeira, 4, 14));
  // Called before any field of Cedente is changed, so the check still finds the beneficiary as it
  // was set up and not the values just read from the file.
  ValidarDadosRetorno(agencia, conta, Doc(cnpj), false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  c.SetCNPJCPF(cnpj);
  c.SetAgencia(agencia);
  c.AgenciaDigito = agenciaDigito;
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  // Only the value 1 means a person; 2, blanks and text that is no number all make the beneficiary
  // a company.
  c.TipoInscricao = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  // An amount that is no number reads 0.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

}  // namespace quinvo::boleto
