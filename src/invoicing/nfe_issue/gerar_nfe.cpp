// The NF-e build: its start, the identification and references, the parties
// and the preparation of the items.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/text/text_routines.h"
#include "dfe/dsig/schema_declarations.h"
#include "invoicing/nfe_issue/build_parts.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing {

namespace build {

using namespace quinvo::text;    // NOLINT
using namespace quinvo::number;  // NOLINT
namespace fs = std::filesystem;

// Blank or unreadable text counts as zero, so a caller cannot tell an empty box from a typed 0.
// Where that difference matters, as for the document total in Totais, the code parses the text
// itself.
double Num(std::string_view texto) {
  auto d = convert::TryParseFloat(Trim(texto));
  return d ? *d : 0.0;
}

// The fallback comes back for blank or unreadable text. Callers pick it to mark that case: Casas
// uses -1, and the payment step in Fechamento parses one text twice, with 99 and with 0.
long long Int(std::string_view texto, long long padrao) {
  auto i = convert::TryParseInteger(Trim(texto));
  return i ? *i : padrao;
}

// Takes the part before the first dash of a picked choice, so "2-..." gives "2". The result stays
// text and is compared as text.
std::string Codigo(std::string_view texto) { return ExtraiCampo(1, "-", texto); }

double Abnt(double v, int casas) { return RoundAbnt(v, casas); }

double ArredTexto(double v) { return RoundHalfAway(std::stod(ShortestNumber(v)), 2); }

std::string F(double v) { return FixedDecimal(v, 2, ','); }

// The liquid values of the items and of the total (vUnComLiq, vProdLiq,
// vProdLiqTot) and the item's Simples Nacional activity code (cAtivSN) go
// only into a document whose schema set declares them: a set that predates
// them refuses the whole NF-e. Without a schema set the validation says so
// on its own.
namespace {
// Asks the component for the schema file of the authorization layout, version 4.00, and collects
// the element names it declares. When the component throws, the set is empty, so the lookups in
// Identificacao all fail and the optional elements stay out while the build goes on.
std::set<std::string> ElementosDoSchema(nfe::TFiscNFe& comp) {
  std::string arquivo;
  try {
    arquivo = comp.GerarNomeArqSchema(nfe::TLayOut::LayNfeAutorizacao, 4.00);
  } catch (const std::exception&) {
    return {};
  }
  return dfe::ElementosDeclarados(arquivo);
}
}  // namespace

// Company settings travel as one text with fields split by "|" and are read by position, counted
// from 1. Adding or dropping a field in the middle shifts the number of those after it, here and
// in the other build steps. Cust reads the customization text the same way.
std::string Construcao::Emp(int n) const { return ExtraiCampo(n, "|", v.TextoEmpresa); }
std::string Construcao::Cust(int n) const { return ExtraiCampo(n, "|", v.TextoCustomizacao); }
// The day comes from v.Agora, not from the system clock, so the date rules of one build agree with
// each other even if it runs across midnight.
Date Construcao::Hoje() const { return DatePart(v.Agora); }
// rfind with position 0 tests the first character alone. Field 33 means production when it starts
// with "1"; anything else, an empty field included, counts as homologation.
bool Construcao::Homologacao() const { return Emp(33).rfind('1', 0) != 0; }
bool Construcao::ConsumidorFinalCalc() const {
  return v.TipoCalculo == VendaNFe::Calculo::ConsumidorFinal || v.STConsumo;
}

namespace {
// The -1 fallback sends unreadable text down the same path as a negative number, and both give 2
// decimals. A typed "0" is kept as 0, and "3" gives 3.
int Casas(const std::string& t) {
  long long n = Int(t, -1);
  return n < 0 ? 2 : static_cast<int>(n);
}
}  // namespace

int Construcao::CasasQtde() const { return Casas(Cust(24)); }
int Construcao::CasasVlUnit() const { return Casas(Cust(25)); }
int Construcao::CasasVlTot() const { return Casas(Cust(26)); }

namespace {

const std::string kMsgReferencia = "É necessário preencher o Nº NFe e CHAVE DE ACESSO referenciada!";

bool Um(std::string_view valor, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

// The error code overload keeps a failed creation from throwing, and the code is then dropped, so
// the build goes on without the folder. Missing parent folders are created too, and an existing
// folder is no error.
void CriaPasta(const std::string& windows) {
  std::error_code ec;
  fs::create_directories(paths::Resolve(windows), ec);
}

// The old rule of references: production before 03/11/2026.
bool RegraAntiga(const Construcao& c) {
  // Both parts must hold: field 33 starts with "1" and the day is strictly before the limit. On 2
  // November 2026 the old rule still applies in production; on the 3rd it does not. Inicio uses it
  // for the required references and Identificacao for writing them.
  return c.Emp(33).rfind('1', 0) == 0 && c.Hoje() < Date{2026, 11, 3};
}

}  // namespace

// Runs before Gera clears the component or adds a document, so it must not touch nfe, and a
// refusal here leaves the component's documents as they were. Refusals are thrown as Recusa and
// turned into a result by Gera. Folders are created first, so they exist even when a later check
// refuses the sale.
void Construcao::Inicio() {
  // 1. Company folder.
  std::string base = v.PastaXMLNFe + std::to_string(v.CodEmpresa) + "_XML_PDF_NFe\\";
  if (Emp(91) != "SIM") {
    r.PastaXMLEmpresa = base;
  } else {
    // The month is written without a leading zero: March 2026 ends in "2026\3\". Code that looks
    // for these folders has to build the name the same way.
    Date h = Hoje();
    r.PastaXMLEmpresa = base + std::to_string(h.year) + "\\" + std::to_string(h.month) + "\\";
  }
  CriaPasta(r.PastaXMLEmpresa);
  CriaPasta("C:\\Quinvo\\TMP");
  // 2. Finality.
  if (!v.Complemento && v.Finalidade.empty())
    throw Recusa{"É necessário selecionar a finalidade da emissão da NFe!", "Finalidade"};
  // 3. Referenced documents.
  bool semRef = v.NFRef.empty();
  std::string amb = Emp(33);
  // The old rule wants a reference for a return of goods and for a complement. The newer one, used
  // at once when field 33 starts with "2" and for the rest from 03/11/2026, wants it for the
  // complement alone.
  if (RegraAntiga(*this)) {
    if ((v.Finalidade == "4-DEV. MERCADORIA" || v.Finalidade == "7-NFE COMPLEMENTAR") && semRef)
      throw Recusa{kMsgReferencia, "NFRef"};
  } else if (amb.rfind('2', 0) == 0 || Hoje() >= Date{2026, 11, 3}) {
    if (v.Finalidade == "7-NFE COMPLEMENTAR" && semRef) throw Recusa{kMsgReferencia, "NFRef"};
  }
  // 5. Number control.
  if (Cust(9) == "Sim" && v.NumeroNFeEmUso && v.NumeroNFeEmUso(v.NumeroDocumentoVenda)) throw Recusa{"", ""};
  // Reached when the number check above has not refused the sale. That refusal carries an empty
  // message and an empty focus, so callers must test Gerada and not whether Mensagem has text.
  if (v.ConferirContadorNF) v.ConferirContadorNF();
  // 6. Work-table walk: Simples Nacional codes get their origin digit; the
  // window messages that wait run between two rows.
  bool temST = false;
  for (auto& it : v.Itens) {
    if (v.ProcessarMensagens) v.ProcessarMensagens();
    // For CRT 1 a three-character code gets "0" in front, so "102" becomes "0102". The loop holds
    // a reference, so the staged item itself changes and the callback receives the new code. The
    // length test makes a second build harmless: a code that already has four characters is left
    // alone.
    if (v.CRT == 1 && Utf8Length(it.CodSitTrib) == 3) {
      it.CodSitTrib = "0" + it.CodSitTrib;
      if (v.GravarCodSitTrib) v.GravarCodSitTrib(it);
    }
    if (Um(it.CodSitTrib, {"010", "030", "070", "110", "130", "170", "210", "230", "270", "201", "202", "203"}))
      temST = true;
  }
  // 7. ST check.
  if (temST && v.TipoCalculo != VendaNFe::Calculo::SubstituicaoTributaria)
    throw Recusa{"É necessário fazer o cálculo para a substituição tributária!", ""};
  // 8. The old message file.
  {
    // Removing a file that is not there is no error, and any other failure lands in ec and is
    // ignored, so this step cannot stop the build.
    std::error_code ec;
    fs::remove(paths::Resolve("C:\\Quinvo\\TXT\\MensagemNFe.txt"), ec);
  }
  // 9. FCP of the destination.
  if (Num(v.ValorICMS) > 0 || Emp(82) == "True") {
    // The rate is asked for when the customer's state differs from the company's, the sale counts
    // as final consumption, the customer is a non-contributor and DIFAL is not waived. The
    // comparison uses the whole label "9-NÃO CONTRIBUINTE", so rewording that choice would silence
    // the question.
    if (v.Cliente.UF_NF != Emp(8) && ConsumidorFinalCalc() && v.Cliente.IndInscEstadual == "9-NÃO CONTRIBUINTE" &&
        !v.NaoTributarDifal) {
      std::optional<std::string> resp;
      if (v.Pergunta) resp = v.Pergunta("Fundo de Combate à Pobreza", "% FCP para UF " + v.Cliente.UF_NF + ": ");
      // A cancelled question, a missing callback and an unreadable answer all end as a rate of 0.
      // When the conditions above fail, the member keeps the value it had.
      AliquotaFCPUFDestino = resp ? Num(*resp) : 0;
    }
  }
}

// Needs nfe to point at the new document, which Gera sets just before. Later steps depend on what
// is written here: Partes reads the environment, while Totais and Fechamento read indFinal and the
// flags kept in r.
void Construcao::Identificacao() {
  auto& ide = nfe->Ide;
  nfe->infNFe.Versao = 4.00;
  if (!Emp(9).empty()) ide.cUF = static_cast<int>(Int(Emp(9)));
  // Nature of the operation: the CFOP of the largest item, or the picked one.
  std::string cfop;
  if (Emp(52) != "Não" && v.Itens.size() > 1 && v.SelecionarCFOP) {
    cfop = v.SelecionarCFOP();
  } else if (!v.Itens.empty()) {
    // The match is an exact comparison of doubles, so MaiorValorItemNFe has to be the very value
    // stored in an item and not a newly rounded one. The first equal item wins, and without a
    // match the last item supplies the CFOP. A sale without items leaves cfop empty.
    auto it = std::find_if(v.Itens.begin(), v.Itens.end(),
                           [&](const ItemVendaNFe& i) { return i.ValorTotalItem == v.MaiorValorItemNFe; });
    cfop = (it != v.Itens.end() ? *it : v.Itens.back()).CFOP;
  }
  std::string nat = v.NatOperacao ? v.NatOperacao(cfop) : std::string();
  // The text is cut to 60 because that is the size limit of natOp in the NF-e layout.
  ide.natOp = std::string(FirstChars(nat, 60));
  ide.modelo = 55;
  if (!Emp(32).empty()) ide.serie = static_cast<int>(Int(Emp(32)));
  ide.nNF = static_cast<int>(Int(v.NumeroDocumentoVenda));
  // A typed date has no time, so it is joined to the time of v.Agora: 05/03/2026 in a build at
  // 14:30 gives 05/03/2026 14:30.
  Time agora = TimePart(v.Agora);
  // A date box left empty shows its mask only ("__/__/____" or blanks).
  auto preenchida = [](const std::string& d) {
    // One digit is enough to count as filled, so a half-typed date goes on to ParseDate instead of
    // being taken for an empty box. The parameter is unsigned char because isdigit is undefined
    // for negative values, which accented bytes can have where char is signed.
    return std::any_of(d.begin(), d.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  if (preenchida(v.DataEmissao))
    ide.dEmi = MakeDateTime(convert::ParseDate(v.DataEmissao, "Data Emissão"), agora);
  else
    ide.dEmi = v.Agora;
  if (preenchida(v.DataSaida)) {
    ide.dSaiEnt = MakeDateTime(convert::ParseDate(v.DataSaida, "Data Saída"), agora);
    ide.hSaiEnt = ide.dSaiEnt;
  }
  if (v.Movimento == "ENTRADA") ide.tpNF = dfe::tnEntrada;
  if (v.Movimento == "SAÍDA") ide.tpNF = dfe::tnSaida;
  if (v.Cliente.UF_NF == Emp(8))
    ide.idDest = nfe::TDestinoOperacao::doInterna;
  else if (v.Cliente.UF_NF == "EX")
    ide.idDest = nfe::TDestinoOperacao::doExterior;
  else
    ide.idDest = nfe::TDestinoOperacao::doInterestadual;
  if (!Emp(11).empty()) ide.cMunFG = static_cast<int>(Int(RemoveCaracteresEspeciais(Emp(11))));
  if (Emp(50) == "Retrato") ide.tpImp = dfe::tiRetrato;
  if (Emp(50) == "Paisagem") ide.tpImp = dfe::tiPaisagem;
  ide.tpEmis = dfe::teNormal;
  if (v.EnviarSVC) {
    // The list holds the cUF values served by SVC-RS; the others go to SVC-AN. So 41 gives teSVCRS
    // and 35 gives teSVCAN. It relies on ide.cUF having been filled at the top of this method.
    static const int kSVCRS[] = {13, 15, 21, 22, 23, 24, 26, 29, 32, 41, 50, 51, 52};
    bool rs = std::find(std::begin(kSVCRS), std::end(kSVCRS), ide.cUF) != std::end(kSVCRS);
    ide.tpEmis = rs ? dfe::teSVCRS : dfe::teSVCAN;
    ide.dhCont = v.Agora;
    ide.xJust = "Parada em decorrência de problemas técnicos";
  }
  // Copied after the contingency choice, so that the component's own setting and the document name
  // the same form of emission. Moved above that block, it would miss the change to SVC.
  comp.Configuracoes().Geral().FormaEmissao = ide.tpEmis;
  ide.tpAmb = Homologacao() ? dfe::taHomologacao : dfe::taProducao;
  Date hoje = Hoje();
  // The two environments start on different days. On 01/11/2026 a homologation document gets the
  // item values, while a production one waits until 14/12/2026. Totais reads this flag to choose
  // how vNFTot is filled.
  r.GerarValorItemNFe = Homologacao() ? hoje >= Date{2026, 10, 26} : hoje >= Date{2026, 12, 14};
  const std::set<std::string> declarados = ElementosDoSchema(comp);
  // The three names are tested together because the item values and their total belong to one
  // group. If a single one is undeclared, the liquid values are left out as a whole, even after
  // the start date.
  r.GerarValorLiquidoNFe = r.GerarValorItemNFe && declarados.contains("vUnComLiq") &&
                           declarados.contains("vProdLiq") && declarados.contains("vProdLiqTot");
  r.GerarAtividadeSN = declarados.contains("cAtivSN");
  if (rt && (v.RegimeSNDentroCRT1 || (v.RegimeSNDentroCRT2 && Homologacao())))
    comp.Configuracoes().Geral().GerargIBSCBSEgTribSN =
        Homologacao() ? dfe::fggPelasRegrasNT : dfe::fggSomentegIBSCBS;

  // Finality and references.
  if (v.LancamentoNF) {
    // Finalities are matched by their full text, and an unmatched one leaves finNFe as it was.
    // Credit and debit notes are mapped in the tax-reform build alone. "7-NFE COMPLEMENTAR" has no
    // case here, since v.Complemento sets that finality further down.
    const std::string& f = v.Finalidade;
    if (f == "1-NFE NORMAL" || f == "2-PRÉ NFE") ide.finNFe = nfe::TFinalidadeNFe::fnNormal;
    if (f == "3-NFE AJUSTE") ide.finNFe = nfe::TFinalidadeNFe::fnAjuste;
    if (f == "4-DEV. MERCADORIA") ide.finNFe = nfe::TFinalidadeNFe::fnDevolucao;
    if (rt && f == "5-NOTA DE CRÉDITO") ide.finNFe = nfe::TFinalidadeNFe::fnCredito;
    if (rt && f == "6-NOTA DE DÉBITO") ide.finNFe = nfe::TFinalidadeNFe::fnDebito;
    if (RegraAntiga(*this) && f == "4-DEV. MERCADORIA")
      for (const auto& chave : v.NFRef) {
        if (v.ProcessarMensagens) v.ProcessarMensagens();
        ide.NFref.New().refNFe = chave;
      }
    // Reads the type from the first two characters: "03-..." gives 3 and is turned back into "03"
    // for the component. Credit notes accept 1 to 5 and debit notes 1 to 8; a number outside the
    // range leaves the type unset.
    long long tipo = Int(v.TipoNotaCreditoDebito.substr(0, std::min<size_t>(2, v.TipoNotaCreditoDebito.size())));
    if (rt && f == "5-NOTA DE CRÉDITO" && tipo >= 1 && tipo <= 5) {
      ide.tpNFCredito = dfe::StrTotpNFCredito("0" + std::to_string(tipo));
    }
    if (rt && f == "6-NOTA DE DÉBITO") {
      if (tipo >= 1 && tipo <= 8) {
        ide.tpNFDebito = dfe::StrTotpNFDebito("0" + std::to_string(tipo));
      }
      for (const auto& chave : v.NFAntecPagto) ide.gPagAntecipado.refNFe.New().refDFEChave = RemoveCaracteresEspeciais(chave);
    }
  }
  if (v.Complemento) {
    // Comes after the finality block on purpose, as it overwrites whatever that block chose.
    ide.finNFe = nfe::TFinalidadeNFe::fnComplementar;
    for (const auto& chave : v.NFRef) {
      if (v.ProcessarMensagens) v.ProcessarMensagens();
      ide.NFref.New().refNFe = chave;
    }
  }
  // Fiscal coupon.
  bool cupom = std::any_of(v.Itens.begin(), v.Itens.end(),
                           [](const ItemVendaNFe& i) { return i.CFOP == "5.929" || i.CFOP == "6.929"; });
  // One item with either CFOP triggers the question, and one key is added for the whole document
  // however many such items there are. A missing callback is refused like a cancelled or empty
  // answer. The document is already in the component by now, so this refusal leaves it partly
  // filled.
  if (cupom) {
    std::optional<std::string> chave;
    if (v.Pergunta) chave = v.Pergunta("Chave de Acesso Cupom Fiscal", "Chave de Acesso Cupom Fiscal: ");
    if (!chave || chave->empty())
      throw Recusa{"É necessário digitar a chave de acesso do cupom fiscal referenciado a esta NFe!", ""};
    ide.NFref.New().refNFe = *chave;
  }
  // Consumer and presence.
  if (v.TipoCalculo != VendaNFe::Calculo::SubstituicaoTributaria)
    ide.indFinal = v.TipoCalculo == VendaNFe::Calculo::ConsumidorFinal ? nfe::TConsumidorFinal::cfConsumidorFinal
                                                                       : nfe::TConsumidorFinal::cfNao;
  else
    ide.indFinal = v.STConsumo ? nfe::TConsumidorFinal::cfConsumidorFinal : nfe::TConsumidorFinal::cfNao;
  std::string pres = Codigo(v.IndPresenca);
  if (v.Finalidade == "3-NFE AJUSTE" || v.Finalidade == "7-NFE COMPLEMENTAR") {
    ide.indPres = nfe::TPresencaComprador::pcNao;
  } else if (pres.empty()) {
    ide.indPres = nfe::TPresencaComprador::pcNao;
  } else {
    bool ok = false;
    // The converter reports an unknown code through ok, and then indPres is not touched, so a
    // wrong code does not overwrite the value already there.
    nfe::TPresencaComprador p = nfe::StrToPresencaComprador(ok, pres);
    if (ok) ide.indPres = p;
  }
  // These four presence codes call for a statement about an intermediary. "1" means there is one,
  // and any other choice, a blank one included, is written as none.
  if (pres == "2" || pres == "3" || pres == "4" || pres == "9") {
    std::string inter = Codigo(v.IndIntermediador);
    ide.indIntermed = inter == "1" ? nfe::TindIntermed::iiOperacaoComIntermediador
                                   : nfe::TindIntermed::iiOperacaoSemIntermediador;
  } else {
    ide.indIntermed = nfe::TindIntermed::iiSemOperacao;
  }
  // Government purchase.
  if (rt && !v.tpEnteGov.empty()) {
    dfe::TtpEnteGov e;
    // The first character of the choice is the code. The Try form leaves the field alone when the
    // code is unknown, so e is read after a success and not otherwise.
    if (dfe::TryStrTotpEnteGov(v.tpEnteGov.substr(0, 1), e)) ide.gCompraGov.tpEnteGov = e;
    ide.gCompraGov.pRedutor = Num(v.perRedAliqGov);
    dfe::TtpOperGov o;
    if (!v.tpOpEnteGov.empty() && dfe::TryStrTotpOperGov(v.tpOpEnteGov.substr(0, 1), o)) ide.gCompraGov.tpOperGov = o;
  }
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "8";
}

// Must follow Identificacao, because the last check on the issuer's regime reads Ide.tpAmb. Totais
// later reads the CRT and the IBS/CBS regime set here.
void Construcao::Partes() {
  auto& e = nfe->Emit;
  e.CNPJCPF = RemoveCaracteresEspeciais(Emp(4));
  e.xNome = Emp(2);
  e.xFant = Emp(3);
  auto& ee = e.EnderEmit;
  ee.xLgr = Emp(12);
  ee.nro = Emp(13);
  ee.xCpl = Emp(14);
  ee.xBairro = Emp(15);
  if (!Emp(11).empty()) ee.cMun = static_cast<int>(Int(RemoveCaracteresEspeciais(Emp(11))));
  ee.xMun = Emp(10);
  ee.UF = Emp(8);
  if (!Emp(16).empty()) ee.CEP = static_cast<int>(Int(RemoveCaracteresEspeciais(Emp(16))));
  ee.cPais = 1058;
  ee.xPais = "BRASIL";
  ee.fone = RemoveCaracteresEspeciais(Emp(17) + Emp(18));
  e.IE = RemoveCaracteresEspeciais(Emp(5));
  e.IM = RemoveCaracteresEspeciais(Emp(6));
  if (v.CRT == 1) e.CRT = nfe::TCRT::crtSimplesNacional;
  if (v.CRT == 2) e.CRT = nfe::TCRT::crtSimplesExcessoReceita;
  if (v.CRT == 3) e.CRT = nfe::TCRT::crtRegimeNormal;
  // The issuer's IBS/CBS regime.
  static const dfe::TtpRegimeIBSCBS kRegimes[] = {dfe::trSNRegimeRegular, dfe::trNormalPendenteCRT1SemRegimeRegular,
                                                  dfe::trNormalPendenteCRT2SemRegimeRegular,
                                                  dfe::trNormalPendenteCRT12RegimeRegular};
  if (v.RegimeIBSCBS) {
    const auto& reg = *v.RegimeIBSCBS;
    // Classic build: the stored regime counts from 1 and the table from 0, so "2" picks
    // kRegimes[1]. Blank or unreadable text falls back to 1, the regular Simples regime.
    if (!rt && (v.CRT == 1 || v.CRT == 2) && reg.Modalidade == "R") {
      long long n = Int(reg.TipoRegime, 1);
      if (n >= 1 && n <= 4) e.tpRegimeIBSCBS = kRegimes[n - 1];
    }
    if (rt && (v.CRT == 1 || v.CRT == 2) && UpperAscii(Trim(reg.Modalidade)) == "R")
      e.tpRegimeIBSCBS = dfe::trSNRegimeRegular;
    // For CRT 3 the fallback is 0 and the range starts at 2, so blank text and the Simples regime
    // in the first position both leave the field unset. "3" picks kRegimes[2].
    if (rt && v.CRT == 3) {
      long long n = Int(reg.TipoRegime, 0);
      if (n >= 2 && n <= 4) e.tpRegimeIBSCBS = kRegimes[n - 1];
    }
  }
  // Runs after the CRT and the regime are in place, and replaces the value Identificacao may have
  // given this setting.
  if (rt && nfe->Ide.tpAmb == dfe::taHomologacao && e.CRT == nfe::TCRT::crtRegimeNormal &&
      (e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT1SemRegimeRegular ||
       e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT2SemRegimeRegular))
    comp.Configuracoes().Geral().GerargIBSCBSEgTribSN = dfe::fggPelasRegrasNT;

  // Recipient.
  const auto& c = v.Cliente;
  auto& d = nfe->Dest;
  bool exterior = c.UF_NF == "EX";
  if (c.Tipo == "J" || c.Tipo == "F") d.CNPJCPF = RemoveCaracteresEspeciais(c.CPF_CNPJ);
  // A foreign customer without a typed identification gets twenty zeros, so the field is filled in
  // either case.
  if (exterior) d.idEstrangeiro = v.IdEstrangeiro.empty() ? std::string(20, '0') : v.IdEstrangeiro;
  d.xNome = c.Nome;
  auto& ed = d.EnderDest;
  ed.xLgr = c.Endereco_NF;
  ed.nro = c.Numero_NF;
  ed.xCpl = c.Complemento_NF;
  ed.xBairro = c.Bairro_NF;
  if (exterior)
    ed.cMun = 9999999;
  else if (!c.CodMunicipio_NF.empty())
    ed.cMun = static_cast<int>(Int(RemoveCaracteresEspeciais(c.CodMunicipio_NF)));
  ed.xMun = exterior ? "EXTERIOR" : c.Cidade_NF;
  ed.UF = c.UF_NF;
  if (!c.Cep_NF.empty()) ed.CEP = static_cast<int>(Int(RemoveCaracteresEspeciais(c.Cep_NF)));
  if (!exterior) {
    ed.cPais = 1058;
    ed.xPais = "BRASIL";
  } else if (!v.Pais.empty()) {
    // The country comes as code, space, name: "1234 NOME DO PAIS" gives cPais 1234 and the rest as
    // xPais. The split is at the first space, so names of several words stay whole. Without a
    // space the entire text is read as the code and the name is empty.
    size_t sp = v.Pais.find(' ');
    ed.cPais = static_cast<int>(Int(v.Pais.substr(0, sp)));
    ed.xPais = sp == std::string::npos ? std::string() : v.Pais.substr(sp + 1);
  }
  if (!c.IndInscEstadual.empty()) {
    // Just the first character counts here, whereas Inicio compares the whole label for the FCP
    // question. An unknown character leaves indIEDest as it was.
    char k = c.IndInscEstadual[0];
    if (k == '1') d.indIEDest = dfe::inContribuinte;
    if (k == '2') d.indIEDest = dfe::inIsento;
    if (k == '9') d.indIEDest = dfe::inNaoContribuinte;
  }
  if (!exterior) {
    ed.fone = RemoveCaracteresEspeciais(c.DDD1_NF + c.Fone1_NF);
    d.IE = RemoveCaracteresEspeciais(c.InscEstadual);
  }
  if (!c.InscSuframa.empty()) d.ISUF = c.InscSuframa;

  // Delivery place.
  if (v.Entrega) {
    const auto& en = *v.Entrega;
    // Without a document the place carries one blank; the schema validation
    // of the issue screen reports it.
    std::string doc = RemoveCaracteresEspeciais(en.CPF_CNPJ);
    auto& g = nfe->Entrega;
    g.CNPJCPF = doc.empty() ? " " : doc;
    g.xNome = en.Nome;
    g.IE = en.InscEstadual;
    g.xLgr = en.Endereco;
    g.nro = en.Numero;
    g.xCpl = en.Complemento;
    g.xBairro = en.Bairro;
    if (!en.CodMunicipio.empty()) g.cMun = static_cast<int>(Int(RemoveCaracteresEspeciais(en.CodMunicipio)));
    g.xMun = en.Cidade;
    g.UF = en.UF;
    g.CEP = static_cast<int>(Int(en.Cep));
  }
  if (Emp(99) == "True") nfe->autXML.New().CNPJCPF = Emp(100);
}

// Questions depend on the customer's state: MG and RJ ask for both rates, GO and SC for the
// interstate one, and other states for none, with "0" as the additional rate. Answers stay as
// typed text, and a cancelled question gives an empty text, not "0".
void Construcao::PreparaItens() {
  if (v.DifalComBeneficio || v.DifalSemBeneficio) {
    const std::string& uf = v.Cliente.UF_NF;
    if (uf == "MG" || uf == "RJ") {
      auto a = v.Pergunta ? v.Pergunta("Adic. Alíquota Prev", "Alíquota:") : std::nullopt;
      AdicionalAliquotaPrev = a ? *a : std::string();
    } else {
      AdicionalAliquotaPrev = "0";
    }
    if (uf == "GO" || uf == "MG" || uf == "RJ" || uf == "SC") {
      auto a = v.Pergunta ? v.Pergunta("Alíquota Interestadual", "Alíquota:") : std::nullopt;
      AliquotaInterestadualDigitada = a ? *a : std::string();
    }
  }
  // Item numbering restarts at 1 for this document, so this has to run before Itens.
  NumeroItemNFe = 1;
}

}  // namespace build

namespace {

// Both public builds end here and differ in rt alone. The order of calls is fixed: the checks come
// first, then the component is cleared, then the document is added and filled, with the items
// before the totals that use their sums. Just Recusa is caught; any other exception passes to the
// caller.
ResultadoNFe Gera(VendaNFe& venda, nfe::TFiscNFe& componente, const std::function<void()>& configurar, bool rt) {
  build::Construcao c(venda, componente, rt);
  try {
    c.Inicio();
    if (configurar)
      configurar();
    else
      componente.NotasFiscais().Clear();
    // Taken after the clearing above, since the pointer refers to a document held by the
    // component. Clearing the list while the build runs would leave c.nfe dangling.
    c.nfe = &componente.NotasFiscais().Add().NFe();
    c.Identificacao();
    c.Partes();
    c.PreparaItens();
    c.Itens();
    c.Totais();
    c.Fechamento();
  } catch (const build::Recusa& recusa) {
    // The result keeps what the steps had already stored, such as the company folder and partial
    // sums, so a caller must check Gerada before using them.
    c.r.Gerada = false;
    c.r.Mensagem = recusa.mensagem;
    c.r.Foco = recusa.foco;
    return c.r;
  }
  c.r.Gerada = true;
  return c.r;
}

}  // namespace

ResultadoNFe GerarXMLNFe(VendaNFe& venda, nfe::TFiscNFe& componente, const std::function<void()>& configurar) {
  return Gera(venda, componente, configurar, false);
}

ResultadoNFe GerarXMLNFeRT(VendaNFe& venda, nfe::TFiscNFe& componente, const std::function<void()>& configurar) {
  return Gera(venda, componente, configurar, true);
}

bool UsaReformaTributaria(const std::string& emitirNFReformaTrib, const std::string& reformaTribVigente,
                          const Date& hoje) {
  // The switches must read exactly "SIM". From 01/01/2027 the date alone is enough, and no switch
  // can turn the groups off.
  return emitirNFReformaTrib == "SIM" || reformaTribVigente == "SIM" || hoje >= Date{2027, 1, 1};
}

}  // namespace quinvo::invoicing
