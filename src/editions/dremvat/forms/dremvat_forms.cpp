/*
 * Builds the quality certificate screen and answers its buttons. A search by invoice number opens
 * the sale, its certificate rows and its items; the current row of the items query then decides
 * which certificate is shown, saved or deleted. Edit[1] to Edit[22] and the memo map to positions
 * 0 to 21 and 22 of a ValoresCert, both when a certificate is read and when it is written. The
 * button handlers need the data module md_, which is made at creation or on show and freed on
 * close. The sale, item and scratch queries may belong to other modules, so opening or closing
 * them here is felt there too.
 */
#include "editions/dremvat/forms/dremvat_forms.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "editions/dremvat/data/cert_data.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "system_tools/forms/customizacao_form.h"

namespace quinvo::editions::dremvat {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TVendasCertQualitDremvatForm1",
                                         [](TComponent* o) { return new TVendasCertQualitDremvatForm1(o); }};

// An explicit connection wins over the main module's. The result can be null, which is why the
// handlers test conn_ before they use it.
db::Connection* Principal(db::Connection* c) { return c ? c : (MD ? MD->ZConnection1 : nullptr); }

// Edit1 .. Edit22: caption, group (0 top, 1 analysis, 2 mechanical), left, top.
struct CampoTela {
  const char* rotulo;
  int grupo;
};
// The index is the Edit number, with entry 0 as a filler, and so also the value's position plus
// one: Edit[5], "Si", is value 4. Reordering entries would put captions over the wrong stored
// values. Positions are not kept here; the constructor computes them.
constexpr CampoTela kCampos[23] = {
    {"", 0},       {"Especificação", 0}, {"Corrida Dremvat", 0}, {"Corrida Origem", 1}, {"C", 1},  {"Si", 1},
    {"Mn", 1},     {"P", 1},             {"S", 1},               {"Cr", 1},             {"Ni", 1}, {"Mo", 1},
    {"Cu", 1},     {"V", 1},             {"Nb", 1},              {"Al", 1},             {"Ti", 1}, {"N", 1},
    {"LIM. ESC. (MPa)", 2}, {"LIM. RES. (MPa)", 2}, {"ALONGAMENTO (%)", 2}, {"ESTRICÇÃO (%)", 2}, {"DUREZA", 2},
};

}  // namespace

TMD_Dremvat::TMD_Dremvat(TComponent* owner, db::Connection* conexao) : db::TDataModule(owner, "MD_Dremvat") {
  ZQyVendasCertQualidade = new db::Query(this, "ZQyVendasCertQualidade");
  if (conexao) ZQyVendasCertQualidade->SetConnection(conexao);
  // The newest instance takes over the global; the destructor clears it only if it still points to
  // that instance, so destroying an older module does not drop a newer one.
  MD_Dremvat = this;
}

TMD_Dremvat::~TMD_Dremvat() {
  if (MD_Dremvat == this) MD_Dremvat = nullptr;
}

TRelatCertQualitDremvatForm1::TRelatCertQualitDremvatForm1(TComponent* owner, const report::Document& doc)
    : report::TPreviewForm(owner, doc, [] {
        // The base class needs its options in the initializer list, so a lambda called on the spot
        // fills them in.
        report::PreviewOptions o;
        o.caption = "Relatório de Certificado de Qualidade";
        o.zoom = report::PreviewZoom::WholePage;
        o.pdfFile = "certificado-dremvat.pdf";
        return o;
      }()) {
  SetName("RelatCertQualitDremvatForm1");
}

TVendasCertQualitDremvatForm1::TVendasCertQualitDremvatForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "VendasCertQualitDremvatForm1", "Certificado de Qualidade"), conn_(Principal(conexao)) {
  VendasCertQualitDremvatForm1 = this;
  SetGlobal(VendasCertQualitDremvatForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(900, 640);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Certificado de Qualidade", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  // Numbers the labels in creation order: "N° NFe" is Label1 and the caption of Edit[i] becomes
  // Label(i+1). An extra label added before the loop shifts all the later names.
  int n = 1;
  auto rotulo = [&](TWinControl* pai, int x, int y, int w, const char* t) {
    auto* l = new TLabel(this, "Label" + std::to_string(n++), pai);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(t);
  };
  rotulo(corpo, 8, 8, 100, "N° NFe");
  Edit23 = new TEdit(this, "Edit23", corpo);
  Edit23->SetBounds(8, 24, 120, 22);
  Edit23->SetCharCase(ecUpperCase);
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", corpo);
  SpeedButton3->SetBounds(136, 20, 100, 28);
  SpeedButton3->SetCaption("Pesquisar");
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  // The sale and its items through the sales data module (queries of the
  // form's own where it is not loaded).
  if (MD_Tb_Vend) {
    // Borrowed, not owned: the search replaces the SQL of these queries and closing the form
    // closes them, for whoever else uses the sales module.
    ZQyVendas = MD_Tb_Vend->ZQyVendas;
    ZQyVendasItens = MD_Tb_Vend->ZQyVendasItens;
  } else {
    ZQyVendas = new db::Query(this, "ZQyVendas");
    ZQyVendasItens = new db::Query(this, "ZQyVendasItens");
    if (conn_) {
      ZQyVendas->SetConnection(conn_);
      ZQyVendasItens->SetConnection(conn_);
    }
  }
  // The main module's scratch query reads the item's certificate row.
  if (MD && MD->ZQuery5) {
    ZQuery5 = MD->ZQuery5;
  } else {
    ZQuery5 = new db::Query(this, "ZQuery5");
    if (conn_) ZQuery5->SetConnection(conn_);
  }
  auto* fonte = new TDataSource(this, "DataSource1");
  fonte_ = fonte;
  // When the current item changes, the certificate fields are filled again from that item's row,
  // replacing what was typed and not saved.
  fonte->OnDataChange = [this](db::DataSource*, db::Field*) { DataSource1DataChange(); };
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 56, 884, 170);
  DBGrid1->SetDataSource(fonte);
  {
    TDBGridOptions o = DBGrid1->Options();
    o.erase(dgEditing);
    o.insert(dgRowSelect);
    DBGrid1->SetOptions(o);
  }
  for (auto [campo, titulo, w] : {std::tuple{"NumeroLanc", "Num.", 50}, {"CodProduto", "Cód. Produto", 130},
                                  {"Descricao", "Descrição", 330}, {"Unidade", "UN", 50}, {"Quantidade", "Qtde", 80},
                                  {"ValorUnitItem", "Valor Unitário", 100}, {"ValorTotalItem", "Valor Total", 100}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = w;
  }
  Edit[0] = nullptr;
  auto* analise = new TGroupBox(this, "GroupBox1", corpo);
  analise->SetBounds(8, 280, 884, 80);
  analise->SetCaption("ANÁLISE QUÍMICA (%)");
  auto* mecanicas = new TGroupBox(this, "GroupBox2", corpo);
  mecanicas->SetBounds(8, 366, 884, 80);
  mecanicas->SetCaption("PROPRIEDADES MECÂNICAS");
  auto* notas = new TGroupBox(this, "GroupBox3", corpo);
  notas->SetBounds(8, 452, 884, 96);
  notas->SetCaption("NOTAS");
  // Next free left position for each group. In the analysis group Edit3 is 110 wide at 8, so Edit4
  // starts at 8 + 110 + 6 = 124; the 48-wide boxes then advance by 54, and Edit17 starts at 826
  // and ends at 874, inside the 884-wide box.
  int x[3] = {8, 8, 8};
  for (int i = 1; i <= 22; ++i) {
    const CampoTela& c = kCampos[i];
    TWinControl* pai = c.grupo == 0 ? corpo : c.grupo == 1 ? static_cast<TWinControl*>(analise) : mecanicas;
    const int w = c.grupo == 1 ? (i == 3 ? 110 : 48) : c.grupo == 2 ? 160 : 260;
    // Group 0 sits directly on the body panel, between the grid's bottom edge at 226 and the first
    // box at 280; the other groups use coordinates relative to their own box.
    const int y = c.grupo == 0 ? 232 : 24;
    rotulo(pai, x[c.grupo], y, w, c.rotulo);
    Edit[i] = new TEdit(this, "Edit" + std::to_string(i), pai);
    Edit[i]->SetBounds(x[c.grupo], y + 16, w, 22);
    Edit[i]->SetCharCase(ecUpperCase);
    Edit[i]->SetMaxLength(32);
    x[c.grupo] += w + 6;
  }
  Memo1 = new TMemo(this, "Memo1", notas);
  Memo1->SetBounds(8, 24, 868, 64);
  Memo1->SetCharCase(ecUpperCase);
  struct B {
    TSpeedButton** b;
    const char* nome;
    const char* legenda;
    int left;
  };
  // Each entry carries the address of the member pointer, so the loop can create the button and
  // store it in the form. The click handlers below rely on those members being set.
  for (const B& b : {B{&SpeedButton2, "SpeedButton2", "Excluir", 576}, B{&SpeedButton4, "SpeedButton4", "Imprimir", 684},
                     B{&SpeedButton1, "SpeedButton1", "Gravar", 792}}) {
    *b.b = new TSpeedButton(this, b.nome, corpo);
    (*b.b)->SetBounds(b.left, 560, 100, 30);
    (*b.b)->SetCaption(b.legenda);
  }
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton4->OnClick = [this](TObject*) { SpeedButton4Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // The module is owned by the form but is also deleted by hand on close, hence the null test
    // here and in FormShow.
    if (!md_) md_ = new TMD_Dremvat(this, conn_);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery5->Close();
    ZQuery5->SQL.Clear();
    ZQyVendas->Close();
    ZQyVendasItens->Close();
    // The pointer is cleared after the delete: the button handlers treat a null md_ as "nothing to
    // do", and FormShow makes a new module if the form is shown again.
    if (md_) {
      md_->ZQyVendasCertQualidade->Close();
      delete md_;
      md_ = nullptr;
    }
  };
  // Stays last, so that the controls and handlers are all in place when it runs.
  Created();
}

TVendasCertQualitDremvatForm1::~TVendasCertQualitDremvatForm1() {
  if (VendasCertQualitDremvatForm1 == this) VendasCertQualitDremvatForm1 = nullptr;
}

void TVendasCertQualitDremvatForm1::FormShow() {
  // The grid gets its dataset here and not in the constructor; until then the data source has no
  // items to report.
  fonte_->SetDataSet(ZQyVendasItens);
  if (!md_) md_ = new TMD_Dremvat(this, conn_);
  if (Edit23->CanFocus()) Edit23->SetFocus();
}

// Empties the screen only; no stored certificate is touched.
void TVendasCertQualitDremvatForm1::LimpaCampos() {
  for (int i = 1; i <= 22; ++i) Edit[i]->SetText("");
  Memo1->SetText("");
}

void TVendasCertQualitDremvatForm1::SpeedButton3Click() {
  if (!conn_ || !md_) return;
  // Only an empty box empties the form; anything else goes to the converter.
  const std::string numero = Edit23->Text();
  db::Query& certs = *md_->ZQyVendasCertQualidade;
  if (numero.empty()) {
    LimpaCampos();
    ZQyVendas->Close();
    ZQyVendasItens->Close();
    certs.Close();
    return;
  }
  // Converted before any query is closed, so a number that fails to convert leaves the sale
  // already loaded as it is.
  const int64_t nfe = convert::ParseInteger(numero, "N° NFe");
  ZQyVendas->Close();
  ZQyVendas->SQL.Clear();
  // The invoice number is looked up within the current company, so the same number in another
  // company does not match.
  ZQyVendas->SQL.Add("SELECT * FROM Vendas WHERE CodEmpresa = :Par0 AND NumeroNFe = :Par1");
  ZQyVendas->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  ZQyVendas->ParamByName("Par1")->SetAsInteger(nfe);
  ZQyVendas->Open();
  if (ZQyVendas->IsEmpty()) return;
  const int venda = ZQyVendas->FieldByName("NumeroVenda")->AsInteger();
  certs.Close();
  certs.SQL.Clear();
  certs.SQL.Add("SELECT * FROM VendasCertQualidade WHERE NumeroVenda = :Par0 ORDER BY NumeroLanc");
  certs.ParamByName("Par0")->SetAsInteger(venda);
  certs.Open();
  ZQyVendasItens->Close();
  ZQyVendasItens->SQL.Clear();
  ZQyVendasItens->SQL.Add("SELECT * FROM VendasItens WHERE NumeroVenda = :Par0 ORDER BY NumeroLanc");
  ZQyVendasItens->ParamByName("Par0")->SetAsInteger(venda);
  ZQyVendasItens->Open();
  // Fills the fields for the first item without depending on a change event from the reopened
  // query.
  DataSource1DataChange();
}

namespace {
// Builds the four-part key used to read, save and delete a certificate. Trailing blanks are cut,
// so "A1  " and "A1" give the same key. The query must be on a row, which the callers check first.
ChaveItem ChaveDe(db::Query& itens) {
  return {itens.FieldByName("NumeroVenda")->AsInteger(), itens.FieldByName("NumeroLanc")->AsInteger(),
          text::TrimRight(itens.FieldByName("CodGrupo")->AsString()),
          text::TrimRight(itens.FieldByName("CodProduto")->AsString())};
}
}  // namespace

void TVendasCertQualitDremvatForm1::DataSource1DataChange() {
  if (!conn_) return;
  // Without a current item there is no certificate row to show.
  const std::optional<ValoresCert> v = ZQyVendasItens->Active() && !ZQyVendasItens->IsEmpty()
                                           ? LeCertificado(*ZQuery5, ChaveDe(*ZQyVendasItens))
                                           : std::nullopt;
  // Empty either because there is no current item or because the read found no certificate for it.
  // Clearing keeps the previous item's values from being taken for this one's.
  if (!v) {
    LimpaCampos();
    return;
  }
  for (int i = 1; i <= 22; ++i) Edit[i]->SetText((*v)[i - 1]);
  Memo1->SetText((*v)[22]);
}

void TVendasCertQualitDremvatForm1::SpeedButton1Click() {
  // The specification and the "Corrida Dremvat" are the required fields; if either is empty,
  // nothing is written and no message appears.
  if (Edit[1]->Text().empty() || Edit[2]->Text().empty()) return;
  if (!conn_ || !md_ || !ZQyVendasItens->Active() || ZQyVendasItens->IsEmpty()) return;
  ValoresCert v;
  for (int i = 1; i <= 22; ++i) v[i - 1] = Edit[i]->Text();  // as typed
  v[22] = Memo1->Text();
  GravaCertificado(*conn_, ChaveDe(*ZQyVendasItens), v);
  // Rereads the sale's certificate rows so that the delete button, which checks this query, sees
  // the row just saved.
  md_->ZQyVendasCertQualidade->Refresh();
  if (Edit[1]->CanFocus()) Edit[1]->SetFocus();
  core::TToastMsg::GravacaoSucesso();
}

void TVendasCertQualitDremvatForm1::SpeedButton2Click() {
  if (!md_) return;
  db::Query& certs = *md_->ZQyVendasCertQualidade;
  // The certificate query is opened by the search, which stops early without a connection, so
  // conn_ is set once this test passes. The test asks for any certificate of the sale, not one for
  // the current item.
  if (!certs.Active() || certs.IsEmpty() || !ZQyVendasItens->Active() || ZQyVendasItens->IsEmpty()) return;
  if (Dialogs().MessageBox("Confirma a exclusão?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  ExcluiCertificado(*conn_, ChaveDe(*ZQyVendasItens));
  certs.Refresh();
  // The delete leaves the cursor on the same item, so the fields are emptied here and do not wait
  // for a change event.
  LimpaCampos();
}

void TVendasCertQualitDremvatForm1::SpeedButton4Click() {
  if (!conn_ || !md_ || !ZQyVendasItens->Active() || ZQyVendasItens->IsEmpty()) return;
  // The sale's certificate rows again, then the data from the lists; the
  // fields keep what the user typed while the items are walked.
  db::Query& certs = *md_->ZQyVendasCertQualidade;
  certs.Refresh();
  // Walking the items raises the data change handler, which overwrites the fields; this copy lets
  // them be put back afterwards.
  std::vector<std::string> digitados;
  for (int i = 1; i <= 22; ++i) digitados.push_back(Edit[i]->Text());
  digitados.push_back(Memo1->Text());
  db::Query propria;
  propria.SetConnection(conn_);
  db::Query& comp = MD_Tb_Vend ? *MD_Tb_Vend->ZQyVendasComp : propria;
  // The certificate is read from the queries and not from the fields, so typed values that were
  // not saved are not handed to it.
  DadosCertificado d = LeDadosCertificado(*ZQyVendas, *ZQyVendasItens, comp, certs);
  for (int i = 1; i <= 22; ++i) Edit[i]->SetText(digitados[static_cast<size_t>(i - 1)]);
  Memo1->SetText(digitados[22]);
  d.TextoEmpresa = TextoEmpresa;
  const report::Document doc = CertificadoDremvat(d);
  // Declared after the document and therefore destroyed before it, once the modal preview has
  // closed.
  std::unique_ptr<TRelatCertQualitDremvatForm1> f(new TRelatCertQualitDremvatForm1(this, doc));
  f->ShowModal();
  md_->ZQyVendasCertQualidade->Refresh();
}

}  // namespace quinvo::editions::dremvat
