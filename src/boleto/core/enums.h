/*
 * Declares the enums shared by the slip code and the small record that pairs an occurrence with
 * its description. The two long enums are expanded from .inc lists, and the counts beside them
 * size the name tables in enums.cpp. Values become text through the lookup functions, on which the
 * description and the remessa and retorno tests are built.
 */
#pragma once
// The vocabulary of the slip layer. Ordinals are stored (INI files) and
// compared by the layouts, so the member order is fixed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::boleto {

// Only the first of the five X arguments is used here; a row added to the list becomes a member at
// that same place.
enum class TFiscTipoCobranca : uint8_t {
#define X(member, cls, numero, digito, correspondente) member,
#include "boleto/core/billing_types.inc"
#undef X
};
// Written by hand, so it has to change together with billing_types.inc; the compiler notices only
// a list that outgrows it.
inline constexpr int kTipoCobrancaCount = 69;

// 346 members do not fit in 8 bits, hence the wider underlying type.
enum class TFiscTipoOcorrencia : uint16_t {
#define X(member) member,
#include "boleto/core/occurrence_types.inc"
#undef X
};
inline constexpr int kTipoOcorrenciaCount = 346;

// Member names as written in code (INI files and messages use them).
std::string_view TipoCobrancaNome(TFiscTipoCobranca value);
// The view points at a string literal, so it stays valid for the whole run.
std::string_view TipoOcorrenciaNome(TFiscTipoOcorrencia value);
// The member's description: its name without "to", words split before each
// capital letter, with the fixed exceptions of the occurrence lists.
std::string TipoOcorrenciaDescricao(TFiscTipoOcorrencia value);
bool EhOcorrenciaRemessa(TFiscTipoOcorrencia value);
bool EhOcorrenciaRetorno(TFiscTipoOcorrencia value);

enum class TFiscComplementoOcorrenciaOutrosDados : uint8_t {
  TCompDesconto, TCompJurosDia, TCompDescontoDiasAntecipacao, TCompDataLimiteDesconto,
  TCompCancelaProtestoAutomatico, TCompCarteiraCobranca, TCompCancelaNegativacaoAutomatica
};

// Nothing here derives Descricao from Tipo; each is set on its own. The retorno alias is the same
// type, so it too starts as toRemessaRegistrar until a reader assigns the occurrence, and
// functions cannot be overloaded on the two names.
struct TFiscOcorrenciaRemessa {
  TFiscTipoOcorrencia Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
  std::string Descricao;
};
using TFiscOcorrenciaRetorno = TFiscOcorrenciaRemessa;
using TFiscOcorrenciasRemessa = std::vector<TFiscOcorrenciaRemessa>;
using TFiscOcorrenciasRetorno = std::vector<TFiscOcorrenciaRetorno>;

// The generic return readers test for c240 and treat any other value as CNAB 400.
enum class TFiscLayoutRemessa : uint8_t { c400, c240 };
enum class TFiscPessoa : uint8_t { pFisica, pJuridica, pOutras, pNenhum };
using TFiscPessoaCedente = TFiscPessoa;  // pFisica or pJuridica
enum class TFiscResponEmissao : uint8_t { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };
enum class TFiscIdentDistribuicao : uint8_t { tbBancoDistribui, tbClienteDistribui };
enum class TFiscCarteiraEnvio : uint8_t { tceCedente, tceBanco, tceBancoEmail };
enum class TFiscTipoCarteira : uint8_t { tctSimples, tctRegistrada, tctEletronica };
enum class TFiscCaracTitulo : uint8_t {
  tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta, tcSimplesRapComReg,
  tcCaucionadaRapComReg, tcDiretaEspecial
};
enum class TFiscAceiteTitulo : uint8_t { atSim, atNao };
// The three percentage kinds change how a discount's value is read: as a percentage of the
// document value instead of an amount.
enum class TFiscTipoDesconto : uint8_t {
  tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada, tdValorAntecipacaoDiaCorrido,
  tdValorAntecipacaoDiaUtil, tdPercentualSobreValorNominalDiaCorrido, tdPercentualSobreValorNominalDiaUtil,
  tdCancelamentoDesconto
};
enum class TFiscCodigoDesconto : uint8_t { cdSemDesconto, cdValorFixo, cdPercentual };
// cjIsento has a second role in the standard messages: with a positive interest value and a
// CodigoMora filled in, the kind is taken from that code.
enum class TFiscCodigoJuros : uint8_t { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };
enum class TFiscCodigoMulta : uint8_t { cmValorFixo, cmPercentual, cmIsento };
enum class TFiscCodigoNegativacao : uint8_t {
  cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar, cnCancelamento,
  cnNegativarUteis
};
// Picks which input the protest and negativation lines use: diUteis takes the stored number of
// days, diCorridos the distance between two dates.
enum class TFiscTipoDiasIntrucao : uint8_t { diCorridos, diUteis };
enum class TTipo_Pagamento : uint8_t {
  tpAceita_Qualquer_Valor, tpAceita_Valores_entre_Minimo_Maximo, tpNao_Aceita_Valor_Divergente, tpSomente_Valor_Minimo
};
enum class TFiscTipoImpressao : uint8_t { tipCarne, tipNormal };
enum class TFiscBolLayOut : uint8_t {
  lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal, lTermica80mm, lPadraoPIX,
  lPrestaServicos, lCarneA5
};
enum class TFiscBoletoFCFiltro : uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };
enum class TOperacao : uint8_t {
  tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe, tpPIXCriar, tpPIXCancelar, tpPIXConsultar, tpCancelar,
  tpTicket
};
enum class TTipoAmbienteWS : uint8_t { tawsProducao, tawsHomologacao, tawsSandBox };
enum class TMetodoHTTP : uint8_t { htPOST, htGET, htPATCH, htPUT, htDELETE };
enum class TFiscIndicadorSituacaoBoleto : uint8_t { isbNenhum, isbAberto, isbBaixado, isbCancelado };
enum class TFiscIndicadorBoletoVencido : uint8_t { ibvNenhum, ibvNao, ibvSim };
enum class TFiscIntegradoraBoleto : uint8_t { tibNenhum, tibKobana };

}  // namespace quinvo::boleto
