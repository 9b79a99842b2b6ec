// Agili against the loopback double: the declaration by hand from the
// layout, its code tables, its readers (RPS, NFS-e, INI), the plain XML
// messages and the vendor's answers. The send, queries and cancellation
// leave test-output/nfse-providers/agili/.
#include <gtest/gtest.h>

#include "nfse/providers/agili.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/text.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The value the suite is instantiated with, once, at the end of the file. The name generator there
// turns nome into the test name suffix, so it has to stay made of letters and digits, as
// GoogleTest requires.
struct TClasseAgili {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The namespace expected on the root of the declaration and of each request. It is compared as
// text, so one different character fails the tests that look at the start of a message.
constexpr const char* kNs = "http://www.agili.com.br/nfse_v_1.00.xsd";
// A key with no character that XML escapes, so kRps can hold it as it stands. The requests of the
// send and cancel tests carry the fixture's kWSChaveAcesso instead, which does need escaping.
constexpr const char* kChave32 = "0123456789abcdef0123456789abcdef";

// Fills the base note that kRps spells out and that the table cases alter. Several inputs are in
// another form than the output: the taker's 99.888.777/0001-61 is written as 99888777000161, the
// CEP 30110-000 as 30110000, the CNAE 6201501 as 62.0.1-5.01 and the item 0107 as 1.07. A changed
// value here needs the same change in kRps. Fields not named keep what n held, which the reader
// tests rely on.
void PreencherAgili(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  t.RazaoSocial = "Cliente";
  t.Endereco.TipoLogradouro = "Rua";
  t.Endereco.Endereco = "A";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3106200";
  t.Endereco.xMunicipio = "Belo Horizonte";
  t.Endereco.UF = "MG";
  t.Endereco.CodigoPais = 1058;
  t.Endereco.xPais = "Brasil";
  t.Endereco.CEP = "30110-000";
  t.Contato.Email = "a@b.com";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.MunicipioIncidencia = 3106200;
  n.Servico.UFPrestacao = "MG";
  auto& v = n.Servico.Valores;
  // The amounts agree with each other: 100.00 at a rate of 2.5 percent gives a tax of 2.50, so the
  // rate and the tax are the same number in the expected text.
  v.ValorServicos = v.BaseCalculo = v.ValorLiquidoNfse = 100;
  v.Aliquota = v.ValorIss = 2.5;
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Suporte";
  i.CodigoCnae = "6201501";
  i.CodServ = "0107";
  i.Quantidade = 1;
  i.ValorUnitario = 100;
}

// The declaration of PreencherAgili, by hand from the layout.
const std::string kRps =
    std::string("<Rps xmlns=\"") + kNs +
    "\"><InfDeclaracaoPrestacaoServico><IdentificacaoPrestador><ChaveDigital>" + kChave32 +
    "</ChaveDigital><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
    "</IdentificacaoPrestador><Rps><IdentificacaoRps><Numero>7</Numero><Serie>A</Serie><Tipo>-2</Tipo>"
    "</IdentificacaoRps><DataEmissao>2026-03-10</DataEmissao></Rps><DadosTomador><IdentificacaoTomador><CpfCnpj>"
    "<Cnpj>99888777000161</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial>"
    "<LocalEndereco>1</LocalEndereco><Endereco><TipoLogradouro>Rua</TipoLogradouro><Logradouro>A</Logradouro>"
    "<Numero>10</Numero><Bairro>Centro</Bairro><Municipio><CodigoMunicipioIBGE>3106200</CodigoMunicipioIBGE>"
    "<Descricao>Belo Horizonte</Descricao><Uf>MG</Uf></Municipio><Pais><CodigoPaisBacen>1058</CodigoPaisBacen>"
    "<Descricao>Brasil</Descricao></Pais><Cep>30110000</Cep></Endereco><Contato><Email>a@b.com</Email></Contato>"
    "</DadosTomador><OptanteSimplesNacional>0</OptanteSimplesNacional><OptanteMEISimei>0</OptanteMEISimei>"
    "<ISSQNRetido>0</ISSQNRetido><CodigoCnaeAtividadeEconomica>62.0.1-5.01</CodigoCnaeAtividadeEconomica>"
    "<ExigibilidadeISSQN><Codigo>-1</Codigo></ExigibilidadeISSQN><MunicipioPrestacaoServico><CodigoMunicipioIBGE>"
    "3106200</CodigoMunicipioIBGE><Uf>MG</Uf></MunicipioPrestacaoServico><MunicipioIncidencia><CodigoMunicipioIBGE>"
    "3106200</CodigoMunicipioIBGE><Uf>MG</Uf></MunicipioIncidencia><ValorServicos>100.00</ValorServicos>"
    "<ValorDescontos>0.00</ValorDescontos><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorInss>0.00"
    "</ValorInss><ValorIrrf>0.00</ValorIrrf><ValorCsll>0.00</ValorCsll><ValorOutrasRetencoes>0.00"
    "</ValorOutrasRetencoes><ValorIBS>0.00</ValorIBS><AliquotaIBS>0.00</AliquotaIBS><ValorCBS>0.00</ValorCBS>"
    "<AliquotaCBS>0.00</AliquotaCBS><ValorBaseIBSeCBS>0.00</ValorBaseIBSeCBS><ValorBaseCalculoISSQN>100.00"
    "</ValorBaseCalculoISSQN><AliquotaISSQN>2.50</AliquotaISSQN><ValorISSQNCalculado>2.50</ValorISSQNCalculado>"
    "<ValorISSQNRecolher>2.50</ValorISSQNRecolher><ValorDeducaoConstCivil>0.00</ValorDeducaoConstCivil>"
    "<ValorLiquido>100.00</ValorLiquido><ListaServico><DadosServico><Discriminacao>Suporte</Discriminacao>"
    "<CodigoCnae>62.0.1-5.01</CodigoCnae><ItemLei116>1.07</ItemLei116><Quantidade>1.0000</Quantidade>"
    "<ValorServico>100.00</ValorServico><ValorDesconto>0.00</ValorDesconto></DadosServico></ListaServico>"
    "<Versao>1.00</Versao></InfDeclaracaoPrestacaoServico></Rps>";

// A returned note (RPS number rps) as the vendor's answers hold it.
std::string Nfse(const std::string& numero, const std::string& rps, const std::string& situacao = "-8") {
  // The number also makes the authentication code: 900 gives CV900. ISSQNRetido is 1 with a
  // calculated tax of 2.50, so a note read from here has 2.50 withheld unless the test removes
  // that element. An empty situacao leaves the whole SituacaoNfse group out instead of writing an
  // empty code.
  return "<Nfse><Numero>" + numero + "</Numero><CodigoAutenticidade>CV" + numero +
         "</CodigoAutenticidade><DataEmissao>2026-03-10T11:00:00</DataEmissao>" +
         (situacao.empty() ? "" : "<SituacaoNfse><Codigo>" + situacao + "</Codigo></SituacaoNfse>") +
         "<DeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>-2</Tipo></IdentificacaoRps></Rps><ISSQNRetido>1</ISSQNRetido>"
         "<ValorServicos>100.00</ValorServicos><ValorISSQNCalculado>2.50</ValorISSQNCalculado>"
         "</DeclaracaoPrestacaoServico></Nfse>";
}

// The fixture of the tests below: it gives the shared NFSeOwn the path, the base note and the key
// of this provider, and adds shortcuts for an XML answer and for a declaration with a fixed key.
// The component c_ and the double mock_ come from the base.
class NFSeAgili : public NFSeOwn<TClasseAgili> {
 protected:
  // The same path begins the route keys given to mock_->Cenario, as in "POST /agili", so a change
  // here has to reach those strings too.
  std::string Caminho() const override { return "/agili"; }
  void SetUp() override {
    // The base goes first because the next line already uses the component c_.
    NFSeOwn<TClasseAgili>::SetUp();
    // Written as UnidadeGestora at the head of the requests. A test that replaces c_ has to set it
    // again.
    c_->Configuracoes().Geral().CNPJPrefeitura = "18715383000140";
  }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherAgili(n, rps); }
  // The key in its raw form; in a request it appears XML-escaped inside ChaveDigital.
  std::vector<std::string> Segredos() const override { return {kWSChaveAcesso}; }
  json Xml(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/xml"); }
  // Builds the declaration of n with the fixed key in place of the fixture's. The key stays in c_
  // afterwards, so a test that needs kWSChaveAcesso in the document calls Documento directly, as
  // NoFileLeftHoldsTheKey does.
  std::string Gerado(TNFSe& n, std::string* alertas = nullptr) {
    // Has to come before Documento, because ChaveDigital is written from the issuer's
    // configuration and not from the note.
    c_->Configuracoes().Geral().Emitente.WSChaveAcesso = kChave32;
    return Documento(n, alertas);
  }
};

// Compares one full declaration, then checks altered copies of the same note by fragments, then
// the two limits: too many items, which gives an alert, and a retention with nobody responsible,
// which throws.
TEST_P(NFSeAgili, TheDeclarationFollowsTheLayout) {
  TNFSe n;
  PreencherAgili(n, "7");
  std::string alertas;
  // A comparison of the whole text, so element order, zero amounts written as 0.00 and the number
  // of decimals all count: Quantidade has four, as in 1.0000, and the amounts two.
  EXPECT_EQ(Gerado(n, &alertas), kRps);
  // The identifier is the RPS number followed by its series: 7 and A give 7A.
  EXPECT_EQ(n.InfID.ID, "7A");
  // The two-character codes are above the layout's size of one: an alert, written whole.
  EXPECT_NE(alertas.find("Tipo"), std::string::npos) << alertas;

  // One change to the base note with a fragment the declaration must contain and one it must not.
  // An empty fragment means that side is not checked.
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::string contem, falta;
  };
  // Fragments that span two elements also check their neighbours and order. In the exemption case
  // ValorServicos directly follows ExigibilidadeISSQN, which shows that both municipality groups
  // are gone. In the estimate case the regime has to come right before OptanteSimplesNacional.
  const TCaso casos[] = {
      {"no taker", [](TNFSe& x) { x.Tomador = {}; }, "<DadosTomador></DadosTomador>", "LocalEndereco"},
      {"a taker abroad", [](TNFSe& x) { x.Tomador.Endereco.UF = "EX"; },
       "<RazaoSocial>Cliente</RazaoSocial><LocalEndereco>2</LocalEndereco><EnderecoExterior><Descricao>A</Descricao>"
       "<Pais><CodigoPaisBacen>1058</CodigoPaisBacen>",
       "IdentificacaoTomador"},
      {"an estimate regime", [](TNFSe& x) { x.RegimeEspecialTributacao = retEstimativa; },
       "<RegimeEspecialTributacao><Codigo>-2</Codigo></RegimeEspecialTributacao><OptanteSimplesNacional>", ""},
      {"a regime without a code", [](TNFSe& x) { x.RegimeEspecialTributacao = retMicroempresaMunicipal; }, "",
       "RegimeEspecialTributacao"},
      {"a retention by the provider", [](TNFSe& x) {
         // Two fields work together here: stRetencao turns ISSQNRetido to 1 and rtPrestador
         // selects the code -3. In the next case stSubstituicao leaves ISSQNRetido at 0 and still
         // gives a responsible party, with the code -1.
         x.Servico.Valores.IssRetido = stRetencao; x.Servico.ResponsavelRetencao = rtPrestador; },
       "<ISSQNRetido>1</ISSQNRetido><ResponsavelISSQN><Codigo>-3</Codigo></ResponsavelISSQN>", ""},
      {"a substitution", [](TNFSe& x) { x.Servico.Valores.IssRetido = stSubstituicao; },
       "<ISSQNRetido>0</ISSQNRetido><ResponsavelISSQN><Codigo>-1</Codigo>", ""},
      {"a MEI optant", [](TNFSe& x) { x.OptanteMEISimei = snSim; }, "<OptanteMEISimei>1</OptanteMEISimei>",
       "MunicipioIncidencia"},
      {"an exemption", [](TNFSe& x) { x.Servico.ExigibilidadeISS = exiIsencao; },
       "<ExigibilidadeISSQN><Codigo>-3</Codigo></ExigibilidadeISSQN><ValorServicos>", "MunicipioIncidencia"},
      {"a Simples Nacional optant", [](TNFSe& x) { x.OptanteSimplesNacional = snSim; }, "", "ValorISSQNRecolher"},
      // The layout's construction deduction is zero whatever the note holds.
      {"deductions", [](TNFSe& x) { x.Servico.Valores.ValorDeducoes = 12.5; },
       "<ValorDeducaoConstCivil>0.00</ValorDeducaoConstCivil>", "12.50"},
      {"a replaced note and a work", [](TNFSe& x) {
         // The letter and the hyphen are dropped on writing, so N-55 becomes 55. The element
         // belongs between the provider's identification and the inner Rps.
         x.NfseSubstituida = "N-55"; x.ConstrucaoCivil.CodigoObra = "OB1"; },
       "</IdentificacaoPrestador><NfseSubstituida>55</NfseSubstituida><Rps>", ""},
      {"an intermediary", [](TNFSe& x) { x.Intermediario.RazaoSocial = "Inter"; },
       "</DadosTomador><Intermediario><IdentificacaoIntermediario><CpfCnpj><Cpf></Cpf></CpfCnpj>"
       "</IdentificacaoIntermediario><RazaoSocial>Inter</RazaoSocial></Intermediario>",
       ""},
  };
  // Each case starts from a newly filled note, so a change made by one case cannot reach the next.
  for (const auto& k : casos) {
    TNFSe x;
    PreencherAgili(x, "7");
    k.ajuste(x);
    const std::string d = Gerado(x);
    if (!k.contem.empty()) EXPECT_NE(d.find(k.contem), std::string::npos) << k.nome << ": " << d;
    // The guard is needed: searching for an empty string finds it at position 0, never npos, so
    // without the test on empty() a case with no forbidden fragment would fail.
    if (!k.falta.empty()) EXPECT_EQ(d.find(k.falta), std::string::npos) << k.nome << ": " << d;
  }

  // Eleven items: eleven DadosServico and one alert.
  TNFSe onze;
  // The base note already has one item, so the ten added by the loop make eleven.
  PreencherAgili(onze, "7");
  for (int i = 0; i < 10; ++i) onze.Servico.ItemServico.New().Descricao = "x";
  const std::string d = Gerado(onze, &alertas);
  // Going over the maximum does not cut the list: the items are all written and the excess is
  // reported in the alerts.
  EXPECT_EQ(text::CountOf(d, "<DadosServico>"), 11u);
  EXPECT_NE(alertas.find("Máximo 10"), std::string::npos) << alertas;

  // A retention without anybody responsible has no code: the note is refused.
  TNFSe semResponsavel;
  // This note differs from the provider retention case in the responsible party alone, so the
  // exception can be put down to rtNenhum.
  PreencherAgili(semResponsavel, "7");
  semResponsavel.Servico.Valores.IssRetido = stRetencao;
  semResponsavel.Servico.ResponsavelRetencao = rtNenhum;
  try {
    Gerado(semResponsavel);
    // Reached only if Gerado returned normally. The test uses try and catch instead of
    // EXPECT_THROW because it also compares the message.
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    // The message names the type and the value refused, and is compared whole.
    EXPECT_STREQ(e.what(), "Valor inválido para TnfseResponsavelRetencao: rtNenhum");
  }
}

// Covers what depends on configuration: the layout version, the Params of a municipality, the
// formatting helpers and the code tables. The extra components are built beside c_, which stays as
// SetUp left it.
TEST_P(NFSeAgili, VersionsParametersAndCodeFormats) {
  TNFSe n;
  PreencherAgili(n, "7");
  // Read by the 1.01 check just below, where it is written without a mask as 0107 while the CNAE
  // next to it gets its dots and hyphen.
  n.Servico.CodigoTributacaoMunicipio = "0107";
  // 1.01: the municipal code, then the CNAE.
  auto v101 = Componente(mock_->Url(Caminho()), "1.01");
  std::string x, a;
  // Calls the provider directly, which hands back the XML in x and the alerts in a; both strings
  // are reused by the calls that follow.
  v101->Provider()->GerarXml(n, x, a);
  EXPECT_NE(x.find("<ISSQNRetido>0</ISSQNRetido><CodigoAtividadeEconomica>0107</CodigoAtividadeEconomica>"
                   "<CodigoCnae>62.0.1-5.01</CodigoCnae><ExigibilidadeISSQN>"),
            std::string::npos)
      << x;
  // The RPS type's two-character code is over its size: the alert names the field.
  EXPECT_NE(a.find("Tipo do RPS"), std::string::npos) << a;
  // Another activity element and no CNAE nor item in the services.
  auto p = Componente(mock_->Url(Caminho()), "1.00",
                      "Params=NaoGerarTag:CodigoCnae,ItemLei116|NomeTagAtividadeEconomica:Outro\n");
  // With 107 set, the component here writes 01.07: four digits with a leading zero and a dot. The
  // one built next, with NaoFormatarItemServico, writes the four digits without the dot, 0107.
  n.Servico.ItemListaServico = "107";
  p->Provider()->GerarXml(n, x, a);
  EXPECT_NE(x.find("<ItemLei116AtividadeEconomica>01.07</ItemLei116AtividadeEconomica>"), std::string::npos) << x;
  // The closing bracket is part of the search on purpose. Without it the text would also match
  // longer element names that start the same way.
  EXPECT_EQ(x.find("<CodigoCnae>"), std::string::npos) << x;
  // Here the bracket decides the result: the document does hold ItemLei116AtividadeEconomica, as
  // checked two lines above, and a search for the bare prefix would find it.
  EXPECT_EQ(x.find("<ItemLei116>"), std::string::npos) << x;
  // The item as the municipality's Params format it.
  auto sem = Componente(mock_->Url(Caminho()), "1.00",
                        "Params=NomeTagAtividadeEconomica:Outro|NaoFormatarItemServico:\n");
  sem->Provider()->GerarXml(n, x, a);
  EXPECT_NE(x.find("<ItemLei116AtividadeEconomica>0107</ItemLei116AtividadeEconomica>"), std::string::npos) << x;

  // One input with its expected result in each helper: cnae from FormatarCnae, item from
  // FormatarItemLei116 on writing, and lido from NormatizarItemLei116 on reading.
  struct TFormato {
    const char* entrada;
    const char* cnae;
    const char* item;
    const char* lido;
  };
  // Writing drops leading zeros and reading restores them: 0107 is written 1.07 and read 01.07. A
  // lone 7 is written unchanged but read as chapter 07 with the subitem 01. The CNAE mask needs
  // seven digits; shorter input comes back as its digits, so 1.07 gives 107. Empty input is
  // written as 0 and read as 00.01.
  const TFormato formatos[] = {
      {"1234567", "12.3.4-5.67", "12345.67", "1234567"},  // 7 digits: masked; read: above 9999 is kept as digits
      {"0107", "0107", "1.07", "01.07"},
      {"1401", "1401", "14.01", "14.01"},
      {"7", "7", "7", "07.01"},
      {"1.07", "107", "1.07", "01.07"},
      {"", "", "0", "00.01"},
  };
  for (const auto& f : formatos) {
    EXPECT_EQ(TNFSeW_Agili::FormatarCnae(f.entrada), f.cnae) << f.entrada;
    EXPECT_EQ(TNFSeW_Agili::FormatarItemLei116(f.entrada), f.item) << f.entrada;
    if (std::string(f.entrada).size() < 7) EXPECT_EQ(TNFSeR_Agili::NormatizarItemLei116(f.entrada), f.lido) << f.entrada;
  }

  // The code tables both ways; a code not in a table gives its first value.
  auto& prov = *c_->Provider();
  // The conversions report through this flag whether the code was in the table. The returned value
  // alone cannot tell, because an unknown code also yields a valid one.
  bool ok = true;
  EXPECT_EQ(prov.StrToExigibilidadeISS(ok, "-7"), exiSuspensaProcessoAdministrativo);
  EXPECT_TRUE(ok);
  EXPECT_EQ(prov.ExigibilidadeISSToStr(exiISSFixo), "-8");
  // The table is not symmetric: -8 is written for exiISSFixo just above, but on reading it counts
  // as unknown and gives exiExigivel with the flag false.
  EXPECT_EQ(prov.StrToExigibilidadeISS(ok, "-8"), exiExigivel);
  EXPECT_FALSE(ok);
  EXPECT_EQ(prov.StrToRegimeEspecialTributacao(ok, "-6"), retMicroempresarioEmpresaPP);
  EXPECT_EQ(prov.RegimeEspecialTributacaoDescricao(retCooperativa), "4 - Cooperativa");
  EXPECT_EQ(prov.StrToTipoRPS(ok, "-5"), trCupom);
  // A positive 1 is not one of the provider's negative codes, so the first value comes back with
  // the flag false.
  EXPECT_EQ(prov.StrToTipoRPS(ok, "1"), trRPS);
  EXPECT_FALSE(ok);
  EXPECT_EQ(prov.StrToResponsavelRetencao(ok, "-2"), rtIntermediario);
  // An unknown answer reads as no, again with the flag false, so 2 does not turn an option on.
  EXPECT_EQ(prov.StrToSimNao(ok, "2"), snNao);
  EXPECT_FALSE(ok);
}

TEST_P(NFSeAgili, TheReadersOfTheRpsTheNoteAndTheIni) {
  // Starts with the opposite of the expected type, so the check on tipo passes only if the reader
  // has set it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe rps;
  // An assertion and not an expectation, since the checks after it make no sense on a note that
  // was not read.
  ASSERT_TRUE(c_->Provider()->LerXML(kRps, rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(rps.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(rps.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(rps.InfID.ID, "7A");
  // The RPS carries a date without a time, which reads as midnight. The 10:00 of the base note is
  // therefore not recovered.
  EXPECT_EQ((rps.DataEmissaoRps), (dfe::EncodeDateTime(2026, 3, 10)));
  EXPECT_EQ(rps.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(rps.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
  EXPECT_EQ(rps.Tomador.Endereco.CodigoMunicipio, "3106200");
  EXPECT_EQ(rps.Tomador.Endereco.CodigoPais, 1058);
  // The CNAE keeps the mask it has in the XML, whereas the item is normalised: 1.07 in the text is
  // read as 01.07 on the next line.
  EXPECT_EQ(rps.Servico.CodigoCnae, "62.0.1-5.01");
  EXPECT_EQ(rps.Servico.ItemListaServico, "01.07");
  // A 1.00 declaration has no separate municipal code; the field receives the masked CNAE of the
  // activity.
  EXPECT_EQ(rps.Servico.CodigoTributacaoMunicipio, "62.0.1-5.01");
  EXPECT_EQ(rps.Servico.MunicipioIncidencia, 3106200);
  EXPECT_EQ(rps.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(rps.Servico.Valores.Aliquota, 2.5);
  // The total of the note and the total of the item are not elements of the XML: the reader fills
  // them, here 1 x 100 = 100 for the item.
  EXPECT_DOUBLE_EQ(rps.Servico.Valores.ValorTotalNotaFiscal, 100);
  ASSERT_EQ(rps.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(rps.Servico.ItemServico[0].ValorTotal, 100);

  // An RPS naming the note it replaces is still an RPS (told by its root).
  TNFSe subst;
  std::string comSubst = kRps;
  // The search text is the inner Rps, since the root has a namespace after its name and does not
  // match. The insertion point is the place where the writer puts the element. If the text were
  // not found, insert would throw on npos.
  comSubst.insert(comSubst.find("<Rps><IdentificacaoRps>"), "<NfseSubstituida>55</NfseSubstituida>");
  ASSERT_TRUE(c_->Provider()->LerXML(comSubst, subst, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(subst.NfseSubstituida, "55");
  EXPECT_EQ(subst.IdentificacaoRps.Numero, "7");

  // A returned note: cancelled, retained, two services (the last one's codes).
  std::string nota = Nfse("900", "7", "-2");
  // The reason belongs inside SituacaoNfse, after its code -2, which is the one that marks the
  // note as cancelled.
  nota.insert(nota.find("</SituacaoNfse>"), "<MotivoCancelamento>Erro</MotivoCancelamento>");
  // Two services with different codes, so the test can tell which one reaches the fields of the
  // note. The second has a quantity with a decimal comma.
  nota.insert(nota.find("</DeclaracaoPrestacaoServico>"),
              "<ListaServico><DadosServico><CodigoCnae>1</CodigoCnae><ItemLei116>1401</ItemLei116></DadosServico>"
              "<DadosServico><CodigoCnae>2</CodigoCnae><ItemLei116>7</ItemLei116><Quantidade>2,5</Quantidade>"
              "<ValorServico>40</ValorServico></DadosServico></ListaServico>");
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "900");
  EXPECT_EQ(n.CodigoVerificacao, "CV900");
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2026, 3, 10, 11, 0, 0)));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.MotivoCancelamento, "Erro");
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  // The amount withheld is the calculated tax, 2.50, taken over because ISSQNRetido is 1. The note
  // without that element, below, gets 0 from the same tax.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 2.5);
  // The second service overwrites what the first one set: CNAE 2 instead of 1, and item 7,
  // normalised to 07.01, instead of 14.01.
  EXPECT_EQ(n.Servico.CodigoCnae, "2");
  EXPECT_EQ(n.Servico.ItemListaServico, "07.01");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  // The quantity 2,5 is read as 2.5, and 2.5 x 40 gives 100.
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[1].ValorTotal, 100);
  // Without ISSQNRetido: no retention.
  TNFSe semRetido;
  std::string sem = Nfse("901", "8");
  // The length is taken from the full element, so the opening tag, the value and the closing tag
  // go together and the XML stays well formed.
  sem.erase(sem.find("<ISSQNRetido>"), std::string("<ISSQNRetido>1</ISSQNRetido>").size());
  ASSERT_TRUE(c_->Provider()->LerXML(sem, semRetido, tipo, tratado));
  EXPECT_EQ(semRetido.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(semRetido.Servico.Valores.ValorIssRetido, 0);
  // Empty input is an exception and not a false result, so a caller cannot count on the return
  // value alone.
  EXPECT_THROW(c_->Provider()->LerXML("", semRetido, tipo, tratado), std::exception);
  // The dates as the field reader reads them: day first too; a date it does
  // not read fails the reading.
  struct TData {
    const char* texto;
    dfe::TDateTime esperado;
  };
  const TData datas[] = {
      {"2026-03-10T11:00:00", dfe::EncodeDateTime(2026, 3, 10, 11, 0, 0)},
      {"10/03/2026 11:00:00", dfe::EncodeDateTime(2026, 3, 10, 11, 0, 0)},
  };
  for (const auto& d : datas) {
    std::string x = Nfse("902", "9");
    // 19 is the length of the date and time being replaced, ten characters of date, the T and
    // eight of time. The replacement may be of another length.
    x.replace(x.find("2026-03-10T11:00:00"), 19, d.texto);
    TNFSe lida;
    ASSERT_TRUE(c_->Provider()->LerXML(x, lida, tipo, tratado)) << d.texto;
    EXPECT_EQ((lida.DataEmissao), (d.esperado)) << d.texto;
  }
  std::string ruim = Nfse("903", "9");
  // A well-formed date that does not exist in the calendar. It throws instead of being rolled over
  // into March or left as zero.
  ruim.replace(ruim.find("2026-03-10T11:00:00"), 19, "31/02/2026");
  EXPECT_THROW(c_->Provider()->LerXML(ruim, semRetido, tipo, tratado), std::exception);

  // The INI text of an issued note: the codes through Agili's tables, values derived.
  const std::string ini =
      "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=900\nCodigoVerificacao=CV9\nStatusNFSe=2\n"
      "[Prestador]\nRegime=-4\nOptanteSN=1\nCNPJ=11222333000181\n"
      "[IdentificacaoRps]\nNumero=7\nSerie=A\nTipo=-4\nDataEmissao=10/03/2026 10:00:00\n"
      "[Servico]\nExigibilidadeISS=-2\nResponsavelRetencao=-3\nCodigoMunicipio=3106200\nCodigoPais=1058\n"
      "[Valores]\nValorServicos=100,00\nValorIss=2.5\nISSRetido=1\nValorPis=1\nValorCsll=0,5\n"
      "[Itens001]\nDescricao=Hora\nCodServico=0107\nQuantidade=2\nValorUnitario=50\n[Itens002]\nDescricao=FIM\n"
      "[Itens003]\nDescricao=nunca\n";
  TNFSe i;
  // TipoXML=NFSE is what makes this text a note, so its Numero, verification code and status are
  // read. StatusNFSe=2 gives the cancelled state, while the regime, RPS type, exigibility and
  // retention go through the provider's negative codes.
  ASSERT_TRUE(c_->Provider()->LerIni(ini, i));
  EXPECT_EQ(i.tpXML, txmlNFSe);
  EXPECT_EQ(i.Numero, "900");
  EXPECT_EQ(i.SituacaoNfse, snCancelado);
  EXPECT_EQ(i.RegimeEspecialTributacao, retCooperativa);
  EXPECT_EQ(i.OptanteSimplesNacional, snSim);
  EXPECT_EQ(i.IdentificacaoRps.Tipo, trNFConjugada);
  EXPECT_EQ((i.DataEmissao), (dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0)));
  EXPECT_EQ(i.Servico.ExigibilidadeISS, exiNaoIncidencia);
  EXPECT_EQ(i.Servico.ResponsavelRetencao, rtPrestador);
  EXPECT_EQ(i.Servico.CodigoPais, 1058);
  // No key gives this amount: it is taken from ValorIss because ISSRetido is 1.
  EXPECT_DOUBLE_EQ(i.Servico.Valores.ValorIssRetido, 2.5);
  // The sum of the federal retentions given, PIS 1 and CSLL 0,5, which makes 1.5. Both the comma
  // and the point work as decimal separators in this text.
  EXPECT_DOUBLE_EQ(i.Servico.Valores.RetencoesFederais, 1.5);
  EXPECT_DOUBLE_EQ(i.Servico.Valores.ValorTotalNotaFiscal, 100);
  // Itens003 comes after the end mark and is not read, although its section is complete.
  ASSERT_EQ(i.Servico.ItemServico.Count(), 1);  // "FIM" ends the items
  EXPECT_EQ(i.Servico.ItemServico[0].CodServ, "0107");
  // An RPS: no NFS-e keys; without Itens001 no items.
  TNFSe r;
  // Without TipoXML the text is taken as an RPS, and the Numero present in it is ignored. The
  // items are read by consecutive index from 001, so a list that begins at 002 gives none.
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoNFSe]\nNumero=900\nNfseSubstituida=55\n[Intermediario]\n"
                                     "RazaoSocial=Inter\n[Itens002]\nDescricao=x\n",
                                     r));
  EXPECT_EQ(r.tpXML, txmlRPS);
  EXPECT_EQ(r.Numero, "");
  EXPECT_EQ(r.NfseSubstituida, "55");
  EXPECT_EQ(r.Intermediario.RazaoSocial, "Inter");
  EXPECT_EQ(r.Servico.ItemServico.Count(), 0);
}

// The reader's groups: a document's CpfCnpj gives the provider's CNPJ first
// and the taker's CPF first; a group the returned note leaves out keeps what
// the component's note held, and so do the groups the layout's reading has
// not (the intermediary, the work, the NBS code, an address abroad).
TEST_P(NFSeAgili, TheReaderGroupsKeepWhatANoteLeavesOut) {
  // Holds both documents in the order CPF, CNPJ. The provider's result is the second one, so it
  // shows a preference and not simply the first element found.
  const std::string ambos = "<CpfCnpj><Cpf>12345678909</Cpf><Cnpj>11222333000181</Cnpj></CpfCnpj>";
  const std::string nota =
      "<Nfse><Numero>900</Numero><DeclaracaoPrestacaoServico><IdentificacaoPrestador>" + ambos +
      "</IdentificacaoPrestador><DadosTomador><IdentificacaoTomador>" + ambos +
      "</IdentificacaoTomador></DadosTomador><Intermediario><IdentificacaoIntermediario>" + ambos +
      "</IdentificacaoIntermediario></Intermediario></DeclaracaoPrestacaoServico></Nfse>";
  // Starts as the type not expected, so a stale value would be noticed by a check.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, n, tipo, tratado));
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  // The intermediary has the same two documents as the other parties and still stays empty,
  // because the reader does not take that group.
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "");

  // A declaration to read over an already filled note, with the function that picks the field to
  // compare. Several fields are joined by a bar, so one string shows which was kept and which was
  // replaced.
  struct TCaso {
    const char* nome;
    // The content of DeclaracaoPrestacaoServico. An empty one marks the case about the situation,
    // for which the loop adds the SituacaoNfse group.
    std::string declaracao;
    std::function<std::string(const TNFSe&)> campo;
    std::string esperado;
  };
  // Keeping works by group. An address without Municipio keeps the city, but a provider group
  // without its document clears the CNPJ. Short municipality codes keep their first two characters
  // and have the rest padded to five: 31620 is 31 and 00620, giving 3100620; 3 has no rest and
  // gives 300000. Text that is no number stays as it is. In the last two of these the old city
  // name is cleared, not kept.
  const TCaso casos[] = {
      {"no taker group", "<Rps/>", [](const TNFSe& x) { return x.Tomador.Endereco.xMunicipio; }, "Belo Horizonte"},
      {"an address without its municipality",
       "<DadosTomador><Endereco><Logradouro>B</Logradouro></Endereco></DadosTomador>",
       [](const TNFSe& x) { return x.Tomador.Endereco.xMunicipio + "|" + x.Tomador.Endereco.Endereco; },
       "Belo Horizonte|B"},
      {"a short municipality code",
       "<DadosTomador><Endereco><Municipio><CodigoMunicipioIBGE>31620</CodigoMunicipioIBGE></Municipio></Endereco>"
       "</DadosTomador>",
       [](const TNFSe& x) { return x.Tomador.Endereco.CodigoMunicipio; }, "3100620"},
      {"no identification group",
       "<IdentificacaoPrestador><InscricaoMunicipal>9</InscricaoMunicipal></IdentificacaoPrestador>",
       [](const TNFSe& x) { return x.Prestador.IdentificacaoPrestador.CpfCnpj; }, ""},
      {"a one-character municipality code",
       "<DadosTomador><Endereco><Municipio><CodigoMunicipioIBGE>3</CodigoMunicipioIBGE></Municipio></Endereco>"
       "</DadosTomador>",
       [](const TNFSe& x) { return x.Tomador.Endereco.CodigoMunicipio + "|" + x.Tomador.Endereco.xMunicipio; },
       "300000|"},
      {"a municipality code that is no number",
       "<DadosTomador><Endereco><Municipio><CodigoMunicipioIBGE>ABCDEFG</CodigoMunicipioIBGE></Municipio>"
       "</Endereco></DadosTomador>",
       [](const TNFSe& x) { return x.Tomador.Endereco.CodigoMunicipio + "|" + x.Tomador.Endereco.xMunicipio; },
       "ABCDEFG|"},
      {"a taker abroad",
       "<DadosTomador><EnderecoExterior><Descricao>Rue X</Descricao></EnderecoExterior></DadosTomador>",
       [](const TNFSe& x) { return x.Tomador.Endereco.UF + "|" + x.Tomador.Endereco.Endereco; }, "MG|A"},
      {"a work, an NBS code and an intermediary",
       "<Intermediario><RazaoSocial>Inter</RazaoSocial></Intermediario><ConstrucaoCivil><CodigoObra>OB1"
       "</CodigoObra></ConstrucaoCivil><CodigoNBS>123456789</CodigoNBS>",
       [](const TNFSe& x) { return x.Intermediario.RazaoSocial + "|" + x.ConstrucaoCivil.CodigoObra + "|" +
                                   x.Servico.CodigoNBS; },
       "||"},
      {"a situation of another code", "",
       [](const TNFSe& x) { return std::to_string(x.Situacao) + "|" + std::to_string(static_cast<int>(x.SituacaoNfse)); },
       "-3|" + std::to_string(static_cast<int>(snSubstituido))},
  };
  for (const auto& k : casos) {
    TNFSe x;
    // The note is filled before reading, because on an empty one a value that was kept and a value
    // that was cleared would look the same.
    PreencherAgili(x, "7");
    // Set by hand so the last case has something to keep: the code -3 goes to Situacao as a
    // number, while SituacaoNfse remains snSubstituido.
    x.SituacaoNfse = snSubstituido;
    const std::string situacao = k.declaracao.empty() ? "<SituacaoNfse><Codigo>-3</Codigo></SituacaoNfse>" : "";
    ASSERT_TRUE(c_->Provider()->LerXML("<Nfse>" + situacao + "<DeclaracaoPrestacaoServico>" + k.declaracao +
                                           "</DeclaracaoPrestacaoServico></Nfse>",
                                       x, tipo, tratado))
        << k.nome;
    EXPECT_EQ(k.campo(x), k.esperado) << k.nome;
  }
}

TEST_P(NFSeAgili, APartnerProfessionalGoesWithItsItem) {
  TNFSe n;
  PreencherAgili(n, "7");
  // A reference into the note, not a copy, so the change to pp further down takes effect in the
  // next Gerado(n).
  auto& pp = n.Servico.ItemServico[0].DadosProfissionalParceiro;
  pp.IdentificacaoParceiro.CpfCnpj = "123.456.789-09";
  pp.IdentificacaoParceiro.InscricaoMunicipal = "77";
  pp.RazaoSocial = "Parceira & Cia";
  pp.PercentualProfissionalParceiro = 12.5;
  const std::string d = Gerado(n);
  // Eleven digits left after removing the punctuation select the Cpf element. The fragment also
  // checks the escaped ampersand, the two decimals of the percentage and the position of the
  // group, last in its DadosServico.
  EXPECT_NE(d.find("<ValorDesconto>0.00</ValorDesconto><DadosProfissionalParceiro>"
                   "<IdentificacaoProfissionalParceiro><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
                   "<InscricaoMunicipal>77</InscricaoMunicipal></IdentificacaoProfissionalParceiro>"
                   "<RazaoSocial>Parceira &amp; Cia</RazaoSocial>"
                   "<PercentualProfissionalParceiro>12.50</PercentualProfissionalParceiro>"
                   "</DadosProfissionalParceiro></DadosServico>"),
            std::string::npos)
      << d;
  // Written and read back: the partner stays with its item.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe lido;
  ASSERT_TRUE(c_->Provider()->LerXML(d, lido, tipo, tratado));
  // Must stop the test if it fails, since the next line takes the first item.
  ASSERT_EQ(lido.Servico.ItemServico.Count(), 1);
  const auto& l = lido.Servico.ItemServico[0].DadosProfissionalParceiro;
  EXPECT_EQ(l.IdentificacaoParceiro.CpfCnpj, "12345678909");
  EXPECT_EQ(l.IdentificacaoParceiro.InscricaoMunicipal, "77");
  EXPECT_EQ(l.RazaoSocial, "Parceira & Cia");
  EXPECT_DOUBLE_EQ(l.PercentualProfissionalParceiro, 12.5);

  // A partner without a document (blanks only) is no partner.
  pp.IdentificacaoParceiro.CpfCnpj = "  ";
  EXPECT_EQ(Gerado(n).find("DadosProfissionalParceiro"), std::string::npos);

  // The vendor's notes may carry a direct CNPJ, short of its leading zero.
  std::string nota = Nfse("900", "7");
  // Here Cnpj stands directly under the identification, without the CpfCnpj element the writer
  // uses. Its 13 digits are padded on the left to 14: 1222333000181 becomes 01222333000181.
  nota.insert(nota.find("</DeclaracaoPrestacaoServico>"),
              "<ListaServico><DadosServico><DadosProfissionalParceiro><IdentificacaoProfissionalParceiro>"
              "<Cnpj>1222333000181</Cnpj></IdentificacaoProfissionalParceiro><PercentualProfissionalParceiro>"
              "3,75</PercentualProfissionalParceiro></DadosProfissionalParceiro></DadosServico></ListaServico>");
  TNFSe v;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, v, tipo, tratado));
  ASSERT_EQ(v.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(v.Servico.ItemServico[0].DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj, "01222333000181");
  EXPECT_DOUBLE_EQ(v.Servico.ItemServico[0].DadosProfissionalParceiro.PercentualProfissionalParceiro, 3.75);

  // The INI form: the partner section of the same index as its item.
  TNFSe i;
  ASSERT_TRUE(c_->Provider()->LerIni("[Itens001]\nDescricao=Hora\n[Itens002]\nDescricao=Outra\n"
                                     "[DadosProssionalParceiro002]\nCpfCnpj=12345678909\nInscricaoMunicipal=77\n"
                                     "RazaoSocial=Parceira\nPercentualProfissionalParceiro=7,5\n",
                                     i));
  ASSERT_EQ(i.Servico.ItemServico.Count(), 2);
  // The first item has no partner section and stays empty. This shows that the partner is matched
  // by the index 002 and not given to the first item available.
  EXPECT_EQ(i.Servico.ItemServico[0].DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj, "");
  const auto& ip = i.Servico.ItemServico[1].DadosProfissionalParceiro;
  EXPECT_EQ(ip.IdentificacaoParceiro.CpfCnpj, "12345678909");
  EXPECT_EQ(ip.IdentificacaoParceiro.InscricaoMunicipal, "77");
  EXPECT_EQ(ip.RazaoSocial, "Parceira");
  EXPECT_DOUBLE_EQ(ip.PercentualProfissionalParceiro, 7.5);
}

// Goes through the operations in sequence on one component: send, batch query, query by RPS, query
// by range and cancellation. The order matters at the end, where requests are picked by their
// position counted from the last.
TEST_P(NFSeAgili, SendQueryAndCancelAsPlainXml) {
  // What follows the @ in a key is the root element of the request, so each message gets its own
  // answer although they all go to the same address.
  mock_->Cenario({
      {"POST /agili@EnviarLoteRpsEnvio",
       Xml("<EnviarLoteRpsResposta><DataRecebimento>2026-03-10T10:05:00</DataRecebimento><Protocolo>P-31</Protocolo>"
           "</EnviarLoteRpsResposta>")},
      {"POST /agili@ConsultarLoteRpsEnvio",
       Xml("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Nfse("900", "7") + Nfse("901", "8") +
           "</ListaNfse></ConsultarLoteRpsResposta>")},
      {"POST /agili@ConsultarNfseRpsEnvio", Xml("<ConsultarNfseRpsResposta>" + Nfse("900", "7") +
                                                "</ConsultarNfseRpsResposta>")},
      {"POST /agili@ConsultarNfseFaixaEnvio", Xml("<ConsultarNfseFaixaResposta><ListaNfse>" + Nfse("902", "9") +
                                                  "</ListaNfse></ConsultarNfseFaixaResposta>")},
      {"POST /agili@CancelarNfseEnvio",
       Xml("<CancelarNfseResposta><DataHora>2026-03-11T09:00:00</DataHora><ProtocoloRequerimentoCancelamento>C-1"
           "</ProtocoloRequerimentoCancelamento></CancelarNfseResposta>")},
  });
  const auto& e = Enviar(2);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "P-31");
  EXPECT_EQ((e.Data), (dfe::EncodeDateTime(2026, 3, 10, 10, 5, 0)));
  // The provider's block as the batch and the cancellation carry it, with the key XML-escaped. An
  // unescaped key would break the XML of the request.
  const std::string bloco =
      "<IdentificacaoPrestador><ChaveDigital>qv-Chave&amp;&lt;&quot;x</ChaveDigital><CpfCnpj><Cnpj>11222333000181</Cnpj>"
      "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador>";
  // The batch: UnidadeGestora, the provider block, the count, each RPS's
  // declaration without the Rps root or its namespace.
  const std::string inicio = std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNs +
                             "\"><UnidadeGestora>18715383000140</UnidadeGestora><LoteRps><NumeroLote>31</NumeroLote>" +
                             bloco + "<QuantidadeRps>2</QuantidadeRps><ListaRps><DeclaracaoPrestacaoServico>"
                                     "<IdentificacaoPrestador><ChaveDigital>";
  // Compares the beginning up to the first declaration's key. Taking a prefix of the same length,
  // instead of searching for it, prints both texts when they differ.
  EXPECT_EQ(e.ArquivoEnvio.substr(0, inicio.size()), inicio) << e.ArquivoEnvio;
  // The declaration has a Versao of its own, and the batch adds a second one after LoteRps.
  EXPECT_NE(e.ArquivoEnvio.find("</Versao></DeclaracaoPrestacaoServico></ListaRps></LoteRps><Versao>1.00</Versao>"
                                "</EnviarLoteRpsEnvio>"),
            std::string::npos)
      << e.ArquivoEnvio;
  // Looks for the root form with its namespace. The inner Rps, which holds the number and the
  // date, is still part of each declaration.
  EXPECT_EQ(e.ArquivoEnvio.find("<Rps xmlns"), std::string::npos);

  c_->ConsultarLoteRps("P-31", "31");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << Erros(l);
  EXPECT_EQ(l.Situacao, "4");
  // The answer is tied to the notes by RPS number: the one with RPS 8 receives the number 901. The
  // assertion comes first because the next line dereferences the pointer.
  ASSERT_NE(c_->NotasFiscais().FindByRps("8"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("8")->NFSe().Numero, "901");

  c_->ConsultarNFSePorRps("7", "A", "-2");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroRps, "7");

  TInfConsultaNFSe faixa;
  faixa.tpConsulta = tcPorFaixa;
  faixa.NumeroIniNFSe = "900";
  faixa.NumeroFinNFSe = "902";
  c_->ConsultarNFSeGenerico(faixa);
  const auto& f = c_->WebService().ConsultaNFSe;
  ASSERT_TRUE(f.Sucesso) << Erros(f);
  EXPECT_NE(c_->NotasFiscais().FindByNFSe("902"), nullptr);

  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "2";
  // Contains angle brackets so that the full comparison below shows them escaped as &lt; and &gt;.
  canc.MotCancelamento = "Erro <de> digitacao";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Protocolo, "C-1");
  // The whole request is compared. The provider's block goes inside IdentificacaoNfse, after the
  // number, and Versao closes the cancellation order and not the outer element.
  EXPECT_EQ(k.ArquivoEnvio, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\"") + kNs +
                                "\"><UnidadeGestora>18715383000140</UnidadeGestora><PedidoCancelamento>"
                                "<IdentificacaoNfse><Numero>900</Numero>" +
                                bloco +
                                "</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento>"
                                "<JustificativaCancelamento>Erro &lt;de&gt; digitacao</JustificativaCancelamento>"
                                "<Versao>1.00</Versao></PedidoCancelamento></CancelarNfseEnvio>");

  // Every call a plain POST of application/xml with an empty SOAPAction.
  const auto pedidos = mock_->Pedidos();
  // Five operations, at least one request each. It has to be an assertion: the sizes are unsigned,
  // and with fewer than three requests the subtraction below would wrap round to a huge index.
  ASSERT_GE(pedidos.size(), 5u);
  for (const json& p : pedidos) {
    EXPECT_EQ(p["method"], "POST");
    EXPECT_NE(p["content_type"].get<std::string>().find("application/xml"), std::string::npos) << p["content_type"];
    EXPECT_EQ(p["action"], "");
    // The message is the body itself, with no SOAP envelope around it.
    EXPECT_EQ(p["body"].get<std::string>().find("Envelope"), std::string::npos);
  }
  // The query by RPS carries the caller's texts; the batch query and the range no declaration / one.
  EXPECT_NE(mock_->Pedidos()[pedidos.size() - 3]["body"].get<std::string>().find(
                "<IdentificacaoRps><Numero>7</Numero><Serie>A</Serie><Tipo>-2</Tipo></IdentificacaoRps>"),
            std::string::npos);
  // A rfind limited to position 0 tests how the text starts without searching the rest. The range
  // query has the XML declaration at its head.
  EXPECT_EQ(pedidos[pedidos.size() - 2]["body"].get<std::string>().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                                         "<ConsultarNfseFaixaEnvio",
                                                                         0),
            0u);
}

TEST_P(NFSeAgili, UnitModeAndSubstitution) {
  // One RPS in the batch mode is below the minimum of two.
  mock_->Cenario({{"POST /agili", Xml("<GerarNfseResposta>" + Nfse("950", "7", "-2") + Nfse("951", "7", "") +
                                      "</GerarNfseResposta>")}});
  // The scenario would answer this send with notes, so an error here has to come from the
  // component's own check.
  const auto& e = Enviar(1);
  EXPECT_EQ(Erros(e), "X005=Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1;");
  // The count is checked before anything is transmitted; the double has received no request.
  EXPECT_TRUE(mock_->Pedidos().empty());
  // One by one: GerarNfseEnvio without a count or a version of its own.
  c_->Emitir("32", meUnitario, false);
  const auto& u = c_->WebService().Emite;
  ASSERT_TRUE(u.Sucesso) << Erros(u);
  EXPECT_EQ(u.ArquivoEnvio.rfind(std::string("<GerarNfseEnvio xmlns=\"") + kNs +
                                     "\"><UnidadeGestora>18715383000140</UnidadeGestora><DeclaracaoPrestacaoServico>",
                                 0),
            0u)
      << u.ArquivoEnvio;
  // The element counts the notes of a batch, and this message has no batch around its declaration.
  EXPECT_EQ(u.ArquivoEnvio.find("QuantidadeRps"), std::string::npos);
  EXPECT_NE(u.ArquivoEnvio.find("</DeclaracaoPrestacaoServico></GerarNfseEnvio>"), std::string::npos);
  // The answer holds two notes for the same RPS 7, and each one gets its own summary, in the order
  // of the answer.
  ASSERT_EQ(u.Resumos().Count(), 2);
  EXPECT_EQ(u.Resumos()[0].DescSituacao, "CANCELADO");
  // The second note has no SituacaoNfse group. Code and description stay empty instead of
  // repeating those of the first summary, which was cancelled.
  EXPECT_EQ(u.Resumos()[1].Situacao, "");
  EXPECT_EQ(u.Resumos()[1].DescSituacao, "");
  // With several notes in the answer, the number reported for the operation is that of the last
  // one, 951 and not 950.
  EXPECT_EQ(u.NumeroNota, "951");

  // Substitution: the cancellation's content once, then the new declaration.
  mock_->Cenario({{"POST /agili", Xml("<SubstituirNfseResposta><RetSubstituicao><NfseSubstituida><DataHora>"
                                      "2026-03-12T08:00:00</DataHora></NfseSubstituida><NfseSubstituidora>" +
                                      Nfse("960", "7") + "</NfseSubstituidora></RetSubstituicao>"
                                                         "</SubstituirNfseResposta>")}});
  // The data of the note to be replaced. The declaration of the new one comes from the note
  // already in the component's list.
  TInfCancelamento canc;
  canc.NumeroNFSe = "950";
  canc.CodCancelamento = "2";
  canc.MotCancelamento = "Troca";
  c_->SubstituirNFSe(canc);
  auto& s = c_->WebService().SubstituiNFSe;
  ASSERT_TRUE(s.Sucesso) << Erros(s);
  // Comes from DataHora under NfseSubstituida, the part of the answer about the old note, and not
  // from the issue date of the new one.
  EXPECT_EQ((s.RetCancelamento().DataHora), (dfe::EncodeDateTime(2026, 3, 12, 8, 0, 0)));
  const std::string m = s.ArquivoEnvio;
  EXPECT_EQ(m.rfind(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SubstituirNfseEnvio xmlns=\"") + kNs +
                        "\"><UnidadeGestora>18715383000140</UnidadeGestora><PedidoCancelamento>",
                    0),
            0u)
      << m;
  // The second search starts at the first closing tag, so it would find a repeated UnidadeGestora.
  // There must be just one, placed before the cancellation order.
  EXPECT_EQ(m.find("<UnidadeGestora>", m.find("</UnidadeGestora>")), std::string::npos) << m;
  EXPECT_NE(m.find("</PedidoCancelamento><DeclaracaoPrestacaoServico>"), std::string::npos) << m;
  EXPECT_NE(c_->NotasFiscais().FindByNFSe("960"), nullptr);
}

TEST_P(NFSeAgili, ChecksMessagesAndCannedAnswers) {
  // The checks of each request, in order.
  c_->ConsultarLoteRps("", "31");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X101=Número do Protocolo não informado.;");
  // The number is given and the series is missing. The call after it fills the series and leaves
  // out the type, so each one reaches the next check in the order.
  c_->ConsultarNFSePorRps("7", "", "-2");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X103=Série do Rps não informada.;");
  c_->ConsultarNFSePorRps("7", "A", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X104=Tipo do Rps não informado.;");
  TInfConsultaNFSe faixa;
  faixa.tpConsulta = tcPorFaixa;
  // The first number is present and the last one missing, which gives the error of the final
  // number.
  faixa.NumeroIniNFSe = "1";
  c_->ConsultarNFSeGenerico(faixa);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X106=Número Final da NFSe não informado.;");
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  // The same object is completed step by step: without a code it gives X109, with a code and no
  // reason X110. With both it can go out, which the canned answers below need.
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X109=Código de Cancelamento não informado.;");
  canc.CodCancelamento = "2";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  // The refusals so far were decided before any transmission.
  EXPECT_TRUE(mock_->Pedidos().empty());
  canc.MotCancelamento = "Erro";

  // Canned answers of the cancellation: (body, status, content type) -> errors.
  struct TCaso {
    const char* nome;
    std::string corpo;
    int status;
    const char* ctype;
    // The beginning of the expected error list, as code=message; pairs. A case may give less than
    // the full text, as the broken XML does with X999 alone. An answer that is no XML has no code,
    // so its entry begins with the equals sign.
    std::string erros;
  };
  const TCaso casos[] = {
      {"vendor messages in their list",
       "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Nota inexistente"
       "</Mensagem><Correcao>Veja</Correcao></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
       200, "application/xml", "E1=Nota inexistente;"},
      {"messages straight under the root",
       "<CancelarNfseResposta><MensagemRetorno><Codigo>E2</Codigo><Mensagem>A</Mensagem></MensagemRetorno>"
       "<MensagemRetorno><Codigo>E3</Codigo><Mensagem>B</Mensagem></MensagemRetorno></CancelarNfseResposta>",
       200, "application/xml", "E2=A;E3=B;"},
      {"an empty body", "", 200, "application/xml", ErroRespostaVazia(mock_->Url("/agili"))},
      {"plain text", "Servico indisponivel", 200, "text/plain", "=Servico indisponivel;"},
      {"an HTML error page", "<html><body><h1>Internal Server Error</h1></body></html>", 500, "text/html",
       "=Internal Server Error;"},
      {"broken XML", "<CancelarNfseResposta><DataHora>", 200, "application/xml", "X999"},
      {"a date that does not read", "<CancelarNfseResposta><DataHora>ontem</DataHora></CancelarNfseResposta>", 200,
       "application/xml", "X999=Erro de Conexão: "},
  };
  for (const auto& k : casos) {
    // Replaces the previous scenario, so each round answers the same cancellation with one body,
    // status and content type.
    mock_->Cenario({{"POST /agili", Rota(k.corpo, k.status, k.ctype)}});
    c_->CancelarNFSe(canc);
    const auto& r = c_->WebService().CancelaNFSe;
    EXPECT_FALSE(r.Sucesso) << k.nome;
    // Compares as many characters as the case gives. If the actual list is shorter, substr returns
    // what there is and the comparison fails without throwing.
    EXPECT_EQ(Erros(r).substr(0, k.erros.size()), k.erros) << k.nome << ": " << Erros(r);
  }
  // A batch query without notes: X203, never a success.
  mock_->Cenario({{"POST /agili", Xml("<ConsultarLoteRpsResposta><Situacao>2</Situacao><ListaNfse/>"
                                      "</ConsultarLoteRpsResposta>")}});
  c_->ConsultarLoteRps("P-31", "31");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X203=Não foi retornado nenhuma NFSe.;");
  EXPECT_FALSE(c_->WebService().ConsultaLoteRps.Sucesso);

  // No homologation address: the error names it and nothing is sent.
  const size_t antes = mock_->Pedidos().size();
  // Takes the place of the fixture's component, now with no address. What SetUp had configured in
  // the old one does not carry over, hence the next line.
  c_ = Componente({});
  c_->Configuracoes().Geral().CNPJPrefeitura = "18715383000140";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe),
            "X999=Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou "
            "Provedor.;");
  // The count is compared with the one taken before, and not with zero, because the canned answers
  // above were real requests.
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

// Runs the steps that can leave files, one declaration and one batch, ends the fixture and then
// searches the output folder.
TEST_P(NFSeAgili, NoFileLeftHoldsTheKey) {
  mock_->Cenario({{"POST /agili", Xml("<EnviarLoteRpsResposta><Protocolo>P-1</Protocolo></EnviarLoteRpsResposta>")}});
  TNFSe n;
  PreencherAgili(n, "7");
  std::string alertas;
  // Documento is called directly because Gerado would put kChave32 in the configuration, and the
  // search below would then look for a key that was not used.
  Documento(n, &alertas);
  EXPECT_EQ(alertas.find("qv-Chave"), std::string::npos) << alertas;
  ASSERT_TRUE(Enviar(2).Sucesso) << Erros(c_->WebService().Emite);
  // Called by hand so that the files are examined as they stand after the fixture has ended.
  // GoogleTest calls it again when the test finishes, so TearDown has to stand a second call.
  TearDown();
  // Three forms are searched: the raw key, the key fully escaped, and its escaped beginning up to
  // the quotation mark. The last one also finds a text where the quotation mark was left
  // unescaped.
  ExpectNoFileHolds(saida_, {std::string(kWSChaveAcesso), dfe::texto::EscaparXml(kWSChaveAcesso),
                             std::string("qv-Chave&amp;&lt;")});
}

// One value, so each test runs once, with names that end in /Agili. Another version or provider
// would be one more entry here with its own nome, since GoogleTest does not accept repeated names.
INSTANTIATE_TEST_SUITE_P(Agili, NFSeAgili, ::testing::Values(TClasseAgili{"Agili", "Agili", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
