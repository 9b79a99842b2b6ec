/*
 * Shows the NCM table with the IVA, CEST, IBS/CBS and presumed-credit data of the current NCM.
 * ncms_ mirrors the left grid and atual_ is the index into it; grid row 0 holds the titles, so
 * index i is grid row i + 1. A change of NCM runs down one path: RelistaNCM or VaiPara sets
 * atual_, MudouNCM fills the IVA and CEST grids, and MudouAba fills the tax tab when it is open.
 * The lists behind the combo boxes are loaded on that tab and emptied on the CEST tab. Writes go
 * through the functions of fiscal_tables, after which the form reads the data again.
 */
#include "registries/fiscal/forms/cad_ncm_form.h"

#include <filesystem>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/registry_window.h"
#include "registries/common/sql_rows.h"
#include "registries/fiscal/data/fiscal_tables.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Built during static initialization under the class name. The function passes no connection, so
// the form uses the one of MD.
const core::ModuleRegistration kRegistro{"TCadNCMForm1", [](TComponent* owner) { return new TCadNCMForm1(owner); }};

// The rows of a one-parameter query, the named columns in order.
std::vector<sql::Row> Linhas(db::Connection* conn, const std::string& texto, const db::Value& par0,
                             std::initializer_list<const char*> colunas) {
  // The query lives just for this call; its rows are gathered in the vector that the caller gets.
  db::Query q(nullptr);
  q.SetConnection(conn);
  q.SQL = texto;
  q.ParamByName("Par0")->SetValue(par0);
  q.Open();
  std::vector<sql::Row> linhas;
  for (; !q.Eof(); q.Next()) {
    sql::Row r;
    // The position in a row follows colunas and not the table: asking for {"UF", "AliquotaIVA"}
    // puts the state at index 0 and the rate at 1. Callers read by these positions, so a change to
    // the list has to be made in both places.
    for (const char* c : colunas) r.push_back(q.FieldByName(c)->GetValue());
    linhas.push_back(std::move(r));
  }
  return linhas;
}

constexpr const char* kLeIBSCBS = "SELECT * FROM TabelaTIPIIBSCBS\nWHERE\nIDTabTIPI = :Par0";
constexpr const char* kLeCredPres = "SELECT * FROM TabelaTIPICredPres\nWHERE\nIDTabTIPI = :Par0";

// A null rate becomes an empty text, while a stored 0 shows as "0,00"; 7.5 shows as "7,50".
std::string Taxa2(const db::Value& v) { return v.IsNull() ? std::string() : number::FixedDecimal(v.ToDouble(), 2, ','); }

// Keeps digits, comma and minus sign and drops everything else, so "60,00 %" becomes "60,00" and
// "1.234,5" becomes "1234,5".
std::string SoNumero(const std::string& s) {
  std::string out;
  for (char c : s)
    if ((c >= '0' && c <= '9') || c == ',' || c == '-') out += c;
  return out;
}

void Cabecalho(TStringGrid* g, std::initializer_list<std::pair<const char*, int>> colunas) {
  g->SetColCount(static_cast<int>(colunas.size()));
  g->SetFixedCols(0);
  // Just the title row at first; the functions that fill the grid add the data rows from row 1 on.
  g->SetRowCount(1);
  g->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goRowSelect});
  int i = 0;
  for (auto [titulo, largura] : colunas) {
    g->SetCells(i, 0, titulo);
    // The index grows here and not in the line above, so title and width go to the same column.
    g->SetColWidths(i++, largura);
  }
}

}  // namespace

TCadNCMForm1::TCadNCMForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadNCMForm1", "Tabela de NCM, CEST, IPI e IVA (Tabela TIPI)"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  CadNCMForm1 = this;
  SetGlobal(CadNCMForm1);
  SetKeyPreview(true);
  core::TitleBar bar = JanelaRegistro(this, 1000, 640, "   Tabela de NCM, CEST, IPI e IVA (Tabela TIPI)", true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  CaixasFormulario c(this, "LabelNCM");
  Edit1 = c.Edit("Edit1", corpo, "Localizar NCM", 8, 6, 200, 0);
  auto* grupo = new TGroupBox(this, "GroupBox1", corpo);
  grupo->SetBounds(220, 4, 770, 62);
  grupo->SetCaption("LANÇAR NOVO REGISTRO");
  Edit2 = c.Edit("Edit2", grupo, "NCM", 8, 14, 120, 12);
  Edit3 = c.Edit("Edit3", grupo, "Alíquota de IPI", 136, 14, 110, 0);
  Edit4 = c.Edit("Edit4", grupo, "CEST", 254, 14, 120, 12);
  ComboBox1 = c.Combo("ComboBox1", grupo, "Ind. Esc. Relevante", 382, 14, 130, {"S", "N"});
  ComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  // Nothing is chosen at first. The empty text then reaches GravaNCM, which stores "N" for it.
  ComboBox1->SetItemIndex(-1);
  BtnGravar = c.Botao("BitBtn1", grupo, "Gravar", 524, 22, 100);

  DBGrid1 = new TStringGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 74, 260, 480);
  Cabecalho(DBGrid1, {{"NCM", 120}, {"% Alíquota IPI", 110}});
  PageControl1 = new TPageControl(this, "PageControl1", corpo);
  PageControl1->SetBounds(276, 74, 714, 480);
  TabCEST = new TTabSheet(this, "TabSheet1", PageControl1);
  TabCEST->SetCaption("CEST");
  TabIBSCBS = new TTabSheet(this, "TabSheet2", PageControl1);
  TabIBSCBS->SetCaption("IBS, CBS e IS");
  DBGrid2 = new TStringGrid(this, "DBGrid2", TabCEST);
  DBGrid2->SetBounds(4, 4, 700, 250);
  Cabecalho(DBGrid2, {{"CEST", 100}, {"Descrição", 460}, {"Ind. Esc. Relevante", 120}});
  DBGrid3 = new TStringGrid(this, "DBGrid3", TabCEST);
  DBGrid3->SetBounds(4, 260, 300, 180);
  Cabecalho(DBGrid3, {{"UF", 60}, {"% Alíquota IVA", 120}});

  auto* fcst = new TGroupBox(this, "GroupBox2", TabIBSCBS);
  fcst->SetBounds(4, 4, 700, 150);
  fcst->SetCaption("CST IBS/CBS");
  ComboCSTIBSCBS = c.Combo("DBLookupComboBox1", fcst, "CST IBS/CBS", 8, 16, 680, {});
  ComboClassTrib = c.Combo("DBLookupComboBox2", fcst, "CST cClassTrib IBS/CBS", 8, 58, 680, {});
  EditIBSUF = c.Edit("Edit5", fcst, "Alíq. IBS UF", 8, 100, 100, 0);
  EditIBSMun = c.Edit("Edit6", fcst, "Alíq. IBS Mun.", 116, 100, 100, 0);
  EditCBS = c.Edit("Edit7", fcst, "Alíq. CBS", 224, 100, 100, 0);
  BtnGravarCST = c.Botao("SpeedButton1", fcst, "Gravar CST IBS/CBS", 340, 110, 160);
  BtnExcluirCST = c.Botao("SpeedButton2", fcst, "Excluir CST IBS/CBS", 508, 110, 170);
  auto* fcred = new TGroupBox(this, "GroupBox3", TabIBSCBS);
  fcred->SetBounds(4, 158, 700, 108);
  fcred->SetCaption("Crédito Presumido");
  ComboCredPres = c.Combo("DBLookupComboBox3", fcred, "CST Crédito Presumido", 8, 16, 680, {});
  EditCredIBS = c.Edit("Edit8", fcred, "% Créd. Pres. IBS", 8, 58, 120, 0);
  EditCredCBS = c.Edit("Edit9", fcred, "% Créd. Pres. CBS", 136, 58, 120, 0);
  BtnGravarCred = c.Botao("SpeedButton3", fcred, "Gravar Créd. Pres.", 340, 68, 160);
  BtnExcluirCred = c.Botao("SpeedButton4", fcred, "Excluir Créd. Pres.", 508, 68, 170);
  auto* fis = new TGroupBox(this, "GroupBox4", TabIBSCBS);
  fis->SetBounds(4, 270, 700, 108);
  fis->SetCaption("CST IS");
  c.Combo("DBLookupComboBox4", fis, "CST IS", 8, 16, 330, {});
  c.Combo("DBLookupComboBox5", fis, "CST cClassTrib IS", 346, 16, 340, {});
  c.Edit("Edit10", fis, "Alíq. IS", 8, 58, 100, 0);
  c.Botao("SpeedButton5", fis, "Gravar CST IS", 340, 68, 160);
  c.Botao("SpeedButton6", fis, "Excluir CST IS", 508, 68, 170);

  LabelAviso = new TLabel(this, "Label10", corpo);
  LabelAviso->SetBounds(8, 562, 700, 18);
  LabelAviso->SetCaption("A atualização e manutenção desta tabela é de interia responsabilidade do emitente da NFe");
  BtnExcluir = c.Botao("BitBtn2", corpo, "Excluir", 880, 558, 110);
  PanelStatusBar = new TPanel(this, "PanelStatusBar", corpo);
  PanelStatusBar->SetBounds(8, 594, 982, 22);
  PanelStatusBar->SetCaption("   F2 = Recarregar Tabela CEST   |");
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(500);
  // Switches the notice between blue and red at each tick, every 500 ms. OnShow starts the timer
  // and OnClose stops it, so it does not run behind a closed form.
  Timer1->OnTimer = [this](TObject*) {
    azul_ = !azul_;
    LabelAviso->Font().SetColor(core::AjustaCorTema(azul_ ? RGB(0, 0, 255) : RGB(255, 0, 0)));
  };

  BtnGravar->OnClick = [this](TObject*) { Gravar(); };
  BtnExcluir->OnClick = [this](TObject*) { Excluir(); };
  BtnGravarCST->OnClick = [this](TObject*) { GravarCST(); };
  BtnExcluirCST->OnClick = [this](TObject*) { ExcluirCST(); };
  BtnGravarCred->OnClick = [this](TObject*) { GravarCred(); };
  BtnExcluirCred->OnClick = [this](TObject*) { ExcluirCred(); };
  // The focus test limits the reload to a choice made in this box. Loading the classes also blanks
  // the class chosen before. The list itself does not depend on the CST picked.
  ComboCSTIBSCBS->OnClick = [this](TObject*) {
    if (ComboCSTIBSCBS->Focused() && !ComboCSTIBSCBS->Text().empty()) CarregaClassificacoes();
  };
  ComboCredPres->OnClick = [this](TObject*) {
    if (ComboCredPres->Focused() && !ComboCredPres->Text().empty()) EscolheCredito();
  };
  // Row 0 is the title row. Comparing with atual_ avoids reading the details again when the row is
  // already current, as it is when VaiPara moves the grid. In an empty table the blank row 1 can
  // be selected; atual_ is then 0 with no entry behind it, which NCMAtual and IDPKAtual allow for.
  DBGrid1->OnSelectCell = [this](TObject*, int, int row, bool&) {
    if (row >= 1 && row - 1 != atual_) {
      atual_ = row - 1;
      MudouNCM();
    }
  };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    std::string t = Edit1->Text();
    if (t.empty() || !Edit1->Focused()) return;
    // rfind with position 0 tests for a prefix. The list is sorted by NCM, so typing "84" goes to
    // the first code that begins with 84; without a match the current row stays.
    for (std::size_t i = 0; i < ncms_.size(); ++i)
      if (ncms_[i].second.rfind(t, 0) == 0) {
        VaiPara(static_cast<int>(i));
        return;
      }
  };
  PageControl1->OnChange = [this](TObject*) { MudouAba(); };
  // Deletes the CSV beside the program and asks for a restart; the table itself is not reloaded
  // here. handled is set first, so F2 is used up even when the file is absent. The calls taking an
  // error_code report failures through it instead of throwing.
  OnShortCut = [](WORD key, TShiftState, bool& handled) {
    if (key != VK_F2) return;
    handled = true;
    std::filesystem::path csv = paths::ExeDir() / "TabelaCest18.1A.csv";
    std::error_code ec;
    if (!std::filesystem::exists(csv, ec)) return;
    std::filesystem::remove(csv, ec);
    ShowMessage("A T E N Ç Ã O!\r\rFeche o Sistema QUINV e abra-o novamente para que a tabela CEST seja recarregada!");
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    PageControl1->SetActivePage(TabCEST);
  };
  // RelistaNCM also refreshes the detail grids and the open tab, so the form needs no other
  // loading when it is shown.
  OnShow = [this](TObject*) {
    RelistaNCM();
    Timer1->SetEnabled(true);
  };
  OnClose = [this](TObject*, TCloseAction&) { Timer1->SetEnabled(false); };
  Created();
}

// The range test covers an empty list and the blank grid row; both give an empty code.
std::string TCadNCMForm1::NCMAtual() const {
  return atual_ >= 0 && atual_ < static_cast<int>(ncms_.size()) ? ncms_[static_cast<std::size_t>(atual_)].second
                                                                  : std::string();
}

// 0 stands for no current NCM.
int TCadNCMForm1::IDPKAtual() const {
  return atual_ >= 0 && atual_ < static_cast<int>(ncms_.size()) ? ncms_[static_cast<std::size_t>(atual_)].first : 0;
}

// atual_ is set before the grid is moved, so that OnSelectCell finds the row already current and
// MudouNCM is run from here. An index outside the list is ignored.
void TCadNCMForm1::VaiPara(int index) {
  if (index < 0 || index >= static_cast<int>(ncms_.size())) return;
  atual_ = index;
  DBGrid1->SetRow(index + 1);
  MudouNCM();
}

// Reads the table anew and keeps atual_ as a position, not as a key. After an insert the same
// position may hold another NCM, which is why MostraNCM searches by IDPK afterwards.
void TCadNCMForm1::RelistaNCM() {
  ncms_.clear();
  auto linhas = sql::All(*conn_, "SELECT IDPK, NCM, AliquotaIPI FROM TabelaTIPI ORDER BY NCM");
  // At least one row is kept below the titles. Its cells are emptied first, so an empty table does
  // not go on showing the last NCM deleted.
  DBGrid1->SetRowCount(std::max<int>(2, static_cast<int>(linhas.size()) + 1));
  DBGrid1->SetCells(0, 1, "");
  DBGrid1->SetCells(1, 1, "");
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    ncms_.emplace_back(sql::Int(linhas[i][0]), sql::Text(linhas[i][1]));
    DBGrid1->SetCells(0, static_cast<int>(i) + 1, sql::Text(linhas[i][1]));
    DBGrid1->SetCells(1, static_cast<int>(i) + 1, Taxa2(linhas[i][2]));
  }
  // Deleting the last of five NCMs leaves atual_ at 4 with four entries, so it becomes 3. With no
  // entries left it becomes -1, and the next line moves it to 0 once there are rows again.
  if (atual_ >= static_cast<int>(ncms_.size())) atual_ = static_cast<int>(ncms_.size()) - 1;
  if (atual_ < 0 && !ncms_.empty()) atual_ = 0;
  if (atual_ >= 0) DBGrid1->SetRow(atual_ + 1);
  // Runs even when the list is empty, so the detail grids follow the new state.
  MudouNCM();
}

// Fills the IVA and CEST grids, both looked up by the NCM code. The IBS/CBS and credit rows are
// looked up by IDPK in MudouAba.
void TCadNCMForm1::MudouNCM() {
  std::string ncm = NCMAtual();
  auto iva = Linhas(conn_, "SELECT *\nFROM TabelaIVAUF\nWHERE\n(NCM) = :Par0", ncm, {"UF", "AliquotaIVA"});
  DBGrid3->SetRowCount(std::max<int>(2, static_cast<int>(iva.size()) + 1));
  DBGrid3->SetCells(0, 1, "");
  DBGrid3->SetCells(1, 1, "");
  for (std::size_t i = 0; i < iva.size(); ++i) {
    DBGrid3->SetCells(0, static_cast<int>(i) + 1, sql::Text(iva[i][0]));
    DBGrid3->SetCells(1, static_cast<int>(i) + 1, Taxa2(iva[i][1]));
  }
  auto cest = Linhas(conn_, "SELECT *\nFROM TabelaCEST\nWHERE\n(NCM) = :Par0", ncm, {"CEST", "Descricao", "Relevante"});
  DBGrid2->SetRowCount(std::max<int>(2, static_cast<int>(cest.size()) + 1));
  for (int col = 0; col < 3; ++col) DBGrid2->SetCells(col, 1, "");
  for (std::size_t i = 0; i < cest.size(); ++i)
    for (int col = 0; col < 3; ++col) DBGrid2->SetCells(col, static_cast<int>(i) + 1, sql::Text(cest[i][col]));
  // The tax tab belongs to the same NCM, so it has to be refreshed with the grids.
  MudouAba();
}

// The text is blanked as well, since a choice from the old list could otherwise stay on screen
// without an entry behind it.
void TCadNCMForm1::Preenche(TComboBox* combo, const std::vector<Opcao>& opcoes) {
  combo->Items().Clear();
  for (const auto& o : opcoes) combo->Items().Add(o.texto);
  combo->SetText("");
}

// Finds the entry by its full text, so a text that matches none gives null. The pointer refers
// into the vector and is valid until the list is loaded again; callers must finish with it before
// MudouAba.
const TCadNCMForm1::Opcao* TCadNCMForm1::Escolhida(const TComboBox* combo, const std::vector<Opcao>& opcoes) {
  std::string t = combo->Text();
  for (const auto& o : opcoes)
    if (!t.empty() && o.texto == t) return &o;
  return nullptr;
}

// The text stays blank when the id is not in the list, for instance when a stored row points to a
// class or credit of a table version that is not in force.
void TCadNCMForm1::Seleciona(TComboBox* combo, const std::vector<Opcao>& opcoes, int id) {
  combo->SetText("");
  for (const auto& o : opcoes)
    if (o.id == id) combo->SetText(o.texto);
}

// Lists the classes of the version marked 'S'. The entries take columns 1, 2 and 6: the ID, the
// code and the combined text shown in the box. Preenche then blanks the box, so a stored class has
// to be selected after this call.
void TCadNCMForm1::CarregaClassificacoes() {
  classes_.clear();
  for (const auto& r : sql::All(*conn_,
                                "SELECT V.TabVigente, C.ID, C.CCLASSTRIB, C.PREDIBS, C.PREDCBS, C.INDREDUTORBC, "
                                "TRIM(C.CCLASSTRIB) || ' - ' || TRIM(C.DESCRICAOCSTIBSCBS) || ' - ' || "
                                "TRIM(C.NOMECLASSTRIB) AS Descricao "
                                "FROM VERSAOTABELACLASSTRIB V JOIN TABELACLASSTRIB C ON C.IDVersaoTabClassTrib = V.ID "
                                "WHERE V.TABVIGENTE = 'S' ORDER BY C.CCLASSTRIB"))
    classes_.push_back({sql::Int(r[1]), sql::Text(r[2]), sql::Text(r[6])});
  Preenche(ComboClassTrib, classes_);
}

// Prepares the tab in front. On the CEST tab it empties the option lists and enables the button
// for a new NCM; on the tax tab it loads the lists, shows the rows of the current NCM and disables
// that button.
void TCadNCMForm1::MudouAba() {
  if (PageControl1->ActivePage() == TabCEST) {
    csts_.clear();
    classes_.clear();
    creditos_.clear();
    BtnGravar->SetEnabled(true);
    return;
  }
  csts_.clear();
  for (const auto& r : sql::All(*conn_,
                                "SELECT\n"
                                "TbCST.ID,\n"
                                "TbCST.CSTIBSCBS,\n"
                                "  TRIM(TbCST.CSTIBSCBS) || ' - ' || TRIM(TbCST.DESCRICAOCSTIBSCBS) AS Descricao\n"
                                "FROM TABELACSTIBSCBS TbCST\n"
                                "ORDER BY TbCST.CSTIBSCBS"))
    csts_.push_back({sql::Int(r[0]), sql::Text(r[1]), sql::Text(r[2])});
  creditos_.clear();
  // COALESCE keeps the text usable: joining a null with || would make the whole description null.
  // The query returns the CBS rate (r[4]) before the IBS rate (r[5]), and the entry takes them in
  // the opposite order.
  for (const auto& r : sql::All(*conn_,
                                "SELECT C.ID, C.CCREDPRES, C.DESCRICAO, C.IDVERSAOTABELACREDPRES, C.ALIQUOTACBS, "
                                "C.ALIQUOTAIBS, TRIM(C.CCREDPRES) || ' - ' || TRIM(COALESCE(C.DESCRICAO, '')) || ' - ' "
                                "|| TRIM(COALESCE(C.LC214_2025, '')) AS Descricao1 "
                                "FROM TABELACREDPRES C JOIN VersaoTabelaCredPres V ON V.ID = C.IDVERSAOTABELACREDPRES "
                                "WHERE COALESCE(V.TABVIGENTE, 'N') = 'S' ORDER BY C.ID"))
    creditos_.push_back({sql::Int(r[0]), sql::Text(r[1]), sql::Text(r[6]), sql::Text(r[5]), sql::Text(r[4])});
  Preenche(ComboCSTIBSCBS, csts_);
  Preenche(ComboCredPres, creditos_);
  // The classes are loaded just when a CST is chosen or the NCM has a stored row, so the box
  // starts empty.
  ComboClassTrib->Items().Clear();
  ComboClassTrib->SetText("");
  // Emptied before the reads, so an NCM without a row does not show the rates of the previous one.
  for (auto* e : {EditIBSUF, EditIBSMun, EditCBS, EditCredIBS, EditCredCBS}) e->SetText("");
  int idpk = IDPKAtual();
  auto ibs_linhas =
      Linhas(conn_, kLeIBSCBS, idpk, {"IDTabIBSCBS", "IDTabcClassTrib", "AliquotaIBSUF", "AliquotaIBSMun", "AliquotaCBS"});
  if (!ibs_linhas.empty()) {
    const sql::Row* ibs = &ibs_linhas.front();
    Seleciona(ComboCSTIBSCBS, csts_, sql::Int((*ibs)[0]));
    // Has to come between the two selections: it fills the class list that the next line searches
    // and blanks the box that line sets.
    CarregaClassificacoes();
    Seleciona(ComboClassTrib, classes_, sql::Int((*ibs)[1]));
    EditIBSUF->SetText(Taxa2((*ibs)[2]));
    EditIBSMun->SetText(Taxa2((*ibs)[3]));
    EditCBS->SetText(Taxa2((*ibs)[4]));
  }
  auto cred_linhas = Linhas(conn_, kLeCredPres, idpk, {"IDTabCredPres", "PerCredPresIBS", "PerCredPresCBS"});
  if (!cred_linhas.empty()) {
    const sql::Row* cred = &cred_linhas.front();
    Seleciona(ComboCredPres, creditos_, sql::Int((*cred)[0]));
    EditCredIBS->SetText(Taxa2((*cred)[1]));
    EditCredCBS->SetText(Taxa2((*cred)[2]));
  }
  BtnGravar->SetEnabled(false);
}

// Copies the rates of the chosen credit into the boxes as a proposal. They can still be edited,
// and GravarCred stores what the boxes hold then.
void TCadNCMForm1::EscolheCredito() {
  if (const Opcao* o = Escolhida(ComboCredPres, creditos_)) {
    EditCredIBS->SetText(SoNumero(o->aliq_ibs));
    EditCredCBS->SetText(SoNumero(o->aliq_cbs));
  }
}

// Stores a new NCM and, with a CEST, asks for its description halfway through. GravaNCM calls back
// after the NCM is committed, so MostraNCM can already read it from the table.
void TCadNCMForm1::Gravar() {
  NovaNCM n{Edit2->Text(), Edit3->Text(), Edit4->Text(), "", ComboBox1->Text()};
  int idpk = 0;
  try {
    // The description is asked once the NCM and its IPI rate were accepted.
    idpk = GravaNCM(*conn_, n, [this](int nova) {
      // The stored NCM is the current one while its CEST is described.
      MostraNCM(nova);
      std::string descricao;
      InputQuery("Descrição da CEST", "Descrição: ", descricao);
      return descricao;
    });
  } catch (const RegistroFiscalRecusado& e) {
    ShowMessage(e.Message());
    // Tells the two refusals apart: with an empty NCM the other boxes keep their content for
    // completion, while a code already stored clears the entry.
    if (!n.NCM.empty())
      for (auto* e2 : {Edit2, Edit3, Edit4}) e2->SetText("");
    if (!n.NCM.empty()) ComboBox1->SetItemIndex(-1);
    return;
  }
  // Needed even though the callback already showed the NCM: the CEST row was stored after that and
  // appears just with this second read.
  MostraNCM(idpk);
  for (auto* e : {Edit2, Edit3, Edit4}) e->SetText("");
  ComboBox1->SetItemIndex(-1);
  Edit2->SetFocus();
  core::TToastMsg::GravacaoSucesso();
}

// Lists the table again and then looks for the key, because the position of a new NCM depends on
// the sort order. An IDPK not found leaves the row RelistaNCM settled on.
void TCadNCMForm1::MostraNCM(int idpk) {
  RelistaNCM();
  for (std::size_t i = 0; i < ncms_.size(); ++i)
    if (ncms_[i].first == idpk) VaiPara(static_cast<int>(i));
}

void TCadNCMForm1::Excluir() {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  if (ncms_.empty()) return;
  ExcluiNCM(*conn_, IDPKAtual());
  for (auto* e : {EditIBSUF, EditIBSMun, EditCBS}) e->SetText("");
  ComboCSTIBSCBS->SetText("");
  ComboClassTrib->SetText("");
  // atual_ is kept or lowered there, so the neighbour of the deleted NCM becomes current.
  RelistaNCM();
}

// Gathers the choices and rates of the tax tab. A box without a matching entry leaves its ID at 0,
// which GravaCSTIBSCBS refuses; the form then keeps what was typed.
void TCadNCMForm1::GravarCST() {
  if (ncms_.empty()) return;
  const Opcao* cst = Escolhida(ComboCSTIBSCBS, csts_);
  const Opcao* classe = Escolhida(ComboClassTrib, classes_);
  CSTIBSCBS dados;
  if (cst) {
    dados.IDTabIBSCBS = cst->id;
    dados.CST = cst->codigo;
  }
  if (classe) {
    dados.IDTabcClassTrib = classe->id;
    dados.cClassTrib = classe->codigo;
  }
  dados.AliquotaIBSUF = EditIBSUF->Text();
  dados.AliquotaIBSMun = EditIBSMun->Text();
  dados.AliquotaCBS = EditCBS->Text();
  try {
    GravaCSTIBSCBS(*conn_, IDPKAtual(), dados);
  } catch (const RegistroFiscalRecusado& e) {
    ShowMessage(e.Message());
    return;
  }
  // Reads the stored row back, so the boxes show what was saved: "7,5" returns as "7,50", and "0",
  // stored as null, returns blank.
  MudouAba();
}

void TCadNCMForm1::ExcluirCST() {
  int idpk = IDPKAtual();
  // Without a stored row there is nothing to confirm, so the question is skipped. The ID column is
  // read just to see whether a row exists.
  if (Linhas(conn_, kLeIBSCBS, idpk, {"ID"}).empty()) return;
  if (!Confirmacao("Confirma a limpeza de todos os dados do IBS e CBS?")) return;
  ExcluiCSTIBSCBS(*conn_, idpk);
  // The boxes are emptied here and not through MudouAba, so the option lists stay loaded for a new
  // choice.
  for (auto* e : {EditIBSUF, EditIBSMun, EditCBS}) e->SetText("");
  ComboCSTIBSCBS->SetText("");
  ComboClassTrib->SetText("");
  ComboCSTIBSCBS->SetFocus();
}

void TCadNCMForm1::GravarCred() {
  if (ncms_.empty()) return;
  CredPresNCM dados;
  // Without a matching entry the ID stays 0 and GravaCredPresNCM refuses it. The percentages come
  // from the boxes and may differ from those EscolheCredito proposed.
  if (const Opcao* o = Escolhida(ComboCredPres, creditos_)) dados.IDTabCredPres = o->id;
  dados.PerCredPresIBS = EditCredIBS->Text();
  dados.PerCredPresCBS = EditCredCBS->Text();
  try {
    GravaCredPresNCM(*conn_, IDPKAtual(), dados);
  } catch (const RegistroFiscalRecusado& e) {
    ShowMessage(e.Message());
    return;
  }
  MudouAba();
}

void TCadNCMForm1::ExcluirCred() {
  int idpk = IDPKAtual();
  // Same order as ExcluirCST: look for a row, ask, then delete. The IBS/CBS row and its boxes are
  // not touched.
  if (Linhas(conn_, kLeCredPres, idpk, {"ID"}).empty()) return;
  if (!Confirmacao("Confirma a limpeza de todos os dados do Crédito Presumido?")) return;
  ExcluiCredPresNCM(*conn_, idpk);
  ComboCredPres->SetText("");
  EditCredIBS->SetText("");
  EditCredCBS->SetText("");
  ComboCredPres->SetFocus();
}

}  // namespace quinvo::registries
