// ISSMap against the loopback double: the encrypted rps document (the cipher
// checked against the openssl command), the four HTTP operations with their
// paths, the answer catalogue and the NOTA and RPS readers. The round trip
// leaves test-output/nfse-providers/issmap/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include <fstream>

#include "nfse/providers/issMap.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The one parameter of the fixture below; nome is also the suffix of the test names.
struct TClasseMap {
  const char* nome = "ISSMap";
  const char* provedor = "ISSMap";
  const char* versao = "1.00";
};

// A free function, so that a test can fill a note of its own, without the fixture's send, and
// compare the documents made from it.
void PreencherNota(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissaoRps = dfe::EncodeDateTime(2024, 3, 5, 14, 7, 9);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.RazaoSocial = "Prestador";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente";
  n.Servico.ItemListaServico = "1.07";
  // The bar is there to be replaced: the document is expected to carry "Suporte;remoto".
  n.Servico.Discriminacao = "Suporte|remoto";
  n.Servico.Valores.ValorServicos = 1234.5;
  n.Servico.Valores.ValorLiquidoNfse = 1234.5;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.IssRetido = stRetencao;
}

// The cipher text of the openssl command: AES-ECB without padding over the
// value zero filled to whole blocks, under the key zero filled to its size.
std::string OpenSsl(const std::string& chave, const std::string& valor) {
  // The smallest AES key that holds the text: up to 16 characters give 128 bits, 17 to 24 give
  // 192, and longer ones 256. A key of 20 characters is thus filled with four zero bytes to reach
  // 24.
  const size_t bits = chave.size() <= 16 ? 128 : chave.size() <= 24 ? 192 : 256;
  // Characters past the 32nd have no effect, as AES has no longer key.
  std::string k = chave.substr(0, 32);
  k.resize(bits / 8, '\0');
  std::string hex;
  // Read as unsigned, because a negative char would be widened to eight hex digits and no longer
  // fit the two that the buffer has room for.
  for (unsigned char ch : k) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", ch);
    hex += b;
  }
  std::string claro = valor;
  // Rounds up to whole blocks of 16, which -nopad requires: 19 characters become (19 + 15) / 16 *
  // 16 = 32 bytes, 16 stay 16, and an empty value stays empty.
  claro.resize((claro.size() + 15) / 16 * 16, '\0');
  // The process id keeps test processes that run side by side out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("qv-issmap-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // command reads it. Binary mode keeps the bytes as they are.
  std::ofstream(dir / "in", std::ios::binary) << claro;
  // The key goes in as hex because it may hold zero bytes. -w0 keeps the Base64 on one line
  // without a newline at its end, so the result can be compared as it is.
  const std::string cmd = "/usr/bin/openssl enc -aes-" + std::to_string(bits) + "-ecb -nopad -K " + hex + " -in '" +
                          (dir / "in").string() + "' | /usr/bin/base64 -w0 > '" + (dir / "out").string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string r = Ler(dir / "out");
  fs::remove_all(dir);
  return r;
}

class NFSeISSMap : public NFSeOwn<TClasseMap> {
 protected:
  std::string Caminho() const override { return "/ws"; }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherNota(n, rps); }
  // The encrypted password counts as a secret too: ECB gives the same text each time, so a copy of
  // it in a file would be as reusable as the password. The search through the output files uses
  // this list.
  std::vector<std::string> Segredos() const override {
    auto s = NFSeOwn<TClasseMap>::Segredos();
    s.push_back(issmap::TCifra(kWSChaveAutoriz).Texto(kWSSenha));
    return s;
  }
  void SetUp() override {
    // The base has to run first, as the next line takes the address from mock_. The component is
    // then replaced by one whose Params carry the city code 1234, the number seen in all the paths
    // below.
    NFSeOwn<TClasseMap>::SetUp();
    c_ = Componente(mock_->Url("/ws"), {}, "Params=CodigoCidade:1234\n");
  }
  // Expected values come from the same cipher class that the provider uses. What proves that class
  // right is the separate comparison with openssl further down.
  std::string Cifra(const std::string& v) const { return issmap::TCifra(kWSChaveAutoriz).Texto(v); }
  json Codigo(const std::string& c) const { return Rota("<retorno><codigo>" + c + "</codigo></retorno>"); }
};

INSTANTIATE_TEST_SUITE_P(ISSMap, NFSeISSMap, ::testing::Values(TClasseMap{}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_P(NFSeISSMap, SendQueryAndCancelGoToTheirPathsWithTheValuesEncrypted) {
  // The queries carry all their data in the path: city, provider's document, for the consulta also
  // the taker's document, and then the RPS number.
  mock_->Cenario({{"POST /ws/teste/enviar/1234", Codigo("100")},
                  {"GET /ws/consulta/1234/11222333000181/99888777000161/15", Codigo("100")},
                  {"GET /ws/QRCode/1234/11222333000181/15", Codigo("100")},
                  {"POST /ws/cancela/1234", Codigo("100")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  const std::string& m = e.ArquivoEnvio;
  // The note keeps the RPS as sent; its file goes without the access key and
  // the password, in the receipt's format.
  const TNotaFiscal& nota = c_->NotasFiscais().Items(0);
  EXPECT_EQ(nota.XmlRps, m);
  // Without a file name there is nothing to read, so the test stops here.
  ASSERT_FALSE(nota.NomeArqRps.empty());
  const std::string rps = Ler(nota.NomeArqRps);
  EXPECT_NE(rps.find("<Key>********</Key>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Pass>********</Pass>"), std::string::npos) << rps;
  // Position 0 ties the match to the start of the document: the declaration comes first, then the
  // rate, where 2 is written as "2.00" before it is encrypted.
  EXPECT_EQ(m.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rps><aliquota>" + Cifra("2.00") + "</aliquota>", 0),
            0u)
      << m;
  EXPECT_NE(m.find("<Key>qv-Chave&amp;&lt;\"x</Key>"), std::string::npos) << m;  // the access key in plain
  EXPECT_NE(m.find("<Pass>" + Cifra(kWSSenha) + "</Pass>"), std::string::npos);
  EXPECT_NE(m.find("<status>" + Cifra("normal") + "</status>"), std::string::npos);
  // stRetencao of the note is written as "S".
  EXPECT_NE(m.find("<retidoNaFonte>" + Cifra("S") + "</retidoNaFonte>"), std::string::npos);
  EXPECT_NE(m.find("<dataHoraEmissao>" + Cifra("2024-03-05T14:07:09") + "</dataHoraEmissao>"), std::string::npos);
  EXPECT_NE(m.find("<valorNota>" + Cifra("1234.50") + "</valorNota>"), std::string::npos);
  // A zero amount in a required field is still written, and without a digit before the point. The
  // optional valorPIS below is dropped instead.
  EXPECT_NE(m.find("<valorDeducoes>" + Cifra(".00") + "</valorDeducoes>"), std::string::npos);
  EXPECT_NE(m.find("<descServico>" + Cifra("Suporte;remoto") + "</descServico>"), std::string::npos);
  // An empty value gives an empty element and not an encrypted block, in line with the cipher's
  // answer to an empty text.
  EXPECT_NE(m.find("<numeroNfse></numeroNfse>"), std::string::npos);
  EXPECT_EQ(m.find("emailPrestador"), std::string::npos);
  EXPECT_EQ(m.find("<valorPIS>"), std::string::npos);  // an optional amount of zero is left out
  // The same note gives the same document (no initialisation vector).
  TNFSe n;
  PreencherNota(n, "1");
  EXPECT_EQ(Documento(n), Documento(n));

  // The last argument is the taker's document, which the consulta path needs; without it the query
  // ends in X127, as a later test shows.
  c_->ConsultarNFSePorRps("15", "", "", "", "99888777000161");
  EXPECT_TRUE(c_->WebService().ConsultaNFSeporRps.Sucesso) << Erros(c_->WebService().ConsultaNFSeporRps);
  TInfConsultaLinkNFSe l;
  l.NumeroRps = 15;
  c_->ConsultarLinkNFSe(l);
  EXPECT_TRUE(c_->WebService().ConsultaLinkNFSe.Sucesso) << Erros(c_->WebService().ConsultaLinkNFSe);
  TInfCancelamento canc;
  canc.NumeroRps = 15;
  canc.CNPJCPFTomador = "99888777000161";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  // Compared as a whole, so the order of the elements counts as well. The quote in the key is
  // escaped as &quot; here, while the rps document leaves it as it is.
  EXPECT_EQ(k.ArquivoEnvio, "<cartaCancelamento><cpf_cnpj_pre>" + Cifra("11222333000181") + "</cpf_cnpj_pre><cpf_cnpj_tom>" +
                                Cifra("99888777000161") + "</cpf_cnpj_tom><Key>qv-Chave&amp;&lt;&quot;x</Key>"
                                "<motivoCancelamento>" + Cifra("Erro") + "</motivoCancelamento><num_RPS>" + Cifra("15") +
                                "</num_RPS><pass>" + Cifra(kWSSenha) + "</pass></cartaCancelamento>");
  const auto pedidos = mock_->Pedidos();
  // The requests are indexed in the order of the calls above: send, query, link, cancel.
  ASSERT_EQ(pedidos.size(), 4u);
  EXPECT_EQ(pedidos[1]["method"], "GET");
  EXPECT_EQ(pedidos[1]["body"], "");
  EXPECT_EQ(pedidos[2]["path"], "/ws/QRCode/1234/11222333000181/15");
  EXPECT_EQ(pedidos[3]["content_type"], "application/xml");
  // The queries carry no message: no copy stands for one with their path.
  for (const auto& a : fs::recursive_directory_iterator(saida_)) {
    if (!a.is_regular_file()) continue;
    const std::string t = Ler(a.path());
    EXPECT_NE(t.rfind("/consulta/", 0), 0u) << a.path();
    EXPECT_NE(t.rfind("/QRCode/", 0), 0u) << a.path();
  }
  // Runs after all four operations, so that the files of each of them are searched.
  ExpectNoFileHolds(saida_, Segredos());
  // A value with a "/" of its own stays inside its segment of the path.
  mock_->Cenario({{"GET /ws/consulta/1234/11222333000181/99.888.777%2F0001-61/15", Codigo("100")}});
  // The slash has to arrive as %2F; left plain it would split the document in two and shift the
  // RPS number by one segment.
  c_->ConsultarNFSePorRps("15", "", "", "", "99.888.777/0001-61");
  // Five and not one: a new scenario keeps the requests already recorded.
  ASSERT_EQ(mock_->Pedidos().size(), 5u);
  EXPECT_EQ(mock_->Pedidos().back()["path"], "/ws/consulta/1234/11222333000181/99.888.777%2F0001-61/15");
}

TEST(NFSeISSMapCipher, TheKeySizeFollowsTheKeyAndTheWholeValueIsEncrypted) {
  struct TCaso {
    const char* nome;
    std::string chave, valor;
  };
  // The cases sit on the edges of the key and block rules. Of the 40 characters only the 20 a's
  // and the first 12 b's count. The value of exactly 16 bytes must not gain a block of padding.
  const TCaso casos[] = {
      {"20 characters: AES-192", "12345678901234567890", "normal"},
      {"40 characters: the first 32, AES-256", std::string(20, 'a') + std::string(20, 'b'), "2024-03-05T14:07:09"},
      {"no key: AES-128 of zeros", "", "S"},
      {"exactly one block", "k", "0123456789abcdef"},
  };
  for (const auto& k : casos) {
    const issmap::TCifra c(k.chave);
    EXPECT_EQ(c.Texto(k.valor), OpenSsl(k.chave, k.valor)) << k.nome;
  }
  EXPECT_EQ(issmap::TCifra("12345678901234567890").BitsChave(), 192u);
  EXPECT_EQ(issmap::TCifra(std::string(40, 'x')).BitsChave(), 256u);
  EXPECT_EQ(issmap::TCifra("").BitsChave(), 128u);
  // Two blocks for a value of 19 characters: 32 bytes, 44 Base64 characters.
  EXPECT_EQ(issmap::TCifra("k").Texto("2024-03-05T14:07:09").size(), 44u);
  // Zero filling adds nothing to an empty value, so there is no block to encrypt.
  EXPECT_EQ(issmap::TCifra("k").Texto(""), "");
  // Two decimals, and no zero before the point. The double nearest to 2.005 lies slightly below
  // it, so plain two-decimal formatting would give 2.00; the expected 2.01 needs rounding that
  // allows for this.
  for (const auto& [v, t] : {std::pair{0.5, ".50"}, {0.0, ".00"}, {1234.5, "1234.50"}, {2.005, "2.01"}})
    EXPECT_EQ(issmap::ValorTexto(v), t) << v;
}

TEST_P(NFSeISSMap, TheAnswerCodesAndTheChecks) {
  struct TCaso {
    const char* corpo;
    const char* codigo;
    const char* descricao;
  };
  // A code in the catalogue brings its own text. An unknown one keeps its number with the general
  // text, and an answer without a code gets the same text under an empty code. An answer that is
  // not XML ends in X999.
  const TCaso casos[] = {
      {"<retorno><codigo>205</codigo></retorno>", "205", "Senha Incorreta ou Inválida"},
      {"<retorno><codigo>211</codigo></retorno>", "211", "Código de erro não catalogado"},
      {"<retorno><mensagem>x</mensagem></retorno>", "", "Código de erro não catalogado"},
      {"Servidor fora do ar", "X999", ""},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /ws/teste/enviar/1234", Rota(k.corpo)}});
    const auto& e = Enviar(1);
    EXPECT_FALSE(e.Sucesso) << k.corpo;
    ASSERT_EQ(e.Erros().Count(), 1) << k.corpo << Erros(e);
    EXPECT_EQ(e.Erros()[0].Codigo, k.codigo) << k.corpo;
    // An empty description in the table means that the text is not compared.
    if (*k.descricao) EXPECT_EQ(e.Erros()[0].Descricao, k.descricao);
  }
  // Two notes: X003 with the maximum 1.
  const auto& e = Enviar(2);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X003");
  EXPECT_NE(e.Erros()[0].Descricao.find("máximo de 1 DPS) excedido. Quantidade atual: 2"), std::string::npos);
  c_->ConsultarNFSePorRps("15", "", "");
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X127");
  TInfCancelamento canc;
  // Cancelling with nothing filled in has to give exactly one error.
  c_->CancelarNFSe(canc);
  ASSERT_EQ(c_->WebService().CancelaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, "X102");
  // Production sends to /novo/enviar/.
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  // A new component, because the production address is given through ProRecepcionar in Params; it
  // points to the double as well.
  c_ = Componente(mock_->Url("/ws"), {}, "Params=CodigoCidade:1234\nProRecepcionar=" + mock_->Url("/ws") + "\n");
  // The environment belongs to the component, so it has to be set after the replacement above.
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  mock_->Cenario({{"POST /ws/novo/enviar/1234", Codigo("100")}});
  EXPECT_TRUE(Enviar(1).Sucesso) << Erros(c_->WebService().Emite);
}

TEST_P(NFSeISSMap, TheNoteAndRpsDocumentsAreRead) {
  // Makes ";" stand for a line break, which is how "a;b" is read as two lines below.
  c_->Provider()->ConfigGeral().QuebradeLinha = ";";
  // The link is escaped twice: XML parsing leaves "&amp;" in it, and the reader has to undo that
  // second layer. HORACANCEL is left empty so that the cancellation is read without a time.
  const std::string nota =
      "<NOTA><COD>77</COD><LINK>https://m.test/?a=1&amp;amp;b=2</LINK><SEQUENCIA>15</SEQUENCIA><RPS>CV</RPS>"
      "<MESCOMP>3</MESCOMP><ANOCOMP>2024</ANOCOMP><DATA>05/03/2024</DATA><HORA>14:07:09</HORA>"
      "<DATACANCEL>06/03/2024</DATACANCEL><HORACANCEL></HORACANCEL><MOTIVOCANCEL>Erro</MOTIVOCANCEL>"
      "<PRESTSUPERSIMP>S</PRESTSUPERSIMP><OBSSERVICO>a;b</OBSSERVICO><RETIDO>X</RETIDO>"
      "<VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS><RETENCAO>3.00</RETENCAO><PIS>1.00</PIS><ICMS>2.00</ICMS>"
      "<PRESTNOMERAZAO>Prestador</PRESTNOMERAZAO><PRESTPREFIXODESC>Rua</PRESTPREFIXODESC><PRESTLOGDESC>A"
      "</PRESTLOGDESC><SERVICOS><SERVICO><QUANTIDADE>2</QUANTIDADE><VALOR>10.00</VALOR></SERVICO><SERVICO>"
      "<QUANTIDADE>1</QUANTIDADE><VALOR>5.00</VALOR></SERVICO></SERVICOS></NOTA>";
  TNFSe n;
  // Set before the reading, so that it shows whether the unknown "X" of RETIDO overwrites it.
  n.Servico.Valores.IssRetido = stRetencao;
  // Starts with the opposite kind, so the check passes only if the reader sets it.
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(nota, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.Link, "https://m.test/?a=1&b=2");
  // Made of month 3 and year 2024, with the first as its day.
  EXPECT_EQ(n.Competencia, dfe::EncodeDateTime(2024, 3, 1));
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);  // the reason alone marks it
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);  // "X" leaves it as it was
  // 100.00 of services less the 3.00 of RETENCAO; the PIS and ICMS amounts are not taken off.
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 97);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.OutrasRetencoes, 2);
  EXPECT_EQ(n.Prestador.NomeFantasia, "Prestador");
  // The prefix and the street are joined with a blank.
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua A");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, " ");  // prefix, blank, street, none given
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  // The total is worked out by the reader, 2 times 10.00, as the item gives only quantity and unit
  // value.
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorTotal, 20);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[1].ValorTotal, 5);

  TNFSe r;
  // tipo still says txmlNFSe from the reading above, so the reader has to change it for this root.
  ASSERT_TRUE(c_->Provider()->LerXML("<RPSX><SEQUENCIA>15</SEQUENCIA><RETIDO>s</RETIDO><CPFCNPJ>123</CPFCNPJ>"
                                     "<DATAVENCIMENTO>10/04/2024</DATAVENCIMENTO></RPSX>",
                                     r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.IdentificacaoRps.Numero, "15");
  // The match is exact, so the small "s" does not count. Unlike a NOTA, which leaves the field
  // alone on an unknown value, an RPSX sets it to stNormal.
  EXPECT_EQ(r.Servico.Valores.IssRetido, stNormal);  // only "S" is retained
  EXPECT_EQ(r.Vencimento, dfe::EncodeDateTime(2024, 4, 10));
}

TEST_P(NFSeISSMap, WholeNumbersAreTheIntegerOfTheirDigits) {
  struct TCaso {
    const char *situacao, *mes, *ano, *municipio;
    int situacaoLida, municipioLido;
    TDateTime competencia;
  };
  // Everything that is not a digit is dropped before the conversion: "-1" gives 1, "03a" gives 3,
  // "2.024" gives 2024 and "3550-308" gives 3550308. With no digits left the result is 0.
  const TCaso casos[] = {
      {"2", "3", "2024", "3550308", 2, 3550308, dfe::EncodeDateTime(2024, 3, 1)},
      {"-1", "03a", "2.024", "3550-308", 1, 3550308, dfe::EncodeDateTime(2024, 3, 1)},
      {"x", "", "2024", "", 0, 0, TDateTime{}},  // no month: no competence
  };
  for (const auto& k : casos) {
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(std::string("<NOTA><SITCOD>") + k.situacao + "</SITCOD><MESCOMP>" + k.mes +
                                           "</MESCOMP><ANOCOMP>" + k.ano + "</ANOCOMP><TOMMUNICIPIOCOD>" + k.municipio +
                                           "</TOMMUNICIPIOCOD></NOTA>",
                                       n, tipo, tratado))
        << k.situacao;
    EXPECT_EQ(n.Situacao, k.situacaoLida) << k.situacao;
    EXPECT_EQ(n.Servico.MunicipioIncidencia, k.municipioLido) << k.municipio;
    // The same element also fills this text field, which keeps it as written, hyphen included.
    EXPECT_EQ(n.Servico.CodigoMunicipio, k.municipio);
    EXPECT_EQ(n.Competencia, k.competencia) << k.mes << "/" << k.ano;
    TNFSe r;
    // The RPS reader takes its own SITUACAO element through the same rule.
    ASSERT_TRUE(c_->Provider()->LerXML(std::string("<RPSX><SITUACAO>") + k.situacao + "</SITUACAO></RPSX>", r, tipo,
                                       tratado));
    EXPECT_EQ(r.Situacao, k.situacaoLida) << k.situacao;
  }
}

TEST_P(NFSeISSMap, AnRpsGivesItsTakerAndAmounts) {
  TNFSe r;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  // The rate is written with a comma and the amounts with a point; the reader has to accept both.
  ASSERT_TRUE(c_->Provider()->LerXML(
      "<RPSX><CPFCNPJ>12345678000199</CPFCNPJ><RGIE>ISENTO</RGIE><NOMERAZAO>Tomador SA</NOMERAZAO>"
      "<NOMEFANTASIA>Tom</NOMEFANTASIA><MUNICIPIO>3550308</MUNICIPIO><BAIRRO>Centro</BAIRRO><CEP>01001000</CEP>"
      "<PREFIXO>Rua</PREFIXO><LOGRADOURO>Direita</LOGRADOURO><COMPLEMENTO>sala 2</COMPLEMENTO><NUMERO>10</NUMERO>"
      "<EMAIL>t@m.test</EMAIL><ALIQUOTAAPLICADA>2,5</ALIQUOTAAPLICADA><DEDUCAO>4.00</DEDUCAO>"
      "<IMPOSTO>1.50</IMPOSTO><RETENCAO>0.75</RETENCAO><PIS>0.65</PIS><COFINS>3.00</COFINS><INSS>1.10</INSS>"
      "<IR>1.50</IR><CSLL>1.00</CSLL></RPSX>",
      r, tipo, tratado));
  // In an RPSX the names without a prefix describe the taker, while a NOTA marks the parties with
  // PREST and TOM.
  const auto& t = r.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678000199");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(t.RazaoSocial, "Tomador SA");
  EXPECT_EQ(t.NomeFantasia, "Tom");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(t.Endereco.Bairro, "Centro");
  EXPECT_EQ(t.Endereco.CEP, "01001000");
  // The kind of street and its name stay in separate fields here, whereas the NOTA reader joins
  // them in one.
  EXPECT_EQ(t.Endereco.TipoLogradouro, "Rua");
  EXPECT_EQ(t.Endereco.Endereco, "Direita");
  EXPECT_EQ(t.Endereco.Complemento, "sala 2");
  EXPECT_EQ(t.Endereco.Numero, "10");
  EXPECT_EQ(t.Contato.Email, "t@m.test");
  const auto& v = r.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(v.ValorDeducoes, 4);
  EXPECT_DOUBLE_EQ(v.valorOutrasRetencoes, 1.5);
  // RETENCAO is the withheld ISS in an RPSX.
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 0.75);
  EXPECT_DOUBLE_EQ(v.ValorPis, 0.65);
  EXPECT_DOUBLE_EQ(v.ValorCofins, 3);
  EXPECT_DOUBLE_EQ(v.ValorInss, 1.1);
  EXPECT_DOUBLE_EQ(v.ValorIr, 1.5);
  EXPECT_DOUBLE_EQ(v.ValorCsll, 1);
}

}  // namespace
}  // namespace quinvo::nfse
