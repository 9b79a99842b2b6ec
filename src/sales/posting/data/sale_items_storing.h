#pragma once
// The work lines of a sale stored as its item rows, in the order a storing
// runs them: the lines numbered and read, then each line, its taxable unit,
// complement, additional data, earlier-withheld ST, import data, relevant
// scale, stock movement and tax-reform rows (lines merged from other launches
// leave their origin); after the storing of a sale with items, the stock of
// a denied NF-e given back and the merged launches closed. Runs in the
// caller's transactions.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "sales/common/stored_item.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

struct OpcoesGravacaoItens {
  // An invoice rounds quantity, unit value and total (ABNT) to these decimals;
  // a quote, order, voucher or receipt stores them as they are.
  bool arredondar = true;
  int casas_qtde = 2, casas_unit = 2, casas_total = 2;
  Date emissao;                   // date of the lines
  Date hoje;                      // date of the stock movement
  std::string observacao_estoque; // "NFe 1234" or "Numero Venda: 77"
  bool gravar_tributos_rt = false;
  // The edition "JX" stores a document's lines with their service-order data.
  bool ordem_servico_jx = false;
  // The edition "Quelvix" stores an invoice's lines with their analysis
  // certificate rows.
  bool certificados_quelvix = false;
  // Called at each work line (keeps the window alive while storing).
  std::function<void()> processa_mensagens;
};

struct ContextoVenda;
struct VendaEmCurso;

// The work lines numbered 1..n and read for storing.
std::vector<ItemVendaTMP> ItensDaVenda(ContextoVenda& ctx);

// How the lines of the sale in progress are stored: those of a quote, order,
// voucher or receipt (`documento`) as they are, an invoice's rounded.
OpcoesGravacaoItens OpcoesItens(const ContextoVenda& ctx, const VendaEmCurso& venda, bool documento, int numero);

void GravarItensVenda(db::Connection& principal, db::Connection& local, int numero_venda,
                      const std::vector<ItemVendaTMP>& itens, const OpcoesGravacaoItens& o);

// The stock of the lines of a denied NF-e comes back to the products that move stock.
void DevolverEstoqueDosItens(db::Connection& c, const std::vector<ItemVendaTMP>& itens);

// The launches whose lines all came into sale `numero_venda` are closed:
// their details go and their header becomes "EXC", with an audit record
// naming both sales.
void FecharLancamentosJuntados(db::Connection& c, const std::vector<ItemVendaTMP>& itens, int numero_venda,
                               const std::function<void()>& processa_mensagens = {});

// Numbers the work lines 1..n in their order, with their tax-reform and
// voucher rows; true when a number changed. Runs in the caller's transaction.
bool RenumerarItensTMP(db::Connection& local);

// CFOPs whose PIS and COFINS are stored as 0.
bool CFOPSemPISCOFINSGravado(std::string_view cfop);

}  // namespace quinvo::vendas
