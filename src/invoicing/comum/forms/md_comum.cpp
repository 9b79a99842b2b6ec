/*
 * Builds the shared fiscal module with its print components and answers whether the internet is
 * reachable. The first instance registers itself in the global MD_Comum, which CriaMD_Comum relies
 * on. The check asks the central database and passes a failure through the notice limiter before
 * showing a message.
 */
#include "invoicing/comum/forms/md_comum.h"

#include "core/ktw/md_ktw.h"
#include "invoicing/comum/data/central_reach.h"
#include "nfe/component/fisc_nfe.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/danfe/other_printers.h"
#include "platform/report/label_printer.h"
#include "platform/report/text_grid.h"
#include "platform/ui/dialogs.h"

namespace quinvo {

namespace {

constexpr const char* kSemInternet = "Sem conexão com a Internet!";

std::chrono::steady_clock::time_point Agora() {
  return TMD_Comum::Relogio ? TMD_Comum::Relogio() : std::chrono::steady_clock::now();
}

}  // namespace

TMD_Comum::TMD_Comum(TComponent* owner)
    : db::TDataModule(owner, "MD_Comum"),
      FiscNFe1(new nfe::TFiscNFe(this)),
      FiscNFeDANFeRL1(new prints::TFiscNFeDANFeRL(this)),
      FiscNFeDANFeFPDF1(new prints::TFiscNFeDANFeFPDF(this)),
      FiscNFeDANFEFR1(new prints::TFiscNFeDANFEFR(this)),
      FiscCTeDACTeRL1(new prints::TFiscCTeDACTeRL(this)),
      FiscNFSeXDANFSeRL1(new prints::TFiscNFSeXDANFSeRL(this)),
      FiscMDFeDAMDFeRL1(new prints::TFiscMDFeDAMDFeRL(this)),
      RDprint1(new report::TRDprint(this, "RDprint1")),
      RDprint2(new report::TRDprint(this, "RDprint2")),
      FiscETQ1(new report::TFiscETQ(this, "FiscETQ1")) {
  // A second instance does not take over the global, and the destructor clears it only for the
  // instance registered here.
  if (!MD_Comum) MD_Comum = this;
  // What the module stores for the banded printer.
  FiscNFeDANFeRL1->ExibeCampoFatura = false;
  FiscNFeDANFeRL1->Fonte().TamanhoFonteInformacoesComplementares = 7;
}

TMD_Comum::~TMD_Comum() {
  if (MD_Comum == this) MD_Comum = nullptr;
}

TMD_Comum* CriaMD_Comum(TComponent* owner) {
  // The pointer is not kept because the constructor stores it in MD_Comum. If a module exists
  // already, `owner` is ignored.
  if (!MD_Comum) new TMD_Comum(owner);
  return MD_Comum;
}

bool TMD_Comum::verificarinternet() {
  if (AvisosConexaoSilenciados && AvisosConexaoSilenciados()) return false;
  if (invoicing::CentralDatabaseAnswers(MD_KTW)) return true;
  // ShowsNotice records the time when it agrees, so it is asked only after the database has failed
  // to answer.
  if (avisos_.ShowsNotice(Agora())) ui::ShowMessage(kSemInternet);
  return false;
}

}  // namespace quinvo
