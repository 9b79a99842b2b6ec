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
#include "platform/base/text.h"
#include "platform/base/exception.h"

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

std::function<void()>& FechamentoVQ() {
  static std::function<void()> f;
  return f;
}

}  // namespace

void DefinirEspelhoVQ(EspelhoPagamentoVQ espelho) { Espelho() = std::move(espelho); }
void DefinirFechamentoVQ(std::function<void()> fecha) { FechamentoVQ() = std::move(fecha); }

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

// What the write-off of one title reads before it writes: the ledger entry
// by the nosso número and by the document, the receivable with the name of
// its sale, and the sale of the invoice the document numbers. All of it in
// one lookup, each part the first row its own search finds ("Achou" tells a
// row found from none); a value the lookup cannot take (a document too long
// or with a character the database cannot hold) reads each part by its own
// statement as it is needed, so the error is the one that statement gives.
constexpr const char* kLeituraBaixa =
    "SELECT e1.Achou, e1.NumLancamento, e1.Pago, e1.DataVencto, e2.Achou, e2.NumLancamento, e2.Pago, e2.DataVencto, "
    "f.Achou, f.NumeroFat, f.NumeroVenda, f.NumeroCli, f.VencimentoFat, f.ValorFat, f.DataPagto, f.ValorPagto, f.Pago, "
    "(SELECT FIRST 1 Nome FROM Vendas WHERE NumeroVenda = COALESCE(f.NumeroVenda, 0)), v.Achou, v.NumeroVenda, v.Nome "
    "FROM RDB$DATABASE "
    "LEFT JOIN (SELECT FIRST 1 1 AS Achou, NumLancamento, Pago, DataVencto FROM ContaCorrente "
    "WHERE CodEmpresa + 0 = ? AND NumDocumento = ?) e2 ON 1 = 1 "
    "LEFT JOIN (SELECT FIRST 1 1 AS Achou, NumLancamento, Pago, DataVencto FROM ContaCorrente "
    "WHERE CodEmpresa + 0 = ? AND NumDocumento = ?) e1 ON 1 = 1 "
    "LEFT JOIN (SELECT FIRST 1 1 AS Achou, NumeroFat, NumeroVenda, NumeroCli, VencimentoFat, ValorFat, DataPagto, "
    "ValorPagto, Pago FROM CtrlFaturamento WHERE CodEmpresa + 0 = ? AND NumeroFat = ?) f ON 1 = 1 "
    "LEFT JOIN (SELECT FIRST 1 1 AS Achou, NumeroVenda, Nome FROM Vendas "
    "WHERE CodEmpresa + 0 = ? AND (NumeroNFe = ? OR NumeroNFSe = ?)) v ON 1 = 1";

class LeituraBaixa {
 public:
  LeituraBaixa(Comandos& c, int cod_empresa, std::string nn, std::string limpo, int nota)
      : c_(c), cod_(cod_empresa), nn_(std::move(nn)), limpo_(std::move(limpo)), nota_(nota) {
    std::vector<db::Value> l;
    try {
      db::Statement& st = c_.Executa(kLeituraBaixa, {cod_, limpo_, cod_, nn_, cod_, limpo_, cod_, nota_, nota_});
      st.Fetch(l);
      std::vector<db::Value> resto;
      while (st.Fetch(resto)) {
      }
    } catch (const ConversionError&) {
      return;
    }
    junta_ = true;
    auto parte = [&l](size_t achou, std::initializer_list<const char*> nomes) {
      std::optional<Registro> r;
      if (l[achou].IsNull()) return r;
      r.emplace();
      size_t i = achou;
      for (const char* n : nomes) r->campos[n] = l[++i];
      return r;
    };
    entrada_ = parte(0, {"NUMLANCAMENTO", "PAGO", "DATAVENCTO"});
    if (!entrada_) entrada_ = parte(4, {"NUMLANCAMENTO", "PAGO", "DATAVENCTO"});
    fatura_ = parte(8, {"NUMEROFAT", "NUMEROVENDA", "NUMEROCLI", "VENCIMENTOFAT", "VALORFAT", "DATAPAGTO",
                        "VALORPAGTO", "PAGO"});
    if (fatura_) nome_da_venda_ = l[17].IsNull() ? std::string() : std::string(db::TrimRight(l[17].ToText()));
    venda_ = parte(18, {"NUMEROVENDA", "NOME"});
  }

  std::optional<Registro> Entrada() {
    if (junta_) return entrada_;
    auto e = c_.PrimeiroRegistro("SELECT * FROM ContaCorrente WHERE CodEmpresa + 0 = ? AND NumDocumento = ?",
                                 {cod_, nn_});
    if (!e)
      e = c_.PrimeiroRegistro("SELECT * FROM ContaCorrente WHERE CodEmpresa + 0 = ? AND NumDocumento = ?",
                              {cod_, limpo_});
    return e;
  }
  std::optional<Registro> Fatura() {
    if (junta_) return fatura_;
    return c_.PrimeiroRegistro("SELECT * FROM CtrlFaturamento WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
                               {cod_, limpo_});
  }
  std::optional<Registro> VendaDaNota() {
    if (junta_) return venda_;
    return c_.PrimeiroRegistro(
        "SELECT NumeroVenda, CodEmpresa, NumeroNFe, NumeroNFSe, Nome FROM Vendas "
        "WHERE CodEmpresa + 0 = ? AND (NumeroNFe = ? OR NumeroNFSe = ?)",
        {cod_, nota_, nota_});
  }
  // Whether the one lookup read every part.
  bool Lida() const { return junta_; }
  // The name of the receivable's sale, when the lookup read it.
  const std::optional<std::string>& NomeDaVenda() const { return nome_da_venda_; }

 private:
  Comandos& c_;
  const int cod_;
  const std::string nn_, limpo_;
  const int nota_;
  bool junta_ = false;
  std::optional<Registro> entrada_, fatura_, venda_;
  std::optional<std::string> nome_da_venda_;
};

// The name of sale `numero`: `lido`, read with the receivable of that sale,
// or looked up.
std::string NomeDaVenda(Comandos& c, int numero, const std::optional<Registro>& fatura,
                        const std::optional<std::string>& lido) {
  if (lido && fatura && fatura->Int("NUMEROVENDA") == numero) return *lido;
  const auto v = c.PrimeiroRegistro("SELECT Nome FROM Vendas WHERE NumeroVenda = ?", {numero});
  return v ? v->Text("NOME") : std::string();
}

// One payment written off, with the statements of the routine that posts
// a whole file; with `espelhos`, the mirror waits there for the commit of
// the transaction the payment runs in, `fatura` gets the receivable found
// and `nome_venda` the name of its sale when the lookup read it.
// With `desfazer` the payment runs in the caller's batch without a
// savepoint of its own: when a write fails after another write of this
// payment, `*desfazer` is set and the caller must roll the batch back (and
// post its earlier payments again) to undo this one whole.
bool Baixar(Comandos& c, int cod_empresa, const std::string& nosso_numero, const std::string& documento,
            TPagamentoBoletoResultado& r, double valor, DateTime data,
            std::vector<EspelhoPendente>* espelhos = nullptr, std::optional<Registro>* fatura = nullptr,
            std::optional<std::string>* nome_venda = nullptr, bool* desfazer = nullptr) {
  if (desfazer) *desfazer = false;
  bool escreveu = false;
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
    // The ledger entry first: by the nosso número read as an integer, else
    // by the document. A single slip has an entry and no receivable, so the
    // entry is written off whether or not the receivable turns up.
    const auto nn = convert::TryParseInteger(text::Trim(nosso_numero));
    LeituraBaixa leitura(c, cod_empresa, std::to_string(nn.value_or(0)), limpo, NumeroDaFatura(documento));
    // The payment's writes are undone together when one fails. A single
    // write inside the caller's transaction needs no savepoint of its own:
    // a statement that fails leaves nothing.
    std::optional<Transacao> tr;
    if (!leitura.Lida() || !c.Conexao().InTransaction()) tr.emplace(c.Conexao());
    const auto entrada = leitura.Entrada();
    const bool entrada_paga = !entrada || entrada->Text("PAGO") != "N";
    if (!tr && !desfazer && !entrada_paga && leitura.Fatura() && leitura.Fatura()->Text("PAGO") != "S")
      tr.emplace(c.Conexao());
    if (!entrada_paga) {
      c.Executa(
          "UPDATE ContaCorrente SET Historico = ?, DataPagto = ?, Credito = ?, Pago = 'S', Confirmado = 'S' "
          "WHERE NumLancamento = ?",
          {HistoricoPagamento(data, entrada->Data("DATAVENCTO")), DatePart(data), valor,
           entrada->Int("NUMLANCAMENTO")});
      escreveu = true;
    }
    const auto fat = leitura.Fatura();
    if (!fat) {
      if (tr) tr->Commit();
      r.Mensagem = "Fatura não localizada: " + documento;
      return false;
    }
    if (fatura) *fatura = fat;
    if (nome_venda) *nome_venda = leitura.NomeDaVenda();
    const bool fatura_paga = fat->Text("PAGO") == "S";
    if (!fatura_paga)
      c.Executa(
          "UPDATE CtrlFaturamento SET Cobranca = 'BP', DataPagto = ?, ValorPagto = ?, Pago = 'S' "
          "WHERE CodEmpresa + 0 = ? AND NumeroFat = ?",
          {DatePart(data), valor, cod_empresa, limpo});
    if (tr) tr->Commit();
    r.NumeroFat = fat->Text("NUMEROFAT");
    r.Vencimento = fat->Data("VENCIMENTOFAT");
    if (fatura_paga && entrada_paga) {
      // Written off before: the payment stored then stays, nothing is
      // mirrored again.
      r.JaBaixado = true;
      r.Processado = true;
      r.DataPagamento = fat->Valor("DATAPAGTO").IsNull() ? data : MakeDateTime(fat->Data("DATAPAGTO"));
      r.ValorPago = fat->Double("VALORPAGTO");
      r.NomeCliente = NomeDaVenda(c, fat->Int("NUMEROVENDA"), fat, leitura.NomeDaVenda());
      r.Mensagem = "Título já baixado.";
      return true;
    }
    if (const auto venda = leitura.VendaDaNota()) {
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
    // Without a savepoint the engine has undone only the statement that
    // failed: the payment's earlier write waits for the batch's rollback.
    if (desfazer && escreveu) *desfazer = true;
    r.Processado = false;
    r.Mensagem = e.what();
    return false;
  }
}

// The receivable's side of a review row, when it exists. A document the
// database's code page cannot hold (a return file's stray byte) names no
// receivable: the row keeps what the file brought. `lida`: the receivable
// as the write-off read it, and `nome_lido` the name of its sale.
void CompletarRevisao(Comandos& c, LinhaPagamento& l, std::optional<Registro> lida = std::nullopt,
                      const std::optional<std::string>& nome_lido = std::nullopt) {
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
  if (l.Nome.empty()) l.Nome = NomeDaVenda(c, l.NumeroVenda, f, nome_lido);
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
                                      const std::string& nome_empresa, const std::string& campos_empresa,
                                      const std::function<void()>& fechar_espera) {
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
    rd.ImpF(linha, 1, std::string(text::FirstChars(t.NomeCliente, 30)), fonte);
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
  // The titles are written off in batches of one transaction each (a commit
  // per title would cost most of the time), a title without a savepoint of
  // its own: when one fails after a write of its own, the batch is rolled
  // back and its titles before the failed one are written off again, which
  // leaves them as they were and the failed one undone whole.
  constexpr size_t kTitulosPorLote = 500;
  std::optional<Transacao> lote;
  std::vector<EspelhoPendente> espelhos;
  std::vector<const boleto::TFiscTitulo*> do_lote;  // the batch's titles so far
  auto fecharLote = [&] {
    if (lote) lote->Commit();
    lote.reset();
    do_lote.clear();
    for (const EspelhoPendente& e : espelhos) Espelho()(e.venda, e.valor, e.data);
    espelhos.clear();
  };
  auto data_do_titulo = [](const boleto::TFiscTitulo& t) {
    const Date credito = DataDoBoleto(t.DataCredito);
    return credito.Valid() ? MakeDateTime(credito) : DateTime{};
  };
  // One title's write-off in the batch (again, for a title of the batch
  // after its rollback).
  auto baixar = [&](const boleto::TFiscTitulo& t, TPagamentoBoletoResultado& res, std::optional<Registro>* fatura,
                    std::optional<std::string>* nome_venda, bool* desfazer) {
    return Baixar(comandos, cod_empresa, t.NossoNumero, t.NumeroDocumento, res, DeMoeda(t.ValorRecebido),
                  data_do_titulo(t), &espelhos, fatura, nome_venda, desfazer);
  };
  try {
    for (const auto& t : boleto.ListadeBoletos()) {
      if (t->ValorRecebido <= 0) continue;
      if (do_lote.size() == kTitulosPorLote) fecharLote();
      if (!lote) lote.emplace(c);
      TPagamentoBoletoResultado res;
      const Date credito = DataDoBoleto(t->DataCredito);
      LinhaPagamento rev;
      rev.CodEmpresa = cod_empresa;
      rev.NumeroFat = RemoveCaracteresEspeciais(t->NumeroDocumento);
      rev.NumeroNF = NumeroDaFatura(t->NumeroDocumento);
      rev.DataPagto = credito;
      rev.ValorPagto = DeMoeda(t->ValorRecebido);
      std::optional<Registro> fatura;
      std::optional<std::string> nome_venda;
      bool desfazer = false;
      const bool baixado = baixar(*t, res, &fatura, &nome_venda, &desfazer);
      if (desfazer) {
        lote.reset();
        espelhos.clear();
        lote.emplace(c);
        for (const boleto::TFiscTitulo* antes : do_lote) {
          TPagamentoBoletoResultado de_novo;
          bool falhou = false;
          baixar(*antes, de_novo, nullptr, nullptr, &falhou);
          if (falhou) throw Exception(de_novo.Mensagem);
        }
      }
      if (!desfazer) do_lote.push_back(t.get());
      if (!baixado) {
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
      CompletarRevisao(comandos, rev, std::move(fatura), nome_venda);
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
  if (FechamentoVQ()) FechamentoVQ()();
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
  // The caller's wait window is gone before the report's preview.
  if (fechar_espera) fechar_espera();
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
