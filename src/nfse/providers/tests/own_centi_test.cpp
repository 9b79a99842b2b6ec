// Centi 2.02 against the loopback double: the declaration by hand from the
// layout, the reader of the vendor's NFS-e and RPS, the JSON posts of the
// signed message with the issuer's user and password, the vendor's answers.
// The send, query and cancellation leave test-output/nfse-providers/centi202/.
#include <gtest/gtest.h>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/centi.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Drives the Centi 2.02 provider from a filled note to the posted JSON and from XML answers back
// to notes. PreencherCenti supplies the note and CompNfse the answer; the declaration is checked
// through Documento, the posted body through mock_->Pedidos, and the reader through LerXML. Each
// network step loads a route with mock_->Cenario before its call. The result objects under
// WebService() are held by reference and filled again by the next call, so a check has to come
// before the call that follows it. Recorded requests pile up within a test, and the checks
// therefore use the first one, the last one or a difference in count.
struct TClasseCenti {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The base note for the declaration and the sends. Its values are repeated in the XML fragments
// expected below, so both must change together.
void PreencherCenti(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2025, 2, 3, 9, 15, 0);
  n.Competencia = dfe::EncodeDateTime(2025, 2, 3);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Prestador.RazaoSocial = "Oficina";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoTributacaoMunicipio = "0107";
  // The quotes have to survive two encodings, the XML and the JSON string around it; the send test
  // looks for them unchanged in the decoded message.
  n.Servico.Discriminacao = "Suporte \"remoto\";segunda linha";
  n.Servico.CodigoMunicipio = "5208707";
  // Shorter than the nine digits the layout writes; expected as "000012345".
  n.Servico.CodigoNBS = "12345";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
  n.OptanteSimplesNacional = snNao;
}

// Derives the other identifiers from the number: "501" gives code "CV501" and Id "N501". The RPS
// number is written straight into IdentificacaoRps, without a Numero element, and the tests still
// expect the note to be found by it. Status "1" is a normal note and "2" a cancelled one.
std::string CompNfse(const std::string& numero, const std::string& rps, const std::string& status = "1") {
  return "<CompNfse><Nfse><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><DataEmissao>2025-02-03T09:20:00"
         "</DataEmissao><IdentificacaoRps>" + rps + "</IdentificacaoRps><Status>" + status +
         "</Status></InfNfse></Nfse></CompNfse>";
}

// Adapts the shared fixture to this provider. Caminho must match the path in the "POST /centi"
// routes.
class NFSeCenti : public NFSeOwn<TClasseCenti> {
 protected:
  std::string Caminho() const override { return "/centi"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherCenti(n, rps); }
  // Answers come as XML with status 200 although the requests are JSON; the cases with another
  // type or status call Rota themselves.
  json R(const std::string& corpo) const { return Rota(corpo, 200, "application/xml"); }
  // The password also as the JSON body carries it.
  std::vector<std::string> Segredos() const override {
    auto s = NFSeOwn<TClasseCenti>::Segredos();
    // dump() puts quotes around the text and escapes what is inside; cutting the first and last
    // character leaves the escaped form alone. A password a"b becomes a\"b in the body, and a
    // search for the plain form would miss it there.
    const std::string j = json(kWSSenha).dump();
    s.push_back(j.substr(1, j.size() - 2));
    return s;
  }
  void SetUp() override {
    NFSeOwn<TClasseCenti>::SetUp();
    // Saving is switched on so that the calls leave files; NoFileLeftHoldsThePassword would
    // otherwise have nothing to look through.
    c_->Configuracoes().Arquivos().Salvar = true;
  }
};

TEST_P(NFSeCenti, SendQueryAndCancelPostTheJsonOfTheSignedMessage) {
  mock_->Cenario({{"POST /centi", R("<GerarNfseResposta><ListaNfse>" + CompNfse("501", "7") +
                                    "</ListaNfse></GerarNfseResposta>")}});
  auto& ssl = c_->DFe().SSL();
  // Sets a mode other than the exclusive one the signature is expected to use. Only then does
  // finding it again after the send show that the provider restored it.
  ssl.SSLC14NMode = dfe::cmC14N_1_0;
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(ssl.SSLC14NMode, dfe::cmC14N_1_0) << "the mode in use comes back";
  EXPECT_EQ(e.NumeroNota, "501");
  EXPECT_EQ(e.CodigoVerificacao, "CV501");
  // The Id attribute of InfNfse, not the number, is what ends in idNota.
  EXPECT_EQ(e.idNota, "N501");
  // The send matches the answer to the emitted note by its RPS number and writes the NFS-e number
  // into it.
  ASSERT_NE(c_->NotasFiscais().FindByRps("7"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "501");

  mock_->Cenario({{"POST /centi", R("<ConsultarNfseRpsResposta><ListaNfse>" + CompNfse("501", "7") +
                                    "</ListaNfse></ConsultarNfseRpsResposta>")}});
  c_->ConsultarNFSePorRps("7", "A", "1");
  // A reference to the component's result object: the second query below fills the same object,
  // and q then shows the new answer.
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.CodigoVerificacao, "CV501");
  // In a query answer the list's own messages are not read, and a note
  // without InfNfse is still the note returned.
  mock_->Cenario({{"POST /centi", R("<ConsultarNfseRpsResposta><ListaNfse><ListaMensagemRetorno><MensagemRetorno>"
                                    "<Codigo>E9</Codigo><Mensagem>x</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                    "<CompNfse><Nfse><Outro/></Nfse></CompNfse></ListaNfse></ConsultarNfseRpsResposta>")}});
  // Taken before the call, since the expectation is one note more and not a fixed count.
  const int notas = c_->NotasFiscais().Count();
  c_->ConsultarNFSePorRps("7", "A", "1");
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  // The number of the earlier query must not linger: with no InfNfse in the answer the field is
  // empty.
  EXPECT_EQ(q.NumeroNota, "");
  // Matching no note by number or RPS, it makes a new one.
  EXPECT_EQ(c_->NotasFiscais().Count(), notas + 1);

  mock_->Cenario({{"POST /centi", R("<CancelarNfseResposta><ListaNfse>" + CompNfse("501", "7", "2") +
                                    "</ListaNfse></CancelarNfseResposta>")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  canc.CodCancelamento = "1";
  // The spaces around the code are expected to be trimmed; the message holds "CV501".
  canc.CodVerificacao = " CV501 ";
  // Covers two kinds of character: "<" and ">" must be escaped in the XML, while the quotes stay
  // as they are.
  canc.MotCancelamento = "Erro \"de\" <valor>";
  canc.ChaveNFSe = "K1";
  c_->CancelarNFSe(canc);
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);

  const auto p = mock_->Pedidos();
  // Index 0 is the send and the last entry the cancellation; the checks below use only those two,
  // so a lower bound is enough.
  ASSERT_GE(p.size(), 3u);
  for (const auto& x : p) {
    EXPECT_EQ(x["content_type"], "application/json");
    EXPECT_TRUE(x["soap_action"].is_null() || x["soap_action"] == "") << x["soap_action"];
  }
  // The three members in their order, the message without line breaks.
  const std::string corpo = p[0]["body"];
  const json j = json::parse(corpo);
  // rfind with position 0 can match only at the start, so this is a test for a prefix: "xml" must
  // be the first member.
  ASSERT_EQ(corpo.rfind("{\"xml\":", 0), 0u) << corpo;
  EXPECT_LT(corpo.find("\"usuario\":"), corpo.find("\"senha\":"));
  EXPECT_EQ(j["usuario"], kWSUser);
  EXPECT_EQ(j["senha"], kWSSenha);
  const std::string xml = j["xml"];
  // Checked on the decoded message; in the raw body a line break would be hidden as an escape
  // sequence.
  EXPECT_EQ(xml.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(xml.rfind("<GerarNfseEnvio xmlns=\"http://www.centi.com.br/files/nfse.xsd\"><Rps>", 0), 0u) << xml;
  // The Id is "Rps_" with the number and the series joined, here 7 and A.
  EXPECT_NE(xml.find("<Rps Id=\"Rps_7A\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico><Rps"), std::string::npos) << "no Id on the declaration";
  EXPECT_NE(xml.find("http://www.w3.org/2001/10/xml-exc-c14n#"), std::string::npos) << "signed in the exclusive form";
  EXPECT_NE(xml.find("Suporte \"remoto\""), std::string::npos) << xml;

  // The cancellation carries the issuer's CNPJ and registration, the trimmed code, the reason as
  // DescricaoCancelamento and the note's key as Id. Its municipality is 3106200, not the 5208707
  // of the note's service.
  const std::string cancelamento = json::parse(p.back()["body"].get<std::string>())["xml"];
  EXPECT_NE(cancelamento.find("<IdentificacaoNfse><Numero>501</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                              "<InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3106200</CodigoMunicipio>"
                              "<CodigoVerificacao>CV501</CodigoVerificacao><DescricaoCancelamento>Erro \"de\" "
                              "&lt;valor&gt;</DescricaoCancelamento><Id>K1</Id></IdentificacaoNfse><CodigoCancelamento>"
                              "1</CodigoCancelamento></InfPedidoCancelamento>"),
            std::string::npos)
      << cancelamento;
  // The element is matched with its closing bracket, so an Id attribute on it would fail the
  // check.
  EXPECT_NE(cancelamento.find("<Pedido><InfPedidoCancelamento>"), std::string::npos) << cancelamento;
  EXPECT_NE(cancelamento.find("Signature"), std::string::npos) << "the cancellation is signed";
}

TEST_P(NFSeCenti, TheDeclarationAsTheLayoutWritesIt) {
  TNFSe n;
  PreencherCenti(n, "7");
  std::string alertas;
  std::string d = Documento(n, &alertas);
  // Each fragment is one unbroken run of elements, so it fixes their order and that nothing stands
  // between them. It also shows conversions: the period gets a zero time, the rate 2 becomes
  // "2.00" and snNao becomes "2".
  for (const char* parte :
       {"<InfDeclaracaoPrestacaoServico><Rps Id=\"Rps_7A\"><IdentificacaoRps><Numero>7</Numero><Serie>A</Serie>"
        "<Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2025-02-03T09:15:00</DataEmissao><Status>1</Status></Rps>"
        "<Competencia>2025-02-03T00:00:00</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos>"
        "<Aliquota>2.00</Aliquota></Valores><ItemListaServico>01.07</ItemListaServico><CodigoNbs>000012345</CodigoNbs>"
        "<CodigoTributacaoMunicipio>0107</CodigoTributacaoMunicipio>",
        "<CodigoMunicipio>5208707</CodigoMunicipio></Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
        "<RazaoSocial>Oficina</RazaoSocial><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>",
        "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
        "</InfDeclaracaoPrestacaoServico></Rps>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
  // With no instalments filled in, the whole payment group is left out rather than written empty.
  EXPECT_EQ(d.find("CondicaoPagamento"), std::string::npos);
  EXPECT_EQ(d.find("IssRetido"), std::string::npos);
  // Competencia always adds its size alert; CodigoNbs too.
  EXPECT_NE(alertas.find("Competencia"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("CodigoNbs"), std::string::npos) << alertas;

  // The federal tail after the rate and the discount, only for a CST that
  // carries it; VlINSS only there.
  n.Servico.Valores.DescontoIncondicionado = 5;
  // Stays at 3 for all three CST values below, so a missing VlINSS can only be due to the CST.
  n.Servico.Valores.ValorInss = 3;
  n.Servico.Valores.tribFed.pAliqPis = 0.65;
  for (auto [cst, cauda] : {std::pair{cst01, true}, std::pair{cst08, false}, std::pair{cstVazio, false}}) {
    n.Servico.Valores.tribFed.CST = cst;
    d = Documento(n);
    // For cst01 the run must be there complete and in this order. For cst08 and the empty CST it
    // must not, although discount, INSS and PIS rate are all filled.
    EXPECT_EQ(d.find("<DescontoIncondicionado>5.00</DescontoIncondicionado><CstPisCofins>01</CstPisCofins>"
                     "<TpRetPisCofins>0</TpRetPisCofins><PAliqPis>0.65</PAliqPis><VlINSS>3.00</VlINSS></Valores>") !=
                  std::string::npos,
              cauda)
        << d;
    EXPECT_EQ(d.find("VlINSS") != std::string::npos, cauda);
  }
  // Eleven instalments: all written, one alert; no RPS number: no Rps group.
  n.IdentificacaoRps.Numero.clear();
  n.CodigoVerificacao.clear();
  // One instalment more than the ten the alert speaks of. Going over the limit warns but does not
  // cut the list.
  for (int i = 1; i <= 11; ++i) {
    auto& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    p.Valor = 10;
  }
  n.CondicaoPagamento.QtdParcela = 11;
  n.CodigoVerificacao.clear();
  // Only the CEP of the work is set and CodigoObra is left empty; together they decide where
  // DadosObra is written.
  n.ConstrucaoCivil.Endereco.CEP = "74000000";
  d = Documento(n, &alertas);
  // With the RPS number empty the Rps group disappears, so the period follows the opening tag
  // directly.
  EXPECT_NE(d.find("<InfDeclaracaoPrestacaoServico><Competencia>"), std::string::npos) << d;
  size_t parcelas = 0;
  // Group and number have the same name, Parcela. Looking for the two tags together counts each
  // instalment once, where "<Parcela>" alone would count it twice. The ++p steps past the match,
  // without which the search would find it again for ever.
  for (size_t p = 0; (p = d.find("<Parcela><Parcela>", p)) != std::string::npos; ++p) ++parcelas;
  EXPECT_EQ(parcelas, 11u);
  EXPECT_NE(alertas.find("Máximo 10"), std::string::npos) << alertas;
  // A work with a CEP but no code: DadosObra inside Prestador only.
  EXPECT_NE(d.find("</CpfCnpj><DadosObra><CepObra>74000000</CepObra>"), std::string::npos) << d;
  size_t obras = 0;
  for (size_t p = 0; (p = d.find("<DadosObra>", p)) != std::string::npos; ++p) ++obras;
  // One, against the two that a work with a code gets in TheOptionalGroupsOfTheDeclaration.
  EXPECT_EQ(obras, 1u);

  // The taker's state registration is written when filled, else left out.
  EXPECT_EQ(d.find("InscricaoEstadual"), std::string::npos) << d;
  // Kept as text, so the leading zero has to be there in the document.
  n.Tomador.IdentificacaoTomador.InscricaoEstadual = "0623079040081";
  d = Documento(n);
  const size_t tomador = d.find("<Tomador>"), ie = d.find("<InscricaoEstadual>0623079040081</InscricaoEstadual>");
  // Must stop the test here: a position of npos would make the order checks below meaningless.
  ASSERT_NE(ie, std::string::npos) << d;
  EXPECT_LT(tomador, ie) << d;
  EXPECT_LT(ie, d.find("</Tomador>")) << d;

  // "NaoFormatarItemServico": the item's digits.
  c_ = Componente(mock_->Url(Caminho()), {}, "Params=NaoFormatarItemServico:\n");
  TNFSe m;
  PreencherCenti(m, "7");
  // The default document above writes "01.07" for the same note; with the parameter the dot is
  // dropped. Documento works on the component just replaced, so the parameter holds for the rest
  // of this test only.
  EXPECT_NE(Documento(m).find("<ItemListaServico>0107</ItemListaServico>"), std::string::npos);
}

TEST_P(NFSeCenti, TheReaderOfTheVendorsNoteAndRps) {
  // conferir is a plain function pointer, so the lambdas cannot capture anything and see only the
  // note they are given.
  struct TCaso {
    const char* nome;
    std::string xml;
    void (*conferir)(const TNFSe&);
  };
  // The opening shared by the NFS-e cases. It leaves CompNfse, Nfse and InfNfse open, and each
  // case has to close them itself.
  const std::string inicio = "<CompNfse><Nfse><InfNfse Id=\"X\"><Numero>9</Numero>";
  // The two PIS/COFINS cases show the rule of tpRetPisCofins. With 0 those taxes are left out of
  // the federal withholdings, 5 + 1 = 6. With 1 they count, 10 + 20 + 5 + 1 + 2 = 38, the 2 being
  // the CSLL that only this case has.
  const TCaso casos[] = {
      {"the net value when the declaration has no service value",
       inicio + "<ValoresNfse><ValorLiquidoNfse>900.00</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
                "<InfDeclaracaoPrestacaoServico><Servico><Valores><ValorIss>1.00</ValorIss></Valores></Servico>"
                "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlNFSe);
         // The declaration has a Valores group without ValorServicos, so the net value of the
         // note, 900, stands in for it.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 900);
         EXPECT_EQ(n.InfID.ID, "X");
       }},
      {"PIS/COFINS not withheld",
       inicio + "<ValoresNfse><ValorPis>10</ValorPis><ValorCofins>20</ValorCofins><ValorInss>5</ValorInss><ValorIr>1"
                "</ValorIr><tpRetPisCofins>0</tpRetPisCofins></ValoresNfse></InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 6); }},
      {"PIS/COFINS withheld",
       inicio + "<ValoresNfse><ValorPis>10</ValorPis><ValorCofins>20</ValorCofins><ValorInss>5</ValorInss><ValorIr>1"
                "</ValorIr><ValorCsll>2</ValorCsll><tpRetPisCofins>1</tpRetPisCofins></ValoresNfse></InfNfse></Nfse>"
                "</CompNfse>",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 38); }},
      {"ISS withheld, the ABRASF optant code, an empty CST falls back",
       inicio + "<IssRetido>1</IssRetido><OptanteSimplesNacional>1</OptanteSimplesNacional><ValoresNfse><ValorIss>"
                "4.00</ValorIss><CstPisCofins></CstPisCofins><CST>01</CST></ValoresNfse><DeclaracaoPrestacaoServico>"
                "<InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>200</ValorServicos></Valores>"
                "</Servico><Prestador><Cnpj>1</Cnpj><RazaoSocial>A &amp;amp; B</RazaoSocial></Prestador>"
                "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
         // The answer has no amount of withheld ISS; with IssRetido 1 the ValorIss of 4 is taken
         // for it.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 4);
         EXPECT_EQ(n.OptanteSimplesNacional, snSim);
         // CstPisCofins is present but empty. That must not count as an answer, and the CST
         // element after it is used.
         EXPECT_EQ(n.Servico.Valores.tribFed.CST, cst01);
         // The text is escaped twice in the answer. The XML parser undoes one level and the reader
         // has to undo the other.
         EXPECT_EQ(n.Prestador.RazaoSocial, "A & B");
       }},
      {"ISS by substitution",
       inicio + "<IssRetido>2</IssRetido><ValoresNfse><ValorIss>4.00</ValorIss></ValoresNfse><DeclaracaoPrestacao"
                "Servico><InfDeclaracaoPrestacaoServico><Servico><Valores/></Servico><Prestador>"
                "<IdentificacaoPrestador><Cnpj>1</Cnpj></IdentificacaoPrestador><RazaoSocial>Nao</RazaoSocial>"
                "</Prestador></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, stSubstituicao);
         // Unlike withholding, substitution leaves the withheld amount at 0 even though ValorIss
         // is 4.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0);
         // When the provider has an IdentificacaoPrestador group, the name standing beside it is
         // not read. In the case before, with the Cnpj directly under Prestador, it is.
         EXPECT_EQ(n.Prestador.RazaoSocial, "");
       }},
      {"a cancelled RPS",
       "<Rps xmlns=\"http://www.centi.com.br/files/nfse.xsd\"><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"
       "<Numero>7</Numero><Serie>A</Serie></IdentificacaoRps><Status>2</Status></Rps><Competencia>2025-03-15T10:20:30"
       "</Competencia><Servico><Discriminacao>a;b"
       "</Discriminacao></Servico><Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>99888777000161</Cnpj></CpfCnpj>"
       "</IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial></Tomador></InfDeclaracaoPrestacaoServico></Rps>",
       [](const TNFSe& n) {
         // The outer element decides the kind: Rps here, CompNfse in the other cases.
         EXPECT_EQ(n.tpXML, txmlRPS);
         EXPECT_EQ(n.IdentificacaoRps.Numero, "7");
         // An RPS has no NFS-e status of its own, so its Status 2 is what marks the note as
         // cancelled.
         EXPECT_EQ(n.SituacaoNfse, snCancelado);
         EXPECT_EQ(n.Competencia, dfe::EncodeDateTime(2025, 3, 15));  // a date, its time dropped
         EXPECT_EQ(n.Servico.Discriminacao, "a\r\nb");
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
       }},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    TNFSe lida;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(k.xml, lida, tipo, tratado));
    k.conferir(lida);
  }
  // Set to true first, so that the false after the unknown letter is the function's doing.
  bool ok = true;
  EXPECT_EQ(c_->Provider()->StrToSimNao(ok, "n"), snNao);
  // An unknown letter still returns a value, snSim, and only ok tells it apart from a real yes; a
  // caller has to look at ok.
  EXPECT_EQ(c_->Provider()->StrToSimNao(ok, "x"), snSim);
  EXPECT_FALSE(ok);
  EXPECT_EQ(c_->Provider()->SituacaoTributariaToStr(stNormal), "2");
  EXPECT_EQ(c_->Provider()->SituacaoTributariaDescricao(stSubstituicao), "2 - Substituição");
}

// Fills the groups that PreencherCenti leaves empty, checks where each is written, then empties
// some again to see which of them disappear.
TEST_P(NFSeCenti, TheOptionalGroupsOfTheDeclaration) {
  TNFSe n;
  PreencherCenti(n, "7");
  n.RpsSubstituido.Numero = "6";
  n.RpsSubstituido.Serie = "B";
  // Written as the number 2, while the note's own RPS has type 1.
  n.RpsSubstituido.Tipo = trNFConjugada;
  // Eleven digits, so the document is written under Cpf and not Cnpj.
  n.Intermediario.Identificacao.CpfCnpj = "12345678901";
  n.Intermediario.Identificacao.InscricaoMunicipal = "77";
  n.Intermediario.RazaoSocial = "Inter & Cia";
  auto& cc = n.ConstrucaoCivil;
  cc.CodigoObra = "OB1";
  cc.Art = "ART9";
  cc.Endereco.CEP = "74000000";
  cc.Endereco.Endereco = "Rua A";
  cc.Endereco.Numero = "10";
  cc.Endereco.Bairro = "Centro";
  cc.Endereco.CodigoMunicipio = "5208707";
  n.CondicaoPagamento.Condicao = cpAPrazo;
  n.CondicaoPagamento.QtdParcela = 2;
  for (int i = 1; i <= 2; ++i) {
    auto& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = std::to_string(i);
    // Gives 12.5 and 25, expected with two decimals as "12.50" and "25.00".
    p.Valor = 12.5 * i;
  }
  n.IBSCBS.imovel.cCIB = "CIB1";
  n.IBSCBS.imovel.ender.xLgr = "Av B";
  // With a CodigoObra the same group is expected in two places: inside Prestador right after the
  // CpfCnpj, and again after the payment condition. The fragments below use this one text for
  // both.
  const std::string obra =
      "<DadosObra><CnoObra>OB1</CnoObra><CepObra>74000000</CepObra><LogradouroObra>Rua A</LogradouroObra><NumeroObra>10"
      "</NumeroObra><BairroObra>Centro</BairroObra><CodigoMunicipioObra>5208707</CodigoMunicipioObra></DadosObra>";
  std::string d = Documento(n);
  for (const std::string& parte :
       {std::string("<Status>1</Status><RpsSubstituido><Numero>6</Numero><Serie>B</Serie><Tipo>2</Tipo>"
                    "</RpsSubstituido></Rps>"),
        "</CpfCnpj>" + obra + "<RazaoSocial>Oficina</RazaoSocial>",
        std::string("</Tomador><Intermediario><IdentificacaoIntermediario><CpfCnpj><Cpf>12345678901</Cpf></CpfCnpj>"
                    "<InscricaoMunicipal>77</InscricaoMunicipal></IdentificacaoIntermediario><RazaoSocial>Inter &amp; "
                    "Cia</RazaoSocial></Intermediario><ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>ART9</Art>"
                    "</ConstrucaoCivil><OptanteSimplesNacional>"),
        "</IncentivoFiscal><CondicaoPagamento><Condicao>3</Condicao><QuantidadeParcela>2</QuantidadeParcela><Parcela>"
        "<Parcela>1</Parcela><Valor>12.50</Valor></Parcela><Parcela><Parcela>2</Parcela><Valor>25.00</Valor></Parcela>"
        "</CondicaoPagamento>" + obra + "<DadosImovel><Cib>CIB1</Cib><Logradouro>Av B</Logradouro></DadosImovel>"
        "</InfDeclaracaoPrestacaoServico>"})
    EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;

  // A work with its ART only: the ConstrucaoCivil group, no DadosObra; an
  // intermediary with a name only: no identification at all.
  cc = TDadosConstrucaoCivil{};
  // cc refers to the group inside n, so the reset above cleared the note itself. With the ART
  // alone there is neither a code nor a CEP, and nothing is left to write in DadosObra.
  cc.Art = "ART9";
  // The name stays filled, so the intermediary is still written, but without an empty
  // identification group.
  n.Intermediario.Identificacao = {};
  d = Documento(n);
  EXPECT_NE(d.find("<ConstrucaoCivil><Art>ART9</Art></ConstrucaoCivil>"), std::string::npos) << d;
  EXPECT_EQ(d.find("DadosObra"), std::string::npos) << d;
  EXPECT_NE(d.find("<Intermediario><RazaoSocial>Inter &amp; Cia</RazaoSocial></Intermediario>"), std::string::npos) << d;
}

TEST_P(NFSeCenti, TheReaderOfTheNotesOtherGroups) {
  // Many elements stand in a second place or twice, with different values, so that each
  // expectation shows which one the reader prefers.
  const std::string xml =
      "<CompNfse><Nfse><InfNfse Id=\"N1\"><Numero>9</Numero><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
      "<Prestador><CpfCnpj><Cpf>12345678901</Cpf></CpfCnpj><InscricaoMunicipal>55</InscricaoMunicipal><Contato>"
      "<Telefone>6299</Telefone><Email>p@q</Email></Contato></Prestador><TomadorServico><IdentificacaoTomador><CpfCnpj>"
      "<Cnpj>99888777000161</Cnpj></CpfCnpj><InscricaoEstadual>2</InscricaoEstadual><RazaoSocial>T2</RazaoSocial>"
      "<Endereco><Endereco>E1</Endereco><Uf>SP</Uf></Endereco><Contato><Email>i@d</Email></Contato>"
      "</IdentificacaoTomador><Endereco><Endereco>E2</Endereco></Endereco><Contato><Telefone>1</Telefone></Contato>"
      "</TomadorServico><Intermediario><RazaoSocial>I</RazaoSocial><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
      "<InscricaoMunicipal>8</InscricaoMunicipal></Intermediario><ConstrucaoCivil><CodigoObra>O</CodigoObra><Art>A"
      "</Art></ConstrucaoCivil><InformacoesComplementares>x&amp;lt;br&amp;gt;y</InformacoesComplementares>"
      "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico><ConstrucaoCivil><CodigoObra>O2</CodigoObra>"
      "</ConstrucaoCivil><DadosNotaNacional><AliqotaIBS>0.1</AliqotaIBS><AliquotaCBS>0.9</AliquotaCBS><ValorIBS>0.5"
      "</ValorIBS><ValorCBS>4.5</ValorCBS><ChaveAcessoNacional>K</ChaveAcessoNacional></DadosNotaNacional></InfNfse>"
      "</Nfse></CompNfse>";
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, n, tipo, tratado));
  // A provider with its CpfCnpj directly under Prestador and a Cpf in it, the other form beside
  // the Cnpj cases above.
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678901");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "55");
  EXPECT_EQ(n.Prestador.Contato.Telefone, "6299");
  // The taker: a name under its identification when none is above it; the
  // address and contact right under it win over those inside.
  EXPECT_EQ(n.Tomador.RazaoSocial, "T2");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoEstadual, "2");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "E2");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "1");
  // The outer contact has no e-mail, and the inner "i@d" is not used to fill the gap: the groups
  // are chosen whole, not merged field by field.
  EXPECT_EQ(n.Tomador.Contato.Email, "");
  EXPECT_EQ(n.Intermediario.RazaoSocial, "I");
  EXPECT_EQ(n.Intermediario.Identificacao.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Intermediario.Identificacao.InscricaoMunicipal, "8");
  // The note's own works group is read after the declaration's.
  EXPECT_EQ(n.ConstrucaoCivil.CodigoObra, "O2");
  // The same holds for the works: the second group has no Art, and the "A" of the first does not
  // remain.
  EXPECT_EQ(n.ConstrucaoCivil.Art, "");
  // An HTML line break, escaped twice in the answer, ends as a real one.
  EXPECT_EQ(n.InformacoesComplementares, "x\r\ny");
  // The rate comes from an element spelled AliqotaIBS; the spelling in the XML above is part of
  // the expectation. The other three values come from AliquotaCBS, ValorIBS and ValorCBS.
  EXPECT_DOUBLE_EQ(n.infNFSe.IBSCBS.valores.uf.pIBSUF, 0.1);
  EXPECT_DOUBLE_EQ(n.infNFSe.IBSCBS.valores.fed.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSUFTot.vIBSUF, 0.5);
  EXPECT_DOUBLE_EQ(n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS, 4.5);
  EXPECT_EQ(n.ChaveAcesso, "K");
}

TEST_P(NFSeCenti, AnswersAndRefusals) {
  // An empty erros does not mean success here. All these sends must fail, and the empty text only
  // asks for some error, whatever its wording.
  struct TCaso {
    const char* nome;
    json rota;
    std::string erros;
  };
  // In the case with two messages, E10 is an error while L000 is only an alert and does not show
  // in the error text. The missing list is reported after the vendor's error, not instead of it.
  const TCaso casos[] = {
      {"an empty body", R(""), ""},
      {"no list of notes", R("<GerarNfseResposta><Protocolo>9</Protocolo></GerarNfseResposta>"),
       "X202=Lista de NFSe não encontrada! (ListaNfse);"},
      {"an empty list", R("<GerarNfseResposta><ListaNfse/></GerarNfseResposta>"), "X203=Não foi retornado nenhuma NFSe.;"},
      {"a vendor error and an alert",
       R("<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
         "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem>"
         "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>"),
       "E10=RPS ja informado;X202=Lista de NFSe não encontrada! (ListaNfse);"},
      {"a plain text", Rota("Usuario invalido", 200, "text/plain"), ""},
      {"an HTML page", Rota("<html><body>Erro</body></html>", 500, "text/html"), ""},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /centi", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << k.nome;
    if (!k.erros.empty()) EXPECT_EQ(Erros(e), k.erros) << k.nome;
    else EXPECT_GT(e.Erros().Count(), 0) << k.nome;
    if (std::string(k.nome) == "an empty body") EXPECT_NE(Erros(e).find("XML vazio"), std::string::npos) << Erros(e);
  }
  // Two notes in one answer: both stored, the last number left.
  c_->NotasFiscais().Clear();
  // One note only, RPS 7, against an answer that brings two.
  PreencherCenti(c_->NotasFiscais().New().NFSe(), "7");
  mock_->Cenario({{"POST /centi", R("<GerarNfseResposta><ListaNfse>" + CompNfse("501", "7") + CompNfse("502", "8") +
                                    "</ListaNfse></GerarNfseResposta>")}});
  // A user of blanks counts as not given: the send is refused with a message naming the setting.
  c_->Configuracoes().Geral().Emitente.WSUser = " ";
  c_->Emitir("31", meUnitario, false);
  EXPECT_NE(Erros(c_->WebService().Emite).find("X999=Erro de Conexão: O provedor"), std::string::npos);
  EXPECT_NE(Erros(c_->WebService().Emite).find("Configuracoes.Geral.Emitente.WSUser seja informada."), std::string::npos);
  // Puts the user back, so that the same call now goes through with the route loaded above.
  c_->Configuracoes().Geral().Emitente.WSUser = kWSUser;
  const size_t antes = mock_->Pedidos().size();
  c_->Emitir("31", meUnitario, false);
  // NumeroNota holds one value, so the second note of the answer overwrites the first.
  EXPECT_EQ(c_->WebService().Emite.NumeroNota, "502");
  // 501 goes to the loaded note. No note with RPS 8 was loaded, so the reader has to add one for
  // 502.
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "501");
  ASSERT_NE(c_->NotasFiscais().FindByRps("8"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByRps("8")->NFSe().Numero, "502");
  EXPECT_GT(mock_->Pedidos().size(), antes);

  // The cancellation's checks, in their order: number, code, then the
  // verification code the layout requires; nothing is sent.
  struct TRecusa {
    const char *numero, *codigo, *verificacao, *erro;
  };
  for (const auto& k : {TRecusa{"", "", "", "X108=Número da NFSe não informado.;"},
                        TRecusa{"501", "", "", "X109=Código de Cancelamento não informado.;"},
                        TRecusa{"501", "1", "", "X117=Código de Verificação/Validação não informado.;"}}) {
    TInfCancelamento r;
    r.NumeroNFSe = k.numero;
    r.CodCancelamento = k.codigo;
    r.CodVerificacao = k.verificacao;
    // Earlier sends are still recorded, so the proof that nothing was sent is an unchanged count.
    const size_t pedidos = mock_->Pedidos().size();
    c_->CancelarNFSe(r);
    EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), k.erro);
    EXPECT_EQ(mock_->Pedidos().size(), pedidos) << "nothing is sent: " << k.erro;
  }
  // The vendor's status read.
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  canc.CodCancelamento = "1";
  canc.CodVerificacao = "CV";
  // A status of 1 is still a normal note and leaves the cancellation unconfirmed. Both 2 and 3
  // confirm it.
  for (auto [status, erros] : {std::pair{"1", "X204=Confirmação do Cancelamento não encontrada.;"}, std::pair{"2", ""},
                               std::pair{"3", ""}}) {
    mock_->Cenario({{"POST /centi", R("<CancelarNfseResposta><ListaNfse>" + CompNfse("501", "7", status) +
                                      "</ListaNfse></CancelarNfseResposta>")}});
    c_->CancelarNFSe(canc);
    EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), erros) << status;
  }
  // canc has no reason, and the element is then omitted rather than sent empty.
  EXPECT_EQ(json::parse(mock_->Pedidos().back()["body"].get<std::string>())["xml"].get<std::string>().find(
                "DescricaoCancelamento"),
            std::string::npos);
  // A query answer holding only the cancellation.
  mock_->Cenario({{"POST /centi", R("<ConsultarNfseRpsResposta><ListaNfse><CompNfse><NfseCancelamento><Confirmacao>"
                                    "<DataHora>2025-02-04T10:00:00</DataHora></Confirmacao></NfseCancelamento></CompNfse>"
                                    "</ListaNfse></ConsultarNfseRpsResposta>")}});
  c_->ConsultarNFSePorRps("7", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_EQ(Erros(q), "X203=Não foi retornado nenhuma NFSe.;");
  // The answer has no note, hence the error, yet the cancellation it holds is still reported: the
  // situation and the date are filled beside X203.
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_FALSE(dfe::texto::EhDataZero(q.DataCanc));
}

TEST_P(NFSeCenti, TheActionTextAndTheModeAfterAFailure) {
  // Built directly, without going through a call, so that the action text can be read on its own.
  TFiscNFSeXWebserviceCenti202 ws(*c_, tmGerar, mock_->Url("/centi"), "POST", "application/json");
  EXPECT_EQ(ws.Acao("GerarNfse"), "http://tempuri.org/IServiceNfse/GerarNfseHomologacao");
  // The action follows the environment: in production the "Homologacao" ending is gone. The
  // setting is put back afterwards for the steps that follow.
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  EXPECT_EQ(ws.Acao("GerarNfse"), "http://tempuri.org/IServiceNfse/GerarNfse");
  c_->Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  // A preparation that fails gives the canonical mode back as well.
  auto& ssl = c_->DFe().SSL();
  ssl.SSLC14NMode = dfe::cmC14N_1_0;
  // An empty list and an empty batch number make the send fail while it is being prepared, before
  // any request.
  c_->NotasFiscais().Clear();
  c_->Emitir("", meUnitario, false);
  // The position 0 asks for this error to come first; others may follow it.
  EXPECT_EQ(Erros(c_->WebService().Emite).rfind("X111=Número do Lote não informado.;", 0), 0u);
  EXPECT_EQ(ssl.SSLC14NMode, dfe::cmC14N_1_0);
  // The user and password never go over plain HTTP unless the
  // municipality allows it.
  c_ = Componente("http://127.0.0.1:9/centi");
  // The component was just replaced by one with a plain HTTP address and no permission for it. The
  // error must be the refusal itself, not a failed connection.
  EXPECT_NE(Erros(Enviar(1)).find("Credenciais do emitente não são enviadas sem TLS (http://)"), std::string::npos);
  // Production without its address: the production message, no request.
  c_ = Componente("");
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  // The environment was changed after the provider was set up, so its configuration is run again.
  // The cast is to a reference and throws std::bad_cast if the provider is of another kind.
  dynamic_cast<TFiscNFSeXProvider&>(*c_->Provider()).Configuracao();
  const auto& e = Enviar(1);
  EXPECT_NE(Erros(e).find("Não informado a URL de Produção"), std::string::npos) << Erros(e);
}

TEST_P(NFSeCenti, NoFileLeftHoldsThePassword) {
  mock_->Cenario({{"POST /centi", R("<GerarNfseResposta><ListaNfse>" + CompNfse("501", "7") +
                                    "</ListaNfse></GerarNfseResposta>")}});
  // A send that failed early could leave no body behind, and the search below would then prove
  // little.
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called by hand so that what it leaves behind is searched as well. GoogleTest calls it again
  // after the test, so it has to bear being run twice.
  TearDown();
  // From here to the end of the function this name hides the nlohmann::json type.
  bool json = false;
  for (const auto& f : fs::recursive_directory_iterator(saida_)) {
    if (!f.is_regular_file()) continue;
    json = json || f.path().extension() == ".json";
    std::ifstream in(f.path(), std::ios::binary);
    // Reads the file whole and in binary, so the bytes are compared as they are stored.
    const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Segredos includes the password in its JSON-escaped form, which is how it would appear in a
    // copy of the posted body.
    for (const std::string& s : Segredos()) EXPECT_EQ(t.find(s), std::string::npos) << f.path() << " holds " << s;
  }
  // Also guards the loop: with no copy of the body saved, the search would pass without having
  // looked at what matters.
  EXPECT_TRUE(json) << "the copy of the posted body says it is JSON";
}

// The layout signs the RPS and the cancellation whatever the component's
// own signing switch says.
TEST_P(NFSeCenti, TheRpsAndTheCancellationAreAlwaysSigned) {
  c_->Configuracoes().Geral().Assinaturas = taNaoAssinar;
  // Sets up the provider again under the changed switch; the checks below read the configuration
  // of that provider.
  c_->SetProvider();
  ASSERT_NE(c_->Provider(), nullptr);
  // Done after SetProvider because it changes the provider's own settings, which the call before
  // may have renewed.
  c_->Provider()->ConfigSchemas().Validar = false;
  const auto& a = c_->Provider()->ConfigAssinar();
  EXPECT_TRUE(a.Rps && a.LoteRps && a.RpsGerarNFSe && a.CancelarNFSe && a.RpsSubstituirNFSe);
  mock_->Cenario({{"POST /centi", R("<GerarNfseResposta><ListaNfse>" + CompNfse("501", "7") +
                                    "</ListaNfse></GerarNfseResposta>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  const std::string xml = json::parse(mock_->Pedidos().back()["body"].get<std::string>())["xml"];
  // The configuration flags alone would not prove it, so the message actually posted is searched
  // for the signature as well.
  EXPECT_NE(xml.find("Signature"), std::string::npos) << xml;
}

// One version is registered, so each test runs once. As the names become part of the test's name,
// nome may hold only letters, digits and underscores, which is why the dot of "2.02" is not in it.
INSTANTIATE_TEST_SUITE_P(Centi, NFSeCenti, ::testing::Values(TClasseCenti{"Centi202", "Centi", "2.02"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
