// The ABRASF 2 reader's INI import: the keys of its sections, their
// defaults, and what the text does not name staying as it was.
#include <gtest/gtest.h>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Exercises the reading side of the ABRASF 2 provider with no server: text goes in as INI or XML,
// and the tests check the note that comes out. A thin provider subclass stands in for a municipal
// layout, and a fixture builds a component plus that provider for each test. INI reading adds to
// the note it is given, so values the text does not name survive. XML reading works out values
// such as withheld ISS, net value and situation from several elements. The tests change provider
// settings, such as the name of the identifier attribute, between reads, so the order of those
// statements matters.
class TProvedorIni : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  // The name pairs with the Giss 2.04 entry that the fixture writes in its service table, not with
  // the name of this subclass.
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }

 protected:
  // There is no web service behind this provider, so tests built on it have to stay with reading;
  // an operation that sends would get a null service.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

// Each test gets a fresh component and provider, because gtest builds a new fixture object per
// test; a setting changed in one test does not reach the next.
class NFSeIniABRASF2 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service table holds one municipality and its provider. The process id in the folder
    // keeps test processes running at the same time out of each other's files.
    c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n[Giss]\nVersao=2.04\n",
                        Saida() / "abrasf2-ini" / std::to_string(::getpid()), Saida() / "ca.pem");
    c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    p_ = TFiscNFSeXProvider::Criar<TProvedorIni>(*c_);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the provider
    // without checking it for null.
    ASSERT_NE(p_, nullptr);
    // With this mark set, "a|b" in an INI or XML text is read as two lines. It also appears in the
    // other direction: the INI service description that spells out a line break ends up holding
    // "|".
    p_->ConfigGeral().QuebradeLinha = "|";
  }
  // The document read through the provider into the note given.
  TNFSe LerXml(const std::string& xml, TNFSe n = {}) {
    // The note is taken by value, so the caller's copy stays as it was and the filled one is
    // returned. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(p_->LerXML(xml, n, tipo, tratado));
    return n;
  }
  // Declared before the provider on purpose of lifetime: members are destroyed in reverse order,
  // so the provider goes first, while the component that owns it still exists.
  std::unique_ptr<TFiscNFSeX> c_;
  IFiscNFSeXProviderPtr p_;  // the base under test, the component its owner
};

TEST_F(NFSeIniABRASF2, SectionsDefaultsAndUntouchedFields) {
  TNFSe n;
  // Set before the read to show that the import adds to a note and does not empty it. The
  // [Tomador] section below is present but lacks this key, so the value must come through
  // unchanged.
  n.Tomador.NomeFantasia = "Fica";
  n.Servico.Valores.ValorLiquidoNfse = 77;  // not a key of this reader
  // The text mixes notations deliberately: decimals with a comma (12,5) and with a point (0.05), a
  // hexadecimal number (0x0A) and a day-first date. The doubled backslashes put the literal
  // characters \x0D\x0A into the INI, not a real line break, which would end the key's line.
  const std::string ini =
      "[IdentificacaoNFSe]\nTipoXML=NFSe\nNumero=55\nStatusNFSe=3\n"
      "[IdentificacaoRps]\nNumero=9\nTipo=3\nStatus=1\nNaturezaOperacao=1\nPercentualCargaTributaria=12,5\n"
      "OutrasInformacoes=a|b\nTipoNota=2\nSiglaUF=MG\nFormaPagamento=0x0A\nDataPagamento=05/01/2026\n"
      "[Prestador]\nCNPJ=11222333000181\nRazaoSocial=Prestadora\nRegime=9\n"
      "[Tomador]\nCNPJCPF=12345678909\nNIF=X9\nTipoLogradouro=Rua\nDDD=31\n"
      "[Intermediario]\nCNPJCPF=99888777000161\nCodigoMunicipio=3106200\n"
      "[Servico]\nResponsavelRetencao=2\nDiscriminacao=um\\x0D\\x0Adois\nCodigoMunicipio=3106200\n"
      "cClassTrib=000001\nCClassTribReg=200001\nCIndOp=100301\nValorTotalRecebido=10\n"
      "[Itens001]\nDescricao=X\nValorUnitario=2\n"
      "[Valores]\nValorServicos=100\nRetidoPis=1\nValorPis=0,65\nAliquota=0.05\nISSRetido=1\nQtdeDiaria=3\n"
      "[tribFederal]\nCST=01\ntpRetPisCofins=1\n"
      "[tribMun]\ntpImunidade=2\n";
  ASSERT_TRUE(p_->LerIni(ini, n));
  EXPECT_EQ(n.Numero, "55");
  // Comes from StatusNFSe=3 in [IdentificacaoNFSe]; the Status=1 of [IdentificacaoRps] is a
  // different key and does not decide the note's situation.
  EXPECT_EQ(n.SituacaoNfse, snSubstituido);
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trCupom);
  EXPECT_DOUBLE_EQ(n.PercentualCargaTributaria, 12.5);
  // The provider's "|" turns into a real line break here, while the service description further
  // down goes from a spelled-out line break to "|". The two fields are converted in opposite
  // directions.
  EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
  EXPECT_EQ(n.TipoNota, 2);
  // The value is read as hexadecimal: 0x0A is 10.
  EXPECT_EQ(n.FormaPagamento, 10);
  // 05/01/2026 is day first, so 5 January and not 1 May.
  EXPECT_EQ(n.DataPagamento, dfe::EncodeDateTime(2026, 1, 5));
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestadora");
  // Regime is a key of [Prestador], yet its value lands on the note itself and not on the
  // provider's data.
  EXPECT_EQ(n.RegimeEspecialTributacao, retSimplesNacional);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Nif, "X9");
  EXPECT_EQ(n.Tomador.Contato.DDD, "31");
  // Absent keys take their defaults: "1" updates the taker, "2" is no abroad.
  EXPECT_EQ(n.Tomador.AtualizaTomador, snSim);
  EXPECT_EQ(n.Tomador.TomadorExterior, snNao);
  EXPECT_EQ(n.Tomador.TomadorSubstitutoTributario, snNao);
  EXPECT_EQ(n.Tomador.NomeFantasia, "Fica");
  EXPECT_EQ(n.Intermediario.CodigoMunicipio, "3106200");
  EXPECT_EQ(n.Servico.ResponsavelRetencao, rtIntermediario);
  EXPECT_EQ(n.Servico.Discriminacao, "um|dois");
  // The text has no key for this field, so the expected value is the reader's default.
  EXPECT_EQ(n.Servico.ExigibilidadeISS, exiExigivel);
  EXPECT_EQ(n.Servico.CodigoMunicipioLocalPrestacao, 3106200);
  EXPECT_EQ(n.Servico.cClassTrib, "200001");  // the regular class wins over cClassTrib
  EXPECT_EQ(n.Servico.INDOP, "100301");
  EXPECT_DOUBLE_EQ(n.Servico.ValorTotalRecebido, 10);
  // One numbered section, [Itens001], makes one item. The ASSERT ends the test here if the list is
  // empty, before the next line indexes it.
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorUnitario, 2);
  const auto& v = n.Servico.Valores;
  EXPECT_EQ(v.RetidoPis, snSim);
  // RetidoPis=1 says nothing about COFINS: its own key is absent, so it falls to "no".
  EXPECT_EQ(v.RetidoCofins, snNao);
  EXPECT_DOUBLE_EQ(v.ValorPis, 0.65);
  EXPECT_DOUBLE_EQ(v.Aliquota, 0.05);
  EXPECT_DOUBLE_EQ(v.QtdeDiaria, 3);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 77);
  EXPECT_EQ(v.tribFed.CST, cst01);
  EXPECT_EQ(v.tribFed.tpRetPisCofins, trpcRetido);
  // The single tpRetPisCofins=1 under [tribFederal] fills two fields, the one in the federal group
  // and this one directly in the values. Code that changes one has to keep the other in step.
  EXPECT_EQ(v.tpRetPisCofins, trpcRetido);
  EXPECT_EQ(v.tribMun.tpImunidade, timTemplos);

  // cClassTrib alone is taken as it is.
  TNFSe m;
  ASSERT_TRUE(p_->LerIni("[Servico]\ncClassTrib=000001\n", m));
  EXPECT_EQ(m.Servico.cClassTrib, "000001");
  // Text that is not an INI raises; a caller cannot rely on a false return alone to notice it.
  EXPECT_THROW(p_->LerIni("<xml/>", m), EFiscException);

  // The IBS/CBS sections close the reading, the declaration's and the NFS-e's.
  TNFSe r;
  // The reference is 50 characters long, and the numbered section [gRefNFSe01] gives one list
  // entry. The declaration's group and the NFS-e's group have separate targets in the note,
  // checked one by one below.
  ASSERT_TRUE(p_->LerIni("[IBSCBSDPS]\ncIndOp=100301\n[gRefNFSe01]\nrefNFSe=" + std::string(50, '1') +
                                         "\n[IBSCBSNFSE]\ncLocalidadeIncid=3550308\n",
                                     r));
  EXPECT_EQ(r.IBSCBS.cIndOp, "100301");
  ASSERT_EQ(r.IBSCBS.gRefNFSe.Count(), 1);
  EXPECT_EQ(r.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
}


// The XML reader: the cancellation group counts once dated, the substitution
// wins over it, and the key and link fall back as the layout allows.
TEST_F(NFSeIniABRASF2, XmlCancellationSubstitutionKeyAndLink) {
  // Builds a note with two openings: the first text goes inside InfNfse ahead of the declaration,
  // the second after Nfse, directly under CompNfse. The fixed part carries Id "nfse77" and code
  // "CV77" but no access key, which leaves the fallbacks visible.
  auto nota = [](const std::string& extraInf, const std::string& grupos) {
    return "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse><InfNfse Id=\"nfse77\"><Numero>77</Numero>"
           "<CodigoVerificacao>CV77</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao>" +
           extraInf +
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>5</Numero>"
           "<Serie>A</Serie><Tipo>3</Tipo></IdentificacaoRps><DataEmissao>2026-03-10</DataEmissao><Status>1</Status>"
           "</Rps><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>1</IssRetido>"
           "<ItemListaServico>01.01</ItemListaServico><Discriminacao>X</Discriminacao></Servico>"
           "<OptanteSimplesNacional>1</OptanteSimplesNacional></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse>" + grupos + "</CompNfse>";
  };
  const std::string datado =
      "<NfseCancelamento><Confirmacao Id=\"C1\"><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>77</Numero>"
      "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse>"
      "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
      "<DataHora>2026-03-11T09:00:00</DataHora></Confirmacao></NfseCancelamento>";
  // Each call starts from an empty note, so a situation or key found by one read cannot leak into
  // the next.
  auto ler = [&](const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(p_->LerXML(xml, n, tipo, tratado));
    return n;
  };
  // Names the attribute that holds the identifier. While it is set, a note without a key element
  // takes its key from Id.
  p_->ConfigGeral().Identificador = "Id";

  // The empty UrlNfse comes first and must not win over LinkNota. The "&amp;" in the link is XML
  // escaping and comes back as a plain "&".
  TNFSe n = ler(nota("<UrlNfse></UrlNfse><LinkNota>https://nfse.exemplo/ver?n=77&amp;c=CV77</LinkNota>", datado));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0));
  EXPECT_EQ(n.NfseCancelamento.InfID.ID, "C1");
  EXPECT_EQ(n.NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2");
  EXPECT_EQ(n.Link, "https://nfse.exemplo/ver?n=77&c=CV77");
  EXPECT_EQ(n.ChaveAcesso, "nfse77");  // no key element: the identifier
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trCupom);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);

  // An undated cancellation group is no cancellation.
  std::string semData = datado;
  // Cuts the whole DataHora element out. The text searched for must match the sample exactly, or
  // the replacement would throw or cut the wrong length.
  semData.replace(semData.find("<DataHora>"), std::string("<DataHora>2026-03-11T09:00:00</DataHora>").size(), "");
  n = ler(nota("", semData));
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_EQ(n.ChaveAcesso, "nfse77");

  // Cancelled and substituted: the substitution is the note's state.
  n = ler(nota("<ChaveAcesso>31062000000000000000000000000000000000000077</ChaveAcesso>",
               datado + "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>78</NfseSubstituidora>"
                        "</SubstituicaoNfse></NfseSubstituicao>"));
  EXPECT_EQ(n.SituacaoNfse, snSubstituido);
  EXPECT_EQ(n.NfseSubstituidora, "78");
  // The Id attribute is still "nfse77" and still configured; an explicit key element takes
  // precedence over it.
  EXPECT_EQ(n.ChaveAcesso, "31062000000000000000000000000000000000000077");

  // Without identifier attribute nor key, the verification code.
  p_->ConfigGeral().Identificador.clear();
  // The XML still has its Id attribute; it is the cleared setting that stops it from being used,
  // which moves the key on to the verification code.
  n = ler(nota("", ""));
  EXPECT_EQ(n.ChaveAcesso, "CV77");
  EXPECT_EQ(n.SituacaoNfse, snNormal);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The declaration's own reading: withheld ISS and the net value, the rate,
// the list of services, the taker abroad, the intermediary, the building
// work, the fact date and the free texts.
TEST_F(NFSeIniABRASF2, XmlDeclarationValuesListsAndParties) {
  auto rps = [](const std::string& valores, const std::string& servico, const std::string& resto) {
    return "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfDeclaracaoPrestacaoServico Id=\"Dec_5A\"><Rps>"
           "<IdentificacaoRps><Numero>5</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
           "<DataEmissao>2026-03-10</DataEmissao><Status>1</Status></Rps><Competencia>2026-03-10</Competencia>"
           "<Servico><Valores>" + valores + "</Valores>" + servico +
           "<ItemListaServico>0107</ItemListaServico><Discriminacao>X</Discriminacao>"
           "<CodigoMunicipio>3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
           "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>" + resto +
           "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
           "</InfDeclaracaoPrestacaoServico></Rps>";
  };
  auto ler = [&](const std::string& xml) {
    TNFSe n;
    n.Servico.Valores.ValorIss = 99;  // what the note held before is not kept
    return LerXml(xml, n);
  };
  // Expected results by hand: with ISS withheld, the 50.00 moves from ValorIss to ValorIssRetido
  // and the net is 1000 - 50 = 950; not withheld, it stays and the net is 1000. A rate of 0.05
  // becomes 5, and one already written as 5 stays 5. A stated net of 900 is kept, while 1200
  // exceeds the computed 1000 and is replaced.
  struct TCaso {
    const char* nome;
    std::string valores, servico;
    double iss, issRetido, liquido, aliquota;
  } casos[] = {
      {"withheld", "<ValorServicos>1000.00</ValorServicos><ValorIss>50.00</ValorIss><Aliquota>0.05</Aliquota>",
       "<IssRetido>1</IssRetido>", 0, 50, 950, 5},
      {"not withheld", "<ValorServicos>1000.00</ValorServicos><ValorIss>50.00</ValorIss><Aliquota>5</Aliquota>",
       "<IssRetido>2</IssRetido>", 50, 0, 1000, 5},
      {"smaller net stays", "<ValorServicos>1000.00</ValorServicos><ValorLiquidoNfse>900.00</ValorLiquidoNfse>",
       "<IssRetido>2</IssRetido>", 0, 0, 900, 0},
      {"larger net becomes the computed one",
       "<ValorServicos>1000.00</ValorServicos><ValorLiquidoNfse>1200.00</ValorLiquidoNfse>", "<IssRetido>2</IssRetido>",
       0, 0, 1000, 0},
  };
  for (const auto& c : casos) {
    const TNFSe n = ler(rps(c.valores, c.servico, ""));
    const auto& v = n.Servico.Valores;
    EXPECT_DOUBLE_EQ(v.ValorIss, c.iss) << c.nome;
    EXPECT_DOUBLE_EQ(v.ValorIssRetido, c.issRetido) << c.nome;
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, c.liquido) << c.nome;
    EXPECT_DOUBLE_EQ(v.Aliquota, c.aliquota) << c.nome;
  }
  // The withholding flag is also kept as a readable text, even when the values group is empty.
  EXPECT_EQ(ler(rps("", "<IssRetido>1</IssRetido>", "")).TipoRecolhimento, "1 - Sim");

  const std::string partes =
      "<Tomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
      "<InscricaoEstadual>ISENTO</InscricaoEstadual></IdentificacaoTomador><RazaoSocial>A &amp; B</RazaoSocial>"
      "<EnderecoExterior><CodigoPais>249</CodigoPais><EnderecoCompletoExterior>1 Rue X, Paris</EnderecoCompletoExterior>"
      "</EnderecoExterior></Tomador>"
      "<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>55666777000199</Cnpj></CpfCnpj>"
      "<InscricaoMunicipal>77</InscricaoMunicipal></IdentificacaoIntermediario><RazaoSocial>Agencia</RazaoSocial>"
      "<CodigoMunicipio>3550308</CodigoMunicipio></Intermediario>"
      "<ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>ART9</Art></ConstrucaoCivil>"
      "<DataFatoGerador>1999-12-31</DataFatoGerador><RegimeEspecialTributacao>6</RegimeEspecialTributacao>"
      "<InformacoesComplementares>um&lt;br&gt;dois</InformacoesComplementares>"
      "<OutrasInformacoes>tres|quatro</OutrasInformacoes>";
  TNFSe n = ler(rps("<ValorServicos>10.00</ValorServicos>", "<IssRetido>2</IssRetido>", partes));
  EXPECT_EQ(n.Tomador.RazaoSocial, "A & B");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "1 Rue X, Paris");
  EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 249);
  // The XML gives no state for the taker; "EX" follows from the address being a foreign one.
  EXPECT_EQ(n.Tomador.Endereco.UF, "EX");
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "55666777000199");
  EXPECT_EQ(n.Intermediario.Identificacao.InscricaoMunicipal, "77");
  EXPECT_EQ(n.Intermediario.RazaoSocial, "Agencia");
  EXPECT_EQ(n.Intermediario.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, "OB1");
  EXPECT_EQ(n.ConstrucaoCivil.Art, "ART9");
  // A fact date of 1999-12-31 is treated as no date. The read further down with 2000-01-01 keeps
  // its date, which fixes the boundary between the two days.
  EXPECT_EQ(n.DataFatoGerador, TDateTime{});
  EXPECT_EQ(n.NaturezaOperacao, noNenhum);
  EXPECT_EQ(n.RegimeEspecialTributacao, retMicroempresarioEmpresaPP);
  // Two marks lead to the same result: an escaped "<br>" here and the provider's "|" in the next
  // text both become a line break.
  EXPECT_EQ(n.InformacoesComplementares, "um\r\ndois");
  EXPECT_EQ(n.OutrasInformacoes, "tres\r\nquatro");
  // The only issue date in this document is the RPS's, so it goes to DataEmissaoRps and the note's
  // own date stays empty.
  EXPECT_EQ(n.DataEmissao, TDateTime{});
  EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2026, 3, 10, 0, 0, 0));
  // Written without a separator as "0107"; the reader puts the point in.
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Servico.ResponsavelRetencao, rtNenhum);

  std::string comData = partes;
  comData.replace(comData.find("1999-12-31"), 10, "2000-01-01");
  EXPECT_EQ(ler(rps("", "", comData)).DataFatoGerador, dfe::EncodeDateTime(2000, 1, 1, 0, 0, 0));
  // An operation nature of 16 makes the read raise, whereas a missing one reads as noNenhum, as
  // checked above. EXPECT_TRUE in the helper does not swallow the exception.
  EXPECT_THROW(ler(rps("", "", "<NaturezaOperacao>16</NaturezaOperacao>")), EFiscException);

  // Two services listed: two items of quantity 1, the note's municipality the last one's.
  const std::string lista =
      "<Rps><InfDeclaracaoPrestacaoServico><ListaServicos>"
      "<Servico><Valores><ValorServicos>30.00</ValorServicos><Aliquota>0.02</Aliquota></Valores>"
      "<IssRetido>2</IssRetido><ItemListaServico>1401</ItemListaServico><Discriminacao>um</Discriminacao>"
      "<CodigoMunicipio>3106200</CodigoMunicipio></Servico>"
      "<Servico><Valores><ValorServicos>70.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
      "<ItemListaServico>0107</ItemListaServico><Discriminacao>dois</Discriminacao>"
      "<CodigoMunicipio>3550308</CodigoMunicipio></Servico></ListaServicos></InfDeclaracaoPrestacaoServico></Rps>";
  n = ler(lista);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  // The XML names no quantity; each listed service counts as one unit, so its total equals its
  // service value: 30 and 70.
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].Quantidade, 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorTotal, 30);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].Aliquota, 2);
  EXPECT_EQ(n.Servico.ItemServico[0].ItemListaServico, "14.01");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[1].ValorTotal, 70);
  EXPECT_EQ(n.Servico.ItemServico[1].Descricao, "dois");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
}

// An NFS-e without its own service value takes the authority's net value;
// the authority's ISS is withheld when the note says so.
TEST_F(NFSeIniABRASF2, XmlNfseTakesTheAuthoritysValuesFirst) {
  const std::string xml =
      "<CompNfse><Nfse><InfNfse><Numero>8</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
      "<ValoresNfse><BaseCalculo>800.00</BaseCalculo><Aliquota>0.05</Aliquota><ValorIss>40.00</ValorIss>"
      "<ValorLiquidoNfse>800.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>"
      "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>55</InscricaoMunicipal>"
      "</IdentificacaoPrestador><RazaoSocial>P &amp; Q</RazaoSocial><Endereco><Logradouro>Rua B</Logradouro>"
      "<CodigoMunicipio>3106200</CodigoMunicipio></Endereco><Contato><Email>p@q.br</Email></Contato>"
      "</PrestadorServico><DeclaracaoPrestacaoServico>"
      "<InfDeclaracaoPrestacaoServico><Servico><Valores><ValorIss>1.00</ValorIss></Valores><IssRetido>1</IssRetido>"
      "<ItemListaServico>0107</ItemListaServico></Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
      "</InfNfse></Nfse></CompNfse>";
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(p_->LerXML(xml, n, tipo, tratado));
  const auto& v = n.Servico.Valores;
  // The declaration gives no ValorServicos, so the 800.00 net value of ValoresNfse fills it.
  EXPECT_DOUBLE_EQ(v.ValorServicos, 800);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 800);
  EXPECT_DOUBLE_EQ(v.Aliquota, 5);
  // The 40.00 of ValoresNfse is used, not the declaration's 1.00. Because IssRetido is 1 it counts
  // as withheld, ValorIss becomes 0 and the net is 800 - 40 = 760.
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 40);
  EXPECT_DOUBLE_EQ(v.ValorIss, 0);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 760);
  // The authority's group keeps its own figure; moving the ISS to the withheld field affects the
  // service values, not this copy.
  EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorIss, 40);
  // The issuer as the authority gives it.
  const auto& p = n.Prestador;
  EXPECT_EQ(p.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "55");
  EXPECT_EQ(p.RazaoSocial, "P & Q");
  EXPECT_EQ(p.Endereco.Endereco, "Rua B");
  // The address has a municipality code and no name or state; both are looked up from 3106200.
  EXPECT_EQ(p.Endereco.xMunicipio, "Belo Horizonte");
  EXPECT_EQ(p.Endereco.UF, "MG");
  EXPECT_EQ(p.Contato.Email, "p@q.br");
}

// Covers the places where a layout may put the same data: the provider's document and name at
// different depths, and the cancellation and substitution groups inside an Nfse that is itself the
// root.
TEST_F(NFSeIniABRASF2, XmlProviderIdentificationAndTheGroupsBesideAnNfseRoot) {
  auto ler = [&](const std::string& xml) { return LerXml(xml); };
  // The declaration's provider: its Cnpj straight under it, or inside its
  // identification together with its name.
  struct TCaso {
    // In the second case the name is escaped twice: parsing the XML leaves "A &amp; B", and a
    // further unescaping gives "A & B". The first case has no name and must read as empty. The
    // document field takes a Cnpj or a Cpf alike.
    const char* nome;
    std::string prestador;
    const char *cnpj, *razao;
  } casos[] = {
      {"Cnpj direto", "<Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>77</InscricaoMunicipal></Prestador>",
       "11222333000181", ""},
      {"identificacao", "<Prestador><IdentificacaoPrestador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
                        "<InscricaoMunicipal>77</InscricaoMunicipal><RazaoSocial>A &amp;amp; B</RazaoSocial>"
                        "</IdentificacaoPrestador></Prestador>",
       "12345678909", "A & B"},
  };
  for (const auto& c : casos) {
    const TNFSe n = ler("<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>5</Numero>"
                        "</IdentificacaoRps></Rps>" + c.prestador + "</InfDeclaracaoPrestacaoServico></Rps>");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, c.cnpj) << c.nome;
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "77") << c.nome;
    EXPECT_EQ(n.Prestador.RazaoSocial, c.razao) << c.nome;
  }
  // An Nfse root: the cancellation and substitution it holds are its own.
  const std::string nfse =
      "<Nfse><InfNfse><Numero>900</Numero></InfNfse><NfseCancelamento><Confirmacao>"
      "<DataHora>2026-03-11T09:30:00</DataHora></Confirmacao></NfseCancelamento>";
  // The shared text is left without its closing tag so that the second read can add the
  // substitution group before closing it.
  TNFSe n = ler(nfse + "</Nfse>");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0));
  n = ler(nfse + "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>901</NfseSubstituidora>"
                 "</SubstituicaoNfse></NfseSubstituicao></Nfse>");
  // The dated cancellation is still in the text, but the substitution decides the situation here
  // too, just as under a CompNfse root.
  EXPECT_EQ(n.SituacaoNfse, snSubstituido);
  EXPECT_EQ(n.NfseSubstituidora, "901");
}

}  // namespace
}  // namespace quinvo::nfse
