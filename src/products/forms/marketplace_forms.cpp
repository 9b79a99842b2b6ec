/*
 * Runs the marketplace credentials page and the menu window that hosts it. Choosing a marketplace
 * clears the company, and choosing the company loads that pair's row into credencial_, the state
 * that the connect, save and import actions share. Connecting opens the authorization page, waits,
 * then reloads the row; saving writes the local row first and the central database second. The
 * combo boxes hold only texts, so two vectors filled in the same order on show translate a
 * position into a database key.
 */
#include "products/forms/marketplace_forms.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/ktw/md_ktw.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"
#include "products/data/sql_steps.h"
#include "products/marketplace/marketplace_ml.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

// A namespace-scope object, so it is constructed during static initialisation; the factory hands
// the new form only its owner.
const core::ModuleRegistration kMenu{"TMarketPlaceMenuForm1",
                                     [](TComponent* o) -> TForm* { return new TMarketPlaceMenuForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
// Shown while no expiry is loaded; CarregaCredenciais replaces it.
const char* const kRotuloToken = "Token Expiration:";

TLabel* Rotulo(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y,
               int w = 200) {
  auto* l = new TLabel(dono, nome, pai);
  l->SetCaption(texto);
  l->SetBounds(x, y, w, 18);
  return l;
}

}  // namespace

// Uses the given connection, else the main one of MD. With neither, conn_ is null, and OnShow
// dereferences it, so one of them must exist before the form is shown.
TCadMarketPlaceForm1::TCadMarketPlaceForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadMarketPlaceForm1", "Cadastro de MarketPlace"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  SetBorderStyle(bsNone);
  SetClientSize(560, 460);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de MarketPlace", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);  // the menu closes it
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Rotulo(this, Panel1, "Label1", "Nome do MarketPlace", 10, 8);
  DBLookupComboBox1 = new TComboBox(this, "DBLookupComboBox1", Panel1);
  DBLookupComboBox1->SetBounds(10, 26, 250, 22);
  DBLookupComboBox1->SetStyle(csDropDownList);
  Rotulo(this, Panel1, "Label2", "Nome do Emitente", 270, 8);
  DBLookupComboBox2 = new TComboBox(this, "DBLookupComboBox2", Panel1);
  DBLookupComboBox2->SetBounds(270, 26, 270, 22);
  DBLookupComboBox2->SetStyle(csDropDownList);
  BitBtn1 = new TButton(this, "BitBtn1", Panel1);
  BitBtn1->SetCaption("Conectar com MarketPlace");
  BitBtn1->SetBounds(10, 56, 250, 28);

  Panel2 = new TPanel(this, "Panel2", Panel1);
  Panel2->SetBounds(6, 92, 540, 310);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel2);
  GroupBox1->SetCaption("Ativações");
  GroupBox1->SetBounds(4, 4, 530, 110);
  BitBtn2 = new TButton(this, "BitBtn2", GroupBox1);
  BitBtn2->SetCaption("Baixar Produtos");
  BitBtn2->SetBounds(10, 20, 150, 28);
  ToggleSwitch1 = new TCheckBox(this, "ToggleSwitch1", GroupBox1);
  ToggleSwitch1->SetBounds(180, 24, 170, 20);
  ToggleSwitch2 = new TCheckBox(this, "ToggleSwitch2", GroupBox1);
  ToggleSwitch2->SetBounds(350, 24, 170, 20);
  Label5 = Rotulo(this, GroupBox1, "Label5", "PC Responsável em baixar pedidos", 10, 58, 300);
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(10, 76, 300, 22);
  Edit1->SetMaxLength(100);
  GroupBox2 = new TGroupBox(this, "GroupBox2", Panel2);
  GroupBox2->SetCaption("Credenciais");
  GroupBox2->SetBounds(4, 120, 530, 180);
  TEdit** edits[] = {&Edit2, &Edit3, &Edit4, &Edit5};
  const char* rotulos[] = {"Client ID", "Client Secret", "Seller ID", "Shop ID"};
  const int tamanhos[] = {100, 100, 60, 60};
  // Lays the four boxes out two by two from the parallel arrays above, which must keep the same
  // order. For i = 3: Label9 at (270, 66), Edit5 at (270, 84), limit 60.
  for (int i = 0; i < 4; ++i) {
    Rotulo(this, GroupBox2, "Label" + std::to_string(6 + i), rotulos[i], 10 + (i % 2) * 260, 18 + (i / 2) * 48);
    *edits[i] = new TEdit(this, "Edit" + std::to_string(2 + i), GroupBox2);
    (*edits[i])->SetBounds(10 + (i % 2) * 260, 36 + (i / 2) * 48, 250, 22);
    (*edits[i])->SetMaxLength(tamanhos[i]);
  }
  // Masks the display only; Gravar still reads the real text. It must follow the loop, which
  // creates Edit3.
  Edit3->SetPasswordChar('*');
  Label10 = Rotulo(this, GroupBox2, "Label10", kRotuloToken, 10, 124, 500);
  BitBtn3 = new TButton(this, "BitBtn3", Panel1);
  BitBtn3->SetCaption("Gravar");
  BitBtn3->SetBounds(440, 408, 100, 28);

  // The box has already flipped when this runs, so the handler only brings caption, colour and the
  // import button into line. Nothing is saved here, and Gravar does not read this switch.
  ToggleSwitch1->OnClick = [this](TObject*) {
    MostraSwitch(ToggleSwitch1, "MarketPlace", ToggleSwitch1->Checked());
    BitBtn2->SetEnabled(ToggleSwitch1->Checked());
  };
  ToggleSwitch2->OnClick = [this](TObject*) {
    MostraSwitch(ToggleSwitch2, "WORKER Interno", ToggleSwitch2->Checked());
    Label5->SetEnabled(ToggleSwitch2->Checked());
    Edit1->SetEnabled(ToggleSwitch2->Checked());
  };
  DBLookupComboBox1->OnChange = [this](TObject*) { MudouMarketPlace(); };
  DBLookupComboBox2->OnChange = [this](TObject*) { CarregaCredenciais(); };
  BitBtn1->OnClick = [this](TObject*) { Conectar(); };
  BitBtn2->OnClick = [this](TObject*) { BaixarProdutos(); };
  BitBtn3->OnClick = [this](TObject*) { Gravar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Each list and its vector are cleared and filled together, so that position n in the combo box
  // is element n of the vector; adding an item to just one of them would select the wrong key. The
  // rest returns the page to its state before any choice, with Panel2 disabled until
  // CarregaCredenciais runs for a complete choice.
  OnShow = [this](TObject*) {
    DBLookupComboBox1->Items().Clear();
    ids_marketplace_.clear();
    for (auto q = sql::Abre(*conn_, "SELECT ID, MarketPlace FROM CadMarketPlace ORDER BY ID", {}); !q->Eof(); q->Next()) {
      ids_marketplace_.push_back(q->Fields(0)->AsInteger());
      DBLookupComboBox1->Items().Add(text::Trim(q->Fields(1)->AsString()));
    }
    DBLookupComboBox2->Items().Clear();
    cod_empresas_.clear();
    for (auto q = sql::Abre(*conn_, "SELECT CodEmpresa, RazaoSocial FROM CadEmpresas ORDER BY CodEmpresa", {});
         !q->Eof(); q->Next()) {
      cod_empresas_.push_back(q->Fields(0)->AsInteger());
      DBLookupComboBox2->Items().Add(text::Trim(q->Fields(1)->AsString()));
    }
    for (auto* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->SetText("");
    MostraSwitch(ToggleSwitch1, "MarketPlace", false);
    MostraSwitch(ToggleSwitch2, "WORKER Interno", false);
    BitBtn2->SetEnabled(false);
    Label10->SetCaption(kRotuloToken);
    Panel2->SetEnabled(false);
    credencial_.reset();
  };
  Created();
}

void TCadMarketPlaceForm1::MostraSwitch(TCheckBox* s, const char* nome, bool ligado) {
  s->SetChecked(ligado);
  s->SetCaption(std::string(nome) + (ligado ? " - On" : " - Off"));
  s->Font().SetColor(core::AjustaCorTema(ligado ? RGB(0, 160, 0) : RGB(220, 0, 0)));
}

// ItemIndex is -1 without a selection. This must hold before IDMarketPlace() or CodEmpresa() is
// called: there -1 cast to size_t becomes a huge index, and at() throws std::out_of_range.
bool TCadMarketPlaceForm1::Escolhidos() const {
  return DBLookupComboBox1->ItemIndex() >= 0 && DBLookupComboBox2->ItemIndex() >= 0;
}

// Compares the displayed name exactly; OnShow trims the names, so padding in the column does not
// matter, but a different spelling in CadMarketPlace would turn the Mercado Livre steps off.
bool TCadMarketPlaceForm1::MercadoLivre() const { return DBLookupComboBox1->Text() == "MERCADO LIVRE"; }

int TCadMarketPlaceForm1::IDMarketPlace() const {
  return ids_marketplace_.at(static_cast<size_t>(DBLookupComboBox1->ItemIndex()));
}

int TCadMarketPlaceForm1::CodEmpresa() const {
  return cod_empresas_.at(static_cast<size_t>(DBLookupComboBox2->ItemIndex()));
}

// Gives an empty string when the company has no row. A company must be selected.
std::string TCadMarketPlaceForm1::CNPJEmpresa() const {
  auto q = sql::Abre(*conn_, "SELECT CNPJ FROM CadEmpresas WHERE CodEmpresa = :Par0", {CodEmpresa()});
  return q->IsEmpty() ? std::string() : text::Trim(q->Fields(0)->AsString());
}

// The central database: the connection of the central data module, opened
// when it is not; a failure to open it is the engine's error.
db::Connection& TCadMarketPlaceForm1::Central() const {
  if (!MD_KTW) throw Exception("Módulo de dados central não criado.");
  db::FbConnection& c = *MD_KTW->ZFB_CRM_KTW;
  if (!c.Connected()) c.Connect();
  return c;
}

// Drops all that belonged to the previous pair. Clearing the company makes Escolhidos() false, so
// BitBtn1 and Panel2 stay disabled until a company is chosen again. For Mercado Livre the Client
// ID and secret are prefilled from the configuration, and a stored row replaces them later.
void TCadMarketPlaceForm1::MudouMarketPlace() {
  for (auto* e : {Edit1, Edit4, Edit5}) e->SetText("");
  MostraSwitch(ToggleSwitch1, "MarketPlace", false);
  Label10->SetCaption(kRotuloToken);
  DBLookupComboBox2->SetItemIndex(-1);
  BitBtn1->SetEnabled(false);
  Panel2->SetEnabled(false);
  credencial_.reset();
  if (MercadoLivre()) {
    const ConfigMarketPlace c = LeConfigMarketPlace();
    Edit2->SetText(c.ClientID);
    Edit3->SetText(c.ClientSecret);
  } else if (DBLookupComboBox1->Text() == "SHOPEE") {
    Edit2->SetText("");
    Edit3->SetText("");
  }
}

// Also serves as the refresh after Conectar and BaixarProdutos. The old credential is dropped
// first, so an incomplete choice leaves none behind.
void TCadMarketPlaceForm1::CarregaCredenciais() {
  credencial_.reset();
  if (!Escolhidos()) return;
  credencial_ = LeCredencialMP(*conn_, CodEmpresa(), IDMarketPlace());
  if (credencial_) {
    CredencialMP& c = *credencial_;
    Edit2->SetText(c.ClientID);
    Edit3->SetText(c.ClientSecret);
    Edit4->SetText(c.SellerID);
    Edit5->SetText(c.ShopID);
    MostraSwitch(ToggleSwitch2, "WORKER Interno", c.WorkerAtivo);
    Label5->SetEnabled(c.WorkerAtivo);
    Edit1->SetEnabled(c.WorkerAtivo);
    Edit1->SetText(c.NomePCWorker);
    if (MercadoLivre()) {
      // The gateway's outcome is read only once the stored token expired.
      if (c.TokenExpirado()) {
        TStatusConexaoML s;
        VerificarConexaoML::ConsultarStatusConexao(CNPJEmpresa(), Central(), s);
        AplicaStatusConexaoML(*conn_, c.ID, s);
        // A failed connection is only reported; the reload and the display below still take place.
        if (!s.Conectado)
          ShowMessage("Não conectado.\r\nStatus: " + s.Status + "\r\n" + "Erro: " + s.MensagemErro);
        // Read again after the status was applied, so the switch, Seller ID and expiry below show
        // what the database now holds, not the copy loaded above.
        credencial_ = LeCredencialMP(*conn_, CodEmpresa(), IDMarketPlace());
      }
      const CredencialMP& a = *credencial_;
      // Only exactly "S" counts as active; any other value shows Off and disables the import.
      MostraSwitch(ToggleSwitch1, "MarketPlace", a.Ativo == "S");
      BitBtn2->SetEnabled(a.Ativo == "S");
      Edit4->SetText(a.SellerID);
      Label10->SetCaption("Token expira em: " +
                          (a.TokenExpiration ? convert::FormatDateTime(*a.TokenExpiration) : std::string()));
    }
  }
  // Reached without a stored row too, so that a first registration can be typed in and saved.
  Panel2->SetEnabled(true);
  // Connecting is offered only when there is no row or its token has expired.
  BitBtn1->SetEnabled(!credencial_ || credencial_->TokenExpirado());
}

// Writes the row, reads it back, then updates the central database. Central() throws when it
// cannot be reached; by then the local write has been made, but the success message is not shown.
void TCadMarketPlaceForm1::Gravar() {
  if (!Escolhidos()) return;
  // Starts from a copy of the loaded row, so fields without a box here, such as the ID and the
  // expiry, are carried along. If the write throws, credencial_ is unchanged.
  CredencialMP c = credencial_ ? *credencial_ : CredencialMP{};
  c.ClientID = Edit2->Text();
  c.ClientSecret = Edit3->Text();
  c.SellerID = Edit4->Text();
  c.ShopID = Edit5->Text();
  c.WorkerAtivo = ToggleSwitch2->Checked();
  c.NomePCWorker = Edit1->Text();
  GravaCredencialMP(*conn_, CodEmpresa(), IDMarketPlace(), c);
  credencial_ = LeCredencialMP(*conn_, CodEmpresa(), IDMarketPlace());
  // The gateway reads the application's credentials from the central
  // database.
  GravaConfiguracaoOAuthML(Central(), CNPJEmpresa(), Edit2->Text(), Edit3->Text());
  core::TToastMsg::GravacaoSucesso();
}

void TCadMarketPlaceForm1::Conectar() {
  // The address is built from the Client ID in the box, which need not have been saved yet.
  if (Edit2->Text().empty()) {
    ShowMessage("É necessário preencher o Client ID");
    return;
  }
  // Only Mercado Livre's authorization page is opened; the wait and the
  // reload follow for every marketplace.
  if (MercadoLivre()) {
    const ConfigMarketPlace c = LeConfigMarketPlace();
    AbreNavegador(UrlAutorizacaoML(c.Autorizacao, Edit2->Text(), c.Gateway, CNPJEmpresa()));
  }
  // Ten seconds for the authorization in the browser, the screen blocked:
  // it keeps painting but takes no input meanwhile.
  SetEnabled(false);
  ui::WaitProcessingMessages(10000);
  SetEnabled(true);
  // The wait does not detect the authorization: one finished after the ten seconds is seen only at
  // a later load.
  CarregaCredenciais();
}

void TCadMarketPlaceForm1::AbreNoNavegadorPadrao(const std::string& url) {
  // The address must arrive already percent-encoded: StrictMode repairs nothing, and a malformed
  // one gives an invalid QUrl.
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
}

void TCadMarketPlaceForm1::BaixarProdutos() {
  if (!MercadoLivre() || !Escolhidos()) return;
  ImportarAnunciosML();
  // Reached only after a successful import, because ImportarAnunciosML rethrows its errors.
  if (!credencial_ || credencial_->TokenExpirado()) CarregaCredenciais();
}

void TCadMarketPlaceForm1::ImportarAnunciosML() {
  const ConfigMarketPlace c = LeConfigMarketPlace();
  try {
    // Lives inside the try block, so it is destroyed before either message is shown, on success
    // and on error alike.
    core::TEsperaScope espera;
    // The qualifier is required: the member of the same name hides the namespace function, and an
    // unqualified call would not compile.
    products::ImportarAnunciosML(*conn_, c, CNPJEmpresa(), CodEmpresa(), IDMarketPlace());
  } catch (const std::exception& e) {
    ShowMessage(std::string("Erro na importação: ") + e.what());
    // The user has seen the message, but the caller must still learn of the failure so that it
    // skips its reload.
    throw;
  }
  ShowMessage("Importação concluída com sucesso.");
}

TMarketPlaceMenuForm1::TMarketPlaceMenuForm1(TComponent* owner) : TForm(owner, "MarketPlaceMenuForm1", "Menu MarketPlace") {
  SetBorderStyle(bsNone);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Market Place", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelMenu = new TPanel(this, "PanelMenu");
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(190);
  Panel2 = new TPanel(this, "Panel2");
  Panel2->SetAlign(alClient);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", PanelMenu);
  SpeedButton1->SetBounds(6, 8, 178, 34);
  SpeedButton1->SetCaption("Cadastro de MarketPlace");
  SpeedButton1->OnClick = [this](TObject*) { AbreCadastro(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
  // Comes last because AbreCadastro uses the panels and the button created above.
  AbreCadastro();
}

// Deletes the page while Panel2, its parent, still exists; the base destructor runs only
// afterwards.
TMarketPlaceMenuForm1::~TMarketPlaceMenuForm1() {
  delete pagina_;
  pagina_ = nullptr;
}

// Each click discards the page and builds a new one, so unsaved input is lost. The first call
// deletes a null pointer, which does nothing.
void TMarketPlaceMenuForm1::AbreCadastro() {
  delete pagina_;
  pagina_ = new TCadMarketPlaceForm1(this);
  SpeedButton1->SetFlat(false);
  SpeedButton1->Font().SetStyle(TFontStyles{fsBold});
  // The window is sized around the page first, since the centring below depends on the size of
  // Panel2. A page 560 wide gives 190 + 560 + 10 = 760.
  SetClientSize(PanelMenu->Width() + pagina_->Width() + 10, PanelBlue->Height() + pagina_->Height() + 10);
  pagina_->SetParent(Panel2);
  pagina_->SetTop(Panel2->Height() / 2 - pagina_->Height() / 2);
  pagina_->SetLeft(Panel2->Width() / 2 - pagina_->Width() / 2);
  pagina_->Show();
  // Done last, when the window has its final size.
  CentraAcimaDoMeio(this);
}

}  // namespace quinvo::products
