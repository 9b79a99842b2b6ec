// Caixa SICOB: numbering, barcode, code tables, CNAB 400 and CNAB 240.
#include "boleto/banks/caixa_sicob.h"

#include <cmath>

#include "boleto/banks/cnab_sicob400.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "boleto/core/title_place.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using Campos = std::vector<TFiscCampoCNAB>;

// Produces and parses bank-slip files for bank 104, and derives the numbers printed on the slip
// and carried in its barcode. Writing starts from the record tables: a Gerar method builds a
// context through Contexto, computes the values that are costly or shared between fields, and lets
// the table's callbacks pick them up. Reading goes the other way, with field lists filling the
// current title and handlers finishing what depends on earlier fields. Two pieces of bank-object
// state are shared: the Modulo calculator, set up anew for the digits computed here, and
// TamanhoMaximoNossoNum, which the return readers change while they run. Remittances are built as
// header, titles, trailer, because sequence numbers and totals come from what has already been
// appended.
constexpr const char* kEnderecoWebPadrao = "www.caixa.gov.br";

using regras::ADireita;
// Compares the first three characters as a number, so "870123" matches. An empty or non-numeric
// convenio falls back to 0 and does not match.
bool Convenio870(const std::string& convenio) { return regras::InteiroOu(convenio.substr(0, 3), 0) == 870; }

// Return occurrences of the 240 layout. The numbers are not interchangeable with the 400 table: 2
// is a confirmed entry here and a write-off there, and 6 is a payment here but a change of company
// data there. A row belongs in the table of its own layout.
constexpr cnab::TFiscOcorrenciaCNAB kLinhas240[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {6, T::toRetornoLiquidado, "06-Liquidação"},
    {9, T::toRetornoBaixado, "09-Baixa"},
    {12, T::toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, T::toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento,
     "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, T::toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, T::toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, T::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {36, T::toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail/SMS"},
    {37, T::toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"},
    {43, T::toRetornoEstornoProtesto, "43-Estorno de Protesto/Sustação"},
    {44, T::toRetornoEstornoBaixaLiquidacao, "44-Estorno de Baixa/Liquidação"},
    {45, T::toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
};
// Return occurrences of the 400 layout. Refusal of a title is 99 here, while the 240 table uses 3
// for it.
constexpr cnab::TFiscOcorrenciaCNAB kLinhas400[] = {
    {1, T::toRetornoRegistroConfirmado, "01-Entrada Confirmada"},
    {2, T::toRetornoBaixado, "02-Baixa Confirmada"},
    {3, T::toRetornoAbatimentoConcedido, "03-Abatimento Concedido"},
    {4, T::toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"},
    {5, T::toRetornoVencimentoAlterado, "05-Vencimento Alterado"},
    {6, T::toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"},
    {7, T::toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"},
    {8, T::toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"},
    {9, T::toRetornoDadosAlterados, "09-Alteração Confirmada"},
    {10, T::toRetornoAlteracaoReemissaoBloquetoConfirmada, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, T::toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11-Alteração da Opção de Protesto para Devolução"},
    {12, T::toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, "12-Alteração da Opção de Devolução para Protesto"},
    {20, T::toRetornoTituloEmSer, "20-Em Ser"},
    {21, T::toRetornoLiquidado, "21-Liquidação"},
    {22, T::toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"},
    {23, T::toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"},
    {24, T::toRetornoBaixadoFrancoPagamento, "24-Baixa por Franco Pagamento"},
    {25, T::toRetornoBaixaPorProtesto, "25-Baixa por Protesto"},
    {26, T::toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"},
    {27, T::toRetornoProtestoSustado, "27-Sustação de Protesto"},
    {28, T::toRetornoEstornoProtesto, "28-Estorno de Protesto"},
    {29, T::toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"},
    {30, T::toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"},
    {31, T::toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"},
    {32, T::toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"},
    {33, T::toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"},
    {34, T::toRetornoTransferenciaCarteiraEntrada, "34-Transferência de Carteira/Entrada"},
    {35, T::toRetornoTransferenciaCarteiraBaixa, "35-Transferência de Carteira/Baixa"},
    {99, T::toRetornoRegistroRecusado, "99-Rejeição do Título"},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias240{kLinhas240};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias400{kLinhas400};
// Selects the table by the remittance layout set on the boleto, also when a return is being
// decoded. A layout other than c240 gets the 400 table, so LayoutRemessa must match the file
// before codes are translated.
const cnab::TFiscTabelaOcorrencias& Ocorrencias(const TFiscBoleto& b) {
  return b.LayoutRemessa == TFiscLayoutRemessa::c240 ? kOcorrencias240 : kOcorrencias400;
}

// Pairs a movement code of the remittance with the occurrence type that asks for it.
struct TFiscCodigoSICOB {
  int codigo;
  T tipo;
};
// Movements of the 240 remittance. Plain registration has no row, because Movimento returns "01"
// for a type it does not find; a new instruction left out of this table would therefore go out as
// a registration.
constexpr TFiscCodigoSICOB kRemessa240[] = {
    {2, T::toRemessaBaixar},           {4, T::toRemessaConcederAbatimento}, {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento}, {7, T::toRemessaConcederDesconto},   {8, T::toRemessaCancelarDesconto},
    {9, T::toRemessaProtestar},        {10, T::toRemessaCancelarInstrucaoProtesto}, {31, T::toRemessaDispensarJuros},
};
// Linear search by type, with the array length deduced so that adding a row needs no other change.
// toRemessaProtestar gives code 9, written in two digits as "09".
template <size_t N>
std::string Movimento(const TFiscCodigoSICOB (&tabela)[N], T tipo) {
  // The first row with the type wins, so a type should appear once per table.
  for (const auto& c : tabela)
    if (c.tipo == tipo) return Dois(c.codigo);
  // The fallback covers registration and also types that have no row.
  return "01";
}

using TFiscMotivoSICOB = cnab::TFiscCodigoTexto;
// Group one (entries, instructions): the codes the bank lists; the bank's
// own wording where it has one, the FEBRABAN reason otherwise.
constexpr int kCodigosRejeicao[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 20, 21, 23, 24,
                                    26, 27, 28, 29, 30, 32, 33, 37, 38, 40, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53,
                                    57, 58, 59, 60, 61, 62, 63, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                                    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};
// Wordings that take precedence over the FEBRABAN table. A code here has an effect only if it is
// also in kCodigosRejeicao, since CodMotivoRejeicaoToDescricao checks that list first.
constexpr TFiscMotivoSICOB kRejeicaoPropria[] = {
    {1, "01-Código do banco inválido"},
    {4, "04-Transferência de Carteira/Entrada."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso número duplicado."},
    {60, "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
         "\xE2\x80\x9C" "Cedente não cadastrado\xE2\x80\x9D ou\r\n"
         "\xE2\x80\x9C" "Agência Cedente não cadastrada ou desativada\xE2\x80\x9D."},
    {77, "77-Código da remessa inválido"},
    {81, "81-Literal \xE2\x80\x98REMESSA-TESTE\xE2\x80\x99 válida somente para fase de testes."},
    {82, "82-Literal \xE2\x80\x98REMESSA-TESTE\xE2\x80\x99 obrigatório para fase de testes."},
    // The shared table words 90 inside 89: both are the bank's own here.
    {89, "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto."},
    {90, "90-e-mail devolvido - caixa postal cheia."},
    {98, "98-Quantidade de registros no arquivo divergente."},
};
// Reasons that go with payments and write-offs. The numbers overlap the rejection codes, so the
// occurrence type decides which table is read: 8 is "Em Cartório" here and an invalid nosso número
// among the rejections.
constexpr TFiscMotivoSICOB kCanais[] = {
    {2, "02-Casas Lotéricas."},         {3, "03-Liquidação no próprio Banco."}, {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."}, {6, "06-Outros Canais."},              {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."},             {9, "09-Comandada Banco."},            {10, "10-Comandada Cliente Arquivo."},
};
// The bank words the first eleven fee reasons.
constexpr std::span<const TFiscMotivoSICOB> kTarifas = std::span(cnab::kTarifasFebraban).first(11);

// The position is the code: Especie240 writes index + 1, so "CH" is 01, "DM" is 02 and "PC", the
// last of the 22, is 22. Inserting or reordering an entry would renumber those after it.
constexpr const char* kEspecies240[] = {"CH",  "DM",  "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                        "NP",  "NPR", "TM",  "TS", "NS",  "RC", "FAT", "ND", "AP",  "ME",  "PC"};

// ---- records ----------------------------------------------------------------

// What the SICOB records are written from.
struct TFiscRemessaSICOB : cnab::TFiscContextoRemessa {
  // The cast is unchecked. It holds because Contexto takes a TFiscCaixaEconomicaSICOB and stores
  // that same object as the layout.
  TFiscCaixaEconomicaSICOB& Caixa() const { return static_cast<TFiscCaixaEconomicaSICOB&>(Layout); }
  std::string CodigoCedente;  // CNAB 400: the digits of the printed company code
  std::string NossoComDigito; // CNAB 240: the composed nosso número and its digit
  std::string Nosso, Digito;  // CNAB 400: the nosso número (blank-filled 10) and its digit
  int Carteira = 0;           // CNAB 400: the carteira's code
  // CNAB 400 values already turned into text by GerarRegistroTransacao400, with their "00",
  // "000000" or "777777" defaults in place.
  std::string Especie, DiasProtesto, DataDesconto;
  int64_t Multa = 0;          // CNAB 400: the fine in reais
  // The three digits differ by what goes into them: agency plus company code, company code alone,
  // and agency plus account. The last one also depends on the record being written, as
  // CalcularDVAgenciaConta explains.
  std::string DVCedente, DVCodigo, DVAgenciaConta;  // CNAB 240
  std::string Inicio;         // CNAB 240: the first day of interest and fine
  std::string Pessoa;         // CNAB 240: the payer's kind
  // Holds the batch total first and the file total afterwards; GerarRegistroTrailler240 changes it
  // between the two records.
  int64_t Registros = 0;      // CNAB 240 trailers
};
using X = TFiscRemessaSICOB;
// Gives the record callbacks access to the fields added above. The downcast is unchecked, so the
// tables in this section must be written with a context made by Contexto and not with a plain base
// context.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Everything other than an individual is declared as "2", including a company whose kind was not
// set.
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
// The cut to four characters comes before the digit filter, so a separator inside those four costs
// a digit: "01234" gives "1234", but "12-3" gives "123" and is filled up to "0123".
std::string Agencia4(const C& x) { return text::PadLeft(text::OnlyDigits(Ultimos(x.Cedente.Agencia, 4)), 4, '0'); }
// Fills on the right and keeps the first eleven characters: "123" becomes "12300000000". This
// differs from the digit and barcode calculations, which take the last eleven.
std::string Codigo11(const C& x) { return text::PadRight(x.Cedente.CodigoCedente, 11, '0').substr(0, 11); }
std::string Codigo8(const C& x) { return Ultimos(x.Cedente.CodigoCedente, 8); }
std::string DVCedente(const C& x) { return Dados(x).DVCedente; }
std::string DVCodigo(const C& x) { return Dados(x).DVCodigo; }
std::string DVAgenciaConta(const C& x) { return Dados(x).DVAgenciaConta; }
// The same callback serves both trailers and writes whichever total the context holds at that
// moment.
std::string Registros(const C& x) { return Num(Dados(x).Registros); }

// Entries give the starting column, counted from 1, the width, the kind and then a constant or a
// callback. Each field starts where the one before ends, for instance 27 + 16 = 43, and the last
// closes at 395 + 6 - 1 = 400. A change of width must be balanced in the neighbouring entries.
const Registro kHeader400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 16, P::Numerico, "CodigoCedente", [](const C& x) { return Dados(x).CodigoCedente; }},
    {43, 4, P::TextoLivre, ""},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "104"}, {80, 15, P::TextoLivre, "C ECON FEDERAL"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 289, P::TextoLivre, ""},
    {390, 5, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {395, 6, P::Numerico, "000001"},
});
// One layout serves two record types: a convenio longer than six characters after trimming makes
// it type 7, a shorter one type 1. The return table accepts both for the same reason.
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "Registro", [](const C& x) { return std::string(text::Trim(x.Cedente.Convenio).size() > 6 ? "7" : "1"); }},
    {2, 2, P::Numerico, "TipoInscricao", [](const C& x) {
       return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"); }},
    {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 16, P::Numerico, "CodigoCedente", [](const C& x) { return Dados(x).CodigoCedente; }},
    {34, 2, P::TextoLivre, ""}, {36, 2, P::Numerico, "00"},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 10, P::TextoLivre, "NossoNumero", [](const C& x) { return Dados(x).Nosso; }},
    {73, 1, P::TextoLivre, "Digito", [](const C& x) { return Dados(x).Digito; }},
    {74, 3, P::TextoLivre, ""},
    {77, 30, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem[0]; }},
    {107, 2, P::Numerico, "Carteira", [](const C& x) { return Num(Dados(x).Carteira); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "104"}, {143, 5, P::Numerico, "00000"},
    {148, 2, P::Numerico, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {150, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return x.T().Instrucao1; }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return x.T().Instrucao2; }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) { return Dados(x).DataDesconto; }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pFisica ? "01" : "02"); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
       // The comma and the space are written even when a part is empty. "Rua A", "10" and "Sala 2"
       // give "Rua A, 10 Sala 2"; without number and complement the text ends in the bare
       // separators.
       const TFiscSacado& s = x.S();
       return text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + " " + text::Trim(s.Complemento); }},
    {315, 12, P::TextoLivre, "Bairro", fonte::Bairro},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return ADireita(fonte::CEP(x), 8); }},
    {335, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 6, P::Numerico, "DataMora", [](const C& x) {
       // Needs an amount as well as a date. Unlike the 240 records, no starting date is derived
       // from the due date here: without an explicit one the field is zeros even when interest is
       // charged.
       return x.T().ValorMoraJuros > 0 && x.T().DataMoraJuros > 0 ? D6(x.T().DataMoraJuros) : std::string("000000"); }},
    {358, 10, P::Numerico, "Multa", [](const C& x) { return Num(Dados(x).Multa); }},
    {368, 22, P::TextoLivre, "NomeSacado2", fonte::NomeSacado},
    {390, 2, P::Numerico, "00"},
    {392, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {394, 1, P::Numerico, "1"},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// First line of the 240 file. LerRetorno240 relies on the same columns for the company: the agency
// at 53, the last eight digits of the code at 63 (the tail of the twelve columns starting at 59)
// and the agency/account digit at 72.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", [](const C& x) { return text::PadRight(fonte::CNPJCPFCedente(x), 14, '0').substr(0, 14); }},
    {33, 4, P::Numerico, "Agencia", Agencia4},
    {37, 11, P::Numerico, "CodigoCedente", Codigo11},
    {48, 1, P::Numerico, "DVCedente", DVCedente},
    {49, 4, P::TextoLivre, ""},
    {53, 5, P::Numerico, "Agencia5", fonte::Agencia},
    {58, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {59, 12, P::Numerico, "Codigo", Codigo8},
    {71, 1, P::Numerico, "DVCodigo", DVCodigo},
    {72, 1, P::Numerico, "DVAgenciaConta", DVAgenciaConta},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 40, P::TextoLivre, "CAIXA ECONOMICA FEDERAL"}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "030"}, {167, 5, P::Numerico, "00000"}, {172, 20, P::TextoLivre, ""},
    {192, 20, P::TextoLivre, "Ambiente", [](const C& x) {
       // The literal has to agree with the phase the company is in at the bank: reasons 81 and 82
       // in kRejeicaoPropria are the refusals for a test literal sent outside the test phase, or
       // missing during it.
       return std::string(x.Boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"); }},
    {212, 29, P::TextoLivre, ""},
});
// Repeats the company block of the file header one column further on, because the CNPJ/CPF takes
// 15 columns here and 14 there: the agency sits at 34 instead of 33, the code at 38 instead of 37.
// Columns are not to be copied between the two tables unadjusted.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::TextoLivre, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Numerico, "00"}, {14, 3, P::Numerico, "020"}, {17, 1, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 4, P::Numerico, "Agencia", Agencia4},
    {38, 11, P::Numerico, "CodigoCedente", Codigo11},
    {49, 1, P::Numerico, "DVCedente", DVCedente},
    {50, 4, P::TextoLivre, ""},
    {54, 5, P::Numerico, "Agencia5", fonte::Agencia},
    {59, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {60, 12, P::Numerico, "Codigo", Codigo8},
    {72, 1, P::Numerico, "DVCodigo", DVCodigo},
    {73, 1, P::Numerico, "DVAgenciaConta", DVAgenciaConta},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::TextoLivre, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::TextoLivre, ""},
});
// A protest counts only when its date falls strictly after the due date. A date equal to the due
// date, or none, means no protest, so the day count written beside it is never zero or negative
// through this path.
bool Protesto(const TFiscTitulo& t) { return t.DataProtesto > 0 && t.DataProtesto > t.Vencimento; }
// The same strict comparison as for protest, applied to the date of write-off.
bool Baixa(const TFiscTitulo& t) { return t.DataBaixa > 0 && t.DataBaixa > t.Vencimento; }
// Exact, case-sensitive match against the kind of document: "DS" is the fourth entry and gives
// "04".
std::string Especie240(const C& x) {
  for (size_t i = 0; i < std::size(kEspecies240); ++i)
    if (x.T().EspecieDoc == kEspecies240[i]) return Dois(static_cast<int>(i) + 1);
  // A kind that is not in the list is sent as 99, so the title still goes out.
  return "99";
}
// Fills columns 61 and 62 of segment P in one go, as the two characters are chosen together from
// who issues the slip.
std::string Emissao240(const C& x) {
  switch (x.Cedente.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: return "11";
    case TFiscResponEmissao::tbBancoReemite: return "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "52";
    default: return "22";  // the company prints its slips (also pre-printed ones)
  }
}
// The entries begin at column 18; the columns before it, which carry the segment letter, are left
// to Segmento240. The eleven columns at 47 take the ten digits of the nosso número and its check
// digit with no separator.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", fonte::Agencia},
    {23, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {24, 12, P::Numerico, "Codigo", Codigo8},
    {36, 1, P::Numerico, "DVCodigo", DVCodigo},
    {37, 1, P::Numerico, "DVAgenciaConta", DVAgenciaConta},
    {38, 9, P::TextoLivre, ""},
    {47, 11, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).NossoComDigito; }},
    {58, 1, P::Numerico, "1"}, {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, "2"},
    {61, 2, P::Numerico, "Emissao", Emissao240},
    {63, 11, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {74, 4, P::TextoLivre, ""},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
    {107, 2, P::Numerico, "Especie", Especie240},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return std::string(x.T().ValorMoraJuros > 0 ? "1" : "0"); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       // Code, date and amount of interest hang on the same test, so without interest all three go
       // out as zeros and cannot contradict one another.
       return x.T().ValorMoraJuros > 0 ? Dados(x).Inicio : std::string("00000000"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return std::string(x.T().ValorDesconto > 0 ? "1" : "0"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // The code at 142 looks at the amount alone, whereas the date needs both amount and date; a
       // discount without a date goes out with code 1 and a zeroed date.
       return x.T().ValorDesconto > 0 && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", [](const C& x) {
       // A title without its own reference goes out with the document number, so the column is
       // blank only when both are.
       return text::IsBlank(x.T().SeuNumero) ? x.T().NumeroDocumento : x.T().SeuNumero; }},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return std::string(Protesto(x.T()) ? "1" : "3"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       // With a due date on the 10th and protest on the 15th, code 1 and the days between the two
       // dates are written. Otherwise code 3 goes with "00". Both fields use Protesto and so stay
       // in step.
       return Protesto(x.T()) ? Num(regras::Dias(x.T().Vencimento, x.T().DataProtesto)) : std::string("00"); }},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) { return std::string(Baixa(x.T()) ? "1" : "2"); }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       // Works as the protest pair above it, with code 2 and "000" when no write-off is due.
       return Baixa(x.T()) ? Num(regras::Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("000"); }},
    {228, 2, P::Numerico, "09"}, {230, 11, P::TextoLivre, ""},
}));
// Payer and guarantor data. The kind comes ready from the context because two fields of this
// segment use it.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return Dados(x).Pessoa; }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    // The guarantor kind repeats the payer's; a payer of no kind leaves it blank.
    {154, 1, P::TextoLivre, "TipoAvalista", [](const C& x) {
       return x.S().Pessoa == TFiscPessoa::pNenhum ? std::string(" ") : Dados(x).Pessoa; }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 31, P::TextoLivre, ""},
}));
// The fine travels here as a percentage, under code 2, whereas the 400 detail carries an amount in
// whole reais.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 48, P::TextoLivre, ""},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "2" : "0"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       // Uses the same starting day as the interest in segment P, so a date of interest given on
       // the title moves the fine as well.
       return x.T().PercentualMulta > 0 ? Dados(x).Inicio : std::string("00000000"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {90, 151, P::TextoLivre, ""},
}));
// Closes the batch. The totals other than the record count are constant zeros.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "Registros", Registros},
    {24, 6, P::Numerico, "0"}, {30, 17, P::Numerico, "0"},
    {47, 23, P::TextoLivre, ""}, {70, 6, P::Numerico, "0"}, {76, 17, P::Numerico, "0"}, {93, 148, P::TextoLivre, ""},
});
// Closes the file. The batch count is fixed at one, which matches the single batch header,
// numbered 0001, that GerarRegistroHeader240 writes.
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "104"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", Registros},
    {30, 211, P::TextoLivre, ""},
});

// Common start of the writing methods. The context refers to the bank and the boleto it was given,
// so it is used within one call and not kept. The fields declared in TFiscRemessaSICOB start out
// empty or zero; the caller fills those its record reads before calling Montar.
X Contexto(TFiscCaixaEconomicaSICOB& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  return x;
}

// ---- return records --------------------------------------------------------------

TFiscCaixaEconomicaSICOB& Caixa(Y& x) { return static_cast<TFiscCaixaEconomicaSICOB&>(x.Layout); }
// Returns 0 for a field of zeros and also for one that is not a number, without passing it on to
// Data8. Callers use the 0 to keep a date they already have.
TFiscData Data8SeHouver(std::string_view l, size_t inicio) {
  return regras::InteiroOu(Campo(l, inicio, 8), 0) != 0 ? cnab::Data8(l, inicio) : 0;
}

// The carteira first (it sets the nosso número's width), then the numbers
// and the occurrence with its reason, and only then the dates and amounts,
// the nosso número of 63-72 (73 is its digit: read with it, every number
// would pass the 10-digit limit), the carteira again, the expenses and the
// credit date, so a line that fails keeps only what came before the failure.
void Carteira400(Y& x, std::string_view v) {
  TFiscCaixaEconomicaSICOB& b = Caixa(x);
  // Runs inside NaLinha with the line number, so a carteira the setter refuses is tied to the line
  // of the file it came from.
  regras::NaLinha(x.NumeroLinha, [&] { x.T().SetCarteira(std::string(v)); });
  // Reads the carteira back from the title after the setter has run. The width is stored in the
  // bank object, not in the context, and outlives the line; LerRetorno400 puts it back at the end.
  b.TamanhoMaximoNossoNum = b.CalcularTamMaximoNossoNumero(x.T().Carteira, {}, x.Boleto.Cedente.Convenio);
}
// Kept apart from the identification fields so that Detalhe400 can run it after the occurrence and
// its reason have been stored.
constexpr cnab::TFiscCampoLido kDatasValores400[] = {
    {147, 6, para::Vencimento6},
    {153, 13, para::ValorDocumento},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
};
void Detalhe400(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  cnab::LerRegistro(sicob400::DetalheIdentificacao(), x);
  // The reason comes after the identification fields, since its meaning depends on the occurrence
  // read there.
  sicob400::Motivo(x, true);
  cnab::LerRegistro(kDatasValores400, x);
  cnab::LerRegistro(sicob400::DetalheDataOcorrencia(), x);
  cnab::LerRegistro(sicob400::DetalheValores(), x);
  regras::NaLinha(x.NumeroLinha, [&] {
    t.SetNossoNumero(std::string(Campo(l, 63, 10)));
    t.SetCarteira(std::string(Campo(l, 107, 2)));
  });
  cnab::LerRegistro(sicob400::DetalheDespesas(), x);
  if (regras::InteiroOu(Campo(l, 176, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 294);
}
// A list of its own with one entry, so that the carteira is set before the Detalhe400 handler runs
// and the nosso número is accepted at the right width.
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {107, 2, Carteira400},
};
// Types 1 and 7 share the field list and the handler, as both are written from one detail layout.
constexpr cnab::TFiscRegistroLido kRetorno400[] = {
    {"1", true, kDetalheLido400, Detalhe400},
    {"7", true, kDetalheLido400, Detalhe400},
};

// Runs after the field list of segment T, because the description depends on the occurrence type
// that list stores from column 16.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string motivo(Campo(x.Linha, 214, 2));
  // "00" means no reason. The raw code and its description are added together, so the two lists
  // keep the same length and order. A blank code is also recorded and is looked up as 0.
  if (text::Trim(motivo) != "00") {
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(
        Caixa(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
}
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {59, 11, para::Texto<&TFiscTitulo::SeuNumero>},
    {106, 25, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {47, 10, [](Y& x, std::string_view v) {
       // The width is computed first because the next step uses it to decide how many trailing
       // characters of the field to keep.
       TFiscCaixaEconomicaSICOB& b = Caixa(x);
       b.TamanhoMaximoNossoNum = b.CalcularTamMaximoNossoNumero(x.T().Carteira, {}, x.Boleto.Cedente.Convenio);
       para::NossoNumero(x, Ultimos(std::string(v), static_cast<size_t>(b.TamanhoMaximoNossoNum))); }},
    {16, 2, [](Y& x, std::string_view v) {
       // An unreadable code becomes 0, which has no row in either table and so yields
       // toTipoOcorrenciaNenhum. The table consulted depends on LayoutRemessa.
       x.T().OcorrenciaOriginal.Tipo = Caixa(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {74, 8, para::Vencimento8},
    {82, 15, para::ValorDocumento},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// Extends the shared list of received amounts with the two dates. A date field of zeros leaves the
// title's current value untouched instead of clearing it. The callbacks go back to the whole line
// because Data8SeHouver takes a line and a column.
constexpr auto kSegmentoULido = cnab::Concat(para::kValoresSegmentoURecebido, {
    {138, 8, [](Y& x, std::string_view) { if (const TFiscData d = Data8SeHouver(x.Linha, 138)) x.T().DataOcorrencia = d; }},
    {146, 8, [](Y& x, std::string_view) { if (const TFiscData d = Data8SeHouver(x.Linha, 146)) x.T().DataCredito = d; }},
});
// Segment T opens the title and U completes it: the U callbacks write to the current title, so a U
// line must follow its T line.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, SegmentoT},
    {"U", false, kSegmentoULido},
};

}  // namespace

// Letters 1 and 7 lead to the same detail layout, and the trailer is the one shared with the other
// SICOB 400 code.
std::span<const TFiscCampoCNAB> CaixaSICOBRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'7', kDetalhe400},
                                   {'9', sicob400::Trailer()}});
}
// The two headers go by A and L, the segments by their own letters and the trailers by their
// record digits, 5 for the batch and 9 for the file.
std::span<const TFiscCampoCNAB> CaixaSICOBRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'5', kTraillerLote}, {'9', kTraillerArquivo}});
}

// The nosso número has no fixed width for this bank, so its maximum starts at 0; the width depends
// on carteira and convenio and comes from CalcularTamMaximoNossoNumero.
TFiscCaixaEconomicaSICOB::TFiscCaixaEconomicaSICOB(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Caixa Economica Federal";
  Numero = 104;
  Digito = 0;
  TamanhoMaximoNossoNum = 0;
  TamanhoAgencia = 5;
  TamanhoConta = 8;
  DefinirEnderecoWeb(kEnderecoWebPadrao);
}

// Clears the list before adding, so a later call replaces the default address set by the
// constructor instead of adding a second notice.
void TFiscCaixaEconomicaSICOB::DefinirEnderecoWeb(const std::string& endereco) {
  OrientacoesBanco.clear();
  OrientacoesBanco.push_back(
      "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\nPara pessoas com deficiência "
      "auditiva ou de fala: 0800 726 2492 \r\nOuvidoria: 0800 725 7474\r\n     " +
      endereco + "      ");
}

std::string TFiscCaixaEconomicaSICOB::GetLocalPagamento() {
  return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

// Fifteen is the length of the "8" plus 14 digits that FormatarNossoNumero can build for carteira
// SR under convenio 870; the other forms have ten. The nosso número itself plays no part in the
// result.
int TFiscCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                            const std::string& convenio) {
  return Convenio870(convenio) && carteira == "SR" ? 15 : 10;
}

// Non-digits are dropped, then the prefix and length follow from the carteira. For SR, "12345678"
// becomes "8212345678", or "8" and 14 positions when the convenio is 870 and the carteira
// electronic. For CS, "123" becomes "0000000123". Any other carteira gives "9000000123". Digits
// beyond the width are cut from the left. The check digit, the barcode and both remittances start
// from this result.
std::string TFiscCaixaEconomicaSICOB::FormatarNossoNumero(const TFiscTitulo& titulo) const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string n = text::OnlyDigits(titulo.NossoNumero);
  if (titulo.Carteira == "SR") {
    if (Convenio870(c.Convenio) && c.TipoCarteira == TFiscTipoCarteira::tctEletronica) return "8" + ADireita(Ultimos(n, 14), 14);
    return "82" + ADireita(Ultimos(n, 8), 8);
  }
  if (titulo.Carteira == "CS") return text::PadLeft(Ultimos(n, 10), 10, '0');
  return "9" + text::PadLeft(Ultimos(n, 9), 9, '0');
}

// The digit covers the formatted number, prefix included, and not the number stored on the title.
// Changing a prefix therefore changes the digit. Anything that is not a digit is removed before
// the calculation.
std::string TFiscCaixaEconomicaSICOB::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  return regras::DigitoModulo11De9a2(Modulo, text::OnlyDigits(FormatarNossoNumero(titulo)), "0");
}

std::string TFiscCaixaEconomicaSICOB::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return FormatarNossoNumero(titulo) + "-" + CalcularDigitoVerificador(titulo);
}

// The title is ignored, so the digit is the same for all titles of one company.
std::string TFiscCaixaEconomicaSICOB::CalcularDVCedente(const TFiscTitulo&, bool usaAgencia) {
  return DigitoCedente(usaAgencia);
}

// With the agency, the input is its last four characters followed by the last eleven of the
// company code; without it, the last eight of the code. The calculator is shared with the other
// digits, so it is reset first, then given the multipliers 2 to 9 and the document, and
// DigitoFinal is read after Calcular.
std::string TFiscCaixaEconomicaSICOB::DigitoCedente(bool usaAgencia) {
  const TFiscCedente& c = Boleto().Cedente;
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorInicial(2);
  Modulo.SetMultiplicadorFinal(9);
  Modulo.SetDocumento(usaAgencia ? Ultimos(c.Agencia, 4) + Ultimos(c.CodigoCedente, 11) : Ultimos(c.CodigoCedente, 8));
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

// With agency "01234" and code "87000000123", the code is cut to "00000123". The file and batch
// headers use it at eight digits, "0123400000123"; segment P uses twelve, "01234000000000123". The
// four extra zeros shift the weights of the agency digits, so the two results can differ and the
// flag must match the record.
std::string TFiscCaixaEconomicaSICOB::CalcularDVAgenciaConta(bool oito) {
  const TFiscCedente& c = Boleto().Cedente;
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(c.Agencia + text::PadLeft(Ultimos(c.CodigoCedente, 8), oito ? 8 : 12, '0'));
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

// A carteira without a case of its own, CS among them, becomes 11. GerarRegistroTransacao400 sends
// zeros as nosso número for that code.
int TFiscCaixaEconomicaSICOB::CarteiraToCod(const std::string& carteira) {
  if (carteira == "CR") return 12;
  if (carteira == "SR") return 14;
  if (carteira == "DE") return 41;
  return 11;
}

// Agency "1234" and code "87000000123" give "1234.870.00000123-" and the digit. Stripped of
// punctuation that is 4 + 3 + 8 + 1 = 16 digits, exactly the width of the company code field in
// the 400 records.
std::string TFiscCaixaEconomicaSICOB::MontarCampoCodigoCedente(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string& codigo = c.CodigoCedente;
  // The operation is the first three of the last eleven characters, so extra leading characters in
  // a longer code do not shift it. A code shorter than eleven gives its own first three.
  const std::string operacao = codigo.size() >= 11 ? codigo.substr(codigo.size() - 11, 3) : codigo.substr(0, 3);
  return Ultimos(c.Agencia, 4) + "." + operacao + "." + Ultimos(codigo, 8) + "-" + CalcularDVCedente(titulo, true);
}

// Builds the free field of the barcode, which must come to 25 positions in either form, and leaves
// the rest to MontarCodigoBarrasDoCampoLivre.
std::string TFiscCaixaEconomicaSICOB::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string nn = FormatarNossoNumero(titulo);
  const std::string codigo = text::PadLeft(Ultimos(c.CodigoCedente, 11), 11, '0');
  // The agency as stored: one kept as typed (not a number) gives a barcode
  // the check refuses, not one of another agency.
  const std::string agencia = Ultimos(c.Agencia, 4);
  // The long form applies to the 15-position nosso número and drops its leading "8": 5 + 4 + 2 +
  // 14 = 25. The usual form is 10 + 4 + 11 = 25. The company code is padded to eleven beforehand
  // so that a short one does not shorten the field.
  const std::string livre = nn.size() > 11 ? Ultimos(codigo, 5) + agencia + "87" + Ultimos(nn, 14) : nn + agencia + codigo;
  return MontarCodigoBarrasDoCampoLivre("1049", titulo, livre);
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscCaixaEconomicaSICOB::CodOcorrenciaToTipo(int codigo) {
  return Ocorrencias(Boleto()).Tipo(codigo, Boleto().LayoutRemessa, T::toTipoOcorrenciaNenhum);
}
// A type without a row in the current layout's table gives an empty string, not "00".
std::string TFiscCaixaEconomicaSICOB::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  const auto codigo = Ocorrencias(Boleto()).Codigo(tipo, Boleto().LayoutRemessa);
  return codigo ? Dois(*codigo) : std::string();
}
// The lookup yields a null pointer when the type is not in the table, and a string cannot be built
// from null, hence the test.
std::string TFiscCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const char* texto = Ocorrencias(Boleto()).Descricao(tipo, Boleto().LayoutRemessa);
  return texto ? texto : "";
}
// Does not look at the layout: the 400 movement codes are used even when the boleto is set to 240.
TFiscTipoOcorrencia TFiscCaixaEconomicaSICOB::CodOcorrenciaToTipoRemessa(int codigo) {
  return sicob400::TipoRemessa(codigo);
}
// The occurrence type picks the family of reasons before the number is looked up, because the same
// number recurs in several families. Code 8 is "08-Nosso número inválido." for a refused entry and
// "08-Em Cartório." for a payment. Unknown combinations give an empty string.
std::string TFiscCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  auto procurar = [&](std::span<const TFiscMotivoSICOB> tabela) -> std::string {
    const char* texto = cnab::Procurar(tabela, motivo);
    return texto ? texto : "";
  };
  switch (tipo) {
    case T::toRetornoAlteracaoOutrosDadosRejeitada:
    case T::toRetornoInstrucaoRejeitada:
    case T::toRetornoRegistroConfirmado:
    case T::toRetornoRegistroRecusado: {
      // The FEBRABAN table may hold codes this bank does not list. Checking here keeps such a code
      // without a description instead of giving it a meaning the bank does not state.
      if (std::find(std::begin(kCodigosRejeicao), std::end(kCodigosRejeicao), motivo) == std::end(kCodigosRejeicao))
        return {};
      const std::string proprio = procurar(kRejeicaoPropria);
      if (!proprio.empty()) return proprio;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      // Shared texts are brought to the shape of the bank's own ones, with a two-digit code and a
      // hyphen in front and a full stop at the end.
      return it == febraban.end() ? std::string() : Dois(motivo) + "-" + it->second + ".";
    }
    case T::toRetornoBaixado:
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro: return procurar(kCanais);
    case T::toRetornoDebitoTarifas: return procurar(kTarifas);
    default: return {};
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscCaixaEconomicaSICOB::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  const auto& lista = x.Boleto.ListadeBoletos();
  // The company code is composed through a title, so the first of the list is used; with no titles
  // the field is left empty rather than indexing an empty list.
  x.CodigoCedente = lista.empty() ? std::string() : text::OnlyDigits(MontarCampoCodigoCedente(*lista[0]));
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(text::UpperAscii(kHeader400.Montar(x)));
}

// Fills the context for one title and appends its record. The title is not just read: without a
// protest date its first instruction is overwritten.
void TFiscCaixaEconomicaSICOB::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  const TFiscCedente& c = x.Cedente;
  x.Carteira = CarteiraToCod(t.Carteira);
  std::string nosso;
  x.Digito = " ";
  // Zeros and a blank digit go out when the number is not the company's to give: code 11, or code
  // 12 unless the company issues the slip itself. The other cases send the formatted number with
  // its digit.
  if (x.Carteira == 11 || (x.Carteira == 12 && c.ResponEmissao != TFiscResponEmissao::tbCliEmite)) {
    nosso = "0000000000";
  } else {
    nosso = FormatarNossoNumero(t);
    x.Digito = CalcularDigitoVerificador(t);
  }
  x.Nosso = ADireita(nosso, 10);
  x.Especie = sicob400::Especie(t.EspecieDoc, "00");
  x.DiasProtesto = "00";
  // A protest strictly after the due date sets the day count, two digits wide, so 5 days are "05".
  // Otherwise the title's Instrucao1 becomes "07", which has to happen before Montar because the
  // record reads it from the title.
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    x.DiasProtesto = text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0').substr(0, 2);
  else
    t.Instrucao1 = "07";
  // Three cases: no discount gives zeros, a discount with a date later than 1 January 2000 gives
  // that date, and a discount with an earlier or missing date gives "777777".
  x.DataDesconto = t.ValorDesconto == 0                      ? "000000"
                   : t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto)
                                                             : "777777";
  // Converts the stored amount to reais, applies the percentage and rounds to whole reais. A title
  // of 1500.00 at 2 percent gives 30. In the default rounding mode a half goes to the even
  // neighbour, so 625.00 at 2 percent, 12.5, gives 12.
  x.Multa = static_cast<int64_t>(
      std::nearbyint(static_cast<double>(t.ValorDocumento) / kMoedaUnidade * t.PercentualMulta / 100));
  x.CodigoCedente = text::OnlyDigits(MontarCampoCodigoCedente(t));
  x.Movimento = sicob400::Movimento(t.OcorrenciaOriginal.Tipo);
  // The record upper-cased whole (its ASCII letters; accents stay).
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(text::UpperAscii(kDetalhe400.Montar(x)));
}

void TFiscCaixaEconomicaSICOB::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  sicob400::Trailer().Acrescentar(x, remessa);
}

// Reads the header, empties the title list and then goes through the detail lines. An empty return
// is passed on as an empty header line and is not indexed.
void TFiscCaixaEconomicaSICOB::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  sicob400::LerCabecalho(*this, b, retorno.empty() ? std::string_view() : retorno[0], 150, 7, 101, 7, true);
  b.LimparTitulos();
  // Scope guard over the bank's nosso número width. Carteira400 may raise it to 15 for a line, and
  // the destructor sets it back to 10 when the method ends, also when a line throws. The guard
  // needs a name, since an unnamed temporary would be destroyed at once.
  struct TFiscLargura10 {
    int& campo;
    ~TFiscLargura10() { campo = 10; }
  } largura{TamanhoMaximoNossoNum};
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  // Starts at index 1, past the header. The test for an empty list keeps the unsigned size() - 1
  // from wrapping round to a huge number.
  cnab::LerDetalhes(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, 1, 1, kRetorno400, x);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // The digit beside the eleven-digit code includes the agency, and the one beside the eight-digit
  // code does not, so the two assignments cannot be swapped.
  x.DVCedente = DigitoCedente(true);
  x.DVCodigo = DigitoCedente(false);
  x.DVAgenciaConta = CalcularDVAgenciaConta(true);
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Returns the P, Q and R records of one title as a single text, from one context in which just the
// sequence changes between records.
std::string TFiscCaixaEconomicaSICOB::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  // The position in the boleto's list drives the numbering, so the titles have to be written in
  // list order for the sequence to run without gaps.
  const int indice = static_cast<int>(LugarNaLista(x.Boleto.ListadeBoletos(), t, 0));
  x.Movimento = Movimento(kRemessa240, t.OcorrenciaOriginal.Tipo);
  x.DVCodigo = DigitoCedente(false);
  // The twelve-digit form, unlike the headers, because segment P is the record being written here.
  x.DVAgenciaConta = CalcularDVAgenciaConta(false);
  x.NossoComDigito = FormatarNossoNumero(t) + CalcularDigitoVerificador(t);
  // Interest and fine start the day after the due date unless a date is
  // given; without either date nothing is written (not 31/12/1899).
  x.Inicio = t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : t.Vencimento > 0 ? D8(t.Vencimento + 1) : "00000000";
  // A payer that is neither an individual nor a company is sent as "9", and segment Q then leaves
  // the guarantor kind blank.
  x.Pessoa = t.Sacado.Pessoa == TFiscPessoa::pFisica ? "1" : t.Sacado.Pessoa == TFiscPessoa::pJuridica ? "2" : "9";
  std::vector<std::string> registros;
  int numero = 0;
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR}) {
    // Three records per title: the title at index 0 gets 1, 2 and 3, the one at index 2 gets 7, 8
    // and 9.
    x.Sequencia = 3 * indice + ++numero;
    registros.push_back(r->Montar(x));
  }
  return regras::Linhas(registros);
}

// Must run after the header and the titles are in the list and before the trailer is added, since
// both totals come from the list's size. The header text and each title's text count as one entry
// each.
std::string TFiscCaixaEconomicaSICOB::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  const auto entradas = static_cast<int64_t>(remessa.size());
  X x = Contexto(*this, Boleto());
  // Two titles make 3 entries, hence 3 * 3 - 1 = 8: the batch header, six segments and the batch
  // trailer.
  x.Registros = 3 * entradas - 1;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  // The file total adds the file header and the file trailer: 3 * 3 + 1 = 10 in the same example.
  x.Registros = 3 * entradas + 1;
  return texto + kTraillerArquivo.Montar(x);
}

// Takes the company data from the two header lines, checks them and then hands the lines to the
// segment reader.
void TFiscCaixaEconomicaSICOB::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  // Column 143 tells the direction: the remittance written here has "1" there, and a return must
  // have "2". An empty list ends here too, as its header is empty.
  if (Campo(header, 143, 1) != "2") throw quinvo::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  // These are the last eight of the twelve columns the code occupies in the file header, matching
  // what Codigo8 writes.
  const std::string conta = text::Trim(Campo(header, 63, 8));
  const std::string contaDigito(Campo(header, 72, 1));
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  // A missing second line or a zeroed field leaves the credit date as it was.
  if (const TFiscData d = Data8SeHouver(lote, 200)) b.DataCreditoLanc = d;
  TFiscCedente& c = b.Cedente;
  const bool fisica = regras::InteiroOu(Campo(lote, 18, 1), 0) == 1;
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  // The document is right-aligned in columns 19 to 33, so the 11 digits of a CPF start at 23. For
  // a CNPJ the whole field is read and its last 14 characters are kept, which drops the extra
  // leading position.
  const std::string doc = fisica ? Ultimos(text::Trim(Campo(lote, 23, 11)), 11) : Ultimos(text::Trim(Campo(lote, 19, 15)), 14);
  // Comes before the block that copies the file's data to the company, so the check sees the
  // agency and account the company held until then.
  ValidarDadosRetorno(agencia, conta, Doc(doc), false);
  // The company's name, document and account are replaced only on request; otherwise the
  // registered ones stay as they are.
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    c.SetCNPJCPF(doc);
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.AgenciaDigito = "0";
    c.ContaDigito = contaDigito;
  }
  // Hands over the lines with 14 as the column of the segment letter, by which kRetorno240 tells T
  // from U.
  cnab::ReadReturnBody(*this, b, retorno, 14, kRetorno240, true);
}

}  // namespace quinvo::boleto
