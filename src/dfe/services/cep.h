#pragma once
// Address lookup by postal code (CEP). TFiscCEP fronts the providers; the
// program itself uses ViaCEP through ConsultarCEP / PreencherEnderecoPorCEP.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/net/http_client.h"

namespace quinvo::dfe {

class EFiscCEPException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

struct TFiscCEPEndereco {
  std::string CEP, Tipo_Logradouro, Logradouro, Complemento, Bairro, Municipio, UF, IBGE_Municipio;
  std::string Altitude, Latitude, Longitude;
  std::string IBGE_UF() const { return IBGE_Municipio.substr(0, 2); }
};

class TFiscCEPEnderecos {
 public:
  TFiscCEPEndereco& New() {
    FItems.push_back(std::make_unique<TFiscCEPEndereco>());
    return *FItems.back();
  }
  void Add(std::unique_ptr<TFiscCEPEndereco> e) { FItems.push_back(std::move(e)); }
  size_t Count() const { return FItems.size(); }
  void Clear() { FItems.clear(); }
  TFiscCEPEndereco& Objects(size_t i);  // std::out_of_range outside the list

 private:
  std::vector<std::unique_ptr<TFiscCEPEndereco>> FItems;
};

enum TFiscCEPWebService {
  wsNenhum, wsBuscarCep, wsCepLivre, wsRepublicaVirtual, wsBases4you, wsRNSolucoes, wsKingHost, wsByJG,
  wsCorreios, wsDevMedia, wsViaCep, wsCorreiosSIGEP, wsCepAberto, wsWSCep, wsOpenCep, wsBrasilAPI, wsCepAwesomeAPI
};

class TFiscCEP;

class TFiscCEPWSClass {
 public:
  explicit TFiscCEPWSClass(TFiscCEP* AOwner) : FOwner(AOwner) {}
  virtual ~TFiscCEPWSClass() = default;
  virtual std::string ClassName() const { return "TFiscCEPWSClass"; }
  virtual void BuscarPorCEP(const std::string& ACEP);
  virtual void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                                   const std::string& ALogradouro, const std::string& AUF, const std::string& ABairro);
  std::string URL;

 protected:
  void TestarChave() const;
  void TestarUsuario() const;
  std::string Get(const std::string& url, const std::vector<std::string>& headers = {});
  std::string Post(const std::string& url, const std::string& body, const std::vector<std::string>& headers);
  void BuscaEfetuada();
  TFiscCEP* FOwner;
};

class TFiscCEP {
 public:
  TFiscCEP();
  ~TFiscCEP();
  TFiscCEPWebService WebService() const { return FWebService; }
  void SetWebService(TFiscCEPWebService v);
  std::string URL() const { return FProvider->URL; }
  TFiscCEPEnderecos& Enderecos() { return FEnderecos; }
  std::string ChaveAcesso, Usuario, Senha;
  bool PesquisarIBGE = true;
  std::string IBGEHost;  // IBGE service for PesquisarIBGE (empty: its default)
  std::function<void(TFiscCEPWSClass&)> OnBuscaEfetuada;
  net::Proxy Proxy;
  long TimeOut = 15000;  // ms
  // The transport of the lookups; empty: the program's HTTP client (whose
  // cap bounds every answer).
  std::function<net::HttpResponse(const net::HttpRequest&)> Transporte;

  int BuscarPorCEP(const std::string& ACEP);
  int BuscarPorLogradouro(const std::string& ACidade, const std::string& ATipo_Logradouro,
                          const std::string& ALogradouro, const std::string& AUF, const std::string& ABairro);
  TFiscCEPWSClass& Provedor() { return *FProvider; }

 private:
  TFiscCEPWebService FWebService = wsNenhum;
  std::unique_ptr<TFiscCEPWSClass> FProvider;
  TFiscCEPEnderecos FEnderecos;
};

// Base addresses of the providers (settings).
std::string& ViaCEPURL();        // ".../ws/"
std::string& OpenCEPURL();       // ends with the API version path
std::string& BrasilAPIURL();     // ends with the API version path
std::string& CepAwesomeURL();    // ends with "/json/"
std::string& CepAbertoURL();     // the API root, with "cep?" / "address?" after it
std::string& BuscarCepURL();     // answers "?cep=..." queries
std::string& CepLivreURL();      // "cep/<key>/<cep>/csv" after it
std::string& RepublicaVirtualURL();
std::string& KingHostURL();
std::string& DevMediaURL();
std::string& WSCepURL();         // holds two "%s": the key and the digits
std::string& ByJGURL();
std::string& Bases4youURL();
std::string& RNSolucoesURL();    // with its fixed type query
std::string& CorreiosSIGEPURL(); // ".../SigepMasterJPA/AtendeClienteService/AtendeCliente?wsdl"

// Turns the HTML entities the providers send back into characters.
std::string DecodificarEntidadesCEP(std::string s);

struct TEnderecoCEP {
  std::string CEP, Logradouro, Bairro, Municipio, UF, CodigoMunicipio;
};

std::string ApenasDigitos(const std::string& s);
// Raises "CEP inválido." unless 8 digits; false when nothing was found.
bool ConsultarCEP(const std::string& ACEP, TEnderecoCEP& Endereco);
// Fills each given field; raises "CEP não encontrado." when nothing was found.
void PreencherEnderecoPorCEP(const std::string& ACEP, std::string* Logradouro, std::string* Bairro = nullptr,
                             std::string* Cidade = nullptr, std::string* UF = nullptr, std::string* IBGE = nullptr);

}  // namespace quinvo::dfe
