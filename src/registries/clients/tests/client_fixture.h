/*
 * Ties the client tables to the shared registry test base, which takes this class as its own
 * parameter and so can reach Create and Tables. SetUp pins the date and empties the audit list
 * before a test body runs, and TearDown withdraws the pinned date. Tests insert rows through
 * Executa and read them back with Conta and Valor.
 */
#pragma once
// The client tables for a whole suite, the audit rows the routines wrote and
// a fixed "today".
#include <string>
#include <vector>

#include "registries/clients/data/client_store.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries::testing {

class ClientesTest : public RegistryTest<ClientesTest> {
 public:
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadClientes", "ClientDocumentLocks", "CadClientesCB", "CadClientesCob", "CadClientesContatosExt",
                                      "CadClientesDtCad", "CadClientesEnt", "CadClientesHistorico",
                                      "CadClientesInfCom", "CadClientesLemb", "CadClientesPC", "CadClientesRetPubl",
                                      "CadClientesStatus", "CadClientesVale", "CadClientesVendedores",
                                      "CadTransportadora", "CadVendedores", "CadCodPlanoContas"});
  }
  // Names the same eighteen tables as Create, in the same order. A table added to one list belongs
  // in the other too.
  static std::vector<std::string> Tables() {
    return {"CadClientes",       "ClientDocumentLocks", "CadClientesCB",      "CadClientesCob",    "CadClientesContatosExt",
            "CadClientesDtCad",  "CadClientesEnt",     "CadClientesHistorico", "CadClientesInfCom",
            "CadClientesLemb",   "CadClientesPC",      "CadClientesRetPubl", "CadClientesStatus",
            "CadClientesVale",   "CadClientesVendedores", "CadTransportadora", "CadVendedores",
            "CadCodPlanoContas"};
  }

 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    DefineHoje([] { return std::string("15/03/2025"); });
    auditoria_.clear();
  }
  void TearDown() override { DefineHoje({}); }

  // The callback keeps a pointer to this fixture, so it must not be used after the test ends.
  // Entries are appended in call order.
  Auditoria Audit() {
    return [this](const std::string& op) { auditoria_.push_back(op); };
  }
  int Conta(const std::string& tabela, const std::string& onde = "") { return Count(tabela, onde); }
  std::string Valor(const std::string& consulta) { return Value(consulta); }
  static std::filesystem::path Saida() { return Output(); }
  void Executa(const std::string& sql) { Exec(sql); }

  std::vector<std::string> auditoria_;
};

}  // namespace quinvo::registries::testing
