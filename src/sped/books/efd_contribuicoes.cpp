/*
 * Turns a selection of sales into the text of one EFD-Contribuições block at a time.
 * GeraArquivoContrib sets the period, folder and file name on the writer, then passes it to a Run,
 * whose method for the chosen block creates the registers and fills them from the sales, the
 * company settings string and the options. Run's sets of participants, products and units live as
 * long as that one file and keep repeats out of it. Item classifications are looked up by CFOP and
 * tax situation; code helpers bring stored codes to the writer's form. An exception on the way
 * cancels the generation and goes on to the caller, whereas an item without a classification gives
 * a warning or just a barer line, depending on the block.
 */
#include "sped/books/efd_contribuicoes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::sped::books {

namespace fs = std::filesystem;
using namespace sped::contribuicoes;

// The position in this list is cast straight to the layout version enum in Identificacao, so the
// entries must keep the enumerators' order. The option text has to match an entry to the letter.
const std::vector<std::string> kItensVersaoContrib = {
    "Código 001 - Versão 100 ADE Cofis nº 31/2010 de 01/01/2011",
    "Código 002 - Versão 101 ADE Cofis nº 34/2010, atualizado pelo ADE Cofis nº 37/2010 de 01/01/2011",
    "Código 002 - Versão 200 ADE Cofis nº 20/2012",
    "Código 003 - Versão 201 ADE Cofis nº 20/2012 de 14/03/2012"};
// Abertura0 tests for positions 0 and 1, so the order carries the meaning.
const std::vector<std::string> kItensTipoEscrit = {"0 - Original", "1 - Retificadora"};
// Position 1 gives the ten-day IPI assessment on the item lines; any other text, an unknown one
// included, gives the monthly one.
const std::vector<std::string> kItensApuracaoC = {"0 - Mensal", "1 - Decendial"};

namespace {

// Exact comparison, with no trimming or case folding. Callers decide what -1 means: some fall back
// to a default, others leave the field alone.
int Posicao(const std::vector<std::string>& itens, const std::string& texto) {
  for (size_t i = 0; i < itens.size(); ++i)
    if (itens[i] == texto) return static_cast<int>(i);
  return -1;
}

// Fields of the company settings string used below: 1 code, 2 name, 4 CNPJ, 5 IE, 6 IM, 8 UF, 11
// municipality, 32 series, 35 PIS rate, 36 COFINS rate. The block list of the settings is read
// with the same splitter.
std::string Campo(const std::string& e, int n) { return ExtraiCampo(n, "|", e); }

// A whole number of the stored data; one that is no number (an empty text
// included) stops the run with the integer conversion's error.
int64_t Inteiro(const std::string& valor) {
  // Blanks around a number are tolerated, and the error text shows the value without them.
  const std::string t = text::Trim(valor);
  auto v = convert::TryParseInteger(t);
  if (!v) throw ConversionError("'" + t + "' não é um valor inteiro válido");
  return *v;
}

// A rate of the company settings; one that is no number stops the run with
// the conversion's error.
double Taxa(const std::string& e, int campo) { return convert::ParseFloat(text::Trim(Campo(e, campo))); }

// The index of a code in a writer's code table, or -1.
template <size_t N>
int IndiceCodigo(const char* const (&tabela)[N], const std::string& codigo) {
  // Callers cast the index to the writer's enum, so a table has to list its codes in the order of
  // the enumerators.
  for (size_t i = 0; i < N; ++i)
    if (codigo == tabela[i]) return static_cast<int>(i);
  return -1;
}

bool Em(const std::string& c, std::initializer_list<const char*> lista) {
  for (const char* x : lista)
    if (c == x) return true;
  return false;
}

// A PIS or COFINS CST: the listed codes as themselves; 99 (or none) only
// when the contribution is charged.
template <class E, size_t N>
std::optional<E> CstContribuicao(const char* const (&tabela)[N], const std::string& armazenado, bool tributa) {
  // Normalising first lets "1" and "001" both match the table's "01".
  const std::string c = CodigoNormalizado(armazenado);
  // With a rate of 1.65 a blank code becomes 99; with a rate of 0 the result is empty and the
  // caller leaves the register's CST as it was created.
  if (c.empty() || c == "99") {
    if (!tributa) return std::nullopt;
    return static_cast<E>(IndiceCodigo(tabela, "99"));
  }
  // Built on the first call and reused afterwards. It holds 01 to 09 and the listed two-digit
  // codes; 99 is missing because it was dealt with above.
  static const std::set<std::string> kValidos = [] {
    std::set<std::string> s;
    for (int i = 1; i <= 9; ++i) s.insert("0" + std::to_string(i));
    for (int i : {49, 50, 51, 52, 53, 54, 55, 56, 60, 61, 62, 63, 64, 65, 66, 67, 70, 71, 72, 73, 74, 75, 98})
      s.insert(std::to_string(i));
    return s;
  }();
  if (!kValidos.count(c)) return std::nullopt;
  const int i = IndiceCodigo(tabela, c);
  // An accepted code may still be absent from the writer's table, and -1 must not reach the cast.
  if (i < 0) return std::nullopt;
  return static_cast<E>(i);
}

// The ICMS situation of an item: origin digit and CST (or CSOSN).
std::string CstIcmsDoItem(const std::string& sit) {
  // Four characters are an origin digit plus a CSOSN: "0102" gives "102". Three characters stay
  // whole, so "060" keeps its origin digit.
  const std::string t = text::Trim(sit);
  return t.size() == 4 ? t.substr(1) : t;
}

// The ICMS situations an item line takes: the CSTs of origin 0, 1 and 2 and
// the Simples Nacional's CSOSN; any other code keeps the line's initial value.
const std::set<std::string> kCstsIcmsDoItem = {
    "000", "010", "020", "030", "040", "041", "050", "051", "060", "070", "090", "100", "110", "120", "130",
    "140", "141", "150", "151", "160", "170", "190", "200", "210", "220", "230", "240", "241", "250", "251",
    "260", "270", "290", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};

// Codes with tax substitution. Each is also in the set above; RunC uses this one to choose which
// group of ICMS fields the item's values go to.
const std::set<std::string> kCstsSubstituicao = {"010", "030", "070", "110", "130", "170", "210", "230", "270",
                                                  "201", "202", "203"};

// The array is indexed by the position in kItensSituacao, so both must have the same order and the
// same number of entries. A text that is not in the list counts as a regular document.
TFiscCodSit CodSitDoItem(const std::string& item) {
  static const TFiscCodSit kSit[] = {TFiscCodSit::sdfRegular,       TFiscCodSit::sdfExtRegular,
                                     TFiscCodSit::sdfCancelado,     TFiscCodSit::sdfExtCancelado,
                                     TFiscCodSit::sdfComplementar,  TFiscCodSit::sdfExtComplementar,
                                     TFiscCodSit::sdfEspecial};
  const int p = Posicao(kItensSituacao, item);
  return p >= 0 ? kSit[p] : TFiscCodSit::sdfRegular;
}

std::string Digitos(const std::string& s) { return RemoveCaracteresEspeciais(s); }

// The state of one generation. It holds references, so the writer, data, options, result and
// settings string must outlive it, and a new file needs a new Run, or the sets would suppress
// registers the new file lacks.
struct Run {
  TFiscSPEDPisCofins& sped;
  const DadosContrib& d;
  const OpcoesContrib& o;
  ResultadoContrib& res;
  const std::string& e;  // the company settings string
  std::set<std::string> participantes, produtos, unidades;

  // Parsed from the settings on each call and throwing when the field is no number, so the runs
  // read the rates once before their loops. Blocks 0 and 1 do not ask for them and can be written
  // without valid rates.
  double Pis() const { return Taxa(e, 35); }
  double Cofins() const { return Taxa(e, 36); }

  // The first row whose CFOP and situation both match wins. The CFOPs are compared through
  // CfopDigitos on both sides, but the situation is compared whole: "0102" and "102" are different
  // pairs. The pointer leads into d.Efd and is valid while that vector is unchanged; null means no
  // classification.
  const EfdContribItem* Efd(const ItemContrib& it) const {
    const std::string cfop = CfopDigitos(it.CFOP), cst = text::Trim(it.SitTributaria);
    for (const auto& x : d.Efd)
      if (CfopDigitos(x.CFOP) == cfop && text::Trim(x.CST) == cst) return &x;
    return nullptr;
  }
  // Called between sales and items so that the caller can handle its messages during a long run;
  // the callback is optional.
  void Mensagens() const {
    if (d.ProcessaMensagens) d.ProcessaMensagens();
  }
  // Every run that walks the items stores a four-digit CFOP dotted.
  void Visita(const VendaContrib& v, const ItemContrib& it) const {
    // "5102" is handed over as "5.102". A dotted code has five characters and is skipped, so
    // storing is not repeated once done. The item in memory keeps its old text, which is why the
    // registers strip the CFOP themselves.
    const std::string cfop = text::Trim(it.CFOP);
    if (cfop.size() != 4 || !d.GravaCfop) return;
    d.GravaCfop(v.NumeroVenda, it.NumeroLanc, cfop.substr(0, 1) + "." + cfop.substr(1));
  }
  // The warning goes either to the caller's handler or into the result, not to both. The run goes
  // on after it.
  void SemEfd(const VendaContrib& v, const ItemContrib& it) {
    const std::string m = "Registro com problemas na importação:\r\rNúmero Venda: " + std::to_string(v.NumeroVenda) +
                          "\r\rNúmero NFe: " + v.NumeroNFe + "\r\rNúmero Lançam.: " + std::to_string(it.NumeroLanc);
    if (d.MostraAviso) d.MostraAviso(m);
    else res.Avisos.push_back(m);
  }

  // The start of all five block runs. The company's municipality code is required here: a blank or
  // non-numeric one throws and ends the generation. A version text that is not in the list leaves
  // COD_VER as created.
  void Identificacao() {
    TRegistro0000* r = sped.Bloco_0.Registro0000New();
    if (int p = Posicao(kItensVersaoContrib, o.Versao); p >= 0) r->COD_VER = static_cast<TFiscCodVer>(p);
    r->NOME = Campo(e, 2);
    r->CNPJ = Digitos(Campo(e, 4));
    r->UF = Campo(e, 8);
    r->COD_MUN = Inteiro(Campo(e, 11));
    r->SUFRAMA.clear();
  }
  void Abertura0() {
    Identificacao();
    TRegistro0000* r = sped.Bloco_0.Registro0000New();
    const ConfigSpedContrib& c = d.Config;
    // The previous receipt number is passed on for a rectifying file alone. A text matching
    // neither entry leaves the type untouched.
    if (Posicao(kItensTipoEscrit, o.TipoEscrit) == 1) {
      r->TIPO_ESCRIT = TFiscTipoEscrit::tpEscrRetificadora;
      r->NUM_REC_ANTERIOR = o.NumRecibo;
    } else if (Posicao(kItensTipoEscrit, o.TipoEscrit) == 0) {
      r->TIPO_ESCRIT = TFiscTipoEscrit::tpEscrOriginal;
    }
    // In this lookup and the two below, a setting that is blank or unknown finds no entry, so the
    // register keeps its initial value.
    static const std::map<std::string, TFiscIndSitEsp> kSit = {
        {"0", TFiscIndSitEsp::indSitAbertura}, {"1", TFiscIndSitEsp::indSitCisao},
        {"2", TFiscIndSitEsp::indSitFusao},    {"3", TFiscIndSitEsp::indSitIncorporacao},
        {"4", TFiscIndSitEsp::indSitEncerramento}, {"5", TFiscIndSitEsp::indNenhum}};
    if (auto f = kSit.find(text::Trim(c.IndSitEspecial_BL0_PICO)); f != kSit.end()) r->IND_SIT_ESP = f->second;
    static const std::map<std::string, TFiscIndNatPJ> kNat = {
        {"0", TFiscIndNatPJ::indNatPJSocEmpresariaGeral}, {"1", TFiscIndNatPJ::indNatPJSocCooperativa},
        {"2", TFiscIndNatPJ::indNatPJEntExclusivaFolhaSal}};
    if (auto f = kNat.find(text::Trim(c.IndNatPJ_BL0_PICO)); f != kNat.end()) r->IND_NAT_PJ = f->second;
    static const std::map<std::string, TFiscIndAtiv> kAtiv = {
        {"0", TFiscIndAtiv::indAtivIndustrial},   {"1", TFiscIndAtiv::indAtivPrestadorServico},
        {"2", TFiscIndAtiv::indAtivComercio},     {"3", TFiscIndAtiv::indAtivoFincanceira},
        {"4", TFiscIndAtiv::indAtivoImobiliaria}, {"9", TFiscIndAtiv::indAtivoOutros}};
    if (auto f = kAtiv.find(text::Trim(c.IndAtiv_BL0_PICO)); f != kAtiv.end()) r->IND_ATIV = f->second;
    sped.Bloco_0.Registro0001New()->IND_MOV = TFiscIndMov::imComDados;
  }
  void Contador() {
    // Created before the check, so the register exists without an accountant too, with its fields
    // as the writer initialises them.
    TRegistro0100* c = sped.Bloco_0.Registro0100New();
    if (!d.Contador) return;
    const ContadorSped& k = *d.Contador;
    c->NOME = k.Nome_Cont;
    c->CPF = k.CPF_Cont;
    c->CRC = k.CRC_Cont;
    c->CNPJ = Digitos(k.CNPJ_Cont);
    c->CEP = k.Cep_Cont;
    c->ENDERECO = k.Endereco_Cont;
    c->NUM = k.Numero_Cont;
    c->COMPL = k.Complemento_Cont;
    c->BAIRRO = k.Bairro_Cont;
    c->FONE = k.Fone_Cont;
    c->FAX = k.Fax_Cont;
    c->EMAIL = k.Email_Cont;
    // The guard is needed because Inteiro throws on empty text. A blank code is accepted here, but
    // one that is filled in and is no number still stops the run.
    if (!text::Trim(k.CodMunicipio_Cont).empty())
      c->COD_MUN = Inteiro(k.CodMunicipio_Cont);
  }
  void Regime() {
    TRegistro0110* r = sped.Bloco_0.Registro0110New();
    // The codes exclude one another, so at most one of the three tests applies; another value
    // leaves the field as created. The same holds for the accrual code further down.
    const std::string inc = text::Trim(d.Config.CodIndIncTribPer_BL0_PICO);
    if (inc == "0") r->COD_INC_TRIB = TFiscCodIncTrib::codEscrOpIncNaoCumulativo;
    if (inc == "1") r->COD_INC_TRIB = TFiscCodIncTrib::codEscrOpIncCumulativo;
    if (inc == "2") r->COD_INC_TRIB = TFiscCodIncTrib::codEscrOpIncAmbos;
    // Credit method and contribution type are fixed for all companies; they do not come from the
    // settings.
    r->IND_APRO_CRED = TFiscIndAproCred::indMetodoApropriacaoDireta;
    r->COD_TIPO_CONT = TFiscCodTipoCont::codIndTipoConExclAliqBasica;
    const std::string cum = text::Trim(d.Config.CodIndCritEscrAp_BL0_PICO);
    if (cum == "1") r->IND_REG_CUM = TFiscIndRegCum::codRegimeCaixa;
    if (cum == "2") r->IND_REG_CUM = TFiscIndRegCum::codRegimeCompetEscritConsolidada;
    if (cum == "9") r->IND_REG_CUM = TFiscIndRegCum::codRegimeCompetEscritDetalhada;
  }
  void Estabelecimento() {
    TRegistro0140* r = sped.Bloco_0.Registro0140New();
    r->COD_EST = Campo(e, 1);
    r->NOME = Campo(e, 2);
    r->CNPJ = Digitos(Campo(e, 4));
    r->UF = Campo(e, 8);
    r->IE = Campo(e, 5);
    // Required as in Identificacao, unlike the municipality of a participant or of the accountant,
    // which may be blank.
    r->COD_MUN = Inteiro(Campo(e, 11));
    r->IM = Campo(e, 6);
  }
  // Gives the document digits for client types J and F, and an empty text for a missing client or
  // another type. Participante uses the same value as its key, so the code on a document matches
  // the participant's register.
  static std::string CodPart(const VendaContrib& v) {
    if (!v.Cliente) return "";
    const std::string t = text::Trim(v.Cliente->Tipo);
    return t == "J" || t == "F" ? Digitos(v.Cliente->CPF_CNPJ) : std::string();
  }
  void Participante(const VendaContrib& v) {
    const std::string chave = CodPart(v);
    // The key is inserted last, after the tests for a client and a usable code, so an empty key
    // does not enter the set. Several sales to one client give a single register, filled from the
    // first of them.
    if (!v.Cliente || chave.empty() || !participantes.insert(chave).second) return;
    const ClienteSped& k = *v.Cliente;
    TRegistro0150* p = sped.Bloco_0.Registro0150New();
    p->COD_PART = chave;
    if (text::Trim(k.Tipo) == "J") p->CNPJ = chave;
    else p->CPF = chave;
    p->NOME = k.Nome;
    p->COD_PAIS = "1058";
    const std::string ie = text::Trim(k.InscEstadual);
    // The two words for an exempt client become an empty registration. They are matched in
    // capitals; other texts just lose their punctuation.
    p->IE = ie == "ISENTO" || ie == "ISENTA" ? std::string() : Digitos(ie);
    if (!text::Trim(k.CodMunicipio_NF).empty())
      p->COD_MUN = Inteiro(k.CodMunicipio_NF);
    p->SUFRAMA = Digitos(k.InscSuframa);
    p->ENDERECO = k.Endereco_NF;
    p->NUM = k.Numero_NF;
    p->COMPL = k.Complemento_NF;
    p->BAIRRO = k.Bairro_NF;
  }
  void Unidade(const ItemContrib& it, bool run_c) {
    // The set holds the unit as stored, so "UN" and "UN " would count as two units.
    if (!unidades.insert(it.Unidade).second) return;
    TRegistro0190* u = sped.Bloco_0.Registro0190New();
    u->UNID = it.Unidade;
    u->DESCR = DescricaoUnidadeContrib(it.Unidade, run_c);
  }
  // The first item of a product supplies its description, unit, classification and ICMS rate;
  // later items of the same code change nothing. The caller must already have found the
  // classification row.
  void Produto(const ItemContrib& it, const EfdContribItem& efd) {
    if (!produtos.insert(it.CodProduto).second) return;
    TRegistro0200* p = sped.Bloco_0.Registro0200New();
    p->COD_ITEM = it.CodProduto;
    p->DESCR_ITEM = it.Descricao;
    p->UNID_INV = it.Unidade;
    // Removes leading zeros so that the keys below match: "05" becomes "5" and "00" becomes "0".
    // Blank or non-numeric text stays as it is. This is the opposite of CodigoNormalizado, which
    // pads to two digits.
    const std::string tipo = [&] {
      const std::string t = text::Trim(efd.TipoItem);
      auto n = convert::TryParseInteger(t);
      return n ? std::to_string(*n) : t;
    }();
    static const std::map<std::string, TFiscTipoItem> kTipos = {
        {"", TFiscTipoItem::tiMercadoriaRevenda},  {"0", TFiscTipoItem::tiMercadoriaRevenda},
        {"5", TFiscTipoItem::tiMercadoriaRevenda}, {"1", TFiscTipoItem::tiMateriaPrima},
        {"2", TFiscTipoItem::tiEmbalagem},         {"3", TFiscTipoItem::tiProdutoProcesso},
        {"4", TFiscTipoItem::tiProdutoAcabado},    {"6", TFiscTipoItem::tiProdutoIntermediario},
        {"7", TFiscTipoItem::tiMaterialConsumo},   {"8", TFiscTipoItem::tiAtivoImobilizado},
        {"9", TFiscTipoItem::tiServicos},          {"10", TFiscTipoItem::tiOutrosInsumos},
        {"99", TFiscTipoItem::tiOutras}};
    if (auto f = kTipos.find(tipo); f != kTipos.end()) p->TIPO_ITEM = f->second;
    // Types 9 and 99 carry neither NCM nor genre, while 7, 8 and 10 keep the NCM and lose the
    // genre alone. The genre is the first two characters of the classification, so "84713012"
    // gives "84"; an empty classification gives an empty genre.
    p->COD_NCM = Em(tipo, {"9", "99"}) ? std::string() : Digitos(it.ClasFiscal);
    p->EX_IPI = it.EXTIPI.value_or("");
    p->COD_GEN = Em(tipo, {"7", "8", "9", "10", "99"}) ? std::string() : it.ClasFiscal.substr(0, 2);
    p->ALIQ_ICMS = it.AliquotaICMS;
  }
  // Sorts pointers rather than items, leaving the sale untouched; they are valid while its item
  // vector is. The stable sort keeps items of one product in their stored order, so which of them
  // comes first is predictable.
  static std::vector<const ItemContrib*> PorProduto(const VendaContrib& v) {
    std::vector<const ItemContrib*> out;
    for (const auto& i : v.Itens) out.push_back(&i);
    std::stable_sort(out.begin(), out.end(),
                     [](const ItemContrib* a, const ItemContrib* b) { return a->CodProduto < b->CodProduto; });
    return out;
  }
  // These are the codes SituacaoContrib returns for the blocks other than A. Blocks 0 and M use
  // the test to leave service sales out.
  static bool DeMercadoria(const VendaContrib& v) {
    return v.Situacao == "NF" || v.Situacao == "C" || v.Situacao == "NFC";
  }

  // ---- the runs ----

  void Run0(const std::vector<VendaContrib>& sel) {
    Abertura0();
    Contador();
    Regime();
    Estabelecimento();
    for (const auto& v : sel) {
      Mensagens();
      // A sale left out here adds no participant or unit, and its items' CFOPs are not stored
      // either.
      if (!DeMercadoria(v)) continue;
      Participante(v);
      for (const ItemContrib* it : PorProduto(v)) {
        Mensagens();
        Visita(v, *it);
        Unidade(*it, false);
        // A product is settled by its first item, whether it was registered or reported. The test
        // comes after Visita and Unidade because a repeated product can still bring a CFOP to
        // store or a new unit.
        if (produtos.count(it->CodProduto)) continue;
        // A product whose classification is missing stays out of the file.
        if (const EfdContribItem* efd = Efd(*it)) {
          Produto(*it, *efd);
        } else {
          produtos.insert(it->CodProduto);  // reported once per product
          SemEfd(v, *it);
        }
      }
    }
  }

  void RunC(const std::vector<VendaContrib>& sel) {
    Identificacao();
    Contador();
    Regime();
    Estabelecimento();
    TBloco_C& b = sped.Bloco_C;
    b.RegistroC001New()->IND_MOV = TFiscIndMov::imComDados;
    TRegistroC010* c010 = b.RegistroC010New();
    c010->CNPJ = Digitos(Campo(e, 4));
    c010->IND_ESCRI = TFiscIndEscrituracao::IndEscriIndividualizado;
    // Read before the first sale, so an invalid rate stops the run before any document is built.
    const double pis = Pis(), cofins = Cofins();
    for (const auto& v : sel) {
      Mensagens();
      // A sale without items writes no document, and its client is not registered on its account.
      if (v.Itens.empty()) continue;
      Participante(v);
      TRegistroC100* c = b.RegistroC100New();
      // Position 0 is the inbound direction. Anything else, an unknown text included, makes the
      // document outbound.
      c->IND_OPER = Posicao(kItensTipoOperacao, o.DirecaoC) == 0 ? TFiscIndTipoOper::tpEntradaAquisicao
                                                                   : TFiscIndTipoOper::tpSaidaPrestacao;
      c->IND_EMIT = TFiscEmitente::edEmissaoPropria;
      c->COD_PART = CodPart(v);
      c->COD_MOD = "55";
      c->COD_SIT = CodSitDoItem(o.SituacaoC);
      c->SER = Campo(e, 32);
      // The service note's number takes precedence; the NF-e number serves when the former is
      // blank.
      c->NUM_DOC = !text::Trim(v.NumeroNFSe).empty() ? text::Trim(v.NumeroNFSe) : v.NumeroNFe;
      c->CHV_NFE = Digitos(v.ChaveAcesso);
      c->DT_DOC = v.DataEmissao;
      c->DT_E_S = v.DataEmissao;
      c->VL_DOC = v.TotalGeral;
      // None means no payment, exactly one means cash, and two or more mean payment in
      // instalments.
      c->IND_PGTO = v.Faturas == 0   ? TFiscIndPgto::tpSemPagamento
                    : v.Faturas == 1 ? TFiscIndPgto::tpVista
                                     : TFiscIndPgto::tpPrazo;
      c->VL_DESC = v.TotalDesc;
      c->VL_ABAT_NT = 0;
      c->VL_MERC = v.TotalProd;
      // A missing value and an unknown letter leave the field as created, while a value that is
      // present but blank is written as tfNenhum.
      if (v.FreteConta) {
        static const std::map<std::string, TFiscIndFrt> kFrete = {
            {"E", TFiscIndFrt::tfPorContaEmitente}, {"D", TFiscIndFrt::tfPorContaDestinatario},
            {"T", TFiscIndFrt::tfPorContaTerceiros}, {"S", TFiscIndFrt::tfSemCobrancaFrete},
            {"", TFiscIndFrt::tfNenhum}};
        if (auto f = kFrete.find(text::Trim(*v.FreteConta)); f != kFrete.end()) c->IND_FRT = f->second;
      }
      c->VL_FRT = v.ValorFrete;
      c->VL_SEG = v.ValorSeguro;
      c->VL_OUT_DA = v.ValorODA;
      c->VL_BC_ICMS = v.BaseCalcICMS;
      c->VL_ICMS = v.TotalICMS;
      c->VL_BC_ICMS_ST = v.BaseCalcICMSSB;
      c->VL_ICMS_ST = v.TotalICMSSB;
      c->VL_IPI = v.TotalIPI;
      // Worked out on the product total in one step, whereas the item lines round one by one. At
      // 1.65, a total of 0.90 gives 0.01, but three items of 0.30 give 0.00 each, so the lines
      // need not add up to the document.
      c->VL_PIS = ValorContribuicao(pis, v.TotalProd);
      c->VL_COFINS = ValorContribuicao(cofins, v.TotalProd);
      c->VL_PIS_ST = v.TotalPISST;
      c->VL_COFINS_ST = v.TotalCofinsST;
      for (const ItemContrib& it : v.Itens) {
        Mensagens();
        Visita(v, it);
        Unidade(it, true);
        const EfdContribItem* efd = Efd(it);
        // An item without a classification still gets its line. What it lacks is the product
        // register and the fields taken from the classification: movement flag and the IPI, PIS
        // and COFINS situations.
        if (efd) Produto(it, *efd);
        TRegistroC170* i = b.RegistroC170New();
        i->NUM_ITEM = std::to_string(it.NumeroLanc);
        i->COD_ITEM = it.CodProduto;
        i->DESCR_COMPL = it.Descricao;
        i->QTD = it.Quantidade;
        i->UNID = it.Unidade;
        i->VL_ITEM = it.ValorUnitItem;
        i->VL_DESC = it.Desconto;
        if (efd) {
          static const std::map<std::string, TFiscIndMovFisica> kMov = {
              {"S", TFiscIndMovFisica::mfSim}, {"N", TFiscIndMovFisica::mfNao}, {"", TFiscIndMovFisica::mfNao}};
          if (auto f = kMov.find(text::Trim(efd->MovFisica)); f != kMov.end()) i->IND_MOV = f->second;
        }
        const std::string cst = CstIcmsDoItem(it.SitTributaria);
        // The code must be in the accepted set and also stand beyond the first entry of the
        // writer's table; otherwise the line keeps the CST it was created with.
        if (kCstsIcmsDoItem.count(cst))
          if (int k = IndiceCodigo(kCstIcmsCodes, cst); k > 0) i->CST_ICMS = static_cast<TFiscCstIcms>(k);
        i->CFOP = Digitos(it.CFOP);
        // The item has one base, rate and ICMS value, and they go to one group of fields. "0202"
        // becomes "202" and fills the ST group; "0102" becomes "102" and fills the item's own
        // ICMS.
        if (kCstsSubstituicao.count(cst)) {
          i->VL_BC_ICMS_ST = it.ValorTotalItem;
          i->ALIQ_ST = it.AliquotaICMS;
          i->VL_ICMS_ST = it.ValorICMS;
        } else {
          i->VL_BC_ICMS = it.ValorTotalItem;
          i->ALIQ_ICMS = it.AliquotaICMS;
          i->VL_ICMS = it.ValorICMS;
        }
        i->IND_APUR = Posicao(kItensApuracaoC, o.ApuracaoC) == 1 ? TFiscApuracaoIPI::iaDecendial
                                                                 : TFiscApuracaoIPI::iaMensal;
        if (efd) {
          // The listed codes are written whatever the item's rate. Code 50 and a blank one need a
          // rate above zero: blank with 5% gives 50, blank with 0% leaves the field as created.
          const std::string ipi = CodigoNormalizado(efd->CSTIPI);
          if (Em(ipi, {"00", "01", "02", "03", "04", "05", "49", "51", "52", "53", "54", "55", "99"}))
            i->CST_IPI = static_cast<TFiscCstIpi>(IndiceCodigo(kCstIpiCodes, ipi));
          else if ((ipi.empty() || ipi == "50") && it.AliquotaIPI > 0)
            i->CST_IPI = static_cast<TFiscCstIpi>(IndiceCodigo(kCstIpiCodes, "50"));
          // Whether a blank or 99 CST is written depends on the company's rate, not on the item.
          if (auto p = CstContribuicao<TFiscCstPis>(kCstPisCodes, efd->CSTPIS_BLC, pis > 0)) i->CST_PIS = *p;
          if (auto p = CstContribuicao<TFiscCstCofins>(kCstCofinsCodes, efd->CSTCofins_BLC, cofins > 0))
            i->CST_COFINS = *p;
        }
        if (it.AliquotaIPI > 0) {
          i->VL_BC_IPI = it.ValorTotalItem;
          i->ALIQ_IPI = it.AliquotaIPI;
          i->VL_IPI = it.ValorIPI;
        } else {
          i->VL_BC_IPI = i->ALIQ_IPI = i->VL_IPI = 0;
        }
        // Base, rate and value are switched together, so an untaxed line does not show a base
        // without a contribution.
        const bool tp = pis > 0, tc = cofins > 0;
        i->VL_BC_PIS = tp ? it.ValorTotalItem : 0.0;
        i->ALIQ_PIS_PERC = tp ? pis : 0.0;
        i->QUANT_BC_PIS = 0.0;
        i->ALIQ_PIS_R = 0.0;
        i->VL_PIS = tp ? ValorContribuicao(pis, it.ValorTotalItem) : 0.0;
        i->VL_BC_COFINS = tc ? it.ValorTotalItem : 0.0;
        i->ALIQ_COFINS_PERC = tc ? cofins : 0.0;
        i->QUANT_BC_COFINS = 0.0;
        i->ALIQ_COFINS_R = 0.0;
        i->VL_COFINS = tc ? ValorContribuicao(cofins, it.ValorTotalItem) : 0.0;
        // Both conditions are needed, since the stored value may be missing or present but blank.
        // The C190 and C191 pair covers this one item, so its period starts and ends on the item's
        // own date.
        if (it.EXTIPI && !text::Trim(*it.EXTIPI).empty()) {
          TRegistroC190* c190 = b.RegistroC190New();
          c190->COD_MOD = "55";
          c190->DT_REF_INI = it.Emissao;
          c190->DT_REF_FIN = it.Emissao;
          c190->COD_ITEM = it.CodProduto;
          c190->COD_NCM = Digitos(it.ClasFiscal);
          c190->EX_IPI = *it.EXTIPI;
          c190->VL_TOT_ITEM = it.ValorTotalItem;
          TRegistroC191* c191 = b.RegistroC191New();
          c191->CNPJ_CPF_PART = v.Cliente ? Digitos(v.Cliente->CPF_CNPJ) : std::string();
          if (efd)
            if (auto p = CstContribuicao<TFiscCstPis>(kCstPisCodes, efd->CSTPIS_BLC, pis > 0)) c191->CST_PIS = *p;
          // This register takes the CFOP as a number, unlike the C170 line, so a blank CFOP stops
          // the run here.
          c191->CFOP = static_cast<int>(Inteiro(Digitos(it.CFOP)));
          c191->VL_ITEM = it.ValorTotalItem;
          c191->VL_DESC = it.Desconto;
          c191->VL_BC_PIS = it.ValorTotalItem;
          c191->ALIQ_PIS = pis;
          c191->QUANT_BC_PIS = 0.0;
          c191->ALIQ_PIS_QUANT = 0.0;
          c191->VL_PIS = ValorContribuicao(pis, it.ValorTotalItem);
        }
      }
    }
    // The fiscal printer's work rows go with the goods run of its company.
    if (Campo(d.Config.BlocoSpedPISCOFINS, 4) == "C_ECF" && d.LimpaRegistroC405) d.LimpaRegistroC405();
  }

  void RunA(const std::vector<VendaContrib>& sel) {
    Identificacao();
    Estabelecimento();
    TBloco_A& b = sped.Bloco_A;
    b.RegistroA001New()->IND_MOV = TFiscIndMov::imComDados;
    b.RegistroA010New()->CNPJ = Digitos(Campo(e, 4));
    const double pis = Pis(), cofins = Cofins();
    for (const auto& v : sel) {
      Mensagens();
      // The service's taker is a participant of the file.
      Participante(v);
      TRegistroA100* a = b.RegistroA100New();
      // Codes other than 0 and 1 leave the operation type as the register was created.
      const std::string op = text::Trim(d.Config.IndTipoOper_BLA_PICO);
      if (op == "0") a->IND_OPER = TFiscIndOper::itoContratado;
      if (op == "1") a->IND_OPER = TFiscIndOper::itoPrestado;
      a->IND_EMIT = TFiscIndEmit::iedfProprio;
      // The fallback covers a taker without a usable document, for whom CodPart is empty and
      // Participante registers nothing.
      a->COD_PART = CodPart(v).empty() ? std::string("001") : CodPart(v);
      a->COD_SIT = CodSitDoItem(o.SituacaoA);
      a->SER = Campo(e, 32);
      a->NUM_DOC = !text::Trim(v.NumeroNFSe).empty() ? text::Trim(v.NumeroNFSe) : v.NumeroNFe;
      a->DT_DOC = v.DataEmissao;
      a->DT_EXE_SERV = v.DataEmissao;
      a->VL_DOC = v.TotalGeral;
      a->IND_PGTO = v.Faturas == 0   ? TFiscIndPgto::tpSemPagamento
                    : v.Faturas == 1 ? TFiscIndPgto::tpVista
                                     : TFiscIndPgto::tpPrazo;
      a->VL_DESC = v.TotalDesc;
      a->VL_BC_PIS = v.TotalGeral;
      a->VL_BC_COFINS = v.TotalGeral;
      // The document carries the contribution totals stored with the sale and reports the same
      // amounts as withheld. The item lines below are worked out from the company's rates, so the
      // two need not agree.
      a->VL_PIS = v.TotalPIS;
      a->VL_PIS_RET = v.TotalPIS;
      a->VL_COFINS = v.TotalCofins;
      a->VL_COFINS_RET = v.TotalCofins;
      a->VL_ISS = v.TotalISS;
      for (const ItemContrib* it : PorProduto(v)) {
        Mensagens();
        Visita(v, *it);
        TRegistroA170* i = b.RegistroA170New();
        const EfdContribItem* efd = Efd(*it);
        if (!efd) {
          SemEfd(v, *it);
          continue;
        }
        i->NUM_ITEM = it->NumeroLanc;
        i->COD_ITEM = it->CodProduto;
        i->DESCR_COMPL = it->Descricao;
        i->VL_ITEM = it->ValorUnitItem;
        i->VL_DESC = it->Desconto;
        // A blank code means goods for resale. Otherwise the number itself is cast, so "013"
        // normalises to "13" and becomes enumerator value 13; text or a number outside 1 to 18
        // leaves the field as created.
        const std::string nat = CodigoNormalizado(efd->NatBCCred_BLA);
        auto n = convert::TryParseInteger(nat);
        if (nat.empty()) i->NAT_BC_CRED = TFiscNatBcCred::bccAqBensRevenda;
        else if (n && *n >= 1 && *n <= 18) i->NAT_BC_CRED = static_cast<TFiscNatBcCred>(*n);
        i->IND_ORIG_CRED = TFiscIndOrigCred::opcMercadoInterno;
        if (auto p = CstContribuicao<TFiscCstPis>(kCstPisCodes, efd->CSTPIS_BLA, it->AliquotaPIS > 0)) i->CST_PIS = *p;
        if (auto p = CstContribuicao<TFiscCstCofins>(kCstCofinsCodes, efd->CSTCofins_BLA, cofins > 0))
          i->CST_COFINS = *p;
        i->VL_BC_PIS = it->ValorUnitItem;
        i->ALIQ_PIS = pis;
        i->VL_PIS = ValorContribuicao(pis, it->ValorUnitItem);
        i->VL_BC_COFINS = it->ValorUnitItem;
        i->ALIQ_COFINS = cofins;
        i->VL_COFINS = ValorContribuicao(cofins, it->ValorUnitItem);
        i->COD_CTA = "000";
        i->COD_CCUS = "123";
      }
    }
  }

  void RunM(const std::vector<VendaContrib>& sel) {
    Identificacao();
    Estabelecimento();
    TBloco_M& b = sped.Bloco_M;
    b.RegistroM001New()->IND_MOV = TFiscIndMov::imComDados;
    const double pis = Pis();
    // Collect the lines' contributions by regime for the period summary written after the loop.
    double nao_cumulativa = 0, cumulativa = 0;
    static const std::vector<std::pair<std::string, TFiscCodCont>> kCont = {
        {"01", TFiscCodCont::ccNaoAcumAliqBasica},          {"02", TFiscCodCont::ccNaoAcumAliqDiferenciada},
        {"03", TFiscCodCont::ccNaoAcumAliqUnidProduto},     {"04", TFiscCodCont::ccNaoAcumAliqBasicaAtivImobiliaria},
        {"31", TFiscCodCont::ccApuradaPorST},               {"32", TFiscCodCont::ccApuradaPorSTManaus},
        {"51", TFiscCodCont::ccAcumAliqBasica},             {"52", TFiscCodCont::ccAcumAliqDiferenciada},
        {"53", TFiscCodCont::ccAcumAliqUnidProduto},        {"54", TFiscCodCont::ccAcumAliqBasicaAtivImobiliaria},
        {"70", TFiscCodCont::ccApuradaAtivImobiliaria},     {"71", TFiscCodCont::ccApuradaSCPNaoCumulativa},
        {"72", TFiscCodCont::ccApuradaSCPCumulativa},       {"99", TFiscCodCont::ccPISPasepSalarios}};
    for (const auto& v : sel) {
      Mensagens();
      if (!DeMercadoria(v)) continue;
      for (const ItemContrib* it : PorProduto(v)) {
        Mensagens();
        Visita(v, *it);
        TRegistroM100* m = b.RegistroM100New();
        const std::string ori = text::Trim(d.Config.IndCredito_BLM_PICO);
        if (ori == "0") m->IND_CRED_ORI = TFiscIndCredOri::icoOperProprias;
        if (ori == "1") m->IND_CRED_ORI = TFiscIndCredOri::icoEvenFusaoCisao;
        // A company rate of zero clears the base together with the rate.
        const bool tp = pis > 0;
        m->VL_BC_PIS = tp ? it->ValorTotalItem : 0.0;
        m->ALIQ_PIS = tp ? pis : 0.0;
        m->QUANT_BC_PIS = 0.0;
        m->ALIQ_PIS_QUANT = 0.0;
        m->VL_CRED = m->VL_AJUS_ACRES = m->VL_AJUS_REDUC = m->VL_CRED_DIF = m->VL_CRED_DISP = m->SLD_CRED = 0.0;
        m->VL_CRED_DESC = 0.0;
        const std::string desc = text::Trim(d.Config.IndOpUtilCredDispPer_BLM_PICO);
        if (desc == "0") m->IND_DESC_CRED = TFiscIndDescCred::idcTotal;
        if (desc == "1") m->IND_DESC_CRED = TFiscIndDescCred::idcParcial;
        TRegistroM210* r = b.RegistroM210New();
        const EfdContribItem* efd = Efd(*it);
        // An item without a classification is reported and adds nothing to the period's totals,
        // because the loop goes on before the sums.
        if (!efd) {
          SemEfd(v, *it);
          continue;
        }
        const std::string cod = CodigoNormalizado(efd->CodContrSocial);
        bool achou = false;
        // A blank code is looked up as 01. A code outside the table leaves COD_CONT as created,
        // though the line's values are still filled in.
        for (const auto& [c, valor] : kCont)
          if (c == (cod.empty() ? std::string("01") : cod)) {
            r->COD_CONT = valor;
            achou = true;
          }
        r->VL_REC_BRT = it->ValorTotalItem;
        r->VL_BC_CONT = it->ValorTotalItem;
        r->ALIQ_PIS = pis;
        r->QUANT_BC_PIS = 0.0;
        r->ALIQ_PIS_QUANT = 0.0;
        r->VL_CONT_APUR = ValorContribuicao(pis, it->ValorTotalItem);
        r->VL_CONT_PER = r->VL_CONT_APUR;
        r->VL_CONT_DIFER = 0.0;
        r->VL_CONT_DIFER_ANT = 0.0;
        // Codes 31, 51 to 54 and 72 go to the cumulative sum; the rest, blank and unknown ones
        // included, go to the other. At 1.65, an item of 1000.00 coded 01 and another coded 51 put
        // 16.50 in each sum, and the summary's total is 33.00.
        const bool cum = achou && Em(cod, {"31", "51", "52", "53", "54", "72"});
        (cum ? cumulativa : nao_cumulativa) += r->VL_CONT_PER;
      }
    }
    // The period's summary is the sum of its contribution lines.
    TRegistroM200* s = b.RegistroM200New();
    // The lines were rounded to cents before being added, so these totals match the written lines
    // rather than a rate applied to the whole period.
    s->VL_TOT_CONT_NC_PER = nao_cumulativa;
    s->VL_TOT_CONT_NC_DEV = nao_cumulativa;
    s->VL_CONT_NC_REC = nao_cumulativa;
    s->VL_TOT_CONT_CUM_PER = cumulativa;
    s->VL_CONT_CUM_REC = cumulativa;
    s->VL_TOT_CONT_REC = nao_cumulativa + cumulativa;
  }

  void Run1(const std::vector<VendaContrib>& sel) {
    Identificacao();
    TBloco_1& b = sped.Bloco_1;
    b.Registro1001New()->IND_MOV = TFiscIndMov::imComDados;
    // Besides honouring the option, the test for an empty selection protects sel.back() below,
    // which needs at least one sale.
    if (o.Sem1900 || sel.empty()) return;
    // One register sums up the whole selection. Its CFOP comes from the last sale, so the order of
    // the selection affects the result.
    TRegistro1900* r = b.Registro1900New();
    r->CNPJ = Digitos(Campo(e, 4));
    r->COD_MOD = "55";
    r->SER = Digitos(Campo(e, 32));
    r->SUB_SER = "0";
    switch (Posicao(kItensSituacao, o.Situacao1)) {
      // The extemporaneous variants share the code of their plain form. Later positions and a text
      // that is not in the list, which gives -1, fall to the default.
      case 0: case 1: r->COD_SIT = TFiscCodSitF::csffRegular; break;
      case 2: case 3: r->COD_SIT = TFiscCodSitF::csfCancelado; break;
      default: r->COD_SIT = TFiscCodSitF::csfOutros; break;
    }
    double total = 0;
    for (const auto& v : sel) {
      Mensagens();
      total += v.TotalGeral;
    }
    r->VL_TOT_REC = total;
    r->QUANT_DOC = static_cast<int>(sel.size());
    // The CST is fixed at 01 for the summary, independent of the items' classifications. The code
    // must exist in both tables, since the index is cast unchecked.
    r->CST_PIS = static_cast<TFiscCstPis>(IndiceCodigo(kCstPisCodes, "01"));
    r->CST_COFINS = static_cast<TFiscCstCofins>(IndiceCodigo(kCstCofinsCodes, "01"));
    // A code that is no number (none at all included) stops the file.
    r->CFOP = static_cast<int>(Inteiro(RemoveCaracteresEspeciais(sel.back().CodFiscalOP)));
  }
};

}  // namespace

// Brings an all-digit code to at least two digits: "1" and "001" give "01", "050" gives "50" and
// "123" stays. Blank text stays empty, which callers treat as "none", and text with other
// characters is merely trimmed.
std::string CodigoNormalizado(const std::string& codigo) {
  const std::string t = text::Trim(codigo);
  if (t.empty() || !text::AllDigits(t)) return t;
  // A code of zeros alone has no such position; it is reduced to one zero, and the padding then
  // makes it "00".
  const size_t p = t.find_first_not_of('0');
  std::string s = p == std::string::npos ? std::string("0") : t.substr(p);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// Units are matched exactly as stored, so a lower-case or padded unit gets an empty description.
std::string DescricaoUnidadeContrib(const std::string& unidade, bool run_c) {
  // The goods file of block C names four units more than the file of block 0.
  if (!run_c && (unidade == "1" || unidade == "KT" || unidade == "CA" || unidade == "P")) return std::string();
  static const std::map<std::string, std::string> kNomes = {
      {"CT", "CENTO"},   {"%", "CENTO"},     {"CE", "CENTO"},    {"UN", "UNIDADE"},  {"1", "UNIDADE"},
      {"RL", "ROLO"},    {"KL", "KILOGRAMA"}, {"KG", "KILOGRAMA"}, {"KT", "KIT"},    {"LT", "LITRO"},
      {"L", "LITRO"},    {"MT", "METRO"},    {"BD", "BALDE"},    {"ML", "MILHEIRO"}, {"MI", "MILHEIRO"},
      {"CX", "CAIXA"},   {"CA", "CAIXA"},    {"GR", "GRAMA"},    {"JG", "JOGO"},     {"FR", "FRASCO"},
      {"PT", "POTE"},    {"P", "POTE"},      {"PC", "PEÇA"},     {"PÇ", "PEÇA"},     {"PR", "PAR"}};
  auto it = kNomes.find(unidade);
  return it != kNomes.end() ? it->second : std::string();  // an unknown unit has no description
}

double ValorContribuicao(double aliquota, double base) {
  // The rate is a percentage. For 0.65 on 70.00 the product is 0.455, which binary arithmetic may
  // hold slightly below the half; the tiny addition lifts it back over, giving 0.46 instead of
  // 0.45.
  const double v = aliquota * base / 100;
  // Halves away from zero, on the value as its text shows it.
  const double c = std::round(std::fabs(v) * 100 + 1e-7) / 100;
  // Rounding is done on the absolute value and the sign restored here, so -0.455 becomes -0.46,
  // mirroring the positive case.
  return v < 0 ? -c : c;
}

// Regular, extemporaneous and special regime documents share one code, and so do both cancelled
// kinds. The complementary code is the same for block A and the others. An unknown text gives an
// empty code.
std::string SituacaoContrib(const std::string& item, bool bloco_a) {
  switch (Posicao(kItensSituacao, item)) {
    case 0: case 1: case 6: return bloco_a ? "NFSEPRF" : "NF";
    case 2: case 3: return bloco_a ? "CNFSEPRF" : "C";
    case 4: case 5: return "NFC";
    default: return "";
  }
}

// One word for each entry of kItensSituacao, in the same order, since the position indexes the
// array. An unknown text gives an empty word, which shows in the file name as two underscores in a
// row.
std::string PalavraSituacao(const std::string& item) {
  static const char* kPalavras[] = {"NFRegular",      "NFExtemporaneaRegular",      "NFCancelado",
                                    "NFExtemporaneaCancelado", "NFComplementar", "NFExtemporaneaComplementar",
                                    "NFRegimeEspecialouNormaEspecifica"};
  const int p = Posicao(kItensSituacao, item);
  return p >= 0 ? kPalavras[p] : "";
}

// Returns the message to show, or nothing when the generation may go ahead. The dates are checked
// before the settings, so with both at fault the message is about the dates.
std::optional<std::string> ChecaContrib(const OpcoesContrib& o, const std::optional<ConfigSpedContrib>& cfg) {
  // The underscores are the text of a date mask nobody has filled in, so it counts as empty.
  if (o.Inicio == "__/__/____" || o.Fim == "__/__/____" || text::Trim(o.Inicio).empty() || text::Trim(o.Fim).empty())
    return std::string("É necessário preencher a data base de início e fim!");
  // The parsed dates are dropped here, and GeraArquivoContrib parses the same texts again. A text
  // that DataDigitada refuses thus stops at this point, ahead of any file work.
  DataDigitada(o.Inicio);
  DataDigitada(o.Fim);
  // A missing settings row and a switch other than a capital S give the same message.
  if (!cfg || text::Trim(cfg->ArqSpedPISCOFINS) != "S")
    return std::string("É necessário configurar o EFD PIS e COFINS antes de gerar o arquivo!");
  return std::nullopt;
}

// Depends on its arguments alone, so calling it twice with the same options gives the same name. A
// run outside the six known ones has no prefix and yields just the two dates.
std::string NomeArquivoContrib(const std::string& run, const OpcoesContrib& o) {
  auto direcao = [](const std::string& item) { return Posicao(kItensTipoOperacao, item) == 0 ? "Entrada" : "Saida"; };
  std::string prefixo;
  if (run == "0") prefixo = "EFD_PISCOFINS_Bloco0_Saida_";
  else if (run == "A") prefixo = std::string("EFD_PISCOFINS_BlocoA_") + direcao(o.DirecaoC) + "_" + PalavraSituacao(o.SituacaoA) + "_";
  else if (run == "C") prefixo = std::string("EFD_PISCOFINS_BlocoC_") + direcao(o.DirecaoC) + "_" + PalavraSituacao(o.SituacaoC) + "_";
  else if (run == "ECF") prefixo = "EFD_PISCOFINS_BlocoC_ECF_Saida_";
  else if (run == "M") prefixo = "EFD_PISCOFINS_BlocoM_Saida_";
  else if (run == "1") prefixo = std::string("EFD_PISCOFINS_Bloco1_") + direcao(o.Direcao1) + "_" + PalavraSituacao(o.Situacao1) + "_";
  // The dates go through the cleaning because a slash in them would be read as a folder separator.
  return prefixo + RemoveCaracteresEspeciais(o.Inicio) + "_" + RemoveCaracteresEspeciais(o.Fim) + ".txt";
}

// Writes the file of one run and returns its path with the warnings gathered. The selection is
// taken as given: filtering by period and situation is up to the caller, although blocks 0 and M
// skip service sales themselves.
ResultadoContrib GeraArquivoContrib(TFiscSPEDPisCofins& sped, const std::string& run, const DadosContrib& d,
                                    const std::vector<VendaContrib>& selecao, const OpcoesContrib& o,
                                    const fs::path& pasta) {
  ResultadoContrib res;
  // Folder and dates are handled before the try block: a failure here leaves no generation to
  // cancel, as none has begun.
  fs::create_directories(pasta);
  sped.SetDT_INI(DataDigitada(o.Inicio));
  sped.SetDT_FIN(DataDigitada(o.Fim));
  sped.SetLinhasBuffer(1000);
  sped.SetPath(pasta.string());
  sped.SetArquivo(NomeArquivoContrib(run, o));
  // The initialisers follow the order of Run's members, so a reordered member must be moved here
  // too. The three empty braces are the participant, product and unit sets. Run writes its
  // warnings straight into res, the object returned below.
  Run r{sped, d, o, res, d.TextoEmpresa, {}, {}, {}};
  try {
    // The registers are created between this call and SaveFileTXT, which writes out what the run
    // has filled.
    sped.IniciaGeracao();
    if (run == "0") r.Run0(selecao);
    else if (run == "A") r.RunA(selecao);
    else if (run == "C") r.RunC(selecao);
    else if (run == "M") r.RunM(selecao);
    else if (run == "1") r.Run1(selecao);
    // The ECF file carries the period alone.
    else sped.Bloco_0.Registro0000New();
    sped.SaveFileTXT();
  } catch (...) {
    // The writer belongs to the caller and outlives this call, so the begun generation is ended
    // before the same exception goes on. The warnings gathered so far are lost with res, and CFOPs
    // already passed to GravaCfop are not taken back.
    sped.CancelaGeracao();
    throw;
  }
  // Built from the same folder and name that were given to the writer, so the path points to the
  // file just saved.
  res.Arquivo = pasta / NomeArquivoContrib(run, o);
  return res;
}

}  // namespace quinvo::sped::books
