/*
 * Fills and writes block E, whose registers form four trees under E001: E100, E200, E300 and E500.
 * The New methods take no parent argument; they go down the last item of each list, so registers
 * must be added in file order. The Last helpers do that walk and differ in which level reports a
 * missing parent by name. WriteRegistroX001 then walks the same trees depth first and chooses
 * registers and line forms by layout version and period end.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// Makes the enumerator comparable with the integer CodVer of the line context.
constexpr int Ver(TFiscVersaoLeiauteSPEDFiscal v) { return static_cast<int>(v); }

}  // namespace

void TBloco_E::LimpaRegistros() { Renew(e001_); }

// RegistroE110New tests nothing: with no E100 it fails with the list's
// index error. The E110 children test the E100 list (each E100 has its one
// E110).
TRegistroE110* TBloco_E::RegistroE110New() { return &LastItem(e001_->RegistroE100).RegistroE110; }

namespace {
// The E110 is a member of its E100, so testing for an E100 is enough, yet the message names E110
// as the missing parent. The reference points into the last E100, so it is the place where new
// children go.
TRegistroE110& E110Of(const TRegistroE001& e001, const char* child) {
  TRegistroE100* p = e001.RegistroE100.Last();
  if (!p) throw Exception(ParentMsg(child, "E110"));
  return p->RegistroE110;
}
}  // namespace

// Each operation tests one level (the last of the chain); a missing level
// above it fails with that list's index error.
TRegistroE111& TBloco_E::LastE111(const char* child) {
  // With an E100 but no E111, LastParent fails and can name the child. With no E100 at all,
  // LastItem fails first and the child's code isn't used.
  return LastParent(LastItem(e001_->RegistroE100).RegistroE110.RegistroE111, child);
}
TRegistroE210& TBloco_E::LastE210(const char* child) {
  return LastParent(LastItem(e001_->RegistroE200).RegistroE210, child);
}
TRegistroE220& TBloco_E::LastE220(const char* child) {
  return LastParent(LastItem(LastItem(e001_->RegistroE200).RegistroE210).RegistroE220, child);
}
TRegistroE310& TBloco_E::LastE310(const char* child) {
  return LastParent(LastItem(e001_->RegistroE300).RegistroE310, child);
}
TRegistroE311& TBloco_E::LastE311(const char* child) {
  return LastParent(LastItem(LastItem(e001_->RegistroE300).RegistroE310).RegistroE311, child);
}
TRegistroE520& TBloco_E::LastE520(const char* child) {
  return LastParent(LastItem(e001_->RegistroE500).RegistroE520, child);
}

// A new register goes under the newest parent. After a second E111 is added, E112 and E113 go to
// that one and the first can't be reached through these methods.
TRegistroE111* TBloco_E::RegistroE111New() { return E110Of(*e001_, "E111").RegistroE111.New(); }
TRegistroE112* TBloco_E::RegistroE112New() { return LastE111("E112").RegistroE112.New(); }
TRegistroE113* TBloco_E::RegistroE113New() { return LastE111("E113").RegistroE113.New(); }
TRegistroE115* TBloco_E::RegistroE115New() { return E110Of(*e001_, "E115").RegistroE115.New(); }
TRegistroE116* TBloco_E::RegistroE116New() { return E110Of(*e001_, "E116").RegistroE116.New(); }
// Here the parent is a top-level list, so the one tested level is the whole chain.
TRegistroE210* TBloco_E::RegistroE210New() { return LastParent(e001_->RegistroE200, "E210").RegistroE210.New(); }
TRegistroE220* TBloco_E::RegistroE220New() { return LastE210("E220").RegistroE220.New(); }
TRegistroE230* TBloco_E::RegistroE230New() { return LastE220("E230").RegistroE230.New(); }
TRegistroE240* TBloco_E::RegistroE240New() { return LastE220("E240").RegistroE240.New(); }
TRegistroE250* TBloco_E::RegistroE250New() { return LastE210("E250").RegistroE250.New(); }
TRegistroE310* TBloco_E::RegistroE310New() { return LastParent(e001_->RegistroE300, "E310").RegistroE310.New(); }
TRegistroE311* TBloco_E::RegistroE311New() { return LastE310("E311").RegistroE311.New(); }
TRegistroE312* TBloco_E::RegistroE312New() { return LastE311("E312").RegistroE312.New(); }
TRegistroE313* TBloco_E::RegistroE313New() { return LastE311("E313").RegistroE313.New(); }
TRegistroE316* TBloco_E::RegistroE316New() { return LastE310("E316").RegistroE316.New(); }
TRegistroE510* TBloco_E::RegistroE510New() { return LastParent(e001_->RegistroE500, "E510").RegistroE510.New(); }
TRegistroE520* TBloco_E::RegistroE520New() { return LastParent(e001_->RegistroE500, "E520").RegistroE520.New(); }
TRegistroE530* TBloco_E::RegistroE530New() { return LastE520("E530").RegistroE530.New(); }
TRegistroE531* TBloco_E::RegistroE531New() {
  // Goes through the last E500 and its last E520; just the E530 list gets the message with the
  // child's code.
  return LastParent(LastItem(LastItem(e001_->RegistroE500).RegistroE520).RegistroE530, "E531").RegistroE531.New();
}

void TBloco_E::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  WriteReg(*e001_, ctx);
  if (e001_->IND_MOV != TFiscIndMov::imComDados) return;
  // Obligations to pay exist from layout 003 on.
  const bool obrigacoes = ctx.CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao102);
  // Tested for equality, so the special E113 form applies to this one layout, while the E116 and
  // E250 test above it is a lower bound.
  const bool leiaute003 = ctx.CodVer == Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao102);
  WriteTree(e001_->RegistroE100, ctx, [&](const TRegistroE100& e100) {
    const TRegistroE110& e110 = e100.RegistroE110;
    // E110 is a single member, not a list, so it is written and counted by hand: three E100
    // registers give three E110 lines and a count of 3.
    WriteReg(e110, ctx);
    AddCount("E110", 1);
    WriteTree(e110.RegistroE111, ctx, [&](const TRegistroE111& e111) {
      WriteTree(e111.RegistroE112, ctx);
      if (leiaute003) WriteTreeAs<TRegistroE113Leiaute003>(e111.RegistroE113, ctx);
      else WriteTree(e111.RegistroE113, ctx);
    });
    WriteTree(e110.RegistroE115, ctx);
    // Before that layout the E116 registers a caller has added are passed over without an error;
    // E250 is treated the same way below.
    if (obrigacoes) WriteTree(e110.RegistroE116, ctx);
  });
  WriteTree(e001_->RegistroE200, ctx, [&](const TRegistroE200& e200) {
    WriteTree(e200.RegistroE210, ctx, [&](const TRegistroE210& e210) {
      WriteTree(e210.RegistroE220, ctx, [&](const TRegistroE220& e220) {
        WriteTree(e220.RegistroE230, ctx);
        WriteTree(e220.RegistroE240, ctx);
      });
      if (obrigacoes) WriteTree(e210.RegistroE250, ctx);
    });
  });
  // The rate difference group exists from layout 010 on.
  if (ctx.CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao109)) {
    // True when the period ends on or before 31 December 2016: an end of 31/12/2016 gives the old
    // form, 01/01/2017 the new one. It uses the block's own DT_FIN, so all E310 lines of a file
    // share one form whatever dates their E300 has.
    const bool ate2016 = !(Date{2016, 12, 31} < DT_FIN);
    WriteTree(e001_->RegistroE300, ctx, [&](const TRegistroE300& e300) {
      // Looped by hand because the line form has to be chosen per line; the children are the same
      // in both forms.
      for (const auto& e310 : e300.RegistroE310) {
        if (ate2016) WriteLine(TRegistroE310Ate2016::Rows(), TRegistroE310Ate2016::Values(*e310), ctx);
        else WriteReg(*e310, ctx);
        WriteTree(e310->RegistroE311, ctx, [&](const TRegistroE311& e311) {
          WriteTree(e311.RegistroE312, ctx);
          WriteTree(e311.RegistroE313, ctx);
        });
        WriteTree(e310->RegistroE316, ctx);
      }
      // Runs once per E300, so the total for E310 builds up over the parents.
      AddCount("E310", static_cast<int>(e300.RegistroE310.Count()));
    });
  }
  WriteTree(e001_->RegistroE500, ctx, [&](const TRegistroE500& e500) {
    WriteTree(e500.RegistroE510, ctx);
    WriteTree(e500.RegistroE520, ctx, [&](const TRegistroE520& e520) {
      WriteTree(e520.RegistroE530, ctx, [&](const TRegistroE530& e530) { WriteTree(e530.RegistroE531, ctx); });
    });
  });
}

void TBloco_E::WriteRegistroX990() {
  WriteClose(TRegistroE990::Rows(),
             TWriteEventsRef{OnBeforeWriteRegistroE990, OnWriteRegistroE990, OnAfterWriteRegistroE990});
}

void TBloco_E::Entries(std::vector<Entry9900>& out) const {
  // These two entries are added whatever their count is, zero included; the remaining codes go
  // through AppendEntries.
  out.emplace_back("E100", RegistroCount("E100"));
  out.emplace_back("E110", RegistroCount("E110"));
  AppendEntries(out, {"E111", "E112", "E113", "E115", "E116", "E200", "E210", "E220", "E230", "E240", "E250",
                      "E300", "E310", "E311", "E312", "E313", "E316", "E500", "E510", "E520", "E530", "E531"});
}

}  // namespace quinvo::sped::fiscal
