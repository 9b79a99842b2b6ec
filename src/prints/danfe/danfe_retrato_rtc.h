#pragma once
// The tax-reform DANFE on the band engine, portrait and landscape: Arial
// throughout, the IBS, CBS and IS figures beside the classic ones, a QR code
// in the additional data and three columns of bases, rates and values per
// item. The landscape prints its receipt stub as a strip beside page 1 and
// stretches its repeated bands over the freed width from page 2 on.
#include <memory>
#include <string>

#include <QImage>

#include "prints/danfe/danfe_forms.h"
#include "prints/danfe/danfe_rtc.h"

namespace quinvo::prints {

struct GeometriaRTC;

// Base of the tax-reform layouts: the note read through the data provider,
// the status rules and the drawing both layouts share.
class TfrlDANFeRLRTC : public TfrlDANFeRL {
 public:
  // A missing note raises "NFe não informada" (from the provider).
  TfrlDANFeRLRTC(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF);

  // What the status rules settled.
  struct Avisos {
    std::string xMotivo, banner, homologacao, contingencia, linhaContingencia;
    std::string tituloProtocolo = "PROTOCOLO DE AUTORIZAÇÃO DE USO", protocolo;
    std::string dadosAdicionais, continuacao;
  };
  const Avisos& Prepared() const { return A; }
  // Title and keywords as the classic layouts; author and creator stay blank.
  void PreencherInfoPDF(report::DocInfo& info) const override;

  // A rate or value cell of an item: the label followed by as many dots as
  // leave room for the value at the cell's end (none when nothing fits).
  static std::string ComPontos(const std::string& rotulo, const std::string& valor, const report::Font& f,
                               double larguraMm);

 protected:
  report::Document MontarLeiaute(const GeometriaRTC& g);
  std::unique_ptr<TFiscNFeDANFeRTC> fpRTC;

 private:
  void CarregarAvisos();
  void CarregarDadosAdicionais(double larguraMm, double alturaMm);
  // How far the additional-data box grows with ExpandirDadosAdicionaisAuto:
  // to the whole text, within what the page leaves (design units).
  double ExtraDadosAdicionais(double larguraMm, double alturaLivre) const;
  Avisos A;
  std::shared_ptr<QImage> FLogo;
};

class TfrlDANFeRLRetratoRTC : public TfrlDANFeRLRTC {
 public:
  using TfrlDANFeRLRTC::TfrlDANFeRLRTC;
  const char* NomeClasse() const override { return "TfrlDANFeRLRetratoRTC"; }

 protected:
  report::Document Montar() override;
};

class TfrlDANFeRLPaisagemRTC : public TfrlDANFeRLRTC {
 public:
  using TfrlDANFeRLRTC::TfrlDANFeRLRTC;
  const char* NomeClasse() const override { return "TfrlDANFeRLPaisagemRTC"; }

 protected:
  report::Document Montar() override;
};

}  // namespace quinvo::prints
