/*
 * Replaces real printing in tests with a log of calls that can be inspected afterwards. Each print
 * override registers itself before doing anything else, so a call that then throws is still on
 * record. Path versions that produce a file go through GravarPDF, which asks PathPDF for the
 * folder and publishes the result with SetArquivoPDF, while stream versions append to the caller's
 * string and write no file. Tests steer it through Classe and Falhar and compare the outcome
 * through Operacoes.
 */
#pragma once
// A DANFE printer for tests: records every call (operation, document key,
// Cancelada, IndexImpressaoIndividual) and writes a small real PDF for the
// PDF operations, whose path it leaves in ArquivoPDF.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/base/access_key.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"

namespace quinvo::prints::test {

using quinvo::report::testing::MinimalPdf;

class FakeDANFe : public TFiscDFeDANFeReport {
 public:
  struct Chamada {
    std::string operacao;  // entry point name
    std::string chave;     // key of the document, "*" for all
    bool cancelada = false;
    int indice = 0;  // IndexImpressaoIndividual at the call
  };

  using TFiscDFeDANFeReport::TFiscDFeDANFeReport;
  // Returned by ClassName(), so a test can pose as another printer class without deriving from it.
  std::string Classe = "FakeDANFe";
  bool Falhar = false;  // ImprimirDANFE raises
  std::vector<Chamada> Chamadas;

  std::string ClassName() const override { return Classe; }

  void ImprimirDANFE(nfe::TNFe* ANFe) override {
    Registrar("ImprimirDANFE", ANFe);
    if (Falhar) throw std::runtime_error("impressora desligada");
  }
  void ImprimirDANFEResumido(nfe::TNFe* ANFe) override { Registrar("ImprimirDANFEResumido", ANFe); }
  void ImprimirDANFEPDF(nfe::TNFe* ANFe) override {
    Registrar("ImprimirDANFEPDF", ANFe);
    GravarPDF(NomePadrao(ANFe, "-nfe.pdf"), "DANFE " + Chave(ANFe));
  }
  void ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) override {
    Registrar("ImprimirDANFEPDF(stream)", ANFe);
    AStream += MinimalPdf("DANFE " + Chave(ANFe));
  }
  // Only recorded: no file is written and ArquivoPDF keeps its earlier value, unlike the full
  // DANFE version.
  void ImprimirDANFEResumidoPDF(nfe::TNFe* ANFe) override { Registrar("ImprimirDANFEResumidoPDF", ANFe); }
  void ImprimirDANFEResumidoPDF(std::string& AStream, nfe::TNFe* ANFe) override {
    Registrar("ImprimirDANFEResumidoPDF(stream)", ANFe);
    AStream += MinimalPdf("RESUMO " + Chave(ANFe));
  }
  void ImprimirEVENTO(nfe::TNFe* ANFe) override { Registrar("ImprimirEVENTO", ANFe); }
  void ImprimirEVENTOPDF(nfe::TNFe* ANFe) override {
    Registrar("ImprimirEVENTOPDF", ANFe);
    // The name follows the first event of the linked component, not ANFe. Without a component or
    // events it becomes "evento-procEventoNFe.pdf".
    std::string id = FiscNFe() && FiscNFe()->EventoNFe().Evento.Count() > 0
                         ? dfe::RemoverPrefixoChave(FiscNFe()->EventoNFe().Evento.Items(0).InfEvento.id)
                         : "evento";
    GravarPDF(NomeDocumento().empty() ? id + "-procEventoNFe.pdf" : NomeDocumento(), "EVENTO " + id);
  }
  void ImprimirINUTILIZACAO(nfe::TNFe* ANFe) override { Registrar("ImprimirINUTILIZACAO", ANFe); }
  void ImprimirINUTILIZACAOPDF(nfe::TNFe* ANFe) override {
    Registrar("ImprimirINUTILIZACAOPDF", ANFe);
    std::string id = FiscNFe() ? dfe::RemoverPrefixoChave(FiscNFe()->InutNFe().ID) : "";
    GravarPDF(id + "-procInutNFe.pdf", "INUTILIZACAO " + id);
  }

  std::vector<std::string> Operacoes() const {
    std::vector<std::string> r;
    for (const auto& c : Chamadas) r.push_back(c.operacao + ":" + c.chave);
    return r;
  }

 private:
  static std::string Chave(nfe::TNFe* ANFe) { return ANFe ? dfe::RemoverPrefixoChave(ANFe->infNFe.ID) : "*"; }
  void Registrar(const std::string& op, nfe::TNFe* ANFe) {
    // Cancelada and the index are copied now, because the cancelled print clears its mark before
    // the test can look.
    Chamadas.push_back({op, Chave(ANFe), Cancelada, FIndexImpressaoIndividual});
  }
  std::string NomePadrao(nfe::TNFe* ANFe, const std::string& sufixo) {
    // A document name that is set is used whole, without the suffix. Otherwise a null note gives
    // "lote-nfe.pdf".
    return NomeDocumento().empty() ? (ANFe ? Chave(ANFe) : std::string("lote")) + sufixo : NomeDocumento();
  }
  void GravarPDF(const std::string& nome, const std::string& texto) {
    std::filesystem::path pasta = PathPDF();
    std::filesystem::create_directories(pasta);
    std::filesystem::path arq = pasta / nome;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is published.
    std::ofstream(arq, std::ios::binary) << MinimalPdf(texto);
    SetArquivoPDF(arq.string());
  }
};

}  // namespace quinvo::prints::test
