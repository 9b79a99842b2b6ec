#include "finance/billing/data/batch_issue.h"

#include <algorithm>
#include <filesystem>

#include "core/text/text_routines.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/slip_mail.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "prints/report_base/number_format.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using namespace quinvo::boleto;
using report::fonte::Normal;

std::string CodigoCobranca(ListaBoletos lista, bool servico) {
  const char* base = lista == ListaBoletos::NaoEmitidos ? "B" : lista == ListaBoletos::Emitidos ? "BE" : "BP";
  return std::string(base) + (servico ? "SE" : "");
}

std::string CodigoEmitido(bool servico) { return servico ? "BESE" : "BE"; }

std::string PastaRemessa(const ContaBoleto& conta) {
  const std::string t = text::Trim(conta.CaminhoRemessa);
  // The folder the user chose: an absolute folder of this machine is taken
  // as it is; "C:\Quinvo\...", another drive or a relative path resolve as
  // every other Windows path of the system. Only an empty one names no folder.
  if (t.empty())
    throw AvisoCobranca("O caminho da remessa \"" + conta.CaminhoRemessa +
                        "\" está fora da pasta do sistema. Corrija-o em Configurar Conta Corrente.");
  const fs::path pasta = fs::weakly_canonical(paths::Resolve(t));
  return pasta.string();
}

void CabecalhoListagem(report::TRDprint& rd, const std::string& nome_empresa, DateTime agora) {
  rd.Imp(1, 1, "Empresa: " + nome_empresa);
  rd.Imp(2, 1, "Listagem dos Boletos emitidos no dia: " + convert::FormatDateTime(agora));
  rd.LinhaH(3, 1, 83);
  const std::pair<int, const char*> cab[] = {{14, "Cliente"}, {33, "|"},      {35, "N° NF"}, {41, "|"},
                                             {44, "Emissão"}, {52, "|"},      {55, "Vencto"}, {63, "|"},
                                             {66, "Valor"},   {73, "|"},      {75, "Nosso N°"}};
  for (const auto& [col, t] : cab) rd.Imp(4, col, t);
  rd.LinhaH(5, 1, 83);
}

namespace {

void CabecalhoPagina(report::TRDprint& rd) {
  const std::pair<int, const char*> cab[] = {{14, "Cliente"}, {33, "|"}, {35, "N° NF"}, {41, "|"},  {44, "Emissão"}, {52, "|"},
                                             {55, "Vencto"},  {63, "|"}, {66, "Valor"}, {73, "|"}, {75, "Nosso N°"}};
  for (const auto& [col, t] : cab) rd.Imp(1, col, t);
  rd.LinhaH(2, 1, 83);
}

// What the transaction reserved for one selected row.
struct Reserva {
  const LinhaBoleto* linha;
  int remessa;
  std::optional<std::string> nosso;  // nullopt: no nosso número
  std::string nosso_listagem;        // the receivable's, for the listing
};

}  // namespace

ResultadoEmissaoLote GerarBoletoLote(db::Connection& c, const ContaBoleto& conta, const std::vector<LinhaBoleto>& linhas,
                                     TFiscBoleto& boleto, prints::boleto::TFiscBoletoFCClass* impressao,
                                     report::TRDprint& rd, const PedidoEmissaoLote& p) {
  if (conta.Agencia.empty() || conta.ContaCorrente.empty() || conta.DigitoCC.empty() || conta.CodigoCedente.empty() ||
      conta.NossoNumeroInicio.empty() || conta.NossoNumeroFim.empty() || conta.NossoNumeroProximo.empty())
    throw AvisoCobranca(
        "É necessário preencher todos os dados da conta corrente! Opção encontrada no MENU PRINCIPAL em Manutenção, "
        "Configuração de Impressão e depois em CONFIGURAR BOLETOS.");
  // The fields the bank's layout reads come before anything is numbered.
  if (const std::string falta = CampoExigidoQueFalta(conta); !falta.empty()) throw AvisoCobranca(falta);
  const std::string pasta = PastaRemessa(conta);
  // The selected rows counted with the window repainted between rows.
  std::vector<const LinhaBoleto*> selecionadas;
  for (const LinhaBoleto& l : linhas) {
    if (l.Imprimir == "S") selecionadas.push_back(&l);
    if (p.EntreLinhas) p.EntreLinhas();
  }

  // Conversion errors and the bank and beneficiary checks come before any write.
  const InicioNossoNumero inicio =
      PrepararNossoNumeroLote(conta.NossoNumeroProximo, conta.NossoNumeroFim, static_cast<int>(selecionadas.size()));
  ConfigurarBancoCedente(boleto, conta, p.CamposEmpresa, FormaConfiguracao::Lote);
  ConfigurarLayoutRemessa(boleto, conta);

  // The numbers of each row, from what is stored (nothing written yet).
  // An AssociarNNNF that is neither "S" nor "N" counts as "N".
  const std::string associar = conta.AssociarNNNF == "S" ? "S" : "N";
  ResultadoEmissaoLote r;
  std::vector<Reserva> reservas;
  std::vector<Pagador> pagadores;
  std::vector<bool> com_recebivel;
  int proximo = inicio.proximo;
  int remessa = conta.NumRemessa + 1;
  for (const LinhaBoleto* l : selecionadas) {
    Reserva res{l, remessa, std::nullopt, {}};
    auto fat = p.Lista == ListaBoletos::Pagos ? std::nullopt : RecebivelDaVenda(c, l->NumeroVenda, p.CodEmpresa, l->NumeroFat);
    if (p.Lista == ListaBoletos::NaoEmitidos) {
      res.nosso = NossoNumeroLote(associar, proximo, l->NumeroNF, l->Parcela);
      if (fat) res.nosso_listagem = *res.nosso;
    } else if (p.Lista == ListaBoletos::Emitidos && fat) {
      res.nosso = fat->NossoNumero;
      res.nosso_listagem = fat->NossoNumero;
    }
    com_recebivel.push_back(fat.has_value());
    pagadores.push_back(LerPagador(c, l->NumeroCli).value_or(Pagador{}));
    reservas.push_back(res);
    ++remessa;
    ++proximo;
  }
  r.NumRemessa = remessa - 1;
  r.NossoNumeroProximo = proximo;

  // An empty AgruparRemessa counts as "Não".
  const bool agrupar = conta.AgruparRemessa == "Sim";
  const bool por_titulo = conta.AgruparRemessa == "Não" || conta.AgruparRemessa.empty();
  boleto.DirArqRemessa = pasta;
  auto titulo_de = [&](size_t i) -> TFiscTitulo& {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    PreencherTituloLote(t, *reservas[i].linha, pagadores[i], conta, p.Taxa, p.Hoje);
    if (reservas[i].nosso) t.SetNossoNumero(*reservas[i].nosso);
    return t;
  };
  // Every remittance file and slip of the batch is made in memory first: a
  // title the bank's layout cannot write, a remittance number it refuses or
  // a barcode it cannot make stops the batch before a receivable is marked
  // or a number is taken.
  auto ensaiar = [&](int numero) {
    boleto.NomeArqRemessa = std::to_string(numero) + ".txt";
    boleto.MontarRemessa(numero);
    if (impressao)
      for (auto& t : boleto.ListadeBoletos()) boleto.Banco().MontarCodigoBarras(*t);
    boleto.ListadeBoletos().clear();
  };
  if (por_titulo) {
    for (size_t i = 0; i < reservas.size(); ++i) {
      titulo_de(i);
      ensaiar(reservas[i].remessa);
    }
  } else if (agrupar && !reservas.empty()) {
    for (size_t i = 0; i < reservas.size(); ++i) titulo_de(i);
    ensaiar(reservas.back().remessa);
  }

  {
    Transacao tr(c);
    for (size_t i = 0; i < reservas.size(); ++i) {
      const Reserva& res = reservas[i];
      const LinhaBoleto* l = res.linha;
      if (!com_recebivel[i]) continue;
      if (p.Lista == ListaBoletos::NaoEmitidos) {
        Executa(c,
                "UPDATE CtrlFaturamento SET Cobranca = ?, Emissao = ?, NumRemessa = ?, NossoNumero = ?, "
                "RemessaGerada = 'S', Pago = 'N', Instrucoes = ? "
                "WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
                {CodigoEmitido(p.Servico), p.Hoje, res.remessa, *res.nosso, InstrucoesDoRecebivel(l->Instrucoes), l->NumeroVenda,
                 p.CodEmpresa, l->NumeroFat});
      } else if (p.Lista == ListaBoletos::Emitidos) {
        Executa(c,
                "UPDATE CtrlFaturamento SET RemessaGerada = 'S', Instrucoes = ? "
                "WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
                {InstrucoesDoRecebivel(l->Instrucoes), l->NumeroVenda, p.CodEmpresa, l->NumeroFat});
      }
    }
    GravarContadores(c, conta.IDPK, r.NumRemessa, std::to_string(proximo));
    tr.Commit();
  }

  // The slips, from the reserved numbers.
  if (impressao) {
    impressao->SetDirLogo(paths::Resolve("C:\\Quinvo\\Imagens Boletos").string());
    AjustarEscalaBoleto(*impressao, p.CamposEmpresa);
  }
  int pdf = conta.NumRemessa + 1;
  auto gerar_pdfs = [&] {
    if (!impressao) return;
    for (auto& t : boleto.ListadeBoletos()) {
      impressao->SetNomeArquivo((fs::path(pasta) / (std::to_string(pdf) + ".pdf")).string());
      r.PDFs.push_back(t->GerarPDF());
      ++pdf;
    }
  };

  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 83;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  CabecalhoListagem(rd, p.NomeEmpresa, p.Agora);
  int linha_rel = 6;
  for (size_t i = 0; i < reservas.size(); ++i) {
    const Reserva& res = reservas[i];
    const LinhaBoleto& l = *res.linha;
    const Pagador& pagador = pagadores[i];
    if (p.EntreLinhas) p.EntreLinhas();
    titulo_de(i);
    ++r.Titulos;
    if (linha_rel <= 70) {
      rd.Imp(linha_rel, 1, std::string(text::FirstChars(l.Nome, 32)));
      rd.Imp(linha_rel, 33, "|");
      rd.ImpD(linha_rel, 41, l.NumeroFat);
      rd.Imp(linha_rel, 41, "|");
      rd.Imp(linha_rel, 42, convert::FormatDate(p.Hoje));
      rd.Imp(linha_rel, 52, "|");
      rd.Imp(linha_rel, 53, convert::FormatDate(l.VencimentoFat));
      rd.Imp(linha_rel, 63, "|");
      rd.ImpD(linha_rel, 73, prints::FormatarComMascaraMaquina(l.ValorFat, "###,##0.00"));
      rd.Imp(linha_rel, 73, "|");
      rd.ImpD(linha_rel, 84, res.nosso_listagem);
      ++linha_rel;
      if (linha_rel > 70) {
        rd.Novapagina();
        CabecalhoPagina(rd);
        linha_rel = 3;
      }
    }
    boleto.NomeArqRemessa = std::to_string(res.remessa) + ".txt";
    if (p.ComEmail) {
      const std::pair<int, int> venda{pagador.CodCliente, l.NumeroVenda};
      if (std::find(r.VendasEmail.begin(), r.VendasEmail.end(), venda) == r.VendasEmail.end())
        r.VendasEmail.push_back(venda);
    }
    if (por_titulo) {
      // Each file's header carries its own remittance number.
      r.Remessas.push_back(boleto.GerarRemessa(res.remessa));
      if (p.ImprimirComPreview) boleto.ListadeBoletos().front()->Imprimir();
      gerar_pdfs();
      boleto.ListadeBoletos().clear();
    }
  }
  if (agrupar && !boleto.ListadeBoletos().empty()) {
    r.Remessas.push_back(boleto.GerarRemessa(reservas.back().remessa));
    if (p.ImprimirComPreview) boleto.Imprimir();
    gerar_pdfs();
  }
  boleto.ListadeBoletos().clear();

  // The day's listing, written and shown once the slips are mailed, and also
  // when the mail fails.
  auto listagem = [&] {
    const std::string nome = "C:\\Quinvo\\Comprovante Boletos\\" + p.NumBancoCaixa + "_" +
                             FormatDateTimePattern(p.Agora, "ddmmyyyy") + "_" +
                             FormatDateTimePattern(p.Agora, "hhnnss") + ".txt";
    const fs::path arquivo = paths::Resolve(nome);
    fs::create_directories(arquivo.parent_path());
    rd.gerarTXT(arquivo.string());
    r.Listagem = arquivo.string();
    rd.Fechar();
  };
  if (p.ComEmail && p.ContaEmail && p.Mail && p.ContaEmail->Active() && !p.ContaEmail->IsEmpty()) {
    try {
      EnviarBoletosLote(c, r.VendasEmail, conta, *p.ContaEmail, p.Copia, *p.Mail, p.CamposEmpresa, p.EntreLinhas);
    } catch (const std::exception& e) {
      listagem();
      throw FalhaEmailLote(std::string("Não foi possível enviar o boleto por e-mail!\r\r") + e.what());
    }
  }
  listagem();
  return r;
}

}  // namespace quinvo::billing
