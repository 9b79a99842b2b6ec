#pragma once
// The banded prints of an NF-e event (CC-e, cancellation, manifestations,
// EPEC ...) and of a number voiding: one A4 portrait statement each, for the
// preview, the printer or a PDF.
#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "nfe/documents/inut_dfe.h"
#include "nfe/events/event_model.h"
#include "prints/danfe/danfe_forms.h"

namespace quinvo::prints {

// Base of the event print forms: what a form does with one event.
class TfrlDANFeEventoRL {
 public:
  TfrlDANFeEventoRL(TFiscNFeDANFeRL& ADANFe, nfe::TInfEventoCollectionItem& AEvento, nfe::TNFe* ANFe)
      : fpDANFe(ADANFe), fpEventoNFe(AEvento), fpNFe(ANFe) {}
  virtual ~TfrlDANFeEventoRL() = default;
  report::Document Gerar();

  using FormClass =
      std::function<std::unique_ptr<TfrlDANFeEventoRL>(TFiscNFeDANFeRL&, nfe::TInfEventoCollectionItem&, nfe::TNFe*)>;
  static void Imprimir(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TInfEventoCollectionItem& AEvento,
                       nfe::TNFe* ANFe);
  static void SalvarPDF(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TInfEventoCollectionItem& AEvento,
                        const std::string& AFile, nfe::TNFe* ANFe);
  // Appends the PDF to the stream.
  static void SalvarPDFStream(const FormClass& AForm, TFiscNFeDANFeRL& ADANFe, nfe::TInfEventoCollectionItem& AEvento,
                              std::string& AStream, nfe::TNFe* ANFe);

 protected:
  virtual report::Document Montar() = 0;
  // Title and keywords of the note's PDF (nothing without a note).
  void PreencherInfoPDF(report::DocInfo& info) const;
  TFiscNFeDANFeRL& fpDANFe;
  nfe::TInfEventoCollectionItem& fpEventoNFe;
  nfe::TNFe* fpNFe;
  report::BandReport FReport;
};

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
 public:
  using TfrlDANFeEventoRL::TfrlDANFeEventoRL;
  static FormClass Classe();

  // What PreencherDados settled, for the tests and the drawing.
  struct Dados {
    std::string titulo, modelo, serie, numero, mesAno, chave, chaveFormatada;
    std::string orgao, ambiente, dataHora, evento, descricao, sequencia, versao, status, protocolo, registro;
    std::string justificativa, tituloCondUso = "CONDIÇÕES DE USO", condUso, correcao;
    bool bandaJustificativa = true, bandaCondUso = true, tituloCorrecao = true;
    bool conteudoCondUso = true;
  };
  const Dados& Prepared() const { return D; }

 protected:
  report::Document Montar() override;

 private:
  void InicializarLayout();
  void PreencherDados();
  Dados D;
  std::shared_ptr<QImage> FLogo, FMarcaDagua;
};

// Base of the number-voiding print forms.
class TfrmNFeDAInutRL {
 public:
  TfrmNFeDAInutRL(TFiscNFeDANFeRL& ADANFe, nfe::TinutDFe& AInutNFe, nfe::TNFe* ANFe)
      : fpDANFe(ADANFe), fpInutNFe(AInutNFe), fpNFe(ANFe) {}
  virtual ~TfrmNFeDAInutRL() = default;
  report::Document Gerar();

  using FormClass = std::function<std::unique_ptr<TfrmNFeDAInutRL>(TFiscNFeDANFeRL&, nfe::TinutDFe&, nfe::TNFe*)>;
  static void Imprimir(const FormClass& AForm, TFiscNFeDANFeRL& aDANFe, nfe::TinutDFe& AInutNFe, nfe::TNFe* ANFe);
  static void SalvarPDF(const FormClass& AForm, TFiscNFeDANFeRL& aDANFe, nfe::TinutDFe& AInutNFe,
                        const std::string& AFile, nfe::TNFe* ANFe);
  static void SalvarPDFStream(const FormClass& AForm, TFiscNFeDANFeRL& aDANFe, nfe::TinutDFe& AInutNFe,
                              std::string& AStream, nfe::TNFe* ANFe);

 protected:
  virtual report::Document Montar() = 0;
  void PreencherInfoPDF(report::DocInfo& info) const;
  TFiscNFeDANFeRL& fpDANFe;
  nfe::TinutDFe& fpInutNFe;
  nfe::TNFe* fpNFe;
  report::BandReport FReport;
};

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
 public:
  using TfrmNFeDAInutRL::TfrmNFeDAInutRL;
  static FormClass Classe();

  struct Dados {
    std::string orgao, ambiente, ano, modelo, serie, numeracao, status, protocolo, justificativa, impressao, sistema;
  };
  const Dados& Prepared() const { return D; }
  // The footer's credit line when neither the system nor the user is named.
  static inline const char* kCredito = "Quinvo - gestão empresarial";

 protected:
  report::Document Montar() override;

 private:
  Dados D;
};

}  // namespace quinvo::prints
