#pragma once
// The rows of an NFS-e cancellation: the sale of the number with its NFS-e
// record and taker, and what a confirmed cancellation removes.
#include <functional>
#include <optional>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::operations {

struct VendaNFSe {
  int numero_venda = 0, numero_cli = 0, numero_nfse = 0;
  double total = 0;
  Date emissao;
  std::string situacao;
  // VendasNFSe
  int numero_rps = 0, numero_dps_nacional = 0;
  std::string lote_rps, cod_verificacao, codigo_serv;
  // CadClientes of the taker
  int cod_municipio = 0;
  std::string cpf_cnpj;
  bool Nacional() const { return numero_rps < 1 && numero_dps_nacional > 0; }
  bool Municipal() const { return numero_rps >= 1; }
};
std::optional<VendaNFSe> VendaPorNFSe(db::Connection& c, int cod_empresa, int numero_nfse);

struct NFSeNacionalEmpresa {
  std::string modo_emissao, provedor, versao, ambiente;
};
std::optional<NFSeNacionalEmpresa> ConfigNFSeNacional(db::Connection& c, int cod_empresa);

// After the provider confirmed: order controls, commissions, the entries
// "<number>A" to "<number>K" with their documents, the receivables and the
// state "CNFSE", in one transaction. `bombeia` runs before each letter.
// `numero` is the number as typed on the screen: the current-account
// documents are that text followed by a letter ("0012A", not "12A").
void BaixaNFSeCancelada(db::Connection& c, int cod_empresa, const VendaNFSe& v, const std::string& numero,
                        const std::function<void()>& bombeia);

}  // namespace quinvo::invoicing::operations
