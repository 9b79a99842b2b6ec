// The payment-link gateway's answer to a new link: any bytes give the
// link's id and address or raise for a missing one; the reader refuses an
// answer above its bound before parsing.
// fuzz-link: quinvo_finance_billing
// fuzz-seeds: billing/paymentlink/*.json
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "finance/billing/payment_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view corpo(reinterpret_cast<const char*>(data), size);
  try {
    (void)quinvo::billing::LerRespostaLink(corpo);
  } catch (const std::exception&) {
  }
  return 0;
}
