#pragma once
// A database per test with the upgrade sequence registered, a fake progress
// form and helpers to read values back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/schema/upgrade.h"
#include "core/upgrades/upgrade_steps.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::upgrades::testing {

struct ProgressoFalso : schema::ProgressoAtualizacao {
  int mostrado = 0, fechado = 0, maximo = 0, posicao = 0, secundaria_max = 0;
  bool secundaria_visivel = false, secundaria_usada = false;
  std::vector<std::string> textos;
  // Each position the row bar was given while shown, in order.
  std::vector<int> posicoes;
  void Mostra() override { ++mostrado; }
  void DefinePrincipal(int p, int m) override {
    posicao = p;
    maximo = m;
  }
  void AvancaPrincipal() override { ++posicao; }
  void DefineSecundaria(bool visivel, int posicao_, int maximo_) override {
    secundaria_visivel = visivel;
    if (visivel) {
      posicoes.push_back(posicao_);
      secundaria_usada = true;
      secundaria_max = std::max(secundaria_max, maximo_);
    }
  }
  void DefineTexto(std::string_view t) override { textos.emplace_back(t); }
  void Fecha() override { ++fechado; }
};

class UpgradeFixture : public db::testing::FbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the whole upgrade on Conn().
  void Atualiza(bool pedido_web = false);
  // First column of every row, as text, in the query's order.
  std::vector<std::string> Valores(const std::string& sql);
  std::string Valor(const std::string& sql);

  db::testing::TempFolder pasta_{"quinvo-upgrades"};
  ProgressoFalso progresso_;
  int bombeios_ = 0;
  // Runs at each pass of the message loop the upgrade lets run.
  std::function<void()> ao_bombear_;
};

}  // namespace quinvo::upgrades::testing
