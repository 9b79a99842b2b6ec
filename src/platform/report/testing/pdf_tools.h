#pragma once
// Test helpers over poppler-utils and zbar-tools: what pdfinfo, pdftotext,
// pdffonts and zbarimg say about a file. The paths are the tests' own files.
// MinimalPdf makes a small real PDF for the doubles that serve or write one.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/testing/test_output.h"
#include "platform/report/one_line_pdf.h"

namespace quinvo::report::testing {

// Runs a program with arguments (no shell) and returns its standard output.
inline std::string Run(const std::vector<std::string>& argv) {
  std::string cmd;
  for (const auto& a : argv) {
    std::string q = "'";
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    cmd += q + "' ";
  }
  cmd += "2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

inline std::string PdfInfo(const std::string& pdf) { return Run({"pdfinfo", pdf}); }
inline std::string PdfMeta(const std::string& pdf) { return Run({"pdfinfo", "-meta", pdf}); }
inline std::string PdfText(const std::string& pdf, int page = 0) {
  if (page > 0) return Run({"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
  return Run({"pdftotext", "-layout", pdf, "-"});
}

// The value of one "Key: value" line of pdfinfo.
inline std::string InfoField(const std::string& info, const std::string& key) {
  std::istringstream in(info);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) {
      std::string v = line.substr(key.size() + 1);
      size_t b = v.find_first_not_of(' ');
      return b == std::string::npos ? "" : v.substr(b);
    }
  }
  return {};
}

// Every font row of pdffonts, and whether each is embedded.
struct FontRow {
  std::string line;
  bool embedded = false;
};
inline std::vector<FontRow> PdfFonts(const std::string& pdf) {
  std::vector<FontRow> rows;
  std::istringstream in(Run({"pdffonts", pdf}));
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (++n <= 2 || line.empty()) continue;  // heading and rule
    // Columns: name type encoding emb sub uni object ID; "emb" is the 4th
    // field from the right end ("yes/no yes/no yes/no N 0").
    std::istringstream f(line);
    std::vector<std::string> w;
    std::string t;
    while (f >> t) w.push_back(t);
    FontRow r;
    r.line = line;
    r.embedded = w.size() >= 5 && w[w.size() - 5] == "yes";
    rows.push_back(r);
  }
  return rows;
}

// Rasterises one page at `dpi` and returns what zbarimg decodes, one symbol
// a line, each as "TYPE:data".
inline std::vector<std::string> DecodeSymbols(const std::string& pdf, int page, int dpi,
                                              const std::filesystem::path& workdir) {
  std::filesystem::create_directories(workdir);
  std::string base = (workdir / ("raster" + std::to_string(page))).string();
  Run({"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l", std::to_string(page), "-png",
       "-singlefile", pdf, base});
  std::istringstream in(Run({"zbarimg", "-q", base + ".png"}));
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(line);
  return out;
}

// A one-page PDF showing one line of text, which pdfinfo and pdftotext open.
inline std::string MinimalPdf(const std::string& text) { return PdfDeUmaLinha(text); }

inline std::filesystem::path TestOutput(const std::string& sub) { return quinvo::test_output::Folder(sub); }

}  // namespace quinvo::report::testing
