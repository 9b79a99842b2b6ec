#pragma once
// TNFSeW_PadraoNacional: one note of the model as the DPS of the national
// NFS-e standard (root DPS, its infDPS signed by Id). Also the DPS
// identifier and the NFS-e access key.
#include <cstdint>
#include <string>

#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeW_PadraoNacional : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  int TamMinimo = 1;
  bool GerarDest = true;

  // Raises EFiscNFSeException on an unsupported technical-note level and
  // on the NT 009 rules, before anything is written.
  bool GerarXml() override;

  // The 42-character DPS identifier (municipality, inscription type,
  // document, series, number).
  static std::string GerarIdDPS(const std::string& codMun, const std::string& cnpjCpf, const std::string& serie,
                                const std::string& numero);
  // The 50-digit NFS-e access key with its modulo-11 digit.
  static std::string GerarChaveNFSe(const std::string& codMun, const std::string& ambGer, const std::string& cnpjCpf,
                                    const std::string& numero, const std::string& uf, dfe::TDateTime dhEmi,
                                    int64_t codigo);
  int ObterCodigoLocalEmissao() const;
  const std::string& Versao() const { return FpVersao; }
  TVersaoNTPadraoNacional VersaoNT() const { return FpVersaoNT; }

 protected:
  dfe::TFiscXmlNodePtr GerarInfDPS();
  dfe::TFiscXmlNodePtr GerarPrestador();
  dfe::TFiscXmlNodePtr GerarPessoa(const char* tag, const TIdentificacao& id, const std::string& nome,
                                   const TEndereco& end, const TContato& contato);
  dfe::TFiscXmlNodePtr GerarEndereco(const TEndereco& e, bool prestador);
  void GerarDocumento(dfe::TFiscXmlNode* pai, const TIdentificacao& id);
  dfe::TFiscXmlNodePtr GerarServico();
  dfe::TFiscXmlNodePtr GerarValores();
  dfe::TFiscXmlNodePtr GerarTributacao();
  void Campo(dfe::TFiscXmlNode* pai, dfe::TFiscTipoCampo tipo, const char* tag, int min, int max, int ocorrencias,
             const dfe::TFiscVariant& valor, const char* descricao = "");

  std::string FpVersao;
  TVersaoNTPadraoNacional FpVersaoNT = ntPNNenhuma;
};

}  // namespace quinvo::nfse
