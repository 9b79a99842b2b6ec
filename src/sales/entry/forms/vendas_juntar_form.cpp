/*
 * Lets the user take item lines from another open sale of the same client into the sale being
 * entered. The upper grid lists the candidate sales; each row change loads that sale's items into
 * the lower grid, where the user marks lines. OK runs the checks, has JuntarItens copy the lines
 * into the SQLite work data, records the source in VendaAtual.NumeroVendaJuntada, refreshes the
 * open work tables and prints the items that were short of stock. Other pages reach the dialog
 * through two slots filled during static initialisation.
 */
#include "sales/entry/forms/vendas_juntar_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/quelvix/md_qw.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/entry/data/certificate_rows.h"
#include "sales/entry/data/sale_merge.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;

namespace {

// "0." or "###,##0." followed by the setting's decimals (2 when it is no
// number, at least one zero).
std::string Formato(const char* inicio, int campo) {
  // With a setting of 3, "0." becomes "0.000"; a setting of 0 still gives "0.0".
  const int n = std::max(1, vendas::CasasDecimais(vendas::CampoCustomizacao(campo)));
  return inicio + std::string(static_cast<size_t>(n), '0');
}

// Amounts without a setting of their own: two decimals.
void DuasCasas(db::Dataset& d, std::initializer_list<const char*> campos) {
  // FindField returns null for a column the result lacks, so such a name is passed over instead of
  // raising an error.
  for (const char* campo : campos)
    if (db::Field* f = d.FindField(campo)) f->DisplayFormat = "0.00";
}

// Days of the periodic voucher billings.
int DiasFaturamento(const std::string& f) {
  // The whole text has to match: "A CADA 14 DIAS" gives 14, while "A CADA 10 DIAS" or "QUALQUER
  // DIA" gives 0, which the callers take as no due date.
  for (int d : {7, 14, 21, 28, 35, 42})
    if (f == "A CADA " + std::to_string(d) + " DIAS") return d;
  return 0;
}

// Between the rows it copies the merge lets the window handle its events.
void ProcessaMensagens() {
  // Handed as a callback to both the certificate copy and JuntarItens. Without an Application it
  // does nothing.
  if (ui::Application) ui::Application->ProcessMessages();
}

}  // namespace

TVendasJuntarForm1::TVendasJuntarForm1(TComponent* owner)
    : ui::TForm(owner, "VendasJuntarForm1", "Juntar Pedidos | Vales | Orçamentos") {
  VendasJuntarForm1 = this;
  SetGlobal(VendasJuntarForm1);
  const DialogFrame moldura = MontaDialogo(this, "Juntar Pedidos | Vales | Orçamentos", 1000, 600);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  ZQuery1 = new db::Query(this, "ZQuery1");
  ZQuery2 = new db::Query(this, "ZQuery2");
  // Without MD the queries have no connection; OnShow and SpeedButton1Click make the same test and
  // return before using them.
  if (MD) {
    ZQuery1->SetConnection(MD->ZConnection1);
    ZQuery2->SetConnection(MD->ZConnection1);
  }
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DataSource2->SetDataSet(ZQuery2);
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 8, 982, 240);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // Setting 23 decides which number the user sees. The item query and the merge go by NumeroVenda
  // in either case.
  const bool contador = vendas::CampoCustomizacao(23) != "2";
  AdicionaColuna(DBGrid1, contador ? "NUMEROPEDOS" : "NUMEROVENDA", contador ? "N° Ped." : "N° Lanç.", 70);
  AdicionaColuna(DBGrid1, "NOME", "Razão Social", 200);
  AdicionaColuna(DBGrid1, "DATAEMISSAO", "Dt Emissão", 80)->Alignment = taCenter;
  AdicionaColunas(DBGrid1,
                  {{"TOTALICMS", "R$ ICMS"}, {"TOTALICMSSB", "R$ ICMS SB"}, {"TOTALIPI", "R$ IPI"},
                   {"TOTALPIS", "R$ PIS"}, {"TOTALCOFINS", "R$ COFINS"}, {"TOTALDESC", "R$ Desc."},
                   {"TOTALPROD", "R$ Prod."}, {"TOTALSERV", "Total Serv."}, {"TOTALGERAL", "R$ Geral"}},
                  70);
  AdicionaColuna(DBGrid1, "SITUACAO", "Situação", 60)->Alignment = taCenter;
  DBGrid1->SetDataSource(DataSource1);
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(8, 252, 500, 18);
  Label1->Font().SetColor(clRed);
  DBGrid2 = new TDBGrid(this, "DBGrid2", corpo);
  DBGrid2->SetBounds(8, 274, 982, 240);
  // Several lines can be marked here, while the upper grid allows a single row: one merge takes
  // lines from one source sale.
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgAlwaysShowSelection});
  AdicionaColunas(DBGrid2,
                  {{"NUMEROLANC", "Número"}, {"CODPRODUTO", "Cód. Produto"}, {"DESCRICAO", "Descrição"},
                   {"CFOP", "CFOP"}, {"SITTRIBUTARIA", "CST"}, {"CLASFISCAL", "Clas. Fiscal"}, {"UNIDADE", "Un"},
                   {"QUANTIDADE", "Qtde"}, {"ALIQUOTAIPI", "% IPI"}, {"ALIQUOTAICMS", "% ICMS"},
                   {"VALORUNITITEM", "R$ Unit"}, {"VALORTOTALITEM", "R$ Total"}, {"VALORIPI", "R$ IPI"},
                   {"VALORICMS", "R$ ICMS"}},
                  70);
  DBGrid2->SetDataSource(DataSource2);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(870, 522, 120, 34);
  SpeedButton1->SetCaption("OK");
  RDprint1 = new report::TRDprint(this, "RDprint1");

  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) { DataSource1DataChange(); };
  // Status and date come from DrawingText and DrawingValue, not from ZQuery1's fields, because the
  // row being painted need not be the current one.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    TColor cor = RGB(238, 248, 249);
    const std::string situacao = text::Trim(DBGrid1->DrawingText("Situacao"));
    if (situacao == "OS") cor = RGB(0, 128, 128);
    if (situacao == "PD") cor = RGB(166, 202, 240);
    if (situacao == "VL") {
      if (auto f = FaturamentoVale()) {
        // A 7-day voucher issued on day 1 falls due on day 8 and turns red from day 9, the same
        // day DiasVencido first counts as overdue.
        const int dias = DiasFaturamento(*f);
        const db::Value emissao = DBGrid1->DrawingValue("DataEmissao");
        // Olive for a billing on any day, red for a periodic one overdue;
        // anything else keeps the background.
        if (f->empty() || *f == "QUALQUER DIA")
          cor = RGB(128, 128, 0);
        else if (dias > 0 && !emissao.IsNull() && Date::Today().Serial() > emissao.ToDate().Serial() + dias)
          cor = RGB(255, 0, 0);
      }
    }
    DBGrid1->Canvas()->Brush.Color = core::AjustaCorTemaPastel(cor);
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    SetKeyPreview(false);
    if (!MD) return;
    if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadClientesVale->Active()) MD_Tb_Cad->ZTbCadClientesVale->Open();
    db::Query& cli = *MD->ZQyCadClientes;
    // A closed or empty client query gives client 0, so no field is read from a missing row.
    const int cliente = cli.Active() && !cli.IsEmpty() ? static_cast<int>(cli.FieldByName("CodCliente")->AsInteger()) : 0;
    ZQuery1->Close();
    ZQuery1->SQL.Clear();
    // Leaves out the sale being entered, so it cannot be merged into itself, and keeps to the same
    // client and company. TRIM lets a status padded with blanks match.
    for (const char* l : {"SELECT *", "FROM Vendas", "WHERE NumeroVenda <> :NumeroVenda", "  AND NumeroCli = :NumeroCli",
                          "  AND CodEmpresa = :CodEmpresa", "  AND TRIM(Situacao) IN ('PD', 'OS', 'VL')",
                          "ORDER BY NumeroVenda"})
      ZQuery1->SQL.Add(l);
    ZQuery1->ParamByName("NumeroVenda")->SetAsInteger(VendaAtual.NumeroVendaEmAberto);
    ZQuery1->ParamByName("NumeroCli")->SetAsInteger(cliente);
    ZQuery1->ParamByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
    ZQuery1->Open();
    DuasCasas(*ZQuery1, {"TotalICMS", "TotalICMSSB", "TotalIPI", "TotalPIS", "TotalCOFINS", "TotalDesc",
                         "TotalProd", "TotalServ", "TotalGeral"});
    // Attached once the query is open and formatted, so the change event that loads the first
    // sale's items finds a row to read.
    DataSource1->SetDataSet(ZQuery1);
  };
  OnClose = [](TObject*, TCloseAction&) {
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadClientesVale->Close();
  };
  Created();
}

// No value means there is no current client or the client has no voucher row. An empty text means
// the row exists with the billing left blank, which the grid paints like "QUALQUER DIA". The local
// query leaves the cursor of the shared voucher table alone.
std::optional<std::string> TVendasJuntarForm1::FaturamentoVale() const {
  db::Query& cli = *MD->ZQyCadClientes;
  if (!cli.Active() || cli.IsEmpty()) return std::nullopt;
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("SELECT FaturarVale FROM CadClientesVale WHERE CodCliente = :Par0");
  q.ParamByName("Par0")->SetAsInteger(cli.FieldByName("CodCliente")->AsInteger());
  q.Open();
  if (q.IsEmpty()) return std::nullopt;
  return text::Trim(q.Fields(0)->AsString());
}

// Days the current voucher is past its due date. Zero also stands for every case without one: no
// row, a status other than VL, no periodic billing or no issue date.
int TVendasJuntarForm1::DiasVencido() const {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return 0;
  if (text::Trim(ZQuery1->FieldByName("Situacao")->AsString()) != "VL") return 0;
  const auto f = FaturamentoVale();
  const int dias = f ? DiasFaturamento(*f) : 0;
  const db::Field* e = ZQuery1->FieldByName("DataEmissao");
  if (dias == 0 || e->IsNull()) return 0;
  // Issued on day 100 with 14-day billing and read on day 120, this gives 120 - 114 = 6. On the
  // due day itself it gives 0.
  const int atraso = static_cast<int>(Date::Today().Serial() - (e->AsDate().Serial() + dias));
  return atraso > 0 ? atraso : 0;
}

// Rebuilds the lower half of the window for the sale now current. The label and the item query are
// cleared before the early return, so an empty list does not keep the items of an earlier sale.
void TVendasJuntarForm1::DataSource1DataChange() {
  Label1->SetCaption("");
  SpeedButton1->SetEnabled(true);
  ZQuery2->Close();
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  ZQuery2->SQL.Clear();
  for (const char* l : {"SELECT *", "FROM VendasItens", "WHERE", "(NumeroVenda) = :Par0", "Order By NumeroLanc"})
    ZQuery2->SQL.Add(l);
  ZQuery2->ParamByName("Par0")->SetAsInteger(ZQuery1->FieldByName("NumeroVenda")->AsInteger());
  ZQuery2->Open();
  // Set after each Open, because the formats belong to the fields of the result just opened.
  ZQuery2->FieldByName("Quantidade")->DisplayFormat = Formato("0.", 24);
  ZQuery2->FieldByName("ValorUnitItem")->DisplayFormat = Formato("###,##0.", 25);
  ZQuery2->FieldByName("ValorTotalItem")->DisplayFormat = Formato("###,##0.", 26);
  DBGrid2->Reload();
  if (const int atraso = DiasVencido(); atraso > 0)
    Label1->SetCaption("Vale vencido à " + std::to_string(atraso) + " dias");
}

// Runs the merge. A failed check returns with the dialog still open, so the user can choose again;
// once JuntarItens has returned, the dialog closes even if some items were short.
void TVendasJuntarForm1::SpeedButton1Click(TObject*) {
  if (!MD || !MD_SQLite) return;
  // Only the lines selected in the grid count; the highlighted one alone
  // is not a choice.
  const std::vector<db::Bookmark> escolhidas = DBGrid2->SelectedRows().List();
  if (escolhidas.empty() || !ZQuery1->Active() || ZQuery1->IsEmpty()) {
    ShowMessage("É necessário selecionar ao menos 1 produto na grade de itens!");
    return;
  }
  // When no page has registered a reader, a default TelaVenda is used in place of the screen's
  // state.
  const vendas::TelaVenda tela = vendas::Slots().LerTelaVenda ? vendas::Slots().LerTelaVenda() : vendas::TelaVenda{};
  const std::string situacao = text::Trim(ZQuery1->FieldByName("Situacao")->AsString());
  const int numero = static_cast<int>(ZQuery1->FieldByName("NumeroVenda")->AsInteger());
  // As the list holds only PD, OS and VL sales, this keeps orders and vouchers out of a quotation
  // and lets an OS through.
  if (situacao != "OS" && (tela.Cliente.LancamentoOrcamento || tela.Itens.GerarOrcamento)) {
    ShowMessage("Não é possível resgatar pedidos, vales e pré-notas fiscais para orçamento!");
    return;
  }
  // Only the line under the grid's cursor is checked for a repeat.
  const int atual = ZQuery2->Active() && !ZQuery2->IsEmpty()
                        ? static_cast<int>(ZQuery2->FieldByName("NumeroLanc")->AsInteger())
                        : 0;
  // The chosen lines in the order picked.
  std::vector<int> linhas;
  // The loop moves ZQuery2's cursor, so atual has to be read before it. Bookmarks that are no
  // longer valid are skipped, so linhas can be shorter than the selection, or empty.
  for (const db::Bookmark& b : escolhidas) {
    if (!ZQuery2->BookmarkValid(b)) continue;
    ZQuery2->GotoBookmark(b);
    linhas.push_back(static_cast<int>(ZQuery2->FieldByName("NumeroLanc")->AsInteger()));
  }
  // A returned text is the message to show. The test comes before the certificate copy and the
  // item merge, so a refusal returns before either has started.
  if (auto repetido = JaJuntado(*MD->ZConnection1, *MD_SQLite->FDConnection1, numero, situacao, {atual})) {
    ShowMessage(*repetido);
    return;
  }
  // The Quelvix edition takes the source sale's certificate rows along,
  // before the items.
  if (vendas::CampoCustomizacao(1) == "Quelvix") {
    // The new object is not assigned, because the lines below count on its constructor to set
    // MD_QW. The table is closed during the copy and reopened to show the copied rows.
    if (!MD_QW) new TMD_QW();
    MD_QW->SQLite_Table1->Close();
    CopiarCertificadosDaVenda(*MD->ZConnection1, *MD_SQLite->FDConnection1, numero, ProcessaMensagens);
    MD_QW->SQLite_Table1->Open();
  }
  OpcoesJuncao o;
  const auto& c = tela.Cliente;
  // The first group wins when flags of both are set. With none set, tipo keeps the default of
  // OpcoesJuncao.
  if (c.LancamentoNotaFiscal || c.LancamentoPedido || c.LancamentoVale)
    o.tipo = TipoJuncao::BaixaEstoque;
  else if (c.LancamentoOrcamento || c.LancamentoRecibo || c.ComplementoICMSIPI)
    o.tipo = TipoJuncao::SemEstoque;
  // Any value other than "Não", an empty one included, turns this on.
  o.estoque_negativo = vendas::CampoCustomizacao(3) != "Não";
  o.gerar_vale = tela.Itens.GerarVale;
  o.hoje = Date::Today();
  o.entre_componentes = ProcessaMensagens;
  const ResultadoJuncao r = JuntarItens(*MD->ZConnection1, *MD_SQLite->FDConnection1, numero, linhas, o);
  // Every chosen line was taken from this sale, also one the stock left out.
  if (!linhas.empty()) VendaAtual.NumeroVendaJuntada = numero;
  // The merge works on the connection, not through these tables, so the open ones are refreshed to
  // show the new rows. Closed ones stay closed.
  for (db::Table* t : {MD_SQLite->TbVendasItensTMP, MD_SQLite->TbVendasItensVLCupom})
    if (t->Active()) t->Refresh();
  // The stock step reads each product into the picker's product list and
  // closes it after lowering the stock; a merge without a stock step leaves
  // the list the picker showed.
  if (r.lista_produtos == ResultadoJuncao::ListaProdutos::Fechada) {
    MD->ZQyCadProdutos->Close();
  } else if (r.lista_produtos == ResultadoJuncao::ListaProdutos::NoItemEmFalta) {
    // Leaves the product list on the last item that was short. back() needs a non-empty em_falta,
    // so JuntarItens must not report this state without at least one such item.
    db::Query& q = *MD->ZQyCadProdutos;
    q.Close();
    q.SQL.Clear();
    for (const char* l : {"SELECT *", "FROM CadProdutos", "WHERE", "(CodGrupo)   = :Par0 and", "(CodProduto) = :Par1"})
      q.SQL.Add(l);
    q.ParamByName("Par0")->SetAsString(r.em_falta.back().CodGrupo);
    q.ParamByName("Par1")->SetAsString(r.em_falta.back().CodProduto);
    q.Open();
  }
  // The report of unused items depends on the kind of entry: it is printed for a merge that lowers
  // stock or when the screen is set to produce an invoice, order or voucher.
  const bool relatorio = o.tipo == TipoJuncao::BaixaEstoque || tela.Itens.GerarNotaFiscal ||
                         tela.Itens.GerarPedido || tela.Itens.GerarVale;
  if (relatorio && !r.em_falta.empty()) {
    report::TRDprint& rd = *RDprint1;
    rd.TamanhoQteColunas = 84;
    rd.TamanhoQteLinhas = 70;
    rd.UsaGerenciadorImpr = true;
    rd.OpcoesPreview.Preview = true;
    rd.Titulo = "ITENS NÃO UTILIZADOS";
    rd.Abrir();
    ImprimeItensEmFalta(rd, ExtraiCampo(2, "|", TextoEmpresa), r.em_falta);
    rd.Fechar();
  }
  // No modal result is set: the outcome travels in VendaAtual.NumeroVendaJuntada, which the
  // JuntarLancamentos slot reads after ShowModal.
  Close();
}

}  // namespace quinvo::sales::entry

namespace quinvo::sales::entry {

// Fills the two slots through which other pages open the dialog. Calling it again only stores the
// same functions once more.
void RegistrarJuntarVenda() {
  vendas::SlotsVenda& s = vendas::Slots();
  // After the dialog a sale merged now or before is the origin of the one
  // being entered: the sale the dialog stood on.
  s.JuntarLancamentos = [] {
    OrigemChamada = "VLP";
    TVendasJuntarForm1 dialogo(nullptr);
    dialogo.ShowModal();
    // The dialog is a local object and its OnClose closes only the voucher table, so ZQuery1 is
    // still open here on the row the user left. When the number is 0, nothing was merged and it
    // stays 0.
    if (VendaAtual.NumeroVendaJuntada > 0 && dialogo.ZQuery1->Active() && !dialogo.ZQuery1->IsEmpty())
      VendaAtual.NumeroVendaJuntada = static_cast<int>(dialogo.ZQuery1->FieldByName("NumeroVenda")->AsInteger());
  };
  // The items page's merge: the vouchers table open around the dialog and
  // closed after it, then the work lines recomputed, whatever the dialog did.
  s.JuntarLancamentosVenda = [](TForm* pagina_itens) {
    if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadClientesVale->Active()) MD_Tb_Cad->ZTbCadClientesVale->Open();
    // Goes through the slot, so it runs whatever is registered there at that moment.
    vendas::Chama(vendas::Slots().JuntarLancamentos);
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadClientesVale->Close();
    vendas::Chama(vendas::Slots().RecalcularValoresItem, pagina_itens);
  };
}

namespace {
// The comma expression turns a call without a result into an initialiser, so loading the program
// registers the slots. Slots() is therefore used during static initialisation and has to be ready
// at its first call.
const bool kRegistrado = (RegistrarJuntarVenda(), true);
}  // namespace

}  // namespace quinvo::sales::entry
