#pragma once
// TNFSeW_ABRASFv2: the RPS of the ABRASF 2.0x layout (Rps >
// InfDeclaracaoPrestacaoServico, signed by its Id "Dec_" + number + series).
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeW_ABRASFv2 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The codes of the layout.
  static std::string SimNaoToStr(TnfseSimNao v) { return v == snSim ? "1" : "2"; }
  static std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v);
  static std::string TipoRPSToStr(TTipoRPS v);

 protected:
  dfe::TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico();
  dfe::TFiscXmlNodePtr GerarServico();
  dfe::TFiscXmlNodePtr GerarPrestador();
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarCpfCnpj(const std::string& doc);
  void Campo(dfe::TFiscXmlNode* pai, dfe::TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
             int ocorrencias, const dfe::TFiscVariant& valor, const char* descricao = "");
};

}  // namespace quinvo::nfse
