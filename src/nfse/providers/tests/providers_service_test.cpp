// Each provider class built as data against the loopback double: a send
// and one query with the answers a vendor gives (success, its refusals with
// an alert, an empty body, SOAP 1.1 and 1.2 faults, an HTML error page),
// and the quirks of each class. Leaves test-output/nfse-providers/<Class>/
// (log.jsonl, <n>-<Service>.xml, answers.tsv, saved/); the classes of the
// providers with layouts of their own built as these rows also leave
// <class in lower case>/ (requests/, mock-log.jsonl) as their own tests do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <set>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/component/provider_manager.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/tests/own_layout_fixture.h"
#include "nfse/national/packing.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/testing/reference_data.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "dfe/text/win1252.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;
using provedores::ObjetoJsonOrdenado;

// Root of everything these tests leave on disk, with each class, the case folders and the double's
// folders below it. QUINVO_TEST_OUTPUT moves it, and without that variable a folder under /tmp is
// used. The variable is only tested for null, so one set to an empty text gives the relative path
// nfse-providers.
fs::path SaidaProvedores() {
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  return fs::path(out ? out : "/tmp/quinvo-test-output") / "nfse-providers";
}

// The issuer's CNPJ as bare digits. PreencherRps gives it to the provider of each RPS and
// Componente to the configured issuer, and the canned ABRASF 1 note and Elmar's expected path
// spell the same digits out, so a change here has to be carried to them too.
constexpr const char* kCnpj = "11222333000181";
// Each fake credential holds an ampersand, a less-than sign and a double quote, the characters
// that XML escapes, with the quote escaped by JSON as well. A vendor's message that carries one
// raw, or escaped in another manner than expected, therefore fails a text comparison, and the
// closing digit tells which credential was read.
constexpr const char* kWSUser = "QvUser&<\"1";
constexpr const char* kWSSenha = "QvSenha&<\"2";
constexpr const char* kWSFraseSecr = "QvFrase&<\"3";
constexpr const char* kWSChaveAcesso = "QvChave&<\"4";
constexpr const char* kWSChaveAutoriz = "QvAutoriz&<\"5";
// The issuer's secrets of either set of fake credentials.
constexpr const char* kSecrets[] = {kWSSenha,
                                     kWSFraseSecr,
                                     kWSChaveAcesso,
                                     kWSChaveAutoriz,
                                     nfse::testing::kQvSenha,
                                     nfse::testing::kQvFraseSecr,
                                     nfse::testing::kQvChaveAcesso,
                                     nfse::testing::kQvChaveAutoriz};
// The values the services record gives for the service namespace, the message namespace and the
// base of the action. A class that takes them from the record shows them in its requests, while
// one with fixed names shows its own: the row of DeISS203 expects this action base plus the
// operation, the row of ADPM203 does not.
constexpr const char* kNsWs = "http://ws.municipio.test/nfse";
constexpr const char* kNsXml = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kAcao = "http://ws.municipio.test/acao/";

// The issuer's secrets masked in a text the tests leave on disk, in every
// form a request or the double's JSON log carries them.
std::string SemCredenciais(std::string t) {
  // Each secret is masked in six spellings: escaped as XML and that escaped again, as element text
  // with its quotes kept, the JSON form of that text, the JSON form of the raw value, and the raw
  // value. WSUser is not in the list, so it stays readable in the files.
  for (const char* s : kSecrets) {
    // dump() gives a JSON string with its surrounding quotes. The loop below cuts them off with
    // substr(1, size - 2), because inside a larger log line the value stands in the middle of
    // another string and only its escaped inside can be found.
    const std::string escapado = dfe::texto::EscaparXml(s), json_ = json(std::string(s)).dump();
    // As text of an element, the quotes left as they are.
    const std::string texto = dfe::EscaparTagsXml(dfe::texto::Substituir(s, "&", "&amp;"));
    const std::string textoJson = json(texto).dump();
    for (const std::string& forma : {dfe::EscaparTagsXml(escapado), escapado, textoJson.substr(1, textoJson.size() - 2),
                                     texto, json_.substr(1, json_.size() - 2), std::string(s)})
      t = dfe::texto::Substituir(t, forma, "********");
  }
  // The text is taken by value and rewritten in place, so the caller's own copy, such as the
  // message held by the component, keeps the real credentials.
  return t;
}

// Puts the text into the envelope exactly as given. A caller that wants the answer as escaped text
// or as CDATA has to prepare it first; otherwise its elements become part of the envelope's own
// tree.
std::string Soap11(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

// One note of the ABRASF 2 layout, with its RPS nested under the service declaration. Other tests
// edit this text by exact match: the dates test replaces both DataEmissao elements, Citta's
// replaces IssRetido, and Futurize's inserts after ExigibilidadeISS. Rewording one of these
// elements makes their find() return npos.
std::string CompNfse(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao>"
         "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss>"
         "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-03-10</DataEmissao>"
         "<Status>1</Status></Rps><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
         "<IssRetido>2</IssRetido><ItemListaServico>01.01</ItemListaServico><Discriminacao>Teste</Discriminacao>"
         "<CodigoMunicipio>3106200</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

// The ABRASF 1 shape of a returned note: IdentificacaoRps stands directly under InfNfse, and the
// service item comes without a dot. The round trip uses it for the query of rows marked v1, since
// their reader looks for the RPS there and not under a declaration.
std::string NfseV1(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse><InfNfse Id=\"N" + numero + "\"><Numero>" + numero + "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-03-10T10:00:00</DataEmissao><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>100.00"
         "</ValorServicos></Valores><ItemListaServico>1401</ItemListaServico></Servico><PrestadorServico>"
         "<IdentificacaoPrestador><Cnpj>11222333000181</Cnpj></IdentificacaoPrestador></PrestadorServico>"
         "</InfNfse></Nfse></CompNfse>";
}

// Two messages on purpose. FalhasDoEnvio expects E160 as the error and, for the ABRASF 2 classes,
// L000 as the single alert, which proves that the reader splits the list; the rows marked v1 are
// left out of that alert check because there every message counts as an error.
std::string Mensagens() {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ do prestador inválido</Mensagem>"
         "<Correcao>Informe o CNPJ</Correcao></MensagemRetorno><MensagemRetorno><Codigo>L000</Codigo>"
         "<Mensagem>Aviso do município</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
}

// The smallest RPS the writers accept here: 100.00 of services at a rate of 2, series A. The rate
// is given as a percentage and the item with its dot, so the tests can see what a class makes of
// them, such as 2.00, 2.0000, 0.02 or 0.0200 for the rate and 01.01, 1.01, 0101 or 101 for the
// item.
void PreencherRps(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 10);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = kCnpj;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
  n.Tomador.RazaoSocial = "Cliente Teste";
  n.Servico.ItemListaServico = "01.01";
  n.Servico.Discriminacao = "Teste";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.Aliquota = 2;
}

// One provider class as the tests see it.
struct TClasse {
  // The rows fill this struct by position, so the order of the fields is part of the table. A new
  // field goes at the end with a default value; put anywhere else, it shifts the values of the
  // existing rows, and neighbouring bool or text fields would still compile.
  const char* nome;      // after TFiscNFSeProvider
  const char* provedor;  // the services table's value
  // Written twice into the services text, in the municipality's record and in the provider's own
  // section. Together with provedor it decides which class is made, which SetUp then compares with
  // nome.
  const char* versao;
  bool assincrono;         // its default send goes as an asynchronous batch
  const char* resultado;   // the result elements around the send's answer ("a/b")
  // The same kind of path as resultado, for the answer of the query. It is kept apart because
  // vendors name the two differently, as in RecepcionarLoteRpsResult against
  // ConsultarLoteRpsResult.
  const char* resultadoConsulta;
  bool raizPropria;        // the last result element is the answer itself
  const char* soapAction;  // the SOAPAction of the send
  const char* elemento;    // the first element of the send's body
  // The round trip routes the double by this name and by elemento, so a query is never answered
  // with the send's reply. A wrong name here leaves the query without a matching route.
  const char* elementoConsulta;
  const char* assinatura;  // the signed element checked by xmlsec1 ("" none)
  bool certificado;        // the connection carries the client certificate
  bool resultados;         // refusals come as Resultado entries, without alerts
  bool v1 = false;         // the ABRASF 1 family: NFS-e of its layout, every message an error
  // Joined to assinatura with a colon to name the signed element for the check. It has to be the
  // namespace the element really has in the message, so rows of vendors with a namespace of their
  // own, such as Betha202 and Giss204, override it.
  const char* nsAssinatura = "http://www.abrasf.org.br/nfse.xsd";
  const char* respostaEnvio = nullptr;  // the send's answer element when not the ABRASF one
  bool soap12 = false;
  bool htmlMensagem = false;  // an HTML error page is read as the answer's message
  bool semEnvoltorio = false;  // the SOAP body holds the answer itself, without an operation's wrapper
  bool consultaLote = false;   // a synchronous send queried by its batch (no query by RPS offered)
  const char* recusa = nullptr;  // the vendor's refusal of E160 when not the ABRASF list (no alert)
  const char* params = nullptr;  // the municipality's Params ("APIPropria:1")
};

// A refusal list with Erro entries instead of MensagemRetorno. Both entries are expected as
// errors, L000 included, and the second has no solution text, so the reader must also cope with a
// missing ErroSolucao by leaving the correction empty.
constexpr const char* kErrosModernizacao =
    "<ListaMensagemRetorno><Erro><ErroID>E160</ErroID><ErroMensagem>CNPJ do prestador inválido</ErroMensagem>"
    "<ErroSolucao>Informe o CNPJ</ErroSolucao></Erro><Erro><ErroID>L000</ErroID><ErroMensagem>Aviso</ErroMensagem>"
    "</Erro></ListaMensagemRetorno>";

// One row per class, and the source of the two tests that run for all of them. A row may stop as
// soon as the remaining fields keep their defaults; one that needs a late field has to spell out
// those before it, as SH3200 does to reach params. Each nome must differ, because it names the
// test and the output folder and is the key Classe looks up.
const TClasse kClasses[] = {
    {"Adm201", "Adm", "2.01", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false, "",
     "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "", true, false},
    {"Actcon201", "Actcon", "2.01", true, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRps", "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest",
     "LoteRps", true, false},
    {"Actcon202", "Actcon", "2.02", true, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRps", "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "",
     true, false},
    {"ADPM203", "ADPM", "2.03", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", true, false},
    {"Agape200", "Agape", "2.00", false, "return", "return", true, "", "EnviarLoteRpsSincrono", "ConsultarNfsePorRps",
     "InfDeclaracaoPrestacaoServico", true, false},
    {"Asten202", "Asten", "2.02", false, "return/outputXML", "return/outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     false, false},
    {"AEG202", "AEG", "2.02", false, "return/DocumentElement", "return/DocumentElement", true,
     "urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     "ConsultarNfsePorRps", "", false, true},
    {"ABase201", "ABase", "2.01", true, "RecepcionarLoteRpsResult", "ConsultaLoteRpsResult", false,
     "http://nfse.abase.com.br/ws/RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultaLoteRps", "", false, false},
    {"Abaco", "Abaco", "1.00", true, "Outputxml", "Outputxml", false,
     "http://nfse.abaco.com.br/action/ARECEPCIONARLOTERPS.Execute", "RecepcionarLoteRPS.Execute",
     "ConsultarLoteRps.Execute", "LoteRps", true, false, true},
    {"Abaco101", "Abaco", "1.01", true, "Outputxml", "Outputxml", false,
     "http://nfse.abaco.com.br/action/ARECEPCIONARLOTERPS.Execute", "RecepcionarLoteRPS.Execute",
     "ConsultarLoteRps.Execute", "", true, false, true},
    {"Abaco204", "Abaco", "2.04", true, "Outputxml", "Outputxml", false,
     "http://nfse.abaco.com.br/action/AA24_RECEPCIONARLOTERPS.Execute", "A24_RecepcionarLoteRPS.Execute",
     "A24_ConsultarLoteRps.Execute", "", true, false},
    {"Digifred200", "Digifred", "2.00", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", true, false},
    {"Desenvolve203", "Desenvolve", "2.03", false, "return", "return", false, "", "enviarLoteRpsSincronoEnvio",
     "consultarNfseRpsEnvio", "", false, false},
    {"eReceita202", "eReceita", "2.02", false, "outputXML", "outputXML", false,
     "https://homologa.ereceita.net.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", false, false},
    {"Betha202", "Betha", "2.02", false, "return", "return", false, "RecepcionarLoteRpsSincronoEnvio",
     "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "InfDeclaracaoPrestacaoServico", false, false, false,
     "http://www.betha.com.br/e-nota-contribuinte-ws"},
    {"Fisco203", "Fisco", "2.03", false, "recepcionarLoteRpsSincronoResult", "consultarNfsePorRpsResult", false,
     "https://homologacao.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx/recepcionarLoteRpsSincrono",
     "recepcionarLoteRpsSincrono", "consultarNfsePorRps", "", true, false, false, "", "EnviarLoteRpsResposta", true},
    {"Fiorilli200", "Fiorilli", "2.00", false, "", "", false, "recepcionarLoteRpsSincrono", "recepcionarLoteRpsSincrono",
     "consultarNfsePorRps", "InfDeclaracaoPrestacaoServico", true, false},
    {"Etherium203", "Etherium", "2.03", false, "RecepcionarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://tempuri.org/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "", true,
     false, false, "", "EnviarLoteRpsResposta"},
    {"CIGA", "CIGA", "1.00", true, "outputXML", "outputXML", false, "http://nfse.abrasf.org.br/RecepcionarLoteRps",
     "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "", true, false, true, kNsXml, nullptr, false, true},
    {"Coplan201", "Coplan", "2.01", false, "Recepcionarloterpssincronoresponse/outputXML",
     "Consultarnfseporrpsresponse/outputXML", false, "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
     "nfse_web_service.RECEPCIONARLOTERPSSINCRONO", "nfse_web_service.CONSULTARNFSEPORRPS",
     "InfDeclaracaoPrestacaoServico", true, false},
    {"DBSeller", "DBSeller", "1.00", true, "return", "return", false, "", "RecepcionarLoteRps", "ConsultarLoteRps", "",
     true, false, true},
    {"fintelISS204", "fintelISS", "2.04", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     true, false},
    {"fintelISS200", "fintelISS", "2.00", false, "RecepcionarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://www.fintelISS.com.br/webservice/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     "ConsultarNfsePorRps", "", true, false},
    {"fintelISS202", "fintelISS", "2.02", false, "RecepcionarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://www.fintelISS.com.br/webservice/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     "ConsultarNfsePorRps", "", true, false},
    {"DeISS203", "DeISS", "2.03", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", true, false},
    {"Futurize202", "Futurize", "2.02", false, "outputXML", "outputXML", false, "http://nfse.abrasf.org.br/GerarNfse",
     "GerarNfseRequest", "ConsultarNfsePorRpsRequest", "", false, false, false, kNsXml, "GerarNfseResposta"},
    {"Etherium204", "Etherium", "2.04", false, "RecepcionarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://ws.municipio.test/nfse#RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     true, false},
    {"Citta203", "Citta", "2.03", false, "", "", false, "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
     "RecepcionarLoteRpsSincronoEnvio", "ConsultarNfseRpsEnvio", "", true, false},
    {"Contass", "Contass", "1.00", true, "return", "return", false, "", "RecepcionarLoteRps", "ConsultarLoteRps", "",
     true, false, true},
    {"Giss204", "Giss", "2.04", true, "outputXML", "outputXML", false, "http://nfse.abrasf.org.br/RecepcionarLoteRps",
     "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "InfDeclaracaoPrestacaoServico", true, false, false,
     "http://www.giss.com.br/tipos-v2_04.xsd"},
    {"Ginfes", "Ginfes", "3.00", true, "return", "return", false, "", "RecepcionarLoteRpsV3", "ConsultarLoteRpsV3",
     "LoteRps", true, false, true, "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd"},
    {"ISSFortaleza", "ISSFortaleza", "1.00", true, "", "", false, "", "RecepcionarLoteRpsV4", "ConsultarLoteRpsV4",
     "LoteRps", true, false, true, "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd"},
    {"GestaoISS202", "GestaoISS", "2.02", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"geNFe", "geNFe", "1.00", true, "outputXML", "outputXML", false, "urn:NFSE#RecepcionarLoteRPS",
     "RecepcionarLoteRPSRequest", "ConsultarLoteRpsRequest", "", false, false, true},
    {"GovBr", "GovBR", "1.00", true, "outputXML", "outputXML", false, "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
     "RecepcionarLoteRps", "ConsultarLoteRps", "", false, false, true},
    {"iiBrasil204", "iiBrasil", "2.04", false, "outputXML", "outputXML", false, "http://nfse.abrasf.org.br/GerarNfse",
     "GerarNfseRequest", "ConsultarNfsePorRpsRequest", "", false, false, false, kNsXml, "GerarNfseResposta"},
    {"ISSCamacari201", "ISSCamacari", "2.01", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"GovDigital200", "GovDigital", "2.00", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"GovDigital201", "GovDigital", "2.01", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"Horus", "Horus", "1.00", true, "return", "return", false,
     "https://teste.horusnfse.com.br/service?wsdl#EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "ConsultarLoteRpsEnvio", "",
     true, false, true},
    {"Isaneto203", "Isaneto", "2.03", false, "", "", false, "", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "LoteRps", true, false, false, kNsXml, nullptr, false, false, true},
    {"ISSCuritiba", "ISSCuritiba", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", true,
     "http://www.e-governeapps2.com.br/RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultarLoteRps", "", true, false,
     true, kNsXml, nullptr, true},
    {"NEAInformatica200", "NEAInformatica", "2.00", false, "outputXML", "outputXML", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps",
     "InfDeclaracaoPrestacaoServico", true, false},
    {"NotaInteligente200", "NotaInteligente", "2.00", true, "", "", false, "RecepcionarLoteRps", "RecepcionarLoteRps",
     "ConsultarLoteRps", "InfDeclaracaoPrestacaoServico", true, false, false, kNsXml, nullptr, false, false, true},
    {"SH3200", "SH3", "2.00", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "LoteRps", true, false, false, "http://www.abrasf.org.br/nfse.xsd", nullptr, false,
     false, false, false, nullptr, "ResponseTag:outputXML"},
    {"Siam200", "Siam", "2.00", false, "return/outputXML", "return/outputXML", false,
     "http://tempuri.org/INfse/EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoEnvio", "ConsultarLoteRpsEnvio", "",
     false, false, false, kNsXml, nullptr, false, false, false, true},
    {"ModernizacaoPublica202", "ModernizacaoPublica", "2.02", false, "RecepcionarLoteRpsSincronoReturn",
     "ConsultarNfsePorRpsReturn", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps",
     "InfDeclaracaoPrestacaoServico", false, false, false, kNsXml, nullptr, false, false, false, false,
     kErrosModernizacao},
    {"SafeWeb200", "SafeWeb", "2.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false,
     "http://tempuri.org/RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultarLoteRps", "Rps", true, false},
    {"Prodata201", "Prodata", "2.01", true, "outputXML", "outputXML", false, "http://services.nfse/RecepcionarLoteRps",
     "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"WebISS", "WebISS", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false,
     "http://tempuri.org/INfseServices/RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultarLoteRps", "LoteRps", true,
     false, true, "http://www.abrasf.org.br/nfse"},
    {"WebISS202", "WebISS", "2.02", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"Sudoeste202", "Sudoeste", "2.02", false, "RecepcionarLoteRpsSincronoReturn", "ConsultarNfsePorRpsReturn", false, "",
     "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "", true, false, false, kNsXml, nullptr, false, false, false,
     false, kErrosModernizacao},
    // Vendors N-W.
    {"Saatri201", "Saatri", "2.01", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/Infse/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", false, false, false, kNsXml, "EnviarLoteRpsResposta"},
    {"Saatri203", "Saatri", "2.03", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/Infse/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", false, false, false, kNsXml, "EnviarLoteRpsResposta"},
    {"PRODAUB204", "PRODAUB", "2.04", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"Pronim", "Pronim", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false,
     "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultarLoteRps", "", false, false,
     true},
    {"Pronim202", "Pronim", "2.02", false, "EnviarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://tempuri.org/INFSEGeracao/EnviarLoteRpsSincrono", "EnviarLoteRpsSincrono", "ConsultarNfsePorRps", "", true,
     false},
    {"Pronim203", "Pronim", "2.03", false, "EnviarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://tempuri.org/INFSEGeracao/EnviarLoteRpsSincrono", "EnviarLoteRpsSincrono", "ConsultarNfsePorRps", "", true,
     false},
    {"SilTecnologia", "SilTecnologia", "1.00", true, "return", "return", false, "", "recepcionarLoteRps",
     "consultarLoteRps", "", false, false, true},
    {"SilTecnologia203", "SilTecnologia", "2.03", false, "return", "return", false, "", "recepcionarLoteRpsSincrono",
     "consultarNfsePorRps", "", true, false},
    {"SiapNet200", "SiapNet", "2.00", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"Sigep200", "Sigep", "2.00", false, "EnviarLoteRpsSincronoResposta", "ConsultarNfseRpsResposta", false, "",
     "enviarLoteRpsSincrono", "consultarNfseRps", "", true, false},
    // The vendors A-F built later: their own block.
    {"Betha", "Betha", "1.00", true, "", "", false, "", "EnviarLoteRpsEnvio", "ConsultarLoteRpsEnvio", "", true, false,
     true, kNsXml, nullptr, false, false, true},
    {"FISSLex", "FISSLex", "1.00", true, "Enviarloterpsresposta", "Consultarloterpsresposta", true,
     "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute", "WS_RecepcionarLoteRps.Execute", "WS_ConsultaLoteRps.Execute", "",
     true, false, true},
    {"BHISS", "BHISS", "1.00", true, "outputXML", "outputXML", false, "http://ws.bhiss.pbh.gov.br/RecepcionarLoteRps",
     "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "", true, false, true},
    // The query's body starts with the credentials.
    {"BWSistemas200", "BWSistemas", "2.00", false, "", "", false, "/GerarNfse", "GerarNfseEnvio", "Credenciais", "",
     true, false, false, kNsXml, "GerarNfseResposta"},
    // DBSeller 2.04: asynchronous batches, each message escaped in "xml".
    {"DBSeller204", "DBSeller", "2.04", true, "return", "return", false, "", "RecepcionarLoteRps", "ConsultarLoteRps",
     "", true, false},
    // DSF: ABRASF 1 "V3" operations; 2.00 and 2.03 with the message raw in the operation.
    {"DSF", "DSF", "1.00", true, "return", "return", false, "", "RecepcionarLoteRpsV3", "ConsultarLoteRpsV3", "LoteRps",
     true, false, true},
    {"DSF200", "DSF", "2.00", false, "", "", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "", true,
     false},
    {"DSF203", "DSF", "2.03", false, "", "", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "", true,
     false},
    // ISSDigital, ISSLegal, ISSe, ISSJoinville, ISSGoiania, ISSIntel.
    {"ISSDigital200", "ISSDigital", "2.00", false, "return", "return", false, "", "RecepcionarLoteRpsSincrono",
     "ConsultarNfsePorRps", "", false, false},
    {"ISSLegal203", "ISSLegal", "2.03", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", true, false},
    {"ISSe201", "ISSe", "2.01", false, "return", "return", false, "http://ws.municipio.test/acao/#EnviarLoteRpsSincrono",
     "EnviarLoteRpsSincrono", "ConsultarNfseRps", "LoteRps", true, false},
    {"ISSJoinville204", "ISSJoinville", "2.04", true, "", "", false,
     "https://nfemwshomologacao.joinville.sc.gov.br/EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "ConsultarLoteRpsEnvio",
     "InfDeclaracaoPrestacaoServico", true, false, false, "http://nfemwshomologacao.joinville.sc.gov.br"},
    {"ISSGoiania200", "ISSGoiania", "2.00", false, "GerarNfseResult", "ConsultarNfseRpsResult", false,
     "http://nfse.goiania.go.gov.br/ws/GerarNfse", "GerarNfse", "ConsultarNfseRps", "", true, false, false, kNsXml,
     "GerarNfseResposta"},
    {"ISSIntel", "ISSIntel", "1.00", true, "", "", false, "http://ws.municipio.test/acao/RecepcionarLoteRps",
     "RecepcionarLoteRps", "ConsultarLoteRps", "LoteRps", true, false, true, kNsXml},
    // ISSDSF and ISSCampinas 2.03: the message raw in the operation element, an empty action.
    {"ISSDSF203", "ISSDSF", "2.03", false, "", "", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     true, false},
    {"ISSCampinas203", "ISSCampinas", "2.03", false, "", "", false, "", "RecepcionarLoteRpsSincrono",
     "ConsultarNfsePorRps", "", true, false},
    // Vendors N-W, second group.
    {"SisPMJP202", "SisPMJP", "2.02", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "LoteRps", true, false},
    {"4R200", "Sistemas4R", "2.00", false, "Resposta", "Resposta", false,
     "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute", "hRecepcionarLoteRpsSincrono.Execute",
     "hConsultarNfsePorRps.Execute", "", true, false},
    {"SimplISS", "SimplISS", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false,
     "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/RecepcionarLoteRps", "RecepcionarLoteRps",
     "ConsultarLoteRps", "", false, false, true},
    {"SimplISS203", "SimplISS", "2.03", true, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/INfseService/RecepcionarLoteRps", "RecepcionarLoteRpsRequest",
     "ConsultarLoteRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"Sintese204", "Sintese", "2.04", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoEnvio", "ConsultarNfseRpsEnvio",
     "InfDeclaracaoPrestacaoServico", true, false},
    // Vendors N-W after Sudoeste 2.02: their own block.
    {"Sudoeste302", "Sudoeste", "3.02", false, "RecepcionarLoteRpsSincronoReturn", "ConsultarNfsePorRpsReturn", false,
     "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "", true, false, false, kNsXml, nullptr, false, false,
     false, false, kErrosModernizacao},
    {"SSInformatica203", "SSInformatica", "2.03", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    {"SysISS202", "SysISS", "2.02", false, "Enviarloterpssincronoout", "Consultarnfserpsout", false,
     "wsaction/AWS.ENVIARLOTERPSSINCRONO", "ws.ENVIARLOTERPSSINCRONO", "ws.CONSULTARNFSERPS", "LoteRps", true, false},
    {"TcheInfo204", "TcheInfo", "2.04", false, "Outputxml", "Outputxml", false,
     "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.GERARNFSE", "NfseWebService.GERARNFSE",
     "NfseWebService.CONSULTARNFSERPS", "", false, false, false, kNsXml, "GerarNfseResposta"},
    {"VersaTecnologia200", "VersaTecnologia", "2.00", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", false, false},
    {"VersaTecnologia201", "VersaTecnologia", "2.01", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", false, false},
    {"VersaTecnologia202", "VersaTecnologia", "2.02", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", false, false},
    {"VersaTecnologia204", "VersaTecnologia", "2.04", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "", false, false},
    // Tinus ABRASF 1: 1.00 renames the roots after signing (no signature to check).
    {"Tinus", "Tinus", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false,
     "http://www.tinus.com.br/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultarLoteRps",
     "", true, false, true},
    {"Tinus102", "Tinus", "1.02", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", false,
     "http://www.abrasf.org.br/nfse.xsd/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps", "RecepcionarLoteRps",
     "ConsultarLoteRps", "InfRps", true, false, true},
    {"TaxTecnologia204", "TaxTecnologia", "2.04", false, "outputXML", "outputXML", false,
     "http://ws.municipio.test/acao/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", false, false},
    {"Tiplan", "Tiplan", "1.00", true, "outputXML", "outputXML", false, "http://nfse.tiplan.com.br/RecepcionarLoteRps",
     "RecepcionarLoteRpsRequest", "ConsultarLoteRpsRequest", "", true, false, true},
    {"Tiplan203", "Tiplan", "2.03", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "LoteRps", true, false},
    {"Virtual202", "Virtual", "2.02", false, "return/outputXML", "return/outputXML", false,
     "http://nfse.abrasf.org.braction/awsnfsebarradogarcas.RECEPCIONARLOTERPSSINCRONO",
     "RecepcionarLoteRpsSincronoRequest", "ConsultarNfsePorRpsRequest", "", false, false},
    // SmarAPD 2.03 (the message as CDATA under return) and 2.04 (the Request form).
    {"SmarAPD203", "SmarAPD", "2.03", false, "return", "return", false, "", "recepcionarLoteRpsSincrono",
     "consultarNfsePorRps", "LoteRps", true, false},
    {"SmarAPD204", "SmarAPD", "2.04", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", true, false},
    // RLZ 2.03: the Request form without the client certificate.
    {"RLZ203", "RLZ", "2.03", false, "outputXML", "outputXML", false,
     "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "ConsultarNfsePorRpsRequest", "InfDeclaracaoPrestacaoServico", false, false},
    // Infisc's ABRASF 2 variants.
    {"Infisc201", "Infisc", "2.01", false, "", "", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     true, false},
    {"Infisc203", "Infisc", "2.03", false, "", "", false, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     true, false},
    // Vendors N-W, last group.
    {"Publica", "Publica", "1.00", true, "return", "return", false, "", "RecepcionarLoteRps", "ConsultarLoteRps", "",
     false, false, true},
    {"Thema", "Thema", "1.00", true, "return", "return", false, "urn:recepcionarLoteRpsLimitado",
     "recepcionarLoteRpsLimitado", "consultarLoteRps", "", true, false, true},
    {"SpeedGov", "SpeedGov", "1.00", true, "return", "return", false, "", "RecepcionarLoteRps", "ConsultarLoteRps", "",
     false, false, true, kNsXml, "RecepcionarLoteRpsResposta"},
    {"SigCorp203", "SigCorp", "2.03", false, "RecepcionarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://ws.municipio.test/acao/#RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     false, false},
    {"SigCorp204", "SigCorp", "2.04", false, "RecepcionarLoteRpsSincronoResult", "ConsultarNfsePorRpsResult", false,
     "http://ws.municipio.test/acao/#RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps", "",
     true, false},
};

// The classes of the providers with layouts of their own that are these
// rows: their issuer has the own layouts' fake credentials, and their round
// trip leaves the own layouts' folder too.
constexpr std::string_view kOwnLayoutClasses[] = {"Infisc201", "Infisc203", "ISSDSF203", "ISSCampinas203"};

// The list holds string_view values, so the comparison with the char pointer goes by content and
// not by address. The result switches two things for a row: Componente gives it the other set of
// fake credentials, and its round trip writes a second folder.
bool IsOwnLayoutClass(const TClasse& k) { return std::ranges::find(kOwnLayoutClasses, k.nome) != std::end(kOwnLayoutClasses); }

// Looks a row up for the suites that run only a few classes. It returns a copy, so a suite can
// hold it as its parameter. An unknown name records a failure and still returns the first row,
// since the caller needs a value.
TClasse Classe(std::string_view nome) {
  for (const auto& k : kClasses)
    if (nome == k.nome) return k;
  ADD_FAILURE() << "no class " << nome;
  return kClasses[0];
}

// The fixture behind the tests of this file. SetUp starts a double of the service and builds a
// component that points at it; a test sets the answers with Cenario, sends or queries, and then
// reads both sides: the component's result record and the request as the double received it.
// TearDown turns what was gathered into files.
class NFSeProvedores : public ::testing::TestWithParam<TClasse> {
 protected:
  // The order matters: the folders come first, then the double, and only then the component, which
  // needs the double's URL and its CA certificate. The two ASSERTs at the end stop a test early
  // when the record does not lead to the class named in the row.
  void SetUp() override {
    const TClasse& k = GetParam();
    // The round trip leaves the class's folder; every other test a folder of its own.
    const std::string teste = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name is compared by its start only, because a parameterised test carries a slash and its
    // parameter name after it. Elmar's own round trip has the same name, so it too writes to the
    // folder of its class.
    principal_ = teste.rfind("SendAndQueryRoundTrip", 0) == 0;
    // For the test without a URL and the row Adm201, the folder is .cases/Adm201- followed by the
    // test's name up to the slash. Cutting at the slash matters, as the parameter name would
    // otherwise become one more folder level.
    saida_ = principal_
                 ? SaidaProvedores() / k.nome
                 : SaidaProvedores() / ".cases" / (std::string(k.nome) + "-" + teste.substr(0, teste.find('/')));
    // Emptied before use, so that files of an earlier run, for example a request that is no longer
    // sent, cannot be taken for results of this one.
    fs::remove_all(saida_);
    fs::create_directories(saida_);
    // The process number keeps test processes that run side by side on the same row from sharing
    // the double's files. Within one process the folder is reused, so it is emptied before each
    // test.
    mockDir_ = SaidaProvedores() / ".mock" / (std::string(k.nome) + "-" + std::to_string(::getpid()));
    fs::remove_all(mockDir_);
    mock_ = std::make_unique<TMockNFSe>(mockDir_);
    // The certificate is first copied under a name of this process and then renamed. Copying
    // straight to ca.pem would let another process read a half-written file.
    const fs::path ca = SaidaProvedores() / ("ca.pem." + std::to_string(::getpid()));
    fs::copy_file(mock_->Ca(), ca, fs::copy_options::overwrite_existing);
    fs::rename(ca, SaidaProvedores() / "ca.pem");  // whole, though tests run side by side
    c_ = Componente(mock_->Url("/nfse"));
    ASSERT_NE(c_->Provider(), nullptr);
    // Proves that provider and version in the services text pick the intended class. Without it a
    // version that falls back to another class could still satisfy some of the checks.
    ASSERT_EQ(c_->Provider()->NomeClasse(), std::string("TFiscNFSeProvider") + k.nome);
  }
  // Masks the double's log in three passes, saves it and deletes the raw one, then writes the
  // table of answers. It also runs after a SetUp that failed part of the way, so the double and
  // the component are tested for null before they are used.
  void TearDown() override {
    // The double's log as the wire carried it, less the credentials (some
    // vendors take them in headers or messages), in JSON's spelling too.
    if (mock_ && fs::exists(mock_->Log())) {
      // The component masks first, as it knows the credentials configured for this test. When it
      // was never made, the raw log goes on to the fixed list of fake secrets below.
      std::string log = c_ ? c_->Configuracoes().Geral().Emitente.SemCredenciais(Ler(mock_->Log())) : Ler(mock_->Log());
      for (const char* s : kSecrets)
        for (std::string forma : {std::string(s), dfe::texto::EscaparXml(s),
                                  dfe::EscaparTagsXml(dfe::texto::Substituir(s, "&", "&amp;"))}) {
          // Gives the form the spelling it has inside a JSON string, with a backslash before each
          // quote. After the insertion the quote stands at p + 1, so p moves on by two; moving by
          // less would find the same quote again and never end.
          for (size_t p = 0; (p = forma.find('"', p)) != std::string::npos; p += 2) forma.insert(p, "\\");
          // The search goes on from the same place after a replacement. That ends because the mask
          // is made of asterisks only and cannot contain the form that is being looked for.
          for (size_t p = 0; (p = log.find(forma, p)) != std::string::npos;) log.replace(p, forma.size(), "********");
        }
      // Covers the forms the loop above does not try, such as a value escaped twice. It has to
      // come before the log is saved, and before the same text is handed to WriteOwnLayoutFolder.
      log = SemCredenciais(log);
      Gravar(saida_ / "log.jsonl", log);
      // Only the masked copy stays. The double's own log still has the credentials as they were
      // received.
      fs::remove(mock_->Log());
      if (principal_ && IsOwnLayoutClass(GetParam())) WriteOwnLayoutFolder(log);
    }
    // Written for each test, also for one that registered nothing; the file then holds just its
    // heading line.
    std::ofstream f(saida_ / "answers.tsv", std::ios::binary | std::ios::trunc);
    f << "scenario\tservice\tSucesso\tcodes\ttext\n";
    for (const auto& l : answers_) f << l << "\n";
  }

  // The own layouts' folder of the class: the component's copies as
  // requests/ and the masked log as mock-log.jsonl; none holds a secret.
  void WriteOwnLayoutFolder(const std::string& log) {
    // The folder bears the class name in lower case, for instance infisc201 for Infisc201. The
    // lambda takes an unsigned char because std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::string nome = GetParam().nome;
    std::ranges::transform(nome, nome.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const fs::path pasta = SaidaProvedores() / nome;
    fs::remove_all(pasta);
    fs::create_directories(pasta / "requests");
    Gravar(pasta / "mock-log.jsonl", log);
    // The requests come from the copies the component saved itself, not from those written by
    // Registrar. The check that follows reads the finished folder, so it covers these copies and
    // the log together.
    nfse::testing::CopyFilesInto(saida_ / "saved", pasta / "requests");
    nfse::testing::ExpectNoSecretsIn(pasta, kSecrets);
  }

  // Builds a component from a services text of two sections: the municipality's record and the
  // provider's section with the version. An empty url leaves out the HomRecepcionar line, which is
  // how the test without a URL gets its case. `extra` lands in the municipality's record, because
  // it comes before the second heading, and so has to end with a line break.
  std::unique_ptr<TFiscNFSeX> Componente(const std::string& url, const std::string& extra = {}) {
    const TClasse& k = GetParam();
    const std::string servicos = std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") + k.provedor +
                                 "\nVersao=" + k.versao + "\n" + (url.empty() ? "" : "HomRecepcionar=" + url + "\n") +
                                 "HomNameSpace=" + kNsWs + "\nHomXMLNameSpace=" + kNsXml + "\nHomSoapAction=" + kAcao +
                                 "\n" + (k.params ? std::string("Params=") + k.params + "\n" : std::string()) + extra +
                                 "[" + k.provedor + "]\nVersao=" + k.versao + "\n";
    auto c = NovoComponente(servicos, saida_ / "docs", mock_->Ca());
    // The component's own copies of its messages go here. The round trip later searches this
    // folder for credentials, so a change of the path has to be made there and in
    // WriteOwnLayoutFolder as well.
    c->Configuracoes().Arquivos().SetPathSalvar((saida_ / "saved").string());
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = kCnpj;
    e.InscMun = "12345";
    e.WSUser = kWSUser;
    e.WSSenha = kWSSenha;
    e.WSFraseSecr = kWSFraseSecr;
    e.WSChaveAcesso = kWSChaveAcesso;
    e.WSChaveAutoriz = kWSChaveAutoriz;
    // Comes after the general fake values so that it can replace them. kSecrets lists both sets
    // for this reason: the masking works whichever of them a row uses.
    if (IsOwnLayoutClass(k)) nfse::testing::CredenciaisFalsas(e);
    // The municipality selects the record in the services text, and with it the provider;
    // Provider() is used only after this line. It is tested for null because a row that matches no
    // class is reported by the callers' ASSERT and must not crash here.
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    // The vendors' schemas are not among the published sets here.
    if (c->Provider()) c->Provider()->ConfigSchemas().Validar = false;
    return c;
  }

  // The answer of the send (or, with `consulta`, of the query) wrapped as
  // the class's service returns it.
  std::string Answer(const std::string& inner, bool consulta) const {
    // Builds the answer from the inside out: the content, the answer element in the message
    // namespace, the result elements, the operation's wrapper and the envelope. For Adm201 a send
    // gives EnviarLoteRpsResposta inside RecepcionarLoteRpsResult inside r:Resp.
    const TClasse& k = GetParam();
    std::string el;
    // A query by batch has another answer element than one by RPS, so this choice must stay in
    // step with the one in Consultar. For the send, a name given by the row comes first, then the
    // asynchronous or the synchronous ABRASF name.
    if (consulta) el = k.assincrono || k.consultaLote ? "ConsultarLoteRpsResposta" : "ConsultarNfseRpsResposta";
    else el = k.respostaEnvio ? k.respostaEnvio : k.assincrono ? "EnviarLoteRpsResposta" : "EnviarLoteRpsSincronoResposta";
    std::vector<std::string> res;
    const std::string caminho = consulta ? k.resultadoConsulta : k.resultado;
    // Splits the path at its slashes: "return/outputXML" gives the two names return and outputXML.
    // At the last part b is set to the text's length, so the next start lies past the end and the
    // loop stops. An empty path gives no names, and the answer element then stands alone.
    for (size_t a = 0, b; a < caminho.size(); a = b + 1) {
      b = caminho.find('/', a);
      if (b == std::string::npos) b = caminho.size();
      res.push_back(caminho.substr(a, b - a));
    }
    // With raizPropria the vendor uses the result element itself as the answer's root, as AEG202
    // does with DocumentElement, so the content goes straight into it and no ABRASF answer element
    // is put in between.
    std::string x = k.raizPropria ? inner : "<" + el + " xmlns=\"" + kNsXml + "\">" + inner + "</" + el + ">";
    // Walked from the last name to the first, so that the first one ends up outermost. For
    // "return/outputXML" the text is put into outputXML first, and that into return.
    for (auto it = res.rbegin(); it != res.rend(); ++it) x = "<" + *it + ">" + x + "</" + *it + ">";
    return Soap11(k.semEnvoltorio ? x : "<r:Resp xmlns:r=\"urn:r\">" + x + "</r:Resp>");
  }
  // Adds to a canned answer whether this class presents a client certificate. The tests build
  // their routes through this method and not from Resposta alone, so the flag always follows the
  // row.
  json Rota(const std::string& corpo, int status = 200, const std::string& ctype = "text/xml") const {
    json j = Resposta(corpo, status, ctype);
    j["client_cert"] = GetParam().certificado;
    return j;
  }

  // Sends one fresh RPS and uses its number for the batch too. The list is emptied first, or notes
  // of an earlier send would go along. The result is a reference to the component's own record:
  // the next send overwrites it, so values must be read or copied before that.
  const TNFSeWebserviceResponse& Enviar(int n) {
    c_->NotasFiscais().Clear();
    PreencherRps(c_->NotasFiscais().New().NFSe(), std::to_string(n));
    c_->Emitir(std::to_string(n), meAutomatico, false);
    return c_->WebService().Emite;
  }
  // Asks in the way the row offers. Rows with asynchronous batches or consultaLote use protocol
  // P77 and batch 7, the others RPS 15 of series A and type 1. The round trip builds its answer by
  // the same condition.
  const TNFSeWebserviceResponse& Consultar() {
    if (GetParam().assincrono || GetParam().consultaLote) {
      c_->ConsultarLoteRps("P77", "7");
      return c_->WebService().ConsultaLoteRps;
    }
    c_->ConsultarNFSePorRps("15", "A", "1");
    return c_->WebService().ConsultaNFSeporRps;
  }
  // Adds one line to answers.tsv and saves the message that was sent. The caller has to call it
  // before the next send or query of the same kind, since r refers to a record that is then filled
  // again.
  void Registrar(const std::string& cenario, const std::string& servico, const TNFSeWebserviceResponse& r) {
    std::string codigos, textos;
    for (int i = 0; i < r.Erros().Count(); ++i) {
      codigos += (codigos.empty() ? "" : ",") + r.Erros()[i].Codigo;
      textos += (textos.empty() ? "" : " | ") + r.Erros()[i].Descricao;
    }
    std::string alertas;
    for (int i = 0; i < r.Alertas().Count(); ++i) alertas += (alertas.empty() ? "" : ",") + r.Alertas()[i].Codigo;
    std::string linha = cenario + "\t" + servico + "\t" + (r.Sucesso ? "true" : "false") + "\t" + codigos;
    // The alert codes follow the error codes in the same column. A refusal with one of each gives
    // "E160,L000", and an answer with alerts only gives them without a leading comma.
    if (!alertas.empty()) linha += (codigos.empty() ? "" : ",") + alertas;
    // Tabs and line breaks of a vendor's text would break the table, in which one answer is one
    // line of five columns.
    for (char& ch : textos)
      if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    // The number is raised before use, so the files start with 1-Emitir and keep the order of the
    // calls, also when the same service is called several times.
    answers_.push_back(linha + "\t" + textos);
    // The copy keeps no credential (the messages of some vendors carry them).
    GravarPedido(saida_, std::to_string(++pedido_) + "-" + servico,
                 SemCredenciais(c_->Configuracoes().Geral().Emitente.SemCredenciais(r.ArquivoEnvio)));
  }

  // The vendor's refusals and the transport's failures of a send on
  // `rota`, each in answers.tsv: the vendor's error, an empty body, the
  // SOAP faults of both versions and an HTML page with HTTP 500.
  void FalhasDoEnvio(const std::string& rota) {
    // Expects the component as it stands after the round trip and sends RPS 2 once for each
    // scenario. It replaces the double's routes, so the round trip calls it only after its own
    // requests have been read.
    const TClasse& k = GetParam();
    // Each scenario gives a name, the HTTP status, the content type, the body and then the
    // expected code and text. The vendor's refusal is chosen in a fixed order: a text of the row
    // itself, Resultado entries, or else the ABRASF list. In each form it must come back as E160
    // with the same message.
    const std::vector<TCenarioResposta> cenarios = {
        {"vendor-error", 200, "text/xml",
         Answer(k.recusa       ? std::string(k.recusa)
                : k.resultados ? "<Resultado><ResultadoCodigo>E160</ResultadoCodigo><ResultadoErro>CNPJ do prestador "
                                 "inválido</ResultadoErro></Resultado>"
                               : Mensagens(),
                false),
         "E160", "CNPJ do prestador inválido"},
        CenarioVazio(),
        CenarioFalhaSoap11(),
        CenarioFalhaSoap12(),
        k.htmlMensagem
            ? TCenarioResposta{"html500", 500, "text/html",
                               "<!DOCTYPE html><html><body><div class=\"error\">Lote recusado &amp; devolvido</div>"
                               "</body></html>",
                               "", "Lote recusado & devolvido"}
            : CenarioHtml500()};
    // The lambdas tell the shared routine how to build an answer for this row, how to send, and
    // what to do with each result. They use the fixture's state by reference, so they must not
    // outlive this call.
    JogarCenarios(
        *mock_, rota, cenarios, [&](const TCenarioResposta& c) { return Rota(c.corpo, c.status, c.ctype); },
        [&]() -> const TNFSeWebserviceResponse& { return Enviar(2); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) {
          Registrar(nome, "Emitir", r);
          // L000 is expected as an alert only where the refusal is the ABRASF 2 list. The other
          // forms and the rows marked v1 have no alert in it. An ASSERT in this lambda leaves only
          // the lambda, so the remaining scenarios still run.
          if (nome == "vendor-error" && !k.resultados && !k.v1 && !k.recusa) {
            ASSERT_EQ(r.Alertas().Count(), 1);
            EXPECT_EQ(r.Alertas()[0].Codigo, "L000");
          }
        });
  }

  // The send of RPS `n` meets each answer on `rota`.
  void EnviarCenarios(const std::string& rota, const std::vector<TCenarioResposta>& cenarios, int n) {
    // Plays a test's own scenarios instead of the shared set. Only the recording happens for each
    // result; the alert of the vendor's refusal is not checked here.
    JogarCenarios(
        *mock_, rota, cenarios, [&](const TCenarioResposta& c) { return Rota(c.corpo, c.status, c.ctype); },
        [&]() -> const TNFSeWebserviceResponse& { return Enviar(n); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) { Registrar(nome, "Emitir", r); });
  }

  // saida_ holds the files that stay after the test, mockDir_ the working files of the double.
  fs::path saida_, mockDir_;
  bool principal_ = false;  // the class's round trip
  // Declared before the component and therefore destroyed after it, as members are destroyed in
  // reverse order. The component points at the double's address and certificate, so the double
  // should outlast it.
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
  // The lines of answers.tsv, gathered while the test runs and written in TearDown, so they are
  // also saved when an assertion ends the test early.
  std::vector<std::string> answers_;
  int pedido_ = 0;
};

// One send and one query that succeed, then the request as it was received, the signature, the
// failures, and last the search for credentials in the saved copies. The order is part of the
// test: the first two requests are checked before the failure scenarios add more, and the search
// at the end covers the copies of all of them.
TEST_P(NFSeProvedores, SendAndQueryRoundTripWithTheVendorsAnswers) {
  const TClasse& k = GetParam();
  const std::string rota = "POST /nfse";
  // A synchronous answer brings the note at once, number 900 for RPS 1; an asynchronous one brings
  // only the protocol, and the note is left to the query.
  const std::string okEnvio = k.assincrono ? "<NumeroLote>1</NumeroLote><Protocolo>P77</Protocolo>"
                                           : "<NumeroLote>1</NumeroLote><Protocolo>P77</Protocolo><ListaNfse>" +
                                                 CompNfse("900", "1") + "</ListaNfse>";
  // The numbers decide how many notes remain. A batch query returns note 901 for RPS 1, the one
  // just sent, so the list keeps one entry. A query by RPS returns note 902 for RPS 15, which
  // matches nothing in the list and becomes a second entry.
  const std::string okConsulta =
      k.assincrono || k.consultaLote ? "<Situacao>4</Situacao><ListaNfse>" + (k.v1 ? NfseV1("901", "1") : CompNfse("901", "1")) +
                         "</ListaNfse>"
                   : CompNfse("902", "15");
  // Routed by the first element of the body: a send answered as a send.
  mock_->Cenario({{rota + "@" + k.elemento, Rota(Answer(okEnvio, false))},
                  {rota + "@" + k.elementoConsulta, Rota(Answer(okConsulta, true))}});
  // The references e and q point to records of different services, so the query does not change
  // what e shows. The ArquivoEnvio of this send is still needed further down for the signature.
  const auto& e = Enviar(1);
  Registrar("ok", "Emitir", e);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "P77");
  // Only a synchronous send can know the note's number here, as the asynchronous answer above
  // contains none.
  if (!k.assincrono) EXPECT_EQ(e.NumeroNota, "900");
  const auto& q = Consultar();
  Registrar("ok", k.assincrono || k.consultaLote ? "ConsultarLoteRps" : "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  // The asynchronous batch's NFS-e comes with the query; a synchronous
  // send keeps its own note and the query by RPS another.
  EXPECT_EQ(c_->NotasFiscais().Count(), k.assincrono || k.consultaLote ? 1 : 2);

  const auto pedidos = mock_->Pedidos();
  // The check needs the send and the query at least. It is an ASSERT because the lines below index
  // the first request.
  ASSERT_GE(pedidos.size(), 2u);
  const json& envio = pedidos[0];
  // The double reports the first element of the body and the route it used. Both are compared: the
  // element shows that the message was built under the vendor's name, the route that it was not
  // answered by a more general rule.
  EXPECT_EQ(envio["element"], k.elemento);
  EXPECT_EQ(envio["route"], rota + "@" + k.elemento);
  if (k.soap12) {
    // SOAP 1.2: the action in the content type, no SOAPAction header.
    EXPECT_FALSE(envio["headers"].contains("SOAPAction"));
    EXPECT_EQ(envio["content_type"], std::string("application/soap+xml;action=\"") + k.soapAction + "\"");
  } else {
    // SOAP 1.1 carries the header even when the action is empty.
    ASSERT_TRUE(envio["headers"].contains("SOAPAction")) << envio["headers"].dump();
    // The header's value comes with its quotes, so an empty action arrives as two quote characters
    // and becomes an empty text here. The length is tested first because a value of one character
    // has no pair to take off.
    std::string acao = envio["headers"]["SOAPAction"];
    if (acao.size() >= 2 && acao.front() == '"') acao = acao.substr(1, acao.size() - 2);
    EXPECT_EQ(acao, k.soapAction);
    EXPECT_NE(envio["content_type"].get<std::string>().find("text/xml"), std::string::npos);
  }
  // The client certificate goes only where the vendor asks for it.
  EXPECT_EQ(envio["client_cn"].get<std::string>().empty(), !k.certificado);

  // An empty name means that no signature is checked for this row; the first character is then the
  // closing zero. It does not say that the message is unsigned.
  if (*k.assinatura) {
    const std::string nomeId = std::string(k.nsAssinatura) + ":" + k.assinatura;
    // A message sent escaped is checked as sent; one sent raw in place.
    const bool cru = std::string(k.nome) == "Agape200" || std::string(k.nome) == "Fiorilli200";
    // Where the message travels as escaped text, the body of the request is no XML that could be
    // checked, so the component's copy is used. Agape200 and Fiorilli200 put it into the envelope
    // as elements, and there the signature has to hold inside the whole envelope.
    const std::string doc = cru ? envio["body"].get<std::string>() : e.ArquivoEnvio;
    // Only the file is masked. The check uses the unmasked text, since replacing a credential
    // inside the signed part would change the digest and make a correct signature fail.
    Gravar(saida_ / "signed-send.xml", SemCredenciais(doc));
    EXPECT_EQ(VerificarAssinatura(doc, nomeId, mock_->Ca()), "") << k.nome;
  }

  // Called after the first requests were copied into `pedidos`, because it gives the double new
  // routes and adds requests of its own.
  FalhasDoEnvio(rota);

  // No copy on disk holds a credential.
  for (auto& f : fs::recursive_directory_iterator(saida_ / "saved")) {
    // The iterator also returns folders, which cannot be read as text.
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    // Looks for each secret both raw and escaped as XML. The user name is left out, as it is in
    // kSecrets, because it is not treated as a secret.
    for (const char* s : {kWSSenha, kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr}) {
      EXPECT_EQ(t.find(s), std::string::npos) << f.path();
      EXPECT_EQ(t.find(dfe::texto::EscaparXml(s)), std::string::npos) << f.path();
    }
    EXPECT_EQ(t.find(dfe::EscaparTagsXml(kWSChaveAutoriz)), std::string::npos) << f.path();
  }
}

// The component of SetUp is replaced by one whose record has no HomRecepcionar. The failure has to
// come from the component itself, before any connection: the message names the missing URL, and
// the double, which is still running, must have received nothing.
TEST_P(NFSeProvedores, WithoutAUrlNothingIsSentAndTheErrorSaysSo) {
  c_ = Componente("");
  ASSERT_NE(c_->Provider(), nullptr);
  const auto& e = Enviar(3);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  EXPECT_EQ(e.Erros()[0].Descricao, "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com "
                                    "a Prefeitura ou Provedor.");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

// The body as the double received it, unescaped.
std::string Corpo(const json& pedido) {
  // Turns only the angle brackets back, which is enough to search for elements. Ampersands and
  // quotes stay escaped, so a test that looks for such characters must spell them as they were
  // sent.
  std::string b = pedido["body"];
  for (auto [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}}) {
    for (size_t p = 0; (p = b.find(de, p)) != std::string::npos;) b.replace(p, std::string(de).size(), para);
  }
  return b;
}

// An empty subclass gives a suite a name of its own. Its tests run only for the rows given to its
// INSTANTIATE macro, and the tests of the base are not repeated for it. The same pattern is used
// for each vendor below.
class NFSeProvedorAdm : public NFSeProvedores {};

// Follows the issuer's keys through a batch, a query by RPS, a cancellation and a single RPS, and
// then takes them away. The credentials hold characters that XML escapes, so the expected block
// also proves that they are escaped when they are put in.
TEST_P(NFSeProvedorAdm, TheIssuersKeysAreSplicedEscapedWhereTheVendorReadsThem) {
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Protocolo>P1</Protocolo>", false))}});
  const auto& e = Enviar(1);
  EXPECT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // The three values in the vendor's order: the access key, the authorisation key and the user.
  // They are searched for as one block, so another order or an element in between fails the test.
  const std::string bloco = "<Key>QvChave&amp;&lt;&quot;4</Key><Auth>QvAutoriz&amp;&lt;&quot;5</Auth>"
                            "<RequestId>QvUser&amp;&lt;&quot;1</RequestId>";
  const std::string& m = e.ArquivoEnvio;
  // The position is checked and not only the presence. The block has to start after the municipal
  // registration and end exactly where QuantidadeRps starts, which the sum of key and the block's
  // length shows.
  const size_t im = m.find("</InscricaoMunicipal>"), key = m.find(bloco), qtd = m.find("<QuantidadeRps>"),
               resp = m.find("<Resposta>1</Resposta><ListaRps>");
  ASSERT_NE(key, std::string::npos) << m;
  EXPECT_LT(im, key);
  EXPECT_EQ(key + bloco.size(), qtd);
  EXPECT_NE(resp, std::string::npos);
  EXPECT_NE(m.find("<TomadorServico>"), std::string::npos);
  const json envio = mock_->Pedidos().front();
  // The request declares the operation in the service namespace of the record, and its header goes
  // as escaped text. The header's own version is 1.00 while versaoDados gives the layout's 2.01;
  // the next check reads the latter from the unescaped body.
  EXPECT_NE(envio["body"].get<std::string>().find("<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + std::string(kNsWs) +
                                                  "\"><nfseCabecMsg>&lt;cabecalho versao=\"1.00\""),
            std::string::npos);
  EXPECT_NE(Corpo(envio).find("<versaoDados>2.01</versaoDados>"), std::string::npos);

  // The query by RPS gains the block before the end of Prestador, the
  // cancellation before CodigoMunicipio; GerarNfse goes without it.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  // The answers are of no interest from here on. The double returns an empty element, and only the
  // message built for each service is read from its own record.
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_NE(c_->WebService().ConsultaNFSeporRps.ArquivoEnvio.find(bloco + "</Prestador>"), std::string::npos);
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "1";
  canc.CodMunicipio = 3106200;
  c_->CancelarNFSe(canc);
  EXPECT_NE(c_->WebService().CancelaNFSe.ArquivoEnvio.find(bloco + "<CodigoMunicipio>"), std::string::npos)
      << c_->WebService().CancelaNFSe.ArquivoEnvio;
  // Emptied so that the single emission has just this one RPS; the notes of the earlier calls
  // would otherwise still be in the list.
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "5");
  c_->Emitir("5", meUnitario, false);
  EXPECT_EQ(c_->WebService().Emite.ArquivoEnvio.find("<Key>"), std::string::npos);

  // Without WSUser and WSChaveAcesso only the first is named and nothing goes out.
  const size_t antes = mock_->Pedidos().size();
  // Both keys are taken away, yet exactly one error is expected: the check stops at the first one
  // missing. The request count taken before shows that nothing was sent, as the double still holds
  // the earlier requests.
  c_->Configuracoes().Geral().Emitente.WSUser.clear();
  c_->Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
  const auto& r = Enviar(2);
  ASSERT_EQ(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X119");
  EXPECT_EQ(r.Erros()[0].Descricao, "Emitente.WSUser não informado.");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

// The lambda names each test after the class, so a failure shows which row it belongs to.
// googletest accepts only letters, digits and underscores in such names, which limits what nome
// may hold.
INSTANTIATE_TEST_SUITE_P(Adm, NFSeProvedorAdm, ::testing::Values(Classe("Adm201")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorActcon : public NFSeProvedores {};

// Runs for both versions so that what they share and what differs stand next to each other: the
// same header form, send mode and folder pattern, but other schema names, date formats, taker
// elements and rates.
TEST_P(NFSeProvedorActcon, VersionTwoTwoKeepsTheServiceOfTwoOneAndItsOwnFormats) {
  const TClasse& k = GetParam();
  const bool v202 = std::string(k.nome) == "Actcon202";
  auto* p = c_->Provider();
  // The header's version stays 1.00 in both rows; only versaoDados follows the version of the
  // layout.
  EXPECT_EQ(p->ConfigMsgDados().DadosCabecalho, std::string("<cabecalho versao=\"1.00\" xmlns=\"") + kNsXml +
                                                   "\"><versaoDados>" + k.versao + "</versaoDados></cabecalho>");
  EXPECT_EQ(p->ConfigSchemas().Recepcionar, v202 ? "nfse_v202.xsd" : "nfse_v201.xsd");
  const std::string pasta = p->GetSchemaPath();
  EXPECT_NE(pasta.find("3106200/Homologacao/"), std::string::npos) << pasta;
  EXPECT_EQ(p->ConfigGeral().ModoEnvio, meLoteAssincrono);

  // DataEmissao a date and time in 2.02, a date in 2.01 or with Params DataEmissao:Date.
  for (bool comParam : {false, true}) {
    // The parameter is read when the component is made, so each round builds one of its own and
    // leaves the fixture's component alone.
    auto c = Componente(mock_->Url("/nfse"), comParam ? "Params=DataEmissao:Date\n" : "");
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas));
    // A time is expected in one case of four: version 2.02 without the parameter. The date-only
    // text is searched for with its closing tag, because the form with a time starts with the same
    // characters.
    const bool hora = v202 && !comParam;
    EXPECT_NE(xml.find(hora ? "<DataEmissao>2026-03-10T10:00:00" : "<DataEmissao>2026-03-10</DataEmissao>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find(v202 ? "<Tomador>" : "<TomadorServico>"), std::string::npos);
    // 2.02 writes the rate as a fraction with four decimals, so a rate of 2 becomes 0.0200.
    if (v202) EXPECT_NE(xml.find("<Aliquota>0.0200</Aliquota>"), std::string::npos) << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(Actcon, NFSeProvedorActcon, ::testing::Values(Classe("Actcon201"), Classe("Actcon202")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorADPMAgape : public NFSeProvedores {};

// Two vendors that build the request in different ways: ADPM authorises with an HTTP header and
// sends a header message, while Agape signs a message that goes as plain elements without either.
// The answer is an empty element because only the request matters.
TEST_P(NFSeProvedorADPMAgape, BodiesHeadersAndWriterPositions) {
  const bool adpm = std::string(GetParam().nome) == "ADPM203";
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  const json envio = mock_->Pedidos().front();
  const std::string corpo = envio["body"];
  const std::string m = c_->WebService().Emite.ArquivoEnvio;
  if (adpm) {
    ASSERT_TRUE(envio["headers"].contains("Authorization"));
    // The key is compared raw. An HTTP header is not XML, so its special characters have to go
    // unescaped.
    EXPECT_EQ(envio["headers"]["Authorization"], kWSChaveAutoriz);
    EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos);
    EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>"), std::string::npos);
    EXPECT_NE(m.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << m;
  } else {
    EXPECT_FALSE(envio["headers"].contains("Authorization"));
    // The signed message raw inside the operation element, no header.
    EXPECT_NE(corpo.find("<web:EnviarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio"), std::string::npos) << corpo;
    EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);
    // Agape wants the description after the service item. The second check starts its search one
    // character past the first match, so it fails if the writer put the element in the new place
    // and left it in the usual one too.
    EXPECT_LT(m.find("<ItemListaServico>"), m.find("<Discriminacao>"));
    EXPECT_EQ(m.find("<Discriminacao>", m.find("<Discriminacao>") + 1), std::string::npos) << m;
    // No asynchronous batch.
    c_->NotasFiscais().Clear();
    PreencherRps(c_->NotasFiscais().New().NFSe(), "2");
    // Asks for the mode outright. With meAutomatico the class would choose the synchronous batch
    // that it does offer, and the refusal would not be seen.
    c_->Emitir("2", meLoteAssincrono, false);
    const auto& e = c_->WebService().Emite;
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_NE(e.Erros()[0].Descricao.find("não implementado para este provedor"), std::string::npos)
        << e.Erros()[0].Descricao;
  }
}

INSTANTIATE_TEST_SUITE_P(ADPMAgape, NFSeProvedorADPMAgape, ::testing::Values(Classe("ADPM203"), Classe("Agape200")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorAsten : public NFSeProvedores {};

// The token's place depends on the message: after the municipal registration in a batch, at the
// end of Prestador in each RPS, and before CodigoMunicipio in a cancellation.
TEST_P(NFSeProvedorAsten, TheTokenStandsWhereEachMessageCarriesIt) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  // The value as text of an element: the ampersand and the less-than sign escaped, the quote left
  // as it is. This differs from Adm, where the quote is escaped too.
  const std::string token = "<Token>QvAutoriz&amp;&lt;\"5</Token>";
  // A reference to the text of the component's record, so it has to be checked before the next
  // emission below fills that record again.
  const std::string& lote = Enviar(1).ArquivoEnvio;
  EXPECT_NE(lote.find("</InscricaoMunicipal>" + token + "<QuantidadeRps>"), std::string::npos) << lote;
  // The RPS's own Prestador carries it too (the writer's mandatory Token).
  EXPECT_NE(lote.find(token + "</Prestador>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRpsSincrono xmlns:nfse=\"http://nfse.abrasf.org.br/\"><parameters>"
                       "<nfseCabecMsg>"),
            std::string::npos);
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "3");
  c_->Emitir("3", meUnitario, false);
  const std::string& unit = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(unit.find("<QuantidadeRps>"), std::string::npos);
  // The first and the last position are the same, so there is no second token. A batch has one of
  // its own besides that of the RPS, and a single emission has no batch to carry it.
  EXPECT_EQ(unit.find(token), unit.rfind(token)) << "only the RPS's token";
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "1";
  // The request names one municipality and the configuration another. The message must carry the
  // configured 3106200, so the caller's value is not copied into it.
  canc.CodMunicipio = 3550308;  // another municipality: the configured one goes
  c_->CancelarNFSe(canc);
  EXPECT_NE(c_->WebService().CancelaNFSe.ArquivoEnvio.find(token + "<CodigoMunicipio>3106200</CodigoMunicipio>"),
            std::string::npos)
      << c_->WebService().CancelaNFSe.ArquivoEnvio;
  // The pedido carries its Id but no namespace of its own.
  const std::string& cx = c_->WebService().CancelaNFSe.ArquivoEnvio;
  const size_t ped = cx.find("<InfPedidoCancelamento");
  ASSERT_NE(ped, std::string::npos) << cx;
  // Cuts out the opening tag alone. The namespace is ruled out for this element only; its parents
  // may well declare one.
  const std::string abertura = cx.substr(ped, cx.find('>', ped) - ped);
  EXPECT_EQ(abertura.find("xmlns"), std::string::npos) << abertura;
  EXPECT_NE(abertura.find("Id=\"Canc_"), std::string::npos) << abertura;
}

INSTANTIATE_TEST_SUITE_P(Asten, NFSeProvedorAsten, ::testing::Values(Classe("Asten202")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorAEG : public NFSeProvedores {};

// Checks both directions: the root and the closing MetodoInfo block that the class writes into the
// message, and the Resultado entries it reads from an answer.
TEST_P(NFSeProvedorAEG, TheRootIsRewrittenAndResultadoEntriesAreErrors) {
  // The second entry has a code and no text. It still has to become an error, so the reader must
  // not depend on ResultadoErro being there.
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Resultado><ResultadoCodigo>1</ResultadoCodigo><ResultadoErro>Um"
                                             "</ResultadoErro></Resultado><Resultado><ResultadoCodigo>2</ResultadoCodigo>"
                                             "</Resultado>",
                                             false))}});
  const auto& e = Enviar(1);
  const std::string& m = e.ArquivoEnvio;
  // rfind with position 0 only tests the beginning of the text. The root must open the message
  // with nothing before it, and LoteRps must follow at once.
  EXPECT_EQ(m.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps", 0), 0u) << m;
  EXPECT_LT(m.find("</LoteRps>"), m.find("<MetodoInfo>"));
  EXPECT_NE(m.find("<VersaoMetodo>EnviarLoteRpsSincronoEnvio</VersaoMetodo></Versao></MetodoInfo>"
                   "</EnviarLoteRpsSincronoEnvio>"),
            std::string::npos);
  const json envio = mock_->Pedidos().front();
  const std::string corpo = envio["body"];
  EXPECT_NE(corpo.find("<urn:RecepcionarLoteRpsSincrono xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\">"
                       "<nfseDadosMsg>&lt;EnviarLoteRpsSincronoEnvio"),
            std::string::npos);
  EXPECT_EQ(corpo.find("nfseCabecMsg"), std::string::npos);
  // At least two and not exactly two: the vendor's entries come first, in their order, and the
  // component's own error about the missing list follows them.
  ASSERT_GE(e.Erros().Count(), 2);  // and the missing list of a synchronous batch
  EXPECT_EQ(e.Erros()[0].Codigo, "1");
  EXPECT_EQ(e.Erros()[0].Descricao, "Um");
  EXPECT_EQ(e.Erros()[1].Codigo, "2");
  EXPECT_EQ(e.Alertas().Count(), 0);
  // Neither Resultado nor anything an answer holds: no success.
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Outra/>", false))}});
  // This refers to the same record as e above, which therefore shows the new answer too. The count
  // of exactly one error proves that the entries of the first answer were cleared.
  const auto& v = Enviar(2);
  EXPECT_FALSE(v.Sucesso);
  ASSERT_EQ(v.Erros().Count(), 1);
  EXPECT_EQ(v.Erros()[0].Codigo, "X201");
}

INSTANTIATE_TEST_SUITE_P(AEG, NFSeProvedorAEG, ::testing::Values(Classe("AEG202")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorABase : public NFSeProvedores {};

// The class reads the answer to a query by RPS with a reader of its own. Three answers are tried:
// a note, the same note with its cancellation, and an answer without a note.
TEST_P(NFSeProvedorABase, ItsQueryByRpsReaderFindsTheNoteAndTheCancellation) {
  // Puts RPS 15 in the list before the query. The returned note names the same RPS and has to be
  // stored in this entry; a reader that added a new one would give a count of two.
  PreencherRps(c_->NotasFiscais().New().NFSe(), "15");
  const std::string nfse = "<Nfse><InfNfse><Numero>777</Numero><CodigoVerificacao>CV7</CodigoVerificacao>"
                           "<DataEmissao>2026-03-11T09:00:00</DataEmissao><IdentificacaoRps><Numero>15</Numero>"
                           "</IdentificacaoRps></InfNfse></Nfse>";
  // Builds the answer as the vendor sends it: escaped text with an XML declaration of its own,
  // inside a result element whose name has no "r" at the end of Consulta. The helper Answer builds
  // neither, so it is not used here.
  auto resposta = [&](const std::string& comp) {
    return Soap11("<r:Resp xmlns:r=\"urn:r\"><ConsultaNfseRpsResult>&lt;?xml version=\"1.0\"?&gt;"
                  "&lt;ConsultarNfseRpsResposta&gt;" + dfe::EscaparTagsXml(comp) +
                  "&lt;/ConsultarNfseRpsResposta&gt;</ConsultaNfseRpsResult></r:Resp>");
  };
  mock_->Cenario({{"POST /nfse", Rota(resposta("<CompNfse>" + nfse + "</CompNfse>"))}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  // Kept as a reference on purpose: it is the component's record, so the checks after the second
  // and third query read their results through the same name.
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  EXPECT_EQ(q.NumeroNota, "777");
  EXPECT_EQ(q.CodigoVerificacao, "CV7");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);  // stored in the note of RPS 15
  EXPECT_NE(c_->NotasFiscais().Items(0).XmlNfse().find("<Numero>777</Numero>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().back()["body"];
  EXPECT_NE(corpo.find("<nfs:ConsultaNfseRps xmlns:nfs=\"http://nfse.abase.com.br/ws\"><nfs:nfseCabecMsg>"),
            std::string::npos);

  // The cancellation stands beside the note inside CompNfse. Finding it has to set both the
  // description of the situation and the date, and the date is only compared with the empty value.
  mock_->Cenario({{"POST /nfse", Rota(resposta("<CompNfse>" + nfse + "<NfseCancelamento><Confirmacao><DataHora>"
                                               "2026-03-12T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                                               "</CompNfse>"))}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(q.DescSituacao, "Nota Cancelada");
  EXPECT_NE(q.DataCanc, dfe::TDateTime{});

  mock_->Cenario({{"POST /nfse", Rota(resposta("<Outra/>"))}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(q.Erros().Count(), 1);
  // An answer that is well formed but holds no note is an error, not a success with nothing in it.
  EXPECT_EQ(q.Erros()[0].Codigo, "X203");
}

INSTANTIATE_TEST_SUITE_P(ABase, NFSeProvedorABase, ::testing::Values(Classe("ABase201")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorAbaco : public NFSeProvedores {};

// The RPS number has a hyphen, "1-5", and the batch is 15. The batch gets the Id L15, while the
// RPS gets 15A: the digits of its number followed by the series.
TEST_P(NFSeProvedorAbaco, VendorIdsVersionsAndNamespaces) {
  const bool v101 = std::string(GetParam().nome) == "Abaco101";
  mock_->Cenario({{"POST /nfse", Rota(Answer("<Protocolo>P1</Protocolo>", false))}});
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "1-5");
  c_->Emitir("15", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_NE(m.find("<LoteRps id=\"L15\" versao=\""), std::string::npos) << m;
  EXPECT_NE(m.find("<InfRps id=\"15A\""), std::string::npos) << m;  // digits of the number, then the series
  // Compares two truth values, so one line covers both versions: the vendor's namespace has to be
  // in the message of 1.00 and must be absent from that of 1.01.
  EXPECT_EQ(m.find("xmlns=\"http://nfse.abaco.com.br/\"") != std::string::npos, !v101) << m;
  const std::string corpo = Corpo(mock_->Pedidos().front());
  EXPECT_NE(corpo.find("<cabecalho versao=\"201001\" xmlns=\"http://nfse.abaco.com.br/\"><versaoDados>V2010"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("<e:RecepcionarLoteRPS.Execute><e:Nfsecabecmsg>"), std::string::npos);
  // The item 01.01 loses its dot and its leading zero and becomes 101.
  EXPECT_NE(m.find("<ItemListaServico>101</ItemListaServico>"), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(Abaco, NFSeProvedorAbaco, ::testing::Values(Classe("Abaco"), Classe("Abaco101")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorAbaco204 : public NFSeProvedores {};

TEST_P(NFSeProvedorAbaco204, TakerWithoutCountryProviderInTheBatchAndTheRangesEnd) {
  // A taker abroad: TomadorServico, and still no country of the taker.
  TNFSe n;
  // The taker gets the municipality code that stands for an address abroad, together with a
  // country. Without these two values a missing country would prove nothing, as there would be
  // none to write.
  PreencherRps(n, "8");
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 1600;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  const size_t tom = xml.find("<TomadorServico>");
  ASSERT_NE(tom, std::string::npos) << xml;
  // Only the taker's part is searched, so a country written for the service or elsewhere does not
  // disturb the check.
  const std::string tomador = xml.substr(tom, xml.find("</TomadorServico>") - tom);
  EXPECT_EQ(tomador.find("CodigoPais"), std::string::npos) << tomador;

  mock_->Cenario({{"POST /nfse", Rota(Answer("<Protocolo>P1</Protocolo>", false))}});
  const auto& e = Enviar(15);
  EXPECT_NE(e.ArquivoEnvio.find("<Prestador><CpfCnpj><Cnpj>"), std::string::npos) << e.ArquivoEnvio;
  // A query of one number fills the range's end as well.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  // One number is asked for and both ends of the range have to be filled with it, here 900 and
  // 900.
  c_->ConsultarNFSePorNumero("900");
  EXPECT_NE(c_->WebService().ConsultaNFSe.ArquivoEnvio.find(
                "<NumeroNfseInicial>900</NumeroNfseInicial><NumeroNfseFinal>900</NumeroNfseFinal>"),
            std::string::npos)
      << c_->WebService().ConsultaNFSe.ArquivoEnvio;
}

INSTANTIATE_TEST_SUITE_P(Abaco204, NFSeProvedorAbaco204, ::testing::Values(Classe("Abaco204")),
                         [](const auto& i) { return std::string(i.param.nome); });

// The writer switches of the rows that add no code, on one RPS.
class NFSeProvedorSwitches : public NFSeProvedores {};

// Compares the RPS written for each row with the elements that its settings should bring or leave
// out. No request is needed for that, so GerarXml is called directly; the few checks on the
// request's body come at the end.
TEST_P(NFSeProvedorSwitches, TheRpsIsWrittenAsTheRowSays) {
  // tem lists texts that must be in the RPS, naoTem texts that must not be. A class may have
  // several entries, as Digifred200 does, and each is checked on a new RPS.
  struct TEsperado {
    const char* classe;
    std::vector<std::string> tem, naoTem;
  } casos[] = {
      {"Digifred200", {"<DataEmissao>2026-03-10T10:00:00", "<Competencia>2026-03-10T", "<Aliquota>2.00</Aliquota>"}, {}},
      {"Desenvolve203", {"<Aliquota>2.00</Aliquota>", "<CodigoCnae>"}, {}},
      {"eReceita202", {"<ItemListaServico>1.01</ItemListaServico>", "<Aliquota>2.00</Aliquota>"}, {}},
      // Coplan writes the retentions, ISS and both discounts even when zero.
      {"Coplan201",
       {"<ValorPis>0.00</ValorPis>", "<ValorCofins>0.00</ValorCofins>", "<ValorInss>0.00</ValorInss>",
        "<ValorIr>0.00</ValorIr>", "<ValorCsll>0.00</ValorCsll>", "<ValorIss>0.00</ValorIss>",
        "<DescontoIncondicionado>0.00</DescontoIncondicionado>", "<DescontoCondicionado>0.00</DescontoCondicionado>"},
       {"<ValorDeducoes>", "<OutrasRetencoes>"}},
      // Others leave the zero values out.
      {"Digifred200", {}, {"<ValorPis>", "<ValorIss>", "<DescontoCondicionado>"}},
  };
  for (const auto& c : casos) {
    // The table holds the cases of all four classes, and each run takes only those of its own row.
    // A class name that is misspelt here would be skipped without a failure.
    if (c.classe != std::string(GetParam().nome)) continue;
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    for (const auto& t : c.tem) EXPECT_NE(xml.find(t), std::string::npos) << c.classe << " " << t << "\n" << xml;
    for (const auto& t : c.naoTem) EXPECT_EQ(xml.find(t), std::string::npos) << c.classe << " " << t;
  }
  if (std::string(GetParam().nome) == "Coplan201") {
    // The taker's state registration when it has one; the retention party
    // for every ISS situation but the normal one.
    for (const auto& [situacao, comResponsavel] :
         {std::pair{stNormal, false}, std::pair{stRetencao, true}, std::pair{stSubstituicao, true}}) {
      TNFSe n;
      PreencherRps(n, "8");
      n.Tomador.IdentificacaoTomador.InscricaoEstadual = "0623079040081";
      // The three situations share one RPS that names the taker as the party that withholds. Only
      // the situation changes, so a missing ResponsavelRetencao can come from nothing else.
      n.Servico.Valores.IssRetido = situacao;
      n.Servico.ResponsavelRetencao = rtTomador;
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_NE(xml.find("<InscricaoEstadual>0623079040081</InscricaoEstadual></IdentificacaoTomador>"),
                std::string::npos)
          << xml;
      EXPECT_EQ(xml.find("<ResponsavelRetencao>1</ResponsavelRetencao>") != std::string::npos, comResponsavel)
          << situacao << "\n" << xml;
    }
  }
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  // front() is the right request because nothing was sent before; the checks above only generated
  // XML.
  const std::string corpo = mock_->Pedidos().front()["body"];
  if (std::string(GetParam().nome) == "Desenvolve203") {
    EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);  // no header: the message alone inside xml
    EXPECT_NE(corpo.find("<tns:enviarLoteRpsSincronoEnvio><xml>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos);
  }
  if (std::string(GetParam().nome) == "eReceita202")
    EXPECT_NE(corpo.find("xmlns:nfs=\"https://homologa.ereceita.net.br/soap/NfseWebService\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Switches, NFSeProvedorSwitches,
                         ::testing::Values(Classe("Digifred200"), Classe("Desenvolve203"), Classe("eReceita202"),
                                           Classe("Coplan201")),
                         [](const auto& i) { return std::string(i.param.nome); });

// Who withholds the ISS: the layout writes it whatever the ISS situation;
// Betha 2.02 and Coplan 2.01 leave it out for an ISS plainly not withheld.
class NFSeProvedorResponsavelRetencao : public NFSeProvedores {};

TEST_P(NFSeProvedorResponsavelRetencao, WrittenAsTheRowSays) {
  // Digifred200 stands for the general behaviour and is expected to write the element in all three
  // situations. The other two rows leave it out for stNormal, so just that one expectation depends
  // on the row.
  const bool semNormal = std::string(GetParam().nome) != "Digifred200";
  for (const auto& [retido, esperado] : {std::pair{stNormal, !semNormal}, std::pair{stRetencao, true},
                                         std::pair{stSubstituicao, true}}) {
    TNFSe n;
    PreencherRps(n, "8");
    n.Servico.Valores.IssRetido = retido;
    // The intermediary is written as 2. The other tests use the taker, written as 1, so together
    // they show that the value is mapped and not fixed.
    n.Servico.ResponsavelRetencao = rtIntermediario;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<ResponsavelRetencao>2</ResponsavelRetencao>") != std::string::npos, esperado)
        << GetParam().nome << " " << static_cast<int>(retido) << "\n" << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(ResponsavelRetencao, NFSeProvedorResponsavelRetencao,
                         ::testing::Values(Classe("Betha202"), Classe("Coplan201"), Classe("Digifred200")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorBethaFisco : public NFSeProvedores {};

// The two vendors share a test but hardly any expectations. RPS 8 is also batch 8, which gives
// Betha's Ids lote8 and rps8; Fisco has to send its message without the ABRASF namespace and
// inside CDATA.
TEST_P(NFSeProvedorBethaFisco, IdsNamespacesAndTheAnswersAmpersand) {
  const bool betha = std::string(GetParam().nome) == "Betha202";
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(8);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  const std::string corpo = mock_->Pedidos().front()["body"];
  if (betha) {
    EXPECT_NE(m.find("<LoteRps Id=\"lote8\""), std::string::npos) << m;
    EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico Id=\"rps8\""), std::string::npos);
    // Betha takes the item without its dot but with all four digits: 01.01 becomes 0101.
    EXPECT_NE(m.find("<ItemListaServico>0101</ItemListaServico>"), std::string::npos);
    // The taker's country only for a taker abroad, and then always.
    for (const auto& [municipio, pais] : {std::pair{"9999999", true}, std::pair{"3106200", false}}) {
      TNFSe n;
      PreencherRps(n, "8");
      n.Tomador.Endereco.CodigoMunicipio = municipio;
      // A country of zero is still written for a taker abroad, filled up to four digits as 0000.
      // For a taker in Brazil neither 0 nor 1600 may appear, so the address decides and not the
      // value.
      n.Tomador.Endereco.CodigoPais = 0;
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<CodigoPais>0000</CodigoPais>") != std::string::npos, pais) << municipio << "\n" << xml;
      n.Tomador.Endereco.CodigoPais = 1600;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<CodigoPais>1600</CodigoPais>") != std::string::npos, pais) << municipio;
    }
    // The retention party for every ISS situation but the normal one.
    for (const auto& [situacao, comResponsavel] :
         {std::pair{stNormal, false}, std::pair{stRetencao, true}, std::pair{stSubstituicao, true}}) {
      TNFSe n;
      PreencherRps(n, "8");
      n.Servico.Valores.IssRetido = situacao;
      n.Servico.ResponsavelRetencao = rtTomador;
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      EXPECT_EQ(xml.find("<ResponsavelRetencao>1</ResponsavelRetencao>") != std::string::npos, comResponsavel)
          << situacao << "\n" << xml;
    }
    EXPECT_NE(corpo.find("<tns:RecepcionarLoteRpsSincrono><nfseCabecMsg>&lt;cabecalho versao=\"2.02\" "
                         "xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\"&gt;"),
              std::string::npos)
        << corpo;
    // "&amp;" inside an answer's field reaches the reader as "\s\n".
    mock_->Cenario({{"POST /nfse", Rota(Answer("<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>"
                                               "A &amp;amp; B</Mensagem></MensagemRetorno></ListaMensagemRetorno>",
                                               false))}});
    const auto& r = Enviar(9);
    ASSERT_GE(r.Erros().Count(), 1);
    // The text arrives with "&amp;amp;". Its first five characters are replaced by a backslash, an
    // s, a backslash and an n, and the remaining "amp;" stays, which gives the odd text expected
    // here. The C++ text doubles each backslash.
    EXPECT_EQ(r.Erros()[0].Descricao, "A \\s\\namp; B");
  } else {
    // The message must not declare the ABRASF namespace. The row of Fisco203 has an empty
    // signature element, so no signed content depends on it.
    EXPECT_EQ(m.find("xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos) << m;
    EXPECT_NE(corpo.find("<nfse:recepcionarLoteRpsSincrono><nfse:xml><![CDATA[<EnviarLoteRpsSincronoEnvio>"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("xmlns:nfse=\"https://homologacao.fisco.net.br/wsnfseabrasf/"
                         "ServicosNFSEAbrasfHomologacao.asmx\""),
              std::string::npos);
    EXPECT_NE(m.find("<Aliquota>2.00</Aliquota>"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(BethaFisco, NFSeProvedorBethaFisco, ::testing::Values(Classe("Betha202"), Classe("Fisco203")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorFiorilli : public NFSeProvedores {};

// Covers the batch number, the place of the credentials, the switch for signing and the special
// points of the RPS. The number is given with blanks and leading zeros, " 0012 ", and has to be
// sent as 12.
TEST_P(NFSeProvedorFiorilli, RawMessageCredentialsAfterItAndTheBatchNumberAsANumber) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "1");
  c_->Emitir(" 0012 ", meAutomatico, false);
  EXPECT_NE(c_->WebService().Emite.ArquivoEnvio.find("<NumeroLote>12</NumeroLote>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().front()["body"];
  // The user and password follow the message inside the operation element. They are escaped as
  // element text, so the quotes stay, and the long search text also proves that nothing stands
  // between them and the closing tag.
  EXPECT_NE(corpo.find("</EnviarLoteRpsSincronoEnvio><username>QvUser&amp;&lt;\"1</username><password>"
                       "QvSenha&amp;&lt;\"2</password></ws:recepcionarLoteRpsSincrono>"),
            std::string::npos)
      << corpo;
  // A number with letters is refused, nothing sent.
  const size_t antes = mock_->Pedidos().size();
  c_->Emitir("12A", meAutomatico, false);
  // X111 comes before any request is made, which the unchanged request count confirms. An ASSERT
  // guards the index on the next line.
  ASSERT_EQ(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Codigo, "X111");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
  // "Assinar:NaoAssinar" leaves the messages unsigned.
  auto c = Componente(mock_->Url("/nfse"), "Params=Assinar:NaoAssinar\n");
  // The two components differ only in the parameter. Checking the fixture's own one as well shows
  // that signing is on by default, so the parameter is what turned it off.
  EXPECT_FALSE(c->Provider()->ConfigAssinar().Rps);
  EXPECT_TRUE(c_->Provider()->ConfigAssinar().Rps);
  EXPECT_EQ(c_->Provider()->ConfigGeral().QuebradeLinha, "\\s\\n");

  // The RPS: no NBS code though the note has one, the taker's country when
  // it has one, the competence as a date.
  TNFSe n;
  PreencherRps(n, "4");
  // Values are given for elements that may be left out, since an absent element says something
  // only when the note had a value for it.
  n.Servico.CodigoNBS = "123456789";
  n.Tomador.Endereco.Endereco = "Rua A";
  n.Tomador.Endereco.CodigoMunicipio = "3106200";
  n.Tomador.Endereco.CodigoPais = 1058;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_EQ(xml.find("CodigoNbs"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<CodigoPais>1058</CodigoPais>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Competencia>2026-03-10</Competencia>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Discriminacao>Teste</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio>"), std::string::npos)
      << xml;
}

INSTANTIATE_TEST_SUITE_P(Fiorilli, NFSeProvedorFiorilli, ::testing::Values(Classe("Fiorilli200")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorCIGA : public NFSeProvedores {};

// This vendor puts the cancellation data directly under RetCancelamento, without the Confirmacao
// element, and the municipality inside IdentificacaoNfse. The reader must still fill the number,
// the municipality, the code and the date.
TEST_P(NFSeProvedorCIGA, ItsCancellationAnswerIsReadWithoutAConfirmation) {
  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "1";
  canc.CodMunicipio = 3106200;
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r><outputXML><CancelarNfseResposta><RetCancelamento><Pedido>"
                                             "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>900</Numero>"
                                             "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                                             "<CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse>"
                                             "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                                             "</Pedido><DataHora>2026-03-12T08:00:00</DataHora></RetCancelamento>"
                                             "</CancelarNfseResposta></outputXML></r>"))}});
  c_->CancelarNFSe(canc);
  // Used again after the second cancellation below: it is the component's record, which that call
  // fills anew.
  auto& r = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_EQ(r.RetCancelamento().Pedido().IdentificacaoNfse.Numero, "900");
  EXPECT_EQ(r.RetCancelamento().Pedido().IdentificacaoNfse.CodigoMunicipio, "3106200");
  EXPECT_EQ(r.RetCancelamento().Pedido().CodigoCancelamento, "1");
  EXPECT_NE(r.RetCancelamento().DataHora, dfe::TDateTime{});
  // Takes the last request whose first element is the cancellation, whatever else was sent on the
  // way. If there is none, the text stays empty and the search fails with that empty text.
  std::string corpo;
  for (const json& p : mock_->Pedidos())
    if (p["element"] == "CancelarNfseRequest") corpo = p["body"];
  EXPECT_NE(corpo.find("<nfse:CancelarNfseRequest><nfseCabecMsg><![CDATA[<cabecalho"), std::string::npos) << corpo;
  // An answer element with nothing in it must not pass as a cancellation: X209 is expected.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r><outputXML><CancelarNfseResposta/></outputXML></r>"))}});
  c_->CancelarNFSe(canc);
  ASSERT_GE(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X209");
}

// A web server's own page (not the vendor's, no DOCTYPE nor its error
// division) and a SOAP fault, each with an HTTP failure the class lets
// through to its reading: never a success.
TEST_P(NFSeProvedorCIGA, AServersOwnPageAndAFaultAreNoSuccess) {
  // The status is 500 in the first case, but the row reads HTML pages as a message, so the page
  // gets as far as the reader. It has no text the vendor's reader knows, so the result has to be
  // the connection error X999.
  EnviarCenarios("POST /nfse",
                 {{"html500", 500, "text/html", CenarioHtml500().corpo, "X999", "Erro de Conexão: "},
                  CenarioFalhaSoap11()},
                 4);
}

INSTANTIATE_TEST_SUITE_P(CIGA, NFSeProvedorCIGA, ::testing::Values(Classe("CIGA")),
                         [](const auto& i) { return std::string(i.param.nome); });

// Elmar talks REST: its own path, method, MIME type and headers.
const TClasse kElmar{"Elmar202", "Elmar", "2.02", false, "", "", false, "", "LoteRps", "", "", true, false};

class NFSeProvedorElmar : public NFSeProvedores {};

// A round trip of its own, because the send is a REST call and the general test expects a SOAP
// envelope and its action. The query by RPS still goes as SOAP to the base address.
TEST_P(NFSeProvedorElmar, SendAndQueryRoundTripWithTheVendorsAnswers) {
  // The user is part of the path, so its special characters have to be percent-encoded: %26 for
  // the ampersand, %3C for the less-than sign and %22 for the quote. The issuer's CNPJ follows
  // later in the same path.
  const std::string caminho = "/nfse/QvUser%26%3C%221/api/Rps/Xml/11222333000181?tipoRetorno=abrasf";
  mock_->Cenario({{"POST " + caminho,
                   Rota("<EnviarLoteRpsSincronoResposta><NumeroLote>1</NumeroLote><Protocolo>P9</Protocolo><ListaNfse>" +
                            CompNfse("900", "1") + "</ListaNfse></EnviarLoteRpsSincronoResposta>",
                        200, "application/xml")}});
  c_->NotasFiscais().Clear();
  // Two RPS are sent in one call to show that they end up in a single LoteRps and a single
  // request.
  PreencherRps(c_->NotasFiscais().New().NFSe(), "1");
  PreencherRps(c_->NotasFiscais().New().NFSe(), "2");
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  Registrar("ok", "Emitir", e);
  // The send's answer is read: a refusal would not pass as success.
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.Protocolo, "P9");
  const auto pedidos = mock_->Pedidos();
  // Exactly one request, so the two RPS were not sent separately.
  ASSERT_EQ(pedidos.size(), 1u);
  const json& p = pedidos[0];
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["path"], caminho);
  EXPECT_EQ(p["content_type"], "application/xml");
  // Headers carry the keys as they are. Only the user in the path had to be encoded.
  EXPECT_EQ(p["headers"]["AppKey"], kWSChaveAcesso);
  EXPECT_EQ(p["headers"]["Authorization"], std::string("Bearer ") + kWSChaveAutoriz);
  EXPECT_EQ(p["headers"]["Accept"], "*/*");
  const std::string corpo = p["body"];
  // The body starts with LoteRps and its first Rps: the usual envelope element and the batch
  // number are gone, as the next check confirms.
  EXPECT_EQ(corpo.rfind("<LoteRps><Rps>", 0), 0u) << corpo;
  EXPECT_EQ(corpo.find("NumeroLote"), std::string::npos);
  EXPECT_NE(corpo.find("<Numero>2</Numero>"), std::string::npos);  // both RPS in one LoteRps

  // The query's answer comes without a SOAP envelope, with the document escaped inside outputXML.
  // It is routed by the base path, so a query sent to the path of the send would not find it.
  mock_->Cenario({{"POST /nfse", Rota("<r><outputXML>&lt;ConsultarNfseRpsResposta&gt;" + dfe::EscaparTagsXml(CompNfse("902", "15")) +
                                      "&lt;/ConsultarNfseRpsResposta&gt;</outputXML></r>",
                                      200, "text/xml")}});
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  Registrar("ok", "ConsultarNFSePorRps", q);
  EXPECT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  const std::string consulta = mock_->Pedidos().back()["body"];
  EXPECT_EQ(consulta.rfind("<nfse:ConsultarNfsePorRpsRequest xmlns:nfse=\"http://nfse.abrasf.org.br\"><nfseCabecMsg>", 0), 0u);

  // The refusal in the ABRASF form the path asks for, and the transport's
  // failures (a REST service: no SOAP fault).
  EnviarCenarios("POST " + caminho,
                 {{"vendor-error", 200, "application/xml",
                   "<EnviarLoteRpsSincronoResposta>" + Mensagens() + "</EnviarLoteRpsSincronoResposta>", "E160",
                   "CNPJ do prestador inválido"},
                  CenarioVazio("application/xml"),
                  // The page read as the send's answer: it holds no list of notes.
                  {"html500", 500, "text/html", CenarioHtml500().corpo, "X202", "Lista de NFSe não encontrada"}},
                 3);
}

// The address is plain http, and the call has to be refused before it connects. A refused
// connection is reported as X999 too, so the code alone is not enough, and the text must name the
// missing TLS.
TEST_P(NFSeProvedorElmar, NoCredentialsGoOverPlainHttp) {
  c_ = Componente("http://127.0.0.1:9/nfse");
  const auto& e = Enviar(1);
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X999");
  EXPECT_NE(e.Erros()[0].Descricao.find("sem TLS"), std::string::npos) << e.Erros()[0].Descricao;
}

INSTANTIATE_TEST_SUITE_P(Elmar, NFSeProvedorElmar, ::testing::Values(kElmar),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorDBSeller : public NFSeProvedores {};

// The refusal comes as a document of another kind, ErroWebServiceResposta, inside the usual result
// element. It also holds an HTML entity for a letter with a tilde, which has to be read as that
// letter.
TEST_P(NFSeProvedorDBSeller, ItsErrorAnswerAndTheNamespaceOfTheCallsBase) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r><return>&lt;ErroWebServiceResposta&gt;&lt;CodigoErro&gt;E77&lt;/CodigoErro&gt;"
                                             "&lt;MensagemErro&gt;Prestador sem permiss&atilde;o&lt;/MensagemErro&gt;"
                                             "&lt;/ErroWebServiceResposta&gt;</return></r>"))}});
  const auto& e = Enviar(1);
  ASSERT_GE(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "E77");
  EXPECT_EQ(e.Erros()[0].Descricao, "Prestador sem permissão");
  const json envio = mock_->Pedidos().front();
  const std::string corpo = envio["body"];
  // The namespace is built from the address of the service, and the double gets a new port for
  // each run, so the expected text is made from its URL and cannot be a constant.
  EXPECT_NE(corpo.find("xmlns:e=\"" + mock_->Url("/") + "/webservice/index/homologacao\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<e:RecepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio"), std::string::npos);
  // Neither an Id on the batch nor the special tax regime may be written by these classes.
  EXPECT_EQ(corpo.find("<LoteRps Id="), std::string::npos);
  EXPECT_EQ(corpo.find("RegimeEspecialTributacao"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DBSeller, NFSeProvedorDBSeller, ::testing::Values(Classe("DBSeller"), Classe("Contass")),
                         [](const auto& i) { return std::string(i.param.nome); });


class NFSeProvedorfintelISS : public NFSeProvedores {};

// Runs for 2.00 and 2.02, which share the vendor but differ in namespaces, attributes and signing.
// Each half of the loop builds a new component, as the record is read when it is made.
TEST_P(NFSeProvedorfintelISS, NamespacesBatchVersionSchemaFolderAndNilAttributes) {
  const bool v202 = std::string(GetParam().nome) == "fintelISS202";
  // Without the production XML namespace 2.02 writes none; with it, the
  // production one even in homologation.
  for (const std::string& extra : {std::string(), std::string("ProXMLNameSpace=http://ns.fintel.test/prod\n")}) {
    c_ = Componente(mock_->Url("/nfse"), extra);
    mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
    c_->NotasFiscais().Clear();
    PreencherRps(c_->NotasFiscais().New().NFSe(), "8");
    c_->Emitir("8", meLoteAssincrono, false);
    const std::string& m = c_->WebService().Emite.ArquivoEnvio;
    // The double keeps the requests of both rounds, so the last one is the right one here; the
    // first would belong to the earlier component.
    const std::string corpo = Corpo(mock_->Pedidos().back());
    if (!v202) {
      EXPECT_NE(m.find("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos) << m;
      EXPECT_NE(m.find("versao=\"2.02\""), std::string::npos) << m;
      EXPECT_NE(corpo.find("<web:cabecalho><cabecalho versao=\"2.02\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"),
                std::string::npos)
          << corpo;
    } else if (extra.empty()) {
      // Looks only at the text before the signature, since a Signature element has to declare a
      // namespace of its own. Without a signature find returns npos and the whole message is
      // searched.
      EXPECT_EQ(m.substr(0, m.find("<Signature")).find("xmlns="), std::string::npos) << m;
      EXPECT_EQ(m.find("versao="), std::string::npos) << m;
      EXPECT_NE(corpo.find("<cabecalho versao=\"2.02\" xmlns=\"\">"), std::string::npos) << corpo;
    } else {
      EXPECT_NE(m.find("<EnviarLoteRpsEnvio xmlns=\"http://ns.fintel.test/prod\""), std::string::npos) << m;
      EXPECT_EQ(m.find("versao="), std::string::npos) << m;
      EXPECT_NE(corpo.find("<cabecalho versao=\"2.02\" xmlns=\"http://ns.fintel.test/prod\">"), std::string::npos);
    }
    // Discriminacao and CodigoMunicipio stand after the service codes (2.02
    // writes a list of items instead, none here).
    if (!v202) {
      EXPECT_LT(m.find("<ItemListaServico>"), m.find("<Discriminacao>")) << m;
      // 2.00 writes the rate as a percentage with four decimals: 2 becomes 2.0000.
      EXPECT_NE(m.find("<Aliquota>2.0000</Aliquota>"), std::string::npos) << m;
    }
    // 2.00 signs the RPS, 2.02 only the batch.
    EXPECT_EQ(m.find("Reference URI=\"#Dec_8A\"") != std::string::npos, !v202) << m;
  }
  // 2.00 writes the payment date a note has; 2.02 never.
  {
    TNFSe n;
    PreencherRps(n, "5");
    // The date is set in both versions, so its absence in 2.02 is the layout's doing and not the
    // lack of a value.
    n.DataPagamento = dfe::EncodeDateTime(2026, 3, 11);
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("<DataPagamento>2026-03-11</DataPagamento>") != std::string::npos, !v202) << xml;
  }
  // One schema folder per municipality.
  const std::string pasta = c_->Provider()->GetSchemaPath();
  // The path has the municipality and no environment folder, in contrast to Actcon, whose path has
  // both.
  EXPECT_NE(pasta.find("3106200"), std::string::npos) << pasta;
  EXPECT_EQ(pasta.find("Homologacao"), std::string::npos) << pasta;
  // An element marked nil reaches the reader without the attribute.
  c_->NotasFiscais().Clear();
  // The solution element is empty and marked nil. The attribute must be gone from the stored
  // answer too, which the last line checks, and the message next to it has to be read as usual.
  mock_->Cenario({{"POST /nfse", Rota(Answer("<ListaMensagemRetorno xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                             "<MensagemRetorno><Codigo>E9</Codigo><Mensagem>Recusado</Mensagem>"
                                             "<Correcao xsi:nil=\"true\"/></MensagemRetorno></ListaMensagemRetorno>",
                                             false))}});
  const auto& r = Enviar(9);
  ASSERT_GE(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "E9");
  EXPECT_EQ(r.ArquivoRetorno.find("xsi:nil"), std::string::npos) << r.ArquivoRetorno;
}

INSTANTIATE_TEST_SUITE_P(fintelISS, NFSeProvedorfintelISS,
                         ::testing::Values(Classe("fintelISS200"), Classe("fintelISS202")),
                         [](const auto& i) { return std::string(i.param.nome); });


class NFSeProvedorDeISS : public NFSeProvedores {};

// ValorIss is written when the tax is withheld or is due in another municipality than the
// provider's, and in no case when the taker is a tax substitute. The six cases walk through this
// rule with the home municipality 3106200 and 3550308 as the other one.
TEST_P(NFSeProvedorDeISS, ValorIssIsDecidedPerRpsAndTheOtherValuesGoEvenWhenZero) {
  struct TCaso {
    const char* nome;
    TnfseSituacaoTributaria retido;
    int incidencia;
    TnfseSimNao substituto;
    bool escreve;
  } casos[] = {
      {"not retained, due at home, no substitute", stNormal, 3106200, snNao, false},
      {"not retained, due at home, substitute", stNormal, 3106200, snSim, false},
      {"not retained, due elsewhere, no substitute", stNormal, 3550308, snNao, true},
      {"not retained, due elsewhere, substitute", stNormal, 3550308, snSim, false},
      {"retained, no substitute, zero", stRetencao, 3106200, snNao, true},
      {"retained, substitute", stRetencao, 3550308, snSim, false},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherRps(n, "8");
    // The provider's address decides what counts as home, so it has to be set here; PreencherRps
    // does not fill it.
    n.Prestador.Endereco.CodigoMunicipio = "3106200";
    n.Servico.Valores.IssRetido = c.retido;
    n.Servico.MunicipioIncidencia = c.incidencia;
    n.Tomador.TomadorSubstitutoTributario = c.substituto;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << c.nome;
    EXPECT_EQ(xml.find("<ValorIss>") != std::string::npos, c.escreve) << c.nome << "\n" << xml;
    // These elements must be there in all six cases with 0.00, so a change in the rule for
    // ValorIss cannot take the neighbouring amounts with it.
    for (const char* t : {"<ValorDeducoes>0.00", "<ValorPis>0.00", "<ValorCofins>0.00", "<ValorIr>0.00",
                          "<ValorCsll>0.00", "<ValorInss>0.00", "<OutrasRetencoes>0.00",
                          "<DescontoIncondicionado>0.00", "<DescontoCondicionado>0.00", "<Aliquota>2.00<"})
      EXPECT_NE(xml.find(t), std::string::npos) << c.nome << " " << t;
  }
  // The header carries 2.03; namespace and action from the environment's record.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<tns:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\""),
            std::string::npos)
      << corpo;
  // The namespace is the one of the record and no constant of the vendor. The action follows the
  // record as well, which the row of DeISS203 expects in the round trip.
  EXPECT_NE(corpo.find(std::string("xmlns:tns=\"") + kNsWs + "\""), std::string::npos) << corpo;
}

INSTANTIATE_TEST_SUITE_P(DeISS, NFSeProvedorDeISS, ::testing::Values(Classe("DeISS203")),
                         [](const auto& i) { return std::string(i.param.nome); });


class NFSeProvedorDatas : public NFSeProvedores {};

// The vendors that write dates day first or month first have them read so.
TEST_P(NFSeProvedorDatas, AnswersDatesAreReadInTheVendorsOrder) {
  // Etherium writes the month first and Fisco the day first. The texts are chosen so that both
  // stand for the same day, and the expected values need no distinction for the first date.
  const bool etherium = std::string(GetParam().nome) == "Etherium203";
  std::string nfse = CompNfse("902", "15");
  // Replaces the first match of an exact text. The lambda holds nfse by reference, so it still
  // works on the right text after nfse is assigned anew further down.
  auto trocar = [&](const std::string& de, const std::string& para) { nfse.replace(nfse.find(de), de.size(), para); };
  // 03/05 with the month first and 05/03 with the day first are the same day. A reader with the
  // wrong order would still get a valid date, two months off, so this date reveals a swapped
  // order.
  trocar("<DataEmissao>2026-03-10T10:00:00</DataEmissao>",
         etherium ? "<DataEmissao>03/05/2024</DataEmissao>" : "<DataEmissao>05/03/2024</DataEmissao>");
  // The second date has a day above 12, so it can be read in one order only. For Etherium it also
  // carries a time, which must be kept.
  trocar("<DataEmissao>2026-03-10</DataEmissao>",
         etherium ? "<DataEmissao>12/31/2023 08:15:00</DataEmissao>" : "<DataEmissao>31/12/2023</DataEmissao>");
  mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
  c_->NotasFiscais().Clear();
  const auto& q = Consultar();
  ASSERT_TRUE(q.Sucesso) << (q.Erros().Count() ? q.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  const TNFSe& n = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5));
  EXPECT_EQ(n.DataEmissaoRps, etherium ? dfe::EncodeDateTime(2023, 12, 31, 8, 15, 0) : dfe::EncodeDateTime(2023, 12, 31));
  // A date that does not exist in the vendor's order reads as none.
  nfse = CompNfse("903", "15");
  // 13/13 is no date in either order, so one text serves both vendors. The note itself still has
  // to be read, with an empty date in it.
  trocar("<DataEmissao>2026-03-10T10:00:00</DataEmissao>", "<DataEmissao>13/13/2024</DataEmissao>");
  mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
  c_->NotasFiscais().Clear();
  Consultar();
  ASSERT_EQ(c_->NotasFiscais().Count(), 1);
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().DataEmissao, TDateTime{});
}

INSTANTIATE_TEST_SUITE_P(Datas, NFSeProvedorDatas, ::testing::Values(Classe("Etherium203"), Classe("Fisco203")),
                         [](const auto& i) { return std::string(i.param.nome); });


class NFSeProvedorFuturize : public NFSeProvedores {};

// Writes the national codes at the end of Servico and reads them back from a returned note. The
// note also has a CodigoServicoNacional and a withholding party, so the test sees which of the
// values the vendor's layout takes.
TEST_P(NFSeProvedorFuturize, TheNationalCodesCloseServicoAndAreReadBack) {
  TNFSe n;
  PreencherRps(n, "8");
  n.Servico.ItemListaServico = "01.01";
  n.Servico.CodigoNBS = "115021000";
  // The semicolon stands for a line break in the description. Only the presence of the element is
  // checked below, not how the break is written.
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  n.Servico.CodigoServicoNacional = "010101";
  n.Servico.Valores.IssRetido = stNormal;
  n.Servico.ResponsavelRetencao = rtTomador;
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  // The vendor's Servico has no national service code of the ABRASF 2
  // group, and names the withholding party whatever the ISS situation.
  EXPECT_EQ(xml.find("CodigoServicoNacional"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"), std::string::npos) << xml;
  // cTribNac as stored (no dot removed), then cNBS, last in Servico; no
  // ABRASF item code nor CodigoNbs.
  EXPECT_NE(xml.find("<cTribNac>01.01</cTribNac><cNBS>115021000</cNBS></Servico>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<ItemListaServico>"), std::string::npos);
  EXPECT_EQ(xml.find("<CodigoNbs>"), std::string::npos);
  EXPECT_NE(xml.find("<Discriminacao>"), std::string::npos);

  // The returned NFS-e's CTribNac gives the item, cNBS the NBS code; in small
  // letters, or missing, the item reads as the normalised empty code.
  struct TCaso {
    const char* nome;
    const char* elementos;
    bool item;
  } casos[] = {
      {"CTribNac", "<CTribNac>1401</CTribNac><cNBS>115021000</cNBS>", true},
      {"small letters", "<cTribNac>1401</cTribNac>", false},
      {"missing", "", false},
  };
  for (const auto& c : casos) {
    std::string nfse = CompNfse("902", "15");
    const std::string fim = "</ExigibilidadeISS>";
    // Inserted right behind ExigibilidadeISS, inside Servico. The ABRASF item 01.01 stays in the
    // note, so the cases can show that this reader does not take the item from there.
    nfse.insert(nfse.find(fim) + fim.size(), c.elementos);
    mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
    c_->NotasFiscais().Clear();
    const auto& q = Consultar();
    ASSERT_TRUE(q.Sucesso) << c.nome;
    ASSERT_EQ(c_->NotasFiscais().Count(), 1) << c.nome;
    const auto& s = c_->NotasFiscais().Items(0).NFSe().Servico;
    if (c.item) {
      // The code 1401 is read into the usual form with a dot, 14.01.
      EXPECT_EQ(s.ItemListaServico, "14.01") << c.nome;
      EXPECT_EQ(s.CodigoNBS, "115021000");
    } else {
      EXPECT_NE(s.ItemListaServico, "01.01") << c.nome;  // the ABRASF item is not kept
      // An item that was not found becomes an empty code in normal form, which starts with "00.".
      // The empty text is not expected, so a caller cannot test for that.
      EXPECT_TRUE(s.ItemListaServico.rfind("00.", 0) == 0) << c.nome << ": " << s.ItemListaServico;
      EXPECT_EQ(s.CodigoNBS, "") << c.nome;
    }
  }
}

// The service's country after its municipality, Brazil's 1058 included; the
// shared ABRASF 2 writer leaves Brazil out unless a row asks for it.
TEST_P(NFSeProvedorFuturize, TheServicesCountryIsWrittenForBrazilToo) {
  // pais is the country set on the note and elemento the element it should give. A null pointer
  // stands for no element at all, which is the case for country 0.
  struct TCaso {
    int pais;
    const char* elemento;
  } casos[] = {{1058, "<CodigoPais>1058</CodigoPais>"}, {2496, "<CodigoPais>2496</CodigoPais>"}, {0, nullptr}};
  for (const auto& k : casos) {
    TNFSe n;
    PreencherRps(n, "8");
    n.Servico.ItemListaServico = "01.01";
    n.Servico.CodigoNBS = "115021000";
    n.Servico.CodigoPais = k.pais;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << alertas;
    if (k.elemento) {
      // The element is searched for together with its neighbours, so it has to stand between the
      // municipality and ExigibilidadeISS.
      EXPECT_NE(xml.find("</CodigoMunicipio>" + std::string(k.elemento) + "<ExigibilidadeISS>"), std::string::npos)
          << k.pais << xml;
    } else {
      EXPECT_EQ(xml.find("<CodigoPais>"), std::string::npos) << xml;
    }
  }
  TNFSe n;
  PreencherRps(n, "8");
  n.Servico.CodigoPais = 1058;
  // Uses the shared writer itself with the same provider. As it leaves out 1058, the element in
  // the first case can only come from the vendor's own writer.
  TNFSeW_ABRASFv2 base(n, *c_->Provider());
  ASSERT_TRUE(base.GerarXml());
  EXPECT_EQ(base.Document().Root()->OuterXml().find("<CodigoPais>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Futurize, NFSeProvedorFuturize, ::testing::Values(Classe("Futurize202")),
                         [](const auto& i) { return std::string(i.param.nome); });


class NFSeProvedorEtherium204 : public NFSeProvedores {};

// Writes the same RPS several times with one value changed: the NBS code at the end of Servico,
// the empty postal code, the optional additional information, and then no NBS code at all.
TEST_P(NFSeProvedorEtherium204, TheMessageAloneAndServicoClosingWithCnbs) {
  TNFSe n;
  PreencherRps(n, "8");
  n.Servico.CodigoNBS = "115021000";
  n.Tomador.Endereco.Endereco = "Rua A";
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<cNBS>115021000</cNBS></Servico>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<CodigoNbs>"), std::string::npos);
  EXPECT_EQ(xml.find("<cTribNac>"), std::string::npos);
  EXPECT_NE(xml.find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(xml.find("<Cep></Cep>"), std::string::npos) << xml;  // mandatory, empty
  EXPECT_NE(xml.find("<DataEmissao>2026-03-10</DataEmissao>"), std::string::npos);
  EXPECT_EQ(xml.find("InformacoesComplementares"), std::string::npos) << "optional, none here";
  // The same note is written again with only this text added, so the element that appears now is
  // due to it alone.
  n.InformacoesComplementares = "Obra 7";
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<InformacoesComplementares>Obra 7</InformacoesComplementares>"), std::string::npos) << xml;
  // Without an NBS code the mandatory element goes empty, with an alert.
  n.Servico.CodigoNBS.clear();
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<cNBS></cNBS></Servico>"), std::string::npos) << xml;
  // The alert only has to mention NBS. GerarXml still returns true, so a missing code warns the
  // user and does not stop the emission.
  EXPECT_NE(alertas.find("NBS"), std::string::npos) << alertas;

  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);  // the header is not sent
  EXPECT_NE(corpo.find("<ws:RecepcionarLoteRpsSincrono><xml>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos)
      << corpo;
  // The prefix ws is bound to the service namespace of the record.
  EXPECT_NE(corpo.find(std::string("xmlns:ws=\"") + kNsWs + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Etherium204, NFSeProvedorEtherium204, ::testing::Values(Classe("Etherium204")),
                         [](const auto& i) { return std::string(i.param.nome); });


class NFSeProvedorCitta : public NFSeProvedores {};

// The class sends the message itself as the body, under names with the vendor's prefix, and
// renames the root and the Rps element for it. The later part reads notes whose ISS codes differ
// from those of ABRASF.
TEST_P(NFSeProvedorCitta, TheMessageIsTheBodyUnderTheVendorsPrefixedNames) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // The prefix is used in the message but is not declared there; the declaration is looked for in
  // the envelope further down. The saved message alone is therefore not a complete document with
  // namespaces.
  EXPECT_EQ(m.rfind("<nfse:RecepcionarLoteRpsSincronoEnvio>", 0), 0u) << m;
  EXPECT_NE(m.find("</nfse:RecepcionarLoteRpsSincronoEnvio>"), std::string::npos);
  // The element around the declaration is written in small letters, and its closing tag has to be
  // changed in the same way.
  EXPECT_NE(m.find("<rps><InfDeclaracaoPrestacaoServico"), std::string::npos) << m;
  EXPECT_NE(m.find("</InfDeclaracaoPrestacaoServico></rps>"), std::string::npos) << m;
  EXPECT_EQ(m.find("xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos);
  EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsSincronoEnvio>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("cabecalho"), std::string::npos);  // no header goes
  // The range query goes under the vendor's name.
  c_->ConsultarNFSePorFaixa("1", "9", 1);
  EXPECT_NE(c_->WebService().ConsultaNFSe.ArquivoEnvio.find("<nfse:ConsultarNfsePorFaixaEnvio>"),
            std::string::npos)
      << c_->WebService().ConsultaNFSe.ArquivoEnvio;

  // The returned NFS-e's ISS situation in the vendor's codes.
  for (const auto& [codigo, situacao] : {std::pair{"0", stNormal}, std::pair{"1", stRetencao},
                                         std::pair{"2", stSubstituicao}, std::pair{"9", stRetencao}}) {
    // The canned note has IssRetido 2. Replacing the exact element lets one note serve all four
    // codes. For this vendor 2 means substitution, where Futurize's ABRASF message writes 2 for a
    // tax that is not withheld, and the unknown code 9 is read as withheld.
    std::string nfse = CompNfse("902", "15");
    const std::string de = "<IssRetido>2</IssRetido>";
    nfse.replace(nfse.find(de), de.size(), std::string("<IssRetido>") + codigo + "</IssRetido>");
    mock_->Cenario({{"POST /nfse", Rota(Answer(nfse, true))}});
    c_->NotasFiscais().Clear();
    const auto& q = Consultar();
    ASSERT_TRUE(q.Sucesso) << codigo;
    ASSERT_EQ(c_->NotasFiscais().Count(), 1) << codigo;
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Servico.Valores.IssRetido, situacao) << codigo;
  }
}

INSTANTIATE_TEST_SUITE_P(Citta, NFSeProvedorCitta, ::testing::Values(Classe("Citta203")),
                         [](const auto& i) { return std::string(i.param.nome); });
#include "nfse/providers/tests/giss_cases.inc"
#include "nfse/providers/tests/ginfes_cases.inc"
#include "nfse/providers/tests/issfortaleza_cases.inc"
#include "nfse/providers/tests/gestaoiss_genfe_govbr_cases.inc"
#include "nfse/providers/tests/iibrasil_cases.inc"
#include "nfse/providers/tests/betha_cases.inc"
#include "nfse/providers/tests/citta_deiss_cases.inc"
#include "nfse/providers/tests/fisslex_cases.inc"
#include "nfse/providers/tests/bhiss_cases.inc"
#include "nfse/providers/tests/bwsistemas_cases.inc"
#include "nfse/providers/tests/reforma_cases.inc"
#include "nfse/providers/tests/dsf_cases.inc"
#include "nfse/providers/tests/datasmart_cases.inc"
#include "nfse/providers/tests/dbseller204_cases.inc"
#include "nfse/providers/tests/dsf_api_cases.inc"
#include "nfse/providers/tests/hm2_cases.inc"
#include "nfse/providers/tests/govdigital_cases.inc"
#include "nfse/providers/tests/horus_isaneto_curitiba_cases.inc"
#include "nfse/providers/tests/digifred_api_cases.inc"
#include "nfse/providers/tests/dbseller_api_cases.inc"
#include "nfse/providers/tests/fiorilli_api_cases.inc"
#include "nfse/providers/tests/elotech_cases.inc"
// Vendors G to M: ISSPortoVelho to MegaSoft.
#include "nfse/providers/tests/classes_g_m_cases.inc"
#include "nfse/providers/tests/portovelho_vitoria_libre_link3_mitra_cases.inc"
#include "nfse/providers/tests/salvador_sjp_kalana_lexsom_metropolis_cases.inc"
#include "nfse/providers/tests/issrecife_issrio_cases.inc"
#include "nfse/providers/tests/megasoft_issnatal_cases.inc"
#include "nfse/providers/tests/issnet_cases.inc"
#include "nfse/providers/tests/issdigital_cases.inc"
#include "nfse/providers/tests/isse_isslegal_cases.inc"
#include "nfse/providers/tests/issjoinville_cases.inc"
#include "nfse/providers/tests/issgoiania_cases.inc"
#include "nfse/providers/tests/issintel_cases.inc"
#include "nfse/providers/tests/issdsf_cases.inc"
#include "nfse/providers/tests/issnet_api_cases.inc"
#include "nfse/providers/tests/infisc_cases.inc"
class NFSeProvedorNEANotaInteligente : public NFSeProvedores {};

// Two vendors whose operation takes a single parameter: NEA wraps the message in CDATA inside an
// element named like the message's root, NotaInteligente escapes it inside an element called Body.
// The first half of the test ends with a return, so the rest runs for NotaInteligente only.
TEST_P(NFSeProvedorNEANotaInteligente, OneParameterBodiesNamespacesAndOfferedServices) {
  const bool nea = std::string(GetParam().nome) == "NEAInformatica200";
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherRps(n, "1");
  // The line break shows how the vendor wants one written: NEA's message has to carry a vertical
  // bar between the two lines.
  n.Servico.Discriminacao = "Linha 1\nLinha 2";
  c_->Emitir("1", meAutomatico, false);
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string corpo = pedidos[0]["body"];
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  if (nea) {
    // The message's own root around it, in CDATA, inside the operation element.
    EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio><![CDATA["
                         "<EnviarLoteRpsSincronoEnvio"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("]]></EnviarLoteRpsSincronoEnvio></nfse:RecepcionarLoteRpsSincrono></soapenv:Body>"),
              std::string::npos);
    EXPECT_EQ(corpo.find("nfseCabecMsg"), std::string::npos);
    // Amounts written also when zero; line breaks as "|".
    EXPECT_NE(m.find("<ValorIss>0.00</ValorIss>"), std::string::npos) << m;
    EXPECT_NE(m.find("<ValorPis>0.00</ValorPis>"), std::string::npos);
    EXPECT_NE(m.find("Linha 1|Linha 2"), std::string::npos);
    return;
  }
  // The asynchronous batch: escaped inside Body, the environment's NameSpace
  // as the default namespace of the envelope.
  EXPECT_NE(corpo.find(std::string("xmlns=\"") + kNsWs + "\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<RecepcionarLoteRps><Body>&lt;EnviarLoteRpsEnvio"), std::string::npos) << corpo;
  EXPECT_NE(m.find("<TomadorServico>"), std::string::npos);
  // The offered services are flags that decide which calls go out at all. The last part of the
  // test tries one that is off.
  const auto& sd = c_->Provider()->ConfigGeral().ServicosDisponibilizados;
  EXPECT_TRUE(sd.EnviarLoteAssincrono);
  EXPECT_FALSE(sd.EnviarLoteSincrono || sd.ConsultarRps || sd.ConsultarFaixaNfse || sd.ConsultarServicoPrestado ||
               sd.ConsultarServicoTomado);
  // Homologation declares the homologation NameSpace; a service it does not
  // have sends nothing.
  c_ = Componente(mock_->Url("/nfse"), "ProNameSpace=http://producao.test/ns\n");
  // The new component has a namespace for production as well, but it runs in homologation, so the
  // production one must not be sent.
  Enviar(2);
  EXPECT_EQ(mock_->Pedidos().back()["body"].get<std::string>().find("producao.test"), std::string::npos);
  // Taken after the send of the new component, as the double counts the requests of both. The
  // query by RPS must fail without adding one.
  const size_t antes = mock_->Pedidos().size();
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso);
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

INSTANTIATE_TEST_SUITE_P(NEANotaInteligente, NFSeProvedorNEANotaInteligente,
                         ::testing::Values(Classe("NEAInformatica200"), Classe("NotaInteligente200")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorSH3Siam : public NFSeProvedores {};

// The two vendors share the setup only. The SH3 half ends with a return after reading an answer of
// its own form; what follows is for Siam.
TEST_P(NFSeProvedorSH3Siam, BodiesAnswersAndOfferedServices) {
  const bool sh3 = std::string(GetParam().nome) == "SH3200";
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherRps(n, "1");
  n.Servico.Discriminacao = "Linha 1\nLinha 2";
  c_->Emitir("1", meAutomatico, false);
  const std::string corpo = mock_->Pedidos().front()["body"];
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  const auto& sd = c_->Provider()->ConfigGeral().ServicosDisponibilizados;
  if (sh3) {
    EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho"),
              std::string::npos)
        << corpo;
    // A tax amount of zero is still written by this class.
    EXPECT_NE(m.find("<ValorIss>0.00</ValorIss>"), std::string::npos) << m;
    EXPECT_NE(m.find("<Aliquota>"), std::string::npos);
    // The vendor's line break, its "&" escaped as text of the message.
    EXPECT_NE(m.find("Linha 1&amp;lt;br&amp;gtLinha 2"), std::string::npos) << m;
    // A document in CDATA under outputXML, after an extra declaration.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    mock_->Cenario({{"POST /nfse", Rota(Soap11("<r:Resp xmlns:r=\"urn:r\"><outputXML><![CDATA[" + decl +
                                               "<EnviarLoteRpsSincronoResposta><NumeroLote>1</NumeroLote>"
                                               "<Protocolo>P5</Protocolo>" + Mensagens() +
                                               "</EnviarLoteRpsSincronoResposta>]]></outputXML></r:Resp>"))}});
    // The answer has two XML declarations, one for the envelope and one inside the CDATA, and the
    // reader must get past the inner one. It carries a protocol and errors together, and both have
    // to be read: the errors do not discard the protocol.
    const auto& e = Enviar(2);
    ASSERT_GE(e.Erros().Count(), 1);
    EXPECT_EQ(e.Erros()[0].Codigo, "E160");
    EXPECT_EQ(e.Protocolo, "P5");
    return;
  }
  // Siam: the message escaped as tem:param, in the vendor's namespace.
  EXPECT_NE(corpo.find("<soapenv:Body><tem:EnviarLoteRpsSincronoEnvio><tem:param>&lt;EnviarLoteRpsSincronoEnvio"),
            std::string::npos)
      << corpo;
  EXPECT_NE(m.find("xmlns=\"http://www.siam.inf.br/siam/nfse.xsd\""), std::string::npos) << m;
  // Siam takes synchronous batches only and answers queries by batch. Each service that is not
  // offered is named in the next check, so one that gets switched on by mistake shows up.
  EXPECT_TRUE(sd.EnviarLoteSincrono && sd.ConsultarLote && sd.CancelarNfse);
  EXPECT_FALSE(sd.EnviarLoteAssincrono || sd.EnviarUnitario || sd.ConsultarRps || sd.ConsultarFaixaNfse ||
               sd.ConsultarServicoPrestado || sd.ConsultarServicoTomado || sd.SubstituirNfse);
  // The query by RPS is off for this class, so it has to fail inside the component, with no
  // further request at the double.
  const size_t antes = mock_->Pedidos().size();
  c_->ConsultarNFSePorRps("15", "A", "1");
  EXPECT_FALSE(c_->WebService().ConsultaNFSeporRps.Sucesso);
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

INSTANTIATE_TEST_SUITE_P(SH3Siam, NFSeProvedorSH3Siam, ::testing::Values(Classe("SH3200"), Classe("Siam200")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorModernizacaoPublica : public NFSeProvedores {};

// Covers the Id of the RPS, the form of the body, the empty action and the vendor's own error
// elements.
TEST_P(NFSeProvedorModernizacaoPublica, RpsIdBodiesAndItsErrorItems) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  // Number 0042, an empty series and type 1 give the Id rps00421: the leading zeros are kept, and
  // the digit at the end is the type and not part of the number.
  PreencherRps(n, "0042");
  n.IdentificacaoRps.Serie = "";
  n.IdentificacaoRps.Tipo = trRPS;
  c_->Emitir("1", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_NE(m.find("<Rps Id=\"rps00421\">"), std::string::npos) << m;
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("xmlns:def=\"http://DefaultNamespace\""), std::string::npos);
  EXPECT_NE(corpo.find("<soapenv:Body><def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>&lt;cabecalho"), std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</Nfsecabecmsg><Nfsedadosmsg>&lt;EnviarLoteRpsSincronoEnvio"), std::string::npos);
  c_->ConsultarNFSePorRps("15", "A", "1");
  // Read over all requests so far, the send and the query. An empty action still goes as a header
  // with two quotes in it.
  for (const json& p : mock_->Pedidos()) EXPECT_EQ(p["headers"]["SOAPAction"], "\"\"") << p["element"];

  // Erro items with or without a list; MensagemRetorno items are not the vendor's.
  struct TCaso {
    // corpo is the content of the answer, and each entry of erros holds the code, the message and
    // the solution expected from it.
    std::string corpo;
    std::vector<std::array<std::string, 3>> erros;
  } casos[] = {
      {kErrosModernizacao, {{"E160", "CNPJ do prestador inválido", "Informe o CNPJ"}, {"L000", "Aviso", ""}}},
      {"<Erro><ErroID>E9</ErroID><ErroMensagem>Sem lista</ErroMensagem></Erro>", {{"E9", "Sem lista", ""}}},
      {Mensagens(), {}},
  };
  for (const auto& c : casos) {
    mock_->Cenario({{"POST /nfse", Rota(Answer(c.corpo, false))}});
    const auto& e = Enviar(2);
    // Collects the vendor's errors only. The component adds errors of its own whose codes start
    // with X, for example about a list that is missing, and these would disturb the comparison
    // with the expected entries.
    std::vector<std::array<std::string, 3>> lidos;
    for (int i = 0; i < e.Erros().Count(); ++i)
      if (e.Erros()[i].Codigo.rfind("X", 0) != 0)
        lidos.push_back({e.Erros()[i].Codigo, e.Erros()[i].Descricao, e.Erros()[i].Correcao});
    EXPECT_EQ(lidos, c.erros) << c.corpo;
    EXPECT_EQ(e.Alertas().Count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(ModernizacaoPublica, NFSeProvedorModernizacaoPublica,
                         ::testing::Values(Classe("ModernizacaoPublica202")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorSafeWeb : public NFSeProvedores {};

// The header names the environment, the user and the municipality, so it cannot be a fixed text.
// The test changes the user between two calls to show that the header is built anew each time.
TEST_P(NFSeProvedorSafeWeb, ItsHeaderIsBuiltForEachCallAndTheRpsCarriesTheId) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "00123");
  c_->Emitir("1", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // The Id is made of "rps", the number with its zeros and the series, and it stands on Rps. The
  // declaration inside has none, which the next check makes sure of.
  EXPECT_NE(m.find("<Rps Id=\"rps00123A\">"), std::string::npos) << m;
  EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico>"), std::string::npos);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<soapenv:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabecalho>&lt;CabecalhoEnvio "
                       "versao=\"2\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"&gt;&lt;versaoDados&gt;2&lt;/versaoDados&gt;"
                       "&lt;TpAmb&gt;2&lt;/TpAmb&gt;&lt;Cnpj&gt;QvUser&amp;&lt;&quot;1&lt;/Cnpj&gt;"
                       "&lt;CodigoIbge&gt;3106200&lt;/CodigoIbge&gt;&lt;/CabecalhoEnvio&gt;</cabecalho>"
                       "<enviarLoteRpsEnvio>&lt;EnviarLoteRpsEnvio"),
            std::string::npos)
      << corpo;
  // A user changed after the provider was made goes with the next call.
  c_->Configuracoes().Geral().Emitente.WSUser = "11222333000181";
  // A second service is used for this check, so the new user is shown to reach another call than
  // the send.
  c_->ConsultarLoteRps("P77", "7");
  EXPECT_NE(mock_->Pedidos().back()["body"].get<std::string>().find("&lt;Cnpj&gt;11222333000181&lt;/Cnpj&gt;"),
            std::string::npos);
  const auto& sd = c_->Provider()->ConfigGeral().ServicosDisponibilizados;
  EXPECT_TRUE(sd.EnviarLoteAssincrono && sd.ConsultarLote && sd.ConsultarFaixaNfse && sd.ConsultarRps &&
              sd.CancelarNfse && sd.SubstituirNfse);
  EXPECT_FALSE(sd.EnviarLoteSincrono || sd.EnviarUnitario || sd.ConsultarServicoPrestado || sd.ConsultarServicoTomado);
  // Without the user nothing goes out.
  const size_t antes = mock_->Pedidos().size();
  c_->Configuracoes().Geral().Emitente.WSUser.clear();
  const auto& r = Enviar(2);
  // The missing user is reported as X119. The request count was taken just before, after the send
  // and the query had been counted.
  ASSERT_GE(r.Erros().Count(), 1);
  EXPECT_EQ(r.Erros()[0].Codigo, "X119");
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

INSTANTIATE_TEST_SUITE_P(SafeWeb, NFSeProvedorSafeWeb, ::testing::Values(Classe("SafeWeb200")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorProdata : public NFSeProvedores {};

// The item is given as 0101 and has to be written as 1.01. A tax value of 2 is set and must still
// be left out, while the other amounts are written with 0.00.
TEST_P(NFSeProvedorProdata, AmountsItemBodyAndTheRangeAnswer) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  PreencherRps(n, "1");
  n.Servico.ItemListaServico = "0101";
  n.Servico.Valores.ValorIss = 2;
  c_->Emitir("1", meAutomatico, false);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(m.find("<ValorIss>"), std::string::npos) << m;
  // These elements have to be present even though the note gives no value for them. The item is
  // searched for only up to the next tag's first character, which rules out further digits.
  for (const char* t : {"<ValorPis>0.00</ValorPis>", "<ValorCofins>0.00</ValorCofins>", "<ValorInss>0.00</ValorInss>",
                        "<ValorIr>0.00</ValorIr>", "<ValorCsll>0.00</ValorCsll>", "<Aliquota>", "<ItemListaServico>1.01<"})
    EXPECT_NE(m.find(t), std::string::npos) << t << "\n" << m;
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("xmlns:ser=\"http://services.nfse\""), std::string::npos);
  EXPECT_NE(corpo.find("<soapenv:Body><ser:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho"), std::string::npos)
      << corpo;
  // The range query's answer is found under the vendor's element name.
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<r:Resp xmlns:r=\"urn:r\"><outputXML>&lt;ConsultarNfsePorFaixaResposta&gt;" +
                                             dfe::EscaparTagsXml(Mensagens()) +
                                             "&lt;/ConsultarNfsePorFaixaResposta&gt;</outputXML></r:Resp>"))}});
  // The answer's root is called after the range query. The error can be read only if the class
  // looks for that name.
  c_->ConsultarNFSePorFaixa("1", "9");
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_GE(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "E160");
  // The action has its quotes, as the raw header is compared here; the round trip takes them off
  // first.
  EXPECT_EQ(mock_->Pedidos().back()["headers"]["SOAPAction"], "\"http://services.nfse/ConsultarNfsePorFaixa\"");
}

INSTANTIATE_TEST_SUITE_P(Prodata, NFSeProvedorProdata, ::testing::Values(Classe("Prodata201")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorWebISS : public NFSeProvedores {};

// Looks at the body, at the rate with and without the municipality's parameter, and at the limit
// of three RPS for one generation.
TEST_P(NFSeProvedorWebISS, BodyRateItemAndGenerationLimit) {
  EXPECT_EQ(c_->Provider()->ConfigGeral().NumMaxRpsGerar, 3);
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  const std::string corpo = mock_->Pedidos().front()["body"];
  EXPECT_NE(corpo.find("<soapenv:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabec>&lt;cabecalho"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</cabec><msg>&lt;EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse\""), std::string::npos);
  // The rate as a fraction, unless the municipality says otherwise; the item without its dot.
  for (bool dividir : {true, false}) {
    auto c = Componente(mock_->Url("/nfse"), dividir ? "" : "Params=NaoDividir100:1\n");
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas));
    // The rate of 2 becomes 0.02, or stays 2 with NaoDividir100. The texts are left open at the
    // end, so the number of decimals is not tested here.
    EXPECT_NE(xml.find(dividir ? "<Aliquota>0.02" : "<Aliquota>2"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ItemListaServico>0101</ItemListaServico>"), std::string::npos) << xml;
  }
}

INSTANTIATE_TEST_SUITE_P(WebISS, NFSeProvedorWebISS, ::testing::Values(Classe("WebISS")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorWebISS202 : public NFSeProvedores {};

// The class packs its messages in two ways. The emission has to use CDATA for header and message,
// the query escaped text, so both are sent and compared in one test.
TEST_P(NFSeProvedorWebISS202, EmissionsInCdataQueriesEscapedAndTheItemRule) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  c_->NotasFiscais().Clear();
  PreencherRps(c_->NotasFiscais().New().NFSe(), "5");
  c_->Emitir("5", meUnitario, false);
  c_->ConsultarLoteRps("P77", "7");
  const auto pedidos = mock_->Pedidos();
  // Two requests in the order of the calls: the first is the emission, the second the query. The
  // lines below rely on that order.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("<nfse:GerarNfseRequest><nfseCabecMsg><![CDATA[<cabecalho"),
            std::string::npos)
      << pedidos[0]["body"];
  EXPECT_NE(pedidos[0]["body"].get<std::string>().find("<nfseDadosMsg><![CDATA[<GerarNfseEnvio"), std::string::npos);
  EXPECT_NE(pedidos[1]["body"].get<std::string>().find("<nfseDadosMsg>&lt;ConsultarLoteRpsEnvio"), std::string::npos)
      << pedidos[1]["body"];
  for (bool naoSeAplica : {false, true}) {
    auto c = Componente(mock_->Url("/nfse"), naoSeAplica ? "Params=FormatarItemServicoNaoSeAplica:1\n" : "");
    TNFSe n;
    PreencherRps(n, "8");
    std::string xml, alertas;
    ASSERT_TRUE(c->Provider()->GerarXml(n, xml, alertas));
    // Without the parameter the item loses its dot and becomes 0101; with it the item stays as the
    // note has it, 01.01.
    EXPECT_NE(xml.find(naoSeAplica ? "<ItemListaServico>01.01<" : "<ItemListaServico>0101<"), std::string::npos) << xml;
    // Discriminacao and CodigoMunicipio after the service codes.
    EXPECT_LT(xml.find("<ItemListaServico>"), xml.find("<Discriminacao>"));
  }
}

INSTANTIATE_TEST_SUITE_P(WebISS202, NFSeProvedorWebISS202, ::testing::Values(Classe("WebISS202")),
                         [](const auto& i) { return std::string(i.param.nome); });

class NFSeProvedorSudoeste : public NFSeProvedores {};

// Checks the message first, then the NBS code, and last the reading of errors in two vocabularies
// from an answer that is wrapped in the vendor's markers.
TEST_P(NFSeProvedorSudoeste, ItsMarkersMessagesAndRpsId) {
  mock_->Cenario({{"POST /nfse", Rota(Soap11("<x/>"))}});
  Enviar(1);
  const std::string& m = c_->WebService().Emite.ArquivoEnvio;
  // The Id is made of "Rps_", the number 1 and the series A. The rate of 2 is written as the
  // fraction 0.02, without further zeros.
  EXPECT_NE(m.find("<Rps Id=\"Rps_1A\">"), std::string::npos) << m;
  EXPECT_NE(m.find("<Aliquota>0.02</Aliquota>"), std::string::npos) << m;
  EXPECT_EQ(m.find("<Signature"), std::string::npos);
  const json envio = mock_->Pedidos().front();
  EXPECT_EQ(envio["headers"]["SOAPAction"], "\"\"");
  EXPECT_NE(envio["body"].get<std::string>().find("<def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>&lt;cabecalho"),
            std::string::npos);
  // The 2.02 layout has no NBS code, even when the note has one.
  c_->NotasFiscais().Clear();
  TNFSe& nbs = c_->NotasFiscais().New().NFSe();
  PreencherRps(nbs, "3");
  nbs.Servico.CodigoNBS = "123456789";
  c_->Emitir("3", meAutomatico, false);
  // Looks for the code's value and not for an element name, so it is found under whatever name it
  // might be written. The check after it shows that the service part was written at all.
  EXPECT_EQ(c_->WebService().Emite.ArquivoEnvio.find("123456789"), std::string::npos) << c_->WebService().Emite.ArquivoEnvio;
  EXPECT_NE(c_->WebService().Emite.ArquivoEnvio.find("<ItemListaServico>"), std::string::npos);
  struct TCaso {
    // As in the test of the same form above: the content of the answer and the code, message and
    // solution of each expected error. The second case is a list with a foreign element in it,
    // which must give no vendor error.
    std::string corpo;
    std::vector<std::array<std::string, 3>> erros;
  } casos[] = {
      {"<ListaMensagemRetorno><MensagemRetorno><ErroID>E7</ErroID><ErroMensagem>Recusado</ErroMensagem>"
       "<ErroSolucao>Corrija</ErroSolucao></MensagemRetorno></ListaMensagemRetorno>",
       {{"E7", "Recusado", "Corrija"}}},
      {"<ListaMensagemRetorno><Outro>x</Outro></ListaMensagemRetorno>", {}},
      {kErrosModernizacao, {{"E160", "CNPJ do prestador inválido", "Informe o CNPJ"}, {"L000", "Aviso", ""}}},
  };
  for (const auto& c : casos) {
    // The vendor wraps its document in "@@RETORNO" markers.
    std::string a = Answer(c.corpo, false);
    // 34 is the length of the opening tag: 32 letters of the name and the two brackets. It leads
    // to the first character after the tag and has to follow the name if that ever changes.
    const size_t ini = a.find("<RecepcionarLoteRpsSincronoReturn>") + 34;
    // The closing marker goes in first. It lies behind ini, so the position for the opening marker
    // is still right; in the other order ini would need no change, but the text after it would
    // already have moved.
    a.insert(a.find("</RecepcionarLoteRpsSincronoReturn>"), " @@RETORNO");
    a.insert(ini, "@@RETORNO ");
    mock_->Cenario({{"POST /nfse", Rota(a)}});
    const auto& e = Enviar(2);
    // Leaves out the component's own errors, whose codes start with X, and keeps the vendor's in
    // the order in which they were read.
    std::vector<std::array<std::string, 3>> lidos;
    for (int i = 0; i < e.Erros().Count(); ++i)
      if (e.Erros()[i].Codigo.rfind("X", 0) != 0)
        lidos.push_back({e.Erros()[i].Codigo, e.Erros()[i].Descricao, e.Erros()[i].Correcao});
    EXPECT_EQ(lidos, c.erros) << c.corpo;
    EXPECT_EQ(e.Alertas().Count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sudoeste, NFSeProvedorSudoeste, ::testing::Values(Classe("Sudoeste202")),
                         [](const auto& i) { return std::string(i.param.nome); });

// Vendors N-W.
#include "nfse/providers/tests/vendors_nw_cases.inc"
#include "nfse/providers/tests/vendors_nw2_cases.inc"
#include "nfse/providers/tests/vendors_nw3_cases.inc"
// SmarAPD 2.03 and 2.04.
#include "nfse/providers/tests/smarapd_cases.inc"
// Vendors N-W, last group.
#include "nfse/providers/tests/vendors_nw5_cases.inc"
// Tecnos 2.01.
#include "nfse/providers/tests/tecnos_cases.inc"
// Saatri 2.03, NFOnline, the INI forms of NFEletronica, Publica and SpeedGov, SystemPro.
#include "nfse/providers/tests/vendors_nw7_cases.inc"
// SiapNet 2.00's reader.
#include "nfse/providers/tests/siapNet_cases.inc"

// Runs the two tests of the base fixture, the round trip and the one without a URL, for each row
// of the table. A new row is covered by both without further code. Elmar is not in the table, so
// it has only the tests of its own suite.
INSTANTIATE_TEST_SUITE_P(Classes, NFSeProvedores, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
