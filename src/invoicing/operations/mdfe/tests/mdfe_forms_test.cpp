// The MDF-e screens through their controls against the loopback SEFAZ
// double: the issue from the NF-e to the recorded authorisation, the query
// with closing, cancellation and print, the registries and the menu.
#include "invoicing/operations/mdfe/tests/mdfe_fixture_ops.h"

#include "invoicing/operations/mdfe/damdfe_provisorio.h"
#include "invoicing/operations/mdfe/forms/manifesto_carga_consultar_form.h"
#include "invoicing/operations/mdfe/forms/manifesto_carga_form.h"
#include "invoicing/operations/mdfe/forms/menu_manifesto_carga_form.h"
#include "invoicing/operations/mdfe/forms/registros_mdfe_forms.h"
#include "invoicing/operations/mdfe/manifesto.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "platform/base/exception.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "dfe/base/access_key.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"
#include "core/forms/overlay.h"
#include "invoicing/operations/testing/file_store.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace quinvo::invoicing::operations::test {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

fs::path Telas() { return quinvo::test_output::Folder("screens"); }

// Fixed to company 1, the CodEmpresa the rows of Registros carry, so the folder checked and the
// rows read belong to the same company.
fs::path PastaEmpresa() { return paths::Resolve(PastaMDFe(1)); }

// Returns the digest as lowercase hex, high half of the byte first: a byte 0x3C gives 3 (0x3C >>
// 4) and 12 (0x3C & 15), so "3c". SHA-256 has 32 bytes, so the text has 64 characters.
std::string Sha256Hex(const std::string& d) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(d.data(), d.size(), md, &n, EVP_sha256(), nullptr);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  // md has room for the largest digest OpenSSL knows; n tells how many bytes were really written,
  // so the loop stops there.
  for (unsigned int i = 0; i < n; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

// Seeds the database and drives the screens for the tests below. Registros must run before
// Preenche, which looks up its sales and picks the first row of the lookups. Gerado stops with the
// manifest built but not sent; Registrado skips the issue screen and records a manifest straight
// away, for tests that start at the query screen.
class FormsMDFe : public BancoMDFe {
 protected:
  // The issue screen with NF-e 123 and 4567 launched and page two filled.
  void Preenche(TManifestoCargaForm1& f) {
    // Edit1Exit looks the number up and puts the key in Edit2, and Button1 launches it. A failed
    // ASSERT leaves only this helper, and the caller runs on; hence the callers' own check that
    // the built key has 44 characters.
    for (const char* n : {"123", "4567"}) {
      f.Edit1->SetText(n);
      f.Edit1Exit();
      ASSERT_EQ(f.Edit2->Text(), ChaveNFe(std::stoi(n)));
      Click(f.Button1);
    }
    // Row 0 exists because Registros has inserted one vehicle and one driver.
    f.DBLookupComboBox1->UserSelect(0);
    f.DBLookupComboBox2->UserSelect(0);
    ui::testing::Pick(f.ComboBox3, "1-TRUCK");
    ui::testing::Pick(f.ComboBox4, "3-FECHADA");
    f.Edit3->SetText("12345678");
    // Brazilian notation: the point groups thousands and the comma marks decimals, so this is one
    // thousand five hundred.
    f.Edit6->SetText("1.500,00");
    ui::testing::Pick(f.ComboBox6, "1-KG");
    f.Edit7->SetText("350");
    f.MaskEdit3->SetEditText("12/03/2026");
    f.MaskEdit4->SetEditText("08:30");
    f.Edit10->SetText("SP");
    // With "SIM" the route box Edit11 stays disabled and empty, so no states in between have to be
    // given.
    ui::testing::Pick(f.ComboBox1, "SIM");
  }
  // The registries, the issue screen filled and its manifest built: its key.
  std::string Gerado(TManifestoCargaForm1& f) {
    // The rows come first, as the form's lookups and the sale check read them. The text returned
    // is whatever Edit8 shows after building, so a caller must check it before using it as a key.
    Registros();
    f.conn = &Conn();
    f.Show();
    Preenche(f);
    Click(f.SpeedButton1);
    return f.Edit8->Text();
  }
  void Registros() {
    // 120 is the last number used, not the next: the manifest built from here is 121.
    Exec("INSERT INTO NumeroMDFe (CodEmpresa, NumeroMDFe) VALUES (1, 120)");
    Venda(123);
    Venda(4567, "NF", 11);
    Exec("INSERT INTO CadVeiculosMDFe (Placa, UF, Renavam, TaraKG, CapacidadeKG, CapacidadeM3) "
         "VALUES ('ABC1D23', 'SP', '00123456789', '8000', '12000', '60')");
    Exec("INSERT INTO CadCondutorMDFe (Nome, CPF) VALUES ('JOSE DA SILVA', '12345678909')");
  }
  // A recorded manifest of the double (no file in the folder).
  std::string Registrado(int numero) {
    // ManifestoAutorizado leaves its manifest in the shared component, and the key and protocol
    // are read from there. The clearing therefore comes last; without it a test would start with
    // this manifest already loaded.
    const std::string xml = ManifestoAutorizado(numero);
    const std::string chave = MD_Comum->FiscMDFe1->Manifestos()[0].NumID();
    GravaAutorizacao(Conn(), 1, "123", chave, MD_Comum->FiscMDFe1->Manifestos()[0].MDFe().procMDFe.nProt, xml,
                     Date::Today());
    MD_Comum->FiscMDFe1->Manifestos().Clear();
    return chave;
  }
};

// One run through both screens, where later steps live on what earlier ones left: the row recorded
// by the issue form is the one the query form finds and closes. The dialogs are declared before
// the forms, so they are destroyed after them and still catch what a form shows while it goes.
TEST_F(FormsMDFe, AManifestFromTheNFeToItsRecordedAuthorisationAndItsClosing) {
  ScriptedDialogs s;
  Registros();
  TManifestoCargaForm1 f(nullptr);
  f.conn = &Conn();
  f.Show();
  // Sending is closed until a manifest has been built; the same button is checked again after
  // SpeedButton1.
  EXPECT_FALSE(f.SpeedButton3->Enabled());
  Preenche(f);
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroMDFe"), "1");
  Click(f.SpeedButton1);
  const std::string chave = f.Edit8->Text();
  ASSERT_EQ(chave.size(), 44u) << s.LastText();
  // The key starts with state (2 digits), year and month (4) and CNPJ (14); 2 + 4 + 14 = 20, so
  // the document model sits at offset 20. Model 58 is the MDF-e, 55 the NF-e.
  EXPECT_EQ(chave.substr(20, 2), "58");
  EXPECT_TRUE(f.SpeedButton3->Enabled());
  EXPECT_NE(f.MemoResp->Text().find("<qNFe>2</qNFe>"), std::string::npos);
  // The stored 120 plus one. The table itself still holds 120 here and moves to 121 with the
  // recording, after the sending below.
  EXPECT_NE(f.MemoResp->Text().find("<nMDF>121</nMDF>"), std::string::npos);
  // Two NF-e of one town: one unloading municipality.
  EXPECT_EQ(MD_Comum->FiscMDFe1->Manifestos()[0].MDFe().infDoc.infMunDescarga.Count(), 1);
  EXPECT_TRUE(ui::testing::Grab(&f, (Telas() / "ManifestoCargaForm1.png").string()));
  EXPECT_EQ(ui::testing::Titles(f.DBGrid1),
            (std::vector<std::string>{"Chave de Acesso da NF-e", "Cód. Município", "Município de Descarga"}));
  // The print before sending carries its mark.
  Click(f.SpeedButton2);
  // The report object belongs to the component, not to a form, so the pointer is still good at the
  // end of the test, where the query form's print is read through it.
  auto* damdfe = DAMDFeDoComponente(*MD_Comum->FiscMDFe1);
  ASSERT_NE(damdfe, nullptr);
  EXPECT_NE(damdfe->UltimaImpressao.find("MDF-E NÃO ENVIADO PARA SEFAZ"), std::string::npos);

  Click(f.SpeedButton3);
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = 1"), "121") << s.LastText();
  // One row stands for the whole manifest: its NumeroNFe lists both numbers joined with a bar,
  // while the key, read the same way, comes back once.
  EXPECT_EQ(Texto("SELECT NumeroNFe FROM ManifestoCarga"), "123|4567");
  EXPECT_EQ(Texto("SELECT ChaveAcesso FROM ManifestoCarga"), chave);
  EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga"), "NE");
  EXPECT_FALSE(Texto("SELECT Protocolo FROM ManifestoCarga").empty());
  const std::string xml = LeTexto((PastaEmpresa() / (chave + "-mdfe.xml")).string());
  EXPECT_NE(xml.find("<protMDFe"), std::string::npos);
  // The database keeps the same text as the file, protocol included. Cancelling relies on this
  // copy when the file is missing from the folder.
  EXPECT_EQ(Texto("SELECT XML FROM ManifestoCargaXML"), xml);
  // Validar answers with an empty text when the document meets the schema, so a failure prints
  // what is wrong.
  EXPECT_EQ(mdfe::test::Validar(xml, "procMDFe_v3.00.xsd"), "");
  EXPECT_TRUE(fs::exists(PastaEmpresa() / "MDFe121-mdfe.pdf"));
  // The print is first made under the key's name and then renamed to the manifest's number; the
  // old name must not stay behind.
  EXPECT_FALSE(fs::exists(PastaEmpresa() / (chave + "-mdfe.pdf")));
  // This copy is the one the PDF is generated from below, so it must be written first.
  Guarda(chave + "-mdfe.xml", xml);
  Guarda(chave + "-MDFe-enviado.xml", MD_Comum->FiscMDFe1->WebServices().Enviar.MsgUnZip);
  // The DAMDFE of the authorised manifest, printed from the file kept beside it.
  const std::string damdfe_pdf =
      prints::GerarPDFDAMDFe((SaidaMDFe() / (chave + "-mdfe.xml")).string(), SaidaMDFe().string());
  EXPECT_EQ(fs::path(damdfe_pdf), SaidaMDFe() / (chave + "-mdfe.pdf"));
  const std::string damdfe_texto = report::testing::PdfText(damdfe_pdf);
  EXPECT_NE(damdfe_texto.find(dfe::FormatarChaveAcesso(chave)), std::string::npos) << damdfe_texto;
  EXPECT_EQ(damdfe_texto.find("NÃO ENVIADO"), std::string::npos) << damdfe_texto;
  // The form is ready for the next manifest and the NF-e are taken.
  EXPECT_TRUE(f.Edit8->Text().empty());
  // Two stores share this table name: the one in MD_SQLite holds the NF-e launched on the screen
  // and is emptied here, while the one Texto reads holds the recorded manifests and has its row.
  EXPECT_TRUE(MD_SQLite->Tabela("ManifestoCarga")->IsEmpty());
  f.Edit1->SetText("123");
  f.Edit1Exit();
  EXPECT_TRUE(s.Shown("A nota fiscal N° 123 JÁ POSSUI um manifesto de carga associado a ela!"));
  EXPECT_TRUE(f.Edit2->Text().empty());

  // Closing the trip: the state and town of the unloading municipality.
  TManifestoCargaConsultarForm1 q(nullptr);
  q.conn = &Conn();
  q.Show();
  Click(q.BitBtn1);
  ASSERT_EQ(q.QyManifesto->RecordCount(), 1);
  EXPECT_TRUE(ui::testing::Grab(&q, (Telas() / "ManifestoCargaConsultarForm1.png").string()));
  Click(q.RadioButton1);
  ASSERT_TRUE(q.SpeedButton1->Enabled());
  Click(q.SpeedButton1);
  EXPECT_TRUE(s.Shown("Encerramento realizado com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga"), "E");
  EXPECT_FALSE(Texto("SELECT DataEncerramento FROM ManifestoCarga").empty());
  const std::string evento = UltimoEvento();
  EXPECT_NE(evento.find("<tpEvento>110112</tpEvento>"), std::string::npos);
  // IBGE town codes begin with the code of their state: 3550308 gives 35, so the two fields must
  // agree.
  EXPECT_NE(evento.find("<cUF>35</cUF>"), std::string::npos);
  EXPECT_NE(evento.find("<cMun>3550308</cMun>"), std::string::npos);
  GuardaEvento(chave, "110112");
  // A closed manifest neither closes nor cancels again.
  q.SpeedButton1->SetEnabled(true);
  Click(q.SpeedButton1);
  EXPECT_TRUE(s.Shown("Esse manifesto não poderá ser finalizado!"));
  // At 29 characters the reason passes the minimum of 15, so the status is what is left to refuse
  // the cancellation.
  q.Edit2->SetText("VIAGEM CANCELADA PELO CLIENTE");
  Click(q.SpeedButton3);
  EXPECT_TRUE(s.Shown("Esse manifesto não poderá ser cancelado!"));
  Click(q.SpeedButton5);
  EXPECT_NE(damdfe->UltimaImpressao.find("MDF-e ENCERRADO"), std::string::npos);
}

// The loop gives one sale number a different situation each round; the steps after it use a sale
// in order, to reach the checks that come later in the launching.
TEST_F(FormsMDFe, TheNFeNumberIsCheckedAgainstItsSale) {
  struct Caso {
    const char* situacao;
    const char* mensagem;  // nullptr: nothing shown, the key box kept
  };
  const Caso casos[] = {{"C", "A nota fiscal N° 300 está cancelada"},
                        {"NFD", "A nota fiscal N° 300 é uma NFe Denegada"},
                        {"NFIFE", "A nota fiscal N° 300 é uma NFe com Irregularidade Fiscal do Emitente"},
                        {"NFIFD", "A nota fiscal N° 300 é uma NFe com Irregularidade Fiscal do Destinatário"},
                        {"NFPD", nullptr}};
  TManifestoCargaForm1 f(nullptr);
  f.conn = &Conn();
  f.Show();
  for (const Caso& c : casos) {
    // New dialogs for each round, so that Shown and the empty log speak of this situation alone.
    ScriptedDialogs s;
    // The number is 300 in all rounds; without the deletion the lookup could meet the sale of an
    // earlier round.
    Exec("DELETE FROM Vendas");
    Venda(300, c.situacao);
    // A marker text, to tell a box left alone from one that was cleared or filled with a key.
    f.Edit2->SetText("KEPT");
    f.Edit1->SetText("300");
    f.Edit1Exit();
    if (c.mensagem) {
      EXPECT_TRUE(s.Shown(c.mensagem)) << c.situacao;
      EXPECT_TRUE(f.Edit1->Text().empty());
    } else {
      EXPECT_TRUE(s.Log().empty()) << c.situacao;
      EXPECT_EQ(f.Edit2->Text(), "KEPT");
    }
  }
  // An NF-e in order, but the company has no number yet.
  ScriptedDialogs s;
  // No row was put in NumeroMDFe, so launching stops there and the screen's table stays empty.
  // That in turn makes the build stop on its own check for cargo data.
  Venda(301);
  f.Edit1->SetText("301");
  f.Edit1Exit();
  Click(f.Button1);
  EXPECT_TRUE(s.Shown("É necessário incluir um número para o MDFe!"));
  EXPECT_TRUE(MD_SQLite->Tabela("ManifestoCarga")->IsEmpty());
  Click(f.SpeedButton1);
  EXPECT_TRUE(s.Shown("É necessário lançar os dados da carga!"));
}

// The key shown stays after a number that is no authorised NF-e: launched,
// it goes under the unloading town of its own NF-e's client, not under the
// client of the sale typed last.
TEST_F(FormsMDFe, ALaunchedKeyTakesTheTownOfItsOwnNFe) {
  // Sale 300 is of São Paulo and 305 of Rio de Janeiro. Typing 305 leaves the key of 300 in the
  // box, so the launched row must say 3550308; 3304557 would mean the town followed the last
  // number typed.
  ScriptedDialogs s;
  Exec("INSERT INTO NumeroMDFe (CodEmpresa, NumeroMDFe) VALUES (1, 120)");
  Venda(300, "NF", 10, "3550308", "SAO PAULO");
  Venda(305, "NFPD", 20, "3304557", "RIO DE JANEIRO");
  TManifestoCargaForm1 f(nullptr);
  f.conn = &Conn();
  f.Show();
  f.Edit1->SetText("300");
  f.Edit1Exit();
  ASSERT_EQ(f.Edit2->Text(), ChaveNFe(300));
  f.Edit1->SetText("305");
  f.Edit1Exit();
  ASSERT_EQ(f.Edit2->Text(), ChaveNFe(300));
  Click(f.Button1);
  db::Table* t = MD_SQLite->Tabela("ManifestoCarga");
  // The form wrote the row, so the table is read again and the cursor put on the first record
  // before the fields are taken; the count asserted in between makes sure there is a record.
  t->Refresh();
  ASSERT_EQ(t->RecordCount(), 1) << s.LastText();
  t->First();
  EXPECT_EQ(registries::sql::Text(t->FieldValue("chNFe")), ChaveNFe(300));
  EXPECT_EQ(t->FieldValue("cMunDescarga").ToInt64(), 3550308);
  EXPECT_EQ(registries::sql::Text(t->FieldValue("xMunDescarga")), "SAO PAULO");
}

TEST_F(FormsMDFe, TheRouteIsAskedOnlyWhenTheStatesDoNotBorder) {
  ScriptedDialogs s;
  TManifestoCargaForm1 f(nullptr);
  f.conn = &Conn();
  f.Show();
  EXPECT_FALSE(f.Edit11->Enabled());
  // "NÃO" opens both the route box and SpeedButton6, the button that starts the route validator.
  ui::testing::Pick(f.ComboBox1, "NÃO");
  EXPECT_TRUE(f.Edit11->Enabled());
  EXPECT_TRUE(f.SpeedButton6->Enabled());
  // Text is planted so that going back to "SIM" has something to clear: a route must not linger in
  // a disabled box.
  f.Edit11->SetText("SP, ,MG");
  ui::testing::Pick(f.ComboBox1, "SIM");
  EXPECT_FALSE(f.Edit11->Enabled());
  EXPECT_FALSE(f.SpeedButton6->Enabled());
  EXPECT_TRUE(f.Edit11->Text().empty());
}

TEST_F(FormsMDFe, TheIssueFormTakesItsTextsInCapitals) {
  ScriptedDialogs s;
  TManifestoCargaForm1 f(nullptr);
  f.conn = &Conn();
  f.Show();
  // Letters are raised while digits and blanks pass unchanged: "rntrc1" becomes "RNTRC1".
  ui::testing::Type(f.Memo1, "carga fragil");
  ui::testing::Type(f.Memo2, "isento de icms");
  ui::testing::Type(f.Edit3, "rntrc1");
  EXPECT_EQ(f.Memo1->Text(), "CARGA FRAGIL");
  EXPECT_EQ(f.Memo2->Text(), "ISENTO DE ICMS");
  EXPECT_EQ(f.Edit3->Text(), "RNTRC1");
}

TEST_F(FormsMDFe, AnAuthorisationTheDatabaseRefusesIsKeptAndRecordedAgain) {
  ScriptedDialogs s;
  TManifestoCargaForm1 f(nullptr);
  const std::string chave = Gerado(f);
  ASSERT_EQ(chave.size(), 44u) << s.LastText();
  // Without this table the recording fails after SEFAZ has already accepted the manifest. Number
  // and row must then stay as they were, 120 and none, so nothing is half recorded, and the XML
  // file carries the authorisation until the next try.
  Exec("DROP TABLE ManifestoCargaXML");
  Click(f.SpeedButton3);
  EXPECT_NE(s.LastText().find("foi autorizado pela SEFAZ, mas não foi gravado"), std::string::npos) << s.LastText();
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe"), "120");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ManifestoCarga"), "0");
  EXPECT_TRUE(fs::exists(PastaEmpresa() / (chave + "-mdfe.xml")));
  // The caption shows that the form is waiting to record: the same button now repeats the
  // recording and not the sending. It goes back to its usual caption once the recording succeeds.
  EXPECT_EQ(f.SpeedButton3->Caption(), "Gravar novamente");
  ASSERT_TRUE(f.SpeedButton3->Enabled());
  // Counted after the first sending, so that a second transmission on the next click would show as
  // a difference.
  const size_t envios = Recepcoes();
  Exec("CREATE TABLE ManifestoCargaXML (NumManifesto Integer, XML Blob sub_type text)");
  Click(f.SpeedButton3);
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe"), "121");
  EXPECT_EQ(Texto("SELECT ChaveAcesso FROM ManifestoCarga"), chave);
  EXPECT_FALSE(Texto("SELECT XML FROM ManifestoCargaXML").empty());
  EXPECT_EQ(f.SpeedButton3->Caption(), "Enviar p/ SEFAZ");
  EXPECT_EQ(Recepcoes(), envios);  // recorded again, not sent again
}

TEST_F(FormsMDFe, AnAuthorisationIsRecordedEvenWhenItsPrintCannotBeKept) {
  ScriptedDialogs s;
  TManifestoCargaForm1 f(nullptr);
  const std::string chave = Gerado(f);
  ASSERT_EQ(chave.size(), 44u) << s.LastText();
  // The DAMDFE cannot take its short name: a folder of files holds it.
  fs::create_directories(PastaEmpresa() / "MDFe121-mdfe.pdf" / "ocupado");
  Click(f.SpeedButton3);
  // SEFAZ authorised it: the manifest is recorded with its number and XML,
  // and the user hears of the print.
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = 1"), "121") << s.LastText();
  EXPECT_EQ(Texto("SELECT ChaveAcesso FROM ManifestoCarga"), chave);
  EXPECT_TRUE(fs::exists(PastaEmpresa() / (chave + "-mdfe.xml")));
  EXPECT_NE(Texto("SELECT XML FROM ManifestoCargaXML").find("<protMDFe"), std::string::npos);
  bool avisado = false;
  // The notice may be part of a longer text and need not be the last one shown, so the whole log
  // is searched.
  for (const auto& e : s.Log()) avisado = avisado || e.text.find("Não foi possível renomear o DAMDFE.") != std::string::npos;
  EXPECT_TRUE(avisado) << s.LastText();
}

TEST_F(FormsMDFe, CancellingWritesTheKeptXMLBackAndPrintsTheMark) {
  ScriptedDialogs s;
  const std::string chave = Registrado(140);
  TManifestoCargaConsultarForm1 q(nullptr);
  q.conn = &Conn();
  q.Show();
  Click(q.BitBtn1);
  ASSERT_EQ(q.QyManifesto->RecordCount(), 1);
  // With no file before the cancellation, the one found afterwards can only have been written from
  // the XML in the database.
  ASSERT_FALSE(fs::exists(PastaEmpresa() / (chave + "-mdfe.xml")));
  Click(q.RadioButton1);
  // Exactly the minimum length, 5 + 1 + 9. Typing it also clears the closing choice, because a
  // manifest is either closed or cancelled from this screen.
  q.Edit2->SetText("CARGA DEVOLVIDA");  // 15 characters
  EXPECT_FALSE(q.RadioButton1->Checked());
  EXPECT_FALSE(q.SpeedButton1->Enabled());
  EXPECT_TRUE(q.SpeedButton3->Enabled());
  Click(q.SpeedButton3);
  EXPECT_TRUE(s.Shown("Cancelamento realizado com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga"), "C");
  EXPECT_FALSE(Texto("SELECT DataCancelamento FROM ManifestoCarga").empty());
  EXPECT_TRUE(fs::exists(PastaEmpresa() / (chave + "-mdfe.xml")));
  EXPECT_NE(UltimoEvento().find("<tpEvento>110111</tpEvento>"), std::string::npos);
  EXPECT_NE(UltimoEvento().find("<xJust>CARGA DEVOLVIDA</xJust>"), std::string::npos);
  GuardaEvento(chave, "110111");
  auto* damdfe = DAMDFeDoComponente(*MD_Comum->FiscMDFe1);
  Click(q.SpeedButton5);
  EXPECT_NE(damdfe->UltimaImpressao.find("MDF-e CANCELADO"), std::string::npos);
  // Cancelling and printing both load the manifest; it must replace the one already there and not
  // be added to it.
  EXPECT_EQ(MD_Comum->FiscMDFe1->Manifestos().Count(), 1);
}

TEST_F(FormsMDFe, ARefusedEventLeavesTheRowUnlessSEFAZAlreadyHasIt) {
  struct Caso {
    const char* codigo;
    const char* status;  // of the row afterwards
  };
  // The double refuses the closing with each code in turn. After 609 and 631 the row still becomes
  // "E" and the success text is shown, while 573 leaves it at "NE"; the exception comes out in all
  // three.
  for (const Caso& c : {Caso{"609", "E"}, Caso{"631", "E"}, Caso{"573", "NE"}}) {
    ScriptedDialogs s;
    // The same manifest is recorded again each round, so the earlier row must go for the search to
    // find one row still at "NE".
    Exec("DELETE FROM ManifestoCarga");
    Registrado(150);
    Cenario(std::string(R"({"evento": ")") + c.codigo + "\"}");
    TManifestoCargaConsultarForm1 q(nullptr);
    q.conn = &Conn();
    q.Show();
    Click(q.BitBtn1);
    Click(q.RadioButton1);
    // The component's failure reaches the error dialog.
    EXPECT_THROW(q.SpeedButton1Click(), std::exception) << c.codigo;
    EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga"), c.status) << c.codigo;
    EXPECT_EQ(s.Shown("Encerramento realizado com sucesso!"), std::string(c.status) == "E") << c.codigo;
    // The refusal is lifted before the next round records its manifest.
    Cenario("{}");
  }
}

TEST_F(FormsMDFe, ATripNotCarriedOutAsksItsReasonAndClosesTheRowAsNotCarriedOut) {
  ScriptedDialogs s;
  Registrado(160);
  TManifestoCargaConsultarForm1 q(nullptr);
  q.conn = &Conn();
  q.Show();
  Click(q.BitBtn1);
  ASSERT_EQ(q.QyManifesto->RecordCount(), 1);
  // The choice opens the reason box; the closing waits for 15 characters.
  Click(q.RadioButton2);
  EXPECT_TRUE(q.Edit1->Enabled());
  EXPECT_FALSE(q.SpeedButton1->Enabled());
  EXPECT_FALSE(q.SpeedButton3->Enabled());
  q.Edit1->SetText("VEICULO AVARIA");  // 14 characters
  EXPECT_FALSE(q.SpeedButton1->Enabled());
  // 7 + 1 + 8 = 16 characters, past the limit that the 14 above missed.
  q.Edit1->SetText("VEICULO AVARIADO");
  EXPECT_TRUE(q.SpeedButton1->Enabled());
  // A cancellation reason takes over: both choices cleared.
  q.Edit2->SetText("CARGA DEVOLVIDA");
  EXPECT_FALSE(q.RadioButton2->Checked());
  EXPECT_FALSE(q.SpeedButton1->Enabled());
  Click(q.SpeedButton4);
  // Without a reason the closing stops before anything is sent.
  Click(q.RadioButton2);
  // The last event the double received. If it is unchanged after a step, nothing was sent in that
  // step.
  const std::string antes = UltimoEvento();
  // The button is disabled while the reason is empty, so the handler is called directly to reach
  // its own check.
  q.SpeedButton1Click();
  EXPECT_TRUE(s.Shown("É necessário preencher a justificativa!")) << s.LastText();
  EXPECT_EQ(UltimoEvento(), antes);
  // With one, the event of an operation not carried out is built; the
  // published event layout has no detail group for it, so the component
  // refuses it before sending, the user gets its reason and the row stays.
  q.Edit1->SetText("VEICULO AVARIADO");
  // Caught by hand because the text is examined below. If nothing were thrown it would stay empty,
  // and the search for "detEvento" would fail.
  std::string erro;
  try {
    q.SpeedButton1Click();
  } catch (const std::exception& e) {
    erro = e.what();
  }
  // The refused event is still in the component, which is how its type and reason can be checked
  // although it was not sent.
  const auto& ev = MD_Comum->FiscMDFe1->EventoMDFe().Evento[0].InfEvento;
  EXPECT_EQ(ev.tpEvento, dfe::teManifDestOperNaoRealizada);
  EXPECT_EQ(ev.detEvento.xJust, "VEICULO AVARIADO");
  EXPECT_NE(erro.find("detEvento"), std::string::npos) << erro;
  EXPECT_EQ(UltimoEvento(), antes);
  EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga"), "NE");
  EXPECT_FALSE(s.Shown("Encerramento realizado com sucesso!"));
  // SpeedButton2 clears the closing group.
  Click(q.RadioButton2);
  q.Edit1->SetText("VEICULO AVARIADO");
  Click(q.SpeedButton2);
  EXPECT_TRUE(q.Edit1->Text().empty());
  EXPECT_FALSE(q.Edit1->Enabled());
  EXPECT_FALSE(q.RadioButton2->Checked());
  EXPECT_FALSE(q.SpeedButton1->Enabled());
}

// The registries are run one after another over the same database. A repeat is known by its
// identifying field: the CPF for drivers, the plate for vehicles.
TEST_F(FormsMDFe, RegistriesRefuseRepeatsAndTheNumberSetsTheNextManifest) {
  ScriptedDialogs s;
  TCadCondutorMDFeForm1 c(nullptr);
  c.Show();
  Click(c.BitBtn1);
  EXPECT_TRUE(s.Shown("É necessário preencher todos os campos!"));
  c.Edit1->SetText("JOSE DA SILVA");
  // The mask's points and dash are not stored: the column holds the 11 digits, and the repeat
  // below is found by them although the name differs.
  c.MaskEdit1->SetEditText("123.456.789-09");
  Click(c.BitBtn1);
  EXPECT_EQ(Texto("SELECT CPF FROM CadCondutorMDFe"), "12345678909");
  c.Edit1->SetText("OUTRO NOME");
  c.MaskEdit1->SetEditText("123.456.789-09");
  Click(c.BitBtn1);
  EXPECT_TRUE(s.Shown("Já existe um condutor cadastrado com este CPF!"));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CadCondutorMDFe"), "1");
  // Only an empty name box is refused: a name of blanks is a name typed.
  s.ClearLog();
  c.Edit1->SetText("  ");
  c.MaskEdit1->SetEditText("987.654.321-00");
  Click(c.BitBtn1);
  // This text was already shown in the first step, so the check means something only because the
  // log was cleared before this try.
  EXPECT_FALSE(s.Shown("É necessário preencher todos os campos!"));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CadCondutorMDFe"), "2");
  EXPECT_TRUE(ui::testing::Grab(&c, (Telas() / "CadCondutorMDFeForm1.png").string()));

  TCadVeiculosMDFeForm1 v(nullptr);
  v.Show();
  // Typed in lower case and stored in capitals, so the second plate counts as the same vehicle.
  ui::testing::Type(v.Edit1, "abc1d23");
  Click(v.BitBtn1);
  ui::testing::Type(v.Edit1, "ABC1D23");
  Click(v.BitBtn1);
  EXPECT_TRUE(s.Shown("Já existe um veículo cadastrado com esta placa!"));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CadVeiculosMDFe"), "1");
  EXPECT_TRUE(ui::testing::Grab(&v, (Telas() / "CadVeiculosMDFeForm1.png").string()));
  TCadReboquesMDFeForm1 r(nullptr);
  r.Show();
  Click(r.BitBtn1);
  EXPECT_TRUE(s.Shown("É necessário preencher a placa do reboque!"));
  EXPECT_TRUE(ui::testing::Grab(&r, (Telas() / "CadReboquesMDFeForm1.png").string()));
  // One answer is queued and the first deletion uses it up; nothing pending at the end proves the
  // question was asked.
  s.Question("Confirma a Exclusão do Registro?");
  Click(v.SpeedButton1);
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CadVeiculosMDFe"), "0");
  // With no rows left "Excluir" asks nothing (an unscripted question fails).
  Click(v.SpeedButton1);
  EXPECT_EQ(s.Pending(), 0);

  TNumeroMDFeForm1 n(nullptr);
  n.Show();
  EXPECT_EQ(n.Label1->Caption(), "");
  n.Edit1->SetText("120");
  Click(n.SpeedButton1);
  EXPECT_EQ(n.Label1->Caption(), "120");
  // The stored number is the last one used, so the next is one more: 120 gives 121. Storing 130
  // then replaces the row, which the count of 1 shows, and the next becomes 131.
  EXPECT_EQ(ProximoNumeroMDFe(Conn(), 1), 121);
  n.Edit1->SetText("130");
  Click(n.SpeedButton1);
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroMDFe"), "1");
  EXPECT_EQ(ProximoNumeroMDFe(Conn(), 1), 131);
  // A letter typed by mistake fails in the conversion and stores nothing
  // (never a number made of the digits around it).
  n.Edit1->Clear();
  // The last character is the letter O, not a zero. Taking just the digits would store 14 and make
  // the next number 15; it must remain 131.
  ui::testing::Type(n.Edit1, "14O");
  EXPECT_EQ(n.Edit1->Text(), "14O");
  EXPECT_THROW(n.SpeedButton1Click(), Exception);
  EXPECT_EQ(ProximoNumeroMDFe(Conn(), 1), 131);
  EXPECT_EQ(n.Label1->Caption(), "130");
  EXPECT_TRUE(ui::testing::Grab(&n, (Telas() / "NumeroMDFeForm1.png").string()));
}

TEST_F(FormsMDFe, TheMenuOpensOnTheIssueFormAndImportsOnce) {
  ScriptedDialogs s;
  const std::string xml = ManifestoAutorizado(90);
  const fs::path arquivo = raiz_ / "90-mdfe.xml";
  // The temporary stream is destroyed at the end of the statement, so the file is complete and
  // closed before the import reads it.
  std::ofstream(arquivo, std::ios::binary) << xml;
  TMenuManifestoCargaForm1 m(nullptr);
  m.Show();
  EXPECT_EQ(m.Hospedado(), nullptr);
  // The issue form is opened by the timer and not by showing the menu, so the tick is fired by
  // hand. The timer then switches itself off, so the form is opened once.
  ui::testing::Fire(m.Timer1);
  auto* emitir = dynamic_cast<TManifestoCargaForm1*>(m.Hospedado());
  ASSERT_NE(emitir, nullptr);
  EXPECT_EQ(emitir->Parent(), m.Panel2);
  EXPECT_FALSE(m.Timer1->Enabled());
  EXPECT_FALSE(m.SpeedButton6->Flat());
  EXPECT_TRUE(ui::testing::Grab(&m, (Telas() / "MenuManifestoCargaForm1.png").string()));
  // The short number form: the menu reaches 10 below "Consultar MDFe" and
  // the form is centred in the panel of that height.
  Click(m.SpeedButton5);
  auto* numero = m.Hospedado();
  ASSERT_NE(numero, nullptr);
  EXPECT_GE(m.ClientHeight(), m.SpeedButton7->Top() + m.SpeedButton7->Height() + 10);
  // The halves are rounded down separately: a panel of 400 and a form of 151 give 200 - 75 = 125,
  // while (400 - 151) / 2 would give 124. The expected value must use the same formula as the
  // menu.
  EXPECT_EQ(numero->Top(), m.Panel2->Height() / 2 - numero->Height() / 2);
  Click(m.SpeedButton7);
  EXPECT_NE(dynamic_cast<TManifestoCargaConsultarForm1*>(m.Hospedado()), nullptr);
  // The menu holds one form at a time, and the global pointer of a form that has gone must be
  // null, or later code would use a destroyed form. Closing the menu is held to the same below.
  EXPECT_EQ(ManifestoCargaForm1, nullptr);
  s.OpenFile(arquivo.string());
  Click(m.SpeedButton8);
  EXPECT_TRUE(s.Shown("Importação realizada com sucesso!")) << s.LastText();
  // The same file is chosen a second time: the manifest must be recognised as imported, leaving
  // one row.
  s.OpenFile(arquivo.string());
  Click(m.SpeedButton8);
  EXPECT_TRUE(s.Shown("Este MDFe já foi importado!"));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ManifestoCarga WHERE NumeroMDFe = 90"), "1");
  s.OpenFileCancel();
  Click(m.SpeedButton8);
  ui::testing::CloseForm(&m);
  EXPECT_EQ(ManifestoCargaConsultarForm1, nullptr);
}

// The route validator from the file store on loopback: fetched when
// missing, checked against its listed digest and started.
class ValidadorPercurso : public FormsMDFe {
 protected:
  void SetUp() override {
    FormsMDFe::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it builds on a root that may not be ready.
    if (IsSkipped()) return;
    loja_ = std::make_unique<LojaDeTeste>(paths::Root());
    marca_ = paths::Root() / "validador-iniciado";
    // A shell script stands in for the program. All it does is create the marker file, so the
    // marker's presence proves that it was started. The quotes keep a path with blanks in one
    // piece.
    script_ = "#!/bin/sh\ntouch '" + marca_.string() + "'\n";
  }
  void TearDown() override {
    // The store works on the root folder, so it goes before the base takes its part down. After a
    // skipped SetUp the pointer is null and the reset does nothing.
    loja_.reset();
    FormsMDFe::TearDown();
  }
  fs::path Programa() const { return paths::Resolve("C:\\Quinvo\\EXE\\ValidadorPercursoMDFe.exe"); }
  // A file put here is what the download finds; with none, the store answers 404.
  fs::path NaLoja() const { return paths::Root() / "loja" / "Complementos_Aplicativos_ValidadorPercursoMDFe.exe"; }
  void Lista(const std::string& conteudo) {
    // Lists the digest of the given content, which need not be what the store or the folder really
    // holds; the tests use that to make the check fail. The final 1 replaces a value already set.
    setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("ValidadorPercursoMDFe.exe=" + Sha256Hex(conteudo)).c_str(), 1);
  }
  // Notes, at each message box, whether the wait window is still up.
  struct DialogosComEspera : ScriptedDialogs {
    std::vector<bool> espera;
    int MessageBox(const std::string& t, const std::string& c, int f) override {
      // Looked at before the call is passed on, so it is the state at the moment the box opens.
      // There is one entry per box: a list of a single true means one message, shown over the wait
      // window.
      espera.push_back(core::MensagemEsperaForm1 != nullptr && core::MensagemEsperaForm1->Visible());
      return ScriptedDialogs::MessageBox(t, c, f);
    }
  };
  // Presses the validator button once on a new form and returns the last message, or an empty text
  // when none was shown. What was seen of the wait window is copied to members, because the
  // dialogs end with this call.
  std::string Clica() {
    DialogosComEspera s;
    TManifestoCargaForm1 f(nullptr);
    f.Show();
    // Called directly, since SpeedButton6 is disabled until "NÃO" is chosen in ComboBox1.
    f.SpeedButton6Click();
    espera_na_mensagem_ = s.espera;
    espera_depois_ = core::MensagemEsperaForm1 != nullptr && core::MensagemEsperaForm1->Visible();
    // The message boxes only (the wait window is logged too).
    const std::vector<std::string> m = s.Texts("message");
    return m.empty() ? std::string() : m.back();
  }
  std::vector<bool> espera_na_mensagem_;
  bool espera_depois_ = false;
  bool Iniciado() const {
    // The program runs as a process of its own, so the marker may come late: up to 200 waits of 25
    // ms, five seconds, ending as soon as it appears.
    for (int i = 0; i < 200 && !fs::exists(marca_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(marca_);
  }
  std::unique_ptr<LojaDeTeste> loja_;
  fs::path marca_;
  std::string script_;
};

TEST_F(ValidadorPercurso, ANotFoundDownloadTellsTheStatusAndLeavesNothing) {
  Lista(script_);
  const std::string m = Clica();
  // rfind from position 0 asks whether the message begins with this text; what follows the status
  // code is left open.
  EXPECT_EQ(m.rfind("Não foi possível baixar o validador de percurso!\r\rErro HTTP 404: ", 0), 0u) << m;
  // Told over the wait window, which closes afterwards.
  EXPECT_EQ(espera_na_mensagem_, std::vector<bool>{true});
  EXPECT_FALSE(espera_depois_);
  EXPECT_FALSE(fs::exists(Programa()));
  EXPECT_FALSE(fs::exists(Programa().string() + ".download"));
}

TEST_F(ValidadorPercurso, AMissingValidatorIsFetchedCheckedAndStarted) {
  std::ofstream(NaLoja(), std::ios::binary) << script_;
  fs::create_directories(Programa().parent_path());
  // The remains of an interrupted download. If the new one were appended to it, the program would
  // begin with "resto" and the comparison below would fail.
  std::ofstream(Programa().string() + ".download") << "resto";
  Lista(script_);
  EXPECT_EQ(Clica(), "");
  EXPECT_EQ(LeTexto(Programa().string()), script_);
  EXPECT_FALSE(fs::exists(Programa().string() + ".download"));
  EXPECT_TRUE(Iniciado());
  // Found the next time: started again without asking the store.
  fs::remove(marca_);
  // With the store emptied, another fetch would end in a 404 message, so the empty answer shows
  // that the installed program was used. The marker was removed for the same reason: it must come
  // from this second start.
  fs::remove(NaLoja());
  EXPECT_EQ(Clica(), "");
  EXPECT_TRUE(Iniciado());
}

TEST_F(ValidadorPercurso, AValidatorThatFailsItsCheckIsNotStarted) {
  fs::create_directories(Programa().parent_path());
  // One line more than the content whose digest is listed, so the installed file no longer
  // matches.
  std::ofstream(Programa(), std::ios::binary) << script_ << "# mudado\n";
  Lista(script_);
  EXPECT_EQ(Clica(), "O validador de percurso não passou na verificação e não foi iniciado.");
  // Something that must not happen cannot be waited for, so a wrongly started script gets 200 ms
  // to leave its marker.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marca_));
  // Nor is a download accepted that does not carry its listed digest.
  fs::remove(Programa());
  std::ofstream(NaLoja(), std::ios::binary) << "outro";
  const std::string m = Clica();
  EXPECT_EQ(m.rfind("Não foi possível baixar o validador de percurso!\r\r", 0), 0u) << m;
  EXPECT_FALSE(fs::exists(Programa()));
}

// The programs' folder planted as a link to another folder: the validator
// is neither fetched into it nor started from it, and the user is told why.
TEST_F(ValidadorPercurso, AProgramsFolderThatIsALinkGetsNothing) {
  // The store has the right file and its digest is listed, so the link is the one thing left that
  // can stop the download.
  std::ofstream(NaLoja(), std::ios::binary) << script_;
  Lista(script_);
  const fs::path outra = paths::Root() / "outra";
  fs::create_directories(outra);
  // Only the level above is created: the link itself has to take the name of the programs' folder,
  // and that would fail if the folder existed.
  fs::create_directories(Programa().parent_path().parent_path());
  fs::create_directory_symlink(outra, Programa().parent_path());
  const std::string m = Clica();
  EXPECT_EQ(m, "Não foi possível baixar o validador de percurso!\r\rO destino do pacote passa por um link: " +
                   Programa().parent_path().string());
  // Empty means that not even a partial ".download" was written through the link.
  EXPECT_TRUE(fs::is_empty(outra));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marca_));
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
