// Barueri against the loopback double (SOAP 1.2): the fixed-width RPS file,
// its Base64 inside the send message, the batch state, the returned file with
// its NFS-e or its error codes, the NFS-e of services taken, the
// cancellation file. Leaves test-output/nfse-providers/issbarueri/
// (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/text/win1252.h"
#include "nfse/providers/issBarueri.h"
#include "nfse/providers/tests/own_layout_fixture.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// A line of the given length with texts placed at their 1-based positions.
std::string Posicoes(size_t tamanho, std::initializer_list<std::pair<size_t, std::string>> campos) {
  // Positions count from 1, so the place p starts at index p - 1. As many characters are replaced
  // as are written, so the line keeps its length while the fields fit inside it: {2, "000002"}
  // fills indexes 1 to 6 of a record. A field that runs past the end makes the line longer, a
  // position 0 throws, and where two fields overlap the later one wins. Lengths are in bytes, so
  // an accented letter in UTF-8 takes two places.
  std::string l(tamanho, ' ');
  for (const auto& [p, t] : campos) l.replace(p - 1, t.size(), t);
  return l;
}

// Splits at CR LF. A break at the very end opens no extra line, so "a\r\nb\r\n" gives two lines
// and an empty text gives none, while an empty line in the middle is kept. The record counts in
// the tests below rest on this.
std::vector<std::string> LinhasDe(const std::string& t) {
  std::vector<std::string> r;
  for (size_t a = 0; a < t.size();) {
    const size_t b = t.find("\r\n", a);
    r.push_back(t.substr(a, b - a));
    // With no further break b is npos; substr has already taken the rest of the text, and moving a
    // to the end stops the loop instead of letting npos + 2 wrap round to the start.
    a = b == std::string::npos ? t.size() : b + 2;
  }
  return r;
}

// Fills the RPS that most of the expected records are cut from, so a change here moves many
// literals. The value 1234.5 must show as 123450 cents, the IR of 10 marked as withheld brings a
// record 3, the description has a line break to fold, and the name has an accent and an "&" that
// must reach the text file unescaped.
void Nota(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = n.DataEmissao = dfe::EncodeDateTime(2024, 5, 31, 14, 30, 15);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Servico.CodigoTributacaoMunicipio = "0102";
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2";
  n.Servico.Valores.ValorServicos = 1234.5;
  n.Servico.Valores.ValorIr = 10;
  n.Servico.Valores.RetidoIr = snSim;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Tomador.RazaoSocial = "João & Cia";
  n.Tomador.Endereco.CodigoPais = 1058;
}

class NFSeBarueri : public ::testing::Test {
 protected:
  // The order matters: the double comes first, because the services text needs its addresses and
  // the component its certificate. The municipality is chosen last, once the issuer is filled, and
  // the two assertions then prove that it selected this provider. A fatal failure here keeps the
  // test body from running with a null provider.
  void SetUp() override {
    caso_ = std::make_unique<TCasoProprio>("issbarueri", TesteComeca("ABatch"));
    mock_ = &caso_->Mock();
    // The services table of one municipality, in INI form. The first address receives the SOAP
    // calls and the second serves the NFS-e by link; both are the homologation ones and point at
    // the double. The PMB004 of Params is the text found again after the registration in the first
    // record of a sent file.
    const std::string servicos = "[3505708]\nNome=Barueri\nUF=SP\nProvedor=ISSBarueri\nVersao=1.00\nParams=PMB004:\n"
                                 "HomRecepcionar=" + mock_->Url("/nfeservice/wsrps.asmx") + "\nHomLinkURL=" +
                                 mock_->Url("/nfe/xmlNFe.ashx") + "\n";
    c_ = NovoComponente(servicos, caso_->Pasta() / "docs", mock_->Ca());
    c_->Configuracoes().Arquivos().SetPathSalvar((caso_->Pasta() / "requests").string());
    auto& e = c_->Configuracoes().Geral().Emitente;
    e.CNPJ = "11222333000181";
    e.InscMun = "12345";
    CredenciaisFalsas(e);
    c_->Configuracoes().Geral().SetCodigoMunicipio(3505708);
    ASSERT_NE(c_->Provider(), nullptr);
    ASSERT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderISSBarueri");
  }
  void TearDown() override {
    // The component goes before the case that owns the double it talks to. After the second reset
    // mock_ points to nothing, so it must not be used from here on.
    c_.reset();
    caso_.reset();
  }
  // GerarXml gives this provider's fixed-width text in spite of its name. The check is an EXPECT
  // because an ASSERT returns without a value and cannot stand in a function that returns a
  // string.
  std::string Texto(TNFSe& n) {
    std::string txt, alertas;
    EXPECT_TRUE(c_->Provider()->GerarXml(n, txt, alertas));
    return txt;
  }
  // Wraps an answer in the SOAP 1.2 envelope under the names op + "Response" and op + "Result".
  // The result goes in unescaped, so it must be a well-formed XML fragment, and op must name the
  // operation that the component is going to call.
  json Rota(const std::string& op, const std::string& resultado) {
    return RotaSemCertificado("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + op +
                                  "Response xmlns=\"http://www.barueri.sp.gov.br/nfe\"><" + op + "Result>" + resultado +
                                  "</" + op + "Result></" + op + "Response></soap:Body></soap:Envelope>",
                              "application/soap+xml");
  }
  // The file of a send message.
  static std::string Arquivo(const std::string& mensagem) {
    // The 18 is the length of the opening tag, so the cut starts at the first Base64 character and
    // ends before the closing tag. The message must hold the element, and its content must decode,
    // since the result is dereferenced unchecked.
    const size_t a = mensagem.find("<ArquivoRPSBase64>") + 18;
    return *crypto::Base64Decode(mensagem.substr(a, mensagem.find("</ArquivoRPSBase64>") - a));
  }

  // Declared before the component, so that destruction in reverse order would also end the
  // component first.
  std::unique_ptr<TCasoProprio> caso_;
  // Borrowed from caso_, which owns the double; valid between SetUp and TearDown.
  TMockNFSe* mock_ = nullptr;
  std::unique_ptr<TFiscNFSeX> c_;
};

// One RPS without a batch: its records come without the file's header and trailer. The checks cut
// record 2 at 0-based indexes, one less than the layout's positions. After the name every index is
// one higher again, because "ã" takes two bytes: the description at position 971 is read at index
// 971 and not 970.
TEST_F(NFSeBarueri, AnRpsIsOneRecordOfItsWidthWithItsOtherValuesAndComplements) {
  TNFSe n;
  Nota(n, "15");
  const auto linhas = LinhasDe(Texto(n));
  ASSERT_EQ(linhas.size(), 4u);  // 2, 3 ("01"), 4, 5
  const std::string& r2 = linhas[0];
  EXPECT_EQ(r2.size(), 1971u);  // 1970 characters, "ã" of two bytes
  // Read from the left: record type 2, "RPS" in five places, the series A and its blanks, the
  // number 15 in ten digits at index 15, the date, the time, and at index 39 the status E, which
  // becomes C in a cancellation.
  EXPECT_EQ(r2.substr(0, 40), "2RPS  A        000000001520240531143015E");
  EXPECT_EQ(r2.substr(242, 11), "0102     12");
  // The quantity in six digits, then the unit value in fifteen digits of cents without a
  // separator: 1234.5 gives 000000000123450.
  EXPECT_EQ(r2.substr(457, 21), "000001000000000123450");
  // Starts with the total of the retentions, 10.00 as 1000 cents, and ends with the taker's
  // document set to the right in fourteen places, three blanks before the eleven digits of a CPF.
  EXPECT_EQ(r2.substr(483, 35), "000000000001000" "2" "105" "2" "1" "   12345678909");
  EXPECT_EQ(r2.substr(518, 13), "João & Cia  ");
  EXPECT_EQ(r2.substr(971, 16), "Linha 1|Linha 2 ");
  // Record 3 is its type, the retention code 01 and fifteen digits of cents: 1 + 2 + 15 = 18
  // characters.
  EXPECT_EQ(linhas[1], "301000000000001000");
  EXPECT_EQ(linhas[2].size(), 531u);
  EXPECT_EQ(linhas[3].size(), 697u);
  EXPECT_EQ(linhas[3].substr(0, 5), "5  0 ");

  struct Doc {
    // A taker's document as given, of a person, of a company or empty. An empty one changes both
    // indicators, and a CNPJ differs from a CPF in the second alone.
    const char* doc;
    const char* tipos;  // positions 499 and 504
  };
  for (const Doc& d : {Doc{"12345678909", "21"}, Doc{"11222333000181", "22"}, Doc{"", "11"}}) {
    n.Tomador.IdentificacaoTomador.CpfCnpj = d.doc;
    const std::string l = LinhasDe(Texto(n))[0];
    // The empty string in front makes this a concatenation; two chars added by themselves would
    // give an integer.
    EXPECT_EQ(std::string() + l[498] + l[503], d.tipos) << d.doc;
  }
  // Quantity: 1 for one item, the first's whole part for two.
  n.Servico.ItemServico.New().Quantidade = 3.7;
  EXPECT_EQ(LinhasDe(Texto(n))[0].substr(457, 6), "000001");
  n.Servico.ItemServico.New().Quantidade = 1;
  EXPECT_EQ(LinhasDe(Texto(n))[0].substr(457, 6), "000003");
  // A retention not withheld is no record 3, but counts in the total.
  n.Servico.Valores.RetidoIr = snNao;
  const auto sem = LinhasDe(Texto(n));
  // Records 2, 4 and 5 remain. ValorIr still holds 10, which is why the total below does not
  // change.
  EXPECT_EQ(sem.size(), 3u);
  EXPECT_EQ(sem[0].substr(483, 15), "000000000001000");
}

TEST_F(NFSeBarueri, ComplementaryRecordKeepsCountryAndMunicipalityCodesWhole) {
  // Country and municipality codes are written as they come: a longer code
  // moves the rest of record 4 instead of losing a digit.
  struct Caso {
    // The country takes three places: 1 is written as blanks, 32 as 032, and 1058 needs a fourth,
    // so the record grows from 531 to 532. The municipality is not padded once it has a value:
    // "35" instead of seven digits gives 531 - 5 = 526, while an empty one takes seven blanks and
    // keeps the width.
    int pais;
    const char *municipio, *inicio;
    size_t tamanho;
  } casos[] = {{1, "3505708", "41    3505708       ", 531},
               {32, "3505708", "41 0323505708       ", 531},
               {1058, "3505708", "41 10583505708       ", 532},
               {1, "35", "41    35       ", 526},
               {1, "", "41                  ", 531}};
  for (const Caso& c : casos) {
    TNFSe n;
    Nota(n, "15");
    n.Servico.CodigoPais = c.pais;
    n.Servico.CodigoMunicipio = c.municipio;
    // Index 2 is record 4 only because the note has one withheld retention, whose record 3 stands
    // at index 1.
    const std::string r4 = LinhasDe(Texto(n))[2];
    EXPECT_EQ(r4.substr(0, std::string(c.inicio).size()), c.inicio) << c.pais << " " << c.municipio;
    EXPECT_EQ(r4.size(), c.tamanho) << c.pais << " " << c.municipio;
  }
}

TEST_F(NFSeBarueri, TheDescriptionKeepsThirteenLinesOfAHundredCharacters) {
  // The long line has no break of its own, so it must be cut by width alone: 100, 100 and the 50
  // that are left.
  const std::string l250(250, 'x');
  std::string vinte;
  for (int i = 0; i < 20; ++i) vinte += "l" + std::to_string(i) + "\n";
  struct Caso {
    // The bar is the line separator in the record, so one typed by the user becomes a blank; kept,
    // it would come back as a line break when the file is read. The twenty short lines stop after
    // l12, the thirteenth, and no bar is left at the end.
    std::string entrada, saida;
  } casos[] = {{"Linha 1\r\nLinha 2", "Linha 1|Linha 2"},
               {"a|b", "a b"},
               {l250, std::string(100, 'x') + "|" + std::string(100, 'x') + "|" + std::string(50, 'x')},
               {vinte, "l0|l1|l2|l3|l4|l5|l6|l7|l8|l9|l10|l11|l12"},
               {"", ""}};
  for (const auto& k : casos) EXPECT_EQ(barueri::QuebrarDiscriminacao(k.entrada, 100), k.saida) << k.entrada;
}

TEST_F(NFSeBarueri, ACancelledRpsIsAWholeFileAndTheCancellationSendsIt) {
  // The protocol has slashes and dots in it on purpose of the check below: it must reach the
  // result unchanged.
  mock_->Cenario({{"POST /nfeservice/wsrps.asmx",
                   Rota("NFeLoteEnviarArquivo", "<ProtocoloRemessa>ENV99/../x</ProtocoloRemessa>")}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  Nota(n, "15");
  n.Numero = "4711";
  TInfCancelamento i;
  // The same number as the note in the list, whose RPS data make up the cancellation file.
  i.NumeroNFSe = "4711";
  i.CodCancelamento = "1";
  i.MotCancelamento = "Erro de digitação";
  c_->CancelarNFSe(i);
  const auto& r = c_->WebService().CancelaNFSe;
  ASSERT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.Protocolo, "ENV99/../x");  // the answer's protocol as given
  EXPECT_NE(r.ArquivoEnvio.find("<NomeArquivoRPS>Rps-Canc-4711.txt</NomeArquivoRPS>"), std::string::npos);
  const auto linhas = LinhasDe(Arquivo(r.ArquivoEnvio));
  // Header, records 2 to 5 of the one note, and trailer: 1 + 4 + 1.
  ASSERT_EQ(linhas.size(), 6u);
  // Type 1, the registration 12345 in seven places and PMB004 make 14 characters; the eleven of
  // the remittance number that follow bring the header to 25.
  EXPECT_EQ(linhas[0].substr(0, 14), "112345  PMB004");
  EXPECT_EQ(linhas[0].size(), 25u);
  // With reason 1 the place of the RPS number is zeros. The test repeats the cut further down with
  // reason 03, where the 15 stays.
  EXPECT_EQ(linhas[1].substr(15, 10), "0000000000");
  // The status C, the reason "1" filled to 01, and the NFS-e number in seven digits: C + 01 +
  // 0004711.
  EXPECT_EQ(linhas[1].substr(39, 10), "C010004711");
  EXPECT_EQ(linhas[1].substr(54, 28), "20240531Erro de digitacao   ");  // the component folds the reason's accents
  // The trailer counts the file's lines, itself included, then gives the totals of services and
  // retentions in cents. Here the count 6 is followed by blanks, unlike the batch's trailer, where
  // it is filled with zeros on the left.
  EXPECT_EQ(linhas[5], "96      " "000000000123450" "000000000001000");
  // Reason 03 keeps the RPS number.
  TNFSe s;
  Nota(s, "15");
  s.StatusRps = srCancelado;
  s.CodigoCancelamento = "03";
  // A cancelled RPS comes out of GerarXml as a whole file with its header, so record 2 is at index
  // 1 here and not at 0.
  EXPECT_EQ(LinhasDe(Texto(s))[1].substr(15, 10), "0000000015");

  TInfCancelamento vazio;
  c_->CancelarNFSe(vazio);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros().Count(), 3);  // X108, X109, X110 together
}

// Follows one batch through its whole life: send, state, download of the return file, and the
// NFS-e fetched by link. The return file's record 2 feeds the last step, so its code ABC123 and
// document 12345678909 must match the address given to the double below.
TEST_F(NFSeBarueri, ABatchGoesAsOneFileAndItsStateAndReturnFileComeBack) {
  // The file comes in WIN1252: an accented series keeps the positions after it.
  std::string r2 = Posicoes(1678, {{1, "2"}, {2, "A"}, {7, "000321"}, {13, "20240531"}, {21, "101112"},
                                   {27, "ABC123"}, {51, "A"}, {55, "15"}, {65, "1"}, {66, "S"}, {67, "E"},
                                   {94, "12345678909"}, {108, "Cliente"}, {629, "um|dois"},
                                   {1629, "ID-321"}});
  // The record is laid out with a plain A and the accent put in afterwards. In UTF-8 the line is
  // then one byte too long, and the conversion to WIN1252 makes it one byte again, with each later
  // field at its position. Placed directly by Posicoes, the two bytes would have covered a blank
  // and the later fields would end up one place early.
  r2.replace(1, 1, "Á");
  const std::string r3 = Posicoes(95, {{1, "3"}, {2, "000002"}, {8, "Servico"}, {68, "0102"},
                                       {77, "000000000015000"}, {92, "0250"}});
  const std::string retorno = "112345  PMB00420240531123 RETORNO\r\n" + r2 + "\r\n" + r3 + "\r\n9\r\n";
  // The element names differ from those of the query of services taken, and the note must be read
  // all the same. The cancellation block is present but its date is empty, which must leave the
  // note as a normal one.
  const std::string nfse = "<ConsultarNfeServPrestadoResposta><ListaNfeServPrestado><CompNfeServPrestado>"
                           "<NfeServPrestado><InfNfeServPrestado><NumeroNfe>321</NumeroNfe><CodigoVerificacao>ABC123"
                           "</CodigoVerificacao><DataEmissao>2024-05-31T10:11:12</DataEmissao>"
                           "<DeclaracaoServicoPrestado><InfDeclaracaoServicoPrestado><Competencia>2024-05-01</Competencia><Rps><IdentificacaoRps><Numero>15"
                           "</Numero><Serie>A</Serie></IdentificacaoRps><DataEmissao>2024-05-31T10:00:00</DataEmissao>"
                           "</Rps></InfDeclaracaoServicoPrestado></DeclaracaoServicoPrestado><CancelamentoNFe>"
                           "<DataCancelamento></DataCancelamento></CancelamentoNFe></InfNfeServPrestado>"
                           "</NfeServPrestado></CompNfeServPrestado></ListaNfeServPrestado>"
                           "</ConsultarNfeServPrestadoResposta>";
  // One address answers three operations, so the name after the "@" tells their routes apart. The
  // file is converted to WIN1252 before the Base64, and the decoded bytes must be read in that
  // encoding.
  mock_->Cenario(
      {{"POST /nfeservice/wsrps.asmx@NFeLoteEnviarArquivo",
        Rota("NFeLoteEnviarArquivo", "<ListaMensagemRetorno><Codigo>OK200</Codigo></ListaMensagemRetorno>"
                                     "<ProtocoloRemessa>ENV123</ProtocoloRemessa>")},
       {"POST /nfeservice/wsrps.asmx@NFeLoteStatusArquivo",
        Rota("NFeLoteStatusArquivo", "<ListaNfeArquivosRPS><DataEnvioArq>2024-05-31T10:00:00</DataEnvioArq>"
                                     "<CodigoRemessa>20240531123</CodigoRemessa><NomeArqRetorno>RET123.TXT"
                                     "</NomeArqRetorno><SituacaoArq>7</SituacaoArq></ListaNfeArquivosRPS>")},
       {"POST /nfeservice/wsrps.asmx@NFeLoteBaixarArquivo",
        Rota("NFeLoteBaixarArquivo", "<ArquivoRPSBase64>" + crypto::Base64Encode(dfe::texto::Utf8ParaWin1252(retorno)) +
                                         "</ArquivoRPSBase64>")},
       {"GET /nfe/xmlNFe.ashx?codigoautenticidade=ABC123&numdoc=12345678909", RotaSemCertificado(nfse, "text/xml")}});
  c_->NotasFiscais().Clear();
  Nota(c_->NotasFiscais().New().NFSe(), "15");
  Nota(c_->NotasFiscais().New().NFSe(), "16");
  // The later steps are asked for one by one below, so the send is checked on its own.
  c_->Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "ENV123");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(c_->NotasFiscais().Items(i).NFSe().NumeroLote, "1") << "a note without a batch goes in this one";
  const std::string remessa = c_->NotasFiscais().Items(0).NFSe().IdentificacaoRemessa;
  // The same eleven characters must appear in the file's name and in its header, which ties the
  // answer to the batch; both are checked below.
  ASSERT_EQ(remessa.size(), 11u);
  EXPECT_NE(e.ArquivoEnvio.find("<NFeLoteEnviarArquivo xmlns=\"http://www.barueri.sp.gov.br/nfe\"><InscricaoMunicipal>"
                                "12345</InscricaoMunicipal><CPFCNPJContrib>11222333000181</CPFCNPJContrib>"
                                "<NomeArquivoRPS>Rps-0" + remessa + ".txt</NomeArquivoRPS><ApenasValidaArq>false"
                                "</ApenasValidaArq><ArquivoRPSBase64>"),
            std::string::npos)
      << e.ArquivoEnvio;
  // Each RPS is filed in the provider's receipt format: a text file, named so.
  const std::string rps = c_->NotasFiscais().Items(0).NomeArqRps;
  EXPECT_EQ(std::filesystem::path(rps).extension(), ".txt") << rps;
  // Binary mode keeps the CR LF of the file as written on a platform that would translate it.
  std::ifstream arquivoRps(rps, std::ios::binary);
  const std::string textoRps((std::istreambuf_iterator<char>(arquivoRps)), std::istreambuf_iterator<char>());
  EXPECT_EQ(textoRps.rfind("2RPS  A", 0), 0u) << textoRps.substr(0, 60);
  const auto linhas = LinhasDe(Arquivo(e.ArquivoEnvio));
  // A header, four records for each of the two notes, and a trailer: 1 + 2 x 4 + 1.
  ASSERT_EQ(linhas.size(), 10u);
  EXPECT_EQ(linhas[0], "112345  PMB004" + remessa);
  // Ten lines in seven digits after the type 9, then both notes added up: 2 x 1234.50 is 246900
  // cents and 2 x 10.00 is 2000.
  EXPECT_EQ(linhas[9], "90000010" "000000000246900" "000000000002000");
  // SOAP 1.2 carries the action as a parameter of the content type, so it is looked for there and
  // not in a header of its own.
  const auto pedido = mock_->Pedidos().at(0);
  EXPECT_NE(pedido["content_type"].get<std::string>().find("action=\"http://www.barueri.sp.gov.br/nfe/"
                                                          "NFeLoteEnviarArquivo\""),
            std::string::npos);
  // The message travels as text inside CDATA, so its tags need no escaping in the envelope.
  EXPECT_NE(pedido["body"].get<std::string>().find("<nfe:NFeLoteEnviarArquivo><nfe:VersaoSchema>1</nfe:VersaoSchema>"
                                                   "<nfe:MensagemXML><![CDATA[<NFeLoteEnviarArquivo"),
            std::string::npos);

  // The number is given bare, and the message must carry it with the ENV prefix.
  c_->ConsultarSituacao("123");
  const auto& s = c_->WebService().ConsultaSituacao;
  ASSERT_TRUE(s.Sucesso) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
  EXPECT_NE(s.ArquivoEnvio.find("<ProtocoloRemessa>ENV123</ProtocoloRemessa>"), std::string::npos);
  // The answer's state is 7, a code the converter below does not know; this is the caption such a
  // state ends with.
  EXPECT_EQ(s.DescSituacao, "Aguardando Processamento");
  // The provider's converters of the batch state: the municipality's codes and captions.
  {
    IFiscNFSeXProvider& p = *c_->Provider();
    bool ok = false;
    EXPECT_EQ(p.StrToSituacaoLoteRps(ok, "1"), sLoteImportado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.SituacaoLoteRpsToDescr(sLoteImportado), "Arquivo Importado");
    EXPECT_EQ(p.StrToSituacaoLoteRps(ok, "-1"), sLoteEmProcessamento);
    EXPECT_EQ(p.SituacaoLoteRpsToDescr(sLoteProcessadoErro), "Arquivo com Erros");
    // An unknown code clears ok but still returns a state, so a caller has to look at ok to tell
    // it from a real answer.
    EXPECT_EQ(p.StrToSituacaoLoteRps(ok, "7"), sLoteNaoProcessado);
    EXPECT_FALSE(ok);
    // A state without a caption of the municipality gives an empty text, not an error.
    EXPECT_EQ(p.SituacaoLoteRpsToDescr(sLoteProcessadoSucesso), "");
    EXPECT_EQ(p.SituacaoLoteRpsToStr(sLoteValidado), "0");
  }
  // A state query hands back the name of the return file as its protocol, and that name is what
  // the batch query downloads.
  EXPECT_EQ(s.Protocolo, "RET123.TXT");

  // The ENV protocol is turned into the name RET123.TXT for the download. The batch result is then
  // filled from record 2, and the note in the list from the XML behind the link.
  c_->ConsultarLoteRps("ENV123");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << (l.Erros().Count() ? l.Erros()[0].Descricao : "");
  EXPECT_NE(l.ArquivoEnvio.find("<NomeArqRetorno>RET123.TXT</NomeArqRetorno>"), std::string::npos);
  EXPECT_EQ(l.NumeroRps, "15");
  EXPECT_EQ(l.SerieNota, "Á");
  // Zeros kept as the file has them; the note itself shows 321 below because its number comes from
  // the XML. The date of this result joins positions 13 and 21.
  EXPECT_EQ(l.NumeroNota, "000321");
  EXPECT_EQ(l.Protocolo, "ABC123");
  EXPECT_EQ(l.Data, (dfe::EncodeDateTime(2024, 5, 31, 10, 11, 12)));
  EXPECT_EQ(l.idNota, "ID-321");
  const TNFSe& lida = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(lida.Numero, "321");  // from the NFS-e fetched by its link
  EXPECT_EQ(lida.SituacaoNfse, snNormal);
  EXPECT_FALSE(lida.NfseCancelamento.Sucesso);
}

// A refused send reports the list's one message, whatever entries follow it.
TEST_F(NFSeBarueri, ARefusedSendReportsTheAnswersOneMessage) {
  // The list has its own E10 and two nested entries, E11 and E12. One error must come out, with
  // the code, text and correction that stand directly under the list.
  mock_->Cenario({{"POST /nfeservice/wsrps.asmx@NFeLoteEnviarArquivo",
                   Rota("NFeLoteEnviarArquivo",
                        "<ListaMensagemRetorno><Codigo>E10</Codigo><Mensagem>Arquivo inválido</Mensagem>"
                        "<Correcao>Reenvie</Correcao><MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outra</Mensagem>"
                        "</MensagemRetorno><MensagemRetorno><Codigo>E12</Codigo></MensagemRetorno>"
                        "</ListaMensagemRetorno>")}});
  c_->NotasFiscais().Clear();
  Nota(c_->NotasFiscais().New().NFSe(), "15");
  c_->Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "E10");
  EXPECT_EQ(e.Erros()[0].Descricao, "Arquivo inválido");
  EXPECT_EQ(e.Erros()[0].Correcao, "Reenvie");
}

// The list's own code and message make the one entry: a list without a code
// is still an error (its entries are not read), only "OK200" is none.
TEST_F(NFSeBarueri, TheMessageListIsOneEntryUnlessItsCodeIsOk200) {
  struct Caso {
    // A list and the number of errors it must give. The answer brings a protocol in all three
    // cases, so it is the list alone that turns success into failure.
    const char* lista;
    int erros;
  } casos[] = {{"<ListaMensagemRetorno><MensagemRetorno><Codigo>E11</Codigo></MensagemRetorno></ListaMensagemRetorno>", 1},
               {"<ListaMensagemRetorno><Codigo>OK200</Codigo></ListaMensagemRetorno>", 0},
               {"", 0}};
  for (const Caso& k : casos) {
    mock_->Cenario({{"POST /nfeservice/wsrps.asmx@NFeLoteEnviarArquivo",
                     Rota("NFeLoteEnviarArquivo", std::string(k.lista) + "<ProtocoloRemessa>ENV1</ProtocoloRemessa>")}});
    c_->NotasFiscais().Clear();
    Nota(c_->NotasFiscais().New().NFSe(), "15");
    c_->Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    c_->Emitir("1", meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    // Fatal, because the first error is indexed two lines further down.
    ASSERT_EQ(e.Erros().Count(), k.erros) << k.lista;
    EXPECT_EQ(e.Sucesso, k.erros == 0) << k.lista;
    // The code is empty and not E11: the nested entry does not lend its code to the list.
    if (k.erros) EXPECT_EQ(e.Erros()[0].Codigo, "") << k.lista;
  }
}

// The NFS-e's ISO dates must read: a note without its issue date, or with
// one whose parts are not numbers, fails its loading with the connection error.
TEST_F(NFSeBarueri, AnNfseWhoseDateDoesNotReadIsAnError) {
  // First a note without the date element, then one whose month is "0A". Both must end in one X999
  // and not in a note with a made-up date.
  for (const char* data : {"", "<DataEmissao>2024-0A-31T10:00:00</DataEmissao>"}) {
    mock_->Cenario({{"POST /nfeservice/wsrps.asmx",
                     Rota("ConsultaNFeRecebidaPeriodo", std::string("<ListaNfe><CompNfe><Nfe><InfNFe><NumeroNfe>1"
                                                                    "</NumeroNfe>") +
                                                            data + "</InfNFe></Nfe></CompNfe></ListaNfe>")}});
    TInfConsultaNFSe i;
    // This kind of query is what leads to ConsultaNFeRecebidaPeriodo, the operation the route
    // answers for.
    i.tpConsulta = tcServicoTomado;
    c_->ConsultarNFSeGenerico(i);
    const auto& r = c_->WebService().ConsultaNFSe;
    EXPECT_FALSE(r.Sucesso) << data;
    ASSERT_EQ(r.Erros().Count(), 1) << data;
    EXPECT_EQ(r.Erros()[0].Codigo, "X999") << data;
  }
}

// Without an address for the environment nothing is sent: the query ends in
// the connection error that names the environment.
TEST_F(NFSeBarueri, WithoutAnAddressTheQueryIsNotSent) {
  // Replaces the component built in SetUp, while the double stays. The services text is the same
  // without its two addresses, and the municipality must be chosen again because the new component
  // starts unconfigured.
  c_ = NovoComponente("[3505708]\nNome=Barueri\nUF=SP\nProvedor=ISSBarueri\nVersao=1.00\nParams=PMB004:\n",
                      caso_->Pasta() / "docs", mock_->Ca());
  c_->Configuracoes().Geral().SetCodigoMunicipio(3505708);
  // The message is built before the address is found missing, so ArquivoEnvio can be checked
  // although nothing leaves. The "&" in the protocol must come out as "&amp;" after the ENV
  // prefix.
  c_->ConsultarSituacao("1&2");
  const auto& s = c_->WebService().ConsultaSituacao;
  // The message is well-formed XML whatever the protocol holds.
  EXPECT_NE(s.ArquivoEnvio.find("<ProtocoloRemessa>ENV1&amp;2</ProtocoloRemessa>"), std::string::npos) << s.ArquivoEnvio;
  ASSERT_EQ(s.Erros().Count(), 1);
  EXPECT_EQ(s.Erros()[0].Codigo, "X999");
  EXPECT_EQ(s.Erros()[0].Descricao, "Erro de Conexão: ERR_SEM_URL");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

// A returned file of one record, ended by its CR LF, holds no note record:
// the batch query ends with the connection error, not with a success.
TEST_F(NFSeBarueri, AReturnedFileOfOneRecordEndedByItsLineBreakIsAnError) {
  // The state names a return file as usual, but the file is just the 25 characters of the header
  // and a line break. It has neither a note nor an error code to report, so the failure has to
  // come from its missing records.
  mock_->Cenario(
      {{"POST /nfeservice/wsrps.asmx@NFeLoteStatusArquivo",
        Rota("NFeLoteStatusArquivo", "<ListaNfeArquivosRPS><DataEnvioArq>2024-05-31T10:00:00</DataEnvioArq>"
                                     "<CodigoRemessa>20240531123</CodigoRemessa><NomeArqRetorno>RET123.TXT"
                                     "</NomeArqRetorno><SituacaoArq>7</SituacaoArq></ListaNfeArquivosRPS>")},
       {"POST /nfeservice/wsrps.asmx@NFeLoteBaixarArquivo",
        Rota("NFeLoteBaixarArquivo",
             "<ArquivoRPSBase64>" + crypto::Base64Encode("112345  PMB00420240531123\r\n") + "</ArquivoRPSBase64>")}});
  c_->ConsultarSituacao("123");
  c_->ConsultarLoteRps("ENV123");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_FALSE(l.Sucesso);
  ASSERT_EQ(l.Erros().Count(), 1);
  EXPECT_EQ(l.Erros()[0].Codigo, "X999");
}

TEST_F(NFSeBarueri, TheReturnedFileNamesItsErrorsAndItsNotesAreRead) {
  struct Caso {
    // Error codes follow the 1970 characters of a record, and replacing the first character sets
    // the record type without changing that length. Semicolons and blanks separate the codes and
    // quotes are taken off. A tail of the single character 9 gives no code, nor does a record of
    // type 6.
    std::string linha;
    std::vector<std::string> codigos;
  } casos[] = {{std::string(1970, 'x').replace(0, 1, "2") + "204;213", {"204", "213"}},
               {std::string(1970, 'x').replace(0, 1, "2") + "\"950\" 999", {"950", "999"}},
               {std::string(1970, 'x').replace(0, 1, "2") + "9", {}},
               // A separator inside quotes stays in its code; empty codes are dropped.
               {std::string(1970, 'x').replace(0, 1, "3") + " \"30 1\";;302  ", {"30 1", "302"}},
               {std::string(1970, 'x').replace(0, 1, "6") + "204", {}}};
  for (const auto& k : casos) EXPECT_EQ(barueri::CodigosDaLinha(k.linha), k.codigos) << k.linha.substr(1970);
  bool ok = true;
  EXPECT_EQ(TFiscNFSeProviderISSBarueri::CodigoErroToDescricao(TFiscNFSeProviderISSBarueri::StrToCodigoErro(ok, "204")),
            "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999");
  EXPECT_EQ(TFiscNFSeProviderISSBarueri::CodigoErroToCorrecao(TFiscNFSeProviderISSBarueri::StrToCodigoErro(ok, "213")),
            "Informar o Código Especificado: 01 para Extravio / 02 para Dados Incorretos / 03 para Substituição");
  // This code is not in the table, so the conversion clears ok, which started as true, and the
  // description falls back to a fixed text.
  EXPECT_EQ(TFiscNFSeProviderISSBarueri::CodigoErroToDescricao(TFiscNFSeProviderISSBarueri::StrToCodigoErro(ok, "950")), "Desconhecido");
  EXPECT_FALSE(ok);
  // The converted value is not the code's own number, so it must not be shown to a user as the
  // code.
  EXPECT_EQ(TFiscNFSeProviderISSBarueri::StrToCodigoErro(ok, "901"), 132);
  struct Nome {
    // What the user gives, the protocol sent in a state query, and the file asked for in a
    // download. "123" and "ENV123" lead to the same pair. A name that already begins with RET is
    // kept for the download, down to its lower-case extension, and merely gets ENV in front for
    // the state.
    const char *protocolo, *situacao, *retorno;
  };
  for (const Nome& n : {Nome{"123", "ENV123", "RET123.TXT"}, Nome{"ENV123", "ENV123", "RET123.TXT"},
                        Nome{"RET123.txt", "ENVRET123.txt", "RET123.txt"}}) {
    EXPECT_EQ(barueri::ProtocoloSituacao(n.protocolo), n.situacao);
    EXPECT_EQ(barueri::ArquivoRetorno(n.protocolo), n.retorno);
  }

  // A returned file read into a note.
  const std::string texto =
      "112345  PMB004X\r\n" +
      Posicoes(1678, {{1, "2"}, {7, "000321"}, {13, "20240531"}, {51, "A"}, {55, "15"}, {66, "S"}, {67, "C"},
                      {68, "20240601"}, {629, "um|dois"}}) +
      "\r\n" + Posicoes(95, {{1, "4"}, {2, "VN"}, {4, "000000000000500"}}) + "\r\n" +
      Posicoes(95, {{1, "3"}, {2, "000002"}, {8, "Servico"}, {77, "000000000015000"}, {92, "0250"}}) + "\r\n" +
      Posicoes(18, {{1, "4"}, {2, "01"}, {4, "000000000000700"}});
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(texto, n, tipo, tratado));
  // Position 21 is blank here, so the date has no time and reads as midnight.
  EXPECT_EQ(n.DataEmissao, (dfe::EncodeDateTime(2024, 5, 31)));
  // Position 66 holds S, the mark for tax withheld; position 67 holds C with the cancellation date
  // after it, which gives the two checks that follow.
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);
  EXPECT_EQ(n.Servico.Discriminacao, "um\r\ndois");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);  // the "VN" before any item is skipped
  const auto& item = n.Servico.ItemServico.Items(0);
  EXPECT_DOUBLE_EQ(item.ValorUnitario, 150);
  // Two units of 150.00. The 500 of the skipped "VN" record must not replace this total. The rate
  // 0250 reads as 2.5 and the retention 700 as 7.
  EXPECT_DOUBLE_EQ(item.ValorTotal, 300);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 7);

  // The return file with error codes: one error per code, no note.
  const std::string erro = "112345  PMB00420240531123\r\n" + std::string(1970, ' ').replace(0, 1, "2") + "204;213\r\n";
  mock_->Cenario({{"POST /nfeservice/wsrps.asmx",
                   Rota("NFeLoteBaixarArquivo", "<ArquivoRPSBase64>" + crypto::Base64Encode(erro) +
                                                    "</ArquivoRPSBase64>")}});
  // Emptied so that a count of zero at the end proves that the refused file added no note.
  c_->NotasFiscais().Clear();
  c_->ConsultarLoteRps("123");
  const auto& l = c_->WebService().ConsultaLoteRps;
  EXPECT_FALSE(l.Sucesso);
  ASSERT_EQ(l.Erros().Count(), 2);
  EXPECT_EQ(l.Erros()[1].Descricao, "Código do Motivo de Cancelamento Inválido");
  EXPECT_EQ(c_->NotasFiscais().Count(), 0);
}

// Two queries with the same filter: one answer with three notes, then one with a message and no
// notes. The second must clear the results of the first, or the errors would not start with E10.
TEST_F(NFSeBarueri, ServicesTakenLoadEveryNoteAndReportTheirMessageOnce) {
  std::string comps;
  for (const char* n : {"1", "2", "3"})
    comps += std::string("<CompNfe><Nfe><InfNFe><NumeroNfe>") + n +
             "</NumeroNfe><DataEmissao>2024-05-31T10:00:00</DataEmissao></InfNFe></Nfe></CompNfe>";
  mock_->Cenario({{"POST /nfeservice/wsrps.asmx",
                   Rota("ConsultaNFeRecebidaPeriodo", "<ListaNfe>" + comps + "</ListaNfe>")}});
  TInfConsultaNFSe i;
  i.tpConsulta = tcServicoTomado;
  i.CNPJTomador = "11222333000181";
  i.DataInicial = dfe::EncodeDateTime(2024, 5, 1);
  i.DataFinal = dfe::EncodeDateTime(2024, 5, 31);
  c_->ConsultarNFSeGenerico(i);
  const auto& r = c_->WebService().ConsultaNFSe;
  ASSERT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  // The page was not set in the query, so 1 is its default, and the CNPJ of the provider is left
  // out because none was given.
  EXPECT_NE(r.ArquivoEnvio.find("<CPFCNPJTomador>11222333000181</CPFCNPJTomador><DataInicial>2024-05-01"
                                "</DataInicial><DataFinal>2024-05-31</DataFinal><Pagina>1</Pagina>"),
            std::string::npos)
      << r.ArquivoEnvio;
  ASSERT_EQ(c_->NotasFiscais().Count(), 3);
  EXPECT_EQ(c_->NotasFiscais().Items(2).NFSe().Numero, "3");

  mock_->Cenario({{"POST /nfeservice/wsrps.asmx",
                   Rota("ConsultaNFeRecebidaPeriodo", "<ListaMensagemRetorno><Codigo>E10</Codigo><Mensagem>Sem notas"
                                                      "</Mensagem></ListaMensagemRetorno>")}});
  c_->ConsultarNFSeGenerico(i);
  // Two entries: the municipality's message, and the component's own error for an answer without
  // notes.
  ASSERT_EQ(c_->WebService().ConsultaNFSe.Erros().Count(), 2);  // E10 once, then no NFS-e
  EXPECT_EQ(c_->WebService().ConsultaNFSe.Erros()[0].Codigo, "E10");
  EXPECT_EQ(c_->WebService().ConsultaNFSe.Erros()[1].Codigo, "X203");
}

TEST_F(NFSeBarueri, RecordFiveCarriesTheRecipientOnlyByItsIndicator) {
  TNFSe n;
  Nota(n, "15");
  // A reference into n, so that what is set through d shows in the next record generated.
  auto& d = n.IBSCBS.dest;
  d.CNPJCPF = "12345678909";
  d.xNome = "Dest";
  d.ender.endNac.cMun = 3505708;
  d.ender.endNac.CEP = "6400";
  d.ender.endExt.xCidade = "NY";
  // Captures by reference and generates again at each call, so every change below is seen. Record
  // 5 is the last one of an RPS, hence back().
  auto registro5 = [&] { return LinhasDe(Texto(n)).back(); };
  // Another indicator: positions 219 on blank, the recipient not written.
  EXPECT_EQ(registro5().substr(217), "2" + std::string(479, ' '));

  n.IBSCBS.indDest = idTomadorAdquirenteIguais;
  std::string l = registro5();
  ASSERT_EQ(l.size(), 697u);
  // The indicator 2, the CPF filled with zeros to fourteen places, then the name. Record 2 fills
  // the same document with blanks instead.
  EXPECT_EQ(l.substr(217, 19), "200012345678909Dest");
  EXPECT_EQ(l.substr(486, 7), "3505708");
  // The CEP is filled with zeros on the left to eight digits.
  EXPECT_EQ(l.substr(498, 8), "00006400");
  EXPECT_EQ(l.substr(446, 8), "Barueri ");  // the municipality's name by its code

  // Abroad (a NIF): no document, municipality or CEP; its city, NIF and ISO country.
  d.NIF = "X9";
  l = registro5();
  ASSERT_EQ(l.size(), 697u);
  // The indicator turns to 1 and the document to blanks, although CNPJCPF is still set: a NIF
  // takes precedence.
  EXPECT_EQ(l.substr(217, 19), "1" + std::string(14, ' ') + "Dest");
  EXPECT_EQ(l.substr(446, 2), "NY");
  EXPECT_EQ(l.substr(486, 7), std::string(7, ' '));
  EXPECT_EQ(l.substr(495, 3), "000");
  EXPECT_EQ(l.substr(586, 2), "X9");
}

TEST_F(NFSeBarueri, TheMunicipalitysNfseInXmlIsReadIntoTheNote) {
  // The note holds two rates, 2 in the service and 3 in its own values, and a cancellation date,
  // so that the order of reading and the state can both be checked.
  const std::string xml =
      "<CompNfe><Nfe><InfNFe><NumeroNfe>321</NumeroNfe><SerieNfe>U</SerieNfe><DataEmissao>2024-05-31T10:11:12"
      "</DataEmissao><PrestadorServico><RazaoSocial>Prest</RazaoSocial><IdentificacaoPrestador><InscricaoMunicipal>123"
      "</InscricaoMunicipal><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoPrestador><Endereco><Cidade>"
      "Barueri</Cidade></Endereco></PrestadorServico><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
      "<Competencia>2024-05-01T00:00:00</Competencia><Rps><DataEmissao>2024-05-30</DataEmissao><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie></IdentificacaoRps></Rps><Servico><Discriminacao>x|y"
      "</Discriminacao><ValoresServicoPrestado><Aliquota>2</Aliquota><ValorServicos>100</ValorServicos><ValorPis>1.5"
      "</ValorPis></ValoresServicoPrestado><Fatura><NumeroFatura>9</NumeroFatura><ValorFatura>5.5</ValorFatura>"
      "</Fatura></Servico><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
      "</IdentificacaoTomador><Endereco><Uf>RJ</Uf></Endereco></TomadorServico></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico><ValoresNfe><Aliquota>3</Aliquota></ValoresNfe><CancelamentoNFe>"
      "<DataCancelamento>2024-06-01T00:00:00</DataCancelamento><MotivoCancelamento>mot</MotivoCancelamento>"
      "</CancelamentoNFe></InfNFe></Nfe></CompNfe>";
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, n, tipo, tratado));
  // Pairs of the value read and the value expected. The strings are copied, so the table must be
  // built after LerXML.
  const std::pair<std::string, std::string> textos[] = {
      {n.Numero, "321"},
      {n.SeriePrestacao, "U"},
      {n.Prestador.RazaoSocial, "Prest"},
      {n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "123"},
      {n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181"},
      {n.Prestador.Endereco.xMunicipio, "Barueri"},
      {n.IdentificacaoRps.Numero, "15"},
      {n.IdentificacaoRps.Serie, "A"},
      {n.Servico.Discriminacao, "x\r\ny"},
      {n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909"},  // the CPF where there is no CNPJ
      {n.Tomador.Endereco.UF, "RJ"},
      {n.MotivoCancelamento, "mot"}};
  for (const auto& [lido, esperado] : textos) EXPECT_EQ(lido, esperado);
  EXPECT_EQ(n.DataEmissao, (dfe::EncodeDateTime(2024, 5, 31, 10, 11, 12)));
  const auto& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.Aliquota, 3);  // the note's values after the service's
  // PIS is the one federal retention in the XML, so the sum equals it.
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 1.5);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 100);
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_DOUBLE_EQ(n.CondicaoPagamento.Parcelas.Items(0).Valor, 5.5);
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);

  // The service's IssRetido is an integer: only its digits count.
  struct Caso {
    // The text of the element and the state it must give. "2a" reads as 2 and " 03 " as 3, so
    // letters, blanks and leading zeros make no difference.
    const char* texto;
    TnfseSituacaoTributaria valor;
  };
  for (const Caso& k : {Caso{"1", stRetencao}, Caso{"02", stNormal}, Caso{"2a", stNormal}, Caso{" 03 ", stSubstituicao}}) {
    std::string x = xml;
    // Replacing zero characters inserts the element in front of the description, directly under
    // the service. Each turn works on a fresh copy of the XML and a new note, so no state carries
    // over.
    x.replace(x.find("<Discriminacao>"), 0, std::string("<IssRetido>") + k.texto + "</IssRetido>");
    TNFSe r;
    ASSERT_TRUE(c_->Provider()->LerXML(x, r, tipo, tratado)) << k.texto;
    EXPECT_EQ(r.Servico.Valores.IssRetido, k.valor) << k.texto;
  }
}

TEST_F(NFSeBarueri, AReturnedRecordFourFillsTheRetentionItNamesElseTheItemsTotal) {
  // The header gives the provider's registration; record 4 after an item:
  // a retention into the service and the item, any other code the total.
  struct Caso {
    // The item is 2 x 150.00, so its total starts at 300. Code 02 puts the 700 cents into PIS as 7
    // and leaves the 300; 05 and VN replace the 300 with 7, and 05 does not reach ValorCpp.
    const char* codigo;
    double pis, cpp, total;
  } casos[] = {{"02", 7, 0, 300}, {"05", 0, 0, 7}, {"VN", 0, 0, 7}};
  for (const Caso& k : casos) {
    const std::string texto =
        "1654321 PMB004X\r\n" + Posicoes(1678, {{1, "2"}, {7, "000321"}, {55, "15"}}) + "\r\n" +
        Posicoes(95, {{1, "3"}, {2, "000002"}, {77, "000000000015000"}}) + "\r\n" +
        Posicoes(18, {{1, "4"}, {2, k.codigo}, {4, "000000000000700"}});
    // A new note for each case, as the retentions of one would otherwise show in the next.
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(texto, n, tipo, tratado)) << k.codigo;
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "654321") << k.codigo;
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1) << k.codigo;
    const auto& item = n.Servico.ItemServico.Items(0);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, k.pis) << k.codigo;
    EXPECT_DOUBLE_EQ(item.ValorPIS, k.pis) << k.codigo;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorCpp, k.cpp) << k.codigo;
    EXPECT_DOUBLE_EQ(item.ValorTotal, k.total) << k.codigo;
  }
}

TEST_F(NFSeBarueri, AReturnedItemsNumbersThatDoNotReadWholeTakeTheirDefaults) {
  // Quantity 1 and unit value 0 unless the whole trimmed field is a number in range.
  struct Caso {
    // The unit value has two implied decimals, so 15000 is 150. A number with text after it, one
    // too large for a double and one with a comma all give the default, not the part that could be
    // read; blanks before the 3 do no harm.
    const char *quantidade, *unitario;
    double q, u;
  } casos[] = {{"000002", "000000000015000", 2, 150},
               {"", "", 1, 0},
               {"2x", "15000 reais", 1, 0},
               {"1e999", "-1e999", 1, 0},
               {"  3", "2,50", 3, 0}};
  for (const Caso& k : casos) {
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    // One record 3 by itself, without header or note record, is still accepted and gives an item.
    const std::string texto = Posicoes(95, {{1, "3"}, {2, k.quantidade}, {77, k.unitario}});
    ASSERT_TRUE(c_->Provider()->LerXML(texto, n, tipo, tratado)) << k.quantidade;
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1) << k.quantidade;
    EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Quantidade, k.q) << k.quantidade;
    EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).ValorUnitario, k.u) << k.unitario;
  }
}

TEST_F(NFSeBarueri, TheServicesTakenQueryLeavesOutWhatIsNotGiven) {
  // The period only with both dates; each document only when given.
  struct Caso {
    // The second case has a start date but no end date, and the whole period must be missing from
    // its message, not half of it.
    dfe::TDateTime final;
    const char* prestador;
    const char* corpo;
  } casos[] = {{dfe::EncodeDateTime(2024, 5, 31), "",
                "<CPFCNPJTomador>11222333000181</CPFCNPJTomador><DataInicial>2024-05-01</DataInicial>"
                "<DataFinal>2024-05-31</DataFinal><Pagina>2</Pagina>"},
               {{}, "12345678909",
                "<CPFCNPJTomador>11222333000181</CPFCNPJTomador><CPFCNPJPrestador>12345678909</CPFCNPJPrestador>"
                "<Pagina>2</Pagina>"}};
  for (const Caso& k : casos) {
    mock_->Cenario({{"POST /nfeservice/wsrps.asmx", Rota("ConsultaNFeRecebidaPeriodo", "<ListaNfe></ListaNfe>")}});
    TInfConsultaNFSe i;
    i.tpConsulta = tcServicoTomado;
    i.CNPJTomador = "11222333000181";
    i.CNPJPrestador = k.prestador;
    i.DataInicial = dfe::EncodeDateTime(2024, 5, 1);
    i.DataFinal = k.final;
    i.Pagina = 2;
    c_->ConsultarNFSeGenerico(i);
    // The whole message is compared, not a part of it, so an empty element for something not given
    // would fail the test. The empty list in the answer plays no part, as the outcome of the query
    // is not checked.
    EXPECT_EQ(c_->WebService().ConsultaNFSe.ArquivoEnvio,
              std::string("<NFeRecebidaPeriodo xmlns=\"http://www.barueri.sp.gov.br/nfe\">") + k.corpo +
                  "</NFeRecebidaPeriodo>")
        << k.prestador;
  }
}

}  // namespace
}  // namespace quinvo::nfse
