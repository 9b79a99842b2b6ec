// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

#include "purchases/incoming/forms/manifestacao_form.h"

#include <optional>

#include <QDesktopServices>
#include <QUrl>

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "core/settings/installation_settings.h"
#include "platform/net/http_client.h"
#include "purchases/incoming/data/cte_schemas.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_dfe_crud.h"
#include "support/downloads.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

namespace {

// Registers the screen under its class name with a factory that allocates it on the heap; closing
// frees it through caFree, so the factory's caller must not delete it after that.
const core::ModuleRegistration kRegistro{"TManifestacaoDFeForm1",
                                         [](TComponent* o) { return new TManifestacaoDFeForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr const char* kTeclasNFe =
    "   F2 = Localizar   |   F3 = Copiar Chave Acesso   |   F4 = Imp. Lista de NF   |   F6 = Exportar p/ XLS e CSV   "
    "|   F8 = Trocar Mês   |   F9 = Listar Produtos   |";
constexpr const char* kTeclasCTe = "   F2 = Localizar   |   F3 = Copiar Chave Acesso   |   F8 = Trocar Mês   |";

// The row colours by the flags (later ones win): background, selected
// background and selected text.
struct Cor {
  // The column of the list that switches this entry on; an empty string means the entry applies to
  // every row.
  const char* flag;
  TColor fundo, selecionado, texto;
};
// The order is the priority. The entry without a flag comes first as the base, and each later
// entry whose flag is set replaces it. A row with both MDCiencia and MDConfirma set ends with the
// MDConfirma colours: RGB(192, 220, 192) unselected, white text on RGB(0, 128, 0) selected.
constexpr Cor kCores[] = {
    {"", RGB(238, 248, 249), RGB(151, 213, 219), clBlack},
    {"MDCiencia", RGB(0, 255, 255), RGB(0, 185, 185), clWhite},
    {"MDConfirma", RGB(192, 220, 192), RGB(0, 128, 0), clWhite},
    {"MDDesconhece", RGB(255, 255, 0), RGB(176, 176, 0), RGB(192, 220, 192)},
    {"MDOpNaoRealizada", RGB(255, 0, 0), RGB(255, 185, 185), clBlack},
};

// Buttons here are always 30 high and 200 wide unless a width is given; the caller sets the click
// handler.
TButton* Botao(TComponent* dono, TWinControl* pai, const char* nome, const char* texto, int x, int y, int w = 200) {
  auto* b = new TButton(dono, nome, pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, w, 30);
  return b;
}

// Makes the label without a caption; the text comes later, when the lists are loaded or the dialog
// is shown.
TLabel* Rotulo(TComponent* dono, TWinControl* pai, const char* nome, int x, int y, int w = 300) {
  auto* l = new TLabel(dono, nome, pai);
  l->SetBounds(x, y, w, 16);
  return l;
}

// Both lists share this layout. Only the number and key columns differ between NF-e and CT-e, so
// their field names are passed in, while DHEMI and XNOME must exist in both tables.
TDBGrid* Grade(TComponent* dono, TWinControl* pai, const char* nome, db::DataSource* ds, const char* numero,
               const char* chave) {
  auto* g = new TDBGrid(dono, nome, pai);
  g->SetBounds(8, 50, 740, 420);
  g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  g->SetDataSource(ds);
  const std::pair<const char*, const char*> cols[] = {
      {numero, "Número DFe"}, {"DHEMI", "Emissão"}, {"XNOME", "Emitente"}, {chave, "Chave"}};
  for (const auto& [campo, titulo] : cols) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    // Compared as string_view because two const char pointers would compare addresses, not text.
    // The issuer gets 260 pixels, the other three columns 110 each.
    c->Width = std::string_view(campo) == "XNOME" ? 260 : 110;
    // The number, the issue date and the issuer are read-only.
    c->ReadOnly = std::string_view(campo) != chave;
  }
  return g;
}

// The company's folders of received documents, in the Windows spelling
// the fiscal layer resolves (with the closing separator).
std::string PastaFornecedores() { return PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_Fornecedores\\"; }
// The value stays in Windows spelling for the fiscal component; code here that opens or clears the
// folder passes it through paths::Resolve first.
std::string PastaCTe() { return PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_CTe\\"; }

}  // namespace

// Builds the whole screen without touching the database: queries, data sources and grids are
// created here, but the data sets are attached and opened only from FormShow on. The two fiscal
// components made here serve to read received XML in DestinatarioNFe and DestinatarioCTe; requests
// go through Fiscal and FiscalCTe.
TManifestacaoDFeForm1::TManifestacaoDFeForm1(TComponent* owner)
    : TForm(owner, "ManifestacaoDFeForm1", "Manifestação do Destinatário - DFe") {
  // The global pointer always names the screen built last; the destructor takes it back.
  ManifestacaoDFeForm1 = this;
  FiscNFe1 = new nfe::TFiscNFe(this);
  FiscCTe1 = new cte::TFiscCTe(this);
  SetBorderStyle(bsNone);
  SetClientSize(1000, 560);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Manifestação do Destinatário - NFe e CTe", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelBlue->SetCaption(" Manifestação do Destinatário - NFe e CTe");
  PanelClose = bar.PanelClose;
  PanelEsquerda = new TPanel(this, "PanelEsquerda", this);
  PanelEsquerda->SetAlign(alLeft);
  PanelEsquerda->SetWidth(236);
  PanelEsquerda->SetBevelOuter(bvNone);
  SpeedButton8 = Botao(this, PanelEsquerda, "SpeedButton8", "Alterar Número NSU", 16, 10);
  SpeedButton9 = Botao(this, PanelEsquerda, "SpeedButton9", "Desconhecimento da Operação", 16, 46);
  SpeedButton10 = Botao(this, PanelEsquerda, "SpeedButton10", "Operação não Realizada", 16, 82);
  // The three tabs of the queries and events.
  PageControl1 = new TPageControl(this, "PageControl1", PanelEsquerda);
  PageControl1->SetBounds(8, 118, 222, 270);
  TabConsultar = new TTabSheet(this, "TabSheet3", PageControl1);
  TabConsultar->SetCaption("Consultar");
  TabCiencia = new TTabSheet(this, "TabSheet4", PageControl1);
  TabCiencia->SetCaption("Ciência");
  TabConfirmacao = new TTabSheet(this, "TabSheet5", PageControl1);
  TabConfirmacao->SetCaption("Confirmação");
  SpeedButton1 = Botao(this, TabConsultar, "SpeedButton1", "Consultar Sefaz", 6, 10, 200);
  SpeedButton4 = Botao(this, TabCiencia, "SpeedButton4", "Ciência da Emissão", 6, 10, 200);
  SpeedButton5 = Botao(this, TabConfirmacao, "SpeedButton5", "Confirmar Operação", 6, 4, 200);
  // The payment choices of the confirmation and the CST 010 switch are modules
  // of their own (CadModulos), enabled on loading.
  GroupBoxTipo = new TGroupBox(this, "GroupBoxTipo", TabConfirmacao);
  GroupBoxTipo->SetCaption("TIPO DE LANÇAMENTO");
  GroupBoxTipo->SetBounds(4, 38, 204, 80);
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBoxTipo);
  RadioButton1->SetCaption("Lançamento por Banco");
  RadioButton1->SetBounds(6, 14, 190, 18);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBoxTipo);
  RadioButton2->SetCaption("Lançamento Livre");
  RadioButton2->SetBounds(6, 32, 190, 18);
  // The bank of the payables (by bank) and the expense account.
  QyBancos = new db::Query(this, "ZTbCadBancos");
  DsBancos = new db::DataSource(this, "DataSourceBancos");
  DsBancos->SetDataSet(QyBancos);
  DsPlano = new db::DataSource(this, "DataSourcePlano");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", GroupBoxTipo);
  DBLookupComboBox1->SetBounds(6, 52, 154, 24);
  DBLookupComboBox1->SetListSource(DsBancos);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  SpeedButton2 = Botao(this, GroupBoxTipo, "SpeedButton2", "X", 166, 50, 30);
  CheckBox2 = new TCheckBox(this, "CheckBox2", TabConfirmacao);
  CheckBox2->SetCaption("Não gerar crédito de ICMS para CST 010");
  CheckBox2->SetBounds(4, 122, 206, 20);
  auto* plano = new TGroupBox(this, "GroupBoxPlano", TabConfirmacao);
  plano->SetCaption("PLANO DE CONTAS");
  plano->SetBounds(4, 146, 204, 50);
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", plano);
  DBLookupComboBox2->SetBounds(6, 18, 154, 24);
  DBLookupComboBox2->SetListSource(DsPlano);
  DBLookupComboBox2->SetKeyField("IdPC");
  DBLookupComboBox2->SetListField("descricao");
  SpeedButton7 = Botao(this, plano, "SpeedButton7", "X", 166, 16, 30);
  // Read by both the acknowledgement and the confirmation; it sits outside the tabs so that it
  // applies to either. Both actions untick it when they finish, so the next one starts on the
  // current row alone.
  CheckBox1 = new TCheckBox(this, "CheckBox1", PanelEsquerda);
  CheckBox1->SetCaption("Executar operação em TODAS as NFe's");
  CheckBox1->SetBounds(16, 392, 220, 20);
  GroupBoxLegenda = new TGroupBox(this, "GroupBoxLegenda", PanelEsquerda);
  GroupBoxLegenda->SetCaption("Legenda");
  GroupBoxLegenda->SetBounds(16, 416, 204, 100);
  LabelCiencia = Rotulo(this, GroupBoxLegenda, "LabelCiencia", 8, 18, 190);
  LabelConfirma = Rotulo(this, GroupBoxLegenda, "LabelConfirma", 8, 38, 190);
  LabelDesconhece = Rotulo(this, GroupBoxLegenda, "LabelDesconhece", 8, 58, 190);
  LabelNaoRealizada = Rotulo(this, GroupBoxLegenda, "LabelNaoRealizada", 8, 78, 190);

  auto* centro = new TPanel(this, "PanelCentro", this);
  centro->SetAlign(alClient);
  centro->SetBevelOuter(bvNone);
  PageControl2 = new TPageControl(this, "PageControl2", centro);
  PageControl2->SetAlign(alClient);
  TabNFe = new TTabSheet(this, "TabSheet1", PageControl2);
  TabNFe->SetCaption("NFe");
  TabCTe = new TTabSheet(this, "TabSheet2", PageControl2);
  TabCTe->SetCaption("CTe");
  QyNFe = new db::Query(this, "ZQyNFEntradasBaixadas");
  QyCTe = new db::Query(this, "ZQyCTEntradasBaixadas");
  DsNFe = new db::DataSource(this, "DataSource1");
  DsCTe = new db::DataSource(this, "DataSource2");
  LabelMesNFe = Rotulo(this, TabNFe, "LabelMesNFe", 8, 6);
  LabelQtdeNFe = Rotulo(this, TabNFe, "LabelQtdeNFe", 8, 26);
  SpeedButton3 = Botao(this, TabNFe, "SpeedButton3", "Excluir", 540, 8, 100);
  SpeedButton6 = Botao(this, TabNFe, "SpeedButton6", "Consultar NFe na Sefaz", 360, 8, 170);
  DBGrid1 = Grade(this, TabNFe, "DBGrid1", DsNFe, "NUMERONFE", "CHNFE");
  LabelMesCTe = Rotulo(this, TabCTe, "LabelMesCTe", 8, 6);
  LabelQtdeCTe = Rotulo(this, TabCTe, "LabelQtdeCTe", 8, 26);
  SpeedButton11 = Botao(this, TabCTe, "SpeedButton11", "Excluir", 540, 8, 100);
  SpeedButton12 = Botao(this, TabCTe, "SpeedButton12", "Consultar NFe na Sefaz", 360, 8, 170);
  DBGrid2 = Grade(this, TabCTe, "DBGrid2", DsCTe, "NUMEROCTE", "CHCTE");
  // Each page gets its own bottom panel with the keys that belong to it; the NF-e line lists three
  // keys more than the CT-e one: F4, F6 and F9.
  for (auto [pagina, teclas] : {std::pair{TabNFe, kTeclasNFe}, std::pair{TabCTe, kTeclasCTe}}) {
    auto* st = new TPanel(this, std::string("PanelStatus") + (pagina == TabNFe ? "1" : "2"), pagina);
    st->SetAlign(alBottom);
    st->SetHeight(22);
    st->SetAlignment(taLeftJustify);
    st->SetCaption(teclas);
  }
  DBGrid1->OnDrawColumnCell = [this](TObject* s, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    DBGrid1DrawColumnCell(s, r, col, c, st);
  };
  DBGrid2->OnDrawColumnCell = [this](TObject* s, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    DBGrid2DrawColumnCell(s, r, col, c, st);
  };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  SpeedButton9->OnClick = [this](TObject* s) { SpeedButton9Click(s); };
  SpeedButton10->OnClick = [this](TObject* s) { SpeedButton10Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  SpeedButton11->OnClick = [this](TObject* s) { SpeedButton11Click(s); };
  SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
  SpeedButton12->OnClick = [this](TObject* s) { SpeedButton12Click(s); };
  SpeedButton8->OnClick = [this](TObject* s) { SpeedButton8Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton7->OnClick = [this](TObject* s) { SpeedButton7Click(s); };
  PageControl2->OnChange = [this](TObject* s) { PageControl2Change(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  // FormClose runs first, while the queries still exist, and then caFree has the form destroyed.
  // This only works for a form allocated with new.
  OnClose = [this](TObject* s, TCloseAction& a) {
    FormClose(s);
    a = caFree;
  };
  // Kept as the last step, so that by then every handler is assigned and every control FormCreate
  // uses exists.
  Created();
}

TManifestacaoDFeForm1::~TManifestacaoDFeForm1() {
  // Cleared only when it still points here: if another screen was built in the meantime, the
  // pointer belongs to that one and must survive.
  if (ManifestacaoDFeForm1 == this) ManifestacaoDFeForm1 = nullptr;
}

bool TManifestacaoDFeForm1::PaginaCTe() const { return PageControl2->ActivePage() == TabCTe; }
// The page shown decides which list the shared actions such as Excluir work on, not the button
// that was pressed.
db::Query* TManifestacaoDFeForm1::ListaAtiva() const { return PaginaCTe() ? QyCTe : QyNFe; }

// Parses the document with the form's own component and gives the recipient's tax number, or
// nothing when the text holds no NF-e. The list is cleared before loading, so item 0 is always
// from this text and not from the document tested before it.
std::optional<std::string> TManifestacaoDFeForm1::DestinatarioNFe(const std::string& xml) {
  nfe::TNotasFiscais& lista = FiscNFe1->NotasFiscais();
  lista.Clear();
  lista.LoadFromString(xml);
  if (lista.Count() == 0) return std::nullopt;
  return lista.Items(0).NFe().Dest.CNPJCPF;
}

// The CT-e counterpart of DestinatarioNFe, on a list of its own, with the same rule: cleared
// first, nothing returned when no document was loaded.
std::optional<std::string> TManifestacaoDFeForm1::DestinatarioCTe(const std::string& xml) {
  cte::TConhecimentos& lista = FiscCTe1->Conhecimentos();
  lista.Clear();
  lista.LoadFromString(xml);
  if (lista.Count() == 0) return std::nullopt;
  return lista.Items(0).CTe().dest.CNPJCPF;
}

// The component that sends requests: Componente when one is set, otherwise the one of the common
// fiscal module. Callers should ask for it each time instead of using FiscNFe1 of this form.
nfe::TFiscNFe* TManifestacaoDFeForm1::Fiscal() { return Componente ? Componente : CriaMD_Comum(nullptr)->FiscNFe1; }

cte::TFiscCTe* TManifestacaoDFeForm1::FiscalCTe() {
  return ComponenteCTe ? ComponenteCTe : CriaMD_Comum(nullptr)->FiscCTe1;
}

// Applies the general settings only to the common module's component. When Componente is set, it
// keeps the settings it came with.
void TManifestacaoDFeForm1::ConfiguraFiscal() {
  if (!Componente) CriaMD_Comum(nullptr)->ConfiguraGeralFiscNFe();
}

void TManifestacaoDFeForm1::ConfiguraFiscalCTe() {
  if (!ComponenteCTe) CriaMD_Comum(nullptr)->ConfiguraGeralFiscCTe();
}

void TManifestacaoDFeForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
  // The legend must agree with kCores. The acknowledgement, confirmation, unknown-operation and
  // not-performed labels take the hue of their rows, the confirmation one in the darker green of
  // the selected row so that it stays readable.
  LabelCiencia->Font().SetColor(core::AjustaCorTema(RGB(0, 255, 255)));
  LabelConfirma->Font().SetColor(core::AjustaCorTema(RGB(0, 128, 0)));
  LabelDesconhece->Font().SetColor(core::AjustaCorTema(RGB(255, 255, 0)));
  LabelNaoRealizada->Font().SetColor(core::AjustaCorTema(clRed));
  // Pages are chosen here, before FormShow loads the lists, because the loading reads the active
  // page to pick the legend's counts.
  PageControl1->SetActivePage(TabConsultar);
  PageControl2->SetActivePage(TabNFe);
  CriarPastasXMLManifestacao();
}

void TManifestacaoDFeForm1::FormShow(TObject*) {
  // Emptied first, so that no control names remain as text if there is no database module or the
  // loading fails.
  for (TLabel* l : {LabelCiencia, LabelConfirma, LabelDesconhece, LabelNaoRealizada}) l->SetCaption("");
  if (MD) {
    // The account list borrows the shared ZQuery4 rather than owning a query. While this screen is
    // open, other code that reuses ZQuery4 would change what the account box offers;
    // FecharTabelasManifestacao closes and empties it again.
    MD->ZQuery4->SQL.Clear();
    QyPlano = MD->ZQuery4;
  }
  // The data sets are attached before they are opened, so the grids and boxes follow the loading
  // below.
  DsNFe->SetDataSet(QyNFe);
  DsCTe->SetDataSet(QyCTe);
  DsBancos->SetDataSet(QyBancos);
  DsPlano->SetDataSet(QyPlano);
  CarregarManifestacao();
  SetWindowState(wsNormal);
  BringToFront();
  if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TManifestacaoDFeForm1::FormClose(TObject*) { FecharTabelasManifestacao(*this); }

void TManifestacaoDFeForm1::PageControl2Change(TObject*) {
  // Reloaded on every change of page, since the four legend labels are shared and have to show the
  // counts of the page now in front.
  CarregarManifestacao();
  // No recipient event goes to a CT-e: its page hides the acknowledgement
  // and confirmation tabs, the two refusals and the legend.
  const bool nfe = !PaginaCTe();
  TabCiencia->SetTabVisible(nfe);
  TabConfirmacao->SetTabVisible(nfe);
  // The active tab may be one of the two just hidden, so the query tab is brought forward.
  if (!nfe) PageControl1->SetActivePage(TabConsultar);
  for (TControl* c : std::initializer_list<TControl*>{GroupBoxLegenda, SpeedButton9, SpeedButton10}) c->SetVisible(nfe);
}

void TManifestacaoDFeForm1::DBGrid1DrawColumnCell(TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  Pinta(DBGrid1, r, col, c, st);
}

void TManifestacaoDFeForm1::DBGrid2DrawColumnCell(TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  Pinta(DBGrid2, r, col, c, st);
}

// Draws one cell of either grid. It walks kCores in order and lets each set flag overwrite the
// colours, then has the grid draw the text with the canvas as left here. The brush and font must
// therefore be set before DefaultDrawColumnCell.
void TManifestacaoDFeForm1::Pinta(TDBGrid* g, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  TCanvas* cv = g->Canvas();
  const bool sel = st.count(TGridDrawFlag::gdSelected) > 0;
  for (const auto& k : kCores) {
    // The base entry has an empty flag and skips this test, so there is always a background even
    // for a row without events. A null flag counts as not set.
    if (*k.flag) {
      const db::Value v = g->DrawingValue(k.flag);
      if (v.IsNull() || !v.ToBool()) continue;
    }
    cv->Brush.Color = core::AjustaCorTema(sel ? k.selecionado : k.fundo);
    // Only selected rows get a text colour from the table; the others keep the one the grid has
    // already put on the canvas.
    if (sel) cv->Font.SetColor(core::AjustaCorTema(k.texto));
  }
  if (sel) cv->FillRect(r);
  g->DefaultDrawColumnCell(r, col, c, st);
}

// Reopens the list of one kind for the current company and the reference month and returns it
// open. It uses MD without a test, so callers check it first. Ordering by dhemi puts the newest
// document last, which is why callers use Last to reach it.
db::Query* TManifestacaoDFeForm1::AbreLista(bool cte) {
  db::Query* q = cte ? QyCTe : QyNFe;
  q->SetConnection(MD->ZConnection1);
  // Closed and emptied before the text is added line by line; otherwise the new lines would be
  // appended to the previous statement.
  q->Close();
  q->SQL.Clear();
  for (const char* l : {"SELECT *", cte ? "FROM CTEntradasBaixadas" : "FROM NFEntradasBaixadas", "WHERE",
                        "(CodEmpresa)              = :Par0 and", "EXTRACT(MONTH FROM dhemi) = :Par1 and",
                        "EXTRACT(YEAR FROM dhemi)  = :Par2", "order by dhemi"})
    q->SQL.Add(l);
  q->ParamByName("Par0")->SetValue(CodEmpresaAtual);
  // Month and year are separate filters on dhemi: with 3 and 2024 only documents issued in March
  // 2024 are listed. To move the list, change these globals and open it again.
  q->ParamByName("Par1")->SetValue(MesReferencia);
  q->ParamByName("Par2")->SetValue(AnoReferencia);
  q->Open();
  return q;
}

// Refreshes one list and its quantity label only. The legend counts and the other page stay as
// they are; CarregarManifestacao renews them all.
void TManifestacaoDFeForm1::RecarregaLista(bool cte) {
  if (!MD) return;
  db::Query* q = AbreLista(cte);
  if (cte)
    LabelQtdeCTe->SetCaption(kRotuloCTeConsulta + std::to_string(q->RecordCount()));
  else
    LabelQtdeNFe->SetCaption("Quantidade de Notas Consultadas: " + std::to_string(q->RecordCount()));
}

// Full refresh of the screen: NSU rows, fiscal components, module switches, both lists with their
// event counts, the two lookup lists and the labels. Both lists are read whichever page is shown,
// because both quantity labels are set. The argument is the text put before the CT-e count.
void TManifestacaoDFeForm1::CarregarManifestacao(const char* rotulo_cte) {
  if (!MD) return;
  const std::string mes = "REFERENTE AO MÊS " + std::to_string(MesReferencia) + "/" + std::to_string(AnoReferencia);
  try {
    // The company's NSU rows, made when missing.
    CriaNSUManifestacao(*MD->ZConnection1, CodEmpresaAtual, false);
    CriaNSUManifestacao(*MD->ZConnection1, CodEmpresaAtual, true);
    // Both components with the company's folders for their output and
    // their downloads.
    ConfiguraFiscal();
    // Both components are configured before the paths below are set, so the company's folders are
    // the last values written and the general settings cannot replace them.
    ConfiguraFiscalCTe();
    {
      auto& a = Fiscal()->Configuracoes().Arquivos();
      // The output path is given already resolved for this system, while the download path just
      // after keeps the Windows spelling.
      a.SetPathSalvar(paths::Resolve(PastaFornecedores()).string());
      a.DownloadDFe.PathDownload = PastaFornecedores();
      auto& ac = FiscalCTe()->Configuracoes().Arquivos();
      ac.SetPathSalvar(paths::Resolve(PastaCTe()).string());
      ac.DownloadDFe.PathDownload = PastaCTe();
    }
    const ModulosManifestacao m = LerModulosManifestacao(*MD->ZConnection1);
    // The two module switches only enable the controls. A choice already made in a disabled
    // control is still read by OpcoesLancamento.
    GroupBoxTipo->SetEnabled(m.ccor);
    CheckBox2->SetEnabled(m.enfe);
    // First index 0 for NF-e and 1 for CT-e, second index the flag in the order of the list in the
    // loop. The labels further down rely on both orders: contas[0][1] is the number of confirmed
    // NF-e.
    int contas[2][4] = {};
    int n = 0;
    for (const bool cte : {false, true}) {
      db::Query* q = AbreLista(cte);
      for (q->First(); !q->Eof(); q->Next()) {
        // Lets the window repaint and answer while a long month is being counted.
        Application->ProcessMessages();
        int i = 0;
        for (const char* flag : {"MDCiencia", "MDConfirma", "MDDesconhece", "MDOpNaoRealizada"}) {
          const db::Value v = q->FieldByName(flag)->AsVariant();
          // A row can add to several counts, since each flag is tested by itself; null flags add
          // nothing.
          if (!v.IsNull() && v.ToBool()) ++contas[n][i];
          ++i;
        }
      }
      // Counting moved the cursor past the end, so it is put on the newest document.
      q->Last();
      ++n;
    }
    QyBancos->SetConnection(MD->ZConnection1);
    QyBancos->Close();
    QyBancos->SQL = "SELECT * FROM CadBancos";
    QyBancos->Open();
    // QyPlano is taken from MD in FormShow, so a load without it simply leaves the account box
    // without a list.
    if (QyPlano) {
      QyPlano->Close();
      // The query must return IDPC and DESCRICAO, which the second lookup box uses as key and
      // shown text. Only accounts with tipo "D" are listed, by code.
      QyPlano->SQL =
          "SELECT IDPC, CODIGO, DESCRICAO, CODIGO || DESCRICAO AS CODDESC, TIPO FROM cadcodplanocontas WHERE tipo = "
          ":Par0 order by codigo";
      QyPlano->ParamByName("Par0")->SetValue("D");
      QyPlano->Open();
    }
    // Has to match the order of the loop above, where the NF-e list was counted first.
    const int p = PaginaCTe() ? 1 : 0;
    LabelCiencia->SetCaption("Ciência da Op.: " + std::to_string(contas[p][0]));
    LabelConfirma->SetCaption("Confirmação da Op.: " + std::to_string(contas[p][1]));
    LabelDesconhece->SetCaption("Desconhecimento da Op.: " + std::to_string(contas[p][2]));
    LabelNaoRealizada->SetCaption("Op. Não Realizada: " + std::to_string(contas[p][3]));
    LabelMesNFe->SetCaption(mes);
    LabelMesCTe->SetCaption(mes);
    LabelQtdeNFe->SetCaption("Quantidade de Notas Consultadas: " + std::to_string(QyNFe->RecordCount()));
    LabelQtdeCTe->SetCaption(rotulo_cte + std::to_string(QyCTe->RecordCount()));
  } catch (const db::DbError& e) {
    // Only database errors end here as a message; the labels not yet reached keep their earlier
    // text. Other exceptions go on to the caller.
    ShowMessage(e.what());
  }
}

// Collects the choices on the screen into the options for entering a document. It sets neither nfe
// nor cte: the caller marks the kind it is about to enter, as Importa does with o.nfe.
OpcoesPasta TManifestacaoDFeForm1::OpcoesLancamento() const {
  OpcoesPasta o;
  o.sem_credito_cst10 = CheckBox2->Checked();
  o.cnpj_empresa = ExtraiCampo(4, "|", TextoEmpresa);
  o.hoje = Date::Today();
  if (MD) {
    const db::Value b = DBLookupComboBox1->KeyValue();
    // The bank is passed as empty when nothing is picked, not as number 0. The two radio buttons
    // go along so that ContaDoLancamento decides on an account from all three.
    o.conta = ContaDoLancamento(*MD->ZConnection1, RadioButton1->Checked(), RadioButton2->Checked(),
                                b.IsNull() ? std::nullopt : std::optional<int>(static_cast<int>(b.ToInt64())));
  }
  // Derived from the line before and never set on its own: it is true exactly when an account was
  // found.
  o.conta_corrente = o.conta.has_value();
  const db::Value pc = DBLookupComboBox2->KeyValue();
  // Without a chosen account plan entry the option keeps its default.
  if (!pc.IsNull()) o.idpc = static_cast<int>(pc.ToInt64());
  return o;
}

// Clears both radio buttons and the bank, so no payment choice is carried into the next
// confirmation. The account plan is left alone; it has its own button and is cleared separately
// after an import.
void TManifestacaoDFeForm1::LimpaLancamento() {
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
}

void TManifestacaoDFeForm1::SpeedButton2Click(TObject*) { LimpaLancamento(); }

void TManifestacaoDFeForm1::SpeedButton7Click(TObject*) { DBLookupComboBox2->SetKeyValue(db::Value()); }

// Asks the distribution for new documents of the page shown. The order counts: old auxiliary files
// are cleared, the component is configured, then the certificate, folder and time-out are set, and
// only then is the request made. CT-e also needs its schema folder and stops before all this when
// it cannot be had.
void TManifestacaoDFeForm1::SpeedButton1Click(TObject*) {
  if (!MD) return;
  // Takes the Windows spelling of the folder and resolves it here, together with the common
  // temporary folder.
  const auto limpa = [](const std::string& pasta) {
    LimpaXMLAuxiliares({paths::Resolve(pasta), paths::Resolve("C:\\Quinvo\\TMP")});
  };
  if (PaginaCTe()) {
    // The schema package first, when its folder is missing.
    net::HttpClient http;
    // Stays empty when the schemas are in place or were fetched; any text in it ends the action
    // after the message.
    std::string erro;
    try {
      // The package is fetched behind the wait window, only when missing.
      std::optional<core::TEsperaScope> espera;
      if (!std::filesystem::exists(paths::Resolve("C:\\Quinvo\\Schemas\\CTe"))) {
        espera.emplace();
        // Gives the wait window a chance to paint before the download blocks.
        Application->ProcessMessages();
      }
      erro = BaixarSchemasCTe(http, support::UrlRepositorio("/Complementos/SchemasCTe/SchemasCTe.zip"),
                              paths::Resolve("C:\\Quinvo\\Schemas\\CTe"));
    } catch (const std::exception& e) {  // the installation has no file store
      // An exception matters only when the schemas are really absent. With the folder present,
      // erro stays empty and the query goes on.
      if (!std::filesystem::exists(paths::Resolve("C:\\Quinvo\\Schemas\\CTe")))
        erro = std::string("Não foi possível baixar os Schemas para CT-e!\n\n") + e.what();
    }
    if (!erro.empty()) {
      ShowMessage(erro);
      return;
    }
    limpa(PastaCTe());
    ConfiguraFiscalCTe();
    PreparaDistribuicao(*FiscalCTe(), PastaCTe());
    BaixarCTePorNSU(*this);
    return;
  }
  limpa(PastaFornecedores());
  ConfiguraFiscal();
  PreparaDistribuicao(*Fiscal(), PastaFornecedores());
  BaixarNFePorNSU(*this);
}

// Sends the acknowledgement for the current row or, with the box ticked, for the rows of the
// month. CT-e has no such event, so its page does nothing.
void TManifestacaoDFeForm1::SpeedButton4Click(TObject*) {
  if (PaginaCTe()) return;
  // Origem selects the event. It must be set before the sending, which looks the event up by this
  // text and returns without doing anything when there is no match.
  Origem = "Ciencia";
  // Needed before the events: it keeps the password and serial that EnviarManifestacaoNFe puts
  // back into the component each time.
  PassoCertificado(*Fiscal());
  EnviarManifestacaoNFeSelecionadas(*this);
  CheckBox1->SetChecked(false);
  ShowMessage("Fim da Ciência da Operação!");
}

void TManifestacaoDFeForm1::SpeedButton5Click(TObject*) {
  if (!PaginaCTe()) ImportaConfirmadas();
}

void TManifestacaoDFeForm1::SpeedButton9Click(TObject*) {
  if (!PaginaCTe()) RegistrarDesconhecimentoNFe(*this);
}

void TManifestacaoDFeForm1::SpeedButton10Click(TObject*) {
  if (!PaginaCTe()) RegistrarOperacaoNaoRealizadaNFe(*this);
}

void TManifestacaoDFeForm1::SpeedButton3Click(TObject*) { Excluir(); }

void TManifestacaoDFeForm1::SpeedButton11Click(TObject*) { Excluir(); }

namespace {

// The national portals' public query page, NF-e or CT-e.
void AbrePortal(bool cte) {
  // When the Navegador hook is set it receives the address; otherwise the desktop's default
  // browser opens it.
  const std::string url = TNFEntradaForm1::PaginaPortal(cte);
  if (TNFEntradaForm1::Navegador)
    TNFEntradaForm1::Navegador(url);
  else
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace

void TManifestacaoDFeForm1::SpeedButton6Click(TObject*) { AbrePortal(false); }

void TManifestacaoDFeForm1::SpeedButton12Click(TObject*) { AbrePortal(true); }

void TManifestacaoDFeForm1::SpeedButton8Click(TObject*) {
  // The page in front decides whether the dialog works on the NF-e or the CT-e number. It lives on
  // the stack, so its close handler must never ask for caFree.
  TManifestacaoDFeAltNumNSUForm1 d(this, PaginaCTe());
  d.ShowModal();
}

// Enters one confirmed NF-e from its full XML file. The list is placed on the key first because
// BaixarXMLCompletoNFe works on the current row; that call does nothing when the file exists and
// passes over request errors. Needs MD, which ImportaConfirmadas has tested.
void TManifestacaoDFeForm1::Importa(const std::string& chave) {
  // The full document is the file the distribution wrote into the supplier
  // folder; when it is missing it is asked for by the last NSU.
  if (ListaAtiva()->Locate("chNFe", db::Value(chave))) BaixarXMLCompletoNFe(*this);
  const std::filesystem::path arquivo = paths::Resolve(PastaFornecedores()) / (chave + "-nfe.xml");
  // No full document yet: the next confirmation tries again. A file that
  // is there but cannot be read fails as its loading does.
  if (!std::filesystem::exists(arquivo)) return;
  const std::string xml = LeArquivoLimitado(arquivo);
  // The choices are read from the controls for each document, so they must stay as the user left
  // them until the last one is done.
  OpcoesPasta o = OpcoesLancamento();
  o.nfe = true;
  ImportarNFeBaixada(*MD->ZConnection1, CodEmpresaAtual, xml, o);
}

// Sends the confirmations first and then enters the documents. The keys and the state of the
// all-rows box are taken before sending, because the sending reloads the list and moves its
// cursor. With the box ticked every key of the month is collected, even those whose event was
// already registered.
void TManifestacaoDFeForm1::ImportaConfirmadas() {
  if (!MD || !QyNFe->Active() || QyNFe->IsEmpty()) return;
  Origem = "Confirmacao";
  // The general configuration follows the certificate step, but the kept password and serial are
  // set again before each event. The download folder comes after both, so that it is in force for
  // the requests.
  PassoCertificado(*Fiscal());
  ConfiguraFiscal();
  PastaDaDistribuicao(*Fiscal(), PastaFornecedores());
  const bool todas = CheckBox1->Checked();
  std::vector<std::string> chaves;
  if (todas)
    for (QyNFe->First(); !QyNFe->Eof(); QyNFe->Next()) chaves.push_back(Trim(QyNFe->FieldByName("chNFe")->AsString()));
  else
    chaves.push_back(Trim(QyNFe->FieldByName("chNFe")->AsString()));
  EnviarManifestacaoNFeSelecionadas(*this);
  // Then every chosen document whose full file is at hand, whatever its
  // event answered: the record is marked imported and confirmed only after
  // an acknowledgement without a refusal. The error of one document ends
  // the action in the error box, the choices kept; over all documents it
  // only ends that document's work.
  for (const auto& chave : chaves) {
    Application->ProcessMessages();
    // For a single document Importa runs outside the try, so its exception leaves this method and
    // the clearing at the end is skipped.
    if (!todas) {
      Importa(chave);
      continue;
    }
    try {
      Importa(chave);
    } catch (const std::exception&) {
    }
  }
  // The payment, account and tax choices belong to this run only; the boxes are emptied so they do
  // not slip into the next confirmation.
  LimpaLancamento();
  DBLookupComboBox2->SetKeyValue(db::Value());
  CheckBox1->SetChecked(false);
  CheckBox2->SetChecked(false);
  // A full reload, since the import may have changed the flags and with them the row colours and
  // counts.
  CarregarManifestacao();
  QyNFe->Last();
}

// Serves the delete buttons of both pages. The key is read before the deletion, as are the table
// and folder that go with the page: chCTe and the CT-e folder, or chNFe and the supplier folder.
// Answering no leaves everything as it was.
void TManifestacaoDFeForm1::Excluir() {
  db::Query* q = ListaAtiva();
  if (!MD || !q->Active() || q->IsEmpty()) return;
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  const bool cte = PaginaCTe();
  const std::string chave = Trim(q->FieldByName(cte ? "chCTe" : "chNFe")->AsString());
  const std::string pasta = paths::Resolve(cte ? PastaCTe() : PastaFornecedores()).string();
  // An error goes to the error box and the lists stay as they were.
  ExcluirDocumentoBaixado(*MD->ZConnection1, CodEmpresaAtual, chave, pasta, cte);
  CarregarManifestacao();
}

// ---------------------------------------------------------------- NSU dialog

TManifestacaoDFeAltNumNSUForm1::TManifestacaoDFeAltNumNSUForm1(TComponent* owner, bool cte)
    : TForm(owner, "ManifestacaoDFeAltNumNSUForm1", "Altera Nº NSU"), cte_(cte) {
  SetBorderStyle(bsNone);
  SetClientSize(300, 130);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Altera Nº NSU", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  Label1 = Rotulo(this, fundo, "Label1", 10, 8);
  Label1->SetCaption("NÚMERO ATUAL");
  LabelNumero = Rotulo(this, fundo, "LabelNumero", 10, 28);
  SpeedButton1 = Botao(this, fundo, "SpeedButton1", "Atualizar NSU", 10, 56, 278);
  SpeedButton1->OnClick = [this](TObject*) { Atualizar(); };
  // The right button on "NÚMERO ATUAL", or Ctrl+Shift+F12 wherever the focus
  // is, starts the distribution from its beginning.
  for (TLabel* l : {Label1, LabelNumero})
    l->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      if (b == mbRight) Zerar();
    };
  // With the key preview on, the form gets the keys before the focused button does; without it the
  // shortcut would depend on the focus.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& key, TShiftState s) {
    if (key == VK_F12 && s.count(ssCtrl) && s.count(ssShift)) Zerar();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // Nothing when the company has no NSU row.
    const std::optional<int> nsu = MD ? NSUGravado(*MD->ZConnection1, CodEmpresaAtual, cte_) : std::nullopt;
    LabelNumero->SetCaption(nsu ? std::to_string(*nsu) : "");
  };
  Created();
}

// Sets the stored number to what SegundoMaiorNSU gives, so that the next query starts again from
// there. The label changes only after the number was written; on a database error nothing is said
// and the old number stays visible.
void TManifestacaoDFeAltNumNSUForm1::Atualizar() {
  if (!MD) return;
  core::TEsperaScope espera;
  try {
    const int n = SegundoMaiorNSU(*MD->ZConnection1, CodEmpresaAtual, cte_);
    GravaUltimoNSU(*MD->ZConnection1, CodEmpresaAtual, n, cte_);
    LabelNumero->SetCaption(std::to_string(n));
  } catch (const db::DbError&) {
  }
}

// Writes 0 at once, without asking. The label is set after the write, so an error leaves it
// showing the former number.
void TManifestacaoDFeAltNumNSUForm1::Zerar() {
  if (!MD) return;
  GravaUltimoNSU(*MD->ZConnection1, CodEmpresaAtual, 0, cte_);
  LabelNumero->SetCaption("0");
}

// ---------------------------------------------------------------- search

TManifestacaoLocalizarForm1::TManifestacaoLocalizarForm1(TComponent* owner)
    : TForm(owner, "ManifestacaoLocalizarForm1", "Localizar Fornecedor") {
  SetBorderStyle(bsNone);
  SetClientSize(760, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localizar Fornecedor", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  auto* grupo = new TGroupBox(this, "GroupBox1", fundo);
  grupo->SetCaption("NOME DO FORNECEDOR");
  grupo->SetBounds(10, 4, 620, 50);
  Edit1 = new TEdit(this, "Edit1", grupo);
  Edit1->SetBounds(10, 20, 600, 24);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  SpeedButton1 = Botao(this, fundo, "SpeedButton1", "OK", 640, 16, 110);
  // A query of its own, so searching does not disturb the lists of the main screen until OK is
  // pressed.
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(10, 62, 740, 320);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  const std::pair<const char*, const char*> cols[] = {
      {"NumeroNFE", "Número NFe"}, {"tpNF", "Tipo"}, {"dhEmi", "Emissão"}, {"xNome", "Emitente"}, {"chNFe", "Chave"}};
  for (const auto& [campo, titulo] : cols) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    // Wide only for the issuer; the comparison is by text, as in Grade, and depends on the
    // spelling "xNome" used in the column list.
    c->Width = std::string_view(campo) == "xNome" ? 260 : 90;
  }
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    TCanvas* cv = DBGrid1->Canvas();
    cv->Brush.Color = core::AjustaCorTema(RGB(238, 248, 249));
    if (st.count(TGridDrawFlag::gdSelected) > 0) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
      cv->FillRect(r);
    }
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  // OK demands a click on a row; the cursor that the query puts on the first row does not count as
  // a choice. The mark is taken back each time the dialog is shown.
  DBGrid1->OnCellClick = [this](TColumn*) { Marcada = true; };
  // On key up the box already holds the new character, so the search runs on the complete text.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  SpeedButton1->OnClick = [this](TObject*) { OK(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (MD) ZQuery1->SetConnection(MD->ZConnection1);
    Marcada = false;
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

// The issuer's name as typed (the box keeps it in capitals).
void TManifestacaoLocalizarForm1::Busca() {
  const std::string texto = Edit1->Text();
  if (texto.empty() || !MD) return;
  const bool cte = Manifestacao && Manifestacao->PaginaCTe();
  ZQuery1->Close();
  ZQuery1->SQL.Clear();
  for (const char* l : {"SELECT *", cte ? "FROM CTEntradasBaixadas" : "FROM NFEntradasBaixadas", "WHERE",
                        "(CodEmpresa) = :Par0 and", "xNome Like :Par1", "Order By dhemi"})
    ZQuery1->SQL.Add(l);
  ZQuery1->ParamByName("Par0")->SetValue(CodEmpresaAtual);
  // Bound as a parameter, so quotes in a name cannot break the statement; a percent sign typed by
  // the user still acts as a wildcard of LIKE.
  ZQuery1->ParamByName("Par1")->SetValue(texto + "%");
  ZQuery1->Open();
}

void TManifestacaoLocalizarForm1::OK() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  if (!Marcada) {
    ShowMessage("É necessário clicar em 1 fornecedor na grade!");
    // Abort ends the handler with an exception, so the dialog stays open for the click.
    Abort();
  }
  // Read before the main list is reopened: the date picks its month and the id finds the document
  // in it.
  const db::Value d = ZQuery1->FieldByName("dhEmi")->AsVariant();
  const db::Value id = ZQuery1->FieldByName("idDFe")->AsVariant();
  if (!d.IsNull()) {
    const Date data = DatePart(d.ToDateTime());
    // A document issued on 15/03/2024 sets 3 and 2024, and the list then shows March 2024. These
    // globals are shared, so the new reference month outlasts this dialog. Without an issue date
    // they keep their values.
    MesReferencia = static_cast<uint16_t>(data.month);
    AnoReferencia = static_cast<uint16_t>(data.year);
  }
  // Only the shown list moves to the document's month, on the document.
  if (Manifestacao) {
    ReabreListaManifestacao(*Manifestacao);
    // Must follow the reopening, because before it the list may hold another month and the id
    // would not be found.
    Manifestacao->ListaAtiva()->Locate("idDFe", id);
    const std::string mes =
        "REFERENTE AO MÊS " + std::to_string(MesReferencia) + "/" + std::to_string(AnoReferencia);
    (Manifestacao->PaginaCTe() ? Manifestacao->LabelMesCTe : Manifestacao->LabelMesNFe)->SetCaption(mes);
  }
  Close();
}

// Opens the shown page's list for the reference month held in the globals, so set these first.
// Without MD the list stays as it is.
void ReabreListaManifestacao(TManifestacaoDFeForm1& m) {
  if (MD) m.AbreLista(m.PaginaCTe());
}

}  // namespace quinvo::purchases
