#include "system_tools/purge.h"

#include <algorithm>
#include <map>
#include <memory>
#include <cctype>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::system_tools {

namespace {

using db::Value;
using Row = std::vector<Value>;

enum Pass : unsigned { kPeriodo = 1, kNumeroNF = 2, kPedidos = 4 };

// The detail tables of a sale, in the order they are emptied, with the passes
// that empty them. Edition tables exist only in their customer editions'
// databases: they are emptied where the catalogue has them.
struct SaleDetail {
  const char* table;
  unsigned passes;
  bool edition;
};
constexpr SaleDetail kSaleCascade[] = {
    {"VendasCCe", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasChaveProtNFe", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasCodFiscalOP", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasComp", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasDadosAdicionais", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasFatura", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasFaturaFormaPagto", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasHistorico", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItens", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItensComp", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasCertQualidade", kPeriodo | kNumeroNF | kPedidos, true},
    {"VendasItensImport", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItensInfAdProd", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItensPVKG", kPedidos, true},
    {"VendasItensServRec", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItensSTRetAntCompra", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItensUnidTrib", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasNFSe", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasObs", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasTransp", kPeriodo | kNumeroNF | kPedidos, false},
    {"VendasItensOSJX", kNumeroNF | kPedidos, true},
    {"CtrlFaturamento", kPeriodo | kNumeroNF | kPedidos, false},
};

// A statement failed: the table it worked on, for the NF-number pass's text.
struct DeleteFailed {
  std::string table;
  std::exception_ptr error;
};

class Purge {
 public:
  Purge(db::Connection& conn, const ConsultasLimpeza& q, int empresa, const InterfaceLimpeza& ui)
      : conn_(conn), q_(q), empresa_(empresa), ui_(ui) {
    for (const std::string& t : conn_.GetTableNames()) tables_.insert(text::UpperAscii(t));
    for (db::Query* c : {&q_.comandos, &q_.linhas, &q_.consulta}) {
      c->Close();
      c->SetConnection(&conn_);
    }
  }

  void Run(CriteriosLimpeza& c);

 private:
  // A statement into `q`, its "?" marks bound in order to `args`.
  static void Prepara(db::Query& q, const std::string& sql, const std::vector<Value>& args) {
    std::string named;
    int n = 0;
    for (char ch : sql) named += ch == '?' ? ":P" + std::to_string(n++) : std::string(1, ch);
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(named);
    for (size_t i = 0; i < args.size(); ++i) q.ParamByName("P" + std::to_string(i))->SetValue(args[i]);
  }
  // Deletes run through the statements query.
  int64_t Exec(const std::string& sql, const std::vector<Value>& args = {}) {
    Prepara(q_.comandos, sql, args);
    q_.comandos.ExecSQL();
    return q_.comandos.RowsAffected();
  }
  // The rows of a select, read whole through `q` and closed again.
  std::vector<Row> Rows(db::Query& q, const std::string& sql, const std::vector<Value>& args = {}) {
    Prepara(q, sql, args);
    q.Open();
    std::vector<Row> out;
    for (; !q.Eof(); q.Next()) {
      Row r;
      for (int i = 0; i < q.FieldCount(); ++i) r.push_back(q.Fields(i)->AsVariant());
      out.push_back(std::move(r));
    }
    q.Close();
    return out;
  }
  // The rows a pass walks, and the look-ups made for one of them.
  std::vector<Row> Rows(const std::string& sql, const std::vector<Value>& args = {}) {
    return Rows(q_.linhas, sql, args);
  }
  bool Has(const char* table) const { return tables_.count(text::UpperAscii(table)) > 0; }

  void Progress(int max) {
    if (ui_.progresso) ui_.progresso(max);
  }
  void Step() {
    if (ui_.avanca) ui_.avanca();
  }
  void Wait(bool on) {
    if (ui_.espera) ui_.espera(on);
  }
  bool Confirm() {
    if (ui_.confirma && !ui_.confirma()) return false;
    if (ui_.verifica_acesso) ui_.verifica_acesso();
    Wait(true);
    Progress(0);
    return true;
  }

  // Runs `body` in one transaction; a failure rolls it all back.
  template <class F>
  void Atomically(F&& body) {
    conn_.StartTransaction();
    try {
      body();
      conn_.Commit();
    } catch (...) {
      conn_.Rollback();
      throw;
    }
  }

  // The detail rows of a sale for `pass`, then (with `sale_row`) the sale,
  // as one transaction. Throws DeleteFailed naming the table.
  void DeleteSale(int64_t numero_venda, Pass pass, bool sale_row) {
    Atomically([&] {
      for (const SaleDetail& d : kSaleCascade) {
        if (!(d.passes & pass) || (d.edition && !Has(d.table))) continue;
        Delete(d.table, "delete from " + std::string(d.table) + " where NumeroVenda = ?", {numero_venda});
      }
      if (sale_row) Delete("Vendas", "delete from Vendas where NumeroVenda = ?", {numero_venda});
    });
  }
  void Delete(const std::string& table, const std::string& sql, const std::vector<Value>& args) {
    try {
      Exec(sql, args);
    } catch (...) {
      throw DeleteFailed{table, std::current_exception()};
    }
  }
  // The row of a ledger table component with the entry's number and the
  // company, deleted through the component; its failure names the component.
  void DeleteLedgerRow(db::Table& t, const char* component, const Value& lancamento) {
    try {
      if (t.Locate("NumLancamento;CodEmpresa", {lancamento, Value(empresa_)})) t.Delete();
    } catch (...) {
      throw DeleteFailed{component, std::current_exception()};
    }
  }
  // The period and order passes stop at a database error with that error.
  void DeleteSaleOrStop(int64_t numero_venda, Pass pass) {
    try {
      DeleteSale(numero_venda, pass, true);
    } catch (const DeleteFailed& f) {
      std::rethrow_exception(f.error);
    }
  }

  void PeriodPass(const Date& de, const Date& ate);
  void NumberPass(int64_t de, int64_t ate, const CriteriosLimpeza& c);
  void OrderPass(const std::string& where, const std::vector<Value>& args);
  void PurchasePass(const std::string& where, const std::vector<Value>& args);
  // An order with its history, products and their details; the period pass
  // takes only the products of the company, the purchase-order pass every
  // product of the order.
  void PurchaseOrder(int64_t numero, bool produtos_da_empresa);

  db::Connection& conn_;
  const ConsultasLimpeza& q_;
  int empresa_;
  const InterfaceLimpeza& ui_;
  std::set<std::string> tables_;
};

void Purge::PurchaseOrder(int64_t numero, bool produtos_da_empresa) {
  Atomically([&] {
    Exec("delete from PedCompraHist where NumPedido = ?", {numero});
    if (produtos_da_empresa)
      Exec("delete from PedCompraProd where NumPedido = ? and CodEmpresa = ?", {numero, empresa_});
    else
      Exec("delete from PedCompraProd where NumPedido = ?", {numero});
    Exec("delete from PedCompraProdInfAdProd where NumPedido = ?", {numero});
    Exec("delete from PedCompraProdLote where NumPedido = ?", {numero});
    Exec("delete from PedCompra where NumPedido = ? and CodEmpresa = ?", {numero, empresa_});
  });
}

void Purge::PeriodPass(const Date& de, const Date& ate) {
  // 1. Sales other than NF-e, each with its details.
  auto vendas = Rows(
      "select NumeroVenda from Vendas where CodEmpresa = ? and DataEmissao between ? and ? and "
      "Situacao <> 'NF'",
      {empresa_, de, ate});
  Progress(static_cast<int>(vendas.size()));
  for (const Row& v : vendas) {
    Step();
    DeleteSaleOrStop(v[0].ToInt64(), kPeriodo);
  }
  Progress(0);

  // 2. Current account.
  auto lancamentos = Rows("select NumLancamento from ContaCorrente where CodEmpresa = ? and DataVencto between ? and ?",
                          {empresa_, de, ate});
  Progress(static_cast<int>(lancamentos.size()));
  for (const Row& l : lancamentos) {
    Step();
    Value n = l[0];
    Atomically([&] {
      Exec("delete from ContaCorrenteDoc where NumLancamento = ?", {n});
      Exec("delete from ContaCorrenteDocFut where NumLancamento = ?", {n});
      Exec("delete from ContaCorrenteFut where NumLancamento = ?", {n});
      Exec("delete from ContaCorrente where NumLancamento = ?", {n});
    });
  }
  Exec("delete from ContaCorrenteDocFut where CodEmpresa = ? and DataVencto between ? and ?", {empresa_, de, ate});
  Exec("delete from ContaCorrenteFut where CodEmpresa = ? and DataVencto between ? and ?", {empresa_, de, ate});
  Progress(0);

  // 3. Incoming invoices: their items (by the invoice's own sequence) and
  // ICMS rows; the invoices themselves stay.
  auto entradas = Rows(
      "select Sequencial, CodFornecedor, NumeroNF from NFEntradas where CodEmpresa = ? and DataEntrada between ? "
      "and ?",
      {empresa_, de, ate});
  Progress(static_cast<int>(entradas.size()));
  for (const Row& e : entradas) {
    Step();
    Atomically([&] {
      Exec("delete from NFEntradasItens where CodEmpresa = ? and Sequencial = ?", {empresa_, e[0]});
      Exec("delete from NFEntradasICMS where CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ?",
           {empresa_, e[1], e[2]});
    });
  }
  Progress(0);

  // 4. Invoices and ICMS rows without dates.
  Exec("delete from NFEntradas where CodEmpresa = ? and DataEntrada is null", {empresa_});
  Exec("delete from NFEntradasICMS where CodEmpresa = ? and DataVencto is null", {empresa_});

  // 5. Purchase orders of the period.
  auto pedidos = Rows("select NumPedido from PedCompra where CodEmpresa = ? and Emissao between ? and ?",
                      {empresa_, de, ate});
  Progress(static_cast<int>(pedidos.size()));
  for (const Row& p : pedidos) {
    Step();
    PurchaseOrder(p[0].ToInt64(), true);
  }
  Progress(0);

  // 6. Purchase orders without dates.
  Exec("delete from PedCompra where CodEmpresa = ? and Emissao is null", {empresa_});
  Exec("delete from PedCompraProd where CodEmpresa = ? and Emissao is null", {empresa_});
}

void Purge::NumberPass(int64_t de, int64_t ate, const CriteriosLimpeza& c) {
  const bool vendas = c.vendas_e_conta_corrente || c.vendas;
  const bool conta = c.vendas_e_conta_corrente || c.conta_corrente;
  auto rows = Rows("select NumeroVenda, NumeroNF from Vendas where CodEmpresa = ? and NumeroNFe between ? and ?",
                   {empresa_, de, ate});
  Progress(static_cast<int>(rows.size()));
  auto fail = [&](const std::string& what) {
    if (ui_.falha) ui_.falha("Falha no DELETE FROM " + what);
  };
  // The ledger tables read afresh: rows written since another screen opened
  // them are there to be found.
  db::Table* ledger[] = {&q_.conta_corrente_doc, &q_.conta_corrente_doc_fut, &q_.conta_corrente_fut};
  auto reread = [&] {
    for (db::Table* t : ledger) t->Active() ? t->Refresh() : t->Open();
  };
  if (conta) reread();
  for (const Row& v : rows) {
    Step();
    const int64_t numero_venda = v[0].ToInt64();
    if (conta) {
      const std::string nf = v[1].IsNull() ? std::string() : v[1].ToText();
      for (char letra = 'A'; letra <= 'K'; ++letra) {
        const std::string doc = nf + letra;
        auto lanc = Rows(q_.conta_corrente,
                         "select NumLancamento from ContaCorrente where CodEmpresa = ? and NumDocumento = ?",
                         {empresa_, doc});
        if (lanc.empty()) continue;
        const Value n = lanc.front()[0];
        try {
          Atomically([&] {
            DeleteLedgerRow(q_.conta_corrente_doc, "ZTbContaCorrenteDoc", n);
            DeleteLedgerRow(q_.conta_corrente_doc_fut, "ZTbContaCorrenteDocFut", n);
            DeleteLedgerRow(q_.conta_corrente_fut, "ZTbContaCorrenteFut", n);
            Delete("ContaCorrente", "delete from ContaCorrente where CodEmpresa = ? and NumDocumento = ?",
                   {empresa_, doc});
          });
        } catch (const DeleteFailed& f) {
          // The entry's rows are back: the components show them again.
          reread();
          fail(f.table);
        }
      }
    }
    if (vendas) {
      try {
        DeleteSale(numero_venda, kNumeroNF, true);
      } catch (const DeleteFailed& f) {
        fail(f.table);
      }
    }
  }
  Progress(0);
}

void Purge::OrderPass(const std::string& where, const std::vector<Value>& args) {
  auto rows = Rows("select NumeroVenda from Vendas where " + where + " and Situacao in ('PD', 'VL', 'OS')", args);
  Progress(static_cast<int>(rows.size()));
  for (const Row& v : rows) {
    Step();
    DeleteSaleOrStop(v[0].ToInt64(), kPedidos);
  }
}

void Purge::PurchasePass(const std::string& where, const std::vector<Value>& args) {
  auto rows = Rows("select NumPedido from PedCompra where CodEmpresa = ? and " + where, args);
  Progress(static_cast<int>(rows.size()));
  for (const Row& p : rows) {
    Step();
    PurchaseOrder(p[0].ToInt64(), false);
  }
}

bool Filled(const std::string& data) { return data != kDataVazia && !data.empty(); }

// Order numbers that are not integers count as 0.
int64_t OrZero(const std::string& t) {
  try {
    return convert::ParseInteger(text::Trim(t));
  } catch (const std::exception&) {
    return 0;
  }
}

void Purge::Run(CriteriosLimpeza& c) {
  // The wait window goes whatever ends the purge.
  struct WaitOff {
    Purge& p;
    ~WaitOff() { p.Wait(false); }
  } off{*this};
  // The passes read the criteria as they were at the start: with
  // "Limpar Pedido de Compras" the period pass and then the purchase-order
  // pass run for the same period.
  const CriteriosLimpeza inicio = c;
  const bool datas = Filled(c.data_de) && Filled(c.data_ate);

  // The dates and numbers become values as the pass uses them, after its
  // confirmation: an invalid one stops the purge there.
  if (!c.pedidos && datas) {
    if (Confirm()) {
      PeriodPass(convert::ParseDate(c.data_de), convert::ParseDate(c.data_ate));
      Wait(false);
      c.data_de = c.data_ate = kDataVazia;
    }
  }

  if (!c.pedidos && !c.nf_de.empty() && !c.nf_ate.empty()) {
    if (Confirm()) {
      NumberPass(convert::ParseInteger(c.nf_de), convert::ParseInteger(c.nf_ate), c);
      Wait(false);
      c.nf_de.clear();
      c.nf_ate.clear();
    }
  }

  if (c.pedidos || c.pedido_compras) {
    const bool periodo = datas;
    const bool numeros = !c.pedido_de.empty() && !c.pedido_ate.empty();
    Wait(true);
    Progress(0);
    std::optional<Date> de, ate;
    if (periodo) {
      de = convert::ParseDate(inicio.data_de);
      ate = convert::ParseDate(inicio.data_ate);
    }
    // The order pass spans every company.
    if (c.pedidos && periodo) OrderPass("DataEmissao between ? and ?", {*de, *ate});
    if (c.pedidos && numeros) OrderPass("NumeroVenda between ? and ?", {OrZero(c.pedido_de), OrZero(c.pedido_ate)});
    Progress(0);
    if (c.pedido_compras && periodo) PurchasePass("Emissao between ? and ?", {empresa_, *de, *ate});
    if (c.pedido_compras && numeros)
      PurchasePass("NumPedido between ? and ?", {empresa_, OrZero(c.pedido_de), OrZero(c.pedido_ate)});
    Progress(0);
    Wait(false);
    c.data_de = c.data_ate = kDataVazia;
    c.nf_de.clear();
    c.nf_ate.clear();
    c.pedido_de.clear();
    c.pedido_ate.clear();
    c.pedidos = c.pedido_compras = false;
  }
}

}  // namespace

void Limpeza(db::Connection& conn, const ConsultasLimpeza& consultas, int empresa, CriteriosLimpeza& criterios,
             const InterfaceLimpeza& ui) {
  Purge(conn, consultas, empresa, ui).Run(criterios);
}

}  // namespace quinvo::system_tools
