/*
 * Builds the purge window in code and links its fields to system_tools::Limpeza, which does the
 * deleting. A click on SpeedButton1 copies the fields into a CriteriosLimpeza, runs the purge on
 * the datasets of MD and MD_Tb, and then writes the criteria back to the screen. During the run
 * the purge asks, warns and reports progress through the callbacks of Interface, which the
 * constructor fills. Both data modules must exist before the click. The wait window is shared
 * through the global core::MensagemEsperaForm1, so its presence is tested before it is opened or
 * deleted.
 */
#include "system_tools/forms/limpeza_arquivos_form.h"

#include <QCoreApplication>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/maintenance/exclusive_access.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "platform/ui/dialogs.h"
#include "system_tools/forms/window_frame.h"

namespace quinvo::system_tools {

using namespace quinvo::ui;

namespace {

// Ties the class name to a factory, so the form can be created by code that knows just the name,
// the way RelatorioInventario obtains its group lookup.
const core::ModuleRegistration kRegistro{"TLimpezaArquivosForm1",
                                         [](TComponent* owner) { return new TLimpezaArquivosForm1(owner); }};

}  // namespace

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid. Empty strings are the blank lines of the notice.
const std::vector<std::string>& AvisoLimpeza() {
  static const std::vector<std::string> lines = {
      "A limpeza dos arquivos deverá se feita pelo administrador do sistema da empresa.",
      "",
      "A limpeza dos arquivos consiste em ELIMINAR do banco de dados todos os",
      "registros que estarão dentro de um período determinado pelo usuário.",
      "",
      "Portanto, antes de utilizar a limpeza de arquivos, consulte todos os usuários",
      "para determinar a partir de qual período será feito a limpeza.",
      "",
      "A KTW System não se responsabiliza por dados excluídos do seu banco de dados",
      "realizado sem critérios por esta ferramenta.",
      "",
      std::string(105, '-'),
      "LIMPEZA POR PERÍODO",
      "",
      "Os arquivos que serão limpos são referentes ao seguintes módulos:",
      "",
      "Módulo de Vendas (Vendas, Vales, Pedidos e Orçamentos)",
      "",
      "Módulo de Conta Corrente (Receitas e Despesas)",
      "",
      "Módulo de Nota Fiscal de Entradas",
      "",
      "Pedido de Compras",
      std::string(105, '-'),
      "LIMPEZA POR INTERVALOS DE NOTAS FISCAIS",
      "",
      "Módulo de Vendas",
      "",
      "Módulo de Conta Corrente",
  };
  return lines;
}

TLimpezaArquivosForm1::TLimpezaArquivosForm1(TComponent* owner)
    : TForm(owner, "LimpezaArquivosForm1", "Limpeza de Arquivos") {
  SetGlobal(LimpezaArquivosForm1);
  // The frame comes first because its Panel1 is the parent of the controls created below.
  WindowFrame frame = MontaJanela(this, "Limpeza de Arquivos", 700, 560);
  PanelBlue = frame.PanelBlue;
  PanelClose = frame.PanelClose;
  Panel1 = frame.Panel1;

  Memo1 = new TMemo(this, "Memo1", Panel1);
  Memo1->SetBounds(8, 8, 682, 250);
  Memo1->SetReadOnly(true);
  std::string aviso;
  // The separator goes in front of a line once there is text before it: "A", "", "B" become
  // "A\n\nB". This relies on the first line not being empty, since an empty one would lose its
  // line break.
  for (const std::string& l : AvisoLimpeza()) aviso += (aviso.empty() ? "" : "\n") + l;
  Memo1->Lines().SetText(aviso);

  auto label = [this](const char* name, int left, int top, const char* caption) {
    auto* l = new TLabel(this, name, Panel1);
    l->SetBounds(left, top, 150, 16);
    l->SetCaption(caption);
  };
  auto edit = [this](const char* name, int left, int top) {
    auto* e = new TEdit(this, name, Panel1);
    e->SetBounds(left, top, 120, 23);
    return e;
  };
  auto date = [this](const char* name, int left, int top) {
    auto* m = new TMaskEdit(this, name, Panel1);
    m->SetBounds(left, top, 120, 23);
    // The 1 in the mask keeps the slashes as part of the text, so an unfilled date is not an empty
    // string. Limpeza() therefore compares with kDataVazia.
    m->SetEditMask("!99/99/0000;1;_");
    return m;
  };
  label("Label1", 8, 270, "Período de");
  MaskEdit1 = date("MaskEdit1", 8, 288);
  label("Label2", 140, 270, "até");
  MaskEdit2 = date("MaskEdit2", 140, 288);
  label("Label3", 8, 320, "NF Número");
  Edit1 = edit("Edit1", 8, 338);
  label("Label4", 140, 320, "até o Número");
  Edit2 = edit("Edit2", 140, 338);
  label("Label5", 8, 370, "Do Nº Pedido");
  Edit3 = edit("Edit3", 8, 388);
  label("Label6", 140, 370, "até Nº Pedido");
  Edit4 = edit("Edit4", 140, 388);

  auto radio = [this](const char* name, int top, const char* caption) {
    auto* r = new TRadioButton(this, name, Panel1);
    r->SetBounds(300, top, 380, 20);
    r->SetCaption(caption);
    return r;
  };
  RadioButton1 = radio("RadioButton1", 288, "Limpar Vendas (NFe) e Conta Corrente");
  RadioButton2 = radio("RadioButton2", 312, "Limpar Vendas (NFe)");
  RadioButton3 = radio("RadioButton3", 336, "Limpar Conta Corrente");
  RadioButton4 = radio("RadioButton4", 360, "Limpar PD, OS, VL");
  RadioButton5 = radio("RadioButton5", 384, "Limpar Pedido de Compras");

  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(8, 430, 682, 18);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(570, 470, 120, 34);
  SpeedButton1->SetCaption("Limpar");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };

  // One criterion at a time: typing in one empties the others' fields.
  MaskEdit1->OnChange = [this](TObject*) {
    // The focus test separates typing from changes made by code. Without it, typing in Edit1 would
    // empty MaskEdit1, whose own handler could then clear Edit1 again.
    if (!MaskEdit1->Focused()) return;
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->Clear();
  };
  Edit1->OnChange = [this](TObject*) {
    if (!Edit1->Focused()) return;
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    Edit3->Clear();
    Edit4->Clear();
  };
  Edit3->OnChange = [this](TObject*) {
    if (!Edit3->Focused()) return;
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    Edit1->Clear();
    Edit2->Clear();
  };

  // The purge reaches the user through these callbacks. They are set during construction, so a
  // replacement has to be assigned after the form has been created.
  Interface.confirma = [] { return Confirmacao(kConfirmacaoLimpeza); };
  Interface.verifica_acesso = [] { VerificaAcessoExclusivo(); };
  Interface.falha = [](const std::string& m) { ShowMessage(m); };
  // A maximum of 0 or less rewinds the bar and keeps the previous range.
  Interface.progresso = [this](int maximo) {
    ProgressBar1->SetPosition(0);
    if (maximo > 0) ProgressBar1->SetMax(maximo);
  };
  Interface.avanca = [this] {
    // Pending events are handled before the step, so the window can repaint while the purge
    // occupies this thread.
    QCoreApplication::processEvents();
    ProgressBar1->StepBy(1);
  };
  // Switching on while a wait window exists opens no second one, and switching off without one
  // does nothing. The form owns the window it opens, which the destructor relies on.
  Interface.espera = [this](bool on) {
    if (on && !core::MensagemEsperaForm1) {
      auto* w = new core::TMensagemEsperaForm1(this);
      w->Show();
    } else if (!on && core::MensagemEsperaForm1) {
      delete core::MensagemEsperaForm1;
    }
  };

  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Each showing starts with empty criteria and the bar at 0. The radio buttons are not touched
  // here and keep their state.
  OnShow = [this](TObject*) {
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->Clear();
    ProgressBar1->SetPosition(0);
    MaskEdit1->SetFocus();
  };
  // Comes last, when the controls and the OnCreate handler are in place.
  Created();
}

TLimpezaArquivosForm1::~TLimpezaArquivosForm1() {
  // Removes the wait window only if this form owns it; one opened under another owner stays.
  if (core::MensagemEsperaForm1 && core::MensagemEsperaForm1->Owner() == this) delete core::MensagemEsperaForm1;
}

// Takes a snapshot of the fields, runs the purge with it and brings the screen in line on both
// success and failure.
void TLimpezaArquivosForm1::Limpeza() {
  CriteriosLimpeza c;
  c.data_de = MaskEdit1->EditText();
  c.data_ate = MaskEdit2->EditText();
  c.nf_de = Edit1->Text();
  c.nf_ate = Edit2->Text();
  c.pedido_de = Edit3->Text();
  c.pedido_ate = Edit4->Text();
  c.vendas_e_conta_corrente = RadioButton1->Checked();
  c.vendas = RadioButton2->Checked();
  c.conta_corrente = RadioButton3->Checked();
  c.pedidos = RadioButton4->Checked();
  c.pedido_compras = RadioButton5->Checked();
  // Captures c by reference, so it shows the values the criteria hold when the purge has ended,
  // not those first read.
  auto show = [&] {
    // A date other than the empty one stays as typed, while the number fields are rewritten from
    // c.
    if (c.data_de == kDataVazia) MaskEdit1->SetText("");
    if (c.data_ate == kDataVazia) MaskEdit2->SetText("");
    Edit1->SetText(c.nf_de);
    Edit2->SetText(c.nf_ate);
    Edit3->SetText(c.pedido_de);
    Edit4->SetText(c.pedido_ate);
    if (!c.pedidos) RadioButton4->SetChecked(false);
    if (!c.pedido_compras) RadioButton5->SetChecked(false);
    ProgressBar1->SetPosition(0);
    // Setting the focus on a control that cannot take it is an error in the VCL, hence the test.
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
  };
  try {
    // The datasets are passed in a fixed order: the three scratch queries first, then those of the
    // current account. CodEmpresaAtual gives the company.
    system_tools::Limpeza(*MD->ZConnection1,
                          {*MD->ZQuery1, *MD->ZQuery2, *MD->ZQuery3, *MD_Tb->ZQyContaCorrente,
                           *MD_Tb->ZTbContaCorrenteDoc, *MD_Tb->ZTbContaCorrenteDocFut, *MD_Tb->ZTbContaCorrenteFut},
                          CodEmpresaAtual, c, Interface);
  } catch (...) {
    show();
    // The same exception goes on to SpeedButton1Click, which then skips closing the scratch
    // queries.
    throw;
  }
  show();
}

void TLimpezaArquivosForm1::SpeedButton1Click() {
  Limpeza();
  // Only a purge that ran through leaves the scratch queries closed and
  // empty; after a failure they show where it stopped.
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3}) {
    q->Close();
    q->SQL.Clear();
  }
}

}  // namespace quinvo::system_tools
