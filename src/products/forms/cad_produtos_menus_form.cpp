/*
 * Builds the pop-up menus of the product list and the two screens that change many products at
 * once. The menu base class turns a list of captions into radio buttons, and their order is the
 * number Escolha hands back. The menus write nothing to the database; the two bulk screens walk
 * the shared query MD->ZQyCadProdutos from first row to last and write product by product, so they
 * touch just the rows that query holds. MarcaBaixaEstoque works without the forms and sets the
 * stock flag directly in SQL.
 */
#include "products/forms/cad_produtos_menus_form.h"

#include <QCoreApplication>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "products/data/sql_steps.h"
#include "platform/ui/char_case.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// The caller still has to assign OnClick; `dono` is the owner and `pai` the panel the button sits
// on.
TBitBtn* BotaoOK(TComponent* dono, TWinControl* pai, int x, int y) {
  auto* b = new TBitBtn(dono, "BitBtn1", pai);
  b->SetCaption("OK");
  b->SetBounds(x, y, 90, 28);
  return b;
}

// Setting key to 0 drops the keystroke: "7" and backspace pass, a letter, a comma or a blank does
// not.
void SoDigitos(TObject*, wchar_t& key) {
  if (key != L'\b' && !ui::CtrlChar(key) && !(key >= L'0' && key <= L'9')) key = 0;
}

}  // namespace

// Created() is not called here: the derived constructors call it as their last statement, once
// their own controls and handlers are in place. A new derived menu has to keep that order.
TMenuOpcoesProdutos::TMenuOpcoesProdutos(TComponent* owner, const char* nome, const char* legenda, const char* titulo,
                                         const char* grupo, const std::vector<const char*>& opcoes)
    : TForm(owner, nome, legenda) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  // Each option takes 26 pixels. Three options give 70 + 78 + 30 = 178 and a client height of 218;
  // four give 204 and 244.
  const int altura = 70 + static_cast<int>(opcoes.size()) * 26 + 30;
  SetClientSize(420, altura + 40);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, titulo, 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 402, altura - 40);
  GroupBox1->SetCaption(grupo);
  // Option i lands at y = 22 + 26 * i. TCadProdutosMenuAjusteForm1 repeats this formula to place
  // its check box, so both must change together.
  int y = 22, n = 1;
  for (const char* o : opcoes) {
    auto* r = new TRadioButton(this, "RadioButton" + std::to_string(n++), GroupBox1);
    r->SetCaption(o);
    r->SetBounds(10, y, 380, 22);
    // The position in this vector is the number Escolha returns, so reordering the captions
    // changes what callers receive.
    Opcoes.push_back(r);
    y += 26;
  }
  BitBtn1 = BotaoOK(this, corpo, 320, altura - 28);
  // The tick is left in place, so Escolha can still be read after the form closes.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  // "X" leaves the caller without a choice, even after an option was ticked.
  PanelClose->OnClick = [this](TObject*) {
    for (TRadioButton* r : Opcoes) r->SetChecked(false);
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Clears the choice of the previous showing, so a reused form starts again at -1.
  OnShow = [this](TObject*) {
    for (TRadioButton* r : Opcoes) r->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
}

int TMenuOpcoesProdutos::Escolha() const {
  for (size_t i = 0; i < Opcoes.size(); ++i)
    if (Opcoes[i]->Checked()) return static_cast<int>(i);
  return -1;
}

TCadProdutosMenuExpArqForm1::TCadProdutosMenuExpArqForm1(TComponent* owner)
    : TMenuOpcoesProdutos(owner, "CadProdutosMenuExpArqForm1", "Menu de Opções", "Opções", "SELECIONE UMA OPÇÃO",
                          {"Arquivo TXT para Importar Produtos", "Arquivo Excel para Reajuste",
                           "Arquivo TXT para Balanço (Contimatic)"}) {
  Created();
}

// Escolha gives 0 for a group, 1 for a product within the active group and 2 for a product in any
// group.
TCadProdutosMenuLocForm1::TCadProdutosMenuLocForm1(TComponent* owner)
    : TMenuOpcoesProdutos(owner, "CadProdutosMenuLocForm1", "Menu Localizar", "Localizar", "TIPO DE LOCALIZAÇÃO",
                          {"Localizar um Grupo", "Localizar um Produto dentro do Grupo ativo",
                           "Localizar um Produto em qualquer Grupo"}) {
  Created();
}

TCadProdutosMenuAjusteForm1::TCadProdutosMenuAjusteForm1(TComponent* owner)
    : TMenuOpcoesProdutos(owner, "CadProdutosMenuAjusteForm1", "Menu Ajuste", "Ajustes", "SELECIONE UMA OPÇÃO",
                          {"Marcar para DAR Baixa no Estoque (todos os Itens)",
                           "Marcar para NÃO dar Baixa no Estoque (todos os Itens)",
                           "Alterar campo UN e/ou CST/CSOSN de vários produtos",
                           "Alterar campo Cód. Sit. Trib e ICMS de vários produtos"}) {
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetCaption("Selecionar um Grupo");
  // y is 22 + 4 * 26 = 126, just under the fourth option, which ends at 122. Adding an option
  // means changing the 4.
  CheckBox1->SetBounds(10, 22 + 4 * 26, 200, 20);
  // Only options 0 and 1, the stock ones, can be narrowed to a group. Picking 2 or 3 unticks the
  // box before disabling it, so no stale tick is left for the caller to read.
  for (size_t i = 0; i < Opcoes.size(); ++i)
    Opcoes[i]->OnClick = [this, i](TObject*) {
      const bool estoque = i < 2;
      if (!estoque) CheckBox1->SetChecked(false);
      CheckBox1->SetEnabled(estoque);
    };
  // Replaces the plain close of the base class. The "X" handler leaves RetornoDialogo alone, so a
  // caller that tests it must set another value before showing the menu.
  BitBtn1->OnClick = [this](TObject*) {
    RetornoDialogo = 1;
    Close();
  };
  // The base handler is copied before OnShow is overwritten and captured by value. Calling OnShow
  // from inside the new handler would call itself without end.
  TNotifyEvent mostra = OnShow;
  OnShow = [this, mostra](TObject* s) {
    mostra(s);
    CheckBox1->SetChecked(false);
    CheckBox1->SetEnabled(false);
  };
  Created();
}

TCadProdutosAjusteForm1::TCadProdutosAjusteForm1(TComponent* owner)
    : TForm(owner, "CadProdutosAjusteForm1", "Ajuste de Produtos") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(340, 130);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Ajuste de Produtos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  Edit1 = CaixaComRotulo(this, corpo, "Edit1", "Nova Unidade", 10, 8, 140);
  Edit2 = CaixaComRotulo(this, corpo, "Edit2", "Nova CSOSN", 170, 8, 150);
  // CaixaComRotulo hands back only the edit box, so its label is fetched by component name. The
  // cast gives null if no such label is found, which is why OnShow tests Label2.
  Label2 = dynamic_cast<TLabel*>(FindComponent("LEdit2"));
  BitBtn1 = BotaoOK(this, corpo, 230, 62);
  BitBtn1->OnClick = [this](TObject*) {
    // Blanks count as empty, and an empty box means that field stays unchanged. With both empty
    // the button does nothing and the form stays open.
    const std::string u = Trim(Edit1->Text()), k = Trim(Edit2->Text());
    if (u.empty() && k.empty()) return;
    db::Query& p = *MD->ZQyCadProdutos;
    for (p.First(); !p.Eof(); p.Next()) {
      QCoreApplication::processEvents();
      // The row's own codes (a leading blank is part of the code).
      const std::string g = p.FieldByName("CodGrupo")->AsString(), c = p.FieldByName("CodProduto")->AsString();
      if (!u.empty())
        sql::Executa("UPDATE CadProdutos SET Unidade = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2", {u, g, c});
      if (!k.empty()) {
        // A product without a fiscal row gets one holding just its two codes and the new tax code;
        // the other bulk screen skips such products instead.
        if (sql::Abre("SELECT 1 FROM CadProdutosFiscal WHERE CodGrupo = :Par0 and CodProduto = :Par1", {g, c})->IsEmpty())
          sql::Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib) VALUES (:Par0, :Par1, :Par2)",
                       {g, c, k});
        else
          sql::Executa("UPDATE CadProdutosFiscal SET CodSitTrib = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2",
                       {k, g, c});
      }
    }
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Edit1->Clear();
    Edit2->Clear();
    // Decided at each showing, and for the caption only: whichever label is shown, the value goes
    // to CodSitTrib. An empty field falls to "Nova CSOSN".
    const std::string crt = ExtraiCampo(41, "|", TextoEmpresa).substr(0, 1);
    if (Label2) Label2->SetCaption(crt == "3" ? "Nova CST" : "Nova CSOSN");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

TCadProdutosAjusteCST_ICMSForm1::TCadProdutosAjusteCST_ICMSForm1(TComponent* owner)
    : TForm(owner, "CadProdutosAjusteCST_ICMSForm1", "Ajustar Cód. Sit. Trib. e ICMS") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(430, 160);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Ajustar Situação Tributária, NCM e ICMS", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  Edit1 = CaixaComRotulo(this, corpo, "Edit1", "Cód. Sit. Trib.", 10, 8, 120);
  Edit2 = CaixaComRotulo(this, corpo, "Edit2", "NCM", 140, 8, 140);
  Edit3 = CaixaComRotulo(this, corpo, "Edit3", "% ICMS Venda", 290, 8, 120);
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->OnKeyPress = SoDigitos;
  auto* nota = new TLabel(this, "Label4", corpo);
  nota->SetBounds(10, 58, 410, 32);
  nota->SetWordWrap(true);
  nota->SetCaption(
      "Todos os itens do grupo selecionado serão alterados. Se NÃO desejar alterar um determinado campo, deixe-o em "
      "branco.");
  BitBtn1 = BotaoOK(this, corpo, 320, 96);
  BitBtn1->OnClick = [this](TObject*) {
    if (Edit1->Text().empty() && Edit2->Text().empty() && Edit3->Text().empty()) return;
    // processEvents in the loop lets clicks through, so the form is disabled to keep OK from
    // starting a second pass over the same query.
    SetEnabled(false);
    try {
      db::Query& p = *MD->ZQyCadProdutos;
      // Column names cannot be bound as SQL parameters, so they are joined into the text below.
      // They come only from these constants; the typed values are bound.
      const std::pair<TEdit*, const char*> campos[] = {{Edit1, "CodSitTrib"}, {Edit2, "NCM"},
                                                       {Edit3, "AliquotaICMSVenda"}};
      for (p.First(); !p.Eof(); p.Next()) {
        QCoreApplication::processEvents();
        const std::string g = p.FieldByName("CodGrupo")->AsString(), c = p.FieldByName("CodProduto")->AsString();
        if (sql::Abre("SELECT 1 FROM CadProdutosFiscal WHERE CodGrupo = :Par0 and CodProduto = :Par1", {g, c})->IsEmpty())
          continue;
        // One UPDATE per filled box: with NCM and ICMS typed and the first box empty, each product
        // gets two and keeps its CodSitTrib.
        for (auto [e, coluna] : campos)
          if (!Trim(e->Text()).empty())
            sql::Executa(std::string("UPDATE CadProdutosFiscal SET ") + coluna +
                             " = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2",
                         {Trim(e->Text()), g, c});
      }
    } catch (...) {
      // Without this an error in the loop would leave the form disabled; the exception still goes
      // on to the caller.
      SetEnabled(true);
      throw;
    }
    SetEnabled(true);
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    SetEnabled(true);
    for (TEdit* e : {Edit1, Edit2, Edit3}) e->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// Two updates are needed because in SQL a comparison with NULL is never true. For "N", the first
// turns "S" into "N" and the second fills the rows with no value; rows already "N" are not
// written. A null `grupo` means all groups, and both updates run inside one EmTransacao call.
void MarcaBaixaEstoque(const std::string& alvo, const std::string* grupo) {
  const std::string outro = alvo == "S" ? "N" : "S";
  db::Connection& c = *MD->ZConnection1;
  sql::EmTransacao(c, [&] {
    if (grupo) {
      sql::Executa(c, "update cadprodutoscomp set Baixar = :Par0 where Baixar = :Par1 and codgrupo = :Par2",
                   {alvo, outro, *grupo});
      sql::Executa(c, "update cadprodutoscomp set Baixar = :Par0 where Baixar IS NULL and codgrupo = :Par1",
                   {alvo, *grupo});
    } else {
      sql::Executa(c, "update cadprodutoscomp set Baixar = :Par0 where Baixar = :Par1", {alvo, outro});
      sql::Executa(c, "update cadprodutoscomp set Baixar = :Par0 where Baixar IS NULL", {alvo});
    }
  });
}

}  // namespace quinvo::products
