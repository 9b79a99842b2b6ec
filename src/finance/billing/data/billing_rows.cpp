#include "finance/billing/data/billing_rows.h"

#include <map>

#include "finance/billing/data/sql_record.h"
#include "platform/base/text.h"

namespace quinvo::billing {

namespace {

ContaBoleto ContaDe(const Registro& r) {
  ContaBoleto c;
  c.IDPK = r.Int("IDPK");
  c.CodEmpresa = r.Int("CODEMPRESA");
  c.NumBanco = r.Text("NUMBANCO");
  c.Agencia = r.Text("AGENCIA");
  c.DigitoAg = r.Text("DIGITOAG");
  c.ContaCorrente = r.Text("CONTACORRENTE");
  c.DigitoCC = r.Text("DIGITOCC");
  c.CodigoCedente = r.Text("CODIGOCEDENTE");
  c.Convenio = r.Text("CONVENIO");
  c.Modalidade = r.Text("MODALIDADE");
  c.Aceite = r.Text("ACEITE");
  c.Carteira = r.Text("CARTEIRA");
  c.Cedente = r.Text("CEDENTE");
  c.CPF_CNPJ = r.Text("CPF_CNPJ");
  c.AssociarNNNF = r.Text("ASSOCIARNNNF");
  c.NossoNumeroInicio = r.Text("NOSSONUMEROINICIO");
  c.NossoNumeroFim = r.Text("NOSSONUMEROFIM");
  c.NossoNumeroProximo = r.Text("NOSSONUMEROPROXIMO");
  c.Layout = r.Text("LAYOUT");
  c.NumRemessa = r.Int("NUMREMESSA");
  c.TipoCarteira = r.Text("TIPOCARTEIRA");
  c.InstrucoesMultaAtraso = r.Text("INSTRUCOESMULTAATRASO");
  if (!r.Null("ALIQUOTAMULTAATRASO")) c.AliquotaMultaAtraso = r.Double("ALIQUOTAMULTAATRASO");
  c.CaminhoRemessa = r.Text("CAMINHOREMESSA");
  c.DiasProtesto = r.Int("DIASPROTESTO");
  c.AgruparRemessa = r.Text("AGRUPARREMESSA");
  c.CodigoTransmissao = r.Text("CODIGOTRANSMISSAO");
  c.UsarAPIWS = r.Text("USARAPIWS");
  c.SacadoAvalista = r.Text("SACADOAVALISTA");
  c.CaracTitulo = r.Text("CARACTITULO");
  c.DiasLimitePagto = r.Int("DIASLIMITEPAGTO");
  c.CodigoMoraJuros = r.Text("CODIGOMORAJUROS");
  c.PercentualMulta = r.Double("PERCENTUALMULTA");
  c.LayoutVersaoArquivo = r.Int("LAYOUTVERSAOARQUIVO");
  return c;
}

}  // namespace

Date DataDe(const db::Value& v) { return v.IsNull() ? Date{} : v.ToDate(); }

std::vector<ContaBoleto> ContasDaEmpresa(db::Connection& c, int cod_empresa) {
  std::vector<ContaBoleto> out;
  for (const Registro& r : Registros(c, "SELECT * FROM ConfigBoletos WHERE CodEmpresa = ? ORDER BY IDPK", {cod_empresa}))
    out.push_back(ContaDe(r));
  return out;
}

std::optional<ContaBoleto> ContaPorId(db::Connection& c, int idpk) {
  auto r = PrimeiroRegistro(c, "SELECT * FROM ConfigBoletos WHERE IDPK = ?", {idpk});
  if (!r) return std::nullopt;
  return ContaDe(*r);
}

std::optional<ContaBoleto> ContaPorBanco(db::Connection& c, const std::string& num_banco, const std::string& conta) {
  auto r = PrimeiroRegistro(c, "SELECT * FROM ConfigBoletos WHERE NumBanco = ? AND ContaCorrente = ? ORDER BY IDPK",
                            {num_banco, conta});
  if (!r) return std::nullopt;
  return ContaDe(*r);
}

std::optional<ContaBoleto> ContaDaEmpresaPorBanco(db::Connection& c, int cod_empresa, const std::string& num_banco,
                                                  const std::string& conta) {
  auto r = PrimeiroRegistro(
      c, "SELECT * FROM ConfigBoletos WHERE CodEmpresa = ? AND NumBanco = ? AND ContaCorrente = ? ORDER BY IDPK",
      {cod_empresa, num_banco, conta});
  if (!r) return std::nullopt;
  return ContaDe(*r);
}

void GravarContadores(db::Connection& c, int idpk, std::optional<int> num_remessa, std::optional<std::string> proximo) {
  if (num_remessa) Executa(c, "UPDATE ConfigBoletos SET NumRemessa = ? WHERE IDPK = ?", {*num_remessa, idpk});
  if (proximo) Executa(c, "UPDATE ConfigBoletos SET NossoNumeroProximo = ? WHERE IDPK = ?", {*proximo, idpk});
}

std::optional<Pagador> LerPagador(db::Connection& c, int cod_cliente) {
  auto r = PrimeiroRegistro(c, "SELECT * FROM CadClientes WHERE CodCliente = ?", {cod_cliente});
  if (!r) return std::nullopt;
  Pagador p;
  p.CodCliente = r->Int("CODCLIENTE");
  p.Nome = r->Text("NOME");
  p.Fantasia = r->Text("FANTASIA");
  p.Tipo = r->Text("TIPO");
  p.CPF_CNPJ = r->Text("CPF_CNPJ");
  p.InscEstadual = r->Text("INSCESTADUAL");
  p.CadastroDDA = r->Text("CADASTRODDA");
  p.NF = {r->Text("ENDERECO_NF"), r->Text("NUMERO_NF"), r->Text("COMPLEMENTO_NF"), r->Text("BAIRRO_NF"),
          r->Text("CIDADE_NF"),   r->Text("UF_NF"),     r->Text("CEP_NF")};
  p.DDD1_NF = r->Text("DDD1_NF");
  p.Fone1_NF = r->Text("FONE1_NF");
  p.DDD2_NF = r->Text("DDD2_NF");
  p.Fone2_NF = r->Text("FONE2_NF");
  if (auto cob = PrimeiroRegistro(c, "SELECT * FROM CadClientesCob WHERE CodCliente = ?", {cod_cliente}))
    p.Cobranca = EnderecoPagador{cob->Text("ENDERECO"), cob->Text("NUMERO"), cob->Text("COMPLEMENTO"),
                                 cob->Text("BAIRRO"),   cob->Text("CIDADE"), cob->Text("UF"),
                                 cob->Text("CEP")};
  return p;
}

Recebivel RecebivelDe(const Registro& r) {
  Recebivel f;
  f.NumeroVenda = r.Int("NUMEROVENDA");
  f.NumeroCli = r.Int("NUMEROCLI");
  f.CodEmpresa = r.Int("CODEMPRESA");
  f.Cobranca = r.Text("COBRANCA");
  f.Emissao = r.Data("EMISSAO");
  f.DataPagto = r.Data("DATAPAGTO");
  f.VencimentoFat = r.Data("VENCIMENTOFAT");
  f.NumeroFat = r.Text("NUMEROFAT");
  f.ValorFat = r.Double("VALORFAT");
  f.NumRemessa = r.Int("NUMREMESSA");
  f.RemessaGerada = r.Text("REMESSAGERADA");
  f.Pago = r.Text("PAGO");
  f.Historico = r.Text("HISTORICO");
  f.NossoNumero = r.Text("NOSSONUMERO");
  f.Instrucoes = r.Text("INSTRUCOES");
  f.ValorPagto = r.Double("VALORPAGTO");
  return f;
}

std::string InstrucoesDoRecebivel(const std::string& instrucoes) {
  return std::string(text::FirstChars(instrucoes, 120));
}

std::optional<Recebivel> RecebivelDaVenda(db::Connection& c, int numero_venda, int cod_empresa,
                                          const std::string& numero_fat) {
  auto r = PrimeiroRegistro(c,
                            "SELECT * FROM CtrlFaturamento WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
                            {numero_venda, cod_empresa, numero_fat});
  if (!r) return std::nullopt;
  return RecebivelDe(*r);
}

int LancarLedger(db::Connection& c, const LancamentoLedger& l) {
  auto nulo = [](const std::string& s) { return s.empty() ? db::Value() : db::Value(s); };
  auto st = c.Prepare(
      "INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
      "Codigo, Descricao, Debito, Credito, Saldo, Transferido, TipoLanc, Pago) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'N', 'S', ?) RETURNING IDPK");
  const db::Value vals[] = {l.NumBanco ? db::Value(*l.NumBanco) : db::Value(),
                            nulo(l.CodBanco),
                            nulo(l.Banco),
                            l.CodEmpresa,
                            l.DataLanc.Valid() ? db::Value(l.DataLanc) : db::Value(),
                            l.DataVencto.Valid() ? db::Value(l.DataVencto) : db::Value(),
                            l.NumDocumento,
                            l.Codigo,
                            l.Descricao.substr(0, 120),
                            l.Debito,
                            l.Credito,
                            nulo(l.Pago)};
  int i = 0;
  for (const auto& v : vals) st->Bind(i++, v);
  st->Execute();
  std::vector<db::Value> back;
  return st->Fetch(back) && !back.empty() && !back[0].IsNull() ? static_cast<int>(back[0].ToInt64()) : 0;
}

}  // namespace quinvo::billing
