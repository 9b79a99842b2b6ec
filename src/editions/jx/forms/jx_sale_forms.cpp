// The JX sale dialogs (service order, certificate data) and the calibration
// and metrologist registries.
#include <QChar>
#include <memory>
#include <optional>

#include "core/data/md.h"
#include "core/dialogs/shared_dialogs.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "editions/jx/data/jx_data.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/jx/md_jx.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field_reads.h"
#include "platform/ui/dialogs.h"
#include "prints/report_base/number_format.h"

namespace quinvo::editions::jx {

using namespace quinvo::ui;

// The order is a contract: entry i belongs to Edit(i+1) and to texts[i] of TextosOS. The printed
// sheet reads the same indexes, 0 to 3 for the process rows, 4 for the customer's invoice and 5
// for the customer's order, so reordering one list means reordering them all.
const char* const kColunasOSJX[6] = {"Tratamento_JX",  "Camada_JX",      "Processo_JX",
                                     "TempoAproximado_JX", "NumeroNFCli_JX", "NumeroPedidoCli_JX"};
// Same pairing for the certificate dialog: entry i goes with Edit(i+1). Entries 2 and 3 are the
// specified white and red values, 4 and 5 the found ones.
const char* const kColunasCertificadoJX[6] = {"LotePedido_JX",       "CamadaEncontrada_JX", "SaltSprayEspecBR_JX",
                                              "SaltSprayEspecVM_JX", "SaltSprayEncBR_JX",   "SaltSprayEncVM_JX"};

namespace {

// These namespace-level objects register each form under its name when the program's statics are
// initialised. The factories pass only an owner, so the remaining constructor arguments take their
// defaults.
const core::ModuleRegistration kRegOS{"TVendasOSJXForm1", [](TComponent* o) { return new TVendasOSJXForm1(o); }};
const core::ModuleRegistration kRegCert{"TVendasCertificadoJXForm1",
                                        [](TComponent* o) { return new TVendasCertificadoJXForm1(o); }};
const core::ModuleRegistration kRegCalib{"TCadCalibracaoForm1",
                                         [](TComponent* o) { return new TCadCalibracaoForm1(o); }};
const core::ModuleRegistration kRegMetro{"TCadMetrologistaForm1",
                                         [](TComponent* o) { return new TCadMetrologistaForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

// Can still return null, when no connection is given and the main data module is not there; users
// of the result have to test it.
db::Connection* Principal(db::Connection* c) { return c ? c : (MD ? MD->ZConnection1 : nullptr); }

// Does nothing when the edition module already exists or there is no connection. Callers therefore
// still test MD_JX afterwards and keep a fallback.
void GaranteModulo(db::Connection* c) {
  if (!MD_JX && c) new TMD_JX(nullptr, c);
}

// True only for an open dataset with at least one row; a null pointer counts as no items.
bool TemItens(const db::Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

// A column the dataset lacks reads as an empty string, just like a blank one. Only trailing spaces
// are cut; leading ones stay.
std::string Texto(db::Dataset& d, const char* campo) {
  db::Field* f = d.FindField(campo);
  return f ? text::TrimRight(f->AsString()) : std::string();
}

// Builds a label with its edit box 16 pixels below, so a pair takes 38 pixels of height from y.
// The number n becomes part of both component names and must be unique within the form. Typing is
// in capitals unless the caller changes it afterwards.
TEdit* Campo(TForm* dono, int n, TWinControl* pai, int x, int y, int w, const char* rotulo) {
  auto* l = new TLabel(dono, "Label" + std::to_string(n), pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(dono, "Edit" + std::to_string(n), pai);
  e->SetBounds(x, y + 16, w, 22);
  e->SetCharCase(ecUpperCase);
  return e;
}

// Fills what the title bar leaves free, and is the parent of the dialog's controls, whose
// coordinates are relative to it.
TPanel* Corpo(TForm* f) {
  auto* p = new TPanel(f, "Panel1", f);
  p->SetAlign(alClient);
  p->SetBevelOuter(bvNone);
  return p;
}

// A registry grid: in-place edits typed in capitals.
TDBGrid* GradeRegistro(TForm* dono, TWinControl* pai, db::Table* t, int x, int y, int w, int h) {
  auto* s = new TDataSource(dono, "DS_" + t->Name());
  s->SetDataSet(t);
  auto* g = new TDBGrid(dono, "DBGrid1", pai);
  g->SetBounds(x, y, w, h);
  g->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
  g->SetDataSource(s);
  // The key arrives by reference, so changing it here changes what the grid receives. The
  // conversion works on one UTF-16 unit, and a character without a single-character capital passes
  // through unchanged.
  g->OnKeyPress = [](TObject*, wchar_t& c) { c = static_cast<wchar_t>(QChar(static_cast<char16_t>(c)).toUpper().unicode()); };
  return g;
}

// The table belongs to the given component and is returned closed. Without a connection it is
// still created, so the form can be built, and FormShow of the registries then leaves it closed.
db::Table* NovaTabela(TComponent* dono, const char* nome, const char* tabela, db::Connection* c) {
  auto* t = new db::Table(dono, nome);
  if (c) t->SetConnection(c);
  t->SetTableName(tabela);
  return t;
}

}  // namespace

// ---------------------------------------------------------- service order

TVendasOSJXForm1::TVendasOSJXForm1(TComponent* owner, db::Dataset* itens, db::Connection* conexao)
    : TForm(owner, "VendasOSJXForm1", "Gerador de OS"),
      itens_(itens ? itens : (MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr)),
      conn_(Principal(conexao)) {
  // The item dataset and the connection may both be null at this point; FormShow and
  // SpeedButton1Click check them before use.
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(460, 250);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Gerador de OS", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  TPanel* corpo = Corpo(this);
  // Addresses of the members, so that the loop below can fill the six fields themselves.
  TEdit** e[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
  const char* rotulos[] = {"Tratamento:", "Camada:", "Processo:", "Tempo Aproximado:", "N° NF Cliente:",
                           "N° Pedido Cliente:"};
  // Two columns, three rows. For i = 3 the pair lands at x = 8 + 1 * 224 = 232 and y = 8 + 1 * 44
  // = 52, as Edit4.
  for (int i = 0; i < 6; ++i) *e[i] = Campo(this, i + 1, corpo, 8 + (i % 2) * 224, 8 + (i / 2) * 44, 216, rotulos[i]);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(232, 150, 100, 28);
  SpeedButton1->SetCaption("Imprimir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(340, 150, 108, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  // The fiscal data module's shared text-report engine (one of the form's
  // own when that module is not loaded).
  RDprint1 = MD_Comum && MD_Comum->RDprint1 ? MD_Comum->RDprint1 : new report::TRDprint(this, "RDprint1");
  // The handlers are assigned before Created() is called, so they are already in place when it
  // runs.
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

// The six texts as typed, each cut to its 32-letter column.
std::vector<std::string> TextosOS(const TVendasOSJXForm1& f) {
  std::vector<std::string> out;
  for (TEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6}) out.push_back(std::string(text::FirstChars(e->Text(), 32)));
  return out;
}

// Fills the boxes from one of two sources: the item's own service-order texts, or the last order
// recorded for the same product. With no item the boxes stay blank.
void TVendasOSJXForm1::FormShow() {
  // Closing by the title bar sets nothing, so this reset is what makes it differ from OK. The
  // variable is shared with the certificate dialog, and a 1 left from an earlier dialog would
  // otherwise count as a confirmation.
  SelecaoConfirmada = 0;
  GaranteModulo(conn_);
  // The service-order counter.
  if (MD_JX && !MD_JX->ZTbNumeroOSJX->Active()) MD_JX->ZTbNumeroOSJX->Open();
  TEdit* e[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
  for (TEdit* x : e) x->SetText("");
  if (!TemItens(itens_)) return;
  // The treatment alone decides whether the item already has its data. An item with an empty
  // treatment but, say, a filled layer is still handled as new and gets the proposal below.
  if (!Texto(*itens_, "Tratamento_JX").empty()) {
    for (int i = 0; i < 6; ++i) e[i]->SetText(Texto(*itens_, kColunasOSJX[i]));
    return;
  }
  if (!conn_) return;
  // The last service order of the same product proposes its data.
  db::Query propria;
  propria.SetConnection(conn_);
  // Uses the module's query when the module is loaded, otherwise the local one, which lives until
  // the end of this method.
  db::Query& q = MD_JX ? *MD_JX->ZQyVendasItensOSJX : propria;
  q.Close();
  q.SQL.Clear();
  for (const char* l : {"SELECT *", "FROM VendasItensOSJX", "WHERE", "CodGrupo   = :Par0 and", "CodProduto = :Par1",
                        "Order By NumeroLanc"})
    q.SQL.Add(l);
  // Both codes go in as text without trailing spaces, and together they identify the product.
  q.ParamByName("Par0")->SetAsString(Texto(*itens_, "CodGrupo"));
  q.ParamByName("Par1")->SetAsString(Texto(*itens_, "CodProduto"));
  q.Open();
  if (!q.IsEmpty()) {
    // The rows come in ascending NumeroLanc, so the last one is the most recent launch.
    q.Last();
    // Only the four process columns are proposed. The customer's invoice and order numbers, Edit5
    // and Edit6, stay blank to be typed for this item.
    const char* colunas[] = {"Tratamento", "Camada", "Processo", "TempoAproximado"};
    for (int i = 0; i < 4; ++i) e[i]->SetText(text::TrimRight(q.FieldByName(colunas[i])->AsString()));
  }
  // The query may be the module's shared one, so it is not left open.
  q.Close();
}

// Only records the confirmation; DetalhesOS writes the texts to the item after ShowModal returns.
void TVendasOSJXForm1::BitBtn1Click() {
  SelecaoConfirmada = 1;
  Close();
}

// Stores the typed texts and the order number in the item, then prints the sheet, leaving the
// dialog open. The item is thus already saved here, even if the dialog is later closed without OK.
// Nothing happens when the treatment is blank, or when there is no item or no connection.
void TVendasOSJXForm1::SpeedButton1Click() {
  if (Edit1->Text().empty() || !TemItens(itens_) || !conn_) return;
  db::Field* os = itens_->FindField("NumeroOS_JX");
  // A missing column, a null and a zero all mean that no number was given yet. An item holding 125
  // is printed again as 125, without drawing a new number.
  const bool sem_numero = !os || os->IsNull() || os->AsInteger() == 0;
  const int numero = !sem_numero ? os->AsInteger()
                     : MD_JX     ? ProximoNumeroOS(*conn_, *MD_JX->ZTbNumeroOSJX)
                                 : ProximoNumeroOS(*conn_);
  const std::vector<std::string> t = TextosOS(*this);
  itens_->Edit();
  for (int i = 0; i < 6; ++i) itens_->FieldByName(kColunasOSJX[i])->SetAsString(t[i]);
  // Storing the new number lets a second print, and OSDoItemLancado after the dialog closes, find
  // it and reuse it.
  if (sem_numero && os) os->SetAsInteger(numero);
  itens_->Post();
  FichaProcesso f;
  // The customer is the current row of the main module's client query. When that query is closed
  // or empty, the name prints blank.
  if (MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty())
    f.Nome = text::TrimRight(MD->ZQyCadClientes->FieldByName("Nome")->AsString());
  f.NumeroOS = numero;
  f.CodProduto = Texto(*itens_, "CodProduto");
  f.Descricao = Texto(*itens_, "Descricao");
  // The quantity and the item's own issue date (the one its launch wrote)
  // as the machine writes numbers and short dates.
  if (db::Field* q = itens_->FindField("Quantidade"); q && !q->IsNull()) f.Quantidade = prints::NumeroMaquina(q->AsFloat());
  f.Unidade = Texto(*itens_, "Unidade");
  if (const std::optional<Date> emissao = db::DateOf(*itens_, "DataEmissao"))
    f.DataEmissao = prints::DataCurtaMaquina(MakeDateTime(*emissao));
  f.textos = t;
  ImprimeFichaProcesso(*RDprint1, f);
}

// Draws the sheet by fixed row and column positions on a page of 70 lines by 83 columns. The
// caller supplies quantity and date already formatted. Rows are absolute, so adding a line in the
// middle means moving everything below it.
void ImprimeFichaProcesso(report::TRDprint& rd, const FichaProcesso& f) {
  // The page size, font and preview options are set before Abrir starts the report.
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 83;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.OpcoesPreview.Preview = false;
  const report::TFonte c = report::fonte::Comp15;
  // An index past the end gives an empty text, so a sheet with fewer than six texts prints blanks
  // instead of reading outside the vector.
  auto texto = [&f](size_t i) { return i < f.textos.size() ? f.textos[i] : std::string(); };
  rd.Abrir();
  rd.Imp(1, 1, "Cliente: " + f.Nome);
  rd.ImpD(1, 84, "OS: " + std::to_string(f.NumeroOS));
  rd.Imp(2, 1, "N° NF Cliente: " + texto(4));
  rd.ImpD(2, 84, "N° Pedido Cliente: " + texto(5));
  rd.LinhaH(3, 1, 83);
  rd.Imp(4, 1, "Cod. Produto: " + f.CodProduto + " - Descricao: " + f.Descricao);
  rd.Imp(5, 1, "Quantidade: " + f.Quantidade + "     UN: " + f.Unidade);
  rd.ImpD(5, 84, "Emissão: " + f.DataEmissao);
  rd.LinhaH(6, 1, 83);
  const char* rotulos[] = {"TRATAMENTO", "CAMADA", "PROCESSO", "TEMPO APROXIMADO"};
  // Rows 7 to 10, one for each of the first four texts; the rule in row 11 closes the block.
  for (int i = 0; i < 4; ++i) {
    rd.ImpF(7 + i, 5, "|", c);
    rd.ImpF(7 + i, 6, rotulos[i], c);
    rd.ImpF(7 + i, 39, "|", c);
    rd.ImpF(7 + i, 40, texto(i), c);
  }
  rd.LinhaH(11, 1, 83);
  // The first entry spells out std::pair and so fixes the element type for the braced entries
  // after it. The bars at columns 3, 22, 51, 60 and 73 must match those of the step rows below.
  for (auto [col, t] : {std::pair{1, "OP"}, {3, "|"}, {10, "SETOR"}, {22, "|"}, {32, "DESCRICAO"}, {51, "|"},
                        {52, "SITUACAO"}, {60, "|"}, {61, "LIBERADO POR"}, {73, "|"}, {78, "OBS"}})
    rd.ImpF(12, col, t, c);
  const std::pair<const char*, const char*> etapas[] = {{"RECEBIMENTO", "CONFERIR QTDE DE PCS"},
                                                        {"PRE TRATAMENTO", "DESENGRAXE / DECAPAGEM"},
                                                        {"PREPARACAO", "LIMPEZA / ENGANCHAMENTO"},
                                                        {"CONTR. DE QUALID.", "INSPECAO VISUAL / FINAL"},
                                                        {"EMBALAGEM", "QTDE. / EMBALAGEM / IDENTIF."}};
  for (int i = 0; i < 5; ++i) {
    // Steps take every second row, 14, 16, 18, 20 and 22, leaving a blank line between them for
    // handwriting. A sixth step would fall on row 24, past the rule in row 23.
    const int l = 14 + 2 * i;
    rd.ImpF(l, 2, std::to_string(i + 1), c);
    rd.ImpF(l, 3, "|", c);
    rd.ImpF(l, 4, etapas[i].first, c);
    rd.ImpF(l, 22, "|", c);
    rd.ImpF(l, 23, etapas[i].second, c);
    rd.ImpF(l, 51, "|", c);
    rd.ImpF(l, 52, "________", c);
    rd.ImpF(l, 60, "|", c);
    rd.ImpF(l, 61, "____________", c);
    rd.ImpF(l, 73, "|", c);
    rd.ImpF(l, 74, "___________", c);
  }
  rd.LinhaH(23, 1, 83);
  rd.ImpF(25, 1, "DATA LIBERACAO FINAL  _____/_____/__________", c);
  rd.ImpF(27, 1, "MEDICAO DE CAMADA:", c);
  const char* medidas[] = {"1 _____", "2 _____", "3 _____", "4 _____", "5 _____", "6 _____",
                           "7 _____", "8 _____", "9 _____", "10_____", "11_____", "12_____"};
  // Six blanks per row, ten columns apart. For i = 7 the row is 29 and the column is 20 + 10 * 1 =
  // 30, under the blank of i = 1.
  for (int i = 0; i < 12; ++i) rd.ImpF(i < 6 ? 27 : 29, 20 + 10 * (i % 6), medidas[i], c);
  rd.ImpF(31, 1, "RETRABALHO:________________________________________________________________________", c);
  rd.Fechar();
}

// Runs the dialog on the current item and returns true only when it was closed with OK and the
// texts were stored. False does not prove the item unchanged, because the print button saves it by
// itself.
bool DetalhesOS(db::Dataset& itens, db::Connection& principal) {
  if (!TemItens(&itens)) {
    ShowMessage("É necessário lançar um produto!");
    return false;
  }
  std::unique_ptr<TVendasOSJXForm1> f(new TVendasOSJXForm1(nullptr, &itens, &principal));
  f->ShowModal();
  if (SelecaoConfirmada != 1) return false;
  // The form has only been closed, not destroyed, so its boxes can still be read.
  const std::vector<std::string> t = TextosOS(*f);
  itens.Edit();
  for (int i = 0; i < 6; ++i) itens.FieldByName(kColunasOSJX[i])->SetAsString(t[i]);
  itens.Post();
  return true;
}

// Runs the dialog for an item just launched. Unlike DetalhesOS it does not look at how the dialog
// was closed: a filled treatment is what makes the item a service order, and a blank one leaves it
// without texts or number.
void OSDoItemLancado(db::Dataset& itens, db::Connection& principal) {
  if (!TemItens(&itens)) return;
  std::unique_ptr<TVendasOSJXForm1> f(new TVendasOSJXForm1(nullptr, &itens, &principal));
  f->ShowModal();
  const std::vector<std::string> t = TextosOS(*f);
  if (t[0].empty()) return;
  db::Field* os = itens.FindField("NumeroOS_JX");
  // Evaluated after the dialog, so a number already stored by the print button is seen and kept.
  // Here a missing column means that no number is drawn at all.
  const bool sem_numero = os && (os->IsNull() || os->AsInteger() == 0);
  int numero = 0;
  if (sem_numero) {
    try {
      // The number is drawn before the item enters edit mode, so a failure here leaves the item
      // untouched and is reported with its own message.
      numero = MD_JX ? ProximoNumeroOS(principal, *MD_JX->ZTbNumeroOSJX) : ProximoNumeroOS(principal);
    } catch (const std::exception& x) {
      throw Exception(std::string("Erro ao editar o NumeroOS para JX\r\r") + x.what());
    }
  }
  try {
    itens.Edit();
    for (int i = 0; i < 6; ++i) itens.FieldByName(kColunasOSJX[i])->SetAsString(t[i]);
    // sem_numero is true only when the field exists, so os cannot be null here.
    if (sem_numero) os->SetAsInteger(numero);
    itens.Post();
  } catch (const std::exception& x) {
    // Brings the dataset back to browsing if the failure left it in edit mode, discarding the
    // half-written row before the error goes on.
    if (itens.State() != db::DataSetState::Browse) itens.Cancel();
    throw Exception(std::string("Erro ao editar Tratamento_JX, Camada_JX e etc\r\r") + x.what());
  }
}

// ---------------------------------------------------------- certificate

TVendasCertificadoJXForm1::TVendasCertificadoJXForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "VendasCertificadoJXForm1", "Certificado JX") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(470, 300);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Certificado JX", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  TPanel* corpo = Corpo(this);
  db::Connection* c = Principal(conexao);
  // The module is not created here, so DetalhesCalibracao and CalibracaoDosItensDeRetorno call
  // GaranteModulo before building the form. The table is not opened here either;
  // CalibracoesAbertas does that.
  ZTbCadCalibracao = MD_JX ? MD_JX->ZTbCadCalibracao : NovaTabela(this, "ZTbCadCalibracao", "CADCALIBRACAO", c);
  auto* l = new TLabel(this, "Label7", corpo);
  l->SetBounds(8, 8, 200, 16);
  l->SetCaption("N° Calibração");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(8, 24, 216, 22);
  DBLookupComboBox1->SetKeyField("NumCalibracao");
  DBLookupComboBox1->SetListField("NumCalibracao");
  // Connected to the table now but handed to the combo box only in FormShow, when the two
  // functions below have already opened the table.
  fonte_ = new TDataSource(this, "DS_CadCalibracao");
  fonte_->SetDataSet(ZTbCadCalibracao);
  Edit1 = Campo(this, 1, corpo, 232, 8, 224, "Lote/Pedido");
  Edit2 = Campo(this, 2, corpo, 8, 52, 216, "Camada Encontrada");
  // The edits placed in a group use coordinates relative to it, which is why both groups repeat
  // the same positions.
  auto grupo = [&](const char* nome, const char* legenda, int x) {
    auto* g = new TGroupBox(this, nome, corpo);
    g->SetBounds(x, 98, 216, 64);
    g->SetCaption(legenda);
    return g;
  };
  TGroupBox* especificado = grupo("GroupBox1", "Salt Spray Especificado", 8);
  TGroupBox* encontrado = grupo("GroupBox2", "Salt Spray Encontrado", 240);
  Edit3 = Campo(this, 3, especificado, 8, 16, 96, "Branco");
  Edit4 = Campo(this, 4, especificado, 110, 16, 96, "Vermelho");
  Edit5 = Campo(this, 5, encontrado, 8, 16, 96, "Branco");
  Edit6 = Campo(this, 6, encontrado, 110, 16, 96, "Vermelho");
  // This box is read by the calling functions after the dialog closes; the second one is read by
  // the OK button.
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(8, 172, 220, 20);
  CheckBox1->SetCaption("Utilizar em todos os itens");
  CheckBox2 = new TCheckBox(this, "CheckBox2", corpo);
  CheckBox2->SetBounds(8, 196, 220, 20);
  CheckBox2->SetCaption("1 certificado por produto");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(348, 196, 108, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TVendasCertificadoJXForm1::FormShow() {
  SelecaoConfirmada = 0;
  DBLookupComboBox1->SetListSource(fonte_);
  // Cleared on each showing, so the choice holds only for the latest dialog and has to be ticked
  // and confirmed again.
  UmCertificadoPorProduto = false;
}

// The one-certificate choice is taken over only on OK; ticking the box and closing by the title
// bar leaves it false.
void TVendasCertificadoJXForm1::BitBtn1Click() {
  if (CheckBox2->Checked()) UmCertificadoPorProduto = true;
  SelecaoConfirmada = 1;
  Close();
}

namespace {

std::vector<std::string> TextosCertificado(const TVendasCertificadoJXForm1& f) {
  std::vector<std::string> out;
  // Same order as kColunasCertificadoJX, each text cut to 32 characters.
  for (TEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6}) out.push_back(std::string(text::FirstChars(e->Text(), 32)));
  return out;
}

// With nothing chosen the key is null and the result is empty, which the callers take as no
// calibration.
std::string CalibracaoEscolhida(const TVendasCertificadoJXForm1& f) {
  const db::Value& v = f.DBLookupComboBox1->KeyValue();
  return v.IsNull() ? std::string() : text::Trim(v.ToText());
}

// Writes and posts the current row only. The six texts replace what was there even when blank,
// while an empty calibration leaves the stored number alone.
void GravaCertificado(db::Dataset& itens, const std::vector<std::string>& t, const std::string& calibracao) {
  itens.Edit();
  for (int i = 0; i < 6; ++i) itens.FieldByName(kColunasCertificadoJX[i])->SetAsString(t[i]);
  if (!calibracao.empty()) itens.FieldByName("NumeroCalibracao_JX")->SetAsString(calibracao);
  itens.Post();
}

// Opens the calibrations for the dialog and closes them after it.
struct CalibracoesAbertas {
  // Not owned: the table belongs to the edition module or to the dialog.
  db::Table* t;
  explicit CalibracoesAbertas(db::Table* tabela) : t(tabela) {
    // Closing first makes Open read the list anew, including calibrations registered since the
    // last time.
    t->Close();
    t->Open();
  }
  // Runs on every way out of the calling function, including early returns and exceptions.
  ~CalibracoesAbertas() { t->Close(); }
};

}  // namespace

// Asks for the certificate data of the current item, starting from what it already holds, and
// writes it to that item or to all of them. Returns true only after OK with a calibration chosen;
// otherwise the items are not changed.
bool DetalhesCalibracao(db::Dataset& itens, db::Connection& principal) {
  if (!TemItens(&itens)) {
    ShowMessage("É necessário lançar um produto!");
    return false;
  }
  GaranteModulo(&principal);
  std::unique_ptr<TVendasCertificadoJXForm1> f(new TVendasCertificadoJXForm1(nullptr, &principal));
  // Declared after the form and therefore destroyed before it. That order matters when the table
  // is the form's own: it has to be closed while it still exists.
  CalibracoesAbertas aberta(f->ZTbCadCalibracao);
  TEdit* e[] = {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6};
  for (int i = 0; i < 6; ++i) e[i]->SetText(Texto(itens, kColunasCertificadoJX[i]));
  if (const std::string n = Texto(itens, "NumeroCalibracao_JX"); !n.empty()) f->DBLookupComboBox1->SetKeyValue(n);
  f->ShowModal();
  const std::string calibracao = CalibracaoEscolhida(*f);
  if (SelecaoConfirmada != 1 || calibracao.empty()) return false;
  const std::vector<std::string> t = TextosCertificado(*f);
  if (f->CheckBox1->Checked()) {
    // Goes through every row of the dataset and leaves it at the end, not on the item that was
    // current before.
    for (itens.First(); !itens.Eof(); itens.Next()) GravaCertificado(itens, t, calibracao);
  } else {
    GravaCertificado(itens, t, calibracao);
  }
  return true;
}

// Goes through the items and fills the certificate data of those with one of the listed CFOP codes
// and no calibration yet. One form serves the whole loop, so what was typed for one item is still
// in the boxes for the next.
void CalibracaoDosItensDeRetorno(db::Dataset& itens, db::Connection& principal) {
  if (!TemItens(&itens)) return;
  GaranteModulo(&principal);
  std::unique_ptr<TVendasCertificadoJXForm1> f(new TVendasCertificadoJXForm1(nullptr, &principal));
  CalibracoesAbertas aberta(f->ZTbCadCalibracao);
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const std::string cfop = Texto(itens, "CFOP");
    // The code may be stored with or without the dot, so both spellings are compared.
    if (cfop != "5.902" && cfop != "5902" && cfop != "6.902" && cfop != "6902") continue;
    if (!Texto(itens, "NumeroCalibracao_JX").empty()) continue;
    // Once the box for all items is ticked, later items take the same data without a dialog. With
    // CFOPs 5.902, 5.101 and 6902, a tick at the first item skips the second and fills the third
    // silently.
    if (!f->CheckBox1->Checked()) f->ShowModal();
    // SelecaoConfirmada is not consulted, so the texts are written however the dialog was closed.
    // Without a chosen calibration the number stays empty, and a later run asks for that item
    // again.
    GravaCertificado(itens, TextosCertificado(*f), CalibracaoEscolhida(*f));
  }
}

// ---------------------------------------------------------- registries

TCadCalibracaoForm1::TCadCalibracaoForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "CadCalibracaoForm1", "Cadastro de Calibração") {
  // The global points to the form built last; the destructor clears it.
  CadCalibracaoForm1 = this;
  SetGlobal(CadCalibracaoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(560, 380);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Calibração", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  TPanel* corpo = Corpo(this);
  db::Connection* c = Principal(conexao);
  // The edition module's table (a form's own without a connection).
  GaranteModulo(c);
  ZTbCadCalibracao = MD_JX ? MD_JX->ZTbCadCalibracao : NovaTabela(this, "ZTbCadCalibracao", "CADCALIBRACAO", c);
  Edit1 = Campo(this, 1, corpo, 8, 8, 180, "Num. Calibração");
  // Undoes the capitals set by Campo, so a number typed here keeps its case. Edits made in the
  // grid below still turn to capitals.
  Edit1->SetCharCase(ecNormal);
  Edit2 = Campo(this, 2, corpo, 196, 8, 180, "Instr. Medição");
  auto* l = new TLabel(this, "Label3", corpo);
  l->SetBounds(384, 8, 90, 16);
  l->SetCaption("Validade");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", corpo);
  MaskEdit1->SetBounds(384, 24, 90, 22);
  // The 1 in the mask keeps the slashes in the text, so an untouched box is not an empty string.
  // BitBtn1Click looks for digits for that reason.
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(480, 20, 72, 28);
  BitBtn1->SetCaption("Gravar");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  DBGrid1 = GradeRegistro(this, corpo, ZTbCadCalibracao, 8, 56, 544, 250);
  for (auto [campo, titulo] : {std::pair{"NumCalibracao", "Num. Calibração"}, {"InstrMedicao", "Instr. Medição"},
                               {"Validade", "Validade"}}) {
    TColumn* col = DBGrid1->Columns().Add();
    col->FieldName = campo;
    col->Title.Caption = titulo;
    col->Width = 170;
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(452, 314, 100, 28);
  SpeedButton1->SetCaption("Excluir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  // The table may be the module's and outlive the form, so closing the form closes it explicitly.
  OnClose = [this](TObject*, TCloseAction&) { ZTbCadCalibracao->Close(); };
  Created();
}

TCadCalibracaoForm1::~TCadCalibracaoForm1() {
  // Clears the global only if it still points to this form; a newer one may have taken its place.
  if (CadCalibracaoForm1 == this) CadCalibracaoForm1 = nullptr;
}

// Reloads the list and clears the boxes on each showing. Without a connection it stops at once and
// the table stays closed.
void TCadCalibracaoForm1::FormShow() {
  if (!ZTbCadCalibracao->GetConnection()) return;
  GaranteModulo(ZTbCadCalibracao->GetConnection());
  ZTbCadCalibracao->Close();
  ZTbCadCalibracao->Open();
  Edit1->SetText("");
  Edit2->SetText("");
  MaskEdit1->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Checks everything before Append, so a refused entry never leaves a half-inserted row. Missing
// data is ignored silently, while a bad date gets a message and the boxes keep what was typed.
void TCadCalibracaoForm1::BitBtn1Click() {
  // Only an empty field counts as empty; the texts are stored as typed.
  const std::string numero = Edit1->Text(), instrumento = Edit2->Text();
  if (numero.empty() || instrumento.empty() || text::Trim(MaskEdit1->Text()).find_first_of("0123456789") == std::string::npos)
    return;
  const std::optional<Date> validade = convert::TryParseDate(MaskEdit1->Text());
  // Both the parser and the shared mask check must accept the date; the parsed value is the one
  // stored.
  if (!validade || !ValidaDataMaskEdit(MaskEdit1)) {
    ShowMessage("Data inválida! Verifique e tente novamente.");
    return;
  }
  ZTbCadCalibracao->Append();
  // The texts are cut to 32 characters here, unlike the metrologist's name, which is passed on
  // whole.
  ZTbCadCalibracao->FieldByName("NumCalibracao")->SetAsString(std::string(text::FirstChars(numero, 32)));
  ZTbCadCalibracao->FieldByName("InstrMedicao")->SetAsString(std::string(text::FirstChars(instrumento, 32)));
  ZTbCadCalibracao->FieldByName("Validade")->SetValue(db::Value(*validade));
  ZTbCadCalibracao->Post();
  Edit1->SetText("");
  Edit2->SetText("");
  MaskEdit1->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCadCalibracaoForm1::SpeedButton1Click() {
  // Deletes the current grid row without asking; a closed or empty table is left alone.
  if (ZTbCadCalibracao->Active() && !ZTbCadCalibracao->IsEmpty()) ZTbCadCalibracao->Delete();
}

TCadMetrologistaForm1::TCadMetrologistaForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "CadMetrologistaForm1", "Cadastro de Metrologista") {
  CadMetrologistaForm1 = this;
  SetGlobal(CadMetrologistaForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(480, 360);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Metrologista", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  TPanel* corpo = Corpo(this);
  // Must come before the next line, which picks the module's table only if the module exists by
  // then.
  GaranteModulo(Principal(conexao));
  ZTbCadMetrologista = MD_JX ? MD_JX->ZTbCadMetrologista
                             : NovaTabela(this, "ZTbCadMetrologista", "CADMETROLOGISTA", Principal(conexao));
  Edit1 = Campo(this, 1, corpo, 8, 8, 360, "Nome do Metrologista");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(376, 20, 96, 28);
  BitBtn1->SetCaption("Gravar");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  DBGrid1 = GradeRegistro(this, corpo, ZTbCadMetrologista, 8, 56, 464, 230);
  TColumn* col = DBGrid1->Columns().Add();
  col->FieldName = "Metrologista";
  col->Title.Caption = "Metrologista";
  col->Width = 420;
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(372, 294, 100, 28);
  SpeedButton1->SetCaption("Excluir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { ZTbCadMetrologista->Close(); };
  Created();
}

TCadMetrologistaForm1::~TCadMetrologistaForm1() {
  if (CadMetrologistaForm1 == this) CadMetrologistaForm1 = nullptr;
}

// Same sequence as the calibration registry: no connection, no list; otherwise the table is
// reopened to read current rows.
void TCadMetrologistaForm1::FormShow() {
  if (!ZTbCadMetrologista->GetConnection()) return;
  GaranteModulo(ZTbCadMetrologista->GetConnection());
  ZTbCadMetrologista->Close();
  ZTbCadMetrologista->Open();
  Edit1->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Only an empty name is refused here; spaces are not trimmed, so a name made of spaces goes on to
// the database.
void TCadMetrologistaForm1::BitBtn1Click() {
  const std::string nome = Edit1->Text();
  if (nome.empty()) return;
  // A name longer than the column is refused by the database layer with its
  // message; the row is dropped and the box keeps the name to be shortened.
  ZTbCadMetrologista->Append();
  try {
    ZTbCadMetrologista->FieldByName("Metrologista")->SetAsString(nome);
    ZTbCadMetrologista->Post();
  } catch (...) {
    ZTbCadMetrologista->Cancel();
    // Passes the original error on, so the lines that clear the box run only after a successful
    // Post.
    throw;
  }
  Edit1->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCadMetrologistaForm1::SpeedButton1Click() {
  if (ZTbCadMetrologista->Active() && !ZTbCadMetrologista->IsEmpty()) ZTbCadMetrologista->Delete();
}

}  // namespace quinvo::editions::jx
