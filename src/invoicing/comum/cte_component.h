#pragma once
// The CT-e component of the fiscal data module, as far as the program uses
// it today: its list of documents and the CT-e settings. The CT-e screens
// that will query and answer documents build on it.
#include <memory>
#include <string>
#include <vector>

#include "cte/config/configuracoes_cte.h"

namespace quinvo::invoicing {

class TFiscCTe {
 public:
  TFiscCTe() : configuracoes_(std::make_unique<cte::TConfiguracoesCTe>()) {}
  // The documents (their XML) the component holds.
  class TConhecimentos {
   public:
    void Clear() { xml_.clear(); }
    int Count() const { return static_cast<int>(xml_.size()); }
    void Add(std::string xml) { xml_.push_back(std::move(xml)); }

   private:
    std::vector<std::string> xml_;
  };
  TConhecimentos& Conhecimentos() { return conhecimentos_; }
  cte::TConfiguracoesCTe& Configuracoes() { return *configuracoes_; }

 private:
  TConhecimentos conhecimentos_;
  std::unique_ptr<cte::TConfiguracoesCTe> configuracoes_;
};

}  // namespace quinvo::invoicing
