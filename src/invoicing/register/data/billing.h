#pragma once
// F2 of the register: the installments of issued invoices turned into
// receivables marked for collection (duplicate or bank slip) and, when
// asked, into credit entries of the current account. A sale is one
// transaction; a repeated run adds nothing and only sets the billing code.
#include <functional>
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

// Writes the receivables and entries of one sale, in one transaction; an
// existing receivable of the sale and instalment number only gets its
// billing code (on the first row found). `mensagens` runs before each
// instalment. Returns the installments written or updated.
int LancarFaturasVenda(db::Connection& fb, int cod_empresa, const VendaFaturada& v, const EscolhaFaturamento& e,
                       bool servico, const std::function<void()>& mensagens = {});

}  // namespace quinvo::invoicing::registro
