// The template DANFE printer: the template errors, the table contract and
// the PDFs (test-output/danfe-template).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>

#include "dfe/base/access_key.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/templates/fisc_nfe_danfe_fr.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace nfe;

// Drives the template printer from outside and checks three things: the messages of its template
// errors, the cells of the tables it fills for a template, and the pages or PDFs that come out. A
// test normally builds an Impressora, adds a note, changes a few fields and then either prints, or
// hands the note to the Holder and calls its load methods directly to read Tabelas. The SEFAZ
// tests first obtain processed documents from a loopback server and print from those. Generated
// PDFs and their XML stay in this folder, so tests delete an expected file before printing it
// again.
fs::path Saida() { return quinvo::test_output::Folder("danfe-template"); }

// The file is a stub: the same content under the name Outro.fr3 is refused as unsupported, so the
// name picks the layout and the content does not. Calling it again with the same name rewrites the
// same path.
std::string Modelo(const std::string& nome) {
  const fs::path dir = fs::path(::testing::TempDir()) / "NFe";
  fs::create_directories(dir);
  std::ofstream(dir / nome) << "<?xml version=\"1.0\"?><TfrxReport/>";
  return (dir / nome).string();
}

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EFiscNFeDANFEFR& e) {
    return e.what();
  }
  return "<none>";
}

// The component is declared before the printer that is linked to it, so it is built first and
// destroyed last. Both the DANFE and the voiding template are valid from the start; the event
// template has to be set by the tests that need it.
struct Impressora {
  TFiscNFe componente;
  TFiscNFeDANFEFR danfe;
  Impressora() {
    danfe.SetFiscNFe(&componente);
    danfe.MostraPreview = false;
    danfe.FastFile = Modelo("DANFeRetrato_Basic_2.fr3");
    danfe.FastFileInutilizacao = Modelo("INUTILIZACAO.fr3");
  }
  TNFe& Nova(int numero) {
    TNFe& n = componente.NotasFiscais().Add().NFe();
    nfe::test::FillNFe(n);
    n.Ide.nNF = numero;
    // The access key has 44 digits: 25 fixed ones, the number padded to nine, then ten more ending
    // in a provisional check digit 0. Number 101 gives 000000101. The number must not pass nine
    // digits, because the padding count is unsigned and would wrap around.
    n.infNFe.ID = "NFe3526031122233300018155001" + std::string(9 - std::to_string(numero).size(), '0') +
                  std::to_string(numero) + "1123456780";
    nfe::test::FillProtocol(n);
    return n;
  }
  // The note signed with the test company's certificate, its protocol on the
  // completed key: the authorised document's text.
  std::string Assinada(NotaFiscal& nota) {
    auto& cfg = componente.Configuracoes();
    auto& pki = crypto::testing::TestPki::Shared();
    const auto pfx = pki.Pfx(pki.company(), "s3nh@Cert");
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    cfg.Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    cfg.Certificados().SetSenha("s3nh@Cert");
    nota.Assinar();
    TNFe& x = nota.NFe();
    // The protocol has to name the same key and digest as the signature. Both are copied after
    // Assinar, since the digest only exists then, and before GerarXML, which puts them in the
    // returned text.
    x.procNFe.chDFe = dfe::RemoverPrefixoChave(x.infNFe.ID);
    x.procNFe.digVal = x.signature.DigestValue;
    return nota.GerarXML();
  }
};

TEST(DANFETemplate, PadronizarTextoKeepsLettersDigitsAndPlainCapitals) {
  // Accents fall away and letters become capitals, while the apostrophe and the hyphen stay.
  // Slash, full stop and parentheses vanish without a gap, so "Aliança/GO." ends as "ALIANCAGO"; Æ
  // and × each leave one space, so "Æther×2" becomes " THER 2".
  const std::pair<const char*, const char*> casos[] = {
      {"São João d'Aliança/GO.", "SAO JOAO D'ALIANCAGO"},
      {"Ñandú-Çè (ü)", "NANDU-CE U"},
      {"Æther×2", " THER 2"},
      {"", ""},
  };
  for (const auto& [de, para] : casos) EXPECT_EQ(PadronizarTexto(de), para) << de;
}

TEST(DANFETemplate, TemplateErrors) {
  Impressora p;
  p.Nova(1);
  const std::string ausente = (fs::path(::testing::TempDir()) / "falta" / "DANFE.FR3").string();
  const std::string outro = Modelo("Outro.fr3");
  // Each case points at the property it spoils, so one loop covers the DANFE and the voiding
  // templates. The message quotes the path or text exactly as it was assigned.
  const struct {
    std::string* campo;
    std::string valor, mensagem;
    std::function<void()> imprimir;
  } casos[] = {
      {&p.danfe.FastFile, " ", "Caminho do arquivo de impressão do DANFE não assinalado.",
       [&] { p.danfe.ImprimirDANFEPDF(nullptr); }},
      {&p.danfe.FastFile, ausente, "Caminho do arquivo de impressão do DANFE \"" + ausente + "\" inválido.",
       [&] { p.danfe.ImprimirDANFEPDF(nullptr); }},
      {&p.danfe.FastFile, outro, "Modelo de impressão do DANFE \"" + outro + "\" não suportado.",
       [&] { p.danfe.ImprimirDANFEPDF(nullptr); }},
      {&p.danfe.FastFile, "<TfrxReport/>", "Modelo de impressão do DANFE em texto não suportado: \"<TfrxReport/>\".",
       [&] { p.danfe.ImprimirDANFEPDF(nullptr); }},
      {&p.danfe.FastFileInutilizacao, "", "Caminho do arquivo de impressão de INUTILIZAÇÃO não assinalado.",
       [&] { p.danfe.ImprimirINUTILIZACAOPDF(nullptr); }},
  };
  for (const auto& c : casos) {
    // The good value is put back after each case; otherwise the next one could fail on the
    // property spoiled before it. The PreparedReport check further down also relies on FastFile
    // being valid again.
    const std::string antes = *c.campo;
    *c.campo = c.valor;
    EXPECT_EQ(Erro(c.imprimir), c.mensagem) << c.valor;
    *c.campo = antes;
  }
  // A printer with no component attached. Its DANFE template is valid, so the missing component is
  // the error left to report.
  TFiscNFeDANFEFR solto;
  solto.FastFile = Modelo("DANFeRetrato_Basic_2.fr3");
  EXPECT_EQ(Erro([&] { solto.ImprimirDANFEPDF(nullptr); }), "Propriedade FiscNFe não assinalada.");
  // An event print of a given NF-e checks its template before the component;
  // without an NF-e the component's events are needed first.
  nfe::TNFe avulsa;
  EXPECT_EQ(Erro([&] { solto.ImprimirEVENTOPDF(&avulsa); }),
            "Caminho do arquivo de impressão do EVENTO não assinalado.");
  EXPECT_EQ(Erro([&] { solto.ImprimirEVENTO(&avulsa); }), "Caminho do arquivo de impressão do EVENTO não assinalado.");
  EXPECT_EQ(Erro([&] { solto.ImprimirEVENTOPDF(nullptr); }), "Propriedade FiscNFe não assinalada.");
  solto.FastFileEvento = Modelo("EVENTOS_1.fr3");
  EXPECT_EQ(Erro([&] { solto.ImprimirEVENTOPDF(&avulsa); }), "Propriedade FiscNFe não assinalada.");
  // The lookup accepts a whole Windows path and finds the layout without any file there: nothing
  // in this test creates this one.
  EXPECT_NE(ModelosNFe().Find("C:\\Quinvo\\NFe\\DANFePaisagem_Basic.fr3"), nullptr);
  ASSERT_NE(p.danfe.PreparedReport(), nullptr);
  // The installation's Windows path, as the DANFE configuration writes it.
  paths::SetRoot(fs::path(::testing::TempDir()) / "raiz");
  // SetRoot has to come first, because Resolve maps the Windows path below that root. The folder
  // must exist before the stream opens, or the template would silently not be written.
  fs::create_directories(paths::Resolve("C:\\Quinvo\\NFe"));
  std::ofstream(paths::Resolve("C:\\Quinvo\\NFe\\DANFeRetrato_RTC_2.fr3")) << "<TfrxReport/>";
  p.danfe.FastFile = "C:\\Quinvo\\NFe\\DANFeRetrato_RTC_2.fr3";
  // EXPECT and not ASSERT: an early return here would skip ResetRoot and leave the temporary root
  // set for the tests that follow.
  EXPECT_NE(p.danfe.PreparedReport(), nullptr);
  paths::ResetRoot();
  p.danfe.FastFileEvento = "";
  // A blank event template gives null here, while the event print methods raise an error for the
  // same state.
  EXPECT_EQ(p.danfe.PreparedReportEvento(), nullptr);
}

TEST(DANFETemplate, ParametersTransportAndPayments) {
  Impressora p;
  TNFe& n = p.Nova(1234);
  n.Ide.tpAmb = dfe::taHomologacao;
  n.procNFe.cStat = 135;
  p.danfe.MarcaDaguaMSG = "CÓPIA";
  p.danfe.ExibeCampoDePagamento = eipQuadro;
  // The fixture's payments are dropped so that the row count checked below is exact: one row for
  // the payment of 50 and one for the change of 10.
  n.pag.Clear();
  auto& dinheiro = n.pag.New();
  dinheiro.tPag = TTipoPagamento::fpDinheiro;
  dinheiro.vPag = 50;
  n.pag.vTroco = 10;
  n.Transp.modFrete = TModalidadeFrete::mfSemFrete;
  n.Dest.EnderDest.xMun = "São João d'Aliança/GO.";
  TFiscNFeFRClass& h = p.danfe.Holder();
  h.FNFe = &n;
  h.CarregaDadosNFe();
  // This reference is used again after the later CarregaParametros calls, so those checks read the
  // refilled table and not a copy of the first load.
  const auto& pa = h.Tabelas["Parametros"];
  // The three lines come from the homologation environment, status 135 and MarcaDaguaMSG. The
  // comparison includes the separators: CR LF after the first line, but LF CR before the watermark
  // text.
  EXPECT_EQ(pa.Get("Mensagem0"), "SEM VALOR FISCAL\r\nNFE CANCELADA\n\rCÓPIA");
  EXPECT_EQ(pa.Get("Contingencia_Descricao"), "PROTOCOLO DE AUTORIZAÇÃO DE USO");
  EXPECT_EQ(pa.Get("nProt"), "135260000123456");
  EXPECT_EQ(h.Tabelas["Transportador"].Get("ModFrete"), "9 - SEM FRETE");
  EXPECT_EQ(h.Tabelas["Destinatario"].Get("XMun"), "SAO JOAO D'ALIANCAGO");
  EXPECT_EQ(h.Tabelas["Identificacao"].Get("NNF"), "000.001.234");
  const auto& pg = h.Tabelas["Pagamento"];
  ASSERT_EQ(pg.RowCount(), 2u);
  EXPECT_EQ(pg.Get("tPag", 0), "Dinheiro");
  // A payment without a CNPJ still gets the masked zeros, whereas the change row leaves the column
  // null. A layout can therefore tell the two rows apart by IsNull.
  EXPECT_EQ(pg.Get("CNPJ", 0), "00.000.000/0000-00");
  EXPECT_EQ(pg.Get("tBand", 0), "");
  EXPECT_EQ(pg.Get("tPag", 1), "Troco R$");
  EXPECT_EQ(pg.Number("vPag", 1), 10);
  EXPECT_TRUE(pg.IsNull("CNPJ", 1));

  // A protocol given as "number - time".
  p.danfe.Protocolo = "135260000999999 - 10/03/2026 10:21:05";
  h.CarregaParametros();
  EXPECT_EQ(pa.Get("nProt"), "135260000999999");
  EXPECT_EQ(pa.Get("dhRecbto"), "10/03/2026 10:21:05");
  p.danfe.Protocolo = "135260000999999";
  h.CarregaParametros();
  // With no " - " and time after the number, the column is blanked; the time of the previous load
  // does not linger.
  EXPECT_EQ(pa.Get("dhRecbto"), "");
  // A version 3.10 note names the first freight mode after the issuer.
  n.infNFe.Versao = 3.10;
  n.Transp.modFrete = TModalidadeFrete::mfContaEmitente;
  h.CarregaTransportador();
  EXPECT_EQ(h.Tabelas["Transportador"].Get("ModFrete"), "0 - EMITENTE");
}

TEST(DANFETemplate, PartiesBillingAndAdditionalInformation) {
  Impressora p;
  TNFe& n = p.Nova(8);
  // Emptying the street is enough to leave the delivery table without a row, although the other
  // delivery fields keep their fixture values.
  n.Entrega.xLgr.clear();
  n.Emit.EnderEmit.xCpl.clear();
  p.danfe.Site.clear();
  p.danfe.Email.clear();
  n.Ide.tpEmis = dfe::teSVCAN;
  n.Ide.xJust = "Falha na SEFAZ de origem";
  p.danfe.ExibeCampoDePagamento = eipAdicionais;
  n.Cobr.Fat.nFat.clear();
  TFiscNFeFRClass& h = p.danfe.Holder();
  h.FNFe = &n;
  h.CarregaDadosNFe();
  EXPECT_TRUE(h.Tabelas["LocalEntrega"].Empty());
  const std::string end = h.Tabelas["Emitente"].Get("DADOS_ENDERECO");
  // Without address complement, site and e-mail the block has exactly one line break, so the
  // absent parts leave no blank lines behind.
  EXPECT_EQ(std::count(end.begin(), end.end(), '\r'), 1) << end;
  EXPECT_TRUE(h.Tabelas["Pagamento"].Empty());
  const std::string obs = h.Tabelas["InformacoesAdicionais"].Get("OBS");
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test: the contingency sentence must come before any other additional information.
  EXPECT_EQ(obs.rfind("<b>CONTINGÊNCIA SVC-AN Entrada em contingência em: ", 0), 0u) << obs;
  EXPECT_NE(obs.find("com justificativa: Falha na SEFAZ de origem.</b>\r\n"), std::string::npos);
  EXPECT_EQ(obs.substr(obs.size() - 2), "\r\n");
  // The component's line-break marker in the complementary information opens
  // new lines; a marker that ends the text opens no empty last line.
  const std::string quebra = p.componente.Configuracoes().WebServices().QuebradeLinha;
  ASSERT_FALSE(quebra.empty());
  n.Ide.tpEmis = dfe::teNormal;
  n.InfAdic.infCpl = "PRIMEIRA LINHA" + quebra + "SEGUNDA LINHA";
  h.CarregaInformacoesAdicionais();
  const std::string obs2 = h.Tabelas["InformacoesAdicionais"].Get("OBS");
  const std::string fim = "PRIMEIRA LINHA\r\nSEGUNDA LINHA\r\n";
  // Guards the substr below: with a shorter text the unsigned subtraction would wrap around and
  // substr would throw instead of giving a readable failure.
  ASSERT_GE(obs2.size(), fim.size());
  EXPECT_EQ(obs2.substr(obs2.size() - fim.size()), fim) << ::testing::PrintToString(obs2);
  n.InfAdic.infCpl += quebra;
  h.CarregaInformacoesAdicionais();
  EXPECT_EQ(h.Tabelas["InformacoesAdicionais"].Get("OBS"), obs2);
  n.Ide.tpEmis = dfe::teSVCAN;
  EXPECT_TRUE(h.Tabelas["Fatura"].Empty());  // a 4.00 note without an invoice number
  n.infNFe.Versao = 3.10;
  n.Ide.indPag = TIndicadorPagamento::ipVista;
  // The invoice number is still blank. In a 3.10 note the payment indicator alone gives a row,
  // where the 4.00 load above gave none.
  h.CarregaFatura();
  ASSERT_EQ(h.Tabelas["Fatura"].RowCount(), 1u);
  EXPECT_EQ(h.Tabelas["Fatura"].Get("Pagamento"), "PAGAMENTO À VISTA");
  // An NFC-e without a recipient document.
  n.Ide.modelo = 65;
  n.Dest.CNPJCPF.clear();
  n.Dest.idEstrangeiro.clear();
  n.Dest.EnderDest = {};
  h.CarregaDestinatario();
  EXPECT_EQ(h.Tabelas["Destinatario"].Get("Consumidor"), "CONSUMIDOR NÃO IDENTIFICADO");
  // Without its own consultation address the NFC-e asks the component; one
  // without a services table gives none, and the print goes on.
  n.infNFeSupl.urlChave.clear();
  h.CarregaIdentificacao();
  EXPECT_EQ(h.Tabelas["Identificacao"].Get("URL"), "");
  n.infNFeSupl.urlChave = "https://consulta.exemplo/nfce";
  h.CarregaIdentificacao();
  EXPECT_EQ(h.Tabelas["Identificacao"].Get("URL"), "https://consulta.exemplo/nfce");
}

TEST(DANFETemplate, ProductsAndTaxTotals) {
  Impressora p;
  TNFe& n = p.Nova(7);
  auto& prod = n.Det[0].Prod;
  // With insurance and other charges at zero and freight at 10, the flags become "0" for insurance
  // and "1" for freight, and the additions come to 10,00.
  prod.vSeg = 0;
  prod.vFrete = 10;
  prod.vOutro = 0;
  // The text "SEM GTIN" stands for having no bar code number. It must stay out of the description
  // even with both EAN options switched on.
  prod.cEAN = "SEM GTIN";
  // Different commercial and taxable units put two lines in Unidade. The taxable quantity of zero
  // adds no second line to Quantidade, so the two columns may differ in line count.
  prod.uCom = "UN";
  prod.uTrib = "KG";
  prod.qTrib = 0;
  p.danfe.ImprimeCodigoEan = true;
  p.danfe.ImprimeValor = iuComercialETributavel;
  p.danfe.Holder().ExibeEAN = true;
  p.danfe.ImprimeTributos = trbNenhum;
  auto& uf = n.Det[0].Imposto.IBSCBS.gIBSCBS.gIBSUF;
  // The rate column shows the effective rate and not the nominal one: 0.1 reduced by 60% is 0.1 ×
  // 0.4 = 0.04, printed as "0,04".
  uf.pIBSUF = 0.1;
  uf.gRed.pRedAliq = 60;
  uf.gRed.pAliqEfet = 0.04;
  TFiscNFeFRClass& h = p.danfe.Holder();
  h.FNFe = &n;
  h.CarregaDadosNFe();
  const auto& d = h.Tabelas["DadosProdutos"];
  ASSERT_EQ(d.RowCount(), static_cast<size_t>(n.Det.Count()));
  EXPECT_EQ(d.Get("vSegVisivel"), "0");
  EXPECT_EQ(d.Get("vFreteVisivel"), "1");
  EXPECT_EQ(d.Get("ValorAcrescimos"), "10,00");
  EXPECT_EQ(d.Get("CProd"), prod.cProd);
  EXPECT_EQ(d.Get("DescricaoProdutoRTC").find("SEM GTIN"), std::string::npos);
  EXPECT_NE(d.Get("Unidade").find("\r\n"), std::string::npos);
  EXPECT_EQ(d.Get("Quantidade").find("\r\n"), std::string::npos);
  EXPECT_EQ(d.Get("pIBSUF"), "0,04");
  // With trbNenhum the total of taxes is null and not zero, yet the percentage column still holds
  // a value.
  EXPECT_TRUE(h.Tabelas["CalculoImposto"].IsNull("VTotTrib"));
  EXPECT_FALSE(h.Tabelas["CalculoImposto"].IsNull("VTribPerc"));
  // No items: an empty table.
  n.Det.Clear();
  h.CarregaDadosProdutos();
  EXPECT_TRUE(d.Empty());
}

TEST(DANFETemplate, ThreeNotesGiveThreePdfsBesideTheirNFe) {
  const fs::path pasta = Saida();
  Impressora p;
  p.danfe.SetPathPDF(pasta.string() + "/");
  for (int i : {101, 102, 103}) p.Nova(i);
  // Each PDF beside its NF-e (the XML writer completes the key's check digit).
  std::vector<std::string> nomes;
  // Names are collected only after signing, since the file name carries the completed key and the
  // provisional check digit would point to another file.
  for (int i = 0; i < p.componente.NotasFiscais().Count(); ++i) {
    auto& nota = p.componente.NotasFiscais().Items(i);
    const std::string xml = p.Assinada(nota);
    const std::string chave = dfe::RemoverPrefixoChave(nota.NFe().infNFe.ID);
    EXPECT_TRUE(dfe::ValidarChaveAcesso(chave)) << chave;
    if (schema_sets::Present())
      EXPECT_EQ(nfe::test::ValidateAgainst(xml, nfe::test::SchemaPath("procNFe_v4.00.xsd")), "") << chave;
    std::ofstream(pasta / (chave + "-nfe.xml")) << xml;
    nomes.push_back((pasta / (chave + "-nfe.pdf")).string());
    // Removing the PDF of an earlier run makes the later existence check prove that this run wrote
    // it.
    fs::remove(nomes.back());
  }
  p.danfe.ImprimirDANFEPDF(nullptr);
  for (const auto& n : nomes) EXPECT_TRUE(fs::exists(n)) << n;
  EXPECT_EQ(p.danfe.ArquivoPDF(), nomes.back());
  // The path ends with the 44-digit key and the eight characters of "-nfe.pdf", so the key starts
  // 52 characters from the end. The bar code must decode to exactly that key.
  EXPECT_EQ(report::testing::DecodeSymbols(nomes[0], 1, 300, pasta / "raster"),
            std::vector<std::string>{"CODE-128:" + nomes[0].substr(nomes[0].size() - 52, 44)});
  EXPECT_NE(report::testing::PdfText(nomes[0]).find("000.000.101"), std::string::npos);

  // A document name without folder or extension; the note printed beside it.
  p.danfe.SetNomeDocumento("DANFE");
  auto& primeira = p.componente.NotasFiscais().Items(0);
  std::ofstream(pasta / "DANFE.xml") << primeira.XMLOriginal();
  p.danfe.ImprimirDANFEPDF(&primeira.NFe());
  EXPECT_EQ(p.danfe.ArquivoPDF(), (pasta / "DANFE.pdf").string());
}

// The voiding and the events as the authority answers them: the component
// against the loopback SEFAZ double, each print beside the document filed.
class DANFETemplateSefaz : public nfe::test::SefazBase {
 protected:
  // The NF-e schema set with the one of an event kind (each kind its own
  // folder: the sets repeat their basic types).
  void SchemasDoEvento(const char* nome, const std::vector<std::string>& conjuntos) {
    // Starts from the NF-e set and copies the event sets over it in the order given, so the later
    // set wins where names repeat. It must run before Registra, which validates against this
    // folder.
    schemas_ = nfe::test::PastaSchemas(std::string("danfe-template-") + nome, {"nfe/v4_0"});
    for (const auto& conjunto : conjuntos)
      for (const auto& e : fs::directory_iterator(schema_sets::Folder() / conjunto))
        fs::copy_file(e.path(), schemas_ / e.path().filename(), fs::copy_options::overwrite_existing);
    nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas_.string());
  }
  // Sends one event and returns its processed document, schema-checked.
  std::string Registra(const std::function<void(TInfEvento&)>& preencher, int lote) {
    // Emptying the list makes the request carry one event and makes Items(0) below the answer to
    // it.
    nfe_->EventoNFe().Evento.Clear();
    auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
    ev.CNPJ = "11222333000181";
    ev.nSeqEvento = 1;
    ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
    preencher(ev);
    // These checks are EXPECT because the ASSERT macros return without a value, which does not
    // compile in a function that returns a string.
    EXPECT_TRUE(nfe_->EnviarEvento(lote));
    const auto& r = nfe_->EventoNFe().Evento.Items(0).RetInfEvento;
    EXPECT_EQ(r.cStat, 135);
    const std::string proc = nfe::test::ReadFile(r.NomeArquivo);
    EXPECT_EQ(nfe::test::ValidateAgainst(proc, (schemas_ / "procEventoNFe_v1.00.xsd").string()), "");
    return proc;
  }
  fs::path schemas_;
};

TEST_F(DANFETemplateSefaz, TheVoidingPrintBesideItsProcessedDocument) {
  const fs::path pasta = Saida();
  ASSERT_TRUE(nfe_->Inutilizar("11222333000181", "SALTO NA NUMERACAO DAS NOTAS", 2026, 1, 101, 109));
  const auto& i = nfe_->WebServices().Inutilizacao;
  const std::string proc = nfe::test::ReadFile(i.NomeArquivo);
  EXPECT_EQ(nfe::test::ValidateAgainst(proc, nfe::test::SchemaPath("procInutNFe_v4.00.xsd")), "");
  // The name is made of state 35, year 26, the CNPJ, model 55, series 001 and the first and last
  // numbers in nine digits each. The PDF has to arrive at the same name by itself.
  const std::string base = (pasta / "35261122233300018155001000000101000000109-procInutNFe").string();
  nfe::test::WriteFileAtomically(base + ".xml", proc);

  TFiscNFeDANFEFR danfe;
  danfe.SetFiscNFe(nfe_.get());
  danfe.MostraPreview = false;
  danfe.FastFile = Modelo("DANFeRetrato_Basic_2.fr3");
  danfe.FastFileInutilizacao = Modelo("INUTILIZACAO.fr3");
  danfe.SetPathPDF(pasta.string() + "/");
  danfe.ImprimirINUTILIZACAOPDF(nullptr);
  const auto& in = danfe.Holder().Tabelas["Inutilizacao"];
  EXPECT_EQ(in.Get("cUF"), "SP");
  EXPECT_EQ(in.Get("CNPJ"), "11.222.333/0001-81");
  EXPECT_EQ(in.Get("nNFIni"), "101");
  EXPECT_EQ(in.Get("xJust"), "SALTO NA NUMERACAO DAS NOTAS");  // the one sent: the answer has none
  EXPECT_EQ(danfe.ArquivoPDF(), base + ".pdf");
  EXPECT_NE(report::testing::PdfText(base + ".pdf").find("101 a 109"), std::string::npos);
}

TEST_F(DANFETemplateSefaz, EventsOfTheRequestEachInItsPdf) {
  const fs::path pasta = Saida();
  Impressora p;
  p.danfe.SetPathPDF(pasta.string() + "/");
  p.danfe.FastFileEvento = Modelo("EVENTOS_1.fr3");
  TNFe& n = p.Nova(301);
  p.componente.NotasFiscais().Items(0).GerarXML();  // completes the key's check digit
  const std::string chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  ASSERT_TRUE(dfe::ValidarChaveAcesso(chave)) << chave;
  // The cancelled note is not among the loaded ones.
  const std::string outra =
      dfe::GerarChaveAcesso(35, "11222333000181", 1, dfe::EncodeDateTime(2026, 3, 1), 302, 1, 23456789, 55);
  SchemasDoEvento("cce", {"nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"});
  const std::string cce = Registra(
      [&](TInfEvento& ev) {
        ev.chNFe = chave;
        ev.tpEvento = dfe::teCCe;
        ev.detEvento.xCorrecao = "Peso bruto|correto: 12 kg";
      },
      21);
  SchemasDoEvento("cancel", {"nfe_evento_cancel/v1_0", "nfe_evento_generico/v1_0"});
  const std::string canc = Registra(
      [&](TInfEvento& ev) {
        ev.chNFe = outra;
        ev.tpEvento = dfe::teCancelamento;
        ev.detEvento.nProt = "135260000000302";
        ev.detEvento.xJust = "Erro de digitacao no pedido";
      },
      22);
  // Each processed document beside the print made from it.
  std::vector<std::string> nomes;
  // An event's identifier is its type, the 44-digit key and the sequence in two digits. Both the
  // XML and the expected PDF are named after it.
  for (const auto& [proc, id] : {std::pair{cce, "110110" + chave + "01"}, std::pair{canc, "110111" + outra + "01"}}) {
    const std::string base = (pasta / (id + "-procEventoNFe")).string();
    nfe::test::WriteFileAtomically(base + ".xml", proc);
    ASSERT_TRUE(p.componente.EventoNFe().LerXML(base + ".xml")) << base;
    nomes.push_back(base + ".pdf");
    fs::remove(nomes.back());
  }
  p.danfe.ImprimirEVENTOPDF(nullptr);
  for (const auto& nome : nomes) EXPECT_TRUE(fs::exists(nome)) << nome;
  EXPECT_EQ(p.danfe.ArquivoPDF(), nomes.back());
  EXPECT_EQ(p.danfe.IndexImpressaoEventosIndividual, 0);
  // The second event has no loaded note; its justification, no correction.
  const auto& ev = p.danfe.Holder().Tabelas["Eventos"];
  // The Holder keeps the state of the last event printed, here the cancellation of note 302, so
  // these checks need no new preparation.
  EXPECT_FALSE(p.danfe.Holder().PossuiNFe);
  EXPECT_EQ(ev.Get("xJust"), "Erro de digitacao no pedido");
  EXPECT_EQ(ev.Get("xCorrecao"), "");
  // The first: its note found among the loaded ones, the items on their own line.
  p.danfe.IndexImpressaoEventosIndividual = 1;
  ASSERT_TRUE(p.danfe.Holder().PrepareReportEvento(nullptr));
  EXPECT_TRUE(p.danfe.Holder().PossuiNFe);
  EXPECT_EQ(p.danfe.IndexImpressaoIndividual(), 1);
  EXPECT_NE(ev.Get("xCondUso").find("com:\r I - as variaveis"), std::string::npos) << ev.Get("xCondUso");
  // The bar typed in the correction text comes out as a carriage return.
  EXPECT_EQ(ev.Get("xCorrecao"), "Peso bruto\rcorreto: 12 kg");
  EXPECT_EQ(ev.Get("Numero"), "000000301");
  EXPECT_EQ(ev.Get("MesAno"), "03/26");

  // Each event is its own print job; the first found its note, so the
  // second job starts a fresh report: the printer's file ends with the
  // second event alone.
  const std::string trabalho = (pasta / "eventos-impressos.pdf").string();
  fs::remove(trabalho);
  // This setting is shared by all reports and sends the printer's output to a file. It is cleared
  // right after the print so that later prints do not write there too.
  TDFeReportFortes::ArquivoImpressao = trabalho;
  p.danfe.ImprimirEVENTO(nullptr);
  TDFeReportFortes::ArquivoImpressao.clear();
  const std::string impresso = report::testing::PdfText(trabalho);
  EXPECT_EQ(impresso.find("000000301"), std::string::npos) << impresso;
  EXPECT_NE(impresso.find("000000302"), std::string::npos) << impresso;
  EXPECT_EQ(p.danfe.IndexImpressaoIndividual(), 1);
  // No note loaded: the second job carries the pages of both events.
  p.componente.NotasFiscais().Clear();
  fs::remove(trabalho);
  TDFeReportFortes::ArquivoImpressao = trabalho;
  p.danfe.ImprimirEVENTO(nullptr);
  TDFeReportFortes::ArquivoImpressao.clear();
  const std::string acumulado = report::testing::PdfText(trabalho);
  EXPECT_NE(acumulado.find("000000301"), std::string::npos) << acumulado;
  EXPECT_NE(acumulado.find("000000302"), std::string::npos) << acumulado;

  // In the preview the user saves the first event as a PDF and closes the
  // second: after each event the file name is the PDF filter's, so the one
  // saved from the preview (not the last exported event's) remains.
  ASSERT_EQ(p.danfe.ArquivoPDF(), nomes.back());
  const std::string salvo = (pasta / "evento-da-visualizacao.pdf").string();
  fs::remove(salvo);
  ui::testing::ScriptedDialogs dialogs;
  // The dialogs are answered in the order scripted: the first preview clicks the PDF button, which
  // asks for a file name and gets the one below, and then closes; the second preview only closes.
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& f) {
    ui::testing::Click(f.BtnPDF);
    f.SetModalResult(ui::mrCancel);
  });
  dialogs.Input("Salvar PDF").Return(salvo);
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& f) { f.SetModalResult(ui::mrCancel); });
  p.danfe.MostraPreview = true;
  p.danfe.ImprimirEVENTO(nullptr);
  p.danfe.MostraPreview = false;
  // Fails if an answer is left over, which proves that both previews opened and that the file name
  // was asked for.
  dialogs.ExpectAllUsed();
  EXPECT_TRUE(fs::exists(salvo));
  EXPECT_EQ(p.danfe.ArquivoPDF(), salvo);
}

}  // namespace
}  // namespace quinvo::prints

namespace quinvo::prints {
namespace {

// The objects the template print shows or hides, per kind of note.
TEST(DANFETemplate, ObjectsOfTheSimplifiedAndNFCeLayouts) {
  struct Caso {
    const char* nome;
    int modelo;
    dfe::TFiscTipoImpressao tpImp;
    bool logo, contingencia, tributos;
    std::map<std::string, bool> esperado;
    bool qr;
  };
  const std::vector<Caso> casos = {
      {"simplificado com logo", 55, dfe::tiSimplificado, true, false, false,
       {{"PageHeader1", true}, {"ImgLogo", true}}, false},
      {"simplificado sem logo", 55, dfe::tiSimplificado, false, false, false,
       {{"PageHeader1", false}, {"ImgLogo", false}}, false},
      {"NFC-e normal", 65, dfe::tiNFCe, true, false, true,
       {{"ReportTitle1", true}, {"ImgLogo", true}, {"ValorTributos", true}, {"ChildContingenciaCabecalho", false},
        {"ChildContingenciaIdentificacao", false}},
       true},
      {"NFC-e em contingência, sem logo nem tributos", 65, dfe::tiNFCe, false, true, false,
       {{"ReportTitle1", false}, {"ImgLogo", false}, {"ValorTributos", false}, {"ChildContingenciaCabecalho", true},
        {"ChildContingenciaIdentificacao", true}},
       true},
      {"modelo 55 simplificado tipo 2", 55, dfe::tiSimplificadoTipo2, true, false, false,
       {{"ReportTitle1", true}, {"PageHeader1", true}}, true},
      {"retrato", 55, dfe::tiRetrato, true, false, false, {{"PageHeader1", true}, {"ReportTitle1", true}}, false},
  };
  for (const Caso& c : casos) {
    Impressora p;
    TNFe& n = p.Nova(500);
    // The two kinds of layout expected to show a QR code borrow a real one from the NFC-e fixture;
    // the others keep what the NF-e fixture has.
    if (c.modelo == 65 || c.tpImp == dfe::tiSimplificadoTipo2) {
      TNFe nfce;
      nfe::test::FillNFCe(nfce);
      n.infNFeSupl.qrCode = nfce.infNFeSupl.qrCode;
    }
    n.Ide.modelo = c.modelo;
    n.Ide.tpImp = c.tpImp;
    if (c.contingencia) n.Ide.tpEmis = dfe::teOffLine;
    n.Total.ICMSTot.vTotTrib = c.tributos ? 3.5 : 0;
    // Whether a path is given decides the visibility expected here; the test creates no image for
    // it.
    p.danfe.Logo = c.logo ? "C:\\Quinvo\\Imagens\\LogoDanfe.jpg" : "";
    p.danfe.Holder().FNFe = &n;
    p.danfe.Holder().CarregaDadosNFe();
    const TObjetosDANFEFR o = ObjetosDANFEFR(p.danfe);
    for (const auto& [objeto, visivel] : c.esperado) EXPECT_EQ(o.Visivel(objeto), visivel) << c.nome << " " << objeto;
    EXPECT_EQ(o.qrCode.empty(), !c.qr) << c.nome;
  }
}

// Where the line of a text starts on the first page (mm from the top).
double TextoEm(const report::Document& d, const std::string& linha) {
  for (const auto& op : d.pages[0].ops)
    if (const auto* t = std::get_if<report::TextOp>(&op))
      for (const auto& l : t->lines)
        if (l == linha) return t->rect.y;
  // A missing text gives -1, which lies outside the page. Callers subtract two positions, so a
  // text lost from just one of the documents shows up as a wrong distance.
  return -1;
}

// The NFC-e roll reads the receipt settings: its width, whether the items
// print and on how many lines, and what a payment line says.
TEST(DANFETemplate, NFCeRollFollowsTheReceiptSettings) {
  auto textos = [](const report::Document& d) {
    std::vector<std::string> out;
    for (const auto& page : d.pages)
      for (const auto& op : page.ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
          for (const auto& l : t->lines) out.push_back(l);
    return out;
  };
  // Compares whole lines, so a payment line with the authorisation appended does not count as the
  // shorter line without it.
  auto tem = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  Impressora p;
  TNFe& n = p.componente.NotasFiscais().Add().NFe();
  nfe::test::FillNFCe(n);
  p.danfe.ExibeCampoDePagamento = eipQuadro;

  // Each preparation replaces the pages: each is kept as a copy.
  ASSERT_NE(p.danfe.PreparedReport(), nullptr);
  const report::Document padrao = *p.danfe.PreparedReport();
  ASSERT_EQ(padrao.pages.size(), 1u);
  // 302 pixels at 96 per inch are 79.90 mm, and the page takes the whole 80.
  EXPECT_DOUBLE_EQ(padrao.pages[0].width, 80);  // 302 pixels
  auto t = textos(padrao);
  EXPECT_TRUE(tem(t, "Cartão de Crédito MasterCard"));  // payment form and brand
  EXPECT_TRUE(tem(t, "Dinheiro"));
  EXPECT_TRUE(tem(t, "Troco R$"));
  EXPECT_TRUE(tem(t, "7 Cafe torrado 500g"));  // two lines a item

  p.danfe.DANFCE.DescricaoPagamentos = Conjunto<TDescricaoPagamentos>(icaTipo, icaBandeira, icaAutorizacao);
  p.danfe.DANFCE.SetImprimeEmUmaLinha(true);
  const report::Document outro = *p.danfe.PreparedReport();
  t = textos(outro);
  EXPECT_TRUE(tem(t, "Cartão de Crédito MasterCard - Aut: A1B2C3"));
  EXPECT_FALSE(tem(t, "7 Cafe torrado 500g"));
  bool umaLinha = false;
  for (const auto& l : t)
    umaLinha = umaLinha || (l.rfind("7 Cafe torrado 500g ", 0) == 0 && l.find(" x ") != std::string::npos);
  EXPECT_TRUE(umaLinha);
  const double total = TextoEm(outro, "VALOR TOTAL R$");
  // An item takes 7 mm on two lines and 3.6 mm on one, so with a single item the total moves up by
  // 3.4 mm. Leaving the items out below moves it up by the remaining 3.6 mm.
  EXPECT_NEAR(TextoEm(padrao, "VALOR TOTAL R$") - total, 7 - 3.6, 1e-9);  // one line less

  p.danfe.DANFCE.ImprimeItens = false;
  const report::Document semItens = *p.danfe.PreparedReport();
  for (const auto& l : textos(semItens)) EXPECT_EQ(l.find("Cafe torrado"), std::string::npos) << l;
  EXPECT_NEAR(total - TextoEm(semItens, "VALOR TOTAL R$"), 3.6, 1e-9);

  // A narrower roll, and a long one ends with the blank feed asked.
  p.danfe.DANFCE.ImprimeItens = true;
  p.danfe.DANFCE.LarguraBobina = 218;
  // A copy and not a reference, so it stays valid while the list it came from grows by forty
  // items.
  const auto item = n.Det.Items(0);
  for (int i = 0; i < 40; ++i) n.Det.New() = item;
  const double comEspaco = p.danfe.PreparedReport()->pages[0].height;
  // 218 pixels are 57.68 mm, rounded to 58.
  EXPECT_DOUBLE_EQ(p.danfe.PreparedReport()->pages[0].width, 58);
  p.danfe.DANFCE.EspacoFinal = 0;
  const double semEspaco = p.danfe.PreparedReport()->pages[0].height;
  EXPECT_GT(semEspaco, 100);
  // The two heights differ by the final feed alone, 38 pixels or about 10 mm, since nothing else
  // changed between the preparations.
  EXPECT_NEAR(comEspaco - semEspaco, report::px96(38) - 0, 1e-9);
}

// The template names choose the orientation; the note its kind of layout.
TEST(DANFETemplate, LandscapeSimplifiedAndNFCeLayouts) {
  const fs::path pasta = Saida() / "layouts";
  fs::create_directories(pasta);
  struct Caso {
    const char* modelo_fr3;
    int modelo;
    dfe::TFiscTipoImpressao tpImp;
    const char* arquivo;
    // The sizes are in points. The roll gives only its width, 80 mm or 227 points, because its
    // height depends on the content; the search below matches this as a prefix.
    const char* tamanho;  // pdfinfo's page size
    const char* texto;
  };
  for (const Caso& c : {Caso{"DANFePaisagem_Basic.fr3", 55, dfe::tiPaisagem, "paisagem.pdf", "842 x 595", "DANFE"},
                        Caso{"DANFeRetrato_Basic_2.fr3", 55, dfe::tiSimplificado, "simplificado.pdf", "297 x 420",
                             "DANFE SIMPLIFICADO"},
                        Caso{"DANFeRetrato_Basic_2.fr3", 65, dfe::tiNFCe, "nfce.pdf", "227 x", "DANFE NFC-e"}}) {
    Impressora p;
    p.danfe.FastFile = Modelo(c.modelo_fr3);
    TNFe& n = p.Nova(600);
    TNFe nfce;
    nfe::test::FillNFCe(nfce);
    n.infNFeSupl.qrCode = nfce.infNFeSupl.qrCode;
    n.Ide.modelo = c.modelo;
    n.Ide.tpImp = c.tpImp;
    p.danfe.SetPathPDF(pasta.string() + "/");
    p.danfe.SetNomeDocumento(c.arquivo);
    p.danfe.ImprimirDANFEPDF(&n);
    const std::string pdf = (pasta / c.arquivo).string();
    ASSERT_TRUE(fs::exists(pdf)) << c.arquivo;
    EXPECT_NE(report::testing::PdfInfo(pdf).find(std::string("Page size:       ") + c.tamanho), std::string::npos)
        << c.arquivo << "\n" << report::testing::PdfInfo(pdf);
    EXPECT_NE(report::testing::PdfText(pdf).find(c.texto), std::string::npos) << c.arquivo;
    if (c.modelo == 65) {
      // Other symbols may be decoded from the same page, so the QR code is searched for in the
      // list and not expected to be first.
      const auto simbolos = report::testing::DecodeSymbols(pdf, 1, 300, pasta / "raster");
      EXPECT_NE(std::find(simbolos.begin(), simbolos.end(), "QR-Code:" + n.infNFeSupl.qrCode), simbolos.end())
          << (simbolos.empty() ? "" : simbolos.front());
    }
  }
}

// An interested-party event names its first authorised party; one without
// any ends the print with the list's index error.
TEST(DANFETemplate, InterestedPartyEventNamesItsFirstAuthorisedParty) {
  Impressora p;
  p.danfe.FastFileEvento = Modelo("EVENTOS_1.fr3");
  auto& ev = p.componente.EventoNFe().Evento.New().InfEvento;
  ev.CNPJ = "11222333000181";
  ev.nSeqEvento = 1;
  ev.tpEvento = dfe::teAtorInteressadoNFe;
  ev.chNFe = "35260311222333000181550010000003011123456780";
  // The error is the standard library's and not EFiscNFeDANFEFR, so code that catches only the
  // template errors will not stop it.
  EXPECT_THROW(p.danfe.ImprimirEVENTOPDF(nullptr), std::out_of_range);
  ev.detEvento.autXML.New().CNPJCPF = "12345678901";
  p.danfe.IndexImpressaoEventosIndividual = 1;
  ASSERT_TRUE(p.danfe.Holder().PrepareReportEvento(nullptr));
  // The eleven digits are labelled as a CPF and printed without a mask, at the very start of the
  // justification.
  EXPECT_EQ(p.danfe.Holder().Tabelas["Eventos"].Get("xJust").rfind("CPF: 12345678901", 0), 0u);
}

// What the print options mean here: the preview's zoom and title-bar
// buttons, the sheet of a scaled print, no dialog in thread-safe mode.
TEST(DANFETemplate, PrintAndPreviewOptions) {
  Impressora p;
  report::PreviewOptions o;
  p.danfe.Holder().AjustarOpcoes(o, true);
  EXPECT_EQ(o.zoom, report::PreviewZoom::PageWidth);
  EXPECT_TRUE(o.minimizeButton && o.maximizeButton);
  EXPECT_FALSE(o.helpButton);
  EXPECT_EQ(o.print.sheetWidth, 0);
  for (const auto& [modo, zoom] : std::vector<std::pair<TfrxZoomMode, report::PreviewZoom>>{
           {zmWholePage, report::PreviewZoom::WholePage}, {zmPageWidth, report::PreviewZoom::PageWidth},
           {zmManyPages, report::PreviewZoom::ManyPages}}) {
    p.danfe.ZoomModePadrao = modo;
    p.danfe.Holder().AjustarOpcoes(o, true);
    EXPECT_EQ(o.zoom, zoom);
  }
  p.danfe.BorderIcon.biMaximize = false;
  p.danfe.Holder().AjustarOpcoes(o, true);
  EXPECT_TRUE(o.minimizeButton);
  EXPECT_FALSE(o.maximizeButton);
  // Without the system menu the minimise button goes as well, although its own option was not
  // touched.
  p.danfe.BorderIcon.biSystemMenu = false;
  p.danfe.Holder().AjustarOpcoes(o, true);
  EXPECT_FALSE(o.minimizeButton);
  // The print mode and sheet come to the report with a DANFE prepare; an
  // event print keeps those of the last DANFE prepare.
  TNFe& n = p.Nova(7);
  p.danfe.PrintMode = pmScale;
  p.danfe.PrintOnSheet = 11;
  ASSERT_TRUE(p.danfe.Holder().PrepareReport(&n));
  p.danfe.Holder().AjustarOpcoes(o, true);
  EXPECT_EQ(o.print.sheetWidth, 148);
  EXPECT_EQ(o.print.sheetHeight, 210);
  // The option changes but nothing is prepared yet, so the next call must still give the 148 mm
  // sheet.
  p.danfe.PrintMode = pmDefault;
  report::PreviewOptions evento;
  p.danfe.Holder().AjustarOpcoes(evento, false);
  EXPECT_EQ(evento.print.sheetWidth, 148) << "the last DANFE prepare's scaled sheet";
  ASSERT_TRUE(p.danfe.Holder().PrepareReport(&n));
  // A fresh object is needed to see the zero: the unscaled case leaves the sheet fields as they
  // were, so a reused one would still show the old width.
  report::PreviewOptions depois;
  p.danfe.Holder().AjustarOpcoes(depois, false);
  EXPECT_EQ(depois.print.sheetWidth, 0);
  // Code 0 falls back to the same sheet as code 9, so an unset code still has a paper size.
  EXPECT_EQ(FolhaDoCodigo(0), FolhaDoCodigo(9));
  o.print.showDialog = true;
  p.danfe.ThreadSafe = true;
  p.danfe.Holder().AjustarOpcoes(o, false);
  EXPECT_TRUE(o.print.showDialog) << "thread-safe mode is for the DANFE prints only";
  p.danfe.Holder().AjustarOpcoes(o, true);
  EXPECT_FALSE(o.print.showDialog);

  // A scaled print of an A4 page on A5: the job's sheet is A5.
  const fs::path pdf = Saida() / "layouts" / "escala-a5.pdf";
  // The folder is created here too, because this test can run alone or before the one that fills
  // it.
  fs::create_directories(pdf.parent_path());
  report::Document doc;
  doc.pages.emplace_back();
  // These options still carry the 148 by 210 sheet from the scaled preparation, since the later
  // calls did not overwrite it. The dialog is already off, so the print runs unattended.
  report::PrintOptions po = o.print;
  po.outputFile = pdf.string();
  ASSERT_TRUE(report::PrintDocument(doc, po));
  // 148 by 210 mm are 420 by 595 points, the sheet's size and not that of the page being printed.
  EXPECT_NE(report::testing::PdfInfo(pdf.string()).find("Page size:       420 x 595"), std::string::npos)
      << report::testing::PdfInfo(pdf.string());
}

}  // namespace
}  // namespace quinvo::prints
