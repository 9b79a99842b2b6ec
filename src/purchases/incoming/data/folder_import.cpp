// The document models first: they name a member "emit", a word Qt defines.
#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/import/sale_rules.h"

#include "purchases/incoming/data/folder_import.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "core/data/row_stamp.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "dfe/codes/conversions.h"
#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "nfe/codes/conversions.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/product_linking.h"
#include "purchases/incoming/data/named_sql.h"
#include "purchases/incoming/incoming_rules.h"
#include "platform/base/text.h"
#include "dfe/validators/formatters.h"
#include "registries/common/sql_rows.h"

// Qt's keyword, defined by the headers above, would eat the member's name.
#ifdef emit
#undef emit
#endif

namespace quinvo::purchases {

namespace sql = registries::sql;
namespace reg = invoicing::registro;
namespace fs = std::filesystem;

namespace {

std::string Digitos(std::string_view t) { return text::OnlyDigits(t); }

std::string Mascara(const std::string& d) { return dfe::FiscValidador::FormatarCNPJouCPF(d); }

// The recipient is the company when their numbers agree digit for digit:
// the settings may hold the CNPJ with its punctuation.
bool MesmoDocumento(std::string_view documento, std::string_view cnpj_empresa) {
  const std::string d = Digitos(documento);
  return !d.empty() && d == Digitos(cnpj_empresa);
}

std::string U(const std::string& s) { return reg::Maiusculas(s); }

// The issuer's address as the registries store it.
struct Emitente {
  std::string id, xNome, xFant, UF, xLgr, nro, xCpl, xBairro, xMun, fone;
  int CEP = 0;
};

// Finds the partner by its formatted CNPJ or CPF, or appends it; its code
// and the name the register shows (trade name, else name).
struct Parceiro {
  int codigo = 0;
  std::string nome;
};

// The columns of a partner that the issuer's address gives: the postal
// code with its eight digits (a leading zero kept, empty for none) and the
// phone's area code and the rest of its digits (a mobile's ninth digit
// kept): read as a number and cut at eight, both would lose what the
// document holds.
sql::Columns ColunasEndereco(const Emitente& e, int largura_nome, int largura_endereco) {
  const std::string cep = e.CEP > 0 ? convert::FormatInteger(e.CEP) : std::string();
  const std::string cep8 = cep.empty() ? cep : std::string(cep.size() < 8 ? 8 - cep.size() : 0, '0') + cep;
  const std::string fone = Digitos(e.fone);
  return {{"Nome", utf8::Left(U(e.xNome), largura_nome)},
          {"Fantasia", e.xFant.empty() ? db::Value() : db::Value(utf8::Left(U(e.xFant), largura_nome))},
          {"Estado", utf8::Left(e.UF, 2)},
          {"Cep", cep8},
          {"Endereco", utf8::Left(U(e.xLgr), largura_endereco)},
          {"Numero", utf8::Left(U(e.nro), 8)},
          {"Complemento", utf8::Left(U(e.xCpl), 20)},
          {"Bairro", utf8::Left(U(e.xBairro), 24)},
          {"Cidade", utf8::Left(U(e.xMun), 24)},
          {"DDD1", fone.substr(0, std::min<size_t>(2, fone.size()))},
          {"Fone1", fone.size() > 2 ? fone.substr(2, 10) : std::string()}};
}

// The partner's code by its formatted CPF or CNPJ; an issuer without a
// number (a foreign one) by its name as the registry stores it, never by
// an empty number, which every partner without one shares.
std::optional<int> AchaParceiro(db::Connection& c, const std::string& tabela, const std::string& chave,
                                int largura_nome, const Emitente& e) {
  const bool numero = e.id.size() == 11 || e.id.size() == 14;
  std::optional<sql::Row> r;
  if (numero)
    r = sql::First(c, "SELECT " + chave + " FROM " + tabela + " WHERE " + (e.id.size() == 11 ? "CPF" : "CNPJ") + " = ?",
                   {Mascara(e.id)});
  else if (!text::Trim(e.xNome).empty())
    r = sql::First(c, "SELECT " + chave + " FROM " + tabela + " WHERE Nome = ?", {utf8::Left(U(e.xNome), largura_nome)});
  if (!r) return std::nullopt;
  return sql::Int((*r)[0]);
}

// The folder import: the partner found is taken as it stands; a new one is
// appended from the issuer.
Parceiro AchaOuCria(db::Connection& c, const std::string& tabela, const std::string& chave, int largura_nome,
                    int largura_endereco, const Emitente& e) {
  const std::string doc = Mascara(e.id);
  const bool cpf = e.id.size() == 11;
  if (auto codigo = AchaParceiro(c, tabela, chave, largura_nome, e)) {
    auto r = sql::First(c, "SELECT Fantasia, Nome FROM " + tabela + " WHERE " + chave + " = ?", {*codigo});
    const std::string fantasia = r ? text::Trim(sql::Text((*r)[0])) : std::string();
    return {*codigo, fantasia.empty() && r ? text::Trim(sql::Text((*r)[1])) : fantasia};
  }
  const bool cnpj = e.id.size() == 14;
  sql::Columns cols = ColunasEndereco(e, largura_nome, largura_endereco);
  // A person by an 11-digit id, a firm by a 14-digit one; any other id (a
  // foreign issuer) names neither.
  cols.insert(cols.end(), {{"CPF", cpf ? doc : std::string()},
                           {"CNPJ", cnpj ? doc : std::string()},
                           {"Tipo", cpf ? "F" : cnpj ? "J" : ""}});
  Parceiro p;
  p.codigo = sql::Insert(c, tabela, cols, chave);
  p.nome = utf8::Left(U(e.xFant.empty() ? e.xNome : e.xFant), largura_nome);
  return p;
}

// A downloaded document: the partner found is rewritten from the issuer,
// else appended; its trade name is written even when the document has none.
// A foreign issuer (state "EX") is a firm; a number of 11 digits a person.
// `extras` are further columns the family writes. The rewrite raises the
// row's change stamp, so that a form holding the row refuses to store over
// it. The code and the registry name.
Parceiro GravaParceiroBaixado(db::Connection& c, const std::string& tabela, const std::string& chave,
                              int largura_nome, int largura_endereco, const Emitente& e, std::string_view registro,
                              const sql::Columns& extras = {}) {
  const bool numero = e.id.size() == 11 || e.id.size() == 14;
  const bool pessoa = e.UF != "EX" && e.id.size() == 11;
  sql::Columns cols = ColunasEndereco(e, largura_nome, largura_endereco);
  for (auto& [coluna, valor] : cols)
    if (coluna == "Fantasia") valor = utf8::Left(U(e.xFant), largura_nome);
  cols.emplace_back("Tipo", pessoa ? "F" : "J");
  cols.emplace_back(pessoa ? "CPF" : "CNPJ", numero ? Mascara(e.id) : std::string());
  cols.insert(cols.end(), extras.begin(), extras.end());
  Parceiro p;
  p.nome = utf8::Left(U(e.xNome), largura_nome);
  if (auto codigo = AchaParceiro(c, tabela, chave, largura_nome, e)) {
    p.codigo = *codigo;
    core::CarimbaRegistro(c, {tabela, chave, p.codigo}, std::nullopt, registro);
    sql::UpdateWhere(c, tabela, cols, chave, *codigo);
  } else {
    p.codigo = sql::Insert(c, tabela, cols, chave);
    core::CarimbaRegistro(c, {tabela, chave, p.codigo}, std::nullopt, registro);
  }
  return p;
}

// The carrier of a downloaded CT-e, rewritten from its issuer or appended,
// with its state registration and city code.
Parceiro GravarTransportadoraCTe(db::Connection& c, const Emitente& e, const std::string& ie, int cmun) {
  return GravaParceiroBaixado(c, "CadTransportadora", "CodTransportadora", 40, 50, e, "transportadora",
                              {{"InscEstadual", utf8::Left(ie, 20)},
                               {"CodMunicipio", cmun > 0 ? std::to_string(cmun) : std::string()}});
}

// The ICMS of the items: every item, or with the CST 10 rule only the items
// that carry an own credit.
double SomaICMS(const nfe::TNFe& n, bool sem_credito_cst10) {
  const std::string crt = nfe::CRTToStr(n.Emit.CRT);
  double v = 0;
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& icms = n.Det.Items(i).Imposto.ICMS;
    bool conta = true;
    if (sem_credito_cst10) {
      if (crt == "3")
        conta = dfe::CSTICMSToStr(icms.CST) != "10";
      else if (crt == "1" || crt == "2")
        conta = dfe::CSOSNIcmsToStr(icms.CSOSN) != "202";
      else
        conta = false;
    }
    if (conta) v += static_cast<double>(icms.vICMS);
  }
  return v;
}

void CopiaArquivo(const std::string& texto, const fs::path& destino) {
  std::error_code ec;
  fs::create_directories(destino.parent_path(), ec);
  if (!os::WriteFileAtomic(destino, texto))
    throw Exception("Não foi possível gravar o arquivo " + destino.filename().string() + "!");
}

// The bytes of a listed file, as the copy under the supplier folder takes
// them (read once the capped reading accepted the file).
std::string BytesDoArquivo(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw Exception("Não foi possível abrir o arquivo " + arquivo.filename().string() + "!");
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Execucao {
  db::Connection& c;
  int empresa;
  const OpcoesPasta& o;
  ResultadoPasta r;
  std::set<std::string> chaves_produtos;
  std::string produtos;

  // `texto` the file's text, `bytes` the file as it stands (copied under
  // the supplier folder for every document that passes).
  void NFe(const std::string& texto, const std::string& bytes) {
    const auto docs = reg::LerNFesDoTexto(texto);
    sql::Transaction t(c);
    int importados = 0, ignorados = 0;
    std::string linhas;
    std::set<std::string> chaves = chaves_produtos;
    for (const auto& lida : docs) {
      const nfe::TNFe& n = lida.nfe;
      if (n.Ide.nNF <= 0 || n.Ide.tpAmb != dfe::taProducao) {
        ++ignorados;
        continue;
      }
      // The received document's record keeps the file's text.
      const NFeEntrada e = NFeEntradaDe(n, texto);
      // The settings hold the company's CNPJ as digits, as the document does.
      if (n.Dest.CNPJCPF != o.cnpj_empresa) {
        ++ignorados;
      } else {
        const auto& ee = n.Emit.EnderEmit;
        const Parceiro f = AchaOuCria(c, "CadFornecedores", "CodFornecedor", 54, 54,
                                      {Digitos(n.Emit.CNPJCPF), n.Emit.xNome, n.Emit.xFant, ee.UF, ee.xLgr, ee.nro,
                                       ee.xCpl, ee.xBairro, ee.xMun, ee.fone, ee.CEP});
        ParceiroEntrada p{"FORNECEDOR", f.codigo, f.nome, Mascara(e.emitente), Mascara(e.emitente)};
        if (ConfereNFEntradaXML(c, empresa, e, p) == "Esta Nota Fiscal já foi lançada!") {
          // Entered before: only the record's text and its missing product rows.
          if (!e.chave.empty() &&
              sql::First(c, "SELECT 1 FROM NFEntradasBaixadas WHERE CodEmpresa = ? and chNFe = ?",
                         {empresa, e.chave}))
            RegistraBaixado(c, empresa, e, p, false, true, true);
          ++ignorados;
        } else {
          OpcoesEntradaXML op;
          op.hoje = o.hoje;
          op.conta = o.conta;
          op.idpc = o.idpc;
          op.icms = SomaICMS(n, o.sem_credito_cst10);
          double credito_sn = 0;
          for (const auto& it : e.itens) credito_sn += it.vCredICMSSN;
          if (credito_sn > 0) op.icms = credito_sn;
          op.pagaveis_duplicatas = o.conta_corrente;
          op.confere_pagaveis = true;
          op.vincula_produtos = false;
          op.importacao_pasta = true;
          const auto res = GravarNFEntradaXMLNaTransacao(c, empresa, e, p, op);
          if (!res.erro.empty()) throw Exception(res.erro);
          ++importados;
        }
      }
      if (o.produtos)
        for (int i = 0; i < n.Det.Count(); ++i) {
          const auto& d = n.Det.Items(i);
          if (chaves.insert(reg::ChaveProduto(d)).second) linhas += reg::LinhaArquivoProdutos(n, d);
        }
      if (!e.chave.empty() && !o.pasta_xml.empty()) CopiaArquivo(bytes, o.pasta_xml / (e.chave + "-NFe.XML"));
    }
    t.Commit();
    r.importados += importados;
    r.ignorados += ignorados;
    chaves_produtos = std::move(chaves);
    produtos += linhas;
  }

  // `baixado`: a CT-e of the distribution, whose recipient the download has
  // already checked; filed as the fiscal layer names its downloads.
  // `bytes` the file as it stands (a file of the folder).
  void CTe(const std::string& texto, bool baixado = false, const std::string& bytes = {}) {
    const auto docs = reg::LerCTesDoTexto(texto);
    for (const auto& lido : docs) {
      const cte::TCTe& n = lido.cte;
      if (n.ide.nCT <= 0 || n.ide.tpAmb != dfe::taProducao) {
        ++r.ignorados;
        continue;
      }
      // A file of the folder is copied as it stands.
      const CTeEntrada e = CTeEntradaDe(n, baixado ? lido.xml : bytes);
      if (!baixado && n.rem.CNPJCPF != o.cnpj_empresa) {
        ++r.ignorados;
      } else {
        Parceiro tr;
        {
          sql::Transaction t(c);
          const auto& ee = n.emit.enderEmit;
          const Emitente emitente{e.emitente, n.emit.xNome, n.emit.xFant, ee.UF, ee.xLgr, ee.nro, ee.xCpl,
                                  ee.xBairro, ee.xMun, ee.fone, ee.CEP};
          // A downloaded CT-e rewrites its carrier from the document.
          tr = baixado ? GravarTransportadoraCTe(c, emitente, n.emit.IE, ee.cMun)
                       : AchaOuCria(c, "CadTransportadora", "CodTransportadora", 40, 50, emitente);
          t.Commit();
        }
        OpcoesEntradaCTe op;
        op.hoje = o.hoje;
        op.conta = o.conta;
        op.idpc = o.idpc;
        op.pagaveis = o.conta_corrente;
        op.pasta_xml = o.pasta_xml;
        op.sufixo_arquivo = baixado ? "-cte.xml" : "-CTe.XML";
        op.baixado = baixado;
        op.importacao_pasta = !baixado;
        const auto res = GravarCTeEntradaXML(c, empresa, e, {tr.codigo, tr.nome, Mascara(e.emitente), Mascara(e.emitente)}, op);
        if (res.erro == "Esta Nota Fiscal já foi lançada!") {
          ++r.ignorados;
        } else if (!res.erro.empty()) {
          throw Exception(res.erro);
        } else {
          ++r.importados;
          continue;  // filed by the entry
        }
      }
      // A file of the folder is copied; a downloaded CT-e entered before
      // keeps the one file the distribution and its entry filed.
      if (!baixado && !e.chave.empty() && !o.pasta_xml.empty())
        CopiaArquivo(e.xml, o.pasta_xml / (e.chave + "-CTe.XML"));
    }
  }
};

}  // namespace

ResultadoPasta ImportarPastaXML(db::Connection& c, int empresa, const fs::path& pasta,
                                const std::vector<std::string>& nomes, const OpcoesPasta& o,
                                const std::function<void(const std::string&)>& antes_arquivo) {
  Execucao x{c, empresa, o, {}, {}, {}};
  if (!o.pasta_xml.empty()) {
    std::error_code ec;
    fs::create_directories(o.pasta_xml, ec);
  }
  if (!o.nfe && !o.cte) return x.r;
  for (const auto& nome : nomes) {
    if (antes_arquivo) antes_arquivo((o.nfe ? "NFe = " : "CTe = ") + nome);
    try {
      const std::string texto = LeArquivoLimitado(pasta / nome);
      const std::string bytes = BytesDoArquivo(pasta / nome);
      if (o.nfe)
        x.NFe(texto, bytes);
      else
        x.CTe(texto, false, bytes);
    } catch (const std::exception& e) {
      x.r.falhas.push_back(nome + ": " + e.what());
    }
  }
  if (o.nfe && o.produtos && !o.arquivo_produtos.empty()) {
    std::error_code ec;
    fs::create_directories(o.arquivo_produtos.parent_path(), ec);
    if (!os::WriteFileAtomic(o.arquivo_produtos, reg::CabecalhoArquivoProdutos() + x.produtos))
      x.r.falhas.push_back(o.arquivo_produtos.filename().string() + ": não foi possível gravar o arquivo!");
  }
  return x.r;
}

namespace {

// The product rows of a downloaded NF-e: one per supplier code not yet
// listed under the record, each linked to the own product the supplier's
// code is bound to (the last existing one wins; links to products that are
// gone are dropped).
void GravaProdutosBaixados(db::Connection& c, int empresa, int id, const std::string& cnpjcpf_resumo,
                           const NFeEntrada& e) {
  const auto sem_pontuacao = FornecedoresSemPontuacao();
  const std::string cnpj = Mascara(Digitos(cnpjcpf_resumo));
  for (const auto& it : e.itens) {
    // Upper-cased in its ASCII letters, as the product linking stores the
    // supplier's code that the own products are bound by.
    const std::string codigo =
        utf8::Left(text::UpperAscii(CodigoProdutoFornecedor(it.cProd, cnpj, sem_pontuacao)), 30);
    if (!sql::First(c, "SELECT 1 FROM ManifestacaoProd WHERE CodEmpresa = ? and idDFe = ? and CodProdutoFornec = ?",
                    {empresa, id, codigo}))
      sql::Insert(c, "ManifestacaoProd",
                  {{"CodEmpresa", empresa},
                   {"idDFe", id},
                   {"CodProdutoFornec", codigo},
                   {"Descricao", utf8::Left(U(it.xProd), 240)},
                   {"Quantidade", it.qCom},
                   {"VlUnitProd", it.vUnCom},
                   {"VlProd", it.vProd},
                   {"Difal", it.vICMSUFDest},
                   {"FCP", it.vFCPUFDest},
                   {"vIPI", it.vIPI},
                   {"pIPI", it.pIPI},
                   {"EntrouEst", "N"}});
  }
  AssociaProdutos(c, empresa, id);
}

}  // namespace

namespace {

// Inserts the supplier of the loaded NF-e's issuer, or rewrites the one its
// formatted CPF or CNPJ (a foreign issuer: its name) finds.
Parceiro GravarFornecedorNFe(db::Connection& c, const Emitente& e) {
  return GravaParceiroBaixado(c, "CadFornecedores", "CodFornecedor", 54, 54, e, "fornecedor");
}

// The incoming invoice and its items, only for an issuer known by its CPF
// or CNPJ: a new invoice gets one row per item (two items of one
// description included), one found again only the items it lacks by their
// description. True when the invoice was entered now.
bool GravarNFEntradaBaixada(db::Connection& c, int empresa, const NFeEntrada& e, const Emitente& emitente,
                            const Parceiro& f, bool sem_credito_cst10) {
  if (emitente.id.size() != 11 && emitente.id.size() != 14) return false;
  bool novo = false;
  int sequencial = 0;
  if (Comando nf(c,
                {"SELECT *", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
                 "NumeroNF      = :Par2"},
                {empresa, f.codigo, e.nNF});
      nf.Proxima()) {
    sequencial = nf.Inteiro("Sequencial");
  } else {
    const bool dup = !e.duplicatas.empty();
    sequencial = sql::Insert(c, "NFEntradas",
                             {{"CodEmpresa", empresa},
                              {"CodFornecedor", f.codigo},
                              {"Fornecedor", f.nome},
                              {"NumeroNF", e.nNF},
                              {"ValorICMS", sem_credito_cst10 ? e.vICMS : e.vICMS + e.vST},
                              {"ValorIPI", e.vIPI},
                              {"DataEntrada", e.dEmi},
                              {"ValorNF", e.vNF},
                              {"DataVencto", dup ? db::Value(e.duplicatas.front().vencimento) : db::Value()},
                              {"ValorVencto", dup ? db::Value(e.duplicatas.front().valor) : db::Value()},
                              {"ChaveAcesso", sql::OrNull(e.chave)},
                              {"TipoNF", e.tpNF}},
                             "Sequencial");
    novo = true;
  }
  for (const auto& it : e.itens) {
    const std::string produto = utf8::Left(it.xProd, 54);
    if (!novo && sql::First(c,
                   "SELECT 1 FROM NFEntradasItens WHERE Sequencial = ? and CodEmpresa = ? and NumeroNF = ? and "
                   "Produto = ?",
                   {sequencial, empresa, e.nNF, produto}))
      continue;
    Comando(c,
            {"INSERT INTO NFEntradasItens (Sequencial, CodEmpresa, NumeroNF, Produto, Quantidade, ValorUnit, "
             "AliquotaIPI)",
             "VALUES", "(:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6)"},
            {sequencial, empresa, e.nNF, produto, it.qCom, it.vUnCom, it.pIPI});
  }
  return novo;
}

// One payable per installment under the supplier just written, numbered
// with the installment letters (none twice), when a payment mode was
// chosen. The count of payables written.
int GravarContasPagarNFe(db::Connection& c, int empresa, const NFeEntrada& e, const Parceiro& f, const OpcoesPasta& o) {
  if (!o.conta_corrente) return 0;
  const ContaPagaveis conta = o.conta.value_or(ContaPagaveis{});
  const int parcelas = static_cast<int>(e.duplicatas.size());
  int n = 0;
  for (int i = 0; i < parcelas; ++i) {
    const auto& d = e.duplicatas[static_cast<size_t>(i)];
    const std::string documento = NumeroParcela(std::to_string(e.nNF), i + 1);
    if (documento.empty()) break;  // past the installment letters
    if (Comando(c,
                {"SELECT *", "FROM ContaCorrente", "WHERE", "(CodFornecedor) = :Par0 and", "(DataVencto)    = :Par1 and",
                 "(NumDocumento)  = :Par2 and", "(Debito)        = :Par3"},
                {f.codigo, d.vencimento, documento, d.valor})
            .Proxima())
      continue;
    sql::Insert(c, "ContaCorrente",
                {{"NumBanco", conta.NumBanco},
                 {"CodBanco", conta.CodBanco},
                 {"Banco", conta.Banco},
                 {"CodEmpresa", empresa},
                 {"DataLanc", o.hoje},
                 {"DataVencto", d.vencimento},
                 {"NumDocumento", documento},
                 {"Codigo", std::string(kCodigoNFEntrada)},
                 {"Descricao", f.nome},
                 {"Debito", d.valor},
                 {"ValorPagto", d.valor},
                 {"Credito", 0.0},
                 {"Saldo", 0.0},
                 {"Pago", "N"},
                 {"Transferido", "N"},
                 {"TipoLanc", "S"},
                 {"QtdeParcelas", parcelas},
                 {"CodFornecedor", f.codigo},
                 {"IdPC", o.idpc ? db::Value(*o.idpc) : db::Value()}});
    ++n;
  }
  return n;
}

}  // namespace

ResultadoPasta ImportarNFeBaixada(db::Connection& c, int empresa, const std::string& xml, const OpcoesPasta& o) {
  ResultadoPasta r;
  const auto docs = reg::LerNFesDoTexto(xml);
  if (docs.empty()) throw Exception("O arquivo não contém uma NF-e!");
  const nfe::TNFe& n = docs.front().nfe;
  const NFeEntrada e = NFeEntradaDe(n, docs.front().xml);
  sql::Transaction t(c);
  // Only a document of the month list: without its summary row nothing of
  // it is written.
  const auto resumo = e.chave.empty()
                          ? std::nullopt
                          : sql::First(c,
                                       "SELECT idDFe, NumeroNFe, CNPJCPF FROM NFEntradasBaixadas WHERE CodEmpresa = ? "
                                       "and chNFe = ?",
                                       {empresa, e.chave});
  if (!resumo) {
    ++r.ignorados;
    return r;
  }
  if (!MesmoDocumento(n.Dest.CNPJCPF, o.cnpj_empresa)) {
    ++r.ignorados;  // addressed to another recipient: only marked below
  } else {
    const auto& ee = n.Emit.EnderEmit;
    const Emitente emitente{Digitos(n.Emit.CNPJCPF), n.Emit.xNome, n.Emit.xFant, ee.UF, ee.xLgr, ee.nro,
                            ee.xCpl, ee.xBairro, ee.xMun, ee.fone, ee.CEP};
    const Parceiro f = GravarFornecedorNFe(c, emitente);
    const bool nota = GravarNFEntradaBaixada(c, empresa, e, emitente, f, o.sem_credito_cst10);
    const int pagaveis = GravarContasPagarNFe(c, empresa, e, f, o);

    // The XML text and the product rows of the record.
    const int id = sql::Int((*resumo)[0]);
    const int numero_nfe = sql::Int((*resumo)[1]);
    if (!Comando(c,
                 {"select * from NFEntradasBaixadasXML", "where", "CodEmpresa = :Par0 and", "IdDFe      = :Par1 and",
                  "NumeroNFe  = :Par2"},
                 {empresa, id, numero_nfe})
             .Proxima())
      sql::Insert(c, "NFEntradasBaixadasXML",
                  {{"CodEmpresa", empresa}, {"IdDFe", id}, {"NumeroNFe", numero_nfe}, {"XML", xml}});
    GravaProdutosBaixados(c, empresa, id, sql::Text((*resumo)[2]), e);
    ++(nota || pagaveis > 0 ? r.importados : r.ignorados);
  }
  // The record is imported; confirmed when it had the acknowledgement and
  // no refusal.
  sql::Run(c,
           "UPDATE NFEntradasBaixadas SET XMLImportado = TRUE, MDConfirma = (COALESCE(MDCiencia, FALSE) and not "
           "COALESCE(MDDesconhece, FALSE) and not COALESCE(MDOpNaoRealizada, FALSE)) or COALESCE(MDConfirma, "
           "FALSE) WHERE CodEmpresa = ? and chNFe = ?",
           {empresa, e.chave});
  t.Commit();
  return r;
}

ResultadoPasta ImportarCTeBaixado(db::Connection& c, int empresa, const std::string& xml, const OpcoesPasta& o) {
  Execucao x{c, empresa, o, {}, {}, {}};
  try {
    x.CTe(xml, true);
  } catch (const std::exception& e) {
    x.r.falhas.push_back(e.what());
  }
  return x.r;
}

std::string MensagemImportacao(const ResultadoPasta& r) {
  std::string m = "Importação realizada com sucesso!";
  if (r.falhas.empty()) return m;
  m += "\n\nArquivos com falha: " + std::to_string(r.falhas.size());
  for (const auto& f : r.falhas) m += "\n" + f;
  return m;
}

}  // namespace quinvo::purchases
