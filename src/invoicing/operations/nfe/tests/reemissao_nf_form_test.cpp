// Viewing and mailing again an issued document: the states each kind looks
// up, the month folder of the NF-e, the files regenerated under their short
// names and the mail of an authorised, a cancelled and a service invoice.
// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include <algorithm>

#include "invoicing/operations/nfe/tests/forms_fixture.h"
#include "core/company/testing/company_row.h"

#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/forms/cancelar_nf_form.h"
#include "invoicing/operations/nfe/forms/reemissao_nf_form.h"
#include "platform/crypto/encoding.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/customization.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {
namespace {

using ui::testing::ScriptedDialogs;

class Reemissao : public FormsNFe {
 protected:
  std::unique_ptr<TReemissaoNFForm1> Tela(const std::string& numero, ui::TRadioButton* TReemissaoNFForm1::*tipo) {
    auto f = std::make_unique<TReemissaoNFForm1>(nullptr, &Conn());
    f->Show();
    f->Edit1->SetText(numero);
    ((*f).*tipo)->SetChecked(true);
    return f;
  }
  static std::string PDFReciboNome() { return "C:\\Quinvo\\PDF\\Recibo\\Recibo_CLIENTEEXE_55.pdf"; }
  struct Email {
    std::string assunto, anexos, corpo;
  };
  Email Reenvia(ScriptedDialogs& s, const std::string& numero, ui::TRadioButton* TReemissaoNFForm1::*tipo) {
    Email e;
    s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      e = {m.Edit1->Text(), m.Edit2->Text(), m.Memo1->Text()};
      m.Close();
    });
    Tela(numero, tipo)->BitBtn2Click();
    return e;
  }
  // Stores `edicao` as ExibirModulos and loads the main form's string the way
  // the start-up does; the sales string is loaded only when `hub_aberto` (the
  // sales hub opened in the session), else it stays as before any opening.
  void CarregaEdicao(const std::string& edicao, bool hub_aberto) {
    company_testing::GravaECarregaCustomizacaoMenu(
        Conn(), "ExibirModulos = " + (edicao.empty() ? std::string("NULL") : "'" + edicao + "'"));
    vendas::TextoCustomizacao.clear();
    if (hub_aberto) vendas::AbrirECarregarCustomizacao();
  }
};

TEST_F(Reemissao, StatesOutsideTheLookupAreNotFound) {
  ScriptedDialogs s;
  int n = 300;
  for (const char* situacao : {"NFPD", "NFCR", "NFDB", "NFD"}) {
    Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFe, Situacao, DataEmissao) VALUES (1, ?, ?, ?)",
         {++n, situacao, Date{2026, 3, 5}});
    Tela(std::to_string(n), &TReemissaoNFForm1::RadioButton2)->BitBtn1Click();
    EXPECT_EQ(s.LastText(), "Não existe nenhum documento fiscal com este número!") << situacao;
  }
  // An empty number does nothing; no kind chosen is said.
  s.ClearLog();
  auto f = Tela("", &TReemissaoNFForm1::RadioButton2);
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(f.get(), (telas / "ReemissaoNFForm1.png").string()));
  f->BitBtn1Click();
  EXPECT_TRUE(s.Log().empty());
  f->Edit1->SetText("301");
  f->RadioButton2->SetChecked(false);
  f->BitBtn1Click();
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de documento fiscal!");
}

TEST_F(Reemissao, ViewingAnNFeRestoresItsFilesInTheMonthFolderAndPrintsItAgain) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  ScriptedDialogs s;
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  Tela("123", &TReemissaoNFForm1::RadioButton2)->BitBtn1Click();
  s.ExpectAllUsed();
  // Issued in March 2026 with SepararMensal "SIM": year 2026, month 3.
  EXPECT_TRUE(fs::exists(raiz_ / "XMLNFe" / "1_XML_PDF_NFe" / "2026" / "3" / (chave + "-nfe.xml")));
  const std::string pdf = LeTexto(Pasta() + "NFe123.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(Existe(Pasta() + chave + "-nfe.pdf"));
  // A receipt or a service invoice of that number is not this NF-e: the
  // receipt kind prints the row found by the later tries, the NFS-e kind nothing.
  Exec("UPDATE Vendas SET Situacao = 'NFC', NumeroNF = 55 WHERE NumeroVenda = ?", {venda});
  // The receipt print names its file by the registered client.
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'CLIENTE EXEMPLO')");
  Tela("123", &TReemissaoNFForm1::RadioButton3)->BitBtn1Click();
  EXPECT_FALSE(fs::exists(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe"));
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  Tela("123", &TReemissaoNFForm1::RadioButton4)->BitBtn1Click();
  s.ExpectAllUsed();
  EXPECT_TRUE(Existe(PDFReciboNome()));
}

// A national NFS-e of the company, as the NFS-e component reads it.
constexpr const char* kNFSeNacional =
    "<NFSe versao=\"1.01\"><infNFSe Id=\"NFS35503082112223330001810000000000000072603000000001\">"
    "<xLocEmi>Sao Paulo</xLocEmi><nNFSe>7</nNFSe><emit><CNPJ>11222333000181</CNPJ><xNome>PECAS EXEMPLO</xNome>"
    "<enderNac><cMun>3550308</cMun></enderNac></emit><valores><vLiq>1000.00</vLiq></valores>"
    "<DPS><infDPS Id=\"DPS355030821122233300018100001000000000000007\"><cLocEmi>3550308</cLocEmi>"
    "<toma><CNPJ>33444555000190</CNPJ><xNome>CLIENTE SERVICO</xNome><end><endNac><cMun>3304557</cMun></endNac>"
    "<xLgr>Rua</xLgr></end></toma><valores><vServPrest><vServ>1000.00</vServ></vServPrest>"
    "<trib><tribMun><tribISSQN>1</tribISSQN><tpRetISSQN>1</tpRetISSQN></tribMun></trib>"
    "</valores></infDPS></DPS></infNFSe></NFSe>";

// The service invoice and the receipt are their real prints: the DANFSe of
// the stored file (marked when cancelled) and the receipt of the stored sale.
TEST_F(Reemissao, ViewingAServiceInvoiceOrAReceiptWritesTheirPrints) {
  auto& comp = *MD_Comum->FiscNFSeX1;
  comp.Configuracoes().WebServices().Params.SetText(
      "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n"
      "HomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=009.1.01\n");
  comp.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(comp.Provider(), nullptr);
  Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFSe, Situacao, Nome, DataEmissao) VALUES (1, 7, 'CNFSE', 'CLIENTE "
       "SERVICO', ?)",
       {Date{2026, 3, 5}});
  ASSERT_TRUE(GravaTexto("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\7-nfse.xml", kNFSeNacional));
  fs::create_directories(raiz_ / "NFSe");
  std::ofstream(raiz_ / "NFSe" / "DANFSE.fr3") << "";
  ScriptedDialogs s;
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  Tela("7", &TReemissaoNFForm1::RadioButton3)->BitBtn1Click();
  s.ExpectAllUsed();
  // Viewing prints the note and writes no PDF of it.
  const std::string nome_pdf = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\7-nfse.pdf").string();
  EXPECT_FALSE(fs::exists(nome_pdf));
  // The printer keeps what the view set on it: its PDF shows the mark.
  ASSERT_NE(comp.DANFSE(), nullptr);
  comp.DANFSE()->ImprimirDANFSePDF(nullptr);
  const std::string danfse = comp.DANFSE()->ArquivoPDF();
  ASSERT_TRUE(fs::exists(danfse)) << s.LastText();
  EXPECT_EQ(fs::path(danfse).parent_path(), fs::path(nome_pdf).parent_path());
  const std::string texto = report::testing::PdfText(danfse);
  EXPECT_NE(texto.find("NFS-e CANCELADA"), std::string::npos) << texto;
  EXPECT_NE(texto.find("CLIENTE SERVICO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("PECAS EXEMPLO"), std::string::npos) << texto;
  fs::copy_file(danfse, Saida("nfse") / "7-nfse.pdf", fs::copy_options::overwrite_existing);

  // A receipt: its stored sale, client and description.
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Cidade_NF) VALUES (20, 'CLIENTE RECIBO', 'CAMPINAS')");
  auto r = registries::sql::First(Conn(),
                                  "INSERT INTO Vendas (CodEmpresa, NumeroNF, Situacao, Nome, NumeroCli, TotalGeral, "
                                  "DataEmissao) VALUES (1, 88, 'RC', 'CLIENTE RECIBO', 20, 1234.5, ?) RETURNING "
                                  "NumeroVenda",
                                  {Date{2026, 3, 5}});
  Exec("INSERT INTO VendasItensServRec (NumeroVenda, Descricao) VALUES (?, ?)",
       {registries::sql::Int((*r)[0]), "Manutencao do portao\nTroca de motor"});
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  Tela("88", &TReemissaoNFForm1::RadioButton4)->BitBtn1Click();
  s.ExpectAllUsed();
  const std::string recibo = paths::Resolve("C:\\Quinvo\\PDF\\Recibo\\Recibo_CLIENTEREC_88.pdf").string();
  ASSERT_TRUE(fs::exists(recibo)) << s.LastText();
  const std::string rt = report::testing::PdfText(recibo);
  for (const char* t : {"RECIBO", "88", "05/03/2026", "CLIENTE RECIBO", "CAMPINAS", "Manutencao do portao", "Troca de motor", "1234,50"})
    EXPECT_NE(rt.find(t), std::string::npos) << t << "\n" << rt;
  fs::copy_file(recibo, Saida("nfe") / "Recibo_CLIENTEREC_88.pdf", fs::copy_options::overwrite_existing);

  // Mailed again: the greeting and the receipt's file name the client as
  // registered, not the sale's copy; the receipt already written is not
  // printed again (no preview) and is the one attached.
  Exec("UPDATE Vendas SET Nome = 'OUTRO COMPRADOR' WHERE NumeroNF = 88");
  const Email e = Reenvia(s, "88", &TReemissaoNFForm1::RadioButton4);
  s.ExpectAllUsed();
  EXPECT_EQ(e.assunto, "Recibo");
  EXPECT_EQ(e.corpo.rfind("Prezado cliente CLIENTE RECIBO,", 0), 0u) << e.corpo;
  EXPECT_NE(e.anexos.find("Recibo_CLIENTEREC_88.pdf"), std::string::npos) << e.anexos;
  EXPECT_EQ(e.anexos.find("OUTRO"), std::string::npos) << e.anexos;
  EXPECT_NE(e.corpo.find("Em anexo está o arquivo referente ao Recibo N° 88"), std::string::npos);
  // The sale's transport row gives the mail its transport text, an empty one
  // too (the previous mail's text does not stay).
  const db::Value n88 = registries::sql::Int((*r)[0]);
  Exec("INSERT INTO VendasTransp (NumeroVenda, Transporte) VALUES (?, 'RETIRA')", {n88});
  Reenvia(s, "88", &TReemissaoNFForm1::RadioButton4);
  EXPECT_EQ(TransporteVenda, "RETIRA");
  Exec("UPDATE VendasTransp SET Transporte = '' WHERE NumeroVenda = ?", {n88});
  Reenvia(s, "88", &TReemissaoNFForm1::RadioButton4);
  EXPECT_EQ(TransporteVenda, "");
  // A client no longer registered: the greeting has no name (the sale's copy
  // is not used), and no receipt of that name is written yet: it is printed.
  Exec("DELETE FROM CadClientes WHERE CodCliente = 20");
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  EXPECT_EQ(Reenvia(s, "88", &TReemissaoNFForm1::RadioButton4).corpo.rfind("Prezado cliente ,", 0), 0u);
}

TEST_F(Reemissao, TheMailOfAnAuthorisedNFeCarriesItsFilesAndItsLastLetter) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento, Correcao) VALUES (?, 1, 'A')", {venda});
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento, Correcao) VALUES (?, 2, 'B')", {venda});
  ASSERT_TRUE(GravaTexto(Pasta() + chave + "1101102-procEventoNFe.XML", "<procEventoNFe/>"));
  ScriptedDialogs s;
  const Email e = Reenvia(s, "123", &TReemissaoNFForm1::RadioButton2);
  // The wait window stands over the lookup.
  ASSERT_FALSE(s.Log().empty());
  EXPECT_EQ(s.Log().front().text, "Aguarde, realizando o processamento...");
  EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica");
  EXPECT_EQ(e.anexos, Pasta() + chave + "-nfe.xml;" + Pasta() + "NFe123.pdf;" + Pasta() + chave +
                          "1101102-procEventoNFe.XML");
  // The blank line after the greeting stays.
  EXPECT_EQ(e.corpo.rfind("Prezado cliente CLIENTE EXEMPLO,", 0), 0u) << e.corpo;
  const std::string depois = e.corpo.substr(std::string("Prezado cliente CLIENTE EXEMPLO,").size(), 6);
  EXPECT_TRUE(depois.rfind("\r\n\r\n", 0) == 0 || depois.rfind("\n\n", 0) == 0) << e.corpo;
  EXPECT_NE(e.corpo.find("Chave de Acesso: " + chave), std::string::npos);
  EXPECT_NE(e.corpo.find("Obrigado,"), std::string::npos);
  // The component is left keeping its files in the document's folder.
  auto& arquivos = MD_Comum->FiscNFe1->Configuracoes().Arquivos();
  EXPECT_TRUE(arquivos.Salvar);
  EXPECT_EQ(fs::path(arquivos.PathSalvar()), fs::path(Localiza(Pasta()).string() + "/"));
  EXPECT_EQ(fs::path(arquivos.PathEvento), Localiza(Pasta()));
}

// The DANFE already in the folder, the NF-e's XML only in the database and
// the letter's print missing: the XML comes back before the letter's print is
// made from it, and the mail carries both.
TEST_F(Reemissao, TheMailRestoresTheNFeBeforeTheLettersPrintEvenWithItsDanfeThere) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento, Correcao) VALUES (?, 1, 'A')", {venda});
  ASSERT_TRUE(GravaTexto(Pasta() + chave + "1101101-procEventoNFe.XML", "<procEventoNFe/>"));
  ASSERT_TRUE(GravaTexto(Pasta() + "NFe123.pdf", report::testing::MinimalPdf("NFe123")));
  ASSERT_FALSE(Existe(Pasta() + chave + "-nfe.xml"));
  ScriptedDialogs s;
  const Email e = Reenvia(s, "123", &TReemissaoNFForm1::RadioButton2);
  EXPECT_TRUE(Existe(Pasta() + chave + "-nfe.xml"));
  EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica");
  EXPECT_EQ(e.anexos.rfind(Pasta() + chave + "-nfe.xml;" + Pasta() + "NFe123.pdf;" + Pasta() + chave +
                               "1101101-procEventoNFe.XML",
                           0),
            0u)
      << e.anexos;
}

// An authorised NF-e whose XML is neither in its folder nor in the database:
// the DANFE cannot be made and the loader's error stops the mail.
TEST_F(Reemissao, TheMailOfAnNFeWithoutItsXmlStopsWithTheLoadersError) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  Exec("DELETE FROM VendasXMLNFe WHERE NumeroVenda = ?", {venda});
  ScriptedDialogs s;
  auto f = Tela("123", &TReemissaoNFForm1::RadioButton2);
  // No mail form is scripted: one shown would fail the test.
  ui::testing::Click(f->BitBtn2);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_NE(s.LastText().find(chave + "-NFe.XML não encontrado."), std::string::npos) << s.LastText();
  EXPECT_EQ(f->Edit1->Text(), "123");
}

// An authorised NF-e whose DANFE is in its folder and whose XML is neither
// there nor in the database: no print is made again, so the component keeps
// the folder it had instead of being pointed at the document's.
TEST_F(Reemissao, TheMailWithNothingToPrintAgainLeavesTheComponentsFolder) {
  const int venda = VendaPostada("NF");
  NFeAutorizada(venda);
  Exec("DELETE FROM VendasXMLNFe WHERE NumeroVenda = ?", {venda});
  ASSERT_TRUE(GravaTexto(Pasta() + "NFe123.pdf", report::testing::MinimalPdf("NFe123")));
  auto& arquivos = MD_Comum->FiscNFe1->Configuracoes().Arquivos();
  const std::string antes = arquivos.PathSalvar();
  ASSERT_NE(fs::path(antes), fs::path(Localiza(Pasta()).string() + "/"));
  ScriptedDialogs s;
  const Email e = Reenvia(s, "123", &TReemissaoNFForm1::RadioButton2);
  EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica");
  EXPECT_EQ(arquivos.PathSalvar(), antes);
}

// A number typed with a leading zero: the attached DANFE is the one under the
// number as typed; the one under the NF-e's own number is written as well.
TEST_F(Reemissao, TheMailWritesTheDanfeUnderTheTypedAndTheNFesOwnNumber) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  ScriptedDialogs s;
  const Email e = Reenvia(s, "0123", &TReemissaoNFForm1::RadioButton2);
  EXPECT_EQ(e.anexos.rfind(Pasta() + chave + "-nfe.xml;" + Pasta() + "NFe0123.pdf;", 0), 0u) << e.anexos;
  EXPECT_EQ(LeTexto(Pasta() + "NFe0123.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(LeTexto(Pasta() + "NFe123.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(Existe(Pasta() + chave + "-nfe.pdf"));
}

// The editions' certificates follow the NF-e's files: JX its conformity
// certificate when written, Quelvix the analysis certificate of every item
// once the sale has certificate rows.
TEST_F(Reemissao, TheMailOfAnEditionCarriesItsCertificates) {
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  ScriptedDialogs s;
  struct Edicao {
    const char* nome;
    std::vector<std::string> certificados;
  };
  ASSERT_TRUE(GravaTexto("C:\\Quinvo\\PDF\\CertConform123.pdf", report::testing::MinimalPdf("CertConform123")));
  Exec("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(16), "
       "CodProduto Char(30))");
  Exec("DELETE FROM VendasItens WHERE NumeroVenda = ?", {venda});
  for (int lanc : {1, 2})
    Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (?, ?, '01', ?)",
         {venda, lanc, "P" + std::to_string(lanc)});
  const std::vector<Edicao> casos = {
      {"", {}},
      {"JX", {"C:\\Quinvo\\PDF\\CertConform123.pdf"}},
      // No certificate row yet: the names are listed all the same.
      {"Quelvix",
       {"C:\\Quinvo\\PDF\\Certificado\\Certificado_CLIENTEEXE_1_123.pdf",
        "C:\\Quinvo\\PDF\\Certificado\\Certificado_CLIENTEEXE_2_123.pdf"}},
  };
  // Without a letter the event entry is still listed, with no sequence, right
  // after the NF-e's files (the certificates come after it).
  const std::string nfe =
      Pasta() + chave + "-nfe.xml;" + Pasta() + "NFe123.pdf;" + Pasta() + chave + "110110-procEventoNFe.XML";
  // The mail form attaches the files that exist: those of earlier prints.
  for (const std::string& f : casos[2].certificados) ASSERT_TRUE(GravaTexto(f, report::testing::MinimalPdf(f)));
  // The edition is the stored ExibirModulos. The main form's string is built
  // at start-up; the sales string only when the sales hub opens, so the
  // Quelvix case runs with the hub never opened in the session.
  for (const Edicao& c : casos) {
    CarregaEdicao(c.nome, std::string(c.nome) == "JX");
    const Email e = Reenvia(s, "123", &TReemissaoNFForm1::RadioButton2);
    std::string esperado = nfe;
    for (const std::string& x : c.certificados) esperado += ";" + x;
    EXPECT_EQ(e.anexos, esperado) << c.nome;
  }
  // A sale whose key is not kept still lists its items' certificates.
  Exec("DELETE FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda});
  CarregaEdicao("Quelvix", false);
  EXPECT_EQ(Reenvia(s, "123", &TReemissaoNFForm1::RadioButton2).anexos,
            casos[2].certificados[0] + ";" + casos[2].certificados[1]);
  CarregaEdicao("", false);
}

TEST_F(Reemissao, TheMailOfACancelledNFeCarriesTheCancellationFiles) {
  RegistraContaEmail();
  const int venda = VendaPostada("NF");
  const std::string chave = NFeAutorizada(venda);
  ScriptedDialogs s;
  {
    // Cancelled on its screen against the SEFAZ double: the kept event is the
    // registered one; its first mail is not sent.
    ScopedClock relogio(EncodeDateTime(2026, 3, 10, 15, 0, 0));
    s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& m) { m.Close(); });
    TCancelarNFForm1 c(nullptr, &Conn());
    c.Show();
    c.Edit1->SetText("123");
    c.Edit1Exit();
    c.Edit2->SetText("CLIENTE DESISTIU DA COMPRA");
    c.BitBtn1Click();
    s.ExpectAllUsed();
    ASSERT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  }
  ASSERT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
  const std::string can = LeTexto(Pasta() + chave + "-can.xml");
  ASSERT_TRUE(ValidarXMLCancelamento(can, chave, ""));
  EXPECT_TRUE(smtp_->Messages().empty());

  // Mailed again: the message the SMTP double received lands in this test's
  // output folder as its .eml.
  Email e;
  s.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    e = {m.Edit1->Text(), m.Edit2->Text(), m.Memo1->Text()};
    EXPECT_EQ(m.ComboBox2->Text(), "compras@clienteexemplo.com.br");
    ui::testing::Click(m.BitBtn1);
  });
  Tela("123", &TReemissaoNFForm1::RadioButton2)->BitBtn2Click();
  s.ExpectAllUsed();
  EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica CANCELADA");
  // The cancellation keeps its event as "-can.xml"; a "110111" event goes
  // only when the folder holds one.
  EXPECT_EQ(e.anexos, Pasta() + chave + "-nfe.xml;" + Pasta() + "NFe123.pdf;" + Pasta() + chave + "-can.xml");
  EXPECT_NE(e.corpo.find("referente o cancelamento da nota fiscal eletrônica n° 123"), std::string::npos);
  const auto msgs = smtp_->Messages();
  ASSERT_EQ(msgs.size(), 1u) << s.LastText();
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Nota Fiscal Eletrônica CANCELADA");
  std::vector<std::string> nomes;
  for (const auto& a : msgs[0]["attachments"]) nomes.push_back(a["name"].get<std::string>());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{chave + "-can.xml", chave + "-nfe.xml", "NFe123.pdf"}));
  // The event attached is the registered cancellation, as kept.
  for (const auto& a : msgs[0]["attachments"])
    if (a["name"] == chave + "-can.xml")
      EXPECT_TRUE(ValidarXMLCancelamento(*crypto::Base64Decode(a["data"].get<std::string>()), chave, ""));
  EXPECT_TRUE(fs::exists(smtp_->out() / "1.eml"));
  // The NFS-e's files are listed as they are named, without looking for
  // them; the body says nothing of a missing one.
  Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFSe, Situacao, Nome, DataEmissao) VALUES (1, 1234, 'NFSE', 'CLIENTE "
       "SERVICO', ?)",
       {Date{2026, 3, 5}});
  ASSERT_TRUE(GravaTexto("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\1234-nfse.xml", "<NFSe/>"));
  const Email n = Reenvia(s, "1234", &TReemissaoNFForm1::RadioButton3);
  EXPECT_EQ(n.assunto, "Nota Fiscal Eletrônica de Serviço");
  EXPECT_EQ(n.anexos,
            "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\1234-nfse.xml;C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\1234-nfse.pdf");
  EXPECT_EQ(n.corpo.find("nfse.pdf"), std::string::npos) << n.corpo;
  EXPECT_EQ(n.corpo.find("não encontrados"), std::string::npos) << n.corpo;
  // A cancelled one without its key row: greeting and closing lines only,
  // no subject and nothing attached.
  Exec("DELETE FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda});
  const Email sem = Reenvia(s, "123", &TReemissaoNFForm1::RadioButton2);
  EXPECT_EQ(sem.assunto, "");
  EXPECT_EQ(sem.anexos, "");
  EXPECT_EQ(sem.corpo.find("cancelamento"), std::string::npos) << sem.corpo;
  EXPECT_NE(sem.corpo.find("Obrigado,"), std::string::npos) << sem.corpo;
}

// A service invoice whose file is not in its folder: the loader's own error
// reaches the error box and the form keeps what was typed.
TEST_F(Reemissao, ViewingAServiceInvoiceWithoutItsFileShowsTheLoadersError) {
  Exec("INSERT INTO Vendas (CodEmpresa, NumeroNFSe, Situacao, Nome, DataEmissao) VALUES (1, 77, 'NFSE', 'CLIENTE "
       "SERVICO', ?)",
       {Date{2026, 3, 5}});
  ScriptedDialogs s;
  auto f = Tela("77", &TReemissaoNFForm1::RadioButton3);
  ui::testing::Click(f->BitBtn1);
  ASSERT_FALSE(s.Log().empty());
  EXPECT_NE(s.LastText(), "XML não encontrado!");
  EXPECT_NE(s.LastText().find("77-nfse"), std::string::npos) << s.LastText();
  EXPECT_EQ(f->Edit1->Text(), "77");
  EXPECT_TRUE(f->RadioButton3->Checked());
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
