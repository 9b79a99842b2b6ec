// The CNAB engine's shared values, code tables and readers.
#include "boleto/core/cnab_engine.h"

#include "boleto/core/banco_class.h"

#include <optional>

#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto::cnab {

// Fills with a zero on the left, so 7 becomes "07".
std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
// Compares two documents without regard to punctuation, letter case and leading zeros, as a return
// fills the field with zeros: "00012345678901" and "123.456.789-01" both shrink to "12345678901".
// A document that is blank or all zeros matches nothing, not even another blank one, so titles
// without a document are not taken for one another.
bool MesmoDocumento(std::string_view lido, std::string_view cadastrado) {
  auto semZeros = [](std::string_view s) {
    const std::string d = Doc(s);
    const size_t i = d.find_first_not_of('0');
    return i == std::string::npos ? std::string() : d.substr(i);
  };
  const std::string a = semZeros(lido);
  return !a.empty() && a == semZeros(cadastrado);
}
// A date of 0 or less means not set and is written as zeros, which the readers of the returns also
// take as no date.
std::string D6(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyy") : std::string(6, '0'); }
std::string D8(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyyyy") : std::string(8, '0'); }
std::string Ultimos(std::string_view s, size_t n) { return std::string(text::LastChars(s, n)); }
std::string Primeiros(std::string_view s, size_t n) { return std::string(text::FirstChars(s, n)); }

// Says whether a row counts in a layout. A row bound to neither layout serves both.
bool TFiscTabelaOcorrencias::Serve(const TFiscOcorrenciaCNAB& o, TFiscLayoutRemessa layout) {
  switch (o.Layouts) {
    case TFiscLayoutsCodigo::So240: return layout == TFiscLayoutRemessa::c240;
    case TFiscLayoutsCodigo::So400: return layout == TFiscLayoutRemessa::c400;
    default: return true;
  }
}

// The first row that fits wins, so among rows with the same code and layout the order decides.
// `senao` comes back when the code is unknown or serves only the other layout.
TFiscTipoOcorrencia TFiscTabelaOcorrencias::Tipo(int codigo, TFiscLayoutRemessa layout,
                                                 TFiscTipoOcorrencia senao) const {
  for (const auto& o : fLinhas)
    if (o.Codigo == codigo && Serve(o, layout)) return o.Tipo;
  return senao;
}

// The reverse search of Tipo. An empty optional is used for a miss because 0 could be a code.
std::optional<int> TFiscTabelaOcorrencias::Codigo(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) const {
  for (const auto& o : fLinhas)
    if (o.Tipo == tipo && Serve(o, layout)) return o.Codigo;
  return std::nullopt;
}

// Looks at the code alone and ends at its first row, even if that row has no text. Where a code
// has a different meaning per layout, use DescricaoNoLayout.
const char* TFiscTabelaOcorrencias::Descricao(int codigo) const {
  for (const auto& o : fLinhas)
    if (o.Codigo == codigo) return o.Descricao;
  return nullptr;
}

// Goes from type to code and from there to the text, so the result is null both when no row of the
// layout has the type and when the code has no text.
const char* TFiscTabelaOcorrencias::Descricao(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) const {
  const auto codigo = Codigo(tipo, layout);
  return codigo ? Descricao(*codigo) : nullptr;
}

// A null result lets the caller choose its own words for an unknown reason, as OutrosMotivos does
// for the ASBACE banks.
const char* Procurar(std::span<const TFiscCodigoTexto> tabela, int codigo) {
  for (const auto& m : tabela)
    if (m.Codigo == codigo) return m.Texto;
  return nullptr;
}

// The match is exact: case and blanks count, so the caller trims the field first.
const char* Procurar(std::span<const TFiscSiglaTexto> tabela, std::string_view sigla) {
  for (const auto& m : tabela)
    if (sigla == m.Sigla) return m.Texto;
  return nullptr;
}

std::string Movimento(std::span<const TFiscMovimentoCNAB> tabela, TFiscTipoOcorrencia tipo, std::string_view senao) {
  for (const auto& m : tabela)
    if (m.Tipo == tipo) return m.Codigo;
  return std::string(senao);
}

namespace {
// The fields that carry a CNPJ or CPF of the beneficiary, the payer or the
// guarantor. The layouts give them picture 9, but a CNPJ may carry letters:
// they are written as documents (letters and digits, upper case, "0" on the
// left), which fills a numeric document as picture 9 does.
constexpr std::string_view kCamposDocumento[] = {"CNPJCPF", "CNPJCPFSacado", "CNPJCPFAvalista", "NumeroInscricao"};

// Works by field name: a numeric field called "CNPJCPFSacado" is written as a document, while the
// same field under a name outside the list stays picture 9 and is not prepared for letters. A new
// document field needs one of the listed names or a new entry in the list. Fixed text keeps the
// picture it was given.
TFiscPictureCNAB PictureEscrita(const TFiscCampoEscrito& c) {
  if (c.Fixo || c.Picture != TFiscPictureCNAB::Numerico) return c.Picture;
  for (const std::string_view nome : kCamposDocumento)
    if (nome == c.Nome) return TFiscPictureCNAB::Documento;
  return c.Picture;
}
}  // namespace

// Splits each field in two: its place and picture go to fCampos, and its source goes to fFontes
// unless the text is fixed. fFontes is therefore shorter than fCampos whenever there is fixed
// text, and only the order links the two lists.
TFiscRegistroEscrito::TFiscRegistroEscrito(int tamanho, const std::vector<TFiscCampoEscrito>& campos)
    : fTamanho(tamanho) {
  fCampos.reserve(campos.size());
  for (const auto& c : campos) {
    fCampos.push_back({c.Inicio, c.Tamanho, PictureEscrita(c), c.Fixo, c.Nome});
    // Skipping fixed fields here is what lets Montar deliver one value for each field that needs
    // one.
    if (!c.Fixo) fFontes.push_back(c.Valor);
  }
}

std::string TFiscContextoRemessa::InstrucoesProtestoBaixa() const {
  // The context points at a title of the component's list, which the
  // layout's operation may update.
  return Layout.DefineInstrucoesProtestoBaixa(const_cast<TFiscTitulo&>(*Titulo));
}

void TFiscRegistroEscrito::Acrescentar(TFiscContextoRemessa& x, std::vector<std::string>& remessa) const {
  // The number is the line this record will take, counted from 1: with three lines in the
  // remittance the new one gets 4. It has to be set before Montar, whose Sequencia source reads
  // it, and it holds only if each entry of `remessa` is a single line.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(Montar(x));
}

std::string TFiscRegistroEscrito::Montar(const TFiscContextoRemessa& x) const {
  std::vector<std::string> valores;
  valores.reserve(fFontes.size());
  // A field without a source still adds an empty value. Leaving it out would shift the values
  // behind it into the wrong fields.
  for (const auto f : fFontes) valores.push_back(f ? f(x) : std::string());
  return MontarRegistroCNAB(fTamanho, fCampos, valores);
}

// Supplies positions 1 to 17, which the segments share, so the bank's own fields in `resto` start
// at 18. The lot is the fixed text "0001", and the context must have Banco, Sequencia and
// Movimento set when the record is assembled.
std::vector<TFiscCampoEscrito> Segmento240(const char* letra, std::initializer_list<TFiscCampoEscrito> resto) {
  using P = TFiscPictureCNAB;
  std::vector<TFiscCampoEscrito> c{{1, 3, P::Numerico, "Banco", [](const TFiscContextoRemessa& x) { return std::to_string(x.Banco); }},
                                   {4, 4, P::Numerico, "0001"},
                                   {8, 1, P::Numerico, "3"},
                                   {9, 5, P::Numerico, "Sequencia", fonte::Sequencia},
                                   {14, 1, P::Texto, letra},
                                   {15, 1, P::Texto, ""},
                                   {16, 2, P::Numerico, "Movimento", fonte::Movimento}};
  c.insert(c.end(), resto);
  return c;
}

namespace fonte {
// These functions all share one signature, so that a field table can name them directly as the
// source of a value. They return bare text; filling and cutting to the field's width is left to
// the picture.
std::string Sequencia(const C& x) { return std::to_string(x.Sequencia); }
std::string NumeroRemessa(const C& x) { return std::to_string(x.NumeroRemessa); }
std::string NomeCedente(const C& x) { return x.Cedente.Nome; }
// Punctuation goes and letters are raised to upper case, so a CNPJ with letters keeps them;
// OnlyDigits would lose them.
std::string CNPJCPFCedente(const C& x) { return Doc(x.Cedente.CNPJCPF); }
std::string Convenio(const C& x) { return x.Cedente.Convenio; }
std::string Agencia(const C& x) { return text::OnlyDigits(x.Cedente.Agencia); }
std::string AgenciaDigito(const C& x) { return x.Cedente.AgenciaDigito; }
std::string Conta(const C& x) { return x.Cedente.Conta; }
std::string ContaDigito(const C& x) { return x.Cedente.ContaDigito; }
// This and the two sources below ask the component's clock each time a field is written, so a test
// that replaces the clock controls the dates in the file.
std::string DataArquivo6(const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "ddmmyy"); }
std::string DataArquivo8(const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "ddmmyyyy"); }
std::string HoraArquivo(const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "hhnnss"); }
std::string SeuNumero(const C& x) { return x.T().SeuNumero; }
std::string NumeroDocumento(const C& x) { return x.T().NumeroDocumento; }
std::string Vencimento6(const C& x) { return D6(x.T().Vencimento); }
std::string Vencimento8(const C& x) { return D8(x.T().Vencimento); }
std::string DataDocumento6(const C& x) { return D6(x.T().DataDocumento); }
std::string DataDocumento8(const C& x) { return D8(x.T().DataDocumento); }
// Amounts go out in cents without a separator: 1234.56 gives "123456", and the numeric picture
// adds the zeros on the left.
std::string ValorDocumento(const C& x) { return std::to_string(CentavosPar(x.T().ValorDocumento)); }
std::string ValorDesconto(const C& x) { return std::to_string(CentavosPar(x.T().ValorDesconto)); }
std::string ValorIOF(const C& x) { return std::to_string(CentavosPar(x.T().ValorIOF)); }
std::string ValorAbatimento(const C& x) { return std::to_string(CentavosPar(x.T().ValorAbatimento)); }
// The layout decides how the acceptance is written, because the banks use different letters or
// digits for it.
std::string Aceite(const C& x) { return x.Layout.DefineAceiteRemessa(x.T()); }
// Already translated: the caller stores the bank's code in the context before the record is
// assembled.
std::string Movimento(const C& x) { return x.Movimento; }
std::string CNPJCPFSacado(const C& x) { return Doc(x.S().CNPJCPF); }
std::string NomeSacado(const C& x) { return x.S().NomeSacado; }
std::string Bairro(const C& x) { return x.S().Bairro; }
// The hyphen goes, so "01234-567" fills eight positions. The ASBACE detail does not use this
// source and writes the stored text.
std::string CEP(const C& x) { return text::OnlyDigits(x.S().CEP); }
std::string Cidade(const C& x) { return x.S().Cidade; }
std::string UF(const C& x) { return x.S().UF; }
std::string CNPJCPFAvalista(const C& x) { return Doc(x.S().SacadoAvalista.CNPJCPF); }
std::string NomeAvalista(const C& x) { return x.S().SacadoAvalista.NomeAvalista; }
}  // namespace fonte

void NaLinha(size_t /*numeroLinha*/, const std::function<void()>& f) { f(); }

// Reads the amount at the position held in the context, so Linha, Inicio and Tamanho must be set
// first, as LerRegistro does. ValorIlegivelZero chooses between the reader that falls back to zero
// and the one that is also given the line number.
TFiscMoeda ValorLido(const TFiscContextoRetorno& x) {
  return x.ValorIlegivelZero ? cnab::ValorOuZero(x.Linha, x.Inicio, x.Tamanho)
                             : cnab::Valor(x.Linha, x.Inicio, x.Tamanho, x.NumeroLinha);
}

// Readers run in table order, so a later field may rely on what an earlier one stored in the
// title. The position is put in the context before each call because the amount readers take it
// from there and not from their text argument.
void LerRegistro(std::span<const TFiscCampoLido> campos, TFiscContextoRetorno& x) {
  for (const auto& c : campos) {
    x.Inicio = static_cast<size_t>(c.Inicio);
    x.Tamanho = static_cast<size_t>(c.Tamanho);
    c.Destino(x, Campo(x.Linha, x.Inicio, x.Tamanho));
  }
}

namespace {

// The walk of LerDetalhes over the lines `participa` takes; any other line
// is read as empty, so that the line numbers stay those of the file.
template <class Participa>
void LerDetalhesDe(const std::vector<std::string>& retorno, size_t primeira, size_t fim, int inicioChave,
                   int tamanhoChave, std::span<const TFiscRegistroLido> registros, TFiscContextoRetorno& x,
                   Participa participa) {
  // The titles of one file take the processing date of one reading of the
  // clock.
  std::optional<DateTime> agora;
  // Both bounds are indexes from 0 and `fim` is not included. The second test allows a `fim`
  // beyond the end of a short file.
  for (size_t i = primeira; i < fim && i < retorno.size(); ++i) {
    // An empty line yields an empty key, which equals no record key, so the line passes without
    // effect while `i` still counts it.
    const std::string_view linha = participa(retorno[i]) ? std::string_view(retorno[i]) : std::string_view();
    const std::string_view chave = Campo(linha, static_cast<size_t>(inicioChave), static_cast<size_t>(tamanhoChave));
    for (const auto& r : registros) {
      // The first record with this key handles the line; the break at the end keeps later entries
      // with the same key from reading it again.
      if (chave != r.Chave) continue;
      // A record that opens a title makes it the current one, and the following records without
      // NovoTitulo go on filling it. In a pair of segments T and U, with T opening, U completes
      // the title T has created. If U comes before any title exists, it is dropped.
      if (r.NovoTitulo) {
        if (!agora) agora = x.Boleto.Relogio();
        x.Titulo = &x.Boleto.CriarTituloNaLista(*agora);
      } else if (!x.Titulo)
        break;
      x.Linha = linha;
      x.NumeroLinha = i + 1;
      LerRegistro(r.Campos, x);
      // Runs after all fields of the line, so a rule can combine values that the field table has
      // just stored.
      if (r.Regra) r.Regra(x);
      break;
    }
  }
}

}  // namespace

void LerDetalhes(const std::vector<std::string>& retorno, size_t primeira, size_t fim, int inicioChave,
                 int tamanhoChave, std::span<const TFiscRegistroLido> registros, TFiscContextoRetorno& x) {
  LerDetalhesDe(retorno, primeira, fim, inicioChave, tamanhoChave, registros, x,
                [](std::string_view) { return true; });
}

namespace para {
// Goes through the title's setter instead of the field, so whatever checks the setter makes apply
// to a return as well.
void NossoNumero(TFiscContextoRetorno& x, std::string_view v) {
  NaLinha(x.NumeroLinha, [&] { x.T().SetNossoNumero(std::string(v)); });
}
void Carteira(TFiscContextoRetorno& x, std::string_view v) {
  NaLinha(x.NumeroLinha, [&] { x.T().SetCarteira(std::string(v)); });
}
// The 1 is the position inside the slice, which holds nothing but the date.
void Vencimento6(TFiscContextoRetorno& x, std::string_view v) { x.T().SetVencimento(cnab::Data6(v, 1)); }
void Vencimento8(TFiscContextoRetorno& x, std::string_view v) { x.T().SetVencimento(cnab::Data8(v, 1)); }
// The text argument is left aside; ValorLido takes the same slice through the context and applies
// its rule for unreadable amounts.
void ValorDocumento(TFiscContextoRetorno& x, std::string_view) { x.T().SetValorDocumento(ValorLido(x)); }
void MoraJuros(TFiscContextoRetorno& x, std::string_view) {
  // ValorMoraJuros is a double, so the scaled amount is converted before the division; dividing
  // first as an integer would lose the cents.
  x.T().ValorMoraJuros = static_cast<double>(ValorLido(x)) / kMoedaUnidade;
}
}  // namespace para

// ---- shared by the Banco do Brasil family ---------------------------------
// (Banco do Brasil, its Sicoob accounts, Banco da Amazônia); the tariff
// reasons serve any FEBRABAN layout.

void LerSegmentos240(const std::vector<std::string>& retorno, std::span<const TFiscRegistroLido> registros,
                     TFiscContextoRetorno& x) {
  // Lines of another record type are read as empty, so the walk passes them
  // over and the line numbers of its messages stay those of the file.
  LerDetalhesDe(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, 14, 1, registros, x,
                [](std::string_view linha) { return Campo(linha, 8, 1) == "3"; });
  // Linha is a view into the caller's lines. Clearing it keeps the context from pointing into them
  // once they are gone. The walk above has left out the first and the last line of the return, the
  // file's header and trailer.
  x.Linha = {};
}

std::vector<TFiscCampoEscrito> Segmento240Fixo(const char* inicio, const char* letra,
                                               std::initializer_list<TFiscCampoEscrito> resto) {
  using P = TFiscPictureCNAB;
  // Bank, lot and record type come as one text of eight digits: "00100013" is bank 001, lot 0001,
  // type 3. Segmento240 writes the same positions as three fields, with the bank taken from the
  // context.
  std::vector<TFiscCampoEscrito> c{{1, 8, P::Numerico, inicio},
                                   {9, 5, P::Numerico, "Sequencia", fonte::Sequencia},
                                   {14, 1, P::Texto, letra},
                                   {15, 1, P::Texto, ""},
                                   {16, 2, P::Numerico, "Movimento", fonte::Movimento}};
  c.insert(c.end(), resto);
  return c;
}

void para::OcorrenciaLiquidacao400(TFiscContextoRetorno& x, std::string_view codigo, bool comoLido) {
  TFiscTitulo& t = x.T();
  // A field that is not a number counts as 0, which the layout then translates like any other
  // code.
  const int n = static_cast<int>(InteiroOuZero(codigo));
  t.OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(n);
  // Only these codes, 5 to 8, 15 and 46, fill the settlement code and its text. For the others the
  // type is set and both settlement fields keep what they had.
  if ((n >= 5 && n <= 8) || n == 15 || n == 46) {
    // With comoLido the field is kept as it stands, so "06" stays "06"; otherwise the number is
    // written again and gives "6".
    t.CodigoLiquidacao = comoLido ? std::string(codigo) : std::to_string(n);
    t.CodigoLiquidacaoDescricao = x.Layout.TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
  }
}

std::span<const TFiscCodigoTexto> MotivosTarifas() { return kTarifasFebraban; }

// The same number means different things in these Banco do Brasil tables: 0 is "Solicitada pelo
// cliente" here and "Por meio magnético" among the confirmations. The caller has to pick the table
// by the occurrence before it searches for the reason.
std::span<const TFiscCodigoTexto> MotivosBaixaBrasil() {
  // Static, because the returned span only points at the rows; a plain local array would be gone
  // when the function returns.
  static constexpr TFiscCodigoTexto kMotivos[] = {
      {0, "00-Solicitada pelo cliente"},
      {14, "14-Protestado"},
      {18, "18-Por alteração de carteira"},
      {19, "19-Débito automático"},
      {31, "31-Liquidado anteriormente"},
      {32, "32-Habilitado em processo"},
      {33, "33-Incobrável por nosso intermédio"},
      {34, "34-Transferido para créditos em liquidação"},
      {46, "46-Por alteração da variação"},
      {47, "47-Por alteração da variação"},
      {51, "51-Acerto"},
      {90, "90-Baixa automática"},
  };
  return kMotivos;
}

std::span<const TFiscCodigoTexto> MotivosLiquidacaoBrasil() {
  // The codes have gaps, 6 and 8 among them, so a row must be found by its code and not by its
  // position.
  static constexpr TFiscCodigoTexto kMotivos[] = {
      {1, "01-Liquidação normal"},
      {2, "02-Liquidação parcial"},
      {3, "03-Liquidação por saldo"},
      {4, "04-Liquidação com cheque a compensar"},
      {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
      {7, "07-Liquidação na apresentação"},
      {9, "09-Liquidação em cartório"},
  };
  return kMotivos;
}

std::span<const TFiscCodigoTexto> MotivosConfirmacaoBrasil() {
  // Code 18 is found here and in the write-off table with the same text, while 0 differs, so the
  // two tables cannot simply be merged.
  static constexpr TFiscCodigoTexto kMotivos[] = {
      {0, "00-Por meio magnético"},
      {11, "11-Por via convencional"},
      {16, "16-Por alteração do código do cedente"},
      {17, "17-Por alteração da variação"},
      {18, "18-Por alteração de carteira"},
  };
  return kMotivos;
}

std::span<const TFiscCodigoTexto> MotivosTipoCobrancaBrasil() {
  static constexpr TFiscCodigoTexto kMotivos[] = {
      {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
      {52, "52-Reembolso de título vendor ou descontado"},
  };
  return kMotivos;
}

std::span<const TFiscCampoLido> DetalheLido400Brasil() {
  static constexpr TFiscCampoLido kCampos[] = {
      {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
      {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
      {147, 6, para::Vencimento6},
      {153, 13, para::ValorDocumento},
      {176, 6, [](TFiscContextoRetorno& x, std::string_view v) {
         // A zero or unreadable field leaves the credit date unset instead of handing zeros to the
         // date reader.
         if (InteiroOuZero(v) != 0) x.T().DataCredito = cnab::Data6(v, 1);
       }},
      {182, 7, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
  };
  // Other expenses on (189 to 292).
  static constexpr auto kTabela = Concat(kCampos, std::span(para::kValores400).last<7>());
  // The table is put together at compile time and has static storage, so the span stays valid for
  // every caller.
  return kTabela;
}

// ---- address lines ---------------------------------------------------------

std::string Juntar(std::initializer_list<std::string> partes) {
  // Joins the parts of an address with single blanks. Parts that are empty after trimming add no
  // separator: "Rua A ", "" and "12" give "Rua A 12".
  std::string s;
  for (const std::string& p : partes) {
    const std::string t = text::Trim(p);
    if (t.empty()) continue;
    // Testing the result and not the index avoids a leading blank when the first parts are empty.
    if (!s.empty()) s += " ";
    s += t;
  }
  return s;
}

// ---- rows of an occurrence table ------------------------------------------

const TFiscOcorrenciaCNAB* LinhaDoCodigo(const TFiscTabelaOcorrencias& tabela, int codigo, TFiscLayoutRemessa layout) {
  // Returns the row itself and not just one of its values, for callers that need type and text
  // together. The layout is part of the search, so a code with one row per layout gives the right
  // one.
  for (const auto& o : tabela.Linhas())
    if (o.Codigo == codigo && TFiscTabelaOcorrencias::Serve(o, layout)) return &o;
  return nullptr;
}

// The same search starting from the type; null means the layout has no code for it.
const TFiscOcorrenciaCNAB* LinhaDoTipo(const TFiscTabelaOcorrencias& tabela, TFiscTipoOcorrencia tipo,
                                       TFiscLayoutRemessa layout) {
  for (const auto& o : tabela.Linhas())
    if (o.Tipo == tipo && TFiscTabelaOcorrencias::Serve(o, layout)) return &o;
  return nullptr;
}

// ---- segment U dates -------------------------------------------------------

namespace para {
void DatasSegmentoU(TFiscContextoRetorno& x) {
  // Six of the eight digits are enough to tell whether a date is there, since they hold the day
  // and the month: "15032024" is tested as 150320, while zeros leave the title's date as it was.
  if (InteiroOuZero(Campo(x.Linha, 138, 6)) != 0) x.T().DataOcorrencia = cnab::Data8(x.Linha, 138);
  // Tested apart from the occurrence date, so one of the two can be missing without affecting the
  // other.
  if (InteiroOuZero(Campo(x.Linha, 146, 6)) != 0) x.T().DataCredito = cnab::Data8(x.Linha, 146);
}
}  // namespace para

// ---- the trailer of a return ----------------------------------------------

void ConferirTrailer(const std::vector<std::string>& retorno, size_t linhas, size_t posicao, const std::string& arquivo) {
  // Blank lines after the trailer (an editor's or a transfer's last line
  // break) are no records: the trailer is the last line with text.
  size_t n = retorno.size();
  while (n > 0 && retorno[n - 1].find_first_not_of(" \t\r\n") == std::string::npos) --n;
  // `linhas` is the least number of lines a complete return has, and it must be at least 1: the
  // first test then ends the check for an empty return before retorno[n - 1] is touched. The count
  // includes blank lines in the middle of the file, as only those at the end were taken off.
  if (n < linhas || Campo(retorno[n - 1], posicao, 1) != "9")
    throw EFiscBoleto(arquivo + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
}

// ---- FEBRABAN pieces several layouts read alike -----------------------------

namespace {
using TR = TFiscTipoOcorrencia;
// Each code and each type stands here once, so a command can be looked up from either side:
// toRemessaProtestar gives 9 and 9 gives it back. The code is a plain int; the leading zero of a
// two-digit field is added when it is written.
constexpr TFiscOcorrenciaCNAB kLinhasComandosFebraban[] = {
    {2, TR::toRemessaBaixar},
    {3, TR::toRemessaProtestoFinsFalimentares},
    {4, TR::toRemessaConcederAbatimento},
    {5, TR::toRemessaCancelarAbatimento},
    {6, TR::toRemessaAlterarVencimento},
    {7, TR::toRemessaAlterarControleParticipante},
    {8, TR::toRemessaAlterarNumeroControle},
    {9, TR::toRemessaProtestar},
    {18, TR::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, TR::toRemessaCancelarInstrucaoProtesto},
    {22, TR::toRemessaTransfCessaoCreditoIDProd10},
    {23, TR::toRemessaTransferenciaCarteira},
    {24, TR::toRemessaDevTransferenciaCarteira},
    {31, TR::toRemessaOutrasOcorrencias},
    {68, TR::toRemessaAcertarRateioCredito},
    {69, TR::toRemessaCancelarRateioCredito},
};
}  // namespace

const TFiscTabelaOcorrencias kComandosFebraban{kLinhasComandosFebraban};

std::span<const TFiscCampoLido> para::ValoresSegmentoU() { return para::kValoresSegmentoU; }

// For tables that hold the codes of both layouts in one row. The type alone finds the row and the
// layout then selects the column, with C400 for anything that is not c240. `senao` is used only
// when the type has no row.
std::string Movimento(std::span<const TFiscMovimentoLayouts> tabela, TFiscTipoOcorrencia tipo,
                      TFiscLayoutRemessa layout, std::string_view senao) {
  for (const auto& m : tabela)
    if (m.Tipo == tipo) return layout == TFiscLayoutRemessa::c240 ? m.C240 : m.C400;
  return std::string(senao);
}

}  // namespace quinvo::boleto::cnab
