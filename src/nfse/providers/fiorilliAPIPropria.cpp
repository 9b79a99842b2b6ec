// Fiorilli's own API (hooks.h): the DPS of the national standard as XML
// inside the vendor's SOAP operations, one at a time or in a LoteDps batch;
// its batch query; the cancellation as a vendor operation around the
// national event. The services the vendor does not take keep the national
// REST handling through the same web service (JSON goes bare). Layout 1.01
// writes the whole DPS in the national namespace and queries the NFS-e by
// RPS and by key on the vendor's "consultarNfse".
#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_document.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::cmC14N_EXCLUSIVE;
using dfe::taProducao;
using dfe::tcDat;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TSSLC14NMode;

// The vendor's namespace of its national-DPS messages.
constexpr const char* kNameSpaceFiorilliDps = "http://www.fiorilli.com.br/nfse/dps";

// Line breaks go before the signature is made in GerarListaDps: taking one out of signed content
// afterwards would change its digest.
std::string SemQuebras(const std::string& s) { return TrocarQuebrasDeLinha(s, ""); }
// The message without its XML declaration.
std::string RetirarDeclaracaoXml(const std::string& s) {
  // A declaration may stand only at the very start of a document, so a message placed inside
  // another element must lose it. "<?xml version="1.0"?><DPS/>" becomes "<DPS/>"; text with no
  // "<?xml", or with no "?>" after it, comes back unchanged.
  const size_t a = s.find("<?xml");
  const size_t b = a == std::string::npos ? a : s.find("?>", a);
  return b == std::string::npos ? s : s.substr(0, a) + s.substr(b + 2);
}
// For values joined into messages by hand, where nothing else escapes them: "A & B" has to go out
// as "A &amp; B" or the XML breaks.
std::string Escapado(const std::string& s) { return texto::EscaparXml(s); }
// Adds the quotes and escapes nothing, so it suits fixed values such as the namespace constants,
// not user text.
std::string Aspas(const char* s) { return std::string("\"") + s + "\""; }

// ---- the DPS writer ----------------------------------------------------------

// The national DPS with the vendor's differences: dhEmi always from
// DataEmissao, serie from 1 character, nDPS up to 14, cLocEmi as text, no
// finNFSe, chNFSeRej, indDest or dest.
class TNFSeW_FiorilliAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  // Starts by emptying the alerts and the document, so a second call on the same writer does not
  // add to the first. The DPS element and the attributes of infDPS come from two virtual methods,
  // which is where the 1.01 writer differs; the body is common to both layouts.
  bool GerarXml() override {
    ListaDeAlertas().Clear();
    Document().Clear();
    // Has to be set before CriarElementoDPS runs: the 1.01 override writes FpVersao into "versao"
    // without setting it itself.
    FpVersao = VersaoNFSeToStr(VersaoNFSe);
    // The issuer's document given to the writer wins over the one in the note's provider data.
    const std::string doc = !CNPJEmitente.empty() ? CNPJEmitente : NFSe.Prestador.IdentificacaoPrestador.CpfCnpj;
    // The ID is stored in the note before infDPS is built, because DefinirAtributosInfDPS copies
    // it from there. It takes the series as typed, whereas the "serie" element below takes it as a
    // number.
    NFSe.InfID.ID = "DPS" + GerarIdDPS(std::to_string(CodMunEmit), doc, NFSe.IdentificacaoRps.Serie,
                                       NFSe.IdentificacaoRps.Numero);
    auto raiz = CriarElementoDPS();
    // The plain pointer is taken before the move: the document then owns the root, and "raiz" can
    // no longer be used to reach it.
    TFiscXmlNode* r = raiz.get();
    Document().SetRoot(std::move(raiz));
    r->AppendChild(GerarInfDPSFiorilli());
    return true;
  }

 protected:
  // 1.00: the root in the vendor's namespace, infDPS in the national one.
  virtual TFiscXmlNodePtr CriarElementoDPS() {
    FpVersao = VersaoNFSeToStr(VersaoNFSe);
    auto e = CreateElement("DPS");
    e->SetNamespace(FpAOwner.ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao());
    e->SetAttribute("versao", FpVersao);
    return e;
  }
  // The attribute's name comes from the settings (Identificador); when that is empty infDPS gets
  // no ID attribute. The namespace is XmlRps.xmlns, which Configuracao sets to the national one,
  // while the DPS root takes the batch's.
  virtual void DefinirAtributosInfDPS(TFiscXmlNode& inf) {
    const std::string& id = FpAOwner.ConfigGeral().Identificador;
    if (!id.empty()) inf.SetAttribute(id, NFSe.InfID.ID);
    const std::string& ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    if (!ns.empty()) inf.SetNamespace(ns, PrefixoPadrao());
  }

 private:
  // Order of choice: the place given in the note, then the municipality of whoever issues the DPS.
  // With tpEmit equal to teTomador it is the taker's, with teIntermediario the intermediary's, and
  // for other values the provider's.
  std::string LocalEmissao() const {
    if (!NFSe.cLocEmi.empty()) return NFSe.cLocEmi;
    if (NFSe.tpEmit == teTomador) return NFSe.Tomador.Endereco.CodigoMunicipio;
    if (NFSe.tpEmit == teIntermediario) return NFSe.Intermediario.Endereco.CodigoMunicipio;
    return NFSe.Prestador.Endereco.CodigoMunicipio;
  }

  TFiscXmlNodePtr GerarInfDPSFiorilli() {
    namespace dt = dfe::FiscUtil::DateTime;
    auto inf = CreateElement("infDPS");
    DefinirAtributosInfDPS(*inf);
    TFiscXmlNode* n = inf.get();
    Campo(n, tcStr, "tpAmb", 1, 1, 1, std::string(Ambiente == taProducao ? "1" : "2"));
    const TDateTime dh = NFSe.DataEmissao;
    // An unset date gives an empty text rather than a made-up moment. Otherwise the 25 characters
    // are date, time and offset, as in "2024-05-10T14:30:00-03:00" (19 + 6). The offset is looked
    // up from the provider's state and the date itself, so both must be filled in for the right
    // zone.
    Campo(n, tcStr, "dhEmi", 25, 25, 1,
          dh == TDateTime{} ? std::string()
                            : dt::DateTimeToISOComFuso(dh, dt::FusoHorarioDaUF(NFSe.Prestador.Endereco.UF, dh)),
          "Data de emissão");
    Campo(n, tcStr, "verAplic", 1, 20, 1, NFSe.verAplic);
    long long serie = 0;
    {
      // The series goes out as a number: "00012" gives 12, while an empty series or one with
      // letters, such as "A1", gives 0. The limit of 17 digits keeps std::stoll within the range
      // of long long, so it cannot throw for overflow.
      const std::string s = texto::TrimFisc(NFSe.IdentificacaoRps.Serie);
      if (!s.empty() && texto::SomenteDigitos(s) && s.size() < 18) serie = std::stoll(s);
    }
    Campo(n, tcInt, "serie", 1, 5, 1, serie);
    Campo(n, tcStr, "nDPS", 1, 14, 1, NFSe.IdentificacaoRps.Numero);
    Campo(n, tcDat, "dCompet", 10, 10, 1, NFSe.Competencia);
    Campo(n, tcStr, "tpEmit", 1, 1, 1, tpEmitToStr(NFSe.tpEmit));
    Campo(n, tcStr, "cMotivoEmisTI", 1, 1, 0, cMotivoEmisTIToStr(NFSe.cMotivoEmisTI));
    Campo(n, tcStr, "cLocEmi", 7, 7, 1, LocalEmissao());
    // From here on each call appends its group at the end of infDPS, so the order of the calls is
    // the order of the elements in the document; moving a call moves its group.
    GerarSubstituicao(n);
    n->AppendChild(GerarPrestador());
    // The name decides whether the group exists: a taker with a document number but no RazaoSocial
    // is left out. The intermediary follows the same rule.
    if (!NFSe.Tomador.RazaoSocial.empty())
      n->AppendChild(GerarPessoa("toma", NFSe.Tomador.IdentificacaoTomador, NFSe.Tomador.RazaoSocial,
                                 NFSe.Tomador.Endereco, NFSe.Tomador.Contato));
    if (!NFSe.Intermediario.RazaoSocial.empty())
      n->AppendChild(GerarPessoa("interm", NFSe.Intermediario.Identificacao, NFSe.Intermediario.RazaoSocial,
                                 NFSe.Intermediario.Endereco, NFSe.Intermediario.Contato));
    n->AppendChild(GerarServico());
    n->AppendChild(GerarValores());
    if (PossuiIBSCBS()) n->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
    return inf;
  }
};

// 1.01: the whole DPS in the national namespace.
class TNFSeW_FiorilliAPIPropria101 final : public TNFSeW_FiorilliAPIPropria {
 public:
  using TNFSeW_FiorilliAPIPropria::TNFSeW_FiorilliAPIPropria;

 protected:
  // Relies on GerarXml having filled FpVersao. It takes XmlRps.xmlns for the root, the same
  // setting the 1.00 writer uses for infDPS.
  TFiscXmlNodePtr CriarElementoDPS() override {
    auto e = CreateElement("DPS");
    e->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
    e->SetAttribute("versao", FpVersao);
    return e;
  }
  // Sets no namespace on infDPS, since in this layout the root above it already carries the
  // national one.
  void DefinirAtributosInfDPS(TFiscXmlNode& inf) override {
    const std::string& id = FpAOwner.ConfigGeral().Identificador;
    if (!id.empty()) inf.SetAttribute(id, NFSe.InfID.ID);
  }
};

// ---- the web service -----------------------------------------------------------

class TFiscNFSeXWebserviceFiorilliAPIPropria : public TFiscNFSeXWebserviceMisto1 {
 public:
  // The last argument tells the layout and changes just the route of the queries by RPS and by
  // key, in Consulta; sending, batch query and events are the same in both.
  TFiscNFSeXWebserviceFiorilliAPIPropria(IFiscNFSeX& owner, TMetodo m, std::string url, std::string method,
                                         std::string mime, bool v101)
      : TFiscNFSeXWebserviceMisto1(owner, m, std::move(url), std::move(method), std::move(mime)), FV101(v101) {}

  std::string Recepcionar(const std::string&, const std::string& m) override {
    return Envolvido("RecepcionarLoteDpsEnvio", "recepcionarLoteDps", m, true);
  }
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
    return Envolvido("RecepcionarLoteDpsSincronoEnvio", "recepcionarLoteDpsSincrono", m, true);
  }
  // The last argument is false here and true in the two batch calls. It decides whether FPMsgOrig
  // keeps the XML declaration; the body sent loses it in either case.
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    return Envolvido("RecepcionarDpsEnvio", "recepcionarDPS", m, false);
  }
  // The message already has its own root, built by PrepararConsultaLoteRps, so it is not wrapped
  // again as the sending calls are.
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    FPMsgOrig = m;
    return Executar("consultarLoteDps", RetirarDeclaracaoXml(m), {}, {Prefixo()});
  }
  // The provider hands over the national event alone; the vendor's element and the issuer's IM are
  // added here. The wrapper declares a default namespace, so the unprefixed IM falls in the
  // vendor's, and the prefix "fio" need not be declared.
  std::string EnviarEvento(const std::string&, const std::string& m) override {
    FPMsgOrig = m;
    const std::string im = Escapado(FOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun);
    return Executar("cancelarNFSe",
                    "<CancelarNFSeEnvio xmlns=" + Aspas(kNameSpaceFiorilliDps) + "><IM>" + im + "</IM>" +
                        RetirarDeclaracaoXml(m) + "</CancelarNFSeEnvio>",
                    {}, {});
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Consulta(m); }
  std::string ConsultarNFSePorChave(const std::string&, const std::string& m) override { return Consulta(m); }
  std::string ConsultarEvento(const std::string&, const std::string& m) override { return Bruto(m); }
  std::string ConsultarDFe(const std::string&, const std::string& m) override { return Bruto(m); }
  std::string ConsultarParam(const std::string&, const std::string& m) override { return Bruto(m); }
  std::string ObterDANFSE(const std::string&, const std::string& m) override { return Bruto(m); }

 protected:
  // A DANFSE passes untouched; a SOAP fault is raised here, so that it
  // never reads as an answer without errors.
  std::string TratarXmlRetornado(const std::string& x) override {
    // The order matters: the PDF test comes before any cleaning, which would damage the binary
    // content, and the fault test comes last, on the cleaned XML.
    std::string t = ExtrairBody(x);
    if (t.find("%PDF-") != std::string::npos) return t;
    // A JSON answer of the national services is read as it came: the XML
    // steps would change its texts ("&" into "&amp;").
    const size_t inicio = t.find_first_not_of(" \t\r\n");
    // Both conditions are needed: a call made as JSON may still be answered with XML, and that
    // goes on to the steps below. An empty or blank answer to a JSON call also returns here.
    if (FMimeType == "application/json" && (inicio == std::string::npos || t[inicio] != '<')) return t;
    t = Limpar("Breaks,Entities,Replace:&=>&amp;,Declaration,Spaces,Prefixes", t,
               [](const std::string& s) { return s; });
    // A text without any "<" cannot hold a SOAP fault, so it is returned without the check.
    if (t.find('<') != std::string::npos) VerificarFalhaSoap(t);
    return t;
  }

 private:
  static std::string Prefixo() { return std::string("xmlns:fio=") + Aspas(kNameSpaceFiorilliDps); }
  // With "RecepcionarDpsEnvio" and "<?xml …?><DPS>…</DPS>" the body becomes
  // "<fio:RecepcionarDpsEnvio><DPS>…</DPS></fio:RecepcionarDpsEnvio>". The prefix is not declared
  // on that element, so Prefixo() must go along in the call to Executar.
  std::string Envolvido(const std::string& el, const std::string& acao, const std::string& m, bool semDeclaracao) {
    const std::string msg = RetirarDeclaracaoXml(m);
    FPMsgOrig = semDeclaracao ? msg : m;
    return Executar(acao, "<fio:" + el + ">" + msg + "</fio:" + el + ">", {}, {Prefixo()});
  }
  // 1.01: the vendor's own query; 1.00: the national service.
  std::string Consulta(const std::string& m) {
    // CriarWebservice makes the same choice for the content type of these two queries; the two
    // places have to change together.
    if (!FV101) return Bruto(m);
    FPMsgOrig = m;
    return Executar("consultarNfse", RetirarDeclaracaoXml(m), {}, {});
  }
  // Sends the message as it is, with no operation name, no wrapper and no namespace.
  std::string Bruto(const std::string& m) {
    FPMsgOrig = m;
    return Executar({}, m, {}, {});
  }
  bool FV101;
};

// ---- the provider ----------------------------------------------------------------

// On the base of the national document's own APIs for its URL and its
// answer reader's entry; its settings, writer and messages are its own.
class TFiscNFSeProviderFiorilliAPIPropria : public TFiscNFSeProviderDocumentoNacional {
 public:
  using TFiscNFSeProviderDocumentoNacional::TFiscNFSeProviderDocumentoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderFiorilliAPIPropria"; }

  void Configuracao() override {
    // Called first, because what follows replaces part of what it sets. The call names the
    // national provider's own version and so passes over any other in between.
    TFiscNFSeProviderPadraoNacional::Configuracao();
    // Either the "Assinar" parameter or the general signing setting turns the signature off.
    // GerarListaDps tests this flag before the per-service ones, so it wins over the "true" values
    // set for the DPS further down.
    FNaoAssinar = FConfigGeral.Params.ParamTemValor("Assinar", "NaoAssinar") ||
                  FConfigAssinar.Assinaturas == taNaoAssinar;
    auto& g = FConfigGeral;
    g.Layout = loPadraoNacional;
    g.QuebradeLinha = "|";
    g.ModoEnvio = meUnitario;
    g.ConsultaLote = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    auto& s = g.ServicosDisponibilizados;
    // The list is the same in both layouts. What changes with the layout is who answers the
    // queries by RPS and by key, decided in Preparar.
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarNfseChave =
        s.ConsultarRps = s.EnviarEvento = s.ConsultarEvento = s.ConsultarDFe = s.ConsultarParam = s.ObterDANFSE =
            true;
    g.Particularidades.AtendeReformaTributaria = true;
    // The configured version feeds the data version, the "versao" attribute and the schema names:
    // "1.01" gives "DPS_v1.01.xsd" and "pedRegEvento_v1.01.xsd".
    const std::string v = VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao());
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = v;
    FConfigWebServices.AtribVerLote = "versao";
    SetXmlNameSpace(kNameSpaceFiorilliDps);
    FConfigMsgDados.UsarNumLoteConsLote = false;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(kNameSpaceFiorilliDps);
    // These two names are also what the signer is given in GerarListaDps, so they must match the
    // elements the writer creates.
    FConfigMsgDados.XmlRps.InfElemento = "infDPS";
    FConfigMsgDados.XmlRps.DocElemento = "DPS";
    FConfigMsgDados.XmlRps.xmlns = kNameSpaceNFSeNacional;
    FConfigMsgDados.EnviarEvento.InfElemento = "infPedReg";
    FConfigMsgDados.EnviarEvento.DocElemento = "pedRegEvento";
    FConfigAssinar.Rps = FConfigAssinar.RpsGerarNFSe = FConfigAssinar.EnviarEvento = true;
    SetNomeXSD("***");
    FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarNFSe = FConfigSchemas.ConsultarNFSeRps =
        FConfigSchemas.ConsultarEvento = "DPS_v" + v + ".xsd";
    FConfigSchemas.EnviarEvento = "pedRegEvento_v" + v + ".xsd";
    // Together with the empty ValidarSchema below, this means a message is sent without being
    // checked against the schemas named above.
    FConfigSchemas.Validar = false;
  }

 protected:
  // The one switch between the layouts. It picks the writer, the content type, the route of two
  // queries and the tag name of the messages in the answer to a send.
  virtual bool V101() const { return false; }
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    if (V101()) return std::make_unique<TNFSeW_FiorilliAPIPropria101>(nfse, *this);
    return std::make_unique<TNFSeW_FiorilliAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    // The methods listed are those the web service sends as SOAP operations; the rest go through
    // Bruto as JSON. An operation moved from one side to the other must change here too, since
    // TratarXmlRetornado also goes by this content type.
    const bool xml = m == tmRecepcionar || m == tmConsultarLote || m == tmGerar || m == tmRecepcionarSincrono ||
                     m == tmEnviarEvento ||
                     (V101() && (m == tmConsultarNFSePorRps || m == tmConsultarNFSePorChave));
    return std::make_unique<TFiscNFSeXWebserviceFiorilliAPIPropria>(
        FAOwner, m, Url(m), FMethod, xml ? "text/xml; charset=utf-8" : "application/json", V101());
  }
  // The DPS and the event travel as XML without line breaks.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo) override {
    FMethod = "POST";
    return SemQuebras(xml);
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}

  // The services handled here write to their own response object in the web service set, not to
  // "r". What is not returned from the switch falls to the national preparation at the end.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
      case TServicoNFSe::ConsultaLoteRps: return PrepararConsultaLoteRps(w.ConsultaLoteRps);
      case TServicoNFSe::EnviarEvento:
        // Namespace and version are set before the national preparation, which builds the event.
        // The path is cleared after it, because the event goes to a vendor operation and not to a
        // national REST route.
        FConfigMsgDados.EnviarEvento.xmlns = kNameSpaceNFSeNacional;
        FConfigWebServices.VersaoAtrib = "1.01";
        TFiscNFSeProviderPadraoNacional::Preparar(s, r);
        FPath.clear();
        return;
      case TServicoNFSe::ConsultaNFSeporRps:
        if (V101()) return PrepararConsultaPorRps(w.ConsultaNFSeporRps);
        break;
      case TServicoNFSe::ConsultaNFSe:
        // Only the query by key goes to the vendor; the other kinds keep the
        // national handling (which refuses them).
        if (V101() && PorChave(w.ConsultaNFSe)) return PrepararConsultaPorChave(w.ConsultaNFSe);
        break;
      default: break;
    }
    TFiscNFSeProviderPadraoNacional::Preparar(s, r);
  }

  // The conditions must mirror those of Preparar: a request prepared for the vendor has to be read
  // by the vendor's reader. The event is the mixed case, prepared by the national code but
  // answered in the vendor's XML.
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite);
      case TServicoNFSe::ConsultaLoteRps: return TratarRetornoConsultaLote(w.ConsultaLoteRps);
      case TServicoNFSe::EnviarEvento: return TratarRetornoEnviarEvento(w.EnviarEvento);
      case TServicoNFSe::ConsultaNFSeporRps:
        if (V101()) return TratarRetornoConsulta(r, true);
        break;
      case TServicoNFSe::ConsultaNFSe:
        if (V101() && PorChave(w.ConsultaNFSe)) return TratarRetornoConsulta(r, false);
        break;
      default: break;
    }
    TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
  }

 private:
  static bool PorChave(TNFSeConsultaNFSeResponse& r) { return r.InfConsultaNFSe().tpConsulta == tcPorChave; }
  const TEmitenteConfNFSe& Emitente() { return FAOwner.ConfiguracoesNFSe().Geral().Emitente; }
  // "<fio:CNPJ>" for 14 characters, else "<fio:CPF>".
  std::string DocumentoEmitente() {
    // The CNPJ setting may hold either document, and its length alone decides. It has to be bare:
    // a CNPJ with its punctuation has 18 characters and would go out as a CPF.
    const std::string& d = Emitente().CNPJ;
    return d.size() == 14 ? "<fio:CNPJ>" + Escapado(d) + "</fio:CNPJ>" : "<fio:CPF>" + Escapado(d) + "</fio:CPF>";
  }
  std::string InscricaoEmitente() { return "<fio:IM>" + Escapado(Emitente().InscMun) + "</fio:IM>"; }

  bool VerificarQuantidadeDps(TNFSeEmiteResponse& r) {
    // An empty list does not return at once, but the result is still false. With MaxRps at 50, a
    // count of 50 passes and 51 records X003.
    const int n = FAOwner.NotasFiscais().Count();
    bool ok = true;
    if (n == 0) {
      r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
      ok = false;
    }
    if (r.MaxRps < n) {
      r.AdicionarErro("X003", "Conjunto de DPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " DPS)" +
                                  " excedido. Quantidade atual: " + std::to_string(n));
      return false;
    }
    return ok;
  }

  // Builds, signs and stores each note's DPS, and returns them joined without declarations, ready
  // for a message. "id" is the name of the attribute the signature refers to, not its value.
  std::string GerarListaDps(TNFSeEmiteResponse& r, const std::string& id) {
    std::string lista;
    auto& notas = FAOwner.NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
      TNotaFiscal& n = notas.Items(i);
      // Builds the XML again from the note's data, so changes made to the note since an earlier
      // call are taken in.
      n.GerarXML();
      std::string x = n.XmlRps;
      // The declaration is put in for the signing and the saved file, and taken out again when the
      // DPS joins the list, where several follow one another.
      if (x.rfind("<?xml", 0) != 0) x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
      x = SemQuebras(x);
      // Each flag covers its own sending modes: Rps the two batch ones, RpsGerarNFSe the automatic
      // and single ones. In any other mode the DPS stays unsigned.
      const bool assinar =
          !FNaoAssinar &&
          ((FConfigAssinar.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
           (FConfigAssinar.RpsGerarNFSe && (r.ModoEnvio == meAutomatico || r.ModoEnvio == meUnitario)));
      if (assinar)
        x = FAOwner.DFe().SSL().Assinar(x, FConfigMsgDados.XmlRps.DocElemento, FConfigMsgDados.XmlRps.InfElemento,
                                        {}, {}, {}, id);
      // Stored before GravarXML, so that the file saved is the DPS as signed.
      n.XmlRps = x;
      if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) n.GravarXML({}, {}, txmlRPS);
      lista += RetirarDeclaracaoXml(x);
    }
    return lista;
  }

  void PrepararEmitir(TNFSeEmiteResponse& r) {
    // On failure the errors are already in "r" and ArquivoEnvio is left untouched.
    if (!VerificarQuantidadeDps(r)) return;
    const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
    // A signing failure leaves the send to its caller as it was raised.
    std::string lista;
    if (V101()) {
      lista = GerarListaDps(r, id);
    } else {
      // The vendor checks the signature in the exclusive canonical form.
      auto& ssl = FAOwner.DFe().SSL();
      // The SSL object belongs to the component and is used by other operations, so its mode is
      // put back on both ways out: after the list is built, and before an exception is passed on.
      const TSSLC14NMode antes = ssl.SSLC14NMode;
      ssl.SSLC14NMode = cmC14N_EXCLUSIVE;
      try {
        lista = GerarListaDps(r, id);
      } catch (...) {
        ssl.SSLC14NMode = antes;
        throw;
      }
      ssl.SSLC14NMode = antes;
    }
    r.ArquivoEnvio = lista;
    // A single send leaves the bare DPS, which the web service wraps; other modes get the batch
    // element here. The "nfse" prefix matters: a default namespace on the wrapper could reach into
    // DPS elements that declare none of their own.
    if (r.ModoEnvio != meUnitario)
      r.ArquivoEnvio = "<nfse:LoteDps xmlns:nfse=" + Aspas(kNameSpaceFiorilliDps) + "><nfse:NumeroLote>" +
                       Escapado(r.NumeroLote) + "</nfse:NumeroLote><nfse:CNPJ>" + Escapado(Emitente().CNPJ) +
                       "</nfse:CNPJ><nfse:IM>" + Escapado(Emitente().InscMun) + "</nfse:IM><nfse:QuantidadeDps>" +
                       std::to_string(FAOwner.NotasFiscais().Count()) + "</nfse:QuantidadeDps><nfse:ListaDps>" +
                       lista + "</nfse:ListaDps></nfse:LoteDps>";
    // The vendor's operations are told apart by the SOAP action, not by a path, so one left from a
    // national call must not remain in the URL.
    FPath.clear();
    FMethod = "POST";
  }

  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    // Records the error and leaves with ArquivoEnvio unset; the cast lets a void method return on
    // the same line.
    if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
    r.ArquivoEnvio = "<fio:ConsultarLoteDpsEnvio xmlns:fio=" + Aspas(kNameSpaceFiorilliDps) + ">" +
                     DocumentoEmitente() + InscricaoEmitente() + "<fio:Protocolo>" + Escapado(r.Protocolo) +
                     "</fio:Protocolo></fio:ConsultarLoteDpsEnvio>";
    FPath.clear();
    FMethod = "POST";
  }

  void PrepararConsultaPorRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.idRps.empty() && r.NumeroRps.empty()) return (void)r.AdicionarErro("X126", "Chave da DPS não informada.");
    if (r.NumeroRps.empty() && r.SerieRps.empty()) {
      r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
      r.AdicionarErro("X103", "Série do Rps não informada.");
      return;
    }
    std::string conteudo = InscricaoEmitente();
    // The DPS identifier needs just the IM beside it. Without it the issuer's document is put in
    // front of the IM, then number and series: for number 15 and series 1 the order is CNPJ or
    // CPF, IM, NumeroDPS, SerieDPS.
    if (!r.idRps.empty()) {
      conteudo += "<fio:IdDPS>" + Escapado(r.idRps) + "</fio:IdDPS>";
    } else {
      conteudo = DocumentoEmitente() + conteudo;
      if (!r.NumeroRps.empty()) conteudo += "<fio:NumeroDPS>" + Escapado(r.NumeroRps) + "</fio:NumeroDPS>";
      if (!r.SerieRps.empty()) conteudo += "<fio:SerieDPS>" + Escapado(r.SerieRps) + "</fio:SerieDPS>";
    }
    r.ArquivoEnvio =
        "<fio:ConsultarNfseEnvio xmlns:fio=" + Aspas(kNameSpaceFiorilliDps) + ">" + conteudo + "</fio:ConsultarNfseEnvio>";
    FPath.clear();
    FMethod = "POST";
  }

  void PrepararConsultaPorChave(TNFSeConsultaNFSeResponse& r) {
    const std::string& k = r.InfConsultaNFSe().ChaveNFSe;
    if (k.empty()) return (void)r.AdicionarErro("X118", "Chave da NFSe não informada.");
    // Marks the request as the query by key, one of the two query methods that CriarWebservice
    // sends as XML in 1.01.
    r.Metodo = tmConsultarNFSePorChave;
    r.ArquivoEnvio = "<fio:ConsultarNfseEnvio xmlns:fio=" + Aspas(kNameSpaceFiorilliDps) + ">" +
                     InscricaoEmitente() + "<fio:ChaveNFSe>" + Escapado(k) + "</fio:ChaveNFSe></fio:ConsultarNfseEnvio>";
    FPath.clear();
    FMethod = "POST";
  }

  // The list's entries (an alert for a code with "L000"), then the alerts' list.
  void LerMensagensErro(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                        const std::string& mensagem) {
    // Compares local names, so a namespace prefix in the answer makes no difference, and skips
    // text nodes between elements.
    auto filhos = [](const TFiscXmlNode* pai, const std::string& nome) {
      std::vector<const TFiscXmlNode*> v;
      for (const TFiscXmlNode* c : pai->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
      return v;
    };
    // Three shapes are accepted in turn: items under the expected name, items named "mensagem",
    // and a list with code and text directly inside it.
    if (const TFiscXmlNode* l = Filho(raiz, lista)) {
      auto itens = filhos(l, mensagem);
      if (itens.empty()) itens = filhos(l, "mensagem");
      if (itens.empty()) itens.push_back(l);
      for (const TFiscXmlNode* m : itens) {
        const std::string cod = Texto(m, "Codigo"), msg = Texto(m, "Mensagem");
        // IdDPS is joined to the correction so that an error in a batch tells which DPS it
        // concerns.
        const std::string corr = Texto(m, "Correcao") + " " + Texto(m, "IdDPS");
        // The split decides the outcome, as the callers count errors alone: a code containing
        // "L000" leaves the operation successful, any other makes it fail.
        if (cod.find("L000") != std::string::npos)
          r.AdicionarAlerta(cod, msg, corr);
        else
          r.AdicionarErro(cod, msg, corr);
      }
    }
    if (const TFiscXmlNode* l = Filho(raiz, "ListaMensagemAlertaRetorno")) {
      auto itens = filhos(l, mensagem);
      if (itens.empty()) itens.push_back(l);
      // Entries without text are skipped, so an empty alert list adds nothing.
      for (const TFiscXmlNode* m : itens)
        if (!Texto(m, "mensagem").empty())
          r.AdicionarAlerta(Texto(m, "codigo"), Texto(m, "mensagem"), Texto(m, "correcao"));
    }
  }

  // Parses the answer and runs `ler` over its root; X201 for none, X999 for
  // an unreadable one.
  template <class F>
  void Ler(TNFSeWebserviceResponse& r, F&& ler) {
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    // The try also covers the reader passed in, so an exception while notes are loaded or saved
    // becomes an X999 too, and what was stored before it stays. The document lives only in this
    // block: readers must copy what they keep, as they do with OuterXml, and not hold on to nodes.
    try {
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(r.ArquivoRetorno);
      if (!d.Root()) throw dfe::EFiscDFeException("Retorno sem elemento raiz.");
      ler(d.Root());
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // The note of an answer's NFSe: by RPS number when it is a positive
  // number, else by NFS-e number; created when none matches.
  TNotaFiscal& Nota(const std::string& rps, const std::string& nfse, const TFiscXmlNode* e) {
    auto& notas = FAOwner.NotasFiscais();
    TNotaFiscal* n = nullptr;
    // An RPS number such as "", "0" or "000" identifies no RPS, so searching by it could match the
    // wrong note; those cases go by the NFS-e number.
    if (!rps.empty() && texto::SomenteDigitos(rps) && rps.find_first_not_of('0') != std::string::npos)
      n = notas.FindByRps(rps);
    else
      n = notas.FindByNFSe(nfse);
    TNotaFiscal& nota = CarregarXmlNfse(n, e->OuterXml());
    SalvarXmlNfse(nota);
    return nota;
  }

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) {
    Ler(r, [&](const TFiscXmlNode* raiz) {
      // The item's tag name differs in case between the layouts.
      LerMensagensErro(raiz, r, "ListaMensagens", V101() ? "mensagem" : "Mensagem");
      r.Data = DataHora(raiz, "DataRecebimento");
      r.Protocolo = Texto(raiz, "protocolo");
      // The protocol is looked for under both spellings, the lower-case one first.
      if (r.Protocolo.empty()) r.Protocolo = Texto(raiz, "Protocolo");
      r.Situacao = Texto(raiz, "Status");
      const TFiscXmlNode* nfse = Filho(raiz, "NFSe");
      if (!nfse) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
      const TFiscXmlNode* infDps = Filho(Filho(inf, "DPS"), "infDPS");
      const std::string rps = Texto(infDps, "nDPS");
      // The access key, which is the Id of infNFSe without its prefix, serves as the verification
      // code.
      r.CodigoVerificacao = RemoverPrefixoChave(Atributo(inf, "Id"));
      r.NumeroNota = Texto(inf, "nNFSe");
      // Replaces the reception date read above with the moment the note was processed.
      r.Data = DataHora(inf, "dhProc");
      r.XmlRetorno() = nfse->OuterXml();
      auto& res = r.Resumos().New();
      res.NumeroNota = r.NumeroNota;
      res.CodigoVerificacao = r.CodigoVerificacao;
      res.NumeroRps = rps;
      res.SerieRps = Texto(infDps, "serie");
      TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(rps), nfse->OuterXml());
      SalvarXmlNfse(n);
      res.NomeArq = n.NomeArq;
    });
    // Worked out after Ler and not inside the reader, which does not run when the answer is empty
    // or unreadable.
    r.Sucesso = r.Erros().Count() == 0;
  }

  void TratarRetornoConsultaLote(TNFSeConsultaLoteRpsResponse& r) {
    Ler(r, [&](const TFiscXmlNode* raiz) {
      LerMensagensErro(raiz, r, "ListaMensagens", "Mensagem");
      r.Situacao = Texto(raiz, "Situacao");
      // Messages that are errors end the reading here, before the list of notes is looked for.
      r.Sucesso = r.Erros().Count() == 0;
      if (!r.Sucesso) return;
      const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
      if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      LerNotas(r, lista, [&](const TFiscXmlNode* inf, const TFiscXmlNode* nfse) { return LerNfseLote(inf, nfse, r); });
    });
    // Checked again because errors can arise after the first test: no list, no notes, a note that
    // cannot be read, or an exception caught by Ler.
    if (r.Erros().Count() > 0) r.Sucesso = false;
  }

  template <class F>
  void LerNotas(TNFSeWebserviceResponse& r, const TFiscXmlNode* lista, F&& ler) {
    std::vector<const TFiscXmlNode*> notas;
    for (const TFiscXmlNode* c : lista->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "NFSe") notas.push_back(c);
    if (notas.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    // Stops at the first note the reader refuses; the ones before it are already loaded and keep
    // their summaries.
    for (const TFiscXmlNode* nfse : notas) {
      const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
      if (!inf || !ler(inf, nfse)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      // Once a note has been read, this takes the place of the status that came in the answer.
      r.Situacao = "4";
    }
  }

  bool LerNfseLote(const TFiscXmlNode* inf, const TFiscXmlNode* nfse, TNFSeConsultaLoteRpsResponse& r) {
    const std::string numero = Texto(inf, "nNFSe");
    const std::string chave = RemoverPrefixoChave(Atributo(inf, "Id"));
    const TDateTime data = DataHora(inf, "dhProc");
    // The declaration may come under either name; both must contain InfDeclaracaoPrestacaoServico.
    // Without it the method returns false before adding a summary, so none is left half filled.
    const TFiscXmlNode* decl = Filho(inf, "DeclaracaoPrestacaoServico");
    if (!decl) decl = Filho(inf, "Rps");
    if (!decl) return false;
    const TFiscXmlNode* id = Filho(Filho(Filho(decl, "InfDeclaracaoPrestacaoServico"), "Rps"), "IdentificacaoRps");
    if (!Filho(decl, "InfDeclaracaoPrestacaoServico")) return false;
    auto& res = r.Resumos().New();
    // Each note has its own summary, while the same fields of "r" are overwritten each time and
    // end up with the last note's values.
    res.NumeroNota = r.NumeroNota = numero;
    res.Data = data;
    res.CodigoVerificacao = r.CodigoVerificacao = chave;
    res.NumeroRps = r.NumeroRps = Texto(id, "Numero");
    res.SerieRps = r.SerieRps = Texto(id, "Serie");
    TNotaFiscal& n = Nota(res.NumeroRps, numero, nfse);
    res.NomeArq = n.NomeArq;
    // The link is taken from the note after Nota has loaded it, not from the answer's nodes.
    res.Link = r.Link = n.NFSe().Link;
    return true;
  }

  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
    Ler(r, [&](const TFiscXmlNode* raiz) { LerMensagensErro(raiz, r, "ListaMensagens", "Mensagem"); });
    // The answer holds nothing that is read besides messages, so success is simply the absence of
    // errors.
    r.Sucesso = r.Erros().Count() == 0;
  }

  // 1.01: the answers of the queries by RPS and by key.
  void TratarRetornoConsulta(TNFSeWebserviceResponse& r, bool porRps) {
    Ler(r, [&](const TFiscXmlNode* raiz) {
      LerMensagensErro(raiz, r, "ListaMensagens", "mensagem");
      r.Sucesso = r.Erros().Count() == 0;
      if (!r.Sucesso) return;
      // Spelled "ListaNFSe" here, unlike the "ListaNfse" of the batch answer.
      const TFiscXmlNode* lista = Filho(raiz, "ListaNFSe");
      if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      LerNotas(r, lista, [&](const TFiscXmlNode* inf, const TFiscXmlNode* nfse) {
        const TFiscXmlNode* infDps = Filho(Filho(inf, "DPS"), "infDPS");
        // Refuses the note before a summary is created; LerNotas then records X203.
        if (!infDps) return false;
        auto& res = r.Resumos().New();
        res.NumeroNota = r.NumeroNota = Texto(inf, "nNFSe");
        res.Data = DataHora(inf, "dhProc");
        res.CodigoVerificacao = RemoverPrefixoChave(Atributo(inf, "Id"));
        res.NumeroRps = Texto(infDps, "nDPS");
        res.SerieRps = Texto(infDps, "serie");
        // The by-RPS answer fills its own class's fields; the by-key one the general ones.
        if (porRps) {
          auto& c = FAOwner.WebService().ConsultaNFSeporRps;
          c.CodigoVerificacao = res.CodigoVerificacao;
          c.NumeroRps = res.NumeroRps;
          c.SerieRps = res.SerieRps;
        } else {
          r.CodigoVerificacao = res.CodigoVerificacao;
          r.NumeroRps = res.NumeroRps;
          r.SerieRps = res.SerieRps;
        }
        TNotaFiscal& n = Nota(res.NumeroRps, res.NumeroNota, nfse);
        res.NomeArq = n.NomeArq;
        res.Link = r.Link = n.NFSe().Link;
        return true;
      });
    });
    if (r.Erros().Count() > 0) r.Sucesso = false;
  }

  // Set by Configuracao and read when the DPS list is signed.
  bool FNaoAssinar = false;
};

class TFiscNFSeProviderFiorilliAPIPropria101 final : public TFiscNFSeProviderFiorilliAPIPropria {
 public:
  using TFiscNFSeProviderFiorilliAPIPropria::TFiscNFSeProviderFiorilliAPIPropria;
  std::string NomeClasse() const override { return "TFiscNFSeProviderFiorilliAPIPropria101"; }

 protected:
  // Enough to change the layout, as the base class asks V101() at each point where the two differ.
  bool V101() const override { return true; }
};

}  // namespace

// One factory per layout; they differ only in the provider class they name, and both take the
// component that will own the provider.
IFiscNFSeXProviderPtr CriarFiorilliAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderFiorilliAPIPropria>(owner);
}
IFiscNFSeXProviderPtr CriarFiorilliAPIPropria101(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderFiorilliAPIPropria101>(owner);
}

}  // namespace quinvo::nfse::provedores
