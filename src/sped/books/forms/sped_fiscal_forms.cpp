/*
 * Provides the common window frame of the SPED screens, the menu that shows them as embedded
 * pages, and the pages for configuration, accountant data and file generation. A menu button looks
 * up its form class in the module registry and hands it to PaginaMenu, which replaces the page
 * shown before. The configuration page stores the chosen blocks per company, and the generation
 * page reads them back when it runs. That run collects the options, loads the data and passes
 * GuardaTabelasTrabalho along to fill the SQLite work tables, which are emptied before each fill
 * and when the form is destroyed.
 */
#include "sped/books/forms/sped_fiscal_forms.h"

#include <exception>
#include <filesystem>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/convert.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "sped/books/data/books_store.h"
#include "sped/books/efd_fiscal.h"

namespace quinvo::sped::books {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

// These names are looked up as plain text by the menu's button list, so renaming one here leaves
// its button with the placeholder page.
const core::ModuleRegistration kMenu{"TGerarSpedFiscalMenuForm1",
                                     [](TComponent* o) { return new TGerarSpedFiscalMenuForm1(o); }};
const core::ModuleRegistration kConfig{"TCadEmpresasSpedFISCALForm1",
                                       [](TComponent* o) { return new TCadEmpresasSpedFISCALForm1(o); }};
const core::ModuleRegistration kContador{"TSpedContadorForm1", [](TComponent* o) { return new TSpedContadorForm1(o); }};
const core::ModuleRegistration kGerar{"TGerarSpedFISCALForm1", [](TComponent* o) { return new TGerarSpedFISCALForm1(o); }};

// Height of the title bar, added on top of the height a form asks for: a form of 540 becomes 565
// high and keeps its full body.
constexpr int kTitulo = 25;
constexpr int kLarguraMenu = 190;
constexpr const char* kMascaraData = "!99/99/0000;1;_";

// Marks the program's own changes of the boxes while it lives.
struct Carregando {
  // A reference, so that the mark reaches the form's own flag, which the click handlers test.
  bool& flag;
  bool antes;
  explicit Carregando(bool& f) : flag(f), antes(f) { flag = true; }
  // Restores the former value instead of false, so a guard inside another one does not end the
  // outer one's mark.
  ~Carregando() { flag = antes; }
};

db::Connection* Conexao() { return MD ? MD->ZConnection1 : nullptr; }

// A page of a screen this version does not hold yet.
class TPaginaAusente : public TForm {
 public:
  // Stands in for a menu entry whose class has no factory in the registry; the caption names the
  // entry that was pressed.
  TPaginaAusente(TComponent* owner, const std::string& legenda) : TForm(owner, "PaginaAusente", legenda) {
    SetBorderStyle(bsNone);
    SetClientSize(560, 360);
    auto* l = new TLabel(this, "Label1", this);
    l->SetBounds(20, 20, 520, 20);
    l->SetCaption(legenda + ": módulo ainda não disponível nesta versão.");
    Created();
  }
};

TLabel* Rotulo(TComponent* o, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y,
               int w = 200) {
  auto* l = new TLabel(o, nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}

TComboBox* Lista(TComponent* o, TWinControl* pai, const std::string& nome, const std::vector<std::string>& itens, int x,
                 int y, int w) {
  auto* c = new TComboBox(o, nome, pai);
  c->SetBounds(x, y, w, 24);
  for (const auto& i : itens) c->Items().Add(i);
  return c;
}

}  // namespace

std::string PastaSpedFiscal() { return paths::Resolve("C:\\Quinvo\\Sped\\FISCAL\\").string(); }

// ---- shared parts ----

TForm* PaginaMenu::Mostra(const std::function<TForm*(TComponent*)>& fabrica) {
  // The old page goes before the new one is created, so two pages do not exist side by side and a
  // failing factory leaves no stale pointer.
  Fecha();
  TForm* f = fabrica(menu_);
  f->SetBorderStyle(bsNone);
  f->SetParent(area_);
  // Centres the page: 565 high in an area of 600 gives 300 - 282 = 18. A page larger than the area
  // gets a negative offset and is cut on both sides.
  f->SetTop(area_->Height() / 2 - f->Height() / 2);
  f->SetLeft(area_->Width() / 2 - f->Width() / 2);
  f->Show();
  pagina_ = f;
  return f;
}

void PaginaMenu::Fecha() {
  if (!pagina_) return;
  TForm* f = pagina_;
  // Forgotten before it is closed, so a nested call of Fecha from a close handler finds nothing
  // and does not delete the page twice.
  pagina_ = nullptr;
  f->Close();
  delete f;
}

std::vector<TSpeedButton*> CriaBotoesMenu(TForm* menu, TPanel* coluna, PaginaMenu& pagina,
                                          const std::vector<std::pair<std::string, std::string>>& botoes) {
  std::vector<TSpeedButton*> out;
  for (const auto& [legenda, classe] : botoes) {
    // The size of the result so far gives both name and place: the third button is SpeedButton3 at
    // 10 + 44 * 2 = 98.
    auto* b = new TSpeedButton(menu, "SpeedButton" + std::to_string(out.size() + 1), coluna);
    b->SetBounds(6, 10 + 44 * static_cast<int>(out.size()), kLarguraMenu - 12, 38);
    b->SetCaption(legenda);
    // pagina is held by reference and has to outlive the buttons, as the menu's member does.
    // Caption and class are copied, since the list passed in may be a temporary that is gone by
    // the time of a click.
    b->OnClick = [&pagina, legenda = legenda, classe = classe](TObject*) {
      pagina.Mostra([&](TComponent* o) -> TForm* {
        // The lookup runs on each press, not when the menu is built. The chosen factory receives
        // the menu as owner of the new page.
        if (auto f = core::FabricaDoModulo(classe)) return f(o);
        return new TPaginaAusente(o, legenda);
      });
    };
    out.push_back(b);
  }
  return out;
}

TFormSped::TFormSped(TComponent* owner, const std::string& nome, const std::string& legenda, const std::string& titulo,
                     int largura, int altura, bool corpo)
    : TForm(owner, nome, legenda) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(largura, altura + kTitulo);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, titulo, kTitulo, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  // Without corpo the derived form has to create Panel1 itself, as the menu does for its column of
  // buttons.
  if (!corpo) return;
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
}

// ---- "Sped Fiscal" menu ----

TGerarSpedFiscalMenuForm1::TGerarSpedFiscalMenuForm1(TComponent* owner)
    : TFormSped(owner, "GerarSpedFiscalMenuForm1", "Menu Gerar Sped Fiscal", "   Sped Fiscal", kLarguraMenu + 900, 600,
                /*corpo=*/false),
      pagina_(this, nullptr) {
  GerarSpedFiscalMenuForm1 = this;
  SetGlobal(GerarSpedFiscalMenuForm1);
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alLeft);
  Panel1->SetWidth(kLarguraMenu);
  Panel1->SetBevelOuter(bvNone);
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);
  // Panel2 does not exist yet in the initializer list, so the member starts without an area and
  // receives it here, before a button can use it. The assignment keeps the object's address, which
  // the buttons hold.
  pagina_ = PaginaMenu(this, Panel2);
  const auto b = CriaBotoesMenu(this, Panel1, pagina_,
                                {{"Configurar Sped  Fiscal", "TCadEmpresasSpedFISCALForm1"},
                                 {"Dados do Contador", "TSpedContadorForm1"},
                                 {"Gerar EFD Fiscal", "TGerarSpedFISCALForm1"},
                                 {"Manutenção EFD Fiscal", "TGerarSpedFISCALManutForm1"}});
  // Taken by position, so the order of the entries above decides which member is which button.
  SpeedButton1 = b[0];
  SpeedButton2 = b[1];
  SpeedButton3 = b[2];
  SpeedButton4 = b[3];
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // The page is closed together with the menu. The destructor calls Fecha again, which does
  // nothing once the page is gone.
  OnClose = [this](TObject*, TCloseAction&) { FechaFormulariosMenu(); };
  Created();
}

TGerarSpedFiscalMenuForm1::~TGerarSpedFiscalMenuForm1() {
  pagina_.Fecha();
  if (GerarSpedFiscalMenuForm1 == this) GerarSpedFiscalMenuForm1 = nullptr;
}

void TGerarSpedFiscalMenuForm1::FechaFormulariosMenu() { pagina_.Fecha(); }

// ---- "Configurar SPED FISCAL" ----

TCadEmpresasSpedFISCALForm1::TCadEmpresasSpedFISCALForm1(TComponent* owner)
    : TFormSped(owner, "CadEmpresasSpedFISCALForm1", "Configurar SPED FISCAL", "   Configurar SPED FISCAL", 520, 380) {
  CadEmpresasSpedFISCALForm1 = this;
  SetGlobal(CadEmpresasSpedFISCALForm1);
  LrsBlkLabel1 = Rotulo(this, Panel1, "LrsBlkLabel1", "CNPJ: ", 16, 10, 480);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(16, 34, 488, 56);
  GroupBox1->SetCaption("GERAÇÃO DO ARQUIVO");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(14, 22, 200, 22);
  CheckBox1->SetCaption("Gerar EFD FISCAL");
  GroupBox2 = new TGroupBox(this, "GroupBox2", Panel1);
  GroupBox2->SetBounds(16, 98, 488, 220);
  GroupBox2->SetCaption("SELECIONE OS BLOCOS QUE DESEJA GERAR");
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox2);
  CheckBox2->SetBounds(14, 24, 100, 22);
  CheckBox2->SetCaption("Bloco 0");
  GroupBox3 = new TGroupBox(this, "GroupBox3", GroupBox2);
  GroupBox3->SetBounds(120, 16, 350, 50);
  Label1 = Rotulo(this, GroupBox3, "Label1", "Contribuinte de IPI", 10, 20, 130);
  ComboBox1 = Lista(this, GroupBox3, "ComboBox1", kItensContribuinteIPI, 150, 16, 180);
  // Pairs each caption with its member by index: nomes[5], "Bloco K", belongs to CheckBox8. Both
  // arrays have to change together.
  TCheckBox** outros[] = {&CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9};
  const char* nomes[] = {"Bloco C", "Bloco D", "Bloco E", "Bloco G", "Bloco H", "Bloco K", "Bloco 1"};
  for (int i = 0; i < 7; ++i) {
    auto* c = new TCheckBox(this, "CheckBox" + std::to_string(i + 3), GroupBox2);
    // Four boxes to a row: i = 5 gives column 1 and row 1, so Block K sits at x = 14 + 116 = 130
    // and y = 84 + 40 = 124.
    c->SetBounds(14 + (i % 4) * 116, 84 + (i / 4) * 40, 110, 22);
    c->SetCaption(nomes[i]);
    *outros[i] = c;
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(384, 326, 120, 30);
  SpeedButton1->SetCaption("Gravar");
  // The two handlers answer the user only, not the program checking a box.
  CheckBox2->OnClick = [this](TObject*) {
    if (!carregando_) CheckBox2Click();
  };
  CheckBox8->OnClick = [this](TObject*) {
    if (!carregando_) CheckBox8Click();
  };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    GroupBox3->SetColor(core::AjustaCorTema(clWindow));
  };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

// The order is part of the stored format: position i here is field i + 2 of the block text when it
// is read and element i of the flags when it is written.
std::vector<TCheckBox*> TCadEmpresasSpedFISCALForm1::Blocos() const {
  return {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9};
}

void TCadEmpresasSpedFISCALForm1::FormShow() {
  // The boxes are set by the program here, so the click handlers must not react and tick further
  // blocks.
  Carregando guarda(carregando_);
  LrsBlkLabel1->SetCaption("CNPJ: " + ExtraiCampo(4, "|", TextoEmpresa));
  ComboBox1->SetText("");
  CheckBox1->SetChecked(false);
  for (TCheckBox* c : Blocos()) c->SetChecked(false);
  // The defaults are set before the two returns below, so a company without a configuration shows
  // blank boxes and not the values of the one shown before.
  contr_ipi_.clear();
  db::Connection* c = Conexao();
  if (!c) return;
  const auto cfg = LeConfigSpedFiscal(*c, CodEmpresaAtual);
  if (!cfg) return;
  contr_ipi_ = cfg->ContrIPI_BL0;
  CheckBox1->SetChecked(cfg->ArqSpedFiscal == "S");
  static const char* kLetras[8] = {"0", "C", "D", "E", "G", "H", "K", "1"};
  const auto blocos = Blocos();
  // A box is ticked only when its own field holds its own letter: for i = 6 field 8 must be "K",
  // which ticks CheckBox8.
  for (int i = 0; i < 8; ++i) blocos[i]->SetChecked(ExtraiCampo(i + 2, "|", cfg->BlocoSpedFiscal) == kLetras[i]);
  // The IPI text is shown only with Block 0 ticked, but contr_ipi_ keeps it either way so that
  // ticking the block can bring it back.
  if (CheckBox2->Checked()) ComboBox1->SetText(contr_ipi_);
}

void TCadEmpresasSpedFISCALForm1::CheckBox2Click() {
  Carregando guarda(carregando_);
  // Ticking Block 0 brings back the last stored text; unticking it blanks the box but leaves
  // contr_ipi_ untouched.
  ComboBox1->SetText(CheckBox2->Checked() ? contr_ipi_ : std::string());
  // Block C is ticked whichever way Block 0 was clicked.
  CheckBox3->SetChecked(true);
}

void TCadEmpresasSpedFISCALForm1::CheckBox8Click() {
  // With the guard set, ticking CheckBox2 does not run its own handler, so the IPI text is not
  // loaded from here.
  Carregando guarda(carregando_);
  CheckBox2->SetChecked(true);
  CheckBox3->SetChecked(true);
}

void TCadEmpresasSpedFISCALForm1::SpeedButton1Click() {
  db::Connection* c = Conexao();
  if (!c) return;
  ConfigSpedFiscal cfg;
  // With the file switched off, cfg keeps its default values and is stored like that: the block
  // choices and the IPI text are not saved.
  if (CheckBox1->Checked()) {
    bool m[8];
    const auto blocos = Blocos();
    for (int i = 0; i < 8; ++i) m[i] = blocos[i]->Checked();
    cfg.ArqSpedFiscal = "S";
    cfg.BlocoSpedFiscal = MontaBlocoSpedFiscal(m);
    cfg.ContrIPI_BL0 = CheckBox2->Checked() ? ComboBox1->Text() : std::string();
  }
  GravaConfigSpedFiscal(*c, CodEmpresaAtual, cfg);
  // Remembers what was just stored, so unticking and ticking Block 0 again brings back this text
  // and not the one read on showing.
  contr_ipi_ = cfg.ContrIPI_BL0;
  Carregando guarda(carregando_);
  // Cleared after the save, so the screen matches the configuration without blocks that was just
  // written.
  if (!CheckBox1->Checked()) {
    ComboBox1->SetText("");
    for (TCheckBox* b : Blocos()) b->SetChecked(false);
  }
}

// ---- "SPED Dados do Contador" ----

TSpedContadorForm1::TSpedContadorForm1(TComponent* owner)
    : TFormSped(owner, "SpedContadorForm1", "SPED Dados do Contador", "   SPED Dados do Contador", 860, 230) {
  SpedContadorForm1 = this;
  SetGlobal(SpedContadorForm1);
  struct Caixa {
    const char* rotulo;
    int linha, x, w;
  };
  // The order numbers the boxes: "Nome do Contador" is Edit1 and Edits[0], "E-mail" is Edit14 and
  // Edits[13]. FormShow and SpeedButton1Click address them by that index, so a box added in the
  // middle shifts both.
  const Caixa caixas[] = {{"Nome do Contador", 0, 16, 300}, {"CPF", 0, 326, 150},        {"CRC", 0, 486, 150},
                          {"CNPJ", 0, 646, 196},            {"Endereço", 1, 16, 300},    {"Número", 1, 326, 80},
                          {"Complemento", 1, 416, 170},     {"CEP", 1, 596, 110},        {"Cód. Município", 1, 716, 126},
                          {"Bairro", 2, 16, 200},           {"DDD", 2, 226, 60},         {"Telefone", 2, 296, 120},
                          {"Fax", 2, 426, 120},             {"E-mail", 2, 556, 286}};
  int i = 0;
  for (const Caixa& c : caixas) {
    ++i;
    Rotulo(this, Panel1, "Label" + std::to_string(i), c.rotulo, c.x, 12 + c.linha * 56, c.w);
    auto* e = new TEdit(this, "Edit" + std::to_string(i), Panel1);
    e->SetBounds(c.x, 30 + c.linha * 56, c.w, 24);
    // i already counts from 1 here, so 14 is the e-mail box, the only one in lower case.
    e->SetCharCase(i == 14 ? ecLowerCase : ecUpperCase);
    Edits.push_back(e);
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(722, 186, 120, 30);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TSpedContadorForm1::FormShow() {
  for (TEdit* e : Edits) e->SetText("");
  db::Connection* c = Conexao();
  if (!c) return;
  const auto k = LeContador(*c);
  if (!k) return;
  // Follows the order of the boxes on the screen. The loop below runs over Edits, so this array
  // needs at least as many entries.
  const std::string* v[] = {&k->Nome_Cont,   &k->CPF_Cont,    &k->CRC_Cont,         &k->CNPJ_Cont, &k->Endereco_Cont,
                            &k->Numero_Cont, &k->Complemento_Cont, &k->Cep_Cont,    &k->CodMunicipio_Cont,
                            &k->Bairro_Cont, &k->DDD_Cont,    &k->Fone_Cont,        &k->Fax_Cont,  &k->Email_Cont};
  for (size_t i = 0; i < Edits.size(); ++i) Edits[i]->SetText(*v[i]);
}

void TSpedContadorForm1::SpeedButton1Click() {
  db::Connection* c = Conexao();
  if (!c) return;
  auto t = [this](int i) { return Edits[static_cast<size_t>(i)]->Text(); };
  // ContadorSped has a different member order from the screen: the postal code, box 7, follows the
  // CNPJ, and the municipality code, box 8, comes last. The values are matched by position only.
  ContadorSped k{t(0), t(1), t(2), t(3), t(7), t(4), t(5), t(6), t(9), t(10), t(11), t(12), t(13), t(8)};
  GravaContador(*c, k);
}

// ---- "Gerar Arquivo para SPED FISCAL" ----

namespace {

void EsvaziaTabelasTrabalho() {
  if (!MD_SQLite) return;
  for (const char* t : {"BlocoK", "Unidades"}) {
    // An open table is closed first, so it does not go on showing rows that are about to be
    // deleted.
    if (db::Table* tb = MD_SQLite->Tabela(t)) tb->Close();
    // The try stands inside the loop, so a failure on BlocoK still lets Unidades be emptied.
    try {
      MD_SQLite->FDConnection1->ExecuteDirect(std::string("DELETE FROM ") + t);
    } catch (const std::exception&) {
      // A work file of an older version without the table: nothing to empty.
    }
  }
}

}  // namespace

// The production run's stock rows and units, kept in the work tables from
// the run's start until the next run or the form closes.
void GuardaTabelasTrabalho(const ResultadoSpedFiscal& r) {
  if (!MD_SQLite) return;
  // Emptied before the transaction starts, so a failure while filling leaves empty tables and does
  // not bring back the rows of the previous run.
  EsvaziaTabelasTrabalho();
  db::Connection& c = *MD_SQLite->FDConnection1;
  c.StartTransaction();
  try {
    // Prepared once and executed per row; the parameters are counted from 0, in the order of the
    // column list.
    auto k = c.Prepare("INSERT INTO BlocoK (DT_EST, COD_PROD, COD_ITEM, QTD, COD_PART) VALUES (?, ?, ?, ?, ?)");
    for (const auto& l : r.BlocoK) {
      k->Bind(0, convert::IsoDate(l.DT_EST));
      k->Bind(1, l.COD_PROD);
      k->Bind(2, l.COD_ITEM);
      k->Bind(3, l.QTD);
      // A participant code that is no whole number is stored as null: "12" becomes 12, "AB"
      // becomes null.
      auto part = convert::TryParseInteger(l.COD_PART);
      k->Bind(4, part ? db::Value(*part) : db::Value());
      k->Execute();
    }
    auto u = c.Prepare("INSERT INTO Unidades (Unidade, Descricao) VALUES (?, ?)");
    for (const auto& [unidade, nome] : r.Unidades) {
      u->Bind(0, unidade);
      u->Bind(1, nome);
      u->Execute();
    }
    c.Commit();
  } catch (...) {
    // Takes back the rows of both tables, then passes the error on so that the caller does not
    // take them for filled.
    c.Rollback();
    throw;
  }
}

TGerarSpedFISCALForm1::TGerarSpedFISCALForm1(TComponent* owner)
    : TFormSped(owner, "GerarSpedFISCALForm1", "Gerar Arquivo para SPED FISCAL", "   Gerar EDF FISCAL", 880, 540) {
  GerarSpedFISCALForm1 = this;
  SetGlobal(GerarSpedFISCALForm1);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(16, 8, 300, 64);
  GroupBox1->SetCaption("DATA BASE PARA A APURAÇÃO");
  Rotulo(this, GroupBox1, "Label1", "Início", 12, 18, 60);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", GroupBox1);
  MaskEdit1->SetBounds(12, 34, 110, 24);
  MaskEdit1->SetEditMask(kMascaraData);
  Rotulo(this, GroupBox1, "Label2", "Fim", 150, 18, 60);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", GroupBox1);
  MaskEdit2->SetBounds(150, 34, 110, 24);
  MaskEdit2->SetEditMask(kMascaraData);
  // One row of the table below: where to store the box's pointer, its name, label, entries and
  // place. The loop puts each box 18 pixels under its label.
  struct Campo {
    TComboBox** combo;
    const char* nome;
    const char* rotulo;
    std::vector<std::string> itens;
    int x, y, w;
  };
  const std::vector<Campo> campos = {
      {&ComboBox11, "ComboBox11", "Contribuinte de IPI", kItensContribuinteIPI, 336, 26, 200},
      {&ComboBox1, "ComboBox1", "Código da Versão do Leiaute", ItensVersaoLeiaute(), 16, 96, 420},
      {&ComboBox2, "ComboBox2", "Código da Finalidade do Arquivo", kItensFinalidade, 452, 96, 410},
      {&ComboBox3, "ComboBox3", "Perfil de Apresentação do Arquivo Fiscal", kItensPerfil, 16, 152, 420},
      {&ComboBox4, "ComboBox4", "Indicador do Tipo de Atividade", kItensAtividade, 452, 152, 410},
      {&ComboBox8, "ComboBox8", "Indicador do Tipo de Operação", kItensTipoOperacao, 16, 208, 420},
      {&ComboBox9, "ComboBox9", "Código da Situação do Documento Fiscal", kItensSituacao, 452, 208, 410},
      {&ComboBox5, "ComboBox5", "Contribuinte do Substituto Tributário do ICMS", kItensSubstitutoST, 16, 264, 420},
      {&ComboBox6, "ComboBox6", "Ind. de Período de Apuração do IPI", kItensPeriodoIPI, 452, 264, 410},
      {&ComboBox7, "ComboBox7", "Cód. de Prazo de Recolhimento ICMS", kItensPrazo, 140, 320, 230},
      {&ComboBox10, "ComboBox10", "Cód. da Ocorrência", kItensOcorrencia, 384, 320, 120},
      {&ComboBox12, "ComboBox12", "Motivo do Inventário", kItensMotivo, 16, 376, 846},
  };
  // Label1 and Label2 are already used in the group box. The twelve fields take Label3 to Label14,
  // and the three boxes after the loop take 15 to 17.
  int n = 3;
  for (const Campo& c : campos) {
    Rotulo(this, Panel1, "Label" + std::to_string(n++), c.rotulo, c.x, c.y, c.w);
    *c.combo = Lista(this, Panel1, c.nome, c.itens, c.x, c.y + 18, c.w);
  }
  Rotulo(this, Panel1, "Label" + std::to_string(n++), "Vencto. ICMS", 16, 320, 110);
  MaskEdit3 = new TMaskEdit(this, "MaskEdit3", Panel1);
  MaskEdit3->SetBounds(16, 338, 110, 24);
  MaskEdit3->SetEditMask(kMascaraData);
  Rotulo(this, Panel1, "Label" + std::to_string(n++), "Cód. da RFB", 518, 320, 140);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(518, 338, 140, 24);
  Rotulo(this, Panel1, "Label" + std::to_string(n++), "Ref. Mês/Ano", 672, 320, 120);
  MaskEdit4 = new TMaskEdit(this, "MaskEdit4", Panel1);
  MaskEdit4->SetBounds(672, 338, 90, 24);
  MaskEdit4->SetEditMask("!99/0000;1;_");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(16, 440, 846, 20);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(712, 476, 150, 34);
  SpeedButton1->SetCaption("Gerar Arquivo");
  Memo1 = new TMemo(this, "Memo1", Panel1);
  Memo1->SetVisible(false);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TGerarSpedFISCALForm1::~TGerarSpedFISCALForm1() {
  // The work rows last only as long as this form, so they are removed with it.
  EsvaziaTabelasTrabalho();
  if (GerarSpedFISCALForm1 == this) GerarSpedFISCALForm1 = nullptr;
}

void TGerarSpedFISCALForm1::FormShow() {
  Edit1->SetText("");
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8,
                       ComboBox9, ComboBox10, ComboBox11, ComboBox12})
    c->SetText("");
  for (TMaskEdit* m : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4}) m->SetText("");
  // A provisional maximum; the progress callback sets the real one once the run reports it.
  ProgressBar1->SetMax(2);
  ProgressBar1->SetPosition(0);
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TGerarSpedFISCALForm1::SpeedButton1Click() {
  // The progress callback processes window messages, so a second click can arrive in the middle of
  // a run.
  if (andamento_) return;
  OpcoesSpedFiscal o;
  o.Inicio = MaskEdit1->EditText();
  o.Fim = MaskEdit2->EditText();
  o.VenctoICMS = MaskEdit3->EditText();
  o.MesRef = MaskEdit4->EditText();
  o.ContribuinteIPI = ComboBox11->Text();
  o.Versao = ComboBox1->Text();
  o.Finalidade = ComboBox2->Text();
  o.Perfil = ComboBox3->Text();
  o.Atividade = ComboBox4->Text();
  o.TipoOperacao = ComboBox8->Text();
  o.Situacao = ComboBox9->Text();
  o.SubstitutoST = ComboBox5->Text();
  o.PeriodoIPI = ComboBox6->Text();
  o.CodPrazo = ComboBox7->Text();
  o.CodOcorrencia = ComboBox10->Text();
  o.CodRFB = Edit1->Text();
  o.MotivoInventario = ComboBox12->Text();
  // Missing entries are reported before the button is locked and before the database is touched.
  if (auto falta = FaltaCampo(o)) {
    ShowMessage(*falta);
    return;
  }
  db::Connection* c = Conexao();
  if (!c) return;
  // The button stays off while the press runs; whatever ends it turns it on.
  andamento_ = true;
  SpeedButton1->SetEnabled(false);
  // The destructor also covers the returns from inside the try block, such as the one when no sale
  // matches.
  struct Religa {
    TGerarSpedFISCALForm1* f;
    ~Religa() {
      f->andamento_ = false;
      f->SpeedButton1->SetEnabled(true);
    }
  } religa{this};
  ResultadoSpedFiscal r;
  try {
    fs::create_directories(PastaSpedFiscal());
    FiltroSpedFiscal filtro;
    filtro.Empresa = CodEmpresaAtual;
    filtro.Inicio = DataDigitada(o.Inicio);
    filtro.Fim = DataDigitada(o.Fim);
    filtro.Situacao = SituacaoDoFiltro(o.Situacao);
    filtro.TipoNF = TipoNFDoFiltro(o.TipoOperacao);
    ProgressBar1->SetPosition(0);
    // An empty situation or note type ends the search without a query and gives the same message
    // as a search without a match.
    if (filtro.Situacao.empty() || filtro.TipoNF.empty() || !ExisteVendaSpedFiscal(*c, filtro)) {
      ShowMessage("Não existe nenhum registro com os dados informados!");
      return;
    }
    // A month that is no number reads no movement; the press itself then
    // stops with the conversion error once the production file is written.
    const std::string ano = text::Trim(ExtraiCampo(2, "/", o.MesRef));
    try {
      filtro.MesRef = MesDaReferencia(o.MesRef);
    } catch (const Exception&) {
      filtro.MesRef = 0;
    }
    // AnoRef keeps its default when the part after the slash is no number; "03/2024" gives 2024.
    if (auto a = convert::TryParseInteger(ano)) filtro.AnoRef = static_cast<int>(*a);
    // Only the presence of the file is passed on; its content is not read here.
    filtro.MarcadorOrdens = fs::exists(paths::Resolve(PastaXMLNFe) / "CadProdutosOPInc.ADT");
    const auto cfg = LeConfigSpedFiscal(*c, CodEmpresaAtual);
    const DadosSpedFiscal d = CarregaDadosSpedFiscal(*c, filtro, TextoEmpresa);
    // A company without a configuration runs with an empty block text. GuardaTabelasTrabalho goes
    // in as a callback, so the work tables are filled during the run and an error it throws can
    // end it.
    r = GeraSpedFiscal(FiscSPEDFiscal1, d, o, cfg ? cfg->BlocoSpedFiscal : std::string(), PastaSpedFiscal(),
                       [this](int pos, int max) {
                         if (ProgressBar1->Max() != max) ProgressBar1->SetMax(max);
                         ProgressBar1->SetPosition(pos);
                         // Lets the window repaint during a long run; it also lets clicks through,
                         // which is why andamento_ is needed.
                         Application->ProcessMessages();
                       },
                       GuardaTabelasTrabalho);
  } catch (const std::exception& e) {
    // The method returns without clearing the form, so the entries stay for another attempt.
    ShowMessage(e.what());
    return;
  }
  // Reached only when the run ended without an error: the boxes and the progress bar go back to
  // their starting state before the closing message.
  FormShow();
  std::string msg = r.AlgumaCorrida ? "Arquivo criado com sucesso em " + paths::Resolve("C:\\Quinvo\\Sped").string()
                                    : std::string("Nenhum arquivo foi gerado: a configuração do SPED FISCAL da "
                                                  "empresa não tem o Bloco H nem o Bloco K!");
  ShowMessage(msg);
}

}  // namespace quinvo::sped::books
