// The answers of the NFS-e providers with layouts of their own: any bytes go
// through São Paulo's answer cleaning (SOAP body, entities, declaration) and
// answer path, then its answer readers of every service, and its RPS / NFS-e
// reader; the same bytes through ISSLencois's readers of the emission and
// the cancellation and its "Nota" reader, and ISSCambe's readers of the
// emission and the query and its mirror reader, and the DSF family's (ISSDSF,
// ISSCampinas) readers of its six returns and its Nota / RPS reader, and
// Barueri's answer readers (the returned file's lines and codes, and the
// query of the services taken, included) and its text / XML reader, and
// IPM's normalisation of the answer, its readers of every service and its
// "nfse" reader, and the same of IPM 2.04 (its CompNfse with "item"), and
// Infisc's readers of its four answers and its "NFS-e" reader, and ISSMap's
// readers of the issue, the RPS query, the link and the cancellation and its
// NOTA and RPS readers. IPM 2.04's issue is read in each sending mode and its
// note query by range and of the services rendered.
// They raise or report what they cannot read.
// fuzz-link: quinvo_nfse_component quinvo_nfse_providers quinvo_nfse_provider quinvo_crypto
// fuzz-seeds: nfse-providers/isssaopaulo/requests/*-soap.xml
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "nfse/component/fisc_nfsex.h"
#include "platform/crypto/encoding.h"
#include "nfse/providers/issBarueri.h"
#include "nfse/providers/issCambe.h"
#include "nfse/providers/issDSF.h"
#include "nfse/providers/issLencois.h"
#include "nfse/providers/issSaoPaulo.h"
#include "nfse/providers/infisc.h"
#include "nfse/providers/ipm.h"
#include "nfse/providers/issMap.h"

namespace {

using namespace quinvo::nfse;

class TWebserviceFuzz : public TFiscNFSeXWebserviceISSSaoPaulo {
 public:
  using TFiscNFSeXWebserviceISSSaoPaulo::TFiscNFSeXWebserviceISSSaoPaulo;
  std::string Selecionar(const std::string& resposta, const char* resultado) {
    return ExtrairRetorno(resposta, {"RetornoXML", resultado});
  }
};

class TSaoPauloFuzz : public TFiscNFSeProviderISSSaoPaulo {
 public:
  using TFiscNFSeProviderISSSaoPaulo::TFiscNFSeProviderISSSaoPaulo;
  using TFiscNFSeProviderISSSaoPaulo::TratarRetorno;
};

class TIpmFuzz : public TFiscNFSeProviderIPM {
 public:
  using TFiscNFSeProviderIPM::TFiscNFSeProviderIPM;
  using TFiscNFSeProviderIPM::TratarRetorno;
};

class TInfiscFuzz : public TFiscNFSeProviderInfisc {
 public:
  using TFiscNFSeProviderInfisc::TFiscNFSeProviderInfisc;
  using TFiscNFSeProviderInfisc::TratarRetorno;
};

class TISSMapFuzz : public TFiscNFSeProviderISSMap {
 public:
  using TFiscNFSeProviderISSMap::TFiscNFSeProviderISSMap;
  using TFiscNFSeProviderISSMap::TratarRetorno;
};

class TIpm204Fuzz : public TFiscNFSeProviderIPM204 {
 public:
  using TFiscNFSeProviderIPM204::TFiscNFSeProviderIPM204;
  using TFiscNFSeProviderIPM204::TratarRetorno;
};

class TBarueriFuzz : public TFiscNFSeProviderISSBarueri {
 public:
  using TFiscNFSeProviderISSBarueri::TFiscNFSeProviderISSBarueri;
  using TFiscNFSeProviderISSBarueri::TratarRetorno;
};

class TCambeFuzz : public TFiscNFSeProviderISSCambe {
 public:
  using TFiscNFSeProviderISSCambe::TFiscNFSeProviderISSCambe;
  using TFiscNFSeProviderISSCambe::TratarRetorno;
};

constexpr std::size_t kMaximo = 1 << 20;

constexpr TServicoNFSe kServicos[] = {TServicoNFSe::Emitir, TServicoNFSe::ConsultaSituacao,
                                      TServicoNFSe::ConsultaLoteRps, TServicoNFSe::ConsultaNFSeporRps,
                                      TServicoNFSe::ConsultaNFSe, TServicoNFSe::CancelaNFSe};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximo) return 0;
  static TFiscNFSeX* componente = [] {
    auto* c = new TFiscNFSeX();
    c->Configuracoes().Geral().Salvar = false;
    c->Configuracoes().Arquivos().Salvar = false;
    return c;
  }();
  static auto provedor = [] {
    auto p = std::make_shared<TSaoPauloFuzz>(*componente);
    p->Configuracao();
    return p;
  }();
  static auto* ws = new TWebserviceFuzz(*componente, tmConsultarLote, "https://a.invalid");
  const std::string entrada(reinterpret_cast<const char*>(data), size);
  std::string resposta = entrada;
  try {
    resposta = ws->Selecionar(entrada, size % 2 ? "RetornoConsulta" : "RetornoEnvioLoteRPS");
  } catch (const quinvo::Exception&) {
  }
  auto& w = componente->WebService();
  for (TServicoNFSe s : kServicos) {
    TNFSeWebserviceResponse& r = provedor->Resposta(s);
    r.Erros().Clear();
    r.Alertas().Clear();
    r.ArquivoRetorno = s == TServicoNFSe::CancelaNFSe ? entrada : resposta;
    provedor->TratarRetorno(s, r);
    componente->NotasFiscais().Clear();
  }
  (void)w;
  TNFSe nota;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  try {
    provedor->LerXML(resposta, nota, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static auto lencois = [] {
    auto p = std::make_shared<TFiscNFSeProviderISSLencois>(*componente);
    p->Configuracao();
    return p;
  }();
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::CancelaNFSe}) {
    TNFSeWebserviceResponse& r = lencois->Resposta(s);
    r.Erros().Clear();
    r.ArquivoRetorno = entrada;
    lencois->TratarRetorno(s, r);
    componente->NotasFiscais().Clear();
  }
  TNFSe outra;
  try {
    lencois->LerXML(entrada, outra, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static auto cambe = [] {
    auto p = std::make_shared<TCambeFuzz>(*componente);
    p->Configuracao();
    return p;
  }();
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaNFSe}) {
    TNFSeWebserviceResponse& r = cambe->Resposta(s);
    r.Erros().Clear();
    r.ArquivoRetorno = entrada;
    cambe->TratarRetorno(s, r);
    componente->NotasFiscais().Clear();
  }
  TNFSe espelho;
  try {
    cambe->LerXML(entrada, espelho, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static IFiscNFSeXProviderPtr dsf[] = {provedores::CriarFamiliaDSF(*componente, "TFiscNFSeProviderISSDSF"),
                                        provedores::CriarFamiliaDSF(*componente, "TFiscNFSeProviderISSCampinas")};
  for (const auto& p : dsf) {
    auto& d = static_cast<TFiscNFSeProviderISSDSF&>(*p);
    for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaLoteRps, TServicoNFSe::ConsultaNFSeporRps,
                           TServicoNFSe::ConsultaNFSe, TServicoNFSe::CancelaNFSe, TServicoNFSe::ConsultarSeqRps}) {
      TNFSeWebserviceResponse& r = d.Resposta(s);
      r.Erros().Clear();
      r.Alertas().Clear();
      r.Resumos().Clear();
      r.ArquivoRetorno = entrada;
      d.TratarRetorno(s, r);
      componente->NotasFiscais().Clear();
    }
    TNFSe lida;
    try {
      d.LerXML(entrada, lida, tipo, tratado);
    } catch (const quinvo::Exception&) {
    }
  }
  static auto barueri = [] {
    auto p = std::make_shared<TBarueriFuzz>(*componente);
    p->Configuracao();
    // The NFS-e fetched after an imported file: a closed loopback port.
    p->ConfigWebServices().Homologacao.LinkURL = p->ConfigWebServices().Producao.LinkURL =
        "http://127.0.0.1:1/nfe/xmlNFe.ashx";
    return p;
  }();
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaSituacao, TServicoNFSe::ConsultaLoteRps,
                         TServicoNFSe::CancelaNFSe}) {
    TNFSeWebserviceResponse& r = barueri->Resposta(s);
    r.Erros().Clear();
    // The returned file travels as Base64: the bytes are also tried as one.
    r.ArquivoRetorno = s == TServicoNFSe::ConsultaLoteRps && size % 3 == 0
                           ? "<a><ArquivoRPSBase64>" + quinvo::crypto::Base64Encode(entrada) + "</ArquivoRPSBase64></a>"
                           : entrada;
    barueri->TratarRetorno(s, r);
    componente->NotasFiscais().Clear();
  }
  // The query of the services taken, the one NFS-e query Barueri answers.
  {
    auto& consulta = componente->WebService().ConsultaNFSe;
    const auto metodo = consulta.Metodo;
    consulta.Metodo = tmConsultarNFSeServicoTomado;
    TNFSeWebserviceResponse& r = barueri->Resposta(TServicoNFSe::ConsultaNFSe);
    r.Erros().Clear();
    r.ArquivoRetorno = entrada;
    barueri->TratarRetorno(TServicoNFSe::ConsultaNFSe, r);
    consulta.Metodo = metodo;
    componente->NotasFiscais().Clear();
  }
  (void)barueri::CodigosDaLinha(entrada);
  TNFSe arquivo;
  try {
    barueri->LerXML(entrada, arquivo, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static auto provIpm = [] {
    auto p = std::make_shared<TIpmFuzz>(*componente);
    p->Configuracao();
    return p;
  }();
  std::string normalizada;
  try {
    normalizada = ipm::NormalizarResposta(entrada);
  } catch (const quinvo::Exception&) {
  }
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaLoteRps, TServicoNFSe::ConsultaNFSeporRps,
                         TServicoNFSe::ConsultaNFSe, TServicoNFSe::CancelaNFSe, TServicoNFSe::ObterDANFSE}) {
    TNFSeWebserviceResponse& r = provIpm->Resposta(s);
    r.Erros().Clear();
    r.Alertas().Clear();
    r.Resumos().Clear();
    r.ArquivoRetorno = normalizada;
    // A list whose notes cannot be read raises to the caller, as the
    // component's services let it.
    try {
      provIpm->TratarRetorno(s, r);
    } catch (const quinvo::Exception&) {
    }
    componente->NotasFiscais().Clear();
  }
  TNFSe nfseIpm;
  try {
    provIpm->LerXML(entrada, nfseIpm, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static auto prov204 = [] {
    auto p = std::make_shared<TIpm204Fuzz>(*componente);
    p->Configuracao();
    return p;
  }();
  try {
    normalizada = ipm::NormalizarResposta204(entrada);
  } catch (const quinvo::Exception&) {
  }
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaLoteRps, TServicoNFSe::ConsultaNFSe,
                         TServicoNFSe::ObterDANFSE}) {
    TNFSeWebserviceResponse& r = prov204->Resposta(s);
    r.Erros().Clear();
    r.ArquivoRetorno = normalizada;
    prov204->TratarRetorno(s, r);
    componente->NotasFiscais().Clear();
  }
  // IPM 2.04's own readers: the issue of a synchronous batch or of one RPS
  // (its list of notes), and the queries by range and of the services
  // rendered, which the ABRASF base does not read.
  {
    auto& w = componente->WebService();
    const TmodoEnvio modo = w.Emite.ModoEnvio;
    for (TmodoEnvio m : {meLoteSincrono, meUnitario, meLoteAssincrono}) {
      w.Emite.ModoEnvio = m;
      w.Emite.Erros().Clear();
      w.Emite.ArquivoRetorno = normalizada;
      prov204->TratarRetorno(TServicoNFSe::Emitir, w.Emite);
      componente->NotasFiscais().Clear();
    }
    w.Emite.ModoEnvio = modo;
    const TMetodo metodo = w.ConsultaNFSe.Metodo;
    for (TMetodo m : {tmConsultarNFSePorFaixa, tmConsultarNFSeServicoPrestado}) {
      w.ConsultaNFSe.Metodo = m;
      w.ConsultaNFSe.Erros().Clear();
      w.ConsultaNFSe.ArquivoRetorno = normalizada;
      prov204->TratarRetorno(TServicoNFSe::ConsultaNFSe, w.ConsultaNFSe);
      componente->NotasFiscais().Clear();
    }
    w.ConsultaNFSe.Metodo = metodo;
  }
  TNFSe nfse204;
  try {
    prov204->LerXML(entrada, nfse204, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static auto infisc = [] {
    auto p = std::make_shared<TInfiscFuzz>(*componente);
    p->Configuracao();
    return p;
  }();
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaLoteRps, TServicoNFSe::ConsultaNFSe,
                         TServicoNFSe::CancelaNFSe}) {
    TNFSeWebserviceResponse& r = infisc->Resposta(s);
    r.Erros().Clear();
    r.Alertas().Clear();
    r.Resumos().Clear();
    r.ArquivoRetorno = entrada;
    infisc->TratarRetorno(s, r);
    componente->NotasFiscais().Clear();
  }
  TNFSe nfseInfisc;
  try {
    infisc->LerXML(entrada, nfseInfisc, tipo, tratado);
  } catch (const quinvo::Exception&) {
  }
  static auto issmap = [] {
    auto p = std::make_shared<TISSMapFuzz>(*componente);
    p->Configuracao();
    return p;
  }();
  // Every answer ISSMap reads: the issue, the RPS query, the link and the
  // cancellation.
  for (TServicoNFSe s : {TServicoNFSe::Emitir, TServicoNFSe::ConsultaNFSeporRps, TServicoNFSe::ConsultaLinkNFSe,
                         TServicoNFSe::CancelaNFSe}) {
    TNFSeWebserviceResponse& rm = issmap->Resposta(s);
    rm.Erros().Clear();
    rm.ArquivoRetorno = entrada;
    issmap->TratarRetorno(s, rm);
    componente->NotasFiscais().Clear();
  }
  TNFSe nfseMap;
  try {
    issmap->LerXML(entrada, nfseMap, tipo, tratado);
  } catch (const quinvo::Exception&) {
  } catch (const std::exception&) {
    // The date decoder's conversion error of an unreadable date.
  }
  return 0;
}
