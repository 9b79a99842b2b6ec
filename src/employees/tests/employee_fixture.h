/*
 * Builds on the registry test base, which takes this class as its template argument, and supplies
 * the static Create and Tables for the employee tables. SetUp puts company 1 in use before a test
 * body runs, so employees inserted with another company stay outside the registry's list.
 */
#pragma once
// The employee tables for a whole suite, the company in use and the output
// folder test-output/employees/.
#include <filesystem>
#include <string>
#include <vector>

#include "core/system/globals.h"
#include "registries/testing/registry_test.h"

namespace quinvo::employees::testing {

class FuncionariosTest : public registries::testing::RegistryTest<FuncionariosTest> {
 public:
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadFuncionarios", "CadFuncionariosTotalPagoTransp", "CadFuncionariosValorTransp",
                                      "CadFuncionariosFeriasFaltas", "CadFuncionariosFichaCtrlEPIs",
                                      "CadFuncionariosTreinamentoEPIs", "CadFuncionariosEntrMaterialEPIs",
                                      "CadFuncionariosLancHoras", "CadFuncionariosEventos", "CadEmail",
                                      "CadEmailDig", "CadTransportadora", "CadClientes", "CadEmpresas"});
  }
  // Shorter than the list in Create: CadTransportadora and CadClientes are named there but not
  // here.
  static std::vector<std::string> Tables() {
    return {"CadFuncionarios",           "CadFuncionariosTotalPagoTransp", "CadFuncionariosValorTransp",
            "CadFuncionariosFeriasFaltas", "CadFuncionariosFichaCtrlEPIs",  "CadFuncionariosTreinamentoEPIs",
            "CadFuncionariosEntrMaterialEPIs", "CadFuncionariosLancHoras",  "CadFuncionariosEventos",
            "CadEmail", "CadEmailDig", "CadEmpresas"};
  }

 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // CodEmpresaAtual outlives the test, so TearDown sets it back to 0 and what runs next does not
    // inherit company 1.
    CodEmpresaAtual = 1;
  }
  void TearDown() override { CodEmpresaAtual = 0; }

  static std::filesystem::path Saida(const std::string& sub = {}) {
    // A sibling of the base class's folder, not a part of it: Saida("PDF") gives employees/PDF,
    // made on demand.
    auto dir = Output().parent_path() / "employees";
    if (!sub.empty()) dir /= sub;
    std::filesystem::create_directories(dir);
    return dir;
  }
  static std::filesystem::path Telas() {
    auto dir = Output().parent_path() / "screens";
    std::filesystem::create_directories(dir);
    return dir;
  }
  // An employee of `empresa` with an explicit code.
  void Funcionario(int cod, int empresa, const std::string& nome, const std::string& cpf = "") {
    // An empty cpf goes in as NULL, not as ''. Columns not named here keep their defaults.
    Exec("INSERT INTO CadFuncionarios (CodFuncionario, CodEmpresa, Nome, CPF) VALUES (" + std::to_string(cod) + ", " +
         std::to_string(empresa) + ", '" + nome + "', " + (cpf.empty() ? std::string("NULL") : "'" + cpf + "'") + ")");
  }
};

}  // namespace quinvo::employees::testing
