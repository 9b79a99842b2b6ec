#include "prints/boleto/fisc_boleto_fc_fr.h"

#include <QPrinterInfo>
#include <filesystem>
#include <fstream>

#include "boleto/banks/banestes.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "prints/report_base/number_format.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

// The ASBACE key of a Banestes title (empty for every other bank).
std::string Asbace(TFiscBancoClass& layout, const TFiscTitulo& t) {
  auto* banestes = dynamic_cast<TFiscBancoBanestes*>(&layout);
  return banestes && layout.Numero == 21 ? banestes->CalcularCampoASBACE(t) : std::string();
}
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "dd/mm/yyyy"); }
std::string Moeda(TFiscMoeda v) { return FormatarComMascara(static_cast<double>(v) / kMoedaUnidade, ",0.00"); }
std::string Prefixo(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "CPF: " : p == TFiscPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}
std::string Corte(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

void DefinirImpressoraPadrao(TFiscRelatorioFR& relatorio) {
  try {
    relatorio.PrintOptions = report::PrintOptions();
    const QString padrao = QPrinterInfo::defaultPrinterName();
    if (!padrao.isEmpty()) relatorio.PrintOptions.printer = padrao.toStdString();
  } catch (...) {
    // The caller always goes on: the engine picks a printer itself.
  }
}

bool TFiscBoletoFCFR::CarregaFastReportFile() {
  const std::string modelo = text::Trim(FastReportFile);
  if (modelo.empty()) throw EFiscBoletoFCFR("Caminho ou o arquivo de impressão do boleto não assinalado.");
  if (text::UpperAscii(modelo).find(".FR3") != std::string::npos) {
    std::error_code ec;
    if (!fs::is_regular_file(FastReportFile, ec))
      throw EFiscBoletoFCFR("Caminho do arquivo de impressão do boleto \"" + FastReportFile + "\" inválido.");
    std::ifstream in(FastReportFile, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Templates of this system's own format only; other engines' files
    // need an engine this version lacks.
    if (!IsSlipTemplate(texto))
      throw EFiscBoletoFCFR("Modelo de impressão do boleto \"" + FastReportFile + "\" não suportado nesta versão");
    fModelo = ReadSlipTemplate(texto, FastReportFile);
    return true;
  }
  if (!IsSlipTemplate(FastReportFile))
    throw EFiscBoletoFCFR("Modelo de impressão do boleto em texto não suportado nesta versão: use o arquivo Boleto.fr3");
  fModelo = ReadSlipTemplate(FastReportFile, "texto do modelo");
  return false;
}

void TFiscBoletoFCFR::CarregarDados() {
  TFiscBoleto& b = *FiscBoleto;
  TFiscBanco& banco = b.Banco();
  const TFiscCedente& c = b.Cedente;
  std::string orientacoes;
  for (const std::string& l : banco.BancoClass().OrientacoesBanco) orientacoes += (orientacoes.empty() ? "" : "\n") + l;
  Banco.Registros.push_back({{"Numero", text::PadLeft(std::to_string(banco.Numero()), 3, '0')},
                             {"Digito", banco.Digito() >= 10 ? "X" : std::to_string(banco.Digito())},
                             {"Nome", Corte(banco.Nome(), 100)},
                             {"DirLogo", DirLogo()},
                             {"OrientacoesBanco", Corte(orientacoes, 254)},
                             {"CIP", Corte(banco.BancoClass().CIP, 3)}});
  Cedente.Registros.push_back(
      {{"Nome", c.Nome},
       {"CodigoCedente", banco.BancoClass().MontarCampoCodigoCedente(*b.ListadeBoletos().at(0))},
       {"CodigoTransmissao", c.CodigoTransmissao},
       {"Agencia", c.Agencia},
       {"AgenciaDigito", c.AgenciaDigito},
       {"Conta", c.Conta},
       {"ContaDigito", c.ContaDigito},
       {"Modalidade", c.Modalidade},
       {"Convenio", c.Convenio},
       {"ResponEmissao", std::to_string(static_cast<int>(c.ResponEmissao))},
       {"CNPJCPF", c.CNPJCPF},
       {"TipoInscricao", std::to_string(static_cast<int>(c.TipoInscricao))},
       {"Logradouro", c.Logradouro},
       {"NumeroRes", c.NumeroRes},
       {"Complemento", c.Complemento},
       {"Bairro", c.Bairro},
       {"Cidade", c.Cidade},
       {"UF", c.UF},
       {"CEP", c.CEP},
       {"Telefone", c.Telefone}});
  if (IndiceImprimirIndividual >= 0) {
    CarregarTitulo(static_cast<size_t>(IndiceImprimirIndividual));
  } else {
    for (size_t i = 0; i < b.ListadeBoletos().size(); ++i) CarregarTitulo(i);
  }
}

void TFiscBoletoFCFR::CarregarTitulo(size_t indice) {
  TFiscBoleto& b = *FiscBoleto;
  TFiscBancoClass& layout = b.Banco().BancoClass();
  TFiscTitulo& t = *b.ListadeBoletos().at(indice);
  std::vector<std::string> mensagens = t.Mensagem;
  b.AdicionarMensagensPadroes(t, mensagens);
  std::string mensagem;
  for (const std::string& l : mensagens) mensagem += (mensagem.empty() ? "" : "\n") + l;
  const std::string barras = b.Banco().MontarCodigoBarras(t);
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  Titulo.Registros.push_back({{"NossoNum", layout.MontarCampoNossoNumero(t)},
                              {"CodCedente", layout.MontarCampoCodigoCedente(t)},
                              {"CodBarras", barras},
                              {"LinhaDigitavel", b.Banco().MontarLinhaDigitavel(barras, &t)},
                              {"TipoDoc", Prefixo(b.Cedente.TipoInscricao)},
                              {"Vencimento", Data(t.Vencimento)},
                              {"DataDocumento", Data(t.DataDocumento)},
                              {"NumeroDocumento", Corte(t.NumeroDocumento, 20)},
                              {"TotalParcelas", std::to_string(t.TotalParcelas)},
                              {"Parcela", std::to_string(t.Parcela)},
                              {"EspecieDoc", Corte(t.EspecieDoc, 10)},
                              {"EspecieMod", Corte(t.EspecieMod, 10)},
                              {"UsoBanco", Corte(t.UsoBanco, 4)},
                              {"Aceite", AceiteToStr(t)},
                              {"DataProcessamento", Data(t.DataProcessamento)},
                              {"NossoNumero", t.LerNossoNumero()},
                              {"Carteira", layout.MontarCampoCarteira(t)},
                              {"ValorDocumento", Moeda(t.ValorDocumento)},
                              {"LocalPagamento", t.LocalPagamento.empty() ? layout.GetLocalPagamento()
                                                                           : t.LocalPagamento},
                              {"ValorMoraJuros", FormatarComMascara(t.ValorMoraJuros, ",0.00##")},
                              {"ValorDesconto", Moeda(t.ValorDesconto)},
                              {"ValorAbatimento", Moeda(t.ValorAbatimento)},
                              {"DataMoraJuros", Data(t.DataMoraJuros)},
                              {"DataDesconto", Data(t.DataDesconto)},
                              {"DataAbatimento", Data(t.DataAbatimento)},
                              {"DataProtesto", Data(t.DataProtesto)},
                              {"PercentualMulta", NumeroSimples(t.PercentualMulta)},
                              {"Mensagem", Corte(mensagem, 600)},
                              {"OcorrenciaOriginal", std::to_string(static_cast<int>(t.OcorrenciaOriginal.Tipo))},
                              {"Instrucao1", t.Instrucao1},
                              {"Instrucao2", t.Instrucao2},
                              {"Instrucao3", t.Instrucao3},
                              {"TextoLivre", t.TextoLivre},
                              {"Asbace", Asbace(layout, t)},
                              {"EMV", t.LerQrCode().emv},
                              {"ArquivoLogoEmp", t.ArquivoLogoEmp},
                              {"Sacado_NomeSacado", s.NomeSacado},
                              {"Sacado_CNPJCPF", s.CNPJCPF},
                              {"Sacado_Logradouro", s.Logradouro},
                              {"Sacado_Complemento", s.Complemento},
                              {"Sacado_Numero", s.Numero},
                              {"Sacado_Bairro", s.Bairro},
                              {"Sacado_Cidade", s.Cidade},
                              {"Sacado_UF", s.UF},
                              {"Sacado_CEP", s.CEP},
                              {"Sacado_Fone", ""},
                              {"Sacado_Avalista", s.Avalista()},
                              {"Sacado_Avalista_Nome", a.NomeAvalista},
                              {"Sacado_Avalista_CNPJCPF", a.CNPJCPF},
                              {"Sacado_Avalista_Logradouro", a.Logradouro},
                              {"Sacado_Avalista_Numero", a.Numero},
                              {"Sacado_Avalista_Complemento", a.Complemento},
                              {"Sacado_Avalista_Bairro", a.Bairro},
                              {"Sacado_Avalista_Cidade", a.Cidade},
                              {"Sacado_Avalista_UF", a.UF},
                              {"Sacado_Avalista_CEP", a.CEP}});
}

report::Document TFiscBoletoFCFR::PreparedReport() {
  TFiscBoletoFCClass::Imprimir();
  FiscBoleto->Banco().BancoClass().ConferirImpressao();
  Banco.Clear();
  Cedente.Clear();
  Titulo.Clear();
  CarregaFastReportFile();
  CarregarDados();
  report::Document doc = DrawSlips(fModelo, Banco.Registros.at(0), Cedente.Registros.at(0), Titulo.Registros, SoftwareHouse);
  // A template that yields no page is an error, not a silent nothing.
  if (doc.pages.empty()) throw EFiscBoletoFCFR("O modelo de impressão do boleto não gerou nenhuma página");
  return doc;
}

void TFiscBoletoFCFR::Imprimir() {
  const report::Document doc = PreparedReport();
  if (Impressora.empty()) {
    DefinirImpressoraPadrao(Report);
  } else {
    Report.PrintOptions = report::PrintOptions();
    Report.PrintOptions.printer = Impressora;
  }
  Report.PrintOptions.showDialog = MostrarSetup && !ModoThread;
  Report.PrintOptions.copies = NumCopias();
  switch (Filtro) {
    case TFiscBoletoFCFiltro::fiPDF:
      // With a password the PDF opens only with it and allows printing alone.
      if (PdfSenha.empty()) {
        report::WritePdfFile(doc, NomeArquivo());
      } else {
        report::WriteProtectedPdfFile(doc, NomeArquivo(), PdfSenha);
      }
      break;
    case TFiscBoletoFCFiltro::fiNenhum:
      if (!MostrarPreview || ModoThread) {
        report::PrintDocument(doc, Report.PrintOptions);
      } else {
        report::PreviewOptions preview;
        if (!TituloPreview.empty()) preview.caption = TituloPreview;
        preview.print = Report.PrintOptions;
        preview.pdfFile = NomeArquivo();
        if (!PdfSenha.empty()) {
          const std::string senha = PdfSenha;
          preview.exportPdf = [doc, senha](const std::string& file) {
            report::WriteProtectedPdfFile(doc, file, senha);
          };
        }
        report::ShowPreview(doc, preview);
      }
      break;
    default:
      throw EFiscBoletoFCFR("Exportação do boleto por modelo só em PDF nesta versão");
  }
}

}  // namespace quinvo::prints::boleto
