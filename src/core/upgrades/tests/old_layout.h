#pragma once
// A database of an older version: the tables as earlier versions left them
// (columns the upgrade adds missing, CHAR and shorter columns, the old
// settings columns, obsolete tables, the two tables without a key), with a
// few rows whose values the upgrade must convert.
#include "platform/db/connection.h"

namespace quinvo::upgrades::testing {

void CriaBancoAntigo(db::Connection& c);

}  // namespace quinvo::upgrades::testing
