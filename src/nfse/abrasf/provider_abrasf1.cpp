/*
 * Builds the requests of an ABRASF version 1 provider and interprets the replies. Preparar
 * validates the input of one service and leaves the XML in ArquivoEnvio; TratarRetorno later
 * parses ArquivoRetorno, collects the returned messages first and then fills the response of that
 * service. Both work largely on the response objects held by the component's WebService. Returned
 * notes go through LerListaNfse and LerCompNfse, or directly in the query by RPS, into the
 * component's NotasFiscais list and are saved. Problems with data are recorded as coded errors on
 * the response, whereas a service the layout lacks ends in an exception.
 */
#include "nfse/abrasf/provider_abrasf1.h"

#include <cstdio>
#include <filesystem>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;

namespace {

// Services this layout does not offer: the label of the preparing step.
struct TServicoAusente {
  TServicoNFSe servico;
  // Goes into the middle of the exception text, as in "Serviço Preparar Gerar Token não
  // implementado para este provedor."
  const char* rotulo;
};
// Preparar searches this table before its own switch, so a service listed here is refused whatever
// the switch does with it. A provider that offers one of them has to deal with it before calling
// this Preparar.
constexpr TServicoAusente kServicosAusentes[] = {
    {TServicoNFSe::ConsultaLinkNFSe, "Preparar Consulta Link NFSe"},
    {TServicoNFSe::SubstituiNFSe, "Preparar Substituir NFSe"},
    {TServicoNFSe::GerarToken, "Preparar Gerar Token"},
    {TServicoNFSe::EnviarEvento, "Preparar Enviar Evento"},
    {TServicoNFSe::ConsultarEvento, "Preparar Consultar Evento"},
    {TServicoNFSe::ConsultarDFe, "Preparar Consultar DFe"},
    {TServicoNFSe::ConsultarParam, "Preparar Consultar Param"},
    {TServicoNFSe::ConsultarSeqRps, "Preparar Consultar Seq RPS"},
    {TServicoNFSe::ObterDANFSE, "Preparar Obter Danfse"},
};

// Collects the direct child elements with this local name, so a namespace prefix does not matter
// but letter case does. A null parent gives an empty list. The pointers belong to the document and
// are valid only as long as it is.
std::vector<const TFiscXmlNode*> Filhos(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> v;
  if (!n) return v;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
  return v;
}

// Formats the date without its time and with zero padding, as in 2024-03-05.
std::string Data(dfe::TDateTime d) {
  const auto p = dfe::DecodeDateTime(d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

}  // namespace

TDateTime TFiscNFSeProviderABRASFv1::LerDataAs(const TFiscXmlNode* n, std::string_view nome,
                                               dfe::TFiscTipoCampo formato) {
  // The two date-only formats settle whether day or month comes first, which the text cannot tell:
  // 05/03/2024 is 5 March in the first and 3 May in the second. Other formats go to the general
  // date and time reader.
  switch (formato) {
    case dfe::tcDatVcto: return DataHora(n, nome, TOrdemData::DiaMesAno);
    case dfe::tcDatUSA: return DataHora(n, nome, TOrdemData::MesDiaAno);
    default: return LerDataHoraDe(n, nome);
  }
}

void TFiscNFSeProviderABRASFv1::Configuracao() {
  // The general defaults come first, since the lines below replace some of them.
  TFiscNFSeXProvider::Configuracao();
  // These formats steer LerDataAs when replies are read; a provider whose service returns plain
  // dates changes them after this call.
  FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = dfe::tcDatHor;
  auto& g = FConfigGeral;
  g.Layout = loABRASF;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaSitLote = true;
  g.ConsultaPorFaixa = false;
  auto& s = g.ServicosDisponibilizados;
  // The batch is sent asynchronously, so the status and batch queries have to be on offer for the
  // issuer to obtain the notes.
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse =
      s.CancelarNfse = true;
  SetXmlNameSpace(kNameSpaceABRASFv1);
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "1.00";
  FConfigMsgDados.ConsultarNFSePorFaixa.InfElemento.clear();
  FConfigMsgDados.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderABRASFv1::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ABRASFv1>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderABRASFv1::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ABRASFv1>(nfse, *this);
}

// Gives the issuer's identification without an enclosing element, which the callers add. The CNPJ
// goes out directly, not inside a CpfCnpj element as for the customer in the NFS-e query.
std::string TFiscNFSeProviderABRASFv1::Prestador(const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return Tag(p.Prefixo2, "Cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) + GetInscMunic(e.InscMun, p.Prefixo2);
}

// ---- preparing --------------------------------------------------------------

void TFiscNFSeProviderABRASFv1::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  // The checks up to the error count do not stop at the first problem, so the user gets them all
  // in one attempt. With an empty list and MinRps = 1, both X002 and X005 are reported.
  if (r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meUnitario || r.ModoEnvio == meTeste)
    r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (r.NumeroLote.empty()) r.AdicionarErro("X111", "Número do Lote não informado.");
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  if (n < r.MinRps)
    r.AdicionarErro("X005", "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) + " RPS)" +
                                ". Quantidade atual: " + std::to_string(n));
  // Nothing is generated unless the basic checks passed; ArquivoEnvio is left as it was.
  if (r.Erros().Count() > 0) return;
  const auto& m = FConfigMsgDados;
  TNFSeParamsResponse p = Espacos(m.LoteRps);
  p.TagEnvio = m.LoteRps.DocElemento;
  std::string lista;
  for (int i = 0; i < n; ++i) {
    // Each RPS is prepared in list order and its XML joined to the others. An error recorded for
    // one of them ends the work, so no partial batch is built.
    lista += PrepararRps(notas.Items(i), FConfigAssinar.Rps, p, r);
    if (r.Erros().Count() > 0) return;
  }
  if (r.ModoEnvio != meLoteAssincrono) {
    // An automatic mode a municipal provider kept: the RPS as they are.
    r.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio, lista, p.NameSpace);
    return;
  }
  // The namespace is repeated on LoteRps only if the configuration asks for it; the outer element
  // gets it in either case.
  const std::string ns2 = m.GerarNSLoteRps ? p.NameSpace : std::string();
  // The version attribute begins with a space because it is joined directly to the id attribute
  // below. Without an attribute name configured, nothing is written.
  const std::string versao = FConfigWebServices.AtribVerLote.empty()
                                 ? std::string()
                                 : " " + FConfigWebServices.AtribVerLote + "=\"" + FConfigWebServices.VersaoDados + "\"";
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // QuantidadeRps is the count of the same list that was just joined into ListaRps, so the two
  // agree.
  const std::string corpo = Tag(p.Prefixo2, "NumeroLote", r.NumeroLote) +
                            Tag(p.Prefixo2, "Cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
                            GetInscMunic(e.InscMun, p.Prefixo2) +
                            Tag(p.Prefixo2, "QuantidadeRps", std::to_string(n)) + Tag(p.Prefixo2, "ListaRps", lista);
  r.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio, Tag(p.Prefixo, "LoteRps", corpo, ns2 + GetIdLote(r.NumeroLote) + versao),
                       p.NameSpace);
}

void TFiscNFSeProviderABRASFv1::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& c) {
  const auto& i = c.InfConsultaNFSe();
  // The method is set before the type of query is judged, so a refused query still carries the
  // method that matches its type.
  switch (i.tpConsulta) {
    case tcPorFaixa: c.Metodo = tmConsultarNFSePorFaixa; break;
    case tcServicoPrestado: c.Metodo = tmConsultarNFSeServicoPrestado; break;
    case tcServicoTomado: c.Metodo = tmConsultarNFSeServicoTomado; break;
    case tcPorChave: c.Metodo = tmConsultarNFSePorChave; break;
    default: c.Metodo = tmConsultarNFSe; break;
  }
  // Just the queries by number and by period can be expressed in this layout's request; the other
  // types stop here with X001.
  if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorPeriodo)
    return (void)c.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarNFSe);
  std::string xml;
  // The filters are independent and are added when filled in, in the order number, period,
  // customer, intermediary. Non-digits are removed from the number first, so a number without any
  // digit adds no filter.
  const std::string numero = texto::SomenteNumeros(i.NumeroIniNFSe);
  if (!numero.empty()) xml += Tag(p.Prefixo, "NumeroNfse", numero);
  // Both ends of the period are required: with only an initial date the element is left out
  // altogether.
  if (i.DataInicial > dfe::TDateTime{} && i.DataFinal > dfe::TDateTime{})
    xml += Tag(p.Prefixo, "PeriodoEmissao",
               Tag(p.Prefixo, "DataInicial", Data(i.DataInicial)) + Tag(p.Prefixo, "DataFinal", Data(i.DataFinal)));
  if (!i.CNPJTomador.empty())
    xml += Tag(p.Prefixo, "Tomador",
               Tag(p.Prefixo2, "CpfCnpj", GetCpfCnpj(i.CNPJTomador, p.Prefixo2)) + GetInscMunic(i.IMTomador, p.Prefixo2));
  if (!i.CNPJInter.empty()) {
    // The intermediary's name is optional and goes before the document; its CNPJ decides whether
    // the group exists.
    std::string inter = i.RazaoInter.empty() ? std::string() : Tag(p.Prefixo2, "RazaoSocial", i.RazaoInter);
    inter += Tag(p.Prefixo2, "CpfCnpj", GetCpfCnpj(i.CNPJInter, p.Prefixo2)) + GetInscMunic(i.IMInter, p.Prefixo2);
    xml += Tag(p.Prefixo, "IntermediarioServico", inter);
  }
  // The issuer comes before the filters, which is why they were gathered in a separate string.
  c.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio, Tag(p.Prefixo, "Prestador", Prestador(p)) + xml, p.NameSpace);
}

void TFiscNFSeProviderABRASFv1::PrepararCancela(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // Unlike the sending of a batch, each missing item returns at once, so only the first problem is
  // reported.
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string cnpj = texto::LetrasENumerosMaiusculas(e.CNPJ);
  // The id is made from the cleaned CNPJ, the digits of the municipal registration and the note
  // number. It becomes the attribute of InfPedidoCancelamento, and TratarRetornoCancela uses the
  // id that comes back to name the saved document.
  const std::string id = GetIdCancelamento(cnpj, texto::SomenteNumeros(e.InscMun), i.NumeroNFSe);
  TNFSeParamsResponse p = Espacos(FConfigMsgDados.CancelarNFSe);
  std::string motivo;
  // The reason is demanded and sent only by providers configured for it; for the others the text
  // is ignored even if given.
  if (FConfigGeral.CancPreencherMotivo) {
    if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
    // Text typed by the user is escaped, as a character such as & or < would otherwise break the
    // request.
    motivo = Tag(p.Prefixo2, "MotivoCancelamento", texto::EscaparXml(texto::TrimFisc(i.MotCancelamento)));
  }
  const std::string ident = Tag(p.Prefixo2, "Numero", texto::EscaparXml(i.NumeroNFSe)) + Tag(p.Prefixo2, "Cnpj", cnpj) +
                            GetInscMunic(e.InscMun, p.Prefixo2) +
                            Tag(p.Prefixo2, "CodigoMunicipio", FConfigGeral.CodIBGE);
  const std::string inf = Tag(p.Prefixo2, "IdentificacaoNfse", ident) +
                          Tag(p.Prefixo2, "CodigoCancelamento", texto::EscaparXml(i.CodCancelamento)) + motivo;
  r.ArquivoEnvio = Tag(p.Prefixo, "CancelarNfseEnvio",
                       Tag(p.Prefixo, "Pedido", Tag(p.Prefixo2, "InfPedidoCancelamento", inf, id)), p.NameSpace);
}

void TFiscNFSeProviderABRASFv1::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  for (const auto& a : kServicosAusentes) {
    if (a.servico != s) continue;
    // The substitution service leaves an X001 on the response besides raising the exception.
    if (s == TServicoNFSe::SubstituiNFSe) r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
    // The status is reset before the throw because control leaves the method there, and the
    // component would otherwise keep showing the operation as running.
    FAOwner.SetStatus(stNFSeIdle);
    throw dfe::EFiscDFeException("Serviço " + std::string(a.rotulo) + " não implementado para este provedor.");
  }
  switch (s) {
    // Emission and the NFS-e queries work on the component's own response objects, not on r, so
    // their input must have been placed there.
    case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
    case TServicoNFSe::ConsultaSituacao:
    case TServicoNFSe::ConsultaLoteRps: {
      // The batch status and the batch query ask the same: issuer and protocol.
      const bool situacao = s == TServicoNFSe::ConsultaSituacao;
      // The protocol comes from the reply to the sending of the batch; without it there is nothing
      // to ask about.
      if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
      TNFSeParamsResponse p = Espacos(situacao ? FConfigMsgDados.ConsultarSituacao : FConfigMsgDados.ConsultarLote);
      r.ArquivoEnvio = Tag(p.Prefixo, situacao ? "ConsultarSituacaoLoteRpsEnvio" : "ConsultarLoteRpsEnvio",
                           Tag(p.Prefixo, "Prestador", Prestador(p)) + Tag(p.Prefixo, "Protocolo", r.Protocolo),
                           p.NameSpace);
      return;
    }
    case TServicoNFSe::ConsultaNFSeporRps: {
      auto& c = w.ConsultaNFSeporRps;
      // Only the RPS number is checked here; series and type are sent as they were given.
      if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X102", "Número do RPS/DPS não informado.");
      TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarNFSeRps);
      const std::string id = Tag(p.Prefixo2, "Numero", c.NumeroRps) + Tag(p.Prefixo2, "Serie", c.SerieRps) +
                             Tag(p.Prefixo2, "Tipo", c.TipoRps);
      c.ArquivoEnvio = Tag(p.Prefixo, p.TagEnvio,
                           Tag(p.Prefixo, "IdentificacaoRps", id) + Tag(p.Prefixo, "Prestador", Prestador(p)),
                           p.NameSpace);
      return;
    }
    case TServicoNFSe::ConsultaNFSe: return PrepararConsultaNFSe(w.ConsultaNFSe);
    case TServicoNFSe::CancelaNFSe:
      // The cast picks out the cancellation data; a response of another type passes through
      // without a request being built.
      if (auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r)) PrepararCancela(*can);
      return;
    default: TFiscNFSeXProvider::Preparar(s, r);
  }
}

// ---- reading ------------------------------------------------------------------

void TFiscNFSeProviderABRASFv1::LerMensagensRetorno(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                    const std::string& lista, const std::string& mensagem) {
  // A reply without a root has no messages to give, so the errors on the response stay as they
  // are.
  if (!n) return;
  // The list is looked up under the name asked for, then under two other spellings. If none is
  // present, the messages are expected directly under n, so a service that returns them without a
  // list is understood as well.
  const TFiscXmlNode* l = Filho(n, lista);
  if (!l) l = Filho(n, "ListaMensagemRetornoLote");
  if (!l) l = Filho(n, "Listamensagemretorno");
  if (!l) l = n;
  auto msgs = Filhos(l, mensagem);
  // The second element name is tried only when the first gives no message at all.
  if (msgs.empty()) msgs = Filhos(l, "tcMensagemRetorno");
  for (const auto* m : msgs) {
    const std::string texto = Texto(m, "Mensagem");
    // A message without text is skipped even if it has a code. This matters because TratarRetorno
    // decides on success by the number of errors recorded here.
    if (!texto.empty()) r.AdicionarErro(Texto(m, "Codigo"), texto, Texto(m, "Correcao"));
  }
}

void TFiscNFSeProviderABRASFv1::LerCancelamentoCompNfse(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* c = Filho(comp, "NfseCancelamento");
  if (!c) return;
  // Two names for the confirmation are accepted; without the inner group, DataCanc and SucessoCanc
  // keep what the response already had.
  const TFiscXmlNode* k = Filho(c, "Confirmacao");
  if (!k) k = Filho(c, "ConfirmacaoCancelamento");
  if (const TFiscXmlNode* j = Filho(k, "InfConfirmacaoCancelamento")) {
    r.DataCanc = LerDataAs(j, "DataHora", FpFormatoDataHora);
    // An unset date means that the first element was missing or unreadable, so the second name is
    // tried.
    if (r.DataCanc == dfe::TDateTime{}) r.DataCanc = LerDataAs(j, "DataHoraCancelamento", FpFormatoDataHora);
    r.SucessoCanc = dfe::SameTextFisc(Texto(j, "Sucesso"), "true");
  }
  // A cancellation counts only with both a date and a success of "true". In any other case the
  // description is cleared, so with several notes in a list it does not linger from the one
  // before.
  r.DescSituacao = r.DataCanc > dfe::TDateTime{} && r.SucessoCanc ? "Nota Cancelada" : "";
}

void TFiscNFSeProviderABRASFv1::LerSubstituicaoNFSe(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* s = Filho(comp, "NfseSubstituicao");
  if (!s) return;
  if (const TFiscXmlNode* sub = Filho(s, "SubstituicaoNfse")) r.NumNotaSubstituidora = Texto(sub, "NfseSubstituidora");
  // A replaced note overrides "Nota Cancelada", so this has to run after LerCancelamentoCompNfse;
  // in the reverse order its text would be lost.
  if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
}

bool TFiscNFSeProviderABRASFv1::LerCompNfse(const TFiscXmlNode* nfse, const TFiscXmlNode* comp,
                                            TNFSeWebserviceResponse& r, bool porLote) {
  const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
  // Stops before a summary is created, so a note without data leaves no blank entry in Resumos.
  if (!inf) return false;
  const std::string numero = Texto(inf, "Numero"), codigo = Texto(inf, "CodigoVerificacao");
  const TFiscXmlNode* rps = Filho(inf, "IdentificacaoRps");
  const std::string numRps = Texto(rps, "Numero"), serieRps = Texto(rps, "Serie");
  // A reply with several notes gets one summary for each, while the fields set on r itself end up
  // describing the last note read.
  auto& res = r.Resumos().New();
  res.NumeroNota = numero;
  res.CodigoVerificacao = codigo;
  res.NumeroRps = numRps;
  res.SerieRps = serieRps;
  r.NumeroNota = numero;
  // In a batch query the verification code goes to the component's batch response instead of r.
  if (porLote)
    FAOwner.WebService().ConsultaLoteRps.CodigoVerificacao = codigo;
  else
    r.CodigoVerificacao = codigo;
  r.NumeroRps = numRps;
  r.SerieRps = serieRps;
  auto& notas = FAOwner.NotasFiscais();
  // A note that came from an RPS is matched by the RPS number, which is how a sent RPS is found in
  // the list before it has an NFS-e number. If the RPS number is missing or 0, the NFS-e number is
  // used.
  TNotaFiscal* nota = NumeroDoTexto(numRps) > 0 ? notas.FindByRps(numRps) : notas.FindByNFSe(numero);
  // The whole CompNfse is loaded, not just Nfse, so cancellation and substitution data stay with
  // the note.
  TNotaFiscal& n = CarregarXmlNfse(nota, comp->OuterXml());
  SalvarXmlNfse(n);
  // The file name is taken after the save, so a name assigned by it reaches the summary.
  res.NomeArq = n.NomeArq;
  return true;
}

bool TFiscNFSeProviderABRASFv1::LerListaNfse(const TFiscXmlNode* l, TNFSeWebserviceResponse& r, bool porLote) {
  // Both spellings of the element are accepted; finding neither is an error and not an empty
  // success.
  auto comps = Filhos(l, "CompNfse");
  if (comps.empty()) comps = Filhos(l, "ComplNfse");
  if (comps.empty()) {
    r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    return false;
  }
  for (const auto* c : comps) {
    // Some replies wrap each note in tcCompNfse inside CompNfse. Without that wrapper the CompNfse
    // itself is treated as the single part, so one loop serves both forms.
    auto partes = Filhos(c, "tcCompNfse");
    if (partes.empty()) partes.push_back(c);
    for (const auto* t : partes) {
      // The hook for providers runs before anything of this note is read, and only for batch
      // queries.
      if (porLote) AntesDaNotaDoLote(t, r);
      LerCancelamentoCompNfse(t, r);
      LerSubstituicaoNFSe(t, r);
      // One unreadable note ends the whole reading; notes handled before it stay loaded and saved.
      if (!LerCompNfse(Filho(t, "Nfse"), t, r, porLote)) {
        r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        return false;
      }
      // Set after a note was read successfully, so a list that fails on its first note keeps the
      // earlier status.
      r.Situacao = "4";
    }
  }
  return true;
}

void TFiscNFSeProviderABRASFv1::TratarRetornoCancela(const TFiscXmlNode* raiz, TNFSeCancelaNFSeResponse& c) {
  // The document of an earlier cancellation is not this one's.
  c.PathNome.clear();
  const TFiscXmlNode* n = Filho(raiz, "Cancelamento");
  if (!n) n = Filho(raiz, "RetCancelamento");
  if (!n) return (void)c.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
  // Some replies have one more level; n moves down so that the code below sees the confirmation
  // directly beneath it in both cases.
  if (const TFiscXmlNode* nc = Filho(n, "NfseCancelamento")) n = nc;
  const TFiscXmlNode* k = Filho(n, "Confirmacao");
  if (!k) return (void)c.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
  auto& rc = c.RetCancelamento();
  // This first date is provisional: it makes the result "Cancelado" for replies that stop here,
  // and InfConfirmacaoCancelamento, if present further on, replaces it.
  rc.DataHora = LerDataAs(k, "DataHoraCancelamento", FpFormatoDataHora);
  if (rc.DataHora == dfe::TDateTime{}) rc.DataHora = LerDataAs(k, "DataHora", FpFormatoDataHora);
  rc.Situacao = rc.DataHora > dfe::TDateTime{} ? "Cancelado" : "";
  const TFiscXmlNode* inf = Filho(Filho(k, "Pedido"), "InfPedidoCancelamento");
  // From here on missing groups are not errors. The method returns with what it has, and the
  // cancellation document is not saved.
  if (!inf) return;
  auto& ped = rc.Pedido();
  // The attribute's name depends on the signature settings: the configured identifier if a URI is
  // included, otherwise "ID".
  ped.InfID.ID = Atributo(inf, FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID"));
  ped.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse");
  if (!id) return;
  ped.IdentificacaoNfse.Numero = Texto(id, "Numero");
  ped.IdentificacaoNfse.Cnpj = Texto(id, "Cnpj");
  ped.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  ped.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
  const TFiscXmlNode* j = Filho(k, "InfConfirmacaoCancelamento");
  if (!j) return;
  rc.Sucesso = Texto(j, "Sucesso");
  // The detailed confirmation decides: if it has no date, the provisional "Cancelado" is withdrawn
  // and no document is saved.
  rc.DataHora = LerDataAs(j, "DataHora", FpFormatoDataHora);
  if (rc.DataHora == dfe::TDateTime{}) {
    rc.Situacao.clear();
    return;
  }
  rc.Situacao = "Cancelado";
  // The cancellation document: the request as sent and the confirmation as
  // returned, under the attributes of the sent root.
  const std::string doc = "<Cancelamento " + AtributosDaRaizXml(c.ArquivoEnvio) + ">" +
                          ElementoXml(c.ArquivoEnvio, "Pedido") +
                          ElementoXml(c.ArquivoRetorno, "InfConfirmacaoCancelamento") + "</Cancelamento>";
  // The request's id names the file, so an id of "C1" is saved under "C1-procCancNFSe". PathNome
  // stays empty on each earlier return.
  c.PathNome = SalvarXmlCancelamento(ped.InfID.ID + "-procCancNFSe", doc);
}

void TFiscNFSeProviderABRASFv1::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  // These two queries replace the list with the notes returned. The batch query keeps it, since
  // its notes are matched with the RPS already there.
  if (s == TServicoNFSe::ConsultaNFSeporRps || s == TServicoNFSe::ConsultaNFSe) FAOwner.NotasFiscais().Clear();
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  // Presets the status of a batch query; LerListaNfse changes it to "4" with each note it reads.
  if (s == TServicoNFSe::ConsultaLoteRps) r.Situacao = "3";
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    // The messages are read before the service's own data, as the cases below depend on the errors
    // found.
    LerMensagensRetorno(raiz, r);
    // Fixed at this point: errors that a case adds later do not change it, so they have to be
    // looked up on the response itself.
    const bool semErros = r.Erros().Count() == 0;
    switch (s) {
      case TServicoNFSe::Emitir: {
        auto& e = w.Emite;
        e.Data = LerDataAs(raiz, "DataRecebimento", FpFormatoDataRecebimento);
        e.Protocolo = Texto(raiz, "Protocolo");
        // Neither a refusal nor a receipt: no batch to query, not a success.
        if (e.Protocolo.empty() && semErros) e.AdicionarErro("X201", "WebService não retornou o Protocolo do Lote.");
        return;
      }
      case TServicoNFSe::ConsultaSituacao: {
        auto& c = w.ConsultaSituacao;
        c.Sucesso = semErros;
        c.NumeroLote = Texto(raiz, "NumeroLote");
        c.Situacao = Texto(raiz, "Situacao");
        // A reply with errors counts as "3" whatever status it carried, and the description is
        // then looked up from that corrected value.
        if (!c.Sucesso) c.Situacao = "3";
        bool ok = false;
        c.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, c.Situacao));
        return;
      }
      case TServicoNFSe::ConsultaLoteRps: {
        auto& c = w.ConsultaLoteRps;
        c.Sucesso = semErros;
        // With errors the list is not looked for, so the user sees the service's messages without
        // an added X202.
        if (!c.Sucesso) return;
        c.Situacao = Texto(raiz, "SituacaoLoteRps");
        const TFiscXmlNode* l = Filho(raiz, "ListaNfse");
        if (!l) return (void)c.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
        LerListaNfse(l, c, true);
        return;
      }
      case TServicoNFSe::ConsultaNFSeporRps: {
        auto& c = w.ConsultaNFSeporRps;
        c.Sucesso = semErros;
        if (!c.Sucesso) return;
        const TFiscXmlNode* comp = Filho(raiz, "CompNfse");
        if (!comp) comp = Filho(raiz, "ComplNfse");
        if (!comp) return (void)c.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        // As in the lists, the note may sit directly in the element or one level deeper, in
        // tcCompNfse.
        const TFiscXmlNode* t = Filho(comp, "tcCompNfse");
        if (!t) t = comp;
        LerCancelamentoCompNfse(t, c);
        LerSubstituicaoNFSe(t, c);
        const TFiscXmlNode* inf = Filho(Filho(t, "Nfse"), "InfNfse");
        // Cancellation and substitution data have already been stored at this point, even if the
        // note's own data is absent.
        if (!inf) return;
        c.idNota = Atributo(inf, "Id");
        c.NumeroNota = Texto(inf, "Numero");
        c.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
        c.Data = LerDataAs(inf, "DataEmissao", FpFormatoDataEmissao);
        // The XML loaded is that of the outer element, including the tcCompNfse level if there is
        // one. The search uses the NFS-e number, so it must be read first.
        TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(c.NumeroNota), comp->OuterXml());
        SalvarXmlNfse(n);
        return;
      }
      case TServicoNFSe::ConsultaNFSe: {
        const TFiscXmlNode* l = Filho(raiz, "ListaNfse");
        // Unlike the batch query, this case does not look at semErros first, so a refusal without
        // a list gets X202 besides the service's own messages.
        if (!l) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
        LerListaNfse(l, r, false);
        return;
      }
      case TServicoNFSe::CancelaNFSe: return TratarRetornoCancela(raiz, w.CancelaNFSe);
      default: return;
    }
  } catch (const std::exception& e) {
    // This covers everything in the block and not just communication: an exception from parsing
    // the XML or from loading or saving a note also ends up as X999, with its own text after the
    // prefix. What was filled in before the failure remains.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace quinvo::nfse
