#pragma once
// Withholding of federal taxes by a public body: the amounts of the NF-e's
// retTrib group and the note for the tax authority, from the NF-e totals
// and the client's withholding settings (CadClientesRetPubl).
#include <string>
#include <string_view>

namespace quinvo::db {
class Dataset;
}
namespace quinvo::nfe {
class TNFe;
class TFiscNFe;
}  // namespace quinvo::nfe

namespace quinvo::invoicing::retencao {

// What a withholding is computed on.
enum TRetBase { rbValorNF = 0, rbSomenteProdutos = 1, rbPersonalizada = 2 };

// The parts of the products' base.
struct TBaseToggles {
  bool IncludeFrete = true, IncludeSeguro = true, IncludeII = true, IncludeIPI = true, IncludeOutros = true;
  bool SubtrairDescontos = true;
  // The five parts set to `AllOn`; the discounts always subtracted.
  static TBaseToggles Create(bool AllOn);
};

struct TRetencaoParams {
  bool IsOrgaoPublico = false;
  bool HabilitarIRRF = false;
  bool HabilitarCSRF = false;
  bool RespeitarDispensaSimples = true;
  double AliqIRRF = 1.2;
  double AliqPIS = 0.65;
  double AliqCOFINS = 3.0;
  double AliqCSLL = 1.0;
  TRetBase BaseIRRF = rbValorNF;
  TRetBase BaseCSRF = rbValorNF;
  TBaseToggles TogglesIRRF = TBaseToggles::Create(true);
  TBaseToggles TogglesCSRF = TBaseToggles::Create(true);
  std::string ObsIRRF;
  std::string ObsCSRF;
  int CasasDecimais = 2;
  static TRetencaoParams Defaults() { return {}; }
};

// "S", "Y", "1" or "TRUE" (trimmed, any case) is true; anything else false.
bool TextoParaBoolean(std::string_view valor);

// Column readers: the default when the dataset is absent or closed, the
// name empty, the column missing or the read failing; a column without a
// value (null, or no current row) reads as false, 0 or empty.
std::string LerCampoTexto(const db::Dataset* d, std::string_view coluna, const std::string& padrao);
int LerCampoInteiro(const db::Dataset* d, std::string_view coluna, int padrao);
double LerCampoFloat(const db::Dataset* d, std::string_view coluna, double padrao);
bool LerCampoBoolean(const db::Dataset* d, std::string_view coluna, bool padrao);

// The defaults with the client's public-body flag (RetOrgaoPublico).
TRetencaoParams CarregarParamsRetencaoCliente(const db::Dataset* cliente);
// The client's flag and its withholding row.
TRetencaoParams CarregarParamsRetencao(const db::Dataset* cliente, const db::Dataset* retencao);

// The base of a withholding (0 without an NF-e, never negative).
double CalcularBaseRetencao(const nfe::TNFe* nfe, TRetBase base, const TBaseToggles& t);
// A negative amount is 0; rounded half away from zero.
double ArredondarRetencao(int casas, double valor);
// The issuer is in the Simples Nacional (either CRT of it).
bool EmitenteSimplesNacional(const nfe::TNFe* nfe);
// The amounts of retTrib and the note of infAdFisco of one NF-e.
void AplicarRetencao(nfe::TNFe* nfe, const TRetencaoParams& p);
// On the component's first NF-e (nothing without one), with the parameters
// loaded from the client query and, when it is given and open, the client's
// withholding query (otherwise from the client alone);
// `forcarOrgaoPublico` sets the public-body flag.
void AplicarRetencaoPublica(nfe::TFiscNFe& comp, const db::Dataset* cliente, const db::Dataset* retencao,
                            bool forcarOrgaoPublico);

}  // namespace quinvo::invoicing::retencao
