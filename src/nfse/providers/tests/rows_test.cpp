// The row notation: body shapes, placeholders, cleaning chains, and every
// provider row read without an unknown setting or switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {
namespace {

// Three different URLs, so a placeholder filled from the wrong field shows up in the expected
// text. The last one ends in a slash because rows write "{SoapAction}{acao}" with nothing between
// the two.
TContextoRow Ctx() { return {"http://ns.municipio/ws", "http://ns.municipio/xsd", "http://acao.municipio/"}; }

// Each case pairs one row with the exact body MontarCorpo must build from it. The comma list names
// the header's element first and the data's second, and a "parameters/" prefix wraps both. X1 has
// one name and carries no header, WRAP puts the data inside the operation's element, and DOC sends
// the data alone.
TEST(NFSeProviderRows, EveryBodyShapeIsBuiltAsItsRowSays) {
  // The second value fills {op} and the third {acao}; text after a placeholder stays, so
  // "<ns:{acao}V3>" gives "ns:RecepcionarLoteRpsV3".
  const TOperacao op{"Recepcionar", "RecepcionarLoteRpsRequest", "RecepcionarLoteRps", {}};
  // The data already holds an &amp; to pin down the embedding: Escapado turns the angle brackets
  // into entities but leaves that &amp; as it is, and never makes it &amp;amp;. WRAP embeds the
  // data as it came even though its row says Escapado.
  const std::string h = "<cabecalho versao=\"1.00\"/>", d = "<Envio a=\"&amp;\">x</Envio>";
  struct TCaso {
    TWebserviceDados w;
    const char* corpo;
  } casos[] = {
      {{"cd", TTransporte::Soap11, TForma::CD, TEmbutir::Escapado, "<nfse:{op} xmlns:nfse=\"{NameSpace}\">",
        "nfseCabecMsg,nfseDadosMsg", "", "", "", ""},
       "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"http://ns.municipio/ws\"><nfseCabecMsg>&lt;cabecalho "
       "versao=\"1.00\"/&gt;</nfseCabecMsg><nfseDadosMsg>&lt;Envio a=\"&amp;\"&gt;x&lt;/Envio&gt;</nfseDadosMsg>"
       "</nfse:RecepcionarLoteRpsRequest>"},
      {{"wrapper", TTransporte::Soap11, TForma::CD, TEmbutir::CDATA, "<nfse:{op}>", "parameters/nfseCabecMsg,nfseDadosMsg",
        "", "", "", ""},
       "<nfse:RecepcionarLoteRpsRequest><parameters><nfseCabecMsg><![CDATA[<cabecalho versao=\"1.00\"/>]]>"
       "</nfseCabecMsg><nfseDadosMsg><![CDATA[<Envio a=\"&amp;\">x</Envio>]]></nfseDadosMsg></parameters>"
       "</nfse:RecepcionarLoteRpsRequest>"},
      {{"exec", TTransporte::Soap11, TForma::EXEC, TEmbutir::Escapado, "<e:{acao}.Execute>",
        "e:Nfsecabecmsg,e:Nfsedadosmsg", "", "", "", ""},
       "<e:RecepcionarLoteRps.Execute><e:Nfsecabecmsg>&lt;cabecalho versao=\"1.00\"/&gt;</e:Nfsecabecmsg>"
       "<e:Nfsedadosmsg>&lt;Envio a=\"&amp;\"&gt;x&lt;/Envio&gt;</e:Nfsedadosmsg></e:RecepcionarLoteRps.Execute>"},
      {{"arg", TTransporte::Soap11, TForma::ARG, TEmbutir::Cru, "<ns:{acao}V3>", "arg0,arg1", "", "", "", ""},
       "<ns:RecepcionarLoteRpsV3><arg0><cabecalho versao=\"1.00\"/></arg0><arg1><Envio a=\"&amp;\">x</Envio></arg1>"
       "</ns:RecepcionarLoteRpsV3>"},
      {{"x1", TTransporte::Soap11, TForma::X1, TEmbutir::Escapado, "<urn:{op} xmlns:urn=\"urn:x\">", "nfseDadosMsg", "",
        "", "", ""},
       "<urn:RecepcionarLoteRpsRequest xmlns:urn=\"urn:x\"><nfseDadosMsg>&lt;Envio a=\"&amp;\"&gt;x&lt;/Envio&gt;"
       "</nfseDadosMsg></urn:RecepcionarLoteRpsRequest>"},
      {{"wrap", TTransporte::Soap11, TForma::WRAP, TEmbutir::Escapado, "<web:{op}>", "", "", "", "", ""},
       "<web:RecepcionarLoteRpsRequest><Envio a=\"&amp;\">x</Envio></web:RecepcionarLoteRpsRequest>"},
      {{"doc", TTransporte::Soap11, TForma::DOC, TEmbutir::Cru, "", "", "", "", "", ""}, "<Envio a=\"&amp;\">x</Envio>"},
  };
  for (const auto& c : casos) EXPECT_EQ(MontarCorpo(c.w, op, Ctx(), h, d), c.corpo) << c.w.classe;
  // An empty header keeps its pair of tags.
  EXPECT_NE(MontarCorpo(casos[0].w, op, Ctx(), "", d).find("<nfseCabecMsg></nfseCabecMsg>"), std::string::npos);
}

// The last two arguments are the values of {op} and {acao}, and may be left out when the template
// uses neither. {abrasf} comes from neither the context nor the arguments: it is the fixed ABRASF
// namespace.
TEST(NFSeProviderRows, PlaceholdersTakeTheEnvironmentsValues) {
  EXPECT_EQ(Preencher("{SoapAction}{acao}", Ctx(), "GerarNfseRequest", "GerarNfse"), "http://acao.municipio/GerarNfse");
  EXPECT_EQ(Preencher("{abrasf}/{acao}", Ctx(), "x", "CancelarNfse"), "http://nfse.abrasf.org.br/CancelarNfse");
  EXPECT_EQ(Preencher("{XMLNameSpace}", Ctx()), "http://ns.municipio/xsd");
}

// The steps of a chain are separated by commas or, for E, D and P, written together. E decodes the
// content of the body, D drops the inner XML declaration and P the prefixes, so "ED" gives <ns2:A>
// where "EDP" gives <A>.
TEST(NFSeProviderRows, CleaningChainsDecodeUnwrapAndStripInOrder) {
  // Plays the part of the envelope reader that Limpar receives from its caller. Text without a
  // <Body> comes back unchanged, which is what the "texto puro" case relies on; 6 is the length of
  // "<Body>".
  auto body = [](const std::string& s) {
    const size_t a = s.find("<Body>"), b = s.find("</Body>");
    return a == std::string::npos ? s : s.substr(a + 6, b - a - 6);
  };
  // Holds a bracket escaped twice and an HTML entity that XML does not predefine: &amp;lt; must
  // end as a plain bracket and &aacute; as á.
  const std::string escapado = "<Body><r>&lt;?xml version=\"1.0\"?&gt;&lt;ns2:A&gt;&amp;lt;&aacute;&lt;/ns2:A&gt;</r></Body>";
  struct TCaso {
    const char* cadeia;
    // In "Replace:from=>to" an empty right side deletes, and blanks count: the one before xsi:nil
    // goes too, leaving <b/>. ReplaceIf acts when the text before the "?" occurs in the input.
    // TextAsMessage wraps plain text as an error message and leaves markup alone. The Controls
    // input gives its length, 12, because the embedded NUL would otherwise cut the string short.
    std::string entrada, saida;
  } casos[] = {
      {"E", escapado, "<r><?xml version=\"1.0\"?><ns2:A><á</ns2:A></r>"},
      {"ED", escapado, "<r><ns2:A><á</ns2:A></r>"},
      {"EDP", escapado, "<r><A><á</A></r>"},
      {"ED,InsertDeclaration", escapado, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><ns2:A><á</ns2:A></r>"},
      {"Body,Uncdata,Breaks", "<Body><a><![CDATA[x\r\ny]]></a></Body>", "<a>xy</a>"},
      {"Replace:&#xD;=>,Spaces", "<a> <b>1&#xD;</b> </a>", "<a><b>1</b></a>"},
      {"Declarations", "<?xml version=\"1.0\"?><a/><?xml version=\"1.0\"?>", "<a/>"},
      {"Body", "texto puro", "texto puro"},
      {"Replace:@@RETORNO=>,Trim", " @@RETORNO<a/>@@RETORNO \n", "<a/>"},
      {"Replace: xsi:nil=\"true\"=>", "<a><b xsi:nil=\"true\"/></a>", "<a><b/></a>"},
      {"ReplaceIf:SincronoResult?A=>B", "<SincronoResult><A/></SincronoResult>", "<SincronoResult><B/></SincronoResult>"},
      {"ReplaceIf:SincronoResult?A=>B", "<Outro><A/></Outro>", "<Outro><A/></Outro>"},
      {"TextAsMessage,Spaces", "Fora do ar &amp; <volte", "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo>"
       "<Mensagem>Fora do ar &amp; &lt;volte</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>"},
      {"TextAsMessage,Spaces", "<r> <a/> </r>", "<r><a/></r>"},
      {"Controls", std::string("<a>1\0\v\f2</a>", 12), "<a>12</a>"},
  };
  for (const auto& c : casos) EXPECT_EQ(Limpar(c.cadeia, c.entrada, body), c.saida) << c.cadeia;
  // An unknown step throws instead of being skipped; the check of all rows below depends on this.
  EXPECT_THROW(Limpar("Bogus", "x", body), std::invalid_argument);
}

TEST(NFSeProviderRows, EveryRowNamesAKnownBaseServiceAndCleaningSteps) {
  // Without this an empty provider table would let the last loop pass with nothing checked.
  ASSERT_FALSE(TodosProvedores().empty());
  for (const TWebserviceDados* w : TodosWebservices()) {
    // The result is ignored: running the chain on a trivial document is enough to make a misspelt
    // step throw.
    EXPECT_NO_THROW(Limpar(w->limpeza, "<a/>", [](const std::string& s) { return s; })) << w->classe;
    for (const TOperacao& op : LerOperacoes(w->operacoes)) {
      EXPECT_FALSE(op.elemento.empty()) << w->classe << " " << op.servico;
      // The service names are compared exactly, case included, so a row with a new service needs
      // its name added here.
      static const std::string kServicos[] = {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote",
                                              "ConsultarSituacao", "ConsultarNFSePorRps", "ConsultarNFSe",
                                              "ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado",
                                              "ConsultarNFSeServicoTomado", "Cancelar", "SubstituirNFSe",
                                              "ConsultarLinkNFSe", "GerarToken", "TesteEnvio", "ConsultarSeqRps",
                                              "ObterDANFSE"};
      EXPECT_NE(std::find(std::begin(kServicos), std::end(kServicos), op.servico), std::end(kServicos))
          << w->classe << " " << op.servico;
    }
  }
  for (const TProvedorDados* p : TodosProvedores()) {
    // A row's base is one of the two ABRASF roots or another row that can be looked up.
    EXPECT_TRUE(p->base == "ABRASFv2" || p->base == "ABRASFv1" || ProvedorDados(p->base)) << p->classe;
    // A row may leave its web service empty, but a name it does give must exist.
    EXPECT_TRUE(p->webservice.empty() || WebserviceDados(p->webservice)) << p->classe;
  }
}

}  // namespace
}  // namespace quinvo::nfse::provedores
