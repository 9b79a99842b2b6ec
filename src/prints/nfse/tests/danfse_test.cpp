// The DANFSe print base and the banded national-standard DANFSe. PDFs stay
// in test-output/danfse/banded/nacional beside the document they were
// printed from and a one-line ".link" file (the link of their QR code).
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <variant>

#include "dfe/text/fiscal_text.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/base/testing/reference_data.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/nfse/danfse_municipal.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace nfse;

fs::path Saida() { return quinvo::test_output::Folder("danfse/banded/nacional"); }

std::string Textos(const report::Document& d) {
  std::string r;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& l : t->lines) r += l + "\n";
  return r;
}

std::string Valor(const std::vector<std::pair<std::string, std::string>>& campos, const std::string& legenda) {
  for (const auto& [l, v] : campos)
    if (l == legenda) return v;
  return "<none>";
}

struct Impressora {
  TFiscNFSeX componente;
  TFiscNFSeXDANFSeRL danfse;
  explicit Impressora(const fs::path& pasta) {
    componente.Configuracoes().Geral().Provedor = proPadraoNacional;
    danfse.SetFiscNFSe(&componente);
    danfse.MostraPreview = false;
    danfse.SetPathPDF(pasta.string() + "/");
  }
  TNFSe& Nova(const std::string& numero) {
    TNFSe& n = componente.NotasFiscais().New().NFSe();
    nfse::testing::NotaNacionalBasica(n, numero, "Consultoria em sistemas");
    n.Numero = numero;
    n.infNFSe.ID = "NFS35503082211222333000181000000000" + numero + "26030000000000" + numero;
    n.infNFSe.emit.RazaoSocial = "PRESTADORA DE SERVICOS LTDA";
    n.Tomador.RazaoSocial = std::string(100, 'T');
    n.Link = "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + numero;
    n.Servico.Valores.ValorServicos = 1234.5;
    n.DataEmissao = dfe::EncodeDateTime(2025, 3, 5, 9, 0, 0);
    return n;
  }
};

TEST(DANFSe, ThreeNotesGiveThreeFilesNamedByTheirIdWithTheLinkAsQrCode) {
  // The notes are written by the national writer, which checks them against the published set.
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const fs::path pasta = Saida();
  // Three authorised documents, each read from its file and printed beside it.
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(c.get());
  danfse.MostraPreview = false;
  danfse.SetPathPDF(pasta.string() + "/");
  std::vector<std::string> nomes;
  for (const auto& xml : nfse::testing::GravaNFSeNacionais(pasta, {"101", "102", "103"})) {
    ASSERT_TRUE(c->NotasFiscais().LoadFromFile(xml.string())) << xml;
    const std::string id = c->GetNumID(&c->NotasFiscais().Items(c->NotasFiscais().Count() - 1).NFSe());
    EXPECT_EQ(xml.filename().string(), id + "-nfse.xml");
    // The national document carries no link: the print has no QR code.
    std::ofstream(pasta / (id + "-nfse.link")) << c->NotasFiscais().Items(c->NotasFiscais().Count() - 1).NFSe().Link
                                               << "\n";
    nomes.push_back((pasta / (id + "-nfse.pdf")).string());
    fs::remove(nomes.back());
  }
  ASSERT_EQ(nomes.size(), 3u);
  danfse.ImprimirDANFSePDF(nullptr);
  for (const auto& n : nomes) EXPECT_TRUE(fs::exists(n)) << n;
  EXPECT_EQ(danfse.ArquivoPDF(), nomes.back());

  // The layout of a note of the component: the link as its QR code.
  Impressora p(pasta);
  for (const char* n : {"101", "102", "103"}) p.Nova(n);
  auto& notas = p.componente.NotasFiscais();
  TNFSe& n = notas.Items(0).NFSe();
  report::Document doc = GerarDANFSeNacional(p.danfse, n);
  bool qr = false;
  for (const auto& op : doc.pages[0].ops)
    if (auto* s = std::get_if<report::SymbolOp>(&op)) qr = qr || (s->kind == "QR" && s->data == n.Link);
  EXPECT_TRUE(qr);
  const std::string t = Textos(doc);
  EXPECT_NE(t.find("DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"), std::string::npos);
  EXPECT_NE(t.find("DANFSe v2.0"), std::string::npos);
}

// A document name for a call of many notes: every note is written to that
// one name and the last one remains; the name is stored before each write,
// so a write that fails leaves the file it failed on named.
TEST(DANFSe, ADocumentNameForEveryNoteWritesThemAllToThatName) {
  const fs::path pasta = Saida() / "nome_fixo";
  fs::remove_all(pasta);
  Impressora p(pasta);
  for (const char* n : {"201", "202"}) p.Nova(n);
  p.danfse.SetNomeDocumento("lote");
  p.danfse.ImprimirDANFSePDF(nullptr);
  ASSERT_TRUE(fs::exists(pasta / "lote.pdf"));
  EXPECT_FALSE(fs::exists(pasta / "lote_2.pdf"));
  std::ifstream in(pasta / "lote.pdf", std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(pdf.find("NFSe - 202"), std::string::npos);
  EXPECT_EQ(pdf.find("NFSe - 201"), std::string::npos);
  EXPECT_EQ(p.danfse.ArquivoPDF(), (pasta / "lote.pdf").string());

  // A folder that is a file: the write fails with its error, the name stored.
  std::ofstream(pasta / "ocupado") << "x";
  const std::string falho = (pasta / "ocupado" / "nota.pdf").string();
  p.danfse.SetNomeDocumento(falho);
  EXPECT_ANY_THROW(p.danfse.ImprimirDANFSePDF(&p.componente.NotasFiscais().Items(0).NFSe()));
  EXPECT_EQ(p.danfse.ArquivoPDF(), falho);
}

TEST(DANFSe, ANoteWithItsLinkPrintsTheLinkAsItsQrCode) {
  const fs::path pasta = Saida();
  Impressora p(pasta);
  TNFSe& n = p.Nova("104");
  n.Link = "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=35503082211222333000181000000000104260300000001043";
  p.danfse.ImprimirDANFSePDF(&n);
  const fs::path pdf = p.danfse.ArquivoPDF();
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string base = pdf.stem().string();
  std::ofstream(pasta / (base + ".link")) << n.Link << "\n";
  const report::Document doc = GerarDANFSeNacional(p.danfse, n);
  ASSERT_FALSE(doc.pages.empty());
  EXPECT_EQ(report::testing::ReadSymbols(doc.pages[0], pasta / (base + ".png"), "qrcode"), n.Link);
}

TEST(DANFSe, NationalTexts) {
  // The country table is a reference table: checked only where it is.
  const bool paises = reference_data::Present("paises-bacen.tsv");
  if (paises) reference_data::Use();
  Impressora p(Saida());
  TNFSe& n = p.Nova("7");
  const auto d = DadosDANFSeNacional(p.danfse, n, ";");
  EXPECT_EQ(Valor(d.tomador, "Nome / Nome Empresarial"), std::string(65, 'T') + "...");
  EXPECT_EQ(Valor(d.ide, "CHAVE DE ACESSO DA NFS-E"), n.CodigoVerificacao);  // no 50-character key
  EXPECT_EQ(Valor(d.tomador, "Código IBGE / CEP"), " (ext)");  // foreign taker without municipality
  if (paises)
    EXPECT_EQ(Valor(d.servico, "Local da Prestação / Sigla UF / País"), " / BR");
  EXPECT_EQ(Valor(d.servico, "Código de Tributação Nacional / Municípal"), "01.01.01");
  EXPECT_EQ(Valor(d.total, "Valor da Operação / Serviço"), "R$ 1.234,50");
  EXPECT_EQ(Valor(d.total, "Valor Líquido da NFS-e + IBS/CBS"), "R$ 0,00");
  EXPECT_EQ(Valor(d.ibscbs, "CST / cClassTrib"), "-");

  n.Servico.Valores.ValorDeducoes = 250;
  n.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido;
  n.Servico.Valores.tribFed.vPis = 10;
  n.Servico.Valores.tribFed.vCofins = 20;
  n.Servico.Valores.tribFed.vRetCSLL = 5;
  n.IBSCBS.dest.xNome = "DESTINATARIO";
  n.subst.chSubstda = "x";
  p.danfse.Cancelada = true;
  p.danfse.OutrasInformacaoesImp = "linha1;linha2";
  const auto e = DadosDANFSeNacional(p.danfse, n, ";");
  EXPECT_EQ(Valor(e.municipal, "Total Deduções/Reduções"), "R$ 250,00");
  EXPECT_EQ(Valor(e.federal, "PIS - Débito Apuração Própria"), "-");
  EXPECT_EQ(Valor(e.federal, "Contribuições Sociais-Retidas"), "R$ 35,00");
  EXPECT_EQ(Valor(e.federal, "Descrição Contrib. Sociais-Retidas"), "PIS/COFINS Retidos");
  EXPECT_TRUE(e.destinatarioIdentificado);
  EXPECT_EQ(e.marca, "NFS-e SUBSTITUÍDA");  // cancelled and substituted
  EXPECT_NE(e.complementares.find("Inf. Compl.: linha1\nlinha2"), std::string::npos);

  // The tax code is cut in pairs joined by dots whatever its length.
  for (const auto& [item, impresso] : std::vector<std::pair<std::string, std::string>>{
           {"010101", "01.01.01"}, {"0107", "01.07."}, {"", ".."}}) {
    n.Servico.ItemListaServico = item;
    EXPECT_EQ(Valor(DadosDANFSeNacional(p.danfse, n, ";").servico, "Código de Tributação Nacional / Municípal"),
              impresso);
  }
}

TEST(DANFSe, PrintBaseRules) {
  Impressora p(Saida());
  // No note in the component: every print operation passes the note list's
  // own index error to the caller.
  std::string fluxo;
  const std::vector<std::function<void()>> operacoes = {[&] { p.danfse.ImprimirDANFSe(nullptr); },
                                                        [&] { p.danfse.ImprimirDANFSePDF(nullptr); },
                                                        [&] { p.danfse.ImprimirDANFSePDF(fluxo, nullptr); }};
  for (size_t i = 0; i < operacoes.size(); ++i) {
    try {
      operacoes[i]();
      ADD_FAILURE() << i;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "List index out of bounds (0)") << i;
    }
  }
  EXPECT_TRUE(fluxo.empty());
  TNFSe& n = p.Nova("9");
  p.componente.Configuracoes().Geral().Emitente.RazSocial = "EMPRESA DAS CONFIGURACOES";
  n.Prestador.RazaoSocial.clear();
  p.danfse.SetDadosPrestador();
  EXPECT_EQ(p.danfse.Prestador().RazaoSocial, "EMPRESA DAS CONFIGURACOES");
  p.danfse.Tomador().Email = "digitado@cliente.com.br";
  p.danfse.SetDadosTomador(n);
  EXPECT_EQ(p.danfse.Tomador().Email, "digitado@cliente.com.br");
  n.Tomador.Contato.Email = "nota@cliente.com.br";
  p.danfse.SetDadosTomador(n);
  EXPECT_EQ(p.danfse.Tomador().Email, "nota@cliente.com.br");
  // Only an NFS-e component links; the keywords end with the value.
  TComponent outro;
  EXPECT_THROW(p.danfse.SetFiscNFSe(&outro), Exception);
  EXPECT_EQ(p.danfse.FiscNFSe(), &p.componente);
  EXPECT_EQ(p.componente.DANFSE(), &p.danfse);
  std::string stream;
  p.danfse.ImprimirDANFSePDF(stream, &n);
  EXPECT_NE(stream.find("Valor total: 1.234,50"), std::string::npos);
  TFiscNFSeXDANFSeClass base;
  EXPECT_THROW(base.ImprimirDANFSe(nullptr), Exception);
  // ISSNet prints its own layout unless the national one is asked for.
  p.componente.Configuracoes().Geral().Provedor = proISSNet;
  EXPECT_EQ(LeiauteDANFSe(p.danfse), TLeiauteDANFSe::ISSnet);
  p.danfse.TipoDANFSE = tpPadraoNacional;
  EXPECT_EQ(LeiauteDANFSe(p.danfse), TLeiauteDANFSe::PadraoNacional);
}

// The component's own setter keeps both links: the print it lets go of
// forgets it, the new one points to it; a print that moved elsewhere stays.
TEST(DANFSe, TheComponentsPrintSetterLinksBothWays) {
  TFiscNFSeX c, outro;
  TFiscNFSeXDANFSeRL a, b;
  c.SetDANFSE(&a);
  EXPECT_EQ(a.FiscNFSe(), &c);
  c.SetDANFSE(&b);
  EXPECT_EQ(a.FiscNFSe(), nullptr);
  EXPECT_EQ(b.FiscNFSe(), &c);
  EXPECT_EQ(c.DANFSE(), &b);
  // The print moves to another component: the first lets go of it.
  b.SetFiscNFSe(&outro);
  EXPECT_EQ(c.DANFSE(), nullptr);
  EXPECT_EQ(outro.DANFSE(), &b);
  c.SetDANFSE(&a);
  outro.SetDANFSE(nullptr);
  EXPECT_EQ(b.FiscNFSe(), nullptr);
  EXPECT_EQ(a.FiscNFSe(), &c);
  {
    TFiscNFSeXDANFSeRL temporario;
    c.SetDANFSE(&temporario);
    EXPECT_EQ(a.FiscNFSe(), nullptr);
  }
  EXPECT_EQ(c.DANFSE(), nullptr);  // a removed print is no longer linked
}

// Freeing any NFS-e component beside the print (same owner, as on the fiscal
// data module) clears the print's link; the linked component, which still
// names the print, lets go of it when the print is freed.
TEST(DANFSe, FreeingAnotherNFSeComponentOfTheOwnerClearsTheLink) {
  TComponent modulo;
  auto* ligado = modulo.New<TFiscNFSeX>();
  auto* outro = modulo.New<TFiscNFSeX>();
  auto* danfse = modulo.New<TFiscNFSeXDANFSeRL>();
  danfse->SetFiscNFSe(ligado);
  ASSERT_EQ(ligado->DANFSE(), danfse);
  delete outro;
  EXPECT_EQ(danfse->FiscNFSe(), nullptr);
  EXPECT_EQ(ligado->DANFSE(), danfse);
  delete danfse;
  EXPECT_EQ(ligado->DANFSE(), nullptr);
  // A component of another owner is not the print's neighbour.
  auto* d2 = modulo.New<TFiscNFSeXDANFSeRL>();
  d2->SetFiscNFSe(ligado);
  { TFiscNFSeX solto; }
  EXPECT_EQ(d2->FiscNFSe(), ligado);
}

std::string Campo(const TDadosDANFSeMunicipal& d, const std::string& legenda) {
  for (const auto* grupo : {&d.cabecalho, &d.blocos, &d.resumo})
    for (const auto& b : *grupo)
      for (const auto& [l, v] : b.campos)
        if (l == legenda) return v;
  return "<none>";
}

// An authorised note of an ABRASF city hall system: number 123 of the test
// company to a taker, 1234,50 of service at 2%.
const char* kCompNfseMunicipal =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse><Nfse><InfNfse Id=\"N123\"><Numero>123</Numero>"
    "<CodigoVerificacao>ABC123</CodigoVerificacao><DataEmissao>2025-03-05T09:00:00-03:00</DataEmissao>"
    "<IdentificacaoRps><Numero>12</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
    "<NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
    "<IncentivadorCultural>2</IncentivadorCultural><Competencia>2025-03-01</Competencia>"
    "<Servico><Valores><ValorServicos>1234.50</ValorServicos><ValorIss>24.69</ValorIss><Aliquota>0.02</Aliquota>"
    "<IssRetido>2</IssRetido><BaseCalculo>1234.50</BaseCalculo><ValorLiquidoNfse>1234.50</ValorLiquidoNfse>"
    "</Valores><ItemListaServico>0101</ItemListaServico><Discriminacao>Consultoria em sistemas</Discriminacao>"
    "<CodigoMunicipio>3550308</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador>"
    "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>"
    "<RazaoSocial>PRESTADORA DE SERVICOS LTDA</RazaoSocial><Endereco><Endereco>Rua das Flores</Endereco>"
    "<Numero>5</Numero><Bairro>Centro</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf>"
    "<Cep>01001000</Cep></Endereco></PrestadorServico><TomadorServico><IdentificacaoTomador><CpfCnpj>"
    "<Cnpj>99888777000100</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial>"
    "</TomadorServico></InfNfse></Nfse></CompNfse>";

// The São Paulo component of a city hall provider, its files under the
// test output's folder `nome`.
auto ComponenteMunicipal(const std::string& provedor, const std::string& nome) {
  const fs::path pasta = Saida().parent_path() / nome;
  fs::create_directories(pasta);
  auto comp = nfse::testing::NovoComponente("[3550308]\nNome=São Paulo\nUF=SP\nProvedor=" + provedor +
                                                "\nVersao=1.00\n[" + provedor + "]\nVersao=1.00\n",
                                            fs::path(::testing::TempDir()) / nome, pasta / "ca.pem");
  comp->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  return comp;
}

// One note printed with each municipal layout, and the rules that tell them apart.
TEST(DANFSeMunicipal, LayoutsOfThePortraitSimplIssAndIssnet) {
  struct Caso {
    TnfseProvedor id;
    TLeiauteDANFSe leiaute;
    const char* pasta;
    std::string provedor;  // its name in the services table
  };
  const Caso casos[] = {{proGinfes, TLeiauteDANFSe::Retrato, "retrato", "Ginfes"},
                        {proSimplISS, TLeiauteDANFSe::SimplISS, "simpliss", "SimplISS"},
                        {proISSNet, TLeiauteDANFSe::ISSnet, "issnet", "ISSNet"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pasta);
    const fs::path pasta = Saida().parent_path() / c.pasta;
    // The note as the city hall's system returns it, read from its file by
    // the provider of the municipality and printed beside it.
    auto comp = ComponenteMunicipal(c.provedor, c.pasta);
    ASSERT_NE(comp->Provider(), nullptr);
    const fs::path xml = pasta / "123-nfse.xml";
    nfse::testing::Gravar(xml, kCompNfseMunicipal);
    ASSERT_TRUE(comp->NotasFiscais().LoadFromFile(xml.string()));
    ASSERT_EQ(comp->NotasFiscais().Count(), 1);
    TFiscNFSeXDANFSeRL danfse;
    danfse.SetFiscNFSe(comp.get());
    danfse.MostraPreview = false;
    danfse.SetPathPDF(pasta.string() + "/");
    ASSERT_EQ(comp->Configuracoes().Geral().Provedor, c.id);
    ASSERT_EQ(LeiauteDANFSe(danfse), c.leiaute);
    const TNFSe& n = comp->NotasFiscais().Items(0).NFSe();
    const std::string id = comp->GetNumID(&n);
    EXPECT_EQ(id, "123");
    std::ofstream(pasta / (id + "-nfse.link")) << n.Link << "\n";
    danfse.ImprimirDANFSePDF(nullptr);
    EXPECT_TRUE(fs::exists(pasta / (id + "-nfse.pdf")));
    EXPECT_EQ(danfse.ArquivoPDF(), (pasta / (id + "-nfse.pdf")).string());
  }
  report::testing::LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("123");
  n.DataEmissao = dfe::EncodeDateTime(2025, 3, 5);
  n.Tomador.IdentificacaoTomador.Nif = "NIF-77";
  n.Tomador.Endereco.Endereco = "Main Street";
  n.Tomador.Endereco.UF = "EX";
  n.Tomador.Endereco.xPais = "Portugal";
  n.Servico.Valores.ValorTaxaTurismo = 5;
  n.Servico.Valores.ValorTotalNotaFiscal = 105;
  for (const char* codigo : {"11.01", "11.01", "1.0"}) {
    auto& it = n.Servico.ItemServico.New();
    it.ItemListaServico = codigo;
    it.xItemListaServico = "Servico";
  }
  p.danfse.Producao = snNao;
  p.danfse.Cancelada = true;
  const auto d = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n, ";");
  EXPECT_EQ(Campo(d, "Número da Nota"), "00000000123");
  EXPECT_EQ(Campo(d, "Data e Hora de Emissão"), "05/03/2025");  // midnight: the date alone
  EXPECT_EQ(Campo(d, "NIF:"), "NIF-77");
  EXPECT_EQ(Campo(d, "Endereço:"), "Main Street, Pais: Portugal");
  EXPECT_EQ(d.marca, "NFS-e CANCELADA");
  std::string resumo;
  for (const auto& b : d.resumo)
    for (const auto& [l, v] : b.campos) resumo += v + "\n";
  EXPECT_NE(resumo.find("Código Serviço:\n   11.01 - Servico\nCódigo NBS"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("VALOR TOTAL DA NOTA + (Taxa Turismo 5,00) = R$ 105,00"), std::string::npos);
  n.Numero = "A1";
  EXPECT_EQ(Campo(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n, ";"), "Número da Nota"), "00000000000");

  // SimplISS: item totals completed, the collection text, the note's text first.
  n.Servico.Valores.IssRetido = stRetencao;
  n.OutrasInformacoes = "da nota";
  p.danfse.OutrasInformacaoesImp = "da impressora";
  p.danfse.DetalharServico = true;
  n.Servico.ItemServico.Clear();
  auto& it = n.Servico.ItemServico.New();
  it.Quantidade = 2;
  it.ValorUnitario = 10;
  const auto s = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n, ";");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorTotal, 20);
  EXPECT_EQ(s.itens.at(0).back(), "20,00");
  EXPECT_EQ(Campo(s, "Recolhimento:"), "Com Retenção");
  EXPECT_EQ(s.outrasInformacoes, "da nota");

  // ISSnet: three city-hall lines of four parts, currency values.
  p.danfse.Prefeitura = "PREFEITURA;SECRETARIA;\"DEPTO; FISCAL\";QUARTA";
  n.Servico.Valores.ValorServicos = 1234.5;
  const auto i = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n, ";");
  EXPECT_EQ(i.prefeitura, (std::vector<std::string>{"PREFEITURA", "SECRETARIA", "DEPTO; FISCAL"}));
  EXPECT_EQ(Campo(i, "Valor Total dos Serviços"), "R$ 1.234,50");
  EXPECT_EQ(i.outrasInformacoes, "da impressora");

  // On an American machine the values take its separators; the service
  // items stay Brazilian values.
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  n.Servico.Valores.ValorLiquidoNfse = 1234.5;
  auto totais = [](const TDadosDANFSeMunicipal& dados) {
    std::string r;
    for (const auto& b : dados.resumo)
      for (const auto& [l, v] : b.campos) r += l + "=" + v + "\n";
    return r;
  };
  const std::string retratoEUA = totais(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n, ";"));
  EXPECT_NE(retratoEUA.find("VALOR TOTAL DA NOTA + (Taxa Turismo 5.00) = R$ 105.00"), std::string::npos) << retratoEUA;
  EXPECT_NE(retratoEUA.find("(=) Valor Líquido=1,234.50"), std::string::npos) << retratoEUA;
  EXPECT_NE(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n, ";").canhoto.find("-Total:1,234.50"),
            std::string::npos);
  const auto simplissEUA = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n, ";");
  EXPECT_EQ(simplissEUA.itens.at(0).back(), "20,00");
  EXPECT_NE(totais(simplissEUA).find("VALOR LÍQUIDO DA NOTA=1,234.50"), std::string::npos);
  EXPECT_EQ(Campo(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n, ";"), "Valor Total dos Serviços"),
            "R$ 1,234.50");
}

// A note whose city hall's system gives its consultation link, read from its
// file by the municipality's provider and printed beside it: the QR code read
// back from the PDF itself is exactly that link, its query's "&" undone.
TEST(DANFSeMunicipal, TheProviderLinkOfANoteIsItsQrCodeExactly) {
  const fs::path pasta = Saida().parent_path() / "link";
  auto comp = ComponenteMunicipal("Ginfes", "link");
  ASSERT_NE(comp->Provider(), nullptr);
  const std::string link = "https://nfse.prefeitura.example.gov.br/consulta?numero=123&codigo=ABC123&cnpj=11222333000181";
  std::string xml = kCompNfseMunicipal;
  const std::string fim = "</InfNfse>";
  xml.insert(xml.find(fim), "<LinkVisualizacaoNfse>" + dfe::texto::Substituir(link, "&", "&amp;") +
                                "</LinkVisualizacaoNfse>");
  const fs::path arquivo = pasta / "123-nfse.xml";
  nfse::testing::Gravar(arquivo, xml);
  ASSERT_TRUE(comp->NotasFiscais().LoadFromFile(arquivo.string()));
  const TNFSe& n = comp->NotasFiscais().Items(0).NFSe();
  ASSERT_EQ(n.Link, link);
  std::ofstream(pasta / "123-nfse.link") << n.Link << "\n";
  TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(comp.get());
  danfse.MostraPreview = false;
  danfse.SetPathPDF(pasta.string() + "/");
  ASSERT_EQ(LeiauteDANFSe(danfse), TLeiauteDANFSe::Retrato);
  const fs::path pdf = pasta / "123-nfse.pdf";
  fs::remove(pdf);
  danfse.ImprimirDANFSePDF(nullptr);
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(report::testing::DecodeSymbols(pdf.string(), 1, 300, fs::path(::testing::TempDir()) / "link-qr"),
            std::vector<std::string>{"QR-Code:" + link});
}

// One of the values of a titled block ("<none>" when the block or the caption is missing).
std::string CampoDe(const TDadosDANFSeMunicipal& d, const std::string& titulo, const std::string& legenda) {
  for (const auto& b : d.resumo)
    if (b.titulo == titulo) return Valor(b.campos, legenda);
  return "<none>";
}

TEST(DANFSeMunicipal, PortraitIssColumnsAndTheSimplIssSummaryAndStub) {
  report::testing::LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("77");
  n.CodigoVerificacao = "AB12-CD34";
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1000;
  v.ValorDeducoes = 100;
  v.DescontoIncondicionado = 50;
  v.BaseCalculo = 850;
  v.ValorIss = 17;
  n.RegimeEspecialTributacao = retNenhum;

  // Portrait: the provider column and the ISS column each carry the service value and the
  // unconditional discount; the regime caption shows only with a regime text.
  auto d = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n, ";");
  const char* prestador = "Detalhamento de Valores - Prestador dos Serviços";
  const char* iss = "Cálculo do ISSQN devido no Município";
  EXPECT_EQ(CampoDe(d, prestador, "Valor dos Serviços"), "1.000,00");
  EXPECT_EQ(CampoDe(d, prestador, "(-) Deduções permitidas em Lei"), "<none>");
  EXPECT_EQ(CampoDe(d, iss, "Valor dos Serviços"), "1.000,00");
  EXPECT_EQ(CampoDe(d, iss, "(-) Deduções permitidas em Lei"), "100,00");
  EXPECT_EQ(CampoDe(d, iss, "(-) Desconto Incondicionado"), "50,00");
  EXPECT_EQ(CampoDe(d, iss, "(=) Base de Cálculo"), "850,00");
  EXPECT_EQ(CampoDe(d, iss, "(=) Valor ISS"), "17,00");
  EXPECT_EQ(Campo(d, "Regime Especial de Tributação"), "<none>");
  n.RegimeEspecialTributacao = retEstimativa;
  d = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n, ";");
  EXPECT_EQ(Campo(d, "Regime Especial de Tributação"), "2 - Estimativa");

  // SimplISS: no nature caption without a nature text, the activity alone under "Atividade:",
  // the developer line in the summary, no print-time footer, and its own stub.
  p.danfse.Atividade = "CONSULTORIA";
  p.danfse.Sistema = "Quinvo";
  p.danfse.Site = "quinvo.example";
  p.danfse.Usuario = "MARIA";
  p.danfse.ImprimeCanhoto = true;
  p.danfse.Prestador().RazaoSocial = "";
  p.danfse.Prestador().NomeFantasia = "FANTASIA";
  n.NaturezaOperacao = no0;  // a code with no text
  n.Servico.xItemListaServico.clear();
  const auto s = DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n, ";");
  EXPECT_EQ(Campo(s, "Nat.Operação:"), "<none>");
  EXPECT_EQ(CampoDe(s, "Atividade:", ""), "CONSULTORIA");
  EXPECT_EQ(CampoDe(s, "ENQUADRAMENTO DO SERVIÇO", ""), "Desenvolvido por Quinvo quinvo.example");
  EXPECT_NE(Campo(s, "Impresso em").find("   USUÁRIO: MARIA"), std::string::npos);
  n.NaturezaOperacao = no1;
  EXPECT_EQ(Campo(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n, ";"), "Nat.Operação:"),
            "1 - Tributação no município");
  const std::string textos = Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n));
  EXPECT_EQ(textos.find("DATA / HORA DA IMPRESSÃO"), std::string::npos);
  EXPECT_NE(textos.find("os serviços constantes da Nota Fiscal de Serviço Eletrônica."), std::string::npos);
  EXPECT_EQ(textos.find("Recebi(emos) de FANTASIA"), std::string::npos);  // no fantasy-name fallback here
  EXPECT_NE(textos.find("NÚMERO DA NOTA FISCAL"), std::string::npos);
  EXPECT_NE(textos.find("AB12-CD34"), std::string::npos);
  // The homologation mark lies over the service description in this layout.
  p.danfse.Producao = snNao;
  const auto topo = [](const report::Document& doc, const std::string& texto) {
    for (const auto& op : doc.pages.at(0).ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& l : t->lines)
          if (l == texto) return t->rect.y;
    return -1.0;
  };
  const auto comMarca = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n);
  const double titulo = topo(comMarca, "DISCRIMINAÇÃO DO SERVIÇO"),
               marca = topo(comMarca, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  ASSERT_GT(titulo, 0);
  EXPECT_GT(marca, titulo);
  EXPECT_LT(marca, titulo + 10);
  EXPECT_LT(marca, topo(comMarca, "VALOR BRUTO DA NOTA"));
  p.danfse.Producao = snSim;
  // The portrait stub and footer stay as they were.
  const std::string retrato = Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n));
  EXPECT_NE(retrato.find("DATA / HORA DA IMPRESSÃO: "), std::string::npos);
  EXPECT_NE(retrato.find("Recebi(emos) de FANTASIA os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado."),
            std::string::npos);
}

TEST(DANFSeMunicipal, ExpandedLogoTakesTheCityHallAreaAndTheProviderLogoItsBlock) {
  const fs::path pasta = fs::path(::testing::TempDir()) / "danfse_logos";
  fs::create_directories(pasta);
  const auto png = [&](const char* nome, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const fs::path f = pasta / nome;
    EXPECT_TRUE(img.save(QString::fromStdString(f.string()), "PNG"));
    return f.string();
  };
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("88");
  p.danfse.Logo = png("prefeitura.png", 400, 90);
  p.danfse.Prefeitura = "PREFEITURA DE TESTE";
  const auto imagens = [](const report::Document& d) {
    std::vector<report::RectMm> r;
    for (const auto& op : d.pages.at(0).ops)
      if (const auto* i = std::get_if<report::ImageOp>(&op)) r.push_back(i->rect);
    return r;
  };
  // Without expanding: the small logo beside the city-hall text.
  auto doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n);
  ASSERT_EQ(imagens(doc).size(), 1u);
  EXPECT_NE(Textos(doc).find("PREFEITURA DE TESTE"), std::string::npos);
  // Expanded, with no logo size set: the logo over the city-hall area, the text gone.
  p.danfse.ExpandeLogoMarca = true;
  doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n);
  ASSERT_EQ(imagens(doc).size(), 1u);
  EXPECT_NEAR(imagens(doc)[0].w, report::px96(580), 0.01);
  EXPECT_NEAR(imagens(doc)[0].h, report::px96(130), 0.01);
  EXPECT_EQ(Textos(doc).find("PREFEITURA DE TESTE"), std::string::npos);
  EXPECT_NEAR(imagens(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n))[0].h, report::px96(60), 0.01);
  EXPECT_NEAR(imagens(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n))[0].h, report::px96(62), 0.01);
  // The setting hides the city-hall text even when no logo loads.
  p.danfse.Logo.clear();
  for (const auto l : {TLeiauteDANFSe::Retrato, TLeiauteDANFSe::SimplISS, TLeiauteDANFSe::ISSnet}) {
    doc = GerarDANFSeMunicipal(p.danfse, l, n);
    EXPECT_TRUE(imagens(doc).empty()) << static_cast<int>(l);
    EXPECT_EQ(Textos(doc).find("PREFEITURA DE TESTE"), std::string::npos) << static_cast<int>(l);
  }
  p.danfse.Logo = png("prefeitura.png", 400, 90);
  // The logo settings' position and size place the expanded logo in every municipal layout.
  auto& cfg = p.danfse.ExpandeLogoMarcaConfig();
  cfg.Esquerda = 5, cfg.Topo = 5, cfg.Largura = 300, cfg.Altura = 40;
  for (const auto l : {TLeiauteDANFSe::Retrato, TLeiauteDANFSe::SimplISS, TLeiauteDANFSe::ISSnet}) {
    const auto r = imagens(GerarDANFSeMunicipal(p.danfse, l, n));
    ASSERT_FALSE(r.empty());
    EXPECT_NEAR(r[0].w, report::px96(300), 0.01) << static_cast<int>(l);
    EXPECT_NEAR(r[0].h, report::px96(40), 0.01) << static_cast<int>(l);
  }
  cfg.Esquerda = cfg.Topo = cfg.Largura = cfg.Altura = 0;
  // A logo size set keeps the city-hall text; the provider's logo then takes that size in its block.
  p.danfse.TamanhoLogoWidth = 120;
  p.danfse.TamanhoLogoHeight = 60;
  p.danfse.Prestador().Logo = png("prestador.png", 120, 60);
  doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n);
  EXPECT_NE(Textos(doc).find("PREFEITURA DE TESTE"), std::string::npos);
  const auto r = imagens(doc);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[1].w, report::px96(120), 0.01);
  EXPECT_NEAR(r[1].h, report::px96(60), 0.01);
  EXPECT_GT(r[1].y, r[0].y + r[0].h);  // below the header, in the provider band
}

// The captions of the provider and taker blocks as each layout prints them:
// the provider's names and address memo uncaptioned where the layout has no
// caption for them, and each layout's own e-mail caption.
TEST(DANFSeMunicipal, ProviderAndTakerCaptionsOfEachLayout) {
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("31");
  n.Prestador.Endereco.Endereco = "Rua das Flores";
  p.danfse.SetDadosPrestador();
  struct Caso {
    TLeiauteDANFSe leiaute;
    size_t tomador;  // the taker block's index
    std::vector<std::string> prestador;
    std::string email;
  };
  const Caso casos[] = {
      {TLeiauteDANFSe::Retrato, 1, {"Nome/Razão Social:", "CPF/CNPJ:", "IM:", "IE:", ""}, "e-mail:"},
      {TLeiauteDANFSe::ISSnet, 2,
       {"", "", "CPF/CNPJ:", "I.M.:", "I.E.:", "", "Data de Geração da NFS-e", "Data de Competência/Emissão",
        "Cód de Autenticidade", "Responsável pela Retenção"},
       "E-mail:"},
      {TLeiauteDANFSe::SimplISS, 1,
       {"Nome/Razão Social:", "Nome Fantasia:", "CPF/CNPJ:", "Endereço:", "Município:", "UF:", "Compl.:", "Telefone:",
        "E-mail:", "Insc. Municipal:", "Insc. Estadual:"},
       "E-mail:"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.leiaute));
    const auto d = DadosDANFSeMunicipal(p.danfse, c.leiaute, n, ";");
    std::vector<std::string> legendas;
    for (const auto& [l, v] : d.blocos.at(0).campos) legendas.push_back(l);
    EXPECT_EQ(legendas, c.prestador);
    // The uncaptioned address is still the provider's three-line memo.
    if (c.leiaute != TLeiauteDANFSe::SimplISS) {
      std::string endereco;
      for (const auto& [l, v] : d.blocos.at(0).campos)
        if (l.empty()) endereco = v;
      EXPECT_NE(endereco.find("Rua das Flores"), std::string::npos) << endereco;
      EXPECT_NE(endereco.find('\n'), std::string::npos) << endereco;
    }
    bool email = false;
    for (const auto& [l, v] : d.blocos.at(c.tomador).campos) email = email || l == c.email;
    EXPECT_TRUE(email) << c.email;
  }
}

// Where each municipal layout numbers its pages: the portrait header, the
// SimplISS summary band (after its service classification caption), nowhere
// in ISSnet.
TEST(DANFSeMunicipal, PageNumberOfEachLayout) {
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("41");
  p.danfse.SetDadosPrestador();
  const std::string t = Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n));
  ASSERT_NE(t.find("Página 1/1"), std::string::npos);
  EXPECT_LT(t.find("Página 1/1"), t.find("PRESTADOR DE SERVIÇOS"));
  const std::string s = Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n));
  ASSERT_NE(s.find("Página 1/1"), std::string::npos);
  EXPECT_GT(s.find("Página 1/1"), s.find("VALOR BRUTO DA NOTA"));
  EXPECT_EQ(s.find("Página 1/1"), s.rfind("Página"));
  EXPECT_EQ(Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n)).find("Página"), std::string::npos);
}

// The SimplISS summary band is 240 units high, 272 with the construction block.
TEST(DANFSeMunicipal, SimplIssSummaryBandHeight) {
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proSimplISS;
  TNFSe& n = p.Nova("42");
  p.danfse.SetDadosPrestador();
  const auto alturas = [&] {
    std::vector<double> r;
    const report::Document doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::SimplISS, n);
    for (const auto& op : doc.pages.at(0).ops)
      if (const auto* q = std::get_if<report::RectOp>(&op)) r.push_back(q->rect.h);
    return r;
  };
  const auto tem = [](const std::vector<double>& v, double h) {
    return std::any_of(v.begin(), v.end(), [h](double x) { return std::abs(x - h) < 0.01; });
  };
  EXPECT_TRUE(tem(alturas(), report::px96(240)));
  EXPECT_FALSE(tem(alturas(), report::px96(272)));
  n.ConstrucaoCivil.CodigoObra = "OBRA-1";
  EXPECT_TRUE(tem(alturas(), report::px96(272)));
  EXPECT_FALSE(tem(alturas(), report::px96(240)));
}

// The regime, Simples and nature texts are those of the linked component's
// provider: SimplISS words regimes the common table does not have (8 - Fixo),
// printed by its own layout and by the portrait one alike.
TEST(DANFSeMunicipal, RegimeTextIsTheLinkedProvidersOwn) {
  const fs::path pasta = Saida().parent_path() / "regime-provedor";
  auto comp = ComponenteMunicipal("SimplISS", "regime-provedor");
  ASSERT_NE(comp->Provider(), nullptr);
  const fs::path xml = pasta / "123-nfse.xml";
  nfse::testing::Gravar(xml, kCompNfseMunicipal);
  ASSERT_TRUE(comp->NotasFiscais().LoadFromFile(xml.string()));
  TNFSe& n = comp->NotasFiscais().Items(0).NFSe();
  n.RegimeEspecialTributacao = retFixo;
  ASSERT_EQ(RegimeEspecialTributacaoDescricao(retFixo).find("Fixo"), std::string::npos);
  TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(comp.get());
  danfse.MostraPreview = false;
  danfse.SetDadosPrestador();
  for (TLeiauteDANFSe l : {TLeiauteDANFSe::SimplISS, TLeiauteDANFSe::Retrato}) {
    const std::string t = Textos(GerarDANFSeMunicipal(danfse, l, n));
    EXPECT_NE(t.find("8 - Fixo"), std::string::npos) << static_cast<int>(l);
  }
}

// The discrimination prints as the note holds it: the provider's line-break
// marker (";" here) is turned into breaks only in the other information.
TEST(DANFSeMunicipal, TheDiscriminationPrintsAsTheNoteHoldsIt) {
  const fs::path pasta = Saida().parent_path() / "discriminacao";
  auto comp = ComponenteMunicipal("SimplISS", "discriminacao");
  ASSERT_NE(comp->Provider(), nullptr);
  ASSERT_EQ(comp->Provider()->ConfigGeral().QuebradeLinha, ";");
  const fs::path xml = pasta / "123-nfse.xml";
  nfse::testing::Gravar(xml, kCompNfseMunicipal);
  ASSERT_TRUE(comp->NotasFiscais().LoadFromFile(xml.string()));
  TNFSe& n = comp->NotasFiscais().Items(0).NFSe();
  n.Servico.Discriminacao = "Consultoria; suporte";
  n.OutrasInformacoes = "Primeira;Segunda";
  TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(comp.get());
  danfse.MostraPreview = false;
  danfse.SetDadosPrestador();
  for (TLeiauteDANFSe l : {TLeiauteDANFSe::Retrato, TLeiauteDANFSe::SimplISS, TLeiauteDANFSe::ISSnet}) {
    SCOPED_TRACE(static_cast<int>(l));
    const std::string t = Textos(GerarDANFSeMunicipal(danfse, l, n));
    EXPECT_NE(t.find("\nConsultoria; suporte\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nPrimeira\nSegunda\n"), std::string::npos) << t;
  }
}

bool TemQr(const report::Document& d, const std::string& dados) {
  for (const auto& pg : d.pages)
    for (const auto& op : pg.ops)
      if (auto* s = std::get_if<report::SymbolOp>(&op); s && s->kind == "QR" && s->data == dados) return true;
  return false;
}

// The national layout with the provider detailing services: one row per item
// under the item columns, no service description, Brazil for country 0.
TEST(DANFSe, NationalLayoutDetailsTheItemsWhenTheProviderDoes) {
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(c.get());
  danfse.MostraPreview = false;
  TNFSe& n = c->NotasFiscais().New().NFSe();
  nfse::testing::NotaNacionalBasica(n, "31", "DESCRICAO UNICA DO SERVICO");
  n.Servico.CodigoPais = 0;
  for (const char* d : {"Suporte mensal", "Treinamento"}) {
    auto& it = n.Servico.ItemServico.New();
    it.Descricao = d;
    it.Quantidade = 2;
    it.ValorUnitario = 1500.25;
    it.ValorTotal = 3000.5;
  }
  struct Caso {
    bool detalhar;
    bool itens, descricao;
  };
  for (const Caso k : {Caso{false, false, true}, Caso{true, true, false}}) {
    SCOPED_TRACE(k.detalhar);
    c->Provider()->ConfigGeral().DetalharServico = k.detalhar;
    const std::string t = Textos(GerarDANFSeNacional(danfse, n));
    EXPECT_EQ(t.find("Suporte mensal") != std::string::npos, k.itens);
    EXPECT_EQ(t.find("Treinamento") != std::string::npos, k.itens);
    EXPECT_EQ(t.find("Valor Unitário") != std::string::npos, k.itens);
    EXPECT_EQ(t.find("1.500,25") != std::string::npos, k.itens);
    EXPECT_EQ(t.find("DESCRICAO UNICA DO SERVICO") != std::string::npos, k.descricao);
  }
  EXPECT_EQ(n.Servico.CodigoPais, 1058);  // left in the note
}

// ISSnet: the provider band carries the link's QR code and the provider's
// logo file; the construction band only with a code, an ART or the mark; the
// footer centres the site; the stub names the provider as printed.
TEST(DANFSeMunicipal, IssnetProviderBandConstructionBandAndFooter) {
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proISSNet;
  TNFSe& n = p.Nova("55");
  n.Link = "https://nfse.prefeitura.exemplo/consulta?n=55";
  p.danfse.Site = "www.quinvo.com.br";
  p.danfse.ImprimeCanhoto = true;
  p.danfse.Prestador().RazaoSocial = "  " + std::string(70, 'P') + "  ";
  p.danfse.Prestador().Logo = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg==";
  report::Document doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n);
  std::string t = Textos(doc);
  EXPECT_TRUE(TemQr(doc, n.Link));
  EXPECT_NE(t.find("RPS - Recibo Provisórios de Serviço"), std::string::npos);
  EXPECT_NE(t.find("www.quinvo.com.br"), std::string::npos);
  EXPECT_EQ(t.find("Construção Civil"), std::string::npos);
  EXPECT_EQ(t.find("AMBIENTE DE HOMOLOGAÇÃO"), std::string::npos);
  // Image data is no file: the name takes 58 characters, trimmed, also in the stub.
  EXPECT_EQ(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n, ";").nomeCanhoto, std::string(58, 'P'));

  p.danfse.Producao = snNao;  // the mark alone prints the band, without its captions
  t = Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n));
  EXPECT_NE(t.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
  EXPECT_EQ(t.find("Código da Obra:"), std::string::npos);

  p.danfse.Producao = snSim;
  n.ConstrucaoCivil.Art = "ART-9";
  t = Textos(GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n));
  const size_t obra = t.find("Construção Civil"), tributos = t.find("Detalhamento dos Tributos");
  ASSERT_NE(obra, std::string::npos);
  EXPECT_LT(obra, tributos);
  EXPECT_NE(t.find("ART-9"), std::string::npos);

  // A logo file shows in the provider band and keeps the names at 44 characters.
  const fs::path logo = fs::path(::testing::TempDir()) / "logo-prestador.png";
  {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(logo.string())));
  }
  p.danfse.Prestador().Logo = logo.string();
  doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n);
  int imagens = 0;
  for (const auto& op : doc.pages[0].ops) imagens += std::holds_alternative<report::ImageOp>(op);
  EXPECT_GE(imagens, 1);
  EXPECT_EQ(DadosDANFSeMunicipal(p.danfse, TLeiauteDANFSe::ISSnet, n, ";").nomeCanhoto, "  " + std::string(42, 'P'));
}

TEST(DANFSe, PlainEntryPointReadsANationalFileAndWritesThePdf) {
  // The notes are written by the national writer, which checks them against the published set.
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const fs::path pasta = Saida().parent_path() / "plain";
  fs::create_directories(pasta);
  const auto arquivos = nfse::testing::GravaNFSeNacionais(pasta, {"7"});
  ASSERT_EQ(arquivos.size(), 1u);
  const fs::path xml = arquivos[0];
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  TFiscNFSeXDANFSeRL outro;
  c->SetDANFSE(&outro);
  const std::string pdf = GerarPDFDANFSe(*c, xml.string(), pasta.string() + "/");
  EXPECT_TRUE(fs::exists(pdf)) << pdf;
  EXPECT_EQ(fs::path(pdf).parent_path(), pasta);
  // The PDF beside the file it was printed from, under its name.
  EXPECT_EQ(fs::path(pdf).stem(), xml.stem());
  EXPECT_EQ(c->DANFSE(), &outro);  // the link is given back
  EXPECT_THROW(GerarPDFDANFSe(*c, (pasta / "missing.xml").string(), pasta.string()), Exception);
  c->SetDANFSE(nullptr);
}

}  // namespace
}  // namespace quinvo::prints

namespace quinvo::prints {
namespace {

double TopoDe(const report::Document& doc, const std::string& texto) {
  for (const auto& op : doc.pages.at(0).ops)
    if (const auto* t = std::get_if<report::TextOp>(&op))
      for (const auto& l : t->lines)
        if (l == texto) return t->rect.y;
  return -1.0;
}

// A note with no service code line: the homologation mark stays in the
// codes band, above the values block, instead of printing over it.
TEST(DANFSeMunicipal, TheMarkKeepsTheCodesBandWithoutAnyCode) {
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("78");
  n.Servico.ItemServico.Clear();
  n.Servico.ItemListaServico.clear();
  n.Servico.xItemListaServico.clear();
  n.Servico.CodigoNBS.clear();
  n.Servico.xCodigoTributacaoMunicipio.clear();
  n.Servico.CodigoCnae.clear();
  p.danfse.Atividade.clear();
  p.danfse.Producao = snNao;
  const report::Document doc = GerarDANFSeMunicipal(p.danfse, TLeiauteDANFSe::Retrato, n);
  ASSERT_EQ(Textos(doc).find("Código Serviço:"), std::string::npos);
  const double marca = TopoDe(doc, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
               valores = TopoDe(doc, "Detalhamento de Valores - Prestador dos Serviços");
  ASSERT_GT(marca, 0);
  ASSERT_GT(valores, 0);
  EXPECT_LT(marca + 3, valores);
}

// With a link the other-information memo narrows to 610 form pixels (643 in
// the SimplISS layout) and the QR code stands 90 x 90 at 648, 3 of its band.
TEST(DANFSeMunicipal, TheOtherInformationQrCodeAndMemoTakeTheirFormPlaces) {
  Impressora p(Saida());
  p.componente.Configuracoes().Geral().Provedor = proGinfes;
  TNFSe& n = p.Nova("79");
  n.OutrasInformacoes = "OBSERVACAO DA NOTA";
  for (const auto& [leiaute, memo] :
       {std::pair{TLeiauteDANFSe::Retrato, 610.0}, std::pair{TLeiauteDANFSe::SimplISS, 643.0}}) {
    SCOPED_TRACE(memo);
    const report::Document doc = GerarDANFSeMunicipal(p.danfse, leiaute, n);
    const report::SymbolOp* qr = nullptr;
    const report::TextOp* texto = nullptr;
    for (const auto& pg : doc.pages)
      for (const auto& op : pg.ops) {
        if (const auto* s = std::get_if<report::SymbolOp>(&op); s && s->kind == "QR" && s->data == n.Link) qr = s;
        if (const auto* t = std::get_if<report::TextOp>(&op))
          for (const auto& l : t->lines)
            if (l.find("OBSERVACAO DA NOTA") != std::string::npos) texto = t;
      }
    ASSERT_NE(qr, nullptr);
    ASSERT_NE(texto, nullptr);
    EXPECT_NEAR(qr->rect.w, report::px96(90), 1e-6);
    EXPECT_NEAR(qr->rect.h, report::px96(90), 1e-6);
    EXPECT_NEAR(texto->rect.w, report::px96(memo), 1e-6);
    // The memo stands 1 mm into the band; the code 648 form pixels from the band's left.
    EXPECT_NEAR(qr->rect.x - (texto->rect.x - 1), report::px96(648), 1e-6);
  }
}

// The SimplISS taker address joins the note's parts as held (its layout trims
// none); the portrait trims them.
TEST(DANFSeMunicipal, TheSimplIssTakerAddressKeepsItsBlanks) {
  Impressora p(Saida());
  TNFSe& n = p.Nova("80");
  auto& e = n.Tomador.Endereco;
  e.Endereco = "RUA A ";
  e.Numero = " 10";
  e.Bairro = "CENTRO ";
  e.CEP = "01001000";
  e.UF = "SP";
  const auto endereco = [&](TLeiauteDANFSe leiaute, const std::string& bloco) {
    for (const auto& b : DadosDANFSeMunicipal(p.danfse, leiaute, n, ";").blocos)
      if (b.titulo == bloco) return Valor(b.campos, "Endereço:");
    return std::string("<none>");
  };
  EXPECT_EQ(endereco(TLeiauteDANFSe::SimplISS, "DADOS DO TOMADOR"), "RUA A ,  10 - CENTRO  - CEP: 01001-000");
  EXPECT_EQ(endereco(TLeiauteDANFSe::Retrato, "TOMADOR DE SERVIÇOS"), "RUA A, 10 - CENTRO - CEP: 01001-000");
}

}  // namespace
}  // namespace quinvo::prints
