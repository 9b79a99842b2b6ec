// NF-e event codes to the shared event type, and the registration of the
// converter for the family "NFe".
#include "dfe/events/event_registry.h"
#include "nfe/codes/conversions.h"

namespace quinvo::nfe {
namespace {

using namespace quinvo::dfe;

constexpr auto kTipoEvento = MakeCodePairs<TFiscTipoEvento>({
    {teNaoMapeado, "-99999"},
    {teCCe, "110110"},
    {teCancelamento, "110111"},
    {teCancSubst, "110112"},
    {teEPECNFe, "110140"},
    {tePedProrrog1, "111500"},
    {tePedProrrog2, "111501"},
    {teCanPedProrrog1, "111502"},
    {teCanPedProrrog2, "111503"},
    {teManifDestConfirmacao, "210200"},
    {teManifDestCiencia, "210210"},
    {teManifDestDesconhecimento, "210220"},
    {teManifDestOperNaoRealizada, "210240"},
    {teRegistroCTe, "610600"},
    {teMDFeAutorizadoComCTe, "610614"},
    {teAverbacaoExportacao, "790700"},
    {teVistoriaSuframa, "990900"},
    {teConfInternalizacao, "990910"},
    {teMDFeAutorizado, "610610"},
    {teComprEntregaNFe, "110130"},
    {teCancComprEntregaNFe, "110131"},
    {teAtorInteressadoNFe, "110150"},
    {teComprEntregaCTe, "610130"},
    {teCancComprEntregaCTe, "610131"},
    {teCTeCancelado, "610601"},
    {teInsucessoEntregaNFe, "110192"},
    {teCancInsucessoEntregaNFe, "110193"},
    {teRegPasNfeProMDFeCte, "610514"},
    {teRegistroPassagemNFe, "610500"},
    {teConcFinanceira, "110750"},
    {teCancConcFinanceira, "110751"},
    {teRegistroPassagemMDFe, "510630"},
    {teCancGenerico, "110001"},
    {teComprEntrega, "110180"},
    {teRegPasAutMDFeComCte, "610554"},
    {teRegPasNfeProMDFe, "610510"},
    {teCancelamentoMDFeAutComCTe, "610615"},
    {tePagIntegLibCredPresAdq, "112110"},
    {teImporALCZFM, "112120"},
    {tePerecPerdaRouboFurtoTranspContratFornec, "112130"},
    {teFornecNaoRealizPagAntec, "112140"},
    {teSolicApropCredPres, "211110"},
    {teDestItemConsPessoal, "211120"},
    {tePerecPerdaRouboFurtoTranspContratAqu, "211124"},
    {teAceiteDebitoApuracaoNotaCredito, "211128"},
    {teImobilizacaoItem, "211130"},
    {teSolicApropCredCombustivel, "211140"},
    {teSolicApropCredBensServicos, "211150"},
    {teManifPedTransfCredIBSSucessao, "212110"},
    {teManifPedTransfCredCBSSucessao, "212120"},
    {teAtualizacaoDataPrevisaoEntrega, "112150"},
    {teVinculoPgto, "110300"},
    {teCancVinculoPgto, "110301"},
});
static_assert(kTipoEvento.size() == 53);

// Runs at program start, before any document is read.
const bool kRegistrado = (RegistrarConversoresEventoNFe(), true);

}  // namespace

dfe::TFiscTipoEvento StrToTipoEvento(bool& ok, std::string_view s) { return kTipoEvento.StrTo(ok, s); }

void RegistrarConversoresEventoNFe() {
  (void)kRegistrado;
  dfe::RegistrarStrToTpEventoDFe(&nfe::StrToTipoEvento, "NFe");
}

}  // namespace quinvo::nfe
