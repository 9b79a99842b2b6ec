/*
 * Runs the database upgrade from a process-wide, ordered list of named steps. Registration edits
 * that list under a mutex, and AtualizaBancoDados runs a copy of it against the caller's context.
 * The company query comes first and drives both folder passes; it is closed before the access
 * check, and the steps start only after that check returns. An exception from the query, the check
 * or a step ends the run.
 */
#include "core/schema/upgrade.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "core/system/machine.h"
#include "platform/base/component.h"
#include "platform/os/paths.h"

namespace quinvo::schema {

namespace fs = std::filesystem;

namespace {

// A function-local static exists from its first use, so steps can be registered during static
// initialisation of other files.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

std::vector<EtapaAtualizacao>& Steps() {
  static std::vector<EtapaAtualizacao> steps = {
      {kEtapaTabelasObsoletas, nullptr},
      {kEtapaColunasObsoletas, nullptr},
      {kEtapaCriaTabelas,
       [](ContextoAtualizacao& c) {
         // Works on a copy so that the fallback query is not written into the caller's options.
         OpcoesCriacao op = c.criacao;
         if (!op.query) op.query = c.query1;
         CriaTabelas(*c.conexao, op);
       }},
  };
  return steps;
}

void Pump(const ContextoAtualizacao& c) {
  if (c.processa_mensagens) c.processa_mensagens();
}

// Closes the progress form however the procedure ends.
struct ProgressGuard {
  ProgressoAtualizacao* p;
  ~ProgressGuard() {
    if (p) p->Fecha();
  }
};

// The length test keeps the subtraction from wrapping on names shorter than four characters. Case
// is ignored: "a.XML" counts.
bool IsXml(const fs::path& p) {
  std::string n = p.filename().string();
  return n.size() >= 4 && SameText(std::string_view(n).substr(n.size() - 4), ".xml");
}

}  // namespace

// Gives the live list, not a copy; appending a step can invalidate references and iterators into
// it.
const std::vector<EtapaAtualizacao>& EtapasAtualizacao() { return Steps(); }

namespace {

// A replaced step keeps its position. Null work is allowed: the step does nothing, but its flag
// still decides whether the bar moves.
void Define(std::string_view nome, std::function<void(ContextoAtualizacao&)> executa, bool avanca) {
  std::lock_guard lock(Mutex());
  for (auto& s : Steps())
    if (SameText(s.nome, nome)) {
      s.executa = std::move(executa);
      s.avanca = avanca;
      return;
    }
  Steps().push_back({std::string(nome), std::move(executa), avanca});
}

}  // namespace

void DefineEtapaAtualizacao(std::string_view nome, std::function<void(ContextoAtualizacao&)> executa) {
  Define(nome, std::move(executa), true);
}

void AcrescentaEtapaAtualizacao(std::string nome, std::function<void(ContextoAtualizacao&)> executa,
                                bool avanca) {
  Define(nome, std::move(executa), avanca);
}

void AtualizaBancoDados(OpcoesAtualizacao& op) {
  ContextoAtualizacao& c = op.contexto;
  // Built before the form is shown, so it also covers a failure in the lines below.
  ProgressGuard guard{c.progresso};
  if (c.progresso) {
    c.progresso->Mostra();
    c.progresso->DefinePrincipal(0, kMaximoProgresso);
    c.progresso->TrazFrente();
  }

  db::Query own(nullptr);
  if (!c.query1) {
    own.SetConnection(c.conexao);
    c.query1 = &own;
  }
  db::Query& q = *c.query1;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("select * from CadEmpresas order by codempresa");
  q.Open();

  auto company_folder = [&](const std::string& cod) {
    return paths::Resolve(op.pasta_xml + cod + "_XML_PDF_NFe");
  };
  // Each company's XML folder exists.
  while (!q.Eof()) {
    Pump(c);
    // The error code is not examined: a folder that can't be created does not stop the upgrade.
    std::error_code ec;
    fs::create_directories(company_folder(q.FieldByName("CodEmpresa")->AsString()), ec);
    q.Next();
  }
  // Auxiliary message files of the web services are removed from them.
  q.First();
  while (!q.Eof()) {
    Pump(c);
    fs::path folder = company_folder(q.FieldByName("CodEmpresa")->AsString());
    // Paths are collected first because the loop below deletes from this same folder. An
    // unreadable folder sets ec and yields no files.
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (IsXml(it->path())) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      Pump(c);
      // ApagaXMLAuxiliar takes no arguments, so both globals must be set anew for each file.
      NomeArquivoXML = f.filename().string();
      CaminhoArquivoXML = f.string();
      ApagaXMLAuxiliar();
    }
    q.Next();
  }
  q.Close();
  q.SQL.Clear();

  // A throw here leaves the schema as it was, though the folders have already been tidied.
  if (op.verifica_acesso_exclusivo) op.verifica_acesso_exclusivo();

  auto advance = [&] {
    if (c.progresso) c.progresso->AvancaPrincipal();
  };
  advance();
  std::vector<EtapaAtualizacao> steps;
  {
    // The lock covers only the copy, so a step may itself register steps without deadlocking; they
    // take effect on the next run.
    std::lock_guard lock(Mutex());
    steps = Steps();
  }
  for (auto& s : steps) {
    if (s.executa) s.executa(c);
    if (s.avanca) advance();
  }

  q.SQL.Clear();
  q.Close();
  if (c.query2) {
    c.query2->SQL.Clear();
    c.query2->Close();
  }
  if (c.query1 == &own) c.query1 = nullptr;
}

}  // namespace quinvo::schema
