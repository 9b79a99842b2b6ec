// Block C of the ICMS/IPI file: consumer invoices (C300, C350), fiscal
// printers (C400, C495), utility bills (C500) and their consolidation
// (C600). Each top-level list is emptied once written, so a block written in
// slices writes each register once.
#include <algorithm>
#include <cctype>

#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

// Indexed by the integer value of TFiscIndPerfil, so the order must follow that enum and a value
// passed in must lie between 0 and 4.
constexpr const char* kPerfilNome[] = {"PerfilA", "PerfilB", "PerfilC", "PerfilD", ""};

// "O RegistroC300, não deve ser gerado em movimentações de saída, no PerfilA, ..."
std::string SaidaMsg(const char* codigo, TFiscIndPerfil p) {
  // The code is joined into the format text and the profile name fills the %s. Callers pass the
  // profile they have just tested, so the message names the taxpayer's own.
  return FormatMsg(std::string("O Registro") + codigo +
                       ", não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08",
                   {kPerfilNome[static_cast<int>(p)]});
}
// The same for entries and exits (the blank before the comma is the text's).
std::string EntradaSaidaMsg(const char* codigo, TFiscIndPerfil p) {
  return FormatMsg(std::string("O Registro") + codigo +
                       ", não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08",
                   {kPerfilNome[static_cast<int>(p)]});
}

std::string Upper(std::string s) {
  // The character is taken as unsigned char because toupper is undefined for negative values,
  // which accented bytes can give where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The message in WriteUtilities spells out the same codes in brackets, so a change here has to be
// made there as well.
constexpr const char* kModelosC500[] = {"06", "28", "29", "66", "76"};

}  // namespace

// Without block 0 the answer is pfNenhum, which matches none of the profiles tested below, so the
// profile messages stay silent.
TFiscIndPerfil TBloco_C::Perfil() const {
  return Bloco_0 ? Bloco_0->Registro0000().IND_PERFIL : TFiscIndPerfil::pfNenhum;
}

// Hangs the new C321 from the last C320 of the last C300, so registers must be added parent first.
// The C300 is tested here, and the C320 level is left to LastParent. After WriteConsumer has
// emptied the list, a new C300 is needed before this can succeed.
TRegistroC321* TBloco_C::RegistroC321New() {
  TRegistroC300* c300 = c001_->RegistroC300.Last();
  if (!c300)
    throw Exception("O registro C321 deve ser filho de um registro C320 filho de um registro C300, e não existe "
                    "nenhum C300 pai!");
  return LastParent(c300->RegistroC320, "C321").RegistroC321.New();
}

// Goes one level deeper than RegistroC321New, through the last C300, its last C320 and the last
// C321 of that one. Each level is resolved separately so that the message can name the parent that
// is absent. A C330 cannot be attached to an earlier C321 once a newer one has been added.
TRegistroC330* TBloco_C::RegistroC330New() {
  TRegistroC300* c300 = c001_->RegistroC300.Last();
  if (!c300)
    throw Exception("O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho de um "
                    "registro C300, e não existe nenhum C300 pai!");
  TRegistroC320* c320 = c300->RegistroC320.Last();
  if (!c320)
    throw Exception("O registro C330 deve ser filho do registro C321 filho de um registro C320, e não existe nenhum "
                    "C320 pai!");
  return LastParent(c320->RegistroC321, "C330").RegistroC330.New();
}

void TBloco_C::WriteConsumer(const LineContext& ctx) {
  TRegistroC001& c001 = *c001_;
  const TFiscIndPerfil perfil = Perfil();
  // Each check once per list that has registers; they only report.
  auto profile = [&](bool has, TFiscIndPerfil p, const char* codigo, auto msg) {
    // The message is built on a match alone, and its maker is passed in so that one lambda can
    // serve any wording with the same parameters.
    if (has && perfil == p) Check(false, msg(codigo, p));
  };
  profile(!c001.RegistroC300.Empty(), TFiscIndPerfil::pfPerfilA, "C300", SaidaMsg);
  WriteTree(c001.RegistroC300, ctx, [&](const TRegistroC300& c300) {
    // Stands inside the lambda of C300, so it is tested again for each C300 and a file with three
    // such parents can report three times.
    profile(!c300.RegistroC310.Empty(), TFiscIndPerfil::pfPerfilA, "C310", SaidaMsg);
    WriteTree(c300.RegistroC310, ctx);
    profile(!c300.RegistroC320.Empty(), TFiscIndPerfil::pfPerfilA, "C320", SaidaMsg);
    // The C320 group starts after the last C310, and each C321 is followed by its own C330 lines
    // before the next C321.
    WriteTree(c300.RegistroC320, ctx, [&](const TRegistroC320& c320) {
      profile(!c320.RegistroC321.Empty(), TFiscIndPerfil::pfPerfilA, "C321", SaidaMsg);
      WriteTree(c320.RegistroC321, ctx, [&](const TRegistroC321& c321) { WriteTree(c321.RegistroC330, ctx); });
    });
  });
  c001.RegistroC300.Clear();

  // The C350 family is tested against profile B, where the C300 family above is tested against
  // profile A.
  profile(!c001.RegistroC350.Empty(), TFiscIndPerfil::pfPerfilB, "C350", SaidaMsg);
  WriteTree(c001.RegistroC350, ctx, [&](const TRegistroC350& c350) {
    profile(!c350.RegistroC370.Empty(), TFiscIndPerfil::pfPerfilB, "C370", SaidaMsg);
    WriteTree(c350.RegistroC370, ctx, [&](const TRegistroC370& c370) { WriteTree(c370.RegistroC380, ctx); });
    profile(!c350.RegistroC390.Empty(), TFiscIndPerfil::pfPerfilB, "C390", SaidaMsg);
    WriteTree(c350.RegistroC390, ctx);
  });
  c001.RegistroC350.Clear();
}

void TBloco_C::WritePrinters(const LineContext& ctx) {
  const TEventsBloco_C& ev = Events();
  TRegistroC001& c001 = *c001_;
  const TFiscIndPerfil perfil = Perfil();
  const bool perfil_b = perfil == TFiscIndPerfil::pfPerfilB;
  // Receipt and counter numbers have nine digits from October 2013 on.
  const bool nove_digitos = !(ctx.DT_INI < Date{2013, 10, 1});
  WriteTree(c001.RegistroC400, ctx, [&](const TRegistroC400& c400) {
    // Looped by hand because the row layout depends on the date, so the C405 total is added after
    // the loop.
    for (const auto& z : c400.RegistroC405) {
      const TRegistroC405& c405 = *z;
      // A period starting on 30 September 2013 takes the older row table, one starting on 1
      // October 2013 the current one.
      if (nove_digitos) WriteReg(c405, ctx);
      else WriteLine(TRegistroC405Antigo::Rows(), TRegistroC405Antigo::Values(c405), ctx);
      WriteTree(c405.RegistroC410, ctx);
      WriteTree(c405.RegistroC420, ctx, [&](const TRegistroC420& c420) {
        if (!c420.RegistroC425.Empty() && perfil == TFiscIndPerfil::pfPerfilA)
          Check(false, FormatMsg("O RegistroC425, não é obrigatório no %s.", {"PerfilA"}));
        WriteTree(c420.RegistroC425, ctx, [&](const TRegistroC425& c425) {
          // Without block 0 there is no item list to compare with, and the check passes.
          Check(!Bloco_0 || Bloco_0->ItemExiste(c425.COD_ITEM),
                FormatMsg("(C-C425) ITENS: O código do item \"%s\" não existe no registro 0200!", {c425.COD_ITEM}));
          WriteTree(c425.RegistroC430, ctx);
        });
      });
      if (!c405.RegistroC460.Empty() && perfil_b) Check(false, SaidaMsg("C460", perfil));
      for (const auto& cupom : c405.RegistroC460) {
        const TRegistroC460& c460 = *cupom;
        // The same date switch as for C405. The line is built as text first, instead of written at
        // once, so that the handler can be given it before Add.
        std::string line = nove_digitos ? BuildLine(*this, TRegistroC460::Rows(), c460.Values(), ctx)
                                        : BuildLine(*this, TRegistroC460Antigo::Rows(),
                                                    TRegistroC460Antigo::Values(c460), ctx);
        if (ev.OnWriteRegistroC460) ev.OnWriteRegistroC460(line);
        Add(line, true);
        // Counted by hand because the line went straight to Add.
        SetQtdLin(QtdLin() + 1);
        // The items come before the references.
        if (!c460.RegistroC470.Empty() && perfil_b) Check(false, SaidaMsg("C470", perfil));
        WriteTreeHooked(c460.RegistroC470, ctx,
            TWriteEventsRef{ev.OnBeforeWriteRegistroC470, ev.OnWriteRegistroC470, ev.OnAfterWriteRegistroC470},
            [&](const TRegistroC470& c470) { WriteTree(c470.RegistroC480, ctx); });
        if (!c460.RegistroC465.Empty() && perfil_b) Check(false, SaidaMsg("C465", perfil));
        WriteTreeHooked(c460.RegistroC465, ctx,
            TWriteEventsRef{ev.OnBeforeWriteRegistroC465, ev.OnWriteRegistroC465, ev.OnAfterWriteRegistroC465},
            [](const auto&) {});
      }
      // Runs once per C405 with that register's receipts, so the C460 total grows over all of
      // them.
      AddCount("C460", static_cast<int>(c405.RegistroC460.Count()));
      WriteTree(c405.RegistroC490, ctx);
    }
    AddCount("C405", static_cast<int>(c400.RegistroC405.Count()));
  });
  c001.RegistroC400.Clear();

  // Reported when the period starts on or after 1 January 2014 and the UF is BA. Check's result is
  // not used, so the list still goes on to be written below.
  if (!c001.RegistroC495.Empty() && !(ctx.DT_INI < Date{2014, 1, 1}) && Bloco_0 &&
      Bloco_0->Registro0000().UF == "BA")
    Check(false,
          "A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem apresentar o "
          "registro C425.");
  WriteTree(c001.RegistroC495, ctx);
  c001.RegistroC495.Clear();
}

void TBloco_C::WriteUtilities(const LineContext& ctx) {
  const TEventsBloco_C& ev = Events();
  TRegistroC001& c001 = *c001_;
  const TFiscIndPerfil perfil = Perfil();
  const RowTable& rows = TRegistroC500::Rows();
  for (const auto& bill : c001.RegistroC500) {
    const TRegistroC500& r = *bill;
    const std::string modelo = Upper(r.COD_MOD);
    // The comparison uses the upper-cased model, while the message shows the code as it was
    // entered.
    Check(std::find_if(std::begin(kModelosC500), std::end(kModelosC500),
                       [&](const char* m) { return modelo == m; }) != std::end(kModelosC500),
          FormatMsg("Registro C500 : O código do modelo \"%s\" não está na lista de valores válidos \"%s\" !",
                    {r.COD_MOD, "[06, 28, 29, 66, 76]"}));
    Check(SpedValidarClasseConsumo(r.COD_MOD, r.COD_CONS),
          FormatMsg("Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores "
                    "válidos são \"%s\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela 4.4.2 "
                    "do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !",
                    {"[01, 02, 03, 04, 05, 06, 07, 08]"}));
    // FIN_DOCe and IND_DEST are overridden in this row and not in the register. Columns are found
    // by name through Index, so the code does not depend on their position.
    auto values = r.Values();
    // FIN_DOCe only for NF3e and NFCom; IND_DEST only on exits.
    values[rows.Index("FIN_DOCe")] =
        modelo == "66" || modelo == "76" ? FinalidadeEmissaoDocumentoEletronicoToStr(r.FIN_DOCe) : std::string();
    // The cast makes the variant hold an integer. An entry gets 0 in this column whatever IND_DEST
    // contains, and an exit gets its converted value.
    values[rows.Index("IND_DEST")] = static_cast<int64_t>(
        r.IND_OPER == TFiscIndOper::tpSaidaPrestacao ? IndicadorDestinatarioAcessanteToInt(r.IND_DEST) : 0);
    WriteLine(rows, values, ctx);
    // C510 is tested against profile B, once per bill that has items; the C600 family further down
    // is tested against profile A.
    if (!r.RegistroC510.Empty() && perfil == TFiscIndPerfil::pfPerfilB)
      Check(false, EntradaSaidaMsg("C510", perfil));
    WriteTreeHooked(r.RegistroC510, ctx,
        TWriteEventsRef{ev.OnBeforeWriteRegistroC510, ev.OnWriteRegistroC510, ev.OnAfterWriteRegistroC510},
        [](const auto&) {});
    // The children follow their own bill before the next C500 begins, each C590 with its C591 and
    // each C595 with its C597.
    WriteTree(r.RegistroC590, ctx, [&](const TRegistroC590& c590) { WriteTree(c590.RegistroC591, ctx); });
    WriteTree(r.RegistroC595, ctx, [&](const TRegistroC595& c595) { WriteTree(c595.RegistroC597, ctx); });
  }
  // The bills were written one by one with WriteLine, so their total is taken here, while the list
  // is still full.
  AddCount("C500", static_cast<int>(c001.RegistroC500.Count()));
  c001.RegistroC500.Clear();

  const bool perfil_a = perfil == TFiscIndPerfil::pfPerfilA;
  if (!c001.RegistroC600.Empty() && perfil_a) Check(false, EntradaSaidaMsg("C600", perfil));
  // Each list under a C600 is tested just before it is written, so a message can be repeated for
  // every C600 that holds such a list.
  WriteTree(c001.RegistroC600, ctx, [&](const TRegistroC600& c600) {
    if (!c600.RegistroC601.Empty() && perfil_a) Check(false, EntradaSaidaMsg("C601", perfil));
    WriteTree(c600.RegistroC601, ctx);
    if (!c600.RegistroC610.Empty() && perfil_a) Check(false, EntradaSaidaMsg("C610", perfil));
    WriteTree(c600.RegistroC610, ctx);
    if (!c600.RegistroC690.Empty() && perfil_a) Check(false, EntradaSaidaMsg("C690", perfil));
    WriteTree(c600.RegistroC690, ctx);
  });
  // Emptied last, after parents and children are out, so that the next slice starts with no C600
  // left over.
  c001.RegistroC600.Clear();
}

}  // namespace quinvo::sped::fiscal
