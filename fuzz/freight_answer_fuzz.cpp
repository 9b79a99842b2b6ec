// The carrier's freight quote answer: any bytes give a quote, no quote or
// the answer's own error.
// fuzz-link: quinvo_sales_entry_freight
// fuzz-seeds: sales-entry/frete-servidor/answers/*
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/exception.h"
#include "sales/entry/freight/freight_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double valor = 0;
  int prazo = 0;
  try {
    (void)quinvo::sales::entry::LerRespostaFreteJadLog(std::string_view(reinterpret_cast<const char*>(data), size),
                                                       valor, prazo);
  } catch (const quinvo::Exception&) {
  }
  return 0;
}
