/*
 * Flattens the one settings row into a single "|"-joined text and derives the globals that depend
 * on it. The column list fixes both the order of writing and the field numbers of reading. A load
 * publishes the text first, then sets the reform switch and reads the decimal places back out of
 * it.
 */
#include "sales/common/customization.h"

#include "core/company/company_settings.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/db/field.h"
#include "sales/common/sale_state.h"

namespace quinvo::vendas {

const std::vector<std::string_view>& ColunasCustomizacao() {
  // Position is the field number: QtdeCasasDecQTDE_PDOS is the 24th name, so CampoCustomizacao(24)
  // returns it. A name inserted earlier shifts the later numbers, including 24 to 26 and 39 to 47
  // used below.
  static const std::vector<std::string_view> colunas = {
      "ExibirModulos", "UsarDecimalIPI", "PermEstNegativo", "VenctoFaturas", "VenctoBoletos",
      "ImprimirOSGravar", "FormatoImp", "IntegrarModulosAcessRapido", "AjustarNumNFAuto", "GuardarXML",
      "OcultarPrecos", "ExibirInfAdProdPDOSVL", "FormatoLeiautePDOSVL", "CalcReducaoICMS", "VendasImpCol_1",
      "ExibirTotReceitas", "ExibirPrecos", "FazerCalcMetros", "ExibirVendedor", "RepeteItemReutilItem",
      "AliqICMSOrigFCPDest", "ExibirFoneTranspDA", "ContadorIndepPedOS", "QtdeCasasDecQTDE_PDOS",
      "QtdeCasasDecVLUNIT_PDOS", "QtdeCasasDecVLTOT_PDOS", "TituloOrcamento", "TituloPedido", "TituloVale",
      "GerarNFAposPedido", "ColorizacaoPedido", "AlterarDTEmissao", "PreencherDTSaida", "ImpValesFormCupom",
      "IndPresencaComp", "IndIntermediador", "IndFormaPagto", "ExibeBloqueiaCodBarras",
      "DadosBancariosPedDetImp", "RotuloConsidFinais1", "DetImpConsidFinais1", "RotuloConsidFinais2",
      "DetImpConsidFinais2", "RotuloConsidFinais3", "DetImpConsidFinais3", "RotuloConsidFinais4",
      "DetImpConsidFinais4", "DetImpCorDetItens", "DetImpCorLetrasItens", "CadProdCasasDecQTDE",
      "CtrlClientesVendedor", "IniLancSimples", "AtivarHubPagamento", "ExibirCSTIBSCBSISRes",
  };
  return colunas;
}

std::string CampoCustomizacao(int n) { return ExtraiCampo(n, "|", TextoCustomizacao); }

namespace {

// The parameter is unsigned because bytes of accented letters lie above 0x7f; as signed chars they
// would be negative and count as blanks.
bool Espaco(unsigned char c) { return c <= ' ' || c == 0x7f; }

std::string AparaTudo(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && Espaco(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && Espaco(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

std::string TextoDoCampo(const db::Field& f) {
  const db::Value& v = f.AsVariant();
  if (v.IsNull()) return {};
  if (v.kind() == db::Value::Kind::Int) return std::to_string(v.Int());
  std::string s = f.AsString();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string MontaTextoCustomizacao(const db::Dataset& linha) {
  const bool vazia = linha.IsEmpty();
  std::string texto;
  int n = 0;
  for (std::string_view coluna : ColunasCustomizacao()) {
    ++n;
    // FieldByName raises for a column the table lacks, row or no row.
    const db::Field* f = linha.FieldByName(coluna);
    std::string valor = vazia ? std::string() : TextoDoCampo(*f);
    if (n >= 39 && n <= 47) valor = AparaTudo(valor);
    // Written before each field but the first, so empty values keep their place: 54 columns give
    // 53 separators.
    if (n > 1) texto += '|';
    texto += valor;
  }
  return texto;
}

std::string ReformaTribVigentePorData(int crt, const Date& hoje) {
  // On 30/06/2026, for example, CRT 3 already gives "SIM" while CRT 1 still gives "NÃO".
  if ((crt == 1 || crt == 2) && hoje >= Date{2027, 1, 1}) return "SIM";
  if (crt == 3 && hoje >= Date{2026, 1, 1}) return "SIM";
  return "NÃO";
}

int CasasDecimais(std::string_view campo, int padrao) {
  const auto n = convert::TryParseInteger(campo);
  return n ? static_cast<int>(*n) : padrao;
}

void CarregarCustomizacao(const db::Dataset& linha, const Date& hoje) {
  // Built in a local first, since a missing column raises here, before either global has changed.
  std::string texto = MontaTextoCustomizacao(linha);
  TextoCustomizacao = std::move(texto);
  ReformaTributariaVigente = ReformaTribVigentePorData(CRTEmpresa, hoje);
  // CampoCustomizacao reads the global, so these reads must follow its assignment; "3" in field 24
  // gives 3, an empty field gives 2.
  VendaAtual.CasasDecQtdePDOS = CasasDecimais(CampoCustomizacao(24));
  VendaAtual.CasasDecVlUnitPDOS = CasasDecimais(CampoCustomizacao(25));
  VendaAtual.CasasDecVlTotPDOS = CasasDecimais(CampoCustomizacao(26));
}

void CarregarCustomizacao() { CarregarCustomizacao(*MD_Tb->ZTbCustomizacao, Date::Today()); }

void AbrirECarregarCustomizacao() {
  if (!MD_Tb || !MD_Tb->ZTbCustomizacao) return;
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Open();
  try {
    CarregarCustomizacao();
  } catch (...) {
    // Closes the table on failure too, then passes the same exception on; a failing Open lies
    // outside the try.
    t.Close();
    throw;
  }
  t.Close();
}

}  // namespace quinvo::vendas
