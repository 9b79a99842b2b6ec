// Governa 1.00 and 1.01 against the loopback double: the "ts..." RPS by hand
// from the layout, its reader and the vendor's note, the batch, query and
// cancellation texts escaped inside "tem:pArquivoXML", the vendor's flags.
// The send, query and cancellation leave test-output/nfse-providers/governa/.
#include <gtest/gtest.h>

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/governa.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Runs the same tests against both versions of the provider, with the version as the test
// parameter, and compares requests and results with literal text. A test loads the answer into the
// loopback double, built by Resposta with its inner document escaped as text, and then calls the
// component. It checks what the component made of the answer and, where the request matters, what
// the double recorded. PreencherGov gives the notes their fixed values, so a change there shifts
// the expected fragments in several tests. The answer has to be loaded before the call it serves,
// because the operations share one path.
struct TClasseGov {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The verification code follows the number, so "7" gives "CV7". An item is appended rather than
// set: filling the same note twice leaves it with two items.
void PreencherGov(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.CodigoVerificacao = "CV" + rps;
  // The 08:00 is there to be lost in the layout, which writes the day alone (20250304), and to be
  // kept when a later reading brings no date.
  n.DataEmissao = dfe::EncodeDateTime(2025, 3, 4, 8, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2025, 3, 1);
  // Written as "00" in tsRegRec. Any test that sets regNenhum instead gets another group of
  // elements.
  n.RegRec = regMovimento;
  // Written as "01" in tsFrmRec, the code the reader turns back into withheld ISS.
  n.FrmRec = frmRetidoNaFonte;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.UF = "GO";
  n.Tomador.Endereco.CodigoMunicipio = "5208707";
  n.Tomador.Contato.Email = "c@x.br";
  n.Servico.CodigoTributacaoMunicipio = "0107";
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorPis = 1234.5;
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Suporte";
  i.ValorUnitario = 100;
}

// The inner document brings its own XML declaration, which is legal inside the envelope only
// because the whole text is escaped. An entity already in interno is escaped again: "&amp;"
// travels as "&amp;amp;" and needs two decodings to become "&".
std::string Resposta(const std::string& op, const std::string& interno) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soap:Body><" + op + "Response xmlns=\"http://tempuri.org/\"><" + op + "Result>" +
         dfe::texto::EscaparXml("<?xml version=\"1.0\"?>" + interno) + "</" + op + "Result></" + op +
         "Response></soap:Body></soap:Envelope>";
}

// Accepts the message and one entry, RPS 7. A batch of two answered with this therefore yields a
// single summary.
constexpr const char* kRetLote =
    "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt></tcValidaLoteRps><tcRetRps><tcInfRetRps><tsNumRps>7"
    "</tsNumRps><tsNumNot>501</tsNumNot><tsCodVer>CV501</tsCodVer><tsFlgRet>V</tsFlgRet><tsDesOco>Ok &amp; pronto"
    "</tsDesOco></tcInfRetRps></tcRetRps></tcRetornoLoteRps>";

class NFSeGoverna : public NFSeOwn<TClasseGov> {
 protected:
  std::string Caminho() const override { return "/governa"; }
  bool PastaDaClasse() const override { return std::string(GetParam().versao) == "1.01"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherGov(n, rps); }
  json R(const std::string& op, const std::string& interno) const {
    return Rota(Resposta(op, interno), 200, "text/xml");
  }
  // The base goes first because the double's address is needed to build the component. The two
  // parameters surface in the documents as tsVrsArq 7 and tsVrsImp 2.
  void SetUp() override {
    NFSeOwn<TClasseGov>::SetUp();
    c_ = Componente(mock_->Url(Caminho()), {}, "Params=VersaoArquivo:7|VersaoImpressao:2\n");
    // Has to follow the assignment of c_, since the setting belongs to the component just made.
    c_->Configuracoes().Arquivos().Salvar = true;
  }
  // The access key also as the parameter carries it (escaped twice).
  std::vector<std::string> Segredos() const override {
    // The key is escaped once as text of the message and again when the message becomes text of
    // the parameter, so an "&" in it ends as "&amp;amp;". The base's list is kept and this form is
    // added.
    auto s = NFSeOwn<TClasseGov>::Segredos();
    s.push_back(dfe::texto::EscaparXml(dfe::texto::EscaparXml(kWSChaveAcesso)));
    return s;
  }
};

TEST_P(NFSeGoverna, SendQueryAndCancelInsideTheEscapedParameter) {
  // The three operations post to the same path, so the route is replaced before each call. The
  // recorded requests survive the replacement, which lets the end of the test look at all of them.
  mock_->Cenario({{"POST /governa", R("RecepcionarLoteRps", kRetLote)}});
  const auto& e = Enviar(2);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "501");
  EXPECT_EQ(e.DescSituacao, "Ok & pronto");
  ASSERT_EQ(e.Resumos().Count(), 1);

  mock_->Cenario({{"POST /governa", R("RecepcionarConsultaRPS",
                                      "<tcRetornoConsultaRPS><tcRetConsultaRPS><tcInfRetConsultaRPS><tsNumRps>7"
                                      "</tsNumRps><tsNumNot>501</tsNumNot><tsCodVer>CV501</tsCodVer><tsFlgRet>V"
                                      "</tsFlgRet></tcInfRetConsultaRPS></tcRetConsultaRPS></tcRetornoConsultaRPS>")}});
  // The fourth argument is the verification code, without which the query is refused with X117
  // before any request.
  c_->ConsultarNFSePorRps("7", "", "", "CV7");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "501");

  mock_->Cenario({{"POST /governa", R("RecepcionarLoteNotasCanceladas",
                                      "<tcRetornoLoteCancelamento><tcRetNotCan><tcInfRetNotCan><tsNumNot>501</tsNumNot>"
                                      "<tsFlgRet>E</tsFlgRet><tsDesOco>ja cancelada</tsDesOco></tcInfRetNotCan>"
                                      "</tcRetNotCan></tcRetornoLoteCancelamento>")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  canc.CodVerificacao = "CV501";
  // The markup characters in the reason serve the escaping check at the end of the test.
  canc.MotCancelamento = "Erro & <valor>";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  // A flag other than "V" in a cancellation answer is only its summary.
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Situacao, "E");
  EXPECT_EQ(k.DescSituacao, "ja cancelada");

  const auto p = mock_->Pedidos();
  // Guards the indexes below. The cancellation is taken from the end of the list, so its position
  // does not depend on an exact count.
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[0]["action"], "http://tempuri.org/RecepcionarLoteRps");
  EXPECT_EQ(p[1]["action"], "http://tempuri.org/RecepcionarConsultaRPS");
  EXPECT_EQ(p.back()["action"], "http://tempuri.org/RecepcionarLoteNotasCanceladas");
  const std::string lote = p[0]["body"];
  EXPECT_NE(lote.find("xmlns:tem=\"http://tempuri.org/\""), std::string::npos) << lote;
  // The parameter's text read back is the message: one batch, two RPS
  // without namespace declarations, the key escaped as text.
  const size_t a = lote.find("<tem:pArquivoXML>"), b = lote.find("</tem:pArquivoXML>");
  // Stops here if the parameter is absent, because the offsets below are computed from this
  // position.
  ASSERT_NE(a, std::string::npos);
  dfe::TFiscXmlDocument d;
  // 17 is the length of "<tem:pArquivoXML>". Parsing the text inside a throwaway "p" element
  // removes exactly one level of escaping, which leaves the message as the vendor would read it.
  d.LoadFromXml("<p>" + lote.substr(a + 17, b - a - 17) + "</p>");
  const std::string msg = d.Root()->Content();
  // rfind from position 0 compares the start of the text only, so this pins the header and its
  // order. The key still shows one level of escaping, the one that belongs to the message.
  EXPECT_EQ(msg.rfind("<tcLoteRps><tsCodCadBic>12345</tsCodCadBic><tsVrsArq>7</tsVrsArq><tsChvAcs>qv-Chave&amp;&lt;"
                      "&quot;x</tsChvAcs><tcRps><tcInfRps><tsNumRps>7</tsNumRps>",
                      0),
            0u)
      << msg;
  EXPECT_NE(msg.find("</tcInfRps></tcRps><tcRps><tcInfRps><tsNumRps>8</tsNumRps>"), std::string::npos) << msg;
  // Differs from the RPS document on its own, whose tcRps does carry the namespace.
  EXPECT_EQ(msg.find("xmlns"), std::string::npos) << msg;
  dfe::TFiscXmlDocument lido;
  EXPECT_NO_THROW(lido.LoadFromXml(msg)) << "the message stays well-formed";
  const std::string cancelamento = p.back()["body"];
  // Traced for "&": it is "&amp;" inside tsDesMotCan and "&amp;amp;" in the request, while the
  // element's own tags are escaped once, as "&lt;".
  EXPECT_NE(cancelamento.find("&lt;tsDesMotCan&gt;Erro &amp;amp; &amp;lt;valor&amp;gt;&lt;/tsDesMotCan&gt;"),
            std::string::npos)
      << cancelamento;
}

// XML itself predefines no "&atilde;", so a strict parser would reject the inner document once
// unescaped. Resposta sends it as "&amp;atilde;", which keeps the envelope well-formed and leaves
// the entity to the provider's decoding.
TEST_P(NFSeGoverna, TheAnswersAccentedEntitiesAreDecoded) {
  // The vendor's accented-letter entities, escaped inside the result like
  // the rest of its document, are decoded with the markup.
  mock_->Cenario({{"POST /governa", R("RecepcionarLoteRps",
                                      "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt></tcValidaLoteRps>"
                                      "<tcRetRps><tcInfRetRps><tsNumRps>7</tsNumRps><tsNumNot>502</tsNumNot>"
                                      "<tsFlgRet>V</tsFlgRet><tsDesOco>Emiss&atilde;o conclu&iacute;da</tsDesOco>"
                                      "</tcInfRetRps></tcRetRps></tcRetornoLoteRps>")}});
  const auto& acentos = Enviar(1);
  ASSERT_TRUE(acentos.Sucesso) << Erros(acentos);
  EXPECT_EQ(acentos.NumeroNota, "502");
  EXPECT_EQ(acentos.DescSituacao, "Emissão concluída");
}

// The writing checks change the same note step by step (e-mail, regime, items, number), so their
// order matters: a block moved up would see another note. The reading checks start from fresh
// notes.
TEST_P(NFSeGoverna, TheRpsLayoutAndItsReading) {
  const bool v101 = std::string(GetParam().versao) == "1.01";
  TNFSe n;
  PreencherGov(n, "7");
  // An empty e-mail is still written as an empty element, and it also raises the alert checked
  // below.
  n.Tomador.Contato.Email.clear();
  std::string alertas;
  std::string d = Documento(n, &alertas);
  // The versions differ in order and in names: 1.01 puts month and year before the issue date,
  // 1.00 puts the issue date first, then year and month under tags ending in "Cpt".
  const std::string datas = v101 ? "<tsMesCmp>03</tsMesCmp><tsAnoCmp>2025</tsAnoCmp><tsDatEmsRps>20250304</tsDatEmsRps>"
                                 : "<tsDatEmsRps>20250304</tsDatEmsRps><tsAnoCpt>2025</tsAnoCpt><tsMesCpt>03</tsMesCpt>";
  // Each fragment is an unbroken run of elements, so a new or moved element inside it fails the
  // test. What lies between two fragments is not checked.
  for (const std::string& parte :
       {std::string("<tcRps xmlns=\"http://tempuri.org/\"><tcInfRps><tsNumRps>7</tsNumRps><tsCodVer>CV7</tsCodVer>"
                    "<tsVrsImp>2</tsVrsImp><tsNumDocTmd>99888777000161</tsNumDocTmd>"),
        std::string("<tsEmlTmd></tsEmlTmd><tsCodAti>0107</tsCodAti><tsPerAlq>2,00</tsPerAlq><tsRegRec>00</tsRegRec>"
                    "<tsFrmRec>01</tsFrmRec>") + datas + "<tsVlrRep>0,00</tsVlrRep>",
        std::string("<tsVlrPIS>1234,50</tsVlrPIS>"),
        std::string("<tsVlrOtrRtn>0,00</tsVlrOtrRtn><tsEstServ>GO</tsEstServ><tsMunSvc>5208707</tsMunSvc><tsDesOtrRtn>"
                    "</tsDesOtrRtn><tsObs></tsObs><tcItensRps><tcItemRps><tsSeqItem>1</tsSeqItem><tsDesSvc>Suporte"
                    "</tsDesSvc><tsVlrUnt>100,00</tsVlrUnt></tcItemRps></tcItensRps></tcInfRps></tcRps>")})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  EXPECT_NE(alertas.find("tsEmlTmd"), std::string::npos) << alertas;
  // Without a regime of collection: the form of taxation and the kind of
  // collection, no dates, place or retention description.
  n.RegRec = regNenhum;
  n.TipoRecolhimento = "A";
  d = Documento(n);
  EXPECT_NE(d.find("<tsPerAlq>2,00</tsPerAlq><tsFrmTrb>11</tsFrmTrb><tsTipRec>A</tsTipRec><tsVlrRep>"), std::string::npos)
      << d;
  for (const char* fora : {"tsDatEmsRps", "tsEstServ", "tsMunSvc", "tsDesOtrRtn", "tsRegRec"})
    EXPECT_EQ(d.find(fora), std::string::npos) << fora;
  // More than twenty items: all written, one alert.
  for (int i = 0; i < 20; ++i) n.Servico.ItemServico.New().Descricao = "x";
  // The item from PreencherGov and the 20 added make 21, one over the limit. The limit raises an
  // alert and cuts nothing.
  d = Documento(n, &alertas);
  EXPECT_NE(d.find("<tsSeqItem>21</tsSeqItem>"), std::string::npos);
  EXPECT_NE(alertas.find("Máximo 20"), std::string::npos) << alertas;
  // Dates never filled are written as the zero date they hold.
  {
    TNFSe z;
    PreencherGov(z, "9");
    // Cleared after the filling, which sets both dates. The zero date is 30 December 1899, hence
    // month 12, year 1899 and 18991230.
    z.DataEmissao = TDateTime{};
    z.Competencia = TDateTime{};
    const std::string dz = Documento(z);
    const std::string zeros = v101 ? "<tsMesCmp>12</tsMesCmp><tsAnoCmp>1899</tsAnoCmp><tsDatEmsRps>18991230</tsDatEmsRps>"
                                   : "<tsDatEmsRps>18991230</tsDatEmsRps><tsAnoCpt>1899</tsAnoCpt><tsMesCpt>12</tsMesCpt>";
    EXPECT_NE(dz.find(zeros), std::string::npos) << dz;
  }
  // An RPS without its number: the alert names the field.
  n.IdentificacaoRps.Numero.clear();
  Documento(n, &alertas);
  EXPECT_NE(alertas.find("Numero do RPS"), std::string::npos) << alertas;

  // An RPS of two items read back: the totals from the items.
  TNFSe lida;
  // Starts as the opposite of the expected kind, so the check below proves that the reading set
  // it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<tcRps><tcInfRps><tsNumRps>7</tsNumRps><tsPerAlq>2,00</tsPerAlq><tsVlrDsc>10,00</tsVlrDsc><tsFrmRec>01</tsFrmRec>"
      "<tsDatEmsRps>20250304</tsDatEmsRps><tsObs>a;b</tsObs><tcItensRps><tcItemRps><tsDesSvc>A</tsDesSvc><tsVlrUnt>"
      "100,00</tsVlrUnt></tcItemRps><tcItemRps><tsDesSvc>B</tsDesSvc><tsVlrUnt>50,00</tsVlrUnt></tcItemRps>"
      "</tcItensRps></tcInfRps></tcRps>",
      lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  const auto& v = lida.Servico.Valores;
  // The items give 100 + 50 = 150, less the discount of 10 is a base of 140, and 2% of that is
  // 2.80. The ISS is withheld, so the net value also loses it: 150 - 10 - 2.80 = 137.20.
  EXPECT_DOUBLE_EQ(v.ValorServicos, 150);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 140);
  EXPECT_NEAR(v.ValorIss, 2.80, 1e-9);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_NEAR(v.ValorLiquidoNfse, 150 - 10 - 2.80, 1e-9);
  EXPECT_EQ(lida.Servico.ItemServico.Count(), 2);
  // The semicolon in the text is read as a line break.
  EXPECT_EQ(lida.OutrasInformacoes, "a\r\nb");
  EXPECT_EQ(lida.DataEmissao, dfe::EncodeDateTime(2025, 3, 4));
  // The vendor's note is the root's "Nfse"; a root that is itself "Nfse"
  // reads nothing, and a note whose text names the RPS element anywhere is
  // read as an RPS.
  TNFSe nota;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<Retorno><Nfse><NumNot>501</NumNot><VlrUnt>150,00</VlrUnt><ItemNfse><DesSvc>A</DesSvc><QdeSvc>2"
      "</QdeSvc><VlrUnt>25,00</VlrUnt></ItemNfse></Nfse></Retorno>",
      nota, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(nota.Numero, "501");
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorServicos, 150);
  // The net value comes out as the item's 2 x 25,00 = 50, independent of the 150,00 that the note
  // itself states as its service value.
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorLiquidoNfse, 50);
  TNFSe raiz;
  ASSERT_TRUE(c_->Provider()->LerXML("<Nfse><NumNot>502</NumNot></Nfse>", raiz, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  // LerXML returned true all the same, so a caller learns that nothing was read from the empty
  // number, not from the result.
  EXPECT_EQ(raiz.Numero, "");
  TNFSe citada;
  ASSERT_TRUE(c_->Provider()->LerXML("<Retorno><Nfse><NumNot>503</NumNot><Obs>ver tcRps</Obs></Nfse></Retorno>",
                                     citada, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(citada.Numero, "");
}

// A document read into a note that already holds values changes only what
// the document carries: the elements it lacks leave the note as it was.
TEST_P(NFSeGoverna, ElementsTheDocumentLacksLeaveTheNoteAsItWas) {
  c_->NotasFiscais().Clear();
  auto& nf = c_->NotasFiscais().New();
  PreencherGov(nf.NFSe(), "7");
  // This and the provider's name are absent from both documents read below, so they must come
  // through unchanged.
  nf.NFSe().Servico.Valores.ValorDeducoes = 12.5;
  nf.NFSe().Prestador.RazaoSocial = "Prestador";
  nf.SetXmlNfse(
      "<tcRps><tcInfRps><tsNumRps>8</tsNumRps><tsNomTmd>Outro</tsNomTmd><tsPerAlq>3,00</tsPerAlq><tcItensRps>"
      "</tcItensRps></tcInfRps></tcRps>");
  // A reference to the stored note, so it also shows the effect of the second reading further
  // down.
  const TNFSe& n = nf.NFSe();
  EXPECT_EQ(n.IdentificacaoRps.Numero, "8");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Outro");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 3);
  EXPECT_EQ(n.Tomador.Contato.Email, "c@x.br");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2025, 3, 4, 8, 0, 0));
  EXPECT_EQ(n.CodigoVerificacao, "CV7");
  EXPECT_EQ(n.Tomador.Endereco.UF, "GO");
  EXPECT_EQ(n.FrmRec, frmRetidoNaFonte);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 1234.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorDeducoes, 12.5);
  // Never filled by the test: it is derived on reading from the withheld federal taxes, and here
  // the PIS that was kept is the one with a value.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 1234.5);
  // The vendor's note in the same way: the number read, the provider's
  // name and the dates kept.
  nf.SetXmlNfse("<Retorno><Nfse><NumNot>501</NumNot></Nfse></Retorno>");
  EXPECT_EQ(n.Numero, "501");
  EXPECT_EQ(n.Prestador.RazaoSocial, "Prestador");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2025, 3, 4, 8, 0, 0));
  EXPECT_EQ(n.Competencia, dfe::EncodeDateTime(2025, 3, 1));
}

TEST_P(NFSeGoverna, AnswersChecksAndTheFlags) {
  // erros holds the whole expected list as code, "=", description and ";". An empty text also
  // means that the send must succeed.
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;
    int resumos;
  };
  // A missing entry and an empty one are told apart: without tcRetRps an accepted message is a
  // success, with an empty tcRetRps it is X203. A refused entry counts twice, as an error and as a
  // summary. A plain text becomes an error without a code.
  const TCaso casos[] = {
      {"a valid message only", R("RecepcionarLoteRps", "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt>"
                                                       "</tcValidaLoteRps></tcRetornoLoteRps>"),
       "", 0},
      {"a refusal without description",
       R("RecepcionarLoteRps", "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>E</tsFlgEtt><tsDesOco></tsDesOco><tsMsg>"
                               "Lote invalido</tsMsg></tcValidaLoteRps></tcRetornoLoteRps>"),
       "E=ELote invalido;", 0},
      {"an entry refused", R("RecepcionarLoteRps", "<tcRetornoLoteRps><tcRetRps><tcInfRetRps><tsNumRps>7</tsNumRps>"
                                                   "<tsFlgRet>E</tsFlgRet><tsDesOco>Tomador</tsDesOco></tcInfRetRps>"
                                                   "</tcRetRps></tcRetornoLoteRps>"),
       "E=Tomador;", 1},
      {"no entry", R("RecepcionarLoteRps", "<tcRetornoLoteRps><tcRetRps/></tcRetornoLoteRps>"),
       "X203=Não foi retornado nenhuma NFSe.;", 0},
      {"a plain text", R("RecepcionarLoteRps", "Chave de acesso invalida"), "=Chave de acesso invalida;", 0},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /governa", k.rota}});
    const auto& e = Enviar(1);
    // The full list is compared while the component is reused, so an error left over from the
    // previous case would show.
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
    EXPECT_EQ(e.Sucesso, k.erros.empty()) << k.nome;
    EXPECT_EQ(e.Resumos().Count(), k.resumos) << k.nome;
  }
  // Failures below the vendor's document: the send must fail with at least one error. The wording
  // is checked for the SOAP fault alone, whose faultstring has to reach the caller.
  for (const auto& [nome, rota] :
       {std::pair{"an empty body", Rota("", 200, "text/xml")},
        std::pair{"a SOAP fault", Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Chave expirada"
                                       "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                                       500, "text/xml")},
        std::pair{"an HTML page", Rota("<html><body>Erro</body></html>", 500, "text/html")}}) {
    mock_->Cenario({{"POST /governa", rota}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << nome;
    EXPECT_GT(e.Erros().Count(), 0) << nome;
    if (std::string(nome) == "a SOAP fault") EXPECT_NE(Erros(e).find("Chave expirada"), std::string::npos) << Erros(e);
  }
  // The checks stop before any request.
  const size_t antes = mock_->Pedidos().size();
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  canc.CodVerificacao = "CV";
  // Number and code are given but no reason, which is enough for the refusal.
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  c_->ConsultarNFSePorRps("7", "", "");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X117=Código de Verificação/Validação não informado.;");
  // An unchanged count proves that both refusals came from the component and not from an answer of
  // the double.
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  // The access key never goes over plain HTTP unless allowed.
  c_ = Componente("http://127.0.0.1:9/governa");
  // The message looked for names the missing TLS and the address, so a mere connection failure
  // would not pass for the check.
  EXPECT_NE(Erros(Enviar(1)).find("sem TLS (http://): http://127.0.0.1:9/governa"), std::string::npos);
  // Without the file-layout version the element is empty.
  c_ = Componente(mock_->Url(Caminho()));
  mock_->Cenario({{"POST /governa", R("RecepcionarLoteRps", kRetLote)}});
  Enviar(1);
  // The tags are looked for in escaped form because the message travels as text. The element stays
  // in the request even without a value.
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("&lt;tsVrsArq&gt;&lt;/tsVrsArq&gt;"),
            std::string::npos);
}

// The send must succeed first, so that the folder searched is that of a complete exchange.
TEST_P(NFSeGoverna, NoFileLeftHoldsTheAccessKey) {
  mock_->Cenario({{"POST /governa", R("RecepcionarLoteRps", kRetLote)}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called by hand so that what it leaves behind is searched too. The framework calls it again
  // after the test, so TearDown has to bear a second run.
  TearDown();
  const std::string esc = dfe::texto::EscaparXml(kWSChaveAcesso);
  // The key is searched for plain, escaped once and escaped twice, since a search for one form
  // would miss the others.
  ExpectNoFileHolds(saida_, {std::string(kWSChaveAcesso), esc, dfe::texto::EscaparXml(esc)});
}

// Both parameters have the same name, and GoogleTest wants unique names without dots. The version
// is appended with its second character removed: "1.00" gives Governa100 and "1.01" gives
// Governa101.
INSTANTIATE_TEST_SUITE_P(Governa, NFSeGoverna,
                         ::testing::Values(TClasseGov{"Governa", "Governa", "1.00"},
                                           TClasseGov{"Governa", "Governa", "1.01"}),
                         [](const auto& i) { return std::string(i.param.nome) + std::string(i.param.versao).erase(1, 1); });

}  // namespace
}  // namespace quinvo::nfse
