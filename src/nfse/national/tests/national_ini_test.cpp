// The INI form of a national-standard note through the provider: the DPS
// and NFS-e forms written and read back, the reading rules (aliases,
// defaults, gaps, first occurrence), the values an NFS-e derives and the
// refusals.
#include <gtest/gtest.h>

#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Each test gets its own fixture object, so nothing carries over between tests. Componente has to
// run first: c_ is null until then, and Ler and the tests go through it to reach the provider.
class NFSeIniNacional : public ::testing::Test {
 protected:
  // nt becomes the value of HomVersaoNT, and the default leaves that key present but empty. The
  // function must keep returning void, because ASSERT_NE does not compile in a function that
  // returns a value.
  void Componente(const std::string& nt = "") {
    // The process id in the folder name keeps runs side by side apart. The tests using this
    // component only write and read INI text, so the loopback address just has to be present. Nome
    // matters: the NFS-e test expects it back as the municipality's name.
    c_ = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=1.01\n"
                        "HomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=" +
                            nt + "\n",
                        Saida() / "nfse-ini" / std::to_string(::getpid()), Saida() / "ca.pem");
    // This code matches the [3550308] section above, whose Provedor names the provider the next
    // line requires.
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    ASSERT_NE(c_->Provider(), nullptr);
  }
  // EXPECT_TRUE is used because this function returns a value: a false result marks the test
  // failed, and the note is still handed back. An exception from LerIni passes through, which is
  // why the refusals further down call LerIni directly.
  TNFSe Ler(const std::string& texto) {
    TNFSe n;
    EXPECT_TRUE(c_->Provider()->LerIni(texto, n));
    return n;
  }
  std::unique_ptr<TFiscNFSeX> c_;
};

TEST_F(NFSeIniNacional, DpsFormRoundTrip) {
  Componente();
  TNFSe n;
  // The break inside the text is there on purpose: an INI value has to fit on one line, so this
  // checks that breaks are escaped on writing and restored on reading.
  NotaNacionalBasica(n, "42", "Linha 1\r\nLinha 2");
  n.DataEmissaoRps = dfe::EncodeDateTime(2026, 3, 10, 14, 5, 9);
  n.cLocEmi = "3550308";
  n.subst.chSubstda = std::string(50, '7');
  n.subst.cMotivo = cmOutros;
  n.Prestador.RazaoSocial = "Prestadora";
  n.OptanteSN = osnOptanteMEEPP;
  n.RegimeEspecialTributacao = retCooperativa;
  n.Intermediario.Identificacao.CpfCnpj = "52998224725";
  n.Servico.comExt.vServMoeda = 12.5;
  n.Servico.comExt.mecAFComexT = matsZPE;
  n.Servico.Evento.xNome = "Feira";
  // dtFim is left unset so that the writing and reading of an empty date can be checked below.
  n.Servico.Evento.dtIni = dfe::EncodeDateTime(2026, 4, 1);
  // A bare line feed does not survive as such: it is read back as CR LF, so "a\nb" returns as
  // "a\r\nb".
  n.Servico.infoCompl.xInfComp = "a\nb";
  // Three items must give the sections gItemPed01 to gItemPed03. These numbers have two digits,
  // while the deduction and adjustment sections use three.
  for (int i = 0; i < 3; ++i) n.Servico.infoCompl.gItemPed.New().xItemPed = "I" + std::to_string(i);
  auto& d = n.Servico.Valores.DocDeducao.New();
  d.nDoc = "D1";
  d.tpDedRed = drServicos;
  d.dtEmiDoc = dfe::EncodeDateTime(2026, 2, 1);
  d.vDeducaoReducao = 7.25;
  auto& a = n.Servico.Valores.docAjusteBC.New();
  a.tpAjusteBC = tajbc101;
  a.vAjusteAplic = 3;
  a.fornec.RazaoSocial = "Fornecedor";
  a.fornec.Endereco.CodigoPais = 249;
  n.Servico.Valores.docAjusteBC.New().tpAjusteBC = tajbc2;  // no supplier data: no supplier section
  n.Servico.Valores.tribFed.CST = cst01;
  n.Servico.Valores.tribFed.tpRetPisCofins = trpiscofinsRetidocsllNaoRetido;
  n.IBSCBS.imovel.cMun = 3550308;  // opens the tax-reform sections

  const std::string t = c_->Provider()->GerarIni(n);
  Gravar(Saida() / "nfse-ini-dps.ini", t);
  // rfind with position 0 can only match at the very start, so a result of 0 means "starts with".
  // It fixes the order of the first two sections as well as their content.
  EXPECT_EQ(t.rfind("[IdentificacaoNFSe]\r\nTipoXML=RPS\r\n[IdentificacaoRps]\r\nNumero=42\r\n", 0), 0u) << t;
  EXPECT_EQ(t.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
  EXPECT_NE(t.find("DataEmissaoRPS=10/03/2026 14:05:09\r\n"), std::string::npos);
  // The doubled backslash stands for two characters in the output, a backslash and an n. The CR LF
  // of the note must not reach the file as a real break, which would cut the value short.
  EXPECT_NE(t.find("Discriminacao=Linha 1\\nLinha 2\r\n"), std::string::npos);
  // Numbers go out with a decimal comma: 12.5 is written as 12,5.
  EXPECT_NE(t.find("vServMoeda=12,5\r\n"), std::string::npos);
  const std::vector<std::string> s = SecoesIni(t);
  const std::vector<std::string> esperadas = {
      "IdentificacaoNFSe", "IdentificacaoRps", "NFSeSubstituicao", "Prestador", "Tomador", "Intermediario",
      "Servico", "ComercioExterior", "LocacaoSubLocacao", "ConstrucaoCivil", "Evento", "Rodoviaria",
      "InformacoesComplementares", "gItemPed01", "gItemPed02", "gItemPed03", "Valores", "DocumentosDeducoes001",
      "DocumentosDeducoesFornecedor001", "docAjusteBC001", "docAjusteBCFornec001", "docAjusteBC002", "tribMun",
      "tribFederal", "totTrib", "IBSCBSDPS"};
  // This guards the iterator arithmetic on the next line, which would run past the end of a
  // shorter list. Only the leading sections are compared, so further ones may follow IBSCBSDPS.
  ASSERT_GE(s.size(), esperadas.size());
  EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + esperadas.size()), esperadas);
  // These sections belong to the NFS-e form, which the next test writes, and must not appear for a
  // DPS.
  for (const char* ausente : {"Emitente", "ValoresNFSe", "IBSCBSNFSE"})
    EXPECT_EQ(std::find(s.begin(), s.end(), ausente), s.end()) << ausente;

  const TNFSe l = Ler(t);
  EXPECT_EQ(l.tpXML, txmlRPS);
  EXPECT_EQ(l.IdentificacaoRps.Numero, "42");
  EXPECT_EQ(l.DataEmissaoRps, n.DataEmissaoRps);
  // One written date, DataEmissaoRPS, fills both fields on reading, hence the comparison with
  // n.DataEmissaoRps.
  EXPECT_EQ(l.DataEmissao, n.DataEmissaoRps);
  EXPECT_EQ(l.Competencia, n.Competencia);
  EXPECT_EQ(l.cLocEmi, "3550308");
  EXPECT_EQ(l.subst.cMotivo, cmOutros);
  EXPECT_EQ(l.Prestador.RazaoSocial, "Prestadora");
  EXPECT_EQ(l.OptanteSN, osnOptanteMEEPP);
  EXPECT_EQ(l.RegimeEspecialTributacao, retCooperativa);
  EXPECT_EQ(l.Intermediario.Identificacao.CpfCnpj, "52998224725");
  EXPECT_EQ(l.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(l.Servico.infoCompl.xInfComp, "a\r\nb");
  EXPECT_DOUBLE_EQ(l.Servico.comExt.vServMoeda, 12.5);
  EXPECT_EQ(l.Servico.comExt.mecAFComexT, matsZPE);
  EXPECT_EQ(l.Servico.Evento.dtIni, dfe::EncodeDateTime(2026, 4, 1));
  // The end left at zero goes out as the day zero and comes back as zero.
  EXPECT_NE(t.find("dtFim=30/12/1899\r\n"), std::string::npos);
  EXPECT_EQ(l.Servico.Evento.dtFim, dfe::TDateTime{});
  ASSERT_EQ(l.Servico.infoCompl.gItemPed.Count(), 3);
  EXPECT_EQ(l.Servico.infoCompl.gItemPed[2].xItemPed, "I2");
  ASSERT_EQ(l.Servico.Valores.DocDeducao.Count(), 1);
  EXPECT_EQ(l.Servico.Valores.DocDeducao[0].tpDedRed, drServicos);
  EXPECT_DOUBLE_EQ(l.Servico.Valores.DocDeducao[0].vDeducaoReducao, 7.25);
  ASSERT_EQ(l.Servico.Valores.docAjusteBC.Count(), 2);
  EXPECT_EQ(l.Servico.Valores.docAjusteBC[0].tpAjusteBC, tajbc101);
  EXPECT_EQ(l.Servico.Valores.docAjusteBC[0].fornec.Endereco.CodigoPais, 249);
  EXPECT_EQ(l.Servico.Valores.tribFed.tpRetPisCofins, trpiscofinsRetidocsllNaoRetido);
  EXPECT_EQ(l.IBSCBS.imovel.cMun, 3550308);
}

TEST_F(NFSeIniNacional, NFSeFormRoundTripAndTechnicalNoteLevel) {
  Componente("009.1.01");
  TNFSe n;
  NotaNacionalBasica(n, "43", "Servico");
  // The kind does not come back unchanged: txmlEspelho is written as TipoXML=NFSE, which reads as
  // txmlNFSe.
  n.tpXML = txmlEspelho;
  n.infNFSe.ID = "NFS" + std::string(50, '1');
  // The number differs from the RPS number 43, so the later check on Numero shows that it was
  // taken from the NFS-e.
  n.infNFSe.nNFSe = "900";
  n.infNFSe.cLocIncid = 3550308;
  n.infNFSe.dhProc = dfe::EncodeDateTime(2025, 3, 7, 14, 5, 9);
  n.infNFSe.emit.Identificacao.CpfCnpj = "11222333000181";
  n.infNFSe.emit.Endereco.CodigoMunicipio = "3550308";
  // A deliberately different name: the reader must replace it with the one found through
  // CodigoMunicipio, so "Outra" must not come back.
  n.infNFSe.emit.Endereco.xMunicipio = "Outra";
  n.infNFSe.valores.ValorLiquidoNfse = 980;
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
  n.IBSCBS.finNFSe = fnfsCredito;
  const std::string t = c_->Provider()->GerarIni(n);
  const std::vector<std::string> s = SecoesIni(t);
  ASSERT_GE(s.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + 4),
            (std::vector<std::string>{"IdentificacaoNFSe", "Emitente", "ValoresNFSe", "IdentificacaoRps"}));
  EXPECT_NE(t.find("TipoXML=NFSE\r\n"), std::string::npos);
  // dhProc is written in ISO form, unlike the day/month/year of DataEmissaoRPS.
  EXPECT_NE(t.find("dhProc=2025-03-07T14:05:09\r\n"), std::string::npos);
  // With a technical-note level finNFSe stands in the identification and
  // the tax-reform sections come for any note.
  EXPECT_NE(t.find("chNFSeRej=\r\nfinNFSe=1\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("[IBSCBSDPS]\r\nindFinal="), std::string::npos);
  EXPECT_NE(t.find("[IBSCBSNFSE]\r\ncLocalidadeIncid=3550308"), std::string::npos);

  const TNFSe l = Ler(t);
  EXPECT_EQ(l.tpXML, txmlNFSe);
  EXPECT_EQ(l.Numero, "900");
  EXPECT_EQ(l.CodigoVerificacao, n.infNFSe.ID);
  EXPECT_EQ(l.infNFSe.dhProc, n.infNFSe.dhProc);
  EXPECT_EQ(l.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(l.IBSCBS.finNFSe, fnfsCredito);
  // The municipality's name from the services table; the emitter becomes
  // the provider until a provider section says otherwise.
  EXPECT_EQ(l.infNFSe.emit.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(l.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_DOUBLE_EQ(l.Servico.Valores.ValorLiquidoNfse, 980);
  EXPECT_EQ(l.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
}

TEST_F(NFSeIniNacional, ReadingRules) {
  Componente();
  struct Caso {
    const char* nome;
    const char* ini;
    // A plain function pointer is enough because the lambdas capture nothing. An ASSERT inside one
    // leaves only that lambda, and the remaining cases still run.
    void (*verificar)(const TNFSe&);
  } casos[] = {
      {"aliases of the provider section",
       "[Prestador]\nCNPJ=11222333000181\nRegime=3\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
         // opSimpNac is absent from this text. The next case has the key present but empty and
         // gets osnNaoOptante instead, so a missing key and an empty one are not the same.
         EXPECT_EQ(n.OptanteSN, osnOptanteMEI);
         EXPECT_EQ(n.RegimeEspecialTributacao, retMicroempresaMunicipal);
       }},
      {"the written key wins over its alias; an empty code is the first value",
       "[Prestador]\nCNPJ=11222333000181\nCNPJCPF=\nopSimpNac=\n",
       [](const TNFSe& n) {
         // Presence decides, not content: the empty CNPJCPF hides the filled CNPJ.
         EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "");
         EXPECT_EQ(n.OptanteSN, osnNaoOptante);
       }},
      {"defaults of the identification; a lower-case kind is a DPS",
       "[IdentificacaoNFSe]\nTipoXML=nfse\nnNFSe=5\n[IdentificacaoRps]\nDataEmissao=\nDataEmissaoRPS=05/01/2026\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlRPS);
         // As the note counts as a DPS, nNFSe=5 is not taken over as its number.
         EXPECT_EQ(n.Numero, "");
         EXPECT_EQ(n.IdentificacaoRps.Numero, "0");
         EXPECT_EQ(n.verAplic, "FiscNFSeX-1.00");
         // The empty DataEmissao gives way to DataEmissaoRPS, read day first: 05/01/2026 is 5
         // January.
         EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2026, 1, 5));
         EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2026, 1, 5));
       }},
      {"numbered sections stop at a gap; a repeated section counts once",
       "[gItemPed01]\nxItemPed=A\n[gItemPed03]\nxItemPed=C\n[Servico]\nCodigoNBS=1\n[Servico]\nCodigoNBS=2\n",
       [](const TNFSe& n) {
         // With no gItemPed02 the reading ends after the first item, so "C" is dropped.
         EXPECT_EQ(n.Servico.infoCompl.gItemPed.Count(), 1);
         EXPECT_EQ(n.Servico.CodigoNBS, "1");
       }},
      {"an event without a date, or with one that does not read, takes the current one",
       "[Evento]\nxNome=Feira\ndtFim=amanha\n[tribMun]\ncPaisResult=x\n",
       [](const TNFSe& n) {
         // The current moment cannot be compared exactly, so a lower bound stands in for it; the
         // machine's clock must be past 1 January 2026.
         EXPECT_GT(n.Servico.Evento.dtIni, dfe::EncodeDateTime(2026, 1, 1));
         EXPECT_GT(n.Servico.Evento.dtFim, dfe::EncodeDateTime(2026, 1, 1));
         EXPECT_EQ(n.Servico.Valores.tribMun.cPaisResult, 0);
         EXPECT_EQ(n.Servico.Valores.tribMun.tpRetISSQN, trNaoRetido);
       }},
      {"a deduction document's date: missing or no date is today, the day zero is zero",
       "[DocumentosDeducoes001]\nnDoc=A\n[DocumentosDeducoes002]\nnDoc=B\ndtEmiDoc=ontem\n"
       "[DocumentosDeducoes003]\nnDoc=C\ndtEmiDoc=30/12/1899\n",
       [](const TNFSe& n) {
         const auto& d = n.Servico.Valores.DocDeducao;
         ASSERT_EQ(d.Count(), 3);
         EXPECT_GT(d[0].dtEmiDoc, dfe::EncodeDateTime(2026, 1, 1));
         EXPECT_GT(d[1].dtEmiDoc, dfe::EncodeDateTime(2026, 1, 1));
         // The writer puts 30/12/1899 for an empty date, so it has to read back as empty. Treating
         // it like a missing date would turn it into today on a round trip.
         EXPECT_EQ(d[2].dtEmiDoc, dfe::TDateTime{});
       }},
      {"values of an NFS-e from its authority's values",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\n[ValoresNFSe]\nvBC=1000\nvISSQN=50\nvTotalRet=80\nvLiq=920\ntpBM=2\n"
       "[Valores]\nValorServicos=1.000,00\n",
       [](const TNFSe& n) {
         const auto& v = n.Servico.Valores;
         EXPECT_DOUBLE_EQ(v.BaseCalculo, 1000);
         EXPECT_DOUBLE_EQ(v.ValorIssRetido, 50);
         // The total withheld less the ISS: 80 - 50 = 30.
         EXPECT_DOUBLE_EQ(v.RetencoesFederais, 30);
         EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 920);
         EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
         // The one key tpBM=2 is kept twice, as an enumerated value here and as its raw text in
         // infNFSe.
         EXPECT_EQ(v.tribMun.tpBM, tbReducaoBCperc);
         EXPECT_EQ(n.infNFSe.valores.tpBM, "2");
       }},
      {"values of an NFS-e derived from the service",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\n[Valores]\nValorServicos=500\nValorDeducoes=100\n"
       "DescontoIncondicionado=20\nDescontoCondicionado=10\n",
       [](const TNFSe& n) {
         const auto& v = n.Servico.Valores;
         // Service value less deductions and the unconditional discount: 500 - 100 - 20 = 380. The
         // conditional discount does not lower the base.
         EXPECT_DOUBLE_EQ(v.BaseCalculo, 380);
         EXPECT_DOUBLE_EQ(v.RetencoesFederais, 0);
         // Both discounts lower the net value, the deductions do not: 500 - 20 - 10 = 470.
         EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 470);
         EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 470);
       }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    k.verificar(Ler(k.ini));
  }

  // Refusals: codes of the raising converters, and input that is no INI.
  struct Erro {
    // The messages are compared whole, accents included. In the second entry tpAjusteBC is missing
    // and still raises, with nothing after the colon, whereas other missing codes take a default.
    // The third gives a valid tpAjusteBC so that tipoChaveDFe is the code refused.
    const char* ini;
    const char* mensagem;
  } erros[] = {
      {"[IdentificacaoRps]\ncMotivoEmisTI=7\n", "Valor string inválido para TcMotivoEmisTI: 7"},
      {"[docAjusteBC001]\nvTotDoc=1\n", "Valor string invalido para TtpAjusteBC: "},
      {"[docAjusteBC001]\ntpAjusteBC=2\ntipoChaveDFe=8\n", "Valor string inválido para TtipoChaveDFe: 8"},
      {"<xml/>", "String INI informada não é válida."},
  };
  for (const Erro& e : erros) {
    TNFSe n;
    try {
      c_->Provider()->LerIni(e.ini, n);
      // Reached only when LerIni did not throw; without it a text that was wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << "no error: " << e.ini;
    } catch (const std::exception& x) {
      EXPECT_STREQ(x.what(), e.mensagem);
    }
  }
}

}  // namespace
}  // namespace quinvo::nfse
