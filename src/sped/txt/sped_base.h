#pragma once
// Base of every block writer (period and written flag) and the field
// validators both SPED files use in their checks.
#include <functional>
#include <string>
#include <string_view>

#include "sped/txt/txt_class.h"

namespace quinvo::sped {

class EFiscSPEDException : public Exception {
 public:
  using Exception::Exception;
};

class TFiscSPED : public TFiscTXTClass {
 public:
  Date DT_INI, DT_FIN;
  bool Gravado = false;
  // Creating and freeing a block's registers (nothing in the base); the
  // block writers clear theirs by overriding LimpaRegistros itself.
  virtual void AllocRegistros() {}
  virtual void ReleaseRegistros() {}
  virtual void LimpaRegistros() {
    ReleaseRegistros();
    Conteudo.clear();
    AllocRegistros();
  }
};

// The check event of a register (the EFD ICMS/IPI writer's): the receiver
// sets AAbortar to leave the register out.
template <class R>
using TCheckRegistroEvent = std::function<void(const R& ARegistro, bool& AAbortar)>;

bool SpedValidarUF(std::string_view UF);
bool SpedValidarCEP(std::string_view CEP, std::string_view UF);
bool SpedValidarCNPJ(std::string_view CNPJ);
bool SpedValidarCPF(std::string_view CPF);
bool SpedValidarIE(std::string_view IE, std::string_view UF);
// Municipality code: the IBGE list when the data file is present, else the
// structure of an IBGE code (state prefix and check digit); 9999999 abroad.
bool SpedValidarCodMunicipio(int64_t Codigo);
bool SpedValidarCodGenero(std::string_view COD_GEN);
bool SpedValidarClasseConsumo(std::string_view COD_MOD, std::string_view COD_CONS);
std::string SpedPreencherZeros(std::string_view Texto, int Tamanho);

// Where the municipality list is read from: ibge-municipios.txt of the
// reference tables' folder (paths::ReferenceData; one seven-digit code a line).
std::string MunicipalityListPath();

}  // namespace quinvo::sped
