/*
 * Reads groups and their products from the database and writes them out as two pipe-separated text
 * files and one spreadsheet. The Linhas functions build the text lines in memory as UTF-8, and the
 * matching Gerar functions pass them to Grava, which encodes and writes them in one go. The
 * exports share one walk, groups by code and then products by code, with Linha fetching a
 * product's fiscal or complement row. Such a row may be missing; its fields then come out blank.
 * Screen events are processed during the walk, so other handlers of the program can run before an
 * export returns.
 */
#include "products/data/exportacoes_produtos.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

namespace {

using text::Trim;

// A column's value as the row holds it (the engine already drops a CHAR
// column's padding; a leading blank is part of a code).
std::string Texto(const db::Dataset& d, const char* campo) {
  // An empty dataset gives "", which lets callers read a missing fiscal or complement row without
  // testing for it first.
  return d.IsEmpty() ? std::string() : d.FieldByName(campo)->AsString();
}
std::string SemAcento(const db::Dataset& d, const char* campo) { return RemoveAcentos(Texto(d, campo)); }
// Unlike Texto, this makes no test for an empty dataset, so it is used on product rows inside
// their loop. A null counts as 0.
double Numero(const db::Dataset& d, const char* campo) {
  return d.FieldByName(campo)->IsNull() ? 0 : d.FieldByName(campo)->AsFloat();
}
std::string Quatro(double v) { return number::FixedDecimal(v, 4, ','); }  // "0.0000"
std::string QuatroMilhar(double v) { return convert::FormatMoney(v, 4); }  // "###,##0.0000"

// Every line, the last included, ends in CRLF. The text is converted to CP1252 as a whole before
// the file is touched, and the folder is passed through paths::Ensure before the write. A failed
// write throws with the system's error text.
std::filesystem::path Grava(const std::string& pasta, const std::string& nome, const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  const std::string bytes = codec::Encode(texto, codec::CodePage::Win1252);
  const std::filesystem::path alvo = paths::Ensure(paths::Resolve(pasta)) / nome;
  if (!os::WriteFileAtomic(alvo, bytes)) throw Exception("Não foi possível gravar " + alvo.string() + ": " +
                                                         std::strerror(errno));
  return alvo;
}

// The query may come back empty, when the product has no row in that table.
std::unique_ptr<db::Query> Linha(const char* tabela, const std::string& g, const std::string& p) {
  return sql::Abre(std::string("SELECT * FROM ") + tabela + " WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
                   {g, p});
}

}  // namespace

std::string ParteNomeArquivo(const std::string& grupo) {
  std::string parte;
  for (char c : grupo) {
    // The unsigned value keeps the bytes of accented UTF-8 letters, negative where char is signed,
    // from passing for control characters.
    const auto u = static_cast<unsigned char>(c);
    const bool reservado = u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
    // A dot counts as leading while the name so far is empty or only underscores. "..\A" becomes
    // "___A", whereas "A.B" keeps its dot.
    const bool ponto_inicial = c == '.' && parte.find_first_not_of('_') == std::string::npos;
    parte += reservado || ponto_inicial ? '_' : c;
  }
  return parte;
}

// A field without special characters goes out unchanged. One holding 5" is written as "5""", so
// that a quote or "|" inside it does not end the field when it is read back.
std::string CampoSeparado(const std::string& campo) {
  if (campo.find_first_of("|\"\r\n") == std::string::npos) return campo;
  std::string out = "\"";
  for (char c : campo) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Dots go in before the third and fifth digits, so "12345678" gives "12.34.5678". The length is
// not checked: "123" gives "12.3", and digits past the eighth are simply appended.
std::string MascaraNCM(const std::string& ncm) {
  const std::string d = ApenasNumeros(ncm);
  std::string out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i == 2 || i == 4) out += '.';
    out += d[i];
  }
  return out;
}

// The import takes fields by position, so the 32 values of a row must stay in the order of the
// header. It recognizes the header itself by its first field, "CodGrupo", and passes over it.
std::vector<std::string> LinhasArquivoImportacao(const std::string& g) {
  std::vector<std::string> linhas = {
      "CodGrupo|Grupo|CodProduto|Descricao|CodBarras|Unidade|QtdeMinima|QtdeAtual|ValorBrutoUnit|PrecoAtacado|"
      "PrecoVarejo|PrecoCompra|CodSitTrib|NCM|modBC_NFe|modBCST_NFe|AliquotaIPIVenda|AliquotaICMSVenda|"
      "AliquotaIVAVenda|AliquotaICMSRedVenda|AliquotaICMSComp|AliquotaIPIComp|AliquotaIVAComp|ValorICMSRedAntComp|"
      "Aquisicao|AliquotaDescReaj|AliquotaIPIReaj|AliquotaOAcresReaj|MarkupAtacado|MarkupVarejo|Localizacao|Baixar|"};
  auto grupos = g == "TODOS" ? sql::Abre("SELECT * FROM CadGrupos ORDER BY CodGrupo")
                             : sql::Abre("SELECT * FROM CadGrupos WHERE (CodGrupo) = :Par0", {g});
  for (grupos->First(); !grupos->Eof(); grupos->Next()) {
    QCoreApplication::processEvents();
    const std::string cod = Texto(*grupos, "CodGrupo");
    auto prod = sql::Abre("SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0 Order By CodProduto", {cod});
    for (prod->First(); !prod->Eof(); prod->Next()) {
      QCoreApplication::processEvents();
      const std::string p = Texto(*prod, "CodProduto");
      auto fisc = Linha("CadProdutosFiscal", cod, p);
      auto comp = Linha("CadProdutosComp", cod, p);
      // Accents are removed only from what is written; the lookups above use the codes as stored,
      // since a changed code would not match its rows.
      std::vector<std::string> c = {RemoveAcentos(cod), SemAcento(*grupos, "Grupo"), RemoveAcentos(p),
                                    SemAcento(*prod, "Descricao"), SemAcento(*prod, "CodBarras"),
                                    SemAcento(*prod, "Unidade"), Quatro(Numero(*prod, "QtdeMinima")),
                                    Quatro(Numero(*prod, "QtdeAtual"))};
      for (const char* preco : {"ValorBrutoUnit", "PrecoAtacado", "PrecoVarejo", "PrecoCompra"})
        c.push_back(QuatroMilhar(Numero(*prod, preco)));
      c.push_back(Texto(*fisc, "CodSitTrib"));
      c.push_back(fisc->IsEmpty() ? "" : MascaraNCM(Texto(*fisc, "NCM")));
      for (const char* f : {"modBC_NFe", "modBCST_NFe", "AliquotaIPIVenda", "AliquotaICMSVenda", "AliquotaIVAVenda",
                            "AliquotaICMSRedVenda", "AliquotaICMSComp", "AliquotaIPIComp", "AliquotaIVAComp"})
        c.push_back(Texto(*fisc, f));
      // The blank keeps Aquisicao in position 25. The import skips empty fields, so reading the
      // file back leaves the stored value of this column alone.
      c.push_back("");  // ValorICMSRedAntComp
      c.push_back(Texto(*fisc, "Aquisicao"));
      for (const char* f : {"AliquotaDescReaj", "AliquotaIPIReaj", "AliquotaOAcresReaj", "MarkupAtacado",
                            "MarkupVarejo", "Localizacao", "Baixar"})
        c.push_back(Texto(*comp, f));
      std::string l;
      // Each field is followed by "|", the last one too, just as the header ends with one.
      for (const std::string& campo : c) l += CampoSeparado(campo) + "|";
      linhas.push_back(l);
    }
  }
  return linhas;
}

// A blank group returns an empty path, which callers must tell apart from a written file. Trim
// serves only that test; the query receives the code untrimmed.
std::filesystem::path GerarArquivoImportacao(const std::string& grupo) {
  if (Trim(grupo).empty()) return {};
  // The code as asked; only what a file name cannot hold is replaced.
  return Grava("C:\\Quinvo\\TXT", "ProdImportacao_" + ParteNomeArquivo(grupo) + ".txt",
               LinhasArquivoImportacao(grupo));
}

std::vector<std::string> LinhasListaBalanco(const Date& hoje) {
  std::vector<std::string> linhas = {
      "ANO|MES|COD_ITEM|DESCR_ITEM|COD_NCM|QTDE|UNID_INV|VL_UNIT|CST_ICMS|CSOSN_ICMS|BC_ICMS|ALIQ_ICMS|VL_ICMS|"
      "ALIQ_PIS|VL_PIS|ALIQ_COFINS|VL_COFINS|VL_ITEM_IR|IVA_ST|BC_ICMS_ST|ICMS_ST|ALIQ_FCP|FCP_ST|IND_PROP|CNPJ|UF|"
      "GRUPO"};
  auto grupos = sql::Abre("SELECT * FROM CadGrupos ORDER BY CodGrupo");
  for (grupos->First(); !grupos->Eof(); grupos->Next()) {
    QCoreApplication::processEvents();
    const std::string cod = Texto(*grupos, "CodGrupo");
    // Products whose stock is zero, negative or null are left out by this condition.
    auto prod = sql::Abre(
        "SELECT * FROM CadProdutos WHERE CodGrupo = :Par0 and QtdeAtual > :Par1 Order By CodProduto", {cod, 0});
    for (prod->First(); !prod->Eof(); prod->Next()) {
      QCoreApplication::processEvents();
      auto fisc = Linha("CadProdutosFiscal", cod, Texto(*prod, "CodProduto"));
      // The month has no leading zero: March goes out as "3".
      std::vector<std::string> c = {std::to_string(hoje.year), std::to_string(hoje.month),
                                    SemAcento(*prod, "CodProduto"), SemAcento(*prod, "Descricao"),
                                    fisc->IsEmpty() ? "" : MascaraNCM(Texto(*fisc, "NCM")),
                                    QuatroMilhar(Numero(*prod, "QtdeAtual")), SemAcento(*prod, "Unidade"),
                                    QuatroMilhar(Numero(*prod, "PrecoCompra")), Texto(*fisc, "CodSitTrib")};
      // Nine values come before these blanks and the group after them, which makes the 27 columns
      // of the header: 9 + 17 + 1. A column filled in later must take the place of one of the
      // blanks.
      for (int i = 0; i < 17; ++i) c.push_back("");
      c.push_back(RemoveAcentos(cod));
      // The accounting program reads plain fields: each goes out as it is.
      std::string l;
      for (size_t i = 0; i < c.size(); ++i) l += (i ? "|" : "") + c[i];
      linhas.push_back(l);
    }
  }
  return linhas;
}

// The file name is fixed, so each run replaces the previous list.
std::filesystem::path GerarListaBalanco(const Date& hoje) {
  return Grava("C:\\Quinvo\\TXT", "ListaBalancoContimatic.txt", LinhasListaBalanco(hoje));
}

// The code and name given appear only in the title in row 1; the rows below run through every
// group. Rows and columns count from 1, and row 3 stays blank between the headings and the data.
std::filesystem::path GerarListaReajuste(const std::string& codigo, const std::string& nome) {
  office::SpreadsheetWriter w;
  w.Text(1, 2, "Lista para Reajuste de Preços - Referente ao Grupo: " + codigo + " - " + nome);
  const char* titulos[] = {"Código do Grupo", "Cód. Produto", "Aliq. Desc. Venda", "Aliq. Out. Acres. Venda",
                           "Aliq. IPI Venda", "Preço Atacado", "Preço Varejo"};
  for (size_t i = 0; i < 7; ++i) w.Text(2, i + 1, titulos[i]);
  size_t linha = 4;
  auto grupos = sql::Abre("SELECT * FROM CadGrupos ORDER BY CodGrupo");
  for (grupos->First(); !grupos->Eof(); grupos->Next()) {
    QCoreApplication::processEvents();
    const std::string cod = Texto(*grupos, "CodGrupo");
    auto prod = sql::Abre("SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0 Order By CodProduto", {cod});
    // The row number advances in the loop header, so the "continue" for a product without a
    // complement row still moves on to the next line. Such a product shows only its group and
    // code.
    for (prod->First(); !prod->Eof(); prod->Next(), ++linha) {
      QCoreApplication::processEvents();
      const std::string p = Texto(*prod, "CodProduto");
      w.Text(linha, 1, cod);
      w.Text(linha, 2, p);
      auto comp = Linha("CadProdutosComp", cod, p);
      if (comp->IsEmpty()) continue;
      size_t col = 3;
      // These fill columns 3 to 7 under the headings above. The order differs from the import
      // file's, where the IPI rate comes before the other additions.
      for (const char* f : {"AliquotaDescReaj", "AliquotaOAcresReaj", "AliquotaIPIReaj", "MarkupAtacado", "MarkupVarejo"})
        w.Text(linha, col++, Texto(*comp, f));
    }
  }
  const std::filesystem::path alvo = paths::Ensure(paths::Resolve("C:\\Quinvo\\XLS")) / "ListaReajuste.xlsx";
  w.Save(alvo);
  return alvo;
}

}  // namespace quinvo::products
