/*
 * Fills ready-made documents for tests and gives helpers to validate, store, sign and verify their
 * XML. A Fill function first calls Base for the shared fields and then overrides or adds what its
 * kind needs, so it expects a fresh TCTe; on a used one, list items would pile up. The helpers
 * that check a text return an empty string for success and the error text otherwise.
 */
#pragma once
// Sample CT-e of each kind (road CT-e, CT-e OS, GTV-e, CT-e Simplificado),
// the schema check of a text and the folder test-output/cte where the
// written documents are kept beside the test CA.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "cte/model/cte_classes.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/ssl/dfe_ssl.h"
#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::cte::test {

namespace fs = std::filesystem;

inline constexpr char kChaveNFe[] = "35260311222333000181550010000001231000001232";
// Has the state, month, issuer, model, series and number that Base sets, but its numeric code is
// 00000456 and not the 12345678 of Base. It therefore serves as a reference to another CT-e, not
// as the key of the sample itself.
inline constexpr char kChaveCTe[] = "35260311222333000181570010000004561000004568";

// A paper invoice carried by the CT-e: series 1 of 2026-03-01, CFOP 5102.
inline TInfNFCollectionItem& NovaNotaPapel(TCTe& c, const std::string& nDoc = "123") {
  // Each call appends another invoice, and the returned reference lets the test go on filling that
  // item.
  auto& nf = c.infCTeNorm.infDoc.infNF.New();
  nf.serie = "1";
  nf.nDoc = nDoc;
  nf.dEmi = dfe::EncodeDateTime(2026, 3, 1);
  nf.nCFOP = 5102;
  return nf;
}

// The schema file of the CT-e 4.00 set ("cte_v4.00.xsd").
inline std::string SchemaCTe(const std::string& arquivo) { return schema_sets::File("cte/v4_0/" + arquivo); }

// The errors of the text against the schema; empty when valid.
inline std::string Validar(const std::string& xml, const std::string& arquivo) {
  std::string erro;
  // Callers read an empty result as valid, so a failure that brings no message must still return
  // some text.
  if (!dfe::ValidarXmlComSchema(xml, SchemaCTe(arquivo), erro) && erro.empty()) erro = "invalid";
  return erro;
}

// Writes a São Paulo address. The country fields are left as they were, and a caller who wants
// another city overwrites the fields afterwards.
inline void Endereco(TEndereco& e, const char* rua) {
  e.xLgr = rua;
  e.nro = "100";
  e.xBairro = "Centro";
  e.cMun = 3550308;
  e.xMun = "São Paulo";
  e.CEP = 1001000;
  e.UF = "SP";
}

// Offsets by the state rule (-03:00 for SP), whatever the machine's zone.
inline void FusosDosEstados() {
  // Changes a process-wide setting that stays in force after the call, so later tests in the same
  // program see it too.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
}

// What every kind shares: identification, issuer and ICMS.
inline void Base(TCTe& c, int modelo) {
  // Done first, so that the state rule is already in force for the work a test does with the
  // sample.
  FusosDosEstados();
  c.infCTe.versao = 4.0;
  auto& ide = c.ide;
  ide.cUF = 35;
  ide.cCT = 12345678;
  ide.CFOP = 5353;
  ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nCT = 456;
  ide.dhEmi = dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30);
  ide.tpImp = dfe::tiRetrato;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taHomologacao;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "Quinvo 1.0";
  ide.cMunEnv = 3550308;
  ide.xMunEnv = "SAO PAULO";
  ide.UFEnv = "SP";
  ide.modal = dfe::mdRodoviario;
  ide.cMunIni = 3550308;
  ide.xMunIni = "SAO PAULO";
  ide.UFIni = "SP";
  ide.cMunFim = 3304557;
  ide.xMunFim = "RIO DE JANEIRO";
  ide.UFFim = "RJ";
  ide.indIEToma = dfe::inContribuinte;
  auto& em = c.emit;
  // The issuer's number has punctuation, while infRespTec below has the same number as plain
  // digits. Comparing the two needs a common form.
  em.CNPJ = "11.222.333/0001-81";
  em.IE = "110.042.490.114";
  em.xNome = "TRANSPORTES QUINVO LTDA";
  em.xFant = "QUINVO";
  em.enderEmit.xLgr = "RUA DAS FLORES";
  em.enderEmit.nro = "10";
  em.enderEmit.xBairro = "CENTRO";
  em.enderEmit.cMun = 3550308;
  em.enderEmit.xMun = "SAO PAULO";
  em.enderEmit.CEP = 1001000;
  em.enderEmit.UF = "SP";
  em.enderEmit.fone = "(11) 3333-4444";
  em.CRT = crtRegimeNormal;
  // The selector and the CST inside the chosen group are separate fields, so both are set.
  c.imp.ICMS.SituTrib = dfe::cst00;
  c.imp.ICMS.ICMS00.CST = dfe::cst00;
  c.imp.ICMS.ICMS00.vBC = 1500;
  c.imp.ICMS.ICMS00.pICMS = 12;
  // Agrees with the lines above: 1500 at 12 percent is 180. The model does not compute it, so a
  // change to the base or the rate needs a new value here.
  c.imp.ICMS.ICMS00.vICMS = 180;
  c.infRespTec.CNPJ = "11222333000181";
  c.infRespTec.xContato = "Suporte Quinvo";
  c.infRespTec.email = "suporte@quinvo.com.br";
  c.infRespTec.fone = "1133334444";
}

// Takes a TRem, so it serves the sender only. The addressee is another type and is filled by hand
// in the Fill functions.
inline void Parte(TRem& p, const char* doc, const char* nome) {
  p.CNPJCPF = doc;
  p.IE = "ISENTO";
  p.xNome = nome;
  Endereco(p.enderReme, "RUA A");
}

// A road CT-e carrying one NF-e, with sender, addressee, values and taxes.
inline void FillCTe(TCTe& c) {
  Base(c, 57);
  c.ide.tpCTe = tcNormal;
  c.ide.tpServ = tsNormal;
  c.ide.toma03.Toma = tmRemetente;
  Parte(c.rem, "11222333000181", "REMETENTE LTDA");
  c.dest.CNPJCPF = "11144477735";
  c.dest.xNome = "DESTINATARIO DA SILVA";
  Endereco(c.dest.enderDest, "RUA B");
  // Must follow Endereco, which has just written the São Paulo city and state into the same
  // fields.
  c.dest.enderDest.cMun = 3304557;
  c.dest.enderDest.xMun = "Rio de Janeiro";
  c.dest.enderDest.UF = "RJ";
  c.vPrest.vTPrest = 1500;
  c.vPrest.vRec = 1500;
  auto& comp = c.vPrest.Comp.New();
  comp.xNome = "FRETE PESO";
  comp.vComp = 1500;
  c.compl_.xObs = "Entregar em horario comercial";
  // A fresh Entrega says "without date" and "without time"; these two values are what leaves the
  // scheduled delivery out.
  c.compl_.Entrega.TipoData = tdNaoInformado;
  c.compl_.Entrega.TipoHora = thNaoInformado;
  auto& obs = c.compl_.ObsCont.New();
  obs.xCampo = "PEDIDO";
  obs.xTexto = "PD-1234";
  auto& carga = c.infCTeNorm.infCarga;
  carga.vCarga = 25000;
  carga.proPred = "ELETRONICOS";
  auto& q = carga.infQ.New();
  q.cUnid = dfe::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = 320.5;
  auto& nfe = c.infCTeNorm.infDoc.infNFe.New();
  nfe.chave = kChaveNFe;
  c.infCTeNorm.rodo.RNTRC = "12345678";
  c.autXML.New().CNPJCPF = "11144477735";
}

// A CT-e OS of passenger transport by road.
inline void FillCTeOS(TCTe& c) {
  Base(c, 67);
  c.ide.tpCTe = tcNormal;
  c.ide.tpServ = tsTranspPessoas;
  // Replaces the 5353 written by Base, so it has to come after that call.
  c.ide.CFOP = 5357;
  // This kind describes its payer in the root group and not through ide.toma03.
  auto& tm = c.toma;
  tm.CNPJCPF = "11222333000181";
  tm.IE = "110042490114";
  tm.xNome = "CONTRATANTE DO FRETAMENTO";
  Endereco(tm.enderToma, "AV PAULISTA");
  c.vPrest.vTPrest = 800;
  c.vPrest.vRec = 800;
  c.infCTeNorm.infServico.xDescServ = "FRETAMENTO EVENTUAL";
  c.infCTeNorm.rodoOS.TAF = "123456789012";
  c.infCTeNorm.rodoOS.veic.placa = "ABC1D23";
  c.infCTeNorm.rodoOS.veic.UF = "SP";
  c.infCTeNorm.rodoOS.infFretamento.tpFretamento = tfEventual;
  c.infCTeNorm.rodoOS.infFretamento.dhViagem = dfe::EncodeDateTime(2026, 3, 12, 7, 0, 0);
  c.ide.infPercurso.New().UFPer = "MG";
}

// A GTV-e carrying cash between two addresses.
inline void FillGTVe(TCTe& c) {
  Base(c, 64);
  c.ide.tpCTe = tcGTVe;
  c.ide.tpServ = tsGTV;
  // Departure at 11:00 follows the 10:20:30 issue time from Base, and arrival at 15:00 follows
  // departure. Keep that order when changing one of them.
  c.ide.dhSaidaOrig = dfe::EncodeDateTime(2026, 3, 10, 11, 0, 0);
  c.ide.dhChegadaDest = dfe::EncodeDateTime(2026, 3, 10, 15, 0, 0);
  c.ide.toma03.Toma = tmRemetente;
  Parte(c.rem, "11222333000181", "BANCO REMETENTE SA");
  c.dest.CNPJCPF = "11222333000181";
  c.dest.xNome = "AGENCIA DESTINO";
  Endereco(c.dest.enderDest, "RUA C");
  c.origem.xLgr = "RUA DO COFRE";
  c.origem.nro = "1";
  c.origem.xBairro = "CENTRO";
  c.origem.cMun = 3550308;
  c.origem.xMun = "SAO PAULO";
  c.origem.CEP = 1001000;
  c.origem.UF = "SP";
  // Copies the whole address and then replaces the street, so both ends share number, city and
  // state. The copy must come after origem is filled and before the street is changed.
  c.destino = c.origem;
  c.destino.xLgr = "RUA DA AGENCIA";
  auto& e = c.detGTV.infEspecie.New();
  e.tpEspecie = teNumerario;
  e.vEspecie = 50000;
  e.tpNumerario = tnNacional;
  c.detGTV.qCarga = 1;
  auto& v = c.detGTV.infVeiculo.New();
  v.placa = "FOR7E55";
  v.UF = "SP";
}

// A CT-e Simplificado with two deliveries.
inline void FillCTeSimp(TCTe& c) {
  // The model number is the same as for a normal CT-e; tpCTe on the next line makes the
  // difference.
  Base(c, 57);
  c.ide.tpCTe = tcCTeSimp;
  c.ide.tpServ = tsNormal;
  auto& tm = c.toma;
  tm.Toma = tmRemetente;
  tm.indIEToma = dfe::inContribuinte;
  tm.CNPJCPF = "11222333000181";
  tm.IE = "110042490114";
  tm.xNome = "TOMADOR SIMPLIFICADO";
  Endereco(tm.enderToma, "RUA D");
  // Cargo goes into the root group here. The group of the same name in infCTeNorm stays empty.
  c.infCarga.vCarga = 9000;
  c.infCarga.proPred = "BEBIDAS";
  auto& q = c.infCarga.infQ.New();
  q.cUnid = dfe::uUNIDADE;
  q.tpMed = "03";
  q.qCarga = 40;
  for (int i = 0; i < 2; ++i) {
    auto& d = c.det.New();
    d.cMunIni = 3550308;
    d.xMunIni = "SAO PAULO";
    d.cMunFim = 3509502;
    d.xMunFim = "CAMPINAS";
    d.vPrest = 300;
    d.vRec = 300;
    d.infNFe.New().chave = kChaveNFe;
  }
  c.infModal.rodo.RNTRC = "12345678";
  // Two deliveries of 300 make 600. A change to the loop count or to the amounts must be repeated
  // in both totals.
  c.total.vTPrest = 600;
  c.total.vTRec = 600;
}

// <QUINVO_TEST_OUTPUT>/cte, with the test CA as ca.pem.
inline fs::path PastaSaida() { return quinvo::test_output::Folder("cte"); }

// Written through a temporary file and a rename (other tools may read the
// folder at any time).
inline void GravarAtomico(const fs::path& path, const std::string& data) {
  fs::path tmp = path;
  // The temporary name is the target plus the process id, such as ca.pem.tmp42, so processes
  // writing the same file do not share it. It lies in the target's folder, which keeps the rename
  // within one file system.
  tmp += ".tmp" + std::to_string(getpid());
  {
    // The inner block closes the stream, and so flushes it, before the rename makes the file
    // visible under its final name.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << data;
  }
  fs::rename(tmp, path);
}

inline fs::path Guardar(const std::string& nome, const std::string& xml) {
  fs::path dir = PastaSaida();
  // Stored again with each document, so the CA beside it belongs to the run that wrote the
  // document.
  GravarAtomico(dir / "ca.pem", crypto::testing::TestPki::Shared().ca_pem());
  GravarAtomico(dir / nome, xml);
  return dir / nome;
}

// The signing facade with the test company's certificate.
inline std::unique_ptr<dfe::TDFeSSL> Empresa() {
  // Registers the libxml2 signer before the facade is told to use xsLibXml2.
  dfe::RegisterLibXml2Signer();
  auto ssl = std::make_unique<dfe::TDFeSSL>();
  ssl->SetSSLCryptLib(dfe::cryWinCrypt);
  ssl->SetSSLHttpLib(dfe::httpWinHttp);
  ssl->SetSSLXmlSignLib(dfe::xsLibXml2);
  const auto& pki = crypto::testing::TestPki::Shared();
  auto pfx = pki.Pfx(pki.company(), "1234", false);
  // Built from an iterator pair because the PFX is binary: a zero byte inside it does not cut the
  // string short.
  ssl->SetDadosPFX(std::string(pfx.begin(), pfx.end()));
  // Must be the same password the PFX was created with above.
  ssl->SetSenha("1234");
  return ssl;
}

// xmlsec1 checks the signature against the test CA; empty when it verifies.
inline std::string VerificarComXmlsec(const std::string& xml, const std::string& idNode) {
  // Counts calls across the whole program. With the process id it gives names such as v-42-1.xml
  // and v-42-2.xml, so runs side by side do not overwrite each other's input.
  static int n = 0;
  const fs::path pasta = PastaSaida() / "xmlsec";
  fs::create_directories(pasta);
  const fs::path ca = pasta / "ca.pem";
  GravarAtomico(ca, crypto::testing::TestPki::Shared().ca_pem());
  const fs::path arq = pasta / ("v-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".xml");
  // The unnamed stream is destroyed at the end of this statement, so the file is complete before
  // xmlsec1 opens it.
  std::ofstream(arq, std::ios::binary) << xml;
  // A signature refers to the signed element by its Id, and without a DTD xmlsec1 does not know
  // which attribute is an ID. The --id-attr option declares it for the element named in idNode.
  // Error output joins the log because 2>&1 comes after the redirection.
  const std::string cmd = "/usr/bin/xmlsec1 --verify --trusted-pem '" + ca.string() + "' --id-attr:Id '" + idNode +
                          "' '" + arq.string() + "' > '" + arq.string() + ".log' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream log(arq.string() + ".log");
  std::stringstream texto;
  texto << log.rdbuf();
  // Both files go only after the log has been read into texto, which is what a failed check
  // returns.
  fs::remove(arq);
  fs::remove(arq.string() + ".log");
  return rc == 0 ? std::string() : texto.str();
}

}  // namespace quinvo::cte::test
