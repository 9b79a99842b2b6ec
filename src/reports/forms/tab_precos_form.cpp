#include "reports/forms/tab_precos_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "reports/data/price_list_data.h"
#include "reports/forms/report_form_parts.h"
#include "reports/report_files.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {

// The system colour of inactive captions.
constexpr TColor kCorLegendaInativa = RGB(191, 205, 219);
constexpr const char* kPorCodigo = "CÓDIGO DO PRODUTO";
constexpr const char* kPorDescricao = "DESCRIÇÃO DO PRODUTO";

TLabel* Rotulo(TComponent* dono, TWinControl* pai, int x, int y, const char* texto) {
  auto* l = new TLabel(dono, "", pai);
  l->SetBounds(x, y, 200, 16);
  l->SetCaption(texto);
  return l;
}

}  // namespace

TTabPrecosMenuImpForm1::TTabPrecosMenuImpForm1(TComponent* owner)
    : TMenuOpcoesRelatorio(owner, "TabPrecosMenuImpForm1", "Menu Impressão", "Impressão",
                           {"Imprimir em Retrato", "Imprimir em Paisagem"}) {
  TabPrecosMenuImpForm1 = this;
  Created();
}
TTabPrecosMenuImpForm1::~TTabPrecosMenuImpForm1() {
  if (TabPrecosMenuImpForm1 == this) TabPrecosMenuImpForm1 = nullptr;
}

TTabPrecosMenuExportaForm1::TTabPrecosMenuExportaForm1(TComponent* owner)
    : TMenuOpcoesRelatorio(owner, "TabPrecosMenuExportaForm1", "Menu Exportar", "Exportar",
                           {"Exportar Grupo Selecionado", "Exportar Todos os Grupo"}) {
  TabPrecosMenuExportaForm1 = this;
  SetClientSize(360, 200);
  auto* corpo = SpeedButton1->Parent();
  Rotulo(this, corpo, 10, 88, "Formatação das casas decimais Qtde Atual e Valores");
  SpinEdit1 = new TSpinEdit(this, "SpinEdit1", corpo);
  SpinEdit1->SetBounds(10, 108, 60, 22);
  SpinEdit1->SetMinValue(2);
  SpinEdit1->SetMaxValue(4);
  SpinEdit1->SetValue(4);
  SpeedButton1->SetTop(136);
  auto mostra = OnShow;
  OnShow = [this, mostra](TObject* s) {
    if (mostra) mostra(s);
    SpinEdit1->SetValue(4);
  };
  Created();
}
TTabPrecosMenuExportaForm1::~TTabPrecosMenuExportaForm1() {
  if (TabPrecosMenuExportaForm1 == this) TabPrecosMenuExportaForm1 = nullptr;
}

TTabPrecosForm1::TTabPrecosForm1(TComponent* owner) : TForm(owner, "TabPrecosForm1", "Tabela de Preços") {
  TabPrecosForm1 = this;
  Panel1 = MolduraRelatorio(
      this, "Tabela de Preços", 980, 600,
      "   F2 = Localizar   |   F3 = Lista de Preços   |   F6 = Exportar p/ Excel   |   F7 = Limpar Formulário   |",
      PanelBlue, PanelClose, PanelStatusBar, &PanelMinimize);

  Rotulo(this, Panel1, 8, 8, "Ordenar produtos por");
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(8, 26, 200, 22);
  ComboBox1->Items().Add(kPorCodigo);
  ComboBox1->Items().Add(kPorDescricao);
  Rotulo(this, Panel1, 220, 8, "Código do Grupo");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", Panel1);
  DBLookupComboBox1->SetBounds(220, 26, 150, 22);
  DBLookupComboBox1->SetKeyField("CodGrupo");
  DBLookupComboBox1->SetListField("CodGrupo");
  DBLookupComboBox1->SetListSource(DataSource2);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(220, 26, 150, 22);
  Edit1->SetCharCase(ecUpperCase);
  Rotulo(this, Panel1, 380, 8, "Código do Produto");
  Edit2 = new TEdit(this, "Edit2", Panel1);
  Edit2->SetBounds(380, 26, 180, 22);
  Edit2->SetCharCase(ecUpperCase);
  Rotulo(this, Panel1, 570, 8, "Descrição do Produto");
  Edit3 = new TEdit(this, "Edit3", Panel1);
  Edit3->SetBounds(570, 26, 400, 22);
  Edit3->SetCharCase(ecUpperCase);
  Edit3->SetMaxLength(54);

  ZQuery1 = new db::Query(this, "ZQuery1");
  if (MD) ZQuery1->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 56, 962, 460);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  Coluna(DBGrid1, "CodProduto", "Código do Produto", 130)->Alignment = taCenter;
  Coluna(DBGrid1, "Descricao", "Descrição do Produto", 380);
  TColumn* qtde = Coluna(DBGrid1, "QtdeAtual", "Qtde. Atual", 90);
  qtde->Title.Font.Color = clRed;
  qtde->Title.Font.Bold = true;
  Coluna(DBGrid1, "PrecoAtacado", "Preço Atacado", 100);
  Coluna(DBGrid1, "PrecoVarejo", "Preço Varejo", 100);
  Coluna(DBGrid1, "Unidade", "UN", 40)->Alignment = taCenter;
  Coluna(DBGrid1, "NCM", "NCM", 90)->Alignment = taCenter;
  DBGrid1->SetDataSource(DataSource1);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetBounds(8, 524, 160, 20);
  CheckBox1->SetCaption("Grade Zebrada");

  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& rect, int col, TColumn* column, TGridDrawState state) {
    TCanvas* cv = DBGrid1->Canvas();
    if (!cv) return;
    cv->Brush.Color = core::AjustaCorTema(RGB(0xEE, 0xF8, 0xF9));
    if (CheckBox1->Checked() && ZQuery1->Active()) {
      cv->Font.SetColor(clBlack);
      cv->Brush.Color = DBGrid1->DrawingRecNo() % 2 ? clWhite : core::AjustaCorTema(kCorLegendaInativa);
    }
    // The current stock stands out in bold.
    if (column && column->FieldName == "QtdeAtual") cv->Font.SetStyle({fsBold});
    DestacaSelecao(cv, rect, state);
    DBGrid1->DefaultDrawColumnCell(rect, col, column, state);
  };
  DBLookupComboBox1->OnClick = [this](TObject*) { DBLookupComboBox1Click(); };
  DBLookupComboBox1->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { DBLookupComboBox1KeyDown(key); };
  DBGrid1->OnDblClick = [this](TObject*) { DBGrid1DblClick(); };
  // While the group list has the focus the wheel walks it, over the list
  // or anywhere on the form.
  WheelMovesFocusedChoice(DBLookupComboBox1);
  OnMouseWheel = [this](TObject*, TShiftState, int delta, int, int, bool& handled) {
    if (MoveFocusedChoice(DBLookupComboBox1, delta)) handled = true;
  };
  Edit1->OnExit = [this](TObject*) { Edit1Exit(); };
  Edit2->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Edit2KeyUp(); };
  Edit3->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Edit3KeyUp(); };
  CheckBox1->OnClick = [this](TObject*) {
    if (Digitavel()) Edit1Exit();
    else DBLookupComboBox1Click();
    DBGrid1->Invalidate();
  };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    switch (key) {
      case VK_F2: TeclaF2(); break;
      case VK_F3: TeclaF3(); break;
      case VK_F6: TeclaF6(); break;
      case VK_F7: Reinicia(); break;
      default: break;
    }
  };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery1->Close();
    if (MD) {
      for (db::Query* q : {MD->ZQuery1, MD->ZQuery3}) {
        q->Close();
        q->SQL.Clear();
      }
    }
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadGrupos->Close();
  };
  Created();
}

TTabPrecosForm1::~TTabPrecosForm1() {
  for (report::TRDprint* r : proprio_) delete r;
  if (TabPrecosForm1 == this) TabPrecosForm1 = nullptr;
}

report::TRDprint& TTabPrecosForm1::Texto(bool paisagem) {
  if (MD_Comum) {
    if (!paisagem && MD_Comum->RDprint1) return *MD_Comum->RDprint1;
    if (paisagem && MD_Comum->RDprint2) return *MD_Comum->RDprint2;
  }
  report::TRDprint*& r = proprio_[paisagem ? 1 : 0];
  if (!r) r = new report::TRDprint(nullptr, paisagem ? "RDprint2" : "RDprint1");
  return *r;
}

void TTabPrecosForm1::Reinicia() {
  Edit1->SetText("");
  Edit2->SetText("");
  Edit3->SetText("");
  ComboBox1->SetItemIndex(0);
  CheckBox1->SetChecked(false);
  DataSource1->SetDataSet(ZQuery1);
  ZQuery1->Close();
  if (MD_Tb_Cad) {
    DataSource2->SetDataSet(MD_Tb_Cad->ZTbCadGrupos);
    MD_Tb_Cad->ZTbCadGrupos->Open();
    DBLookupComboBox1->ReloadList();
  }
  std::string campo, precos;
  int casas = 0;
  if (MD) {
    campo = Customizacao(*MD->ZConnection1, "CampoCodGrupoTabPreco");
    precos = Customizacao(*MD->ZConnection1, "ExibirPrecosTabPreco");
    const std::string c = Customizacao(*MD->ZConnection1, "CadProdCasasDecQTDE");
    casas = text::AllDigits(c) && !c.empty() && c.size() < 3 ? std::stoi(c) : 0;
  }
  campo_digitavel_ = campo == "Campo Digitável";
  if (campo_digitavel_) {
    DBLookupComboBox1->SetVisible(false);
    Edit1->SetVisible(true);
    if (Edit1->CanFocus()) Edit1->SetFocus();
  } else {
    Edit1->SetVisible(false);
    DBLookupComboBox1->SetVisible(true);
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  }
  exibicao_ = ExibicaoDoTexto(precos);
  // A setting that names none of the three shows both columns on screen.
  DBGrid1->Columns()[3]->FieldName = exibicao_ == ExibicaoPrecos::Varejo ? "" : "PrecoAtacado";
  DBGrid1->Columns()[4]->FieldName = exibicao_ == ExibicaoPrecos::Atacado ? "" : "PrecoVarejo";
  formato_qtde_ = FormatoQtde(casas);
}

bool TTabPrecosForm1::CarregaGrupo(const std::string& grupo) {
  ProgramaGrupoPrecos(*ZQuery1, grupo, ComboBox1->Text() == kPorDescricao);
  ZQuery1->Open();
  for (const char* f : {"PrecoAtacado", "PrecoVarejo"})
    if (db::Field* c = ZQuery1->FindField(f)) c->DisplayFormat = "0.0000";
  for (const char* f : {"QtdeMinima", "QtdeAtual"})
    if (db::Field* c = ZQuery1->FindField(f)) c->DisplayFormat = formato_qtde_;
  if (ZQuery1->IsEmpty()) return false;
  ZQuery1->First();
  Edit3->SetText(text::TrimRight(ZQuery1->FieldByName("Descricao")->AsString()));
  return true;
}

void TTabPrecosForm1::DBLookupComboBox1Click() {
  const std::string grupo = text::Trim(DBLookupComboBox1->Text());
  if (grupo.empty()) return;
  core::TEsperaScope espera;
  Application->ProcessMessages();
  CarregaGrupo(grupo);
}

void TTabPrecosForm1::DBLookupComboBox1KeyDown(WORD key) {
  if (key != VK_RETURN || text::Trim(DBLookupComboBox1->Text()).empty()) return;
  if (Edit2->CanFocus()) Edit2->SetFocus();
  DBLookupComboBox1Click();
}

void TTabPrecosForm1::Edit1Exit() {
  // The group code goes to the query as the user typed it.
  const std::string grupo = Edit1->Text();
  if (grupo.empty()) return;
  bool achou = false;
  {
    core::TEsperaScope espera;
    Application->ProcessMessages();
    achou = CarregaGrupo(grupo);
  }
  if (!achou) {
    Dialogs().MessageBox("Não existe nenhum grupo e nem produto cadastrado com este código!", "Aviso",
                         MB_OK | MB_ICONWARNING);
    Edit2->SetText("");
    Edit3->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  }
}

void TTabPrecosForm1::Edit2KeyUp() {
  if (Edit2->Text().empty() || !ZQuery1->Active()) return;
  if (ZQuery1->Locate("CodProduto", db::Value(Edit2->Text()), {.partial_key = true}))
    Edit3->SetText(text::TrimRight(ZQuery1->FieldByName("Descricao")->AsString()));
}

void TTabPrecosForm1::Edit3KeyUp() {
  if (Edit3->Text().empty() || !ZQuery1->Active()) return;
  ZQuery1->Locate("Descricao", db::Value(Edit3->Text()), {.partial_key = true});
}

void TTabPrecosForm1::TeclaF2() {
  if (!MD) return;
  OrigemChamada = "TP";
  if (auto fabrica = core::FabricaDoModulo("TLocalizarProdutosForm1")) {
    std::unique_ptr<TForm> f(fabrica(nullptr));
    f->ShowModal();
  }
  db::Query& r = *MD->ZQuery3;
  if (r.Active() && !r.IsEmpty()) {
    const std::string grupo = text::Trim(r.FieldByName("CodGrupo")->AsString());
    const std::string produto = text::Trim(r.FieldByName("CodProduto")->AsString());
    DBLookupComboBox1->SetKeyValue(db::Value(grupo));
    CarregaGrupo(grupo);
    if (ZQuery1->Locate("CodProduto", db::Value(produto)))
      Edit3->SetText(text::TrimRight(ZQuery1->FieldByName("Descricao")->AsString()));
  }
  r.Close();
}

void TTabPrecosForm1::DBGrid1DblClick() {
  constexpr const char* kSemCodigo = "Este produto não está associado a nenhum código especial!";
  struct Sobreposicao {
    explicit Sobreposicao(TForm& f) { core::MostraTransparencia(f.Left(), f.Top(), f.Height(), f.Width()); }
    ~Sobreposicao() { core::LiberaTransparencia(); }
  } sobreposicao(*this);
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  const std::string especial = text::Trim(ZQuery1->FieldByName("CodEspecial")->AsString());
  if (especial.empty()) {
    ShowMessage(kSemCodigo);
    return;
  }
  // The lookup belongs to sales entry: opened by its class name.
  const core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarProdutosCodEspForm1");
  if (!fabrica) return;
  std::unique_ptr<TForm> lookup;
  db::Query* l = nullptr;
  {
    core::TEsperaScope espera;
    lookup.reset(fabrica(nullptr));
    l = dynamic_cast<db::Query*>(lookup->FindComponent("ZQuery1"));
    if (!l) return;
    ProgramaCodigoEspecial(*l, especial);
    l->Open();
  }
  if (l->IsEmpty()) {
    l->Close();
    ShowMessage(kSemCodigo);
    return;
  }
  // Its OK button ends it with mrOk; its close panel without.
  const bool confirmado = lookup->ShowModal() == mrOk;
  if (confirmado && !l->IsEmpty()) {
    const std::string grupo = text::TrimRight(l->FieldByName("CodGrupo")->AsString());
    const std::string produto = text::TrimRight(l->FieldByName("CodProduto")->AsString());
    const std::string descricao = text::TrimRight(l->FieldByName("Descricao")->AsString());
    CarregaGrupo(grupo);
    ZQuery1->Locate("CodProduto", db::Value(produto));
    if (Digitavel()) {
      Edit1->SetText(grupo);
      if (Edit1->CanFocus()) Edit1->SetFocus();
    } else {
      DBLookupComboBox1->SetKeyValue(db::Value(grupo));
      if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
    }
    Edit2->SetText(produto);
    Edit3->SetText(descricao);
  }
  l->Close();
}

std::vector<ProdutoTabela> TTabPrecosForm1::Produtos() {
  std::vector<ProdutoTabela> out;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    out.push_back(LeProdutoTabela(*ZQuery1));
    Application->ProcessMessages();
  }
  ZQuery1->First();
  return out;
}

void TTabPrecosForm1::TeclaF3() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  int escolha = 0;
  {
    std::unique_ptr<TTabPrecosMenuImpForm1> menu(new TTabPrecosMenuImpForm1(nullptr));
    menu->ShowModal();
    escolha = menu->Escolha();
  }
  if (escolha == 0) return;
  const std::string grupo = text::Trim(ZQuery1->FieldByName("CodGrupo")->AsString());
  const std::vector<ProdutoTabela> produtos = Produtos();
  report::TRDprint& r = Texto(escolha == 2);
  ListaDePrecos(r, escolha == 2, grupo, MD ? NomeGrupo(*MD->ZConnection1, grupo) : "", produtos, exibicao_);
  r.Fechar();
}

void TTabPrecosForm1::TeclaF6() {
  int escolha = 0, casas = 4;
  {
    std::unique_ptr<TTabPrecosMenuExportaForm1> menu(new TTabPrecosMenuExportaForm1(nullptr));
    menu->ShowModal();
    escolha = menu->Escolha();
    casas = menu->SpinEdit1->Value();
  }
  if (escolha == 1 && ZQuery1->Active() && !ZQuery1->IsEmpty()) Exporta(false, casas);
  else if (escolha == 2) Exporta(true, casas);
}

void TTabPrecosForm1::Exporta(bool todos, int casas) {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  try {
    std::string grupo;
    if (ZQuery1->Active() && !ZQuery1->IsEmpty()) grupo = text::Trim(ZQuery1->FieldByName("CodGrupo")->AsString());
    if (todos) {
      ProgramaTodosGruposPrecos(*ZQuery1);
      ZQuery1->Open();
    }
    std::vector<ProdutoTabela> produtos = Produtos();
    for (ProdutoTabela& p : produtos) LeFiscalProduto(c, p);
    const bool zera = !UsuarioLogado.empty() && !UsuarioAdministrador(c, UsuarioLogado);
    const std::string titulo = todos ? "" : TituloGrupo(grupo, NomeGrupo(c, grupo));
    GravaPlanilha(PlanilhaPrecos(titulo, produtos, exibicao_, zera, casas),
                  ArquivoTabPrecos(todos ? std::nullopt : std::optional<std::string>(grupo)));
    if (todos) {
      // The list comes back as a group is loaded on the screen.
      core::TEsperaScope espera;
      Application->ProcessMessages();
      CarregaGrupo(grupo);
    }
    Dialogs().MessageBox("Arquivo criado com sucesso em C:\\Quinvo\\XLS", "Informação", MB_OK | MB_ICONINFORMATION);
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível exportar para Excel\r\r") + e.what());
  }
}

namespace {
const core::ModuleRegistration kRegistro{"TTabPrecosForm1", [](TComponent* o) { return new TTabPrecosForm1(o); }};
}  // namespace

}  // namespace quinvo::reports
