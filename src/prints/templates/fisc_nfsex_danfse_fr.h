#pragma once
// The template DANFSe printer. Its template ("DANFSE.fr3", named by
// FastFile) stands for a built-in layout that reads eleven named tables
// filled from each note and the template objects the print reaches by name
// (receipt stub, homologation mark, QR code, party bands, IBS/CBS memos).
#include <string>
#include <vector>

#include "nfse/component/fisc_nfsex.h"
#include "platform/base/exception.h"
#include "platform/report/band_report.h"
#include "platform/report/document.h"
#include "platform/report/named_tables.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace quinvo::prints {

class EFiscNFSeXDANFSeFR : public Exception {
 public:
  using Exception::Exception;
};

class TFiscNFSeXDANFSeFR;

// A built-in layout behind a template name: the objects it defines, its page
// margins (mm) and its drawing of one loaded note.
struct TModeloDANFSe {
  std::vector<std::string> objetos;
  report::Margins margens;
  report::Document (*desenhar)(const TFiscNFSeXDANFSeFR&, const report::Margins&) = nullptr;
};

class TFiscNFSeXDANFSeFR : public TFiscNFSeXDANFSeClass {
 public:
  explicit TFiscNFSeXDANFSeFR(TComponent* AOwner = nullptr);
  std::string ClassName() const override { return "TFiscNFSeXDANFSeFR"; }

  std::string FastFile;  // the template file name
  bool FastEmbutido = false;
  int EspessuraBorda = 1;
  bool IncorporarFontesPdf = false;
  bool IncorporarBackgroundPdf = false;
  TFiscNFSeXDANFSeClass* DANFSeXClassOwner() { return this; }

  void ImprimirDANFSe(const nfse::TNFSe* ANFSe = nullptr) override;
  void ImprimirDANFSePDF(const nfse::TNFSe* ANFSe = nullptr) override;
  void ImprimirDANFSePDF(std::string& AStream, const nfse::TNFSe* ANFSe = nullptr) override;
  // Every note of the component prepared; null when FastFile is blank or
  // nothing was prepared.
  const report::Document* PreparedReport();

  // Loads the template and prepares the pages (the print index chooses the
  // notes when none is given); whether pages came out.
  bool PrepareReport(const nfse::TNFSe* ANFSe = nullptr);
  const report::Document& Paginas() const { return FPaginas; }

  // ---- The tables and the objects of the template ----
  report::NamedTables Tabelas;
  report::TemplateObjects Objetos;
  // Loads the template named by FastFile (the errors of a blank, missing,
  // unknown or text template) and gives its layout.
  const TModeloDANFSe& CarregarModelo();
  void CarregaDados(nfse::TNFSe& ANFSe);
  void CarregaIdentificacao(const nfse::TNFSe& n);
  void CarregaPrestador(const nfse::TNFSe& n);
  void CarregaTomador(const nfse::TNFSe& n);
  void CarregaIntermediario(const nfse::TNFSe& n);
  void CarregaDestinatario(const nfse::TNFSe& n);
  void CarregaServicos(nfse::TNFSe& n);
  void CarregaItensServico(const nfse::TNFSe& n);
  void CarregaParametros(const nfse::TNFSe& n);
  void CarregaTransportadora(const nfse::TNFSe& n);
  void CarregaCondicaoPagamento(const nfse::TNFSe& n);
  void CarregaParcelas(const nfse::TNFSe& n);
  std::string FormataCPFouCNPJ(const std::string& s) const;
  std::string AbreviaTexto(const std::string& s, size_t tamanho) const;
  // The before-print handler: the object about to print, by name.
  void RelatorioAntesDeImprimir(const std::string& objeto);
  // The QR code the "imgQrCode" picture got ("" when untouched).
  const std::string& QrCode() const { return FQrCode; }
  const nfse::TNFSe* NotaAtual() const { return FNota; }

 private:
  void AplicaMargens(report::Margins& m) const;
  void Abreviado(report::NamedTable& t, const std::string& campo, const std::string& valor);
  void Informacoes(report::DocInfo& info) const;
  const TModeloDANFSe* FModelo = nullptr;
  const nfse::TNFSe* FNota = nullptr;
  report::Document FPaginas;
  std::string FQrCode;
};

// The built-in template names and their layouts.
const report::TemplateRegistry<TModeloDANFSe>& ModelosDANFSe();

}  // namespace quinvo::prints
