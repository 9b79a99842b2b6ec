/*
 * Writes the inventory block. A new H010, like a child that looks up its parent through LastH010,
 * hangs on the last parent added, so the caller builds the tree from the top down. Writing walks
 * that tree in the same order and counts lines and registers as it goes; the layout version and
 * the period start decide which children come out.
 */
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// Position in the enumeration, counted from zero to compare with CodVer: vlVersao104 gives 4.
constexpr int Ver(TFiscVersaoLeiauteSPEDFiscal v) { return static_cast<int>(v); }

template <class List>
int Size(const List& l) {
  return static_cast<int>(l.Count());
}

}  // namespace

// ---- H ----

void TBloco_H::LimpaRegistros() { Renew(h001_); }

TRegistroH010* TBloco_H::RegistroH010New() {
  TRegistroH005* p = h001_->RegistroH005.Last();
  if (!p) throw Exception(ParentMsg("H010", "H005"));
  return p->RegistroH010.New();
}

// A missing H005 and an H005 without items end in the same error, which names the child the caller
// wanted to add.
TRegistroH010* TBloco_H::LastH010(const char* child) {
  TRegistroH005* p = h001_->RegistroH005.Last();
  TRegistroH010* i = p ? p->RegistroH010.Last() : nullptr;
  if (!i) throw Exception(ParentMsg(child, "H010"));
  return i;
}

void TBloco_H::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  Add(BuildLine(*this, TRegistroH001::Rows(), h001_->Values(), ctx), true);
  // With imSemDados only the opening line goes out, even if the lists hold registers.
  if (h001_->IND_MOV == TFiscIndMov::imComDados) {
    const bool v104 = ctx.CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao104);
    const bool from2012 = !(DT_INI < Date{2012, 7, 1});
    // Without a block 0 attached the profile counts as not D, and no reason is added.
    const bool perfilD = Bloco_0 && Bloco_0->Registro0000().IND_PERFIL == TFiscIndPerfil::pfPerfilD;
    for (const auto& h005 : h001_->RegistroH005) {
      std::string line = BuildLine(*this, TRegistroH005::Rows(), h005->Values(), ctx);
      if (!v104 && perfilD) line += LFill("05");  // older layouts: fixed reason for profile D
      Add(line, true);
      for (const auto& h010 : h005->RegistroH010) {
        Add(BuildLine(*this, TRegistroH010::Rows(), h010->Values(), ctx), true);
        if (from2012) {
          for (const auto& c : h010->RegistroH011) WriteReg(*c, ctx);
          AddCount("H011", Size(h010->RegistroH011));
        }
        // Needs both tests: a period from January 2012 has version 104 but starts before July.
        // Children left out are left out of the counts as well.
        if (from2012 && v104) {
          for (const auto& c : h010->RegistroH020) WriteReg(*c, ctx);
          for (const auto& c : h010->RegistroH030) WriteReg(*c, ctx);
          AddCount("H020", Size(h010->RegistroH020));
          AddCount("H030", Size(h010->RegistroH030));
        }
        SetQtdLin(QtdLin() + 1);
      }
      AddCount("H010", Size(h005->RegistroH010));
      SetQtdLin(QtdLin() + 1);
    }
    AddCount("H005", Size(h001_->RegistroH005));
  }
  SetQtdLin(QtdLin() + 1);
}

void TBloco_H::WriteRegistroX990() { WriteClose(TRegistroH990::Rows()); }

void TBloco_H::Entries(std::vector<Entry9900>& out) const {
  AppendEntries(out, {"H005", "H010", "H011", "H020", "H030"});
}

}  // namespace quinvo::sped::fiscal
