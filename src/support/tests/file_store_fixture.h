/*
 * Gives download tests a private program folder and a local HTTPS server whose answers are plain
 * files, and points the program at them through environment variables. A test publishes files with
 * their digests, runs the code under test, then checks the files on disk, the error text or the
 * number of requests. Tabelas builds on Repositorio with a local database and a central one, so
 * that table refreshes can compare versions. The base set-up must run first and the base tear-down
 * last, since both databases and modules rely on its folder and settings.
 */
#pragma once
// The loopback HTTPS file store and the central database of versions the
// download tests run against.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <QTimer>

#include "core/data/md.h"
#include "core/ktw/md_ktw.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "core/forms/overlay.h"
#include "support/downloads.h"
#include "support/housekeeping.h"
#include "support/support_files.h"
#include "platform/os/zip_archive.h"
#include "support/forms/remote_support_form.h"
#include "support/forms/forced_update_form.h"
#include "fiscal_module/forms/md_comum.h"
#include "core/system/machine.h"
#include "support/tests/fixture.h"
#include "support/tax_tables.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include <chrono>
#include <thread>
#include <openssl/evp.h>
#include <zip.h>


namespace quinvo::support::store_testing {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", the same as an empty one, so use fs::exists where the
// difference matters.
inline std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline std::string Sha256(const std::string& s) {
  unsigned char md[32];
  unsigned n = 0;
  EVP_Digest(s.data(), s.size(), md, &n, EVP_sha256(), nullptr);
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    char b[3];
    // Two lower-case digits a byte, with the leading zero kept: 0x0a gives "0a". A digest is thus
    // always 64 characters long, and b needs room for two digits and the closing zero.
    std::snprintf(b, sizeof b, "%02x", md[i]);
    out += b;
  }
  return out;
}
struct Repositorio : ::testing::Test {
  // Declared first and so destroyed last, after the members that use files inside it.
  db::testing::TempFolder raiz{"quinvo-repositorio"};
  std::unique_ptr<net::testing::MockServer> store;
  fs::path respostas;
  fs::path log;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    respostas = raiz.Path() / "respostas";
    fs::create_directories(respostas);
    auto [cert, key] = net::testing::WriteServerCertificate(raiz.Path() / "tls");
    fs::path ca = raiz.Path() / "tls" / "ca.pem";
    crypto::testing::WriteFile(ca, crypto::testing::TestPki::Shared().ca_pem());
    log = raiz.Path() / "store.log";
    net::testing::MockOptions o;
    o.cert_file = cert;
    o.key_file = key;
    o.answers_dir = respostas.string();
    o.log_file = log.string();
    store = std::make_unique<net::testing::MockServer>(o);
    // The address is known only once the server runs, so it is set after the start. The second
    // variable names the authority file the downloads are to check the server's certificate
    // against.
    setenv("QUINVO_CFG_ENDERECOREPOSITORIO", store->Url("/path").c_str(), 1);
    setenv("QUINVO_CFG_CAREPOSITORIO", ca.c_str(), 1);
  }
  void TearDown() override {
    store.reset();
    // Environment variables outlive a test, so those that single tests set are removed here as
    // well; a new one needs adding to this list or removing in its test.
    for (const char* n : {"QUINVO_CFG_ENDERECOREPOSITORIO", "QUINVO_CFG_CAREPOSITORIO", "QUINVO_CFG_DIGESTOSESPERADOS",
                          "QUINVO_CFG_BANCOCENTRAL", "QUINVO_CFG_PROGRAMARUSTDESK",
                          "QUINVO_CFG_PROGRAMABACKUPQUINVO", "QUINVO_CFG_PROGRAMAFTPQUINVO", "QUINVO_CFG_PROGRAMASUPREMO", "QUINVO_CFG_PROGRAMASVERIFICADOS"})
      unsetenv(n);
    paths::ResetRoot();
  }
  // Puts a file in the store; with `alvo`, its digest is listed under the
  // name it lands as (programs and libraries must carry one; a data file is
  // held to one only when the installation lists it).
  void Publica(const std::string& nome, const std::string& conteudo, const std::string& alvo = {}) {
    // The "/" of a store path becomes "_" in the file name: "Aplicativos_x.sh" is served as
    // /Complementos/Aplicativos/x.sh. Publishing a name again overwrites the content, but without
    // `alvo` a digest listed earlier stays as it was.
    std::ofstream(respostas / ("Complementos_" + nome), std::ios::binary) << conteudo;
    if (!alvo.empty()) {
      listados[alvo] = Sha256(conteudo);
      AplicaDigestos();
    }
  }
  // The digests a test lists by hand (programs), beside those of Publica.
  void Digestos(const std::string& lista) {
    // This replaces the whole list given by hand before; the digests from Publica are kept.
    manuais = lista;
    AplicaDigestos();
  }
  // Joins both lists into one variable: "a.exe=11" by hand and b.csv with 22 give
  // "a.exe=11;b.csv=22". A test that changes `listados` directly must call this for the change to
  // count.
  void AplicaDigestos() {
    std::string v = manuais;
    for (const auto& [n, d] : listados) v += ";" + n + "=" + d;
    setenv("QUINVO_CFG_DIGESTOSESPERADOS", v.c_str(), 1);
  }
  // The store's MDF-e schema package: one schema file.
  void PublicaSchemasMDFe() {
    const fs::path zip = raiz.Path() / "mdfe.zip";
    os::ZipWriter w(zip);
    w.AddData("mdfe_v3.00.xsd", "<xs:schema/>");
    // Closed before it is read back, so that the complete archive is published.
    w.Close();
    Publica("SchemasMDFe_SchemasMDFev301.zip", Read(zip), "SchemasMDFev301.zip");
  }
  std::map<std::string, std::string> listados;
  std::string manuais;
  // Counts the requests logged so far; an equal count before and after a call proves that it asked
  // the store for nothing.
  size_t Pedidos() { return store->LogLines().size(); }
  // Returns "" when nothing is thrown, so comparing with "" tells success from failure. Exceptions
  // not derived from std::exception pass through.
  static std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

struct Tabelas : Repositorio {
  db::testing::FbTestDatabase central;
  std::unique_ptr<tabledata::BancoTeste> banco;
  void SetUp() override {
    Repositorio::SetUp();
    banco = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "TabelaIBPT", "VersaoTabelaIBPT", "TabelaClassTrib", "VersaoTabelaClassTrib", "TabelaCredPres",
        "VersaoTabelaCredPres", "TabelaCSTIBSCBS", "VersaoTabelaCSTIBSCBS"});
    central.Connection().ExecuteDirect("create table VersaoTabelaIBPT (Versao varchar(16), NomeTabela varchar(80))");
    for (const char* t : {"VersaoTabelaClassTrib", "VersaoTabelaCredPres", "VersaoTabelaCSTIBSCBS"})
      central.Connection().ExecuteDirect(std::string("create table ") + t +
                                         " (Versao varchar(32), NomeTabela varchar(80))");
    // Set before the module is created, so that the central database is already named by then.
    setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
    CriaMD_KTW(nullptr);
  }
  void TearDown() override {
    // Undone in reverse: the module goes before the local database, and both before the base
    // removes the store and the root folder.
    delete MD_KTW;
    banco.reset();
    Repositorio::TearDown();
  }
  void Central(const std::string& sql) { central.Connection().ExecuteDirect(sql); }
  // Values come back as text, so a rate reads "4,2". Give an "order by" when several rows are
  // compared; no rows give an empty list.
  std::vector<std::vector<std::string>> Linhas(const std::string& sql) {
    db::Query q;
    q.SetConnection(&banco->Conexao());
    q.SQL.Add(sql);
    q.Open();
    std::vector<std::vector<std::string>> out;
    for (; !q.Eof(); q.Next()) {
      std::vector<std::string> l;
      for (int i = 0; i < q.FieldCount(); ++i) l.push_back(q.Fields(i)->AsString());
      out.push_back(l);
    }
    return out;
  }
};

}  // namespace quinvo::support::store_testing
