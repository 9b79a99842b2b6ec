// The ABRASF 2 reader's INI import: the keys of its sections, their
// defaults, and what the text does not name staying as it was.
#include <gtest/gtest.h>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/provider_manager.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

class TProvedorIni : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

class NFSeIniABRASF2 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TFiscNFSeXProviderManager::RegistrarClasse("TFiscNFSeProviderGiss204", &TFiscNFSeXProvider::Criar<TProvedorIni>);
  }
  static void TearDownTestSuite() { TFiscNFSeXProviderManager::RegistrarClasse("TFiscNFSeProviderGiss204", nullptr); }
  void SetUp() override {
    c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n[Giss]\nVersao=2.04\n",
                        Saida() / "abrasf2-ini" / std::to_string(::getpid()), Saida() / "ca.pem");
    c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    ASSERT_NE(c_->Provider(), nullptr);
    c_->Provider()->ConfigGeral().QuebradeLinha = "|";
  }
  std::unique_ptr<TFiscNFSeX> c_;
};

TEST_F(NFSeIniABRASF2, SectionsDefaultsAndUntouchedFields) {
  TNFSe n;
  n.Tomador.NomeFantasia = "Fica";
  n.Servico.Valores.ValorLiquidoNfse = 77;  // not a key of this reader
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
  ASSERT_TRUE(c_->Provider()->LerIni(ini, n));
  EXPECT_EQ(n.Numero, "55");
  EXPECT_EQ(n.SituacaoNfse, snSubstituido);
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trCupom);
  EXPECT_DOUBLE_EQ(n.PercentualCargaTributaria, 12.5);
  EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
  EXPECT_EQ(n.TipoNota, 2);
  EXPECT_EQ(n.FormaPagamento, 10);
  EXPECT_EQ(n.DataPagamento, dfe::EncodeDateTime(2026, 1, 5));
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestadora");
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
  EXPECT_EQ(n.Servico.ExigibilidadeISS, exiExigivel);
  EXPECT_EQ(n.Servico.CodigoMunicipioLocalPrestacao, 3106200);
  EXPECT_EQ(n.Servico.cClassTrib, "200001");  // the regular class wins over cClassTrib
  EXPECT_EQ(n.Servico.INDOP, "100301");
  EXPECT_DOUBLE_EQ(n.Servico.ValorTotalRecebido, 10);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorUnitario, 2);
  const auto& v = n.Servico.Valores;
  EXPECT_EQ(v.RetidoPis, snSim);
  EXPECT_EQ(v.RetidoCofins, snNao);
  EXPECT_DOUBLE_EQ(v.ValorPis, 0.65);
  EXPECT_DOUBLE_EQ(v.Aliquota, 0.05);
  EXPECT_DOUBLE_EQ(v.QtdeDiaria, 3);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 77);
  EXPECT_EQ(v.tribFed.CST, cst01);
  EXPECT_EQ(v.tribFed.tpRetPisCofins, trpcRetido);
  EXPECT_EQ(v.tpRetPisCofins, trpcRetido);
  EXPECT_EQ(v.tribMun.tpImunidade, timTemplos);

  // cClassTrib alone is taken as it is.
  TNFSe m;
  ASSERT_TRUE(c_->Provider()->LerIni("[Servico]\ncClassTrib=000001\n", m));
  EXPECT_EQ(m.Servico.cClassTrib, "000001");
  EXPECT_THROW(c_->Provider()->LerIni("<xml/>", m), EFiscException);

  // The IBS/CBS sections close the reading, the declaration's and the NFS-e's.
  TNFSe r;
  ASSERT_TRUE(c_->Provider()->LerIni("[IBSCBSDPS]\ncIndOp=100301\n[gRefNFSe01]\nrefNFSe=" + std::string(50, '1') +
                                         "\n[IBSCBSNFSE]\ncLocalidadeIncid=3550308\n",
                                     r));
  EXPECT_EQ(r.IBSCBS.cIndOp, "100301");
  ASSERT_EQ(r.IBSCBS.gRefNFSe.Count(), 1);
  EXPECT_EQ(r.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
}


// The XML reader: the cancellation group counts once dated, the substitution
// wins over it, and the key and link fall back as the layout allows.
TEST_F(NFSeIniABRASF2, XmlCancellationSubstitutionKeyAndLink) {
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
  auto ler = [&](const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(c_->Provider()->LerXML(xml, n, tipo, tratado));
    return n;
  };
  c_->Provider()->ConfigGeral().Identificador = "Id";

  TNFSe n = ler(nota("<UrlNfse></UrlNfse><LinkNota>https://nfse.exemplo/ver?n=77&amp;c=CV77</LinkNota>", datado));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0));
  EXPECT_EQ(n.NfseCancelamento.InfID, "C1");
  EXPECT_EQ(n.NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2");
  EXPECT_EQ(n.Link, "https://nfse.exemplo/ver?n=77&c=CV77");
  EXPECT_EQ(n.ChaveAcesso, "nfse77");  // no key element: the identifier
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trCupom);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);

  // An undated cancellation group is no cancellation.
  std::string semData = datado;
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
  EXPECT_EQ(n.ChaveAcesso, "31062000000000000000000000000000000000000077");

  // Without identifier attribute nor key, the verification code.
  c_->Provider()->ConfigGeral().Identificador.clear();
  n = ler(nota("", ""));
  EXPECT_EQ(n.ChaveAcesso, "CV77");
  EXPECT_EQ(n.SituacaoNfse, snNormal);
}

}  // namespace
}  // namespace quinvo::nfse
