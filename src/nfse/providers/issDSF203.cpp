// ISSDSF and ISSCampinas 2.03 (hooks.h): the ABRASF 2 Rps without its
// namespace declaration, Discriminacao and CodigoMunicipio at their second
// place in Servico, Campinas's rates with two places; read by the ABRASF 2
// reader; their SOAP 1.1 clients put each message raw inside its "nfse:"
// operation, with no SOAP action.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/providers/hooks.h"
#include "nfse/provider/webservice.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

class TNFSeW_ISSDSF203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ISSDSF203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) { TNFSeW_ISSDSF203::Configuracao(); }
  // The ABRASF 2 settings, then the layout's own.
  void Configuracao() override {
    TNFSeW_ABRASFv2::Configuracao();
    GerarNSRps = false;
    NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
    NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
  }
};

class TNFSeW_ISSCampinas203 : public TNFSeW_ISSDSF203 {
 public:
  TNFSeW_ISSCampinas203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ISSDSF203(n, p) {
    TNFSeW_ISSCampinas203::Configuracao();
  }
  // ISSDSF's settings and the rates always with two places.
  void Configuracao() override {
    TNFSeW_ISSDSF203::Configuracao();
    FormatoAliq = dfe::tcDe2;
  }
};

// Both 2.03 layouts' documents read as the ABRASF 2 ones.
class TNFSeR_ISSDSF203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_ISSCampinas203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TFiscNFSeXWebserviceISSDSF203 : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string&, const std::string& m) override {
    return Operar("RecepcionarLoteRps", m, "EnviarLoteRpsResposta");
  }
  std::string RecepcionarSincrono(const std::string&, const std::string& m) override {
    return Operar("RecepcionarLoteRpsSincrono", m, "EnviarLoteRpsSincronoResposta");
  }
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    return Operar("GerarNfse", m, "GerarNfseResposta");
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    return Operar("ConsultarLoteRps", m, "ConsultarLoteRpsResposta");
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Operar("ConsultarNfsePorRps", m, "ConsultarNfseRpsResposta");
  }
  std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override {
    return Operar("ConsultarNfseFaixa", m, "ConsultarNfseFaixaResposta");
  }
  std::string ConsultarNFSeServicoPrestado(const std::string&, const std::string& m) override {
    return Operar("ConsultarNfseServicoPrestado", m, "ConsultarNfseServicoPrestadoResposta");
  }
  std::string ConsultarNFSeServicoTomado(const std::string&, const std::string& m) override {
    return Operar("ConsultarNfseServicoTomado", m, "ConsultarNfseServicoTomadoResposta");
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Operar("CancelarNfse", m, "CancelarNfseResposta");
  }
  std::string SubstituirNFSe(const std::string&, const std::string& m) override {
    return Operar("SubstituirNfse", m, "SubstituirNfseResposta");
  }

  // The answer mended: its five named entities kept, every other "&"
  // escaped, NUL, vertical tab and form feed removed.
  static std::string LimparXML(const std::string& x) {
    static constexpr std::pair<const char*, const char*> kMarcas[] = {
        {"&amp;", "\x01"}, {"&lt;", "\x02"}, {"&gt;", "\x03"}, {"&apos;", "\x04"}, {"&quot;", "\x05"}};
    std::string s = x;
    for (const auto& [entidade, marca] : kMarcas) s = dfe::texto::Substituir(s, entidade, marca);
    s = dfe::texto::Substituir(s, "&", "&amp;");
    for (const auto& [entidade, marca] : kMarcas) s = dfe::texto::Substituir(s, marca, entidade);
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\0' || c == '\v' || c == '\f'; }), s.end());
    return s;
  }

 protected:
  // LimparXML, the text as UTF-8 under its own declaration, without it, the
  // body's content, its entities decoded, every "&" escaped, the standard
  // prefixes removed.
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return Limpar("Utf8Declaration,Declaration,Body,Entities,Replace:&=>&amp;,Prefixes", LimparXML(aXML),
                  [this](const std::string& s) { return ExtrairBody(s); });
  }

  std::string Operar(const std::string& operacao, const std::string& msg, const std::string& resposta) {
    FPMsgOrig = msg;
    const std::string op = "nfse:" + operacao;
    return Executar({}, "<" + op + ">" + msg + "</" + op + ">", {resposta},
                    {"xmlns:nfse=\"" + std::string(kNameSpaceWSABRASFv2) + "\""});
  }
};

// ISSDSF's services, the answer treated only by the UTF-8, declaration,
// body and prefix steps.
class TFiscNFSeXWebserviceISSCampinas203 : public TFiscNFSeXWebserviceISSDSF203 {
 public:
  using TFiscNFSeXWebserviceISSDSF203::TFiscNFSeXWebserviceISSDSF203;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return Limpar("Utf8Declaration,Declaration,Body,Prefixes", aXML,
                  [this](const std::string& s) { return ExtrairBody(s); });
  }
};

template <class W>
std::unique_ptr<TFiscNFSeXWebservice> Webservice(IFiscNFSeX& o, TMetodo m, const std::string& url) {
  return std::make_unique<W>(o, m, url, "POST", "text/xml");
}

template <class W>
std::unique_ptr<TNFSeWClass> Gerador(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<W>(n, p);
}
template <class R>
std::unique_ptr<TNFSeRClass> Leitor(TNFSe& n, IFiscNFSeXProvider& p) {
  auto r = std::make_unique<R>(n, p);
  if (const auto* v2 = dynamic_cast<const TFiscNFSeProviderABRASFv2*>(&p)) v2->ConfigurarLeitor(*r);
  return r;
}

}  // namespace

const TGanchos kGanchosISSDSF203{.gerador = &Gerador<TNFSeW_ISSDSF203>,
                                 .leitor = &Leitor<TNFSeR_ISSDSF203>,
                                 .webservice = &Webservice<TFiscNFSeXWebserviceISSDSF203>};
const TGanchos kGanchosISSCampinas203{.gerador = &Gerador<TNFSeW_ISSCampinas203>,
                                      .leitor = &Leitor<TNFSeR_ISSCampinas203>,
                                      .webservice = &Webservice<TFiscNFSeXWebserviceISSCampinas203>};

}  // namespace quinvo::nfse::provedores
