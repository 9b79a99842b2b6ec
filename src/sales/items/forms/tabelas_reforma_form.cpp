/*
 * Shows the three tax reform reference tables in a tabbed dialog and manages the stored versions
 * of two of them. Showing the form loads the CST rows; a tab change closes the row queries and
 * loads either those rows again or a version list, whose rows appear once a version is chosen. The
 * two versioned tabs share one set of methods, driven by an AbaVersoes record that carries their
 * table names and controls. Writes go through the main connection while the grids read through the
 * shared MD_Tb queries, so the writing methods reload the lists afterwards.
 */
#include "sales/items/forms/tabelas_reforma_form.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/items/data/query_rows.h"
#include "support/tax_tables.h"

namespace quinvo::sales {

using namespace quinvo::ui;

namespace {

constexpr const char* kLinkClassTrib =
    "Site Sefaz: Tabela de códigos de classificação tributária, indicadores de CST e crédito presumido do IBS e CBS";
constexpr const char* kLinkCredPres = "Site Sefaz: Tabela de código de crédito presumido do IBS e CBS";

// Runs one statement that returns no rows. Values are bound by position from index 0, so their
// order in `args` must match the order of the ? marks in the SQL.
void Executa(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> args = {}) {
  auto st = c.Prepare(sql);
  int i = 0;
  for (const db::Value& a : args) st->Bind(i++, a);
  st->Execute();
}

// The bottom edge stays at 470 wherever the grid starts: y = 60 gives a height of 410, y = 78
// gives 392. The columns are listed by hand, so a field absent from `colunas` is not shown even
// though the queries select the whole row.
TDBGrid* Grade(TComponent* o, TWinControl* pai, TDataSource* fonte,
               const std::vector<std::pair<const char*, const char*>>& colunas, int y) {
  auto* g = new TDBGrid(o, "", pai);
  g->SetBounds(4, y, 1180, 470 - y);
  for (const auto& [campo, titulo] : colunas) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 110;
  }
  g->SetDataSource(fonte);
  return g;
}

TSpeedButton* Botao(TComponent* o, TWinControl* pai, std::string_view nome, const char* texto, int x, int y, int w) {
  auto* b = new TSpeedButton(o, nome, pai);
  b->SetBounds(x, y, w, 26);
  b->SetCaption(texto);
  return b;
}

// A link label: bold under the mouse; `encolhe` also drops to 7 points.
TLabel* Link(TComponent* o, TWinControl* pai, std::string_view nome, const char* texto, int y, const std::string* url,
             bool encolhe) {
  auto* l = new TLabel(o, nome, pai);
  l->SetBounds(4, y, 900, 16);
  l->SetCaption(texto);
  l->Font().SetColor(clBlue);
  l->OnMouseMove = [l, encolhe](TObject*, TShiftState, int, int) {
    l->Font().SetStyle({fsBold});
    if (encolhe) l->Font().SetSize(7);
  };
  l->OnMouseLeave = [l, encolhe](TObject*) {
    l->Font().SetStyle({});
    if (encolhe) l->Font().SetSize(8);
  };
  l->OnClick = [url](TObject*) {
    // Both the handler and the address are read at the click, so a setting changed after the form
    // was built still takes effect. `url` is a pointer kept by the label, so the string must
    // outlive it, as the form's static addresses do.
    const auto& abre = TVendasTabelasCSTIBSCBSCredPresForm1::AbreEndereco;
    if (abre) {
      abre(*url);
    } else {
      QDesktopServices::openUrl(QUrl(QString::fromStdString(*url)));
    }
  };
  return l;
}

}  // namespace

// The time of day is dropped and a blank mark becomes N. For example " 1.10 ", created on 5 March
// 2025 at 14:30 with an empty `vigente`, gives "1.10 | 05/03/2025 | Vigente: N".
std::string TVendasTabelasCSTIBSCBSCredPresForm1::VersaoExibicao(const std::string& versao, const DateTime& criacao,
                                                                  const std::string& vigente) {
  const std::string v = text::Trim(vigente);
  return text::Trim(versao) + " | " + convert::FormatDate(DatePart(criacao)) + " | Vigente: " + (v.empty() ? "N" : v);
}

TVendasTabelasCSTIBSCBSCredPresForm1::TVendasTabelasCSTIBSCBSCredPresForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasTabelasCSTIBSCBSCredPresForm1", "Tabelas CST, IBS, CBS e Créd. Pres.", 1200, 580) {
  SetGlobal(VendasTabelasCSTIBSCBSCredPresForm1);
  SetCaption("Tabelas CST, IBS, CBS e Créd. Pres.");
  BitBtn1->SetVisible(false);
  // These fields are all that tells the two tables apart in the SQL. The name pointers have no
  // default in AbaVersoes, so they need their values before a handler builds a statement from
  // them.
  ClasTrib.tabela_versao = "VersaoTabelaClassTrib";
  ClasTrib.tabela = "TabelaClassTrib";
  ClasTrib.coluna_versao = "IDVersaoTabClassTrib";
  ClasTrib.so_nfe = true;
  CredPres.tabela_versao = "VersaoTabelaCredPres";
  CredPres.tabela = "TabelaCredPres";
  CredPres.coluna_versao = "IDVersaoTabelaCredPres";
  CredPres.so_nfe = false;

  // Created before the tabs because CriaAba uses it as their parent.
  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(4, 4, 1192, 500);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Cód. Sit. Trib. (CST) IBS e CBS");
  SpeedButton_Baixar_CST = Botao(this, TabSheet1, "SpeedButton_Baixar_CST", "Baixar Tabelas CST", 4, 4, 180);
  Label_CST_Link = Link(this, TabSheet1, "Label_CST_Link", kLinkClassTrib, 36, &EnderecoTabelaClassTrib, false);
  DataSource_CST = new TDataSource(this, "DataSource_CST");
  // Without MD_Tb the grid stays unbound; CarregaCST and Linhas make the same test before they
  // touch a query.
  if (MD_Tb) DataSource_CST->SetDataSet(MD_Tb->ZQyTabelaCSTIBSCBS);
  DBGrid_CST = Grade(this, TabSheet1, DataSource_CST,
                     {{"CSTIBSCBS", "CST IBS/CBS"},
                      {"DESCRICAOCSTIBSCBS", "Descrição"},
                      {"IND_GIBSCBS", "Válido p/ IBS e CBS"},
                      {"IND_GIBSCBSMONO", "Aplicável somente Monofásico"},
                      {"IND_GRED", "Admite Redução BC IBS/CBS"},
                      {"IND_GDIF", "Indica Possibilidade Diferimento"},
                      {"IND_GTRANSFCRED", "Permite Transf. Crédito"},
                      {"IND_REDUTORBC", "Ind. Redução BC"}},
                     60);
  DBGrid_CST->SetName("DBGrid_CST");

  CriaAba(ClasTrib, "ClasTrib", "Classificação Tributária (cClasTrib)", "Versão Tabela cClasTrib",
          {{"CSTIBSCBS", "CST IBS/CBS"},
           {"DESCRICAOCSTIBSCBS", "Descrição CST IBS/CBS"},
           {"CCLASSTRIB", " cClasTrib "},
           {"NOMECLASSTRIB", "Nome cClasTrib"},
           {"DESCRICAOCLASSTRIB", "Descrição cClasTrib"},
           {"LCREDACAO", "LC Redação"},
           {"LC214_25", "LC 214/2025"},
           {"REGULAMENTOCBS", "Regulamento CBS"},
           {"REGULAMENTOIBS", "Regulamento IBS"},
           {"TIPOALIQUOTA", "Tipo Alíquota"},
           {"PREDIBS", "% Red. IBS"},
           {"PREDCBS", "% Red. CBS"},
           {"INDREDUTORBC", "Ind. Redutor BC"},
           {"INDGTRIBREGULAR", "Ind. gTrib. Regular"},
           {"INDCREDPRES", "Ind. Cred. Pres."},
           {"INDMONO", "Ind. Mono"},
           {"INDMONORETEN", "Ind. Mono Reten."},
           {"INDMONORET", "Ind. Mono Ret."},
           {"TPDOACAO", "Tipo Doação"},
           {"TPRBSN", "Tipo Rec. SN"},
           {"INDESTORNOCRED", "Ind. Estorno Créd."},
           {"DINIVIG", "Data Início Vigência"},
           {"DFIMVIG", "Data Fim Vigência"},
           {"DATAATUALIZACAO", "Data Atualização"},
           {"INDNFEABI", "Ind. NFe ABI"},
           {"INDNFE", "Ind. NFe"},
           {"INDNFCE", "Ind. NFCe"},
           {"INDCTE", "Ind. CTe"},
           {"INDCTEOS", "Ind. CTe OS"},
           {"INDBPE", "Ind. BPe"},
           {"INDBPETA", "Ind.  BPe TA"},
           {"INDBPETM", "Ind. BPe TM"},
           {"INDNF3E", "Ind. NF3e"},
           {"INDNFSE", "Ind. NFSe"},
           {"INDNFSEVIA", "Ind. NFSe VIA"},
           {"INDNFCOM", "Ind. NF COM"},
           {"INDNFAG", "Ind. NF AG"},
           {"INDNFGAS", "Ind. NF GAS"},
           {"INDDERE", "Ind. DERe"},
           {"ANEXO", "Anexo"}},
          kLinkClassTrib, &EnderecoTabelaClassTrib);
  CriaAba(CredPres, "CredPres", "Crédito Presumido (cCredPres)", "Versão Tabela cCredPres",
          {{"CCREDPRES", "Cód. Créd. Pres."},
           {"DESCRICAO", "Descrição"},
           {"LC214_2025", "LC 214/2025"},
           {"APROPRIAVIANF", "Apropria via NF?"},
           {"APROPRIAVIAEVENTO", "Apropria via Evento?"},
           {"INDDEDUZCREDPRES", "Ind. Deduz. Créd. Pres."},
           {"INDCREDPRESCBS", "Ind. Créd. Pres. CBS"},
           {"INDCREDPRESIBS", "Ind. Créd. Pres. IBS"},
           {"ALIQUOTACBS", "Alíquota CSB"},
           {"ALIQUOTAIBS", "Alíquota IBS"},
           {"CCLASSNOTAREFERENCIADA", "cClass NF Referenciada"}},
          kLinkCredPres, &EnderecoTabelaCredPres);

  PageControl1->SetActivePage(TabSheet1);
  // Connected after the first page is set, so that choice cannot run MudaAba. The first load is
  // left to AoMostrar.
  PageControl1->OnChange = [this](TObject*) { MudaAba(); };
  SpeedButton_Baixar_CST->OnClick = [this](TObject*) { Baixa(nullptr); };
  AoMostrar = [this] { CarregaCST(); };
  OnClose = [](TObject*, TCloseAction&) {
    // The queries belong to MD_Tb, not to this form, so destroying the dialog would not close
    // them.
    if (!MD_Tb) return;
    for (db::Query* q : {MD_Tb->ZQyTabelaCSTIBSCBS, MD_Tb->ZQyVersaoTabelaCSTIBSCBS, MD_Tb->ZQyTabelaClassTrib,
                         MD_Tb->ZQyVersaoTabelaClassTrib, MD_Tb->ZQyTabelaCredPresumido,
                         MD_Tb->ZQyVersaoTabelaCredPresumido})
      q->Close();
  };
  Created();
}

TVendasTabelasCSTIBSCBSCredPresForm1::~TVendasTabelasCSTIBSCBSCredPresForm1() {
  // Only the instance the global points to may clear it; otherwise destroying one form would lose
  // the pointer to another.
  if (VendasTabelasCSTIBSCBSCredPresForm1 == this) VendasTabelasCSTIBSCBSCredPresForm1 = nullptr;
}

// Builds and wires one versioned tab. `a` must be the member ClasTrib or CredPres itself: its
// address is compared with ClasTrib to pick names, captions and the query, and the handlers keep a
// reference to it after this method returns. A local copy would be taken for CredPres and leave
// those references dangling.
void TVendasTabelasCSTIBSCBSCredPresForm1::CriaAba(AbaVersoes& a, std::string_view sufixo, const char* titulo,
                                                   const char* rotulo,
                                                   const std::vector<std::pair<const char*, const char*>>& colunas,
                                                   const char* link, const std::string* endereco) {
  const std::string s(sufixo);
  a.aba = new TTabSheet(this, "TabSheet" + std::string(&a == &ClasTrib ? "2" : "3"), PageControl1);
  a.aba->SetCaption(titulo);
  auto* l = new TLabel(this, "", a.aba);
  l->SetBounds(4, 4, 300, 16);
  l->SetCaption(rotulo);
  a.versao = new TComboBox(this, "DBLookupComboBox_" + s, a.aba);
  a.versao->SetBounds(4, 22, 420, 24);
  a.versao->SetStyle(TComboBoxStyle::csDropDownList);
  a.excluir = Botao(this, a.aba, "SpeedButton_Excluir_" + s, &a == &ClasTrib ? "Excluir Tabela cClasTrib" : "Excluir Tabela cCredPres", 432, 20, 190);
  a.baixar = Botao(this, a.aba, "SpeedButton_Baixar_" + s, &a == &ClasTrib ? "Baixar Tabelas cClasTrib" : "Baixar Tabelas cCredPres", 630, 20, 190);
  auto* g = new TGroupBox(this, "", a.aba);
  g->SetBounds(830, 2, 350, 50);
  a.vigente = new TCheckBox(this, "CheckBox_" + s, g);
  a.vigente->SetBounds(8, 20, 200, 20);
  a.vigente->SetCaption("Definir como Tab. Vigente");
  a.gravar = Botao(this, g, "SpeedButton_Gravar_" + s, "Gravar", 240, 16, 100);
  a.gravar->SetEnabled(false);
  a.link = Link(this, a.aba, "Label_" + s + "_Link", link, 56, endereco, &a == &ClasTrib);
  a.fonte = new TDataSource(this, "");
  if (MD_Tb) a.fonte->SetDataSet(&a == &ClasTrib ? MD_Tb->ZQyTabelaClassTrib : MD_Tb->ZQyTabelaCredPresumido);
  a.grade = Grade(this, a.aba, a.fonte, colunas, 78);
  a.grade->SetName("DBGrid_" + s);
  a.versao->OnSelect = [this, &a](TObject*) { EscolheVersao(a); };
  // Gravar is enabled only while the box is ticked, so GravaVigente has just one meaning: put the
  // chosen version in force. Unticking the box writes nothing.
  a.vigente->OnClick = [&a](TObject*) { a.gravar->SetEnabled(a.vigente->Checked()); };
  a.gravar->OnClick = [this, &a](TObject*) { GravaVigente(a); };
  a.excluir->OnClick = [this, &a](TObject*) { ExcluiVersao(a); };
  a.baixar->OnClick = [this, &a](TObject*) { Baixa(&a); };
}

// Throws instead of returning null, so callers use the reference without a test. GravaVigente and
// ExcluiVersao call it outside their try blocks, so a closed database shows this message and not
// their own failure text.
db::Connection& TVendasTabelasCSTIBSCBSCredPresForm1::Banco() {
  if (!MD || !MD->ZConnection1) throw Exception("O banco de dados não está aberto.");
  return *MD->ZConnection1;
}

// Maps a tab to the MD_Tb query that feeds its grid. The result is null when MD_Tb does not exist,
// so callers test it.
db::Query* TVendasTabelasCSTIBSCBSCredPresForm1::Linhas(AbaVersoes& a) {
  if (!MD_Tb) return nullptr;
  return &a == &ClasTrib ? MD_Tb->ZQyTabelaClassTrib : MD_Tb->ZQyTabelaCredPresumido;
}

void TVendasTabelasCSTIBSCBSCredPresForm1::CarregaCST() {
  if (!MD_Tb) return;
  db::Query* q = MD_Tb->ZQyTabelaCSTIBSCBS;
  // Closed before the SQL is replaced; opening it again also picks up rows that a download has
  // just stored.
  q->Close();
  q->SQL.Clear();
  q->SQL.Add("SELECT * FROM TabelaCSTIBSCBS ORDER BY CSTIBSCBS");
  q->Open();
}

void TVendasTabelasCSTIBSCBSCredPresForm1::CarregaVersoes(AbaVersoes& a) {
  a.versao->Items().Clear();
  // `ids` and the combo entries are emptied and filled together, so entry k of one describes entry
  // k of the other. Changing only one of them would make a selection point at the wrong version.
  a.ids.clear();
  for (const auto& l : LinhasConsulta(Banco(), std::string("SELECT ID, Versao, DataCriacao, TabVigente FROM ") +
                                                   a.tabela_versao + " ORDER BY DataCriacao")) {
    a.ids.push_back(static_cast<int>(l[0].ToInt64()));
    a.versao->Items().Add(VersaoExibicao(l[1].IsNull() ? "" : l[1].ToText(),
                                         l[2].IsNull() ? DateTime{} : l[2].ToDateTime(),
                                         l[3].IsNull() ? "" : l[3].ToText()));
  }
  // No version is chosen after a reload. A caller that wants to keep one must choose it again by
  // id, since its position may have changed.
  a.versao->SetItemIndex(-1);
}

void TVendasTabelasCSTIBSCBSCredPresForm1::MudaAba() {
  TTabSheet* aba = PageControl1->ActivePage();
  if (MD_Tb) {
    // Drops the rows of the tab being left, so a versioned tab starts with an empty grid until a
    // version is chosen in it.
    for (db::Query* q : {MD_Tb->ZQyTabelaCSTIBSCBS, MD_Tb->ZQyTabelaClassTrib, MD_Tb->ZQyTabelaCredPresumido})
      q->Close();
  }
  if (aba == TabSheet1) {
    CarregaCST();
    return;
  }
  AbaVersoes& a = aba == ClasTrib.aba ? ClasTrib : CredPres;
  // The tick is a pending request, not the state of the chosen version, so it must not carry over
  // from an earlier visit to the tab.
  a.vigente->SetChecked(false);
  a.gravar->SetEnabled(false);
  CarregaVersoes(a);
}

void TVendasTabelasCSTIBSCBSCredPresForm1::EscolheVersao(AbaVersoes& a) {
  const int i = a.versao->ItemIndex();
  // Covers an empty selection (-1); the rows on show are then left as they are.
  if (i < 0 || i >= static_cast<int>(a.ids.size())) return;
  db::Query* q = Linhas(a);
  if (!q) return;
  q->Close();
  q->SQL.Clear();
  // Only the fixed names from the record are joined into the text; the id travels as a parameter.
  // ClasTrib gives "SELECT * FROM TabelaClassTrib WHERE IDVersaoTabClassTrib = :Par0 AND indNFe =
  // '1' ORDER BY ID", and CredPres has no indNFe condition.
  q->SQL.Add(std::string("SELECT * FROM ") + a.tabela + " WHERE " + a.coluna_versao + " = :Par0" +
             (a.so_nfe ? " AND indNFe = '1'" : "") + " ORDER BY ID");
  q->ParamByName("Par0")->SetAsInteger(a.ids[static_cast<size_t>(i)]);
  q->Open();
}

// Meant to follow CarregaVersoes, which leaves nothing selected. If `id` is no longer in the list
// the index stays at -1 and EscolheVersao returns without loading rows.
void TVendasTabelasCSTIBSCBSCredPresForm1::EscolheVersaoPorId(AbaVersoes& a, int id) {
  for (size_t k = 0; k < a.ids.size(); ++k)
    if (a.ids[k] == id) a.versao->SetItemIndex(static_cast<int>(k));
  EscolheVersao(a);
}

void TVendasTabelasCSTIBSCBSCredPresForm1::GravaVigente(AbaVersoes& a) {
  const int i = a.versao->ItemIndex();
  if (i < 0) {
    ShowMessage(kSelecioneVersao);
    return;
  }
  // Copied before the reloads below, which rebuild `ids` and clear the selection. With ids {4, 7,
  // 9} and index 1 this is 7, and 7 still names the same version if the list comes back in another
  // order.
  const int id = a.ids[static_cast<size_t>(i)];
  db::Connection& c = Banco();
  try {
    c.StartTransaction();
    // The mark is removed from all rows before one receives it, in a single transaction, so the
    // commit leaves one version in force. If the second update fails, the rollback brings the
    // previous mark back.
    Executa(c, std::string("UPDATE ") + a.tabela_versao + " SET TabVigente = NULL");
    Executa(c, std::string("UPDATE ") + a.tabela_versao + " SET TabVigente = 'S' WHERE ID = ?", {id});
    c.Commit();
  } catch (const std::exception&) {
    // StartTransaction is inside the try, so the failure may come before any transaction is open.
    if (c.InTransaction()) c.Rollback();
    CarregaVersoes(a);
    EscolheVersaoPorId(a, id);
    ShowMessage("Falha ao gravar!");
    return;
  }
  CarregaVersoes(a);
  EscolheVersaoPorId(a, id);
  core::TToastMsg::GravacaoSucesso();
}

void TVendasTabelasCSTIBSCBSCredPresForm1::ExcluiVersao(AbaVersoes& a) {
  const int i = a.versao->ItemIndex();
  if (i < 0) {
    ShowMessage(kSelecioneVersao);
    return;
  }
  if (!Confirmacao("Confirma a exclusão da versão selecionada?")) return;
  const int id = a.ids[static_cast<size_t>(i)];
  db::Connection& c = Banco();
  bool ok = true;
  try {
    c.StartTransaction();
    // The rows go before the version they refer to, so no row points at a version that is already
    // gone. The shared transaction makes both deletions take effect or neither.
    Executa(c, std::string("DELETE FROM ") + a.tabela + " WHERE " + a.coluna_versao + " = ?", {id});
    Executa(c, std::string("DELETE FROM ") + a.tabela_versao + " WHERE ID = ?", {id});
    c.Commit();
  } catch (const std::exception&) {
    if (c.InTransaction()) c.Rollback();
    ok = false;
  }
  // The list again; a version that stays (the deletion failed) stays chosen
  // with its rows shown.
  CarregaVersoes(a);
  // The list has just been reloaded with nothing chosen, so the grid is emptied to match.
  if (db::Query* q = Linhas(a)) q->Close();
  if (!ok) {
    EscolheVersaoPorId(a, id);
  }
  ShowMessage(ok ? "Exclusão realizada com sucesso!" : "Falha ao excluir!");
}

// Forces a download by blanking the stored version texts and then running the normal refresh,
// which sees the published versions as missing. The blanking must come first, or the refresh would
// find the versions already stored.
void TVendasTabelasCSTIBSCBSCredPresForm1::Baixa(AbaVersoes* a) {
  db::Connection& c = Banco();
  if (!a) {
    // The single CST version row with an empty text: the refresh finds it missing.
    const auto l = LinhasConsulta(c, "SELECT ID FROM VersaoTabelaCSTIBSCBS ORDER BY ID");
    // With no row yet there is nothing to blank, so one is inserted; otherwise the row with the
    // lowest ID is used.
    if (l.empty()) {
      Executa(c, "INSERT INTO VersaoTabelaCSTIBSCBS (Versao) VALUES ('')");
    } else {
      Executa(c, "UPDATE VersaoTabelaCSTIBSCBS SET Versao = '' WHERE ID = ?", {l[0][0]});
    }
    (AtualizaCST ? AtualizaCST : support::AtualizaTabelaCSTIBSCBS)();
    CarregaCST();
    return;
  }
  // Every stored version loses its text, row by row: each published one counts as missing.
  for (const auto& l : LinhasConsulta(c, std::string("SELECT ID FROM ") + a->tabela_versao + " ORDER BY DataCriacao")) {
    // Lets the window handle pending messages between updates, so it keeps repainting on a long
    // list.
    if (Application) Application->ProcessMessages();
    Executa(c, std::string("UPDATE ") + a->tabela_versao + " SET Versao = '' WHERE ID = ?", {l[0]});
  }
  if (a == &ClasTrib) {
    (AtualizaClassTrib ? AtualizaClassTrib : support::AtualizaTabelaClassTrib)();
  } else {
    (AtualizaCredPres ? AtualizaCredPres : support::AtualizaTabelaCredPres)();
  }
  // The refresh may have changed the stored versions, so the list is read again and the old rows
  // are dropped, as no version is chosen any more.
  CarregaVersoes(*a);
  if (db::Query* q = Linhas(*a)) q->Close();
}

void AbrirTabelasCSTIBSCBSCredPres(db::Dataset* itens, ui::TForm* sobre) {
  // A null, closed or empty item table lets the dialog open; only an open one with rows refuses
  // it.
  if (itens && itens->Active() && !itens->IsEmpty()) {
    ShowMessage(kTabelasComItens);
    return;
  }
  try {
    // The form lives on the stack of this lambda, so it is destroyed as soon as the modal loop
    // ends, before the overlay call returns.
    auto corpo = [] {
      TVendasTabelasCSTIBSCBSCredPresForm1 f(nullptr);
      f.ShowModal();
    };
    if (sobre) {
      core::ComTransparencia1(sobre, corpo);
    } else {
      corpo();
    }
  } catch (const std::exception& e) {
    // Failures from building the form or from its modal loop leave here with the module's name in
    // front of the original text.
    throw Exception(std::string("Falha no módulo Tabelas CST, IBS, CBS e Créd. Pres.\r\r") + e.what());
  }
}

namespace {
// The wizard's menu command, on any of its pages: the item work table decides.
const bool kTabelasReforma = [] {
  // Registered during static initialisation, so the menu reaches the dialog through the slot
  // alone. MD_SQLite is read at each call, not at registration, since it may not exist that early.
  vendas::Slots().AbrirTabelasReforma = [](ui::TForm* sobre) {
    AbrirTabelasCSTIBSCBSCredPres(MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr, sobre);
  };
  return true;
}();
}  // namespace

}  // namespace quinvo::sales
