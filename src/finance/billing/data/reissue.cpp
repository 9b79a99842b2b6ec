/*
 * Rebuilds the slips and the remittance file of an earlier issue from CtrlFaturamento. Checks come
 * first, then the folders and the bank settings, then one title per receivable. AgruparRemessa
 * decides where the output is made: "Não" prints and writes inside the loop, one receivable at a
 * time, while "Sim" collects the titles and writes a single remittance after it. Both work on the
 * title list of the caller's TFiscBoleto, so the points where that list is emptied decide what
 * each file contains.
 */
#include "finance/billing/data/reissue.h"

#include <filesystem>

#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_class.h"
#include "prints/report_base/number_format.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

namespace {

// The window includes the day exactly 90 days back. The order keeps the installments of one
// remittance next to each other.
std::vector<Registro> Remessas(db::Connection& c, int cod, const Date& hoje) {
  return Registros(c,
                   "SELECT * FROM CtrlFaturamento WHERE CodEmpresa = ? AND Emissao >= ? AND RemessaGerada = 'S' AND "
                   "Pago = 'N' AND NumRemessa > 0 ORDER BY NumRemessa, NumeroFat",
                   {cod, Date::FromSerial(hoje.Serial() - 90)});
}

// The issue date in the machine's short date format; a missing one stays empty.
std::string EmissaoCurta(const Date& d) { return d.Valid() ? prints::DataCurtaMaquina(MakeDateTime(d)) : std::string(); }

}  // namespace

// The two lists do not share an index: the receivable at position i has its text at linhas[2 * i]
// and its number at numeros[i]. A remittance with three installments has its number there three
// times.
ListaDeRemessas ListaRemessas(db::Connection& c, int cod, const Date& hoje) {
  ListaDeRemessas out;
  for (const Registro& r : Remessas(c, cod, hoje)) {
    out.linhas.push_back("REMESSA N°: " + std::to_string(r.Int("NUMREMESSA")) + " | Nº FAT: " + r.Text("NUMEROFAT") +
                         " | DATA EMISSÃO: " + EmissaoCurta(r.Data("EMISSAO")));
    out.linhas.emplace_back();
    out.numeros.push_back(r.Int("NUMREMESSA"));
  }
  return out;
}

ResultadoReemissao Reemitir(db::Connection& c, const ContaBoleto& conta, const PedidoReemissao& p, TFiscBoleto& boleto,
                            prints::boleto::TFiscBoletoFCClass* impressao) {
  // The typed text is compared as a number, so "057" finds a listed 57.
  const auto n = convert::TryParseInteger(text::Trim(p.NumeroRemessa));
  bool existe = false;
  if (n)
    for (int listada : p.Listadas) existe = existe || listada == *n;
  // Also catches text that is no number. Past this point n holds a value equal to a listed int, so
  // the dereference and the cast below hold.
  if (!existe) throw AvisoCobranca("Não existe nenhuma remessa igual ao número digitado!");
  if (const std::string falta = CampoExigidoQueFalta(conta); !falta.empty()) throw AvisoCobranca(falta);
  const int numero = static_cast<int>(*n);
  std::error_code ec;
  // A failure to create this folder is ignored through ec; the one for the remittance folder below
  // raises.
  fs::create_directories(paths::Resolve("C:\\Quinvo\\Remessa" + p.NumBancoCaixa), ec);
  const std::string pasta = PastaRemessa(conta);
  fs::create_directories(pasta);
  // Titles left in the list by an earlier job would otherwise go into this remittance.
  boleto.ListadeBoletos().clear();
  ConfigurarBancoCedente(boleto, conta, p.CamposEmpresa, FormaConfiguracao::Lote, false);
  ConfigurarLayoutRemessa(boleto, conta);
  if (impressao) {
    impressao->SetDirLogo(paths::Resolve("C:\\Quinvo\\Imagens Boletos").string());
    AjustarEscalaBoleto(*impressao, p.CamposEmpresa);
  }
  boleto.DirArqRemessa = pasta;
  ResultadoReemissao r;
  int k = numero;
  // The name is set on the component before GerarRemessa, which takes just the header number as
  // its argument.
  auto remessa = [&](const std::string& nome_remessa, int cabecalho) {
    boleto.NomeArqRemessa = nome_remessa;
    r.Remessas.push_back(boleto.GerarRemessa(cabecalho));
  };
  // Selects by company and number alone, without the list's date and payment filters, so the
  // remittance is rebuilt with all its receivables.
  const auto linhas = Registros(c, "SELECT * FROM CtrlFaturamento WHERE CodEmpresa = ? AND NumRemessa = ? ORDER BY NumRemessa",
                                {p.CodEmpresa, numero});
  for (const Registro& f : linhas) {
    if (p.EntreLinhas) p.EntreLinhas();
    const auto cliente = LerPagador(c, f.Int("NUMEROCLI")).value_or(Pagador{});
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    const Date venc = f.Data("VENCIMENTOFAT");
    const double valor = f.Double("VALORFAT");
    t.LocalPagamento = "PAGÁVEL EM QUALQUER BANCO";
    t.SetVencimento(DiaBoleto(venc));
    // Both dates are the day of the reissue; due date, number and amount come from the stored
    // receivable.
    t.DataDocumento = t.DataProcessamento = DiaBoleto(p.Hoje);
    t.NumeroDocumento = f.Text("NUMEROFAT");
    t.EspecieDoc = "DM";
    t.Aceite = AceiteDoTexto(conta.Aceite);
    t.SetCarteira(conta.Carteira);
    // The stored number is used again, so no counter moves.
    t.SetNossoNumero(f.Text("NOSSONUMERO"));
    t.SetValorDocumento(Moeda(valor));
    PreencherSacado(t, cliente, false);
    if (auto av = PessoaAvalistaDoTexto(conta.SacadoAvalista)) t.Sacado.SacadoAvalista.Pessoa = *av;
    // Always 60 days here, not the account's DiasLimitePagto: due on 10 March, payable until 9
    // May.
    t.DataLimitePagto = DiaBoleto(venc) + 60;
    t.Mensagem.clear();
    // Without a rate, interest, fine and protest date are all left as the new title has them. For
    // bank "001" interest and fine start the day after the due date, for the others on the due
    // date itself.
    if (p.Taxa) {
      t.ValorMoraJuros = JurosPorDia(*p.Taxa, valor, 5, false);
      t.DataMulta = t.DataMoraJuros = DiaBoleto(venc) + (p.NumBancoCaixa == "001" ? 1 : 0);
      if (conta.DiasProtesto > 0) t.SetDataProtesto(DiaBoleto(venc) + conta.DiasProtesto);
      t.PercentualMulta = conta.PercentualMulta;
      t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
    }
    if (auto j = CodigoMoraJurosDoTexto(conta.CodigoMoraJuros)) t.CodigoMoraJuros = *j;
    t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
    // The list holds just this title here, because it is emptied at the end of each pass.
    if (conta.AgruparRemessa == "Não") {
      // Printed, then its PDF, then its remittance, both named by the
      // receivable's remittance number: the numbers after it belong to
      // other remittances in the same folder.
      const int sua = f.Int("NUMREMESSA");
      if (p.ImprimirComPreview) boleto.Imprimir();
      if (impressao) {
        impressao->SetNomeArquivo((fs::path(pasta) / (std::to_string(sua) + ".pdf")).string());
        r.PDFs.push_back(boleto.GerarPDF());  // the list's PDF, under the name set
      }
      remessa(std::to_string(sua) + ".txt", sua);
      boleto.ListadeBoletos().clear();
    }
  }
  // The empty test keeps a remittance without receivables from producing a file.
  if (conta.AgruparRemessa == "Sim" && !boleto.ListadeBoletos().empty()) {
    // The remittance first, then the print, then one PDF per slip.
    remessa(text::Trim(p.NumeroRemessa) + ".txt", numero);
    if (p.ImprimirComPreview) boleto.Imprimir();
    for (auto& t : boleto.ListadeBoletos()) {
      if (!impressao) break;
      impressao->SetNomeArquivo((fs::path(pasta) / (std::to_string(k) + ".pdf")).string());
      r.PDFs.push_back(t->GerarPDF());
      ++k;
    }
  }
  // The component belongs to the caller, so no title stays behind for its next job.
  boleto.ListadeBoletos().clear();
  return r;
}

}  // namespace quinvo::billing
