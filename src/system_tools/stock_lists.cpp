/*
 * Builds two stock lists from CadProdutos and shows them through one shared report layout. The
 * zero-stock list goes straight from the query to the report. The below-minimum list is filtered
 * in code, written to a work table that holds one row per product, and read back before printing.
 * Both end in MostraLista, which chooses between a message and the report.
 */
#include "system_tools/stock_lists.h"

#include <QCoreApplication>
#include <utility>

#include "core/forms/overlay.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/connection.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"

namespace quinvo::system_tools {

namespace {

using report::Align;
using report::BandKind;
using report::Font;
using report::mm;

// Columns of the list: left edge and width (mm) and the title.
struct Coluna {
  // Each column starts 2 mm after the previous one ends, for example 0 + 35 and then 37. Titles
  // and detail cells share these positions, so a change here moves both.
  double x, w;
  const char* titulo;
  Align align;
};
constexpr Coluna kColunas[] = {{0, 35, "Cód. Produto", Align::Left},
                               {37, 95, "Descricao do Produto", Align::Left},
                               {134, 28, "Qtde. Atual", Align::Right},
                               {164, 28, "Qtde. Mínima", Align::Right}};

// A missing quantity prints as a blank cell, which keeps it distinct from a real zero.
std::string Qtde(const std::optional<double>& v) { return v ? convert::FormatFloat(*v) : std::string(); }

// The where text is appended directly after the table name, so it must begin with a space; an
// empty one reads all products. The result columns are taken by position, so the select list and
// the r indexes must change together.
std::vector<LinhaEstoque> Produtos(db::Connection& conn, const std::string& where) {
  auto st = conn.Prepare("select CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima from CadProdutos" + where +
                         " order by CodGrupo, CodProduto");
  st->Execute();
  std::vector<LinhaEstoque> out;
  std::vector<db::Value> r;
  auto num = [](const db::Value& v) { return v.IsNull() ? std::optional<double>() : v.ToDouble(); };
  auto txt = [](const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); };
  while (st->Fetch(r)) {
    // Keeps the windows responding during a long read; it also means other event handlers can run
    // between two rows.
    QCoreApplication::processEvents();
    out.push_back({txt(r[0]), txt(r[1]), txt(r[2]), num(r[3]), num(r[4])});
  }
  return out;
}

void Mostra(const report::Document& d, const MostraRelatorio& mostra) {
  if (mostra) {
    mostra(d);
    return;
  }
  report::PreviewOptions o;
  o.caption = "Relatório de Estoque";
  report::ShowPreview(d, o);
}

}  // namespace

// The painters capture the rows, the fonts and this object by reference, so they are usable only
// during this call and Build has to run here.
report::Document TRelatEstoqueForm1::Monta(const std::vector<LinhaEstoque>& linhas) const {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Estoque";
  r.rows = static_cast<int>(linhas.size());
  const Font normal{"Arial", 9}, titulo{"Arial", 12, true}, cabecalho{"Arial", 9, true};
  const double w = r.ContentWidth();
  r.Add(BandKind::Header, "PageHeader", mm(28), [&, w](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, 80, 6}, titulo, "Relatório de Estoque");
    p.Text({w - 40, 0, 40, 6}, normal, convert::FormatDate(hoje), Align::Right);
    p.Text({0, 8, w, 6}, titulo, QRLabel2, Align::Center);
    p.Text({0, 15, w, 5}, normal, QRLabel7);
    for (const Coluna& c : kColunas) p.Text({c.x, 22, c.w, 5}, cabecalho, c.titulo, c.align);
    p.HLine(0, 27.5, w);
  });
  r.Add(BandKind::Detail, "QRSubDetail1", mm(5), [&](report::BandPainter& p, report::BandCtx& c) {
    const LinhaEstoque& l = linhas[static_cast<size_t>(c.row)];
    // The order must match kColunas, since one index picks both the text and its column. The group
    // code is not printed.
    const std::string campos[] = {l.cod_produto, l.descricao, Qtde(l.qtde_atual), Qtde(l.qtde_minima)};
    for (size_t i = 0; i < 4; ++i)
      p.Text({kColunas[i].x, 0, kColunas[i].w, 5}, normal, campos[i], kColunas[i].align);
  });
  return r.Build();
}

// The comparison is strict: 4 against a minimum of 5 is listed, 5 against 5 is not. A product
// lacking either quantity is never listed.
bool AbaixoDoMinimo(const LinhaEstoque& p) { return p.qtde_minima && p.qtde_atual && *p.qtde_atual < *p.qtde_minima; }

namespace {

// The stock report of one item, with the item's title; the "none" message
// when there is no row.
void MostraLista(const std::vector<LinhaEstoque>& linhas, const char* sem, const char* titulo,
                 const std::string& texto_empresa, const MostraRelatorio& mostra) {
  if (linhas.empty()) {
    ui::ShowMessage(sem);
    return;
  }
  TRelatEstoqueForm1 f;
  // Both labels must be set before Monta, which reads them while building the page header.
  f.QRLabel2 = titulo;
  f.QRLabel7 = "Empresa: " + texto_empresa;
  Mostra(f.Monta(linhas), mostra);
}

// The work table's rows, in the order they were written.
std::vector<LinhaEstoque> LinhasDoTrabalho(db::Connection& trabalho) {
  auto st = trabalho.Prepare("select CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima from ProdutosQtdeMin");
  st->Execute();
  std::vector<LinhaEstoque> out;
  std::vector<db::Value> r;
  auto txt = [](const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); };
  // The quantities come back as text, so trailing blanks are trimmed before the number is parsed.
  auto num = [&](const db::Value& v) -> std::optional<double> {
    if (v.IsNull()) return std::nullopt;
    return convert::TryParseFloat(txt(v));
  };
  while (st->Fetch(r)) out.push_back({txt(r[0]), txt(r[1]), txt(r[2]), num(r[3]), num(r[4])});
  return out;
}

}  // namespace

void RelatorioProdutosPendentes(db::Connection& conn, const std::string& texto_empresa, const MostraRelatorio& mostra) {
  std::vector<LinhaEstoque> linhas;
  {
    // The inner block ends the wait scope before the message or the preview appears.
    core::TEsperaScope espera;
    // A null QtdeAtual does not satisfy this SQL test, so products without a recorded quantity are
    // left out, as are negative ones.
    linhas = Produtos(conn, " where QtdeAtual = 0");
  }
  MostraLista(linhas, kSemPendentes, "Relatório de Produtos Pendente", texto_empresa, mostra);
}

void RelatorioProdutosQtdeMinima(db::Connection& conn, db::Connection& trabalho, const std::string& texto_empresa,
                                 const MostraRelatorio& mostra) {
  // The work table is emptied before and after, on every path.
  struct Esvazia {
    db::Connection& c;
    // Destructors must not let an exception out, least of all while another one is unwinding, so a
    // failed delete is dropped here.
    ~Esvazia() {
      try {
        c.ExecuteDirect("DELETE FROM ProdutosQtdeMin");
      } catch (const std::exception&) {
      }
    }
  };
  std::vector<LinhaEstoque> linhas;
  // This first delete runs outside the guard, so its failure reaches the caller before any product
  // is read.
  trabalho.ExecuteDirect("DELETE FROM ProdutosQtdeMin");
  // Lives until the function returns, so the closing delete runs after MostraLista, and also when
  // a step in between throws.
  const Esvazia esvazia{trabalho};
  {
    core::TEsperaScope espera;
    auto repetido = trabalho.Prepare("select count(*) from ProdutosQtdeMin where CodGrupo = ? and CodProduto = ?");
    auto insere = trabalho.Prepare(
        "insert into ProdutosQtdeMin (CodGrupo, CodProduto, Descricao, QtdeAtual, QtdeMinima) values (?, ?, ?, ?, ?)");
    for (const LinhaEstoque& p : Produtos(conn, "")) {
      // Passing this test also guarantees that both quantities hold a value, which the
      // dereferences below rely on.
      if (!AbaixoDoMinimo(p)) continue;
      repetido->Bind(0, db::Value(p.cod_grupo));
      repetido->Bind(1, db::Value(p.cod_produto));
      repetido->Execute();
      std::vector<db::Value> n;
      // The first row of a group and code wins. A second one finds a count of 1 and is skipped,
      // even if its description or quantities differ.
      if (repetido->Fetch(n) && !n.empty() && n[0].ToDouble() > 0) continue;
      // Written as text, as the work table keeps them.
      const db::Value valores[] = {db::Value(p.cod_grupo), db::Value(p.cod_produto), db::Value(p.descricao),
                                   db::Value(convert::FormatFloat(*p.qtde_atual)),
                                   db::Value(convert::FormatFloat(*p.qtde_minima))};
      for (int i = 0; i < 5; ++i) insere->Bind(i, valores[i]);
      insere->Execute();
    }
    // The rows are copied into memory here, so the report does not read the work table while it is
    // shown.
    linhas = LinhasDoTrabalho(trabalho);
  }
  MostraLista(linhas, kSemQtdeMinima, "Relatório de Produtos em Qtde. Mínima", texto_empresa, mostra);
}

}  // namespace quinvo::system_tools
