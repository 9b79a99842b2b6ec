/*
 * Runs the options menu and the keys F2 to F9 of the ledger window. Each choice opens a modal
 * dialog, and most keys then bring the listing up to date, because the dialog may have changed
 * entries. They share ZQuery1, the working month mes_ and the period dialog, whose dates decide
 * what the next Relista selects. Where a key recomputes balances, atualizasaldo comes first and
 * the reread after it, since the recomputation puts the rows of one month in the listing.
 */
#include "finance/ledger/forms/conta_corrente_form.h"

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/data/ledger_exports.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/os/paths.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_internal.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_internal;

namespace {

// Shown by F3, F4 and F6 when no ledger is chosen.
constexpr const char* kSelecioneTipo = "É necessário selecionar um tipo de lançamento!";

}  // namespace

void TContaCorrenteForm1::MenuOpcoes() {
  SpeedButtonMenu->SetFlat(false);
  SpeedButtonMenu->Font().SetStyle({fsBold});
  OpcaoMenu = 0;
  // A menu kept after an earlier choice 9 is freed here, before the pointer is overwritten by the
  // new one.
  LiberaMenuOpcoes();
  menu_opcoes_ = new TContaCorrenteMenuForm1(nullptr);
  // At the side panel's width + 10 and half the form's height (a half to the
  // even neighbour).
  menu_opcoes_->SetLeft(largura_lateral_ + 10);
  // With the default rounding mode a height of 601 gives 300.5 and so 300, while 603 gives 301.5
  // and so 302.
  menu_opcoes_->SetTop(static_cast<int>(std::nearbyint(Height() / 2.0)));
  menu_opcoes_->ShowModal();
  OpcaoMenu = menu_opcoes_->Escolha;
  // The switch works on its own copy, because LiberaMenuOpcoes sets OpcaoMenu back to 0.
  const int escolha = OpcaoMenu;
  // Choices 1 to 8 free the menu before their dialog opens; after 9, or
  // none, it stays until the mouse passes over the side panel.
  if (escolha >= 1 && escolha <= 8) {
    delete menu_opcoes_;
    // The pointer must be cleared with the delete, or the next LiberaMenuOpcoes would free the
    // same menu twice.
    menu_opcoes_ = nullptr;
  }
  switch (escolha) {
    case 1: {
      std::unique_ptr<TForm> f(new TCadBancosForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 2: {
      std::unique_ptr<TForm> f(new TCadDepartamentosForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 3: {
      std::unique_ptr<TForm> f(new TCadDespesasForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 4: {
      std::unique_ptr<TForm> f(new TCadReceitasForm1(nullptr));
      f->ShowModal();
      break;
    }
    case 5:
    case 6:
    case 7: {
      static const char* kTipos[] = {"C", "D", "H"};
      static const char* kTitulos[] = {"   Cadastro de Crédito", "   Cadastro de Débito", "   Cadastro de Histórico"};
      static const char* kRotulos[] = {"Cód. Crédito", "Cód. Débito", "Cód. Histórico"};
      // Choices 5, 6 and 7 become indexes 0, 1 and 2, so the three tables must keep the same
      // order. Choice 6, for example, takes "D", the debit title and "Cód. Débito".
      const int i = escolha - 5;
      // The type is a global, set before the dialog is constructed so that it is already in place
      // when the constructor runs.
      TipoCadPlanoContas = kTipos[i];
      std::unique_ptr<TCadCreditoDebitoHistoricoForm1> f(new TCadCreditoDebitoHistoricoForm1(nullptr));
      f->PanelBlue->SetCaption(kTitulos[i]);
      f->LabelCodigo->SetCaption(kRotulos[i]);
      f->ShowModal();
      // This is the shared module's query, not the form's own ZQuery1, which holds the listing and
      // stays open.
      if (MD) MD->ZQuery1->Close();
      break;
    }
    case 8: {
      // The reports build their statements on these two from nothing.
      if (MD)
        for (db::Query* q : {MD->ZQuery4, MD->ZQuery5}) {
          q->Close();
          q->SQL.Clear();
        }
      // The chosen bank is noted before the reports run and put back afterwards. The bank table is
      // reopened first if it was closed, since the lookup takes its list from it. A null key or
      // one below 1 is not restored.
      const db::Value banco = DBLookupComboBoxBanco->KeyValue();
      {
        std::unique_ptr<TForm> f(CriaMenuRelatorios(this));
        f->ShowModal();
      }
      if (!banco.IsNull() && banco.ToInt64() >= 1) {
        if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
        DBLookupComboBoxBanco->SetKeyValue(banco);
      }
      break;
    }
    case 9: {
      std::unique_ptr<TForm> f(CriaMenuRelatoriosPlano(this));
      f->ShowModal();
      break;
    }
    default:
      break;
  }
}

// It can be called at any time: deleting a null pointer does nothing, and the pointer is cleared
// so that a second call is harmless.
void TContaCorrenteForm1::LiberaMenuOpcoes() {
  delete menu_opcoes_;
  menu_opcoes_ = nullptr;
  OpcaoMenu = 0;
}

// ---------------------------------------------------------------- keys

void TContaCorrenteForm1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // The key goes on to the focused control afterwards.
  const WORD key = Key;
  // The range test relies on the codes of F2 to F9 being consecutive.
  if (key < VK_F2 || key > VK_F9) return;
  // On the other pages these keys do nothing here.
  if (PageControl1->ActivePage() != TabListagem) return;
  switch (key) {
    case VK_F2: {
      if (!BotaoRazaoSelecionado()) return;
      // The entry is noted before atualizasaldo replaces the rows. Relista then brings the
      // period's listing back, and only after that can the cursor return to the entry.
      lembrado_ = LancamentoSelecionado();
      atualizasaldo();
      VoltaParaHoje();
      Relista();
      Reposiciona(lembrado_);
      return;
    }
    case VK_F3: {
      if (!RazaoEscolhida()) {
        ShowMessage(kSelecioneTipo);
        return;
      }
      // The dialog works on the shared observation table, open while it shows.
      if (MD_Tb) MD_Tb->ZTbContaCorrenteObs->Open();
      {
        std::unique_ptr<TContaCorrenteObsForm1> f(new TContaCorrenteObsForm1(nullptr, LancamentoSelecionado()));
        f->ShowModal();
      }
      if (MD_Tb) MD_Tb->ZTbContaCorrenteObs->Close();
      return;
    }
    case VK_F4: {
      if (!RazaoEscolhida()) {
        ShowMessage(kSelecioneTipo);
        return;
      }
      if (!futuros_) futuros_ = new TContaCorrenteFuturosForm1(nullptr);
      futuros_->ShowModal();
      // The balances are recomputed after the dialog closes, whatever was done in it. Rele then
      // rereads the statement ZQuery1 holds instead of building the period's listing as F2 does.
      atualizasaldo();
      VoltaParaHoje();
      Rele();
      return;
    }
    case VK_F5: {
      // A bank only has to be chosen, even if its listing is empty; the free ledger needs an open
      // listing with at least one row.
      const bool banco = RadioButtonBanco->Checked() && RazaoEscolhida().has_value();
      const bool livre = RadioButtonLivre->Checked() && ZQuery1->Active() && !ZQuery1->IsEmpty();
      if (!banco && !livre) {
        ShowMessage("Não existe lançamentos e nem saldo para transferência!");
        return;
      }
      {
        std::unique_ptr<TContaCorrenteTransfLancForm1> f(new TContaCorrenteTransfLancForm1(nullptr));
        f->ShowModal();
      }
      Rele();
      return;
    }
    case VK_F6: {
      if (!RazaoEscolhida()) {
        ShowMessage(kSelecioneTipo);
        return;
      }
      {
        std::unique_ptr<TContaCorrenteManutForm1> f(new TContaCorrenteManutForm1(nullptr));
        f->ShowModal();
      }
      VoltaParaHoje();
      // Unlike F2, the entry is read after the dialog, so the cursor returns to wherever it stood
      // once the dialog was done.
      lembrado_ = LancamentoSelecionado();
      Rele();
      Reposiciona(lembrado_);
      return;
    }
    case VK_F7:
      LoteF7();
      return;
    case VK_F8:
      PeriodoF8();
      return;
    case VK_F9:
      ExportaF9();
      return;
    default:
      return;
  }
}

void TContaCorrenteForm1::LoteF7() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  // The batch dialog is made when there is none: one kept from an F7 that
  // stopped on a period date serves again.
  if (!lote_) lote_ = new TContaCorrenteLoteForm1(nullptr);
  TContaCorrenteLoteForm1* lote = lote_;
  lote->ShowModal();
  // The choices are read into locals now, because the dialog is deleted before the method ends.
  const bool pago = lote->RadioButton1->Checked(), nao_pago = lote->RadioButton2->Checked(),
             vencimento = lote->RadioButton3->Checked();
  // With no option chosen the period is not asked for, but the steps after this block still run:
  // the dialog is freed, the month is set from the dates already in the period dialog and the
  // listing is reread.
  if (pago || nao_pago || vencimento) {
    periodo->ShowModal();
    const core::PeriodoLido lido = core::LePeriodo(*periodo);
    if (!lido.erro.empty()) {
      ShowMessage(lido.erro);
      // Leaving here skips the delete below, so lote_ keeps its choices for the next F7, and the
      // month and title stay as they were.
      return;
    }
    // Only the paid and unpaid options run the batch, and only with a period given and a ledger
    // chosen; the due-date option has its own dialog further down.
    if (lido.informado && (pago || nao_pago)) {
      if (auto r = RazaoEscolhida()) {
        OperacaoLote op;
        op.pago = pago;
        op.historico = text::Trim(lote->ComboBox1->Text());
        op.empresa = EmpresaAtual();
        op.num_banco = r->NumBanco;
        op.de = {lido.inicio.year(), lido.inicio.month(), lido.inicio.day()};
        op.ate = {lido.fim.year(), lido.fim.month(), lido.fim.day()};
        op.modo = Modo();
        op.ordem = ComboBoxOrdem->ItemIndex();
        op.usuario = UsuarioLogado;
        op.computador = NomeComputador();
        op.entre_linhas = [] { Application->ProcessMessages(); };
        AlterarPagamentoLote(*MD->ZConnection1, op);
      }
    }
  }
  if (vencimento) {
    std::unique_ptr<TContaCorrenteAlterDataVencForm1> f(new TContaCorrenteAlterDataVencForm1(nullptr));
    f->ShowModal();
  }
  delete lote_;
  lote_ = nullptr;
  // The month of the start date and the year of the end date; a text that
  // is no number raises the converter's error, naming the text that failed.
  const auto de = periodo->MaskEdit1->Text(), ate = periodo->MaskEdit2->Text();
  // The length is tested first because substr throws when it starts past the end of the text. From
  // "01/03/2024" the month is "03", and from "31/03/2024" the year is "2024".
  const std::string texto_mes = de.size() >= 5 ? de.substr(3, 2) : std::string();
  const std::string texto_ano = ate.size() >= 10 ? ate.substr(6, 4) : std::string();
  const int64_t mes = convert::ParseInteger(texto_mes);
  const int64_t ano = convert::ParseInteger(texto_ano);
  // A text such as "13" is a valid number and passes the converter, so the range is checked
  // separately, before mes_ is changed.
  if (mes < 1 || mes > 12) convert::FailInvalid(texto_mes, convert::Expected::Integer);
  mes_ = {static_cast<int>(mes), static_cast<int>(ano)};
  const Periodo p = PeriodoDoMes(mes_);
  // The dates typed are replaced by the bounds PeriodoDoMes gives for the month, so the next
  // listing built through PeriodoAtual uses those.
  periodo->MaskEdit1->SetText(p.inicio);
  periodo->MaskEdit2->SetText(p.fim);
  MostraTitulo("RECEITAS E DESPESAS BASEADO NO PERÍODO DE " + p.inicio + " À " + p.fim);
  Rele();
}

void TContaCorrenteForm1::PeriodoF8() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  const core::PeriodoLido lido = core::LePeriodo(*periodo);
  // A period left blank and one typed wrongly are told apart: the first has no error text and gets
  // this request, the second shows its own message below. Either way the month and the listing
  // stay unchanged.
  if (!lido.informado && lido.erro.empty()) {
    ShowMessage("É necessário selecionar um MÊS e ANO para vigência e um PERÍODO para exibir os lançamentos!");
    return;
  }
  if (!lido.erro.empty()) {
    ShowMessage(lido.erro);
    return;
  }
  // As with F7, the month comes from the start date and the year from the end date. Here the typed
  // dates stay in the dialog, so 10/03/2024 to 20/04/2024 sets month 3 of 2024 but lists the whole
  // range.
  mes_ = {lido.inicio.month(), lido.fim.year()};
  MostraTitulo("RECEITAS E DESPESAS BASEADO NO PERÍODO DE " + periodo->MaskEdit1->Text() + " À " +
               periodo->MaskEdit2->Text());
  // The period has changed, so the statement must be built again; Rele would repeat the old dates.
  Relista();
}

void TContaCorrenteForm1::ExportaF9() {
  if (!BotaoRazaoSelecionado()) return;
  int escolha = 0;
  {
    std::unique_ptr<TContaCorrenteMenuExpForm1> menu(new TContaCorrenteMenuExpForm1(nullptr));
    menu->ShowModal();
    escolha = menu->Escolha();
  }
  if (escolha == 0 || !MD) return;
  const auto r = RazaoEscolhida();
  const bool livre = RadioButtonLivre->Checked();
  const std::string titulo = TituloRazao(livre, r ? r->Banco : std::string());
  const std::filesystem::path pasta = paths::Ensure(paths::Sub("Conta Corrente"));
  ResultadoExportacao res;
  {
    // The wait lasts until this block closes, so it is over before the result message is shown.
    core::TEsperaScope espera;
    const EntreLinhas repinta = [] { Application->ProcessMessages(); };
    // The rows are copied before the switch, because choice 2 puts another statement into the same
    // query.
    const std::vector<LinhaLista> linhas = LeListagem(*ZQuery1, repinta);
    switch (escolha) {
      case 1:
        res = ExportarExcel(linhas, titulo, pasta);
        break;
      case 2: {
        // The failure text is set beforehand, so it is what the user sees when the period is
        // missing or an exception cuts the export short.
        res.mensagem = "Não foi possível exportar para CSV Contimatic!";
        // The window's listing holds every entry of the company due in the
        // period while the file is written; then it is built again with its
        // totals, also after a failure.
        if (const auto p = PeriodoAtual()) {
          try {
            AbreListagem(SqlConciliacao(EmpresaAtual(), p->first, p->second));
            res = ExportarContimatic(*MD->ZConnection1, *ZQuery1, mes_, pasta, repinta);
          } catch (const std::exception&) {
          }
        }
        Relista();
        break;
      }
      default: {
        // The period dialog may not have been created yet; the dates are then passed on blank.
        const std::string de = core::PeriodoForm1 ? core::PeriodoForm1->MaskEdit1->Text() : std::string();
        const std::string ate = core::PeriodoForm1 ? core::PeriodoForm1->MaskEdit2->Text() : std::string();
        if (!MD_SQLite) {
          res.mensagem = "Não foi possível exportar para Excel!";
          break;
        }
        // Every choice other than 1 and 2 arrives here, and the flag tells 3 from the rest. The
        // bank's name is left blank for the free ledger or when no ledger is chosen.
        res = ExportarParceiros(*MD->ZConnection1, *MD_SQLite->FDConnection1, linhas, escolha == 3, titulo,
                                livre || !r ? std::string() : r->Banco, de, ate, pasta, GravaPlanilhaPadrao, repinta);
        break;
      }
    }
  }
  ShowMessage(res.mensagem);
}

}  // namespace quinvo::finance
