#pragma once
// F3 of the register: the stored data of an issued invoice read for the
// correction form and written back in one transaction, and the move of the
// sale's commission to another salesperson.
#include <functional>
#include <optional>
#include <string>

#include "invoicing/register/correction_rules.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

struct VendaCorrigida {
  bool achada = false;
  int NumeroVenda = 0, NumeroCli = 0, CodEmpresa = 0;
  std::optional<Date> DataEmissao;
  std::string numero;  // NumeroNFe, or NumeroNFSe when that is not empty
  std::string Nome, Situacao;
  std::optional<double> BaseCalcICMS, TotalICMS, TotalGeral, TotalProd;
  std::string FreteConta, Protocolo, ChaveAcesso;
  std::string Vendedor;  // of the first commission row
  int CodVendedor = 0;
  bool comissao_paga = false;
};

// The first sale of the company with that NF-e or NFS-e number.
VendaCorrigida CarregaVendaCorrecao(db::Connection& fb, int cod_empresa, NumeroCorrigido qual, long long numero);

struct Correcao {
  Date DataEmissao;
  std::optional<long long> numero;  // an empty number box: null
  std::string Nome, Situacao;
  std::optional<double> BaseCalcICMS, TotalICMS, TotalGeral;
  std::string FreteConta, Protocolo, ChaveAcesso;
};

// Writes the sale header, its key-and-protocol row and its freight row
// (each inserted when missing) in one transaction; `tambem` runs inside it
// (the installment grid's pending row). Raises on database errors, with
// nothing written. A sale that was not found is never created.
void GravaCorrecao(db::Connection& fb, const VendaCorrigida& v, NumeroCorrigido qual, const Correcao& c,
                   const std::function<void()>& tambem = {});

// Moves the commission to `cod_vendedor`: the first commission row changes,
// or one is made from the client's first salesperson's rate. Nothing when
// the salesperson is the one already credited.
void TrocaVendedor(db::Connection& fb, const VendaCorrigida& v, int cod_vendedor);

}  // namespace quinvo::invoicing::registro
