/*
 * Turns the rows of the month's register into NotaExportada values and makes three exports from
 * them: a CSV text, payables in ContaCorrente and a ZIP of XML and PDF files. NotasDoRegistro
 * reads the dataset once; the exports then work from the vector and leave the dataset alone. For
 * the ZIP, files are first prepared in a folder on disk, where PDFComNomeDoRegistro gives the
 * DANFE its invoice name, and AchaSemCaixa then finds what is to be packed. The long loops run
 * `mensagens`, when given, as they go.
 */
#include "purchases/incoming/data/register_exports.h"

#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/zip_archive.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/data/incoming_store.h"
#include "purchases/incoming/data/named_sql.h"
#include "purchases/incoming/nfe_entry.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
namespace fs = std::filesystem;
using text::Trim;

namespace {

// A missing date becomes an empty column, which keeps the columns after it in place.
std::string Data(const std::optional<Date>& d) { return d ? convert::FormatDate(*d) : std::string(); }
std::string Valor(double v) { return convert::FormatMoney(v, 2); }

// Changes the letters A to Z alone; the bytes of accented UTF-8 letters stay as they are, so such
// names match only when those letters have the same case.
std::string Minusculas(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

std::string Quantidade(double v) {
  std::string s = convert::FormatMoney(v, 4);
  std::string out;
  for (char ch : s)
    if (ch != '.') out += ch;  // "0.0000": no thousands separator
  return out;
}

}  // namespace

// NULL is treated in two ways. Numbers and the tax and invoice values become 0, while the
// supplier, the dates and ValorVencto stay without a value, so that the exports can tell "none"
// from zero and write an empty column or a NULL.
NotaExportada NotaAtual(const db::Dataset& q) {
  auto valor = [&q](const char* nome) { return q.FieldByName(nome)->AsVariant(); };
  NotaExportada n;
  n.Sequencial = valor("Sequencial").IsNull() ? 0 : static_cast<int>(valor("Sequencial").ToInt64());
  if (const db::Value v = valor("CodFornecedor"); !v.IsNull()) n.CodFornecedor = static_cast<int>(v.ToInt64());
  n.NumeroNF = valor("NumeroNF").IsNull() ? 0 : static_cast<int>(valor("NumeroNF").ToInt64());
  n.Fornecedor = Trim(q.FieldByName("Fornecedor")->AsString());
  n.ChaveAcesso = Trim(q.FieldByName("ChaveAcesso")->AsString());
  if (const db::Value v = valor("DataEntrada"); !v.IsNull()) n.DataEntrada = v.ToDate();
  if (const db::Value v = valor("DataVencto"); !v.IsNull()) n.DataVencto = v.ToDate();
  n.ValorICMS = valor("ValorICMS").IsNull() ? 0 : valor("ValorICMS").ToDouble();
  n.ValorIPI = valor("ValorIPI").IsNull() ? 0 : valor("ValorIPI").ToDouble();
  n.ValorNF = valor("ValorNF").IsNull() ? 0 : valor("ValorNF").ToDouble();
  if (const db::Value v = valor("ValorVencto"); !v.IsNull()) n.ValorVencto = v.ToDouble();
  return n;
}

std::vector<NotaExportada> NotasDoRegistro(db::Dataset& q, const std::function<void()>& mensagens) {
  std::vector<NotaExportada> out;
  // A query that is not open gives an empty list, not an error.
  if (!q.Active()) return out;
  // Moves the dataset's own cursor, so a caller that needs the current row must save its place
  // first.
  for (q.First(); !q.Eof(); q.Next()) {
    if (mensagens) mensagens();
    out.push_back(NotaAtual(q));
  }
  return out;
}

std::string NomeCSVRegistro(int mes, int ano) {
  return "NFEntradas_" + std::to_string(mes) + "_" + std::to_string(ano) + ".csv";
}

// Lines have 15 columns. An invoice line fills the first 8 and ends with a bar; an item line
// starts with 8 bars, so its supplier code falls in the ninth. A new column has to be added to the
// heading, the invoice line and the item line together.
std::string TextoCSVRegistro(db::Connection& c, const std::vector<NotaExportada>& notas, const std::string& titulo,
                             const std::string& resumo_total, const std::string& resumo_icms,
                             const std::function<void()>& mensagens) {
  std::string t;
  auto linha = [&t](const std::string& s) { t += s + "\r\n"; };
  linha(titulo);
  linha(
      "Cod Fornecedor|Fornecedor|Numero NF|Data Entrada|Valor ICMS|Valor IPI|Data Vencto|Valor NF|Cod Prod "
      "Fornecedor|Cod Prod Interno|Descricao|Unidade|Quantidade|Valor Unit|Valor Total");
  for (const auto& n : notas) {
    if (mensagens) mensagens();
    // NULL for an invoice without a supplier. An SQL comparison with NULL matches no row, so the
    // items of such an invoice get an empty own product code.
    const db::Value fornecedor = n.CodFornecedor ? db::Value(*n.CodFornecedor) : db::Value();
    linha((n.CodFornecedor ? std::to_string(*n.CodFornecedor) : std::string()) + "|" + n.Fornecedor + "|" + std::to_string(n.NumeroNF) + "|" +
          Data(n.DataEntrada) + "|" + Valor(n.ValorICMS) + "|" + Valor(n.ValorIPI) + "|" + Data(n.DataVencto) + "|" +
          Valor(n.ValorNF) + "|");
    for (Comando i(c,
                   {"SELECT Sequencial,CodProduto,Produto,Unidade,Quantidade,ValorUnit", "FROM NFEntradasItens", "WHERE",
                    "Sequencial = :Par0"},
                   {n.Sequencial});
         i.Proxima();) {
      if (mensagens) mensagens();
      const std::string codigo = Trim(i.Texto("CodProduto"));
      std::string interno;
      // The first link found is used. The join needs the product to exist, so a link to a deleted
      // product also leaves the column empty.
      if (Comando p(c,
                    {"SELECT P.IDProduto,P.CodProduto, F.*", "FROM CadProdutos P, CadProdutosFornec F", "WHERE",
                     "F.CodFornecedor    = :Par0 and", "F.CodProdutoFornec = :Par1 and",
                     "P.IDProduto        = F.IDProduto"},
                    {fornecedor, codigo});
          p.Proxima())
        interno = Trim(p.Texto("CodProduto"));
      const double q = i.Numero("Quantidade");
      const double v = i.Numero("ValorUnit");
      // The total is the product of the stored quantity and unit value, not of the formatted texts
      // in the line, so it can differ by cents from what a reader multiplies by hand.
      linha("||||||||" + codigo + "|" + interno + "|" + Trim(i.Texto("Produto")) + "|" + Trim(i.Texto("Unidade")) +
            "|" + Quantidade(q) + "|" + Valor(v) + "|" + Valor(q * v));
    }
  }
  linha(resumo_total);
  linha(resumo_icms);
  return t;
}

// An exception during an insert leaves before the commit, so the list is written as a whole and
// the count returned covers all of it.
int ExportarContaCorrente(db::Connection& c, int empresa, const Date& hoje, const std::vector<NotaExportada>& notas,
                          const std::function<void()>& mensagens) {
  sql::Transaction t(c);
  int n = 0;
  for (const auto& nota : notas) {
    if (mensagens) mensagens();
    const std::string numero = std::to_string(nota.NumeroNF);
    // An invoice without an instalment value still gets its row, with 0; ValorNF is not used in
    // its place.
    const double valor = nota.ValorVencto.value_or(0);
    sql::Insert(c, "ContaCorrente",
                {{"NumBanco", 121128},
                 {"CodBanco", std::string()},
                 {"Banco", "LANCAMENTO LIVRE"},
                 {"CodEmpresa", empresa},
                 {"DataLanc", hoje},
                 {"DataVencto", nota.DataVencto ? db::Value(*nota.DataVencto) : db::Value()},
                 {"NumDocumento", numero},
                 {"Codigo", std::string(kCodigoNFEntrada)},
                 {"Descricao", utf8::Left(nota.Fornecedor, 120)},
                 {"Debito", valor},
                 {"Credito", 0.0},
                 {"Pago", "N"},
                 {"Saldo", 0.0},
                 {"Transferido", "N"},
                 {"TipoLanc", "S"},
                 {"QtdeParcelas", 1},
                 {"CodFornecedor", nota.CodFornecedor ? db::Value(*nota.CodFornecedor) : db::Value()},
                 {"ValorPagto", valor}});
    ++n;
  }
  t.Commit();
  return n;
}

// The exact name is tried first, so it wins over a file that differs in case and usually spares
// the scan of the folder. With the error code given, a missing or unreadable folder ends the scan
// and gives nullopt instead of an exception.
std::optional<fs::path> AchaSemCaixa(const fs::path& pasta, const std::string& nome) {
  std::error_code ec;
  if (fs::exists(pasta / nome, ec)) return pasta / nome;
  const std::string alvo = Minusculas(nome);
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
    if (it->is_regular_file(ec) && Minusculas(it->path().filename().string()) == alvo) return it->path();
  return std::nullopt;
}

bool PDFComNomeDoRegistro(const fs::path& pasta, const std::string& chave, const std::string& nome) {
  const auto pdf = AchaSemCaixa(pasta, chave + "-nfe.pdf");
  if (!pdf) return false;
  std::error_code ec;
  // The copy comes before the delete, so a failed copy leaves the PDF under its key name. A failed
  // delete is ignored: the file under `nome` exists by then, and that is what the result reports.
  fs::copy_file(*pdf, pasta / nome, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  fs::remove(*pdf, ec);
  return true;
}

ArquivoContador ArquivoContabilidade(db::Connection& c, int empresa, int mes, int ano,
                                     const std::vector<NotaExportada>& notas, const fs::path& pasta_xml,
                                     const fs::path& pasta_ads, const fs::path& pasta_tmp, const EscritorDANFE& danfe,
                                     const std::function<void()>& mensagens) {
  ArquivoContador r;
  std::error_code ec;
  fs::create_directories(pasta_tmp, ec);
  const fs::path destino =
      pasta_tmp / ("XMLPDF_Fornec_" + std::to_string(mes) + "_" + std::to_string(ano) + ".zip");
  // Removes the archive of an earlier run for the same month, so its entries do not carry over.
  fs::remove(destino, ec);
  os::ZipWriter zip(destino);
  for (const auto& n : notas) {
    // Without an access key there is no file name to look for, so the invoice is left out.
    if (n.ChaveAcesso.empty()) continue;
    if (mensagens) mensagens();
    const std::string pdf_nome = "NFe" + std::to_string(n.NumeroNF) + ".pdf";
    fs::path pasta;
    std::optional<fs::path> xml;
    // The received-document record of the key, of whichever company; the
    // current company's texts of its number are written when the protocol of
    // the document they hold names that key (one that does not read as an
    // NF-e is not written under the key's name).
    Comando baixado(c, {"select * from NFEntradasBaixadas where chNFe = :Par0"}, {n.ChaveAcesso});
    // The record decides the folder: a downloaded document is written anew from the database into
    // `pasta_xml`, and another one has to be in `pasta_ads` already.
    if (baixado.Proxima()) {
      pasta = pasta_xml;
      fs::create_directories(pasta, ec);
      for (Comando x(c,
                     {"select * from NFEntradasBaixadasXML", "where", "CodEmpresa = :Par0 and", "NumeroNFe  = :Par1"},
                     {empresa, baixado.Campo("NumeroNFe")});
           x.Proxima();) {
        if (mensagens) mensagens();
        const std::string texto = x.Texto("XML");
        try {
          // The number alone can belong to several suppliers' invoices, so each text must name the
          // key in its protocol. A text that cannot be read is passed over and the search goes on.
          if (LeNFeEntrada(texto).chave_protocolo != n.ChaveAcesso) continue;
        } catch (const std::exception&) {
          continue;
        }
        // If the XML cannot be written, its PDF is not made either.
        if (!os::WriteFileAtomic(pasta / (n.ChaveAcesso + "-nfe.xml"), texto)) continue;
        // The writer's result is not checked: when no PDF comes out, the renaming finds nothing
        // and the search before packing settles what goes in.
        if (danfe) danfe(texto, pasta / (n.ChaveAcesso + "-nfe.pdf"));
        PDFComNomeDoRegistro(pasta, n.ChaveAcesso, pdf_nome);
      }
    } else {
      pasta = pasta_ads;
      xml = AchaSemCaixa(pasta, n.ChaveAcesso + "-nfe.xml");
      // In this folder the XML is required; without it the invoice is left out even if a PDF is
      // there.
      if (!xml) continue;
      if (!AchaSemCaixa(pasta, n.ChaveAcesso + ".pdf") && danfe) {
        std::string texto;
        try {
          // A file that cannot be read drops the invoice from the archive without stopping the
          // export.
          texto = LeArquivoLimitado(*xml);
        } catch (const std::exception&) {
          continue;
        }
        danfe(texto, pasta / (n.ChaveAcesso + "-nfe.pdf"));
        PDFComNomeDoRegistro(pasta, n.ChaveAcesso, pdf_nome);
      }
    }
    // What is packed depends on the files in the folder, not on the steps above, so a file left by
    // an earlier run is packed too. Entry names are built from the key and the number, whatever
    // the letter case on disk.
    bool algum = false;
    if (auto x = AchaSemCaixa(pasta, n.ChaveAcesso + "-nfe.xml")) {
      zip.AddFile(n.ChaveAcesso + "-nfe.xml", *x);
      algum = true;
    }
    if (auto p = AchaSemCaixa(pasta, pdf_nome)) {
      zip.AddFile(pdf_nome, *p);
      algum = true;
    }
    // Counts invoices, not files: one with both XML and PDF adds 1.
    if (algum) ++r.notas;
  }
  // The archive is made also for a month without files: the e-mail form
  // then offers it as it is. The ZIP library writes no file for an archive
  // without entries, so that one is its bare end record.
  if (r.notas == 0) {
    // The record is 22 bytes, the 4 of the signature and 18 zeros. The lengths are given
    // explicitly because text with zero bytes would be cut at the first one.
    if (!os::WriteFileAtomic(destino, std::string("PK\x05\x06", 4) + std::string(18, '\0')))
      throw Exception("Não foi possível gravar o arquivo " + destino.filename().string() + "!");
  } else {
    // The archive is closed before its path is returned, so the caller gets a finished file.
    zip.Close();
  }
  r.zip = destino;
  return r;
}

}  // namespace quinvo::purchases
