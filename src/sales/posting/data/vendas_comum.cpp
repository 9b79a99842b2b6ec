/*
 * Connects the posting's routines to the running program: they read the sale in progress from
 * globals, run the database work and store results in VendaAtual. Loading the module fills the
 * sale slots, through which the screens reach these routines. A conclusion takes one snapshot of
 * the screen and client in a ContextoVenda, then hands ConcluirVendaCom a set of callbacks for
 * dialogs, printing, mail and the wizard's return to its start. Routines that change the work
 * items by SQL close or refresh the bound table around the change, because the grid does not see
 * rows written behind it.
 */
#include "sales/posting/data/vendas_comum.h"

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/table_modules.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/types.h"
#include "platform/os/paths.h"
#include "platform/base/text.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/edition_steps.h"
#include "sales/posting/data/icms_lookup.h"
#include "sales/posting/data/item_removal.h"
#include "sales/posting/data/document_counters.h"
#include "sales/posting/data/number_checks.h"
#include "sales/posting/data/nfse_outputs.h"
#include "sales/posting/data/number_menu.h"
#include "sales/posting/data/seller_clients.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"
#include "sales/posting/forms/conclusion_dialogs.h"
#include "sales/posting/forms/document_options_forms.h"
#include "sales/posting/document_finishing.h"
#include "sales/posting/installments.h"
#include "platform/base/number.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "core/settings/installation_settings.h"
#include "core/quelvix/md_qw.h"
#include <filesystem>
#include <memory>
#include "sales/posting/forms/vendas_erro_gravar_form.h"
#include "sales/posting/invoice_mail.h"
#include "support/forms/enviar_email_form.h"
#include "platform/ui/form.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::vendas {

namespace {

// A missing column and a null both come back as an empty text, so callers cannot tell them apart.
std::string Texto(const db::Dataset& ds, std::string_view campo) {
  const db::Field* f = ds.FindField(campo);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// Reads the row the client query stands on, so moving that cursor changes the client of the sale.
// With the query closed or empty the result is a default ClienteVenda, not an error.
ClienteVenda ClienteAtual() {
  ClienteVenda c;
  if (!MD || !MD->ZQyCadClientes || !MD->ZQyCadClientes->Active() || MD->ZQyCadClientes->IsEmpty()) return c;
  const db::Dataset& q = *MD->ZQyCadClientes;
  if (const db::Field* f = q.FindField("CodCliente"); f && !f->IsNull()) c.CodCliente = f->AsInteger();
  c.Nome = Texto(q, "Nome");
  c.Fantasia = Texto(q, "Fantasia");
  c.UF_NF = Texto(q, "UF_NF");
  c.IndInscEstadual = Texto(q, "IndInscEstadual");
  c.DiaFaturamento = Texto(q, "DiaFaturamento");
  c.DesonerarICMS = Texto(q, "DesonerarICMS");
  return c;
}

// Returns a copy of the pages as they are now. Later edits on screen do not reach it, and without
// the slot all fields hold their defaults.
TelaVenda TelaAtual() { return Slots().LerTelaVenda ? Slots().LerTelaVenda() : TelaVenda{}; }

// The send-mail form filled with the message, shown modally. The form takes
// its lists from the origin tag and from the stored sale, the current row of
// the sales query: "NFe" or "Vendas" keep the subject, body and attachments
// given here and offer the client's addresses (any other tag empties them).
void MostraEmail(const EmailVenda& e, const char* origem, int numero_venda, const std::string& transporte = {}) {
  // Both globals are set before the form exists, because it picks its lists from them.
  // TransporteVenda is overwritten on each call, so a mail without a carrier does not inherit the
  // one of the mail before.
  Origem = origem;
  TransporteVenda = transporte;
  // The query is left open on the sale on purpose, since the form reads its current row. With a
  // number of zero or less it is not touched and keeps whatever it held.
  if (MD_Tb_Vend && numero_venda > 0) {
    db::Query& v = *MD_Tb_Vend->ZQyVendas;
    v.Close();
    v.SQL.Clear();
    v.SQL.Add("select * from Vendas where NumeroVenda = :NumeroVenda");
    v.ParamByName("NumeroVenda")->SetAsInteger(numero_venda);
    v.Open();
  }
  std::unique_ptr<support::TEnviarEmailForm1> f(new support::TEnviarEmailForm1(nullptr));
  f->ComboBox3->SetText(e.copia);
  f->Edit1->SetText(e.assunto);
  // Takes the attachments through AnexosNoDisco, so the list in e.anexos has to be complete before
  // this function is called.
  f->Edit2->SetText(e.AnexosNoDisco());
  f->Memo1->Clear();
  for (const std::string& l : e.corpo) f->Memo1->Lines().Add(l);
  f->ShowModal();
}

// The first extra e-mail of the carrier chosen on the NF-e details page.
std::string EmailTransportadora(db::Connection& c, const std::string& transportadora) {
  // An empty name and these three fixed texts name no carrier with a record to look up, so no
  // query is run. The comparison is exact, including case and accents.
  if (transportadora.empty() || transportadora == "RETIRA" || transportadora == "O PRÓPRIO" ||
      transportadora == "NOSSO CARRO")
    return {};
  const auto l = sql::Primeira(c, "SELECT FIRST 1 e.Email FROM CadTransportadora t JOIN CadTransportadorasContatosExt e "
                                  "ON e.CodTransportadora = t.CodTransportadora WHERE t.Nome = ?",
                               {transportadora});
  // No row (unknown carrier, or one without an extra contact) and a null address both give an
  // empty text, which leaves the copy field blank.
  return l && !(*l)[0].IsNull() ? text::TrimRight((*l)[0].ToText()) : std::string();
}

// After an authorised NF-e: the DANFE and its PDF (NF-e issue), the PDF under
// its final name in the company folder, and the mail to the client.
// The NumeroLanc of the work items, in order.
std::vector<int> LancamentosDoTrabalho(db::Connection& local) {
  std::vector<int> r;
  for (const ItemVendaTMP& i : LerItensTMP(local)) r.push_back(i.NumeroLanc);
  return r;
}

// The order matters: the DANFE is printed first, its PDF is then renamed, the attachments are
// gathered, and only then is the mail form opened with the finished message.
void DanfeEEmail(const ContextoVenda& ctx, const VendaEmCurso& venda) {
  const std::string ambiente = ExtraiCampo(33, "|", ctx.TextoEmpresa);
  const std::string pasta = PastaNFeEmpresa(PastaXMLNFe, ctx.CodEmpresa, ExtraiCampo(91, "|", ctx.TextoEmpresa), ctx.hoje);
  // With any other environment text nothing is printed or renamed, but the message is still built
  // and the mail form still opens.
  if (ambiente == "1 - PRODUÇÃO" || ambiente == "2 - HOMOLOGAÇÃO") {
    Chama(Slots().ImprimirDANFE);
    // The error-code form of create_directories does not throw, so a folder that cannot be created
    // does not stop the steps after the authorised NF-e here.
    std::error_code ec;
    std::filesystem::create_directories(paths::Resolve(pasta), ec);
    RenomearPDFNFe(pasta, ctx.tela.EmissaoNFe.ChaveAcesso, venda.NumeroDocumentoVenda);
  }
  // The public consultation page: installation setting EnderecoConsultaNFe.
  EmailVenda e = EmailNFe(ctx.cliente.Nome, venda.NumeroDocumentoVenda, ctx.tela.EmissaoNFe.ChaveAcesso,
                          ctx.tela.EmissaoNFe.Protocolo, pasta,
                          core::LeConfiguracao("EnderecoConsultaNFe", kEnderecoConsultaNFe));
  // The edition's attachments come through two callbacks: one tests whether a file exists, the
  // other prints the analysis certificate of one line. Folder errors in the test count as "no
  // file" instead of raising.
  AnexosEdicaoNFe(
      *ctx.principal, CampoCustomizacao(1), quinvo::NumeroVendaAtual, ctx.cliente.Nome, venda.NumeroDocumentoVenda,
      LancamentosDoTrabalho(*ctx.local),
      [](const std::string& arquivo) {
        std::error_code ec;
        return std::filesystem::is_regular_file(paths::Resolve(arquivo), ec);
      },
      [](int lanc, const std::string& grupo, const std::string& produto) {
        Chama(Slots().ImprimirCertificadoAnalise, 0, quinvo::NumeroVendaAtual, lanc, grupo, produto);
      },
      e.anexos, ctx.processa_mensagens);
  e.copia = EmailTransportadora(*ctx.principal, ctx.tela.DetalhesNFe.Transportadora);
  Chama(Slots().ApagarConsultasSituacaoNFe);
  // The wait window shows until the e-mail form has loaded its address lists.
  core::TEsperaScope espera;
  MostraEmail(e, "NFe", quinvo::NumeroVendaAtual, ctx.tela.DetalhesNFe.Transportadora);
}

// The companies offered the payment link: the installation setting
// LinkPagamentoEmpresas, company codes separated by ";".
bool LinkPagamentoOferecido(int cod_empresa) {
  // Each piece is trimmed and compared whole: with "1; 12" company 12 is offered the link and
  // company 2 is not. An empty setting matches no company, and "01" does not match company 1.
  for (const std::string& c : text::Split(core::LeConfiguracao("LinkPagamentoEmpresas"), ';'))
    if (text::Trim(c) == std::to_string(cod_empresa)) return true;
  return false;
}

// After a quote, order or voucher (or an invoice from an order) was stored.
void FinalizarDocumentoNoPrograma(const ContextoVenda& ctx, const VendaEmCurso& venda) {
  // Collects the facts of the stored document in `d` and the program's actions in `a`;
  // FinalizarDocumentoVenda decides which of them run. Several lambdas refer to `ctx`, so they
  // must not be kept beyond this call.
  DocumentoFinalizado d;
  d.orcamento = ctx.tela.Itens.GerarOrcamento;
  d.pedido = ctx.tela.Itens.GerarPedido;
  d.vale = ctx.tela.Itens.GerarVale;
  d.venda_de_pedido = venda.VendaDePedido;
  d.NumeroVenda = quinvo::NumeroVendaAtual;
  // The order number is read back from the stored sale. A missing row or a null leaves NumeroPedOS
  // at its default.
  if (const auto l = sql::Primeira(*ctx.principal, "SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = ?", {d.NumeroVenda});
      l && !(*l)[0].IsNull())
    d.NumeroPedOS = static_cast<int>((*l)[0].ToInt64());
  d.cliente = ctx.cliente.Nome;
  d.TextoCustomizacao = ctx.TextoCustomizacao;
  d.quelvix = ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix";
  for (const ItemVendaTMP& i : LerItensTMP(*ctx.local)) d.itens.push_back(i.NumeroLanc);
  SlotsVenda& s = Slots();
  AcoesFinalizacao a;
  // The edition's data module exists only in the edition "Quelvix".
  a.certificados = [&ctx, &s] {
    if (!MD_QW) return;
    if (sql::Primeira(*ctx.local, "SELECT 1 FROM VendasItensCert_QW"))
      Chama(s.ImprimirRotinaVenda, std::string("ImprimirCertificadoAnalise"), quinvo::NumeroVendaAtual);
    // The table is closed while its rows are deleted by SQL and opened again afterwards, so that
    // it shows the emptied state. The printing above has to come first, as it needs those rows.
    MD_QW->SQLite_Table1->Close();
    sql::Executa(*ctx.local, "DELETE FROM VendasItensCert_QW");
    MD_QW->SQLite_Table1->Open();
  };
  // The form is returned as its owner: it outlives ShowModal and is destroyed when the caller
  // drops the pointer. A shared_ptr<void> still deletes it as the form type it was made from.
  a.menu_ordem_servico = []() -> std::shared_ptr<void> {
    std::shared_ptr<sales::entry::TMenuVendasOrdemServicoForm1> f(new sales::entry::TMenuVendasOrdemServicoForm1(nullptr));
    f->ShowModal();
    return f;
  };
  a.imprimir = [&s](const std::string& rotina, int opcao) {
    // Without the print slot only the order routines have a substitute: "ImprimirPedido" goes to
    // ImprimirDocumentoVenda, while "ImprimirPedidoSimplificado" and all other names print
    // nothing.
    if (s.ImprimirRotinaVenda) s.ImprimirRotinaVenda(rotina, opcao);
    else if (rotina.starts_with("ImprimirPedido") && !rotina.starts_with("ImprimirPedidoSimplificado"))
      Chama(s.ImprimirDocumentoVenda);
  };
  a.confirmar = [](const std::string& p) {
    return ui::Dialogs().MessageBox(p, "Confirmação", ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK;
  };
  a.escolher_impressora = [] {
    ui::TPrintDialog dialogo(nullptr);
    const bool escolheu = dialogo.Execute();
    // The printer changes only when the dialog is accepted; after a cancel the earlier choice
    // stands, and the result tells the caller which happened.
    if (escolheu) NomeImpressoraCupom = dialogo.PrinterName;
    return escolheu;
  };
  a.cupom_com_linhas = [&ctx] { return sql::Primeira(*ctx.local, "SELECT 1 FROM VendasItensVLCupom").has_value(); };
  // The print routines read the choice of "GERAR PDF" from the options form
  // while they print: it stays until the document is finished.
  auto opcoes = std::make_shared<std::unique_ptr<TMenuVendasORVLPDForm1>>();
  a.menu_impressao = [&ctx, opcoes] {
    // The form sits in a unique_ptr inside a shared_ptr so that the lambda can be copied and all
    // copies see the same form. Showing the menu again replaces the form and frees the earlier
    // one.
    opcoes->reset(new TMenuVendasORVLPDForm1(nullptr, LinkPagamentoOferecido(ctx.CodEmpresa)));
    TMenuVendasORVLPDForm1* f = opcoes->get();
    f->ShowModal();
    // The second check box counts only while it is visible, so a mark on a hidden box does not
    // turn its option on.
    return OpcoesImpressaoDocumento{f->RadioButton2->Checked(), f->RadioButton3->Checked(), f->CheckBox1->Checked(),
                                    f->CheckBox2->Visible() && f->CheckBox2->Checked()};
  };
  a.link_existente = [&ctx](int numero) {
    return sql::Primeira(*ctx.principal, "SELECT FIRST 1 1 FROM VendasURLPagto WHERE NumeroVenda = ?", {numero})
        .has_value();
  };
  a.gerar_link_pagamento = [&s] {
    // Held by a raw pointer because the link service may delete the form itself; a smart pointer
    // here would then delete it a second time. After the service call `f` may only be compared,
    // not used, until the global is seen to still point to it.
    auto* f = new TVendasEnviarLinkPagtoForm1(nullptr);
    f->Edit1->Clear();
    Chama(s.GerarLinkPagamentoVenda);
    // The service frees the form after a failure (its own message shown).
    if (VendasEnviarLinkPagtoForm1 != f) return;
    f->ShowModal();
    delete core::MensagemEsperaForm1;  // when the form did not show
    delete f;
  };
  a.mensagem = [](const std::string& m) { ui::ShowMessage(m); };
  a.criar_pasta_pdf = [] {
    std::error_code ec;
    std::filesystem::create_directories(paths::Resolve("C:\\Quinvo\\PDF"), ec);
  };
  a.email = [](const EmailVenda& e) {
    // The wait window shows until the e-mail form has loaded its address lists.
    core::TEsperaScope espera;
    // No carrier is passed, so MostraEmail empties TransporteVenda for this mail.
    MostraEmail(e, "Vendas", quinvo::NumeroVendaAtual);
  };
  FinalizarDocumentoVenda(d, a);
}

}  // namespace

// Besides its parameters this reads the company and customization globals, so the company in use
// must be loaded first. A complement of ICMS/IPI and a posted invoice count as invoices even when
// the items page does not ask for one.
OpcoesRecalculo OpcoesDaVenda(const TelaVenda& tela, const ClienteVenda& cliente, const VendaEmCurso& venda) {
  OpcoesRecalculo o;
  o.nota_fiscal = tela.Itens.GerarNotaFiscal || tela.Cliente.LancamentoNotaFiscal || tela.Cliente.ComplementoICMSIPI;
  o.complemento = tela.Cliente.ComplementoICMSIPI;
  o.importacao = tela.Cliente.Importacao;
  o.usar_decimal_ipi = CampoCustomizacao(2) == "Sim";
  o.calc_reducao_icms = CampoCustomizacao(14);
  o.pis_empresa = NumeroTexto(ExtraiCampo(35, "|", TextoEmpresa));
  o.cofins_empresa = NumeroTexto(ExtraiCampo(36, "|", TextoEmpresa));
  o.cliente_desonerado = cliente.DesonerarICMS == "S";
  o.crt = CRTEmpresa;
  o.calculo = tela.CalculoNFe;
  // The CFOP of the last classified item is carried in, and the recalculation hands back a new one
  // that callers store in `venda`.
  o.cfop_anterior = venda.CFOPItemAtual;
  // Pending window messages are handled during the recalculation, which keeps the screen alive but
  // also means that other event handlers can run in the middle of it.
  o.antes_linha = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  return o;
}

// Reads all work lines into memory, recalculates them there and writes them back together. `venda`
// and the screen change only after the database work has succeeded.
ResultadoRecalculo RecalcularValoresItemNaBase(db::Connection& local, const OpcoesRecalculo& o, VendaEmCurso& venda) {
  std::vector<ItemVendaTMP> itens = LerItensTMP(local);
  // A transaction is opened only when none is active. Inside a caller's transaction nothing is
  // committed or rolled back here, so the caller must do so, also after an exception.
  const bool propria = !local.InTransaction();
  if (propria) local.StartTransaction();
  try {
    ResultadoRecalculo r = RecalcularItens(itens, o, [&](ItemVendaTMP& i) {
      // The line's tax-reform rows are updated from its new total within the same transaction as
      // the line, so both are kept or undone together.
      RecalcularTributosRTItem(local, {i.NumeroLanc, i.CodGrupo, i.CodProduto}, i.ValorTotalItem);
    });
    GravarItensTMP(local, itens);
    if (propria) local.Commit();
    // Set after the commit: if anything before it throws, `venda` keeps its earlier totals and
    // classification.
    venda.Totais = r.totais;
    venda.CFOPItemAtual = r.classificacao.CFOPItemAtual;
    venda.CalcularPISCOFINSItem = r.classificacao.CalcularPISCOFINSItem;
    venda.CFOPSemFinanceiro = r.classificacao.CFOPSemFinanceiro;
    // The freight is written to the screen only when the recalculation returned one; otherwise the
    // field keeps what the clerk typed.
    if (r.valor_frete && Slots().EscreverValorFrete) Slots().EscreverValorFrete(*r.valor_frete);
    // The items page shows the rows' count and the products and services.
    if (Slots().WriteItemCountAndTotal)
      Slots().WriteItemCountAndTotal(itens.size(), r.totais.TotalProdutosVenda + r.totais.TotalServicosVenda);
    return r;
  } catch (...) {
    // The second test covers a failure that has already ended the transaction, where a rollback
    // would have nothing to act on. The error goes on to the caller either way.
    if (propria && local.InTransaction()) local.Rollback();
    throw;
  }
}

// Raises an exception when a data module is missing, unlike the slot routines that return quietly.
// The connections are borrowed from the data modules, while screen, client, company texts and time
// are fixed at this moment.
ContextoVenda ContextoDoPrograma() {
  if (!MD || !MD_SQLite) throw Exception("Os bancos de dados da venda não estão abertos.");
  ContextoVenda ctx;
  ctx.principal = MD->ZConnection1;
  ctx.local = MD_SQLite->FDConnection1;
  ctx.tela = TelaAtual();
  ctx.cliente = ClienteAtual();
  ctx.CodEmpresa = CodEmpresaAtual;
  ctx.TextoEmpresa = TextoEmpresa;
  ctx.TextoCustomizacao = TextoCustomizacao;
  ctx.hoje = Date::Today();
  ctx.agora = TimePart(NowLocal());
  ctx.gravar_tributos_rt = GravarTributosReforma();
  ctx.processa_mensagens = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  return ctx;
}

void RecalcularValoresItem(TObject*) {
  if (!MD_SQLite) return;
  const TelaVenda tela = TelaAtual();
  RecalcularValoresItemNaBase(*MD_SQLite->FDConnection1, OpcoesDaVenda(tela, ClienteAtual(), VendaAtual), VendaAtual);
  // The rows were rewritten by SQL, so an open table must be refreshed to show the new amounts.
  if (MD_SQLite->TbVendasItensTMP->Active()) MD_SQLite->TbVendasItensTMP->Refresh();
}

// The event version: it closes both bound tables, lets the overload that takes a connection delete
// the rows, and opens them again. They are reopened after a failure too, or the items page would
// be left without its tables.
void LimparItensTMP(TObject*) {
  if (!MD_SQLite) return;
  db::Table* itens = MD_SQLite->TbVendasItensTMP;
  db::Table* cupom = MD_SQLite->TbVendasItensVLCupom;
  itens->Close();
  cupom->Close();
  try {
    LimparItensTMP(*MD_SQLite->FDConnection1);
  } catch (...) {
    itens->Open();
    cupom->Open();
    throw;
  }
  itens->Open();
  cupom->Open();
}

// Builds the context once and wires the callbacks to it. They hold references to `ctx` and `a`
// lives on this stack, so the conclusion has to finish within this call.
void ConcluirVenda(TObject* sender) {
  ContextoVenda ctx = ContextoDoPrograma();
  AcoesConclusao a;
  a.mensagem = [](const std::string& t) { ui::ShowMessage(t); };
  a.aviso = [](const std::string& t) { ui::Dialogs().MessageBox(t, "Aviso", ui::MB_OK | ui::MB_ICONINFORMATION); };
  a.pergunta_texto = [](const std::string& titulo, const std::string& pergunta) {
    return ui::InputBox(titulo, pergunta, "");
  };
  a.recalcular = [&] {
    // Uses the screen and client of the context, not a fresh reading, so the totals match the data
    // being stored.
    RecalcularValoresItemNaBase(*ctx.local, OpcoesDaVenda(ctx.tela, ctx.cliente, VendaAtual), VendaAtual);
  };
  SlotsVenda& s = Slots();
  a.imprimir_danfe = [&] { DanfeEEmail(ctx, VendaAtual); };
  a.imprimir_recibo = [&] {
    Chama(s.ImprimirRecibo);
    const EmailVenda e = EmailRecibo(ctx.cliente.Nome, VendaAtual.NumeroDocumentoVenda);
    // The wait window shows until the e-mail form has loaded its address lists.
    core::TEsperaScope espera;
    MostraEmail(e, "Vendas", quinvo::NumeroVendaAtual);
  };
  a.finalizar_documento = [&] { FinalizarDocumentoNoPrograma(ctx, VendaAtual); };
  a.confirmar = [](const std::string& p) {
    return ui::Dialogs().MessageBox(p, "Confirmação", ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK;
  };
  a.imprimir_rotina = [&s](const std::string& rotina) {
    if (s.ImprimirRotinaVenda) s.ImprimirRotinaVenda(rotina, 0);
  };
  // The certificate step of FinalizarDocumentoNoPrograma does nothing while MD_QW is null, so the
  // module has to be there before it. The test keeps an existing module from being created again.
  a.preparar_quelvix = [] {
    if (!MD_QW) new TMD_QW(nullptr);
  };
  a.nfse_padrao_nacional = NFSePadraoNacional;
  LigaPaginaNFSeNacional(a, s);
  a.imprimir_enviar_nfse = [](const NFSeConcluida& n) {
    SaidasNFSe saidas = SaidasNFSeDoPrograma();
    saidas.email = [](const EmailVenda& e) {
      // The wait window shows until the e-mail form has loaded its address lists.
      core::TEsperaScope espera;
      MostraEmail(e, "NFSe", quinvo::NumeroVendaAtual);
    };
    ImprimirEEnviarNFSe(n, saidas);
    // The company in use is read again before the wizard starts over.
    CarregaDadosEmpresa("CodEmpresa");
  };
  // Left unset when the slot is empty, so that the conclusion can see there is nothing to call.
  if (s.BotoesAposFalhaGravar) a.apos_falha_gravar = [&] { s.BotoesAposFalhaGravar(); };
  a.escolher_numero_livre = [](const std::vector<int>&) { return EscolherNumeroLivre(); };
  a.escolher_vendedor = [&ctx](const std::vector<VendedorCliente>& lista) {
    return EscolherVendedor(lista, ctx.cliente.CodCliente);
  };
  a.erro_gravar_documento = [] {
    std::unique_ptr<TVendasErroGravarForm1> f(new TVendasErroGravarForm1(nullptr));
    f->ShowModal();
  };
  a.limpar_temporarios = [] { ApagaXMLsAuxiliares("C:\\Quinvo\\TMP\\"); };
  a.reiniciar_pagina_cliente = [&] { Chama(s.ReiniciarPaginaCliente); };
  a.reiniciar_assistente = [&, sender] {
    if (MD_SQLite && MD_SQLite->TbVendasItensTMP->Active()) MD_SQLite->TbVendasItensTMP->Refresh();
    Chama(s.ReiniciarBotoesAssistente);
    Chama(s.Navegar, sender);
    Chama(s.LimparForm, sender);
  };
  // The NFS-e branch: page 0 and the form emptied first, then the caption
  // and the buttons; the client page stays as it is.
  a.reiniciar_assistente_nfse = [&, sender] {
    if (MD_SQLite && MD_SQLite->TbVendasItensTMP->Active()) MD_SQLite->TbVendasItensTMP->Refresh();
    Chama(s.Navegar, sender);
    Chama(s.LimparForm, sender);
    Chama(s.ReiniciarBotoesAssistente);
  };
  // VendaAtual is passed by reference and is the same object the callbacks above read, so a number
  // assigned during the conclusion is already visible when they print or mail.
  ConcluirVendaCom(ctx, VendaAtual, a);
}

void ClassificarItemPorCFOP() {
  // A sale that is no invoice needs no row; an invoice reads the current
  // row's CFOP (none on an empty work table).
  std::string cfop;
  if (OpcoesDaVenda(TelaAtual(), ClienteAtual(), VendaAtual).nota_fiscal && MD_SQLite &&
      MD_SQLite->TbVendasItensTMP->Active() && !MD_SQLite->TbVendasItensTMP->IsEmpty())
    cfop = LerItemTMP(*MD_SQLite->TbVendasItensTMP).CFOP;
  ClassificarItemDoCFOP(cfop);
}

// The previous CFOP goes into the classification before the new one replaces it, so the result can
// depend on the order in which items are classified. All three results stay in VendaAtual for the
// following steps.
void ClassificarItemDoCFOP(std::string_view cfop) {
  const TelaVenda tela = TelaAtual();
  const OpcoesRecalculo o = OpcoesDaVenda(tela, ClienteAtual(), VendaAtual);
  const ClassificacaoCFOP c = ClassificarCFOP({o.nota_fiscal, cfop, o.pis_empresa, o.cofins_empresa,
                                              o.cliente_desonerado, VendaAtual.CFOPItemAtual});
  VendaAtual.CFOPItemAtual = c.CFOPItemAtual;
  VendaAtual.CalcularPISCOFINSItem = c.CalcularPISCOFINSItem;
  VendaAtual.CFOPSemFinanceiro = c.CFOPSemFinanceiro;
}

// The sender's version: it gathers the removal's data from the current row and screen, then calls
// the overload that takes a RemocaoItem. Without a current row nothing happens.
void ExcluirItemVenda(TObject*) {
  if (!MD || !MD_SQLite) return;
  db::Table* t = MD_SQLite->TbVendasItensTMP;
  if (!t->Active() || t->IsEmpty()) return;
  const TelaVenda tela = TelaAtual();
  RemocaoItem r;
  r.principal = MD->ZConnection1;
  r.local = MD_SQLite->FDConnection1;
  // Has to be read before the table is closed below, since it is the only link to the row the
  // clerk chose.
  r.NumeroLanc = t->FieldByName("NumeroLanc")->AsInteger();
  r.NumeroVendaEmAberto = VendaAtual.NumeroVendaEmAberto;
  r.gerar_vale = tela.Itens.GerarVale;
  r.complemento = tela.Cliente.ComplementoICMSIPI;
  r.quelvix = CampoCustomizacao(1) == "Quelvix";
  r.recalcular = [&] {
    // OrigemChamada keeps this value after the removal; code that tests it later sees "VLP" until
    // something else sets it.
    OrigemChamada = "VLP";
    RecalcularValoresItemNaBase(*r.local, OpcoesDaVenda(tela, ClienteAtual(), VendaAtual), VendaAtual);
  };
  // Closed during the removal, which works on the same rows through the connection, and reopened
  // on success and failure alike.
  t->Close();
  try {
    vendas::ExcluirItemVenda(r, VendaAtual);
  } catch (...) {
    t->Open();
    throw;
  }
  t->Open();
}

void VerificarVendedorDoCliente(TObject*) {
  if (!MD) return;
  db::Query& q = *MD->ZQyCadClientes;
  std::vector<int> clientes;
  // The loop below moves the cursor to the end, so the position is remembered first. Zero stands
  // for "no row".
  const int atual = q.Active() && !q.IsEmpty() ? q.RecNo() : 0;
  if (q.Active())
    for (q.First(); !q.Eof(); q.Next()) clientes.push_back(q.FieldByName("CodCliente")->AsInteger());
  const VerificacaoVendedor v = vendas::VerificarVendedorDoCliente(*MD->ZConnection1, IDPKUsuarioLogado, clientes);
  if (!v.mensagem.empty()) ui::ShowMessage(v.mensagem);
  if (!v.aceito) {
    // Closed before the abort so that no refused client remains current: ClienteAtual then returns
    // an empty one. Abort raises a silent exception, which also stops the caller.
    q.Close();
    Abort();
  }
  if (!q.Active() || q.IsEmpty()) return;
  // The check returns a position counted from 0 in the collected list, while RecNo counts from 1:
  // position 2 becomes record 3. Without a deciding client the query returns to the row it was on.
  q.SetRecNo(v.cliente ? static_cast<int>(*v.cliente) + 1 : atual);
}

void RegistrarRotinasPostagem() {
  SlotsVenda& s = Slots();
  // Wrapped in a lambda because ExcluirItemVenda is overloaded and the bare name would be
  // ambiguous. ConcluirVenda and other names with a single version are assigned directly.
  s.ExcluirItemVenda = [](TObject* sender) { ExcluirItemVenda(sender); };
  s.CarregarLancamentoEmAberto = CarregarLancamentoEmAberto;
  s.MontarParcelas = [](const Date& primeiro, int intervalo, const std::vector<double>& valores,
                        const std::string& numero_documento) {
    EntradaGradeParcelas e;
    e.qtde_parcelas = std::to_string(valores.size());
    e.intervalo_dias = std::to_string(intervalo);
    e.vencimento = primeiro;
    e.numero_documento = numero_documento;
    e.vencto_faturas = CampoCustomizacao(4);
    if (MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty())
      if (db::Field* f = MD->ZQyCadClientes->FindField("DiaFaturamento")) e.dia_faturamento = text::Trim(f->AsString());
    GradeParcelas g = MontarGradeParcelas(e);
    // The grid supplies numbers and due dates, but the caller's amounts replace its values, as
    // text with a decimal comma: 1234.5 becomes "1234,50". The double bound guards against a grid
    // and a list of different lengths.
    for (size_t i = 0; i < g.parcelas.size() && i < valores.size(); ++i)
      g.parcelas[i].Valor = number::FixedDecimal(valores[i], 2, ',');
    // The build leaves the sale on the row after the last installment, or on
    // the last one when it took the remainder, and its due date one interval on.
    VendaAtual.QtdeParcelas = g.qtde_parcelas;
    VendaAtual.VencimentoParcela = g.vencimento;
    VendaAtual.LinhaParcela = g.linha_parcela;
    // With a positive difference and amounts 33.33, 33.33 and 33.34, the current row becomes 3 and
    // the difference 33.34, the last installment's amount.
    if (VendaAtual.DiferencaParcelas > 0 && !valores.empty() && g.qtde_parcelas > 0) {
      VendaAtual.LinhaParcela = g.qtde_parcelas;
      VendaAtual.DiferencaParcelas = valores.back();
    }
    return g.parcelas;
  };
  s.VerificarVendedorDoCliente = [](TObject* sender) { VerificarVendedorDoCliente(sender); };
  s.ReutilizarItens = ReutilizarItensDoDocumento;
  s.CopiarTributosRTItemParaTMP = [](int numero_venda, int lanc_origem, const std::string& grupo,
                                     const std::string& produto, int novo_lanc) {
    if (!MD || !MD_SQLite) return;
    CopiarTributosRTItemParaTMP(*MD->ZConnection1, *MD_SQLite->FDConnection1, numero_venda,
                                {lanc_origem, grupo, produto}, novo_lanc);
  };
  s.AbrirNumeroNotaFiscal = [](TObject* sender) { AbrirNumeroNotaFiscal(sender); };
  s.LocalizarCliente = [] { LocalizarCliente(); };
  s.LocalizarClientesDoVendedor = [](const std::string& texto) {
    if (!MD) return;
    const std::string m = vendas::LocalizarClientesDoVendedor(*MD->ZConnection1, IDPKUsuarioLogado, texto);
    if (!m.empty()) ui::ShowMessage(m);
  };
  s.CarregarClientesDoVendedor = [] {
    // Cleared before the database test, so that a closed database leaves an empty list and not the
    // clients of an earlier seller.
    VendaAtual.ClientesDoVendedor.clear();
    if (MD) VendaAtual.ClientesDoVendedor = vendas::ClientesDoVendedor(*MD->ZConnection1, IDPKUsuarioLogado);
  };
  s.VerificarNumeroNFeEmUso = [] {
    if (!MD) return;
    if (const auto m = NumeroNFeEmUso(*MD->ZConnection1, CodEmpresaAtual, VendaAtual.NumeroDocumentoVenda,
                                      text::Trim(ExtraiCampo(33, "|", TextoEmpresa)))) {
      // A returned value means the number cannot be used, even when its text is empty: the message
      // is then skipped, but the abort still follows.
      if (!m->empty()) ui::Dialogs().MessageBox(*m, "Informação", ui::MB_OK | ui::MB_ICONINFORMATION);
      Abort();
    }
  };
  s.ReservarNumeroNFe = [](const std::string& previsto) -> std::string {
    // Without a database nothing is reserved and the expected number is returned as it came.
    if (!MD) return previsto;
    const NumeroReservado r =
        vendas::ReservarNumeroNFe(*MD->ZConnection1, CodEmpresaAtual, previsto, VendaAtual.NumeroNFeReservado,
                                  DescricaoVenda(ClienteAtual(), &VendaAtual));
    // Stored before the exception below, so the reservation is not lost. If 120 was expected and
    // 121 was reserved, the call fails with the notice, but VendaAtual holds 121 and the next call
    // passes it in as the number already reserved.
    VendaAtual.NumeroNFeReservado = r.numero;
    VendaAtual.NumeroDocumentoVenda = std::to_string(r.numero);
    // The number the clerk saw went to another station: nothing is built
    // under it; the error box says which number the NF-e took instead.
    if (!r.aviso.empty()) throw Exception(r.aviso);
    return VendaAtual.NumeroDocumentoVenda;
  };
  s.AbandonarNumeroNFe = [] {
    // The state is copied and cleared before anything else, so a second call finds 0 and returns,
    // and an error further down does not leave the number marked as reserved in VendaAtual.
    const int numero = VendaAtual.NumeroNFeReservado;
    const bool enviada = VendaAtual.NFeEnviada;
    VendaAtual.NumeroNFeReservado = 0;
    VendaAtual.NFeEnviada = false;
    if (!MD || numero <= 0) return;
    const std::string pergunta =
        vendas::AbandonarNumeroNFe(*MD->ZConnection1, CodEmpresaAtual, numero, VendaAtual.StatusRetornoNFe, enviada);
    if (pergunta.empty() ||
        ui::Dialogs().MessageBox(pergunta, "Confirmação", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
      return;
    // The voiding screen, with the number filled in.
    const core::FabricaModulo fabrica = core::FabricaDoModulo("TInutilizarNumeroForm1");
    // The screen is looked up by its name, so an installation that did not register it gets a
    // message in place of the form.
    if (!fabrica) {
      ui::ShowMessage("A tela de inutilização de números não está disponível nesta instalação.");
      return;
    }
    std::unique_ptr<ui::TForm> tela(fabrica(nullptr));
    // The form's own OnShow is kept and run first; filling the fields before it could let it
    // overwrite them. The raw pointer `t` stays valid because the event fires while `tela` still
    // owns the form.
    const ui::TNotifyEvent propria = tela->OnShow;
    ui::TForm* t = tela.get();
    tela->OnShow = [propria, t, numero](TObject* s) {
      if (propria) propria(s);
      // Both fields get the same number, so 57 is entered as 57 and 57. A control the form does
      // not have is skipped.
      for (const char* nome : {"Edit1", "Edit2"})
        if (auto* e = t->Find<ui::TEdit>(nome)) e->SetText(std::to_string(numero));
      if (auto* um = t->Find<ui::TRadioButton>("RadioButton1")) um->SetChecked(true);
    };
    tela->ShowModal();
  };
  s.ConferirContadorNF = [] {
    // The counters table is read again and put on the company's row whoever calls.
    if (MD_Tb) {
      db::Table& contadores = *MD_Tb->ZTbNumeroNF;
      if (contadores.Active()) contadores.Close();
      contadores.Open();
      contadores.Locate("CodEmpresa", db::Value(CodEmpresaAtual));
    }
    // The check and its message belong to these two origins only; other callers just get the
    // counters table reread and positioned.
    if (!MD || (OrigemChamada != "V1" && OrigemChamada != "VWS")) return;
    const TelaVenda tela = TelaAtual();
    if (const auto m = vendas::ConferirContadorNF(*MD->ZConnection1, CodEmpresaAtual, tela.Cliente.LancamentoRecibo,
                                                  tela.Cliente.Movimento))
      ui::Dialogs().MessageBox(*m, "Informação", ui::MB_OK | ui::MB_ICONINFORMATION);
  };
  s.ClassificarItemPorCFOP = ClassificarItemPorCFOP;
  s.AliquotaICMSPorUFCliente = [] {
    if (!MD) return;
    VendaAtual.Aliquotas.AliquotaICMSTabela =
        AliquotaICMSPorUFCliente(*MD->ZConnection1, ClienteAtual(), ExtraiCampo(8, "|", TextoEmpresa));
  };
  s.AliquotaICMSPorUFOrigem = [] {
    if (!MD) return;
    // The internal rate of the client's state fills both fields, whereas the slot above changes
    // only AliquotaICMSTabela.
    VendaAtual.Aliquotas.AliquotaICMSTabela = AliquotaICMSInternaUFCliente(*MD->ZConnection1, ClienteAtual());
    VendaAtual.Aliquotas.AliquotaInternaDestino = VendaAtual.Aliquotas.AliquotaICMSTabela;
  };
  s.CalcularAliquotaICMSInterestadual = [] {
    if (!MD) return;
    CalcularAliquotaICMSInterestadual(*MD->ZConnection1, ClienteAtual(), ExtraiCampo(8, "|", TextoEmpresa),
                                      CampoCustomizacao(21), VendaAtual.Aliquotas);
  };
  s.ConcluirVenda = ConcluirVenda;
  s.LimparItensTMP = [](TObject* sender) { LimparItensTMP(sender); };
  s.RecalcularValoresItem = RecalcularValoresItem;
}

namespace {
// Initialising this constant runs the registration when the module loads, before the databases are
// open. RegistrarRotinasPostagem may therefore only store functions; anything that needs MD or
// VendaAtual has to stay inside the lambdas.
const bool kRegistrado = (RegistrarRotinasPostagem(), true);
}  // namespace

}  // namespace quinvo::vendas
