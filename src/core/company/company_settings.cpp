/*
 * Turns one row of CadEmpresas into the "|"-joined TextoEmpresa and then applies the tax-reform
 * switch. The load picks the row through the shared query MD->ZQyGeral, MontaTextoEmpresa walks
 * the layout table to format it, and AplicaReformaTributaria runs last, whether or not a row was
 * found. AdotaEmpresaCarregada reads the finished string back, so it must follow a load. MD must
 * exist before a load, while the table modules may still be absent.
 */
#include "core/company/company_settings.h"

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/component.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/crypto/secret_box.h"

namespace quinvo {

namespace {

// "0.00" with the regional separators: two decimals, comma, no thousands,
// halves rounded away from zero on the value as typed (0,125 -> 0,13).
std::string DuasCasas(const db::Field& f) {
  double v = f.AsFloat();
  if (auto d = convert::TryParseDecimal(convert::FormatFloat(v))) {
    std::string s = convert::FormatDecimal(d->Rescaled(2));
    // A tiny negative such as -0.001 rescales to "-0,00"; the sign is dropped so that it reads as
    // zero.
    if (s == "-0,00") s = "0,00";
    return s;
  }
  // Reached when the text does not parse as a decimal; the thousands dots are removed here, so
  // "1.234,50" becomes "1234,50".
  std::string out;
  for (char c : convert::FormatMoney(v, 2))
    if (c != '.') out += c;
  return out;
}

// A value that would be cut at "|" or read as a quoted field goes quoted,
// with its quotes doubled, as ExtraiCampo reads it back.
std::string Protege(const std::string& valor) {
  // Only a leading quote marks a quoted field, so A"B passes unchanged, while "Loja" Alfa becomes
  // """Loja"" Alfa".
  if (valor.find('|') == std::string::npos && (valor.empty() || valor.front() != '"')) return valor;
  std::string out = "\"";
  for (char c : valor) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Restores a query's fixed text when the borrowing ends.
struct TextoRestaurado {
  db::Query* q;
  std::string texto;
  // Runs on an exception too, so a failed update still gives the borrowed query its text back.
  ~TextoRestaurado() {
    q->Close();
    q->SQL.SetText(texto);
  }
};

void MarcaEmpresas(db::Query& q) {
  q.Close();
  q.SQL.Clear();
  // In SQL a NULL flag compared with <> is unknown, so companies with NULL are not selected and
  // keep it.
  q.SQL.Add("select * from CadEmpresas where EmitirNFReformaTrib <> :Par0");
  q.ParamByName("Par0")->SetValue(db::Value("SIM"));
  q.Open();
  q.First();
  while (!q.Eof()) {
    q.Edit();
    q.FieldByName("EmitirNFReformaTrib")->SetAsString("SIM");
    q.Post();
    q.Next();
  }
  q.Close();
}

void MarcaCustomizacao(db::Table& c) {
  // A table found open stays open, though its cursor moves to the first row; one found closed is
  // closed again.
  const bool estava_aberta = c.Active();
  if (!estava_aberta) c.Open();
  c.First();
  if (!c.IsEmpty() && c.FieldByName("ExibirCSTIBSCBSISRes")->AsString() != "Sim") {
    c.Edit();
    c.FieldByName("ExibirCSTIBSCBSISRes")->SetAsString("Sim");
    c.Post();
  }
  if (!estava_aberta) c.Close();
}

// From 2027 every company emits with the tax-reform groups; a company on the
// normal regime does at once. Writes only from 2027 on. At the first load of
// a start the table modules do not exist yet: own datasets stand in.
void AplicaReformaTributaria(const std::string& regime, const Date& hoje) {
  if (regime == "3 - REGIME NORMAL") {
    ReformaTributariaVigente = "SIM";
    EmpresaEmitirNFReformaTrib = "SIM";
    return;
  }
  // Leaves both globals as they were: 31/12/2026 returns here, 01/01/2027 goes on to write.
  if (hoje < Date{2027, 1, 1}) return;
  ReformaTributariaVigente = "SIM";
  EmpresaEmitirNFReformaTrib = "SIM";

  if (MD_Tb_Cad) {
    db::Query* q = MD_Tb_Cad->ZQyCadEmpresas;
    TextoRestaurado guarda{q, q->SQL.Text()};
    MarcaEmpresas(*q);
  } else {
    db::Query q;
    q.SetConnection(MD->ZConnection1);
    MarcaEmpresas(q);
  }

  if (MD_Tb) {
    MarcaCustomizacao(*MD_Tb->ZTbCustomizacao);
  } else {
    db::Table c;
    c.SetConnection(MD->ZConnection1);
    c.SetTableName("CUSTOMIZACAO");
    MarcaCustomizacao(c);
  }
}

}  // namespace

std::string MontaTextoEmpresa(const db::Dataset& linha, int campos) {
  std::string texto;
  for (const CampoEmpresa& campo : CamposTextoEmpresa()) {
    // Relies on the layout being in ascending number. With `campos` at 114, fields 115 and 116 are
    // not looked up, so their columns may be missing.
    if (campo.numero > campos) break;
    if (campo.numero > 1) texto += '|';
    switch (campo.forma) {
      case FormaCampoEmpresa::Vazio:
        break;
      case FormaCampoEmpresa::Aliquota:
        texto += DuasCasas(*linha.FieldByName(campo.coluna));
        break;
      case FormaCampoEmpresa::Texto:
        if (ColunaSenhaEmpresa(campo.coluna))
          texto += Protege(AbreSenhaEmpresa(linha.FieldByName(campo.coluna)->AsString()));
        else
          texto += Protege(linha.FieldByName(campo.coluna)->AsString());
        break;
    }
  }
  return texto;
}

bool ColunaSenhaEmpresa(std::string_view coluna) {
  for (std::string_view c : kColunasSenhaEmpresa)
    if (SameText(c, coluna)) return true;
  return false;
}

std::string SelaSenhaEmpresa(std::string_view senha) {
  if (senha.empty()) return "";
  return crypto::SecretBox::Default().Seal(senha);
}

std::string AbreSenhaEmpresa(std::string_view guardada) {
  std::string_view v = db::TrimRight(guardada);
  if (!crypto::SecretBox::IsSealed(v)) return std::string(v);
  return crypto::SecretBox::Default().Open(v).value_or("");
}

int CRTDoRegime(std::string_view regime_tributario) {
  if (regime_tributario.empty()) return 1;
  char c = regime_tributario.front();
  // No upper limit is applied: "4" gives 4, "REGIME" gives 1.
  return c >= '0' && c <= '9' ? c - '0' : 1;
}

void AdotaEmpresaCarregada() {
  // Parsed before either global is assigned, so a bad code leaves both unchanged.
  CodEmpresaAtual = static_cast<int>(convert::ParseInteger(ExtraiCampo(1, "|", TextoEmpresa), "CodEmpresa"));
  CRTEmpresa = CRTDoRegime(ExtraiCampo(41, "|", TextoEmpresa));
}

void CarregaDadosEmpresa(std::string_view Modo) { CarregaDadosEmpresa(Modo, Date::Today()); }

void CarregaDadosEmpresa(std::string_view Modo, const Date& hoje) {
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  db::Query* q = MD->ZQyGeral;
  q->Close();
  q->SQL.Clear();
  q->SQL.Add("select * from CadEmpresas order by CodEmpresa");
  q->Open();
  q->First();
  if (Modo == "Padrao") {
    if (!q->Locate("Padrao", db::Value("S"))) q->First();
  } else if (Modo == "CodEmpresa") {
    if (!q->Locate("CodEmpresa", db::Value(CodEmpresaAtual))) q->First();
  }

  std::string regime;
  if (!q->IsEmpty()) {
    // The column names of CadEmpresas, for this load only.
    std::vector<std::string> ColunasEmpresa = MD->ZConnection1->GetColumnNames("CadEmpresas");
    bool com_escala = false;
    for (const std::string& coluna : ColunasEmpresa)
      if (SameText(coluna, "NovaEscalaImpNFe")) com_escala = true;
    ColunasEmpresa.clear();
    // The string is built in full before the assignment; a missing column raises and the previous
    // text survives.
    TextoEmpresa = MontaTextoEmpresa(*q, com_escala ? kCamposComEscala : kCamposSemEscala);
    EmpresaEmitirNFReformaTrib = q->FieldByName("EmitirNFReformaTrib")->AsString();
    regime = q->FieldByName("RegimeTributario")->AsString();
  }
  // Must follow the reading of the flag above, which it may override with "SIM". With no company
  // the regime is empty and only the date decides.
  AplicaReformaTributaria(regime, hoje);

  q->Close();
  q->SQL.Clear();
}

}  // namespace quinvo
