// The ABRASF 1 RPS writer: element order, occurrence settings, the rate and
// item-code forms, and the groups it leaves out; the ABRASF 2 writer's
// switches and codes beside it.
#include <gtest/gtest.h>

#include <span>

#include "dfe/base/exception.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Any provider works as the writer's owner; only its settings are read.
class TProvedorV1 : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }
  // The base configuration runs first, so the two values set here are the ones that stand
  // afterwards. Both show up in the XML the tests expect: the namespace on the Rps element, and Id
  // as the attribute name in <InfRps Id="Rps_0015A">.
  void Configuracao() override {
    TFiscNFSeProviderABRASFv2::Configuracao();
    FConfigMsgDados.XmlRps.xmlns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
    FConfigGeral.Identificador = "Id";
  }

 protected:
  // These tests stop at the generated XML, so there is no webservice behind this provider and it
  // must not be used to send anything.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

// A municipal provider with codes of its own, as some ABRASF 1 vendors use.
class TProvedorCodigos : public TProvedorV1 {
 public:
  using TProvedorV1::TProvedorV1;
  // These letters differ from the numbers the stock provider gives for the same values (S or N
  // against 1 or 2), so a writer that coded a value itself instead of asking its provider would be
  // caught. The last branch of each conversion takes every other value: an ISS situation that is
  // not stRetencao gives T, for instance.
  std::string SimNaoToStr(TnfseSimNao v) override { return v == snSim ? "S" : "N"; }
  std::string StatusRPSToStr(TStatusRPS v) override { return v == srNormal ? "N" : "C"; }
  std::string TipoRPSToStr(TTipoRPS) override { return "R"; }
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v) override { return v == stRetencao ? "R" : "T"; }
};

// The sample values are chosen so that formatting leaves a trace. The CNPJ, CPF and CEP carry
// punctuation that the XML must lose, the item code 107 lacks its leading zero, and municipality
// 9999999 marks a taker abroad. Many expected strings below depend on these values, so a change
// here reaches most of the tests.
void Preencher(TNFSe& n) {
  n.IdentificacaoRps.Numero = "0015";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2025, 3, 7, 14, 5, 9);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 1600;
  n.Tomador.Endereco.CEP = "01000-000";
  n.Servico.ItemListaServico = "107";
  n.Servico.Discriminacao = "Servico";
  n.Servico.CodigoMunicipio = "3550308";
  // The amounts agree with each other: 5% of 100 is 5 of ISS, and withholding it leaves 95 net.
  // The rate is stored as the fraction 0.05, yet both layouts are expected to write 5.0000.
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.ValorIss = 5;
  n.Servico.Valores.ValorIssRetido = 5;
  n.Servico.Valores.ValorLiquidoNfse = 95;
  n.Servico.Valores.Aliquota = 0.05;
}

// Every test gets its own fixture object, so a test may change nfse_ or the provider's settings
// without affecting another. SetUp builds the component first, then the provider that belongs to
// it, then the sample note.
class NFSeWriterABRASF1 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the path keeps test processes running at the same time from sharing an
    // output folder.
    const fs::path docs = Saida() / "abrasf1" / std::to_string(::getpid());
    // This text acts as the services table: one section for the municipality, giving its name,
    // state and provider, and one for the provider itself. The name Sao Paulo is what the city
    // name test later looks up through the code 3550308.
    c_ = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Giss\nVersao=2.04\n[Giss]\nVersao=2.04\n", docs,
                        Saida() / "ca.pem");
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    // No call to Configuracao follows here, although the tests count on the namespace it sets in
    // p_. The providers that tests build directly with a constructor do call it themselves.
    p_ = TFiscNFSeXProvider::Criar<TProvedorV1>(*c_);
    // A fatal failure in SetUp keeps the test body from running, which is why the tests can
    // dereference p_ without checking it.
    ASSERT_NE(p_, nullptr);
    Preencher(nfse_);
  }
  // The check inside is a non-fatal one, because the fatal macros cannot be used in a function
  // that returns a value. After a failed generation the text is still returned and the caller's
  // own checks run on it.
  std::string Gerar(TNFSeW_ABRASFv1& w) {
    EXPECT_TRUE(w.GerarXml());
    return w.Document().Xml();
  }
  // One ABRASF 2 RPS per case, written with the case's settings from text:
  // the pieces it must hold and those it must not.
  struct TCasoV2 {
    const char* nome;
    // Setting names and values go in as text and are applied in the order listed, before the XML
    // is generated.
    std::vector<std::pair<const char*, const char*>> opcoes;
    TVersaoNFSe versao;
    // Both lists hold plain substrings. A bare name in the absent list therefore covers every
    // element whose name contains it: "Cpp" rules out AliquotaCpp, RetidoCpp and ValorCpp at once.
    // A present piece that spans several tags also proves that those elements stand next to each
    // other.
    std::vector<std::string> presentes, ausentes;
  };
  void VerificarV2(std::span<const TCasoV2> casos) {
    for (const auto& c : casos) {
      // Each case works on its own copy, since generating can write into the note, as the Id and
      // the description tests show. Without the copy one case could alter the input of the next.
      TNFSe n = nfse_;
      TNFSeW_ABRASFv2 w(n, *p_);
      w.VersaoNFSe = c.versao;
      // A refused setting ends this helper at once, so the remaining cases go unchecked, but the
      // calling test carries on after the call. The case name and the key in the message tell
      // which row was refused.
      for (const auto& [k, v] : c.opcoes) ASSERT_TRUE(w.DefinirOpcao(k, v)) << c.nome << ": " << k;
      EXPECT_TRUE(w.GerarXml());
      const std::string x = w.Document().Xml();
      for (const auto& p : c.presentes) EXPECT_NE(x.find(p), std::string::npos) << c.nome << ": " << p << "\n" << x;
      for (const auto& a : c.ausentes) EXPECT_EQ(x.find(a), std::string::npos) << c.nome << ": " << a << "\n" << x;
    }
  }
  // Members are destroyed in reverse order of declaration, so the provider goes before the
  // component it was created from. Keep c_ declared ahead of p_.
  std::unique_ptr<TFiscNFSeX> c_;
  IFiscNFSeXProviderPtr p_;  // the base under test, the component its owner
  TNFSe nfse_;
};

// Gives the place of the first match. A missing piece is reported here and comes back as npos, the
// largest size_t, so a caller comparing positions gets a number that sorts after every real one.
size_t Pos(const std::string& xml, const std::string& s) {
  const size_t p = xml.find(s);
  EXPECT_NE(p, std::string::npos) << s << " missing in " << xml;
  return p;
}

TEST_F(NFSeWriterABRASF1, DefaultsWriteTheLayoutInOrder) {
  TNFSeW_ABRASFv1 w(nfse_, *p_);
  const std::string x = Gerar(w);
  // Generating stores the identifier in the caller's note. The number keeps its leading zeros:
  // 0015 and series A make Rps_0015A.
  EXPECT_EQ(nfse_.InfID.ID, "Rps_0015A");
  const char* ordem[] = {"<Rps xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">",
                         "<InfRps Id=\"Rps_0015A\">", "<IdentificacaoRps><Numero>0015</Numero><Serie>A</Serie><Tipo>1</Tipo>",
                         "<DataEmissao>2025-03-07T14:05:09</DataEmissao>", "<NaturezaOperacao>1</NaturezaOperacao>",
                         "<OptanteSimplesNacional>2</OptanteSimplesNacional>",
                         "<IncentivadorCultural>2</IncentivadorCultural>", "<Status>1</Status>",
                         "<Servico><Valores><ValorServicos>100.00</ValorServicos>", "<IssRetido>2</IssRetido>",
                         "<ValorIss>5.00</ValorIss><ValorIssRetido>5.00</ValorIssRetido>",
                         "<Aliquota>5.0000</Aliquota><ValorLiquidoNfse>95.00</ValorLiquidoNfse></Valores>",
                         "<ItemListaServico>01.07</ItemListaServico>", "<CodigoMunicipio>3550308</CodigoMunicipio></Servico>",
                         "<Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>",
                         "<Tomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>",
                         "<Uf/>"};
  // Each piece must start no earlier than the one before it, which checks the order without fixing
  // what stands between them. If a piece is missing, npos becomes the new lower bound and the
  // pieces found after it fail as well, so read the first failure.
  size_t ultimo = 0;
  for (const char* s : ordem) {
    if (std::string(s) == "<Uf/>") break;
    const size_t p = Pos(x, s);
    EXPECT_GE(p, ultimo) << s;
    ultimo = p;
  }
  // A foreign taker (9999999) carries its country between the state and the CEP.
  EXPECT_NE(x.find("<CodigoMunicipio>9999999</CodigoMunicipio><CodigoPais>1600</CodigoPais><Cep>01000000</Cep>"),
            std::string::npos) << x;
  // The names are searched without angle brackets, so an empty element or a closing tag would be
  // caught too. The sample note gives none of these a value, and with the default settings the
  // writer leaves them out.
  for (const char* ausente : {"RegimeEspecialTributacao", "OutrasInformacoes", "ValorTotalRecebido", "RpsSubstituido",
                              "InscricaoEstadual", "InformacoesComplementares", "IntermediarioServico",
                              "ConstrucaoCivil"})
    EXPECT_EQ(x.find(ausente), std::string::npos) << ausente;
}

TEST_F(NFSeWriterABRASF1, CodesComeFromTheProvider) {
  TProvedorCodigos p(*c_);
  // This provider is built directly rather than through Criar, so its configuration has to be run
  // by hand before a writer reads its settings.
  p.Configuracao();
  // The status and the Simples option move away from the sample's values so that both letters of
  // the yes/no code appear: S for the option, and N for the cultural incentive, which stays as it
  // was.
  nfse_.StatusRps = srCancelado;
  nfse_.OptanteSimplesNacional = snSim;
  TNFSeW_ABRASFv1 w(nfse_, p);
  const std::string x = Gerar(w);
  for (const char* s : {"<Tipo>R</Tipo>", "<OptanteSimplesNacional>S</OptanteSimplesNacional>",
                        "<IncentivadorCultural>N</IncentivadorCultural>", "<Status>C</Status>", "<IssRetido>T</IssRetido>"})
    EXPECT_NE(x.find(s), std::string::npos) << s << " missing in " << x;
}

TEST_F(NFSeWriterABRASF1, OccurrenceSettingsMoveAndHideElements) {
  nfse_.RegimeEspecialTributacao = retMicroempresarioEmpresaPP;
  nfse_.RpsSubstituido.Numero = "14";
  nfse_.RpsSubstituido.Serie = "A";
  nfse_.ConstrucaoCivil.Art = "ART1";  // no work code: the group stays out
  nfse_.Intermediario.RazaoSocial = "Intermediario";
  TNFSeW_ABRASFv1 w(nfse_, *p_);
  // The withheld ISS has two possible places, each with its own setting. The value -1 closes the
  // first, right after ValorIss, and 0 opens the second, right after ValorLiquidoNfse. The checks
  // below look at both places, so an element written twice would fail.
  w.NrOcorrValorISSRetido_1 = -1;
  w.NrOcorrValorISSRetido_2 = 0;
  const std::string x = Gerar(w);
  EXPECT_NE(x.find("<ValorLiquidoNfse>95.00</ValorLiquidoNfse><ValorIssRetido>5.00</ValorIssRetido>"),
            std::string::npos) << x;
  EXPECT_EQ(x.find("</ValorIss><ValorIssRetido>"), std::string::npos);
  EXPECT_NE(x.find("<RegimeEspecialTributacao>"), std::string::npos);
  // The replaced RPS gets a type although the test sets none: its default value comes out as 1.
  EXPECT_LT(Pos(x, "<Status>"), Pos(x, "<RpsSubstituido><Numero>14</Numero><Serie>A</Serie><Tipo>1</Tipo>"));
  EXPECT_EQ(x.find("ConstrucaoCivil"), std::string::npos);
  // An intermediary given only by name still writes its (empty) CPF, with an alert.
  EXPECT_NE(x.find("<IntermediarioServico><RazaoSocial>Intermediario</RazaoSocial><CpfCnpj><Cpf></Cpf></CpfCnpj>"),
            std::string::npos) << x;
  EXPECT_GT(w.ListaDeAlertas().Count(), 0);
}

TEST_F(NFSeWriterABRASF1, EmptyTakerAndMandatoryMunicipality) {
  // A fresh taker record drops everything the sample filled in, which makes the whole group
  // disappear. The search for the bare word Tomador also covers IdentificacaoTomador.
  nfse_.Tomador = TDadosTomador{};
  nfse_.Servico.CodigoMunicipio.clear();
  {
    TNFSeW_ABRASFv1 w(nfse_, *p_);
    const std::string x = Gerar(w);
    EXPECT_EQ(x.find("Tomador"), std::string::npos);
    // The closing Servico tag ties the match to the service's municipality. The element is
    // mandatory, so with no value it is written empty and an alert is raised, while GerarXml still
    // returns true.
    EXPECT_NE(x.find("<CodigoMunicipio></CodigoMunicipio></Servico>"), std::string::npos) << x;
    bool alerta = false;
    for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
      alerta |= w.ListaDeAlertas()[i].find("Nenhum valor informado") != std::string::npos;
    EXPECT_TRUE(alerta);
  }
  TNFSeW_ABRASFv1 w(nfse_, *p_);
  // The setting has to be in place before generating. With it the same empty taker yields an empty
  // Tomador element instead of nothing.
  w.GerarTagTomadorMesmoVazia = true;
  EXPECT_NE(Gerar(w).find("<Tomador></Tomador>"), std::string::npos);
}

TEST(NFSeWriterABRASF1Codes, ItemCodeAndRateForms) {
  // The formatted form pads the code to four digits and splits it in pairs: 107 becomes 0107 and
  // then 01.07, an empty code becomes 00.00, and six digits give three pairs. The plain form drops
  // the dot, the forms without a left zero turn 107 into 1.07 or 107, and filsNaoSeAplica hands
  // even x1.7 back untouched.
  struct Caso { const char* codigo; TFormatoItemListaServico f; const char* esperado; };
  const Caso casos[] = {
      {"1401", filsComFormatacao, "14.01"},          {"140101", filsComFormatacao, "14.01.01"},
      {"107", filsComFormatacao, "01.07"},           {"", filsComFormatacao, "00.00"},
      {"14.01", filsSemFormatacao, "1401"},          {"107", filsComFormatacaoSemZeroEsquerda, "1.07"},
      {"107", filsSemFormatacaoSemZeroEsquerda, "107"}, {"x1.7", filsNaoSeAplica, "x1.7"},
  };
  for (const auto& c : casos) EXPECT_EQ(TNFSeW_ABRASFv1::FormatarItemServico(c.codigo, c.f), c.esperado) << c.codigo;
  // The second argument picks the form of the result: false for percent, true for a fraction. A
  // rate already in that form is kept, so 5 stays 5 and 0.05 becomes 5 with false, while 5 becomes
  // 0.05 with true.
  EXPECT_DOUBLE_EQ(TNFSeW_ABRASFv1::NormatizarAliquota(0.05, false), 5);
  EXPECT_DOUBLE_EQ(TNFSeW_ABRASFv1::NormatizarAliquota(5, false), 5);
  EXPECT_DOUBLE_EQ(TNFSeW_ABRASFv1::NormatizarAliquota(5, true), 0.05);
  EXPECT_DOUBLE_EQ(TNFSeW_ABRASFv1::NormatizarAliquota(0.05, true), 0.05);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The switches of the ABRASF 2 RPS that municipal layouts turn: the second
// positions, a Servico of values only, the city name and the intermediary.
TEST_F(NFSeWriterABRASF1, TheAbrasf2SwitchesMoveAddAndHideElements) {
  nfse_.Tomador.Endereco.CodigoMunicipio = "3550308";
  nfse_.Tomador.Endereco.Bairro = "Centro";
  nfse_.Tomador.IdentificacaoTomador.InscricaoEstadual = "110042490114";
  nfse_.Servico.CodigoTributacaoMunicipio = "0107";
  nfse_.InformacoesComplementares = "Obra 12";
  nfse_.Intermediario.Identificacao.CpfCnpj = "55666777000199";
  nfse_.Intermediario.RazaoSocial = "Agencia";
  nfse_.Intermediario.CodigoMunicipio = "3550308";
  // Every row runs on the same filled note, so differences between rows come from their settings
  // and version. In the row of second positions, -1 closes the usual place of the CEP and of the
  // tax code, and 0 opens the later one. The state registration has two places of its own: _1 puts
  // it inside IdentificacaoTomador and _2 at the end of Tomador.
  const TCasoV2 casos[] = {
      {"defaults", {}, ve202,
       {"</Tomador><Intermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>55666777000199</Cnpj></CpfCnpj>"
        "</IdentificacaoIntermediario><RazaoSocial>Agencia</RazaoSocial></Intermediario>",
        "<CodigoTributacaoMunicipio>0107</CodigoTributacaoMunicipio><Discriminacao>"},
       {"InscricaoEstadual", "InformacoesComplementares", "CidadeNome"}},
      {"2.04 writes the intermediary's municipality under the layout's name", {{"TagIntermediario", "IntermediarioServico"}},
       ve204, {"<RazaoSocial>Agencia</RazaoSocial><CodigoMunicipio>3550308</CodigoMunicipio></IntermediarioServico>"}, {}},
      {"values only", {{"GerarTagServicos", "0"}}, ve202, {"</Valores></Servico>"}, {"<IssRetido>", "<Discriminacao>"}},
      {"second positions",
       {{"NrOcorrInscEstTomador_2", "0"}, {"NrOcorrCepTomador", "-1"}, {"NrOcorrCepTomador_2", "0"},
        {"NrOcorrCodTribMun_1", "-1"}, {"NrOcorrCodTribMun_2", "0"}, {"NrOcorrInformacoesComplemetares", "0"}},
       ve202,
       {"<InscricaoEstadual>110042490114</InscricaoEstadual></Tomador>", "<Bairro>Centro</Bairro><Cep>01000000</Cep>",
        "<CodigoMunicipio>3550308</CodigoMunicipio><CodigoTributacaoMunicipio>0107</CodigoTributacaoMunicipio>",
        "<InformacoesComplementares>Obra 12</InformacoesComplementares>"},
       {"</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio><CodigoTributacaoMunicipio>0107"
        "</CodigoTributacaoMunicipio><Discriminacao>"}},
      {"registration in the identification", {{"NrOcorrInscEstTomador_1", "0"}}, ve202,
       {"<InscricaoEstadual>110042490114</InscricaoEstadual></IdentificacaoTomador>"}, {}},
  };
  VerificarV2(casos);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The city name is the name the services table gives the taker's code read
// as a number: a code that is no number ("35.50308") names no city.
TEST_F(NFSeWriterABRASF1, TheCityNameIsTheNameOfTheCodeReadAsANumber) {
  const struct {
    const char* codigo;
    bool comNome;
  } casos[] = {{"3550308", true}, {"35.50308", false}};
  for (const auto& c : casos) {
    TNFSe n = nfse_;
    n.Tomador.Endereco.CodigoMunicipio = c.codigo;
    TNFSeW_ABRASFv2 w(n, *p_);
    w.VersaoNFSe = ve202;
    // The table the provider hands its writer: the component's services file.
    w.IniParams = &c_->Configuracoes().Geral().IniParams();
    // The city name is not written by default, so the setting must be opened before the lookup can
    // show in the XML.
    ASSERT_TRUE(w.DefinirOpcao("NrOcorrCidadeNome", "0"));
    EXPECT_TRUE(w.GerarXml());
    const std::string x = w.Document().Xml();
    // This compares whether the name was found with whether it was expected, so one line serves
    // both rows. For the code that is no number it proves that the name is absent, not that the
    // element is.
    EXPECT_EQ(x.find("<CidadeNome>Sao Paulo</CidadeNome>") != std::string::npos, c.comNome) << c.codigo << "\n" << x;
  }
}

// The elements only some municipal layouts write: none with the defaults,
// each at its place once its row asks for it.
TEST_F(NFSeWriterABRASF1, TheAbrasf2OptionalElementsAppearOnlyWhenTheRowAsks) {
  nfse_.Tomador.Endereco.CodigoMunicipio = "3550308";
  nfse_.Tomador.Endereco.CodigoPais = 1058;
  nfse_.Tomador.Endereco.TipoLogradouro = "Rua";
  nfse_.Tomador.Contato.Telefone = "(11) 5555-0000";
  nfse_.Tomador.Contato.DDD = "11";
  nfse_.Tomador.Contato.TipoTelefone = "CO";
  // This municipality differs from the taker's and the service's, so the expected IdCidade of
  // 3106200 can come only from the provider's address.
  nfse_.Prestador.Endereco.CodigoMunicipio = "3106200";
  nfse_.NaturezaOperacao = no2;
  nfse_.PercentualCargaTributaria = 12.5;
  nfse_.ValorCargaTributariaMunicipal = 3;
  // The numbers from here to the free text run from 4 to 9, each different, so two fields written
  // in each other's place would fail the test.
  nfse_.TipoNota = 4;
  nfse_.SiglaUF = "MG";
  nfse_.EspecieDocumento = 5;
  nfse_.SerieTalonario = 6;
  nfse_.FormaPagamento = 7;
  nfse_.NumeroParcelas = 8;
  nfse_.OutrasInformacoes = "Pedido 9";
  auto& v = nfse_.Servico.Valores;
  v.BaseCalculo = 90;
  v.IrrfIndenizacao = 1.5;
  // Unlike the ISS rate, the rates of these taxes are expected as they were given: 0.65 is written
  // as 0.6500 and not turned into 65. The CSLL withholding is left unset on purpose of the row
  // below, which expects its code 2 beside the 1 of PIS and CPP.
  v.ValorPis = 0.65;
  v.AliquotaPis = 0.65;
  v.RetidoPis = snSim;
  v.AliquotaCsll = 1;
  v.ValorCsll = 1;
  v.AliquotaCpp = 2;
  v.RetidoCpp = snSim;
  v.ValorCpp = 2;
  v.ValorTaxaTurismo = 4;
  v.QtdeDiaria = 2;
  v.tribMun.tpImunidade = timTemplos;
  // The first row uses the fully filled note, so what keeps the listed elements out is their
  // settings and not a lack of data. The later rows open one group of settings each and expect
  // long runs of adjacent tags, which fixes the order of the elements as well as their values.
  const TCasoV2 casos[] = {
      {"defaults", {}, ve202,
       {"<InfDeclaracaoPrestacaoServico Id=\"Dec_0015A\"><Rps>", "<Valores><ValorServicos>100.00</ValorServicos>",
        "<Telefone>1155550000</Telefone></Contato>", "<Endereco><Endereco>Rua A</Endereco><CodigoMunicipio>"},
       {"NaturezaOperacao", "CargaTributaria", "TipoNota", "SiglaUF", "IdCidade", "EspecieDocumento", "SerieTalonario",
        "FormaPagamento", "NumeroParcelas", "BaseCalculoCRS", "IrrfIndenizacao", "AliquotaPis", "RetidoPis",
        "AliquotaCsll", "Cpp", "ValorTTS", "QuantDiarias", "TipoLogradouro", "<Logradouro>", "<Ddd>",
        "TipoTelefone", "OutrasInformacoes", "TpImunidade", "EnderecoExterior"}},
      {"declaration",
       {{"NrOcorrNaturezaOperacao", "1"}, {"NrOcorrPercCargaTrib", "0"}, {"NrOcorrValorCargaTribMun", "0"},
        {"NrOcorrTipoNota", "1"}, {"NrOcorrSiglaUF", "1"}, {"NrOcorrIdCidade", "1"}, {"NrOcorrEspDoc", "1"},
        {"NrOcorrSerieTal", "1"}, {"NrOcorrFormaPag", "1"}, {"NrOcorrNumParcelas", "1"}},
       ve202,
       {"</Tomador><NaturezaOperacao>2</NaturezaOperacao><OptanteSimplesNacional>",
        "</IncentivoFiscal><PercentualCargaTributaria>12,5</PercentualCargaTributaria>"
        "<ValorCargaTributariaMunicipal>3</ValorCargaTributariaMunicipal><TipoNota>4</TipoNota><SiglaUF>MG</SiglaUF>"
        "<IdCidade>3106200</IdCidade><EspecieDocumento>5</EspecieDocumento><SerieTalonario>6</SerieTalonario>"
        "<FormaPagamento>7</FormaPagamento><NumeroParcelas>8</NumeroParcelas></InfDeclaracaoPrestacaoServico>"},
       {}},
      {"values",
       {{"NrOcorrBaseCalcCRS", "0"}, {"NrOcorrIrrfInd", "0"}, {"NrOcorrAliquotaPis", "0"}, {"NrOcorrRetidoPis", "1"},
        {"NrOcorrAliquotaCsll", "0"}, {"NrOcorrRetidoCsll", "1"}, {"NrOcorrAliquotaCpp", "0"}, {"NrOcorrRetidoCpp", "1"},
        {"NrOcorrValorCpp", "0"}, {"NrOcorrValorTTS", "0"}, {"NrOcorrQuantDiarias", "0"}},
       ve202,
       {"<Valores><BaseCalculoCRS>90.00</BaseCalculoCRS><IrrfIndenizacao>1.50</IrrfIndenizacao>"
        "<ValorServicos>100.00</ValorServicos><AliquotaPis>0.6500</AliquotaPis><RetidoPis>1</RetidoPis>"
        "<ValorPis>0.65</ValorPis><AliquotaCsll>1.0000</AliquotaCsll><RetidoCsll>2</RetidoCsll>"
        "<ValorCsll>1.00</ValorCsll><AliquotaCpp>2.0000</AliquotaCpp><RetidoCpp>1</RetidoCpp>"
        "<ValorCpp>2.00</ValorCpp><ValorIss>5.00</ValorIss><ValorTTS>4.00</ValorTTS>"
        "<QuantDiarias>2.00</QuantDiarias>"},
       {"AliquotaCofins", "RetidoIr"}},
      {"taker and service",
       {{"NrOcorrTipoLogradouro", "0"}, {"NrOcorrLogradouro", "0"}, {"NrOcorrDDD", "0"}, {"NrOcorrTipoTelefone", "0"},
        {"NrOcorrOutrasInformacoes_2", "0"}, {"NrOcorrTpImunidade", "0"}, {"NrMinExigISS", "1"},
        {"NrMaxExigISS", "2"}},
       ve202,
       {"<Endereco><Endereco>Rua A</Endereco><TipoLogradouro>Rua</TipoLogradouro><Logradouro>Rua A</Logradouro>"
        "<CodigoMunicipio>",
        "<Telefone>1155550000</Telefone><Ddd>11</Ddd><TipoTelefone>CO</TipoTelefone></Contato>",
        "</ExigibilidadeISS><OutrasInformacoes>Pedido 9</OutrasInformacoes><TpImunidade>2</TpImunidade>"},
       {}},
      {"no Rps group, no identifier attribute", {{"GerarTagRps", "0"}, {"GerarIDDeclaracao", "0"}}, ve202,
       {"<InfDeclaracaoPrestacaoServico><Competencia>"}, {"<Rps>", "Id="}},
  };
  VerificarV2(casos);
  TNFSeW_ABRASFv2 w(nfse_, *p_);
  // A setting that cannot be used is refused with false instead of an exception: text that is no
  // number, and 2 for an occurrence, where the rows above use -1, 0 and 1. The same 2 is accepted
  // for NrMaxExigISS, so the range depends on the setting.
  EXPECT_FALSE(w.DefinirOpcao("NrMaxExigISS", "x"));
  EXPECT_FALSE(w.DefinirOpcao("NrOcorrTipoNota", "2"));
}

// The 2.04 layout gives a taker of another country its foreign address in
// place of Endereco; a Brazilian taker, or one whose country is not given,
// keeps Endereco, and the other versions never write it.
TEST_F(NFSeWriterABRASF1, TheAbrasf204ForeignTakerGetsTheForeignAddress) {
  // The municipality is a Brazilian one in every row, so the country code and the layout version
  // alone decide which address is written.
  nfse_.Tomador.Endereco.CodigoMunicipio = "3550308";
  const std::string exterior =
      "<EnderecoExterior><CodigoPais>1600</CodigoPais><EnderecoCompletoExterior>Rua A</EnderecoCompletoExterior>"
      "</EnderecoExterior>";
  struct TCaso {
    TVersaoNFSe versao;
    int pais;
    bool exteriorEsperado;
  } casos[] = {{ve204, 1600, true}, {ve204, 1058, false}, {ve204, 0, false}, {ve203, 1600, false}, {ve202, 1600, false}};
  for (const auto& c : casos) {
    TNFSe n = nfse_;
    n.Tomador.Endereco.CodigoPais = c.pais;
    TNFSeW_ABRASFv2 w(n, *p_);
    w.VersaoNFSe = c.versao;
    EXPECT_TRUE(w.GerarXml());
    const std::string x = w.Document().Xml();
    EXPECT_EQ(x.find(exterior) != std::string::npos, c.exteriorEsperado) << c.versao << " " << c.pais << "\n" << x;
    // This is the reverse of the check above, so each row must hold exactly one of the two address
    // forms.
    EXPECT_EQ(x.find("<Endereco><Endereco>Rua A") != std::string::npos, !c.exteriorEsperado) << x;
  }
}

// A taker's address holding its state alone is still written, with the state.
TEST_F(NFSeWriterABRASF1, Abrasf2TakerAddressWithOnlyItsState) {
  TNFSe n = nfse_;
  n.Tomador.Endereco = TEndereco();
  n.Tomador.Endereco.UF = "SP";
  TNFSeW_ABRASFv2 w(n, *p_);
  w.VersaoNFSe = ve202;
  EXPECT_TRUE(w.GerarXml());
  const std::string x = w.Document().Xml();
  const size_t e = x.find("<RazaoSocial>Cliente</RazaoSocial><Endereco>");
  // The position found is where the next search starts, so the test has to stop here if the
  // address is missing. Starting there makes sure the state is the one in the taker's address.
  ASSERT_NE(e, std::string::npos) << x;
  EXPECT_NE(x.find("<Uf>SP</Uf>", e), std::string::npos) << x;
  // With the state cleared as well the address has nothing left, and the Endereco group must
  // vanish. A new writer is used so that nothing of the first document remains.
  n.Tomador.Endereco.UF.clear();
  TNFSeW_ABRASFv2 w2(n, *p_);
  w2.VersaoNFSe = ve202;
  EXPECT_TRUE(w2.GerarXml());
  EXPECT_EQ(w2.Document().Xml().find("<RazaoSocial>Cliente</RazaoSocial><Endereco>"), std::string::npos)
      << w2.Document().Xml();
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// Both layouts take the description from the items only when a
// consolidation form is set.
TEST_F(NFSeWriterABRASF1, ItemsRewriteTheDescriptionWhenAFormIsSet) {
  auto& i = nfse_.Servico.ItemServico.New();
  i.Descricao = "Consultoria";
  for (int versao : {1, 2}) {
    for (auto f : {fdNenhum, fdConsolidado}) {
      // The writer puts the consolidated text back into the note, so each round needs a copy that
      // still has the original description.
      TNFSe n = nfse_;
      std::unique_ptr<TNFSeWClass> w;
      if (versao == 1) w = std::make_unique<TNFSeW_ABRASFv1>(n, *p_);
      else w = std::make_unique<TNFSeW_ABRASFv2>(n, *p_);
      w->FormatoDiscriminacao = f;
      ASSERT_TRUE(w->GerarXml());
      const std::string x = w->Document().Xml();
      // The items replace the original description rather than being added to it, and the
      // provider's line-break text comes before the item, even when there is just one.
      const std::string esperado = f == fdNenhum ? "Servico" : p_->ConfigGeral().QuebradeLinha + "Consultoria";
      EXPECT_EQ(n.Servico.Discriminacao, esperado) << versao;
      EXPECT_NE(x.find("<Discriminacao>" + esperado + "</Discriminacao>"), std::string::npos) << versao << x;
    }
  }
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// A provider of the ABRASF 2 layout with codes of its own, the liability of
// the ISS included ("X" for a code that is not a number).
class TProvedorCodigos2 : public TProvedorCodigos {
 public:
  using TProvedorCodigos::TProvedorCodigos;
  // The writer needs a number for this code, so X makes GerarXml throw EConvertError, as the end
  // of the next test shows.
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS v) override { return v == exiExigivel ? "9" : "X"; }
};

// Who withholds is written whatever the ISS situation (only a provider code
// left empty keeps it out); every coded element takes the provider's code.
TEST_F(NFSeWriterABRASF1, Abrasf2CodesComeFromTheProviderAndTheWithholderIsAlwaysWritten) {
  nfse_.Servico.Valores.IssRetido = stNormal;
  {
    TNFSeW_ABRASFv2 w(nfse_, *p_);
    ASSERT_TRUE(w.GerarXml());
    const std::string x = w.Document().Xml();
    EXPECT_NE(x.find("<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"), std::string::npos) << x;
    EXPECT_NE(x.find("<ExigibilidadeISS>1</ExigibilidadeISS>"), std::string::npos) << x;
  }
  {
    TNFSe semResponsavel = nfse_;
    // With rtNenhum the provider's code is empty and the element is left out; the untouched
    // default in the block above gives 1.
    semResponsavel.Servico.ResponsavelRetencao = rtNenhum;
    TNFSeW_ABRASFv2 w(semResponsavel, *p_);
    ASSERT_TRUE(w.GerarXml());
    EXPECT_EQ(w.Document().Xml().find("ResponsavelRetencao"), std::string::npos);
  }
  TProvedorCodigos2 p(*c_);
  p.Configuracao();
  nfse_.StatusRps = srCancelado;
  nfse_.OptanteSimplesNacional = snSim;
  nfse_.Servico.ExigibilidadeISS = exiExigivel;
  {
    TNFSe n = nfse_;
    TNFSeW_ABRASFv2 w(n, p);
    ASSERT_TRUE(w.GerarXml());
    const std::string x = w.Document().Xml();
    for (const char* s : {"<Tipo>R</Tipo>", "<Status>C</Status>", "<IssRetido>T</IssRetido>",
                          "<ExigibilidadeISS>9</ExigibilidadeISS>", "<OptanteSimplesNacional>S</OptanteSimplesNacional>",
                          "<IncentivoFiscal>N</IncentivoFiscal>"})
      EXPECT_NE(x.find(s), std::string::npos) << s << " missing in " << x;
  }
  nfse_.Servico.ExigibilidadeISS = exiImunidade;
  TNFSeW_ABRASFv2 w(nfse_, p);
  EXPECT_THROW(w.GerarXml(), dfe::EConvertError);
}

// The building work: its code, else its record; the foreign taker's NIF
// only in the layouts that have it.
TEST_F(NFSeWriterABRASF1, Abrasf2BuildingWorkAndForeignTaxNumber) {
  nfse_.Tomador.Endereco.UF = "EX";
  // The tax number is set for every row. The 2.02 row must still leave NifTomador out, and the
  // 2.04 row must write it ahead of the name.
  nfse_.Tomador.IdentificacaoTomador.Nif = "FR123";
  struct TCaso {
    const char *obra, *art;
    TVersaoNFSe versao;
    const char *tem, *naoTem;
  } casos[] = {
      {"", "ART9", ve202, "<ConstrucaoCivil><Art>ART9</Art></ConstrucaoCivil>", "NifTomador"},
      {"OB1", "", ve203, "<ConstrucaoCivil><CodigoObra>OB1</CodigoObra></ConstrucaoCivil>", "<Art>"},
      {"", "", ve204, "<NifTomador>FR123</NifTomador><RazaoSocial>Cliente</RazaoSocial>", "ConstrucaoCivil"},
  };
  for (const auto& c : casos) {
    TNFSe n = nfse_;
    n.ConstrucaoCivil.CodigoObra = c.obra;
    n.ConstrucaoCivil.Art = c.art;
    TNFSeW_ABRASFv2 w(n, *p_);
    w.VersaoNFSe = c.versao;
    ASSERT_TRUE(w.GerarXml());
    const std::string x = w.Document().Xml();
    EXPECT_NE(x.find(c.tem), std::string::npos) << c.tem << "\n" << x;
    EXPECT_EQ(x.find(c.naoTem), std::string::npos) << c.naoTem;
    // The order is compared only in rows that have a building work. Without one the group is
    // absent, and its npos position would make the comparison fail.
    if (*c.obra || *c.art) EXPECT_LT(x.find("<ConstrucaoCivil>"), x.find("<OptanteSimplesNacional>"));
  }
}

TEST_F(NFSeWriterABRASF1, Abrasf2RpsNamesTheRpsItReplacesAndATakerAbroadItsCountry) {
  // The replaced RPS number is written with its digits alone, so RPS-14 comes out as 14.
  nfse_.RpsSubstituido.Numero = "RPS-14";
  nfse_.RpsSubstituido.Serie = "A";
  TNFSeW_ABRASFv2 w(nfse_, *p_);
  ASSERT_TRUE(w.GerarXml());
  const std::string x = w.Document().Xml();
  EXPECT_NE(x.find("<Status>1</Status><RpsSubstituido><Numero>14</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                   "</RpsSubstituido></Rps>"),
            std::string::npos) << x;
  // A rate given as a fraction is written in percent.
  EXPECT_NE(x.find("<Aliquota>5.0000</Aliquota>"), std::string::npos) << x;
  // Municipality 9999999: the country stands between the state and the CEP.
  EXPECT_NE(x.find("<CodigoPais>1600</CodigoPais><Cep>01000000</Cep></Endereco>"), std::string::npos) << x;

  // A taker in Brazil gets no country unless the layout always asks for it.
  TNFSe n = nfse_;
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CodigoPais = 1058;
  TNFSeW_ABRASFv2 b(n, *p_);
  ASSERT_TRUE(b.GerarXml());
  EXPECT_EQ(b.Document().Xml().find("<CodigoPais>1058"), std::string::npos) << b.Document().Xml();

  // The declaration's free text carries the provider's line-break text.
  p_->ConfigGeral().QuebradeLinha = ";";
  TNFSe o = nfse_;
  // The carriage return and line feed count as one break and give a single separator, not two.
  o.OutrasInformacoes = "linha 1\r\nlinha 2";
  TNFSeW_ABRASFv2 t(o, *p_);
  t.NrOcorrOutrasInformacoes = 0;
  ASSERT_TRUE(t.GerarXml());
  EXPECT_NE(t.Document().Xml().find("<OutrasInformacoes>linha 1;linha 2</OutrasInformacoes>"), std::string::npos)
      << t.Document().Xml();

  // The layout's dates are ten characters: a date and time is written with its alert.
  TNFSeW_ABRASFv2 h(nfse_, *p_);
  h.FormatoEmissao = dfe::tcDatHor;
  ASSERT_TRUE(h.GerarXml());
  bool alerta = false;
  for (int i = 0; i < h.ListaDeAlertas().Count(); ++i)
    alerta |= h.ListaDeAlertas()[i].find("Tamanho maior que o máximo permitido") != std::string::npos &&
              h.ListaDeAlertas()[i].find("Data e Hora de Emissão") != std::string::npos;
  EXPECT_TRUE(alerta);
}

// An alert names its field by the row's description, or by none where the
// layout gives none: the NBS code by its name, the total of the taxes bare.
TEST_F(NFSeWriterABRASF1, TheAbrasf2AlertsNameTheirFieldAsTheRowDescribesIt) {
  TNFSe n = nfse_;
  // Both values are too long for their fields, which raises one alert each. Generation still
  // succeeds, so the alert text is the only sign of it. The empty parentheses expected after
  // ValTotTributos are the missing description.
  n.Servico.CodigoNBS = "1234567890";
  n.Servico.Valores.ValorTotalTributos = 1e15;
  TNFSeW_ABRASFv2 w(n, *p_);
  ASSERT_TRUE(w.DefinirOpcao("NrOcorrValTotTrib", "0"));
  ASSERT_TRUE(w.GerarXml());
  std::string alertas;
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i) alertas += w.ListaDeAlertas()[i] + "\n";
  EXPECT_NE(alertas.find("/CodigoNbs(Código NBS) - Tamanho maior que o máximo permitido"), std::string::npos)
      << alertas;
  EXPECT_NE(alertas.find("/ValTotTributos() - Tamanho maior que o máximo permitido"), std::string::npos) << alertas;
}

}  // namespace
}  // namespace quinvo::nfse
