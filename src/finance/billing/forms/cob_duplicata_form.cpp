#include "finance/billing/forms/cob_duplicata_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/preprinted.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/forms/billing_dialogs.h"
#include "finance/billing/forms/relat_billing_reports.h"
#include "invoicing/comum/forms/md_comum.h"
#include "finance/billing/forms/cob_boleto_reemissao_form.h"
#include "platform/base/convert.h"
#include "platform/db/field.h"
#include "platform/ui/char_case.h"
#include "platform/ui/dialogs.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

db::Table* Duplicatas() { return MD_SQLite ? MD_SQLite->TbDuplicatas : nullptr; }

void EsvaziaDuplicatas() {
  if (!MD_SQLite) return;
  if (Duplicatas()->Active()) Duplicatas()->Close();
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM Duplicatas");
}

LinhaDuplicata LinhaDaTabela(db::Table& t) {
  LinhaDuplicata l;
  auto txt = [&](const char* n) { return std::string(db::TrimRight(t.FieldByName(n)->AsString())); };
  auto num = [&](const char* n) { return t.FieldByName(n)->IsNull() ? 0 : t.FieldByName(n)->AsInteger(); };
  l.CodEmpresa = num("CodEmpresa");
  l.NumeroVenda = num("NumeroVenda");
  l.NumeroCli = static_cast<int>(t.FieldByName("NumeroCli")->AsFloat());
  l.Nome = txt("Nome");
  l.NumeroNF = num("NumeroNF");
  l.NumeroFat = txt("NumeroFat");
  l.VencimentoFat = t.FieldByName("VencimentoFat")->IsNull() ? Date{} : t.FieldByName("VencimentoFat")->AsDate();
  l.ValorFat = t.FieldByName("ValorFat")->AsFloat();
  l.UmaVia = txt("UmaVia");
  l.Imprimir = txt("Imprimir");
  return l;
}

}  // namespace

TCobDuplicataForm1::TCobDuplicataForm1(TComponent* owner) : TForm(owner, "CobDuplicataForm1", "Emissão de Duplicatas") {
  CobDuplicataForm1 = this;
  SetGlobal(CobDuplicataForm1);
  SetBorderStyle(bsNone);
  SetClientSize(860, 560);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTitulo(this, this, "   Emissão de Duplicatas", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(22);
  PanelBotton->SetCaption(
      "   F2 = Transferir p/ Boleto   |   F3 = Relatório de Duplicatas   |   F4 = Converter p/ NÃO pagas   |   F7 = "
      "Limpar Formulário   |");
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  auto* g1 = new TGroupBox(this, "GroupBox1", corpo);
  g1->SetBounds(10, 8, 840, 64);
  g1->SetCaption("BASEADO NO NÚMERO DA NF");
  auto rotulo = [&](TWinControl* p, int x, int y, const std::string& t) {
    auto* l = new TLabel(this, {}, p);
    l->SetBounds(x, y, 160, 16);
    l->SetCaption(t);
  };
  rotulo(g1, 10, 16, "Do Número");
  Edit1 = new TEdit(this, "Edit1", g1);
  Edit1->SetBounds(10, 32, 90, 22);
  Edit1->SetCharCase(ecUpperCase);
  rotulo(g1, 110, 16, "Até o Número");
  Edit2 = new TEdit(this, "Edit2", g1);
  Edit2->SetBounds(110, 32, 90, 22);
  Edit2->SetCharCase(ecUpperCase);
  rotulo(g1, 210, 16, "Tipo de NF");
  ComboBox1 = new TComboBox(this, "ComboBox1", g1);
  ComboBox1->SetBounds(210, 32, 110, 22);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->Items().Add("SAÍDA");
  ComboBox1->Items().Add("SERVIÇO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", g1);
  RadioButton1->SetBounds(340, 34, 110, 18);
  RadioButton1->SetCaption("Não Emitidas");
  RadioButton2 = new TRadioButton(this, "RadioButton2", g1);
  RadioButton2->SetBounds(460, 34, 90, 18);
  RadioButton2->SetCaption("Emitidas");
  BitBtn1 = new TBitBtn(this, "BitBtn1", g1);
  BitBtn1->SetBounds(720, 28, 110, 28);
  BitBtn1->SetCaption("Pesquisar");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(10, 80, 840, 330);
  DBGrid1->SetOptions({dgEditing, dgTitles, dgColumnResize, dgColLines, dgRowLines});
  for (const auto& [campo, titulo] : {std::pair{"Nome", "Nome"},
                                      {"NumeroFat", "Número Fat."},
                                      {"VencimentoFat", "Vencto Fat."},
                                      {"ValorFat", "Valor Fat."},
                                      {"UmaVia", "Imp. 1 Via"},
                                      {"Imprimir", "Imprimir"}}) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string(campo) == "Nome" ? 300 : 100;
  }
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = ui::UpperChar(k); };
  Label3 = new TLabel(this, "Label3", corpo);
  Label3->SetBounds(10, 416, 500, 16);
  Label7 = new TLabel(this, "Label7", corpo);
  Label7->SetBounds(10, 440, 500, 16);
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(10, 470, 300, 20);
  CheckBox1->SetCaption("Utilizar data de emissão da NF");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(690, 460, 160, 40);
  SpeedButton1->SetCaption("Imprimir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  PanelBlue->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (!Parent()) StartMove();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FormKeyDown(key); };
  OnClose = [](TObject*, TCloseAction&) { EsvaziaDuplicatas(); };
  Created();
}

void TCobDuplicataForm1::Reinicia() {
  EsvaziaDuplicatas();
  Edit1->Clear();
  Edit2->Clear();
  Label3->SetCaption("");
  Label7->SetCaption("");
  ComboBox1->SetItemIndex(-1);
  CheckBox1->SetChecked(false);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  if (MD) {
    auto rs = Registros(*MD->ZConnection1,
                        "SELECT CodEmpresa, NumeroVenda, Cobranca, NumeroFat FROM CtrlFaturamento WHERE CodEmpresa = ? "
                        "AND Cobranca = 'DE' ORDER BY NumeroVenda",
                        {CodEmpresaAtual});
    if (!rs.empty()) Label7->SetCaption("Última duplicata emitida foi para NF " + rs.back().Text("NUMEROFAT"));
  }
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

std::vector<LinhaDuplicata> TCobDuplicataForm1::Linhas() const {
  std::vector<LinhaDuplicata> out;
  db::Table* t = Duplicatas();
  if (!t || !t->Active()) return out;
  for (t->First(); !t->Eof(); t->Next()) out.push_back(LinhaDaTabela(*t));
  t->First();
  return out;
}

void TCobDuplicataForm1::Totaliza() {
  double total = 0;
  for (const auto& l : Linhas()) total += l.ValorFat;
  Label3->SetCaption("Total de duplicatas R$ " + convert::FormatMoney(total));
}

void TCobDuplicataForm1::BitBtn1Click() {
  if (Edit1->Text().empty() || Edit2->Text().empty() || ComboBox1->Text().empty() ||
      !(RadioButton1->Checked() || RadioButton2->Checked())) {
    ShowMessage(
        "É necessário preencher o intervalo, tipo de nota fiscal e se deseja imprimir uma duplicata emitida ou não "
        "emitida!");
    return;
  }
  BuscaRecebiveis b;
  b.CodEmpresa = CodEmpresaAtual;
  b.DoNumero = Edit1->Text();
  b.AteNumero = Edit2->Text();
  b.Servico = servico();
  b.Cobranca = std::string(RadioButton1->Checked() ? "D" : "DE") + (b.Servico ? "SE" : "");
  // Each search starts from an empty list; the rows found before an error stay.
  EsvaziaDuplicatas();
  db::Table* t = Duplicatas();
  t->Open();
  DataSource1->SetDataSet(t);
  t->FieldByName("ValorFat")->DisplayFormat = "###,##0.00";
  auto acrescenta = [t](const LinhaDuplicata& l) {
    t->Append();
    t->FieldByName("CodEmpresa")->SetAsInteger(l.CodEmpresa);
    t->FieldByName("NumeroVenda")->SetAsInteger(l.NumeroVenda);
    t->FieldByName("NumeroCli")->SetAsFloat(l.NumeroCli);
    t->FieldByName("Nome")->SetAsString(l.Nome);
    t->FieldByName("NumeroNF")->SetAsInteger(l.NumeroNF);
    t->FieldByName("NumeroFat")->SetAsString(l.NumeroFat);
    if (l.VencimentoFat.Valid()) t->FieldByName("VencimentoFat")->SetAsDate(l.VencimentoFat);
    t->FieldByName("ValorFat")->SetAsFloat(l.ValorFat);
    t->FieldByName("UmaVia")->SetAsString(l.UmaVia);
    t->FieldByName("Imprimir")->SetAsString(l.Imprimir);
    t->Post();
  };
  try {
    core::TEsperaScope espera;
    BuscarDuplicatas(*MD->ZConnection1, b, acrescenta);
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível gerar a listagem de duplicatas\r\r") + e.what());
  }
  Totaliza();
  t->First();
}

void TCobDuplicataForm1::SpeedButton1Click() {
  db::Table* t = Duplicatas();
  if (!t || !t->Active() || t->IsEmpty() || !MD) return;
  auto escolha = std::make_unique<TCobDuplicataImpForm1>(nullptr);
  escolha->ShowModal();
  const bool pre = escolha->RadioButton1->Checked();
  const bool completa = escolha->RadioButton2->Checked();
  escolha.reset();
  PedidoDuplicatas p;
  p.CodEmpresa = CodEmpresaAtual;
  p.Servico = servico();
  p.DataEmissaoNF = CheckBox1->Checked();
  p.CamposEmpresa = TextoEmpresa;
  p.Agora = NowLocal();
  p.Visualizar = [](const report::Document& d, const std::string& pdf) { TRelatDuplicatasForm1::Visualizar(d, pdf); };
  const auto linhas = Linhas();
  try {
    if (completa) {
      ImprimirDuplicatasA4(*MD->ZConnection1, linhas, p);
    } else if (pre) {
      CriaMD_Comum(nullptr);
      ImprimirDuplicatasPreImpresso(*MD->ZConnection1, linhas, p, *MD_Comum->RDprint1);
    } else {
      Totaliza();
      return;
    }
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
    return;
  }
  // The printed rows leave the list; the unselected stay.
  for (t->First(); !t->Eof();) {
    if (LinhaDaTabela(*t).Imprimir == "S")
      t->Delete();
    else
      t->Next();
  }
  Totaliza();
  if (t->IsEmpty()) Reinicia();
}

void TCobDuplicataForm1::FormKeyDown(WORD& key) {
  db::Table* t = Duplicatas();
  if (key == VK_F2 && t && t->Active() && !t->IsEmpty()) {
    t->First();
    while (!t->Eof()) {
      const LinhaDuplicata l = LinhaDaTabela(*t);
      if (l.Imprimir == "S") {
        auto st = Executa(*MD->ZConnection1,
                          "UPDATE CtrlFaturamento SET Cobranca = ? WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
                          {servico() ? "BSE" : "B", l.NumeroVenda, CodEmpresaAtual, l.NumeroFat});
        if (st->RowsAffected() > 0) {
          t->Delete();
          continue;
        }
      }
      t->Next();
    }
    Totaliza();
    t->First();
  } else if (key == VK_F3) {
    RelatorioDuplicatasF3(this, Label3);
  } else if (key == VK_F4 && MD) {
    {
      core::TEsperaScope espera;
      Executa(*MD->ZConnection1, "UPDATE CtrlFaturamento SET Pago = 'N' WHERE CodEmpresa = ? AND (Pago IS NULL OR Pago = '')",
              {CodEmpresaAtual});
    }
    Reinicia();
  } else if (key == VK_F7) {
    Reinicia();
  }
}

namespace {
const core::ModuleRegistration kRegistro{"TCobDuplicataForm1", [](TComponent* o) { return new TCobDuplicataForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
