// The SOAP and plain answers of the NFS-e web services: any bytes have their
// SOAP fault raised, their body cut out and the answer element found along
// the paths the providers use, through each transport; or are refused with
// the component's error. The length of the input picks the transport and
// the path (the seeds stay whole).
// fuzz-link: quinvo_nfse_component quinvo_nfse_provider
// fuzz-seeds: nfse/abrasf1/*/*/ws/*-soap.xml nfse/abrasf2/*/*/ws/*-soap.xml
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "nfse/provider/webservice.h"

namespace {

using namespace quinvo::nfse;

template <class Base>
class TTransporte : public Base {
 public:
  using Base::Base;
  std::string Tratar(const std::string& resposta, const std::vector<std::string>& caminho, bool externo) {
    this->UseOuterXml = externo;
    return this->ExtrairRetorno(resposta, caminho);
  }
};

const std::vector<std::string> kCaminhos[] = {
    {},
    {"RecepcionarLoteRpsResponse", "RecepcionarLoteRpsResult"},
    {"ConsultarNfsePorRpsResponse", "outputXML"},
    {"GerarNfseResponse", "return"},
    {"Body", "CancelarNfseResponse", "CancelarNfseResult"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFiscNFSeX* componente = new TFiscNFSeX();
  static auto* soap11 = new TTransporte<TFiscNFSeXWebserviceSoap11>(*componente, tmRecepcionar, "https://a.invalid");
  static auto* soap12 = new TTransporte<TFiscNFSeXWebserviceSoap12>(*componente, tmRecepcionar, "https://a.invalid");
  static auto* plano = new TTransporte<TFiscNFSeXWebserviceNoSoap>(*componente, tmRecepcionar, "https://a.invalid");
  const std::string resposta(reinterpret_cast<const char*>(data), size);
  const auto& caminho = kCaminhos[(size / 4) % (sizeof kCaminhos / sizeof kCaminhos[0])];
  const bool externo = (size / 20) & 1;
  try {
    switch (size % 4) {
      case 0: (void)soap11->Tratar(resposta, caminho, externo); break;
      case 1: (void)soap12->Tratar(resposta, caminho, externo); break;
      case 2: (void)plano->Tratar(resposta, caminho, externo); break;
      default:
        TFiscNFSeXWebservice::VerificarFalhaSoap(resposta);
        (void)soap11->ExtrairBody(resposta);
        break;
    }
  } catch (const quinvo::Exception&) {
  }
  return 0;
}
