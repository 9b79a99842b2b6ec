#pragma once
// Fixed-width records of the own layouts written from rows: each row a field
// of the record (position, width, fill) and the value it takes from the model
// the record is written from; a field of fixed text takes none.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "dfe/text/fixed_record.h"

namespace quinvo::nfse {

template <class T>
struct TCampoFixoDe {
  dfe::TFiscCampoCNAB campo;
  std::string (*valor)(const T& x) = nullptr;
};

// The record of `tamanho` characters of the rows over x, each field filled by
// its picture (dfe::MontarRegistroFixo: EFiscRegistroFixo for rows that do
// not cover the record).
template <class T>
std::string RegistroFixoDe(int tamanho, std::span<const TCampoFixoDe<T>> linhas, const T& x) {
  std::vector<dfe::TFiscCampoCNAB> campos;
  std::vector<std::string> valores;
  campos.reserve(linhas.size());
  valores.reserve(linhas.size());
  for (const TCampoFixoDe<T>& l : linhas) {
    campos.push_back(l.campo);
    if (!l.campo.Fixo) valores.push_back(l.valor(x));
  }
  return dfe::MontarRegistroFixo(tamanho, campos, valores);
}
template <class T, std::size_t N>
std::string RegistroFixoDe(int tamanho, const TCampoFixoDe<T> (&linhas)[N], const T& x) {
  return RegistroFixoDe(tamanho, std::span<const TCampoFixoDe<T>>(linhas), x);
}

// The record of fields without rows, their values given in table order (as
// dfe::MontarRegistroFixo fills them): a header, a trailer, a signed text.
inline std::string RegistroFixo(int tamanho, std::span<const dfe::TFiscCampoCNAB> campos,
                                std::initializer_list<std::string> valores) {
  return dfe::MontarRegistroFixo(tamanho, campos, std::span<const std::string>(valores.begin(), valores.size()));
}

}  // namespace quinvo::nfse
