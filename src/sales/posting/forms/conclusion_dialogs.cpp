/*
 * Runs the small dialogs of a sale being concluded and turns the user's answer into a return value
 * or into loaded work lines. The number and seller dialogs answer through the global
 * RetornoDialogo, cleared before the window shows and taken as a confirmation only at 1; the
 * open-launch list answers through VendaAtual. CarregarLancamentoEmAberto searches the open
 * launches, lets EscolherLancamentoAberto ask which one to continue and loads it, while
 * ReutilizarItensDoDocumento brings in the items of an earlier document. Both loaders close the
 * work-items table around the copy and reopen it only if it was open before.
 */
#include "sales/posting/forms/conclusion_dialogs.h"

#include <algorithm>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "editions/jx/md_jx.h"
#include "core/text/text_routines.h"
#include "platform/db/query.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/entry/data/certificate_rows.h"
#include "sales/entry/forms/menu_vendas_form.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"
#include "sales/entry/forms/vendas_exist_form.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "sales/posting/data/item_reuse.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/report/text_grid.h"
#include "platform/ui/dialogs.h"

namespace quinvo::vendas {

namespace {

// The code comes from the row the client query stands on; 0 means there is no client, because the
// data module is missing or the query is closed or empty.
int CodClienteAtual() {
  if (!MD || !MD->ZQyCadClientes->Active() || MD->ZQyCadClientes->IsEmpty()) return 0;
  return MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger();
}

}  // namespace

std::optional<int> EscolherNumeroLivre() {
  if (!MD_Tb_Vend) return std::nullopt;
  db::Table& t = *MD_Tb_Vend->ZTbNumeroPedOSVendasDisp;
  // Either branch rereads the rows, so the emptiness test below sees the numbers free now and not
  // those of an earlier use.
  if (t.Active()) t.Refresh();
  else t.Open();
  if (t.IsEmpty()) return std::nullopt;
  RetornoDialogo = 0;
  {
    std::unique_ptr<sales::entry::TVendasNumeroOSPedDispForm1> f(new sales::entry::TVendasNumeroOSPedDispForm1(nullptr));
    f->ShowModal();
  }
  std::optional<int> escolhido;
  // The number is read from the cursor the dialog left behind, so the table must stay open until
  // here. It is tested for rows again because the dialog can delete them while it is up.
  if (RetornoDialogo == 1 && t.Active() && !t.IsEmpty())
    escolhido = t.FieldByName("NumeroPedOS")->AsInteger();
  t.Close();
  // Cleared again so that a 1 left here cannot pass for the answer of a later dialog.
  RetornoDialogo = 0;
  return escolhido;
}

// The result is a position in `vendedores`, not a seller code: with codes 4, 9 and 15, choosing 9
// returns 1. A seller the dialog lists but `vendedores` lacks gives nothing.
std::optional<size_t> EscolherVendedor(const std::vector<VendedorCliente>& vendedores, int cod_cliente) {
  if (vendedores.empty() || !MD) return std::nullopt;
  // The client's own sellers when it has links, else the registry.
  db::Query lista;
  lista.SetConnection(MD->ZConnection1);
  lista.SQL.SetText("SELECT CodVendedor, Vendedor FROM CadClientesVendedores WHERE CodCliente = :c");
  lista.ParamByName("c")->SetAsInteger(cod_cliente);
  lista.Open();
  // Kept in a flag because the query is closed next when it has no rows, and the choice of list is
  // needed again below.
  const bool vinculados = !lista.IsEmpty();
  if (!vinculados) lista.Close();
  // Without links the dialog lists the seller registry.
  if (!vinculados && MD_Tb_Cad && !MD_Tb_Cad->ZTbCadVendedores->Active()) MD_Tb_Cad->ZTbCadVendedores->Open();
  RetornoDialogo = 0;
  db::Value chave;
  {
    std::unique_ptr<sales::entry::TVendasSelecionarVendedor1Form1> f(
        new sales::entry::TVendasSelecionarVendedor1Form1(nullptr));
    // `lista` is declared outside this block, so it outlives the form whose data source points at
    // it. Without links the form keeps the data source it was built with.
    if (vinculados) f->DataSource1->SetDataSet(&lista);
    f->ShowModal();
    // Read while the form still exists, since the combo box is freed with it at the end of the
    // block.
    chave = f->DBLookupComboBox1->KeyValue();
    // The order details page keeps the seller chosen in its hidden box.
    db::Dataset* listados = f->DataSource1->DataSet();
    if (RetornoDialogo == 1 && sales::entry::VendasDetalhesOSPedValeForm1 && listados &&
        listados->Active() && !listados->IsEmpty())
      sales::entry::VendasDetalhesOSPedValeForm1->Edit8->SetText(
          text::TrimRight(listados->FieldByName("Vendedor")->AsString()));
  }
  // A confirmation with nothing selected leaves a null key and counts as no choice; the test has
  // to precede the conversion to a number.
  if (RetornoDialogo != 1 || chave.IsNull()) return std::nullopt;
  const int codigo = static_cast<int>(chave.ToInt64());
  for (size_t i = 0; i < vendedores.size(); ++i)
    if (vendedores[i].CodVendedor == codigo) return i;
  return std::nullopt;
}

std::optional<LancamentoAberto> EscolherLancamentoAberto(const std::vector<LancamentoAberto>& abertos,
                                                         const std::vector<std::string>& situacoes, int cod_cliente,
                                                         int cod_empresa, const std::string& contador_indep) {
  if (abertos.empty() || situacoes.empty() || !MD) return std::nullopt;
  // The client's launches of the statuses, in the search's order; read again
  // after a deletion with the same filter, a deleted one ("EXC") leaves it.
  std::string com_situacao;
  // Builds one placeholder per status: three statuses give ":s0, :s1, :s2", bound by the same
  // index further down. The list is known not to be empty here, as "IN ()" would not be valid SQL.
  for (size_t i = 0; i < situacoes.size(); ++i) com_situacao += (i ? ", :s" : ":s") + std::to_string(i);
  db::Query lista;
  lista.SetConnection(MD->ZConnection1);
  // A column name cannot be a bound parameter, so the order is picked from two fixed names: the
  // sale number when the counter setting is "2", the independent number otherwise.
  lista.SQL.SetText("SELECT * FROM Vendas WHERE NumeroCli = :c AND CodEmpresa = :e AND Situacao IN (" + com_situacao +
                    ") ORDER BY " + (contador_indep == "2" ? "NumeroVenda" : "NumeroPedOS"));
  lista.ParamByName("c")->SetAsInteger(cod_cliente);
  lista.ParamByName("e")->SetAsInteger(cod_empresa);
  for (size_t i = 0; i < situacoes.size(); ++i) lista.ParamByName("s" + std::to_string(i))->SetAsString(situacoes[i]);
  lista.Open();
  // These two fields carry the dialog's answer, so values from an earlier load must go first or
  // closing the window would look like a choice.
  VendaAtual.LancamentoCarregado = 0;
  VendaAtual.NumeroVendaSelecionada = 0;
  // The dialog marks overdue vouchers from the clients' voucher billing.
  db::Table* vales = MD_Tb_Cad ? MD_Tb_Cad->ZTbCadClientesVale : nullptr;
  if (vales && !vales->Active()) vales->Open();
  {
    // The voucher billing closes whatever the dialog does; its errors reach
    // the caller.
    struct FechaVales {
      db::Table* t;
      ~FechaVales() {
        if (t) t->Close();
      }
    } fecha{vales};
    // Declared after `fecha`, so the form is destroyed first and the voucher table closes only
    // when the dialog no longer needs it.
    std::unique_ptr<sales::entry::TVendasExistForm1> f(new sales::entry::TVendasExistForm1(nullptr, &lista));
    ui::TForm* sobre = sales::entry::MenuVendasForm1 ? static_cast<ui::TForm*>(sales::entry::MenuVendasForm1)
                                                     : static_cast<ui::TForm*>(sales::entry::Vendas1Form1);
    // An error while the overlay and the list are up frees the overlay and
    // is not reported: the load goes on with the choice as the list left it.
    try {
      core::ComTransparencia1(sobre, [&] { f->ShowModal(); });
    } catch (...) {
    }
  }
  if (VendaAtual.LancamentoCarregado != 1) return std::nullopt;
  // The launches found by the search are tried first; the dialog's own list is walked only for a
  // number that is not among them.
  for (const LancamentoAberto& l : abertos)
    if (l.NumeroVenda == VendaAtual.NumeroVendaSelecionada) return l;
  // A launch the list showed after a deletion (stored meanwhile).
  if (lista.Active())
    for (lista.First(); !lista.Eof(); lista.Next())
      if (lista.FieldByName("NumeroVenda")->AsInteger() == VendaAtual.NumeroVendaSelecionada)
        return LancamentoAberto{VendaAtual.NumeroVendaSelecionada,
                                static_cast<int>(lista.FieldByName("NumeroPedOS")->IsNull()
                                                     ? 0
                                                     : lista.FieldByName("NumeroPedOS")->AsInteger()),
                                text::Trim(lista.FieldByName("Situacao")->AsString())};
  return std::nullopt;
}

void CarregarLancamentoEmAberto(TObject*) {
  if (!MD || !MD_SQLite) return;
  // Reset before the searches, so that the returns for no matching status and for no open launch
  // leave the state saying nothing was loaded.
  VendaAtual.NumeroVendaEmAberto = 0;
  VendaAtual.LancamentoCarregado = 0;
  VendaAtual.SituacaoLancamentoAberto.clear();
  const TelaVenda tela = Slots().LerTelaVenda ? Slots().LerTelaVenda() : TelaVenda{};
  const std::vector<std::string> situacoes = SituacoesEmAberto(tela.Cliente, CampoCustomizacao(30));
  if (situacoes.empty()) return;
  const int cliente = CodClienteAtual();
  const std::string contador = CampoCustomizacao(23);
  const std::vector<LancamentoAberto> abertos =
      LancamentosEmAberto(*MD->ZConnection1, cliente, CodEmpresaAtual, situacoes, contador);
  if (abertos.empty()) return;
  VendaAtual.SituacaoLancamentoAberto = abertos.front().Situacao;
  std::optional<LancamentoAberto> escolhido;
  // A voucher takes the first launch in search order. The dialog that normally sets the loaded
  // flag is skipped, so it is set by hand.
  if (tela.Cliente.LancamentoVale) {
    escolhido = abertos.front();
    VendaAtual.LancamentoCarregado = 1;
  } else {
    escolhido = EscolherLancamentoAberto(abertos, situacoes, cliente, CodEmpresaAtual, contador);
  }
  if (!escolhido) {
    // A new sale under the reform starts with no tax-reform rows.
    if (GravarTributosReforma()) CarregarTributosRTVenda(*MD->ZConnection1, *MD_SQLite->FDConnection1, 0);
    return;
  }
  db::Table* itens = MD_SQLite->TbVendasItensTMP;
  const bool aberta = itens->Active();
  // The load works through the SQLite connection, not through this table object; opening the table
  // again afterwards makes it show the new rows.
  itens->Close();
  try {
    CarregarLancamento(*MD->ZConnection1, *MD_SQLite->FDConnection1, *escolhido, GravarTributosReforma(), VendaAtual,
                       MD_JX != nullptr);
  } catch (...) {
    // On an error the table returns to the state it was found in before the exception goes on to
    // the caller.
    if (aberta) itens->Open();
    throw;
  }
  if (aberta) itens->Open();
  VendaAtual.LancamentoCarregado = 1;
  // The items page shows the launch's count and total.
  Chama(Slots().MostrarContagemItens);
  // The Quelvix edition takes the launch's certificates along, in place of
  // whatever the work copy held.
  if (CampoCustomizacao(1) == "Quelvix") {
    // The new object is not stored here: the lines below count on its constructor setting MD_QW.
    if (!MD_QW) new TMD_QW();
    MD_QW->SQLite_Table1->Close();
    MD_QW->SQLite_Query1->Close();
    // Emptied before the copy, or certificates of the previous work would mix with those of this
    // launch. The copy must also follow CarregarLancamento, because NumeroVendaEmAberto was zeroed
    // at the start and gets its number during that load.
    sql::Executa(*MD_SQLite->FDConnection1, "DELETE FROM VendasItensCert_QW");
    sales::entry::CopiarCertificadosDaVenda(*MD->ZConnection1, *MD_SQLite->FDConnection1,
                                            VendaAtual.NumeroVendaEmAberto);
    MD_QW->SQLite_Table1->Open();
  }
}

// Gathers the settings and the launch type into one options record, so ReutilizarItens needs
// nothing from the screen. The result is then reported in a fixed order: shortage list, message,
// abort.
void ReutilizarItensDoDocumento(bool itens_nota_fiscal, const std::string& numero) {
  if (!MD || !MD_SQLite) return;
  const TelaVenda tela = Slots().LerTelaVenda ? Slots().LerTelaVenda() : TelaVenda{};
  const PaginaClienteVenda& c = tela.Cliente;
  OpcoesReutilizacao o;
  o.itens_nota_fiscal = itens_nota_fiscal;
  o.numero = numero;
  o.cod_empresa = CodEmpresaAtual;
  o.contador_indep = CampoCustomizacao(23);
  // The two settings treat an empty field differently: repeating an item needs an explicit "Sim",
  // while negative stock is allowed unless the field says "Não".
  o.repete_item = CampoCustomizacao(20) == "Sim";
  o.permite_estoque_negativo = CampoCustomizacao(3) != "Não";
  // Invoices, orders and vouchers draw on stock; quotes, receipts and ICMS/IPI complements are
  // marked as launches without stock. The flags are computed separately, so neither is simply the
  // opposite of the other.
  o.baixa_estoque = c.LancamentoNotaFiscal || c.LancamentoPedido || c.LancamentoVale;
  o.lancamento_sem_estoque = c.LancamentoOrcamento || c.LancamentoRecibo || c.ComplementoICMSIPI;
  o.gerar_vale = tela.Itens.GerarVale;
  o.quelvix = CampoCustomizacao(1) == "Quelvix";
  if (o.quelvix && !MD_QW) new TMD_QW();
  db::Table* itens = MD_SQLite->TbVendasItensTMP;
  const bool aberta = itens->Active();
  itens->Close();
  Reutilizacao r;
  try {
    r = ReutilizarItens(*MD->ZConnection1, *MD_SQLite->FDConnection1, o);
  } catch (...) {
    if (aberta) itens->Open();
    throw;
  }
  if (aberta) itens->Open();
  if (o.quelvix && MD_QW) {
    // Closed and opened again so the table shows the certificate rows as they stand after the
    // re-use.
    MD_QW->SQLite_Table1->Close();
    MD_QW->SQLite_Table1->Open();
  }
  if (!r.em_falta.empty()) {
    std::unique_ptr<report::TRDprint> proprio;
    report::TRDprint* rd = Pede(Slots().RDprintComum);
    // When no shared report object is supplied, one is created here and owned by `proprio`, which
    // frees it at the end of the block; a shared one is only borrowed.
    if (!rd) rd = (proprio = std::make_unique<report::TRDprint>()).get();
    rd->TamanhoQteLinhas = 70;
    rd->TamanhoQteColunas = 84;
    rd->FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
    rd->UsaGerenciadorImpr = true;
    rd->OpcoesPreview.Preview = true;
    rd->OpcoesPreview.PaginaZebrada = false;
    rd->OpcoesPreview.Remalina = false;
    rd->Abrir();
    ImprimirItensEmFalta(*rd, ExtraiCampo(2, "|", TextoEmpresa), r.em_falta);
    rd->Fechar();
  }
  if (!r.mensagem.empty()) ui::ShowMessage(r.mensagem);
  // Comes last because Abort leaves by an exception: by now the table is open again and the list
  // and message have been shown.
  if (r.desfecho == DesfechoReutilizacao::JaLancado) Abort();
}

}  // namespace quinvo::vendas
