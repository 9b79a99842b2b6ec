// Conam against the loopback double: the Reg20Item record by hand from the
// layout, the batch with its Reg90 trailer, the ws_nfe procedures and the
// vendor's answers, the readers of the returned note, the RPS and the INI.
// The send and queries leave test-output/nfse-providers/conam/.
#include <gtest/gtest.h>

#include "dfe/text/date_time_text.h"
#include "nfse/providers/conam.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace own_testing;
using nlohmann::json;

// The parameter of the suite. `nome` also becomes the suffix of the generated test names at the
// end of the file, so it must be unique among the rows and hold nothing but letters, digits and
// underscores.
struct TClasseConam {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The baseline note from which the tests start. kInicio and the batch totals are worked out by
// hand from these values, so a change here must be carried there too. It sets its own fields and
// leaves the others as they were: on a used note, earlier changes survive, so callers pass a fresh
// one.
void PreencherConam(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  // The record holds only the date, so 10:00 is lost on the way back and the reader test expects 5
  // March at midnight.
  n.DataEmissao = n.DataEmissaoRps = dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  // The issuer's city and state also stand in for the taker's when the document is CONSUMIDOR:
  // MunTom then reads BELO HORIZONTE and SiglaUFTom MG.
  n.Prestador.Endereco.xMunicipio = "Belo Horizonte";
  n.Prestador.Endereco.UF = "MG";
  auto& t = n.Tomador;
  // The punctuation is here to be dropped: the record carries 12345678909, and further down the
  // postal code 68545-000 becomes 68545000.
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  t.RazaoSocial = "Cliente";
  t.Endereco.Endereco = "Rua A";
  // The apostrophe shows how the city is written: upper case, with a space in its place, giving
  // PAU D ARCO. The original spelling can't be recovered from the record.
  t.Endereco.xMunicipio = "Pau D'Arco";
  t.Endereco.UF = "PA";
  t.Endereco.CEP = "68545-000";
  t.Endereco.CodigoPais = 1058;
  // Eleven digits with the area code; the record keeps the last eight, so 91987654321 is written
  // as 87654321.
  t.Contato.Telefone = "(91) 98765-4321";
  t.Contato.Email = "c@x.com";
  auto& s = n.Servico;
  s.ItemListaServico = "0107";
  s.Discriminacao = "Suporte";
  // With this country the record has no Reg40 for the place of service; the case "the service
  // abroad" changes it to 1600 and gets the group.
  s.Endereco.CodigoPais = 1058;
  s.Valores.ValorServicos = 1234.5;
  s.Valores.BaseCalculo = 1234.5;
  // The rate and the value agree: 2% of 1234.50 is 24.69. Both are set by hand, so a test that
  // changes one must think of the other.
  s.Valores.Aliquota = 2;
  s.Valores.ValorIss = 24.69;
  s.ExigibilidadeISS = exiExigivel;
  n.IBSCBS.cIndOp = "020101";
}

// The link query of note 900 (RPS 7), competence March 2024.
TInfConsultaLinkNFSe LinkDaNota() {
  TInfConsultaLinkNFSe i;
  // Only the month and year of the competence are expected in the request, the month without a
  // leading zero: 3 and 2024.
  i.Competencia = dfe::EncodeDateTime(2024, 3, 1);
  i.NumeroNFSe = "900";
  i.SerieNFSe = "U";
  i.NumeroRps = 7;
  i.SerieRps = "A";
  return i;
}

// The record's head of PreencherConam, by hand from the layout.
constexpr const char* kInicio =
    "<Reg20Item><TipoNFS>RPS</TipoNFS><NumRps>7</NumRps><SerRps>A</SerRps><DtEmi>05/03/2024</DtEmi>"
    "<RetFonte>NAO</RetFonte><CodSrv>0107</CodSrv><DiscrSrv>Suporte</DiscrSrv><VlNFS>1234,50</VlNFS>"
    "<VlDed>0,00</VlDed><DiscrDed></DiscrDed><VlBasCalc>1234,50</VlBasCalc><AlqIss>2,00</AlqIss><VlIss>24,69</VlIss>"
    "<VlIssRet>0,00</VlIssRet><CpfCnpTom>12345678909</CpfCnpTom><RazSocTom>Cliente</RazSocTom><TipoLogtom></TipoLogtom>"
    "<LogTom>Rua A</LogTom><NumEndTom></NumEndTom><ComplEndTom></ComplEndTom><BairroTom></BairroTom>"
    "<MunTom>PAU D ARCO</MunTom><SiglaUFTom>PA</SiglaUFTom><CepTom>68545000</CepTom><Telefone>87654321</Telefone>"
    "<InscricaoMunicipal></InscricaoMunicipal><Email1>c@x.com</Email1><Reg60_RTC><Finalidade>0</Finalidade>"
    "<IndConsFin>SIM</IndConsFin><IndDest>SIM</IndDest><IndOpeOne>SIM</IndOpeOne><IndCodOpe>020101</IndCodOpe>";

// Wraps `saida` as the answer of the procedure `proc`, whose name goes into both the opening and
// the closing tag. `saida` is inserted as it is, so it must already be well-formed; for the link
// procedure, whose answer is XML carried as text, the caller escapes the inner document first.
std::string Soap(const std::string& proc, const std::string& saida) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<ws_nfe." + proc + "Response xmlns=\"NFe\">" + saida + "</ws_nfe." + proc +
         "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The suite's fixture: it supplies the service path, the way a note is filled and the password,
// and adds two helpers for building answers and sending a single note. The tests share the
// component `c_` and the double `mock_`, so within one test the order of calls matters: notes,
// configuration and responses stay from one call to the next.
class NFSeConam : public NFSeOwn<TClasseConam> {
 protected:
  // The scenario keys of the tests begin with this path, followed in most of them by the SOAP
  // action; changing it means changing those keys as well.
  std::string Caminho() const override { return "/conam"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherConam(n, rps); }
  std::vector<std::string> Segredos() const override { return {kWSSenha}; }
  // Status 200 serves the refusals too: this vendor's errors are in the body, as messages or as a
  // false Sucesso, not in the HTTP status.
  json Xml(const std::string& corpo) const { return Rota(corpo, 200, "text/xml"); }
  // One note of RPS 7, changed by `ajuste`, sent to a service that takes it.
  const TNFSeEmiteResponse& EnviarUma(const std::function<void(TNFSe&)>& ajuste) {
    // Only the send has an answer prepared here, so callers should look at the send's response and
    // at the first request, not at the result of the situation query that follows.
    mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.PROCESSARPS",
                     Xml(Soap("PROCESSARPS", "<Sdt_processarpsout><Protocolo>P-1</Protocolo></Sdt_processarpsout>"))}});
    // Without this, notes left from an earlier step would go out in the same batch and change its
    // totals.
    c_->NotasFiscais().Clear();
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    PreencherConam(n, "7");
    // Runs after the baseline is filled, so `ajuste` can override any of its values as well as add
    // to them.
    ajuste(n);
    c_->Emitir("31", meAutomatico, false);
    // A reference into the component, not a copy: it stays valid while `c_` lives, but a later
    // send in the same test can change what it shows.
    return c_->WebService().Emite;
  }
};

// The comparisons are made on the written text, not on a parsed tree, so they also fix the order
// of the elements, the empty elements and the comma in the amounts. First the baseline record and
// a number too long, then a table of single changes.
TEST_P(NFSeConam, TheRecordFollowsTheLayout) {
  TNFSe n;
  PreencherConam(n, "7");
  const std::string d = Documento(n);
  // Only the head is compared here, up to IndCodOpe; the end of Reg60_RTC for the same baseline is
  // covered by the case "neither" of a later test.
  EXPECT_EQ(d.substr(0, std::string(kInicio).size()), kInicio) << d;
  EXPECT_EQ(d.find("<Reg30>"), std::string::npos);
  EXPECT_EQ(d.find("<Reg40>"), std::string::npos);
  // An RPS number over the layout's nine characters: the alert names the field.
  TNFSe longo;
  PreencherConam(longo, "1234567890");
  std::string alertas;
  Documento(longo, &alertas);
  EXPECT_NE(alertas.find("Numero do RPS"), std::string::npos) << alertas;

  // One change to the baseline note and its effect: `contem` must appear in the record as one
  // unbroken run of text, `falta` must not appear at all. An empty `falta` means there is nothing
  // to exclude.
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::string contem, falta;
  };
  // Short recipient documents are padded by length: nine digits become the eleven of a person,
  // 00123456789 with type F, and thirteen become the fourteen of a company, 01234567890123 with
  // type J. A final consumer loses postal code and telephone though the note has them, while a
  // taker abroad loses the postal code but keeps the telephone.
  const TCaso casos[] = {
      {"a final consumer", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "CONSUMIDOR"; },
       "<CpfCnpTom>CONSUMIDOR</CpfCnpTom><RazSocTom>Cliente</RazSocTom><TipoLogtom></TipoLogtom><LogTom>Rua A</LogTom>"
       "<NumEndTom></NumEndTom><ComplEndTom></ComplEndTom><BairroTom></BairroTom><MunTom>BELO HORIZONTE</MunTom>"
       "<SiglaUFTom>MG</SiglaUFTom><CepTom></CepTom><Telefone></Telefone><InscricaoMunicipal></InscricaoMunicipal>",
       ""},
      {"a taker abroad", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "EXTERIOR"; },
       "<MunTom>EXTERIOR</MunTom><SiglaUFTom>EX</SiglaUFTom><CepTom></CepTom><Telefone>87654321</Telefone>", ""},
      {"no series", [](TNFSe& x) { x.IdentificacaoRps.Serie.clear(); }, "<SerRps>001</SerRps>", ""},
      {"retained", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; }, "<RetFonte>SIM</RetFonte>", ""},
      {"PIS and IR", [](TNFSe& x) {
         // IR is set first and PIS second, yet PIS comes first in the record: the order is the
         // writer's, not that of the assignments. PIS carries a CST and a base even when they are
         // empty or zero, IR carries neither. The values match the rates: 1.5% of 1234.50 is 18.52
         // and 0.65% is 8.02.
         x.Servico.Valores.AliquotaIr = 1.5; x.Servico.Valores.ValorIr = 18.52;
         x.Servico.Valores.AliquotaPis = 0.65; x.Servico.Valores.ValorPis = 8.02; },
       "<Reg30><Reg30Item><TributoSigla>PIS</TributoSigla><TributoCST></TributoCST><TributoIdRet>NAO</TributoIdRet>"
       "<TributoBaseCalc>0,00</TributoBaseCalc><TributoAliquota>0,65</TributoAliquota><TributoValor>8,02</TributoValor>"
       "</Reg30Item><Reg30Item><TributoSigla>IR</TributoSigla><TributoIdRet>NAO</TributoIdRet><TributoAliquota>1,50"
       "</TributoAliquota><TributoValor>18,52</TributoValor></Reg30Item></Reg30>",
       ""},
      {"the service abroad", [](TNFSe& x) { x.Servico.Endereco.CodigoPais = 1600; x.Servico.Endereco.xMunicipio = "Lima"; },
       "<Reg40><Reg40Item><SiglaCpoAdc>LOCPREEXT_CODPOST</SiglaCpoAdc><ConteudoCpoAdc></ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>LOCPREEXT_CIDADE</SiglaCpoAdc><ConteudoCpoAdc>Lima</ConteudoCpoAdc></Reg40Item>",
       "TOMEXT"},
      {"a recipient of nine digits", [](TNFSe& x) { x.IBSCBS.dest.xNome = "D"; x.IBSCBS.dest.CNPJCPF = "123456789"; },
       "<Reg50><Reg50Item><TipoEnd>1</TipoEnd><Destinatario><DestTipPes>F</DestTipPes><DestCpfCnpj>00123456789"
       "</DestCpfCnpj><DestNome>D</DestNome></Destinatario><Endereco>",
       ""},
      {"a recipient of thirteen", [](TNFSe& x) { x.IBSCBS.dest.xNome = "D"; x.IBSCBS.dest.CNPJCPF = "1234567890123"; },
       "<DestTipPes>J</DestTipPes><DestCpfCnpj>01234567890123</DestCpfCnpj>", ""},
      {"a recipient with a NIF", [](TNFSe& x) {
         // Both documents are given on purpose: the NIF wins, the type becomes E and the short
         // CNPJCPF isn't written.
         x.IBSCBS.dest.xNome = "D"; x.IBSCBS.dest.NIF = "N1"; x.IBSCBS.dest.CNPJCPF = "123"; },
       "<DestTipPes>E</DestTipPes><DestNIF>N1</DestNIF><DestNome>", "DestCpfCnpj"},
      {"two e-mail copies", [](TNFSe& x) { x.email.New().emailCC = "a@x"; x.email.New().emailCC = "b@x"; },
       "<Email1>c@x.com</Email1><Email2>a@x</Email2><Email3>b@x</Email3>", ""},
      {"three e-mail copies", [](TNFSe& x) { for (const char* e : {"a@x", "b@x", "d@x"}) x.email.New().emailCC = e; },
       "<Email1>c@x.com</Email1><Email2>a@x</Email2><Email3>b@x</Email3><Reg60_RTC>", "d@x"},
  };
  // A fresh note for each row, so that no change leaks into the next one.
  for (const auto& k : casos) {
    TNFSe x;
    PreencherConam(x, "7");
    k.ajuste(x);
    const std::string y = Documento(x);
    EXPECT_NE(y.find(k.contem), std::string::npos) << k.nome << ": " << y;
    // The guard is needed because find("") succeeds at position 0: without it the rows with an
    // empty `falta` would fail.
    if (!k.falta.empty()) EXPECT_EQ(y.find(k.falta), std::string::npos) << k.nome << ": " << y;
  }
}

// Goes from the vendor's code to the enumerated value and from that to its description, so an
// error in either table shows. A code outside the table is reported through `ok` and gives
// sLoteNaoProcessado.
TEST_P(NFSeConam, TheBatchSituationsOfTheVendor) {
  IFiscNFSeXProvider& p = *c_->Provider();
  const std::pair<const char*, const char*> situacoes[] = {{"1", "Aguardando Processamento"},
                                                           {"2", "Em Processamento"},
                                                           {"3", "Lote Processado com Erro"},
                                                           {"4", "Lote Processado com Aviso"},
                                                           {"5", "Lote Processado com Sucesso"}};
  for (const auto& [codigo, descricao] : situacoes) {
    // Starts at the opposite of the expected result, as does the `ok` after the loop: otherwise a
    // conversion that never wrote it would pass.
    bool ok = false;
    const TSituacaoLoteRps v = p.StrToSituacaoLoteRps(ok, codigo);
    EXPECT_TRUE(ok) << codigo;
    EXPECT_EQ(p.SituacaoLoteRpsToDescr(v), descricao) << codigo;
  }
  bool ok = true;
  EXPECT_EQ(p.StrToSituacaoLoteRps(ok, "9"), sLoteNaoProcessado);
  EXPECT_FALSE(ok);
}

// One life of a batch in the order of real use: send, situation, notes, cancellation. The steps
// depend on each other: the two notes sent are still in the component when the batch is read, so
// the returned note of RPS 7 fills the first one instead of being added.
TEST_P(NFSeConam, SendQueryAndCancelThroughWsNfe) {
  // All four procedures are prepared before the first call, since the automatic send already asks
  // for the situation by itself.
  mock_->Cenario({
      {"POST /conam#NFeaction/AWS_NFE.PROCESSARPS",
       Xml(Soap("PROCESSARPS", "<Sdt_processarpsout><Messages><Message><Id>Arquivo Aceito</Id><Description>Lote "
                               "recebido</Description></Message></Messages><Protocolo>P-9</Protocolo>"
                               "</Sdt_processarpsout>"))},
      {"POST /conam#NFeaction/AWS_NFE.CONSULTAPROTOCOLO",
       Xml(Soap("CONSULTAPROTOCOLO", "<Sdt_consultaprotocoloout><PrtCSerRps>P-9</PrtCSerRps><PrtXSts>5</PrtXSts>"
                                     "</Sdt_consultaprotocoloout>"))},
      {"POST /conam#NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO",
       Xml(Soap("CONSULTANOTASPROTOCOLO",
                "<Sdt_consultanotasprotocoloout><XML_Notas><Reg20><Reg20Item><NumNf>900</NumNf><SerNf>U</SerNf>"
                "<CodVernf>AB12</CodVernf><NumRps>7</NumRps><SerRps>A</SerRps><DtEmiNf>05/03/2024</DtEmiNf>"
                "<VlNFS>100,00</VlNFS><VlIssRet>5,00</VlIssRet></Reg20Item><Reg20Item><NumNf>901</NumNf>"
                "<NumRps>99</NumRps><SitNf>2</SitNf></Reg20Item></Reg20></XML_Notas></Sdt_consultanotasprotocoloout>"))},
      {"POST /conam#NFeaction/AWS_NFE.CANCELANOTAELETRONICA",
       Xml(Soap("CANCELANOTAELETRONICA", "<Sdt_retornocancelanfe><Messages><Message><Id>OK</Id></Message></Messages>"
                                         "<PrtCSerRps>C-1</PrtCSerRps></Sdt_retornocancelanfe>"))},
  });
  c_->NotasFiscais().Clear();
  PreencherConam(c_->NotasFiscais().New().NFSe(), "7");
  TNFSe& b = c_->NotasFiscais().New().NFSe();
  PreencherConam(b, "8");
  // The second note is the earlier one, which shows that the period isn't taken in the order of
  // the notes: DTIni is 27/02/2024, DTFin stays 05/03/2024 from the first note, and Mes is 02.
  b.DataEmissao = dfe::EncodeDateTime(2024, 2, 27);
  b.Servico.ExigibilidadeISS = exiExportacao;
  // PIS and COFINS have a rate and a value, IR below has a value alone. That separates the two
  // ways of counting in the trailer: records go by the rate, so there are two, while the tax total
  // also takes in the IR.
  b.Servico.Valores.AliquotaPis = b.Servico.Valores.AliquotaCofins = 1;
  b.Servico.Valores.ValorPis = b.Servico.Valores.ValorCofins = 1.5;
  b.Servico.Valores.ValorIr = 2;
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  // An assertion that stops the test, here and before the indexing below: going on after a failed
  // send would read a list that may be empty.
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  ASSERT_EQ(e.Alertas().Count(), 1);  // "Arquivo Aceito" alone is an alert
  EXPECT_EQ(e.Alertas()[0].Descricao, "Lote recebido");
  EXPECT_EQ(e.Protocolo, "P-9");
  const std::string m = e.ArquivoEnvio;
  // rfind with position 0 is a test of the beginning. The password must come out escaped, and the
  // first record must follow the header directly, with no prologue or line break between them.
  EXPECT_EQ(m.rfind("<Sdt_processarpsin><Login><CodigoUsuario>qv-usuario</CodigoUsuario><CodigoContribuinte>"
                    "qv-S3nha&amp;&lt;&quot;x</CodigoContribuinte></Login><SDTRPS><Ano>2024</Ano><Mes>02</Mes>"
                    "<CPFCNPJ>11222333000181</CPFCNPJ><DTIni>27/02/2024</DTIni><DTFin>05/03/2024</DTFin>"
                    "<TipoTrib>1</TipoTrib><Versao>4.00</Versao><Reg20><Reg20Item><TipoNFS>RPS</TipoNFS><NumRps>7",
                    0),
            0u)
      << m;
  // The trailer sums both notes: 2 x 1234.50 = 2469.00 and 2 x 24.69 = 49.38. ValorTributos is
  // 1.50 + 1.50 + 2.00 = 5.00; it includes the IR that has no record of its own, so it differs
  // from the 3.0 kept in the second note's ValReg30.
  EXPECT_NE(m.find("</Reg20><Reg90><QtdRegNormal>2</QtdRegNormal><ValorNFS>2469,00</ValorNFS><ValorISS>49,38"
                   "</ValorISS><ValorDed>0,00</ValorDed><ValorIssRetTom>0,00</ValorIssRetTom><QtdReg30>2</QtdReg30>"
                   "<ValorTributos>5,00</ValorTributos><QtdReg40>0</QtdReg40><QtdReg50>0</QtdReg50></Reg90>"),
            std::string::npos)
      << m;
  // Each written note keeps the count of its records for the trailer: the
  // taxes with a rate (PIS and COFINS) and their values; IR has none.
  const TNFSe& escrita = c_->NotasFiscais().Items(1).NFSe();
  // Items counts from zero, so this is the second note, the one with taxes. The counts are written
  // into the component's own note while its record is built, which is how the trailer can use them
  // afterwards.
  EXPECT_EQ(escrita.QtdReg30, 2);
  EXPECT_DOUBLE_EQ(escrita.ValReg30, 3.0);
  EXPECT_EQ(escrita.QtdReg40, 0);
  const auto pedidos = mock_->Pedidos();
  // The send is the first request; the query that follows it in automatic mode may come after,
  // which is why the index is fixed at 0 and the number of requests isn't checked.
  ASSERT_FALSE(pedidos.empty());
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("<nfe:ws_nfe.PROCESSARPS><Sdt_processarpsin>"),
            std::string::npos);
  // The procedure element uses the prefix `nfe`, so the envelope must bind it to the service's
  // namespace.
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("xmlns:nfe=\"NFe\""), std::string::npos);

  c_->ConsultarSituacao("P-9", "31");
  const auto& s = c_->WebService().ConsultaSituacao;
  ASSERT_TRUE(s.Sucesso) << Erros(s);
  // The response keeps the vendor's code as text, beside the description looked up from it.
  EXPECT_EQ(s.Situacao, "5");
  EXPECT_EQ(s.DescSituacao, "Lote Processado com Sucesso");

  c_->ConsultarLoteRps("P-9", "31");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << Erros(l);
  // One summary for each returned record, in the order of the answer; the second is note 901,
  // whose SitNf 2 is kept as it came.
  ASSERT_EQ(l.Resumos().Count(), 2);
  EXPECT_EQ(l.Resumos()[1].Situacao, "2");
  const TNFSe& lida = c_->NotasFiscais().FindByRps("7")->NFSe();
  EXPECT_EQ(lida.Numero, "900");
  // The withheld ISS is taken off the value of the returned note: 100.00 - 5.00 = 95. The same
  // VlIssRet above zero marks the ISS as withheld.
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 95);
  EXPECT_EQ(lida.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(c_->NotasFiscais().Count(), 3);  // RPS 99 came as a new note

  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.SerieNFSe = "U";
  canc.NumeroRps = 7;
  canc.SerieRps = "A";
  // An amount under one shows the format of the cancellation: a point and no leading zero, .50,
  // unlike the 0,00 of the records.
  canc.ValorNFSe = 0.5;
  // The angle brackets prove that the free text is escaped; written raw they would break the
  // request's XML.
  canc.MotCancelamento = "Erro <de> digitacao";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(k.Sucesso) << Erros(k);
  EXPECT_EQ(k.Protocolo, "C-1");
  EXPECT_NE(k.ArquivoEnvio.find("<ValorNota>.50</ValorNota><MotivoCancelamento>Erro &lt;de&gt; digitacao"),
            std::string::npos)
      << k.ArquivoEnvio;
}

// An answer in Windows-1252 (no UTF-8 at all) is read as the text it is:
// its accented message reaches the response whole, not as broken text or a
// parsing error.
TEST_P(NFSeConam, AnAnswerInWindows1252IsReadAsItsText) {
  json rota = Xml(Soap("PROCESSARPS", "<Sdt_processarpsout><Messages><Message><Id>Arquivo Aceito</Id><Description>"
                                      "Lote recebido às 10h, situação válida</Description></Message></Messages>"
                                      "<Protocolo>P-2</Protocolo></Sdt_processarpsout>"));
  // Asks the double to send the body in this encoding; the literals here stay in UTF-8, so the
  // test compares text with text. In Windows-1252 the accented a of "às" is the single byte E0
  // followed by an s, which is not a valid sequence in UTF-8.
  rota["encoding"] = "cp1252";
  mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.PROCESSARPS", rota}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Descricao, "Lote recebido às 10h, situação válida");
  EXPECT_EQ(e.Protocolo, "P-2");
}

// First the refusal for a missing user, then two link queries. The order keeps the check for no
// requests meaningful: it has to come before the first query that really goes out.
TEST_P(NFSeConam, ChecksAndTheLinkQuery) {
  c_->Configuracoes().Geral().Emitente.WSUser.clear();
  c_->ConsultarSituacao("P-9", "31");
  EXPECT_EQ(Erros(c_->WebService().ConsultaSituacao), "X119=Emitente.WSUser não informado.;");
  // The configuration belongs to the component, so the user must be put back or the link queries
  // below would stop at the same check.
  c_->Configuracoes().Geral().Emitente.WSUser = kWSUser;
  EXPECT_TRUE(mock_->Pedidos().empty());

  // The link: competence March is "3"; a refusal without messages is no success.
  mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.IMPRESSAOLINKNFSE",
                   Xml(Soap("IMPRESSAOLINKNFSE", "<Xml_saida>" + dfe::texto::EscaparXml(
                                                     "<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas><Nota>"
                                                     "<LinkImpressao>https://x/nf?a=1</LinkImpressao></Nota>"
                                                     "</Lista_Notas></SDT_IMPRESSAO_OUT>") +
                                                     "</Xml_saida>"))}});
  const TInfConsultaLinkNFSe i = LinkDaNota();
  c_->ConsultarLinkNFSe(i);
  const auto& l = c_->WebService().ConsultaLinkNFSe;
  ASSERT_TRUE(l.Sucesso) << Erros(l);
  // The answer is XML inside XML: the text of Xml_saida is unescaped first and then parsed as a
  // document of its own to reach LinkImpressao.
  EXPECT_EQ(l.Link, "https://x/nf?a=1");
  EXPECT_NE(l.ArquivoEnvio.find("<Competencia_Mes>3</Competencia_Mes><Competencia_Ano>2024</Competencia_Ano>"),
            std::string::npos);
  // The request travels the same way, as escaped text inside Xml_entrada. back() is the latest
  // request, the link query just made.
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("<Xml_entrada>&lt;SDT_IMPRESSAO_IN&gt;"),
            std::string::npos);
  mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.IMPRESSAOLINKNFSE",
                   Xml(Soap("IMPRESSAOLINKNFSE", "<Xml_saida>&lt;SDT_IMPRESSAO_OUT&gt;&lt;Sucesso&gt;false&lt;/Sucesso"
                                                 "&gt;&lt;/SDT_IMPRESSAO_OUT&gt;</Xml_saida>"))}});
  // The same query against the new answer; the link of the earlier success must not make this one
  // look successful.
  c_->ConsultarLinkNFSe(i);
  EXPECT_FALSE(c_->WebService().ConsultaLinkNFSe.Sucesso);
}

// The reader tells the two kinds apart by the root element: a bare Reg20Item is read as an RPS, a
// Reg20 around it as a returned note. The INI reader is checked at the end with a note's file.
TEST_P(NFSeConam, TheReadersOfTheRecordsAndTheIni) {
  // Starts as the kind that isn't expected first; the variable is then reused, so both checks
  // below prove that the reader wrote it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe rps;
  TNFSe fonte;
  PreencherConam(fonte, "7");
  fonte.Servico.Valores.IssRetido = stRetencao;
  // A round trip through the writer: what is read back is what the record can hold, so the time of
  // day and the city's spelling differ from those of the source.
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(fonte), rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(rps.IdentificacaoRps.Numero, "7");
  EXPECT_EQ((rps.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ(rps.Servico.Valores.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(rps.Servico.Valores.ValorServicos, 1234.5);
  EXPECT_EQ(rps.Tomador.Endereco.xMunicipio, "PAU D ARCO");

  TNFSe n;
  // The description holds two backslashes in the XML, the source doubling each; the reader turns
  // that pair into a line break, as checked below. DtAdeSN has a mask with no digits, which counts
  // as no date.
  ASSERT_TRUE(c_->Provider()->LerXML("<Reg20><Reg20Item><NumNf>900</NumNf><SitNf>2</SitNf><DtAdeSN>/  /</DtAdeSN>"
                                     "<TipoTribPre>SN</TipoTribPre><DiscrSrv>A\\\\B</DiscrSrv></Reg20Item></Reg20>",
                                     n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "900");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_TRUE(dfe::texto::EhDataZero(n.DataOptanteSimplesNacional));
  // The record has no date of the RPS at all, and the field stays at zero instead of borrowing
  // one.
  EXPECT_TRUE(dfe::texto::EhDataZero(n.DataEmissaoRps));
  EXPECT_EQ(n.Servico.Discriminacao, "A\r\nB");

  TNFSe i;
  // ISS and withheld ISS are both 5: since some is withheld, ValorIss becomes 0, the 5 stays in
  // ValorIssRetido alone and the note is marked as retained. The e-mail sections are read in order
  // until one says FIM, so Email4 is not reached and two copies remain.
  ASSERT_TRUE(c_->Provider()->LerIni(
      "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=900\nCodigoVerificacao=CV\nStatusNFSe=1\n"
      "[Prestador]\nNumero=55\n[Valores]\nValorServicos=100\nValorIss=5\nValorIssRetido=5\n"
      "[Email1]\nemailCC=a@x\n[Email2]\nemailCC=b@x\n[Email3]\nemailCC=FIM\n[Email4]\nemailCC=c@x\n",
      i));
  EXPECT_EQ(i.Numero, "900");
  EXPECT_EQ(i.CodigoVerificacao, "CV");
  EXPECT_EQ(i.Prestador.Endereco.Numero, "55");
  EXPECT_EQ(i.Servico.Valores.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(i.Servico.Valores.ValorIss, 0);
  EXPECT_DOUBLE_EQ(i.Servico.Valores.ValorIssRetido, 5);
  ASSERT_EQ(i.email.Count(), 2);
  EXPECT_EQ(i.email[1].emailCC, "b@x");
}

// Also the groups the rows write only with their data.
TEST_P(NFSeConam, TheWorkTheAnnexAndTheIssuersPlaceOfService) {
  // Changes both yes/no answers and fills the optional groups. In the deferral only the municipal
  // rate is set, and still all three are written, the other two as 0,00: the group appears as a
  // whole or not at all.
  auto reforma = [](TNFSe& x) {
    x.IBSCBS.indFinal = ifNao;
    x.IBSCBS.IndOpeOne = dfe::tiNao;
    x.IBSCBS.vlrReeRepRes = 7.5;
    auto& g = x.IBSCBS.valores.trib.gIBSCBS;
    g.CST = dfe::cst000;
    g.cClassTrib = "000001";
    g.cCredPres = dfe::cp01;
    g.gTribRegular.CSTReg = dfe::cst010;
    g.gTribRegular.cClassTribReg = "010001";
    g.gDif.pDifMun = 2.5;
  };
  // A recipient identified by a NIF, with an address abroad: the record then has the foreign
  // country, postal code, city and state, and no EndCEP.
  auto exterior = [](TNFSe& x) {
    auto& d = x.IBSCBS.dest;
    d.xNome = "Dest";
    d.NIF = "NIF1";
    d.ender.endExt.cPais = 1600;
    d.ender.endExt.cEndPost = "P";
    d.ender.endExt.xCidade = "C";
    d.ender.endExt.xEstProvReg = "E";
    d.ender.xLgr = "Rua D";
  };
  // Only the place code decides whether this address is written: the case "the taker's place"
  // fills the same fields, switches the code back and expects no LocPre element. The complement is
  // left out on purpose and appears as an empty element. Unlike the taker's city, this one keeps
  // its case.
  auto noEmissor = [](TNFSe& x) {
    x.LogradouLocalPrestacaoServico = llpPrestador;
    auto& e = x.Servico.Endereco;
    e.TipoLogradouro = "Av";
    e.Endereco = "Rua B";
    e.Numero = "5";
    e.Bairro = "Centro";
    e.xMunicipio = "Belem";
    e.UF = "PA";
    e.CEP = "66000000";
  };
  struct TCaso {
    const char* nome;
    // std::function and not a plain function pointer, because one row captures `noEmissor` to
    // reuse it.
    std::function<void(TNFSe&)> ajuste;
    std::string contem, falta;
  };
  const TCaso casos[] = {
      {"the issuer's place", noEmissor,
       "<InscricaoMunicipal></InscricaoMunicipal><TipoLogLocPre>Av</TipoLogLocPre><LogLocPre>Rua B</LogLocPre>"
       "<NumEndLocPre>5</NumEndLocPre><ComplEndLocPre></ComplEndLocPre><BairroLocPre>Centro</BairroLocPre>"
       "<MunLocPre>Belem</MunLocPre><SiglaUFLocpre>PA</SiglaUFLocpre><CepLocPre>66000000</CepLocPre>"
       "<Email1>c@x.com</Email1>",
       ""},
      {"the taker's place", [&](TNFSe& x) { noEmissor(x); x.LogradouLocalPrestacaoServico = llpTomador; },
       "<InscricaoMunicipal></InscricaoMunicipal><Email1>", "LocPre"},
      // The annex alone is enough for the additional fields.
      {"a CNAE annex", [](TNFSe& x) { x.Servico.CodigoAnexoCnae = "III"; },
       "<Reg40><Reg40Item><SiglaCpoAdc>SRV_ANEXOSN</SiglaCpoAdc><ConteudoCpoAdc>III</ConteudoCpoAdc></Reg40Item>"
       "</Reg40>",
       ""},
      {"a work", [](TNFSe& x) {
         // The place of the work is expected twice, before the start date and after it; the
         // comparison covers both positions. With no start date the elements remain, empty.
         x.ConstrucaoCivil.nCei = "CEI1"; x.ConstrucaoCivil.LocalConstrucao = "1";
         x.ConstrucaoCivil.DataInicio = dfe::EncodeDateTime(2024, 2, 1); },
       "<Obra><ObraIdLocal>1</ObraIdLocal><ObraDtInicio>01/02/2024</ObraDtInicio><ObraIdLocal>1</ObraIdLocal>"
       "<ObraCEICNO>CEI1</ObraCEICNO></Obra>",
       ""},
      {"a work without a start", [](TNFSe& x) { x.ConstrucaoCivil.nCei = "CEI1"; },
       "<Obra><ObraIdLocal></ObraIdLocal><ObraDtInicio></ObraDtInicio>", ""},
      // The groups written only with their data.
      {"regular taxation and deferral", reforma,
       "<IndConsFin>NAO</IndConsFin><IndDest>SIM</IndDest><IndOpeOne>NAO</IndOpeOne><IndCodOpe>020101</IndCodOpe>"
       "<VlReeRepRes>7,50</VlReeRepRes><gIBSCBS><CST>000</CST><CClassTrib>000001</CClassTrib><CCodCredPres>01"
       "</CCodCredPres></gIBSCBS><gTribReg><CST>010</CST><CClassTrib>010001</CClassTrib></gTribReg><gDif><PDifUF>0,00"
       "</PDifUF><PDifMun>2,50</PDifMun><PDifCBS>0,00</PDifCBS></gDif></Reg60_RTC></Reg20Item>",
       ""},
      {"neither", [](TNFSe&) {},
       "<IndCodOpe>020101</IndCodOpe><gIBSCBS><CST></CST><CClassTrib></CClassTrib></gIBSCBS></Reg60_RTC></Reg20Item>",
       "VlReeRepRes"},
      {"a recipient abroad", exterior,
       // The country's ISO code comes from the reference table of countries.
       std::string("<Destinatario><DestTipPes>E</DestTipPes><DestNIF>NIF1</DestNIF><DestNome>Dest</DestNome>"
                   "</Destinatario><Endereco><EndExtPais>") +
           (reference_data::Present("paises-bacen.tsv") ? "CN" : "") +
           "</EndExtPais><EndExtCodPost>P</EndExtCodPost><EndExtCidade>C</EndExtCidade><EndExtEstProvReg>E"
           "</EndExtEstProvReg><EndLog>Rua D</EndLog><EndNum></EndNum><EndBairro></EndBairro></Endereco></Reg50Item>"
           "</Reg50>",
       "EndCEP"},
      {"a recipient without a document", [](TNFSe& x) { x.IBSCBS.dest.xNome = "Dest"; x.IBSCBS.dest.cNaoNIF = tnnDispensado; },
       "<Destinatario><DestTipPes></DestTipPes><DestNaoNIF>1</DestNaoNIF><DestNome>Dest</DestNome></Destinatario>", ""},
      {"the property alone", [](TNFSe& x) { x.IBSCBS.imovel.cCIB = "Z"; },
       "<Reg50><Reg50Item><TipoEnd>3</TipoEnd><BensImov><BensImobCIB>Z</BensImobCIB></BensImov><Endereco>", "TipoEnd>1"},
      {"INSS with its base, not withheld", [](TNFSe& x) {
         // INSS has its base from vBCPCP and no CST. The base element depends on there being a
         // base: CSLL in the next rows has none, and the element is missing there.
         x.Servico.Valores.AliquotaInss = 1; x.Servico.Valores.tribFed.vBCPCP = 4;
         x.Servico.Valores.tribFed.tpRetPisCofins = trpiscofinscsllNaoRetido; },
       "<Reg30><Reg30Item><TributoSigla>INSS</TributoSigla><TributoIdRet>NAO</TributoIdRet><TributoBaseCalc>4,00"
       "</TributoBaseCalc><TributoAliquota>1,00</TributoAliquota><TributoValor>0,00</TributoValor></Reg30Item></Reg30>",
       "TributoCST"},
      {"CSLL withheld", [](TNFSe& x) {
         x.Servico.Valores.AliquotaCsll = 1; x.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido; },
       "<TributoSigla>CSLL</TributoSigla><TributoIdRet>SIM</TributoIdRet><TributoAliquota>", "TributoBaseCalc"},
      {"CSLL with no withholding code", [](TNFSe& x) {
         // The empty withholding code gives the same SIM as trpcRetido in the row above; of these
         // three rows only trpiscofinscsllNaoRetido gives NAO.
         x.Servico.Valores.AliquotaCsll = 1; x.Servico.Valores.tribFed.tpRetPisCofins = trVazio; },
       "<TributoSigla>CSLL</TributoSigla><TributoIdRet>SIM</TributoIdRet><TributoAliquota>", ""},
  };
  for (const auto& k : casos) {
    TNFSe x;
    PreencherConam(x, "7");
    k.ajuste(x);
    const std::string y = Documento(x);
    EXPECT_NE(y.find(k.contem), std::string::npos) << k.nome << ": " << y;
    if (!k.falta.empty()) EXPECT_EQ(y.find(k.falta), std::string::npos) << k.nome << ": " << y;
  }

  // Read back: the place returns to the service (and the issuer's address);
  // a record without it stays at the taker's, and so does one naming the
  // taker's own street.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe fonte;
  PreencherConam(fonte, "7");
  noEmissor(fonte);
  TNFSe lido;
  // From here the record goes through the writer and back. The place of service is recognised from
  // the LocPre elements, as the record names the address but not the place code.
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(fonte), lido, tipo, tratado));
  EXPECT_EQ(lido.LogradouLocalPrestacaoServico, llpPrestador);
  EXPECT_EQ(lido.Servico.Endereco.Endereco, "Rua B");
  EXPECT_EQ(lido.Servico.Endereco.xMunicipio, "Belem");
  EXPECT_EQ(lido.Servico.Endereco.CEP, "66000000");
  EXPECT_EQ(lido.Prestador.Endereco.Endereco, "Rua B");
  // Replaced whole, because filling it again would keep the issuer's place set above.
  fonte = TNFSe();
  PreencherConam(fonte, "7");
  TNFSe vazio;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(fonte), vazio, tipo, tratado));
  EXPECT_EQ(vazio.LogradouLocalPrestacaoServico, llpTomador);
  EXPECT_EQ(vazio.Prestador.Endereco.Endereco, "");
  noEmissor(fonte);
  // Must follow noEmissor, which sets Rua B. Rua A is the taker's street in the baseline, and it
  // is the street that makes the reader choose the taker's place though the LocPre group is there.
  fonte.Servico.Endereco.Endereco = "Rua A";
  TNFSe mesma;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(fonte), mesma, tipo, tratado));
  EXPECT_EQ(mesma.LogradouLocalPrestacaoServico, llpTomador);

  // The INI form: the place code (exact, "1" by default) and the annex.
  TNFSe i;
  // Code 2 is the issuer's place. CodigoCnae stands beside the annex here, and the annex comes
  // from CodigoAnexoSN, a key named differently from the field it fills.
  ASSERT_TRUE(c_->Provider()->LerIni(
      "[IdentificacaoNFSe]\nLogradouLocalPrestacaoServico=2\n[Servico]\nCodigoCnae=6201501\nCodigoAnexoSN=III\n", i));
  EXPECT_EQ(i.LogradouLocalPrestacaoServico, llpPrestador);
  EXPECT_EQ(i.Servico.CodigoAnexoCnae, "III");
  // The national service code by its own key, else the pack's; the record
  // carries it back as SRV_CTN.
  for (const auto& [ini, ctn] : {std::pair<std::string, std::string>{"CodigoCTN=010101\nCodigoServicoNacional=9\n", "010101"},
                                 {"CodigoServicoNacional=020202\n", "020202"},
                                 {"CodigoCnae=1\n", ""}}) {
    TNFSe ctnLido;
    ASSERT_TRUE(c_->Provider()->LerIni("[Servico]\n" + ini, ctnLido));
    // In the first row both keys are present and CodigoCTN wins: 010101, not 9. With neither key
    // the code stays empty.
    EXPECT_EQ(ctnLido.Servico.CodigoServicoNacional, ctn) << ini;
  }
  TNFSe comCtn;
  PreencherConam(comCtn, "7");
  comCtn.Servico.CodigoServicoNacional = "010101";
  EXPECT_NE(Documento(comCtn).find("<SiglaCpoAdc>SRV_CTN</SiglaCpoAdc><ConteudoCpoAdc>010101</ConteudoCpoAdc>"),
            std::string::npos);
  TNFSe padrao;
  // Set to the other value first: a reader that skipped the missing key would leave llpPrestador,
  // while the default 1 must write llpTomador.
  padrao.LogradouLocalPrestacaoServico = llpPrestador;
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoNFSe]\nNfseSubstituida=1\n", padrao));
  EXPECT_EQ(padrao.LogradouLocalPrestacaoServico, llpTomador);
  TNFSe ruim;
  // A try block and not EXPECT_THROW, because the message is checked as well: it names the type
  // and the refused value.
  try {
    c_->Provider()->LerIni("[IdentificacaoNFSe]\nLogradouLocalPrestacaoServico=3\n", ruim);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TLogradouroLocalPrestacaoServico: 3");
  }
}

// The fields the readers take back from the vendor's records and the INI.
TEST_P(NFSeConam, TheReadBackFields) {
  // A returned note: its own date before the note's, the taxes back to their
  // pairs by sigla (an unknown one ignored), nothing withheld.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  TNFSe n;
  // Three different days, 6, 5 and 4 March, show which element feeds which date. The amounts mix
  // the comma and the point as decimal separator, and both are read.
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<Reg20><Reg20Item><DtEmiNf>06/03/2024</DtEmiNf><DtEmi>05/03/2024</DtEmi><DtEmiRps>04/03/2024</DtEmiRps>"
      "<NumRps>7-A</NumRps><SerRps>A</SerRps><VlNFS>100,5</VlNFS><VlIss>2,25</VlIss><VlIssRet>0</VlIssRet><Reg30>"
      "<Reg30Item><TributoSigla>IR</TributoSigla><TributoAliquota>1,5</TributoAliquota><TributoValor>1,51</TributoValor>"
      "</Reg30Item><Reg30Item><TributoSigla>XX</TributoSigla><TributoAliquota>9</TributoAliquota><TributoValor>9"
      "</TributoValor></Reg30Item><Reg30Item><TributoSigla>PIS</TributoSigla><TributoAliquota>0.65</TributoAliquota>"
      "<TributoValor>0.66</TributoValor></Reg30Item></Reg30></Reg20Item></Reg20>",
      n, tipo, tratado));
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5));
  EXPECT_EQ(n.DataEmissaoRps, dfe::EncodeDateTime(2024, 3, 4));
  // The digits of the RPS number followed by the series: 7-A gives 7, and the series adds A.
  EXPECT_EQ(n.InfID.ID, "7A");
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 2.25);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaIr, 1.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 0.66);
  // The sum of the recognised taxes: IR 1.51 + PIS 0.66 = 2.17. If the unknown sigla counted, its
  // 9 would make it 11.17.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 2.17);
  TNFSe sem;
  // A CompNfse in place of the Reg20Item is also accepted as the record. Without DtEmi the issue
  // date comes from DtEmiNf, 6 March.
  ASSERT_TRUE(c_->Provider()->LerXML("<Reg20><CompNfse><NumNf>5</NumNf><DtEmiNf>06/03/2024</DtEmiNf></CompNfse></Reg20>",
                                     sem, tipo, tratado));
  EXPECT_EQ(sem.Numero, "5");
  EXPECT_EQ(sem.DataEmissao, dfe::EncodeDateTime(2024, 3, 6));

  // An RPS record: a kind other than RPS, both e-mail copies.
  TNFSe rps;
  ASSERT_TRUE(c_->Provider()->LerXML("<Reg20Item><TipoNFS>RPC</TipoNFS><RetFonte>SIM</RetFonte><Email2>a@x</Email2>"
                                     "<Email3>b@x</Email3></Reg20Item>",
                                     rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  // The kind inside the record doesn't change how the document is classed: it is still an RPS by
  // its root, with no RPS type of its own.
  EXPECT_EQ(rps.IdentificacaoRps.Tipo, trNone);
  EXPECT_EQ(rps.Servico.Valores.IssRetido, stRetencao);
  ASSERT_EQ(rps.email.Count(), 2);
  EXPECT_EQ(rps.email[1].emailCC, "b@x");

  // The INI: an RPS without a date of its own takes the note's.
  TNFSe i;
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoRps]\nNumero=8\nDataEmissao=04/03/2024\n", i));
  EXPECT_EQ(i.DataEmissaoRps, dfe::EncodeDateTime(2024, 3, 4));
}

// Looks through the files left by a send for the password, both raw and escaped, since the request
// carries the escaped form and a search for the raw one alone would miss it.
TEST_P(NFSeConam, NoFileLeftHoldsThePassword) {
  // The route has no SOAP action, so it isn't tied to the send procedure.
  mock_->Cenario({{"POST /conam", Xml(Soap("PROCESSARPS", "<Sdt_processarpsout><Protocolo>P-1</Protocolo>"
                                                          "</Sdt_processarpsout>"))}});
  ASSERT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
  // Called by hand so that the fixture has finished before the files are examined. The framework
  // calls it again at the end of the test, so TearDown must bear a second call.
  TearDown();
  ExpectNoFileHolds(saida_, {std::string(kWSSenha), dfe::texto::EscaparXml(kWSSenha)});
}


// The first two rows give the same error: with the user empty, the password makes no difference.
// Only when the user is there does the missing password show, as X120.
TEST_P(NFSeConam, TheLoginIsCheckedBeforeAnyCall) {
  // The user is asked first, then the password; nothing leaves without both.
  struct {
    const char* usuario;
    const char* senha;
    const char* erro;
  } const casos[] = {
      {"", "", "X119=Emitente.WSUser não informado.;"},
      {"", "s", "X119=Emitente.WSUser não informado.;"},
      {"u", "", "X120=Emitente.WSSenha não informada.;"},
  };
  // A reference to the component's live configuration: each assignment in the loop is in force for
  // the query right after it.
  auto& e = c_->Configuracoes().Geral().Emitente;
  for (const auto& k : casos) {
    e.WSUser = k.usuario;
    e.WSSenha = k.senha;
    c_->ConsultarLoteRps("P-9", "31");
    EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), k.erro) << k.usuario << "/" << k.senha;
  }
  // Both are restored before the last query, so the error it gives is about the protocol alone.
  e.WSUser = kWSUser;
  e.WSSenha = kWSSenha;
  EXPECT_TRUE(mock_->Pedidos().empty());
  // Without a protocol the query is refused before the login is looked at.
  c_->ConsultarSituacao("", "31");
  EXPECT_EQ(Erros(c_->WebService().ConsultaSituacao), "X101=Número do Protocolo não informado.;");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

// The same INI text is read twice, once as a note and once as an RPS; only the TipoXML line put in
// front tells them apart.
TEST_P(NFSeConam, TheNotesOwnValuesFromTheIni) {
  // A note's own values: the net less the withheld ISS is its service value;
  // an RPS's INI leaves them alone.
  const std::string ini = "[Valores]\nValorServicos=100\nValorIssRetido=5\n"
                          "[ValoresNFSe]\nValorLiquidoNfse=100\nBaseCalculo=90\nAliquota=3\nValorIss=2.7\n";
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoNFSe]\nTipoXML=NFSE\n" + ini, n));
  // 100 - 5 withheld = 95. The result also replaces the 100 of [Valores] as the service value
  // below, while base and rate are copied from the note's own section; ISS 2.7 is 3% of 90.
  EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 95);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorIss, 2.7);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 95);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 90);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 3);
  TNFSe r;
  ASSERT_TRUE(c_->Provider()->LerIni(ini, r));
  // The section is in the text but is passed over for an RPS, so the net stays at zero and the 100
  // from [Valores] survives.
  EXPECT_DOUBLE_EQ(r.ValoresNfse.ValorLiquidoNfse, 0);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorServicos, 100);
}

TEST_P(NFSeConam, TheNotesIdentifierAndTheIssuersDistrictFromTheIni) {
  // The identifier is a note's (the RPS's digits and series), set only when
  // its INI has the RPS section; the issuer's district in Windows-1252 comes
  // out as UTF-8, one in UTF-8 as it is.
  struct {
    const char* nome;
    // A hexadecimal escape in a C++ literal takes in all the hex digits that follow it. The
    // districts below end well because an o comes after the last escape; a letter from a to f
    // there would need the literal split in two.
    std::string ini;
    const char* id;
    const char* bairro;
  } const casos[] = {
      {"a note", "[IdentificacaoNFSe]\nTipoXML=NFSE\n[IdentificacaoRps]\nNumero=7-A\nSerie=B\n", "7B", ""},
      {"a note without the RPS section", "[IdentificacaoNFSe]\nTipoXML=NFSE\n", "", ""},
      {"an RPS", "[IdentificacaoRps]\nNumero=7\nSerie=B\n", "", ""},
      {"a Windows-1252 district", "[Prestador]\nBairro=Cora\xe7\xe3o\n", "", "Cora\xc3\xa7\xc3\xa3o"},
      {"a UTF-8 district", "[Prestador]\nBairro=Cora\xc3\xa7\xc3\xa3o\n", "", "Cora\xc3\xa7\xc3\xa3o"},
  };
  for (const auto& k : casos) {
    TNFSe n;
    ASSERT_TRUE(c_->Provider()->LerIni(k.ini, n)) << k.nome;
    // The first row separates the parts: the number 7-A and the series B give 7B, so the letter in
    // the number is dropped and the series is what follows.
    EXPECT_EQ(n.InfID.ID, k.id) << k.nome;
    EXPECT_EQ(n.Prestador.Endereco.Bairro, k.bairro) << k.nome;
  }
}

TEST_P(NFSeConam, TheServiceDescriptionFromANotesServiceSection) {
  // Only a note's INI reads it, and only from its service section: without
  // the section the description stays as it was.
  struct {
    const char* nome;
    std::string ini;
    const char* descricao;
  } const casos[] = {
      {"a note", "[IdentificacaoNFSe]\nTipoXML=NFSE\n[Servico]\nxItemListaServico=Suporte\n", "Suporte"},
      {"an RPS", "[Servico]\nxItemListaServico=Suporte\n", "Antes"},
      {"a note without the section", "[IdentificacaoNFSe]\nTipoXML=NFSE\n", "Antes"},
  };
  for (const auto& k : casos) {
    TNFSe n;
    // A value that no INI here contains: it tells a field left alone from one that was emptied.
    n.Servico.xItemListaServico = "Antes";
    ASSERT_TRUE(c_->Provider()->LerIni(k.ini, n)) << k.nome;
    EXPECT_EQ(n.Servico.xItemListaServico, k.descricao) << k.nome;
  }
}

// Follows the limit of two copies from the note to the request actually sent, beyond the single
// record checked earlier.
TEST_P(NFSeConam, ANoteWithThreeEmailCopiesGoesOutWithTheFirstTwo) {
  const auto& e = EnviarUma([](TNFSe& n) { for (const char* x : {"a@x", "b@x", "d@x"}) n.email.New().emailCC = x; });
  EXPECT_EQ(Erros(e), "");
  // The send goes first (the situation query follows it).
  ASSERT_FALSE(mock_->Pedidos().empty());
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("PROCESSARPS"), std::string::npos) << corpo;
  // Finding the second copy shows that the list was cut after two; without it, the absence of the
  // third could also mean that no copies were written.
  EXPECT_NE(corpo.find("b@x"), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("d@x"), std::string::npos) << corpo;
}

TEST_P(NFSeConam, AnAmountIsWrittenWholeHoweverLong) {
  // An amount of more than 39 characters once lost its last digit.
  const std::string& m = EnviarUma([](TNFSe& n) { n.Servico.Valores.ValorServicos = 1e37; }).ArquivoEnvio;
  EXPECT_NE(m.find("<ValorNFS>9999999999999999538762658202121142272,00</ValorNFS>"), std::string::npos) << m;
}

TEST_P(NFSeConam, AnAnswerWithoutItsNoteIsRefused) {
  // The notes' element without its records, and a successful link answer
  // without a note: X203, and nothing read.
  mock_->Cenario({
      {"POST /conam#NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO",
       Xml(Soap("CONSULTANOTASPROTOCOLO",
                "<Sdt_consultanotasprotocoloout><XML_Notas></XML_Notas></Sdt_consultanotasprotocoloout>"))},
      {"POST /conam#NFeaction/AWS_NFE.IMPRESSAOLINKNFSE",
       Xml(Soap("IMPRESSAOLINKNFSE", "<Xml_saida>&lt;SDT_IMPRESSAO_OUT&gt;&lt;Sucesso&gt;True&lt;/Sucesso&gt;"
                                     "&lt;Lista_Notas&gt;&lt;/Lista_Notas&gt;&lt;/SDT_IMPRESSAO_OUT&gt;</Xml_saida>"))},
  });
  // Starts from an empty list so that the count of 0 below can only mean that nothing was added.
  c_->NotasFiscais().Clear();
  c_->ConsultarLoteRps("P-9", "31");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_EQ(Erros(l), "X203=Não foi retornado nenhuma NFSe.;");
  EXPECT_EQ(l.Resumos().Count(), 0);
  EXPECT_EQ(c_->NotasFiscais().Count(), 0);

  const TInfConsultaLinkNFSe i = LinkDaNota();
  c_->ConsultarLinkNFSe(i);
  const auto& k = c_->WebService().ConsultaLinkNFSe;
  // Sucesso alone isn't enough: a note must also be in the list. The answer says True with a
  // capital, and it still reaches the check for the note instead of counting as a refusal.
  EXPECT_EQ(Erros(k), "X203=Não foi retornado nenhuma NFSe.;");
  EXPECT_EQ(k.Link, "");
}

// A record's date that is there but is no date fails the reading: the batch
// query reports it as X999 and keeps no summary of that note. An empty
// masked date and a missing one still read as no date.
TEST_P(NFSeConam, ADateThatIsNoDateFailsTheReading) {
  // Each row spoils one date field. Dates are day first, so 05/13/2024 fails on month 13. In the
  // second row DtEmi is empty, which is what makes the reader go on to DtEmiNf.
  const std::pair<const char*, const char*> casos[] = {
      {"the issue date", "<DtEmi>32/03/2024</DtEmi>"},
      {"the note's date", "<DtEmi></DtEmi><DtEmiNf>ontem</DtEmiNf>"},
      {"the RPS's date", "<DtEmiRps>05/13/2024</DtEmiRps>"},
      {"the option's date", "<DtAdeSN>xx/yy/zzzz</DtAdeSN>"},
  };
  for (const auto& [nome, elemento] : casos) {
    mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO",
                     Xml(Soap("CONSULTANOTASPROTOCOLO",
                              std::string("<Sdt_consultanotasprotocoloout><XML_Notas><Reg20><Reg20Item><NumNf>900"
                                          "</NumNf><NumRps>7</NumRps>") +
                                  elemento + "</Reg20Item></Reg20></XML_Notas></Sdt_consultanotasprotocoloout>"))}});
    c_->NotasFiscais().Clear();
    c_->ConsultarLoteRps("P-9", "31");
    const auto& l = c_->WebService().ConsultaLoteRps;
    EXPECT_FALSE(l.Sucesso) << nome;
    ASSERT_EQ(l.Erros().Count(), 1) << nome << ": " << Erros(l);
    // The reader throws and the query catches: the exception ends up as a single error in the
    // response, under the same prefix as a connection failure, instead of leaving the call. Called
    // directly, as below, LerXML lets it through.
    EXPECT_EQ(l.Erros()[0].Codigo, "X999") << nome;
    EXPECT_EQ(l.Erros()[0].Descricao.rfind("Erro de Conexão: ", 0), 0u) << nome;
    EXPECT_EQ(l.Resumos().Count(), 0) << nome;
  }
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  TNFSe rps;
  EXPECT_THROW(c_->Provider()->LerXML("<Reg20Item><DtEmi>35/01/2024</DtEmi></Reg20Item>", rps, tipo, tratado),
               std::exception);
  TNFSe vazia;
  ASSERT_TRUE(c_->Provider()->LerXML("<Reg20><Reg20Item><DtAdeSN>/  /</DtAdeSN><DtEmi></DtEmi></Reg20Item></Reg20>",
                                     vazia, tipo, tratado));
  EXPECT_TRUE(dfe::texto::EhDataZero(vazia.DataOptanteSimplesNacional));
  EXPECT_TRUE(dfe::texto::EhDataZero(vazia.DataEmissao));
}

// The answers read through the provider's codes: a situation's description
// is that of its code (one out of the table reads as the first situation);
// the batch's notes are read beside the vendor's refusals.
TEST_P(NFSeConam, TheAnswersThroughTheProvidersCodes) {
  // Codes 9 and empty aren't in the table; they give the description of code 1, because the
  // conversion falls back to that situation.
  const std::pair<const char*, const char*> situacoes[] = {
      {"4", "Lote Processado com Aviso"}, {"9", "Aguardando Processamento"}, {"", "Aguardando Processamento"}};
  for (const auto& [codigo, descricao] : situacoes) {
    mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.CONSULTAPROTOCOLO",
                     Xml(Soap("CONSULTAPROTOCOLO", std::string("<Sdt_consultaprotocoloout><PrtXSts>") + codigo +
                                                       "</PrtXSts></Sdt_consultaprotocoloout>"))}});
    c_->ConsultarSituacao("P-9", "31");
    EXPECT_EQ(c_->WebService().ConsultaSituacao.DescSituacao, descricao) << codigo;
  }
  // The way back from the enumerated value to the vendor's code, for the same situation as the
  // first row.
  EXPECT_EQ(c_->Provider()->SituacaoLoteRpsToStr(sLoteProcessadoAviso), "4");

  mock_->Cenario({{"POST /conam#NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO",
                   Xml(Soap("CONSULTANOTASPROTOCOLO",
                            "<Sdt_consultanotasprotocoloout><Messages><Message><Id>E7</Id><Description>Lote com "
                            "rejeicoes</Description></Message></Messages><XML_Notas><Reg20><Reg20Item><NumNf>900"
                            "</NumNf><NumRps>7</NumRps></Reg20Item></Reg20></XML_Notas>"
                            "</Sdt_consultanotasprotocoloout>"))}});
  c_->NotasFiscais().Clear();
  // RPS 7 is put in the list beforehand so that the returned note has one to fill, as after a real
  // send.
  PreencherConam(c_->NotasFiscais().New().NFSe(), "7");
  c_->ConsultarLoteRps("P-9", "31");
  const auto& l = c_->WebService().ConsultaLoteRps;
  // The refusal is reported and doesn't stop the reading: the summary and the number 900 in the
  // stored note are there beside it.
  EXPECT_EQ(Erros(l), "E7=Lote com rejeicoes;");
  ASSERT_EQ(l.Resumos().Count(), 1);
  EXPECT_EQ(l.Resumos()[0].NumeroNota, "900");
  EXPECT_EQ(c_->NotasFiscais().FindByRps("7")->NFSe().Numero, "900");
}

// One row runs the whole suite once. The function turns `nome` into the test's suffix; without it
// the framework would number the rows.
INSTANTIATE_TEST_SUITE_P(Conam, NFSeConam, ::testing::Values(TClasseConam{"Conam", "Conam", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
