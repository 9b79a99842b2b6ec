#include "purchases/incoming/data/incoming_store.h"

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/data/stored_files.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
using text::IsBlank;
using text::Trim;
using text::TrimView;

namespace {

std::optional<Date> DataOpcional(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDate();
}

double Numero(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

db::Value DataOuNulo(const std::optional<Date>& d) { return d ? db::Value(*d) : db::Value(); }

// A typed amount: NULL when the box is empty, 0 when it cannot be read.
db::Value ValorOuNulo(const std::string& texto) {
  if (IsBlank(texto)) return db::Value();
  auto v = convert::TryParseFloat(Trim(texto));
  return db::Value(v ? *v : 0.0);
}

std::string SemPontos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch != '.') s += ch;
  return s;
}

double ValorSemPontos(std::string_view t) {
  auto v = convert::TryParseFloat(Trim(SemPontos(t)));
  return v ? *v : 0.0;
}

std::optional<Date> DataDigitada(const std::string& texto) {
  if (DataEmBranco(texto)) return std::nullopt;
  auto d = convert::TryParseDate(Trim(texto));
  if (!d || !d->Valid()) return std::nullopt;
  return d;
}

// The payable numbers of an invoice: the bare number and the 23 letters.
std::vector<std::string> NumerosPagaveis(int numero) {
  std::vector<std::string> out{std::to_string(numero)};
  for (int i = 1; i <= kMaxParcelas; ++i) out.push_back(NumeroParcela(std::to_string(numero), i));
  return out;
}

std::string Marcas(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
  return s;
}

// The payables of one invoice: its code, its partner and its numbers.
void ExcluiPagaveis(db::Connection& c, int empresa, std::optional<int> cod_fornecedor, const std::string& nome,
                    int numero) {
  const auto numeros = NumerosPagaveis(numero);
  std::string texto = "DELETE FROM ContaCorrente WHERE CodEmpresa = ? AND Codigo IN (?, ?) AND NumDocumento IN (" +
                      Marcas(numeros.size()) + ") AND ";
  texto += cod_fornecedor ? "(CodFornecedor = ? OR (CodFornecedor IS NULL AND Descricao = ?))"
                          : "CodFornecedor IS NULL AND Descricao = ?";
  auto st = c.Prepare(texto);
  int i = 0;
  st->Bind(i++, empresa);
  st->Bind(i++, std::string(kCodigoNFEntrada));
  st->Bind(i++, std::string(kCodigoCTeEntrada));
  for (const auto& n : numeros) st->Bind(i++, n);
  if (cod_fornecedor) st->Bind(i++, *cod_fornecedor);
  st->Bind(i++, nome);
  st->Execute();
}

void ExcluiBaixado(db::Connection& c, int empresa, const std::string& chave) {
  if (chave.empty()) return;
  auto baixado = sql::First(c, "SELECT IdDFe FROM NFEntradasBaixadas WHERE CodEmpresa = ? AND chNFe = ?",
                            {empresa, chave});
  if (!baixado) return;
  if (!(*baixado)[0].IsNull())
    sql::Run(c, "delete from NFEntradasBaixadasXML where codempresa = ? and IdDFe = ?", {empresa, (*baixado)[0]});
  sql::Run(c, "DELETE FROM NFEntradasBaixadas WHERE CodEmpresa = ? AND chNFe = ?", {empresa, chave});
}

void ExcluiBaixadoCTe(db::Connection& c, int empresa, const std::string& chave) {
  if (chave.empty()) return;
  auto baixado = sql::First(c, "SELECT IDDFE FROM CTEntradasBaixadas WHERE CODEMPRESA = ? AND CHCTE = ?",
                            {empresa, chave});
  if (!baixado) return;
  if (!(*baixado)[0].IsNull())
    sql::Run(c, "delete from CTEntradasBaixadasXML where codempresa = ? and IdDFe = ?", {empresa, (*baixado)[0]});
  sql::Run(c, "DELETE FROM CTEntradasBaixadas WHERE CODEMPRESA = ? AND CHCTE = ?", {empresa, chave});
}

void InserePagavel(db::Connection& c, const LancamentoManual& l, const ContaPagaveis& conta, const Date& vencto,
                   const std::string& documento, double valor) {
  const bool fornecedor = l.tipo_emitente == "FORNECEDOR";
  sql::Insert(c, "ContaCorrente",
              {{"NumBanco", conta.NumBanco},
               {"CodBanco", conta.CodBanco},
               {"Banco", conta.Banco},
               {"CodEmpresa", l.empresa},
               {"DataLanc", l.hoje},
               {"DataVencto", vencto},
               {"NumDocumento", utf8::Left(documento, 54)},
               {"Codigo", std::string(kCodigoNFEntrada)},
               {"Descricao", utf8::Left(l.nome, 120)},
               {"Debito", valor},
               {"Credito", 0.0},
               {"Pago", "N"},
               {"Saldo", 0.0},
               {"Transferido", "N"},
               {"TipoLanc", "S"},
               {"QtdeParcelas", 1},
               {"CodFornecedor", fornecedor ? db::Value(l.cod_emitente) : db::Value()},
               {"IdPC", l.idpc ? db::Value(*l.idpc) : db::Value()},
               {"ValorPagto", valor}});
}

NotaRegistro LeNota(const sql::Row& r) {
  // Sequencial, CodEmpresa, DataVencto, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorICMS, Especie,
  // ValorVencto, ValorNF, ValorIPI, TipoNF
  NotaRegistro n;
  n.CodEmpresa = sql::Int(r[1]);
  n.DataVencto = DataOpcional(r[2]);
  n.CodFornecedor = sql::Int(r[3]);
  n.Fornecedor = sql::Text(r[4]);
  n.NumeroNF = sql::Int(r[5]);
  n.DataEntrada = DataOpcional(r[6]);
  n.ValorICMS = Numero(r[7]);
  n.Especie = sql::Text(r[8]);
  n.ValorVencto = Numero(r[9]);
  n.ValorNF = Numero(r[10]);
  n.ValorIPI = Numero(r[11]);
  if (!r[12].IsNull()) n.TipoNF = sql::Int(r[12]);
  return n;
}

}  // namespace

std::string SqlRegistro(std::string_view ordem) {
  return "SELECT * FROM NFEntradas WHERE CodEmpresa = :Par0 and EXTRACT(MONTH FROM DataEntrada) = :Par1 and "
         "EXTRACT(YEAR FROM DataEntrada) = :Par2" +
         OrdemRegistro(ordem);
}

std::vector<NotaRegistro> LerRegistro(db::Connection& c, int empresa, int mes, int ano, std::string_view ordem) {
  std::vector<NotaRegistro> out;
  const std::string texto =
      "SELECT Sequencial, CodEmpresa, DataVencto, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorICMS, "
      "Especie, ValorVencto, ValorNF, ValorIPI, TipoNF FROM NFEntradas WHERE CodEmpresa = ? and "
      "EXTRACT(MONTH FROM DataEntrada) = ? and EXTRACT(YEAR FROM DataEntrada) = ?" +
      OrdemRegistro(ordem);
  for (const auto& r : sql::All(c, texto, {empresa, mes, ano})) out.push_back(LeNota(r));
  return out;
}

std::vector<NotaPropria> LerNotasProprias(db::Connection& c, int empresa, int mes, int ano) {
  std::vector<NotaPropria> out;
  const auto linhas = sql::All(
      c,
      "SELECT VE.CodEmpresa, VE.NumeroCli, VE.NumeroNFe, VE.NumeroVenda, VE.Nome, VE.Situacao, VI.CFOP, "
      "VE.DataEmissao, VE.TotalGeral, VE.TotalICMS, VE.TotalIPI FROM Vendas AS VE, VendasItens AS VI WHERE "
      "VE.CodEmpresa = ? and EXTRACT(MONTH FROM VE.DataEmissao) = ? and EXTRACT(YEAR FROM VE.DataEmissao) = ? and "
      "VE.TipoNF = ? and VE.Situacao <> ? and VI.NumeroVenda = VE.NumeroVenda Order By VE.NumeroNFe",
      {empresa, mes, ano, "E", "C"});
  for (const auto& r : linhas) {
    NotaPropria p;
    p.CodEmpresa = sql::Int(r[0]);
    p.NumeroCli = sql::Int(r[1]);
    p.NumeroNFe = sql::Int(r[2]);
    p.NumeroVenda = sql::Int(r[3]);
    p.Nome = sql::Text(r[4]);
    p.Situacao = sql::Text(r[5]);
    p.CFOP = sql::Text(r[6]);
    p.DataEmissao = DataOpcional(r[7]).value_or(Date{});
    p.TotalGeral = Numero(r[8]);
    p.TotalICMS = Numero(r[9]);
    p.TotalIPI = Numero(r[10]);
    out.push_back(std::move(p));
  }
  return out;
}

void GravaConsolidada(db::Connection& trabalho, const Consolidacao& c) {
  sql::Transaction t(trabalho);
  sql::Run(trabalho, "DELETE FROM NFEntradas");
  for (const auto& l : c.linhas) {
    const auto& n = l.nota;
    sql::Insert(trabalho, "NFEntradas",
                {{"CodEmpresa", n.CodEmpresa},
                 {"CodFornecedor", n.CodFornecedor},
                 {"Fornecedor", utf8::Left(n.Fornecedor, 54)},
                 {"NumeroNF", n.NumeroNF},
                 {"DataVencto", DataOuNulo(n.DataVencto)},
                 {"DataEntrada", DataOuNulo(n.DataEntrada)},
                 {"ValorICMS", n.ValorICMS},
                 {"ValorIPI", n.ValorIPI},
                 {"Especie", utf8::Left(n.Especie, 2)},
                 {"ValorVencto", n.ValorVencto},
                 {"ValorNF", n.ValorNF},
                 {"Tipo", std::string(1, l.Tipo)},
                 {"NumeroVenda", l.Tipo == 'P' ? db::Value(l.NumeroVenda) : db::Value()},
                 {"TipoNF", n.TipoNF ? db::Value(*n.TipoNF) : db::Value()}});
  }
  t.Commit();
}

ResultadoManual GravarNFEntradaManual(db::Connection& c, const LancamentoManual& l) {
  ResultadoManual r;
  const auto lido = convert::TryParseInteger(Trim(l.numero_nf));
  if (!lido || *lido < 0 || *lido > 2147483647) {
    r.erro = "'" + l.numero_nf + "' não é um número de Nota Fiscal válido!";
    return r;
  }
  const std::optional<int> numero = static_cast<int>(*lido);
  const auto entrada = DataDigitada(l.data_entrada);
  if (!entrada) {
    r.erro = "'" + l.data_entrada + "' não é uma data de entrada válida!";
    return r;
  }
  const auto vencto1 = DataDigitada(l.vencimento1);
  sql::Transaction t(c);
  if (auto dup = sql::First(c,
                            "SELECT DataEntrada FROM NFEntradas WHERE CodEmpresa = ? and CodFornecedor = ? and "
                            "NumeroNF = ? and DataEntrada = ?",
                            {l.empresa, l.cod_emitente, *numero, *entrada})) {
    const auto d = DataOpcional((*dup)[0]);
    r.erro = "Esta Nota Fiscal já foi lançada para este fornecedor com o vencimento para: " +
             (d ? convert::FormatDate(*d) : std::string());
    return r;
  }
  const db::Value valor_nf = ValorOuNulo(l.valor_nf);
  r.sequencial = sql::Insert(c, "NFEntradas",
                             {{"CodEmpresa", l.empresa},
                              {"CodFornecedor", l.cod_emitente},
                              {"Fornecedor", utf8::Left(l.nome, 54)},
                              {"NumeroNF", *numero},
                              {"ValorICMS", ValorOuNulo(l.icms)},
                              {"ValorIPI", ValorOuNulo(l.ipi)},
                              {"DataEntrada", *entrada},
                              {"DataVencto", DataOuNulo(vencto1)},
                              {"ValorVencto", valor_nf},
                              {"ValorNF", valor_nf},
                              {"CodFiscalOP", utf8::Left(l.cfop, 12)},
                              {"NatOperacao", utf8::Left(l.natureza, 12)},
                              {"TipoNF", 1}},
                             "Sequencial");

  const bool fornecedor = l.tipo_emitente == "FORNECEDOR";
  const db::Value icms = ValorOuNulo(l.icms);
  if (fornecedor && !icms.IsNull() && icms.ToDouble() > 0 &&
      !sql::First(c, "SELECT 1 FROM NFEntradasICMS WHERE CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ?",
                  {l.empresa, l.cod_emitente, *numero})) {
    sql::Insert(c, "NFEntradasICMS",
                {{"CodEmpresa", l.empresa},
                 {"CodFornecedor", l.cod_emitente},
                 {"NumeroNF", *numero},
                 {"DataVencto", DataOuNulo(vencto1)},
                 {"ValorICMS", icms}});
  }

  if (l.conta) {
    const bool grade = !l.grade.empty() && !IsBlank(l.grade.front().valor);
    if (grade) {
      auto qtde = convert::TryParseInteger(Trim(l.qtde_parcelas));
      const size_t n = std::min(l.grade.size(), static_cast<size_t>(qtde && *qtde > 0 ? *qtde : 0));
      for (size_t i = 0; i < n; ++i) {
        const auto& g = l.grade[i];
        InserePagavel(c, l, *l.conta, DataDigitada(g.vencimento).value_or(l.hoje), Trim(g.numero),
                      ValorSemPontos(g.valor));
        ++r.pagaveis;
      }
    } else if (vencto1) {
      InserePagavel(c, l, *l.conta, *vencto1, std::to_string(*numero), ValorSemPontos(l.valor_nf));
      ++r.pagaveis;
    }
  }
  t.Commit();
  return r;
}

bool ExcluirNFEntrada(db::Connection& c, int empresa, int cod_fornecedor, int numero_nf) {
  sql::Transaction t(c);
  auto nota = sql::First(c,
                         "SELECT ChaveAcesso, Fornecedor FROM NFEntradas WHERE CodEmpresa = ? and CodFornecedor = ? "
                         "and NumeroNF = ?",
                         {empresa, cod_fornecedor, numero_nf});
  if (!nota) return false;
  ExcluiBaixado(c, empresa, sql::Text((*nota)[0]));
  ExcluiBaixadoCTe(c, empresa, sql::Text((*nota)[0]));
  sql::Run(c, "DELETE FROM NFEntradas WHERE CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ?",
           {empresa, cod_fornecedor, numero_nf});
  ExcluiPagaveis(c, empresa, cod_fornecedor, sql::Text((*nota)[1]), numero_nf);
  t.Commit();
  return true;
}

int ExcluirNFEntradasSemFornecedor(db::Connection& c, int empresa) {
  sql::Transaction t(c);
  auto nota = sql::First(c,
                         "SELECT ChaveAcesso, Fornecedor, NumeroNF FROM NFEntradas WHERE CodFornecedor is null and "
                         "CodEmpresa = ?",
                         {empresa});
  if (!nota) return 0;
  ExcluiBaixado(c, empresa, sql::Text((*nota)[0]));
  ExcluiBaixadoCTe(c, empresa, sql::Text((*nota)[0]));
  ExcluiPagaveis(c, empresa, std::nullopt, sql::Text((*nota)[1]), sql::Int((*nota)[2]));
  auto st = sql::Run(c, "DELETE FROM NFEntradas WHERE CodFornecedor is null and CodEmpresa = ?", {empresa});
  const int n = static_cast<int>(st->RowsAffected());
  t.Commit();
  return n;
}

RelatorioEntradas DadosRelatorio(db::Connection& c, int empresa, const Date& de, const Date& ate,
                                 std::optional<int> fornecedor, std::string_view ordem) {
  RelatorioEntradas r;
  r.de = de;
  r.ate = ate;
  const std::string base =
      "SELECT CodFornecedor, Fornecedor, NumeroNF, DataEntrada, DataVencto, ValorICMS, ValorIPI, Especie, "
      "ValorVencto, ValorNF FROM NFEntradas WHERE (CodEmpresa) = ? and (DataEntrada) >= ? and (DataEntrada) <= ?";
  const auto linhas = fornecedor ? sql::All(c, base + " and (CodFornecedor) = ?" + OrdemRegistro(ordem),
                                            {empresa, de, ate, *fornecedor})
                                 : sql::All(c, base + OrdemRegistro(ordem), {empresa, de, ate});
  for (const auto& l : linhas) {
    LinhaRelatorioEntrada n;
    n.CodFornecedor = sql::Int(l[0]);
    n.Fornecedor = sql::Text(l[1]);
    n.NumeroNF = sql::Int(l[2]);
    n.DataEntrada = DataOpcional(l[3]);
    n.DataVencto = DataOpcional(l[4]);
    n.ValorICMS = Numero(l[5]);
    n.ValorIPI = Numero(l[6]);
    n.Especie = sql::Text(l[7]);
    if (!l[8].IsNull()) n.ValorVencto = l[8].ToDouble();
    n.ValorNF = Numero(l[9]);
    r.notas.push_back(std::move(n));
  }
  if (!fornecedor) {
    if (auto t = sql::First(c,
                            "SELECT SUM(TotalICMS), SUM(TotalIPI) FROM Vendas WHERE (CodEmpresa) = ? and "
                            "(DataEmissao) >= ? and (DataEmissao) <= ? and (NumeroNFe) is not null",
                            {empresa, de, ate})) {
      r.icms_emitidas = Numero((*t)[0]);
      r.ipi_emitidas = Numero((*t)[1]);
    }
  }
  return r;
}

namespace {

std::optional<double> Quantia(const std::string& t) {
  if (IsBlank(t)) return 0.0;
  return convert::TryParseFloat(Trim(t));
}

std::string Maiusculo(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

}  // namespace

ResultadoCorrecao CorrigirNFEntrada(db::Connection& c, int sequencial, const CorrecaoNota& v) {
  ResultadoCorrecao r;
  if (Trim(v.fornecedor).empty()) return r;
  auto recusa = [&r](const char* erro) {
    r.erro = erro;
    return r;
  };
  const auto numero = convert::TryParseInteger(Trim(v.numero));
  if (!numero || *numero < 0 || *numero > 2147483647) return recusa("O número da NF não é válido!");
  const auto entrada = DataDigitada(v.data_entrada);
  if (!entrada) return recusa("A data de entrada não é uma data válida!");
  std::optional<Date> vencto;
  if (!DataEmBranco(v.data_vencto)) {
    vencto = DataDigitada(v.data_vencto);
    if (!vencto) return recusa("A data de vencimento não é uma data válida!");
  }
  const auto icms = Quantia(v.icms), ipi = Quantia(v.ipi), valor_vencto = Quantia(v.valor_vencto),
             valor_nf = Quantia(v.valor_nf);
  if (!icms || !ipi || !valor_vencto || !valor_nf) return recusa("Os valores devem ser números!");
  sql::Transaction t(c);
  auto st = sql::Run(c,
                     "UPDATE NFEntradas SET Fornecedor = ?, NumeroNF = ?, CodFiscalOP = ?, DataEntrada = ?, "
                     "ValorICMS = ?, ValorIPI = ?, DataVencto = ?, ValorVencto = ?, ValorNF = ? WHERE Sequencial = ?",
                     {utf8::Left(Maiusculo(Trim(v.fornecedor)), 54), static_cast<int>(*numero),
                      utf8::Left(Maiusculo(Trim(v.cfop)), 12), *entrada, *icms, *ipi, DataOuNulo(vencto),
                      *valor_vencto, *valor_nf, sequencial});
  // Deleted meanwhile by another station: nothing to write.
  if (st->RowsAffected() == 0) return r;
  t.Commit();
  r.gravado = true;
  return r;
}

std::string LancarItemNFEntrada(db::Connection& c, int sequencial, int empresa, int numero_nf, const ItemDigitado& i) {
  for (const std::string* campo : {&i.codigo, &i.produto, &i.quantidade, &i.unidade, &i.valor_unit, &i.aliquota})
    if (campo->empty()) return "É necessário preencher todos os campos!";
  const auto qtde = convert::TryParseFloat(Trim(i.quantidade));
  const auto unit = convert::TryParseFloat(Trim(i.valor_unit));
  const auto aliq = convert::TryParseFloat(Trim(i.aliquota));
  if (!qtde || !unit || !aliq) return "Quantidade, Valor Unit e % Aliq. IPI devem ser números!";
  // The texts as typed, within their columns.
  sql::Insert(c, "NFEntradasItens",
              {{"Sequencial", sequencial},
               {"CodEmpresa", empresa},
               {"NumeroNF", numero_nf},
               {"CodProduto", utf8::Left(i.codigo, 30)},
               {"Produto", utf8::Left(i.produto, 54)},
               {"Quantidade", *qtde},
               {"Unidade", utf8::Left(i.unidade, 3)},
               {"ValorUnit", *unit},
               {"AliquotaIPI", *aliq}});
  return {};
}

}  // namespace quinvo::purchases

namespace quinvo::purchases {

std::optional<DocumentoGuardado> XMLGuardado(db::Connection& c, int empresa, const std::string& chave) {
  if (chave.empty()) return std::nullopt;
  if (auto r = sql::First(c,
                          "select X.XML from NFEntradasBaixadas B join NFEntradasBaixadasXML X on X.CodEmpresa = "
                          "B.CodEmpresa and X.IdDFe = B.idDFe where B.CodEmpresa = ? and B.chNFe = ?",
                          {empresa, chave}))
    return DocumentoGuardado{false, sql::Text((*r)[0])};
  if (auto r = sql::First(c,
                          "select X.XML from CTEntradasBaixadas B join CTEntradasBaixadasXML X on X.CODEMPRESA = "
                          "B.CODEMPRESA and X.IDDFE = B.IDDFE where B.CODEMPRESA = ? and B.CHCTE = ?",
                          {empresa, chave}))
    return DocumentoGuardado{true, sql::Text((*r)[0])};
  return std::nullopt;
}

std::optional<NFePropria> LocalizaNFePropria(db::Connection& c, int numero_venda, const Date& entrada,
                                             const std::string& pasta_xml_nfe, int empresa,
                                             const std::string& separar_mensal) {
  auto v = sql::First(c, "SELECT ChaveAcesso, Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {numero_venda});
  if (!v || Trim(sql::Text((*v)[1])).empty()) return std::nullopt;
  NFePropria n;
  n.chave = Trim(sql::Text((*v)[0]));
  namespace reg = invoicing::registro;
  n.pasta = paths::Resolve(reg::PastaXMLEmpresa({pasta_xml_nfe, empresa, separar_mensal}, entrada));
  std::error_code ec;
  std::filesystem::create_directories(n.pasta, ec);
  reg::RestaurarArquivosXMLNFe(c, numero_venda, n.chave, n.pasta);
  const auto arquivo = reg::AchaArquivo(n.pasta, n.chave + "-NFe.XML");
  if (!arquivo) return std::nullopt;
  n.arquivo = *arquivo;
  if (auto x = sql::First(c, "SELECT XML FROM VendasXMLNFeCCe WHERE (NumeroVenda) = ?", {numero_venda})) {
    n.cce = sql::Text((*x)[0]);
    const auto seqs = sql::All(c, "SELECT SeqEvento FROM VendasCCe WHERE NumeroVenda = ? Order By SeqEvento", {numero_venda});
    if (!seqs.empty() && !seqs.back()[0].IsNull()) n.seq_cce = sql::Int(seqs.back()[0]);
  }
  return n;
}


}  // namespace quinvo::purchases
