// Setfocus and XTRTecnologia against the loopback double: their requests by
// hand from the layouts, their headers, their message lists, the queries'
// "DadosNfse" (Setfocus's packed XML in GZip and ZIP), the cancellation.
// Each class's send, query and cancellation leave
// test-output/nfse-providers/<class>/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "nfse/national/packing.h"
#include "nfse/providers/setfocus_xtr.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "platform/os/zip_archive.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// One parameter set per provider. In this document nome gives the mock's URL path and the suffix
// of each instantiated test, so it must be unique within a suite and hold only characters gtest
// accepts in a test name.
struct TClasse {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Fills the note that both providers' expected requests are worked out from. Any value changed
// here must change in kGerarNfse and in kNotaXTR as well, because both are compared as exact text.
void PreencherNota(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30);
  // The month differs from the issue date's on purpose of the check: XTRTecnologia's "ano" and
  // "mes" come out as 2024 and 2, so they follow the competence and not the issue in March.
  n.Competencia = dfe::EncodeDateTime(2024, 2, 1);
  n.OutrasInformacoes = "Obs";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.CodigoCnae = "9511800";
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Conserto";
  n.Servico.CodigoPais = 1058;
  n.Servico.MunicipioPrestacaoServico = "Belo Horizonte";
  auto& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.BaseCalculo = 1500;
  v.Aliquota = 5;
  v.ValorIss = 75;
  v.ValorIr = 15;
  v.ValorPis = 9.75;
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "99888777000161";
  t.RazaoSocial = "Cliente";
  t.Endereco.Endereco = "Rua A";
  // A house number that is not an integer. Setfocus's layout carries a numeric field and gets 0,
  // while XTRTecnologia's is text and keeps "10A".
  t.Endereco.Numero = "10A";
  t.Endereco.CEP = "30130000";
  t.Endereco.CodigoMunicipio = "3106200";
  t.Endereco.CodigoPais = 1058;
}

// Builds a query answer both providers read. The tests expect situacao "2" to read as "Cancelada"
// and "1" as "Normal". The RPS number 7 is what lets FindByRps("7") find the note afterwards, and
// the cancellation date is present whatever the status. An empty compactado means an answer with
// no attachment.
std::string NotaServidor(const std::string& situacao, const std::string& compactado = {}) {
  return json{{"DadosNfse",
               {{"NumeroNfse", 15}, {"CodigoValidacao", "CV15"}, {"SituacaoNfse", situacao},
                {"DataEmissao", "2024-03-05T10:21:00"}, {"Cancelamento", {{"Data", "2024-03-06"}}},
                {"Rps", {{"Numero", 7}, {"Serie", 1}}}, {"XmlCompactado", compactado}}}}
      .dump();
}

// Fixture shared by the two providers, which take JSON and answer with "DadosNfse". The routes are
// built from the lower-cased class name, so Setfocus is served under /setfocus and XTRTecnologia
// under /xtrtecnologia.
class NFSeJsonDados : public NFSeOwn<TClasse> {
 protected:
  std::string Caminho() const override { return "/" + Minusculas(GetParam().nome); }
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherNota(n, rps); }
  json Json(const std::string& corpo, int status = 200) const { return Rota(corpo, status, "application/json"); }
  bool Setfocus() const { return std::string(GetParam().nome) == "Setfocus"; }
  std::string Base() const { return Caminho(); }
  // A query answer without the NFS-e's data goes to a new note whole; the
  // unsent RPS in the list, which has no NFS-e number yet, keeps its own.
  void AnAnswerWithoutDataIsANewNote(const std::string& corpo) {
    // Starts from an empty list so that the count of 2 below can only be the unsent RPS plus the
    // note the answer adds.
    c_->NotasFiscais().Clear();
    // RPS 8 while the query asks for 7: the answer must not be tied to this note merely because it
    // is the only one in the list.
    PreencherNota(c_->NotasFiscais().New().NFSe(), "8");
    mock_->Cenario({{"GET " + Base() + "?NumeroRps=7", Json(corpo)}});
    c_->ConsultarNFSePorRps("7", "1", "1");
    const auto& q = c_->WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << Erros(q);
    // Fatal, because Items(1) below needs the second note to exist.
    ASSERT_EQ(c_->NotasFiscais().Count(), 2);
    EXPECT_TRUE(c_->NotasFiscais().Items(0).XmlNfseBruto().empty());
    const TNotaFiscal& nova = c_->NotasFiscais().Items(1);
    // Both sides are parsed first, so spacing and key order do not matter, only that the whole
    // answer was kept.
    EXPECT_EQ(json::parse(nova.XmlNfseBruto()), json::parse(corpo));
    EXPECT_TRUE(nova.Confirmada);
  }
};

// ---- Setfocus --------------------------------------------------------------------

using NFSeSetfocus = NFSeJsonDados;

// The whole request for PreencherNota's note, compared character by character: key order and
// number format count too, such as 1500.0 for an amount and 3106200 unquoted for a municipality.
// The postcode goes out twice, as "cep" and as "postal", and fields the note leaves blank are sent
// as empty text, 0.0 or false instead of being left out.
constexpr const char* kGerarNfse =
    R"({"gerarNfse":{"servico":{"servicoCnae":"","cnae":9511800,"codigoMunicipio":3106200,"exigibilidadeIss":1,)"
    R"("discriminacao":"Conserto","informacoes":"Obs","servicoForaDoPais":false,"pais":1058},)"
    R"("tomadorServico":{"naoDesejaInformarTomador":false,"cnpjCpf":"99888777000161","inscricaoMunicipal":"",)"
    R"("inscricaoEstadual":"","nomeRazaoSocial":"Cliente","email":"","produtorRural":false,"residenteForaDoPais":false,)"
    R"("endereco":{"endereco":"Rua A","numero":0,"complemento":"","bairro":"","cep":"30130000","postal":"30130000",)"
    R"("cidade":"","codigoMunicipio":3106200,"estadoProvinciaRegiao":"","pais":1058}},)"
    R"("valorServico":{"valorServico":1500.0,"deducoes":0.0,"desconto":0.0,"pis":9.75,"cofins":0.0,"inss":0.0,)"
    R"("ir":15.0,"csll":0.0,"issRetido":false,"issRetidoPeloTomador":75.0}}})";

// Goes from the plain note to one with works data, changing the same n step by step, so each check
// relies on the assignments made before it.
TEST_P(NFSeSetfocus, TheRequestFollowsTheLayout) {
  TNFSe n;
  PreencherNota(n, "7");
  EXPECT_EQ(Documento(n), kGerarNfse);
  // Works data without the property registration: no "obras".
  n.ConstrucaoCivil.CodigoObra = "OB1";
  // The works code alone is not enough to open the list; the same code shows up as
  // "numeroIdentificacao" once the registration is set below.
  EXPECT_FALSE(json::parse(Documento(n))["gerarNfse"]["servico"].contains("obras"));
  n.ConstrucaoCivil.inscImobFisc = "IMOB9";
  // Copied into a value of its own, since the parsed document is a temporary that ends with this
  // statement.
  const json o = json::parse(Documento(n))["gerarNfse"]["servico"]["obras"];
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0]["inscricaoImobiliaria"], "IMOB9");
  EXPECT_EQ(o[0]["numeroIdentificacao"], "OB1");
  EXPECT_EQ(o[0]["obraForaPais"], false);
  EXPECT_EQ(o[0]["dataCadastro"], 0.0);  // no start date
  // The CNAE annex and the works' start as the day count since 30/12/1899.
  n.Servico.CodigoAnexoCnae = "III";
  // 5 March 2024 is day 45356 of that count and noon is half a day, hence 45356.5 below. The time
  // of day therefore travels as the fraction.
  n.ConstrucaoCivil.DataInicio = dfe::EncodeDateTime(2024, 3, 5, 12, 0, 0);
  const json s = json::parse(Documento(n))["gerarNfse"]["servico"];
  EXPECT_EQ(s["servicoCnae"], "III");
  EXPECT_EQ(s["obras"][0]["dataCadastro"], 45356.5);
}

// Packs one file as a ZIP and returns it in Base64, the form "XmlCompactado" carries. The writer
// works on a path, so the archive passes through the temporary directory; the process id in its
// name keeps test processes running side by side from overwriting each other's file.
std::string Zip(const std::string& nome, const std::string& conteudo) {
  const fs::path f = fs::temp_directory_path() / ("qv-setfocus-" + std::to_string(::getpid()) + ".zip");
  {
    // The inner block ends the writer's life before the file is read and removed. A ZIP's
    // directory stands at its end, so the archive has to be closed before its bytes are complete.
    os::ZipWriter w(f);
    w.AddData(nome, conteudo);
    w.Close();
  }
  std::string b = Ler(f);
  fs::remove(f);
  return crypto::Base64Encode(b);
}

// Runs the whole cycle on one component: issue, query by RPS with a GZip attachment, query by
// number with a ZIP one, cancellation. The order matters twice: the query by RPS updates the list
// the issue left, and the last check picks the cancellation as the fourth request.
TEST_P(NFSeSetfocus, SendQueryAndCancelWithTheKeysInHeaders) {
  // The blanks between the elements are there to be lost: the file checked below holds the same
  // element without them.
  const std::string xml = "<a:ComplNfse xmlns:a=\"urn:x\">  <a:Nfse>15</a:Nfse> </a:ComplNfse>";
  const std::string b = Base();
  // Both queries share one path and differ only in the query string. The first attachment wraps
  // the note in an outer <x> element and the second holds it as the root, so the note must be
  // found at either depth.
  mock_->Cenario({{"POST " + b + "/setfocus/integracao/nfse/gerar/rps",
                   Json(R"({"id":77,"chaveAcessoNfseNacional":"CH77","erros":[]})")},
                  {"GET " + b + "?NumeroRps=7", Json(NotaServidor("2", CompactarGZipBase64("<x>" + xml + "</x>")))},
                  {"GET " + b + "?NumeroNfse=15", Json(NotaServidor("1", Zip("nfse.xml", xml)))},
                  {"POST " + b + "/setfocus/integracao/nfse/solicitacao/cancelamento", Json(R"({"id":78})")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  // The answer's id is the number 77 and is kept as text.
  EXPECT_EQ(e.idNota, "77");
  EXPECT_EQ(e.ChaveNotaNacional, "CH77");

  c_->ConsultarNFSePorRps("7", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "15");
  EXPECT_EQ(q.DescSituacao, "Cancelada");
  // Comes from "Cancelamento" in the answer, not from any request made here.
  EXPECT_EQ((q.DataCanc), (dfe::EncodeDateTime(2024, 3, 6)));
  TNotaFiscal* nota = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(nota, nullptr);
  EXPECT_EQ(nota->NFSe().Numero, "15");
  // The stored note is the vendor's document, without our wrapper.
  EXPECT_EQ(nota->XmlNfseBruto().find("JsonRetornado"), std::string::npos);

  // A ZIP attachment; a note not in the list is added.
  c_->NotasFiscais().Clear();
  c_->ConsultarNFSePorNumero("15");
  const auto& qn = c_->WebService().ConsultaNFSe;
  ASSERT_TRUE(qn.Sucesso) << Erros(qn);
  // The answer still carries a cancellation date, so the status alone decides the description.
  EXPECT_EQ(qn.DescSituacao, "Normal");
  EXPECT_EQ(c_->NotasFiscais().Count(), 1);
  // Counts the matches because a loop that finds no such file would otherwise pass without
  // comparing anything. The XML declaration is taken off before the comparison, so only the note's
  // own element is checked.
  int arquivos = 0;
  for (const auto& f : fs::recursive_directory_iterator(saida_))
    if (f.path().filename() == "151-nfse.xml") {
      EXPECT_EQ(RetirarDeclaracaoXml(Ler(f.path())), "<a:ComplNfse xmlns:a=\"urn:x\"><a:Nfse>15</a:Nfse></a:ComplNfse>");
      ++arquivos;
    }
  EXPECT_EQ(arquivos, 1);

  TInfCancelamento canc;
  canc.NumeroNFSe = "15";
  // The code does not reach the server: the body expected below has only the note's number and the
  // reason.
  canc.CodCancelamento = "1";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  ASSERT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  EXPECT_EQ(c_->WebService().CancelaNFSe.idNota, "78");

  const auto p = mock_->Pedidos();
  // One issue, two queries and one cancellation. Fatal, since p[3] is read next.
  ASSERT_EQ(p.size(), 4u);
  // The number given as the text "15" must go out as the JSON number 15; parsed values of
  // different types would not compare equal.
  EXPECT_EQ(json::parse(p[3]["body"].get<std::string>()),
            json::parse(R"({"DadosCancelamento":{"idNfse":15,"motivo":"Erro"}})"));
  // Both keys go as headers of their own on every request, queries included, and the standard
  // Authorization header must stay absent.
  for (const auto& x : p) {
    EXPECT_EQ(x["headers"]["chave-acesso"], kWSChaveAcesso);
    EXPECT_EQ(x["headers"]["token-homologacao"], kWSChaveAutoriz);
    EXPECT_EQ(x["headers"].count("Authorization"), 0u);
  }
}

// Checks how an issue's answer becomes errors, then a query whose attachment unpacks well but
// holds no note.
TEST_P(NFSeSetfocus, TheMessageListsAndTheAttachment) {
  const std::string b = Base();
  struct TCaso {
    const char* nome;
    std::string corpo, erros;
  };
  // Erros writes each error as code=text; so "campo" takes the code's place and stays empty when
  // the item lacks it, as in "=Geral;". "tipoErro" leaves no trace. When "erros" is an object its
  // content is ignored and the "erroMenssagem" beside it is read, giving "=Falhou;".
  const std::vector<TCaso> casos = {
      {"an empty list", R"({"id":1,"erros":[]})", ""},
      {"a list", R"({"erros":[{"campo":"cnpjCpf","mensagem":"Inválido","tipoErro":"V"},{"erroMenssagem":"Geral"}]})",
       "cnpjCpf=Inválido;=Geral;"},
      {"an object, not a list", R"({"erros":{"campo":"x"},"erroMenssagem":"Falhou"})", "=Falhou;"},
      {"broken JSON", R"({"erros":)", "X999=Erro de Conexão: Documento JSON inválido.;"},
      // A blank answer is wrapped too and fails as JSON.
      {"a blank answer", "  ", "X999=Erro de Conexão: Documento JSON inválido.;"},
  };
  // Each turn replaces the mock's scenario and issues again on the same component, so an error
  // left over from the case before would show up in the comparison.
  for (const auto& k : casos) {
    mock_->Cenario({{"POST " + b + "/setfocus/integracao/nfse/gerar/rps", Json(k.corpo)}});
    EXPECT_EQ(Erros(Enviar(1)), k.erros) << k.nome;
  }
  // Valid GZip with <Outro/> inside: the unpacking succeeds and the failure is the missing note
  // element, so the error is X203 and not the X999 of unreadable JSON.
  mock_->Cenario({{"GET " + b + "?NumeroRps=7", Json(NotaServidor("1", CompactarGZipBase64("<Outro/>")))}});
  c_->ConsultarNFSePorRps("7", "1", "1");
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSeporRps), "X203=Não foi retornado nenhuma NFSe.;");
}

// Setfocus reads the layout as eISS does (the provider's document padded,
// never cut), with the RPS's date as the note's too.
TEST_P(NFSeSetfocus, TheNoteReadsTheEissWay) {
  // The two issue dates differ by a day, 5 March for the note and 4 March for the RPS, so the
  // checks can tell which one was taken.
  const json d = {{"DadosNfse",
                   {{"NumeroNfse", 15}, {"DataEmissao", "2024-03-05T10:21:00"},
                    {"Prestador", {{"Cnpj", "11.222.333/0001-81-X"}}}, {"Rps", {{"DataEmissao", "2024-03-04"}}}}}};
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(d.dump(), n, tipo, tratado));
  // The punctuation goes but the trailing X stays: 15 characters come out, one more than a CNPJ
  // has.
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181X");
  EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2024, 3, 4)));
  EXPECT_EQ((n.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 4)));
}

// Setfocus's attachment may be a deflate stream without a header, its
// element under a namespace prefix; with the long-name setting the file
// takes the long NFS-e name of the note's provider document.
TEST_P(NFSeSetfocus, ARawDeflateAttachmentUnderTheLongName) {
  // The prefix is b here and a in the test above, so the element cannot be found by a fixed
  // prefix.
  const std::string xml = "<b:ComplNfse xmlns:b=\"urn:x\"> <b:Nfse>15</b:Nfse> </b:ComplNfse>";
  const std::string bruto = codec::Compress("<x>" + xml + "</x>", codec::Packing::RawDeflate);
  // Guards the test's own premise. A raw deflate stream has no signature to recognise, and if the
  // detector did name a format, the query below would no longer exercise the case without a
  // header.
  ASSERT_EQ(codec::DetectPacking(bruto), codec::Packed::None);
  c_->Configuracoes().Arquivos().NomeLongoNFSe = true;
  c_->Configuracoes().WebServices().SetUF("MG");
  mock_->Cenario({{"GET " + Base() + "?NumeroRps=7", Json(NotaServidor("1", crypto::Base64Encode(bruto)))}});
  c_->ConsultarNFSePorRps("7", "1", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  TNotaFiscal* nota = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(nota, nullptr);
  // Taken from the note as it was read, because the answer names no provider and the file name
  // must follow whatever document the reader left there.
  const std::string doc = dfe::texto::LetrasENumerosMaiusculas(nota->NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
  // The name opens with 31, the IBGE code of Minas Gerais set through SetUF, and 2403 for March
  // 2024; it ends with the note's number 15 padded with zeros on the left.
  const std::string nome = "312403" + doc + "56000000000000015-nfse.xml";
  int arquivos = 0;
  for (const auto& f : fs::recursive_directory_iterator(saida_))
    if (f.path().filename() == nome) {
      EXPECT_EQ(RetirarDeclaracaoXml(Ler(f.path())), "<b:ComplNfse xmlns:b=\"urn:x\"><b:Nfse>15</b:Nfse></b:ComplNfse>");
      ++arquivos;
    }
  EXPECT_EQ(arquivos, 1) << nome;
  // Bytes that inflate neither way are the reader's error, not a note file.
  mock_->Cenario({{"GET " + Base() + "?NumeroRps=7", Json(NotaServidor("1", crypto::Base64Encode("\xff\xfe nada")))}});
  c_->ConsultarNFSePorRps("7", "1", "1");
  EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso);
}

// An empty error list counts as no error, so the query succeeds although the answer brings no note
// to read.
TEST_P(NFSeSetfocus, AnAnswerWithoutTheNotesDataIsANewNote) {
  AnAnswerWithoutDataIsANewNote(R"({"erros":[]})");
}

// The last argument names the instance after nome; without it gtest would number the instances.
INSTANTIATE_TEST_SUITE_P(Setfocus, NFSeSetfocus, ::testing::Values(TClasse{"Setfocus", "Setfocus", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---- XTRTecnologia ------------------------------------------------------------------

using NFSeXTR = NFSeJsonDados;

// The exact request for PreencherNota's note plus the one item its test adds. The service code
// loses its dot, "14.01" to "1401", the postcode and the RPS number go as numbers, and the
// credentials travel in the body, "token" being the homologation one set in SetUp.
constexpr const char* kNotaXTR =
    R"({"userid":"qv-usuario","token":"qv-TokenHom","id":0,"nr_nota":0,"ano":2024,"mes":2,)"
    R"("data_emissao":"05/03/2024 10:20:30","valor_nota":1500.0,"obs":"Obs","cod_issqn":"1401","cod_cnae":"9511800",)"
    R"("modalidade":"1","nrrps":7,"nrnotasub":"","local":"Belo Horizonte","nome_tomador":"Cliente","tinscricao":"",)"
    R"("tcnpjcpf":"99888777000161","tlogradouro":"Rua A","tnumero":"10A","tcomplemento":"","tbairro":"","tcidade":"",)"
    R"("tuf":"","tcep":30130000,"temail":"","tfone":"","valor_base":1500.0,"valor_desc":15.0,"valor_desci":9.75,)"
    R"("aliquota_iss":5.0,"valor_iss":75.0,"valor_outros":0.0,"valor_inss":0.0,"valor_ir":15.0,"valor_pis":9.75,)"
    R"("valor_cofins":0.0,"valor_csll":0.0,"valor_materiais":0,"codigo_obra":"","nr_art":"","motivo_canc":"",)"
    R"("itens":[{"item":1,"descricao":"Peça","valor_total":30.0,"tributavel":"N"}]})";

// Separate from the shared fixture because this provider needs its homologation token before any
// request is built.
class NFSeXTRTec : public NFSeXTR {
 protected:
  // The base runs first, as it creates the mock whose address the new component uses. A fatal
  // failure there does not stop this function by itself, hence the check before mock_ is touched.
  // The component made by the base is then replaced.
  void SetUp() override {
    NFSeXTR::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    // The homologation token is a setting of the provider's parameters.
    c_ = Componente(mock_->Url(Caminho()), {}, "Params=TokenHomologacao:qv-TokenHom\n");
  }
  // Texts that must not appear in a file left behind. The second has a backslash before the quote,
  // the way JSON text writes one, and the last must stay equal to the token in SetUp's parameters.
  std::vector<std::string> Segredos() const override {
    return {kWSChaveAcesso, "qv-Chave&<\\\"x", kWSChaveAutoriz, "qv-TokenHom"};
  }
};

TEST_P(NFSeXTRTec, TheRequestFollowsTheLayout) {
  TNFSe n;
  PreencherNota(n, "7");
  // The only item of the note. It must appear as number 1, with snNao written as "N".
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Peça";
  i.ValorTotal = 30;
  i.Tributavel = snNao;
  EXPECT_EQ(Documento(n), kNotaXTR);
  struct TCaso {
    std::function<void(TNFSe&)> ajuste;
    const char* chave;
    json valor;
  };
  // Each case changes one field and checks one key. An issue at midnight goes out as the bare
  // date, without "00:00:00". PreencherNota's untouched taxation gives "modalidade" "1", the
  // exemption outside the municipality gives "4", and the immunity has no counterpart and leaves
  // the field empty.
  const std::vector<TCaso> casos = {
      {[](TNFSe& x) { x.DataEmissao = dfe::EncodeDateTime(2024, 3, 5); }, "data_emissao", "05/03/2024"},
      // No dates: the zero day's.
      {[](TNFSe& x) { x.DataEmissao = {}; }, "data_emissao", "30/12/1899"},
      {[](TNFSe& x) { x.Competencia = {}; }, "ano", 1899},
      {[](TNFSe& x) { x.Competencia = {}; }, "mes", 12},
      {[](TNFSe& x) { x.TipoTributacaoRPS = ttTribforaMunIsento; }, "modalidade", "4"},
      {[](TNFSe& x) { x.TipoTributacaoRPS = ttTribnoMunImune; }, "modalidade", ""},
  };
  for (const auto& k : casos) {
    // A fresh note per case, so that one adjustment cannot leak into the next.
    TNFSe x;
    PreencherNota(x, "7");
    k.ajuste(x);
    EXPECT_EQ(json::parse(Documento(x))[k.chave], k.valor) << k.chave;
  }
  // In production the access key is the token.
  c_->Configuracoes().WebServices().Ambiente = dfe::taProducao;
  TNFSe p;
  PreencherNota(p, "7");
  EXPECT_EQ(json::parse(Documento(p))["token"], kWSChaveAcesso);
}

TEST_P(NFSeXTRTec, SendQueryAndCancelWithTheAuthorizationKey) {
  const std::string b = Base();
  // The issue and the cancellation both post to the base path, so one scenario cannot answer both;
  // the cancellation's answer is set later. The empty "message" must not count as an error.
  mock_->Cenario({{"POST " + b, Json(R"({"message":"","DadosNfse":{"Numero":15,"Mensagem":"Gerada"}})")},
                  {"GET " + b + "?NumeroRps=7", Json(NotaServidor("1"))}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "15");
  c_->ConsultarNFSePorRps("7", "1", "1");
  ASSERT_TRUE(c_->WebService().ConsultaNFSeporRps.Sucesso) << Erros(c_->WebService().ConsultaNFSeporRps);
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.NumeroNota, "15");
  ASSERT_NE(c_->NotasFiscais().FindByRps("7"), nullptr);

  mock_->Cenario({{"POST " + b, Json(R"({"DadosNfse":{"Numero":15,"DataCancelamento":"2024-03-06"}})")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "15";
  canc.CodCancelamento = "1";
  canc.MotCancelamento = "Erro";
  c_->CancelarNFSe(canc);
  ASSERT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
  EXPECT_EQ((c_->WebService().CancelaNFSe.DataCanc), (dfe::EncodeDateTime(2024, 3, 6)));

  const auto p = mock_->Pedidos();
  // The issue, the query and the cancellation: setting a second scenario does not drop the
  // requests already recorded.
  ASSERT_EQ(p.size(), 3u);
  for (const auto& x : p) EXPECT_EQ(x["headers"]["Authorization"], kWSChaveAutoriz);
  // No copy holds the token.
  TearDown();
  ExpectNoFileHolds(saida_, Segredos());
}

// The vendor has no substitution: nothing is sent.
TEST_P(NFSeXTRTec, NoSubstitutionIsSent) {
  // The mock would accept a cancellation, so the count of zero requests shows that none was tried
  // and not that one failed.
  mock_->Cenario({{"POST " + Base(), Json(R"({"DadosNfse":{"Numero":15,"DataCancelamento":"2024-03-06"}})")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "15";
  canc.NumeroNFSeSubst = "16";
  canc.CodCancelamento = "1";
  canc.MotCancelamento = "Erro";
  PreencherNota(c_->NotasFiscais().New().NFSe(), "8");
  // An exception is allowed but not demanded. If one comes it must say the service is not
  // implemented; with or without it, the checks after the block must hold.
  try {
    c_->SubstituirNFSe(canc);
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("não implementado"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c_->WebService().SubstituiNFSe.Sucesso);
  EXPECT_EQ(mock_->Pedidos().size(), 0u);
}

TEST_P(NFSeXTRTec, TheVendorsAnswers) {
  struct TCaso {
    const char* nome;
    std::string corpo, erros;
  };
  // "message" takes the place before the equals sign and "dados" the one after it, both trimmed.
  // The test environment's answer carries number 15, yet it is an error and the number must not
  // reach the result.
  const std::vector<TCaso> casos = {
      {"a message", R"({"message":" Token inválido ","dados":" Renove "})", "Token inválido=Renove;"},
      {"the test environment", R"({"DadosNfse":{"Numero":15,"Mensagem":"AMBIENTE DE TESTE"}})",
       "X999=AMBIENTE DE TESTE;"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST " + Base(), Json(k.corpo)}});
    const auto& e = Enviar(1);
    EXPECT_EQ(Erros(e), k.erros) << k.nome;
    EXPECT_TRUE(e.NumeroNota.empty()) << k.nome;
  }
  // Asks for the PDF. The query succeeds, but the note in the answer is not read, so NumeroNota
  // stays empty although the answer says 15.
  TInfConsultaNFSe pdf;
  pdf.NumeroIniNFSe = "15";
  pdf.tpRetorno = trPDF;
  mock_->Cenario({{"GET " + Base() + "?NumeroNfse=15", Json(NotaServidor("1"))}});
  c_->ConsultarNFSeGenerico(pdf);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.Sucesso);
  EXPECT_TRUE(c_->WebService().ConsultaNFSe.NumeroNota.empty());
  // The RPS reader looks no service description up.
  TNFSe r;
  TtpXML tipo;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(R"({"DadosNota":{"Atividade":{"CodigoLc116":"14.01"}}})", r, tipo, tratado));
  EXPECT_EQ(r.Servico.ItemListaServico, "14.01");
  EXPECT_TRUE(r.Servico.xItemListaServico.empty());
}

// Blank "message" and "dados" are no error, so the answer takes the new-note path like Setfocus's
// empty list.
TEST_P(NFSeXTRTec, AnAnswerWithoutTheNotesDataIsANewNote) {
  AnAnswerWithoutDataIsANewNote(R"({"message":"","dados":""})");
}

INSTANTIATE_TEST_SUITE_P(XTRTecnologia, NFSeXTRTec,
                         ::testing::Values(TClasse{"XTRTecnologia", "XTRTecnologia", "1.00"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
