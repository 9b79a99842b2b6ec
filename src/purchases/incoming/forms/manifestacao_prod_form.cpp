// The fiscal models first: they name members "emit", a word Qt defines.
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/manifestacao_prod_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/nfe_entry.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/data/product_linking.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

namespace {

// A namespace-scope object, so the registration happens during static initialization, before any
// screen is opened. It ties the text "TManifestacaoProdForm1" to a factory that passes the given
// owner on to the constructor; renaming the class without the text would leave the two out of
// step.
const core::ModuleRegistration kRegistro{"TManifestacaoProdForm1",
                                         [](TComponent* o) { return new TManifestacaoProdForm1(o); }};

// `dono` is the component owner and `pai` the container the button is drawn in, so x and y count
// from the corner of `pai`. The height is fixed at 28; a width is given only where 150 does not
// suit.
TButton* Botao(TComponent* dono, TWinControl* pai, const char* nome, const char* texto, int x, int y, int w = 150) {
  auto* b = new TButton(dono, nome, pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, w, 28);
  return b;
}

// Each pair in `cols` is a field name and its title, and the columns appear in the order given.
// Every column starts 110 wide, so the seven of the product grid take 770 of the 880 available.
// dgRowSelect marks whole rows, which matches the handlers, since they act on the current row and
// not on a cell.
TDBGrid* Grade(TComponent* dono, TWinControl* pai, const char* nome, db::DataSource* ds, int y, int h,
               const std::vector<std::pair<const char*, const char*>>& cols) {
  auto* g = new TDBGrid(dono, nome, pai);
  g->SetBounds(10, y, 880, h);
  g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  g->SetDataSource(ds);
  for (const auto& [campo, titulo] : cols) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 110;
  }
  return g;
}

}  // namespace

// Builds the controls, pairs each query with its data source and wires the events. The queries get
// no connection or SQL here; that waits for FormShow, when MD is checked. Created() has to stay
// the last call, so that every control and handler is in place when it runs.
TManifestacaoProdForm1::TManifestacaoProdForm1(TComponent* owner)
    : TForm(owner, "ManifestacaoProdForm1", "Manifestação do Destinatário - Produtos") {
  SetBorderStyle(bsNone);
  SetClientSize(900, 700);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Manifestação do Destinatário - Produtos", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  ZQyNFEntradasBaixadas = new db::Query(this, "ZQyNFEntradasBaixadas");
  ZQyManifestacaoProd = new db::Query(this, "ZQyManifestacaoProd");
  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery2 = new db::Query(this, "ZQuery2");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQyNFEntradasBaixadas);
  DataSource2 = new db::DataSource(this, "DataSource2");
  DataSource2->SetDataSet(ZQyManifestacaoProd);
  DataSource3 = new db::DataSource(this, "DataSource3");
  DataSource3->SetDataSet(ZQuery1);
  DataSource4 = new db::DataSource(this, "DataSource4");
  DataSource4->SetDataSet(ZQuery2);
  DBGrid3 = Grade(this, fundo, "DBGrid3", DataSource1, 66, 170,
                  {{"NUMERONFE", "Número NFe"}, {"DHEMI", "Emissão"}, {"XNOME", "Emitente"}, {"CHNFE", "Chave"}});
  DBGrid2 = Grade(this, fundo, "DBGrid2", DataSource2, 242, 220,
                  {{"CODPRODUTOFORNEC", "Cód. Fornecedor"}, {"DESCRICAO", "Descrição"}, {"QUANTIDADE", "Qtde"},
                   {"VLUNITPROD", "Vl. Unit."}, {"CODGRUPO", "Grupo"}, {"CODPRODUTO", "Produto"},
                   {"ENTROUEST", "Estoque"}});
  ZQuery3 = new db::Query(this, "ZQuery3");
  DataSource5 = new db::DataSource(this, "DataSource5");
  DataSource5->SetDataSet(ZQuery3);
  auto* filtro = new TGroupBox(this, "GroupBox1", fundo);
  filtro->SetCaption("Filtrar por Fornecedor e Mês");
  filtro->SetBounds(10, 4, 880, 56);
  DBLookupComboBox3 = new TDBLookupComboBox(this, "DBLookupComboBox3", filtro);
  DBLookupComboBox3->SetBounds(10, 22, 360, 24);
  DBLookupComboBox3->SetListSource(DataSource5);
  // The key is the supplier's code and the list shows the name. DBLookupComboBox3Click and
  // SpeedButton5Click both convert this key to an int, so the key field must remain numeric.
  DBLookupComboBox3->SetKeyField("CodFornecedor");
  DBLookupComboBox3->SetListField("Nome");
  Label6 = new TLabel(this, "Label6", filtro);
  Label6->SetBounds(380, 26, 220, 16);
  SpeedButton5 = Botao(this, filtro, "SpeedButton5", "Localizar", 610, 20, 110);
  SpeedButton2 = Botao(this, filtro, "SpeedButton2", "Importar Produtos do XML", 726, 20, 146);
  auto* grupo = new TGroupBox(this, "GroupBox2", fundo);
  grupo->SetCaption("Entrar no estoque por");
  grupo->SetBounds(10, 470, 560, 80);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", grupo);
  DBLookupComboBox1->SetBounds(10, 20, 160, 24);
  DBLookupComboBox1->SetListSource(DataSource3);
  DBLookupComboBox1->SetKeyField("CodGrupo");
  DBLookupComboBox1->SetListField("CodGrupo");
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", grupo);
  DBLookupComboBox2->SetBounds(180, 20, 200, 24);
  DBLookupComboBox2->SetListSource(DataSource4);
  DBLookupComboBox2->SetKeyField("CodProduto");
  // Only the product code is listed, so the description of the chosen product goes to Label4
  // through DataSource4DataChange.
  DBLookupComboBox2->SetListField("CodProduto");
  // While one of the three lookups has the focus, the wheel moves its choice
  // (over the lookup or anywhere on the form).
  for (TDBLookupComboBox* l : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
    WheelMovesFocusedChoice(l);
  // The sign of `delta` picks the direction: below zero goes to FormMouseWheelDown, anything else,
  // zero included, to FormMouseWheelUp. Both receive `handled` by reference and set it only when a
  // choice moved.
  OnMouseWheel = [this](TObject* s, TShiftState, int delta, int, int, bool& handled) {
    if (delta < 0)
      FormMouseWheelDown(s, handled);
    else
      FormMouseWheelUp(s, handled);
  };
  Label4 = new TLabel(this, "Label4", grupo);
  Label4->SetBounds(10, 50, 380, 16);
  SpeedButton1 = Botao(this, grupo, "SpeedButton1", "Vincular", 400, 18);
  SpeedButton4 = Botao(this, fundo, "SpeedButton4", "Desfazer", 580, 474);
  SpeedButton7 = Botao(this, fundo, "SpeedButton7", "Assoc. Prod.", 740, 474);
  SpeedButton8 = Botao(this, fundo, "SpeedButton8", "Excluir Produto", 580, 508);
  auto* precos = new TGroupBox(this, "GroupBox3", fundo);
  precos->SetCaption("Atualizar Valores no Cadasto de Produtos");
  precos->SetBounds(10, 556, 720, 130);
  auto* aviso = new TLabel(this, "Label5", precos);
  aviso->SetCaption("Se não marcar nenhuma opção abaixo, somente a QUANTIDADE será atualizada");
  aviso->SetBounds(10, 18, 600, 16);
  // The parameter is `auto*` and the same pointer is returned, so one lambda serves radio buttons
  // and check boxes and the result can be assigned straight to a member of the exact type.
  auto opcao = [](auto* c, const char* texto, int y) {
    c->SetCaption(texto);
    c->SetBounds(10, y, 460, 20);
    return c;
  };
  // The two radio buttons share the parent `precos`, so checking one clears the other. Neither
  // being checked is also a valid state: SpeedButton3Click reads it as mode 0.
  RadioButton1 = opcao(new TRadioButton(this, "RadioButton1", precos), "Atualizar pelo Valor do Fornecedor", 38);
  RadioButton2 = opcao(new TRadioButton(this, "RadioButton2", precos), "Atualizar pela Média Aritmética Simples", 58);
  CheckBox1 = opcao(new TCheckBox(this, "CheckBox1", precos), "Somar Difal + FCP no Valor do Produto", 78);
  CheckBox2 = opcao(new TCheckBox(this, "CheckBox2", precos), "Somar IPI + Outros Acresc. no Valor do Produto", 98);
  CheckBox3 = new TCheckBox(this, "CheckBox3", fundo);
  CheckBox3->SetCaption("NÃO alterar VL. Bruto Unit pelo VL. Unit do fornecedor");
  CheckBox3->SetBounds(740, 560, 150, 40);
  SpeedButton6 = Botao(this, precos, "SpeedButton6", "", 480, 38, 30);
  SpeedButton3 = Botao(this, fundo, "SpeedButton3", "Gravar", 740, 650);

  // This makes the product grid follow the document grid: a data change in the document list runs
  // Produtos, which reads the id of the row that is then current.
  DataSource1->OnDataChange = [this](TObject*, db::Field*) { DataSource1DataChange(DataSource1); };
  DataSource4->OnDataChange = [this](TObject*, db::Field*) { DataSource4DataChange(DataSource4); };
  DBLookupComboBox1->OnClick = [this](TObject* s) { DBLookupComboBox1Click(s); };
  DBLookupComboBox3->OnClick = [this](TObject* s) { DBLookupComboBox3Click(s); };
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
  SpeedButton7->OnClick = [this](TObject* s) { SpeedButton7Click(s); };
  SpeedButton8->OnClick = [this](TObject* s) { SpeedButton8Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction&) { FormClose(s); };
  Created();
}

// The idDFe of the current document row, with 0 standing for "no document": list closed, list
// empty or id null. Callers rely on that 0, so no real document may use it as its id.
int TManifestacaoProdForm1::Documento() const {
  if (!ZQyNFEntradasBaixadas->Active() || ZQyNFEntradasBaixadas->IsEmpty()) return 0;
  const db::Value v = ZQyNFEntradasBaixadas->FieldByName("idDFe")->AsVariant();
  return v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
}

// The IDPK of the current product row, or 0 when the list is closed or empty. The row handlers
// treat 0 as nothing selected and leave without a message.
int TManifestacaoProdForm1::LinhaAtual() const {
  if (!ZQyManifestacaoProd->Active() || ZQyManifestacaoProd->IsEmpty()) return 0;
  return static_cast<int>(ZQyManifestacaoProd->FieldByName("IDPK")->AsVariant().ToInt64());
}

void TManifestacaoProdForm1::FormCreate(TObject*) { core::AplicaTemaFormulario(this); }

// Without MD only the two labels are blanked and the lists stay closed. Otherwise the connection
// must be set on all five queries before the first Open. ZQuery2 is not opened here, because its
// products depend on a group the user has yet to choose.
void TManifestacaoProdForm1::FormShow(TObject*) {
  Label4->SetCaption("");
  Label6->SetCaption("");
  if (!MD) return;
  for (db::Query* q : {ZQyNFEntradasBaixadas, ZQyManifestacaoProd, ZQuery1, ZQuery2, ZQuery3})
    q->SetConnection(MD->ZConnection1);
  // A failure opening the lookups goes to the error box.
  ZQuery1->SQL = "SELECT * FROM CadGrupos Order By CodGrupo";
  ZQuery1->Open();
  ZQuery3->SQL = "SELECT CodFornecedor, Nome, Tipo, CNPJ, CPF FROM CadFornecedores Order By Nome";
  ZQuery3->Open();
  // Last, once the lookups are open. Unlike the two Open calls above, Lista catches a database
  // error itself and shows it in a message.
  Lista();
}

void TManifestacaoProdForm1::FormClose(TObject*) {
  for (db::Query* q : {ZQyNFEntradasBaixadas, ZQyManifestacaoProd, ZQuery1, ZQuery2, ZQuery3}) q->Close();
}

void TManifestacaoProdForm1::DataSource1DataChange(TObject*) { Produtos(); }

// The description is shown only when the product list is open, has rows and a product is chosen.
// Without the key test the label would describe the first product as soon as a group was picked,
// before the user had chosen one.
void TManifestacaoProdForm1::DataSource4DataChange(TObject*) {
  const bool escolhido = ZQuery2->Active() && !ZQuery2->IsEmpty() && !DBLookupComboBox2->KeyValue().IsNull();
  Label4->SetCaption(escolhido ? Trim(ZQuery2->FieldByName("Descricao")->AsString()) : "");
}

void TManifestacaoProdForm1::DBLookupComboBox1Click(TObject*) {
  // Only the user's choice in the lookup reloads the products.
  if (!MD || !DBLookupComboBox1->Focused()) return;
  // With no group there is nothing to choose from, so the product list is closed and the old
  // description removed, instead of leaving the products of the previous group on offer.
  if (DBLookupComboBox1->KeyValue().IsNull()) {
    Label4->SetCaption("");
    ZQuery2->Close();
    return;
  }
  ZQuery2->Close();
  ZQuery2->SQL = "SELECT IdProduto, CodGrupo, CodProduto, Descricao FROM CadProdutos WHERE CodGrupo = :Par0 Order By "
                 "CodProduto";
  ZQuery2->ParamByName("Par0")->SetValue(DBLookupComboBox1->KeyValue());
  ZQuery2->Open();
}

// Choosing a supplier only updates the label beside the lookup. The document list stays as it is
// until SpeedButton5Click runs the filter.
void TManifestacaoProdForm1::DBLookupComboBox3Click(TObject*) {
  if (!DBLookupComboBox3->Focused()) return;
  const db::Value v = DBLookupComboBox3->KeyValue();
  Label6->SetCaption(v.IsNull() || !MD ? "" : RotuloFornecedor(*MD->ZConnection1, static_cast<int>(v.ToInt64())));
}

// All three lookups are tried and `handled` is only ever raised, never reset, so a lookup that did
// not move cannot undo the result of one that did.
void TManifestacaoProdForm1::FormMouseWheelDown(TObject*, bool& handled) {
  for (TDBLookupComboBox* l : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
    if (MoveFocusedChoice(l, -1)) handled = true;
}

void TManifestacaoProdForm1::FormMouseWheelUp(TObject*, bool& handled) {
  for (TDBLookupComboBox* l : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
    if (MoveFocusedChoice(l, 1)) handled = true;
}

// Lists the company's documents issued in the working month, from every supplier. Month and year
// are compared separately: with MesReferencia 3 and AnoReferencia 2024, a document of 31 March
// 2024 is listed and one of March 2023 is not. Produtos runs inside the try, so its database
// errors are shown here too.
void TManifestacaoProdForm1::Lista() {
  if (!MD) return;
  try {
    ZQyNFEntradasBaixadas->Close();
    ZQyNFEntradasBaixadas->SQL =
        "SELECT * FROM NFEntradasBaixadas WHERE (CodEmpresa) = :Par0 and EXTRACT(MONTH FROM dhemi) = :Par1 and "
        "EXTRACT(YEAR FROM dhemi) = :Par2 order by dhemi";
    ZQyNFEntradasBaixadas->ParamByName("Par0")->SetValue(CodEmpresaAtual);
    ZQyNFEntradasBaixadas->ParamByName("Par1")->SetValue(MesReferencia);
    ZQyNFEntradasBaixadas->ParamByName("Par2")->SetValue(AnoReferencia);
    ZQyNFEntradasBaixadas->Open();
    Produtos();
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

// The supplier is read before the date dialog opens, while month and year are read after it
// closes, so a change made to them there takes effect in this query. The result of ShowModal is
// not tested: the search runs however the dialog was closed.
void TManifestacaoProdForm1::SpeedButton5Click(TObject*) {
  if (!MD || DBLookupComboBox3->KeyValue().IsNull()) return;
  const int fornecedor = static_cast<int>(DBLookupComboBox3->KeyValue().ToInt64());
  {
    TAlterarDataForm1 d(this);
    d.ShowModal();
  }
  try {
    ZQyNFEntradasBaixadas->Close();
    ZQyNFEntradasBaixadas->SQL =
        "SELECT * FROM NFEntradasBaixadas WHERE (CodEmpresa) = :Par0 and (CNPJCPF) = :Par1 and EXTRACT(MONTH FROM "
        "dhemi) = :Par2 and EXTRACT(YEAR FROM dhemi) = :Par3 order by NumeroNFe";
    ZQyNFEntradasBaixadas->ParamByName("Par0")->SetValue(CodEmpresaAtual);
    // Documents are matched by the supplier's CNPJ or CPF, not by the supplier code, so the code
    // chosen in the lookup is first turned into that number.
    ZQyNFEntradasBaixadas->ParamByName("Par1")->SetValue(DocumentoDoFornecedor(*MD->ZConnection1, fornecedor));
    ZQyNFEntradasBaixadas->ParamByName("Par2")->SetValue(MesReferencia);
    ZQyNFEntradasBaixadas->ParamByName("Par3")->SetValue(AnoReferencia);
    ZQyNFEntradasBaixadas->Open();
    Produtos();
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

// Reads the products of a document from an XML file the user picks and attaches them to the
// document currently selected in the grid. Without a selected document it does nothing, since the
// rows need its id.
void TManifestacaoProdForm1::SpeedButton2Click(TObject*) {
  if (!MD || !Documento()) return;
  const std::filesystem::path pasta =
      paths::Resolve("C:\\Quinvo\\XMLNFe\\" + std::to_string(CodEmpresaAtual) + "_XML_Fornecedores");
  // The error_code overloads keep file system failures from throwing. If the folder cannot be
  // created the dialog still opens, and a file that cannot be found simply ends the import.
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  TOpenDialog od(this, "OpenDialog1");
  od.Title = "Selecione a NFE";
  od.Filter = "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = pasta.string();
  // Proposes the access key of the selected document followed by "-nfe.xml", the ending the first
  // filter looks for, so a file saved under that name needs no searching.
  od.FileName = Trim(ZQyNFEntradasBaixadas->FieldByName("chNFe")->AsString()) + "-nfe.xml";
  if (!od.Execute() || !std::filesystem::exists(od.FileName, ec)) return;
  // The file goes into the NF-e list of the fiscal data module, emptied
  // before and after; its first NF-e gives the rows.
  nfe::TFiscNFe& comp = *CriaMD_Comum(nullptr)->FiscNFe1;
  comp.NotasFiscais().Clear();
  try {
    const std::string texto = LeArquivoLimitado(od.FileName);
    comp.NotasFiscais().LoadFromString(texto);
    if (comp.NotasFiscais().Count() > 0) {
      const ResultadoProdutosXML r = ImportaProdutosDoXML(*MD->ZConnection1, CodEmpresaAtual, Documento(),
                                                          NFeEntradaDe(comp.NotasFiscais().Items(0).NFe(), texto));
      if (!r.erro.empty()) ShowMessage(r.erro);
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
  // Placed after the catch so that it runs on success and on a caught error alike; otherwise the
  // loaded NF-e would remain in the shared list for its next user.
  comp.NotasFiscais().Clear();
  Produtos();
}

// Reloads the products of the current document; the handlers call it after a change so the grid
// shows what is stored. With no document the id is 0. Reopening loses the current row, which is
// why callers that want to stay on it call Locate with the IDPK afterwards.
void TManifestacaoProdForm1::Produtos() {
  if (!MD) return;
  ZQyManifestacaoProd->Close();
  ZQyManifestacaoProd->SQL = "SELECT * FROM ManifestacaoProd WHERE CodEmpresa = :Par0 and idDFe = :Par1 ORDER BY IDPK";
  ZQyManifestacaoProd->ParamByName("Par0")->SetValue(CodEmpresaAtual);
  ZQyManifestacaoProd->ParamByName("Par1")->SetValue(Documento());
  ZQyManifestacaoProd->Open();
}

// Links the current product row to the chosen group and product. A choice left empty is passed as
// empty text, so VinculaProduto is the one to judge it. On an error the choices are kept for
// another try; on success they are cleared and the list is reloaded on the same row.
void TManifestacaoProdForm1::SpeedButton1Click(TObject*) {
  const int id = LinhaAtual();
  if (!id || !MD) return;
  const std::string grupo = DBLookupComboBox1->KeyValue().IsNull() ? "" : DBLookupComboBox1->KeyValue().ToText();
  const std::string produto = DBLookupComboBox2->KeyValue().IsNull() ? "" : DBLookupComboBox2->KeyValue().ToText();
  const std::string erro = VinculaProduto(*MD->ZConnection1, id, Trim(grupo), Trim(produto));
  if (!erro.empty()) {
    ShowMessage(erro);
    return;
  }
  Label4->SetCaption("");
  DBLookupComboBox1->SetKeyValue(db::Value());
  DBLookupComboBox2->SetKeyValue(db::Value());
  Produtos();
  ZQyManifestacaoProd->Locate("IDPK", db::Value(id));
}

// The id is taken before Produtos reloads the list and is then used to return to the row. The list
// is reloaded even when DesfazVinculo reports an error.
void TManifestacaoProdForm1::SpeedButton4Click(TObject*) {
  const int id = LinhaAtual();
  if (!id || !MD) return;
  const std::string erro = DesfazVinculo(*MD->ZConnection1, id);
  if (!erro.empty()) ShowMessage(erro);
  Produtos();
  ZQyManifestacaoProd->Locate("IDPK", db::Value(id));
}

// `feito` becomes true only after AssociaProdutos returns, so an exception anywhere before that
// leads to the failure message. The text of the exception is not shown. The inner block also sets
// the lifetime of `espera`, which ends before the message opens.
void TManifestacaoProdForm1::SpeedButton7Click(TObject*) {
  if (!MD) return;
  bool feito = false;
  try {
    core::TEsperaScope espera;
    Application->ProcessMessages();
    AssociaProdutos(*MD->ZConnection1, CodEmpresaAtual, Documento());
    feito = true;
  } catch (const std::exception&) {
  }
  // Told once the wait window is gone.
  ShowMessage(feito ? "Associação realizada com sucesso!" : "Não foi possível realizar a associação!");
  Produtos();
}

// The question names the supplier's product code, but the deletion goes by IDPK, so another row
// with the same code is left alone. An exception from the database is not caught here and skips
// the reload.
void TManifestacaoProdForm1::SpeedButton8Click(TObject*) {
  const int id = LinhaAtual();
  if (!id || !MD) return;
  if (!Confirmacao("Confirma a Exclusão do produto " + Trim(ZQyManifestacaoProd->FieldByName("CodProdutoFornec")->AsString()) +
                   "?"))
    return;
  registries::sql::Transaction t(*MD->ZConnection1);
  registries::sql::Run(*MD->ZConnection1, "DELETE FROM ManifestacaoProd WHERE IDPK = ?", {id});
  t.Commit();
  Produtos();
}

void TManifestacaoProdForm1::SpeedButton3Click(TObject*) {
  if (!MD) return;
  OpcoesEstoque o;
  // Mode 1 takes the supplier's value, 2 the simple average and 0 neither, in which case, as
  // Label5 tells the user, only the quantity is updated if no other option is marked.
  o.modo = RadioButton1->Checked() ? 1 : RadioButton2->Checked() ? 2 : 0;
  o.difal_fcp = CheckBox1->Checked();
  o.ipi_outros = CheckBox2->Checked();
  o.manter_bruto = CheckBox3->Checked();
  o.hoje = Date::Today();
  // Only the first row of Customizacao is used. If the table has none, both IVA options keep the
  // defaults of OpcoesEstoque and the run goes on.
  if (auto cfg = registries::sql::First(*MD->ZConnection1, "SELECT UsarIVAAtacado, UsarIVAVarejo FROM Customizacao")) {
    o.iva_atacado = Trim(registries::sql::Text((*cfg)[0]));
    o.iva_varejo = Trim(registries::sql::Text((*cfg)[1]));
  }
  // An error stops the run at its row: the rows before it stay entered (and
  // shown so), the options stay as they were and the error reaches the
  // error box.
  try {
    // The callback processes pending window messages, so the screen can repaint during a long run.
    GravarEstoque(*MD->ZConnection1, CodEmpresaAtual, Documento(), o, [] { Application->ProcessMessages(); });
  } catch (...) {
    // The list is reloaded before the rethrow, because nothing after `throw` would run. The bare
    // `throw` passes on the original exception with its type intact.
    Produtos();
    throw;
  }
  // Reached only when the whole run succeeded. Clearing all five options makes the next run start
  // from mode 0, so a price update has to be chosen again for each document.
  for (TRadioButton* r : {RadioButton1, RadioButton2}) r->SetChecked(false);
  for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) c->SetChecked(false);
  Produtos();
}

// A click cannot uncheck a radio button, so once one is marked this button is the way back to
// neither, that is, to mode 0, without running the stock entry.
void TManifestacaoProdForm1::SpeedButton6Click(TObject*) {
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  CheckBox1->SetChecked(false);
}

}  // namespace quinvo::purchases
