#pragma once
// Signed NF-e fixtures for the DANFE tests: the NF-e fixture of the XML
// tests, signed with the test PKI's company certificate, in the states the
// DANFE prints differently (authorised, homologation, cancelled, many
// items, FS-DA contingency).
#include <memory>
#include <string>

#include "dfe/base/access_key.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/crypto/testing/test_pki.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"

namespace quinvo::prints::test {

inline std::string PfxBytes() {
  auto& pki = crypto::testing::TestPki::Shared();
  auto v = pki.Pfx(pki.company(), "s3nh@Cert");
  return std::string(v.begin(), v.end());
}

struct Ambiente {
  std::unique_ptr<nfe::TFiscNFe> nfe = std::make_unique<nfe::TFiscNFe>();
  std::unique_ptr<TFiscNFeDANFeRL> danfe = std::make_unique<TFiscNFeDANFeRL>();
  Ambiente() {
    auto& cfg = nfe->Configuracoes();
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    cfg.Certificados().SetDadosPFX(PfxBytes());
    cfg.Certificados().SetSenha("s3nh@Cert");
    cfg.WebServices().SetUF("SP");
    cfg.WebServices().Ambiente = dfe::taProducao;
    danfe->SetFiscNFe(nfe.get());
    danfe->MostraPreview = false;
    danfe->Sistema = "Quinvo - sistema de gestão";
    danfe->LarguraCodProd = 60;
  }
};

// Adds a signed note in one of the named states and returns it.
inline nfe::NotaFiscal& NovaNota(Ambiente& a, const std::string& estado, int nNF = 123) {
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

}  // namespace quinvo::prints::test
