#pragma once
// The generic provider and web service that read the rows of
// provider_data.h, and the answer-cleaning steps they share.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/providers/provider_data.h"

namespace quinvo::nfse::provedores {

// The ABRASF 2 web-service namespace (also the prefix of its SOAPActions).
inline constexpr const char* kNameSpaceWSABRASFv2 = "http://nfse.abrasf.org.br";

// The cleaning chain of a row over an answer; `body` is the transport's
// Body step. Raises std::invalid_argument for an unknown step.
std::string Limpar(std::string_view cadeia, const std::string& resposta,
                   const std::function<std::string(const std::string&)>& body);
// The entity decoding step ("&amp;" first, then the tags, quotes, the
// Portuguese letters and "&apos;").
std::string DecodificarEntidades(std::string s);

// One operation line of a web-service row.
struct TOperacao {
  std::string servico, elemento, acao;
  std::vector<std::string> respostas;
};
std::vector<TOperacao> LerOperacoes(std::string_view texto);

// The values the placeholders of a row take in the environment in use.
struct TContextoRow {
  std::string NameSpace, XMLNameSpace, SoapAction;
};
std::string Preencher(std::string_view modelo, const TContextoRow& c, const std::string& op = {},
                      const std::string& acao = {});

// The request body of a row for one operation.
std::string MontarCorpo(const TWebserviceDados& w, const TOperacao& op, const TContextoRow& c,
                        const std::string& cabecalho, const std::string& dados);

// A provider of the ABRASF 2 family described by its rows.
class TFiscNFSeProviderDados : public TFiscNFSeProviderABRASFv2 {
 public:
  TFiscNFSeProviderDados(IFiscNFSeX& owner, const TProvedorDados& d);
  std::string NomeClasse() const override { return std::string(FDados.classe); }
  void Configuracao() override;
  std::string GetSchemaPath() override;
  const TProvedorDados& Dados() const { return FDados; }
  const TWebserviceDados& Webservice() const { return *FWebservice; }
  TContextoRow Contexto() const;
  IFiscNFSeX& Owner() { return FAOwner; }
  TNFSeWebserviceResponse& RespostaDe(TServicoNFSe s) { return Resposta(s); }
  TMetodo Metodo(TServicoNFSe s) { return MetodoDe(s); }
  // The ABRASF 2 steps the hooks build on.
  void LerMensagensRetornoABRASF(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
    TFiscNFSeProviderABRASFv2::LerMensagensRetorno(n, r);
  }
  TNotaFiscal& CarregarNfse(TNotaFiscal* nota, const std::string& xml) { return CarregarXmlNfse(nota, xml); }
  void SalvarNfse(TNotaFiscal& nota) { SalvarXmlNfse(nota); }
  void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                           const std::string& lista = "ListaMensagemRetorno",
                           const std::string& mensagem = "MensagemRetorno") override;

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) override;
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override;
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override;

 private:
  void Aplicar(std::string_view deltas);
  // The rows from the ABRASF base down to this one.
  std::vector<const TProvedorDados*> Cadeia() const;
  const TProvedorDados& FDados;
  const TWebserviceDados* FWebservice = nullptr;
  bool FPastaSchemaMunicipio = false;
};

// A provider of a class built as data, configured; null for another class.
IFiscNFSeXProviderPtr CriarProvedor(std::string_view classe, IFiscNFSeX& owner);
// Every provider row (for the tests and the fuzz target).
std::vector<const TProvedorDados*> TodosProvedores();
std::vector<const TWebserviceDados*> TodosWebservices();

}  // namespace quinvo::nfse::provedores
