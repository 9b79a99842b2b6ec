#pragma once
// A one-page PDF showing one line of text in Helvetica: the placeholder a
// print without its layout yet writes, and what the tests' doubles serve.
#include <cstdio>
#include <string>
#include <vector>

namespace quinvo::report {

// The PDF of one A4 page with text at the top left in size `tamanho`; "(",
// ")" and "\" are escaped, every other byte is written as it is.
inline std::string PdfDeUmaLinha(const std::string& texto, int tamanho = 12) {
  std::string escapado;
  for (char c : texto) {
    if (c == '(' || c == ')' || c == '\\') escapado += '\\';
    escapado += c;
  }
  const std::string conteudo = "BT /F1 " + std::to_string(tamanho) + " Tf 72 760 Td (" + escapado + ") Tj ET";
  const std::vector<std::string> objetos = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(conteudo.size()) + " >>\nstream\n" + conteudo + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> posicoes;
  for (std::size_t i = 0; i < objetos.size(); ++i) {
    posicoes.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t p : posicoes) {
    char linha[24];
    std::snprintf(linha, sizeof linha, "%010zu 00000 n \n", p);
    pdf += linha;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace quinvo::report
