// Products of received NF-e documents refilled from the stored XML, once,
// when ManifestacaoProd gets its company column.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/steps_internal.h"
#include "core/upgrades/upgrade_steps.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::upgrades {

namespace {

using Ctx = schema::ContextoAtualizacao;

// Stored in the database as the column's comment and compared as a whole, so a changed wording
// would no longer recognise a reload left pending under the old one.
constexpr const char* kRecargaPendente = "Recarga de produtos pendente";

// Holds the one reader shared by SetNFeProductReader and the reload. It starts empty, which the
// reload tests before use.
NFeProductReader& Reader() {
  static NFeProductReader reader;
  return reader;
}

bool ReloadPending(db::Connection& conn) {
  // The name is compared in capitals, as Firebird's catalogue keeps unquoted names. Without the
  // column the answer is false.
  for (const auto& t : TiposColunas(conn, "ManifestacaoProd"))
    if (t.nome == "CODEMPRESA") return t.descricao == kRecargaPendente;
  return false;
}

}  // namespace

void SetNFeProductReader(NFeProductReader reader) { Reader() = std::move(reader); }

// Reads the stored documents, has the reader split each XML into products, and for each product
// either completes the matching row or appends a new one.
void RecarregaProdutosManifestacao(Ctx& c) {
  Reabre(c);
  db::Connection& conn = Conexao(c);
  struct Doc {
    db::Value cod_empresa, id_dfe;
    std::string numero_nfe, xml;
  };
  std::vector<Doc> docs;
  // If either table is missing, the list stays empty and the reload ends without touching a
  // product.
  if (TabelaExiste(conn, "NFEntradasBaixadas") && TabelaExiste(conn, "NFEntradasBaixadasXML")) {
    auto st = conn.Prepare(
        "select NFEB.CodEmpresa, NFEB.IDDFE, NFEB.NumeroNFe, NFEBXML.CodEmpresa, NFEBXML.IDDFE, "
        "NFEBXML.NumeroNFe, NFEBXML.XML from NFEntradasBaixadas NFEB "
        "join NFEntradasBaixadasXML NFEBXML on NFEB.CodEmpresa = NFEBXML.CodEmpresa "
        "and NFEB.IDDFE = NFEBXML.IDDFE and NFEB.NumeroNFe = NFEBXML.NumeroNFe "
        "order by NFEB.CodEmpresa, NFEB.NumeroNFe");
    st->Execute();
    std::vector<db::Value> row;
    while (st->Fetch(row)) {
      // Positions follow the select list: 0 to 2 identify the document and 6 is the XML; 3 to 5
      // repeat the join columns and are not used. A null number becomes an empty string.
      Doc d{row[0], row[1], row[2].IsNull() ? std::string() : std::string(db::TrimRight(row[2].ToText())), {}};
      // The XML may arrive as text or as bytes. For any other kind, null included, the reader is
      // given an empty string.
      if (row[6].IsText()) d.xml = row[6].Str();
      else if (row[6].kind() == db::Value::Kind::Bytes) d.xml = row[6].GetBytes().data;
      docs.push_back(std::move(d));
    }
  }

  // Stops the upgrade with the reload still pending, rather than dropping it.
  if (!docs.empty() && !Reader()) throw std::logic_error("Leitor de NF-e não definido para a recarga de produtos");
  // The products are written through the table data module, which the start
  // has not created yet; one the program already holds is kept.
  std::unique_ptr<TMD_Tb> criado;
  if (!MD_Tb) criado = std::make_unique<TMD_Tb>(nullptr, &conn);
  db::Query& q = *MD_Tb->ZQyManifestacaoProd;
  // The query belongs to the shared module, so its own SQL is saved here and put back on both ways
  // out.
  const std::string texto_fixo = q.SQL.Text();
  auto restaura = [&] {
    q.Close();
    q.SQL.SetText(texto_fixo);
  };

  int total = static_cast<int>(docs.size());
  if (c.progresso) {
    c.progresso->DefineSecundaria(true, 0, total);
    c.progresso->DefineTexto("Ajustando produtos NFe Entradas de Fornecedores...");
  }
  int n = 0;
  try {
    for (const Doc& d : docs) {
      try {
        const std::vector<ReceivedProduct> items = Reader()(d.xml, d.numero_nfe);
        for (const ReceivedProduct& item : items) {
          // The same cut texts serve the search and the new row. A code of 34 characters is stored
          // as its first 30 and looked up by those 30, so a repeated reload finds the row it wrote
          // before.
          const std::string cprod(text::FirstChars(item.cProd, 30)), xprod(text::FirstChars(item.xProd, 240));
          q.Close();
          q.SQL.SetText(
              "select * from ManifestacaoProd where idDFe = :idDFe and CodProdutoFornec = :CodProdutoFornec "
              "and Descricao = :Descricao and Quantidade = :Quantidade and VlUnitProd = :VlUnitProd");
          // The company is not part of the search, because the rows to be completed do not have
          // one yet.
          q.ParamByName("idDFe")->SetValue(d.id_dfe);
          q.ParamByName("CodProdutoFornec")->SetAsString(cprod);
          q.ParamByName("Descricao")->SetAsString(xprod);
          q.ParamByName("Quantidade")->SetAsFloat(item.qCom);
          q.ParamByName("VlUnitProd")->SetAsFloat(item.vUnCom);
          q.Open();
          // An existing row gets just its company; its other fields are kept. When several rows
          // match, the first is taken.
          if (!q.IsEmpty()) {
            q.First();
            q.Edit();
            q.FieldByName("CodEmpresa")->SetValue(d.cod_empresa);
            q.Post();
            continue;
          }
          q.Append();
          q.FieldByName("CodEmpresa")->SetValue(d.cod_empresa);
          q.FieldByName("idDFe")->SetValue(d.id_dfe);
          q.FieldByName("CodProdutoFornec")->SetAsString(cprod);
          q.FieldByName("Descricao")->SetAsString(xprod);
          q.FieldByName("Quantidade")->SetAsFloat(item.qCom);
          q.FieldByName("VlUnitProd")->SetAsFloat(item.vUnCom);
          q.FieldByName("VlProd")->SetAsFloat(item.vProd);
          q.FieldByName("Difal")->SetAsFloat(item.vICMSUFDest);
          q.FieldByName("FCP")->SetAsFloat(item.vFCPUFDest);
          q.FieldByName("vIPI")->SetAsFloat(item.vIPI);
          q.FieldByName("pIPI")->SetAsFloat(item.pIPI);
          q.FieldByName("EntrouEst")->SetAsString("N");
          q.Post();
        }
      } catch (const std::exception&) {
        // a damaged document: the rest of its items is skipped, the next one follows
        try {
          // Drops an edit or append left open by the failure, so that the query can serve the next
          // document. A failing Cancel is ignored for the same reason.
          q.Cancel();
        } catch (...) {
        }
      }
      // Damaged documents count too, so the bar still reaches the total.
      ++n;
      if (c.progresso) c.progresso->DefineSecundaria(true, n, total);
      ProcessaMensagens(c);
    }
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
  // Comes after `restaura`, which still uses the query inside this module. A module the program
  // already held is not in `criado` and stays.
  criado.reset();
  if (c.progresso) {
    c.progresso->DefineSecundaria(false, 0, total);
    c.progresso->DefineTexto("");
  }
}

void AtualizaManifestacaoProd(Ctx& c) {
  Passo p(c, "ManifestacaoProd");
  db::Connection& conn = Conexao(c);
  // Looked up before the column is added: the mark can only come from an earlier run that did not
  // finish.
  bool pending = p.Tem("CodEmpresa") && ReloadPending(conn);
  if (p.Acrescenta("CodEmpresa")) {
    // Marked until the reload ends, so that a stopped run reloads again.
    Executa(c, std::string("Comment On Column ManifestacaoProd.CodEmpresa Is '") + kRecargaPendente + "'");
    pending = true;
  }
  if (!pending) return;
  RecarregaProdutosManifestacao(c);
  // Reached only when the reload returns. An exception skips it, the mark stays, and the next run
  // starts the reload over.
  Executa(c, "Comment On Column ManifestacaoProd.CodEmpresa Is Null");
}

}  // namespace quinvo::upgrades
