// The provider classes of their own layouts whose transport speaks SOAP,
// each against the loopback double answering its send with the standard
// fault of its SOAP version (HTTP 500): the program reports it as an error
// carrying the fault's text. Each class leaves
// test-output/nfse-providers/.cases/<class>-soap-fault/answers.tsv.
#include <unistd.h>

#include "nfse/providers/tests/providers_service_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace testing::servico;

// A class, its services-table value and version, and the SOAP version of
// its transport.
struct TClasseSoap {
  const char* nome;  // after TFiscNFSeProvider
  // Several rows can share this value, and the version then selects the class: EL with 1.00 gives
  // EL, and EL with 2.04 gives EL204.
  const char* provedor;
  const char* versao;
  int soap;  // 11 or 12
};

// One test per row. The first column must match the class that the second and third columns lead
// to, because the test compares it with NomeClasse before sending.
constexpr TClasseSoap kClassesSoap[] = {
    {"AssessorPublico", "AssessorPublico", "1.00", 11}, {"CTAConsult", "CTAConsult", "1.00", 11},
    {"Conam", "Conam", "1.00", 11},                     {"EL", "EL", "1.00", 11},
    {"EL204", "EL", "2.04", 11},                        {"Equiplano", "Equiplano", "1.00", 11},
    {"FGMaiss", "FGMaiss", "1.00", 11},                 {"FGMaiss101", "FGMaiss", "1.01", 11},
    {"Facundo", "Facundo", "1.00", 11},                 {"Facundo101", "Facundo", "1.01", 11},
    {"GeisWeb", "GeisWeb", "1.00", 11},                 {"Governa", "Governa", "1.00", 11},
    {"IPM204", "IPM", "2.04", 11},                      {"Infisc", "Infisc", "1.00", 11},
    {"Infisc101", "Infisc", "1.01", 11},                {"PriMax", "PriMax", "1.00", 11},
    {"PriMax101", "PriMax", "1.01", 11},                {"RLZ", "RLZ", "1.00", 11},
    {"Sam", "Sam", "1.00", 11},                         {"Sam101", "Sam", "1.01", 11},
    {"Siappa", "Siappa", "1.00", 11},                   {"SigISS", "SigISS", "1.00", 11},
    {"SigISS101", "SigISS", "1.01", 11},                {"SigISS103", "SigISS", "1.03", 11},
    {"Simple", "Simple", "1.00", 11},                   {"SmarAPD", "SmarAPD", "1.00", 11},
    {"Smart4", "Smart4", "1.00", 11},                   {"WebFisco", "WebFisco", "1.00", 11},
    {"WebFisco101", "WebFisco", "1.01", 11},            {"eGoverneISS", "eGoverneISS", "1.00", 11},
    {"ISSCambe", "ISSCambe", "1.00", 11},               {"ISSDSF", "ISSDSF", "1.00", 11},
    {"ISSCampinas", "ISSCampinas", "1.00", 11},         {"ISSSaoPaulo", "ISSSaoPaulo", "2.00", 11},
    {"Siat", "Siat", "1.00", 11},                       {"ISSBarueri", "ISSBarueri", "1.00", 12},
    {"ISSLencois", "ISSLencois", "1.00", 12},          {"Prescon", "Prescon", "1.00", 11},
};

// Holds no state: the double, the component and the folders are all local to the test, so the rows
// do not affect one another.
class NFSeOwnSoapFault : public ::testing::TestWithParam<TClasseSoap> {};

TEST_P(NFSeOwnSoapFault, TheSendMeetsTheFaultOfItsSoapVersion) {
  const TClasseSoap& k = GetParam();
  std::string nome = k.nome;
  // The character goes through unsigned char because tolower is undefined for negative values.
  std::ranges::transform(nome, nome.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  const fs::path saida = SaidaProvedores() / ".cases" / (nome + "-soap-fault");
  // Clears the results of an earlier run, so an old answers.tsv cannot be taken for this one's.
  fs::remove_all(saida);
  // The double's own log holds the credentials: it stays in a folder of the test's own.
  const fs::path mockDir = fs::temp_directory_path() / ("quinvo-soap-fault-" + nome + "-" + std::to_string(::getpid()));
  // The process id in the name keeps parallel runs apart. Ids are reused, so a folder left under
  // the same name is removed first.
  fs::remove_all(mockDir);
  std::vector<std::string> linhas;
  {
    // The block ends the component and then the double before the folder is deleted below, so
    // neither is still using it.
    TMockNFSe mock(mockDir);
    const std::string url = mock.Url("/nfse");
    std::string servicos = std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") + k.provedor +
                           "\nVersao=" + k.versao + "\n";
    // The three send methods get the same address, so whichever of them a class uses reaches the
    // one route.
    for (const char* s : {"Recepcionar", "GerarNFSe", "RecepcionarSincrono"})
      servicos += std::string("Hom") + s + "=" + url + "\n";
    servicos += std::string("[") + k.provedor + "]\nVersao=" + k.versao + "\n";
    auto c = NovoComponente(servicos, saida / "docs", mock.Ca());
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = kCnpj;
    e.InscMun = "12345";
    CredenciaisFalsas(e);
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    ASSERT_NE(c->Provider(), nullptr);
    // The class is chosen from the provider name and version in the services text. Without this
    // check a wrong row would quietly test another class and could still pass.
    ASSERT_EQ(c->Provider()->NomeClasse(), std::string("TFiscNFSeProvider") + k.nome);
    // The same sample RPS serves all the layouts. With validation on, a send could stop at a
    // schema before reaching the double, and no fault would come back.
    c->Provider()->ConfigSchemas().Validar = false;

    const TCenarioResposta falha = k.soap == 12 ? CenarioFalhaSoap12() : CenarioFalhaSoap11();
    json rota = Resposta(falha.corpo, falha.status, falha.ctype);
    rota["client_cert"] = false;
    mock.Cenario({{"POST /nfse", rota}});
    c->NotasFiscais().Clear();
    TNFSe& n = c->NotasFiscais().New().NFSe();
    PreencherRps(n, "1");
    n.Numero = "15";  // the classes that number their notes themselves
    auto& item = n.Servico.ItemServico.New();  // and those that send items
    item.ItemListaServico = "01.01";
    item.Descricao = "Teste";
    item.Quantidade = 1;
    item.ValorUnitario = 100;
    item.Aliquota = 2;
    c->Emitir("1", meAutomatico, false);
    const auto& r = c->WebService().Emite;
    // The line is built here because r refers to an object inside the component, which ends with
    // the block, while linhas outlives it.
    linhas.push_back(LinhaRespostas(falha.nome, "Emitir", r));

    // The send went in the envelope of the row's version.
    const auto pedidos = mock.Pedidos();
    // Guards the call to back() below, which is undefined on an empty list, and shows the first
    // error if nothing was sent.
    ASSERT_FALSE(pedidos.empty()) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    const std::string corpo = pedidos.back()["body"];
    // The namespace of the envelope is what distinguishes SOAP 1.2 from 1.1, so this proves that
    // the row's last column matches the transport.
    EXPECT_NE(corpo.find(k.soap == 12 ? "http://www.w3.org/2003/05/soap-envelope"
                                      : "http://schemas.xmlsoap.org/soap/envelope/"),
              std::string::npos)
        << corpo.substr(0, 300);
    EXPECT_FALSE(r.Sucesso);
    // Stops here if there are no errors, since the next check reads the first one.
    ASSERT_GE(r.Erros().Count(), 1) << r.ArquivoRetorno;
    // The fault's text may stand inside a longer message, but it has to be in the first error.
    EXPECT_NE(r.Erros()[0].Descricao.find(falha.texto), std::string::npos) << r.Erros()[0].Descricao;
  }
  GravarRespostas(saida, linhas);
  fs::remove_all(mockDir);
}

// The class name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores. That is why a version appears as EL204 and not with a dot.
INSTANTIATE_TEST_SUITE_P(OwnLayouts, NFSeOwnSoapFault, ::testing::ValuesIn(kClassesSoap),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
