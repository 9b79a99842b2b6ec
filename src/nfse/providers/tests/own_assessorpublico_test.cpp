// AssessorPublico against the loopback double: the NOTA record by hand from
// the layout, its readers (NFS-e, RPS, INI), the Nfse.Execute operations and
// the vendor's answers. The send and query leave
// test-output/nfse-providers/assessorpublico/.
#include <gtest/gtest.h>

#include "dfe/text/win1252.h"
#include "nfse/providers/assessorPublico.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// Drives the AssessorPublico provider against the loopback double, where the operations post to
// one address, /ap, and are told apart by the number in their Operacao element. PreencherAP fills
// a note and kNota is its record by hand; the cases write it, read the RPS and NFS-e layouts back
// and take notes in from INI text. Answers are wrapped by Soap, with Escapado applied first when
// the message is itself XML. The password travels as an MD5 digest, so Md5Hex repeats that
// calculation for the expected requests and for the search of the files left behind.
struct TClasseAP {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// The values are mirrored in kNota, so the two change together. Only the fields the cases need are
// filled; the others show how the record writes absent text, as an empty element, and absent
// amounts, as 0.00.
void PreencherAP(TNFSe& n, const std::string& rps) {
  n.NumeroLote = "31";
  n.IdentificacaoRps.Numero = rps;
  // One date and time that the record splits in two: DATAEMISSAO 05/03/2024 and HORAEMISSAO
  // 14:30:15.
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 14, 30, 15);
  n.Servico.CodigoMunicipio = "4305108";
  n.Servico.MunicipioIncidencia = 4305108;
  // Says outside the municipality, yet kNota has LOCAL D, because the incidence is 4305108 as
  // well. LOCAL F takes both this value and an incidence elsewhere, as the table of the layout
  // test shows.
  n.Servico.LocalPrestacao = lpForaMunicipio;
  n.Servico.CodigoCnae = "6201501";
  n.Servico.Discriminacao = "Suporte";
  n.Servico.Valores.Aliquota = 3;
  n.Servico.Valores.IssRetido = stRetencao;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Tomador.Endereco.CodigoMunicipio = "4305108";
  n.Tomador.Endereco.TipoLogradouro = "RUA";
  n.Tomador.Endereco.Endereco = "A";
  // New adds the item to the note and returns a reference to it. The record carries 50.00 and 2.00
  // but no total; the readers work out the 100.
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Hora";
  i.ValorUnitario = 50;
  i.Quantidade = 2;
}

// The record of PreencherAP, by hand.
constexpr const char* kNota =
    "<NOTA><LOTE>31</LOTE><SEQUENCIA>7</SEQUENCIA><DATAEMISSAO>05/03/2024</DATAEMISSAO><HORAEMISSAO>14:30:15"
    "</HORAEMISSAO><LOCAL>D</LOCAL><SITUACAO>0</SITUACAO><RETIDO>S</RETIDO><ATIVIDADE>6201501</ATIVIDADE>"
    "<ALIQUOTAAPLICADA>3.00</ALIQUOTAAPLICADA><DEDUCAO>0.00</DEDUCAO><IMPOSTO>0.00</IMPOSTO><RETENCAO>0.00</RETENCAO>"
    "<OBSERVACAO>Suporte</OBSERVACAO><CPFCNPJ>99888777000161</CPFCNPJ><RGIE></RGIE><NOMERAZAO>Cliente</NOMERAZAO>"
    "<NOMEFANTASIA></NOMEFANTASIA><MUNICIPIO>4305108</MUNICIPIO><BAIRRO></BAIRRO><CEP></CEP><PREFIXO>RUA</PREFIXO>"
    "<LOGRADOURO>A</LOGRADOURO><COMPLEMENTO></COMPLEMENTO><NUMERO></NUMERO><EMAIL></EMAIL><DENTROPAIS>S</DENTROPAIS>"
    "<PIS>0.00</PIS><COFINS>0.00</COFINS><INSS>0.00</INSS><IR>0.00</IR><CSLL>0.00</CSLL><SERVICOS><SERVICO>"
    "<DESCRICAO>Hora</DESCRICAO><VALORUNIT>50.00</VALORUNIT><QUANTIDADE>2.00</QUANTIDADE><DESCONTO>0.00</DESCONTO>"
    "</SERVICO></SERVICOS></NOTA>";

// The digest is taken over the Windows-1252 bytes, not the UTF-8 ones, so an accented letter
// counts as one byte. The result is 32 lower case hexadecimal digits, and the comparison with the
// request depends on that case.
std::string Md5Hex(const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string r;
  // High half of the byte first: 0xd4 gives "d" and then "4".
  for (unsigned char b : crypto::Digest(crypto::DigestAlg::MD5, dfe::texto::Utf8ParaWin1252(s)))
    r += kHex[b >> 4], r += kHex[b & 15];
  return r;
}

// The message goes in exactly as given, so a caller passing XML has to escape it first or it would
// become child elements of Mensagem.
std::string Soap(const std::string& mensagem) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
         "soap/envelope/\"><SOAP-ENV:Body><Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem>" +
         mensagem + "</Mensagem></Nfse.ExecuteResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
// For answers whose message is a whole NFSE document, which must reach the provider as the text of
// one element.
std::string Escapado(const std::string& x) { return dfe::EscaparTagsXml(x); }

class NFSeAssessorPublico : public NFSeOwn<TClasseAP> {
 protected:
  std::string Caminho() const override { return "/ap"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherAP(n, rps); }
  // Lists the digest beside the password because the digest is what the requests carry as
  // nfse:Senha.
  std::vector<std::string> Segredos() const override { return {kWSSenha, Md5Hex(kWSSenha)}; }
  json Soap200(const std::string& mensagem) const { return Rota(Soap(mensagem), 200, "text/xml"); }
};

TEST_P(NFSeAssessorPublico, TheRecordFollowsTheLayout) {
  TNFSe n;
  PreencherAP(n, "7");
  EXPECT_EQ(Documento(n), kNota);
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    // The first text must occur in the record and the second must not.
    std::string contem, falta;
  };
  // The expected texts span neighbouring elements, so they also fix the order: UFFORA and
  // MUNICIPIOFORA stand between LOCAL and SITUACAO, RETPIS right after PIS, and DATAVENCIMENTO
  // right before PIS.
  const TCaso casos[] = {
      {"elsewhere", [](TNFSe& x) { x.Servico.MunicipioIncidencia = 4314902; x.Servico.UFPrestacao = "RS"; },
       "<LOCAL>F</LOCAL><UFFORA>RS</UFFORA><MUNICIPIOFORA>4314902</MUNICIPIOFORA><SITUACAO>", ""},
      {"elsewhere but in the municipality", [](TNFSe& x) {
         // The incidence is elsewhere, but a place of service inside the municipality prevails:
         // LOCAL stays D and the outside fields are left out.
         x.Servico.MunicipioIncidencia = 4314902; x.Servico.LocalPrestacao = lpMunicipio; },
       "<LOCAL>D</LOCAL><SITUACAO>", "UFFORA"},
      {"a retained PIS", [](TNFSe& x) { x.Servico.Valores.ValorPis = 12.5; }, "<PIS>12.50</PIS><RETPIS>S</RETPIS>", ""},
      {"a due date", [](TNFSe& x) { x.Vencimento = dfe::EncodeDateTime(2024, 4, 1); },
       "<DATAVENCIMENTO>01/04/2024</DATAVENCIMENTO><PIS>", ""},
      {"at midnight", [](TNFSe& x) { x.DataEmissao = dfe::EncodeDateTime(2024, 3, 5); },
       "<HORAEMISSAO></HORAEMISSAO>", "RETPIS"},
      {"no date", [](TNFSe& x) { x.DataEmissao = {}; }, "<DATAEMISSAO>30/12/1899</DATAEMISSAO>", ""},
  };
  for (const auto& k : casos) {
    TNFSe x;
    PreencherAP(x, "7");
    k.ajuste(x);
    std::string alertas;
    const std::string d = Documento(x, &alertas);
    EXPECT_NE(d.find(k.contem), std::string::npos) << k.nome << ": " << d;
    // An empty text has to be skipped, since a search for it succeeds at position 0 and the check
    // would fail.
    if (!k.falta.empty()) EXPECT_EQ(d.find(k.falta), std::string::npos) << k.nome;
    // Midnight counts as an hour not given: the element is written empty and an alert names it,
    // but the record is still produced.
    if (std::string(k.nome) == "at midnight") EXPECT_NE(alertas.find("HORAEMISSAO"), std::string::npos) << alertas;
  }
  // Eleven items: all written, one alert.
  TNFSe onze;
  PreencherAP(onze, "7");
  // Ten more on top of the one from PreencherAP.
  for (int i = 0; i < 10; ++i) onze.Servico.ItemServico.New().Descricao = "x";
  std::string alertas;
  const std::string d = Documento(onze, &alertas);
  // The closing bracket in the search keeps the enclosing SERVICOS element out of the count.
  EXPECT_EQ(text::CountOf(d, "<SERVICO>"), 11u);
  EXPECT_NE(alertas.find("#54"), std::string::npos) << alertas;
}

TEST_P(NFSeAssessorPublico, TheRecordsReadBack) {
  TNFSe rps;
  // Starts as the other kind, so that txmlRPS below can only come from the reader.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  // The first six characters of kNota are its opening NOTA tag, which the prefix puts back. The
  // reader thus has to find the record inside the NFSE and NOTAS wrappers of a batch.
  ASSERT_TRUE(c_->Provider()->LerXML("<NFSE><NOTAS><NOTA>" + std::string(kNota).substr(6) + "</NOTAS></NFSE>", rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(rps.IdentificacaoRps.Numero, "7");
  EXPECT_EQ((rps.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 14, 30, 15)));
  // PreencherAP had set lpForaMunicipio, but the record says D and the reader goes by the record.
  // The original value does not survive this trip.
  EXPECT_EQ(rps.Servico.LocalPrestacao, lpMunicipio);
  EXPECT_EQ(rps.Servico.Valores.IssRetido, stRetencao);
  ASSERT_EQ(rps.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(rps.Servico.ItemServico[0].ValorTotal, 100);
  TNFSe semLocal;
  // Without a LOCAL element the place of service is read as outside the municipality, not as the D
  // of an ordinary record.
  ASSERT_TRUE(c_->Provider()->LerXML("<NOTA><LOTE>1</LOTE></NOTA>", semLocal, tipo, tratado));
  EXPECT_EQ(semLocal.Servico.LocalPrestacao, lpForaMunicipio);

  // The NFS-e layout shares the NOTA root with the RPS one but names its fields differently: COD
  // is the note's number, RPS holds the verification code, and DATA and HORA together make the
  // date of issue.
  TNFSe nota;
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<NOTA><COD>900</COD><RPS>CV9</RPS><SEQUENCIA>7</SEQUENCIA><MESCOMP>3</MESCOMP><ANOCOMP>2024</ANOCOMP>"
      "<DATA>05/03/2024</DATA><HORA>10:00:00</HORA><MOTIVOCANCEL>Erro</MOTIVOCANCEL><RETIDO>S</RETIDO>"
      "<VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS><RETENCAO>3.00</RETENCAO><PIS>1.00</PIS><IOF>2</IOF><IPI>1</IPI>"
      "<LINK>https://x/?a=1&amp;amp;b=2</LINK><PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><PRESTPREFIXODESC>RUA"
      "</PRESTPREFIXODESC><PRESTLOGDESC>B</PRESTLOGDESC><SERVICOS><SERVICO><CODIGO>1</CODIGO><QUANTIDADE>2"
      "</QUANTIDADE><VALOR>50</VALOR></SERVICO></SERVICOS></NOTA>",
      nota, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(nota.Numero, "900");
  EXPECT_EQ(nota.CodigoVerificacao, "CV9");
  // The record gives month 3 and year 2024 alone, so the competence becomes the first day of that
  // month.
  EXPECT_EQ((nota.Competencia), (dfe::EncodeDateTime(2024, 3, 1)));
  EXPECT_EQ((nota.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0)));
  // The filled cancellation motive is enough to mark the note as cancelled, both here and in its
  // situation.
  EXPECT_TRUE(nota.NfseCancelamento.Sucesso);
  EXPECT_EQ(nota.SituacaoNfse, snCancelado);
  // The ampersand is escaped twice in the text. Parsing the XML removes one level, so the reader
  // has to undo the second to give a usable address.
  EXPECT_EQ(nota.Link, "https://x/?a=1&b=2");
  // The street type and the street name are joined with a blank.
  EXPECT_EQ(nota.Prestador.Endereco.Endereco, "RUA B");
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.OutrasRetencoes, 3);
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorLiquidoNfse, 97);
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(nota.Servico.ItemServico[0].ValorTotal, 100);
}

// Every field of the record, read back from what the writer wrote.
TEST_P(NFSeAssessorPublico, TheRecordReadsBackEveryField) {
  TNFSe n;
  PreencherAP(n, "7");
  // With the lpForaMunicipio of PreencherAP this produces LOCAL F. Otherwise UFFORA and
  // MUNICIPIOFORA would not be written and could not come back.
  n.Servico.MunicipioIncidencia = 4314902;
  n.Servico.UFPrestacao = "RS";
  // Not zero, which is what an unfilled note writes.
  n.Situacao = 2;
  n.Vencimento = dfe::EncodeDateTime(2024, 4, 1);
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  auto& v = n.Servico.Valores;
  v.ValorDeducoes = 1.5, v.valorOutrasRetencoes = 2.5, v.ValorIssRetido = 3.5;
  v.ValorPis = 4, v.ValorCofins = 5, v.ValorInss = 6, v.ValorIr = 7, v.ValorCsll = 8;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.InscricaoEstadual = "IE9", t.NomeFantasia = "Cli", t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "95000000", t.Endereco.Complemento = "Sala 2", t.Endereco.Numero = "12", t.Contato.Email = "c@x";
  n.Servico.ItemServico[0].DescontoIncondicionado = 4;
  // Makes the semicolon in the description a line break for the reader, which is why that field is
  // checked on its own and not in the table, where both sides must be equal.
  c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  TNFSe lido;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(n), lido, tipo, tratado));
  ASSERT_EQ(tipo, txmlRPS);
  // Each accessor turns its field, or a group of fields, into text, so one loop can compare
  // strings, numbers and dates alike. Groups are joined with a separator, so a value that slipped
  // into its neighbour still shows. Dates are compared by their tick count.
  const std::pair<const char*, std::function<std::string(const TNFSe&)>> campos[] = {
      {"lote", [](const TNFSe& x) { return x.NumeroLote; }},
      {"rps", [](const TNFSe& x) { return x.IdentificacaoRps.Numero; }},
      {"uf", [](const TNFSe& x) { return x.Servico.UFPrestacao; }},
      {"municipio", [](const TNFSe& x) { return std::to_string(x.Servico.MunicipioIncidencia); }},
      {"local", [](const TNFSe& x) { return std::to_string(x.Servico.LocalPrestacao); }},
      {"situacao", [](const TNFSe& x) { return std::to_string(x.Situacao); }},
      {"cnae", [](const TNFSe& x) { return x.Servico.CodigoCnae; }},
      {"retido", [](const TNFSe& x) { return std::to_string(x.Servico.Valores.IssRetido); }},
      {"valores", [](const TNFSe& x) {
         const auto& w = x.Servico.Valores;
         std::string s;
         // std::to_string prints six decimals, so the amounts are compared to that precision.
         for (double d : {w.Aliquota, w.ValorDeducoes, w.valorOutrasRetencoes, w.ValorIssRetido, w.ValorPis,
                          w.ValorCofins, w.ValorInss, w.ValorIr, w.ValorCsll})
           s += std::to_string(d) + " ";
         return s;
       }},
      {"tomador", [](const TNFSe& x) {
         const auto& w = x.Tomador;
         return w.IdentificacaoTomador.CpfCnpj + "|" + w.IdentificacaoTomador.InscricaoEstadual + "|" + w.RazaoSocial +
                "|" + w.NomeFantasia + "|" + w.Endereco.CodigoMunicipio + "|" + w.Endereco.Bairro + "|" + w.Endereco.CEP +
                "|" + w.Endereco.TipoLogradouro + "|" + w.Endereco.Endereco + "|" + w.Endereco.Complemento + "|" +
                w.Endereco.Numero + "|" + w.Contato.Email;
       }},
      {"emissao", [](const TNFSe& x) { return std::to_string(x.DataEmissao.time_since_epoch().count()); }},
      {"vencimento", [](const TNFSe& x) { return std::to_string(x.Vencimento.time_since_epoch().count()); }},
      {"item", [](const TNFSe& x) {
         // Indexes the item without a check, so the reader must have brought at least one back
         // before the loop runs.
         const auto& i = x.Servico.ItemServico[0];
         return i.Descricao + "|" + std::to_string(i.ValorUnitario) + "|" + std::to_string(i.Quantidade) + "|" +
                std::to_string(i.DescontoIncondicionado);
       }},
  };
  for (const auto& [nome, valor] : campos) EXPECT_EQ(valor(lido), valor(n)) << nome;
  // The free text comes back with CR LF where the mark stood.
  EXPECT_EQ(lido.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  ASSERT_EQ(lido.Servico.ItemServico.Count(), 1);
  // 50 times 2; the unconditional discount of 4 is not taken off this total.
  EXPECT_DOUBLE_EQ(lido.Servico.ItemServico[0].ValorTotal, 100);
}

TEST_P(NFSeAssessorPublico, TheIniFormOfANote) {
  // The amounts mix "100,00" and "1.5" on purpose: both decimal signs have to be read. The empty
  // cancellation motive and the item after "FIM" are there to be without effect.
  const std::string ini =
      "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumeroLote=31\nNumero=900\nStatusNFSe=1\nCodigoVerificacao=CV9\n"
      "[IdentificacaoRps]\nNumero=7\nDataEmissao=05/03/2024 10:00:00\nOutrasInformacoes=Linha 1\n"
      "[NFSeCancelamento]\nMotivoCancelamento=\n[DadosPrestador]\nOptanteSN=1\nCNPJ=11222333000181\n"
      "[Servico]\nLocalPrestacao=2\nDiscriminacao=Suporte\n"
      "[Valores]\nISSRetido=1\nValorServicos=100,00\nValorIss=3\nValorPis=1.5\n"
      "[Tomador]\nCNPJCPF=99888777000161\nRazaoSocial=Cliente\nUF=RS\n"
      "[Itens001]\nDescricao=Hora\nValorUnitario=50\nQuantidade=2\nCodServico=1\n[Itens002]\nDescricao=FIM\n"
      "[Itens003]\nDescricao=nunca\n";
  TNFSe n;
  ASSERT_TRUE(c_->Provider()->LerIni(ini, n));
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.Numero, "900");
  // The note's number serves as its identifier as well.
  EXPECT_EQ(n.InfID.ID, "900");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "7");
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0)));
  // The code 2 in the text stands for outside the municipality.
  EXPECT_EQ(n.Servico.LocalPrestacao, lpForaMunicipio);
  EXPECT_EQ(n.Tomador.Endereco.UF, "RS");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  // The section is present but its motive is empty, and that does not cancel the note, unlike the
  // filled motive in the XML record.
  EXPECT_FALSE(n.NfseCancelamento.Sucesso);
  // Only ValorIss=3 is given; with ISSRetido=1 that amount is taken as the retained one.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 3);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 1.5);
  // 100 less the retained ISS of 3 gives 97. The federal retention of 1.5 is summed separately and
  // not deducted.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 97);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);  // "FIM" ends the items
  EXPECT_EQ(n.Servico.ItemServico[0].CodServ, "1");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorTotal, 100);

  // The federal retentions are summed from the "Valores" section: without it they stay.
  TNFSe semValores;
  // Preset to a value no sum would give, so that a recalculation without the section would show.
  semValores.Servico.Valores.RetencoesFederais = 5;
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=901\n", semValores));
  EXPECT_DOUBLE_EQ(semValores.Servico.Valores.RetencoesFederais, 5);

  // An RPS: the NFS-e keys are not read.
  TNFSe r;
  // With no TipoXML the text is taken as an RPS. The note's number and the taker's state are then
  // skipped although present, while the taker's name is read.
  ASSERT_TRUE(c_->Provider()->LerIni("[IdentificacaoNFSe]\nNumero=900\n[Tomador]\nUF=RS\nRazaoSocial=C\n", r));
  EXPECT_EQ(r.tpXML, txmlRPS);
  EXPECT_EQ(r.Numero, "");
  EXPECT_EQ(r.Tomador.Endereco.UF, "");
  EXPECT_EQ(r.Tomador.RazaoSocial, "C");
}

TEST_P(NFSeAssessorPublico, SendQueryAndCancelThroughNfseExecute) {
  // The protocol alone: the send succeeds with it.
  mock_->Cenario({{"POST /ap", Soap200("  4711  ")}});
  // The notes are added by hand because the case needs two with different months.
  c_->NotasFiscais().Clear();
  TNFSe& a = c_->NotasFiscais().New().NFSe();
  PreencherAP(a, "7");
  TNFSe& b = c_->NotasFiscais().New().NFSe();
  PreencherAP(b, "8");
  // July against the March of the first note. The header expected below has month 03, so the
  // competence of the batch comes from the first note.
  b.DataEmissao = dfe::EncodeDateTime(2024, 7, 1);
  c_->Emitir("31", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  // The blanks around the number in the answer are trimmed.
  EXPECT_EQ(e.Protocolo, "4711");
  // Both sides are cut at 140 characters, which falls inside the first NOTA tag: the header is
  // compared in full and the record is left to the other cases.
  EXPECT_EQ(e.ArquivoEnvio.substr(0, 140),
            std::string("<NFSE><IDENTIFICACAO><MESCOMP>03</MESCOMP><ANOCOMP>2024</ANOCOMP><INSCRICAO>12345</INSCRICAO>"
                        "<VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS><NOTA><LOTE>")
                .substr(0, 140));
  EXPECT_NE(e.ArquivoEnvio.find("</NOTA><NOTA><LOTE>31</LOTE><SEQUENCIA>8</SEQUENCIA>"), std::string::npos);

  // The batch query: the note of the answer into the component.
  const std::string nota = "<NOTA><COD>900</COD><RPS>CV9</RPS><SEQUENCIA>7</SEQUENCIA><PRESTCPFCNPJ>11222333000181"
                           "</PRESTCPFCNPJ></NOTA>";
  // The message holds a complete document with its own XML declaration, escaped as a whole.
  mock_->Cenario({{"POST /ap", Soap200(Escapado("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSE>" + nota + "</NFSE>"))}});
  c_->ConsultarLoteRps("4711", "31");
  const auto& q = c_->WebService().ConsultaLoteRps;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  // Fatal, because the next line dereferences the pointer.
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("900"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByNFSe("900")->NFSe().CodigoVerificacao, "CV9");

  // The query by number goes as operation 4.
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroLote = "31";
  // The number of the note travels in the SEQUENCIA element, as the last check of this case shows.
  i.NumeroIniNFSe = "900";
  c_->ConsultarNFSeGenerico(i);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso) << Erros(c_->WebService().ConsultaNFSe);

  // The double keeps its list of requests when a new scenario is loaded, so the send and the
  // queries are all in it.
  const auto pedidos = mock_->Pedidos();
  // The send is followed by the component's own query of its batch.
  ASSERT_EQ(pedidos.size(), 4u);
  // In order: the send, its automatic batch query, the explicit batch query and the query by
  // number.
  const char* operacoes[] = {"1", "3", "3", "4"};
  for (size_t k = 0; k < pedidos.size(); ++k) {
    EXPECT_EQ(pedidos[k]["action"], "nfseaction/ANFSE.Execute");
    const std::string corpo = pedidos[k]["body"];
    // One search covers the order of the parameters, the hashed password and the document, which
    // must arrive as escaped text inside Webxml and not as nested elements.
    EXPECT_NE(corpo.find(std::string("<nfse:Nfse.Execute><nfse:Operacao>") + operacoes[k] +
                         "</nfse:Operacao><nfse:Usuario>qv-usuario</nfse:Usuario><nfse:Senha>" + Md5Hex(kWSSenha) +
                         "</nfse:Senha><nfse:Webxml>&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("xmlns:nfse=\"nfse\""), std::string::npos);
  }
  EXPECT_NE(pedidos[3]["body"].get<std::string>().find("&lt;SEQUENCIA&gt;900&lt;/SEQUENCIA&gt;"), std::string::npos);
}

TEST_P(NFSeAssessorPublico, InconsistenciesChecksAndAnEmptyPassword) {
  const std::string duas = "<NFSE><INCONSISTENCIA><ERRO>Lote duplicado</ERRO></INCONSISTENCIA>"
                           "<INCONSISTENCIA><ERRO>CNPJ inválido</ERRO></INCONSISTENCIA></NFSE>";
  mock_->Cenario({{"POST /ap", Soap200(Escapado(duas))}});
  const auto& e = Enviar(1);
  // An inconsistency has a text but no code, hence nothing before the equals sign. Both are kept,
  // in the order of the answer.
  EXPECT_EQ(Erros(e), "=Lote duplicado;=CNPJ inválido;");
  EXPECT_EQ(e.Protocolo, "");
  // The same answer read by the batch query adds X203 to the two refusals, because it brings no
  // note either.
  c_->ConsultarLoteRps("4711", "31");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps),
            "=Lote duplicado;=CNPJ inválido;X203=Não foi retornado nenhuma NFSe.;");
  // No "Mensagem" in the answer: an error, never a success.
  mock_->Cenario({{"POST /ap", Rota(Soap("").replace(Soap("").find("<Mensagem>"), 21, ""), 200, "text/xml")}});
  // The 21 characters removed from the envelope are the empty Mensagem pair, 10 for the opening
  // tag and 11 for the closing one, so the element is absent and not merely empty.
  c_->ConsultarLoteRps("4711", "31");
  // Fatal, since the next line reads the first error by index.
  ASSERT_EQ(c_->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "X999");
  // A send answer without inconsistencies and without "Mensagem": an empty
  // protocol, no error of its own.
  const auto& semMensagem = Enviar(1);
  EXPECT_EQ(semMensagem.Protocolo, "");
  EXPECT_EQ(Erros(semMensagem).find("X999"), std::string::npos) << Erros(semMensagem);

  // A cancellation answer without NFSE is a success.
  mock_->Cenario({{"POST /ap", Soap200("OK")}});
  // Filled one field at a time. Each attempt reports a single error, the first one missing, in the
  // order RPS number, batch number, motive.
  TInfCancelamento canc;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X102=Número do RPS/DPS não informado.;");
  canc.NumeroRps = 7;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X111=Número do Lote não informado.;");
  canc.NumeroLote = "31";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  canc.MotCancelamento = "Erro <de> digitacao";
  // Done last, after the checks of the other fields, so that this cancellation is complete apart
  // from the password.
  c_->Configuracoes().Geral().Emitente.WSSenha.clear();
  c_->CancelarNFSe(canc);
  EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  const auto pedidos = mock_->Pedidos();
  const std::string corpo = pedidos.back()["body"];
  EXPECT_NE(corpo.find("<nfse:Operacao>2</nfse:Operacao>"), std::string::npos);
  // An empty password is still hashed: this is the MD5 digest of zero bytes, not an empty element.
  EXPECT_NE(corpo.find("<nfse:Senha>d41d8cd98f00b204e9800998ecf8427e</nfse:Senha>"), std::string::npos) << corpo;
  // The motive is text of the record: escaped, then escaped again as the parameter.
  EXPECT_NE(corpo.find("&lt;OBSERVACAO&gt;Erro &amp;lt;de&amp;gt; digitacao&lt;/OBSERVACAO&gt;"), std::string::npos)
      << corpo;
}

// Looks for the password in both forms, since a saved request would hold the digest and not the
// plain text.
TEST_P(NFSeAssessorPublico, NoFileLeftHoldsACredential) {
  mock_->Cenario({{"POST /ap", Soap200("4711")}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called early so that whatever the teardown writes is searched as well. googletest calls it
  // again after the test body, so the teardown has to bear running twice.
  TearDown();
  const std::string md5 = Md5Hex(kWSSenha);
  ExpectNoFileHolds(saida_, {std::string(kWSSenha), md5});
}

INSTANTIATE_TEST_SUITE_P(AssessorPublico, NFSeAssessorPublico,
                         ::testing::Values(TClasseAP{"AssessorPublico", "AssessorPublico", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
