/*
 * Turns a parsed NF-e or CT-e into the values the import stores: status codes, installment
 * numbers, customer, carrier, sale item and product-file lines. The functions keep no state
 * between calls and only read the document, so they can be called in any order. The record
 * builders (ClienteDaNFe, ClienteDoCTe, TransportadoraDaNFe, ItemDaNFe) lean on the small text
 * helpers, which reduce documents to digits, cut to a length in characters and then uppercase.
 * Input that matches no rule mostly gives an empty text or nullopt; NumeroParcela is the one that
 * throws on its own account.
 */
#include "invoicing/register/import/sale_rules.h"

#include <cctype>
#include <charconv>

#include "invoicing/register/import/document_outline.h"
#include "nfe/codes/conversions.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "sales/entry/xml/xml_import.h"

namespace quinvo::invoicing::registro {

namespace {

// One letter per installment, with no W, so the 23rd is X. kParcelas must stay equal to the number
// of letters, as NumeroParcela indexes this text after checking only against it.
constexpr const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVX";
constexpr int kParcelas = 23;

std::string Digitos(const std::string& s) {
  std::string r;
  // The cast to unsigned char matters: bytes of accented UTF-8 letters can be negative as char,
  // which std::isdigit doesn't accept.
  for (char c : s)
    if (std::isdigit(static_cast<unsigned char>(c))) r += c;
  return r;
}

std::string Aparado(const std::string& s) { return std::string(text::Trim(s)); }

// Expects `doc` as bare digits, since the kind of person is told by length alone: 11 is "F", 14 is
// "J". The state "EX" is tested first and gives "J" whatever the document holds.
std::string TipoPessoa(const std::string& doc, const std::string& uf) {
  if (uf == "EX") return "J";
  if (doc.size() == 11) return "F";
  if (doc.size() == 14) return "J";
  return "";
}

}  // namespace

// Cuts to `n` characters, not bytes, so an accented letter is never split: each lead byte tells
// how many bytes to step over. "AÇÃO" cut to 2 gives "AÇ", which is 3 bytes.
std::string Corte(const std::string& s, std::size_t n) {
  std::size_t i = 0, k = 0;
  while (i < s.size() && k < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++k;
  }
  // A text ending in the middle of a sequence can push `i` past the end, hence the min.
  return s.substr(0, std::min(i, s.size()));
}

// Installments count from 1: number "1234" gives "1234A" for the first and "1234X" for the 23rd.
std::string NumeroParcela(const std::string& numero, int i) {
  if (i < 1 || i > kParcelas)
    throw Exception("A NF-e " + numero + " tem mais de 23 parcelas: a parcela " + std::to_string(i) +
                    " não tem letra para o seu número.");
  return numero + kLetras[i - 1];
}

// Status taken from the authorisation protocol alone. Code 110 covers two outcomes, told apart by
// the first 12 bytes of the reason, the exact length of both texts compared; with another reason
// it stays "NF".
std::string SituacaoReimportada(const nfe::TNFe& nf) {
  std::string s = "NF";
  const int cs = nf.procNFe.cStat;
  const std::string m = nf.procNFe.xMotivo.substr(0, 12);
  if (cs == 110) {
    if (m == "Uso Denegado") s = "NFD";
    if (m == "Cancelamento") s = "C";
  }
  if (cs == 301) s = "NFIFE";
  if (cs == 302) s = "NFIFD";
  return s;
}

std::string SituacaoImportada(const nfe::TNFe& nf) {
  using F = nfe::TFinalidadeNFe;
  // A denial or cancellation in the protocol wins over the purpose of the note; the purpose is
  // looked at only when the protocol leaves plain "NF".
  const std::string prot = SituacaoReimportada(nf);
  if (prot != "NF") return prot;
  switch (nf.Ide.finNFe) {
    case F::fnComplementar: return "NFC";
    case F::fnCredito: return "NFCR";
    case F::fnDebito: return "NFDB";
    default: return "NF";
  }
}

// The tables are indexed by the enum's ordinal, so their order must follow the declaration of the
// credit and debit types. A value past the end gives "", as does a note that is neither credit nor
// debit.
std::string TipoNotaCredDeb(const nfe::TNFe& nf) {
  static const char* kCredito[] = {"tcNenhum", "tcMultaJuros", "tcApropriacaoCreditoPresumido", "tcRetorno",
                                    "tcReducaoValores", "tcTransferenciaCreditoSucessao"};
  static const char* kDebito[] = {"tdNenhum",
                                  "tdTransferenciaCreditoCooperativa",
                                  "tdAnulacao",
                                  "tdDebitosNaoProcessadas",
                                  "tdMultaJuros",
                                  "tdTransferenciaCreditoSucessao",
                                  "tdPagamentoAntecipado",
                                  "tdPerdaEmEstoque",
                                  "tdDesenquadramentodoSN"};
  if (nf.Ide.finNFe == nfe::TFinalidadeNFe::fnCredito) {
    const auto o = static_cast<std::size_t>(nf.Ide.tpNFCredito);
    return o < std::size(kCredito) ? kCredito[o] : "";
  }
  if (nf.Ide.finNFe == nfe::TFinalidadeNFe::fnDebito) {
    const auto o = static_cast<std::size_t>(nf.Ide.tpNFDebito);
    return o < std::size(kDebito) ? kDebito[o] : "";
  }
  return "";
}

std::string FreteConta(const nfe::TNFe& nf) {
  using M = nfe::TModalidadeFrete;
  switch (nf.Transp.modFrete) {
    case M::mfContaEmitente: return "E";
    case M::mfContaDestinatario: return "D";
    case M::mfContaTerceiros: return "T";
    case M::mfSemFrete: return "S";
    default: return "";
  }
}

// Accepts the document with or without punctuation: "12345678901" becomes "123.456.789-01". Any
// digit count other than 11 or 14 gives "".
std::string DocumentoFormatado(const std::string& cnpjcpf) {
  const std::string d = Digitos(cnpjcpf);
  if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
  if (d.size() == 14)
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
  return "";
}

std::pair<std::string, std::string> DivideEndereco(const std::string& xLgr, const std::string& nro) {
  long long n = 0;
  const std::string t = Aparado(nro);
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole trimmed text must be a number: "12A" stops at the A and "S/N" or an empty text
  // doesn't parse, so these go on to look for digits in the street.
  const bool inteiro = ec == std::errc() && p == t.data() + t.size();
  if (!inteiro || n == 0) {
    const std::string dig = Digitos(xLgr);
    if (!dig.empty()) {
      const std::string rua = Maiusculas(Corte(xLgr, 50));
      // "Rua A 120" with "S/N" gives "RUA A" and "120". The digits come from the uncut street, so
      // the first one may lie beyond the 50 characters kept; find then returns npos and the whole
      // cut street stays.
      const std::size_t at = rua.find(dig[0]);
      return {Aparado(rua.substr(0, at)), Aparado(dig.substr(0, 8))};
    }
  }
  return {Maiusculas(Corte(xLgr, 50)), Maiusculas(Corte(nro, 8))};
}

std::pair<std::string, std::string> DivideFone(const std::string& fone) {
  // Read as a 64-bit number: an 11-digit mobile is kept whole.
  const std::string d = Digitos(fone);
  long long n = 0;
  // Up to 18 digits always fit in a long long; a longer or empty text leaves 0. Going through a
  // number drops leading zeros, so "011987654321" splits into "11" and "987654321".
  if (!d.empty() && d.size() <= 18) std::from_chars(d.data(), d.data() + d.size(), n);
  const std::string s = std::to_string(n);
  // Fewer than 10 digits can't hold an area code, so all of them go to the phone.
  if (s.size() < 10) return {"", s};
  return {s.substr(0, 2), s.substr(2, 12)};
}

std::string CepImportado(int cep) {
  std::string s = Digitos(std::to_string(cep));
  // The integer has lost the leading zero of a CEP such as 01310100, which arrives as 1310100; it
  // is put back here.
  if (s.size() != 8) s = "0" + s;
  return s;
}

ClienteImportado ClienteDaNFe(const nfe::TDest& d) {
  ClienteImportado c;
  const auto& e = d.EnderDest;
  c.Nome = Maiusculas(Corte(d.xNome, 54));
  c.InscSuframa = d.ISUF;
  c.InscEstadual = d.IE;
  c.CPF_CNPJ = DocumentoFormatado(d.CNPJCPF);
  // An indicator outside these three leaves the field as the new record has it.
  switch (d.indIEDest) {
    case dfe::inContribuinte: c.IndInscEstadual = "1-CONTRIBUINTE DE ICMS"; break;
    case dfe::inIsento: c.IndInscEstadual = "2-CONTRIBUINTE ISENTO"; break;
    case dfe::inNaoContribuinte: c.IndInscEstadual = "9-NÃO CONTRIBUINTE"; break;
    default: break;
  }
  c.Tipo = TipoPessoa(Digitos(d.CNPJCPF), e.UF);
  c.UF_NF = e.UF;
  c.Cep_NF = CepImportado(e.CEP);
  std::tie(c.Endereco_NF, c.Numero_NF) = DivideEndereco(e.xLgr, e.nro);
  c.Complemento_NF = Maiusculas(Corte(e.xCpl, 24));
  c.Bairro_NF = Maiusculas(Corte(e.xBairro, 24));
  c.Cidade_NF = Maiusculas(Corte(e.xMun, 24));
  c.CodMunicipio_NF = Digitos(std::to_string(e.cMun));
  std::tie(c.DDD1_NF, c.Fone1_NF) = DivideFone(e.fone);
  return c;
}

ClienteImportado ClienteDoCTe(const cte::TDest& d) {
  ClienteImportado c;
  const auto& e = d.enderDest;
  c.Nome = Maiusculas(d.xNome);
  c.InscEstadual = d.IE;
  c.CPF_CNPJ = DocumentoFormatado(d.CNPJCPF);
  c.Tipo = TipoPessoa(Digitos(d.CNPJCPF), e.UF);
  c.UF_NF = e.UF;
  c.Cep_NF = Digitos(std::to_string(e.CEP));
  c.Endereco_NF = Maiusculas(e.xLgr);
  c.Numero_NF = Maiusculas(e.nro);
  c.Complemento_NF = Maiusculas(e.xCpl);
  c.Bairro_NF = Maiusculas(e.xBairro);
  c.Cidade_NF = Maiusculas(e.xMun);
  c.CodMunicipio_NF = Digitos(std::to_string(e.cMun));
  c.DDD1_NF = d.fone.substr(0, 2);
  c.Fone1_NF = d.fone.size() > 2 ? d.fone.substr(2, 8) : "";
  return c;
}

// Matches the whole name exactly, case included. A hit means the goods travel without a carrier to
// register, which is why TransportadoraDaNFe returns nullopt for it.
std::optional<std::string> TransporteProprio(const nfe::TTransporta& t) {
  for (const char* p : {"RETIRA", "O PRÓPRIO", "NOSSO CARRO"})
    if (t.xNome == p) return Maiusculas(t.xNome);
  return std::nullopt;
}

std::optional<TransportadoraImportada> TransportadoraDaNFe(const nfe::TTransporta& t) {
  const std::string d = Digitos(t.CNPJCPF);
  if (t.xNome.empty() || d.empty() || TransporteProprio(t)) return std::nullopt;
  TransportadoraImportada r;
  r.Nome = Maiusculas(Corte(t.xNome, 40));
  // A document with neither 11 nor 14 digits still yields a carrier, with CPF, CNPJ and Tipo left
  // untouched.
  if (d.size() == 11) {
    r.CPF = DocumentoFormatado(d);
    r.Tipo = "F";
  }
  if (d.size() == 14) {
    r.CNPJ = DocumentoFormatado(d);
    r.Tipo = "J";
  }
  r.InscEstadual = t.IE;
  r.Estado = t.UF;
  r.Endereco = Maiusculas(Corte(t.xEnder, 50));
  r.Cidade = Maiusculas(Corte(t.xMun, 24));
  return r;
}

namespace {
// Shared by ItemDaNFe and LinhaArquivoProdutos so that both carry the same tax code for an item.
// CST and CSOSN are both handed over, along with the issuer's regime and the origin.
std::string SitTrib(const nfe::TNFe& nf, const nfe::TDetCollectionItem& d) {
  const auto& i = d.Imposto.ICMS;
  return sales::entry::CodSitTribImportado(nfe::CRTToStr(nf.Emit.CRT), dfe::OrigemMercadoriaToStr(i.orig),
                                           dfe::CSTICMSToStr(i.CST), dfe::CSOSNIcmsToStr(i.CSOSN));
}
}  // namespace

// `descricao` is the longest description, in characters, that the caller wants; the code is cut to
// 16 and the unit to 2.
ItemVendaImportado ItemDaNFe(const nfe::TNFe& nf, const nfe::TDetCollectionItem& d, std::size_t descricao) {
  const auto& p = d.Prod;
  const auto& t = d.Imposto;
  ItemVendaImportado r;
  r.NumeroLanc = p.nItem;
  r.CodProduto = Maiusculas(Corte(p.cProd, 16));
  r.Descricao = Maiusculas(Corte(p.xProd, descricao));
  r.Unidade = Maiusculas(Corte(p.uCom, 2));
  r.SitTributaria = SitTrib(nf, d);
  r.ValorICMSRet = t.ICMS.vICMSSTRet;
  r.ClasFiscal = p.NCM;
  r.CFOP = p.CFOP;
  r.Quantidade = p.qCom;
  r.AliquotaIPI = t.IPI.pIPI;
  r.AliquotaICMS = t.ICMS.pICMS;
  r.ReducaoICMS = t.ICMS.pRedBC;
  r.ValorUnitItem = p.vUnCom;
  r.ValorTotalItem = p.vProd;
  r.ValorICMS = t.ICMS.vICMS;
  r.ValorIPI = t.IPI.vIPI;
  r.ValorPIS = t.PIS.vPIS;
  r.ValorCOFINS = t.COFINS.vCOFINS;
  return r;
}

// Every column name, the last included, is followed by "|". The 33 names and their order must
// match the fields of LinhaArquivoProdutos.
std::string CabecalhoArquivoProdutos() {
  std::string s;
  for (const char* c :
       {"CodGrupo", "Grupo", "CodProduto", "Descricao", "CodBarras", "Unidade", "QtdeMinima", "QtdeAtual",
        "ValorBrutoUnit", "PrecoAtacado", "PrecoVarejo", "PrecoCompra", "CodSitTrib", "NCM", "modBC_NFe",
        "modBCST_NFe", "AliquotaIPIVenda", "AliquotaICMSVenda", "AliquotaIVAVenda", "AliquotaICMSRedVenda",
        "AliquotaICMSComp", "AliquotaIPIComp", "AliquotaIVAComp", "ValorICMSRedAntComp", "Aquisicao",
        "AliquotaDescReaj", "AliquotaIPIReaj", "AliquotaOAcresReaj", "MarkupAtacado", "MarkupVarejo", "Localizacao",
        "Baixar", "Imagem"})
    s += std::string(c) + "|";
  return s + "\r\n";
}

std::string LinhaArquivoProdutos(const nfe::TNFe& nf, const nfe::TDetCollectionItem& d) {
  const auto& p = d.Prod;
  const auto& t = d.Imposto;
  // The array has 33 places but only 24 are listed; the rest are empty strings and still print
  // their "|", keeping the line aligned with the header.
  const std::string campos[33] = {"", "", Maiusculas(p.cProd), Maiusculas(p.xProd), "", Maiusculas(p.uCom), "", "",
                                  TextoNumero(p.vProd), "", "", "", SitTrib(nf, d), p.NCM, "", "",
                                  TextoNumero(t.IPI.pIPI), TextoNumero(t.ICMS.pICMS), "", TextoNumero(t.ICMS.pRedBC),
                                  "", "", "", TextoNumero(t.ICMS.vICMSSTRet)};
  std::string s;
  for (const std::string& c : campos) s += c + "|";
  return s + "\r\n";
}

// Built from the uncut code and description, so items differing only in letter case share a key,
// while the same code with another description gets its own.
std::string ChaveProduto(const nfe::TDetCollectionItem& d) {
  return Maiusculas(d.Prod.cProd) + "|" + Maiusculas(d.Prod.xProd);
}

// Base and tax come from the first group with a tax above zero. A group with a base but no tax is
// passed over, and with none left both are 0.
std::pair<double, double> ICMSDoCTe(const cte::TCTe& c) {
  const auto& i = c.imp.ICMS;
  if (i.ICMS00.vICMS > 0) return {i.ICMS00.vBC, i.ICMS00.vICMS};
  if (i.ICMS20.vICMS > 0) return {i.ICMS20.vBC, i.ICMS20.vICMS};
  if (i.ICMS90.vICMS > 0) return {i.ICMS90.vBC, i.ICMS90.vICMS};
  return {0, 0};
}

}  // namespace quinvo::invoicing::registro
