#pragma once
// The taxpayer of the EFD Contribuições writer's tests and benchmark: a
// commercial company of the Federal District with its accountant, its head
// office, a client at home and one abroad, a unit and an item.
#include "sped/contribuicoes/sped_pis_cofins.h"

namespace quinvo::sped::contribuicoes::testing {

inline void FillSampleBlock0(TFiscSPEDPisCofins& spec) {
  auto& r = spec.Bloco_0.Registro0000();
  r.COD_VER = TFiscCodVer::vlVersao320;
  r.NOME = "Comércio Exemplo Ltda";
  r.CNPJ = "11222333000181";
  r.UF = "DF";
  r.COD_MUN = 5300108;
  r.IND_NAT_PJ = TFiscIndNatPJ::indNatPJSocEmpresariaGeral;
  r.IND_ATIV = TFiscIndAtiv::indAtivComercio;
  auto* c = spec.Bloco_0.Registro0100New();
  c->NOME = "Contador";
  c->CPF = "52998224725";
  c->CRC = "DF012345";
  c->CEP = "70000-000";
  c->FONE = "61999998888";
  c->COD_MUN = 5300108;
  auto* e = spec.Bloco_0.Registro0140New();
  e->COD_EST = "1";
  e->NOME = "Matriz";
  e->CNPJ = "11222333000181";
  e->UF = "DF";
  e->COD_MUN = 5300108;
  auto* p = spec.Bloco_0.Registro0150New();
  p->COD_PART = "C1";
  p->NOME = "Cliente";
  p->COD_PAIS = "01058";
  p->COD_MUN = 5300108;
  auto* f = spec.Bloco_0.Registro0150New();
  f->COD_PART = "X1";
  f->NOME = "Foreign";
  f->COD_PAIS = "05860";
  f->COD_MUN = 5300108;
  auto* unit = spec.Bloco_0.Registro0190New();
  unit->UNID = "UN";
  unit->DESCR = "Unidade";
  auto* i = spec.Bloco_0.Registro0200New();
  i->COD_ITEM = "P1";
  i->DESCR_ITEM = "Produto";
  i->UNID_INV = "UN";
  i->ALIQ_ICMS = 18.0;
}

}  // namespace quinvo::sped::contribuicoes::testing
