// ISSDSF and ISSCampinas 2.03: ABRASF 2 providers. The ABRASF 2 Rps without
// its namespace declaration, Discriminacao and CodigoMunicipio at their
// second place in Servico, Campinas's rates with two places; read by the
// ABRASF 2 reader; their SOAP 1.1 clients put each message raw inside its
// "nfse:" operation, with no SOAP action. ISSDSF's messages keep ABRASF's
// namespace but their roots do not declare it; every Campinas message is
// without one.
#include "nfse/providers/issDSF203.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/webservice.h"
#include "nfse/providers/own_layout.h"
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

}  // namespace

void TFiscNFSeProviderISSDSF203::Configuracao() {
  TFiscNFSeProviderABRASFv2::Configuracao();
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.03";
  FConfigWebServices.AtribVerLote = "versao";
  auto& a = FConfigAssinar;
  a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe =
          a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSDSF203::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSDSF203>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSDSF203::CriarLeitorXml(TNFSe& nfse) {
  auto r = std::make_unique<TNFSeR_ISSDSF203>(nfse, *this);
  ConfigurarLeitor(*r);
  return r;
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSDSF203::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceISSDSF203>(FAOwner, m, url, "POST", "text/xml");
}

namespace {
// The ABRASF 2 parts of a message without the root's namespace declaration.
TNFSeParamsResponse SemNameSpace(const TNFSeParamsResponse& p) {
  TNFSeParamsResponse q = p;
  q.NameSpace.clear();
  return q;
}
}  // namespace

void TFiscNFSeProviderISSDSF203::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosEmitir(r, SemNameSpace(p));
}
void TFiscNFSeProviderISSDSF203::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                              const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(r, SemNameSpace(p));
}
void TFiscNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                 const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(r, SemNameSpace(p));
}
void TFiscNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r,
                                                                   const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporFaixa(r, SemNameSpace(p));
}
void TFiscNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                                          const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoPrestado(r, SemNameSpace(p));
}
void TFiscNFSeProviderISSDSF203::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                                                        const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoTomado(r, SemNameSpace(p));
}
// The cancellation's request leaves out its own declaration too.
void TFiscNFSeProviderISSDSF203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p) {
  TNFSeParamsResponse q = SemNameSpace(p);
  q.NameSpace2.clear();
  TFiscNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(r, q);
}
void TFiscNFSeProviderISSDSF203::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                            const TNFSeParamsResponse& p) {
  TFiscNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(r, SemNameSpace(p));
}

void TFiscNFSeProviderISSCampinas203::Configuracao() {
  TFiscNFSeProviderABRASFv2::Configuracao();
  FConfigGeral.QuebradeLinha = "\\s\\n";
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.03";
  auto& a = FConfigAssinar;
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa =
      a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsSubstituirNFSe =
          a.SubstituirNFSe = true;
  SetXmlNameSpace("");
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSCampinas203::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSCampinas203>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSCampinas203::CriarLeitorXml(TNFSe& nfse) {
  auto r = std::make_unique<TNFSeR_ISSCampinas203>(nfse, *this);
  ConfigurarLeitor(*r);
  return r;
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSCampinas203::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceISSCampinas203>(FAOwner, m, url, "POST", "text/xml");
}

}  // namespace quinvo::nfse::provedores
