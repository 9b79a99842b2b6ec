#pragma once
// The one-record-at-a-time navigation of the registry forms: the keys in the
// form's order and the row on screen. A step past the last (first) row keeps
// it on screen; the step after that shows the form's end (start) notice.
#include <string>
#include <vector>

#include "core/forms/overlay.h"

namespace quinvo::registries {

class CursorRegistros {
 public:
  // New keys; the current row stays on `manter` when it is still there,
  // otherwise on the same position (or the last row).
  void Carrega(std::vector<int> chaves, int manter = 0) {
    chaves_ = std::move(chaves);
    fim_ = inicio_ = false;
    for (std::size_t i = 0; i < chaves_.size(); ++i)
      if (manter > 0 && chaves_[i] == manter) {
        atual_ = static_cast<int>(i);
        return;
      }
    if (atual_ >= static_cast<int>(chaves_.size())) atual_ = static_cast<int>(chaves_.size()) - 1;
    if (atual_ < 0 && !chaves_.empty()) atual_ = 0;
  }
  void Primeiro() {
    atual_ = chaves_.empty() ? -1 : 0;
    fim_ = inicio_ = false;
  }
  // Stands on `chave`; false when it is not listed.
  bool Localiza(int chave) {
    for (std::size_t i = 0; i < chaves_.size(); ++i)
      if (chaves_[i] == chave) {
        atual_ = static_cast<int>(i);
        fim_ = inicio_ = false;
        return true;
      }
    return false;
  }
  void Avanca(const std::string& aviso_fim) {
    if (fim_ || chaves_.empty()) core::TToastMsg::AvisoAvancarVoltar(aviso_fim);
    else if (atual_ + 1 < static_cast<int>(chaves_.size())) ++atual_;
    else fim_ = true;
    inicio_ = false;
  }
  void Volta(const std::string& aviso_inicio) {
    if (inicio_ || chaves_.empty()) core::TToastMsg::AvisoAvancarVoltar(aviso_inicio);
    else if (atual_ > 0) --atual_;
    else inicio_ = true;
    fim_ = false;
  }
  bool Vazio() const { return chaves_.empty(); }
  // The keys in the form's order.
  const std::vector<int>& Chaves() const { return chaves_; }
  std::size_t Quantidade() const { return chaves_.size(); }
  // The key on screen, 0 for none.
  int Atual() const {
    return atual_ >= 0 && atual_ < static_cast<int>(chaves_.size()) ? chaves_[static_cast<std::size_t>(atual_)] : 0;
  }

 private:
  std::vector<int> chaves_;
  int atual_ = -1;
  bool fim_ = false, inicio_ = false;
};

}  // namespace quinvo::registries
