/*
 * Runs the carrier registry screen: it builds the controls in code, walks through the stored
 * carriers and passes the typed values to the store functions. linhas_ holds only the carrier
 * codes and the current position; CarregaDadosTransportadora reads the row itself and sets
 * cod_atual_ and versao_carregada_ with it. novo_ is "S" from Novo until the next load, and
 * decides between insert and update. Actions that change the set of carriers call Recarrega first
 * and CarregaDadosTransportadora after it, because the load relies on the position in the fresh
 * list. Checks made on leaving a box only warn and move the focus; they do not stop Gravar.
 */
#include "registries/carriers/forms/cad_transportadoras_form.h"

#include <memory>

#include "core/audit/audit_log.h"
#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "dfe/validators/validator.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/carriers/data/carrier_spreadsheets.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"
#include "registries/carriers/forms/menu_imp_transportadoras_form.h"
#include "registries/common/form_boxes.h"
#include "registries/common/sql_rows.h"
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Registered during static initialization, with a factory that needs nothing but the owner.
const core::ModuleRegistration kRegistro{"TCadTransportadorasForm1",
                                         [](TComponent* owner) { return new TCadTransportadorasForm1(owner); }};

// Edit4 to Edit20: caption, column, maximum length, digits only.
struct Campo {
  const char* caption;
  const char* coluna;
  int tamanho;
  bool digitos;
};
// The order of these 17 entries is shared: entry i is the box Edit(4 + i), the column at index 7 +
// i of the row that CarregaDadosTransportadora reads, and target i in Dados(). A change here has
// to be made in Dados() too, or values land in the wrong column.
const Campo kCampos[] = {
    {"UF", "Estado", 2, false},          {"CEP", "Cep", 8, true},
    {"Endereço", "Endereco", 50, false}, {"Número", "Numero", 8, false},
    {"Complemento", "Complemento", 20, false}, {"Bairro", "Bairro", 24, false},
    {"Município", "Cidade", 24, false},  {"Código Município", "CodMunicipio", 0, true},
    {"DDD (1)", "DDD1", 5, true},        {"Telefone (1)", "Fone1", 10, false},
    {"Ramal (1)", "Ramal1", 5, false},   {"DDD (2)", "DDD2", 5, true},
    {"Telefone (2)", "Fone2", 10, false}, {"Ramal (2)", "Ramal2", 5, false},
    {"DDD Fax", "DDDFax", 5, true},      {"Telefone Fax", "Fax", 10, false},
    {"Ramal Fax", "RamalFax", 5, false},
};

}  // namespace

namespace {

// The B2B integration setting of the company in use: off unless it says "SIM".
bool UsaIntegracaoB2B(db::Connection* conn) {
  if (!conn || CodEmpresaAtual < 1) return false;
  try {
    auto r = sql::First(*conn, "SELECT UsarIntegracaoB2B FROM CadEmpresas WHERE CodEmpresa = ?", {CodEmpresaAtual});
    // A missing company row counts as off, and so does any text other than upper-case "SIM" once
    // trimmed.
    return r && text::Trim(sql::Text((*r)[0])) == "SIM";
  } catch (const std::exception&) {
    return false;  // a database without the company settings has no integration
  }
}

}  // namespace

// A connection passed in wins over the one of the data module. With neither, conn_ is null, while
// showing the form already needs it to read the carrier list.
TCadTransportadorasForm1::TCadTransportadorasForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadTransportadorasForm1", "Cadastro de Transportadoras"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  CadTransportadorasForm1 = this;
  SetGlobal(CadTransportadorasForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(860, 575);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "   Cadastro de Transportadoras", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = core::CriaPainelCorpo(this);
  CaixasFormulario caixas(this, "LabelTransp");

  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 4, 844, 100);
  Edit1 = caixas.Edit("Edit1", GroupBox1, "Razão Social", 8, 12, 410, 40);
  Edit2 = caixas.Edit("Edit2", GroupBox1, "Nome Fantasia", 426, 12, 410, 40);
  // The 1 in the mask keeps the punctuation in Text(), so documents are stored and compared with
  // their dots and dashes. The CNPJ mask takes letters as well as digits in the first twelve
  // places, turns them to upper case and wants digits in the last two.
  MaskEdit1 = caixas.Mask("MaskEdit1", GroupBox1, "CPF", 8, 54, 130, "!999.999.999-99;1;_");
  MaskEdit2 = caixas.Mask("MaskEdit2", GroupBox1, "CNPJ", 146, 54, 150, "!>AA.AAA.AAA/AAAA-00;1;_");
  Edit3 = caixas.Edit("Edit3", GroupBox1, "Insc. Estadual", 304, 54, 150, 0);
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(470, 72, 200, 20);
  CheckBox1->SetCaption("Integrar com B2B");

  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(8, 108, 844, 360);
  TabDadosCadastrais = new TTabSheet(this, "TabSheet1", PageControl1);
  TabDadosCadastrais->SetCaption("Dados Cadastrais");
  TabComplemento = new TTabSheet(this, "TabSheet2", PageControl1);
  TabComplemento->SetCaption("Complemento Cadastral");
  TabTabelaCEP = new TTabSheet(this, "TabSheet3", PageControl1);
  TabTabelaCEP->SetCaption("Tabela de CEP");
  // These boxes are kept in a vector, so that loading, clearing and reading them are plain loops.
  // The second number gives the box its name: index 0 becomes Edit4, index 16 Edit20.
  for (std::size_t i = 0; i < std::size(kCampos); ++i) {
    const auto& c = kCampos[i];
    EditsEndereco.push_back(caixas.EditEndereco(i, static_cast<int>(4 + i), TabDadosCadastrais, c.caption, c.tamanho,
                                                c.digitos, 96));
  }
  caixas.Rotulo(TabDadosCadastrais, "Observações", 8, 184);
  Memo1 = new TMemo(this, "Memo1", TabDadosCadastrais);
  Memo1->SetBounds(8, 200, 820, 120);
  Memo1->SetCharCase(ecUpperCase);
  Edit21 = caixas.Edit("Edit21", TabComplemento, "Contato", 8, 8, 200, 0);
  Edit22 = caixas.Edit("Edit22", TabComplemento, "Setor/Departamento", 214, 8, 160, 0);
  Edit23 = caixas.Edit("Edit23", TabComplemento, "DDD", 380, 8, 50, 0);
  Edit24 = caixas.Edit("Edit24", TabComplemento, "Telefone", 436, 8, 100, 0);
  Edit25 = caixas.Edit("Edit25", TabComplemento, "Ramal", 542, 8, 60, 0);
  Edit26 = caixas.Edit("Edit26", TabComplemento, "E-mail", 608, 8, 220, 0, false);
  Edit26->SetCharCase(ecLowerCase);
  BitBtn1 = caixas.Botao("BitBtn1", TabComplemento, "Gravar Contato Extra", 8, 52, 180);
  SpeedButton9 = caixas.Botao("SpeedButton9", TabComplemento, "Excluir Contato Extra", 196, 52, 180);
  ZQyCadTransportadorasExt = new db::Query(this, "ZQyCadTransportadorasExt");
  ZQyCadTransportadorasExt->SetConnection(conn_);
  auto* fonte = new TDataSource(this, "DataSource1");
  fonte->SetDataSet(ZQyCadTransportadorasExt);
  DBGrid1 = new TDBGrid(this, "DBGrid1", TabComplemento);
  DBGrid1->SetBounds(8, 92, 820, 240);
  DBGrid1->SetDataSource(fonte);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  for (auto [campo, titulo] : {std::pair{"CONTATO", "Contato"}, {"SETOR", "Setor/Departamento"}, {"DDD", "DDD"},
                               {"FONE", "Telefone"}, {"RAMAL", "Ramal"}, {"EMAIL", "E-mail"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 130;
  }

  PanelStatusBar = new TPanel(this, "PanelStatusBar", Panel1);
  PanelStatusBar->SetBounds(8, 472, 844, 22);
  PanelStatusBar->SetCaption("   F3 = Consultar CNPJ   |");
  PanelBotton = new TPanel(this, "PanelBotton", Panel1);
  PanelBotton->SetBounds(8, 498, 844, 44);
  // One row, side by side, each button whole.
  SpeedButton1 = caixas.Botao("SpeedButton1", PanelBotton, "Novo", 8, 6, 92);
  SpeedButton2 = caixas.Botao("SpeedButton2", PanelBotton, "Gravar", 104, 6, 92);
  SpeedButton4 = caixas.Botao("SpeedButton4", PanelBotton, "Excluir", 200, 6, 92);
  SpeedButton5 = caixas.Botao("SpeedButton5", PanelBotton, "Localizar", 296, 6, 92);
  SpeedButton6 = caixas.Botao("SpeedButton6", PanelBotton, "Avançar", 392, 6, 92);
  SpeedButton7 = caixas.Botao("SpeedButton7", PanelBotton, "Voltar", 488, 6, 92);
  SpeedButton10 = new TSpeedButton(this, "SpeedButton10", PanelBotton);
  SpeedButton10->SetBounds(584, 6, 42, 32);
  core::FiguraDeBotao(SpeedButton10, "Consultar CEP");
  SpeedButton3 = caixas.Botao("SpeedButton3", PanelBotton, "Imprimir", 630, 6, 96);
  SpeedButton17 = caixas.Botao("SpeedButton17", PanelBotton, "Exp. p/ Excel", 730, 6, 106);
  SpeedButton17->OnClick = [this](TObject*) { ExportaExcel(); };
  // The print menu takes cod_atual_ at the moment of the click, so it works with the carrier
  // loaded then.
  SpeedButton3->OnClick = [this](TObject*) {
    TCadTransportadorasMenuImpForm1 menu(this, *conn_, cod_atual_);
    menu.ShowModal();
  };

  const bool usar_b2b = UsaIntegracaoB2B(conn_);
  // Hiding the check box does not lose its value: it is still loaded with the carrier, and Dados()
  // writes it back.
  CheckBox1->SetVisible(usar_b2b);
  TabTabelaCEP->SetTabVisible(usar_b2b);

  SpeedButton1->OnClick = [this](TObject*) { Novo(); };
  SpeedButton2->OnClick = [this](TObject*) { Gravar(); };
  SpeedButton4->OnClick = [this](TObject*) { Excluir(); };
  SpeedButton5->OnClick = [this](TObject*) { Localizar(); };
  SpeedButton6->OnClick = [this](TObject*) { ProximaTransportadora(); };
  SpeedButton7->OnClick = [this](TObject*) { TransportadoraAnterior(); };
  SpeedButton10->OnClick = [this](TObject*) { BuscaEnderecoTransportadora(); };
  BitBtn1->OnClick = [this](TObject*) { GravaContato(); };
  SpeedButton9->OnClick = [this](TObject*) { ExcluiContato(); };
  MaskEdit1->OnExit = [this](TObject*) { SaiuCPF(); };
  MaskEdit2->OnExit = [this](TObject*) { SaiuCNPJ(); };
  Edit3->OnExit = [this](TObject*) { SaiuInscricao(); };
  EditN(4)->OnExit = [this](TObject*) { SaiuUF(); };
  // A document typed empties the other (a CPF also the state registration).
  MaskEdit1->OnChange = [this](TObject*) {
    // Only typing in this box may clear the others. Without the focus test, texts set by code
    // while a carrier is loaded or cleared would wipe the other document as well.
    if (!MaskEdit1->Focused()) return;
    MaskEdit2->SetText("");
    Edit3->SetText("");
  };
  MaskEdit2->OnChange = [this](TObject*) {
    if (MaskEdit2->Focused()) MaskEdit1->SetText("");
  };
  PageControl1->OnChange = [this](TObject*) {
    // Gravar and Excluir act on the carrier and not on its contacts, so they are switched off
    // while another page is open. The contact page has buttons of its own.
    bool dados = PageControl1->ActivePage() == TabDadosCadastrais;
    SpeedButton2->SetEnabled(dados);
    SpeedButton4->SetEnabled(dados);
  };
  Edit1->OnChange = [this](TObject*) {
    // With no carrier stored, loading switches Gravar off; the first name typed after Novo brings
    // it back, and emptying the name takes it away again. Once carriers exist, this handler does
    // nothing.
    if (linhas_.Vazio()) SpeedButton2->SetEnabled(!Edit1->Text().empty());
  };
  // F3 through the form's key preview, so that it also works while the
  // registry sits inside the carrier menu.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F3) return;
    // Clearing the key uses it up, so the focused box does not handle F3 as well.
    key = 0;
    ConsultaCNPJ();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Each showing starts over at the first carrier, also when the form was closed in the middle of
  // a new one. The list must be filled before Primeiro can place the position, and the load then
  // follows that position.
  OnShow = [this](TObject*) {
    novo_.clear();
    Recarrega();
    linhas_.Primeiro();
    PageControl1->SetActivePage(TabDadosCadastrais);
    CarregaDadosTransportadora();
  };
  // The lookup's result goes with the registry.
  OnClose = [](TObject*, TCloseAction&) {
    if (MD) MD->ZQuery1->Close();
  };
  Created();
}

// Only the codes are read, in the order used for moving forward and back. The boxes do not change
// here; callers load the current carrier afterwards. A caller that wants to stay on a carrier
// passes its code in `manter`.
void TCadTransportadorasForm1::Recarrega(int manter) {
  std::vector<int> chaves;
  for (const auto& row : sql::All(*conn_, "SELECT CodTransportadora FROM CadTransportadora ORDER BY CodTransportadora"))
    chaves.push_back(sql::Int(row[0]));
  linhas_.Carrega(std::move(chaves), manter);
}

void TCadTransportadorasForm1::CarregaDadosTransportadora() {
  // With no carrier stored only "Novo" can start one.
  const bool ha = !linhas_.Vazio();
  Edit1->SetReadOnly(!ha);
  SpeedButton2->SetEnabled(ha);
  SpeedButton4->SetEnabled(ha);
  // Every load leaves the new-carrier mode, so moving to another carrier or a successful save
  // needs no reset of its own.
  novo_.clear();
  if (linhas_.Atual() == 0) {
    // No current carrier (the last one deleted): empty boxes and an empty
    // contact list, so nothing is stored under the carrier that went.
    cod_atual_ = 0;
    versao_carregada_ = 0;
    for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetText("");
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    Memo1->Clear();
    CheckBox1->SetChecked(false);
    for (TEdit* e : EditsEndereco) e->SetText("");
    ReabreContatos();
    TabComplemento->SetTabVisible(true);
    FocaDepois(Edit1);
    return;
  }
  cod_atual_ = linhas_.Atual();
  // The order fixes the indexes used below: 0 to 6 are the columns named here, 7 to 23 the 17 of
  // kCampos, and 24 the stamp. A column added to this text shifts all that follow.
  std::string colunas = "Nome, Fantasia, CPF, CNPJ, InscEstadual, Observacoes, IntegrarB2B";
  for (const auto& c : kCampos) colunas += std::string(", ") + c.coluna;
  colunas += ", VersaoRegistro";
  auto r = sql::First(*conn_, "SELECT " + colunas + " FROM CadTransportadora WHERE CodTransportadora = ?",
                      {cod_atual_});
  if (!r) return;
  const auto& v = *r;
  Edit1->SetText(sql::Text(v[0]));
  Edit2->SetText(sql::Text(v[1]));
  MaskEdit1->SetText(sql::Text(v[2]));
  MaskEdit2->SetText(sql::Text(v[3]));
  Edit3->SetText(sql::Text(v[4]));
  Memo1->SetText(sql::Text(v[5]));
  CheckBox1->SetChecked(!v[6].IsNull() && v[6].ToBool());
  for (std::size_t i = 0; i < EditsEndereco.size(); ++i) EditsEndereco[i]->SetText(sql::Text(v[7 + i]));
  // The stamp read with the values it belongs to.
  const db::Value& versao = v[7 + EditsEndereco.size()];
  // A row without a stamp is kept as 0, so an update still passes a version to compare.
  versao_carregada_ = versao.IsNull() ? 0 : versao.ToInt64();
  ReabreContatos();
  // Novo hides this page; a load shows it again.
  TabComplemento->SetTabVisible(true);
  // Queued: the carrier menu shows the form inside itself before the menu is
  // on screen, when no box can take the focus yet.
  FocaDepois(Edit1);
}

// With cod_atual_ 0 the query opens on no rows, since stored carriers have codes from 1 up, and
// the grid shows an empty list. The query is closed before its text and parameter are set again.
void TCadTransportadorasForm1::ReabreContatos() {
  db::Query& q = *ZQyCadTransportadorasExt;
  q.Close();
  q.SQL = "SELECT * FROM CadTransportadorasContatosExt WHERE (CodTransportadora) = :Par0";
  q.ParamByName("Par0")->SetAsInteger(cod_atual_);
  q.Open();
}

void TCadTransportadorasForm1::ExcluiContato() {
  db::Query& q = *ZQyCadTransportadorasExt;
  // The query is closed while a new carrier is being typed, so both states have to be tested
  // before a field is read. The contact deleted is the query's current row, the one selected in
  // the grid.
  if (!q.Active() || q.IsEmpty()) return;
  ExcluiContatoExtTransportadora(*conn_, q.FieldByName("IDPK")->AsInteger());
  ReabreContatos();
}

void TCadTransportadorasForm1::ExportaExcel() {
  // ArquivoExportacao, when set, supplies the target path; otherwise the file goes to the fixed
  // export folder, and a later export replaces it.
  std::filesystem::path arquivo = ArquivoExportacao ? std::filesystem::path(ArquivoExportacao())
                                                    : paths::Ensure(paths::Resolve("C:\\Quinvo\\XLS")) /
                                                          "CadTransportadoras.xlsx";
  // The result is carried out of the inner block so that the wait scope has ended before the
  // message box opens.
  bool feito = true;
  {
    core::TEsperaScope espera;
    try {
      ExportaTransportadorasExcel(*conn_, arquivo);
    } catch (const std::exception&) {
      feito = false;
    }
  }
  // The carrier stays in view either way.
  CarregaDadosTransportadora();
  ShowMessage(feito ? "Arquivo criado com sucesso em C:\\Quinvo\\XLS" : "Não foi possível exportar para Excel!");
}

namespace {

// An untouched mask such as "___.___.___-__" consists only of these characters and trims to
// nothing; a single typed digit remains and makes the box count as filled.
bool SoMascara(const TMaskEdit* m) { return text::Trim(m->Text(), " _/.-").empty(); }

void Foca(TWinControl* c) {
  // A hidden or disabled control cannot take the focus, and asking for it anyway would be an
  // error.
  if (c->CanFocus()) c->SetFocus();
}

}  // namespace

bool TCadTransportadorasForm1::AvisaRepetida(const std::string& where, std::initializer_list<db::Value> valores,
                                             const std::string& fim, TWinControl* foco) {
  // Tested only for a new carrier, because a stored one would find its own row. `where` is fixed
  // SQL text with placeholders; what the user typed belongs in `valores`.
  if (novo_ != "S") return false;
  auto r = sql::First(*conn_, "SELECT Nome FROM CadTransportadora WHERE " + where, valores);
  if (!r) return false;
  ShowMessage("A transportadora " + sql::Text((*r)[0]) + " já está cadastrado com " + fim);
  // Queued, because this runs in the exit handler of a box while the focus is still on its way to
  // another control.
  FocaDepois(foco);
  return true;
}

void TCadTransportadorasForm1::SaiuCPF() {
  if (SoMascara(MaskEdit1)) return;
  // The validator answers with an error text, so an empty answer means valid. An invalid CPF
  // accepted by the user goes on to the UF box, past the state registration that typing a CPF
  // empties, and is not searched for duplicates. A refusal leads back to the CPF.
  if (!dfe::FiscValidador::ValidarCPF(MaskEdit1->Text()).empty()) {
    FocaDepois(Confirmacao("CPF inválido. Deseja continar assim mesmo?") ? static_cast<TWinControl*>(EditN(4)) : MaskEdit1);
    return;
  }
  // Compared as the mask delivers it, punctuation included, which is also how GravaTransportadora
  // stores it.
  AvisaRepetida("CPF = ?", {MaskEdit1->Text()}, "este CPF!", MaskEdit1);
}

void TCadTransportadorasForm1::SaiuCNPJ() {
  if (SoMascara(MaskEdit2)) return;
  if (!dfe::FiscValidador::ValidarCNPJ(MaskEdit2->Text()).empty()) {
    // Unlike the CPF, an accepted CNPJ leads to the state registration, which belongs with it.
    FocaDepois(Confirmacao("CNPJ inválido. Deseja continar assim mesmo?") ? static_cast<TWinControl*>(Edit3) : MaskEdit2);
    return;
  }
  AvisaRepetida("CNPJ = ?", {MaskEdit2->Text()}, "este CNPJ!", MaskEdit2);
}

void TCadTransportadorasForm1::SaiuInscricao() {
  if (text::Trim(Edit3->Text()).empty()) return;
  // The registration is stored without punctuation.
  AvisaRepetida("CNPJ = ? AND InscEstadual = ?", {MaskEdit2->Text(), RemoveCaracteresEspeciais(Edit3->Text())},
                "esta Inscrição Estadual!", Edit3);
}

void TCadTransportadorasForm1::SaiuUF() {
  const std::string ie = text::Trim(Edit3->Text()), uf = text::Trim(EditN(4)->Text());
  // The registration is checked on leaving the UF box and not its own, because its rules depend on
  // the state. Exempt carriers carry one of these words in place of a number and pass without a
  // check.
  if (ie.empty() || ie == "ISENTO" || ie == "ISENTA") return;
  if (dfe::FiscValidador::ValidarIE(ie, uf).empty()) return;
  FocaDepois(Confirmacao("Inscrição Estadual Inválida para a UF informada. Deseja continuar assim mesmo?")
           ? static_cast<TWinControl*>(EditN(5))
           : Edit3);
}

void TCadTransportadorasForm1::ProximaTransportadora() {
  linhas_.Avanca("Fim do Arquivo...");
  // Loads whatever Avanca did, so text typed but not saved gives way to the stored values.
  CarregaDadosTransportadora();
}

void TCadTransportadorasForm1::TransportadoraAnterior() {
  linhas_.Volta("Início do Arquivo...");
  CarregaDadosTransportadora();
}

// Starts a carrier on screen only: nothing is stored, and the position in linhas_ stays, so moving
// through the list returns to the stored carriers.
void TCadTransportadorasForm1::Novo() {
  novo_ = "S";
  Edit1->SetReadOnly(false);
  for (auto* e : {Edit1, Edit2, Edit3}) e->SetText("");
  for (auto* e : EditsEndereco) e->SetText("");
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  ZQyCadTransportadorasExt->Close();
  // Contacts need the code of a stored carrier, which exists only after Gravar; the load after
  // saving brings the page back.
  TabComplemento->SetTabVisible(false);
  // Has to come after the clearing: with no carrier stored, emptying Edit1 can switch this button
  // off through its OnChange.
  SpeedButton2->SetEnabled(true);
  SpeedButton4->SetEnabled(true);
  Edit1->SetFocus();
}

DadosTransportadora TCadTransportadorasForm1::Dados() const {
  DadosTransportadora d;
  d.Nome = Edit1->Text();
  d.Fantasia = Edit2->Text();
  d.CPF = MaskEdit1->Text();
  d.CNPJ = MaskEdit2->Text();
  d.InscEstadual = Edit3->Text();
  // Same order and length as kCampos, since the loop pairs both by index: 0 is the UF box, 7 the
  // municipality code, 16 the fax extension.
  std::string* campos[] = {&d.Estado, &d.Cep,  &d.Endereco, &d.Numero, &d.Complemento, &d.Bairro,
                           &d.Cidade, &d.CodMunicipio, &d.DDD1, &d.Fone1, &d.Ramal1, &d.DDD2,
                           &d.Fone2,  &d.Ramal2, &d.DDDFax, &d.Fax, &d.RamalFax};
  for (std::size_t i = 0; i < EditsEndereco.size(); ++i) *campos[i] = EditsEndereco[i]->Text();
  d.Observacoes = Memo1->Text();
  d.IntegrarB2B = CheckBox1->Checked();
  // For a new carrier the stamp stays unset, as versao_carregada_ still belongs to the one shown
  // before.
  if (novo_ != "S") d.VersaoCarregada = versao_carregada_;
  return d;
}

void TCadTransportadorasForm1::Gravar() {
  // The name is the only required field.
  if (Edit1->Text().empty()) {
    ShowMessage("É necessário preencher os dados do transportador!");
    return;
  }
  int cod = 0;
  try {
    cod = GravaTransportadora(*conn_, novo_ == "S" ? 0 : cod_atual_, Dados());
  } catch (const TransportadoraRecusada& e) {
    ShowMessage(e.Message());
    return;
  } catch (const core::RegistroAlterado& e) {
    // Nothing was stored; the boxes keep what was typed unless the user
    // loads the carrier again.
    if (core::RecarregarAposRecusa(e)) {
      // The code list is read again too, because the other station may have deleted the carrier
      // and not just changed it.
      Recarrega(cod_atual_);
      CarregaDadosTransportadora();
    }
    return;
  }
  // The code returned is passed on because a new carrier gets its key from the insert. The load
  // that follows also fetches the new stamp; with the old one the next save of the same carrier
  // would be refused.
  Recarrega(cod);
  CarregaDadosTransportadora();
  core::TToastMsg::GravacaoSucesso();
}

void TCadTransportadorasForm1::Excluir() {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  if (linhas_.Atual() == 0) return;
  try {
    ExcluiTransportadora(*conn_, cod_atual_);
  } catch (const TransportadoraRecusada& e) {
    ShowMessage(e.Message());
    // A refusal deleted nothing, so list and boxes stay as they are.
    return;
  }
  Recarrega();
  CarregaDadosTransportadora();
}

void TCadTransportadorasForm1::Localizar() {
  if (!MD) return;
  auto dialogo = std::make_unique<TLocalizarTransportadorasForm1>(this);
  dialogo->ShowModal();
  auto* q = MD->ZQuery1;
  // The dialog hands over its choice through the shared ZQuery1 of the data module, not through a
  // result code. A closed or empty query means nothing was chosen, and a code that linhas_ does
  // not find leaves the current carrier on screen.
  if (q->Active() && !q->IsEmpty()) {
    if (linhas_.Localiza(q->FieldByName("CodTransportadora")->AsInteger())) CarregaDadosTransportadora();
  }
}

void TCadTransportadorasForm1::BuscaEnderecoTransportadora() {
  DadosTransportadora d = Dados();
  if (d.Cep.empty()) {
    ShowMessage("Para fazer a busca do endereço, é necessário digitar o CEP!");
    return;
  }
  // The lookup runs only from the address page.
  if (PageControl1->ActivePage() != TabDadosCadastrais) return;
  {
    core::TEsperaScope espera;
    // A failed lookup throws out of this method before the first box is written, so the typed
    // address remains.
    ConsultaCEPTransportadora(d);
  }
  // Only these five boxes change, and nothing reaches the database until Gravar.
  EditN(6)->SetText(d.Endereco);
  EditN(9)->SetText(d.Bairro);
  EditN(11)->SetText(d.CodMunicipio);
  EditN(4)->SetText(d.Estado);
  EditN(10)->SetText(d.Cidade);
}

void TCadTransportadorasForm1::GravaContato() {
  if (Edit21->Text().empty() || Edit26->Text().empty()) {
    ShowMessage("É necessário preencher o contato e o e-mail!");
    return;
  }
  try {
    // The braces fill ContatoTransportadora by position: contact, department, area code, phone,
    // extension, e-mail.
    GravaContatoExtTransportadora(*conn_, cod_atual_,
                                  {Edit21->Text(), Edit22->Text(), Edit23->Text(), Edit24->Text(), Edit25->Text(),
                                   Edit26->Text()});
  } catch (const TransportadoraRecusada& e) {
    ShowMessage(e.Message());
    return;
  }
  ReabreContatos();
  // Cleared only after the contact is stored; a refusal returns earlier and keeps the typed text.
  for (auto* e : {Edit21, Edit22, Edit23, Edit24, Edit25, Edit26}) e->SetText("");
  Foca(Edit21);
}

void TCadTransportadorasForm1::ConsultaCNPJ() {
  if (MaskEdit2->IsEmpty()) {
    ShowMessage("É necessário preencher o campo de CNPJ!");
    return;
  }
  // The connection test is optional: unset, the lookup goes ahead; if it answers false, the method
  // ends without a message of its own.
  if (VerificaInternet && !VerificaInternet()) return;
  // An empty CPF mask is passed as an empty string, so the dialog does not take its punctuation
  // for a document.
  DocumentoConsultado doc{MaskEdit1->IsEmpty() ? std::string() : MaskEdit1->Text(), MaskEdit2->Text()};
  TCadTransportadorasConsultaCPFCNPJForm1 dialogo(this, *conn_, doc, EditN(4)->Text(), [](const std::string& op) {
    GravaLogOperacao("Cadastro de Transportadoras", op, UsuarioLogado, NomeComputador());
  });
  dialogo.ShowModal();
  // A code above 0 means the dialog updated a carrier, which may not be in the list yet. The list
  // is therefore read first, then placed on that code, then loaded. Without a code the boxes keep
  // what was typed.
  if (int cod = dialogo.CodigoAtualizado(); cod > 0) {
    Recarrega(cod);
    linhas_.Localiza(cod);
    CarregaDadosTransportadora();
  }
}

}  // namespace quinvo::registries
