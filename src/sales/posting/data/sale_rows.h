#pragma once
// The rows and values the storings of a sale share (the invoiced sale in
// invoiced_sale_storing.cpp; the quote, order, voucher and receipt and the
// sale with items in sale_storing.cpp, where these are defined): the
// header, its history and the transport. Writes run inside the caller's
// transaction.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/value.h"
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

}  // namespace quinvo::vendas::linhas
