/*
 * Issues one slip typed by hand, from the account checks to the printed listing, and holds the
 * font and field lookups for pre-printed forms. The slip goes through the batch code: its data is
 * put in a batch row, the batch filler builds the title, and the values that differ are set
 * afterwards. Print, PDF and remittance file come before the transaction that stores the used
 * numbers and the ledger entry, so an error in producing them leaves those unwritten. Mail and
 * listing follow the commit and cannot undo it.
 */
#include "finance/billing/data/single_slip.h"

#include <filesystem>

#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/slip_mail.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using namespace quinvo::boleto;
using report::fonte::Comp17;

// Returns 0 and writes nothing when neither kind of entry was chosen. Livre is tested first and
// wins when both flags are set. No transaction is opened here; GerarBoletoAvulso calls it inside
// its own.
int LancarBoletoAvulso(db::Connection& c, const PedidoAvulso& p) {
  const LancamentoBoleto& e = p.Lancamento;
  if (!e.PorBanco && !e.Livre) return 0;
  LancamentoLedger l;
  if (e.Livre) {
    l.NumBanco = kNumBancoLivre;
    l.Banco = "LANCAMENTO LIVRE";
  } else {
    l.NumBanco = e.NumBanco;
    l.CodBanco = e.CodBanco;
    l.Banco = e.Banco;
  }
  l.CodEmpresa = p.CodEmpresa;
  l.DataLanc = p.Hoje;
  l.DataVencto = p.Vencimento;
  l.NumDocumento = p.NumeroDocumento;
  l.Codigo = "BOLETO AVULSO";
  l.Descricao = p.NomeSacado;
  l.Credito = p.Valor;
  // Not paid yet: the write-off of the slip's payment takes only open entries.
  l.Pago = "N";
  return LancarLedger(c, l);
}

// An empty result means the account is complete. The text is returned rather than thrown, so it
// can also be tested without an exception.
std::string FaltaDadosContaAvulso(const ContaBoleto& conta) {
  if (conta.Agencia.empty() || conta.ContaCorrente.empty() || conta.DigitoCC.empty() || conta.CodigoCedente.empty() ||
      conta.NossoNumeroInicio.empty() || conta.NossoNumeroFim.empty() || conta.NossoNumeroProximo.empty())
    return "É necessário preencher todos os dados da conta corrente!\r\rOpção encontrada no MENU PRINCIPAL em "
           "Manutenção, Configuração de Impressão e depois em CONFIGURAR BOLETOS.";
  return {};
}

// The account data, the amount and the bank's required fields are checked in that order, before
// the component or the database is touched; the first failure gives the message.
ResultadoAvulso GerarBoletoAvulso(db::Connection& c, const ContaBoleto& conta, const PedidoAvulso& p, TFiscBoleto& boleto,
                                  prints::boleto::TFiscBoletoFCClass* impressao, report::TRDprint& rd) {
  if (const std::string falta = FaltaDadosContaAvulso(conta); !falta.empty()) throw AvisoCobranca(falta);
  if (p.Valor <= 0) throw AvisoCobranca("O valor do documento deve ser maior que R$ 0,00!");
  if (const std::string falta = CampoExigidoQueFalta(conta); !falta.empty()) throw AvisoCobranca(falta);
  const std::string pasta = PastaRemessa(conta);
  const InicioNossoNumero inicio = PrepararNossoNumeroAvulso(conta.NossoNumeroProximo, conta.NossoNumeroFim);
  // A restarted count is stored at once, outside the transaction further down, so it remains even
  // if the issue stops later.
  if (inicio.reiniciado) GravarContadores(c, conta.IDPK, std::nullopt, std::string("1"));
  if (inicio.esgotado)
    throw AvisoCobranca("Não existe \"nosso número\" suficiente para gerar todos os boletos selecionados!");
  ResultadoAvulso r;
  // One number names everything of this issue: with 41 stored, the files are BLAV42.txt and
  // BLAV42.pdf, the header carries 42 and 42 is stored as the last one used.
  r.Remessa = conta.NumRemessa + 1;
  fs::create_directories(pasta);
  ConfigurarBancoCedente(boleto, conta, p.CamposEmpresa, FormaConfiguracao::Lote);
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  // The typed data in the shape of a batch row, so that the batch filler can be used as it is.
  LinhaBoleto l;
  l.NumeroFat = p.NumeroDocumento;
  l.VencimentoFat = p.Vencimento;
  l.ValorFat = p.Valor;
  l.Instrucoes = p.Instrucoes;
  l.DiasLimitePagto = conta.DiasLimitePagto;
  // The rate is passed as absent because interest and fine are set further down by the single
  // slip's own rule. The assignments that follow have to stay after this call, or the filler could
  // overwrite them.
  PreencherTituloLote(t, l, p.Cliente.value_or(Pagador{}), conta, std::nullopt, p.Hoje);
  t.LocalPagamento = p.LocalPagamento;
  // PreencherTituloLote uses the billing address only with a street; the single slip whenever there is one.
  if (p.Cliente) PreencherSacado(t, *p.Cliente, false);
  t.SetNossoNumero(std::to_string(inicio.proximo));
  r.NossoNumero = t.NossoNumero;
  if (p.Taxa) {
    t.ValorMoraJuros = JurosPorDia(*p.Taxa, p.Valor, 5, false);
    const int mais = p.NumBancoCaixa == "001" ? 1 : 0;
    // Due on the 10th, interest and fine start on the 11th for bank "001" and on the 10th for the
    // others.
    t.DataMulta = t.DataMoraJuros = DiaBoleto(p.Vencimento) + mais;
    if (conta.DiasProtesto > 0) t.SetDataProtesto(DiaBoleto(p.Vencimento) + conta.DiasProtesto);
    t.PercentualMulta = conta.PercentualMulta;
    t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  }
  if (impressao) {
    impressao->SetDirLogo(paths::Resolve("C:\\Quinvo\\Imagens Boletos").string());
    AjustarEscalaBoleto(*impressao, p.CamposEmpresa);
  }
  if (p.ImprimirComPreview) boleto.Imprimir();
  boleto.DirArqRemessa = pasta;
  boleto.NomeArqRemessa = "BLAV" + std::to_string(r.Remessa) + ".txt";
  ConfigurarLayoutRemessa(boleto, conta);
  if (impressao) {
    // The name has to be set before GerarPDF, which takes no file name.
    impressao->SetNomeArquivo((fs::path(pasta) / ("BLAV" + std::to_string(r.Remessa) + ".pdf")).string());
    r.PDF = boleto.GerarPDF();
  }
  // The file's header carries its own remittance number.
  r.ArquivoRemessa = boleto.GerarRemessa(r.Remessa);
  {
    Transacao tr(c);
    // The next number is stored as the one used plus one: a slip with 120 leaves "121". It shares
    // the commit with the ledger entry, so the counters do not advance without it.
    GravarContadores(c, conta.IDPK, r.Remessa, std::to_string(inicio.proximo + 1));
    r.IdLancamento = LancarBoletoAvulso(c, p);
    tr.Commit();
  }
  // The slip to the payer before the listing; a failed mail shows nothing
  // and the issue goes on.
  if (p.ContaEmail && p.Mail && p.Cliente && !r.PDF.empty())
    (void)EnviarBoletoAvulso(c, *p.Cliente, p.NumeroDocumento, r.PDF, conta, *p.ContaEmail, *p.Mail, p.CamposEmpresa);
  // The listing below works from the request and the result, so the title is no longer needed and
  // must not reach the caller's next job.
  boleto.ListadeBoletos().clear();

  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  rd.Imp(1, 1, "Empresa: " + p.NomeEmpresa);
  std::string titulo = "Listagem dos Boletos emitidos no dia: " + convert::FormatDateTime(p.Agora);
  if (conta.TipoCarteira == "COM REGISTRO") titulo += " - N° Remessa: " + std::to_string(r.Remessa);
  rd.Imp(2, 1, titulo);
  rd.LinhaH(3, 1, 84);
  const std::pair<int, const char*> cab[] = {{14, "Cliente"}, {35, "N° NF"}, {44, "Emissão"},
                                             {55, "Vencto"},  {66, "Valor"}, {75, "Nosso N°"}};
  for (const auto& [col, txt] : cab) rd.ImpF(4, col, txt, Comp17);
  for (int col : {33, 41, 52, 63, 73}) {
    rd.Imp(4, col, "|");
    rd.Imp(6, col, "|");
  }
  rd.LinhaH(5, 1, 84);
  // Cut to 32 characters, which fills the columns up to the bar at 33.
  rd.ImpF(6, 1, std::string(text::FirstChars(p.NomeSacado, 32)), Comp17);
  rd.ImpF(6, 34, p.NumeroDocumento, Comp17);
  rd.ImpF(6, 42, convert::FormatDate(p.Hoje), Comp17);
  rd.ImpF(6, 53, convert::FormatDate(p.Vencimento), Comp17);
  rd.ImpF(6, 64, convert::FormatMoney(p.Valor), Comp17);
  rd.ImpF(6, 74, std::to_string(inicio.proximo), Comp17);
  // Date and time in their short forms (no seconds), "/" and ":" left out.
  const std::string nome = "C:\\Quinvo\\Comprovante Boletos\\" + std::to_string(r.Remessa) + "_" + p.NumBancoCaixa + "_" +
                           FormatDateTimePattern(p.Agora, "ddmmyyyy") + "_" + FormatDateTimePattern(p.Agora, "hhnn") +
                           ".txt";
  // Remittance 42 of bank "001" issued at 14:07 gives a name that starts with "42_001_" and ends
  // with "_1407.txt".
  const fs::path arquivo = paths::Resolve(nome);
  fs::create_directories(arquivo.parent_path());
  rd.gerarTXT(arquivo.string());
  r.Listagem = arquivo.string();
  rd.Fechar();
  return r;
}

// The match is exact, including case and the spaces around the plus sign: "COMP12 + NEGRITO" is
// found, "COMP12+NEGRITO" gives nullopt.
std::optional<report::TFonte> FonteDetalhe(std::string_view d) {
  using namespace report::fonte;
  struct Item {
    std::string_view nome;
    report::TFonte fonte;
  };
  static const Item kItens[] = {
      {"NORMAL", Normal},     {"EXPANDIDO", Expandido},     {"COMP12", Comp12},
      {"COMP17", Comp17},     {"COMP20", Comp20},           {"NORMAL + NEGRITO", Normal | Negrito},
      {"EXPANDIDO + NEGRITO", Expandido | Negrito},         {"COMP12 + NEGRITO", Comp12 | Negrito},
      {"COMP17 + NEGRITO", Comp17 | Negrito},               {"COMP20 + NEGRITO", Comp20 | Negrito},
  };
  for (const Item& i : kItens)
    if (i.nome == d) return i.fonte;
  return std::nullopt;
}

// Any table name other than "ConfigCorpoDP" reads the slip table; the argument only chooses
// between two fixed queries and is not put into the SQL. The rows come in no guaranteed order, and
// a company without any gives an empty list.
std::vector<CampoPreImpresso> CamposPreImpressos(db::Connection& c, const std::string& tabela, int cod_empresa) {
  std::vector<CampoPreImpresso> out;
  const std::string sql = tabela == "ConfigCorpoDP" ? "SELECT * FROM ConfigCorpoDP WHERE CodEmpresa = ?"
                                                    : "SELECT * FROM ConfigCorpoBLPI WHERE CodEmpresa = ?";
  for (const Registro& r : Registros(c, sql, {cod_empresa}))
    out.push_back({r.Text("CAMPO"), r.Int("LINHA"), r.Int("COLUNA"), r.Int("TAMANHO"), r.Text("DETALHE")});
  return out;
}

}  // namespace quinvo::billing
