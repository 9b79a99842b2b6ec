#pragma once
// The JX edition's writes that must not be split: a bath reinforcement
// takes its quantity from stock and records itself in one transaction (and
// its removal gives the quantity back the same way); the service-order
// counter is raised once per item.
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::editions::jx {

inline constexpr const char* kSelecioneProcesso = "É necessário selecionar um processo!";
inline constexpr const char* kSelecioneMateriaPrima = "É necessário selecionar a matéria prima!";
inline constexpr const char* kDigiteQuantidade = "É necessário digitar uma quantidade!";
inline constexpr const char* kEstoqueInsuficiente =
    "Não existe quantidade suficiente em estoque para dar baixa na quantidade do produto!";

struct Reforco {
  int IDProcesso = 0;  // 0: none chosen
  int IDProduto = 0;   // 0: none chosen
  std::string quantidade;  // as typed, pt-BR
  Date data;
};

// Checks the entry in the order of "Lançar" and returns the message of the
// first that fails; otherwise lowers the product's stock and inserts the
// reinforcement in one transaction and returns "". A database error rolls
// both back and reaches the caller. The insert runs on `geral` (the edition
// module's general query) when given; the stock is lowered on the product's
// row of `produtos` (the form's raw-material list) when it holds it.
std::string LancaReforco(db::Connection& conn, const Reforco& r, db::Query* geral = nullptr,
                         db::Query* produtos = nullptr);

// Gives `quantidade` (the listed reinforcement's) back to its product, read
// and posted through `geral`, and deletes the reinforcement, in one
// transaction. The statements run on `geral` when given.
void ExcluiReforco(db::Connection& conn, int id, int id_produto, double quantidade, db::Query* geral = nullptr);

// The next service-order number: the one-row counter NumeroOSJX raised by 1
// (a missing row starts it at 1).
int ProximoNumeroOS(db::Connection& conn);
// The same on the counter table `contador` (the edition module's), its row
// read again, edited and posted in one transaction.
int ProximoNumeroOS(db::Connection& conn, db::Dataset& contador);

}  // namespace quinvo::editions::jx
