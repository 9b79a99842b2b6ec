/*
 * Checks the spreadsheet readers and the writer against each other and against crafted input.
 * Writer tests save a workbook and read it back, or look into its sheet part. Reader tests build
 * containers no writer here makes: .xlsx from a map of part names to XML, .xls from a Python
 * script whose bytes are then patched one field at a time. Refusals are checked by exception type
 * and, where the reason matters, by the Portuguese message. Files go to one shared output folder,
 * so names must stay distinct between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/office/spreadsheet.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::office {
namespace {

namespace fs = std::filesystem;

fs::path OutputDir() { return quinvo::test_output::Folder("office"); }

// Binary mode keeps every byte as stored, which the byte patches below rely on. A file that cannot
// be opened gives an empty string, not an error.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes by the view's length, so NUL bytes inside the text are kept, and truncates, so a case in
// a loop never sees the bytes of the one before.
void Spit(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An .xlsx container made of the given parts, for readers' cases a writer
// never produces.
fs::path MakeZip(const fs::path& file, const std::map<std::string, std::string>& parts) {
  fs::remove(file);
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(z, nullptr);
  for (const auto& [name, content] : parts) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // `parts` must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
  }
  // The archive is written here, not in the calls above, so a failure to write shows up in this
  // result.
  EXPECT_EQ(zip_close(z), 0);
  return file;
}

// The first sheet listed has relationship rId7 and the second rId1. A reader that took the lowest
// id, instead of following the order of the sheets, would open the wrong part.
const char* kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Primeira" sheetId="1" r:id="rId7"/><sheet name="Outra" sheetId="2" r:id="rId1"/></sheets></workbook>)";
// Targets come in both forms: first.xml as an absolute path from the container's root, the others
// relative to xl/. The string table is called strings.xml, so it is found only by following its
// relationship, not by the customary name.
const char* kRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/other.xml"/>)"
    R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/first.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// The rows go in unescaped, so a case can pass broken markup or invalid bytes on purpose.
std::string SheetXml(const std::string& rows) {
  return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
         rows + "</sheetData></worksheet>";
}

TEST(SpreadsheetWriter, RoundTripKeepsTextsAsTextsAndNumbersRegional) {
  fs::path file = OutputDir() / "round_trip.xlsx";
  SpreadsheetWriter w;
  w.Text(1, 1, "Nome");
  w.Text(1, 3, "=SUM(A1:A9)");  // a text, never a formula
  w.Text(2, 1, "JOSÉ DA SILVA & FILHOS <LTDA>");
  w.Text(2, 2, "000.123.456-78");
  w.Number(2, 3, 1234.5);
  // Fourteen digits must come back in full, without an exponent or a decimal part.
  w.Number(3, 3, 12345678901234.0);
  w.Text(3, 1, "primeiro");
  // Same cell as the line before: the later text must win, and the row count below stays 3.
  w.Text(3, 1, "substituído");
  w.Save(file);

  Sheet s = ReadSpreadsheet(file);
  EXPECT_EQ(s.RowCount(), 3u);
  EXPECT_EQ(s.Cell(1, 1), "Nome");
  EXPECT_EQ(s.Cell(1, 2), "");
  EXPECT_EQ(s.Cell(1, 3), "=SUM(A1:A9)");
  EXPECT_EQ(s.Cell(2, 1), "JOSÉ DA SILVA & FILHOS <LTDA>");
  EXPECT_EQ(s.Cell(2, 2), "000.123.456-78");
  EXPECT_EQ(s.Cell(2, 3), "1234,5");
  EXPECT_EQ(s.Cell(3, 3), "12345678901234");
  EXPECT_EQ(s.Cell(3, 1), "substituído");
  // Row 9 is beyond the last row and must read as empty instead of failing.
  EXPECT_EQ(s.Cell(9, 9), "");

  // A second save replaces the file whole.
  SpreadsheetWriter again;
  // One cell against the three rows saved before: any row left over from the first save would
  // raise RowCount above 1.
  again.Text(1, 1, "só isto");
  again.Save(file);
  Sheet t = ReadSpreadsheet(file);
  EXPECT_EQ(t.RowCount(), 1u);
  EXPECT_EQ(t.Cell(1, 1), "só isto");
}

// The sheet's own part of a workbook written here.
std::string SheetPart(const fs::path& file) {
  // An archive or part that does not open gives an empty string, which the caller's search for
  // column 5 then reports as a failure.
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
  if (!z) return {};
  std::string out;
  if (zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0)) {
    char buf[4096];
    // zip_fread returns 0 at the end of the part and a negative number on an error; both end the
    // loop.
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    zip_fclose(f);
  }
  zip_close(z);
  return out;
}

// Saves the same six columns twice, first with the default fitting, then with columns 1 to 5 only.
// Column 5 must have a width in both passes, which also shows that the range includes its last
// column.
TEST(SpreadsheetWriter, FitsEveryColumnOrOnlyThoseAsked) {
  fs::path file = OutputDir() / "fit.xlsx";
  for (bool so_cinco : {false, true}) {
    SpreadsheetWriter w;
    for (std::size_t c = 1; c <= 6; ++c) w.Text(1, c, std::string(40, 'x'));
    if (so_cinco) w.FitColumns(1, 5);
    w.Save(file);
    const std::string xml = SheetPart(file);
    EXPECT_NE(xml.find("<col min=\"5\" max=\"5\""), std::string::npos) << xml;
    // Compares two truths: column 6 has its own width exactly when no range was asked for.
    EXPECT_EQ(xml.find("<col min=\"6\" max=\"6\"") != std::string::npos, !so_cinco) << xml;
  }
}

TEST(SpreadsheetWriter, RefusesBadCellsAndLeavesNoFileOnFailure) {
  SpreadsheetWriter w;
  EXPECT_THROW(w.Text(0, 1, "x"), SpreadsheetError);
  // 16384 is the last column, so this is the first one outside the sheet.
  EXPECT_THROW(w.Text(1, 16385, "x"), SpreadsheetError);
  // The explicit length 3 keeps the NUL in the string; built from the literal alone it would end
  // after "a" and be accepted.
  EXPECT_THROW(w.Text(1, 1, std::string("a\0b", 3)), SpreadsheetError);
  // 0xC3 opens a two-byte UTF-8 sequence, and "(" cannot continue it.
  EXPECT_THROW(w.Text(1, 1, "\xC3("), SpreadsheetError);
  // One character more than the 32767 a cell holds.
  EXPECT_THROW(w.Text(1, 1, std::string(32768, 'x')), SpreadsheetError);
  w.Text(1, 1, "ok");
  fs::path missing = OutputDir() / "no-such-folder" / "x.xlsx";
  EXPECT_THROW(w.Save(missing), SpreadsheetError);
  // Save must not have created the missing folder on its way to failing.
  EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST(XlsxReader, ReadsTheFirstSheetWithStringsStylesAndFormulaResults) {
  std::map<std::string, std::string> parts;
  parts["xl/workbook.xml"] = kWorkbook;
  parts["xl/_rels/workbook.xml.rels"] = kRels;
  // Index 1 has two rich-text runs to be joined and a phonetic reading to be left out; index 2
  // carries a carriage return as the escape _x000D_; index 3 is an empty text. Index 99, used in
  // the sheet, does not exist.
  parts["xl/strings.xml"] =
      R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<si><t>AÇÃO</t></si>)"
      R"(<si><r><t>rich </t></r><r><t>text</t></r><rPh><t>PHONETIC</t></rPh></si>)"
      R"(<si><t>linha_x000D_quebra</t></si><si><t/></si></sst>)";
  // A cell's s attribute counts the entries of cellXfs only. The entry in cellStyleXfs is there to
  // catch a reader that counts it too: every index would shift by one, and A2 (s="1") would take
  // number format 0 and read as 43861 instead of a date.
  parts["xl/styles.xml"] =
      R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\ hh:mm"/></numFmts>)"
      R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
      R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="4"/></cellXfs></styleSheet>)";
  // Row 1 leaves out B1 and gives its last cell no reference, so that cell lands in column 4,
  // after C1. Row 3 is absent altogether. Row 4 has one cell of each remaining kind: formula
  // results, inline text, boolean and an unknown string index.
  parts["xl/worksheets/first.xml"] = SheetXml(
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c><c t="s"><v>2</v></c></row>)"
      R"(<row r="2"><c r="A2" s="1"><v>43861</v></c><c r="B2" s="2"><v>43861.75</v></c><c r="C2" s="3"><v>1234.5</v></c>)"
      R"(<c r="D2"><v>0.1</v></c></row>)"
      R"(<row r="4"><c r="A4"><f>1+1</f><v>2</v></c><c r="B4" t="str"><f>A1&amp;"x"</f><v>AÇÃOx</v></c>)"
      R"(<c r="C4" t="inlineStr"><is><t>inline</t></is></c><c r="D4" t="b"><v>1</v></c><c r="E4" t="s"><v>99</v></c></row>)");
  // Text that must never appear in the result; it belongs to the second sheet.
  parts["xl/worksheets/other.xml"] = SheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row>)");
  fs::path file = MakeZip(OutputDir() / "crafted.xlsx", parts);

  Sheet s = ReadSpreadsheet(file);
  EXPECT_EQ(s.Cell(1, 1), "AÇÃO");
  EXPECT_EQ(s.Cell(1, 3), "rich text");
  EXPECT_EQ(s.Cell(1, 4), "linha\rquebra");  // a cell without a reference follows the one before
  EXPECT_EQ(s.Cell(2, 1), "31/01/2020");
  // 43861 is the day and .75 of a day is 18:00. The seconds appear although the cell's format has
  // none, because the reader writes every date with a time in one fixed form.
  EXPECT_EQ(s.Cell(2, 2), "31/01/2020 18:00:00");
  EXPECT_EQ(s.Cell(2, 3), "1234,5");
  EXPECT_EQ(s.Cell(2, 4), "0,1");
  EXPECT_EQ(s.Cell(3, 1), "");
  EXPECT_EQ(s.Cell(4, 1), "2");  // the stored result, the formula is not run
  EXPECT_EQ(s.Cell(4, 2), "AÇÃOx");
  EXPECT_EQ(s.Cell(4, 3), "inline");
  EXPECT_EQ(s.Cell(4, 4), "True");
  EXPECT_EQ(s.Cell(4, 5), "");  // a string index beyond the table
  // Only three row elements exist; the count comes from the row's number, 4, so the gap is
  // included.
  EXPECT_EQ(s.RowCount(), 4u);
}

TEST(XlsxReader, ExpandsNoEntityAndRefusesBrokenOrOversizedContainers) {
  fs::path secret = OutputDir() / "secret.txt";
  Spit(secret, "TOP-SECRET");
  std::map<std::string, std::string> parts;
  parts["xl/workbook.xml"] = kWorkbook;
  parts["xl/_rels/workbook.xml.rels"] = kRels;
  // The entity names a real file with a known marker. The read itself must succeed, and the next
  // check is that the marker did not reach the cell.
  parts["xl/strings.xml"] = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY e SYSTEM \"file://" + secret.string() +
                            "\">]><sst><si><t>a&e;b</t></si></sst>";
  parts["xl/worksheets/first.xml"] = SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
  Sheet s = ReadSpreadsheet(MakeZip(OutputDir() / "entity.xlsx", parts));
  EXPECT_EQ(s.Cell(1, 1).find("TOP-SECRET"), std::string::npos);

  // One part unpacking beyond the limit.
  parts["xl/worksheets/first.xml"] = SheetXml(std::string(4 << 20, ' '));
  fs::path big = MakeZip(OutputDir() / "bomb.xlsx", parts);
  ReadLimits small;
  small.max_unpacked_bytes = 1 << 20;
  // Checks that premise: if the file itself were over the limit, the refusal below would prove
  // nothing about unpacking.
  EXPECT_LT(fs::file_size(big), small.max_unpacked_bytes);
  EXPECT_THROW(ReadSpreadsheet(big, small), SpreadsheetError);

  // Rows and cells past the limits, a reference that is no reference, a NUL.
  struct Case {
    const char* name;
    std::string rows;
  } cases[] = {
      {"too many rows", R"(<row r="11"><c r="A11" t="inlineStr"><is><t>x</t></is></c></row>)"},
      {"bad reference", R"(<row r="1"><c r="1A" t="inlineStr"><is><t>x</t></is></c></row>)"},
      {"escaped NUL", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a_x0000_b</t></is></c></row>)"},
      {"broken XML", R"(<row r="1"><c r="A1">)"},
  };
  // With ten rows allowed, row 11 of the first case is the first one past the limit, though it is
  // the only row in the sheet.
  ReadLimits ten;
  ten.max_rows = 10;
  for (const auto& c : cases) {
    parts["xl/worksheets/first.xml"] = SheetXml(c.rows);
    // SheetXml would add closing tags after the fragment; this case needs a document that simply
    // stops with elements open.
    if (std::string(c.name) == "broken XML") parts["xl/worksheets/first.xml"] = c.rows;
    EXPECT_THROW(ReadSpreadsheet(MakeZip(OutputDir() / "case.xlsx", parts), ten), SpreadsheetError) << c.name;
  }

  // PK magic with garbage behind it, and a file above the size limit.
  fs::path garbage = OutputDir() / "garbage.xlsx";
  Spit(garbage, std::string("PK\x03\x04", 4) + std::string(200, 'z'));
  EXPECT_THROW(ReadSpreadsheet(garbage), SpreadsheetError);
  ReadLimits tiny;
  tiny.max_file_bytes = 100;
  EXPECT_THROW(ReadSpreadsheet(garbage, tiny), SpreadsheetError);
  EXPECT_THROW(ReadSpreadsheet(OutputDir() / "missing.xlsx"), SpreadsheetError);
}

// A part the XML parser gives up on is refused saying what is wrong with it,
// not called corrupted.
TEST(XlsxReader, APartTheParserRefusesIsNamedForWhatIsWrong) {
  // These two parts are sound and shared by the cases, so each message can only come from the
  // sheet part replaced in the loop.
  std::map<std::string, std::string> parts;
  parts["xl/workbook.xml"] = kWorkbook;
  parts["xl/_rels/workbook.xml.rels"] = kRels;
  struct Case {
    const char* name;
    std::string rows;
    const char* message;
  };
  // 11 MiB in one text goes past the parser's 10 MB bound. In the second case 0xC9 is the
  // Windows-1252 byte for "É" and is followed by "<", which no UTF-8 sequence allows. The third
  // closes the row while its cell is still open.
  const Case cases[] = {
      {"a cell of 11 MB", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(11u << 20, 'x') +
                              "</t></is></c></row>",
       "A planilha tem uma célula com texto grande demais (mais de 10 MB)."},
      {"a text that is not UTF-8", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>JOS\xC9</t></is></c></row>",
       "A planilha tem texto que não está em UTF-8 válido."},
      {"a tag left open", "<row r=\"1\"><c r=\"A1\"></row>", "A planilha está corrompida."},
  };
  for (const Case& c : cases) {
    parts["xl/worksheets/first.xml"] = SheetXml(c.rows);
    try {
      ReadSpreadsheet(MakeZip(OutputDir() / "problem.xlsx", parts));
      // Without this line a read that throws nothing would let the case pass unnoticed.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SpreadsheetError& e) {
      // The whole message is compared, so a change of wording in the reader has to be made here
      // too.
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
}

// A small workbook written by xlwt: two sheets, texts, a number, a date.
fs::path MakeLegacyXls() {
  // One file per test: the tests run side by side.
  const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::path file = OutputDir() / ("legacy-" + nome + ".xls");
  // Removes the result of an earlier run, so a script that fails cannot leave an old workbook for
  // the tests to read.
  fs::remove(file);
  // xlwt counts rows and columns from 0, so write(1, 3, 42) is Cell(2, 4) when read. Keep
  // 'DD/MM/YYYY' and 'wrong sheet' as they are and once each: the record tests find them in the
  // file's bytes to patch the lengths in front of them.
  std::string script =
      "import sys, datetime, xlwt\n"
      "wb = xlwt.Workbook(encoding='utf-8')\n"
      "ws = wb.add_sheet('Clientes')\n"
      "ws.write(0, 0, 'Nome'); ws.write(0, 1, 'Valor'); ws.write(0, 2, 'Data')\n"
      "ws.write(1, 0, 'JOSÉ AÇÃO'); ws.write(1, 1, 1234.5); ws.write(1, 3, 42)\n"
      "ws.write(1, 2, datetime.date(2020, 1, 31), xlwt.easyxf(num_format_str='DD/MM/YYYY'))\n"
      "wb.add_sheet('Outra').write(0, 0, 'wrong sheet')\n"
      "wb.save(sys.argv[1])\n";
  fs::path py = OutputDir() / ("make_xls-" + nome + ".py");
  Spit(py, script);
  // Needs the system's Python 3 with xlwt installed; without either, the exit status is not 0 and
  // the failure shows here.
  EXPECT_EQ(std::system(("/usr/bin/python3 " + py.string() + " " + file.string()).c_str()), 0);
  return file;
}

TEST(XlsReader, ReadsTextsNumbersAndDatesOfTheFirstSheet) {
  fs::path file = MakeLegacyXls();
  ASSERT_TRUE(fs::exists(file));

  Sheet s = ReadSpreadsheet(file);
  EXPECT_EQ(s.Cell(1, 1), "Nome");
  EXPECT_EQ(s.Cell(2, 1), "JOSÉ AÇÃO");
  EXPECT_EQ(s.Cell(2, 2), "1234,5");
  EXPECT_EQ(s.Cell(2, 3), "31/01/2020");
  EXPECT_EQ(s.Cell(2, 4), "42");
  EXPECT_EQ(s.RowCount(), 2u);

  // The same workbook through the in-memory reader, which must give the same text as the file.
  Sheet same = ReadXlsBytes(Slurp(file));
  EXPECT_EQ(same.Cell(2, 1), "JOSÉ AÇÃO");
  ReadLimits one;
  one.max_rows = 1;
  EXPECT_THROW(ReadSpreadsheet(file, one), SpreadsheetError);
  // 600 bytes hold the 512-byte header and only 88 bytes of the first sector.
  std::string broken = Slurp(file).substr(0, 600);
  EXPECT_THROW(ReadXlsBytes(broken), SpreadsheetError);
}

TEST(XlsReader, AWorkbookThatFaultsTheLibraryIsRefusedAndThisProcessGoesOn) {
  // A malformed workbook the fuzzer found: it overruns a buffer inside the
  // .xls library, which therefore runs in a child process.
  fs::path file = fs::path(QUINVO_SOURCE_DIR) / "src/platform/office/testdata/faulting.xls";
  ASSERT_TRUE(fs::exists(file));
  // That the second check is reached at all is part of the test: a fault inside this process would
  // end the run here.
  EXPECT_THROW(ReadSpreadsheet(file), SpreadsheetError);
  EXPECT_THROW(ReadXlsBytes(Slurp(file)), SpreadsheetError);
}

// Crafted containers are refused by the check before the .xls library is
// handed them: the refusal names the check's reason, which the library's own
// failures never carry.
TEST(XlsReader, CraftedContainersAreRefusedBeforeTheLibrary) {
  const std::string good = Slurp(MakeLegacyXls());
  ASSERT_GE(good.size(), 1536u);
  // The unpatched file has to pass, otherwise the refusals below could come from something other
  // than the patched field.
  EXPECT_EQ(CompoundFileProblem(good), "");
  // Writes a 32-bit value low byte first, as compound files store it: 0x00100000 becomes 00 00 10
  // 00.
  auto put32 = [](std::string& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The cast to unsigned char matters: a byte such as 0xFF would otherwise be sign-extended where
  // char is signed and spoil the higher bytes.
  auto u32 = [](const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
  };
  // Offset 0x4C holds the number of the first FAT sector and 0x30 that of the first directory
  // sector; the cases compute their patch positions from both.
  const std::uint32_t first_fat = u32(good, 0x4C);
  const std::uint32_t dir = u32(good, 0x30);
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* reason;
  };
  // The header takes the first 512 bytes, so sector n starts at (n + 1) * 512, and the FAT entry
  // of sector `dir` is 4 * dir bytes into the FAT sector. Writing `dir` there makes the directory
  // its own successor, the loop. Directory entries are 128 bytes long with the name's length at
  // 0x40: the bytes 34 61 give 0x6134 = 24884. Each case patches its own copy of `good`.
  const std::vector<Case> cases = {
      {"truncated header", [&] { return good.substr(0, 300); }, "cabeçalho truncado"},
      {"header without sectors", [&] { return good.substr(0, 512); }, "cabeçalho truncado"},
      {"bad sector shift", [&] { std::string b = good; b[0x1E] = 0x10; return b; }, "tamanho de setor"},
      {"shift of the other version", [&] { std::string b = good; b[0x1E] = 12; return b; }, "tamanho de setor"},
      {"bad mini sector shift", [&] { std::string b = good; b[0x20] = 9; return b; }, "minissetor"},
      {"bad byte order", [&] { std::string b = good; b[0x1C] = 0; return b; }, "ordem de bytes"},
      {"FAT sector out of range", [&] { std::string b = good; put32(b, 0x4C, 0x00100000); return b; }, "FAT"},
      {"FAT count beyond the file", [&] { std::string b = good; put32(b, 0x2C, 0x7FFFFFF0); return b; }, "FAT"},
      {"more FAT sectors than listed", [&] { std::string b = good; put32(b, 0x2C, 2); return b; }, "FAT"},
      {"FAT entry out of range",
       [&] { std::string b = good; put32(b, (first_fat + 1) * 512 + 4 * dir, 0x00200000); return b; }, "FAT"},
      {"directory loop",
       [&] { std::string b = good; put32(b, (first_fat + 1) * 512 + 4 * dir, dir); return b; }, "laço"},
      {"directory beyond the file", [&] { std::string b = good; put32(b, 0x30, 0x00300000); return b; }, "diretório"},
      {"mini FAT beyond the file", [&] { std::string b = good; put32(b, 0x3C, 0x00300000); return b; }, "mini-FAT"},
      // The fuzzer's find: a name length of 24884 made the library convert
      // that many bytes out of a 4 KiB buffer.
      {"directory entry name longer than its field",
       [&] { std::string b = good; b[(dir + 1) * 512 + 0x40] = 0x34; b[(dir + 1) * 512 + 0x41] = 0x61; return b; },
       "nome de entrada"},
      {"odd directory entry name length",
       [&] { std::string b = good; b[(dir + 1) * 512 + 128 + 0x40] = 7; b[(dir + 1) * 512 + 128 + 0x41] = 0; return b; },
       "nome de entrada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.make();
    const std::string why = CompoundFileProblem(bytes);
    // The table holds only a characteristic part of the reason; the full text in `why` is then
    // expected in the reader's message.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    try {
      ReadXlsBytes(bytes);
      ADD_FAILURE() << "read";
    } catch (const SpreadsheetError& e) {
      EXPECT_EQ(std::string(e.what()), "O arquivo não é uma planilha .xls válida: " + why + ".");
    }
    // The same bytes through the file reader, which has to refuse them as well.
    fs::path file = OutputDir() / "crafted.xls";
    Spit(file, bytes);
    EXPECT_THROW(ReadSpreadsheet(file), SpreadsheetError);
  }
}

// A record shorter than its type's fixed part, or whose text claims more
// characters than the record holds, would make the library read past its
// buffer: refused before it reads the file.
TEST(XlsReader, RecordsShorterThanTheirTypeOrTextsPastTheirEndAreRefusedBeforeTheLibrary) {
  const std::string good = Slurp(MakeLegacyXls());
  // The starting point must pass, so that each refusal below is due to its one patch.
  ASSERT_EQ(WorkbookRecordProblem(good), "");
  // Each text stands in the file once: its length (two bytes) and flags
  // byte come right before its characters.
  auto texto_longo = [&](const std::string& texto, std::uint16_t caracteres) {
    std::string b = good;
    const size_t at = b.find(texto);
    EXPECT_NE(at, std::string::npos) << texto;
    // The count stands three bytes before the text, low byte first, with the flags byte between.
    // 0x7FFF is stored as FF 7F; the text itself is not lengthened, so the claim runs past the
    // data.
    b[at - 3] = static_cast<char>(caracteres & 0xFF);
    b[at - 2] = static_cast<char>(caracteres >> 8);
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string format_grande = good;
  {
    // The FORMAT record's length, four bytes before its format index.
    const size_t at = format_grande.find("DD/MM/YYYY") - 3 - 2 - 2;
    // Before the text come three bytes of count and flags, two of format index and two of record
    // length, which is the field patched here. Low byte first, 28 23 is 0x2328 = 9000, above the
    // 8,224 bytes a record may have.
    format_grande[at] = static_cast<char>(0x28);
    format_grande[at + 1] = static_cast<char>(0x23);  // 9000 bytes
  }
  // A record found by its type and length, given a new length or, for a
  // row of cells, a last column that does not match its cells.
  auto registro = [&](std::uint16_t tipo, std::uint16_t tamanho) {
    // A record starts with its type and its length, two bytes each, low byte first: type 0x0200
    // with 14 bytes is 00 02 0E 00. The braces build the string from single characters, so its
    // zero bytes are kept.
    const std::string marca{static_cast<char>(tipo & 0xFF), static_cast<char>(tipo >> 8),
                            static_cast<char>(tamanho & 0xFF), static_cast<char>(tamanho >> 8)};
    const size_t at = good.find(marca);
    EXPECT_NE(at, std::string::npos) << tipo;
    // The offset of the record's header; its data starts four bytes later.
    return at;
  };
  std::string dimensao_curta = good;
  {
    const size_t at = registro(0x0200, 14);
    dimensao_curta[at + 2] = 0;  // DIMENSIONS of no bytes; the next record starts inside its old data
    dimensao_curta[at + 3] = 0;
  }
  // DIMENSIONS past the format's grid: the library would try to make room
  // for every cell at once and fall over when it cannot.
  auto dimensao = [&](std::uint32_t ultima_linha, std::uint16_t ultima_coluna) {
    std::string b = good;
    // From here on `at` is the start of the data: first row at 0, last row at 4 (four bytes each),
    // first column at 8 and last column at 10 (two bytes each).
    const size_t at = registro(0x0200, 14) + 4;
    for (int i = 0; i < 4; ++i) b[at + 4 + i] = static_cast<char>((ultima_linha >> (8 * i)) & 0xFF);
    b[at + 10] = static_cast<char>(ultima_coluna & 0xFF);
    b[at + 11] = static_cast<char>(ultima_coluna >> 8);
    return b;
  };
  // Exactly 65536 rows and 256 columns are the full grid and must still be accepted; the check may
  // refuse only what lies beyond.
  ASSERT_EQ(WorkbookRecordProblem(dimensao(65536, 256)), "");
  const std::vector<Case> cases = {
      {"dimensions without their bytes", dimensao_curta, "registro curto demais para o seu tipo"},
      {"rows past the format's grid", dimensao(0x26000000, 1), "dimensões da folha além do que o formato permite"},
      {"columns past the format's grid", dimensao(2, 0xFFFF), "dimensões da folha além do que o formato permite"},
      {"number format longer than its record", texto_longo("DD/MM/YYYY", 0xFFFF), "texto além do fim do seu registro"},
      {"shared string past the table", texto_longo("wrong sheet", 0x7FFF), "texto além do fim do seu registro"},
      {"record over the format's size", format_grande, "registro maior que o formato permite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The patches change only the workbook's own records, so the container check still passes and
    // the refusal is shown to come from the record check.
    EXPECT_EQ(CompoundFileProblem(c.bytes), "");
    EXPECT_EQ(WorkbookRecordProblem(c.bytes), c.reason);
    try {
      ReadXlsBytes(c.bytes);
      ADD_FAILURE() << "read";
    } catch (const SpreadsheetError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("O arquivo não é uma planilha .xls válida: ") + c.reason + ".");
    }
  }
}

TEST(DelimitedReader, DecodesWindows1252SplitsLinesAndRefusesNul) {
  // Windows-1252 text, every line ending, an empty field and a last line
  // without an end.
  Sheet s = ReadDelimitedBytes("RazaoSocial;UF\r\nJOS\xC9 \x80;S\xC3O PAULO\nb;;c\r\rlast");
  // The ends are CR LF after row 1, LF after row 2, CR after row 3 and another CR that closes the
  // empty row 4; "last" is row 5 without an end. Counting CR LF as two ends would give six rows.
  ASSERT_EQ(s.RowCount(), 5u);
  // In Windows-1252 0xC9 is "É" and 0x80 the euro sign; the cell holds both as UTF-8.
  EXPECT_EQ(s.Cell(2, 1), "JOSÉ €");
  EXPECT_EQ(s.Cell(2, 2), "SÃO PAULO");
  EXPECT_EQ(s.Cell(3, 2), "");
  EXPECT_EQ(s.Cell(3, 3), "c");
  // An empty line is a row without fields, not a row with one empty field.
  EXPECT_EQ(s.RowAt(4).size(), 0u);
  EXPECT_EQ(s.Cell(5, 1), "last");

  // A quoted field keeps its delimiters and doubled quotes.
  Sheet q = ReadDelimitedBytes("\"SILVA; JOSE\";\"O \"\"REI\"\"\";x\n");
  ASSERT_EQ(q.RowAt(1).size(), 3u);
  EXPECT_EQ(q.Cell(1, 1), "SILVA; JOSE");
  EXPECT_EQ(q.Cell(1, 2), "O \"REI\"");

  // A UTF-8 byte-order mark: the rest is UTF-8 and must be valid.
  Sheet u = ReadDelimitedBytes("\xEF\xBB\xBF" "AÇÃO|x\n", '|');
  EXPECT_EQ(u.RowCount(), 1u);
  EXPECT_EQ(u.Cell(1, 1), "AÇÃO");
  // After the byte-order mark invalid UTF-8 is refused; the reader does not fall back to
  // Windows-1252, where these bytes would be valid.
  EXPECT_THROW(ReadDelimitedBytes("\xEF\xBB\xBF" "\xC3("), SpreadsheetError);

  // The length 6 carries the text past its NUL; the literal alone would end at "b".
  EXPECT_THROW(ReadDelimitedBytes(std::string("a;b\0c\n", 6)), SpreadsheetError);
  ReadLimits two;
  two.max_rows = 2;
  // The third line is the first one over the limit; the read fails instead of returning the first
  // two.
  EXPECT_THROW(ReadDelimitedBytes("a\nb\nc\n", ';', two), SpreadsheetError);

  fs::path csv = OutputDir() / "clientes.csv";
  Spit(csv, "A;B\n1;2\n");
  EXPECT_EQ(ReadSpreadsheet(csv).Cell(2, 2), "2");
  fs::path other = OutputDir() / "clientes.dat";
  Spit(other, "A;B\n");
  // Same kind of content as the .csv above: without a known signature only the name's ending makes
  // a file readable as text.
  EXPECT_THROW(ReadSpreadsheet(other), SpreadsheetError);
}

TEST(Sheet, CurrentRegionRowsStopsAtTheFirstEmptyRowAndColumn) {
  struct Case {
    const char* name;
    // Filled cells as row and column, both from 1.
    std::vector<std::pair<int, int>> filled;
    std::size_t rows;
  } cases[] = {
      {"empty sheet", {}, 1},
      {"A1 alone", {{1, 1}}, 1},
      {"a column of 11", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}, 11},
      {"gap ends the block", {{1, 1}, {2, 1}, {3, 1}, {5, 1}}, 3},
      {"diagonal neighbour joins", {{1, 1}, {2, 2}, {3, 3}}, 3},
      {"reached through a second column", {{1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 1}}, 4},
      {"empty A1 with a neighbour below", {{2, 1}, {3, 1}}, 3},
  };
  // Cells touching at a corner join the block. In "reached through a second column" A2 and A3 are
  // empty, but B2 and B3 carry the block down to A4, the corner neighbour of B3, so the answer is
  // 4. With A1 empty and A2 and A3 filled, the rows still count from row 1, which gives 3.
  for (const auto& c : cases) {
    Sheet s;
    for (auto [r, col] : c.filled) s.Set(r, col, "x");
    EXPECT_EQ(s.CurrentRegionRows(), c.rows) << c.name;
  }
}

}  // namespace
}  // namespace quinvo::office
