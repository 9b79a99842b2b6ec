// The correction letter against the loopback SEFAZ: the sequence of a
// sale's letters, the consolidated text, what an accepted letter stores and
// files, a refused one, the sequence dialog and the menu's pages.
#include "invoicing/operations/nfe/tests/forms_fixture.h"

#include "invoicing/operations/nfe/correction_letter.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/carta_correcao_nfe_form.h"
#include "invoicing/operations/nfe/forms/menu_carta_correcao_form.h"
#include "invoicing/operations/nfe/forms/reemissao_nf_form.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {
namespace {

using ui::testing::ScriptedDialogs;

class CartaCorrecao : public FormsNFe {
 protected:
  void SetUp() override {
    FormsNFe::SetUp();
    if (IsSkipped()) return;
    venda_ = VendaPostada("NF");
    chave_ = NFeAutorizada(venda_);
  }
  // One letter typed, previewed and sent; the correction of the request.
  // The preview, then, for an accepted letter, the mail (closed unless
  // `correio` acts on it) and the print.
  std::string Envia(ScriptedDialogs& s, const std::string& texto, bool nao_juntar = false, bool aceita = true,
                    std::function<void(support::TEnviarEmailForm1&)> correio = {}) {
    s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
    if (aceita) {
      s.Modal<support::TEnviarEmailForm1>([correio](support::TEnviarEmailForm1& m) {
        if (correio) correio(m);
        m.Close();
      });
      s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
    }
    TCartaCorrecaoNFeForm1 f(nullptr, &Conn());
    f.Show();
    f.Edit1->SetText("123");
    f.Edit1Exit();
    f.Memo1->SetText(texto);
    f.CheckBox1->SetChecked(nao_juntar);
    f.SpeedButton2Click();
    f.SpeedButton3Click();
    const std::string msg = MD_Comum->FiscNFe1->WebServices().EnvEvento.DadosMsg;
    const auto b = msg.find("<xCorrecao>"), e = msg.find("</xCorrecao>");
    return b == std::string::npos ? std::string() : msg.substr(b + 11, e - b - 11);
  }
  std::vector<std::string> Correcoes() {
    std::vector<std::string> out;
    for (const auto& r : registries::sql::All(Conn(), "SELECT SeqEvento, Correcao FROM VendasCCe ORDER BY SeqEvento"))
      out.push_back(r[0].ToText() + ":" + r[1].ToText());
    return out;
  }
  // Where the screenshots go.
  static fs::path Telas() { return report::testing::TestOutput("screens"); }
  static fs::path PastaCCe() { return nfe::test::PastaSchemas("cce", {"nfe_evento_cce/v1_0"}); }
  int venda_ = 0;
  std::string chave_;
};

TEST_F(CartaCorrecao, AnAcceptedLetterIsRecordedFiledAndMailedAndTheNextOneConsolidates) {
  // The component's event-file switch as the program starts it (the SEFAZ
  // fixture turns it on): the letter's screen sets what it needs.
  MD_Comum->FiscNFe1->Configuracoes().Arquivos().SalvarEvento = false;
  ScopedClock relogio(EncodeDateTime(2026, 3, 11, 9, 30, 0));
  ScriptedDialogs s;
  std::vector<std::string> anexos;
  const auto correio = [&](support::TEnviarEmailForm1& m) {
    anexos.push_back(m.Edit2->Text());
    EXPECT_EQ(m.Edit1->Text(), "Carta de Correção Eletrônica");
  };
  EXPECT_EQ(Envia(s, "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45", false, true, correio),
            "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45");
  const std::string msg1 = MD_Comum->FiscNFe1->WebServices().EnvEvento.DadosMsg;
  EXPECT_EQ(nfe::test::ValidateAgainst(msg1, (PastaCCe() / "envCCe_v1.00.xsd").string()), "");
  EXPECT_NE(msg1.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
  EXPECT_NE(msg1.find("<dhEvento>2026-03-11T09:30:00"), std::string::npos) << msg1;
  EXPECT_NE(msg1.find(std::string("<xCondUso>") + kCondicaoUsoCCe + "</xCondUso>"), std::string::npos);
  Guarda("cce-envEvento-1.xml", msg1);

  EXPECT_EQ(Texto("SELECT NumeroCC FROM NumeroCC WHERE NumeroVenda = ?", {venda_}), "1");
  const std::string arquivado = ArquivoCCe(Pasta(), chave_, 1);
  ASSERT_TRUE(Existe(arquivado)) << arquivado;
  const std::string proc = LeTexto(arquivado);
  EXPECT_EQ(nfe::test::ValidateAgainst(proc, (Schemas() / "procEventoNFe_v1.00.xsd").string()), "");
  EXPECT_EQ(Texto("SELECT XML FROM VendasXMLNFeCCe WHERE NumeroVenda = ?", {venda_}), proc);
  // The letter filed and stored is the processed event with the authority's
  // answer and protocol, not the request alone.
  EXPECT_NE(proc.find("<retEvento"), std::string::npos) << proc;
  EXPECT_NE(proc.find("<nProt>"), std::string::npos) << proc;
  EXPECT_EQ(proc.find("<envEvento"), std::string::npos) << proc;
  Guarda("cce-1-procEventoNFe.xml", proc);
  EXPECT_TRUE(Existe(Pasta() + "CCe123.pdf"));
  ASSERT_EQ(anexos.size(), 1u);
  EXPECT_EQ(anexos[0], Pasta() + chave_ + "1101101-procEventoNFe.XML;" + Pasta() + "CCe123.pdf");

  // The second letter sends both texts and stores only its own.
  EXPECT_EQ(Envia(s, "PESO LIQUIDO CORRETO: 10,5 KG"),
            "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45 - PESO LIQUIDO CORRETO: 10,5 KG");
  EXPECT_EQ(Correcoes(), (std::vector<std::string>{"1:ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45",
                                                   "2:PESO LIQUIDO CORRETO: 10,5 KG"}));
  EXPECT_EQ(Texto("SELECT SeqEvento FROM VendasXMLNFeCCe WHERE NumeroVenda = ?", {venda_}), "2");
  EXPECT_TRUE(Existe(ArquivoCCe(Pasta(), chave_, 2)));
  // "Não juntar eventos no XML": the new text alone.
  EXPECT_EQ(Envia(s, "TRANSPORTADORA CORRETA: RAPIDA", true), "TRANSPORTADORA CORRETA: RAPIDA");
  s.ExpectAllUsed();
}

// The form shown again resets itself: "Enviar p/ Sefaz" is enabled before
// the number is cleared, and clearing a number that was there disables it,
// so a letter previewed before is not sent without a new preview. The send
// itself leaves the button enabled once it has run.
TEST_F(CartaCorrecao, ShownAgainTheFormWaitsForANewPreviewBeforeSending) {
  ScriptedDialogs s;
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  TCartaCorrecaoNFeForm1 f(nullptr, &Conn());
  f.Show();
  // Shown with an empty number: nothing is cleared and the button stays on.
  EXPECT_TRUE(f.SpeedButton3->Enabled());
  f.Edit1->SetText("123");
  f.Edit1Exit();
  f.Memo1->SetText("ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45");
  f.SpeedButton2Click();
  ASSERT_TRUE(f.SpeedButton3->Enabled());
  f.Hide();
  f.Show();
  EXPECT_EQ(f.Edit1->Text(), "");
  EXPECT_EQ(f.Memo1->Text(), "");
  EXPECT_FALSE(f.SpeedButton3->Enabled());

  // A letter accepted: the form resets itself and the send enables the
  // button again as it ends.
  s.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) { m.Close(); });
  s.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  f.Edit1->SetText("123");
  f.Edit1Exit();
  f.Memo1->SetText("ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45");
  f.SpeedButton2Click();
  f.SpeedButton3Click();
  s.ExpectAllUsed();
  EXPECT_EQ(Texto("SELECT NumeroCC FROM NumeroCC WHERE NumeroVenda = ?", {venda_}), "1");
  EXPECT_EQ(f.Edit1->Text(), "");
  EXPECT_TRUE(f.SpeedButton3->Enabled());
}

// The NF-e mailed again rebuilds a missing letter print from the letter's
// event file in the folder (the database copy plays no part) and attaches it.
TEST_F(CartaCorrecao, TheNFeMailedAgainRebuildsTheLetterPrintFromItsFile) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 11, 9, 30, 0));
  ScriptedDialogs s;
  Envia(s, "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45");
  s.ExpectAllUsed();
  ASSERT_TRUE(Existe(ArquivoCCe(Pasta(), chave_, 1)));
  std::filesystem::remove(Localiza(Pasta() + "CCe123.pdf"));
  Exec("DELETE FROM VendasXMLNFeCCe");
  std::string anexos;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexos = m.Edit2->Text();
    m.Close();
  });
  TReemissaoNFForm1 f(nullptr, &Conn());
  f.Show();
  f.Edit1->SetText("123");
  f.RadioButton2->SetChecked(true);
  f.BitBtn2Click();
  s.ExpectAllUsed();
  EXPECT_EQ(LeTexto(Pasta() + "CCe123.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(anexos, Pasta() + chave_ + "-nfe.xml;" + Pasta() + "NFe123.pdf;" + ArquivoCCe(Pasta(), chave_, 1) + ";" +
                        Pasta() + "CCe123.pdf");
}

// Viewing the NF-e again prints its latest letter from the database also
// when the NF-e's own XML can no longer be found.
TEST_F(CartaCorrecao, ViewingAgainPrintsTheLetterEvenWithoutTheNFeFile) {
  ScriptedDialogs s;
  Envia(s, "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45");
  s.ExpectAllUsed();
  ASSERT_TRUE(Existe(Pasta() + "CCe123.pdf"));
  Exec("DELETE FROM VendasXMLNFe WHERE NumeroVenda = ?", {venda_});
  for (const std::string& f : {Pasta() + chave_ + "-nfe.xml", Pasta() + "CCe123.pdf"}) {
    std::error_code ec;
    fs::remove(Localiza(f), ec);
  }
  ASSERT_FALSE(Existe(Pasta() + chave_ + "-nfe.xml"));
  s.ClearLog();
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  TReemissaoNFForm1 f(nullptr, &Conn());
  f.Show();
  f.Edit1->SetText("123");
  f.RadioButton2->SetChecked(true);
  f.BitBtn1Click();
  s.ExpectAllUsed();
  std::vector<std::string> textos;
  for (const auto& l : s.Log()) textos.push_back(l.text);
  // The wait window over the lookup, the message for the NF-e, then the letter's preview.
  EXPECT_EQ(textos, (std::vector<std::string>{"Aguarde, realizando o processamento...", "XML não encontrado!",
                                              "frmPreview"}));
  EXPECT_TRUE(Existe(Pasta() + "CCe123.pdf"));
  // The letter's row without its XML: the letter step still runs (the event
  // reader answers for the empty text) and its print is shown.
  Exec("UPDATE VendasXMLNFeCCe SET XML = NULL WHERE NumeroVenda = ?", {venda_});
  s.ClearLog();
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  f.Edit1->SetText("123");
  f.RadioButton2->SetChecked(true);
  f.BitBtn1Click();
  s.ExpectAllUsed();
  textos.clear();
  for (const auto& l : s.Log()) textos.push_back(l.text);
  EXPECT_EQ(textos, (std::vector<std::string>{"Aguarde, realizando o processamento...", "XML não encontrado!",
                                              "frmPreview"}));
}

TEST_F(CartaCorrecao, TheTwentiethLetterIsTheLast) {
  Exec("INSERT INTO NumeroCC (NumeroVenda, NumeroCC) VALUES (?, 19)", {venda_});
  ScriptedDialogs s;
  Envia(s, "VIGESIMA CORRECAO DA NOTA");
  EXPECT_NE(MD_Comum->FiscNFe1->WebServices().EnvEvento.DadosMsg.find("<nSeqEvento>20</nSeqEvento>"),
            std::string::npos);
  EXPECT_EQ(Texto("SELECT NumeroCC FROM NumeroCC WHERE NumeroVenda = ?", {venda_}), "20");
  const size_t antes = Pedidos().size();
  TCartaCorrecaoNFeForm1 f(nullptr, &Conn());
  f.Show();
  f.Edit1->SetText("123");
  f.Memo1->SetText("MAIS UMA CORRECAO DA NOTA");
  EXPECT_FALSE(f.GerarCCe());
  EXPECT_EQ(s.LastText(), "Essa nota fiscal eletrônicia já excedeu o número máximo de 20 correções eletrônicas!");
  EXPECT_EQ(Pedidos().size(), antes);
}

TEST_F(CartaCorrecao, ALetterNotLinkedIsNotStored) {
  Cenario(R"({"evento": {"110110": "136"}})");
  ScriptedDialogs s;
  Envia(s, "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45", false, false);
  EXPECT_EQ(s.LastText().rfind("Carta de Correção não enviada. Motivo:\r\r", 0), 0u) << s.LastText();
  EXPECT_TRUE(Correcoes().empty());
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroCC"), "0");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM VendasXMLNFeCCe"), "0");
  EXPECT_FALSE(Existe(Pasta() + "CCe123.pdf"));
}

TEST_F(CartaCorrecao, ShortTextsAndUnknownNumbersStopBeforeAnything) {
  ScriptedDialogs s;
  TCartaCorrecaoNFeForm1 f(nullptr, &Conn());
  f.Show();
  f.Edit1->SetText("999");
  EXPECT_FALSE(f.Edit1Exit());
  EXPECT_EQ(s.LastText(), "Não existe nenhuma NFe com este número!");
  EXPECT_EQ(f.Edit1->Text(), "");
  f.Edit1->SetText("123");
  f.Memo1->SetText("CURTO DEMAIS 1");
  EXPECT_FALSE(f.GerarCCe());
  EXPECT_EQ(s.LastText(), "É necessário digitar no mínimo 15 caracteres na correção à ser considerada!");
  EXPECT_EQ(f.ActiveControl(), f.Memo1);
  // Fields missing: the message alone, the focus stays where it was.
  f.Edit1->SetText("");
  ui::testing::FocusTo(f.CheckBox1);
  EXPECT_FALSE(f.GerarCCe());
  EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
  EXPECT_EQ(f.ActiveControl(), f.CheckBox1);
  f.Edit1->SetText("123");
  f.Memo1->SetText("CURTO DEMAIS 12");
  EXPECT_EQ(f.Label2->Caption(), "Total de caracteres: 15");
  EXPECT_TRUE(ui::testing::Grab(&f, (Telas() / "CartaCorrecaoNFeForm1.png").string()));
  EXPECT_TRUE(f.GerarCCe());
  // Another number typed is looked up again, not the sale found before.
  f.Edit1->SetText("999");
  EXPECT_FALSE(f.GerarCCe());
  EXPECT_EQ(s.LastText(), "Não existe nenhuma NFe com este número!");
}

TEST_F(CartaCorrecao, TheSequenceDialogTakesValuesBelowTwenty) {
  ScriptedDialogs s;
  TCartaCorrecaoNFeAltNumEventoForm1 d(nullptr, Conn(), venda_);
  d.Show();
  EXPECT_EQ(d.Edit1->Text(), "");
  d.Edit2->SetText("20");
  d.BitBtn1Click();
  EXPECT_EQ(s.LastText(), "O evento atual não pode ser maior ou igual à 20!");
  d.Edit2->SetText("19");
  d.BitBtn1Click();
  EXPECT_EQ(d.Edit1->Text(), "19");
  EXPECT_EQ(Texto("SELECT NumeroCC FROM NumeroCC WHERE NumeroVenda = ?", {venda_}), "19");
  d.Edit2->SetText("4");
  d.BitBtn1Click();
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroCC"), "1");
  EXPECT_EQ(d.Edit1->Text(), "4");
  EXPECT_TRUE(ui::testing::Grab(&d, (Telas() / "CartaCorrecaoNFeAltNumEventoForm1.png").string()));
}

TEST_F(CartaCorrecao, TheMenuShowsOnePageAtATime) {
  ScriptedDialogs s;
  TMenuCartaCorrecaoForm1 m(nullptr);
  m.Show();
  auto* condicoes = dynamic_cast<TCartaCorrecaoCondicoesUsoForm1*>(m.Pagina());
  ASSERT_NE(condicoes, nullptr);
  EXPECT_EQ(condicoes->Memo1->Lines().Count(), 33);
  EXPECT_EQ(m.ClientHeight(), 25 + condicoes->Height() + 10);
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(&m, (telas / "MenuCartaCorrecaoForm1.png").string()));
  EXPECT_TRUE(ui::testing::Grab(condicoes, (telas / "CartaCorrecaoCondicoesUsoForm1.png").string()));
  ui::testing::Click(m.SpeedButton2);
  EXPECT_EQ(CartaCorrecaoCondicoesUsoForm1, nullptr);
  EXPECT_NE(dynamic_cast<TCartaCorrecaoNFeForm1*>(m.Pagina()), nullptr);
  ui::testing::Click(m.SpeedButton2);
  EXPECT_NE(CartaCorrecaoNFeForm1, nullptr) << "a fresh letter form";
  ui::testing::Click(m.SpeedButton3);
  EXPECT_EQ(CartaCorrecaoNFeForm1, nullptr);
  EXPECT_NE(dynamic_cast<TCartaCorrecaoReenviarForm1*>(m.Pagina()), nullptr);
  ui::testing::CloseForm(&m);
  EXPECT_EQ(CartaCorrecaoReenviarForm1, nullptr);
}

TEST_F(CartaCorrecao, TheResendOfALetterAttachesItsXmlAndPdf) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 11, 9, 30, 0));
  ScriptedDialogs s;
  Envia(s, "ENDERECO DE ENTREGA: RUA DAS PALMEIRAS, 45");
  // The folder emptied, as on another workstation: the restore writes the
  // files back from the database and the print is made again.
  fs::remove_all(paths::Resolve(Pasta()));
  std::string anexos, corpo;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexos = m.Edit2->Text();
    corpo = m.Memo1->Text();
    m.Close();
  });
  TCartaCorrecaoReenviarForm1 r(nullptr, &Conn());
  r.Show();
  r.Edit1->SetText("123");
  EXPECT_TRUE(ui::testing::Grab(&r, (Telas() / "CartaCorrecaoReenviarForm1.png").string()));
  r.BitBtn1Click();
  s.ExpectAllUsed();
  EXPECT_EQ(anexos, Pasta() + chave_ + "-cce.XML;" + Pasta() + "CCe123.pdf");
  EXPECT_EQ(corpo.find("Obrigado,"), std::string::npos);
  // An NF-e without any letter: the body alone.
  Exec("DELETE FROM VendasCCe");
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexos = m.Edit2->Text();
    m.Close();
  });
  r.BitBtn1Click();
  EXPECT_EQ(anexos, "");
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
