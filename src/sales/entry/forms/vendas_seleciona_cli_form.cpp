#include "sales/entry/forms/vendas_seleciona_cli_form.h"

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

constexpr const char* kSaida = "SAÍDA";

// The sales setting "Controlar Clientes por Vendedor", as the sales settings
// string holds it (rebuilt when the settings form closes).
bool ClientesPorVendedor() { return vendas::CampoCustomizacao(51) == "Sim"; }

TRadioButton* Radio(TForm* f, const char* nome, TWinControl* pai, int top, const char* texto) {
  auto* r = new TRadioButton(f, nome, pai);
  r->SetBounds(10, top, 250, 18);
  r->SetCaption(texto);
  return r;
}

}  // namespace

TVendasSelecionaCliForm1::TVendasSelecionaCliForm1(TComponent* owner)
    : TForm(owner, "VendasSelecionaCliForm1", "Vendas Seleciona Cliente") {
  VendasSelecionaCliForm1 = this;
  SetGlobal(VendasSelecionaCliForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 520);
  SetColor(RGB(249, 249, 249));

  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(8, 4, 884, 60);
  GroupBox1->SetCaption("PESQUISAR");
  Label1 = new TLabel(this, "Label1", GroupBox1);
  Label1->SetBounds(10, 16, 100, 16);
  Label1->SetCaption("Cliente");
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(10, 32, 820, 22);
  Edit1->SetCharCase(ecUpperCase);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox1);
  SpeedButton1->SetBounds(836, 30, 40, 26);
  SpeedButton1->SetCaption("...");

  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(8, 70, 884, 300);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  const std::pair<const char*, const char*> colunas[] = {
      {"CODCLIENTE", "Cód. Cliente"},  {"CPF_CNPJ", "CPF / CNPJ"},
      {"NOME", "Nome / Razão Social"}, {"UF_NF", "UF"},
      {"CIDADE_NF", "Cidade NF"},      {"BAIRRO_NF", "Bairro NF"},
      {"Bairro_DP", "Bairro Cob."},    {"INDINSCESTADUAL", "Ind. Insc. Estadual"}};
  for (const auto& [campo, titulo] : colunas) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string_view(campo) == "NOME" ? 260 : 90;
  }

  GroupBox2 = new TGroupBox(this, "GroupBox2", this);
  GroupBox2->SetBounds(8, 378, 440, 136);
  GroupBox2->SetCaption("TIPO DE LANÇAMENTO");
  RadioButton1 = Radio(this, "RadioButton1", GroupBox2, 18, "Lançamento para Nota Fiscal");
  RadioButton2 = Radio(this, "RadioButton2", GroupBox2, 36, "Lançamento para Orçamentos");
  RadioButton3 = Radio(this, "RadioButton3", GroupBox2, 54, "Lançamento para Pedidos");
  RadioButton4 = Radio(this, "RadioButton4", GroupBox2, 72, "Lançamento para Vales");
  RadioButton5 = Radio(this, "RadioButton5", GroupBox2, 90, "Lançamento para Recibos");
  RadioButton6 = Radio(this, "RadioButton6", GroupBox2, 108, "Complemento de ICMS e IPI");

  GroupBox3 = new TGroupBox(this, "GroupBox3", this);
  GroupBox3->SetBounds(456, 378, 436, 136);
  GroupBox3->SetCaption("MOVIMENTAÇÃO");
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox3);
  ComboBox1->SetBounds(10, 22, 200, 22);
  ComboBox1->SetStyle(csDropDownList);
  for (const char* m : {"ENTRADA", kSaida, "NFSe", "NFSe Nacional"}) ComboBox1->Items().Add(m);
  RadioButton7 = Radio(this, "RadioButton7", GroupBox3, 54, "Importação");
  RadioButton8 = Radio(this, "RadioButton8", GroupBox3, 76, "Exportação");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", GroupBox3);
  SpeedButton2->SetBounds(220, 20, 30, 26);
  SpeedButton2->SetCaption("R");

  ThrottleTimer = new TTimer(this, "ThrottleTimer");
  ThrottleTimer->SetEnabled(false);
  ThrottleTimer->SetInterval(300);
  ThrottleTimer->OnTimer = [this](TObject* s) { ThrottleTimerTimer(s); };

  Edit1->OnKeyPress = [this](TObject*, wchar_t& key) {
    if (key != L'\r') return;
    key = 0;
    const std::string texto = Edit1->Text();
    if (text::Trim(texto).empty()) return;
    if (ConsultaRestritaUsuario) {
      TThread::Queue([this, t = text::Trim(texto)] { IniciaBusca(t); });
    } else if (ClientesPorVendedor()) {
      TThread::Queue([this, t = text::TrimRight(texto)] { IniciaBusca(t); });
    }
  };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    if (ConsultaRestritaUsuario || !Edit1->Focused() || ClientesPorVendedor()) return;
    IniciaBusca(Edit1->Text());
  };
  SpeedButton1->OnClick = [this](TObject*) {
    auto* assistente = dynamic_cast<TForm*>(Owner());
    core::ComTransparencia1(assistente ? assistente : this, [this] {
      Edit1->SetText("");
      auto menu = std::make_unique<TVendasSelecionaCliMenuForm1>(this);
      menu->ShowModal();
      if (menu->ModalResult() != mrOk) return;
      if (menu->RadioButton1->Checked()) {
        auto lookup = std::make_unique<TVendasLocalizarClientesForm1>(this);
        lookup->ShowModal();
      } else if (menu->RadioButton2->Checked()) {
        if (auto fabrica = core::FabricaDoModulo("TPreCadClientesForm1")) {
          std::unique_ptr<TForm> pre(fabrica(this));
          pre->ShowModal();
        }
        Edit1->SetFocus();
      }
    });
  };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  RadioButton1->OnClick = [this](TObject*) { TipoLancamento(1); };
  for (auto* r : {RadioButton2, RadioButton3, RadioButton4, RadioButton5})
    r->OnClick = [this](TObject*) { TipoLancamento(2); };
  RadioButton6->OnClick = [this](TObject*) { TipoLancamento(6); };
  RadioButton7->OnClick = [this](TObject*) { ComboBox1->SetText("ENTRADA"); };
  RadioButton8->OnClick = [this](TObject*) { ComboBox1->SetText(kSaida); };
  ComboBox1->OnChange = [this](TObject*) {
    if (ComboBox1->Text() == "NFSe Nacional") return;
    for (auto* r : {RadioButton7, RadioButton8}) {
      r->SetChecked(false);
      r->SetEnabled(false);
    }
  };
  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) { DataSource1DataChange(); };

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    ComboBox1->SetText(kSaida);
    if (MD) DataSource1->SetDataSet(MD->ZQyCadClientes);
    DBGrid1->SetDataSource(DataSource1);
    GroupBox2->SetEnabled(false);
  };
  OnShow = [this](TObject*) {
    SetWindowState(wsNormal);
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

void TVendasSelecionaCliForm1::IniciaBusca(const std::string& texto) {
  UltimoTexto = texto;
  ThrottleTimer->SetEnabled(false);
  ThrottleTimer->SetEnabled(true);
}

void TVendasSelecionaCliForm1::ThrottleTimerTimer(TObject*) {
  ThrottleTimer->SetEnabled(false);
  if (text::Trim(UltimoTexto).empty() || !MD) return;
  InadimplenciaVerificada = false;
  db::Query& q = *MD->ZQyCadClientes;
  BuscaClientesVenda(q, UltimoTexto, ConsultaRestritaUsuario == 1, IDPKUsuarioLogado);
  if (ConsultaRestritaUsuario && q.IsEmpty()) {
    q.Close();
    // Which other seller serves a client of this text, when one does.
    vendas::Chama(vendas::Slots().LocalizarClientesDoVendedor, UltimoTexto);
  }
}

void TVendasSelecionaCliForm1::DataSource1DataChange() {
  GroupBox2->SetEnabled(false);
  db::Dataset* ds = DataSource1->DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  InadimplenciaVerificada = false;
  GroupBox2->SetEnabled(true);
  CodClienteSelecionado = static_cast<int>(ds->FieldByName("CodCliente")->AsInteger());
}

void TVendasSelecionaCliForm1::Inadimplencia(TObject*) {
  InadimplenciaVerificada = true;
  db::Dataset* ds = DataSource1->DataSet();
  if (!MD || !ds || !ds->Active() || ds->IsEmpty()) return;
  const int cliente = static_cast<int>(ds->FieldByName("CodCliente")->AsInteger());
  if (!ClienteInadimplente(*MD->ZConnection1, cliente, CodEmpresaAtual, HojeVenda())) return;
  if (Confirmacao("Este cliente está INADIMPLENTE\r\rDeseja continar mesmo assim?")) return;
  if (OnVoltaPagina) OnVoltaPagina();
  Abort();
}

void TVendasSelecionaCliForm1::SpeedButton2Click(TObject*) {
  for (auto* r : {RadioButton7, RadioButton8}) {
    r->SetEnabled(true);
    r->SetChecked(false);
  }
  ComboBox1->SetText(kSaida);
}

void TVendasSelecionaCliForm1::TipoLancamento(int qual) {
  if (qual != 6)
    GroupBox3->SetEnabled(qual == 1);
  else
    GroupBox3->SetEnabled(true);
  for (auto* r : {RadioButton7, RadioButton8}) {
    r->SetChecked(false);
    if (qual != 6) r->SetEnabled(qual == 1);
  }
  SpeedButton2->SetEnabled(true);
  ComboBox1->SetText(kSaida);
}

// ---- options dialog
// ------------------------------------------------------------

TVendasSelecionaCliMenuForm1::TVendasSelecionaCliMenuForm1(TComponent* owner)
    : TForm(owner, "VendasSelecionaCliMenuForm1", "Opções") {
  VendasSelecionaCliMenuForm1 = this;
  SetGlobal(VendasSelecionaCliMenuForm1);
  const DialogFrame moldura = MontaDialogo(this, "Opções", 260, 120);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  RadioButton1 = Radio(this, "RadioButton1", corpo, 8, "Localizar um cliente");
  RadioButton2 = Radio(this, "RadioButton2", corpo, 30, "Pré-cadastrar cliente");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(150, 58, 90, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { SetModalResult(mrOk); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// ---- lookup dialog
// -----------------------------------------------------------

TVendasLocalizarClientesForm1::TVendasLocalizarClientesForm1(TComponent* owner)
    : TForm(owner, "VendasLocalizarClientesForm1", "Localizar Clientes") {
  VendasLocalizarClientesForm1 = this;
  SetGlobal(VendasLocalizarClientesForm1);
  const DialogFrame moldura = MontaDialogo(this, "Localizar Clientes", 420, 150);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 404, 50);
  GroupBox1->SetCaption("Tipo de Localização");
  int x = 8;
  auto radio = [&](const char* nome, const char* texto) {
    auto* r = new TRadioButton(this, nome, GroupBox1);
    r->SetBounds(x, 20, 96, 18);
    r->SetCaption(texto);
    x += 98;
    r->OnClick = [this](TObject*) { Edit1->SetEnabled(true); };
    return r;
  };
  RadioButton1 = radio("RadioButton1", "Por CEP");
  RadioButton2 = radio("RadioButton2", "Por Telefone");
  RadioButton3 = radio("RadioButton3", "Por Endereço");
  RadioButton4 = radio("RadioButton4", "Por CPF/CNPJ");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(8, 66, 404, 22);
  Edit1->SetCharCase(ecUpperCase);
  Edit1->SetEnabled(false);
  Edit1->OnChange = [this](TObject*) {
    if (RadioButton4->Checked()) core::FormatarEdit(Edit1, 3);
  };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Edit1KeyUp(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

void TVendasLocalizarClientesForm1::Edit1KeyUp() {
  auto* pagina = VendasSelecionaCliForm1;
  if (!MD) return;
  try {
    const bool por_vendedor = ClientesPorVendedor();
    if (por_vendedor && pagina) pagina->DBGrid1->SetDataSource(nullptr);
    const std::string texto = Edit1->Text();
    if (texto.empty()) return;
    db::Query& q = *MD->ZQyCadClientes;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT *");
    q.SQL.Add("FROM CadClientes");
    q.SQL.Add("WHERE");
    std::string valor = texto;
    if (RadioButton1->Checked())
      q.SQL.Add("Cep_NF = :Par0");
    else if (RadioButton2->Checked())
      q.SQL.Add("Fone1_NF = :Par0");
    else if (RadioButton3->Checked()) {
      q.SQL.Add("Endereco_NF Like :Par0");
      valor = "%%" + texto + "%%";
    } else
      q.SQL.Add("CPF_CNPJ = :Par0");
    q.ParamByName("Par0")->SetAsString(valor);
    q.Open();
    // A restricted user's seller must serve the client found (refused with
    // its message and a silent abort); then the grid is attached again and
    // the page gets the client's name.
    if (ConsultaRestritaUsuario && !q.IsEmpty() && por_vendedor && pagina) {
      vendas::Chama(vendas::Slots().VerificarVendedorDoCliente, this);
      pagina->DBGrid1->SetDataSource(pagina->DataSource1);
      pagina->Edit1->SetText(q.FieldByName("Nome")->AsString());
    }
  } catch (const db::DbError&) {
  } catch (const Exception&) {
  }
}

}  // namespace quinvo::sales::entry
