#include "invoicing/register/data/billing.h"

#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

namespace {

using Linha = std::vector<db::Value>;

std::vector<Linha> Todas(db::Connection& fb, const std::string& sql, const Linha& v) {
  auto st = fb.Prepare(sql);
  for (std::size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
  st->Execute();
  std::vector<Linha> out;
  Linha l;
  while (st->Fetch(l)) out.push_back(l);
  return out;
}

void Executa(db::Connection& fb, const std::string& sql, const Linha& v) {
  auto st = fb.Prepare(sql);
  for (std::size_t i = 0; i < v.size(); ++i) st->Bind(static_cast<int>(i), v[i]);
  st->Execute();
}

std::string Texto(const db::Value& v) { return v.IsNull() ? "" : text::Trim(v.ToText()); }

}  // namespace

std::string CodigoCobranca(TipoCobranca t, bool servico) {
  if (t == TipoCobranca::Nenhum) return "";
  return std::string(t == TipoCobranca::Duplicata ? "D" : "B") + (servico ? "SE" : "");
}

std::string DescricaoParcela(const std::string& nome, int i, int n) {
  return nome + " - PARC " + std::to_string(i) + "/" + std::to_string(n);
}

std::optional<VendaFaturada> VendaDoDocumento(db::Connection& fb, int cod_empresa, const std::string& tipo,
                                              long long numero) {
  const char* coluna = tipo == "SERVIÇO" ? "NumeroNFSe" : tipo == "CTE" ? "NumeroCTe" : "NumeroNFe";
  const auto r = Todas(fb,
                       std::string("SELECT NumeroVenda, NumeroCli, Nome, DataEmissao FROM Vendas WHERE CodEmpresa = ? "
                                   "AND ") + coluna + " = ? ORDER BY NumeroVenda",
                       {cod_empresa, numero});
  if (r.empty()) return std::nullopt;
  VendaFaturada v;
  v.NumeroVenda = static_cast<int>(r[0][0].ToInt64());
  v.NumeroCli = r[0][1].IsNull() ? 0 : static_cast<int>(r[0][1].ToInt64());
  v.Nome = Texto(r[0][2]);
  if (!r[0][3].IsNull()) v.DataEmissao = r[0][3].ToDate();
  return v;
}

int LancarFaturasVenda(db::Connection& fb, int cod_empresa, const VendaFaturada& v, const EscolhaFaturamento& e,
                       bool servico, const std::function<void()>& mensagens) {
  if (e.cobranca == TipoCobranca::Nenhum) return 0;
  const std::string codigo = CodigoCobranca(e.cobranca, servico);
  int escritas = 0;
  fb.StartTransaction();
  try {
    const auto parcelas = Todas(fb,
                                "SELECT NumeroFat, VencimentoFat, ValorFat FROM VendasFatura WHERE NumeroVenda = ? "
                                "ORDER BY NumeroFat",
                                {v.NumeroVenda});
    const int n = static_cast<int>(parcelas.size());
    const db::Value emissao = v.DataEmissao ? db::Value(*v.DataEmissao) : db::Value();
    for (int i = 1; i <= n; ++i) {
      if (mensagens) mensagens();
      const Linha& p = parcelas[static_cast<std::size_t>(i - 1)];
      const std::string numero = Texto(p[0]);
      if (numero.empty()) continue;
      const auto existe = Todas(fb, "SELECT count(*) FROM CtrlFaturamento WHERE NumeroVenda = ? AND NumeroFat = ?",
                                {v.NumeroVenda, numero});
      if (existe[0][0].ToInt64() > 0)
        Executa(fb, "UPDATE CtrlFaturamento SET Cobranca = ? WHERE NumeroVenda = ? AND NumeroFat = ? ROWS 1",
                {codigo, v.NumeroVenda, numero});
      else
        Executa(fb,
                "INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, Pago, Emissao, "
                "NumeroFat, VencimentoFat, ValorFat) VALUES (?, ?, ?, ?, 'N', ?, ?, ?, ?)",
                {v.NumeroVenda, v.NumeroCli, cod_empresa, codigo, emissao, numero, p[1], p[2]});
      ++escritas;
      std::optional<int> banco;
      std::string nome_banco;
      if (e.conta == TipoContaCorrente::Banco && e.num_banco) {
        banco = e.num_banco;
        nome_banco = e.banco;
      } else if (e.conta == TipoContaCorrente::Livre) {
        banco = kBancoLivre;
        nome_banco = "LANCAMENTO LIVRE";
      }
      if (!banco) continue;
      const auto lancado = Todas(fb,
                                 "SELECT count(*) FROM ContaCorrente WHERE NumBanco = ? AND CodEmpresa = ? AND "
                                 "NumDocumento = ?",
                                 {*banco, cod_empresa, numero});
      if (lancado[0][0].ToInt64() > 0) continue;
      Executa(fb,
              "INSERT INTO ContaCorrente (NumBanco, Banco, CodEmpresa, DataLanc, DataVencto, NumDocumento, Codigo, "
              "Descricao, Debito, Credito, Saldo, Transferido, TipoLanc, Pago, NumeroCli, IdPC) VALUES (?, ?, ?, ?, "
              "?, ?, 'NF SAIDA', ?, 0, ?, 0, 'N', 'S', 'N', ?, ?)",
              {*banco, nome_banco, cod_empresa, emissao, p[1], numero, DescricaoParcela(v.Nome, i, n), p[2],
               v.NumeroCli, e.id_pc ? db::Value(*e.id_pc) : db::Value()});
    }
    fb.Commit();
  } catch (...) {
    fb.Rollback();
    throw;
  }
  return escritas;
}

}  // namespace quinvo::invoicing::registro
