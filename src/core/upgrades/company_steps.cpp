// The steps of the companies, the clients and the installation settings.
#include <string>
#include <vector>

#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/steps_internal.h"
#include "platform/base/component.h"
#include "platform/crypto/secret_box.h"
#include "platform/db/query.h"

namespace quinvo::upgrades {

namespace {

using Ctx = schema::ContextoAtualizacao;

// Leading and trailing blanks and control characters removed.
std::string Limpa(std::string_view s) {
  // The cast to unsigned matters where char is signed: the bytes of an accented letter are 0x80 or
  // above, would read as negative, and would pass the <= 0x20 test and be cut.
  auto junk = [](char ch) {
    auto u = static_cast<unsigned char>(ch);
    return u <= 0x20 || u == 0x7F;
  };
  // The kept text is the half-open range from b to e. For " AB \t" (size 5) b stops at 1 and e at
  // 3, so two characters from position 1 remain. A text of nothing but junk ends with b == e and
  // gives an empty string.
  size_t b = 0, e = s.size();
  while (b < e && junk(s[b])) ++b;
  while (e > b && junk(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// One column to convert, with the VARCHAR length it gets.
struct Retipo {
  const char* coluna;
  int tamanho;
};
// The client's text columns that turn VARCHAR, in this order.
constexpr Retipo kTextosCliente[] = {
    {"NOME", 54},          {"FANTASIA", 40},     {"INSCSUFRAMA", 12},    {"CPF_CNPJ", 18},
    {"INSCESTADUAL", 16},  {"INDINSCESTADUAL", 32}, {"INSCMUNICIPAL", 12}, {"ENDERECO_NF", 50},
    {"NUMERO_NF", 8},      {"COMPLEMENTO_NF", 24}, {"BAIRRO_NF", 24},     {"CIDADE_NF", 24},
    {"DIAFATURAMENTO", 24},
};

// Marks, in the catalogue comment of the client's name column, a conversion
// whose rows are not all trimmed yet, so that a stopped run finishes them.
constexpr const char* kConversaoPendente = "Conversao VARCHAR pendente";

// Trims the given columns row by row. Trimming a trimmed text changes nothing, so the whole pass
// can be repeated after a stop. `present` must not be empty, or the update would have no
// assignments; the caller gets here only when NOME exists, which puts at least that column in the
// list.
void TrimClientRows(Ctx& c, const std::vector<std::string>& present) {
  db::Connection& conn = Conexao(c);
  bool by_idpk = false;
  for (const auto& n : ColunasTabela(conn, "CadClientes")) by_idpk = by_idpk || SameText(n, "IDPK");
  std::string key = by_idpk ? "IDPK" : "CODCLIENTE";
  std::string cols;
  // The key is selected first, so each further column brings its own leading comma. In a fetched
  // row, index 0 is the key and index i is present[i - 1].
  for (const auto& p : present) cols += ", " + p;

  // The rows are read into memory in full, and the reading statement ends with this block, so no
  // cursor is open on the table while its rows are updated.
  std::vector<std::vector<db::Value>> rows;
  {
    auto st = conn.Prepare("select " + key + cols + " from CadClientes order by CodCliente");
    st->Execute();
    std::vector<db::Value> row;
    while (st->Fetch(row)) rows.push_back(row);
  }
  // For NOME and FANTASIA this gives "NOME = ?, FANTASIA = ?", in the same order as the select
  // list, which the binding by position below relies on.
  std::string set;
  for (const auto& p : present) set += (set.empty() ? "" : ", ") + p + " = ?";
  auto upd = conn.Prepare("update CadClientes set " + set + " where " + key + " = ?");

  // Each row is written on its own, as the connection commits it.
  int total = static_cast<int>(rows.size());
  if (c.progresso) c.progresso->DefineSecundaria(true, 0, total);
  try {
    int n = 0;
    for (const auto& r : rows) {
      std::vector<db::Value> values;
      for (size_t i = 1; i < r.size(); ++i) {
        // Nulls stay null rather than becoming empty texts, and values that are not text go back
        // unchanged.
        if (r[i].IsNull() || !r[i].IsText())
          values.push_back(r[i]);
        else
          values.emplace_back(Limpa(r[i].Str()));
      }
      // "key = ?" matches no row when the key is null, so such a row is not written; it still
      // counts in the progress.
      if (!r[0].IsNull()) {
        // Markers are numbered from 0. With all 13 columns present the values take 0 to 12 and the
        // key takes 13, the marker of the where clause.
        for (size_t i = 0; i < values.size(); ++i) upd->Bind(static_cast<int>(i), values[i]);
        upd->Bind(static_cast<int>(values.size()), r[0]);
        upd->Execute();
      }
      ++n;
      if (c.progresso) c.progresso->DefineSecundaria(true, n, total);
      ProcessaMensagens(c);
    }
  } catch (...) {
    // The error goes on to the caller after the bar is switched off. The caller then does not
    // reach the statement that clears the pending mark, and the next run trims again.
    if (c.progresso) c.progresso->DefineSecundaria(false, 0, total);
    throw;
  }
  if (c.progresso) c.progresso->DefineSecundaria(false, 0, total);
}

// The certificate and municipal web-service passwords are kept sealed (the
// secret box's text needs wider columns); values an older version stored in
// clear are sealed here once.
void SelaSenhasEmpresas(Ctx& c, Passo& p) {
  constexpr int kLargura = 200;
  bool retipou = false;
  for (const char* col : {"SenhaCert", "SenhaWSPref"}) {
    // Tem comes first because a missing column reads as length -1, which is also below the limit.
    // A column already at 200 or more is left alone, so later runs retype nothing.
    if (p.Tem(col) && p.Tamanho(col) < kLargura) {
      p.Retipa(col, "Varchar(" + std::to_string(kLargura) + ")");
      retipou = true;
    }
  }
  // The widening has to be in place before sealed texts are written, and the connection is fetched
  // after the reopening.
  if (retipou) Reabre(c);
  db::Connection& conn = Conexao(c);
  for (const char* col : {"SenhaCert", "SenhaWSPref"}) {
    if (!p.Tem(col)) continue;
    // The clear values are gathered first and written after the select has ended. The pair holds
    // the company's code and its password.
    std::vector<std::pair<db::Value, std::string>> claras;
    {
      auto st = conn.Prepare(std::string("select CodEmpresa, ") + col + " from CadEmpresas");
      st->Execute();
      std::vector<db::Value> row;
      while (st->Fetch(row)) {
        if (row[1].IsNull()) continue;
        // Trailing blanks are cut before the test and the sealing, so column padding does not
        // become part of the password. Null and blank values stay as they are, and a value already
        // sealed is passed over, which keeps a second run from sealing it twice.
        std::string v(db::TrimRight(row[1].ToText()));
        if (!v.empty() && !crypto::SecretBox::IsSealed(v)) claras.emplace_back(row[0], v);
      }
    }
    if (claras.empty()) continue;
    crypto::SecretBox box = crypto::SecretBox::Default();
    for (const auto& [cod, clara] : claras)
      ExecutaComValores(c, std::string("update CadEmpresas set ") + col + " = ? where CodEmpresa = ?",
                        {box.Seal(clara), cod});
  }
}

}  // namespace

void AtualizaCadEmpresas(Ctx& c) {
  Passo p(c, "CadEmpresas");
  p.AcrescentaComValor("AlterarEscalaPadrao", "Sim");
  p.AcrescentaComValor("AlterarEscalaPadraoCCe", "Sim");
  p.AcrescentaComValor("FontePadraoDFe", "nfTimesNewRoman");
  p.AcrescentaNaPrimeiraLinha("EmitirNFReformaTrib", "Não");
  // The predicate holds for a row whose AliquotaCredSN is above zero: 1.25 passes, 0 does not.
  p.AcrescentaComValor("TipoCredSN", "1 - FIXO",
                       [](db::Query& q) { return q.FieldByName("AliquotaCredSN")->AsFloat() > 0; });
  p.Acrescenta({"CodigoNBS", "CodigoNCM", "CodigoIndOP", "CSTIBSCBS", "cClassTribIBSCBS", "AliquotaIBSUF",
                "AliquotaIBSMun", "AliquotaCBS"});
  p.AcrescentaCarimbo();
  p.AcrescentaComValor("GerarPDFPor", "DANFeRL");
  p.AcrescentaComValor("ModeloReport", "Fortes Report");
  p.AcrescentaComValor("NovaEscalaImpNFe", "96 Pixels Padrão");
  p.AcrescentaComValor("NovaEscalaImpCCe", "96 Pixels Padrão");
  Reabre(c);
  // The length doubles as the sign that this was done: once it is 8, later runs leave the stored
  // versions alone. "4.0-V400" fills the 8 characters exactly, so the retype must precede the
  // write.
  if (p.Tamanho("VersaoNFe") != 8) {
    p.Retipa("VersaoNFe", "Char(8)");
    Reabre(c);
    p.GravaTodas("VersaoNFe", "4.0-V400");
  }
  SelaSenhasEmpresas(c, p);
}

// Converts the text columns and then adds the newer ones. The conversion runs as mark, retype,
// reopen, trim, unmark; the mark is what lets a run stopped in between pick up again.
void AtualizaCadClientes(Ctx& c) {
  db::Connection& conn = Conexao(c);
  // A snapshot taken once. `find` returns pointers into this vector, so it must not be changed
  // while they are in use.
  std::vector<TipoColunaInfo> types = TiposColunas(conn, "CadClientes");
  auto find = [&](std::string_view name) -> const TipoColunaInfo* {
    for (const auto& t : types)
      if (SameText(t.nome, name)) return &t;
    return nullptr;
  };
  const TipoColunaInfo* nome = find("NOME");
  // NOME alone decides whether a conversion starts. If it is no longer CHAR and carries no mark,
  // the other columns are not looked at for conversion.
  bool convert = nome && nome->tipo == "CHAR";
  bool pending = nome && nome->descricao == kConversaoPendente;
  std::vector<std::string> present;
  for (const Retipo& r : kTextosCliente)
    if (find(r.coluna)) present.emplace_back(r.coluna);

  if (convert || pending) {
    // The mark must be set before the first Alter. NOME heads the list, so after a stop right
    // behind it the column would already be VARCHAR and nothing else would tell that the rest is
    // still to do.
    if (!pending) Executa(c, std::string("Comment On Column CadClientes.NOME Is '") + kConversaoPendente + "'");
    for (const Retipo& r : kTextosCliente) {
      const TipoColunaInfo* t = find(r.coluna);
      // On a resumed run the columns converted earlier are no longer CHAR and are skipped.
      if (t && t->tipo == "CHAR")
        Executa(c, "Alter Table CadClientes Alter " + std::string(r.coluna) + " Type VARCHAR(" +
                       std::to_string(r.tamanho) + ")");
    }
    Reabre(c);
    // CHAR values are padded with blanks: "ANA" in a CHAR(10) column reads as "ANA" and seven
    // blanks. The trim covers all the listed columns present, not just those retyped in this run.
    TrimClientRows(c, present);
    Executa(c, "Comment On Column CadClientes.NOME Is Null");
  }
  Passo p(c, "CadClientes");
  p.Acrescenta({"RetOrgaoPublico"});
  p.AcrescentaCarimbo();
}

void AtualizaCustomizacao(Ctx& c) {
  Passo p(c, "Customizacao");
  p.AcrescentaNaPrimeiraLinha("ExigirValidacaoExcluirGrupo", "Sim");
  p.AcrescentaNaPrimeiraLinha("ImpValesFormCupom", "Não");
  p.AcrescentaNaPrimeiraLinha("IndPresencaComp", -1);
  p.AcrescentaNaPrimeiraLinha("IndIntermediador", -1);
  p.AcrescentaNaPrimeiraLinha("IndFormaPagto", -1);
  p.AcrescentaNaPrimeiraLinha("UtilCodProdFornecImpPed", "Não");
  p.AcrescentaNaPrimeiraLinha("ExibeBloqueiaCodBarras", "Não");
  p.AcrescentaNaPrimeiraLinha("FormatoLeiautePDOSVL", "Leiaute Atual");
  p.Acrescenta("DadosBancariosPedDetImp");

  // Final considerations: the texts of the old columns move to the new ones.
  struct Consid {
    const char* rotulo;
    const char* texto;
    const char* antiga;
  };
  // Each entry ties a label column and a text column to the old column whose contents go into the
  // text; the label receives nothing from the old layout.
  constexpr Consid kConsid[] = {
      {"RotuloConsidFinais1", "DetImpConsidFinais1", "ConfirmacaoPedDetImp"},
      {"RotuloConsidFinais2", "DetImpConsidFinais2", "CancelamentoPedDetImp"},
      {"RotuloConsidFinais3", "DetImpConsidFinais3", "GarantiaPedDetImp"},
      {"RotuloConsidFinais4", "DetImpConsidFinais4", "AssistTecnicaPedDetImp"},
  };
  // Read once before the loop, because the first pass drops this very column and a test made
  // inside would fail for the remaining three.
  bool old_layout = p.Tem("ConfirmacaoPedDetImp");
  for (const Consid& k : kConsid) {
    p.Acrescenta(k.rotulo);
    bool added = p.Acrescenta(k.texto);
    // `added` limits the move to the run that creates the new column, so texts edited later are
    // not overwritten. The copy must come before the drop, which destroys the old contents.
    if (old_layout && added && p.Tem(k.antiga)) {
      Reabre(c);
      Executa(c, std::string("Update Customizacao Set ") + k.texto + " = " + k.antiga);
      Executa(c, std::string("Alter Table Customizacao DROP ") + k.antiga);
    }
  }

  p.AcrescentaNaPrimeiraLinha("DetImpCorDetItens", "clYellow");
  p.AcrescentaNaPrimeiraLinha("DetImpCorLetrasItens", "clBlack");
  p.AcrescentaNaPrimeiraLinha("QtdeCasasDecQTDE_PDComp", 4);
  p.AcrescentaNaPrimeiraLinha("QtdeCasasDecVLUNIT_PDComp", 4);
  p.AcrescentaNaPrimeiraLinha("QtdeCasasDecVLTOT_PDComp", 4);
  p.AcrescentaNaPrimeiraLinha("ExibirInfAdProdPDOSVL", "Não");
  p.AcrescentaNaPrimeiraLinha("FazerCalcMetros", "Não");
  p.AcrescentaNaPrimeiraLinha("IntegrarModulosAcessRapido", "Sim");
  p.AcrescentaNaPrimeiraLinha("CadProdCasasDecQTDE", 6);
  p.AcrescentaNaPrimeiraLinha("MonitorarConexao", "Não");
  p.Acrescenta("IntervaloMonitorar");
  p.AcrescentaNaPrimeiraLinha("MonitorarInatividade", "Não");
  p.AcrescentaNaPrimeiraLinha("CtrlClientesVendedor", "Não");
  p.AcrescentaNaPrimeiraLinha("AtivarHubPagamento", 0);
  p.AcrescentaNaPrimeiraLinha("IniLancSimples", "Não");
  p.AcrescentaNaPrimeiraLinha("utilSPbaixarEst", false);
  p.AcrescentaNaPrimeiraLinha("ExibirPlanoContasPor", 0);
  p.AcrescentaNaPrimeiraLinha("EmitirNFeAuto", "N");
  p.AcrescentaNaPrimeiraLinha("ExibirCSTIBSCBSISRes", "Não");

  // A table without the column reads as length -1: the retype then fails
  // and the upgrade stops there.
  if (p.Tamanho("CalcReducaoICMS") != 54) {
    p.Retipa("CalcReducaoICMS", "Char(54)");
    Reabre(c);
    // The first value is the new text and the other two are the old spellings it replaces. Rows
    // with a different text keep it.
    ExecutaComValores(c,
                      "Update Customizacao Set CalcReducaoICMS = ? "
                      "Where CalcReducaoICMS = ? or CalcReducaoICMS = ?",
                      {db::Value("Artigo 12, Inciso 1 e 2, Anexo III SP"), db::Value("Artigo 12, I"),
                       db::Value("Artigo 12, Inciso 1 e 2, Anexo 3 SP")});
  }

  // Old yes/no texts of the two order settings become their codes (every run).
  for (const char* col : {"ImprimirOSGravar", "ContadorIndepPedOS"}) {
    // "Sim" becomes "0" here and "Não" becomes "2" below. Neither code matches either condition,
    // so the two updates do not disturb each other and repeating them changes nothing.
    ExecutaComValores(c, std::string("Update Customizacao Set ") + col + " = ? Where " + col + " = ?",
                      {db::Value("0"), db::Value("Sim")});
    ExecutaComValores(c, std::string("Update Customizacao Set ") + col + " = ? Where " + col + " = ?",
                      {db::Value("2"), db::Value("Não")});
  }
}

}  // namespace quinvo::upgrades
