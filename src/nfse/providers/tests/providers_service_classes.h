#pragma once
// The provider classes the service tests build as data: each class's
// services-table value, version, the shape of its answers and what its
// send carries.
#include <algorithm>
#include <iterator>
#include <string_view>

namespace quinvo::nfse::testing::servico {

// The municipality's namespaces and SOAP action in the services table.
inline constexpr const char* kNsWs = "http://ws.municipio.test/nfse";
inline constexpr const char* kNsXml = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kAcao = "http://ws.municipio.test/acao/";

// One provider class as the tests see it.
struct TClasse {
  const char* nome;      // after TFiscNFSeProvider
  const char* provedor;  // the services table's value
  const char* versao;
  bool assincrono;         // its default send goes as an asynchronous batch
  const char* resultado;   // the result elements around the send's answer ("a/b")
  const char* resultadoConsulta;
  bool raizPropria;        // the last result element is the answer itself
  const char* soapAction;  // the SOAPAction of the send
  const char* elemento;    // the first element of the send's body
  const char* elementoConsulta;
  const char* assinatura;  // the signed element checked by xmlsec1 ("" none)
  bool certificado;        // the connection carries the client certificate
  bool resultados;         // refusals come as Resultado entries, without alerts
  bool v1 = false;         // the ABRASF 1 family: NFS-e of its layout, every message an error
  const char* nsAssinatura = "http://www.abrasf.org.br/nfse.xsd";
  const char* respostaEnvio = nullptr;  // the send's answer element when not the ABRASF one
  bool soap12 = false;
  bool htmlMensagem = false;  // an HTML error page is read as the answer's message
  bool semEnvoltorio = false;  // the SOAP body holds the answer itself, without an operation's wrapper
  bool consultaLote = false;   // a synchronous send queried by its batch (no query by RPS offered)
  const char* recusa = nullptr;  // the vendor's refusal of E160 when not the ABRASF list (no alert)
  const char* params = nullptr;  // the municipality's Params ("APIPropria:1")
};

inline constexpr const char* kErrosModernizacao =
    "<ListaMensagemRetorno><Erro><ErroID>E160</ErroID><ErroMensagem>CNPJ do prestador inválido</ErroMensagem>"
    "<ErroSolucao>Informe o CNPJ</ErroSolucao></Erro><Erro><ErroID>L000</ErroID><ErroMensagem>Aviso</ErroMensagem>"
    "</Erro></ListaMensagemRetorno>";

inline const TClasse kClasses[] = {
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
     "RecepcionarLoteRpsSincronoEnvio", "ConsultarNfseRpsEnvio", "", true, false, false, kNsXml, nullptr, false, false,
     true},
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
    // The answer under outputXML, in the operation's element + "Response".
    {"NEAInformatica200", "NEAInformatica", "2.00", false, "outputXML/RecepcionarLoteRpsSincronoResponse",
     "outputXML/ConsultarNfsePorRpsResponse", true, "", "RecepcionarLoteRpsSincrono", "ConsultarNfsePorRps",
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
    {"SimplISS", "SimplISS", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult", true,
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
    {"Tinus", "Tinus", "1.00", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult",true,
     "http://www.tinus.com.br/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps", "RecepcionarLoteRps", "ConsultarLoteRps",
     "", true, false, true},
    {"Tinus102", "Tinus", "1.02", true, "RecepcionarLoteRpsResult", "ConsultarLoteRpsResult",true,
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
     "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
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
inline constexpr std::string_view kOwnLayoutClasses[] = {"Infisc201", "Infisc203", "ISSDSF203", "ISSCampinas203"};

// The classes whose send and query answers give the note's numbers in
// InformacoesNfse instead of the ABRASF NFS-e list.
inline bool RespondeInformacoesNfse(const TClasse& k) { return std::string_view(k.nome) == "iiBrasil204"; }
inline bool IsOwnLayoutClass(const TClasse& k) { return std::ranges::find(kOwnLayoutClasses, k.nome) != std::end(kOwnLayoutClasses); }

inline TClasse Classe(std::string_view nome) {
  for (const auto& k : kClasses)
    if (nome == k.nome) return k;
  ADD_FAILURE() << "no class " << nome;
  return kClasses[0];
}

}  // namespace quinvo::nfse::testing::servico
