// The ABRASF 1 reader: the document shapes it accepts, the second pass over
// groups beside the identification block, the derived values, the
// cancellation and the failures.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Supplies the members the ABRASF 1 base needs before it can be created, so the fixture exercises
// the base's own LerXML and LerIni rather than overrides. NomeClasse returns the Ginfes name,
// matching the Provedor=Ginfes entry that SetUp writes into the service table.
class TProvedorLeitura : public TFiscNFSeProviderABRASFv1 {
 public:
  using TFiscNFSeProviderABRASFv1::TFiscNFSeProviderABRASFv1;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGinfes"; }

 protected:
  // Returning null is enough here because these tests parse text and call no service. A test added
  // to this fixture that transmits would need a real object, as the service tests build.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

class NFSeReaderABRASF1 : public ::testing::Test {
 protected:
  // The table lists two cities on purpose: 3550308 is the configured one and 3106200 appears in
  // the documents as the place of service. Name checks such as "Belo Horizonte/MG" depend on the
  // second section. The process id in the path keeps parallel runs out of each other's
  // directories.
  void SetUp() override {
    c_ = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Ginfes\nVersao=1.00\n"
                        "[3106200]\nNome=Belo Horizonte\nUF=MG\n[Ginfes]\nVersao=1.00\n",
                        Saida() / "abrasf1-leitura" / std::to_string(::getpid()), Saida() / "ca.pem");
    // The city is chosen before the provider is created, so the provider is built from a component
    // that already has its municipality.
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    p_ = TFiscNFSeXProvider::Criar<TProvedorLeitura>(*c_);
    ASSERT_NE(p_, nullptr);
  }
  // The checks are EXPECT rather than ASSERT because a GoogleTest ASSERT needs a function
  // returning void. An exception from LerXML is not caught here and fails the calling test, which
  // is why the Failures test calls LerXML itself.
  TNFSe Ler(const std::string& xml, TtpXML* tipo = nullptr) {
    TNFSe n;
    TtpXML t = txmlRPS;
    std::string tratado;
    EXPECT_TRUE(p_->LerXML(xml, n, t, tratado));
    if (tipo) *tipo = t;
    return n;
  }
  // Declared before p_, so it is destroyed after it: members die in reverse order, and the
  // provider was created with a reference to this component. Swapping the two lines would leave
  // the provider outliving its owner.
  std::unique_ptr<TFiscNFSeX> c_;
  IFiscNFSeXProviderPtr p_;  // the base under test, the component its owner
};

// The values are chosen so that copying them unchanged would fail the checks: a rate of 0.05 that
// must read as 5, a net value of 900 that must become 1000, a list code without its dot, a name
// escaped twice and a link buried in free text. City names are absent, so they have to come from
// the service table.
const std::string kInfNfse =
    "<InfNfse Id=\"N77\"><Numero>77</Numero><CodigoVerificacao>ABC</CodigoVerificacao>"
    "<DataEmissao>2024-02-29T08:30:00-03:00</DataEmissao><IdentificacaoRps><Numero>12</Numero><Serie>A</Serie>"
    "<Tipo>1</Tipo></IdentificacaoRps><NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>1"
    "</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural><Competencia>2024-02-01</Competencia>"
    "<OutrasInformacoes>Veja http://nota.example/77 ou https://x</OutrasInformacoes>"
    "<Servico><Valores><ValorServicos>1000.00</ValorServicos><ValorIss>50.00</ValorIss><Aliquota>0.05</Aliquota>"
    "<IssRetido>2</IssRetido><ValorLiquidoNfse>900.00</ValorLiquidoNfse></Valores><ItemListaServico>1401"
    "</ItemListaServico><Discriminacao>Conserto</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio></Servico>"
    "<PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345"
    "</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>Oficina &amp;amp; Cia</RazaoSocial>"
    "<Endereco><Endereco>Rua A</Endereco><CodigoMunicipio>3550308</CodigoMunicipio></Endereco></PrestadorServico>"
    "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
    "<RazaoSocial>Cliente</RazaoSocial></TomadorServico></InfNfse>";

// Four wrappings of the same note must give identical results. They differ in the name of the
// cancellation group, the spelling and format of its date, the depth of the confirmation and the
// namespace prefix.
TEST_F(NFSeReaderABRASF1, NFSeShapesAndTheirCancellation) {
  // The one moment expected from every shape, written with a T, a space, slashes or a fraction of
  // .123 that is dropped. In the third case 2020-01-01 stands outside the inner group and must
  // lose to the date inside it.
  const TDateTime dia = dfe::EncodeDateTime(2024, 3, 1, 10, 0, 0);
  struct Caso {
    const char* nome;
    std::string xml;
  } casos[] = {
      {"CompNfse com CancelamentoNfse",
       "<CompNfse><Nfse>" + kInfNfse + "</Nfse><CancelamentoNfse><ConfirmacaoCancelamento>"
       "<DataHoraCancelamento>2024-03-01T10:00:00</DataHoraCancelamento></ConfirmacaoCancelamento>"
       "</CancelamentoNfse></CompNfse>"},
      {"Datahora em minusculas",
       "<CompNfse><Nfse>" + kInfNfse + "</Nfse><NfseCancelamento><Confirmacao><Datahora>2024-03-01 10:00:00"
       "</Datahora></Confirmacao></NfseCancelamento></CompNfse>"},
      {"InfConfirmacaoCancelamento vale sobre as datas da confirmacao",
       "<CompNfse><Nfse>" + kInfNfse + "</Nfse><NfseCancelamento><Confirmacao><DataHora>2020-01-01T00:00:00"
       "</DataHora><InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2024/03/01T10:00:00</DataHora>"
       "</InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento></CompNfse>"},
      {"tcCompNfse com prefixos",
       "<ns3:Resposta xmlns:ns3=\"urn:x\"><ns3:tcCompNfse><ns3:Nfse>" +
           dfe::texto::Substituir(dfe::texto::Substituir(kInfNfse, "</", "</ns3:"), "<", "<ns3:") +
           "</ns3:Nfse><ns3:NfseCancelamento><ns3:Confirmacao><ns3:DataHora>2024-03-01T10:00:00.123</ns3:DataHora>"
           "</ns3:Confirmacao></ns3:NfseCancelamento></ns3:tcCompNfse></ns3:Resposta>"},
  };
  // Trace for the prefixed case: "</Numero>" becomes "</ns3:Numero>", then the second replacement
  // makes it "<ns3:/ns3:Numero>", and the repair gives "</ns3:Numero>" again. The other cases
  // contain no such sequence and pass through unchanged.
  for (const auto& c : casos) {
    // The prefixed variant turned "</" into "<ns3:/" as well: undo that.
    const std::string xml = dfe::texto::Substituir(c.xml, "<ns3:/ns3:", "</ns3:");
    // Starts at the opposite value, so the check below proves that the reader set the type.
    TtpXML tipo = txmlRPS;
    const TNFSe n = Ler(xml, &tipo);
    EXPECT_EQ(tipo, txmlNFSe) << c.nome;
    EXPECT_EQ(n.Numero, "77") << c.nome;
    EXPECT_EQ(n.InfID.ID, "N77") << c.nome;
    // The document says 08:30 at offset -03:00. The clock time is kept and the offset does not
    // shift it.
    EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 2, 29, 8, 30, 0)) << c.nome;
    EXPECT_EQ(n.NfseCancelamento.DataHora, dia) << c.nome;
    EXPECT_EQ(n.SituacaoNfse, snCancelado) << c.nome;
    // The source holds "&amp;amp;". Parsing the XML removes one level and leaves "&amp;", so a
    // further decoding is needed to reach the plain ampersand.
    EXPECT_EQ(n.Prestador.RazaoSocial, "Oficina & Cia") << c.nome;
    // The address carries just the code 3550308; the name and the state are looked up in the table
    // from SetUp.
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Sao Paulo") << c.nome;
    EXPECT_EQ(n.Prestador.Endereco.UF, "SP") << c.nome;
    EXPECT_EQ(n.Servico.ItemListaServico, "14.01") << c.nome;
    // The place of incidence follows the service's city code 3106200, not the provider's 3550308,
    // and is written as name, slash and state.
    EXPECT_EQ(n.Servico.xMunicipioIncidencia, "Belo Horizonte/MG") << c.nome;
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 3106200) << c.nome;
    // A rate given as a fraction is turned into a percentage: 0.05 becomes 5. The INI import
    // further down leaves the same 0.05 as it is.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5) << c.nome;
    // The net value follows from the values, not from what the document said.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1000) << c.nome;
    // Derived text: IssRetido 2 gives "2 - Nao", and the next test shows 1 giving "1 - Sim".
    EXPECT_EQ(n.TipoRecolhimento, "2 - Nao") << c.nome;
    EXPECT_EQ(n.OptanteSimplesNacional, snSim) << c.nome;
    EXPECT_EQ(n.Link, "http://nota.example/77") << c.nome;
  }
  // The confirmation's success flag is read from its own group only.
  EXPECT_TRUE(Ler(casos[2].xml).NfseCancelamento.Sucesso);
}

// Here the identification block holds few fields, and provider, customer, intermediary and service
// are its siblings under Nfse. A reader that stopped at the block would return the number and
// leave those groups empty.
TEST_F(NFSeReaderABRASF1, GroupsBesideTheIdentificationBlockAreReadAgain) {
  const TNFSe n = Ler(
      "<Nfse><IdentificacaoNfse><Numero>9</Numero><CodigoVerificacao>XYZ</CodigoVerificacao>"
      "<LinkVisualizacaoNfse></LinkVisualizacaoNfse><LinkPdf>http://p.example/?a=1&amp;amp;b=2</LinkPdf>"
      "<OptanteSimplesNacional>1</OptanteSimplesNacional></IdentificacaoNfse>"
      "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>222333000181</Cnpj></CpfCnpj></IdentificacaoPrestador>"
      "</PrestadorServico><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
      "<InscricaoEstadual>ISENTO</InscricaoEstadual></IdentificacaoTomador></TomadorServico>"
      "<IntermediarioServico><RazaoSocial>Int</RazaoSocial><CpfCnpj><Cnpj>99888777000161</Cnpj></CpfCnpj>"
      "</IntermediarioServico><Servico><Valores><ValorServicos>200</ValorServicos><ValorPis>1</ValorPis>"
      "<ValorIr>2</ValorIr><IssRetido>1</IssRetido><ValorIss>10</ValorIss><ValorIssRetido>3</ValorIssRetido>"
      "<DescontoIncondicionado>4</DescontoIncondicionado><DescontoCondicionado>5</DescontoCondicionado>"
      "<OutrasRetencoes>6</OutrasRetencoes></Valores><MunicipioPrestacaoServico>3106200</MunicipioPrestacaoServico>"
      "<ItensServico><Descricao>A</Descricao><Quantidade>2</Quantidade><ValorUnitario>1.2345</ValorUnitario>"
      "</ItensServico><ItensServico><Descricao>B</Descricao><Quantidade>1,5</Quantidade></ItensServico></Servico>"
      "</Nfse>");
  EXPECT_EQ(n.Numero, "9");
  EXPECT_EQ(n.CodigoVerificacao, "XYZ");
  // LinkVisualizacaoNfse is present but empty, so the reader moves on to LinkPdf. That address is
  // also escaped twice and must come out with a single "&".
  EXPECT_EQ(n.Link, "http://p.example/?a=1&b=2");
  // The second pass replaced what the block said with what the node holds.
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  // The document gives 12 digits, 222333000181, and the reader pads a Cnpj with zeros on the left
  // to 14. The 11-digit Cpf of the customer stays as it is.
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "00222333000181");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  // The intermediary has its CpfCnpj directly under the group, with no identification element
  // around it.
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "99888777000161");
  const auto& v = n.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 3);  // the document's own value stays
  EXPECT_DOUBLE_EQ(v.ValorIss, 10);
  // The federal withholdings are summed from the parts present: ValorPis 1 plus ValorIr 2.
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 3);
  // 200 less 3 federal, 6 other withholdings, 3 retained ISS and the discounts 4 and 5 leaves 179.
  // The ISS of 10 is not subtracted; just its retained part counts.
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 200 - 3 - 6 - 3 - 4 - 5);
  // 191 is 200 less 9, the sum of the two discounts; the retained ISS is not taken off this total.
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 191);
  EXPECT_EQ(n.TipoRecolhimento, "1 - Sim");
  // MunicipioPrestacaoServico is the sole city in this service group, so its code fills
  // CodigoMunicipio while the field of the same name receives the readable form.
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3106200");
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Belo Horizonte/MG");
  // Fatal on purpose, since the following lines index both items.
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "A");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorUnitario, 1.2345);
  // "1,5" shows that a decimal comma is accepted as well as the point used by the first item.
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[1].Quantidade, 1.5);

  // A retained ISS without its own value takes the ISS.
  const TNFSe r = Ler("<Nfse><InfNfse><Numero>1</Numero><Servico><Valores><ValorServicos>1000</ValorServicos>"
                      "<IssRetido>1</IssRetido><ValorIss>50</ValorIss></Valores></Servico></InfNfse></Nfse>");
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorIssRetido, 50);
  // 1000 - 50 = 950, so the retained value has to be filled in from the ISS before the net value
  // is worked out. In the opposite order the net would stay at 1000.
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorLiquidoNfse, 950);
}

// An RPS is read without an NFSe around it, and its items come packed as text inside
// Discriminacao: braces around the list, double brackets around an item and single brackets around
// a name=value pair.
TEST_F(NFSeReaderABRASF1, RpsAndItsPackedServiceItems) {
  // Begins as the NFSe type so that the change to txmlRPS is visible.
  TtpXML tipo = txmlNFSe;
  const TNFSe n = Ler(
      "<Rps><InfRps Id=\"R1\"><IdentificacaoRps><Numero>5</Numero><Serie>B</Serie><Tipo>2</Tipo></IdentificacaoRps>"
      "<DataEmissao>2025-01-02T03:04:05</DataEmissao><NaturezaOperacao>2</NaturezaOperacao><Status>2</Status>"
      "<RpsSubstituido><Numero>4</Numero><Serie>B</Serie><Tipo>1</Tipo></RpsSubstituido>"
      "<Servico><Valores><ValorServicos>30</ValorServicos></Valores><ItemListaServico>7.02</ItemListaServico>"
      "<Discriminacao>{[[Descricao=Pintura][ItemServico=0702][Quantidade=2][ValorUnitario=10.5][Aliquota=5]]"
      "[[Descricao=Reparo][Quantidade=1][ValorUnitario=9][ValorServico=9][ValorISS=1]]}</Discriminacao></Servico>"
      "<Prestador><Cnpj>11222333000181</Cnpj></Prestador><ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>A1</Art>"
      "</ConstrucaoCivil></InfRps></Rps>",
      &tipo);
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2025, 1, 2, 3, 4, 5));
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trNFConjugada);
  // Status 2 cancels the RPS and nothing more: the situation of the NFSe is a separate field and
  // stays normal.
  EXPECT_EQ(n.StatusRps, srCancelado);
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_EQ(n.NaturezaOperacao, no2);
  EXPECT_EQ(n.RpsSubstituido.Numero, "4");
  EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, "OB1");
  // "7.02" gains its leading zero, and the packed item's "0702" gains its dot, so both spellings
  // end as "07.02".
  EXPECT_EQ(n.Servico.ItemListaServico, "07.02");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  const auto& a = n.Servico.ItemServico[0];
  EXPECT_EQ(a.ItemListaServico, "07.02");
  // Total and base are worked out because the item names neither: 2 x 10.5 = 21. The ISS follows
  // from the rate, 5 percent of 21 = 1.05.
  EXPECT_DOUBLE_EQ(a.ValorTotal, 21);
  EXPECT_DOUBLE_EQ(a.BaseCalculo, 21);
  EXPECT_DOUBLE_EQ(a.ValorISS, 1.05);
  const auto& b = n.Servico.ItemServico[1];
  EXPECT_EQ(b.ItemListaServico, "07.02");  // the note's code when the item names none
  // This item states its ISS and has no rate, so the stated 1 is kept.
  EXPECT_DOUBLE_EQ(b.ValorISS, 1);

  // A description with one kind of bracket only is plain text.
  const TNFSe p = Ler("<Rps><InfRps><Servico><Discriminacao>Item [urgente]</Discriminacao><ItensServico>"
                      "<Descricao>X</Descricao></ItensServico></Servico></InfRps></Rps>");
  // The one item comes from ItensServico; the bracketed word in the description must not add
  // another.
  EXPECT_EQ(p.Servico.ItemServico.Count(), 1);
  // The test never turns this option on, so the packed items above were read without it.
  EXPECT_FALSE(p_->ConfigGeral().DetalharServico);
}

// One note is passed to successive calls, so the checks depend on their order: each sees what the
// previous calls left in it. The sentinel number tells whether a failure happened before or after
// the note was touched.
TEST_F(NFSeReaderABRASF1, Failures) {
  TNFSe n;
  n.Numero = "antes";
  TtpXML tipo = txmlRPS;
  std::string tratado;
  // Turns an outcome into text for comparison: the message of whichever standard exception was
  // thrown, or "sem falha" when none was.
  auto mensagem = [&](const std::string& xml) -> std::string {
    try {
      p_->LerXML(xml, n, tipo, tratado);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "sem falha";
  };
  EXPECT_EQ(mensagem(""), "Arquivo xml não carregado.");
  EXPECT_EQ(n.Numero, "antes");
  // Unclosed tags fail in parsing, before the note is changed. The wording is not compared, just
  // the fact that it failed.
  EXPECT_NE(mensagem("<Nfse><InfNfse>"), "sem falha");
  EXPECT_EQ(n.Numero, "antes");
  EXPECT_EQ(mensagem("<Rps><InfRps><NaturezaOperacao>16</NaturezaOperacao></InfRps></Rps>"),
            "Valor string inválido para TnfseNaturezaOperacao: 16");
  // The message is searched for the offending text, so whoever reads the error can find the bad
  // value in the document.
  EXPECT_NE(mensagem("<Nfse><InfNfse><Numero>1</Numero><DataEmissao>ontem</DataEmissao></InfNfse></Nfse>")
                .find("ontem"),
            std::string::npos);
  EXPECT_EQ(n.Numero, "1");  // what was read before the bad date stays
  // The format is right but 30 February does not exist, so the calendar is checked as well as the
  // digits.
  EXPECT_NE(mensagem("<Rps><InfRps><DataEmissao>2025-02-30</DataEmissao></InfRps></Rps>"), "sem falha");
}

// The import writes over an existing note instead of starting from an empty one. The two fields
// set beforehand are the evidence: one has no key in the text, the other has a key that is ignored
// for an RPS.
TEST_F(NFSeReaderABRASF1, IniImportKeepsWhatItDoesNotName) {
  // The separator works in both directions below. In OutrasInformacoes ";" becomes a line break,
  // while the written-out \x0D\x0A in Discriminacao becomes ";".
  p_->ConfigGeral().QuebradeLinha = ";";
  TNFSe n;
  n.Tomador.NomeFantasia = "Fica";
  n.Numero = "antigo";
  const std::string ini =
      "[IdentificacaoNFSe]\nTipoXML=nfse\nNumero=99\n"
      "[IdentificacaoRps]\nNumero=5\nSerie=B\nTipo=2\nDataEmissao=02/01/2025 03:04:05\nNaturezaOperacao=2\n"
      "Status=2\nOutrasInformacoes=linha 1;linha 2\nTipoRecolhimento=A\nCompetencia=01/01/2025\n"
      "[RpsSubstituido]\nNumero=4\n"
      "[NFSeCancelamento]\nNumeroNFSe=77\nCodCancel=2\nDataHora=05/01/2025 10:00:00\n"
      "[Prestador]\nCNPJ=11222333000181\nRegime=6\nOptanteSN=1\nopSimpNac=3\n"
      "[Tomador]\nCNPJCPF=12345678909\nLogradouro=Rua B\nCodigoPais=0x641\nTelefone=1133334444\n"
      "[Servico]\nItemListaServico=14.01\nDiscriminacao=duas\\x0D\\x0Alinhas\ncTribNac=140101\n"
      "[Itens001]\nDescricao=A\nQuantidade=2\nValorUnitario=1,50\n[Itens002]\nDescricao=B\n"
      "[Itens004]\nDescricao=D\n"
      "[Valores]\nValorServicos=1.000,00\nAliquota=0.05\nISSRetido=1\nValorLiquidoNfse=900\n"
      "[OrgaoGerador]\nCodigoMunicipio=3550308\nUF=SP\n";
  ASSERT_TRUE(p_->LerIni(ini, n));
  EXPECT_EQ(n.Numero, "antigo");  // "nfse" is not "NFSe": read as an RPS
  EXPECT_EQ(n.Tomador.NomeFantasia, "Fica");
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trNFConjugada);
  // INI dates put the day first: 02/01/2025 is 2 January, not 1 February.
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2025, 1, 2, 3, 4, 5));
  EXPECT_EQ(n.NaturezaOperacao, no2);
  EXPECT_EQ(n.StatusRps, srCancelado);
  EXPECT_EQ(n.OutrasInformacoes, "linha 1\r\nlinha 2");
  EXPECT_EQ(n.TipoRecolhimento, "A");
  EXPECT_EQ(n.RpsSubstituido.Numero, "4");
  EXPECT_EQ(n.NfseCancelamento.Pedido.IdentificacaoNfse.Numero, "77");
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2025, 1, 5, 10, 0, 0));
  EXPECT_EQ(n.RegimeEspecialTributacao, retMicroempresarioEmpresaPP);
  EXPECT_EQ(n.OptanteSN, osnOptanteMEEPP);
  // A 0x prefix is read as hexadecimal: 6 x 256 + 4 x 16 + 1 = 1601.
  EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 1601);
  EXPECT_EQ(n.Servico.Discriminacao, "duas;linhas");
  EXPECT_EQ(n.Servico.CodigoServicoNacional, "140101");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);  // 003 is missing: 004 is not read
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorUnitario, 1.5);
  // With a decimal comma the point separates thousands, so "1.000,00" is 1000. Without a comma the
  // point is decimal, as in the rate 0.05.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 0.05);
  // The net value is taken from the text as given, whereas the XML reader works it out again.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 900);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.OrgaoGerador.Uf, "SP");

  // With the exact spelling "NFSe" the note's own number, status and verification code are taken,
  // in contrast to "nfse" above.
  TNFSe m;
  ASSERT_TRUE(p_->LerIni("[IdentificacaoNFSe]\nTipoXML=NFSe\nNumero=99\nStatusNFSe=2\n"
                                     "CodigoVerificacao=CV\n", m));
  EXPECT_EQ(m.Numero, "99");
  EXPECT_EQ(m.SituacaoNfse, snCancelado);
  EXPECT_EQ(m.CodigoVerificacao, "CV");

  // The cases separate kinds of input: JSON or empty text is refused as INI, text that looks like
  // a path is treated as a file name, and valid INI can still fail on an unknown code.
  struct Falha {
    std::string texto;
    std::string mensagem;
  } falhas[] = {
      {"{\"a\": 1}", "String INI informada não é válida."},
      {"", "String INI informada não é válida."},
      {"/nao/existe.ini", "Arquivo: /nao/existe.ini não encontrado."},
      {"[IdentificacaoRps]\nNaturezaOperacao=16\n", "Valor string inválido para TnfseNaturezaOperacao: 16"},
  };
  for (const auto& f : falhas) {
    TNFSe x;
    try {
      p_->LerIni(f.texto, x);
      ADD_FAILURE() << f.texto;
    } catch (const std::exception& e) {
      // One side is a std::string, so the comparison is of contents and not of pointers.
      EXPECT_EQ(e.what(), f.mensagem) << f.texto;
    }
  }
}

// The nature is read right after the RPS dates: when its code raises, the
// RPS identification is already taken and the status and competence are not.
TEST_F(NFSeReaderABRASF1, IniImportUnknownNatureKeepsWhatCameBefore) {
  TNFSe n;
  // These four values differ from the ones in the text, so a field read too early would show up in
  // the checks below.
  n.StatusRps = srNormal;
  n.Competencia = dfe::EncodeDateTime(2020, 6, 1);
  n.OutrasInformacoes = "antes";
  n.TipoRecolhimento = "X";
  const std::string ini =
      "[IdentificacaoRps]\nNumero=5\nSerie=B\nDataEmissao=02/01/2025 03:04:05\nNaturezaOperacao=16\n"
      "Status=2\nOutrasInformacoes=depois\nTipoRecolhimento=A\nCompetencia=01/01/2025\n";
  try {
    p_->LerIni(ini, n);
    ADD_FAILURE() << "a natureza desconhecida foi aceita";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TnfseNaturezaOperacao: 16");
  }
  EXPECT_EQ(n.IdentificacaoRps.Numero, "5");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "B");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2025, 1, 2, 3, 4, 5));
  EXPECT_EQ(n.StatusRps, srNormal);
  EXPECT_EQ(n.Competencia, dfe::EncodeDateTime(2020, 6, 1));
  EXPECT_EQ(n.OutrasInformacoes, "antes");
  EXPECT_EQ(n.TipoRecolhimento, "X");
}

// A plain TEST, since the conversion is a free function and needs neither component nor provider.
TEST(NFSeReaderDates, TextForms) {
  EXPECT_EQ(LerTextoDataHora("2024-03-01T10:00:00-03:00"), dfe::EncodeDateTime(2024, 3, 1, 10, 0, 0));
  // Slashes, one-digit month and day, and a missing seconds part are all accepted.
  EXPECT_EQ(LerTextoDataHora("2024/3/1 10:00"), dfe::EncodeDateTime(2024, 3, 1, 10, 0, 0));
  // "0" and empty text mean no date and give the default value instead of an error.
  EXPECT_EQ(LerTextoDataHora("0"), TDateTime{});
  EXPECT_EQ(LerTextoDataHora(""), TDateTime{});
  // Refused forms: day first, month 13, a stray letter after a complete date, and a date without
  // its day.
  for (const char* ruim : {"01/03/2024", "2024-13-01", "2024-03-01X", "2024-03"})
    EXPECT_THROW(LerTextoDataHora(ruim), EFiscNFSeException) << ruim;
}

}  // namespace
}  // namespace quinvo::nfse
