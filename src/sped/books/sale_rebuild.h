#pragma once
// The rebuild of a stored sale from the authorised XML of its NF-e: what the
// ICMS/IPI file needs and the database lacks (the CFOP row and its nature,
// the transport, the additional data, the items with their import and
// additional product data). The XML is outside input: bounded in size,
// without DOCTYPE, named only by a 44-digit key inside the root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::nfe {
class TFiscNFe;
class TNFe;
}  // namespace quinvo::nfe

namespace quinvo::sped::books {

inline constexpr size_t kMaxXmlRecomposicao = 8u << 20;  // 8 MiB

struct ItemRecomposto {
  int nItem = 0;
  std::string cProd, xProd, uCom, NCM, CFOP, SitTributaria, EXTIPI, xPed, nItemPed, infAdProd;
  double qCom = 0, vUnCom = 0, vProd = 0, pICMS = 0, vICMS = 0, vICMSSTRet = 0, pIPI = 0, vIPI = 0, vPIS = 0,
         vCOFINS = 0;
  // The first import declaration.
  bool TemDI = false;
  std::string nDI, xLocDesemb, UFDesemb, cExportador;
  Date dDI, dDesemb;
};

struct NFeRecomposta {
  int nNF = 0;
  std::string chave, natOp, infCpl;
  Date dEmi;
  std::string xNome, CNPJCPF, IE, xEnder, xMun, UF;  // the carrier
  std::string FreteConta;                             // "E", "D", "T", "S" or empty
  std::string placa, UFVeiculo, RNTC;
  bool TemVolume = false;                             // the last volume's
  int qVol = 0;
  std::string esp, marca;
  double pesoL = 0, pesoB = 0;
  std::vector<ItemRecomposto> Itens;
};

// The ICMS situation an item keeps: origin digit and CST for the normal
// regime ("160"), origin digit and CSOSN for the Simples Nacional ("0102");
// empty for any other origin, code or regime. Codes as the XML writes them.
std::string SitTributariaRecomposta(const std::string& crt, const std::string& orig, const std::string& cst,
                                    const std::string& csosn);

// Upper case, accented letters included ("ção" -> "ÇÃO").
std::string Maiusculas(std::string_view s);

// What the rebuild takes from one loaded document.
NFeRecomposta DadosRecompostos(const nfe::TNFe& doc);

// Loads the text of `arquivo` into the emptied document list of the NF-e
// component, which from then on stores its files and events in `pasta` (the
// settings and the documents stay for its next user), and gives back each
// loaded document. Exception on oversize input, a DOCTYPE, or a document the
// component refuses.
std::vector<NFeRecomposta> CarregaNFeRecomposta(nfe::TFiscNFe& componente, std::string_view xml,
                                                const std::filesystem::path& arquivo,
                                                const std::filesystem::path& pasta);

// The company's XML folder (its year and month when the company keeps
// monthly folders, those two created when missing).
std::filesystem::path PastaXmlVenda(int empresa, bool mensal, const Date& emissao);

// The stored XML of a key in that folder; nothing when the key is not 44
// digits. The file the NF-e issue stored ("<key>-nfe.xml"), else the same
// name in capitals.
std::optional<std::filesystem::path> ArquivoNFeVenda(const std::filesystem::path& pasta, const std::string& chave);

}  // namespace quinvo::sped::books
