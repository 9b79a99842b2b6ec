#pragma once
// Block 9: the register counts (one 9900 per code) and the file's totals.
#include <string>

#include "sped/contribuicoes/codes.h"
#include "sped/txt/block.h"

namespace quinvo::sped::contribuicoes {

QUINVO_SPED_REGISTER_FROM(TRegistro9001, TOpenBlocos, "9001", QUINVO_EPC_OPEN)
#define PC_R9900(F) F(std::string, REG_BLC, "t") F(int, QTD_REG_BLC, "n")
QUINVO_SPED_REGISTER(TRegistro9900, "9900", PC_R9900)
#define R9990(F) F(int, QTD_LIN_9, "n")
QUINVO_SPED_REGISTER(TRegistro9990, "9990", R9990)
#define R9999(F) F(int, QTD_LIN, "n")
QUINVO_SPED_REGISTER(TRegistro9999, "9999", R9999)

class TBloco_9 : public TBlocoSped {
 public:
  TRegistro9001 Registro9001;
  TRegistro9900List Registro9900;
  TRegistro9990 Registro9990;
  TRegistro9999 Registro9999;

  void WriteRegistro9001() {
    WriteReg(Registro9001, {});
    Registro9990.QTD_LIN_9 += 1;
  }
  void WriteRegistro9900() {
    for (const auto& e : Registro9900) WriteReg(*e, {});
    Registro9990.QTD_LIN_9 += static_cast<int>(Registro9900.Count()) + 2;
  }
  void WriteRegistro9990() { WriteReg(Registro9990, {}); }
  void WriteRegistro9999() { WriteReg(Registro9999, {}); }
  void LimpaRegistros() override {
    Registro9001 = {};
    Registro9900.Clear();
    Registro9990 = {};
    Registro9999 = {};
    Conteudo.clear();
    ResetCounts();
  }
};

}  // namespace quinvo::sped::contribuicoes
