/*
 * Holds the link between a DANFE printer and its TFiscNFe component, and builds the texts and
 * amounts a layout prints from a note. The print operations here raise an error, except the
 * cancelled print, which sets a flag around the normal one. The Manter methods share the print
 * switches and the configured line break, and return an empty text when their part is switched off
 * or absent; those that add to a text bring their own separator, so a layout can join them
 * directly.
 */
#include "prints/report_base/fisc_dfe_danfe_report.h"

#include <cstdio>

#include "dfe/base/access_key.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

TFiscDFeDANFeReport::TFiscDFeDANFeReport(TComponent* AOwner) : TFiscDFeReport(AOwner) {
  // When the linked component goes away both pointers are dropped together. The comparison uses
  // only the TComponent address, so nothing is called on an object that is being destroyed.
  FFreeNotice = TComponent::AddFreeNotification([this](TComponent* gone) {
    if (FFiscNFeComponente && gone == FFiscNFeComponente) {
      FFiscNFe = nullptr;
      FFiscNFeComponente = nullptr;
    }
  });
}

// The callback captures `this`, so it must not stay registered after this object is gone.
TFiscDFeDANFeReport::~TFiscDFeDANFeReport() { TComponent::RemoveFreeNotification(FFreeNotice); }

// Keeps the link two-way: the component points to this printer and this printer to the component.
// Setting the same value again does nothing, which also ends the recursion when the other side
// calls back.
void TFiscDFeDANFeReport::SetFiscNFe(TComponent* Value) {
  if (Value == FFiscNFeComponente) return;
  nfe::TFiscNFe* novo = nullptr;
  // The type is checked before anything changes, so a wrong component raises the error and leaves
  // the former link whole.
  if (Value) {
    novo = dynamic_cast<nfe::TFiscNFe*>(Value);
    if (!novo) throw nfe::EFiscNFeException("FiscDANFE.NFE deve ser do tipo TFiscNFe");
  }
  nfe::TFiscNFe* antigo = FFiscNFe;
  // The own pointers are cleared before the old component is told, and set before the new one is
  // told. A nested call from either side then finds the value already in place and returns at the
  // first test.
  FFiscNFe = nullptr;
  FFiscNFeComponente = nullptr;
  if (antigo && antigo->DANFE() == this) antigo->SetDANFE(nullptr);
  FFiscNFe = novo;
  FFiscNFeComponente = Value;
  if (novo && novo->DANFE() != this) novo->SetDANFE(this);
}

void TFiscDFeDANFeReport::GerarErroNaoImplementado(const std::string& NomeOperacao) const {
  throw nfe::EFiscNFeException(NomeOperacao + " não implementado em: " + ClassName());
}

void TFiscDFeDANFeReport::ImprimirDANFE(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFE"); }

// The flag lives only for the length of the call: it is put back to false after an error too, or
// the next ordinary note would print as cancelled. It ends as false whatever it was before.
void TFiscDFeDANFeReport::ImprimirDANFECancelado(nfe::TNFe* ANFe) {
  Cancelada = true;
  try {
    ImprimirDANFE(ANFe);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TFiscDFeDANFeReport::ImprimirDANFEResumido(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFEResumido"); }
void TFiscDFeDANFeReport::ImprimirDANFEPDF(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFEPDF"); }
void TFiscDFeDANFeReport::ImprimirDANFEPDF(std::string&, nfe::TNFe*) { GerarErroNaoImplementado("ImprimirDANFEPDF"); }
void TFiscDFeDANFeReport::ImprimirDANFEResumidoPDF(nfe::TNFe*) {
  GerarErroNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TFiscDFeDANFeReport::ImprimirDANFEResumidoPDF(std::string&, nfe::TNFe*) {
  GerarErroNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TFiscDFeDANFeReport::ImprimirEVENTO(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirEVENTO"); }
void TFiscDFeDANFeReport::ImprimirEVENTOPDF(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirEVENTOPDF"); }
void TFiscDFeDANFeReport::ImprimirEVENTOPDF(std::string&, nfe::TNFe*) { GerarErroNaoImplementado("ImprimirEVENTOPDF"); }
void TFiscDFeDANFeReport::ImprimirINUTILIZACAO(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirINUTILIZACAO"); }
void TFiscDFeDANFeReport::ImprimirINUTILIZACAOPDF(nfe::TNFe*) { GerarErroNaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TFiscDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::string&, nfe::TNFe*) {
  GerarErroNaoImplementado("ImprimirINUTILIZACAOPDF");
}
void TFiscDFeDANFeReport::ImprimirCupomVerde(const std::string&, const std::string&) {
  GerarErroNaoImplementado("ImprimirCupomVerde");
}

// Works out the PDF folder for the note being printed, chosen by FIndexImpressaoIndividual.
// Without a component or with an empty list the given folder comes back unchanged.
std::string TFiscDFeDANFeReport::SepararPathPDF(const std::string& aPath) {
  if (!FFiscNFe || FFiscNFe->NotasFiscais().Count() == 0) return aPath;
  int indice;
  nfe::IFiscNFeDANFe* ligado = FFiscNFe->DANFE();
  // Printers differ in how they count the notes. For one that counts from one, index 3 means item
  // 2, and a value below 1 is raised to 1 and stored; for the others, index 3 is item 3.
  if (ligado && nfe::DANFeContaDeUm(*ligado)) {
    if (FIndexImpressaoIndividual < 1) FIndexImpressaoIndividual = 1;
    indice = FIndexImpressaoIndividual - 1;
  } else {
    indice = FIndexImpressaoIndividual;
  }
  // An index past the list names no note: the folder stays as given.
  if (indice < 0 || indice >= FFiscNFe->NotasFiscais().Count()) return aPath;
  nfe::TNFe& nota = FFiscNFe->NotasFiscais().Items(indice).NFe();
  auto& arquivos = FFiscNFe->Configuracoes().Arquivos();
  // The date handed to GetPath is the note's issue date when EmissaoPathNFe is on, otherwise the
  // moment of printing, so a reprint may then get another folder.
  dfe::TDateTime data = arquivos.EmissaoPathNFe ? nota.Ide.dEmi : dfe::NowLocal();
  // Model 0 means the note does not say, so the component's configured model name is used; a model
  // other than 55, 65 or 0 gives an empty name.
  std::string modelo = nota.Ide.modelo == 55   ? "NFe"
                       : nota.Ide.modelo == 65 ? "NFCe"
                       : nota.Ide.modelo == 0  ? FFiscNFe->GetNomeModeloDFe()
                                               : "";
  std::string literal = arquivos.AdicionarLiteral ? modelo : "";
  return arquivos.GetPath(aPath, literal, nota.Emit.CNPJCPF, nota.Emit.IE, data, modelo);
}

// The bar stands in for the configured break while no component is linked, so texts can be built
// without one.
std::string TFiscDFeDANFeReport::CaractereQuebraDeLinha() const {
  return FFiscNFe ? FFiscNFe->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

std::string TFiscDFeDANFeReport::SeparadorDetalhamentos() const {
  return QuebraLinhaEmDetalhamentos ? "\r\n" : " - ";
}

std::string TextoMoeda(double Valor) { return FormatarComMascara(Valor, ",0.00"); }

std::string TextoData(dfe::TDateTime Data) {
  // A default-constructed date counts as not filled in and prints as nothing rather than as a
  // false date.
  if (Data == dfe::TDateTime{}) return "";
  auto p = dfe::DecodeDateTime(Data);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
  return buf;
}

std::string TextoDataHora(dfe::TDateTime Data) {
  if (Data == dfe::TDateTime{}) return "";
  auto p = dfe::DecodeDateTime(Data);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute, p.second);
  return buf;
}

namespace {

// Guards the item methods: a bad index gives an empty text or 0 there instead of an access outside
// the list.
bool ItemValido(const nfe::TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }

// Every occurrence of `de` replaced by `por`; with `semCaixa` letters match
// whatever their case.
std::string Substituir(std::string s, const std::string& de, const std::string& por, bool semCaixa = false) {
  // An empty search text would match at every position without moving forward, and the loop would
  // never end.
  if (de.empty()) return s;
  auto baixa = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  // The search runs on a lower-case copy while the output is cut from the original. Lowering goes
  // byte by byte and keeps the length, so positions found in one hold in the other.
  std::string busca = semCaixa ? baixa(s) : s, alvo = semCaixa ? baixa(de) : de;
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t at = busca.find(alvo, pos);
    if (at == std::string::npos) break;
    out += s.substr(pos, at - pos) + por;
    // The search resumes after the match, so the replacement is not searched again and may itself
    // contain `de`.
    pos = at + de.size();
  }
  return out + s.substr(pos);
}

bool TerminaCom(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

}  // namespace

// The EAN is printed only when wanted and real: a blank one or the literal "SEM GTIN" falls back
// to the product code.
std::string TFiscDFeDANFeReport::ManterCodigo(const std::string& scEAN, const std::string& scProd) const {
  std::string ean = Aparar(scEAN);
  if (!ImprimeCodigoEan || ean == "SEM GTIN" || ean.empty()) return Aparar(scProd);
  return ean;
}

std::string TFiscDFeDANFeReport::ManterCodigoXProd(const std::string& scProd, const std::string& sXProd) const {
  std::string cod = Aparar(scProd);
  if (ImprimeCodigoProduto && !cod.empty()) return cod + " - " + sXProd;
  return sXProd;
}

std::string TFiscDFeDANFeReport::ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) const {
  return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

// The taxable unit goes on a second line. ManterQuantidades and ManterValoresUnitarios add theirs
// by their own test, a value above 0, so the lines of the three columns match only when the
// taxable unit, quantity and price are all filled or all absent.
std::string TFiscDFeDANFeReport::ManterUnidades(const std::string& sUCom, const std::string& sUTrib) const {
  std::string r = Aparar(sUCom), trib = Aparar(sUTrib);
  if (!trib.empty()) r += "\r\n" + trib;
  return r;
}

std::string TFiscDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) {
  std::string r = FormatarQuantidade(dQCom, true);
  if (dQTrib > 0) r += "\r\n" + FormatarQuantidade(dQTrib, true);
  return r;
}

std::string TFiscDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) {
  std::string r = FormatarValorUnitario(dVCom);
  if (dVTrib > 0) r += "\r\n" + FormatarValorUnitario(dVTrib);
  return r;
}

std::string TFiscDFeDANFeReport::ManterInfAdFisco(const nfe::TNFe& ANFe) const {
  std::string r = ANFe.InfAdic.infAdFisco;
  // One trailing CR LF is removed first, so a text made only of that counts as empty.
  if (TerminaCom(r, "\r\n")) r.resize(r.size() - 2);
  if (r.empty()) return r;
  const auto& ia = ANFe.InfAdic;
  // A break is added only when another text of the additional information follows, and not twice:
  // with "|" as the break, "A" followed by a complement becomes "A|", and "A|" stays as it is.
  bool segue = !ia.infCpl.empty() || ia.obsFisco.Count() > 0 || ia.procRef.Count() > 0 || ia.obsCont.Count() > 0;
  std::string b = CaractereQuebraDeLinha();
  if (segue && !TerminaCom(r, b)) r += b;
  return r;
}

std::string TFiscDFeDANFeReport::TrataDocumento(const std::string& sCNPJCPF) const {
  if (sCNPJCPF.empty()) return "";
  // Only the length decides: 14 characters are labelled CNPJ, any other length CPF. The leading
  // space lets the result follow another text.
  return (sCNPJCPF.size() == 14 ? " CNPJ: " : " CPF: ") + dfe::FiscValidador::FormatarCNPJouCPF(sCNPJCPF);
}

std::string TFiscDFeDANFeReport::ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) {
  if (ExibeInforAdicProduto != infDescricao || !ItemValido(aNFE, inItem)) return "";
  // Case is ignored because the configured break may contain letters. With "|" as the break and "
  // - " as the separator, "Cor azul|Lote 7" becomes " - Cor azul - Lote 7"; the leading separator
  // joins it to the product name in ManterXProd.
  std::string r = Substituir(Aparar(aNFE.Det.Items(inItem).infAdProd), CaractereQuebraDeLinha(),
                             SeparadorDetalhamentos(), true);
  if (!r.empty()) r = SeparadorDetalhamentos() + r;
  return r;
}

std::string TFiscDFeDANFeReport::ManterXPedNItemPed(const nfe::TNFe& aNFE, int inItem) const {
  if (!ImprimeXPedNItemPed || !ItemValido(aNFE, inItem)) return "";
  const auto& p = aNFE.Det.Items(inItem).Prod;
  if (p.xPed.empty() && p.nItemPed.empty()) return "";
  // Each ";" marks a place for the separator, the first one being the joint with the text before.
  // Order 123, item 2 gives " - N.Pedido = 123  N.Item = 2"; a ";" inside the order number is
  // replaced as well.
  return Substituir(";N.Pedido = " + p.xPed + "  " + "N.Item = " + p.nItemPed, ";", SeparadorDetalhamentos());
}

std::string TFiscDFeDANFeReport::ManterInfCompl(const nfe::TNFe& ANFe) const { return ANFe.InfAdic.infCpl; }

namespace {
// Two entries with "|" as the break give "A: 1|B: 2| ". The closing break and blank come even for
// an empty list, so callers test the count first.
template <class List>
std::string Campos(const List& l, const std::string& b) {
  std::string r;
  for (int i = 0; i < l.Count(); ++i) {
    if (i > 0) r += b;
    r += l.Items(i).xCampo + ": " + l.Items(i).xTexto;
  }
  return r + b + " ";
}
}  // namespace

std::string TFiscDFeDANFeReport::ManterInfContr(const nfe::TNFe& ANFe) const {
  if (!ImprimeInfContr || ANFe.InfAdic.obsCont.Count() == 0) return "";
  return Campos(ANFe.InfAdic.obsCont, CaractereQuebraDeLinha());
}

// Unlike the taxpayer's notes in ManterInfContr, these have no switch and are returned whenever
// there are any.
std::string TFiscDFeDANFeReport::ManterObsFisco(const nfe::TNFe& ANFe) const {
  if (ANFe.InfAdic.obsFisco.Count() == 0) return "";
  return Campos(ANFe.InfAdic.obsFisco, CaractereQuebraDeLinha());
}

std::string TFiscDFeDANFeReport::ManterProcreferenciado(const nfe::TNFe& ANFe) const {
  const auto& l = ANFe.InfAdic.procRef;
  if (l.Count() == 0) return "";
  std::string b = CaractereQuebraDeLinha(), r;
  for (int i = 0; i < l.Count(); ++i) {
    if (i > 0) r += b;
    r += "PROCESSO OU ATO CONCESSÓRIO Nº: " + l.Items(i).nProc +
         " - ORIGEM: " + nfe::IndicadorProcessoToDescricao(l.Items(i).indProc);
  }
  // Ends with the same break and blank as Campos, so the blocks can be joined in any order.
  return r + b + " ";
}

std::string TFiscDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) const {
  return TextoMoeda(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TFiscDFeDANFeReport::ManterCst(nfe::TCRT dCRT, dfe::TCSOSNIcms dCSOSN, dfe::TCSTIcms dCST) const {
  // These four codes are printed as CST under every tax regime; otherwise only the normal regime
  // and the Simples with excess revenue use the CST, and the rest print the CSOSN.
  bool monofasico = dCST == dfe::cst02 || dCST == dfe::cst15 || dCST == dfe::cst53 || dCST == dfe::cst61;
  if (dCRT == nfe::TCRT::crtSimplesExcessoReceita || dCRT == nfe::TCRT::crtRegimeNormal || monofasico)
    return dfe::CSTICMSToStr(dCST);
  return dfe::CSOSNIcmsToStr(dCSOSN);
}

std::string TFiscDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) const {
  // With the switch off the amount is formatted as zero, not left empty, so the column still shows
  // a value.
  return TextoMoeda(ExibeTotalTributosItem ? dvTotTrib : 0);
}

std::string TFiscDFeDANFeReport::ManterXProd(const nfe::TNFe& aNFE, int inItem) {
  if (!ItemValido(aNFE, inItem)) return "";
  return aNFE.Det.Items(inItem).Prod.xProd + ManterinfAdProd(aNFE, inItem) + ManterXPedNItemPed(aNFE, inItem);
}

// Product value less discount plus the extras whose flags are set. With every flag, product 100,
// discount 10, relieved ICMS 5 shown as discount, others 3, freight 7 and insurance 2 give 100 -
// 15 + 3 + 9 = 97.
double TFiscDFeDANFeReport::CalcularValorLiquidoItem(const nfe::TNFe& ANFe, int inItem,
                                                     TValorLiquidoFlag AValores) const {
  if (!ItemValido(ANFe, inItem)) return 0;
  const auto& item = ANFe.Det.Items(inItem);
  const auto& p = item.Prod;
  double d = 0, o = 0, fs = 0;
  if (AValores & Flag(TVLDesconto)) {
    d = p.vDesc;
    if (ExibeICMSDesoneradoComoDesconto) d += item.Imposto.ICMS.vICMSDeson;
  }
  if (AValores & Flag(TVLOutros)) o = p.vOutro;
  if (AValores & (Flag(TVLFrete) | Flag(TVLSeguros))) fs = double(p.vFrete) + double(p.vSeg);
  return double(p.vProd) - d + o + fs;
}

double TFiscDFeDANFeReport::CalcularValorLiquidoItem(const nfe::TNFe& ANFe, int inItem) const {
  return CalcularValorLiquidoItem(ANFe, inItem, kTodosValoresLiquidos);
}

// Must count the discount as CalcularValorLiquidoItem does, relieved ICMS included under the same
// switch, or the printed discount and net value of an item would disagree.
double TFiscDFeDANFeReport::CalcularValorDescontoItem(const nfe::TNFe& ANFe, int inItem) const {
  if (!ItemValido(ANFe, inItem)) return 0;
  const auto& item = ANFe.Det.Items(inItem);
  double d = item.Prod.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) d += item.Imposto.ICMS.vICMSDeson;
  return d;
}

// Taken from the note's own totals, not summed from the items, so it follows what the note
// declares.
double TFiscDFeDANFeReport::CalcularValorDescontoTotal(const nfe::TNFe& ANFe) const {
  double d = ANFe.Total.ICMSTot.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) d += ANFe.Total.ICMSTot.vICMSDeson;
  return d;
}

}  // namespace quinvo::prints
