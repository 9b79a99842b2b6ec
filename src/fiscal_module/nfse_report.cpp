/*
 * Turns what the NFS-e component holds after a web-service call into plain report lines; it reads
 * response objects and sends nothing itself. MontarRelatorioNFSe writes a header, lets Metodo
 * choose the writer for the method called, and then lists the component's notes. The writers share
 * two Escritor objects over one RelatorioNFSe: `w` fills the main report and `tela` the separate
 * cancellation lines. The values are those the response objects hold at that moment, so the report
 * has to be built after the call it describes and before another one changes them.
 */
#include "fiscal_module/nfse_report.h"

#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>

#include <functional>

#include "nfse/component/fisc_nfsex.h"
#include "platform/base/convert.h"

namespace quinvo::invoicing {

namespace {

using namespace nfse;

std::string Bool(bool b) { return b ? "True" : "False"; }
// Drops the time of day; DataHora below keeps it.
std::string Data(const DateTime& d) { return convert::FormatDate(DatePart(d)); }
std::string DataHora(const DateTime& d) { return convert::FormatDateTime(d); }

// The path of the loaded file that contains the given address, as the dynamic loader knows it. A
// null address or one the loader can't place gives an empty string, which the report prints as an
// empty line.
std::string Arquivo(const void* simbolo) {
  Dl_info info{};
  if (simbolo && dladdr(simbolo, &info) && info.dli_fname) return info.dli_fname;
  return {};
}

// Only the last four characters of a token are shown.
std::string Mascara(const std::string& token) {
  // The size is unsigned, so this test also keeps the subtraction below from wrapping round. A
  // token of 10 characters becomes six asterisks and its last four characters, so its length stays
  // visible.
  if (token.size() <= 4) return token;
  return std::string(token.size() - 4, '*') + token.substr(token.size() - 4);
}

// Appends lines to a vector it only refers to: the vector must outlive the writer, and a copy of
// the writer adds to the same vector. Lines appear in the order of the calls.
struct Escritor {
  std::vector<std::string>& l;
  void operator()(std::string s) { l.push_back(std::move(s)); }

  // The error and alert blocks of a response.
  void Lista(const TNFSeEventoCollection& lista, const char* titulo) {
    // With no entries not even the title is written, so a response without errors or alerts leaves
    // no trace of these blocks.
    if (lista.Empty()) return;
    (*this)(" ");
    (*this)(titulo);
    for (const auto& e : lista) {
      (*this)("Código  : " + e->Codigo);
      (*this)("Mensagem: " + e->Descricao);
      (*this)("Correção: " + e->Correcao);
      (*this)("---------");
    }
  }
  void ListarErrosNFSe(const TNFSeEventoCollection& lista) { Lista(lista, "Erro(s):"); }
  void ListarAlertasNFSe(const TNFSeEventoCollection& lista) { Lista(lista, "Alerta(s):"); }
  void ErrosEAlertas(const TNFSeWebserviceResponse& r) {
    ListarErrosNFSe(r.Erros());
    ListarAlertasNFSe(r.Alertas());
  }
  // `m` picks the fields shown for each summary, not which summaries are shown. An event query
  // gives two lines each, a DFe query three with the NSU first, and any other method the full list
  // of note and RPS fields.
  void ListarResumosNFSe(const TNFSeWebserviceResponse& r, TMetodo m) {
    if (r.Resumos().Empty()) return;
    (*this)(" ");
    (*this)("Resumo(s):");
    for (const auto& s : r.Resumos()) {
      if (m == tmConsultarEvento) {
        (*this)("Chave DFe: " + s->ChaveDFe);
        (*this)("Tipo Doc.: " + s->TipoDoc);
      } else if (m == tmConsultarDFe) {
        (*this)("NSU      : " + std::to_string(s->NSU));
        (*this)("Chave DFe: " + s->ChaveDFe);
        (*this)("Tipo Doc.: " + s->TipoDoc);
      } else {
        (*this)("Numero da Nota    : " + s->NumeroNota);
        (*this)("Série da Nota     : " + s->SerieNota);
        (*this)("Código Verificação: " + s->CodigoVerificacao);
        (*this)("Numero do Rps     : " + s->NumeroRps);
        (*this)("Série do Rps      : " + s->SerieRps);
        (*this)("Id da Nota        : " + s->idNota);
        (*this)("Id da Rps         : " + s->idRps);
        (*this)("Data              : " + DataHora(s->Data));
        (*this)("Link              : " + s->Link);
        (*this)("Protocolo         : " + s->Protocolo);
        (*this)("Situação          : " + s->Situacao);
        (*this)("Desc. da Situação : " + s->DescSituacao);
      }
      (*this)("---------");
    }
  }
  // "Método Executado: ", the sent values, the returned values.
  void Bloco(const std::string& titulo, const std::function<void()>& envio, const std::function<void()>& retorno) {
    (*this)("Método Executado: " + titulo);
    (*this)(" ");
    (*this)("Parâmetros de Envio");
    // Both callbacks run before Bloco returns, which is why the callers' lambdas may capture
    // locals by reference. They write through the same writer, so their lines fall under the
    // heading just added.
    envio();
    (*this)(" ");
    (*this)("Parâmetros de Retorno");
    retorno();
  }
};

bool Prescon(TFiscNFSeX& comp) { return comp.Configuracoes().Geral().Provedor == proPrescon; }

// Takes the response rather than the component because it serves two paths: the situation query
// itself and the follow-up of a send. The title is fixed for the same reason: in the second path
// the method being reported is the send.
void Situacao(Escritor& w, const TNFSeConsultaSituacaoResponse& r) {
  w.Bloco(
      MetodoToStr(tmConsultarSituacao),
      [&] {
        w("Numero do Prot: " + r.Protocolo);
        w("Numero do Lote: " + r.NumeroLote);
      },
      [&] {
        w("Situação Lote : " + r.Situacao);
        w("Descrição Sit : " + r.DescSituacao);
        w("Sucesso       : " + Bool(r.Sucesso));
        w.ErrosEAlertas(r);
      });
}

// Like Situacao, used both for a direct batch query and after a send, hence the fixed method in
// the title and in the summaries.
void Lote(Escritor& w, const TNFSeConsultaLoteRpsResponse& r) {
  w.Bloco(
      MetodoToStr(tmConsultarLote),
      [&] {
        w("Numero do Prot: " + r.Protocolo);
        w("Numero do Lote: " + r.NumeroLote);
      },
      [&] {
        w("Situação Lote : " + r.Situacao);
        w("ID Nota       : " + r.idNota);
        w("ID Rps        : " + r.idRps);
        w("Sucesso       : " + Bool(r.Sucesso));
        w(" ");
        w("XML RETORNO DA CONSULTA:");
        // The whole XML goes in as one entry, whatever line breaks it contains.
        w(r.XmlRetorno());
        w.ListarResumosNFSe(r, tmConsultarLote);
        w.ErrosEAlertas(r);
      });
}

// Reports a send and, for the methods that don't answer with the note at once, the queries that
// followed it. The title is the sending mode held in the response, not the name of `m`.
void Envio(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  const TNFSeEmiteResponse& r = comp.WebService().Emite;
  w.Bloco(
      ModoEnvioToStr(r.ModoEnvio), [&] { w("Numero do Lote: " + r.NumeroLote); },
      [&] {
        w("Data de Envio : " + Data(r.Data));
        w("Numero do Prot: " + r.Protocolo);
        w("Numero da Nota: " + r.NumeroNota);
        w("Link          : " + r.Link);
        w("Código Verif. : " + r.CodigoVerificacao);
        w("Sucesso       : " + Bool(r.Sucesso));
        w(" ");
        w("XML RETORNO DO ENVIO:");
        w(r.XmlRetorno());
        w.ErrosEAlertas(r);
        // Summaries are listed only for these two methods; tmRecepcionar and tmTeste can get
        // theirs from the batch query further down.
        if (m == tmGerar || m == tmRecepcionarSincrono) w.ListarResumosNFSe(r, m);
      });
  // The follow-up needs four things: one of these two methods, the query-after-send option on, a
  // send without errors, and a protocol or a batch number to query by. A protocol "123" with an
  // empty batch number goes on; both empty stops here.
  if (m != tmRecepcionar && m != tmTeste) return;
  // The queries the component makes after the send.
  if (!comp.Configuracoes().Geral().ConsultaLoteAposEnvio || !r.Erros().Empty() ||
      (r.Protocolo.empty() && r.NumeroLote.empty()))
    return;
  // Which follow-up queries are reported depends on the provider's own settings, so without a
  // provider the report of the send ends here.
  IFiscNFSeXProvider* p = comp.Provider();
  if (!p) return;
  const TConfigGeral& g = p->ConfigGeral();
  const auto& situacao = comp.WebService().ConsultaSituacao;
  if (g.ConsultaSitLote) {
    w(" ");
    w(" ");
    Situacao(w, situacao);
  }
  // An error in the situation response suppresses the batch block. The test reads that response
  // even when ConsultaSitLote is off and its block was not written.
  if (g.ConsultaLote && situacao.Erros().Empty()) {
    w(" ");
    w(" ");
    Lote(w, comp.WebService().ConsultaLoteRps);
  }
}

// Splits its output: the request and the answer go to `tela`, while errors, alerts and the query
// made afterwards go to `w`. A caller that shows only one of the two vectors shows half of the
// result.
void Cancelamento(Escritor& w, Escritor& tela, TFiscNFSeX& comp, RelatorioNFSe& out) {
  auto& r = comp.WebService().CancelaNFSe;
  // The only place that sets this value. For other methods it stays unset, and the data module
  // then keeps its previous ResultadoDialogo.
  out.resultado_dialogo = r.Sucesso ? 1 : 0;
  tela("Método Executado: " + MetodoToStr(tmCancelarNFSe));
  tela(" ");
  tela("Parâmetros de Envio");
  tela("Numero da NFSe: " + r.InfCancelamento().NumeroNFSe);
  tela("Série da NFSe : " + r.InfCancelamento().SerieNFSe);
  tela(" ");
  tela("Parâmetros de Retorno");
  tela("Situação: " + r.Situacao);
  tela("Link    : " + r.Link);
  tela("Sucesso : " + Bool(r.Sucesso));
  tela(" ");
  tela("Retorno do Pedido de Cancelamento:");
  tela("Situação : " + r.RetCancelamento().Situacao);
  tela("Data/Hora: " + Data(r.RetCancelamento().DataHora));
  tela("Mensagem : " + r.RetCancelamento().MsgCanc);
  // This field of the cancellation answer is already text and is shown as it came, unlike the
  // boolean r.Sucesso above.
  tela("Sucesso  : " + r.RetCancelamento().Sucesso);
  tela("Link     : " + r.RetCancelamento().Link);
  w.ErrosEAlertas(r);
  IFiscNFSeXProvider* p = comp.Provider();
  // The follow-up is reported only when the option is on and the provider supports the note query.
  // The pointer is tested before its settings are read, so the order of the conditions matters.
  if (!comp.Configuracoes().Geral().ConsultaAposCancelar || !p || !p->ConfigGeral().ConsultaNFSe) return;
  auto& c = comp.WebService().ConsultaNFSe;
  w(" ");
  w(" ");
  // The title comes from the query's own response, since the method being reported here is the
  // cancellation.
  w("Método Executado: " + MetodoToStr(c.Metodo));
  w("Parâmetros de Envio");
  w("Num. Ini. NFSe: " + c.InfConsultaNFSe().NumeroIniNFSe);
  w("Num. Fin. NFSe: " + c.InfConsultaNFSe().NumeroFinNFSe);
  w(" ");
  w("Parâmetros de Retorno");
  w("Sucesso       : " + Bool(c.Sucesso));
  w.ErrosEAlertas(c);
}

// The batch generated (its sending mode as the title).
void GeracaoDeLote(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  const auto& r = ws.Gerar;
  w.Bloco(ModoEnvioToStr(r.ModoEnvio), [&] { w("Numero do Lote: " + r.NumeroLote); },
          [&] {
            w("Nome Arquivo : " + r.NomeArq);
            w.ErrosEAlertas(r);
          });
}

// The query by RPS.
void ConsultaPorRps(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  const auto& r = ws.ConsultaNFSeporRps;
  // The title is the method name, whereas the two send reports use the sending mode.
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Numero do Rps : " + r.NumeroRps);
        w("Série do Rps  : " + r.SerieRps);
      },
      [&] {
        w("Numero do Lote: " + r.NumeroLote);
        w("Numero do Prot: " + r.Protocolo);
        w("Situação      : " + r.Situacao);
        w("Data          : " + Data(r.Data));
        w("Desc. Situação: " + r.DescSituacao);
        w("ID Nota       : " + r.idNota);
        w("Link          : " + r.Link);
        w("Sucesso       : " + Bool(r.Sucesso));
        w.ErrosEAlertas(r);
      });
}

// The NFS-e queries (by number range, period, provided or taken services, key).
void ConsultaNFSe(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  // One writer for five query methods, all of which leave their result in the same response
  // object. The title uses the method stored there, while the choice of sent values below follows
  // `m`.
  TWebServices& ws = comp.WebService();
  auto& r = ws.ConsultaNFSe;
  w.Bloco(
      MetodoToStr(r.Metodo),
      [&] {
        if (m == tmConsultarNFSePorChave) {
          w("Chave da NFSe: " + r.InfConsultaNFSe().ChaveNFSe);
          // Leaves only this lambda: Bloco still goes on to write the returned values.
          return;
        }
        w("Num. Ini. NFSe: " + r.InfConsultaNFSe().NumeroIniNFSe);
        w("Num. Fin. NFSe: " + r.InfConsultaNFSe().NumeroFinNFSe);
        w("Data Inicial  : " + Data(r.InfConsultaNFSe().DataInicial));
        w("Data Final    : " + Data(r.InfConsultaNFSe().DataFinal));
      },
      [&] {
        w("Sucesso       : " + Bool(r.Sucesso));
        // The note number is shown for this one provider only.
        if (Prescon(comp)) w("Número NFSe   : " + r.NumeroNota);
        w.ErrosEAlertas(r);
      });
}

// The replacement of an NFS-e, with its cancellation answer.
void Substituicao(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  // The cancellation answer inside a replacement goes to the main report, not to the cancellation
  // lines, and the dialog result stays unset.
  TWebServices& ws = comp.WebService();
  auto& r = ws.SubstituiNFSe;
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Numero da NFSe: " + r.InfCancelamento().NumeroNFSe);
        w("Série da NFSe : " + r.InfCancelamento().SerieNFSe);
      },
      [&] {
        w("Situação: " + r.Situacao);
        w("Link    : " + r.Link);
        w("Sucesso : " + Bool(r.Sucesso));
        w("Numero da NFSe Substituida  : " + r.NumNotaSubstituida);
        w("Numero da NFSe Substituidora: " + r.NumNotaSubstituidora);
        w(" ");
        w("Retorno do Pedido de Cancelamento:");
        w("Situação : " + r.RetCancelamento().Situacao);
        w("Data/Hora: " + Data(r.RetCancelamento().DataHora));
        w("Mensagem : " + r.RetCancelamento().MsgCanc);
        w("Sucesso  : " + r.RetCancelamento().Sucesso);
        w("Link     : " + r.RetCancelamento().Link);
        w.ErrosEAlertas(r);
      });
}

// The token generated (masked).
void Token(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  const auto& r = ws.GerarToken;
  w(" ");
  w(" ");
  // Nothing is listed as sent: the heading of the sent values stands with no lines under it.
  w.Bloco(MetodoToStr(m), [] {},
          [&] {
            w("Token         : " + Mascara(r.Token));
            w("Data Expiracao: " + DataHora(r.DataExpiracao));
            w("Sucesso       : " + Bool(r.Sucesso));
            w.ErrosEAlertas(r);
          });
}

// The event sent.
void EventoEnviado(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  auto& r = ws.EnviarEvento;
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Chave NFSe : " + r.InfEvento().pedRegEvento.chNFSe);
        w("Evento     : " + tpEventoToDesc(r.InfEvento().pedRegEvento.tpEvento));
      },
      [&] {
        // The answer's key is read from idNota, while the key above comes from the event that was
        // sent, so the two lines can be compared.
        w("Chave NFSe      : " + r.idNota);
        w("Data            : " + Data(r.Data));
        w("Tipo Evento     : " + tpEventoToDesc(r.tpEvento));
        w("Num. Seq. Evento: " + std::to_string(r.nSeqEvento));
        w("ID do Evento    : " + r.idEvento);
        w("Sucesso         : " + Bool(r.Sucesso));
        // A flag separate from Sucesso; the report shows both and draws no conclusion from either.
        w("Sucesso Canc.   : " + Bool(r.SucessoCanc));
        w("Desc. Situação  : " + r.DescSituacao);
        w.ErrosEAlertas(r);
      });
}

// The event queried, with its summaries.
void EventoConsultado(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  // Sent and returned values are read from the same response object, so the key, event type and
  // sequence number repeat with equal values in both parts.
  TWebServices& ws = comp.WebService();
  const auto& r = ws.ConsultarEvento;
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Chave NFSe      : " + r.ChaveNFSe);
        w("Evento          : " + tpEventoToDesc(r.tpEvento));
        w("Num. Seq. Evento: " + std::to_string(r.nSeqEvento));
      },
      [&] {
        w("Chave NFSe      : " + r.ChaveNFSe);
        w("Data            : " + Data(r.Data));
        w("Tipo Evento     : " + tpEventoToDesc(r.tpEvento));
        w("Num. Seq. Evento: " + std::to_string(r.nSeqEvento));
        w("ID do Evento    : " + r.idEvento);
        w("Sucesso         : " + Bool(r.Sucesso));
        w.ListarResumosNFSe(r, m);
        w.ErrosEAlertas(r);
      });
}

// The document queried by unique sequence number, with its summaries.
void ConsultaDFe(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  const auto& r = ws.ConsultarDFe;
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Chave NFSe     : " + r.ChaveNFSe);
        w("Num. Seq. Unico: " + std::to_string(r.NSU));
      },
      [&] {
        w("Data   : " + Data(r.Data));
        w("Sucesso: " + Bool(r.Sucesso));
        // Passing `m` on selects the summary layout that includes the NSU.
        w.ListarResumosNFSe(r, m);
        w.ErrosEAlertas(r);
      });
}

// The municipal parameters queried.
void ConsultaParametros(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  const auto& r = ws.ConsultarParam;
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Tipo Parâmetro  : " + ParamMunicToStr(r.tpParamMunic));
        w("Código Municipío: " + std::to_string(r.CodigoMunicipio));
        w("Código Serviço  : " + r.CodigoServico);
        w("Competencia     : " + Data(r.Competencia));
        w("Numero Beneficio: " + r.NumeroBeneficio);
      },
      [&] {
        w("Data      : " + DataHora(r.Data));
        w("Sucesso   : " + Bool(r.Sucesso));
        // The title is skipped when no parameters came back; otherwise each one becomes its own
        // line, unchanged.
        if (!r.Parametros.empty()) {
          w(" ");
          w("Parâmetros(s):");
          for (const std::string& p : r.Parametros) w(p);
        }
        w.ErrosEAlertas(r);
      });
}

// The link of an NFS-e queried.
void ConsultaLink(Escritor& w, TFiscNFSeX& comp, TMetodo m) {
  TWebServices& ws = comp.WebService();
  auto& r = ws.ConsultaLinkNFSe;
  auto& i = r.InfConsultaLinkNFSe();
  w.Bloco(
      MetodoToStr(m),
      [&] {
        w("Competencia   : " + Data(i.Competencia));
        w("Numero da NFSe: " + i.NumeroNFSe);
        w("Série da NFSe : " + i.SerieNFSe);
        w("Numero do RPS : " + std::to_string(i.NumeroRps));
        w("Série do Rps  : " + i.SerieRps);
      },
      [&] {
        w("Situação: " + r.Situacao);
        w("Link    : " + r.Link);
        w("Sucesso : " + Bool(r.Sucesso));
        // Written even when no errors or alerts follow. When they do, Lista adds its own blank
        // line, so two stand before the title.
        w(" ");
        w.ErrosEAlertas(r);
      });
}

// Sends each method to its writer. Only the cancellation receives `tela` and `out`, so only it can
// fill the cancellation lines or the dialog result. There is no default branch: a value not listed
// adds nothing.
void Metodo(Escritor& w, Escritor& tela, TFiscNFSeX& comp, TMetodo m, RelatorioNFSe& out) {
  TWebServices& ws = comp.WebService();
  switch (m) {
    case tmRecepcionar:
    case tmTeste:
    case tmGerar:
    case tmRecepcionarSincrono:
      Envio(w, comp, m);
      return;
    case tmGerarLote:
      GeracaoDeLote(w, comp, m);
      return;
    case tmConsultarSituacao:
      Situacao(w, ws.ConsultaSituacao);
      return;
    case tmConsultarLote:
      Lote(w, ws.ConsultaLoteRps);
      return;
    case tmConsultarNFSePorRps:
      ConsultaPorRps(w, comp, m);
      return;
    case tmConsultarNFSe:
    case tmConsultarNFSePorFaixa:
    case tmConsultarNFSeServicoPrestado:
    case tmConsultarNFSeServicoTomado:
    case tmConsultarNFSePorChave:
      ConsultaNFSe(w, comp, m);
      return;
    case tmCancelarNFSe:
      Cancelamento(w, tela, comp, out);
      return;
    case tmSubstituirNFSe:
      Substituicao(w, comp, m);
      return;
    case tmGerarToken:
      Token(w, comp, m);
      return;
    case tmEnviarEvento:
      EventoEnviado(w, comp, m);
      return;
    case tmConsultarEvento:
      EventoConsultado(w, comp, m);
      return;
    case tmConsultarDFe:
      ConsultaDFe(w, comp, m);
      return;
    case tmConsultarParam:
      ConsultaParametros(w, comp, m);
      return;
    case tmConsultarLinkNFSe:
      ConsultaLink(w, comp, m);
      return;
    // These methods have no block of their own; their report is just the header and the list of
    // notes.
    case tmAbrirSessao:
    case tmFecharSessao:
    case tmTodos:
    case tmConsultarSeqRps:
    case tmObterDANFSE:
      return;
  }
}

}  // namespace

// Asks the library actually loaded at run time, through its functions rather than the version
// macros of the headers, so it can differ from the version compiled against.
BibliotecaSSL BibliotecaSSLEmUso() {
  BibliotecaSSL b;
  b.versao = OpenSSL_version(OPENSSL_VERSION);
  // The number is printed in decimal: OpenSSL 3.0.2, known as 0x30000020, shows as 805306400.
  b.numero = std::to_string(OpenSSL_version_num());
  // One function from each library serves as a probe: SSL_CTX_new lives in libssl and
  // OpenSSL_version_num in libcrypto, so the two paths reveal a mismatched pair.
  b.arquivo_ssl = Arquivo(reinterpret_cast<const void*>(&SSL_CTX_new));
  b.arquivo_crypto = Arquivo(reinterpret_cast<const void*>(&OpenSSL_version_num));
  return b;
}

// The time and the library details come in as arguments, so the text depends only on what is
// passed and on the state of `comp`.
RelatorioNFSe MontarRelatorioNFSe(TFiscNFSeX& comp, TMetodo metodo, DateTime agora, const BibliotecaSSL& ssl) {
  RelatorioNFSe out;
  // Both writers refer to members of `out`, which therefore has to be declared before them.
  Escritor w{out.linhas};
  Escritor tela{out.cancelamento};
  const auto& geral = comp.Configuracoes().Geral();
  w("------------------------------");
  w("Versão OpenSSL");
  w(ssl.versao);
  w(ssl.numero);
  w(ssl.arquivo_ssl);
  w(ssl.arquivo_crypto);
  w("------------------------------");
  w("Requisição");
  // Any code other than 1 is shown as homologation.
  w("Ambiente : " + std::string(comp.Configuracoes().WebServices().AmbienteCodigo() == 1 ? "1 - Produção"
                                                                                          : "2 - Homologação"));
  w("Cidade   : " + geral.xMunicipio + "/" + geral.xUF);
  w("Provedor : " + geral.xProvedor + " Versão: " + VersaoNFSeToStr(geral.Versao()));
  w("Data/Hora: " + DataHora(agora));
  w(" ");
  // Must stay between the header and the notes, because it appends to the same lines.
  Metodo(w, tela, comp, metodo, out);
  // Every NFS-e of the list.
  auto& notas = comp.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const auto& nota = notas.Items(i);
    const TNFSe& n = nota.NFSe();
    // Overwritten on each pass, so the last note wins: codes "A1" and "B2" leave "B2". With an
    // empty list it stays unset and the caller leaves its code field alone; a last note without a
    // code sets it to empty text.
    out.codigo_verificacao = n.CodigoVerificacao;
    w(" ");
    w("NFS-e Numero....: " + n.Numero);
    w("Cod. Verificacao: " + n.CodigoVerificacao);
    w("Prestador.......: " + n.Prestador.RazaoSocial);
    w("Tomador.........: " + n.Tomador.RazaoSocial);
    if (n.SituacaoNfse == snCancelado) w("A Nota encontra-se Cancelada.");
    // A note without a file name gets neither of the two lines below. The second one follows the
    // Salvar setting alone and does not check whether the file exists on disk.
    if (!nota.NomeArq.empty()) {
      w("Nome do arquivo.: " + comp.Configuracoes().Arquivos().PathNFSe + "\\" + nota.NomeArq);
      w(comp.Configuracoes().Arquivos().Salvar ? "==> Xml da nota salvo na pasta e com o nome informado acima."
                                               : "==> Xml da nota não salvo em disco.");
    }
  }
  return out;
}

}  // namespace quinvo::invoicing
