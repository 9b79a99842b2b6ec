#include "finance/billing/forms/cob_retorno_cnab_form.h"

#include <QDate>
#include <filesystem>
#include <optional>

#include <cwctype>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "finance/billing/data/api_registration.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/data/write_off.h"
#include "finance/billing/forms/receivable_batch_layout.h"
#include "finance/billing/forms/relat_billing_reports.h"
#include "platform/base/convert.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

db::Table* Pagamentos() { return MD_SQLite ? MD_SQLite->Tabela("Pagamentos") : nullptr; }

void EsvaziaPagamentos() {
  if (!MD_SQLite) return;
  if (db::Table* t = Pagamentos(); t && t->Active()) t->Close();
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM Pagamentos");
}

}  // namespace

TCobRetornoCNABForm1::TCobRetornoCNABForm1(TComponent* owner)
    : TForm(owner, "CobRetornoCNABForm1", "Baixar Pagamentos Manual ou por CNAB") {
  CobRetornoCNABForm1 = this;
  SetGlobal(CobRetornoCNABForm1);
  SetBorderStyle(bsNone);
  SetClientSize(880, 560);
  SetKeyPreview(true);
  const MolduraCobranca moldura = CriaMolduraCobranca(this, " Baixar Boletos", "   F2 = Tornar PAGO à partir de   |   F7 = Limpar Formulário   |");
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  PanelBotton = moldura.PanelBotton;
  TPanel* corpo = moldura.Corpo;
  GroupBox2 = new TGroupBox(this, "GroupBox2", corpo);
  GroupBox2->SetBounds(10, 8, 860, 80);
  GroupBox2->SetCaption("BAIXA DE BOLETOS");
  auto rotulo = [&](int x, const char* t) {
    auto* l = new TLabel(this, {}, GroupBox2);
    l->SetBounds(x, 18, 150, 16);
    l->SetCaption(t);
  };
  rotulo(10, "Banco");
  ZQuery3 = new db::Query(this, "ZQuery3");
  if (MD) ZQuery3->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery3);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", GroupBox2);
  DBLookupComboBox1->SetBounds(10, 36, 110, 22);
  DBLookupComboBox1->SetKeyField("NUMBANCO");
  DBLookupComboBox1->SetListField("NUMBANCO");
  DBLookupComboBox1->SetListSource(DataSource1);
  DBLookupComboBox1->OnClick = [this](TObject*) { DBLookupComboBox1Click(); };
  rotulo(130, "Conta Corrente");
  ComboBox2 = new TComboBox(this, "ComboBox2", GroupBox2);
  ComboBox2->SetBounds(130, 36, 150, 22);
  ComboBox2->SetStyle(csDropDownList);
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox2);
  RadioButton1->SetBounds(300, 38, 150, 18);
  RadioButton1->SetCaption("Baixar por CNAB");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox2);
  RadioButton2->SetBounds(460, 38, 150, 18);
  RadioButton2->SetCaption("Baixar por API/WS");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox2);
  SpeedButton1->SetBounds(740, 30, 110, 34);
  SpeedButton1->SetCaption("Baixar");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(10, 96, 860, 300);
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBGrid1->SetDataSource(DataSource2);
  DBGrid1->DefaultDrawing = false;
  // Unpaid rows in red, the others in green.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    db::Table* t = Pagamentos();
    if (t && t->Active() && !t->IsEmpty()) {
      const bool pago = std::string(db::TrimRight(t->FieldByName("Pago")->AsString())) != "N";
      DBGrid1->Canvas()->Brush.Color = core::AjustaCorTemaPastel(pago ? clGreen : clRed);
    }
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  Label6 = new TLabel(this, "Label6", corpo);
  Label6->SetBounds(10, 402, 300, 16);
  Label7 = new TLabel(this, "Label7", corpo);
  Label7->SetBounds(320, 402, 300, 16);
  auto* l = new TLabel(this, "Label8", corpo);
  l->SetBounds(10, 424, 400, 16);
  l->SetCaption("Baixas não realizadas");
  Memo1 = new TMemo(this, "Memo1", corpo);
  Memo1->SetBounds(10, 440, 620, 80);
  Memo1->SetReadOnly(true);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetBounds(650, 470, 100, 34);
  SpeedButton2->SetCaption("Gravar");
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", corpo);
  SpeedButton3->SetBounds(760, 470, 100, 34);
  SpeedButton3->SetCaption("Imprimir");
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  EscolherArquivo = [] {
    TOpenDialog d(nullptr);
    d.Filter = "*.txt;*.ret;*rst";
    d.InitialDir = paths::Resolve("C:\\Quinvo").string();
    return d.Execute() ? d.FileName : std::string();
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) TornarPago();
    if (key == VK_F7) FormShow();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery3->Close();
    EsvaziaPagamentos();
  };
  Created();
}

void TCobRetornoCNABForm1::FormShow() {
  if (MD) {
    ZQuery3->Close();
    ZQuery3->SQL.Clear();
    ZQuery3->SQL.Add("SELECT * FROM ConfigBoletos WHERE CodEmpresa = :Par0");
    ZQuery3->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
    ZQuery3->Open();
  }
  DBLookupComboBox1->ReloadList();
  std::error_code ec;
  std::filesystem::remove(paths::Resolve("C:\\Quinvo\\TMP\\Pagamentos.tmp"), ec);
  Label6->SetCaption("Total Recebido: R$ 0,00");
  Label7->SetCaption("Total à Receber: R$ 0,00");
  Memo1->Clear();
  DBLookupComboBox1->SetKeyValue(db::Value());
  ComboBox2->Items().Clear();
  EsvaziaPagamentos();
  DataSource2->SetDataSet(nullptr);
  // The bank choice takes the focus (the manual mode hides it).
  if (GroupBox2->Visible()) SetActiveControl(DBLookupComboBox1);
}

void TCobRetornoCNABForm1::MostrarRevisao(const std::vector<LinhaPagamento>& linhas) {
  EsvaziaPagamentos();
  db::Table* t = Pagamentos();
  if (!t) return;
  t->Open();
  for (const LinhaPagamento& l : linhas) {
    t->Append();
    t->FieldByName("CodEmpresa")->SetAsInteger(l.CodEmpresa);
    t->FieldByName("NumeroVenda")->SetAsInteger(l.NumeroVenda);
    t->FieldByName("NumeroCli")->SetAsFloat(l.NumeroCli);
    t->FieldByName("Nome")->SetAsString(std::string(text::FirstChars(l.Nome, 54)));
    t->FieldByName("NumeroNF")->SetAsInteger(l.NumeroNF);
    t->FieldByName("NumeroFat")->SetAsString(l.NumeroFat.substr(0, 24));
    if (l.VencimentoFat.Valid()) t->FieldByName("VencimentoFat")->SetAsDate(l.VencimentoFat);
    t->FieldByName("ValorFat")->SetAsFloat(l.ValorFat);
    if (l.DataPagto.Valid()) t->FieldByName("DataPagto")->SetAsDate(l.DataPagto);
    t->FieldByName("ValorPagto")->SetAsFloat(l.ValorPagto);
    t->FieldByName("Pago")->SetAsString(l.Pago);
    t->Post();
  }
  t->FieldByName("ValorFat")->DisplayFormat = "###,##0.00";
  t->FieldByName("ValorPagto")->DisplayFormat = "###,##0.00";
  DataSource2->SetDataSet(t);
  t->First();
  const TotaisPagamentos tot = Totalizar(linhas);
  Label6->SetCaption("Total Recebido: R$ " + convert::FormatMoney(tot.Recebido));
  Label7->SetCaption("Total à Receber: R$ " + convert::FormatMoney(tot.AReceber));
}

std::vector<LinhaPagamento> TCobRetornoCNABForm1::Revisao() const {
  std::vector<LinhaPagamento> out;
  db::Table* t = Pagamentos();
  if (!t || !t->Active()) return out;
  if (t->State() == db::DataSetState::Edit || t->State() == db::DataSetState::Insert) t->Post();
  for (t->First(); !t->Eof(); t->Next()) {
    auto txt = [&](const char* n) { return std::string(db::TrimRight(t->FieldByName(n)->AsString())); };
    auto num = [&](const char* n) { return t->FieldByName(n)->IsNull() ? 0.0 : t->FieldByName(n)->AsFloat(); };
    LinhaPagamento l;
    l.CodEmpresa = static_cast<int>(num("CodEmpresa"));
    l.NumeroVenda = static_cast<int>(num("NumeroVenda"));
    l.NumeroCli = num("NumeroCli");
    l.Nome = txt("Nome");
    l.NumeroNF = static_cast<int>(num("NumeroNF"));
    l.NumeroFat = txt("NumeroFat");
    if (!t->FieldByName("VencimentoFat")->IsNull()) l.VencimentoFat = t->FieldByName("VencimentoFat")->AsDate();
    l.ValorFat = num("ValorFat");
    if (!t->FieldByName("DataPagto")->IsNull()) l.DataPagto = t->FieldByName("DataPagto")->AsDate();
    l.ValorPagto = num("ValorPagto");
    l.Pago = txt("Pago");
    out.push_back(l);
  }
  t->First();
  return out;
}

void TCobRetornoCNABForm1::SpeedButton2Click() {
  const auto linhas = Revisao();
  if (linhas.empty() || !MD) return;
  try {
    GravarPagamentos(*MD->ZConnection1, CodEmpresaAtual, linhas);
  } catch (const std::exception& e) {
    ShowMessage(std::string("Não foi possível gravar os pagamentos:\r\r") + e.what());
    return;
  }
  FormShow();
}

void TCobRetornoCNABForm1::SpeedButton3Click() {
  const auto linhas = Revisao();
  if (linhas.empty()) return;
  std::string empresa = ExtraiCampo(2, "|", TextoEmpresa);
  TRelatRetornoCNABForm1::Visualizar(TRelatRetornoCNABForm1::Monta(linhas, empresa));
}

void TCobRetornoCNABForm1::DBLookupComboBox1Click() {
  if (DBLookupComboBox1->Text().empty() || !MD) return;
  ComboBox2->Items().Clear();
  for (const Registro& r : Registros(*MD->ZConnection1, "SELECT ContaCorrente FROM ConfigBoletos WHERE NumBanco = ? ORDER BY IDPK",
                                     {DBLookupComboBox1->Text()})) {
    const std::string c = r.Text("CONTACORRENTE");
    if (ComboBox2->Items().IndexOf(c) < 0) ComboBox2->Items().Add(c);
  }
}

void TCobRetornoCNABForm1::SpeedButton1Click() {
  if (DBLookupComboBox1->Text().empty() || ComboBox2->Text().empty()) {
    ShowMessage("É necessário selecionar o banco e a conta corrente!");
    return;
  }
  // The row among the company's own accounts: another company may hold the
  // same bank and account number.
  auto conta = ContaDaEmpresaPorBanco(*MD->ZConnection1, CodEmpresaAtual, DBLookupComboBox1->Text(), ComboBox2->Text());
  if (!conta) {
    ShowMessage("Banco e conta corrente não cadastrados!");
    return;
  }
  if (RadioButton1->Checked()) {
    const std::string arquivo = EscolherArquivo ? EscolherArquivo() : std::string();
    if (arquivo.empty()) return;
    CriaMD_Comum(nullptr);
    // Line 1 of the report carries the main window's company label; the wait
    // window is up from here until the report's preview.
    const std::string rotulo = RotuloEmpresa();
    std::optional<core::TEsperaScope> espera;
    espera.emplace();
    // The review list of an earlier return goes first: a file that cannot be
    // read leaves nothing for "Gravar" to write again.
    EsvaziaPagamentos();
    const ResultadoRetorno r = ProcessarRetornoCNAB(*MD->ZConnection1, *conta, arquivo, *MD_Comum->FiscBoleto1,
                                                    *MD_Comum->RDprint1, CodEmpresaAtual, rotulo, TextoEmpresa,
                                                    [&espera] { espera.reset(); });
    espera.reset();
    Memo1->Clear();
    for (const auto& f : r.Falhas) Memo1->Lines().Add(f);
    for (const auto& t : r.JaBaixados)
      Memo1->Lines().Add(t.NumeroFat + ": já baixado em " + convert::FormatDate(DatePart(t.DataPagamento)));
    MostrarRevisao(r.Revisao);
    ShowMessage(r.Mensagem);
  } else if (RadioButton2->Checked()) {
    TConsultaPagamentoAPIWSResultado r;
    {
      core::TEsperaScope espera;
      ConsultarPagamentosBoletoAPIWS(*MD->ZConnection1, CodEmpresaAtual, r);
    }
    Memo1->Clear();
    for (const auto& f : r.Falhas) Memo1->Lines().Add(f);
    ShowMessage(r.TotalErros > 0 ? "A consulta foi concluída com ocorrências.\n" + r.Mensagem : r.Mensagem);
  }
}

void TCobRetornoCNABForm1::TornarPago() {
  core::TPeriodoForm1* p = core::CriaPeriodoForm1();
  p->ShowModal();
  const core::PeriodoLido lido = core::LePeriodo(*p);
  core::LiberaPeriodoForm1();
  if (!lido.erro.empty()) {
    ShowMessage(lido.erro);
    return;
  }
  if (!lido.informado || !MD) return;
  {
    core::TEsperaScope espera;
    TornarPagoPeriodo(*MD->ZConnection1, CodEmpresaAtual, Date{lido.inicio.year(), lido.inicio.month(), lido.inicio.day()},
                      Date{lido.fim.year(), lido.fim.month(), lido.fim.day()});
  }
  FormShow();
}

namespace {
const core::ModuleRegistration kRegistro{"TCobRetornoCNABForm1", [](TComponent* o) { return new TCobRetornoCNABForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
