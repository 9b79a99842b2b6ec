#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::fiscal {

namespace {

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

TRegistroH010* TBloco_H::LastH010(const char* child) {
  TRegistroH005* p = h001_->RegistroH005.Last();
  TRegistroH010* i = p ? p->RegistroH010.Last() : nullptr;
  if (!i) throw Exception(ParentMsg(child, "H010"));
  return i;
}

void TBloco_H::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  Add(BuildLine(*this, TRegistroH001::Rows(), h001_->Values(), ctx), true);
  if (h001_->IND_MOV == TFiscIndMov::imComDados) {
    const bool v104 = ctx.CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao104);
    const bool from2012 = !(DT_INI < Date{2012, 7, 1});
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

// ---- K ----

void TBloco_K::LimpaRegistros() { Renew(k001_); }

TRegistroK100* TBloco_K::LastK100(const char* child) {
  TRegistroK100* p = k001_->RegistroK100.Last();
  if (!p) throw Exception(ParentMsg(child, "K100"));
  return p;
}

TRegistroK290* TBloco_K::LastK290(const char* child) {
  TRegistroK290* p = LastK100(child)->RegistroK290.Last();
  if (!p) throw Exception(ParentMsg(child, "K290"));
  return p;
}

TRegistroK235* TBloco_K::RegistroK235New() {
  TRegistroK230* p = LastK100("K235")->RegistroK230.Last();
  if (!p) throw Exception(ParentMsg("K235", "K230"));
  return p->RegistroK235.New();
}

bool TBloco_K::LeiauteRestrito() const {
  return Ctx().CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao117) &&
         k001_->RegistroK010.IND_TIPO_LEIAUTE != TFiscIndTipoLeiaute::itlCompleto;
}

void TBloco_K::WriteRegistroX001() {
  const LineContext ctx = Ctx();
  WriteReg(*k001_, ctx);
  if (k001_->IND_MOV != TFiscIndMov::imComDados) return;
  if (ctx.CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao116)) WriteReg(k001_->RegistroK010, ctx);
  const bool restrito = LeiauteRestrito();
  auto op_checks = [](const Date& ini, const Date& fin, const std::string& doc) {
    if ((!doc.empty() || fin.Valid()) && !ini.Valid())
      throw Exception("O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP");
    if ((ini.Valid() || fin.Valid()) && doc.empty())
      throw Exception("O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP");
  };
  for (const auto& k100 : k001_->RegistroK100) {
    if (k100->DT_INI < DT_INI || DT_FIN < k100->DT_INI) throw Exception("A data inicial está fora do periodo do EFD!");
    if (k100->DT_FIN < DT_INI || DT_FIN < k100->DT_FIN) throw Exception("A data final está fora do periodo do EFD!");
    WriteReg(*k100, ctx);
    for (const auto& k200 : k100->RegistroK200) {
      if (k200->DT_EST != k100->DT_FIN)
        throw Exception(
            "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
      if (k200->IND_EST != TFiscIndEstoque::estPropInformantePoder && TrimText(k200->COD_PART).empty())
        throw Exception("O campo COD_PART será obrigatório conforme informação do campo IND_EST");
      WriteReg(*k200, ctx);
    }
    AddCount("K200", Size(k100->RegistroK200));
    for (const auto& k230 : k100->RegistroK230) {
      op_checks(k230->DT_INI_OP, k230->DT_FIN_OP, k230->COD_DOC_OP);
      WriteReg(*k230, ctx);
      if (!restrito) {
        for (const auto& k235 : k230->RegistroK235) {
          if (k235->DT_SAIDA < k230->DT_INI_OP)
            throw Exception(
                "A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do "
                "Registro K230");
          WriteReg(*k235, ctx);
        }
        AddCount("K235", Size(k230->RegistroK235));
      }
    }
    AddCount("K230", Size(k100->RegistroK230));
    for (const auto& k290 : k100->RegistroK290) {
      op_checks(k290->DT_INI_OP, k290->DT_FIN_OP, k290->COD_DOC_OP);
      WriteReg(*k290, ctx);
      for (const auto& k291 : k290->RegistroK291) {
        if (!(k291->QTD > 0))
          throw Exception(
              "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291");
        WriteReg(*k291, ctx);
      }
      AddCount("K291", Size(k290->RegistroK291));
      if (!restrito) {
        for (const auto& k292 : k290->RegistroK292) {
          if (!(k292->QTD > 0))
            throw Exception(
                "Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro "
                "K292");
          WriteReg(*k292, ctx);
        }
        AddCount("K292", Size(k290->RegistroK292));
      }
    }
    AddCount("K290", Size(k100->RegistroK290));
  }
  AddCount("K100", Size(k001_->RegistroK100));
}

void TBloco_K::WriteRegistroX990() { WriteClose(TRegistroK990::Rows()); }

void TBloco_K::Entries(std::vector<Entry9900>& out) const {
  if (Ctx().CodVer >= Ver(TFiscVersaoLeiauteSPEDFiscal::vlVersao116)) out.emplace_back("K010", 1);
  AppendEntries(out, {"K100", "K200", "K230", "K235", "K290", "K291", "K292"});
}

}  // namespace quinvo::sped::fiscal
