// ISSNet's own API (hooks.h): the national DPS, written with the vendor's
// changes, sent in the vendor's ABRASF-style SOAP messages (a LoteDps batch
// or a unitary GerarNfse); its queries in the same style; answers with the
// national NFSe document inside ListaNfse/CompNfse; the cancellation a
// national event request inside CancelarNfseEnvio. The five services the
// settings route to the national standard pass through to its base.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/issnet_links.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/source_names.h"
#include "platform/base/clock.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDat;
using dfe::tcInt;
using dfe::tcStr;

// Every occurrence of `de` (ASCII letters without regard to case) by `para`.
std::string TrocarSemCaixa(const std::string& s, const std::string& de, const std::string& para) {
  // The search runs on upper-case copies and the pieces are cut from the original, which works
  // because changing ASCII case keeps every position. In "a<BR>b" with "<br>" by " ", p is 1, the
  // next search starts at 5 and the result is "a b". An empty `de` would match at every position
  // without advancing, so it returns first.
  if (de.empty()) return s;
  const std::string alvo = texto::MaiusculasAscii(de), caixa = texto::MaiusculasAscii(s);
  std::string r;
  size_t a = 0;
  for (size_t p; (p = caixa.find(alvo, a)) != std::string::npos; a = p + de.size()) r += s.substr(a, p - a) + para;
  return r + s.substr(a);
}

std::string SemDeclaracaoXml(std::string s) {
  // Removes every declaration, not just a leading one, since messages may carry another inside.
  // The 2 covers "?>". A declaration without its end stops the loop, which would otherwise find
  // the same place again and again.
  for (size_t a; (a = s.find("<?xml")) != std::string::npos;) {
    const size_t b = s.find("?>", a);
    if (b == std::string::npos) break;
    s.erase(a, b + 2 - a);
  }
  return s;
}

std::string SemQuebras(const std::string& s) { return TrocarQuebrasDeLinha(s, ""); }

// The text under the UTF-8 declaration: one naming another encoding (or
// none) gives way to it.
std::string ComDeclaracaoUtf8(const std::string& s) {
  // Only the first 50 characters are looked at, without regard to case. A text naming UTF-8 there
  // is returned unchanged; in other cases the old declarations are removed before the new one goes
  // in front, so that there are never two.
  const std::string cab = texto::MaiusculasAscii(s.substr(0, 50));
  if (cab.rfind("<?XML", 0) == 0 && cab.find("UTF-8") != std::string::npos) return s;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + SemDeclaracaoXml(s);
}

// Text that is not made of digits alone counts as 0: " 0123 " gives 123, while "01.07" gives 0 and
// not 1.
long long Numero(const std::string& s) {
  const std::string d = texto::TrimFisc(s);
  return texto::SomenteDigitos(d) ? std::atoll(d.c_str()) : 0;
}

// ---- writer ------------------------------------------------------------------

class TNFSeW_ISSNetAPIPropria final : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

  // The DPS without a technical-note level: the writer's settings and the
  // service table as the base takes them, the plain version, none of the
  // checks that depend on one.
  bool GerarXml() override {
    // Settings and tables come first because the fields below read them. Alerts and document are
    // cleared so that a second run on the same writer does not carry over the first one's result.
    Configuracao();
    CarregarParamsTab();
    ListaDeAlertas().Clear();
    Document().Clear();
    FpVersaoNT = ntPNNenhuma;
    FpVersao = VersaoNFSeToStr(VersaoNFSe);
    // The issuer set on the writer wins over the provider in the note. The document goes into the
    // DPS identifier together with the municipality, the series and the number, so changing any of
    // them changes the Id.
    const std::string doc = !CNPJEmitente.empty() ? CNPJEmitente : NFSe.Prestador.IdentificacaoPrestador.CpfCnpj;
    NFSe.InfID.ID = "DPS" + GerarIdDPS(std::to_string(CodMunEmit), doc, NFSe.IdentificacaoRps.Serie,
                                       NFSe.IdentificacaoRps.Numero);
    auto raiz = CreateElement("DPS");
    raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
    raiz->SetAttribute("versao", FpVersao);
    // The raw pointer is taken before the document becomes the owner of the root; raiz is null
    // after the move, and the infDPS must still be appended.
    auto* r = raiz.get();
    Document().SetRoot(std::move(raiz));
    auto inf = GerarInfDPS();
    // The base builds the provider group and this step then refills it, so it must run after
    // GerarInfDPS and before inf is moved into the root.
    if (TFiscXmlNode* prest = inf->Childrens().FindAnyNs("prest")) ReescreverPrestador(prest);
    r->AppendChild(std::move(inf));
    return true;
  }

 protected:
  TFiscXmlNodePtr GerarCodigoServico() override {
    const auto& s = NFSe.Servico;
    auto c = CreateElement("cServ");
    TFiscXmlNode* n = c.get();
    Campo(n, tcStr, "cTribNac", 6, 6, 1, s.ItemListaServico);
    // The municipal code goes out as a number: "0012" becomes 12, and a code with a dot or a
    // letter becomes 0 through Numero().
    Campo(n, tcInt, "cTribMun", 1, 10, 1, Numero(s.CodigoTributacaoMunicipio));
    Campo(n, tcStr, "xDescServ", 1, 2000, 1, ComQuebrasDoProvedor(s.Discriminacao));
    Campo(n, tcStr, "cNBS", 9, 9, 0, s.CodigoNBS);
    Campo(n, tcStr, "cIntContrib", 1, 20, 0, s.CodigoInterContr);
    return c;
  }

  // The registration when known, and always the work's address.
  TFiscXmlNodePtr GerarObra() override {
    const auto& c = NFSe.ConstrucaoCivil;
    auto e = CreateElement("obra");
    Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 0, c.inscImobFisc);
    auto end = CreateElement("end");
    const auto& en = c.Endereco;
    // Without a country code (below 1) the address counts as national and takes city and CEP; any
    // code from 1 up takes the foreign group. The street follows in both cases, after the group,
    // as the order of elements requires a single place for it.
    if (en.CodigoPais < 1) {
      auto nac = CreateElement("endNac");
      Campo(nac.get(), tcInt, "cMun", 7, 7, 1, Numero(en.CodigoMunicipio));
      Campo(nac.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(en.CEP));
      end->AppendChild(std::move(nac));
    } else {
      end->AppendChild(Exterior(en));
    }
    GerarLogradouro(end.get(), en);
    e->AppendChild(std::move(end));
    return e;
  }

  // The name, the dates and always the address.
  TFiscXmlNodePtr GerarAtividadeEvento() override {
    const auto& ev = NFSe.Servico.Evento;
    // Without a name there is no event group at all, even if dates or address are filled.
    if (ev.xNome.empty()) return nullptr;
    auto e = CreateElement("atvEvento");
    Campo(e.get(), tcStr, "xNome", 1, 255, 1, ev.xNome);
    Campo(e.get(), tcDat, "dtIni", 10, 10, 1, ev.dtIni);
    Campo(e.get(), tcDat, "dtFim", 10, 10, 1, ev.dtFim);
    e->AppendChild(GerarEnderecoEvento());
    return e;
  }

  // A filled state marks a foreign address; a national one has its city.
  TFiscXmlNodePtr GerarEnderecoEvento() override {
    const auto& en = NFSe.Servico.Evento.Endereco;
    auto e = CreateElement("end");
    // The choice rests on UF and not on CodigoPais as in GerarObra: for a national event the
    // caller must leave UF empty, or the address is written as foreign.
    if (!en.UF.empty()) {
      e->AppendChild(Exterior(en));
    } else {
      auto nac = CreateElement("endNac");
      Campo(nac.get(), tcStr, "cMun", 7, 7, 1, en.CodigoMunicipio);
      Campo(nac.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(en.CEP));
      e->AppendChild(std::move(nac));
    }
    GerarLogradouro(e.get(), en);
    return e;
  }

  // The real estate of the tax reform: only with a CEP or a foreign
  // postal code, never by its CIB. The base group is written from the
  // note's own data, so that data is narrowed for the call and restored.
  TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g) override {
    auto& im = NFSe.IBSCBS.imovel;
    // The changes below are made in the note and reach the base only if g is that very object. For
    // any other g they would have no effect on what is written, so it goes straight through.
    if (&g != &NFSe.IBSCBS) return TNFSeW_PadraoNacional::GerarXMLIBSCBS(g);
    // Copies, not references: the originals are about to be cleared and have to come back exactly
    // as they were.
    const std::string cib = im.cCIB, lgr = im.ender.xLgr;
    im.cCIB.clear();
    // The street is cleared along with the missing postal codes so that it alone does not stand
    // for a real estate; GerarXMLEnderecoNacional likewise gives no address without one of the two
    // codes.
    if (im.ender.CEP.empty() && im.ender.endExt.cEndPost.empty()) im.ender.xLgr.clear();
    TFiscXmlNodePtr e;
    try {
      e = TNFSeW_PadraoNacional::GerarXMLIBSCBS(g);
    } catch (...) {
      // The restore is repeated here because an exception would skip the lines after the call and
      // leave the caller's note without its CIB and street.
      im.cCIB = cib;
      im.ender.xLgr = lgr;
      throw;
    }
    im.cCIB = cib;
    im.ender.xLgr = lgr;
    return e;
  }
  // The real estate's end: national (its city as a number) while the
  // foreign part names no country, then the street.
  TFiscXmlNodePtr GerarXMLEnderecoNacional(const TenderImovel& en) override {
    if (en.CEP.empty() && en.endExt.cEndPost.empty()) return nullptr;
    auto end = CreateElement("end");
    // A postal code of either kind brings us here, but it is the country that picks the group:
    // cPais below 1 writes endNac even when only the foreign postal code is filled.
    if (en.endExt.cPais < 1) {
      auto nac = CreateElement("endNac");
      Campo(nac.get(), tcInt, "cMun", 7, 7, 1, static_cast<long long>(en.CodigoMunicipio));
      Campo(nac.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(en.CEP));
      end->AppendChild(std::move(nac));
    } else {
      end->AppendChild(GerarXMLEnderecoExterior(en.endExt));
    }
    Campo(end.get(), tcStr, "xLgr", 1, 255, 1, en.xLgr);
    Campo(end.get(), tcStr, "nro", 1, 60, 1, en.nro);
    Campo(end.get(), tcStr, "xCpl", 1, 156, 0, en.xCpl);
    Campo(end.get(), tcStr, "xBairro", 1, 60, 1, en.xBairro);
    return end;
  }
  TFiscXmlNodePtr GerarXMLEnderecoExterior(const TendExt& en) override {
    // The numeric country code is turned into its two-letter form here. The four fields are
    // mandatory in this group, unlike the complement of the street address.
    auto e = CreateElement("endExt");
    Campo(e.get(), tcStr, "cPais", 2, 2, 1, CodigoPaisToSiglaISO(en.cPais));
    Campo(e.get(), tcStr, "cEndPost", 1, 11, 1, en.cEndPost);
    Campo(e.get(), tcStr, "xCidade", 1, 60, 1, en.xCidade);
    Campo(e.get(), tcStr, "xEstProvReg", 1, 60, 1, en.xEstProvReg);
    return e;
  }

 private:
  // TEndereco has no fields of its own for a foreign address, so the national ones are reused: CEP
  // holds the postal code, xMunicipio the city and UF the state or region. The reader's LerXml
  // fills them back the same way, so both sides must change together.
  TFiscXmlNodePtr Exterior(const TEndereco& en) {
    auto e = CreateElement("endExt");
    Campo(e.get(), tcStr, "cPais", 2, 2, 1, CodigoPaisToSiglaISO(en.CodigoPais));
    Campo(e.get(), tcStr, "cEndPost", 1, 11, 1, en.CEP);
    Campo(e.get(), tcStr, "xCidade", 1, 60, 1, en.xMunicipio);
    Campo(e.get(), tcStr, "xEstProvReg", 1, 60, 1, en.UF);
    return e;
  }

  // The provider's document (always CNPJ or CPF), CAEPF, IM and regTrib:
  // no name, address, phone nor e-mail.
  void ReescreverPrestador(TFiscXmlNode* prest) {
    // The children are collected before any is removed, since removal during the walk would
    // disturb it. The group is then written anew from the note, in the order document, CAEPF, IM,
    // regTrib.
    std::vector<TFiscXmlNode*> velhos;
    for (TFiscXmlNode* c : prest->Childrens()) velhos.push_back(c);
    for (TFiscXmlNode* c : velhos) prest->Childrens().Remove(c);
    const auto& id = NFSe.Prestador.IdentificacaoPrestador;
    prest->AppendChild(AddNodeCNPJCPF("#1", "#1", texto::LetrasENumerosMaiusculas(id.CpfCnpj)));
    Campo(prest, tcStr, "CAEPF", 0, 14, 0, id.CAEPF);
    Campo(prest, tcStr, "IM", 0, 15, 0, id.InscricaoMunicipal);
    auto reg = CreateElement("regTrib");
    Campo(reg.get(), tcStr, "opSimpNac", 1, 1, 1, OptanteSNToStr(NFSe.OptanteSN),
          "Indicador do Optante pelo Simples Nacional");
    // The assessment regime is written only for osnOptanteMEEPP; for the other options the element
    // is left out rather than sent empty.
    if (NFSe.OptanteSN == osnOptanteMEEPP)
      Campo(reg.get(), tcStr, "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(NFSe.RegimeApuracaoSN));
    Campo(reg.get(), tcStr, "regEspTrib", 1, 1, 1,
          FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao),
          "Regime Especial de Tributação do ISSQN");
    prest->AppendChild(std::move(reg));
  }
};

// ---- reader ------------------------------------------------------------------

class TNFSeR_ISSNetAPIPropria final : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;

  bool LerXml() override {
    // These repairs must come before parsing: a <br> without an end would make the XML malformed.
    // Only an ampersand with a space on both sides is escaped, so "A & B" becomes "A &amp; B"
    // while an existing "&amp;" is not escaped twice.
    std::string x = TrocarSemCaixa(TrocarSemCaixa(Arquivo, "<br>", " "), "<br/>", " ");
    x = texto::Substituir(x, " & ", " &amp; ");
    Arquivo = dfe::RemoverQuebrasDeLinha(SemDeclaracaoXml(dfe::RemoverPrefixosPadrao(x)));
    // The base reads the note first and the addresses below are added to its result. Its return
    // value is kept and handed back whether or not a service group is found.
    const bool ok = TNFSeR_PadraoNacional::LerXml();
    const TFiscXmlNode* raiz = Carregar();
    const TFiscXmlNode* serv = raiz ? Descendente(raiz, "serv") : nullptr;
    if (!serv) return ok;
    // The work's address: national, or foreign by its two-letter country.
    if (const TFiscXmlNode* end = Filho(Filho(serv, "obra"), "end")) {
      auto& e = NFSe.ConstrucaoCivil.Endereco;
      // The two groups are tested independently. Were both present, the foreign one would come
      // last and its postal code would replace the CEP.
      if (const TFiscXmlNode* nac = Filho(end, "endNac")) {
        e.CodigoMunicipio = Texto(nac, "cMun");
        e.CEP = Texto(nac, "CEP");
      }
      if (const TFiscXmlNode* ext = Filho(end, "endExt")) {
        e.CodigoPais = SiglaISOToCodigoPais(Texto(ext, "cPais"));
        e.CEP = Texto(ext, "cEndPost");
        e.xMunicipio = Texto(ext, "xCidade");
        e.UF = Texto(ext, "xEstProvReg");
      }
    }
    if (const TFiscXmlNode* end = Filho(Filho(serv, "atvEvento"), "end")) {
      auto& e = NFSe.Servico.Evento.Endereco;
      if (const TFiscXmlNode* nac = Filho(end, "endNac")) {
        e.CodigoMunicipio = Texto(nac, "cMun");
        e.CEP = Texto(nac, "CEP");
      }
      // For an event abroad only the country is taken from the group, whereas the work's address
      // above also takes postal code, city and state.
      if (const TFiscXmlNode* ext = Filho(end, "endExt")) e.CodigoPais = SiglaISOToCodigoPais(Texto(ext, "cPais"));
    }
    return ok;
  }
};

// ---- web service -------------------------------------------------------------

class TFiscNFSeXWebserviceISSNetAPIPropria final : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  // The vendor's operations differ only in the operation name and in the response element
  // expected; Operar builds the envelope from both. The first argument is the header, the second
  // the message.
  std::string Recepcionar(const std::string& c, const std::string& m) override {
    return Operar("RecepcionarLoteDps", c, m, "EnviarLoteDpsResposta");
  }
  std::string RecepcionarSincrono(const std::string& c, const std::string& m) override {
    return Operar("RecepcionarLoteDpsSincrono", c, m, "EnviarLoteDpsSincronoResposta");
  }
  std::string GerarNFSe(const std::string& c, const std::string& m) override {
    return Operar("GerarNfse", c, m, "GerarNfseResposta");
  }
  std::string ConsultarLote(const std::string& c, const std::string& m) override {
    return Operar("ConsultarLoteDps", c, m, "ConsultarLoteDpsResposta");
  }
  std::string ConsultarNFSePorRps(const std::string& c, const std::string& m) override {
    return Operar("ConsultarNfseDps", c, m, "ConsultarNfseDpsResposta");
  }
  std::string ConsultarNFSePorFaixa(const std::string& c, const std::string& m) override {
    return Operar("ConsultarNfsePorFaixa", c, m, "ConsultarNfsePorFaixaResposta");
  }
  std::string ConsultarNFSeServicoPrestado(const std::string& c, const std::string& m) override {
    return Operar("ConsultarNfseServicoPrestado", c, m, "ConsultarNfseServicoPrestadoResposta");
  }
  std::string ConsultarNFSeServicoTomado(const std::string& c, const std::string& m) override {
    return Operar("ConsultarNfseServicoTomado", c, m, "ConsultarNfseServicoTomadoResposta");
  }
  std::string ConsultarLinkNFSe(const std::string& c, const std::string& m) override {
    return Operar("ConsultarUrlNfse", c, m, "ConsultarUrlNfseResposta");
  }
  // The event service is the vendor's cancellation operation, which is why the answer expected is
  // CancelarNfseResposta.
  std::string EnviarEvento(const std::string& c, const std::string& m) override {
    return Operar("CancelarNfse", c, m, "CancelarNfseResposta");
  }
  // The services of the national standard: the message as it stands.
  std::string ConsultarNFSePorChave(const std::string&, const std::string& m) override { return Direto(m); }
  std::string ConsultarDFe(const std::string&, const std::string& m) override { return Direto(m); }
  std::string ConsultarEvento(const std::string&, const std::string& m) override { return Direto(m); }
  std::string ConsultarParam(const std::string&, const std::string& m) override { return Direto(m); }
  std::string ObterDANFSE(const std::string&, const std::string& m) override { return Direto(m); }

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    // Drops the three bytes of a UTF-8 byte order mark, which would otherwise hide the start of
    // the text from the test below.
    std::string s = x.rfind("\xEF\xBB\xBF", 0) == 0 ? x.substr(3) : x;
    // A PDF leaves before any text step, because removing breaks and spaces would damage its
    // bytes.
    if (s.rfind("%PDF-", 0) == 0) return s;
    // The body is taken out of the envelope first and the clean-up works on it alone. Afterwards
    // the XML has no declaration, line breaks or prefixes, which the plain-name lookups and the
    // raw searches for "<ListaNfse>" count on.
    s = ExtrairBody(s);
    s = SemDeclaracaoXml(dfe::RemoverQuebrasDeLinha(s));
    s = dfe::RemoverPrefixosPadrao(dfe::RemoverEspacosEntreTags(s));
    return TrocarSemCaixa(s, "<br>", " ");
  }

 private:
  std::string Operar(const std::string& op, const std::string& cabecalho, const std::string& m,
                     const std::string& resposta) {
    // The message goes inside an envelope, and XML allows a declaration only at the very start of
    // a document, so it is removed before embedding.
    FPMsgOrig = SemDeclaracaoXml(m);
    // The action is the national namespace, a slash and the operation, for instance the namespace
    // followed by "/GerarNfse". The nfse prefix used in the body is declared by the last argument,
    // so the two must agree.
    return Executar(std::string(kNameSpaceNFSeNacional) + "/" + op,
                    "<nfse:" + op + "><nfseCabecMsg>" + cabecalho + "</nfseCabecMsg><nfseDadosMsg>" + FPMsgOrig +
                        "</nfseDadosMsg></nfse:" + op + ">",
                    {resposta}, {std::string("xmlns:nfse=\"") + kNameSpaceNFSeNacional + "\""});
  }
  std::string Direto(const std::string& m) {
    // No action, response element or namespace is given: the message is passed on as it stands,
    // declaration included.
    FPMsgOrig = m;
    return Executar({}, m, {}, {});
  }
};

// ---- provider ----------------------------------------------------------------

class TFiscNFSeProviderISSNetAPIPropria final : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSNetAPIPropria"; }
  // A public way to the protected TratarRetorno, so that LerRetornoISSNetAPIPropria can have a
  // stored answer read without sending anything.
  void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) { TratarRetorno(s, r); }

  void Configuracao() override {
    // The base sets the national standard first and the lines below replace parts of it; calling
    // it later would undo them.
    TFiscNFSeProviderPadraoNacional::Configuracao();
    const std::string v = VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao());
    auto& g = FConfigGeral;
    g.QuebradeLinha = ";";
    g.ConsultaLote = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    auto& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.EnviarLoteSincrono = s.EnviarLoteAssincrono = true;
    g.Particularidades.AtendeReformaTributaria = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = v;
    FConfigWebServices.AtribVerLote = "versao";
    SetXmlNameSpace(kNameSpaceNFSeNacional);
    auto& d = FConfigMsgDados;
    // With this off PrepararConsultaLoteRps sends only issuer and protocol and leaves NumeroLote
    // out.
    d.UsarNumLoteConsLote = false;
    d.DadosCabecalho = GerarCabecalho("");
    // Names of the root elements of the vendor's messages. The Preparar methods read them back
    // through Espacos() or DocElemento, so a renamed message is changed here and not where it is
    // built.
    d.LoteRpsSincrono.DocElemento = "EnviarLoteDpsSincronoEnvio";
    d.LoteRpsSincrono.InfElemento = "LoteDps";
    d.LoteRps.DocElemento = "EnviarLoteDpsEnvio";
    d.LoteRps.InfElemento = "LoteDps";
    d.ConsultarLote.DocElemento = "ConsultarLoteDpsEnvio";
    d.ConsultarNFSeRps.DocElemento = "ConsultarNfseDpsEnvio";
    d.ConsultarNFSe.DocElemento = "ConsultarNfseEnvio";
    d.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseFaixaEnvio";
    d.ConsultarNFSeServicoPrestado.DocElemento = "ConsultarNfseServicoPrestadoEnvio";
    d.ConsultarNFSeServicoTomado.DocElemento = "ConsultarNfseServicoTomadoEnvio";
    d.CancelarNFSe.DocElemento = "pedRegEvento";
    d.CancelarNFSe.InfElemento = "infPedReg";
    auto& a = FConfigAssinar;
    // PrepararEmitir reads Rps for batches and RpsGerarNFSe for the unitary send to decide whether
    // each DPS is signed.
    a.Rps = a.LoteRps = a.RpsGerarNFSe = a.EnviarEvento = true;
    SetNomeXSD("schema_v101-ISSNet.xsd");
    FConfigSchemas.Validar = true;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_ISSNetAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeR_ISSNetAPIPropria>(nfse, *this);
  }

  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    // The vendor's services use the bare address with POST and text/xml, so a path or method left
    // by an earlier national call is cleared. For the national ones FPath and FMethod stay as they
    // were set before and the type is JSON.
    const std::string url = UrlDoServico(*this, m);
    std::string mime = "application/json";
    if (!Nacional(m)) {
      FPath.clear();
      FMethod = "POST";
      mime = "text/xml";
    }
    return std::make_unique<TFiscNFSeXWebserviceISSNetAPIPropria>(FAOwner, m, url + FPath, FMethod, mime);
  }

  // The unitary send and the event lose their line breaks; nothing is packed.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    // Other methods, and a blank text, come back untouched; the batch messages have already lost
    // their breaks in PrepararEmitir.
    if ((m != tmGerar && m != tmEnviarEvento) || texto::EhBranco(xml)) return xml;
    return SemQuebras(xml);
  }
  void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) override {
    if (Nacional(m)) return TFiscNFSeProviderPadraoNacional::ValidarSchema(r, m);
    // Calls the general provider directly, going past the national base, whose check is kept for
    // the services Nacional() names.
    TFiscNFSeXProvider::ValidarSchema(r, m);
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    // The response objects are taken from the owner with their full types, because the methods
    // below need fields that the general type of r does not offer.
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
      case TServicoNFSe::ConsultaLoteRps: return PrepararConsultaLoteRps(w.ConsultaLoteRps);
      case TServicoNFSe::ConsultaNFSeporRps: return PrepararConsultaNFSeporRps(w.ConsultaNFSeporRps);
      case TServicoNFSe::EnviarEvento: return PrepararEnviarEvento(w.EnviarEvento);
      case TServicoNFSe::ConsultaLinkNFSe: return PrepararConsultaLinkNFSe(w.ConsultaLinkNFSe);
      case TServicoNFSe::ConsultaNFSe: {
        const TtpConsulta t = w.ConsultaNFSe.InfConsultaNFSe().tpConsulta;
        // These four kinds of query have messages of the vendor; the remaining ones, such as the
        // query by key, go to the national base.
        if (t == tcPorFaixa || t == tcPorPeriodo || t == tcServicoPrestado || t == tcServicoTomado)
          return PrepararConsultaNFSe(w.ConsultaNFSe, t);
        return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
      }
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return Protegido(r, [&] { TratarRetornoEmitir(w.Emite); });
      case TServicoNFSe::ConsultaLoteRps: return Protegido(r, [&] { TratarRetornoConsultaLoteRps(r); });
      case TServicoNFSe::ConsultaNFSeporRps: return Protegido(r, [&] { TratarRetornoConsultaNFSeporRps(r); });
      case TServicoNFSe::EnviarEvento: return Protegido(r, [&] { TratarRetornoEnviarEvento(w.EnviarEvento); });
      case TServicoNFSe::ConsultaLinkNFSe: return Protegido(r, [&] { TratarRetornoConsultaLinkNFSe(r); });
      case TServicoNFSe::ConsultaNFSe:
        // Metodo was set while the query was prepared, and it tells the vendor's queries from the
        // national one by key. The clearing stands outside Protegido, which returns early on an
        // empty answer.
        if (w.ConsultaNFSe.Metodo != tmConsultarNFSePorChave) {
          // The notes of an earlier query go first, whatever the answer.
          FAOwner.NotasFiscais().Clear();
          return Protegido(r, [&] { TratarRetornoConsultaNFSe(w.ConsultaNFSe); });
        }
        return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
      default: return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    }
  }

 private:
  // CriarWebservice and ValidarSchema both decide by this list, so a service added to it changes
  // its address, method, content type and schema check at once.
  static bool Nacional(TMetodo m) {
    return m == tmConsultarEvento || m == tmConsultarDFe || m == tmConsultarParam || m == tmConsultarNFSePorChave ||
           m == tmObterDANFSE;
  }

  // Any failure while reading an answer is a connection error; what was
  // read before it stays.
  template <class F>
  static void Protegido(TNFSeWebserviceResponse& r, F&& f) {
    // On an empty answer f does not run at all and X201 is the only thing added; the readers can
    // therefore parse without testing for it.
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      f();
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // ---- common pieces ----

  static std::string Documento(const std::string& doc) {
    // An empty document gives no element at all. Otherwise the length after cleaning decides: 14
    // characters make a CNPJ, any other length a CPF.
    const std::string d = texto::LetrasENumerosMaiusculas(doc);
    if (d.empty()) return {};
    const char* tag = d.size() == 14 ? "CNPJ" : "CPF";
    return std::string("<") + tag + ">" + texto::EscaparXml(d) + "</" + tag + ">";
  }
  static std::string Im(const std::string& im) {
    return im.empty() ? std::string() : "<IM>" + texto::EscaparXml(im) + "</IM>";
  }
  std::string Emitente(const char* tag = "Prestador") const {
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    return Tag("", tag, Documento(e.CNPJ) + Im(e.InscMun));
  }
  // An element's declaration text (its prefixes are empty with these settings).
  std::string Raiz(const TDocElement& e, const std::string& conteudo, const std::string& nome = {}) {
    const TNFSeParamsResponse p = Espacos(e);
    const std::string n = p.Prefixo + (nome.empty() ? e.DocElemento : nome);
    return "<" + n + p.NameSpace + ">" + conteudo + "</" + n + ">";
  }
  static std::string Data(dfe::TDateTime d) {
    const auto p = DecodeDateTime(d);
    // The ten characters of a date such as 2024-03-05 and the terminator fit in the 16 bytes.
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", p.year, p.month, p.day);
    return b;
  }

  // A code with "L000" is an alert; an entry needs a message or a correction.
  static bool MensagemEhAlerta(const std::string& cod, const std::string& msg, const std::string& corr) {
    // "L000" may stand anywhere in the code. With a message, code "L000" is an alert and "E10" an
    // error; with neither message nor correction, MensagemEhAlerta and MensagemEhErro are both
    // false and nothing is recorded.
    return (!msg.empty() || !corr.empty()) && cod.find("L000") != std::string::npos;
  }
  static bool MensagemEhErro(const std::string& cod, const std::string& msg, const std::string& corr) {
    return (!msg.empty() || !corr.empty()) && cod.find("L000") == std::string::npos;
  }
  static void Mensagem(TNFSeWebserviceResponse& r, const std::string& cod, const std::string& msg,
                       const std::string& corr) {
    // An entry without code and message is dropped here even if it has a correction, so the
    // containers without fields that Entradas may return leave no trace.
    if (cod.empty() && msg.empty()) return;
    if (MensagemEhAlerta(cod, msg, corr))
      r.AdicionarAlerta(cod, msg, corr);
    else if (MensagemEhErro(cod, msg, corr))
      r.AdicionarErro(cod, msg, corr);
  }
  static std::vector<const TFiscXmlNode*> Entradas(const TFiscXmlNode* lista, std::string_view nome) {
    std::vector<const TFiscXmlNode*> v;
    for (const TFiscXmlNode* c : lista->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
    // Without entries of that name the list itself stands in as the only one, so fields written
    // directly in it are still read. The result is therefore not empty, and a caller can compare
    // the front with the list to learn that nothing was found. The list must not be null.
    if (v.empty()) v.push_back(lista);
    return v;
  }
  static void LerMensagensRetorno(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                           std::string_view lista = "ListaMensagemRetornoLote", std::string_view entrada = "MensagemRetorno") {
    if (!n) return;
    // Three places are tried in order and only the first list found is read: the name asked for,
    // the one inside ValidarXmlResposta, and the plain one under n. Both arguments have defaults
    // that suit the batch answers.
    const TFiscXmlNode* l = Filho(n, lista);
    if (!l) l = Filho(Filho(n, "ValidarXmlResposta"), "ListaMensagemRetorno");
    if (!l) l = Filho(n, "ListaMensagemRetorno");
    if (l)
      for (const TFiscXmlNode* m : Entradas(l, entrada))
        Mensagem(r, Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
    // Alerts are read besides the errors, not instead of them. Here the list decides the kind, so
    // the code is not examined and a message text is required.
    if (const TFiscXmlNode* a = Filho(n, "ListaMensagemAlertaRetornoLote"))
      for (const TFiscXmlNode* m : Entradas(a, entrada))
        if (!Texto(m, "Mensagem").empty()) r.AdicionarAlerta(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
  }

  // One CompNfse: false when it holds no readable NFS-e. `dpsObrigatorio`:
  // a DPS without infDPS fails too.
  bool LerCompNfse(const TFiscXmlNode* comp, TNFSeWebserviceResponse& r, bool dpsObrigatorio) {
    const TFiscXmlNode* nfse = Filho(comp, "NFSe");
    const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
    if (!inf) return false;
    const TFiscXmlNode* dps = Filho(inf, "DPS");
    const TFiscXmlNode* infDps = Filho(dps, "infDPS");
    // A note without any DPS is accepted in both modes; only a DPS lacking its infDPS is refused,
    // and only when the caller asks for it.
    if (dps && !infDps && dpsObrigatorio) return false;
    const std::string numero = Texto(inf, "nNFSe");
    const std::string rps = Texto(infDps, "nDPS"), serie = Texto(infDps, "serie");
    auto& notas = FAOwner.NotasFiscais();
    // The RPS number is the better key, as a note sent from here may not know its NFS-e number
    // yet. The search by NFS-e number serves answers without one. The pointer is handed to
    // CarregarXmlNfse, which gives back the note to work with.
    TNotaFiscal* nota = !rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(numero);
    r.NumeroNota = numero;
    r.Data = DataHora(inf, "dhProc");
    r.NumeroRps = rps;
    r.SerieRps = serie;
    r.CodigoVerificacao.clear();
    auto& res = r.Resumos().New();
    res.NumeroNota = numero;
    res.NumeroRps = rps;
    res.SerieRps = serie;
    const TFiscXmlNode* eventos = Filho(comp, "ListaEvento");
    if (eventos) {
      const std::string t = eventos->OuterXml();
      const size_t a = t.find("<dhEvento>"), b = t.find("</dhEvento>");
      if (a != std::string::npos && b != std::string::npos && b > a) r.idEvento = t.substr(a + 10, b - a - 10);
    }
    TNotaFiscal& n = CarregarXmlNfse(nota, nfse->OuterXml());
    // The status must be set after loading the XML and before saving. A ListaEvento in the
    // CompNfse is taken as the sign of a cancelled note, whatever events it holds.
    if (eventos) n.NFSe().SituacaoNfse = snCancelado;
    SalvarXmlNfse(n);
    // The file name is copied only after saving, when the note has it; the summary entry was
    // created earlier and is completed here.
    res.NomeArq = n.NomeArq;
    return true;
  }

  // ---- send ----

  void PrepararEmitir(TNFSeEmiteResponse& r) {
    auto& notas = FAOwner.NotasFiscais();
    const int n = notas.Count();
    // The checks collect their errors instead of stopping at the first, so one call reports a
    // missing batch number together with a missing RPS. The minimum is not applied to the unitary
    // send, where the limit for batches has no meaning.
    if (r.NumeroLote.empty()) r.AdicionarErro("X111", "Número do Lote não informado.");
    if (n == 0) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
    if (n > r.MaxRps)
      r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                  " excedido. Quantidade atual: " + std::to_string(n));
    if (n < r.MinRps && r.ModoEnvio != meUnitario)
      r.AdicionarErro("X005", "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) + " RPS)" +
                                  ". Quantidade atual: " + std::to_string(n));
    if (r.Erros().Count() > 0) return;
    // Test mode counts as a batch: it gets the batch envelope and, by the choice below, the
    // element of the asynchronous send.
    const bool lote = r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meTeste;
    const TDocElement& el = r.ModoEnvio == meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono
                            : r.ModoEnvio == meUnitario   ? FConfigMsgDados.GerarNFSe
                                                          : FConfigMsgDados.LoteRps;
    const TNFSeParamsResponse p = Espacos(el);
    const bool assinar = lote ? FConfigAssinar.Rps : FConfigAssinar.RpsGerarNFSe;
    const std::string idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
    std::string lista;
    for (int i = 0; i < n; ++i) {
      TNotaFiscal& nota = notas.Items(i);
      nota.GerarXML();
      // Declaration and line breaks are settled before signing, because the signature is computed
      // over the text of infDPS as it stands then. A later change inside it would make the
      // signature invalid.
      nota.XmlRps = SemQuebras(ComDeclaracaoUtf8(nota.XmlRps));
      if (assinar) {
        try {
          const std::string id = ObterIDSignature(nota.XmlRps, "DPS", idAttr);
          nota.XmlRps = FAOwner.DFe().SSL().Assinar(nota.XmlRps, p.Prefixo2 + "DPS", "infDPS", {}, {}, {}, idAttr, id);
        } catch (const EFiscException& e) {
          // One DPS that cannot be signed stops the whole send: ArquivoEnvio is not built, though
          // the notes handled before it keep their signed XML and files.
          return (void)r.AdicionarErro("X801", std::string("Erro ao Assinar: ") + e.what());
        }
      }
      SalvarXmlRps(nota);
      // The note keeps and saves its complete XML; only the copy placed in the list loses its
      // declaration and gets the short start tag of EnvolverRps.
      lista += EnvolverRps(SemDeclaracaoXml(nota.XmlRps));
    }
    lista = SemQuebras(lista);
    const std::string ns2 = FConfigMsgDados.GerarNSLoteRps ? p.NameSpace : std::string();
    const std::string versao = " " + FConfigWebServices.AtribVerLote + "=\"" + FConfigWebServices.VersaoDados + "\"";
    if (!lote) {
      // The unitary message holds the DPS directly under the root, without batch number, issuer or
      // count.
      r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + ">" + lista + "</" + p.Prefixo + p.TagEnvio + ">";
      return;
    }
    const std::string& p2 = p.Prefixo2;
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    // The batch carries its identifier and the version as attributes. QuantidadeDps is the number
    // of notes in the component, which equals the DPS written in ListaDps because the loop above
    // either adds each one or gives up altogether.
    r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + "><" + p.Prefixo + "LoteDps" + ns2 +
                     GetIdLote(r.NumeroLote) + versao + ">" + Tag(p2, "NumeroLote", texto::EscaparXml(r.NumeroLote)) +
                     Tag(p2, "Prestador", Documento(e.CNPJ) + Im(e.InscMun)) +
                     Tag(p2, "QuantidadeDps", std::to_string(n)) + Tag(p2, "ListaDps", lista) + "</" + p.Prefixo +
                     "LoteDps></" + p.Prefixo + p.TagEnvio + ">";
  }

  // The DPS's content under a start tag with only its version: no
  // namespace declaration inside a list.
  std::string EnvolverRps(const std::string& x) override {
    // Names are compared on an upper-case copy whose positions match those of x, from which the
    // content is cut.
    const std::string caixa = texto::MaiusculasAscii(x);
    size_t a = std::string::npos;
    for (size_t p = caixa.find('<'); p != std::string::npos; p = caixa.find('<', p + 1)) {
      size_t q = p + 1;
      const size_t fim = caixa.find_first_of(" >/", q);
      if (fim == std::string::npos) break;
      std::string nome = caixa.substr(q, fim - q);
      // The prefix is removed and the whole name compared, so "ns:DPS" is accepted and "infDPS" is
      // not. The position kept is that of the ">" that ends the start tag, behind its attributes.
      if (const size_t dp = nome.find(':'); dp != std::string::npos) nome = nome.substr(dp + 1);
      if (nome == "DPS") {
        a = caixa.find('>', fim);
        break;
      }
    }
    // The last "DPS>" belongs to the closing tag, and the "</" before it marks where the content
    // ends, with or without a prefix. "<DPS xmlns="u"><infDPS/></DPS>" thus gives "<infDPS/>" as
    // the content, put under a tag with the version alone. If the tags are not found x is returned
    // whole.
    const size_t b = caixa.rfind("DPS>");
    const size_t fecho = b == std::string::npos ? std::string::npos : caixa.rfind("</", b);
    if (a == std::string::npos || fecho == std::string::npos || fecho < a) return x;
    return "<DPS versao=\"" + FConfigWebServices.VersaoDados + "\">" + x.substr(a + 1, fecho - a - 1) + "</DPS>";
  }

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    LerMensagensRetorno(raiz, r);
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    r.Situacao = Texto(raiz, "status");
    // The other modes end here with a receipt: protocol and status are set and the notes come with
    // a later batch query. Only the synchronous and unitary sends look for notes in this answer.
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      // A missing list gets an error of its own only if no message has explained it already; a
      // rejected send would otherwise report X202 besides the real reason.
      if (r.Erros().Count() == 0) r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      return;
    }
    LerMensagensRetorno(lista, r);
    bool algum = false;
    for (const TFiscXmlNode* c : lista->Childrens()) {
      if (c->NodeType() != dfe::ntElement || c->LocalName() != "CompNfse") continue;
      algum = true;
      const TFiscXmlNode* nfse = Filho(c, "NFSe");
      const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
      if (!inf) break;
      const TFiscXmlNode* infDps = Filho(Filho(inf, "DPS"), "infDPS");
      const std::string numero = Texto(inf, "nNFSe"), rps = Texto(infDps, "nDPS");
      std::string verif = Texto(inf, "nDFSe");
      // nDFSe is preferred as the verification code, and cVerif is read only when that one is
      // empty.
      if (verif.empty()) verif = Texto(inf, "cVerif");
      auto& notas = FAOwner.NotasFiscais();
      TNotaFiscal* nota = !rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(numero);
      r.NumeroNota = numero;
      // The response type has its own CodigoVerificacao that hides the one of its base class, so
      // both are set; code that holds only a TNFSeWebserviceResponse reads the second.
      r.CodigoVerificacao = r.TNFSeWebserviceResponse::CodigoVerificacao = verif;
      r.Data = DataHora(inf, "dhProc");
      auto& res = r.Resumos().New();
      res.NumeroNota = numero;
      res.CodigoVerificacao = verif;
      res.NumeroRps = rps;
      res.SerieRps = Texto(infDps, "serie");
      TNotaFiscal& n = CarregarXmlNfse(nota, nfse->OuterXml());
      SalvarXmlNfse(n);
      res.NomeArq = n.NomeArq;
    }
    if (!algum) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  }

  // ---- batch query ----

  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
    if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
    const TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarLote);
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    std::string dentro = Tag(p.Prefixo, "Prestador", Documento(e.CNPJ) + Im(e.InscMun)) +
                         Tag(p.Prefixo, "Protocolo", texto::EscaparXml(r.Protocolo));
    // Depends on the switch Configuracao() turns off, so by default the protocol alone identifies
    // the batch.
    if (FConfigMsgDados.UsarNumLoteConsLote) dentro += Tag(p.Prefixo, "NumeroLote", texto::EscaparXml(r.NumeroLote));
    r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + ">" + dentro + "</" + p.Prefixo + p.TagEnvio + ">";
  }

  void TratarRetornoConsultaLoteRps(TNFSeWebserviceResponse& r) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    LerMensagensRetorno(raiz, r);
    r.Situacao = Texto(raiz, "Situacao");
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r);
    const auto comps = Entradas(lista, "CompNfse");
    // Entradas() returns the list itself when it holds no CompNfse, which is how an empty list is
    // recognised here.
    if (comps.front() == lista) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    for (const TFiscXmlNode* c : comps) {
      if (!LerCompNfse(c, r, false)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      // A note that could be read outweighs the Situacao in the answer. When a later CompNfse
      // fails, X203 is added but the notes before it stay loaded and the situation remains "4".
      r.Situacao = "4";
    }
  }

  // ---- query by RPS ----

  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
    const TNFSeParamsResponse p = Espacos(FConfigMsgDados.ConsultarNFSeRps);
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + ">" +
                     Tag(p.Prefixo, "IdentificacaoDps",
                         Tag(p.Prefixo2, "NumDPS", texto::EscaparXml(r.NumeroRps)) +
                             Tag(p.Prefixo2, "SerieDPS", texto::EscaparXml(r.SerieRps))) +
                     Tag(p.Prefixo, "Prestador", Documento(e.CNPJ) + Im(e.InscMun)) + "</" + p.Prefixo + p.TagEnvio +
                     ">";
  }

  void TratarRetornoConsultaNFSeporRps(TNFSeWebserviceResponse& r) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    LerMensagensRetorno(raiz, r);
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    // The note may come inside ListaNfse or directly under the root; both forms are accepted.
    const TFiscXmlNode* comp = Filho(lista ? lista : raiz, "CompNfse");
    if (!comp) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    const TFiscXmlNode* nfse = Filho(comp, "NFSe");
    if (!nfse) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
    const TFiscXmlNode* dps = Filho(inf, "DPS");
    if (!inf || (dps && !Filho(dps, "infDPS"))) return;
    const TFiscXmlNode* infDps = Filho(dps, "infDPS");
    const std::string numero = Texto(inf, "nNFSe"), rps = Texto(infDps, "nDPS"), serie = Texto(infDps, "serie");
    auto& notas = FAOwner.NotasFiscais();
    TNotaFiscal* nota = !rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(numero);
    r.NumeroNota = numero;
    r.Data = DataHora(inf, "dhProc");
    r.NumeroRps = rps;
    r.SerieRps = serie;
    auto& res = r.Resumos().New();
    res.NumeroNota = numero;
    res.NumeroRps = rps;
    res.SerieRps = serie;
    TNotaFiscal& n = CarregarXmlNfse(nota, nfse->OuterXml());
    // This answer is searched as raw text, so the event element counts wherever it stands. The
    // status is set between loading and saving, because loading fills the note from the XML.
    if (r.ArquivoRetorno.find("<e101101>") != std::string::npos) n.NFSe().SituacaoNfse = snCancelado;
    SalvarXmlNfse(n);
    res.NomeArq = n.NomeArq;
  }

  // ---- NFS-e queries (range, rendered, taken) ----

  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r, TtpConsulta t) {
    const auto& i = r.InfConsultaNFSe();
    const auto& m = FConfigMsgDados;
    const TDocElement* el = &m.ConsultarNFSePorFaixa;
    std::string parte, emitente = "Prestador";
    if (t == tcPorFaixa || t == tcPorPeriodo) {
      // Metodo set here is read again by TratarRetorno and TratarRetornoConsultaNFSe to choose how
      // the answer is read, so it must be set before the message is sent.
      r.Metodo = tmConsultarNFSePorFaixa;
      const TNFSeParamsResponse p = Espacos(*el);
      const std::string ini = texto::SomenteNumeros(i.NumeroIniNFSe), fim = texto::SomenteNumeros(i.NumeroFinNFSe);
      std::string faixa = Tag(p.Prefixo2, "NumeroNfseInicial", ini);
      // For 10 to 10 only NumeroNfseInicial is sent, unless the setting asks for both; for 10 to
      // 20 both go. The comparison is made on the digits, so punctuation makes no difference.
      if (ini != fim || FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal)
        faixa += Tag(p.Prefixo2, "NumeroNfseFinal", fim);
      parte = Tag(p.Prefixo, "Faixa", faixa);
    } else {
      const bool tomado = t == tcServicoTomado;
      el = tomado ? &m.ConsultarNFSeServicoTomado : &m.ConsultarNFSeServicoPrestado;
      r.Metodo = tomado ? tmConsultarNFSeServicoTomado : tmConsultarNFSeServicoPrestado;
      // In the services-taken query the issuer is the one asking and goes as Consulente, which
      // leaves the name Prestador free for the filter by provider further down.
      if (tomado) emitente = "Consulente";
      const TNFSeParamsResponse p = Espacos(*el);
      const std::string num = texto::SomenteNumeros(i.NumeroIniNFSe);
      if (!num.empty()) parte += Tag(p.Prefixo, "NumeroNfse", num);
      const dfe::TDateTime zero{};
      // The period is sent only with both dates; one date alone is left out of the filter without
      // an error.
      if (i.DataInicial != zero && i.DataFinal != zero)
        parte += Tag(p.Prefixo, i.tpPeriodo == tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao",
                     Tag(p.Prefixo, "DataInicial", Data(i.DataInicial)) + Tag(p.Prefixo, "DataFinal", Data(i.DataFinal)));
      if (tomado && !i.CNPJPrestador.empty())
        parte += Tag(p.Prefixo, "Prestador", Documento(i.CNPJPrestador) + Im(i.IMPrestador));
      if (!i.CNPJTomador.empty()) parte += Tag(p.Prefixo, "Tomador", Documento(i.CNPJTomador) + Im(i.IMTomador));
      if (!i.CNPJInter.empty()) parte += Tag(p.Prefixo, "Intermediario", Documento(i.CNPJInter) + Im(i.IMInter));
    }
    // Computed again because el may have been switched to the rendered or taken query after its
    // initial value.
    const TNFSeParamsResponse p = Espacos(*el);
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    r.ArquivoEnvio = "<" + p.Prefixo + el->DocElemento + p.NameSpace + ">" +
                     Tag(p.Prefixo, emitente, Documento(e.CNPJ) + Im(e.InscMun)) + parte +
                     Tag(p.Prefixo, "Pagina", std::to_string(i.Pagina)) + "</" + p.Prefixo + el->DocElemento + ">";
  }

  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
    const TFiscXmlNode* lista = nullptr;
    dfe::TFiscXmlDocument d;
    if (r.Metodo == tmConsultarNFSePorFaixa) {
      const size_t a = r.ArquivoRetorno.find("<ListaNfse>");
      const size_t b = a == std::string::npos ? std::string::npos : r.ArquivoRetorno.find("</ListaNfse>", a);
      // The end position includes the 12 characters of "</ListaNfse>". In
      // "<R><ListaNfse>x</ListaNfse></R>" a is 3 and b is 15, so 15 + 12 - 3 = 24 characters are
      // kept, the element with both its tags. From here on the response holds this cut instead of
      // the full answer.
      std::string corte = b == std::string::npos ? std::string() : r.ArquivoRetorno.substr(a, b + 12 - a);
      corte = texto::Substituir(corte, "<Pagina>1</Pagina>", "");
      r.ArquivoRetorno = corte;
      if (corte.empty()) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      d.LoadFromXml(corte);
      const TFiscXmlNode* raiz = d.Root();
      LerMensagensRetorno(raiz, r);
      lista = raiz->LocalName() == "ListaNfse" ? raiz : Filho(raiz, "ListaNfse");
      if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      LerMensagensRetorno(lista, r);
    } else {
      d.LoadFromXml(r.ArquivoRetorno);
      const TFiscXmlNode* raiz = d.Root();
      LerMensagensRetorno(raiz, r);
      lista = Filho(raiz, "ListaNfse");
      // Only the rendered query insists on the list. The services-taken query goes on without it
      // and looks for CompNfse directly under the root.
      if (!lista && r.Metodo == tmConsultarNFSeServicoPrestado)
        return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      if (lista) LerMensagensRetorno(lista, r);
      else lista = raiz;
    }
    std::vector<const TFiscXmlNode*> comps;
    for (const TFiscXmlNode* c : lista->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") comps.push_back(c);
    if (comps.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    for (const TFiscXmlNode* c : comps) {
      if (!Filho(c, "NFSe")) break;
      // True makes a DPS without infDPS a failure here, unlike in the batch query. The first
      // failure ends the reading, and notes loaded before it stay.
      if (!LerCompNfse(c, r, true)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    }
  }

  // ---- link query ----

  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
    const auto& i = r.InfConsultaLinkNFSe();
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    // Each failed check returns before the message is built, so only the first problem is
    // reported. The RPS and date checks apply only without a note number.
    if (e.CNPJ.empty()) return (void)r.AdicionarErro("X130", "Emitente.CNPJ não informado.");
    if (e.InscMun.empty()) return (void)r.AdicionarErro("X129", "Emitente.InscMun não informada.");
    const dfe::TDateTime zero{};
    if (i.NumeroNFSe.empty()) {
      if (i.NumeroRps == 0 && i.Competencia == zero && i.DtEmissao == zero)
        return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
      if (i.NumeroRps != 0 && i.SerieRps.empty()) return (void)r.AdicionarErro("X103", "Série do Rps não informada.");
      if (i.NumeroRps != 0 && i.TipoRps.empty()) return (void)r.AdicionarErro("X104", "Tipo do Rps não informado.");
    }
    if (i.Pagina == 0) return (void)r.AdicionarErro("X132", "Página de retorno da consulta não informada.");
    GerarMsgDadosConsultaLinkNFSe(r, Espacos(FConfigMsgDados.ConsultarLinkNFSe));
  }

  void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r, const TNFSeParamsResponse& p) {
    const auto& i = r.InfConsultaLinkNFSe();
    const dfe::TDateTime zero{};
    std::string seletor;
    auto periodo = [](const char* tag, dfe::TDateTime a, dfe::TDateTime b) {
      return Tag("", tag, Tag("", "DataInicial", Data(a)) + Tag("", "DataFinal", Data(b)));
    };
    // The note number comes first, then the issue date, sent as both ends of the period, then the
    // competence.
    if (!i.NumeroNFSe.empty()) {
      seletor = Tag("", "NumeroNfse", texto::EscaparXml(i.NumeroNFSe));
    } else if (i.DtEmissao != zero) {
      seletor = periodo("PeriodoEmissao", i.DtEmissao, i.DtEmissao);
    } else if (i.Competencia != zero) {
      // The month's last day, or today while the month runs.
      const auto c = DecodeDateTime(i.Competencia);
      // A competence in December 2023 gives 2023-12-01 to 2023-12-31; for the month now running
      // the end is today, so that no future date is asked for.
      dfe::TDateTime fim = EncodeDateTime(c.year, c.month, DaysInMonth(c.year, c.month));
      const dfe::TDateTime hoje = DateOf(NowLocal());
      if (fim > hoje) fim = hoje;
      seletor = periodo("PeriodoCompetencia", EncodeDateTime(c.year, c.month, 1), fim);
    }
    // Issuer, selector and page stand directly under the root, without the Pedido that the 2.04
    // message has.
    r.ArquivoEnvio = "<ConsultarUrlNfseEnvio" + p.NameSpace + ">" + Emitente() + seletor +
                     Tag("", "Pagina", std::to_string(i.Pagina)) + "</ConsultarUrlNfseEnvio>";
  }

  void TratarRetornoConsultaLinkNFSe(TNFSeWebserviceResponse& r) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    const TFiscXmlNode* lista = Descendente(raiz, "ListaLinks");
    r.Sucesso = lista != nullptr;
    // Messages are read only without links, and the list name is given because this answer does
    // not use the batch's default name.
    if (!lista) return LerMensagensRetorno(raiz, r, "ListaMensagemRetorno");
    // The same reader as for ISSNet 2.04, told the element names of this layout: the note number,
    // the identification group, and the number and series in it.
    LerLinksISSNet(lista, r, {"nDFSe", "IdentificacaoDps", "NumDPS", "SerieDPS"});
  }

  // ---- cancellation event ----

  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
    // A reference, not a copy: the ID composed below is written back into the response's event.
    auto& p = r.InfEvento().pedRegEvento;
    if (p.chNFSe.empty()) return (void)r.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
    auto& cfg = FAOwner.ConfiguracoesNFSe();
    const std::string autor = texto::LetrasENumerosMaiusculas(cfg.Geral().Emitente.CNPJ);
    const std::string codigo = tpEventoToStr(p.tpEvento);
    // Key followed by the digits of the event code: with code "e101101" a key K gives "K101101",
    // and the Id attribute further down puts PRE in front. The full code, letter included, is used
    // as the element name.
    p.ID = p.chNFSe + texto::SomenteNumeros(codigo);
    const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
    std::string grupo;
    switch (p.tpEvento) {
      case teCancelamento:
      case teAnaliseParaCancelamento:
      case teRejeicaoPrestador:
      case teRejeicaoTomador:
      case teRejeicaoIntermediario:
        grupo = "<cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo>";
        break;
      case teCancelamentoSubstituicao: {
        char m[16];
        // Substitution writes its reason with two digits, so 1 goes out as 01, while the events
        // above write it as 1. It also carries the key of the note that takes the place of this
        // one.
        std::snprintf(m, sizeof m, "%02d", p.cMotivo);
        grupo = std::string("<cMotivo>") + m + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo><chSubstituta>" +
                esc(p.chSubstituta) + "</chSubstituta>";
        break;
      }
      // Other events have only their description; grupo stays empty.
      default: break;
    }
    namespace dt = dfe::FiscUtil::DateTime;
    // The offset is worked out for the issuer's state at the moment of the event, not at the
    // moment of sending.
    const std::string dh =
        dt::DateTimeToISOComFuso(p.dhEvento, dt::FusoHorarioDaUF(cfg.WebServices().UF(), p.dhEvento));
    // More than 13 characters means a CNPJ, which has 14; a CPF with its 11 takes the other tag.
    const std::string tagAutor = autor.size() > 13 ? "CNPJAutor" : "CPFAutor";
    const std::string pedido =
        "<pedRegEvento versao=\"" + FConfigWebServices.VersaoAtrib + "\"><infPedReg Id=\"PRE" + p.ID + "\"><tpAmb>" +
        std::to_string(p.tpAmb) + "</tpAmb><verAplic>" + esc(p.verAplic) + "</verAplic><dhEvento>" + dh +
        "</dhEvento>" + Tag("", tagAutor, esc(autor)) + "<chNFSe>" + esc(p.chNFSe) + "</chNFSe><" + codigo +
        "><xDesc>" + esc(tpEventoToDesc(p.tpEvento)) + "</xDesc>" + grupo + "</" + codigo +
        "></infPedReg></pedRegEvento>";
    r.ArquivoEnvio = SemQuebras("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CancelarNfseEnvio xmlns=\"" +
                                FConfigMsgDados.EnviarEvento.xmlns + "\">" + pedido + "</CancelarNfseEnvio>");
    // Key and file are kept before sending, so the request is on disk even if the call fails. The
    // file is named after the ID without its PRE prefix.
    FChave = p.chNFSe;
    r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio);
  }

  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    LerMensagensRetorno(raiz, r);
    // The event is looked for inside ListaEvento, then directly under the root in either spelling.
    // Messages were read before, so X211 may join the reason already given.
    const TFiscXmlNode* ev = Filho(Filho(raiz, "ListaEvento"), "evento");
    if (!ev) ev = Filho(raiz, "evento");
    if (!ev) ev = Filho(raiz, "Evento");
    if (!ev) return (void)r.AdicionarErro("X211", "Não foi retornado nenhum Evento.");
    // An event the vendor did not process is no success, though the answer
    // carries no message saying so.
    const TFiscXmlNode* inf = Filho(ev, "infEvento");
    if (!inf) {
      r.Sucesso = false;
      return;
    }
    r.idEvento = Atributo(inf, "Id");
    r.DataCanc = DataHora(inf, "dhProc");
    r.NumeroNota = Texto(inf, "nDFSe");
    // The processing date is the proof of the cancellation: without a dhProc that can be read the
    // event is no success, even if it has an Id and a note number.
    if (r.DataCanc > dfe::TDateTime{}) {
      r.Sucesso = true;
      r.Situacao = "Cancelado";
      // The file name is built from idEvento, so the Id must have been read by now; the whole
      // answer is saved, not just the event.
      r.PathNome = SalvarXmlCancelamento(r.idEvento + "-procCancNFSe", r.ArquivoRetorno);
    } else {
      r.Sucesso = false;
      r.Situacao.clear();
    }
  }
};

}  // namespace

// False means the provider is of another class and nothing was read. True means this reader took
// the answer; success or errors are to be looked up in r.
bool LerRetornoISSNetAPIPropria(IFiscNFSeXProvider& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto* i = dynamic_cast<TFiscNFSeProviderISSNetAPIPropria*>(&p);
  if (i) i->LerRetorno(s, r);
  return i != nullptr;
}

IFiscNFSeXProviderPtr CriarISSNetAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderISSNetAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
