/*
 * Writes block K and validates it along the way: dates against the K100 period, production orders,
 * quantities and required fields. WriteRegistroX001 writes K001 and K010 and passes each K100 to
 * WriteRegistroK100, which walks the child lists in file order through one local helper. The
 * restricted layout is decided once and passed down, where it leaves whole lists out together with
 * their checks. A failed check throws, so validation and output are interleaved, not two separate
 * passes.
 */
#include <type_traits>

#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

constexpr int Ver(TFiscVersaoLeiauteSPEDFiscal v) { return static_cast<int>(v); }

constexpr const char* kForaDoK100 =
    "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100";

[[noreturn]] void Fail(const std::string& msg) { throw Exception(msg); }

// Both ends belong to the period. For 01/01 to 31/01, the dates 01/01 and 31/01 are inside and
// 01/02 is outside.
bool Outside(const Date& d, const Date& ini, const Date& fim) { return d < ini || fim < d; }
bool Outside(const Date& d, const TRegistroK100& k100) { return Outside(d, k100.DT_INI, k100.DT_FIN); }

// Production orders (K230, K290): a start date and a document go together.
void CheckOrder(const Date& ini, const Date& fin, const std::string& doc) {
  // The two tests together accept an order with no document and no dates, or one with a document
  // and a start date, with or without an end date. A lone end date fails here, on the missing
  // start.
  if ((!doc.empty() || fin.Valid()) && !ini.Valid())
    Fail("O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP");
  if ((ini.Valid() || fin.Valid()) && doc.empty())
    Fail("O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP");
}

void CheckQuantity(double q, const char* codigo) {
  // Written as a negated comparison so that zero fails as well as negative values, and so does a
  // NaN, for which q > 0 is false.
  if (!(q > 0))
    Fail(std::string("Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro ") +
         codigo);
}

// The checks run from missing fields to date ranges, and the first one that fails decides the
// message. They throw EFiscSPEDFiscalException, while the other checks of this block throw
// Exception through Fail.
void CheckDismantling(const TRegistroK210& r, const TRegistroK100& k100) {
  auto fail = [](const char* m) { throw EFiscSPEDFiscalException(m); };
  if ((!r.COD_DOC_OS.empty() || r.DT_FIN_OS.Valid()) && !r.DT_INI_OS.Valid())
    fail("O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou DT_FIN_OS");
  if (r.DT_INI_OS.Valid() && r.COD_DOC_OS.empty())
    fail("O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS.");
  // The start is limited by the end of the K100 period alone, so a dismantling order may have
  // begun in an earlier period.
  if (!r.COD_DOC_OS.empty() && k100.DT_FIN < r.DT_INI_OS)
    fail("O campo DT_INI_OS deve ser menor ou igual a DT_FIN do registro K100.");
  if (!r.COD_DOC_OS.empty() && Outside(r.DT_FIN_OS, k100))
    fail("O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100");
  // Unlike the two checks before it, this one applies with or without a document code.
  if (r.DT_FIN_OS < r.DT_INI_OS) fail("O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS");
}

}  // namespace

void TBloco_K::LimpaRegistros() { Renew(k001_); }

// The restricted layout (from 018 unless the full one is chosen) leaves the
// inputs, dismantling, reprocessing and correction inputs out.
bool TBloco_K::LeiauteRestrito() const {
  // In older layouts the answer is false whatever the K010 choice is, so all registers are
  // written.
  return Ctx().CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao117) &&
         LeiauteK010() != TFiscIndTipoLeiaute::itlCompleto;
}

void TBloco_K::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  WriteReg(*k001_, ctx);
  if (k001_->IND_MOV != TFiscIndMov::imComDados) return;
  // K010 is a single member of K001, not a list, and stands before the first K100.
  if (ctx.CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao116)) WriteReg(k001_->RegistroK010, ctx);
  const bool restrito = LeiauteRestrito();
  for (const auto& k100 : k001_->RegistroK100) WriteRegistroK100(*k100, ctx, restrito);
  AddCount("K100", static_cast<int>(k001_->RegistroK100.Count()));
}

void TBloco_K::WriteRegistroK100(const TRegistroK100& k100, const LineContext& ctx, bool restrito) {
  // The K100 period must lie within the period of the whole file, ends included. Both tests come
  // before the line, so a K100 outside it leaves no line of its own.
  if (Outside(k100.DT_INI, DT_INI, DT_FIN)) Fail("A data inicial está fora do periodo do EFD!");
  if (Outside(k100.DT_FIN, DT_INI, DT_FIN)) Fail("A data final está fora do periodo do EFD!");
  WriteReg(k100, ctx);
  // Each register of a list: its checks, then its line, then its children.
  // The first failing check stops the writing; the lines before it stay and
  // the failing list is not counted.
  auto list = [&](const auto& l, auto&& check, auto&& children) {
    for (const auto& r : l) {
      check(*r);
      WriteReg(*r, ctx);
      children(*r);
    }
    // The code comes from the element type of the list, so a register class needs a kCodigo to be
    // used with this helper. The call runs once per parent, after the children have added their
    // own counts.
    AddCount(std::decay_t<decltype(l)>::value_type::kCodigo, static_cast<int>(l.Count()));
  };
  auto none = [](const auto&) {};
  list(k100.RegistroK200, [&](const TRegistroK200& r) {
    // Stock is taken at the end of the period: with a K100 ending 31/01, a stock date of 30/01
    // fails.
    if (r.DT_EST != k100.DT_FIN)
      Fail("A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
    // A participant is needed unless the stock is the informant's own and in its possession.
    // Trimming makes a code of blanks count as missing.
    if (r.IND_EST != TFiscIndEstoque::estPropInformantePoder && TrimText(r.COD_PART).empty())
      Fail("O campo COD_PART será obrigatório conforme informação do campo IND_EST");
  }, none);
  // When restricted, the whole list is skipped, so its date checks don't run either.
  if (!restrito)
    list(k100.RegistroK210, [&](const TRegistroK210& r) { CheckDismantling(r, k100); },
         [&](const TRegistroK210& r) { WriteTree(r.RegistroK215, ctx); });
  list(k100.RegistroK220, [&](const TRegistroK220& r) { if (Outside(r.DT_MOV, k100)) Fail(kForaDoK100); }, none);
  list(k100.RegistroK230, [&](const TRegistroK230& r) { CheckOrder(r.DT_INI_OP, r.DT_FIN_OP, r.COD_DOC_OP); },
       [&](const TRegistroK230& k230) {
         // Leaves before the K235 list, so exit dates are neither checked nor written in the
         // restricted layout.
         if (restrito) return;
         list(k230.RegistroK235, [&](const TRegistroK235& r) {
           // An exit on the day production starts is accepted; the day before is not.
           if (r.DT_SAIDA < k230.DT_INI_OP)
             Fail("A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do "
                  "Registro K230");
         }, none);
       });
  list(k100.RegistroK250, [&](const TRegistroK250& r) { if (Outside(r.DT_PROD, k100)) Fail(kForaDoK100); },
       [&](const TRegistroK250& r) {
         if (!restrito) WriteTree(r.RegistroK255, ctx);
       });
  if (!restrito)
    list(k100.RegistroK260, [&](const TRegistroK260& r) {
      // There is no lower limit: an exit from before the K100 period passes.
      if (k100.DT_FIN < r.DT_SAIDA) Fail("A data de saída deve ser menor ou igual a DT_FIN do Registro K100");
    }, [&](const TRegistroK260& r) { WriteTree(r.RegistroK265, ctx); });
  // K270 and K275 have no checks here, so they use the plain tree writer in place of the local
  // helper.
  WriteTree(k100.RegistroK270, ctx, [&](const TRegistroK270& r) {
    if (!restrito) WriteTree(r.RegistroK275, ctx);
  });
  list(k100.RegistroK280, [&](const TRegistroK280& r) {
    // Corrections concern earlier periods, so the test is strict: with DT_INI 01/03, a stock date
    // of 01/03 fails and the day before passes.
    if (!(r.DT_EST < k100.DT_INI))
      Fail("A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do "
           "Registro K100");
  }, none);
  // Follows the K230 rule for orders. K291 is written in both layouts, K292 just in the full one,
  // and K301 and K302 below are split the same way.
  list(k100.RegistroK290, [&](const TRegistroK290& r) { CheckOrder(r.DT_INI_OP, r.DT_FIN_OP, r.COD_DOC_OP); },
       [&](const TRegistroK290& k290) {
         list(k290.RegistroK291, [](const TRegistroK291& r) { CheckQuantity(r.QTD, "K291"); }, none);
         if (!restrito) list(k290.RegistroK292, [](const TRegistroK292& r) { CheckQuantity(r.QTD, "K292"); }, none);
       });
  list(k100.RegistroK300, [&](const TRegistroK300& r) { if (Outside(r.DT_PROD, k100)) Fail(kForaDoK100); },
       [&](const TRegistroK300& k300) {
         list(k300.RegistroK301, [](const TRegistroK301& r) { CheckQuantity(r.QTD, "K301"); }, none);
         if (!restrito) list(k300.RegistroK302, [](const TRegistroK302& r) { CheckQuantity(r.QTD, "K302"); }, none);
       });
}

void TBloco_K::WriteRegistroX990() { WriteClose(TRegistroK990::Rows()); }

void TBloco_K::Entries(std::vector<Entry9900>& out) const {
  if (Ctx().CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao116)) out.emplace_back("K010", 1);
  AppendEntries(out, {"K100", "K200", "K210", "K215", "K220", "K230", "K235", "K250", "K255", "K260", "K265", "K270",
                      "K275", "K280", "K290", "K291", "K292", "K300", "K301", "K302"});
}

}  // namespace quinvo::sped::fiscal
