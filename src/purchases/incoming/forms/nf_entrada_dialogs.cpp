#include "purchases/incoming/forms/nf_entrada_dialogs.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "core/system/globals.h"
#include "purchases/incoming/data/incoming_store.h"

namespace quinvo::purchases {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kLocFornec{"TNFEntradaLocFornecForm1",
                                          [](TComponent* o) { return new TNFEntradaLocFornecForm1(o); }};
const core::ModuleRegistration kMenuImportar{"TNFEntradaMenuImportarForm1",
                                             [](TComponent* o) { return new TNFEntradaMenuImportarForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

bool TemLetra(std::string_view t) {
  for (unsigned char c : t)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

}  // namespace

TNFEntradaLocFornecForm1::TNFEntradaLocFornecForm1(TComponent* owner)
    : TForm(owner, "NFEntradaLocFornecForm1", "Localizar Fornecedores") {
  SetBorderStyle(bsNone);
  SetClientSize(640, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localizar Fornecedores", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  auto* l = new TLabel(this, "Label1", fundo);
  l->SetCaption("Fornecedor");
  l->SetBounds(10, 8, 200, 16);
  Edit1 = new TEdit(this, "Edit1", fundo);
  Edit1->SetBounds(10, 26, 500, 24);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  SpeedButton1 = new TButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(520, 24, 100, 28);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(10, 60, 610, 320);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  for (const char* campo : {"Nome", "CPF", "CNPJ"}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = campo;
    c->Width = std::string_view(campo) == "Nome" ? 330 : 130;
  }
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (MD) {
      DataSource1->SetDataSet(MD->ZQuery1);
      MD->ZQuery1->Close();
    }
    Edit1->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

void TNFEntradaLocFornecForm1::Busca() {
  const std::string texto = text::Trim(Edit1->Text());
  if (texto.empty() || !MD) return;
  db::Query* q = MD->ZQuery1;
  try {
    if (TemLetra(texto)) {
      q->Close();
      q->SQL = "SELECT * FROM CadFornecedores WHERE Nome Like :Par0";
      q->ParamByName("Par0")->SetValue(texto + "%");
      q->Open();
      if (q->IsEmpty()) {
        q->Close();
        q->SQL = "SELECT * FROM CadFornecedores WHERE Fantasia Like :Par0";
        q->ParamByName("Par0")->SetValue("%" + texto + "%");
        q->Open();
      }
      return;
    }
    auto codigo = convert::TryParseInteger(texto);
    if (!codigo) {
      ShowMessage("'" + texto + "' não é um código de fornecedor válido!");
      return;
    }
    q->Close();
    q->SQL = "SELECT * FROM CadFornecedores WHERE (CodFornecedor) = :Par0";
    q->ParamByName("Par0")->SetValue(static_cast<int>(*codigo));
    q->Open();
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

TNFEntradaMenuImportarForm1::TNFEntradaMenuImportarForm1(TComponent* owner)
    : TForm(owner, "NFEntradaMenuImportarForm1", "Menu Importar") {
  SetBorderStyle(bsNone);
  SetClientSize(360, 260);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Menu Importar", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  GroupBox1 = new TGroupBox(this, "GroupBox1", fundo);
  GroupBox1->SetCaption("SELECIONE UM OPÇÃO");
  GroupBox1->SetBounds(10, 8, 338, 70);
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetCaption("Importar apenas 1 XML");
  RadioButton1->SetBounds(10, 20, 300, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetCaption("Importar vários XMLs");
  RadioButton2->SetBounds(10, 42, 300, 20);
  GroupBox2 = new TGroupBox(this, "GroupBox2", fundo);
  GroupBox2->SetCaption("TIPO DE DOCUMENTO");
  GroupBox2->SetBounds(10, 84, 338, 70);
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox2);
  RadioButton3->SetCaption("Importar NFe");
  RadioButton3->SetBounds(10, 20, 300, 20);
  RadioButton4 = new TRadioButton(this, "RadioButton4", GroupBox2);
  RadioButton4->SetCaption("Importar CTe");
  RadioButton4->SetBounds(10, 42, 300, 20);
  CheckBox1 = new TCheckBox(this, "CheckBox1", fundo);
  CheckBox1->SetCaption("Não gerar crédito de ICMS para CST 010");
  CheckBox1->SetBounds(10, 162, 338, 20);
  SpeedButton1 = new TButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->SetBounds(10, 192, 338, 30);
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

namespace {

TEdit* CampoDialogo(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& legenda, int x,
                    int y, int w) {
  auto* l = new TLabel(dono, "Label" + nome, pai);
  l->SetCaption(legenda);
  l->SetBounds(x, y, w, 16);
  auto* e = new TEdit(dono, nome, pai);
  e->SetBounds(x, y + 18, w, 24);
  return e;
}

std::string Valor00(const db::Value& v) {
  return number::FixedDecimal(v.IsNull() ? 0.0 : v.ToDouble(), 2, ',');
}

std::string DataTexto(const db::Value& v) { return v.IsNull() ? std::string() : convert::FormatDate(v.ToDate()); }

}  // namespace

TNFEntradaCorrecaoForm1::TNFEntradaCorrecaoForm1(TComponent* owner)
    : TForm(owner, "NFEntradaCorrecaoForm1", "Notas Fiscais de Entrada - Correções") {
  SetBorderStyle(bsNone);
  SetClientSize(900, 130);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Notas Fiscais de Entrada - Correções", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  Edit1 = CampoDialogo(this, fundo, "Edit1", "Fornecedor", 8, 8, 200);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  Edit2 = CampoDialogo(this, fundo, "Edit2", "N° NF", 214, 8, 70);
  Edit3 = CampoDialogo(this, fundo, "Edit3", "CFOP", 290, 8, 60);
  Edit3->SetCharCase(TEditCharCase::ecUpperCase);
  auto* l1 = new TLabel(this, "LabelDataEntrada", fundo);
  l1->SetCaption("Data Entrada");
  l1->SetBounds(356, 8, 90, 16);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", fundo);
  MaskEdit1->SetBounds(356, 26, 90, 24);
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  Edit4 = CampoDialogo(this, fundo, "Edit4", "Valor ICMS", 452, 8, 70);
  Edit5 = CampoDialogo(this, fundo, "Edit5", "Valor IPI", 528, 8, 70);
  Edit6 = CampoDialogo(this, fundo, "Edit6", "Valor Vencto", 604, 8, 80);
  auto* l2 = new TLabel(this, "LabelDataVencto", fundo);
  l2->SetCaption("Data Vencto");
  l2->SetBounds(690, 8, 90, 16);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", fundo);
  MaskEdit2->SetBounds(690, 26, 90, 24);
  MaskEdit2->SetEditMask("!99/99/9999;1;_");
  Edit7 = CampoDialogo(this, fundo, "Edit7", "Valor NF", 786, 8, 100);
  BitBtn1 = new TButton(this, "BitBtn1", fundo);
  BitBtn1->SetCaption("Corrigir");
  BitBtn1->SetBounds(786, 60, 100, 28);
  BitBtn1->OnClick = [this](TObject*) { Corrigir(); };
  for (TEdit* e : {Edit4, Edit5, Edit6, Edit7})
    e->OnChange = [e](TObject*) {
      if (e->Focused() && e->Text().empty()) e->SetText("0,00");
    };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

void TNFEntradaCorrecaoForm1::Preenche(db::Dataset& r) {
  auto campo = [&r](const char* nome) { return r.FieldByName(nome)->AsVariant(); };
  Sequencial = campo("Sequencial").IsNull() ? 0 : static_cast<int>(campo("Sequencial").ToInt64());
  Edit1->SetText(text::Trim(r.FieldByName("Fornecedor")->AsString()));
  Edit2->SetText(text::Trim(r.FieldByName("NumeroNF")->AsString()));
  Edit3->SetText(text::Trim(r.FieldByName("CodFiscalOP")->AsString()));
  MaskEdit1->SetText(DataTexto(campo("DataEntrada")));
  Edit4->SetText(Valor00(campo("ValorICMS")));
  Edit5->SetText(Valor00(campo("ValorIPI")));
  Edit6->SetText(Valor00(campo("ValorVencto")));
  MaskEdit2->SetText(DataTexto(campo("DataVencto")));
  Edit7->SetText(Valor00(campo("ValorNF")));
}

void TNFEntradaCorrecaoForm1::Corrigir() {
  if (text::Trim(Edit1->Text()).empty() || !MD) return;
  CorrecaoNota v{Edit1->Text(), Edit2->Text(),      Edit3->Text(),        MaskEdit1->EditText(), Edit4->Text(),
                 Edit5->Text(), Edit6->Text(),      MaskEdit2->EditText(), Edit7->Text()};
  try {
    const std::string erro = CorrigirNFEntrada(*MD->ZConnection1, Sequencial, v);
    if (!erro.empty()) {
      ShowMessage(erro);
      return;
    }
  } catch (const Exception& e) {
    ShowMessage(e.what());
    return;
  }
  Corrigido = true;
  Close();
}

TNFEntradaItensForm1::TNFEntradaItensForm1(TComponent* owner)
    : TForm(owner, "NFEntradaItensForm1", "Itens da NF de Entrada") {
  SetBorderStyle(bsNone);
  SetClientSize(820, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Itens da NF de Entrada", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  Edit1 = CampoDialogo(this, fundo, "Edit1", "Cód. Produto", 8, 8, 110);
  Edit2 = CampoDialogo(this, fundo, "Edit2", "Produto", 124, 8, 260);
  Edit3 = CampoDialogo(this, fundo, "Edit3", "Quantidade", 390, 8, 80);
  Edit4 = CampoDialogo(this, fundo, "Edit4", "Unidade", 476, 8, 50);
  Edit5 = CampoDialogo(this, fundo, "Edit5", "Valor Unit", 532, 8, 80);
  Edit6 = CampoDialogo(this, fundo, "Edit6", "% Aliq. IPI", 618, 8, 70);
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetCharCase(TEditCharCase::ecUpperCase);
  BitBtn1 = new TButton(this, "BitBtn1", fundo);
  BitBtn1->SetCaption("Lançar");
  BitBtn1->SetBounds(700, 24, 100, 28);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(8, 60, 800, 300);
  DBGrid1->SetDataSource(DataSource1);
  const std::pair<const char*, const char*> colunas[] = {{"CodProduto", "Cód. Produto"}, {"Produto", "Produto"},
                                                          {"Quantidade", "Quantidade"},   {"Unidade", "UN"},
                                                          {"ValorUnit", "Valor Unit"},    {"AliquotaIPI", "% Alíquota IPI"}};
  for (const auto& [campo, titulo] : colunas) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string_view(campo) == "Produto" ? 300 : 90;
  }
  BitBtn2 = new TButton(this, "BitBtn2", fundo);
  BitBtn2->SetCaption("Excluir");
  BitBtn2->SetBounds(8, 368, 100, 28);
  BitBtn1->OnClick = [this](TObject*) { Lancar(); };
  BitBtn2->OnClick = [this](TObject*) { Excluir(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Lista();
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit6}) e->SetText("");
    Edit5->SetText("0,00");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

void TNFEntradaItensForm1::Lista() {
  if (!MD) return;
  ZQuery1->Close();
  ZQuery1->SetConnection(MD->ZConnection1);
  ZQuery1->SQL = "SELECT * FROM NFEntradasItens WHERE (Sequencial) = :Par0";
  ZQuery1->ParamByName("Par0")->SetValue(Sequencial);
  ZQuery1->Open();
  if (auto* f = ZQuery1->FindField("ValorUnit")) f->DisplayFormat = "###,##0.00";
}

void TNFEntradaItensForm1::Lancar() {
  if (!MD) return;
  ItemDigitado i{Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit5->Text(), Edit6->Text()};
  try {
    const std::string erro = LancarItemNFEntrada(*MD->ZConnection1, Sequencial, CodEmpresaAtual, NumeroNF, i);
    if (!erro.empty()) {
      ShowMessage(erro);
      return;
    }
  } catch (const Exception& e) {
    ShowMessage(e.what());
    return;
  }
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit6}) e->SetText("");
  Edit5->SetText("0,00");
  Lista();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TNFEntradaItensForm1::Excluir() {
  if (!MD || !ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  const db::Value idpk = ZQuery1->FieldByName("IDPK")->AsVariant();
  try {
    auto st = MD->ZConnection1->Prepare("DELETE FROM NFEntradasItens WHERE IDPK = ?");
    st->Bind(0, idpk);
    st->Execute();
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
  Lista();
}

}  // namespace quinvo::purchases
