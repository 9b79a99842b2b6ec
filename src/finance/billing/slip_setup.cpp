/*
 * Turns the account settings, which are mostly text, into the values the slip component works
 * with, and fills its beneficiary, payers and titles. The batch forms call the free functions one
 * by one: configure bank and beneficiary, choose the starting number, then fill each title.
 * TBoletoService does similar work from a list of parameters and stores the next number at the
 * end. The two ways treat unreadable settings differently: the batch raises or leaves the
 * component's value alone, while the service falls back to defaults. ConfigurarBancoCedente
 * empties the slip list, so it has to run before titles are added.
 */
#include "finance/billing/slip_setup.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/text/text_routines.h"
#include "finance/billing/data/billing_rows.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::billing {

using namespace quinvo::boleto;

namespace {

template <typename T>
struct Par {
  std::string_view texto;
  T valor;
};

// The match is exact, including case and accents, and the first equal row wins. nullopt leaves the
// choice to the caller: keep the present value or use a default.
template <typename T, size_t N>
std::optional<T> Procura(const Par<T> (&tabela)[N], std::string_view texto) {
  for (const auto& p : tabela)
    if (p.texto == texto) return p.valor;
  return std::nullopt;
}

struct BancoTipo {
  int numero;
  TFiscTipoCobranca tipo;
};

// Bank 104 is absent on purpose of the lookup: its type depends on the layout text as well, and
// ConfigurarBancoCedente decides it.
constexpr BancoTipo kBancos[] = {
    {1, TFiscTipoCobranca::cobBancoDoBrasil},      {3, TFiscTipoCobranca::cobBancoDaAmazonia},
    {4, TFiscTipoCobranca::cobBancoDoNordeste},    {21, TFiscTipoCobranca::cobBanestes},
    {33, TFiscTipoCobranca::cobSantander},         {41, TFiscTipoCobranca::cobBanrisul},
    {47, TFiscTipoCobranca::cobBanese},            {70, TFiscTipoCobranca::cobBRB},
    {84, TFiscTipoCobranca::cobUniprimeNortePR},   {85, TFiscTipoCobranca::cobBancoCECRED},
    {91, TFiscTipoCobranca::cobUnicredRS},         {97, TFiscTipoCobranca::cobCrediSIS},
    {99, TFiscTipoCobranca::cobUniprime},          {136, TFiscTipoCobranca::cobUnicredES},
    {237, TFiscTipoCobranca::cobBradesco},         {246, TFiscTipoCobranca::cobBancoABCBrasil},
    {341, TFiscTipoCobranca::cobItau},             {389, TFiscTipoCobranca::cobBancoMercantil},
    {399, TFiscTipoCobranca::cobHSBC},             {422, TFiscTipoCobranca::cobBancoSafra},
    {643, TFiscTipoCobranca::cobBancoPine},        {707, TFiscTipoCobranca::cobDaycoval},
    {745, TFiscTipoCobranca::cobCitiBank},         {748, TFiscTipoCobranca::cobSicred},
    {756, TFiscTipoCobranca::cobBancoob},
};

constexpr Par<TFiscCaracTitulo> kCarac[] = {
    {"Simples", TFiscCaracTitulo::tcSimples},
    {"Vinculada", TFiscCaracTitulo::tcVinculada},
    {"Caucionada", TFiscCaracTitulo::tcCaucionada},
    {"Descontada", TFiscCaracTitulo::tcDescontada},
    {"Vendor", TFiscCaracTitulo::tcVendor},
    {"Direta", TFiscCaracTitulo::tcDireta},
    {"Simples Rap Com Reg", TFiscCaracTitulo::tcSimplesRapComReg},
    {"Caucionada Rap Com Reg", TFiscCaracTitulo::tcCaucionadaRapComReg},
    {"Direta Especial", TFiscCaracTitulo::tcDiretaEspecial},
};

constexpr Par<TFiscPessoa> kAvalista[] = {
    {"Física", TFiscPessoa::pFisica},
    {"Jurídica", TFiscPessoa::pJuridica},
    {"Outras", TFiscPessoa::pOutras},
    {"Nenhum", TFiscPessoa::pNenhum},
};

constexpr Par<TFiscCodigoJuros> kJuros[] = {
    {"Valor Dia", TFiscCodigoJuros::cjValorDia},       {"Taxa Mensal", TFiscCodigoJuros::cjTaxaMensal},
    {"Isento", TFiscCodigoJuros::cjIsento},            {"Valor Mensal", TFiscCodigoJuros::cjValorMensal},
    {"Taxa Diária", TFiscCodigoJuros::cjTaxaDiaria},
};

// Empty text is a listed value meaning 400 positions, so it differs from an unknown text, which
// finds no row.
constexpr Par<TFiscLayoutRemessa> kLayouts[] = {
    {"FEBRABAN240", TFiscLayoutRemessa::c240}, {"240", TFiscLayoutRemessa::c240},
    {"SIGCB", TFiscLayoutRemessa::c240},       {"FEBRABAN400", TFiscLayoutRemessa::c400},
    {"400", TFiscLayoutRemessa::c400},         {"", TFiscLayoutRemessa::c400},
    {"SICOB", TFiscLayoutRemessa::c400},
};

std::string Campo(const std::string& campos, int n) { return ExtraiCampo(n, "|", campos); }

// An account field a bank's layout reads, and where the account set-up form
// ("Configurar Conta Corrente") shows it: a box above the grid, or only the
// grid's column.
struct CampoConta {
  const char* coluna;
  const char* onde;
  // A pointer to member lets CampoExigidoQueFalta test whichever fields a bank needs in one loop,
  // through conta.*(c->valor).
  std::string ContaBoleto::*valor;
};
// The %s is replaced with the column name when the message is made. A location without it is used
// as it stands.
constexpr const char* kNaGrade = "na coluna %s da grade";
const CampoConta kCarteira{"Carteira", kNaGrade, &ContaBoleto::Carteira};
const CampoConta kCedente{"CodigoCedente", "no campo \"Código Cedente/Convênio\"", &ContaBoleto::CodigoCedente};
const CampoConta kConvenio{"Convenio", kNaGrade, &ContaBoleto::Convenio};
const CampoConta kModalidade{"Modalidade", kNaGrade, &ContaBoleto::Modalidade};
const CampoConta kTransmissao{"CodigoTransmissao", kNaGrade, &ContaBoleto::CodigoTransmissao};

// What each bank's layout reads of the account, by remittance layout
// (nullopt: both). The beneficiary code every batch issue asks for
// already; the rows add what the bank's barcode free field and its
// remittance detail or header take besides.
struct ExigenciaBanco {
  int banco;
  std::optional<TFiscLayoutRemessa> layout;
  std::vector<const CampoConta*> campos;
};
// Built once, on the first call. Its rows keep pointers to the constants above, so those need
// static lifetime. A bank with no row here is asked only for the beneficiary code.
const std::vector<ExigenciaBanco>& Exigencias() {
  static const std::vector<ExigenciaBanco> t = {
      {1, std::nullopt, {&kCarteira, &kConvenio}},         // convênio in the free field
      {3, std::nullopt, {&kCarteira, &kConvenio}},         // convênio in the free field
      {4, std::nullopt, {&kCarteira}},
      {21, std::nullopt, {&kCarteira}},
      {33, std::nullopt, {&kCarteira, &kModalidade, &kTransmissao}},  // modality closes the free field
      {41, std::nullopt, {&kCarteira}},
      {47, std::nullopt, {&kCarteira}},
      {70, std::nullopt, {&kCarteira}},
      {84, std::nullopt, {&kCarteira}},
      {85, std::nullopt, {&kCarteira, &kConvenio}},        // convênio in header and detail
      {91, std::nullopt, {&kCarteira}},
      {97, std::nullopt, {&kCarteira, &kConvenio}},        // convênio in the free field
      {99, std::nullopt, {&kCarteira}},
      {104, std::nullopt, {&kCarteira}},
      {136, std::nullopt, {&kCarteira}},
      {237, std::nullopt, {&kCarteira}},
      {246, std::nullopt, {&kCarteira}},
      {341, std::nullopt, {&kCarteira}},                   // free field and positions 84-86 of the 400 detail
      {389, std::nullopt, {&kCarteira}},
      {399, std::nullopt, {&kCarteira}},
      {422, std::nullopt, {&kCarteira}},
      {643, std::nullopt, {&kCarteira}},
      {707, std::nullopt, {&kCarteira}},
      {745, std::nullopt, {&kCarteira}},
      {748, std::nullopt, {&kCarteira}},
      {756, std::nullopt, {&kCarteira}},
  };
  return t;
}

}  // namespace

std::optional<TFiscTipoCobranca> TipoCobrancaDoNumero(int numero) {
  for (const auto& b : kBancos)
    if (b.numero == numero) return b.tipo;
  return std::nullopt;
}
std::optional<TFiscCaracTitulo> CaracTituloDoTexto(std::string_view t) { return Procura(kCarac, t); }
std::optional<TFiscPessoa> PessoaAvalistaDoTexto(std::string_view t) { return Procura(kAvalista, t); }
std::optional<TFiscCodigoJuros> CodigoMoraJurosDoTexto(std::string_view t) { return Procura(kJuros, t); }
std::optional<TFiscLayoutRemessa> LayoutRemessaDoTexto(std::string_view t) { return Procura(kLayouts, t); }
// Any text other than exactly "SIM", including empty or lower case, counts as not accepted.
TFiscAceiteTitulo AceiteDoTexto(std::string_view t) { return t == "SIM" ? TFiscAceiteTitulo::atSim : TFiscAceiteTitulo::atNao; }

// Surrounding blanks are allowed, but a point or comma rejects the text even if the converter
// would take it as a separator: " 237 " gives 237, "1.000" gives nothing.
std::optional<int> TentaInteiroDoTexto(std::string_view texto) {
  const std::string t = text::Trim(texto);
  const auto v = convert::TryParseInteger(t);
  // A number past the 32-bit range is no integer either: cast, it would wrap
  // into another number.
  if (!v || t.find_first_of(".,") != std::string::npos || *v < std::numeric_limits<int>::min() ||
      *v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*v);
}

int InteiroDoTexto(std::string_view texto) {
  const auto v = TentaInteiroDoTexto(texto);
  if (!v) throw ConversionError("'" + std::string(texto) + "' não é um valor inteiro válido");
  return *v;
}

// `forma` decides how strict the reading is. Lote raises on a bank number that is no integer and
// compares the layout as typed; the service form takes 0 for such a number and compares the layout
// in capitals.
void ConfigurarBancoCedente(TFiscBoleto& boleto, const ContaBoleto& conta, const std::string& campos, FormaConfiguracao forma,
                            bool telefone) {
  const bool lote = forma == FormaConfiguracao::Lote;
  int numero = 0;
  std::string layout = conta.Layout;
  if (lote) {
    // Only the part before the hyphen counts, so "237-2" reads as 237.
    numero = InteiroDoTexto(ExtraiCampo(1, "-", text::Trim(conta.NumBanco)));
  } else {
    numero = convert::TryParseInteger(text::Trim(conta.NumBanco)).value_or(0);
    layout = text::UpperAscii(layout);
  }
  boleto.ListadeBoletos().clear();
  std::optional<TFiscTipoCobranca> tipo;
  // The layout tells this bank's two billing types apart. With any other text no type is found,
  // and the fallback below applies.
  if (numero == 104) {
    if (layout == "SIGCB") tipo = TFiscTipoCobranca::cobCaixaEconomica;
    if (layout == "SICOB") tipo = TFiscTipoCobranca::cobCaixaSicob;
  } else {
    tipo = TipoCobrancaDoNumero(numero);
  }
  // In a batch an unknown bank leaves the component's bank as it was; the service form sets
  // cobNenhum, so no bank from earlier use stays behind.
  if (!tipo && !lote) tipo = TFiscTipoCobranca::cobNenhum;
  if (tipo) boleto.Banco().SetTipoCobranca(*tipo);
  boleto.Banco().BancoClass().LayoutVersaoArquivo = conta.LayoutVersaoArquivo;

  TFiscCedente& c = boleto.Cedente;
  // The beneficiary keeps the address of the slip it belongs to, so that address has to stay valid
  // while the beneficiary is used.
  c.FiscBoleto = &boleto;
  c.TipoInscricao = TFiscPessoa::pJuridica;
  c.SetAgencia(conta.Agencia);
  c.AgenciaDigito = conta.DigitoAg;
  c.SetConta(conta.ContaCorrente);
  c.ContaDigito = conta.DigitoCC;
  c.CodigoCedente = conta.CodigoCedente;
  c.Convenio = conta.Convenio;
  c.Modalidade = conta.Modalidade;
  c.CodigoTransmissao = conta.CodigoTransmissao;
  c.Nome = conta.Cedente;
  c.SetCNPJCPF(text::UpperLettersAndDigits(conta.CPF_CNPJ));  // a CNPJ may carry letters
  c.TipoCarteira = TFiscTipoCarteira::tctRegistrada;
  // The same split as for the bank: an unknown text keeps the present value in a batch and becomes
  // tcSimples otherwise.
  if (auto carac = CaracTituloDoTexto(conta.CaracTitulo))
    c.CaracTitulo = *carac;
  else if (!lote)
    c.CaracTitulo = TFiscCaracTitulo::tcSimples;
  c.Logradouro = Campo(campos, 12);
  c.NumeroRes = Campo(campos, 13);
  c.Complemento = Campo(campos, 14);
  c.Bairro = Campo(campos, 15);
  c.Cidade = Campo(campos, 10);
  c.UF = Campo(campos, 8);
  c.CEP = Campo(campos, 16);
  // The phone is written only on request and when field 20 has content; "11" and "33334444" give
  // "(11) 33334444". Otherwise the former value stays.
  if (telefone && !Campo(campos, 20).empty()) c.Telefone = "(" + Campo(campos, 19) + ") " + Campo(campos, 20);
}

// Returns the message for the first field missing, the beneficiary code being tested first, or
// empty text when nothing is missing. It is also empty when the bank number cannot be read, so an
// empty result does not prove the number valid.
std::string CampoExigidoQueFalta(const ContaBoleto& conta) {
  const auto numero = convert::TryParseInteger(text::Trim(ExtraiCampo(1, "-", text::Trim(conta.NumBanco))));
  if (!numero) return {};
  // Unknown layout text is judged as 400, the same layout that empty text selects.
  const TFiscLayoutRemessa layout = LayoutRemessaDoTexto(conta.Layout).value_or(TFiscLayoutRemessa::c400);
  std::vector<const CampoConta*> campos{&kCedente};
  for (const ExigenciaBanco& e : Exigencias())
    if (e.banco == *numero && (!e.layout || *e.layout == layout)) campos.insert(campos.end(), e.campos.begin(), e.campos.end());
  for (const CampoConta* c : campos) {
    // A field holding only blanks counts as missing.
    if (!text::Trim(conta.*(c->valor)).empty()) continue;
    std::string onde = c->onde;
    if (const size_t p = onde.find("%s"); p != std::string::npos) onde.replace(p, 2, c->coluna);
    return "A conta corrente " + text::Trim(conta.ContaCorrente) + " do banco " + text::Trim(conta.NumBanco) +
           " não tem " + c->coluna + ", que o leiaute do banco (CNAB " +
           (layout == TFiscLayoutRemessa::c240 ? "240" : "400") + ") exige. Preencha-o " + onde +
           " de \"Configurar Conta Corrente\" (Financeiro e Fiscal > Gerar Cobrança > Boletos) e tente de novo.";
  }
  return {};
}

void ConfigurarLayoutRemessa(TFiscBoleto& boleto, const ContaBoleto& conta) {
  // Unknown text leaves the slip's present layout in place.
  if (auto l = LayoutRemessaDoTexto(conta.Layout)) boleto.LayoutRemessa = *l;
}

// Splits at ";" and drops blank pieces, but `maximo` counts pieces before that: "A;;B" with 2
// gives only "A", as the empty piece used the second place. Zero means no limit.
std::vector<std::string> LinhasInstrucoes(std::string_view texto, int maximo) {
  std::vector<std::string> linhas;
  const std::string s(texto);
  int n = 1;
  size_t inicio = 0;
  while (inicio <= s.size() && (maximo == 0 || n <= maximo)) {
    size_t fim = s.find(';', inicio);
    if (fim == std::string::npos) fim = s.size();
    const std::string campo = text::Trim(s.substr(inicio, fim - inicio));
    if (!campo.empty()) linhas.push_back(campo);
    if (fim == s.size()) break;
    inicio = fim + 1;
    ++n;
  }
  return linhas;
}

InicioNossoNumero PrepararNossoNumeroLote(std::string_view proximo, std::string_view fim, int selecionados) {
  InicioNossoNumero r;
  r.proximo = InteiroDoTexto(proximo);
  const int ultimo = InteiroDoTexto(fim);
  // With next 90 and last 100 the difference is 10: nine slips keep 90, ten restart the numbering
  // at 1. The whole batch restarts together, so it never runs past the end halfway. Text that is
  // no integer has already raised above.
  if (selecionados >= ultimo - r.proximo) {
    r.proximo = 1;
    r.reiniciado = true;
  }
  return r;
}

InicioNossoNumero PrepararNossoNumeroAvulso(std::string_view proximo, std::string_view fim) {
  InicioNossoNumero r;
  r.proximo = InteiroDoTexto(proximo);
  const int ultimo = InteiroDoTexto(fim);
  const int livres = ultimo - r.proximo;
  // With last 100, a next number of 98 stays, 99 restarts at 1, and 100 restarts and is also
  // reported as exhausted. `livres` is taken before the restart, so `esgotado` describes the range
  // as it was found.
  if (livres <= 1) {
    r.proximo = 1;
    r.reiniciado = true;
  }
  r.esgotado = livres < 1;
  return r;
}

// "N" takes the running number. "S" joins invoice and installment as text: invoice 1234,
// installment 2 gives "12342", and `proximo` plays no part. Any other setting gives no number,
// which the caller has to handle.
std::optional<std::string> NossoNumeroLote(std::string_view associar, int proximo, int numero_nf, int parcela) {
  if (associar == "N") return std::to_string(proximo);
  if (associar == "S") return std::to_string(numero_nf) + std::to_string(parcela);
  return std::nullopt;
}

// "2.5" is read as "2,5", but once a comma is present the points are left alone, as in "1.234,5".
// Empty, unreadable or practically zero text means no rate, which PreencherTituloLote takes as no
// interest, fine or protest.
std::optional<double> TaxaMensal(std::string_view texto) {
  std::string t = text::Trim(texto);
  if (t.empty()) return std::nullopt;
  // A point typed as the decimal separator reads as the comma.
  if (t.find(',') == std::string::npos)
    for (char& ch : t)
      if (ch == '.') ch = ',';
  const auto v = convert::TryParseFloat(t);
  if (!v || *v <= 0.001) return std::nullopt;
  return *v;
}

double JurosPorDia(double taxa, double valor, int casas, bool abnt) {
  // The percentage is per month and a month counts as 30 days: 2.5 on 1000.00 gives 25.00 a month
  // and 0.8333 a day, so 0.83 with two places.
  const double bruto = taxa * valor / 100.0 / 30.0;
  return abnt ? number::RoundAbnt(bruto, casas) : number::RoundHalfAway(bruto, casas);
}

void AjustarEscalaBoleto(prints::boleto::TFiscBoletoFCClass& impressao, const std::string& campos) {
  const std::string f102 = Campo(campos, 102);
  const std::string f115 = Campo(campos, 115);
  // An empty field counts as the default in both settings: the scale is changed, and to 96. Any
  // other text in field 115 uses the screen's own density.
  impressao.AlterarEscalaPadrao = f102 == "Sim" || f102.empty();
  impressao.NovaEscala = f115 == "96 Pixels Padrão" || f115.empty() ? 96 : ui::Screen->PixelsPerInch();
}

// Money is held in ten-thousandths: 150.75 becomes 1507500, and DeMoeda divides back. Rounding to
// the nearest integer keeps a binary remainder from losing a unit.
TFiscMoeda Moeda(double valor) { return static_cast<TFiscMoeda>(std::llround(number::RoundHalfAway(valor, 4) * 10000.0)); }
double DeMoeda(TFiscMoeda valor) { return static_cast<double>(valor) / 10000.0; }
// Day 0 stands for no date, in both directions: an invalid Date gives 0, and DataDoBoleto turns 0
// or less into an empty Date.
TFiscData DiaBoleto(const Date& d) { return d.Valid() ? static_cast<TFiscData>(d.Serial()) : 0; }
Date DataDoBoleto(TFiscData d) { return d > 0 ? Date::FromSerial(static_cast<int64_t>(d)) : Date{}; }

void PreencherSacado(TFiscTitulo& t, const Pagador& p, bool so_com_endereco) {
  t.Sacado.NomeSacado = p.Nome;
  t.Sacado.CNPJCPF = text::UpperLettersAndDigits(p.CPF_CNPJ);
  // The billing address replaces the invoice address as a whole; fields of the two are never
  // mixed. With `so_com_endereco` it also needs a street that is not blank, otherwise the invoice
  // address is used.
  const bool cobranca = p.Cobranca && (!so_com_endereco || !text::Trim(p.Cobranca->Endereco).empty());
  const EnderecoPagador& e = cobranca ? *p.Cobranca : p.NF;
  t.Sacado.Logradouro = e.Endereco;
  t.Sacado.Numero = e.Numero;
  t.Sacado.Bairro = e.Bairro;
  t.Sacado.Cidade = e.Cidade;
  t.Sacado.UF = e.UF;
  t.Sacado.CEP = ApenasNumeros(e.Cep);
  // The document was reduced to letters and digits above, so its length tells the kinds apart: a
  // CPF has 11 characters and a CNPJ 14. An empty document counts as a natural person.
  t.Sacado.Pessoa = t.Sacado.CNPJCPF.size() > 11 ? TFiscPessoa::pJuridica : TFiscPessoa::pFisica;
}

// Fills everything but the bank's own number for the slip, which the caller sets apart (see
// NossoNumeroLote).
void PreencherTituloLote(TFiscTitulo& t, const LinhaBoleto& linha, const Pagador& pagador, const ContaBoleto& conta,
                         std::optional<double> taxa, const Date& hoje) {
  t.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO";
  t.SetVencimento(DiaBoleto(linha.VencimentoFat));
  t.DataDocumento = DiaBoleto(hoje);
  t.NumeroDocumento = linha.NumeroFat;
  t.EspecieDoc = "DM";
  t.Aceite = AceiteDoTexto(conta.Aceite);
  t.DataProcessamento = DiaBoleto(hoje);
  t.SetCarteira(conta.Carteira);
  t.SetValorDocumento(Moeda(linha.ValorFat));
  PreencherSacado(t, pagador, true);
  if (auto av = PessoaAvalistaDoTexto(conta.SacadoAvalista)) t.Sacado.SacadoAvalista.Pessoa = *av;
  // Charges and dates are cleared first, so without a rate the title carries none of them,
  // whatever it held before.
  t.ValorAbatimento = 0;
  t.ValorMoraJuros = 0;
  t.ValorDesconto = 0;
  t.PercentualMulta = 0;
  t.DataMulta = t.DataMoraJuros = t.DataDesconto = t.DataAbatimento = 0;
  t.SetDataProtesto(0);
  if (linha.DiasLimitePagto > 0) t.DataLimitePagto = DiaBoleto(linha.VencimentoFat) + linha.DiasLimitePagto;
  t.Mensagem = LinhasInstrucoes(linha.Instrucoes, 5);
  // The rate governs the whole group: without it the account's fine and protest days are ignored
  // too. Interest and fine both count from the due date, and protest falls DiasProtesto days after
  // it.
  if (taxa) {
    t.ValorMoraJuros = JurosPorDia(*taxa, linha.ValorFat, 2, true);
    t.DataMulta = t.DataMoraJuros = DiaBoleto(linha.VencimentoFat);
    if (conta.DiasProtesto > 0) t.SetDataProtesto(DiaBoleto(linha.VencimentoFat) + conta.DiasProtesto);
    t.PercentualMulta = conta.PercentualMulta;
    t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  }
  // Unknown text keeps the title's own code, unlike CriarTitulosNaLista, which sets cjIsento.
  if (auto j = CodigoMoraJurosDoTexto(conta.CodigoMoraJuros)) t.CodigoMoraJuros = *j;
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
}

void TBoletoService::ConfigurarBancoCedente(const TBoletoParams& p) {
  if (!p.FiscBoleto || !p.ConfigBoletos) return;
  // The namespace is needed: inside the class the bare name finds this method, which hides the
  // free function.
  billing::ConfigurarBancoCedente(*p.FiscBoleto, *p.ConfigBoletos, p.CamposEmpresa, FormaConfiguracao::Servico);
}

int TBoletoService::CriarTitulosNaLista(db::Connection& c, const std::vector<TBoletoParams>& lista, TModoBoleto modo,
                                        const Date& hoje) {
  if (lista.empty() || !lista.front().ConfigBoletos) return 0;
  const ContaBoleto& conta0 = *lista.front().ConfigBoletos;
  // The first entry's account supplies the counter for the whole list, even if later entries carry
  // other accounts. An unreadable counter starts at 1.
  int proximo = static_cast<int>(convert::TryParseInteger(text::Trim(conta0.NossoNumeroProximo)).value_or(1));
  for (const TBoletoParams& p : lista) {
    // An entry without slip or account is skipped and uses up no number.
    if (!p.FiscBoleto || !p.ConfigBoletos) continue;
    const ContaBoleto& conta = *p.ConfigBoletos;
    TFiscTitulo& t = p.FiscBoleto->CriarTituloNaLista();
    t.SetVencimento(DiaBoleto(p.Vencimento));
    t.SetValorDocumento(Moeda(p.ValorDocumento));
    t.NumeroDocumento = p.NumeroDocumento;
    t.SetCarteira(conta.Carteira);
    t.EspecieDoc = "DM";
    t.DataDocumento = t.DataProcessamento = DiaBoleto(hoje);
    t.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO";
    t.Aceite = AceiteDoTexto(conta.Aceite);
    // In a batch with this setting the number is the invoice number plus "01", so "1234" gives
    // "123401" and the counter stands still. In any other case the counter is used and advanced.
    if (modo == TModoBoleto::mbLote && conta.AssociarNNNF == "S") {
      t.SetNossoNumero(p.NumeroFatura + "01");
    } else {
      t.SetNossoNumero(std::to_string(proximo));
      ++proximo;
    }
    t.Sacado.NomeSacado.clear();
    t.Sacado.CNPJCPF.clear();
    t.Mensagem = LinhasInstrucoes(p.Instrucoes, 0);
    t.PercentualMulta = conta.PercentualMulta;
    if (conta.PercentualMulta > 0) {
      t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
      t.DataMulta = t.DataMoraJuros = DiaBoleto(p.Vencimento);
      t.ValorMoraJuros = number::RoundHalfAway(conta.PercentualMulta * p.ValorDocumento / 100.0 / 30.0, 5);
    }
    t.CodigoMoraJuros = CodigoMoraJurosDoTexto(conta.CodigoMoraJuros).value_or(TFiscCodigoJuros::cjIsento);
    if (conta.DiasProtesto > 0) t.SetDataProtesto(DiaBoleto(p.Vencimento) + conta.DiasProtesto);
    t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
  }
  // The counter is stored once, after the loop, so an exception while filling a title leaves the
  // stored value untouched. The value saved and returned is the next one to use, not the last one
  // given out.
  GravarContadores(c, conta0.IDPK, std::nullopt, std::to_string(proximo));
  return proximo;
}

}  // namespace quinvo::billing
