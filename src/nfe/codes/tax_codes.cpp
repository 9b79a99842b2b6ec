// Tax codes that belong to the NF-e alone: ICMS base determination, relief
// reasons, IPI CST, ISSQN codes and the PIS/COFINS-ST total indicators.
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {
namespace {

using DB = TDeterminacaoBaseIcms;
constexpr auto kModBC = dfe::MakeCodePairs<DB>({{DB::dbiMargemValorAgregado, "0"},
                                {DB::dbiPauta, "1"},
                                {DB::dbiPrecoTabelado, "2"},
                                {DB::dbiValorOperacao, "3"},
                                {DB::dbiNenhum, ""}});
using DS = TDeterminacaoBaseIcmsST;
constexpr auto kModBCST = dfe::MakeCodePairs<DS>({{DS::dbisPrecoTabelado, "0"},       {DS::dbisListaNegativa, "1"},
                                  {DS::dbisListaPositiva, "2"},       {DS::dbisListaNeutra, "3"},
                                  {DS::dbisMargemValorAgregado, "4"}, {DS::dbisPauta, "5"},
                                  {DS::dbisValordaOperacao, "6"},     {DS::dbisNaoInformado, ""}});
using MD = TMotivoDesoneracaoICMS;
constexpr auto kMotDes = dfe::MakeCodePairs<MD>({{MD::mdiTaxi, "1"},
                                 {MD::mdiDeficienteFisico, "2"},
                                 {MD::mdiProdutorAgropecuario, "3"},
                                 {MD::mdiFrotistaLocadora, "4"},
                                 {MD::mdiDiplomaticoConsular, "5"},
                                 {MD::mdiAmazoniaLivreComercio, "6"},
                                 {MD::mdiSuframa, "7"},
                                 {MD::mdiVendaOrgaosPublicos, "8"},
                                 {MD::mdiOutros, "9"},
                                 {MD::mdiDeficienteCondutor, "10"},
                                 {MD::mdiDeficienteNaoCondutor, "11"},
                                 {MD::mdiOrgaoFomento, "12"},
                                 {MD::mdiOlimpiadaRio2016, "16"},
                                 {MD::mdiSolicitadoFisco, "90"},
                                 {MD::mdiNaoInformado, ""}});
constexpr auto kMotRedAdRem = dfe::MakeCodePairs<TmotRedAdRem>({{TmotRedAdRem::motTranspColetivo, "1"},
                                                {TmotRedAdRem::motOutros, "9"}});
using CI = TCstIpi;
constexpr auto kCstIpi = dfe::MakeCodePairs<CI>({{CI::ipi00, "00"}, {CI::ipi49, "49"}, {CI::ipi50, "50"}, {CI::ipi99, "99"},
                                 {CI::ipi01, "01"}, {CI::ipi02, "02"}, {CI::ipi03, "03"}, {CI::ipi04, "04"},
                                 {CI::ipi05, "05"}, {CI::ipi51, "51"}, {CI::ipi52, "52"}, {CI::ipi53, "53"},
                                 {CI::ipi54, "54"}, {CI::ipi55, "55"}});
using ST = TISSQNcSitTrib;
constexpr auto kSitTrib = dfe::MakeCodePairs<ST>({{ST::ISSQNcSitTribVazio, ""},
                                  {ST::ISSQNcSitTribNORMAL, "N"},
                                  {ST::ISSQNcSitTribRETIDA, "R"},
                                  {ST::ISSQNcSitTribSUBSTITUTA, "S"},
                                  {ST::ISSQNcSitTribISENTA, "I"}});
using IS = TindISS;
constexpr auto kIndISS = dfe::MakeCodePairs<IS>({{IS::iiExigivel, "1"},  {IS::iiNaoIncidencia, "2"},
                                 {IS::iiIsencao, "3"},   {IS::iiExportacao, "4"},
                                 {IS::iiImunidade, "5"}, {IS::iiExigSuspDecisaoJudicial, "6"},
                                 {IS::iiExigSuspProcessoAdm, "7"}});
constexpr auto kSomaPISST = dfe::MakeCodePairs<TIndSomaPISST>({{TIndSomaPISST::ispNenhum, ""},
                                               {TIndSomaPISST::ispPISSTNaoCompoe, "0"},
                                               {TIndSomaPISST::ispPISSTCompoe, "1"}});
constexpr auto kSomaCOFINSST = dfe::MakeCodePairs<TIndSomaCOFINSST>({{TIndSomaCOFINSST::iscNenhum, ""},
                                                     {TIndSomaCOFINSST::iscCOFINSSTNaoCompoe, "0"},
                                                     {TIndSomaCOFINSST::iscCOFINSSTCompoe, "1"}});

}  // namespace

std::string DeterminacaoBaseIcmsToStr(TDeterminacaoBaseIcms v) { return kModBC.ToStr(v); }
TDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, std::string_view s) { return kModBC.StrTo(ok, s); }
std::string DeterminacaoBaseIcmsSTToStr(TDeterminacaoBaseIcmsST v) { return kModBCST.ToStr(v); }
TDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, std::string_view s) {
  return kModBCST.StrTo(ok, s);
}
std::string MotivoDesoneracaoICMSToStr(TMotivoDesoneracaoICMS v) { return kMotDes.ToStr(v); }
TMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, std::string_view s) {
  return kMotDes.StrTo(ok, s);
}
std::string motRedAdRemToStr(TmotRedAdRem v) { return kMotRedAdRem.ToStr(v); }
TmotRedAdRem StrTomotRedAdRem(bool& ok, std::string_view s) { return kMotRedAdRem.StrTo(ok, s); }
std::string CstIpiToStr(TCstIpi v) { return kCstIpi.ToStr(v); }
TCstIpi StrToCstIpi(bool& ok, std::string_view s) { return kCstIpi.StrTo(ok, s); }
std::string ISSQNcSitTribToStr(TISSQNcSitTrib v) { return kSitTrib.ToStr(v); }
TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s) { return kSitTrib.StrTo(ok, s); }
std::string indISSToStr(TindISS v) { return kIndISS.ToStr(v); }
TindISS StrToindISS(bool& ok, std::string_view s) { return kIndISS.StrTo(ok, s); }
std::string IndSomaPISSTToStr(TIndSomaPISST v) { return kSomaPISST.ToStr(v); }
TIndSomaPISST StrToIndSomaPISST(bool& ok, std::string_view s) { return kSomaPISST.StrTo(ok, s); }
std::string IndSomaCOFINSSTToStr(TIndSomaCOFINSST v) { return kSomaCOFINSST.ToStr(v); }
TIndSomaCOFINSST StrToIndSomaCOFINSST(bool& ok, std::string_view s) { return kSomaCOFINSST.StrTo(ok, s); }

}  // namespace quinvo::nfe
