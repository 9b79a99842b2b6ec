/*
 * Carries two customer editions through a posting: certificate rows are copied from the local work
 * table to the main database, and extra prints and mail attachments are worked out. Storing has a
 * path for one line and a path for the whole sale, and both build their values through the same
 * select and column list. The attachment step reads the sale's items and certificates back from
 * the main database, so the sale must be stored before it runs. No transaction is opened or ended
 * here, so the writes belong to whatever the caller has open on the connection.
 */
#include "sales/posting/data/edition_steps.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/base/convert.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/invoice_mail.h"

namespace quinvo::vendas {

namespace {

// The order is tied to the select below: these seven names take its positions 3 to 9, so a column
// added, removed or moved must change in both places.
constexpr const char* kColunasCertificado[] = {"NumLote",   "ItemTestado", "MetodoTestado", "Unidade",
                                                "Especificacao", "Resultado", "Validade"};

// A manufacturing date counts as absent when null, empty or Delphi's zero day.
db::Value DataFabricacao(const db::Value& v) {
  if (v.IsNull()) return {};
  const std::string t = text::Trim(v.ToText());
  // The zero day is caught as text first, in both spellings; the comparison after the conversion
  // catches the spellings that this test misses.
  if (t.empty() || t == "30/12/1899" || t.starts_with("1899-12-30")) return {};
  try {
    const Date d = v.ToDate();
    if (d == Date{1899, 12, 30}) return {};
    return db::Value(d);
  } catch (const std::exception&) {
    return {};  // no date at all
  }
}

constexpr const char* kSelecaoCertificadoLocal =
    "SELECT NumeroLanc, CodGrupo, CodProduto, NumLote, ItemTestado, MetodoTestado, Unidade, Especificacao, "
    "Resultado, Validade, DtFabricacao FROM VendasItensCert_QW";

// The certificate values of a local work row, as stored.
sql::Campos ValoresCertificado(const sql::Linha& l) {
  sql::Campos valores;
  // NumLote comes from position 3 and Validade from position 9; positions 0 to 2 are the key,
  // which each caller supplies itself, and 10 is the manufacturing date.
  for (size_t i = 0; i < std::size(kColunasCertificado); ++i) valores.emplace_back(kColunasCertificado[i], l[3 + i]);
  valores.emplace_back("DtFabricacao", DataFabricacao(l[10]));
  return valores;
}

}  // namespace

void GravarCertificadoQuelvixDaLinha(db::Connection& principal, db::Connection& local, int numero_venda,
                                     const ItemVendaTMP& linha) {
  const auto l = sql::Primeira(local, std::string(kSelecaoCertificadoLocal) +
                                          " WHERE NumeroLanc = ? AND RTRIM(CodGrupo) = ? AND RTRIM(CodProduto) = ?",
                               {linha.NumeroLanc, linha.CodGrupo, linha.CodProduto});
  // A line without a certificate leaves the main database untouched, including a row stored
  // earlier for it.
  if (!l) return;
  sql::GravaLinha(principal, "VendasItensCert_QW",
                  {{"NumeroVenda", numero_venda},
                   {"NumeroLanc", linha.NumeroLanc},
                   {"CodGrupo", sql::TextoOuNulo(linha.CodGrupo)},
                   {"CodProduto", sql::TextoOuNulo(linha.CodProduto)}},
                  ValoresCertificado(*l));
}

// Replaces all certificates of the sale: its stored rows go first, so storing the same sale again
// leaves none from the previous run. The work rows are then read in rowid order, which decides
// which one counts as the first.
void GravarCertificadosQuelvix(db::Connection& principal, db::Connection& local, int numero_venda,
                               const std::function<void()>& processa_mensagens) {
  sql::Executa(principal, "DELETE FROM VendasItensCert_QW WHERE NumeroVenda = ?", {numero_venda});
  const auto linhas = sql::Consulta(local, std::string(kSelecaoCertificadoLocal) + " ORDER BY rowid");
  for (const sql::Linha& l : linhas) {
    if (processa_mensagens) processa_mensagens();
    const db::Value grupo = sql::TextoOuNulo(l[1].IsNull() ? "" : text::TrimRight(l[1].ToText()));
    const db::Value produto = sql::TextoOuNulo(l[2].IsNull() ? "" : text::TrimRight(l[2].ToText()));
    const sql::Campos valores = ValoresCertificado(l);
    // A line keeps the first certificate row the work table holds for it.
    if (!sql::Primeira(principal, "SELECT 1 FROM VendasItensCert_QW WHERE NumeroVenda = ? AND NumeroLanc = ? AND "
                                  "CodGrupo = ? AND CodProduto = ?",
                       {numero_venda, l[0], grupo, produto}))
      sql::InsereLinha(principal, "VendasItensCert_QW",
                       {{"NumeroVenda", numero_venda}, {"NumeroLanc", l[0]}, {"CodGrupo", grupo},
                        {"CodProduto", produto}},
                       valores);
    // A registered product keeps the first certificate values as its defaults.
    if (!sql::Primeira(principal, "SELECT 1 FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?", {grupo, produto}))
      continue;
    if (sql::Primeira(principal, "SELECT 1 FROM CadProdutosCert_QW WHERE CodGrupo = ? AND CodProduto = ?",
                      {grupo, produto}))
      continue;
    sql::GravaLinha(principal, "CadProdutosCert_QW", {{"CodGrupo", grupo}, {"CodProduto", produto}}, valores);
  }
}

// Both callbacks are called without a test, so they must be set. The service order is offered for
// any document, the certificate only for an invoice.
void ImprimirDocumentosJX(const std::vector<ItemVendaTMP>& itens, bool nota_fiscal,
                          const std::function<bool(const std::string&)>& confirmar,
                          const std::function<void(const std::string& rotina)>& imprimir) {
  if (confirmar("Confirma a impressão da Ordem de Serviço?")) imprimir("ImprimirFichaOSJX");
  if (!nota_fiscal) return;
  // One line with either CFOP is enough, and the code must be written with its dot: "5902" does
  // not match.
  const bool retorno = std::any_of(itens.begin(), itens.end(), [](const ItemVendaTMP& i) {
    return i.CFOP == "5.902" || i.CFOP == "6.902";
  });
  if (retorno && confirmar("Confirma a impressão do Certificado de Conformidade?"))
    imprimir("ImprimirCertConformidadeJX");
}

void AnexosEdicaoNFe(db::Connection& principal, std::string_view edicao, int numero_venda, const std::string& cliente,
                     const std::string& numero_nfe, const std::vector<int>& lancamentos,
                     const std::function<bool(const std::string&)>& existe,
                     const std::function<void(int numero_lanc, const std::string& cod_grupo,
                                              const std::string& cod_produto)>& imprimir_certificado,
                     std::vector<std::string>& anexos, const std::function<void()>& processa_mensagens) {
  if (edicao == "JX") {
    const std::string certificado = PDFCertConformidade(numero_nfe);
    // With no callback to check the file, nothing is attached.
    if (existe && existe(certificado)) anexos.push_back(certificado);
    return;
  }
  if (edicao != "Quelvix") return;
  struct Item {
    int NumeroLanc;
    std::string CodGrupo, CodProduto;
  };
  std::vector<Item> itens;
  for (const sql::Linha& l : sql::Consulta(principal, "SELECT NumeroLanc, CodGrupo, CodProduto FROM VendasItens WHERE "
                                                      "NumeroVenda = ? ORDER BY NumeroLanc",
                                           {numero_venda}))
    itens.push_back({l[0].IsNull() ? 0 : static_cast<int>(l[0].ToInt64()),
                     l[1].IsNull() ? std::string() : text::TrimRight(l[1].ToText()),
                     l[2].IsNull() ? std::string() : text::TrimRight(l[2].ToText())});
  const bool certificados =
      sql::ExisteTabela(principal, "VendasItensCert_QW") &&
      sql::Primeira(principal, "SELECT FIRST 1 1 FROM VendasItensCert_QW WHERE NumeroVenda = ?", {numero_venda});
  if (certificados && imprimir_certificado)
    for (const Item& i : itens) {
      if (processa_mensagens) processa_mensagens();
      imprimir_certificado(i.NumeroLanc, i.CodGrupo, i.CodProduto);
    }
  // A document number that is not an integer becomes 0 in the call that names the attachments.
  const int documento = static_cast<int>(convert::TryParseInteger(numero_nfe).value_or(0));
  // The attachments follow the caller's list of launches, not the items read above, and are added
  // even when no certificate was printed here.
  for (const int lanc : lancamentos) anexos.push_back(PDFCertificadoAnalise(cliente, lanc, documento));
}

}  // namespace quinvo::vendas
