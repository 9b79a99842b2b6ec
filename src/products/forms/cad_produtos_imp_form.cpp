/*
 * Collects a scope and a column layout for the product listing, then builds the report and
 * optionally saves it as text. Imprimir turns the checked buttons into a PedidoListagem, adds the
 * group and order currently shown in the product list, and hands it to MontaListagemProdutos. The
 * barcode option leaves this path at once and runs its own menu. Choosing a scope also enables or
 * disables the layout buttons, because only the two product scopes need a layout.
 */
#include "products/forms/cad_produtos_imp_form.h"

#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/os/paths.h"
#include "platform/report/text_grid.h"
#include "products/data/listagem_produtos.h"
#include "products/forms/cad_produtos_form.h"
#include "products/forms/cad_produtos_imp_cod_barras_form.h"

namespace quinvo::products {

using namespace quinvo::ui;

TCadProdutosImpForm1::TCadProdutosImpForm1(TComponent* owner) : TForm(owner, "CadProdutosImpForm1", "Menu Impressão") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(620, 444);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Imprimir", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 602, 124);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  // Creates one radio button under the given parent. The parent matters: scopes go in GroupBox1
  // and layouts in GroupBox2, so that one of each can be checked together.
  auto opcao = [this](TWinControl* pai, const char* nome, const char* texto, int x, int y) {
    auto* r = new TRadioButton(this, nome, pai);
    r->SetCaption(texto);
    r->SetBounds(x, y, 580, 22);
    return r;
  };
  RadioButton1 = opcao(GroupBox1, "RadioButton1", "Todos os Produtos", 10, 20);
  RadioButton2 = opcao(GroupBox1, "RadioButton2", "Todos os Produtos do Grupo selecionado", 10, 44);
  RadioButton9 = opcao(GroupBox1, "RadioButton9", "Todos os Grupos", 10, 68);
  RadioButton12 = opcao(GroupBox1, "RadioButton12", "Imprimir Código de Barras", 10, 92);
  GroupBox2 = new TGroupBox(this, "GroupBox2", corpo);
  GroupBox2->SetBounds(8, 136, 602, 230);
  GroupBox2->SetCaption("CAMPOS A SEREM IMPRESSOS");
  // Each entry pairs the address of a member with its caption, so the loop below can fill the
  // fields. nomes must follow the same order, and so must the ordem array in Imprimir, which
  // derives the layout number from the position.
  const std::pair<TRadioButton**, const char*> layouts[] = {
      {&RadioButton3, "Código do Produto, Descrição do Produto, Unidade, Sit. Tributária, Classificação Fiscal"},
      {&RadioButton4, "Código Produto, Descrição do Produto, Unidade, Qtde. Atual, Valor Bruto Unit."},
      {&RadioButton5, "Código do Produto, Descrição do Produto, Qtde. Atual, Valor Bruto Unit., Preço Compra"},
      {&RadioButton6, "Código do Produto, Descrição do Produto, Preço Compra, Preço Atacado, Preço Varejo"},
      {&RadioButton7, "Código do Produto, Descrição do Produto, % Desconto, % IPI, % Outros Acréscimos"},
      {&RadioButton8, "Código do Produto, Descrição do Produto, Qtde. Atual, Localização"},
      {&RadioButton10, "Código do Produto, Descrição do Produto, Preço Atacado, Preço Varejo"},
      {&RadioButton11, "Código do Produto, Descrição do Produto, Preço Varejo"}};
  const char* nomes[] = {"RadioButton3", "RadioButton4", "RadioButton5",  "RadioButton6",
                         "RadioButton7", "RadioButton8", "RadioButton10", "RadioButton11"};
  int y = 20, i = 0;
  for (auto [r, texto] : layouts) {
    *r = opcao(GroupBox2, nomes[i++], texto, 10, y);
    // Eight rows 25 apart run from 20 to 195, so the last one ends at 217, inside the 230 of the
    // group box.
    y += 25;
  }
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetCaption("Criar arquivo TXT do Relatório");
  CheckBox1->SetBounds(10, 378, 300, 22);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(510, 374, 100, 28);
  // Disabling also unchecks, so no layout stays marked under a scope that takes none. The click
  // handlers keep their own copies of this lambda, which therefore outlive the constructor.
  auto habilita = [this](bool sim) {
    for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5, RadioButton6, RadioButton7, RadioButton8,
                            RadioButton10, RadioButton11}) {
      if (!sim) r->SetChecked(false);
      r->SetEnabled(sim);
    }
  };
  RadioButton1->OnClick = [habilita](TObject*) { habilita(true); };
  RadioButton2->OnClick = [habilita](TObject*) { habilita(true); };
  RadioButton9->OnClick = [habilita](TObject*) { habilita(false); };
  RadioButton12->OnClick = [habilita](TObject*) { habilita(false); };
  BitBtn1->OnClick = [this](TObject*) { Imprimir(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  Created();
}

// Runs on each showing, so the menu opens with no scope and no layout chosen and the user has to
// pick again.
void TCadProdutosImpForm1::Reinicia() {
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton9, RadioButton12, RadioButton3, RadioButton4, RadioButton5,
                          RadioButton6, RadioButton7, RadioButton8, RadioButton10, RadioButton11})
    r->SetChecked(false);
  CheckBox1->SetChecked(false);
  if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
}

void TCadProdutosImpForm1::Imprimir() {
  PedidoListagem p;
  // Tested first because labels need neither a layout nor the report engine.
  if (RadioButton12->Checked()) {
    ImprimirEtiquetasCodBarras(this);
    return;
  }
  if (RadioButton9->Checked()) {
    p.escopo = EscopoListagem::TodosGrupos;
  } else if (RadioButton1->Checked() || RadioButton2->Checked()) {
    p.escopo = RadioButton1->Checked() ? EscopoListagem::TodosProdutos : EscopoListagem::GrupoSelecionado;
    // The layout number is the position in this array, not the number in the button's name:
    // RadioButton3 gives 0, RadioButton8 gives 5, and RadioButton10 gives 6 because RadioButton9
    // is a scope.
    const TRadioButton* ordem[] = {RadioButton3, RadioButton4, RadioButton5,  RadioButton6,
                                   RadioButton7, RadioButton8, RadioButton10, RadioButton11};
    // -1 marks that no layout was found; the check after the loop then asks for one and leaves the
    // menu open.
    p.layout = -1;
    for (int i = 0; i < 8; ++i)
      if (ordem[i]->Checked()) p.layout = i;
    if (p.layout < 0) {
      ShowMessage("É necessário selecionar os campos a serem impressos!");
      return;
    }
  } else {
    return;
  }
  // The listing follows what the product list shows at this moment. Without that form the three
  // values keep the defaults of PedidoListagem.
  if (CadProdutosForm1) {
    p.grupo = CadProdutosForm1->Edit1->Text();
    p.nome_grupo = CadProdutosForm1->Edit2->Text();
    p.ordem = CadProdutosForm1->ComboBox1->Text();
  }
  // Relatorio takes precedence when it is set; otherwise the engine of MD_Comum is used, if that
  // module exists. With no engine the method ends without a message.
  report::TRDprint* rd = Relatorio ? Relatorio() : (MD_Comum ? MD_Comum->RDprint1 : nullptr);
  if (!rd) return;
  {
    // The scope covers only the building of the listing, so the wait display is over before the
    // text file message appears.
    core::TEsperaScope espera;
    MontaListagemProdutos(*rd, p);
  }
  const bool txt = CheckBox1->Checked();
  // Only the file name of ArquivoTxtListagem is used; the folder is the resolved TXT directory.
  // The file is generated before Fechar, while the message waits until after it.
  if (txt) rd->gerarTXT(paths::Ensure(paths::Resolve("C:\\Quinvo\\TXT")).string() + "/" +
                        paths::Resolve(ArquivoTxtListagem()).filename().string());
  rd->Fechar();
  if (txt) ShowMessage("Arquivo TXT salvo em C:\\Quinvo\\TXT");
}

}  // namespace quinvo::products
