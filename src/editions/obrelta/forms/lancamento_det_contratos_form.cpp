/*
 * Runs the entry of the invoice lines billed under a contract and the dialog that edits one line.
 * CamposDetalhe holds the boxes that both forms share: it creates them, checks them, reads them
 * into a Detalhe and fills them from a row. In the entry form, company and client decide which
 * contracts ReabreContratos offers, and BitBtn1Click needs all three before it checks for a
 * repeated invoice and saves. The dialog works on the current row of the entry form's list and
 * reopens that list after saving.
 */
#include "editions/obrelta/forms/lancamento_det_contratos_form.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "editions/obrelta/consumption.h"
#include "editions/obrelta/data/contracts_data.h"
#include "editions/obrelta/forms/contract_entry_layout.h"
#include "editions/obrelta/forms/edition_boxes.h"
#include "platform/base/convert.h"
#include "platform/report/text_grid.h"
#include "platform/ui/dialogs.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TLancamentoDetContratosForm1",
                                         [](TComponent* o) { return new TLancamentoDetContratosForm1(o); }};

// NUMCONTRATO is the copy stored with the line, not a value joined from the contract. The code
// columns are not shown in the grid but are needed by the search for a repeated invoice in
// BitBtn1Click.
constexpr const char* kListaSql =
    "SELECT LD.ID, LD.CODEMPRESA, CE.NOMEFANTASIA, LD.CODCLIENTE, CC.NOME, LD.IDLANCCONTRATOS, LD.NUMCONTRATO, "
    "LD.DTEMISNFSE, LD.NUMNFSE, LD.COMPETENCIA, LD.LOCALPRESTACAO, LD.DESCSERVICO, LD.OBRA, LD.PERIODO, LD.MEDICAO, "
    "LD.VALORTOTALNFSE, LD.VALORLIQNFSE, LD.VALORRETENCAO, LD.DTVENCTOFAT, LD.STATUS FROM LancDetContratos LD "
    "JOIN CadEmpresas CE ON CE.CodEmpresa = LD.CodEmpresa JOIN CadClientes CC ON CC.CodCliente = LD.CodCliente "
    "ORDER BY LD.DtEmisNFSe";

// Has no ORDER BY, so the order of the contracts offered is up to the database.
constexpr const char* kContratosSql =
    "SELECT LC.ID, LC.CODEMPRESA, CE.NOMEFANTASIA, CE.RAZAOSOCIAL, LC.CODCLIENTE, CC.NOME, CC.CPF_CNPJ, "
    "LC.TIPOCONTRATO, LC.ANO, LC.DATAINICIO, LC.DATAFIM, LC.NUMCONTRATO, LC.VALORCONTRATO FROM LancContratos LC "
    "JOIN CadEmpresas CE ON CE.CodEmpresa = LC.CodEmpresa JOIN CadClientes CC ON CC.CodCliente = LC.CodCliente "
    "WHERE LC.CodEmpresa = :Empresa AND LC.CodCliente = :Cliente";

// `numero` is both the index into Edit and the end of the control's name; `largura` is the width
// in pixels.
struct Texto {
  int numero;
  const char* rotulo;
  int largura;
};
// The entries are laid out in this order. The numbers carry meaning elsewhere: 1 takes digits
// only, and 7 to 9 are amounts.
constexpr Texto kTextos[] = {{1, "Nº NFSe", 80},          {2, "Local Prestação", 150}, {3, "Descrição do Serviço", 220},
                             {4, "Obra", 140},            {5, "Período", 90},          {6, "Medição", 120},
                             {7, "Valor Total NFSe", 110}, {8, "Valor Líquido NFSe", 110}, {9, "Valor Retenção", 110}};

// The list on its first line issued today, when it has one.
void VaiParaHoje(db::Query* lista) {
  // When no line was issued today, the cursor stays where it was.
  if (lista->Active() && !lista->IsEmpty()) lista->Locate("DTEMISNFSE", db::Value(Date::Today()));
}

}  // namespace

// Serves both forms; only `top` differs, and it shifts all the rows together.
void CamposDetalhe::Cria(TForm* form, TWinControl* pai, int top) {
  // Label numbers start at 100 to keep clear of the labels the entry form counts from 1, since all
  // of them share the name pattern "LabelC" plus number.
  int n = 100, left = 8;
  MaskEdit[1] = Caixa<TMaskEdit>(form, pai, "MaskEdit1", "Dt Emis. NFSe", left, top, 90, n);
  MaskEdit[2] = Caixa<TMaskEdit>(form, pai, "MaskEdit2", "Competência", 104, top, 90, n);
  MaskEdit[3] = Caixa<TMaskEdit>(form, pai, "MaskEdit3", "Dt Vencto. Fat.", 200, top, 90, n);
  for (int i = 1; i <= 3; ++i) MaskEdit[i]->SetEditMask("!99/99/0000;1;_");
  left = 296;
  int linha = top;
  for (const Texto& t : kTextos) {
    // Starts a new row when a box would pass 900. The first three texts end at 758, so "Obra"
    // would start at 764 and end at 904; it goes to 8 on the next row instead. The step of 44
    // covers a 16 label, a 22 box and a gap of 6.
    if (left + t.largura > 900) {
      left = 8;
      linha += 44;
    }
    Edit[t.numero] = Caixa<TEdit>(form, pai, "Edit" + std::to_string(t.numero), t.rotulo, left, linha, t.largura, n);
    Edit[t.numero]->SetCharCase(ecUpperCase);
    left += t.largura + 6;
  }
  SoDigitos(Edit[1]);
  // These boxes warn about letters but still let them in, so Le has to cope with text that is no
  // number.
  for (int i = 7; i <= 9; ++i) SoValores(Edit[i]);
  // Placed right after the last text, at 724 on the second row with the present widths.
  ToggleSwitch1 = Caixa<TCheckBox>(form, pai, "ToggleSwitch1", "Status", left, linha, 100, n);
  ToggleSwitch1->OnClick = [this](TObject*) { PintaStatus(); };
  PintaStatus();
}

// Caption and colour follow the tick. Code that sets the tick also calls this, so the look does
// not depend on OnClick being raised.
void CamposDetalhe::PintaStatus() {
  const bool pago = ToggleSwitch1->Checked();
  ToggleSwitch1->SetCaption(pago ? "Pago" : "Não Pago");
  ToggleSwitch1->Font().SetColor(core::AjustaCorTema(pago ? RGB(0, 0x80, 0) : RGB(255, 0, 0)));
}

void CamposDetalhe::Limpa() {
  for (int i = 1; i <= 9; ++i) Edit[i]->SetText("");
  for (int i = 1; i <= 3; ++i) MaskEdit[i]->SetText("");
  ToggleSwitch1->SetChecked(false);
  PintaStatus();
}

// Blanks alone count as empty. The status is not checked, since an unticked box already means "Não
// Pago".
bool CamposDetalhe::Preenchidos() const {
  for (int i = 1; i <= 9; ++i)
    if (text::Trim(Edit[i]->Text()).empty()) return false;
  for (int i = 1; i <= 3; ++i)
    if (DataVazia(MaskEdit[i])) return false;
  return true;
}

// Fills only what the boxes hold; company, client, contract and ID are left to the caller. When
// false is returned the message has been shown and `d` may be half filled.
bool CamposDetalhe::Le(Detalhe& d, bool editando) const {
  // `editando` decides what happens to an amount that cannot be read: the edit dialog refuses it
  // with a message, while on entry it is taken as 0.
  auto valor = [&](int i, const char* campo) {
    const std::string t = text::Trim(Edit[i]->Text());
    return editando ? convert::ParseFloat(t, campo) : convert::TryParseFloat(t).value_or(0);
  };
  // Dates come first, so with several wrong fields the message is about the earliest one in this
  // order.
  try {
    d.emissao = convert::ParseDate(MaskEdit[1]->Text(), "Dt Emis. NFSe");
    d.competencia = convert::ParseDate(MaskEdit[2]->Text(), "Competência");
    d.vencimento = convert::ParseDate(MaskEdit[3]->Text(), "Dt Vencto. Fat.");
    d.num_nfse = convert::ParseInteger(text::Trim(Edit[1]->Text()), "Nº NFSe");
    d.local = Maiusculas(text::Trim(Edit[2]->Text()));
    d.servico = Maiusculas(text::Trim(Edit[3]->Text()));
    d.obra = Maiusculas(text::Trim(Edit[4]->Text()));
    d.periodo = Maiusculas(text::Trim(Edit[5]->Text()));
    d.medicao = Maiusculas(text::Trim(Edit[6]->Text()));
    d.valor_total = valor(7, "Valor Total NFSe");
    d.valor_liquido = valor(8, "Valor Líquido NFSe");
    d.valor_retencao = valor(9, "Valor Retenção");
  } catch (const ConversionError& e) {
    ShowMessage(e.what());
    return false;
  }
  d.pago = ToggleSwitch1->Checked();
  return true;
}

void CamposDetalhe::Mostra(const db::Dataset& l) {
  auto campo = [&](const char* c) { return text::Trim(l.FieldByName(c)->AsString()); };
  Edit[1]->SetText(campo("NUMNFSE"));
  Edit[2]->SetText(campo("LOCALPRESTACAO"));
  Edit[3]->SetText(campo("DESCSERVICO"));
  Edit[4]->SetText(campo("OBRA"));
  Edit[5]->SetText(campo("PERIODO"));
  Edit[6]->SetText(campo("MEDICAO"));
  const char* valores[] = {"VALORTOTALNFSE", "VALORLIQNFSE", "VALORRETENCAO"};
  // Index 0 goes to Edit[7], 1 to Edit[8] and 2 to Edit[9]. There is no thousands mark here,
  // unlike in the grid, because Le has to read the text back as a number.
  for (int i = 0; i < 3; ++i) Edit[7 + i]->SetText(report::FormatMask("0.00", l.FieldByName(valores[i])->AsFloat()));
  const char* datas[] = {"DTEMISNFSE", "COMPETENCIA", "DTVENCTOFAT"};
  for (int i = 0; i < 3; ++i) MaskEdit[1 + i]->SetText(convert::FormatDate(l.FieldByName(datas[i])->AsDate()));
  // A row with no status counts as unpaid, as it does in the grid's colours.
  ToggleSwitch1->SetChecked(!l.FieldByName("STATUS")->IsNull() && l.FieldByName("STATUS")->AsInteger() != 0);
  PintaStatus();
}

// Builds the controls and wires them; no data is read until FormShow.
TLancamentoDetContratosForm1::TLancamentoDetContratosForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "LancamentoDetContratosForm1", "Lançamento do Detalhamento de Contratos"),
      conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)) {
  LancamentoDetContratosForm1 = this;
  SetGlobal(LancamentoDetContratosForm1);
  TPanel* corpo = MontaTopoLancamento(this, "Lançamento do Detalhamento de Contratos", 960, 560);
  ZQyLancContratos = ModuloObrelta(this, conn_).ZQyLancContratos;
  ZQyLancDetContratos = ModuloObrelta(this, conn_).ZQyLancDetContratos;
  int n = 1;
  CriaPrestadorTomador(this, corpo, 240, n, ZTbCadEmpresas, ZQyCadClientes, DBLookupComboBox1, DBLookupComboBox2);
  DBLookupComboBox3 = Caixa<TDBLookupComboBox>(this, corpo, "DBLookupComboBox3", "Nº Contrato", 504, 8, 160, n);
  // The key is the contract's ID and the number is only displayed; BitBtn1Click saves both.
  DBLookupComboBox3->SetListSource(Fonte(this, "DS_QyLancContratos", ZQyLancContratos));
  DBLookupComboBox3->SetKeyField("ID");
  DBLookupComboBox3->SetListField("NUMCONTRATO");
  Label3 = new TLabel(this, "Label3", corpo);
  Label3->SetBounds(256, 48, 240, 16);
  // While "Tomador" or "Nº Contrato" has the focus the wheel steps through
  // its list, over the box or anywhere on the form.
  for (TDBLookupComboBox* l : {DBLookupComboBox2, DBLookupComboBox3}) WheelMovesFocusedChoice(l);
  // Both look-ups are tried, and MoveFocusedChoice tells whether the wheel was used by that one.
  OnMouseWheel = [this](TObject*, TShiftState, int delta, int, int, bool& handled) {
    for (TDBLookupComboBox* l : {DBLookupComboBox2, DBLookupComboBox3})
      if (MoveFocusedChoice(l, delta)) handled = true;
  };
  // Another company means another set of contracts, even with the client unchanged.
  DBLookupComboBox1->OnClick = [this](TObject*) { ReabreContratos(); };
  DBLookupComboBox2->OnClick = [this](TObject*) {
    // Without a client neither the document number nor the contract list may stay from the
    // previous choice.
    if (DBLookupComboBox2->KeyValue().IsNull()) {
      Label3->SetCaption("");
      ZQyLancContratos->Close();
      return;
    }
    Label3->SetCaption(text::Trim(ZQyCadClientes->FieldByName("CPF_CNPJ")->AsString()));
    ReabreContratos();
  };
  // The boxes take two rows, at 64 and 108, and end at 146, above the button at 170 and the grid
  // at 206.
  Campos.Cria(this, corpo, 64);
  BitBtn1 = CriaBotao(this, corpo, "Lançar", 860, 170);
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  DBGrid1 = CriaGradeLista(this, corpo, 206, 260, "DS_QyLancDetContratos", ZQyLancDetContratos);
  // Columns are named one by one, which keeps the ID and code fields out of sight.
  for (auto [campo, titulo] : {std::pair{"NOMEFANTASIA", "Prestador"}, {"NOME", "Tomador"}, {"NUMCONTRATO", "Nº Contrato"},
                               {"DTEMISNFSE", "Dt. Emis. NFSe"}, {"NUMNFSE", "Nº NFSe"}, {"COMPETENCIA", "Competência"},
                               {"LOCALPRESTACAO", "Local Prestação"}, {"DESCSERVICO", "Descrição do Serviço"},
                               {"OBRA", " Obra "}, {"PERIODO", "Período"}, {"MEDICAO", "Medição"},
                               {"VALORTOTALNFSE", "Valor Total NFSe"}, {"VALORLIQNFSE", "Valor Liq NFSe"},
                               {"VALORRETENCAO", "Valor Retenção"}, {"DTVENCTOFAT", "Dt. Vencto Fat"}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 110;
  }
  // Paid lines in green, the others in red.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int c, TColumn* col, TGridDrawState st) {
    TCanvas* cv = DBGrid1->Canvas();
    if (!cv) return;
    // The value belongs to the row being painted; the dataset's current row is usually another
    // one.
    const db::Value status = DBGrid1->DrawingValue("STATUS");
    cv->Brush.Color = core::AjustaCorTema(RGB(0xEE, 0xF8, 0xF9));
    cv->Font.SetColor(core::AjustaCorTema(!status.IsNull() && status.ToInt64() != 0 ? RGB(0, 0x80, 0) : RGB(255, 0, 0)));
    DBGrid1->DefaultDrawColumnCell(r, c, col, st);
  };
  SpeedButton1 = CriaExcluir(this, corpo, 474);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F6) Manutencao();
    if (key == VK_F2) {
      const std::string numero = Maiusculas(text::Trim(InputBox("Localizar Contrato", "Contrato Nº: ", "")));
      // A contract can have several lines; this stops on one that carries the number, not on a
      // particular invoice.
      if (!numero.empty() && (!ZQyLancDetContratos->Active() || !ZQyLancDetContratos->Locate("NUMCONTRATO", numero)))
        ShowMessage("Contrato não localizado!");
    }
  };
  // Nothing shows in the look-ups or the grid until the form is shown.
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    for (TDataSource* f : Fontes()) f->SetDataSet(nullptr);
  };
  OnShow = [this](TObject*) { FormShow(); };
  FechaAoSair(this, {ZTbCadEmpresas, ZQyCadClientes, ZQyLancContratos, ZQyLancDetContratos});
  Created();
}

TLancamentoDetContratosForm1::~TLancamentoDetContratosForm1() {
  // Leaves the pointer alone when a newer form has replaced this one.
  if (LancamentoDetContratosForm1 == this) LancamentoDetContratosForm1 = nullptr;
}

// Clears the fields first, so that this happens even without a connection, then loads the lists
// and binds them.
void TLancamentoDetContratosForm1::FormShow() {
  Campos.Limpa();
  Label3->SetCaption("");
  for (TDBLookupComboBox* b : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) b->SetKeyValue(db::Value());
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  if (!conn_) return;
  core::TEsperaScope espera;
  AbreCadastros(*conn_, ZTbCadEmpresas, ZQyCadClientes);
  ReabreLista();
  VaiParaHoje(ZQyLancDetContratos);
  // Must keep the order of Fontes, as the two arrays are paired by index. The contract query is
  // bound here too, although its rows come only from ReabreContratos.
  const std::array<db::Dataset*, 4> dados = {ZTbCadEmpresas, ZQyCadClientes, ZQyLancContratos, ZQyLancDetContratos};
  const std::array<TDataSource*, 4> fontes = Fontes();
  for (size_t i = 0; i < fontes.size(); ++i) fontes[i]->SetDataSet(dados[i]);
}

// Companies, clients, contracts, detail lines. OnCreate uses it to unbind the controls and
// FormShow to bind them again.
std::array<TDataSource*, 4> TLancamentoDetContratosForm1::Fontes() const {
  return {DBLookupComboBox1->ListSource(), DBLookupComboBox2->ListSource(), DBLookupComboBox3->ListSource(),
          DBGrid1->DataSource()};
}

void TLancamentoDetContratosForm1::ReabreContratos() {
  // Closed before the checks, so an early return leaves no contracts of the previous company on
  // offer.
  ZQyLancContratos->Close();
  if (DBLookupComboBox1->KeyValue().IsNull() || !ZQyCadClientes->Active() || ZQyCadClientes->IsEmpty()) return;
  // The current client row: the first one until a client is chosen.
  const db::Value cliente =
      DBLookupComboBox2->KeyValue().IsNull() ? db::Value(ZQyCadClientes->FieldByName("CODCLIENTE")->AsInteger())
                                             : DBLookupComboBox2->KeyValue();
  // The contracts of the company and client, with the contract list's fields.
  ZQyLancContratos->SQL.Clear();
  ZQyLancContratos->SQL.Add(kContratosSql);
  // Both values go in as parameters and must be set before Open.
  ZQyLancContratos->ParamByName("Empresa")->SetAsInteger(DBLookupComboBox1->KeyValue().ToInt64());
  ZQyLancContratos->ParamByName("Cliente")->SetAsInteger(cliente.ToInt64());
  ZQyLancContratos->Open();
  // The contract chosen before belongs to the old list, so the user has to pick again.
  DBLookupComboBox3->SetKeyValue(db::Value());
}

void TLancamentoDetContratosForm1::ReabreLista(int id) {
  ZQyLancDetContratos->Close();
  ZQyLancDetContratos->SQL.Clear();
  ZQyLancDetContratos->SQL.Add(kListaSql);
  ReabreNoId(ZQyLancDetContratos, id);
  // Set after each opening, since the fields may be created anew with the query. FindField gives
  // null for a missing column, which is then skipped.
  for (const char* campo : {"VALORTOTALNFSE", "VALORLIQNFSE", "VALORRETENCAO"})
    if (db::Field* f = ZQyLancDetContratos->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

// Checks in order: the three look-ups, the boxes, a repeated invoice, the conversions and last the
// save. Any failure returns with the fields untouched.
void TLancamentoDetContratosForm1::BitBtn1Click() {
  if (DBLookupComboBox1->KeyValue().IsNull() || DBLookupComboBox2->KeyValue().IsNull() ||
      DBLookupComboBox3->KeyValue().IsNull()) {
    ShowMessage(kCamposObrigatorios);
    return;
  }
  if (!Campos.Preenchidos()) {
    ShowMessage(kCamposObrigatorios);
    return;
  }
  Detalhe d;
  d.cod_empresa = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
  d.cod_cliente = static_cast<int>(DBLookupComboBox2->KeyValue().ToInt64());
  d.id_contrato = static_cast<int>(DBLookupComboBox3->KeyValue().ToInt64());
  // Puts the contract query on the chosen row, so the number read next belongs to the same
  // contract as the ID.
  ZQyLancContratos->Locate("ID", d.id_contrato);
  d.num_contrato = text::Trim(ZQyLancContratos->FieldByName("NUMCONTRATO")->AsString());
  // The same NFS-e under the same contract is refused, as the list holds it.
  d.num_nfse_texto = text::Trim(Campos.Edit[1]->Text());
  const std::optional<int64_t> numero = convert::TryParseInteger(d.num_nfse_texto);
  // A number that cannot be read skips this search; Le reports it below.
  if (numero && ZQyLancDetContratos->Active()) {
    const std::vector<db::Value> chave = {db::Value(d.cod_empresa), db::Value(d.cod_cliente),
                                          db::Value(d.id_contrato), db::Value(d.num_contrato), db::Value(*numero)};
    // With company 2, client 5, contract 9 and invoice 120, a loaded row matching all of these and
    // the contract number stops the entry. Only rows already in the list are seen, so the answer
    // of LancaDetalhe is still checked afterwards. A match also leaves the grid on the existing
    // line.
    if (ZQyLancDetContratos->Locate("CODEMPRESA;CODCLIENTE;IDLANCCONTRATOS;NUMCONTRATO;NUMNFSE", chave)) {
      ShowMessage(MensagemDetalheRepetido(d));
      return;
    }
  }
  if (!Campos.Le(d, false)) return;
  // As with contracts, an empty text means success, and d.id is used afterwards to find the new
  // line.
  const std::string erro = LancaDetalhe(*conn_, d);
  if (!erro.empty()) {
    ShowMessage(erro);
    return;
  }
  ReabreLista(d.id);
  Campos.Limpa();
  Label3->SetCaption("");
  for (TDBLookupComboBox* b : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) b->SetKeyValue(db::Value());
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
}

void TLancamentoDetContratosForm1::SpeedButton1Click() {
  if (!ZQyLancDetContratos->Active() || ZQyLancDetContratos->IsEmpty()) return;
  if (Dialogs().MessageBox("Confirma a Exclusão do Registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  ExcluiDetalhe(*conn_, ZQyLancDetContratos->FieldByName("ID")->AsInteger());
  // Reopens without an ID and then goes to today's lines; the contract form returns to the
  // neighbouring row instead.
  ReabreLista();
  VaiParaHoje(ZQyLancDetContratos);
}

void TLancamentoDetContratosForm1::Manutencao() {
  if (!ZQyLancDetContratos->Active() || ZQyLancDetContratos->IsEmpty()) return;
  // Freed on return by the unique_ptr, as it has no owner; its pointer to this form is valid for
  // the whole modal run.
  std::unique_ptr<TLancamentoDetContratosManutForm1> f(new TLancamentoDetContratosManutForm1(nullptr, this));
  f->ShowModal();
}

TLancamentoDetContratosManutForm1::TLancamentoDetContratosManutForm1(TComponent* owner,
                                                                     TLancamentoDetContratosForm1* lista)
    : TForm(owner, "LancamentoDetContratosManutForm1", "Manutenção do Detalhamento de Contratos"), lista_(lista) {
  LancamentoDetContratosManutForm1 = this;
  SetGlobal(LancamentoDetContratosManutForm1);
  TPanel* corpo = MontaTopoManutencao(this, "Manutenção do Detalhamento de Contratos", 920, 200);
  Campos.Cria(this, corpo, 8);
  BitBtn1 = CriaBotao(this, corpo, "Alterar", 820, 120);
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TLancamentoDetContratosManutForm1::~TLancamentoDetContratosManutForm1() {
  if (LancamentoDetContratosManutForm1 == this) LancamentoDetContratosManutForm1 = nullptr;
}

void TLancamentoDetContratosManutForm1::FormShow() {
  // Without a current line there is nothing to edit: the boxes stay blank and id_ is not set.
  if (!lista_ || !lista_->ZQyLancDetContratos->Active() || lista_->ZQyLancDetContratos->IsEmpty()) return;
  id_ = lista_->ZQyLancDetContratos->FieldByName("ID")->AsInteger();
  Campos.Mostra(*lista_->ZQyLancDetContratos);
  if (Campos.Edit[1]->CanFocus()) Campos.Edit[1]->SetFocus();
}

void TLancamentoDetContratosManutForm1::BitBtn1Click() {
  // A wholly blank form is ignored without a message. Unlike on entry, Preenchidos is not called,
  // so a blank text such as "Obra" is accepted, while the dates and numbers still have to convert.
  bool todos_vazios = true;
  for (int i = 1; i <= 9; ++i) todos_vazios = todos_vazios && text::Trim(Campos.Edit[i]->Text()).empty();
  for (int i = 1; i <= 3; ++i) todos_vazios = todos_vazios && DataVazia(Campos.MaskEdit[i]);
  if (todos_vazios) return;
  Detalhe d;
  // Passing true makes an unreadable amount stop the save instead of overwriting the stored one
  // with 0.
  if (!Campos.Le(d, true)) return;
  // Company, client and contract are not set in `d`; the line is identified by its ID alone.
  d.id = id_;
  AlteraDetalhe(*lista_->Conexao(), d);
  // Reopens on the edited line, because a new issue date can change its place in the list.
  lista_->ReabreLista(id_);
  Close();
}

}  // namespace quinvo::editions::obrelta
