/*
 * Reads from the database what the SPED presses and the monthly assessment work on, saves their
 * settings, and rebuilds a sale's records from its NF-e file. The two large loaders query the
 * sales first and then run further queries for each sale, keeping clients in a map so that each is
 * read once. They return plain structures with null numbers turned into zero. Every routine that
 * writes opens its own transaction and commits as its last database step, so an exception on the
 * way leaves before the commit.
 */
#include "sped/books/data/books_store.h"

#include <map>
#include <set>
#include <tuple>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"
#include "sped/books/sale_rebuild.h"

#include <fstream>
#include <sstream>

namespace quinvo::sped::books {

namespace sql = registries::sql;
using sql::Text;

namespace {

// A null amount counts as zero, so the sums and rates further down need no null test of their own.
double Num(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }
Date Dt(const db::Value& v) { return v.IsNull() ? Date{} : v.ToDate(); }
// A number column read as the text the registers carry ("1234", not "1234.0").
std::string Codigo(const db::Value& v) {
  if (v.IsNull()) return "";
  const std::string t = Text(v);
  // A whole number is written through int64, which also drops leading zeros: "0012" becomes "12".
  // Text that does not parse, or that has a fraction, comes back as it was read.
  auto d = convert::TryParseFloat(t);
  if (d && *d == static_cast<double>(static_cast<int64_t>(*d))) return std::to_string(static_cast<int64_t>(*d));
  return t;
}

using Clientes = std::map<std::string, std::optional<ClienteSped>>;

// The sale's client (`codigo` its NumeroCli), read once per client and kept in
// `clientes`; none when it has no code or no registry row.
const std::optional<ClienteSped>& ClienteDaVenda(db::Connection& c, Clientes& clientes, const db::Value& codigo) {
  const std::string cli = Codigo(codigo);
  // The entry is made before the query, so a client that is not in the registry is remembered as
  // absent and not searched again. The returned reference stays valid while more clients are
  // added, because a std::map does not move its elements.
  auto [it, novo] = clientes.try_emplace(cli);
  if (novo && !cli.empty())
    if (auto k = sql::First(c,
                            "SELECT Nome, Tipo, CPF_CNPJ, InscEstadual, CodMunicipio_NF, InscSuframa, Endereco_NF, "
                            "Numero_NF, Complemento_NF, Bairro_NF FROM CadClientes WHERE CodCliente = ?",
                            {codigo}))
      it->second = ClienteSped{Text((*k)[0]), Text((*k)[1]), Text((*k)[2]), Text((*k)[3]), Text((*k)[4]),
                               Text((*k)[5]), Text((*k)[6]), Text((*k)[7]), Text((*k)[8]), Text((*k)[9])};
  return it->second;
}

using Importacoes = std::map<std::tuple<int, std::string, std::string>, std::string>;

// The EXTIPI of the sale's imported items, by line, group and product.
Importacoes ImportacoesDaVenda(db::Connection& c, int numero_venda) {
  // If two rows share line, group and product, the first one read is kept, since try_emplace does
  // not overwrite.
  Importacoes importacao;
  for (const auto& m : sql::All(c,
                                "SELECT NumeroLanc, CodGrupo, CodProduto, EXTIPI FROM VendasItensImport WHERE "
                                "NumeroVenda = ?",
                                {numero_venda}))
    importacao.try_emplace({sql::Int(m[0]), Text(m[1]), Text(m[2])}, Text(m[3]));
  return importacao;
}

// The first eight columns every item query reads (NumeroLanc, CodGrupo,
// CodProduto, Descricao, Unidade, ClasFiscal, CFOP, SitTributaria) and the
// item's EXTIPI when it was imported.
template <class Item>
void LeItemVenda(Item& it, const sql::Row& i, const Importacoes& importacao) {
  it.NumeroLanc = sql::Int(i[0]);
  it.CodGrupo = Text(i[1]);
  it.CodProduto = Text(i[2]);
  it.Descricao = Text(i[3]);
  it.Unidade = Text(i[4]);
  it.ClasFiscal = Text(i[5]);
  it.CFOP = Text(i[6]);
  it.SitTributaria = Text(i[7]);
  // The search key is made of three fields filled above, so this step must follow them. An item
  // without an import row keeps its EXTIPI untouched.
  if (auto m = importacao.find({it.NumeroLanc, it.CodGrupo, it.CodProduto}); m != importacao.end())
    it.EXTIPI = m->second;
}

// The five placeholders are bound in this order: company, first day, last day, Situacao, TipoNF.
// BETWEEN includes both days. The existence check and the loader share the text, so that both
// speak of the same sales.
constexpr const char* kFiltroVendas =
    " FROM Vendas WHERE CodEmpresa = ? AND DataEmissao BETWEEN ? AND ? AND Situacao = ? AND TipoNF = ?";

}  // namespace

bool ExisteVendaSpedFiscal(db::Connection& c, const FiltroSpedFiscal& f) {
  auto r = sql::First(c, std::string("SELECT COUNT(*)") + kFiltroVendas,
                      {f.Empresa, f.Inicio, f.Fim, f.Situacao, f.TipoNF});
  return r && sql::Int((*r)[0]) > 0;
}

// Walks the sales once, filling each with its client, items and additional data, and gathers the
// products of their items in a set. The product, fiscal and stock queries that follow depend on
// that set and run once per product, however many items name it. The production orders and the
// month's movements are loaded only when the filter asks for them.
DadosSpedFiscal CarregaDadosSpedFiscal(db::Connection& c, const FiltroSpedFiscal& f, const std::string& texto_empresa) {
  DadosSpedFiscal d;
  d.TextoEmpresa = texto_empresa;
  d.Contador = ContadorDaEmpresa(c, f.Empresa);
  d.MarcadorOrdens = f.MarcadorOrdens;
  Clientes clientes;
  std::set<ChaveProduto> produtos;
  for (const auto& r : sql::All(c, std::string("SELECT NumeroVenda, NumeroCli, NumeroNFe, Situacao, TotalICMS") +
                                       kFiltroVendas + " ORDER BY DataEmissao, NumeroVenda",
                                {f.Empresa, f.Inicio, f.Fim, f.Situacao, f.TipoNF})) {
    VendaSped v;
    v.NumeroVenda = sql::Int(r[0]);
    v.NumeroNFe = Codigo(r[2]);
    v.Situacao = Text(r[3]);
    v.TotalICMS = Num(r[4]);
    v.Cliente = ClienteDaVenda(c, clientes, r[1]);
    const Importacoes importacao = ImportacoesDaVenda(c, v.NumeroVenda);
    for (const auto& i : sql::All(c,
                                  "SELECT NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, ClasFiscal, CFOP, "
                                  "SitTributaria, AliquotaICMS, Quantidade, ValorUnitItem, ValorTotalItem, ValorICMS, "
                                  "Emissao FROM VendasItens WHERE NumeroVenda = ? ORDER BY NumeroLanc",
                                  {v.NumeroVenda})) {
      ItemSped it;
      LeItemVenda(it, i, importacao);
      it.AliquotaICMS = Num(i[8]);
      it.Quantidade = Num(i[9]);
      it.ValorUnitItem = Num(i[10]);
      it.ValorTotalItem = Num(i[11]);
      it.ValorICMS = Num(i[12]);
      it.Emissao = Dt(i[13]);
      // Only sales whose Situacao is accepted here bring their products into the later queries.
      // The items of the other sales are still loaded with the sale.
      if (SituacaoEscriturada(v.Situacao)) produtos.insert({it.CodGrupo, it.CodProduto});
      v.Itens.push_back(std::move(it));
    }
    // DadosAdicionais is left unset when there is no row, which keeps a missing row distinct from
    // one with empty texts.
    if (auto a = sql::First(c, "SELECT DadosAdicionais, DadosAdicionais1 FROM VendasDadosAdicionais WHERE NumeroVenda = ?",
                            {v.NumeroVenda}))
      v.DadosAdicionais = std::make_pair(Text((*a)[0]), Text((*a)[1]));
    d.Vendas.push_back(std::move(v));
  }
  for (const auto& r : sql::All(c, "SELECT ValorICMS FROM NFEntradas WHERE CodEmpresa = ? AND DataEntrada BETWEEN ? AND ?",
                                {f.Empresa, f.Inicio, f.Fim}))
    d.Creditos += Num(r[0]);
  for (const auto& r : sql::All(c, "SELECT CFOP, CST, TipoItem, MovFisica, CSTIPI, CSTPIS, CSTCofins FROM VendasItensEFDFiscal"))
    d.Efd.push_back({Text(r[0]), Text(r[1]), Text(r[2]), Text(r[3]), Text(r[4]), Text(r[5]), Text(r[6])});
  // The map is keyed by the result of CfopDigitos, while the value keeps the code as stored. When
  // two rows give the same key, the first one returned by the database stays.
  for (const auto& r : sql::All(c, "SELECT CodFiscalOP, NatOperacao FROM NatOperacao"))
    d.Naturezas.try_emplace(CfopDigitos(Text(r[0])), Text(r[0]), Text(r[1]));
  // The set holds each pair once and in order of group and product, so the lists below are built
  // without repeats.
  for (const ChaveProduto& k : produtos) {
    const db::Value g = k.first, p = k.second;
    for (const auto& r : sql::All(c,
                                  "SELECT CodProduto, Unidade, QtdeAtual, PrecoCompra, ValorBrutoUnit FROM CadProdutos "
                                  "WHERE CodGrupo = ? AND CodProduto = ?",
                                  {g, p}))
      d.Produtos[k].push_back({Text(r[0]), Text(r[1]), Num(r[2]), Num(r[3]), Num(r[4])});
    // An entry is made only when a row is found, so a product missing from Fiscais is one without
    // fiscal data. The same holds for Produtos above.
    if (auto r = sql::First(c, "SELECT CodSitTrib, Ind_Prop FROM CadProdutosFiscal WHERE CodGrupo = ? AND CodProduto = ?",
                            {g, p}))
      d.Fiscais[k] = {Text((*r)[0]), Codigo((*r)[1])};
    // One product may have several stock cards, and each is kept even when it has no movement in
    // the period; its list is then empty.
    for (const auto& h : sql::All(c,
                                  "SELECT CodMovimento FROM MovEstoque WHERE CodGrupo = ? AND CodProduto = ? "
                                  "ORDER BY CodGrupo, CodProduto, CodMovimento",
                                  {g, p})) {
      FichaEstoqueSped ficha;
      ficha.CodMovimento = sql::Int(h[0]);
      // The row id settles the order of movements on the same day, so that repeated loads give the
      // same sequence of balances.
      for (const auto& m : sql::All(c,
                                    "SELECT DataMov, QtdeMov, QtdeAtual, ValorUnitItem, ValorTotalItem FROM "
                                    "MovEstoqueItens WHERE CodMovimento = ? AND DataMov BETWEEN ? AND ? "
                                    "ORDER BY DataMov, IDMOVESTOQUEITENS",
                                    {ficha.CodMovimento, f.Inicio, f.Fim}))
        ficha.Movimentos.push_back({Dt(m[0]), Num(m[1]), Num(m[2]), Num(m[3]), Num(m[4])});
      d.Fichas[k].push_back(std::move(ficha));
    }
  }
  if (f.MarcadorOrdens) {
    for (const auto& r : sql::All(c,
                                  "SELECT CodOP, CodProduto, TipoProd, QtdeProd, DataEmissao, DataInicial, DataFinal "
                                  "FROM CadProdutosOPInc WHERE DataEmissao BETWEEN ? AND ? AND QtdeProd > 0",
                                  {f.Inicio, f.Fim})) {
      OrdemProducaoSped o{Codigo(r[0]), Text(r[1]), Text(r[2]), Num(r[3]), Dt(r[4]), Dt(r[5]), Dt(r[6]), {}};
      // Bound with the column's own value, not with the text made by Codigo, so the comparison
      // uses the code exactly as stored.
      for (const auto& x : sql::All(c, "SELECT CodProduto, QtdeBaixar FROM CadProdutosOPIncExtra WHERE CodOP = ?", {r[0]}))
        o.Insumos.emplace_back(Text(x[0]), Num(x[1]));
      d.Ordens.push_back(std::move(o));
    }
  }
  // A MesRef of zero or less means that no month was asked for, and the list stays empty. Unlike
  // the cards above, this takes the movements of all products, whether or not a sale in the period
  // names them.
  if (f.MesRef > 0)
    for (const auto& r : sql::All(c,
                                  "SELECT m.CodProduto, i.QtdeMov FROM MovEstoqueItens i LEFT JOIN MovEstoque m ON "
                                  "m.CodMovimento = i.CodMovimento WHERE EXTRACT(MONTH FROM i.DataMov) = ? AND "
                                  "EXTRACT(YEAR FROM i.DataMov) = ? ORDER BY i.DataMov, i.IDMOVESTOQUEITENS",
                                  {f.MesRef, f.AnoRef}))
      d.MovimentosMes.push_back({Text(r[0]), Num(r[1])});
  return d;
}

// ---- settings ----

std::optional<ConfigSpedFiscal> LeConfigSpedFiscal(db::Connection& c, int empresa) {
  auto r = sql::First(c, "SELECT ArqSpedFiscal, BlocoSpedFiscal, ContrIPI_BL0 FROM CadEmpresasSped WHERE CodEmpresa = ?",
                      {empresa});
  // No row gives nullopt, which a caller can tell from a saved row whose settings are all empty.
  if (!r) return std::nullopt;
  return ConfigSpedFiscal{Text((*r)[0]), Text((*r)[1]), Text((*r)[2])};
}

void GravaConfigSpedFiscal(db::Connection& c, int empresa, const ConfigSpedFiscal& cfg) {
  sql::Transaction t(c);
  const sql::Columns cols = {{"ArqSpedFiscal", sql::OrNull(cfg.ArqSpedFiscal)},
                             {"BlocoSpedFiscal", sql::OrNull(cfg.BlocoSpedFiscal)},
                             {"ContrIPI_BL0", sql::OrNull(cfg.ContrIPI_BL0)}};
  // The update is tried first, and a count of zero means the company has no row yet. Only the
  // insert needs CodEmpresa among the columns, so it is added to a copy there.
  if (sql::UpdateWhere(c, "CadEmpresasSped", cols, "CodEmpresa", empresa) == 0) {
    sql::Columns novo = cols;
    novo.insert(novo.begin(), {"CodEmpresa", empresa});
    sql::Insert(c, "CadEmpresasSped", novo);
  }
  t.Commit();
}

// Every block keeps its place between bars, and one that is off leaves its place empty. Marks 0, 5
// and 6 give "|0|C||||H|K||".
std::string MontaBlocoSpedFiscal(const bool m[8]) {
  static const char* kLetras[8] = {"0", "C", "D", "E", "G", "H", "K", "1"};
  std::string s = "|";
  for (int i = 0; i < 8; ++i) {
    // Block C goes out whenever block 0 is marked, even if its own mark is off.
    const bool on = m[i] || (i == 1 && m[0]);
    s += (on ? std::string(kLetras[i]) : std::string()) + "|";
  }
  return s;
}

// ---- the accountant ----

namespace {

// DaLinha reads these columns by position, and both accountant queries use this list. A column
// added or moved here must be matched there, in the same place.
constexpr const char* kColunasContador =
    "Nome_Cont, CPF_Cont, CRC_Cont, CNPJ_Cont, Cep_Cont, Endereco_Cont, Numero_Cont, Complemento_Cont, Bairro_Cont, "
    "DDD_Cont, Fone_Cont, Fax_Cont, Email_Cont, CodMunicipio_Cont";

ContadorSped DaLinha(const sql::Row& r) {
  return {Text(r[0]), Text(r[1]), Text(r[2]), Text(r[3]), Text(r[4]),  Text(r[5]),  Text(r[6]),
          Text(r[7]), Text(r[8]), Text(r[9]), Text(r[10]), Text(r[11]), Text(r[12]), Codigo(r[13])};
}

}  // namespace

// The query has no order and no company: it takes whichever row the database returns first.
std::optional<ContadorSped> LeContador(db::Connection& c) {
  auto r = sql::First(c, std::string("SELECT FIRST 1 ") + kColunasContador + " FROM CadEmpresasCont");
  if (!r) return std::nullopt;
  return DaLinha(*r);
}

// Prefers the accountant registered for the company and otherwise falls back to the first row of
// the table, whatever company it belongs to. The result is empty only when that table gives no row
// at all.
std::optional<ContadorSped> ContadorDaEmpresa(db::Connection& c, int empresa) {
  if (auto r = sql::First(c, std::string("SELECT FIRST 1 ") + kColunasContador +
                                 " FROM CadEmpresasCont WHERE CodEmpresa = ?",
                          {empresa}))
    return DaLinha(*r);
  return LeContador(c);
}

void GravaContador(db::Connection& c, const ContadorSped& k) {
  db::Value mun;
  // A blank municipality is stored as null. One that is not an integer throws here, before the
  // transaction opens, so nothing has been written yet.
  if (!text::Trim(k.CodMunicipio_Cont).empty()) {
    auto v = convert::TryParseInteger(text::Trim(k.CodMunicipio_Cont));
    if (!v) throw Exception("'" + text::Trim(k.CodMunicipio_Cont) + "' não é um valor inteiro válido");
    mun = *v;
  }
  const sql::Columns cols = {
      {"Nome_Cont", k.Nome_Cont},         {"CPF_Cont", k.CPF_Cont},
      {"CRC_Cont", k.CRC_Cont},           {"CNPJ_Cont", k.CNPJ_Cont},
      {"Cep_Cont", RemoveCaracteresEspeciais(k.Cep_Cont)}, {"Endereco_Cont", k.Endereco_Cont},
      {"Numero_Cont", k.Numero_Cont},     {"Complemento_Cont", k.Complemento_Cont},
      {"Bairro_Cont", k.Bairro_Cont},     {"DDD_Cont", k.DDD_Cont},
      {"Fone_Cont", k.Fone_Cont},         {"Fax_Cont", k.Fax_Cont},
      {"Email_Cont", k.Email_Cont},       {"CodMunicipio_Cont", mun}};
  sql::Transaction t(c);
  // The table has no key of its own: the first row is the one the reads see first.
  std::string sets;
  for (const auto& [nome, v] : cols) sets += (sets.empty() ? "" : ", ") + nome + " = ?";
  // RDB$DB_KEY is Firebird's own address of a row, and it confines the update to a single one. In
  // an empty table the subquery yields null, which equals nothing, so no row changes and the
  // insert below takes over.
  auto st = c.Prepare("UPDATE CadEmpresasCont SET " + sets +
                      " WHERE RDB$DB_KEY = (SELECT FIRST 1 RDB$DB_KEY FROM CadEmpresasCont)");
  int i = 0;
  // Binds in the order in which the loop above wrote the placeholders; both walk `cols`.
  for (const auto& [nome, v] : cols) st->Bind(i++, v);
  st->Execute();
  if (st->RowsAffected() == 0) sql::Insert(c, "CadEmpresasCont", cols);
  t.Commit();
}

// ---- the items' ICMS/IPI details ----

namespace {
// Both sides are trimmed, so padding in the table or spaces typed by the user do not hide an
// existing pair.
std::optional<sql::Row> LinhaEfdFiscal(db::Connection& c, const std::string& cfop, const std::string& cst) {
  // One row per pair as the item holds it: "5.102" and "5102" are two pairs.
  return sql::First(c, "SELECT FIRST 1 CFOP, CST, TipoItem, MovFisica, CSTIPI, CSTPIS, CSTCofins FROM "
                       "VendasItensEFDFiscal WHERE TRIM(CFOP) = ? AND TRIM(CST) = ?",
                    {text::Trim(cfop), text::Trim(cst)});
}
}  // namespace

std::optional<EfdFiscalItem> LeEfdFiscalItem(db::Connection& c, const std::string& cfop, const std::string& cst) {
  auto r = LinhaEfdFiscal(c, cfop, cst);
  if (!r) return std::nullopt;
  return EfdFiscalItem{Text((*r)[0]), Text((*r)[1]), Text((*r)[2]), Text((*r)[3]),
                       Text((*r)[4]), Text((*r)[5]), Text((*r)[6])};
}

// Changes the row LinhaEfdFiscal finds for the pair, or adds one when there is none. `cols` holds
// only the details, because the pair itself is written on insert alone and an existing row keeps
// its spelling.
void GravaEfdFiscalItem(db::Connection& c, const EfdFiscalItem& i) {
  sql::Transaction t(c);
  const sql::Columns cols = {{"TipoItem", i.TipoItem}, {"MovFisica", i.MovFisica}, {"CSTIPI", i.CSTIPI},
                             {"CSTPIS", i.CSTPIS},     {"CSTCofins", i.CSTCofins}};
  if (auto r = LinhaEfdFiscal(c, i.CFOP, i.CST)) {
    std::string sets;
    for (const auto& [n, v] : cols) sets += (sets.empty() ? "" : ", ") + n + " = ?";
    auto st = c.Prepare("UPDATE VendasItensEFDFiscal SET " + sets + " WHERE CFOP = ? AND CST = ?");
    int k = 0;
    for (const auto& [n, v] : cols) st->Bind(k++, v);
    // The lookup compared trimmed text while this condition compares the columns as they are, so
    // the row's own values are bound and not the caller's. The details took positions 0 to 4, and
    // the pair takes 5 and 6.
    st->Bind(k++, (*r)[0]);
    st->Bind(k, (*r)[1]);
    st->Execute();
  } else {
    sql::Columns novo = cols;
    novo.insert(novo.begin(), {{"CFOP", i.CFOP}, {"CST", i.CST}});
    sql::Insert(c, "VendasItensEFDFiscal", novo);
  }
  t.Commit();
}

// ---- the rebuild of a sale from its NF-e ----

namespace {

// Puts the punctuation of a CPF or CNPJ on bare digits, chosen by length: 11222333000181 becomes
// 11.222.333/0001-81. Any other length comes back unchanged. The carrier lookup and the carrier
// insert both use this form, so a carrier added once is found the next time.
std::string Mascara(const std::string& d) {
  if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
  if (d.size() == 14)
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
  return d;
}

// One loaded document's records of the sale (inside the caller's transaction).
void RecompoeDaNFe(db::Connection& c, int venda, const NFeRecomposta& n);

}  // namespace

// Finds the sale's XML through its access key, loads it with the component and writes the missing
// records. The file is read and parsed before the transaction opens, so a failure there has
// touched no table. All documents in the file are then written under one commit.
Recomposicao RecompoeVenda(db::Connection& c, nfe::TFiscNFe& componente, int venda, const Date& emissao, int empresa,
                           const std::string& texto_empresa) {
  const std::filesystem::path pasta = PastaXmlVenda(empresa, ExtraiCampo(91, "|", texto_empresa) == "SIM", emissao);
  auto k = sql::First(c, "SELECT ChaveAcesso, Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda});
  // A key alone is not enough: without a protocol the sale is treated as having no NF-e to rebuild
  // from.
  if (!k || Text((*k)[1]).empty()) return Recomposicao::SemChave;
  const auto arquivo = ArquivoNFeVenda(pasta, Text((*k)[0]));
  if (!arquivo || !std::filesystem::is_regular_file(*arquivo)) return Recomposicao::XmlNaoEncontrado;
  // Asked only after the regular-file test, since file_size throws on a missing file, and before
  // the content is read into memory.
  if (std::filesystem::file_size(*arquivo) > kMaxXmlRecomposicao)
    throw Exception("O arquivo XML excede o tamanho máximo de 8 MiB!");
  // Opened in binary so that the bytes reach the loader unchanged on every platform.
  std::ifstream in(*arquivo, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::vector<NFeRecomposta> notas = CarregaNFeRecomposta(componente, ss.str(), *arquivo, pasta);
  sql::Transaction t(c);
  for (const NFeRecomposta& n : notas) {
    // A document without a positive number or without a key is passed over, and the others in the
    // file are still written.
    if (n.nNF <= 0 || n.chave.empty()) continue;
    RecompoeDaNFe(c, venda, n);
  }
  t.Commit();
  return Recomposicao::Recomposta;
}

namespace {

// Fills what the sale lacks and leaves the rest: transport, additional data and items are written
// only when the sale has no row of that kind, so a second run does not double them. The
// VendasCodFiscalOP row is the exception, as it is rewritten on each run. Its CFOP comes last
// because it is taken from the items.
void RecompoeDaNFe(db::Connection& c, int venda, const NFeRecomposta& n) {
  // Changes the first row of `tabela` that matches `chave`, or adds one
  // holding the key and the columns.
  auto primeira_ou_nova = [&](const std::string& tabela, const sql::Columns& chave, const sql::Columns& cols) {
    std::string onde;
    // Key columns are joined with AND, and `valores` keeps their values in the same order for both
    // the search and the update.
    for (const auto& [nome, v] : chave) onde += (onde.empty() ? "" : " AND ") + nome + " = ?";
    std::vector<db::Value> valores;
    for (const auto& [nome, v] : chave) valores.push_back(v);
    auto busca = c.Prepare("SELECT FIRST 1 1 FROM " + tabela + " WHERE " + onde);
    for (size_t i = 0; i < valores.size(); ++i) busca->Bind(static_cast<int>(i), valores[i]);
    busca->Execute();
    sql::Row achada;
    const bool existe = busca->Fetch(achada);
    // Releases the search statement before the same table is changed.
    busca.reset();
    if (existe) {
      std::string sets;
      for (const auto& [nome, v] : cols) sets += (sets.empty() ? "" : ", ") + nome + " = ?";
      // The address of the first match limits the change to one row even when several share the
      // key. The SET values come first in the text and the key values after them, inside the
      // subquery, so one index runs through both loops.
      auto st = c.Prepare("UPDATE " + tabela + " SET " + sets + " WHERE RDB$DB_KEY = (SELECT FIRST 1 RDB$DB_KEY FROM " +
                          tabela + " WHERE " + onde + ")");
      int i = 0;
      for (const auto& [nome, v] : cols) st->Bind(i++, v);
      for (const auto& v : valores) st->Bind(i++, v);
      st->Execute();
    } else {
      sql::Columns novo = chave;
      novo.insert(novo.end(), cols.begin(), cols.end());
      sql::Insert(c, tabela, novo);
    }
  };
  // Used twice for the sale: the first call creates the row if needed, and the second finds that
  // row and adds the CFOP to it.
  auto cfop_row = [&](const sql::Columns& cols) {
    primeira_ou_nova("VendasCodFiscalOP", {{"NumeroVenda", venda}}, cols);
  };
  cfop_row({{"NatOperacao", n.natOp}});
  if (!sql::First(c, "SELECT FIRST 1 NumeroVenda FROM VendasTransp WHERE NumeroVenda = ?", {venda})) {
    std::optional<std::string> transporte;
    const std::string digitos = RemoveCaracteresEspeciais(n.CNPJCPF);
    // These three names stand for themselves: the text goes straight into Transporte and no
    // carrier is looked up or registered. Any other name needs a document number too; without one
    // Transporte is left out of the insert.
    if (n.xNome == "RETIRA" || n.xNome == "O PRÓPRIO" || n.xNome == "NOSSO CARRO") {
      transporte = n.xNome;
    } else if (!n.xNome.empty() && !digitos.empty()) {
      const std::string doc = Mascara(digitos);
      // Only a CPF (11) or a CNPJ (14) is looked up; any other length registers the carrier without one.
      std::optional<sql::Row> achado;
      if (digitos.size() == 11 || digitos.size() == 14)
        achado = sql::First(c, std::string("SELECT FIRST 1 CodTransportadora FROM CadTransportadora WHERE ") +
                                   (digitos.size() == 11 ? "CPF" : "CNPJ") + " = ?",
                            {doc});
      int cod = 0;
      if (achado) {
        cod = sql::Int((*achado)[0]);
      } else {
        // No carrier has this document, so one is registered and its new code is used for the
        // sale. The document goes into CPF or CNPJ by its length, the other column stays null, and
        // with an odd length both are null along with Tipo.
        cod = sql::Insert(c, "CadTransportadora",
                          {{"Nome", Maiusculas(n.xNome)},
                           {"CPF", digitos.size() == 11 ? db::Value(doc) : db::Value()},
                           {"CNPJ", digitos.size() == 14 ? db::Value(doc) : db::Value()},
                           {"Tipo", digitos.size() == 11 ? db::Value("F") : digitos.size() == 14 ? db::Value("J") : db::Value()},
                           {"InscEstadual", n.IE},
                           {"Estado", n.UF},
                           {"Endereco", Maiusculas(n.xEnder)},
                           {"Cidade", Maiusculas(n.xMun)}},
                          "CodTransportadora");
      }
      // Kept as text because the same column also takes the fixed names above.
      transporte = std::to_string(cod);
    }
    sql::Columns cols = {{"NumeroVenda", venda}};
    if (transporte) cols.emplace_back("Transporte", *transporte);
    if (!n.FreteConta.empty()) cols.emplace_back("FreteConta", n.FreteConta);
    cols.emplace_back("UFVeiculo", n.UFVeiculo);
    cols.emplace_back("PlacaVeiculo", n.placa);
    cols.emplace_back("ANTT", n.RNTC);
    // Without a volume in the document these columns are left out of the insert, so that zeros are
    // not recorded as real weights and quantities.
    if (n.TemVolume) {
      cols.emplace_back("QuantidadeTransp", std::to_string(n.qVol));
      cols.emplace_back("EspecieTransp", n.esp);
      cols.emplace_back("MarcaTransp", n.marca);
      cols.emplace_back("PesoBruto", NumeroTexto(n.pesoB));
      cols.emplace_back("PesoLiquido", NumeroTexto(n.pesoL));
    }
    sql::Insert(c, "VendasTransp", cols);
  }
  if (!n.infCpl.empty() && !sql::First(c, "SELECT FIRST 1 NumeroVenda FROM VendasDadosAdicionais WHERE NumeroVenda = ?",
                                       {venda}))
    sql::Insert(c, "VendasDadosAdicionais", {{"NumeroVenda", venda}, {"DadosAdicionais", n.infCpl}});
  // Ends up with the CFOP for the sale's header row: from the items added here, or from those the
  // sale already had.
  std::string ultimo_cfop;
  if (!sql::First(c, "SELECT FIRST 1 NumeroVenda FROM VendasItens WHERE NumeroVenda = ?", {venda})) {
    for (const ItemRecomposto& it : n.Itens) {
      // The same upper-case code goes into the item and into its import row. ImportacoesDaVenda
      // later joins the two by line, group and product, so a different spelling in either would
      // lose the EXTIPI.
      const std::string prod = Maiusculas(it.cProd);
      sql::Columns cols = {{"NumeroVenda", venda},
                           {"NumeroLanc", it.nItem},
                           {"Emissao", n.dEmi},
                           {"CodGrupo", "LANCLIVRE"},
                           {"CodProduto", prod},
                           {"Descricao", Maiusculas(it.xProd)},
                           {"Unidade", Maiusculas(it.uCom)},
                           {"ValorICMSRet", it.vICMSSTRet},
                           {"ClasFiscal", it.NCM},
                           {"CFOP", it.CFOP},
                           {"Quantidade", it.qCom},
                           {"AliquotaIPI", it.pIPI},
                           {"AliquotaICMS", it.pICMS},
                           {"ReducaoICMS", 0.0},
                           {"ValorUnitItem", it.vUnCom},
                           {"ValorTotalItem", it.vProd},
                           {"ValorICMS", it.vICMS},
                           {"ValorIPI", it.vIPI},
                           {"ValorPIS", it.vPIS},
                           {"ValorCofins", it.vCOFINS}};
      // An empty tax situation is left out of the insert instead of being stored as empty text.
      if (!it.SitTributaria.empty()) cols.emplace_back("SitTributaria", it.SitTributaria);
      sql::Insert(c, "VendasItens", cols);
      // Only an item with an EXTIPI gets an import row, and the declaration's fields are added to
      // it only when the document carries a declaration.
      if (!it.EXTIPI.empty()) {
        sql::Columns imp = {{"EXTIPI", it.EXTIPI}};
        if (it.TemDI) {
          imp.emplace_back("NumDocImp", it.nDI);
          imp.emplace_back("DataDocImp", it.dDI);
          imp.emplace_back("LocalDesembaraco", Maiusculas(it.xLocDesemb));
          imp.emplace_back("UFDesembaraco", it.UFDesemb);
          imp.emplace_back("DataDesembaraco", it.dDesemb);
          imp.emplace_back("CodExportador", it.cExportador);
        }
        primeira_ou_nova("VendasItensImport",
                         {{"NumeroVenda", venda}, {"NumeroLanc", it.nItem}, {"CodGrupo", "LANCLIVRE"}, {"CodProduto", prod}},
                         imp);
      }
      // Either text is enough to write the row, and both are then stored, the other one empty.
      if (!it.xPed.empty() || !it.infAdProd.empty())
        primeira_ou_nova("VendasItensInfAdProd", {{"NumeroVenda", venda}, {"NumeroLanc", it.nItem}},
                         {{"xPed", Maiusculas(it.xPed)},
                          {"nItemPed", it.nItemPed},
                          {"InfAdProd", Maiusculas(it.infAdProd)}});
      // Overwritten on every turn, so the last item's CFOP is the one that stays.
      ultimo_cfop = it.CFOP;
    }
  } else if (auto p = sql::First(c, "SELECT FIRST 1 CFOP FROM VendasItens WHERE NumeroVenda = ? ORDER BY NumeroLanc",
                                 {venda})) {
    // For items already in the sale the first line decides, whereas freshly added items leave the
    // CFOP of the last.
    ultimo_cfop = Text((*p)[0]);
  }
  cfop_row({{"CodFiscalOP", ultimo_cfop}});
}

}  // namespace

// ---- the EFD-Contribuições press ----

namespace {
// Both spellings are listed because the columns hold either, and the comparisons trim only spaces.
// A sale is left out when any of its CFOP rows is in this list, and a single item when its own
// CFOP is.
constexpr const char* kCfopsFora = "('5929', '6929', '5.929', '6.929')";
}  // namespace

// Builds the query from the filters that are set: one without a value puts no limit on the sales,
// while one holding empty text matches none. The rows are then completed one by one with client,
// invoice count, freight and items.
std::vector<VendaContrib> CarregaSelecaoContrib(db::Connection& c, const FiltroContrib& f) {
  std::vector<VendaContrib> out;
  // A box without a list item matches no sale.
  if ((f.Situacao && f.Situacao->empty()) || (f.TipoNF && f.TipoNF->empty())) return out;
  // The sale's CFOP and key live in their own tables: the first row of each.
  std::string q =
      "SELECT v.NumeroVenda, v.NumeroCli, v.NumeroNFe, v.NumeroNFSe, v.Situacao, (SELECT FIRST 1 f.CodFiscalOP FROM "
      "VendasCodFiscalOP f WHERE f.NumeroVenda = v.NumeroVenda), (SELECT FIRST 1 k.ChaveAcesso FROM "
      "VendasChaveProtNFe k WHERE k.NumeroVenda = v.NumeroVenda), v.DataEmissao, v.TotalGeral, v.TotalDesc, "
      "v.TotalProd, v.ValorFrete, v.ValorSeguro, v.ValorODA, v.BaseCalcICMS, v.TotalICMS, v.BaseCalcICMSSB, "
      "v.TotalICMSSB, v.TotalIPI, v.TotalPIS, v.TotalCofins, v.TotalPISST, v.TotalCofinsST, v.TotalISS FROM Vendas v "
      "WHERE v.CodEmpresa = ? AND NOT EXISTS (SELECT 1 FROM VendasCodFiscalOP f WHERE f.NumeroVenda = v.NumeroVenda "
      "AND TRIM(f.CodFiscalOP) IN " +
      std::string(kCfopsFora) + ") AND v.DataEmissao BETWEEN ? AND ?";
  // The values must follow the order of the placeholders in the text. The optional conditions are
  // appended after these three, each together with its value.
  std::vector<db::Value> params = {f.Empresa, f.Inicio, f.Fim};
  if (f.Situacao) {
    q += " AND v.Situacao = ?";
    params.emplace_back(*f.Situacao);
  }
  if (f.TipoNF) {
    q += " AND v.TipoNF = ?";
    params.emplace_back(*f.TipoNF);
  }
  q += " ORDER BY v.Nome, v.NumeroVenda";
  auto st = c.Prepare(q);
  for (size_t i = 0; i < params.size(); ++i) st->Bind(static_cast<int>(i), params[i]);
  st->Execute();
  // The whole selection is fetched before the loop below starts its own queries for each sale.
  std::vector<sql::Row> linhas;
  sql::Row r;
  while (st->Fetch(r)) linhas.push_back(r);
  Clientes clientes;
  for (const auto& r : linhas) {
    VendaContrib v;
    v.NumeroVenda = sql::Int(r[0]);
    v.NumeroNFe = Codigo(r[2]);
    v.NumeroNFSe = Codigo(r[3]);
    v.Situacao = Text(r[4]);
    v.CodFiscalOP = Text(r[5]);
    v.ChaveAcesso = Text(r[6]);
    v.DataEmissao = Dt(r[7]);
    // The targets stand in the order of the query's columns, from TotalGeral at index 8 to
    // TotalISS at 23. A column inserted in the query shifts every value after it unless this list
    // changes with it.
    double* valores[] = {&v.TotalGeral, &v.TotalDesc, &v.TotalProd, &v.ValorFrete, &v.ValorSeguro, &v.ValorODA,
                         &v.BaseCalcICMS, &v.TotalICMS, &v.BaseCalcICMSSB, &v.TotalICMSSB, &v.TotalIPI, &v.TotalPIS,
                         &v.TotalCofins, &v.TotalPISST, &v.TotalCofinsST, &v.TotalISS};
    for (size_t i = 0; i < std::size(valores); ++i) *valores[i] = Num(r[8 + i]);
    v.Cliente = ClienteDaVenda(c, clientes, r[1]);
    if (auto n = sql::First(c, "SELECT COUNT(*) FROM VendasFatura WHERE NumeroVenda = ?", {v.NumeroVenda}))
      v.Faturas = sql::Int((*n)[0]);
    if (auto t = sql::First(c, "SELECT FIRST 1 FreteConta FROM VendasTransp WHERE NumeroVenda = ?", {v.NumeroVenda}))
      v.FreteConta = Text((*t)[0]);
    const Importacoes importacao = ImportacoesDaVenda(c, v.NumeroVenda);
    // NOT IN gives unknown for a null CFOP and would drop the item, so the null test keeps items
    // that have no code yet.
    for (const auto& i : sql::All(c,
                                  "SELECT NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, ClasFiscal, CFOP, "
                                  "SitTributaria, Quantidade, ValorUnitItem, ValorTotalItem, Desconto, AliquotaICMS, "
                                  "ValorICMS, AliquotaIPI, ValorIPI, ValorPIS, Emissao FROM VendasItens WHERE "
                                  "NumeroVenda = ? AND (CFOP IS NULL OR TRIM(CFOP) NOT IN " +
                                      std::string(kCfopsFora) + ") ORDER BY NumeroLanc",
                                  {v.NumeroVenda})) {
      ItemContrib it;
      LeItemVenda(it, i, importacao);
      // The targets follow columns 8 to 16. The last receives ValorPIS, an amount, and holds it
      // only until it is turned into a rate below.
      double* nums[] = {&it.Quantidade, &it.ValorUnitItem, &it.ValorTotalItem, &it.Desconto, &it.AliquotaICMS,
                        &it.ValorICMS, &it.AliquotaIPI, &it.ValorIPI, &it.AliquotaPIS};
      for (size_t k = 0; k < std::size(nums); ++k) *nums[k] = Num(i[8 + k]);
      it.Emissao = Dt(i[17]);
      // The items keep the PIS amount, not its rate: the rate it stands for.
      it.AliquotaPIS = it.AliquotaPIS > 0 && it.ValorTotalItem > 0 ? it.AliquotaPIS / it.ValorTotalItem * 100 : 0;
      v.Itens.push_back(std::move(it));
    }
    out.push_back(std::move(v));
  }
  return out;
}

// Changes the CFOP of one line of one sale. If the line does not exist nothing is added and
// nothing is reported.
void GravaCfopItemContrib(db::Connection& c, int numero_venda, int numero_lanc, const std::string& cfop) {
  sql::Transaction t(c);
  sql::Run(c, "UPDATE VendasItens SET CFOP = ? WHERE NumeroVenda = ? AND NumeroLanc = ?",
           {db::Value(cfop), db::Value(static_cast<int64_t>(numero_venda)), db::Value(static_cast<int64_t>(numero_lanc))});
  t.Commit();
}

std::vector<EfdContribItem> LeEfdContrib(db::Connection& c) {
  std::vector<EfdContribItem> out;
  // Each row fills the structure by position, so the order of the columns must stay that of the
  // fields in EfdContribItem.
  for (const auto& r : sql::All(c,
                                "SELECT CFOP, CST, TipoItem, NatBCCred_BLA, NatBCCred_BLF, MovFisica, CSTIPI, "
                                "CSTPIS_BLA, CSTPIS_BLC, CSTPIS_BLF, CSTCofins_BLA, CSTCofins_BLC, CSTCofins_BLF, "
                                "CodContrSocial FROM VendasItensEFDPISCOFINS"))
    out.push_back({Text(r[0]), Text(r[1]), Text(r[2]), Text(r[3]), Text(r[4]), Text(r[5]), Text(r[6]), Text(r[7]),
                   Text(r[8]), Text(r[9]), Text(r[10]), Text(r[11]), Text(r[12]), Text(r[13])});
  return out;
}

namespace {
// Runs in step with CamposContrib: the column at each place belongs to the field at the same place
// there. Both hold 15 entries, and one added to a single list would send values to the wrong
// fields or past the end.
constexpr const char* kColunasContrib[] = {
    "ArqSpedPISCOFINS",          "BlocoSpedPISCOFINS",        "IndSitEspecial_BL0_PICO",
    "IndNatPJ_BL0_PICO",         "IndAtiv_BL0_PICO",          "CodIndIncTribPer_BL0_PICO",
    "CodIndCritEscrAp_BL0_PICO", "IndTipoOper_BLA_PICO",      "ModeloDocFiscal",
    "IndTipoOper_BLF_PICO",      "IndCredito_BLM_PICO",       "IndOpUtilCredDispPer_BLM_PICO",
    "ModEquipECF",               "NumSerieECF",               "NumCaixaECF"};
// The pointers lead into `k` and are good only while that object lives and stays where it is.
std::vector<std::string*> CamposContrib(ConfigSpedContrib& k) {
  return {&k.ArqSpedPISCOFINS,          &k.BlocoSpedPISCOFINS,   &k.IndSitEspecial_BL0_PICO,
          &k.IndNatPJ_BL0_PICO,         &k.IndAtiv_BL0_PICO,     &k.CodIndIncTribPer_BL0_PICO,
          &k.CodIndCritEscrAp_BL0_PICO, &k.IndTipoOper_BLA_PICO, &k.ModeloDocFiscal,
          &k.IndTipoOper_BLF_PICO,      &k.IndCredito_BLM_PICO,  &k.IndOpUtilCredDispPer_BLM_PICO,
          &k.ModEquipECF,               &k.NumSerieECF,          &k.NumCaixaECF};
}
}  // namespace

std::optional<ConfigSpedContrib> LeConfigSpedContrib(db::Connection& c, int empresa) {
  std::string cols;
  for (const char* n : kColunasContrib) cols += (cols.empty() ? "" : ", ") + std::string(n);
  auto r = sql::First(c, "SELECT " + cols + " FROM CadEmpresasSped WHERE CodEmpresa = ?", {empresa});
  if (!r) return std::nullopt;
  ConfigSpedContrib k;
  auto campos = CamposContrib(k);
  // Writes through the pointers into `k`, so the loop fills the object returned below.
  for (size_t i = 0; i < campos.size(); ++i) *campos[i] = Text((*r)[i]);
  return k;
}

void GravaConfigSpedContrib(db::Connection& c, int empresa, const ConfigSpedContrib& cfg) {
  // CamposContrib needs an object it may write to, so the constant settings are copied first; the
  // caller's are not changed.
  ConfigSpedContrib k = cfg;
  auto campos = CamposContrib(k);
  sql::Columns cols;
  // ModeloDocFiscal is read with the other settings but not written here, so a value already in
  // the table outlives the save.
  for (size_t i = 0; i < campos.size(); ++i)
    if (std::string(kColunasContrib[i]) != "ModeloDocFiscal") cols.emplace_back(kColunasContrib[i], sql::OrNull(*campos[i]));
  sql::Transaction t(c);
  // As with the ICMS/IPI settings, which share this table, a company without a row gets one. An
  // existing row has only the columns listed here changed, so the other press's settings stay.
  if (sql::UpdateWhere(c, "CadEmpresasSped", cols, "CodEmpresa", empresa) == 0) {
    cols.insert(cols.begin(), {"CodEmpresa", empresa});
    sql::Insert(c, "CadEmpresasSped", cols);
  }
  t.Commit();
}

// ---- the monthly assessment ----

std::vector<DocumentoApuracao> LeDocumentosApuracao(db::Connection& c, int empresa, int ano, int mes) {
  std::vector<DocumentoApuracao> out;
  // The values are bound month before year, as the query has them, although the function takes the
  // year first. The last column counts the CFOP rows so that a missing row can be told from a null
  // code.
  for (const auto& r : sql::All(c,
                                "SELECT v.NumeroVenda, v.DataEmissao, v.NumeroNFe, v.Situacao, v.TipoNF, v.TotalICMS, "
                                "v.TotalICMSSB, v.TotalIPI, v.TotalPIS, v.TotalCofins, v.TotalGeral, v.TotalProd, "
                                "v.TotalISS, (SELECT FIRST 1 f.CodFiscalOP FROM VendasCodFiscalOP f WHERE "
                                "f.NumeroVenda = v.NumeroVenda), (SELECT COUNT(*) FROM VendasCodFiscalOP f WHERE "
                                "f.NumeroVenda = v.NumeroVenda) FROM Vendas v WHERE v.CodEmpresa = ? AND "
                                "EXTRACT(MONTH FROM v.DataEmissao) = ? AND EXTRACT(YEAR FROM v.DataEmissao) = ? AND "
                                "v.Situacao IN ('NF', 'NFSE') ORDER BY v.NumeroVenda",
                                {empresa, mes, ano})) {
    DocumentoApuracao d;
    d.NumeroVenda = sql::Int(r[0]);
    d.DataEmissao = Dt(r[1]);
    d.NumeroNFe = Codigo(r[2]);
    d.Situacao = Text(r[3]);
    d.TipoNF = Text(r[4]);
    d.TotalICMS = Num(r[5]);
    d.TotalICMSSB = Num(r[6]);
    d.TotalIPI = Num(r[7]);
    d.TotalPIS = Num(r[8]);
    d.TotalCofins = Num(r[9]);
    d.TotalGeral = Num(r[10]);
    d.TotalProd = Num(r[11]);
    d.TotalISS = Num(r[12]);
    // Without a CFOP row the field stays unset, and ApuraMes then leaves an outgoing NF-e out of
    // the totals. A row whose code is null still sets it.
    if (sql::Int(r[14]) > 0) d.PrimeiroCFOP = Text(r[13]);
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<CompraApuracao> LeComprasApuracao(db::Connection& c, int empresa, int ano, int mes) {
  std::vector<CompraApuracao> out;
  // Purchases are chosen by the day of entry, the same date that ApuraMes tests again. Month comes
  // before year in the values here too.
  for (const auto& r : sql::All(c,
                                "SELECT DataEntrada, ValorNF, ValorICMS, ValorIPI FROM NFEntradas WHERE CodEmpresa = ? "
                                "AND EXTRACT(MONTH FROM DataEntrada) = ? AND EXTRACT(YEAR FROM DataEntrada) = ?",
                                {empresa, mes, ano}))
    out.push_back({Dt(r[0]), Num(r[1]), Num(r[2]), Num(r[3])});
  return out;
}

}  // namespace quinvo::sped::books
