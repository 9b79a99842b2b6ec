#pragma once
// The batch slip issue over CNAB: the selected receivables of one account
// become titles of the shared slip component, a remittance file per slip or
// per batch, one PDF per slip and the day's listing; the receivables are
// marked issued and the account's counters advanced.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "boleto/core/boleto.h"
#include "finance/billing/slip_setup.h"
#include "platform/db/connection.h"
#include "platform/report/text_grid.h"

namespace quinvo::prints::boleto {
class TFiscBoletoFCClass;
}
namespace quinvo::dfe {
class TDIZiRareSMTP;
}
namespace quinvo::db {
class Dataset;
}

namespace quinvo::billing {

// A check that stops an action with a fixed message (shown in a box).
class AvisoCobranca : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The slips' e-mail failed after the slips, files and marks were made; the
// text is the message to show.
class FalhaEmailLote : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ListaBoletos { NaoEmitidos, Emitidos, Pagos };

// The codes of a receivable by list and invoice kind ("SAÍDA" / "SERVIÇO").
std::string CodigoCobranca(ListaBoletos lista, bool servico);
std::string CodigoEmitido(bool servico);  // "BE" / "BESE"

// The remittance folder of an account: "C:\Quinvo\..." or a relative path
// resolved below the program's root, an absolute folder of this machine as
// the user chose it; another drive or a step out ("..") is refused.
std::string PastaRemessa(const ContaBoleto& conta);

struct PedidoEmissaoLote {
  int CodEmpresa = 0;
  ListaBoletos Lista = ListaBoletos::NaoEmitidos;
  bool Servico = false;
  std::optional<double> Taxa;
  std::string NumBancoCaixa;  // the text of the account box
  std::string NomeEmpresa;    // the main form's company caption
  std::string CamposEmpresa;  // the company settings string
  bool ComEmail = false;      // a sender account is chosen
  // The chosen sender account (its CadEmail row), the copy address and the
  // mail component: the slips of each sale are mailed before the listing.
  const db::Dataset* ContaEmail = nullptr;
  std::string Copia;
  dfe::TDIZiRareSMTP* Mail = nullptr;
  bool ImprimirComPreview = false;
  // Lets the window repaint: between the rows counted, between the rows
  // issued and between the sales mailed (the form passes its message pump).
  std::function<void()> EntreLinhas;
  Date Hoje;
  DateTime Agora;
};

struct ResultadoEmissaoLote {
  std::vector<std::string> Remessas;  // files written, in order
  std::vector<std::string> PDFs;
  std::string Listagem;               // the day's listing text file
  std::vector<std::pair<int, int>> VendasEmail;  // (client, sale), each once
  int NumRemessa = 0;                 // stored in the account
  int NossoNumeroProximo = 0;
  int Titulos = 0;
};

// The issue: the entry checks (the account's data, the fields its bank's
// layout reads), every remittance file and barcode of the batch made in
// memory, then the numbers reserved with the receivables marked in one
// transaction, then the titles and files, the e-mail to the payers and the
// listing. A failed e-mail writes the listing all the same and then raises
// FalhaEmailLote ("Não foi possível enviar o boleto por e-mail!"). An AvisoCobranca for
// missing account data; conversion and component errors propagate: those of
// the trial stop the batch before anything is stored, later ones leave the
// numbers reserved so none is handed out twice.
ResultadoEmissaoLote GerarBoletoLote(db::Connection& c, const ContaBoleto& conta, const std::vector<LinhaBoleto>& linhas,
                                     boleto::TFiscBoleto& boleto, prints::boleto::TFiscBoletoFCClass* impressao,
                                     report::TRDprint& rd, const PedidoEmissaoLote& pedido);

// The header lines of the day's listing (lines 1 to 5, 83 columns).
void CabecalhoListagem(report::TRDprint& rd, const std::string& nome_empresa, DateTime agora);

}  // namespace quinvo::billing
