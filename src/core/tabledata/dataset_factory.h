#pragma once
// Building blocks of the table data modules' constructors.
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::tabledata {

// The connection the modules work on: `conexao`, else ZConnection1 of MD.
db::Connection* ConexaoDosModulos(db::Connection* conexao);

// A query reading every row of `tabela` ("select * from" the table); an empty
// table name leaves the text empty.
db::Query* NovaConsulta(TComponent* owner, db::Connection* c, const char* nome, std::string_view tabela = {});
// A query with the given text.
db::Query* NovaConsultaSql(TComponent* owner, db::Connection* c, const char* nome, std::string_view sql);
// A table component bound to `tabela`, sorted by `ordem` when given.
db::Table* NovaTabela(TComponent* owner, db::Connection* c, const char* nome, std::string_view tabela,
                      std::string_view ordem = {});

// Installs the key-preview insert handlers of module `modulo` (its class
// name) on the datasets of `owner`.
void InstalaPrevias(TComponent* owner, std::string_view modulo);

}  // namespace quinvo::tabledata

#define QUINVO_QY(m, tabela) m = ::quinvo::tabledata::NovaConsulta(this, c, #m, tabela)
#define QUINVO_TB(m, ...) m = ::quinvo::tabledata::NovaTabela(this, c, #m, __VA_ARGS__)
