// The register's function keys: F2 to F9 tested one after the other, each
// operation consuming the key so that at most one runs per press.
#include <cctype>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "invoicing/register/data/invoice_removal.h"
#include "invoicing/register/forms/nfsaida_correcao_form.h"
#include "invoicing/register/forms/nfsaida_fat_form.h"
#include "invoicing/register/data/billing.h"
#include "invoicing/register/forms/register_dialogs.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/register/listing_report.h"
#include "invoicing/register/text_reports.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field_reads.h"
#include "platform/report/preview.h"
#include "platform/report/text_grid.h"
#include "invoicing/register/data/export_rows.h"
#include "invoicing/register/data/register_listing.h"
#include "platform/base/exception.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "core/text/text_routines.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

// The tests run in sequence on the same reference, so a handler that sets key to 0 makes every
// later test fail for this press. A refusal does not consume it: F2 on "ENTRADA" shows the message
// and key is still VK_F2 on return, which leaves the press to whatever handles it next.
void TNFSaidaForm1::FormKeyDown(WORD& key, TShiftState) {
  const std::string tipo = ComboBox2->Text();
  if (key == VK_F2) {
    if (tipo == "SAÍDA" || tipo == "SERVIÇO" || tipo == "CTE") {
      EnviarFaturamento();
      key = 0;
    } else {
      ShowMessage("Função válida apenas paras os lançamentos de saída!");
    }
  }
  if (key == VK_F3) {
    if (TemLinhas()) {
      F3Correcao();
      key = 0;
    } else {
      ShowMessage("É necessário preencher um período!");
    }
  }
  // Unlike F3 and F5, an empty listing gives no message here: the press just passes on unconsumed.
  if (key == VK_F4 && TemLinhas()) {
    F4Relatorios();
    key = 0;
  }
  if (key == VK_F5) {
    if (TemLinhas()) {
      F5Exclusao();
      key = 0;
    } else {
      ShowMessage("Não existem registros para fazer a exclusão!");
    }
  }
  // Consumed without looking at the rows, because F6Exportacoes makes that test itself once its
  // menu has closed.
  if (key == VK_F6) {
    F6Exportacoes();
    key = 0;
  }
  if (key == VK_F7) {
    LimparFormulario();
    key = 0;
  }
  // The press counts as handled only when there are rows and ImprimirDanfesListados returns true.
  // The null test on MD_SQLite comes first because the table is reached through it.
  if (key == VK_F8) {
    db::Table* t = MD_SQLite ? MD_SQLite->TbNFSaida : nullptr;
    if (t && t->Active() && t->RecordCount() > 0 && ImprimirDanfesListados()) key = 0;
  }
  // Reserved for the customization whose first "|" field is "JX". The key is not zeroed, which
  // affects no other operation because this is the last test.
  if (key == VK_F9 && ExtraiCampo(1, "|", vendas::TextoCustomizacao) == "JX") ExportarPlanejamentoProducao();
}

}  // namespace quinvo::invoicing::registro

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

// The rows of the goods list. A services or receipts listing leaves that
// list closed: then there is no row to go through.
std::vector<LinhaNFSaida> LinhasDaListaDeMercadorias() {
  if (!MD_SQLite->TbNFSaida || !MD_SQLite->TbNFSaida->Active()) return {};
  return LeNFSaida(*MD_SQLite->FDConnection1);
}

}  // namespace

// Takes one choice from the menu, applies it to the row the cursor stands on, then lists the
// period again through BitBtn1Click. The steps depend on that cursor: the sale number has to be
// read before the row is deleted or the listing rebuilt.
void TNFSaidaForm1::F5Exclusao() {
  // The choice, the deletion and the new listing run over the overlay.
  core::ComTransparencia1(this, [&] {
    // Declared outside the inner block so that the choice survives the menu, which is destroyed
    // before any deletion starts.
    OpcaoExclusao opcao = OpcaoExclusao::Nenhuma;
    {
      TNFSaidaMenuOpForm1 menu(this);
      menu.ShowModal();
      // Any result other than 1 or 2, such as closing the menu without choosing, becomes Nenhuma,
      // and then only the new listing runs.
      opcao = menu.Escolha() == 1   ? OpcaoExclusao::ExcluirNF
              : menu.Escolha() == 2 ? OpcaoExclusao::GerarOS
                                    : OpcaoExclusao::Nenhuma;
    }
    const std::string tipo = ComboBox2->Text();
    // The two lists have different pointer types, so one side is cast to the common base to let
    // the conditional expression compile.
    db::Dataset* lista = tipo == "SERVIÇO" ? static_cast<db::Dataset*>(MD_SQLite->TbNFSaida2) : MD_SQLite->TbNFSaida;
    // Receipts never reach ExcluirNotaFiscal. The list must be open and hold a row, since
    // NumeroVenda is read from its current record.
    if (opcao != OpcaoExclusao::Nenhuma && tipo != "RECIBO" && lista->Active() && !lista->IsEmpty() && MD)
      ExcluirNotaFiscal(*MD->ZConnection1, opcao, CodEmpresaAtual, lista->FieldByName("NumeroVenda")->AsInteger(),
                        ExtraiCampo(1, "|", vendas::TextoCustomizacao));
    // The deleted invoice leaves the listing at once, found or not (a receipt
    // comes back with the new listing).
    if (opcao == OpcaoExclusao::ExcluirNF)
      if (db::Dataset* listada = ListaAtual(); listada && listada->Active() && !listada->IsEmpty()) listada->Delete();
    // Runs for every choice, Nenhuma included, so that the screen is filled from the data again.
    BitBtn1Click();
  });
}

// Asks for the billing kind and the scope, then posts invoices either for the current row or for
// the whole list. The row's document number leads to its sale through VendaDoDocumento, and
// LancarFaturasVenda writes from that sale.
void TNFSaidaForm1::EnviarFaturamento() {
  const std::string tipo = ComboBox2->Text();
  EscolhaFaturamento e;
  bool todas = false;
  {
    // Both answers are copied out before the block ends, because the dialog no longer exists when
    // the posting begins.
    TNFSaidaFatForm1 dialogo(this);
    dialogo.ShowModal();
    e = dialogo.Escolha();
    todas = dialogo.Todas();
  }
  // Without a billing kind nothing is written; the closing message is shown all the same.
  if (e.cobranca != TipoCobranca::Nenhum && MD) {
    const bool servico = tipo == "SERVIÇO";
    db::Dataset* lista = servico ? static_cast<db::Dataset*>(MD_SQLite->TbNFSaida2) : MD_SQLite->TbNFSaida;
    // A "CTE" listing identifies its documents by NumeroCT; the other types use NumeroNF. The same
    // field name serves the null test and the search, so the two cannot diverge.
    const char* campo = tipo == "CTE" ? "NumeroCT" : "NumeroNF";
    // The sale of a row by its own number; none found, nothing written.
    auto lanca = [&] {
      // Skips a row without a document number instead of searching for a sale under a converted
      // null.
      if (!lista->Active() || lista->IsEmpty() || lista->FieldByName(campo)->IsNull()) return;
      if (auto v = VendaDoDocumento(*MD->ZConnection1, CodEmpresaAtual, tipo, lista->FieldByName(campo)->AsInteger()))
        LancarFaturasVenda(*MD->ZConnection1, CodEmpresaAtual, *v, e, servico,
                           [] { Application->ProcessMessages(); });
    };
    // The whole-list branch moves the list's own cursor, since lanca reads the current row, and
    // leaves it past the last row. Messages are processed before each row so the window keeps
    // responding in a long run.
    if (todas) {
      if (lista->Active())
        for (lista->First(); !lista->Eof(); lista->Next()) {
          Application->ProcessMessages();
          lanca();
        }
    } else {
      // Only the row under the cursor is posted. This branch shows its own message and then the
      // closing one, while the whole-list branch shows the closing one alone.
      lanca();
      ShowMessage("Fatura(s) enviada(s) para a cobrança com sucesso!");
    }
  }
  ShowMessage("Operação realizada com sucesso!");
}

// Opens the correction dialog and, when it was confirmed, lists the period again with the cursor
// back on the same invoice. OperacaoConfirmada, shared with the dialog, carries the confirmation:
// 1 means go on, anything else ends the method with the listing untouched.
void TNFSaidaForm1::F3Correcao() {
  const std::string tipo = ComboBox2->Text();
  core::ComTransparencia1(this, [&] {
    TNFSaidaCorrecaoForm1 correcao(this, tipo);
    // Cleared before the dialog opens, so that a 1 left by an earlier operation cannot pass for a
    // confirmation of this one.
    OperacaoConfirmada = 0;
    correcao.ShowModal();
  });
  if (OperacaoConfirmada != 1) return;
  // An empty type is treated as "SAÍDA" here and in the choice of the list below. The PDF step
  // comes before the relisting, while the cursor is still where the user left it.
  if (tipo == "SAÍDA" || tipo.empty()) RegerarPDFNFe();
  db::Dataset* lista = nullptr;
  if (tipo == "SAÍDA" || tipo.empty()) lista = MD_SQLite->TbNFSaida;
  if (tipo == "SERVIÇO") lista = MD_SQLite->TbNFSaida2;
  // The number is saved now because the relisting can move the cursor. It stays 0 when there is no
  // list for the type, as with "CTE", or no current row.
  const int64_t numero = lista && lista->Active() && !lista->IsEmpty() ? lista->FieldByName("NumeroNF")->AsInteger() : 0;
  BitBtn1Click();
  // If the invoice is no longer in the new listing, for instance because its data now falls
  // outside the filter, the cursor goes to the first row.
  if (lista && lista->Active() && !lista->IsEmpty() && !lista->Locate("NumeroNF", db::Value(numero))) lista->First();
}

void TNFSaidaForm1::F4Relatorios() {
  core::ComTransparencia1(this, [&] {
    // The menu stays alive while the report runs, unlike in F5Exclusao, because the first case
    // still reads its check box after ShowModal returns.
    TNFSaidaMenuRelatForm1 menu(this);
    menu.ShowModal();
    switch (menu.Escolha()) {
      case 1: ImprimirListagemNF(menu.CheckBox1->Checked()); break;
      case 2: ImprimirTotalPISCOFINSPorCFOP(); break;
      case 3: ImprimirTotalGruposPorCFOP(); break;
      default: break;
    }
  });
}

// Gives the text reports one printer object to share: the one in MD_Comum when it exists,
// otherwise one made on first use and kept in rdprint_. The form is passed as its owner, so
// callers must not delete it. As it is shared, each report prepares it before printing and closes
// it at the end.
report::TRDprint& TNFSaidaForm1::Relatorio() {
  if (MD_Comum && MD_Comum->RDprint1) return *MD_Comum->RDprint1;
  if (!rdprint_) rdprint_ = new report::TRDprint(this, "RDprint1");
  return *rdprint_;
}

std::string TNFSaidaForm1::Periodo() const {
  return convert::FormatDate(Data(DateTimePicker1)) + " à " + convert::FormatDate(Data(DateTimePicker2));
}

// Builds the listing's data without printing: the rows, then titles and totals that depend on the
// type. Goods types take their totals from Totais, services take theirs from the captions on
// screen. A type in neither branch, such as "RECIBO", gets its rows with no title or totals set
// here.
TRelatListagemNFSaidaForm1 TNFSaidaForm1::MontaListagem(bool apenas_vendas) const {
  TRelatListagemNFSaidaForm1 r;
  r.ApenasVendas = apenas_vendas;
  const std::string tipo = ComboBox2->Text();
  // The services listing shows every row of the services list, whatever "Imp. Apenas Vendas" says.
  const bool so_vendas = apenas_vendas && tipo != "SERVIÇO";
  // The rows are moved out of the temporary vector, which nothing reads again. With the option on
  // and type "SAÍDA", a row whose TipoNF is "CANCELADA" is dropped and one with "VENDAS" is kept.
  for (LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1))
    if (!so_vendas || l.TipoNF == "VENDAS") r.Linhas.push_back(std::move(l));
  const bool receitas = ReceitasVisiveisAgora();
  if (tipo == "CTE" || tipo == "SAÍDA" || tipo == "ENTRADA" || tipo.empty()) {
    r.QRLabel1 = "Relatório NF Saída     -     Período de: " + Periodo();
    r.QRLabel26 = TresCasas(Totais.TotICMS);
    r.QRLabel18 = TresCasas(Totais.TotICMSST);
    r.QRLabel20 = TresCasas(Totais.TotIPIReceitas);
    r.QRLabel28 = TresCasas(Totais.TotFrete);
    // When revenue is hidden from this user, these three fields are left as the report object
    // creates them, so no amount reaches the paper.
    if (receitas) {
      r.QRLabel16 = TresCasas(Totais.TotReceitas);
      r.QRLabel13 = "Total Recebido " + LabelRecebido->Caption();
      r.QRLabel14 = "Total à Receber " + LabelAReceber->Caption();
    }
  } else if (tipo == "SERVIÇO") {
    r.QRLabel1 = "Relatório NF de Serviços     -     Período de: " + Periodo();
    // The kind colours follow the goods list, which a services listing leaves closed.
    r.ApenasVendas = true;
    // The freight column is reused for the ISS of each service, which is why its title changes
    // along with the flag.
    r.FreteMostraISS = true;
    r.TituloFrete = "Total ISS";
    r.TituloTotalGeral = "Total em Serviços";
    r.QRLabel16 = LabelNegociado->Caption();
    r.TituloTotalICMSST = "Total de ISS";
    r.QRLabel18 = LabelISS->Caption();
    r.TituloTotalIPI.clear();
    r.QRLabel20.clear();
    // Blanked only for a non-administrator when the setting is exactly "Não".
    const auto [administrador, exibir] = DireitosReceitasAgora();
    // An empty UsuarioLogado counts as a non-administrator. With administrador "Não" and exibir
    // "Sim" the total stays; it goes only when exibir is "Não" as well.
    if ((UsuarioLogado.empty() || administrador == "Não") && exibir == "Não") {
      r.TituloTotalGeral.clear();
      r.QRLabel16.clear();
    }
  }
  return r;
}

void TNFSaidaForm1::ImprimirListagemNF(bool apenas_vendas) {
  const TRelatListagemNFSaidaForm1 r = MontaListagem(apenas_vendas);
  report::PreviewOptions o;
  o.caption = "Relatório da Listagem das NF Série 2";
  o.pdfFile = "Listagem.pdf";
  report::ShowPreview(r.Prepara(), o);
}

// Collects the CFOP items of every sale in the goods list that is not cancelled, sums them by CFOP
// and prints the result. With the goods list closed there are no items, but the report is still
// prepared and closed.
void TNFSaidaForm1::ImprimirTotalPISCOFINSPorCFOP() {
  std::vector<ItemCFOP> itens;
  for (const LinhaNFSaida& l : LinhasDaListaDeMercadorias()) {
    if (l.TipoNF == "CANCELADA") continue;
    for (ItemCFOP& i : ItensCFOP(*MD->ZConnection1, l.NumeroVenda)) itens.push_back(std::move(i));
  }
  report::TRDprint& rd = Relatorio();
  PreparaRelatorioTexto(rd, 84);
  ImprimirTotalPISCOFINS(rd, LegendaEmpresa(), Periodo(),
                         SomaPorCFOP(*MD_SQLite->FDConnection1, CFOPsDeSaida(*MD->ZConnection1), itens,
                                     [] { Application->ProcessMessages(); }));
  rd.Fechar();
}

void TNFSaidaForm1::ImprimirTotalGruposPorCFOP() {
  std::string grupo, cfop;
  // Opened ahead of the dialog, whose lookup box offers the groups. The null test allows for a
  // data module that was not created.
  if (MD_Tb_Cad && MD_Tb_Cad->ZTbCadGrupos) MD_Tb_Cad->ZTbCadGrupos->Open();
  {
    TNFSaidaSelecGruposCFOPForm1 dialogo(this);
    dialogo.ShowModal();
    // A lookup with nothing chosen holds a null key; it becomes an empty string and so fails the
    // test below.
    grupo = dialogo.DBLookupComboBox1->KeyValue().IsNull() ? "" : text::Trim(dialogo.DBLookupComboBox1->KeyValue().ToText());
    cfop = dialogo.Edit1->Text();
  }
  if (grupo.empty() || cfop.empty()) {
    ShowMessage("É necessário selecionar um grupo e uma CFOP!");
  } else {
    std::vector<ItemCFOP> itens;
    for (const LinhaNFSaida& l : LinhasDaListaDeMercadorias()) {
      if (l.TipoNF == "CANCELADA") continue;
      for (ItemCFOP& i : ItensCFOP(*MD->ZConnection1, l.NumeroVenda, grupo, cfop)) itens.push_back(std::move(i));
    }
    report::TRDprint& rd = Relatorio();
    PreparaRelatorioTexto(rd, 83);
    ImprimirTotalGrupos(rd, LegendaEmpresa(), Periodo(), grupo, cfop,
                        SomaPorProduto(*MD_SQLite->FDConnection1, itens));
    rd.Fechar();
  }
  // Reached by both branches, so the group table is closed after a refusal as well as after a
  // print.
  if (MD_Tb_Cad && MD_Tb_Cad->ZTbCadGrupos) MD_Tb_Cad->ZTbCadGrupos->Close();
}

namespace {

// Makes the folder first, then writes the text converted by EmANSI. A failed write becomes an
// exception, so a caller's success message, which follows this call, is shown only when the write
// reported success.
void GravaTexto(const fs::path& alvo, const std::string& conteudo) {
  paths::Ensure(alvo.parent_path());
  if (!os::WriteFileAtomic(alvo, EmANSI(conteudo))) throw Exception("Não foi possível gravar " + alvo.string());
}

// The cells of a sheet, row by row from row 1, as a workbook under `arquivo`
// (a name of the program's folders, the folder made when missing).
void GravaCelulas(const std::vector<std::vector<std::string>>& celulas, const std::string& arquivo) {
  const fs::path alvo = paths::Resolve(arquivo);
  paths::Ensure(alvo.parent_path());
  office::SpreadsheetWriter w;
  // The vectors count from 0 and the sheet from 1, so celulas[0][0] goes to row 1, column 1. Empty
  // cells are not written, yet they still hold their place: a row of "A", "", "B" fills columns 1
  // and 3.
  for (std::size_t r = 0; r < celulas.size(); ++r)
    for (std::size_t c = 0; c < celulas[r].size(); ++c)
      if (!celulas[r][c].empty()) w.Text(r + 1, c + 1, celulas[r][c]);
  w.Save(alvo);
}

}  // namespace

// Exports the items that match one NCM, taken from the numbered rows of type "VENDAS". A cancelled
// or empty prompt stops before anything is written.
void TNFSaidaForm1::ExportarNCMCSV() {
  std::string ncm;
  if (!InputQuery("Informe a NCM para pesquisa", "NCM: ", ncm) || ncm.empty()) {
    ShowMessage("Não foi informado nenhuma NCM válida!");
    return;
  }
  std::vector<ItemTexto> itens;
  db::Table* t = MD_SQLite->TbNFSaida;
  // With the goods list closed no items are gathered, and the file is still written from the empty
  // list.
  if (t->Active())
    for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1))
      if (l.TipoNF == "VENDAS" && l.NumeroNF)
        for (ItemTexto& i : ItensDaNFe(*MD->ZConnection1, CodEmpresaAtual, *l.NumeroNF, ncm, false))
          itens.push_back(std::move(i));
  // Without its punctuation (slashes and dots included) the NCM names a file of the folder.
  GravaTexto(paths::Resolve("C:\\Quinvo\\TXT\\NCM_" + RemoveCaracteresEspeciais(ncm) + "_" +
                            CarimboPeriodo(Data(DateTimePicker1), Data(DateTimePicker2)) + "_Saida.csv"),
             ArquivoNCM(itens));
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\TXT");
}

// Lists the items of every numbered row, whatever its TipoNF, unlike the NCM export. The file name
// carries no period, so every run writes to the same file.
void TNFSaidaForm1::GerarListaBalanco() {
  std::vector<ItemTexto> itens;
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    if (!l.NumeroNF) continue;
    for (ItemTexto& i : ItensDaNFe(*MD->ZConnection1, CodEmpresaAtual, *l.NumeroNF, {}, true)) itens.push_back(std::move(i));
  }
  // Runs once over the complete list, after all items are gathered and before the text is built
  // from them.
  ProdutosDosItens(*MD->ZConnection1, itens);
  GravaTexto(paths::Resolve("C:\\Quinvo\\TXT\\ListaBalanco_NF_Contimatic.txt"),
             ListaBalancoContimatic(itens, Date::Today()));
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\TXT!");
}

// Accumulates by CFOP in a table of the local database: clear it, add the items sale by sale, read
// the totals back, write the file.
void TNFSaidaForm1::ExportarCFOPAcumulada() {
  db::Connection& local = *MD_SQLite->FDConnection1;
  // Held by pointer so that the wait state can be ended before a message box opens rather than at
  // the end of the method. An exception on the way ends it too.
  auto espera = std::make_unique<core::TEsperaScope>();
  // Has to come before the loop: rows left by an earlier export would otherwise be counted in this
  // one.
  LimpaAcumulaCFOP(local);
  for (const LinhaNFSaida& l : LeNFSaida(local)) {
    Application->ProcessMessages();
    // A row without an invoice number is still accumulated, under number 0.
    AcumulaCFOP(local, l.NumeroNF.value_or(0), ItensTextoDaVenda(*MD->ZConnection1, l.NumeroVenda));
  }
  std::vector<AcumuladoCFOP> acumulado = LeAcumulaCFOP(local);
  if (acumulado.empty()) {
    espera.reset();
    ShowMessage("Não existem dados para o período informado!");
    return;
  }
  GravaTexto(paths::Resolve("C:\\Quinvo\\XLS\\CFOPAcumulada__" +
                            CarimboPeriodo(Data(DateTimePicker1), Data(DateTimePicker2)) + "_Saida.xls"),
             ArquivoCFOPAcumulada(std::move(acumulado)));
  espera.reset();
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS");
}

void TNFSaidaForm1::ExportarPlanejamentoProducao() {
  db::Table* t = MD_SQLite ? MD_SQLite->TbNFSaida : nullptr;
  if (!t || !t->Active() || !MD) return;
  std::vector<LinhaPlanejamento> linhas;
  // The table is looked for first because not every database needs to have it. Without it each
  // invoice still gives a line, only with no service items, and the query is never prepared.
  bool tem_tabela = false;
  for (const std::string& n : MD->ZConnection1->GetTableNames())
    if (text::Trim(n) == "VENDASITENSOSJX" || text::Trim(n) == "VendasItensOSJX") tem_tabela = true;
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    LinhaPlanejamento p{l.DataEmissao, l.Nome, {}};
    if (tem_tabela) {
      // One query per sale. The three columns are read by position below, so their order in the
      // SELECT must match the fields of the item.
      auto st = MD->ZConnection1->Prepare(
          "SELECT NumeroOS, Tratamento, Processo FROM VendasItensOSJX WHERE NumeroVenda = ? ORDER BY NumeroLanc");
      st->Bind(0, l.NumeroVenda);
      st->Execute();
      std::vector<db::Value> r;
      // As stored (a CHAR column without its padding).
      while (st->Fetch(r)) p.itens.push_back({db::TextOf(r[0]), db::TextOf(r[1]), db::TextOf(r[2])});
    }
    linhas.push_back(std::move(p));
  }
  const Date de = Data(DateTimePicker1), ate = Data(DateTimePicker2);
  const std::string base = "C:\\Quinvo\\XLS\\Planejamento_NF_" + CarimboPeriodo(de, ate);
  // If building or saving the workbook throws, the same rows go to a CSV file with the same base
  // name. Only a failure of that second write reaches the caller, and the closing message is the
  // same for both formats.
  try {
    GravaCelulas(PlanilhaPlanejamento(de, ate, linhas), base + ".xlsx");
  } catch (const std::exception&) {
    const fs::path csv = paths::Resolve(base + ".csv");
    paths::Ensure(csv.parent_path());
    if (!os::WriteFileAtomic(csv, ArquivoCSVPlanejamento(de, ate, linhas)))
      throw Exception("Não foi possível gravar " + base + ".csv");
  }
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS");
}

// Prints the history of every listed sale as one text report. It walks the table itself, so the
// cursor ends past the last row.
void TNFSaidaForm1::HistricoatserNF1Click() {
  db::Table* t = MD_SQLite ? MD_SQLite->TbNFSaida : nullptr;
  if (!t || !t->Active() || t->RecordCount() == 0 || !MD) return;
  report::TRDprint& rd = Relatorio();
  PreparaRelatorioTexto(rd, 84);
  // The same counter goes to the header and then to each sale's block, with one more added after
  // each sale.
  int linha = 0;
  CabecalhoHistorico(rd, LegendaEmpresa(), linha);
  for (t->First(); !t->Eof(); t->Next()) {
    Application->ProcessMessages();
    const int venda = t->FieldByName("NumeroVenda")->AsInteger();
    ImprimirHistoricoVenda(rd, linha, t->FieldByName("Nome")->AsString(), venda, t->FieldByName("NumeroNF")->AsString(),
                           HistoricoDaVenda(*MD->ZConnection1, venda), [] { Application->ProcessMessages(); });
    ++linha;
  }
  rd.Fechar();
}

void TNFSaidaForm1::F6Exportacoes() {
  // The menu, its operation and the message all run over the overlay.
  core::ComTransparencia1(this, [&] {
    int escolha = 0;
    {
      TNFSaidaExportarForm1 menu(this);
      menu.ShowModal();
      escolha = menu.Escolha();
    }
    // Tested after the menu, so an empty listing shows this message even when the menu was closed
    // without a choice. The return leaves only the lambda, and the overlay then ends in the normal
    // way.
    if (!TemLinhas()) {
      Application->MessageBox("Não existe registros para fazer a exportação!", "Informação", MB_OK | MB_ICONINFORMATION);
      return;
    }
    switch (escolha) {
      case 1: ExportarNFExcel(); break;
      case 2: ExportarNCMCSV(); break;
      case 3: GerarListaBalanco(); break;
      case 4: ExportarCFOPAcumulada(); break;
      case 5: EnviarArquivosContabilidade(); break;
      default: break;
    }
  });
}

// Copies the totals as the captions show them, so an export repeats the screen's own formatting.
// It therefore depends on the labels being up to date with the listing.
RotulosRegistro TNFSaidaForm1::Rotulos() const {
  RotulosRegistro r;
  r.icms = LabelICMS->Caption();
  r.icmsst = LabelICMSST->Caption();
  r.ipi = LabelIPI->Caption();
  r.movimentacoes = LabelMovimentacoes->Caption();
  r.pis = LabelPIS->Caption();
  r.cofins = LabelCOFINS->Caption();
  r.negociado = LabelNegociado->Caption();
  r.iss = LabelISS->Caption();
  r.pis_nfse = LabelPIS2->Caption();
  r.cofins_nfse = LabelCOFINS2->Caption();
  // Names and values are paired by index, so ValorTipo must have at least as many labels as
  // LabelTipo, in the same order.
  for (std::size_t i = 0; i < LabelTipo.size(); ++i) r.por_tipo.emplace_back(LabelTipo[i]->Caption(), ValorTipo[i]->Caption());
  return r;
}

// Gathers what the workbooks and the CSV need: period, revenue right, captions, and every listed
// row with the items of its sale. No row is filtered out here, and the items cost at least one
// call per row.
ExportacaoNF TNFSaidaForm1::DadosExportacao() const {
  ExportacaoNF e;
  e.de = Data(DateTimePicker1);
  e.ate = Data(DateTimePicker2);
  e.receitas_visiveis = ReceitasVisiveisAgora();
  e.rotulos = Rotulos();
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    e.linhas.push_back({l, ItensDaVenda(*MD->ZConnection1, l.NumeroVenda)});
  }
  return e;
}

void TNFSaidaForm1::ExportarNFExcel() {
  const std::string tipo = ComboBox2->Text();
  if (tipo == "SERVIÇO") {
    ExportarNFServicosExcel();
    return;
  }
  // Types other than these two and "SERVIÇO", such as "CTE", produce no file and no message.
  if (tipo != "SAÍDA" && tipo != "ENTRADA") return;
  const std::string arquivo = std::string(tipo == "ENTRADA" ? "C:\\Quinvo\\XLS\\NFEntradas_" : "C:\\Quinvo\\XLS\\NFSaidas_") +
                              CarimboPeriodo(Data(DateTimePicker1), Data(DateTimePicker2)) + ".xlsx";
  // No message when the workbook is written; any failure writes the text file instead.
  try {
    // DadosExportacao is called inside the try, so a failure while reading also leads to the CSV,
    // which then reads everything again.
    GravaCelulas(PlanilhaNF(DadosExportacao()), arquivo);
  } catch (const std::exception&) {
    ExportarNFCSV();
  }
}

// Reads the type and the data afresh instead of receiving them, so it depends only on the state of
// the form. It uses the workbook's name with ".csv", and a failed write is thrown to the caller.
void TNFSaidaForm1::ExportarNFCSV() {
  const std::string tipo = ComboBox2->Text();
  const std::string arquivo = std::string(tipo == "ENTRADA" ? "C:\\Quinvo\\XLS\\NFEntradas_" : "C:\\Quinvo\\XLS\\NFSaidas_") +
                              CarimboPeriodo(Data(DateTimePicker1), Data(DateTimePicker2)) + ".csv";
  const fs::path csv = paths::Resolve(arquivo);
  paths::Ensure(csv.parent_path());
  if (!os::WriteFileAtomic(csv, ArquivoCSVNF(DadosExportacao()))) throw Exception("Não foi possível gravar " + arquivo);
  ShowMessage("Arquivo CSV gerado com sucesso em: " + arquivo);
}

// There is no CSV fallback for services: a failure leaves as an exception and the message is not
// shown.
void TNFSaidaForm1::ExportarNFServicosExcel() {
  GravaCelulas(PlanilhaServicos(DadosExportacao()), "C:\\Quinvo\\XLS\\NFServicos_" +
                                                        CarimboPeriodo(Data(DateTimePicker1), Data(DateTimePicker2)) +
                                                        ".xlsx");
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS");
}

}  // namespace quinvo::invoicing::registro
