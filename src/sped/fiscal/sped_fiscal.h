/*
 * Gives a caller a tree of registers to fill and a fixed chain of writers that turns it into the
 * file. The New functions of list registers append under the last parent added, so a parent must
 * be created before its children and finished before the next one. The component gives the blocks
 * common dates and text settings, writes each block's body, records its counts as 9900 entries and
 * closes it. Blocks B to 1 share block 0 through a pointer. Hooks reach blocks 0, D and E as
 * copies, but block C reads them from the component.
 */
#pragma once
// The ICMS/IPI bookkeeping file: ten block writers over the register tables
// and the component that opens a run, writes the blocks in file order, keeps
// block 9 and publishes the file only once it is complete.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sped/fiscal/registers.h"
#include "sped/txt/block.h"

namespace quinvo::sped::fiscal {

class TBloco_0;

// What every block writer of this file shares.
class TBlocoFiscal : public TBlocoSped {
 public:
  // Not owned. The component's constructor points blocks B to 1 at its own Bloco_0. It stays null
  // in block 0 itself and in a block built on its own, which matters to code that follows it.
  TBloco_0* Bloco_0 = nullptr;
  LineContext Ctx() const;
  // Decides two things in the component: CloseBlock adds the Entries codes only for imComDados,
  // and WriteBloco_C closes block C at once for imSemDados.
  virtual TFiscIndMov IndMov() const = 0;
  // Has to write the opening line and the registers below it, because WriteFrame calls nothing
  // else between opening a block and closing it.
  virtual void WriteRegistroX001() = 0;
  // CloseBlock calls this last, after it has put the block's 9900 entries in the list, and adds
  // the entry for this line itself with a count of 1.
  virtual void WriteRegistroX990() = 0;
  // The block's 9900 entries between its X001 and X990 entries.
  virtual void Entries(std::vector<Entry9900>& out) const = 0;
  // CloseBlock builds codes from it: "K" gives K001 and K990, "1" gives 1001 and 1990. It must
  // match the first character of the block's register codes.
  virtual const char* Letra() const = 0;

 protected:
  // What every LimpaRegistros does: no lines, a fresh tree, counts zeroed.
  template <class T>
  void Renew(std::unique_ptr<T>& root) {
    // The old tree is destroyed when root is assigned below, so every pointer that a New function
    // returned from it is dead afterwards. The counts go with the tree, or a fresh tree would
    // start with the numbers of the old one.
    Conteudo.clear();
    root = std::make_unique<T>();
    ResetCounts();
  }
};

// Keeps three roots, 0000, 0001 and 0002, where each of the blocks B to 1 keeps one; the lists
// hang below 0001. The other blocks reach it through their Bloco_0 pointer for look-ups such as
// ItemExiste.
class TBloco_0 : public TBlocoFiscal {
 public:
  // Inside a constructor the virtual call stays in this class. It has to come before any other
  // use, because the New functions follow the roots without a null test.
  TBloco_0() { LimpaRegistros(); }
  // Creates nothing despite its name: the block has one 0000, and each call returns that same
  // register, which the block owns.
  TRegistro0000* Registro0000New() { return r0000_.get(); }
  TRegistro0001* Registro0001New() { return r0001_.get(); }
  TRegistro0002* Registro0002New() { return r0002_.get(); }
  // A single register embedded in 0001, so a second call returns the one already filled in. The
  // list registers below differ: there each call appends another.
  TRegistro0005* Registro0005New() { return &r0001_->Registro0005; }
  TRegistro0100* Registro0100New() { return &r0001_->Registro0100; }
  TRegistro0015* Registro0015New() { return r0001_->Registro0015.New(); }
  TRegistro0150* Registro0150New() { return r0001_->Registro0150.New(); }
  TRegistro0175* Registro0175New();
  TRegistro0190* Registro0190New() { return r0001_->Registro0190.New(); }
  TRegistro0200* Registro0200New() { return r0001_->Registro0200.New(); }
  // The parent 0200 comes from Item, which is told the child's code. The result is followed at
  // once, so Item has to raise, not return null, when there is no item.
  TRegistro0205* Registro0205New() { return Item("0205")->Registro0205.New(); }
  TRegistro0206* Registro0206New() { return Item("0206")->Registro0206.New(); }
  TRegistro0210* Registro0210New() { return Item("0210")->Registro0210.New(); }
  TRegistro0220* Registro0220New() { return Item("0220")->Registro0220.New(); }
  TRegistro0221* Registro0221New() { return Item("0221")->Registro0221.New(); }
  TRegistro0300* Registro0300New() { return r0001_->Registro0300.New(); }
  // The single 0305 of the last asset; without an asset it raises.
  TRegistro0305* Registro0305New() { return &LastParent(r0001_->Registro0300, "0305").Registro0305; }
  TRegistro0400* Registro0400New() { return r0001_->Registro0400.New(); }
  TRegistro0450* Registro0450New() { return r0001_->Registro0450.New(); }
  TRegistro0460* Registro0460New() { return r0001_->Registro0460.New(); }
  TRegistro0500* Registro0500New() { return r0001_->Registro0500.New(); }
  TRegistro0600* Registro0600New() { return r0001_->Registro0600.New(); }
  const TRegistro0000& Registro0000() const { return *r0000_; }

  void WriteRegistro0000();
  void WriteRegistro0001();
  void WriteRegistro0990();
  void LimpaRegistros() override;
  bool Writes0002() const;
  // Whether the item list holds the code (the look-up the checks of the
  // other blocks use).
  bool ItemExiste(const std::string& cod_item) const;
  // Hooks: around the 0000 and 0990 lines, the whole 0200 list, each item's
  // 0206 list, the 0500 list and the 0600 list (the component's EventsBloco_0
  // sets them too).
  TWriteRegistroEvent OnBeforeWriteRegistro0000, OnWriteRegistro0000, OnAfterWriteRegistro0000;
  TWriteRegistroEvent OnBeforeWriteRegistro0200, OnWriteRegistro0200, OnAfterWriteRegistro0200;
  TWriteRegistroEvent OnBeforeWriteRegistro0206, OnWriteRegistro0206, OnAfterWriteRegistro0206;
  TWriteRegistroEvent OnBeforeWriteRegistro0500, OnWriteRegistro0500, OnAfterWriteRegistro0500;
  TWriteRegistroEvent OnBeforeWriteRegistro0600, OnWriteRegistro0600, OnAfterWriteRegistro0600;
  TWriteRegistroEvent OnBeforeWriteRegistro0990, OnWriteRegistro0990, OnAfterWriteRegistro0990;

  TFiscIndMov IndMov() const override { return r0001_->IND_MOV; }
  void WriteRegistroX001() override { WriteRegistro0001(); }
  void WriteRegistroX990() override { WriteRegistro0990(); }
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "0"; }

 private:
  // Shared by the children 0205 to 0221 of an item, so they pick their parent by one rule.
  TRegistro0200* Item(const char* child);
  void WriteItem(TRegistro0200& r, const LineContext& ctx);
  std::unique_ptr<TRegistro0000> r0000_;
  std::unique_ptr<TRegistro0001> r0001_;
  std::unique_ptr<TRegistro0002> r0002_;
};

// B020, B030 and B500 have a child register each (B025, B035 and B510), attached to the last
// parent added. The component skips the whole block when the period begins before the gate that
// WriteBloco_B passes.
class TBloco_B : public TBlocoFiscal {
 public:
  TBloco_B() { LimpaRegistros(); }
  TRegistroB001* RegistroB001New() { return b001_.get(); }
  const TRegistroB001& RegistroB001() const { return *b001_; }
  TRegistroB001& RegistroB001() { return *b001_; }
  // Replaces the block's B001 (and everything under it); the block owns it.
  // None leaves a fresh B001 without data.
  void SetRegistroB001(std::unique_ptr<TRegistroB001> r) {
    // Keeps b001_ filled in both cases, since the accessors follow it without a null test.
    // Pointers into the replaced tree are dead afterwards. The line counts are left alone, so a
    // swap belongs before writing starts.
    b001_ = r ? std::move(r) : std::make_unique<TRegistroB001>();
  }
  // B990 as it stands: the lines of the block written so far, B990 included.
  TRegistroB990 RegistroB990() const { return {QtdLin()}; }
  TRegistroB020* RegistroB020New() { return b001_->RegistroB020.New(); }
  // Attaches to the last B020. Adding B020, B025, B025, B020, B025 in that order gives the first
  // B020 two children and the second one. With no B020 at all, LastItem fails with the list's
  // index error.
  TRegistroB025* RegistroB025New() { return LastItem(b001_->RegistroB020).RegistroB025.New(); }
  TRegistroB030* RegistroB030New() { return b001_->RegistroB030.New(); }
  TRegistroB035* RegistroB035New() { return LastItem(b001_->RegistroB030).RegistroB035.New(); }
  TRegistroB350* RegistroB350New() { return b001_->RegistroB350.New(); }
  TRegistroB420* RegistroB420New() { return b001_->RegistroB420.New(); }
  TRegistroB440* RegistroB440New() { return b001_->RegistroB440.New(); }
  TRegistroB460* RegistroB460New() { return b001_->RegistroB460.New(); }
  TRegistroB470* RegistroB470New() { return b001_->RegistroB470.New(); }
  TRegistroB500* RegistroB500New() { return b001_->RegistroB500.New(); }
  TRegistroB510* RegistroB510New() { return LastItem(b001_->RegistroB500).RegistroB510.New(); }
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return b001_->IND_MOV; }
  void WriteRegistroB001();
  // No B990 object is kept; the closing line is built from the register's row table and the
  // block's running line count.
  void WriteRegistroB990() { WriteClose(TRegistroB990::Rows()); }
  void WriteRegistroX001() override { WriteRegistroB001(); }
  void WriteRegistroX990() override { WriteRegistroB990(); }
  // One counter per child code. The codes are the same eleven that Entries lists; a register added
  // to the block needs a place in both.
  QUINVO_SPED_CONTADOR(B020) QUINVO_SPED_CONTADOR(B025) QUINVO_SPED_CONTADOR(B030) QUINVO_SPED_CONTADOR(B035)
  QUINVO_SPED_CONTADOR(B350) QUINVO_SPED_CONTADOR(B420) QUINVO_SPED_CONTADOR(B440) QUINVO_SPED_CONTADOR(B460)
  QUINVO_SPED_CONTADOR(B470) QUINVO_SPED_CONTADOR(B500) QUINVO_SPED_CONTADOR(B510)
  void Entries(std::vector<Entry9900>& out) const override {
    // The order here is the order of the codes in the 9900 list. A code left out would have its
    // lines written with no 9900 entry for them.
    AppendEntries(out, {"B020", "B025", "B030", "B035", "B350", "B420", "B440", "B460", "B470", "B500", "B510"});
  }
  const char* Letra() const override { return "B"; }

 private:
  std::unique_ptr<TRegistroB001> b001_;
};
// The hooks of block C, which the block writer reads from its component
// each time it writes: around the C111, C120, C170, C465, C470 and C510
// lists and on each C460 line.
struct TEventsBloco_C {
  // The component keeps this struct by value and block C holds its address, so a hook assigned
  // here takes effect at the next write, with no setter to call.
  TWriteRegistroEvent OnBeforeWriteRegistroC111, OnWriteRegistroC111, OnAfterWriteRegistroC111;
  TWriteRegistroEvent OnBeforeWriteRegistroC120, OnWriteRegistroC120, OnAfterWriteRegistroC120;
  TWriteRegistroEvent OnBeforeWriteRegistroC170, OnWriteRegistroC170, OnAfterWriteRegistroC170;
  TWriteRegistroEvent OnBeforeWriteRegistroC470, OnWriteRegistroC470, OnAfterWriteRegistroC470;
  TWriteRegistroEvent OnBeforeWriteRegistroC465, OnWriteRegistroC465, OnAfterWriteRegistroC465;
  TWriteRegistroEvent OnBeforeWriteRegistroC510, OnWriteRegistroC510, OnAfterWriteRegistroC510;
  TWriteRegistroEvent OnWriteRegistroC460;
};
// The check that may leave a document out (true: skip; the flag is kept
// between documents).
struct TChecksBloco_C {
  TCheckRegistroEvent<TRegistroC100> OnCheckRegistroC100;
};
// Block B fires no hook.
struct TEventsBloco_B {};

// Block C may be written in slices: each WriteRegistroC001 writes the
// documents appended since the last call and empties the list.
class TBloco_C : public TBlocoFiscal {
 public:
  TBloco_C() { LimpaRegistros(); }
  // The component whose hooks the writer reads (none: no hook fires).
  void SetOwner(const TEventsBloco_C* events, const TChecksBloco_C* checks) {
    // Raw pointers, not owned: both structs must outlive the block's last write. The component
    // passes its own EventsBloco_C and ChecksBloco_C, which it holds next to Bloco_C.
    owner_events_ = events;
    owner_checks_ = checks;
  }
  TRegistroC001* RegistroC001New() { return c001_.get(); }
  // Each call starts a new document, and from then on the child functions below attach to it. A
  // document's children must be added before the next C100.
  TRegistroC100* RegistroC100New() { return c001_->RegistroC100.New(); }
  TRegistroC170* RegistroC170New() { return LastItem(c001_->RegistroC100).RegistroC170.New(); }
  TRegistroC190* RegistroC190New() { return LastItem(c001_->RegistroC100).RegistroC190.New(); }
  TRegistroC101* RegistroC101New() { return LastItem(c001_->RegistroC100).RegistroC101.New(); }
  TRegistroC120* RegistroC120New() { return LastItem(c001_->RegistroC100).RegistroC120.New(); }
  TRegistroC130* RegistroC130New() { return LastItem(c001_->RegistroC100).RegistroC130.New(); }
  TRegistroC140* RegistroC140New() { return LastItem(c001_->RegistroC100).RegistroC140.New(); }
  TRegistroC160* RegistroC160New() { return LastItem(c001_->RegistroC100).RegistroC160.New(); }
  TRegistroC165* RegistroC165New() { return LastItem(c001_->RegistroC100).RegistroC165.New(); }
  TRegistroC185* RegistroC185New() { return LastItem(c001_->RegistroC100).RegistroC185.New(); }
  TRegistroC186* RegistroC186New() { return LastItem(c001_->RegistroC100).RegistroC186.New(); }
  TRegistroC195* RegistroC195New() { return LastItem(c001_->RegistroC100).RegistroC195.New(); }
  // C105 and C110 look up their document through C100OrRaise, with their own code as argument,
  // where the other direct children of C100 use the plain LastItem.
  TRegistroC105* RegistroC105New() { return C100OrRaise("C105")->RegistroC105.New(); }
  TRegistroC110* RegistroC110New() { return C100OrRaise("C110")->RegistroC110.New(); }
  // Looks only at the last C110 of the last C100. If the first document has a C110 and the second
  // has none yet, a C111 added now fails with the index error and is not put under the first
  // document.
  TRegistroC111* RegistroC111New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC110).RegistroC111.New(); }
  TRegistroC112* RegistroC112New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC110).RegistroC112.New(); }
  TRegistroC113* RegistroC113New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC110).RegistroC113.New(); }
  TRegistroC114* RegistroC114New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC110).RegistroC114.New(); }
  TRegistroC115* RegistroC115New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC110).RegistroC115.New(); }
  TRegistroC116* RegistroC116New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC110).RegistroC116.New(); }
  TRegistroC141* RegistroC141New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC140).RegistroC141.New(); }
  // C171 to C181 belong to the last C170 of the last C100, so they have to be added straight after
  // their item and before the next one.
  TRegistroC171* RegistroC171New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC171.New(); }
  TRegistroC172* RegistroC172New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC172.New(); }
  TRegistroC173* RegistroC173New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC173.New(); }
  TRegistroC174* RegistroC174New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC174.New(); }
  TRegistroC175* RegistroC175New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC175.New(); }
  TRegistroC176* RegistroC176New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC176.New(); }
  TRegistroC177* RegistroC177New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC177.New(); }
  TRegistroC178* RegistroC178New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC178.New(); }
  TRegistroC179* RegistroC179New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC179.New(); }
  TRegistroC180* RegistroC180New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC180.New(); }
  TRegistroC181* RegistroC181New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC170).RegistroC181.New(); }
  TRegistroC191* RegistroC191New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC190).RegistroC191.New(); }
  TRegistroC197* RegistroC197New() { return LastItem(LastItem(c001_->RegistroC100).RegistroC195).RegistroC197.New(); }
  TRegistroC700* RegistroC700New() { return c001_->RegistroC700.New(); }
  TRegistroC790* RegistroC790New() { return LastItem(c001_->RegistroC700).RegistroC790.New(); }
  // The small first letter is part of the name that callers use; registroC470New and
  // registroC480New are spelled the same way.
  TRegistroC791* registroC791New() {
    return LastItem(LastItem(c001_->RegistroC700).RegistroC790).RegistroC791.New();
  }
  TRegistroC800* RegistroC800New() { return c001_->RegistroC800.New(); }
  TRegistroC810* RegistroC810New() { return LastItem(c001_->RegistroC800).RegistroC810.New(); }
  TRegistroC850* RegistroC850New() { return LastItem(c001_->RegistroC800).RegistroC850.New(); }
  TRegistroC855* RegistroC855New() { return LastItem(c001_->RegistroC800).RegistroC855.New(); }
  TRegistroC857* RegistroC857New() {
    return LastItem(LastItem(c001_->RegistroC800).RegistroC855).RegistroC857.New();
  }
  TRegistroC860* RegistroC860New() { return c001_->RegistroC860.New(); }
  TRegistroC890* RegistroC890New() { return LastItem(c001_->RegistroC860).RegistroC890.New(); }
  TRegistroC895* RegistroC895New() { return LastItem(c001_->RegistroC860).RegistroC895.New(); }
  TRegistroC897* RegistroC897New() {
    return LastItem(LastItem(c001_->RegistroC860).RegistroC895).RegistroC897.New();
  }
  // Consumer invoices and their summaries, fiscal printers.
  TRegistroC300* RegistroC300New() { return c001_->RegistroC300.New(); }
  // LastParent is given the child's code and raises when the C300 list is empty. C370 and C390
  // below make no such test and end in the index error of the C350 list.
  TRegistroC310* RegistroC310New() { return LastParent(c001_->RegistroC300, "C310").RegistroC310.New(); }
  TRegistroC320* RegistroC320New() { return LastParent(c001_->RegistroC300, "C320").RegistroC320.New(); }
  TRegistroC321* RegistroC321New();
  TRegistroC330* RegistroC330New();
  TRegistroC350* RegistroC350New() { return c001_->RegistroC350.New(); }
  TRegistroC370* RegistroC370New() { return LastItem(c001_->RegistroC350).RegistroC370.New(); }
  TRegistroC380* RegistroC380New() {
    return LastItem(LastItem(c001_->RegistroC350).RegistroC370).RegistroC380.New();
  }
  TRegistroC390* RegistroC390New() { return LastItem(c001_->RegistroC350).RegistroC390.New(); }
  TRegistroC400* RegistroC400New() { return c001_->RegistroC400.New(); }
  TRegistroC405* RegistroC405New() { return LastItem(c001_->RegistroC400).RegistroC405.New(); }
  // The children of C405 take their parent from LastC405. A new C400 without a C405 therefore
  // makes them fail; they don't fall back to the C405 of the previous C400.
  TRegistroC410* RegistroC410New() { return LastC405().RegistroC410.New(); }
  TRegistroC420* RegistroC420New() { return LastC405().RegistroC420.New(); }
  TRegistroC425* RegistroC425New() { return LastItem(LastC405().RegistroC420).RegistroC425.New(); }
  // Goes to the last C425 of the last C420 of the last C405. After a new C420 is added, it needs a
  // C425 of its own before a C430 can follow.
  TRegistroC430* RegistroC430New() {
    return LastItem(LastItem(LastC405().RegistroC420).RegistroC425).RegistroC430.New();
  }
  TRegistroC460* RegistroC460New() { return LastC405().RegistroC460.New(); }
  TRegistroC465* RegistroC465New() { return LastItem(LastC405().RegistroC460).RegistroC465.New(); }
  TRegistroC470* registroC470New() { return LastItem(LastC405().RegistroC460).RegistroC470.New(); }
  TRegistroC480* registroC480New() {
    return LastItem(LastItem(LastC405().RegistroC460).RegistroC470).RegistroC480.New();
  }
  TRegistroC490* RegistroC490New() { return LastC405().RegistroC490.New(); }
  // Belongs to C001 directly, unlike C490, so it needs no C400 or C405 first.
  TRegistroC495* RegistroC495New() { return c001_->RegistroC495.New(); }
  // Utility bills and their daily consolidation.
  TRegistroC500* RegistroC500New() { return c001_->RegistroC500.New(); }
  // C510, C590 and C595 are siblings and may be added in any order once their C500 exists, while
  // C591 needs a C590 first and C597 a C595.
  TRegistroC510* RegistroC510New() { return LastItem(c001_->RegistroC500).RegistroC510.New(); }
  TRegistroC590* RegistroC590New() { return LastItem(c001_->RegistroC500).RegistroC590.New(); }
  TRegistroC591* RegistroC591New() {
    return LastItem(LastItem(c001_->RegistroC500).RegistroC590).RegistroC591.New();
  }
  TRegistroC595* RegistroC595New() { return LastItem(c001_->RegistroC500).RegistroC595.New(); }
  TRegistroC597* RegistroC597New() {
    return LastItem(LastItem(c001_->RegistroC500).RegistroC595).RegistroC597.New();
  }
  TRegistroC600* RegistroC600New() { return c001_->RegistroC600.New(); }
  TRegistroC601* RegistroC601New() { return LastItem(c001_->RegistroC600).RegistroC601.New(); }
  TRegistroC610* RegistroC610New() { return LastItem(c001_->RegistroC600).RegistroC610.New(); }
  TRegistroC690* RegistroC690New() { return LastItem(c001_->RegistroC600).RegistroC690.New(); }
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return c001_->IND_MOV; }
  TRegistroC001& RegistroC001() { return *c001_; }
  // C990 as it stands: the lines of the block written so far.
  TRegistroC990 RegistroC990() const { return {QtdLin()}; }
  void WriteRegistroC001() { WriteRegistroX001(); }
  void WriteRegistroC990() { WriteRegistroX990(); }
  void WriteRegistroX001() override;
  void WriteRegistroX990() override;
  // Asked once per run, when the block is closed, so the counts have to cover all slices and not
  // just the last one.
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "C"; }
  // The lines written per register code.
  QUINVO_SPED_CONTADOR(C100) QUINVO_SPED_CONTADOR(C101) QUINVO_SPED_CONTADOR(C105) QUINVO_SPED_CONTADOR(C110)
  QUINVO_SPED_CONTADOR(C111) QUINVO_SPED_CONTADOR(C112) QUINVO_SPED_CONTADOR(C113) QUINVO_SPED_CONTADOR(C114)
  QUINVO_SPED_CONTADOR(C115) QUINVO_SPED_CONTADOR(C116) QUINVO_SPED_CONTADOR(C120) QUINVO_SPED_CONTADOR(C130)
  QUINVO_SPED_CONTADOR(C140) QUINVO_SPED_CONTADOR(C141) QUINVO_SPED_CONTADOR(C160) QUINVO_SPED_CONTADOR(C165)
  QUINVO_SPED_CONTADOR(C170) QUINVO_SPED_CONTADOR(C171) QUINVO_SPED_CONTADOR(C172) QUINVO_SPED_CONTADOR(C173)
  QUINVO_SPED_CONTADOR(C174) QUINVO_SPED_CONTADOR(C175) QUINVO_SPED_CONTADOR(C176) QUINVO_SPED_CONTADOR(C177)
  QUINVO_SPED_CONTADOR(C178) QUINVO_SPED_CONTADOR(C179) QUINVO_SPED_CONTADOR(C180) QUINVO_SPED_CONTADOR(C181)
  QUINVO_SPED_CONTADOR(C185) QUINVO_SPED_CONTADOR(C186) QUINVO_SPED_CONTADOR(C190) QUINVO_SPED_CONTADOR(C191)
  QUINVO_SPED_CONTADOR(C195) QUINVO_SPED_CONTADOR(C197) QUINVO_SPED_CONTADOR(C300) QUINVO_SPED_CONTADOR(C310)
  QUINVO_SPED_CONTADOR(C320) QUINVO_SPED_CONTADOR(C321) QUINVO_SPED_CONTADOR(C330) QUINVO_SPED_CONTADOR(C350)
  QUINVO_SPED_CONTADOR(C370) QUINVO_SPED_CONTADOR(C380) QUINVO_SPED_CONTADOR(C390) QUINVO_SPED_CONTADOR(C400)
  QUINVO_SPED_CONTADOR(C405) QUINVO_SPED_CONTADOR(C410) QUINVO_SPED_CONTADOR(C420) QUINVO_SPED_CONTADOR(C425)
  QUINVO_SPED_CONTADOR(C430) QUINVO_SPED_CONTADOR(C460) QUINVO_SPED_CONTADOR(C465) QUINVO_SPED_CONTADOR(C470)
  QUINVO_SPED_CONTADOR(C480) QUINVO_SPED_CONTADOR(C490) QUINVO_SPED_CONTADOR(C495) QUINVO_SPED_CONTADOR(C500)
  QUINVO_SPED_CONTADOR(C510) QUINVO_SPED_CONTADOR(C590) QUINVO_SPED_CONTADOR(C591) QUINVO_SPED_CONTADOR(C595)
  QUINVO_SPED_CONTADOR(C597) QUINVO_SPED_CONTADOR(C600) QUINVO_SPED_CONTADOR(C601) QUINVO_SPED_CONTADOR(C610)
  QUINVO_SPED_CONTADOR(C690) QUINVO_SPED_CONTADOR(C700) QUINVO_SPED_CONTADOR(C790) QUINVO_SPED_CONTADOR(C791)
  QUINVO_SPED_CONTADOR(C800) QUINVO_SPED_CONTADOR(C810) QUINVO_SPED_CONTADOR(C850) QUINVO_SPED_CONTADOR(C855)
  QUINVO_SPED_CONTADOR(C857) QUINVO_SPED_CONTADOR(C860) QUINVO_SPED_CONTADOR(C870) QUINVO_SPED_CONTADOR(C890)
  QUINVO_SPED_CONTADOR(C895) QUINVO_SPED_CONTADOR(C897)

 protected:
  // The item lines of a document (C170 and its children): the block's one
  // writer a descendant may replace.
  virtual void WriteRegistroC170(const TRegistroC100& r, const LineContext& ctx);

 private:
  // Returns a pointer that its callers follow without a test, so a missing document has to end in
  // an exception.
  TRegistroC100* C100OrRaise(const char* child);
  void WriteRegistroC100(const LineContext& ctx);
  void WriteDocumentChildren(const TRegistroC100& r, const LineContext& ctx);
  void WriteCFe(const LineContext& ctx);
  void WriteConsumer(const LineContext& ctx);
  void WritePrinters(const LineContext& ctx);
  void WriteUtilities(const LineContext& ctx);
  TFiscIndPerfil Perfil() const;
  // Returns a reference although the owner pointer may be null, so it cannot simply follow that
  // pointer: a block with no owner still needs an empty set of hooks to read.
  const TEventsBloco_C& Events() const;
  const TChecksBloco_C& Checks() const;
  const TEventsBloco_C* owner_events_ = nullptr;
  const TChecksBloco_C* owner_checks_ = nullptr;
  // Neither level is tested by the parent rule, so the index error appears if C400 or the C405
  // below it is missing.
  TRegistroC405& LastC405() {
    return LastItem(LastItem(c001_->RegistroC400).RegistroC405);
  }
  std::unique_ptr<TRegistroC001> c001_;
};
// Holds nine independent families, rooted at D100, D300, D350, D400, D500, D600, D695, D700 and
// D750, each with its own last parent. Unlike block C it cannot be left open by the component:
// WriteFrame writes and closes it in one step.
class TBloco_D : public TBlocoFiscal {
 public:
  TBloco_D() { LimpaRegistros(); }
  TRegistroD001* RegistroD001New() { return d001_.get(); }
  TRegistroD100* RegistroD100New() { return d001_->RegistroD100.New(); }
  TRegistroD110* RegistroD110New();
  TRegistroD101* RegistroD101New() { return LastItem(d001_->RegistroD100).RegistroD101.New(); }
  TRegistroD130* RegistroD130New() { return LastItem(d001_->RegistroD100).RegistroD130.New(); }
  TRegistroD140* RegistroD140New() { return LastItem(d001_->RegistroD100).RegistroD140.New(); }
  TRegistroD150* RegistroD150New() { return LastItem(d001_->RegistroD100).RegistroD150.New(); }
  TRegistroD160* RegistroD160New() { return LastItem(d001_->RegistroD100).RegistroD160.New(); }
  TRegistroD170* RegistroD170New() { return LastItem(d001_->RegistroD100).RegistroD170.New(); }
  TRegistroD180* RegistroD180New() { return LastItem(d001_->RegistroD100).RegistroD180.New(); }
  TRegistroD190* RegistroD190New() { return LastItem(d001_->RegistroD100).RegistroD190.New(); }
  TRegistroD195* RegistroD195New() { return LastItem(d001_->RegistroD100).RegistroD195.New(); }
  // Needs a D110 under the last D100; one that sits under an earlier D100 is not considered.
  TRegistroD120* RegistroD120New() { return LastItem(LastItem(d001_->RegistroD100).RegistroD110).RegistroD120.New(); }
  TRegistroD161* RegistroD161New() { return LastItem(LastItem(d001_->RegistroD100).RegistroD160).RegistroD161.New(); }
  TRegistroD162* RegistroD162New() { return LastItem(LastItem(d001_->RegistroD100).RegistroD160).RegistroD162.New(); }
  TRegistroD197* RegistroD197New() { return LastItem(LastItem(d001_->RegistroD100).RegistroD195).RegistroD197.New(); }
  TRegistroD300* RegistroD300New() { return d001_->RegistroD300.New(); }
  TRegistroD301* RegistroD301New() { return LastItem(d001_->RegistroD300).RegistroD301.New(); }
  TRegistroD310* RegistroD310New() { return LastItem(d001_->RegistroD300).RegistroD310.New(); }
  TRegistroD350* RegistroD350New() { return d001_->RegistroD350.New(); }
  TRegistroD355* RegistroD355New() { return LastItem(d001_->RegistroD350).RegistroD355.New(); }
  // D360, D365 and D390 hang from the last D355 of the last D350, while D370 goes one level
  // further, to the last D365.
  TRegistroD360* RegistroD360New() { return LastD355().RegistroD360.New(); }
  TRegistroD365* RegistroD365New() { return LastD355().RegistroD365.New(); }
  TRegistroD370* RegistroD370New() { return LastItem(LastD355().RegistroD365).RegistroD370.New(); }
  TRegistroD390* RegistroD390New() { return LastD355().RegistroD390.New(); }
  TRegistroD400* RegistroD400New() { return d001_->RegistroD400.New(); }
  TRegistroD410* RegistroD410New() { return LastItem(d001_->RegistroD400).RegistroD410.New(); }
  TRegistroD411* RegistroD411New() {
    return LastItem(LastItem(d001_->RegistroD400).RegistroD410).RegistroD411.New();
  }
  TRegistroD420* RegistroD420New() { return LastItem(d001_->RegistroD400).RegistroD420.New(); }
  TRegistroD500* RegistroD500New() { return d001_->RegistroD500.New(); }
  TRegistroD510* RegistroD510New() { return LastItem(d001_->RegistroD500).RegistroD510.New(); }
  TRegistroD530* RegistroD530New() { return LastItem(d001_->RegistroD500).RegistroD530.New(); }
  TRegistroD590* RegistroD590New() { return LastItem(d001_->RegistroD500).RegistroD590.New(); }
  TRegistroD600* RegistroD600New() { return d001_->RegistroD600.New(); }
  TRegistroD610* RegistroD610New() { return LastItem(d001_->RegistroD600).RegistroD610.New(); }
  TRegistroD690* RegistroD690New() { return LastItem(d001_->RegistroD600).RegistroD690.New(); }
  // A list of its own directly below D001, not a child of D600, so it needs no parent first.
  TRegistroD695* RegistroD695New() { return d001_->RegistroD695.New(); }
  TRegistroD696* RegistroD696New() { return LastItem(d001_->RegistroD695).RegistroD696.New(); }
  TRegistroD697* RegistroD697New() {
    return LastItem(LastItem(d001_->RegistroD695).RegistroD696).RegistroD697.New();
  }
  TRegistroD700* RegistroD700New() { return d001_->RegistroD700.New(); }
  TRegistroD730* RegistroD730New() { return LastItem(d001_->RegistroD700).RegistroD730.New(); }
  TRegistroD731* RegistroD731New() {
    return LastItem(LastItem(d001_->RegistroD700).RegistroD730).RegistroD731.New();
  }
  TRegistroD735* RegistroD735New() { return LastItem(d001_->RegistroD700).RegistroD735.New(); }
  TRegistroD737* RegistroD737New() {
    return LastItem(LastItem(d001_->RegistroD700).RegistroD735).RegistroD737.New();
  }
  TRegistroD750* RegistroD750New() { return d001_->RegistroD750.New(); }
  TRegistroD760* RegistroD760New() { return LastItem(d001_->RegistroD750).RegistroD760.New(); }
  TRegistroD761* RegistroD761New() {
    return LastItem(LastItem(d001_->RegistroD750).RegistroD760).RegistroD761.New();
  }
  TRegistroD001& RegistroD001() { return *d001_; }
  const TRegistroD001& RegistroD001() const { return *d001_; }
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return d001_->IND_MOV; }
  void WriteRegistroD001();
  // A direct call writes only the closing line; the D990 entry in block 9 comes from CloseBlock,
  // which gets here through WriteRegistroX990.
  void WriteRegistroD990() { WriteClose(TRegistroD990::Rows()); }
  // D990 as it stands: the lines of the block written so far, D990 included.
  TRegistroD990 RegistroD990() const { return {QtdLin()}; }
  void WriteRegistroX001() override { WriteRegistroD001(); }
  void WriteRegistroX990() override { WriteRegistroD990(); }
  QUINVO_SPED_CONTADOR(D100) QUINVO_SPED_CONTADOR(D101) QUINVO_SPED_CONTADOR(D110) QUINVO_SPED_CONTADOR(D120)
  QUINVO_SPED_CONTADOR(D130) QUINVO_SPED_CONTADOR(D140) QUINVO_SPED_CONTADOR(D150) QUINVO_SPED_CONTADOR(D160)
  QUINVO_SPED_CONTADOR(D161) QUINVO_SPED_CONTADOR(D162) QUINVO_SPED_CONTADOR(D170) QUINVO_SPED_CONTADOR(D180)
  QUINVO_SPED_CONTADOR(D190) QUINVO_SPED_CONTADOR(D195) QUINVO_SPED_CONTADOR(D197) QUINVO_SPED_CONTADOR(D300)
  QUINVO_SPED_CONTADOR(D301) QUINVO_SPED_CONTADOR(D310) QUINVO_SPED_CONTADOR(D350) QUINVO_SPED_CONTADOR(D355)
  QUINVO_SPED_CONTADOR(D360) QUINVO_SPED_CONTADOR(D365) QUINVO_SPED_CONTADOR(D370) QUINVO_SPED_CONTADOR(D390)
  QUINVO_SPED_CONTADOR(D400) QUINVO_SPED_CONTADOR(D410) QUINVO_SPED_CONTADOR(D411) QUINVO_SPED_CONTADOR(D420)
  QUINVO_SPED_CONTADOR(D500) QUINVO_SPED_CONTADOR(D510) QUINVO_SPED_CONTADOR(D530) QUINVO_SPED_CONTADOR(D590)
  QUINVO_SPED_CONTADOR(D600) QUINVO_SPED_CONTADOR(D610) QUINVO_SPED_CONTADOR(D690) QUINVO_SPED_CONTADOR(D695)
  QUINVO_SPED_CONTADOR(D696) QUINVO_SPED_CONTADOR(D697) QUINVO_SPED_CONTADOR(D700) QUINVO_SPED_CONTADOR(D730)
  QUINVO_SPED_CONTADOR(D731) QUINVO_SPED_CONTADOR(D735) QUINVO_SPED_CONTADOR(D737) QUINVO_SPED_CONTADOR(D750)
  QUINVO_SPED_CONTADOR(D760) QUINVO_SPED_CONTADOR(D761)
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "D"; }
  // Hooks around the D100 list and around the D110 list of each D100 and the
  // D510 list of each D500 (the component's EventsBloco_D sets them too).
  TWriteRegistroEvent OnBeforeWriteRegistroD100, OnWriteRegistroD100, OnAfterWriteRegistroD100;
  TWriteRegistroEvent OnBeforeWriteRegistroD110, OnWriteRegistroD110, OnAfterWriteRegistroD110;
  TWriteRegistroEvent OnBeforeWriteRegistroD510, OnWriteRegistroD510, OnAfterWriteRegistroD510;

 protected:
  // The D100 tree of the D001 and the D190 list of one D100, for a writer
  // that derives from this one.
  virtual void WriteRegistroD100(const LineContext& ctx);
  // Gets its D100 as an argument, because writing goes through the whole list and cannot rely on
  // the last document as the New functions do.
  virtual void WriteRegistroD190(const TRegistroD100& d100, const LineContext& ctx);

 private:
  void WritePassengers(const LineContext& ctx);
  void WriteCommunication(const LineContext& ctx);
  void WriteInvoices(const LineContext& ctx);
  // Passenger, communication and electronic-invoice children test no
  // parent: an empty level fails with its list's index error.
  TRegistroD355& LastD355() { return LastItem(LastItem(d001_->RegistroD350).RegistroD355); }
  std::unique_ptr<TRegistroD001> d001_;
};
// One chain of parents: G110, then G125, then G126 and G130 side by side, then G140 under G130.
// The component skips the block when the period begins before the gate in WriteBloco_G.
class TBloco_G : public TBlocoFiscal {
 public:
  TBloco_G() { LimpaRegistros(); }
  TRegistroG001* RegistroG001New() { return g001_.get(); }
  TRegistroG110* RegistroG110New() { return g001_->RegistroG110.New(); }
  TRegistroG125* RegistroG125New() { return LastParent(g001_->RegistroG110, "G125").RegistroG125.New(); }
  TRegistroG126* RegistroG126New() { return LastG125("G126").RegistroG126.New(); }
  TRegistroG130* RegistroG130New() { return LastG125("G130").RegistroG130.New(); }
  // Tests the G130 level only. With no G130, LastParent raises for G140; with no G125 or G110,
  // LastItem fails first with the index error.
  TRegistroG140* RegistroG140New() {
    return LastParent(LastItem(LastItem(g001_->RegistroG110).RegistroG125).RegistroG130, "G140").RegistroG140.New();
  }
  const TRegistroG001& RegistroG001() const { return *g001_; }
  // The closing register as the block's line count gives it.
  TRegistroG990 RegistroG990() const { return {QtdLin()}; }
  QUINVO_SPED_CONTADOR(G110) QUINVO_SPED_CONTADOR(G125) QUINVO_SPED_CONTADOR(G126) QUINVO_SPED_CONTADOR(G130)
  QUINVO_SPED_CONTADOR(G140)
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return g001_->IND_MOV; }
  void WriteRegistroG001() { WriteRegistroX001(); }
  void WriteRegistroG990() { WriteRegistroX990(); }
  void WriteRegistroX001() override;
  void WriteRegistroX990() override { WriteClose(TRegistroG990::Rows()); }
  void Entries(std::vector<Entry9900>& out) const override {
    // The same five codes the counters above cover, each parent before its children.
    AppendEntries(out, {"G110", "G125", "G126", "G130", "G140"});
  }
  const char* Letra() const override { return "G"; }

 private:
  // The G125 level is tested; a missing G110 above it fails with its
  // list's index error.
  TRegistroG125& LastG125(const char* child) { return LastParent(LastItem(g001_->RegistroG110).RegistroG125, child); }
  std::unique_ptr<TRegistroG001> g001_;
};
// Comes last before block 9, so WriteBloco_9 tests the Gravado flag of this block alone to know
// whether the chain before it is done. Its letter is a digit, which makes its register codes
// purely numeric.
class TBloco_1 : public TBlocoFiscal {
 public:
  TBloco_1() { LimpaRegistros(); }
  TRegistro1001* Registro1001New() { return r_.get(); }
  // From here to 1980 each function appends to a list directly below 1001, so no parent has to
  // exist and the calls may come in any order.
  TRegistro1010* Registro1010New() { return r_->Registro1010.New(); }
  TRegistro1100* Registro1100New() { return r_->Registro1100.New(); }
  TRegistro1200* Registro1200New() { return r_->Registro1200.New(); }
  TRegistro1250* Registro1250New() { return r_->Registro1250.New(); }
  TRegistro1300* Registro1300New() { return r_->Registro1300.New(); }
  TRegistro1350* Registro1350New() { return r_->Registro1350.New(); }
  TRegistro1390* Registro1390New() { return r_->Registro1390.New(); }
  TRegistro1400* Registro1400New() { return r_->Registro1400.New(); }
  TRegistro1500* Registro1500New() { return r_->Registro1500.New(); }
  TRegistro1600* Registro1600New() { return r_->Registro1600.New(); }
  TRegistro1601* Registro1601New() { return r_->Registro1601.New(); }
  TRegistro1700* Registro1700New() { return r_->Registro1700.New(); }
  TRegistro1800* Registro1800New() { return r_->Registro1800.New(); }
  TRegistro1900* Registro1900New() { return r_->Registro1900.New(); }
  TRegistro1960* Registro1960New() { return r_->Registro1960.New(); }
  TRegistro1970* Registro1970New() { return r_->Registro1970.New(); }
  TRegistro1980* Registro1980New() { return r_->Registro1980.New(); }
  TRegistro1105* Registro1105New() { return LastParent(r_->Registro1100, "1105").Registro1105.New(); }
  // The test covers 1105 only; without a 1100 LastItem fails before LastParent is reached.
  TRegistro1110* Registro1110New() { return LastParent(LastItem(r_->Registro1100).Registro1105, "1110").Registro1110.New(); }
  TRegistro1210* Registro1210New() { return LastParent(r_->Registro1200, "1210").Registro1210.New(); }
  TRegistro1255* Registro1255New() { return LastParent(r_->Registro1250, "1255").Registro1255.New(); }
  TRegistro1310* Registro1310New() { return LastParent(r_->Registro1300, "1310").Registro1310.New(); }
  TRegistro1320* Registro1320New() { return LastParent(LastItem(r_->Registro1300).Registro1310, "1320").Registro1320.New(); }
  TRegistro1360* Registro1360New() { return LastParent(r_->Registro1350, "1360").Registro1360.New(); }
  TRegistro1370* Registro1370New() { return LastParent(r_->Registro1350, "1370").Registro1370.New(); }
  TRegistro1391* Registro1391New() { return LastParent(r_->Registro1390, "1391").Registro1391.New(); }
  TRegistro1510* Registro1510New() { return LastParent(r_->Registro1500, "1510").Registro1510.New(); }
  TRegistro1710* Registro1710New() { return LastParent(r_->Registro1700, "1710").Registro1710.New(); }
  TRegistro1910* Registro1910New() { return LastParent(r_->Registro1900, "1910").Registro1910.New(); }
  // From 1920 down the look-ups are unchecked, whereas 1910 above tests for its 1900. A missing
  // level shows up here as an index error, whichever level it is.
  TRegistro1920* Registro1920New() { return Last1910().Registro1920.New(); }
  TRegistro1921* Registro1921New() { return Last1920().Registro1921.New(); }
  // 1922 and 1923 follow the last 1921, while 1925 and 1926 go one level higher, to the last 1920,
  // and may be added with no 1921 present.
  TRegistro1922* Registro1922New() { return LastItem(Last1920().Registro1921).Registro1922.New(); }
  TRegistro1923* Registro1923New() { return LastItem(Last1920().Registro1921).Registro1923.New(); }
  TRegistro1925* Registro1925New() { return Last1920().Registro1925.New(); }
  TRegistro1926* Registro1926New() { return Last1920().Registro1926.New(); }
  TRegistro1975* Registro1975New() { return LastParent(r_->Registro1970, "1975").Registro1975.New(); }
  const TRegistro1001& Registro1001() const { return *r_; }
  // Built from the line count on each call, so a copy kept by the caller goes out of date as more
  // lines are written.
  TRegistro1990 Registro1990() const { return {QtdLin()}; }
  // The argument is a bare number, so the macro has to join it to other letters: a name cannot
  // begin with a digit.
  QUINVO_SPED_CONTADOR(1010) QUINVO_SPED_CONTADOR(1100) QUINVO_SPED_CONTADOR(1105) QUINVO_SPED_CONTADOR(1110)
  QUINVO_SPED_CONTADOR(1200) QUINVO_SPED_CONTADOR(1210) QUINVO_SPED_CONTADOR(1250) QUINVO_SPED_CONTADOR(1255)
  QUINVO_SPED_CONTADOR(1300) QUINVO_SPED_CONTADOR(1310) QUINVO_SPED_CONTADOR(1320) QUINVO_SPED_CONTADOR(1350)
  QUINVO_SPED_CONTADOR(1360) QUINVO_SPED_CONTADOR(1370) QUINVO_SPED_CONTADOR(1390) QUINVO_SPED_CONTADOR(1391)
  QUINVO_SPED_CONTADOR(1400) QUINVO_SPED_CONTADOR(1500) QUINVO_SPED_CONTADOR(1510) QUINVO_SPED_CONTADOR(1600)
  QUINVO_SPED_CONTADOR(1601) QUINVO_SPED_CONTADOR(1700) QUINVO_SPED_CONTADOR(1710) QUINVO_SPED_CONTADOR(1800)
  QUINVO_SPED_CONTADOR(1900) QUINVO_SPED_CONTADOR(1910) QUINVO_SPED_CONTADOR(1920) QUINVO_SPED_CONTADOR(1921)
  QUINVO_SPED_CONTADOR(1922) QUINVO_SPED_CONTADOR(1923) QUINVO_SPED_CONTADOR(1925) QUINVO_SPED_CONTADOR(1926)
  QUINVO_SPED_CONTADOR(1960) QUINVO_SPED_CONTADOR(1970) QUINVO_SPED_CONTADOR(1975) QUINVO_SPED_CONTADOR(1980)
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return r_->IND_MOV; }
  void WriteRegistro1001() { WriteRegistroX001(); }
  void WriteRegistro1990() { WriteRegistroX990(); }
  void WriteRegistroX001() override;
  void WriteRegistroX990() override { WriteClose(TRegistro1990::Rows()); }
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "1"; }

 private:
  // The levels the 1920 family walks down are not tested by the parent rule.
  TRegistro1910& Last1910() { return LastItem(LastItem(r_->Registro1900).Registro1910); }
  TRegistro1920& Last1920() { return LastItem(Last1910().Registro1920); }
  std::unique_ptr<TRegistro1001> r_;
};

// Four families side by side, rooted at E100, E200, E300 and E500. WriteBloco_E passes no gate
// date, so the block is written whatever the period, and its opening and closing codes enter block
// 9 even when it has no data.
class TBloco_E : public TBlocoFiscal {
 public:
  TBloco_E() { LimpaRegistros(); }
  TRegistroE001* RegistroE001New() { return e001_.get(); }
  TRegistroE100* RegistroE100New() { return e001_->RegistroE100.New(); }
  TRegistroE110* RegistroE110New();
  TRegistroE111* RegistroE111New();
  TRegistroE112* RegistroE112New();
  TRegistroE113* RegistroE113New();
  TRegistroE115* RegistroE115New();
  TRegistroE116* RegistroE116New();
  TRegistroE200* RegistroE200New() { return e001_->RegistroE200.New(); }
  TRegistroE210* RegistroE210New();
  TRegistroE220* RegistroE220New();
  TRegistroE230* RegistroE230New();
  TRegistroE240* RegistroE240New();
  TRegistroE250* RegistroE250New();
  TRegistroE300* RegistroE300New() { return e001_->RegistroE300.New(); }
  TRegistroE310* RegistroE310New();
  TRegistroE311* RegistroE311New();
  TRegistroE312* RegistroE312New();
  TRegistroE313* RegistroE313New();
  TRegistroE316* RegistroE316New();
  TRegistroE500* RegistroE500New() { return e001_->RegistroE500.New(); }
  TRegistroE510* RegistroE510New();
  TRegistroE520* RegistroE520New();
  TRegistroE530* RegistroE530New();
  TRegistroE531* RegistroE531New();
  const TRegistroE001& RegistroE001() const { return *e001_; }
  TRegistroE990 RegistroE990() const { return {QtdLin()}; }
  QUINVO_SPED_CONTADOR(E100) QUINVO_SPED_CONTADOR(E110) QUINVO_SPED_CONTADOR(E111) QUINVO_SPED_CONTADOR(E112)
  QUINVO_SPED_CONTADOR(E113) QUINVO_SPED_CONTADOR(E115) QUINVO_SPED_CONTADOR(E116) QUINVO_SPED_CONTADOR(E200)
  QUINVO_SPED_CONTADOR(E210) QUINVO_SPED_CONTADOR(E220) QUINVO_SPED_CONTADOR(E230) QUINVO_SPED_CONTADOR(E240)
  QUINVO_SPED_CONTADOR(E250) QUINVO_SPED_CONTADOR(E300) QUINVO_SPED_CONTADOR(E310) QUINVO_SPED_CONTADOR(E311)
  QUINVO_SPED_CONTADOR(E312) QUINVO_SPED_CONTADOR(E313) QUINVO_SPED_CONTADOR(E316) QUINVO_SPED_CONTADOR(E500)
  QUINVO_SPED_CONTADOR(E510) QUINVO_SPED_CONTADOR(E520) QUINVO_SPED_CONTADOR(E530) QUINVO_SPED_CONTADOR(E531)
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return e001_->IND_MOV; }
  void WriteRegistroE001() { WriteRegistroX001(); }
  void WriteRegistroE990() { WriteRegistroX990(); }
  void WriteRegistroX001() override;
  // More than the plain WriteClose of blocks B, D, G and 1, since the E990 hooks surround this
  // line.
  void WriteRegistroX990() override;
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "E"; }
  // Hooks around the E990 line (the component's EventsBloco_E sets them too).
  TWriteRegistroEvent OnBeforeWriteRegistroE990, OnWriteRegistroE990, OnAfterWriteRegistroE990;

 private:
  // The six Last functions return references, so callers have no null to test and a missing parent
  // can only end in an exception. The argument is the code of the child being added.
  TRegistroE111& LastE111(const char* child);
  TRegistroE210& LastE210(const char* child);
  TRegistroE220& LastE220(const char* child);
  TRegistroE310& LastE310(const char* child);
  TRegistroE311& LastE311(const char* child);
  TRegistroE520& LastE520(const char* child);
  std::unique_ptr<TRegistroE001> e001_;
};

// H005 lies below H001, and H011, H020 and H030 are siblings under the H010 that LastH010 finds.
// No gate date applies to this block.
class TBloco_H : public TBlocoFiscal {
 public:
  TBloco_H() { LimpaRegistros(); }
  TRegistroH001* RegistroH001New() { return h001_.get(); }
  TRegistroH005* RegistroH005New() { return h001_->RegistroH005.New(); }
  TRegistroH010* RegistroH010New();
  // LastH010 returns a pointer that is followed at once, so it must raise when there is no H010;
  // the code passed says which child was asked for.
  TRegistroH011* RegistroH011New() { return LastH010("H011")->RegistroH011.New(); }
  TRegistroH020* RegistroH020New() { return LastH010("H020")->RegistroH020.New(); }
  TRegistroH030* RegistroH030New() { return LastH010("H030")->RegistroH030.New(); }
  void LimpaRegistros() override;
  TFiscIndMov IndMov() const override { return h001_->IND_MOV; }
  void WriteRegistroX001() override;
  void WriteRegistroX990() override;
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "H"; }

 private:
  TRegistroH010* LastH010(const char* child);
  std::unique_ptr<TRegistroH001> h001_;
};

// K010 is a single register and K100 a list of periods; the other records hang below a K100, so
// one must be added first. The component skips the block when the period begins before the gate in
// WriteBloco_K: a run starting in 2015 writes no K line, one starting in 2016 does.
class TBloco_K : public TBlocoFiscal {
 public:
  TBloco_K() { LimpaRegistros(); }
  TRegistroK001* RegistroK001New() { return k001_.get(); }
  // The address of the register embedded in K001: nothing is appended, and repeated calls edit the
  // same one.
  TRegistroK010* RegistroK010New() { return &k001_->RegistroK010; }
  TRegistroK100* RegistroK100New() { return k001_->RegistroK100.New(); }
  // The functions from K200 to K300 append to the last K100, which is tested with the child's
  // code. Once a second K100 exists, they can no longer add to the first.
  TRegistroK200* RegistroK200New() { return LastK100("K200").RegistroK200.New(); }
  TRegistroK210* RegistroK210New() { return LastK100("K210").RegistroK210.New(); }
  TRegistroK220* RegistroK220New() { return LastK100("K220").RegistroK220.New(); }
  TRegistroK230* RegistroK230New() { return LastK100("K230").RegistroK230.New(); }
  TRegistroK250* RegistroK250New() { return LastK100("K250").RegistroK250.New(); }
  TRegistroK260* RegistroK260New() { return LastK100("K260").RegistroK260.New(); }
  TRegistroK270* RegistroK270New() { return LastK100("K270").RegistroK270.New(); }
  TRegistroK280* RegistroK280New() { return LastK100("K280").RegistroK280.New(); }
  TRegistroK290* RegistroK290New() { return LastK100("K290").RegistroK290.New(); }
  TRegistroK300* RegistroK300New() { return LastK100("K300").RegistroK300.New(); }
  // The tested level is K210, not K100. With a K100 but no K210, LastParent raises for K215; with
  // no K100 at all, AnyK100 fails first with the index error.
  TRegistroK215* RegistroK215New() { return LastParent(AnyK100().RegistroK210, "K215").RegistroK215.New(); }
  TRegistroK235* RegistroK235New() { return LastParent(AnyK100().RegistroK230, "K235").RegistroK235.New(); }
  TRegistroK255* RegistroK255New() { return LastParent(AnyK100().RegistroK250, "K255").RegistroK255.New(); }
  TRegistroK265* RegistroK265New() { return LastParent(AnyK100().RegistroK260, "K265").RegistroK265.New(); }
  TRegistroK275* RegistroK275New() { return LastParent(AnyK100().RegistroK270, "K275").RegistroK275.New(); }
  // K291 and K292 are two lists under the same K290, as K301 and K302 are under K300. The four
  // share their fields but are separate types.
  TRegistroK291* RegistroK291New() { return LastParent(AnyK100().RegistroK290, "K291").RegistroK291.New(); }
  TRegistroK292* RegistroK292New() { return LastParent(AnyK100().RegistroK290, "K292").RegistroK292.New(); }
  TRegistroK301* RegistroK301New() { return LastParent(AnyK100().RegistroK300, "K301").RegistroK301.New(); }
  TRegistroK302* RegistroK302New() { return LastParent(AnyK100().RegistroK300, "K302").RegistroK302.New(); }
  const TRegistroK001& RegistroK001() const { return *k001_; }
  TRegistroK990 RegistroK990() const { return {QtdLin()}; }
  QUINVO_SPED_CONTADOR(K100) QUINVO_SPED_CONTADOR(K200) QUINVO_SPED_CONTADOR(K210) QUINVO_SPED_CONTADOR(K215)
  QUINVO_SPED_CONTADOR(K220) QUINVO_SPED_CONTADOR(K230) QUINVO_SPED_CONTADOR(K235) QUINVO_SPED_CONTADOR(K250)
  QUINVO_SPED_CONTADOR(K255) QUINVO_SPED_CONTADOR(K260) QUINVO_SPED_CONTADOR(K265) QUINVO_SPED_CONTADOR(K270)
  QUINVO_SPED_CONTADOR(K275) QUINVO_SPED_CONTADOR(K280) QUINVO_SPED_CONTADOR(K290) QUINVO_SPED_CONTADOR(K291)
  QUINVO_SPED_CONTADOR(K292) QUINVO_SPED_CONTADOR(K300) QUINVO_SPED_CONTADOR(K301) QUINVO_SPED_CONTADOR(K302)
  void LimpaRegistros() override;
  bool LeiauteRestrito() const;
  TFiscIndMov IndMov() const override { return k001_->IND_MOV; }
  void WriteRegistroK001() { WriteRegistroX001(); }
  void WriteRegistroK990() { WriteRegistroX990(); }
  void WriteRegistroX001() override;
  void WriteRegistroX990() override;
  void Entries(std::vector<Entry9900>& out) const override;
  const char* Letra() const override { return "K"; }

 private:
  // Returns a reference because the callers append to a list inside it; with a copy the new
  // register would be lost.
  TRegistroK100& LastK100(const char* child) { return LastParent(k001_->RegistroK100, child); }
  // The K100 above a tested second level: without one, the list's index error.
  TRegistroK100& AnyK100() { return LastItem(k001_->RegistroK100); }
  // Gives an answer even if nobody filled in K010, since that register is part of K001 and starts
  // as itlSimplificado.
  TFiscIndTipoLeiaute LeiauteK010() const { return k001_->RegistroK010.IND_TIPO_LEIAUTE; }
  void WriteRegistroK100(const TRegistroK100& k100, const LineContext& ctx, bool restrito);
  std::unique_ptr<TRegistroK001> k001_;
};

// Derives from TBlocoSped directly and has no IndMov, Letra or Entries, so WriteFrame and
// CloseBlock cannot take it and it adds its own codes. Its 9900 list fills up while the other
// blocks are written, so it is emptied when a run opens and must not be emptied in between.
class TBloco_9 : public TBlocoSped {
 public:
  TBloco_9() { LimpaRegistros(); }
  TRegistro9001 Registro9001;
  // The lines come out in the order the entries were added, which follows the order in which the
  // blocks were written.
  TRegistro9900List Registro9900;
  TRegistro9990 Registro9990;
  TRegistro9999 Registro9999;
  void AddEntry(const std::string& codigo, int n);
  void LimpaRegistros() override;
  // Writes 9001, the 9900 list, 9990 and 9999 (the file's line count given
  // the lines of every other block).
  void WriteBloco(int linhas_outros_blocos);
};

// A hook a form sets on the component: kept here and given to the block
// writer under the same name (the last one set, here or on the writer, is the
// one that fires).
#define QUINVO_SPED_HOLDER_EVENT(Name)                                         \
 public:                                                                        \
  const TWriteRegistroEvent& Name() const { return Name##_; }                   \
  void Set##Name(TWriteRegistroEvent e) {                                       \
    Name##_ = e;                                                                \
    bloco_.Name = std::move(e);                                                 \
  }                                                                             \
                                                                                \
 private:                                                                       \
  TWriteRegistroEvent Name##_;

// Setting a hook here stores one copy in the holder and puts another in the writer. The writer
// fires its own copy, so after a change made directly on Bloco_0 the getter here still shows the
// older hook.
class TEventsBloco_0 {
 public:
  explicit TEventsBloco_0(TBloco_0& b) : bloco_(b) {}
  // The name must be that of a member of the block, since the setter assigns bloco_.Name. Each use
  // opens a public part and ends in a private one, so the uses can follow one another.
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistro0000)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistro0000)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistro0000)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistro0200)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistro0200)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistro0200)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistro0206)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistro0206)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistro0206)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistro0500)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistro0500)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistro0500)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistro0600)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistro0600)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistro0600)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistro0990)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistro0990)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistro0990)

 private:
  // A reference, so the holder cannot be assigned to and the block must outlive it.
  TBloco_0& bloco_;
};

// The same scheme as for block 0, with the D100, D110 and D510 hooks. Unlike EventsBloco_C, a
// later change has to go through the setter again, because the writer does not look back here.
class TEventsBloco_D {
 public:
  explicit TEventsBloco_D(TBloco_D& b) : bloco_(b) {}
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistroD100)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistroD100)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistroD100)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistroD110)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistroD110)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistroD110)
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistroD510)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistroD510)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistroD510)

 private:
  TBloco_D& bloco_;
};

class TEventsBloco_E {
 public:
  explicit TEventsBloco_E(TBloco_E& b) : bloco_(b) {}
  QUINVO_SPED_HOLDER_EVENT(OnBeforeWriteRegistroE990)
  QUINVO_SPED_HOLDER_EVENT(OnWriteRegistroE990)
  QUINVO_SPED_HOLDER_EVENT(OnAfterWriteRegistroE990)

 private:
  TBloco_E& bloco_;
};

#undef QUINVO_SPED_HOLDER_EVENT

// Set the period, folder and name, fill the registers and call SaveFileTXT; or call IniciaGeracao,
// then the WriteBloco_ steps, and close with CancelaGeracao, which resets the component after
// block 9 as well. The end of a run empties the registers but keeps the dates, the folder and the
// file name for the next one.
class TFiscSPEDFiscal {
 public:
  TFiscSPEDFiscal();
  // Removes the temporary file of a run that was opened and never finished; the target is not
  // touched.
  ~TFiscSPEDFiscal();

  const Date& DT_INI() const { return dt_ini_; }
  const Date& DT_FIN() const { return dt_fin_; }
  // Copies the date into all ten blocks and into 0000. Changing DT_INI on a single block instead
  // would leave the gates in WriteFrame on the old date.
  void SetDT_INI(const Date& d);
  void SetDT_FIN(const Date& d);
  const std::string& Path() const { return path_; }
  // Raises on a blank value and adds a missing trailing slash, so Path() may differ from what was
  // passed: /srv/out becomes /srv/out/.
  void SetPath(const std::string& v);
  const std::string& Arquivo() const { return arquivo_; }
  // Accepts a bare name or a name with a folder. A blank name gets through here and is refused
  // only in IniciaGeracao.
  void SetArquivo(const std::string& v);
  int LinhasBuffer() const { return linhas_buffer_; }
  // Negative values become 0, so -5 is stored as 0. The blocks receive the number in
  // IniciaGeracao, so a change made during a run waits for the next one.
  void SetLinhasBuffer(int v) { linhas_buffer_ = v < 0 ? 0 : v; }
  // This setter and the next three keep nothing in the component and write straight into the ten
  // blocks, so they have no getter here. The constructor calls all four for the starting values.
  void SetDelimitador(const std::string& v);
  void SetCurMascara(const std::string& v);
  void SetTrimString(bool v);
  void SetReplaceDelimitador(bool v);
  // The component keeps a copy too, because IniciaGeracao reports its date checks through it and
  // not through a block.
  void SetOnError(TErrorEvent e);

  TBloco_0 Bloco_0;
  TBloco_B Bloco_B;
  TBloco_C Bloco_C;
  TBloco_D Bloco_D;
  TBloco_E Bloco_E;
  TBloco_G Bloco_G;
  TBloco_H Bloco_H;
  TBloco_K Bloco_K;
  TBloco_1 Bloco_1;
  TBloco_9 Bloco_9;

  // The component's own line list (the blocks keep theirs): emptied when a
  // run opens and when it ends.
  std::vector<std::string> Conteudo;

  // The hook holders (a form sets its handlers here).
  TEventsBloco_0 EventsBloco_0{Bloco_0};
  TEventsBloco_B EventsBloco_B;
  // Bloco_C keeps the address of this member and of the next, so a handler assigned between two
  // slices already applies to the second.
  TEventsBloco_C EventsBloco_C;
  TChecksBloco_C ChecksBloco_C;
  TEventsBloco_D EventsBloco_D{Bloco_D};
  TEventsBloco_E EventsBloco_E{Bloco_E};

  // A copy would have blocks pointing at the other object's Bloco_0 and hook structs, and two
  // destructors removing the same temporary file. Declaring these also rules out an implicit move.
  TFiscSPEDFiscal(const TFiscSPEDFiscal&) = delete;
  TFiscSPEDFiscal& operator=(const TFiscSPEDFiscal&) = delete;

  // Does nothing if a run is already open, so a caller may open the run, write block C in slices
  // and still finish with SaveFileTXT.
  void IniciaGeracao();
  void WriteBloco_0();
  void WriteBloco_B();
  // With false it writes the documents added so far and leaves the block open. For 2500 documents
  // filled 1000 at a time: two calls with false, then the last 500 with true.
  void WriteBloco_C(bool FechaBloco);
  void WriteBloco_D();
  void WriteBloco_E();
  void WriteBloco_G();
  void WriteBloco_H();
  void WriteBloco_K();
  void WriteBloco_1();
  // Writes the earlier blocks first if they are still to be written, then swaps the file in and
  // raises if the swap fails. The run stays marked as open until EndRun.
  void WriteBloco_9();
  // Passes an exception on only after the registers are emptied and the temporary file is dropped.
  void SaveFileTXT();
  // Discards the temporary file and the filled registers. An existing target stays as it was
  // unless block 9 had already replaced it.
  void CancelaGeracao();
  bool Inicializado() const { return inicializado_; }

 private:
  // Lists the blocks in file order. IniciaGeracao casts each pointer back to TBlocoSped to reach
  // SetQtdLin, so an object of another kind must not be added.
  std::vector<TFiscSPED*> AllBlocks();
  // For blocks written in one step. Block C has its own sequence because of the slices, and block
  // 0 because of the extra 0000 line.
  void WriteFrame(TBlocoFiscal& b, const Date& gate);
  void CloseBlock(TBlocoFiscal& b);
  void EndRun();
  void DropTemporary();

  // Not valid until set, which is what IniciaGeracao tests.
  Date dt_ini_, dt_fin_;
  std::string path_, arquivo_;
  int linhas_buffer_ = 1000;
  // Goes up only at the end of IniciaGeracao and down only in EndRun.
  bool inicializado_ = false;
  TErrorEvent on_error_;
  // Empty means there is no temporary file to remove. It is set when a run opens and cleared when
  // the file is swapped in or dropped.
  std::filesystem::path temporary_;
};

}  // namespace quinvo::sped::fiscal
