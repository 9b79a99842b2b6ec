/*
 * Supplies the coded lists behind the per-item dialogs, tests which ICMS codes and CFOPs a command
 * accepts, and works out PIS/COFINS and ISSQN amounts. The fixed lists are built once, on their
 * first call, and handed out by const reference, while the country list is built anew on each
 * call. The packed text that EmpacotaCSTPISCOFINS writes is the one CalculaPISCOFINS splits again,
 * so the two must keep the same field order and prefixes. Amounts and rates are computed in
 * DecimalNumber, not in binary floating point.
 */
#include "sales/items/item_codes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "dfe/codes/bacen_tables.h"
#include "dfe/codes/cst_pis_cofins_captions.h"
#include "platform/base/text.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;

// Both ends of a range are included and numbers are padded to three digits: {1, 7} gives "001" to
// "007". The buffer holds at most seven characters, so the ranges must stay small.
ListaCodigos Numerados(std::initializer_list<std::pair<int, int>> faixas) {
  ListaCodigos l;
  char buf[8];
  for (auto [de, ate] : faixas) {
    for (int n = de; n <= ate; ++n) {
      std::snprintf(buf, sizeof buf, "%03d", n);
      l.push_back(buf);
    }
  }
  return l;
}

// Item numbers of the service list, each item followed by its sub-items.
ListaCodigos ServicosISSQN() {
  // Each pair is an item and its count of sub-items: {3, 5} gives "3", then "3.01" to "3.05".
  // Items 26 to 40 have one sub-item each and are added by the second loop.
  const std::pair<int, int> itens[] = {{1, 8},  {2, 1},  {3, 5},  {4, 23}, {5, 9},  {6, 5},  {7, 22},
                                       {8, 2},  {9, 3},  {10, 10}, {11, 4}, {12, 17}, {13, 5}, {14, 13},
                                       {15, 18}, {16, 1}, {17, 24}, {18, 1}, {19, 1}, {20, 3}, {21, 1},
                                       {22, 1}, {23, 1}, {24, 1}, {25, 4}};
  ListaCodigos l;
  char buf[16];
  auto item = [&](int n, int subitens) {
    l.push_back(std::to_string(n));
    for (int s = 1; s <= subitens; ++s) {
      std::snprintf(buf, sizeof buf, "%d.%02d", n, s);
      l.push_back(buf);
    }
  };
  for (auto [n, subitens] : itens) item(n, subitens);
  for (int n = 26; n <= 40; ++n) item(n, 1);
  return l;
}

// An origin digit 0 to `ultima_origem` followed by one of the CSTs.
bool OrigemMaisCST(std::string_view cod, std::initializer_list<std::string_view> csts, char ultima_origem = '8') {
  // The length test comes first, so an empty text never reaches cod[0]. "520" splits into origin 5
  // and CST "20".
  if (cod.size() != 3 || cod[0] < '0' || cod[0] > ultima_origem) return false;
  return std::find(csts.begin(), csts.end(), cod.substr(1)) != csts.end();
}

// CSOSN 900 bare or after an origin digit 0 to 8.
bool Csosn900(std::string_view cod) {
  // The bare code needs its own test: read as origin plus CST, "900" would have origin 9, which
  // OrigemMaisCST refuses.
  return cod == "900" || (cod.size() == 4 && cod[0] >= '0' && cod[0] <= '8' && cod.substr(1) == "900");
}

// An unreadable text counts as zero here instead of raising. CalculaISSQN relies on this;
// CalculaPISCOFINS uses the strict Parse.
N Leniente(std::string_view t) {
  auto v = N::TryParse(t);
  return v ? *v : N();
}

N Pct(const N& a, const N& b) { return N::Divide(a * b, 100); }

}  // namespace

const ListaCodigos& ListaCSTPISCOFINS() {
  static const ListaCodigos l(std::begin(dfe::kCSTPisCofinsCaptions), std::end(dfe::kCSTPisCofinsCaptions));
  return l;
}

const ListaCodigos& ListaCSTIPIEntrada() {
  static const ListaCodigos l = {"00-ENTRADA COM RECUPERAÇÃO DE CRÉDITO", "01-ENTRADA TRIBUTADA COM ALIQUOTA ZERO",
                                 "02-ENTRADA ISENTA", "03-ENTRADA NÃO-TRIBUTADA", "04-ENTRADA IMUNE",
                                 "05-ENTRADA COM SUSPENSÃO", "49-OUTRAS ENTRADAS"};
  return l;
}

const ListaCodigos& ListaCSTIPISaida() {
  static const ListaCodigos l = {"50-SAÍDA TRIBUTADA", "51-SAÍDA TRIBUTADA COM ALIQUOTA ZERO", "52-SAÍDA ISENTA",
                                 "53-SAÍDA NÃO-TRIBUTADA", "54-SAÍDA IMUNE", "55-SAÍDA COM SUSPENSÃO",
                                 "99-OUTRAS SAÍDAS"};
  return l;
}

// The match is exact, accent included. The empty list is static so that the returned reference
// stays valid for an unknown movement.
const ListaCodigos& ListaCSTIPI(std::string_view movimento) {
  static const ListaCodigos vazia;
  if (movimento == "ENTRADA") return ListaCSTIPIEntrada();
  if (movimento == "SAÍDA") return ListaCSTIPISaida();
  return vazia;
}

const ListaCodigos& ListaEnquadramentoIPI() {
  // The ranges leave gaps (160 to 162, for one), so a position in the list is not the code. They
  // give 129 entries in all.
  static const ListaCodigos l = Numerados({{1, 7}, {101, 159}, {163, 165}, {301, 351}, {601, 608}, {999, 999}});
  return l;
}

// The entry dialog stores only the first character of the chosen text, so each caption here and in
// ListaModBCST must begin with its one-digit code.
const ListaCodigos& ListaModBC() {
  static const ListaCodigos l = {"0-MARGEM DE VALOR AGREGADO (%)", "1-PAUTA (VALOR)",
                                 "2-PREÇO TABELADO MÁXIMO (VALOR)", "3-VALOR DA OPERAÇÃO"};
  return l;
}

const ListaCodigos& ListaModBCST() {
  static const ListaCodigos l = {"0-PREÇO TABELADO OU MÁXIMO SUGERIDO", "1-LISTA NEGATIVA (VALOR)",
                                 "2-LISTA POSITIVA (VALOR)", "3-LISTA NEUTRA (VALOR)",
                                 "4-MARGEM DE VALOR AGREGADO (%)", "5-PAUTA (VALOR)"};
  return l;
}

// The numbering skips values, so code 10 sits at index 8. Look an entry up with IndiceDoCodigo,
// not by position.
const ListaCodigos& ListaMotDesICMS() {
  static const ListaCodigos l = {"01-TAXI",
                                 "03-PRODUTOR AGROPECUÁRIO",
                                 "04-FROTISTA/LOCADORA",
                                 "05-DIPLOMATA/CONSULAR",
                                 "06-UTILITÁRIOS E MOTOCICLETAS DA AMAZÔNIA LEGAL/ALC",
                                 "07-SUFRAMA",
                                 "08-VENDA A ÓRGÃO PÚBLICO",
                                 "09-OUTROS",
                                 "10-DEFICIENTE CONDUTOR",
                                 "11-DEFICIENTE NÃO CONDUTOR",
                                 "16-OLIMPÍADAS RIO 2016",
                                 "90-SOLICITADO PELO FISCO"};
  return l;
}

const ListaCodigos& ListaMotDesICMSST() {
  static const ListaCodigos l = {"03-USO NA AGROPECUÁRIA", "09-OUTROS", "12-ÓRGÃO DE FOMENTO E DESENV. AGROPECUÁRIA"};
  return l;
}

const ListaCodigos& ListaServicosISSQN() {
  static const ListaCodigos l = ServicosISSQN();
  return l;
}

const ListaCodigos& ListaCodServicoISS() {
  static const ListaCodigos l = {"1-NORMAL", "2-RETIDA", "3-SUBSTITUTA", "4-ISENTA"};
  return l;
}

const ListaCodigos& ListaIndExigISS() {
  static const ListaCodigos l = {"1-EXIGÍVEL",   "2-NÃO INCIDENCIA",
                                 "3-ISENÇÃO",    "4-EXPORTAÇÃO",
                                 "5-IMUNIDADE",  "6-EXIG. SUSP. DECISÃO JUDICIAL",
                                 "7-EXIG. SUSP. PROCESSO ADM"};
  return l;
}

std::string CorteColuna(std::string_view texto, size_t largura) {
  size_t i = 0, caracteres = 0;
  while (i < texto.size() && caracteres < largura) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    // The lead byte tells how many bytes a UTF-8 character takes: 0xC3, which starts "Ç", means
    // two. A byte that is no valid lead counts as one character, so the loop still advances.
    i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    ++caracteres;
  }
  // A text that ends in the middle of a character can push i past its end, hence the minimum.
  return std::string(texto.substr(0, std::min(i, texto.size())));
}

std::string CodigoDaEntrada(std::string_view entrada) {
  // Without a dash find returns npos and the whole text is the code: "1.01" stays "1.01", while
  // "01-TAXI" gives "01".
  return text::Trim(entrada.substr(0, entrada.find('-')));
}

std::optional<int> NumeroInteiro(std::string_view texto) {
  const std::string t = text::Trim(texto);
  int n = 0;
  if (t.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole text must be used up, so "12a" is refused as well as a number too large for int. A
  // leading minus is accepted, a leading plus is not.
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return n;
}

int IndiceDoCodigo(const ListaCodigos& lista, int numero) {
  for (size_t i = 0; i < lista.size(); ++i) {
    // An entry whose code is not a whole number gives nullopt, which equals no int, so it is
    // passed over. The first match wins.
    if (NumeroInteiro(CodigoDaEntrada(lista[i])) == numero) return static_cast<int>(i);
  }
  return -1;
}

ListasModBC ListasAbertasModBC(std::string_view c) {
  // Both lists start open, so a code that none of the tests below knows leaves them open. The
  // tests run in order and a later match replaces an earlier one: CSOSN 900 passes the first two
  // and ends with both open, "020" opens only the first list and "030" only the second.
  ListasModBC l;
  if (OrigemMaisCST(c, {"00", "20", "51"}) || Csosn900(c)) l = {true, false};
  if (OrigemMaisCST(c, {"10", "70", "90"}) || Csosn900(c)) l = {true, true};
  const bool csosn_st = c == "201" || c == "202" || c == "203" || c == "8203" ||
                        (c.size() == 4 && c[0] >= '0' && c[0] <= '7' &&
                         (c.substr(1) == "201" || c.substr(1) == "202" || c.substr(1) == "203"));
  if (OrigemMaisCST(c, {"30"}) || csosn_st) l = {false, true};
  return l;
}

bool AceitaDesoneracaoICMS(std::string_view c) { return OrigemMaisCST(c, {"20", "30", "40", "41", "50", "70", "90"}); }

bool AceitaDesoneracaoST(std::string_view c) { return OrigemMaisCST(c, {"10", "51", "70", "90"}) || Csosn900(c); }

std::optional<std::string> EmpacotaCSTPISCOFINS(std::string_view entrada, std::string_view pis,
                                                std::string_view cofins) {
  const std::string codigo = CorteColuna(entrada, 2);
  std::string t = codigo == "02" ? codigo + "|PIS=" + std::string(pis) + "|COFINS=" + std::string(cofins)
                                 : codigo + "|PIS=0|COFINS=0";
  // The fixed parts of a code 02 text take 15 bytes, which leaves 9 for both rates. "1,65" with
  // "7,6" makes 22 and fits; "1,65" with "7,6000" makes 25 and is refused.
  if (t.size() > kLarguraCSTPISCOFINS) return std::nullopt;
  return t;
}

std::optional<ValoresPISCOFINS> CalculaPISCOFINS(std::string_view empacotado, std::string_view cfop, bool devido,
                                                 std::string_view movimento, const DecimalNumber& total,
                                                 const AliquotasEmitente& a) {
  const std::vector<std::string> campos = text::Split(empacotado, '|');
  const std::string codigo = campos.empty() ? std::string() : campos[0];
  const bool x929 = cfop == "5.929" || cfop == "6.929" || cfop == "5929" || cfop == "6929";
  static const char* const kLivres[] = {"07", "08", "09", "71", "72", "73"};
  const bool livre = std::find(std::begin(kLivres), std::end(kLivres), codigo) != std::end(kLivres);
  // The order of these two returns matters. Code "07" on CFOP 5.929 clears both amounts, "01" on
  // the same CFOP leaves them as they were, and so does "07" on a CFOP where they are due.
  if ((x929 || !devido) && livre) return ValoresPISCOFINS{};
  if (x929 || !devido || livre) return std::nullopt;
  if (codigo == "02") {
    // A missing field is read as an empty text and handed to Parse, so it is treated as an
    // unreadable rate and not as zero. The prefix is removed only when present.
    auto campo = [&](size_t i, std::string_view prefixo) {
      std::string_view v = i < campos.size() ? std::string_view(campos[i]) : std::string_view();
      if (v.substr(0, prefixo.size()) == prefixo) v.remove_prefix(prefixo.size());
      return N::Parse(v, prefixo);
    };
    // For a total of 200 and "02|PIS=1,65|COFINS=7,6" this gives 3.30 and 15.20.
    return ValoresPISCOFINS{Pct(total, campo(1, "PIS=")), Pct(total, campo(2, "COFINS="))};
  }
  // The issuer's rates are parsed only inside the branch that uses them, so an unreadable entry
  // rate does not stop an exit, nor does either stop a code 02 item.
  if (movimento == "SAÍDA") {
    return ValoresPISCOFINS{Pct(total, N::Parse(a.AliquotaPIS, "AliquotaPIS")),
                            Pct(total, N::Parse(a.AliquotaCofins, "AliquotaCofins"))};
  }
  if (movimento == "ENTRADA") {
    return ValoresPISCOFINS{Pct(total, N::Parse(a.AliquotaPISEnt, "AliquotaPISEnt")),
                            Pct(total, N::Parse(a.AliquotaCofinsEnt, "AliquotaCofinsEnt"))};
  }
  return std::nullopt;
}

bool CFOPServicoISSQN(std::string_view cfop) { return text::OnlyDigits(cfop) == "5933"; }

bool CFOPEntradaISSQN(std::string_view cfop) {
  const std::string c = text::OnlyDigits(cfop);
  return c == "5933" || c == "6933";
}

ValoresISSQN CalculaISSQN(const DecimalNumber& total, std::string_view iss, std::string_view pis,
                          std::string_view cofins) {
  return {Pct(total, Leniente(iss)), Pct(total, Leniente(pis)), Pct(total, Leniente(cofins))};
}

// The countries as the Banco Central publishes them (the table SEFAZ checks
// cPais against): every row of the shipped table. Two entries keep the
// page's own spelling, "00175 ALBANIA, REPUBLICA  DA" (two blanks) and
// "08664 VIRGENS,ILHAS (E.U.A.) " (a trailing blank); the code before the
// first blank is the same, and the XML writer trims the name it takes.
ListaCodigos ListaPaisesBacen() {
  ListaCodigos l;
  const auto paises = dfe::PaisesBacen();
  l.reserve(paises->size());
  for (const auto& p : *paises) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "%05d", p.codigo);
    // These two rows are matched by number and written out whole; the others get the padded code,
    // such as 1058 becoming "01058".
    if (p.codigo == 175) {
      l.push_back("00175 ALBANIA, REPUBLICA  DA");
    } else if (p.codigo == 8664) {
      l.push_back("08664 VIRGENS,ILHAS (E.U.A.) ");
    } else {
      l.push_back(std::string(codigo) + " " + p.nome);
    }
  }
  return l;
}

}  // namespace quinvo::sales
