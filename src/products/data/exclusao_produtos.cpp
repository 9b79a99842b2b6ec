/*
 * Removes products or whole groups, or changes a product's group, by running one SQL statement per
 * companion table through the sql:: helpers. The deletions and the transfer first hold a
 * ModuloQuelvix, so the edition's data module exists before the certificate table is looked for,
 * and then work inside sql::EmTransacao on MD's connection. Most companion rows are found by group
 * and product code, while supplier links, purchase rates and marketplace listings are found by
 * IdProduto through ExcluiPorId. The last two functions produce the random confirmation code for a
 * group deletion and the mail text around it.
 */
#include "products/data/exclusao_produtos.h"

#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/audit/audit_log.h"
#include "core/data/md.h"
#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

namespace {

// The edition is the first "|"-separated field of the menu customization text, compared exactly,
// case included.
bool Quelvix() { return ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix"; }

// The Quelvix edition's data module for one deletion or transfer: created
// when no screen holds it (its creation makes the certificate table) and
// freed afterwards, as the edit form does.
class ModuloQuelvix {
 public:
  // Creates a module only when the global MD_QW is empty and MD_SQLite exists. Otherwise proprio_
  // stays null, and a module that a screen holds is neither replaced nor freed here.
  ModuloQuelvix() {
    if (Quelvix() && !MD_QW && MD_SQLite) proprio_ = std::make_unique<TMD_QW>();
  }

 private:
  std::unique_ptr<TMD_QW> proprio_;  // its destructor empties the global
};

// The rows of one product keyed by its id: its supplier links and purchase
// rates go; its piece and detailed-description rows stay. A marketplace
// listing linked to it is offered for linking again.
void ExcluiPorId(int id) {
  for (const char* t : {"CadProdutosFornec", "CadProdutosFiscalCompras"})
    sql::Executa(std::string("DELETE FROM ") + t + " WHERE (IdProduto) = :Par0", {id});
  // Only listings in "VINCULADO" change; a listing of the product in another status keeps it.
  sql::Executa("UPDATE CadProdutosSKUMP SET Status = :Par0 WHERE Status = :Par1 and IDProduto = :Par2",
               {"PENDENTE", "VINCULADO", id});
}

}  // namespace

void ExcluiProduto(const ProdutoChave& p) {
  ModuloQuelvix qw;
  sql::EmTransacao(*MD->ZConnection1, [&] {
    // The stock is read before the deletes because the audit row below records it and the product
    // row is gone by the end. A missing row or a null quantity is recorded as 0.
    auto linha = sql::Abre(
        "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = :Par0 and CodProduto = :Par1 and IdProduto = :Par2",
        {p.grupo, p.produto, p.id});
    const double qtde = linha->IsEmpty() || linha->Fields(0)->IsNull() ? 0 : linha->Fields(0)->AsFloat();
    for (const char* t : {"CadProdutosBaixaExtra", "CadProdutosItens", "CadProdutosFiscal", "CadProdutosComp"})
      sql::Executa(std::string("DELETE FROM ") + t + " WHERE (CodGrupo) = :Par0 and (CodProduto) = :Par1",
                   {p.grupo, p.produto});
    ExcluiPorId(p.id);
    GravaLogOperacaoProduto(p.grupo, p.produto, "CadProdutos", 0, 0, qtde,
                            "SpeedButton4Click - Excluir Produto - Operação em: " + Agora(), UsuarioLogado,
                            text::UpperAscii(NomeComputador()));
    if (Quelvix() && sql::TemTabela("CadProdutosCert_QW"))
      sql::Executa("DELETE FROM CadProdutosCert_QW WHERE CodGrupo = :Par0 and CodProduto = :Par1",
                   {p.grupo, p.produto});
    sql::Executa("DELETE FROM CadProdutos WHERE IdProduto = :Par0 and CodGrupo = :Par1 and CodProduto = :Par2",
                 {p.id, p.grupo, p.produto});
  });
}

void ExcluiGrupo(const std::string& g) {
  ModuloQuelvix qw;
  sql::EmTransacao(*MD->ZConnection1, [&] {
    // The ids are gathered before CadProdutos is emptied: the tables ExcluiPorId handles know a
    // product only by its id, which could no longer be looked up afterwards.
    std::vector<int> ids;
    auto q = sql::Abre("SELECT IdProduto FROM CadProdutos WHERE (CodGrupo) = :Par0", {g});
    for (q->First(); !q->Eof(); q->Next()) ids.push_back(q->Fields(0)->AsInteger());
    sql::Executa("DELETE FROM CadProdutos WHERE (CodGrupo) = :Par0", {g});
    for (const char* t : {"CadProdutosFiscal", "CadProdutosComp", "CadProdutosBaixaExtra", "CadProdutosItens"})
      sql::Executa(std::string("DELETE FROM ") + t + " WHERE (CodGrupo) = :Par0", {g});
    for (int id : ids) ExcluiPorId(id);
    // One audit row stands for the whole group: the group code fills the product argument too, and
    // the quantity is 0 instead of a stock.
    GravaLogOperacaoProduto(g, g, "CadProdutos", 0, 0, 0, "SpeedButton5Click - Excluir Grupo - Operação em: " + Agora(),
                            UsuarioLogado, text::UpperAscii(NomeComputador()));
    if (Quelvix() && sql::TemTabela("CadProdutosCert_QW"))
      sql::Executa("DELETE FROM CadProdutosCert_QW WHERE CodGrupo = :Par0", {g});
    sql::Executa("DELETE FROM CadGrupos WHERE CodGrupo = :Par0", {g});
  });
}

std::string MensagemProdutoExistente(const std::string& produto, const std::string& destino) {
  return "Já existe um produto com código " + produto + " no grupo " + destino + "\r\r\r" + "O produto " + produto +
         " não será transferido deste grupo!";
}

// Each product gets its own transaction, while one ModuloQuelvix serves the whole list. The target
// is queried again for each product, so of two entries with the same code from different groups
// the first moves and the second is refused. A product already in the target group finds its own
// row and is refused as well.
ResultadoTransferencia TransfereProdutos(const std::vector<ProdutoChave>& produtos, const std::string& t,
                                         const std::function<void(const std::string&)>& recusado) {
  ResultadoTransferencia r;
  ModuloQuelvix qw;
  for (const ProdutoChave& p : produtos) {
    if (!sql::Abre("SELECT 1 FROM CadProdutos WHERE CodGrupo = :Par0 and CodProduto = :Par1", {t, p.produto})
             ->IsEmpty()) {
      r.recusados.push_back(p.produto);
      if (recusado) recusado(p.produto);  // told at its row, before the next one moves
      continue;
    }
    sql::EmTransacao(*MD->ZConnection1, [&] {
      for (const char* tab : {"CadProdutosComp", "CadProdutosFiscal", "CadProdutosBaixaExtra", "CadProdutosItens"})
        sql::Executa(std::string("UPDATE ") + tab + " SET CodGrupo = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2",
                     {t, p.grupo, p.produto});
      if (Quelvix() && sql::TemTabela("CadProdutosCert_QW"))
        sql::Executa("UPDATE CadProdutosCert_QW SET CodGrupo = :Par0 WHERE CodGrupo = :Par1 and CodProduto = :Par2",
                     {t, p.grupo, p.produto});
      // The values follow the parameter numbers, not their places in the text: Par1 is the id
      // although it comes last in the statement.
      sql::Executa("UPDATE CadProdutos SET CodGrupo = :Par0 WHERE CodGrupo = :Par2 and CodProduto = :Par3 and "
                   "IdProduto = :Par1",
                   {t, p.id, p.grupo, p.produto});
    });
    r.movidos.push_back(p.produto);
  }
  return r;
}

int NovoCodigoExclusao() {
  // Uniform over 0..99998: values past the last whole multiple are drawn again.
  constexpr uint32_t kFaixa = 99999, kLimite = UINT32_MAX - UINT32_MAX % kFaixa;
  // kLimite is 4294957050, that is 42950 times 99999, so each remainder is equally likely among
  // the accepted draws. A draw of 100000 gives 1; one of 4294957050 or more is drawn again.
  while (true) {
    uint32_t v = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
      throw std::runtime_error("Falha do gerador de números aleatórios.");
    if (v < kLimite) return static_cast<int>(v % kFaixa);
  }
}

// The code is written without leading zeros, so 42 appears as "42".
std::string CorpoCodigoExclusao(int codigo) {
  return "Código validador para excluir o GRUPO no cadastro de produtos\r\n\r\n\r\n\r\n" + std::to_string(codigo) +
         "\r\n\r\n\r\n\r\nDigite o código acima no Sistema QUINV";
}

}  // namespace quinvo::products
