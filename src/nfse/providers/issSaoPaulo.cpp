/*
 * Builds, signs and reads the XML messages of a municipal invoice service in two layout versions.
 * One table, kOperacoesSP, ties a method to its SOAP names, its settings and, for queries and
 * cancellations, its checks and request parts; the web service, the configuration and
 * PrepararPedido work from it. Configuracao has to run first, since it fixes FPVersaoDFe, on which
 * signature texts, schemas, headers and the address depend. Sending signs a text per RPS and joins
 * the RPS under one header, while the other requests go through PrepararPedido. Answers pass
 * through LerRetorno, which collects messages and the header before a service's own reader runs.
 */
#include "nfse/providers/issSaoPaulo.h"

#include <algorithm>
#include <utility>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_batch_dates.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/providers/own_layout_xml_namespace.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

namespace saopaulo {

namespace {

using P = dfe::TFiscPictureCNAB;
using TTx = const TTextoAssinado&;

// The kind of a document by its length: "3" empty, "1" up to 11, "2" from
// 12 to 14, else none.
constexpr std::pair<size_t, const char*> kTiposDocSP[] = {{0, "3"}, {11, "1"}, {14, "2"}};
// The first maximum that is not exceeded wins, so the table has to stay in ascending order: 11
// characters stop at the second row and give "1", 12 pass it and give "2", 15 pass the last row
// and give an empty text.
std::string TipoDoc(const std::string& d) {
  for (const auto& [maximo, tipo] : kTiposDocSP)
    if (d.size() <= maximo) return tipo;
  // Longer than 14: the empty code adds nothing to the signed text.
  return {};
}

// The withholding flag of the RPS and the one of its intermediary are both written from this
// table, so a change here reaches both parts of the signature text.
constexpr TCodigo<TnfseSituacaoTributaria> kSimNaoSP[] = {{stRetencao, "S"}, {stNormal, "N"}};
constexpr TCodigo<TStatusNFSe> kSituacaoSP[] = {{snNormal, "N"}, {snCancelado, "C"}};

// The services' amount signed: in version 2 (the text's variant) the final
// charge, else the initial one, else the services'.
double ServicosAssinados(const TValores& v, bool v2) {
  // Version 1 ignores the charged amounts even when they are filled in.
  if (!v2) return v.ValorServicos;
  // With a final charge of 0, an initial charge of 150.00 and services of 200.00, version 2 signs
  // 150.00; only when both charges are zero or less does it fall back to 200.00.
  return v.ValorFinalCobrado > 0 ? v.ValorFinalCobrado : v.ValorInicialCobrado > 0 ? v.ValorInicialCobrado
                                                                                   : v.ValorServicos;
}

// The RPS signature text: the registration (8 digits in version 1, 12 in
// version 2, the positions those of version 1), then the RPS's key data.
// Empty codes make the text shorter.
constexpr TCampoAssinado kAssinaturaRpsSP[] = {
    {{1, 8, P::SemAjuste, nullptr, "InscricaoPrestador"},
     [](TTx x) {
       // The width is settled here and not by the row, which says 8: version 2 needs 12 digits,
       // and a row that adjusted the text itself would bring it back to the 8 of version 1. That
       // is why the row's picture is SemAjuste.
       return dfe::AjustarCampoFixo(texto::TrimFisc(x.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal),
                                    x.variante ? 12 : 8, P::ZerosEsquerda);
     }},
    {{9, 5, P::TextoLivre, nullptr, "Serie"}, [](TTx x) { return x.n.IdentificacaoRps.Serie; }},
    {{14, 12, P::ZerosEsquerda, nullptr, "NumeroRps"},
     [](TTx x) { return texto::TrimFisc(x.n.IdentificacaoRps.Numero); }},
    {{26, 8, P::SemAjuste, nullptr, "DataEmissao"},
     [](TTx x) { return texto::FormatarDataHora(x.n.DataEmissao, "yyyymmdd"); }},
    {{34, 1, P::SemAjuste, nullptr, "TipoTributacao"},
     [](TTx x) { return x.p.TipoTributacaoRPSToStr(x.n.TipoTributacaoRPS); }},
    {{35, 1, P::SemAjuste, nullptr, "Situacao"}, [](TTx x) { return CodigoDe(kSituacaoSP, x.n.SituacaoNfse); }},
    {{36, 1, P::SemAjuste, nullptr, "IssRetido"},
     [](TTx x) { return CodigoDe(kSimNaoSP, x.n.Servico.Valores.IssRetido); }},
    {{37, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
     [](TTx x) { return DigitosDoValor(ServicosAssinados(x.n.Servico.Valores, x.variante)); }},
    {{52, 15, P::ZerosEsquerda, nullptr, "ValorDeducoes"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorDeducoes); }},
    {{67, 5, P::ZerosEsquerda, nullptr, "CodigoServico"},
     [](TTx x) { return texto::SomenteNumeros(x.n.Servico.ItemListaServico); }},
    {{72, 1, P::SemAjuste, nullptr, "TipoDocumentoTomador"}, [](TTx x) { return TipoDoc(x.tomador); }},
    {{73, 14, P::ZerosEsquerda, nullptr, "CpfCnpjTomador"}, [](TTx x) { return x.tomador; }},
};

// Appended when there is an intermediary; its NIF (version 2) as it comes.
constexpr TCampoAssinado kAssinaturaIntermediarioSP[] = {
    {{1, 1, P::SemAjuste, nullptr, "TipoDocumento"}, [](TTx x) { return TipoDoc(x.intermediario); }},
    {{2, 14, P::ZerosEsquerda, nullptr, "CpfCnpj"}, [](TTx x) { return x.intermediario; }},
    {{16, 1, P::SemAjuste, nullptr, "IssRetido"},
     [](TTx x) { return CodigoDe(kSimNaoSP, x.n.Intermediario.IssRetido); }},
    {{17, 0, P::SemAjuste, nullptr, "Nif"},
     [](TTx x) { return x.variante ? texto::TrimFisc(x.n.Intermediario.Identificacao.Nif) : ""; }},
};

// The two fields are contiguous and fill 8 + 12 = 20 positions, the length given to RegistroFixo:
// registration 12345678 and number 77 make "12345678000000000077".
constexpr dfe::TFiscCampoCNAB kAssinaturaCancelamento[] = {{1, 8, P::ZerosEsquerda, nullptr, "InscricaoMunicipal"},
                                                           {9, 12, P::ZerosEsquerda, nullptr, "NumeroNFe"}};

}  // namespace

// The text depends on the version in the registration's width, the services' amount and the
// intermediary's NIF. The version has to be the one the document is written in, which
// GerarAssinaturaRps ensures by passing FPVersaoDFe.
std::string TextoAssinaturaRps(const TNFSe& n, const std::string& versao, IFiscNFSeXProvider& p) {
  // Passed on as the variant the field functions test; a version text other than "2" is treated as
  // version 1.
  const bool v2 = versao == "2";
  // 86 is the end of the last field, which starts at 73 and takes 14 positions (73 + 14 - 1).
  const std::string rps = TextoAssinado(86, kAssinaturaRpsSP, n, p, v2);
  // A document made of punctuation alone counts as no intermediary, because the test looks at what
  // is left after keeping letters and digits.
  if (texto::LetrasENumerosMaiusculas(n.Intermediario.Identificacao.CpfCnpj).empty()) return rps;
  // 16 covers the type, the document and the withholding flag (1 + 14 + 1); the NIF begins at 17
  // with width 0, after the fixed part, because its length varies.
  return rps + TextoAssinado(16, kAssinaturaIntermediarioSP, n, p, v2);
}

// Punctuation is dropped from both values before they are placed, so a formatted registration
// signs the same text as a plain one.
std::string TextoAssinaturaCancelamento(const std::string& inscricao, const std::string& numero) {
  return RegistroFixo(20, kAssinaturaCancelamento, {texto::SomenteNumeros(inscricao), texto::SomenteNumeros(numero)});
}

// The rate is written as a fraction, not as a percentage: one normalised to 5 gives 0.0500 and
// ends as "0.05", one normalised to 2.5 gives 0.0250 and ends as "0.025". Zero and negative rates
// are written as "0", without decimals.
std::string Aliquota(double a) {
  if (a <= 0) return "0";
  // Four decimals are asked for first, so that rounding happens before the zeros are cut.
  std::string s = texto::FormatarDecimal(TNFSeRClass::NormatizarAliquota(a) / 100, 4);
  // "0.00##": two to four decimals.
  while (s.size() > 1 && s.back() == '0' && s.size() - s.find('.') > 3) s.pop_back();
  return s;
}

}  // namespace saopaulo

// ---- the services ----------------------------------------------------------

namespace {

// Letters are kept as well as digits, so a document number containing letters keeps its length.
// Exactly 14 characters give a CNPJ element; other lengths, an empty text included, give a CPF
// element.
std::string CpfCnpj(const std::string& doc) {
  const std::string d = texto::LetrasENumerosMaiusculas(doc);
  return TagMsg(d.size() == 14 ? "CNPJ" : "CPF", d);
}

// The empty xmlns takes the content out of the default namespace that Pedido declares on the root;
// without it the elements inside would inherit that namespace.
std::string Detalhe(const std::string& conteudo) { return "<Detalhe xmlns=\"\">" + conteudo + "</Detalhe>"; }

// What the query and cancellation requests read: the answer of the service,
// the query data, the issuer's registration (digits) and the signature of
// a cancellation.
struct TPedidoDadosSP {
  // The first four members are references, so the object must not outlive the call that builds it;
  // PrepararPedido keeps it as a local. The texts im and assinatura are its own, and the signature
  // is filled in only after the checks have passed.
  const TNFSeWebserviceResponse& r;
  const TNFSeConsultaNFSeporRpsResponse& rps;
  const TInfConsultaNFSe& i;
  const TInfCancelamento& k;
  std::string im, assinatura;
};

std::string Prestador(const TPedidoDadosSP& x) { return TagMsg("InscricaoPrestador", x.im); }

// The element only with a value.
std::string TagSeHouver(const char* tag, const std::string& valor) { return valor.empty() ? "" : TagMsg(tag, valor); }

// A period query's header: the party, its registration and the period.
std::string Periodo(const TInfConsultaNFSe& i, const std::string& doc, const std::string& inscricao) {
  // The registration comes in as a finished element, or as an empty text, so that each period
  // query decides for itself whether to write it. The page number is written as given, without a
  // check in the rows of these queries.
  return TagMsg("CPFCNPJ", CpfCnpj(doc)) + inscricao + TagMsg("dtInicio", DataIso(i.DataInicial)) +
         TagMsg("dtFim", DataIso(i.DataFinal)) + TagMsg("NumeroPagina", std::to_string(i.Pagina));
}

using TExigenciaSP = TExigencia<TPedidoDadosSP>;
// A check's function returns true when the value is missing, that is, when its error applies; a
// new row has to keep that sense. The situation query and the batch query share this list.
constexpr TExigenciaSP kLoteSP[] = {
    {"X111", "Número do Lote não informado.", [](const TPedidoDadosSP& x) { return x.r.NumeroLote.empty(); }},
};
// Number and series are both demanded because the request identifies the RPS by the two together
// with the issuer's registration.
constexpr TExigenciaSP kPorRpsSP[] = {
    {"X102", "Número do RPS/DPS não informado.", [](const TPedidoDadosSP& x) { return x.rps.NumeroRps.empty(); }},
    {"X103", "Série do Rps não informada.", [](const TPedidoDadosSP& x) { return x.rps.SerieRps.empty(); }},
};
// Only the initial number is looked at: the request carries a single ChaveNFe, not a range.
constexpr TExigenciaSP kNumeroSP[] = {
    {"X108", "Número da NFSe não informado.", [](const TPedidoDadosSP& x) { return x.i.NumeroIniNFSe.empty(); }},
};
// The registration is not among the checks, so a query without IMPrestador still goes ahead.
constexpr TExigenciaSP kPrestadosSP[] = {
    {"X137", "CNPJ do Prestador não informado.", [](const TPedidoDadosSP& x) { return x.i.CNPJPrestador.empty(); }},
    {"X115", "Data Inicial não informada.", [](const TPedidoDadosSP& x) { return DataNaoInformada(x.i.DataInicial); }},
    {"X116", "Data Final não informada.", [](const TPedidoDadosSP& x) { return DataNaoInformada(x.i.DataFinal); }},
};
// The same dates are demanded as in the issued query, but the party is the taker: the CNPJ of the
// issuer is not required here.
constexpr TExigenciaSP kTomadosSP[] = {
    {"X127", "CNPJ do Tomador não informado.", [](const TPedidoDadosSP& x) { return x.i.CNPJTomador.empty(); }},
    {"X115", "Data Inicial não informada.", [](const TPedidoDadosSP& x) { return DataNaoInformada(x.i.DataInicial); }},
    {"X116", "Data Final não informada.", [](const TPedidoDadosSP& x) { return DataNaoInformada(x.i.DataFinal); }},
};
// These checks run before the signature is made, so a cancellation without a number does not reach
// the signing step.
constexpr TExigenciaSP kCancelaSP[] = {
    {"X108", "Número da NFSe não informado.", [](const TPedidoDadosSP& x) { return x.k.NumeroNFSe.empty(); }},
};

// A service: its method, SOAP element, action (after the namespace) and
// answer element, its offer, its message and schema (the document element
// the schema is named after); a query or a cancellation (a row with checks)
// also its request: the checks, the header's elements after the sender and
// what follows the header.
struct TOperacaoSP {
  TMetodo metodo;
  const char* elemento;
  const char* acao;
  const char* resultado;
  // Members are pointed to rather than named, so that one loop over the table can set the offer,
  // the schema or the message of each service. The message pointer may be null, as in the test
  // row, and has to be tested in such a loop; the offer and schema pointers are used untested and
  // must be filled in each row.
  bool TFiscNFSeXServicosDispobilizados::*oferecido;
  TDocElement TConfigMsgDados::*mensagem;
  std::string TConfigSchemas::*schema;
  const char* documento;
  // The sending rows leave this and the two functions below at their defaults, because
  // PrepararEmitir builds their content. A null function means that part of the request stays
  // empty.
  std::span<const TExigenciaSP> exigencias = {};
  std::string (*cabecalho)(const TPedidoDadosSP& x) = nullptr;
  std::string (*detalhe)(const TPedidoDadosSP& x) = nullptr;
  // The message whose namespace the root takes, when not its own (the
  // period queries take the number query's).
  TDocElement TConfigMsgDados::*xmlnsFrom = nullptr;
};

using S = TFiscNFSeXServicosDispobilizados;
using M = TConfigMsgDados;
using X = TConfigSchemas;
// Rows are found by method, so a method may appear once only; a second row would not be reached by
// the lookups. Rows may share everything else: the two batch sendings use the same element, action
// and document and differ in offer, message and schema.
const TOperacaoSP kOperacoesSP[] = {
    {tmRecepcionar, "EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS", &S::EnviarLoteAssincrono,
     &M::LoteRps, &X::Recepcionar, "PedidoEnvioLoteRPS"},
    {tmRecepcionarSincrono, "EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS", &S::EnviarLoteSincrono,
     &M::LoteRpsSincrono, &X::RecepcionarSincrono, "PedidoEnvioLoteRPS"},
    {tmTeste, "TesteEnvioLoteRPSRequest", "/ws/testeenvio", "RetornoEnvioLoteRPS", &S::TestarEnvio, nullptr, &X::Teste,
     "PedidoEnvioLoteRPS"},
    {tmGerar, "EnvioRPSRequest", "/ws/envioRPS", "RetornoEnvioRPS", &S::EnviarUnitario, &M::GerarNFSe, &X::GerarNFSe,
     "PedidoEnvioRPS"},
    {tmConsultarSituacao, "ConsultaInformacoesLoteRequest", "/ws/consultaInformacoesLote", "RetornoInformacoesLote",
     &S::ConsultarSituacao, &M::ConsultarSituacao, &X::ConsultarSituacao, "PedidoInformacoesLote", kLoteSP,
     [](const TPedidoDadosSP& x) { return ElementoMsg("NumeroLote", x.r.NumeroLote) + Prestador(x); }},
    {tmConsultarLote, "ConsultaLoteRequest", "/ws/consultaLote", "RetornoConsulta", &S::ConsultarLote,
     &M::ConsultarLote, &X::ConsultarLote, "PedidoConsultaLote", kLoteSP,
     [](const TPedidoDadosSP& x) { return ElementoMsg("NumeroLote", x.r.NumeroLote); }},
    {tmConsultarNFSePorRps, "ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta", &S::ConsultarRps,
     &M::ConsultarNFSeRps, &X::ConsultarNFSeRps, "PedidoConsultaNFe", kPorRpsSP, nullptr,
     [](const TPedidoDadosSP& x) {
       // ElementoMsg is used for the caller's texts because it escapes its value, and TagMsg
       // around markup that is already finished; swapping them would escape the inner elements or
       // let a "&" of a series through raw.
       return Detalhe(TagMsg("ChaveRPS", Prestador(x) + ElementoMsg("SerieRPS", x.rps.SerieRps) +
                                             ElementoMsg("NumeroRPS", x.rps.NumeroRps)));
     }},
    {tmConsultarNFSe, "ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta", &S::ConsultarNfse,
     &M::ConsultarNFSe, &X::ConsultarNFSe, "PedidoConsultaNFe", kNumeroSP, nullptr,
     [](const TPedidoDadosSP& x) {
       // The number query uses the same SOAP operation and document as the query by RPS; the key
       // inside Detalhe is what tells them apart.
       return Detalhe(TagMsg("ChaveNFe", Prestador(x) + ElementoMsg("NumeroNFe", x.i.NumeroIniNFSe)));
     }},
    {tmConsultarNFSeServicoPrestado, "ConsultaNFeEmitidasRequest", "/ws/consultaNFeEmitidas", "RetornoConsulta",
     &S::ConsultarServicoPrestado, &M::ConsultarNFSeServicoPrestado, &X::ConsultarNFSeServicoPrestado,
     "PedidoConsultaNFePeriodo", kPrestadosSP,
     [](const TPedidoDadosSP& x) {
       // The registration is reduced to digits here, while the document goes through CpfCnpj
       // inside Periodo, which picks its element by length.
       return Periodo(x.i, x.i.CNPJPrestador, TagMsg("Inscricao", texto::SomenteNumeros(x.i.IMPrestador)));
     },
     nullptr, &M::ConsultarNFSe},
    {tmConsultarNFSeServicoTomado, "ConsultaNFeRecebidasRequest", "/ws/consultaNFeRecebidas", "RetornoConsulta",
     &S::ConsultarServicoTomado, &M::ConsultarNFSeServicoTomado, &X::ConsultarNFSeServicoTomado,
     "PedidoConsultaNFePeriodo", kTomadosSP,
     [](const TPedidoDadosSP& x) {
       // A taker may have no registration with the municipality, so the element is left out when
       // no digits remain; the issued query makes no such test.
       return Periodo(x.i, x.i.CNPJTomador, TagSeHouver("Inscricao", texto::SomenteNumeros(x.i.IMTomador)));
     },
     nullptr, &M::ConsultarNFSe},
    {tmCancelarNFSe, "CancelamentoNFeRequest", "/ws/cancelamentoNFe", "RetornoCancelamentoNFe", &S::CancelarNfse,
     &M::CancelarNFSe, &X::CancelarNFSe, "PedidoCancelamentoNFe", kCancelaSP,
     [](const TPedidoDadosSP&) { return TagMsg("transacao", "false"); },
     [](const TPedidoDadosSP& x) {
       // The number is reduced to digits in the same way as in TextoAssinaturaCancelamento, so the
       // element and the signed text name the same note. Changing one of them alone would make the
       // signature disagree with the request.
       return Detalhe(TagMsg("ChaveNFe", Prestador(x) + TagMsg("NumeroNFe", texto::SomenteNumeros(x.k.NumeroNFSe))) +
                      TagMsg("AssinaturaCancelamento", x.assinatura));
     }},
};

}  // namespace

// ---- web service -----------------------------------------------------------

std::string TFiscNFSeXWebserviceISSSaoPaulo::Operar(TMetodo m, const std::string& cabecalho, const std::string& msg) {
  // The search gives the end of the table for an unknown method and the result is used directly,
  // so a method called here needs a row in kOperacoesSP.
  const TOperacaoSP* op = std::ranges::find(kOperacoesSP, m, &TOperacaoSP::metodo);
  // Keeps the message as it was before it is escaped and wrapped.
  FPMsgOrig = msg;
  // The document is text of MensagemXML: escaped whole, so that its own
  // entities ("&amp;") reach the municipality as they stand.
  const std::string corpo = TagMsg(std::string("nfe:") + op->elemento,
                                   ElementoMsg("nfe:VersaoSchema", cabecalho) + ElementoMsg("nfe:MensagemXML", msg));
  // The nfe prefix used in the body is declared here with the same NameSpace that begins the
  // action. NameSpace must therefore be set before the call, as CriarWebservice does right after
  // creating the object.
  return Executar(NameSpace + op->acao, corpo, {"RetornoXML", op->resultado}, {"xmlns:nfe=\"" + NameSpace + "\""});
}

// Produces a SOAP 1.1 envelope, which goes with the "text/xml" content type given in
// CriarWebservice; the two have to change together.
std::string TFiscNFSeXWebserviceISSSaoPaulo::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                             const std::string& SoapHeader,
                                                             const std::vector<std::string>& namespaces) {
  return EnvelopeSoap11(Message, SoapHeader, namespaces);
}

// ---- provider: settings ----------------------------------------------------

namespace {

// Every request signed but the RPS themselves, whose Assinatura is signed
// text (when the provider decides the signatures).
constexpr std::string_view kAjustesSP[] = {
    "Identificador=",
    "QuebradeLinha=|",
    "ModoEnvio=meLoteAssincrono",
    "Assinar=LoteRps,LoteGerarNFSe,ConsultarSituacao,ConsultarLote,ConsultarNFSeRps,ConsultarNFSe,"
    "ConsultarNFSeServicoPrestado,ConsultarNFSeServicoTomado,CancelarNFSe",
    "NaoAssinar=Rps,RpsGerarNFSe",
    "IncluirURI=0",
};
// The codes are in lower case because StrToSituacaoLoteRps lowers the received text before looking
// it up; a code with a capital here would not be found.
constexpr TCodigo<TSituacaoLoteRps> kSituacoesSP[] = {{sLoteProcessadoSucesso, "true"}, {sLoteProcessadoErro, "false"}};
constexpr TCodigo<TSituacaoLoteRps> kDescricoesSP[] = {{sLoteProcessadoSucesso, "Lote Processado com Sucesso"},
                                                       {sLoteProcessadoErro, "Lote Processado com Erro"}};

}  // namespace

// The order matters: the base's settings come first because the steps after it replace or add to
// them, and the version is fixed before the schemas and messages that are built from it.
void TFiscNFSeProviderISSSaoPaulo::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  AlteraVersao(FAOwner.ConfiguracoesNFSe().Geral().Versao());
  // The general and signing settings; the base's start with no service offered.
  Ajustar(kAjustesSP);
  // Each service with a row in the table is offered, so adding a row also switches its service on.
  for (const TOperacaoSP& s : kOperacoesSP) FConfigGeral.ServicosDisponibilizados.*s.oferecido = true;
  SetXmlNameSpace(NameSpace());
  ConfigurarMsgDados();
  ConfigurarSchemas();
}

// Both the messages, through Configuracao, and the web service, through CriarWebservice, take the
// namespace from here, which keeps the document and the SOAP call in agreement.
std::string TFiscNFSeProviderISSSaoPaulo::NameSpace() const {
  return XmlNameSpaceDoAmbiente(FConfigGeral, FConfigWebServices, kNameSpaceISSSaoPaulo);
}

// Versions other than ve200 fall back to layout "1". The schemas and messages hold texts made from
// FPVersaoDFe, so they are rebuilt at once; otherwise they would still name the previous layout.
void TFiscNFSeProviderISSSaoPaulo::AlteraVersao(TVersaoNFSe v) {
  FPVersaoDFe = v == ve200 ? "2" : "1";
  if (v == ve200) FConfigGeral.Particularidades.AtendeReformaTributaria = true;
  ConfigurarSchemas();
  ConfigurarMsgDados();
}

// The schema of each service by version ("PedidoEnvioRPS_v02.xsd").
void TFiscNFSeProviderISSSaoPaulo::ConfigurarSchemas() {
  // The name comes from the document, not from the method: in version 1 both period queries get
  // "PedidoConsultaNFePeriodo_v01.xsd". The zero is part of the fixed text, so FPVersaoDFe has to
  // be a single digit.
  for (const TOperacaoSP& s : kOperacoesSP) FConfigSchemas.*s.schema = std::string(s.documento) + "_v0" + FPVersaoDFe + ".xsd";
}

// The document signed in each message, the batch's RPS inside it, and the version as the calls' header.
void TFiscNFSeProviderISSSaoPaulo::ConfigurarMsgDados() {
  for (const TOperacaoSP& s : kOperacoesSP) {
    // The test sending has no message of its own to configure; without this test the null member
    // pointer would be used.
    if (!s.mensagem) continue;
    (FConfigMsgDados.*s.mensagem).DocElemento = s.documento;
    (FConfigMsgDados.*s.mensagem).InfElemento.clear();
  }
  // Has to follow the loop, which clears InfElemento in the messages it visits.
  FConfigMsgDados.LoteRps.InfElemento = FConfigMsgDados.LoteRpsSincrono.InfElemento = "RPS";
  // This text is what Operar writes as VersaoSchema, so the call and the Versao attribute made by
  // Pedido state the same version.
  FConfigMsgDados.DadosCabecalho = FPVersaoDFe;
}

// Capitals do not matter: "True" and "true" both give sLoteProcessadoSucesso. A text outside the
// table is reported through ok.
TSituacaoLoteRps TFiscNFSeProviderISSSaoPaulo::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  return ValorDe(kSituacoesSP, ok, text::LowerAscii(s));
}

std::string TFiscNFSeProviderISSSaoPaulo::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  return CodigoDe(kDescricoesSP, v);
}

std::string TFiscNFSeProviderISSSaoPaulo::SituacaoLoteRpsToStr(TSituacaoLoteRps v) { return CodigoDe(kSituacoesSP, v); }

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSSaoPaulo::CriarWebservice(TMetodo m) {
  std::string url = GetWebServiceURL(m);
  // In version 2 with environment code 1, the address found for the method is replaced by a single
  // one, so the services then share the same endpoint whatever m is. Version 1 and the other
  // environments keep the address per method.
  if (FPVersaoDFe == "2" && FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1) {
    // Version 2 has an endpoint of its own in production (a setting of the
    // municipality's section, else the known one).
    const std::string p = texto::TrimFisc(
        FAOwner.ConfiguracoesNFSe().Geral().IniParams().ReadString(FConfigGeral.CodIBGE, "ProRecepcionarVersao2", ""));
    // A value of blanks counts as not set, because it is trimmed before the test.
    url = p.empty() ? std::string(kURLVersao2ISSSaoPaulo) : p;
  }
  // Checked after the replacement, so that the address tested is the one the web service receives.
  ExigirUrl(url, FConfigGeral.Ambiente);
  auto ws = std::make_unique<TFiscNFSeXWebserviceISSSaoPaulo>(FAOwner, m, url, "POST", "text/xml");
  ws->NameSpace = NameSpace();
  return ws;
}

// ---- provider: requests ----------------------------------------------------

std::string TFiscNFSeProviderISSSaoPaulo::Pedido(const TDocElement& e, const std::string& cabecalho,
                                                 const std::string& resto) {
  // The sender is the configured issuer, also in the received query, where the document in the
  // header belongs to the taker.
  const std::string remetente = CpfCnpj(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
  // cabecalho and resto are joined as they stand, so they must already be escaped markup. The root
  // declares the namespace and Cabecalho resets it to none, leaving the header's elements
  // unqualified; a message without a namespace gets no xmlns attribute at all.
  return "<" + e.DocElemento + (e.xmlns.empty() ? std::string() : " xmlns=\"" + e.xmlns + "\"") +
         "><Cabecalho xmlns=\"\" Versao=\"" + FPVersaoDFe + "\">" + TagMsg("CPFCNPJRemetente", remetente) + cabecalho +
         "</Cabecalho>" + resto + "</" + e.DocElemento + ">";
}

// The signature is stored in the note itself, replacing what was there, and is made anew at each
// sending from the note's current data.
void TFiscNFSeProviderISSSaoPaulo::GerarAssinaturaRps(TNotaFiscal& nota) {
  nota.NFSe().Assinatura = AssinaturaDoTexto(FAOwner, saopaulo::TextoAssinaturaRps(nota.NFSe(), FPVersaoDFe, *this));
}

namespace {

// What the batch's header reads: the notes and the days they cover.
struct TLoteSP {
  // A reference to the component's notes, while the period is worked out once and kept, since two
  // elements of the header read it.
  TNotasFiscais& notas;
  TPeriodoDoLote periodo;
};
// The header after the sender; the transaction flag is the first note's.
constexpr TElementoMsg<TLoteSP> kCabecalhoLoteSP[] = {
    {"transacao",
     [](const TLoteSP& x) { return std::string(x.notas.Items(0).NFSe().Transacao == snSim ? "true" : "false"); }},
    {"dtInicio", [](const TLoteSP& x) { return DataIso(x.periodo.inicio); }},
    {"dtFim", [](const TLoteSP& x) { return DataIso(x.periodo.fim); }},
    {"QtdRPS", [](const TLoteSP& x) { return std::to_string(x.notas.Count()); }},
};
// The totals version 1 adds.
constexpr TElementoMsg<TLoteSP> kTotaisLoteSP[] = {
    {"ValorTotalServicos",
     [](const TLoteSP& x) {
       // Version 1 also signs ValorServicos for each RPS, so this total is the sum of the amounts
       // signed in the batch. The charged amounts of version 2 do not enter it, and the total is
       // not written there.
       return TotalDoLote(SomaDoLote(x.notas, [](const TValores& v) { return v.ValorServicos; }));
     }},
    {"ValorTotalDeducoes",
     [](const TLoteSP& x) {
       return TotalDoLote(SomaDoLote(x.notas, [](const TValores& v) { return v.ValorDeducoes; }));
     }},
};

}  // namespace

void TFiscNFSeProviderISSSaoPaulo::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  // When the batch does not pass, the method ends before a note is signed and leaves ArquivoEnvio
  // as it was.
  if (!ConferirLote(r, false, false)) return;
  std::string rps;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& n = notas.Items(i);
    // The signature goes into the note before its RPS is prepared, so that the document can carry
    // it; in the other order the XML would be made from a note not yet signed.
    GerarAssinaturaRps(n);
    PrepararRpsProprio(n, false, r);
    // Each RPS is already on one line.
    rps += "<RPS xmlns=\"\">" + RecortarElemento(n.XmlRps, "RPS", false) + "</RPS>";
  }
  // The single sending has no transaction flag, period, count or totals: its header holds the
  // sender alone. The cast to void allows the assignment and the return in one statement.
  if (r.ModoEnvio == meUnitario) return void(r.ArquivoEnvio = Pedido(FConfigMsgDados.GerarNFSe, "", rps));
  // The header takes the transaction flag from Items(0), so at least one note is needed from here
  // on.
  const TLoteSP lote{notas, PeriodoDoLote(notas)};
  std::string c = ElementosMsg<TLoteSP>(kCabecalhoLoteSP, lote);
  if (FPVersaoDFe == "1") c += ElementosMsg<TLoteSP>(kTotaisLoteSP, lote);
  // The modes other than the single one share the LoteRps message, the synchronous sending
  // included, since the table gives the batch messages the same document element.
  r.ArquivoEnvio = Pedido(FConfigMsgDados.LoteRps, c, rps);
}

// Common path of the queries and the cancellation: it gathers the data, runs the checks of the
// method's row, signs if it is a cancellation, then writes the request into r. It returns false
// when a check fails, and then ArquivoEnvio is not written. The method needs a row with a message,
// because both are used without a test.
bool TFiscNFSeProviderISSSaoPaulo::PrepararPedido(TMetodo m, TNFSeWebserviceResponse& r, const TInfCancelamento& k) {
  auto& ws = FAOwner.WebService();
  const TOperacaoSP* op = std::ranges::find(kOperacoesSP, m, &TOperacaoSP::metodo);
  const std::string im = texto::SomenteNumeros(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun);
  // The query data comes from the component and not from r, whichever service is asked for; the
  // checks of the row decide which of it must be filled in.
  TPedidoDadosSP x{r, ws.ConsultaNFSeporRps, ws.ConsultaNFSe.InfConsultaNFSe(), k, im, {}};
  if (!Conferir<TPedidoDadosSP>(r, op->exigencias, x)) return false;
  // Must come before op->detalhe runs, as that function copies x.assinatura into the request. For
  // the other methods the text stays empty and is not read.
  if (m == tmCancelarNFSe)
    x.assinatura = AssinaturaDoTexto(FAOwner, saopaulo::TextoAssinaturaCancelamento(im, x.k.NumeroNFSe));
  // A copy, so that the namespace borrowed on the next line stays out of the provider's settings
  // and cannot affect later requests.
  TDocElement e = FConfigMsgDados.*op->mensagem;
  if (op->xmlnsFrom) e.xmlns = (FConfigMsgDados.*op->xmlnsFrom).xmlns;
  // A batch query, for example, has a header function and no detail, so nothing follows its
  // header; a query by RPS has the reverse.
  r.ArquivoEnvio = Pedido(e, op->cabecalho ? op->cabecalho(x) : "", op->detalhe ? op->detalhe(x) : "");
  return true;
}

// The cancellation data is passed only because TPedidoDadosSP holds a reference to it; neither the
// checks nor the request of this row read it. The other queries do the same.
void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  PrepararPedido(tmConsultarSituacao, r, FAOwner.WebService().CancelaNFSe.InfCancelamento());
}

void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  PrepararPedido(tmConsultarLote, r, FAOwner.WebService().CancelaNFSe.InfCancelamento());
}

void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  PrepararPedido(tmConsultarNFSePorRps, r, FAOwner.WebService().CancelaNFSe.InfCancelamento());
}

void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Kinds of query other than the two period ones are sent as a query by number, and therefore
  // demand one.
  switch (r.InfConsultaNFSe().tpConsulta) {
    case tcServicoPrestado: return PrepararConsultaNFSeServicoPrestado(r);
    case tcServicoTomado: return PrepararConsultaNFSeServicoTomado(r);
    default:
      // The method is recorded only once the request is ready; TratarRetornoConsultaNFSe later
      // chooses its reader by this value.
      if (PrepararPedido(tmConsultarNFSe, r, FAOwner.WebService().CancelaNFSe.InfCancelamento()))
        r.Metodo = tmConsultarNFSe;
  }
}

void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  if (PrepararPedido(tmConsultarNFSeServicoPrestado, r, FAOwner.WebService().CancelaNFSe.InfCancelamento()))
    r.Metodo = tmConsultarNFSeServicoPrestado;
}

void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  if (PrepararPedido(tmConsultarNFSeServicoTomado, r, FAOwner.WebService().CancelaNFSe.InfCancelamento()))
    r.Metodo = tmConsultarNFSeServicoTomado;
}

// Unlike the queries, the cancellation takes its data from the answer object it is given, not from
// the component's copy.
void TFiscNFSeProviderISSSaoPaulo::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  PrepararPedido(tmCancelarNFSe, r, r.InfCancelamento());
}

// ---- provider: answers -----------------------------------------------------

namespace {

// Tells the user which RPS a message is about: number 12 and series A give "Numero/Série Rps:
// 12/A". A message without ChaveRPS gets an empty text.
std::string CorrecaoRps(const dfe::TFiscXmlNode* n) {
  const dfe::TFiscXmlNode* k = Filho(n, "ChaveRPS");
  return k ? "Numero/Série Rps: " + Texto(k, "NumeroRPS") + "/" + Texto(k, "SerieRPS") : std::string();
}

// The keys of the first RPS a sending answer lists.
constexpr TLeituraDe<TNFSeEmiteResponse> kChaveRpsEmitidaSP[] = {
    {"SerieRPS", &TNFSeEmiteResponse::SerieRps},
    {"NumeroRPS", &TNFSeEmiteResponse::NumeroRps},
};
constexpr TLeituraDe<TNFSeEmiteResponse> kChaveNFeEmitidaSP[] = {
    {"NumeroNFe", &TNFSeEmiteResponse::NumeroNota},
    {"CodigoVerificacao", &TNFSeEmiteResponse::CodigoVerificacao},
    {"ChaveNotaNacional", &TNFSeEmiteResponse::ChaveNotaNacional},
};
// These tables are template arguments of one another, so the inner ones have to be declared before
// the outer ones. Read from the outside in, the path of the note's number is ChaveNFeRPS,
// ChaveNFe, NumeroNFe.
constexpr TLeituraDe<TNFSeEmiteResponse> kEmitidaSP[] = {
    LeituraGrupo<TNFSeEmiteResponse, &MesmaLeitura<TNFSeEmiteResponse>, kChaveRpsEmitidaSP>("ChaveRPS"),
    LeituraGrupo<TNFSeEmiteResponse, &MesmaLeitura<TNFSeEmiteResponse>, kChaveNFeEmitidaSP>("ChaveNFe"),
};
// A sending answer: the first ChaveNFeRPS, when there is one.
constexpr TLeituraDe<TNFSeEmiteResponse> kRespostaEmitidaSP[] = {
    LeituraGrupo<TNFSeEmiteResponse, &MesmaLeitura<TNFSeEmiteResponse>, kEmitidaSP>("ChaveNFeRPS"),
};
// The batch number of a sending or of a batch situation, when the header
// informs the batch.
using TRespostaSP = TNFSeWebserviceResponse;
// Typed on the common base of the answers, so that the sending and the situation query can both
// use it although their answer types differ.
constexpr TLeituraDe<TRespostaSP> kNumeroLoteSP[] = {{"NumeroLote", &TRespostaSP::NumeroLote}};
constexpr TLeituraDe<TRespostaSP> kInformacoesLoteSP[] = {
    LeituraGrupo<TRespostaSP, &MesmaLeitura<TRespostaSP>, kNumeroLoteSP>("InformacoesLote"),
};

}  // namespace

// An item is an error when its name is AName and an alert otherwise. An error is recorded even
// without a description, since its presence alone makes the answer a failure; an alert without one
// is dropped.
void TFiscNFSeProviderISSSaoPaulo::LerMensagensRetorno(const dfe::TFiscXmlNode* RootNode,
                                                       TNFSeWebserviceResponse& Response, const std::string& AName) {
  for (const dfe::TFiscXmlNode* c : FilhosNomeados(RootNode, AName, "Alerta")) {
    if (c->LocalName() == AName)
      Response.AdicionarErro(Texto(c, "Codigo"), Texto(c, "Descricao"), CorrecaoRps(c));
    else if (!Texto(c, "Descricao").empty())
      Response.AdicionarAlerta(Texto(c, "Codigo"), Texto(c, "Descricao"), CorrecaoRps(c));
  }
}

// Together with ObterNumeroRps this gives the two numbers by which LerNotasRetornadas matches a
// returned note with one already loaded.
std::string TFiscNFSeProviderISSSaoPaulo::ObterNumeroNFe(const dfe::TFiscXmlNode* n) {
  return Texto(Filho(n, "ChaveNFe"), "NumeroNFe");
}

std::string TFiscNFSeProviderISSSaoPaulo::ObterNumeroRps(const dfe::TFiscXmlNode* n) {
  return Texto(Filho(n, "ChaveRPS"), "NumeroRPS");
}

// Common reading of the answers. recusa says whether a header with a Sucesso other than "true"
// means the call was refused; ler receives the root and the header, the latter null when the
// answer has none.
void TFiscNFSeProviderISSSaoPaulo::LerRetorno(
    TNFSeWebserviceResponse& r, bool recusa,
    const std::function<void(const dfe::TFiscXmlNode* raiz, const dfe::TFiscXmlNode* cab)>& ler) {
  LerRespostaXml(r, [&](const dfe::TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "Erro");
    r.Sucesso = r.Erros().Count() == 0;
    const dfe::TFiscXmlNode* cab = Filho(raiz, "Cabecalho");
    // Keeps the raw text, which the situation query translates later. The test below compares it
    // exactly, so with recusa an empty Sucesso also counts as a refusal, provided no error item
    // explains it.
    if (cab) r.Situacao = Texto(cab, "Sucesso");
    // A refusal without an error item is still a refusal.
    if (recusa && cab && r.Situacao != "true" && r.Erros().Count() == 0)
      r.AdicionarErro("", "O município recusou o pedido sem informar o motivo (Sucesso \"" + r.Situacao + "\").");
    // Runs last, and also when errors were found, so a reader can rely on r.Situacao and on the
    // messages being in place already.
    if (ler) ler(raiz, cab);
  });
}

// Serves the queries that return whole notes: by batch, by RPS, by number and by period. Their
// answers share the same root children, so one reader is enough.
void TFiscNFSeProviderISSSaoPaulo::LerNotasRetornadas(TNFSeWebserviceResponse& r) {
  LerRetorno(r, true, [&](const dfe::TFiscXmlNode* raiz, const dfe::TFiscXmlNode*) {
    const auto notas = FilhosNomeados(raiz, "NFe");
    // Added after the messages LerRetorno has read, so an answer with its own errors and no note
    // lists those first and X203 last.
    if (notas.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    for (const dfe::TFiscXmlNode* n : notas) {
      TNotaFiscal* nota = NotaDaNfseOuDoRps(FAOwner, ObterNumeroNFe(n), ObterNumeroRps(n));
      // The note's whole element, its own tag included, is loaded into the matching note first,
      // and the result of that is what gets saved.
      SalvarXmlNfse(CarregarXmlNfse(nota, n->OuterXml()));
    }
  });
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // For a sending, Sucesso "false" refers to the request itself, hence recusa is true. The reader
  // still runs after a refusal and takes the batch number from the header and the first keys from
  // the root.
  LerRetorno(r, true, [&](const dfe::TFiscXmlNode* raiz, const dfe::TFiscXmlNode* cab) {
    LerLeituras(cab, kInformacoesLoteSP, r);
    LerLeituras(raiz, kRespostaEmitidaSP, r);
  });
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  // Here "false" describes the batch, not the call.
  LerRetorno(r, false, [&](const dfe::TFiscXmlNode*, const dfe::TFiscXmlNode* cab) {
    bool ok = false;
    // r.Situacao was filled by LerRetorno just before: "true" becomes "Lote Processado com
    // Sucesso" and "false" becomes "Lote Processado com Erro". Without a header the description is
    // left as it was.
    if (cab) r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
    LerLeituras(cab, kInformacoesLoteSP, r);
  });
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerNotasRetornadas(r);
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerNotasRetornadas(r);
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Relies on the value set while the request was prepared; both period readers and the default
  // end in the same reading, so the split only keeps their entry points apart.
  switch (r.Metodo) {
    case tmConsultarNFSeServicoPrestado: return TratarRetornoConsultaNFSeServicoPrestado(r);
    case tmConsultarNFSeServicoTomado: return TratarRetornoConsultaNFSeServicoTomado(r);
    default: return LerNotasRetornadas(r);
  }
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  LerNotasRetornadas(r);
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  LerNotasRetornadas(r);
}

// No reader is passed: the messages and the header's Sucesso are what is taken from a
// cancellation, and a refusal without a reason becomes an error.
void TFiscNFSeProviderISSSaoPaulo::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerRetorno(r, true); }

}  // namespace quinvo::nfse
