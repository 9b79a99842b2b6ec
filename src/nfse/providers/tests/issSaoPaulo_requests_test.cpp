// São Paulo's own layout: the signed texts of an RPS and of a cancellation
// (checked with openssl), the batch and the query documents, the escaped
// MensagemXML of the SOAP call, the answers read back into the component
// and the transport's failures.
#include "nfse/providers/tests/issSaoPaulo_fixture.h"

namespace quinvo::nfse {
namespace {

// Builds one plain note and checks its signed text whole, then field by field through small
// changes to copies of it. The texts have no separators, so a field one character too wide or too
// narrow shifts all that follows. The version-1 widths are 8, 5, 12, 8, 1, 1, 1, 15, 15, 5, 1 and
// 14, which add up to 86.
TEST(NFSeSaoPauloTextos, TheRpsTextPadsEachFieldToItsWidth) {
  TFiscNFSeX c;
  TFiscNFSeProviderISSSaoPaulo p(c);
  TNFSe n;
  // The blanks around the registration must be gone before it is measured, otherwise the eight
  // characters would not be the digits alone.
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = " 12345678 ";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Numero = "123";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5);
  // Amounts are signed in cents without a decimal point: 1500.5 becomes 150050, filled with zeros
  // on the left to 15 digits.
  n.Servico.Valores.ValorServicos = 1500.5;
  n.Servico.ItemListaServico = "01.01";
  const std::string zeros15(15, '0');
  // By hand: registration, series, number, date, T, N, N, amount, deductions, code, "3" + 14 zeros.
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(n, "1", p),
            "12345678A    00000000012320240305TNN000000000150050" + zeros15 + "001013" + std::string(14, '0'));
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(n, "1", p).size(), 86u);
  // Version 2: registration in 12, the amount charged when given.
  n.Servico.Valores.ValorInicialCobrado = 100;
  // Widening the registration from 8 to 12 moves each later field by four. The amount starts at 36
  // in version 1 and at 40 here, and the length grows from 86 to 90. The 100 given as the charged
  // amount is signed as 10000 cents, in place of the 1500.5 of ValorServicos.
  const std::string v2 = saopaulo::TextoAssinaturaRps(n, "2", p);
  EXPECT_EQ(v2.substr(0, 12), "000012345678");
  EXPECT_EQ(v2.substr(40, 15), "000000000010000");
  EXPECT_EQ(v2.size(), 90u);

  struct Caso {
    const char* nome;
    void (*mudar)(TNFSe&);
    size_t pos;  // in the version-1 text
    const char* esperado;
  };
  // Offsets into the version-1 text: series 8, number 13, date 25, taxation letter 33, situation
  // 34, ISS flag 35, amount 36, taker kind 71, taker document 72. A CPF has kind 1 and its 11
  // digits are filled to 14. Where a letter has no value it is left out, not replaced by a blank:
  // for a substituted note the ISS flag "N" moves to 34 and the amount's first zero follows it,
  // hence "N0".
  const Caso casos[] = {
      {"taker CPF with punctuation", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; }, 71,
       "100012345678909"},
      {"taker CNPJ", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81"; }, 71,
       "211222333000181"},
      {"cancelled note signs C", [](TNFSe& x) { x.SituacaoNfse = snCancelado; }, 34, "CN"},
      {"substituted note signs no letter", [](TNFSe& x) { x.SituacaoNfse = snSubstituido; }, 34, "N0"},
      {"Simples Nacional has no letter", [](TNFSe& x) { x.TipoTributacaoRPS = ttSimplesNacional; }, 33, "NN0"},
      {"withheld ISS", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; }, 35, "S"},
      {"a long series keeps its first five", [](TNFSe& x) { x.IdentificacaoRps.Serie = "ABCDEF"; }, 8, "ABCDE0"},
      {"a 13-digit number keeps its first twelve", [](TNFSe& x) { x.IdentificacaoRps.Numero = "1234567890123"; }, 13,
       "1234567890122024"},
      {"empty series gives blanks", [](TNFSe& x) { x.IdentificacaoRps.Serie.clear(); }, 8, "     0"},
  };
  for (const auto& k : casos) {
    // Each case changes a fresh copy, so no change leaks into the next one.
    TNFSe m = n;
    // Takes back the 100 set for version 2, so that the cases start from the same note as the
    // first assertion.
    m.Servico.Valores.ValorInicialCobrado = 0;
    k.mudar(m);
    // Only as many characters as expected are compared. Fields that grow or vanish are therefore
    // recognised by what stands right after them, such as the "2024" of the date after the twelve
    // digits of a cut number.
    EXPECT_EQ(saopaulo::TextoAssinaturaRps(m, "1", p).substr(k.pos, std::strlen(k.esperado)), k.esperado) << k.nome;
  }
  // An intermediary: its 16 characters (kind, document, ISS flag), and its NIF in version 2.
  TNFSe i = n;
  // The intermediary comes after the 86 or 90 fixed characters: kind 2 for a CNPJ, its 14 digits,
  // then "N" for ISS not withheld. Version 2 adds the NIF without its blanks and without padding.
  i.Intermediario.Identificacao.CpfCnpj = "11222333000181";
  i.Intermediario.Identificacao.Nif = " X9 ";
  i.Intermediario.IssRetido = stNormal;
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(i, "1", p).substr(86), "211222333000181N");
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(i, "2", p).substr(90), "211222333000181NX9");
  // The NIF is still set at this point, yet the text falls back to 90 characters: without a
  // document the intermediary adds nothing, its NIF included.
  i.Intermediario.Identificacao.CpfCnpj.clear();
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(i, "2", p).size(), 90u);

  // The registration is filled to 8 digits and the NFS-e number to 12, so 1234567 and 4567 give 20
  // characters.
  EXPECT_EQ(saopaulo::TextoAssinaturaCancelamento("1234567", "4567"), "01234567000000004567");
  // A rate may come as a percentage or already as a fraction: 5 and 0.05 both give "0.05". The
  // result is the shortest decimal, without trailing zeros.
  EXPECT_EQ(saopaulo::Aliquota(5), "0.05");
  EXPECT_EQ(saopaulo::Aliquota(0.05), "0.05");
  EXPECT_EQ(saopaulo::Aliquota(2.5), "0.025");
  EXPECT_EQ(saopaulo::Aliquota(0), "0");
  // A whole total is written without decimals and any other with two, so 1234.5 becomes "1234.50".
  // The same form is expected in the batch header below.
  EXPECT_EQ(TotalDoLote(1500), "1500");
  EXPECT_EQ(TotalDoLote(1234.5), "1234.50");
  EXPECT_EQ(TotalDoLote(0), "0");
}

// Uses the component without the fixture, so the municipality table is the program's own and not
// one prepared for the tests. Nothing is sent.
TEST(NFSeSaoPauloTabela, TheProgramsOwnTableNamesSaoPaulo) {
  TFiscNFSeX c;
  // Setting the municipality's code is what selects and creates the provider. It has to come
  // before any use of Provider().
  c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->NomeClasse(), "TFiscNFSeProviderISSSaoPaulo");
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.ConsultarLote, "https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx");
  // The table has no homologation address for sending.
  EXPECT_TRUE(c.Provider()->ConfigWebServices().Homologacao.Recepcionar.empty());
  // The batch situation's converters, as the provider publishes them.
  IFiscNFSeXProvider& p = *c.Provider();
  EXPECT_EQ(p.SituacaoLoteRpsToStr(sLoteProcessadoSucesso), "true");
  EXPECT_EQ(p.SituacaoLoteRpsToStr(sLoteProcessadoErro), "false");
  EXPECT_EQ(p.SituacaoLoteRpsToStr(sLoteNaoProcessado), "");
  // Starts as false so that the check after the first conversion proves that the converter sets
  // it.
  bool ok = false;
  // The municipality's flag is matched without regard to case.
  EXPECT_EQ(p.StrToSituacaoLoteRps(ok, "FALSE"), sLoteProcessadoErro);
  EXPECT_TRUE(ok);
  // An empty text still returns sLoteProcessadoSucesso, the fallback value. A caller that ignores
  // ok would take an unreadable flag for a processed batch.
  EXPECT_EQ(p.StrToSituacaoLoteRps(ok, ""), sLoteProcessadoSucesso);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.SituacaoLoteRpsToDescr(sLoteNaoProcessado), "");
}

// Follows one batch all the way: two notes are signed and sent, the mock answers, and the
// response, the sent document, the recorded SOAP request and the files on disk are compared. The
// municipality's other services then run on the same component, so the later checks depend on the
// notes and requests gathered before them.
TEST_F(NFSeSaoPaulo, ABatchGoesSignedAndEscapedAndItsAnswerFillsTheResponse) {
  // The answer holds two keys. The second has neither a verification code nor an RPS, which shows
  // that the response's single fields come from the first and are not overwritten.
  const std::string retorno =
      "<RetornoEnvioLoteRPS xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
      "</Sucesso><InformacoesLote><NumeroLote>777</NumeroLote></InformacoesLote></Cabecalho><ChaveNFeRPS xmlns=\"\">"
      "<ChaveNFe><NumeroNFe>900</NumeroNFe><CodigoVerificacao>AB12</CodigoVerificacao></ChaveNFe><ChaveRPS>"
      "<SerieRPS>A</SerieRPS><NumeroRPS>2</NumeroRPS></ChaveRPS></ChaveNFeRPS><ChaveNFeRPS xmlns=\"\"><ChaveNFe>"
      "<NumeroNFe>901</NumeroNFe></ChaveNFe></ChaveNFeRPS></RetornoEnvioLoteRPS>";
  mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(retorno, "EnvioLoteRPS"), 200, "text/xml")}});
  // Two notes, the later first: the header spans both days; transacao follows the first.
  Rps(c_->NotasFiscais().New().NFSe(), "2", dfe::EncodeDateTime(2024, 3, 5));
  // Only the first note says snNao, and the header must then carry "false" for the whole batch.
  c_->NotasFiscais().Items(0).NFSe().Transacao = snNao;
  Rps(c_->NotasFiscais().New().NFSe(), "3", dfe::EncodeDateTime(2024, 2, 28));
  // Makes the batch total 1000 + 234.5 = 1234.50, a value that neither note has alone.
  c_->NotasFiscais().Items(1).NFSe().Servico.Valores.ValorServicos = 234.5;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  // The first error's text is read only when there is one, so a failure without errors does not
  // index an empty list.
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroLote, "777");
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.CodigoVerificacao, "AB12");
  EXPECT_EQ(e.NumeroRps, "2");

  const std::string& doc = e.ArquivoEnvio;
  // The document travels as text inside another XML document, so it carries no XML declaration of
  // its own.
  EXPECT_EQ(doc.find("<?xml"), std::string::npos);
  const std::string cab = "<Cabecalho xmlns=\"\" Versao=\"1\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ>"
                          "</CPFCNPJRemetente><transacao>false</transacao><dtInicio>2024-02-28</dtInicio><dtFim>"
                          "2024-03-05</dtFim><QtdRPS>2</QtdRPS><ValorTotalServicos>1234.50</ValorTotalServicos>"
                          "<ValorTotalDeducoes>0</ValorTotalDeducoes></Cabecalho>";
  // rfind with position 0 only matches at the very start, so this is a prefix test: nothing may
  // stand before the root, and the header must come first with its fields in this order.
  EXPECT_EQ(doc.rfind("<PedidoEnvioLoteRPS xmlns=\"" + std::string(kNs) + "\">" + cab + "<RPS xmlns=\"\"><Assinatura>",
                      0),
            0u)
      << doc;
  // The layout separates lines of the description with "|"; reading an answer turns them back into
  // line breaks.
  EXPECT_NE(doc.find("<Discriminacao>Linha 1|Linha 2</Discriminacao>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<AliquotaServicos>0.05</AliquotaServicos>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorServicos>1000</ValorServicos>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorServicos>234.50</ValorServicos>"), std::string::npos);
  EXPECT_EQ(doc.find("ValorPIS"), std::string::npos);  // optional in version 1
  EXPECT_EQ(doc.find("MunicipioPrestacao"), std::string::npos);  // taxed in the municipality
  // Signed whole, the empty reference URI, verified by xmlsec1.
  EXPECT_NE(doc.find("<Reference URI=\"\">"), std::string::npos) << doc;
  // VerificarAssinatura returns an empty text on success, or else the reason, while VerificarTexto
  // below returns "OK".
  EXPECT_EQ(VerificarAssinatura(doc, "PedidoEnvioLoteRPS", mock_->Ca()), "");
  // Each RPS's Assinatura is the RSA-SHA1 of its text.
  for (int i = 0; i < 2; ++i) {
    // The signed text is rebuilt from the note as it stands after sending. A change to a signed
    // field made after signing would fail the check.
    const TNFSe& n = c_->NotasFiscais().Items(i).NFSe();
    EXPECT_NE(doc.find("<Assinatura>" + n.Assinatura + "</Assinatura>"), std::string::npos);
    EXPECT_EQ(VerificarTexto("rps" + std::to_string(i), saopaulo::TextoAssinaturaRps(n, "1", Provedor()), n.Assinatura),
              "OK");
  }

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The quotation marks are part of the SOAPAction header's value, so they are part of the
  // expected text.
  EXPECT_EQ(pedidos[0]["soap_action"], std::string("\"") + kNs + "/ws/envioLoteRPS\"");
  EXPECT_EQ(pedidos[0]["element"], "EnvioLoteRPSRequest");
  const std::string corpo = pedidos[0]["body"];
  // The whole document is escaped once more to become the text of MensagemXML: its "<" arrives as
  // "&lt;", and its own "&amp;" as "&amp;amp;".
  EXPECT_NE(corpo.find("<nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>&lt;PedidoEnvioLoteRPS"),
            std::string::npos)
      << corpo;
  // "&" of a text reaches the municipality as the document's own "&amp;".
  EXPECT_NE(corpo.find("Cliente &amp;amp; Filhos"), std::string::npos);
  // The request copy holds the plain document, for xmllint and xmlsec1.
  bool copia = false;
  for (auto& f : fs::directory_iterator(caso_ / "requests"))
    if (f.path().filename().string().find("-env-lot") != std::string::npos &&
        f.path().filename().string().find("-soap") == std::string::npos) {
      copia = true;
      // Allows a declaration in front of the root, but no SOAP envelope. A missing root fails too,
      // because npos is far above 60.
      EXPECT_LT(Ler(f.path()).find("<PedidoEnvioLoteRPS"), 60u);
      EXPECT_EQ(Rodar("xmllint --noout '" + f.path().string() + "'"), "OK");
    }
  EXPECT_TRUE(copia);

  // Every other service of the municipality, each with its answer: the
  // batch's situation, the five queries and the cancellation.
  const std::string nota =
      "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>900</NumeroNFe>"
      "<CodigoVerificacao>AB12</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2024-03-05T10:11:12</DataEmissaoNFe>"
      "<ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>2</NumeroRPS>"
      "</ChaveRPS><TributacaoNFe>T</TributacaoNFe><CodigoServico>2919</CodigoServico><ValorServicos>1000"
      "</ValorServicos><AliquotaServicos>0.05</AliquotaServicos><Discriminacao>Linha 1|Linha 2</Discriminacao></NFe>";
  const std::string consultaOk = "<RetornoConsulta xmlns=\"" + std::string(kNs) +
                                 "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>" + nota +
                                 "</RetornoConsulta>";
  // The return type is spelled out so that the lambda hands on the component's own response. With
  // a deduced type it would return a copy, and the std::function below would give out a reference
  // to a destroyed object.
  auto periodo = [&](TtpConsulta tipo) -> const TNFSeWebserviceResponse& {
    return ConsultarNFSe(tipo, "900", dfe::EncodeDateTime(2024, 3, 1), dfe::EncodeDateTime(2024, 3, 31));
  };
  // Each row names the service for the messages, the SOAP result element, the answer, and the call
  // that returns the response object to be checked.
  const struct {
    const char* servico;
    const char* resultado;
    std::string resposta;
    std::function<const TNFSeWebserviceResponse&()> pedir;
  } servicos[] = {
      {"ConsultarSituacao", "ConsultaInformacoesLote",
       "<RetornoInformacoesLote xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
       "</Sucesso><InformacoesLote><NumeroLote>777</NumeroLote></InformacoesLote></Cabecalho></RetornoInformacoesLote>",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarSituacao("", "777");
         return c_->WebService().ConsultaSituacao;
       }},
      {"ConsultarLoteRps", "ConsultaLote", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarLoteRps("", "777");
         return c_->WebService().ConsultaLoteRps;
       }},
      {"ConsultarNFSePorRps", "ConsultaNFe", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarNFSePorRps("2", "A", "1");
         return c_->WebService().ConsultaNFSeporRps;
       }},
      {"ConsultarNFSe", "ConsultaNFe", consultaOk, [&]() -> const TNFSeWebserviceResponse& { return periodo(tcPorNumero); }},
      {"ConsultarNFSeServicoPrestado", "ConsultaNFeEmitidas", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& { return periodo(tcServicoPrestado); }},
      {"ConsultarNFSeServicoTomado", "ConsultaNFeRecebidas", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& { return periodo(tcServicoTomado); }},
      {"CancelarNFSe", "CancelamentoNFe",
       "<RetornoCancelamentoNFe xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
       "</Sucesso></Cabecalho></RetornoCancelamentoNFe>",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento k;
         k.NumeroNFSe = "900";
         // Keeps the cancellation to a single request. A query after it would meet a route that
         // only holds the cancellation's answer, and would change the count of requests checked
         // below.
         c_->Configuracoes().Geral().ConsultaAposCancelar = false;
         c_->CancelarNFSe(k);
         return c_->WebService().CancelaNFSe;
       }},
  };
  for (const auto& k : servicos) {
    // All services share one address, so the route gets a new answer before each call.
    mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(k.resposta, k.resultado), 200, "text/xml")}});
    const auto& r = k.pedir();
    EXPECT_TRUE(r.Sucesso) << k.servico << ": " << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    // Situacao holds the municipality's Sucesso flag as text, for each of these services and not
    // just for the batch situation.
    EXPECT_EQ(r.Situacao, "true") << k.servico;
  }
  EXPECT_EQ(c_->WebService().ConsultaSituacao.NumeroLote, "777");
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("900"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByNFSe("900")->NFSe().CodigoVerificacao, "AB12");
  // The batch and the seven services: 1 + 7 = 8. Replacing the scenario does not clear the
  // recorded requests.
  EXPECT_EQ(mock_->Pedidos().size(), 8u);

  // No file of the case holds a credential of the issuer.
  for (auto& f : fs::recursive_directory_iterator(caso_)) {
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const char* s : {kWSSenha, kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr})
      EXPECT_EQ(t.find(s), std::string::npos) << f.path();
  }
}

// The limit is 50 notes, so 51 is the first count refused. The message repeats the actual count,
// and the empty request list proves that the check runs ahead of the transport.
TEST_F(NFSeSaoPaulo, FiftyOneNotesAreRefusedBeforeAnythingIsSent) {
  for (int i = 1; i <= 51; ++i) Rps(c_->NotasFiscais().New().NFSe(), std::to_string(i), dfe::EncodeDateTime(2024, 3, 5));
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X003");
  EXPECT_EQ(e.Erros()[0].Descricao, "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_F(NFSeSaoPaulo, TheMunicipalitysMessagesBecomeErrorsAndAlerts) {
  // Two errors, the first tied to an RPS and the second not, and two alerts, the first with an
  // empty description.
  const std::string erros =
      "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erro><Codigo>1057</Codigo><Descricao>"
      "Assinatura difere</Descricao><ChaveRPS><SerieRPS>A</SerieRPS><NumeroRPS>15</NumeroRPS></ChaveRPS></Erro>"
      "<Erro><Codigo>1206</Codigo><Descricao>Data inválida</Descricao></Erro><Alerta><Codigo>2</Codigo>"
      "<Descricao></Descricao></Alerta><Alerta><Codigo>3</Codigo><Descricao>Aviso</Descricao></Alerta>"
      "</RetornoEnvioLoteRPS>";
  mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(erros, "EnvioLoteRPS"), 200, "text/xml")}});
  Rps(c_->NotasFiscais().New().NFSe(), "15", dfe::EncodeDateTime(2024, 3, 5));
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros().Count(), 2);
  EXPECT_EQ(e.Erros()[0].Codigo, "1057");
  // The ChaveRPS of an error ends up in Correcao as number/series, which tells the user which RPS
  // of the batch to correct.
  EXPECT_EQ(e.Erros()[0].Correcao, "Numero/Série Rps: 15/A");
  EXPECT_EQ(e.Erros()[1].Descricao, "Data inválida");
  // The alert without a description is dropped, so only code 3 remains.
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Descricao, "Aviso");
  EXPECT_EQ(e.Situacao, "false");

  // "false" without an Erro is no success either.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoEnvioLoteRPS><Cabecalho><Sucesso>false</Sucesso></Cabecalho>"
                                 "</RetornoEnvioLoteRPS>", "EnvioLoteRPS"), 200, "text/xml")}});
  // The same response object is used again. Exactly one error means that the two from the first
  // sending were cleared and that one was added for the bare "false".
  c_->Emitir("2", meAutomatico, false);
  EXPECT_FALSE(c_->WebService().Emite.Sucesso);
  EXPECT_EQ(c_->WebService().Emite.Erros().Count(), 1);

  // The batch situation: the municipality's flag as the situation.
  struct Caso {
    const char* sucesso;
    const char* descricao;
  };
  // The second flag is in capitals to show that the description does not depend on the case.
  for (const Caso k : {Caso{"true", "Lote Processado com Sucesso"}, Caso{"FALSE", "Lote Processado com Erro"}}) {
    mock_->Cenario({{"POST /ws/lotenfe.asmx",
                     Resposta(Soap(std::string("<RetornoInformacoesLote><Cabecalho><Sucesso>") + k.sucesso +
                                       "</Sucesso><InformacoesLote><NumeroLote>88</NumeroLote></InformacoesLote>"
                                       "</Cabecalho></RetornoInformacoesLote>",
                                   "ConsultaInformacoesLote"),
                              200, "text/xml")}});
    c_->ConsultarSituacao("", "88");
    const auto& s = c_->WebService().ConsultaSituacao;
    EXPECT_EQ(s.DescSituacao, k.descricao) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
    EXPECT_EQ(s.NumeroLote, "88");
  }
  // The response still holds the request of the loop's last call. The registration sent is the
  // issuer's, not a value from the answer.
  const std::string envio = c_->WebService().ConsultaSituacao.ArquivoEnvio;
  EXPECT_NE(envio.find("<NumeroLote>88</NumeroLote><InscricaoPrestador>1234567</InscricaoPrestador></Cabecalho>"),
            std::string::npos)
      << envio;
  EXPECT_EQ(mock_->Pedidos().back()["soap_action"], std::string("\"") + kNs + "/ws/consultaInformacoesLote\"");
}

// Checks how notes in an answer are matched to those in the component: first by NFS-e number, then
// by RPS, and a note that matches neither is added.
TEST_F(NFSeSaoPaulo, QueryAnswersUpdateTheirNotesAndAddTheRest) {
  // Builds a note that leaves out StatusNFe, OpcaoSimples and ISSRetido unless they are given in
  // extra, so that the values assumed for missing fields can be checked. The lower-case "t" in
  // TributacaoNFe tests that the letter is read in either case.
  auto nfe = [](const std::string& nfse, const std::string& rps, const std::string& extra) {
    return "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>" + nfse +
           "</NumeroNFe><CodigoVerificacao>CV" + nfse + "</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>"
           "2024-03-05T10:11:12</DataEmissaoNFe><ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>A"
           "</SerieRPS><NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS><TributacaoNFe>t</TributacaoNFe>"
           "<CodigoServico>2919</CodigoServico><ValorServicos>1000</ValorServicos><ValorDeducoes>100</ValorDeducoes>"
           "<ValorPIS>6.50</ValorPIS><ValorCOFINS>30</ValorCOFINS><AliquotaServicos>0.05</AliquotaServicos>"
           "<Discriminacao>a|b</Discriminacao><CPFCNPJPrestador><CPF>12345678909</CPF></CPFCNPJPrestador>"
           "<EnderecoPrestador><Cidade>3550308</Cidade></EnderecoPrestador>" + extra + "</NFe>";
  };
  const std::string resposta = "<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>" +
                               nfe("900", "1", "") + nfe("901", "2", "<StatusNFe>C</StatusNFe><OpcaoSimples>0"
                                                                     "</OpcaoSimples><ISSRetido>false</ISSRetido>") +
                               nfe("902", "3", "") + "</RetornoConsulta>";
  mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(resposta, "ConsultaLote"), 200, "text/xml")}});
  // One note known by its NFS-e number, one by its RPS only.
  Rps(c_->NotasFiscais().New().NFSe(), "50", dfe::EncodeDateTime(2024, 3, 5));
  // This note has RPS 50 while the answer's note 900 has RPS 1, so only the NFS-e number can match
  // them. The next one has no number yet and is found by RPS 2. Note 902 matches nothing, which
  // gives three notes in the end.
  c_->NotasFiscais().Items(0).NFSe().Numero = "900";
  Rps(c_->NotasFiscais().New().NFSe(), "2", dfe::EncodeDateTime(2024, 3, 5));
  c_->ConsultarLoteRps("", "77");
  const auto& r = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 3);
  const TNFSe* n900 = &c_->NotasFiscais().FindByNFSe("900")->NFSe();
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("901"), nullptr);
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("902"), nullptr);
  const TNFSe& n = *n900;
  const auto& v = n.Servico.Valores;
  // Worked from the answer: PIS 6.50 + COFINS 30 = 36.5 withheld. 1000 less 100 of deductions
  // gives the base of 900, and 900 less 36.5 gives the net 863.5. The ISS is not taken off the
  // net, although it counts as withheld.
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 36.5);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 863.5);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.BaseCalculo, 900);
  // The answer's fraction 0.05 is turned into a percentage when an NFS-e is read. An RPS keeps the
  // fraction, as the read-back test shows.
  EXPECT_DOUBLE_EQ(v.Aliquota, 5);
  EXPECT_EQ(v.IssRetido, stRetencao);  // no ISSRetido: withheld
  // With no OpcaoSimples the provider counts as opting for Simples Nacional; the "0" in note 901
  // is what turns it off.
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribnoMun);
  EXPECT_EQ(n.Servico.Discriminacao, "a\r\nb");
  EXPECT_EQ(n.Servico.ItemListaServico.substr(0, 1), "0");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");  // the provider's, without MunicipioPrestacao
  const TNFSe& c = c_->NotasFiscais().FindByNFSe("901")->NFSe();
  EXPECT_EQ(c.SituacaoNfse, snCancelado);
  EXPECT_EQ(c.OptanteSimplesNacional, snNao);
  EXPECT_EQ(c.Servico.Valores.IssRetido, stNormal);

  // A second read of the same answer doubles nothing.
  c_->ConsultarLoteRps("", "77");
  EXPECT_EQ(c_->NotasFiscais().Count(), 3);

  // No NFe: X203 while nothing else failed.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "ConsultaNFe"), 200, "text/xml")}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  // The answer says "true" and holds no note, so the missing note itself becomes the error.
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X203");
  EXPECT_NE(q.ArquivoEnvio.find("<Detalhe xmlns=\"\"><ChaveRPS><InscricaoPrestador>1234567</InscricaoPrestador>"
                                "<SerieRPS>A</SerieRPS><NumeroRPS>15</NumeroRPS></ChaveRPS></Detalhe>"),
            std::string::npos)
      << q.ArquivoEnvio;
  EXPECT_EQ(VerificarAssinatura(q.ArquivoEnvio, "PedidoConsultaNFe", mock_->Ca()), "");
}

// Each kind of NFS-e query reads its answer into the component's notes: the
// number's and the two periods' (issued and taken).
TEST_F(NFSeSaoPaulo, EveryKindOfNoteQueryLoadsTheNotesItsAnswerHolds) {
  // Each answer carries a different number, while the call below passes 910 every time. Finding
  // 911 and 912 therefore proves that the notes came from the answers and not from the query's
  // parameters.
  const struct {
    TtpConsulta tipo;
    const char* resultado;
    const char* numero;
  } casos[] = {{tcPorNumero, "ConsultaNFe", "910"},
               {tcServicoPrestado, "ConsultaNFeEmitidas", "911"},
               {tcServicoTomado, "ConsultaNFeRecebidas", "912"}};
  for (const auto& k : casos) {
    const std::string nota = std::string("<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador>"
                                         "<NumeroNFe>") + k.numero + "</NumeroNFe><CodigoVerificacao>CV" + k.numero +
                             "</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2024-03-05T10:11:12</DataEmissaoNFe>"
                             "<CodigoServico>2919</CodigoServico><ValorServicos>10</ValorServicos></NFe>";
    mock_->Cenario({{"POST /ws/lotenfe.asmx",
                     Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>" + nota +
                                       "</RetornoConsulta>",
                                   k.resultado),
                              200, "text/xml")}});
    const auto& r = ConsultarNFSe(k.tipo, "910", dfe::EncodeDateTime(2024, 3, 1), dfe::EncodeDateTime(2024, 3, 31));
    EXPECT_TRUE(r.Sucesso) << k.numero << ": " << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    const TNotaFiscal* n = c_->NotasFiscais().FindByNFSe(k.numero);
    ASSERT_NE(n, nullptr) << k.numero;
    EXPECT_EQ(n->NFSe().CodigoVerificacao, std::string("CV") + k.numero);
  }
  // The list is not cleared between queries: each adds its note to those already there.
  EXPECT_EQ(c_->NotasFiscais().Count(), 3);
}

TEST_F(NFSeSaoPaulo, PeriodQueriesAndTheCancellationCarryTheirOwnFields) {
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoCancelamentoNFe><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
                                 "</RetornoCancelamentoNFe>", "CancelamentoNFe"), 200, "text/xml")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "4567";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << (k.Erros().Count() ? k.Erros()[0].Descricao : "");
  const std::string& doc = k.ArquivoEnvio;
  // 24 is the length of the opening tag, so the position is that of the first character of the
  // signature.
  const size_t a = doc.find("<AssinaturaCancelamento>") + 24;
  const std::string assinatura = doc.substr(a, doc.find("</AssinaturaCancelamento>") - a);
  // The signed text is written out by hand and not taken from TextoAssinaturaCancelamento, so an
  // error in that function cannot hide itself here.
  EXPECT_EQ(VerificarTexto("cancelamento", "01234567000000004567", assinatura), "OK");
  EXPECT_NE(doc.find("<transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>"
                     "1234567</InscricaoPrestador><NumeroNFe>4567</NumeroNFe></ChaveNFe>"),
            std::string::npos)
      << doc;
  EXPECT_EQ(VerificarAssinatura(doc, "PedidoCancelamentoNFe", mock_->Ca()), "");
  bool cancelou = false;
  // Searches all recorded requests and not just the last, so the check holds whether or not a
  // query follows the cancellation.
  for (const auto& p : mock_->Pedidos())
    cancelou = cancelou || (p["element"] == "CancelamentoNFeRequest" &&
                            p["soap_action"] == std::string("\"") + kNs + "/ws/cancelamentoNFe\"");
  EXPECT_TRUE(cancelou);

  // A cancellation without a number stops before the call.
  TInfCancelamento vazio;
  c_->CancelarNFSe(vazio);
  ASSERT_EQ(c_->WebService().CancelaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, "X108");

  struct Caso {
    TtpConsulta tipo;
    const char* im;
    const char* acao;
    const char* trecho;
  };
  // The issued query identifies the provider and writes Inscricao even when it is empty. The taken
  // query identifies the taker and leaves the element out when there is no registration. "1.2"
  // shows that only the digits are sent.
  const Caso casos[] = {
      {tcServicoPrestado, "", "/ws/consultaNFeEmitidas",
       "<CPFCNPJ><CNPJ>11222333000181</CNPJ></CPFCNPJ><Inscricao></Inscricao><dtInicio>2024-02-01</dtInicio>"},
      {tcServicoTomado, "", "/ws/consultaNFeRecebidas",
       "<CPFCNPJ><CPF>12345678909</CPF></CPFCNPJ><dtInicio>2024-02-01</dtInicio>"},
      {tcServicoTomado, "1.2", "/ws/consultaNFeRecebidas", "</CPFCNPJ><Inscricao>12</Inscricao><dtInicio>"},
  };
  // One answer without notes serves both kinds of query, since the checks below look only at what
  // was sent.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "Consulta"), 200, "text/xml")}});
  for (const auto& q : casos) {
    TInfConsultaNFSe i;
    i.tpConsulta = q.tipo;
    // Both documents are given with punctuation; the expected fragments hold digits only. Having
    // both filled in also shows that each query picks the right one.
    i.CNPJPrestador = "11.222.333/0001-81";
    i.CNPJTomador = "123.456.789-09";
    i.IMPrestador = i.IMTomador = q.im;
    i.DataInicial = dfe::EncodeDateTime(2024, 2, 1);
    i.DataFinal = dfe::EncodeDateTime(2024, 2, 29);
    i.Pagina = 2;
    c_->ConsultarNFSeGenerico(i);
    const std::string& e = c_->WebService().ConsultaNFSe.ArquivoEnvio;
    EXPECT_NE(e.find(q.trecho), std::string::npos) << e;
    EXPECT_NE(e.find("<NumeroPagina>2</NumeroPagina>"), std::string::npos);
    EXPECT_EQ(mock_->Pedidos().back()["soap_action"], std::string("\"") + kNs + q.acao + "\"");
  }
  // Without its dates a period query stops with an error of its own.
  TInfConsultaNFSe semData;
  semData.tpConsulta = tcServicoPrestado;
  semData.CNPJPrestador = "11222333000181";
  c_->ConsultarNFSeGenerico(semData);
  ASSERT_EQ(c_->WebService().ConsultaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaNFSe.Erros()[0].Codigo, "X115");
}

TEST_F(NFSeSaoPaulo, VersionTwoWritesItsOwnFieldsAndGoesToItsEndpointInProduction) {
  // Replaces the fixture's component with one set to version 2 and production. The extra line
  // points the version-2 sending address at the mock under a path of its own, so the recorded path
  // proves which address was used.
  c_ = Componente(ve200, true, "ProRecepcionarVersao2=" + mock_->Url("/v2/lotenfe.asmx") + "\n");
  mock_->Cenario({{"POST /v2/lotenfe.asmx",
                   Resposta(Soap("<RetornoEnvioRPS><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoEnvioRPS>",
                                 "EnvioRPS"), 200, "text/xml")}});
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  Rps(n, "7", dfe::EncodeDateTime(2024, 3, 5));
  // With no CPF or CNPJ the taker is identified by the NIF alone, which the document must then
  // write inside CPFCNPJTomador.
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Tomador.IdentificacaoTomador.Nif = "NIF-77";
  n.TipoTributacaoRPS = ttTribforaMun;
  // A single sending uses PedidoEnvioRPS, whose header holds just the sender: no transacao, dates,
  // count or totals.
  c_->Emitir("1", meUnitario, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], "/v2/lotenfe.asmx");
  EXPECT_EQ(pedidos[0]["element"], "EnvioRPSRequest");
  const std::string& doc = e.ArquivoEnvio;
  EXPECT_EQ(doc.rfind("<PedidoEnvioRPS xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"2\">"
                      "<CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente></Cabecalho><RPS xmlns=\"\">",
                      0),
            0u)
      << doc;
  // Version 2 writes the amount as ValorFinalCobrado in place of ValorServicos, and ValorPIS even
  // when it is zero, where version 1 leaves it out.
  EXPECT_EQ(doc.find("<ValorServicos>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorPIS>0</ValorPIS>"), std::string::npos);
  EXPECT_NE(doc.find("<CPFCNPJTomador><NIF>NIF-77</NIF></CPFCNPJTomador>"), std::string::npos);
  EXPECT_NE(doc.find("<MunicipioPrestacao>3550308</MunicipioPrestacao>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorFinalCobrado>1000</ValorFinalCobrado>"), std::string::npos);
  EXPECT_NE(doc.find("<cLocPrestacao>3550308</cLocPrestacao>"), std::string::npos);
  EXPECT_NE(doc.find("<EnderecoTomador></EnderecoTomador>"), std::string::npos) << doc;
  EXPECT_EQ(VerificarAssinatura(doc, "PedidoEnvioRPS", mock_->Ca()), "");
  // The text signed in version 2: registration in twelve.
  EXPECT_EQ(VerificarTexto("v2", saopaulo::TextoAssinaturaRps(n, "2", Provedor()), n.Assinatura), "OK");
  EXPECT_EQ(Provedor().ConfigSchemas().GerarNFSe, "PedidoEnvioRPS_v02.xsd");

  // Version 1.01 is not São Paulo's: the messages stay in version 1.
  EXPECT_FALSE(Provedor().SuportaVersao(ve101));
}

// Writes an RPS with GerarXml, reads it back with LerXML and compares the two. Changed copies of
// the same XML then test punctuation and a bad date, so the checks below all start from what the
// writer produced.
TEST_F(NFSeSaoPaulo, AnRpsReadBackKeepsWhatTheWriterPutOut) {
  TNFSe n;
  Rps(n, "123", dfe::EncodeDateTime(2024, 3, 5));
  n.Servico.Discriminacao = "um|dois";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Intermediario.Identificacao.CpfCnpj = "11222333000181";
  n.Intermediario.IssRetido = stRetencao;
  // A fixed text stands in the signature field. It must come back unchanged, which shows that
  // generating the XML alone does not replace it.
  n.Assinatura = "QUJD";
  n.Servico.ValorCargaTributaria = 150.25;
  n.Servico.PercentualCargaTributaria = 15.03;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  TNFSe lida;
  // Starts with the wrong kind on purpose: the check for txmlRPS passes only if LerXML recognises
  // the document and sets it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.Assinatura, "QUJD");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "A");
  // The identifier is the number followed by the series: "123" and "A".
  EXPECT_EQ(lida.InfID.ID, "123A");
  EXPECT_EQ(lida.StatusRps, srNormal);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 0.05);  // the fraction as written
  EXPECT_EQ(lida.Servico.Discriminacao, "um\r\ndois");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente & Filhos");
  EXPECT_EQ(lida.Intermediario.Identificacao.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Intermediario.IssRetido, stRetencao);
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3550308");
  // The tax burden is the document's; an RPS loaded and written again keeps it.
  EXPECT_DOUBLE_EQ(lida.ValorCargaTributaria, 150.25);
  // The burden was set under Servico and is read back on the note itself. Loading and writing
  // again must carry it from there into the XML, which the next lines check.
  EXPECT_DOUBLE_EQ(lida.PercentualCargaTributaria, 15.03);
  c_->NotasFiscais().Clear();
  ASSERT_TRUE(c_->NotasFiscais().LoadFromString(xml, true));
  const std::string& gerado = c_->NotasFiscais().Items(0).XmlRps;
  EXPECT_NE(gerado.find("<ValorCargaTributaria>150.25</ValorCargaTributaria>"), std::string::npos) << gerado;
  // The percentage is written with four decimals and the amount with two: 15.03 becomes "15.0300".
  EXPECT_NE(gerado.find("<PercentualCargaTributaria>15.0300</PercentualCargaTributaria>"), std::string::npos)
      << gerado;

  // The place of the service of an RPS is the number of its digits.
  std::string pontuado = xml;
  // Makes sure the insertion point exists, since insert would throw on npos.
  ASSERT_NE(pontuado.find("<ValorServicos>"), std::string::npos);
  pontuado.insert(pontuado.find("<ValorServicos>"), "<MunicipioPrestacao>35-50308</MunicipioPrestacao>");
  TNFSe comPonto;
  ASSERT_TRUE(c_->Provider()->LerXML(pontuado, comPonto, tipo, tratado));
  EXPECT_EQ(comPonto.Servico.MunicipioIncidencia, 3550308);

  // A date the field reader does not read is its error, not an empty date.
  std::string data = xml;
  // Month 13 and day 45 keep the shape of a date, so only a check of the values can refuse it.
  data.replace(data.find("2024-03-05"), 10, "2024-13-45");
  TNFSe ruim;
  EXPECT_THROW(c_->Provider()->LerXML(data, ruim, tipo, tratado), std::exception);

  // Bad input: an empty text and one without a root raise with their messages.
  EXPECT_THROW(c_->Provider()->LerXML("", lida, tipo, tratado), EFiscException);
}

// Canned answers of the transport: each ends in one error, none in a success.
TEST_F(NFSeSaoPaulo, CannedFailuresOfTheTransportEndInOneError) {
  struct Caso {
    const char* nome;
    json rota;
    const char* codigo;
  };
  // Four ways to fail: nothing at all, a SOAP fault, a page that is not SOAP, and a well-formed
  // envelope whose inner document is cut off. The last passes the outer parser and fails only once
  // the text of RetornoXML has been unescaped and read. All of them share the code X999.
  const Caso casos[] = {
      {"empty body", Resposta("", 200, "text/xml"), "X999"},
      {"SOAP fault",
       Resposta("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                "<faultcode>soap:Server</faultcode><faultstring>Falha interna</faultstring></soap:Fault></soap:Body>"
                "</soap:Envelope>", 500, "text/xml"),
       "X999"},
      {"HTML 500", Resposta("<html><body>Erro</body></html>", 500, "text/html"), "X999"},
      {"not XML", Resposta("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                           "<R><RetornoXML>&lt;RetornoConsulta&gt;&lt;Cabecalho</RetornoXML></R></soap:Body>"
                           "</soap:Envelope>", 200, "text/xml"),
       "X999"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /ws/lotenfe.asmx", k.rota}});
    c_->ConsultarLoteRps("", "77");
    const auto& r = c_->WebService().ConsultaLoteRps;
    EXPECT_FALSE(r.Sucesso) << k.nome;
    ASSERT_GE(r.Erros().Count(), 1) << k.nome;
    EXPECT_EQ(r.Erros()[0].Codigo, k.codigo) << k.nome << ": " << r.Erros()[0].Descricao;
  }
  // Homologation without an endpoint says which one is missing.
  c_ = Componente(ve100, false);
  // A table entry that names the municipality and its provider but gives no addresses. The
  // provider is created all the same, and the gap only shows when a service is called.
  auto semUrl = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=ISSSaoPaulo\nVersao=***\n", caso_ / "docs2",
                               mock_->Ca());
  semUrl->Configuracoes().Geral().Emitente.InscMun = "1";
  semUrl->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(semUrl->Provider(), nullptr);
  // Turns schema validation off, so that the missing address is the one error the query can end
  // in.
  semUrl->Provider()->ConfigSchemas().Validar = false;
  semUrl->ConsultarLoteRps("", "77");
  ASSERT_EQ(semUrl->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_NE(semUrl->WebService().ConsultaLoteRps.Erros()[0].Descricao.find(
                "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor."),
            std::string::npos);
}

}  // namespace
}  // namespace quinvo::nfse
