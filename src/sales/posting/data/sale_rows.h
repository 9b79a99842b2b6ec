#pragma once
// The rows and values the storings of a sale share (the invoiced sale in
// invoiced_sale_storing.cpp; the quote, order, voucher and receipt and the
// sale with items in sale_storing.cpp):
// the header, its history, the transport, the installments, the client's
// statistics and the work lines made ready for the item rows. Writes run
// inside the caller's transaction.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/receivables.h"
#include "sales/posting/data/sale_items_storing.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas::linhas {

// An empty text as null.
db::Value Txt(const std::string& s);

// A text of a form written into a number column: empty is 0, anything else
// must be a number (`campo` names it in the error).
double Numero(std::string_view texto, std::string_view campo);

// A date edit holding a date (not empty, not its blank mask).
bool DataPreenchida(const std::string& s);

// The header of the sale: the open launch taken up again, or a new one with
// the number drawn from the generator.
int CabecalhoVenda(ContextoVenda& ctx, const VendaEmCurso& venda, bool filtra_empresa);
void AtualizaCabecalho(db::Connection& c, int numero, const sql::Campos& campos);
std::string SituacaoGravada(db::Connection& c, int numero);

// The situation the sale now has, dated today, once.
void Historico(ContextoVenda& ctx, int numero);

// "RETIRA" and the other words as they are, a carrier's name as its code;
// `definido` false when neither.
db::Value Transporte(db::Connection& c, const std::string& texto, std::initializer_list<std::string_view> palavras,
                     bool& definido);

// What the receivables of the installments of sale `numero` carry.
ContextoFaturamento ContextoParcelas(ContextoVenda& ctx, int numero);
// The payment data asked for installment i (empty when none was asked).
std::string DadosPagamentoDa(const ContextoVenda& ctx, size_t i);

// The sum of the installments of the grid (thousands dots left out).
double SomaParcelas(const PaginaVencimentos& v);
// The payment form stored for the billing kind ("DUPLICATA", ...; empty for none).
std::string FormaPagto(TipoFaturamento f);

// The client's statistics (last, first and largest purchase) from the
// stored header of sale `numero`.
void EstatisticasCliente(ContextoVenda& ctx, int numero);

// A file named in Windows spelling: its bytes (empty when it cannot be read),
// and whether it exists.
std::string LerArquivo(const std::string& caminho_windows);
bool ExisteArquivo(const std::string& caminho_windows);

OpcoesGravacaoItens OpcoesItens(const ContextoVenda& ctx, const VendaEmCurso& venda, bool documento, int numero);
// The work lines numbered 1..n and read for storing.
std::vector<ItemVendaTMP> ItensDaVenda(ContextoVenda& ctx);

}  // namespace quinvo::vendas::linhas
