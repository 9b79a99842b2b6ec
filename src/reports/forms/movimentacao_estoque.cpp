#include "reports/forms/movimentacao_estoque.h"

#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "reports/stock_movement.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {
constexpr const char* kFalha = "Não foi possível gerar o relatório de Movimentação Estoque!";
constexpr const char* kNada = "Nenhum dado para ser exibido!";
void Aviso(const std::string& t) { Dialogs().MessageBox(t, "Aviso", MB_OK | MB_ICONWARNING); }

bool MarcadorOrdensProducao() {
  std::error_code ec;
  return std::filesystem::exists(paths::Resolve(PastaXMLNFe + "CadProdutosOPInc.ADT"), ec);
}
}  // namespace

TCadProdutosAjusteEstMenuImpForm1::TCadProdutosAjusteEstMenuImpForm1(TComponent* owner)
    : TMenuOpcoesRelatorio(owner, "CadProdutosAjusteEstMenuImpForm1", "Menu Impressão", "Imprimir",
                           {"Todos os Produtos", "Produto Selecionado"}) {
  CadProdutosAjusteEstMenuImpForm1 = this;
  Created();
}
TCadProdutosAjusteEstMenuImpForm1::~TCadProdutosAjusteEstMenuImpForm1() {
  if (CadProdutosAjusteEstMenuImpForm1 == this) CadProdutosAjusteEstMenuImpForm1 = nullptr;
}

void ImprimeMovimentacaoEstoque(const std::string& empresa) {
  auto menu = std::make_unique<TCadProdutosAjusteEstMenuImpForm1>(Application);
  menu->ShowModal();
  const int escolha = menu->Escolha();
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  struct Libera {
    ~Libera() { core::LiberaPeriodoForm1(); }
  } libera;
  periodo->ShowModal();
  const core::PeriodoLido p = core::LePeriodo(*periodo);
  if (!p.erro.empty()) {
    Aviso(p.erro);
    return;
  }
  // The wait window from here to the end of the run, freed while the
  // product code is asked.
  auto espera = std::make_unique<core::TEsperaScope>();
  if (!p.informado || !MD) return;
  if (escolha == 0) {
    espera.reset();
    Aviso(kNada);
    return;
  }
  OpcoesMovimentacao o;
  o.empresa = empresa;
  o.de = periodo->MaskEdit1->Text();
  o.ate = periodo->MaskEdit2->Text();
  o.inicio = Date{p.inicio.year(), p.inicio.month(), p.inicio.day()};
  o.fim = Date{p.fim.year(), p.fim.month(), p.fim.day()};
  o.cod_empresa = CodEmpresaAtual;
  o.todos = escolha == 1;
  db::Connection& c = *MD->ZConnection1;
  if (!o.todos) {
    espera.reset();
    std::string codigo = text::UpperAscii(text::Trim(InputBox("Código do Produto", "Cód. Produto: ", "")));
    std::optional<vendas::sql::Linha> achado;
    try {
      if (!codigo.empty())
        achado = vendas::sql::Primeira(c, "SELECT CodGrupo, CodProduto FROM CadProdutos WHERE CodProduto = ?", {codigo});
    } catch (const std::exception&) {
      // A database error is no missing product: only the failure text.
      Aviso(kFalha);
      return;
    }
    if (!achado) {
      Aviso("Produto não encontrado!");
      Aviso(kFalha);
      return;
    }
    o.grupo = text::Trim((*achado)[0].ToText());
    o.produto = text::Trim((*achado)[1].ToText());
    espera = std::make_unique<core::TEsperaScope>();
  }
  o.ordens_producao = MarcadorOrdensProducao();
  std::unique_ptr<report::TRDprint> proprio;
  if (!MD_Comum || !MD_Comum->RDprint2) proprio = std::make_unique<report::TRDprint>(nullptr, "RDprint2");
  report::TRDprint& r = proprio ? *proprio : *MD_Comum->RDprint2;
  int impressos = 0;
  try {
    Application->ProcessMessages();
    impressos = MovimentacaoEstoque(c, r, o);
  } catch (const std::exception&) {
    r.Abortar();
    espera.reset();
    Aviso(kFalha);
    return;
  }
  espera.reset();
  if (impressos == 0) {
    r.Abortar();
    Aviso(kNada);
    return;
  }
  r.Fechar();
}

}  // namespace quinvo::reports
