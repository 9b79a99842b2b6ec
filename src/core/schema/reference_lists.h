#pragma once
// The lists a sale needs from its first day, filled on a new database from
// the public reference tables (paths::ReferenceData): the natures of
// operation with their CFOPs, the NCM codes of the TIPI, the CEST codes of
// each NCM and the ICMS tax situations (CST with the national origin, and the
// CSOSN of the Simples Nacional). A list is filled only while its table is
// empty, so a registry the firm has kept is never touched; a missing
// reference table leaves its list empty.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::schema {

struct ListasPreenchidas {
  int natureza_operacao = 0;  // NatOperacao rows
  int ncm = 0;                // TabelaTIPI rows
  int cest = 0;               // TabelaCEST rows
  int situacao_tributaria = 0;  // CadSitTributaria rows
  std::vector<std::string> tabelas_ausentes;  // reference files not found
};

// The reference files the lists are filled from, by name: all of the
// reference folder that shapes a new database.
inline constexpr const char* kTabelaCFOP = "cfop.tsv";
inline constexpr const char* kTabelaNCM = "ncm.tsv";
inline constexpr const char* kTabelaCEST = "cest.tsv";
inline constexpr const char* kTabelaCST = "cst.tsv";
inline constexpr const char* kTabelasDasListas[] = {kTabelaCFOP, kTabelaNCM, kTabelaCEST, kTabelaCST};

// Fills the empty lists in one transaction; a failure stores nothing.
ListasPreenchidas PreencheListasReferencia(db::Connection& conn);

}  // namespace quinvo::schema
