#include "editions/obrelta/forms/listagem_contratos_form.h"

#include <QDate>
#include <memory>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "editions/obrelta/forms/contract_entry_layout.h"
#include "editions/obrelta/forms/edition_boxes.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/ui/dialogs.h"
#include "system_tools/main_timers.h"

namespace quinvo::editions::obrelta {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TListagemContratosForm1",
                                         [](TComponent* o) { return new TListagemContratosForm1(o); }};

// The contract list: the contract with its company and client.
std::string ContratosSql(const char* condicao) {
  return std::string("SELECT LC.*, CE.RAZAOSOCIAL, CE.NOMEFANTASIA, CE.CNPJ, CC.NOME, CC.CPF_CNPJ FROM LancContratos LC "
                     "JOIN CadEmpresas CE ON CE.CodEmpresa = LC.CodEmpresa "
                     "JOIN CadClientes CC ON CC.CodCliente = LC.CodCliente WHERE ") +
         condicao;
}
// The detail list's fixed field set: the line with its company and client.
constexpr const char* kDetalhesSql =
    "SELECT LD.ID, LD.CODEMPRESA, CE.NOMEFANTASIA, LD.CODCLIENTE, CC.NOME, LD.IDLANCCONTRATOS, LD.NUMCONTRATO, "
    "LD.DTEMISNFSE, LD.NUMNFSE, LD.COMPETENCIA, LD.LOCALPRESTACAO, LD.DESCSERVICO, LD.OBRA, LD.PERIODO, LD.MEDICAO, "
    "LD.VALORTOTALNFSE, LD.VALORLIQNFSE, LD.VALORRETENCAO, LD.DTVENCTOFAT, LD.STATUS FROM LancDetContratos LD "
    "JOIN CadEmpresas CE ON CE.CodEmpresa = LD.CodEmpresa JOIN CadClientes CC ON CC.CodCliente = LD.CodCliente "
    "WHERE LD.CodEmpresa = :Empresa AND LD.CodCliente = :Cliente AND LD.IDLancContratos = :ID "
    "AND LD.NumContrato = :Numero ORDER BY LD.DtEmisNFSe";

}  // namespace

TListagemContratosMenuImpForm1::TListagemContratosMenuImpForm1(TComponent* owner)
    : TForm(owner, "ListagemContratosMenuImpForm1", "Menu Impressão") {
  ListagemContratosMenuImpForm1 = this;
  SetGlobal(ListagemContratosMenuImpForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(300, 150);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Imprimir", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* grupo = new TGroupBox(this, "GroupBox1", this);
  grupo->SetBounds(8, 32, 284, 76);
  grupo->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", grupo);
  RadioButton1->SetBounds(12, 20, 250, 22);
  RadioButton1->SetCaption("Todos os Contratos");
  RadioButton2 = new TRadioButton(this, "RadioButton2", grupo);
  RadioButton2->SetBounds(12, 44, 250, 22);
  RadioButton2->SetCaption("Somente Selecionado");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(200, 114, 92, 28);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this, grupo](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (grupo->CanFocus()) grupo->SetFocus();
  };
  Created();
}

TListagemContratosMenuImpForm1::~TListagemContratosMenuImpForm1() {
  if (ListagemContratosMenuImpForm1 == this) ListagemContratosMenuImpForm1 = nullptr;
}

TListagemContratosForm1::TListagemContratosForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "ListagemContratosForm1", "Listagem de Contratos"),
      conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)) {
  ListagemContratosForm1 = this;
  SetGlobal(ListagemContratosForm1);
  SetBorderStyle(bsNone);
  SetClientSize(960, 560);
  SetKeyPreview(true);
  const core::TitleBar bar =
      core::CriaBarraTitulo(this, this, "   Listagem de Contratos", 25, core::AjustaCorTema(RGB(52, 135, 255)));
  PanelBlue = bar.PanelBlue;
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);
  PanelStatus = new TPanel(this, "PanelStatus", this);
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetCaption("   F2 = Localizar Contrato   |");
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  // The text reports' shared engine of the fiscal data module (one of the
  // form's own when that module is not loaded).
  RDprint2 = quinvo::MD_Comum && quinvo::MD_Comum->RDprint2 ? quinvo::MD_Comum->RDprint2
                                                             : new report::TRDprint(this, "RDprint2");
  system_tools::TMD_Obrelta& md = ModuloObrelta(this, conn_);
  ZTbCadEmpresas = md.ZTbCadEmpresas;
  ZQyCadClientes = md.ZQyCadClientes;
  ZQyLancContratos = md.ZQyLancContratos;
  ZQyLancDetContratos = md.ZQyLancDetContratos;
  // Row selection on the contracts' grid only; the details' grid is a
  // plain read-only grid.
  auto grade = [&](const char* nome, db::Dataset* d, int top, int altura,
                   std::initializer_list<std::pair<const char*, const char*>> colunas, bool por_linha) {
    // Bound when the form shows.
    auto* s = new TDataSource(this, (std::string("DS_") + nome).c_str());
    fontes_.push_back({s, d});
    auto* g = new TDBGrid(this, nome, corpo);
    g->SetBounds(8, top, 940, altura);
    g->SetDataSource(s);
    if (por_linha) g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
    else g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines});
    for (auto [campo, titulo] : colunas) {
      TColumn* c = g->Columns().Add();
      c->FieldName = campo;
      c->Title.Caption = titulo;
      c->Width = 100;
    }
    return g;
  };
  auto* l1 = new TLabel(this, "Label1", corpo);
  l1->SetBounds(8, 4, 300, 16);
  l1->SetCaption("Contratos cadastrados");
  DBGrid1 = grade("DBGrid1", ZQyLancContratos, 22, 200,
                  {{"RAZAOSOCIAL", "Prestador"}, {"NOME", "Tomador"}, {"CPF_CNPJ", "CPF_CNPJ"},
                   {"TIPOCONTRATO", "Tipo Contrato"}, {"ANO", " Ano "}, {"DATAINICIO", "Data Início"},
                   {"DATAFIM", "Data Fim"}, {"NUMCONTRATO", "Nº Contrato"}, {"VALORCONTRATO", "Valor Contrato"}},
                  true);
  auto* l2 = new TLabel(this, "Label2", corpo);
  l2->SetBounds(8, 228, 300, 16);
  l2->SetCaption("Detalhamento do contrato");
  DBGrid2 = grade("DBGrid2", ZQyLancDetContratos, 246, 200,
                  {{"DTEMISNFSE", "Dt. Emis. NFSe"}, {"NUMNFSE", "Nº NFSe"}, {"COMPETENCIA", "Competência"},
                   {"LOCALPRESTACAO", "Local Prestação"}, {"DESCSERVICO", "Descrição do Serviço"}, {"OBRA", " Obra "},
                   {"PERIODO", "Período"}, {"MEDICAO", "Medição"}, {"VALORLIQNFSE", "Valor Líquido NFSe"},
                   {"VALORTOTALNFSE", "Valor Total NFSe"}, {"VALORRETENCAO", "Valor Retenção"},
                   {"DTVENCTOFAT", "Dt. Vencto Fat"}},
                  false);
  DBGrid2->OnDrawColumnCell = [this](TObject*, const TRect& r, int c, TColumn* col, TGridDrawState st) {
    TCanvas* cv = DBGrid2->Canvas();
    if (!cv) return;
    const db::Value status = DBGrid2->DrawingValue("STATUS");
    cv->Brush.Color = core::AjustaCorTema(RGB(0xEE, 0xF8, 0xF9));
    cv->Font.SetColor(core::AjustaCorTema(!status.IsNull() && status.ToInt64() != 0 ? RGB(0, 0x80, 0) : RGB(255, 0, 0)));
    DBGrid2->DefaultDrawColumnCell(r, c, col, st);
  };
  int left = 8;
  for (TLabel** l : {&Label3, &Label4, &Label5}) {
    *l = new TLabel(this, l == &Label3 ? "Label3" : l == &Label4 ? "Label4" : "Label5", corpo);
    (*l)->SetBounds(left, 456, 260, 18);
    (*l)->Font().SetStyle(TFontStyles{fsBold});
    left += 270;
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(848, 452, 100, 28);
  SpeedButton1->SetCaption("Imprimir");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  // Moving in the contract grid loads the lines of the contract under it.
  DBGrid1->DataSource()->OnDataChange = [this](db::DataSource*, db::Field* campo) {
    if (!campo) CarregaDetalhes();
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F2) return;
    const std::string numero = Maiusculas(text::Trim(InputBox("Localizar Contrato", "Contrato Nº: ", "")));
    if (!numero.empty() && (!ZQyLancContratos->Active() || !ZQyLancContratos->Locate("NUMCONTRATO", numero)))
      ShowMessage("Contrato não localizado!");
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    ZTbCadEmpresas->Close();
    ZQyCadClientes->Close();
    ZQyLancContratos->Close();
    ZQyLancDetContratos->Close();
  };
  Created();
}

TListagemContratosForm1::~TListagemContratosForm1() {
  if (ListagemContratosForm1 == this) ListagemContratosForm1 = nullptr;
}

void TListagemContratosForm1::Desliga() {
  for (auto& [s, d] : fontes_) s->SetDataSet(nullptr);
}

void TListagemContratosForm1::Liga() {
  for (auto& [s, d] : fontes_) s->SetDataSet(d);
  CarregaDetalhes();
}

void TListagemContratosForm1::FormShow() {
  if (!conn_) return;
  for (TLabel* l : {Label3, Label4, Label5}) l->SetCaption("");
  ZQyLancContratos->Close();
  ZQyLancContratos->SQL.Clear();
  ZQyLancContratos->SQL.Add(ContratosSql("LC.Ano = :Ano"));
  ZQyLancContratos->ParamByName("Ano")->SetAsInteger(AnoAtual);
  ZQyLancContratos->Open();
  // Every line of every listed contract, through the detail list.
  long double liq = 0, tot = 0, ret = 0;
  auto valor = [this](const char* campo) {
    const db::Field* f = ZQyLancDetContratos->FieldByName(campo);
    return f->IsNull() ? 0.0L : static_cast<long double>(f->AsFloat());
  };
  for (ZQyLancContratos->First(); !ZQyLancContratos->Eof(); ZQyLancContratos->Next()) {
    if (Application) Application->ProcessMessages();
    CarregaDetalhes();
    for (ZQyLancDetContratos->First(); !ZQyLancDetContratos->Eof(); ZQyLancDetContratos->Next()) {
      liq += valor("VALORLIQNFSE");
      tot += valor("VALORTOTALNFSE");
      ret += valor("VALORRETENCAO");
    }
  }
  const std::vector<std::string> t =
      TextosTotais({static_cast<double>(liq), static_cast<double>(tot), static_cast<double>(ret)});
  Label3->SetCaption(t[0]);
  Label4->SetCaption(t[1]);
  Label5->SetCaption(t[2]);
  ZQyLancContratos->First();
  Liga();
}

void TListagemContratosForm1::CarregaDetalhes() {
  ZQyLancDetContratos->Close();
  if (!ZQyLancContratos->Active() || ZQyLancContratos->IsEmpty()) return;
  ZQyLancDetContratos->SQL.Clear();
  ZQyLancDetContratos->SQL.Add(kDetalhesSql);
  ZQyLancDetContratos->ParamByName("Empresa")->SetAsInteger(ZQyLancContratos->FieldByName("CODEMPRESA")->AsInteger());
  ZQyLancDetContratos->ParamByName("Cliente")->SetAsInteger(ZQyLancContratos->FieldByName("CODCLIENTE")->AsInteger());
  ZQyLancDetContratos->ParamByName("ID")->SetAsInteger(ZQyLancContratos->FieldByName("ID")->AsInteger());
  ZQyLancDetContratos->ParamByName("Numero")->SetAsString(text::Trim(ZQyLancContratos->FieldByName("NUMCONTRATO")->AsString()));
  ZQyLancDetContratos->Open();
}

void TListagemContratosForm1::SpeedButton1Click() {
  std::unique_ptr<TListagemContratosMenuImpForm1> menu(new TListagemContratosMenuImpForm1(nullptr));
  menu->ShowModal();
  if (menu->RadioButton1->Checked()) {
    // The grids stay still while the report runs through the contracts.
    Desliga();
    ImprimeListagemContratos();
    // Back on the first contract, its lines in the detail grid.
    ZQyLancContratos->First();
    Liga();
  } else if (menu->RadioButton2->Checked() && ZQyLancContratos->Active()) {
    Desliga();
    // An empty year has no current contract: its ID reads as null and the
    // listing carries the header, an empty contract row and the totals.
    const db::Field* campo_id = ZQyLancContratos->FieldByName("ID");
    const int id = campo_id->IsNull() ? 0 : campo_id->AsInteger();
    ZQyLancContratos->Close();
    ZQyLancContratos->SQL.Clear();
    ZQyLancContratos->SQL.Add(ContratosSql("LC.ID = :ID"));  // whatever its year
    ZQyLancContratos->ParamByName("ID")->SetAsInteger(id);
    ZQyLancContratos->Open();
    // The selected contract with every line, wherever the line grid stands.
    ImprimeListagemContratos();
    // The year's contracts and totals are shown again.
    Desliga();
    FormShow();
  }
}

}  // namespace quinvo::editions::obrelta
