// The DANFSe print base and the banded national-standard DANFSe. PDFs stay
// in test-output/danfse/banded/nacional beside a one-line ".link" file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/base/testing/reference_data.h"
#include "nfse/testing/nfse_fixture.h"
#include "prints/nfse/danfse_municipal.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace nfse;

fs::path Saida() {
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  fs::path dir = fs::path(out ? out : "/tmp") / "danfse" / "banded" / "nacional";
  fs::create_directories(dir);
  return dir;
}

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
  const fs::path pasta = Saida();
  Impressora p(pasta);
  for (const char* n : {"101", "102", "103"}) p.Nova(n);
  auto& notas = p.componente.NotasFiscais();
  std::vector<std::string> nomes;
  for (int i = 0; i < notas.Count(); ++i) {
    const std::string id = p.componente.GetNumID(&notas.Items(i).NFSe());
    std::ofstream(pasta / (id + "-nfse.link")) << notas.Items(i).NFSe().Link << "\n";
    fs::remove(pasta / (id + "-nfse.xml"));
    nomes.push_back((pasta / (id + "-nfse.pdf")).string());
  }
  p.danfse.ImprimirDANFSePDF(nullptr);
  for (const auto& n : nomes) EXPECT_TRUE(fs::exists(n)) << n;
  EXPECT_EQ(p.danfse.ArquivoPDF(), nomes.back());

  const TNFSe& n = notas.Items(0).NFSe();
  report::Document doc = GerarDANFSeNacional(p.danfse, n);
  bool qr = false;
  for (const auto& op : doc.pages[0].ops)
    if (auto* s = std::get_if<report::SymbolOp>(&op)) qr = qr || (s->kind == "QR" && s->data == n.Link);
  EXPECT_TRUE(qr);
  const std::string t = Textos(doc);
  EXPECT_NE(t.find("DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"), std::string::npos);
  EXPECT_NE(t.find("DANFSe v2.0"), std::string::npos);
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
  EXPECT_TRUE(e.destinatarioIdentificado);
  EXPECT_EQ(e.marca, "NFS-e SUBSTITUÍDA");  // cancelled and substituted
  EXPECT_NE(e.complementares.find("Inf. Compl.: linha1\nlinha2"), std::string::npos);
}

TEST(DANFSe, PrintBaseRules) {
  Impressora p(Saida());
  // No note: the operation names itself (the list's index error before).
  try {
    p.danfse.ImprimirDANFSePDF(nullptr);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Nenhuma NFS-e carregada para a geração do PDF do DANFSe.");
  }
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

std::string Campo(const TDadosDANFSeMunicipal& d, const std::string& legenda) {
  for (const auto* grupo : {&d.cabecalho, &d.blocos, &d.resumo})
    for (const auto& b : *grupo)
      for (const auto& [l, v] : b.campos)
        if (l == legenda) return v;
  return "<none>";
}

// One note printed with each municipal layout, and the rules that tell them apart.
TEST(DANFSeMunicipal, LayoutsOfThePortraitSimplIssAndIssnet) {
  struct Caso {
    TnfseProvedor provedor;
    TLeiauteDANFSe leiaute;
    const char* pasta;
  };
  const Caso casos[] = {{proGinfes, TLeiauteDANFSe::Retrato, "retrato"},
                        {proSimplISS, TLeiauteDANFSe::SimplISS, "simpliss"},
                        {proISSNet, TLeiauteDANFSe::ISSnet, "issnet"}};
  for (const Caso& c : casos) {
    const fs::path pasta = Saida().parent_path() / c.pasta;
    fs::create_directories(pasta);
    Impressora p(pasta);
    p.componente.Configuracoes().Geral().Provedor = c.provedor;
    TNFSe& n = p.Nova("123");
    n.Link.clear();
    ASSERT_EQ(LeiauteDANFSe(p.danfse), c.leiaute);
    const std::string id = p.componente.GetNumID(&n);
    std::ofstream(pasta / (id + "-nfse.link")) << "\n";
    p.danfse.ImprimirDANFSePDF(nullptr);
    EXPECT_TRUE(fs::exists(pasta / (id + "-nfse.pdf"))) << c.pasta;
  }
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
}

TEST(DANFSe, PlainEntryPointReadsANationalFileAndWritesThePdf) {
  const fs::path pasta = Saida().parent_path() / "plain";
  fs::create_directories(pasta);
  const fs::path xml = pasta / "nota-nfse.xml";
  std::ofstream(xml, std::ios::binary)
      << "<NFSe versao=\"1.01\"><infNFSe Id=\"NFS35503082112223330001810000000000000072603000000001\">"
         "<xLocEmi>Sao Paulo</xLocEmi><nNFSe>7</nNFSe><emit><CNPJ>11222333000181</CNPJ><xNome>PRESTADORA</xNome>"
         "<enderNac><cMun>3550308</cMun></enderNac></emit><valores><vLiq>1000.00</vLiq></valores>"
         "<DPS><infDPS Id=\"DPS355030821122233300018100001000000000000007\"><cLocEmi>3550308</cLocEmi>"
         "<toma><CNPJ>33444555000190</CNPJ><xNome>Tomador</xNome><end><endNac><cMun>3304557</cMun></endNac>"
         "<xLgr>Rua</xLgr></end></toma><valores><vServPrest><vServ>1000.00</vServ></vServPrest>"
         "<trib><tribMun><tribISSQN>1</tribISSQN><tpRetISSQN>1</tpRetISSQN></tribMun></trib>"
         "</valores></infDPS></DPS></infNFSe></NFSe>";
  auto c = nfse::testing::NovoComponente(
      "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n"
      "HomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=009.1.01\n",
      pasta, pasta / "ca.pem");
  c->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(c->Provider(), nullptr);
  TFiscNFSeXDANFSeRL outro;
  c->SetDANFSE(&outro);
  const std::string pdf = GerarPDFDANFSe(*c, xml.string(), pasta.string() + "/");
  EXPECT_TRUE(fs::exists(pdf)) << pdf;
  EXPECT_EQ(fs::path(pdf).parent_path(), pasta);
  EXPECT_EQ(c->DANFSE(), &outro);  // the link is given back
  EXPECT_THROW(GerarPDFDANFSe(*c, (pasta / "missing.xml").string(), pasta.string()), Exception);
  c->SetDANFSE(nullptr);
}

}  // namespace
}  // namespace quinvo::prints
