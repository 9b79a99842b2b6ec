#pragma once
// Items of an NF-e XML file turned into free work lines of the sale in
// progress: product, ICMS situation, NCM, CEST, CFOP, quantity, prices, IPI
// and ICMS, the customs data of an import sale and the IBS/CBS groups. The
// file is outside input: its size is capped before it is parsed, and a text
// that is not an NF-e raises before anything is written.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "nfe/documents/notas_fiscais.h"
#include "nfe/model/nfe_classes.h"
#include "platform/base/datetime.h"
#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// The largest file read (an NF-e batch the authority accepts is far below).
inline constexpr std::size_t kLimiteXMLItens = 8u * 1024 * 1024;
// The most items one NF-e can carry.
inline constexpr int kLimiteItensXML = 990;

// The ICMS situation code: origin digit and CST for the normal regime (CRT
// 3), origin digit and CSOSN for Simples Nacional (CRT 1, 2); origins 0-2 and
// the listed codes only, otherwise empty (MEI included).
std::string CodSitTribImportado(const std::string& crt, const std::string& orig, const std::string& cst,
                                const std::string& csosn);
// "6108" -> "6.108"; other texts unchanged.
std::string CFOPComPonto(const std::string& cfop);
// An IBS/CBS CST as its number: "000" -> "0", "010" -> "10", "620" -> "620".
std::string CSTComoNumero(const std::string& cst);

struct IBSCBSImportado {
  std::string CST, cClassTrib, CSTReg, cClassTribReg, cAtivSN;
  double vBC = 0;
  double pIBSUF = 0, pDifUF = 0, vDifUF = 0, vDevTribUF = 0, pRedAliqUF = 0, pAliqEfetUF = 0, vIBSUF = 0;
  double pIBSMun = 0, pDifMun = 0, vDifMun = 0, vDevTribMun = 0, pRedAliqMun = 0, pAliqEfetMun = 0, vIBSMun = 0;
  double pCBS = 0, pDifCBS = 0, vDifCBS = 0, vDevTribCBS = 0, pRedAliqCBS = 0, pAliqEfetCBS = 0, vCBS = 0;
  double pAliqEfetRegIBSUF = 0, vTribRegIBSUF = 0, pAliqEfetRegIBSMun = 0, vTribRegIBSMun = 0,
         pAliqEfetRegCBS = 0, vTribRegCBS = 0;
  double pIBSSN = 0, vIBSSN = 0, pCBSSN = 0, vCBSSN = 0;
  // Government purchase (any value above 0), presumed IBS credit
  // (vCredPresCondSus above 0), ZFM presumed credit (value above 0).
  std::optional<std::array<double, 6>> compra_gov;  // pIBSUF, vIBSUF, pIBSMun, vIBSMun, pCBS, vCBS
  std::optional<std::array<double, 3>> cred_pres_ibs;  // pCredPres, vCredPres, vCredPresCondSus
  struct ZFM {
    Date competApur;
    int tpCredPresIBSZFM = 0;
    double vCredPresIBSZFM = 0;
  };
  std::optional<ZFM> zfm;
};

struct ItemImportado {
  vendas::ItemVendaTMP item;  // NumeroLanc still 0
  std::optional<IBSCBSImportado> ibscbs;
};

struct OpcoesImportacaoXML {
  bool importacao = false;  // the client page's "Importação"
  bool edicao_jx = false;   // ExibirModulos "JX": an ICMS CST 40 item gets "400" and the CFOP digits
  Date hoje;
};

// The items of every document loaded in the NF-e component's list whose
// number (ide/nNF) is above 0, in order.
std::vector<ItemImportado> LerItensXML(nfe::TNotasFiscais& notas, const OpcoesImportacaoXML& o);
// Appends the items of one document; raises quinvo::Exception for a
// document with more items than an NF-e allows.
void LerItensNFe(const nfe::TNFe& nfe, const OpcoesImportacaoXML& o, std::vector<ItemImportado>& out);

}  // namespace quinvo::sales::entry
