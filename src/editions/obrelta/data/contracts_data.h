#pragma once
// Storage of the Obrelta contracts. Every write of one action runs in one
// transaction.
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::editions::obrelta {

struct Contrato {
  int id = 0;
  int cod_empresa = 0;
  int cod_cliente = 0;
  std::string tipo;
  int ano = 0;
  Date inicio, fim;
  std::string numero;
  double valor = 0;
};

// The refusal text, or empty once stored (`c.id` then holds the new key). A
// contract with the number and dates of one of the same provider and taker
// is refused.
std::string LancaContrato(db::Connection& conn, Contrato& c);
// Stores the state, year, dates, number and value of the contract `c.id`;
// the number stays as it is while the contract has detail lines.
void AlteraContrato(db::Connection& conn, const Contrato& c);
bool TemDetalhamento(db::Connection& conn, int id);
// The refusal text, or empty once deleted.
std::string ExcluiContrato(db::Connection& conn, int id);

inline constexpr const char* kContratoRepetido = "Este contrato já foi lançado para este prestador e tomador!";
inline constexpr const char* kContratoComDetalhes =
    "Não será possível excluir este contrato, pois, existe um detalhamento lançado para ele!";

// One service invoice issued under a contract.
struct Detalhe {
  int id = 0;
  int cod_empresa = 0, cod_cliente = 0, id_contrato = 0;
  std::string num_contrato;
  Date emissao;
  int64_t num_nfse = 0;
  std::string num_nfse_texto;  // "Nº NFSe" as typed
  Date competencia;
  std::string local, servico, obra, periodo, medicao;
  double valor_total = 0, valor_liquido = 0, valor_retencao = 0;
  Date vencimento;
  bool pago = false;
};

// "O contrato … com a NFSe … já foi lançado!" with the number as typed.
std::string MensagemDetalheRepetido(const Detalhe& d);
// The refusal text, or empty once stored (`d.id` then holds the new key): an
// NFS-e number appears once under a contract (one entered meanwhile at
// another station is refused too).
std::string LancaDetalhe(db::Connection& conn, Detalhe& d);
// Stores every field of the line `d.id` but its contract.
void AlteraDetalhe(db::Connection& conn, const Detalhe& d);
void ExcluiDetalhe(db::Connection& conn, int id);

}  // namespace quinvo::editions::obrelta
