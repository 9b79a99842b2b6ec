// The companion pages of the client registry form: the billing and delivery
// addresses, the extra contacts, the complement and withholding data, the
// salespeople and the bank accounts, with the checks run on leaving the
// document boxes, the CEP button and the spreadsheet export.
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "dfe/services/cep.h"
#include "dfe/validators/validator.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/clients/data/client_spreadsheets.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/common/pick_list.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// The address boxes of the billing (no municipality code) and delivery
// pages, in the order of their columns.
struct CampoEndereco {
  // One row drives three things: the box CriaPaginasEndereco builds, the column the loaders
  // select, and the position of that box in EditsCob or EditsEnt. Adding or moving a row therefore
  // shifts the fixed indexes BuscaEnderecoCliente uses.
  const char* caption;
  const char* coluna;
  int tamanho;
  bool digitos;
  // True on the row that the billing page leaves out. The page builder and CarregaCobranca both
  // skip it, which keeps boxes and selected columns in step.
  bool municipio;  // the municipality code: delivery only
};
// With the municipality code there are 17 rows, so delivery has boxes 0 to 16 and billing 0 to 15.
// Positions 0 to 6 (UF to Município) mean the same on both pages; from 7 on they differ, as 7 is
// the municipality code on delivery but "DDD (1)" on billing.
const CampoEndereco kCamposEndereco[] = {
    {"UF", "UF", 2, false, false},
    {"CEP", "Cep", 8, true, false},
    {"Endereço", "Endereco", 50, false, false},
    {"Número", "Numero", 24, false, false},
    {"Complemento", "Complemento", 24, false, false},
    {"Bairro", "Bairro", 24, false, false},
    {"Município", "Cidade", 24, false, false},
    {"Código Município", "CodMunicipio", 0, true, true},
    {"DDD (1)", "DDD1", 5, true, false},
    {"Telefone (1)", "Fone1", 10, false, false},
    {"Ramal (1)", "Ramal1", 5, false, false},
    {"DDD (2)", "DDD2", 5, true, false},
    {"Telefone (2)", "Fone2", 10, false, false},
    {"Ramal (2)", "Ramal2", 5, false, false},
    {"DDD Fax", "DDDFax", 5, true, false},
    {"Fax", "Fax", 10, false, false},
    {"Ramal Fax", "RamalFax", 5, false, false},
};

// The leading digit of each text equals its index, and both are relied on: PainelRetencao picks
// the text by the stored number, and RegraBase reads the number back from the first character.
// Keep the order and the digit together.
const char* const kBases[] = {"0-VNF (VALOR DA NF) – RECOMENDADO", "1-SÓ PRODUTOS (VPROD) – COM AJUSTES DA BASE",
                              "2-PERSONALIZADA (VPROD) – ESCOLHA OS COMPONENTES DA BASE"};

// Strips the mask's own punctuation and blanks from both ends, so an untouched CPF box holding
// only "   .   .   -  " counts as empty.
bool Vazia(const TMaskEdit* m) { return text::Trim(m->Text(), " _/.-").empty(); }

// The CanFocus test is needed because in the VCL model SetFocus raises an error on a control that
// is hidden or disabled, for instance one on a page that isn't showing.
void Foca(TWinControl* c) {
  if (c->CanFocus()) c->SetFocus();
}

// Builds a data source and a grid over the query and adds the columns in the order given, so a
// column's index is its place in the list. The query may still be closed here; rows appear once
// ReabreLista opens it.
TDBGrid* Grade(TComponent* owner, const char* nome, TWinControl* pai, db::Query* q,
               std::initializer_list<std::pair<const char*, const char*>> colunas, bool editavel) {
  auto* ds = new TDataSource(owner, std::string("DataSource_") + nome);
  ds->SetDataSet(q);
  auto* g = new TDBGrid(owner, nome, pai);
  g->SetDataSource(ds);
  TDBGridOptions o = {dgTitles, dgColumnResize, dgColLines, dgRowLines, dgAlwaysShowSelection};
  // In-place editing and whole-row selection exclude each other in a VCL grid, so a grid gets one
  // or the other.
  if (editavel) o.insert(dgEditing);
  else o.insert(dgRowSelect);
  g->SetOptions(o);
  for (auto [campo, titulo] : colunas) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 110;
  }
  return g;
}

}  // namespace

// Builds the billing and delivery pages from the same field table, then wires their handlers. The
// page lambda fills EditsCob and EditsEnt, which the loading, deleting and CEP code later address
// by position.
void TCadClientesForm1::CriaPaginasEndereco(CaixasFormulario& caixas) {
  auto pagina = [&](TTabSheet* aba, std::vector<TEdit*>& edits, int primeiro, bool entrega, int topo) {
    std::size_t i = 0;
    for (const auto& c : kCamposEndereco) {
      // The index i isn't advanced for a skipped row, so the boxes stay numbered without a gap.
      if (c.municipio && !entrega) continue;
      // The second argument is the running box number: billing starts at 21 and takes 16 boxes, 21
      // to 36, and delivery starts at 37 and takes 17, 37 to 53. The boxes made by hand on the
      // other pages go on from 54, so one more row in the table would collide with them.
      edits.push_back(
          caixas.EditEndereco(i, primeiro + static_cast<int>(i), aba, c.caption, c.tamanho, c.digitos, 100, topo));
      ++i;
    }
  };
  pagina(TabCobranca, EditsCob, 21, false, 8);
  Bevel10 = new TBevel(this, "Bevel10", TabCobranca);
  Bevel10->SetBounds(700, 230, 150, 44);
  SpeedButton13 = caixas.Botao("SpeedButton13", TabCobranca, "Limpar", 706, 236, 138);
  SpeedButton13->SetHint("Limpa todos os campos do endereço de cobrança");

  Edit67 = caixas.Edit("Edit67", TabEntrega, "Nome / Razão Social", 8, 4, 400, 54, false);
  // The "1" in the mask's second part keeps the punctuation in Text, so a complete CPF reads as 14
  // characters, the length CarregaEntrega tests for.
  MaskEdit5 = caixas.Mask("MaskEdit5", TabEntrega, "CPF", 414, 4, 120, "!999.999.999-99;1;_");
  // The first twelve places accept letters as well as digits, turned to upper case by ">", while
  // the two check places accept digits only. With its punctuation the text is 18 characters long.
  MaskEdit6 = caixas.Mask("MaskEdit6", TabEntrega, "CNPJ", 540, 4, 140, "!>AA.AAA.AAA/AAAA-00;1;_");
  MaskEdit8 = caixas.Mask("MaskEdit8", TabEntrega, "Insc. Estadual", 686, 4, 120, nullptr);
  pagina(TabEntrega, EditsEnt, 37, true, 48);
  Bevel11 = new TBevel(this, "Bevel11", TabEntrega);
  Bevel11->SetBounds(700, 270, 150, 44);
  SpeedButton14 = caixas.Botao("SpeedButton14", TabEntrega, "Limpar", 706, 276, 138);
  SpeedButton14->SetHint("Limpa todos os campos do endereço de entrega");

  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1000);
  // Starts switched off; MudouPaginaEndereco turns it on for the billing and delivery pages and
  // off for the invoice address page.
  Timer1->SetEnabled(false);
  // Toggles the frame around the visible page's "Limpar" button once a second, which makes it
  // blink.
  Timer1->OnTimer = [this](TObject*) {
    TBevel* b = PageControl2->ActivePage() == TabCobranca ? Bevel10 : Bevel11;
    b->SetVisible(!b->Visible());
  };
  SpeedButton13->OnClick = [this](TObject*) { ExcluiEndereco(true); };
  SpeedButton14->OnClick = [this](TObject*) { ExcluiEndereco(false); };
  // CPF and CNPJ exclude each other, so typing in one empties the other. The Focused test limits
  // this to the user's typing: without it, clearing one box or loading a client could set off the
  // other box's handler and wipe the value just put there.
  MaskEdit5->OnChange = [this](TObject*) {
    if (MaskEdit5->Focused()) MaskEdit6->SetText("");
  };
  MaskEdit6->OnChange = [this](TObject*) {
    if (MaskEdit6->Focused()) MaskEdit5->SetText("");
  };
  MaskEdit5->OnExit = [this](TObject*) { SaiuDocumentoEntrega(MaskEdit5, true); };
  MaskEdit6->OnExit = [this](TObject*) { SaiuDocumentoEntrega(MaskEdit6, false); };
  PageControl2->OnChange = [this](TObject*) { MudouPaginaEndereco(); };
}

// Builds the three sub-pages of the complement tab. Nothing is loaded here: MudouPaginaComplemento
// fetches a sub-page's data when it is chosen.
void TCadClientesForm1::CriaPaginasComplemento(CaixasFormulario& caixas) {
  PageControl3 = new TPageControl(this, "PageControl3", TabComplemento);
  PageControl3->SetBounds(4, 4, 870, 340);
  TabContatos = new TTabSheet(this, "TabSheet9", PageControl3);
  TabContatos->SetCaption("Contatos Extras");
  TabComplementoDados = new TTabSheet(this, "TabSheet10", PageControl3);
  TabComplementoDados->SetCaption("Complemento dos Dados Cadastrais");
  TabRetencao = new TTabSheet(this, "TabSheet11", PageControl3);
  TabRetencao->SetCaption("Retenção Orgão Público");

  Edit54 = caixas.Edit("Edit54", TabContatos, "Contato", 8, 4, 200, 0);
  Edit55 = caixas.Edit("Edit55", TabContatos, "Setor/Departamento", 214, 4, 160, 0);
  Edit56 = caixas.Edit("Edit56", TabContatos, "DDD", 380, 4, 50, 0);
  Edit57 = caixas.Edit("Edit57", TabContatos, "Telefone", 436, 4, 100, 0);
  Edit58 = caixas.Edit("Edit58", TabContatos, "Ramal", 542, 4, 60, 0);
  Edit59 = caixas.Edit("Edit59", TabContatos, "E-mail", 608, 4, 250, 120, false);
  Edit59->SetCharCase(ecLowerCase);
  CheckBox2 = new TCheckBox(this, "CheckBox2", TabContatos);
  CheckBox2->SetBounds(8, 48, 160, 20);
  CheckBox2->SetCaption("Enviar Boleto Cob");
  BitBtn1 = caixas.Botao("BitBtn1", TabContatos, "Gravar Contato Extra", 520, 44, 160);
  SpeedButton8 = caixas.Botao("SpeedButton8", TabContatos, "Excluir Contato Extra", 690, 44, 160);
  ZQyCadClientesExt = new db::Query(this, "ZQyCadClientesExt");
  ZQyCadClientesExt->SetConnection(conn_);
  DBGrid1 = Grade(this, "DBGrid1", TabContatos, ZQyCadClientesExt,
                  {{"CONTATO", "Contato"}, {"SETOR", "Setor/Departamento"}, {"DDD", "DDD"}, {"FONE", "Telefone"},
                   {"RAMAL", "RAMAL"}, {"EMAIL", "E-mail"}, {"ENVIARBL", "Enviar BL"}},
                  true);
  DBGrid1->SetBounds(8, 82, 850, 220);
  // "Enviar BL" is chosen from its pick list.
  PoeListaDeEscolha(DBGrid1->View(), 6, {"S", "N"});
  // Saves the typed contact, then reloads the grid and empties the boxes for the next one. A
  // refusal returns early with the boxes untouched, so the user can correct them; other exceptions
  // aren't caught here.
  BitBtn1->OnClick = [this](TObject*) {
    ContatoExtra c{Edit54->Text(), Edit55->Text(), Edit56->Text(), Edit57->Text(),
                   Edit58->Text(), Edit59->Text(), CheckBox2->Checked()};
    try {
      GravaContatoExtCliente(*conn_, cod_atual_, c, auditoria_);
    } catch (const ClienteRecusado& e) {
      ShowMessage(e.Message());
      return;
    }
    ReabreLista(*ZQyCadClientesExt, "CadClientesContatosExt");
    for (auto* e : {Edit54, Edit55, Edit56, Edit57, Edit58, Edit59}) e->SetText("");
    CheckBox2->SetChecked(false);
    Foca(Edit59);
  };
  SpeedButton8->OnClick = [this](TObject*) {
    db::Query& q = *ZQyCadClientesExt;
    if (!q.Active() || q.IsEmpty() || !Confirmacao("Confirma a Exclusão do Registro?")) return;
    // This grid is editable, so the row may be in the middle of a change. The pending edit is
    // dropped first, so the IDPK read below belongs to a stored row and no half-made edit is left
    // when the list reopens.
    if (q.State() != db::DataSetState::Browse) q.Cancel();
    ExcluiContatoExtCliente(*conn_, q.FieldByName("IDPK")->AsInteger(), auditoria_);
    ReabreLista(q, "CadClientesContatosExt");
  };

  // "Complemento dos Dados Cadastrais": the boxes the constructor adds, and these.
  ComboBox3 = caixas.Combo("ComboBox3", TabComplementoDados, "Transportadora (Nome de Fantasia)", 320, 52, 260, {});
  Edit70 = caixas.Edit("Edit70", TabComplementoDados, "Lembrete para Emissão de NFe", 320, 96, 260, 40, false);
  ComboBox5 = caixas.Combo("ComboBox5", TabComplementoDados, "Melhor dia para Faturamento", 590, 8, 200,
                           {"QUALQUER DIA", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
                            "SEXTA-FEIRA"});
  DBLookupComboBox1 = caixas.Combo("DBLookupComboBox1", TabComplementoDados, "Cód. Plano Contas", 590, 52, 200, {});
  DBLookupComboBox1->SetStyle(csDropDownList);
  auto* vales = new TGroupBox(this, "GroupBox4", TabComplementoDados);
  vales->SetBounds(8, 150, 600, 70);
  vales->SetCaption("Detalhes dos Vales");
  Edit61 = caixas.Edit("Edit61", vales, "Contador", 8, 16, 120, 40, false);
  Edit61->SetNumbersOnly(true);
  Edit62 = caixas.Edit("Edit62", vales, "Faturar com", 136, 16, 120, 40, false);
  ComboBox6 = caixas.Combo("ComboBox6", vales, "Faturar", 264, 16, 180,
                           {"A CADA 7 DIAS", "A CADA 14 DIAS", "A CADA 21 DIAS", "A CADA 28 DIAS", "A CADA 35 DIAS",
                            "A CADA 42 DIAS", "QUALQUER DIA"});

  // "Retenção Orgão Público".
  CheckBox3 = new TCheckBox(this, "CheckBox3", TabRetencao);
  CheckBox3->SetBounds(8, 4, 300, 20);
  CheckBox3->SetCaption("Fazer Retenção para este Cliente");
  Panel6 = new TPanel(this, "Panel6", TabRetencao);
  Panel6->SetBounds(8, 28, 850, 280);
  // Both combos offer the same three bases, but only this one has a change handler: RegraBase
  // derives the state of the adjustment boxes from the IRRF base alone.
  ComboBox7 = caixas.Combo("ComboBox7", Panel6, "Base IRRF", 8, 4, 400, {kBases[0], kBases[1], kBases[2]});
  ComboBox8 = caixas.Combo("ComboBox8", Panel6, "Base CSRF", 420, 4, 400, {kBases[0], kBases[1], kBases[2]});
  Edit68 = caixas.Edit("Edit68", Panel6, "Alíq. IRRF", 8, 48, 90, 54, false);
  Edit74 = caixas.Edit("Edit74", Panel6, "Alíq. PIS", 104, 48, 90, 54, false);
  Edit75 = caixas.Edit("Edit75", Panel6, "Alíq. COFINS", 200, 48, 90, 54, false);
  Edit76 = caixas.Edit("Edit76", Panel6, "Alíq. CSLL", 296, 48, 90, 54, false);
  // Makes a check box directly on the panel, while the next lambda makes one inside the
  // adjustments group. Since all of them sit within Panel6, disabling the panel shuts them off
  // together.
  auto caixa = [&](const char* nome, const char* texto, int x, int y) {
    auto* c = new TCheckBox(this, nome, Panel6);
    c->SetBounds(x, y, 200, 20);
    c->SetCaption(texto);
    return c;
  };
  CheckBox16 = caixa("CheckBox16", "Tributar IRRF", 400, 64);
  CheckBox17 = caixa("CheckBox17", "Tributar CSRF", 560, 64);
  auto* ajustes = new TGroupBox(this, "GroupBox5", Panel6);
  ajustes->SetBounds(8, 96, 830, 56);
  ajustes->SetCaption("Ajustes da Base");
  auto ajuste = [&](const char* nome, const char* texto, int x) {
    auto* c = new TCheckBox(this, nome, ajustes);
    c->SetBounds(x, 24, 135, 20);
    c->SetCaption(texto);
    return c;
  };
  // These six boxes follow the order in which RegraBase lists them and selects their columns.
  CheckBox10 = ajuste("CheckBox10", "Incluir frete", 8);
  CheckBox11 = ajuste("CheckBox11", "Incluir seguro", 145);
  CheckBox12 = ajuste("CheckBox12", "Incluir II", 282);
  CheckBox13 = ajuste("CheckBox13", "Incluir IPI", 419);
  CheckBox14 = ajuste("CheckBox14", "Incluir outras despesas", 556);
  CheckBox15 = ajuste("CheckBox15", "Subtrair descontos", 693);
  caixas.Rotulo(Panel6, "Informação Adicional IRRF Fisco", 8, 158, 400);
  Memo2 = new TMemo(this, "Memo2", Panel6);
  Memo2->SetBounds(8, 176, 410, 96);
  caixas.Rotulo(Panel6, "Informação Adicional CSRF Fisco", 428, 158, 400);
  Memo3 = new TMemo(this, "Memo3", Panel6);
  Memo3->SetBounds(428, 176, 410, 96);
  for (TMemo* m : {Memo2, Memo3}) m->SetCharCase(ecUpperCase);
  CheckBox3->OnClick = [this](TObject*) { PainelRetencao(); };
  ComboBox7->OnChange = [this](TObject*) { RegraBase(); };
  PageControl3->OnChange = [this](TObject*) { MudouPaginaComplemento(); };
}

void TCadClientesForm1::CriaPaginaVendedores(CaixasFormulario& caixas) {
  ComboBox2 = caixas.Combo("ComboBox2", TabVendedores, "Vendedor", 8, 4, 300, {});
  Edit73 = caixas.Edit("Edit73", TabVendedores, "% Comissão", 316, 4, 100, 50, false);
  BitBtn5 = caixas.Botao("BitBtn5", TabVendedores, "Lançar", 424, 14);
  SpeedButton12 = caixas.Botao("SpeedButton12", TabVendedores, "Excluir Vendedor", 530, 14, 140);
  ZQyCadClientesVendedores = new db::Query(this, "ZQyCadClientesVendedores");
  ZQyCadClientesVendedores->SetConnection(conn_);
  DBGrid4 = Grade(this, "DBGrid4", TabVendedores, ZQyCadClientesVendedores,
                  {{"VENDEDOR", " Vendedor "}, {"COMISSAO", "% Comissão"}}, false);
  DBGrid4->SetBounds(8, 56, 660, 280);
  // A false result leaves boxes and list alone. A refusal shows its message, keeps the typed text
  // and still reopens the list; only a successful save empties the boxes.
  BitBtn5->OnClick = [this](TObject*) {
    try {
      if (!GravaVendedorCliente(*conn_, cod_atual_, ComboBox2->Text(), Edit73->Text(), auditoria_)) return;
      ComboBox2->SetText("");
      Edit73->SetText("");
      Foca(ComboBox2);
    } catch (const ClienteRecusado& e) {
      ShowMessage(e.Message());
    }
    ReabreLista(*ZQyCadClientesVendedores, "CadClientesVendedores");
  };
  SpeedButton12->OnClick = [this](TObject*) {
    db::Query& q = *ZQyCadClientesVendedores;
    // The tests run from left to right, so the question is asked only when the list is open and
    // has a row to delete.
    if (!q.Active() || q.IsEmpty() || !Confirmacao("Confirma a Exclusão do Registro?")) return;
    ExcluiVendedorCliente(*conn_, q.FieldByName("IDPK")->AsInteger(), auditoria_);
    ReabreLista(q, "CadClientesVendedores");
  };
}

// Nests the bank accounts as a second sub-page of the commercial information tab. The grid is
// read-only: an account is added through the boxes and removed by its IDPK, and each success
// reopens the list.
void TCadClientesForm1::CriaPaginaBancos(CaixasFormulario& caixas) {
  PageControl4 = new TPageControl(this, "PageControl4", TabInfComerciais);
  PageControl4->SetBounds(4, 4, 870, 340);
  TabInfCom = new TTabSheet(this, "TabSheet12", PageControl4);
  TabInfCom->SetCaption("Informações Comerciais");
  TabBancos = new TTabSheet(this, "TabSheet13", PageControl4);
  TabBancos->SetCaption("Dados Bancários");
  Edit63 = caixas.Edit("Edit63", TabBancos, "Nome do Banco", 8, 4, 220, 0);
  Edit64 = caixas.Edit("Edit64", TabBancos, "N° do Banco", 234, 4, 100, 0);
  Edit65 = caixas.Edit("Edit65", TabBancos, "Cód. da Agência e Dígito", 340, 4, 150, 0);
  Edit66 = caixas.Edit("Edit66", TabBancos, "Número da Conta e Dígito", 496, 4, 150, 0);
  BitBtn2 = caixas.Botao("BitBtn2", TabBancos, "Gravar Conta Bancária", 8, 48, 170);
  SpeedButton10 = caixas.Botao("SpeedButton10", TabBancos, "Excluir Conta Bancária", 186, 48, 170);
  ZQyCadClientesCB = new db::Query(this, "ZQyCadClientesCB");
  ZQyCadClientesCB->SetConnection(conn_);
  DBGrid2 = Grade(this, "DBGrid2", TabBancos, ZQyCadClientesCB,
                  {{"BANCO", "Banco"}, {"NUMBANCO", "Número do Banco"}, {"AGENCIA", "Agência"},
                   {"CONTACORRENTE", "N° Conta e Dígito"}},
                  false);
  DBGrid2->SetBounds(8, 88, 850, 220);
  // The four boxes are passed in the order bank name, bank number, agency, account. As with the
  // contacts, a refusal leaves them filled and the list as it was.
  BitBtn2->OnClick = [this](TObject*) {
    try {
      GravaContaBancariaCliente(*conn_, cod_atual_, {Edit63->Text(), Edit64->Text(), Edit65->Text(), Edit66->Text()},
                                auditoria_);
    } catch (const ClienteRecusado& e) {
      ShowMessage(e.Message());
      return;
    }
    ReabreLista(*ZQyCadClientesCB, "CadClientesCB");
    for (auto* e : {Edit63, Edit64, Edit65, Edit66}) e->SetText("");
    Foca(Edit63);
  };
  SpeedButton10->OnClick = [this](TObject*) {
    db::Query& q = *ZQyCadClientesCB;
    if (!q.Active() || q.IsEmpty() || !Confirmacao("Confirma a Exclusão do Registro?")) return;
    ExcluiContaBancariaCliente(*conn_, q.FieldByName("IDPK")->AsInteger(), auditoria_);
    ReabreLista(q, "CadClientesCB");
  };
}

// Closes the query before its statement is replaced, then opens it for the current client. The
// table name is joined into the text because SQL can't take it as a parameter, so callers pass a
// fixed name; the client code goes in as a parameter.
void TCadClientesForm1::ReabreLista(db::Query& q, const std::string& tabela) {
  q.Close();
  q.SQL = "SELECT * FROM " + tabela + " WHERE (CodCliente) = :Par0";
  q.ParamByName("Par0")->SetAsInteger(cod_atual_);
  q.Open();
}

void TCadClientesForm1::MudouPaginaPrincipal() {
  const bool dados = PageControl1->ActivePage() == TabDadosCadastrais;
  // The three buttons work only while the registration data tab is showing. Other handlers switch
  // two of them again: MudouPaginaComplemento handles SpeedButton2 and MudouPaginaEndereco handles
  // SpeedButton4.
  for (auto* b : {SpeedButton2, SpeedButton4, SpeedButton11}) b->SetEnabled(dados);
  // Both lists are closed before the client test, so with no client (code 0) they stay empty
  // instead of showing the rows of the previous one.
  ZQyCadClientesExt->Close();
  ZQyCadClientesVendedores->Close();
  if (cod_atual_ == 0) return;
  // Entering the complement reopens the contacts only; "Gravar" waits for a
  // sub-page to be chosen.
  if (PageControl1->ActivePage() == TabComplemento) ReabreLista(*ZQyCadClientesExt, "CadClientesContatosExt");
  if (PageControl1->ActivePage() == TabVendedores) ReabreLista(*ZQyCadClientesVendedores, "CadClientesVendedores");
}

void TCadClientesForm1::MudouPaginaEndereco() {
  TTabSheet* aba = PageControl2->ActivePage();
  // The timer may have stopped while a frame was in its hidden half-second turn, so both are shown
  // again before the page is examined.
  Bevel10->SetVisible(true);
  Bevel11->SetVisible(true);
  if (aba == TabEnderecoNF) {
    Timer1->SetEnabled(false);
    SpeedButton4->SetEnabled(true);
    return;
  }
  Timer1->SetEnabled(true);
  SpeedButton4->SetEnabled(false);
  // The address is read again at each visit, so text typed on the page but not saved is replaced
  // by what the database holds.
  if (aba == TabCobranca) CarregaCobranca();
  if (aba == TabEntrega) CarregaEntrega();
}

// Closes the contacts list on any change of sub-page and reopens it only on the contacts one.
// SpeedButton2 is off there, because contacts are saved by their own button, and on for the other
// two.
void TCadClientesForm1::MudouPaginaComplemento() {
  ZQyCadClientesExt->Close();
  TTabSheet* aba = PageControl3->ActivePage();
  if (aba == TabContatos) {
    SpeedButton2->SetEnabled(false);
    if (cod_atual_ > 0) ReabreLista(*ZQyCadClientesExt, "CadClientesContatosExt");
  } else if (aba == TabComplementoDados) {
    SpeedButton2->SetEnabled(true);
  } else if (aba == TabRetencao) {
    SpeedButton2->SetEnabled(true);
    auto r = sql::First(*conn_, "SELECT RetOrgaoPublico FROM CadClientes WHERE CodCliente = ?", {cod_atual_});
    // A missing client row and a null column both read as unticked.
    CheckBox3->SetChecked(r && !(*r)[0].IsNull() && (*r)[0].ToBool());
    // Called directly so that the panel is reloaded for the current client even when the tick
    // keeps the value it had for the one before.
    PainelRetencao();
  }
}

// The boxes are emptied first, so a client without a billing row, or no client at all, leaves a
// blank page and not the previous address.
void TCadClientesForm1::CarregaCobranca() {
  for (auto* e : EditsCob) e->SetText("");
  if (cod_atual_ == 0) return;
  std::string colunas;
  // Selects the columns in box order, leaving out the municipality code as the page builder does.
  // If it were kept, the value at index 7 would land in "DDD (1)" and each later one would be a
  // box out of place.
  for (const auto& c : kCamposEndereco)
    if (!c.municipio) colunas += std::string(colunas.empty() ? "" : ", ") + c.coluna;
  auto r = sql::First(*conn_, "SELECT " + colunas + " FROM CadClientesCob WHERE (CodCliente) = ?", {cod_atual_});
  if (!r) return;
  for (size_t i = 0; i < EditsCob.size(); ++i) EditsCob[i]->SetText(sql::Text((*r)[i]));
}

// Loads the delivery page the same way, with the document, name and state registration ahead of
// the address. The client code 0 stops after the clearing.
void TCadClientesForm1::CarregaEntrega() {
  for (auto* e : EditsEnt) e->SetText("");
  for (auto* m : {MaskEdit5, MaskEdit6, MaskEdit8}) m->SetText("");
  Edit67->SetText("");
  if (cod_atual_ == 0) return;
  std::string colunas = "CPF_CNPJ, Nome, InscEstadual";
  for (const auto& c : kCamposEndereco) colunas += std::string(", ") + c.coluna;
  auto r = sql::First(*conn_, "SELECT " + colunas + " FROM CadClientesEnt WHERE (CodCliente) = ?", {cod_atual_});
  // The registration date comes from a table of its own and is read before the test for a delivery
  // row, so it is shown for a client that has no delivery address.
  if (auto d = sql::First(*conn_, "SELECT DtCadastro FROM CadClientesDtCad WHERE CodCliente = ?", {cod_atual_});
      d && !(*d)[0].IsNull())
    MaskEdit7->SetText(convert::FormatDate((*d)[0].ToDate()));
  if (!r) return;
  const std::string doc = sql::Text((*r)[0]);
  // A formatted CPF is 14 characters long, a formatted CNPJ 18; anything
  // else fills neither box.
  if (doc.size() == 14) MaskEdit5->SetText(doc);
  if (doc.size() == 18) MaskEdit6->SetText(doc);
  Edit67->SetText(sql::Text((*r)[1]));
  MaskEdit8->SetText(sql::Text((*r)[2]));
  // The first three columns are the document, name and state registration, so box 0 (UF) takes
  // column 3 and box 16 (Ramal Fax) takes column 19.
  for (size_t i = 0; i < EditsEnt.size(); ++i) EditsEnt[i]->SetText(sql::Text((*r)[3 + i]));
}

void TCadClientesForm1::ExcluiEndereco(bool cobranca) {
  if (cod_atual_ == 0) return;
  if (cobranca) {
    // Without a stored billing row there is nothing to delete, so it ends before asking.
    if (!sql::First(*conn_, "SELECT 1 FROM CadClientesCob WHERE CodCliente = ?", {cod_atual_})) return;
    if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  }
  if (cobranca) registries::ExcluiEnderecoCobranca(*conn_, cod_atual_, auditoria_);
  else registries::ExcluiEnderecoEntrega(*conn_, cod_atual_, auditoria_);
  // Reloading after the delete finds no row, and that is what empties the boxes on screen.
  cobranca ? CarregaCobranca() : CarregaEntrega();
  Foca(cobranca ? static_cast<TWinControl*>(EditsCob.at(0)) : Edit67);
}

// Resets the withholding panel and, when the box is ticked and a client is loaded, fills it from
// the database. It runs both on the tick and on entering the sub-page, so unsaved values in the
// panel are lost each time.
void TCadClientesForm1::PainelRetencao() {
  const bool ligado = CheckBox3->Checked();
  Panel6->SetEnabled(ligado);
  ComboBox7->SetText("");
  ComboBox8->SetText("");
  for (auto* e : {Edit68, Edit74, Edit75, Edit76}) e->SetText("");
  Memo2->Clear();
  Memo3->Clear();
  for (auto* c : {CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox15, CheckBox16, CheckBox17})
    c->SetChecked(false);
  if (!ligado || cod_atual_ == 0) return;
  auto r = sql::First(*conn_,
                      "SELECT RetIRRF, AliqIRRF, BaseIRRF, ObsIRRF, RetCSRF, BaseCSRF, ObsCSRF, AliqPISRET, "
                      "AliqCOFINSRET, AliqCSLLRET FROM CadClientesRetPubl WHERE CodCliente = ?",
                      {cod_atual_});
  // A client without a withholding row reads as an empty row: both bases
  // on their first item, the rates 0,00, nothing ticked.
  const sql::Row v = r ? *r : sql::Row(10);
  // "0.00": two places, no thousands separator; an empty rate reads 0.
  auto taxa = [](const db::Value& x) {
    std::string t = convert::FormatMoney(x.IsNull() ? 0.0 : x.ToDouble(), 2);
    std::erase(t, '.');
    return t;
  };
  // A null base counts as 0 and gives the first text; a number outside 0 to 2 gives an empty one
  // instead of reading past the array.
  auto base = [](const db::Value& x) {
    const int i = x.IsNull() ? 0 : static_cast<int>(x.ToInt64());
    return std::string(i >= 0 && i <= 2 ? kBases[i] : "");
  };
  CheckBox16->SetChecked(!v[0].IsNull() && v[0].ToBool());
  Edit68->SetText(taxa(v[1]));
  ComboBox7->SetText(base(v[2]));
  Memo2->SetText(sql::Text(v[3]));
  CheckBox17->SetChecked(!v[4].IsNull() && v[4].ToBool());
  ComboBox8->SetText(base(v[5]));
  Memo3->SetText(sql::Text(v[6]));
  Edit74->SetText(taxa(v[7]));
  Edit75->SetText(taxa(v[8]));
  Edit76->SetText(taxa(v[9]));
  // Comes last because RegraBase works from the text just placed in ComboBox7.
  RegraBase();
}

// Sets the six adjustment boxes from the chosen IRRF base. "0-VNF..." gives code 0, which unticks
// and locks them; a text starting with 1 or 2 unlocks them and restores the saved ticks.
void TCadClientesForm1::RegraBase() {
  const std::string escolha = ComboBox7->Text();
  // The first character of the IRRF base is its code.
  const int codigo = convert::ParseInteger(escolha.substr(0, 1), "Base IRRF");
  TCheckBox* ajustes[] = {CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox15};
  if (codigo == 0) {
    for (auto* c : ajustes) {
      c->SetChecked(false);
      c->SetEnabled(false);
    }
    return;
  }
  // Read on each change of base, so ticks made by hand and not yet saved go back to the stored
  // ones.
  auto r = sql::First(*conn_,
                      "SELECT ToggleFRETE, ToggleSEGURO, ToggleII, ToggleIPI, ToggleOUTROS, ToggleDESC FROM "
                      "CadClientesRetPubl WHERE CodCliente = ?",
                      {cod_atual_});
  for (int i = 0; i < 6; ++i) {
    // The column at position i belongs to the box at position i, so the SELECT and the array must
    // keep the same order. With no row, the boxes come up unticked but enabled.
    ajustes[i]->SetChecked(r && !(*r)[i].IsNull() && (*r)[i].ToBool());
    ajustes[i]->SetEnabled(true);
  }
}

// Picks the boxes of the visible address page and passes them to the CEP lookup. Positions follow
// the field table: 0 UF, 1 CEP, 2 street, 5 district, 6 city, 7 municipality code.
void TCadClientesForm1::BuscaEnderecoCliente() {
  TEdit *cep, *rua, *bairro, *ibge = nullptr, *uf, *cidade;
  const char* aviso;
  TTabSheet* aba = PageControl2->ActivePage();
  if (aba == TabCobranca) {
    // The billing page has no municipality code box, so ibge stays null; its index 7 is a
    // telephone area code that the lookup must not overwrite.
    cep = EditsCob[1], rua = EditsCob[2], bairro = EditsCob[5], uf = EditsCob[0], cidade = EditsCob[6];
    aviso = "Para fazer a busca do endereço, é necessário digitar o CEP do endereço de cobrança!";
  } else if (aba == TabEntrega) {
    cep = EditsEnt[1], rua = EditsEnt[2], bairro = EditsEnt[5], ibge = EditsEnt[7], uf = EditsEnt[0],
    cidade = EditsEnt[6];
    aviso = "Para fazer a busca do endereço, é necessário digitar o CEP do endereço de entrega!";
  } else {
    cep = EditsNF[1], rua = EditsNF[2], bairro = EditsNF[5], ibge = EditsNF[7], uf = EditsNF[0], cidade = EditsNF[6];
    aviso = "Para fazer a busca do endereço, é necessário digitar o CEP do endereço da nota fiscal!";
  }
  if (text::Trim(cep->Text()).empty()) {
    ShowMessage(aviso);
    return;
  }
  ConsultaCEPCliente(cep, rua, bairro, ibge, uf, cidade);
}

void TCadClientesForm1::ConsultaCEPCliente(TEdit* cep, TEdit* rua, TEdit* bairro, TEdit* ibge, TEdit* uf,
                                           TEdit* cidade) {
  // The answer is collected in local strings and copied to the boxes only after the call returns,
  // so a failed lookup leaves the typed address as it was.
  std::string r, b, c, u, i;
  {
    // The inner block ends the wait state before the boxes are filled, and also when the lookup
    // throws.
    core::TEsperaScope espera;
    try {
      dfe::PreencherEnderecoPorCEP(cep->Text(), &r, &b, &c, &u, &i);
    } catch (const std::exception& e) {
      throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
    }
  }
  // Each target may be null and is then skipped, as happens with ibge for the billing address.
  if (rua) rua->SetText(r);
  if (bairro) bairro->SetText(b);
  if (ibge) ibge->SetText(i);
  if (uf) uf->SetText(u);
  if (cidade) cidade->SetText(c);
}

void TCadClientesForm1::FechaCadClientes() {
  // The null test lets this run even if some of the pages, and so their queries, were never
  // created.
  for (db::Query* q : {ZQyCadClientesExt, ZQyCadClientesVendedores, ZQyCadClientesCB})
    if (q) q->Close();
  // The scratch queries the client search leaves its statement in.
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery2}) {
      q->Close();
      q->SQL = "";
    }
}

void TCadClientesForm1::ExportaExcel() {
  // When the ArquivoExportacao hook is set it supplies the path; otherwise the file is
  // CadClientes.xlsx in the export folder.
  std::filesystem::path arquivo = ArquivoExportacao ? std::filesystem::path(ArquivoExportacao())
                                                    : paths::Ensure(paths::Resolve("C:\\Quinvo\\XLS")) /
                                                          "CadClientes.xlsx";
  // The outcome is kept in a flag so that the message appears only after the wait state has ended
  // and the client has been reloaded.
  bool feito = true;
  {
    core::TEsperaScope espera;
    try {
      ExportaClientesExcel(*conn_, arquivo);
    } catch (const std::exception&) {
      feito = false;
    }
  }
  // The client stays in view either way.
  CarregaDadosCliente();
  ShowMessage(feito ? "Arquivo criado com sucesso em C:\\Quinvo\\XLS" : "Não foi possível exportar para Excel!");
}

// Gives the name that the CPF and CNPJ checks treat as the client's own. When editing, the search
// finds the client itself; its name equals this one, so no duplicate is reported.
std::string TCadClientesForm1::NomeReferencia() const {
  // In new-client mode the client shown before "Novo"; else the name box.
  if (novo_ != "S") return Edit1->Text();
  const int cod = clientes_.Atual();
  // With no previous client the name is empty, so a row found under a non-empty name counts as a
  // duplicate.
  if (cod == 0) return "";
  auto r = sql::First(*conn_, "SELECT Nome FROM CadClientes WHERE CodCliente = ?", {cod});
  return r ? sql::Text((*r)[0]) : std::string();
}

// The validator returns an empty text for a good CPF. For a bad one the user either goes on to the
// first invoice address box or returns here, and in both cases the duplicate search is skipped.
void TCadClientesForm1::SaiuCPF() {
  if (Vazia(MaskEdit2)) return;
  if (!dfe::FiscValidador::ValidarCPF(MaskEdit2->Text()).empty()) {
    FocaDepois(Confirmacao("CPF inválido. Deseja continar assim mesmo?") ? static_cast<TWinControl*>(EditsNF[0])
                                                                     : MaskEdit2);
    return;
  }
  // The search uses the text with its punctuation, so it matches only rows stored in the same
  // format.
  auto r = sql::First(*conn_, "SELECT Nome FROM CadClientes WHERE CPF_CNPJ = ?", {MaskEdit2->Text()});
  if (r && sql::Text((*r)[0]) != NomeReferencia()) {
    ShowMessage("O cliente " + sql::Text((*r)[0]) + " já está cadastrado com este CPF!");
    FocaDepois(MaskEdit2);
  }
}

// Follows the steps of SaiuCPF, except that accepting an invalid CNPJ moves on to Edit3.
void TCadClientesForm1::SaiuCNPJ() {
  if (Vazia(MaskEdit3)) return;
  if (!dfe::FiscValidador::ValidarCNPJ(MaskEdit3->Text()).empty()) {
    FocaDepois(Confirmacao("CNPJ inválido. Deseja continar assim mesmo?") ? static_cast<TWinControl*>(Edit3) : MaskEdit3);
    return;
  }
  auto r = sql::First(*conn_, "SELECT Nome FROM CadClientes WHERE CPF_CNPJ = ?", {MaskEdit3->Text()});
  if (r && sql::Text((*r)[0]) != NomeReferencia()) {
    ShowMessage("O cliente " + sql::Text((*r)[0]) + " já está cadastrado com este CNPJ!");
    FocaDepois(MaskEdit3);
  }
}

// Runs only for a new client and needs both the CNPJ and the state registration to match, so the
// same CNPJ with another registration isn't reported here.
void TCadClientesForm1::SaiuInscricao() {
  if (text::Trim(MaskEdit1->Text()).empty() || novo_ != "S") return;
  auto r = sql::First(*conn_, "SELECT Nome FROM CadClientes WHERE CPF_CNPJ = ? AND InscEstadual = ?",
                      {MaskEdit3->Text(), MaskEdit1->Text()});
  if (!r) return;
  ShowMessage("O cliente " + sql::Text((*r)[0]) + " já está cadastrado com esta Inscrição Estadual!");
  FocaDepois(MaskEdit1);
}

void TCadClientesForm1::SaiuUF() {
  const std::string ie = text::Trim(MaskEdit1->Text()), uf = text::Trim(EditsNF[0]->Text());
  // The check digits depend on the state, so nothing can be checked until both values are present.
  // The exempt words are compared exactly, in upper case.
  if (ie.empty() || ie == "ISENTO" || ie == "ISENTA" || uf.empty()) return;
  if (dfe::FiscValidador::ValidarIE(ie, uf).empty()) return;
  // Accepting moves on to the CEP box, which follows UF; declining returns to the registration.
  FocaDepois(Confirmacao("Inscrição Estadual Inválida para a UF informada. Deseja continuar assim mesmo?")
           ? static_cast<TWinControl*>(EditsNF[1])
           : MaskEdit1);
}

// Gentler than the checks on the main document: it only warns, leaving the focus alone and
// searching for no duplicates.
void TCadClientesForm1::SaiuDocumentoEntrega(TMaskEdit* caixa, bool cpf) {
  if (Vazia(caixa)) return;
  const std::string erro =
      cpf ? dfe::FiscValidador::ValidarCPF(caixa->Text()) : dfe::FiscValidador::ValidarCNPJ(caixa->Text());
  if (!erro.empty()) ShowMessage(cpf ? "CPF inválido!" : "CNPJ inválido!");
}

}  // namespace quinvo::registries
