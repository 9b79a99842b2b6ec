/*
 * Enters a partner's NF-e or a carrier's CT-e, already parsed, into the purchase register. Both
 * paths run in the same order: check the key, refuse a repeat or a foreign issuer, insert the
 * NFEntradas header, write the payables, keep the downloaded document with its text, and file the
 * XML last. The NF-e path also writes item rows, tied to the header by the Sequencial that its
 * insert returns. Refusals come back as text in `erro`, while a database error travels as an
 * exception unless a step catches it. The Gravar functions that open a transaction commit at their
 * very end, so an early return leaves nothing committed; the helpers rely on the transaction
 * around them.
 */
#include "purchases/incoming/data/nfe_entry_store.h"

#include <array>

#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "invoicing/register/import/document_outline.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/os/atomic_file.h"
#include "purchases/incoming/data/named_sql.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
using text::IsBlank;
using text::Trim;

namespace {

// Keeps the ASCII digits and drops the rest; ConfereChave compares the result with its input to
// learn whether the input was digits alone.
std::string SoDigitos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch >= '0' && ch <= '9') s += ch;
  return s;
}

// The issuer must be the chosen partner, its tax id without special
// characters (an empty issuer id is not compared).
std::string ConfereEmitente(const NFeEntrada& n, const ParceiroEntrada& p) {
  if (n.emitente.empty()) return {};
  // A client's CPF and CNPJ share the `cnpj` field, so the length of the issuer's id does not
  // matter here as it does for a supplier.
  if (p.tipo == "CLIENTE")
    return n.emitente == RemoveCaracteresEspeciais(p.cnpj) ? std::string()
                                                           : "O cliente selecionado não é o mesmo do XML!";
  // The length of the issuer's id picks the registered field: 14 characters are compared with the
  // CNPJ, 11 with the CPF. The registered id carries punctuation and has to be stripped first, or
  // equal ids would differ.
  const std::string esperado = RemoveCaracteresEspeciais(n.emitente.size() > 11 ? p.cnpj : p.cpf);
  return n.emitente == esperado ? std::string() : "O fornecedor selecionado não é o mesmo do XML!";
}

// One payable of an entry in ContaCorrente; `parceiro` the columns naming the
// partner, written before IdPC (a carrier's payable names none).
struct LancamentoPagavel {
  // The order of these fields matters: the callers fill the struct by position in a braced list,
  // so a field moved or inserted here shifts their values.
  std::string_view codigo;
  std::string descricao;
  Date vencto;
  std::string documento;
  double valor = 0;
  int parcelas = 1;
  bool credito = false;
  sql::Columns parceiro;
  bool zera_outro = false;  // the other side (Credito of a debit) written as 0
};

// Writes one open ContaCorrente row (Pago "N", Saldo 0). The amount goes to Credito or Debito
// according to `l.credito` and is repeated in ValorPagto.
void LancaPagavel(db::Connection& c, int empresa, const std::optional<ContaPagaveis>& banco, const Date& hoje,
                  const std::optional<int>& idpc, const LancamentoPagavel& l) {
  // Without a chosen bank the three bank columns are still written, with the values of a default
  // ContaPagaveis.
  const ContaPagaveis conta = banco.value_or(ContaPagaveis{});
  sql::Columns colunas{{"NumBanco", conta.NumBanco},
                       {"CodBanco", conta.CodBanco},
                       {"Banco", conta.Banco},
                       {"CodEmpresa", empresa},
                       {"DataLanc", hoje},
                       {"DataVencto", l.vencto},
                       {"NumDocumento", l.documento},
                       {"Codigo", std::string(l.codigo)},
                       {"Descricao", utf8::Left(l.descricao, 120)},
                       {l.credito ? "Credito" : "Debito", l.valor},
                       {"Pago", "N"},
                       {"Saldo", 0.0},
                       {"Transferido", "N"},
                       {"TipoLanc", "S"},
                       {"QtdeParcelas", l.parcelas}};
  // Without this flag the opposite column is left out of the insert altogether, so the database
  // decides its content; with it the column holds an explicit 0.
  if (l.zera_outro) colunas.emplace_back(l.credito ? "Debito" : "Credito", 0.0);
  colunas.insert(colunas.end(), l.parceiro.begin(), l.parceiro.end());
  colunas.emplace_back("IdPC", idpc ? db::Value(*idpc) : db::Value());
  colunas.emplace_back("ValorPagto", l.valor);
  Insere(c, "ContaCorrente", colunas);
}

// A payable of the NF-e: a duplicate's names the partner as supplier or
// client (`NumeroCli`); one of the billing grid only as supplier.
void Pagavel(db::Connection& c, int empresa, const ParceiroEntrada& p, const OpcoesEntradaXML& o, const Date& vencto,
             const std::string& documento, double valor, int parcelas, bool credito, bool duplicata) {
  // Any type other than "FORNECEDOR" is treated as a client.
  const bool fornecedor = p.tipo == "FORNECEDOR";
  // The folder import's payables name no partner.
  sql::Columns parceiro;
  if (!o.importacao_pasta) {
    // The column that does not apply is written as null rather than left out: a client's duplicate
    // has CodFornecedor null and NumeroCli filled, a supplier's the reverse.
    parceiro.emplace_back("CodFornecedor", fornecedor ? db::Value(p.codigo) : db::Value());
    if (duplicata) parceiro.emplace_back("NumeroCli", !fornecedor ? db::Value(p.codigo) : db::Value());
  }
  LancaPagavel(c, empresa, o.conta, o.hoje, o.idpc,
               {kCodigoNFEntrada, p.nome, vencto, documento, valor, parcelas, credito, parceiro, o.importacao_pasta});
}

// The folder import's items: one row per stored description, the later
// item rewriting an earlier one; the unit stays empty and an item that
// cannot be written is left out.
void GravaItensPasta(db::Connection& c, int empresa, int sequencial, const NFeEntrada& n) {
  // The try stands inside the loop so that one failing item costs its own row and the following
  // items are still written.
  for (const auto& it : n.itens) {
    try {
      // The description is shortened before the lookup because the lookup compares it with the
      // stored, equally shortened text. Two items whose descriptions agree in the first 54
      // characters therefore share one row, which ends with the code, quantity, price and rate of
      // the later one.
      const std::string produto = utf8::Left(DescricaoItemRegistro(it.xProd), 54);
      const std::string codigo = utf8::Left(it.cProd, 30);
      if (sql::First(c,
                     "SELECT 1 FROM NFEntradasItens WHERE Sequencial = ? and CodEmpresa = ? and NumeroNF = ? and "
                     "Produto = ?",
                     {sequencial, empresa, n.nNF, produto}))
        sql::Run(c,
                 "UPDATE NFEntradasItens SET CodProduto = ?, Quantidade = ?, ValorUnit = ?, AliquotaIPI = ? WHERE "
                 "Sequencial = ? and CodEmpresa = ? and NumeroNF = ? and Produto = ?",
                 {codigo, it.qCom, it.vUnCom, it.pIPI, sequencial, empresa, n.nNF, produto});
      else
        sql::Insert(c, "NFEntradasItens",
                    {{"Sequencial", sequencial},
                     {"CodEmpresa", empresa},
                     {"NumeroNF", n.nNF},
                     {"CodProduto", codigo},
                     {"Produto", produto},
                     {"Quantidade", it.qCom},
                     {"ValorUnit", it.vUnCom},
                     {"AliquotaIPI", it.pIPI}});
    } catch (const db::DbError&) {
      // left out; the next item goes on
    }
  }
}

// Reads an amount typed in the billing grid, where a dot is taken as a thousands separator:
// "1.234,56" reaches the parser as "1234,56". Text that does not parse counts as 0.
double SemPontos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch != '.') s += ch;
  auto v = convert::TryParseFloat(Trim(s));
  return v ? *v : 0.0;
}

// An access key given must be its 44 digits.
std::string ConfereChave(const std::string& chave) {
  // An empty key passes, since a document may come without one; the callers then skip the
  // downloaded-document record and the file. A key that passes otherwise is known to have 44
  // digits, which the code that cuts it by position relies on.
  if (!chave.empty() && (chave.size() != 44 || SoDigitos(chave) != chave))
    return "A chave de acesso do XML não é válida!";
  return {};
}

// Files the document's XML as <key><suffix> in `pasta` (none without a folder
// or a key); the refusal when it cannot be written.
std::string ArquivaXML(const std::filesystem::path& pasta, const std::string& chave, const std::string& sufixo,
                       const std::string& xml) {
  // Nothing to file counts as success, so the empty text means "no refusal" and not "file
  // written".
  if (pasta.empty() || chave.empty()) return {};
  // The error code is there to keep create_directories from throwing. It is not examined, because
  // a folder that could not be made shows up as a failed write just below.
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  if (os::WriteFileAtomic(pasta / (chave + sufixo), xml)) return {};
  return "Não foi possível gravar o arquivo " + chave + sufixo + "!";
}

// What the register of downloaded documents keeps of an NF-e or a CT-e.
struct DocumentoBaixado {
  // Most of the members are references into the parsed document, so an object of this type must
  // not outlive the NFeEntrada or CTeEntrada it was built from. It is made as a temporary for a
  // single GuardaBaixado call.
  int numero = 0;
  const std::string& chave;
  const std::string& emitente;
  const std::string& nome;
  const std::string& IE;
  const Date& emissao;
  int tipo = 0;
  double valor = 0;
  const std::string& digVal;
  const std::optional<DateTime>& recebimento;
  const std::string& protocolo;
  const std::string& xml;
};

// The two overloads bring both document kinds to one shape, filled by position: the number is nNF
// or nCT, the type tpNF or tpCTe, the amount vNF or vTPrest.
DocumentoBaixado Baixado(const NFeEntrada& n) {
  return {n.nNF, n.chave, n.emitente, n.xNome, n.IE, n.dEmi, n.tpNF, n.vNF, n.digVal, n.dhRecbto, n.nProt, n.xml};
}
DocumentoBaixado Baixado(const CTeEntrada& n) {
  return {n.nCT, n.chave, n.emitente, n.xNome, n.IE, n.dEmi, n.tpCTe, n.vTPrest, n.digVal, n.dhRecbto, n.nProt, n.xml};
}

// The columns of a family's register of downloaded documents and of its XML
// table, each in the spelling of its own tables.
struct TabelaBaixados {
  // GuardaBaixado builds its SQL by joining these names into the text, so they must stay constants
  // of the program and never come from a document.
  const char* tabela;
  const char* tabela_xml;
  const char* empresa;
  const char* id;
  const char* id_xml;  // the id's column in the XML table
  const char* numero;
  const char* chave;
  const char* linha_chave;  // the key's condition line
  // xSerie, CNPJCPF, xNome, IE, dhEmi, tpNF, vNF, digVal, dhRecbto, nProt and
  // the four manifestation flags.
  std::array<const char*, 14> dados;
  // Draws the next id from the family's own counter; NF-e and CT-e ids are numbered separately, so
  // the same id may occur in both.
  int (*proximo_id)(db::Connection&, int);
};

// The key's condition line must use :Par1, because GuardaBaixado gives the company as :Par0 and
// the key second.
const TabelaBaixados kBaixadosNFe{
    "NFEntradasBaixadas", "NFEntradasBaixadasXML", "CodEmpresa", "idDFe", "IdDFe", "NumeroNFe", "chNFe",
    "chNFe      = :Par1",
    {"xSerie", "CNPJCPF", "xNome", "IE", "dhEmi", "tpNF", "vNF", "digVal", "dhRecbto", "nProt", "MDCiencia",
     "MDConfirma", "MDDesconhece", "MDOpNaoRealizada"},
    ProximoIdDFe};

// The same order as the NF-e table with the CT-e names; the CT-e's type and total amount land in
// the columns TPNF and VNF.
const TabelaBaixados kBaixadosCTe{
    "CTEntradasBaixadas", "CTEntradasBaixadasXML", "CODEMPRESA", "IDDFE", "IDDFE", "NUMEROCTE", "CHCTE",
    "chCTe      = :Par1",
    {"XSERIE", "CNPJCPF", "XNOME", "IE", "DHEMI", "TPNF", "VNF", "DIGVAL", "DHRECBTO", "NPROT", "MDCIENCIA",
     "MDCONFIRMA", "MDDESCONHECE", "MDOPNAOREALIZADA"},
    ProximoIdDFeCTe};

// The document's row in the register, found by its key (two issuers may number
// alike) or added unmanifested, and its XML stored or replaced; its id.
// The folder import raises only the letters a to z of the issuer's name;
// the other imports every letter, the accented ones too.
int GuardaBaixado(db::Connection& c, const TabelaBaixados& t, int empresa, const DocumentoBaixado& d,
                  bool ignora_erro_xml = false, bool maiusculas_ascii = false) {
  const std::string e = t.empresa;
  int id = 0;
  if (Comando r(c, {"SELECT *", std::string("FROM ") + t.tabela, "WHERE", "CodEmpresa = :Par0 and", t.linha_chave},
                {empresa, d.chave});
      r.Proxima()) {
    // A document already registered keeps its row untouched, manifestation flags included; just
    // its id is taken, and the XML below is replaced.
    id = r.Inteiro(t.id);
  } else {
    // The counter is advanced only for a new document, so importing the same key again uses up no
    // number.
    id = t.proximo_id(c, empresa);
    // These values run parallel to `t.dados`, entry by entry, and both must be changed together.
    // The last four are the manifestation flags of a new row. The key must hold at least 20
    // characters here, since substr throws when its start lies past the end.
    const db::Value valores[] = {d.chave.substr(20, 2),
                                 d.emitente,
                                 utf8::Left(maiusculas_ascii ? text::UpperAscii(d.nome) : invoicing::registro::Maiusculas(d.nome), 54),
                                 RemoveCaracteresEspeciais(d.IE),
                                 MakeDateTime(d.emissao),
                                 d.tipo,
                                 d.valor,
                                 d.digVal,
                                 d.recebimento ? db::Value(*d.recebimento) : db::Value(),
                                 d.protocolo,
                                 false,
                                 false,
                                 false,
                                 false};
    sql::Columns colunas{{e, empresa}, {t.id, id}, {t.numero, d.numero}};
    for (size_t i = 0; i < t.dados.size(); ++i) {
      colunas.emplace_back(t.dados[i], valores[i]);
      if (i == 0) colunas.emplace_back(t.chave, d.chave);  // the key follows the series
    }
    Insere(c, t.tabela, colunas);
  }
  // The try covers the XML table alone: an error while writing the register row above reaches the
  // caller whatever `ignora_erro_xml` says.
  try {
    if (Comando x(c, {std::string("select * from ") + t.tabela_xml + " where codempresa = :Par0 and IdDFe = :Par1"},
                  {empresa, id});
        x.Proxima())
      Comando(c,
              {std::string("update ") + t.tabela_xml + " set XML = :Par0 where codempresa = :Par1 and IdDFe = :Par2"},
              {d.xml, empresa, id});
    else
      Insere(c, t.tabela_xml, {{e, empresa}, {t.id_xml, id}, {t.numero, d.numero}, {"XML", d.xml}});
  } catch (const db::DbError&) {
    // Rethrown by default, which takes the caller out before its commit. When errors are ignored
    // the id is still returned, so the product rows can follow.
    if (!ignora_erro_xml) throw;
  }
  return id;
}

}  // namespace

int ProximoIdDFe(db::Connection& c, int empresa) {
  // Raising and reading the counter in one statement avoids a separate read whose value another
  // connection could also get. A counter at 41 becomes 42 and 42 is returned; a null one counts as
  // 0 and gives 1.
  if (auto r = sql::First(c,
                          "UPDATE NFEntradasidDFe SET idDFe = COALESCE(idDFe, 0) + 1 WHERE CodEmpresa = ? "
                          "RETURNING idDFe",
                          {empresa}))
    if (!(*r)[0].IsNull()) return sql::Int((*r)[0]);
  // No counter row exists for the company yet: it is created already holding 1, the number handed
  // out now, so the next call returns 2.
  sql::Run(c, "INSERT INTO NFEntradasidDFe (CodEmpresa, idDFe, ultNSU) VALUES (?, 1, 0)", {empresa});
  return 1;
}

int ProximoIdDFeCTe(db::Connection& c, int empresa) {
  // Works as ProximoIdDFe does, on the CT-e counter: update first, and insert a row starting at 1
  // when the company has none.
  if (auto r = sql::First(c,
                          "UPDATE CTEntradasIDDFE SET IDDFE = COALESCE(IDDFE, 0) + 1 WHERE CODEMPRESA = ? "
                          "RETURNING IDDFE",
                          {empresa}))
    if (!(*r)[0].IsNull()) return sql::Int((*r)[0]);
  sql::Run(c, "INSERT INTO CTEntradasIDDFE (CODEMPRESA, IDDFE, ULTNSU) VALUES (?, 1, 0)", {empresa});
  return 1;
}

std::vector<std::string> FornecedoresSemPontuacao() {
  return core::LeListaConfiguracao("FornecedoresCodProdSemPontuacao");
}

std::string CodigoProdutoFornecedor(std::string_view cProd, std::string_view cnpj_fornecedor,
                                    const std::vector<std::string>& sem_pontuacao) {
  // Both sides are trimmed but keep their punctuation, so a list entry must be written like the
  // registered CNPJ. The empty check below keeps a partner without a CNPJ from matching a blank
  // entry in the list.
  const std::string cnpj = Trim(cnpj_fornecedor);
  for (const auto& s : sem_pontuacao)
    if (!cnpj.empty() && Trim(s) == cnpj) return RemoveCaracteresEspeciais(cProd);
  return std::string(cProd);
}

std::string ConfereNFEntradaXML(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p) {
  // A repeat is the same company, partner code, number and issue date. The header insert stores
  // the issue date in DataEntrada and a client's code in CodFornecedor as well, so this lookup
  // finds the rows that the storing writes.
  if (Comando(c,
              {"SELECT *", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
               "NumeroNF      = :Par2 and", "DataEntrada   = :Par3"},
              {empresa, p.codigo, n.nNF, n.dEmi})
          .Proxima())
    return "Esta Nota Fiscal já foi lançada!";
  return ConfereEmitente(n, p);
}

int RegistraBaixado(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p, bool vincula,
                    bool importacao_pasta, bool lancada_antes) {
  // The two flags change places on the way: `lancada_antes` lets a failing XML pass, and
  // `importacao_pasta` selects the plain a to z capitals.
  const int id = GuardaBaixado(c, kBaixadosNFe, empresa, Baixado(n), lancada_antes, importacao_pasta);
  // The links of another company's document with the same number are its own.
  if (!Comando(c, {"SELECT *", "FROM ManifestacaoProd", "WHERE", "(idDFe) = :Par0 and", "(CodEmpresa) = :Par1"},
               {id, empresa})
           .Proxima()) {
    // Reached when the document has no product rows yet. Existing rows are neither rewritten nor
    // added to, so links already made on them survive a second import.
    const auto sem_pontuacao = FornecedoresSemPontuacao();
    for (const auto& it : n.itens) {
      // The punctuation goes before the cut to 30 characters, so the limit applies to the code as
      // stored. The same text is used for the lookup and for the insert.
      const std::string codigo =
          utf8::Left(importacao_pasta ? it.cProd : CodigoProdutoFornecedor(it.cProd, p.cnpj, sem_pontuacao), 30);
      // Without `vincula` the links are made on the product-linking screen.
      std::string grupo, produto;
      // The supplier's code (CodFornecedor;CodProdutoFornec) names the own
      // product (IdProduto).
      if (vincula)
        if (Comando link(c,
                         {"SELECT *", "FROM CadProdutosFornec", "WHERE", "CodFornecedor    = :Par0 and",
                          "CodProdutoFornec = :Par1"},
                         {p.codigo, codigo});
            link.Proxima())
          if (Comando prod(c, {"SELECT *", "FROM CadProdutos", "WHERE", "IdProduto = :Par0"}, {link.Campo("IdProduto")});
              prod.Proxima()) {
            // Both names stay empty when the supplier's code has no link or the linked product no
            // longer exists; the row is inserted either way and remains unlinked.
            grupo = prod.Texto("CodGrupo");
            produto = prod.Texto("CodProduto");
          }
      Insere(c, "ManifestacaoProd",
                  {{"idDFe", id},
                   {"CodProdutoFornec", codigo},
                   {"Descricao", utf8::Left(it.xProd, 240)},
                   {"Quantidade", it.qCom},
                   {"VlUnitProd", it.vUnCom},
                   {"VlProd", it.vProd},
                   {"Difal", it.vICMSUFDest},
                   {"FCP", it.vFCPUFDest},
                   {"vIPI", it.vIPI},
                   {"pIPI", it.pIPI},
                   {"CodGrupo", grupo},
                   {"CodProduto", produto},
                   {"EntrouEst", "N"},
                   {"CodEmpresa", empresa}});
    }
  }
  return id;
}

ResultadoEntradaXML GravarNFEntradaXML(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p,
                                       const OpcoesEntradaXML& o) {
  // The transaction opens before the checks, so the search for a repeat and the inserts belong to
  // the same one. A refusal returns without the commit.
  sql::Transaction t(c);
  ResultadoEntradaXML r = GravarNFEntradaXMLNaTransacao(c, empresa, n, p, o);
  if (r.erro.empty()) t.Commit();
  return r;
}

ResultadoEntradaXML GravarNFEntradaXMLNaTransacao(db::Connection& c, int empresa, const NFeEntrada& n,
                                                  const ParceiroEntrada& p, const OpcoesEntradaXML& o) {
  ResultadoEntradaXML r;
  // The key is checked first because it needs no database; both refusals come before the first
  // insert.
  r.erro = ConfereChave(n.chave);
  if (!r.erro.empty()) return r;
  r.erro = ConfereNFEntradaXML(c, empresa, n, p);
  if (!r.erro.empty()) return r;

  // The header has room for one due date and amount, taken from the first duplicate; the others
  // appear among the payables. Without duplicates both columns are null, even if the billing grid
  // is used below.
  const bool com_dup = !n.duplicatas.empty();
  // An ICMS total given in the options takes the place of the one computed from the document, and
  // `sem_credito_st` then has no effect.
  Comando cabecalho = Insere(
      c, "NFEntradas",
      {{"CodEmpresa", empresa},
       {"CodFornecedor", p.codigo},
       {"Fornecedor", utf8::Left(p.nome, 54)},
       {"NumeroNF", n.nNF},
       {"ValorICMS", o.icms ? *o.icms : ICMSEntrada(n, o.sem_credito_st)},
       {"ValorIPI", n.vIPI},
       {"DataEntrada", n.dEmi},
       {"ValorNF", n.vNF},
       {"DataVencto", com_dup ? db::Value(n.duplicatas.front().vencimento) : db::Value()},
       {"ValorVencto", com_dup ? db::Value(n.duplicatas.front().valor) : db::Value()},
       {"ChaveAcesso", n.chave.empty() ? db::Value() : db::Value(n.chave)},
       // The folder import leaves the invoice's kind empty.
       {"TipoNF", o.importacao_pasta ? db::Value() : db::Value(n.tpNF)}},
      "Sequencial");
  // The key this insert gave the row, never the generator's current value.
  if (cabecalho.Proxima()) r.sequencial = cabecalho.Inteiro("Sequencial");

  // A document with duplicates never falls back to the grid: `pagaveis_duplicatas` off stops the
  // loop but does not open the other branch.
  if (com_dup) {
    // The numbers pair with the duplicates by position, and the loop stops at the shorter of the
    // two lists.
    const auto numeros = NumerosDuplicatas(n);
    for (size_t i = 0; o.pagaveis_duplicatas && i < n.duplicatas.size() && i < numeros.size(); ++i) {
      // A payable that already exists is skipped and not counted in `r.pagaveis`, so the count may
      // be lower than the number of duplicates.
      if (o.confere_pagaveis && sql::First(c,
                                           "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? and DataVencto = ? and "
                                           "NumDocumento = ?",
                                           {empresa, n.duplicatas[i].vencimento, numeros[i]}))
        continue;
      // QtdeParcelas is the full number of duplicates even when some of them were skipped, and a
      // duplicate is always a debit.
      Pagavel(c, empresa, p, o, n.duplicatas[i].vencimento, numeros[i], n.duplicatas[i].valor,
              static_cast<int>(n.duplicatas.size()), false, true);
      ++r.pagaveis;
    }
  } else if (o.confirmado && o.conta && !o.grade.empty() && !IsBlank(o.grade.front().valor)) {
    // The typed count limits the grid but cannot extend it: "3" over five rows writes three, "10"
    // over four writes four, and an empty, unreadable or negative count writes none.
    auto qtde = convert::TryParseInteger(Trim(o.qtde_parcelas));
    const size_t q = std::min(o.grade.size(), static_cast<size_t>(qtde && *qtde > 0 ? *qtde : 0));
    for (size_t i = 0; i < q; ++i) {
      const auto& g = o.grade[i];
      // A due date that cannot be read, or is not a real date, becomes the day of the entry
      // instead of stopping it.
      auto d = convert::TryParseDate(Trim(g.vencimento));
      // Each grid row is entered as a single installment, on the side chosen in the dialog, unlike
      // the duplicates, which carry their total count.
      Pagavel(c, empresa, p, o, d && d->Valid() ? *d : o.hoje, Trim(g.numero), SemPontos(g.valor), 1, o.credito,
              false);
      ++r.pagaveis;
    }
  }

  // The folder import has its own way of writing items, so the loop below is given an empty list
  // in that case and the items are not written twice.
  if (o.importacao_pasta) GravaItensPasta(c, empresa, r.sequencial, n);
  // The conditional yields a temporary copy of the list, which the range-for keeps alive until the
  // loop ends.
  for (const auto& it : o.importacao_pasta ? std::vector<ItemEntrada>{} : n.itens)
    Insere(c, "NFEntradasItens",
                {{"Sequencial", r.sequencial},
                 {"CodEmpresa", empresa},
                 {"NumeroNF", n.nNF},
                 {"CodProduto", utf8::Left(it.cProd, 30)},
                 {"Produto", utf8::Left(DescricaoItemRegistro(it.xProd), 54)},
                 {"Quantidade", it.qCom},
                 {"Unidade", utf8::Left(it.uCom, 3)},
                 {"ValorUnit", it.vUnCom},
                 {"AliquotaIPI", it.pIPI}});

  // Without a key the document cannot be found again in the register of downloads, so it gets no
  // record there and `idDFe` stays 0.
  if (!n.chave.empty()) r.idDFe = RegistraBaixado(c, empresa, n, p, o.vincula_produtos, o.importacao_pasta);
  // The file goes under the company's folder before the commit, so that a
  // failing write leaves nothing in the register either.
  if (std::string erro = ArquivaXML(o.pasta_xml, n.chave, o.sufixo_arquivo, n.xml); !erro.empty()) {
    // The result is cleared so that no ids of abandoned rows are reported. The rows are still in
    // the open transaction: a caller that supplied it must not commit after an error.
    r = {};
    r.erro = erro;
    return r;
  }
  return r;
}

namespace {

// A CNPJ (more than 11 characters) against the carrier's CNPJ, a CPF (11)
// against its CPF, both without special characters.
std::string ConfereTransportadora(const CTeEntrada& n, const TransportadoraEntrada& t) {
  if (n.emitente.size() > 11)
    return n.emitente == RemoveCaracteresEspeciais(t.cnpj) ? std::string()
                                                           : "A Transportadora selecionada não é o mesmo do XML!";
  if (n.emitente.size() == 11)
    return n.emitente == RemoveCaracteresEspeciais(t.cpf) ? std::string()
                                                          : "A transportadora selecionada não é o mesmo do XML!";
  // An id shorter than 11 characters, the empty one included, is accepted without a comparison.
  return {};
}

}  // namespace

std::string ConfereCTeEntradaXML(db::Connection& c, int empresa, const CTeEntrada& n, const TransportadoraEntrada& t,
                                 bool sem_data) {
  // The register's row of (CodEmpresa;CodFornecedor;NumeroNF;DataEntrada).
  std::vector<std::string> linhas{"SELECT *", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and",
                                  "CodFornecedor = :Par1 and"};
  // The parameters are numbered by position, so the date may only be added at the end, as :Par3,
  // together with its condition line.
  std::vector<db::Value> par{empresa, t.codigo, n.nCT};
  // The number's line closes the condition here and so has no trailing "and"; in the other branch
  // it needs one because the date follows.
  if (sem_data) {
    linhas.push_back("NumeroNF      = :Par2");
  } else {
    linhas.insert(linhas.end(), {"NumeroNF      = :Par2 and", "DataEntrada   = :Par3"});
    par.push_back(n.dEmi);
  }
  const bool lancada = Comando(c, linhas, par).Proxima();
  if (lancada) return "Esta Nota Fiscal já foi lançada!";
  return ConfereTransportadora(n, t);
}

namespace {

// The incoming invoice of a CT-e under its carrier. A downloaded one carries
// no IPI amount.
int GravarCTEntradaBaixado(db::Connection& c, int empresa, const CTeEntrada& n, const TransportadoraEntrada& t,
                           const OpcoesEntradaCTe& o) {
  const bool com_dup = !n.duplicatas.empty();
  ColunasComando cols{{"CodEmpresa", empresa},
                      {"CodFornecedor", t.codigo},
                      {"Fornecedor", utf8::Left(t.nome, 54)},
                      {"NumeroNF", n.nCT},
                      {"ValorICMS", n.vICMS}};
  // For a downloaded CT-e the column is left out of the insert rather than written as 0. The list
  // is built in two parts to keep ValorIPI in its place between ValorICMS and DataEntrada.
  if (!o.baixado) cols.emplace_back("ValorIPI", 0.0);
  cols.insert(cols.end(), {{"DataEntrada", n.dEmi},
                           {"ValorNF", n.vTPrest},
                           {"DataVencto", com_dup ? db::Value(n.duplicatas.front().vencimento) : db::Value()},
                           {"ValorVencto", com_dup ? db::Value(n.duplicatas.front().valor) : db::Value()},
                           {"ChaveAcesso", n.chave.empty() ? db::Value() : db::Value(n.chave)}});
  Comando cabecalho = Insere(c, "NFEntradas", cols, "Sequencial");
  // The insert returns the new row's own key; 0 stands for no row returned.
  return cabecalho.Proxima() ? cabecalho.Inteiro("Sequencial") : 0;
}

// One payable per duplicate, numbered with the CT-e number and the
// installment letters, described by the carrier's registry name. The count
// written.
int GravarContasPagarCTe(db::Connection& c, int empresa, const CTeEntrada& n, const TransportadoraEntrada& t,
                         const OpcoesEntradaCTe& o) {
  int escritos = 0;
  const auto numeros = NumerosDuplicatas(n);
  // With `pagaveis` off the loop ends at once and the count is 0.
  for (size_t i = 0; o.pagaveis && i < n.duplicatas.size() && i < numeros.size(); ++i) {
    const auto& d = n.duplicatas[i];
    // One payable per duplicate; a downloaded CT-e's payable of this carrier
    // with the same number and due date is not written twice, and the
    // folder import looks for any of the company's.
    const bool existe =
        !o.baixado && !o.importacao_pasta ? false
        : o.importacao_pasta
            ? sql::First(c, "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? and DataVencto = ? and NumDocumento = ?",
                         {empresa, d.vencimento, numeros[i]})
                  .has_value()
            : sql::First(c,
                         "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? and Codigo = ? and NumDocumento = ? and "
                         "DataVencto = ? and Descricao = ?",
                         {empresa, std::string(kCodigoCTeEntrada), numeros[i], d.vencimento, utf8::Left(t.nome, 120)})
                  .has_value();
    // For a downloaded CT-e the search compares the carrier's name cut to 120 characters, the form
    // in which the description is stored; a longer name would otherwise never match its own
    // payable. A skipped installment is not counted.
    if (existe) continue;
    if (o.baixado) {
      // The download's own statement: no partner, no credit column.
      const ContaPagaveis conta = o.conta.value_or(ContaPagaveis{});
      // The values follow the order of the column list, :Par0 to :Par16. The installment's amount
      // is given twice, as Debito and as ValorPagto, so a column added in the middle shifts every
      // later parameter.
      Comando(c,
              {"INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, "
               "NumDocumento, Codigo, Descricao, Debito, Pago, Saldo, Transferido, TipoLanc, QtdeParcelas, IdPC, "
               "ValorPagto)",
               "VALUES",
               "(:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10, :Par11, :Par12, "
               ":Par13, :Par14, :Par15, :Par16)"},
              {conta.NumBanco, conta.CodBanco, conta.Banco, empresa, o.hoje, d.vencimento, numeros[i],
               std::string(kCodigoCTeEntrada), utf8::Left(t.nome, 120), d.valor, "N", 0.0, "N", "S",
               static_cast<int>(n.duplicatas.size()), o.idpc ? db::Value(*o.idpc) : db::Value(), d.valor});
    } else {
      // The empty braces leave the partner columns out, as a carrier's payable is identified by
      // its description. The folder import changes the code and adds the explicit Credito 0.
      LancaPagavel(c, empresa, o.conta, o.hoje, o.idpc,
                   {o.importacao_pasta ? kCodigoNFEntrada : kCodigoCTeEntrada, t.nome, d.vencimento, numeros[i],
                    d.valor, static_cast<int>(n.duplicatas.size()), false, {}, o.importacao_pasta});
    }
    ++escritos;
  }
  return escritos;
}

}  // namespace

ResultadoEntradaCTe GravarCTeEntradaXML(db::Connection& c, int empresa, const CTeEntrada& n,
                                        const TransportadoraEntrada& t, const OpcoesEntradaCTe& o) {
  ResultadoEntradaCTe r;
  // Tested before everything else, so a skipped document is neither checked nor written. `erro`
  // stays empty in this case, and a caller must look at `ignorado` to tell it from a stored one.
  if (n.nCT < 1 || !n.producao) {
    r.ignorado = true;
    return r;
  }
  r.erro = ConfereChave(n.chave);
  if (!r.erro.empty()) return r;
  // Opened before the search for a repeat, so that search and the inserts share one transaction;
  // each return above the commit abandons what was written.
  sql::Transaction tr(c);
  // `baixado` is passed as `sem_data`: for a downloaded CT-e the same number from the same carrier
  // is a repeat whatever its date.
  r.erro = ConfereCTeEntradaXML(c, empresa, n, t, o.baixado);
  if (!r.erro.empty()) return r;
  r.sequencial = GravarCTEntradaBaixado(c, empresa, n, t, o);
  r.pagaveis = GravarContasPagarCTe(c, empresa, n, t, o);
  // Called with the default flags, so an XML that cannot be stored throws and the whole entry is
  // given up.
  if (!n.chave.empty() && !o.importacao_pasta) r.idDFe = GuardaBaixado(c, kBaixadosCTe, empresa, Baixado(n));
  // Filing comes before the commit so that a failed write also drops the rows; the result is
  // cleared for the same reason, leaving just the refusal.
  if (std::string erro = ArquivaXML(o.pasta_xml, n.chave, o.sufixo_arquivo, n.xml); !erro.empty()) {
    r = {};
    r.erro = erro;
    return r;
  }
  tr.Commit();
  return r;
}

}  // namespace quinvo::purchases
