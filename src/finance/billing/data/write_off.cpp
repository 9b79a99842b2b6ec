#include "finance/billing/data/write_off.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/data/vq_edition.h"
#include "platform/base/convert.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using report::fonte::Comp17;

// A receivable, an entry or a sale is looked up by its company and its
// document. Every row of a firm has the same company, so the lookups say
// "CodEmpresa + 0": the engine then finds the row by the document's index
// alone instead of also reading the company's index, every row of the
// company, for each title of a return.

namespace {

EspelhoPagamentoVQ& Espelho() {
  static EspelhoPagamentoVQ e;
  return e;
}

}  // namespace

void DefinirEspelhoVQ(EspelhoPagamentoVQ espelho) { Espelho() = std::move(espelho); }

std::string HistoricoPagamento(DateTime pagamento, const Date& vencimento) {
  const Date dia = DatePart(pagamento);
  if (dia == vencimento) return "PAGO NO VENCTO";
  return dia < vencimento ? "PAGTO ANTECIPADO" : "PAGO ATRASADO";
}

int NumeroDaFatura(const std::string& documento) {
  std::string s;
  for (char ch : text::Trim(documento)) {
    const char u = text::UpperAscii(ch);
    if (u >= 'A' && u <= 'J') continue;
    s += ch;
  }
  const std::string d = ApenasNumeros(s);
  return d.empty() ? 0 : static_cast<int>(std::stoll(d.substr(0, 9)));
}

namespace {

// A payment's mirror in the other edition's database, written once the
// payment is committed.
struct EspelhoPendente {
  int venda;
  double valor;
  DateTime data;
};

// One payment written off, with the statements of the routine that posts
// a whole file; with `espelhos`, the mirror waits there for the commit of
// the transaction the payment runs in, and `fatura` gets the receivable
// found.
bool Baixar(Comandos& c, int cod_empresa, const std::string& nosso_numero, const std::string& documento,
            TPagamentoBoletoResultado& r, double valor, DateTime data,
            std::vector<EspelhoPendente>* espelhos = nullptr, std::optional<Registro>* fatura = nullptr) {
  r = TPagamentoBoletoResultado{};
  r.DataPagamento = data;
  r.ValorPago = valor;
  if (cod_empresa <= 0) {
    r.Mensagem = "Código da empresa não informado.";
    return false;
  }
  if (text::Trim(documento).empty()) {
    r.Mensagem = "Número do documento não informado.";
    return false;
  }
  if (data.time_since_epoch().count() <= 0 || !DatePart(data).Valid() || DatePart(data).year < 1900) {
    r.Mensagem = "Data do pagamento não informada.";
    return false;
  }
  if (valor <= 0) {
    r.Mensagem = "Valor pago inválido.";
    return false;
  }
  try {
    const std::string limpo = RemoveCaracteresEspeciais(documento);
    Transacao tr(c.Conexao());
    // The ledger entry first: by the nosso número read as an integer, else
    // by the document. A single slip has an entry and no receivable, so the
    // entry is written off whether or not the receivable turns up.
    const auto nn = convert::TryParseInteger(text::Trim(nosso_numero));
    auto entrada = c.PrimeiroRegistro("SELECT * FROM ContaCorrente WHERE CodEmpresa + 0 = ? AND NumDocumento = ?",
                                      {cod_empresa, std::to_string(nn.value_or(0))});
    if (!entrada)
      entrada = c.PrimeiroRegistro("SELECT * FROM ContaCorrente WHERE CodEmpresa + 0 = ? AND NumDocumento = ?",
                                   {cod_empresa, limpo});
    const bool entrada_paga = !entrada || entrada->Text("PAGO") != "N";
    if (!entrada_paga)
      c.Executa(
          "UPDATE ContaCorrente SET Historico = ?, DataPagto = ?, Credito = ?, Pago = 'S', Confirmado = 'S' "
          "WHERE NumLancamento = ?",
          {HistoricoPagamento(data, entrada->Data("DATAVENCTO")), DatePart(data), valor,
           entrada->Int("NUMLANCAMENTO")});
    auto fat = c.PrimeiroRegistro("SELECT * FROM CtrlFaturamento WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
                                  {cod_empresa, limpo});
    if (!fat) {
      tr.Commit();
      r.Mensagem = "Fatura não localizada: " + documento;
      return false;
    }
    if (fatura) *fatura = fat;
    const bool fatura_paga = fat->Text("PAGO") == "S";
    if (!fatura_paga)
      c.Executa(
          "UPDATE CtrlFaturamento SET Cobranca = 'BP', DataPagto = ?, ValorPagto = ?, Pago = 'S' "
          "WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
          {DatePart(data), valor, cod_empresa, limpo});
    tr.Commit();
    r.NumeroFat = fat->Text("NUMEROFAT");
    r.Vencimento = fat->Data("VENCIMENTOFAT");
    if (fatura_paga && entrada_paga) {
      // Written off before: the payment stored then stays, nothing is
      // mirrored again.
      r.JaBaixado = true;
      r.Processado = true;
      r.DataPagamento = fat->Valor("DATAPAGTO").IsNull() ? data : MakeDateTime(fat->Data("DATAPAGTO"));
      r.ValorPago = fat->Double("VALORPAGTO");
      if (const auto venda = c.PrimeiroRegistro("SELECT Nome FROM Vendas WHERE NumeroVenda = ?",
                                                {fat->Int("NUMEROVENDA")}))
        r.NomeCliente = venda->Text("NOME");
      r.Mensagem = "Título já baixado.";
      return true;
    }
    if (auto venda = c.PrimeiroRegistro(
            "SELECT NumeroVenda, CodEmpresa, NumeroNFe, NumeroNFSe, Nome FROM Vendas "
            "WHERE CodEmpresa + 0 = ? AND (NumeroNFe = ? OR NumeroNFSe = ?)",
            {cod_empresa, NumeroDaFatura(documento), NumeroDaFatura(documento)})) {
      r.NumeroVenda = venda->Int("NUMEROVENDA");
      r.NomeCliente = venda->Text("NOME");
    }
    if (EdicaoVelquor() && r.NumeroVenda > 0 && Espelho()) {
      if (espelhos)
        espelhos->push_back({r.NumeroVenda, valor, data});
      else
        Espelho()(r.NumeroVenda, valor, data);
    }
    r.Processado = true;
    r.Mensagem = "Pagamento processado com sucesso.";
    return true;
  } catch (const std::exception& e) {
    r.Processado = false;
    r.Mensagem = e.what();
    return false;
  }
}

// The receivable's side of a review row, when it exists. A document the
// database's code page cannot hold (a return file's stray byte) names no
// receivable: the row keeps what the file brought. `lida`: the receivable
// as the write-off read it.
void CompletarRevisao(Comandos& c, LinhaPagamento& l, std::optional<Registro> lida = std::nullopt) {
  std::optional<Registro> f = std::move(lida);
  try {
    if (!f)
      f = c.PrimeiroRegistro("SELECT * FROM CtrlFaturamento WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
                             {l.CodEmpresa, l.NumeroFat});
  } catch (const ConversionError&) {
    return;
  }
  if (!f) return;
  if (l.NumeroVenda == 0) l.NumeroVenda = f->Int("NUMEROVENDA");
  l.NumeroCli = f->Double("NUMEROCLI");
  l.VencimentoFat = f->Data("VENCIMENTOFAT");
  l.ValorFat = f->Double("VALORFAT");
  if (l.Nome.empty())
    if (const auto v = c.PrimeiroRegistro("SELECT Nome FROM Vendas WHERE NumeroVenda = ?", {l.NumeroVenda}))
      l.Nome = v->Text("NOME");
}

}  // namespace

bool ProcessarPagamentoBoleto(db::Connection& c, int cod_empresa, const std::string& nosso_numero,
                              const std::string& documento, TPagamentoBoletoResultado& r, double valor, DateTime data) {
  Comandos comandos(c);
  return Baixar(comandos, cod_empresa, nosso_numero, documento, r, valor, data);
}

TotaisPagamentos Totalizar(const std::vector<LinhaPagamento>& linhas) {
  TotaisPagamentos t;
  for (const LinhaPagamento& l : linhas) {
    if (l.Pago == "S")
      t.Recebido += l.ValorPagto;
    else
      t.AReceber += l.ValorFat;
  }
  return t;
}

int GravarPagamentos(db::Connection& c, int cod, const std::vector<LinhaPagamento>& linhas) {
  int n = 0;
  Transacao tr(c);
  Comandos k(c);
  for (const LinhaPagamento& l : linhas) {
    const std::string fat = text::Trim(l.NumeroFat);
    if (fat.empty()) continue;
    const db::Value data = l.DataPagto.Valid() ? db::Value(l.DataPagto) : db::Value();
    bool achou = false;
    if (k.PrimeiroRegistro("SELECT NumeroFat FROM CtrlFaturamento WHERE CodEmpresa + 0 = ? AND NumeroFat = ?", {cod, fat})) {
      k.Executa("UPDATE CtrlFaturamento SET DataPagto = ?, ValorPagto = ?, Pago = ? WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
                {data, l.ValorPagto, l.Pago, cod, fat});
      achou = true;
    }
    if (const auto e = k.PrimeiroRegistro("SELECT * FROM ContaCorrente WHERE CodEmpresa + 0 = ? AND NumDocumento = ?", {cod, fat})) {
      const double lado = e->Double("DEBITO") > 0 ? e->Double("DEBITO") : e->Double("CREDITO");
      const db::Value acrescimos = l.ValorPagto > 0 ? db::Value(l.ValorPagto - lado) : db::Value(e->Double("ACRESCIMOS"));
      k.Executa(
          "UPDATE ContaCorrente SET DataPagto = ?, ValorPagto = ?, Pago = ?, Acrescimos = ?, Confirmado = 'N' "
          "WHERE NumLancamento = ?",
          {data, l.ValorPagto, l.Pago, acrescimos, e->Int("NUMLANCAMENTO")});
      achou = true;
    }
    if (achou) ++n;
  }
  tr.Commit();
  return n;
}

void CabecalhoRetorno(report::TRDprint& rd, const std::string& nome_empresa) {
  std::string nome = nome_empresa;
  const std::string padrao = "Empresa padrão ";
  if (nome.rfind(padrao, 0) == 0) nome.erase(0, padrao.size());
  rd.Imp(1, 1, "Empresa: " + nome);
  rd.Imp(2, 1, "Relatório de Retorno de Boletos");
  rd.LinhaH(3, 1, 83);
  const std::pair<int, const char*> cab[] = {{16, "Cliente"},    {31, "|"},  {32, "Nota Fiscal"}, {43, "|"},
                                             {44, "Vencimento"}, {54, "|"},  {55, "Dt Credito"},  {65, "|"},
                                             {67, "R$ Pago"},    {75, "|"},  {76, "Situação"}};
  for (const auto& [col, t] : cab) rd.ImpF(4, col, t, Comp17);
  rd.LinhaH(5, 1, 83);
}

ResultadoRetorno ProcessarRetornoCNAB(db::Connection& c, const ContaBoleto& conta, const std::string& arquivo,
                                      boleto::TFiscBoleto& boleto, report::TRDprint& rd, int cod_empresa,
                                      const std::string& nome_empresa, const std::string& campos_empresa) {
  ResultadoRetorno r;
  boleto.LimparTitulos();
  ConfigurarBancoCedente(boleto, conta, campos_empresa, FormaConfiguracao::Lote, false);
  ConfigurarLayoutRemessa(boleto, conta);
  const fs::path p(arquivo);
  boleto.DirArqRetorno = p.parent_path().string();
  boleto.NomeArqRetorno = p.filename().string();
  boleto.LerRetorno();
  r.Titulos = static_cast<int>(boleto.ListadeBoletos().size());

  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 83;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  CabecalhoRetorno(rd, nome_empresa);
  int linha = 6;
  // One title's line of the report, a new page with its heading when the
  // page is full.
  auto ImprimeTitulo = [&](const TPagamentoBoletoResultado& t, const char* situacao) {
    auto fonte = report::fonte::Normal;
    if (linha > 70) {
      rd.Novapagina();
      const std::pair<int, const char*> cab[] = {{16, "Cliente"},    {31, "|"}, {32, "Nota Fiscal"}, {43, "|"},
                                                 {44, "Vencimento"}, {54, "|"}, {55, "Dt Credito"},  {65, "|"},
                                                 {67, "R$ Pago"},    {75, "|"}, {76, "Situação"}};
      for (const auto& [col, txt] : cab) rd.ImpF(1, col, txt, Comp17);
      rd.LinhaH(2, 1, 83);
      linha = 3;
      fonte = Comp17;
    }
    rd.ImpF(linha, 1, t.NomeCliente.substr(0, 30), fonte);
    rd.Imp(linha, 31, "|");
    rd.ImpF(linha, 32, t.NumeroFat, fonte);
    rd.Imp(linha, 43, "|");
    rd.ImpF(linha, 44, t.Vencimento.Valid() ? convert::FormatDate(t.Vencimento) : "", fonte);
    rd.Imp(linha, 54, "|");
    rd.ImpF(linha, 55, convert::FormatDate(DatePart(t.DataPagamento)), fonte);
    rd.Imp(linha, 65, "|");
    rd.ImpVal(linha, 75, "###,##0.00", t.ValorPago, fonte);
    rd.Imp(linha, 75, "|");
    rd.ImpF(linha, 76, situacao, fonte);
    ++linha;
  };
  Comandos comandos(c);
  // The titles are written off in batches, each title in a savepoint of its
  // batch's transaction (a commit per title would cost most of the time);
  // a failure ends the batch with the titles written off before it.
  constexpr size_t kTitulosPorLote = 500;
  std::optional<Transacao> lote;
  std::vector<EspelhoPendente> espelhos;
  size_t no_lote = 0;
  auto fecharLote = [&] {
    if (lote) lote->Commit();
    lote.reset();
    no_lote = 0;
    for (const EspelhoPendente& e : espelhos) Espelho()(e.venda, e.valor, e.data);
    espelhos.clear();
  };
  try {
    for (const auto& t : boleto.ListadeBoletos()) {
      if (t->ValorRecebido <= 0) continue;
      if (no_lote == kTitulosPorLote) fecharLote();
      if (!lote) lote.emplace(c);
      ++no_lote;
      TPagamentoBoletoResultado res;
      const Date credito = DataDoBoleto(t->DataCredito);
      const DateTime data = credito.Valid() ? MakeDateTime(credito) : DateTime{};
      LinhaPagamento rev;
      rev.CodEmpresa = cod_empresa;
      rev.NumeroFat = RemoveCaracteresEspeciais(t->NumeroDocumento);
      rev.NumeroNF = NumeroDaFatura(t->NumeroDocumento);
      rev.DataPagto = credito;
      rev.ValorPagto = DeMoeda(t->ValorRecebido);
      std::optional<Registro> fatura;
      if (!Baixar(comandos, cod_empresa, t->NossoNumero, t->NumeroDocumento, res, DeMoeda(t->ValorRecebido), data,
                  &espelhos, &fatura)) {
        r.Falhas.push_back((t->NumeroDocumento.empty() ? t->NossoNumero : t->NumeroDocumento) + ": " + res.Mensagem);
        rev.Pago = "N";
        CompletarRevisao(comandos, rev);
        r.Revisao.push_back(rev);
        continue;
      }
      if (res.JaBaixado) {
        r.JaBaixados.push_back(res);
        continue;
      }
      rev.Pago = "S";
      rev.NumeroFat = res.NumeroFat;
      rev.NumeroVenda = res.NumeroVenda;
      rev.Nome = res.NomeCliente;
      CompletarRevisao(comandos, rev, std::move(fatura));
      r.Revisao.push_back(rev);
      r.Total += res.ValorPago;
      ImprimeTitulo(res, "  PAGO");
      r.Baixados.push_back(res);
    }
  } catch (...) {
    try {
      fecharLote();
    } catch (const std::exception&) {
      // The batch's own failure: the first error is the one reported.
    }
    throw;
  }
  fecharLote();
  rd.LinhaH(linha, 65, 83);
  rd.ImpVal(linha + 1, 75, "###,##0.00", r.Total);
  linha += 2;
  // The titles written off before, apart and out of the total: the amount
  // and date they were paid with then.
  if (!r.JaBaixados.empty()) {
    ++linha;
    rd.ImpF(linha++, 1, "Títulos já baixados antes deste retorno (fora do total):", report::fonte::Normal);
    for (const TPagamentoBoletoResultado& t : r.JaBaixados) ImprimeTitulo(t, "BAIXADO");
  }
  const std::string ja = r.JaBaixados.empty() ? std::string()
                                              : "\r\nJá baixados antes deste retorno: " +
                                                    std::to_string(r.JaBaixados.size()) + " título(s), fora do total.";
  if (r.Total > 0) {
    rd.Fechar();
    r.Mensagem = "Retorno recebido com sucesso!" + ja;
  } else if (!r.JaBaixados.empty() && r.Falhas.empty()) {
    rd.Fechar();
    r.Mensagem = "Todos os títulos pagos deste retorno já estavam baixados (" + std::to_string(r.JaBaixados.size()) +
                 "): nada foi alterado e nenhum valor foi somado.";
  } else {
    rd.Abortar();
    r.Mensagem = "NENHUM boleto foi pago!" + ja;
  }
  return r;
}

int TornarPagoPeriodo(db::Connection& c, int cod_empresa, const Date& de, const Date& ate) {
  // Every receivable of the period that is not paid yet: one already paid
  // keeps the date and amount it was really paid with.
  int n = 0;
  Transacao tr(c);
  Comandos k(c);
  const auto recebiveis = Registros(c,
                                    "SELECT * FROM CtrlFaturamento WHERE CodEmpresa = ? AND VencimentoFat >= ? AND "
                                    "VencimentoFat <= ? AND (Pago IS NULL OR Pago <> 'S') ORDER BY NumeroFat",
                                    {cod_empresa, de, ate});
  for (const Registro& f : recebiveis) {
    const std::string fat = f.Text("NUMEROFAT");
    const Date venc = f.Data("VENCIMENTOFAT");
    const double valor = f.Double("VALORFAT");
    k.Executa("UPDATE CtrlFaturamento SET DataPagto = ?, ValorPagto = ?, Pago = 'S' WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
              {venc, valor, cod_empresa, fat});
    if (auto e = k.PrimeiroRegistro("SELECT * FROM ContaCorrente WHERE CodEmpresa + 0 = ? AND NumDocumento = ?",
                                    {cod_empresa, fat});
        e && e->Text("PAGO") != "S") {
      k.Executa(
          "UPDATE ContaCorrente SET DataVencto = ?, Debito = CASE WHEN Debito > 0 THEN ? ELSE Debito END, "
          "Credito = CASE WHEN Credito > 0 THEN ? ELSE Credito END, Pago = 'S' WHERE NumLancamento = ?",
          {venc, valor, valor, e->Int("NUMLANCAMENTO")});
    }
    ++n;
  }
  tr.Commit();
  return n;
}

}  // namespace quinvo::billing
