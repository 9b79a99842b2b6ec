// Product labels: texts, positions, fonts, bar codes and one job per label,
// in text mode and in the four printer languages (files of the FILE: port).
#include "sales/prints/labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/testing/pdf_tools.h"

namespace quinvo::sales::prints {
namespace {

namespace fs = std::filesystem;

const char* kEmpresa = "1|QUINVO COMERCIO LTDA|QUINVO|12.345.678/0001-90";

LinhaEtiqueta Layout(const std::string& modo) {
  LinhaEtiqueta l;
  l["TPImpressao"] = modo;
  l["QtdeColunas"] = "47";
  l["QtdeLinhas"] = "10";
  l["Modelo"] = "etqPpla";
  l["CampoLivreTXT"] = "FEITO NO BRASIL";
  int linha = 1;
  for (const std::string& e : ElementosEtiqueta()) {
    l[e] = "S";
    l[e + "L"] = std::to_string(linha++);
    l[e + "C"] = "2";
    l[e + "F"] = "1";
    l[e + "F1"] = "2";
    l[e + "SF1"] = "0";
    l[e + "MP"] = "1";
    l[e + "CT"] = "False";
  }
  l["CodBarrasF1"] = "2";
  l["CodBarrasSF1"] = "50";
  return l;
}

std::string Le(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Labels, CentredPositionsAndTheHalfUnit) {
  EXPECT_EQ(HorizontalCentrado("47", 13), 300);
  EXPECT_EQ(HorizontalCentrado("40", 4), 220);
  EXPECT_THROW(HorizontalCentrado("40,15", 4), std::exception);  // Trunc(441.5) = 441: half a unit
  EXPECT_EQ(CopiasEtiqueta("3"), 3);
  EXPECT_EQ(CopiasEtiqueta("0"), 0);
  EXPECT_EQ(CopiasEtiqueta("x"), 1);
  EXPECT_EQ(CopiasEtiqueta(""), 1);
  EXPECT_EQ(TextoCodBarras("AB-12", ""), "12");
  EXPECT_EQ(TextoCodBarras("AB-12", "789.1234567890"), "7891234567890");
  LinhaEtiqueta l;
  EXPECT_EQ(ModoEtiqueta(l), 0);  // empty reads text mode
  EXPECT_FALSE(SelecionaPorta(l));
  l["TPImpressao"] = "2";
  EXPECT_EQ(ModoEtiqueta(l), -1);
}

TEST(Labels, TextsOfASaleAndOfAFreeLabel) {
  const LinhaEtiqueta impressora = Layout("1"), texto = Layout("0");
  const VendaEtiqueta v{"ACME", "321", "02/05/2025"};
  const ItemEtiqueta i{"G", "P1", "PARAFUSO", "3", 1.5, 4.5};
  const TextosEtiqueta a = TextosEtiquetaVenda(kEmpresa, impressora, v, i, "2,5", "", "123");
  EXPECT_EQ(a.textos.at("Quantidade"), "Qtde: 2,5 Kg");
  EXPECT_EQ(a.textos.at("NotaFiscal"), "NFe: 321");
  EXPECT_EQ(a.textos.count("NumLote"), 0u);  // an empty lot is left out
  EXPECT_EQ(a.textos.at("Logomarca"), "QUINVO");
  const TextosEtiqueta b = TextosEtiquetaVenda(kEmpresa, texto, v, i, "2,5", " L9 ", "");
  EXPECT_EQ(b.textos.at("Quantidade"), "Qtde: 2,5");
  EXPECT_EQ(b.textos.at("NotaFiscal"), "Nº NFe: 321");
  EXPECT_EQ(b.textos.at("NumLote"), "Num. Lote: L9");
  const TextosEtiqueta c = TextosEtiquetaVenda(kEmpresa, texto, v, i, "", "", "");
  EXPECT_EQ(c.textos.at("Quantidade"), "Qtde: 3");
  const TextosEtiqueta d = TextosEtiquetaLivre(kEmpresa, impressora, "MARIA", {}, "01/06/2025");
  EXPECT_EQ(d.textos.at("Produto"), "Produto: ");
  EXPECT_EQ(d.textos.at("ValorUnit"), "Vl Unit: 0,00");
  EXPECT_EQ(d.textos.at("Emissao"), "Emissão: 01/06/2025");
  EXPECT_EQ(d.textos.count("NotaFiscal"), 0u);
  EXPECT_FALSE(d.tem_codbarras);
}

TEST(Labels, TextModeFontsAndOneJobPerLabel) {
  LinhaEtiqueta l = Layout("0");
  l["ClienteF"] = "10";     // code 10: left out although its flag is "S"
  l["ProdutoF"] = "-1";     // nothing chosen: normal
  l["ValorUnit"] = "s";     // only "S" prints
  report::TRDprint rd;
  int jobs = 0;
  std::string texto;
  rd.Saida = [&](const report::TRDprint& r) {
    ++jobs;
    texto = r.TextoPlano();
  };
  rd.OpcoesPreview.Preview = true;  // left by another print on the shared instance
  PreparaEtiquetasTexto(rd, l, "FILE:/dev/null");
  EXPECT_EQ(rd.TamanhoQteColunas, 47);
  EXPECT_EQ(rd.Impressora, report::TModeloImpressora::Personalizado);
  EXPECT_FALSE(rd.OpcoesPreview.Preview);
  const TextosEtiqueta t =
      TextosEtiquetaVenda(kEmpresa, l, {"ACME", "321", "02/05/2025"}, {"G", "P1", "PARAFUSO", "3", 1.5, 4.5}, "", "L1", "");
  EtiquetaTexto(rd, l, t);
  EtiquetaTexto(rd, l, t);
  EXPECT_EQ(jobs, 2);
  EXPECT_EQ(texto.find("ACME"), std::string::npos);
  EXPECT_NE(texto.find("Produto: PARAFUSO"), std::string::npos);
  EXPECT_EQ(texto.find("Vl Unit"), std::string::npos);
  EXPECT_EQ(texto.find("Num. Lote"), std::string::npos);  // text mode prints no lot
  const fs::path dir = report::testing::TestOutput("sale-prints") / "labels";
  fs::create_directories(dir);
  rd.gerarTXT((dir / "texto-1.txt").string());
}

TEST(Labels, EveryPrinterLanguageOneFilePerJob) {
  const fs::path dir = report::testing::TestOutput("sale-prints") / "labels";
  fs::create_directories(dir);
  const struct {
    const char* modelo;
    const char* arquivo;
  } linguagens[] = {{"etqPpla", "ppla"}, {"etqPplb", "pplb"}, {"etqZPLII", "zpl"}, {"etqEpl2", "epl2"}};
  for (const auto& g : linguagens) {
    LinhaEtiqueta l = Layout("1");
    l["Modelo"] = g.modelo;
    l["ClienteCT"] = "True";
    report::TFiscETQ etq;
    for (int n = 1; n <= 2; ++n) {
      // 13 characters: EAN-13; the second label a CODE 128 of 12.
      const std::string barras = n == 1 ? "7891234567895" : "789123456789";
      TextosEtiqueta t = TextosEtiquetaVenda(kEmpresa, l, {"ACME LTDA SA", "321", "02/05/2025"},
                                             {"G", "P1", "PARAFUSO", "3", 1.5, 4.5}, "", "L1", barras);
      const fs::path f = dir / (std::string(g.arquivo) + "-" + std::to_string(n) + ".prn");
      fs::remove(f);
      EtiquetaImpressora(etq, l, "FILE:" + f.string(), t);
      EXPECT_FALSE(etq.Ativo());
      const std::string bytes = Le(f);
      EXPECT_NE(bytes.find("PARAFUSO"), std::string::npos) << g.arquivo;
    }
  }
  // A position that does not convert fails the label and leaves the driver inactive.
  LinhaEtiqueta l = Layout("1");
  l["ProdutoC"] = "";
  report::TFiscETQ etq;
  EXPECT_THROW(EtiquetaImpressora(etq, l, "FILE:" + (dir / "falha.prn").string(),
                                  TextosEtiquetaLivre(kEmpresa, l, "X", {}, "01/06/2025")),
               std::exception);
  EXPECT_FALSE(etq.Ativo());
  fs::remove(dir / "falha.prn");
}

// In PPLA a text record is rotation, font, multipliers, sub-font (3), row (4),
// column (4) and the data; a bar code record has the type letter ('F'
// EAN-13, 'E' CODE 128 with its digits) in place of the font.
TEST(Labels, CentringBarCodeKindsAndALanguageTheRunDoesNotSelect) {
  const fs::path dir = report::testing::TestOutput("sale-prints") / "labels";
  fs::create_directories(dir);
  const struct {
    const char* centro;
    const char* barras;
    const char* texto_esperado;
    const char* barras_esperado;
  } casos[] = {
      // 47 columns and 12 characters: 5 x 59, whatever ClienteC holds.
      {"True", "7891234567895", "121100000020295ACME LTDA SA", "1F2205000120002" "7891234567895"},
      {"False", "789123456789", "121100000020999ACME LTDA SA", "1E2205000120002" "789123456789"},
      {"True", "78912345678951", "121100000020295ACME LTDA SA", "1E2205000120002" "78912345678951"},
  };
  for (const auto& c : casos) {
    LinhaEtiqueta l = Layout("1");
    l["Modelo"] = "etqTSPL";  // not selected: the driver keeps its PPLA
    l["ClienteCT"] = c.centro;
    l["ClienteC"] = "999";
    report::TFiscETQ etq;
    etq.Modelo = report::TFiscETQModelo::etqPpla;
    const TextosEtiqueta t = TextosEtiquetaVenda(kEmpresa, l, {"ACME LTDA SA", "321", "02/05/2025"},
                                                 {"G", "P1", "PARAFUSO", "3", 1.5, 4.5}, "", "", c.barras);
    const fs::path f = dir / "ppla-posicoes.prn";
    fs::remove(f);
    EtiquetaImpressora(etq, l, "FILE:" + f.string(), t);
    EXPECT_EQ(etq.Modelo, report::TFiscETQModelo::etqPpla);
    const std::string bytes = Le(f);
    EXPECT_NE(bytes.find(c.texto_esperado), std::string::npos) << c.centro << "\n" << bytes;
    EXPECT_NE(bytes.find(c.barras_esperado), std::string::npos) << c.barras << "\n" << bytes;
  }
}

}  // namespace
}  // namespace quinvo::sales::prints
