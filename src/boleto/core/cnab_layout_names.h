#pragma once
// The short names the bank layout files write their tables and steps with.
// A bank file takes them with `using namespace cnab::layout_names;` inside
// its own unnamed namespace; a name it defines there itself wins.
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"

namespace quinvo::boleto::cnab::layout_names {

using P = TFiscPictureCNAB;
using T = TFiscTipoOcorrencia;
using C = cnab::TFiscContextoRemessa;
using Y = cnab::TFiscContextoRetorno;
using Registro = cnab::TFiscRegistroEscrito;
namespace fonte = cnab::fonte;
namespace para = cnab::para;
using cnab::Campo;
using cnab::Centavos;
using cnab::D6;
using cnab::D8;
using cnab::Doc;
using cnab::Dois;
using cnab::InteiroOuZero;
using cnab::Num;
using cnab::Procurar;
using cnab::Ultimos;
using cnab::Vezes100;

}  // namespace quinvo::boleto::cnab::layout_names
