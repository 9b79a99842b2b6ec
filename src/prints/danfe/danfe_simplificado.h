#pragma once
// The narrow DANFE layouts of roll and label printers: the simplified DANFE
// on a 90 mm roll (with Etiqueta: its label variant, without items and
// taxes) and the 110 x 160 mm label. Both are one page as long as their
// content, in Times New Roman.
#include <memory>
#include <string>

#include <QImage>

#include "prints/danfe/danfe_forms.h"

namespace quinvo::prints {

// What the key, issuer and recipient bands of both forms settle.
struct TDadosSimplificado {
  std::string titulo;                     // "DANFE Simplificado da NF-e", ...
  std::string chave, chaveFormatada;
  std::string barras1, barras2;           // one barcode, or the key in two halves
  std::string descricaoProtocolo = "Protocolo de Autorização:", protocolo;
  std::string tipoEmissao = "EMISSÃO NORMAL", entradaSaida, numero, emissao;
  std::string emitente, destinatario;     // memo texts, lines joined by CR LF
  std::string mensagem;                   // status line of the recipient band (empty: hidden)
};

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
 public:
  TfrlDANFeRLSimplificado(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF);
  const char* NomeClasse() const override { return "TfrlDANFeRLSimplificado"; }
  const TDadosSimplificado& Prepared() const { return D; }
  // Stores the text in the printer's Protocolo.
  void ProtocoloNFE(const std::string& sProtocolo) { fpDANFe.Protocolo = sProtocolo; }

  // The memo texts of the shared bands.
  static TDadosSimplificado Preparar(TFiscNFeDANFeRL& d, const nfe::TNFe& n);
  // "NF-e: " + the number, as the report title.
  static std::string Titulo(const TFiscNFeDANFeRL& d, const nfe::TNFe& n);

 protected:
  report::Document Montar() override;
  // Settles the shared texts, the title, the paper (width and least height
  // in mm, growing with the content) and the logo; returns the band width
  // in design units.
  double Iniciar(double largura, double altura);
  TDadosSimplificado D;
  std::shared_ptr<QImage> FLogo;
};

class TfrlDANFeRLEtiqueta : public TfrlDANFeRLSimplificado {
 public:
  using TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado;
  const char* NomeClasse() const override { return "TfrlDANFeRLEtiqueta"; }

 protected:
  report::Document Montar() override;
};

}  // namespace quinvo::prints
