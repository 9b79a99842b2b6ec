#pragma once
// Product groups the NF-e writer's tests fill alike: a new car sold by a
// dealer, a weapon with its serial and barrel numbers and an import
// declaration with one addition.
#include <string>

#include "dfe/states/date_time.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe::samples {

// The car of the sample items; `cmt` is its maximum traction as written.
inline void FillVehicle(TveicProd& v, const std::string& cmt) {
  v.tpOP = TTipoOperacao::toVendaConcessionaria;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.pot = "110";
  v.Cilin = "1600";
  v.pesoL = "1.2000";
  v.pesoB = "1.5000";
  v.nSerie = "123";
  v.tpComb = "16";
  v.nMotor = "MOTOR123";
  v.CMT = cmt;
  v.dist = "2.50";
  v.anoMod = 2026;
  v.anoFab = 2025;
  v.tpPint = "S";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = TCondicaoVeiculo::cvAcabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "04";
  v.lota = 5;
  v.tpRest = 0;
}

// A pistol of the given kind.
inline void FillWeapon(TArmaCollectionItem& a, TTipoArma tipo) {
  a.tpArma = tipo;
  a.nSerie = "SER1";
  a.nCano = "CANO1";
  a.descr = "Pistola calibre .380";
}

// The import declaration cleared at Santos with its one addition, brought in
// by the given way.
inline void FillImport(TDICollectionItem& di, TTipoViaTransp via) {
  di.nDi = "2612345678";
  di.dDi = dfe::EncodeDateTime(2026, 2, 1);
  di.xLocDesemb = "Santos";
  di.UFDesemb = "SP";
  di.dDesemb = dfe::EncodeDateTime(2026, 2, 3);
  di.tpViaTransp = via;
  di.tpIntermedio = TTipoIntermedio::tiContaPropria;
  di.cExportador = "EXP1";
  auto& adi = di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FAB";
}

}  // namespace quinvo::nfe::samples
