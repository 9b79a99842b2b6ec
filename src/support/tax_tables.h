#pragma once
// The tax tables refreshed from the maker's file store when the central
// database lists a version the local one lacks: the IBS/CBS classifications
// (TabelaClassTrib), the presumed credits (TabelaCredPres), the IBS/CBS CSTs
// (TabelaCSTIBSCBS) and the IBPT burdens (TabelaIBPT). Each load runs in one
// transaction of the main connection, the version row included, so a failed
// refresh leaves the table and its version as they were. Failures are
// silent: the next start tries again.
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "support/tables/tax_table_records.h"

namespace quinvo::support {

// The busy screen shown while a ClassTrib, CST or presumed-credit table
// loads and freed before the IBPT progress form: the start-up splash, which
// belongs to the main window, so the program hands in how to show and free
// it (nothing is shown until then).
struct TelaOcupada {
  std::function<void()> mostra;
  std::function<void()> libera;
};
void DefineTelaOcupada(TelaOcupada tela);

void AtualizaTabelaClassTrib();
// The presumed credits: one transaction over every version loaded.
void AtualizaTabelaCredPres();
void AtualizaTabelaCSTIBSCBS();
void AtualizaTabelaIBPT();

// The loads of a file already at hand, each in one transaction (false, and
// nothing changed, on any failure).
bool CarregaArquivoClassTrib(const std::filesystem::path& arquivo, const std::string& versao,
                             const std::string& nome);
bool CarregaArquivoIBPT(const std::filesystem::path& arquivo, const std::string& versao);

}  // namespace quinvo::support
