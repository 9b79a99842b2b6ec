// SigCorp's own REST API: one unsigned national DPS per request with HTTP
// basic credentials and the provider's CNPJ and DPS number as headers; the
// answer is a protocol, polled by GET until the NFS-e is ready. The
// protocol of the last accepted DPS is kept by the provider, so the query by
// RPS of that DPS polls it.
#include <nlohmann/json.hpp>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/national/dps_writer.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/source_names.h"
#include "platform/base/text.h"

namespace quinvo::nfse::provedores {

namespace {

using nlohmann::json;

// The DPS as the API reads it: the provider's name and address whoever
// issues, the place of service with its country, no lease group.
class TNFSeW_SigCorpAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

  bool GerarXml() override {
    if (texto::TrimFisc(NFSe.verAplic).empty()) NFSe.verAplic = "FiscNFSeX-1.00";
    const std::string loc = texto::TrimFisc(NFSe.cLocEmi);
    if ((loc.empty() || loc == "0000000" || loc == "0") && CodMunEmit != 0) NFSe.cLocEmi = std::to_string(CodMunEmit);
    return TNFSeW_PadraoNacional::GerarXml();
  }

 protected:
  // The provider's name and address whoever issues (the layout writes them
  // only when the issuer is not the provider); no address without a street.
  TFiscXmlNodePtr GerarPrestador() override {
    const auto& p = NFSe.Prestador;
    auto prest = CreateElement("prest");
    TFiscXmlNode* n = prest.get();
    GerarDocumento(n, p.IdentificacaoPrestador);
    Campo(n, dfe::tcStr, "CAEPF", 1, 14, 0, p.IdentificacaoPrestador.CAEPF);
    Campo(n, dfe::tcStr, "IM", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal);
    Campo(n, dfe::tcStr, "xNome", 1, 300, 0, p.RazaoSocial);
    if (auto e = GerarEnderecoPrestador()) n->AppendChild(std::move(e));
    Campo(n, dfe::tcStr, "fone", 6, 20, 0, texto::SomenteNumeros(p.Contato.Telefone));
    Campo(n, dfe::tcStr, "email", 1, 80, 0, p.Contato.Email);
    n->AppendChild(GerarRegimeTributacao());
    return prest;
  }
  TFiscXmlNodePtr GerarServico() override {
    auto serv = CreateElement("serv");
    serv->AppendChild(GerarLocalPrestacaoSigCorp());
    serv->AppendChild(GerarCodigoServico());
    serv->AppendChild(GerarComercioExterior());
    if (PossuiObra()) serv->AppendChild(GerarObra());
    serv->AppendChild(GerarAtividadeEvento());
    serv->AppendChild(GerarInformacoesComplementares());
    return serv;
  }

 private:
  TFiscXmlNodePtr GerarLocalPrestacaoSigCorp() {
    auto loc = CreateElement("locPrest");
    std::string codigo = texto::TrimFisc(NFSe.Servico.CodigoMunicipio);
    if (codigo.empty()) codigo = texto::TrimFisc(NFSe.cLocEmi);
    if (codigo.empty() && CodMunEmit != 0) codigo = std::to_string(CodMunEmit);
    if (!codigo.empty()) {
      Campo(loc.get(), dfe::tcStr, "cLocPrestacao", 7, 7, 1, codigo);
      Campo(loc.get(), dfe::tcStr, "cPaisPrestacao", 2, 2, 1, std::string("BR"));
    } else {
      Campo(loc.get(), dfe::tcStr, "cPaisPrestacao", 2, 2, 1, CodigoPaisToSiglaISO(NFSe.Servico.CodigoPais));
    }
    return loc;
  }
};

class TFiscNFSeXWebserviceSigCorpAPIPropria : public TFiscNFSeXWebserviceRest {
 public:
  using TFiscNFSeXWebserviceRest::TFiscNFSeXWebserviceRest;
  std::string Recepcionar(const std::string&, const std::string& m) override { return Dps(m); }
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override { return Dps(m); }
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Dps(m); }
  std::string ConsultarLote(const std::string&, const std::string& m) override { return Chamar(m, {}); }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Chamar(m, {}); }
  std::string ObterDANFSE(const std::string&, const std::string& m) override { return Chamar(m, {}); }
  std::string EnviarEvento(const std::string&, const std::string& m) override { return Chamar(m, m); }

 protected:
  std::string TratarXmlRetornado(const std::string& x) override { return x; }
  void SetHeaders(std::vector<std::string>& headers) override {
    headers.push_back("Authorization: " + Credencial());
    const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
    auto& notas = FOwner.NotasFiscais();
    std::string cnpj = texto::LetrasENumerosMaiusculas(e.CNPJ);
    if (cnpj.empty() && notas.Count() > 0)
      cnpj = texto::LetrasENumerosMaiusculas(notas.Items(0).NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
    if (!cnpj.empty()) headers.push_back("X-NFSe-Prestador-CNPJ: " + cnpj);
    std::string numero = FNumeroNFSe;
    if (numero.empty() && notas.Count() > 0) numero = notas.Items(0).NFSe().Numero;
    // A header value never carries a line break.
    numero = texto::TrocarQuebraDeLinha(numero, "");
    if (!numero.empty()) headers.push_back("X-NFSe-nNFSe: " + numero);
    headers.push_back("Accept: application/json");
  }
  std::vector<std::string> FormasCredenciais() const override { return {Credencial().substr(6)}; }

 private:
  std::string Credencial() const {
    const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
    std::string usuario = texto::TrimFisc(e.WSUser);
    if (usuario.empty()) usuario = texto::TrimFisc(e.InscMun);
    return AutorizacaoBasica(usuario, texto::TrimFisc(e.WSSenha));
  }
  std::string Dps(const std::string& m) {
    FNumeroNFSe.clear();
    const size_t a = m.find("<nDPS>");
    const size_t f = a == std::string::npos ? a : m.find("</nDPS>", a + 6);
    if (f != std::string::npos) FNumeroNFSe = texto::TrimFisc(m.substr(a + 6, f - a - 6));
    return Chamar(m, m);
  }
  std::string Chamar(const std::string& m, const std::string& corpo) {
    FPMsgOrig = m;
    struct TMascara {
      TFiscNFSeXWebserviceSigCorpAPIPropria& w;
      ~TMascara() { w.FReqHeaders = texto::Substituir(w.FReqHeaders, w.Credencial().substr(6), "********"); }
    } mascara{*this};
    return Executar({}, corpo, {}, {});
  }
  std::string FNumeroNFSe;
};

class TFiscNFSeProviderSigCorpAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSigCorpAPIPropria"; }

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    auto& g = FConfigGeral;
    g.QuebradeLinha = "|";
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    g.CancPreencherMotivo = true;
    g.ServicosDisponibilizados.ObterDANFSE = true;
    g.ModoEnvio = meUnitario;
    g.ServicosDisponibilizados.ConsultarLote = true;
    g.UseCertificateHTTP = false;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    g.UseAuthorizationHeader = true;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe =
        FConfigAssinar.SubstituirNFSe = false;
    FConfigWebServices.VersaoDados = "2.04";
    FConfigWebServices.VersaoAtrib = "1.01";
    FConfigMsgDados.GerarPrestadorLoteRps = false;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_SigCorpAPIPropria>(nfse, *this);
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}

  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m == tmConsultarNFSePorRps ? tmConsultarLote : m);
    std::string mime = "application/json", caminho;
    if (m == tmRecepcionar || m == tmGerar || m == tmRecepcionarSincrono) {
      FConfigGeral.FormatoArqEnvio = tfaXml;
      mime = "application/xml";
      FVerbo = "POST";
    } else {
      FConfigGeral.FormatoArqEnvio = tfaJson;
      // The event goes as its message says (posted); the rest are reads.
      FVerbo = m == tmEnviarEvento ? "POST" : "GET";
      if (m == tmConsultarSituacao || m == tmConsultarLote || m == tmConsultarNFSePorRps ||
          m == tmConsultarNFSePorChave || m == tmObterDANFSE)
        caminho = FCaminho;
    }
    return std::make_unique<TFiscNFSeXWebserviceSigCorpAPIPropria>(FAOwner, m, url + caminho, FVerbo, mime);
  }

  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    if (m == tmRecepcionar || m == tmGerar || m == tmRecepcionarSincrono) {
      FVerbo = "POST";
      return xml;
    }
    return TFiscNFSeProviderPadraoNacional::AjustarArquivoEnvio(xml, m);
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
      case TServicoNFSe::ConsultaLoteRps: {
        if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
        return Ler(r, "/" + CodificarUrl(texto::TrimFisc(r.Protocolo)));
      }
      case TServicoNFSe::ConsultaNFSeporRps: return PrepararConsultaPorRps(w.ConsultaNFSeporRps);
      case TServicoNFSe::EnviarEvento: {
        auto& e = w.EnviarEvento;
        auto& p = e.InfEvento().pedRegEvento;
        if (p.chNFSe.empty()) return (void)e.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
        e.ArquivoEnvio = texto::TrocarQuebraDeLinha(
            PedidoRegistroEvento(FAOwner, p, TMotivosEvento::SoCancelamento, FConfigWebServices.VersaoAtrib), "");
        FChave = p.chNFSe;
        e.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", e.ArquivoEnvio);
        return;
      }
      case TServicoNFSe::ObterDANFSE: {
        auto& d = w.ObterDANFSE;
        if (d.ChaveNFSe.empty()) return (void)d.AdicionarErro("X118", "Chave da NFSe não informada.");
        d.Metodo = tmObterDANFSE;
        return Ler(d, "/danfse/" + CodificarUrl(d.ChaveNFSe));
      }
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite);
      case TServicoNFSe::ConsultaLoteRps:
        LerSituacao(r);
        w.ConsultaLoteRps.CodigoVerificacao = r.CodigoVerificacao;
        return;
      case TServicoNFSe::ConsultaNFSeporRps:
        LerSituacao(r);
        w.ConsultaNFSeporRps.CodigoVerificacao = r.CodigoVerificacao;
        return;
      case TServicoNFSe::EnviarEvento: {
        if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
        try {
          const json j = json::parse(r.ArquivoRetorno);
          const std::string status = texto::TrimFisc(JsonTexto(j, "status"));
          if (!status.empty()) return (void)(r.Situacao = status);
          // No status is no acceptance (the workflow's success is "no error"):
          // the API's messages, or the answer.
          LerMensagensJson(j, r);
          if (r.Erros().Count() == 0) r.AdicionarErro("X201", r.ArquivoRetorno);
        } catch (const std::exception& e) {
          r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
        }
        return;
      }
      case TServicoNFSe::ObterDANFSE:
        if (r.ArquivoRetorno.empty()) r.AdicionarErro("X201", "WebService retornou um XML vazio.");
        return;
      default: return TratarRetornoNacional(s, r);
    }
  }

  // The API's lists and its single messages; NOTA_DUPLICADA explains itself.
  void LerMensagensJson(const json& j, TNFSeWebserviceResponse& r) override { LerMensagens(j, r, "erros"); }

 private:
  void Ler(TNFSeWebserviceResponse& r, const std::string& caminho) {
    FCaminho = caminho;
    r.ArquivoEnvio = FCaminho;
    FVerbo = "GET";
  }

  void LerMensagens(const json& j, TNFSeWebserviceResponse& r, const std::string& lista) {
    if (!j.is_object()) return;
    auto entrada = [&](const json& o, bool erro) {
      auto primeiro = [&](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
          if (std::string v = JsonTexto(o, n); !v.empty()) return v;
        return std::string();
      };
      const std::string cod = primeiro({"codigo_erro", "Codigo", "codigo"});
      const std::string desc = primeiro({"mensagem_erro", "Descricao", "descricao", "message", "mensagem"});
      std::string corr = primeiro({"correcao_erro", "Complemento", "complemento"});
      const std::string campo = JsonTexto(o, "campo");
      if (text::LowerAscii(cod) == "nota_duplicada") {
        r.DescSituacao = "Tentativa rejeitada por duplicidade. A nota original precisa ser consultada.";
        if (corr.empty())
          corr = "Consulte pelo protocolo da emissao original ou recupere o XML autorizado no portal. O protocolo "
                 "desta tentativa identifica a rejeicao, nao a nota original.";
      }
      if (!campo.empty()) corr += (corr.empty() ? "" : " ") + std::string("Campo: ") + campo + ".";
      if (cod.empty() && desc.empty()) return;
      if (erro) r.AdicionarErro(cod, desc, corr);
      else r.AdicionarAlerta(cod, desc, corr);
    };
    auto chave = [&](const std::string& nome, bool erro) {
      auto it = j.find(nome);
      if (it == j.end()) return;
      if (it->is_array()) {
        for (const json& e : *it) {
          if (e.is_object()) {
            entrada(e, erro);
          } else if (const std::string t = e.is_string() ? e.get<std::string>() : e.dump(); !t.empty() && !e.is_null()) {
            if (erro) r.AdicionarErro("X201", t);
            else r.AdicionarAlerta("X201", t);
          }
        }
      } else if (it->is_object()) {
        entrada(*it, erro);
      }
    };
    static const char* const kListas[] = {"erros", "erro", "motivos", "message", "mensagem"};
    bool outra = !lista.empty();
    for (const char* n : kListas) outra = outra && lista != n;
    if (outra) chave(lista, true);
    for (const char* n : kListas) chave(n, true);
    for (const char* n : {"Alertas", "alertas"}) chave(n, false);
  }

  // The answer's errors when the reader found none: each entry of
  // "message", else of "mensagem" (when `mensagens`), else the one text.
  void ErrosDaResposta(const json& j, TNFSeWebserviceResponse& r, bool mensagens) {
    const std::string& bruto = r.ArquivoRetorno;
    if (auto m = j.find("message"); m != j.end() && m->is_array()) {
      for (const json& e : *m) {
        if (e.is_object()) {
          std::string cod = JsonTexto(e, "codigo_erro");
          if (cod.empty()) cod = JsonTexto(e, "codigo");
          if (cod.empty()) cod = "X201";
          std::string desc = JsonTexto(e, "mensagem_erro");
          if (desc.empty()) desc = JsonTexto(e, "descricao");
          if (desc.empty()) desc = JsonTexto(e, "message");
          r.AdicionarErro(cod, desc);
        } else {
          const std::string t = e.is_string() ? e.get<std::string>() : e.dump();
          r.AdicionarErro("X201", t.empty() ? bruto : t);
        }
      }
      return;
    }
    if (auto m = j.find("mensagem"); mensagens && m != j.end() && m->is_array()) {
      for (const json& e : *m) {
        const std::string t = e.is_string() ? e.get<std::string>() : e.dump();
        r.AdicionarErro("X201", t.empty() ? bruto : t);
      }
      return;
    }
    std::string t = mensagens ? JsonTexto(j, "mensagem") : JsonTexto(j, "message");
    if (t.empty()) t = mensagens ? JsonTexto(j, "message") : JsonTexto(j, "mensagem");
    r.AdicionarErro("X201", t.empty() ? bruto : t);
  }

  void PrepararEmitir(TNFSeEmiteResponse& r) {
    auto& notas = FAOwner.NotasFiscais();
    if (notas.Count() == 0) return (void)r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
    if (notas.Count() > 1)
      return (void)r.AdicionarErro("SIGCORP_DPS_UNICA", "A API SigCorp exige uma unica DPS por requisicao.",
                                   "Emita uma nota por vez e guarde o protocolo de cada envio.");
    FUltimoProtocolo.clear();
    FUltimoNumeroRps.clear();
    FUltimaSerieRps.clear();
    FUltimoPrestador.clear();
    FCaminho.clear();
    TNotaFiscal& n = notas.Items(0);
    n.GerarXML();
    std::string x = n.XmlRps;
    if (x.rfind("<?xml", 0) != 0) x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
    n.XmlRps = texto::TrocarQuebraDeLinha(x, "");
    if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) n.GravarXML({}, {}, txmlRPS);
    r.ArquivoEnvio = n.XmlRps;
    FVerbo = "POST";
  }

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) {
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      // A page that is no JSON (a gateway's HTML or SOAP fault): the parser's error.
      const json j = json::parse(r.ArquivoRetorno);
      if (!j.is_object()) return (void)r.AdicionarErro("X201", r.ArquivoRetorno);
      const std::string protocolo = texto::TrimFisc(JsonTexto(j, "protocolo"));
      if (!protocolo.empty()) {
        auto& notas = FAOwner.NotasFiscais();
        if (notas.Count() == 1) {
          const TNFSe& nfse = notas.Items(0).NFSe();
          FUltimoProtocolo = protocolo;
          FUltimoNumeroRps = texto::TrimFisc(nfse.IdentificacaoRps.Numero);
          FUltimaSerieRps = texto::TrimFisc(nfse.IdentificacaoRps.Serie);
          FUltimoPrestador = texto::LetrasENumerosMaiusculas(nfse.Prestador.IdentificacaoPrestador.CpfCnpj);
        }
        r.Protocolo = protocolo;
        r.Situacao = "em_processamento";
        r.DescSituacao = "DPS recebida. Guarde o protocolo e consulte o processamento para obter a NFS-e.";
        return;
      }
      LerMensagens(j, r, "erros");
      if (r.Erros().Count() == 0) ErrosDaResposta(j, r, false);
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // The provider's document of the query: the issuer's, else the only note's.
  std::string DocumentoPrestador() {
    std::string doc = texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
    auto& notas = FAOwner.NotasFiscais();
    if (doc.empty() && notas.Count() == 1)
      doc = texto::LetrasENumerosMaiusculas(notas.Items(0).NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
    return doc;
  }

  void PrepararConsultaPorRps(TNFSeConsultaNFSeporRpsResponse& r) {
    FCaminho.clear();
    const std::string doc = DocumentoPrestador();
    const std::string numero = texto::TrimFisc(r.NumeroRps), serie = texto::TrimFisc(r.SerieRps);
    if (FUltimoProtocolo.empty() || FUltimoPrestador.empty() || doc != FUltimoPrestador ||
        numero != FUltimoNumeroRps || serie != FUltimaSerieRps)
      return (void)r.AdicionarErro(
          "SIGCORP_PROTOCOLO_NAO_DISPONIVEL", "Nao ha protocolo de emissao em memoria para este RPS e prestador.",
          "Consulte com ConsultarLoteRps usando o protocolo salvo na emissao. Nao reenvie uma DPS aceita apenas "
          "para recuperar o protocolo.");
    r.Protocolo = FUltimoProtocolo;
    Ler(r, "/" + CodificarUrl(FUltimoProtocolo));
  }

  // The poll of a protocol: processing, approved (with the NFS-e or still
  // without), cancelled, or refused.
  void LerSituacao(TNFSeWebserviceResponse& r) {
    r.NumeroNota.clear();
    r.CodigoVerificacao.clear();
    r.idNota.clear();
    r.Link.clear();
    r.DescSituacao.clear();
    r.Data = {};
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      const json j = json::parse(r.ArquivoRetorno, nullptr, false);
      if (j.is_discarded() || !j.is_object()) return (void)r.AdicionarErro("X201", r.ArquivoRetorno);
      std::string status;
      if (auto c = j.find("cancelamento"); c != j.end() && c->is_object())
        status = text::LowerAscii(texto::TrimFisc(JsonTexto(*c, "status")));
      else
        status = text::LowerAscii(texto::TrimFisc(JsonTexto(j, "status")));
      r.Situacao = status;
      std::string xml = JsonTexto(j, "nfse");
      if (xml.empty()) xml = JsonTexto(j, "xml");
      const std::string link = JsonTexto(j, "linkImpressao");
      std::string chave = texto::TrimFisc(JsonTexto(j, "chave"));
      if (chave.empty()) chave = texto::TrimFisc(JsonTexto(j, "chaveAcesso"));
      if (status == "aprovado" || status == "autorizado" || status == "cancelada" || (status.empty() && !xml.empty())) {
        r.Link = link;
        r.DescSituacao = status == "cancelada" ? "NFSe Cancelada" : "Processamento aprovado; aguardando o XML da NFS-e.";
        if (!xml.empty()) {
          dfe::TFiscXmlDocument d;
          d.LoadFromXml(xml);
          const TFiscXmlNode* inf = Filho(d.Root(), "infNFSe");
          if (!inf) throw EFiscNFSeException("O retorno nao contem o XML nacional da NFS-e (infNFSe).");
          auto& notas = FAOwner.NotasFiscais();
          TNotaFiscal* nota = nullptr;
          try {
            nota = &CarregarXmlNfse(notas.Count() > 0 ? &notas.Items(0) : nullptr, d.Root()->OuterXml());
          } catch (const std::exception&) {
            throw EFiscNFSeException("Nao foi possivel ler o XML da NFS-e retornada.");
          }
          if (Texto(inf, "nNFSe").empty()) throw EFiscNFSeException("O XML retornado nao informa o numero da NFS-e.");
          TNFSe& n = nota->NFSe();
          std::string id = Atributo(inf, "Id");
          if (id.empty()) id = Atributo(inf, "ID");
          n.ChaveAcesso = id.empty() ? chave : id;
          if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = n.ChaveAcesso;
          r.NumeroNota = n.Numero;
          r.CodigoVerificacao = n.CodigoVerificacao;
          r.idNota = n.ChaveAcesso;
          r.Data = DataHora(inf, "dhProc");
          r.DescSituacao = "NFS-e processada; XML recebido.";
          if (status.empty()) r.Situacao = "aprovado";
          if (!link.empty()) n.Link = link;
          SalvarXmlNfse(*nota);
        }
        return;
      }
      if (status == "em_processamento" || status == "processando" || status == "aguardando" || status == "pendente") {
        r.DescSituacao = "Lote em processamento. Consulte novamente pelo mesmo protocolo.";
        return;
      }
      r.DescSituacao = "Consulte os erros retornados pelo provedor.";
      LerMensagens(j, r, "erros");
      if (r.Erros().Count() == 0) ErrosDaResposta(j, r, true);
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  std::string FCaminho, FVerbo = "POST";
  std::string FUltimoProtocolo, FUltimoNumeroRps, FUltimaSerieRps, FUltimoPrestador;
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorSigCorpAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderSigCorpAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
