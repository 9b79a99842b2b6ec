/*
 * Builds complete sample manifests for tests and turns them into XML, signed or not. Each public
 * filler first calls Frame for the parts the modals share and then adds its own modal group;
 * Escrever and Assinar take the filled model from there. Values are fixed, dates included, so a
 * test can compare results between runs. ElementoComoDocumento works on the written text alone and
 * cuts one element out of it with libxml2.
 */
#include "mdfe/testing/mdfe_samples.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "dfe/base/access_key.h"
#include "dfe/xml/fisc_xml_base.h"
#include "mdfe/xml/mdfe_reader.h"
#include "mdfe/xml/mdfe_writer.h"

namespace quinvo::mdfe::test {

using namespace quinvo::dfe;

// The numeric code is derived from the number (number 10 gives 10000010), so two samples that
// differ only in number also differ in code, and the same arguments describe the same key.
std::string Chave(int cUF, const std::string& cnpj, int modelo, int serie, int numero) {
  return GerarChaveAcesso(cUF, cnpj, serie, EncodeDateTime(2026, 3, 10), numero, 1, 10000000 + numero, modelo);
}

namespace {

// Expects a fresh TMDFe: the lists are appended to with New() and not cleared, so a second call on
// the same manifest would double its municipalities, documents and insurance.
void Frame(TMDFe& m, TModalMDFe modal, TTpEmitenteMDFe tpEmit) {
  m.infMDFe.versao = 3;
  auto& ide = m.Ide;
  ide.cUF = 35;
  ide.tpAmb = taHomologacao;
  ide.tpEmit = tpEmit;
  ide.modelo = "58";
  ide.serie = 1;
  ide.nMDF = 123;
  ide.cMDF = 20260310;
  ide.modal = modal;
  ide.dhEmi = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  ide.tpEmis = teNormal;
  ide.procEmi = peAplicativoContribuinte;
  ide.verProc = "Quinvo 1.0";
  ide.UFIni = "SP";
  ide.UFFim = "RJ";
  auto& carrega = ide.infMunCarrega.New();
  carrega.cMunCarrega = 3550308;
  carrega.xMunCarrega = "SAO PAULO";
  ide.infPercurso.New().UFPer = "MG";
  ide.dhIniViagem = EncodeDateTime(2026, 3, 10, 12, 0, 0);

  auto& e = m.emit;
  e.CNPJCPF = kCNPJEmitente;
  e.IE = "110.042.490.114";
  e.xNome = "QUINVO TRANSPORTES LTDA";
  e.xFant = "QUINVO";
  auto& a = e.enderEmit;
  a.xLgr = "RUA DAS FLORES";
  a.nro = "100";
  a.xBairro = "CENTRO";
  a.cMun = 3550308;
  a.xMun = "SAO PAULO";
  a.CEP = 1001000;
  a.UF = "SP";
  a.fone = "(11) 3333-4444";
  a.email = "fiscal@quinvo.com.br";

  auto& mun = m.infDoc.infMunDescarga.New();
  mun.cMunDescarga = 3304557;
  mun.xMunDescarga = "RIO DE JANEIRO";
  // The documents follow the kind of issuer: a carrier lists a CT-e, any other kind NF-e. The
  // totals are set by hand in the same branch and must equal the number of keys added there, 1 or
  // 2.
  if (tpEmit == teTransportadora) {
    mun.infCTe.New().chCTe = Chave(35, kCNPJEmitente, 57, 1, 10);
    m.tot.qCTe = 1;
  } else {
    mun.infNFe.New().chNFe = "NFe" + Chave(35, kCNPJEmitente, 55, 1, 1);
    mun.infNFe.New().chNFe = Chave(35, kCNPJEmitente, 55, 1, 2);
    m.tot.qNFe = 2;
  }
  auto& seg = m.seg.New();
  seg.respSeg = rsEmitente;
  seg.xSeg = "SEGURADORA BRASIL";
  seg.CNPJ = "33164021000100";
  seg.nApol = "APOL123";
  seg.aver.New().nAver = "AVER0001";

  m.prodPred.tpCarga = tcCargaGeral;
  m.prodPred.xProd = "MERCADORIAS DIVERSAS";
  m.prodPred.NCM = "84713012";
  m.prodPred.infLocalCarrega.CEP = 1001000;
  // Loading is given by postal code and unloading by coordinates, so one sample covers both ways
  // of stating a place.
  m.prodPred.infLocalDescarrega.latitude = -22.906847;
  m.prodPred.infLocalDescarrega.longitude = -43.172897;

  m.tot.vCarga = 15000.5;
  m.tot.cUnid = uKG;
  m.tot.qCarga = 1200.125;
  m.lacres.New().nLacre = "LACRE01";
  m.autXML.New().CNPJCPF = "12345678909";
  m.infAdic.infCpl = "Manifesto de teste";
  m.infRespTec.CNPJ = kCNPJEmitente;
  m.infRespTec.xContato = "SUPORTE QUINVO";
  m.infRespTec.email = "suporte@quinvo.com.br";
  m.infRespTec.fone = "1133334444";
}

}  // namespace

void PreencherRodoviario(TMDFe& m) {
  Frame(m, moRodoviario, teTranspCargaPropria);
  auto& r = m.rodo;
  r.infANTT.RNTRC = "12345678";
  auto& ciot = r.infANTT.infCIOT.New();
  ciot.CIOT = "123456789012";
  ciot.CNPJCPF = kCNPJEmitente;
  auto& v = r.veicTracao;
  v.cInt = "V01";
  v.placa = "ABC1D23";
  v.RENAVAM = "123456789";
  v.tara = 8000;
  v.capKG = 20000;
  v.capM3 = 60;
  auto& c = v.condutor.New();
  c.xNome = "JOSE DA SILVA";
  c.CPF = "12345678909";
  v.tpRod = trTruck;
  v.tpCar = tcFechada;
  v.UF = "SP";
  auto& rb = r.veicReboque.New();
  rb.placa = "XYZ9A87";
  rb.tara = 5000;
  rb.capKG = 25000;
  rb.tpCar = tcAberta;
  rb.UF = "SP";
  // The trailer belongs to someone other than the issuer, while the tractor's own prop is left
  // untouched.
  rb.prop.CNPJCPF = "33164021000100";
  rb.prop.RNTRC = "87654321";
  rb.prop.xNome = "LOCADORA DE REBOQUES";
  rb.prop.IE = "ISENTO";
  rb.prop.UF = "SP";
  rb.prop.tpProp = tpOutros;
  r.lacRodo.New().nLacre = "RODO01";
}

void PreencherAereo(TMDFe& m) {
  Frame(m, moAereo, teTransportadora);
  m.aereo.nac = "PR";
  m.aereo.matr = "ABCDE";
  m.aereo.nVoo = "AB1234";
  m.aereo.cAerEmb = "SBGR";
  m.aereo.cAerDes = "SBGL";
  m.aereo.dVoo = EncodeDateTime(2026, 3, 11);
}

void PreencherAquaviario(TMDFe& m) {
  Frame(m, moAquaviario, teTransportadora);
  auto& a = m.aquav;
  a.irin = "IRIN123";
  a.tpEmb = "01";
  a.cEmbar = "EMB01";
  a.xEmbar = "NAVIO QUINVO";
  a.nViagem = "2026";
  a.cPrtEmb = "BRSSZ";
  a.cPrtDest = "BRRIO";
  a.tpNav = tnCabotagem;
  auto& t = a.infTermCarreg.New();
  t.cTermCarreg = "T001";
  t.xTermCarreg = "TERMINAL SANTOS";
  auto& d = a.infTermDescarreg.New();
  d.cTermDescarreg = "T002";
  d.xTermDescarreg = "TERMINAL RIO";
  // Index 0 exists because Frame has just added the municipality; this line cannot move above that
  // call.
  m.infDoc.infMunDescarga[0].infMDFeTransp.New().chMDFe = Chave(35, kCNPJEmitente, 58, 2, 5);
}

void PreencherFerroviario(TMDFe& m) {
  Frame(m, moFerroviario, teTransportadora);
  auto& f = m.ferrov;
  f.xPref = "PREFIXO001";
  f.dhTrem = EncodeDateTime(2026, 3, 10, 8, 0, 0);
  f.xOri = "SPO";
  f.xDest = "RJO";
  // Stated by hand; it has to match the number of wagons added below.
  f.qVag = 1;
  auto& g = f.vag.New();
  g.pesoBC = 50.5;
  g.pesoR = 48.25;
  g.tpVag = "HFE";
  g.serie = "ABC";
  g.nVag = 1234;
  g.nSeq = 1;
  g.TU = 60;
}

std::string Escrever(TMDFe& m) {
  TMDFeXmlWriter w(m);
  w.GerarXml();
  return w.Xml();
}

std::string Assinar(TMDFe& m, TDFeSSL& ssl) {
  std::string assinado = ssl.Assinar(Escrever(m), "MDFe", "infMDFe");
  // The signed text is read into a throwaway manifest and only the signature is copied back, so
  // the caller's other fields keep their values whatever the round trip does to them.
  TMDFe lido;
  TMDFeXmlReader r(&lido);
  r.SetArquivo(assinado);
  r.LerXml();
  m.signature = lido.signature;
  return assinado;
}

std::string ElementoComoDocumento(const std::string& xml, const std::string& tag) {
  // XML_PARSE_NONET keeps the parser off the network. Text that does not parse ends in an empty
  // string, the same answer as for a tag that is not found.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (!doc) return {};
  std::string out;
  // An explicit stack replaces recursion. Each entry is the first node of a sibling chain, and the
  // inner loop walks the rest of that chain through next.
  std::vector<xmlNodePtr> pilha{xmlDocGetRootElement(doc)};
  xmlNodePtr achado = nullptr;
  while (!pilha.empty() && !achado) {
    xmlNodePtr n = pilha.back();
    pilha.pop_back();
    for (; n; n = n->next) {
      // libxml2 keeps the prefix out of name, so tag is compared with the local name only.
      if (n->type == XML_ELEMENT_NODE && tag == reinterpret_cast<const char*>(n->name)) {
        achado = n;
        break;
      }
      if (n->children) pilha.push_back(n->children);
    }
  }
  if (achado) {
    xmlDocPtr novo = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr copia = xmlDocCopyNode(achado, novo, 1);
    xmlDocSetRootElement(novo, copia);
    // The namespace may be declared on an ancestor that stays behind, such as the MDFe root, so
    // the copy must carry a declaration of its own. This comes after the copy has become the root
    // of its document.
    xmlReconciliateNs(novo, copia);
    xmlChar* buf = nullptr;
    int len = 0;
    xmlDocDumpMemory(novo, &buf, &len);
    // The text is copied before its buffer is released. The buffer belongs to this function, while
    // the copied node belongs to novo and goes with it.
    out.assign(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    xmlFree(buf);
    xmlFreeDoc(novo);
  }
  xmlFreeDoc(doc);
  return out;
}

}  // namespace quinvo::mdfe::test
