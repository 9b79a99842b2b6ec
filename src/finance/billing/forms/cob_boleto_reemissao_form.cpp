/*
 * Lists the company's recent remittances and issues one of them again, and also holds the F3
 * reports that other forms call. FormShow loads the accounts and the list, keeping the listed
 * numbers in listadas_; choosing an account fills Label15 and the rate; BitBtn1Click checks these
 * boxes, finds the account and hands a filled request to Reemitir. The two report functions do not
 * use the reissue form: they ask for a period, run the report, offer its text file by e-mail and
 * then write the total into the caller's label.
 */
#include "finance/billing/forms/cob_boleto_reemissao_form.h"

#include <QDate>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/reissue.h"
#include "finance/billing/data/slip_reports.h"
#include "finance/billing/forms/billing_dialogs.h"
#include "finance/billing/forms/receivable_batch_layout.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "prints/report_base/number_format.h"
#include "support/forms/enviar_email_form.h"

namespace quinvo::billing {

using namespace quinvo::ui;

TCobBoletoReemissaoCNABForm1::TCobBoletoReemissaoCNABForm1(TComponent* owner)
    : TForm(owner, "CobBoletoReemissaoCNABForm1", "Reemissão de Boletos") {
  SetBorderStyle(bsNone);
  SetClientSize(620, 460);
  SetPosition(poScreenCenter);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Reemissão de Boletos", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* g = new TGroupBox(this, "GroupBox1", this);
  g->SetBounds(10, 34, 600, 260);
  g->SetCaption("BOLETOS EMITIDOS");
  Memo1 = new TMemo(this, "Memo1", g);
  Memo1->SetBounds(10, 18, 580, 232);
  Memo1->SetReadOnly(true);
  auto rotulo = [&](int x, int y, const char* t) {
    auto* l = new TLabel(this, {}, this);
    l->SetBounds(x, y, 200, 16);
    l->SetCaption(t);
  };
  rotulo(10, 300, "Número da Remessa");
  Edit1 = new TEdit(this, "Edit1", this);
  Edit1->SetBounds(10, 316, 140, 22);
  rotulo(160, 300, "Banco");
  Contas = new db::Query(this, "ZQyConfigBoletos");
  if (MD) Contas->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(Contas);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", this);
  DBLookupComboBox1->SetBounds(160, 316, 120, 22);
  DBLookupComboBox1->SetKeyField("CONTACORRENTE");
  DBLookupComboBox1->SetListField("NUMBANCO");
  DBLookupComboBox1->SetListSource(DataSource1);
  // The list shows the bank number while its key is the account number, so Text() yields the bank
  // and the account is read from the row Contas stands on. An account whose AliquotaMultaAtraso is
  // null leaves the rate box as it was.
  DBLookupComboBox1->OnClick = [this](TObject*) {
    if (DBLookupComboBox1->Text().empty()) {
      Label15->SetCaption("");
      return;
    }
    // Trailing blanks are cut because BitBtn1Click passes this caption on as the account number to
    // look up, and takes an empty caption as no account chosen.
    Label15->SetCaption(std::string(db::TrimRight(Contas->FieldByName("ContaCorrente")->AsString())));
    if (!Contas->FieldByName("AliquotaMultaAtraso")->IsNull())
      Edit2->SetText(prints::NumeroMaquina(Contas->FieldByName("AliquotaMultaAtraso")->AsFloat()));
  };
  rotulo(290, 300, "Conta Corrente");
  Label15 = new TLabel(this, "Label15", this);
  Label15->SetBounds(290, 320, 150, 16);
  auto* apos = new TGroupBox(this, "GroupBox2", this);
  apos->SetBounds(10, 346, 200, 60);
  apos->SetCaption("APÓS VENCIMENTO");
  auto* taxa = new TLabel(this, "Label2", apos);
  taxa->SetBounds(10, 16, 180, 14);
  taxa->SetCaption("% de Multa ao dia de");
  Edit2 = new TEdit(this, "Edit2", apos);
  Edit2->SetBounds(10, 32, 80, 22);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(500, 410, 110, 36);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { Contas->Close(); };
  Created();
}

void TCobBoletoReemissaoCNABForm1::FormShow() {
  Memo1->Clear();
  listadas_.clear();
  Edit1->Clear();
  Label15->SetCaption("");
  Edit2->SetText("0");
  SetActiveControl(Memo1);
  if (!MD) return;
  core::TEsperaScope espera;
  Contas->Close();
  Contas->SQL.Clear();
  Contas->SQL.Add("SELECT * FROM ConfigBoletos WHERE CodEmpresa = :Par0");
  Contas->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  Contas->Open();
  DBLookupComboBox1->ReloadList();
  // A null key leaves no account preselected, in step with the emptied Label15: the user has to
  // choose one before OK goes through.
  DBLookupComboBox1->SetKeyValue(db::Value());
  const ListaDeRemessas lista = ListaRemessas(*MD->ZConnection1, CodEmpresaAtual, Date::Today());
  // Taken from the same result as the lines shown, so that the request sent by BitBtn1Click
  // carries the numbers the user saw, even if other remittances were made since.
  listadas_ = lista.numeros;
  // Each row's line and the empty line after it; the window repaints between rows.
  for (size_t i = 0; i < lista.linhas.size(); ++i) {
    Memo1->Lines().Add(lista.linhas[i]);
    // Lines come in pairs, text then blank, so an odd index ends a row: two rows give indexes 0 to
    // 3 and a repaint after 1 and after 3.
    if (i % 2 == 1 && ui::Application) ui::Application->ProcessMessages();
  }
}

void TCobBoletoReemissaoCNABForm1::BitBtn1Click() {
  if (Edit1->Text().empty() || DBLookupComboBox1->Text().empty()) {
    ShowMessage("É necessário digitar o número da remessa e selecionar um banco!");
    return;
  }
  if (Label15->Caption().empty()) {
    ShowMessage("É necessário selecionar o banco e a conta corrente!");
    return;
  }
  // The account among the company's own: another company with the same
  // bank and account number is not this reissue's beneficiary.
  auto conta = ContaDaEmpresaPorBanco(*MD->ZConnection1, CodEmpresaAtual, DBLookupComboBox1->Text(), Label15->Caption());
  if (!conta) {
    ShowMessage("Banco e conta corrente não cadastrados!");
    return;
  }
  PedidoReemissao p;
  p.CodEmpresa = CodEmpresaAtual;
  p.NumeroRemessa = Edit1->Text();
  p.NumBancoCaixa = DBLookupComboBox1->Text();
  // The box holds a number in the machine's own format, as the account's click handler writes it
  // with NumeroMaquina; it is read back from that format before TaxaMensal derives the request's
  // rate.
  p.Taxa = TaxaMensal(prints::TextoNumeroDaMaquina(Edit2->Text()));
  p.CamposEmpresa = TextoEmpresa;
  p.ImprimirComPreview = true;
  p.Hoje = Date::Today();
  p.Listadas = listadas_;
  p.EntreLinhas = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  try {
    // Has to come before the request is run, because Reemitir receives objects that belong to
    // MD_Comum. A billing warning raised by either call is shown as a message and the form stays
    // open with its boxes as typed; other exceptions go on to the caller.
    CriaMD_Comum(nullptr);
    Reemitir(*MD->ZConnection1, *conta, p, *MD_Comum->FiscBoleto1, MD_Comum->FiscBoletoFCFR1.get());
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
  }
}

namespace {

// The period asked with the shared dialog; nullopt when not filled or invalid
// (its message shown). The dialog is freed, except after an invalid date when
// the caller keeps it so that the next call shows it again as typed.
std::optional<std::pair<std::string, std::string>> Periodo(bool manter_se_invalida = false) {
  core::TPeriodoForm1* p = core::CriaPeriodoForm1();
  p->ShowModal();
  const core::PeriodoLido lido = core::LePeriodo(*p);
  // Both texts are copied, and the period already read into lido, before the dialog is freed
  // below; nothing may touch p after that.
  const std::string de = p->MaskEdit1->Text(), ate = p->MaskEdit2->Text();
  if (!lido.erro.empty()) {
    if (!manter_se_invalida) core::LiberaPeriodoForm1();
    ShowMessage(lido.erro);
    return std::nullopt;
  }
  core::LiberaPeriodoForm1();
  // A period left blank is a cancel, not an error: the caller gets nullopt and no message appears.
  if (!lido.informado) return std::nullopt;
  return std::pair{de, ate};
}

// The send form, modal; `com_espera` shows the wait window first (the send
// form closes it when it shows).
void OferecerEmail(const std::string& assunto, const std::string& arquivo, const std::string& frase,
                   bool com_espera = false) {
  Origem = "TXT";
  auto f = std::make_unique<support::TEnviarEmailForm1>(nullptr);
  f->Edit1->SetText(assunto);
  f->Edit2->SetText(arquivo);
  f->ComboBox3->SetText("");
  for (const std::string& l : {std::string("Sr(a) contador(a),"), std::string(), frase, std::string(),
                               std::string("Obrigado,"), std::string()})
    f->Memo1->Lines().Add(l);
  // Optional because the wait window is wanted for one caller only. Declared after f, it is
  // destroyed before the form, and if the send form has not closed it by then, it ends with this
  // function.
  std::optional<core::TEsperaScope> espera;
  if (com_espera) espera.emplace();
  f->ShowModal();
}

}  // namespace

void RelatoriosBoletos(TForm*, TLabel* total) {
  auto escolha = std::make_unique<TCobBoletoImpForm1>(nullptr);
  escolha->ShowModal();
  // Both choices are copied out before the choice form is destroyed. They can both be false, when
  // it was closed with nothing marked, and then no report is made.
  const bool posicao = escolha->RadioButton1->Checked();
  const bool emitidos = escolha->RadioButton2->Checked();
  escolha.reset();
  const auto periodo = Periodo();
  if (!periodo || (!posicao && !emitidos) || !MD) return;
  CriaMD_Comum(nullptr);
  // The report shows and closes the wait window itself, before its preview.
  const ResultadoRelatorio r =
      RelatorioDeBoletos(*MD->ZConnection1, CodEmpresaAtual, posicao ? RelatorioBoletos::Posicao : RelatorioBoletos::Emitidos,
                         periodo->first, periodo->second, RotuloEmpresa(), *MD_Comum->RDprint1);
  // A message means there is no report to send: the function ends before the e-mail offer and the
  // caller's label keeps its text.
  if (!r.Mensagem.empty()) {
    ShowMessage(r.Mensagem);
    return;
  }
  OferecerEmail("Relatório de Boletos", r.Arquivo,
                "Em anexo está o arquivo TXT referente aos boletos do perído de " + periodo->first + " até " + periodo->second);
  // Only the position report updates the label, and only once the modal send form has closed;
  // after the issued-slips report the previous total stays. A null label is accepted.
  if (posicao && total) total->SetCaption("Total de boletos R$ " + convert::FormatMoney(r.Total));
}

void RelatorioDuplicatasF3(TForm*, TLabel* total) {
  // The kept dialog matters here: after a mistyped date the user presses F3 again and corrects the
  // text instead of typing both dates anew.
  const auto periodo = Periodo(/*manter_se_invalida=*/true);
  if (!periodo || !MD) return;
  CriaMD_Comum(nullptr);
  // The company as the main window's label shows it (built there from the
  // same two fields); the report drops "Empresa padrão " itself. The report
  // shows and closes the wait window itself, before its preview.
  const ResultadoRelatorio r =
      RelatorioDeDuplicatas(*MD->ZConnection1, CodEmpresaAtual, periodo->first, periodo->second,
                            RotuloEmpresa(), *MD_Comum->RDprint1, [] {
                              if (ui::Application) ui::Application->ProcessMessages();
                            });
  if (!r.Mensagem.empty()) {
    ShowMessage(r.Mensagem);
    return;
  }
  OferecerEmail("Relatório de Duplicatas", r.Arquivo,
                "Em anexo está o arquivo TXT referente as duplicatas com vencimento em " + periodo->first + " até " +
                    periodo->second,
                /*com_espera=*/true);
  if (total) total->SetCaption("Total de duplicatas R$ " + prints::FormatarComMascaraMaquina(r.Total, "###,##0.00"));
}

}  // namespace quinvo::billing
