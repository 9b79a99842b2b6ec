/*
 * Keeps the salespeople registry: a list form to add, delete and print, with dialogs that link a
 * user, set the client restriction or move clients to another salesperson. The forms share the
 * data module's queries: ZQuery1 holds the list, and its current row is the "selected" salesperson
 * on which the dialogs, the deletion and the single report act. They therefore need the list open
 * and on a row, as CarregaLista leaves it when there are salespeople. ZQuery2 holds that person's
 * clients while the client dialog is open. Changes go through short-lived queries on the same
 * connection, after which the affected list is loaded again.
 */
#include "registries/salespeople/salespeople.h"

#include <cwctype>

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Its constructor hands over the form's name and a factory taking the owner. No other code here
// refers to the constant, yet without it the form would not be registered under its name.
const core::ModuleRegistration kRegistro{"TCadVendedoresForm1",
                                         [](TComponent* o) { return new TCadVendedoresForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

// Builds the frame shared by the forms here: no system border, a title bar and a panel filling the
// rest. The title bar's panels come back through the reference parameters, and the returned panel
// is the parent for the form's own controls. With a null `minimizar` the bar is asked for without
// a minimise panel.
TPanel* Fundo(TForm* f, const std::string& titulo, TPanel*& azul, TPanel*& fechar, int w, int h,
             TPanel** minimizar = nullptr) {
  f->SetBorderStyle(bsNone);
  f->SetPosition(poScreenCenter);
  f->SetClientSize(w, h);
  f->SetColor(clBlack);
  // The padding lets the black form show around its contents as a thin border.
  f->SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, kAzul, minimizar != nullptr);
  azul = bar.PanelBlue;
  fechar = bar.PanelClose;
  if (minimizar) *minimizar = bar.PanelMinimize;
  auto* fundo = new TPanel(f, "Panel1");
  fundo->SetAlign(alClient);
  fundo->SetColor(RGB(249, 249, 249));
  // The theme waits for OnCreate because the form has just its bar and panel at this point; the
  // constructors call Created() last, when their controls exist. A constructor that assigned its
  // own OnCreate would replace this handler.
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  return fundo;
}

TSpeedButton* Botao(TForm* f, const char* nome, const char* texto, TWinControl* pai, int x, int y, int w = 130) {
  auto* b = new TSpeedButton(f, nome, pai);
  b->SetBounds(x, y, w, 30);
  b->SetCaption(texto);
  return b;
}

// Returns a query that is neither opened nor executed: the caller binds the parameters first. It
// has no owner, so the unique_ptr frees it, and it uses the shared connection, so it takes part in
// a transaction started there.
std::unique_ptr<db::Query> Consulta(const std::string& sql) {
  auto q = std::make_unique<db::Query>(nullptr);
  q->SetConnection(MD->ZConnection1);
  q->SQL = sql;
  return q;
}

db::Query& Lista() { return *MD->ZQuery1; }
// Reads the row under the list's cursor, so moving the cursor changes the answer. Code that
// reloads or walks the list has to take the code beforehand or put the cursor back.
int VendedorSelecionado() { return Lista().FieldByName("CODVENDEDOR")->AsInteger(); }

// Writes one column of the selected salesperson's row and refreshes the list.
void GravaNoVendedor(const char* coluna, const db::Value& valor) {
  // Taken before the reload, which closes the query and loses the current row.
  const int codigo = VendedorSelecionado();
  auto q = Consulta("SELECT * From CadVendedores\nWHERE\nCodVendedor = :Par0");
  q->ParamByName("Par0")->SetAsInteger(codigo);
  q->Open();
  // If the row has been removed meanwhile nothing is written, but the list is still refreshed.
  if (!q->IsEmpty()) {
    q->Edit();
    q->FieldByName(coluna)->SetValue(valor);
    q->Post();
  }
  q->Close();
  // The global is null when the registry form is not there.
  if (CadVendedoresForm1) CadVendedoresForm1->CarregaLista();
  // Puts the cursor back on the same person, so the next dialog acts on the one the user was
  // working with.
  Lista().Locate("CODVENDEDOR", db::Value(codigo));
}

// A dialog over the registry, with the overlay exactly on it.
template <class T>
void Dialogo(TForm* sobre) {
  core::ComTransparencia1(sobre, [] {
    // Created without an owner, so the unique_ptr destroys the dialog once ShowModal ends, by an
    // exception too.
    std::unique_ptr<T> d(new T(nullptr));
    d->ShowModal();
  });
}

}  // namespace

// Offers the choice between the selected salesperson and the whole list. It prints nothing itself:
// the caller reads the two radio buttons after ShowModal returns.
TCadVendedoresMenuImpForm1::TCadVendedoresMenuImpForm1(TComponent* owner)
    : TForm(owner, "CadVendedoresMenuImpForm1", "Menu Imprime Vendedores") {
  TPanel* fundo = Fundo(this, "Imprimir", PanelBlue, PanelClose, 300, 150);
  GroupBox1 = new TGroupBox(this, "GroupBox1", fundo);
  GroupBox1->SetBounds(8, 6, 282, 76);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 20, 250, 22);
  RadioButton1->SetCaption("Vendedor Selecionado");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(12, 46, 250, 22);
  RadioButton2->SetCaption("Todos os Vendedores");
  SpeedButton1 = Botao(this, "SpeedButton1", "OK", fundo, 190, 88, 100);
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  // Starts with neither option marked, so closing without a choice leaves both false and the
  // caller prints nothing.
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
  };
  Created();
}

namespace {

// Rows 1 to 5 of a page: company, salesperson, rule, titles, rule; or with
// `so_titulos` the titles on row 1 and the rule on row 2. The next detail row.
int Cabecalho(report::TRDprint& rd, const std::string& vendedor, bool so_titulos) {
  int l = 1;
  if (!so_titulos) {
    std::string empresa = ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa);
    for (size_t p; (p = empresa.find("Empresa padrão ")) != std::string::npos;) empresa.erase(p, 15);
    rd.Imp(1, 1, "Empresa: " + empresa);
    rd.Imp(2, 1, "Vendedor: " + vendedor);
    rd.LinhaH(3, 1, 84);
    l = 4;
  }
  rd.ImpF(l, 17, "Cliente", report::fonte::Comp17);
  rd.Imp(l, 39, "|");
  rd.ImpF(l, 50, "Contato", report::fonte::Comp17);
  rd.Imp(l, 67, "|");
  rd.ImpF(l, 69, "DDD", report::fonte::Comp17);
  rd.Imp(l, 73, "|");
  rd.ImpF(l, 75, "Telefone ", report::fonte::Comp17);
  rd.LinhaH(l + 1, 1, 84);
  // With the full header the titles are on row 4 and details start at 6; with titles alone they
  // are on row 1 and details start at 3.
  return l + 2;
}

// Prints one salesperson from the top of the current page. It walks the links in
// CadClientesVendedores and looks up the client and its contact for each one. The printer must
// already be open; turning the page after the last client is left to the caller.
void ImprimeVendedor(report::TRDprint& rd, int codigo, const std::string& vendedor, bool todos) {
  int linha = Cabecalho(rd, vendedor, false);
  auto ligacoes = Consulta("SELECT * FROM CadClientesVendedores WHERE (CodVendedor) = :Par0");
  ligacoes->ParamByName("Par0")->SetAsInteger(codigo);
  ligacoes->Open();
  if (ligacoes->IsEmpty()) {
    rd.ImpF(linha, 1, "Nenhum cliente associado à este vendedor", report::fonte::Comp17);
    return;
  }
  for (ligacoes->First(); !ligacoes->Eof(); ligacoes->Next()) {
    // Row 70 is the last one used, so the first page takes 65 clients, on rows 6 to 70. The test
    // comes before printing, so a page is turned just when another client follows. A single report
    // then repeats the titles alone and has room for 68; the report of the whole list repeats the
    // full header.
    if (linha > 70) {
      rd.Novapagina();
      linha = Cabecalho(rd, vendedor, !todos);
    }
    const int cliente = ligacoes->FieldByName("CodCliente")->AsInteger();
    auto c = Consulta("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
    c->ParamByName("Par0")->SetAsInteger(cliente);
    c->Open();
    // A client may have several contacts; the first row the query returns is the one printed.
    auto contato = Consulta("SELECT * FROM CadClientesContatosExt WHERE CodCliente = :Par0");
    contato->ParamByName("Par0")->SetAsInteger(cliente);
    contato->Open();
    // A client or contact that is not found gives an empty text, so the row is still printed with
    // its bars. Otherwise the value is trimmed and cut to `n` to stay within its column.
    auto campo = [](db::Dataset& d, const char* nome, size_t n) {
      return d.IsEmpty() ? std::string() : utf8::Left(text::Trim(d.FieldByName(nome)->AsString()), n);
    };
    rd.ImpF(linha, 1, campo(*c, "Nome", 39), report::fonte::Comp17);
    // The bars stand on columns 39, 67 and 73, as in Cabecalho; moving a column means changing
    // both places.
    rd.Imp(linha, 39, "|");
    rd.ImpF(linha, 40, campo(*contato, "Contato", 27), report::fonte::Comp17);
    rd.Imp(linha, 67, "|");
    auto inteiro = [](db::Dataset& d, const char* nome) {
      return d.IsEmpty() ? std::string() : text::Trim(d.FieldByName(nome)->AsString());
    };
    // The area code and telephone come from the client's row, not from the contact whose name is
    // printed beside them.
    rd.ImpF(linha, 68, inteiro(*c, "DDD1_NF"), report::fonte::Comp17);
    rd.Imp(linha, 73, "|");
    rd.ImpF(linha, 74, inteiro(*c, "Fone1_NF"), report::fonte::Comp17);
    ++linha;
  }
}

}  // namespace

void ImprimeClientesVendedores(report::TRDprint& rd, bool todos) {
  db::Query& l = Lista();
  // The page size is set before the printer is opened; the 70 lines match the page break in
  // ImprimeVendedor.
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.Abrir();
  try {
    if (!todos) {
      ImprimeVendedor(rd, VendedorSelecionado(), text::Trim(l.FieldByName("VENDEDOR")->AsString()), false);
    } else {
      // The loop moves the cursor of the list on the screen, because VendedorSelecionado reads
      // from it; the bookmark brings the user's row back afterwards.
      const db::Bookmark atual = l.GetBookmark();
      for (l.First(); !l.Eof(); l.Next()) {
        ImprimeVendedor(rd, VendedorSelecionado(), text::Trim(l.FieldByName("VENDEDOR")->AsString()), true);
        // Turns the page here so that the next salesperson's header starts again on row 1.
        rd.Novapagina();
      }
      l.GotoBookmark(atual);
    }
  } catch (...) {
    // An error drops the open print job and still reaches the caller.
    rd.Abortar();
    throw;
  }
  rd.Fechar();
  MD->ZQuery2->Close();
}

// Tells whether the logged user may consult clients only with restriction, going by the
// salesperson linked to that user.
bool ConsultaRestritaDoUsuario() {
  auto q = Consulta("SELECT ConsultaCliRestrita FROM CadVendedores WHERE IDPKPermissoes = :Par0 ORDER BY VENDEDOR");
  q->ParamByName("Par0")->SetAsInteger(IDPKUsuarioLogado);
  q->Open();
  // A user linked to no salesperson counts as restricted. With several links the first by name
  // decides.
  return q->IsEmpty() || text::Trim(q->Fields(0)->AsString()) == "S";
}

TCadVendedoresForm1::TCadVendedoresForm1(TComponent* owner)
    : TForm(owner, "CadVendedoresForm1", "Cadastro de Vendedores") {
  // Makes the form reachable through the global, which GravaNoVendedor and the deletion use to
  // reload the list.
  SetGlobal(CadVendedoresForm1);
  TPanel* fundo = Fundo(this, "Cadastro de Vendedores", PanelBlue, PanelClose, 640, 480, &PanelMinimize);
  GroupBox1 = new TGroupBox(this, "GroupBox1", fundo);
  GroupBox1->SetBounds(8, 6, 622, 64);
  GroupBox1->SetCaption("LANÇAR NOVO REGISTRO");
  auto* rotulo = new TLabel(this, "Label1", GroupBox1);
  rotulo->SetBounds(10, 18, 80, 16);
  rotulo->SetCaption("Vendedor");
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(10, 34, 460, 24);
  Edit1->SetCharCase(ecUpperCase);
  BitBtn1 = new TBitBtn(this, "BitBtn1", GroupBox1);
  BitBtn1->SetBounds(480, 30, 130, 28);
  BitBtn1->SetCaption("Gravar");
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(8, 78, 622, 320);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  // The field names must match columns of the SELECT in CarregaLista; the grid gets its data when
  // that method binds the query.
  for (auto [campo, titulo, largura] : {std::tuple{"VENDEDOR", " Vendedor ", 360}, {"USUARIO", "Usuário", 160},
                                        {"CONSULTACLIRESTRITA", "Restrita", 70}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
  }
  // Names are entered in upper case through Edit1, so letters typed in the grid are raised to
  // match.
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  SpeedButton1 = Botao(this, "SpeedButton1", "Excluir", fundo, 8, 406, 118);
  SpeedButton2 = Botao(this, "SpeedButton2", "Imprimir", fundo, 130, 406, 118);
  SpeedButton3 = Botao(this, "SpeedButton3", "Associar Usuário", fundo, 252, 406, 124);
  SpeedButton4 = Botao(this, "SpeedButton4", "Lista de Clientes", fundo, 380, 406, 124);
  SpeedButton5 = Botao(this, "SpeedButton5", "Tipo de Consulta", fundo, 508, 406, 122);

  BitBtn1->OnClick = [this](TObject*) {
    if (Edit1->Text().empty()) {
      ShowMessage("É necessário preencher o nome do vendedor e a comissão!");
      return;
    }
    // A new salesperson starts restricted and without a user; the "Tipo de Consulta" and "Associar
    // Usuário" dialogs change that later.
    auto q = Consulta("INSERT INTO CadVendedores (Vendedor, ConsultaCliRestrita) VALUES (:Par0, 'S')");
    q->ParamByName("Par0")->SetAsString(Edit1->Text());
    q->ExecSQL();
    MostraRegistro();
  };
  SpeedButton1->OnClick = [this](TObject*) {
    db::Query& l = Lista();
    if (!l.Active() || l.IsEmpty()) return;
    const int codigo = VendedorSelecionado();
    // The join counts just the links whose client still exists. A link to a client that is gone
    // does not hold up the deletion and is removed with the salesperson below.
    auto clientes = Consulta(
        "SELECT CV.CodCliente, CV.CodVendedor, CC.CodCliente, CC.Nome FROM CadClientesVendedores CV, CadClientes CC "
        "WHERE CV.CodVendedor = :Par0 and CC.CodCliente = CV.CodCliente");
    clientes->ParamByName("Par0")->SetAsInteger(codigo);
    clientes->Open();
    if (!clientes->IsEmpty()) {
      ShowMessage("Antes de excluir o vendedor, é necessário transferir a sua lista de clientes para outro vendedor!");
      return;
    }
    if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
    db::Connection& c = *MD->ZConnection1;
    c.StartTransaction();
    try {
      // The links go first, then the salesperson, in one transaction: if the second statement
      // fails, the rollback restores the links too.
      for (const char* sql : {"DELETE FROM CadClientesVendedores WHERE CodVendedor = :Par0",
                              "DELETE FROM CadVendedores WHERE CodVendedor = :Par0"}) {
        auto d = Consulta(sql);
        d->ParamByName("Par0")->SetAsInteger(codigo);
        d->ExecSQL();
      }
      c.Commit();
    } catch (...) {
      c.Rollback();
      throw;
    }
    CadVendedoresForm1->CarregaLista();
  };
  SpeedButton2->OnClick = [this](TObject*) {
    if (!Lista().Active() || Lista().IsEmpty()) return;
    bool selecionado = false, todos = false;
    core::ComTransparencia1(this, [&] {
      std::unique_ptr<TCadVendedoresMenuImpForm1> menu(new TCadVendedoresMenuImpForm1(nullptr));
      menu->ShowModal();
      // The choices are copied out because the menu is destroyed when this lambda ends.
      selecionado = menu->RadioButton1->Checked();
      todos = menu->RadioButton2->Checked();
    });
    // The program's text printer of the fiscal data module.
    if ((selecionado || todos) && MD_Comum) ImprimeClientesVendedores(*MD_Comum->RDprint1, todos);
  };
  SpeedButton3->OnClick = [this](TObject*) { Dialogo<TCadVendedoresAssocUsuForm1>(this); };
  SpeedButton4->OnClick = [this](TObject*) { Dialogo<TCadVendedoresListaCliForm1>(this); };
  SpeedButton5->OnClick = [this](TObject*) { Dialogo<TCadVendedoresRestricaoForm1>(this); };
  OnShow = [this](TObject*) { MostraRegistro(); };
  // The dialogs may have changed the logged user's link or restriction, so the session's flag is
  // worked out again on leaving. The shared query is then closed and its SQL emptied, after which
  // there is no selected salesperson.
  OnClose = [](TObject*, TCloseAction&) {
    ConsultaRestritaUsuario = ConsultaRestritaDoUsuario() ? 1 : 0;
    Lista().Close();
    Lista().SQL = "";
  };
  Created();
}

// The list reloaded, the name box empty and ready for the next one.
void TCadVendedoresForm1::MostraRegistro() {
  CarregaLista();
  Edit1->Clear();
  // The focus is asked for just when the box can take it, as it cannot while the form is hidden or
  // disabled.
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Reloads the list by name and binds it to the grid. The cursor does not keep its place, so a
// caller that needs the same person has to locate it again, as GravaNoVendedor does. The left join
// keeps salespeople without a user, with USUARIO empty.
void TCadVendedoresForm1::CarregaLista() {
  db::Query& l = Lista();
  l.Close();
  l.SQL =
      "SELECT v.CODVENDEDOR, v.VENDEDOR, v.IDPK, v.CONSULTACLIRESTRITA, v.IDPKPERMISSOES, p.USUARIO, p.IDPK AS "
      "IDPK_PERMISSOES FROM CADVENDEDORES v LEFT JOIN PERMISSOES p ON v.IDPKPERMISSOES = p.IDPK ORDER BY v.VENDEDOR";
  l.Open();
  DataSource1->SetDataSet(&l);
}

// Links one user of Permissoes to the selected salesperson. The user list is the form's own query,
// opened on show and closed on close.
TCadVendedoresAssocUsuForm1::TCadVendedoresAssocUsuForm1(TComponent* owner)
    : TForm(owner, "CadVendedoresAssocUsuForm1", "Associar Usuário") {
  TPanel* fundo = Fundo(this, "Associar Usuário", PanelBlue, PanelClose, 380, 130);
  auto* rotulo = new TLabel(this, "Label1", fundo);
  rotulo->SetBounds(8, 8, 100, 16);
  rotulo->SetCaption("Usuário");
  ZTbPermissoes = new db::Query(this, "ZTbPermissoes");
  ZTbPermissoes->SetConnection(MD->ZConnection1);
  ZTbPermissoes->SQL = "SELECT IDPK, USUARIO FROM Permissoes ORDER BY USUARIO";
  DataSource1 = new TDataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZTbPermissoes);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", fundo);
  DBLookupComboBox1->SetBounds(8, 26, 362, 24);
  DBLookupComboBox1->SetKeyField("IDPK");
  DBLookupComboBox1->SetListField("USUARIO");
  WheelMovesFocusedChoice(DBLookupComboBox1);
  SpeedButton3 = Botao(this, "SpeedButton3", "Gravar", fundo, 240, 60);
  SpeedButton3->OnClick = [this](TObject*) {
    // Without a chosen user the click does nothing and the dialog stays open.
    if (DBLookupComboBox1->KeyValue().IsNull()) return;
    // The key is the user's IDPK, the value by which CarregaLista and ConsultaRestritaDoUsuario
    // find the link.
    GravaNoVendedor("IDPKPermissoes", DBLookupComboBox1->KeyValue());
    Close();
  };
  OnShow = [this](TObject*) {
    ZTbPermissoes->Open();
    // The list is attached after the query is open, so the box finds its rows at once.
    DBLookupComboBox1->SetListSource(DataSource1);
  };
  OnClose = [this](TObject*, TCloseAction&) { ZTbPermissoes->Close(); };
  Created();
}

// Sets whether the selected salesperson's user sees clients with restriction. The buttons are not
// loaded from the stored value, so the user has to mark one for the save to do anything.
TCadVendedoresRestricaoForm1::TCadVendedoresRestricaoForm1(TComponent* owner)
    : TForm(owner, "CadVendedoresRestricaoForm1", "Consultar Clientes") {
  TPanel* fundo = Fundo(this, "Consultar Clientes", PanelBlue, PanelClose, 320, 130);
  RadioButton1 = new TRadioButton(this, "RadioButton1", fundo);
  RadioButton1->SetBounds(12, 10, 200, 22);
  RadioButton1->SetCaption("COM restrição");
  RadioButton2 = new TRadioButton(this, "RadioButton2", fundo);
  RadioButton2->SetBounds(12, 36, 200, 22);
  RadioButton2->SetCaption("SEM restrição");
  SpeedButton3 = Botao(this, "SpeedButton3", "Gravar", fundo, 180, 64);
  SpeedButton3->OnClick = [this](TObject*) {
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) return;
    // "COM restrição" stores "S", the value ConsultaRestritaDoUsuario tests for, and "SEM
    // restrição" stores "N".
    GravaNoVendedor("ConsultaCliRestrita", RadioButton1->Checked() ? "S" : "N");
    Close();
  };
  Created();
}

// Shows the selected salesperson's clients and moves the marked ones to another salesperson. The
// clients come from the shared ZQuery2, filled on show; the destinations come from a query of the
// form's own.
TCadVendedoresListaCliForm1::TCadVendedoresListaCliForm1(TComponent* owner)
    : TForm(owner, "CadVendedoresListaCliForm1", "Lista de Clientes") {
  TPanel* fundo = Fundo(this, "Lista de Clientes", PanelBlue, PanelClose, 600, 460);
  DataSource1 = new TDataSource(this, "DataSource1");
  DataSource1->SetDataSet(MD->ZQuery2);
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(8, 8, 582, 300);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection, dgMultiSelect});
  DBGrid1->SetDataSource(DataSource1);
  for (auto [campo, titulo] : {std::pair{"Nome", "Nome do Cliente"}, {"CPF_CNPJ", "CPF/CNPJ"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    // Tells the columns apart by first letter: "Nome" gets 380 and "CPF_CNPJ" 160. A new field
    // beginning with N would take the wide size.
    c->Width = campo[0] == 'N' ? 380 : 160;
  }
  CheckBox1 = new TCheckBox(this, "CheckBox1", fundo);
  CheckBox1->SetBounds(8, 314, 300, 22);
  CheckBox1->SetCaption("Selecionar todos os clientes");
  auto* rotulo = new TLabel(this, "Label1", fundo);
  rotulo->SetBounds(8, 344, 300, 16);
  rotulo->SetCaption("Transferir clientes para o vendedor");
  ZTbCadVendedores = new db::Query(this, "ZTbCadVendedores");
  ZTbCadVendedores->SetConnection(MD->ZConnection1);
  ZTbCadVendedores->SQL = "SELECT CODVENDEDOR, VENDEDOR FROM CadVendedores ORDER BY VENDEDOR";
  DataSource2 = new TDataSource(this, "DataSource2");
  DataSource2->SetDataSet(ZTbCadVendedores);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", fundo);
  DBLookupComboBox1->SetBounds(8, 362, 440, 24);
  DBLookupComboBox1->SetKeyField("CODVENDEDOR");
  DBLookupComboBox1->SetListField("VENDEDOR");
  SpeedButton1 = Botao(this, "SpeedButton1", "Transferir", fundo, 456, 358);
  CheckBox1->OnClick = [this](TObject*) {
    // Cleared first in both cases: ticking replaces a selection made by hand, and unticking leaves
    // nothing selected.
    DBGrid1->SelectedRows().Clear();
    if (CheckBox1->Checked()) SelecionarTodasLinhas();
  };
  SpeedButton1->OnClick = [this](TObject*) {
    TBookmarkList& linhas = DBGrid1->SelectedRows();
    if (linhas.Count() == 0) {
      ShowMessage("É necessário selecionar ao menos 1 cliente na grade!");
      return;
    }
    if (DBLookupComboBox1->KeyValue().IsNull()) {
      ShowMessage("É necessário selecionar 1 vendedor!");
      return;
    }
    // Code and name are read from the row on which the destination query stands, so both describe
    // the same salesperson.
    const int destino = ZTbCadVendedores->FieldByName("CODVENDEDOR")->AsInteger();
    const std::string nome = text::Trim(ZTbCadVendedores->FieldByName("VENDEDOR")->AsString());
    const int origem = VendedorSelecionado();
    // Moving clients to the person who already has them would change nothing, so it is refused
    // before a transaction is opened.
    if (destino == origem) {
      ShowMessage("O vendedor selecionado não pode ser o mesmo que o vendedor que deixará de ter os clientes!");
      return;
    }
    db::Query& q = *MD->ZQuery2;
    // All the selected clients move, or none.
    db::Connection& c = *MD->ZConnection1;
    c.StartTransaction();
    try {
      // Works on a copy of the bookmarks, because going to each one moves the cursor of the grid
      // whose selection this is.
      for (const db::Bookmark& b : std::vector<db::Bookmark>(linhas.List())) {
        q.GotoBookmark(b);
        // The condition on the old salesperson limits the change to this link: a client also
        // linked to a third one keeps that link. The name is stored beside the code, so both are
        // updated together.
        auto u = Consulta(
            "UPDATE CadClientesVendedores SET CodVendedor = :Par0, Vendedor = :Par1 WHERE CodCliente = :Par2 and "
            "CodVendedor = :Par3");
        u->ParamByName("Par0")->SetAsInteger(destino);
        u->ParamByName("Par1")->SetAsString(nome);
        // Field 0 is CV.CodCliente in the SELECT of CarregaClientes. It is taken by position, and
        // the client code appears twice in that SELECT, so the first column must stay where it is.
        u->ParamByName("Par2")->SetAsInteger(q.Fields(0)->AsInteger());
        u->ParamByName("Par3")->SetAsInteger(origem);
        u->ExecSQL();
      }
      c.Commit();
    } catch (...) {
      c.Rollback();
      throw;
    }
    CheckBox1->SetChecked(false);
    DBLookupComboBox1->SetKeyValue(db::Value());
    // The moved clients no longer match the selected salesperson and leave the grid.
    CarregaClientes();
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
  };
  OnShow = [this](TObject*) {
    ZTbCadVendedores->Open();
    DBLookupComboBox1->SetListSource(DataSource2);
    CarregaClientes();
  };
  OnClose = [](TObject*, TCloseAction&) {
    // The queries belong to the data module and outlive the dialog, so they are left closed and
    // without SQL.
    for (db::Query* q : {MD->ZQuery2, MD->ZQuery3}) {
      q->Close();
      q->SQL = "";
    }
  };
  Created();
}

// Marks the rows by walking the query, since the selection call acts on the current row. With the
// query closed or empty it does nothing.
void TCadVendedoresListaCliForm1::SelecionarTodasLinhas() {
  db::Query& q = *MD->ZQuery2;
  if (!q.Active() || q.IsEmpty()) return;
  const db::Bookmark atual = q.GetBookmark();
  // Keeps the grid from following every step of the walk. The user's row is restored before the
  // controls are switched on again, so the screen does not jump.
  q.DisableControls();
  for (q.First(); !q.Eof(); q.Next()) DBGrid1->SelectedRows().SetCurrentRowSelected(true);
  q.GotoBookmark(atual);
  q.EnableControls();
}

// Loads the clients of the salesperson under the main list's cursor, by name. Links whose client
// is missing do not appear, because the join needs both rows.
void TCadVendedoresListaCliForm1::CarregaClientes() {
  db::Query& q = *MD->ZQuery2;
  q.Close();
  q.SQL =
      "SELECT CV.CodCliente, CV.CodVendedor, CC.CodCliente, CC.Nome, CC.CPF_CNPJ FROM CadClientesVendedores CV, "
      "CadClientes CC WHERE CV.CodVendedor = :Par0 and CC.CodCliente = CV.CodCliente ORDER BY CC.Nome";
  q.ParamByName("Par0")->SetAsInteger(VendedorSelecionado());
  q.Open();
}

}  // namespace quinvo::registries
