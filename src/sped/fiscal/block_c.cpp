/*
 * Writes block C from the tree under c001_: the opening line, then the documents of C100 with
 * their children, then the consumer, printer, utility and CF-e groups. WriteRegistroX001 may run
 * several times over one file, so each group empties its lists after writing and the caller can
 * refill them for the next slice. Handlers reached through Events and Checks can step in while
 * documents and items are written. Register totals build up on the way, and Entries hands them out
 * at the end, which is why they must outlast the emptied lists.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// Amounts of C100 written empty when zero on a cancelled document.
constexpr const char* kC100Amounts[] = {"VL_DOC",     "VL_DESC", "VL_ABAT_NT",    "VL_MERC",    "VL_FRT",
                                        "VL_SEG",     "VL_OUT_DA", "VL_BC_ICMS",  "VL_ICMS",    "VL_BC_ICMS_ST",
                                        "VL_ICMS_ST", "VL_IPI"};
// Of those, the ones an NFC-e (model 65) writes empty when zero.
constexpr const char* kC100Amounts65[] = {"VL_BC_ICMS_ST", "VL_ICMS_ST", "VL_IPI"};

}  // namespace

void TBloco_C::LimpaRegistros() { Renew(c001_); }

const TEventsBloco_C& TBloco_C::Events() const {
  // The static empty set lets callers test each handler directly, with no null check on the
  // owner's pointer, and it outlives the returned reference.
  static const TEventsBloco_C none;
  return owner_events_ ? *owner_events_ : none;
}

const TChecksBloco_C& TBloco_C::Checks() const {
  static const TChecksBloco_C none;
  return owner_checks_ ? *owner_checks_ : none;
}

void TBloco_C::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  if (QtdLin() == 0) WriteReg(*c001_, ctx);  // one C001 however many slices
  if (c001_->IND_MOV != TFiscIndMov::imComDados) return;
  // The groups go out in ascending register order, from C100 to C860, so a new group has to be put
  // in its place here.
  WriteRegistroC100(ctx);
  WriteConsumer(ctx);
  WritePrinters(ctx);
  WriteUtilities(ctx);
  WriteCFe(ctx);
}

TRegistroC100* TBloco_C::C100OrRaise(const char* child) {
  // The parent is the last C100 in the list. Since WriteRegistroC100 empties that list, a child
  // added after a slice needs a new C100 first.
  TRegistroC100* p = c001_->RegistroC100.Last();
  if (!p) throw EFiscSPEDFiscalException(ParentMsg(child, "C100"));
  return p;
}

void TBloco_C::WriteRegistroC100(const LineContext& ctx) {
  const RowTable& rows = TRegistroC100::Rows();
  const TChecksBloco_C& checks = Checks();
  bool skip = false;  // set once per call; the check handler keeps it up to date
  int written = 0;
  for (const auto& doc : c001_->RegistroC100) {
    TRegistroC100& r = *doc;
    // The handler gets the register itself, so a change it makes goes into the line. The loop does
    // not reset skip: a handler that sets it for one document must clear it on the next, or the
    // following ones are left out too.
    if (checks.OnCheckRegistroC100) checks.OnCheckRegistroC100(r, skip);
    if (skip) continue;
    // Counts the documents that get a line, not the length of the list: with ten documents and two
    // skipped, C100 is counted as eight.
    ++written;
    // A model 55 document needs its key unless its number was voided. In the message, adding 100
    // and dropping the first digit pads day and month: 5 becomes 105 and then "05". An invalid
    // date is shown as empty text.
    if (r.COD_MOD == "55" && r.COD_SIT != TFiscCodSit::sdDoctoNumInutilizada && TrimText(r.CHV_NFE).empty())
      Check(false, FormatMsg("(C-C100) Nota: %s\r\n         Série: %s\r\n         Emitida no dia: %s\r\n"
                             "         Modelo: %s\r\n         ChaveNF: %s\r\n",
                             {r.NUM_DOC, r.SER,
                              r.DT_DOC.Valid() ? (std::to_string(100 + r.DT_DOC.day).substr(1) + "/" +
                                                  std::to_string(100 + r.DT_DOC.month).substr(1) + "/" +
                                                  std::to_string(r.DT_DOC.year))
                                               : "",
                              r.COD_MOD, r.CHV_NFE}));
    const bool cancelado = Cancelado(r.COD_SIT);
    if (cancelado) {
      // These resets change the register itself and must come before Values() is read, or the row
      // would still carry the old dates and codes.
      r.DT_DOC = Date{};
      r.DT_E_S = Date{};
      r.IND_FRT = TFiscIndFrt::tfNenhum;
      r.IND_PGTO = TFiscIndPgto::tpNenhum;
    }
    auto values = r.Values();
    // Cancellation is tested first, so a cancelled model 65 document has all twelve amounts
    // treated, not just the three of its model. Amounts other than zero stay in the row.
    if (cancelado)
      for (const char* n : kC100Amounts) EmptyWhenZero(values, rows, n);
    else if (r.COD_MOD == "65")
      for (const char* n : kC100Amounts65) EmptyWhenZero(values, rows, n);
    Add(BuildLine(*this, rows, values, ctx), true);
    WriteDocumentChildren(r, ctx);
    // The line was passed to Add directly, so it is counted here. Its children are already written
    // by now, which makes no difference to the sum.
    SetQtdLin(QtdLin() + 1);
  }
  AddCount("C100", written);
  c001_->RegistroC100.Clear();
}

namespace {

constexpr const char* kPerfisAB[] = {"PerfilA", "PerfilB"};

// The code and the direction become part of the format text and the two %s take the profile names,
// so neither argument may contain a percent sign. "C120" with "saída" gives "O RegistroC120, não
// deve ser gerado em movimentações de saída, no PerfilA e no PerfilB, ...".
std::string MovimentoMsg(const char* codigo, const char* direcao) {
  return FormatMsg(std::string("O Registro") + codigo + ", não deve ser gerado em movimentações de " + direcao +
                       ", no %s e no %s, conforme ATO COTEPE 09/08",
                   {kPerfisAB[0], kPerfisAB[1]});
}

}  // namespace

// Writes what belongs to one C100 right after its line, in register order. Each check comes just
// before the list it concerns, and its message is passed as a lambda, so the text is not built at
// the call.
void TBloco_C::WriteDocumentChildren(const TRegistroC100& r, const LineContext& ctx) {
  const TEventsBloco_C& ev = Events();
  const bool entrada = r.IND_OPER == TFiscIndOper::tpEntradaAquisicao;
  WriteTree(r.RegistroC101, ctx);
  for (const auto& c105 : r.RegistroC105)
    Check(SpedValidarUF(c105->UF),
          [&] { return FormatMsg("(C-C105) UF DESTINO: A UF \"%s\" informada é inválida!", {c105->UF}); });
  WriteTree(r.RegistroC105, ctx);
  WriteTree(r.RegistroC110, ctx, [&](const TRegistroC110& c110) {
    // The hooks go along with the list, and the empty lambda says that C111 has no children to
    // write.
    WriteTreeHooked(c110.RegistroC111, ctx,
        TWriteEventsRef{ev.OnBeforeWriteRegistroC111, ev.OnWriteRegistroC111, ev.OnAfterWriteRegistroC111},
        [](const auto&) {});
    WriteTree(c110.RegistroC112, ctx);
    WriteTree(c110.RegistroC113, ctx);
    WriteTree(c110.RegistroC114, ctx);
    WriteTree(c110.RegistroC115, ctx);
    WriteTree(c110.RegistroC116, ctx);
  });
  // C120 belongs to entries: an exit holding one C120 makes both sides false and is reported.
  // C130, C160 and C165 below are tested the other way round.
  Check(r.RegistroC120.Empty() || entrada, [] { return MovimentoMsg("C120", "saída"); });
  WriteTreeHooked(r.RegistroC120, ctx,
      TWriteEventsRef{ev.OnBeforeWriteRegistroC120, ev.OnWriteRegistroC120, ev.OnAfterWriteRegistroC120},
      [](const auto&) {});
  Check(r.RegistroC130.Empty() || !entrada, [] { return MovimentoMsg("C130", "entrada"); });
  WriteTree(r.RegistroC130, ctx);
  WriteTree(r.RegistroC140, ctx, [&](const TRegistroC140& c140) { WriteTree(c140.RegistroC141, ctx); });
  Check(r.RegistroC160.Empty() || !entrada, [] { return MovimentoMsg("C160", "entrada"); });
  WriteTree(r.RegistroC160, ctx);
  Check(r.RegistroC165.Empty() || !entrada, [] { return MovimentoMsg("C165", "entrada"); });
  WriteTree(r.RegistroC165, ctx);
  WriteRegistroC170(r, ctx);
  WriteTree(r.RegistroC185, ctx);
  WriteTree(r.RegistroC186, ctx);
  // C191 from layout 013.
  const bool c191 = ctx.CodVer >= static_cast<int>(TFiscVersaoLeiauteSPEDFiscal::vlVersao112);
  WriteTree(r.RegistroC190, ctx, [&](const TRegistroC190& c190) {
    if (c191) WriteTree(c190.RegistroC191, ctx);
  });
  WriteTree(r.RegistroC195, ctx, [&](const TRegistroC195& c195) { WriteTree(c195.RegistroC197, ctx); });
}

void TBloco_C::WriteRegistroC170(const TRegistroC100& r, const LineContext& ctx) {
  const RowTable& item_rows = TRegistroC170::Rows();
  // Percentages of PIS and COFINS: four decimals from 2012 on.
  const bool short_perc = DT_INI < Date{2012, 1, 1};
  const bool pe = Bloco_0 && Bloco_0->Registro0000().UF == "PE";
  // True for an exit under any profile, and for any operation under profile C. Without block 0 the
  // operation alone decides.
  const bool saida_ou_c =
      r.IND_OPER == TFiscIndOper::tpSaidaPrestacao ||
      (Bloco_0 && Bloco_0->Registro0000().IND_PERFIL == TFiscIndPerfil::pfPerfilC);
  auto conversion_msg = [](const char* codigo) {
    return FormatMsg(std::string("O Registro") + codigo +
                         ", não deve ser gerado em movimentações de saída ou %s, conforme ATO COTEPE 09/08",
                     {"PerfilC"});
  };
  const TEventsBloco_C& ev = Events();
  // This and its counterpart after the loop run once per document, even when it has no items.
  Extra(ev.OnBeforeWriteRegistroC170);
  for (const auto& item : r.RegistroC170) {
    auto iv = item->Values();
    if (short_perc) {
      // For a DT_INI up to 31 December 2011, 1.65 becomes text with two decimals and zero becomes
      // an empty field. From 1 January 2012 the numbers go to BuildLine unchanged.
      for (const char* n : {"ALIQ_PIS_PERC", "ALIQ_COFINS_PERC"}) {
        FieldValue& v = iv[item_rows.Index(n)];
        // Both columns must hold a double at this point, as std::get throws on any other
        // alternative.
        double d = std::get<double>(v);
        if (d == 0) v = std::monostate{};
        else v = FormatByMask(d, "#0.00");
      }
    }
    std::string line = BuildLine(*this, item_rows, iv, ctx);
    // Runs between building and adding, so what is added is the text as the handler leaves it.
    if (ev.OnWriteRegistroC170) ev.OnWriteRegistroC170(line);
    Add(line, true);
    const TRegistroC170& it = *item;
    WriteTree(it.RegistroC171, ctx);
    WriteTree(it.RegistroC172, ctx);
    WriteTree(it.RegistroC173, ctx);
    WriteTree(it.RegistroC174, ctx);
    WriteTree(it.RegistroC175, ctx);
    WriteTree(it.RegistroC176, ctx);
    // C177 is written for Pernambuco alone; elsewhere, or without block 0, the list is passed
    // over.
    if (pe) WriteTree(it.RegistroC177, ctx);
    WriteTree(it.RegistroC178, ctx);
    WriteTree(it.RegistroC179, ctx);
    Check(it.RegistroC180.Empty() || !saida_ou_c, [&] { return conversion_msg("C180"); });
    WriteTree(it.RegistroC180, ctx);
    Check(it.RegistroC181.Empty() || !saida_ou_c, [&] { return conversion_msg("C181"); });
    WriteTree(it.RegistroC181, ctx);
    SetQtdLin(QtdLin() + 1);
  }
  AddCount("C170", static_cast<int>(r.RegistroC170.Count()));
  Extra(ev.OnAfterWriteRegistroC170);
}

// C700, C800 and C860, each list emptied once written.
void TBloco_C::WriteCFe(const LineContext& ctx) {
  TRegistroC001& r = *c001_;
  WriteTree(r.RegistroC700, ctx, [&](const TRegistroC700& c700) {
    WriteTree(c700.RegistroC790, ctx, [&](const TRegistroC790& c790) { WriteTree(c790.RegistroC791, ctx); });
  });
  r.RegistroC700.Clear();
  // Observations of CF-e from layout 017.
  const bool observacoes = ctx.CodVer >= static_cast<int>(TFiscVersaoLeiauteSPEDFiscal::vlVersao116);
  for (const auto& cfe : r.RegistroC800) {
    TRegistroC800& c800 = *cfe;
    if (Cancelado(c800.COD_SIT)) {
      // A cancelled CF-e loses its PIS and COFINS amounts in the register itself, then is written
      // with a row table of its own.
      c800.VL_PIS = c800.VL_COFINS = c800.VL_PIS_ST = c800.VL_COFINS_ST = TSpedVariant{};
      WriteLine(TRegistroC800Cancelado::Rows(), TRegistroC800Cancelado::Values(c800), ctx);
    } else {
      WriteReg(c800, ctx);
    }
    // C815 is a single member and not a list, so each C810 writes one, with no test for whether it
    // was filled.
    WriteTree(c800.RegistroC810, ctx, [&](const TRegistroC810& c810) { WriteReg(c810.RegistroC815, ctx); });
    WriteTree(c800.RegistroC850, ctx);
    if (observacoes)
      WriteTree(c800.RegistroC855, ctx, [&](const TRegistroC855& c855) { WriteTree(c855.RegistroC857, ctx); });
  }
  // Has to come before Clear, after which Count would give zero.
  AddCount("C800", static_cast<int>(r.RegistroC800.Count()));
  r.RegistroC800.Clear();
  WriteTree(r.RegistroC860, ctx, [&](const TRegistroC860& c860) {
    WriteTree(c860.RegistroC870, ctx, [&](const TRegistroC870& c870) { WriteReg(c870.RegistroC880, ctx); });
    WriteTree(c860.RegistroC890, ctx);
    if (observacoes)
      WriteTree(c860.RegistroC895, ctx, [&](const TRegistroC895& c895) { WriteTree(c895.RegistroC897, ctx); });
  });
  r.RegistroC860.Clear();
}

void TBloco_C::WriteRegistroX990() { WriteClose(TRegistroC990::Rows()); }

void TBloco_C::Entries(std::vector<Entry9900>& out) const {
  // The codes include those written by WriteConsumer, WritePrinters and WriteUtilities, since the
  // whole block shares one list of totals.
  AppendEntries(out, {"C100", "C101", "C105", "C110", "C111", "C112", "C113", "C114", "C115", "C116", "C120", "C130",
                      "C140", "C141", "C160", "C165", "C170", "C171", "C172", "C173", "C174", "C175", "C176", "C177",
                      "C178", "C179", "C180", "C181", "C185", "C186", "C190", "C191", "C195", "C197", "C300", "C310",
                      "C320", "C321", "C330", "C350", "C370", "C380", "C390", "C400", "C405", "C410", "C420", "C425",
                      "C430", "C460", "C465", "C470", "C480", "C490", "C495", "C500", "C510", "C590", "C591", "C595",
                      "C597", "C600", "C601", "C610", "C690", "C700", "C790", "C791", "C800", "C810"});
  // Three C810 give an entry of three for C815, and none gives no entry. The list is split here to
  // keep C815 between C810 and C850.
  if (int n = RegistroCount("C810"); n > 0) out.emplace_back("C815", n);  // one C815 a C810
  AppendEntries(out, {"C850", "C855", "C857", "C860", "C870"});
  if (int n = RegistroCount("C870"); n > 0) out.emplace_back("C880", n);  // one C880 a C870
  AppendEntries(out, {"C890", "C895", "C897"});
}

}  // namespace quinvo::sped::fiscal
