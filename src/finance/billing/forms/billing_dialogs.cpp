#include "finance/billing/forms/billing_dialogs.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/db/field.h"
#include "platform/db/value.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

core::TitleBar Moldura(TForm* f, const std::string& titulo, int largura, int altura) {
  f->SetBorderStyle(bsNone);
  f->SetClientSize(largura, altura);
  f->SetPosition(poScreenCenter);
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, RGB(55, 129, 197), false);
  bar.PanelClose->OnClick = [f](TObject*) { f->Close(); };
  return bar;
}

db::Table* ContaBLPI() { return MD_Tb ? MD_Tb->ZTbConfigContaBLPI : nullptr; }

}  // namespace

TCobBoletoImpForm1::TCobBoletoImpForm1(TComponent* owner)
    : TForm(owner, "CobBoletoImpForm1", "Menu Relatório de Boletos") {
  const core::TitleBar bar = Moldura(this, "   Relatório de Boletos", 330, 160);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(10, 34, 310, 76);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 20, 280, 20);
  RadioButton1->SetCaption("Posição dos Boletos");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(12, 46, 280, 20);
  RadioButton2->SetCaption("Listagem de Boletos Emitidos");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(220, 118, 100, 32);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    SetActiveControl(GroupBox1);
  };
  Created();
}

TCobDuplicataImpForm1::TCobDuplicataImpForm1(TComponent* owner) : TForm(owner, "CobDuplicataImpForm1", "Menu Impressão") {
  const core::TitleBar bar = Moldura(this, "   Imprimir", 330, 160);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(10, 34, 310, 76);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 20, 280, 20);
  RadioButton1->SetCaption("Folha Pré-impresso");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(12, 46, 280, 20);
  RadioButton2->SetCaption("Impressão Completa");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(220, 118, 100, 32);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
  };
  Created();
}

TCobBoletoPreImpDetForm1::TCobBoletoPreImpDetForm1(TComponent* owner)
    : TForm(owner, "CobBoletoPreImpDetForm1", "Detalhes para o Boleto Pré-Impresso") {
  const core::TitleBar bar = Moldura(this, "   Detalhes para o Boleto Pré-Impresso", 560, 420);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  int n = 0;
  auto caixa = [&](const char* nome, const char* rotulo, int x, int y, int w) {
    auto* l = new TLabel(this, "Label" + std::to_string(++n), this);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(rotulo);
    auto* e = new TEdit(this, nome, this);
    e->SetBounds(x, y + 16, w, 22);
    return e;
  };
  Edit1 = caixa("Edit1", "Local de Pagamento", 10, 34, 540);
  Edit2 = caixa("Edit2", "Cedente", 10, 76, 350);
  Edit3 = caixa("Edit3", "Agência/Cód. Cedente", 370, 76, 180);
  Edit4 = caixa("Edit4", "Espécie Doc.", 10, 118, 100);
  Edit5 = caixa("Edit5", "Aceite", 120, 118, 100);
  Edit6 = caixa("Edit6", "Cip", 230, 118, 100);
  Edit7 = caixa("Edit7", "Cense", 340, 118, 100);
  Edit8 = caixa("Edit8", "Carteira", 450, 118, 100);
  Edit9 = caixa("Edit9", "Esp. Moeda", 10, 160, 100);
  CheckBox1 = new TCheckBox(this, "CheckBox1", this);
  CheckBox1->SetBounds(130, 178, 200, 20);
  CheckBox1->SetCaption("Contra Apresentação");
  auto* l = new TLabel(this, "Label99", this);
  l->SetBounds(10, 204, 200, 16);
  l->SetCaption("Instruções");
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(10, 220, 540, 140);
  Memo1->SetCharCase(ecUpperCase);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(450, 372, 100, 36);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    SetActiveControl(Edit1);
    // The dialog stands on the settings table as a whole (its one row).
    db::Table* t = ContaBLPI();
    if (t && !t->Active()) t->Open();
    if (!t || t->IsEmpty()) return;
    auto txt = [&](const char* n) { return std::string(db::TrimRight(t->FieldByName(n)->AsString())); };
    Edit1->SetText(txt("LocalPagto"));
    Edit2->SetText(txt("Cedente"));
    Edit3->SetText(txt("Agencia_CodCedente"));
    Edit4->SetText(txt("EspecieDoc"));
    Edit5->SetText(txt("Aceite"));
    Edit6->SetText(txt("Cip"));
    Edit7->SetText(txt("Cense"));
    Edit8->SetText(txt("Carteira"));
    Edit9->SetText(txt("EspecieMoeda"));
    Memo1->SetText(txt("Instrucoes"));
    CheckBox1->SetChecked(txt("ContraApresentacao") == "S");
  };
  Created();
}

DetalhesPreImpresso TCobBoletoPreImpDetForm1::Detalhes() const {
  return {Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit5->Text(), Edit6->Text(),
          Edit7->Text(), Edit8->Text(), Edit9->Text(), Memo1->Text(), CheckBox1->Checked() ? "S" : "N"};
}

DetalhesPreImpresso TCobBoletoPreImpDetForm1::Gravados() {
  db::Table* t = ContaBLPI();
  if (!t) return {};
  if (!t->Active()) t->Open();
  if (t->IsEmpty()) return {};
  auto txt = [&](const char* n) { return std::string(db::TrimRight(t->FieldByName(n)->AsString())); };
  return {txt("LocalPagto"), txt("Cedente"),      txt("Agencia_CodCedente"), txt("EspecieDoc"),
          txt("Aceite"),     txt("Cip"),          txt("Cense"),              txt("Carteira"),
          txt("EspecieMoeda"), txt("Instrucoes"), txt("ContraApresentacao")};
}

void TCobBoletoPreImpDetForm1::BitBtn1Click() {
  if (db::Table* t = ContaBLPI()) {
    if (!t->Active()) t->Open();
    if (t->IsEmpty())
      t->Append();
    else
      t->Edit();
    const DetalhesPreImpresso d = Detalhes();
    t->FieldByName("LocalPagto")->SetAsString(d.LocalPagto);
    t->FieldByName("Cedente")->SetAsString(d.Cedente);
    t->FieldByName("Agencia_CodCedente")->SetAsString(d.Agencia_CodCedente);
    t->FieldByName("EspecieDoc")->SetAsString(d.EspecieDoc);
    t->FieldByName("Aceite")->SetAsString(d.Aceite);
    t->FieldByName("Cip")->SetAsString(d.Cip);
    t->FieldByName("Cense")->SetAsString(d.Cense);
    t->FieldByName("Carteira")->SetAsString(d.Carteira);
    t->FieldByName("EspecieMoeda")->SetAsString(d.EspecieMoeda);
    t->FieldByName("Instrucoes")->SetAsString(d.Instrucoes);
    t->FieldByName("ContraApresentacao")->SetAsString(d.ContraApresentacao);
    t->Post();
  }
  Close();
}

TCobBoletoRecusadoForm1::TCobBoletoRecusadoForm1(TComponent* owner)
    : TForm(owner, "CobBoletoRecusadoForm1", "Boleto(s) Recusado(s)") {
  const core::TitleBar bar = Moldura(this, "   Boleto(s) Recusado(s)", 520, 360);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(10, 34, 500, 270);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(350, 312, 160, 38);
  BitBtn1->SetCaption("Imprimir Recusas");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

void TCobBoletoRecusadoForm1::BitBtn1Click() { ImprimirRecusas(*CriaMD_Comum(nullptr)->RDprint1); }

void TCobBoletoRecusadoForm1::ImprimirRecusas(report::TRDprint& rd) {
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  rd.Imp(1, 1, "Histórico de Boletos Recusados para envio por e-mail");
  rd.LinhaH(2, 1, 84);
  for (int k = 0; k < Memo1->Lines().Count(); ++k) rd.Imp(k + 3, 1, Memo1->Lines()[k]);
  rd.Fechar();
}

}  // namespace quinvo::billing
