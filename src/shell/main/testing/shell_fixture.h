#pragma once
// A main form on a real embedded database: each test gets a copy of one
// database with the whole schema (built once per test process), its own
// root folder, a fixed screen and today, and the scripted dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/data/md.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/ui/vcl.h"
#include "shell/main/menu_principal_form.h"

namespace quinvo::shell::testing {

namespace fs = std::filesystem;

// The database with the whole schema that every test copies.
const fs::path& BancoModelo();

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The main form as the program start creates it (its creation runs).
  TMenuPrincipalForm1* CriaForm();
  // The form shown: the start-up routine runs.
  TMenuPrincipalForm1* CriaEMostra();
  void Executa(const std::string& sql) { md_->ZConnection1->ExecuteDirect(sql); }
  // A default company with these fields.
  void CriaEmpresa(int codigo, const std::string& razao, const std::string& fantasia,
                   const std::string& regime = "3 - REGIME NORMAL", bool padrao = true);
  int Contagem(const std::string& sql);
  std::string Texto(const std::string& sql);
  void FixaTela(int largura, int altura, int barra = 40);

  std::unique_ptr<db::testing::FbTestDatabase> db_;
  std::unique_ptr<db::testing::TempFolder> raiz_;
  std::unique_ptr<TMD> md_;
  int terminou_ = 0;
};

}  // namespace quinvo::shell::testing
