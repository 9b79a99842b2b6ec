// The NF-e headers go before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"
#include "nfe/documents/notas_fiscais.h"
#include "nfe/model/nfe_classes.h"

#include "sped/books/sale_rebuild.h"

#include <set>

#include "core/system/globals.h"
#include "core/text/utf8.h"
#include "dfe/codes/conversions.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::sped::books {

namespace fs = std::filesystem;

// The origin is checked before the regime, so an unknown origin gives an empty result whatever the
// other codes hold. The caller passes both the CST and the CSOSN; the regime picks the one that
// counts.
std::string SitTributariaRecomposta(const std::string& crt, const std::string& orig, const std::string& cst,
                                    const std::string& csosn) {
  static const std::set<std::string> kOrigens = {"0", "1", "2"};
  static const std::set<std::string> kCsts = {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"};
  static const std::set<std::string> kCsosns = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
  if (!kOrigens.count(orig)) return "";
  // With regime "3", origin "2" and CST "00" the result is "200"; a CSOSN passed along with them
  // is ignored.
  if (crt == "3") return kCsts.count(cst) ? orig + cst : std::string();
  if (crt == "1" || crt == "2") return kCsosns.count(csosn) ? orig + csosn : std::string();
  return "";
}

std::string Maiusculas(std::string_view s) {
  // Works on code points, since an accented letter takes more than one byte in UTF-8 and cannot be
  // shifted byte by byte.
  std::u32string u = utf8::Decode(s);
  // In both ranges a capital lies 0x20 below its small letter: U+00E7 (ç) becomes U+00C7 (Ç).
  // U+00F7 is the division sign, which the shift would turn into the multiplication sign. U+00FF
  // stays as it is, because its capital lies outside this block.
  for (char32_t& c : u)
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 0x20;
  return utf8::Encode(u);
}

// The result holds its own strings and numbers, so it stays valid after the component's document
// list is cleared.
NFeRecomposta DadosRecompostos(const nfe::TNFe& doc) {
  NFeRecomposta n;
  n.nNF = doc.Ide.nNF;
  n.chave = text::OnlyDigits(doc.procNFe.chDFe);
  n.natOp = doc.Ide.natOp;
  n.dEmi = DatePart(doc.Ide.dEmi);
  n.infCpl = doc.InfAdic.infCpl;
  const auto& t = doc.Transp;
  n.xNome = t.Transporta.xNome;
  n.CNPJCPF = t.Transporta.CNPJCPF;
  n.IE = t.Transporta.IE;
  n.xEnder = t.Transporta.xEnder;
  n.xMun = t.Transporta.xMun;
  n.UF = t.Transporta.UF;
  switch (t.modFrete) {
    case nfe::TModalidadeFrete::mfContaEmitente: n.FreteConta = "E"; break;
    case nfe::TModalidadeFrete::mfContaDestinatario: n.FreteConta = "D"; break;
    case nfe::TModalidadeFrete::mfContaTerceiros: n.FreteConta = "T"; break;
    case nfe::TModalidadeFrete::mfSemFrete: n.FreteConta = "S"; break;
    // Any other freight mode leaves FreteConta empty.
    default: break;
  }
  n.placa = t.veicTransp.placa;
  n.UFVeiculo = t.veicTransp.UF;
  n.RNTC = t.veicTransp.RNTC;
  // Each pass overwrites the one before and nothing is summed: volumes with quantities 3 and 5
  // leave qVol at 5.
  for (int i = 0; i < t.Vol.Count(); ++i) {
    const auto& v = t.Vol[i];
    n.TemVolume = true;
    n.qVol = v.qVol;
    n.esp = v.esp;
    n.marca = v.marca;
    n.pesoL = static_cast<double>(v.pesoL);
    n.pesoB = static_cast<double>(v.pesoB);
  }
  // Indexed by the position of the enum value, so the order here must follow the enum's. Code "4"
  // leads to an empty SitTributaria on every item.
  static const char* kCrt[] = {"1", "2", "3", "4"};
  const std::string crt = kCrt[static_cast<int>(doc.Emit.CRT)];
  for (int i = 0; i < doc.Det.Count(); ++i) {
    const auto& d = doc.Det[i];
    const auto& p = d.Prod;
    ItemRecomposto it;
    // An item without a positive number takes its place in the list, counted from 1: the third one
    // gets 3.
    it.nItem = p.nItem > 0 ? p.nItem : i + 1;
    it.cProd = p.cProd;
    it.xProd = p.xProd;
    it.uCom = p.uCom;
    it.NCM = p.NCM;
    it.CFOP = p.CFOP;
    it.EXTIPI = p.EXTIPI;
    it.xPed = p.xPed;
    it.nItemPed = p.nItemPed;
    it.infAdProd = d.infAdProd;
    it.qCom = static_cast<double>(p.qCom);
    it.vUnCom = p.vUnCom;
    it.vProd = static_cast<double>(p.vProd);
    const auto& icms = d.Imposto.ICMS;
    it.SitTributaria = SitTributariaRecomposta(crt, dfe::OrigemMercadoriaToStr(icms.orig),
                                               dfe::CSTICMSToStr(icms.CST), dfe::CSOSNIcmsToStr(icms.CSOSN));
    it.pICMS = static_cast<double>(icms.pICMS);
    it.vICMS = static_cast<double>(icms.vICMS);
    it.vICMSSTRet = static_cast<double>(icms.vICMSSTRet);
    it.pIPI = static_cast<double>(d.Imposto.IPI.pIPI);
    it.vIPI = static_cast<double>(d.Imposto.IPI.vIPI);
    it.vPIS = static_cast<double>(d.Imposto.PIS.vPIS);
    it.vCOFINS = static_cast<double>(d.Imposto.COFINS.vCOFINS);
    // Later declarations are not read. Without one, TemDI stays false and the import fields keep
    // their defaults.
    if (p.DI.Count() > 0) {
      const auto& di = p.DI[0];
      it.TemDI = true;
      it.nDI = di.nDi;
      it.dDI = DatePart(di.dDi);
      it.xLocDesemb = di.xLocDesemb;
      it.UFDesemb = di.UFDesemb;
      it.dDesemb = DatePart(di.dDesemb);
      it.cExportador = di.cExportador;
    }
    n.Itens.push_back(std::move(it));
  }
  return n;
}

std::vector<NFeRecomposta> CarregaNFeRecomposta(nfe::TFiscNFe& componente, std::string_view xml,
                                                const fs::path& arquivo, const fs::path& pasta) {
  // Both refusals come before the component is touched, so a refused text leaves its list and
  // settings unchanged. A text of exactly 8388608 bytes still passes.
  if (xml.size() > kMaxXmlRecomposicao) throw Exception("O arquivo XML excede o tamanho máximo de 8 MiB!");
  // Matches anywhere in the text, even inside a comment or CDATA section.
  if (xml.find("<!DOCTYPE") != std::string_view::npos || xml.find("<!ENTITY") != std::string_view::npos)
    throw Exception("O XML da NF-e não pode conter DOCTYPE!");
  nfe::TNotasFiscais& notas = componente.NotasFiscais();
  // The loop below returns the whole list, so documents left from an earlier load would pass as
  // part of this file.
  notas.Clear();
  auto& arquivos = componente.Configuracoes().Arquivos();
  arquivos.Salvar = true;
  arquivos.SetPathSalvar(pasta.string());
  arquivos.PathEvento = pasta.string();
  // As a load from the file: the text already read (and bounded), the
  // documents named after the file. A document it cannot read: its error.
  notas.LoadFromString(std::string(xml), false);
  std::vector<NFeRecomposta> out;
  // One XML may load several documents; all get the same file name.
  for (int i = 0; i < notas.Count(); ++i) {
    notas.Items(i).NomeArq = arquivo.string();
    out.push_back(DadosRecompostos(notas.Items(i).NFe()));
  }
  return out;
}

fs::path PastaXmlVenda(int empresa, bool mensal, const Date& emissao) {
  // For company 3 and March 2024 the monthly path ends in "3_XML_PDF_NFe/2024/3", the month
  // without a leading zero.
  fs::path pasta = paths::Resolve(PastaXMLNFe) / (std::to_string(empresa) + "_XML_PDF_NFe");
  if (mensal) {
    pasta = pasta / std::to_string(emissao.year) / std::to_string(emissao.month);
    // With the error code, a failed creation does not throw and the path is returned all the same.
    std::error_code ec;
    fs::create_directories(pasta, ec);
  }
  return pasta;
}

std::optional<fs::path> ArquivoNFeVenda(const fs::path& pasta, const std::string& chave) {
  const std::string k = text::Trim(chave);
  // The key becomes part of a file name, so the digits-only test also keeps out separators and
  // dots.
  if (k.size() != 44 || !text::AllDigits(k)) return std::nullopt;
  const fs::path minusculo = pasta / (k + "-nfe.xml");
  if (fs::exists(minusculo)) return minusculo;
  // Returned without a look at the disk, so a path from here does not prove that the file exists.
  return pasta / (k + "-NFe.XML");
}

}  // namespace quinvo::sped::books
