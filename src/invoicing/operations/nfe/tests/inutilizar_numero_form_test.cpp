// The voiding screen against the loopback SEFAZ: used numbers refused, one
// request per number five real seconds apart, a range in one request, and a
// refusal that stops the numbers after it.
#include "invoicing/operations/nfe/tests/forms_fixture.h"

#include "invoicing/operations/nfe/forms/inutilizar_numero_form.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/ui/testing/timed_run.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {
namespace {

using ui::testing::ScriptedDialogs;

class Inutilizacao : public FormsNFe {
 protected:
  std::vector<std::string> Inutilizacoes() {
    std::vector<std::string> out;
    for (const auto& l : Pedidos())
      if (l.find("\"service\": \"inutilizacao\"") != std::string::npos) out.push_back(l);
    return out;
  }
  std::string Faixas() {
    std::string s;
    for (const auto& r : registries::sql::All(Conn(), "SELECT NumeroDe, NumeroAte, Protocolo, DataInutil FROM "
                                                      "NumeroInutil ORDER BY NumeroDe"))
      s += r[0].ToText() + "-" + r[1].ToText() + (registries::sql::Text(r[2]).size() == 15 ? " P " : " ? ") +
           r[3].ToText() + ";";
    return s;
  }
};

TEST_F(Inutilizacao, ChecksBeforeAnythingIsSent) {
  Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFe, Situacao) VALUES (1, 105, 'C')");
  ScriptedDialogs s;
  TInutilizarNumeroForm1 f(nullptr, &Conn());
  f.Show();
  // The form opens with the focus on the choice of the kind of voiding.
  EXPECT_EQ(f.ActiveControl(), f.GroupBox2);
  f.BitBtn1Click();
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de inutilização!");
  f.RadioButton2->SetChecked(true);
  f.Edit1->SetText("101");
  f.BitBtn1Click();
  EXPECT_EQ(s.LastText().rfind("É necessário preencher o número inicial e final!", 0), 0u);
  f.Edit2->SetText("109");
  f.BitBtn1Click();
  EXPECT_EQ(s.LastText(), "Este número ou intervalo não poderá ser inutilizado!");
  // The boxes take what is typed (in upper case); a number that is no
  // integer stops at the conversion's own error.
  f.Edit2->SetText("");
  ui::testing::Type(f.Edit2, "1o9");
  EXPECT_EQ(f.Edit2->Text(), "1O9");
  ui::testing::Click(f.BitBtn1);
  EXPECT_NE(s.LastText().find("1O9"), std::string::npos) << s.LastText();
  EXPECT_TRUE(Inutilizacoes().empty());
  EXPECT_EQ(Faixas(), "");
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(&f, (telas / "InutilizarNumeroForm1.png").string()));
}

TEST_F(Inutilizacao, OneByOneSendsEachNumberFiveSecondsApart) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
  ScriptedDialogs s;
  TInutilizarNumeroForm1 f(nullptr, &Conn());
  f.Show();
  f.RadioButton1->SetChecked(true);
  f.Edit1->SetText("101");
  f.Edit2->SetText("103");
  // Five real seconds after each number, the window alive meanwhile.
  const auto envio = ui::testing::RunTimed([&] { f.BitBtn1Click(); });
  EXPECT_GE(envio.seconds, 15.0);
  EXPECT_LT(envio.seconds, 40.0);
  EXPECT_GE(envio.ticks, 100);
  EXPECT_EQ(s.LastText(), "Inutilização realizada com sucesso!");
  const auto p = Inutilizacoes();
  ASSERT_EQ(p.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(101 + i);
    EXPECT_NE(p[static_cast<size_t>(i)].find("<nNFIni>" + n + "</nNFIni><nNFFin>" + n + "</nNFFin>"), std::string::npos);
  }
  EXPECT_NE(p[0].find("<xJust>SALTO NA NUMERACAO</xJust>"), std::string::npos);
  EXPECT_NE(p[0].find("<mod>55</mod><serie>1</serie>"), std::string::npos);
  EXPECT_EQ(Faixas(), "101-101 P 10/03/2026;102-102 P 10/03/2026;103-103 P 10/03/2026;");
  const std::string msg = MD_Comum->FiscNFe1->WebServices().Inutilizacao.DadosMsg;
  EXPECT_EQ(nfe::test::ValidateAgainst(msg, (Schemas() / "inutNFe_v4.00.xsd").string()), "");
  Guarda("inutNFe-103.xml", msg);
  EXPECT_EQ(f.Edit1->Text(), "") << "reset for the next run";
}

TEST_F(Inutilizacao, ARangeGoesInOneRequest) {
  ScriptedDialogs s;
  TInutilizarNumeroForm1 f(nullptr, &Conn());
  f.Show();
  f.RadioButton2->SetChecked(true);
  f.Edit1->SetText("101");
  f.Edit2->SetText("109");
  EXPECT_LT(ui::testing::RunTimed([&] { f.BitBtn1Click(); }).seconds, 5.0);  // no wait
  ASSERT_EQ(Inutilizacoes().size(), 1u);
  EXPECT_NE(Inutilizacoes()[0].find("<nNFIni>101</nNFIni><nNFFin>109</nNFFin>"), std::string::npos);
  EXPECT_EQ(registries::sql::All(Conn(), "SELECT 1 FROM NumeroInutil WHERE NumeroDe = 101 AND NumeroAte = 109").size(),
            1u);
}

TEST_F(Inutilizacao, ARefusedNumberStopsTheOnesAfterIt) {
  Cenario(R"({"inutilizacao_por_numero": {"102": "563"}})");
  ScriptedDialogs s;
  TInutilizarNumeroForm1 f(nullptr, &Conn());
  f.Show();
  f.RadioButton1->SetChecked(true);
  f.Edit1->SetText("101");
  f.Edit2->SetText("103");
  ui::testing::Click(f.BitBtn1);
  EXPECT_EQ(Inutilizacoes().size(), 2u);
  EXPECT_EQ(registries::sql::All(Conn(), "SELECT NumeroDe FROM NumeroInutil").size(), 1u);
  EXPECT_FALSE(s.Shown("Inutilização realizada com sucesso!"));
  // The refusal ends the run with the component's message in the
  // application's error box; the memo keeps the answer of the number
  // homologated before it.
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().kind, "error");
  const std::string recusa = MD_Comum->FiscNFe1->WebServices().Inutilizacao.Msg;
  EXPECT_EQ(s.LastText().rfind(recusa, 0), 0u) << s.LastText();
  EXPECT_NE(f.MemoResp->Text().find("<cStat>102</cStat>"), std::string::npos) << f.MemoResp->Text();
  EXPECT_EQ(f.MemoResp->Text().find("<cStat>563</cStat>"), std::string::npos);
}

TEST_F(Inutilizacao, AnAnswerThatCannotBeShownEndsTheRunAfterTheNumberIsOnFile) {
  // The scratch file the answer is shown from cannot be written (a folder
  // holds its name).
  fs::create_directories(raiz_ / "TMP" / "XMLTemp.xml");
  ScriptedDialogs s;
  TInutilizarNumeroForm1 f(nullptr, &Conn());
  f.Show();
  f.RadioButton1->SetChecked(true);
  f.Edit1->SetText("101");
  f.Edit2->SetText("102");
  ui::testing::Click(f.BitBtn1);
  // The first number is voided and recorded; the run stops there with the
  // file error, the system's reason included, in the application's error box
  // and no success.
  EXPECT_EQ(Inutilizacoes().size(), 1u);
  EXPECT_EQ(Faixas().find("101-101 P "), 0u) << Faixas();
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().back().kind, "error");
  EXPECT_NE(s.LastText().find("XMLTemp.xml"), std::string::npos) << s.LastText();
  EXPECT_NE(s.LastText().find(std::error_code(EISDIR, std::system_category()).message()), std::string::npos)
      << s.LastText();
  EXPECT_FALSE(s.Shown("Inutilização realizada com sucesso!"));
  EXPECT_NE(f.MemoResp->Text().find("<cStat>102</cStat>"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
