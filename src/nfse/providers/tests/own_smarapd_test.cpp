// SmarAPD 1.00 against the loopback double: the nfd document by hand from
// the layout, its reader both ways, the escaped sil: operations with the
// password hash, the receipt, the batch, the link and the cancellation.
// The send, the batch query and the cancellation leave
// test-output/nfse-providers/smarapd/.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/smarAPD_layout.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/clock.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The parameter row of this suite; nome again becomes the suffix of the test names.
struct TClasseSmar {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills an RPS with one item. kNfd is the document for rps "7", and the case table below starts
// from the same note, so a changed value affects all of these expectations.
void PreencherSmar(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = n.DataEmissaoRps = dfe::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  // Just the month and year reach the document, as 032024 in fatorgerador, so the day is lost on
  // reading back.
  n.Competencia = dfe::EncodeDateTime(2024, 3, 1);
  n.NaturezaOperacao = no1;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  auto& t = n.Tomador;
  // The ampersand follows the text through each level of escaping: once in the document, twice in
  // the send request.
  t.RazaoSocial = "Cliente & Filhos";
  t.NomeFantasia = "Cliente";
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.xMunicipio = "Belo Horizonte";
  t.Endereco.UF = "MG";
  t.Endereco.xPais = "Brasil";
  t.Endereco.CEP = "30110-000";
  t.Endereco.Bairro = "Centro";
  // This code does not appear in kNfd, which is why the reader later returns "0" for it. It still
  // has an effect: 9999999 in its place makes the person type O.
  t.Endereco.CodigoMunicipio = "3106200";
  t.Contato.Telefone = "3133334444";
  t.Contato.Email = "a@b.c";
  n.OutrasInformacoes = "Obs";
  auto& i = n.Servico.ItemServico.New();
  i.Quantidade = 2;
  i.Descricao = "Consultoria";
  i.CodServ = "0101";
  // Written with four decimals, 12,5000, while quantity and rate take two. ValorTotal stays unset,
  // since the document has no element for it and the reader works it out.
  i.ValorUnitario = 12.5;
  i.Aliquota = 5;
  n.Servico.Valores.IssRetido = stNormal;
}

// PreencherSmar(n, "7"), by hand from the layout.
constexpr const char* kNfd =
    "<nfd xmlns=\"http://webservice.smarapd.com.br/\"><numeronfd>0</numeronfd><codseriedocumento>1</codseriedocumento>"
    "<codnaturezaoperacao>1</codnaturezaoperacao><codigocidade>3</codigocidade><inscricaomunicipalemissor>12345"
    "</inscricaomunicipalemissor><dataemissao>05/03/2024</dataemissao><razaotomador>Cliente &amp; Filhos"
    "</razaotomador><tppessoa>F</tppessoa><nomefantasiatomador>Cliente</nomefantasiatomador><enderecotomador>Rua A"
    "</enderecotomador><numeroendereco>10</numeroendereco><cidadetomador>Belo Horizonte</cidadetomador>"
    "<estadotomador>MG</estadotomador><paistomador>Brasil</paistomador><fonetomador>3133334444</fonetomador>"
    "<ceptomador>30110000</ceptomador><bairrotomador>Centro</bairrotomador><emailtomador>a@b.c</emailtomador>"
    "<cpfcnpjtomador>12345678909</cpfcnpjtomador><inscricaoestadualtomador></inscricaoestadualtomador>"
    "<observacao>Obs</observacao><tbservico><servico><quantidade>2,00</quantidade><descricao>Consultoria"
    "</descricao><codatividade>0101</codatividade><valorunitario>12,5000</valorunitario><aliquota>5,00</aliquota>"
    "<impostoretido>false</impostoretido></servico></tbservico><tipofrete>2</tipofrete><pesoliquido>0</pesoliquido>"
    "<pesobruto>0</pesobruto><pis>0,00</pis><cofins>0,00</cofins><csll>0,00</csll><irrf>0,00</irrf><inss>0,00</inss>"
    "<tributadonomunicipio>true</tributadonomunicipio><numerort>7</numerort><codigoseriert>1</codigoseriert>"
    "<dataemissaort>05/03/2024</dataemissaort><fatorgerador>032024</fatorgerador></nfd>";

// A batch answer's note: RPS 7, NFS-e 900.
constexpr const char* kTbnfd =
    "<tbnfd><nfdok numeronfd=\"900\"><NewDataSet><NOTA_FISCAL><NumeroNota>900</NumeroNota><ChaveValidacao>CV12"
    "</ChaveValidacao><DataEmissao>05/03/2024</DataEmissao><NaturezaOperacao>1</NaturezaOperacao><Observacao>"
    "Veja https://nfe.municipio.test/v?c=1</Observacao><SituacaoNf>Cancelada</SituacaoNf><NumeroRps>7</NumeroRps>"
    "<TimbreContribuinteLinha1>Prestador Ltda</TimbreContribuinteLinha1><TimbreContribuinteLinha2>Rua B, 20 - "
    "Savassi</TimbreContribuinteLinha2><TimbreContribuinteLinha3>CEP 30110000 - Belo Horizonte - MG"
    "</TimbreContribuinteLinha3><TimbreContribuinteLinha4>Inscrição Municipal: 12345 CPF/CNPJ: 11222333000181"
    "</TimbreContribuinteLinha4><ClienteNomeRazaoSocial>Cliente</ClienteNomeRazaoSocial><ClienteCNPJCPF>12345678909"
    "</ClienteCNPJCPF><ClienteCidade>Contagem</ClienteCidade><Aliquota>5,000</Aliquota><ImpostoRetido>true"
    "</ImpostoRetido><ISSQNCliente>2,50</ISSQNCliente><Pis>1,00</Pis><Irrf>0,50</Irrf><ITENS><Quantidade>2"
    "</Quantidade><CodigoAtividade>0101</CodigoAtividade><Servico>Consultoria</Servico><ValorUnitario>12,50"
    "</ValorUnitario><ValorTotal>25,00</ValorTotal><Aliquota>5,00</Aliquota><ImpostoRetido>true</ImpostoRetido>"
    "</ITENS><ITENS><Quantidade>1</Quantidade><Servico>Visita</Servico><ValorUnitario>75,00</ValorUnitario>"
    "<ValorTotal>75,00</ValorTotal><Aliquota>5,00</Aliquota><ImpostoRetido>true</ImpostoRetido></ITENS>"
    "</NOTA_FISCAL></NewDataSet></nfdok></tbnfd>";

// The answer as the server gives it: the document escaped inside return.
std::string Soap(const std::string& resposta, const std::string& conteudo) {
  // The order matters: ampersands are escaped before the tags, otherwise the &lt; made from a tag
  // would be escaped a second time. An &amp; in the content becomes &amp;amp; and is back to &amp;
  // after one decoding. One answer case below cuts out the line break, two spaces and opening
  // return tag as exactly 11 characters, so that spacing cannot change alone.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soap:Body><ns2:" + resposta + " xmlns:ns2=\"http://webservice.smarapd.com.br/\">\n  <return>" +
         dfe::EscaparTagsXml(dfe::texto::Substituir(conteudo, "&", "&amp;")) + "</return>\n</ns2:" + resposta +
         "></soap:Body></soap:Envelope>";
}

class NFSeSmarAPD : public NFSeOwn<TClasseSmar> {
 protected:
  std::string Caminho() const override { return "/smarapd"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherSmar(n, rps); }
  // Adds the password's hash to the list, since the requests carry the hash and a file holding it
  // would expose a credential as well.
  std::vector<std::string> Segredos() const override {
    return {kWSSenha, HashSenhaSmarAPD(kWSSenha), kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr};
  }
  json Soap200(const std::string& resposta, const std::string& conteudo) const {
    return Rota(Soap(resposta, conteudo), 200, "text/xml");
  }
  // Swaps the hash for a fixed mark, so the expected texts can say {hash} and a failed comparison
  // does not print the real one.
  std::string Corpo(const json& p) const {
    const std::string b = p["body"];
    return dfe::texto::Substituir(b, HashSenhaSmarAPD(kWSSenha), "{hash}");
  }
};

TEST_P(NFSeSmarAPD, ThePasswordHashIsTheDigestOfTheUpperCasedText) {
  // Python: base64.b64encode(hashlib.sha1(s.upper().encode("cp1252")).digest())
  EXPECT_EQ(HashSenhaSmarAPD(kWSSenha), "Lr0Wbu8zckNb0OBAdxRn+yxQEiI=");
  // The accented letter tests both steps before the digest: ê must be upper-cased to Ê and encoded
  // as one cp1252 byte. Hashing its two UTF-8 bytes would give another result.
  EXPECT_EQ(HashSenhaSmarAPD("sênha"), "UmpipmLZGY6KbYd6wLSataCXQDY=");
  // A second call with the same input gives the same text, so the hash carries no salt and no
  // state from earlier calls.
  EXPECT_EQ(HashSenhaSmarAPD(kWSSenha), HashSenhaSmarAPD(kWSSenha));
}

// Compares the basic document as a whole, then runs a table of small changes, each applied to a
// fresh note, and looks for the fragments that the change must bring in or take out.
TEST_P(NFSeSmarAPD, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherSmar(n, "7");
  std::string alertas;
  EXPECT_EQ(Documento(n, &alertas), kNfd);
  // Building the document also writes the identifier into the note: number "7" followed by series
  // "1".
  EXPECT_EQ(n.InfID.ID, "71");
  // An empty state registration is still written as an empty element, and an alert reports it.
  // Alerts do not stop the document from being built.
  EXPECT_NE(alertas.find("inscricaoestadualtomador"), std::string::npos) << alertas;

  // One variation of the basic note. ajuste makes the change, contem holds text that must appear,
  // falta holds bare element names that must not, and alertas holds parts of the expected alerts.
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> contem, falta, alertas;
  };
  // Several rows probe the NFS-e number, which decides whether the RPS elements are written. With
  // 900 they are left out. 9223372036854775807 is the largest signed 64-bit value and still counts
  // as a number; one more no longer does, so numeronfd falls back to 0 and numerort returns.
  // Limits such as ten items raise an alert without cutting the list.
  const std::vector<TCaso> casos = {
      {"an NFS-e number", [](TNFSe& x) { x.Numero = "900"; }, {"<numeronfd>900</numeronfd>"},
       {"numerort", "codigoseriert", "dataemissaort"}, {}},
      {"a number that is no number", [](TNFSe& x) { x.Numero = "A1"; },
       {"<numeronfd>0</numeronfd>", "<numerort>7</numerort>"}, {}, {}},
      {"a 19-digit number, within 64 bits", [](TNFSe& x) { x.Numero = "9223372036854775807"; },
       {"<numeronfd>9223372036854775807</numeronfd>"}, {"numerort"}, {"numeronfd"}},
      {"a number past 64 bits", [](TNFSe& x) { x.Numero = "9223372036854775808"; },
       {"<numeronfd>0</numeronfd>", "<numerort>7</numerort>"}, {}, {}},
      {"no issue dates: written empty, with the alert",
       [](TNFSe& x) {
         // Unset dates must come out as empty elements and not as a formatted zero date. The
         // instalment added next has no due date either, which brings in the third alert.
         x.DataEmissao = x.DataEmissaoRps = {};
         x.CondicaoPagamento.Parcelas.New().Parcela = "1";
       },
       {"<dataemissao></dataemissao>", "<dataemissaort></dataemissaort>", "<vencimentofatura></vencimentofatura>"},
       {},
       {"dataemissao() - Nenhum valor informado", "dataemissaort() - Nenhum valor informado",
        "vencimentofatura() - Nenhum valor informado"}},
      {"a taker abroad", [](TNFSe& x) { x.Tomador.Endereco.CodigoMunicipio = "9999999"; },
       {"<tppessoa>O</tppessoa>"}, {}, {}},
      {"a CNPJ", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61"; },
       {"<tppessoa>J</tppessoa>"}, {}, {}},
      {"no document", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
       {"<tppessoa>J</tppessoa>"}, {}, {}},
      {"operation nature 400", [](TNFSe& x) { x.NaturezaOperacao = no400; x.Servico.Valores.IssRetido = stRetencao; },
       {"<codnaturezaoperacao>400</codnaturezaoperacao>", "<impostoretido>i</impostoretido>"}, {}, {}},
      {"a withheld tax", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; },
       {"<impostoretido>true</impostoretido>"}, {}, {}},
      {"a long RPS number", [](TNFSe& x) { x.IdentificacaoRps.Numero = "123"; }, {"<numerort>123</numerort>"}, {},
       {"numerort"}},
      {"eleven items", [](TNFSe& x) { for (int k = 0; k < 10; ++k) x.Servico.ItemServico.New().Descricao = "x"; }, {},
       {}, {"servico"}},
      {"eleven instalments, all written",
       [](TNFSe& x) { for (int k = 0; k < 11; ++k) x.CondicaoPagamento.Parcelas.New().Parcela = std::to_string(k + 1); },
       {"<numfatura>1</numfatura>", "<numfatura>11</numfatura>"}, {}, {"fatura() - Número de ocorrências"}},
      {"no items: the list is there, empty", [](TNFSe& x) { x.Servico.ItemServico.Clear(); },
       {"</observacao><tbservico></tbservico><tipofrete>"}, {"tbfatura"}, {}},
      {"instalments, deductions and a carrier",
       [](TNFSe& x) {
         // The instalments must appear between observacao and tbservico, and the carrier between
         // tbservico and tipofrete; the expected fragments include those neighbours to fix the
         // positions.
         auto& p = x.CondicaoPagamento.Parcelas.New();
         p.Parcela = "1";
         p.DataVencimento = dfe::EncodeDateTime(2024, 4, 5);
         p.Valor = 25;
         x.Servico.Valores.ValorDeducoes = 3;
         x.Transportadora.xNomeTrans = "Transp";
       },
       {"<observacao>Obs</observacao><tbfatura><fatura><numfatura>1</numfatura><vencimentofatura>05/04/2024"
        "</vencimentofatura><valorfatura>25,00</valorfatura></fatura></tbfatura><tbservico>",
        "</tbservico><razaotransportadora>Transp</razaotransportadora><tipofrete>",
        "<totaldeducoesconstrucao>3,00</totaldeducoesconstrucao>"},
       {}, {}},
      {"no period", [](TNFSe& x) { x.Competencia = {}; }, {}, {"fatorgerador"}, {}},
      {"an observation holding the component's line-break mark: sent as typed",
       [](TNFSe& x) { x.OutrasInformacoes = "Linha 1|Linha 2"; }, {"<observacao>Linha 1|Linha 2</observacao>"}, {},
       {}},
  };
  for (const auto& k : casos) {
    TNFSe x;
    PreencherSmar(x, "7");
    // Runs after the filling, because several cases clear or replace values that PreencherSmar has
    // just set.
    k.ajuste(x);
    std::string a;
    const std::string d = Documento(x, &a);
    for (const auto& s : k.contem) EXPECT_NE(d.find(s), std::string::npos) << k.nome << ": " << s << "\n" << d;
    // The angle brackets are added here, so the table lists names alone and an element whose name
    // merely contains one of them does not match.
    for (const auto& s : k.falta) EXPECT_EQ(d.find("<" + s + ">"), std::string::npos) << k.nome << ": " << s;
    // An empty list means that the alerts are not checked, not that there are none: the basic note
    // already raises one for the state registration.
    for (const auto& s : k.alertas) EXPECT_NE(a.find(s), std::string::npos) << k.nome << ": " << a;
  }
}

// Reads both kinds of document with the same LerXML: the RPS made by the writer and the note as
// the batch answer gives it. The type returned tells them apart.
TEST_P(NFSeSmarAPD, TheRpsAndTheNoteReadBack) {
  TNFSe n;
  PreencherSmar(n, "7");
  auto& p = n.CondicaoPagamento.Parcelas.New();
  p.Parcela = "1";
  p.DataVencimento = dfe::EncodeDateTime(2024, 4, 5);
  p.Valor = 25;
  n.Transportadora.xNomeTrans = "Transp";
  n.Servico.Valores.ValorPis = 1.5;
  // The 20th is chosen to show the loss: fatorgerador holds 032024, so the period comes back as 1
  // March.
  n.Competencia = dfe::EncodeDateTime(2024, 3, 20);
  TNFSe r;
  // Set to the wrong type beforehand, so that the RPS result must come from the reader.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(n), r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(r.IdentificacaoRps.Serie, "1");
  // The issue time of 10:00 is gone, because the document carries the date alone.
  EXPECT_EQ((r.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ((r.Competencia), (dfe::EncodeDateTime(2024, 3, 1)));
  EXPECT_EQ(r.Tomador.RazaoSocial, "Cliente & Filhos");
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(r.Tomador.Endereco.CEP, "30110000");
  EXPECT_EQ(r.Tomador.Endereco.CodigoMunicipio, "0");
  ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].ValorUnitario, 12.5);
  // Derived by the reader from quantity and unit value: 2 × 12.5 = 25.
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].ValorTotal, 25);
  ASSERT_EQ(r.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ((r.CondicaoPagamento.Parcelas[0].DataVencimento), (dfe::EncodeDateTime(2024, 4, 5)));
  EXPECT_EQ(r.Transportadora.xNomeTrans, "Transp");
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorPis, 1.5);
  // The RPS gives back neither an NFS-e number nor the federal total.
  EXPECT_DOUBLE_EQ(r.Servico.Valores.RetencoesFederais, 0);
  // With a number set, the writer puts it in numeronfd and leaves out the RPS elements, yet the
  // text is still read as an RPS and its number is not taken over.
  n.Numero = "900";
  TNFSe comNumero;
  ASSERT_TRUE(c_->Provider()->LerXML(Documento(n), comNumero, tipo, tratado));
  EXPECT_EQ(comNumero.Numero, "");

  TNFSe f;
  ASSERT_TRUE(c_->Provider()->LerXML(kTbnfd, f, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(f.Numero, "900");
  EXPECT_EQ(f.CodigoVerificacao, "CV12");
  EXPECT_EQ(f.SituacaoNfse, snCancelado);
  // kTbnfd has no cancellation date of its own; the issue date, 05/03/2024, is used for the
  // cancelled note.
  EXPECT_EQ((f.NfseCancelamento.DataHora), (dfe::EncodeDateTime(2024, 3, 5)));
  EXPECT_EQ(f.IdentificacaoRps.Numero, "7");
  // Address and number come out of one line, "Rua B, 20 - Savassi": the comma ends the street and
  // the dash separates the district. City and state come from the third heading line, and the
  // registration and CNPJ from the labels in the fourth.
  EXPECT_EQ(f.Prestador.Endereco.Endereco, "Rua B");
  EXPECT_EQ(f.Prestador.Endereco.Numero, "20");
  EXPECT_EQ(f.Prestador.Endereco.Bairro, "Savassi");
  EXPECT_EQ(f.Prestador.Endereco.xMunicipio, "Belo Horizonte");
  EXPECT_EQ(f.Prestador.Endereco.UF, "MG");
  EXPECT_EQ(f.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  EXPECT_EQ(f.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  ASSERT_EQ(f.Servico.ItemServico.Count(), 2);
  // The amounts are computed from the items and the note's fields. The services are 25 + 75 = 100
  // and the tax is 5% of that, 5. The withheld tax of 2.5 is ISSQNCliente, and the federal total
  // is 1.00 + 0.50 = 1.5. The net value is 100 - 2.5 - 1.5 = 96, and the tax base is expected to
  // be the same 96.
  const auto& v = f.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 100);
  EXPECT_DOUBLE_EQ(v.ValorIss, 5);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 2.5);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 1.5);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 96);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 96);
  // The item descriptions are joined with CR LF, with none after the last.
  EXPECT_EQ(f.Servico.Discriminacao, "Consultoria\r\nVisita");
  EXPECT_EQ(f.Link, "https://nfe.municipio.test/v?c=1");
  // A nature outside the table raises.
  TNFSe e;
  EXPECT_THROW(c_->Provider()->LerXML(dfe::texto::Substituir(kTbnfd, "<NaturezaOperacao>1<", "<NaturezaOperacao>77<"), e,
                                      tipo, tratado),
               std::exception);
  // Empty input raises an exception too, so callers cannot count on a false result alone.
  EXPECT_THROW(c_->Provider()->LerXML("", e, tipo, tratado), std::exception);
}

// The base's line-break mark becomes CR LF in every text read, not only in
// the observation and the item descriptions.
TEST_P(NFSeSmarAPD, EveryTextReadTurnsTheLineBreakMarkIntoCrLf) {
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  std::string nota = kTbnfd;
  // Puts the mark ";" into five different elements. The search texts include the surrounding tag
  // characters, so "Cliente" is changed as the taker's name and not wherever the word occurs.
  for (const auto& [de, para] : std::initializer_list<std::pair<const char*, const char*>>{
           {">Prestador Ltda<", ">Prestador;Ltda<"},
           {">Rua B, 20 - Savassi<", ">Rua B;fundos, 20 - Savassi<"},
           {">Cliente</ClienteNomeRazaoSocial>", ">Cliente;Filial</ClienteNomeRazaoSocial>"},
           {">Contagem<", ">Contagem;MG<"},
           {">Consultoria<", ">Consultoria;mensal<"}})
    nota = dfe::texto::Substituir(nota, de, para);
  TNFSe f;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, f, tipo, tratado));
  EXPECT_EQ(f.Prestador.RazaoSocial, "Prestador\r\nLtda");
  // The street line is still split at the comma with the mark inside it: "Rua B;fundos, 20 -
  // Savassi" keeps "fundos" in the street.
  EXPECT_EQ(f.Prestador.Endereco.Endereco, "Rua B\r\nfundos");
  EXPECT_EQ(f.Tomador.RazaoSocial, "Cliente\r\nFilial");
  EXPECT_EQ(f.Tomador.Endereco.xMunicipio, "Contagem\r\nMG");
  ASSERT_EQ(f.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(f.Servico.ItemServico[0].Descricao, "Consultoria\r\nmensal");

  // The same rule for the other branch of the reader, the RPS. The carrier has to be set, since
  // without a name there is no razaotransportadora to insert the mark into.
  TNFSe n;
  PreencherSmar(n, "7");
  n.Transportadora.xNomeTrans = "Transp";
  std::string rps = Documento(n);
  for (const auto& [de, para] : std::initializer_list<std::pair<const char*, const char*>>{
           {"<razaotomador>", "<razaotomador>Matriz;"}, {"<razaotransportadora>", "<razaotransportadora>Frota;"}})
    rps = dfe::texto::Substituir(rps, de, para);
  TNFSe r;
  ASSERT_TRUE(c_->Provider()->LerXML(rps, r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.Tomador.RazaoSocial, "Matriz\r\nCliente & Filhos");
  EXPECT_EQ(r.Transportadora.xNomeTrans, "Frota\r\nTransp");
}

TEST_P(NFSeSmarAPD, OnlyACancelledNoteGetsTheCancellationDate) {
  // The situation read after the issue date: a note in force keeps no cancellation.
  for (const char* situacao : {"Normal", "Cancelada"}) {
    // A fresh note for each situation, so that a date from one round cannot hide a missing or
    // surplus one in the next.
    TNFSe f;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    const std::string nota =
        dfe::texto::Substituir(kTbnfd, "<SituacaoNf>Cancelada<", std::string("<SituacaoNf>") + situacao + "<");
    ASSERT_TRUE(c_->Provider()->LerXML(nota, f, tipo, tratado));
    const bool cancelada = std::string(situacao) == "Cancelada";
    // For a note in force the expected date is the unset value, not the issue date.
    const dfe::TDateTime data = cancelada ? dfe::EncodeDateTime(2024, 3, 5) : dfe::TDateTime{};
    EXPECT_EQ(f.SituacaoNfse, cancelada ? snCancelado : snNormal) << situacao;
    EXPECT_EQ((f.NfseCancelamento.DataHora), (data)) << situacao;
  }
}

// Follows one note from the send through the batch query, the link query and the cancellation,
// then checks how each request was put together. The receipt R-55 from the send is the key for the
// batch query.
TEST_P(NFSeSmarAPD, SendQueryAndCancel) {
  // The cancellation date is taken from this clock and must reach the body as 06/03/2024.
  ScopedClock relogio(dfe::EncodeDateTime(2024, 3, 6, 9, 0, 0));
  mock_->Cenario({{"POST /smarapd@nfdEntrada",
                   Soap200("nfdEntradaResponse",
                           "<nfd><recibo><codrecibo>R-55</codrecibo><datahora>05/03/2024</datahora><Sucesso>S</Sucesso>"
                           "</recibo></nfd>")},
                  {"POST /smarapd@nfdSaida", Soap200("nfdSaidaResponse", kTbnfd)},
                  {"POST /smarapd@urlNfd",
                   Soap200("urlNfdResponse",
                           "<util><urlAutenticidade>https://nfe.municipio.test/a.php?x=1&amp;chave=ABCDEFGHIJKLMNOP"
                           "</urlAutenticidade></util>")},
                  {"POST /smarapd@nfdEntradaCancelar", Soap200("nfdEntradaCancelarResponse", "")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "R-55");
  // The date comes from the receipt's datahora, 5 March, and not from the clock, which stands at 6
  // March.
  EXPECT_EQ((e.Data), (dfe::EncodeDateTime(2024, 3, 5)));

  c_->ConsultarLoteRps("R-55");
  const auto& q = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "900");
  // The note that was sent as RPS 7 is found by that number and now has the NFS-e number from the
  // answer, so the two were matched through the RPS.
  TNotaFiscal* nota = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->NFSe().Numero, "900");

  TInfConsultaLinkNFSe l;
  l.NumeroNFSe = "900";
  l.SerieNFSe = "1";
  c_->ConsultarLinkNFSe(l);
  const auto& k = c_->WebService().ConsultaLinkNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  // The answer holds &amp;amp; at this place. One decoding brings out the inner document and its
  // parsing the rest, leaving a plain ampersand in the link.
  EXPECT_EQ(k.Link, "https://nfe.municipio.test/a.php?x=1&chave=ABCDEFGHIJKLMNOP");
  // The protocol is the value of chave cut to its first 12 characters; the answer gives 16, up to
  // P.
  EXPECT_EQ(k.Protocolo, "ABCDEFGHIJKL");

  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.MotCancelamento = "Erro <de> digitação";
  c_->CancelarNFSe(canc);
  const auto& x = c_->WebService().CancelaNFSe;
  // The double answers with an empty return element, and for the cancellation that counts as
  // success.
  EXPECT_TRUE(x.Sucesso) << Erros(x);

  // The component queries the batch after the send itself.
  std::map<std::string, std::string> corpos;
  // Stored by operation, so of several requests with the same element the last one remains. That
  // applies to nfdSaida, which goes out once by itself and once through the explicit call.
  for (const json& p : mock_->Pedidos()) {
    EXPECT_EQ(p["action"], "") << p["element"];
    corpos[p["element"]] = Corpo(p);
  }
  const std::string usuario = "<cpfUsuario>qv-usuario</cpfUsuario><hashSenha>{hash}</hashSenha>";
  const std::string envio = corpos["nfdEntrada"], lote = corpos["nfdSaida"], link = corpos["urlNfd"],
                    cancela = corpos["nfdEntradaCancelar"];
  // The batch travels as escaped text inside nfd, after user and hash. Within tbnfd the inner nfd
  // has lost the namespace declaration that it has in kNfd.
  EXPECT_NE(envio.find("<sil:nfdEntrada xmlns:sil=\"http://webservice.smarapd.com.br/\">" + usuario +
                       "<nfd>&lt;tbnfd&gt;&lt;nfd&gt;&lt;numeronfd&gt;0&lt;/numeronfd&gt;"),
            std::string::npos)
      << envio.substr(0, 600);
  // The taker's "&" survives the server's reading of the text.
  EXPECT_NE(envio.find("Cliente &amp;amp; Filhos"), std::string::npos);
  // The signature directly follows the closing nfd tag, so it stands beside the note and not
  // inside it.
  EXPECT_NE(envio.find("&lt;/nfd&gt;&lt;Signature"), std::string::npos);
  // The receipt number is not sent bare: it is wrapped in a small recibo document, which is then
  // escaped like the others.
  EXPECT_NE(lote.find("<sil:nfdSaida xmlns:sil=\"http://webservice.smarapd.com.br/\">" + usuario +
                      "<inscricaoMunicipal>12345</inscricaoMunicipal><recibo>&lt;recibo&gt;&lt;codrecibo&gt;R-55"
                      "&lt;/codrecibo&gt;&lt;/recibo&gt;</recibo></sil:nfdSaida>"),
            std::string::npos)
      << lote;
  // The link operation differs from the rest: its parameters are plain elements and no credentials
  // go with them, as the next check confirms.
  EXPECT_NE(link.find("<sil:urlNfd xmlns:sil=\"http://webservice.smarapd.com.br/\"><codigoMunicipio>3106200"
                      "</codigoMunicipio><numeroNfd>900</numeroNfd><serieNfd>1</serieNfd><inscricaoMunicipal>12345"
                      "</inscricaoMunicipal></sil:urlNfd>"),
            std::string::npos)
      << link;
  EXPECT_EQ(link.find("hashSenha"), std::string::npos);
  // The reason is escaped twice, once as text of the inner document and once with that document,
  // so "<de>" becomes &amp;lt;de&amp;gt;. The accents are taken off first: digitação arrives as
  // digitacao.
  EXPECT_NE(cancela.find(usuario + "<nfd>&lt;nfd&gt;&lt;inscricaomunicipalemissor&gt;12345&lt;"
                                   "/inscricaomunicipalemissor&gt;&lt;numeronf&gt;900&lt;/numeronf&gt;"
                                   "&lt;motivocancelamento&gt;Erro &amp;lt;de&amp;gt; digitacao"
                                   "&lt;/motivocancelamento&gt;&lt;datacancelamento&gt;06/03/2024"
                                   "&lt;/datacancelamento&gt;"),
            std::string::npos)
      << cancela.substr(0, 700);
}

// Feeds the send a table of answers, then faults and malformed content, and finally the batch and
// link queries with incomplete answers. Most of them arrive with status 200, so the content
// decides.
TEST_P(NFSeSmarAPD, TheAnswersAndTheirMessages) {
  struct TCaso {
    const char* nome;
    json rota;
    bool sucesso;
    // erros is compared in full, so an additional message would fail the case as well. protocolo
    // is expected even from refused answers, where the receipt number is kept.
    std::string erros, protocolo;
  };
  // An answer with neither receipt nor message counts as accepted, with an empty protocol. A
  // receipt with Sucesso N gets a message made up by the component. The error text case puts a
  // first return element with bare text before an empty one. The empty body's message contains the
  // double's address, so it is built while the test runs.
  const std::vector<TCaso> casos = {
      {"no receipt and no message", Soap200("nfdEntradaResponse", "<nfd/>"), true, "", ""},
      {"a refused receipt",
       Soap200("nfdEntradaResponse", "<nfd><recibo><codrecibo>R1</codrecibo><Sucesso>N</Sucesso></recibo></nfd>"),
       false, "=Lote não aceito pelo WebService (Sucesso = N).;", "R1"},
      {"an error text", Rota(Soap("nfdEntradaResponse", "").replace(
                                 Soap("nfdEntradaResponse", "").find("\n  <return>"), 11,
                                 "<return>Erro: lote inválido</return><return>"),
                             200, "text/xml"),
       false, "=Erro: lote inválido;", ""},
      // The receipt's own "Sucesso" does not wipe out the answer's error.
      {"a coded message beside an accepted receipt",
       Soap200("nfdEntradaResponse", "<Codigo>E10</Codigo><Descricao>Inscrição inválida</Descricao><nfd><recibo>"
                                     "<codrecibo>R2</codrecibo><Sucesso>S</Sucesso></recibo></nfd>"),
       false, "E10=Inscrição inválida;", "R2"},
      {"a coded message",
       Soap200("nfdEntradaResponse", "<Codigo>E10</Codigo><Descricao>Inscrição inválida</Descricao>"), false,
       "E10=Inscrição inválida;", ""},
      {"an empty body", Rota("", 200, "text/xml"), false, ErroRespostaVazia(mock_->Url("/smarapd")), ""},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /smarapd", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_EQ(e.Sucesso, k.sucesso) << k.nome << ": " << Erros(e);
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
    EXPECT_EQ(e.Protocolo, k.protocolo) << k.nome;
  }
  // With status 500 the send must fail for a SOAP fault and for an HTML page alike. Just the
  // presence of an error is required, not its wording.
  for (const json& falha :
       {Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
             "<faultcode>soap:Server</faultcode><faultstring>Senha inválida</faultstring></soap:Fault></soap:Body>"
             "</soap:Envelope>",
             500, "text/xml"),
        Rota("<html><body>Erro interno</body></html>", 500, "text/html")}) {
    mock_->Cenario({{"POST /smarapd", falha}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << e.ArquivoRetorno;
    EXPECT_GT(e.Erros().Count(), 0);
  }
  // A document type that the decoding of the escaped answer brings out is refused.
  mock_->Cenario({{"POST /smarapd", Soap200("nfdEntradaResponse", "<!DOCTYPE r [<!ENTITY e \"x\">]><nfd><recibo>"
                                                                  "<codrecibo>&e;</codrecibo></recibo></nfd>")}});
  {
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso);
    // rfind with position 0 checks that the list begins with X999, so no other error comes before
    // it.
    EXPECT_EQ(Erros(e).rfind("X999", 0), 0u) << Erros(e);
    // The declared entity must not be expanded into a receipt number: were the document accepted,
    // "x" could turn up here.
    EXPECT_EQ(e.Protocolo, "");
  }
  // A batch answer without notes, and one whose note lacks nfdok.
  mock_->Cenario({{"POST /smarapd", Soap200("nfdSaidaResponse", "<x/>")}});
  c_->ConsultarLoteRps("R1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X203=Não foi retornado nenhuma NFSe.;");
  mock_->Cenario({{"POST /smarapd", Soap200("nfdSaidaResponse", std::string("<tbnfd/>") + kTbnfd)}});
  c_->ConsultarLoteRps("R1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X203=Não foi retornado nenhuma NFSe.;");
  // The empty first tbnfd gives the error and the second is read all the same, so the result holds
  // both X203 and number 900.
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.NumeroNota, "900");
  // A link without "util", and one with the key in lower case and no "&" before it.
  TInfConsultaLinkNFSe l;
  l.NumeroNFSe = "900";
  l.SerieNFSe = "1";
  mock_->Cenario({{"POST /smarapd", Soap200("urlNfdResponse", "<x/>")}});
  c_->ConsultarLinkNFSe(l);
  EXPECT_EQ(Erros(c_->WebService().ConsultaLinkNFSe), "X203=Não foi retornado nenhuma NFSe.;");
  mock_->Cenario({{"POST /smarapd", Soap200("urlNfdResponse", "<util><urlAutenticidade>https://a.test/?chave=X"
                                                                "</urlAutenticidade></util>")}});
  c_->ConsultarLinkNFSe(l);
  // The address has "?chave=X", where the earlier one had "&chave=". Without the ampersand no
  // protocol is taken.
  EXPECT_EQ(c_->WebService().ConsultaLinkNFSe.Protocolo, "");
}

// Each call lacks something required, and the inputs are completed one field at a time to fix the
// order of the checks. The final count of requests covers them all together.
TEST_P(NFSeSmarAPD, ChecksStopBeforeAnythingIsSent) {
  // The route exists although nothing should use it: a request that slipped past a check would be
  // answered normally and then show up in the count at the end.
  mock_->Cenario({{"POST /smarapd", Soap200("x", "<nfd/>")}});
  c_->ConsultarLoteRps("");
  EXPECT_EQ(Erros(c_->WebService().ConsultaLoteRps), "X101=Número do Protocolo não informado.;");
  TInfConsultaLinkNFSe l;
  c_->ConsultarLinkNFSe(l);
  EXPECT_EQ(Erros(c_->WebService().ConsultaLinkNFSe), "X108=Número da NFSe não informado.;");
  l.NumeroNFSe = "900";
  c_->ConsultarLinkNFSe(l);
  EXPECT_EQ(Erros(c_->WebService().ConsultaLinkNFSe), "X112=Série da NFSe não informada.;");
  TInfCancelamento canc;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  canc.NumeroNFSe = "900";
  c_->CancelarNFSe(canc);
  // After the number comes the reason, not the series: the series is never set here and no error
  // mentions it. The link query, by contrast, does ask for it.
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  // A send with no RPS at all. The code alone is compared, leaving the rest of the message open.
  EXPECT_EQ(Erros(Enviar(0)).substr(0, 4), "X002");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_P(NFSeSmarAPD, NoFileLeftHoldsACredential) {
  // The empty nfd is enough for success, as the table of answers shows, so the send runs to its
  // end and leaves its files.
  mock_->Cenario({{"POST /smarapd", Soap200("nfdEntradaResponse", "<nfd/>")}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // As in the Simple suite, the clean-up runs before the scan and once more at the end of the
  // test.
  TearDown();
  // The list includes the hash here, so finding it in a file fails the test just as the plain
  // password would.
  ExpectNoFileHolds(saida_, Segredos());
}

TEST_P(NFSeSmarAPD, TheSettingsAreDeltasAndAnUnknownOneIsRefused) {
  // Reopens the inherited constructor and Ajustar as public members, so the test can apply setting
  // rows to a provider directly.
  struct TAjustavel : TFiscNFSeProviderSmarAPD {
    using TFiscNFSeProviderSmarAPD::TFiscNFSeProviderSmarAPD;
    using TOwnLayoutProvider::Ajustar;
  };
  // A provider of its own on the same component, so the changed settings stay out of the one that
  // c_ holds.
  TAjustavel p(*c_);
  p.Configuracao();
  // Held as a reference and read again after Ajustar: the later checks expect to see the new
  // values through it.
  const auto& g = p.ConfigGeral();
  EXPECT_EQ(g.Identificador, "id");
  EXPECT_EQ(g.ModoEnvio, meLoteAssincrono);
  EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarLinkNfse);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarUnitario);
  EXPECT_TRUE(p.ConfigAssinar().LoteRps);
  // The batch is signed, but without a URI in the signature's reference; the two flags are set
  // independently.
  EXPECT_FALSE(p.ConfigAssinar().IncluirURI);
  EXPECT_EQ(p.ConfigMsgDados().CancelarNFSe.InfElemento, "nfdEntradaCancelar");
  EXPECT_EQ(p.ConfigMsgDados().CancelarNFSe.xmlns, "");
  EXPECT_EQ(p.ConfigSchemas().ConsultarLinkNFSe, "WSUtil.xsd");
  // Schema names are configured even though validation is switched off, so a filled name does not
  // mean that the document is validated.
  EXPECT_FALSE(p.ConfigSchemas().Validar);

  // Each row is key=value. Assinar takes the name of a document to sign and turns its flag on, and
  // %3B is the percent-encoded semicolon, decoded before it is stored.
  constexpr std::string_view kMais[] = {"NumMaxRpsEnviar=3", "Assinar=ConsultarLote", "QuebradeLinha=%3B"};
  p.Ajustar(kMais);
  EXPECT_EQ(g.NumMaxRpsEnviar, 3);
  EXPECT_TRUE(p.ConfigAssinar().ConsultarLote);
  EXPECT_EQ(g.QuebradeLinha, ";");
  // A key no provider knows, and a signature that does not exist, are faults of the provider's rows.
  constexpr std::string_view kDesconhecido[] = {"EnviarTudo=1"};
  // Written as try and catch instead of EXPECT_THROW because the message matters as well: it must
  // name the class and repeat the whole row. ADD_FAILURE covers the case where nothing is thrown.
  try {
    p.Ajustar(kDesconhecido);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "TFiscNFSeProviderSmarAPD: ajuste desconhecido EnviarTudo=1");
  }
  // Here the key is known and the value is not; that must raise a logic_error too, instead of
  // being ignored.
  constexpr std::string_view kAssinatura[] = {"Assinar=Tudo"};
  EXPECT_THROW(p.Ajustar(kAssinatura), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(SmarAPD, NFSeSmarAPD, ::testing::Values(TClasseSmar{"SmarAPD", "SmarAPD", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
