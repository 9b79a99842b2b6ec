#pragma once
// Shared by the signing tests and the benchmark: a facade with the test
// company's certificate, NF-e documents from the real writer, and the folder
// where every signed document is kept for other tools.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::signing_test {

namespace fs = std::filesystem;

inline const crypto::testing::TestPki& Pki() { return crypto::testing::TestPki::Shared(); }

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

inline std::string CompanyPfx(const std::string& password = "1234", bool legacy = false) {
  return Bytes(Pki().Pfx(Pki().company(), password, legacy));
}

inline const std::string kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";

inline std::string SchemaDir() { return quinvo::schema_sets::Folder().string() + "/"; }

// The driver choice of this system (libWinCrypt) with the company PFX.
inline std::unique_ptr<dfe::TDFeSSL> CompanyFacade(const std::string& password = "1234") {
  dfe::RegisterLibXml2Signer();
  auto ssl = std::make_unique<dfe::TDFeSSL>();
  ssl->SetSSLCryptLib(dfe::cryWinCrypt);
  ssl->SetSSLHttpLib(dfe::httpWinHttp);
  ssl->SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl->SetDadosPFX(CompanyPfx(password));
  ssl->SetSenha(password);
  return ssl;
}

// The fixture's NF-e grown to `items` items, each a copy of the first one.
inline void FillNFeWithItems(nfe::TNFe& doc, int items) {
  nfe::test::FillNFe(doc);
  while (doc.Det.Count() > items) doc.Det.Delete(doc.Det.Count() - 1);
  for (int i = doc.Det.Count(); i < items; ++i) {
    auto& item = doc.Det.New();
    item = doc.Det[0];
    item.Prod.nItem = i + 1;
    item.Prod.cProd = "P" + std::to_string(1000 + i);
  }
}

struct WrittenNFe {
  std::string xml;
  std::string file_name;  // "<key>-nfe.xml"
  std::string key;
};

inline WrittenNFe WriteNFe(nfe::TNFe& doc, const std::string& csrt = {}, int id_csrt = 0) {
  nfe::TNFeXmlWriter w(doc);
  w.SetModeloDF(doc.Ide.modelo == 65 ? nfe::TModeloDF::moNFCe : nfe::TModeloDF::moNFe);
  w.SetCSRT(csrt);
  w.SetIdCSRT(id_csrt);
  w.GerarXml();
  WrittenNFe out{w.Document(), w.ObterNomeArquivo(), w.FpChaveNFe};
  return out;
}

// <QUINVO_TEST_OUTPUT>/signed, with the test CA beside the documents.
inline fs::path SignedDir() { return quinvo::test_output::Folder("signed"); }

// Written through a temporary file and a rename: test processes run side
// by side and another tool may read the folder at any time.
inline void WriteAtomic(const fs::path& path, const std::string& data) {
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(getpid());
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << data;
  }
  fs::rename(tmp, path);
}

// Keeps a signed document in the signed folder; returns its path.
inline fs::path KeepSigned(const std::string& file_name, const std::string& xml) {
  fs::path dir = SignedDir();
  WriteAtomic(dir / "ca.pem", Pki().ca_pem());
  WriteAtomic(dir / file_name, xml);
  return dir / file_name;
}

}  // namespace quinvo::signing_test
