#pragma once
// The fixture of the national DPS tests that check their documents against
// the published sets: skipped without them, a folder of its own under the
// test output, the component under test and the validation of a document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse::testing {

class NFSeDpsPublicado : public ::testing::Test {
 protected:
  explicit NFSeDpsPublicado(std::string pasta) : pasta_(std::move(pasta)) {}
  void SetUp() override {
    if (!schema_sets::Present()) GTEST_SKIP() << schema_sets::MissingReason();
    dir_ = Saida() / pasta_ / std::to_string(::getpid());
  }
  // The validation error of xml against the schema ("" when it is valid).
  std::string Validar(const std::string& xml, const fs::path& xsd) {
    std::string erro;
    c_->SSL().Validar(xml, xsd.string(), erro);
    return erro;
  }
  std::string pasta_;
  fs::path dir_;
  std::unique_ptr<TFiscNFSeX> c_;
};

}  // namespace quinvo::nfse::testing
