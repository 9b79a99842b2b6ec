// The NF-e cancellation screen against the loopback SEFAZ and SMTP doubles:
// the refusals on leaving the number box, the checks before sending, a
// cancellation registered (135 and 155) with its kept event, the cancelled
// DANFE, the reversal and the mail, one without a sale on file, a rejected
// one and one found cancelled at SEFAZ.
#include "invoicing/operations/nfe/tests/forms_fixture.h"

#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/data/sale_reversal.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/cancelar_nf_form.h"
#include "invoicing/operations/nfe/forms/menu_cancelar_nf_form.h"
#include <QTimer>
#include <stdexcept>

#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {
namespace {

using ui::testing::ScriptedDialogs;

// Adds to the shared fixture the two steps the tests begin with: opening the screen and leaving
// the number box. Tests that expect a dialog set up ScriptedDialogs before these steps, as both
// can show messages.
class CancelamentoNFe : public FormsNFe {
 protected:
  // Show() matters beyond display: opening the screen is also what finishes a reversal left
  // pending, as the interrupted-reversal test relies on.
  std::unique_ptr<TCancelarNFForm1> Tela() {
    auto f = std::make_unique<TCancelarNFForm1>(nullptr, &Conn());
    f->Show();
    return f;
  }
  // Where the screenshots go.
  static fs::path Telas() { return report::testing::TestOutput("screens"); }
  // Setting the text does not stand for leaving the box, so the exit handler with the look-up is
  // called directly and no focus change is needed.
  static void Sai(TCancelarNFForm1& f, const std::string& numero) {
    f.Edit1->SetText(numero);
    f.Edit1Exit();
  }
};

// Stores one sale per refused state and expects the look-up itself to refuse it, empty the box and
// send nothing.
TEST_F(CancelamentoNFe, StatesThatCannotBeCancelledEmptyTheNumberBox) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  // Incremented before use, so the five sales are numbered 201 to 205 and each look-up finds its
  // own state.
  int n = 200;
  for (const char* situacao : {"C", "CPD", "NFD", "NFIFE", "NFIFD"}) {
    Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFe, Situacao, DataEmissao) VALUES (1, ?, ?, ?)",
         {++n, situacao, Date{2026, 3, 10}});
    auto f = Tela();
    Sai(*f, std::to_string(n));
    // The expected text comes from RecusaCancelamento, so this proves that the screen shows that
    // refusal for the state, not how it is worded.
    EXPECT_EQ(s.LastText(), RecusaCancelamento(situacao, std::to_string(n))) << situacao;
    EXPECT_EQ(s.Log().back().title, "Informação");
    EXPECT_EQ(f->Edit1->Text(), "") << situacao;
  }
  EXPECT_TRUE(Pedidos().empty());
}

// The clock stands on 13 March, while tests working at 15:00 on 10 March get no such question.
// Answering Cancel must leave both the sale and SEFAZ untouched.
TEST_F(CancelamentoNFe, PastTwentyFourHoursItAsksAndCancelSendsNothing) {
  const int venda = VendaPostada("NF");
  NFeAutorizada(venda);
  ScopedClock relogio(EncodeDateTime(2026, 3, 13, 9, 0, 0));
  ScriptedDialogs s;
  // Scripted before the box is left, because the question opens inside Edit1Exit.
  s.Question("foi emitida além de 24h").Cancel();
  auto f = Tela();
  // Counted after the authorisation, so the requests made by the preparation do not disturb the
  // comparison.
  const size_t antes = Pedidos().size();
  Sai(*f, "123");
  s.ExpectAllUsed();
  EXPECT_EQ(f->Edit1->Text(), "");
  EXPECT_EQ(Pedidos().size(), antes);
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "NF");
}

// Follows one cancellation from the look-up through the event, the kept files and the database to
// the mail received. The later checks read what the second click left behind, so their order after
// it matters.
TEST_F(CancelamentoNFe, ARegisteredCancellationKeepsTheEventReversesTheSaleAndMails) {
  RegistraContaEmail();
  // Posted without naming a state, this sale ends as "CPD"; those posted as "NF" in the other
  // tests end as "C".
  const int venda = VendaPostada();
  const std::string chave = NFeAutorizada(venda);
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  auto f = Tela();
  Sai(*f, "123");
  // With the key on file the box is filled and locked; the tests without a usable key expect it
  // open for typing.
  EXPECT_EQ(f->Edit3->Text(), chave);
  EXPECT_TRUE(f->Edit3->ReadOnly());
  EXPECT_FALSE(f->Edit4->Text().empty());
  // A 14-character reason is refused before anything is sent.
  f->Edit2->SetText("CLIENTE DESIST");
  f->BitBtn1Click();
  EXPECT_EQ(s.LastText(), kMotivoCurto);
  // Taken after the refused attempt, so the later count concerns the second click alone.
  const size_t antes = Pedidos().size();

  // Filled inside the callback, since the mail form exists only while the click handler is showing
  // it; the checks come after it has closed.
  std::string anexos, assunto, corpo;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    assunto = m.Edit1->Text();
    anexos = m.Edit2->Text();
    corpo = m.Memo1->Text();
    EXPECT_EQ(m.ComboBox2->Text(), "compras@clienteexemplo.com.br");
    // Really sends the mail to the SMTP double, where the other tests just close the form.
    ui::testing::Click(m.BitBtn1);
  });
  f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
  EXPECT_TRUE(ui::testing::Grab(f.get(), (Telas() / "CancelarNFForm1.png").string()));
  f->BitBtn1Click();
  s.ExpectAllUsed();
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();

  // One event request of type 110111, valid against the published schema.
  const auto ped = Pedidos();
  // Stops the test here when nothing was sent, since the message read next would not be this
  // event's.
  ASSERT_GE(ped.size(), antes + 1);
  const std::string msg = MD_Comum->FiscNFe1->WebServices().EnvEvento.DadosMsg;
  EXPECT_NE(msg.find("<tpEvento>110111</tpEvento>"), std::string::npos);
  // ValidateAgainst returns an empty text for a valid document, so a failure prints the
  // validator's own reason.
  EXPECT_EQ(nfe::test::ValidateAgainst(msg, (Schemas() / "envEvento_v1.00.xsd").string()), "");
  Guarda("cancelamento-envEvento.xml", msg);

  // The kept event, the cancelled DANFE under its short name.
  const std::string can = LeTexto(Pasta() + chave + "-can.xml");
  EXPECT_TRUE(ValidarXMLCancelamento(can, chave, ""));
  EXPECT_EQ(nfe::test::ValidateAgainst(can, (Schemas() / "procEventoNFe_v1.00.xsd").string()), "");
  // A valid schema does not prove the signature, so that of infEvento is verified separately
  // against the test CA.
  EXPECT_EQ(nfe::test::VerificarComXmlsec(can, "infEvento", *dir_ / "ca.pem"), "");
  Guarda("cancelamento-can.xml", can);
  std::ofstream(Saida("nfe") / "ca.pem") << LeTexto((*dir_ / "ca.pem").string());
  const std::string pdf = LeTexto(Pasta() + "NFe123.pdf");
  // rfind with position 0 tests the beginning only: the file must start with the PDF mark.
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  std::ofstream(Saida("nfe") / "NFe123.pdf", std::ios::binary) << pdf;
  // The DANFE kept under the short name is the one marked cancelled.
  if (fs::exists("/usr/bin/pdftotext")) {
    // Runs only where pdftotext is installed; elsewhere the wording inside the PDF goes unchecked
    // and the remaining checks still count.
    const fs::path txt = Saida("nfe") / "NFe123.txt";
    const std::string cmd = "/usr/bin/pdftotext '" + (Saida("nfe") / "NFe123.pdf").string() + "' '" + txt.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(LeTexto(txt.string()).find("CANCELADA"), std::string::npos);
  }
  // The DANFE must not remain under the name built from the key as well.
  EXPECT_FALSE(Existe(Pasta() + chave + "-nfe.pdf"));

  // The database: reversed in one go, the event stored.
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "CPD");
  // The reversal leaves a number in this table; the test that finds the NF-e already cancelled at
  // SEFAZ expects the table empty.
  EXPECT_EQ(Texto("SELECT NumeroPedOS FROM NumeroPedOSVendasDisp"), "57");
  EXPECT_TRUE(ValidarXMLCancelamento(Texto("SELECT XML FROM VendasXMLNFeCan WHERE NumeroVenda = ?", {venda}), chave, ""));
  // A completed reversal leaves no pending entry, so opening the screen again has nothing to
  // finish.
  EXPECT_TRUE(EstornosPendentes(1).empty());

  // The mail and what reached the SMTP double.
  EXPECT_EQ(assunto, "Nota Fiscal Eletrônica CANCELADA");
  const std::string pasta = paths::Resolve(Pasta()).string();
  // Edit5 still holds the cancellation protocol here, although the number box has been emptied for
  // the next document.
  EXPECT_NE(corpo.find("Protocolo de cancelamento: " + f->Edit5->Text()), std::string::npos);
  EXPECT_NE(anexos.find(chave + "-can.xml"), std::string::npos);
  const auto msgs = smtp_->Messages();
  // Must hold before msgs[0] is read below.
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Nota Fiscal Eletrônica CANCELADA");
  std::vector<std::string> nomes;
  for (const auto& a : msgs[0]["attachments"]) nomes.push_back(a["name"].get<std::string>());
  // Compares names and order: the authorised XML, the cancellation event, then the DANFE.
  EXPECT_EQ(nomes, (std::vector<std::string>{chave + "-nfe.xml", chave + "-can.xml", "NFe123.pdf"}));
  EXPECT_EQ(f->Edit1->Text(), "") << "the form is ready for the next number";
  // The look-up stays in force after the reset: the button checks the boxes.
  f->BitBtn1Click();
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
}

// With the double answering 155, the warning comes in addition to the success message, and the
// sale and the kept event end as in a normal registration.
TEST_F(CancelamentoNFe, OutOfTimeRegistrationWarnsAndOtherwiseActsAsRegistered) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  Cenario(R"({"evento": {"110111": "155"}})");
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) { m.Close(); });
  auto f = Tela();
  Sai(*f, "123");
  // Exactly 15 characters, one more than the reason of 14 refused in the test above, so the lower
  // limit is tried from both sides.
  f->Edit2->SetText("CANCELAMENTO OK");
  f->BitBtn1Click();
  EXPECT_TRUE(s.Shown("ATENÇÃO!\r\r\rO CANCELAMENTO FOI HOMOLOGADO FORA DO PRAZO DE 24H"));
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!"));
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
  EXPECT_TRUE(Existe(Pasta() + chave + "-can.xml"));
}

// The note is authorised directly through the component, so SEFAZ knows it while Vendas has no
// row. The cancellation must work from the typed data and create that row.
TEST_F(CancelamentoNFe, WithoutASaleTheKeyAndProtocolAreTypedAndRecorded) {
  // An NF-e the double authorised but that has no sale here.
  Cenario(R"({"autorizacao": "100"})");
  nfe::NotaFiscal& n = NovaNota(777);
  // Varies the code that forms part of the access key by process: process 4321 gives 70000321, so
  // different runs tend to use different keys.
  n.NFe().Ide.cNF = 70000000 + ::getpid() % 1000;
  ASSERT_TRUE(nfe_->Enviar("9", false, true, false));
  const std::string chave = n.NumID(), prot = n.NFe().procNFe.nProt;
  // Takes the forced authorisation answer away again before the cancellation is tried.
  Cenario("{}");
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) { m.Close(); });
  auto f = Tela();
  Sai(*f, "777");
  EXPECT_FALSE(f->Edit3->ReadOnly());
  f->Edit2->SetText("NOTA EMITIDA EM DUPLICIDADE");
  f->Edit3->SetText(chave);
  f->Edit4->SetText(prot);
  f->BitBtn1Click();
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Nome FROM Vendas WHERE NumeroNFe = 777"), "NFE CANCELADA APENAS COM CHAVE DE ACESSO E PROTOCOLO");
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroNFe = 777"), "C");
  // Goes from the invoice number to the key row through the sale, which shows that the typed key
  // was stored under the newly created sale.
  EXPECT_EQ(Texto("SELECT K.ChaveAcesso FROM VendasChaveProtNFe K JOIN Vendas V ON V.NumeroVenda = K.NumeroVenda "
                  "WHERE V.NumeroNFe = 777"),
            chave);
}

// A sale whose key row holds no key: the key and protocol typed are the
// event's (no NF-e is loaded for it).
TEST_F(CancelamentoNFe, ASaleWithAnEmptyKeySendsTheTypedKey) {
  const int venda = VendaPostada();
  const std::string chave = NFeAutorizada(venda);
  // Only the key is emptied below; the protocol is read here so that the same value can be typed
  // and then looked for in the event.
  const std::string prot = Texto("SELECT Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda});
  Exec("UPDATE VendasChaveProtNFe SET ChaveAcesso = '' WHERE NumeroVenda = ?", {venda});
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) { m.Close(); });
  auto f = Tela();
  Sai(*f, "123");
  // An empty key on file counts as none: the box stays open for typing.
  EXPECT_FALSE(f->Edit3->ReadOnly());
  f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
  f->Edit3->SetText(chave);
  f->Edit4->SetText(prot);
  f->BitBtn1Click();
  // Reads the event message itself, because a success message would not show which key and
  // protocol were sent.
  const std::string msg = MD_Comum->FiscNFe1->WebServices().EnvEvento.DadosMsg;
  EXPECT_NE(msg.find("<chNFe>" + chave + "</chNFe>"), std::string::npos) << msg;
  EXPECT_NE(msg.find("<nProt>" + prot + "</nProt>"), std::string::npos) << msg;
}

// A sale in another admitted state has its key typed, yet the event, the
// DANFE and the mail come from its kept NF-e.
TEST_F(CancelamentoNFe, ASaleInAnotherAdmittedStateCancelsItsKeptNFe) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  // Changed after the authorisation, so the kept NF-e and its key row exist while the state is one
  // whose key the screen does not fill in.
  Exec("UPDATE Vendas SET Situacao = 'NFDB' WHERE NumeroVenda = ?", {venda});
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  std::string anexos;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexos = m.Edit2->Text();
    m.Close();
  });
  auto f = Tela();
  Sai(*f, "123");
  // The key is on file, yet the box stays empty in this state; the test types just the key and
  // leaves the protocol box alone.
  EXPECT_EQ(f->Edit3->Text(), "");
  f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
  f->Edit3->SetText(chave);
  f->BitBtn1Click();
  ASSERT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
  // The complete list in order, separated by semicolons; the names come from the kept NF-e's key
  // and number.
  EXPECT_EQ(anexos, Pasta() + chave + "-nfe.xml;" + Pasta() + chave + "-can.xml;" + Pasta() + "NFe123.pdf");
}

// Covers two levels of refusal: first the event inside an accepted batch, then the batch as a
// whole. Neither may alter the data.
TEST_F(CancelamentoNFe, ARejectedEventChangesNothingAndAFailedCallIsReported) {
  const int venda = VendaPostada("NF");
  NFeAutorizada(venda);
  // Taken once the sale is authorised and compared after both refusals, so the second also shows
  // that the first left nothing behind.
  const std::string antes = Retrato();
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  {
    // This answer is given for the event type, while the second block sets the answer of the
    // batch.
    Cenario(R"({"evento": {"110111": "501"}})");
    ScriptedDialogs s;
    auto f = Tela();
    Sai(*f, "123");
    f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
    f->BitBtn1Click();
    EXPECT_FALSE(s.Shown("Nota Fiscal cancelada com sucesso!"));
    EXPECT_NE(f->MemoResp->Text().find("<cStat>501</cStat>"), std::string::npos);
    EXPECT_EQ(Retrato(), antes);
  }
  {
    // The batch refused: no box; the component's reason stands in the
    // answers memo.
    Cenario(R"({"lote_evento": "489"})");
    ScriptedDialogs s;
    auto f = Tela();
    Sai(*f, "123");
    f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
    // Drops what opening the screen and the look-up may have shown, so the empty log below speaks
    // of the click alone.
    s.ClearLog();
    f->BitBtn1Click();
    EXPECT_TRUE(s.Log().empty()) << s.LastText();
    EXPECT_NE(f->MemoResp->Text().find("Rejeicao"), std::string::npos) << f->MemoResp->Text();
    EXPECT_EQ(Retrato(), antes);
  }
}

// The event itself is not accepted, but the consultation reports the NF-e as cancelled. The screen
// then changes the sale's state and reports success without running the reversal.
TEST_F(CancelamentoNFe, FoundCancelledAtSefazTheSaleOnlyMovesToCancelled) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  // The first raw string ends just after an opening quote and the second starts with the closing
  // one, so the key is spliced in as a JSON member name answered with 101.
  Cenario(R"({"evento": {"110111": "573"}, "consulta": {")" + chave + R"(": "101"}})");
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  std::string corpo;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    corpo = m.Memo1->Text();
    m.Close();
  });
  auto f = Tela();
  Sai(*f, "123");
  f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
  f->BitBtn1Click();
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
  // None of the reversal ran.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrente"), "5");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroPedOSVendasDisp"), "0");
  // No event was registered by this click, so the mail must carry no cancellation protocol line.
  EXPECT_EQ(corpo.find("Protocolo de cancelamento"), std::string::npos);
}

// Makes the database fail in the middle of the reversal, checks the warning and the pending entry,
// then opens the screen again and expects the work to be completed.
TEST_F(CancelamentoNFe, AReversalInterruptedIsFinishedWhenTheFormOpensAgain) {
  const int venda = VendaPostada("NF");
  NFeAutorizada(venda);
  const std::string antes = Retrato();
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  {
    ScriptedDialogs s;
    s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) { m.Close(); });
    // The database refuses the sale's new state (step 7) once, half-way
    // through the reversal; the window's message pump runs between the steps.
    Exec("CREATE EXCEPTION E_ESTORNO_TESTE 'conexao perdida'");
    // Fires on updates that set the state to "C", so the earlier steps of the reversal pass and
    // this one raises the error. It names the exception, which therefore has to be created first.
    Exec("CREATE TRIGGER Vendas_estorno_teste FOR Vendas ACTIVE BEFORE UPDATE POSITION 0 AS\n"
         "BEGIN IF (NEW.Situacao = 'C') THEN EXCEPTION E_ESTORNO_TESTE; END");
    // Set by a zero-delay timer that can fire only when Qt events are processed; it is started
    // just before the click, so it shows that they were handled during it.
    bool bombeou = false;
    auto* sinal = new QTimer();
    sinal->setSingleShot(true);
    QObject::connect(sinal, &QTimer::timeout, [&bombeou, sinal] {
      bombeou = true;
      // deleteLater and not delete, because the timer is still emitting its own signal here.
      sinal->deleteLater();
    });
    auto f = Tela();
    Sai(*f, "123");
    f->Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
    sinal->start(0);
    f->BitBtn1Click();
    // The trigger goes before the exception it depends on, and both before the screen is opened
    // again, or the second attempt would fail too.
    Exec("DROP TRIGGER Vendas_estorno_teste");
    Exec("DROP EXCEPTION E_ESTORNO_TESTE");
    EXPECT_TRUE(bombeou);
    // Searched in the whole log, as the warning need not be the last dialog shown.
    std::string aviso;
    for (const auto& l : s.Log())
      if (l.text.find("baixa da venda") != std::string::npos) aviso = l.text;
    EXPECT_EQ(aviso.rfind("O cancelamento foi homologado pela Sefaz, mas a baixa da venda não foi concluída:\r\r", 0),
              0u)
        << aviso;
    EXPECT_NE(aviso.find("conexao perdida"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find("\r\rEla será concluída na próxima abertura do cancelamento."), std::string::npos) << aviso;
    // The sale keeps its old state and exactly one reversal stays pending, which is what the next
    // opening works from.
    EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "NF");
    EXPECT_EQ(EstornosPendentes(1).size(), 1u);
  }
  // A fresh log after the first screen and its dialogs are gone, so the message below can come
  // only from the second opening.
  ScriptedDialogs s;
  // Opening is enough: no number is typed and no button pressed before the sale is expected as
  // cancelled.
  auto f = Tela();
  EXPECT_TRUE(s.Shown("A baixa da venda da NFe N° 123 cancelada foi concluída.")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
  EXPECT_NE(Retrato(), antes);
  EXPECT_TRUE(EstornosPendentes(1).empty());
}

// Switches between the two hosted forms and closes the menu, watching the global CancelarNFForm1
// to see that a replaced form is really gone.
TEST_F(CancelamentoNFe, TheMenuHostsOneCancellationAtATime) {
  ScriptedDialogs s;
  TMenuCancelarNFForm1 m(nullptr);
  m.Show();
  // The NF-e form is hosted from the start, without a click; the cast gives null if another kind
  // of form were there.
  auto* nfe = dynamic_cast<TCancelarNFForm1*>(m.Hospedado());
  ASSERT_NE(nfe, nullptr);
  EXPECT_EQ(nfe->Parent(), m.Panel2);
  // The menu sizes itself to its content: the button panel, the hosted form and 10 pixels more.
  EXPECT_EQ(m.ClientWidth(), m.PanelMenu->Width() + nfe->Width() + 10);
  // The bottom strip runs under the menu and the hosted form, which it leaves whole.
  EXPECT_EQ(m.PanelBotton->Top() + m.PanelBotton->Height(), m.ClientHeight());
  EXPECT_EQ(m.PanelBotton->Width(), m.ClientWidth());
  EXPECT_LE(m.Panel2->Top() + m.Panel2->Height(), m.PanelBotton->Top());
  EXPECT_GE(nfe->Top(), 0);
  EXPECT_LE(nfe->Top() + nfe->Height(), m.Panel2->Height());
  // The button of the form on show is the one not flat; after the switch below the same button is
  // expected flat.
  EXPECT_FALSE(m.SpeedButton1->Flat());
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(&m, (telas / "MenuCancelarNFForm1.png").string()));
  ui::testing::Click(m.SpeedButton2);
  // The replaced form has cleared its global pointer, so `nfe` must not be used from here on; the
  // hosted form is asked for anew.
  EXPECT_EQ(CancelarNFForm1, nullptr);
  ASSERT_NE(m.Hospedado(), nullptr);
  EXPECT_EQ(m.Hospedado()->Caption(), "Nota Fiscal da Prefeitura");
  EXPECT_TRUE(m.SpeedButton1->Flat());
  ui::testing::Click(m.SpeedButton1);
  EXPECT_NE(CancelarNFForm1, nullptr);
  ui::testing::CloseForm(&m);
  // Closing the menu takes the hosted form with it, so no cancellation screen is left open on its
  // own.
  EXPECT_EQ(CancelarNFForm1, nullptr);
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
