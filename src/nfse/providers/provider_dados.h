#pragma once
// The generic provider and web service that read the rows of
// provider_data.h, and the answer-cleaning steps they share.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_data.h"

namespace quinvo::nfse::provedores {

// The ABRASF 2 web-service namespace (also the prefix of its SOAPActions).
inline constexpr const char* kNameSpaceWSABRASFv2 = "http://nfse.abrasf.org.br";

// The cleaning chain of a row over an answer; `body` is the transport's
// Body step. Raises std::invalid_argument for an unknown step.
std::string Limpar(std::string_view cadeia, const std::string& resposta,
                   const std::function<std::string(const std::string&)>& body);

// One operation line of a web-service row.
struct TOperacao {
  std::string servico, elemento, acao;
  std::vector<std::string> respostas;
  std::string forma{}, metodo{}, caminho{}, mime{}, namespaces{};
  std::string filhos{}, sufixo{};  // in place of the row's, when given
};
// Letters, digits and "-._~" kept, every other byte as %XX.
std::string CodificarUrl(std::string_view s);
std::vector<TOperacao> LerOperacoes(std::string_view texto);

// The values the placeholders of a row take in the environment in use.
struct TContextoRow {
  std::string NameSpace, XMLNameSpace, SoapAction;
  bool producao = false;  // {amb:<production>|<homologation>} takes the first
  std::string ProdXMLNameSpace{};  // {ProdXMLNameSpace}: production's, whatever the environment
  // {Param:<key>}: the value of a key of the municipality's Params.
  const TFiscNFSeXConfigParams* params = nullptr;
};
// The city's alias at the vendor ({AliasCidade}): "teste" in homologation,
// else the municipality's parameter AliasCidade (a host name's characters).
std::string LerAliasCidade(const TContextoRow& c);
// The service namespace of the environment in use ({NameSpace}).
std::string MontarURL(const TContextoRow& c);
std::string Preencher(std::string_view modelo, const TContextoRow& c, const std::string& op = {},
                      const std::string& acao = {});

// The request body of a row for one operation.
std::string MontarCorpo(const TWebserviceDados& w, const TOperacao& op, const TContextoRow& c,
                        const std::string& cabecalho, const std::string& dados, const std::string& sufixo = {});

// What the hooks see of a provider built from its rows (of the ABRASF 1
// or ABRASF 2 family).
class TFiscNFSeProviderDados {
 public:
  virtual ~TFiscNFSeProviderDados() = default;
  virtual IFiscNFSeX& Owner() = 0;
  virtual TMetodo Metodo(TServicoNFSe s) = 0;
  // The base's reader of the answer's message list.
  virtual void LerMensagensRetornoABRASF(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) = 0;
  // The same over a list and entries of other names.
  // (The rows' providers give these three; a class of its own over another
  // base has none.)
  virtual void LerMensagensRetornoLista(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                        const std::string& lista, const std::string& mensagem) {
    throw std::logic_error("leitor de mensagens ABRASF indisponível");
  }
  // The ABRASF 2 base's reading of a CompNfse's cancellation and
  // substitution groups ("Nota Cancelada", "Nota Substituida").
  virtual void LerCancelamentoESubstituicao(const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
    throw std::logic_error("leitor de cancelamento ABRASF 2 indisponível");
  }
  // The ABRASF 1 base's reading of one NFS-e of an answer (summary, numbers,
  // the note found and stored); false when it holds no InfNfse.
  virtual bool LerCompNfseABRASFv1(const dfe::TFiscXmlNode* nfse, const dfe::TFiscXmlNode* comp,
                                   TNFSeWebserviceResponse& r, bool porLote) {
    throw std::logic_error("leitor de NFS-e ABRASF 1 indisponível");
  }
  // A date and time of an answer in the ABRASF 2 provider's date-time
  // format (the one its cancellations are read in).
  virtual dfe::TDateTime LerDataHoraABRASF(const dfe::TFiscXmlNode* n, std::string_view nome) {
    throw std::logic_error("leitor de datas ABRASF 2 indisponível");
  }
  virtual TNotaFiscal& CarregarNfse(TNotaFiscal* nota, const std::string& xml) = 0;
  virtual void SalvarNfse(TNotaFiscal& nota) = 0;
  // One RPS converted, signed when asked, stored and wrapped for a list,
  // under the prefixes of the message `e`.
  virtual std::string PrepararRpsDe(TNotaFiscal& nota, bool assinar, const TDocElement& e,
                                    TNFSeWebserviceResponse& r) {
    throw std::logic_error("RPS ABRASF indisponível");
  }
  // The answer reader of a service on r.ArquivoRetorno (the workflow's last
  // step; the fuzz target drives it directly).
  virtual void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) = 0;
};

// The settings a "Configuracao" delta ("key=value") reaches in any provider:
// the switches, versions, message elements, schema files and signatures.
struct TAjustaveis {
  TConfigGeral& geral;
  TConfigAssinar& assinar;
  TConfigMsgDados& msgDados;
  TConfigWebServices& webServices;
  TConfigSchemas& schemas;
  std::function<void(const std::string&)> nomeXSD;  // the provider's schema name
};
// One delta applied; false for a key these settings do not know. Raises
// std::logic_error for an unknown signature name.
bool AplicarAjusteComum(const TAjustaveis& a, std::string_view k, std::string_view v);

// A provider of a class built as data, configured; null for another class.
IFiscNFSeXProviderPtr CriarProvedor(std::string_view classe, IFiscNFSeX& owner);
// A provider of the national DPS over a vendor's own API, by its class; null
// for another class.
IFiscNFSeXProviderPtr CriarProvedorApiPropria(std::string_view classe, IFiscNFSeX& owner);
// ISSDigital's own API over the national provider (a class of its own).
IFiscNFSeXProviderPtr CriarISSDigitalAPIPropria(IFiscNFSeX& owner);
// The classes CriarProvedorApiPropria makes (for the tests and the fuzz target).
std::vector<std::string_view> ClassesApiPropria();
// Every provider row (for the tests and the fuzz target).
std::vector<const TProvedorDados*> TodosProvedores();
std::vector<const TWebserviceDados*> TodosWebservices();

// The web service of a row for a provider of a class of its own (the
// row's transport; the environment's namespaces and the Params of `p`).
std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceDaLinha(const TWebserviceDados& w, IFiscNFSeX& o,
                                                            IFiscNFSeXProvider& p, TMetodo m,
                                                            const std::string& url);

}  // namespace quinvo::nfse::provedores
