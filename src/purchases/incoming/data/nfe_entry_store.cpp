#include "purchases/incoming/data/nfe_entry_store.h"

#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
using text::IsBlank;
using text::Trim;

namespace {

std::string SoDigitos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch >= '0' && ch <= '9') s += ch;
  return s;
}

std::string Maiusculas(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

// The issuer must be the chosen partner (an empty issuer id is not compared).
std::string ConfereEmitente(const NFeEntrada& n, const ParceiroEntrada& p) {
  if (n.emitente.empty()) return {};
  if (p.tipo == "CLIENTE")
    return n.emitente == SoDigitos(p.cnpj) ? std::string() : "O cliente selecionado não é o mesmo do XML!";
  const std::string esperado = n.emitente.size() > 11 ? SoDigitos(p.cnpj) : SoDigitos(p.cpf);
  return n.emitente == esperado ? std::string() : "O fornecedor selecionado não é o mesmo do XML!";
}

void Pagavel(db::Connection& c, int empresa, const ParceiroEntrada& p, const OpcoesEntradaXML& o, const Date& vencto,
             const std::string& documento, double valor, int parcelas, bool credito) {
  const ContaPagaveis conta = o.conta.value_or(ContaPagaveis{});
  const bool fornecedor = p.tipo == "FORNECEDOR";
  sql::Insert(c, "ContaCorrente",
              {{"NumBanco", conta.NumBanco},
               {"CodBanco", conta.CodBanco},
               {"Banco", conta.Banco},
               {"CodEmpresa", empresa},
               {"DataLanc", o.hoje},
               {"DataVencto", vencto},
               {"NumDocumento", documento},
               {"Codigo", std::string(kCodigoNFEntrada)},
               {"Descricao", utf8::Left(p.nome, 120)},
               {credito ? "Credito" : "Debito", valor},
               {"Pago", "N"},
               {"Saldo", 0.0},
               {"Transferido", "N"},
               {"TipoLanc", "S"},
               {"QtdeParcelas", parcelas},
               {"CodFornecedor", fornecedor ? db::Value(p.codigo) : db::Value()},
               {"NumeroCli", !fornecedor ? db::Value(p.codigo) : db::Value()},
               {"IdPC", o.idpc ? db::Value(*o.idpc) : db::Value()},
               {"ValorPagto", valor}});
}

double SemPontos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch != '.') s += ch;
  auto v = convert::TryParseFloat(Trim(s));
  return v ? *v : 0.0;
}

}  // namespace

int ProximoIdDFe(db::Connection& c, int empresa) {
  if (auto r = sql::First(c,
                          "UPDATE NFEntradasidDFe SET idDFe = COALESCE(idDFe, 0) + 1 WHERE CodEmpresa = ? "
                          "RETURNING idDFe",
                          {empresa}))
    if (!(*r)[0].IsNull()) return sql::Int((*r)[0]);
  sql::Run(c, "INSERT INTO NFEntradasidDFe (CodEmpresa, idDFe, ultNSU) VALUES (?, 1, 0)", {empresa});
  return 1;
}

int ProximoIdDFeCTe(db::Connection& c, int empresa) {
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
  const std::string cnpj = Trim(cnpj_fornecedor);
  for (const auto& s : sem_pontuacao)
    if (!cnpj.empty() && Trim(s) == cnpj) return RemoveCaracteresEspeciais(cProd);
  return std::string(cProd);
}

std::string ConfereNFEntradaXML(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p) {
  if (sql::First(c,
                 "SELECT 1 FROM NFEntradas WHERE CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ? and "
                 "DataEntrada = ?",
                 {empresa, p.codigo, n.nNF, n.dEmi}))
    return "Esta Nota Fiscal já foi lançada!";
  return ConfereEmitente(n, p);
}

int RegistraBaixado(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p, bool vincula) {
  int id = 0;
  auto baixado =
      sql::First(c, "SELECT idDFe FROM NFEntradasBaixadas WHERE CodEmpresa = ? and chNFe = ?", {empresa, n.chave});
  if (baixado) {
    id = sql::Int((*baixado)[0]);
  } else {
    id = ProximoIdDFe(c, empresa);
    sql::Insert(c, "NFEntradasBaixadas",
                {{"CodEmpresa", empresa},
                 {"idDFe", id},
                 {"NumeroNFe", n.nNF},
                 {"xSerie", n.chave.substr(20, 2)},
                 {"chNFe", n.chave},
                 {"CNPJCPF", n.emitente},
                 {"xNome", utf8::Left(Maiusculas(n.xNome), 54)},
                 {"IE", SoDigitos(n.IE)},
                 {"dhEmi", MakeDateTime(n.dEmi)},
                 {"tpNF", n.tpNF},
                 {"vNF", n.vNF},
                 {"digVal", n.digVal},
                 {"dhRecbto", n.dhRecbto ? db::Value(*n.dhRecbto) : db::Value()},
                 {"nProt", n.nProt},
                 {"MDCiencia", false},
                 {"MDConfirma", false},
                 {"MDDesconhece", false},
                 {"MDOpNaoRealizada", false}});
  }
  if (sql::First(c, "SELECT 1 FROM NFEntradasBaixadasXML WHERE CodEmpresa = ? and IdDFe = ?", {empresa, id}))
    sql::Run(c, "UPDATE NFEntradasBaixadasXML SET XML = ? WHERE CodEmpresa = ? and IdDFe = ?",
             {n.xml, empresa, id});
  else
    sql::Insert(c, "NFEntradasBaixadasXML",
                {{"CodEmpresa", empresa}, {"IdDFe", id}, {"NumeroNFe", n.nNF}, {"XML", n.xml}});
  if (!sql::First(c, "SELECT 1 FROM ManifestacaoProd WHERE CodEmpresa = ? and idDFe = ?", {empresa, id})) {
    const auto sem_pontuacao = FornecedoresSemPontuacao();
    for (const auto& it : n.itens) {
      const std::string codigo = utf8::Left(CodigoProdutoFornecedor(it.cProd, p.cnpj, sem_pontuacao), 30);
      // Without `vincula` the links are made on the product-linking screen.
      std::string grupo, produto;
      if (vincula)
        if (auto link = sql::First(c,
                                   "SELECT P.CodGrupo, P.CodProduto FROM CadProdutosFornec F JOIN CadProdutos P ON "
                                   "P.IdProduto = F.IdProduto WHERE F.CodFornecedor = ? and F.CodProdutoFornec = ?",
                                   {p.codigo, codigo})) {
          grupo = sql::Text((*link)[0]);
          produto = sql::Text((*link)[1]);
        }
      sql::Insert(c, "ManifestacaoProd",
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
  sql::Transaction t(c);
  ResultadoEntradaXML r = GravarNFEntradaXMLNaTransacao(c, empresa, n, p, o);
  if (r.erro.empty()) t.Commit();
  return r;
}

ResultadoEntradaXML GravarNFEntradaXMLNaTransacao(db::Connection& c, int empresa, const NFeEntrada& n,
                                                  const ParceiroEntrada& p, const OpcoesEntradaXML& o) {
  ResultadoEntradaXML r;
  if (!n.chave.empty() && (n.chave.size() != 44 || SoDigitos(n.chave) != n.chave)) {
    r.erro = "A chave de acesso do XML não é válida!";
    return r;
  }
  r.erro = ConfereNFEntradaXML(c, empresa, n, p);
  if (!r.erro.empty()) return r;

  const bool com_dup = !n.duplicatas.empty();
  r.sequencial = sql::Insert(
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
       {"TipoNF", n.tpNF}},
      "Sequencial");

  if (com_dup) {
    const auto numeros = NumerosDuplicatas(n);
    for (size_t i = 0; o.pagaveis_duplicatas && i < n.duplicatas.size() && i < numeros.size(); ++i) {
      if (o.confere_pagaveis && sql::First(c,
                                           "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? and DataVencto = ? and "
                                           "NumDocumento = ?",
                                           {empresa, n.duplicatas[i].vencimento, numeros[i]}))
        continue;
      Pagavel(c, empresa, p, o, n.duplicatas[i].vencimento, numeros[i], n.duplicatas[i].valor,
              static_cast<int>(n.duplicatas.size()), false);
      ++r.pagaveis;
    }
  } else if (o.confirmado && o.conta && !o.grade.empty() && !IsBlank(o.grade.front().valor)) {
    auto qtde = convert::TryParseInteger(Trim(o.qtde_parcelas));
    const size_t q = std::min(o.grade.size(), static_cast<size_t>(qtde && *qtde > 0 ? *qtde : 0));
    for (size_t i = 0; i < q; ++i) {
      const auto& g = o.grade[i];
      auto d = convert::TryParseDate(Trim(g.vencimento));
      Pagavel(c, empresa, p, o, d && d->Valid() ? *d : o.hoje, Trim(g.numero), SemPontos(g.valor), 1, o.credito);
      ++r.pagaveis;
    }
  }

  for (const auto& it : n.itens)
    sql::Insert(c, "NFEntradasItens",
                {{"Sequencial", r.sequencial},
                 {"CodEmpresa", empresa},
                 {"NumeroNF", n.nNF},
                 {"CodProduto", utf8::Left(it.cProd, 30)},
                 {"Produto", utf8::Left(DescricaoItemRegistro(it.xProd), 54)},
                 {"Quantidade", it.qCom},
                 {"Unidade", utf8::Left(it.uCom, 3)},
                 {"ValorUnit", it.vUnCom},
                 {"AliquotaIPI", it.pIPI}});

  if (!n.chave.empty()) r.idDFe = RegistraBaixado(c, empresa, n, p, o.vincula_produtos);
  // The file goes under the company's folder before the commit, so that a
  // failing write leaves nothing in the register either.
  if (!o.pasta_xml.empty() && !n.chave.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.pasta_xml, ec);
    if (!os::WriteFileAtomic(o.pasta_xml / (n.chave + o.sufixo_arquivo), n.xml)) {
      r = {};
      r.erro = "Não foi possível gravar o arquivo " + n.chave + o.sufixo_arquivo + "!";
      return r;
    }
  }
  return r;
}

namespace {

std::string ConfereTransportadora(const CTeEntrada& n, const TransportadoraEntrada& t) {
  if (n.emitente.empty()) return {};
  if (n.emitente.size() > 11)
    return n.emitente == SoDigitos(t.cnpj) ? std::string() : "A Transportadora selecionada não é o mesmo do XML!";
  return n.emitente == SoDigitos(t.cpf) ? std::string() : "A transportadora selecionada não é o mesmo do XML!";
}

}  // namespace

std::string ConfereCTeEntradaXML(db::Connection& c, int empresa, const CTeEntrada& n, const TransportadoraEntrada& t,
                                 bool sem_data) {
  const bool lancada =
      sem_data ? sql::First(c, "SELECT 1 FROM NFEntradas WHERE CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ?",
                            {empresa, t.codigo, n.nCT})
                     .has_value()
               : sql::First(c,
                            "SELECT 1 FROM NFEntradas WHERE CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ? and "
                            "DataEntrada = ?",
                            {empresa, t.codigo, n.nCT, n.dEmi})
                     .has_value();
  if (lancada) return "Esta Nota Fiscal já foi lançada!";
  return ConfereTransportadora(n, t);
}

ResultadoEntradaCTe GravarCTeEntradaXML(db::Connection& c, int empresa, const CTeEntrada& n,
                                        const TransportadoraEntrada& t, const OpcoesEntradaCTe& o) {
  ResultadoEntradaCTe r;
  if (n.nCT < 1 || !n.producao) {
    r.ignorado = true;
    return r;
  }
  if (!n.chave.empty() && (n.chave.size() != 44 || SoDigitos(n.chave) != n.chave)) {
    r.erro = "A chave de acesso do XML não é válida!";
    return r;
  }
  sql::Transaction tr(c);
  r.erro = ConfereCTeEntradaXML(c, empresa, n, t, o.baixado);
  if (!r.erro.empty()) return r;
  const bool com_dup = !n.duplicatas.empty();
  r.sequencial = sql::Insert(
      c, "NFEntradas",
      {{"CodEmpresa", empresa},
       {"CodFornecedor", t.codigo},
       {"Fornecedor", utf8::Left(t.nome, 54)},
       {"NumeroNF", n.nCT},
       {"ValorICMS", n.vICMS},
       {"ValorIPI", 0.0},
       {"DataEntrada", n.dEmi},
       {"ValorNF", n.vTPrest},
       {"DataVencto", com_dup ? db::Value(n.duplicatas.front().vencimento) : db::Value()},
       {"ValorVencto", com_dup ? db::Value(n.duplicatas.front().valor) : db::Value()},
       {"ChaveAcesso", n.chave.empty() ? db::Value() : db::Value(n.chave)}},
      "Sequencial");

  const ContaPagaveis conta = o.conta.value_or(ContaPagaveis{});
  const auto numeros = NumerosDuplicatas(n);
  for (size_t i = 0; o.pagaveis && i < n.duplicatas.size() && i < numeros.size(); ++i) {
    const auto& d = n.duplicatas[i];
    // A payable of this carrier with the same number and due date is not
    // written twice.
    if (sql::First(c,
                   "SELECT 1 FROM ContaCorrente WHERE CodEmpresa = ? and Codigo = ? and NumDocumento = ? and "
                   "DataVencto = ? and Descricao = ?",
                   {empresa, std::string(kCodigoCTeEntrada), numeros[i], d.vencimento, utf8::Left(t.nome, 120)}))
      continue;
    sql::Insert(c, "ContaCorrente",
                {{"NumBanco", conta.NumBanco},
                 {"CodBanco", conta.CodBanco},
                 {"Banco", conta.Banco},
                 {"CodEmpresa", empresa},
                 {"DataLanc", o.hoje},
                 {"DataVencto", d.vencimento},
                 {"NumDocumento", numeros[i]},
                 {"Codigo", std::string(kCodigoCTeEntrada)},
                 {"Descricao", utf8::Left(t.nome, 120)},
                 {"Debito", d.valor},
                 {"Pago", "N"},
                 {"Saldo", 0.0},
                 {"Transferido", "N"},
                 {"TipoLanc", "S"},
                 {"QtdeParcelas", static_cast<int>(n.duplicatas.size())},
                 {"IdPC", o.idpc ? db::Value(*o.idpc) : db::Value()},
                 {"ValorPagto", d.valor}});
    ++r.pagaveis;
  }

  if (!n.chave.empty()) {
    // The record is found by its key: two carriers may number their CT-e alike.
    auto baixado =
        sql::First(c, "SELECT IDDFE FROM CTEntradasBaixadas WHERE CODEMPRESA = ? and CHCTE = ?", {empresa, n.chave});
    if (baixado) {
      r.idDFe = sql::Int((*baixado)[0]);
    } else {
      r.idDFe = ProximoIdDFeCTe(c, empresa);
      sql::Insert(c, "CTEntradasBaixadas",
                  {{"CODEMPRESA", empresa},
                   {"IDDFE", r.idDFe},
                   {"NUMEROCTE", n.nCT},
                   {"XSERIE", n.chave.substr(20, 2)},
                   {"CHCTE", n.chave},
                   {"CNPJCPF", n.emitente},
                   {"XNOME", utf8::Left(Maiusculas(n.xNome), 54)},
                   {"IE", SoDigitos(n.IE)},
                   {"DHEMI", MakeDateTime(n.dEmi)},
                   {"TPNF", n.tpCTe},
                   {"VNF", n.vTPrest},
                   {"DIGVAL", n.digVal},
                   {"DHRECBTO", n.dhRecbto ? db::Value(*n.dhRecbto) : db::Value()},
                   {"NPROT", n.nProt},
                   {"MDCIENCIA", false},
                   {"MDCONFIRMA", false},
                   {"MDDESCONHECE", false},
                   {"MDOPNAOREALIZADA", false}});
    }
    if (sql::First(c, "SELECT 1 FROM CTEntradasBaixadasXML WHERE CODEMPRESA = ? and IDDFE = ?", {empresa, r.idDFe}))
      sql::Run(c, "UPDATE CTEntradasBaixadasXML SET XML = ? WHERE CODEMPRESA = ? and IDDFE = ?",
               {n.xml, empresa, r.idDFe});
    else
      sql::Insert(c, "CTEntradasBaixadasXML",
                  {{"CODEMPRESA", empresa}, {"IDDFE", r.idDFe}, {"NUMEROCTE", n.nCT}, {"XML", n.xml}});
  }
  if (!o.pasta_xml.empty() && !n.chave.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.pasta_xml, ec);
    if (!os::WriteFileAtomic(o.pasta_xml / (n.chave + o.sufixo_arquivo), n.xml)) {
      r = {};
      r.erro = "Não foi possível gravar o arquivo " + n.chave + o.sufixo_arquivo + "!";
      return r;
    }
  }
  tr.Commit();
  return r;
}

}  // namespace quinvo::purchases
