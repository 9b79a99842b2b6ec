#pragma once
// The banded reports of billing: the A4 duplicate ("Relatório de
// Duplicatas", two copies a page) and the review list of a CNAB return
// ("Relatório de Retorno por CNAB", with its two totals). Each shows its
// preview, or hands the document to a test's sink.
#include <functional>
#include <string>
#include <vector>

#include "finance/billing/data/preprinted.h"
#include "finance/billing/data/write_off.h"
#include "platform/report/document.h"

namespace quinvo::billing {

class TRelatDuplicatasForm1 {
 public:
  static report::Document Monta(const DadosDuplicata& d, const std::string& campos_empresa) {
    return DuplicataA4(d, campos_empresa);
  }
  // The preview of one duplicate (its PDF proposed under the same name).
  static void Visualizar(const report::Document& d, const std::string& pdf);
};

class TRelatRetornoCNABForm1 {
 public:
  // The rows of the work table Pagamentos with "Total Recebido" and
  // "Total à Receber".
  static report::Document Monta(const std::vector<LinhaPagamento>& linhas, const std::string& nome_empresa);
  static void Visualizar(const report::Document& d);
};

}  // namespace quinvo::billing
