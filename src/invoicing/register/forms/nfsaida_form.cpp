/*
 * Builds and runs the window that lists outgoing fiscal documents: the user sets order, period,
 * kind and optionally one client, and sees the matching sales in a grid with their totals. A
 * search goes from BitBtn1Click to ListarNFSaida, which reads the sales into vendas_ and opens the
 * work table of the kind; CarregarNF then fills that table and Totais, and MostraTotais writes the
 * captions. Goods and services have one SQLite work table and one grid each, and both grids share
 * DataSource1. The work tables hold only the current listing, so they are emptied on show, before
 * a new fill and on close. Two menu actions import XML files, and another button opens the public
 * query page.
 */
#include "nfe/component/fisc_nfe.h"
#include "nfe/events/event_nfe.h"
// (the NF-e headers go before any Qt header)
#include "invoicing/register/forms/nfsaida_form.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QUrl>

#include <memory>

#include "core/data/md.h"
#include "dfe/xml/fisc_xml_document.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/register/events/cancel_event.h"
#include "invoicing/register/data/register_listing.h"
#include "invoicing/register/forms/nfsaida_importar_form.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

namespace {

// Runs during static initialisation and ties the class name to a factory, so the window can be
// built from its name alone.
const core::ModuleRegistration kRegistro{"TNFSaidaForm1", [](TComponent* o) { return new TNFSaidaForm1(o); }};

// Serves as the row colour of every kind missing from CorDoTipo and of the services that are not
// cancelled.
constexpr TColor kBase = RGB(238, 248, 249);
constexpr TColor kTitulo = RGB(52, 135, 255);
constexpr TColor kConteudo = RGB(249, 249, 249);

// Status bar text; the OnCreate handler puts kLegendaJX after it when customisation field 1 is
// "JX".
const char* const kLegenda =
    "   F2 = Enviar p/ Faturamento   |   F3 = Executar Correção   |   F4 = Imprimir Listagem   |   F5 = Excluir Nota "
    "Fiscal   |   F6 = Exportar   |   F7 = Limpar Formulário   |   F8 = Imp. Danfes   |";
const char* const kLegendaJX = "   F9 = Exp. Planejamento   |";

// The portal's public query page, a setting of the installation.
std::string EnderecoPortal() {
  return core::LeConfiguracao("EnderecoConsultaNFe",
                              "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&"
                              "tipoConteudo=7PhJ+gAVw2g=");
}

// Lista1 feeds the goods grid and Lista2 the services grid. Both give null while the SQLite module
// does not exist, so code that can run without it must test the result.
db::Table* Lista1() { return MD_SQLite ? MD_SQLite->TbNFSaida : nullptr; }
db::Table* Lista2() { return MD_SQLite ? MD_SQLite->TbNFSaida2 : nullptr; }

// Sets display formats by field name, on the fields of an open dataset; ListarNFSaida and
// CarregarNF call it after each Open they make. ValorICMS matches through its "Valor" prefix,
// while TotalProd and TotalISS need naming because they lack it.
void Formatos(db::Dataset* t) {
  for (const auto& f : t->FieldList()) {
    const std::string n = f->FieldName();
    if (n == "DataEmissao" || n == "DataSaida")
      f->DisplayFormat = "dd/mm/yy";
    else if (n.rfind("Valor", 0) == 0 || n == "TotalProd" || n == "TotalISS")
      f->DisplayFormat = "###,##0.00";
  }
}

// The form owns the label and pai shows it. Automatic sizing goes off before the bounds are set,
// so that the width w holds whatever the text.
TLabel* Rotulo(TForm* f, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y, int w) {
  auto* l = new TLabel(f, nome, pai);
  l->SetAutoSize(false);
  l->SetBounds(x, y, w, 18);
  l->SetCaption(texto);
  return l;
}

// A fixed width with right alignment keeps the figures of one column in line as they grow. The
// calls elsewhere that pass a number to Valor reach another function, which makes the text of a
// total.
TLabel* Valor(TForm* f, TWinControl* pai, const std::string& nome, int x, int y) {
  auto* l = Rotulo(f, pai, nome, "0,00", x, y, 130);
  l->SetAlignment(taRightJustify);
  l->Font().SetStyle({fsBold});
  return l;
}

TColumn* Coluna(TDBGrid* grade, const char* campo, const char* titulo, int largura) {
  auto* c = grade->Columns().Add();
  c->FieldName = campo;
  c->Title.Caption = titulo;
  c->Width = largura;
  return c;
}

}  // namespace

// Compares the whole text, case and accents included, so the caller has to trim it first.
// "CANCELADA" gives RGB(255, 0, 0), while "Cancelada" or an empty kind falls through to kBase.
TColor CorDoTipo(std::string_view tipo) {
  static const std::pair<std::string_view, TColor> kCores[] = {
      {"DENEGADA", RGB(128, 0, 0)},     {"I. FISCAL EMIT.", RGB(0, 255, 0)}, {"I. FISCAL DEST.", RGB(0, 255, 255)},
      {"CANCELADA", RGB(255, 0, 0)},    {"COMPLEMENTAR", RGB(0, 128, 0)},    {"REMESSA", RGB(0, 0, 255)},
      {"RETORNO", RGB(128, 128, 0)},    {"IMPORTAÇÃO", RGB(0, 128, 128)},   {"EXPORTAÇÃO", RGB(255, 255, 0)},
      {"DEVOLUÇÃO", RGB(128, 0, 128)},
  };
  for (const auto& [t, c] : kCores)
    if (t == tipo) return c;
  return kBase;
}

// Tells which kinds need white text on a selected row. The three coloured kinds left out, "I.
// FISCAL EMIT.", "I. FISCAL DEST." and "EXPORTAÇÃO", have bright backgrounds on which black reads
// better.
bool FonteBrancaSelecionada(std::string_view tipo) {
  for (std::string_view t : {"DENEGADA", "CANCELADA", "COMPLEMENTAR", "REMESSA", "RETORNO", "IMPORTAÇÃO", "DEVOLUÇÃO"})
    if (t == tipo) return true;
  return false;
}

// The order matters: the handlers are attached to controls that the earlier steps create. Created
// comes last, when OnCreate is assigned and the labels its handler colours exist.
TNFSaidaForm1::TNFSaidaForm1(TComponent* owner) : TForm(owner, "NFSaidaForm1", "Nota Fiscal de Saída") {
  CriaMoldura();
  TPanel* corpo = CriaCorpo();
  CriaFiltros(corpo);
  CriaTotais(corpo);
  CriaGrades(corpo);
  CriaBotoes(corpo);
  LigaCoresDasLinhas();
  LigaEventos();
  LigaCicloDeVida();
  Created();
}

// The window, its title bar, the "Ferramentas" menu and the status bar.
void TNFSaidaForm1::CriaMoldura() {
  NFSaidaForm1 = this;
  SetGlobal(NFSaidaForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1315, 785);
  SetColor(clBlack);
  SetPadding(1);
  // The form sees a key before the focused control does, so the function keys work from a box or a
  // grid as well.
  SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Nota Fiscal de Saída", 25, kTitulo, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  PanelSpace = new TPanel(this, "PanelSpace", PanelBlue);
  PanelSpace->SetAlign(alRight);
  PanelSpace->SetWidth(25);
  PanelSpace->SetBevelOuter(bvNone);
  PanelSpace->SetColor(kTitulo);
  // From the right: "X", the blank panel, then "-".
  PanelMinimize->SetParent(nullptr);
  // Taking the panel out and adding it again puts it after PanelSpace among the children of
  // PanelBlue, which gives the order from the right described above.
  PanelMinimize->SetParent(PanelBlue);
  PanelClose->OnClick = [this](TObject*) { Close(); };

  PanelToolBar = new TPanel(this, "PanelToolBar", this);
  PanelToolBar->SetAlign(alTop);
  PanelToolBar->SetHeight(24);
  PanelToolBar->SetBevelOuter(bvNone);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MainMenu1->Items(), "Ferramentas");
  ImportarXML1 = new TMenuItem(this, "ImportarXML1", Ferramentas1, "Importar XML NFe");
  ImportarXMLCCe1 = new TMenuItem(this, "ImportarXMLCCe1", Ferramentas1, "Importar XML CCe");
  HistricoatserNF1 = new TMenuItem(this, "HistricoatserNF1", Ferramentas1, "Histórico até ser NF");
  // The menu items exist either way; without a host widget there is just no bar to show them.
  if (QWidget* host = PanelToolBar->Container()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* barra = MainMenu1->BuildMenuBar(host);
    // Keeps the bar inside this window on platforms where Qt would otherwise hand it to the
    // desktop's global menu.
    barra->setNativeMenuBar(false);
    layout->addWidget(barra);
  }

  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(3);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(kTitulo);
  PanelStatusBar = new TPanel(this, "PanelStatusBar", this);
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetBevelOuter(bvNone);
  PanelStatusBar->SetColor(kConteudo);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption(kLegenda);
}

TPanel* TNFSaidaForm1::CriaCorpo() {
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(kConteudo);
  return corpo;
}

// The search: order, period, kind of document, one client.
void TNFSaidaForm1::CriaFiltros(TPanel* corpo) {
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 640, 128);
  GroupBox1->SetCaption("BASEADO NA DATA DE EMISSÃO DA NF");
  Rotulo(this, GroupBox1, "Label1", "Ordenar busca por", 12, 22, 140);
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox1);
  ComboBox1->SetBounds(12, 40, 190, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (const char* s : {"DATA EMISSÃO", "N° NOTA FISCAL", "RAZÃO SOCIAL"}) ComboBox1->Items().Add(s);
  Rotulo(this, GroupBox1, "Label2", "Período de", 214, 22, 100);
  DateTimePicker1 = new TDateTimePicker(this, "DateTimePicker1", GroupBox1);
  DateTimePicker1->SetBounds(214, 40, 110, 24);
  Rotulo(this, GroupBox1, "Label3", "até", 330, 44, 24);
  DateTimePicker2 = new TDateTimePicker(this, "DateTimePicker2", GroupBox1);
  DateTimePicker2->SetBounds(356, 40, 110, 24);
  Rotulo(this, GroupBox1, "Label4", "Tipo de NF", 478, 22, 100);
  ComboBox2 = new TComboBox(this, "ComboBox2", GroupBox1);
  ComboBox2->SetBounds(478, 40, 150, 24);
  // Typed text becomes upper case like the items. Text that still names no kind counts as Saida in
  // Tipo(), but as Outro in ListarNFSaida and CarregarNF.
  ComboBox2->SetCharCase(ecUpperCase);
  for (const char* s : {"CTE", "ENTRADA", "SAÍDA", "SERVIÇO", "RECIBO"}) ComboBox2->Items().Add(s);
  BitBtn1 = new TBitBtn(this, "BitBtn1", GroupBox1);
  BitBtn1->SetBounds(478, 80, 150, 30);
  BitBtn1->SetCaption("Localizar");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(12, 84, 200, 20);
  CheckBox1->SetCaption("Selecionar um cliente");
}

// The totals' tabs: received and to receive, the NF-e and NFS-e taxes, the
// totals by kind of document.
void TNFSaidaForm1::CriaTotais(TPanel* corpo) {
  PageControl1 = new TPageControl(this, "PageControl1", corpo);
  PageControl1->SetBounds(656, 6, 650, 128);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Totalização");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Total Impostos (NFe)");
  TabSheet3 = new TTabSheet(this, "TabSheet3", PageControl1);
  TabSheet3->SetCaption("Total Impostos (NFSe)");
  TabSheet4 = new TTabSheet(this, "TabSheet4", PageControl1);
  TabSheet4->SetCaption("Totalização por tipo de NF");
  Rotulo(this, TabSheet1, "Label5", "Total Recebido", 8, 10, 150);
  LabelRecebido = Valor(this, TabSheet1, "LabelRecebido", 160, 10);
  Rotulo(this, TabSheet1, "Label6", "Total à Receber", 8, 36, 150);
  LabelAReceber = Valor(this, TabSheet1, "LabelAReceber", 160, 36);
  GroupBox5 = new TGroupBox(this, "GroupBox5", TabSheet1);
  GroupBox5->SetBounds(320, 4, 310, 60);
  Rotulo(this, GroupBox5, "Label7", "Total Movimentações", 8, 22, 150);
  LabelMovimentacoes = Valor(this, GroupBox5, "LabelMovimentacoes", 160, 22);
  // Each caption is paired with the address of the member that will hold its value label, so one
  // loop creates the labels and stores their pointers.
  const std::pair<const char*, TLabel**> nfe[] = {{"Total de ICMS", &LabelICMS},   {"Total de ICMS ST", &LabelICMSST},
                                                  {"Total de IPI", &LabelIPI},     {"Total de PIS", &LabelPIS},
                                                  {"Total de COFINS", &LabelCOFINS}};
  for (int i = 0; i < 5; ++i) {
    // Three totals go in the left column and two in the right, 24 pixels apart. For i = 4 this
    // gives x = 320 and y = 6 + (4 - 3) * 24 = 30.
    const int x = i < 3 ? 8 : 320, y = 6 + (i < 3 ? i : i - 3) * 24;
    Rotulo(this, TabSheet2, "LabelNFe" + std::to_string(i), nfe[i].first, x, y, 150);
    *nfe[i].second = Valor(this, TabSheet2, "ValorNFe" + std::to_string(i), x + 150, y);
  }
  const std::pair<const char*, TLabel**> nfse[] = {{"Total Negociado", &LabelNegociado},
                                                   {"Total de ISS", &LabelISS},
                                                   {"Total de PIS", &LabelPIS2},
                                                   {"Total de COFINS", &LabelCOFINS2}};
  for (int i = 0; i < 4; ++i) {
    // Two rows per column: i = 3 lands at x = 320 and y = 6 + 1 * 24 = 30.
    const int x = i < 2 ? 8 : 320, y = 6 + (i % 2) * 24;
    Rotulo(this, TabSheet3, "LabelNFSe" + std::to_string(i), nfse[i].first, x, y, 150);
    *nfse[i].second = Valor(this, TabSheet3, "ValorNFSe" + std::to_string(i), x + 150, y);
  }
  // Captions and totals are matched by index alone, so kCaptions must keep the order of
  // TotaisPorTipo() and have a text for each of its entries. OnCreate and CarregarNF rely on the
  // same index for LabelTipo and ValorTipo.
  const auto& tipos = TotaisPorTipo();
  static const char* const kCaptions[] = {"CANCELADA:",   "REMESSA:",  "DEVOLUÇÃO:",      "RETORNO:",
                                          "IMPORTAÇÃO:",  "EXPORTAÇÃO:", "COMPLEMENTAR:", "DENEGADA:",
                                          "I. FISCAL EMIT.:", "I. FISCAL DEST.:"};
  for (std::size_t i = 0; i < tipos.size(); ++i) {
    // Five rows per column, 18 pixels apart: i = 7 gives x = 320 and y = 2 + 2 * 18 = 38.
    const int x = i < 5 ? 8 : 320, y = 2 + static_cast<int>(i % 5) * 18;
    LabelTipo[i] = Rotulo(this, TabSheet4, "LabelTipo" + std::to_string(i), kCaptions[i], x, y, 150);
    ValorTipo[i] = Valor(this, TabSheet4, "ValorTipo" + std::to_string(i), x + 150, y);
  }
}

// The grids of the goods documents and of the services, on one data source.
void TNFSaidaForm1::CriaGrades(TPanel* corpo) {
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 142, 1298, 508);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // CarregarNF reaches the number column by its position, index 2, to switch between NF and CT. A
  // column inserted before it would make that code rename the wrong one.
  const std::tuple<const char*, const char*, int> colunas1[] = {
      {"DataEmissao", "Dt Emissão", 80}, {"DataSaida", "Dt Saída", 75},   {"NumeroNF", "Número NF", 75},
      {"Nome", "Nome", 456},             {"TipoNF", "Tipo NF", 113},      {"ValorFrete", "R$ Frete", 69},
      {"ValorICMS", "R$ ICMS", 69},      {"ValorICMSST", "R$ ICMS ST", 81}, {"ValorIPI", "R$ IPI", 69},
      {"TotalProd", "R$ Produtos", 81},  {"ValorTotal", "R$ Total", 88}};
  for (const auto& [campo, titulo, largura] : colunas1) {
    TColumn* c = Coluna(DBGrid1, campo, titulo, largura);
    // rfind with position 0 is a prefix test, so this centres DataEmissao and DataSaida.
    if (std::string_view(campo).rfind("Data", 0) == 0) c->Alignment = taCenter;
  }
  DBGrid1->SetDataSource(DataSource1);
  DBGrid2 = new TDBGrid(this, "DBGrid2", corpo);
  // Both grids cover the same rectangle. ListarNFSaida shows one and hides the other, so a change
  // of size has to be made in both.
  DBGrid2->SetBounds(8, 142, 1298, 508);
  // Its titles show the click.
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection, dgTitleClick});
  const std::tuple<const char*, const char*, int> colunas2[] = {
      {"DataEmissao", "Data Emissão", 100}, {"NumeroNF", "Número NF", 100}, {"Nome", "Nome", 634},
      {"TipoNF", "Tipo NF", 128},           {"TotalISS", "Total ISS", 81},  {"ValorTotal", "Valor Total", 94}};
  for (const auto& [campo, titulo, largura] : colunas2) {
    TColumn* c = Coluna(DBGrid2, campo, titulo, largura);
    if (std::string_view(campo) == "TipoNF" || std::string_view(campo) == "TotalISS") c->Alignment = taRightJustify;
  }
  DBGrid2->SetDataSource(DataSource1);
  DBGrid2->SetVisible(false);
}

void TNFSaidaForm1::CriaBotoes(TPanel* corpo) {
  SpeedButton1_1 = new TSpeedButton(this, "SpeedButton1_1", corpo);
  SpeedButton1_1->SetBounds(8, 660, 160, 30);
  SpeedButton1_1->SetCaption("Visualizar NF");
  SpeedButton6 = new TSpeedButton(this, "SpeedButton6", corpo);
  SpeedButton6->SetBounds(176, 660, 200, 30);
  SpeedButton6->SetCaption("Consultar NFe na Sefaz");
  Bevel1 = new TBevel(this, "Bevel1", corpo);
  Bevel1->SetBounds(1080, 656, 226, 38);
  Bevel1->SetShape(TBevelShape::bsFrame);
  // Lies inside Bevel1 with a margin of 4 pixels on each side (1084 against 1080, width 218
  // against 226), so the blinking frame surrounds the row count.
  Panel11 = new TPanel(this, "Panel11", corpo);
  Panel11->SetBounds(1084, 660, 218, 30);
  Panel11->SetBevelOuter(bvNone);
  Panel11->Font().SetStyle({fsBold});
  Panel11->Font().SetHeight(-15);
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1000);
  // Stays off until BitBtn1Click finds rows to announce; otherwise the frame would blink around an
  // empty panel.
  Timer1->SetEnabled(false);
  PrintDialog1 = new TPrintDialog(this, "PrintDialog1");
}

void TNFSaidaForm1::LigaCoresDasLinhas() {
  // Row colours by kind.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    // The grid's text is trimmed because CorDoTipo and FonteBrancaSelecionada accept exact matches
    // only.
    const std::string tipo = text::Trim(DBGrid1->DrawingText("TipoNF"));
    TCanvas* cv = DBGrid1->Canvas();
    // A selected row keeps the colour of its kind; the font is what marks the selection. The brush
    // is set before FillRect and the default drawing, which both paint with it.
    cv->Brush.Color = core::AjustaCorTema(CorDoTipo(tipo));
    if (st.count(TGridDrawFlag::gdSelected)) {
      if (FonteBrancaSelecionada(tipo)) {
        cv->Font.SetColor(clWhite);
        cv->Font.SetStyle({});
      } else {
        cv->Font.SetColor(clBlack);
        cv->Font.SetStyle({fsBold});
        cv->Font.SetSize(8);
      }
      cv->FillRect(r);
    }
    // Comes last, so that the cell text is drawn over the fill with the font chosen above.
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  DBGrid2->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    // The services grid tells only cancelled documents apart; every other kind gets kBase.
    const bool cancelada = text::Trim(DBGrid2->DrawingText("TipoNF")) == "CANCELADA";
    TCanvas* cv = DBGrid2->Canvas();
    cv->Brush.Color = core::AjustaCorTema(cancelada ? RGB(255, 0, 0) : kBase);
    if (st.count(TGridDrawFlag::gdSelected)) {
      cv->Font.SetColor(cancelada ? clWhite : clBlack);
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
      cv->FillRect(r);
    }
    DBGrid2->DefaultDrawColumnCell(r, col, c, st);
  };
}

void TNFSaidaForm1::LigaEventos() {
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  // The frame around the row count blinks: framed, then invisible.
  Timer1->OnTimer = [this](TObject*) {
    Bevel1->SetShape(Bevel1->Shape() == TBevelShape::bsFrame ? TBevelShape::bsSpacer : TBevelShape::bsFrame);
  };
  SpeedButton6->OnClick = [this](TObject*) { SpeedButton6Click(); };
  SpeedButton1_1->OnClick = [this](TObject*) { SpeedButton1_1Click(); };
  ImportarXMLCCe1->OnClick = [this](TObject*) { ImportarXMLCCe1Click(); };
  HistricoatserNF1->OnClick = [this](TObject*) { HistricoatserNF1Click(); };
  ImportarXML1->OnClick = [this](TObject*) { ImportarXML1Click(); };
  // Leaving the order box with a text in it discards the listing on screen: captions go back to
  // zero, the shared queries close and the work tables are emptied. The user has to search again
  // to see rows. An empty box leaves everything as it is.
  ComboBox1->OnExit = [this](TObject*) {
    if (ComboBox1->Text().empty()) return;
    LabelsZero("R$ 0,00", false);
    // LabelsZero skips this label when its second argument is false, so it is set here.
    LabelISS->SetCaption("R$ 0,00");
    Panel11->SetCaption("");
    if (MD)
      for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3})
        if (q) q->Close();
    LimparTBNFSaida();
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
}

// The theme and the settings when created, the listing when shown, the work
// tables emptied when closed.
void TNFSaidaForm1::LigaCicloDeVida() {
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // The labels take the same colours as the grid rows, through the same theme adjustment, so
    // this tab also serves as the key to the row colours.
    const auto& t = TotaisPorTipo();
    for (std::size_t i = 0; i < t.size(); ++i) {
      const TColor cor = core::AjustaCorTema(CorDoTipo(t[i].tipo));
      LabelTipo[i]->Font().SetColor(cor);
      ValorTipo[i]->Font().SetColor(cor);
    }
    // A failed load reaches whoever creates the register.
    vendas::AbrirECarregarCustomizacao();
    // Read after the load above, because the field comes from the customisation data that the load
    // brings in.
    if (vendas::CampoCustomizacao(1) == "JX") PanelStatusBar->SetCaption(std::string(kLegenda) + kLegendaJX);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    // An error here is shown and the register stays open, its work tables
    // as the failed step left them; closing again runs every step anew.
    if (MD_SQLite) {
      // The tables are closed before the DELETE statements below run on the same database, so no
      // open cursor stands on rows being removed.
      for (db::Table* t : {Lista1(), Lista2(), MD_SQLite->Table4})
        if (t) t->Close();
      for (const char* t : {"NFSaida", "NFSaidaCFOP", "NFGrupoCFOP"})
        MD_SQLite->FDConnection1->Prepare(std::string("DELETE FROM ") + t)->Execute();
    }
    if (MD)
      for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3})
        if (q) {
          // These queries belong to the shared module MD and not to this window, so they are left
          // closed and without SQL for whoever uses them next.
          q->Close();
          q->SQL.Clear();
        }
    // The sales datasets the register and its keys use, the client query
    // and the rights and settings tables.
    if (MD_Tb_Vend)
      for (db::Query* q : {MD_Tb_Vend->ZQyVendas, MD_Tb_Vend->ZQyVendasItens, MD_Tb_Vend->ZQyVendasNFSe,
                           MD_Tb_Vend->ZQyVendasComp, MD_Tb_Vend->ZQyVendasFatura, MD_Tb_Vend->ZQyVendasTransp,
                           MD_Tb_Vend->ZQyVendasItensEFDPISCOFINS, MD_Tb_Vend->ZQyVendasItensComp,
                           MD_Tb_Vend->ZQyVendasItensInfAdProd, MD_Tb_Vend->ZQyVendasItensImport})
        if (q) q->Close();
    if (MD_Tb_Cad && MD_Tb_Cad->ZQyCadClientes) MD_Tb_Cad->ZQyCadClientes->Close();
    if (MD_Tb)
      for (db::Table* t : {MD_Tb->ZTbPermissoes, MD_Tb->ZTbCustomizacao})
        if (t) t->Close();
    // Closes both lists once more and empties the work data through the same routine that a new
    // listing uses.
    LimparTBNFSaida();
    // Ends the blinking, which would otherwise go on firing for a closed window.
    Timer1->SetEnabled(false);
  };
}

// Brings the window to its starting state. It runs when the window is shown and again after an XML
// import, so it must not assume that the controls are fresh. It catches its own errors and shows
// them, and nothing derived from std::exception reaches the caller.
void TNFSaidaForm1::FormShow() {
  // Declared outside the try block so that the handler can end the wait display before it opens
  // the message.
  std::unique_ptr<core::TEsperaScope> espera;
  try {
    espera = std::make_unique<core::TEsperaScope>();
    // Lets the wait display paint before the work below keeps the thread busy.
    Application->ProcessMessages();
    LabelsZero("0,00", true);
    for (TLabel* l : ValorTipo) l->SetCaption("0,00");
    Panel11->SetCaption("");
    ComboBox1->SetText("");
    ComboBox2->SetText("");
    CheckBox1->SetChecked(false);
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
    LimparTBNFSaida();
    // Opened straight after the emptying, so the goods grid starts on an open list without old
    // rows.
    if (Lista1()) Lista1()->Open();
    InicializarNFSaida();
    espera.reset();
  } catch (const std::exception& e) {
    espera.reset();
    ShowMessage(e.what());
  }
}

// Writes one text into the total captions. The two branches differ only in LabelISS, which changes
// when tudo is true; the captions by kind in ValorTipo are never touched here.
void TNFSaidaForm1::LabelsZero(const std::string& texto, bool tudo) {
  for (TLabel* l : {LabelRecebido, LabelAReceber, LabelMovimentacoes, LabelICMS, LabelICMSST, LabelIPI, LabelNegociado})
    l->SetCaption(texto);
  if (tudo)
    for (TLabel* l : {LabelPIS, LabelCOFINS, LabelISS, LabelPIS2, LabelCOFINS2}) l->SetCaption(texto);
  else
    for (TLabel* l : {LabelPIS, LabelCOFINS, LabelPIS2, LabelCOFINS2}) l->SetCaption(texto);
}

// Closes both lists before deleting their rows, and leaves them closed: the caller opens the one
// it needs. Without the SQLite module it does nothing.
void TNFSaidaForm1::LimparTBNFSaida() {
  if (!MD_SQLite) return;
  if (Lista1()) Lista1()->Close();
  if (Lista2()) Lista2()->Close();
  LimparNFSaida(*MD_SQLite->FDConnection1);
}

// Gives a usable kind even for an empty or unknown text, which counts as Saida. ListarNFSaida maps
// the same text to Outro instead, so the two must not be interchanged.
TipoListagem TNFSaidaForm1::Tipo() const { return TipoDaCaixa(ComboBox2->Text()).value_or(TipoListagem::Saida); }

// Month and day pass through unsigned because the chrono types offer only that explicit
// conversion.
Date TNFSaidaForm1::Data(const TDateTimePicker* p) const {
  const auto d = p->Date();
  return Date{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
              static_cast<int>(static_cast<unsigned>(d.day()))};
}

namespace {

// The user's Administrador and the setting ExibirTotReceitas.
// A failed read reaches the caller: deciding the revenue box on empty values
// would hide it from an administrator without a word.
std::pair<std::string, std::string> DireitosReceitas() {
  // Both texts stay empty when there is no connection, no row or a NULL value. Administrador also
  // stays empty when nobody is logged in, since its query is then skipped.
  std::string administrador, receitas;
  {
    if (MD && MD->ZConnection1) {
      if (!UsuarioLogado.empty()) {
        auto st = MD->ZConnection1->Prepare("SELECT Administrador FROM Permissoes WHERE Usuario = ?");
        st->Bind(0, UsuarioLogado);
        st->Execute();
        std::vector<db::Value> l;
        if (st->Fetch(l) && !l[0].IsNull()) administrador = text::Trim(l[0].ToText());
        // Only the first row counts; the rest is read so that the statement reaches its end.
        while (st->Fetch(l)) {
        }
      }
      auto st = MD->ZConnection1->Prepare("SELECT ExibirTotReceitas FROM Customizacao");
      st->Execute();
      std::vector<db::Value> l;
      if (st->Fetch(l) && !l[0].IsNull()) receitas = text::Trim(l[0].ToText());
      while (st->Fetch(l)) {
      }
    }
  }
  return {administrador, receitas};
}

}  // namespace

// Reads the rights from the database on each call, so a change made meanwhile takes effect at the
// next listing. The present visibility is passed in as well, which lets the decision depend on it.
void TNFSaidaForm1::AplicaVisibilidadeMovimentacoes() {
  const auto [administrador, receitas] = DireitosReceitas();
  GroupBox5->SetVisible(ExibeMovimentacoes(!UsuarioLogado.empty(), administrador, receitas, GroupBox5->Visible()));
}

std::pair<std::string, std::string> TNFSaidaForm1::DireitosReceitasAgora() const { return DireitosReceitas(); }

// Unlike AplicaVisibilidadeMovimentacoes, this neither looks at the present state of the box nor
// changes it; it answers from the stored rights alone.
bool TNFSaidaForm1::ReceitasVisiveisAgora() const {
  const auto [administrador, receitas] = DireitosReceitas();
  return ReceitasVisiveis(!UsuarioLogado.empty(), administrador, receitas);
}

// Sets the default search without running it: goods grid in front, a period derived from today,
// order by number and kind "SAÍDA". FormShow blanks the boxes before calling it, so these defaults
// are what the user finds.
void TNFSaidaForm1::InicializarNFSaida() {
  PageControl1->SetActivePage(TabSheet1);
  Totais.TotMovimentacoes = Totais.TotIPI = Totais.TotPIS = Totais.TotCOFINS = Totais.TotICMS = Totais.TotICMSST =
      Totais.TotReceitas = Totais.TotIPIReceitas = Totais.TotRecebido = Totais.TotAReceber = 0;
  DBGrid1->SetVisible(true);
  DBGrid1->BringToFront();
  DBGrid2->SetVisible(false);
  AplicaVisibilidadeMovimentacoes();
  const auto [de, ate] = MesDe(Date::Today());
  DateTimePicker1->SetDate(std::chrono::year_month_day{std::chrono::year{de.year}, std::chrono::month(de.month),
                                                       std::chrono::day(de.day)});
  DateTimePicker2->SetDate(std::chrono::year_month_day{std::chrono::year{ate.year}, std::chrono::month(ate.month),
                                                       std::chrono::day(ate.day)});
  ComboBox1->SetText("N° NOTA FISCAL");
  ComboBox2->SetText("SAÍDA");
  LabelMovimentacoes->SetCaption(Valor(Totais.TotMovimentacoes));
  LabelICMS->SetCaption(Valor(Totais.TotICMS));
  LabelRecebido->SetCaption(Valor(Totais.TotRecebido));
  LabelAReceber->SetCaption(Valor(Totais.TotAReceber));
  LabelICMSST->SetCaption(Valor(Totais.TotICMSST));
  LabelIPI->SetCaption(Valor(Totais.TotIPI));
  // The NF-e and NFS-e tabs share one PIS total and one COFINS total, so each is written to two
  // labels.
  for (TLabel* l : {LabelPIS, LabelPIS2}) l->SetCaption(Valor(Totais.TotPIS));
  for (TLabel* l : {LabelCOFINS, LabelCOFINS2}) l->SetCaption(Valor(Totais.TotCOFINS));
}

// Starts a search once both boxes have a text. Errors from the whole listing end here as a
// message, so ListarNFSaida and CarregarNF can simply throw.
void TNFSaidaForm1::BitBtn1Click() {
  if (ComboBox1->Text().empty() || ComboBox2->Text().empty()) {
    ShowMessage("É necessário preencher todos os campos!");
    return;
  }
  // Stops the blinking left by the previous result while the new search runs.
  Timer1->SetEnabled(false);
  for (TLabel* l : {LabelMovimentacoes, LabelRecebido, LabelAReceber}) l->SetCaption("0,00");
  Panel11->SetCaption("");
  PageControl1->SetActivePage(TabSheet1);
  try {
    ListarNFSaida();
  } catch (const std::exception& e) {
    ShowMessage(std::string("Erro ao gerar a listagem: ") + "\n\n" + e.what());
  }
  if (Lista1() && Lista1()->Active() && Lista1()->RecordCount() > 0) Timer1->SetEnabled(true);
}

// Runs the search in a fixed order: read the sales, stop if there are none, prepare the list and
// the grid, fill, then show the totals. The old rows are removed only once new sales have been
// found.
void TNFSaidaForm1::ListarNFSaida() {
  if (!MD || !MD_SQLite) throw Exception("Banco de dados não conectado.");
  // Another text typed into the kind box queries the exit sales.
  const TipoListagem tipo = TipoDaCaixa(ComboBox2->Text()).value_or(TipoListagem::Outro);
  auto espera = std::make_unique<core::TEsperaScope>();
  Application->ProcessMessages();
  Panel11->SetCaption("");
  FiltrosListagem f;
  f.cod_empresa = CodEmpresaAtual;
  f.de = Data(DateTimePicker1);
  f.ate = Data(DateTimePicker2);
  f.ordem = ComboBox1->Text();
  f.tipo = tipo;
  // Cleared first, so that a client lookup left without a choice ends in the branch for an empty
  // result instead of reusing the previous sales.
  vendas_.clear();
  bool consultou = true;
  if (CheckBox1->Checked()) {
    // The wait display is dropped while the modal lookup is open, since the user has to work in
    // it, and returns afterwards.
    espera.reset();
    consultou = false;
    // The lookup window is built by name through the registry. When no factory is found, consultou
    // stays false and no sales are read.
    if (auto fabrica = core::FabricaDoModulo("TLocalizarClientesForm1")) {
      std::unique_ptr<TForm> busca(fabrica(this));
      busca->ShowModal();
      // The lookup leaves the chosen client as the current row of its query:
      // open with a row means chosen, closed (no search made) means none.
      db::Query* q = MD->ZQuery1;
      if (q && q->Active() && !q->IsEmpty() && q->FindField("CodCliente")) {
        f.cliente = static_cast<int>(q->FieldByName("CodCliente")->AsInteger());
        consultou = true;
      }
    }
    espera = std::make_unique<core::TEsperaScope>();
  }
  // Without a chosen client the query is skipped altogether; running it with no client in the
  // filter would list everybody's documents.
  if (consultou) vendas_ = LeVendas(*MD->ZConnection1, f);
  // Covers both a search without results and a lookup without a choice, which get the same
  // message.
  if (vendas_.empty()) {
    espera.reset();
    ShowMessage("Não existe nenhuma NF emitida neste período ou não existe dados suficiente para a pesquisa!");
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
    Lista1()->Close();
    Lista2()->Close();
    if (MD->ZQuery2) MD->ZQuery2->Close();
    return;
  }
  // The list of the kind is open and in front before the fill: what an
  // error leaves in the work table shows. Another text of the box leaves the
  // lists and the grids as they are.
  db::Table* lista = nullptr;
  if (tipo != TipoListagem::Outro) {
    const bool mercadorias = ListaDeMercadorias(tipo);
    // Removes the rows of the previous listing before the new fill; otherwise they would mix with
    // the new ones.
    LimparTBNFSaida();
    lista = mercadorias ? Lista1() : Lista2();
    lista->Open();
    Formatos(lista);
    DataSource1->SetDataSet(lista);
    DBGrid1->SetVisible(mercadorias);
    DBGrid2->SetVisible(!mercadorias);
    (mercadorias ? DBGrid1 : DBGrid2)->BringToFront();
    AplicaVisibilidadeMovimentacoes();
  }
  // Totais outlives a search, so the general totals go back to zero before CarregarNF passes it on
  // to be filled.
  Totais.ZeraGerais();
  CarregarNF();
  espera.reset();
  if (lista) {
    lista->Last();
    Panel11->SetCaption("Qtde de NFs: " + std::to_string(lista->RecordCount()));
    // Leaves the top row current, which matters to the actions that work on the selected row, such
    // as SpeedButton6Click.
    lista->First();
  }
  MostraTotais();
}

// Fills the work table and Totais from vendas_, then refreshes the open list. It takes kind, end
// date and company from the controls and globals again, so ListarNFSaida must call it before the
// user can change them.
void TNFSaidaForm1::CarregarNF() {
  if (!MD || !MD_SQLite) throw Exception("Banco de dados não conectado.");
  const TipoListagem tipo = TipoDaCaixa(ComboBox2->Text()).value_or(TipoListagem::Outro);
  const ContextoListagem c = ContextoDe(*MD->ZConnection1, tipo, CodEmpresaAtual, Data(DateTimePicker2),
                                        ExtraiCampo(41, "|", TextoEmpresa));
  PastaEmpresaNFe pasta{PastaXMLNFe, CodEmpresaAtual, ExtraiCampo(91, "|", TextoEmpresa)};
  // The hooks let the loader call back into this window: one keeps it repainting during a long
  // load, the other checks a sale for cancellation.
  GanchosListagem g;
  g.mensagens = [] { Application->ProcessMessages(); };
  // An assigned ConsultaSEFAZ takes the place of the standard status query.
  const ConsultaSituacaoNFe consulta = ConsultaSEFAZ ? ConsultaSEFAZ : ConsultaSituacaoPadrao;
  // Captures local variables by reference, which holds because the loader is called, and returns,
  // within this method.
  g.cancelada = [&](const VendaListada& v) { VerificarCancelamentoNFe(*MD->ZConnection1, v, pasta, consulta); };
  // The grid keeps its columns between searches, so both the CT and the NF case set the field and
  // the title; otherwise a CTE listing would leave its column behind.
  DBGrid1->Columns()[2]->FieldName = tipo == TipoListagem::CTE ? "NumeroCT" : "NumeroNF";
  DBGrid1->Columns()[2]->Title.Caption = tipo == TipoListagem::CTE ? "Número CT" : "Número NF";
  // The rows are written beside the open list of the kind: it reads them
  // again afterwards.
  db::Table* lista = tipo == TipoListagem::Outro ? nullptr : ListaDeMercadorias(tipo) ? Lista1() : Lista2();
  // Closing and opening makes the list read the new rows. The display formats are applied again
  // after the reopening.
  auto relista = [&] {
    if (!lista || !lista->Active()) return;
    lista->Close();
    lista->Open();
    Formatos(lista);
  };
  // After a failure the list is still reloaded, so the grid shows what the work table holds by
  // then. The exception goes on to BitBtn1Click, and the captions of the totals are not updated.
  try {
    CarregarNFSaida(*MD->ZConnection1, *MD_SQLite->FDConnection1, c, vendas_, Totais, g);
  } catch (...) {
    relista();
    throw;
  }
  relista();
  const auto& t = TotaisPorTipo();
  // Each entry of TotaisPorTipo() carries a pointer to a member of Totais, so the loop reads the
  // right total without naming the kinds.
  for (std::size_t i = 0; i < t.size(); ++i) ValorTipo[i]->SetCaption(Valor(Totais.*t[i].total));
}

// Writes the general totals only; the captions by kind are set at the end of CarregarNF.
// LabelNegociado repeats the figure of LabelMovimentacoes on the services tab.
void TNFSaidaForm1::MostraTotais() {
  for (TLabel* l : {LabelMovimentacoes, LabelNegociado}) l->SetCaption(Valor(Totais.TotMovimentacoes));
  LabelICMS->SetCaption(Valor(Totais.TotICMS));
  LabelRecebido->SetCaption(Valor(Totais.TotRecebido));
  LabelAReceber->SetCaption(Valor(Totais.TotAReceber));
  LabelICMSST->SetCaption(Valor(Totais.TotICMSST));
  LabelIPI->SetCaption(Valor(Totais.TotIPI));
  LabelISS->SetCaption(Valor(Totais.TotISS));
  for (TLabel* l : {LabelPIS, LabelPIS2}) l->SetCaption(Valor(Totais.TotPIS));
  for (TLabel* l : {LabelCOFINS, LabelCOFINS2}) l->SetCaption(Valor(Totais.TotCOFINS));
}

// Follows the kind box as it stands now, not the kind of the last search. The result is null while
// the SQLite module does not exist.
db::Dataset* TNFSaidaForm1::ListaAtual() const {
  return ListaDeMercadorias(Tipo()) ? static_cast<db::Dataset*>(Lista1()) : Lista2();
}

// True when either list is open with at least one row, whatever the kind box says.
bool TNFSaidaForm1::TemLinhas() const {
  for (db::Table* t : {Lista1(), Lista2()})
    if (t && t->Active() && t->RecordCount() > 0) return true;
  return false;
}

// Clears what is on screen but keeps order, kind and period for the next search. The lists are
// only closed here; the rows in the work tables go when LimparTBNFSaida next runs.
void TNFSaidaForm1::LimparFormulario() {
  for (TLabel* l : {LabelMovimentacoes, LabelICMS, LabelRecebido, LabelAReceber, LabelIPI, LabelICMSST, LabelNegociado,
                    LabelISS})
    l->SetCaption("R$ 0,00");
  Panel11->SetCaption("");
  CheckBox1->SetChecked(false);
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3})
      if (q) q->Close();
  if (Lista1()) Lista1()->Close();
  if (Lista2()) Lista2()->Close();
}

// Opens the portal only for a selected sale that has a row in VendasChaveProtNFe. The key serves
// just for that test and is not added to the address, so the user enters it on the page.
void TNFSaidaForm1::SpeedButton6Click() {
  db::Table* t = Lista1();
  if (!t || !t->Active() || t->IsEmpty() || !MD) return;
  auto st = MD->ZConnection1->Prepare("SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?");
  st->Bind(0, t->FieldByName("NumeroVenda")->AsInteger());
  st->Execute();
  std::vector<db::Value> l;
  if (!st->Fetch(l)) return;
  while (st->Fetch(l)) {
  }
  const std::string url = EnderecoPortal();
  // An assigned AbreEndereco receives the address instead of the desktop's browser. The other
  // branch treats the text as already percent-encoded.
  if (AbreEndereco)
    AbreEndereco(url);
  else
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::TolerantMode));
}

void TNFSaidaForm1::ImportarXML1Click() {
  try {
    core::ComTransparencia1(this, [this] {
      {
        // The inner block destroys the dialog before FormShow reloads the window.
        TNFSaidaImportarForm1 dialogo(this);
        dialogo.ShowModal();
      }
      // The register returns to its initial state (the import may have
      // written sales of the period) before the overlay goes.
      FormShow();
    });
  } catch (const std::exception& e) {
    // FormShow shows its own errors, so what arrives here comes from the dialog or the overlay. It
    // is passed on with a heading in front of the original text.
    throw Exception(std::string("Falha no módulo Cadastro de Produtos!") + "\n\n" + e.what());
  }
}

// Stores a correction letter (CC-e) read from an XML file for the sale selected in the goods list.
// The text goes to VendasCCe by event number and the whole XML to VendasXMLNFeCCe, in one
// transaction.
void TNFSaidaForm1::ImportarXMLCCe1Click() {
  TMD_Comum& comum = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& componente = *comum.FiscNFe1;
  TOpenDialog& dialogo = *comum.OpenDialog1;
  dialogo.FileName.clear();
  dialogo.Title = "Selecione a CCE";
  dialogo.DefaultExt = "*.XML";
  dialogo.Filter = "Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  if (dialogo.Execute()) {
    try {
      componente.NotasFiscais().Clear();
      db::Table* t = Lista1();
      // Thrown inside the try, so a missing selection ends in the same failure message as an
      // unreadable file.
      if (!t || !t->Active() || t->IsEmpty()) throw Exception("Nenhuma NF selecionada.");
      const int venda = t->FieldByName("NumeroVenda")->AsInteger();
      std::string xml;
      if (!LeTextoLimitado(paths::Resolve(dialogo.FileName), xml))
        throw Exception("Arquivo ilegível ou maior que 8 MiB: " + dialogo.FileName);
      // The event read from the file is the last of the component's list.
      nfe::TEventoNFe& eventos = componente.EventoNFe();
      // The component adds events to those it already holds, so a file counts as read only if the
      // list has grown. With 2 events before and 3 after, the new one is at index 2, which is
      // Count() - 1.
      const int antes = eventos.Evento.Count();
      if (!eventos.LerXMLFromString(xml) || eventos.Evento.Count() <= antes) throw Exception("Nenhum evento no arquivo.");
      const auto& inf = eventos.Evento.Items(eventos.Evento.Count() - 1).InfEvento;
      // The letter belongs to the NF-e of the row: another key is refused.
      auto st = MD->ZConnection1->Prepare("SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?");
      st->Bind(0, venda);
      st->Execute();
      std::vector<db::Value> l;
      std::string chave;
      if (st->Fetch(l) && !l[0].IsNull()) chave = text::Trim(l[0].ToText());
      while (st->Fetch(l)) {
      }
      // The comparison needs a stored key: when the sale has none, chave is empty and the import
      // goes ahead.
      if (!chave.empty() && text::Trim(inf.chNFe) != chave) {
        ShowMessage("A CC-e do arquivo é da chave " + inf.chNFe + ", e a NF selecionada tem a chave " + chave +
                    ". Importação cancelada.");
      } else {
        db::Connection& fb = *MD->ZConnection1;
        // Both tables change together or not at all, so the text of the letter and its XML cannot
        // get out of step.
        fb.StartTransaction();
        try {
          auto up = fb.Prepare("UPDATE VendasCCe SET Correcao = ? WHERE NumeroVenda = ? AND SeqEvento = ?");
          up->Bind(0, inf.detEvento.xCorrecao);
          up->Bind(1, venda);
          up->Bind(2, inf.nSeqEvento);
          up->Execute();
          // No updated row means this event number is new for the sale. If the sale has only event
          // 1 and the file brings event 2, a second row is inserted here, while the single XML row
          // below is overwritten with event 2.
          if (up->RowsAffected() == 0) {
            auto ins = fb.Prepare("INSERT INTO VendasCCe (NumeroVenda, SeqEvento, Correcao) VALUES (?, ?, ?)");
            ins->Bind(0, venda);
            ins->Bind(1, inf.nSeqEvento);
            ins->Bind(2, inf.detEvento.xCorrecao);
            ins->Execute();
          }
          auto x = fb.Prepare("SELECT count(*) FROM VendasXMLNFeCCe WHERE NumeroVenda = ?");
          x->Bind(0, venda);
          x->Execute();
          std::vector<db::Value> n;
          const bool existe = x->Fetch(n) && n[0].ToInt64() > 0;
          while (x->Fetch(n)) {
          }
          // One stored letter per sale: the first row is edited.
          auto grava = fb.Prepare(existe ? "UPDATE VendasXMLNFeCCe SET SeqEvento = ?, XML = ? WHERE NumeroVenda = ? ROWS 1"
                                         : "INSERT INTO VendasXMLNFeCCe (SeqEvento, XML, NumeroVenda) VALUES (?, ?, ?)");
          // Both statements list their parameters in the same order, SeqEvento, XML, NumeroVenda,
          // so one set of binds serves either. Changing one statement means changing the other.
          grava->Bind(0, inf.nSeqEvento);
          grava->Bind(1, xml);
          grava->Bind(2, venda);
          grava->Execute();
          fb.Commit();
        } catch (...) {
          // Undoes both writes, then rethrows so that the outer handler reports the failure.
          fb.Rollback();
          throw;
        }
        ShowMessage("Importação realizada com sucesso!");
      }
    } catch (const std::exception&) {
      // The user gets one general message; the texts of the exceptions thrown above are not shown.
      if (comum.XMLDocument1) comum.XMLDocument1->Clear();
      ShowMessage("Falha na importação!");
    }
  }
  // Reached after success, refusal, a cancelled dialog or a reported failure, so the shared
  // component is left without loaded documents.
  componente.NotasFiscais().Clear();
}

}  // namespace quinvo::invoicing::registro
