#pragma once
// Signed NF-e fixtures for the DANFE tests: the NF-e fixture of the XML
// tests, signed with the test PKI's company certificate, in the states the
// DANFE prints differently (authorised, homologation, cancelled, many
// items, FS-DA contingency).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/base/access_key.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/report/document.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"

namespace quinvo::prints::test {

namespace fs = std::filesystem;

inline std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nada)";
}

inline fs::path Temp(const std::string& nome) {
  fs::path p = fs::temp_directory_path() / ("quinvo-danfe-" + std::to_string(::getpid())) / nome;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

inline std::vector<std::string> TextosDaPagina(const report::Page& p) {
  std::vector<std::string> out;
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      for (const auto& l : t->lines) out.push_back(l);
  return out;
}
inline bool Contem(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v)
    if (x.find(s) != std::string::npos) return true;
  return false;
}


inline std::string PfxBytes() {
  auto& pki = crypto::testing::TestPki::Shared();
  auto v = pki.Pfx(pki.company(), "s3nh@Cert");
  return std::string(v.begin(), v.end());
}

// The NF-e component signing with the test PKI's company certificate, SP, production.
inline void ConfigurarNFe(nfe::TFiscNFe& c) {
  auto& cfg = c.Configuracoes();
  cfg.Geral().SetSSLLib(dfe::libWinCrypt);
  cfg.Certificados().SetDadosPFX(PfxBytes());
  cfg.Certificados().SetSenha("s3nh@Cert");
  cfg.WebServices().SetUF("SP");
  cfg.WebServices().Ambiente = dfe::taProducao;
}

struct Ambiente {
  std::unique_ptr<nfe::TFiscNFe> nfe = std::make_unique<nfe::TFiscNFe>();
  std::unique_ptr<TFiscNFeDANFeRL> danfe = std::make_unique<TFiscNFeDANFeRL>();
  Ambiente() {
    ConfigurarNFe(*nfe);
    danfe->SetFiscNFe(nfe.get());
    danfe->MostraPreview = false;
    danfe->Sistema = "Quinvo - sistema de gestão";
    danfe->LarguraCodProd = 60;
  }
};

// Adds a signed note in one of the named states and returns it.
template <class A>
nfe::NotaFiscal& NovaNota(A& a, const std::string& estado, int nNF = 123) {
  auto& cfg = a.nfe->Configuracoes();
  cfg.WebServices().Ambiente = estado == "homologacao" ? dfe::taHomologacao : dfe::taProducao;
  cfg.Geral().FormaEmissao = estado == "contingencia" ? dfe::teFSDA : dfe::teNormal;
  nfe::NotaFiscal& n = a.nfe->NotasFiscais().Add();
  nfe::TNFe& x = n.NFe();
  nfe::test::FillNFe(x);
  x.Ide.nNF = nNF;
  x.Ide.serie = 1;
  x.Ide.tpAmb = cfg.WebServices().Ambiente;
  x.Ide.tpEmis = cfg.Geral().FormaEmissao;
  if (estado == "contingencia") {
    x.Ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
    x.Ide.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
  }
  if (estado == "multipagina") {
    for (int i = 3; i <= 70; ++i) {
      auto& it = x.Det.New();
      it.Prod = x.Det.Items(0).Prod;
      it.Prod.nItem = i;
      it.Prod.cProd = "P" + std::to_string(100 + i);
      it.Prod.xProd = "Item de teste número " + std::to_string(i) + " com descrição longa o bastante para ocupar "
                      "duas linhas na coluna da descrição";
      it.Imposto = x.Det.Items(0).Imposto;
    }
    std::string longo;
    for (int i = 0; i < 60; ++i) longo += "Observação complementar de número " + std::to_string(i) + " da nota. ";
    x.InfAdic.infCpl = longo;
  }
  n.Assinar();
  if (estado != "contingencia") {
    x.procNFe.tpAmb = x.Ide.tpAmb;
    x.procNFe.verAplic = "SP_NFE_PL009_V4";
    x.procNFe.chDFe = dfe::RemoverPrefixoChave(x.infNFe.ID);
    x.procNFe.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 0);
    x.procNFe.nProt = "135260000012345";
    x.procNFe.digVal = x.signature.DigestValue;
    x.procNFe.cStat = estado == "cancelada" ? 101 : 100;
    x.procNFe.xMotivo = estado == "cancelada" ? "Cancelamento de NF-e homologado" : "Autorizado o uso da NF-e";
    n.GerarXML();
  }
  return n;
}

// Writes <name>.pdf beside <name>.xml under test-output/danfe.
inline std::string Saida(Ambiente& a, nfe::NotaFiscal& n, const std::string& nome) {
  fs::path dir = report::testing::TestOutput("danfe");
  {
    std::ofstream x(dir / (nome + ".xml"), std::ios::binary);
    x << n.XMLOriginal();
  }
  a.danfe->SetNomeDocumento((dir / (nome + ".pdf")).string());
  a.danfe->ImprimirDANFEPDF(&n.NFe());
  EXPECT_EQ(a.danfe->ArquivoPDF(), (dir / (nome + ".pdf")).string());
  return a.danfe->ArquivoPDF();
}

// The symbols zbarimg reads on page 1, sorted ("CODE-128:<data>").
inline std::vector<std::string> Decodificar(const std::string& pdf, const std::string& pasta, int dpi = 300) {
  auto s = report::testing::DecodeSymbols(pdf, 1, dpi, Temp(pasta));
  std::sort(s.begin(), s.end());
  return s;
}

// ---- Events ----

inline const char* const kNS = "http://www.portalfiscal.inf.br/nfe";

// A processed event (request and answer) of the note's key.
inline std::string ProcEvento(const std::string& chave, const std::string& tpEvento, int tpAmb, const std::string& det,
                       int cStat = 135, const std::string& dhReg = "2026-03-12T10:00:05-03:00") {
  std::string id = "ID" + tpEvento + chave + "01";
  std::string amb = std::to_string(tpAmb);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" xmlns=\"" + std::string(kNS) +
         "\"><evento versao=\"1.00\"><infEvento Id=\"" + id + "\"><cOrgao>35</cOrgao><tpAmb>" + amb +
         "</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-03-12T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + det +
         "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>" + amb +
         "</tpAmb><verAplic>SP_EVENTOS_1</verAplic><cOrgao>35</cOrgao><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" +
         tpEvento + "</tpEvento><nSeqEvento>1</nSeqEvento>" +
         (dhReg.empty() ? "" : "<dhRegEvento>" + dhReg + "</dhRegEvento>") +
         "<nProt>135260000000077</nProt></infEvento></retEvento></procEventoNFe>";
}
inline std::string CCe(const std::string& correcao) {
  return "<descEvento>Carta de Correcao</descEvento><xCorrecao>" + correcao +
         "</xCorrecao><xCondUso>A Carta de Correcao nao pode corrigir: I - as variaveis do imposto: II - os dados "
         "cadastrais: III - a data de emissao.</xCondUso>";
}
inline const std::string kCancelamento =
    "<descEvento>Cancelamento</descEvento><nProt>135260000012345</nProt><xJust>Pedido cancelado pelo cliente "
    "antes da entrega</xJust>";

}  // namespace quinvo::prints::test
