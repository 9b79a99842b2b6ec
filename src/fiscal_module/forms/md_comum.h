#pragma once
// The fiscal data module: the home of the fiscal components (NF-e, CT-e,
// MDF-e, NFS-e, bank slips, mail, labels and prints) that the whole program
// shares, with the routines that configure them before each use.
#include <chrono>
#include <functional>
#include <memory>

#include "dfe/component/dizirare_smtp.h"
#include "dfe/validators/validator.h"
#include "platform/base/datetime.h"
#include "nfse/model/nfse_types.h"
#include "platform/db/datamodule.h"

namespace quinvo::nfe {
class TFiscNFe;
}
// The CT-e model names a member "emit", which Qt takes for its keyword: the
// component's header goes before any Qt header of a unit that uses it.
namespace quinvo::cte {
class TFiscCTe;
}
namespace quinvo::mdfe {
class TFiscMDFe;
}
namespace quinvo::boleto {
class TFiscBoleto;
}
namespace quinvo::prints::boleto {
class TFiscBoletoFCFR;
}
namespace quinvo::dfe {
class TFiscXmlDocument;
}
namespace quinvo::prints {
class TFiscNFSeXDANFSeFR;
class TFiscNFeDANFeRL;
class TFiscNFeDANFeFPDF;
class TFiscNFeDANFEFR;
class TFiscCTeDACTeRL;
class TFiscNFSeXDANFSeRL;
class TFiscMDFeDAMDFeRL;
}  // namespace quinvo::prints
namespace quinvo::nfse {
class TFiscNFSeX;
}
namespace quinvo::ui {
class TMemo;
class TEdit;
class TOpenDialog;
class TPrintDialog;
}
namespace quinvo::report {
class TRDprint;
class TFiscETQ;
}  // namespace quinvo::report

namespace quinvo {

class TMD_Comum : public db::TDataModule {
 public:
  explicit TMD_Comum(TComponent* owner = nullptr);
  ~TMD_Comum() override;

  // Whether the internet is reachable, judged by the target of the
  // installation setting VerificarInternetEm (default: the NF-e status
  // service of the state; "BancoCentral": the central customer database,
  // whose connection answers a ping or a query on it returns a row). Any
  // error counts as unreachable. When unreachable (and warnings are not
  // muted) it shows "Sem conexão com a Internet!", at most once in 10 s
  // counted from when the last one was shown, for the whole program.
  // False at once, with nothing shown, while the idle manager mutes the
  // connectivity warnings.
  bool verificarinternet();
  // The error events of the two text-mode engines: the job of the engine is
  // aborted and nothing is shown (the report that started it tells the user).
  void RDprint1Erro(TComponent* sender, const std::string& mensagem);
  void RDprint2Erro(TComponent* sender, const std::string& mensagem);

  // The clock of the 10-second message rule (tests move it).
  static inline std::function<std::chrono::steady_clock::time_point()> Relogio;

  // The fiscal components (owned by the module).
  nfe::TFiscNFe* FiscNFe1;
  prints::TFiscNFeDANFeRL* FiscNFeDANFeRL1;
  prints::TFiscNFeDANFeFPDF* FiscNFeDANFeFPDF1;
  prints::TFiscNFeDANFEFR* FiscNFeDANFEFR1;
  prints::TFiscCTeDACTeRL* FiscCTeDACTeRL1;
  cte::TFiscCTe* FiscCTe1;
  prints::TFiscNFSeXDANFSeRL* FiscNFSeXDANFSeRL1;
  prints::TFiscMDFeDAMDFeRL* FiscMDFeDAMDFeRL1;
  mdfe::TFiscMDFe* FiscMDFe1;
  // The template printer of the NFS-e (font size 6, numbers formatted,
  // template "C:\Quinvo\NFSe\DANFSE.fr3").
  prints::TFiscNFSeXDANFSeFR* FiscNFSeXDANFSeFR1;
  // The bank-slip component and its template printer, linked both ways
  // (remittances without accents, template "C:\Quinvo\Boleto.fr3", the bank
  // web service in homologation until configured).
  std::unique_ptr<boleto::TFiscBoleto> FiscBoleto1;
  std::unique_ptr<prints::boleto::TFiscBoletoFCFR> FiscBoletoFCFR1;
  // The shared XML parser and the file-open and print dialogs.
  std::unique_ptr<dfe::TFiscXmlDocument> XMLDocument1;
  ui::TOpenDialog* OpenDialog1;
  ui::TPrintDialog* PrintDialog1;
  // The mail component every e-mail of the program goes through (FiscNFe1
  // mails with it too) and the validator of the send form.
  dfe::TDIZiRareSMTP* DIZiRare1;
  dfe::TFiscValidador* FiscValidador1;
  // The text-mode report engines every text print shares (RDprint2 for the
  // main-menu reports) and the label printer; settings a caller changes stay
  // for the next caller.
  report::TRDprint* RDprint1;
  report::TRDprint* RDprint2;
  report::TFiscETQ* FiscETQ1;

  // Prepares FiscNFe1 for one NF-e from the company settings (TextoEmpresa):
  // empties its documents, sets model, layout, folders, schemas, environment,
  // state, SSL type, retries and time-out, and makes the company's XML folder
  // (with year and month below it when field 91 is "SIM"). The emission form
  // and the certificate stay as they were.
  void ConfiguraGeralFiscNFe(TComponent* sender = nullptr);
  // The same for FiscCTe1: schemas always in "C:\Quinvo\Schemas\CTe", the
  // model and layout of the component kept, the folder "_XML_CTe".
  void ConfiguraGeralFiscCTe(TComponent* sender = nullptr);

  // Copies the company's print settings (TextoEmpresa) into the three NF-e
  // printers, picks the templates and the classic or tax-reform layout and
  // attaches one printer to FiscNFe1. "CANCELADA" or "C" mark the banded and
  // template printers cancelled.
  void ConfiguraDanfe(const std::string& tiponf);
  // Attaches the printer that writes PDFs: the direct-PDF one unless
  // `report` is empty or "DANFeRL".
  void TipoReport(const std::string& report);

  // The NFS-e component the NFS-e screens work with (owned by the module).
  std::unique_ptr<nfse::TFiscNFSeX> FiscNFSeX1;
  // Writes the readable report of the last call of FiscNFSeX1 (method
  // `aMetodo`) into `AMemo`, and the verification code of the last NFS-e of
  // its list into `AEditCodigo` when given. A cancellation also writes its
  // details into the cancellation screen's memo and sets ResultadoDialogo.
  void ChecarRespostaNFSeXNacional(nfse::TMetodo aMetodo, ui::TMemo* AMemo, ui::TEdit* AEditCodigo);
  // The same into the municipal NFS-e screen's Memo1 and Edit3.
  void ChecarRespostaNFSeX(nfse::TMetodo aMetodo);
  // The memo and code edit of the municipal NFS-e screen, and the memo of
  // the NFS-e cancellation screen (MemoResp), while those screens are open.
  static inline std::function<std::pair<ui::TMemo*, ui::TEdit*>()> TelaNFSe;
  static inline std::function<ui::TMemo*()> MemoCancelamentoNFSe;
  // The outcome of the last NFS-e cancellation reported (1 succeeded).
  static inline int ResultadoDialogo = 0;

  // Today for the DANFE configuration (tests move it).
  static inline std::function<Date()> Hoje;

 private:
  bool AlcancaInternet();
};

inline TMD_Comum* MD_Comum = nullptr;

// Creates MD_Comum, owned by `owner`, when it does not exist yet.
TMD_Comum* CriaMD_Comum(TComponent* owner);

}  // namespace quinvo
