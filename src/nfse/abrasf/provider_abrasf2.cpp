/*
 * Builds the request messages of the ABRASF 2 NFS-e services and reads their answers back into the
 * response objects and the component's list of notes. Preparar and TratarRetorno are the two
 * entries, and both switch on the service: the first checks the input and fills ArquivoEnvio, the
 * second parses ArquivoRetorno. A preparing step gathers prefix, namespace, attributes and ready
 * fragments in a TNFSeParamsResponse, from which a GerarMsgDados method assembles the text. The
 * settings made by Configuracao steer element names, signing and optional fields, so they must
 * stand before a message is built. Bad input and unusable answers become "X" errors in the
 * response, while a service the layout does not offer raises an exception.
 */
#include "nfse/abrasf/provider_abrasf2.h"

#include <cstdio>
#include <cstdlib>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;


// The base runs first so that the ABRASF 2 values set after it are the ones that remain.
void TFiscNFSeProviderABRASFv2::Configuracao() {
  TFiscNFSeXProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Layout = loABRASF;
  g.ModoEnvio = meLoteSincrono;
  g.ConsultaPorFaixa = true;
  // With this off, a range whose two ends are equal is sent with its initial number only;
  // PrepararConsultaNFSe tests it.
  g.ConsultaPorFaixaPreencherNumNfseFinal = false;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps =
      s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse =
          s.SubstituirNfse = true;
  SetXmlNameSpace(kNameSpaceABRASFv2);
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.00";
  // Name of the version attribute on LoteRps. With the values set here the batch opens with
  // versao="2.00"; an empty name makes PrepararEmitir leave the attribute out.
  FConfigWebServices.AtribVerLote = "versao";
  FConfigMsgDados.XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  FConfigMsgDados.XmlRps.DocElemento = "Rps";
  FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
  // LoteRps then carries no namespace declaration of its own, and the one on the enclosing message
  // element is the only one GerarMsgDadosEmitir writes for the two.
  FConfigMsgDados.GerarNSLoteRps = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderABRASFv2::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ABRASFv2>(nfse, *this);
}

TDateTime TFiscNFSeProviderABRASFv2::LerDataAs(const TFiscXmlNode* n, std::string_view nome,
                                               dfe::TFiscTipoCampo formato) {
  // The XML content conversion of that kind: a text that does not read
  // raises (the return step's "X999").
  return DataLidaComo(n, nome, formato);
}

// Translates a field kind into the order in which day, month and year are read. Only the two
// date-only kinds with another order are named; the rest, tcDatHor among them, count as year
// first.
TOrdemData TFiscNFSeProviderABRASFv2::OrderOf(dfe::TFiscTipoCampo formato) {
  switch (formato) {
    case dfe::tcDatVcto: return TOrdemData::DiaMesAno;
    case dfe::tcDatUSA: return TOrdemData::MesDiaAno;
    default: return TOrdemData::AnoMesDia;
  }
}

// Copies the provider's date order and national-code setting into a reader. They have to be set
// before the reader parses a note, which is why CriarLeitorXml calls this before handing the
// reader out.
void TFiscNFSeProviderABRASFv2::ConfigurarLeitor(TNFSeR_ABRASFv2& r) const {
  r.OrdemData = FOrdemData;
  r.CodigosNacionais = FLerCodigosNacionais;
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderABRASFv2::CriarLeitorXml(TNFSe& nfse) {
  auto r = std::make_unique<TNFSeR_ABRASFv2>(nfse, *this);
  ConfigurarLeitor(*r);
  return r;
}

// Gives the issuer's identification without an enclosing element, so that each message can wrap it
// under its own name: "Prestador", "Consulente", or none at all inside a cancellation. The issuer
// comes from the component's configuration, while p supplies only the prefix.
std::string TFiscNFSeProviderABRASFv2::Prestador(const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // Letters survive this cleaning as well as digits, so a CNPJ that contains letters keeps its 14
  // characters. The length then picks the tag: 14 characters give "Cnpj", any other non-empty
  // length gives "Cpf".
  const std::string doc = texto::LetrasENumerosMaiusculas(e.CNPJ);
  std::string cpfCnpj = doc.empty() ? std::string()
                        : Tag(p.Prefixo2, doc.size() == 14 ? "Cnpj" : "Cpf", doc);
  std::string im = e.InscMun.empty() ? std::string() : Tag(p.Prefixo2, "InscricaoMunicipal", e.InscMun);
  return Tag(p.Prefixo2, "CpfCnpj", cpfCnpj) + im;
}

namespace {
// The modes whose RPS travel inside a LoteRps. meTeste belongs here too, but PrepararEmitir gives
// it the element of the asynchronous batch, not that of the synchronous one.
bool EnviaLote(TmodoEnvio m) { return m == meLoteAssincrono || m == meLoteSincrono || m == meTeste; }
}  // namespace

// Checks the batch, turns each note into its RPS text and leaves the assembly to
// GerarMsgDadosEmitir. On a failed check or a bad RPS it returns before that call, so ArquivoEnvio
// is not written by this run and the errors in r tell why.
void TFiscNFSeProviderABRASFv2::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (!ConferirLoteRps(r, n)) return;
  const auto& m = FConfigMsgDados;
  // Only the synchronous batch and the single send have their own message element; whatever other
  // mode arrives here falls to LoteRps.
  const TDocElement& el = r.ModoEnvio == meLoteSincrono ? m.LoteRpsSincrono
                          : r.ModoEnvio == meUnitario   ? m.GerarNFSe
                                                        : m.LoteRps;
  // The message declares its own namespace; the RPS types are declared
  // apart when they differ from the batch's.
  TNFSeParamsResponse p = Espacos(el, m.LoteRps.xmlns);
  p.TagEnvio = el.DocElemento;
  // Signing of the single RPS depends on the mode: the batch modes follow the Rps flag, the
  // unitary one follows RpsGerarNFSe. A mode outside both groups is sent with its RPS unsigned.
  const bool assinar = (FConfigAssinar.Rps && EnviaLote(r.ModoEnvio)) ||
                       (FConfigAssinar.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  std::string lista;
  for (int i = 0; i < n; ++i) {
    lista += PrepararRps(notas.Items(i), assinar, p, r, true);
    // The first RPS that leaves an error ends the work, since a message must not go out with part
    // of the notes.
    if (r.Erros().Count() > 0) return;
  }
  p.Xml = lista;
  if (EnviaLote(r.ModoEnvio)) {
    // The attribute text starts with its own blank because it is appended directly after the
    // namespace and the Id in the opening tag of LoteRps.
    p.Versao = FConfigWebServices.AtribVerLote.empty()
                   ? std::string()
                   : " " + FConfigWebServices.AtribVerLote + "=\"" + FConfigWebServices.VersaoDados + "\"";
    p.NameSpace2 = m.GerarNSLoteRps ? p.NameSpace : std::string();
    p.IdAttr = GetIdLote(r.NumeroLote);
  }
  GerarMsgDadosEmitir(r, p);
}

// Assembles the send from the parts in p. The batch body follows a fixed order: NumeroLote,
// issuer, QuantidadeRps, ListaRps.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // Only the batch modes wrap the RPS in a batch; any other mode sends them bare.
  if (!EnviaLote(r.ModoEnvio)) {
    r.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio, p.Xml, p.NameSpace);
    return;
  }
  std::string corpo = Tag(p.Prefixo2, "NumeroLote", r.NumeroLote);
  // Layouts differ in whether the issuer's document and municipal registration stand in a
  // "Prestador" group or directly in the batch; the setting picks the form.
  corpo += FConfigMsgDados.GerarPrestadorLoteRps ? Tag(p.Prefixo2, "Prestador", Prestador(p)) : Prestador(p);
  // The quantity is the count of the component's list, the same list PrepararEmitir looped over to
  // build p.Xml. The list must not change between the two, or the number would disagree with the
  // RPS sent.
  corpo += Tag(p.Prefixo2, "QuantidadeRps", std::to_string(FAOwner.NotasFiscais().Count())) +
           Tag(p.Prefixo2, "ListaRps", p.Xml);
  r.ArquivoEnvio =
      Tag(p.Prefixo, p.TagEnvio, Tag(p.Prefixo, "LoteRps", corpo, p.NameSpace2 + p.IdAttr + p.Versao), p.NameSpace);
}

// Maps the kind of query to one of three messages, records the choice in c.Metodo and builds the
// variable part into p.Xml. Metodo matters after this step: AssinarConsultaNFSe picks the element
// to sign by it, and TratarRetorno uses it to decide where the CompNfse nodes may stand.
void TFiscNFSeProviderABRASFv2::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& c) {
  const auto& i = c.InfConsultaNFSe();
  const auto& m = FConfigMsgDados;
  // Writes a date as year-month-day with leading zeros and no time, for example 2024-03-05 for the
  // fifth of March.
  auto data = [](dfe::TDateTime d) {
    const auto p = dfe::DecodeDateTime(d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return std::string(buf);
  };
  switch (i.tpConsulta) {
    case tcPorNumero:
    case tcPorFaixa:
    case tcPorPeriodo: {
      // Number, range and period all go out as the range query, and only the two note numbers are
      // used from the input; the dates are not part of this message.
      TNFSeParamsResponse p = Espacos(m.ConsultarNFSePorFaixa);
      c.Metodo = tmConsultarNFSePorFaixa;
      const std::string ini = texto::SomenteNumeros(i.NumeroIniNFSe), fim = texto::SomenteNumeros(i.NumeroFinNFSe);
      std::string faixa = Tag(p.Prefixo2, "NumeroNfseInicial", ini);
      // From 10 to 15 both tags are written; from 10 to 10 only NumeroNfseInicial is, unless the
      // configuration asks for the final number as well. The comparison is made on the digits, so
      // punctuation does not make equal numbers differ.
      if (ini != fim || FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal)
        faixa += Tag(p.Prefixo2, "NumeroNfseFinal", fim);
      p.Xml = Tag(p.Prefixo, "Faixa", faixa);
      GerarMsgDadosConsultaNFSeporFaixa(c, p);
      return;
    }
    case tcServicoPrestado:
    case tcServicoTomado: {
      const bool tomado = i.tpConsulta == tcServicoTomado;
      TNFSeParamsResponse p = Espacos(tomado ? m.ConsultarNFSeServicoTomado : m.ConsultarNFSeServicoPrestado);
      c.Metodo = tomado ? tmConsultarNFSeServicoTomado : tmConsultarNFSeServicoPrestado;
      // Builds one party of the filter. The document decides: without it the whole group is
      // dropped, even when a municipal registration was given.
      auto parte = [&](const char* tag, const std::string& doc, const std::string& im) {
        return doc.empty() ? std::string()
                           : Tag(p.Prefixo, tag, Tag(p.Prefixo2, "CpfCnpj", GetCpfCnpj(doc, p.Prefixo2)) +
                                                     GetInscMunic(im, p.Prefixo2));
      };
      std::string xml;
      const std::string numero = texto::SomenteNumeros(i.NumeroIniNFSe);
      if (!numero.empty()) xml += Tag(p.Prefixo, "NumeroNfse", numero);
      // A period needs both ends. With just one date set the group is left out and the query is
      // not limited by date.
      if (i.DataInicial > dfe::TDateTime{} && i.DataFinal > dfe::TDateTime{})
        xml += Tag(p.Prefixo, i.tpPeriodo == tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao",
                   Tag(p.Prefixo, "DataInicial", data(i.DataInicial)) + Tag(p.Prefixo, "DataFinal", data(i.DataFinal)));
      // Only the services-taken query filters by provider here. In the services-provided query the
      // provider is the issuer, which its GerarMsgDados method already writes, so a "Prestador" in
      // the filter would appear twice.
      if (tomado) xml += parte("Prestador", i.CNPJPrestador, i.IMPrestador);
      xml += parte("Tomador", i.CNPJTomador, i.IMTomador) + parte("Intermediario", i.CNPJInter, i.IMInter);
      p.Xml = xml;
      if (tomado)
        GerarMsgDadosConsultaNFSeServicoTomado(c, p);
      else
        GerarMsgDadosConsultaNFSeServicoPrestado(c, p);
      return;
    }
    // These kinds still record their method before they leave the switch, then meet the X001 error
    // below; the handled kinds have returned by then.
    case tcPorChave: c.Metodo = tmConsultarNFSePorChave; break;
    default: c.Metodo = tmConsultarNFSe; break;
  }
  c.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
}

// The issuer comes first, then the range prepared in p.Xml, then the page. The page is written in
// every case, taken as it stands from the query's input.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r,
                                                                  const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = Tag(p.Prefixo, "ConsultarNfseFaixaEnvio",
                       Tag(p.Prefixo, "Prestador", Prestador(p)) + p.Xml +
                           Tag(p.Prefixo, "Pagina", std::to_string(r.InfConsultaNFSe().Pagina)),
                       p.NameSpace);
}

void TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                                         const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = Tag(p.Prefixo, "ConsultarNfseServicoPrestadoEnvio",
                       Tag(p.Prefixo, "Prestador", Prestador(p)) + p.Xml +
                           Tag(p.Prefixo, "Pagina", std::to_string(r.InfConsultaNFSe().Pagina)),
                       p.NameSpace);
}

// Here the issuer is the one who asks, so it goes as "Consulente"; the "Prestador" that may follow
// inside p.Xml is the other party, whose notes are sought.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                                                       const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = Tag(p.Prefixo, "ConsultarNfseServicoTomadoEnvio",
                       Tag(p.Prefixo, "Consulente", Prestador(p)) + p.Xml +
                           Tag(p.Prefixo, "Pagina", std::to_string(r.InfConsultaNFSe().Pagina)),
                       p.NameSpace);
}

// Validates the cancellation, then prepares the optional fragments and the Id for
// GerarMsgDadosCancelaNFSe. It works only on the response it is given, so it serves both a plain
// cancellation and the cancellation part of a substitution.
void TFiscNFSeProviderABRASFv2::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  // The series, the reason and the verification code are checked in that
  // order: the first one missing is the one reported.
  if (FConfigGeral.CancPreencherSerieNfse && i.SerieNFSe.empty())
    return (void)r.AdicionarErro("X112", "Série da NFSe não informada.");
  if (FConfigGeral.CancPreencherMotivo && i.MotCancelamento.empty())
    return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  if (FConfigGeral.CancPreencherCodVerificacao && i.CodVerificacao.empty())
    return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  const TDocElement& el = FConfigMsgDados.CancelarNFSe;
  TNFSeParamsResponse p = Espacos(el);
  // The cancellation's own declaration, without the one of the RPS types.
  const std::string& pre = FConfigMsgDados.Prefixo;
  p.NameSpace2 = el.xmlns.empty() ? std::string()
                 : pre.empty()    ? " xmlns=\"" + el.xmlns + "\""
                                  : " xmlns:" + pre + "=\"" + el.xmlns + "\"";
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  p.IdAttr =
      GetIdCancelamento(texto::LetrasENumerosMaiusculas(e.CNPJ), texto::SomenteNumeros(e.InscMun), i.NumeroNFSe);
  // A fragment whose setting is off stays an empty string, and the assembly can join it without a
  // test. The input is trimmed and escaped at this point, so the assembly must not escape these
  // three again.
  if (FConfigGeral.CancPreencherSerieNfse)
    p.Serie = Tag(p.Prefixo2, "Serie", texto::EscaparXml(texto::TrimFisc(i.SerieNFSe)));
  if (FConfigGeral.CancPreencherCodVerificacao)
    p.CodigoVerificacao = Tag(p.Prefixo, "CodigoVerificacao", texto::EscaparXml(texto::TrimFisc(i.CodVerificacao)));
  if (FConfigGeral.CancPreencherMotivo)
    p.Motivo = Tag(p.Prefixo, "MotivoCancelamento", texto::EscaparXml(texto::TrimFisc(i.MotCancelamento)));
  GerarMsgDadosCancelaNFSe(r, p);
}

// Nests the note's identification in InfPedidoCancelamento, that in Pedido, and that in the
// message. The optional parts have fixed places: the series right after the number, the
// verification code at the end of the identification, the reason after the cancellation code. The
// Id and the cancellation's own namespace go on InfPedidoCancelamento.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p) {
  const auto& i = r.InfCancelamento();
  std::string ident = Tag(p.Prefixo2, "Numero", texto::EscaparXml(i.NumeroNFSe)) + p.Serie + Prestador(p) +
                      Tag(p.Prefixo2, "CodigoMunicipio", std::to_string(i.CodMunicipio)) + p.CodigoVerificacao;
  std::string inf = Tag(p.Prefixo2, "IdentificacaoNfse", ident) +
                    Tag(p.Prefixo2, "CodigoCancelamento", texto::EscaparXml(i.CodCancelamento)) + p.Motivo;
  r.ArquivoEnvio = Tag(p.Prefixo, "CancelarNfseEnvio",
                       Tag(p.Prefixo2, "Pedido", Tag(p.Prefixo2, "InfPedidoCancelamento", inf, p.IdAttr + p.NameSpace2)),
                       p.NameSpace);
}

// Joins an already prepared cancellation request with the one RPS that replaces the note.
// r.PedCanc must therefore be filled before this runs; an empty one is refused with X107.
void TFiscNFSeProviderABRASFv2::PrepararSubstitui(TNFSeSubstituiNFSeResponse& r) {
  if (r.PedCanc.empty()) return (void)r.AdicionarErro("X107", "Pedido de Cancelamento não informado.");
  auto& notas = FAOwner.NotasFiscais();
  // This check has to come before Items(0) below, which relies on the list holding its one note.
  if (!UmRpsParaSubstituir(r) || r.Erros().Count() > 0) return;
  TNFSeParamsResponse p = Espacos(FConfigMsgDados.SubstituirNFSe);
  TNotaFiscal& nota = notas.Items(0);
  const std::string rps = PrepararRps(nota, FConfigAssinar.RpsSubstituirNFSe, p, r);
  if (r.Erros().Count() > 0) return;
  // The substitution is named after the new RPS, not the note it replaces.
  const std::string id = FConfigGeral.Identificador.empty()
                             ? std::string()
                             : " " + FConfigGeral.Identificador + "=\"Sub_" +
                                   texto::SomenteNumeros(nota.NFSe().IdentificacaoRps.Numero) + "\"";
  p.Xml = rps;
  p.IdAttr = id;
  GerarMsgDadosSubstituiNFSe(r, p);
}

// The cancellation request comes before the new RPS. Both are finished XML and go in as they are,
// since escaping or altering them here would also spoil a signature they carry.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                           const TNFSeParamsResponse& p) {
  r.ArquivoEnvio =
      Tag(p.Prefixo, p.TagEnvio, Tag(p.Prefixo, "SubstituicaoNfse", r.PedCanc + p.Xml, p.IdAttr), p.NameSpace);
}

// Signs the query only if the flag of its own message is set. It reads Metodo from the query's
// response, so it has to run after PrepararConsultaNFSe.
void TFiscNFSeProviderABRASFv2::AssinarConsultaNFSe(TNFSeWebserviceResponse& r) {
  // AssinarXml receives the element name as it is written in the message, hence the prefix and its
  // colon are put in front when there is a prefix.
  const std::string p = FConfigMsgDados.Prefixo.empty() ? std::string() : FConfigMsgDados.Prefixo + ":";
  auto assinar = [&](bool flag, const TDocElement& e) {
    if (flag) AssinarXml(r, p + e.DocElemento, e.InfElemento);
  };
  // The preparing step chose the message by the kind (a query by number or
  // period goes as the range query).
  switch (ConsultaNFSeResponse().Metodo) {
    case tmConsultarNFSePorFaixa:
      return assinar(FConfigAssinar.ConsultarNFSePorFaixa, FConfigMsgDados.ConsultarNFSePorFaixa);
    case tmConsultarNFSeServicoPrestado:
      return assinar(FConfigAssinar.ConsultarNFSeServicoPrestado, FConfigMsgDados.ConsultarNFSeServicoPrestado);
    case tmConsultarNFSeServicoTomado:
      return assinar(FConfigAssinar.ConsultarNFSeServicoTomado, FConfigMsgDados.ConsultarNFSeServicoTomado);
    case tmConsultarNFSePorChave:
      return assinar(FConfigAssinar.ConsultarNFSePorChave, FConfigMsgDados.ConsultarNFSePorChave);
    default: return assinar(FConfigAssinar.ConsultarNFSe, FConfigMsgDados.ConsultarNFSe);
  }
}

// The protocol identifies the batch and was checked by Preparar. The batch number follows it only
// for layouts that set UsarNumLoteConsLote.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                             const TNFSeParamsResponse& p) {
  std::string corpo = Tag(p.Prefixo, "Prestador", Prestador(p)) + Tag(p.Prefixo, "Protocolo", r.Protocolo);
  if (FConfigMsgDados.UsarNumLoteConsLote) corpo += Tag(p.Prefixo, "NumeroLote", r.NumeroLote);
  r.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio, corpo, p.NameSpace);
}

// Identifies the note by number, series and type of its RPS. Only the number is checked
// beforehand, in Preparar; series and type are passed on as given.
void TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                const TNFSeParamsResponse& p) {
  const std::string id = Tag(p.Prefixo2, "Numero", r.NumeroRps) + Tag(p.Prefixo2, "Serie", r.SerieRps) +
                         Tag(p.Prefixo2, "Tipo", r.TipoRps);
  r.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio,
                       Tag(p.Prefixo, "IdentificacaoRps", id) + Tag(p.Prefixo, "Prestador", Prestador(p)), p.NameSpace);
}

// Runs the preparing step of a service on the web service's own response object, apart from
// cancellation and substitution, which use the response handed in. A first switch handles what the
// layout offers and returns; a service that gets past it is either refused by exception in the
// second switch or left to the base.
void TFiscNFSeProviderABRASFv2::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
    case TServicoNFSe::CancelaNFSe:
      // The substitution prepares its cancellation part in a response of
      // its own: the one handed in is the one filled.
      if (auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r)) return PrepararCancelaNFSe(*can);
      return;
    case TServicoNFSe::SubstituiNFSe:
      // The cancellation part is prepared through the substitution's own
      // response by the base, which hands it over as a cancellation.
      if (auto* sub = dynamic_cast<TNFSeSubstituiNFSeResponse*>(&r)) return PrepararSubstitui(*sub);
      if (auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r)) return PrepararCancelaNFSe(*can);
      return;
    case TServicoNFSe::ConsultaLoteRps: {
      auto& c = w.ConsultaLoteRps;
      if (c.Protocolo.empty()) return (void)c.AdicionarErro("X101", "Número do Protocolo não informado.");
      TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarLote);
      return GerarMsgDadosConsultaLoteRps(c, p);
    }
    case TServicoNFSe::ConsultaNFSe: return PrepararConsultaNFSe(w.ConsultaNFSe);
    case TServicoNFSe::ConsultaNFSeporRps: {
      auto& c = w.ConsultaNFSeporRps;
      if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X102", "Número do RPS/DPS não informado.");
      TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarNFSeRps);
      return GerarMsgDadosConsultaNFSeporRps(c, p);
    }
    default: break;
  }
  // The services this layout does not offer refuse to be prepared: the
  // caller is told, and nothing is sent.
  const char* rotulo = nullptr;
  switch (s) {
    case TServicoNFSe::ConsultaSituacao: rotulo = "Preparar Consulta Situacao"; break;
    case TServicoNFSe::ConsultaLinkNFSe: rotulo = "Preparar Consulta Link NFSe"; break;
    case TServicoNFSe::GerarToken: rotulo = "Preparar Gerar Token"; break;
    case TServicoNFSe::EnviarEvento: rotulo = "Preparar Enviar Evento"; break;
    case TServicoNFSe::ConsultarEvento: rotulo = "Preparar Consultar Evento"; break;
    case TServicoNFSe::ConsultarDFe: rotulo = "Preparar Consultar DFe"; break;
    case TServicoNFSe::ConsultarParam: rotulo = "Preparar Consultar Param"; break;
    case TServicoNFSe::ConsultarSeqRps: rotulo = "Preparar Consultar Seq Rps"; break;
    case TServicoNFSe::ObterDANFSE: rotulo = "Preparar Obter Danfse"; break;
    default: return TFiscNFSeXProvider::Preparar(s, r);
  }
  // The status goes back to idle before the throw, because nothing after it in this method would
  // run to reset it.
  FAOwner.SetStatus(stNFSeIdle);
  throw dfe::EFiscDFeException(std::string("Serviço ") + rotulo + " não implementado para este provedor.");
}

// A message is an alert when its code contains "L000" at any position and it has a text or a
// correction. A code alone is neither alert nor error.
bool TFiscNFSeProviderABRASFv2::MensagemEhAlerta(const std::string& codigo, const std::string& msg,
                                                 const std::string& correcao) {
  return (!msg.empty() || !correcao.empty()) && codigo.find("L000") != std::string::npos;
}

// Must stay the counterpart of MensagemEhAlerta: for a message with text, exactly one of the two
// holds, so none is filed twice or lost.
bool TFiscNFSeProviderABRASFv2::MensagemEhErro(const std::string& codigo, const std::string& msg,
                                               const std::string& correcao) {
  return (!msg.empty() || !correcao.empty()) && codigo.find("L000") == std::string::npos;
}

// Collects the messages found directly under n into r, as alerts or errors. It only adds and never
// clears, so calling it twice on the same node would repeat each message; TratarRetorno takes care
// not to.
void TFiscNFSeProviderABRASFv2::LerMensagensRetorno(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                    const std::string& lista, const std::string& mensagem) {
  if (!n) return;
  auto arquivar = [&](const TFiscXmlNode* m) {
    const std::string cod = Texto(m, "Codigo"), msg = Texto(m, "Mensagem"), corr = Texto(m, "Correcao");
    // A correction without code and message is dropped here, before the two tests see it.
    if (cod.empty() && msg.empty()) return;
    if (MensagemEhAlerta(cod, msg, corr))
      r.AdicionarAlerta(cod, msg, corr);
    else if (MensagemEhErro(cod, msg, corr))
      r.AdicionarErro(cod, msg, corr);
  };
  // Reads the children named as the message element. A list without any such child is taken as a
  // message itself, which covers answers that write Codigo and Mensagem straight into the list
  // element.
  auto lerLista = [&](const TFiscXmlNode* l) {
    if (!l) return;
    bool algum = false;
    for (auto* c : l->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == mensagem) {
        algum = true;
        arquivar(c);
      }
    if (!algum) arquivar(l);
  };
  const TFiscXmlNode* l = Filho(n, lista);
  // When the asked list is missing, a single MensagemRetorno directly under the node takes its
  // place.
  lerLista(l ? l : Filho(n, "MensagemRetorno"));
  // The batch's list once, also when it is the list asked for.
  if (lista != "ListaMensagemRetornoLote") lerLista(Filho(n, "ListaMensagemRetornoLote"));
  // What stands in this list is an alert whatever its code, so the "L000" test is not applied; an
  // entry without a text is skipped.
  if (const TFiscXmlNode* a = Filho(n, "ListaMensagemAlertaRetorno")) {
    bool algum = false;
    for (auto* c : a->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == mensagem && !Texto(c, "Mensagem").empty()) {
        algum = true;
        r.AdicionarAlerta(Texto(c, "Codigo"), Texto(c, "Mensagem"), Texto(c, "Correcao"));
      }
    if (!algum && !Texto(a, "Mensagem").empty())
      r.AdicionarAlerta(Texto(a, "Codigo"), Texto(a, "Mensagem"), Texto(a, "Correcao"));
  }
}

// Reads one CompNfse: finds or creates its note, adds a summary to r, loads the XML and saves it.
// Returns null when InfNfse, or the declaration that is needed to reach the RPS, is missing; in
// that case nothing has been added yet. The form decides how the note is matched and which fields
// are filled.
TNotaFiscal* TFiscNFSeProviderABRASFv2::LerCompNfse(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r,
                                                    TLeituraCompNfse forma, const TFiscXmlNode* nfse) {
  const TFiscXmlNode* inf = Filho(nfse ? nfse : Filho(comp, "Nfse"), "InfNfse");
  if (!inf) return nullptr;
  // A batch answer may name the RPS directly in InfNfse; when it does, the declaration is not
  // required.
  const TFiscXmlNode* rps = forma == TLeituraCompNfse::Lote ? Filho(inf, "IdentificacaoRps") : nullptr;
  if (!rps) {
    const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
    if (!dec) dec = Filho(inf, "Rps");
    const TFiscXmlNode* infDec = Filho(dec, "InfDeclaracaoPrestacaoServico");
    if (!infDec) return nullptr;
    rps = Filho(Filho(infDec, "Rps"), "IdentificacaoRps");
  }
  const std::string numRps = Texto(rps, "Numero"), numero = Texto(inf, "Numero");
  auto& notas = FAOwner.NotasFiscais();
  // The send matches any RPS number it names; the queries only a number.
  const bool porRps = forma == TLeituraCompNfse::Envio ? !numRps.empty() : NumeroDoTexto(numRps) > 0;
  // An RPS number "0" shows the difference: the send looks the note up by RPS "0", while the
  // queries treat it as no number and search by the NFS-e number.
  TNotaFiscal* nota = porRps ? notas.FindByRps(numRps) : notas.FindByNFSe(numero);
  auto& res = r.Resumos().New();
  res.NumeroNota = numero;
  res.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  res.NumeroRps = numRps;
  res.SerieRps = Texto(rps, "Serie");
  r.NumeroNota = numero;
  if (forma == TLeituraCompNfse::Lote)
    FAOwner.WebService().ConsultaLoteRps.CodigoVerificacao = res.CodigoVerificacao;
  else
    r.CodigoVerificacao = res.CodigoVerificacao;
  // The send keeps the summary to the numbers, the key and the file; the
  // queries also give the emission date as the answer writes it and the link.
  const bool envio = forma == TLeituraCompNfse::Envio;
  if (envio) res.ChaveDFe = Texto(inf, "ChaveAcesso");
  if (!envio) {
    res.Data = LerDataAs(inf, "DataEmissao", FpFormatoDataEmissao);
    r.NumeroRps = res.NumeroRps;
    r.SerieRps = res.SerieRps;
  }
  // The lookup may have found nothing, so from here on the code uses the returned reference and
  // not the pointer. The whole CompNfse is loaded, which keeps the cancellation and substitution
  // groups beside the Nfse in the note's XML.
  TNotaFiscal& n = CarregarXmlNfse(nota, comp->OuterXml());
  SalvarXmlNfse(n);
  // Taken after the save, so that the summary shows the name the note has once it is on file.
  res.NomeArq = n.NomeArq;
  if (!envio) res.Link = r.Link = n.NFSe().Link;
  return &n;
}

// Reads the confirmation under either of its two names. A group with no valid date is not a
// cancellation: only a date above zero sets SucessoCanc and the "Nota Cancelada" text. A CompNfse
// without the group leaves r as it was.
void TFiscNFSeProviderABRASFv2::LerCancelamentoCompNfse(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* c = Filho(comp, "NfseCancelamento");
  if (!c) return;
  const TFiscXmlNode* k = Filho(c, "Confirmacao");
  if (!k) k = Filho(c, "ConfirmacaoCancelamento");
  if (k) {
    r.DataCanc = LerDataAs(k, "DataHora", FpFormatoDataHora);
    r.SucessoCanc = r.DataCanc > dfe::TDateTime{};
  }
  r.DescSituacao = r.DataCanc > dfe::TDateTime{} && r.SucessoCanc ? "Nota Cancelada" : "";
}

// Callers run this after LerCancelamentoCompNfse, and the order counts: a replaced note is usually
// cancelled too, and "Nota Substituida" must then overwrite "Nota Cancelada".
void TFiscNFSeProviderABRASFv2::LerSubstituicaoNFSe(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* s = Filho(comp, "NfseSubstituicao");
  if (!s) return;
  if (const TFiscXmlNode* sub = Filho(s, "SubstituicaoNfse")) r.NumNotaSubstituidora = Texto(sub, "NfseSubstituidora");
  if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
}

// Reads the cancellation from the outside in and stops at the first missing level, keeping what
// was read so far. A missing return group or NfseCancelamento is an error; a missing request
// inside the confirmation is not.
void TFiscNFSeProviderABRASFv2::TratarRetornoCancela(const TFiscXmlNode* raiz, TNFSeCancelaNFSeResponse& c) {
  // The document of an earlier cancellation is not this one's.
  c.PathNome.clear();
  const TFiscXmlNode* ret = Filho(raiz, "RetCancelamento");
  if (!ret) ret = Filho(raiz, "RetornoCancelamento");
  if (!ret) return (void)c.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
  // Read before the next check, so that a refusal shows the web service's own reason ahead of the
  // X210 error.
  LerMensagensRetorno(ret, c);
  const TFiscXmlNode* canc = Filho(ret, "NfseCancelamento");
  if (!canc) return (void)c.AdicionarErro("X210", "Nfse do Cancelamento não encontrada.");
  const TFiscXmlNode* k = Filho(canc, "Confirmacao");
  if (!k) k = Filho(canc, "ConfirmacaoCancelamento");
  // Some answers have no confirmation element and put the date and request right into
  // NfseCancelamento, so that node then stands in for it.
  if (!k) k = canc;
  auto& rc = c.RetCancelamento();
  rc.DataHora = LerDataAs(k, "DataHora", FpFormatoDataHora);
  const TFiscXmlNode* ped = Filho(k, "Pedido");
  if (!ped) ped = Filho(k, "PedidoCancelamento");
  const TFiscXmlNode* inf = Filho(ped ? ped : k, "InfPedidoCancelamento");
  if (!inf) return;
  auto& pedido = rc.Pedido();
  // The name of the Id attribute follows the signing setup: the configured Identificador when
  // signatures refer to a URI, otherwise the literal "ID".
  pedido.InfID.ID = Atributo(inf, FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID"));
  pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse");
  if (!id) return;
  std::string cnpj;
  // The issuer's document comes either in a CpfCnpj group, where Cnpj is preferred and Cpf is the
  // second choice, or as a plain Cnpj beside the number.
  if (const TFiscXmlNode* doc = Filho(id, "CpfCnpj")) {
    cnpj = Texto(doc, "Cnpj");
    if (cnpj.empty()) cnpj = Texto(doc, "Cpf");
  } else {
    cnpj = Texto(id, "Cnpj");
  }
  pedido.IdentificacaoNfse.Numero = Texto(id, "Numero");
  pedido.IdentificacaoNfse.Cnpj = cnpj;
  pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  pedido.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
  // The returned date is the proof of the cancellation. Without one, Sucesso and Situacao are
  // emptied, so values from an earlier call do not pass for this one's, and no document is saved.
  if (rc.DataHora > dfe::TDateTime{}) {
    rc.Sucesso = "Sim";
    rc.Situacao = "Cancelado";
    // The request as sent and the moment as returned, under the sent root's namespace text.
    const std::string doc = "<Cancelamento " + TextoAposNomeXml(c.ArquivoEnvio, "CancelarNfseEnvio") + ">" +
                            ElementoXml(c.ArquivoEnvio, "Pedido", true) + ElementoXml(c.ArquivoRetorno, "DataHora") +
                            "</Cancelamento>";
    // An ID of "C12" gives the name "C12-procCancNFSe". PathNome was cleared at the start, so a
    // filled one means that this call saved a document.
    c.PathNome = SalvarXmlCancelamento(pedido.InfID.ID + "-procCancNFSe", doc);
  } else {
    rc.Sucesso.clear();
    rc.Situacao.clear();
  }
}

// Parses the answer and hands it to the part for its service. The order is the same throughout:
// messages of the root first, then the expected structure, then the notes. Missing structure is
// therefore reported in addition to the web service's own messages, not in place of them.
void TFiscNFSeProviderABRASFv2::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The layout has no batch-situation answer to read: a layout built on
  // this one that sends the query reads its answer itself.
  if (s == TServicoNFSe::ConsultaSituacao)
    throw dfe::EFiscDFeException("Serviço Tratar Retorno Consulta Situacao não implementado para este provedor.");
  // An NFS-e query leaves in the list only what its answer holds: nothing
  // after an empty or unreadable answer.
  if (s == TServicoNFSe::ConsultaNFSe) FAOwner.NotasFiscais().Clear();
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  // An answer that cannot be read leaves the batch as processed with errors.
  if (s == TServicoNFSe::ConsultaLoteRps) r.Situacao = "3";
  // Whatever raises inside, such as malformed XML or a date that does not read, ends as one X999
  // error. Notes loaded before that point remain in the list.
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    LerMensagensRetorno(raiz, r);
    // Collects the CompNfse children of a list, reading the messages inside the list on the way.
    // The pointers belong to the document d and are valid only while it lives, that is, within
    // this try block.
    auto listaCompNfse = [&](const TFiscXmlNode* l, bool exigir) -> std::vector<const TFiscXmlNode*> {
      std::vector<const TFiscXmlNode*> v;
      if (!l) {
        if (exigir) r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
        return v;
      }
      // The services-taken query may pass the root itself, whose messages have been read already;
      // reading them again would double each error.
      if (l != raiz) LerMensagensRetorno(l, r);
      for (auto* c : l->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") v.push_back(c);
      if (v.empty() && exigir) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return v;
    };
    switch (s) {
      case TServicoNFSe::Emitir: {
        auto& e = FAOwner.WebService().Emite;
        e.Data = LerDataAs(raiz, "DataRecebimento", FpFormatoDataRecebimento);
        e.Protocolo = Texto(raiz, "Protocolo");
        // Every mode but the synchronous batch and the single send ends here with a protocol, and
        // its notes come later through the batch query.
        if (e.ModoEnvio != meLoteSincrono && e.ModoEnvio != meUnitario) {
          // An answer that is neither a refusal nor a receipt (another
          // element, a fault page) leaves no batch to query: not a success.
          if (e.Protocolo.empty() && e.Erros().Count() == 0)
            e.AdicionarErro("X201", "WebService não retornou o Protocolo do Lote.");
          return;
        }
        for (const auto* c : listaCompNfse(Filho(raiz, "ListaNfse"), true)) {
          // The reading stops at an NFS-e without its declaration or with an
          // RPS group that does not identify it.
          const TFiscXmlNode* inf = Filho(Filho(c, "Nfse"), "InfNfse");
          // Leaving the loop keeps the notes already loaded from earlier entries and reports no
          // error of its own.
          if (!inf) break;
          // The answer's own values (the note's key may be one its reader
          // made up), taken before the declaration is looked for.
          e.ChaveNotaNacional = Texto(inf, "ChaveAcesso");
          e.NumeroNota = Texto(inf, "Numero");
          e.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
          e.Data = LerDataAs(inf, "DataEmissao", FpFormatoDataEmissao);
          const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
          if (!dec) dec = Filho(inf, "Rps");
          const TFiscXmlNode* infDec = Filho(dec, "InfDeclaracaoPrestacaoServico");
          if (!infDec) break;
          if (const TFiscXmlNode* rps = Filho(infDec, "Rps"); rps && !Filho(rps, "IdentificacaoRps")) break;
          // The loop above has already made sure of the declaration, so the result needs no test.
          // With several notes, the fields of e hold the values of the last one read, while
          // Resumos keeps an entry for each.
          LerCompNfse(c, e, TLeituraCompNfse::Envio);
        }
        return;
      }
      case TServicoNFSe::ConsultaLoteRps: {
        auto& c = FAOwner.WebService().ConsultaLoteRps;
        // Replaces the "3" set before parsing with the value the answer gives under either name;
        // it becomes "4" below as soon as one note has been loaded.
        c.Situacao = Texto(raiz, "Situacao");
        if (c.Situacao.empty()) c.Situacao = Texto(raiz, "SituacaoLoteRps");
        // For each note the vendor's step comes first, then cancellation, substitution and the
        // note itself. One unreadable entry stops the reading with X203, and the entries after it
        // are not looked at.
        for (const auto* comp : listaCompNfse(Filho(raiz, "ListaNfse"), true)) {
          AntesDaNotaDoLote(comp, c);
          LerCancelamentoCompNfse(comp, c);
          LerSubstituicaoNFSe(comp, c);
          if (!LerCompNfse(comp, c, TLeituraCompNfse::Lote))
            return (void)c.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
          c.Situacao = "4";
        }
        return;
      }
      case TServicoNFSe::ConsultaNFSe: {
        const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
        // The services-taken answer may carry its CompNfse right under the root.
        if (!lista && FAOwner.WebService().ConsultaNFSe.Metodo == tmConsultarNFSeServicoTomado) lista = raiz;
        for (const auto* comp : listaCompNfse(lista, true)) {
          LerCancelamentoCompNfse(comp, r);
          LerSubstituicaoNFSe(comp, r);
          // An entry without an Nfse group ends the reading quietly, after its cancellation and
          // substitution were read; one that has the group but cannot be read is reported as X203.
          if (!Filho(comp, "Nfse")) return;
          if (!LerCompNfse(comp, r)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        }
        return;
      }
      case TServicoNFSe::ConsultaNFSeporRps: {
        // The list's first NFS-e when the answer has a list, else the root's.
        const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
        const TFiscXmlNode* comp = Filho(lista ? lista : raiz, "CompNfse");
        if (!comp) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        auto& c = FAOwner.WebService().ConsultaNFSeporRps;
        LerCancelamentoCompNfse(comp, c);
        LerSubstituicaoNFSe(comp, c);
        const TFiscXmlNode* nfse = Filho(comp, "Nfse");
        if (!nfse) return (void)c.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
        // The Nfse group without its InfNfse ends here with no further error; only the
        // cancellation and substitution data have been filled.
        if (!inf) return;
        c.NumeroNota = Texto(inf, "Numero");
        c.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
        c.ChaveAcessoNacional = Texto(inf, "ChaveAcessoNacional");
        c.Data = LerDataAs(inf, "DataEmissao", FpFormatoDataEmissao);
        // The note of that NFS-e number, else the one of the RPS the answer
        // names (its status read on the way).
        TNotaFiscal* nota = FAOwner.NotasFiscais().FindByNFSe(c.NumeroNota);
        if (!nota) {
          const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
          if (!dec) dec = Filho(inf, "Rps");
          const TFiscXmlNode* j = Filho(dec, "InfDeclaracaoPrestacaoServico");
          // Without the declaration the values read so far stay in c, but no note is loaded or
          // saved. A declaration without an Rps group goes on with a null note.
          if (!j) return;
          if (const TFiscXmlNode* rps = Filho(j, "Rps")) {
            // An empty or non-numeric status reads as 0.
            c.Status = std::atoi(Texto(rps, "Status").c_str());
            const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
            if (!id) return;
            nota = FAOwner.NotasFiscais().FindByRps(Texto(id, "Numero"));
          }
        }
        SalvarXmlNfse(CarregarXmlNfse(nota, comp->OuterXml()));
        return;
      }
      case TServicoNFSe::CancelaNFSe: return TratarRetornoCancela(raiz, FAOwner.WebService().CancelaNFSe);
      case TServicoNFSe::SubstituiNFSe: {
        auto& c = FAOwner.WebService().SubstituiNFSe;
        // The numbers and code of an earlier substitution are not this one's.
        c.NumNotaSubstituida.clear();
        c.NumNotaSubstituidora.clear();
        c.CodigoVerificacao.clear();
        const TFiscXmlNode* ret = Filho(raiz, "RetSubstituicao");
        if (!ret) return (void)c.AdicionarErro("X205", "Retorno da Substituição não encontrado.");
        LerMensagensRetorno(ret, c);
        const TFiscXmlNode* a = Filho(ret, "NfseSubstituida");
        if (!a) return (void)c.AdicionarErro("X206", "Nfse Substituida não encontrada.");
        // Handles either side of the substitution: loads and saves its note and returns the
        // number. A missing CompNfse adds X203; a note without a number gives an empty result with
        // no error and is not saved.
        auto numero = [&](const TFiscXmlNode* e) -> std::string {
          const TFiscXmlNode* comp = Filho(e, "CompNfse");
          if (!comp) {
            c.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
            return {};
          }
          const std::string num = Texto(Filho(Filho(comp, "Nfse"), "InfNfse"), "Numero");
          if (num.empty()) return {};
          SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(num), comp->OuterXml()));
          return num;
        };
        c.NumNotaSubstituida = numero(a);
        const TFiscXmlNode* compA = Filho(a, "CompNfse");
        // Without the replaced note's Nfse the reading ends, and the replacing note is not looked
        // for.
        if (!compA || !Filho(compA, "Nfse")) return;
        if (const TFiscXmlNode* inf = Filho(Filho(compA, "Nfse"), "InfNfse")) {
          // The code and the date kept in c are those of the replaced note; the replacing one
          // contributes only its number to c, and its other values are in its own note.
          c.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
          c.Data = LerDataAs(inf, "DataEmissao", FpFormatoDataEmissao);
        }
        const TFiscXmlNode* b = Filho(ret, "NfseSubstituidora");
        if (!b) return (void)c.AdicionarErro("X207", "Nfse Substituidora não encontrada.");
        c.NumNotaSubstituidora = numero(b);
        return;
      }
      default: return;
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace quinvo::nfse
