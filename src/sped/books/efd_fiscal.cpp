/*
 * Turns a period's loaded sales, products and production orders into the fiscal text files of
 * block H and block K, with a semicolon list beside them. GeraSpedFiscal drives the work: it
 * parses the period, wraps the shared writer in a Preenchimento, and for each chosen block starts
 * a file, fills and writes block 0, then the run's other blocks, and saves. The block 0 pass of
 * the inventory run also gathers the products that the list and block H walk, so it has to come
 * first. Block K works from rows that MontaBlocoK has already summed. A failure cancels the
 * generation, empties the registers and passes the exception on.
 */
#include "sped/books/efd_fiscal.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/os/atomic_file.h"

namespace quinvo::sped::books {

namespace fs = std::filesystem;
using namespace sped::fiscal;

// ---- codes and numbers ----

std::string CfopDigitos(std::string_view cfop) { return ApenasNumeros(cfop); }

// Reduces the code to digits before placing the dot, so 5102 and 5.102 both give 5.102. A code
// that does not have four digits comes back as it was, only trimmed.
std::string CfopComPonto(std::string_view cfop) {
  const std::string d = ApenasNumeros(cfop);
  if (d.size() != 4) return std::string(text::TrimView(cfop));
  return d.substr(0, 1) + "." + d.substr(1);
}

// The lookup is exact: lower case or a trailing blank finds nothing and gives an empty
// description. The table is built once, on the first call.
std::string DescricaoUnidade(const std::string& unidade) {
  static const std::map<std::string, std::string> kNomes = {
      {"PC", "PEÇA"},    {"PÇ", "PEÇA"},     {"UN", "UNIDADE"},   {"RL", "ROLO"},      {"KL", "KILOGRAMA"},
      {"KG", "KILOGRAMA"}, {"LT", "LITRO"},  {"L", "LITRO"},      {"MT", "METRO"},     {"BD", "BALDE"},
      {"ML", "MILHEIRO"}, {"MI", "MILHEIRO"}, {"CX", "CAIXA"},    {"GR", "GRAMA"},     {"FR", "FRASCO"},
      {"PT", "POTE"}};
  auto it = kNomes.find(unidade);
  return it != kNomes.end() ? it->second : std::string();  // an unknown code has no description
}

// The gate shared by MontaBlocoK, Bloco0 and the unit list of run K. They must agree, or block K
// could name products of sales that block 0 skipped. The text is compared untrimmed.
bool SituacaoEscriturada(const std::string& s) {
  return s == "NF" || s == "NFSEPRF" || s == "CNFSEPRF" || s == "NFC";
}

// Up to 15 significant digits without trailing zeros, with a decimal comma: 2.50 gives "2,5". Zero
// is handled apart, so a negative zero also prints as "0".
std::string NumeroTexto(double v) {
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Keeps the given number of decimals, zeros included: 12.5 with four decimals gives "12,5000".
std::string NumeroFixo(double v, int decimais) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimais, v);
  std::string s = buf;
  // A tiny negative rounds to a signed zero: -0.00001 with four decimals prints "-0.0000", and the
  // sign is dropped here. This must run before the comma replaces the point, because the search
  // looks for the point.
  if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Rounds to four decimals, not to cents: 1.23456 becomes 1.2346. Exact halves follow the current
// rounding mode, which by default goes to the even neighbour.
double Moeda(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

// Prepares one field of a semicolon list. A leading =, + or @ gets an apostrophe, so a spreadsheet
// shows the text instead of evaluating it; this comes first so that the apostrophe ends up inside
// the quotes. Only a field holding a semicolon, a quote or a line break is quoted.
std::string CampoLista(const std::string& v) {
  std::string s = v;
  if (!s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '@')) s.insert(s.begin(), '\'');
  if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    // An inner quote is doubled, so 5"x3 becomes "5""x3" and does not end the field early.
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// ---- the form's lists ----

std::vector<std::string> ItensVersaoLeiaute() {
  // The order is the meaning: index 0 gives code 001 and version 100, index 20 gives code 021 and
  // version 120. Bloco0 casts the same index to the version enum, so a new date belongs at the
  // end, together with its enum value.
  static const char* kDatas[] = {"01/01/2008", "01/01/2009", "01/01/2010", "01/01/2011", "01/01/2012",
                                 "01/07/2012", "01/07/2013", "01/07/2014", "01/07/2015", "01/07/2016",
                                 "01/01/2017", "01/01/2018", "01/01/2019", "01/01/2020", "01/01/2021",
                                 "01/01/2022", "01/01/2023", "01/01/2024", "01/01/2025", "01/01/2026",
                                 "01/01/2027"};
  std::vector<std::string> out;
  for (int i = 0; i < static_cast<int>(std::size(kDatas)); ++i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Código %03d - Versão %d Ato COTEPE %s", i + 1, 100 + i, kDatas[i]);
    out.emplace_back(buf);
  }
  return out;
}

const std::vector<std::string> kItensContribuinteIPI = {"0 - Não", "1 - Sim"};
const std::vector<std::string> kItensFinalidade = {"0 - Remessa do arquivo original",
                                                   "1 - Remessa do arquivo substituto"};
// These entries use a long dash where other lists use a hyphen. Posicao compares the whole text,
// so the form must hand back exactly these characters.
const std::vector<std::string> kItensPerfil = {"A – Perfil A", "B – Perfil B", "C – Perfil C"};
const std::vector<std::string> kItensAtividade = {"0 – Industrial ou equiparado a industrial", "1 – Outros"};
const std::vector<std::string> kItensTipoOperacao = {"0 - Entrada", "1 - Saída"};
// SituacaoDoFiltro goes by the position in this list, not by the digit in the text: the entry
// starting with "6" is position 4. Inserting or reordering entries changes the filter.
const std::vector<std::string> kItensSituacao = {
    "0 - Documento regular",
    "1 - Escrituração extemporânea de documento regular",
    "2 - Documento cancelado",
    "3 - Escrituração extemporânea de documento cancelado",
    "6 - Documento Fiscal Complementar",
    "7 - Escrituração extemporânea de documento complementar",
    "8 - Doc. Fiscal emitido com base em Regime Especial ou Norma Específica"};
// Here position 0 means yes, the reverse of the IPI list above; Bloco0 writes register 0015 for
// position 0.
const std::vector<std::string> kItensSubstitutoST = {"0 - Sim", "1 - Não"};
const std::vector<std::string> kItensPeriodoIPI = {"0 - Mensal", "1 - Decendial"};
const std::vector<std::string> kItensPrazo = {"1031", "1090", "1100", "1150", "1200", "1200", "1250", "2100"};
const std::vector<std::string> kItensOcorrencia = {"000", "003", "004", "005", "006", "090"};
// Motivo reads the number in front of the first blank, not the position, so each text must keep
// its leading number.
const std::vector<std::string> kItensMotivo = {
    "1 - No final no período",
    "2 - Na mudança de forma de tributação da mercadoria (ICMS)",
    "3 - Na solicitação da baixa cadastral, paralisação temporária e outras situações",
    "4 - Na alteração de regime de pagamento – condição do contribuinte",
    "5 - Por determinação dos fiscos.",
    "6 - Controle de Mercadoria Sujeita a ST "};

namespace {

// Gives the first exact match, or -1 when the text is not in the list. Callers rely on -1 falling
// into their default branch or leaving the register's preset value alone.
int Posicao(const std::vector<std::string>& itens, const std::string& texto) {
  for (size_t i = 0; i < itens.size(); ++i)
    if (itens[i] == texto) return static_cast<int>(i);
  return -1;
}

// True for an untouched mask such as "__/__/____" and also for an empty text. A single typed digit
// makes it false, so a half-typed date counts as filled and is left to DataDigitada.
bool MascaraVazia(const std::string& t) {
  for (char c : t)
    if (c != '_' && c != '/' && c != ' ') return false;
  return true;
}

// The company arrives as one text with its fields split by "|". The numbers used below depend on
// the field order of TextoEmpresa, so a change there must be followed here.
std::string Campo(const std::string& empresa, int n) { return ExtraiCampo(n, "|", empresa); }

// A code stored as text that must be a whole number; the press stops
// naming where it came from.
int64_t Inteiro(const std::string& valor, const std::string& onde) {
  const std::string t = text::Trim(valor);
  auto v = convert::TryParseInteger(t);
  if (!v) throw Exception(onde + ": \"" + t + "\" não é um número inteiro válido!");
  return *v;
}

// Strips the separators so that a typed date can stand in a file name: "01/03/2024" becomes
// 01032024, and a reference of "03/2024" becomes 032024.
std::string Data8(const std::string& digitada) { return RemoveCaracteresEspeciais(digitada); }

}  // namespace

// Tests presence only; a filled but wrong date gets through and is stopped later by DataDigitada.
// The boxes are required whichever block is chosen, so an inventory run also needs the ICMS due
// date that only block E uses.
std::optional<std::string> FaltaCampo(const OpcoesSpedFiscal& o) {
  // A date box holding only its mask counts as empty.
  auto data = [](const std::string& t) { return MascaraVazia(t) ? std::string() : t; };
  // A box of blanks holds text.
  const std::initializer_list<std::pair<std::string, const char*>> caixas = {{data(o.Inicio), "Início"},
                                       {data(o.Fim), "Fim"},
                                       {o.ContribuinteIPI, "Contribuinte de IPI"},
                                       {o.Versao, "Código da Versão do Leiaute"},
                                       {o.Finalidade, "Código da Finalidade do Arquivo"},
                                       {o.Perfil, "Perfil de Apresentação do Arquivo Fiscal"},
                                       {o.Atividade, "Indicador do Tipo de Atividade"},
                                       {o.TipoOperacao, "Indicador do Tipo de Operação"},
                                       {o.Situacao, "Código da Situação do Documento Fiscal"},
                                       {o.SubstitutoST, "Contribuinte do Substituto Tributário do ICMS"},
                                       {o.CodPrazo, "Cód. de Prazo de Recolhimento ICMS"},
                                       {o.CodOcorrencia, "Cód. da Ocorrência"},
                                       {o.MotivoInventario, "Motivo do Inventário"},
                                       {data(o.VenctoICMS), "Vencto. ICMS"},
                                       {o.CodRFB, "Cód. da RFB"},
                                       {data(o.MesRef), "Ref. Mês/Ano"}};
  for (const auto& caixa : caixas)
    if (caixa.first.empty()) return std::string("É necessário preencher todos os campos!");
  return std::nullopt;
}

// Folds the listed situations into the stored ones, late entries together with their regular form:
// the entry starting with "7" is position 5 and gives "NFC". A text outside the list gives an
// empty value.
std::string SituacaoDoFiltro(const std::string& item) {
  switch (Posicao(kItensSituacao, item)) {
    case 0: case 1: case 6: return "NF";
    case 2: case 3: return "C";
    case 4: case 5: return "NFC";
    default: return "";
  }
}

std::string TipoNFDoFiltro(const std::string& item) {
  switch (Posicao(kItensTipoOperacao, item)) {
    case 0: return "E";
    case 1: return "S";
    default: return "";
  }
}

// Throws with the text as typed when it cannot be parsed or is no valid date. It serves both the
// period and the due date of block E.
Date DataDigitada(const std::string& texto) {
  auto d = convert::TryParseDate(text::Trim(texto));
  if (!d || !d->Valid()) throw Exception("'" + texto + "' não é uma data válida");
  return *d;
}

// Takes the first two characters, so "03/2024" gives 3, while "3/2024" yields "3/", which is no
// number and throws.
int MesDaReferencia(const std::string& mesAno) {
  const std::string mes = mesAno.substr(0, 2);
  auto m = convert::TryParseInteger(text::Trim(mes));
  if (!m) throw Exception("'" + mes + "' não é um valor inteiro válido");
  return static_cast<int>(*m);
}

std::string NomeArquivoBlocoH(const OpcoesSpedFiscal& o) {
  return "Bloco_H_" + Data8(o.Inicio) + "_" + Data8(o.Fim) + ".txt";
}
std::string NomeListaInventario(const OpcoesSpedFiscal& o) {
  return "Bloco_H_Inventario_" + Data8(o.Inicio) + "_" + Data8(o.Fim) + ".csv";
}
std::string NomeArquivoBlocoK(const OpcoesSpedFiscal& o) {
  return "Bloco_K_" + Data8(o.Inicio) + "_" + Data8(o.Fim) + ".txt";
}
std::string NomeListaMovEstoque(const OpcoesSpedFiscal& o) { return "Bloco_K_MovEst_" + Data8(o.MesRef) + ".csv"; }

// ---- block K's work rows ----

namespace {

// Gives a pointer into d.Efd, good only while that vector stays unchanged, or null when no row has
// the pair. With duplicate rows the first wins. The dot counts: 5.102 does not match a row stored
// as 5102.
const EfdFiscalItem* EfdDoItem(const DadosSpedFiscal& d, const ItemSped& it) {
  // The row of the item's own pair, the CFOP compared as stored (less its trailing blanks).
  const std::string cfop = text::Trim(it.CFOP);
  const std::string cst = text::Trim(it.SitTributaria);
  for (const auto& e : d.Efd)
    if (text::Trim(e.CFOP) == cfop && text::Trim(e.CST) == cst) return &e;
  return nullptr;
}

}  // namespace

// Builds one row per emission date and product. Two items of the same product on one day with
// quantities 2 and 3 give one row of 5, which keeps the item type and invoice number of the first
// item met.
std::vector<LinhaBlocoK> MontaBlocoK(const DadosSpedFiscal& d) {
  std::vector<LinhaBlocoK> out;
  // Holds positions rather than pointers, because the vector may move its rows while it grows.
  std::map<std::pair<Date, std::string>, size_t> onde;
  for (const auto& v : d.Vendas) {
    if (!SituacaoEscriturada(v.Situacao)) continue;
    for (const auto& it : v.Itens) {
      const auto chave = std::make_pair(it.Emissao, it.CodProduto);
      if (auto f = onde.find(chave); f != onde.end()) {
        out[f->second].QTD += it.Quantidade;
        continue;
      }
      LinhaBlocoK l;
      l.DT_EST = it.Emissao;
      l.COD_PROD = it.CodProduto;
      const EfdFiscalItem* e = EfdDoItem(d, it);
      // Padded to two digits, so type "1" becomes "01", the form BlocoK looks for. An item without
      // a classification gets an empty type, and BlocoK then leaves its row out.
      l.COD_ITEM = e ? CompletaZerosEsquerda(text::Trim(e->TipoItem), 2) : std::string();
      l.QTD = it.Quantidade;
      l.COD_PART = v.NumeroNFe;
      // Taken before the push, the size is the index the new row is about to get.
      onde.emplace(chave, out.size());
      out.push_back(l);
    }
  }
  return out;
}

// ---- the runs ----

namespace {

// Tells Bloco0 how to recognise a product it has already met, and whether inventory entries can be
// gathered along the way.
enum class Corrida { Inventario, Producao };

// Stands for the first sale item met of a product. The item pointer leads into d.Vendas, so the
// sales must not be changed while entries are in use.
struct EntradaInventario {
  ChaveProduto chave;
  const ItemSped* item;
  std::string ind_prop;
};

// The state of one call: references to the writer, the data and the options, so it must not
// outlive them. GeraSpedFiscal fills it by position, so the order of the members matters.
struct Preenchimento {
  TFiscSPEDFiscal& sped;
  const DadosSpedFiscal& d;
  const OpcoesSpedFiscal& o;
  const Progresso& progresso;
  Date ini, fin;

  void Passo(int pos, int max) const {
    if (progresso) progresso(pos, max);
  }

  // Fills block 0 in one pass over the sales. The sets below live for the whole pass, so a unit,
  // product or CFOP met in an earlier sale is not registered twice.
  void Bloco0(Corrida corrida, std::vector<EntradaInventario>* inventario) {
    const std::string& e = d.TextoEmpresa;
    TBloco_0& b = sped.Bloco_0;
    TRegistro0000* r = b.Registro0000New();
    // The list position is used directly as the enum value. A text outside the list leaves the
    // version that the new register came with.
    if (int p = Posicao(ItensVersaoLeiaute(), o.Versao); p >= 0) r->COD_VER = static_cast<TFiscVersaoLeiauteSPEDFiscal>(p);
    r->COD_FIN = Posicao(kItensFinalidade, o.Finalidade) == 1 ? TFiscCodFin::raSubstituto : TFiscCodFin::raOriginal;
    r->DT_INI = ini;
    r->DT_FIN = fin;
    r->NOME = Campo(e, 2);
    r->CNPJ = RemoveCaracteresEspeciais(Campo(e, 4));
    r->CPF.clear();
    r->UF = Campo(e, 8);
    r->IE = Campo(e, 5);
    r->COD_MUN = Inteiro(Campo(e, 11), "Empresa, campo CodMunicipio");
    r->IM = Campo(e, 6);
    r->SUFRAMA.clear();
    switch (Posicao(kItensPerfil, o.Perfil)) {
      case 1: r->IND_PERFIL = TFiscIndPerfil::pfPerfilB; break;
      case 2: r->IND_PERFIL = TFiscIndPerfil::pfPerfilC; break;
      default: r->IND_PERFIL = TFiscIndPerfil::pfPerfilA; break;
    }
    if (Posicao(kItensAtividade, o.Atividade) == 1) r->IND_ATIV = TFiscIndAtiv::atOutros;  // else the default
    b.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
    TRegistro0005* r5 = b.Registro0005New();
    r5->FANTASIA = Campo(e, 3);
    r5->CEP = Campo(e, 16);
    r5->ENDERECO = Campo(e, 12);
    r5->NUM = Campo(e, 13);
    r5->COMPL = Campo(e, 14);
    r5->BAIRRO = Campo(e, 15);
    r5->FONE = Campo(e, 17) + Campo(e, 18);
    // The company is itself the substitute taxpayer: its own state and registration.
    if (Posicao(kItensSubstitutoST, o.SubstitutoST) == 0) {
      TRegistro0015* r15 = b.Registro0015New();
      r15->UF_ST = Campo(e, 8);
      r15->IE_ST = RemoveCaracteresEspeciais(Campo(e, 5));
    }
    // The register is created even when no accountant is loaded; its fields then stay as created.
    TRegistro0100* c = b.Registro0100New();
    if (d.Contador) {
      const ContadorSped& k = *d.Contador;
      c->NOME = k.Nome_Cont;
      c->CPF = k.CPF_Cont;
      c->CRC = k.CRC_Cont;
      c->CNPJ = RemoveCaracteresEspeciais(k.CNPJ_Cont);
      c->CEP = k.Cep_Cont;
      c->ENDERECO = k.Endereco_Cont;
      c->NUM = k.Numero_Cont;
      c->COMPL = k.Complemento_Cont;
      c->BAIRRO = k.Bairro_Cont;
      c->FONE = k.DDD_Cont + k.Fone_Cont;
      c->FAX = k.Fax_Cont;
      c->EMAIL = k.Email_Cont;
      if (!text::Trim(k.CodMunicipio_Cont).empty())
        c->COD_MUN = Inteiro(k.CodMunicipio_Cont, "Contador, campo CodMunicipio_Cont");
    }

    std::set<std::string> cfops, unidades, produtos_k;
    std::set<ChaveProduto> produtos_h;
    std::set<int> com_0450;
    int pos = 0;
    const int total = static_cast<int>(d.Vendas.size());
    for (const VendaSped& v : d.Vendas) {
      // Counted before the filter, so the progress still reaches the total when sales are skipped.
      Passo(++pos, total);
      if (!SituacaoEscriturada(v.Situacao)) continue;
      const std::string venda = "Venda " + std::to_string(v.NumeroVenda);
      // One participant per counted sale, coded by the invoice number: a customer with two
      // invoices gives two rows.
      TRegistro0150* p = b.Registro0150New();
      p->COD_PART = v.NumeroNFe;
      p->COD_PAIS = "1058";
      if (v.Cliente) {
        const ClienteSped& k = *v.Cliente;
        p->NOME = k.Nome;
        // Only the types "J" and "F" place the number; with another type both CNPJ and CPF are
        // left unset.
        if (text::Trim(k.Tipo) == "J") p->CNPJ = RemoveCaracteresEspeciais(k.CPF_CNPJ);
        if (text::Trim(k.Tipo) == "F") p->CPF = RemoveCaracteresEspeciais(k.CPF_CNPJ);
        p->IE = RemoveCaracteresEspeciais(k.InscEstadual);
        // A blank municipality is allowed and leaves the field unset. A filled one that is no
        // whole number stops the run, and the message names the sale.
        if (!text::Trim(k.CodMunicipio_NF).empty())
          p->COD_MUN = Inteiro(k.CodMunicipio_NF, venda + ", campo CodMunicipio_NF do cliente");
        p->SUFRAMA = RemoveCaracteresEspeciais(k.InscSuframa);
        p->ENDERECO = k.Endereco_NF;
        p->NUM = k.Numero_NF;
        p->COMPL = k.Complemento_NF;
        p->BAIRRO = k.Bairro_NF;
      }
      // Units get a loop of their own ahead of the product filter, so a unit used only by an item
      // skipped below still has its register 0190.
      for (const ItemSped& it : v.Itens)
        if (unidades.insert(it.Unidade).second) {
          TRegistro0190* u = b.Registro0190New();
          u->UNID = it.Unidade;
          u->DESCR = DescricaoUnidade(it.Unidade);
        }
      for (const ItemSped& it : v.Itens) {
        // The inventory takes the same code in two groups as two products, because the stock data
        // is keyed by group and code. The production run goes by code alone, as block K's rows
        // carry no group.
        if (corrida == Corrida::Inventario) {
          const ChaveProduto k{it.CodGrupo, it.CodProduto};
          if (!produtos_h.insert(k).second) continue;
          // Only a product with a row in Fiscais becomes an inventory entry; without one it
          // appears neither in the list nor in block H.
          if (inventario)
            if (auto f = d.Fiscais.find(k); f != d.Fiscais.end())
              inventario->push_back({k, &it, text::Trim(f->second.Ind_Prop)});
        } else if (!produtos_k.insert(it.CodProduto).second) {
          continue;
        }
        const EfdFiscalItem* efd = EfdDoItem(d, it);
        if (!efd) continue;
        const std::string tipo = text::Trim(efd->TipoItem);
        // The keys are the types as stored, without padding. A type that is not listed, such as
        // "7", gives the item no register 0200.
        static const std::map<std::string, TFiscTipoItem> kTipos = {
            {"0", TFiscTipoItem::tiMercadoriaRevenda}, {"1", TFiscTipoItem::tiMateriaPrima},
            {"2", TFiscTipoItem::tiEmbalagem},         {"3", TFiscTipoItem::tiProdutoProcesso},
            {"4", TFiscTipoItem::tiProdutoAcabado},    {"5", TFiscTipoItem::tiMercadoriaRevenda},
            {"6", TFiscTipoItem::tiProdutoIntermediario}, {"10", TFiscTipoItem::tiOutrosInsumos}};
        auto t = kTipos.find(tipo);
        if (t == kTipos.end()) continue;
        TRegistro0200* i = b.Registro0200New();
        i->COD_ITEM = it.CodProduto;
        i->DESCR_ITEM = it.Descricao;
        i->UNID_INV = it.Unidade;
        i->TIPO_ITEM = t->second;
        // The first two characters of the fiscal classification: one starting with 8471 gives
        // "84". Type 10 carries no such code.
        i->COD_GEN = tipo == "10" ? std::string() : it.ClasFiscal.substr(0, 2);
        i->COD_NCM = RemoveCaracteresEspeciais(it.ClasFiscal);
        i->EX_IPI = it.EXTIPI.value_or("");
        i->ALIQ_ICMS = it.AliquotaICMS;
        // Compared by digits, so 5.102 and 5102 count as one CFOP here. Naturezas is searched by
        // the same bare digits.
        if (!cfops.insert(CfopDigitos(it.CFOP)).second) continue;
        TRegistro0400* n = b.Registro0400New();
        if (auto f = d.Naturezas.find(CfopDigitos(it.CFOP)); f != d.Naturezas.end()) {
          n->COD_NAT = RemoveCaracteresEspeciais(f->second.first);
          n->DESCR_NAT = f->second.second;
        }
        // One text per sale: a second COD_INF of the same invoice would repeat it.
        if (!v.DadosAdicionais || com_0450.count(v.NumeroVenda)) continue;
        const auto& [a, bb] = *v.DadosAdicionais;
        const bool tem_a = !RemoveCaracteresEspeciais(a).empty();
        const bool tem_b = !RemoveCaracteresEspeciais(bb).empty();
        // The separator appears only when both parts have content. A part that is empty once its
        // special characters are removed counts as missing.
        std::string texto = tem_a && tem_b ? a + " - " + bb : tem_a ? a : tem_b ? bb : std::string();
        if (texto.empty()) continue;
        // The cut comes before the line breaks are removed, so breaks count toward the 240: a cut
        // text holding two of them ends with 238 characters.
        texto = utf8::Left(texto, 240);
        std::string sem_quebras;
        // Each register is one line of the file, so a break inside the text would split it.
        for (char ch : texto)
          if (ch != '\r' && ch != '\n') sem_quebras += ch;
        TRegistro0450* x = b.Registro0450New();
        x->COD_INF = v.NumeroNFe;
        x->TXT = sem_quebras;
        com_0450.insert(v.NumeroVenda);
      }
    }
  }

  // Sets debits against credits. Debits of 1000 and credits of 300 give 700 to collect and nothing
  // to carry; the reverse gives 0 to collect and 700 carried forward. Equal totals leave all three
  // at zero.
  void BlocoE(long double debitos) {
    TBloco_E& b = sped.Bloco_E;
    b.RegistroE001New()->IND_MOV = TFiscIndMov::imComDados;
    TRegistroE100* r = b.RegistroE100New();
    r->DT_INI = ini;
    r->DT_FIN = fin;
    // The totals are summed in extended precision and rounded once, here, so the balance is the
    // difference of the very figures written to the register.
    const double D = Moeda(static_cast<double>(debitos)), C = Moeda(static_cast<double>(d.Creditos));
    TRegistroE110* e = b.RegistroE110New();
    e->VL_TOT_DEBITOS = D;
    e->VL_TOT_CREDITOS = C;
    e->VL_SLD_APURADO = D >= C ? Moeda(D - C) : 0;
    e->VL_ICMS_RECOLHER = D >= C ? Moeda(D - C) : 0;
    e->VL_SLD_CREDOR_TRANSPORTAR = C > D ? Moeda(C - D) : 0;
    TRegistroE116* o16 = b.RegistroE116New();
    o16->COD_OR = o.CodOcorrencia;
    o16->VL_OR = e->VL_ICMS_RECOLHER;
    // The due date is first parsed here, when block 0 has already been written, so a wrong date
    // ends run K through the cancelling branch of GeraSpedFiscal.
    o16->DT_VCTO = DataDigitada(o.VenctoICMS);
    o16->COD_REC = o.CodRFB;
    o16->MES_REF = ApenasNumeros(o.MesRef);
  }

  // Reads the number in front of the first blank: a reason starting with "2 - " gives 2. A text
  // without a leading number counts as reason 1.
  int Motivo() const {
    const std::string w = o.MotivoInventario.substr(0, o.MotivoInventario.find(' '));
    auto n = convert::TryParseInteger(w);
    return n ? static_cast<int>(*n) : 1;
  }

  // One line per entry, its figures taken from the sale item and not from stock. The header and
  // the column vector below must keep the same twenty columns in the same order.
  std::string ListaInventario(const std::vector<EntradaInventario>& inv) const {
    std::string s = "ANO;MES;COD_ITEM;DESCR_ITEM;COD_NCM;QTDE;UNID_INV;VL_UNIT;ALIQ_ICMS;VL_ICMS;ALIQ_PIS;VL_PIS;"
                    "ALIQ_COFINS;VL_COFINS;VL_ITEM_IR;IVA_ST;IND_PROP;CNPJ;UF;GRUPO\r\n";
    const std::string pis = Campo(d.TextoEmpresa, 35), cofins = Campo(d.TextoEmpresa, 36);
    // A rate that is no number is calculated as 1 percent, so a total of 200 gives 2. The rate
    // column still shows the company's text unchanged.
    auto taxa = [](const std::string& t) {
      auto v = convert::TryParseFloat(text::Trim(t));
      return v ? *v : 1.0;
    };
    for (const auto& e : inv) {
      const ItemSped& it = *e.item;
      // The cuts below expect day, month and year with separators: 15/03/2024 gives year 2024 and
      // month 03. A text shorter than six characters would make substr throw.
      const std::string data = convert::FormatDate(it.Emissao);
      const std::vector<std::string> cols = {data.substr(6, 4),
                                             data.substr(3, 2),
                                             it.CodProduto,
                                             it.Descricao,
                                             RemoveCaracteresEspeciais(it.ClasFiscal),
                                             NumeroTexto(it.Quantidade),
                                             it.Unidade,
                                             NumeroTexto(it.ValorUnitItem),
                                             NumeroTexto(it.AliquotaICMS),
                                             NumeroTexto(it.ValorICMS),
                                             pis,
                                             NumeroTexto(taxa(pis) * it.ValorTotalItem / 100),
                                             cofins,
                                             NumeroTexto(taxa(cofins) * it.ValorTotalItem / 100),
                                             "",
                                             "",
                                             e.ind_prop,
                                             "",
                                             "",
                                             it.CodGrupo};
      for (size_t i = 0; i < cols.size(); ++i) s += (i ? ";" : "") + CampoLista(cols[i]);
      s += "\r\n";
    }
    return s;
  }

  // Pairs each product row of an entry with each of its stock records, and takes only the last
  // movement of a record. An entry lacking either products or stock records is passed over.
  void BlocoH(const std::vector<EntradaInventario>& inv) {
    TBloco_H& b = sped.Bloco_H;
    b.RegistroH001New()->IND_MOV = TFiscIndMov::imComDados;
    const int motivo = Motivo();
    int pos = 0;
    for (const auto& e : inv) {
      Passo(++pos, static_cast<int>(inv.size()));
      auto prods = d.Produtos.find(e.chave);
      if (prods == d.Produtos.end()) continue;
      const ProdutoFiscalSped* fiscal = nullptr;
      if (auto f = d.Fiscais.find(e.chave); f != d.Fiscais.end()) fiscal = &f->second;
      auto fichas = d.Fichas.find(e.chave);
      if (fichas == d.Fichas.end()) continue;
      for (const ProdutoSped& p : prods->second)
        for (const FichaEstoqueSped& ficha : fichas->second) {
          // Also guards the next line, since back() on an empty vector is undefined.
          if (ficha.Movimentos.empty()) continue;
          const MovimentoSped& m = ficha.Movimentos.back();
          // Chooses the source of the figures below: with a price above zero the movement supplies
          // date, quantity and price; otherwise the product's own figures are used, dated at the
          // period's end.
          const bool preco_mov = m.ValorUnitItem > 0;
          TRegistroH005* h5 = b.RegistroH005New();
          h5->DT_INV = preco_mov ? m.DataMov : fin;
          // The enum counts from zero, so reason 1 becomes value 0. A number outside 1 to 6 leaves
          // the reason unset.
          if (motivo >= 1 && motivo <= 6) h5->MOT_INV = static_cast<TFiscMotInv>(motivo - 1);
          // The stock of the reference: quantity times price.
          h5->VL_INV = preco_mov ? Moeda(m.QtdeAtual * m.ValorUnitItem) : Moeda(p.QtdeAtual * p.PrecoCompra);
          if (p.QtdeAtual <= 0) continue;
          TRegistroH010* h10 = b.RegistroH010New();
          h10->COD_ITEM = p.CodProduto;
          h10->UNID = p.Unidade;
          if (preco_mov) {
            h10->QTD = m.QtdeAtual;
            h10->VL_UNIT = m.ValorUnitItem;
            h10->VL_ITEM = Moeda(m.ValorTotalItem);
          } else {
            h10->QTD = p.QtdeAtual;
            h10->VL_UNIT = p.ValorBrutoUnit;
            h10->VL_ITEM = Moeda(p.QtdeAtual * p.ValorBrutoUnit);
          }
          // Indicators other than "1" and "2" mean the company's own stock. With an empty
          // indicator or no fiscal row the register keeps its preset value.
          if (fiscal && !fiscal->Ind_Prop.empty()) {
            const std::string ip = text::Trim(fiscal->Ind_Prop);
            if (ip == "1") h10->IND_PROP = TFiscIndProp::piInformanteNoTerceiro;
            else if (ip == "2") h10->IND_PROP = TFiscIndProp::piTerceiroNoInformante;
            else h10->IND_PROP = TFiscIndProp::piInformante;
          }
          // Register H020 accompanies reasons 2 to 5 only; the end of the period (1) and reason 6
          // do without it.
          if (motivo >= 2 && motivo <= 5) {
            TRegistroH020* h20 = b.RegistroH020New();
            h20->CST_ICMS = fiscal ? text::Trim(fiscal->CodSitTrib) : std::string();
            if (preco_mov) {
              h20->BC_ICMS = Moeda(m.ValorUnitItem);
              h20->VL_ICMS = Moeda(m.QtdeAtual * m.ValorUnitItem);
            } else {
              h20->BC_ICMS = Moeda(p.PrecoCompra);
              h20->VL_ICMS = Moeda(p.QtdeAtual * p.PrecoCompra);
            }
          }
        }
    }
  }

  void BlocoK(const std::vector<LinhaBlocoK>& linhas) {
    TBloco_K& b = sped.Bloco_K;
    b.RegistroK001New()->IND_MOV = TFiscIndMov::imComDados;
    TRegistroK100* k100 = b.RegistroK100New();
    k100->DT_INI = ini;
    k100->DT_FIN = fin;
    // Two-digit codes, matching the padding done in MontaBlocoK. The empty type of an unclassified
    // product is not in the set, so its row is dropped.
    static const std::set<std::string> kTipos = {"00", "01", "02", "03", "04", "05", "06", "10"};
    std::set<std::string> com_ordens;
    int pos = 0;
    for (const LinhaBlocoK& l : linhas) {
      Passo(++pos, static_cast<int>(linhas.size()));
      if (!kTipos.count(l.COD_ITEM)) continue;
      TRegistroK200* k = b.RegistroK200New();
      // The stock is stated at the period's end, not at the row's own emission date.
      k->DT_EST = fin;
      k->COD_ITEM = l.COD_PROD;
      k->QTD = l.QTD;
      k->IND_EST = TFiscIndEstoque::estPropInformantePoder;
      // Own stock in own hands names no participant.
      if (!d.MarcadorOrdens || !com_ordens.insert(l.COD_PROD).second) continue;
      // Reached once per product, although a product sold on several days has several rows;
      // otherwise its orders would be written again for each day.
      for (const OrdemProducaoSped& op : d.Ordens) {
        // Both ends of the period count, so an order issued on the last day is included. Orders
        // that produced nothing are left out.
        if (op.CodProduto != l.COD_PROD || op.QtdeProd <= 0 || op.DataEmissao < ini || fin < op.DataEmissao) continue;
        for (const auto& [insumo, qtde] : op.Insumos) {
          TRegistroK230* k230 = b.RegistroK230New();
          k230->DT_INI_OP = op.DataInicial;
          k230->DT_FIN_OP = op.DataFinal;
          k230->COD_DOC_OP = op.CodOP;
          k230->COD_ITEM = op.CodProduto;
          k230->QTD_ENC = op.QtdeProd;
          TRegistroK235* k235 = b.RegistroK235New();
          k235->DT_SAIDA = op.DataEmissao;
          k235->COD_ITEM = insumo;
          k235->QTD = qtde;
        }
        // Only "Prod C" orders go on to a K290, with one K291 for the product made and one K292
        // for each input.
        if (text::Trim(op.TipoProd) != "Prod C") continue;
        TRegistroK290* k290 = b.RegistroK290New();
        k290->DT_INI_OP = op.DataInicial;
        k290->DT_FIN_OP = op.DataFinal;
        k290->COD_DOC_OP = op.CodOP;
        TRegistroK291* k291 = b.RegistroK291New();
        k291->COD_ITEM = op.CodProduto;
        k291->QTD = op.QtdeProd;
        for (const auto& [insumo, qtde] : op.Insumos) {
          TRegistroK292* k292 = b.RegistroK292New();
          k292->COD_ITEM = insumo;
          k292->QTD = qtde;
        }
      }
    }
  }

  // Takes the month's movements as loaded, with no filter of its own. Quantities carry four
  // decimals, and the participant column stays empty.
  std::string ListaMovEstoque() const {
    std::string s = "TIPO;MES_ANO;COD_ITEM;QTDE;TP_ESTOQUE;CNPJ_PARTICIP\r\n";
    for (const auto& m : d.MovimentosMes)
      s += "2;" + CampoLista(o.MesRef) + ";" + CampoLista(m.CodProduto) + ";" + NumeroFixo(m.QtdeMov, 4) + ";0;\r\n";
    return s;
  }

  // Must precede Bloco0 in each run. Both runs share one writer, so text left by an earlier file
  // is cleared before the period, name and folder are set.
  void Inicia(const std::string& arquivo, const fs::path& pasta) {
    sped.Conteudo.clear();
    sped.SetDT_INI(ini);
    sped.SetDT_FIN(fin);
    sped.SetLinhasBuffer(1000);
    sped.SetArquivo(arquivo);
    sped.SetPath(pasta.string());
    sped.IniciaGeracao();
  }
};

// The text is UTF-8 in memory and Windows-1252 on disk. A failed write throws, which ends the
// whole generation and not just the list.
void GravaLista(const fs::path& arquivo, const std::string& utf8) {
  const std::string bytes = codec::Encode(utf8, codec::CodePage::Win1252);
  if (!os::WriteFileAtomic(arquivo, bytes))
    throw Exception("Não foi possível gravar o arquivo " + arquivo.string() + "!");
}

}  // namespace

// Field 7 of blocos must be "H" and field 8 "K" for their runs; with neither, AlgumaCorrida keeps
// its initial value and no file is written. The period is parsed before the try, so a wrong date
// throws before the writer is touched.
ResultadoSpedFiscal GeraSpedFiscal(TFiscSPEDFiscal& sped, const DadosSpedFiscal& d, const OpcoesSpedFiscal& o,
                                   const std::string& blocos, const fs::path& pasta, const Progresso& progresso,
                                   const TabelasDoBlocoK& tabelas_k) {
  ResultadoSpedFiscal res;
  Preenchimento p{sped, d, o, progresso, DataDigitada(o.Inicio), DataDigitada(o.Fim)};
  long double debitos = 0;  // extended precision, as the credits
  for (const auto& v : d.Vendas) debitos += v.TotalICMS;
  fs::create_directories(pasta);
  try {
    if (ExtraiCampo(7, "|", blocos) == "H") {
      res.AlgumaCorrida = true;
      p.Inicia(NomeArquivoBlocoH(o), pasta);
      std::vector<EntradaInventario> inv;
      p.Bloco0(Corrida::Inventario, &inv);
      sped.WriteBloco_0();
      GravaLista(pasta / NomeListaInventario(o), p.ListaInventario(inv));
      p.BlocoH(inv);
      sped.WriteBloco_H();
      sped.SaveFileTXT();
      sped.Conteudo.clear();
      res.Arquivos.push_back(pasta / NomeArquivoBlocoH(o));
      res.Arquivos.push_back(pasta / NomeListaInventario(o));
    }
    if (ExtraiCampo(8, "|", blocos) == "K") {
      res.AlgumaCorrida = true;
      res.CorridaK = true;
      res.BlocoK = MontaBlocoK(d);
      // Collects units in the order first met, from the same sales that block 0 counts, so the
      // work table and register 0190 agree.
      std::set<std::string> vistas;
      for (const auto& v : d.Vendas)
        if (SituacaoEscriturada(v.Situacao))
          for (const auto& it : v.Itens)
            if (vistas.insert(it.Unidade).second) res.Unidades.emplace_back(it.Unidade, DescricaoUnidade(it.Unidade));
      // The optional callback receives the rows and units before the file is started. An exception
      // from it takes the same cancelling path as the others.
      if (tabelas_k) tabelas_k(res);
      p.Inicia(NomeArquivoBlocoK(o), pasta);
      p.Bloco0(Corrida::Producao, nullptr);
      sped.WriteBloco_0();
      p.BlocoE(debitos);
      sped.WriteBloco_E();
      p.BlocoK(res.BlocoK);
      sped.WriteBloco_K();
      sped.SaveFileTXT();
      sped.Conteudo.clear();
      res.Arquivos.push_back(pasta / NomeArquivoBlocoK(o));
      // The movements were read for this month: one that is no number stops
      // the press here, after the text file, instead of passing for "none".
      MesDaReferencia(o.MesRef);
      // A month without movements gets no list, and the result then names only the text file.
      if (!d.MovimentosMes.empty()) {
        GravaLista(pasta / NomeListaMovEstoque(o), p.ListaMovEstoque());
        res.Arquivos.push_back(pasta / NomeListaMovEstoque(o));
      }
    }
  } catch (...) {
    // The writer belongs to the caller and is used again, so half-filled registers must not stay
    // in it. Files already saved remain: when K fails after H, the files of H are still on disk.
    // The bare throw keeps the exception's own type.
    sped.CancelaGeracao();
    for (auto* b : std::initializer_list<TFiscSPED*>{&sped.Bloco_0, &sped.Bloco_E, &sped.Bloco_H, &sped.Bloco_K})
      b->LimpaRegistros();
    throw;
  }
  return res;
}

}  // namespace quinvo::sped::books
