/*
 * Runs the order entry form's commands: choosing a supplier, starting or reopening an order,
 * deleting orders and saving. EscolheFornecedor fills CodFornecedor, NomeFornecedor and Contatos,
 * which the later steps read. The lines being entered sit in the table returned by Trabalho(),
 * while NumPedidoAtual and the "S"/"N" flag PedidoNovo say which order they belong to.
 * IniciarPedidoCompra or LocalizarPedidoCompra has to set that flag before Gravar, which refuses
 * an empty one. A completed save goes on to printing and then resets the form.
 */
#include "purchases/orders/forms/ped_compras1_form.h"

#include <cwctype>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "purchases/orders/order_print.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/forms/order_state.h"
#include "purchases/orders/forms/lista_prod_fornec_form.h"
#include "purchases/orders/forms/pedido_compra_cons_form.h"
#include "purchases/orders/forms/pedido_compra_dialogs.h"
#include "registries/common/sql_rows.h"
#include "purchases/orders/forms/ped_compras1_internal.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace ped_compras1_internal;

// The lookup form hands its result back through the shared MD->ZQuery1, whose current row is the
// chosen supplier. Returns false, with the supplier fields already cleared, when that query ends
// up closed, empty or without a CodFornecedor column.
bool TPedCompras1Form1::EscolheFornecedor() {
  CodFornecedor = 0;
  NomeFornecedor.clear();
  Contatos.clear();
  // Without this, a row left by an earlier lookup could pass for a new choice when the lookup form
  // is not registered or is closed without a search.
  if (MD->ZQuery1->Active()) MD->ZQuery1->Close();
  if (auto fabrica = core::FabricaDoModulo("TLocalizarFornecedoresForm1")) {
    std::unique_ptr<TForm> f(fabrica(this));
    f->ShowModal();
  }
  db::Query& q = *MD->ZQuery1;
  if (!q.Active() || q.IsEmpty() || !q.FindField("CodFornecedor")) return false;
  CodFornecedor = static_cast<int>(q.FieldByName("CodFornecedor")->AsInteger());
  NomeFornecedor = text::Trim(q.FieldByName("Nome")->AsString());
  // ImprimirPedido offers the first of these addresses as the mail recipient.
  for (const sql::Row& r :
       sql::All(Conexao(), "SELECT Email FROM CadFornecedoresContatosExt WHERE CodFornecedor = ?", {CodFornecedor}))
    Contatos.push_back(sql::Text(r[0]));
  return CodFornecedor != 0;
}

// The question is asked only when the work table is open and has rows; otherwise there is nothing
// to lose and the answer is true at once.
bool TPedCompras1Form1::DescartaAtual(const char* pergunta) {
  db::Table* t = Trabalho();
  return !(t && t->Active() && !t->IsEmpty()) || Confirmacao(pergunta);
}

// Reset comes before the lookup, so cancelling the supplier choice leaves a reset form with no
// order started.
void TPedCompras1Form1::LimpaFormularioF2() {
  Reset();
  if (EscolheFornecedor()) IniciarPedidoCompra();
}

void TPedCompras1Form1::LimpaFormularioF3() {
  Reset();
  if (EscolheFornecedor()) LocalizarPedidoCompra();
}

// Expects the supplier to be chosen already. The "S" flag later makes Gravar store a new order
// instead of changing an existing one.
void TPedCompras1Form1::IniciarPedidoCompra() {
  NumPedidoAtual = ProximoNumeroPedidoCompra(Conexao(), CodEmpresaAtual);
  PedidoNovo = "S";
  Cabecalho(false);
  MostraEntrada(true);
  if (ComboBoxGrupo->CanFocus()) ComboBoxGrupo->SetFocus();
}

// Resultado "1" opens the chosen order under its own number, "3" copies its lines into a new
// number and "2" starts an empty new order. With no stored order the method stops before the entry
// panel is shown.
void TPedCompras1Form1::LocalizarPedidoCompra() {
  std::vector<CabecalhoPedido> pedidos = PedidosDoFornecedor(Conexao(), CodEmpresaAtual, CodFornecedor);
  if (pedidos.empty()) {
    Mensagem("Não existe nenhum cotação ou pedido de compra para este fornecedor!");
    return;
  }
  CriarTabelaTMP();
  std::unique_ptr<TPedidoCompraExistForm1> lista(new TPedidoCompraExistForm1(this));
  lista->Carrega(pedidos);
  lista->Imprimir = [this](const CabecalhoPedido& h) { Reimprimir(h); };
  lista->ShowModal();
  const std::string resultado = lista->Resultado;
  // A list closed without a choice still leaves the entry panel in front.
  if (resultado == "1" || resultado == "3") {
    const CabecalhoPedido escolhido = *lista->Escolhido();
    const bool reusa = resultado == "3";
    std::vector<LinhaPedido> linhas =
        LinhasDoPedido(Conexao(), CodEmpresaAtual, escolhido.NumPedido, escolhido.CodFornecedor);
    if (reusa) {
      NumPedidoAtual = ProximoNumeroPedidoCompra(Conexao(), CodEmpresaAtual);
      PedidoNovo = "S";
      Cabecalho(false);
    } else {
      NumPedidoAtual = escolhido.NumPedido;
      PedidoNovo = "N";
      // Only a stored order of Tipo 'P' passes true here; other types, and the new or reused
      // orders above and below, pass false.
      Cabecalho(escolhido.detalhes.Tipo == 'P');
    }
    for (LinhaPedido& l : linhas) {
      l.CodEmpresa = CodEmpresaAtual;
      // Copied lines must carry the new number, or they would still point at the order they were
      // taken from.
      if (reusa) l.NumPedido = NumPedidoAtual;
      if (l.IDProduto > 0) {
        // The product's extra text replaces the line's own only if a row exists and its
        // IncluirInfAdProd is true. Lines without an IDProduto skip the query.
        auto d = sql::First(Conexao(), "SELECT DescricaoDet, IncluirInfAdProd FROM CadProdutosDescrDet WHERE IdProduto = ?",
                            {l.IDProduto});
        if (d && !(*d)[1].IsNull() && (*d)[1].ToBool()) l.infAdProd = sql::Text((*d)[0]);
      }
    }
    GravaLinhas(linhas);
    const TotaisPedido s = Soma(linhas);
    TotalItensPedido = s.itens;
    TotalIPIPedido = s.ipi;
    TotalICMSPedido = s.icms;
    // Reuse carries over the items but not the freight or the ICMS ST of the source order, so both
    // start at zero.
    const double frete = reusa ? 0 : escolhido.detalhes.ValorFrete;
    const double st = reusa ? 0 : escolhido.detalhes.ValorICMSST;
    const bool somar = !reusa && escolhido.detalhes.SomarFrete;
    EditRIPI->SetText(Dinheiro(s.ipi));
    EditRICMS->SetText(Dinheiro(s.icms));
    EditRFrete->SetText(Dinheiro(frete));
    EditRICMSST->SetText(Dinheiro(st));
    // The item total already includes IPI, so it is taken off for the products and not added again
    // for the total. With items 1100, IPI 100, ST 50 and freight 30, products show 1000 and the
    // total is 1180 with SomarFrete, 1150 without.
    EditRProdutos->SetText(Dinheiro(s.itens - s.ipi));
    EditRTotal->SetText(Dinheiro(st + s.itens + (somar ? frete : 0)));
  } else if (resultado == "2") {
    NumPedidoAtual = ProximoNumeroPedidoCompra(Conexao(), CodEmpresaAtual);
    PedidoNovo = "S";
    Cabecalho(false);
  }
  MostraEntrada(true);
  if (ComboBoxGrupo->CanFocus()) ComboBoxGrupo->SetFocus();
}

// Deletes either all of a supplier's orders in a period or one order by number, and refuses to
// begin while the work table still holds lines.
void TPedCompras1Form1::ExcluirPedidosCompra() {
  db::Table* t = Trabalho();
  if (t && t->Active() && !t->IsEmpty()) {
    ShowMessage("Finalize o pedido que está em aberto antes de fazer a exclusão!");
    return;
  }
  Reset();
  // The supplier is asked for before the mode is known, but only the period route needs one;
  // deletion by number continues without it.
  const bool fornecedor = EscolheFornecedor();
  std::unique_ptr<TPedidoComprasExcluirForm1> escolha(new TPedidoComprasExcluirForm1(this));
  escolha->ShowModal();
  if (escolha->RadioButton1->Checked()) {
    if (!fornecedor) return;
    core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
    periodo->ShowModal();
    // The dates are copied into p before the shared period form is released; periodo is not to be
    // used after that.
    const core::PeriodoLido p = core::LePeriodo(*periodo);
    core::LiberaPeriodoForm1();
    if (!p.erro.empty()) {
      ShowMessage(p.erro);
      return;
    }
    if (!p.informado) return;
    if (!Confirmacao("Confirma a exclusão todos os PEDIDOS e COTAÇÕES do período digitado?")) return;
    {
      // The enclosing block ends this wait scope before the success message is shown.
      core::TEsperaScope espera;
      ExcluirPedidosPeriodo(Conexao(), CodEmpresaAtual, CodFornecedor,
                            Date{p.inicio.year(), p.inicio.month(), p.inicio.day()},
                            Date{p.fim.year(), p.fim.month(), p.fim.day()});
    }
    ShowMessage("Pedidos excluídos com sucesso!");
  } else if (escolha->RadioButton2->Checked()) {
    std::string valor;
    if (!InputQuery("Num. Ped. Compra", "Nº Pedido:", valor)) return;
    valor = text::Trim(valor);
    if (valor.empty()) return;
    if (!Confirmacao("Confirma a exclusão do PEDIDO e COTAÇÃO selecionado?")) return;
    // Text that is no whole number stops here with the conversion error.
    const int64_t numero = convert::ParseInteger(valor);
    // Both the number check and the deletion sit inside the try, so an Exception from either is
    // shown and the success message is skipped.
    try {
      ExcluirPedidoCompra(Conexao(), CodEmpresaAtual, NumeroDePedido(numero));
    } catch (const Exception& e) {
      ShowMessage(e.what());
      return;
    }
    ShowMessage("Pedido excluído com sucesso!");
  }
}

// Checks the lines, recalculates, collects the data and runs the dialogs before GravarPedidoCompra
// stores the order. Leaving at an earlier step keeps the entry open for another attempt.
void TPedCompras1Form1::Gravar() {
  if (CabecalhoVazio() || PedidoNovo.empty()) {
    ShowMessage(kSemFornecedor);
    return;
  }
  db::Table* t = Trabalho();
  if (!t || !t->Active() || t->IsEmpty()) return;
  {
    const std::vector<LinhaPedido> linhas = Linhas();
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].CodFornecedor == 0 || linhas[i].CodGrupo.empty() || linhas[i].CodProduto.empty()) {
        // Records count from 1 and the vector from 0: a faulty third line has i = 2, so the cursor
        // goes to record 3 and the message names item 3.
        t->SetRecNo(static_cast<int>(i) + 1);
        ShowMessage("O item " + std::to_string(i + 1) +
                    " está com dados incompletos. Exclua o item e lance novamente.\r\n\r\nCaso o problema persista, "
                    "consulte seu cadastro de produtos!");
        return;
      }
  }
  Recalcular();
  GravacaoPedido g;
  g.empresa = CodEmpresaAtual;
  g.novo = PedidoNovo == "S";
  g.numero = NumPedidoAtual;
  g.cod_fornecedor = CodFornecedor;
  g.fornecedor = NomeFornecedor;
  g.hoje = Date::Today();
  // Read again after Recalcular instead of reusing the copy checked above, so the stored lines
  // carry any recalculated values.
  g.linhas = Linhas();
  g.excluidas = Excluidas;
  g.total_ipi = Valor(EditRIPI);
  g.total_icms = Valor(EditRICMS);
  g.total_geral = Valor(EditRTotal);
  // The discount is read before anything is written; an amount in R$
  // becomes its share of the total.
  if (CheckBoxDescGlobal->Checked()) {
    std::unique_ptr<TPedidoComprasDescForm1> desc(new TPedidoComprasDescForm1(this));
    desc->Label1->SetCaption("Valor Total sem Desconto:");
    desc->Label4->SetCaption("Valor Total com Desconto:");
    desc->Edit1->SetText(EditRTotal->Text());
    desc->ShowModal();
    g.desconto_global = desc->Percentual();
  }
  std::unique_ptr<TPedidoCompraDetalhesForm1> det(new TPedidoCompraDetalhesForm1(this));
  det->linhas = g.linhas;
  // Only an existing order has a stored header to fill the dialog from; a new one opens without
  // it.
  if (!g.novo) {
    if (auto h = LerCabecalho(Conexao(), NumPedidoAtual))
      det->Preenche(DetalhesParaDialogo(Conexao(), CodEmpresaAtual, h->detalhes), true);
  }
  det->ShowModal();
  // Any value other than 1 after the details dialog abandons the save.
  if (ResultadoDialogo != 1) return;
  g.detalhes = det->Detalhes();
  const PedidoGravado gravado = GravarPedidoCompra(Conexao(), g);
  // Number and lines come from the save's result, not from g, so the paper follows what was
  // stored.
  ImprimirPedido(gravado.numero, gravado.linhas);
  // Reset has to wait for the printing, which still reads NomeFornecedor, Contatos and
  // EditRProdutos from this form.
  Reset();
  MostraEntrada(false);
}

}  // namespace quinvo::purchases
