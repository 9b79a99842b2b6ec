/*
 * Copies the invoice files of the companies' sales into year and month folders. The setting of the
 * shown company decides whether the run happens at all; then companies are walked by code and
 * their sales by number, and for each usable access key a fixed list of file names is tried. A
 * read or write failure throws and ends the run, leaving the copies already made in place.
 */
#include "registries/companies/data/monthly_filing.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

// Copies one file when it exists; false when there is none.
bool Copia(const std::filesystem::path& origem, const std::filesystem::path& destino) {
  // The error_code overload makes an unreachable path count as a missing file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(origem, ec)) return false;
  std::ifstream in(origem, std::ios::binary);
  if (!in) throw Exception("Não foi possível ler o arquivo " + origem.string());
  std::ostringstream conteudo;
  conteudo << in.rdbuf();
  if (!os::WriteFileAtomic(destino, conteudo.str()))
    throw Exception("Não foi possível gravar o arquivo " + destino.string());
  return true;
}

}  // namespace

std::filesystem::path PastaEmpresaXML(const std::filesystem::path& base, int cod_empresa) {
  return base / (std::to_string(cod_empresa) + "_XML_PDF_NFe");
}

int AjustaXMLPastas(db::Connection& conn, int cod_mostrada, const std::filesystem::path& base,
                    const std::function<void()>& bombear) {
  auto separar = sql::First(conn, "SELECT SepararMensal FROM CadEmpresas WHERE CodEmpresa = ?", {cod_mostrada});
  if (!separar || sql::Text((*separar)[0]) != "SIM") return 0;
  int copiados = 0;
  for (const auto& empresa : sql::All(conn, "SELECT CodEmpresa FROM CadEmpresas ORDER BY CodEmpresa")) {
    int cod = sql::Int(empresa[0]);
    std::filesystem::path pasta = PastaEmpresaXML(base, cod);
    for (const auto& venda : sql::All(conn,
                                      "SELECT NumeroVenda, DataEmissao, NumeroNFe FROM Vendas "
                                      "WHERE CodEmpresa = ? AND NumeroNFe > ? ORDER BY NumeroVenda",
                                      {cod, 0})) {
      // Its destructor runs bombear at the end of each turn, also when one of the "continue" lines
      // below skips the sale. A plain call at the bottom of the loop would miss those.
      struct Bombeia {
        const std::function<void()>& f;
        ~Bombeia() {
          if (f) f();
        }
      } depois_da_venda{bombear};
      if (venda[1].IsNull()) continue;
      Date emissao = venda[1].ToDate();
      std::filesystem::path mes = pasta / std::to_string(emissao.year) / std::to_string(emissao.month);
      // Does nothing when the folder exists. It comes before the key is looked up, so a dated sale
      // without a key still gets its month folder.
      std::filesystem::create_directories(mes);
      auto chave = sql::First(conn, "SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda[0]});
      if (!chave) continue;
      // The key names files: it must stay one plain name inside the folder.
      std::string k = text::Trim(sql::Text((*chave)[0]));
      if (k.empty() || !text::AllLettersAndDigits(k)) continue;
      std::vector<std::string> nomes = {k + "-nfe.xml"};
      // One sale tries 24 names: the invoice, 21 event sequences and two prints. Names without a
      // file add nothing to the count.
      for (int n = 20; n >= 0; --n) nomes.push_back(k + "110110" + std::to_string(n) + "-procEventoNFe.xml");
      std::string numero = std::to_string(sql::Int(venda[2]));
      nomes.push_back("NFe" + numero + ".pdf");
      nomes.push_back("CCe" + numero + ".pdf");
      for (const auto& nome : nomes) copiados += Copia(pasta / nome, mes / nome) ? 1 : 0;
    }
    if (bombear) bombear();
  }
  return copiados;
}

}  // namespace quinvo::registries
