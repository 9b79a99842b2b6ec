#pragma once
// What the vendors' own APIs over the national DPS share: the hooks the
// fuzz target and the tests reach, the missing-URL refusal, the national
// event request in the form these vendors take it, the national-style
// error answer of a text that is no JSON, HTTP basic credentials.
#include <string>

#include "nfse/national/provider_nacional.h"
#include "nfse/providers/provider_dados.h"
#include "nlohmann/json_fwd.hpp"

namespace quinvo::nfse::provedores {

// A national-DPS provider seen through the rows' interface (messages,
// notes, the answer reader), with nothing of ABRASF.
template <class Base>
class TApiNacional : public Base, public TFiscNFSeProviderDados {
 public:
  using Base::Base;
  IFiscNFSeX& Owner() override { return this->FAOwner; }
  TMetodo Metodo(TServicoNFSe s) override { return this->MetodoDe(s); }
  void LerMensagensRetornoABRASF(const dfe::TFiscXmlNode*, TNFSeWebserviceResponse&) override {}
  TNotaFiscal& CarregarNfse(TNotaFiscal* nota, const std::string& xml) override {
    return this->CarregarXmlNfse(nota, xml);
  }
  void SalvarNfse(TNotaFiscal& nota) override { this->SalvarXmlNfse(nota); }
  void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override { this->TratarRetorno(s, r); }

 protected:
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override { TratarRetornoNacional(s, r); }
  // The national reading of an answer; what it cannot read (it raises on a
  // text that is no JSON object) is the response's error, never the caller's.
  void TratarRetornoNacional(TServicoNFSe s, TNFSeWebserviceResponse& r) {
    try {
      Base::TratarRetorno(s, r);
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
};

// The national REST client whose vendor refuses with a bare
// {"Message":"..."}: that text becomes the national answer's error E9999.
class TFiscNFSeXWebserviceNacionalMessage : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;

 protected:
  std::string TratarXmlRetornado(const std::string& x) override;
};

// The service's URL; EFiscDFeException with the environment's text without one.
std::string UrlDoServico(TFiscNFSeXProvider& p, TMetodo m);

// Which event types carry a reason, and how.
enum class TMotivosEvento : uint8_t {
  // cancellation, analysis and the three rejections: cMotivo and xMotivo;
  // the substitution: cMotivo in two digits, xMotivo and chSubstituta.
  Todos,
  // only the cancellation: cMotivo and xMotivo.
  SoCancelamento,
  // as Todos, the rejections inside infRej.
  RejeicaoEmInfRej,
};

// The national pedRegEvento of `p` (without XML declaration): pedRegEvento
// (the provider's event namespace, versao `versao`), infPedReg Id "PRE" + ID,
// tpAmb, verAplic, dhEvento with the offset of the company's state, the
// author (CNPJAutor above 13 characters, else CPFAutor), chNFSe, the
// caller's nPedRegEvento (1 when not above zero), the event group. Sets
// p.ID (key, event code, the order number in three digits) and
// p.nPedRegEvento. Values are escaped.
std::string PedidoRegistroEvento(IFiscNFSeX& owner, TpedRegEvento& p, TMotivosEvento motivos,
                                 const std::string& versao);

// The author of an event the issuer sends, as its element under `prefixo`:
// CNPJAutor for a document of 14 characters or more, else CPFAutor (its
// letters and digits, upper case).
std::string AutorDoEvento(IFiscNFSeX& owner, const std::string& prefixo);

// A text that is no JSON as the national API's answer: every member empty
// and one error E9999 whose description is the text.
std::string RespostaNacionalComErro(const std::string& descricao);

// The text after the first `":"` up to the first `"}` (the vendors' bare
// {"Message":"..."} answers).
std::string TextoDaMensagem(const std::string& s);

// "Basic " + Base64 of "user:password" in Windows-1252 (as the vendors
// decode it).
std::string AutorizacaoBasica(const std::string& usuario, const std::string& senha);

// A folder's path ending in a "/" (one ending in "/" or "\\", or empty, as it is).
std::string ComBarra(std::string pasta);
// The schema folder of an own API: the component's schema folder,
// "PadraoNacional" with the own-API switch (else, and always when not
// `nacional`, the provider's name) and the layout version, no environment
// folder.
std::string PastaSchemasApiPropria(IFiscNFSeX& owner, bool nacional = true);

// A member as text ("" when absent or null; numbers as written).
std::string JsonTexto(const nlohmann::json& j, const char* nome);

}  // namespace quinvo::nfse::provedores
