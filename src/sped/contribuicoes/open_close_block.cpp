/*
 * Builds the opening and closing lines of a block from its letter alone: the layout of each line
 * is made on first use, kept in a map, and handed to the base class, which does the writing and
 * counting.
 */
#include "sped/contribuicoes/open_close_block.h"

#include <map>
#include <string>

namespace quinvo::sped::contribuicoes {

namespace {

// The reference stays valid after later calls, because a std::map does not move its elements when
// others are added.
const RowTable& Rows(char letra, const char* sufixo, const char* campo) {
  static std::map<std::string, RowTable> tables;
  // The letter is made a string first, since adding a char to a char pointer would move the
  // pointer: 'D' and "001" give "D001".
  std::string codigo = std::string(1, letra) + sufixo;
  auto it = tables.find(codigo);
  if (it == tables.end()) {
    RowTable t;
    t.codigo = codigo;
    t.fields = ParseRows("", {{campo, "n"}}, nullptr).fields;
    it = tables.emplace(codigo, std::move(t)).first;
  }
  return it->second;
}

}  // namespace

void TBlocoAberturaFechamento::WriteAbertura() {
  // The line count serves as the mark that the block is open, so anything already counted
  // suppresses the opening line until the count goes back to zero.
  if (QtdLin() > 0) return;
  WriteLine(Rows(letra_, "001", "IND_MOV"), {FieldValue(static_cast<int64_t>(IND_MOV))}, {});
}

void TBlocoAberturaFechamento::WriteFechamento() { WriteClose(Rows(letra_, "990", "QTD_LIN")); }

}  // namespace quinvo::sped::contribuicoes
