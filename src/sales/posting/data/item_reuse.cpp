/*
 * Copies the items of a stored document into the work lines of the sale in progress and, where the
 * launch moves stock, takes their quantities. ReutilizarItens finds the document, turns away the
 * cases it cannot load, and feeds the items one by one to an Execucao. That object keeps the work
 * lines in memory until Grava writes them, while voucher, certificate, tax and stock changes go to
 * the databases at once. Each item therefore meets the lines and stock left by the ones before it.
 * Items short of stock are undone and collected in em_falta, the kind of list ImprimirItensEmFalta
 * draws.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "sales/posting/data/item_reuse.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/report/text_grid.h"
#include "sales/common/work_item.h"
#include "sales/entry/data/certificate_rows.h"
#include "sales/posting/data/open_launches.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"

namespace quinvo::vendas {

namespace {

// Null reads as empty text and trailing blanks are cut, so a padded column value still compares
// equal to a literal such as "S".
std::string T(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
double N(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
Date D(const db::Value& v) { return v.IsNull() ? Date{} : v.ToDate(); }

// Accepts the text only if all of it, apart from outer blanks, is an integer. std::from_chars does
// not take a leading plus, so it is stepped over: " +42 " gives 42. "12a" stops before the end and
// an overflow sets ec; both throw, as does empty text.
int Inteiro(const std::string& texto) {
  const std::string s = text::Trim(texto);
  int n = 0;
  const char* fim = s.data() + s.size();
  const auto [p, ec] = std::from_chars(s.data() + (!s.empty() && s[0] == '+' ? 1 : 0), fim, n);
  if (s.empty() || ec != std::errc() || p != fim) throw Exception(convert::InvalidValueMessage(texto, convert::Expected::Integer));
  return n;
}

struct Documento {
  int NumeroVenda = 0;
  std::string Situacao;
};

// The typed number is compared with one of three columns: the invoice number, the order number
// limited to status 'PD', or, when contador_indep is "2", the sale number itself. It is converted
// before the query, so bad text throws before the database is asked. Several matches are ordered
// by NumeroVenda, lowest first.
std::optional<Documento> Procura(db::Connection& c, const OpcoesReutilizacao& o) {
  const int numero = Inteiro(o.numero);
  std::string onde;
  if (o.itens_nota_fiscal)
    onde = "NumeroNFe = ?";
  else if (o.contador_indep != "2")
    onde = "NumeroPedOS = ? AND Situacao = 'PD'";
  else
    onde = "NumeroVenda = ?";
  const auto l = sql::Primeira(c, "SELECT NumeroVenda, Situacao FROM Vendas WHERE CodEmpresa = ? AND " + onde +
                                      " ORDER BY NumeroVenda",
                               {o.cod_empresa, numero});
  if (!l) return std::nullopt;
  return Documento{static_cast<int>((*l)[0].ToInt64()), T((*l)[1])};
}

// A stored item of the document with what the copy reads of it.
struct ItemGuardado {
  ItemVendaTMP linha;  // as it would be appended (NumeroLanc still the stored one)
  std::string SitTributaria;
};

// Columns are read by position, 0 to 22, in the order of the SELECT list. A column added in the
// middle shifts every index after it.
std::vector<ItemGuardado> ItensDoDocumento(db::Connection& c, int v) {
  std::vector<ItemGuardado> r;
  for (const sql::Linha& l :
       sql::Consulta(c, "SELECT NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, CEST, CFOP, Quantidade, "
                        "ValorUnitItem, ValorTotalItem, Emissao, SitTributaria, ClasFiscal, AliquotaIPI, "
                        "AliquotaICMS, Desconto, ValorIPI, ValorICMS, BaseICMSRed, ValorICMSRed, ValorICMSRet, "
                        "ValorPIS, ValorCOFINS FROM VendasItens WHERE NumeroVenda = ? ORDER BY NumeroLanc",
                     {v})) {
    ItemGuardado g;
    ItemVendaTMP& i = g.linha;
    i.NumeroLanc = static_cast<int>(l[0].ToInt64());
    i.CodGrupo = T(l[1]);
    i.CodProduto = T(l[2]);
    i.Descricao = T(l[3]);
    i.Unidade = T(l[4]);
    i.CEST = T(l[5]);
    i.CFOP = T(l[6]);
    i.Quantidade = N(l[7]);
    i.ValorUnitItem = N(l[8]);
    i.ValorTotalItem = N(l[9]);
    i.DataEmissao = D(l[10]);
    // The text is kept as stored next to the stripped CodSitTrib, because Copia passes the stored
    // form on to LerDetalhesItemGuardado.
    g.SitTributaria = T(l[11]);
    i.CodSitTrib = RemoveCaracteresEspeciais(g.SitTributaria);
    i.NCM = T(l[12]);
    i.AliquotaIPIVenda = N(l[13]);
    i.AliquotaICMSVenda = N(l[14]);
    i.AliquotaDescVenda = N(l[15]);
    i.ValorIPIVenda = N(l[16]);
    i.ValorICMSVenda = N(l[17]);
    i.BaseICMSRedVenda = N(l[18]);
    i.ValorICMSRedVenda = N(l[19]);
    i.ValorICMSRetAntComp = N(l[20]);
    i.ValorPISVenda = N(l[21]);
    i.ValorCOFINSVenda = N(l[22]);
    r.push_back(std::move(g));
  }
  return r;
}

// Gives empty text both for a product without a row and for a null Baixar; the caller tests for
// "S", so the two act alike.
std::string BaixarDoCadastro(db::Connection& c, const std::string& grupo, const std::string& produto) {
  const auto l = sql::Primeira(c, "SELECT FIRST 1 Baixar FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ?",
                               {grupo, produto});
  return l ? T((*l)[0]) : std::string();
}

// True when any row of the product says 'S', whereas BaixarDoCadastro looks at a single row. The
// answers can differ for a product with several rows.
bool ProdutoBaixaEstoque(db::Connection& c, const std::string& grupo, const std::string& produto) {
  return sql::Primeira(c, "SELECT FIRST 1 1 FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ? AND Baixar = 'S'",
                       {grupo, produto})
      .has_value();
}

// The subtraction happens in the statement itself, with null counted as 0. It sets no lower limit:
// the shortage test belongs to BaixaEstoque and must come first.
void TiraEstoque(db::Connection& c, const std::string& grupo, const std::string& produto, double qtde) {
  sql::Executa(c, "UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) - ? WHERE CodGrupo = ? AND CodProduto = ?",
               {qtde, grupo, produto});
}

// Each extra loses its QtdeBaixar times the quantity: 0.5 for an item of 4 takes 2. The shortage
// test does not look at the extras.
void TiraExtras(db::Connection& c, const std::string& grupo, const std::string& produto, double q) {
  for (const sql::Linha& e : sql::Consulta(c, "SELECT CodGrupoExtra, CodProdutoExtra, QtdeBaixar FROM "
                                              "CadProdutosBaixaExtra WHERE CodGrupo = ? AND CodProduto = ?",
                                           {grupo, produto}))
    TiraEstoque(c, T(e[0]), T(e[1]), N(e[2]) * q);
}

// The pointer leads into the vector, so it must not be used after a line is added to or removed
// from it.
ItemVendaTMP* PrimeiraDoProduto(std::vector<ItemVendaTMP>& linhas, const std::string& grupo,
                                const std::string& produto) {
  for (ItemVendaTMP& l : linhas)
    if (l.CodGrupo == grupo && l.CodProduto == produto) return &l;
  return nullptr;
}

// The line number is the key and the rest are values. Item calls this again after a merge or an
// undo, so that the voucher carries the line's current quantity and total.
void GravaVale(db::Connection& local, const ItemVendaTMP& i) {
  sql::GravaLinha(local, "VendasItensVLCupom", {{"NumeroLanc", i.NumeroLanc}},
                  {{"CodGrupo", i.CodGrupo}, {"CodProduto", i.CodProduto}, {"Descricao", i.Descricao},
                   {"Quantidade", i.Quantidade}, {"ValorUnitItem", i.ValorUnitItem},
                   {"ValorTotalItem", i.ValorTotalItem}, {"Unidade", i.Unidade}, {"CodSitTrib", i.CodSitTrib},
                   {"NCM", i.NCM}, {"CEST", i.CEST}, {"CFOP", i.CFOP}, {"AliquotaIPIVenda", i.AliquotaIPIVenda},
                   {"AliquotaICMSVenda", i.AliquotaICMSVenda}, {"AliquotaDescVenda", i.AliquotaDescVenda}});
}

// State for loading one document. The work lines are read once on construction and changed in
// memory, so without a final Grava the lines are lost while the stock and the side tables have
// already changed. It keeps references to the connections and the options, which must outlive it.
class Execucao {
 public:
  // Certificates are copied only for that edition and only if both databases have the table, so
  // later statements need no further check.
  Execucao(db::Connection& c, db::Connection& l, const OpcoesReutilizacao& o, int v)
      : c_(c),
        l_(l),
        o_(o),
        v_(v),
        linhas_(LerItensTMP(l)),
        certificados_(o.quelvix && sql::ExisteTabela(c, "VendasItensCert_QW") &&
                      sql::ExisteTabela(l, "VendasItensCert_QW")) {}

  void Item(const ItemGuardado& g, Reutilizacao& r) {
    // The line this item went to and what it was before, to take back only
    // what the item added when its stock is short.
    ItemVendaTMP* destino = o_.repete_item ? nullptr : PrimeiraDoProduto(linhas_, g.linha.CodGrupo, g.linha.CodProduto);
    std::optional<ItemVendaTMP> antes;
    if (destino) {
      antes = *destino;
      // The item's unit price replaces the line's and the total is worked out again: 2 at 10.00
      // plus an item of 3 at 12.00 become 5 at 12.00, total 60.00.
      destino->Quantidade += g.linha.Quantidade;
      destino->ValorUnitItem = g.linha.ValorUnitItem;
      destino->ValorTotalItem = destino->ValorUnitItem * destino->Quantidade;
      if (o_.gerar_vale) GravaVale(l_, *destino);
    } else {
      destino = &Copia(g);
    }
    if (!o_.baixa_estoque) return;
    // Saved now because destino dangles after the pop_back below, where the number is still
    // needed.
    const int lanc = destino->NumeroLanc;
    if (BaixaEstoque(g, *destino)) return;
    const auto p = sql::Primeira(c_, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                                 {g.linha.CodGrupo, g.linha.CodProduto});
    // Reports the quantity of this item, not that of the line it was merged into.
    r.em_falta.push_back({g.linha.CodGrupo, g.linha.CodProduto, g.linha.Descricao, g.linha.Quantidade,
                          p ? N((*p)[0]) : 0});
    if (antes) {
      *destino = *antes;
      if (o_.gerar_vale) GravaVale(l_, *destino);
    } else {
      // Copia has just appended the line, so it is the last one. Its number goes to the next line
      // appended, and side rows left behind would then attach to that other line.
      linhas_.pop_back();
      sql::Executa(l_, "DELETE FROM VendasItensVLCupom WHERE NumeroLanc = ?", {lanc});
      sql::Executa(l_, "DELETE FROM VendasItensIBSCBS WHERE NumeroLanc = ?", {lanc});
      if (certificados_) sql::Executa(l_, "DELETE FROM VendasItensCert_QW WHERE NumeroLanc = ?", {lanc});
    }
  }

  void Grava() { GravarItensTMP(l_, linhas_); }

 private:
  ItemVendaTMP& Copia(const ItemGuardado& g) {
    ItemVendaTMP i = g.linha;
    LerDetalhesItemGuardado(c_, v_, g.SitTributaria, i);
    // These fields are set after LerDetalhesItemGuardado so that their values here stand, whatever
    // it read.
    i.Markup = 0;
    i.BaixarEstoque =
        ProdutoBaixaEstoque(c_, i.CodGrupo, i.CodProduto) && !o_.lancamento_sem_estoque ? "S" : "N";
    // The marker names the source document and the stored line number. ReutilizarItens reads it
    // back to see that a document is already loaded, so it must be built from g.linha and not from
    // the new number.
    i.NumVendaItem = VinculoItemVenda{v_, g.linha.NumeroLanc, false, "RI"}.Texto();
    // Takes the existing lines to be numbered 1 to n: with three lines present the new one is 4.
    i.NumeroLanc = static_cast<int>(linhas_.size()) + 1;
    linhas_.push_back(std::move(i));
    ItemVendaTMP& nova = linhas_.back();
    if (o_.gerar_vale) GravaVale(l_, nova);
    if (certificados_)
      sales::entry::CopiarCertificadosDoItem(c_, l_, v_, g.linha.NumeroLanc, g.linha.CodGrupo, g.linha.CodProduto,
                                             nova.NumeroLanc);
    // The source is looked up by the stored line number, the work rows are written under the new
    // one.
    CopiarIBSCBSItemParaTMP(c_, l_, v_, {g.linha.NumeroLanc, g.linha.CodGrupo, g.linha.CodProduto}, nova.NumeroLanc);
    return nova;
  }

  // False when the stock is short (nothing taken).
  bool BaixaEstoque(const ItemGuardado& g, ItemVendaTMP& linha) {
    const std::string& grupo = g.linha.CodGrupo;
    const std::string& produto = g.linha.CodProduto;
    const double q = g.linha.Quantidade;
    // True here means that the line stays, not that stock moved. This mark, a Baixar other than
    // "S" and a product without a CadProdutos row all keep the item and take nothing.
    if (linha.BaixarEstoque == "B") return true;
    if (BaixarDoCadastro(c_, grupo, produto) != "S") return true;
    const auto p = sql::Primeira(c_, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                                 {grupo, produto});
    if (!p) return true;
    if (!o_.permite_estoque_negativo) {
      // An exact fit passes: with 5 in stock, 5 leaves 0 and 6 is refused. A null stock counts as
      // 0. Nothing has been taken yet, so the caller has no stock to give back.
      if (q > N((*p)[0])) return false;
      const auto comp = sql::Primeira(c_, "SELECT BaixarEstoque FROM VendasItensComp WHERE NumeroVenda = ? AND "
                                          "NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?",
                                      {v_, g.linha.NumeroLanc, grupo, produto});
      // The lookup cannot return null, since Item has just merged into or appended a line of this
      // product.
      if (comp && T((*comp)[0]) == "N") PrimeiraDoProduto(linhas_, grupo, produto)->BaixarEstoque = "S";
    }
    // Takes the item's own quantity, not the total of a merged line.
    TiraEstoque(c_, grupo, produto, q);
    TiraExtras(c_, grupo, produto, q);
    return true;
  }

  db::Connection& c_;
  db::Connection& l_;
  const OpcoesReutilizacao& o_;
  int v_;
  std::vector<ItemVendaTMP> linhas_;
  bool certificados_;
};

// Two decimals with a comma and no thousands separator: 1234.5 gives "1234,50".
std::string Quantidade2(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  for (char& ch : s)
    if (ch == '.') ch = ',';
  return s;
}

// Shared by the headings and the item rows so that the bars line up. The columns where texts start
// must be changed together with these.
void Barras(report::TRDprint& rd, int linha) {
  for (int coluna : {17, 34, 64, 74}) rd.Imp(linha, coluna, "|");
}

void CabecalhoItensEmFalta(report::TRDprint& rd, const std::string& razao_social) {
  using report::fonte::Comp17;
  rd.Imp(1, 1, "EMPRESA: " + razao_social);
  rd.Imp(2, 1, "ITENS NÃO UTILIZADOS POR ESTAR EM FALTA NO ESTOQUE");
  rd.LinhaH(3, 1, 84);
  rd.ImpF(4, 4, "COD. GRUPO", Comp17);
  rd.ImpF(4, 20, "COD. PRODUTO", Comp17);
  rd.ImpF(4, 45, "DESCRIÇÃO", Comp17);
  rd.ImpF(4, 65, "QTDE  ORÇ", Comp17);
  rd.ImpF(4, 75, "QTDE EST", Comp17);
  Barras(rd, 4);
  rd.LinhaH(5, 1, 84);
}

}  // namespace

Reutilizacao ReutilizarItens(db::Connection& c, db::Connection& local, const OpcoesReutilizacao& o) {
  Reutilizacao r;
  const auto doc = Procura(c, o);
  if (!doc) {
    // The outcome keeps its default, NaoEncontrado. This and the other early returns come before
    // the transactions, so they change nothing.
    r.mensagem = "Não existe nenhuma NF ou Pedido/Orçamento com este número!";
    return r;
  }
  r.NumeroVenda = doc->NumeroVenda;
  if (o.quelvix && doc->Situacao == "EXC") {
    r.desfecho = DesfechoReutilizacao::Excluido;
    r.mensagem = "Pedido Excluído e não será possível carregar seus itens!";
    return r;
  }
  const std::vector<ItemGuardado> itens = ItensDoDocumento(c, doc->NumeroVenda);
  if (!itens.empty()) {
    // Tests the document's first item only, against the first work line of the same product. The
    // local database limits rows with LIMIT, the main one with FIRST.
    const auto ja = sql::Primeira(local, "SELECT NumVendaItem FROM VendasItensTMP WHERE CodGrupo = ? AND CodProduto = ? "
                                         "ORDER BY NumeroLanc LIMIT 1",
                                  {itens[0].linha.CodGrupo, itens[0].linha.CodProduto});
    if (ja) {
      const auto v = LerVinculoItem(T((*ja)[0]));
      if (v && v->NumeroVenda == doc->NumeroVenda) {
        r.desfecho = DesfechoReutilizacao::JaLancado;
        static const std::pair<const char*, const char*> kJaLancado[] = {
            {"OS", "Orçamento já lançado!"}, {"PD", "Pedido já lançado!"}, {"VL", "Vale já lançado!"}};
        // A status outside this table still ends as JaLancado, with an empty message.
        for (const auto& [s, m] : kJaLancado)
          if (doc->Situacao == s) r.mensagem = m;
        return r;
      }
    }
  }
  if (itens.empty()) {
    r.desfecho = DesfechoReutilizacao::SemItens;
    r.mensagem = "Não foi possível reutilizar os itens!";
    return r;
  }
  c.StartTransaction();
  // A caller may already hold a local transaction. It is then joined, and its commit or rollback
  // is left to the caller; the main one is always opened and closed here.
  const bool propria = !local.InTransaction();
  if (propria) local.StartTransaction();
  try {
    Execucao e(c, local, o, doc->NumeroVenda);
    for (const ItemGuardado& g : itens) e.Item(g, r);
    e.Grava();
    // The local commit comes first: if it fails, the main transaction is still open and the stock
    // taken is rolled back.
    if (propria) local.Commit();
    c.Commit();
  } catch (...) {
    if (propria && local.InTransaction()) local.Rollback();
    if (c.InTransaction()) c.Rollback();
    throw;
  }
  // Also the outcome when every item was short, so callers must look at em_falta as well.
  r.desfecho = DesfechoReutilizacao::Reutilizado;
  return r;
}

void ImprimirItensEmFalta(report::TRDprint& rd, const std::string& razao_social, const std::vector<ItemEmFalta>& itens) {
  using report::fonte::Comp17;
  CabecalhoItensEmFalta(rd, razao_social);
  int linha = 6;
  for (const ItemEmFalta& i : itens) {
    if (linha == 70) {
      rd.Novapagina();
      CabecalhoItensEmFalta(rd, razao_social);
      linha = 6;
    }
    rd.ImpF(linha, 1, i.CodGrupo, Comp17);
    rd.ImpF(linha, 18, i.CodProduto, Comp17);
    rd.ImpF(linha, 35, sql::Primeiros(i.Descricao, 15), Comp17);
    // Right-aligned against the column: the bar of column 74 follows the ordered quantity.
    rd.ImpD(linha, 74, Quantidade2(i.Quantidade), Comp17);
    rd.ImpD(linha, 83, Quantidade2(i.QtdeAtual), Comp17);
    Barras(rd, linha);
    ++linha;
  }
}

}  // namespace quinvo::vendas
