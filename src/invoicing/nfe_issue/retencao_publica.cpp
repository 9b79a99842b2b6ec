/*
 * Works out the federal taxes a public body withholds and writes them into an NF-e's totals and
 * its note for the tax authority. Settings are read from the client and withholding datasets by
 * tolerant column readers, which fall back to defaults instead of throwing on a failed read. The
 * resulting parameters pick a base from the NF-e totals, and each tax is a rounded percentage of
 * it. The NF-e totals must therefore be final before the withholding is applied.
 */
#include "invoicing/nfe_issue/retencao_publica.h"

#include <algorithm>
#include <cctype>

#include "nfe/component/fisc_nfe.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace quinvo::invoicing::retencao {

namespace {

// The column to read, or none when the default stands.
db::Field* Coluna(const db::Dataset* d, std::string_view coluna) {
  // The null test has to come first, as callers may pass no dataset at all.
  if (!d || !d->Active() || coluna.empty()) return nullptr;
  return d->FindField(coluna);
}

// A column that exists but has no value: null, or no current row.
bool SemValor(const db::Dataset& d, const db::Field& f) { return d.IsEmpty() || f.IsNull(); }

// One column read: the default where it does not stand, the type's empty
// value where it holds none.
template <class T, class Leitura>
T Ler(const db::Dataset* d, std::string_view coluna, const T& padrao, Leitura ler) {
  db::Field* f = Coluna(d, coluna);
  if (!f) return padrao;
  try {
    // An existing column without a value gives T{}, not the default: a null AliqIRRF reads as 0,
    // while a missing one reads as 1.2.
    return SemValor(*d, *f) ? T{} : ler(*f);
  } catch (const std::exception&) {
    return padrao;
  }
}

std::string F(double v) { return number::FixedDecimal(v, 2, ','); }

}  // namespace

// Positional: the five parts in the order they are declared, then SubtrairDescontos. A field
// inserted in the struct shifts these values.
TBaseToggles TBaseToggles::Create(bool AllOn) { return {AllOn, AllOn, AllOn, AllOn, AllOn, true}; }

bool TextoParaBoolean(std::string_view valor) {
  std::string t = text::Trim(std::string(valor));
  std::ranges::transform(t, t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return t == "S" || t == "Y" || t == "1" || t == "TRUE";
}

std::string LerCampoTexto(const db::Dataset* d, std::string_view coluna, const std::string& padrao) {
  return Ler(d, coluna, padrao, [](const db::Field& f) { return f.AsString(); });
}

int LerCampoInteiro(const db::Dataset* d, std::string_view coluna, int padrao) {
  return Ler(d, coluna, padrao, [](const db::Field& f) { return f.AsInteger(); });
}

double LerCampoFloat(const db::Dataset* d, std::string_view coluna, double padrao) {
  return Ler(d, coluna, padrao, [](const db::Field& f) { return f.AsFloat(); });
}

bool LerCampoBoolean(const db::Dataset* d, std::string_view coluna, bool padrao) {
  db::Field* f = Coluna(d, coluna);
  if (!f) return padrao;
  // A null flag is false even when the default is true, so a null ToggleFRETE leaves freight out
  // while a missing column keeps it in.
  if (SemValor(*d, *f)) return false;
  try {
    return f->AsBoolean();
  } catch (const std::exception&) {
    // Reached when the column can't be read as a boolean, for instance one holding "S" as text.
    // Passing the default as "S" or "N" means that if this read fails too, the caller's default
    // comes back.
    return TextoParaBoolean(LerCampoTexto(d, coluna, padrao ? "S" : "N"));
  }
}

TRetencaoParams CarregarParamsRetencaoCliente(const db::Dataset* cliente) {
  TRetencaoParams p = TRetencaoParams::Defaults();
  p.IsOrgaoPublico = LerCampoBoolean(cliente, "RetOrgaoPublico", false);
  return p;
}

TRetencaoParams CarregarParamsRetencao(const db::Dataset* cliente, const db::Dataset* retencao) {
  // With a null or closed withholding dataset the readers below return their defaults, which leave
  // both withholdings off.
  TRetencaoParams p = CarregarParamsRetencaoCliente(cliente);
  const db::Dataset* r = retencao;
  auto base = [&](std::string_view coluna) {
    // The number is checked before the cast, so an unknown value such as 7 falls back to rbValorNF
    // and never becomes an invalid enumerator.
    const int n = LerCampoInteiro(r, coluna, 0);
    return n == rbSomenteProdutos || n == rbPersonalizada ? static_cast<TRetBase>(n) : rbValorNF;
  };
  p.HabilitarIRRF = LerCampoBoolean(r, "RetIRRF", false);
  p.AliqIRRF = LerCampoFloat(r, "AliqIRRF", 1.2);
  p.ObsIRRF = LerCampoTexto(r, "ObsIRRF", "");
  p.HabilitarCSRF = LerCampoBoolean(r, "RetCSRF", false);
  p.AliqPIS = LerCampoFloat(r, "AliqPISRET", 0.65);
  p.AliqCOFINS = LerCampoFloat(r, "AliqCOFINSRET", 3);
  p.AliqCSLL = LerCampoFloat(r, "AliqCSLLRET", 1);
  p.ObsCSRF = LerCampoTexto(r, "ObsCSRF", "");
  p.BaseIRRF = base("BaseIRRF");
  p.BaseCSRF = base("BaseCSRF");
  TBaseToggles t;
  t.IncludeFrete = LerCampoBoolean(r, "ToggleFRETE", true);
  t.IncludeSeguro = LerCampoBoolean(r, "ToggleSEGURO", true);
  t.IncludeII = LerCampoBoolean(r, "ToggleII", true);
  t.IncludeIPI = LerCampoBoolean(r, "ToggleIPI", true);
  t.IncludeOutros = LerCampoBoolean(r, "ToggleOUTROS", true);
  t.SubtrairDescontos = LerCampoBoolean(r, "ToggleDESC", true);
  // One set of columns drives both bases; the parameters allow them to differ, but this loader
  // doesn't.
  p.TogglesIRRF = p.TogglesCSRF = t;
  p.CasasDecimais = 2;
  p.RespeitarDispensaSimples = true;
  return p;
}

double CalcularBaseRetencao(const nfe::TNFe* nfe, TRetBase base, const TBaseToggles& t) {
  if (!nfe) return 0;
  const auto& tot = nfe->Total.ICMSTot;
  // The toggles play no part here: the NF-e's total is taken as it stands. The other bases start
  // from the products and do follow them.
  if (base == rbValorNF) return std::max(0.0, static_cast<double>(tot.vNF));
  // The products with the parts switched on, at four decimals.
  nfe::Currency b = tot.vProd;
  auto soma = [&](bool liga, nfe::Currency v) {
    // Adding raw integers keeps the sum exact. Products 1000.00 plus freight 50.00 less discount
    // 20.00 give 1030.00.
    if (liga) b = nfe::Currency::FromRaw(b.Raw() + v.Raw());
  };
  soma(t.IncludeFrete, tot.vFrete);
  soma(t.IncludeSeguro, tot.vSeg);
  soma(t.IncludeII, tot.vII);
  soma(t.IncludeIPI, tot.vIPI);
  soma(t.IncludeOutros, tot.vOutro);
  if (t.SubtrairDescontos) b = nfe::Currency::FromRaw(b.Raw() - tot.vDesc.Raw());
  // Discounts larger than the products would make the base negative; it stops at 0.
  return std::max(0.0, static_cast<double>(b));
}

double ArredondarRetencao(int casas, double valor) { return valor < 0 ? 0 : number::RoundHalfAway(valor, casas); }

bool EmitenteSimplesNacional(const nfe::TNFe* nfe) {
  return nfe && (nfe->Emit.CRT == nfe::TCRT::crtSimplesNacional || nfe->Emit.CRT == nfe::TCRT::crtSimplesExcessoReceita);
}

void AplicarRetencao(nfe::TNFe* nfe, const TRetencaoParams& p) {
  if (!nfe || !p.IsOrgaoPublico) return;
  const bool irrf = p.HabilitarIRRF;
  // The Simples Nacional exemption covers only PIS, COFINS and CSLL; income tax is still withheld
  // from such an issuer when enabled.
  const bool csrf = p.HabilitarCSRF && !(p.RespeitarDispensaSimples && EmitenteSimplesNacional(nfe));
  auto& rt = nfe->Total.retTrib;
  // Cleared before the next test, so switching both withholdings off also wipes amounts left from
  // before. An NF-e whose client isn't a public body returned earlier and keeps what it had.
  rt.vRetPIS = rt.vRetCOFINS = rt.vRetCSLL = rt.vBCIRRF = rt.vIRRF = 0;
  if (!irrf && !csrf) return;
  const double baseIRRF = irrf ? CalcularBaseRetencao(nfe, p.BaseIRRF, p.TogglesIRRF) : 0;
  const double baseCSRF = csrf ? CalcularBaseRetencao(nfe, p.BaseCSRF, p.TogglesCSRF) : 0;
  double pis = 0, cofins = 0, csll = 0;
  if (csrf) {
    // Each tax is rounded on its own: a base of 1000.00 at the default rates gives 6.50, 30.00 and
    // 10.00.
    pis = ArredondarRetencao(p.CasasDecimais, baseCSRF * p.AliqPIS / 100);
    cofins = ArredondarRetencao(p.CasasDecimais, baseCSRF * p.AliqCOFINS / 100);
    csll = ArredondarRetencao(p.CasasDecimais, baseCSRF * p.AliqCSLL / 100);
  }
  rt.vRetPIS = pis;
  rt.vRetCOFINS = cofins;
  rt.vRetCSLL = csll;
  if (irrf) {
    rt.vBCIRRF = ArredondarRetencao(p.CasasDecimais, baseIRRF);
    rt.vIRRF = ArredondarRetencao(p.CasasDecimais, baseIRRF * p.AliqIRRF / 100);
  }
  // The notes for the tax authority, the IRRF one first.
  std::string texto = nfe->InfAdic.infAdFisco;
  // Keeps infAdFisco exactly as it was, untrimmed, when no note is added.
  bool nota = false;
  if (irrf && !p.ObsIRRF.empty()) {
    // The note is appended to the existing text, so applying the withholding twice repeats it. It
    // uses the amount already written to the NF-e, e.g. "R$ 12,00".
    texto = text::Trim(text::Trim(texto) + " " + p.ObsIRRF + " - Valor IRRF: R$ " + F(rt.vIRRF));
    nota = true;
  }
  if (csrf && !p.ObsCSRF.empty()) {
    texto = text::Trim(text::Trim(texto) + " " + p.ObsCSRF + " - Valor PIS: R$ " + F(pis) + " - Valor COFINS: R$ " +
                       F(cofins) + " - Valor CSLL: R$ " + F(csll));
    nota = true;
  }
  if (nota) nfe->InfAdic.infAdFisco = texto;
}

void AplicarRetencaoPublica(nfe::TFiscNFe& comp, const db::Dataset* cliente, const db::Dataset* retencao,
                            bool forcarOrgaoPublico) {
  if (comp.NotasFiscais().Count() == 0) return;
  TRetencaoParams p = retencao && retencao->Active() ? CarregarParamsRetencao(cliente, retencao)
                                                     : CarregarParamsRetencaoCliente(cliente);
  // Set after loading so that it overrides the client's flag. It enables no tax by itself: without
  // an open withholding dataset the amounts are only reset to zero.
  if (forcarOrgaoPublico) p.IsOrgaoPublico = true;
  AplicarRetencao(&comp.NotasFiscais().Items(0).NFe(), p);
}

}  // namespace quinvo::invoicing::retencao
