#pragma once

// The routine of "Movimentação" (stock): the scope in its option menu, the
// period, then the movements with preview.
#include <functional>
#include <string>

#include "platform/report/text_grid.h"
#include "reports/forms/option_menu.h"

namespace quinvo::reports {

// "Todos os Produtos" or "Produto Selecionado".
class TCadProdutosAjusteEstMenuImpForm1 : public TMenuOpcoesRelatorio {
 public:
  explicit TCadProdutosAjusteEstMenuImpForm1(TComponent* owner);
  ~TCadProdutosAjusteEstMenuImpForm1() override;
};
inline TCadProdutosAjusteEstMenuImpForm1* CadProdutosAjusteEstMenuImpForm1 = nullptr;

// The whole report; empresa is the text of the main form's company label,
// printed after "Empresa: ".
void ImprimeMovimentacaoEstoque(const std::string& empresa);

}  // namespace quinvo::reports
