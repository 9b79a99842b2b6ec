#include "support/tax_tables.h"

#include <algorithm>
#include <span>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/text/utf8.h"
#include "core/ktw/md_ktw.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/generator.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "support/downloads.h"

namespace quinvo::support {

namespace fs = std::filesystem;

namespace {

// Texto: trimmed and cut (tamanho 0: as read); Cru: as read, empty is null;
// Numero: decimal comma, 0 when not a number; Taxa: every "." made a ","
// and read as a number with the decimal comma, empty is null and any other
// text a conversion error (the load is rolled back).
enum class Tipo { Texto, Numero, Taxa, Inteiro, Data, Cru };

struct Campo {
  const char* coluna;
  Tipo tipo;
  int tamanho;  // texts
};

// Field n+1 of a ClassTrib record goes to kClassTrib[n].
constexpr Campo kClassTrib[] = {
    {"CSTIBSCBS", Tipo::Texto, 10},        {"DescricaoCSTIBSCBS", Tipo::Texto, 150},
    {"cClassTrib", Tipo::Texto, 20},       {"NomeClassTrib", Tipo::Texto, 500},
    {"DescricaoClassTrib", Tipo::Texto, 500}, {"LCRedacao", Tipo::Texto, 500},
    {"LC214_25", Tipo::Texto, 50},         {"RegulamentoCBS", Tipo::Texto, 500},
    {"RegulamentoIBS", Tipo::Texto, 500},  {"TipoAliquota", Tipo::Texto, 30},
    {"pRedIBS", Tipo::Numero, 0},          {"pRedCBS", Tipo::Numero, 0},
    {"indGTribRegular", Tipo::Texto, 1},   {"indCredPres", Tipo::Texto, 1},
    {"indMono", Tipo::Texto, 1},           {"indMonoReten", Tipo::Texto, 1},
    {"indMonoRet", Tipo::Texto, 1},        {"indgpBioDiferenca", Tipo::Texto, 1},
    {"indEstornoCred", Tipo::Texto, 1},    {"tpRBSN", Tipo::Texto, 1},
    {"tpDoacao", Tipo::Texto, 1},          {"dIniVig", Tipo::Data, 0},
    {"dFimVig", Tipo::Data, 0},            {"DataAtualizacao", Tipo::Data, 0},
    {"indNFeABI", Tipo::Texto, 1},         {"indNFe", Tipo::Texto, 1},
    {"indNFCe", Tipo::Texto, 1},           {"indCTe", Tipo::Texto, 1},
    {"indCTeOS", Tipo::Texto, 1},          {"indBPe", Tipo::Texto, 1},
    {"indBPeTA", Tipo::Texto, 1},          {"indBPeTM", Tipo::Texto, 1},
    {"indNF3e", Tipo::Texto, 1},           {"indNFSe", Tipo::Texto, 1},
    {"indNFSeVia", Tipo::Texto, 1},        {"indNFCom", Tipo::Texto, 1},
    {"indNFAg", Tipo::Texto, 1},           {"indNFGas", Tipo::Texto, 1},
    {"indDERE", Tipo::Texto, 1},           {"indDIR", Tipo::Texto, 1},
    {"indDUIMP", Tipo::Texto, 1},          {"ANEXO", Tipo::Texto, 8},
};

// Field n+1 of an IBPT line; the rates are written with a decimal point.
constexpr Campo kIBPT[] = {
    {"Codigo", Tipo::Texto, 0}, {"UF", Tipo::Texto, 0},     {"Ex", Tipo::Texto, 0},
    {"Tipo", Tipo::Texto, 0},   {"AliqNac", Tipo::Taxa, 0}, {"AliqImp", Tipo::Taxa, 0},
    {"AliqEst", Tipo::Taxa, 0}, {"AliqMun", Tipo::Taxa, 0},
};

// Field n+1 of a presumed-credit record.
constexpr Campo kCredPres[] = {
    {"cCredPres", Tipo::Texto, 10},         {"Descricao", Tipo::Texto, 500},
    {"LC214_2025", Tipo::Texto, 500},       {"ApropriaViaNF", Tipo::Inteiro, 0},
    {"ApropriaViaEvento", Tipo::Inteiro, 0}, {"IndDeduzCredPres", Tipo::Inteiro, 0},
    {"IndCredPresCBS", Tipo::Inteiro, 0},   {"IndCredPresIBS", Tipo::Inteiro, 0},
    {"AliquotaCBS", Tipo::Texto, 50},       {"AliquotaIBS", Tipo::Texto, 50},
    {"pAliqCredPresCBS", Tipo::Texto, 500}, {"pAliqCredPresIBS", Tipo::Texto, 500},
    {"pRedTransicaoIBS", Tipo::Texto, 500}, {"cClassNotaReferenciada", Tipo::Texto, 50},
};

// Field n+1 of a CST IBS/CBS line, stored as read.
constexpr Campo kCSTIBSCBS[] = {
    {"CSTIBSCBS", Tipo::Cru, 0},       {"DescricaoCSTIBSCBS", Tipo::Cru, 0}, {"ind_gIBSCBS", Tipo::Cru, 0},
    {"ind_gIBSCBSMono", Tipo::Cru, 0}, {"ind_gRed", Tipo::Cru, 0},           {"ind_gDif", Tipo::Cru, 0},
    {"ind_gTransfCred", Tipo::Cru, 0}, {"ind_gCredPresIBSZFM", Tipo::Cru, 0}, {"ind_gAjusteCompet", Tipo::Cru, 0},
    {"ind_RedutorBC", Tipo::Cru, 0},
};

// A table loaded with a list of versions (the newest marked current).
// Each is loaded through the table module's two queries of the table and
// of its version list.
struct TabelaVersionada {
  const char* versoes;
  const char* tabela;
  const char* gerador;
  const char* coluna_versao;
  std::span<const Campo> campos;
  db::Query* TMD_Tb::*consulta_tabela;
  db::Query* TMD_Tb::*consulta_versoes;
};
constexpr TabelaVersionada kTabClassTrib{"VersaoTabelaClassTrib",       "TabelaClassTrib",
                                         "gen_versaotabelaclasstrib_id", "IDVersaoTabClassTrib",
                                         kClassTrib,                     &TMD_Tb::ZQyTabelaClassTrib,
                                         &TMD_Tb::ZQyVersaoTabelaClassTrib};
constexpr TabelaVersionada kTabCredPres{"VersaoTabelaCredPres",       "TabelaCredPres",
                                        "gen_versaotabelacredpres_id", "IDVersaoTabelaCredPres",
                                        kCredPres,                     &TMD_Tb::ZQyTabelaCredPresumido,
                                        &TMD_Tb::ZQyVersaoTabelaCredPresumido};

// A number written with the decimal comma ("12,5", "-3", "1,5E2"), blanks
// around allowed; no value for any other text ("4.2" included: the point is
// no decimal separator here).
std::optional<double> NumeroComVirgula(const std::string& texto) {
  const std::string t = text::TrimSpace(texto);
  size_t i = 0;
  auto digitos = [&] {
    const size_t de = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i - de;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t n = digitos();
  if (i < t.size() && t[i] == ',') {
    ++i;
    n += digitos();
  }
  if (n == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digitos() == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  std::string c = t;
  std::replace(c.begin(), c.end(), ',', '.');
  return std::strtod(c.c_str(), nullptr);
}

void Atribui(db::Param* p, const Campo& c, const std::string& valor) {
  switch (c.tipo) {
    case Tipo::Texto: {
      std::string v = c.tamanho ? text::TrimSpace(valor) : valor;
      // Cut to the column's width in characters: an accented letter takes
      // two bytes here but one place in the column.
      if (c.tamanho) v = utf8::Left(v, static_cast<size_t>(c.tamanho));
      p->SetAsString(v);
      break;
    }
    case Tipo::Numero: p->SetAsFloat(NumeroComVirgula(valor).value_or(0)); break;
    case Tipo::Taxa: {
      std::string t = valor;
      std::replace(t.begin(), t.end(), '.', ',');
      if (t.empty()) {
        p->Clear();
        break;
      }
      const std::optional<double> v = NumeroComVirgula(t);
      if (!v) throw std::runtime_error("'" + t + "' não é um valor numérico válido");
      p->SetAsFloat(*v);
      break;
    }
    case Tipo::Inteiro: {
      const std::string t = text::TrimSpace(valor);
      char* fim = nullptr;
      long v = t.empty() ? 0 : std::strtol(t.c_str(), &fim, 10);
      p->SetAsInteger(fim && *fim == '\0' ? v : 0);
      break;
    }
    case Tipo::Cru:
      if (valor.empty()) p->Clear();
      else p->SetAsString(valor);
      break;
    case Tipo::Data: {
      auto d = convert::TryParseDate(text::TrimSpace(valor));
      if (d && !(d->year == 1899 && d->month == 12 && d->day == 30)) p->SetAsDate(*d);
      else p->Clear();
      break;
    }
  }
}

std::string Insert(const char* tabela, std::span<const Campo> campos, const char* extra) {
  const size_t N = campos.size();
  std::string cols, vals;
  if (extra) {
    cols = extra;
    vals = ":ExtraVersao";
  }
  for (size_t i = 0; i < N; ++i) {
    if (!cols.empty()) {
      cols += ", ";
      vals += ", ";
    }
    cols += campos[i].coluna;
    vals += ":p" + std::to_string(i);
  }
  return std::string("insert into ") + tabela + " (" + cols + ") values (" + vals + ")";
}

// The insert's parameters p0..pN-1, looked up once.
std::vector<db::Param*> Parametros(db::Query& q, size_t n) {
  std::vector<db::Param*> out;
  for (size_t i = 0; i < n; ++i) out.push_back(q.ParamByName("p" + std::to_string(i)));
  return out;
}

void InsereRegistro(db::Query& q, const std::vector<db::Param*>& params, std::span<const Campo> campos,
                    const std::string& registro, char separador) {
  auto valores = CamposDoRegistro(registro, separador, campos.size());
  for (size_t i = 0; i < campos.size(); ++i) Atribui(params[i], campos[i], valores[i]);
  q.ExecSQL();
}

TelaOcupada& Tela() {
  static TelaOcupada tela;
  return tela;
}

// The busy screen of one refresh: shown on the first version that loads,
// freed on every path.
class TelaDaCarga {
 public:
  TelaDaCarga() = default;
  TelaDaCarga(const TelaDaCarga&) = delete;
  TelaDaCarga& operator=(const TelaDaCarga&) = delete;
  ~TelaDaCarga() { Libera(); }
  void Mostra() {
    if (mostrada_ || !Tela().mostra) return;
    mostrada_ = true;
    Tela().mostra();
  }
  void Libera() {
    if (!mostrada_) return;
    mostrada_ = false;
    if (Tela().libera) Tela().libera();
  }

 private:
  bool mostrada_ = false;
};

// The IBPT progress form, one step a line; freed on every path.
class ProgressoIBPT {
 public:
  explicit ProgressoIBPT(int linhas) {
    if (Tela().libera) Tela().libera();  // the splash, if one is shown
    form_ = new core::TTelaAbertura1Form1(ui::Application);
    form_->Label5->SetCaption("Atualizando tabela IBPT...");
    form_->Label5->SetVisible(true);
    form_->ProgressBar1->SetMax(linhas);
    form_->ProgressBar1->SetPosition(0);
    form_->ProgressBar1->SetVisible(true);
    form_->ProgressBar2->SetVisible(false);
    form_->Show();
  }
  ProgressoIBPT(const ProgressoIBPT&) = delete;
  ProgressoIBPT& operator=(const ProgressoIBPT&) = delete;
  ~ProgressoIBPT() { delete form_; }
  void Passo() {
    form_->ProgressBar1->StepIt();
    ui::Application->ProcessMessages();
  }

 private:
  core::TTelaAbertura1Form1* form_ = nullptr;
};

struct VersaoCentral {
  std::string versao, nome;
};

std::vector<VersaoCentral> VersoesCentrais(const char* tabela, bool so_primeira) {
  std::vector<VersaoCentral> out;
  if (!MD_KTW || !MD_KTW->ZFB_CRM_KTW->Connected()) return out;
  db::Query& q = *MD_KTW->ZQuery1;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(std::string("select Versao, NomeTabela from ") + tabela);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    out.push_back({text::TrimSpace(q.FieldByName("Versao")->AsString()),
                   text::TrimSpace(q.FieldByName("NomeTabela")->AsString())});
    if (so_primeira) break;
  }
  q.Close();
  return out;
}

fs::path Baixa(const std::string& nome) {
  fs::path destino = paths::Resolve("C:\\Quinvo\\TMP\\") / nome;
  BaixaArquivo(UrlRepositorio("/Complementos/" + nome), destino);
  return destino;
}

db::FbConnection& Conexao() { return *MD->ZConnection1; }

// One of the table module's queries, closed and given the statement.
db::Query& Consulta(db::Query* TMD_Tb::*membro, const std::string& sql) {
  db::Query& q = *(MD_Tb->*membro);
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(sql);
  return q;
}

// The refresh's queries of the table module closed at its end, whatever
// happened.
class FechaConsultas {
 public:
  FechaConsultas(db::Query* TMD_Tb::*tabela, db::Query* TMD_Tb::*versoes) : tabela_(tabela), versoes_(versoes) {}
  FechaConsultas(const FechaConsultas&) = delete;
  FechaConsultas& operator=(const FechaConsultas&) = delete;
  ~FechaConsultas() {
    if (!MD_Tb) return;
    for (auto m : {tabela_, versoes_}) {
      try {
        (MD_Tb->*m)->Close();
      } catch (const std::exception&) {
      }
    }
  }

 private:
  db::Query* TMD_Tb::*tabela_;
  db::Query* TMD_Tb::*versoes_;
};

// Whether the query's statement yields a row.
bool TemLinha(db::Query& q) {
  q.Open();
  const bool tem = !q.IsEmpty();
  q.Close();
  return tem;
}

// Runs `carga` in one transaction of the main connection; any failure rolls
// it back and is absorbed.
template <class F>
bool EmTransacao(F&& carga) {
  db::FbConnection& c = Conexao();
  try {
    c.StartTransaction();
    carga();
    c.Commit();
    return true;
  } catch (const std::exception&) {
    try {
      if (c.InTransaction()) c.Rollback();
    } catch (const std::exception&) {
    }
    return false;
  }
}

}  // namespace

namespace {

// One version of a listed table, inside the caller's transaction: the table
// and its version list emptied, the version's file fetched, its version row
// and its records inserted (the window kept alive between records), the
// newest version marked current.
void CarregaVersao(const TabelaVersionada& t, const std::string& versao, const std::string& nome,
                   const std::function<fs::path()>& arquivo_da_versao) {
  db::FbConnection& c = Conexao();
  Consulta(t.consulta_tabela, std::string("delete from ") + t.tabela).ExecSQL();
  Consulta(t.consulta_versoes, std::string("delete from ") + t.versoes).ExecSQL();
  const fs::path arquivo = arquivo_da_versao();
  db::Query& ver = Consulta(t.consulta_versoes, std::string("insert into ") + t.versoes +
                                                    " (Versao, NomeTabela, DataCriacao) values (:V, :N, :D)");
  ver.ParamByName("V")->SetAsString(versao);
  ver.ParamByName("N")->SetAsString(nome);
  ver.ParamByName("D")->SetAsDateTime(NowLocal());
  ver.ExecSQL();
  const int64_t id = db::GeneratorValue(c, t.gerador);
  db::Query& ins = Consulta(t.consulta_tabela, Insert(t.tabela, t.campos, t.coluna_versao));
  const auto params = Parametros(ins, t.campos.size());
  db::Param* extra = ins.ParamByName("ExtraVersao");
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("arquivo ausente");
  RegistrosComAspas(in, [&](const std::string& r) {
    ui::Application->ProcessMessages();
    extra->SetAsInteger(id);
    InsereRegistro(ins, params, t.campos, r, '|');
  });
  Consulta(t.consulta_versoes, std::string("update ") + t.versoes + " set TabVigente = null").ExecSQL();
  Consulta(t.consulta_versoes, std::string("update ") + t.versoes +
                                   " set TabVigente = 'S' where ID = (select first 1 ID from " + t.versoes +
                                   " order by DataCriacao desc)")
      .ExecSQL();
}

// Whether the local version list holds the central version (by Versao and
// NomeTabela).
bool TemVersaoLocal(const TabelaVersionada& t, const VersaoCentral& v) {
  db::Query& local = Consulta(t.consulta_versoes, std::string("select ID from ") + t.versoes +
                                                      " where Versao = :Versao and NomeTabela = :Nome order by DataCriacao");
  local.ParamByName("Versao")->SetAsString(v.versao);
  local.ParamByName("Nome")->SetAsString(v.nome);
  return TemLinha(local);
}

// The walk over the central version list: each version the local list
// lacks is loaded by `carrega` behind the busy screen, shown for that
// version and freed after it. A name that is not one plain file name is no
// file of the store. An error reading the lists ends the walk and reaches
// the caller, as do the errors `carrega` lets through.
void PercorreVersoes(const TabelaVersionada& t, const std::function<void(const VersaoCentral&)>& carrega) {
  for (VersaoCentral v : VersoesCentrais(t.versoes, false)) {
    v.nome = NomeSimples(v.nome);
    if (v.nome.empty() || TemVersaoLocal(t, v)) continue;
    TelaDaCarga tela;
    tela.Mostra();
    carrega(v);
  }
}

// The local version of a one-row version table (its first row), and whether
// the table has rows.
struct EstadoLocal {
  std::string versao;
  bool com_linhas = false;
};
EstadoLocal LeEstadoLocal(db::Query* TMD_Tb::*tabela, db::Query* TMD_Tb::*versoes, const char* nome_tabela,
                          const char* nome_versoes) {
  EstadoLocal e;
  db::Query& local = Consulta(versoes, std::string("select first 1 Versao from ") + nome_versoes);
  local.Open();
  if (!local.IsEmpty()) e.versao = text::TrimSpace(local.Fields(0)->AsString());
  local.Close();
  e.com_linhas = TemLinha(Consulta(tabela, std::string("select first 1 1 from ") + nome_tabela));
  return e;
}

// The central version of a one-row version table written into the local
// one: its first row, or a new row when there is none.
void GravaVersaoLocal(db::Query* TMD_Tb::*versoes, const char* tabela, const char* chave, const std::string& versao) {
  const bool tem = TemLinha(Consulta(versoes, std::string("select first 1 1 from ") + tabela));
  db::Query& ver =
      Consulta(versoes, tem ? std::string("update ") + tabela + " set Versao = :V where " + chave + " = (select first 1 " +
                                  chave + " from " + tabela + ")"
                            : std::string("insert into ") + tabela + " (Versao) values (:V)");
  ver.ParamByName("V")->SetAsString(versao);
  ver.ExecSQL();
}

}  // namespace

void DefineTelaOcupada(TelaOcupada tela) { Tela() = std::move(tela); }

bool CarregaArquivoClassTrib(const fs::path& arquivo, const std::string& versao, const std::string& nome) {
  if (!MD || !MD_Tb) return false;
  FechaConsultas fecha(kTabClassTrib.consulta_tabela, kTabClassTrib.consulta_versoes);
  return EmTransacao([&] { CarregaVersao(kTabClassTrib, versao, nome, [&] { return arquivo; }); });
}

void AtualizaTabelaClassTrib() {
  if (!MD || !MD_Tb) return;
  FechaConsultas fecha(kTabClassTrib.consulta_tabela, kTabClassTrib.consulta_versoes);
  // Each version in a transaction of its own: one that fails leaves the
  // table as it was and the walk goes on.
  try {
    PercorreVersoes(kTabClassTrib, [](const VersaoCentral& v) {
      EmTransacao([&] { CarregaVersao(kTabClassTrib, v.versao, v.nome, [&] { return Baixa(v.nome); }); });
    });
  } catch (const std::exception&) {
    // The version lists could not be read: the next start tries again.
  }
}

void AtualizaTabelaCredPres() {
  if (!MD || !MD_Tb) return;
  FechaConsultas fecha(kTabCredPres.consulta_tabela, kTabCredPres.consulta_versoes);
  // One transaction over the whole walk: an error anywhere rolls all of it
  // back and ends the walk.
  EmTransacao([] {
    PercorreVersoes(kTabCredPres, [](const VersaoCentral& v) {
      CarregaVersao(kTabCredPres, v.versao, v.nome, [&] { return Baixa(v.nome); });
    });
  });
}

void AtualizaTabelaCSTIBSCBS() {
  if (!MD || !MD_Tb) return;
  FechaConsultas fecha(&TMD_Tb::ZQyTabelaCSTIBSCBS, &TMD_Tb::ZQyVersaoTabelaCSTIBSCBS);
  VersaoCentral central;
  try {
    auto v = VersoesCentrais("VersaoTabelaCSTIBSCBS", true);
    if (v.empty()) return;
    central = v.front();
    const EstadoLocal local =
        LeEstadoLocal(&TMD_Tb::ZQyTabelaCSTIBSCBS, &TMD_Tb::ZQyVersaoTabelaCSTIBSCBS, "TabelaCSTIBSCBS",
                      "VersaoTabelaCSTIBSCBS");
    if (local.versao == central.versao && local.com_linhas) return;
  } catch (const std::exception&) {
    return;
  }
  const std::string nome = NomeSimples(central.nome);
  if (nome.empty()) return;
  TelaDaCarga tela;
  tela.Mostra();
  fs::path arquivo;
  try {
    arquivo = Baixa(nome);
  } catch (const std::exception&) {
    return;
  }
  EmTransacao([&] {
    GravaVersaoLocal(&TMD_Tb::ZQyVersaoTabelaCSTIBSCBS, "VersaoTabelaCSTIBSCBS", "ID", central.versao);
    Consulta(&TMD_Tb::ZQyTabelaCSTIBSCBS, "delete from TabelaCSTIBSCBS").ExecSQL();
    db::Query& ins = Consulta(&TMD_Tb::ZQyTabelaCSTIBSCBS, Insert("TabelaCSTIBSCBS", kCSTIBSCBS, nullptr));
    const auto params = Parametros(ins, std::size(kCSTIBSCBS));
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("arquivo ausente");
    RegistrosPorLinha(in, [&](const std::string& r) { InsereRegistro(ins, params, kCSTIBSCBS, r, '|'); });
  });
}

bool CarregaArquivoIBPT(const fs::path& arquivo, const std::string& versao) {
  if (!MD || !MD_Tb) return false;
  FechaConsultas fecha(&TMD_Tb::ZQyTabelaIBPT, &TMD_Tb::ZQyVersaoTabelaIBPT);
  return EmTransacao([&] {
    // The version goes in with the table it names, in the same transaction:
    // a load that fails or is cut off leaves the previous version over the
    // previous table.
    GravaVersaoLocal(&TMD_Tb::ZQyVersaoTabelaIBPT, "VersaoTabelaIBPT", "IDPK", versao);
    Consulta(&TMD_Tb::ZQyTabelaIBPT, "delete from TabelaIBPT").ExecSQL();
    // The lines counted first, for the bar; then the file read again.
    int linhas = 0;
    {
      std::ifstream conta(arquivo, std::ios::binary);
      if (!conta) throw std::runtime_error("arquivo ausente");
      linhas = ContaLinhas(conta);
    }
    ProgressoIBPT progresso(linhas);
    db::Query& ins = Consulta(&TMD_Tb::ZQyTabelaIBPT, Insert("TabelaIBPT", kIBPT, nullptr));
    const auto params = Parametros(ins, std::size(kIBPT));
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("arquivo ausente");
    RegistrosPorLinha(in, [&](const std::string& r) {
      progresso.Passo();
      InsereRegistro(ins, params, kIBPT, r, ';');
    });
  });
}

void AtualizaTabelaIBPT() {
  if (!MD || !MD_Tb) return;
  FechaConsultas fecha(&TMD_Tb::ZQyTabelaIBPT, &TMD_Tb::ZQyVersaoTabelaIBPT);
  VersaoCentral central;
  try {
    auto v = VersoesCentrais("VersaoTabelaIBPT", true);
    if (v.empty()) return;
    central = v.front();
  } catch (const std::exception&) {
    return;
  }
  const std::string nome = NomeSimples(central.nome);
  if (nome.empty()) return;
  try {
    const EstadoLocal local =
        LeEstadoLocal(&TMD_Tb::ZQyTabelaIBPT, &TMD_Tb::ZQyVersaoTabelaIBPT, "TabelaIBPT", "VersaoTabelaIBPT");
    if (local.versao == central.versao && local.com_linhas) return;
  } catch (const std::exception&) {
    return;
  }
  fs::path arquivo;
  try {
    arquivo = Baixa(nome);
  } catch (const std::exception&) {
    return;  // the table and its version stay as they were
  }
  CarregaArquivoIBPT(arquivo, central.versao);
}

}  // namespace quinvo::support
