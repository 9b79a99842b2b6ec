/*
 * Fills a caller's TNFe with fixed, arithmetically consistent sample data, and gives tests the
 * means to validate, compare and keep the XML written from it. Both document fillers start from
 * the same issuer block; the protocol filler comes later, once writing has given the document its
 * ID. Validation takes a schema path, either from the published set or from a derived copy that
 * accepts unsigned documents. The parsed schemas and that copy are made once per process and
 * shared by its tests.
 */
#pragma once
// Complete documents built in memory for the writer and reader tests.
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "dfe/base/access_key.h"
#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "nfe/model/nfe_classes.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfe::test {

// The 43 characters of a key with their check digit: a valid access key.
inline std::string ComDigito(const std::string& base43) {
  // The length is not checked here: the caller must pass exactly 43 characters for the result to
  // have the 44 of an access key.
  int dv = 0;
  dfe::CalcularDigitoChaveAcesso(base43, dv);
  return base43 + std::to_string(dv);
}
// A valid key of São Paulo (March 2026, the test issuer, series 1, number
// 1234, code 12345678) of the model.
inline std::string ChaveSP(const char* modelo = "55") {
  // The pieces add up to 43: state 35, year and month 2603 and the 14-digit CNPJ make 20, the
  // model 2, then series 001, number 000001234, emission type 1 and code 12345678 make 21. The
  // model must therefore be two characters.
  return ComDigito(std::string("35260311222333000181") + modelo + "001000001234112345678");
}

// Offsets by the state rule (-03:00 for SP), whatever the machine's zone.
inline void UseStateTimeZones() {
  // This changes a process-wide setting and does not restore it, so it stays in force for tests
  // that run later in the same process.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
}

// Sets what both models share and leaves ide.modelo to the caller. CNPJ, IE and phone carry
// punctuation here, while FillNFe's recipient has bare digits, so both forms of input get
// exercised.
inline void FillIssuer(TNFe& nfe) {
  UseStateTimeZones();
  nfe.infNFe.Versao = 4.00;
  auto& ide = nfe.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.serie = 1;
  ide.nNF = 1234;
  ide.dEmi = dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30);
  ide.tpNF = dfe::tnSaida;
  ide.cMunFG = 3550308;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taProducao;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "Quinvo 1.0";
  auto& emit = nfe.Emit;
  emit.CNPJCPF = "11.222.333/0001-81";
  emit.xNome = "Comercio de Pecas Exemplo Ltda";
  emit.xFant = "Pecas Exemplo";
  emit.IE = "110.042.490.114";
  emit.CRT = TCRT::crtRegimeNormal;
  auto& a = emit.EnderEmit;
  a.xLgr = "Rua das Flores";
  a.nro = "100";
  a.xBairro = "Centro";
  a.cMun = 3550308;
  a.xMun = "Sao Paulo";
  a.UF = "SP";
  // The postcode is a number, so 01001-000 loses its leading zero here and needs padding back to
  // eight digits in the XML.
  a.CEP = 1001000;
  a.fone = "(11) 3333-4444";
}

// An NF-e (model 55) with two items, transport, billing, payments, additional
// information, the technical responsible and the tax-reform groups.
inline void FillNFe(TNFe& nfe) {
  // Expects a fresh TNFe: the lists below grow through New(), so a second call on the same
  // document would add the items, volumes and payments again.
  FillIssuer(nfe);
  auto& ide = nfe.Ide;
  ide.modelo = 55;
  ide.dSaiEnt = dfe::EncodeDateTime(2026, 3, 10, 14, 0, 0);
  ide.idDest = TDestinoOperacao::doInterna;
  ide.tpImp = dfe::tiRetrato;
  ide.finNFe = TFinalidadeNFe::fnNormal;
  ide.indFinal = TConsumidorFinal::cfNao;
  ide.indPres = TPresencaComprador::pcPresencial;
  ide.indIntermed = TindIntermed::iiOperacaoSemIntermediador;
  ide.cMunFGIBS = 3550308;
  auto& ref = ide.NFref.New();
  // Number 1200 and code 87654321 keep the referenced key different from this document's own (1234
  // and 12345678). An access key holds only year and month, so the day given here has no effect on
  // it.
  ref.refNFe = dfe::GerarChaveAcesso(35, "11222333000181", 1, dfe::EncodeDateTime(2026, 3, 1), 1200, 1, 87654321, 55);

  auto& d = nfe.Dest;
  d.CNPJCPF = "11222333000181";
  // The ampersand has to be escaped in the XML, and the accented letters in the city and in the
  // first product's name exercise text outside ASCII.
  d.xNome = "Cliente & Filhos Ltda";
  d.indIEDest = dfe::inContribuinte;
  d.IE = "110042490114";
  d.Email = "compras@cliente.com.br";
  auto& e = d.EnderDest;
  e.xLgr = "Avenida Paulista";
  e.nro = "1000";
  e.xCpl = "Sala 12";
  e.xBairro = "Bela Vista";
  e.cMun = 3550308;
  e.xMun = "São Paulo";
  e.UF = "SP";
  e.CEP = 1310100;
  e.fone = "1133334444";
  nfe.autXML.New().CNPJCPF = "11144477735";

  {
    auto& item = nfe.Det.New();
    auto& p = item.Prod;
    p.nItem = 1;
    p.cProd = "P001";
    p.cEAN = "SEM GTIN";
    p.xProd = "Parafuso sextavado aço 10mm";
    p.NCM = "73181500";
    p.CEST = "10.001.00";
    p.indEscala = TIndEscala::ieRelevante;
    p.CFOP = "5.102";
    p.uCom = "UN";
    p.qCom = 2.5;
    p.vUnCom = 10.1234567891;
    // 2.5 x 10.1234567891 = 25.3086..., rounded to 25.31. Changing quantity or price means
    // changing this, the tax bases and the totals by hand, as nothing here recalculates them.
    p.vProd = 25.31;
    p.cEANTrib = "SEM GTIN";
    p.uTrib = "UN";
    p.qTrib = 2.5;
    p.vUnTrib = 10.1234567891;
    p.vDesc = 1.31;
    p.IndTot = TIndicadorTotal::itSomaTotalNFe;
    p.xPed = "PED-77";
    p.nItemPed = "1";
    auto& r = p.rastro.New();
    r.nLote = "L2026";
    r.qLote = 2.5;
    r.dFab = dfe::EncodeDateTime(2026, 1, 5);
    r.dVal = dfe::EncodeDateTime(2028, 1, 5);
    auto& imp = item.Imposto;
    imp.vTotTrib = 5.12;
    imp.ICMS.orig = dfe::oeNacional;
    imp.ICMS.CST = dfe::cst00;
    imp.ICMS.modBC = TDeterminacaoBaseIcms::dbiValorOperacao;
    // Base of the item's taxes: 25.31 less the 1.31 discount gives 24.00. At 18% the ICMS is 4.32,
    // and the 2% FCP is 0.48.
    imp.ICMS.vBC = 24.00;
    imp.ICMS.pICMS = 18;
    imp.ICMS.vICMS = 4.32;
    imp.ICMS.pFCP = 2;
    imp.ICMS.vFCP = 0.48;
    imp.IPI.cEnq = "999";
    imp.IPI.CST = TCstIpi::ipi50;
    imp.IPI.vBC = 24;
    imp.IPI.pIPI = 5;
    imp.IPI.vIPI = 1.2;
    imp.PIS.CST = dfe::pis01;
    imp.PIS.vBC = 24;
    imp.PIS.pPIS = 1.65;
    // 24 x 1.65% = 0.396, kept as 0.40; the COFINS below is 24 x 7.6% = 1.824, kept as 1.82.
    imp.PIS.vPIS = 0.40;
    imp.COFINS.CST = dfe::cof01;
    imp.COFINS.vBC = 24;
    imp.COFINS.pCOFINS = 7.6;
    imp.COFINS.vCOFINS = 1.82;
    auto& ibs = imp.IBSCBS;
    ibs.CST = dfe::cst000;
    ibs.cClassTrib = "000001";
    // The same base of 24 serves the reform taxes: 0.1% gives 0.024, kept as 0.02, and 0.9% gives
    // 0.216, kept as 0.22. The municipal share is zero, so vIBS equals the state share.
    ibs.gIBSCBS.vBC = 24;
    ibs.gIBSCBS.gIBSUF.pIBSUF = 0.1;
    ibs.gIBSCBS.gIBSUF.vIBSUF = 0.02;
    ibs.gIBSCBS.gIBSMun.pIBSMun = 0;
    ibs.gIBSCBS.gIBSMun.vIBSMun = 0;
    ibs.gIBSCBS.vIBS = 0.02;
    ibs.gIBSCBS.gCBS.pCBS = 0.9;
    ibs.gIBSCBS.gCBS.vCBS = 0.22;
    item.infAdProd = "Lote L2026";
    item.vItem = 25.22;
  }
  {
    auto& item = nfe.Det.New();
    auto& p = item.Prod;
    p.nItem = 2;
    p.cProd = "P002";
    p.cEAN = "SEM GTIN";
    p.xProd = "Arruela lisa";
    p.NCM = "73182200";
    p.CFOP = "5405";
    p.uCom = "CX";
    p.qCom = 1;
    p.vUnCom = 8;
    p.vProd = 8;
    p.cEANTrib = "SEM GTIN";
    p.uTrib = "CX";
    p.qTrib = 1;
    p.vUnTrib = 8;
    auto& imp = item.Imposto;
    imp.ICMS.orig = dfe::oeEstrangeiraAdquiridaBrasil;
    imp.ICMS.CST = dfe::cst60;
    // ICMS withheld earlier in the chain: 18% of 8 is 1.44, less the 1.00 of the substitute's own
    // tax leaves 0.44. None of it enters the vICMS total.
    imp.ICMS.vBCSTRet = 8;
    imp.ICMS.pST = 18;
    imp.ICMS.vICMSSubstituto = 1;
    imp.ICMS.vICMSSTRet = 0.44;
    imp.PIS.CST = dfe::pis04;
    imp.COFINS.CST = dfe::cof04;
    item.obsCont.xCampo = "Garantia";
    item.obsCont.xTexto = "90 dias";
  }

  // Totals over both items: products 25.31 + 8.00 = 33.31, and vNF = 33.31 - 1.31 discount + 1.20
  // IPI = 33.20. The other taxes come from the first item alone, since the second sets no amounts
  // for them.
  auto& t = nfe.Total.ICMSTot;
  t.vBC = 24;
  t.vICMS = 4.32;
  t.vFCP = 0.48;
  t.vProd = 33.31;
  t.vDesc = 1.31;
  t.vIPI = 1.2;
  t.vPIS = 0.40;
  t.vCOFINS = 1.82;
  t.vNF = 33.2;
  t.vTotTrib = 5.12;
  auto& rt = nfe.Total.IBSCBSTot;
  rt.vBCIBSCBS = 24;
  rt.gIBS.gIBSUFTot.vIBSUF = 0.02;
  rt.gIBS.vIBS = 0.02;
  rt.gCBS.vCBS = 0.22;

  auto& tr = nfe.Transp;
  tr.modFrete = TModalidadeFrete::mfContaDestinatario;
  tr.Transporta.CNPJCPF = "11222333000181";
  tr.Transporta.xNome = "Transportes Rapidos";
  tr.Transporta.IE = "ISENTO";
  tr.Transporta.xEnder = "Rua do Porto, 5";
  tr.Transporta.xMun = "Santos";
  tr.Transporta.UF = "SP";
  auto& vol = tr.Vol.New();
  vol.qVol = 2;
  vol.esp = "CAIXA";
  vol.pesoL = 10.5;
  vol.pesoB = 11.25;
  vol.Lacres.New().nLacre = "LAC-1";

  // The invoice, its single instalment and the single payment below all repeat vNF, 33.20; a
  // change to the total has to reach each of them.
  nfe.Cobr.Fat.nFat = "1234";
  nfe.Cobr.Fat.vOrig = 33.2;
  nfe.Cobr.Fat.vLiq = 33.2;
  auto& dup = nfe.Cobr.Dup.New();
  dup.nDup = "001";
  dup.dVenc = dfe::EncodeDateTime(2026, 4, 10);
  dup.vDup = 33.2;

  auto& pg = nfe.pag.New();
  pg.indPag = TIndicadorPagamento::ipPrazo;
  pg.tPag = TTipoPagamento::fpBoletoBancario;
  pg.vPag = 33.2;

  nfe.InfAdic.infCpl = "Pedido PED-77; entrega em horario comercial";
  auto& obs = nfe.InfAdic.obsCont.New();
  obs.xCampo = "Vendedor";
  obs.xTexto = "Maria";
  nfe.infRespTec.CNPJ = "11222333000181";
  nfe.infRespTec.xContato = "Suporte Quinvo";
  nfe.infRespTec.email = "suporte@quinvo.com.br";
  nfe.infRespTec.fone = "1140041234";
}

// An NFC-e (model 65) of the Simples Nacional with a consumer CPF, cash and
// card payments, change and the QR code.
inline void FillNFCe(TNFe& nfe) {
  FillIssuer(nfe);
  auto& ide = nfe.Ide;
  ide.modelo = 65;
  ide.tpImp = dfe::tiNFCe;
  ide.indFinal = TConsumidorFinal::cfConsumidorFinal;
  ide.indPres = TPresencaComprador::pcPresencial;
  // Replaces the normal regime set by FillIssuer, so it must come after that call. The item below
  // accordingly carries a CSOSN where FillNFe's items carry a CST.
  nfe.Emit.CRT = TCRT::crtSimplesNacional;
  nfe.Dest.CNPJCPF = "111.444.777-35";
  nfe.Dest.indIEDest = dfe::inNaoContribuinte;
  auto& item = nfe.Det.New();
  auto& p = item.Prod;
  p.nItem = 1;
  p.cProd = "7";
  p.cEAN = "SEM GTIN";
  p.xProd = "Cafe torrado 500g";
  p.NCM = "09012100";
  p.CFOP = "5102";
  p.uCom = "UN";
  p.qCom = 1;
  p.vUnCom = 19.9;
  p.vProd = 19.9;
  p.cEANTrib = "SEM GTIN";
  p.uTrib = "UN";
  p.qTrib = 1;
  p.vUnTrib = 19.9;
  item.Imposto.ICMS.orig = dfe::oeNacional;
  item.Imposto.ICMS.CSOSN = dfe::csosn102;
  item.Imposto.PIS.CST = dfe::pis99;
  item.Imposto.COFINS.CST = dfe::cof99;
  nfe.Total.ICMSTot.vProd = 19.9;
  nfe.Total.ICMSTot.vNF = 19.9;
  nfe.Transp.modFrete = TModalidadeFrete::mfSemFrete;
  auto& cash = nfe.pag.New();
  cash.tPag = TTipoPagamento::fpDinheiro;
  cash.vPag = 10;
  auto& card = nfe.pag.New();
  card.tPag = TTipoPagamento::fpCartaoCredito;
  card.vPag = 15;
  card.tpIntegra = dfe::tiPagNaoIntegrado;
  card.tBand = TBandeiraCartao::bcMasterCard;
  card.cAut = "A1B2C3";
  // Cash 10.00 plus card 15.00 is 25.00, against a total of 19.90: the change is 5.10.
  nfe.pag.vTroco = 5.1;
  nfe.infNFeSupl.qrCode =
      "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35260311222333000181650010000012341123456780|2|1|1|"
      "0123456789ABCDEF0123456789ABCDEF01234567";
  nfe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
}

// The authorisation protocol of a document already written once (its key is
// in infNFe.ID).
inline void FillProtocol(TNFe& nfe) {
  auto& p = nfe.procNFe;
  p.tpAmb = dfe::taProducao;
  p.verAplic = "SP_NFE_PL009_V4";
  // Drops the "NFe" prefix of the ID and keeps the key. On a document not yet written the ID is
  // empty and substr throws std::out_of_range.
  p.chDFe = nfe.infNFe.ID.substr(3);
  p.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5);
  p.nProt = "135260000123456";
  p.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso da NF-e";
}

// A signature record that is structurally valid (not a real signature), for
// the test that the Signature element is written and read back.
inline void FillDummySignature(TNFe& nfe) {
  // Used with FillNFe to stand for a document signed before; signing it again must replace this
  // record, leaving a single Signature element.
  nfe.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  nfe.signature.SignatureValue = "AAAA";
  nfe.signature.X509Certificate = "AAAA";
}

// Validates an XML text against a schema file; the errors, empty when valid.
// Parsed schemas are kept for the life of the test process.
inline std::string ValidateAgainst(const std::string& xml, const std::string& xsdPath) {
  // Keyed by path: a schema file changed after its first successful load is not read again in this
  // process. A failed load is not stored, so the next call tries anew.
  static struct Cache {
    std::map<std::string, xmlSchemaPtr> schemas;
    ~Cache() {
      for (auto& [path, schema] : schemas) xmlSchemaFree(schema);
    }
  } cache;
  auto& parsed = cache.schemas;
  std::string errors;
  // The handler is a libxml2 global and points at the local string, so each return below resets it
  // first; otherwise a later libxml2 error would write into a string that is gone.
  xmlSetStructuredErrorFunc(&errors, [](void* ctx, xmlError* err) {
    auto* out = static_cast<std::string*>(ctx);
    *out += err->message ? err->message : "?";
  });
  xmlSchemaPtr schema = nullptr;
  if (auto it = parsed.find(xsdPath); it != parsed.end()) {
    schema = it->second;
  } else {
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(xsdPath.c_str());
    schema = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (schema) parsed[xsdPath] = schema;
  }
  if (!schema) {
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return "schema not loaded: " + xsdPath + " " + errors;
  }
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "doc.xml", nullptr, XML_PARSE_NONET);
  if (!doc) {
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return "not well formed: " + errors;
  }
  // Discards messages left from loading the schema and parsing the text, so that what is returned
  // comes from validation alone.
  errors.clear();
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
  int rc = xmlSchemaValidateDoc(vctx, doc);
  xmlSchemaFreeValidCtxt(vctx);
  xmlFreeDoc(doc);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  // An empty result means valid, so a failure that produced no message still needs a text of its
  // own.
  if (rc != 0 && errors.empty()) errors = "invalid (" + std::to_string(rc) + ")";
  return errors;
}

// The published schema set (it requires the signature).
inline std::string SchemaPath(const char* file) {
  return quinvo::schema_sets::File(std::string("nfe/v4_0/") + file);
}

// The folder the tests write their documents to: $QUINVO_TEST_OUTPUT, else
// <build>/test-output.
inline std::filesystem::path TestOutputDir() { return quinvo::test_output::Folder(); }

// Writes a file atomically (temporary name, then rename), so test processes
// running side by side never see half a file.
inline void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  auto tmp = path;
  // The temporary file sits beside the target, which keeps the rename within one filesystem, and
  // the process id keeps parallel processes from sharing it.
  tmp += ".tmp" + std::to_string(static_cast<long long>(::getpid()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  // Runs after the inner block has closed the stream, so the buffered text is written out before
  // the file gets its final name. An existing target is replaced.
  std::filesystem::rename(tmp, path);
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts without overlap: "aa" occurs twice in "aaaa". The part must not be empty, or the search
// would never advance.
inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

// A copy of the published set in which only the document's Signature
// reference is optional, so unsigned documents can be validated. The copy
// lives in <test-output>/nfe-schema-unsigned; `error` tells why it could not
// be made (the edit must happen exactly once and change nothing else).
struct UnsignedSchemaSet {
  std::filesystem::path dir;
  std::string error;
};

inline const UnsignedSchemaSet& UnsignedSchemas() {
  // Runs once per process, and its outcome, error included, is kept. The other .xsd files are
  // copied unedited under their own names, so relative references between them resolve inside the
  // copy.
  static const UnsignedSchemaSet set = [] {
    namespace fs = std::filesystem;
    UnsignedSchemaSet r;
    fs::path src = quinvo::schema_sets::Folder() / "nfe" / "v4_0";
    r.dir = TestOutputDir() / "nfe-schema-unsigned";
    const std::string required = "<xs:element ref=\"ds:Signature\"/>";
    const std::string optional = "<xs:element ref=\"ds:Signature\" minOccurs=\"0\"/>";
    size_t edits = 0;
    for (const auto& entry : fs::directory_iterator(src)) {
      if (entry.path().extension() != ".xsd") continue;
      std::string text = ReadFile(entry.path());
      if (entry.path().filename() == "leiauteNFe_v4.00.xsd") {
        size_t before = CountOf(text, "ref=\"ds:Signature\"");
        size_t optionalBefore = CountOf(text, optional);
        // The required form closes right after the quoted name, so a reference that already has
        // minOccurs does not match it. Zero or several matches would make the edit ambiguous, and
        // the copy is given up.
        if (CountOf(text, required) != 1) {
          r.error = "the required Signature reference occurs " + std::to_string(CountOf(text, required)) +
                    " times in leiauteNFe_v4.00.xsd";
          return r;
        }
        std::string edited = text;
        edited.replace(edited.find(required), required.size(), optional);
        // Checks the edit from four sides: no required form left, one more optional form, the same
        // number of references overall, and a text longer by exactly the 14 characters of the
        // added minOccurs attribute.
        if (CountOf(edited, required) != 0 || CountOf(edited, optional) != optionalBefore + 1 ||
            CountOf(edited, "ref=\"ds:Signature\"") != before ||
            edited.size() != text.size() + optional.size() - required.size()) {
          r.error = "the Signature edit changed more than the one reference";
          return r;
        }
        text = std::move(edited);
        ++edits;
      }
      WriteFileAtomically(r.dir / entry.path().filename(), text);
    }
    if (edits != 1) r.error = "leiauteNFe_v4.00.xsd not found in " + src.string();
    return r;
  }();
  return set;
}

// A file of the unsigned copy; empty when the copy could not be made.
inline std::string UnsignedSchemaPath(const char* file) {
  const auto& set = UnsignedSchemas();
  // Callers should test for the empty path and report UnsignedSchemas().error, which holds the
  // reason.
  return set.error.empty() ? (set.dir / file).string() : std::string();
}

// Writes a document the tests produced to <test-output>/nfe/<name>.xml.
inline void SaveTestDocument(const std::string& name, const std::string& xml) {
  // A name used twice overwrites the earlier document.
  WriteFileAtomically(TestOutputDir() / "nfe" / (name + ".xml"), xml);
}

}  // namespace quinvo::nfe::test
