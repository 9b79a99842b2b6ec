/*
 * Runs the whole upgrade on the test's own connection and reads results back as text. SetUp and
 * TearDown both register the steps, so a step replaced under its own name during one test is back
 * in place for the next.
 */
#include "upgrade_fixture.h"

#include "platform/db/value.h"

namespace quinvo::upgrades::testing {

void UpgradeFixture::SetUp() {
  FbTest::SetUp();
  RegistraEtapasAtualizacao();
}

void UpgradeFixture::TearDown() {
  RegistraEtapasAtualizacao();
  FbTest::TearDown();
}

void UpgradeFixture::Atualiza(bool pedido_web) {
  // A second run in one test starts with an empty progress record, while bombeios_ keeps counting
  // across runs.
  progresso_ = ProgressoFalso();
  schema::OpcoesAtualizacao op;
  op.contexto.conexao = &Conn();
  op.contexto.progresso = &progresso_;
  op.contexto.processa_mensagens = [this] {
    ++bombeios_;
    if (ao_bombear_) ao_bombear_();
  };
  op.contexto.criacao.tabelas_pedido_web = pedido_web;
  op.pasta_xml = (pasta_.Path() / "XMLNFe").string() + "/";
  op.verifica_acesso_exclusivo = [] {};
  schema::AtualizaBancoDados(op);
}

std::vector<std::string> UpgradeFixture::Valores(const std::string& sql) {
  auto st = Conn().Prepare(sql);
  st->Execute();
  std::vector<std::string> out;
  std::vector<db::Value> row;
  while (st->Fetch(row)) {
    std::string v = row[0].IsNull() ? "<null>" : std::string(db::TrimRight(row[0].ToText()));
    // CHAR values joined with "|" keep their padding: drop it.
    std::string clean;
    // With a trailing-trimmed "AB  |C", the two blanks before the bar are popped and the result is
    // "AB|C".
    for (char ch : v) {
      if (ch == '|')
        while (!clean.empty() && clean.back() == ' ') clean.pop_back();
      clean += ch;
    }
    out.push_back(clean);
  }
  return out;
}

std::string UpgradeFixture::Valor(const std::string& sql) {
  auto v = Valores(sql);
  return v.empty() ? "<none>" : v[0];
}

}  // namespace quinvo::upgrades::testing
