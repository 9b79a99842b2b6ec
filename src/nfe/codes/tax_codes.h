#pragma once
// Tax code tables that belong to the NF-e alone: ICMS base determination,
// relief reasons, IPI CST, ISSQN codes and the PIS/COFINS-ST total
// indicators, with the routines generated from them.
#include "dfe/codes/code_table.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

QUINVO_CODE_PAIRS(kDeterminacaoBaseIcmsCodes, TDeterminacaoBaseIcms,
                  {
                      {dbiMargemValorAgregado, "0"},
                      {dbiPauta, "1"},
                      {dbiPrecoTabelado, "2"},
                      {dbiValorOperacao, "3"},
                      {dbiNenhum, ""},
                  });
QUINVO_CODES_OK(DeterminacaoBaseIcms, kDeterminacaoBaseIcmsCodes)

QUINVO_CODE_PAIRS(kDeterminacaoBaseIcmsSTCodes, TDeterminacaoBaseIcmsST,
                  {
                      {dbisPrecoTabelado, "0"},
                      {dbisListaNegativa, "1"},
                      {dbisListaPositiva, "2"},
                      {dbisListaNeutra, "3"},
                      {dbisMargemValorAgregado, "4"},
                      {dbisPauta, "5"},
                      {dbisValordaOperacao, "6"},
                      {dbisNaoInformado, ""},
                  });
QUINVO_CODES_OK(DeterminacaoBaseIcmsST, kDeterminacaoBaseIcmsSTCodes)

QUINVO_CODE_PAIRS(kMotivoDesoneracaoICMSCodes, TMotivoDesoneracaoICMS,
                  {
                      {mdiTaxi, "1"},
                      {mdiDeficienteFisico, "2"},
                      {mdiProdutorAgropecuario, "3"},
                      {mdiFrotistaLocadora, "4"},
                      {mdiDiplomaticoConsular, "5"},
                      {mdiAmazoniaLivreComercio, "6"},
                      {mdiSuframa, "7"},
                      {mdiVendaOrgaosPublicos, "8"},
                      {mdiOutros, "9"},
                      {mdiDeficienteCondutor, "10"},
                      {mdiDeficienteNaoCondutor, "11"},
                      {mdiOrgaoFomento, "12"},
                      {mdiOlimpiadaRio2016, "16"},
                      {mdiSolicitadoFisco, "90"},
                      {mdiNaoInformado, ""},
                  });
QUINVO_CODES_OK(MotivoDesoneracaoICMS, kMotivoDesoneracaoICMSCodes)

QUINVO_CODE_PAIRS(kMotRedAdRemCodes, TmotRedAdRem, {{motTranspColetivo, "1"}, {motOutros, "9"}});
QUINVO_CODES_OK(motRedAdRem, kMotRedAdRemCodes)

QUINVO_CODE_PAIRS(kCstIpiCodes, TCstIpi,
                  {
                      {ipi00, "00"},
                      {ipi49, "49"},
                      {ipi50, "50"},
                      {ipi99, "99"},
                      {ipi01, "01"},
                      {ipi02, "02"},
                      {ipi03, "03"},
                      {ipi04, "04"},
                      {ipi05, "05"},
                      {ipi51, "51"},
                      {ipi52, "52"},
                      {ipi53, "53"},
                      {ipi54, "54"},
                      {ipi55, "55"},
                  });
QUINVO_CODES_OK(CstIpi, kCstIpiCodes)

QUINVO_CODE_PAIRS(kISSQNcSitTribCodes, TISSQNcSitTrib,
                  {
                      {ISSQNcSitTribVazio, ""},
                      {ISSQNcSitTribNORMAL, "N"},
                      {ISSQNcSitTribRETIDA, "R"},
                      {ISSQNcSitTribSUBSTITUTA, "S"},
                      {ISSQNcSitTribISENTA, "I"},
                  });
QUINVO_CODES_OK(ISSQNcSitTrib, kISSQNcSitTribCodes)

QUINVO_CODE_PAIRS(kIndISSCodes, TindISS,
                  {
                      {iiExigivel, "1"},
                      {iiNaoIncidencia, "2"},
                      {iiIsencao, "3"},
                      {iiExportacao, "4"},
                      {iiImunidade, "5"},
                      {iiExigSuspDecisaoJudicial, "6"},
                      {iiExigSuspProcessoAdm, "7"},
                  });
QUINVO_CODES_OK(indISS, kIndISSCodes)

QUINVO_CODE_PAIRS(kIndSomaPISSTCodes, TIndSomaPISST,
                  {{ispNenhum, ""}, {ispPISSTNaoCompoe, "0"}, {ispPISSTCompoe, "1"}});
QUINVO_CODES_OK(IndSomaPISST, kIndSomaPISSTCodes)

QUINVO_CODE_PAIRS(kIndSomaCOFINSSTCodes, TIndSomaCOFINSST,
                  {
                      {iscNenhum, ""},
                      {iscCOFINSSTNaoCompoe, "0"},
                      {iscCOFINSSTCompoe, "1"},
                  });
QUINVO_CODES_OK(IndSomaCOFINSST, kIndSomaCOFINSSTCodes)

}  // namespace quinvo::nfe
