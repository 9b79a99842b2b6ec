/*
 * Links the item rows of a received document to own products, then enters the linked rows into
 * stock. The row in ManifestacaoProd carries the shared state: CodGrupo and CodProduto hold the
 * link, and EntrouEst = 'S' marks a row already entered, which GravarEstoque skips and the changes
 * by hand refuse. Linking comes before GravarEstoque, which passes over rows without a product
 * code. GravarEstoque also writes the supplier's code to CadProdutosFornec, where AssociaProdutos
 * and ImportaProdutosDoXML look it up, so one entered invoice lets later ones link by themselves.
 */
#include "purchases/incoming/data/product_linking.h"

#include "core/text/utf8.h"
#include "dfe/validators/formatters.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "products/price_rules.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/named_sql.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
using text::Trim;

namespace {

// A NULL quantity, price or rate counts as 0 in the sums below.
double N(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

std::string Digitos(std::string_view t) { return text::OnlyDigits(t); }

// The document's supplier: the registry row of its issuer's CNPJ or CPF.
struct Fornecedor {
  int codigo = 0;
  // The supplier invoices by the hundred: GravarEstoque multiplies the invoice quantity by 100, so
  // 3 on the invoice raises the stock by 300.
  bool cento = false;
};
// The links look the supplier up by its CNPJ only; the stock entry also by
// the CPF of an 11-digit id.
std::optional<Fornecedor> FornecedorDoDocumento(db::Connection& c, int empresa, int idDFe, bool so_cnpj = false) {
  auto d = sql::First(c, "SELECT CNPJCPF FROM NFEntradasBaixadas WHERE CodEmpresa = ? and idDFe = ?", {empresa, idDFe});
  if (!d) return std::nullopt;
  const std::string id = Digitos(sql::Text((*d)[0]));
  // The length picks the registry column: 14 digits search CNPJ, 11 search CPF unless `so_cnpj` is
  // set, and another length finds no supplier.
  if (id.size() != 14 && (so_cnpj || id.size() != 11)) return std::nullopt;
  // The registry is compared as text with the form FormatarCNPJouCPF gives, not with the bare
  // digits. The column name comes from two fixed literals; the id itself goes as a parameter.
  auto f = sql::First(c,
                      std::string("SELECT CodFornecedor, EntradaCento FROM CadFornecedores WHERE ") +
                          (id.size() == 11 ? "CPF" : "CNPJ") + " = ?",
                      {dfe::FiscValidador::FormatarCNPJouCPF(id)});
  if (!f) return std::nullopt;
  return Fornecedor{sql::Int((*f)[0]), !(*f)[1].IsNull() && (*f)[1].ToBool()};
}

// The own product the supplier code is linked to (the last link read wins);
// links to a product that no longer exists are deleted with their siblings.
std::optional<sql::Row> ProdutoDoCodigo(db::Connection& c, int fornecedor, const std::string& codigo) {
  // The ids are gathered first and the reader closed at the end of the block, because the loop
  // below may delete from the same table.
  std::vector<db::Value> ids;
  {
    Comando l(c, {"SELECT *", "FROM CadProdutosFornec", "WHERE", "(CodFornecedor)    = :Par0 and", "(CodProdutoFornec) = :Par1"},
              {fornecedor, codigo});
    while (l.Proxima()) ids.push_back(l.Campo("IdProduto"));
  }
  std::optional<sql::Row> achado;
  for (const db::Value& id : ids) {
    Comando p(c, {"SELECT IdProduto,CodGrupo,CodProduto", "FROM CadProdutos", "WHERE", "(IdProduto) = :Par0"}, {id});
    if (!p.Proxima()) {
      // Deletes by product alone, so the dead product's links to other suppliers go too. Both
      // callers have a transaction open here.
      Comando(c, {"DELETE", "FROM CadProdutosFornec", "WHERE", "(IdProduto) = :Par0"}, {id});
      continue;
    }
    // The order {CodGrupo, CodProduto} matters: callers read the row by index 0 and 1.
    achado = sql::Row{p.Campo("CodGrupo"), p.Campo("CodProduto")};
  }
  return achado;
}

// An IDPK without a row counts as not in stock.
bool NoEstoque(db::Connection& c, int idpk) {
  auto r = sql::First(c, "SELECT EntrouEst FROM ManifestacaoProd WHERE IDPK = ?", {idpk});
  return r && Trim(sql::Text((*r)[0])) == "S";
}

}  // namespace

// Blank codes are refused after trimming, but the values are stored as given; GravarEstoque trims
// them again when it reads the row.
std::string VinculaProduto(db::Connection& c, int idpk, const std::string& grupo, const std::string& produto) {
  if (NoEstoque(c, idpk)) return kJaNoEstoque;
  if (Trim(grupo).empty() || Trim(produto).empty()) return "É necessário selecionar o grupo e o produto!";
  sql::Transaction t(c);
  sql::Run(c, "UPDATE ManifestacaoProd SET CodGrupo = ?, CodProduto = ? WHERE IDPK = ?", {grupo, produto, idpk});
  t.Commit();
  return {};
}

std::string DesfazVinculo(db::Connection& c, int idpk) {
  if (NoEstoque(c, idpk)) return kJaNoEstoque;
  sql::Transaction t(c);
  // An empty product code is what makes GravarEstoque skip the row, so this alone takes the item
  // out of the next entry.
  sql::Run(c, "UPDATE ManifestacaoProd SET CodGrupo = '', CodProduto = '' WHERE IDPK = ?", {idpk});
  t.Commit();
  return {};
}

int AssociaProdutos(db::Connection& c, int empresa, int idDFe) {
  // An unknown supplier, or one with a CPF, ends here with 0 before a transaction is opened.
  const auto f = FornecedorDoDocumento(c, empresa, idDFe, true);
  if (!f) return 0;
  sql::Transaction t(c);
  int n = 0;
  for (const auto& r : sql::All(c, "SELECT IDPK, CodProdutoFornec FROM ManifestacaoProd WHERE CodEmpresa = ? and idDFe = ?",
                                {empresa, idDFe})) {
    // A row whose code has no link keeps the group and product it already has and is not counted.
    if (auto p = ProdutoDoCodigo(c, f->codigo, Trim(sql::Text(r[1])))) {
      sql::Run(c, "UPDATE ManifestacaoProd SET CodGrupo = ?, CodProduto = ? WHERE IDPK = ?", {(*p)[0], (*p)[1], r[0]});
      ++n;
    }
  }
  t.Commit();
  return n;
}

ResultadoProdutosXML ImportaProdutosDoXML(db::Connection& c, int empresa, int idDFe, const NFeEntrada& n) {
  ResultadoProdutosXML r;
  auto d = sql::First(c, "SELECT chNFe, CNPJCPF FROM NFEntradasBaixadas WHERE CodEmpresa = ? and idDFe = ?",
                      {empresa, idDFe});
  // A document another station deleted meanwhile gets no rows: they would
  // belong to no record, and its deletion has already run.
  if (!d) {
    r.erro = "A NF-e selecionada foi excluída! Os produtos não foram importados.";
    return r;
  }
  const std::string id = Digitos(sql::Text((*d)[1]));
  // Stays empty for an issuer without a 14-digit id; the rows are still imported, with the code
  // worked out from an empty CNPJ.
  const std::string cnpj = id.size() == 14 ? dfe::FiscValidador::FormatarCNPJouCPF(id) : std::string();
  const auto f = FornecedorDoDocumento(c, empresa, idDFe, true);
  const auto sem_pontuacao = FornecedoresSemPontuacao();
  sql::Transaction t(c);
  for (const auto& it : n.itens) {
    // The code is put in capitals, adjusted for the supplier and cut to 30 characters before both
    // the lookup and the insert. The stored text is therefore the one searched for here, and
    // AssociaProdutos can later match it on the same terms.
    const std::string codigo =
        utf8::Left(CodigoProdutoFornecedor(text::UpperAscii(it.cProd), cnpj, sem_pontuacao), 30);
    // Both stay NULL when the supplier or the code is not known; the row is inserted all the same
    // and can be linked later.
    db::Value grupo, produto;
    if (f)
      if (auto p = ProdutoDoCodigo(c, f->codigo, codigo)) {
        grupo = (*p)[0];
        produto = (*p)[1];
      }
    sql::Insert(c, "ManifestacaoProd",
                {{"CodEmpresa", empresa},
                 {"idDFe", idDFe},
                 {"CodProdutoFornec", codigo},
                 {"Descricao", utf8::Left(text::UpperAscii(it.xProd), 240)},
                 {"Quantidade", it.qCom},
                 {"VlUnitProd", it.vUnCom},
                 {"VlProd", it.vProd},
                 {"Difal", it.vICMSUFDest},
                 {"FCP", it.vFCPUFDest},
                 {"vIPI", it.vIPI},
                 {"pIPI", it.pIPI},
                 {"CodGrupo", grupo},
                 {"CodProduto", produto},
                 {"EntrouEst", "N"}});
    ++r.linhas;
  }
  // One commit after the last item: an exception on the way leaves before it, so a part of the
  // invoice is not committed.
  t.Commit();
  return r;
}

std::string RotuloFornecedor(db::Connection& c, int codFornecedor) {
  auto f = sql::First(c, "SELECT Tipo, CNPJ, CPF FROM CadFornecedores WHERE CodFornecedor = ?", {codFornecedor});
  if (!f) return {};
  // Type "F" shows the CPF; another type, or a blank one, shows the CNPJ.
  return Trim(sql::Text((*f)[0])) == "F" ? "CPF: " + Trim(sql::Text((*f)[2])) : "CNPJ: " + Trim(sql::Text((*f)[1]));
}

std::string DocumentoDoFornecedor(db::Connection& c, int codFornecedor) {
  auto f = sql::First(c, "SELECT Tipo, CNPJ, CPF FROM CadFornecedores WHERE CodFornecedor = ?", {codFornecedor});
  if (!f) return {};
  // Makes the same choice by type as RotuloFornecedor but strips the punctuation: "111.222.333-44"
  // gives "11122233344".
  return Digitos(sql::Text(Trim(sql::Text((*f)[0])) == "F" ? (*f)[2] : (*f)[1]));
}

// The order of the tests decides the price. An unrecognised setting leaves it unchanged even with
// a markup; a markup above 0 goes to PrecoVendaDoMarkup; without one, kNao adds 1 percent (50
// gives 50.50) and kSobreMarkup adds the IVA rate (50 at 40 percent gives 70). Other settings
// without a markup return nullopt, and the caller keeps the stored price.
std::optional<double> PrecoDaTabela(std::string_view uso, double c, double m, double v) {
  using products::UsoIVA;
  const UsoIVA u = products::UsoIVADaConfiguracao(uso);
  const auto R = [](double x) { return number::RoundAbnt(x, 4); };
  if (u == UsoIVA::kOutro) return std::nullopt;
  if (m > 0) return R(products::PrecoVendaDoMarkup(u, c, m, v));
  if (u == UsoIVA::kNao) return R(c + c * 1 / 100);
  if (u == UsoIVA::kSobreMarkup) return R(c + c * v / 100);
  return std::nullopt;
}

int GravarEstoque(db::Connection& c, int empresa, int idDFe, const OpcoesEstoque& o,
                  const std::function<void()>& a_cada_linha) {
  // Unlike the link functions, this accepts a supplier known by CPF. Without a supplier the stock
  // is still raised, but no supplier code is remembered.
  const auto fornecedor = FornecedorDoDocumento(c, empresa, idDFe);
  auto numero = sql::First(c, "SELECT NumeroNFe FROM NFEntradasBaixadas WHERE CodEmpresa = ? and idDFe = ?", {empresa, idDFe});
  const std::string nf = numero ? sql::Text((*numero)[0]) : std::string();
  int n = 0;
  for (const auto& r : sql::All(c,
                                "SELECT IDPK, CodGrupo, CodProduto, EntrouEst, Quantidade, VlUnitProd, Difal, FCP, vIPI, "
                                "pIPI, CodProdutoFornec FROM ManifestacaoProd WHERE CodEmpresa = ? and idDFe = ? ORDER BY "
                                "IDPK",
                                {empresa, idDFe})) {
    if (a_cada_linha) a_cada_linha();
    const std::string grupo = Trim(sql::Text(r[1])), produto = Trim(sql::Text(r[2]));
    if (produto.empty() || Trim(sql::Text(r[3])) == "S") continue;
    // The transaction is per row: rows committed before a failure stay entered, and a second run
    // skips them by their 'S'.
    sql::Transaction t(c);
    auto p = sql::First(c,
                        "SELECT IdProduto, Descricao, QtdeAtual, ValorBrutoUnit, PrecoCompra, PrecoAtacado, PrecoVarejo "
                        "FROM CadProdutos WHERE CodGrupo = ? and CodProduto = ?",
                        {grupo, produto});
    if (!p) continue;  // a product gone: the row stays linked
    // The mark is set in the same transaction as the stock increase. Committed apart, a failure
    // between the two could lose the quantity or add it twice on the next run.
    sql::Run(c, "UPDATE ManifestacaoProd SET EntrouEst = 'S' WHERE IDPK = ?", {r[0]});
    const double qtde_nf = N(r[4]), vl_unit = N(r[5]);
    double bruto = N((*p)[3]), compra = N((*p)[4]), atacado = N((*p)[5]), varejo = N((*p)[6]);
    // With `manter_bruto` the stored gross value stands in for the supplier's, so both price modes
    // leave it as it was: mode 2 then averages it with itself.
    const double u = o.manter_bruto ? bruto : vl_unit;
    const double q = qtde_nf * (fornecedor && fornecedor->cento ? 100 : 1);
    const double atual = N((*p)[2]) + q;
    const double d = N(r[6]) + N(r[7]);
    // vIPI is the amount for the whole row and is spread over the invoice quantity, not the
    // hundredfold one: 30.00 over 12 units adds 2.50 to each. A zero quantity gives 0 instead of a
    // division by zero.
    const double i = qtde_nf != 0 ? N(r[8]) / qtde_nf : 0;
    auto comp = sql::First(c,
                           "SELECT AliquotaOAcresReaj, MarkupAtacado, MarkupVarejo FROM CadProdutosComp WHERE CodGrupo = ? "
                           "and CodProduto = ?",
                           {grupo, produto});
    // Stays 0 in mode 0 or without a CadProdutosComp row, and then mode 1 adds no further
    // percentage.
    double a = 0;
    if ((o.modo == 1 || o.modo == 2) && comp) {
      sql::Run(c, "UPDATE CadProdutosComp SET AliquotaIPIReaj = ? WHERE CodGrupo = ? and CodProduto = ?",
               {N(r[9]), grupo, produto});
      a = N((*comp)[0]);
    }
    if (o.modo == 1) {
      bruto = u;
      compra = vl_unit + (o.difal_fcp ? d : 0) + (o.ipi_outros ? i : 0);
      // The percentage falls on the sum built so far, not on the bare unit value: 10.00 plus 0.50
      // of IPI at 10 percent gives 10.50 + 1.05 = 11.55.
      if (o.ipi_outros && a > 0) compra += compra * a / 100;
      if (comp) {
        auto fiscal = sql::First(c, "SELECT AliquotaIVAVenda FROM CadProdutosFiscal WHERE CodGrupo = ? and CodProduto = ?",
                                 {grupo, produto});
        // A product without a fiscal row takes a rate of 1, while a row whose rate is NULL takes
        // 0.
        const double v = fiscal ? N((*fiscal)[0]) : 1;
        // Both sale prices start from the purchase price just computed, so this has to follow the
        // lines above.
        if (auto x = PrecoDaTabela(o.iva_atacado, compra, N((*comp)[1]), v)) atacado = *x;
        if (auto x = PrecoDaTabela(o.iva_varejo, compra, N((*comp)[2]), v)) varejo = *x;
      }
    } else if (o.modo == 2) {
      // The mean is of two values, not weighted by quantity: 8 stored and 10 now give 9. Without a
      // stored value the new one is taken whole.
      bruto = bruto > 0 ? (bruto + u) / 2 : u;
      compra = compra > 0 ? (vl_unit + compra + (o.difal_fcp ? d : 0) + (o.ipi_outros ? i : 0)) / 2 : vl_unit;
      if (comp) {
        // Mode 2 applies the markup directly and does not use the IVA settings: a purchase price
        // of 9.50 with a markup of 20 gives 11.40. A markup of 0 keeps the stored price.
        if (N((*comp)[1]) > 0) atacado = compra + compra * N((*comp)[1]) / 100;
        if (N((*comp)[2]) > 0) varejo = compra + compra * N((*comp)[2]) / 100;
      }
    }
    // The same statement serves every mode; in mode 0 the prices go back as they were read and the
    // quantity alone changes.
    sql::Run(c,
             "UPDATE CadProdutos SET QtdeAtual = ?, ValorBrutoUnit = ?, PrecoCompra = ?, PrecoAtacado = ?, PrecoVarejo = "
             "? WHERE IdProduto = ?",
             {atual, bruto, compra, atacado, varejo, (*p)[0]});
    // The product's movements share one 'M' header: the lowest numbered is reused, and one is
    // created at the first entry.
    int64_t mov = 0;
    if (auto m = sql::First(c,
                            "SELECT FIRST 1 CodMovimento FROM MovEstoque WHERE CodGrupo = ? and CodProduto = ? and Tipo = "
                            "'M' ORDER BY CodMovimento",
                            {grupo, produto}))
      mov = (*m)[0].ToInt64();
    else
      mov = sql::Insert(c, "MovEstoque",
                        {{"CodGrupo", grupo},
                         {"CodProduto", produto},
                         {"Descricao", utf8::Left(Trim(sql::Text((*p)[1])), 54)},
                         {"Observacao", "MANIFESTAÇÃO DO DESTINATÁRIO"},
                         {"Tipo", "M"}},
                        "CodMovimento");
    sql::Insert(c, "MovEstoqueItens",
                {{"CodMovimento", mov},
                 {"DataMov", o.hoje},
                 {"QtdeMov", q},
                 {"QtdeAtual", atual},
                 {"ValorUnitItem", bruto},
                 {"ValorTotalItem", compra},
                 {"Observacao", utf8::Left("ENTRADA EST NF FORNEC " + nf, 54)}});
    if (fornecedor) {
      const std::string cod = Trim(sql::Text(r[10]));
      // One code is kept per product and supplier, so a new code replaces the old one and later
      // lookups find the product by the latest.
      if (sql::First(c, "SELECT 1 FROM CadProdutosFornec WHERE IdProduto = ? and CodFornecedor = ?",
                     {(*p)[0], fornecedor->codigo}))
        sql::Run(c, "UPDATE CadProdutosFornec SET CodProdutoFornec = ? WHERE IdProduto = ? and CodFornecedor = ?",
                 {cod, (*p)[0], fornecedor->codigo});
      else
        sql::Insert(c, "CadProdutosFornec",
                    {{"IdProduto", (*p)[0]}, {"CodFornecedor", fornecedor->codigo}, {"CodProdutoFornec", cod}});
    }
    t.Commit();
    ++n;
  }
  return n;
}

}  // namespace quinvo::purchases
