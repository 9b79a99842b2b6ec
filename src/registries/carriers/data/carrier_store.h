#pragma once
// The carrier record: storing a carrier from the registry form's boxes, its
// extra contacts, deleting it, and its spreadsheet export and import. Each
// action runs in one transaction.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <string>

#include "platform/base/exception.h"
#include "platform/db/connection.h"

namespace quinvo::registries {

class TransportadoraRecusada : public Exception {
 public:
  using Exception::Exception;
};

struct DadosTransportadora {
  std::string Nome, Fantasia;
  std::string CPF, CNPJ;  // as typed; a box holding only its mask is empty
  std::string InscEstadual, Estado, Cep, Endereco, Numero, Complemento, Bairro, Cidade, CodMunicipio;
  std::string DDD1, Fone1, Ramal1, DDD2, Fone2, Ramal2, DDDFax, Fax, RamalFax;
  std::string Observacoes;
  bool IntegrarB2B = false;
  // The change stamp the form loaded with the carrier shown; unset when no
  // loaded row is stored.
  std::optional<int64_t> VersaoCarregada;
};

// Stores the carrier `cod` (0: a new one, its key from the insert) and
// returns its code. An empty state-registration box keeps the stored value;
// a phone group is written only with both its area code and number.
// Throws core::RegistroAlterado, with nothing stored, when the carrier was
// changed or deleted by another station since the form loaded it.
int GravaTransportadora(db::Connection& conn, int cod, const DadosTransportadora& dados);

// Throws TransportadoraRecusada "Não será possível excluir esta
// transportadora, pois, ela está associada à 1 ou mais clientes" while a
// client refers to it; nothing is deleted then.
void ExcluiTransportadora(db::Connection& conn, int cod);

struct ContatoTransportadora {
  std::string Contato, Setor, DDD, Fone, Ramal, Email;
};
// Throws TransportadoraRecusada "Não foi possível gravar o complemento
// cadastral" for a code below 1.
void GravaContatoExtTransportadora(db::Connection& conn, int cod, const ContatoTransportadora& contato);
void ExcluiContatoExtTransportadora(db::Connection& conn, int idpk);

// Fills street, district, municipality code, UF and city of `dados` from
// its CEP. Throws Exception "Falha ao consultar o CEP!" + two carriage
// returns + the lookup's own message when the lookup fails; the address is
// untouched then.
void ConsultaCEPTransportadora(DadosTransportadora& dados);

}  // namespace quinvo::registries
