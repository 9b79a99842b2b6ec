// Distribution answer reader: unpacking, the three families, names, folders,
// errors and the file reading path.
#include "nfe/distribution/ret_dist_dfe.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "dfe/events/event_registry.h"
#include "dfe/text/date_time_text.h"
#include "platform/crypto/encoding.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfe {
namespace {

namespace fs = std::filesystem;
using namespace dfe;

// ---- compressed fixtures ----

std::string Deflar(const std::string& in, int janela) {
  // The zeroed struct leaves zlib's allocator hooks null, which makes it use its own, so the
  // zeroing must come before deflateInit2. The sign and size of janela pick the wrapper: 15 writes
  // a zlib stream, 16 + 15 a gzip one, and -15 bare deflate data with no header or trailer.
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, janela, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  // deflateBound is asked after the initialisation, so it knows the settings in use. With that
  // much room and the whole input at hand, a single Z_FINISH call can complete the stream, and no
  // loop is needed.
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())) + 64, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // The buffer is larger than the result. Cutting it to total_out drops the zero padding, which
  // would otherwise reach the reader as trailing bytes.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}
// MAX_WBITS is 15, so the value passed is 31, which zlib takes as a gzip wrapper around a full
// window.
std::string Gzip(const std::string& in) { return Deflar(in, 16 + MAX_WBITS); }
std::string Zlib(const std::string& in) { return Deflar(in, MAX_WBITS); }

// ZIP header numbers are little-endian, so the low byte goes first: 20 is written as the bytes 14
// 00 in hex.
void Le16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, and each half is low byte first: 0x00012345 comes out as 45 23 01 00.
void Le32(std::string& s, uint32_t v) {
  Le16(s, v & 0xFFFF);
  Le16(s, v >> 16);
}
// One-entry ZIP archive (local header and data), stored (0) or deflated (8).
std::string Zip(const std::string& in, unsigned metodo) {
  // A ZIP entry carries bare deflate data, hence the negative window. A zlib or gzip wrapper here
  // would not be a valid method 8 entry.
  std::string dados = metodo == 0 ? in : Deflar(in, -MAX_WBITS);
  // The signature holds no zero byte, so building the string from a plain literal keeps its four
  // bytes. The header's zero bytes have to be appended by Le16 and Le32, because a literal would
  // end at the first of them.
  std::string s = "PK\x03\x04";
  // The fields from here on follow the fixed order of a ZIP local header: version needed, flags,
  // method, time, date, CRC, sizes, name length, extra length. Zero flags mean that the CRC and
  // the sizes stand in this header and not after the data.
  Le16(s, 20);
  Le16(s, 0);
  Le16(s, metodo);
  Le16(s, 0);
  Le16(s, 0);
  // The checksum covers the unpacked bytes, also when the entry is deflated, so it is taken from
  // in and not from dados.
  Le32(s, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size()))));
  // Packed size first, then unpacked size. For a stored entry both are the same number.
  Le32(s, static_cast<uint32_t>(dados.size()));
  Le32(s, static_cast<uint32_t>(in.size()));
  std::string nome = "doc.xml";
  // The name length tells a reader where the data starts: 30 header bytes plus the 7 of "doc.xml"
  // plus no extra field put it at offset 37.
  Le16(s, static_cast<unsigned>(nome.size()));
  Le16(s, 0);
  // No central directory follows, so the entry can be found only through its local header at the
  // start of the bytes.
  return s + nome + dados;
}
std::string B64(const std::string& bytes) { return crypto::Base64Encode(bytes); }

// ---- documents ----

const std::string K1 = "35260311222333000181550010000000011000000010";
const std::string K2 = "35260399888777000161550010000000021000000025";
const std::string KC = "35260311222333000181570010000000031000000036";  // CT-e
const std::string KM = "35260311222333000181580010000000041000000041";  // MDF-e
// The leading blank is part of the value, so that it can be put straight after an element name.
const std::string NS = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// The sender is given by a CPF and no CNPJ, which makes the reader take its second choice for
// CNPJCPF. cSit goes in as given: "3" reads as cancelled, and "9" is used to provoke a reading
// error. chave is not checked either, so a test can pass a key that looks like a path.
std::string ResNFe(const std::string& chave, const std::string& cSit = "3") {
  return "<resNFe" + NS + " versao=\"1.01\"><chNFe>" + chave +
         "</chNFe><CPF>12345678909</CPF><xNome>FORNECEDOR TESTE</xNome><IE>110042490114</IE>"
         "<dhEmi>2026-03-10T10:00:00-03:00</dhEmi><tpNF>0</tpNF><vNF>150.25</vNF><digVal>AAAA</digVal>"
         "<dhRecbto>2026-03-10T10:00:05-03:00</dhRecbto><nProt>135260000000009</nProt><cSitNFe>" +
         cSit + "</cSitNFe></resNFe>";
}

// The key appears only in the Id, behind the "NFe" prefix, so the reader has to cut it from there.
// ide lets a caller choose dhEmi, the older dEmi, or no date at all. cStat comes from the protocol
// and decides the situation: 101 reads as cancelled and 110 as denied.
std::string ProcNFe(const std::string& chave, const std::string& ide, const std::string& cStat) {
  return "<nfeProc" + NS + " versao=\"4.00\"><NFe><infNFe Id=\"NFe" + chave + "\" versao=\"4.00\"><ide>" + ide +
         "</ide><emit><CNPJ>99888777000161</CNPJ><xNome>FORNECEDOR</xNome><IE>110042490114</IE></emit><total>"
         "<ICMSTot><vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
         "<digVal>BBBB</digVal><dhRecbto>2026-03-11T09:00:09-03:00</dhRecbto><nProt>135260000000010</nProt>"
         "<cStat>" + cStat + "</cStat></infProt></protNFe></nfeProc>";
}

// The type, key and sequence number are separate elements here, and the file name is built from
// them: 210210, the key, then sequence 1 written as "01".
std::string ResEvento(const std::string& chave) {
  return "<resEvento" + NS + " versao=\"1.01\"><cOrgao>91</cOrgao><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-03-12T08:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
         "<dhRecbto>2026-03-12T08:00:01-03:00</dhRecbto><nProt>191260000000001</nProt></resEvento>";
}

// The Id is "ID", the type, the key and a two-digit sequence, and the file name comes from it. The
// text also carries cOrgao, cOrgaoAutor and emailDest, so that a test can show that the reader
// leaves those fields at their defaults. A modal of "07" makes the reading fail.
std::string ProcEvento610600(const std::string& chave, const std::string& modal = "01") {
  return "<procEventoNFe" + NS + " versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID610600" + chave +
         "01\"><cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-02-20T14:00:00-03:00</dhEvento><tpEvento>610600</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>CT-e Autorizado</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>5</tpAutor>"
         "<verAplic>SP_CTE_1</verAplic><CTe><chCTe>" + KC + "</chCTe><modal>" + modal +
         "</modal><dhEmi>2026-02-19T10:00:00-03:00</dhEmi><nProt>135260000000077</nProt>"
         "<dhRecbto>2026-02-19T10:00:03-03:00</dhRecbto></CTe><emit><CNPJ>55666777000188</CNPJ>"
         "<IE>123456789</IE><xNome>TRANSPORTADORA</xNome></emit></detEvento></infEvento></evento>"
         "<retEvento versao=\"1.00\"><infEvento Id=\"ID891260000000099\"><tpAmb>2</tpAmb>"
         "<verAplic>AN_1.0</verAplic><cOrgao>91</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
         "<chNFe>" + chave + "</chNFe><tpEvento>610600</tpEvento><xEvento>CT-e Autorizado</xEvento>"
         "<nSeqEvento>1</nSeqEvento><CNPJDest>99888777000161</CNPJDest><emailDest>a@b.com</emailDest>"
         "<dhRegEvento>2026-02-20T14:00:02-03:00</dhRegEvento><nProt>891260000000099</nProt>"
         "</infEvento></retEvento></procEventoNFe>";
}

struct Doc {
  // schema goes into the attribute as it stands and does not have to agree with the root element
  // of xml; several tests rely on that.
  std::string schema, xml;
  // A plain function pointer is enough for Gzip, Zlib and lambdas that capture nothing. Zip takes
  // a method as well, so it has to be wrapped in such a lambda.
  std::string (*empacotar)(const std::string&) = Gzip;
  std::string bruto = {};  // when set: the docZip text as it stands
};

// Builds a whole answer with one docZip for each entry, in the given order. The NSU is the
// position counted from 1, so the fourth document has 000000000000004, the number error messages
// are checked against. tpAmb is inserted unchecked, to allow a value the reader refuses.
std::string Resposta(const std::vector<Doc>& docs, const std::string& tpAmb = "2") {
  std::string s = "<retDistDFeInt" + NS + " versao=\"1.01\"><tpAmb>" + tpAmb +
                  "</tpAmb><verAplic>AN_1.7</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)"
                  "</xMotivo><dhResp>2026-03-12T10:00:00-03:00</dhResp><ultNSU>000000000000009</ultNSU>"
                  "<maxNSU>000000000000012</maxNSU><loteDistDFeInt>";
  int nsu = 0;
  for (const auto& d : docs) {
    // Fifteen digits and the closing zero fill the 16 bytes exactly.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%015d", ++nsu);
    // With bruto set, neither xml nor empacotar is used, which is how text that is not Base64 gets
    // into an answer.
    s += "<docZip NSU=\"" + std::string(buf) + "\" schema=\"" + d.schema + "\">" +
         (d.bruto.empty() ? B64(d.empacotar(d.xml)) : d.bruto) + "</docZip>";
  }
  return s + "</loteDistDFeInt></retDistDFeInt>";
}

// Time parts left out are zero, so a date alone means midnight. That is also what a date-only dEmi
// is expected to read as.
TDateTime DH(int a, int m, int d, int h = 0, int n = 0, int s = 0) { return EncodeDateTime(a, m, d, h, n, s); }

// Gives each test a folder of its own, with the program root moved below it and downloads sent to
// base_/down, split by month. The tests compare exact sets of files there, so nothing else may
// write into base_.
class Distribuicao : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = quinvo::test_output::Folder() /
            ("ret_dist_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run would break the checks that nothing was written, so the folder
    // is emptied before it is made again.
    fs::remove_all(base_);
    fs::create_directories(base_);
    paths::SetRoot(base_ / "root");
    arq_.DownloadDFe.PathDownload = (base_ / "down").string();
    // Adds a year and month level under the download folder, such as 202603. The tests read it
    // back to learn which date the reader chose for a document.
    arq_.SetSepararPorMes(true);
  }
  // The root is shared by the whole process; without this, later tests would go on using the
  // folder of this one.
  void TearDown() override { paths::ResetRoot(); }

  // Lists files relative to dir. A missing folder gives an empty set, so "nothing written" holds
  // whether or not the folder was created, and empty subfolders do not count. generic_string keeps
  // forward slashes on each platform, so the expected names need only one spelling.
  std::set<std::string> Arquivos(const fs::path& dir) {
    std::set<std::string> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
    return out;
  }

  fs::path base_;
  TConfiguracoes conf_;
  // Refers into conf_, so conf_ must stay declared first: members are initialised in the order of
  // their declaration.
  TArquivosConf& arq_ = conf_.Arquivos();
};

// ---- schema attribute and unpacking ----

TEST_F(Distribuicao, SchemaAttributeWithVersionAndEveryPacking) {
  // The names cover the forms the reader accepts: with "_v4.00.xsd", with "_1.01.xsd" and no "v",
  // and bare with the "sch" prefix already there. "procNFe_v4.00.xsd", for instance, has to give
  // schprocNFe.
  struct Caso {
    std::string schema;
    TSchemaDFe esperado;
    std::string (*empacotar)(const std::string&);
  } casos[] = {
      {"resNFe_v1.01.xsd", schresNFe, Gzip},
      {"procNFe_v4.00.xsd", schprocNFe, Zlib},
      {"resEvento_1.01.xsd", schresEvento, [](const std::string& s) { return Zip(s, 0); }},
      {"procEventoNFe_v1.00.xsd", schprocEventoNFe, [](const std::string& s) { return Zip(s, 8); }},
      {"procCTeOS_v4.00.xsd", schprocCTeOS, Gzip},
      {"procGTVe_v4.00.xsd", schprocGTVe, Gzip},
      {"schprocMDFe", schprocMDFe, Gzip},
  };
  // The cases, docs and docZip run in parallel: entry i of one belongs to entry i of the others,
  // and the loop below depends on it.
  std::vector<Doc> docs;
  // A root the reader does not know fills nothing but still names the item.
  for (const auto& c : casos) docs.push_back({c.schema, "<outro><chNFe>" + K1 + "</chNFe></outro>", c.empacotar});
  TRetDistDFeInt r(&arq_, "NFe");
  r.XmlRetorno = Resposta(docs);
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].schema);
    const auto& it = r.docZip[static_cast<int>(i)];
    EXPECT_EQ(it.schema, casos[i].esperado);
    // InfZip keeps the Base64 text even when the root is unknown and XML stays empty, so the
    // content can still be recovered from it.
    EXPECT_EQ(DescompactarDocZip(it.InfZip), docs[i].xml);
    EXPECT_TRUE(it.XML.empty());
    EXPECT_TRUE(it.resDFe.chDFe.empty());
  }
  EXPECT_EQ(r.docZip[0].NSU, "000000000000001");
  EXPECT_EQ(r.versao, "1.01");
  EXPECT_EQ(r.tpAmb, taHomologacao);
  EXPECT_EQ(r.cStat, 138);
  EXPECT_EQ(r.dhResp, DH(2026, 3, 12, 10));
  EXPECT_EQ(r.XML, r.XmlRetorno);
  // The index equals the number of documents, the first one out of range.
  EXPECT_THROW(r.docZip.GetItem(static_cast<int>(std::size(casos))), std::out_of_range);
}

TEST_F(Distribuicao, UnpackingRefusesBrokenAndOversizedStreams) {
  std::string doc = ResNFe(K1);
  std::string gz = Gzip(doc);
  // Half a gzip stream has a good header but no end, so a reader that took whatever came out as
  // the document would fail here.
  EXPECT_THROW(DescompactarDocZip(B64(gz.substr(0, gz.size() / 2))), EFiscDistribuicaoException);  // truncated
  EXPECT_THROW(DescompactarDocZip(B64("<resNFe/>")), EFiscDistribuicaoException);                     // not packed
  EXPECT_THROW(DescompactarDocZip("%%%não é base64%%%"), EFiscDistribuicaoException);
  // One byte over the cap: 64 MiB is 67108864 bytes and this text has 67108865. The blanks pack
  // very small, so the size of the input gives no warning of the result.
  std::string grande((64u << 20) + 1, ' ');
  // Written out as a try block because the wording of the message is checked too, not only the
  // exception type.
  try {
    DescompactarDocZip(B64(Gzip(grande)));
    ADD_FAILURE();
  } catch (const EFiscDistribuicaoException& e) {
    EXPECT_STREQ(e.what(), "Documento descompactado grande demais");
  }
  // A stored ZIP entry claiming more bytes than the archive holds.
  std::string zip = Zip(doc, 0);
  EXPECT_THROW(DescompactarDocZip(B64(zip.substr(0, zip.size() - 10))), EFiscDistribuicaoException);
  // Line breaks inside the Base64 text are allowed.
  std::string b = B64(gz);
  // The break falls after 10 characters, inside a Base64 group of four, so decoding line by line
  // would not be enough.
  EXPECT_EQ(DescompactarDocZip(b.substr(0, 10) + "\r\n" + b.substr(10)), doc);
}

TEST_F(Distribuicao, UnpackingStopsAtTheGivenLimit) {
  // 32 MiB of blanks: every packing stops at a limit of 1 MiB, at most 1 MiB kept.
  const std::string grande(32u << 20, ' ');
  struct Caso {
    const char* nome;
    std::string b64;
  } casos[] = {{"gzip", B64(Gzip(grande))}, {"zlib", B64(Zlib(grande))}, {"zip deflated", B64(Zip(grande, 8))},
               {"zip stored", B64(Zip(std::string((1u << 20) + 1, ' '), 0))}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The narrower exception type matters: it tells a document over the limit from a stream that
    // cannot be read, which raises only the base type or another error.
    EXPECT_THROW(DescompactarDocZip(c.b64, 1u << 20), EUnpackedTooLarge);
  }
  // The limit itself is allowed: a text of exactly 1048576 bytes is returned whole.
  EXPECT_EQ(DescompactarDocZip(B64(Gzip(std::string(1u << 20, ' '))), 1u << 20).size(), 1u << 20);
  // A limit over the document's own cap does not lift it.
  EXPECT_THROW(DescompactarDocZip(B64(Gzip(std::string((64u << 20) + 1, ' '))), size_t{1} << 30), EUnpackedTooLarge);
  EXPECT_EQ(kDefaultMaxUnpackedBytes, size_t{256} << 20);
}

TEST_F(Distribuicao, StoredAnswerOverItsCapOrWithoutKeysWritesNothing) {
  fs::path entrada = base_ / "resposta.xml";
  fs::path down = arq_.DownloadDFe.PathDownload;
  // The filler is an XML comment after the root element, so it adds size without changing what is
  // read. Each document has a little over 300000 bytes: three stay under the cap of 1048576, and
  // the fourth takes the total past 1200000, which is why the expected message names NSU 4.
  auto grande = [](const std::string& chave) { return ResNFe(chave) + "<!--" + std::string(300000, 'x') + "-->"; };
  std::string semId = ProcEvento610600(K2);
  // The 4 steps over the characters Id=" so that id points at the first character of the value.
  // The replacement then runs up to the closing quote.
  const size_t id = semId.find("Id=\"ID610600") + 4;
  semId.replace(id, semId.find('"', id) - id, "ID");  // Id="ID"
  struct Caso {
    const char* nome;
    std::vector<Doc> docs;
    std::string mensagem;
  } casos[] = {
      {"over the cap",
       {{"resNFe_v1.01.xsd", grande(K1)}, {"resNFe_v1.01.xsd", grande(K2)}, {"resNFe_v1.01.xsd", grande(K1)},
        {"resNFe_v1.01.xsd", grande(K2)}},
       "Documentos descompactados da resposta passam do limite de 1048576 bytes (NSU 000000000000004)"},
      {"event without Id", {{"resNFe_v1.01.xsd", ResNFe(K1)}, {"procEventoNFe_v1.00.xsd", semId}},
       "Documento distribuído sem chave ou Id (NSU 000000000000002): -procEventoNFe.xml"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::ofstream(entrada, std::ios::binary) << Resposta(c.docs);
    TRetDistDFeInt r(&arq_, "NFe");
    // The cap covers the sum of the answer's documents. The second case stays far below it, so its
    // error can come only from the missing Id.
    r.MaxUnpackedBytes = 1u << 20;
    try {
      r.LerXMLFromFile(entrada.string(), "NFe");
      ADD_FAILURE() << "no error";
    } catch (const EFiscDistribuicaoException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
    // In the second case the first document is sound and could have been filed. The folder is
    // empty all the same, because the names are checked before the first write.
    EXPECT_TRUE(Arquivos(down).empty());
  }
}

// ---- NF-e family ----

TEST_F(Distribuicao, NFeSummaryProcessedDocumentAndEventSummary) {
  // Four kinds of document in one answer: a summary, a processed document with dhEmi, one with
  // only dEmi, and an event summary. Each must fill its own part of the item and get its own file
  // name ending.
  TRetDistDFeInt r(&arq_, "NFe");
  r.XmlRetorno = Resposta({{"resNFe_v1.01.xsd", ResNFe(K1, "3")},
                           {"procNFe_v4.00.xsd", ProcNFe(K2, "<dhEmi>2026-03-11T09:00:00-03:00</dhEmi><tpNF>1</tpNF>",
                                                         "110")},
                           {"procNFe_v4.00.xsd", ProcNFe(K1, "<dEmi>2025-12-01</dEmi>", "101")},
                           {"resEvento_v1.01.xsd", ResEvento(K1)}});
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 4u);

  const auto& res = r.docZip[0];
  EXPECT_EQ(res.resDFe.chDFe, K1);
  EXPECT_EQ(res.resDFe.CNPJCPF, "12345678909");  // CPF when there is no CNPJ
  EXPECT_EQ(res.resDFe.tpNF, tnEntrada);
  // Raw counts ten-thousandths, so 150.25 is 1502500. Comparing the whole number avoids rounding.
  EXPECT_EQ(res.resDFe.vNF.Raw(), 1502500);
  EXPECT_EQ(res.resDFe.cSitDFe, snCancelado);
  EXPECT_EQ(res.resDFe.dhEmi, DH(2026, 3, 10, 10));
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the declaration followed by the root.
  EXPECT_EQ(res.XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe", 0), 0u);
  EXPECT_EQ(res.Arquivo, K1 + "-resNFe.xml");
  // Compared as paths rather than strings, so the kind of separator in NomeArq does not matter.
  EXPECT_EQ(fs::path(res.NomeArq), fs::path(arq_.DownloadDFe.PathDownload) / "202603" / res.Arquivo);

  const auto& proc = r.docZip[1];
  EXPECT_EQ(proc.resDFe.chDFe, K2);  // "NFe" prefix of the Id removed
  EXPECT_EQ(proc.resDFe.cSitDFe, snDenegado);
  EXPECT_EQ(proc.resDFe.tpNF, tnSaida);
  EXPECT_EQ(proc.resDFe.CNPJCPF, "99888777000161");
  EXPECT_EQ(proc.resDFe.vNF.Raw(), 999000);
  EXPECT_EQ(proc.resDFe.nProt, "135260000000010");
  EXPECT_EQ(proc.resDFe.digVal, "BBBB");
  EXPECT_EQ(proc.Arquivo, K2 + "-nfe.xml");

  const auto& antiga = r.docZip[2];  // only dEmi: the issue date comes from it, and so does the folder
  EXPECT_EQ(antiga.resDFe.dhEmi, DH(2025, 12, 1));
  EXPECT_EQ(antiga.resDFe.cSitDFe, snCancelado);
  EXPECT_EQ(fs::path(antiga.Pasta).filename(), "202512");

  const auto& ev = r.docZip[3];
  EXPECT_EQ(ev.resEvento.tpEvento, teManifDestCiencia);
  EXPECT_EQ(ev.resEvento.cOrgao, 91);
  EXPECT_EQ(ev.resEvento.nSeqEvento, 1);
  EXPECT_EQ(ev.resEvento.CNPJCPF, "11222333000181");
  // The sequence number is padded to two digits in the name: 1 becomes "01".
  EXPECT_EQ(ev.Arquivo, "210210" + K1 + "01-resEventoNFe.xml");
  EXPECT_EQ(fs::path(ev.Pasta).filename(), "202603");
}

TEST_F(Distribuicao, NFeProcessedEvent610600FillsCTeAndEmitOfTheDetail) {
  TRetDistDFeInt r(&arq_, "NFe");
  r.XmlRetorno = Resposta({{"procEventoNFe_v1.00.xsd", ProcEvento610600(K1)}});
  ASSERT_TRUE(r.LerXml());
  const TprocEvento& p = r.docZip[0].procEvento;
  EXPECT_EQ(p.Id, "ID610600" + K1 + "01");
  EXPECT_EQ(p.tpEvento, teRegistroCTe);
  EXPECT_EQ(p.chDFe, K1);
  EXPECT_EQ(p.CNPJ, "11222333000181");
  EXPECT_EQ(p.cOrgao, 0);  // the event's authority is not kept; its result's is
  EXPECT_EQ(p.verEvento, "1.00");
  EXPECT_EQ(p.dhEvento, DH(2026, 2, 20, 14));
  EXPECT_EQ(p.detEvento.versao, "1.00");
  EXPECT_EQ(p.detEvento.descEvento, "CT-e Autorizado");
  EXPECT_EQ(p.detEvento.tpAutor, 5);
  EXPECT_EQ(p.detEvento.verAplic, "SP_CTE_1");
  EXPECT_EQ(p.detEvento.CTe.chCTe, KC);
  // From the code "01" in the detail; the CT-e data comes from inside detEvento and not from the
  // event's own key.
  EXPECT_EQ(p.detEvento.CTe.modal, mdRodoviario);
  EXPECT_EQ(p.detEvento.CTe.nProt, "135260000000077");
  EXPECT_EQ(p.detEvento.CTe.dhEmi, DH(2026, 2, 19, 10));
  EXPECT_EQ(p.detEvento.CTe.dhRecbto, DH(2026, 2, 19, 10, 0, 3));
  EXPECT_EQ(p.detEvento.emit.CNPJ, "55666777000188");
  EXPECT_EQ(p.detEvento.emit.IE, "123456789");
  EXPECT_EQ(p.detEvento.emit.xNome, "TRANSPORTADORA");
  const auto& ret = p.RetinfEvento;
  EXPECT_EQ(ret.Id, "ID891260000000099");
  EXPECT_EQ(ret.cStat, 135);
  EXPECT_EQ(ret.cOrgao, 91);
  EXPECT_EQ(ret.tpEvento, teRegistroCTe);
  EXPECT_EQ(ret.chDFe, K1);
  EXPECT_EQ(ret.CNPJDest, "99888777000161");
  // The result keeps its identification, status, recipient and protocol;
  // the e-mail and the author's authority are not among them.
  EXPECT_EQ(ret.emailDest, "");
  EXPECT_EQ(ret.cOrgaoAutor, 0);
  EXPECT_EQ(ret.dhRegEvento, DH(2026, 2, 20, 14, 0, 2));
  EXPECT_EQ(ret.nProt, "891260000000099");
  // The name is the event's Id without its leading "ID", with the ending added.
  EXPECT_EQ(r.docZip[0].Arquivo, "610600" + K1 + "01-procEventoNFe.xml");
  EXPECT_EQ(fs::path(r.docZip[0].Pasta).filename(), "202602");  // the event's date
}

TEST_F(Distribuicao, NFeExportAverbationEventListsEveryItem) {
  // n fills both nItem and nItemDue, so the second entry must show 2 in both.
  auto item = [](const std::string& n, const std::string& q) {
    return "<itensAverbados><dhEmbarque>2026-02-01T10:00:00-03:00</dhEmbarque><dhAverbacao>2026-02-02T11:00:00-03:00"
           "</dhAverbacao><nDue>26BR0000001234</nDue><nItem>" + n + "</nItem><nItemDue>" + n +
           "</nItemDue><qItem>" + q + "</qItem><motAlteracao>1</motAlteracao></itensAverbados>";
  };
  // The itensAverbados elements stand directly under detEvento, one for each item with no list
  // element around them, so the reader has to gather the repeated ones itself. There is no
  // retEvento either, which leaves RetinfEvento at its defaults.
  std::string x = "<procEventoNFe" + NS + " versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID790700" + K1 +
                  "01\"><cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + K1 +
                  "</chNFe><dhEvento>2026-02-03T09:00:00-03:00</dhEvento><tpEvento>790700</tpEvento>"
                  "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                  "<descEvento>Averbacao para Exportacao</descEvento><tpAutor>5</tpAutor>" +
                  item("1", "10.5000") + item("2", "3.2500") + "</detEvento></infEvento></evento></procEventoNFe>";
  TRetDistDFeInt r(&arq_, "NFe");
  r.XmlRetorno = Resposta({{"procEventoNFe_v1.00.xsd", x}});
  ASSERT_TRUE(r.LerXml());
  const TprocEvento& p = r.docZip[0].procEvento;
  EXPECT_EQ(p.tpEvento, teAverbacaoExportacao);
  // Reached again through docZip because p is const and GetItem is a non-const method.
  auto& itens = r.docZip.GetItem(0).procEvento.detEvento.itensAverbados;
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens.GetItem(0).dhEmbarque, DH(2026, 2, 1, 10));
  EXPECT_EQ(itens.GetItem(0).dhAverbacao, DH(2026, 2, 2, 11));
  EXPECT_EQ(itens.GetItem(0).nDue, "26BR0000001234");
  EXPECT_DOUBLE_EQ(itens.GetItem(0).qItem, 10.5);
  EXPECT_EQ(itens.GetItem(1).nItem, 2);
  EXPECT_EQ(itens.GetItem(1).nItemDue, 2);
  EXPECT_EQ(itens.GetItem(1).motAlteracao, 1);
  EXPECT_THROW(itens.GetItem(2), std::out_of_range);
  EXPECT_TRUE(p.detEvento.CTe.chCTe.empty());
  EXPECT_EQ(p.RetinfEvento.cStat, 0);  // no retEvento in this one
}

// ---- CT-e and MDF-e families ----

class DistribuicaoFamilias : public Distribuicao {
 protected:
  // Runs once, before the first test of this class. Without a converter for "CTe" the event type
  // 110111 could not be expected to read as teCancelamento in the CT-e test.
  static void SetUpTestSuite() {
    // The CT-e family's converter belongs to the CT-e component; a small one stands in here.
    RegistrarStrToTpEventoDFe(
        [](bool& ok, std::string_view s) {
          // ok reports whether the code is known. An unknown one gives false together with
          // teNaoMapeado, so the caller can tell the two results apart.
          ok = s == "110111" || s == "610110";
          return s == "110111" ? teCancelamento : s == "610110" ? tePrestDesacordo : teNaoMapeado;
        },
        "CTe");
  }
};

const std::string NSC = " xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// raiz and doc change the outer elements, while infCte and protCTe stay the same for the four
// kinds of CT-e document. An empty ide gives a document with no issue date.
std::string ProcCTe(const std::string& raiz, const std::string& doc, const std::string& ide) {
  return "<" + raiz + NSC + " versao=\"4.00\"><" + doc + " versao=\"4.00\"><infCte Id=\"CTe" + KC +
         "\" versao=\"4.00\"><ide>" + ide +
         "</ide><emit><CNPJ>11222333000181</CNPJ><IE>110042490114</IE><xNome>TRANSPORTES</xNome></emit>"
         "<vPrest><vTPrest>1234.56</vTPrest><vRec>1234.56</vRec></vPrest></infCte></" + doc +
         "><protCTe versao=\"4.00\"><infProt><digVal>CCCC</digVal><dhRecbto>2026-04-02T08:00:00-03:00</dhRecbto>"
         "<nProt>135260000000123</nProt><cStat>100</cStat></infProt></protCTe></" + raiz + ">";
}

TEST_F(DistribuicaoFamilias, CTeProcessedDocumentsAndEvent) {
  // This differs from the NF-e event in more than its element names: the sequence in the Id has
  // three digits, descEvento sits one level deeper, and the infEvento of the result has no Id.
  std::string evento =
      "<procEventoCTe" + NSC + " versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID110111" + KC +
      "001\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" + KC +
      "</chCTe><dhEvento>2026-04-03T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>Cancelamento</descEvento></evCancCTe></detEvento>"
      "</infEvento></eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
      "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chCTe>" + KC +
      "</chCTe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135260000000124</nProt>"
      "</infEvento></retEventoCTe></procEventoCTe>";
  TRetDistDFeInt r(&arq_, "CTe");
  r.XmlRetorno = Resposta({{"procCTe_v4.00.xsd", ProcCTe("cteProc", "CTe", "<dhEmi>2026-04-01T10:00:00-03:00</dhEmi>")},
                           {"procCTeOS_v4.00.xsd", ProcCTe("cteOSProc", "CTeOS", "<dEmi>2026-01-15</dEmi>")},
                           {"procCTeSimp_v4.00.xsd", ProcCTe("cteSimpProc", "CTeSimp", "")},
                           {"procGTVe_v4.00.xsd", ProcCTe("GTVeProc", "GTVe", "")},
                           {"procEventoCTe_v4.00.xsd", evento}});
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 5u);
  // Entries 0 to 3 are the processed documents and share the same expectations; entry 4 is the
  // event and is checked on its own below.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& it = r.docZip[i];
    EXPECT_EQ(it.resDFe.chDFe, KC);
    // 1234.56 in ten-thousandths; for a CT-e, vNF holds the value of the service taken from
    // vPrest.
    EXPECT_EQ(it.resDFe.vNF.Raw(), 12345600);
    EXPECT_EQ(it.resDFe.cSitDFe, snAutorizado);
    EXPECT_EQ(it.resDFe.nProt, "135260000000123");
    EXPECT_EQ(it.resDFe.xNome, "TRANSPORTES");
    EXPECT_EQ(it.Arquivo, KC + "-cte.xml");
    // The third and fourth documents carry no issue date and still have to get a folder. Which one
    // they get is not checked here.
    EXPECT_FALSE(it.Pasta.empty());
  }
  EXPECT_EQ(r.docZip[0].resDFe.dhEmi, DH(2026, 4, 1, 10));
  EXPECT_EQ(r.docZip[1].resDFe.dhEmi, DH(2026, 1, 15));
  // The folder follows dEmi in January, although the protocol is dated April.
  EXPECT_EQ(fs::path(r.docZip[1].Pasta).filename(), "202601");

  const auto& ev = r.docZip[4];
  EXPECT_FALSE(ev.XML.empty());
  EXPECT_EQ(ev.procEvento.chDFe, KC);
  EXPECT_EQ(ev.procEvento.tpAmb, taProducao);
  EXPECT_EQ(ev.procEvento.tpEvento, teCancelamento);  // through the CT-e family's converter
  EXPECT_EQ(ev.procEvento.RetinfEvento.cStat, 135);
  EXPECT_EQ(ev.procEvento.RetinfEvento.chDFe, KC);
  EXPECT_EQ(ev.procEvento.RetinfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(ev.procEvento.RetinfEvento.nProt, "135260000000124");
  // The three-digit sequence survives because the name is taken from the Id and not put together
  // again from the separate fields.
  EXPECT_EQ(ev.Arquivo, "110111" + KC + "001-procEventoCTe.xml");
  EXPECT_FALSE(ev.Pasta.empty());
}

TEST_F(DistribuicaoFamilias, MDFeProcessedDocumentAndFamilyOfTheElementNames) {
  const std::string NSM = " xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";
  // The protocol has neither digVal nor dhRecbto, and the document has no value. Missing elements
  // like these must not stop the reading.
  std::string proc = "<mdfeProc" + NSM + " versao=\"3.00\"><MDFe><infMDFe Id=\"MDFe" + KM +
                     "\" versao=\"3.00\"><ide><dhEmi>2026-05-05T07:00:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181"
                     "</CNPJ><IE>110042490114</IE><xNome>EMITENTE</xNome></emit></infMDFe></MDFe><protMDFe versao="
                     "\"3.00\"><infProt><nProt>935260000000001</nProt><cStat>132</cStat></infProt></protMDFe></mdfeProc>";
  TRetDistDFeInt r(&arq_, "MDFe");
  // An NF-e processed document means nothing to the MDF-e family.
  r.XmlRetorno = Resposta({{"procMDFe_v3.00.xsd", proc}, {"procNFe_v4.00.xsd", ProcNFe(K1, "", "100")}});
  ASSERT_TRUE(r.LerXml());
  const auto& it = r.docZip[0];
  EXPECT_EQ(it.resDFe.chDFe, KM);
  // From cStat 132 in the protocol, which reads as closed.
  EXPECT_EQ(it.resDFe.cSitDFe, snEncerrado);
  EXPECT_EQ(it.resDFe.nProt, "935260000000001");
  EXPECT_EQ(it.Arquivo, KM + "-mdfe.xml");
  EXPECT_EQ(fs::path(it.Pasta).filename(), "202605");
  // The item stays in the list even though its root is not read for this family; only its contents
  // remain empty.
  EXPECT_TRUE(r.docZip[1].XML.empty());
  EXPECT_TRUE(r.docZip[1].resDFe.chDFe.empty());
}

// ---- answers without documents and errors ----

TEST_F(Distribuicao, NothingFoundKeepsTheNSUsAndEmptiesTheList) {
  TRetDistDFeInt r(&arq_, "NFe");
  EXPECT_FALSE(r.LerXml());  // empty input
  // Fills the list first, so that the next reading with the same object can show that it is
  // cleared.
  r.XmlRetorno = Resposta({{"resNFe_v1.01.xsd", ResNFe(K1)}});
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 1u);
  // The loteDistDFeInt element is missing altogether, not just empty, and the reading still counts
  // as successful.
  r.XmlRetorno = "<retDistDFeInt" + NS + " versao=\"1.01\"><tpAmb>1</tpAmb><verAplic>AN</verAplic><cStat>137</cStat>"
                 "<xMotivo>Nenhum documento localizado</xMotivo><dhResp>2026-03-12T10:00:00-03:00</dhResp>"
                 "<ultNSU>000000000000042</ultNSU><maxNSU>000000000000042</maxNSU></retDistDFeInt>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 137);
  EXPECT_EQ(r.ultNSU, "000000000000042");
  EXPECT_EQ(r.maxNSU, "000000000000042");
  EXPECT_TRUE(r.docZip.empty());  // nothing of the earlier answer is left
}

TEST_F(Distribuicao, ReadingErrorsRaiseAndKeepTheEarlierDocuments) {
  struct Caso {
    const char* nome;
    std::vector<Doc> docs;
    std::string tpAmb;
    std::string mensagem;  // empty: any message
  };
  // The sound document comes first in each case and the bad one second, so exactly one item must
  // remain after the error.
  Doc bom{"resNFe_v1.01.xsd", ResNFe(K1)};
  Caso casos[] = {
      {"schema", {bom, {"resXYZ_v1.00.xsd", ResNFe(K2)}}, "2", "\"schresXYZ\" não é um valor TSchemaDFe válido."},
      {"base64", {bom, {"resNFe_v1.01.xsd", "", Gzip, "@@@@"}}, "2", "Conteúdo Base64 inválido no docZip"},
      {"stream", {bom, {"resNFe_v1.01.xsd", ResNFe(K2), [](const std::string& s) { return s; }}}, "2",
       "Falha ao descompactar o documento"},
      {"modal", {bom, {"procEventoNFe_v1.00.xsd", ProcEvento610600(K2, "07")}}, "2", ""},
      {"cSitNFe", {bom, {"resNFe_v1.01.xsd", ResNFe(K2, "9")}}, "2", ""},
      {"tpAmb do evento", {bom, {"procEventoNFe_v1.00.xsd", [] {
                                   // The 8 characters are those of <tpAmb>2. find stops at the
                                   // first match, which is the event's own tpAmb; the one in
                                   // retEvento stays valid.
                                   std::string x = ProcEvento610600(K2);
                                   return x.replace(x.find("<tpAmb>2"), 8, "<tpAmb>3");
                                 }()}},
       "2", ""},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetDistDFeInt r(&arq_, "NFe");
    r.XmlRetorno = Resposta(c.docs, c.tpAmb);
    try {
      r.LerXml();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      if (!c.mensagem.empty()) {
        EXPECT_EQ(std::string(e.what()), c.mensagem);
      }
    }
    // The failing document must not stay behind half filled: it is absent from the list, not
    // present and empty.
    ASSERT_EQ(r.docZip.size(), 1u);
    EXPECT_EQ(r.docZip[0].resDFe.chDFe, K1);
    // The earlier document already has its name, so naming cannot be left until the whole answer
    // has been read.
    EXPECT_EQ(r.docZip[0].Arquivo, K1 + "-resNFe.xml");
  }
  TRetDistDFeInt r(&arq_, "NFe");
  // Both faults belong to the answer as a whole, one a tpAmb outside the accepted values and the
  // other XML that is cut short. The list therefore stays empty, even though the first text
  // contains a sound document.
  for (const std::string& ruim : {Resposta({bom}, "3"), std::string("<retDistDFeInt><tpAmb>1</tpAmb>")}) {
    r.XmlRetorno = ruim;
    EXPECT_ANY_THROW(r.LerXml());
    EXPECT_TRUE(r.docZip.empty());
  }
}

// ---- reading a stored answer ----

TEST_F(Distribuicao, ReadingAStoredAnswerWritesOnlyInsideTheFolder) {
  fs::path entrada = base_ / "resposta.xml";
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read. Binary mode keeps line ends as they are, which the comparison with XmlRetorno further
  // down needs.
  auto gravar = [&](const std::string& s) { std::ofstream(entrada, std::ios::binary) << s; };
  fs::path down = arq_.DownloadDFe.PathDownload;

  gravar(Resposta({{"resNFe_v1.01.xsd", ResNFe(K1)},
                   {"procNFe_v4.00.xsd", ProcNFe(K2, "<dhEmi>2026-03-11T09:00:00-03:00</dhEmi>", "100")},
                   {"resEvento_v1.01.xsd", ResEvento(K1)},
                   {"resNFe_v1.01.xsd", "<desconhecido/>"}}));
  // Built for "CTe" on purpose: the family given to LerXMLFromFile replaces it, and the NF-e
  // documents could not be read otherwise.
  TRetDistDFeInt r(&arq_, "CTe");
  ASSERT_TRUE(r.LerXMLFromFile(entrada.string(), "NFe"));
  EXPECT_EQ(r.Familia(), "NFe");
  ASSERT_EQ(r.docZip.size(), 4u);
  // Three files for four documents: the one with an unknown root has no XML and is not filed.
  EXPECT_EQ(Arquivos(down), (std::set<std::string>{"202603/" + K1 + "-resNFe.xml", "202603/" + K2 + "-nfe.xml",
                                                    "202603/210210" + K1 + "01-resEventoNFe.xml"}));
  std::ifstream f(down / "202603" / (K2 + "-nfe.xml"), std::ios::binary);
  std::string gravado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(gravado, r.docZip[1].XML);
  EXPECT_EQ(gravado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc", 0), 0u);

  // A key that would leave the folder: refused before any file is written.
  fs::remove_all(down);
  // Covers a climb to a parent folder, a slash, a backslash and a drive colon. Each bad key comes
  // after a good document, so an empty folder proves that the names are checked before any
  // writing.
  for (const std::string ruim : {"../../fora", "a/b", "x\\y", "c:z"}) {
    SCOPED_TRACE(ruim);
    gravar(Resposta({{"resNFe_v1.01.xsd", ResNFe(K1)}, {"resNFe_v1.01.xsd", ResNFe(ruim)}}));
    TRetDistDFeInt r2(&arq_, "NFe");
    EXPECT_THROW(r2.LerXMLFromFile(entrada.string(), "NFe"), EFiscDistribuicaoException);
    EXPECT_TRUE(Arquivos(down).empty());
  }
  // Looks at base_ rather than down, because a file could land beside it: from down/202603,
  // "../../fora" leads to base_ itself.
  EXPECT_EQ(Arquivos(base_), (std::set<std::string>{"resposta.xml"}));

  // Salvar off: read, nothing written.
  arq_.Salvar = false;
  gravar(Resposta({{"resNFe_v1.01.xsd", ResNFe(K1)}}));
  TRetDistDFeInt r3(&arq_, "NFe");
  ASSERT_TRUE(r3.LerXMLFromFile(entrada.string(), "NFe"));
  EXPECT_EQ(r3.docZip.size(), 1u);
  EXPECT_TRUE(Arquivos(down).empty());

  TRetDistDFeInt r4(&arq_, "NFe");
  // Only loads the text into XmlRetorno; docZip is not filled until LerXml is called.
  r4.CarregarArquivo(entrada.string());
  EXPECT_EQ(r4.XmlRetorno, Resposta({{"resNFe_v1.01.xsd", ResNFe(K1)}}));
  EXPECT_THROW(r4.CarregarArquivo((base_ / "nao-existe.xml").string()), EFiscDistribuicaoException);
}

// Without the owner's file settings the documents get no folder, only their
// names. (The NF-e service's own folders are tested with the service.)
TEST_F(Distribuicao, WithoutFileSettingsNoFolder) {
  std::string resp = Resposta({{"resNFe_v1.01.xsd", ResNFe(K1)}});
  // A null settings pointer is a valid argument. The folder is then empty, and NomeArq is the bare
  // file name with no delimiter in front.
  TRetDistDFeInt semArquivos(nullptr, "NFe");
  semArquivos.XmlRetorno = resp;
  ASSERT_TRUE(semArquivos.LerXml());
  EXPECT_TRUE(semArquivos.docZip[0].Pasta.empty());
  EXPECT_EQ(semArquivos.docZip[0].NomeArq, K1 + "-resNFe.xml");
}

}  // namespace
}  // namespace quinvo::nfe
