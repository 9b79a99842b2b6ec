// Pronim's own API: the signed national DPS and event requests, each packed
// in GZip and Base64 inside a JSON batch posted to /EnviarSincrono; the
// NFS-e by RPS, by key and its events by GET; JSON answers whose lists
// (lote, notas) carry the documents packed the same way.

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/packing.h"
#include "nfse/providers/national_api.h"
#include "nfse/national/danfse.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Makes a text one line for the JSON batch by putting nothing in place of its line breaks; a text
// that trims to empty is returned as it came.
std::string SemQuebras(const std::string& s) {
  return texto::TrimFisc(s).empty() ? s : TrocarQuebrasDeLinha(s, "");
}

// Gives the named array, or a shared empty one when the key is absent or holds another type, so
// callers loop without a check of their own. The static is what makes the returned reference
// valid; otherwise it points into j, which must outlive the loop.
const json& Lista(const json& j, const char* nome) {
  static const json vazia = json::array();
  auto it = j.find(nome);
  return it != j.end() && it->is_array() ? *it : vazia;
}

// CriarWebservice reads FPath and FMethod, so they have to be set before a client is made:
// Preparar sets them for the queries, AjustarArquivoEnvio for the two posted requests. The answer
// then comes back through TratarRetorno, which parses it once and hands the JSON to the reader of
// its service.
class TFiscNFSeProviderPronimAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderPronimAPIPropria"; }

  // The base runs first, so the schema check ends up off whatever it set.
  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    return std::make_unique<TFiscNFSeXWebservicePadraoNacional>(FAOwner, m, url + FPath, FMethod, "application/json");
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}

  // The batch envelope: each DPS of the send its own element; the event
  // request packed as its one element.
  std::string AjustarArquivoEnvio(const std::string& x, TMetodo m) override {
    // The queries pass unchanged, because their message is the path that Preparar wrote. The two
    // posted requests go on to the envelope.
    if (m != tmGerar && m != tmEnviarEvento) return x;
    const std::string t = SemQuebras(x);
    ojson lote = ojson::array();
    if (m == tmEnviarEvento) {
      // An event arrives here as plain XML and is packed now. The DPS were already packed by
      // PrepararEmitir, so they must not be packed again below.
      lote.push_back(CompactarGZipBase64(t));
    } else {
      // FDocumentos is used just when its texts joined are the message itself. Packed texts "AA"
      // and "BB" with the message "AABB" give the elements "AA" and "BB"; with any other message,
      // the whole text becomes the one element, so a list that does not belong to it is not sent.
      std::string juntos;
      for (const std::string& d : FDocumentos) juntos += d;
      if (!FDocumentos.empty() && juntos == t)
        for (const std::string& d : FDocumentos) lote.push_back(d);
      else
        lote.push_back(t);
    }
    FPath = "/EnviarSincrono";
    FMethod = "POST";
    return ojson{{"loteXmlGZipB64", lote}}.dump();
  }

  // Each query checks its key fields, then leaves a relative path; with a field missing it records
  // the error and returns before the path is set. EnviarEvento sets no path here, since
  // AjustarArquivoEnvio does it when it packs the event.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    // The path doubles as the message, which gives ArquivoEnvio a content although the query has
    // no document.
    const auto get = [&](TNFSeWebserviceResponse& c, const std::string& caminho) {
      FPath = caminho;
      FMethod = "GET";
      c.ArquivoEnvio = FPath;
    };
    switch (s) {
      case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
      case TServicoNFSe::ConsultaNFSeporRps: {
        auto& c = w.ConsultaNFSeporRps;
        if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X102", "Número do RPS/DPS não informado.");
        if (c.SerieRps.empty()) return (void)c.AdicionarErro("X103", "Série do Rps não informada.");
        // Series and number are escaped because a "/" or a blank in them would otherwise change
        // the segments of the path.
        const std::string cnpj = texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
        return get(c, "/ConsultarDPS/" + cnpj + "/" + CodificarUrl(c.SerieRps) + "/" + CodificarUrl(c.NumeroRps));
      }
      case TServicoNFSe::ConsultaNFSe: {
        auto& c = w.ConsultaNFSe;
        const std::string& k = c.InfConsultaNFSe().ChaveNFSe;
        if (k.empty()) return (void)c.AdicionarErro("X118", "Chave da NFSe não informada.");
        c.Metodo = tmConsultarNFSePorChave;
        return get(c, "/ConsultarNFSe/" + CodificarUrl(k));
      }
      case TServicoNFSe::ConsultarEvento: {
        auto& c = w.ConsultarEvento;
        if (c.ChaveNFSe.empty()) return (void)c.AdicionarErro("X118", "Chave da NFSe não informada.");
        return get(c, "/ConsultarEventos/" + CodificarUrl(c.ChaveNFSe));
      }
      case TServicoNFSe::EnviarEvento: {
        auto& e = w.EnviarEvento;
        auto& p = e.InfEvento().pedRegEvento;
        if (p.chNFSe.empty()) return (void)e.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
        // The declaration is joined before the line breaks are removed, so the stored file and the
        // packed event come from the same one-line text.
        e.ArquivoEnvio = SemQuebras("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
                                    PedidoRegistroEvento(FAOwner, p, TMotivosEvento::Todos, FConfigWebServices.VersaoAtrib));
        // Saved before AjustarArquivoEnvio packs it, so the file holds readable XML.
        e.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", e.ArquivoEnvio, p.dhEvento);
        return;
      }
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
  }

  // Order matters here: empty answers first, then the PDF, which is no JSON, then the parse. What
  // a reader throws and does not catch itself ends as an X999 error in the response, not as an
  // exception to the caller.
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaNFSeporRps && s != TServicoNFSe::ConsultaNFSe &&
        s != TServicoNFSe::EnviarEvento && s != TServicoNFSe::ConsultarEvento)
      return TratarRetornoNacional(s, r);
    const std::string t = texto::TrimFisc(r.ArquivoRetorno);
    if (t.empty() || (s == TServicoNFSe::ConsultarEvento && t == "[]"))
      return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    if (s == TServicoNFSe::ConsultaNFSe && FAOwner.WebService().ConsultaNFSe.InfConsultaNFSe().tpRetorno == trPDF)
      return SalvarPdf(r);
    try {
      // With exceptions off, a text that is no JSON gives a discarded value. That is no array, so
      // an event query reports X201; for the other services the check below throws and the catch
      // turns it into X999.
      const json j = json::parse(r.ArquivoRetorno, nullptr, false);
      if (s == TServicoNFSe::ConsultarEvento) {
        // Anything but a list of events (the national client's error object
        // of a text that is no JSON included) is an empty answer.
        if (!j.is_array() || j.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
        return TratarRetornoConsultarEvento(r, j);
      }
      if (j.is_discarded() || !j.is_object()) throw EFiscNFSeException("Retorno não é um objeto JSON.");
      // The API's own refusal (and a text that was no JSON) at the top.
      LerMensagensJson(j, r);
      // The messages read above do not stop this step: an answer with both refusals and a list
      // still has its list read.
      switch (s) {
        case TServicoNFSe::Emitir: return TratarRetornoEmitir(FAOwner.WebService().Emite, j);
        case TServicoNFSe::ConsultaNFSeporRps: return TratarRetornoConsultaPorRps(FAOwner.WebService().ConsultaNFSeporRps, j);
        case TServicoNFSe::ConsultaNFSe: return TratarRetornoConsultaPorChave(r, j);
        default: return TratarRetornoEnviarEvento(r, j);
      }
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

 private:
  // The national preparation (each DPS written, signed, stored), up to 50
  // notes; each note's signed DPS then packed in its place, the batch the
  // packed texts one after the other.
  void PrepararEmitir(TNFSeEmiteResponse& r) {
    // The limit is set before the national preparation runs, so that it is already in force there.
    r.MaxRps = 50;
    // Emptied before each send, or the documents of an earlier one would be joined to this batch.
    FDocumentos.clear();
    TFiscNFSeProviderPadraoNacional::Preparar(TServicoNFSe::Emitir, r);
    if (r.Erros().Count() > 0) return;
    auto& notas = FAOwner.NotasFiscais();
    std::string lote;
    for (int i = 0; i < notas.Count(); ++i) {
      TNotaFiscal& n = notas.Items(i);
      // From here the note's XmlRps holds the packed text, no longer XML. Packing relies on the
      // preparation above having just written it; a second pass over the same field would pack it
      // twice.
      n.XmlRps = CompactarGZipBase64(n.XmlRps);
      FDocumentos.push_back(n.XmlRps);
      lote += FDocumentos.back();
    }
    // Joined without a separator, in note order, which is exactly what AjustarArquivoEnvio
    // compares with FDocumentos.
    r.ArquivoEnvio = lote;
  }

  // An NFS-e document of an answer into the response and its note.
  void LerNFSe(TNFSeWebserviceResponse& r, const std::string& xml, bool codigo) {
    // The nodes read below belong to d, so it has to live to the end of the method.
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const TFiscXmlNode* inf = Filho(d.Root(), "infNFSe");
    r.NumeroNota = Texto(inf, "nNFSe");
    r.Data = DataHora(inf, "dhProc");
    // Only the send passes true: the code is the Id without its prefix. The queries pass false and
    // leave these fields alone. The send's response has a CodigoVerificacao of its own, hence the
    // second assignment.
    if (codigo) {
      const std::string id = Atributo(inf, "Id");
      r.CodigoVerificacao = RemoverPrefixoChave(id);
      r.idNota = id;
      if (auto* e = dynamic_cast<TNFSeEmiteResponse*>(&r)) e->CodigoVerificacao = r.CodigoVerificacao;
    }
    // The JSON answer is replaced by the document; with several documents the last one read stays,
    // as do its number and date. The callers work on the parsed JSON, so their loops are not
    // disturbed.
    r.ArquivoRetorno = xml;
    // The DPS number inside the document finds the note it answers; without one, no note is looked
    // up and null is passed.
    const std::string dps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
    SalvarXmlNfse(CarregarXmlNfse(dps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(dps), d.Root()->OuterXml()));
  }

  void TratarRetornoEmitir(TNFSeEmiteResponse& r, const json& j) {
    r.Data = LerTextoDataHora(JsonTexto(j, "dataHoraProcessamento"));
    r.Protocolo = JsonTexto(j, "protocolo");
    for (const json& item : Lista(j, "lote")) {
      if (!item.is_object()) continue;
      LerMensagensJson(item, r);
      // The summary is made before the document is looked for, so an item refused without one
      // still leaves its identifiers.
      auto& res = r.Resumos().New();
      res.idNota = JsonTexto(item, "id");
      res.Link = JsonTexto(item, "chaveAcesso");
      res.CodigoVerificacao = JsonTexto(item, "codAutenticidade");
      const std::string b64 = JsonTexto(item, "xmlGZipB64");
      if (b64.empty()) continue;
      // Caught per item: a document that cannot be unpacked or read adds an error and the next
      // items are still read.
      try {
        res.XmlRetorno = DescompactarBase64(b64);
        LerNFSe(r, res.XmlRetorno, true);
      } catch (const std::exception& e) {
        r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  }

  // No catch per item here: a document that fails goes to the catch in TratarRetorno, and the
  // notes after it are not read. The response keeps the situation of the last item read.
  void TratarRetornoConsultaPorRps(TNFSeConsultaNFSeporRpsResponse& r, const json& j) {
    for (const json& item : Lista(j, "notas")) {
      if (!item.is_object()) continue;
      auto& res = r.Resumos().New();
      res.Link = JsonTexto(item, "chave");
      res.Situacao = r.Situacao = JsonTexto(item, "situacao");
      res.CodigoVerificacao = JsonTexto(item, "codAutenticidade");
      const std::string b64 = JsonTexto(item, "xmlGZipB64");
      if (b64.empty()) continue;
      res.XmlRetorno = DescompactarBase64(b64);
      LerNFSe(r, res.XmlRetorno, false);
    }
  }

  void TratarRetornoConsultaPorChave(TNFSeWebserviceResponse& r, const json& j) {
    const long long total = NumeroDoTexto(JsonTexto(j, "total"));
    auto it = j.find("notas");
    if (it == j.end() || !it->is_array())
      return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
    // Never past the list the answer holds.
    const size_t n = std::min<size_t>(static_cast<size_t>(total), it->size());
    // A total of 5 with two notes reads two; a total of 1 with two notes reads one.
    for (size_t i = 0; i < n; ++i) {
      const json& item = (*it)[i];
      try {
        const std::string b64 = JsonTexto(item, "xmlGZipB64");
        const std::string xml = b64.empty() ? std::string() : DescompactarBase64(b64);
        // A note without a document ends the loop, while one that fails to unpack is reported and
        // the next is tried.
        if (xml.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        r.Situacao = JsonTexto(item, "situacao");
        auto& res = r.Resumos().New();
        res.XmlRetorno = xml;
        res.Situacao = r.Situacao;
        LerNFSe(r, xml, false);
      } catch (const std::exception& e) {
        r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  }

  // An event document of an answer: its identifiers, type, date and file.
  void LerEvento(TNFSeWebserviceResponse& r, const std::string& xml) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const TFiscXmlNode* inf = Filho(d.Root(), "infEvento");
    std::string id = RemoverPrefixoChave(Atributo(inf, "Id"));
    r.nSeqEvento = static_cast<int>(NumeroDoTexto(Texto(inf, "nSeqEvento")));
    r.Data = DataHora(inf, "dhProc");
    const TFiscXmlNode* ped = Filho(Filho(inf, "pedRegEvento"), "infPedReg");
    // The identifier of the request inside the event stands in when the event has none.
    if (id.empty()) id = RemoverPrefixoChave(Atributo(ped, "Id"));
    r.idNota = Texto(ped, "chNFSe");
    r.idEvento = id;
    bool ok = false;
    // The type is taken from the identifier: the six characters after the first 50. With 50 or
    // fewer the text is empty, and the size check keeps substr from throwing.
    r.tpEvento = StrTotpEvento(ok, id.size() > 50 ? id.substr(50, 6) : std::string());
    r.ArquivoRetorno = xml;
    r.SucessoCanc = ok && r.tpEvento == teCancelamento;
    r.DescSituacao = r.SucessoCanc ? "Nota Cancelada" : "";
    // TratarRetornoConsultarEvento copies this path into the event's summary, so it must be set by
    // the time LerEvento returns.
    r.PathNome = SalvarXmlEvento(id + "-procEveNFSe", xml, r.Data);
  }

  void TratarRetornoEnviarEvento(TNFSeWebserviceResponse& r, const json& j) {
    r.Data = LerTextoDataHora(JsonTexto(j, "dataHoraProcessamento"));
    for (const json& item : Lista(j, "lote")) {
      if (!item.is_object()) continue;
      LerMensagensJson(item, r);
      auto& res = r.Resumos().New();
      res.idNota = JsonTexto(item, "id");
      res.Link = JsonTexto(item, "chaveAcesso");
      const std::string b64 = JsonTexto(item, "xmlGZipB64");
      if (b64.empty()) continue;
      try {
        res.XmlRetorno = DescompactarBase64(b64);
        LerEvento(r, res.XmlRetorno);
      } catch (const std::exception& e) {
        r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  }

  // Needs a list with at least one element, which TratarRetorno checks, because front() on an
  // empty one is undefined. Messages are read from the first element alone.
  void TratarRetornoConsultarEvento(TNFSeWebserviceResponse& r, const json& j) {
    if (j.front().is_object()) LerMensagensJson(j.front(), r);
    for (const json& item : j) {
      if (!item.is_object()) continue;
      try {
        r.Data = LerTextoDataHora(JsonTexto(item, "dataInclusao"));
        auto& res = r.Resumos().New();
        res.TipoEvento = JsonTexto(item, "tipo");
        bool ok = false;
        res.TipoDoc = "Evento de " + tpEventoToDesc(StrTotpEvento(ok, res.TipoEvento));
        const std::string b64 = JsonTexto(item, "xmlGZipB64");
        const std::string xml = b64.empty() ? std::string() : DescompactarBase64(b64);
        // An event without a document ends the whole reading; one that throws is reported and the
        // loop goes on.
        if (xml.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        res.XmlRetorno = xml;
        LerEvento(r, xml);
        res.NomeArq = r.PathNome;
      } catch (const std::exception& e) {
        r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  }

  // The PDF of the NFS-e named by the key, in the NFS-e folder.
  void SalvarPdf(TNFSeWebserviceResponse& r) {
    const std::string chave = FAOwner.WebService().ConsultaNFSe.InfConsultaNFSe().ChaveNFSe;
    // rfind from position 0 tests the start alone, without searching the rest of the file.
    if (r.ArquivoRetorno.rfind("%PDF-", 0) != 0)
      return (void)r.AdicionarErro("X999", "Erro de Conexão: o retorno não é um PDF.");
    GravarPdfNFSe(FAOwner, r, chave, r.ArquivoRetorno);
  }

  // The packed DPS of the last prepared send, in note order. Written by PrepararEmitir and read by
  // AjustarArquivoEnvio, so it must not be touched between the two.
  std::vector<std::string> FDocumentos;
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorPronimAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderPronimAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
