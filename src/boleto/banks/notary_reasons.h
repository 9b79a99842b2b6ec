#pragma once
// The reasons a notary office gives for sending a title back unprotested,
// as the cooperative banks number them (1 to 68 and 70); the banks prefix
// them with their own code.
namespace quinvo::boleto {

// The bare reason text; null for a code without one.
const char* MotivoDevolucaoCartorio(int codigo);

}  // namespace quinvo::boleto
