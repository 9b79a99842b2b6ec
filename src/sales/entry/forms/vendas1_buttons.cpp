// The wizard's buttons and item commands (TVendas1Form1): cancel, back,
// next, conclude, the order turned into an NF-e, the items imported from an
// NF-e XML, saved and taken up again, and the reset and closing of the form.
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas1_pages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "core/company/company_settings.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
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
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/base/exception.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/certificate_rows.h"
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

// The copy rule of the company in use, read when a command asks (the
// company may have been changed or edited since the wizard opened).
RegraCopiaItens RegraCopia() { return MD ? LeRegraCopiaItens(*MD->ZConnection1, CodEmpresaAtual) : RegraCopiaItens{}; }
// Asked by the import, save and take-back commands; reusing the items of an issued document has
// its own test, which also looks at the user.
bool CopiaBloqueada() { return RegraCopia().bloqueada; }

// A page form emptied for the next sale: its edit and combo boxes, memos and
// check boxes (and its radio buttons when `radios`).
void EsvaziaControles(ui::TForm* f, bool radios) {
  // A page that was not created yet comes in as null and needs no emptying.
  if (!f) return;
  // Goes through the components by type, so a control added to a page later is emptied as well,
  // without a list of names to maintain.
  for (TComponent* c : f->ComponentList()) {
    if (auto* combo = dynamic_cast<TComboBox*>(c)) {
      // Index and text are both reset, because a combo box that accepts typing can hold text that
      // belongs to no entry.
      combo->SetItemIndex(-1);
      combo->SetText("");
    } else if (auto* edit = dynamic_cast<TEdit*>(c)) {
      edit->SetText("");
    } else if (auto* memo = dynamic_cast<TMemo*>(c)) {
      memo->Clear();
    } else if (auto* check = dynamic_cast<TCheckBox*>(c)) {
      check->SetChecked(false);
    } else if (auto* radio = dynamic_cast<TRadioButton*>(c); radio && radios) {
      radio->SetChecked(false);
    }
  }
}

}  // namespace

// Undoes the sale after a confirmation. Goods with an items page and services with their page each
// have their own way back to page 0; the LimparForm at the end also covers a cancel before either
// page exists.
void TVendas1Form1::SpeedButton1Click(TObject*) {
  if (!Confirmacao("Ao CANCELAR A OPERAÇÃO, todo e qualquer lançamento novo ou "
                   "correção não será gravada.\r\r"
                   "Confirma o CANCELAMENTO DA OPERAÇÃO?"))
    return;
  // Type and movement are read before anything is emptied, because they choose the branch.
  const TipoVenda tipo = Tipo();
  const std::string mov = PaginaCliente->ComboBox1->Text();
  // The NF-e number this sale took leaves no gap behind it.
  vendas::Chama(Slots().AbandonarNumeroNFe);
  if ((mov == "ENTRADA" || mov == "SAÍDA") && Pagina(kPaginaItens)) {
    if (TemItens()) {
      {
        core::TEsperaScope espera;
        // The stock goes back while the lines are still in the work table; emptying it first would
        // leave nothing to return. LerTela also has to see the items page before it is reset.
        DevolveEDescartaItens(true, LerTela().Itens.GerarVale);
        // Has to run before LimparForm, which destroys the issue page whose Edit3 holds the path
        // of the XML.
        AfastaXMLNFeGerado();
      }
      vendas::Chama(Slots().LimparItensTMP, this);
      // The advance payments sit in a work table of their own and are deleted separately from the
      // items.
      if (MD_SQLite) MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasNFAntecPagto");
      Panel3->SetCaption("");
      // Back to the state of a sale without lines: deleting and concluding are out of reach, and
      // button 4 works again.
      SpeedButton2->SetVisible(false);
      SpeedButton3->SetEnabled(false);
      SpeedButton4->SetEnabled(true);
      SpeedButton5->SetEnabled(false);
    }
    // Navegar goes by PaginaVenda, so the number is set before the call.
    VendaAtual.PaginaVenda = 0;
    Navegar(this);
    LimparForm(this);
  } else if (VendaTipoServico(tipo) && Pagina(kPaginaServicos)) {
    LimparForm(this);
    VendaAtual.PaginaVenda = 0;
    Navegar(this);
    SpeedButton2->SetVisible(false);
    SpeedButton3->SetEnabled(false);
    SpeedButton4->SetEnabled(true);
    SpeedButton5->SetEnabled(false);
    PaginaCliente->SpeedButton2Click(this);
  }
  LimparForm(this);
}

// Finds the generated file through the issue page; if that page was never opened, no XML is known
// here and nothing is moved.
void TVendas1Form1::AfastaXMLNFeGerado() {
  ui::TForm* emissao = Pagina(kPaginaEmissaoNFe);
  auto* caixa = emissao ? emissao->Find<TEdit>("Edit3") : nullptr;
  if (!caixa) return;
  // The fourth argument is true only when field 91 of the company text is exactly "SIM".
  AfastaXMLNFe(caixa->Text(), PastaXMLNFe, CodEmpresaAtual, ExtraiCampo(91, "|", TextoEmpresa) == "SIM",
               Date::Today());
}

void TVendas1Form1::SpeedButton2Click(TObject* s) {
  // With no lines there is nothing to delete, so the question is not asked either.
  if (!TemItens()) return;
  if (!Confirmacao("Confirma a exclusão do PRODUTO?")) return;
  vendas::Chama(Slots().ExcluirItemVenda, s);
  // A complement loses all its lines: its base value is typed again.
  if (PaginaCliente->RadioButton6->Checked())
    if (ui::TForm* itens = Pagina(kPaginaItens))
      if (auto* base = itens->Find<TEdit>("Edit22"); base && base->CanFocus()) base->SetFocus();
}

// Makes the four check boxes exclusive: "CheckBox2" ends checked and 3, 4 and 5 cleared. A name
// outside the list would clear all four, and the argument must not be null, since it is compared
// as a string.
void TVendas1Form1::MarcaGerarItens(const char* marcada) {
  ui::TForm* itens = Pagina(kPaginaItens);
  if (!itens) return;
  for (const char* nome : {"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"})
    if (auto* c = itens->Find<TCheckBox>(nome)) c->SetChecked(std::string_view(nome) == marcada);
}

// Takes the order back one page, switches the choices to an NF-e and comes forward again, so the
// pages are passed through with the new choices. From page 2 the calls to Navegar see 1 going
// back, 1 going forward and 2.
void TVendas1Form1::PedidoParaNFe() {
  SpeedButton4->SetEnabled(true);
  SpeedButton5->SetEnabled(false);
  --VendaAtual.PaginaVenda;
  // Tells Navegar that this step goes back; "Avançar" is restored right after, because the two
  // calls further down go forward.
  VendaAtual.DirecaoNavegacao = "Voltar";
  Navegar(this);
  VendaAtual.DirecaoNavegacao = "Avançar";
  // The choices change between the backward and the forward step, so the pages are entered again
  // with the NF-e already selected.
  PaginaCliente->RadioButton3->SetChecked(false);
  PaginaCliente->RadioButton1->SetChecked(true);
  MarcaGerarItens("CheckBox2");
  if (ui::TForm* itens = Pagina(kPaginaItens)) {
    // The label and the combo box are hidden and button 5 of the items page is disabled for the
    // rest of this sale; any of them missing is skipped.
    for (const char* nome : {"Label20", "ComboBox5"})
      if (auto* c = itens->Find<TControl>(nome)) c->SetVisible(false);
    if (auto* b = itens->Find<TControl>("SpeedButton5")) b->SetEnabled(false);
    // The complete entry, in front.
    for (const char* nome : {"GroupBox_Compl", "GroupBox_Simpl", "GroupBox_ComplICMSIPI"})
      if (auto* g = itens->Find<TControl>(nome)) g->SetVisible(std::string_view(nome) == "GroupBox_Compl");
    // The flags must agree with the group box just brought to the front, which is the complete
    // entry.
    VendaAtual.LancamentoSimplificado = false;
    VendaAtual.ModoLancamentoItens = 0;
  }
  Navegar(this);
  ++VendaAtual.PaginaVenda;
  Navegar(this);
  // Set last: the conclude button clears this flag before it calls here, and from now on the sale
  // counts as one that came from an order.
  VendaAtual.VendaDePedido = true;
}

void TVendas1Form1::SpeedButton5Click(TObject* s) {
  // Without text in the client page's Edit1 there is no sale to conclude.
  if (PaginaCliente->Edit1->Text().empty()) return;
  core::ComTransparencia(Cobertura(this), [&] {
    // One reading of the screen serves all the decisions below, so they agree with each other.
    const vendas::TelaVenda tela = LerTela();
    if (!tela.Cliente.LancamentoRecibo && !tela.Cliente.MovimentoNFSe() && tela.Itens.GerarPedido) {
      // Cleared at each conclusion of an order, so a mark from an earlier one does not remain.
      VendaAtual.VendaDePedido = false;
      if (vendas::CampoCustomizacao(30) == "Sim") {
        // The answer is copied out and the dialog destroyed at the end of the block, before
        // PedidoParaNFe moves the pages.
        bool emitir = false;
        {
          auto menu = std::make_unique<TVendasFinalizaPedEmiteNFeForm1>(this);
          menu->ShowModal();
          emitir = menu->RadioButton1->Checked();
        }
        if (emitir) {
          // The return that follows leaves the lambda without concluding: the user first completes
          // the NF-e and presses the button again.
          PedidoParaNFe();
          return;
        }
      }
    }
    if (!tela.Cliente.LancamentoRecibo) {
      // The service test comes second, so "NFSe" wins if both hold; a receipt skips this block and
      // keeps the previous value.
      if (tela.Itens.GerarNotaFiscal) OrigemChamada = "NFe";
      if (tela.Cliente.MovimentoNFSe()) OrigemChamada = "NFSe";
      // A return of issued NF-e: their sales lose their receivables first.
      if (PaginaCliente->ComboBox1->Text() == "ENTRADA" && MD && MD_SQLite)
        AfastaCobrancasReferenciadas(*MD->ZConnection1, *MD_SQLite->FDConnection1,
                                     [] { Application->ProcessMessages(); });
    }
    // Reached by receipts, invoices and orders that stay orders; the conclusion itself is the work
    // of the slot.
    vendas::Chama(Slots().ConcluirVenda, s);
  });
}

// Loads the lines of an NF-e file into the item work tables and has their values recalculated. The
// file is chosen, measured and read completely before the first table is touched.
void TVendas1Form1::ImportarItensdoXML1Click(TObject* s) {
  if (CopiaBloqueada()) {
    ShowMessage("Acesso não permitido!");
    return;
  }
  // Empties the earlier choice, since the dialog object is kept between imports.
  OpenDialog1->FileName.clear();
  OpenDialog1->Title = "Selecione a NFE";
  OpenDialog1->DefaultExt = "*.XML";
  OpenDialog1->Filter = "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  if (!OpenDialog1->Execute()) return;
  Application->ProcessMessages();
  // The size is checked before anything is read; a file whose size cannot
  // be taken is left to the component, which reports it with its own error.
  std::error_code erro;
  // This overload reports a failure in erro instead of throwing, which is why the test below looks
  // at erro before the size.
  const auto tamanho = std::filesystem::file_size(OpenDialog1->FileName, erro);
  // A file of exactly the limit still passes. The message turns bytes into whole megabytes:
  // 5,242,880 would read as 5 MB.
  if (!erro && tamanho > kLimiteXMLItens)
    throw Exception("O arquivo XML é maior que o permitido (" + std::to_string(kLimiteXMLItens / (1024 * 1024)) +
                    " MB).");
  // The NF-e component reads the file; its documents stay in its list.
  nfe::TNotasFiscais& notas = CriaMD_Comum(nullptr)->FiscNFe1->NotasFiscais();
  // Emptied first, so that the items read below come from this file alone and not from one loaded
  // earlier.
  notas.Clear();
  notas.LoadFromFile(OpenDialog1->FileName, false);
  OpcoesImportacaoXML o;
  o.importacao = PaginaCliente->RadioButton7->Checked();
  o.edicao_jx = vendas::CampoCustomizacao(1) == "JX";
  o.hoje = Date::Today();
  // An error in the contents surfaces here, while the work tables still hold their old rows and
  // statements.
  std::vector<ItemImportado> itens = LerItensXML(notas, o);
  // The eight detail work tables: reopened by NumeroLanc around the write and
  // closed after it (each back to its own statement); closed also when the
  // file gave no item.
  std::vector<std::pair<db::Query*, std::string>> detalhes;
  if (MD_SQLite)
    for (const char* tabela : {"VendasItensIS", "VendasItensIBSCBS", "VendasItensCredPresOper", "VendasItensCredPresIBS",
                               "VendasItensCredPresCBS", "VendasItensCompraGov", "VendasItensTransfCred",
                               "VendasItensCredPresIBSZFM"})
      if (auto* q = dynamic_cast<db::Query*>(MD_SQLite->FindComponent(std::string("Qy") + tabela))) {
        // The statement is saved before it is replaced; the loop at the end puts it back from this
        // list.
        detalhes.emplace_back(q, q->SQL.Text());
        q->Close();
        if (!itens.empty()) {
          q->SQL = std::string("select * from ") + tabela + " order by NumeroLanc";
          q->Open();
        }
      }
  if (!itens.empty() && MD && MD_SQLite) {
    // The item table is closed while the rows are written over the connection and reopened only if
    // it was open, so the grid shows the new lines and a closed table stays closed.
    db::Table* t = ItensTMP();
    const bool aberta = t && t->Active();
    if (aberta) t->Close();
    // The list is moved into the call, so itens must not be used after this.
    GravarItensImportados(*MD->ZQuery1, *MD_SQLite->FDConnection1, std::move(itens));
    if (aberta) t->Open();
  }
  for (auto& [q, sql] : detalhes) {
    q->Close();
    q->SQL = sql;
  }
  // Set before the recalculation so that the slot sees this origin.
  OrigemChamada = "VLP";
  vendas::Chama(Slots().RecalcularValoresItem, s ? s : this);
}

// Puts the current lines aside in the local work database, where the take-back command finds them
// later; the sale itself is not changed.
void TVendas1Form1::SalvarItenspararesgatar1Click(TObject*) {
  if (CopiaBloqueada()) {
    ShowMessage("Acesso não permitido!");
    return;
  }
  if (!TemItens() || !MD_SQLite) {
    ShowMessage("Não existe dados para salvar!");
    return;
  }
  SalvarItensCopia(*MD_SQLite->FDConnection1);
  if (vendas::CampoCustomizacao(1) == "Quelvix") {
    // The pointer is not assigned here: the constructor registers the module in MD_QW, on which
    // the take-back command relies.
    if (!MD_QW) new TMD_QW();
    SalvarCertificadosCopia(*MD_SQLite->FDConnection1);
  }
  ShowMessage("Itens salvos com sucesso!");
}

// Brings the saved lines into the sale: the present lines are discarded with their stock returned,
// the saved ones are read, and their stock and rows are written together.
void TVendas1Form1::ResgatarItenssalvos1Click(TObject* s) {
  if (CopiaBloqueada()) {
    ShowMessage("Acesso não permitido!");
    return;
  }
  if (!MD || !MD_SQLite) return;
  // The lines discarded give their stock back first; the lines taken back
  // that lower stock take theirs, so the stock matches the lines.
  DevolveEDescartaItens(true);
  vendas::Chama(Slots().LimparItensTMP, s ? s : this);
  db::Connection& local = *MD_SQLite->FDConnection1;
  // Read after the clearing, so it holds only what is still in the table.
  const std::vector<vendas::ItemVendaTMP> atuais = vendas::LerItensTMP(local);
  std::vector<vendas::ItemVendaTMP> resgatados = ItensCopiaResgatar(local, atuais);
  // Leaves before the table is closed and the transactions begin; the earlier lines are already
  // gone by then.
  if (resgatados.empty()) return;
  db::Table* t = ItensTMP();
  const bool aberta = t && t->Active();
  if (aberta) t->Close();
  // Stock lives in the main database and the lines in the local one, so each needs its own
  // transaction. An error before the two commits leaves both uncommitted.
  registries::sql::Transaction principal(*MD->ZConnection1);
  registries::sql::Transaction trabalho(local);
  // The write takes the complete list, not only the additions: 2 lines still present and 3 taken
  // back make 5.
  std::vector<vendas::ItemVendaTMP> todas = atuais;
  for (const auto& i : resgatados) {
    TomaEstoqueItem(*MD->ZConnection1, i);
    todas.push_back(i);
  }
  vendas::GravarItensTMP(local, todas);
  const bool quelvix = vendas::CampoCustomizacao(1) == "Quelvix";
  if (quelvix) {
    if (!MD_QW) new TMD_QW();
    // Closed while its rows are replaced and reopened only after the commits, so it shows the
    // finished result.
    MD_QW->SQLite_Table1->Close();
    ResgatarCertificadosCopia(local);
  }
  // The lines are committed before the stock; if this commit throws, the stock change is not
  // committed either.
  trabalho.Commit();
  principal.Commit();
  if (aberta) t->Open();
  if (quelvix) MD_QW->SQLite_Table1->Open();
}

// Asks for a document number and its kind, then has the slot copy that document's items into the
// sale.
void TVendas1Form1::ReutilizarItensdeumaNFouPedidosEmitida1Click(TObject* s) {
  if (!PodeReutilizarItens(RegraCopia(), UsuarioLogado)) {
    ShowMessage("Acesso não permitido!");
    return;
  }
  auto fabrica = core::FabricaDoModulo("TVendasNumeroNFForm1");
  if (fabrica) {
    // The pointer owns the prompt, so its boxes can still be read after ShowModal and the form is
    // freed at the end of the block.
    std::unique_ptr<ui::TForm> prompt(fabrica(this));
    prompt->ShowModal();
    auto* numero = prompt->Find<TEdit>("Edit1");
    auto* nf = prompt->Find<TRadioButton>("RadioButton1");
    auto* pedido = prompt->Find<TRadioButton>("RadioButton2");
    // Needs a number and one of the two kinds. The first argument tells them apart: "1520" with
    // RadioButton2 checked passes false and "1520", an order.
    if (numero && !numero->Text().empty() && ((nf && nf->Checked()) || (pedido && pedido->Checked())))
      vendas::Chama(Slots().ReutilizarItens, nf && nf->Checked(), numero->Text());
  }
  // Runs even if the prompt was left without a number, so the values on the page are recalculated
  // in either case.
  vendas::Chama(Slots().RecalcularValoresItem, s ? s : this);
  if (MD) {
    // These queries are shared with the rest of the program. The first two also lose their
    // statement, while ZQyCadProdutos keeps its own and can simply be opened again.
    for (db::Query* q : {MD->ZQuery2, MD->ZQuery3, MD->ZQyCadProdutos}) q->Close();
    MD->ZQuery2->SQL.Clear();
    MD->ZQuery3->SQL.Clear();
  }
}

// Returns the pages and the sale state to those of a new sale. It does not set PaginaVenda; a
// caller that wants the first page sets it and navigates itself.
void TVendas1Form1::LimparForm(TObject* s) {
  if (Pagina(kPaginaItens)) {
    vendas::Chama(Slots().LimparItensTMP, s);
    // The items page back to the empty page of a new sale: its boxes, count
    // and total.
    vendas::Chama(Slots().AjustarPaginaItens);
  }
  // Radio buttons keep their choice on these two pages; only the calculation page below has them
  // cleared.
  for (const char* pagina : {kPaginaServicos, kPaginaRecibos})
    EsvaziaControles(Pagina(pagina), false);
  if (ui::TForm* calculo = Pagina("TVendasCalcularNFeForm1")) {
    EsvaziaControles(calculo, true);
    if (MD_SQLite) {
      // Closed before its rows are deleted over the connection, so no open cursor keeps showing
      // them.
      if (db::Table* st = MD_SQLite->Tabela("VendasCalcSBTrib")) st->Close();
      MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasCalcSBTrib");
    }
  }
  for (const char* destruida :
       {"TVendasDetalhesOSPedValeForm1", kPaginaVencimentos, "TVendasDetalhesNFeForm1", kPaginaEmissaoNFe}) {
    // These pages are destroyed rather than emptied. All references go with them: atual_ is set to
    // null if it points at the page, and the entries in extensoes_ and paginas_ are removed, so
    // Pagina cannot return a deleted form.
    auto it = paginas_.find(destruida);
    if (it == paginas_.end()) continue;
    if (atual_ == it->second) atual_ = nullptr;
    extensoes_.erase(it->second);
    delete it->second;
    paginas_.erase(it);
  }
  // Only hidden: the page and its contents stay for the next use.
  if (ui::TForm* nfse = Pagina("TVendasWebServiceNFSeForm1")) nfse->Hide();
  // The registries and the labels again, within the user's rights.
  ItemMenu("Ferramentas1")->SetEnabled(true);
  ItemMenu("ImprimirEtiquetas1")->SetEnabled(true);
  // Has to follow the two lines that enable the menus, because it takes away again what the user
  // may not use.
  DireitosDoMenu();
  // Instalments, joined sale, loaded entry and freight belong to the sale just left; any value
  // remaining would carry over into the next one.
  VendaAtual.QtdeParcelas = 0;
  VendaAtual.ValorParcela = 0;
  VendaAtual.DiferencaParcelas = 0;
  VendaAtual.NumeroVendaJuntada = 0;
  VendaAtual.LancamentoCarregado = 0;
  VendaAtual.FreteLancamentoAberto = 0;
}

// Destroys all pages in paginas_. Each page's entry in extensoes_ goes first, while its pointer is
// still valid as a key.
void TVendas1Form1::FecharForm(TObject*) {
  for (auto& [classe, f] : paginas_) {
    extensoes_.erase(f);
    delete f;
  }
  // Emptied after the loop, since erasing entries inside it would invalidate the iteration.
  paginas_.clear();
  // The page shown until now may be one of those just deleted, so the pointer goes back to the
  // client page.
  atual_ = PaginaCliente;
}

}  // namespace quinvo::sales::entry
