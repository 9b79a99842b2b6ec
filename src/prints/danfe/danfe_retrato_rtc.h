#pragma once
// The tax-reform DANFE on the band engine: A4 portrait, Arial throughout,
// the IBS, CBS and IS figures beside the classic ones, a QR code in the
// additional data and three columns of bases, rates and values per item.
#include <memory>
#include <string>

#include <QImage>

#include "prints/danfe/danfe_forms.h"
#include "prints/danfe/danfe_rtc.h"

namespace quinvo::prints {

// Base of the tax-reform layouts: the note read through the data provider.
class TfrlDANFeRLRTC : public TfrlDANFeRL {
 public:
  // A missing note raises "NFe não informada" (from the provider).
  TfrlDANFeRLRTC(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF);

 protected:
  std::unique_ptr<TFiscNFeDANFeRTC> fpRTC;
};

class TfrlDANFeRLRetratoRTC : public TfrlDANFeRLRTC {
 public:
  using TfrlDANFeRLRTC::TfrlDANFeRLRTC;
  const char* NomeClasse() const override { return "TfrlDANFeRLRetratoRTC"; }

  // What the status rules settled.
  struct Avisos {
    std::string xMotivo, banner, homologacao, contingencia, linhaContingencia;
    std::string tituloProtocolo = "PROTOCOLO DE AUTORIZAÇÃO DE USO", protocolo;
    std::string dadosAdicionais, continuacao;
  };
  const Avisos& Prepared() const { return A; }

  // A rate or value cell of an item: the label followed by as many dots as
  // leave room for the value at the cell's end (none when nothing fits).
  static std::string ComPontos(const std::string& rotulo, const std::string& valor, const report::Font& f,
                               double larguraMm);

 protected:
  report::Document Montar() override;

 private:
  void CarregarAvisos();
  void CarregarDadosAdicionais(double larguraMm, double alturaMm);
  Avisos A;
  std::shared_ptr<QImage> FLogo;
};

}  // namespace quinvo::prints
