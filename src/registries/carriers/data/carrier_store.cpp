/*
 * Stores and deletes carriers and their extra contacts, and fills an address from a CEP. The
 * writing functions each open a transaction and commit as their last database step, so an
 * exception on the way leaves before the commit. Refusals meant for the user are thrown as
 * TransportadoraRecusada, whose text the form shows as it is. The CEP lookup touches only the
 * record in memory; storing it is a separate call.
 */
#include "registries/carriers/data/carrier_store.h"

#include <utility>
#include <vector>

#include "core/data/row_stamp.h"
#include "core/text/text_routines.h"
#include "dfe/services/cep.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

bool SoMascara(const std::string& s) { return RemoveCaracteresEspeciais(s).empty(); }

}  // namespace

int GravaTransportadora(db::Connection& conn, int cod, const DadosTransportadora& d) {
  sql::Columns c = {
      {"Nome", d.Nome},
      {"Fantasia", d.Fantasia},
      {"CPF", SoMascara(d.CPF) ? std::string() : d.CPF},
      {"CNPJ", SoMascara(d.CNPJ) ? std::string() : d.CNPJ},
      {"Estado", d.Estado},
      {"Cep", RemoveCaracteresEspeciais(d.Cep)},
      {"Endereco", d.Endereco},
      {"Numero", d.Numero},
      {"Complemento", d.Complemento},
      {"Bairro", d.Bairro},
      {"Cidade", d.Cidade},
      {"CodMunicipio", RemoveCaracteresEspeciais(d.CodMunicipio)},
      {"Observacoes", d.Observacoes},
      {"IntegrarB2B", d.IntegrarB2B},
  };
  // Both document boxes filled: the CNPJ decides.
  if (!SoMascara(d.CNPJ)) c.emplace_back("Tipo", "J");
  else if (!SoMascara(d.CPF)) c.emplace_back("Tipo", "F");
  if (!d.InscEstadual.empty()) c.emplace_back("InscEstadual", RemoveCaracteresEspeciais(d.InscEstadual));
  auto fone = [&](const char* ddd, const std::string& vddd, const char* fone, const std::string& vfone,
                  const char* ramal, const std::string& vramal) {
    // One missing half drops the whole group from the column list: with DDD1 filled and Fone1
    // empty, none of DDD1, Fone1 and Ramal1 is written, not even a typed extension.
    if (vddd.empty() || vfone.empty()) return;
    c.emplace_back(ddd, vddd);
    c.emplace_back(fone, vfone);
    c.emplace_back(ramal, vramal);
  };
  fone("DDD1", d.DDD1, "Fone1", d.Fone1, "Ramal1", d.Ramal1);
  fone("DDD2", d.DDD2, "Fone2", d.Fone2, "Ramal2", d.Ramal2);
  fone("DDDFax", d.DDDFax, "Fax", d.Fax, "RamalFax", d.RamalFax);

  sql::Transaction tr(conn);
  const bool nova = cod < 1;
  // A new carrier is inserted before the stamp because the stamp needs its key. It has no loaded
  // version to compare, so none is passed, whatever the record holds.
  if (nova) {
    cod = sql::Insert(conn, "CadTransportadora", c, "CodTransportadora");
    if (cod < 1) throw Exception("A transportadora foi gravada sem código.");
  }
  // The stamp before the update: it holds the row and refuses the store
  // when another station changed or deleted it since it was loaded.
  core::CarimbaRegistro(conn, {"CadTransportadora", "CodTransportadora", cod},
                        nova ? std::nullopt : d.VersaoCarregada, "desta transportadora");
  if (!nova) sql::UpdateWhere(conn, "CadTransportadora", c, "CodTransportadora", cod);
  tr.Commit();
  return cod;
}

void ExcluiTransportadora(db::Connection& conn, int cod) {
  if (cod < 1) return;
  sql::Transaction tr(conn);
  // Looked up before the first DELETE and inside the same transaction, so a refusal leaves carrier
  // and contacts as they were.
  if (sql::First(conn, "SELECT CodCliente FROM CadClientes WHERE (CodTransportadora) = ?", {cod}))
    throw TransportadoraRecusada(
        "Não será possível excluir esta transportadora, pois, ela está associada à 1 ou mais clientes");
  // Contacts go before their carrier, so that no contact row refers to a carrier already deleted.
  sql::Run(conn, "DELETE FROM CadTransportadorasContatosExt WHERE CodTransportadora = ?", {cod});
  sql::Run(conn, "DELETE FROM CadTransportadora WHERE CodTransportadora = ?", {cod});
  tr.Commit();
}

void GravaContatoExtTransportadora(db::Connection& conn, int cod, const ContatoTransportadora& k) {
  // A contact needs a stored carrier to hang on. The form passes 0 when it has no current carrier,
  // and that ends here.
  if (cod < 1) throw TransportadoraRecusada("Não foi possível gravar o complemento cadastral");
  sql::Transaction tr(conn);
  sql::Run(conn,
           "INSERT INTO CadTransportadorasContatosExt (CodTransportadora, Contato, Setor, DDD, Fone, Ramal, Email) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)",
           {cod, k.Contato, k.Setor, k.DDD, k.Fone, k.Ramal, k.Email});
  tr.Commit();
}

void ExcluiContatoExtTransportadora(db::Connection& conn, int idpk) {
  sql::Transaction tr(conn);
  // An IDPK that no longer exists deletes no row and is not an error.
  sql::Run(conn, "DELETE FROM CadTransportadorasContatosExt WHERE IDPK = ?", {idpk});
  tr.Commit();
}

void ConsultaCEPTransportadora(DadosTransportadora& d) {
  // The lookup fills locals first, so one that fails halfway cannot leave a mixed address in the
  // record. Number and complement are not part of the answer and keep their values.
  std::string rua, bairro, cidade, uf, ibge;
  try {
    dfe::PreencherEnderecoPorCEP(d.Cep, &rua, &bairro, &cidade, &uf, &ibge);
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
  }
  d.Endereco = rua;
  d.Bairro = bairro;
  d.CodMunicipio = ibge;
  d.Estado = uf;
  d.Cidade = cidade;
}

}  // namespace quinvo::registries
