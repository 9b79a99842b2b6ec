/*
 * Writes the opening line of block D and the whole tree of D100 documents, and lists the block's
 * register codes for the 9900 entries. Control starts at WriteRegistroD001, which hands one
 * LineContext down to the D100, passenger, communication and invoice writers in the order the file
 * needs. Under each D100 the child lists follow in ascending code order, depth first. While
 * filling, the parent of a D110 is implied: it is the last D100 in the list.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// Amounts of D100 written empty when zero on a cancelled, denied or voided
// document.
constexpr const char* kD100Amounts[] = {"VL_DOC", "VL_DESC", "VL_SERV", "VL_BC_ICMS", "VL_ICMS", "VL_NT"};

}  // namespace

void TBloco_D::LimpaRegistros() { Renew(d001_); }

// Last gives null on an empty list, and the exception then names both registers. A D110 can't be
// attached to an earlier D100, so add it before the next D100 is created.
TRegistroD110* TBloco_D::RegistroD110New() {
  TRegistroD100* p = d001_->RegistroD100.Last();
  if (!p) throw EFiscSPEDFiscalException(ParentMsg("D110", "D100"));
  return p->RegistroD110.New();
}

void TBloco_D::WriteRegistroD001() {
  const LineContext ctx = Ctx();
  WriteReg(*d001_, ctx);
  // With any other indicator the block holds just the D001 line from here, even if the lists were
  // filled.
  if (d001_->IND_MOV != TFiscIndMov::imComDados) return;
  WriteRegistroD100(ctx);
  WritePassengers(ctx);
  WriteCommunication(ctx);
  WriteInvoices(ctx);
}

void TBloco_D::WriteRegistroD100(const LineContext& ctx) {
  const RowTable& rows = TRegistroD100::Rows();
  Extra(OnBeforeWriteRegistroD100);
  for (const auto& doc : d001_->RegistroD100) {
    const TRegistroD100& r = *doc;
    // The changes below are made to this local row, so the stored document keeps its amounts and
    // key.
    auto values = r.Values();
    if (Cancelado(r.COD_SIT))
      for (const char* n : kD100Amounts) EmptyWhenZero(values, rows, n);
    // The key is cleared whatever it holds, while the amounts above are emptied only when they are
    // zero.
    if (r.COD_SIT == TFiscCodSit::sdDoctoNumInutilizada) values[rows.Index("CHV_CTE")] = std::string();
    std::string line = BuildLine(*this, rows, values, ctx);
    if (OnWriteRegistroD100) OnWriteRegistroD100(line);
    // The line is added before the child lists are walked, which puts the parent above its
    // children.
    Add(line, true);
    WriteTree(r.RegistroD101, ctx);
    WriteTreeHooked(r.RegistroD110, ctx,
        TWriteEventsRef{OnBeforeWriteRegistroD110, OnWriteRegistroD110, OnAfterWriteRegistroD110},
        [&](const TRegistroD110& d110) { WriteTree(d110.RegistroD120, ctx); });
    WriteTree(r.RegistroD130, ctx);
    WriteTree(r.RegistroD140, ctx);
    WriteTree(r.RegistroD150, ctx);
    WriteTree(r.RegistroD160, ctx, [&](const TRegistroD160& d160) {
      WriteTree(d160.RegistroD161, ctx);
      WriteTree(d160.RegistroD162, ctx);
    });
    WriteTree(r.RegistroD170, ctx);
    WriteTree(r.RegistroD180, ctx);
    WriteRegistroD190(r, ctx);
    WriteTree(r.RegistroD195, ctx, [&](const TRegistroD195& d195) { WriteTree(d195.RegistroD197, ctx); });
    SetQtdLin(QtdLin() + 1);
  }
  Extra(OnAfterWriteRegistroD100);
  AddCount("D100", static_cast<int>(d001_->RegistroD100.Count()));
}

// The analytic totals of a D100.
void TBloco_D::WriteRegistroD190(const TRegistroD100& d100, const LineContext& ctx) { WriteTree(d100.RegistroD190, ctx); }

// Covers the codes of the passenger, communication and invoice writers as well, so a register
// added to one of those needs its code here too.
void TBloco_D::Entries(std::vector<Entry9900>& out) const {
  AppendEntries(out, {"D100", "D101", "D110", "D120", "D130", "D140", "D150", "D160", "D161", "D162", "D170", "D180",
                      "D190", "D195", "D197", "D300", "D301", "D310", "D350", "D355", "D360", "D365", "D370", "D390",
                      "D400", "D410", "D411", "D420", "D500", "D510", "D530", "D590", "D600", "D610", "D690", "D695",
                      "D696", "D697", "D700", "D730", "D731", "D735", "D737", "D750", "D760", "D761"});
}

}  // namespace quinvo::sped::fiscal
