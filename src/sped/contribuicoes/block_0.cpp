/*
 * Holds block 0 of the contributions file as a tree of registers and writes it as text lines. The
 * New methods attach each record to the last 0140, or to its last item, so a parent must be
 * created before its children. WriteRegistro0001 then walks the tree in file order, checks the
 * values, blanks the fields that do not apply and counts the lines written. AppendChildEntries
 * passes those counts on, and LimpaRegistros empties the block for another file.
 */
#include "sped/contribuicoes/block_0.h"

#include "sped/txt/sped_base.h"

namespace quinvo::sped::contribuicoes {

namespace {

// Replaces one field, found by its name in R's table, in a copy of the register's values; the
// stored register keeps what the caller typed.
template <class R>
void Put(std::vector<FieldValue>& values, std::string_view field, FieldValue v) {
  values[R::Rows().Index(field)] = std::move(v);
}

bool Brazil(const std::string& pais) { return pais == "01058" || pais == "1058"; }

}  // namespace

namespace {

template <class List, class Key>
bool Localiza(const List& list, Key key) {
  for (const auto& r : list)
    if (key(*r)) return true;
  return false;
}

}  // namespace

// The length of Value chooses the field: 14 characters are compared with the CNPJ, 11 with the
// CPF, and any other length with the participant code.
bool LocalizaRegistro(const TRegistro0150List& list, const std::string& Value) {
  return Localiza(list, [&](const TRegistro0150& r) {
    if (Value.size() == 14) return r.CNPJ == Value;
    if (Value.size() == 11) return r.CPF == Value;
    return r.COD_PART == Value;
  });
}
bool LocalizaRegistro(const TRegistro0190List& list, const std::string& Value) {
  return Localiza(list, [&](const TRegistro0190& r) { return r.UNID == Value; });
}
bool LocalizaRegistro(const TRegistro0200List& list, const std::string& Value) {
  return Localiza(list, [&](const TRegistro0200& r) { return r.COD_ITEM == Value; });
}
bool LocalizaRegistro(const TRegistro0400List& list, const std::string& Value) {
  return Localiza(list, [&](const TRegistro0400& r) { return r.COD_NAT == Value; });
}
bool LocalizaRegistro(const TRegistro0500List& list, const std::string& Value) {
  return Localiza(list, [&](const TRegistro0500& r) { return r.COD_CTA == Value; });
}

// Built anew at each call, so it follows the period and layout version as they stand at the time
// of writing.
LineContext TBloco_0::Ctx() const { return Context(DT_INI, DT_FIN, r0000_.COD_VER); }

// codigo is the child being added and serves the error. NoParent must not return, since the next
// line uses the last 0140 unconditionally.
TRegistro0140& TBloco_0::Last0140(const char* codigo) {
  if (r0001_.Registro0140.Empty()) NoParent(codigo, "0140");
  return *r0001_.Registro0140.Last();
}

// The 0145 is a member of its 0140 and not a list, so a second call for the same 0140 returns the
// same record.
TRegistro0145* TBloco_0::Registro0145New() { return &LastByIndex(r0001_.Registro0140).Registro0145; }
TRegistro0205* TBloco_0::Registro0205New() {
  auto& itens = LastByIndex(r0001_.Registro0140).Registro0200;
  if (itens.Empty()) NoParent("0205", "0200");
  return itens.Last()->Registro0205.New();
}
// Like 0208, this is a single record inside the last item: it exists from the start and is written
// only once it has been filled.
TRegistro0206* TBloco_0::Registro0206New() {
  return &LastByIndex(LastByIndex(r0001_.Registro0140).Registro0200).Registro0206;
}
TRegistro0208* TBloco_0::Registro0208New() {
  return &LastByIndex(LastByIndex(r0001_.Registro0140).Registro0200).Registro0208;
}
TRegistro0150* TBloco_0::Registro0150New() { return Last0140("0150").Registro0150.New(); }
TRegistro0190* TBloco_0::Registro0190New() { return Last0140("0190").Registro0190.New(); }
TRegistro0200* TBloco_0::Registro0200New() { return Last0140("0200").Registro0200.New(); }
TRegistro0400* TBloco_0::Registro0400New() { return Last0140("0400").Registro0400.New(); }
TRegistro0450* TBloco_0::Registro0450New() { return Last0140("0450").Registro0450.New(); }

void TBloco_0::WriteRegistro0000() {
  const auto& r = r0000_;
  Check(SpedValidarCNPJ(r.CNPJ), FormatMsg("(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ}));
  Check(SpedValidarUF(r.UF), FormatMsg("(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", {r.UF}));
  Check(SpedValidarCodMunicipio(r.COD_MUN),
        FormatMsg("(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
                  {std::to_string(r.COD_MUN)}));
  auto values = r.Values();
  // The number of the earlier receipt leaves the line unless the file is a rectifying one, even if
  // the caller filled it in.
  if (r.TIPO_ESCRIT != TFiscTipoEscrit::tpEscrRetificadora) Put<TRegistro0000>(values, "NUM_REC_ANTERIOR", "");
  WriteLine(TRegistro0000::Rows(), values, Ctx());
}

void TBloco_0::WriteRegistro0001() {
  const LineContext ctx = Ctx();
  WriteReg(r0001_, ctx);
  // A block marked as having no data consists of its opening line alone; registers already added
  // are ignored.
  if (r0001_.IND_MOV != TFiscIndMov::imComDados) return;
  // The 0035 goes out only for periods that start on or after 1 March 2014.
  if (!(DT_INI < Date{2014, 3, 1})) WriteList(*this, r0001_.Registro0035, ctx);
  // All accountants are checked before the first 0100 line is written.
  for (const auto& r : r0001_.Registro0100) {
    const std::string nome = r->NOME;
    Check(!(TrimText(r->CPF).empty() && TrimText(r->CNPJ).empty()),
          FormatMsg("(0-0100) CONTADOR %s: O CNPJ/CPF é obrigatório!", {nome}));
    Check(!r->CRC.empty(), FormatMsg("(0-0100) CONTADOR %s: O CRC é obrigatório!", {nome}));
    Check(SpedValidarCPF(r->CPF), FormatMsg("(0-0100) CONTADOR %s: O CPF \"%s\" digitado é inválido!", {nome, r->CPF}));
    Check(SpedValidarCNPJ(r->CNPJ),
          FormatMsg("(0-0100) CONTADOR %s: O CNPJ \"%s\" digitado é inválido!", {nome, r->CNPJ}));
    Check(SpedValidarCodMunicipio(r->COD_MUN),
          FormatMsg("(0-0100) CONTADOR %s: O código do município \"%s\" digitado é inválido!",
                    {nome, std::to_string(r->COD_MUN)}));
    Check(!nome.empty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!");
  }
  // The CEP goes out as its eight digits: a typed "70000-000" must not be
  // cut to "70000-00".
  for (const auto& r : r0001_.Registro0100) {
    auto values = r->Values();
    std::string cep;
    for (char c : r->CEP)
      if (c >= '0' && c <= '9') cep += c;
    Put<TRegistro0100>(values, "CEP", cep);
    WriteLine(TRegistro0100::Rows(), values, ctx);
  }
  // Lines written one at a time need their count added by hand, and an empty list adds no entry.
  if (!r0001_.Registro0100.Empty()) AddCount("0100", static_cast<int>(r0001_.Registro0100.Count()));
  Write0110();
  WriteList(*this, r0001_.Registro0120, ctx);
  // Write0140 adds the counts of its children once per establishment, so AddCount has to
  // accumulate: two 0140 with three participants each make six 0150.
  for (const auto& r : r0001_.Registro0140) Write0140(*r);
  if (!r0001_.Registro0140.Empty()) AddCount("0140", static_cast<int>(r0001_.Registro0140.Count()));
  for (const auto& r : r0001_.Registro0500) {
    // The enumerations are turned into the text the file will show, and the checks work on that
    // text.
    const std::string natureza = FindConversion("NaturezaConta")(static_cast<int64_t>(r->COD_NAT_CC), ctx);
    const std::string indicador = FindConversion("IndCTA")(static_cast<int64_t>(r->IND_CTA), ctx);
    // Searching for an empty text succeeds at position 0, hence the separate test for it.
    Check(std::string_view("01,02,03,04,05,09,10,99").find(natureza) != std::string_view::npos && !natureza.empty(),
          FormatMsg("(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!", {natureza}));
    Check(indicador == "S" || indicador == "A",
          FormatMsg("(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!", {indicador}));
    WriteReg(*r, ctx);
  }
  if (!r0001_.Registro0500.Empty()) AddCount("0500", static_cast<int>(r0001_.Registro0500.Count()));
  WriteList(*this, r0001_.Registro0600, ctx);
  if (r0001_.Registro0900) {
    WriteReg(*r0001_.Registro0900, ctx);
    AddCount("0900", 1);
  }
}

void TBloco_0::Write0110() {
  const auto& r = r0001_.Registro0110;
  using V = TFiscVersaoLeiauteSPEDContribuicoes;
  const bool cumulativo = r.COD_INC_TRIB == TFiscCodIncTrib::codEscrOpIncCumulativo;
  auto values = r.Values();
  // Under the cumulative regime the credit method is blanked, except in layout 100, where it
  // stays.
  if (r0000_.COD_VER != V::vlVersao100 && cumulativo) Put<TRegistro0110>(values, "IND_APRO_CRED", "");
  // The cumulative criterion stays only for a cumulative regime outside the financial activity. A
  // cumulative trading company in a later layout thus sends IND_REG_CUM and no IND_APRO_CRED.
  if (!cumulativo || r0000_.IND_ATIV == TFiscIndAtiv::indAtivoFincanceira)
    Put<TRegistro0110>(values, "IND_REG_CUM", "");
  WriteLine(TRegistro0110::Rows(), values, Ctx());
  AddCount("0110", 1);
  // The 0111 depends on the stored values, not on the blanked copy: it needs a non-cumulative
  // regime with proportional apportionment.
  if (!cumulativo && r.IND_APRO_CRED == TFiscIndAproCred::indMetodoDeRateioProporcional) {
    WriteReg(r.Registro0111, Ctx());
    AddCount("0111", 1);
  }
}

void TBloco_0::Write0140(TRegistro0140& r) {
  const LineContext ctx = Ctx();
  WriteReg(r, ctx);
  // Two conditions hold for 0145: its regime code is filled in and the period starts before 1
  // January 2025.
  if (!r.Registro0145.COD_INC_TRIB.empty() && DT_INI < Date{2025, 1, 1}) {
    WriteReg(r.Registro0145, ctx);
    AddCount("0145", 1);
  }
  for (const auto& p : r.Registro0150) {
    // Either document may be missing, and only a filled one is validated.
    Check(p->CNPJ.empty() || SpedValidarCNPJ(p->CNPJ),
          FormatMsg("(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!", {p->COD_PART, p->NOME, p->CNPJ}));
    Check(p->CPF.empty() || SpedValidarCPF(p->CPF),
          FormatMsg("(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!", {p->COD_PART, p->NOME, p->CPF}));
    Check(!p->NOME.empty(), "(0-0150) O nome do participante é obrigatório!");
    auto values = p->Values();
    // Outside Brazil the city field is left without a value, so a stored number does not reach the
    // line.
    if (Brazil(p->COD_PAIS)) Put<TRegistro0150>(values, "COD_MUN", std::to_string(p->COD_MUN));
    else Put<TRegistro0150>(values, "COD_MUN", std::monostate{});
    WriteLine(TRegistro0150::Rows(), values, ctx);
  }
  if (!r.Registro0150.Empty()) AddCount("0150", static_cast<int>(r.Registro0150.Count()));
  WriteList(*this, r.Registro0190, ctx);
  // The genres of all items are checked before the first item line; an empty genre is accepted.
  for (const auto& i : r.Registro0200)
    Check(i->COD_GEN.empty() || SpedValidarCodGenero(i->COD_GEN),
          FormatMsg("(0-0200) O código do gênero \"%s\" digitado é inválido!", {i->COD_GEN}));
  for (const auto& i : r.Registro0200) Write0200(*i, ctx);
  if (!r.Registro0200.Empty()) AddCount("0200", static_cast<int>(r.Registro0200.Count()));
  WriteList(*this, r.Registro0400, ctx);
  WriteList(*this, r.Registro0450, ctx);
}

// An item followed by its former descriptions, its fuel code (when given)
// and its incidence table (when it has one).
void TBloco_0::Write0200(const TRegistro0200& r, const LineContext& ctx) {
  // The children must follow their own item directly, since their lines do not repeat its code.
  WriteReg(r, ctx);
  WriteList(*this, r.Registro0205, ctx);
  // A fuel code made only of blanks counts as not given.
  if (!TrimText(r.Registro0206.COD_COMB).empty()) {
    WriteReg(r.Registro0206, ctx);
    AddCount("0206", 1);
  }
  if (r.Registro0208.COD_TAB != TFiscIndCodIncidencia::codIndiTabNaoTem) {
    WriteReg(r.Registro0208, ctx);
    AddCount("0208", 1);
  }
}

void TBloco_0::WriteRegistro0990() { WriteClose(TRegistro0990::Rows()); }

// Clears the records, the text and the counts together, so that none describes an earlier file.
// Pointers obtained from the New methods must not be used afterwards. DT_INI and DT_FIN are left
// as they are.
void TBloco_0::LimpaRegistros() {
  r0000_ = TRegistro0000{};
  r0001_ = TRegistro0001{};
  Conteudo.clear();
  ResetCounts();
}

void TBloco_0::AppendChildEntries(std::vector<Entry9900>& out) const {
  // A new child register has to be added here too, or its count would not be passed on. The codes
  // 0000, 0001 and 0990 are not among these.
  AppendEntries(out, {"0035", "0100", "0110", "0111", "0120", "0140", "0145", "0150", "0190", "0200", "0205", "0206",
                      "0208", "0400", "0450", "0500", "0600", "0900"});
}

}  // namespace quinvo::sped::contribuicoes
