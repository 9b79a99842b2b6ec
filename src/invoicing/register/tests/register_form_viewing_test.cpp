// The register form's views and prints: the service and receipt packages,
// the national NFS-e, the receipt, the NF-e with its correction letter,
// the batch of DANFEs, the stored files and the report menu.
#include "invoicing/register/tests/register_form_fixture.h"
#include "core/forms/overlay.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/ui/application.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace quinvo::invoicing::registro {
namespace {

using testing::EventoCancelamento;
using testing::kChave;
using ui::testing::ScriptedDialogs;

// A national NFS-e of the company, as the NFS-e component reads it.
constexpr const char* kChaveNFSe = "35503082112223330001810000000000000072602000000001";
std::string NFSeNacional(const std::string& numero) {
  return std::string("<NFSe versao=\"1.01\"><infNFSe Id=\"NFS") + kChaveNFSe +
         "\"><xLocEmi>Rio de Janeiro</xLocEmi><nNFSe>" + numero +
         "</nNFSe><emit><CNPJ>11222333000181</CNPJ><xNome>ACME SERVICOS</xNome><enderNac><cMun>3304557</cMun>"
         "</enderNac></emit><valores><vLiq>1000.00</vLiq></valores><DPS><infDPS "
         "Id=\"DPS330455721122233300018100001000000000000007\"><cLocEmi>3304557</cLocEmi><toma><CNPJ>33444555000190"
         "</CNPJ><xNome>TOMADOR NACIONAL</xNome><end><endNac><cMun>3304557</cMun></endNac><xLgr>Rua</xLgr></end>"
         "</toma><valores><vServPrest><vServ>1000.00</vServ></vServPrest><trib><tribMun><tribISSQN>1</tribISSQN>"
         "<tpRetISSQN>1</tpRetISSQN></tribMun></trib></valores></infDPS></DPS></infNFSe></NFSe>";
}

// The NFS-e component of the fiscal data module on a national municipality.
void ComponenteNFSeNacional() {
  // A module of its own: an earlier test's one knows another root.
  delete MD_Comum;
  MD_Comum = nullptr;
  auto& comp = *CriaMD_Comum(nullptr)->FiscNFSeX1;
  comp.Configuracoes().WebServices().Params.SetText(
      "[3304557]\nNome=Rio de Janeiro\nUF=RJ\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n"
      "HomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=009.1.01\n");
  comp.Configuracoes().Geral().SetCodigoMunicipio(3304557);
}

// The service and receipt packages print what is missing: the DANFSe of a
// stored NFS-e file and the receipt of the sale, then take both in.
TEST_F(RegistroTest, TheServiceAndReceiptPackagesPrintTheMissingFiles) {
  ScriptedDialogs dialogs;
  ComponenteNFSeNacional();
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Cidade_NF) VALUES (5, 'CLIENTE RECIBO', 'NITEROI')");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (9, 5, 1, 'CLIENTE SERVICO', 77, '2024-02-06', 'NFSE', 'S', 1000)");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNF, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (10, 5, 1, 'CLIENTE RECIBO', 88, '2024-02-07', 'RC', 'S', 250.5)");
  Exec("INSERT INTO VendasItensServRec (NumeroVenda, Descricao) VALUES (10, 'Conserto do portao')");
  const fs::path nfse = pasta_.Path() / "XMLNFe" / "1_XML_PDF_NFSe";
  fs::create_directories(nfse);
  std::ofstream(nfse / "77-nfse.xml", std::ios::binary) << NFSeNacional("77");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  const fs::path saida = SaidaRegistro();
  struct Caso {
    std::string tipo, zip, entrada_pdf, texto;
  };
  for (const Caso& c : {Caso{"SERVIÇO", "XML_PDF_Serv01022024_29022024.zip", "77-nfse.pdf", "TOMADOR NACIONAL"},
                        Caso{"RECIBO", "PDF_Recibos_01022024_29022024.zip", "Recibo_CLIENTEREC_88.pdf",
                             "Conserto do portao"}}) {
    f.ComboBox2->SetText(c.tipo);
    f.BitBtn1Click();
    dialogs.Modal<TNFSaidaExportarForm1>([](TNFSaidaExportarForm1& m) {
      m.Escolhe(5);
      ui::testing::Click(m.BitBtn1);
    });
    if (c.tipo == "RECIBO") dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
    dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
      const fs::path zip = pasta_.Path() / "TMP" / c.zip;
      ASSERT_TRUE(fs::exists(zip)) << c.tipo;
      const os::ZipReader r(zip);
      std::set<std::string> nomes;
      for (const auto& e : r.Entries()) nomes.insert(e.name);
      EXPECT_TRUE(nomes.count(c.entrada_pdf)) << c.tipo;
      if (c.tipo == "SERVIÇO") EXPECT_TRUE(nomes.count("77-nfse.xml"));
      // The letter keeps the system's own wording, word for word.
      const std::string carta = c.tipo == "SERVIÇO"
                                    ? "com todas as notas fiscais de serviço (XML e PDF) emitidas no período de "
                                    : "com tod0s os recibos (PDF) emitidos no período de ";
      EXPECT_NE(m.Memo1->Text().find("Em anexo está o arquivo em formato ZIP " + carta + "01/02/2024 até 29/02/2024"),
                std::string::npos)
          << m.Memo1->Text();
      const fs::path pdf = saida / c.entrada_pdf;
      std::ofstream(pdf, std::ios::binary) << r.Read(c.entrada_pdf);
      EXPECT_NE(report::testing::PdfText(pdf.string()).find(c.texto), std::string::npos) << c.tipo;
      fs::copy_file(zip, saida / c.zip, fs::copy_options::overwrite_existing);
      ui::testing::CloseForm(&m);
    });
    ui::WORD f6 = ui::VK_F6;
    f.FormKeyDown(f6, {});
    dialogs.ExpectAllUsed();
  }
  // The printed files stay where the other screens find them.
  EXPECT_TRUE(fs::exists(nfse / "77-nfse.pdf"));
  EXPECT_TRUE(fs::exists(pasta_.Path() / "PDF" / "Recibo" / "Recibo_CLIENTEREC_88.pdf"));
}

// "Visualizar NF" of a national NFS-e: the stored authorised XML written
// under its key and shown as DANFSe; without the XML the action stops.
TEST_F(RegistroTest, ViewingANationalNFSeDrawsItFromTheStoredXML) {
  ScriptedDialogs dialogs;
  ComponenteNFSeNacional();
  Exec("INSERT INTO CadEmpresasNFSeNacional (CodEmpresa, ModoEmissao, VersaoNFSe) VALUES (1, '1-EMISSOR PÚBLICO "
       "NACIONAL', '1.01')");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (9, 5, 1, 'CLIENTE SERVICO', 77, '2024-02-06', 'NFSE', 'S', 1000)");
  registries::sql::Run(Conn(),
                       "INSERT INTO VendasNFSe (NumeroVenda, XML, ChaveAcessoNacional, NumeroDPSNacional, "
                       "CodVerificacaoNacional) VALUES (9, ?, ?, 7, 'V1')",
                       {NFSeNacional("77"), std::string(kChaveNFSe)});
  fs::create_directories(pasta_.Path() / "NFSe");
  std::ofstream(pasta_.Path() / "NFSe" / "DANFSE.fr3") << "";
  // The company's scale switch on, a screen of 120 pixels per inch.
  Empresa("AlterarEscalaPadrao = 'Sim'");
  ui::Screen->SetPixelsPerInchOverride(120);
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  f.SpeedButton1_1Click();
  dialogs.ExpectAllUsed();
  ui::Screen->SetPixelsPerInchOverride(0);
  // The print component of the national layout, at the company's scale.
  const prints::TFiscNFSeXDANFSeRL& impressao = *MD_Comum->FiscNFSeXDANFSeRL1;
  EXPECT_EQ(impressao.TipoDANFSE, prints::tpPadraoNacional);
  EXPECT_TRUE(impressao.AlterarEscalaPadrao);
  EXPECT_EQ(impressao.NovaEscala, 120);
  // Monthly folders: February 2024 of the national folder.
  const fs::path pasta = pasta_.Path() / "XMLNFe" / "1_XML_PDF_NFSe_NACIONAL" / "2024" / "2";
  const fs::path xml = pasta / (std::string(kChaveNFSe) + "-nfse.xml");
  ASSERT_TRUE(fs::exists(xml));
  std::ifstream in(xml, std::ios::binary);
  const std::string gravado((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(gravado, "\xEF\xBB\xBF" + NFSeNacional("77"));
  const fs::path pdf = pasta / (std::string(kChaveNFSe) + "-nfse.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_NE(report::testing::PdfText(pdf.string()).find("TOMADOR NACIONAL"), std::string::npos);
  fs::copy_file(pdf, SaidaRegistro() / "view-nfse.pdf", fs::copy_options::overwrite_existing);

  // Other situations of a service sale show nothing and write nothing.
  fs::remove(xml);
  fs::remove(pdf);
  for (const char* situacao : {"NFSEPRF", "NFS"}) {
    Exec(std::string("UPDATE Vendas SET Situacao = '") + situacao + "' WHERE NumeroVenda = 9");
    f.SpeedButton1_1Click();
    EXPECT_FALSE(fs::exists(xml)) << situacao;
    EXPECT_FALSE(fs::exists(pdf)) << situacao;
  }
  dialogs.ExpectAllUsed();
  Exec("UPDATE Vendas SET Situacao = 'NFSE' WHERE NumeroVenda = 9");

  // A national note without its stored XML is said, nothing drawn.
  Exec("UPDATE VendasNFSe SET XML = NULL");
  try {
    f.SpeedButton1_1Click();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "O XML autorizado da NFS-e não está gravado nesta venda.");
  }
  // Without national settings the general DANFSe: the stored text is parsed
  // first, and an empty one raises the parser's own error.
  Exec("DELETE FROM CadEmpresasNFSeNacional");
  Exec("UPDATE VendasNFSe SET XML = '', CodVerificacaoNacional = NULL");
  EXPECT_THROW(f.SpeedButton1_1Click(), dfe::EFiscXmlException);
  EXPECT_EQ(impressao.TipoDANFSE, prints::tpGeral);
  EXPECT_FALSE(fs::exists(pasta / "7-nfse.XML"));
}

// The receipt is printed from its sale; the Quelvix edition follows an NF-e
// view (even one without its XML) with the certificate of each item.
TEST_F(RegistroTest, ViewingAReceiptAndTheQuelvixCertificates) {
  ScriptedDialogs dialogs;
  // The receipt's PDF is named by the client's registry name, not the name on the sale.
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (5, 'CLIENTE RECIBO')");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNF, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (10, 5, 1, 'OUTRO NOME', 88, '2024-02-07', 'RC', 'S', 250.5)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.ComboBox2->SetText("RECIBO");
  f.BitBtn1Click();
  dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  f.SpeedButton1_1Click();
  dialogs.ExpectAllUsed();
  EXPECT_TRUE(fs::exists(pasta_.Path() / "PDF" / "Recibo" / "Recibo_CLIENTEREC_88.pdf"));

  // The edition comes from the sales customization, loaded as the program loads it.
  Exec("UPDATE Customizacao SET ExibirModulos = 'Quelvix'");
  {
    db::Query linha;
    linha.SetConnection(&Conn());
    linha.SQL.SetText("SELECT * FROM Customizacao");
    linha.Open();
    vendas::CarregarCustomizacao(linha, Date::Today());
  }
  ASSERT_EQ(vendas::CampoCustomizacao(1), "Quelvix");
  Venda(1, "NF", "5102", 100, "2024-02-05");
  // Without the edition's table the reading fails and says so with the database's error.
  f.ComboBox2->SetText("SAÍDA");
  f.BitBtn1Click();
  f.SpeedButton1_1Click();
  const std::string falha = "Falha ao exibir o certificado!";
  EXPECT_EQ(dialogs.LastText().rfind(falha, 0), 0u) << dialogs.LastText();
  EXPECT_GT(dialogs.LastText().size(), falha.size());
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  Exec("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer)");
  Exec("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc) VALUES (1, 1, 1)");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (1, 1, '01', 'A')");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (1, 2, '01', 'B')");
  std::vector<std::string> certificados;
  // Each certificate previews with the wait window already gone.
  TNFSaidaForm1::ImprimeCertificado = [&](int venda, int lanc, const std::string& g, const std::string& p) {
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    certificados.push_back(std::to_string(venda) + "/" + std::to_string(lanc) + "/" + g + "/" + p);
  };
  f.ComboBox2->SetText("SAÍDA");
  f.BitBtn1Click();
  f.SpeedButton1_1Click();
  EXPECT_TRUE(dialogs.Shown("XML não encontrado!"));
  std::sort(certificados.begin(), certificados.end());
  EXPECT_EQ(certificados, (std::vector<std::string>{"1/1/01/A", "1/2/01/B"}));
  TNFSaidaForm1::ImprimeCertificado = ImprimeCertificadoPadrao;
  vendas::TextoCustomizacao.clear();
}

TEST_F(RegistroTest, ViewingShowsTheNFeWithItsLetterOrTheMunicipalPage) {
  ScriptedDialogs dialogs;
  auto assinante = testing::ComponenteAssinante();
  const testing::DocumentoAssinado nf = testing::NFeAssinada(*assinante, 101);
  const std::string cce = testing::CartaCorrecaoAssinada(*assinante, nf.chave, 1, "Peso liquido de 7,5 kg");
  Venda(1, "NF", "5102", 100, "2024-02-05");
  registries::sql::Run(Conn(), "INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (1, ?, '')",
                       {nf.chave});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (1, ?)", {nf.xml});
  registries::sql::Run(Conn(), "INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, ?)", {cce});
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (1, 1)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // No protocol: nothing shown even with the XML stored.
  f.SpeedButton1_1Click();
  EXPECT_EQ(dialogs.LastText(), "XML não encontrado!");
  const fs::path pasta = PastaEmpresa("2024/2");
  EXPECT_FALSE(fs::exists(pasta / "NFe101.pdf"));
  registries::sql::Run(Conn(), "UPDATE VendasChaveProtNFe SET Protocolo = ?", {testing::Entre(nf.xml, "nProt")});
  // The DANFE and then the letter open in their previews; both are written
  // as PDF under their short names. A second view replaces them.
  for (int vez = 0; vez < 2; ++vez) {
    // The wait window is gone before the previews open.
    dialogs.Modal("frmPreview", [](ui::TForm& p) {
      EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
      p.Close();
    });
    dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
    f.SpeedButton1_1Click();
    dialogs.ExpectAllUsed();
  }
  EXPECT_TRUE(fs::exists(pasta / (nf.chave + "-nfe.xml")));
  ASSERT_TRUE(fs::exists(pasta / "NFe101.pdf"));
  ASSERT_TRUE(fs::exists(pasta / "CCe101.pdf"));
  EXPECT_NE(report::testing::PdfText((pasta / "CCe101.pdf").string()).find("Peso liquido de 7,5 kg"), std::string::npos);
  EXPECT_NE(report::testing::PdfText((pasta / "NFe101.pdf").string()).find("DANFE"), std::string::npos);
  // Only the short names stay behind.
  for (const auto& e : fs::directory_iterator(pasta))
    EXPECT_EQ(e.path().extension() == ".pdf" && e.path().filename().string().rfind("110110", 0) == 0, false)
        << e.path();
  EXPECT_FALSE(fs::exists(pasta / (nf.chave + "-nfe.pdf")));
  // A number corrected on the sale: the DANFE keeps the document's own
  // number, the letter takes the register row's.
  Exec("UPDATE Vendas SET NumeroNFe = 555 WHERE NumeroVenda = 1");
  f.BitBtn1Click();
  fs::remove(pasta / "NFe101.pdf");
  dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  dialogs.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  f.SpeedButton1_1Click();
  dialogs.ExpectAllUsed();
  EXPECT_TRUE(fs::exists(pasta / "NFe101.pdf"));
  EXPECT_FALSE(fs::exists(pasta / "NFe555.pdf"));
  EXPECT_TRUE(fs::exists(pasta / "CCe555.pdf"));

  // A service of São Paulo: the municipal page, its values encoded, no file.
  Empresa("InscMunicipal = '1234 5&6', CodMunicipio = '3550308', SepararMensal = NULL");
  Exec("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFSe, DataEmissao, Situacao, TipoNF, "
       "TotalGeral) VALUES (9, 5, 1, 'X', 77, '2024-02-06', 'NFSE', 'S', 10)");
  Exec("INSERT INTO VendasNFSe (NumeroVenda, CodVerificacaoRPS) VALUES (9, 'AB/C')");
  std::string url;
  TNFSaidaForm1::AbreEndereco = [&](const std::string& u) { url = u; };
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  f.SpeedButton1_1Click();
  EXPECT_EQ(url, "https://nfe.prefeitura.sp.gov.br/contribuinte/notaprint.aspx?inscricao=1234%205%266&nf=77&"
                 "verificacao=AB%2FC");
  TNFSaidaForm1::AbreEndereco = {};
}

TEST_F(RegistroTest, BatchPrintOfTheListedDANFEsSkipsThoseWithoutProtocol) {
  ScriptedDialogs dialogs;
  for (int n = 1; n <= 3; ++n) {
    Venda(n, n == 2 ? "C" : "NF", "5102", 10, "2024-02-0" + std::to_string(n));
    Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (" + std::to_string(n) + ", '" +
         ChaveDaVenda(n) + "', '" + (n == 3 ? "" : "13524000000000" + std::to_string(n)) + "')");
    Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (" + std::to_string(n) + ", '<nfeProc/>')");
  }
  Exec("INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (1, 1, '<procEventoNFe/>')");
  std::vector<std::string> trabalhos;
  TNFSaidaForm1::Impressoras = [] { return std::vector<std::string>{"Laser"}; };
  TNFSaidaForm1::ImprimeDANFE = [&](const fs::path& xml, const std::string& tipo, const std::string& impressora,
                                    const std::optional<fs::path>& cce) {
    trabalhos.push_back(xml.filename().string().substr(40, 3) + " " + tipo + " " + impressora);
    if (cce) trabalhos.push_back("CC-e " + cce->filename().string().substr(40, 3));
    return true;
  };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  // Refused: nothing, the key stays.
  dialogs.Question("Confirma a impressão dos Danfes listados?").Answer(ui::IDCANCEL);
  ui::WORD f8 = ui::VK_F8;
  f.FormKeyDown(f8, {});
  EXPECT_NE(f8, 0);
  dialogs.Question("Confirma a impressão dos Danfes listados?");
  dialogs.PrintDialog().Select(0);
  f8 = ui::VK_F8;
  f.FormKeyDown(f8, {});
  EXPECT_EQ(f8, 0);
  EXPECT_EQ(trabalhos, (std::vector<std::string>{"101 VENDAS Laser", "CC-e 101", "102 CANCELADA Laser"}));
  dialogs.ExpectAllUsed();
  TNFSaidaForm1::Impressoras = ui::PrinterNames;
  TNFSaidaForm1::ImprimeDANFE = ImprimeDANFEPadrao;
}

std::string CartaCorrecao(const std::string& chave, int seq, const std::string& texto) {
  return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
         "<infEvento Id=\"ID110110" + chave + "0" + std::to_string(seq) + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
         "<CNPJ>12345678000190</CNPJ><chNFe>" + chave + "</chNFe><dhEvento>2024-03-06T10:00:00-03:00</dhEvento>"
         "<tpEvento>110110</tpEvento><nSeqEvento>" + std::to_string(seq) + "</nSeqEvento><verEvento>1.00</verEvento>"
         "<detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento><xCorrecao>" + texto +
         "</xCorrecao></detEvento></infEvento></evento></procEventoNFe>";
}

TEST_F(RegistroTest, ACorrectionLetterFileIsStoredUnderTheSaleOfItsOwnKeyOnly) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-05");
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (1, '" + std::string(kChave) + "')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  const fs::path cce = pasta_.Path() / "cce.xml";
  std::ofstream(cce, std::ios::binary) << CartaCorrecao(kChave, 1, "Peso bruto 10 kg");
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(dialogs.LastText(), "Importação realizada com sucesso!");
  std::ofstream(cce, std::ios::binary | std::ios::trunc) << CartaCorrecao(kChave, 1, "Peso bruto 12 kg");
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(Count("VendasCCe"), 1);
  EXPECT_EQ(Value("SELECT Correcao FROM VendasCCe WHERE SeqEvento = 1"), "Peso bruto 12 kg");
  EXPECT_EQ(Count("VendasXMLNFeCCe"), 1);
  // A letter of another NF-e is refused, naming both keys.
  const std::string outra = std::string(43, '3') + "5";
  std::ofstream(cce, std::ios::binary | std::ios::trunc) << CartaCorrecao(outra, 2, "Outra");
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_NE(dialogs.LastText().find(outra), std::string::npos);
  EXPECT_NE(dialogs.LastText().find(kChave), std::string::npos);
  EXPECT_EQ(Count("VendasCCe"), 1);
  // A file that is no event: the failure, nothing written.
  std::ofstream(cce, std::ios::binary | std::ios::trunc) << "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>";
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(dialogs.LastText(), "Falha na importação!");
  // A letter of this NF-e past the size cap (blank-padded): refused unread.
  {
    std::string grande = CartaCorrecao(kChave, 3, "Grande");
    grande.append(kLimiteEvento + 1 - grande.size(), ' ');
    std::ofstream(cce, std::ios::binary | std::ios::trunc) << grande;
  }
  dialogs.OpenFile(cce.string());
  f.ImportarXMLCCe1Click();
  EXPECT_EQ(dialogs.LastText(), "Falha na importação!");
  EXPECT_EQ(Count("VendasCCe"), 1);
  dialogs.ExpectAllUsed();
}

TEST_F(RegistroTest, StoredXMLIsRestoredOnlyWhenTheNFeFileIsMissingAndOnlyAsStored) {
  const std::string k = kChave;
  const fs::path pasta = pasta_.Path() / "x";
  Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (1, '<a> 1 </a>')");
  Exec("INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (1, '<b/>')");
  RestaurarArquivosXMLNFe(Conn(), 1, k, pasta);
  std::string t;
  ASSERT_TRUE(LeTextoLimitado(pasta / (k + "-nfe.xml"), t));
  EXPECT_EQ(t, "<a> 1 </a>");
  EXPECT_TRUE(fs::exists(pasta / (k + "-can.xml")));
  EXPECT_FALSE(fs::exists(pasta / (k + "-cce.xml")));
  // The NF-e in place (any case): a missing event file is not restored.
  fs::remove(pasta / (k + "-can.xml"));
  fs::rename(pasta / (k + "-nfe.xml"), pasta / (k + "-NFe.XML"));
  RestaurarArquivosXMLNFe(Conn(), 1, k, pasta);
  EXPECT_FALSE(fs::exists(pasta / (k + "-can.xml")));
  EXPECT_TRUE(AchaArquivo(pasta, k + "-nfe.xml"));
  // A stored text that does not parse writes nothing; a key that is not 44 digits names no file.
  Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (2, '<a>')");
  const std::string outra = std::string(43, '1') + "2";
  EXPECT_THROW(RestaurarArquivosXMLNFe(Conn(), 2, outra, pasta), std::exception);
  EXPECT_FALSE(fs::exists(pasta / (outra + "-nfe.xml")));
  // A stored row without a text is no document either: it raises, nothing written.
  Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (4, NULL)");
  const std::string quarta = std::string(43, '1') + "4";
  EXPECT_THROW(RestaurarArquivosXMLNFe(Conn(), 4, quarta, pasta), std::exception);
  EXPECT_FALSE(AchaArquivo(pasta, quarta + "-nfe.xml"));
  RestaurarArquivosXMLNFe(Conn(), 1, "../../x", pasta);
  EXPECT_FALSE(fs::exists(pasta_.Path() / "x-nfe.xml"));
  // The files go in order: a cancellation that does not parse raises after
  // the NF-e is written, and the letter is not reached.
  const std::string terceira = std::string(43, '1') + "3";
  Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (3, '<a/>')");
  Exec("INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (3, '<b>')");
  Exec("INSERT INTO VendasXMLNFeCCe (NumeroVenda, SeqEvento, XML) VALUES (3, 1, '<c/>')");
  EXPECT_THROW(RestaurarArquivosXMLNFe(Conn(), 3, terceira, pasta), std::exception);
  EXPECT_TRUE(fs::exists(pasta / (terceira + "-nfe.xml")));
  EXPECT_FALSE(fs::exists(pasta / (terceira + "-cce.xml")));
}

TEST_F(RegistroTest, TheReportMenuLetsSalesOnlyGoWithTheListingAlone) {
  TNFSaidaMenuRelatForm1 m(nullptr);
  m.Show();
  EXPECT_EQ(m.Escolha(), 0);
  EXPECT_FALSE(m.CheckBox1->Enabled());
  m.Escolhe(1);
  EXPECT_TRUE(m.CheckBox1->Enabled());
  m.CheckBox1->SetChecked(true);
  m.Escolhe(2);
  EXPECT_FALSE(m.CheckBox1->Enabled());
  EXPECT_FALSE(m.CheckBox1->Checked());
  EXPECT_EQ(m.Escolha(), 2);
  Tela(&m, "NFSaidaMenuRelatForm1");
  TNFSaidaExportarForm1 e(nullptr);
  e.Show();
  EXPECT_EQ(e.Opcoes.size(), 5u);
  Tela(&e, "NFSaidaExportarForm1");
  // The shared options dialog with one option chosen.
  EXPECT_EQ(e.GroupBox1->Caption(), "SELECIONE UMA OPÇÃO");
  e.Escolhe(1);
  EXPECT_EQ(e.Escolha(), 1);
  Tela(&e, "OpcoesRegistroForm");
  // The account dialog: by bank without a bank it stays; free it closes.
  {
    ScriptedDialogs dialogs;
    Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (3, '001', 'BANCO UM')");
    TNFSaidaContaCorrenteForm1 c(nullptr);
    c.Show();
    c.RadioButton1->SetChecked(true);
    ui::testing::CloseForm(&c);
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(dialogs.LastText(), "É necessário selecionar um banco!");
    Tela(&c, "NFSaidaContaCorrenteForm1");
    c.RadioButton2->SetChecked(true);
    ui::testing::CloseForm(&c);
    EXPECT_FALSE(c.Visible());
  }
  TNFSaidaSelecGruposCFOPForm1 g(nullptr);
  g.Show();
  EXPECT_EQ(g.Edit1->Text(), "");
  Tela(&g, "NFSaidaSelecGruposCFOPForm1");
}

}  // namespace
}  // namespace quinvo::invoicing::registro
