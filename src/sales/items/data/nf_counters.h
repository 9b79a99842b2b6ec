#pragma once
// The issuing company's document counters (table NumeroNF, one row per
// company): the last NF-e, municipal NFS-e, national NFS-e and receipt
// numbers used.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/connection.h"

namespace quinvo::sales {

enum class ContadorNF { kNFe, kNFSe, kNFSeNacional, kRecibo };

// The column and the audit module of a counter.
struct DescricaoContador {
  ContadorNF contador;
  const char* coluna;
  const char* modulo;
};
const DescricaoContador& Descricao(ContadorNF c);

struct ContadoresNF {
  bool existe = false;  // the company has its row
  std::optional<int64_t> NumeroNF, NumeroNFSe, NumeroNFSeNacional, NumeroRec;
  const std::optional<int64_t>& Valor(ContadorNF c) const;
};

ContadoresNF LeContadoresNF(db::Connection& conn, int cod_empresa);

// Writes one counter of the company (inserting its row when missing) and
// records the change, with the old and the new number, in the audit table,
// both in one transaction. Returns the number stored.
int64_t GravaContadorNF(db::Connection& conn, int cod_empresa, ContadorNF c, int64_t numero,
                        const std::string& usuario, const std::string& computador);

}  // namespace quinvo::sales
