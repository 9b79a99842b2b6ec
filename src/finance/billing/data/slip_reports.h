#pragma once
// The text-mode reports of billing over the company's receivables of a
// period: "Posição dos Boletos" and "Listagem de Boletos Emitidos" (by
// issue date) and the duplicates' due-date report, each kept as a text file.
#include <functional>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/report/text_grid.h"

namespace quinvo::billing {

enum class RelatorioBoletos { Posicao, Emitidos };

struct ResultadoRelatorio {
  int Linhas = 0;         // receivables printed
  double Total = 0;       // of the printed receivables
  std::string Arquivo;    // the text file written
  std::string Mensagem;   // the "no rows" message, empty otherwise
};

// `de` and `ate` as typed ("01/03/2025"); the file is
// "C:\Quinvo\TXT\RelatBoletos_<de without />_<ate without />.TXT".
ResultadoRelatorio RelatorioDeBoletos(db::Connection& c, int cod_empresa, RelatorioBoletos tipo, const std::string& de,
                                      const std::string& ate, const std::string& nome_empresa, report::TRDprint& rd);

// The due-date report of the duplicates: "C:\Quinvo\TXT\RelatDuplicatas_...TXT".
// `cada`, when given, is called after each row read (the screen lets its
// windows repaint there).
ResultadoRelatorio RelatorioDeDuplicatas(db::Connection& c, int cod_empresa, const std::string& de,
                                         const std::string& ate, const std::string& nome_empresa, report::TRDprint& rd,
                                         const std::function<void()>& cada = {});

// The company caption without "Empresa padrão ".
std::string NomeSemPadrao(const std::string& nome);

}  // namespace quinvo::billing
