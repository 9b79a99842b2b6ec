#pragma once
// Numbers read from the company settings string by the configuration
// routines of the fiscal data module.
namespace quinvo {

// Field n of TextoEmpresa as a whole number; `padrao` when it is empty or
// not a number.
long long NumeroCampoEmpresa(int n, long long padrao);

}  // namespace quinvo
