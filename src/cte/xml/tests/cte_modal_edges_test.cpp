// What the groups of each document kind write on their conditions, in each
// layout (the normal content and its documents, the modal groups, the
// complement, annulment, GTV-e and simplified groups): the element present
// or absent, and the alerts raised.
#include <gtest/gtest.h>

#include <string>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"

namespace quinvo::cte {
namespace {

// Both outputs of one run, held by value so that they outlive the writer that made them.
struct TResultado {
  std::string xml;
  std::string alertas;
};

// Alerts as "id|tag|description|message", one a line.
TResultado Escrever(TCTe& c, bool validarInscricoes = false) {
  // Each call builds its own writer, so a document can be changed and written again without the
  // alerts of the run before being counted in the new result.
  TCTeXmlWriter w(c);
  // The expected alerts in this file are pieces of this format: "#387|xObs|Observações Gerais|..."
  // is id, tag, description and message. Changing the separators or the order breaks each
  // expectation that spans more than one field.
  w.Opcoes().SetFormatoAlerta("%ID%|%TAG%|%DESCRICAO%|%MSG%");
  w.Opcoes().ValidarInscricoes = validarInscricoes;
  // The options must be set before this call, and the XML and the alerts are read after it.
  w.GerarXml();
  return {w.Xml(), w.ListaDeAlertas().Text()};
}

// Counts the places where texto starts. The search moves on by one character, so overlapping
// matches count too: "aa" is found twice in "aaa". An empty texto would give the length of xml
// plus one.
int Contar(const std::string& xml, const std::string& texto) {
  int n = 0;
  for (auto p = xml.find(texto); p != std::string::npos; p = xml.find(texto, p + 1)) ++n;
  return n;
}

// The common start of the alert for too many occurrences; a test appends the maximum it expects.
// The match is by prefix, so appending "10" would also match an alert that names 100.
constexpr char kMax[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

// The text between <tag> and </tag>, first occurrence.
std::string Grupo(const std::string& xml, const std::string& tag) {
  // The opening tag has to match with its ">", so an element written with attributes, such as
  // infModal, gives an empty result here.
  const auto a = xml.find("<" + tag + ">");
  // When the opening tag is absent, a is npos and this search starts past the end, so f is npos as
  // well.
  const auto f = xml.find("</" + tag + ">", a);
  // The result includes both tags. The 3 stands for the "</" and ">" around the closing name: for
  // "<a>x</a>", a is 0, f is 4 and the length is 4 + 1 + 3 = 8, the whole text.
  return a == std::string::npos || f == std::string::npos ? "" : xml.substr(a, f + tag.size() + 3 - a);
}

// A std::string, so that a case can write "CTe" + kCTe to build the prefixed form of the key.
const std::string kCTe = test::kChaveCTe;
// An NF-e key whose check digit holds (the fixture's keys are not checked).
const std::string kNFe = "35260311222333000181550010000001231000001239";

// A substitute CT-e of layout 3.00 or 4.00 (of 2.00 with versao 2).
void Substituto(TCTe& c, double versao) {
  // The fixture goes first, so that the layout and the CT-e type set below stand over its values.
  test::FillCTe(c);
  c.infCTe.versao = versao;
  c.ide.tpCTe = tcSubstituto;
  c.infCTeNorm.infCteSub.chCte = kCTe;
}

// An issuer of previous documents with one paper and one electronic document.
TEmiDocAntCollectionItem& EmissorAnterior(TCTe& c) {
  // Returns a reference to the entry inside the list, so a case can go on to change its IE or UF
  // in place.
  auto& em = c.infCTeNorm.docAnt.emiDocAnt.New();
  em.CNPJCPF = "11222333000181";
  em.IE = "110042490114";
  em.UF = "SP";
  em.xNome = "TRANSPORTADORA ANTERIOR";
  // This entry gets the paper document. The cases about electronic keys add their own to
  // idDocAnt[0].idDocAntEle.
  auto& id = em.idDocAnt.New();
  auto& p = id.idDocAntPap.New();
  p.tpDoc = daCTRC;
  p.serie = "1";
  p.nDoc = "77";
  p.dEmi = dfe::EncodeDateTime(2026, 3, 1);
  return em;
}


// One row of the table: how to fill a document and what its output must show. The texts are
// matched literally, so a presente that spans neighbouring tags also proves their order and that
// nothing stands between them.
struct TCaso {
  // Shown by SCOPED_TRACE when the row fails, which is how a failure inside the shared loop is
  // traced to its row.
  const char* nome;
  // A plain function pointer: the lambdas of the table convert to it because they capture nothing.
  // Values they share must be constants of the file or of the fixture.
  void (*preparar)(TCTe&);
  // Unused texts must be "" and not null, because the loop reads their first character to decide
  // whether to check them.
  const char* presente;   // a text the XML holds ("" none)
  const char* ausente;    // a text the XML lacks ("" none)
  const char* alerta;     // a text the alert list holds ("" none)
  // The default lets a row stop after alerta, as the modal rows do.
  const char* semAlerta = "";  // a text no alert holds ("" none)
};

// The order of the rows has no effect on the results, since each one fills a new document. A row
// can tell whether a text is there, not how often; CountsOfTheListsOnTheirLimits does the
// counting.
const TCaso kCasos[] = {
    // ---- which documents get the group, and what goes in it ----
    {"complement: no normal content",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.tpCTe = tcComplemento;
       c.infCteComp10.New().chCTe = test::kChaveCTe;
     },
     "", "<infCTeNorm>", "", ""},
    {"annulment: no normal content",
     [](TCTe& c) {
       test::FillCTe(c);
       // Annulment is tried here in layout 3.00; the later annulment rows cover infCteAnu in 3.00
       // and in 4.00.
       c.infCTe.versao = 3.0;
       c.ide.tpCTe = tcAnulacao;
     },
     "", "<infCTeNorm>", "", ""},
    {"GTV-e: no normal content", [](TCTe& c) { test::FillGTVe(c); }, "", "<infCTeNorm>", "", ""},
    {"intermediary service: no transported documents though listed",
     [](TCTe& c) {
       test::FillCTe(c);
       // The fixture's NF-e stays in the list. The expected "</infCarga><infModal" shows that the
       // service type alone keeps infDoc from being written between the two.
       c.ide.tpServ = tsIntermediario;
     },
     "</infCarga><infModal", "<infDoc>", "", ""},
    {"multimodal service: no transported documents though listed",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.tpServ = tsMultimodal;
     },
     "</infCarga><infModal", "<infDoc>", "", ""},
    {"CT-e OS of valuables: no modal, empty cancelled key left out",
     [](TCTe& c) {
       test::FillCTeOS(c);
       // The fixture's refCTeCanc is left as it is, and semAlerta shows that the empty key raises
       // no alert. The next row gives it a value to show the other side.
       c.ide.tpServ = tsTranspValores;
     },
     "</infServico></infCTeNorm>", "<infModal", "", "refCTeCanc"},
    {"CT-e OS of valuables: an invalid cancelled key is written and alerted with id #",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.ide.tpServ = tsTranspValores;
       // An invalid key is still written to the XML; the alert is the only sign of it. Its id is a
       // bare "#", without a number.
       c.infCTeNorm.refCTeCanc = "12345";
     },
     "</infServico><refCTeCanc>12345</refCTeCanc></infCTeNorm>", "",
     "#|refCTeCanc|Chave de acesso das NF-e referenciadas|Conteúdo inválido", ""},
    {"CT-e OS by air: no modal",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.ide.modal = dfe::mdAereo;
     },
     "", "<infModal", "", ""},
    {"CT-e OS: service, documents referred to and insurance without the endorsement",
     [](TCTe& c) {
       test::FillCTeOS(c);
       auto& s = c.infCTeNorm.seg.New();
       s.respSeg = rsEmitenteCTe;
       s.xSeg = "SEGURADORA";
       // nAver and vCarga are filled although the CT-e OS leaves them out: the expected seg closes
       // right after xSeg.
       s.nAver = "AV-1";
       s.vCarga = 1000;
     },
     "<infCTeNorm><infServico><xDescServ>FRETAMENTO EVENTUAL</xDescServ></infServico><seg><respSeg>4</respSeg>"
     "<xSeg>SEGURADORA</xSeg></seg><infModal",
     "<nAver>", "", ""},
    {"CT-e OS: a quantity of the service goes in infQ",
     [](TCTe& c) {
       test::FillCTeOS(c);
       // Quantities of this group take four decimals, so 12.5 is written as 12.5000.
       c.infCTeNorm.infServico.qCarga = 12.5;
     },
     "<infServico><xDescServ>FRETAMENTO EVENTUAL</xDescServ><infQ><qCarga>12.5000</qCarga></infQ></infServico>", "",
     "", ""},
    {"layout 4.00 model 57: no insurance under the normal content",
     [](TCTe& c) {
       test::FillCTe(c);
       // The group is filled on purpose: its absence then comes from the layout and model, not
       // from an empty list.
       c.infCTeNorm.seg.New().xSeg = "SEGURADORA";
     },
     "", "<seg>", "", ""},
    {"layout 4.00 model 57: no dangerous goods under the normal content",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTeNorm.peri.New().nONU = "1203";
     },
     "", "<peri>", "", ""},
    {"layout 3.00: the endorsed cargo value after the quantities",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 3.0;
       // The value must close infCarga after the last infQ, with two decimals: 24000.00.
       c.infCTeNorm.infCarga.vCargaAverb = 24000;
     },
     "<tpMed>PESO BRUTO</tpMed><qCarga>320.5000</qCarga></infQ><vCargaAverb>24000.00</vCargaAverb></infCarga>", "",
     "", ""},
    {"insurance of layout 2.00 follows the previous documents",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 2.0;
       // Gives the document a docAnt, so that the row can pin seg between "</docAnt>" and
       // "<infModal".
       EmissorAnterior(c);
       auto& s = c.infCTeNorm.seg.New();
       s.respSeg = rsTomadorServico;
       // xSeg is left empty and is omitted, so nAver follows respSeg directly. Unlike in the CT-e
       // OS row above, nAver and vCarga are written here.
       s.nAver = "AV-1";
       s.vCarga = 1000;
     },
     "</docAnt><seg><respSeg>5</respSeg><nAver>AV-1</nAver><vCarga>1000.00</vCarga></seg><infModal", "", "", ""},
    {"globalised observation of spaces only: no group",
     [](TCTe& c) {
       test::FillCTe(c);
       // Text made of spaces counts as empty, so the whole group goes, not just xObs.
       c.infCTeNorm.infGlobalizado.xObs = "     ";
     },
     "", "<infGlobalizado>", "", ""},
    {"short globalised observation: written and alerted",
     [](TCTe& c) {
       test::FillCTe(c);
       // Five characters are below the minimum. The alert repeats the value in brackets, and the
       // text is written all the same.
       c.infCTeNorm.infGlobalizado.xObs = "CURTA";
     },
     "<infGlobalizado><xObs>CURTA</xObs></infGlobalizado>", "",
     "#387|xObs|Observações Gerais|Tamanho menor que o mínimo permitido [CURTA]", ""},
    {"linked multimodal CT-e written as given after the globalised group",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTeNorm.infGlobalizado.xObs = "OBSERVACAO GERAL LONGA";
       // The "CTe" prefix stays in the output and raises no alert. Compare refCteAnu in the layout
       // 3.00 substitution, where the same prefix is dropped.
       c.infCTeNorm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = "CTe" + kCTe;
     },
     "</infGlobalizado><infServVinc><infCTeMultimodal><chCTeMultimodal>CTe35260311222333000181570010000004561000004568"
     "</chCTeMultimodal></infCTeMultimodal></infServVinc>",
     "", "", "|chCTeMultimodal|Chave do CT-e Multimodal|Conteúdo inválido"},
    {"new vehicles then billing of instalments only, without fat",
     [](TCTe& c) {
       test::FillCTe(c);
       auto& v = c.infCTeNorm.veicNovos.New();
       v.chassi = "9BWZZZ377VT004251";
       v.cCor = "1";
       v.xCor = "BRANCO";
       v.cMod = "123";
       v.vUnit = 50000;
       v.vFrete = 500;
       // An instalment alone is enough to open cobr. The fat fields stay empty, so the instalment
       // follows the opening tag directly.
       auto& d = c.infCTeNorm.cobr.dup.New();
       d.nDup = "1";
       d.dVenc = dfe::EncodeDateTime(2026, 4, 10);
       d.vDup = 1500;
     },
     "<vFrete>500.00</vFrete></veicNovos><cobr><dup><nDup>1</nDup><dVenc>2026-04-10</dVenc><vDup>1500.00</vDup>"
     "</dup></cobr>",
     "<fat>", "", ""},
    {"billing with an invoice number only",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTeNorm.cobr.fat.nFat = "F-9";
     },
     "<cobr><fat><nFat>F-9</nFat></fat></cobr>", "<dup>", "", ""},
    {"billing with a blank invoice number and nothing else: no group",
     [](TCTe& c) {
       test::FillCTe(c);
       // The invoice number is judged after trimming: two spaces count as no value, and with no
       // instalment either, cobr is not opened.
       c.infCTeNorm.cobr.fat.nFat = "  ";
     },
     "", "<cobr>", "", ""},
    // ---- substitution ----
    {"normal CT-e: no substitution group",
     [](TCTe& c) {
       test::FillCTe(c);
       // The key is filled but tpCTe is left as the fixture sets it, so the CT-e type decides and
       // not the presence of a key.
       c.infCTeNorm.infCteSub.chCte = test::kChaveCTe;
     },
     "", "<infCteSub>", "", ""},
    {"layout 4.00 substitution: only the key and the taker change",
     [](TCTe& c) {
       Substituto(c, 4.0);
       auto& s = c.infCTeNorm.infCteSub;
       // refCteAnu and tomaICMS are filled to show that layout 4.00 passes over them: in the
       // expected group indAlteraToma follows chCte at once.
       s.refCteAnu = test::kChaveCTe;
       s.tomaICMS.refNFe = test::kChaveNFe;
       s.indAlteraToma = dfe::tiSim;
     },
     "<infCteSub><chCte>35260311222333000181570010000004561000004568</chCte><indAlteraToma>1</indAlteraToma>"
     "</infCteSub>",
     "<tomaICMS>", "", ""},
    {"layout 4.00 substitution without taker change",
     [](TCTe& c) { Substituto(c, 4.0); },
     "<infCteSub><chCte>35260311222333000181570010000004561000004568</chCte></infCteSub>", "<indAlteraToma>", "", ""},
    {"layout 3.00 substitution: the annulment key instead of tomaICMS",
     [](TCTe& c) {
       Substituto(c, 3.0);
       // The prefix given here is dropped: the expected refCteAnu holds the 44 digits alone.
       c.infCTeNorm.infCteSub.refCteAnu = "CTe" + kCTe;
       // Filled as well, to show that the annulment key takes precedence and tomaICMS is then not
       // written.
       c.infCTeNorm.infCteSub.tomaICMS.refNFe = test::kChaveNFe;
     },
     "<chCte>35260311222333000181570010000004561000004568</chCte><refCteAnu>"
     "35260311222333000181570010000004561000004568</refCteAnu></infCteSub>",
     "<tomaICMS>", "", ""},
    {"layout 3.00 substitution: NF-e key wins over a paper document",
     [](TCTe& c) {
       Substituto(c, 3.0);
       auto& t = c.infCTeNorm.infCteSub.tomaICMS;
       // All three references are filled at once. This row and the two after it give the order of
       // choice: the NF-e key, then the paper document, then the CT-e key.
       t.refNFe = test::kChaveNFe;
       t.refNF.CNPJCPF = "11222333000181";
       t.refCte = test::kChaveCTe;
     },
     "<tomaICMS><refNFe>35260311222333000181550010000001231000001232</refNFe></tomaICMS>", "<refNF>", "", ""},
    {"layout 3.00 substitution: paper document of a person",
     [](TCTe& c) {
       Substituto(c, 3.0);
       auto& r = c.infCTeNorm.infCteSub.tomaICMS.refNF;
       // Eleven digits make the element CPF. The subserie is not filled, and the row checks that
       // no subserie element appears.
       r.CNPJCPF = "11144477735";
       r.modelo = "01";
       r.serie = 1;
       r.nro = 42;
       r.valor = 99.5;
       r.dEmi = dfe::EncodeDateTime(2026, 2, 20);
     },
     "<tomaICMS><refNF><CPF>11144477735</CPF><mod>01</mod><serie>1</serie><nro>42</nro><valor>99.50</valor>"
     "<dEmi>2026-02-20</dEmi></refNF></tomaICMS>",
     "<subserie>", "", ""},
    {"layout 3.00 substitution: the CT-e key when nothing else",
     [](TCTe& c) {
       Substituto(c, 3.0);
       // With the other two references empty the CT-e key is taken. "123" is not a valid key, yet
       // it is written and alerted.
       c.infCTeNorm.infCteSub.tomaICMS.refCte = "123";
     },
     "<tomaICMS><refCte>123</refCte></tomaICMS>", "",
     "#407|refCte|Chave de acesso das NF-e referenciadas|Conteúdo inválido", ""},
    {"layout 2.00 substitution: tomaNaoICMS and no taker change",
     [](TCTe& c) {
       Substituto(c, 2.0);
       // In layout 2.00 the annulment key goes inside tomaNaoICMS. The taker change is filled
       // below but left out, as the group closes right after tomaNaoICMS.
       c.infCTeNorm.infCteSub.tomaNaoICMS.refCteAnu = test::kChaveCTe;
       c.infCTeNorm.infCteSub.indAlteraToma = dfe::tiSim;
     },
     "<tomaNaoICMS><refCteAnu>35260311222333000181570010000004561000004568</refCteAnu></tomaNaoICMS></infCteSub>",
     "<indAlteraToma>", "", ""},
    // ---- transported documents ----
    {"no document in any list: no infDoc",
     [](TCTe& c) {
       test::FillCTe(c);
       // Removes the NF-e that the fixture lists. With each list empty, infDoc itself must go and
       // not remain as an empty element.
       c.infCTeNorm.infDoc.infNFe.Clear();
     },
     "</infCarga><infModal", "<infDoc>", "", ""},
    {"the four document kinds in their order",
     [](TCTe& c) {
       test::FillCTe(c);
       auto& d = c.infCTeNorm.infDoc;
       // The lists are filled in another order than they are written: the output is infNF, infNFe,
       // infOutros, infDCe, whatever the order of these calls.
       d.infDCe.New().chave = test::kChaveNFe;
       d.infOutros.New().tpDoc = tdCFeSAT;
       test::NovaNotaPapel(c);
     },
     "</infNF><infNFe><chave>35260311222333000181550010000001231000001232</chave></infNFe><infOutros><tpDoc>59"
     "</tpDoc></infOutros><infDCe><chave>",
     "", "", ""},
    {"an NF-e key given with its prefix is written as the 44 digits",
     [](TCTe& c) {
       test::FillCTe(c);
       // Uses the key with the valid check digit, because the row also requires that no alert
       // names chave.
       c.infCTeNorm.infDoc.infNFe[0].chave = "NFe" + kNFe;
     },
     "<infNFe><chave>35260311222333000181550010000001231000001239</chave></infNFe>", "NFe3526", "", "|chave|"},
    {"an invalid NF-e key of the simplified CT-e names chNFe",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       // The key goes under another element name in the simplified CT-e, chNFe in place of chave,
       // and the alert's tag follows it.
       c.det[0].infNFe[0].chave = "999";
     },
     "<infNFe><chNFe>999</chNFe></infNFe>", "<chave>",
     "#298|chNFe|Chave de acesso das NF-e referenciadas|Conteúdo inválido", ""},
    {"SUFRAMA number not checked with the registrations check off",
     [](TCTe& c) {
       test::FillCTe(c);
       // The loop runs with the registrations check off, so this value passes without an alert.
       // SuframaNumberCheckedWithTheRegistrationsCheck tries the same value with it on.
       c.infCTeNorm.infDoc.infNFe[0].PIN = "123";
     },
     "<infNFe><chave>35260311222333000181550010000001231000001232</chave><PIN>123</PIN></infNFe>", "", "",
     "Inscrição na SUFRAMA|Conteúdo inválido"},
    {"both unit lists: cargo units first, then transport units with their own",
     [](TCTe& c) {
       test::FillCTe(c);
       auto& nf = c.infCTeNorm.infDoc.infNFe[0];
       // The transport unit is filled before the cargo unit below, while the expected XML has them
       // the other way round: the writer's order counts, not the order of filling.
       auto& t = nf.infUnidTransp.New();
       t.tpUnidTransp = dfe::utRodoReboque;
       t.idUnidTransp = "REB1A23";
       t.lacUnidTransp.New().nLacre = "LT-1";
       // This cargo unit is nested in the transport unit and gets no qtdRat; the expected text
       // shows the element left out and not written as zero.
       auto& tc = t.infUnidCarga.New();
       tc.tpUnidCarga = dfe::ucPallet;
       tc.idUnidCarga = "PAL-2";
       t.qtdRat = 2;
       auto& u = nf.infUnidCarga.New();
       u.tpUnidCarga = dfe::ucContainer;
       u.idUnidCarga = "MSCU1234567";
       u.lacUnidCarga.New().nLacre = "LC-1";
       // Three decimals in layout 4.00, so 1.5 becomes 1.500. The next row has the same value in
       // layout 3.00, where it becomes 1.50.
       u.qtdRat = 1.5;
     },
     "<chave>35260311222333000181550010000001231000001232</chave><infUnidCarga><tpUnidCarga>1</tpUnidCarga>"
     "<idUnidCarga>MSCU1234567</idUnidCarga><lacUnidCarga><nLacre>LC-1</nLacre></lacUnidCarga><qtdRat>1.500</qtdRat>"
     "</infUnidCarga><infUnidTransp><tpUnidTransp>2</tpUnidTransp><idUnidTransp>REB1A23</idUnidTransp>"
     "<lacUnidTransp><nLacre>LT-1</nLacre></lacUnidTransp><infUnidCarga><tpUnidCarga>3</tpUnidCarga>"
     "<idUnidCarga>PAL-2</idUnidCarga></infUnidCarga><qtdRat>2.000</qtdRat></infUnidTransp></infNFe>",
     "", "", ""},
    {"apportioned quantity of layout 3.00 with two decimals",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 3.0;
       auto& u = c.infCTeNorm.infDoc.infNFe[0].infUnidCarga.New();
       u.idUnidCarga = "MSCU1234567";
       u.qtdRat = 1.5;
     },
     "<qtdRat>1.50</qtdRat>", "", "", ""},
    // ---- previous documents ----
    {"previous documents: issuer, paper document, electronic key of layout 4.00",
     [](TCTe& c) {
       test::FillCTe(c);
       auto& el = EmissorAnterior(c).idDocAnt[0].idDocAntEle.New();
       el.chCTe = test::kChaveCTe;
       // Both key fields are filled with different texts, so the row shows which one is read. The
       // layout 2.00 row below swaps the two.
       el.chave = "IGNORADA";
     },
     "</infDoc><docAnt><emiDocAnt><CNPJ>11222333000181</CNPJ><IE>110042490114</IE><UF>SP</UF>"
     "<xNome>TRANSPORTADORA ANTERIOR</xNome><idDocAnt><idDocAntPap><tpDoc>00</tpDoc><serie>1</serie><nDoc>77</nDoc>"
     "<dEmi>2026-03-01</dEmi></idDocAntPap><idDocAntEle><chCTe>35260311222333000181570010000004561000004568</chCTe>"
     "</idDocAntEle></idDocAnt></emiDocAnt></docAnt><infModal",
     "IGNORADA", "", ""},
    {"electronic previous document of layout 2.00 uses chave",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 2.0;
       auto& el = EmissorAnterior(c).idDocAnt[0].idDocAntEle.New();
       el.chave = test::kChaveCTe;
       el.chCTe = "IGNORADA";
     },
     "<idDocAntEle><chave>35260311222333000181570010000004561000004568</chave></idDocAntEle>", "IGNORADA", "", ""},
    {"exempt previous issuer with blanks around ISENTO",
     [](TCTe& c) {
       test::FillCTe(c);
       // Blanks around ISENTO are trimmed for this field. RNTRC is stricter: with a blank before
       // it, the word is not recognised and the value is reduced to its digits.
       EmissorAnterior(c).IE = " ISENTO ";
     },
     "<CNPJ>11222333000181</CNPJ><IE>ISENTO</IE><UF>SP</UF>", "", "", ""},
    {"previous issuer's registration reduced to its digits",
     [](TCTe& c) {
       test::FillCTe(c);
       EmissorAnterior(c).IE = "110.042.490.114";
     },
     "<emiDocAnt><CNPJ>11222333000181</CNPJ><IE>110042490114</IE>", "", "", ""},
    {"previous issuer with an invalid state",
     [](TCTe& c) {
       test::FillCTe(c);
       // The rest of the entry is valid, so the alert can only come from the state, which is
       // written as given.
       EmissorAnterior(c).UF = "XX";
     },
     "<UF>XX</UF>", "", "#349|UF|Sigla da UF|Conteúdo inválido", ""},
    // Modal groups.
    {"RNTRC ISENTO unchanged", [](TCTe& c) { test::FillCTe(c); c.infCTeNorm.rodo.RNTRC = "ISENTO"; },
     "<RNTRC>ISENTO</RNTRC>", "", ""},
    {"RNTRC isento reduced to its digits",
     [](TCTe& c) { test::FillCTe(c); c.infCTeNorm.rodo.RNTRC = "isento"; }, "<RNTRC></RNTRC>", "<RNTRC>isento",
     "Nenhum valor informado"},
    {"RNTRC with a blank before ISENTO",
     [](TCTe& c) { test::FillCTe(c); c.infCTeNorm.rodo.RNTRC = " ISENTO"; }, "<RNTRC></RNTRC>", "<RNTRC> ISENTO", "Nenhum valor informado"},
    {"simplified CT-e reads its own road group",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       c.infModal.rodo.RNTRC = "ISENTO";
       // Both road groups are filled with different values; finding 87654321 would mean that the
       // group of the normal content was read.
       c.infCTeNorm.rodo.RNTRC = "87654321";
     },
     "<rodo><RNTRC>ISENTO</RNTRC></rodo>", "87654321", ""},
    {"layout 4.00 road writes only RNTRC and occ",
     [](TCTe& c) {
       test::FillCTe(c);
       auto& r = c.infCTeNorm.rodo;
       // These fields are filled to show that layout 4.00 passes over them. In the expected text
       // rodo closes straight after RNTRC, so none of them may appear.
       r.lota = ltSim;
       r.CIOT = "123456789012";
       r.lacRodo.New().nLacre = "L-1";
       r.moto.New() = {"Joao Motorista", "52998224725"};
       r.valePed.New().nCompra = "VP";
     },
     "<rodo><RNTRC>12345678</RNTRC></rodo>", "<lacRodo>", ""},
    {"eleven collection orders all written with one alert",
     [](TCTe& c) {
       test::FillCTe(c);
       // One more than the maximum of 10. Finding <nOcc>11</nOcc> shows that the last order is
       // written and the list is not cut at its limit.
       for (int i = 1; i <= 11; ++i) {
         auto& o = c.infCTeNorm.rodo.occ.New();
         o.nOcc = i;
         o.dEmi = dfe::EncodeDateTime(2026, 3, 1);
         o.emiOcc.CNPJ = "11222333000181";
         o.emiOcc.IE = "110042490114";
         o.emiOcc.UF = "SP";
       }
     },
     "<nOcc>11</nOcc>", "", "Máximo 10"},
    {"CT-e OS without TAF writes the state registry; blank plate drops the vehicle",
     [](TCTe& c) {
       test::FillCTeOS(c);
       auto& r = c.infCTeNorm.rodoOS;
       // The TAF has to be emptied first: the row is about the state registry standing in its
       // place at the start of rodoOS.
       r.TAF.clear();
       r.NroRegEstadual = "1234567890123456789012345";
       r.veic.placa = "   ";
       // The owner's name is filled but does not save the vehicle group: the blank plate alone
       // decides that veic is left out.
       r.veic.prop.xNome = "DONO DO ONIBUS";
     },
     "<rodoOS><NroRegEstadual>1234567890123456789012345</NroRegEstadual><infFretamento>", "<veic>", ""},
    {"continuous charter has no trip time",
     [](TCTe& c) {
       test::FillCTeOS(c);
       // Only the kind changes. The fixture's trip date stays filled, so its absence follows from
       // the continuous charter.
       c.infCTeNorm.rodoOS.infFretamento.tpFretamento = tpContinuo;
     },
     "<infFretamento><tpFretamento>2</tpFretamento></infFretamento>", "<dhViagem>", ""},
    {"no charter kind: no charter group",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.infCTeNorm.rodoOS.infFretamento.tpFretamento = tfNenhum;
     },
     "", "<infFretamento>", ""},
    {"charter outside passenger transport: no charter group",
     [](TCTe& c) {
       test::FillCTeOS(c);
       c.ide.tpServ = tsTranspValores;
     },
     "", "<infFretamento>", ""},
    {"eventual charter trip time with the state's offset",
     [](TCTe& c) { test::FillCTeOS(c); }, "<dhViagem>2026-03-12T07:00:00-03:00</dhViagem>", "", ""},
    {"eventual charter without a trip date: no 1899 date sent",
     [](TCTe& c) {
       test::FillCTeOS(c);
       // An empty date must leave dhViagem out. The row looks for "1899" because that is the year
       // an unset date would show if it were formatted.
       c.infCTeNorm.rodoOS.infFretamento.dhViagem = {};
     },
     "<infFretamento><tpFretamento>1</tpFretamento></infFretamento>", "1899", ""},
    {"air layout 4.00 never writes cIMP",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdAereo;
       // cIMP is filled so that its absence is down to the layout.
       c.infCTeNorm.aereo.natCarga.cIMP = "ABC";
       c.infCTeNorm.aereo.tarifa.CL = "G";
     },
     "", "<cIMP>", ""},
    {"waterway layout 4.00 without navigation kind writes no tpNav",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdAquaviario;
       auto& a = c.infCTeNorm.aquav;
       a.xNavio = "NAVIO";
       a.irin = "PP1";
       a.tpNav = dfe::tnNenhum;
       auto& nf = a.detCont.New();
       nf.nCont = "MSCU1234567";
       auto& d = nf.infDoc.infNF.New();
       d.serie = "1";
       // The number is reduced to its digits, so "12.345-6" is written as 123456.
       d.nDoc = "12.345-6";
     },
     "<nDoc>123456</nDoc>", "<tpNav>", ""},
    {"rail: a railway with blank CNPJ and name is skipped",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdFerroviario;
       auto& f = c.infCTeNorm.ferrov;
       f.tpTraf = ttMutuo;
       f.fluxo = "F1";
       // This railway has an internal code but neither CNPJ nor name, so the entry is skipped
       // whole. The valid one below must then come first, straight after ferrEmi.
       f.ferroEnv.New().cInt = "SKIP";
       auto& fe = f.ferroEnv.New();
       fe.CNPJ = "11222333000181";
       fe.xNome = "FERROVIA";
     },
     "<trafMut><respFat>1</respFat><ferrEmi>1</ferrEmi><ferroEnv><CNPJ>11222333000181</CNPJ>", "SKIP", ""},
    {"pipeline without class writes no classDuto",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdDutoviario;
       c.infCTeNorm.duto.classDuto = tcdNenhum;
       c.infCTeNorm.duto.tpContratacao = tcNenhum;
     },
     "<duto>", "<classDuto>", ""},
    {"multimodal without insurer writes no seg",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.modal = dfe::mdMultimodal;
       c.infCTeNorm.multimodal.COTM = "C1";
       // A policy number without an insurer does not open seg.
       c.infCTeNorm.multimodal.nApol = "AP";
     },
     "<multimodal><COTM>C1</COTM><indNegociavel>", "<seg>", ""},
    {"simplified CT-e of rail: infModal with its attribute only",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       // The simplified CT-e has no group for this modal, yet infModal and its versaoModal are
       // still written, with nothing inside.
       c.ide.modal = dfe::mdFerroviario;
     },
     "<infModal versaoModal=\"4.00\"></infModal>", "<rodo>", ""},
    // Complement, annulment, GTV-e and simplified groups.
    {"complement layout 4.00: one group per key, eleven with one alert",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.tpCTe = tcComplemento;
       for (int i = 0; i < 11; ++i) c.infCteComp10.New().chCTe = test::kChaveNFe;
     },
     "<infCteComp><chCTe>", "<infCteAnu>", "Máximo 10"},
    {"complement layout 2.00: one group with chave, list ignored",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 2.0;
       c.ide.tpCTe = tcComplemento;
       c.infCteComp.chave = test::kChaveNFe;
       // Both forms are filled. Layout 2.00 reads the single infCteComp and must not write the "X"
       // of the list; the 4.00 row above works from the list.
       c.infCteComp10.New().chCTe = "X";
     },
     "<infCteComp><chave>", "<chCTe>X", ""},
    {"annulment of layout 4.00 writes no infCteAnu",
     [](TCTe& c) {
       test::FillCTe(c);
       c.ide.tpCTe = tcAnulacao;
       // The key is given, so the missing group is due to layout 4.00. The next row changes just
       // the version to 3.00 and the group appears.
       c.infCteAnu.chCTe = test::kChaveNFe;
     },
     "", "<infCteAnu>", ""},
    {"annulment of layout 3.00 with chCte",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCTe.versao = 3.0;
       c.ide.tpCTe = tcAnulacao;
       // The field is chCTe, but the element is written chCte, with a small t.
       c.infCteAnu.chCTe = test::kChaveNFe;
     },
     "<infCteAnu><chCte>", "", ""},
    {"normal CT-e with a complement key writes no infCteComp",
     [](TCTe& c) {
       test::FillCTe(c);
       c.infCteComp.chave = test::kChaveNFe;
       c.infCteComp10.New().chCTe = test::kChaveNFe;
     },
     "", "<infCteComp>", ""},
    {"GTV-e list item with zero components holds its key unchanged only",
     [](TCTe& c) {
       test::FillCTeOS(c);
       auto& g = c.infCTeNorm.infGTVe.New();
       // The prefix is kept in this list, so the expected text begins with "CTe" inside chCTe. One
       // operand must be a std::string for the + to work, hence the explicit construction.
       g.chCTe = std::string("CTe") + test::kChaveNFe;
       // The component has a kind but no amount, and that is not enough for a Comp element.
       g.Comp.New().tpComp = tcCustodia;
     },
     "<infGTVe><chCTe>CTe", "<Comp><tpComp>", ""},
    {"GTV-e without vehicles ends with qCarga",
     [](TCTe& c) {
       test::FillGTVe(c);
       c.detGTV.infVeiculo.Clear();
     },
     "<qCarga>1.0000</qCarga></detGTV>", "<infVeiculo>", ""},
    {"simplified items numbered from 1; net value zero omitted",
     [](TCTe& c) {
       test::FillCTeSimp(c);
       // The fixture brings two items, so the copy is the third. Its index is 2 while its nItem is
       // 3, as the numbering starts from 1.
       c.det.New() = c.det[0];
       c.det[2].vRec = 0;
     },
     "<det nItem=\"3\">", "<vPrestLiq>", ""},
    {"simplified CT-e of tcCTeSimp has no substitution group",
     [](TCTe& c) { test::FillCTeSimp(c); c.infCteSub.chCte = test::kChaveNFe; }, "", "<infCteSub>", ""},
};

// Runs the rows of kCasos one by one: fill, write with the registrations check off, then compare.
// The checks are EXPECT, so one failing row does not stop the ones after it.
TEST(CTeWriterGroups, EachGroupOnItsCondition) {
  for (const auto& k : kCasos) {
    SCOPED_TRACE(k.nome);
    // A new document for each row, so nothing one row fills can reach the next.
    TCTe c;
    k.preparar(c);
    const auto r = Escrever(c);
    // An empty text skips its check. That matters most for the ausente check, since searching for
    // "" finds a match at position 0 and would fail.
    if (*k.presente) EXPECT_NE(r.xml.find(k.presente), std::string::npos) << r.xml;
    if (*k.ausente) EXPECT_EQ(r.xml.find(k.ausente), std::string::npos) << r.xml;
    if (*k.alerta) EXPECT_NE(r.alertas.find(k.alerta), std::string::npos) << r.alertas;
    if (*k.semAlerta) EXPECT_EQ(r.alertas.find(k.semAlerta), std::string::npos) << r.alertas;
  }
}

TEST(CTeWriterGroups, CountsOfTheListsOnTheirLimits) {
  TCTe c;
  test::FillCTe(c);
  for (int i = 1; i <= 11; ++i) {
    auto& o = c.infCTeNorm.rodo.occ.New();
    o.nOcc = i;
    o.emiOcc.CNPJ = "11222333000181";
    o.emiOcc.UF = "SP";
  }
  auto r = Escrever(c);
  EXPECT_EQ(Contar(r.xml, "<occ>"), 11);
  // One alert for the whole list, not one for each item above the limit.
  EXPECT_EQ(Contar(r.alertas, std::string(kMax) + "10"), 1) << r.alertas;

  TCTe s;
  test::FillCTeSimp(s);
  // One above the maximum of 990, all in the first item. The exact count below also relies on the
  // fixture writing no infDocAnt of its own.
  for (int i = 0; i < 991; ++i) s.det[0].infdocAnt.New().chCTe = test::kChaveNFe;
  r = Escrever(s);
  EXPECT_EQ(Contar(r.xml, "<infDocAnt>"), 991);
  EXPECT_NE(r.alertas.find(std::string(kMax) + "990"), std::string::npos) << r.alertas;
  EXPECT_NE(r.xml.find("<vRec>300.00</vRec>"), std::string::npos);

  // The invoices of one container: above 999 of either list, one alert each.
  TCTe a;
  test::FillCTe(a);
  a.ide.modal = dfe::mdAquaviario;
  a.infCTeNorm.aquav.xNavio = "NAVIO";
  a.infCTeNorm.aquav.irin = "PP1";
  auto& ct = a.infCTeNorm.aquav.detCont.New();
  ct.nCont = "msc-1";
  // One above the maximum of 999, while the NF-e list below stops exactly at it. The single alert
  // expected therefore shows that 999 itself is accepted.
  for (int i = 0; i < 1000; ++i) {
    auto& nf = ct.infDoc.infNF.New();
    nf.serie = "1";
    nf.nDoc = std::to_string(i + 1);
  }
  for (int i = 0; i < 999; ++i) ct.infDoc.infNFe.New().chave = test::kChaveNFe;
  r = Escrever(a);
  EXPECT_EQ(Contar(r.alertas, std::string(kMax) + "999"), 1) << r.alertas;
  EXPECT_NE(r.alertas.find("infNF"), std::string::npos) << r.alertas;
  EXPECT_EQ(r.alertas.find("nCont"), std::string::npos) << r.alertas;
  // The thousandth NF-e takes the second list over its limit too, so the count goes from one to
  // two: each list is judged by itself. The second Escrever starts with no alerts, so the first
  // run adds nothing to that count.
  ct.infDoc.infNFe.New().chave = test::kChaveNFe;
  r = Escrever(a);
  EXPECT_EQ(Contar(r.alertas, std::string(kMax) + "999"), 2) << r.alertas;
}

// With the registrations check on, an empty state registration is one the
// check rejects: the party's IE is alerted.
TEST(CTeWriterGroups, EmptyRegistrationIsAlertedWhenRegistrationsAreChecked) {
  TCTe c;
  test::FillCTe(c);
  c.rem.IE = "";
  // The writer is used directly here, so the alerts keep their default format and the test looks
  // just for the name of the field.
  TCTeXmlWriter w(c);
  w.Opcoes().ValidarInscricoes = true;
  w.GerarXml();
  EXPECT_NE(w.ListaDeAlertas().Text().find("Inscrição Estadual"), std::string::npos) << w.ListaDeAlertas().Text();
  // The same document with the options untouched: the empty registration must pass, which ties the
  // alert above to the option.
  TCTeXmlWriter sem(c);
  sem.GerarXml();
  EXPECT_EQ(sem.ListaDeAlertas().Text().find("Inscrição Estadual"), std::string::npos);
  // "ISENTO" with any white space around it is the exempt registration, as written.
  c.rem.IE = "\tISENTO\r\n";
  TCTeXmlWriter isento(c);
  isento.GerarXml();
  // The match runs from the opening of rem, so it is the sender's registration that is checked and
  // not another party's.
  EXPECT_NE(isento.Xml().find("<rem><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE>"), std::string::npos);
}

// The model-57 groups after the modal come in their order.
TEST(CTeWriterGroups, GroupsAfterTheModalInTheirOrder) {
  TCTe c;
  Substituto(c, 4.0);
  auto& n = c.infCTeNorm;
  // The groups are filled in no particular order, and each needs at least one value, since an
  // empty group would not be written and the search for it would fail.
  EmissorAnterior(c);
  auto& v = n.veicNovos.New();
  v.chassi = "9BWZZZ377VT004251";
  n.cobr.fat.nFat = "F-1";
  n.infGlobalizado.xObs = "OBSERVACAO GERAL LONGA";
  n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = test::kChaveCTe;
  // Cutting out the normal content first keeps a like-named tag elsewhere in the XML from being
  // found.
  const std::string norm = Grupo(Escrever(c).xml, "infCTeNorm");
  // Zero works as the start because the cut text opens with <infCTeNorm>, so the first group is
  // always found beyond it.
  std::size_t antes = 0;
  for (const char* g : {"<infCarga>", "<infDoc>", "<docAnt>", "<infModal", "<veicNovos>", "<cobr>", "<infCteSub>",
                        "<infGlobalizado>", "<infServVinc>"}) {
    // Each search starts from the beginning of the text, so a group in the wrong place shows up as
    // out of order and not as missing.
    const auto p = norm.find(g);
    // This one is an ASSERT: npos stored in antes would make each comparison after it fail and
    // hide the real cause.
    ASSERT_NE(p, std::string::npos) << g << "\n" << norm;
    EXPECT_GT(p, antes) << g << " out of order\n" << norm;
    antes = p;
  }
  // The CT-e OS: substitution, billing, then the GTV-e list.
  TCTe os;
  test::FillCTeOS(os);
  os.ide.tpCTe = tcSubstituto;
  os.infCTeNorm.infCteSub.chCte = test::kChaveCTe;
  os.infCTeNorm.cobr.fat.nFat = "F-2";
  os.infCTeNorm.infGTVe.New().chCTe = test::kChaveCTe;
  const std::string x = Grupo(Escrever(os).xml, "infCTeNorm");
  // Here the order is checked by adjacency, so anything written between these groups fails the
  // test as well.
  EXPECT_NE(x.find("</infModal><infCteSub>"), std::string::npos) << x;
  EXPECT_NE(x.find("</infCteSub><cobr><fat><nFat>F-2</nFat></fat></cobr><infGTVe>"), std::string::npos) << x;
}

// Lists above their maxima are written whole with one alert naming the maximum.
TEST(CTeWriterGroups, ListsAboveTheirMaximaWrittenWhole) {
  TCTe c;
  test::FillCTe(c);
  // A copy and not a reference, because the loop adds to the same list that the item comes from.
  // It serves again for the second document below.
  const TInfQCollectionItem q = c.infCTeNorm.infCarga.infQ[0];
  // The fixture's own item and these 990 make 991, one above the maximum.
  for (int i = 0; i < 990; ++i) c.infCTeNorm.infCarga.infQ.New() = q;
  auto& em = EmissorAnterior(c);
  const TIdDocAntCollectionItem id = em.idDocAnt[0];
  // With the entry from EmissorAnterior the two copies make three, one above the maximum of two,
  // which the alert writes as "02".
  em.idDocAnt.New() = id;
  em.idDocAnt.New() = id;
  const auto r = Escrever(c);
  EXPECT_EQ(Contar(r.xml, "<infQ>"), 991);
  EXPECT_EQ(Contar(r.alertas,
                   "#257|infQ|Informações de quantidades da Carga|"
                   "Número de ocorrências maior que o máximo permitido - Máximo 990"),
            1)
      << r.alertas;
  EXPECT_EQ(Contar(r.xml, "<idDocAnt>"), 3);
  EXPECT_EQ(Contar(r.alertas,
                   "#351|idDocAnt|Documentos de transporte anterior|"
                   "Número de ocorrências maior que o máximo permitido - Máximo 02"),
            1)
      << r.alertas;

  // 990 of a list is within its maximum.
  TCTe d;
  test::FillCTe(d);
  // With the fixture's item this makes exactly 990, the last count that raises no alert.
  for (int i = 0; i < 989; ++i) d.infCTeNorm.infCarga.infQ.New() = q;
  EXPECT_EQ(Escrever(d).alertas.find("Máximo 990"), std::string::npos);
}

// The SUFRAMA number of a carried document is checked only with the
// registrations check on.
TEST(CTeWriterGroups, SuframaNumberCheckedWithTheRegistrationsCheck) {
  TCTe c;
  test::FillCTe(c);
  c.infCTeNorm.infDoc.infNFe[0].PIN = "123";
  // A number of spaces counts as not given: it must raise no #277 alert even with the check on.
  test::NovaNotaPapel(c).PIN = "  ";
  const auto r = Escrever(c, true);
  EXPECT_NE(r.xml.find("<PIN>123</PIN>"), std::string::npos);
  // The carried NF-e and the paper invoice have separate alert ids, #299 and #277, which is how
  // the test tells the two apart under the same tag and message.
  EXPECT_EQ(Contar(r.alertas, "#299|PIN|Inscrição na SUFRAMA|Conteúdo inválido"), 1) << r.alertas;
  EXPECT_EQ(r.alertas.find("#277|PIN"), std::string::npos) << r.alertas;
  // The same paper invoice now has a real but invalid number, so #277 must appear. This shows that
  // the silence above came from the blanks.
  c.infCTeNorm.infDoc.infNF[0].PIN = "12";
  EXPECT_NE(Escrever(c, true).alertas.find("#277|PIN|Inscrição na SUFRAMA|Conteúdo inválido"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::cte
