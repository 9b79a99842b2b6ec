#pragma once
// The groups of the national standard that some ABRASF layouts carry inside
// their RPS (federal taxes, approximate tax totals, foreign trade), written
// and read with the national element names.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

// The rules of a layout for these groups.
enum class TLayoutNacional : uint8_t {
  // trib whenever Valores is written; tpRetPisCofins always; totTrib by
  // indTotTrib and the Simples Nacional.
  Giss,
  // trib only with a tax percentage; tpRetPisCofins only with the values;
  // totTrib by its percentages.
  Ginfes,
};

// "trib" > [tribFed], totTrib, or null when the layout writes none.
dfe::TFiscXmlNodePtr GerarTribNacional(TNFSeWClass& w, const TNFSe& n, TLayoutNacional layout);
// "comExt", only when the service's value in the foreign currency is above 0.
dfe::TFiscXmlNodePtr GerarComExt(TNFSeWClass& w, const TComExterior& c);
// Whether the note's IBS/CBS group has anything to write.
bool TemDadosIBSCBS(const TNFSe& n);
// The incidence data the national groups add to the IBS/CBS values group:
// cLocalidadeIncid, pRedutor and vBC.
void AcrescentarIncidenciaIBSCBS(TNFSeWClass& w, dfe::TFiscXmlNode* valores, const TNFSe& n);

// The foreign-trade group of `servico` (nothing without one).
void LerComExt(const dfe::TFiscXmlNode* servico, TComExterior& c);
// tribFed and totTrib of `valores`'s trib (nothing without one); with
// `federais` the federal values also go to the service's own and the
// totals' amounts (vTotTrib) are read with their percentages.
void LerTribNacional(const dfe::TFiscXmlNode* valores, TValores& v, bool federais);
// tribMun into the service's values; a retained ISSQN sets IssRetido and
// takes ValorIssRetido from the note's values (nothing without the group).
void LerTribMunicipal(const dfe::TFiscXmlNode* tribMun, TNFSe& n);

}  // namespace quinvo::nfse
