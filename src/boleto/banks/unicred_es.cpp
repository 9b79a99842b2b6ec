// Unicred do Brasil: identity, numbering, code tables, CNAB 400 and 240
// remittances and returns.
#include "boleto/banks/unicred_es.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/notary_reasons.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
constexpr const char* kTraco = " \xE2\x80\x93 ";  // an en dash between blanks

// Return occurrences, read both ways: CodOcorrenciaToTipo goes from the bank's number to the type,
// TipoOcorrenciaToCod from the type back to the number. A new row serves both directions and the
// description too, so keep each number and each type in one row.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasOcorrencias[] = {
    {1, T::toRetornoLiquidadoEmCartorio, "01-Título Protestado Pago em Cartório"},
    {2, T::toRetornoRegistroConfirmado, "02-Instrução Confirmada"},
    {3, T::toRetornoInstrucaoRejeitada, "03-Instrução Rejeitada"},
    {4, T::toRetornoSustadoJudicial, "04-Título protestado sustado judicialmente"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {7, T::toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor,
     "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"},
    {8, T::toRetornoProtestoSustadoDefinitivo, "08-Título Protestado Sustado Judicialmente em Definitivo"},
    {9, T::toRetornoLiquidadoTituloDescontado, "09-Liquidação de Título Descontado"},
    {10, T::toRetornoProtestado, "10-Protesto Solicitado"},
    {11, T::toRetornoProtestadoEmCartorio, "11-Protesto em Cartório"},
    {12, T::toRetornoSustacaoSolicitada, "12-Sustação Solicitada"},
    {13, T::toRetornoTituloDescontado, "13-Título Utilizado Como Garantia em Operação de Desconto"},
    {14, T::toRetornoTituloDescontavel, "14-Título Com Desistência de Garantia em Operação de Desconto"},
};
constexpr cnab::TFiscTabelaOcorrencias kOcorrencias{kLinhasOcorrencias};

// Two command codes per type, one for each layout; Movimento picks between them with
// LayoutRemessa. Several rows differ, such as toRemessaAlterarSeuNumero with 01 and 22, so a code
// says nothing without its layout. An 01 entry is the same code that TipoOcorrenciaToCodRemessa
// passes for types with no row.
constexpr cnab::TFiscMovimentoLayouts kComandos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "25", "01"},
    {T::toRemessaCancelarInstrucaoProtesto, "11", "01"},
    {T::toRemessaAlterarControleParticipante, "22", "01"},
    {T::toRemessaAlterarSeuNumero, "01", "22"},
    {T::toRemessaAlterarDadosPagador, "23", "23"},
    {T::toRemessaSustarProtestoBaixarTitulo, "01", "25"},
    {T::toRemessaSustarProtestoManterCarteira, "01", "11"},
    {T::toRemessaProtestoAutomatico, "01", "26"},
    {T::toRemessaAlterarStatusDesconto, "01", "40"},
};

// Must stay in step with kComandos: TipoOcorrenciaToDescricao turns a type into its command there
// and then looks for the text here. There is no row 1 on purpose of that lookup: types that come
// out as 01 find nothing here and go on to the return occurrences.
constexpr cnab::TFiscOcorrenciaCNAB kLinhasRemessa[] = {
    {2, T::toRemessaBaixar, "02-Pedido de Baixa"},
    {4, T::toRemessaConcederAbatimento, "04-Concessão de Abatimento"},
    {5, T::toRemessaCancelarAbatimento, "05-Cancelamento de Abatimento concedido"},
    {6, T::toRemessaAlterarVencimento, "06-Alteração de vencimento"},
    {9, T::toRemessaProtestar, "09-Pedido de protesto"},
    {11, T::toRemessaSustarProtestoManterCarteira, "11-Sustar protesto e manter em carteira"},
    {22, T::toRemessaAlterarSeuNumero, "22-Alteração do seu número"},
    {23, T::toRemessaAlterarDadosPagador, "23-Alteração de dados do pagador"},
    {25, T::toRemessaSustarProtestoBaixarTitulo, "25-Sustar protesto e baixar título"},
    {26, T::toRemessaProtestoAutomatico, "26-Protesto automático"},
    {40, T::toRemessaAlterarStatusDesconto, "40-Alteração de status desconto"},
};
constexpr cnab::TFiscTabelaOcorrencias kRemessa{kLinhasRemessa};

// Texts behind CodMotivoRejeicaoToDescricao. The numbers have gaps (3, 7 and 12 among them), and a
// number without a row gets the XX text there.
constexpr cnab::TFiscCodigoTexto kInstrucaoOrigem[] = {
    {0, "00 \xE2\x80\x93 Sem Tipo de Instrução Origem a informar"},
    {1, "01 - Remessa"},
    {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"},
    {5, "05 - Cancelamento de Abatimento"},
    {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"},
    {9, "09 \xE2\x80\x93 Protestar"},
    {10, "10 - Baixa por Decurso de Prazo \xE2\x80\x93 Solicitação CIP"},
    {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"},
    {26, "26 \xE2\x80\x93 Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"},
    {40, "40 - Alteração de Carteira"},
};
// Keyed by the three digits at position 108 of segment U, which CodigoLiquidacaoDescricao looks
// up: "333" reads as 333 Pix.
constexpr cnab::TFiscCodigoTexto kCanais[] = {
    {0, "000 Sem informação relevante"}, {161, "161 Internet Banking"}, {162, "162 ATM"},
    {163, "163 Caixa"},                  {164, "164 Retaguarda"},      {165, "165 Monitor de TED"},
    {166, "166 Compe"},                  {167, "167 DDA"},             {168, "168 Banco Correspondente"},
    {190, "190 Lotérica"},               {234, "234 Agendamento"},     {268, "268 Mobile"},
    {308, "308 Cartório"},               {333, "333 Pix"},
};

// Movement complements keyed by number: the bank's wording where it has
// its own; the other FEBRABAN keys read the FEBRABAN text, 101 to 170 the
// notary office's reasons 1 to 70.
constexpr int kComplementosFebraban[] = {1,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 20,
                                         24, 25, 26, 27, 28, 29, 30, 33, 34, 37, 38, 39, 40, 41,
                                         45, 46, 47, 48, 52, 57, 58, 59, 60, 63, 79, 80, 86};
// Searched before the notary and FEBRABAN texts, so a row here wins over both. 37 and 41 also
// stand in kComplementosFebraban, and 169 and 170 fall in the notary range, yet all four read with
// the wording below.
constexpr cnab::TFiscCodigoTexto kComplementosProprios[] = {
    {37, "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {41, "41 - Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto ou Instrução de Protesto não "
         "confirmada pelo cartório"},
    {169, "169 - Código de irregularidade não informado pelo cartório"},
    {170, "170 - Dados do Cedente em branco ou inválido"},
};
// Keys with a text of their own, searched before the bare key list. The CNAB 400 return cuts its
// complements into pairs of characters, so three-character keys such as C10 can come only from the
// eight-character field of segment T.
constexpr cnab::TFiscSiglaTexto kComplementosAlfa[] = {
    {"A5", "A5 - Título Liquidado"},
    {"C0", "C0 \xE2\x80\x93 Sistema Intermitente \xE2\x80\x93 Entre em contato com sua Cooperativa"},
    {"C10", "C10 - Protesto: Título precisa estar em Aberto"},
    {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
};
// The bank's other alphanumeric complement keys; their texts are not at hand,
// so each reads as its key with the generic reason.
constexpr const char* kComplementosAlfaListados[] = {
    "A8", "C1", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "D0", "D1", "D2", "D3", "E0", "E1", "E2", "E3",
    "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "E12", "E13", "E14", "E15", "E16", "E17", "E18",
    "E19", "E20", "E21", "E22", "E23", "E24",
};

// ---- records ----------------------------------------------------------------

TFiscBancoUnicredES& ES(const C& x) { return static_cast<TFiscBancoUnicredES&>(x.Layout); }
// What the CNAB 400 detail is written from besides the title.
struct TFiscRemessaES : C {
  // Both are worked out by GerarRegistroTransacao400 before the record is written, since the
  // fine's amount depends on its code.
  std::string CodigoMulta, Multa;
  bool Protesto = false;
};
// An unchecked downcast: the context must really be a TFiscRemessaES, as GerarRegistroTransacao400
// builds it. Writing kDetalhe400 with a plain C would read past the object.
const TFiscRemessaES& Dados(const C& x) { return static_cast<const TFiscRemessaES&>(x); }
// For one-place numeric fields: an empty digit becomes "0" and a longer one keeps its first
// character, so "12" gives "1".
std::string Digito1(const std::string& s) { return s.empty() ? "0" : s.substr(0, 1); }
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }

// Each row gives the 1-based column, the width, the kind, then a constant or a name with its
// source. The rows run without gaps from 1 to 218, each starting where the one before ends:
// ValorDocumento at 127 with 13 places is followed by 140. Changing a width means moving every
// later row.
const Registro kDetalhe400(400, DetalheUnicred400({
    {1, 1, P::Numerico, "1"},
    {2, 5, P::Numerico, "Agencia", [](const C& x) { return regras::SemZerosAEsquerda(x.Cedente.Agencia); }},
    {7, 1, P::Texto, "AgenciaDigito", fonte::AgenciaDigito},
    {8, 12, P::Numerico, "Conta", [](const C& x) { return text::PadLeft(regras::SemZerosAEsquerda(x.Cedente.Conta), 7, '0'); }},
    {20, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
    {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, "Carteira", [](const C& x) { return regras::SemZerosAEsquerda(x.T().Carteira); }},
    {25, 13, P::Numerico, "0"},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 3, P::Numerico, "136"}, {66, 2, P::Numerico, "00"}, {68, 25, P::Texto, ""}, {93, 1, P::Numerico, "0"},
    {94, 1, P::Numerico, "CodigoMulta", [](const C& x) { return Dados(x).CodigoMulta; }},
    {95, 10, P::Numerico, "Multa", [](const C& x) { return Dados(x).Multa; }},
    {105, 1, P::Numerico, "CodigoMora", [](const C& x) {
       // The amount goes along with the code because a zero amount forces code 5, whatever
       // interest kind the title carries.
       return TFiscBancoUnicredES::CodigoMoraJurosToCod(x.T().CodigoMoraJuros, x.T().ValorMoraJuros); }},
    {106, 1, P::Texto, "N"},
    {107, 1, P::Texto, "Caucionada", [](const C& x) { return ES(x).DefineCaucionada(x.T()); }},
    {108, 1, P::Texto, ""},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "SeuNumero2", fonte::SeuNumero},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "000"}, {143, 5, P::Numerico, "00000"}, {148, 2, P::Numerico, "00"},
    {150, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return TFiscBancoUnicredES::CodigoDescontoToCod(x.T().CodigoDesconto); }},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 1, P::Numerico, "0"},
    {158, 1, P::Numerico, "CodigoProtesto", [](const C& x) {
       // This field and DiasProtesto hang on the same Protesto flag, so without a protest date or
       // days the pair reads 3 and 00. With the flag set, the code comes from the title's
       // CodigoNegativacao.
       return Dados(x).Protesto ? ES(x).DefineCodigoProtesto(x.T()) : std::string("3"); }},
    {159, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).Protesto ? Num(x.T().DiasDeProtesto) : std::string("00"); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // An unset discount date, or one before the year 2000, goes out as six zeros instead of
       // being formatted as a day.
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "DescontoAntDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
    {193, 11, P::Numerico, "NossoNumero", [](const C& x) { return ES(x).NossoNumeroComDigito(x.T()); }},
    {204, 2, P::Numerico, "00"},
    // The rebate goes with its own command only.
    {206, 13, P::Numerico, "ValorAbatimento", [](const C& x) {
       return x.Movimento == "04" ? Centavos(x.T().ValorAbatimento) : std::string("0"); }},
}));
// File header, 240 columns without gaps. The bank number is a literal here, in the batch header
// and in the CNAB 400 detail, apart from the Numero set in the constructor, so the two have to
// agree.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "136"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Documento, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::Texto, ""},
    {53, 5, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::Numerico, "AgenciaDigito", [](const C& x) { return Digito1(x.Cedente.AgenciaDigito); }},
    {59, 14, P::Numerico, "CodigoCedente", [](const C& x) { return text::Trim(x.Cedente.CodigoCedente); }},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "NomeBanco", [](const C& x) { return ES(x).NomeCabecalho(); }},
    {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "Versao", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 5, P::Numerico, "Densidade", [](const C& x) { return x.Layout.DensidadeGravacao; }},
    {172, 3, P::Numerico, "000"}, {175, 17, P::Texto, "REMESSA-PRODUCAO"}, {192, 49, P::Texto, ""},
});
// Batch header. Its document field has 15 places against 14 in the file header, which puts the
// agency at 54 here and at 53 there. Positions can't be copied from one table to the other.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "136"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    // The 944 batch version is written as 044.
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) {
       const int v = x.Layout.LayoutVersaoLote;
       return Num(v == 944 ? 44 : v); }},
    {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Documento, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::Texto, ""},
    {54, 5, P::Numerico, "Agencia", [](const C& x) { return x.Cedente.Agencia; }},
    {59, 1, P::Numerico, "AgenciaDigito", [](const C& x) { return Digito1(x.Cedente.AgenciaDigito); }},
    {60, 13, P::Numerico, "Conta", fonte::Conta},
    {73, 1, P::Numerico, "ContaDigito", [](const C& x) { return Digito1(x.Cedente.ContaDigito); }},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 2, P::Numerico, "00"}, {210, 31, P::Texto, ""},
});

// Tests the six digits as a number before reading them as a date, so "000000" or blanks give 0,
// meaning no date. Detail fields store that 0, while LerRetorno400 keeps the old DataArquivo when
// it gets one.
TFiscData Data6SeHouver(std::string_view v) { return regras::InteiroOu(Campo(v, 1, 6), 0) > 0 ? cnab::Data6(v, 1) : 0; }

// ---- records read -----------------------------------------------------------

constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {280, 26, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    // The origin instruction tells a remittance command echoed back from a
    // return occurrence.
    {327, 2, [](Y& x, std::string_view origem) {
       // Origins 0, 1, 6, 7, 9, 13, 14 and an unreadable one (-1) mean a return occurrence, whose
       // number stands at 109. Any other origin is itself the command: "02" gives toRemessaBaixar
       // without looking at 109. Origin 6 is in the first group, so with 06 at 109 the title reads
       // as toRetornoLiquidado, not as a change of due date.
       const int64_t o = regras::InteiroOu(origem, -1);
       TFiscBancoClass& k = x.Layout;
       if (o < 0 || o == 0 || o == 1 || o == 6 || o == 7 || o == 9 || o == 13 || o == 14)
         x.T().OcorrenciaOriginal.Tipo = k.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(x.Linha, 109, 2), 0)));
       else
         x.T().OcorrenciaOriginal.Tipo = k.CodOcorrenciaToTipoRemessa(static_cast<int>(o)); }},
    {319, 8, [](Y& x, std::string_view) {
       TFiscTitulo& t = x.T();
       // Four pairs, at 319, 321, 323 and 325. Each one adds a code, a blank pair as "00", but
       // only the others add a description. "37" followed by three blank pairs gives four codes
       // and one description, so the two lists can't be matched by index.
       for (size_t p = 319; p <= 325; p += 2) {
         std::string complemento(Campo(x.Linha, p, 2));
         if (text::Trim(complemento).empty()) complemento = "00";
         t.MotivoRejeicaoComando.push_back(complemento);
         if (complemento != "00")
           t.DescricaoMotivoRejeicaoComando.push_back(static_cast<TFiscBancoUnicredES&>(x.Layout).CodComplementoMovimento(complemento));
       } }},
    {111, 6, [](Y& x, std::string_view v) { x.T().DataOcorrencia = Data6SeHouver(v); }},
    {147, 6, [](Y& x, std::string_view v) { x.T().Vencimento = Data6SeHouver(v); }},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {267, 13, para::MoraJuros},
    {306, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {254, 13, para::Valor<&TFiscTitulo::ValorPago>},
    // Sixteen digits, or the seventeen of the field with LerNossoNumeroCompleto.
    {46, 17, [](Y& x, std::string_view v) {
       para::NossoNumero(x, cnab::Primeiros(v, x.Boleto.LerNossoNumeroCompleto ? 17 : 16)); }},
    {182, 7, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {166, 3, [](Y& x, std::string_view v) { x.T().Liquidacao.Banco = static_cast<int>(regras::InteiroOu(v, -1)); }},
    {169, 4, [](Y& x, std::string_view v) {
       x.T().Liquidacao.Agencia = std::string(v);
       x.T().Liquidacao.Origem.clear(); }},
    {176, 6, [](Y& x, std::string_view v) { x.T().DataCredito = Data6SeHouver(v); }},
};
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido400}};

// The 19 places at 39 are read twice: the first two give the Carteira, then the whole field
// becomes the NossoNumero. LerRetorno240 opens the title and sets Linha and NumeroLinha before
// these readers run, and they rely on all three.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {59, 15, [](Y& x, std::string_view v) { x.T().SeuNumero = x.T().NumeroDocumento = std::string(v); }},
    {39, 19, [](Y& x, std::string_view v) {
       cnab::NaLinha(x.NumeroLinha, [&] { x.T().SetCarteira(cnab::Primeiros(v, 2)); }); }},
    // The title's characteristic: 1 to 5; another digit leaves it, anything
    // else is no number.
    {58, 1, [](Y& x, std::string_view v) {
       if (v.size() == 1 && !text::AllDigits(v)) throw EFiscBoleto("'" + std::string(v) + "' não é um valor inteiro válido");
       static constexpr TFiscCaracTitulo kCarac[] = {TFiscCaracTitulo::tcSimples, TFiscCaracTitulo::tcVinculada,
                                                     TFiscCaracTitulo::tcCaucionada, TFiscCaracTitulo::tcDescontada,
                                                     TFiscCaracTitulo::tcVendor};
       // The digit is turned into an index, so "3" takes entry 2, tcCaucionada. The range test has
       // to come first: 0 and 6 to 9 have no entry and leave CaracTitulo as it was.
       if (v >= "1" && v <= "5") x.T().CaracTitulo = kCarac[v[0] - '1']; }},
    {74, 8, [](Y& x, std::string_view v) {
       // Goes through SetVencimento only when a date was read; zeros leave the due date untouched.
       if (const TFiscData d = cnab::Data8(v, 1)) x.T().SetVencimento(d); }},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {39, 19, [](Y& x, std::string_view v) {
       cnab::NaLinha(x.NumeroLinha, [&] { x.T().SetNossoNumero(std::string(v)); }); }},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {16, 2, [](Y& x, std::string_view v) {
       // An unreadable occurrence becomes 0, a number with no row in kOcorrencias.
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {214, 8, [](Y& x, std::string_view v) {
       // Unlike the CNAB 400 return, the eight places hold one complement, trimmed as a whole:
       // "C10" with five blanks reads as C10. Each segment T adds one code and one description, so
       // here the two lists grow together.
       const std::string complemento = text::Trim(v);
       x.T().MotivoRejeicaoComando.push_back(complemento);
       x.T().DescricaoMotivoRejeicaoComando.push_back(
           static_cast<TFiscBancoUnicredES&>(x.Layout).CodComplementoMovimento(complemento)); }},
};
// Stores the date only when one was read, so zeros in segment U don't wipe a date the title
// already has. The member pointer lets the occurrence and credit dates share the rule.
void DataSeHouver(Y& x, std::string_view v, TFiscData TFiscTitulo::*m) {
  if (const TFiscData d = cnab::Data8(v, 1)) x.T().*m = d;
}
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {18, 15, para::MoraJuros},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {138, 8, [](Y& x, std::string_view v) { DataSeHouver(x, v, &TFiscTitulo::DataOcorrencia); }},
    {146, 8, [](Y& x, std::string_view v) { DataSeHouver(x, v, &TFiscTitulo::DataCredito); }},
    {108, 3, [](Y& x, std::string_view v) {
       // The code is kept as text, with its leading zeros, while the lookup takes it as a number:
       // "000" finds row 0. An unreadable code becomes -1, which has no row and so gives an empty
       // description instead of the text for 0.
       TFiscTitulo& t = x.T();
       t.CodigoLiquidacao = std::string(v);
       t.CodigoLiquidacaoDescricao = static_cast<TFiscBancoUnicredES&>(x.Layout).CodigoLiquidacaoDescricao(
           static_cast<int>(regras::InteiroOu(t.CodigoLiquidacao, -1)));
       t.ValorOutrasDespesas = 0; }},
};

}  // namespace

// Only the detail record '1' has a table here; any other letter or digit gives an empty span. The
// span points into a table with static lifetime, so callers may keep it.
std::span<const TFiscCampoCNAB> UnicredESRegistro400(char registro) {
  return registro == '1' ? std::span<const TFiscCampoCNAB>(kDetalhe400) : std::span<const TFiscCampoCNAB>();
}
// Replaces only the two headers, 'A' for the file and 'L' for the batch; the other records are
// those of UnicredRSRegistro240.
std::span<const TFiscCampoCNAB> UnicredESRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    default: return UnicredRSRegistro240(registro);
  }
}

// The base constructor runs first, so these values override what it set. Two of them also steer
// other methods: LayoutVersaoArquivo must be 85 for DefineCaucionada to answer S or N, and setting
// LayoutVersaoLote to 944 shortens the bank name in the headers and is written as 044.
TFiscBancoUnicredES::TFiscBancoUnicredES(TFiscBanco* owner) : TFiscBancoUnicredRS(owner) {
  Digito = 8;
  Nome = "UNICRED DO BRASIL";
  Numero = 136;
  TamanhoMaximoNossoNum = 10;
  TamanhoAgencia = 4;
  TamanhoConta = 10;
  TamanhoCarteira = 2;
  CodParametroMovimento = "000";
  CodigosMoraAceitos = "125";
  ModuloMultiplicadorFinal = 9;
  LayoutVersaoLote = 44;
  LayoutVersaoArquivo = 85;
}

// The number alone, with no agency or Carteira put before it.
std::string TFiscBancoUnicredES::DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) { return titulo.NossoNumero; }
// Joins the number as it stands and its check digit: number 0000000123 with digit 4 gives
// 0000000123-4. There is no padding here, so a short number stays short.
std::string TFiscBancoUnicredES::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

// Codes 1 and 2 ask for protest, 4 and 5 for negativation, each pair in running and then working
// days; 3 and 6 decline them. GerarRegistroTransacao240 compares these same strings to choose
// which day count it demands, so a changed code must be changed there too.
std::string TFiscBancoUnicredES::DefineCodigoProtesto(const TFiscTitulo& titulo) {
  switch (titulo.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: return "1";
    case TFiscCodigoNegativacao::cnProtestarUteis: return "2";
    case TFiscCodigoNegativacao::cnNaoProtestar: return "3";
    case TFiscCodigoNegativacao::cnNegativar: return "4";
    case TFiscCodigoNegativacao::cnNegativarUteis: return "5";
    case TFiscCodigoNegativacao::cnNaoNegativar: return "6";
    default: return "0";
  }
}

// Outside bank 136 or file version 85 the place stays blank. Document kinds 31 and CC are tested
// before the characteristic, so such a title reads N even when it is tcCaucionada. Both the CNAB
// 400 detail and the 240 segments take their value from here.
std::string TFiscBancoUnicredES::DefineCaucionada(const TFiscTitulo& titulo) const {
  if (Numero != 136 || LayoutVersaoArquivo != 85) return " ";
  if (titulo.EspecieDoc == "31" || titulo.EspecieDoc == "CC") return "N";
  return titulo.CaracTitulo == TFiscCaracTitulo::tcCaucionada ? "S" : "N";
}
// Only a fixed amount has a code of its own; every other discount kind goes out as 0.
std::string TFiscBancoUnicredES::CodigoDescontoToCod(TFiscCodigoDesconto codigo) {
  return codigo == TFiscCodigoDesconto::cdValorFixo ? "1" : "0";
}
// The zero test comes before the kind: cjValorDia with an amount of 0 gives 5, not 1. Kinds
// outside the four listed also give 5.
std::string TFiscBancoUnicredES::CodigoMoraJurosToCod(TFiscCodigoJuros codigo, double valor) {
  if (valor == 0) return "5";
  switch (codigo) {
    case TFiscCodigoJuros::cjValorDia: return "1";
    case TFiscCodigoJuros::cjTaxaMensal: return "2";
    case TFiscCodigoJuros::cjValorMensal: return "3";
    case TFiscCodigoJuros::cjTaxaDiaria: return "4";
    default: return "5";
  }
}
// Kinds other than a fixed amount or a percentage read 3, the same code GerarRegistroTransacao400
// uses when there is no fine.
std::string TFiscBancoUnicredES::CodigoMultaToCod(TFiscCodigoMulta codigo) {
  switch (codigo) {
    case TFiscCodigoMulta::cmValorFixo: return "1";
    case TFiscCodigoMulta::cmPercentual: return "2";
    default: return "3";
  }
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoUnicredES::CodOcorrenciaToTipo(int codigo) {
  return kOcorrencias.Tipo(codigo, Boleto().LayoutRemessa);
}
std::string TFiscBancoUnicredES::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  // A type without a row answers "02", so this can't be used to find out whether the bank knows a
  // type.
  return Dois(kOcorrencias.Codigo(tipo, Boleto().LayoutRemessa).value_or(2));
}
// A type with a remittance command of its own reads as that command.
std::string TFiscBancoUnicredES::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // For toRetornoLiquidado the command is 01, which has no row in kRemessa, so the text comes from
  // occurrence 6: "06-Liquidação Normal". A type in neither table ends at occurrence 2 through the
  // fallback of TipoOcorrenciaToCod.
  if (const char* texto = kRemessa.Descricao(std::stoi(TipoOcorrenciaToCodRemessa(tipo)))) return texto;
  const char* texto = kOcorrencias.Descricao(std::stoi(TipoOcorrenciaToCod(tipo)));
  return texto ? texto : "";
}
TFiscTipoOcorrencia TFiscBancoUnicredES::CodOcorrenciaToTipoRemessa(int codigo) {
  // A command number without a row, 1 included, is taken as toRemessaRegistrar.
  return kRemessa.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
std::string TFiscBancoUnicredES::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  return cnab::Movimento(kComandos, tipo, Boleto().LayoutRemessa, "01");
}
// The occurrence type plays no part: the motive alone is looked up, as an origin instruction. A
// number without a row gives a text starting with XX, not an empty one.
std::string TFiscBancoUnicredES::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, int motivo) {
  if (const char* texto = Procurar(kInstrucaoOrigem, motivo)) return texto;
  return std::string("XX") + kTraco + "Evento Não Mapeado";
}

// Numeric codes try the bank's own text, then the notary reasons, then FEBRABAN; the rest go to
// the alphanumeric keys. "37" takes the bank's wording, "103" becomes notary reason 3 with 103 in
// front, and "4" is shown as 04. An unknown code gives an empty string.
std::string TFiscBancoUnicredES::CodComplementoMovimento(const std::string& codigo) const {
  if (codigo == "00") return "00 - Sem Complemento a informar";
  // Nine digits is the most that surely fits an int, so std::stoi can't overflow below. Longer
  // digit strings fall through to the key tables, which hold no purely numeric key.
  if (text::AllDigits(codigo) && codigo.size() <= 9) {
    const int n = std::stoi(codigo);
    if (n < 1) return {};
    if (const char* texto = Procurar(kComplementosProprios, n)) return texto;
    if (n >= 101 && n <= 170)
      if (const char* t = MotivoDevolucaoCartorio(n - 100)) return std::to_string(n) + " - " + t;
    // The list acts as a filter: a number FEBRABAN knows but this bank doesn't list stays without
    // text. A listed number with no FEBRABAN entry gives an empty string as well.
    for (int f : kComplementosFebraban) {
      if (f != n) continue;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(n);
      return it == febraban.end() ? std::string() : Dois(n) + " - " + it->second;
    }
    return {};
  }
  // The order matters only for keys in both tables. A listed key without its own text, such as A8,
  // becomes "A8 - Outros Motivos"; the comparison with the list is exact, so "a8" doesn't match.
  if (const char* texto = Procurar(kComplementosAlfa, codigo)) return texto;
  for (const char* chave : kComplementosAlfaListados)
    if (codigo == chave) return codigo + " - Outros Motivos";
  return {};
}

std::string TFiscBancoUnicredES::CodigoLiquidacaoDescricao(int codigo) const {
  const char* texto = Procurar(kCanais, codigo);
  return texto ? texto : "";
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoUnicredES::NomeCabecalho() const { return LayoutVersaoLote == 944 ? "UNICRED" : Nome; }

// Lets the base class write the header while Nome holds NomeCabecalho, which is "UNICRED" for
// batch version 944 and Nome itself otherwise. It calls TFiscBancoClass directly, passing over
// TFiscBancoUnicredRS.
void TFiscBancoUnicredES::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  const std::string nome = Nome;
  // The destructor puts the name back on every way out, an exception from the base included.
  // Without it the short name would remain in Nome for later calls. It holds a copy taken before
  // the swap, since its reference sees the changed field.
  struct TFiscDevolverNome {
    std::string& campo;
    std::string valor;
    ~TFiscDevolverNome() { campo = valor; }
  } devolver{Nome, nome};
  Nome = NomeCabecalho();
  TFiscBancoClass::GerarRegistroHeader400(numeroRemessa, remessa);
}

void TFiscBancoUnicredES::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  // This changes the caller's title, not a copy, and must come before CodigoMultaToCod reads the
  // kind below.
  if (t.MultaValorFixo) t.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  TFiscRemessaES x{{*this, Boleto(), Boleto().Cedente}};
  x.Banco = Numero;
  x.Titulo = &t;
  // The code and the amount follow the same test, so a title with no fine sends 3 and 0 together.
  // The code has to be set first, because ValorMulta240 takes it to work out the amount.
  x.CodigoMulta = t.PercentualMulta > 0 ? CodigoMultaToCod(t.CodigoMulta) : "3";
  x.Multa = t.PercentualMulta > 0 ? ValorMulta240(t, x.CodigoMulta, true) : "0";
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  // Both a protest date and at least one day are needed; with either missing, the detail writes
  // the no-protest pair 3 and 00.
  x.Protesto = t.DataProtesto > 0 && t.DiasDeProtesto >= 1;
  // Upper-cased in the letters a to z: accents go only with the
  // remittance's own option.
  regras::AcrescentarMaiusculasAscii400(kDetalhe400, x, remessa);
}

// The bank, company code and account are checked before LimparTitulos, so a file with the wrong
// company code leaves the current titles in place. The Cedente's fields, apart from TipoInscricao,
// are overwritten only with LeCedenteRetorno.
void TFiscBancoUnicredES::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  TFiscCedente& c = b.Cedente;
  const std::string codigo = text::Trim(Campo(header, 108, 14));
  // The file's code is compared with ours padded to 14 places: 12345 matches 00000000012345. With
  // LeCedenteRetorno the check is skipped, since the Cedente is then filled from the file.
  if (!b.LeCedenteRetorno && codigo != text::PadLeft(c.CodigoCedente, 14, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  // The first detail counts only when there are more than two lines, that is, something between
  // header and trailer. Otherwise it stays empty, and both the account check and the Cedente
  // update are left out.
  const std::string primeira = retorno.size() > 2 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 18, 4));
  const std::string conta = text::Trim(Campo(primeira, 23, 8));
  // This bank's account comes in the 8 places it has: compared as it reads,
  // leading zeros included (the base's rule, not Unicred RS's 12 places).
  if (!primeira.empty()) TFiscBancoClass::ValidarDadosRetorno(agencia, conta, {}, false);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 101, 7), 0));
  if (const TFiscData d = Data6SeHouver(Campo(header, 95, 6))) b.DataArquivo = d;
  if (!primeira.empty()) {
    const bool fisica = Campo(primeira, 2, 2) == "01";
    c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    if (b.LeCedenteRetorno) {
      c.Nome = text::Trim(Campo(header, 47, 30));
      try {
        // Both numbers end at column 17 of the 14-place field: a CPF takes the last 11 places,
        // from 7, and a CNPJ all 14, from 4.
        c.SetCNPJCPF(std::string(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14)));
      } catch (const quinvo::Exception&) {
        // a number the validator refuses is left out
      }
      c.SetAgencia(agencia);
      c.AgenciaDigito = std::string(Campo(primeira, 22, 1));
      c.SetConta(conta);
      c.ContaDigito = std::string(Campo(primeira, 31, 1));
    }
  }
  b.LimparTitulos();
  // The constructor's limit is 10, but the field at 46 hands over 16 or 17 digits, so the limit is
  // raised to 17 while the details are read.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 17);
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  // The range leaves out the header and the trailer. The empty test is needed because size() is
  // unsigned, and 0 - 1 would wrap to a huge end index.
  cnab::LerDetalhes(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, 1, 1, kRetorno400, x);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoUnicredES::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  TFiscCedente& c = b.Cedente;
  // A two-character account digit carries the agency and account digit in its last place: "12"
  // sets DigitoVerificadorAgenciaConta to "2", while the batch header writes the "1" through
  // Digito1. A digit already given is kept. The Cedente itself is changed, and stays so after the
  // call.
  if (c.ContaDigito.size() > 1 && text::IsBlank(c.DigitoVerificadorAgenciaConta))
    c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
  C x{*this, b, c};
  x.Banco = Numero;
  x.NumeroRemessa = numeroRemessa;
  // Two records in one string, parted by CR LF, with no line end after the second.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

std::string TFiscBancoUnicredES::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string protesto = DefineCodigoProtesto(t);
  std::string dias = "00";
  // Protest codes need DiasDeProtesto and negativation codes DiasDeNegativacao, at least 1, or the
  // call throws before it has changed the title. The codes 0, 3 and 6 need no days and send 00.
  if (protesto == "1" || protesto == "2") {
    if (t.DiasDeProtesto < 1) throw quinvo::Exception("Informar a propriedade DiasDeProtesto !");
    dias = Num(t.DiasDeProtesto);
  } else if (protesto == "4" || protesto == "5") {
    if (t.DiasDeNegativacao < 1) throw quinvo::Exception("Informar a propriedade DiasDeNegativacao !");
    dias = Num(t.DiasDeNegativacao);
  }
  TFiscSegmentosUnicred v;
  // A company in Santa Catarina sends the first ten characters of the
  // document number, right-aligned, and the title takes that number.
  if (c.UF == "SC") t.NumeroDocumento = text::PadLeft(cnab::Primeiros(t.NumeroDocumento, 10), 15, ' ');
  v.Documento = t.NumeroDocumento;
  v.Caucionada = DefineCaucionada(t);
  v.CodigoMora = DefineCodigoMoraJuros(t);
  // An amount goes out only with a code that uses it: code 5 sends 0 even if the title has
  // ValorMoraJuros.
  v.ValorMora = t.ValorMoraJuros > 0 && v.CodigoMora != "5" ? Vezes100(t.ValorMoraJuros) : "0";
  v.CodigoProtesto = protesto;
  v.DiasProtesto = dias;
  // With no percentage, the fine's code and amount keep the defaults of TFiscSegmentosUnicred.
  if (t.PercentualMulta > 0) {
    v.CodigoMulta = DefineCodigoMulta(t);
    v.Multa = ValorMulta240(t, v.CodigoMulta, true);
  }
  return MontarSegmentos240(t, v);
}

void TFiscBancoUnicredES::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 1, Numero, b.NomeArqRetorno, Nome);
  // Set before any title is read, because CodOcorrenciaToTipo hands LayoutRemessa to the
  // occurrence table. It stays at c240 after the call.
  b.LayoutRemessa = TFiscLayoutRemessa::c240;
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  // The field has 14 places from 19 to 32. With inscription type 1 only the last 11, from 22, are
  // the number; the three before them are filling.
  const std::string documento(Campo(header, 18, 1) == "1" ? Campo(header, 22, 11) : Campo(header, 19, 14));
  ValidarDadosRetorno({}, {}, Doc(documento), false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(1, [&] { c.SetCNPJCPF(documento); });
    c.Convenio = text::Trim(Campo(header, 33, 20));
    c.SetAgencia(text::Trim(Campo(header, 53, 5)));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    // The same columns are read in two ways. If the Cedente already has a CodigoCedente, the 14
    // places from 59 replace it; otherwise the first 12 are the account and the next one its
    // digit.
    if (!c.CodigoCedente.empty()) {
      c.CodigoCedente = text::Trim(Campo(header, 59, 14));
    } else {
      c.SetConta(text::Trim(Campo(header, 59, 12)));
      c.ContaDigito = text::Trim(Campo(header, 71, 1));
    }
    c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }
  b.LimparTitulos();
  // Segment T gives the whole 19-place field to SetNossoNumero, well over the usual limit of 10,
  // so the limit is raised while the segments are read.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 19);
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  // A segment T opens a title; any other segment completes it.
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    // Column 8 holds the record type, and only details (3) are read, which drops the batch header
    // and trailer. The loop bounds already leave out the first and last lines, and i + 1 < size()
    // also holds for an empty file without wrapping.
    if (Campo(l, 8, 1) != "3") continue;
    const bool t = Campo(l, 14, 1) == "T";
    if (t)
      x.Titulo = &b.CriarTituloNaLista();
    else if (!x.Titulo)
      continue;
    // Linha and the 1-based NumeroLinha must be set before LerRegistro, as the field readers use
    // them. Titulo is kept from one turn to the next, so a segment U lands on the title that the
    // last T opened.
    x.Linha = l;
    x.NumeroLinha = i + 1;
    cnab::LerRegistro(t ? std::span<const cnab::TFiscCampoLido>(kSegmentoTLido) : std::span<const cnab::TFiscCampoLido>(kSegmentoULido), x);
  }
}

}  // namespace quinvo::boleto
