#pragma once
// F2 of the register: the installments of issued invoices turned into
// receivables marked for collection (duplicate or bank slip) and, when
// asked, into credit entries of the current account. A run is one
// transaction; a repeated run adds nothing and only sets the billing code.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

enum class TipoCobranca { Nenhum, Duplicata, Boleto };
enum class TipoContaCorrente { Nenhum, Banco, Livre };

// "D"/"B", or "DSE"/"BSE" for services.
std::string CodigoCobranca(TipoCobranca t, bool servico);
// "ACME - PARC 2/3".
std::string DescricaoParcela(const std::string& nome, int i, int n);

// The pseudo bank of free current-account entries.
inline constexpr int kBancoLivre = 121128;

struct EscolhaFaturamento {
  TipoCobranca cobranca = TipoCobranca::Nenhum;
  TipoContaCorrente conta = TipoContaCorrente::Nenhum;
  std::optional<int> num_banco;
  std::string banco;
  std::optional<int> id_pc;
};

// The sale of a listed document: by NumeroNFe ("SAÍDA"), NumeroNFSe
// ("SERVIÇO") or NumeroCTe ("CTE").
struct VendaFaturada {
  int NumeroVenda = 0, NumeroCli = 0;
  std::string Nome;
  std::optional<Date> DataEmissao;
};
std::optional<VendaFaturada> VendaDoDocumento(db::Connection& fb, int cod_empresa, const std::string& tipo,
                                              long long numero);

// Writes the receivables and entries of the sales, in one transaction.
// Returns the installments written or updated.
int LancarFaturas(db::Connection& fb, int cod_empresa, const std::vector<VendaFaturada>& vendas,
                  const EscolhaFaturamento& e, bool servico);

}  // namespace quinvo::invoicing::registro
