// Products of received NF-e documents refilled from the stored XML, once,
// when ManifestacaoProd gets its company column.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/steps_internal.h"
#include "core/upgrades/upgrade_steps.h"
#include "platform/base/text.h"

namespace quinvo::upgrades {

namespace {

using Ctx = schema::ContextoAtualizacao;

constexpr const char* kRecargaPendente = "Recarga de produtos pendente";

NFeProductReader& Reader() {
  static NFeProductReader reader;
  return reader;
}

bool ReloadPending(db::Connection& conn) {
  for (const auto& t : TiposColunas(conn, "ManifestacaoProd"))
    if (t.nome == "CODEMPRESA") return t.descricao == kRecargaPendente;
  return false;
}

}  // namespace

void SetNFeProductReader(NFeProductReader reader) { Reader() = std::move(reader); }

void RecarregaProdutosManifestacao(Ctx& c) {
  Reabre(c);
  db::Connection& conn = Conexao(c);
  struct Doc {
    db::Value cod_empresa, id_dfe;
    std::string xml;
  };
  std::vector<Doc> docs;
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
      Doc d{row[0], row[1], {}};
      if (row[6].IsText()) d.xml = row[6].Str();
      else if (row[6].kind() == db::Value::Kind::Bytes) d.xml = row[6].GetBytes().data;
      docs.push_back(std::move(d));
    }
  }

  // Stops the upgrade with the reload still pending, rather than dropping it.
  if (!docs.empty() && !Reader()) throw std::logic_error("Leitor de NF-e não definido para a recarga de produtos");
  int total = static_cast<int>(docs.size());
  if (c.progresso) {
    c.progresso->DefineSecundaria(true, 0, total);
    c.progresso->DefineTexto("Ajustando produtos NFe Entradas de Fornecedores...");
  }
  auto find = conn.Prepare(
      "select first 1 IDPK from ManifestacaoProd where idDFe = ? and CodProdutoFornec = ? and Descricao = ? "
      "and Quantidade = ? and VlUnitProd = ?");
  auto set_company = conn.Prepare("update ManifestacaoProd set CodEmpresa = ? where IDPK = ?");
  auto insert = conn.Prepare(
      "insert into ManifestacaoProd (CodEmpresa, idDFe, CodProdutoFornec, Descricao, Quantidade, VlUnitProd, "
      "VlProd, Difal, FCP, vIPI, pIPI, EntrouEst) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')");
  int n = 0;
  for (const Doc& d : docs) {
    try {
      const std::vector<ReceivedProduct> items = Reader()(d.xml);
      // One document's rows go in together or not at all.
      conn.StartTransaction();
      try {
        for (const ReceivedProduct& item : items) {
          std::string cprod(text::FirstChars(item.cProd, 30)), xprod(text::FirstChars(item.xProd, 240));
          double qcom = item.qCom, vuncom = item.vUnCom;
          find->Bind(0, d.id_dfe);
          find->Bind(1, cprod);
          find->Bind(2, xprod);
          find->Bind(3, qcom);
          find->Bind(4, vuncom);
          find->Execute();
          std::vector<db::Value> hit;
          if (find->Fetch(hit)) {
            db::Value key = hit[0];
            while (find->Fetch(hit)) {
            }
            set_company->Bind(0, d.cod_empresa);
            set_company->Bind(1, key);
            set_company->Execute();
            continue;
          }
          std::vector<db::Value> v{d.cod_empresa,
                                   d.id_dfe,
                                   cprod,
                                   xprod,
                                   qcom,
                                   vuncom,
                                   item.vProd,
                                   item.vICMSUFDest,
                                   item.vFCPUFDest,
                                   item.vIPI,
                                   item.pIPI};
          for (size_t k = 0; k < v.size(); ++k) insert->Bind(static_cast<int>(k), v[k]);
          insert->Execute();
        }
        conn.Commit();
      } catch (...) {
        if (conn.InTransaction()) conn.Rollback();
        throw;
      }
    } catch (const std::exception&) {
      // a damaged document: its items are skipped, the next one follows
    }
    ++n;
    if (c.progresso) c.progresso->DefineSecundaria(true, n, total);
    ProcessaMensagens(c);
  }
  if (c.progresso) {
    c.progresso->DefineSecundaria(false, 0, total);
    c.progresso->DefineTexto("");
  }
}

void AtualizaManifestacaoProd(Ctx& c) {
  Passo p(c, "ManifestacaoProd");
  db::Connection& conn = Conexao(c);
  bool pending = p.Tem("CodEmpresa") && ReloadPending(conn);
  if (p.Acrescenta("CodEmpresa")) {
    // Marked until the reload ends, so that a stopped run reloads again.
    Executa(c, std::string("Comment On Column ManifestacaoProd.CodEmpresa Is '") + kRecargaPendente + "'");
    pending = true;
  }
  if (!pending) return;
  RecarregaProdutosManifestacao(c);
  Executa(c, "Comment On Column ManifestacaoProd.CodEmpresa Is Null");
}

}  // namespace quinvo::upgrades
