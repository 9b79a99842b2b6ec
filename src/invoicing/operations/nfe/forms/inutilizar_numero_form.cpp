// The NF-e component's header goes before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

#include "invoicing/operations/nfe/forms/inutilizar_numero_form.h"

#include <exception>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/data/fiscal_rows.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/convert.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/wait.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TInutilizarNumeroForm1",
                                         [](TComponent* o) { return new TInutilizarNumeroForm1(o); }};

// Sent with each request, as the user is not asked for a reason. SEFAZ wants at least 15
// characters and this has 18, so a shorter text would be refused.
constexpr const char* kJustificativa = "SALTO NA NUMERACAO";
// Model 55 is the NF-e. The series is fixed too, so this window voids numbers of series 1 only.
// The wait is 5 seconds.
constexpr int kModelo = 55, kSerie = 1, kEsperaMs = 5000;

const char* kRegras =
    "A inutilização de numeração é a comunicação à Sefaz, até o 10º (décimo) dia do mês subsequente, de uma "
    "quebra na sequência da numeração da NF-e. Só pode ser inutilizado o número que nunca foi utilizado por uma "
    "NF-e autorizada, cancelada ou denegada, e a inutilização é escriturada sem valores.\r\n"
    "Pode ser inutilizada qualquer quantidade de números, desde que nenhum deles pertença a uma NF-e emitida.\r\n"
    "Os números inutilizados são listados no relatório \"Apenas N° Inutilizados\" do menu de relatórios de notas "
    "fiscais de saída.\r\n"
    "A inutilização pode ser conferida na página de consulta de inutilização do Portal Nacional da NF-e.";

}  // namespace

TInutilizarNumeroForm1::TInutilizarNumeroForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "InutilizarNumeroForm1", "Inutilizar Número"), conn_(conn) {
  InutilizarNumeroForm1 = this;
  SetGlobal(InutilizarNumeroForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(640, 640);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Inutilizar Número", 25, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(12, 34, 616, 150);
  GroupBox1->SetCaption("REGRAS PARA INUTILIZAÇÃO");
  Memo1 = new TMemo(this, "Memo1", GroupBox1);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->SetText(kRegras);
  Edit1 = CaixaRotulada(this, this, "Edit1", "N° Inicial a ser Inutilizado", 12, 192, 200);
  Edit2 = CaixaRotulada(this, this, "Edit2", "N° Final a ser Inutilizado", 224, 192, 200);
  GroupBox2 = new TGroupBox(this, "GroupBox2", this);
  GroupBox2->SetBounds(12, 240, 412, 50);
  GroupBox2->SetCaption("TIPO DE INUTILIZAÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox2);
  RadioButton1->SetBounds(12, 20, 180, 20);
  RadioButton1->SetCaption("Inutilizar 1 à 1");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox2);
  RadioButton2->SetBounds(210, 20, 180, 20);
  RadioButton2->SetCaption("Inutilizar em lote");
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(478, 254, 150, 32);
  BitBtn1->SetCaption("Enviar p/ Sefaz");
  // BitBtn1Click puts the raw answer into MemoResp, from which MostrarXMLResposta fills the other
  // tab.
  const AbasResposta abas = CriaAbasResposta(this, this, 12, 300, 616, 328);
  PageControl1 = abas.PageControl1;
  MemoResp = abas.MemoResp;
  WBResposta = abas.WBResposta;
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TInutilizarNumeroForm1::~TInutilizarNumeroForm1() = default;

db::Connection& TInutilizarNumeroForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

// Neither type is preselected, so the user has to choose one each time. It also runs after a
// successful request and clears the answer along with the numbers.
void TInutilizarNumeroForm1::FormShow() {
  Edit1->SetText("");
  Edit2->SetText("");
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  MemoResp->SetText("");
  WBResposta->SetText("");
  BitBtn1->SetEnabled(true);
  Foca(GroupBox2);
}

// Goes through all checks before the first request, since a homologated voiding cannot be taken
// back by leaving the method. Nothing is caught for good here: an error ends the run at the number
// it has reached.
void TInutilizarNumeroForm1::BitBtn1Click() {
  if (!MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
    ShowMessage("É necessário selecionar o tipo de inutilização!");
    return;
  }
  if (Edit1->Text().empty() || Edit2->Text().empty()) {
    ShowMessage(
        "É necessário preencher o número inicial e final!\r\r\rSe for inutilizar 1 à 1, preencha com o mesmo número "
        "os campos de Nº Inicial e Nº Final.");
    return;
  }
  const int de = static_cast<int>(convert::ParseInteger(Edit1->Text()));
  const int ate = static_cast<int>(convert::ParseInteger(Edit2->Text()));
  // The whole range is checked in one call before anything is sent, so a refusal here leaves no
  // part of it voided.
  if (NumeroUsado(Conn(), CodEmpresaAtual, de, ate)) {
    ShowMessage("Este número ou intervalo não poderá ser inutilizado!");
    return;
  }
  // Taken once, so a run that passes midnight keeps one date and one year for all its numbers.
  const Date hoje = Date::Today();
  auto& comp = *MD_Comum->FiscNFe1;
  MD_Comum->ConfiguraGeralFiscNFe(this);
  ConfiguraCertificado(comp);
  // A CNPJ may be kept as 12.345.678/0001-95, while the request takes the bare number.
  const std::string cnpj = RemoveCaracteresEspeciais(CampoEmpresa(4));
  // One request with its record, shared by both types: the single mode passes the same number
  // twice, the batch mode the two ends. It captures by reference, so it must not outlive this
  // method.
  auto pede = [&](int ini, int fin) {
    // The component is shared with the other NF-e forms, so notes they loaded are dropped first.
    comp.NotasFiscais().Clear();
    auto& inu = comp.WebServices().Inutilizacao;
    // A refusal raises here with the component's message; the memo keeps
    // the last answer homologated.
    comp.WebServices().Inutiliza(cnpj, kJustificativa, hoje.year, kModelo, kSerie, ini, fin);
    MemoResp->SetText(inu.RetWS);
    // An answer that cannot be shown ends the run with its error, but only
    // after a homologated number is on file: SEFAZ has voided it already.
    std::exception_ptr ao_mostrar;
    try {
      MostrarXMLResposta(MemoResp, WBResposta);
    } catch (...) {
      ao_mostrar = std::current_exception();
    }
    BringToFront();
    // 102 is SEFAZ's code for a homologated voiding, and only that is recorded. In batch mode one
    // call covers the range from ini to fin.
    if (inu.cStat == 102) GravaInutilizacao(Conn(), ini, fin, inu.Protocolo, hoje);
    // Raised again only now, so the record above is made even when the display failed; the loop
    // below then stops.
    if (ao_mostrar) std::rethrow_exception(ao_mostrar);
  };
  // A refusal, an answer that cannot be shown or a database error ends the
  // run in the application's error box; the numbers on file stay.
  if (RadioButton1->Checked()) {
    // From 120 to 122 this makes three requests, each recorded before the next is sent. If 121
    // fails, 120 stays on file and 122 is not asked for. The wait also follows the last number,
    // about 15 seconds in all.
    for (int n = de; n <= ate; ++n) {
      Application->ProcessMessages();
      pede(n, n);
      // The window stays alive while it waits.
      ui::WaitProcessingMessages(kEsperaMs);
    }
  } else {
    pede(de, ate);
  }
  // Reached only if no request threw. FormShow then empties both answer boxes, so the last answer
  // can no longer be read once the message is closed.
  ShowMessage("Inutilização realizada com sucesso!");
  FormShow();
}

}  // namespace quinvo::invoicing::operations
