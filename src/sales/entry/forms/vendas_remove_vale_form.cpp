#include "sales/entry/forms/vendas_remove_vale_form.h"

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

// The order of the deletions: details first, the header last.
constexpr const char* kTabelasVenda[] = {
    "VendasTransp",           "VendasObs",         "VendasItensUnidTrib", "VendasItensTrib",   "VendasItensInfAdProd",
    "VendasItensImport",      "VendasItensFiscal", "VendasItensComp",     "VendasItens",       "VendasHistorico",
    "VendasFaturaFormaPagto", "VendasFatura",      "VendasComp",          "VendasCodFiscalOP", "Vendas"};

}  // namespace

void ExcluiVendaCompleta(db::Query& q, int numero_venda) {
  registries::sql::Transaction tx(*q.GetConnection());
  for (const char* tabela : kTabelasVenda) {
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("DELETE");
    q.SQL.Add(std::string("FROM ") + tabela);
    q.SQL.Add("WHERE");
    q.SQL.Add("NumeroVenda = :Par0");
    q.ParamByName("Par0")->SetAsInteger(numero_venda);
    q.ExecSQL();
  }
  q.Close();
  tx.Commit();
}

TVendasRemoveValeForm1::TVendasRemoveValeForm1(TComponent* owner)
    : TForm(owner, "VendasRemoveValeForm1", "Remover Vales") {
  VendasRemoveValeForm1 = this;
  SetGlobal(VendasRemoveValeForm1);
  const DialogFrame moldura = MontaDialogo(this, "Remover Vales", 640, 460);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(10, 8, 120, 16);
  Label1->SetCaption("Código Cliente");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(10, 26, 120, 22);
  Edit1->SetNumbersOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(140, 24, 90, 26);
  BitBtn1->SetCaption("Localizar");
  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery2 = new db::Query(this, "ZQuery2");
  ZQuery3 = new db::Query(this, "ZQuery3");
  if (MD)
    for (db::Query* q : {ZQuery1, ZQuery2, ZQuery3}) q->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DataSource2 = new db::DataSource(this, "DataSource2");
  DataSource2->SetDataSet(ZQuery2);
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(10, 58, 620, 160);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  AdicionaColunas(DBGrid1, {{"NUMEROVENDA", "Número Venda"},
                            {"NUMEROCLI", "Cód. Cliente"},
                            {"NOME", "Nome"},
                            {"DATAEMISSAO", "Data Emissão"}});
  DBGrid1->SetDataSource(DataSource1);
  DBGrid2 = new TDBGrid(this, "DBGrid2", corpo);
  DBGrid2->SetBounds(10, 224, 620, 160);
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect});
  AdicionaColunas(DBGrid2, {{"NUMEROLANC", "Núm. Lanç."},
                            {"EMISSAO", "Emissão"},
                            {"CODGRUPO", "Cód. Grupo"},
                            {"CODPRODUTO", "Cód. Produto"},
                            {"DESCRICAO", "Descrição"}});
  DBGrid2->SetDataSource(DataSource2);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(540, 392, 90, 28);
  SpeedButton1->SetCaption("Excluir");

  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) { ItensDoVale(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

void TVendasRemoveValeForm1::BitBtn1Click(TObject*) {
  if (Edit1->Text().empty()) {
    ShowMessage("É necessário digitar o código do cliente!");
    return;
  }
  DBGrid2->SetDataSource(nullptr);
  ZQuery2->Close();
  ZQuery1->Close();
  ZQuery1->SQL.Clear();
  for (const char* l : {"SELECT *", "FROM Vendas", "WHERE", "CodEmpresa  = :Par0 and", "NumeroCli   = :Par1 and",
                        "Situacao    = :Par2", "ORDER BY DataEmissao"})
    ZQuery1->SQL.Add(l);
  ZQuery1->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  ZQuery1->ParamByName("Par1")->SetAsString(Edit1->Text());
  ZQuery1->ParamByName("Par2")->SetAsString("VL");
  ZQuery1->Open();
  DBGrid2->SetDataSource(DataSource2);
  ItensDoVale();
}

void TVendasRemoveValeForm1::ItensDoVale() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) {
    ZQuery2->Close();
    return;
  }
  ZQuery2->Close();
  ZQuery2->SQL.Clear();
  for (const char* l : {"SELECT *", "FROM VendasItens", "WHERE", "NumeroVenda = :Par0", "ORDER BY NumeroLanc"})
    ZQuery2->SQL.Add(l);
  ZQuery2->ParamByName("Par0")->SetAsInteger(ZQuery1->FieldByName("NumeroVenda")->AsInteger());
  ZQuery2->Open();
}

void TVendasRemoveValeForm1::SpeedButton1Click(TObject*) {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  const int venda = static_cast<int>(ZQuery1->FieldByName("NumeroVenda")->AsInteger());
  ExcluiVendaCompleta(*ZQuery3, venda);
  ZQuery2->Close();
  ZQuery1->Close();
  Edit1->SetText("");
  if (OnDescartaItens) {
    core::TEsperaScope espera;
    OnDescartaItens();
  }
  if (OnCancelarOperacao) OnCancelarOperacao();
  Close();
}

}  // namespace quinvo::sales::entry
