#pragma once
// The searches of the batch slip and duplicate forms: the receivables of a
// range of invoice numbers with one charge code, one row per installment.
#include <functional>
#include <string>
#include <vector>

#include "finance/billing/slip_setup.h"
#include "platform/db/connection.h"

namespace quinvo::billing {

struct BuscaRecebiveis {
  int CodEmpresa = 0;
  std::string DoNumero, AteNumero;  // read as integers (a conversion error otherwise)
  bool Servico = false;             // "SERVIÇO": NumeroNFSe and situation "NFSE"
  std::string Cobranca;             // the code looked for
  // The account the search stands on (its instructions and payment limit).
  std::optional<ContaBoleto> Conta;
};

// The batch slip search: per sale of the range, per installment whose
// receivable has the code; a sale whose first installment is already listed
// (or has no number or due date) is skipped whole. Parcela is the
// installment's ordinal within the sale (1 for the first).
std::vector<LinhaBoleto> BuscarBoletos(db::Connection& c, const BuscaRecebiveis& busca);

// A duplicate of the work list.
struct LinhaDuplicata {
  int CodEmpresa = 0;
  int NumeroVenda = 0;
  int NumeroCli = 0;
  std::string Nome;
  int NumeroNF = 0;
  std::string NumeroFat;
  Date VencimentoFat;
  double ValorFat = 0;
  std::string UmaVia = "N";
  std::string Imprimir = "S";
};
// The digits of an installment number as an integer ("1234B" -> 1234).
int NumeroNFDaFatura(const std::string& numero_fat);
// The duplicate search: every installment of a sale that has a receivable
// of the code, each company and NumeroFat once. `cada`, when given, gets each
// row as it is found, so a caller keeps what was found before an error;
// `entre_linhas`, when given, runs before each sale and installment read (the
// screen keeps its window responsive there), whether it is listed or not.
std::vector<LinhaDuplicata> BuscarDuplicatas(db::Connection& c, const BuscaRecebiveis& busca,
                                             const std::function<void(const LinhaDuplicata&)>& cada = {},
                                             const std::function<void()>& entre_linhas = {});

}  // namespace quinvo::billing
