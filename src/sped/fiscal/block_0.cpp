#include "platform/base/convert.h"
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

constexpr int kVersao115 = static_cast<int>(TFiscVersaoLeiauteSPEDFiscal::vlVersao115);

}  // namespace

LineContext TBlocoFiscal::Ctx() const {
  LineContext c{DT_INI, DT_FIN, 0};
  if (Bloco_0) c.CodVer = static_cast<int>(Bloco_0->Registro0000().COD_VER);
  return c;
}

void TBloco_0::LimpaRegistros() {
  Conteudo.clear();
  r0000_ = std::make_unique<TRegistro0000>();
  r0001_ = std::make_unique<TRegistro0001>();
  r0002_ = std::make_unique<TRegistro0002>();
  ResetCounts();
  Bloco_0 = this;
}

TRegistro0175* TBloco_0::Registro0175New() {
  TRegistro0150* p = r0001_->Registro0150.Last();
  if (!p) throw EFiscSPEDFiscalException(ParentMsg("0175", "0150"));
  return p->Registro0175.New();
}

TRegistro0200* TBloco_0::Item(const char* child) {
  TRegistro0200* p = r0001_->Registro0200.Last();
  if (!p) throw EFiscSPEDFiscalException(ParentMsg(child, "0200"));
  return p;
}

bool TBloco_0::Writes0002() const {
  return !(DT_INI < Date{2020, 1, 1}) && r0000_->IND_ATIV == TFiscIndAtiv::atIndustrial;
}

void TBloco_0::WriteRegistro0000() {
  const TRegistro0000& r = *r0000_;
  Extra(OnBeforeWriteRegistro0000);
  Check(SpedValidarCNPJ(r.CNPJ), FormatMsg("(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", {r.CNPJ}));
  Check(SpedValidarCPF(r.CPF), FormatMsg("(0-0000) ENTIDADE: O CPF \"%s\" digitado é inválido!", {r.CPF}));
  Check(SpedValidarUF(r.UF), FormatMsg("(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", {r.UF}));
  Check(SpedValidarIE(r.IE, r.UF),
        FormatMsg("(0-0000) ENTIDADE: A inscrição estadual \"%s\" digitada é inválida!", {r.IE}));
  Check(SpedValidarCodMunicipio(r.COD_MUN),
        FormatMsg("(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
                  {std::to_string(r.COD_MUN)}));
  WriteRegHooked(r, Ctx(), OnWriteRegistro0000);
  Extra(OnAfterWriteRegistro0000);
}

void TBloco_0::WriteItem(TRegistro0200& r, const LineContext& ctx) {
  if (!r.COD_GEN.empty()) {
    r.COD_GEN = SpedPreencherZeros(r.COD_GEN, 2);
    Check(SpedValidarCodGenero(r.COD_GEN),
          FormatMsg("(0-0200) O código do gênero \"%s\" digitado é inválido! Produto %s %s",
                    {r.COD_GEN, r.COD_BARRA, r.DESCR_ITEM}));
  }
  std::string line = BuildLine(*this, TRegistro0200::Rows(), r.Values(), ctx);
  if (OnWriteRegistro0200) OnWriteRegistro0200(line);
  Add(line, true);
  WriteTree(r.Registro0205, ctx);
  WriteTreeHooked(r.Registro0206, ctx,
      TWriteEventsRef{OnBeforeWriteRegistro0206, OnWriteRegistro0206, OnAfterWriteRegistro0206}, [](const auto&) {});
  WriteTree(r.Registro0210, ctx);
  WriteTree(r.Registro0220, ctx);
  if (ctx.CodVer > kVersao115) {
    for (const auto& c : r.Registro0221) WriteReg(*c, ctx);
    AddCount("0221", static_cast<int>(r.Registro0221.Count()));
  }
  SetQtdLin(QtdLin() + 1);
}

void TBloco_0::WriteRegistro0001() {
  const LineContext ctx = Ctx();
  TRegistro0001& r = *r0001_;
  const TRegistro0000& h = *r0000_;
  Add(BuildLine(*this, TRegistro0001::Rows(), r.Values(), ctx), true);
  if (Writes0002()) {
    Check(!r0002_->CLAS_ESTAB_IND.empty(),
          "(0-0002) Contribuinte Industrial ou equiparado a industrial deve ser informada a classificação do "
          "estabelecimento conforme tabela 4.5.5!");
    WriteReg(*r0002_, ctx);
  }
  if (r.IND_MOV == TFiscIndMov::imComDados) {
    const auto& e = r.Registro0005;
    Check(SpedValidarCEP(e.CEP, h.UF),
          FormatMsg("(0-0005) COMPLEMENTO DA ENTIDADE \"%s\": O CEP \"%s\" digitada é inválido para a unidade de "
                    "federação \"%s\"!",
                    {e.FANTASIA, e.CEP, h.UF}));
    WriteReg(e, ctx);
    AddCount("0005", 1);
    for (const auto& s : r.Registro0015) {
      Check(SpedValidarUF(s->UF_ST),
            FormatMsg("(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"%s\" digitada é inválido!", {s->UF_ST}));
      Check(SpedValidarIE(s->IE_ST, s->UF_ST),
            FormatMsg("(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"%s\" digitada é inválida!",
                      {s->IE_ST}));
      WriteReg(*s, ctx);
    }
    AddCount("0015", static_cast<int>(r.Registro0015.Count()));
    const auto& c = r.Registro0100;
    Check(SpedValidarCPF(c.CPF), FormatMsg("(0-0100) CONTADOR: %s, o CPF \"%s\" digitado é inválido!", {c.NOME, c.CPF}));
    Check(SpedValidarCNPJ(c.CNPJ),
          FormatMsg("(0-0100) CONTADOR: %s, o CNPJ \"%s\" digitado é inválido!", {c.NOME, c.CNPJ}));
    Check(SpedValidarCodMunicipio(c.COD_MUN),
          FormatMsg("(0-0100) CONTADOR: %s, o código do município \"%s\" digitado é inválido!",
                    {c.NOME, std::to_string(c.COD_MUN)}));
    Check(!c.NOME.empty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!");
    WriteReg(c, ctx);
    for (const auto& p : r.Registro0150) {
      Check(p->CNPJ.empty() || SpedValidarCNPJ(p->CNPJ),
            FormatMsg("(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!", {p->COD_PART, p->NOME, p->CNPJ}));
      Check(p->CPF.empty() || SpedValidarCPF(p->CPF),
            FormatMsg("(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!", {p->COD_PART, p->NOME, p->CPF}));
      Check(!p->NOME.empty(),
            FormatMsg("(0-0150) O nome do participante com CPF/CNPJ %s é obrigatório!", {p->CNPJ + p->CPF}));
      Check(!p->ENDERECO.empty(), FormatMsg("(0-150) O Endereço do participante \"%s - %s - CPF/CNPJ %s\" é obrigatório!",
                                            {p->COD_PART, p->NOME, p->CNPJ + p->CPF}));
      auto values = p->Values();
      if (p->COD_PAIS != "01058" && p->COD_PAIS != "1058")
        values[TRegistro0150::Rows().Index("COD_MUN")] = std::string("9999999");
      Add(BuildLine(*this, TRegistro0150::Rows(), values, ctx), true);
      for (const auto& a : p->Registro0175) {
        Check(!(a->DT_ALT < DT_INI) && !(DT_FIN < a->DT_ALT),
              FormatMsg("(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no "
                        "intervalo de: %s a %s!",
                        {convert::FormatDate(DT_INI), convert::FormatDate(DT_FIN)}));
        WriteReg(*a, ctx);
      }
      AddCount("0175", static_cast<int>(p->Registro0175.Count()));
      SetQtdLin(QtdLin() + 1);
    }
    AddCount("0150", static_cast<int>(r.Registro0150.Count()));
    for (const auto& u : r.Registro0190) WriteReg(*u, ctx);
    AddCount("0190", static_cast<int>(r.Registro0190.Count()));
    Extra(OnBeforeWriteRegistro0200);
    for (const auto& i : r.Registro0200) WriteItem(*i, ctx);
    Extra(OnAfterWriteRegistro0200);
    AddCount("0200", static_cast<int>(r.Registro0200.Count()));
    if (!(DT_INI < Date{2010, 7, 1})) {
      for (const auto& b : r.Registro0300) {
        Add(BuildLine(*this, TRegistro0300::Rows(), b->Values(), ctx), true);
        if (!b->Registro0305.COD_CCUS.empty() && !b->Registro0305.FUNC.empty()) {
          WriteReg(b->Registro0305, ctx);
          AddCount("0305", 1);
        }
        SetQtdLin(QtdLin() + 1);
      }
      AddCount("0300", static_cast<int>(r.Registro0300.Count()));
    }
    for (const auto& n : r.Registro0400) WriteReg(*n, ctx);
    AddCount("0400", static_cast<int>(r.Registro0400.Count()));
    for (const auto& n : r.Registro0450) WriteReg(*n, ctx);
    AddCount("0450", static_cast<int>(r.Registro0450.Count()));
    for (const auto& n : r.Registro0460) WriteReg(*n, ctx);
    AddCount("0460", static_cast<int>(r.Registro0460.Count()));
    if (!(DT_INI < Date{2010, 7, 1})) {
      Extra(OnBeforeWriteRegistro0500);
      for (const auto& n : r.Registro0500) {
        Check(!n->COD_NAT_CC.empty() && std::string_view("01,02,03,04,05,09,10,99").find(n->COD_NAT_CC) !=
                                            std::string_view::npos,
              FormatMsg("(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!",
                        {n->COD_NAT_CC}));
        Check(n->IND_CTA == "S" || n->IND_CTA == "A",
              FormatMsg("(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!", {n->IND_CTA}));
        WriteRegHooked(*n, ctx, OnWriteRegistro0500);
      }
      AddCount("0500", static_cast<int>(r.Registro0500.Count()));
      Extra(OnAfterWriteRegistro0500);
    }
    WriteTreeHooked(r.Registro0600, ctx,
        TWriteEventsRef{OnBeforeWriteRegistro0600, OnWriteRegistro0600, OnAfterWriteRegistro0600}, [](const auto&) {});
  }
  SetQtdLin(QtdLin() + 1);
}

void TBloco_0::WriteRegistro0990() {
  WriteClose(TRegistro0990::Rows(),
             TWriteEventsRef{OnBeforeWriteRegistro0990, OnWriteRegistro0990, OnAfterWriteRegistro0990});
}

void TBloco_0::Entries(std::vector<Entry9900>& out) const {
  if (Writes0002()) out.emplace_back("0002", 1);
  if (IndMov() != TFiscIndMov::imComDados) return;
  AppendEntries(out, {"0005", "0015"});
  out.emplace_back("0100", 1);
  AppendEntries(out, {"0150", "0175", "0190", "0200", "0205", "0206", "0210", "0220", "0221"});
  const bool from2011 = !(DT_INI < Date{2011, 1, 1});
  if (from2011) AppendEntries(out, {"0300", "0305"});
  AppendEntries(out, {"0400", "0450", "0460"});
  if (from2011) AppendEntries(out, {"0500", "0600"});
}

}  // namespace quinvo::sped::fiscal

namespace quinvo::sped::fiscal {

bool TBloco_0::ItemExiste(const std::string& cod_item) const {
  return LocalizaRegistro(r0001_->Registro0200, cod_item);
}

}  // namespace quinvo::sped::fiscal
