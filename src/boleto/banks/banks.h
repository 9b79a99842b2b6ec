#pragma once
// The bank layouts this build carries. InstalarBancos hands their factory to
// the bank selector; call it once at start-up.
namespace quinvo::boleto {

void InstalarBancos();

}  // namespace quinvo::boleto
