#include "prints/boleto/fisc_boleto_fc_fr.h"

#include <QPrinterInfo>
#include <filesystem>
#include <fstream>

#include "boleto/banks/banestes.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

// The ASBACE key of a Banestes title (empty for every other bank).
std::string Asbace(TFiscBancoClass& layout, const TFiscTitulo& t) {
  auto* banestes = dynamic_cast<TFiscBancoBanestes*>(&layout);
  return banestes && layout.Numero == 21 ? banestes->CalcularCampoASBACE(t) : std::string();
}
using report::Align;
using report::BandPainter;
using report::Font;

const Font kRotulo{"Arial", 5.5};
const Font kCampo{"Arial", 8};
const Font kLinha{"Arial", 11, true};

std::string Data(TFiscData d) { return FormatarDataBoleto(d, "dd/mm/yyyy"); }
std::string Moeda(TFiscMoeda v) { return FormatarComMascara(static_cast<double>(v) / kMoedaUnidade, ",0.00"); }
std::string Prefixo(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "CPF: " : p == TFiscPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}
std::string Corte(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// The built-in slip template: one slip a Titulo record, drawn from the
// three datasets alone.
report::Document ModeloEmbutido(const TFiscDataSetFR& banco, const TFiscDataSetFR& cedente,
                                const TFiscDataSetFR& titulo, const std::string& autor) {
  const auto& b = banco.Registros.at(0);
  const auto& c = cedente.Registros.at(0);
  report::BandReport r;
  r.margins = {5, 5, 5, 5};
  r.info.title = "Boleto";
  r.info.subject = "Boleto";
  r.info.keywords = "Boleto";
  r.info.author = autor;
  r.info.creator = autor;
  r.rows = static_cast<int>(titulo.Registros.size());
  r.Add(report::BandKind::Detail, "Titulo", 110, [&](BandPainter& p, report::BandCtx& ctx) {
    const auto& t = titulo.Registros[static_cast<size_t>(ctx.row)];
    const double w = p.Width();
    auto caixa = [&](double x, double y, double cw, const std::string& rotulo, const std::string& valor) {
      p.Box({x, y, cw, 7}, 0.15);
      p.Text({x + 0.8, y + 0.3, cw - 1.6, 2.6}, kRotulo, rotulo);
      p.Text({x + 0.8, y + 2.9, cw - 1.6, 3.9}, kCampo, valor);
    };
    p.Text({0, 0, 60, 7}, kLinha, b.at("Nome"));
    p.Text({60, 0, 25, 7}, kLinha, b.at("Numero") + "-" + b.at("Digito"), Align::Center);
    p.Text({85, 1.5, w - 85, 6}, kLinha, t.at("LinhaDigitavel"), Align::Right);
    const double d = w - 50;
    caixa(0, 8, d, "Local de Pagamento", t.at("LocalPagamento"));
    caixa(d, 8, 50, "Vencimento", t.at("Vencimento"));
    caixa(0, 15, d, "Beneficiário", c.at("Nome") + " - " + t.at("TipoDoc") + c.at("CNPJCPF"));
    caixa(d, 15, 50, "Agência / Código Beneficiário", t.at("CodCedente"));
    caixa(0, 22, d / 4, "Data do Documento", t.at("DataDocumento"));
    caixa(d / 4, 22, d / 4, "Número do Documento", t.at("NumeroDocumento"));
    caixa(d / 2, 22, d / 4, "Espécie Doc.", t.at("EspecieDoc"));
    caixa(3 * d / 4, 22, d / 4, "Aceite", t.at("Aceite"));
    caixa(d, 22, 50, "Nosso Número", t.at("NossoNum"));
    caixa(0, 29, d / 2, "Carteira", t.at("Carteira"));
    // The built-in slip prints the real when the title names no currency.
    caixa(d / 2, 29, d / 2, "Espécie Moeda", text::Trim(t.at("EspecieMod")).empty() ? "R$" : t.at("EspecieMod"));
    caixa(d, 29, 50, "( = ) Valor do Documento", t.at("ValorDocumento"));
    p.Box({0, 36, w, 28}, 0.15);
    p.Text({0.8, 36.3, 100, 2.6}, kRotulo, "Instruções (Texto de responsabilidade do beneficiário.)");
    p.Memo({0.8, 39.2, w - 40, 24}, kCampo, t.at("Mensagem"));
    caixa(0, 64, w, "Pagador", t.at("Sacado_NomeSacado") + "  " + t.at("Sacado_CNPJCPF"));
    p.Interleaved2of5({5, 76, 432 * 25.4 / 120, 13}, t.at("CodBarras"));
    if (!text::Trim(t.at("EMV")).empty()) p.Qr({w - 30, 70, 28, 28}, text::Trim(t.at("EMV")));  // ImgEmvQrcode
    p.Line(0, 106, w, 106, 0.2, report::Dash::Dashed);
  });
  return r.Build();
}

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
  fModeloEmbutido = false;
  if (text::UpperAscii(modelo).find(".FR3") != std::string::npos) {
    std::error_code ec;
    if (!fs::is_regular_file(FastReportFile, ec))
      throw EFiscBoletoFCFR("Caminho do arquivo de impressão do boleto \"" + FastReportFile + "\" inválido.");
    // The slip template of the program is built in; its file only has to be
    // there. Other templates need an engine this version lacks.
    fModeloEmbutido = text::UpperAscii(fs::path(FastReportFile).filename().string()) == "BOLETO.FR3";
    if (!fModeloEmbutido)
      throw EFiscBoletoFCFR("Modelo de impressão do boleto \"" + FastReportFile + "\" não suportado nesta versão");
    return true;
  }
  throw EFiscBoletoFCFR("Modelo de impressão do boleto em texto não suportado nesta versão: use o arquivo Boleto.fr3");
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
                              {"Sacado_Avalista", a.NomeAvalista},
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
  report::Document doc = ModeloEmbutido(Banco, Cedente, Titulo, SoftwareHouse);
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
