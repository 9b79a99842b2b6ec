/*
 * Runs the client registration window, from building its controls to loading, storing, deleting,
 * finding and printing a client. A cursor, clientes_, holds the client codes in name order, and
 * CarregaDadosCliente copies the client at the cursor into the boxes. Dados collects the boxes
 * into plain values, which Gravar hands to the client store before the key list is read again.
 * Three members tie loading to storing and must agree: cod_atual_ (the client shown), novo_ ("S"
 * in new-client mode) and versao_carregada_ (the stamp read with the row). The constructor creates
 * the controls before wiring events, and each showing of the window starts again at the first
 * client.
 */
#include "registries/clients/forms/cad_clientes_form.h"

#include <algorithm>
#include <memory>

#include "core/audit/audit_log.h"
#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/text_grid.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/clients/forms/consulta_municipio_form.h"
#include "registries/clients/forms/inf_comerciais_form.h"
#include "registries/clients/forms/menu_imp_clientes_form.h"
#include "registries/clients/forms/localizar_clientes_form.h"
#include "registries/common/form_boxes.h"
#include "registries/common/record_cursor.h"
#include "registries/common/sql_rows.h"
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Registers a factory under the class name during static initialisation, so the form can be
// created from that text. The text must stay equal to the name callers ask for.
const core::ModuleRegistration kRegistro{"TCadClientesForm1",
                                         [](TComponent* owner) { return new TCadClientesForm1(owner); }};

// Shown alone until the first load; EscreveStatusBar then puts the client count in front of it,
// which is why it starts with spaces.
const char* const kStatusBar = "   F3 = Consultar CNPJ   |   F4 = Consultar Código do Município   |";

// The invoice-address boxes Edit4 to Edit20: caption, column, maximum length,
// digits only.
struct CampoNF {
  const char* caption;
  // The column name is joined into the SELECT of CarregaDadosCliente as it stands, so it must be a
  // fixed, existing column of CadClientes and never text from outside.
  const char* coluna;
  int tamanho;
  bool digitos;
};
// The order of these 17 entries is a contract. Box i of EditsNF, result column 15 + i in
// CarregaDadosCliente and pointer i of the nf array in Dados all mean entry i, and other methods
// use fixed positions: 0 for the state, 6 for the city. Adding, removing or moving an entry means
// changing those places too.
const CampoNF kCamposNF[] = {
    {"UF", "UF_NF", 2, false},           {"CEP", "Cep_NF", 8, true},
    {"Endereço", "Endereco_NF", 50, false}, {"Número", "Numero_NF", 24, false},
    {"Complemento", "Complemento_NF", 24, false}, {"Bairro", "Bairro_NF", 24, false},
    {"Município", "Cidade_NF", 24, false}, {"Código Município", "CodMunicipio_NF", 0, true},
    {"DDD (1)", "DDD1_NF", 5, true},     {"Telefone (1)", "Fone1_NF", 10, false},
    {"Ramal (1)", "Ramal1_NF", 5, false}, {"DDD (2)", "DDD2_NF", 5, true},
    {"Telefone (2)", "Fone2_NF", 10, false}, {"Ramal (2)", "Ramal2_NF", 5, false},
    {"DDD Fax", "DDDFax_NF", 5, true},   {"Fax", "Fax_NF", 10, false},
    {"Ramal Fax", "RamalFax_NF", 5, false},
};

// An amount as the pattern "0.00" writes it: "1234,50".
std::string Valor00(const db::Value& v) {
  // The formatted amount has a point between thousands: 1234.5 gives "1.234,50", and dropping the
  // points leaves "1234,50".
  std::string s = convert::FormatMoney(v.ToDouble(), 2);
  std::erase(s, '.');
  return s;
}

// Accepts a date column in any of three shapes: null gives an empty text, a value already held as
// text passes unchanged, and anything else is converted to a date and formatted. The text test
// must come before ToDate.
std::string DataDe(const db::Value& v) {
  if (v.IsNull()) return "";
  if (v.IsText()) return sql::Text(v);
  return convert::FormatDate(v.ToDate());
}

// The default audit writer. User and computer are looked up when an operation is logged, not when
// the form is created, so a row names whoever is logged in at that moment.
Auditoria AuditoriaPadrao() {
  return [](const std::string& op) {
    GravaLogOperacao("Cadastro de Clientes", op, UsuarioLogado, NomeComputador());
  };
}

}  // namespace

// Without a connection argument the form uses the one of the data module MD. If MD is null as
// well, conn_ stays null, and the form must not be shown then, because AbreCadClientes
// dereferences it. An empty auditoria is replaced by the default writer.
TCadClientesForm1::TCadClientesForm1(TComponent* owner, db::Connection* conn, Auditoria auditoria)
    : TForm(owner, "CadClientesForm1", "Cadastro de Clientes"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)),
      auditoria_(auditoria ? std::move(auditoria) : AuditoriaPadrao()) {
  CadClientesForm1 = this;
  SetGlobal(CadClientesForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 600);
  SetColor(clBlack);
  SetPadding(1);
  // The registry blue, "X" red and "-" light blue under the mouse.
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Clientes", 25, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  Panel1 = core::CriaPainelCorpo(this);

  CaixasFormulario caixas(this, "LabelCli");
  CriaIdentificacao(caixas);
  // Creates the tabs that serve as parents for controls made later, such as TabHistorico for
  // CriaHistorico, so it has to run before those routines.
  CriaPaginas(caixas);
  CriaPaginasEndereco(caixas);
  CriaPaginasComplemento(caixas);
  CriaPaginaVendedores(caixas);
  CriaPaginaBancos(caixas);

  CriaComplementoDados(caixas);
  CriaInfComerciais(caixas);
  CriaHistorico(caixas);
  CriaBotoes(caixas);
  // Comes after every control it wires exists: it dereferences the buttons and masks, and
  // EditsNF.at(0) throws std::out_of_range if CriaPaginas has not filled the vector. It also
  // assigns OnCreate, so it has to precede Created.
  LigaEventos();
  caixas.Legenda(Memo2, "Informação Adicional IRRF Fisco");
  caixas.Legenda(Memo3, "Informação Adicional CSRF Fisco");
  Created();
}

// The identification of the client and its registration date and status.
void TCadClientesForm1::CriaIdentificacao(CaixasFormulario& caixas) {
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 4, 700, 110);
  Edit1 = caixas.Edit("Edit1", GroupBox1, "Nome / Razão Social", 8, 14, 330, 54);
  Edit2 = caixas.Edit("Edit2", GroupBox1, "Nome de Fantasia", 344, 14, 250, 40);
  // The "1" in the second mask field keeps the literal characters in the text, so Dados passes the
  // document with its punctuation. A blank mask may therefore still have text, which is why
  // emptiness is tested with IsEmpty.
  MaskEdit2 = caixas.Mask("MaskEdit2", GroupBox1, "CPF", 8, 56, 110, "!999.999.999-99;1;_");
  // The first twelve positions take letters or digits, turned to upper case by ">", and only the
  // last two are limited to digits. Code reading this box must not assume a number.
  MaskEdit3 = caixas.Mask("MaskEdit3", GroupBox1, "CNPJ", 124, 56, 140, "!>AA.AAA.AAA/AAAA-00;1;_");
  MaskEdit1 = caixas.Mask("MaskEdit1", GroupBox1, "Insc. Estadual", 270, 56, 120, nullptr);
  MaskEdit1->SetCharCase(ecUpperCase);
  caixas.Rotulo(GroupBox1, "Indicador da I.E.", 396, 56, 176);
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox1);
  ComboBox1->SetBounds(396, 72, 176, 22);
  for (const char* item : {"1-CONTRIBUINTE DE ICMS", "2-CONTRIBUINTE ISENTO", "9-NÃO CONTRIBUINTE"}) ComboBox1->Items().Add(item);
  Edit3 = caixas.Edit("Edit3", GroupBox1, "Insc. Suframa", 578, 56, 92, 50);
  SpeedButton16 = new TButton(this, "SpeedButton16", GroupBox1);
  SpeedButton16->SetBounds(670, 72, 20, 22);
  SpeedButton16->SetCaption("S");
  SpeedButton16->SetHint("Consultar a situação do cliente na Suframa");
  // Every caption whole: the municipal registration on the name's row.
  Edit69 = caixas.Edit("Edit69", GroupBox1, "Insc. Municipal", 600, 14, 92, 50);

  Panel2 = new TPanel(this, "Panel2", Panel1);
  Panel2->SetBounds(714, 4, 178, 110);
  MaskEdit7 = caixas.Mask("MaskEdit7", Panel2, "Data do Cadastro", 8, 4, 100, "!99/99/0000;1;_");
  caixas.Rotulo(Panel2, "Status do Cliente", 8, 44);
  ComboBox4 = new TComboBox(this, "ComboBox4", Panel2);
  ComboBox4->SetBounds(8, 60, 100, 22);
  // The texts are data as well as captions: Dados passes the chosen one as the status, and
  // ExcluiCliente accepts a client only when it is "INATIVO".
  for (const char* item : {"ATIVO", "INATIVO"}) ComboBox4->Items().Add(item);
  Panel5 = new TPanel(this, "Panel5", Panel2);
  Panel5->SetBounds(8, 86, 162, 20);
}

// The pages of the form and the invoice address.
void TCadClientesForm1::CriaPaginas(CaixasFormulario& caixas) {
  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(8, 118, 884, 380);
  TabDadosCadastrais = new TTabSheet(this, "TabSheet1", PageControl1);
  TabDadosCadastrais->SetCaption("Dados Cadastrais");
  TabComplemento = new TTabSheet(this, "TabSheet2", PageControl1);
  TabComplemento->SetCaption("Complemento Cadastral");
  TabVendedores = new TTabSheet(this, "TabSheet3", PageControl1);
  TabVendedores->SetCaption("Cadastrar Vendedores");
  TabInfComerciais = new TTabSheet(this, "TabSheet4", PageControl1);
  TabInfComerciais->SetCaption("Inf. Comerciais e Dados Bancários");
  TabHistorico = new TTabSheet(this, "TabSheet5", PageControl1);
  TabHistorico->SetCaption("Histórico");

  PageControl2 = new TPageControl(this, "PageControl2", TabDadosCadastrais);
  PageControl2->SetBounds(4, 4, 870, 340);
  TabEnderecoNF = new TTabSheet(this, "TabSheet6", PageControl2);
  TabEnderecoNF->SetCaption("Endereço para Nota Fiscal");
  TabCobranca = new TTabSheet(this, "TabSheet7", PageControl2);
  TabCobranca->SetCaption("Endereço de Cobrança");
  TabEntrega = new TTabSheet(this, "TabSheet8", PageControl2);
  TabEntrega->SetCaption("Endereço de Entrega");
  // Creates one box per entry of kCamposNF and keeps them in the same order. Position i gets the
  // name number 4 + i, so entry 6, the city, becomes Edit10 and the last one, entry 16, becomes
  // Edit20.
  for (std::size_t i = 0; i < std::size(kCamposNF); ++i) {
    const auto& c = kCamposNF[i];
    EditsNF.push_back(
        caixas.EditEndereco(i, static_cast<int>(4 + i), TabEnderecoNF, c.caption, c.tamanho, c.digitos, 100));
  }
}

// The switches and the ICMS rate of the complement.
void TCadClientesForm1::CriaComplementoDados(CaixasFormulario& caixas) {
  // One row per check box. The pointer to member says which field of the form receives the new
  // control, so a single loop can create and assign all of them.
  struct Marca {
    TCheckBox* TCadClientesForm1::*campo;
    const char* nome;
    const char* texto;
  };
  constexpr Marca kMarcas[] = {
      {&TCadClientesForm1::CheckBox1, "CheckBox1", "Obrigatório cálcular ST na venda"},
      {&TCadClientesForm1::CheckBox4, "CheckBox4", "Cliente cadastrado no DDA"},
      {&TCadClientesForm1::CheckBox5, "CheckBox5", "Desonerar ICMS para ZFM e ALC"},
      {&TCadClientesForm1::CheckBox8, "CheckBox8", "Refere-se a um Fornecedor"},
      {&TCadClientesForm1::CheckBox6, "CheckBox6", "Separar M.O. de Insumos"},
  };
  // Rows are 24 pixels apart, which puts the five boxes at 8, 32, 56, 80 and 104.
  int top = 8;
  for (const Marca& m : kMarcas) {
    TCheckBox* c = new TCheckBox(this, m.nome, TabComplementoDados);
    c->SetBounds(8, top, 300, 20);
    c->SetCaption(m.texto);
    this->*m.campo = c;
    top += 24;
  }
  // Hidden until AbreCadClientes has read the edition. It is the last row of the table, so hiding
  // it leaves no gap between the others.
  CheckBox6->SetVisible(false);
  Edit60 = caixas.Edit("Edit60", TabComplementoDados, "% Alíq. ICMS", 320, 8, 100, 40, false);
}

// The first purchase and the purchase figures.
void TCadClientesForm1::CriaInfComerciais(CaixasFormulario& caixas) {
  MaskEdit4 = caixas.Mask("MaskEdit4", TabInfCom, "Data da Primeira Compra", 8, 8, 100, "!99/99/0000;1;_");
  // Places a fixed caption and, to its right, an empty value label, and returns the label.
  // CarregaDadosCliente and IniciaNovo write the figures; the user cannot edit them.
  auto grupo = [&](const char* nome, const char* texto, int top) {
    caixas.Rotulo(TabInfCom, texto, 220, top);
    auto* l = new TLabel(this, nome, TabInfCom);
    l->SetBounds(400, top, 160, 16);
    return l;
  };
  Label69 = grupo("Label69", "Data da Última Compra", 8);
  Label70 = grupo("Label70", "Valor da Última Compra", 30);
  Label71 = grupo("Label71", "Valor da Maior Compra", 52);
  Label72 = grupo("Label72", "Data da Maior Compra", 74);
  Label73 = grupo("Label73", "Maior Valor Acumulado", 96);
  SpeedButton9 = new TButton(this, "SpeedButton9", TabInfCom);
  SpeedButton9->SetBounds(8, 56, 100, 30);
  SpeedButton9->SetCaption("Detalhes");
}

// The history page.
void TCadClientesForm1::CriaHistorico(CaixasFormulario& caixas) {
  Memo1 = new TMemo(this, "Memo1", TabHistorico);
  Memo1->SetBounds(8, 8, 860, 260);
  // The stored history cannot be edited here. It grows only through a line typed in Edit72, and
  // Dados sends the memo and that line separately so that the store can join them.
  Memo1->SetReadOnly(true);
  Edit72 = caixas.Edit("Edit72", TabHistorico, "Digitar novo Histórico", 8, 272, 860, 0);
  BitBtn4 = new TButton(this, "BitBtn4", TabHistorico);
  BitBtn4->SetBounds(8, 316, 160, 30);
  BitBtn4->SetCaption("Imprimir Histórico");
  BitBtn4->OnClick = [this](TObject*) { ImprimeHistorico(); };
}

// The status line and the buttons.
void TCadClientesForm1::CriaBotoes(CaixasFormulario& caixas) {
  PanelStatusBar = new TPanel(this, "PanelStatusBar", Panel1);
  PanelStatusBar->SetBounds(8, 502, 884, 22);
  PanelStatusBar->SetCaption(kStatusBar);
  Panel3 = new TPanel(this, "Panel3", Panel1);
  Panel3->SetBounds(8, 528, 884, 44);
  auto botao = [&](const char* nome, const char* texto, int left) {
    return caixas.Botao(nome, Panel3, texto, left, 6);
  };
  SpeedButton7 = botao("SpeedButton7", "Voltar", 8);
  SpeedButton6 = botao("SpeedButton6", "Avançar", 114);
  SpeedButton5 = botao("SpeedButton5", "Localizar", 220);
  SpeedButton4 = botao("SpeedButton4", "Excluir", 326);
  SpeedButton2 = botao("SpeedButton2", "Gravar", 432);
  SpeedButton1 = botao("SpeedButton1", "Novo", 538);
  SpeedButton3 = botao("SpeedButton3", "Imprimir", 644);
  SpeedButton11 = caixas.Botao("SpeedButton11", Panel3, "CEP", 750, 6, 40);
  SpeedButton11->SetHint("Preencher o endereço pelo CEP");
  SpeedButton17 = caixas.Botao("SpeedButton17", Panel3, "Exp. p/ Excel", 796, 6, 84);
  SpeedButton11->OnClick = [this](TObject*) { BuscaEnderecoCliente(); };
  SpeedButton17->OnClick = [this](TObject*) { ExportaExcel(); };
  SpeedButton3->OnClick = [this](TObject*) {
    // The print menu lives only for this click. It gets the connection and the code of the client
    // shown, not the text in the boxes.
    TCadClientesMenuImpForm1 menu(this, *conn_, cod_atual_);
    menu.ShowModal();
  };
}

// The events of the controls and of the form.
void TCadClientesForm1::LigaEventos() {
  SpeedButton7->OnClick = [this](TObject*) { ClienteAnterior(); };
  SpeedButton6->OnClick = [this](TObject*) { ProximoCliente(); };
  SpeedButton5->OnClick = [this](TObject*) { Localizar(); };
  SpeedButton4->OnClick = [this](TObject*) { Excluir(); };
  SpeedButton2->OnClick = [this](TObject*) { Gravar(); };
  SpeedButton1->OnClick = [this](TObject*) { Novo(); };
  // A CPF typed empties the CNPJ and the SUFRAMA registration; a CNPJ typed
  // empties the CPF.
  MaskEdit2->OnChange = [this](TObject*) {
    // Limits the clearing to the box the user is typing in. Without this test, CarregaDadosCliente
    // filling one document box could empty the other or the SUFRAMA registration.
    if (!MaskEdit2->Focused()) return;
    MaskEdit3->SetText("");
    Edit3->SetText("");
  };
  MaskEdit3->OnChange = [this](TObject*) {
    if (MaskEdit3->Focused()) MaskEdit2->SetText("");
  };
  MaskEdit2->OnExit = [this](TObject*) { SaiuCPF(); };
  MaskEdit3->OnExit = [this](TObject*) { SaiuCNPJ(); };
  MaskEdit1->OnExit = [this](TObject*) { SaiuInscricao(); };
  EditsNF.at(0)->OnExit = [this](TObject*) { SaiuUF(); };
  PageControl1->OnChange = [this](TObject*) { MudouPaginaPrincipal(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // Centred across the work area, its top 14 pixels above the middle.
    SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
    // In a work area 768 pixels high with a window of 600, the top is (768 - 600) / 2 - 14 = 70
    // pixels below the area's upper edge.
    SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
    PageControl1->SetActivePage(TabDadosCadastrais);
    PageControl2->SetActivePage(TabEnderecoNF);
    PageControl3->SetActivePage(TabContatos);
    PageControl4->SetActivePage(TabInfCom);
    SpeedButton11->SetEnabled(true);
  };
  SpeedButton16->OnClick = [this](TObject*) {
    // The SUFRAMA query needs both the CNPJ and the registration, so one missing value is enough
    // to stop here. The mask is asked with IsEmpty because its literals can make the text
    // non-empty.
    if (MaskEdit3->IsEmpty() || Edit3->Text().empty()) {
      ShowMessage("É necessário digitar o CNPJ e a Insc. Suframa!");
      return;
    }
    std::unique_ptr<TCadClientesConsultaSuframaForm1> dialogo(new TCadClientesConsultaSuframaForm1(this));
    dialogo->ShowModal();
  };
  SpeedButton9->OnClick = [this](TObject*) { Detalhes(); };
  SetKeyPreview(true);
  OnShortCut = [this](WORD key, TShiftState, bool& handled) {
    // Only F3 and F4 are marked as handled; other keys keep their normal effect in the focused
    // control.
    if (key == VK_F3) {
      handled = true;
      ConsultaCNPJ();
    } else if (key == VK_F4) {
      handled = true;
      ConsultaCodMunicipio();
    }
  };
  // Runs at each showing, not once per form, so the lists and the key cursor are read again and
  // the first client replaces whatever was in the boxes.
  OnShow = [this](TObject*) { AbreCadClientes(); };
  OnClose = [this](TObject*, TCloseAction&) { FechaCadClientes(); };
}

// Asks for a period and opens the purchase details of the client shown for it. The period is
// copied into lido while its form still exists; a period error is shown as a message, and a period
// not given or no client loaded ends the action silently.
void TCadClientesForm1::Detalhes() {
  // Releases the period form on every way out, including the early returns and an exception from
  // the dialogs.
  struct Libera {
    ~Libera() { core::LiberaPeriodoForm1(); }
  } libera;
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  core::PeriodoLido lido = core::LePeriodo(*periodo);
  if (!lido.erro.empty()) {
    ShowMessage(lido.erro);
    return;
  }
  if (!lido.informado || cod_atual_ == 0) return;
  TCadClientesInfComerciaisForm1 dialogo(this, *conn_, cod_atual_, Edit1->Text(), lido.inicio, lido.fim,
                                         auditoria_);
  dialogo.ShowModal();
}

// Prints the history memo as it stands on the screen, under the name stored in the database. If no
// row has the code, the heading is printed without a name.
void TCadClientesForm1::ImprimeHistorico() {
  report::TRDprint rd(this);
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Titulo = "Histórico do Cliente";
  rd.Abrir();
  // The stored name: a name typed and not stored yet is not the client's.
  std::string nome;
  if (auto r = sql::First(*conn_, "SELECT Nome FROM CadClientes WHERE CodCliente = ?", {cod_atual_}))
    nome = sql::Text((*r)[0]);
  rd.Imp(1, 1, "Histórico do Cliente: " + nome);
  rd.LinhaH(2, 1, 84);
  for (int i = 0; i < Memo1->Lines().Count(); ++i) {
    // A page holds 70 lines: the history goes on over the next pages.
    int linha = 3 + i;
    if (linha > rd.TamanhoQteLinhas * rd.PaginaAtual()) rd.Novapagina();
    rd.Imp(linha - rd.TamanhoQteLinhas * (rd.PaginaAtual() - 1), 1, Memo1->Lines()[i]);
  }
  rd.Fechar();
}

// Looks the typed CNPJ up in a dialog that may update a stored client. A positive code from the
// dialog means a client was updated, and it is then loaded from the database, replacing unsaved
// typing; otherwise the boxes stay as they are.
void TCadClientesForm1::ConsultaCNPJ() {
  if (MaskEdit3->IsEmpty()) {
    ShowMessage("É necessário preencher o campo de CNPJ!");
    return;
  }
  // VerificaInternet is an optional hook: when it is not set the check is skipped, and when it
  // returns false the query ends here.
  if (VerificaInternet && !VerificaInternet()) return;
  // An empty CPF mask is passed as an empty text, so the dialog does not receive the mask's bare
  // punctuation as a document.
  DocumentoConsultado doc{MaskEdit2->IsEmpty() ? std::string() : MaskEdit2->Text(), MaskEdit3->Text()};
  TCadClientesConsultaCPFCNPJForm1 dialogo(this, *conn_, doc, EditsNF.at(0)->Text(), auditoria_);
  dialogo.ShowModal();
  if (int cod = dialogo.CodigoAtualizado(); cod > 0) {
    clientes_.Carrega(Chaves(), cod);
    clientes_.Localiza(cod);
    CarregaDadosCliente();
  }
}

void TCadClientesForm1::ConsultaCodMunicipio() {
  if (VerificaInternet && !VerificaInternet()) return;
  if (PageControl2->ActivePage() == TabEnderecoNF) {
    // Position 6 is the city in kCamposNF order. The name is put in MunicipioConsulta before the
    // dialog is created, since the dialog's constructor receives only the owner.
    std::string municipio = EditsNF.at(6)->Text();
    if (municipio.empty()) {
      ShowMessage("É necessário preencher o município da nota fiscal!");
      return;
    }
    MunicipioConsulta = municipio;
  } else if (PageControl2->ActivePage() == TabEntrega) {
    std::string municipio = EditsEnt.at(6)->Text();
    if (municipio.empty()) {
      ShowMessage("É necessário preencher o município do endereço de entrega!");
      return;
    }
    MunicipioConsulta = municipio;
  }
  std::unique_ptr<TCadClientesConsultaCodMunicipioForm1> dialogo(new TCadClientesConsultaCodMunicipioForm1(this));
  dialogo->ShowModal();
}

// Reads the codes in name order, which fixes what the previous and next buttons step through. A
// changed name can move a client in this order, so the list is read again after each store.
std::vector<int> TCadClientesForm1::Chaves() const {
  std::vector<int> chaves;
  for (const auto& row : sql::All(*conn_, "SELECT CodCliente FROM CadClientes ORDER BY Nome"))
    chaves.push_back(sql::Int(row[0]));
  return chaves;
}

// Fills the choice lists first and loads a client last. The order matters for the account box,
// because CarregaDadosCliente selects the client's account by its position in the list filled
// here.
void TCadClientesForm1::AbreCadClientes() {
  // The window answers after each salesperson and carrier listed.
  auto mensagens = [] {
    if (Application) Application->ProcessMessages();
  };
  ComboBox2->Items().Clear();
  for (const auto& row : sql::All(*conn_, "SELECT Vendedor FROM CadVendedores")) {
    ComboBox2->Items().Add(sql::Text(row[0]));
    mensagens();
  }
  ComboBox3->Items().Clear();
  for (const auto& row : sql::All(*conn_, "SELECT Fantasia FROM CadTransportadora")) {
    // Carriers without a trade name are left out: the store identifies the carrier by that name,
    // and an empty text means no carrier.
    if (!sql::Text(row[0]).empty()) ComboBox3->Items().Add(sql::Text(row[0]));
    mensagens();
  }
  // The chart-of-accounts codes of clients.
  DBLookupComboBox1->Items().Clear();
  for (const auto& row :
       sql::All(*conn_, "SELECT Codigo FROM cadcodplanocontas WHERE (tipo) = ? order by codigo", {"C"}))
    DBLookupComboBox1->Items().Add(sql::Text(row[0]));
  // The labour/materials box belongs to the JX edition only.
  edicao_jx_ = ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "JX";
  CheckBox6->SetVisible(edicao_jx_);
  clientes_.Carrega(Chaves());
  clientes_.Primeiro();
  CarregaDadosCliente();
}

// Shows the client at the cursor, replacing whatever the boxes held. The main row comes from
// CadClientes and the rest from companion tables with at most one row read each; most of those
// boxes are reset before their query, so a client without the row does not show the previous
// client's values.
void TCadClientesForm1::CarregaDadosCliente() {
  // Pending edits of the contact grid are stored first.
  if (ZQyCadClientesExt->Active() &&
      (ZQyCadClientesExt->State() == db::DataSetState::Edit || ZQyCadClientesExt->State() == db::DataSetState::Insert))
    ZQyCadClientesExt->Post();
  // Only one document box is filled below, depending on Tipo. Both are emptied first, or going
  // from a company to a person would leave the company's CNPJ beside the new CPF.
  MaskEdit2->SetText("");
  MaskEdit3->SetText("");
  MaskEdit5->SetText("");
  MaskEdit6->SetText("");
  MaskEdit7->SetText("");
  Memo1->Clear();
  // Ends new-client mode before the cursor is examined; with an empty list IniciaNovo turns it on
  // again.
  novo_.clear();
  const int cod = clientes_.Atual();
  if (cod == 0) {
    // No client to show (a new installation, the last one deleted): what
    // the user types is a new client, as after "Novo". The count reads 0.
    EscreveStatusBar();
    IniciaNovo();
    return;
  }
  cod_atual_ = cod;
  auto um = [&](const std::string& sql_text) { return sql::First(*conn_, sql_text, {cod}); };
  if (auto r = um("SELECT Status FROM CadClientesStatus WHERE CodCliente = ?")) ComboBox4->SetText(sql::Text((*r)[0]));
  if (auto r = um("SELECT DtCadastro FROM CadClientesDtCad WHERE CodCliente = ?")) MaskEdit7->SetText(DataDe((*r)[0]));

  // These 15 columns take positions 0 to 14 of the result and are read below by number. A column
  // inserted here shifts the later indexes, including the 15 from which the address columns are
  // counted.
  std::string colunas = "Nome, Fantasia, InscEstadual, IndInscEstadual, Tipo, CPF_CNPJ, InscSuframa, InscMunicipal, "
                        "AliquotaICMS, ObrigatorioCalcularST, CadastroDDA, DesonerarICMS, RefereFornec, "
                        "CodTransportadora, DiaFaturamento";
  for (const auto& c : kCamposNF) colunas += std::string(", ") + c.coluna;
  colunas += ", VersaoRegistro";
  // Zero remains when the row is gone or has no stamp, so the stamp of the client shown before is
  // never kept for this one.
  versao_carregada_ = 0;
  if (auto r = um("SELECT " + colunas + " FROM CadClientes WHERE CodCliente = ?")) {
    const auto& v = *r;
    Edit1->SetText(sql::Text(v[0]));
    Edit2->SetText(sql::Text(v[1]));
    MaskEdit1->SetText(sql::Text(v[2]));
    ComboBox1->SetText(sql::Text(v[3]));
    const std::string tipo = sql::Text(v[4]);
    // Tipo decides which box receives CPF_CNPJ: "F" the CPF, "J" the CNPJ. Any other value leaves
    // both empty.
    if (tipo == "F") MaskEdit2->SetText(sql::Text(v[5]));
    if (tipo == "J") MaskEdit3->SetText(sql::Text(v[5]));
    Edit3->SetText(sql::Text(v[6]));
    Edit69->SetText(sql::Text(v[7]));
    // A null rate shows as empty, meaning none, while a stored zero is still written as a number.
    // The voucher boxes below keep the same distinction.
    Edit60->SetText(v[8].IsNull() ? "" : convert::FormatFloat(v[8].ToDouble()));
    CheckBox1->SetChecked(sql::Text(v[9]) == "S");
    CheckBox4->SetChecked(sql::Text(v[10]) == "S");
    CheckBox5->SetChecked(sql::Text(v[11]) == "S");
    CheckBox8->SetChecked(sql::Text(v[12]) == "S");
    ComboBox3->SetText("");
    // The row holds the carrier's key but the box shows its trade name. A null key or one without
    // a carrier leaves the box empty.
    if (!v[13].IsNull())
      if (auto t = sql::First(*conn_, "SELECT Fantasia FROM CadTransportadora WHERE CodTransportadora = ?", {v[13]}))
        ComboBox3->SetText(sql::Text((*t)[0]));
    ComboBox5->SetText(sql::Text(v[14]));
    // Address box i takes column 15 + i: the state is column 15 and the fax extension column 31.
    // The stamp, appended after them, is column 15 + 17 = 32.
    for (std::size_t i = 0; i < EditsNF.size(); ++i) EditsNF[i]->SetText(sql::Text(v[15 + i]));
    // The stamp read with the values it belongs to.
    const db::Value& versao = v[15 + EditsNF.size()];
    versao_carregada_ = versao.IsNull() ? 0 : versao.ToInt64();
  }
  Edit61->SetText("");
  Edit62->SetText("");
  ComboBox6->SetText("");
  if (auto r = um("SELECT NumVale, ValorFatura, FaturarVale FROM CadClientesVale WHERE CodCliente = ?")) {
    Edit61->SetText((*r)[0].IsNull() ? "" : std::to_string(sql::Int((*r)[0])));
    Edit62->SetText((*r)[1].IsNull() ? "" : Valor00((*r)[1]));
    ComboBox6->SetText(sql::Text((*r)[2]));
  }
  if (EdicaoJX()) {
    auto r = um("SELECT SepararMOInsumos FROM CadClientesSepMOIns WHERE CodCliente = ?");
    // A missing row and a null value both leave the box unticked.
    CheckBox6->SetChecked(r && !(*r)[0].IsNull() && (*r)[0].ToBool());
  }
  Edit70->SetText("");
  if (auto r = um("SELECT DetLembrete FROM CadClientesLemb WHERE CodCliente = ?")) Edit70->SetText(sql::Text((*r)[0]));
  // Clears the selection before the lookup. A code that is not in the list gives index -1, so
  // nothing is selected and Dados then passes an empty account.
  DBLookupComboBox1->SetItemIndex(-1);
  if (auto r = um("SELECT Codigo FROM CadClientesPC WHERE (CodCliente) = ?"))
    DBLookupComboBox1->SetItemIndex(DBLookupComboBox1->Items().IndexOf(sql::Text((*r)[0])));
  for (auto* e : {Edit63, Edit64, Edit65, Edit66}) e->SetText("");
  if (auto r = um("SELECT Historico FROM CadClientesHistorico WHERE CodCliente = ?")) Memo1->SetText(sql::Text((*r)[0]));
  MaskEdit4->SetText("");
  Label69->SetCaption("00/00/0000");
  Label70->SetCaption("R$ 0,00");
  Label71->SetCaption("R$ 0,00");
  Label72->SetCaption("00/00/000");
  Label73->SetCaption("R$ 0,00");
  if (auto r = um("SELECT DataPrimCompra, DataUltCompra, ValorUltCompra, ValorMaiorCompra, DataMaiorCompra, "
                  "ValorMaiorAcum FROM CadClientesInfCom WHERE CodCliente = ?")) {
    const auto& v = *r;
    MaskEdit4->SetText(DataDe(v[0]));
    if (!v[1].IsNull()) Label69->SetCaption(DataDe(v[1]));
    if (!v[2].IsNull()) Label70->SetCaption("R$ " + Valor00(v[2]));
    if (!v[3].IsNull()) Label71->SetCaption("R$ " + Valor00(v[3]));
    if (!v[4].IsNull()) Label72->SetCaption(DataDe(v[4]));
    if (!v[5].IsNull()) Label73->SetCaption("R$ " + Valor00(v[5]));
  }
  // A line typed for the client shown before must not be added to this client's history at the
  // next store.
  Edit72->SetText("");
  EscreveStatusBar();
  Panel5->SetCaption("ID do cliente: " + std::to_string(cod));
  // The page in view is filled again; the others when they are chosen.
  if (PageControl2->ActivePage() == TabCobranca) CarregaCobranca();
  if (PageControl2->ActivePage() == TabEntrega) CarregaEntrega();
  ReabreLista(*ZQyCadClientesCB, "CadClientesCB");
  if (PageControl3->ActivePage() == TabContatos) ReabreLista(*ZQyCadClientesExt, "CadClientesContatosExt");
  if (PageControl1->ActivePage() == TabVendedores)
    ReabreLista(*ZQyCadClientesVendedores, "CadClientesVendedores");
  MostraAbas(true);
  // The pages return to the registration data and the invoice address. Because Dados looks at the
  // active page, a store right after loading carries no billing, delivery or withholding values.
  PageControl1->SetActivePage(TabDadosCadastrais);
  PageControl2->SetActivePage(TabEnderecoNF);
  PageControl3->SetActivePage(TabContatos);
  Timer1->SetEnabled(false);
  Bevel10->SetVisible(true);
  Bevel11->SetVisible(true);
  SpeedButton2->SetEnabled(true);
  SpeedButton4->SetEnabled(true);
  SpeedButton11->SetEnabled(true);
  Edit1->SetFocus();
}

// Shows or hides the pages that need a stored client. With them hidden, only the registration data
// and the invoice address can be reached.
void TCadClientesForm1::MostraAbas(bool visiveis) {
  for (auto* aba : {TabComplemento, TabVendedores, TabInfComerciais, TabHistorico, TabCobranca, TabEntrega})
    aba->SetTabVisible(visiveis);
}

void TCadClientesForm1::ProximoCliente() {
  clientes_.Avanca("Fim do arquivo.");
  // The client is read again from the database, so typing that was not stored is lost and
  // new-client mode ends when a client is found.
  CarregaDadosCliente();
}

void TCadClientesForm1::ClienteAnterior() {
  clientes_.Volta("Início do Arquivo...");
  CarregaDadosCliente();
}

void TCadClientesForm1::EscreveStatusBar() {
  // With 120 clients the line begins "Qtde. Clientes Cadastrados: 120   |", followed by the key
  // hints. The number is the size of the loaded key list, not a fresh count.
  PanelStatusBar->SetCaption("   Qtde. Clientes Cadastrados: " + std::to_string(clientes_.Quantidade()) + "   |" + kStatusBar);
}

void TCadClientesForm1::Novo() { IniciaNovo(); }

// Prepares the boxes for a client that has no row yet. It is reached from the "Novo" button and
// from CarregaDadosCliente when the list is empty.
void TCadClientesForm1::IniciaNovo() {
  // This value makes Gravar ask for a new client and makes Dados leave out the change stamp. It
  // stays until CarregaDadosCliente shows a stored client.
  novo_ = "S";
  for (auto* c : {CheckBox1, CheckBox4, CheckBox5, CheckBox8}) c->SetChecked(false);
  ComboBox1->SetText("");
  ComboBox4->SetText("");
  for (auto* m : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4}) m->SetText("");
  Memo1->Clear();
  for (auto* c : {ComboBox2, ComboBox3, ComboBox5, ComboBox6}) c->SetText("");
  // The account goes too: the first store writes the box's account, and its
  // page is hidden until the new client is shown.
  DBLookupComboBox1->SetItemIndex(-1);
  for (auto* m : {MaskEdit5, MaskEdit6}) m->SetText("");
  for (auto* e : {Edit1, Edit2, Edit3, Edit60, Edit69, Edit54, Edit55, Edit56, Edit57, Edit58, Edit59, Edit61, Edit62,
                  Edit63, Edit64, Edit65, Edit66})
    e->SetText("");
  for (auto* e : EditsNF) e->SetText("");
  for (auto* e : EditsCob) e->SetText("");
  for (auto* e : EditsEnt) e->SetText("");
  // Closes both grids so that rows of the client shown before do not appear under the new one.
  ZQyCadClientesCB->Close();
  ZQyCadClientesExt->Close();
  MaskEdit7->SetText(convert::FormatDate(Date::Today()));
  Label69->SetCaption("00/00/0000");
  Label70->SetCaption("R$ 0,00");
  Label71->SetCaption("R$ 0,00");
  Label72->SetCaption("00/00/000");
  Label73->SetCaption("R$ 0,00");
  Panel5->SetCaption("");
  // The visible pages are chosen before the others are hidden, so the active page is never one
  // that disappears.
  PageControl1->SetActivePage(TabDadosCadastrais);
  PageControl2->SetActivePage(TabEnderecoNF);
  MostraAbas(false);
  SpeedButton2->SetEnabled(true);
  SpeedButton4->SetEnabled(true);
  SpeedButton11->SetEnabled(true);
  Edit1->SetFocus();
}

// Copies the boxes into plain values without checking or converting them; refusals come from
// GravaCliente. Optional parts stay unset when they do not apply, which tells the store to leave
// their rows alone.
DadosCliente TCadClientesForm1::Dados() const {
  DadosCliente d;
  d.Nome = Edit1->Text();
  d.Fantasia = Edit2->Text();
  d.CPF = MaskEdit2->Text();
  d.CNPJ = MaskEdit3->Text();
  d.InscEstadual = MaskEdit1->Text();
  d.IndInscEstadual = ComboBox1->Text();
  d.InscSuframa = Edit3->Text();
  d.InscMunicipal = Edit69->Text();
  // Pointers in the order of kCamposNF, one for each of the 17 boxes. The loop runs to the size of
  // EditsNF, so a new entry there without a pointer here would read past the end of this array.
  std::string* nf[] = {&d.UF_NF,     &d.Cep_NF,   &d.Endereco_NF,    &d.Numero_NF,       &d.Complemento_NF,
                       &d.Bairro_NF, &d.Cidade_NF, &d.CodMunicipio_NF, &d.fones_nf.DDD1,   &d.fones_nf.Fone1,
                       &d.fones_nf.Ramal1, &d.fones_nf.DDD2, &d.fones_nf.Fone2, &d.fones_nf.Ramal2,
                       &d.fones_nf.DDDFax, &d.fones_nf.Fax, &d.fones_nf.RamalFax};
  for (std::size_t i = 0; i < EditsNF.size(); ++i) *nf[i] = EditsNF[i]->Text();
  d.AliquotaICMS = Edit60->Text();
  d.ObrigatorioCalcularST = CheckBox1->Checked();
  d.CadastroDDA = CheckBox4->Checked();
  d.DesonerarICMS = CheckBox5->Checked();
  d.RefereFornec = CheckBox8->Checked();
  d.Historico = Memo1->Text();
  d.NovoHistorico = Edit72->Text();
  d.DataPrimCompra = MaskEdit4->Text();
  d.Status = ComboBox4->Text();
  d.DtCadastro = MaskEdit7->Text();
  d.Transportadora = ComboBox3->Text();
  d.DiaFaturamento = ComboBox5->Text();
  d.Lembrete = Edit70->Text();
  d.NumVale = Edit61->Text();
  d.ValorFatura = Edit62->Text();
  d.FaturarVale = ComboBox6->Text();
  if (EdicaoJX()) d.SepararMOInsumos = CheckBox6->Checked();
  // A new client has no loaded row to compare with. For a client shown, the stamp lets the store
  // refuse when another station has changed or deleted the row since it was loaded.
  if (novo_ != "S") d.VersaoCarregada = versao_carregada_;
  // The text counts only with a list item selected; otherwise an empty account is passed.
  d.CodPlanoContas = DBLookupComboBox1->ItemIndex() >= 0 ? DBLookupComboBox1->Text() : std::string();
  // The billing, delivery and withholding pages count only while shown.
  auto endereco = [](const std::vector<TEdit*>& edits, bool municipio) {
    EnderecoCliente e;
    std::string* campos[] = {&e.UF, &e.Cep, &e.Endereco, &e.Numero, &e.Complemento, &e.Bairro, &e.Cidade};
    size_t i = 0;
    for (auto* c : campos) *c = edits[i++]->Text();
    if (municipio) e.CodMunicipio = edits[i++]->Text();
    std::string* fones[] = {&e.fones.DDD1,  &e.fones.Fone1, &e.fones.Ramal1, &e.fones.DDD2,   &e.fones.Fone2,
                            &e.fones.Ramal2, &e.fones.DDDFax, &e.fones.Fax,   &e.fones.RamalFax};
    for (auto* c : fones) *c = edits[i++]->Text();
    return e;
  };
  if (PageControl2->ActivePage() == TabCobranca) d.Cobranca = endereco(EditsCob, false);
  if (PageControl2->ActivePage() == TabEntrega) {
    d.Entrega = endereco(EditsEnt, true);
    d.Entrega->CPF = MaskEdit5->Text();
    d.Entrega->CNPJ = MaskEdit6->Text();
    d.Entrega->Nome = Edit67->Text();
    d.Entrega->InscEstadual = MaskEdit8->Text();
  }
  // Both page levels are tested, because PageControl3 keeps its active page even while another
  // main page is in view.
  if (PageControl1->ActivePage() == TabComplemento && PageControl3->ActivePage() == TabRetencao) {
    RetencaoCliente r;
    r.RetOrgaoPublico = CheckBox3->Checked();
    r.RetIRRF = CheckBox16->Checked();
    r.RetCSRF = CheckBox17->Checked();
    r.AliqIRRF = Edit68->Text();
    r.AliqPISRET = Edit74->Text();
    r.AliqCOFINSRET = Edit75->Text();
    r.AliqCSLLRET = Edit76->Text();
    r.BaseIRRF = ComboBox7->Text();
    r.BaseCSRF = ComboBox8->Text();
    r.ObsIRRF = Memo2->Text();
    r.ObsCSRF = Memo3->Text();
    r.ToggleFRETE = CheckBox10->Checked();
    r.ToggleSEGURO = CheckBox11->Checked();
    r.ToggleII = CheckBox12->Checked();
    r.ToggleIPI = CheckBox13->Checked();
    r.ToggleOUTROS = CheckBox14->Checked();
    r.ToggleDESC = CheckBox15->Checked();
    d.Retencao = r;
  }
  return d;
}

// Returns true only after the client was stored. A refusal by a form check or by the change stamp
// returns false, with the typed values kept unless the user chooses to load the client again;
// other exceptions pass on to the caller.
bool TCadClientesForm1::Gravar() {
  ClienteGravado gravado;
  try {
    gravado = GravaCliente(*conn_, Dados(), novo_ == "S", cod_atual_, auditoria_);
  } catch (const ClienteRecusado& e) {
    ShowMessage(e.Message());
    return false;
  } catch (const core::RegistroAlterado& e) {
    // Another station stored or deleted the client shown: nothing of this
    // save was stored; the boxes keep what was typed unless the user loads
    // the client again.
    if (core::RecarregarAposRecusa(e)) {
      clientes_.Carrega(Chaves(), cod_atual_);
      CarregaDadosCliente();
    }
    return false;
  }
  // Takes the stamp this store produced. With the old one, a second save of the same client would
  // be refused as though another station had changed it.
  versao_carregada_ = gravado.Versao;
  clientes_.Carrega(Chaves(), gravado.CodCliente);
  // novo_ still tells how the store was made, as only the reload below clears it. The cursor has
  // already been placed using the stored code, so CarregaDadosCliente can find the new client
  // there.
  if (novo_ == "S") {
    // A new client is shown as stored, which ends new-client mode.
    CarregaDadosCliente();
  } else {
    // A shown client stays as typed, on the page in view: the history memo
    // takes the new line (its box keeps it), the registration date the date
    // stored, and the lists are read again.
    if (!gravado.Historico.empty()) Memo1->SetText(gravado.Historico);
    MaskEdit7->SetText(gravado.DtCadastro);
    ReabreLista(*ZQyCadClientesCB, "CadClientesCB");
    // The contact list is refreshed only if it is open; otherwise there is no displayed list to
    // update.
    if (ZQyCadClientesExt->Active()) ReabreLista(*ZQyCadClientesExt, "CadClientesContatosExt");
  }
  core::TToastMsg::GravacaoSucesso();
  return true;
}

// Deletes the client shown after the user confirms. When the store refuses, for instance because
// the client is active, its message appears and the screen and the cursor stay as they were.
void TCadClientesForm1::Excluir() {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  if (clientes_.Atual() == 0) return;
  try {
    ExcluiCliente(*conn_, cod_atual_, auditoria_, EdicaoJX());
  } catch (const ClienteRecusado& e) {
    ShowMessage(e.Message());
    return;
  }
  // The row that takes the deleted client's place is shown.
  clientes_.Carrega(Chaves());
  CarregaDadosCliente();
}

void TCadClientesForm1::Localizar() {
  if (!MD) return;
  auto dialogo = std::make_unique<TLocalizarClientesForm1>(this);
  // Cleared before the dialog opens, so that a confirmation left from an earlier search is not
  // taken for this one.
  LocalizacaoConfirmada = 0;
  dialogo->ShowModal();
  auto* q = MD->ZQuery1;
  // The dialog hands its choice over through the shared query MD->ZQuery1, whose current row is
  // the client chosen. The row is read only after a confirmation and while the query is open with
  // rows.
  if (LocalizacaoConfirmada == 1 && q->Active() && !q->IsEmpty()) {
    // When the cursor does not find the code, the client on the screen stays and nothing is
    // reloaded.
    if (clientes_.Localiza(q->FieldByName("CodCliente")->AsInteger())) CarregaDadosCliente();
  }
  // The query belongs to the data module and outlives the dialog, so it is closed after a
  // cancelled search too.
  q->Close();
}

}  // namespace quinvo::registries
