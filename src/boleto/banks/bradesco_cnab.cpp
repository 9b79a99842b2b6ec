// Bradesco CNAB 400 details (with the NF-e key, messages and guarantor),
// the return additions, and the CNAB 240 segments P, Q and R.
#include <cmath>

#include "boleto/banks/bradesco.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// What Bradesco's records are written from: the nosso-número pair and the
// command code, worked out once per title.
struct TFiscRemessaBradesco : cnab::TFiscRemessaTituloBradesco {
  // The cast is unchecked: it holds because Contexto accepts only a TFiscBancoBradesco and stores
  // that object as Layout. A record built around another layout class must not call this.
  TFiscBancoBradesco& Bradesco() const { return static_cast<TFiscBancoBradesco&>(Layout); }
};

// Keeps the digits and drops the leading zeros, with "0" standing for a text that has no digit or
// only zeros: "0123-4" gives "1234", and both "" and "000" give "0".
std::string ComoNumero(const std::string& s) {
  const std::string d = text::OnlyDigits(s);
  const std::string t(text::TrimLeftView(d, "0"));
  return t.empty() ? "0" : t;
}
using cnab::Juntar;
// Anything but a pure run of digits counts as 0, so "09" gives 9 and "9A" gives 0. The cut to nine
// characters keeps std::stoll within range, and the test for empty keeps it from throwing on a
// blank carteira.
std::string CarteiraInteira(const C& x) {
  const std::string c = text::Trim(x.T().Carteira);
  return Num(text::AllDigits(c) && !c.empty() ? std::stoll(c.substr(0, 9)) : 0);
}
std::string AgenciaInteira(const C& x) { return ComoNumero(x.Cedente.Agencia); }
std::string ContaInteira(const C& x) { return ComoNumero(x.Cedente.Conta); }
using cnab::fonte::titulo::Digito;
using cnab::fonte::titulo::Nosso;
std::string Endereco(const C& x) {
  const TFiscSacado& s = x.S();
  return Juntar({s.Logradouro, s.Numero, s.Complemento, s.Bairro});
}
// A second or third discount date, zeros when there is none.
std::string DataOuZeros6(TFiscData d) { return d > 0 ? D6(d) : std::string("000000"); }

// Start columns count from 1 and each entry begins where the one before it ends, through column
// 400. A changed width therefore shifts every later start. The NF-e form is the same list plus one
// column at 401, so an edit here reaches both records.
std::vector<cnab::TFiscCampoEscrito> Detalhe(bool nfe) {
  std::vector<cnab::TFiscCampoEscrito> c = {
      {1, 1, P::TextoLivre, "1"}, {2, 19, P::Numerico, "0"}, {21, 1, P::Numerico, "0"},
      {22, 3, P::Numerico, "Carteira", cnab::fonte::titulo::Carteira},
      {25, 5, P::Numerico, "Agencia", cnab::fonte::titulo::Agencia},
      {30, 7, P::Numerico, "Conta", cnab::fonte::titulo::Conta},
      {37, 1, P::TextoLivre, "ContaDigito", [](const C& x) {
         // A blank account digit is sent as "0", and a longer one is cut to its first character,
         // the width of the column.
         const std::string d = text::Trim(x.Cedente.ContaDigito);
         return d.empty() ? std::string("0") : d.substr(0, 1); }},
      {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
      {63, 3, P::Numerico, "000"},
      {66, 1, P::Numerico, "Multa", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "2" : "0"); }},
      {67, 4, P::Numerico, "PercentualMulta", [](const C& x) {
         // The column carries a percentage even when the title states the fine as a fixed amount,
         // so the value goes through CalcularPercentualMulta first. The "2" in the column before
         // it goes by the title's own PercentualMulta being above zero.
         return Vezes100(TFiscBancoBradesco::CalcularPercentualMulta(x.T())); }},
      {71, 11, P::Numerico, "NossoNumero", Nosso},
      {82, 1, P::TextoLivre, "Digito", Digito},
      {83, 10, P::Numerico, "DescontoAntDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
      {93, 1, P::Numerico, "Distribuicao", [](const C& x) { return x.Layout.DefineTipoDistribuicao(x.T()); }},
      {94, 12, P::TextoLivre, ""}, {106, 1, P::Numerico, "2"}, {107, 2, P::TextoLivre, ""},
      {109, 2, P::Numerico, "Comando", fonte::Movimento},
      {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
      {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
      {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
      {140, 8, P::Numerico, "0"},
      {148, 2, P::TextoLivre, "Especie", [](const C& x) { return x.Layout.DefineEspecieDoc(x.T()); }},
      {150, 1, P::TextoLivre, "N"},
      {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
      {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return x.InstrucoesProtestoBaixa(); }},
      {161, 13, P::Numerico, "MoraDia", [](const C& x) { return Vezes100(TFiscBancoBradesco::CalcularValorMoraDia(x.T())); }},
      {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
         // Any date before 1 January 2000, an unset date of 0 included, is sent as six zeros,
         // meaning no discount date.
         return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
      {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
      {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
      {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
      {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
      {221, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
      {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
      {275, 40, P::TextoLivre, "Endereco", Endereco},
      {315, 12, P::TextoLivre, "MensagemSacado", [](const C& x) { return x.S().Mensagem; }},
      {327, 8, P::TextoLivre, "CEP", fonte::CEP},
      {335, 60, P::TextoLivre, "AvalistaOuMensagem", [](const C& x) {
         // One 60-column area serves two purposes. With a guarantor document it holds 15 digits,
         // two blanks and 43 columns of name (15 + 2 + 43 = 60); without one it holds the title's
         // first message. The test looks at the document, while GerarRegistroTransacao400 looks at
         // the name before it writes the '7' record.
         const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
         if (!a.CNPJCPF.empty()) return text::PadLeft(Doc(a.CNPJCPF), 15, '0') + "  " + text::PadRight(a.NomeAvalista, 43);
         return cnab::fonte::Mensagem<0>(x); }},
      {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
  };
  // front() needs a non-empty list. MontarRegistroTransacao400 keeps that rule by choosing this
  // form only when ListaDadosNFe has an entry; just the first key is sent, whatever the length of
  // the list.
  if (nfe)
    c.push_back({401, 44, P::TextoLivre, "ChaveNFe", [](const C& x) { return x.T().ListaDadosNFe.front().ChaveNFe; }});
  return c;
}
const Registro kDetalhe(400, Detalhe(false));
const Registro kDetalheNFe(444, Detalhe(true));
// These columns fill 322 to 366 without a gap. The second and third discounts go by their dates
// and values alone here, whereas segment R also looks at the discount types.
const Registro kMensagens(400, cnab::MensagensComTitulo400({
    {322, 6, P::Numerico, "DataDesconto2", [](const C& x) { return DataOuZeros6(x.T().DataDesconto2); }},
    {328, 13, P::Numerico, "ValorDesconto2", [](const C& x) { return Centavos(x.T().ValorDesconto2); }},
    {341, 6, P::Numerico, "DataDesconto3", [](const C& x) { return DataOuZeros6(x.T().DataDesconto3); }},
    {347, 13, P::Numerico, "ValorDesconto3", [](const C& x) { return Centavos(x.T().ValorDesconto3); }},
    {360, 7, P::Texto, ""},
}));
// Repeats the carteira, account and nosso número of the title so that the guarantor can be tied to
// it. Nosso and Digito come from the record context, so it has to be built with the pair worked
// out, as Contexto does by default.
const Registro kAvalista(400, {
    {1, 1, P::TextoLivre, "7"},
    {2, 45, P::TextoLivre, "Endereco", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       return Juntar({a.Logradouro, a.Numero, a.Bairro}); }},
    {47, 8, P::Numerico, "CEP", [](const C& x) {
       const std::string cep = text::OnlyDigits(x.S().SacadoAvalista.CEP);
       // Missing digits are added on the right, which keeps the leading digits in their places:
       // "01310" becomes "01310000", not "00001310". An empty CEP gives eight zeros and extra
       // digits are cut.
       return cep.size() >= 8 ? cep.substr(0, 8) : cep + std::string(8 - cep.size(), '0'); }},
    {55, 20, P::TextoLivre, "Cidade", [](const C& x) { return x.S().SacadoAvalista.Cidade; }},
    {75, 2, P::TextoLivre, "UF", [](const C& x) { return x.S().SacadoAvalista.UF; }},
    {77, 290, P::TextoLivre, ""},
    {367, 3, P::Numerico, "Carteira", [](const C& x) { return x.T().Carteira; }},
    {370, 5, P::Numerico, "Agencia", fonte::Agencia},
    {375, 7, P::Numerico, "Conta", fonte::Conta},
    {382, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {383, 11, P::Numerico, "NossoNumero", Nosso},
    {394, 1, P::TextoLivre, "Digito", Digito},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// Both the date and a count of at least one day are required. If either is missing, segment P
// sends code "3" with "00" days.
bool Protesto(const TFiscTitulo& t) { return t.DataProtesto > 0 && t.DiasDeProtesto >= 1; }
// The write-off date must fall after the due date; one on the due date itself counts as none. That
// keeps the day count in segment P above zero whenever code "1" is sent.
bool Baixa(const TFiscTitulo& t) { return t.DataBaixa > 0 && t.DataBaixa > t.Vencimento; }
// The type decides, not the amount or the date. The same test chooses whether segment R is written
// and whether its discount columns are filled, so the two cannot disagree.
bool Desconto2(const TFiscTitulo& t) { return t.TipoDesconto2 != TFiscTipoDesconto::tdNaoConcederDesconto; }
bool Desconto3(const TFiscTitulo& t) { return t.TipoDesconto3 != TFiscTipoDesconto::tdNaoConcederDesconto; }
std::string Emissao(const C& x) { return x.Layout.DefineResponEmissao(); }
// The title's own characteristic (it starts as the beneficiary's).
std::string CaracTitulo(const C& x) { return x.Layout.DefineCaracTitulo(x.T()); }

// Contexto is called without the pair for CNAB 240, so x.Nosso and x.Digito are empty here. That
// is why the number is taken from the title and its digit from the layout, instead of the Nosso
// and Digito sources the CNAB 400 tables use.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", fonte::Agencia},
    {23, 1, P::TextoLivre, "AgenciaDigito", [](const C& x) { return x.Layout.DefineDigitoAgencia(); }},
    {24, 12, P::Numerico, "Conta", fonte::Conta},
    {36, 1, P::TextoLivre, "ContaDigito", [](const C& x) { return x.Layout.DefineDigitoConta(); }},
    {37, 1, P::Texto, ""},
    {38, 3, P::Numerico, "Carteira", [](const C& x) { return x.T().Carteira; }},
    {41, 5, P::Numerico, "00000"},
    {46, 11, P::Numerico, "NossoNumero", [](const C& x) { return x.T().NossoNumero; }},
    {57, 1, P::TextoLivre, "Digito", [](const C& x) { return x.Layout.CalcularDigitoVerificador(x.T()); }},
    {58, 1, P::Numerico, "CaracTitulo", CaracTitulo},
    {59, 2, P::Numerico, "11"},
    {61, 1, P::Numerico, "Emissao", Emissao},
    {62, 1, P::Numerico, "Distribuicao", Emissao},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
    {107, 2, P::TextoLivre, "Especie", [](const C& x) { return x.Layout.DefineEspecieDoc(x.T()); }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return x.Layout.DefineCodigoMoraJuros(x.T()); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) { return x.Layout.DefineDataMoraJuros(x.T(), "ddmmyyyy"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) {
       // The title's own figure is sent, with CodigoMora before it telling how to read it. The
       // CNAB 400 detail has no such code column and converts to an amount per day first.
       return x.T().ValorMoraJuros > 0 ? Vezes100(x.T().ValorMoraJuros) : std::string("0"); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return x.Layout.DefineCodigoDesconto(x.T()); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) { return x.Layout.DefineDataDesconto(x.T(), "ddmmyyyy"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", [](const C& x) {
       return x.T().SeuNumero.empty() ? x.T().NumeroDocumento : x.T().SeuNumero; }},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) {
       return Protesto(x.T()) ? x.Layout.DefineTipoDiasProtesto(x.T()) : std::string("3"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       return Protesto(x.T()) ? Num(x.T().DiasDeProtesto) : std::string("00"); }},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) { return std::string(Baixa(x.T()) ? "1" : "2"); }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       // The days run from the due date to the write-off date: due on the 10th and written off on
       // the 25th gives 15. Without a valid write-off date the column is zeros and the code before
       // it is "2".
       return Baixa(x.T()) ? Num(regras::Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("000"); }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) {
       // Every payer that is not pJuridica is sent as "1", including one whose kind is neither
       // person nor company.
       return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", Endereco},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "0"},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""},
}));
// The segment is written when a second discount, a third discount or a fine exists, so each group
// of columns must also cope with being absent. A title with only a fine gets zeros in the dates
// and values of both discounts.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "TipoDesconto2", [](const C& x) { return x.Layout.TipoDescontoToString(x.T().TipoDesconto2); }},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) {
       return Desconto2(x.T()) && x.T().DataDesconto2 > 0 ? D8(x.T().DataDesconto2) : std::string("0"); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) {
       return Desconto2(x.T()) && x.T().ValorDesconto2 > 0 ? Centavos(x.T().ValorDesconto2) : std::string("0"); }},
    {42, 1, P::Numerico, "TipoDesconto3", [](const C& x) { return x.Layout.TipoDescontoToString(x.T().TipoDesconto3); }},
    {43, 8, P::Numerico, "DataDesconto3", [](const C& x) {
       return Desconto3(x.T()) && x.T().DataDesconto3 > 0 ? D8(x.T().DataDesconto3) : std::string("0"); }},
    {51, 15, P::Numerico, "ValorDesconto3", [](const C& x) {
       return Desconto3(x.T()) && x.T().ValorDesconto3 > 0 ? Centavos(x.T().ValorDesconto3) : std::string("0"); }},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return x.Layout.DefineCodigoMulta(x.T()); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) { return x.Layout.DefineDataMulta(x.T(), "ddmmyyyy"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       // Sends PercentualMulta as the title holds it, an amount or a percentage; DefineCodigoMulta
       // supplies the code two columns earlier. CalcularPercentualMulta is used only by the CNAB
       // 400 detail.
       return x.T().PercentualMulta > 0 ? Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 38, P::Texto, ""}, {128, 8, P::Numerico, "0"}, {136, 64, P::Texto, ""}, {200, 8, P::Numerico, "0"},
    {208, 8, P::Numerico, "0"}, {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"}, {229, 2, P::Texto, ""},
    {231, 1, P::Numerico, "3"}, {232, 9, P::Texto, ""},
}));

// Upper case without accents; characters outside printable ASCII (CR and
// LF kept) become blanks.
std::string TextoRemessa(const std::string& s) {
  // The accents have to go first: the loop below works byte by byte and would blank an accented
  // letter instead of keeping its plain form.
  std::string t = text::UpperAscii(dfe::texto::RetirarAcentos(s));
  for (char& c : t) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 32 || u > 126) && c != '\r' && c != '\n') c = ' ';
  }
  return t;
}

}  // namespace

// Letters are case-sensitive, and one that is not listed gives an empty span, so a caller must be
// ready for a record without columns.
std::span<const TFiscCampoCNAB> BradescoRegistro(char registro) {
  switch (registro) {
    case '1': return kDetalhe;
    case 'N': return kDetalheNFe;
    case '2': return kMensagens;
    case '7': return kAvalista;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    default: return {};
  }
}

// With MultaValorFixo the field PercentualMulta holds an amount, which is turned into a share of
// the document value: 5.00 on 250.00 gives 5 / 250 * 100 = 2. A document value of zero returns 0
// instead of dividing by it.
double TFiscBancoBradesco::CalcularPercentualMulta(const TFiscTitulo& t) {
  if (!t.MultaValorFixo) return t.PercentualMulta;
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  return valor > 0 ? t.PercentualMulta / valor * 100 : 0;
}

// Turns the interest into an amount per day, counting 30 days to a month. A monthly rate of 1 on
// 300.00 gives 1 * 300 / 100 / 30 = 0.10, the same rate per day gives 3.00, and a monthly amount
// of 30 gives 1.00.
double TFiscBancoBradesco::CalcularValorMoraDia(const TFiscTitulo& t) {
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  double r = 0;
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: r = t.ValorMoraJuros; break;
    case TFiscCodigoJuros::cjTaxaMensal: r = t.ValorMoraJuros * valor / 100 / 30; break;
    case TFiscCodigoJuros::cjValorMensal: r = t.ValorMoraJuros / 30; break;
    case TFiscCodigoJuros::cjTaxaDiaria: r = t.ValorMoraJuros * valor / 100; break;
    default: break;
  }
  // Codes outside the four cases leave r at 0; a positive ValorMoraJuros is then taken as it
  // stands, as an amount per day.
  if (r == 0 && t.ValorMoraJuros > 0) r = t.ValorMoraJuros;
  return r;
}

namespace {
// The context of one title's records.
TFiscRemessaBradesco Contexto(TFiscBancoBradesco& banco, TFiscBoleto& b, TFiscTitulo& t, std::string movimento,
                              bool par = true) {
  // The record keeps the address of the title, so it must be used up while t is alive. Setting the
  // title here also has to come before the helpers below, which read it through x.
  TFiscRemessaBradesco x{{{banco, b, b.Cedente, &t}}};
  x.Banco = banco.Numero;
  x.Movimento = std::move(movimento);
  // Stops early for CNAB 240, leaving the nosso-número pair, Carteira, Agencia and Conta of the
  // record unset.
  if (!par) return x;
  banco.DefineNossoNumeroEDigito(t, x.Nosso, x.Digito);
  x.Carteira = CarteiraInteira(x);
  x.Agencia = AgenciaInteira(x);
  x.Conta = ContaInteira(x);
  return x;
}
}  // namespace

std::string TFiscBancoBradesco::MontarRegistroTransacao400(TFiscTitulo& t, const std::vector<std::string>& remessa) {
  TFiscRemessaBradesco x = Contexto(*this, Boleto(), t, TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo));
  // The line number is taken from the lines already in remessa, so the file header must have been
  // added before. With the header alone there, the first detail is number 2.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  return regras::Maiusculas400((t.ListaDadosNFe.empty() ? kDetalhe : kDetalheNFe).Montar(x));
}

std::string TFiscBancoBradesco::MontaInstrucoesCNAB400(TFiscTitulo& t, int registros) {
  // The messages are rewritten in the title itself, and this happens even when no record follows.
  // GerarRegistroTransacao400 builds the detail earlier, so the detail still reads the messages as
  // they were before this step.
  for (std::string& l : t.Mensagem) l = TextoRemessa(l);
  // An empty result tells the caller that there is no record to add. A single message needs none,
  // as the detail has room for the first one.
  if (t.Mensagem.size() < 2) return {};
  TFiscRemessaBradesco x = Contexto(*this, Boleto(), t, {});
  x.Sequencia = registros + 1;
  return kMensagens.Montar(x);
}

void TFiscBancoBradesco::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  remessa.push_back(MontarRegistroTransacao400(t, remessa));
  // The size is read after the detail has been added, so the numbers run on: detail 2, messages 3,
  // guarantor 4. Without messages the guarantor takes 3.
  const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
  if (!mensagens.empty()) remessa.push_back(regras::Maiusculas400(mensagens));
  if (t.Sacado.SacadoAvalista.NomeAvalista.empty()) return;
  TFiscRemessaBradesco x = Contexto(*this, Boleto(), t, {});
  regras::AcrescentarMaiusculas400(kAvalista, x, remessa);
}

void TFiscBancoBradesco::LerRetorno400(const std::vector<std::string>& retorno) {
  // The full number (with its digit) is read at the wider width; the
  // layout's own width comes back afterwards, also when the reading fails.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, Boleto().LerNossoNumeroCompleto ? 12 : TamanhoMaximoNossoNum);
  TFiscBancoClass::LerRetorno400(retorno);
}

void TFiscBancoBradesco::LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) {
  TFiscBancoClass::LerRetorno400Transacao4(titulo, linha);
  if (!titulo) return;
  const std::string url = text::Trim(cnab::Campo(linha, 29, 77));
  const std::string txId = text::Trim(cnab::Campo(linha, 106, 35));
  // The PIX data is stored only when both the address and the transaction id are present; with one
  // of them blank the title's QR code is left as it was.
  if (url.empty() || txId.empty()) return;
  titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
}

std::string TFiscBancoBradesco::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscRemessaBradesco x = Contexto(*this, Boleto(), t, TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo), false);
  std::vector<std::string> segmentos;
  auto segmento = [&](const Registro& r) {
    // QtdRegsLote belongs to the bank object and runs on across titles, so it must go up before
    // the segment is built. Starting from 0, a title with P, Q and R takes 1 to 3 and the next
    // begins at 4. The lambda holds x by reference, which lets Montar see the new number.
    x.Sequencia = ++QtdRegsLote;
    segmentos.push_back(r.Montar(x));
  };
  segmento(kSegmentoP);
  segmento(kSegmentoQ);
  if (Desconto2(t) || Desconto3(t) || t.PercentualMulta > 0) segmento(kSegmentoR);
  return regras::Linhas(segmentos);
}

}  // namespace quinvo::boleto
