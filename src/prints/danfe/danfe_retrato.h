#pragma once
// The classic A4 portrait DANFE on the band engine. Positions are the
// layout's design units (1/96 inch) and become millimetres as drawn.
#include <memory>
#include <string>

#include <QImage>

#include "prints/danfe/danfe_forms.h"

namespace quinvo::prints {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  TfrlDANFeRLRetrato(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF);
  const char* NomeClasse() const override { return "TfrlDANFeRLRetrato"; }

  // What PrepararDANFE settled, for the tests and the drawing.
  struct Estado {
    bool bannerVisivel = false;
    std::string banner;          // "NF-e CANCELADA" / "NF-e DENEGADA"
    std::string xMotivo;         // status text over the key
    std::string homologacao;     // mark in the additional data
    bool protocoloVisivel = true;
    std::string protocoloDescricao = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    std::string protocoloValor;
    bool portal1 = false, portal2 = false, portal3 = false;
    std::string chaveContingencia;  // second barcode (FS-DA, contingency)
    bool avisoContingencia = false;
    std::string textoAvisoContingencia, linhaContingencia;
    std::string numero, serie, chaveFormatada, chave;
    std::string dadosAdicionais, continuacao;  // the fixed box and what goes on
    std::string resumoCanhoto;
    bool logoCarregado = false;
  };
  const Estado& Prepared() const { return E; }

  // The address of the national NF-e portal printed in the key box.
  static inline std::string EnderecoPortal = "www.nfe.fazenda.gov.br/portal";

 protected:
  report::Document Montar() override;

  // The status, protocol, contingency and identification rules the classic
  // layouts share; the additional data is split to the layout's fixed box.
  void PrepararDANFE();
  void DividirInformacoesComplementares();
  report::Font FonteInformacoes() const;
  // The additional-data box: its design height, or taller to hold the whole
  // text with ExpandirDadosAdicionaisAuto.
  double AlturaDadosAdicionais(double minimo, double folga) const;
  double FLarguraInformacoes = 458, FAlturaInformacoes = 120;  // the fixed box, design units
  Estado E;
  std::shared_ptr<QImage> FLogo;
  std::shared_ptr<QImage> FMarcaDagua;
};

}  // namespace quinvo::prints
