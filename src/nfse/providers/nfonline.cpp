// NFOnline's hooks (hooks.h): its answers cleaned into one document, its
// message list and its notes; its RPS writer.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

// Cuts the first processing instruction, from its opening mark to its closing "?>", and keeps what
// stands before and after it. Text without one, or with one left unclosed, comes back unchanged.
// Only one is removed per call.
std::string RetirarDeclaracaoXml(std::string s) {
  const size_t a = s.find("<?");
  if (a == std::string::npos) return s;
  const size_t b = s.find("?>", a);
  return b == std::string::npos ? s : s.substr(0, a) + s.substr(b + 2);
}

// Builds the shape MensagensNFOnline reads: a root whose child mensagem holds codigo and Mensagem.
// Both values are escaped here, so callers must pass plain text or an ampersand would be escaped
// twice.
std::string Mensagem(const std::string& codigo, const std::string& texto_) {
  return "<retorno><mensagem><codigo>" + texto::EscaparXml(codigo) + "</codigo><Mensagem>" + texto::EscaparXml(texto_) +
         "</Mensagem><Correcao></Correcao></mensagem></retorno>";
}

}  // namespace

// Turns whatever came back into one text that RetornoNFOnline203 can parse: a PDF gives an empty
// string, JSON gives a message built by Mensagem, and the rest goes through body before its markup
// is tidied. The charset is settled first, because the JSON parser accepts only UTF-8.
std::string LimparRespostaNFOnline(const std::string& resposta,
                                   const std::function<std::string(const std::string&)>& body) {
  if (resposta.find("%PDF-") != std::string::npos) return {};
  // Valid UTF-8 is kept as it is and anything else is read as Windows-1252. Converting without the
  // test would garble accents that are already two-byte sequences.
  std::string s = texto::Utf8Valido(resposta) ? resposta : texto::Win1252ParaUtf8(resposta);
  s = RetirarDeclaracaoXml(std::move(s));
  if (PareceJson(s)) {
    // With false as the last argument the parser returns a discarded value for malformed text
    // instead of throwing, so bad JSON raises no exception at this call.
    const nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    // The values are text of the document: entities decoded, then escaped.
    return Mensagem(TrocarEntidadesHtml(TextoJson(j, "status"), true), TrocarEntidadesHtml(TextoJson(j, "detalhes"), true));
  }
  s = body(s);
  // An answer with no tags is a plain sentence. Wrapped with an empty code it reaches
  // MensagensNFOnline as a message, and since that code is neither 00000 nor 00001 it is recorded
  // as an error.
  if (s.find('<') == std::string::npos || s.find('>') == std::string::npos)
    s = Mensagem("", s);
  // Entities are decoded here and ampersands are escaped again further down. In this order "A
  // &amp; B" becomes "A & B" and then "A &amp; B" again; escaping without decoding first would
  // give "&amp;amp;".
  s = TrocarEntidadesHtml(std::move(s), true);
  // A second pass, since body or the decoding may have exposed a declaration the first pass could
  // not see, and one in the middle of the text would stop the document from parsing.
  s = RetirarDeclaracaoXml(std::move(s));
  s = dfe::RemoverEspacosEntreTags(s);
  s = dfe::RemoverQuebrasDeLinha(s);
  s = texto::Substituir(s, "&", "&amp;");
  return texto::TrimFisc(s);
}

// Records the mensagem elements directly under the root as alerts or errors. RetornoNFOnline203
// derives success from the error count, so the choice at the end of the loop decides whether the
// sending counts as accepted. A null root adds nothing.
void MensagensNFOnline(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  if (!raiz) return;
  const bool autorizada = Texto(raiz, "situacao_codigo_nfse") == "1";
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != "mensagem") continue;
    std::string desc = Texto(m, "Mensagem"), cod = Texto(m, "codigo");
    // With Mensagem empty, codigo carries the code and the text together and is split here. Five
    // characters or fewer are left whole and serve as both code and description.
    if (desc.empty()) {
      desc = cod;
      if (desc.size() > 5) {
        // For "XSD Error 1871 texto" the code comes from positions 10 to 14, reduced to "1871",
        // and the description from position 15, "texto".
        if (desc.compare(0, 9, "XSD Error") == 0) {
          cod = texto::SomenteNumeros(desc.substr(10, 5));
          desc = desc.size() > 15 ? texto::TrimFisc(desc.substr(15)) : std::string();
        } else {
          // "00123 - Campo vazio" gives the code "00123" from its first five characters; the
          // description starts at position 7, past the separator, and is trimmed to "Campo vazio".
          // With a numeric code, a text of six or seven characters leaves the description empty.
          cod = texto::TrimFisc(desc.substr(0, 5));
          const bool digitos = !cod.empty() && std::all_of(cod.begin(), cod.end(), [](unsigned char c) { return std::isdigit(c); });
          // Without a numeric code the whole text stays as the description. "Nota emitida" yields
          // the code "Nota", which would count as an error, so for an authorised note it is
          // replaced by "00000" and ends as an alert.
          if (digitos) desc = desc.size() > 7 ? texto::TrimFisc(desc.substr(7)) : std::string();
          else if (autorizada) cod = "00000";
        }
      }
    }
    if (cod == "00000" || cod == "00001") r.AdicionarAlerta(cod, desc);
    else r.AdicionarErro(cod, desc);
  }
}

namespace {

// dd/mm/yyyy and hh:nn:ss (zero when the date is missing or wrong).
dfe::TDateTime DataNFOnline(const std::string& data, const std::string& hora) {
  int d = 0, m = 0, a = 0, h = 0, n = 0, s = 0;
  if (std::sscanf(data.c_str(), "%2d/%2d/%4d", &d, &m, &a) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return {};
  // Hour and minutes are enough: "10:30" gives 10:30:00. A missing, incomplete or too large time
  // falls back to midnight without discarding the date.
  if (std::sscanf(hora.c_str(), "%2d:%2d:%2d", &h, &n, &s) < 2 || h > 23 || n > 59 || s > 59) h = n = s = 0;
  return dfe::EncodeDateTime(a, m, d, h, n, s);
}

// One note's fields into the response and a summary entry.
void LerNota(const TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& numeroRps) {
  // The response has one set of these fields, so with several notes it ends up describing the last
  // one read, while Resumos gains an entry per call and keeps them all.
  r.NumeroNota = Texto(n, "numero_nfse");
  r.SerieNota = Texto(n, "serie_nfse");
  r.Data = DataNFOnline(Texto(n, "data_nfse"), Texto(n, "hora_nfse"));
  r.Situacao = Texto(n, "situacao_codigo_nfse");
  r.DescSituacao = Texto(n, "situacao_descricao_nfse");
  r.Link = texto::Substituir(Texto(n, "link_nfse"), "&amp;", "&");
  r.Protocolo = Texto(n, "cod_verificador_autenticidade");
  r.CodigoVerificacao = r.Protocolo;
  // The summary copies what was just stored in r, so this block has to follow the assignments
  // above. The RPS number goes to the summary alone.
  auto& i = r.Resumos().New();
  i.NumeroNota = r.NumeroNota;
  i.SerieNota = r.SerieNota;
  i.Data = r.Data;
  i.Link = r.Link;
  i.Protocolo = r.Protocolo;
  i.CodigoVerificacao = r.CodigoVerificacao;
  i.Situacao = r.Situacao;
  i.DescSituacao = r.DescSituacao;
  i.NumeroRps = numeroRps;
}

// Returns false for every service but Emitir. For Emitir it returns true on each path, failures
// included, and tells the outcome through r. Messages are read first, then success is set, then
// the notes are loaded.
bool RetornoNFOnline203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return false;
  try {
    // The answer as its web service cleaned it.
    if (r.ArquivoRetorno.empty()) {
      r.AdicionarErro("X201", "WebService retornou um XML vazio.");
      return true;
    }
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    // The handler at the end of this function catches this and records it as X999, so the caller
    // finds an error in r and not an exception.
    if (!raiz) throw std::runtime_error("resposta ilegível");
    MensagensNFOnline(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    // Without an nfse element the root itself carries the fields of a single note. Only the
    // response and the summary are filled then; no note is loaded or saved.
    if (r.ArquivoRetorno.find("<nfse>") == std::string::npos) {
      LerNota(raiz, r, {});
      return true;
    }
    // Every nfse element, wherever the list puts them (none inside another).
    std::vector<const TFiscXmlNode*> notas;
    std::vector<const TFiscXmlNode*> pilha{raiz};
    while (!pilha.empty()) {
      const TFiscXmlNode* n = pilha.back();
      pilha.pop_back();
      if (n->LocalName() == "nfse") {
        notas.push_back(n);
        continue;
      }
      std::vector<const TFiscXmlNode*> filhos;
      for (const TFiscXmlNode* c : n->Childrens())
        if (c->NodeType() == dfe::ntElement) filhos.push_back(c);
      // Children are pushed in reverse because the stack is read from its end: for children A and
      // B it ends with A, which is popped first, so the notes come out in document order.
      pilha.insert(pilha.end(), filhos.rbegin(), filhos.rend());
    }
    if (notas.empty()) {
      // X203 is added only when nothing else was reported, so an answer that already explains its
      // refusal gets no second error.
      if (r.Sucesso) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return true;
    }
    for (const TFiscXmlNode* nfse : notas) {
      const TFiscXmlNode* rps = Filho(nfse, "rps");
      const std::string numeroRps = rps ? Texto(rps, "nro_recibo_provisorio") : std::string();
      // This must run before the lookup below, which falls back on the r.NumeroNota stored here.
      // The RPS number has priority; the NFS-e number serves when the answer has no rps or leaves
      // its number empty.
      LerNota(Filho(nfse, "nf"), r, numeroRps);
      auto& lista = p.Owner().NotasFiscais();
      TNotaFiscal* nota = !numeroRps.empty() ? lista.FindByRps(numeroRps) : lista.FindByNFSe(r.NumeroNota);
      p.SalvarNfse(p.CarregarNfse(nota, nfse->OuterXml()));
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

// The vendor's RPS: the ABRASF 2.03 declaration with its own Servico,
// Valores (the tax-reform rates and values), taker and intermediary flags,
// the recipient and the tax-reform indicators closing it.
class TNFSeW_NFOnline203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

  // Compares digits only, so "123.456" and "123456" are the same document. For a recipient who is
  // the taker the group holds just DestinatarioTomador with "0"; otherwise that flag is left out
  // and the document, name, address and contacts are written.
  dfe::TFiscXmlNodePtr GerarXMLDestinatario(const TDadosdaPessoa& d) override {
    auto e = CreateElement("Destinatario");
    if (texto::SomenteNumeros(d.CNPJCPF) == texto::SomenteNumeros(NFSe.Tomador.IdentificacaoTomador.CpfCnpj)) {
      Campo(e.get(), dfe::tcStr, "#1", "DestinatarioTomador", 1, 1, 1, std::string("0"), "Destinatário é o tomador");
      return e;
    }
    GerarDocumentoIBSCBS(e.get(), d.CNPJCPF, d.NIF, d.cNaoNIF);
    Campo(e.get(), dfe::tcStr, "#1", "xNome", 1, 300, 1, d.xNome, "Nome do destinatário");
    if (auto end = GerarXMLEnd(d.ender)) e->AppendChild(std::move(end));
    Campo(e.get(), dfe::tcStr, "#1", "fone", 6, 20, 0, d.fone, "Telefone");
    Campo(e.get(), dfe::tcStr, "#1", "email", 1, 80, 0, d.email, "E-mail");
    return e;
  }

 protected:
  // Only Rps and Prestador are reused from the base's declaration; the other elements are written
  // again here. The sequence of calls is the sequence of elements, so moving a call changes the
  // document.
  dfe::TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override {
    // The base's declaration gives the identifier, Rps and Prestador.
    auto base = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
    auto filho = [&](std::string_view nome) -> TFiscXmlNode* {
      for (TFiscXmlNode* c : base->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) return c;
      return nullptr;
    };
    auto inf = CreateElement("InfDeclaracaoPrestacaoServico");
    TFiscXmlNode* n = inf.get();
    const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
    // Its own declaration identifier, before the RPS group makes the document's the RPS's.
    if (!idAttr.empty() && IdDeclaracao) n->SetAttribute(idAttr, IdentificadorDeclaracao());
    // The group is copied through its text, so base keeps ownership of its own nodes and can be
    // released when the method ends.
    if (TFiscXmlNode* rps = filho("Rps")) n->ImportXml(rps->OuterXml());
    // A negative setting switches the field off; zero or more is passed on to Campo as its
    // occurrence.
    if (NrOcorrCompetencia >= 0)
      Campo(n, FormatoCompetencia, "#4", "Competencia", 10, 10, NrOcorrCompetencia, NFSe.Competencia, "Competência");
    n->AppendChild(GerarServico());
    if (TFiscXmlNode* p = filho("Prestador")) n->ImportXml(p->OuterXml());
    n->AppendChild(GerarTomadorNFOnline());
    n->AppendChild(GerarIntermediarioServico());
    // The name alone decides: without xNome the group is omitted even if other fields of dest are
    // filled.
    if (!NFSe.IBSCBS.dest.xNome.empty()) n->AppendChild(GerarXMLDestinatario(NFSe.IBSCBS.dest));
    Campo(n, dfe::tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 1,
          FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao), "Regime Especial de Tributação");
    Campo(n, dfe::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, SimNaoToStr(NFSe.OptanteSimplesNacional),
          "Optante pelo Simples Nacional");
    Campo(n, dfe::tcStr, "#8", "IncentivoFiscal", 1, 1, 1, SimNaoToStr(NFSe.IncentivadorCultural), "Incentivo Fiscal");
    Campo(n, dfe::tcStr, "#1", "UsoConsumoPessoal", 1, 1, 1, indFinalToStr(NFSe.IBSCBS.indFinal), "Uso ou consumo pessoal");
    Campo(n, dfe::tcStr, "#1", "TipoEnteGovernamental", 1, 1, 0, dfe::tpEnteGovToStr(NFSe.IBSCBS.tpEnteGov),
          "Tipo de ente governamental");
    // Both 0 and 1058 give false; another country code, such as 100, gives true.
    const int pais = NFSe.Servico.Valores.tribMun.cPaisResult;
    Campo(n, dfe::tcBool, "#1", "ServicoResultadoOutroPais", 2, 5, 1, pais != 0 && pais != 1058,
          "Resultado do serviço em outro país");
    if (NFSe.Servico.CodigoPais != 0)
      Campo(n, dfe::tcStr, "#1", "PaisPrestacao", 2, 2, 0, CodigoPaisToSiglaISO(NFSe.Servico.CodigoPais),
            "País da prestação");
    return inf;
  }

  dfe::TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    n->AppendChild(GerarValoresNFOnline());
    Campo(n, dfe::tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaToStr(s.Valores.IssRetido), "ISS retido");
    Campo(n, dfe::tcStr, "#29", "ItemListaServico", 1, 8, 1,
          FormatoItemListaServico == filsNaoSeAplica
              ? s.ItemListaServico
              : TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
          "Item da lista de serviços");
    Campo(n, dfe::tcStr, "#30", "CodigoCnae", 1, 9, 0, texto::SomenteNumeros(s.CodigoCnae), "CNAE");
    Campo(n, dfe::tcStr, "#32", "Discriminacao", 1, 2000, 1,
          TrocarQuebrasDeLinha(s.Discriminacao, FpAOwner.ConfigGeral().QuebradeLinha), "Discriminação");
    Campo(n, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, texto::SomenteNumeros(s.CodigoMunicipio),
          "Código do município");
    // The provider turns the enumeration into text and atoi turns that into a number, "1" into 1.
    // An empty text is skipped, since atoi would make it 0.
    if (const std::string ex = FpAOwner.ExigibilidadeISSToStr(s.ExigibilidadeISS); !ex.empty())
      Campo(n, dfe::tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 0,
            static_cast<long long>(std::atoi(ex.c_str())), "Exigibilidade do ISS");
    Campo(n, dfe::tcInt, "#37", "MunicipioIncidencia", 7, 7, 1, static_cast<long long>(s.MunicipioIncidencia),
          "Município de incidência");
    Campo(n, dfe::tcStr, "#31", "CodigoTributacaoNacional", 1, 6, 1, s.CodigoTributacaoNacional,
          "Código de tributação nacional");
    Campo(n, dfe::tcStr, "#32", "CodigoNBS", 1, 9, 1, s.CodigoNBS, "Código NBS");
    Campo(n, dfe::tcStr, "#1", "CodigoClassificacaoTributaria", 6, 6, 1, NFSe.IBSCBS.valores.trib.gIBSCBS.cClassTrib,
          "Classificação tributária");
    Campo(n, dfe::tcStr, "#1", "CodigoIndicadorOperacaoFornecimento", 6, 6, 1, NFSe.IBSCBS.cIndOp,
          "Indicador da operação");
    return serv;
  }

  // The flag is 0 alone when name and document are both empty, and 1 followed by the base's fields
  // when either is filled.
  dfe::TFiscXmlNodePtr GerarIntermediarioServico() override {
    const auto& i = NFSe.Intermediario;
    auto e = CreateElement("Intermediario");
    const bool tem = !i.RazaoSocial.empty() || !i.Identificacao.CpfCnpj.empty();
    Campo(e.get(), dfe::tcInt, "#38", "InformaIntermediario", 1, 1, 1, static_cast<long long>(tem ? 1 : 0),
          "Informa o intermediário");
    if (!tem) return e;
    // The base's group, its identification and fields, after the flag.
    if (auto b = TNFSeW_ABRASFv2::GerarIntermediarioServico())
      for (TFiscXmlNode* c : b->Childrens())
        if (c->NodeType() == dfe::ntElement) e->ImportXml(c->OuterXml());
    return e;
  }

 private:
  dfe::TFiscXmlNodePtr GerarValoresNFOnline() {
    const auto& v = NFSe.Servico.Valores;
    // The ordinary amounts come from Servico.Valores, but the tax-reform ones come from
    // infNFSe.IBSCBS, a different branch from the NFSe.IBSCBS used by GerarServico.
    const auto& ib = NFSe.infNFSe.IBSCBS;
    auto val = CreateElement("Valores");
    TFiscXmlNode* n = val.get();
    // Table order is element order in Valores. The last column is the occurrence handed to Campo:
    // 1 for ValorServicos, 0 for the others, which makes them optional.
    const struct {
      const char *id, *tag;
      double valor;
      int ocorrencias;
    } campos[] = {
        {"#13", "ValorServicos", v.ValorServicos, 1}, {"#14", "ValorDeducoes", v.ValorDeducoes, 0},
        {"#15", "ValorPis", v.ValorPis, 0},           {"#16", "ValorCofins", v.ValorCofins, 0},
        {"#17", "ValorInss", v.ValorInss, 0},         {"#18", "ValorIr", v.ValorIr, 0},
        {"#19", "ValorCsll", v.ValorCsll, 0},         {"#23", "OutrasRetencoes", v.OutrasRetencoes, 0},
        {"#23", "ValTotTributos", v.ValorTotalTributos, 0}, {"#21", "ValorIss", v.ValorIss, 0},
    };
    for (const auto& c : campos) Campo(n, dfe::tcDe2, c.id, c.tag, 1, 15, c.ocorrencias, c.valor);
    if (NrOcorrAliquota >= 0)
      Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, NrOcorrAliquota,
            TNFSeW_ABRASFv1::NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
    const struct {
      const char* tag;
      double valor;
    } reforma[] = {
        {"PercentualReducaoIBS", ib.valores.mun.pRedAliqMun}, {"PercentualReducaoCBS", ib.valores.fed.pRedAliqCBS},
        {"AliquotaIBS", ib.valores.mun.pIBSMun},              {"AliquotaCBS", ib.valores.fed.pCBS},
        {"ValorIBS", ib.totCIBS.gIBS.vIBSTot},                {"ValorCBS", ib.totCIBS.gCBS.vCBS},
    };
    for (const auto& c : reforma) Campo(n, dfe::tcDe2, "#1", c.tag, 1, 7, 0, c.valor);
    Campo(n, dfe::tcStr, "#34", "MunicipioServico", 1, 7, 1, texto::SomenteNumeros(NFSe.Servico.CodigoMunicipio),
          "Município do serviço");
    return val;
  }

  // The taker: InformaTomador 0 alone when it has nothing, else 1 and the
  // base's groups.
  dfe::TFiscXmlNodePtr GerarTomadorNFOnline() {
    // A null from GerarTomador is what sets the flag to 0. Its children are copied one by one,
    // since importing the element itself would nest one taker group inside another.
    auto tom = CreateElement(TagTomador);
    auto base = GerarTomador();
    Campo(tom.get(), dfe::tcInt, "#38", "InformaTomador", 1, 1, 1, static_cast<long long>(base ? 1 : 0),
          "Informa o tomador");
    if (base)
      for (TFiscXmlNode* c : base->Childrens())
        if (c->NodeType() == dfe::ntElement) tom->ImportXml(c->OuterXml());
    return tom;
  }
};

std::unique_ptr<TNFSeWClass> GeradorNFOnline203(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_NFOnline203>(nfse, p);
}

}  // namespace

// Sets the answer handler and the writer only; preparar and leitor keep the defaults of TGanchos.
const TGanchos kGanchosNFOnline203{.retorno = &RetornoNFOnline203, .gerador = &GeradorNFOnline203};

}  // namespace quinvo::nfse::provedores
