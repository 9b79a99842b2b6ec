// The checks of the wizard's pages before the next one shows: the client
// page, the items, the installments and the NF-e details (TVendas1Form1).
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas1_pages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/quelvix/md_qw.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/scroll_host.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/base/exception.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/certificate_rows.h"
#include "sales/entry/data/company_switches.h"
#include "sales/entry/data/item_copy.h"
#include "sales/entry/data/nfe_xml_aside.h"
#include "sales/entry/data/stock_return.h"
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"
#include "sales/entry/data/referenced_returns.h"
#include "sales/entry/forms/vendas_finaliza_ped_emite_nfe_form.h"
#include "sales/entry/forms/vendas_lanc_servicos_form.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/forms/vendas_remove_vale_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/entry/page_checks.h"
#include "sales/entry/data/xml_import_rows.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/vq/md_vq.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::Slots;
using vendas::VendaAtual;

namespace {

// The item tools: three in the wizard's menu, the rest in the item page's.
// "Editar/Incluir Código cBenef", the referenced document of a return item,
// the NF number and the ICMS situation table stay as they are.
constexpr const char* kFerramentasItens[] = {
    "ImportarItensdoXML1",
    "ReutilizarItensdeumaNFouPedidosEmitida1",
    "ListadeProdutosVendidos1",
    "AplicarDescontonoValorUnitdoProduto1",
    "AplicarIVAnoProduto1",
    "DividirItem1",
    "EditarIncluirCodigodeAtividadenoSN1",
    "EditarIncluirCSTIBSCBSIS1",
    "EditarIncluirCSTIBSCBSISResumido1",
    "EditarIncluirCalcICMSSTRetAntCompra1",
    "EditarIncluirCEST1",
    "EditarIncluirCSTIPI1",
    "EditarIncluirCSTPISeCOFINS1",
    "EditarIncluirDetalhesdoISSQN1",
    "EditarIncluirEFD1",
    "EditarIncluirIndEscalaRelevante1",
    "EditarIncluirInfAdicProdutos1",
    "EditarIncluirItensdeImportao1",
    "EditarIncluirModBCICMSeICMSST1",
    "EditarIncluirMotDesICMSReduo1",
    "EditarIncluirUnidadeTributvelExportao1",
    "EditarIncluirDiferimentoFCPICMS1",
    "EditarIncluirMotDesICMSST1",
};

}  // namespace

// Applies one flag to each tool named in kFerramentasItens, looking it up both in the wizard's own
// menu and in the item page. The flag goes straight to SetEnabled, so true enables the tools in
// spite of the method's name. The page checks below call it without an argument as their last
// step, so a refused page leaves the tools as they were.
void TVendas1Form1::DesabilitaFerramentasItens(bool habilita) {
  // The item page can be absent; then just the wizard's menu is updated.
  const ui::TForm* itens = Pagina(kPaginaItens);
  for (const char* nome : kFerramentasItens) {
    if (TMenuItem* m = ItemMenu(nome)) m->SetEnabled(habilita);
    // A name not found in one of the two places is skipped, which lets one list serve both menus.
    if (TMenuItem* m = itens ? itens->Find<TMenuItem>(nome) : nullptr) m->SetEnabled(habilita);
  }
}

// Runs its checks in a fixed order, and the first failure is the one reported. Later steps read
// the client row and the movement without testing them again, so they depend on the earlier
// refusals ending the method.
void TVendas1Form1::ChecaPaginaCliente() {
  auto* c = PaginaCliente;
  db::Query& cli = *MD->ZQyCadClientes;
  // The query must be open and on a row as well as the box filled, because the fields of that row
  // are read further down.
  if (c->Edit1->Text().empty() || !cli.Active() || cli.IsEmpty()) Recusa("É necessário selecionar um CLIENTE!");
  bool algum = false;
  // RadioButton7 and RadioButton8 are not in this group: ticking one of them alone does not count
  // as choosing a launch type.
  for (auto* r : {c->RadioButton1, c->RadioButton2, c->RadioButton3, c->RadioButton4, c->RadioButton5, c->RadioButton6})
    algum = algum || r->Checked();
  if (!algum) Recusa("É necessário selecionar o TIPO DE LANÇAMENTO!");
  if (c->ComboBox1->Text().empty()) Recusa("É necessário selecionar a MOVIMENTAÇÃO!");
  // Runs just while the flag is unset; this method does not set it itself.
  if (!InadimplenciaVerificada) c->Inadimplencia(this);
  const std::string mov = c->ComboBox1->Text();
  // The indicator is demanded when the client's Tipo is "J" and the launch is RadioButton1,
  // RadioButton6 or one of the two NFSe movements. With Tipo "F", or with another launch type and
  // movement, a blank indicator passes.
  if ((c->RadioButton1->Checked() || c->RadioButton6->Checked() || mov == "NFSe" || mov == "NFSe Nacional") &&
      text::Trim(cli.FieldByName("IndInscEstadual")->AsString()).empty() &&
      text::Trim(cli.FieldByName("Tipo")->AsString()) == "J")
    Recusa(
        "É necessário definir o INDICADOR DA I. E. do "
        "destinatário!\r\rAcesse o cadastro de clientes e faça esta "
        "correção.");
  db::Query s;
  s.SetConnection(MD->ZConnection1);
  s.SQL.Add("SELECT Status FROM CadClientesStatus WHERE CodCliente = :Par0");
  s.ParamByName("Par0")->SetAsInteger(cli.FieldByName("CodCliente")->AsInteger());
  s.Open();
  // A client without a status row counts as active, and IsEmpty is tested first so that Fields(0)
  // is read only when there is a row. Just the first row is looked at, and the comparison is exact
  // apart from surrounding spaces.
  const bool inativo = !s.IsEmpty() && text::Trim(s.Fields(0)->AsString()) == "INATIVO";
  // The answer is already held in a local, so the query can be closed before a refusal leaves the
  // method.
  s.Close();
  if (inativo)
    Recusa(
        "Este cliente está como INATIVO e não será permitido nenhum "
        "lançamento para ele.\r\rSe for necessário, "
        "acesse o cadastro de clientes e faça o ajuste do seu Status.");
}

// Branches on the sale type: receipts and NFSe only need their boxes filled, while any other type
// gathers the items, a context and a set of lookups and hands them to ChecaItensProdutos. Results
// are written back before a refusal is raised.
void TVendas1Form1::ChecaPaginaItens() {
  const TipoVenda tipo = Tipo();
  if (tipo == TipoVenda::kRecibo) {
    auto* r = dynamic_cast<TVendasLancRecibosForm1*>(Pagina(kPaginaRecibos));
    // When the page does not exist the check passes, and the item tools are left untouched.
    if (!r) return;
    if (r->Memo1->Text().empty()) {
      // Focus moves before the refusal, since nothing after Recusa is meant to run.
      if (r->Memo1->CanFocus()) r->Memo1->SetFocus();
      Recusa("É necessário preencher a descrição do RECIBO!");
    }
    if (r->Edit1->Text().empty()) {
      if (r->Edit1->CanFocus()) r->Edit1->SetFocus();
      Recusa("É necessário preencher o valor do RECIBO!");
    }
    DesabilitaFerramentasItens();
    return;
  }
  if (tipo == TipoVenda::kNFSe) {
    auto* p = dynamic_cast<TVendasLancServicosForm1*>(Pagina(kPaginaServicos));
    if (!p) return;
    // The order of this table is the order of the messages: with both the CNAE and the year empty,
    // the user hears about the CNAE first. Only emptiness is tested, so text that is not a number
    // passes here.
    const std::pair<TControl*, const char*> campos[] = {{p->Memo1, "É necessário preencher o SERVIÇO!"},
                                                        {p->ComboBox1, "É necessário preencher o CNAE!"},
                                                        {p->Edit1, "É necessário preencher o % ALÍQUOTA!"},
                                                        {p->Edit2, "É necessário preencher O VALOR TOTAL DA NOTA!"},
                                                        {p->Edit3, "É necessário preencher o VALOR TOTAL DO ISS!"},
                                                        {p->ComboBox2, "É necessário preencher a COMPETÊNCIA/MÊS!"},
                                                        {p->Edit4, "É necessário preencher a COMPETÊNCIA/ANO!"}};
    for (const auto& [controle, mensagem] : campos) {
      if (!controle->GetText().empty()) continue;
      if (controle->CanFocus()) controle->SetFocus();
      Recusa(mensagem);
    }
    DesabilitaFerramentasItens();
    return;
  }

  db::Table* t = ItensTMP();
  std::vector<vendas::ItemVendaTMP> itens;
  // A missing or closed table leaves the list empty, and the check below still runs with it.
  if (t && t->Active()) itens = vendas::LerItensTMP(*MD_SQLite->FDConnection1);
  auto* c = PaginaCliente;
  const vendas::TelaVenda tela = Slots().LerTelaVenda ? Slots().LerTelaVenda() : LerTela();
  if (!itens.empty() && tela.Itens.GerarDocumento()) {
    OrigemChamada = "VLP";
    vendas::Chama(Slots().RecalcularValoresItem, this);
    // The list is a copy taken before the recalculation, so it is read again to let the checks see
    // the new values. The screen data in tela is not read again.
    itens = vendas::LerItensTMP(*MD_SQLite->FDConnection1);
  }
  ContextoItens ctx;
  // Either the radio button or the screen's own flag makes this an invoice; it also decides
  // whether the CFOP list below is loaded.
  ctx.nota_fiscal = c->RadioButton1->Checked() || tela.Itens.GerarNotaFiscal;
  ctx.complemento = c->RadioButton6->Checked();
  ctx.exportacao = c->RadioButton8->Checked();
  ctx.crt = CRTEmpresa;
  // Field 42 of the "|" separated company text must match this string exactly, accent included.
  ctx.industria = ExtraiCampo(42, "|", TextoEmpresa) == "1 - INDÚSTRIA";
  ctx.simples_modalidade_d = VendaAtual.SimplesModalidadeD;
  ctx.aviso_ibpt_sem_bloqueio = ChaveDaEmpresa(*MD->ZConnection1, CodEmpresaAtual, "AvisoIBPTSemBloqueio");
  // The lookups are passed as functions and run when ChecaItensProdutos calls them. Several
  // capture locals of this method by reference, so this object must not outlive the call.
  FontesItens f;
  db::Connection& conn = *MD->ZConnection1;
  if (ctx.nota_fiscal && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty()) {
    db::Query n;
    n.SetConnection(&conn);
    n.SQL.Add(
        "SELECT CodFiscalOP FROM NatOperacao WHERE TipoOperacao = :Par0 "
        "ORDER BY CodFiscalOP");
    // The operation type is worked out from the client's UF_NF, field 8 of the company text and
    // the chosen movement. Without an invoice or a client row, the CFOP list stays empty.
    n.ParamByName("Par0")->SetAsString(
        TipoOperacaoVenda(text::Trim(MD->ZQyCadClientes->FieldByName("UF_NF")->AsString()),
                          ExtraiCampo(8, "|", TextoEmpresa), c->ComboBox1->Text()));
    n.Open();
    for (n.First(); !n.Eof(); n.Next()) f.cfops_natureza.push_back(text::Trim(n.Fields(0)->AsString()));
    n.Close();
  }
  // Binds the values in order to Par0, Par1 and so on, and returns the first row or nothing. The
  // result holds two strings even for a one-column query, the second then being empty, so index 1
  // can be read.
  auto existe = [&conn](const std::string& sql, const std::vector<std::string>& valores) {
    db::Query q;
    q.SetConnection(&conn);
    q.SQL.Add(sql);
    for (std::size_t i = 0; i < valores.size(); ++i) q.ParamByName("Par" + std::to_string(i))->SetAsString(valores[i]);
    q.Open();
    return q.IsEmpty() ? std::optional<std::vector<std::string>>()
                       : std::optional<std::vector<std::string>>(
                             {q.Fields(0)->AsString(), q.FieldCount() > 1 ? q.Fields(1)->AsString() : std::string()});
  };
  f.ibpt = [&](const std::string& codigo) {
    return existe("SELECT Codigo FROM TabelaIBPT WHERE Codigo = :Par0", {codigo}).has_value();
  };
  // Blank codes are filtered out in the SQL, so an empty answer means no usable CEST for that NCM.
  // When several exist, the first row returned is taken.
  f.cest = [&](const std::string& ncm) {
    auto r = existe("SELECT CEST FROM TabelaCEST WHERE NCM = :Par0 AND CEST <> ''", {ncm});
    return r ? text::Trim((*r)[0]) : std::string();
  };
  // No value means the product has no row with a limit switched on. Text that does not parse
  // becomes 0.
  f.limite = [&](const std::string& g, const std::string& p) -> std::optional<LimiteDesconto> {
    auto r = existe(
        "SELECT LimiteDescPermitir, LimiteDesc FROM "
        "CadProdutosComp WHERE CodGrupo = :Par0 AND "
        "CodProduto = :Par1 AND LimiteDescPermitir > 0",
        {g, p});
    if (!r) return std::nullopt;
    return LimiteDesconto{static_cast<int>(convert::TryParseInteger((*r)[0]).value_or(0)),
                          convert::TryParseFloat((*r)[1]).value_or(0)};
  };
  // Reads from the SQLite connection, unlike the lookups above, and keys on launch number, group
  // and product together. A missing row and a blank code both come back as an empty string.
  f.atividade_sn = [](const vendas::ItemVendaTMP& item) {
    db::Query q;
    q.SetConnection(MD_SQLite->FDConnection1);
    q.SQL.Add(
        "SELECT cAtivSN FROM VendasItensIBSCBS WHERE NumeroLanc = :Par0 "
        "AND CodGrupo = :Par1 AND "
        "CodProduto = :Par2");
    q.ParamByName("Par0")->SetAsInteger(item.NumeroLanc);
    q.ParamByName("Par1")->SetAsString(item.CodGrupo);
    q.ParamByName("Par2")->SetAsString(item.CodProduto);
    q.Open();
    return q.IsEmpty() ? std::string() : q.Fields(0)->AsString();
  };
  f.confirma = [](const std::string& texto) { return Confirmacao(texto); };
  f.avisa = [](const std::string& texto) { Dialogs().MessageBox(texto, "Aviso", MB_OK | MB_ICONWARNING); };
  f.processa_mensagens = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  const ResultadoItens r = ChecaItensProdutos(itens, ctx, f);
  // CEST codes found stay written, also when a later item refuses.
  if (!r.cests.empty() && t) {
    // Each index points into itens as it was passed to the check, so the list must not be reloaded
    // or reordered in between. An index of 2 updates the table row whose NumeroLanc equals that of
    // itens[2]; a row no longer found is skipped.
    for (const auto& [indice, cest] : r.cests) {
      if (!t->Locate("NumeroLanc", db::Value(itens[indice].NumeroLanc))) continue;
      t->Edit();
      t->FieldByName("CEST")->SetAsString(cest);
      t->Post();
    }
  }
  // Stored before the refusal test, so a computed total is kept even when an item is refused. If
  // none was computed, the previous total stays.
  if (r.desconto_calculado) VendaAtual.TotalDescontoVenda = r.total_desconto;
  if (!r.aceito) {
    // Here the message is shown in a plain box first, and Recusa gets an empty text so that it is
    // not given the message a second time.
    if (r.caixa_simples) {
      ShowMessage(r.mensagem);
      Recusa("");
    }
    Recusa(r.mensagem);
  }
  DesabilitaFerramentasItens();
}

// Brings the installment count in line with the grid, then checks the dates and values, and last
// the bank choice.
void TVendas1Form1::ChecaPaginaVencimentos() {
  auto* v = dynamic_cast<TVendasVencimentosForm1*>(Pagina(kPaginaVencimentos));
  // Done before any check, so the button stays disabled after a refusal and also when the page is
  // missing.
  SpeedButton5->SetEnabled(false);
  if (!v) return;
  TStringGrid* g = v->StringGrid1A;
  if (VendaAtual.QtdeParcelas > 0 && g->RowCount() > 1) {
    // Row 0 is not an installment, so a grid of 4 rows gives 3 installments, in rows 1 to 3.
    VendaAtual.QtdeParcelas = g->RowCount() - 1;
    // A single installment skips the date and value checks. In the loop, column 3 holds the due
    // date, column 4 the value, and column 2 the text that identifies the installment in the
    // message.
    if (VendaAtual.QtdeParcelas > 1) {
      for (int r = 1; r <= VendaAtual.QtdeParcelas; ++r) {
        if (!convert::TryParseDate(g->Cells(3, r))) Recusa("Existe um erro NO VENCIMENTO da fatura " + g->Cells(2, r));
        if (!convert::TryParseFloat(g->Cells(4, r))) Recusa("Existe um erro NO VALOR da fatura " + g->Cells(2, r));
      }
    }
  }
  if (v->RadioButton7->Checked() && v->DBLookupComboBox1->Text().empty())
    Recusa("É necessário selecionar um banco para enviar para o conta corrente!");
}

// Collects the page's boxes as plain text, lets ChecaDetalhesNFe judge them, then turns its answer
// into focus and a refusal. A missing page passes.
void TVendas1Form1::ChecaPaginaDetalhesNFe() {
  // The details page belongs to the items module: created through the module
  // registry and read by the names of its boxes.
  ui::TForm* p = Pagina("TVendasDetalhesNFeForm1");
  if (!p) return;
  // A box that is not found reads as empty text, the same as one left blank.
  auto texto = [p](const char* nome) {
    TControl* c = p->Find<TControl>(nome);
    return c ? c->GetText() : std::string();
  };
  DetalhesNFeChecados d;
  d.transportadora = texto("ComboBox1");
  d.quantidade = texto("Edit5");
  d.especie = texto("ComboBox2");
  d.peso_bruto = texto("Edit8");
  d.peso_liquido = texto("Edit9");
  d.frete_por_conta = texto("ComboBox3");
  d.presenca = texto("ComboBox4");
  d.intermediador = texto("ComboBox7");
  d.forma_pagamento = texto("ComboBox5");
  d.pais = texto("ComboBox6");
  d.uf_embarque = texto("Edit11");
  d.local_embarque = texto("Edit12");
  // A client whose UF_NF is "EX" makes the launch count as import or export even when neither
  // radio button is ticked.
  const bool cliente_exterior = MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty() &&
                                text::Trim(MD->ZQyCadClientes->FieldByName("UF_NF")->AsString()) == "EX";
  d.importacao_exportacao =
      PaginaCliente->RadioButton7->Checked() || PaginaCliente->RadioButton8->Checked() || cliente_exterior;
  // No value means the details were accepted.
  const auto r = ChecaDetalhesNFe(d);
  if (!r) return;
  // The answer may name the box at fault; focus goes there before the refusal if that box exists
  // and can take it.
  if (!r->caixa.empty())
    if (auto* c = p->Find<TWinControl>(r->caixa); c && c->CanFocus()) c->SetFocus();
  Recusa(r->mensagem);
}

}  // namespace quinvo::sales::entry
