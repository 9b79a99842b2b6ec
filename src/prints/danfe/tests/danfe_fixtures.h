#pragma once
// Signed NF-e fixtures for the DANFE tests: the NF-e fixture of the XML
// tests, signed with the test PKI's company certificate, in the states the
// DANFE prints differently (authorised, homologation, cancelled, many
// items, FS-DA contingency); and the events of those notes as the program
// sends them to the loopback SEFAZ double and files them, and a voiding of
// unused numbers filed the same way.
#include <gtest/gtest.h>
#include <QLocale>
#include "platform/report/testing/machine_locale.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/base/access_key.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/testing/schema_sets.h"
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

using report::testing::LocalDaMaquina;

// A Brazilian firm's machine: its component, its DANFE printer.
struct Ambiente {
  LocalDaMaquina local{QLocale(QLocale::Portuguese, QLocale::Brazil)};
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

// The published sets an event kind is sent with (each kind its own folder:
// the sets repeat their basic types with different contents) and the
// schema of its processed event in its own set.
struct EventoPublicado {
  dfe::TFiscTipoEvento tipo;
  std::string codigo;
  std::vector<std::string> conjuntos;
  std::string procEvento;
};
inline const std::vector<EventoPublicado>& EventosPublicados() {
  static const std::vector<EventoPublicado> t = {
      {dfe::teCCe, "110110", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"},
       "nfe_evento_cce/v1_0/procCCeNFe_v1.00.xsd"},
      {dfe::teCancelamento, "110111", {"nfe/v4_0", "nfe_evento_cancel/v1_0", "nfe_evento_generico/v1_0"},
       "nfe_evento_cancel/v1_0/procEventoCancNFe_v1.00.xsd"},
  };
  return t;
}

// Events of the printed notes registered by the loopback SEFAZ double: the
// component builds, signs and sends each one, and the processed event it
// files from the answer is what the print tests load and print, kept under
// test-output/danfe-events.
class EventosRegistrados : public nfe::test::SefazBase {
 protected:
  void SetUp() override {
    SefazBase::SetUp();
    if (IsSkipped()) return;
    // The double serves SP's event reception in production too.
    const fs::path ini = docs_ / "servicos.ini";
    fs::create_directories(docs_);
    nfe::test::pki_t::WriteFile(ini, nfe::test::Ler(*dir_ / "servicos.ini") + "[NFe_SP_P]\nRecepcaoEvento_4.00=" +
                                         sefaz_->Url("/SP") + "/evento\n");
    nfe_->Configuracoes().Arquivos().SetIniServicos(ini.string());
    // The issuer in SP stamps its events with the state's offset.
    nfe_->Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  }

  // Sends one event of a note's key in an environment and returns where the
  // processed event the program filed from the answer is kept in
  // danfe-events, under the program's own file name, after checking it.
  fs::path Registrar(nfe::NotaFiscal& nota, dfe::TFiscTipoEvento tipo, dfe::TFiscTipoAmbiente ambiente,
                     const std::function<void(nfe::TDetEvento&)>& detalhe) {
    const EventoPublicado& pub = Publicado(tipo);
    auto& cfg = nfe_->Configuracoes();
    cfg.Arquivos().SetPathSchemas(nfe::test::PastaSchemas("danfe-" + pub.codigo, pub.conjuntos).string());
    cfg.WebServices().Ambiente = ambiente;
    nfe_->EventoNFe().Evento.Clear();
    auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
    ev.chNFe = dfe::RemoverPrefixoChave(nota.NFe().infNFe.ID);
    ev.CNPJ = nota.NFe().Emit.CNPJCPF;
    ev.tpEvento = tipo;
    ev.nSeqEvento = 1;
    ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
    detalhe(ev.detEvento);
    EXPECT_TRUE(nfe_->EnviarEvento(++lote_));
    const auto& r = nfe_->EventoNFe().Evento.Items(0).RetInfEvento;
    EXPECT_EQ(r.cStat, 135) << r.xMotivo;
    const fs::path arq = Guardar(r.NomeArquivo);
    ConferirProcEvento(arq);
    return arq;
  }

  // Voids numbers of series 1 of 2026 of the test issuer in homologation
  // and returns where the processed voiding the program filed from the
  // answer is kept in danfe-events, under the program's own file name,
  // after checking it.
  fs::path Inutilizar(const std::string& justificativa, int inicial, int final) {
    auto& cfg = nfe_->Configuracoes();
    cfg.Arquivos().SetPathSchemas(Schemas().string());
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    EXPECT_TRUE(nfe_->Inutilizar("11222333000181", justificativa, 2026, 1, inicial, final));
    const fs::path arq = Guardar(nfe_->WebServices().Inutilizacao.NomeArquivo);
    ConferirProcInut(arq);
    return arq;
  }

  // A processed event left in danfe-events is what the published schemas
  // accept (the generic one and its kind's own), its signature verifies
  // against the test CA and its answer is of the event's environment.
  void ConferirProcEvento(const fs::path& arq) {
    SCOPED_TRACE(arq.string());
    const std::string proc = nfe::test::ReadFile(arq);
    EXPECT_EQ(nfe::test::ValidateAgainst(proc, schema_sets::File("nfe_evento_generico/v1_0/procEventoNFe_v1.00.xsd")),
              "");
    const auto tipos = nfe::test::Elementos(proc, "tpEvento");
    ASSERT_FALSE(tipos.empty());
    for (const auto& pub : EventosPublicados())
      if (tipos.front() == "<tpEvento>" + pub.codigo + "</tpEvento>")
        EXPECT_EQ(nfe::test::ValidateAgainst(proc, schema_sets::File(pub.procEvento)), "");
    ConferirAssinaturaEAmbiente(proc, "infEvento");
  }

  // A processed voiding left in danfe-events is what the published schema
  // accepts, its request's signature verifies against the test CA and its
  // answer is of the request's environment.
  void ConferirProcInut(const fs::path& arq) {
    SCOPED_TRACE(arq.string());
    const std::string proc = nfe::test::ReadFile(arq);
    EXPECT_EQ(nfe::test::ValidateAgainst(proc, schema_sets::File("nfe/v4_0/procInutNFe_v4.00.xsd")), "");
    ConferirAssinaturaEAmbiente(proc, "infInut");
  }

  // The request's signature (of its group `inf`) verifies against the test
  // CA, and the answer is of the request's environment.
  void ConferirAssinaturaEAmbiente(const std::string& proc, const char* inf) {
    EXPECT_EQ(nfe::test::VerificarComXmlsec(proc, inf, *dir_ / "ca.pem"), "");
    const auto ambientes = nfe::test::Elementos(proc, "tpAmb");
    ASSERT_EQ(ambientes.size(), 2u);
    EXPECT_EQ(ambientes[0], ambientes[1]);
  }

  // The text of the first element `tag` of a file ("" when it has none).
  static std::string Valor(const fs::path& arq, const std::string& tag) {
    const auto e = nfe::test::Elementos(nfe::test::ReadFile(arq), tag);
    if (e.empty()) return "";
    const std::string& x = e.front();
    const size_t b = x.find('>') + 1;
    return x.substr(b, x.size() - b - tag.size() - 3);
  }

  // The registration's date and time as the prints write it, from the
  // processed document's text ("2026-03-12T10:00:05-03:00": "12/03/2026 10:00:05").
  static std::string DataHoraDoRegistro(const fs::path& arq, const std::string& tag = "dhRegEvento") {
    const std::string t = Valor(arq, tag);
    if (t.size() < 19) return "(sem " + tag + ")";
    return t.substr(8, 2) + "/" + t.substr(5, 2) + "/" + t.substr(0, 4) + " " + t.substr(11, 8);
  }

 private:
  // A copy of a document the program filed, in danfe-events under its name.
  static fs::path Guardar(const std::string& arquivado) {
    const fs::path arq = report::testing::TestOutput("danfe-events") / fs::path(arquivado).filename();
    nfe::test::WriteFileAtomically(arq, nfe::test::ReadFile(arquivado));
    return arq;
  }
  static const EventoPublicado& Publicado(dfe::TFiscTipoEvento tipo) {
    for (const auto& pub : EventosPublicados())
      if (pub.tipo == tipo) return pub;
    throw std::runtime_error("event kind without its published set in the print tests");
  }
  int64_t lote_ = 0;
};

// The correction letter's and the cancellation's details as the print tests send them.
inline std::function<void(nfe::TDetEvento&)> Correcao(const std::string& texto) {
  return [texto](nfe::TDetEvento& d) { d.xCorrecao = texto; };
}
inline std::function<void(nfe::TDetEvento&)> Cancelamento(nfe::NotaFiscal& nota) {
  const std::string protocolo = nota.NFe().procNFe.nProt;
  return [protocolo](nfe::TDetEvento& d) {
    d.nProt = protocolo;
    d.xJust = "Pedido cancelado pelo cliente antes da entrega";
  };
}

// A processed event (request and answer) of the note's key, for the prints
// drawn in memory only.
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
