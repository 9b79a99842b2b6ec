// Events rebuilt from stored documents (LerXML / LerXMLFromString).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "dfe/states/date_time.h"
#include "nfe/events/event_answer.h"
#include "nfe/events/event_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo;
using namespace quinvo::nfe;
namespace fs = std::filesystem;

namespace {

std::string Chave() { return test::ChaveSP(); }

const char* kNS = "http://www.portalfiscal.inf.br/nfe";

// Builds a signature with fixed texts and the given reference. Nothing here is a real signature,
// so these tests cover the copying of its fields, not its verification.
std::string Sig(const std::string& uri) {
  return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"" + uri +
         "\"><DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo><SignatureValue>c2lnbg==</SignatureValue>"
         "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>";
}

// One evento element; cOrgao 0 stands for "take it from the key".
std::string Evento(const std::string& tpEvento, const std::string& det, int cOrgao = 35, int seq = 1) {
  // The sequence is padded with one fixed zero, so seq must stay between 1 and 9 for the id to
  // keep its 54 characters.
  std::string id = "ID" + tpEvento + Chave() + "0" + std::to_string(seq);
  return "<evento versao=\"1.00\"><infEvento Id=\"" + id + "\"><cOrgao>" + std::to_string(cOrgao) +
         "</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + Chave() +
         "</chNFe><dhEvento>2026-03-12T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>" +
         std::to_string(seq) + "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + det +
         "</detEvento></infEvento>" + Sig("#" + id) + "</evento>";
}

std::string Proc(const std::string& evento, const std::string& tpEvento, int cStat) {
  // The declaration at the start is exactly 38 characters long, and tests that nest this document
  // in another element cut it off with substr(38). Changing its text means changing those calls
  // too.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" xmlns=\"" + std::string(kNS) +
         "\">" + evento + "<retEvento versao=\"1.00\"><infEvento Id=\"ID135260000000077\"><tpAmb>2</tpAmb>"
         "<verAplic>SP_EVENTOS_1</verAplic><cOrgao>35</cOrgao><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + Chave() +
         "</chNFe><tpEvento>" + tpEvento + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1</nSeqEvento>"
         "<CNPJDest>99888777000161</CNPJDest><emailDest>a@b.com</emailDest>"
         "<dhRegEvento>2026-03-12T10:00:05-03:00</dhRegEvento><nProt>135260000000077</nProt>"
         "<chNFePend>X</chNFePend></infEvento></retEvento></procEventoNFe>";
}

const std::string kCCe = "<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereço de entrega corrigido"
                         "</xCorrecao><xCondUso>Condicoes proprias do arquivo</xCondUso>";

fs::path Pasta() {
  // The process id in the folder name keeps test processes that run at the same time from
  // overwriting each other's files.
  return quinvo::test_output::Folder("nfe_eventos_leitura/" + std::to_string(::getpid()));
}

fs::path Gravar(const std::string& nome, const std::string& bytes) {
  fs::path p = Pasta() / nome;
  // Binary mode keeps line breaks and code-page bytes exactly as given. The unnamed stream is
  // destroyed at the end of the statement, so the file is flushed and closed before its path is
  // returned.
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

}  // namespace

TEST(EventoLeitura, ProcessedCorrectionLetterFromFile) {
  // Stored with line breaks and in the Windows code page (no byte-order mark).
  std::string texto = Proc(Evento("110110", kCCe), "110110", 135);
  // One break is a bare LF and the other CR LF. Both must come out as CR LF in the item's XML,
  // which is checked further down.
  texto.insert(texto.find("<procEventoNFe"), "\n");
  texto.insert(texto.find("<retEvento"), "\r\n");
  std::string latin;
  for (size_t i = 0; i < texto.size(); ++i) {
    // In UTF-8 this letter takes two bytes and in the Windows code page one, E7, so the extra step
    // of i skips the second byte. It is the sole accented letter in the text, so other bytes pass
    // unchanged. The declaration still says UTF-8, so the reader cannot rely on it to find the
    // encoding.
    if (texto.compare(i, 2, "ç") == 0) {
      latin += '\xE7';
      ++i;
    } else {
      latin += texto[i];
    }
  }
  fs::path arq = Gravar("cce-procEventoNFe.xml", latin);
  TEventoNFe w;
  w.idLote = 4;
  w.Versao = "1.00";
  ASSERT_TRUE(w.LerXML(arq.string()));
  ASSERT_EQ(w.Evento.Count(), 1);
  const auto& item = w.Evento.Items(0);
  const TInfEvento& ev = item.InfEvento;
  EXPECT_EQ(ev.tpEvento, dfe::teCCe);
  EXPECT_EQ(ev.id, "ID110110" + Chave() + "01");
  EXPECT_EQ(ev.cOrgao(), 35);
  EXPECT_EQ(ev.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(ev.CNPJ, "11222333000181");
  EXPECT_TRUE(ev.dhEvento == dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0));
  EXPECT_EQ(ev.versaoEvento, "1.00");
  EXPECT_EQ(ev.detEvento.xCorrecao, "Endereço de entrega corrigido");
  EXPECT_EQ(ev.detEvento.xCondUso(), "Condicoes proprias do arquivo");
  EXPECT_EQ(ev.detEvento.descEvento, "Carta de Correcao");
  EXPECT_TRUE(ev.detEvento.versao.empty());  // the detail version is not copied
  // The signature sits inside evento.
  EXPECT_EQ(item.signature.URI, "#" + ev.id);
  EXPECT_EQ(item.signature.DigestValue, "ZGlnZXN0");
  EXPECT_EQ(item.signature.SignatureValue, "c2lnbg==");
  EXPECT_EQ(item.signature.X509Certificate, "Y2VydA==");
  const TRetInfEvento& r = item.RetInfEvento;
  EXPECT_EQ(r.cStat, 135);
  EXPECT_EQ(r.nProt, "135260000000077");
  EXPECT_TRUE(r.dhRegEvento == dfe::EncodeDateTime(2026, 3, 12, 10, 0, 5));
  EXPECT_EQ(r.Id, "ID135260000000077");
  EXPECT_EQ(r.verAplic, "SP_EVENTOS_1");
  EXPECT_EQ(r.CNPJDest, "99888777000161");
  EXPECT_EQ(r.emailDest, "a@b.com");
  EXPECT_EQ(r.tpEvento, dfe::teCCe);
  EXPECT_EQ(r.XML.rfind("<infEvento", 0), 0u);
  EXPECT_TRUE(r.NomeArquivo.empty());
  // The stored result does carry a chNFePend, with the text X, but reading a stored event leaves
  // the list empty. Answers to a batch, read by TRetEventoNFe, do fill it.
  EXPECT_TRUE(r.chNFePend.Empty());
  // The whole text, lines joined with CR LF.
  EXPECT_NE(item.XML.find("?>\r\n<procEventoNFe"), std::string::npos);
  EXPECT_NE(item.XML.find("</evento>\r\n<retEvento"), std::string::npos);
  // The batch number and version belong to the writer. Reading a stored event adds an item and
  // leaves both as the caller set them.
  EXPECT_EQ(w.idLote, 4);
  EXPECT_EQ(w.Versao, "1.00");

  // The same file again: a second event; a UTF-8 file with its mark reads alike.
  ASSERT_TRUE(w.LerXML(arq.string()));
  fs::path utf8 = Gravar("cce-bom.xml", "\xEF\xBB\xBF" + texto);
  ASSERT_TRUE(w.LerXML(utf8.string()));
  ASSERT_EQ(w.Evento.Count(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(w.Evento.Items(i).InfEvento.detEvento.xCorrecao, "Endereço de entrega corrigido");
    EXPECT_EQ(w.Evento.Items(i).RetInfEvento.cStat, 135);
  }

  // A missing file raises and appends nothing.
  EXPECT_THROW(w.LerXML((Pasta() / "nao-existe.xml").string()), quinvo::Exception);
  EXPECT_EQ(w.Evento.Count(), 3);
}

TEST(EventoLeitura, WhatEachKindOfDocumentGives) {
  const std::string cancel = "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
                             "<xJust>Venda desfeita a pedido do cliente</xJust>";
  const std::string ator =
      "<descEvento>Ator interessado na NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
      "<verAplic>Q1</verAplic><autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF></autXML>"
      "<tpAutorizacao>1</tpAutorizacao>";
  // conferir receives the item that the reading appended. A failed ASSERT inside one of these
  // lambdas ends just that lambda, so the loop still goes on to the remaining cases.
  struct Caso {
    const char* nome;
    std::string texto;
    bool resultado;
    std::function<void(const TInfEventoCollectionItem&)> conferir;
  } casos[] = {
      {"cancelamento processado", Proc(Evento("110111", cancel), "110111", 135), true,
       [](const TInfEventoCollectionItem& e) {
         EXPECT_EQ(e.InfEvento.tpEvento, dfe::teCancelamento);
         EXPECT_EQ(e.InfEvento.detEvento.nProt, "135260000000001");
         EXPECT_EQ(e.InfEvento.detEvento.xJust, "Venda desfeita a pedido do cliente");
         // The cancellation has no xCondUso, and the reader fills in the standard text, just as
         // SetxCondUso does when given an empty string. A detail that was read therefore differs
         // from a new TDetEvento, whose text is empty.
         EXPECT_EQ(e.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
         EXPECT_EQ(e.RetInfEvento.cStat, 135);
       }},
      {"dois autXML", "<evento xmlns=\"" + std::string(kNS) + "\"" + Evento("110150", ator).substr(7), true,
       [](const TInfEventoCollectionItem& e) {
         // The document lists two autXML, a CNPJ and then a CPF, and the reading keeps the first
         // alone. Writing this event again would therefore lose the second one.
         ASSERT_EQ(e.InfEvento.detEvento.autXML.Count(), 1);
         EXPECT_EQ(e.InfEvento.detEvento.autXML.Items(0).CNPJCPF, "11222333000181");
         EXPECT_EQ(e.InfEvento.detEvento.tpAutorizacao, TAutorizacao::taPermite);
         EXPECT_EQ(e.InfEvento.detEvento.tpAutor, TTipoAutor::taEmpresaEmitente);
       }},
      {"envEvento com dois eventos",
       "<envEvento versao=\"1.00\" xmlns=\"" + std::string(kNS) + "\"><idLote>3</idLote>" +
           Evento("110110", kCCe, 0, 1) + Evento("110111", cancel, 35, 2) + "</envEvento>",
       true,
       [](const TInfEventoCollectionItem& e) {
         // A batch of two events yields a single item holding the first, the correction letter
         // with sequence 1. The cancellation with sequence 2 is not read into the collection,
         // though its text remains in the item's XML.
         EXPECT_EQ(e.InfEvento.tpEvento, dfe::teCCe);
         EXPECT_EQ(e.InfEvento.nSeqEvento, 1);
         EXPECT_EQ(e.InfEvento.cOrgao(), 35);  // 0 in the file: the key's state
         EXPECT_EQ(e.RetInfEvento.cStat, 0);
       }},
      {"evento sem resultado", "<evento xmlns=\"" + std::string(kNS) + "\"" + Evento("110110", kCCe).substr(7), true,
       [](const TInfEventoCollectionItem& e) {
         EXPECT_EQ(e.InfEvento.tpEvento, dfe::teCCe);
         EXPECT_EQ(e.signature.DigestValue, "ZGlnZXN0");
         EXPECT_EQ(e.RetInfEvento.cStat, 0);
         EXPECT_TRUE(e.RetInfEvento.nProt.empty());
         EXPECT_TRUE(e.RetInfEvento.XML.empty());
       }},
      {"texto vazio", "", false,
       [](const TInfEventoCollectionItem& e) {
         // Even empty text appends an item. Its kind is teNaoMapeado, its fields are blank, and
         // the conditions of use already hold the standard text, so that default is in place
         // whether or not an event is found.
         EXPECT_EQ(e.InfEvento.tpEvento, dfe::teNaoMapeado);
         EXPECT_TRUE(e.InfEvento.id.empty());
         EXPECT_TRUE(e.InfEvento.chNFe.empty());
         EXPECT_EQ(e.InfEvento.cOrgao(), 0);
         EXPECT_TRUE(e.InfEvento.detEvento.xCorrecao.empty());
         EXPECT_EQ(e.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
         EXPECT_TRUE(e.signature.URI.empty());
         EXPECT_TRUE(e.XML.empty());
       }},
      {"envEvento sem evento",
       "<envEvento versao=\"1.00\" xmlns=\"" + std::string(kNS) + "\"><idLote>3</idLote></envEvento>", false,
       [](const TInfEventoCollectionItem& e) { EXPECT_EQ(e.InfEvento.tpEvento, dfe::teNaoMapeado); }},
      {"texto ilegivel", "<procEventoNFe><evento>", false,
       [](const TInfEventoCollectionItem& e) {
         // The raw text is stored in the item even when it cannot be parsed, so a caller can still
         // see what was refused after a false result.
         EXPECT_EQ(e.XML, "<procEventoNFe><evento>");
         EXPECT_EQ(e.InfEvento.detEvento.xCondUso(), kCondicaoUsoCCe);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe w;
    w.Evento.New().InfEvento.chNFe = "antigo";  // events already there stay as they are
    EXPECT_EQ(w.LerXMLFromString(c.texto), c.resultado);
    // The count is 2 in failing cases as well: the old event plus the item added for this reading.
    // A caller that gets false and wants no trace of the attempt has to delete the last item
    // itself.
    ASSERT_EQ(w.Evento.Count(), 2);
    EXPECT_EQ(w.Evento.Items(0).InfEvento.chNFe, "antigo");
    // These texts have no line breaks, so the stored XML equals the input exactly, including the
    // declaration where there is one.
    EXPECT_EQ(w.Evento.Items(1).XML, c.texto);
    c.conferir(w.Evento.Items(1));
  }
}

// A reading that fails keeps what it read before the failure, and nothing
// after it: an answer whose environment is refused never passes for a
// processed batch, an event whose environment is refused keeps no author,
// and a wrapper without the processed event it must hold reads nothing.
TEST(EventoLeitura, AFailedReadingStopsAtTheFailure) {
  const std::string ns = kNS;
  TRetEventoNFe lote;
  // The environment 7 sits between idLote and cStat. The number 42 is converted before the refusal
  // and stays, while the status 128 is never reached and cStat remains 0.
  lote.XmlRetorno = "<retEnvEvento versao=\"1.00\" xmlns=\"" + ns + "\"><idLote>42</idLote><tpAmb>7</tpAmb>"
                    "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote processado</xMotivo>"
                    "</retEnvEvento>";
  EXPECT_FALSE(lote.LerXml());
  EXPECT_EQ(lote.idLote, 42);
  EXPECT_EQ(lote.cStat, 0);
  EXPECT_TRUE(lote.xMotivo.empty());

  // A result whose registration time is refused keeps the recipient's CPF
  // read before it; what follows stays unread.
  TRetEventoNFe cpf;
  cpf.XmlRetorno = "<retEnvEvento versao=\"1.00\" xmlns=\"" + ns + "\"><idLote>42</idLote><tpAmb>2</tpAmb>"
                   "<cStat>128</cStat><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat>"
                   "<chNFe>" + Chave() + "</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
                   "<CPFDest>12345678909</CPFDest><emailDest>a@b.com.br</emailDest><cOrgaoAutor>35</cOrgaoAutor>"
                   "<dhRegEvento>ontem</dhRegEvento><nProt>135260000000001</nProt></infEvento></retEvento>"
                   "</retEnvEvento>";
  EXPECT_FALSE(cpf.LerXml());
  // The result is already in the collection when its date "ontem" is refused, so the item survives
  // half filled. Callers must look at the return value and not only at the count.
  ASSERT_EQ(cpf.retEvento.Count(), 1);
  const TRetInfEvento& rc = cpf.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(rc.CNPJDest, "12345678909");
  EXPECT_EQ(rc.emailDest, "a@b.com.br");
  EXPECT_EQ(rc.cOrgaoAutor, 35);
  EXPECT_TRUE(rc.nProt.empty());

  std::string evento = Evento("110111", "<descEvento>Cancelamento</descEvento>");
  // The replaced element is 16 characters long: 7 for the opening tag, 1 digit and 8 for the
  // closing tag. The new text has the same length, so the rest of the event is untouched.
  evento.replace(evento.find("<tpAmb>2</tpAmb>"), 16, "<tpAmb>7</tpAmb>");
  TRetEventoNFe ev;
  ev.XmlRetorno = "<evento xmlns=\"" + ns + "\"" + evento.substr(7);
  EXPECT_FALSE(ev.LerXml());
  // The key is still empty at this point, so 35 can only come from the cOrgao element, which is
  // converted before the environment.
  EXPECT_EQ(ev.InfEvento.cOrgao(), 35);
  EXPECT_TRUE(ev.InfEvento.CNPJ.empty());
  EXPECT_TRUE(ev.InfEvento.chNFe.empty());

  // An EPEC whose kind of note is refused: the texts before it stay, the
  // conditions of use hold their standard text, the IE after it is unread.
  TRetEventoNFe epec;
  epec.XmlRetorno = "<evento xmlns=\"" + ns + "\"" +
                    Evento("110140", "<descEvento>EPEC</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
                                     "<verAplic>Q1</verAplic><dhEmi>2026-03-12T10:00:00-03:00</dhEmi><tpNF>9</tpNF>"
                                     "<IE>110042490114</IE>")
                        .substr(7);
  // The value 9 for tpNF is what stops this reading. verAplic is converted before it and IE after
  // it.
  EXPECT_FALSE(epec.LerXml());
  const TDetEvento& d = epec.InfEvento.detEvento;
  EXPECT_EQ(d.verAplic, "Q1");
  EXPECT_EQ(d.xCondUso(), kCondicaoUsoCCe);
  EXPECT_TRUE(d.IE.empty());

  // Fields are converted in their order, not in the document's: a result
  // without its environment keeps only its XML and Id, and a kind of note
  // refused stops the detail there even when later fields come first.
  TRetEventoNFe semAmb;
  semAmb.XmlRetorno = "<retEnvEvento versao=\"1.00\" xmlns=\"" + ns + "\"><tpAmb>2</tpAmb><cStat>128</cStat>"
                      "<retEvento versao=\"1.00\"><infEvento Id=\"ID135\"><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
                      "<cStat>135</cStat><chNFe>" + Chave() + "</chNFe><nProt>135260000000001</nProt></infEvento>"
                      "</retEvento></retEnvEvento>";
  EXPECT_FALSE(semAmb.LerXml());
  ASSERT_EQ(semAmb.retEvento.Count(), 1);
  const TRetInfEvento& rs = semAmb.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(rs.Id, "ID135");
  // The raw XML of the result is kept before any field is converted. That is why the protocol can
  // be found in this text while nProt, checked below, is empty.
  EXPECT_NE(rs.XML.find("<nProt>135260000000001</nProt>"), std::string::npos);
  EXPECT_TRUE(rs.verAplic.empty());
  EXPECT_EQ(rs.cOrgao, 0);
  EXPECT_EQ(rs.cStat, 0);
  EXPECT_TRUE(rs.chNFe.empty());
  EXPECT_TRUE(rs.nProt.empty());

  TRetEventoNFe antes;
  antes.XmlRetorno = "<evento xmlns=\"" + ns + "\"" +
                     Evento("110140", "<descEvento>EPEC</descEvento><IE>110042490114</IE><xNome>Destino</xNome>"
                                      "<verAplic>Q1</verAplic><tpNF>9</tpNF>")
                         .substr(7);
  // IE and xNome stand before tpNF in this document but are converted after it, so they stay
  // empty. verAplic is converted earlier and is kept. Reordering the conversions in the reader
  // would change what a failed reading leaves behind.
  EXPECT_FALSE(antes.LerXml());
  EXPECT_EQ(antes.InfEvento.detEvento.verAplic, "Q1");
  EXPECT_TRUE(antes.InfEvento.detEvento.IE.empty());
  EXPECT_TRUE(antes.InfEvento.detEvento.xNome.empty());

  // Drops the 38 characters of the XML declaration, which is not allowed inside another element.
  const std::string proc = Proc(Evento("110110", kCCe), "110110", 135).substr(38);
  TEventoNFe w;
  // The document has procEventoNFe twice, one inside the other. The reader takes the event from
  // the inner one but looks for the result beside the inner element, where there is none, so cStat
  // stays 0 although the inner result says 135.
  EXPECT_TRUE(w.LerXMLFromString("<NFeDFe><procEventoNFe versao=\"1.00\">" + proc + "</procEventoNFe></NFeDFe>"));
  EXPECT_EQ(w.Evento.Items(0).InfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(w.Evento.Items(0).RetInfEvento.cStat, 0);  // the wrapper's own results: none
  // With a single procEventoNFe the level that should hold the inner one is absent, so the reading
  // fails. It still appends its blank item, which is the one at index 1.
  EXPECT_FALSE(w.LerXMLFromString("<NFeDFe>" + proc + "</NFeDFe>"));
  EXPECT_EQ(w.Evento.Items(1).InfEvento.tpEvento, dfe::teNaoMapeado);
}

// The answer to a batch: the service's reasons cut to their published
// maximum, every other text (the event's description included) whole, numbers from their digits, the
// recipient's CPF when there is no CNPJ, and the pending keys of each answer.
TEST(EventoLeitura, BatchAnswerFields) {
  // The same 300 letters serve for the batch's xMotivo, which is cut to 255, and for the event's
  // xEvento, which is kept whole. One length thus shows both behaviours.
  const std::string longo(300, 'a');
  const std::string ns = kNS;
  const std::string email = "departamento.fiscal.recebimento@empresa-destinataria-exemplo.com.br";  // 67
  TRetEventoNFe r;
  r.XmlRetorno = "<retEnvEvento versao=\"1.00\" xmlns=\"" + ns + "\"><idLote>42</idLote><tpAmb>2</tpAmb>"
                 "<verAplic>SP_EVENTOS_PL_100_COM_NOME_LONGO</verAplic><cOrgao>35</cOrgao><cStat> 128 </cStat>"
                 "<xMotivo>" + longo + "</xMotivo>"
                 "<retEvento versao=\"1.00\"><infEvento Id=\"ID135\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                 "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + Chave() +
                 "</chNFe><tpEvento>110111</tpEvento><xEvento>" + longo + "</xEvento><nSeqEvento>1</nSeqEvento>"
                 "<CPFDest>12345678909</CPFDest><emailDest>" + email + "</emailDest>"
                 "<dhRegEvento>2026-03-12T15:00:01-03:00</dhRegEvento><nProt>135260000000001</nProt>"
                 "<chNFePend>" + Chave() + "</chNFePend></infEvento></retEvento>"
                 "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>573</cStat>"
                 "<tpEvento>999999</tpEvento><CNPJDest>11222333000181</CNPJDest></infEvento></retEvento>"
                 "</retEnvEvento>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.idLote, 42);
  EXPECT_EQ(r.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(r.verAplic, "SP_EVENTOS_PL_100_COM_NOME_LONGO");
  // The element holds the number with a space on each side, " 128 ", and the conversion ignores
  // them.
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.xMotivo, std::string(255, 'a'));
  ASSERT_EQ(r.retEvento.Count(), 2);
  const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(a.Id, "ID135");
  EXPECT_EQ(a.cStat, 135);
  EXPECT_EQ(a.chNFe, Chave());
  EXPECT_EQ(a.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(a.xEvento, longo);
  EXPECT_EQ(a.nSeqEvento, 1);
  // The recipient's CPF and CNPJ share one field. Its length tells them apart: 11 digits here, 14
  // in the second result.
  EXPECT_EQ(a.CNPJDest, "12345678909");
  EXPECT_EQ(a.emailDest, email);
  EXPECT_EQ(a.dhRegEvento, dfe::EncodeDateTime(2026, 3, 12, 15, 0, 1));
  EXPECT_EQ(a.nProt, "135260000000001");
  ASSERT_EQ(a.chNFePend.Count(), 1);
  EXPECT_EQ(a.chNFePend[0].ChavePend, Chave());
  const TRetInfEvento& b = r.retEvento.Items(1).RetInfEvento;
  EXPECT_EQ(b.cStat, 573);
  EXPECT_EQ(b.tpEvento, dfe::teNaoMapeado);  // a code of no NF-e event
  EXPECT_EQ(b.CNPJDest, "11222333000181");
  EXPECT_TRUE(b.nProt.empty());
}

// The version of what was read: the batch header's attribute replaces what a
// reused object held (a missing one leaves it empty); an NFeDFe wrapper gives
// the version of the event it wraps; the detail's own version is not read.
TEST(EventoLeitura, VersionOfTheLastDocumentRead) {
  const std::string ns = kNS;
  TRetEventoNFe r;
  r.XmlRetorno = "<retEnvEvento versao=\"1.00\" xmlns=\"" + ns + "\"><cStat>128</cStat></retEnvEvento>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "1.00");
  r.XmlRetorno = "<retEnvEvento versao=\"2.00\" xmlns=\"" + ns + "\"><cStat>128</cStat></retEnvEvento>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "2.00");
  // The object still holds 2.00 from the reading before. A header without the attribute has to
  // clear it, or the answer would seem to have the version of an earlier document.
  r.XmlRetorno = "<retEnvEvento xmlns=\"" + ns + "\"><cStat>128</cStat></retEnvEvento>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_TRUE(r.versao.empty());

  const std::string proc = Proc(Evento("110110", kCCe), "110110", 135).substr(38);
  // TRetEventoNFe also reads stored events. It puts the event in its own InfEvento, whereas
  // TEventoNFe appends an item to its collection.
  TRetEventoNFe w;
  w.XmlRetorno = "<NFeDFe><procEventoNFe versao=\"1.00\">" + proc + "</procEventoNFe></NFeDFe>";
  ASSERT_TRUE(w.LerXml());
  EXPECT_EQ(w.versao, "1.00");
  EXPECT_EQ(w.InfEvento.tpEvento, dfe::teCCe);
  EXPECT_TRUE(w.InfEvento.detEvento.versao.empty());  // the Evento fixture's detEvento carries versao="1.00"
}

// The texts of a stored event are read as the document holds them, also
// beyond the sizes the authority accepts: a correction letter imported from a
// file keeps its whole correction.
TEST(EventoLeitura, DetailTextsAreReadWhole) {
  const std::string ns = kNS;
  // Each text has its own letter and length, so a value that was cut or landed in another field
  // fails the comparison.
  const std::string correcao(1200, 'c'), just(300, 'j'), aplic(30, 'v'), nome(80, 'n');
  struct Caso {
    const char* tpEvento;
    std::string det;
    // Picks the field under test from the detail, which lets one loop check cases that each fill a
    // different member.
    std::function<std::string(const TDetEvento&)> campo;
    std::string esperado;
  } casos[] = {
      {"110110", "<descEvento>Carta de Correcao</descEvento><xCorrecao>" + correcao + "</xCorrecao>",
       [](const TDetEvento& d) { return d.xCorrecao; }, correcao},
      {"110111", "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt><xJust>" + just + "</xJust>",
       [](const TDetEvento& d) { return d.xJust; }, just},
      {"110140", "<descEvento>EPEC</descEvento><cOrgaoAutor>35</cOrgaoAutor><verAplic>" + aplic + "</verAplic>",
       [](const TDetEvento& d) { return d.verAplic; }, aplic},
      {"110130", "<descEvento>Comprovante de Entrega da NF-e</descEvento><nDoc>12345678909</nDoc><xNome>" + nome +
                     "</xNome>",
       [](const TDetEvento& d) { return d.xNome; }, nome},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tpEvento);
    TRetEventoNFe r;
    // Evento() returns an element without a namespace. substr(7) removes the 7 characters of
    // "<evento", and the prefix puts them back together with the xmlns attribute.
    r.XmlRetorno = "<evento xmlns=\"" + ns + "\"" + Evento(c.tpEvento, c.det).substr(7);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(c.campo(r.InfEvento.detEvento), c.esperado);
  }
}

// An event read from a document keeps the UTC offset of each of its times
// when it is written again, whatever the machine's zone or the state's rule.
TEST(EventoLeitura, TimesKeepTheOffsetTheyWereReadWith) {
  const std::string kEntrega =
      "<descEvento>Comprovante de Entrega da NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
      "<verAplic>Quinvo 1.0</verAplic><dhEntrega>2026-03-12T14:30:00-03:00</dhEntrega><nDoc>12345678909</nDoc>"
      "<xNome>Maria da Silva</xNome><hashComprovante>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</hashComprovante>"
      "<dhHashComprovante>2026-03-12T14:31:00-03:00</dhHashComprovante>";
  // The offset +01:00 is used by no Brazilian state, so a writer that worked out the offset from
  // the key's state could not produce it. With -03:00 alone, such a writer would pass unnoticed.
  for (const std::string fuso : {"-03:00", "-02:00", "+01:00"}) {
    SCOPED_TRACE(fuso);
    auto comFuso = [&](std::string s) {
      // The search includes the "<" that follows, so an offset is matched just where it ends an
      // element. Six characters are replaced and the "<" stays. Moving p past the new text matters
      // for -03:00 itself, where the replacement would otherwise match again without end. The
      // clock time does not change: 10:00:00-03:00 becomes 10:00:00+01:00.
      for (size_t p = 0; (p = s.find("-03:00<", p)) != std::string::npos; p += fuso.size()) s.replace(p, 6, fuso);
      return s;
    };
    TEventoNFe w;
    w.idLote = 1;
    w.Versao = "1.00";
    // The two readings append to the same writer, so the batch written below holds both events in
    // this order. It is built from the parsed fields and offsets.
    ASSERT_TRUE(w.LerXMLFromString(comFuso(Proc(Evento("110110", kCCe), "110110", 135))));
    ASSERT_TRUE(w.LerXMLFromString(comFuso(Proc(Evento("110130", kEntrega), "110130", 135))));
    EXPECT_EQ(w.Evento.Items(0).RetInfEvento.dhRegEventoFuso, fuso);
    w.GerarXml();
    // The dhEvento fragments run on into tpEvento because both events have the same time. Without
    // the code, a correct offset in one event would satisfy the check for the other.
    for (const std::string& trecho :
         {"<dhEvento>2026-03-12T10:00:00" + fuso + "</dhEvento><tpEvento>110110",
          "<dhEvento>2026-03-12T10:00:00" + fuso + "</dhEvento><tpEvento>110130",
          "<dhEntrega>2026-03-12T14:30:00" + fuso + "</dhEntrega>",
          "<dhHashComprovante>2026-03-12T14:31:00" + fuso + "</dhHashComprovante>"})
      EXPECT_NE(w.XmlEnvio.find(trecho), std::string::npos) << trecho << "\n" << w.XmlEnvio;
    // Keeps one output file per offset, with the offset in its name so that the three do not
    // replace each other. No assertion here reads them back.
    const fs::path saida = quinvo::test_output::Folder("event-offsets") / ("nfe-" + fuso + ".xml");
    std::ofstream(saida, std::ios::binary) << w.XmlEnvio;
  }
}
