// The built-in layouts of the template DANFE printer: the full DANFE
// (portrait and landscape), the simplified DANFE, the NFC-e roll, the event
// and the voiding, each a table of bands and fields read by MontarBandas.
#include "prints/templates/fisc_nfe_danfe_fr_leiautes.h"

#include <algorithm>

#include "platform/base/text.h"
#include "prints/report_base/band_table.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

bool LeiauteNFCe(const nfe::TNFe& n) {
  return n.Ide.modelo == 65 || (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2);
}

TObjetosDANFEFR ObjetosDANFEFR(const TFiscNFeDANFEFR& d) {
  TObjetosDANFEFR o;
  const nfe::TNFe* n = d.Holder().FNFe;
  if (!n) return o;
  const report::NamedTables& tb = d.Holder().Tabelas;
  const bool imagem = !tb["Parametros"].Get("Imagem").empty();
  if (LeiauteNFCe(*n)) {
    o.visivel["ReportTitle1"] = imagem;
    o.visivel["ImgLogo"] = imagem;
    o.qrCode = text::Trim(n->infNFeSupl.qrCode);
    if (o.qrCode.empty() && d.FiscNFe()) o.qrCode = d.FiscNFe()->GetURLQRCode(*n);
    o.visivel["Memo25"] = !tb["Parametros"].Get("Contingencia_Valor").empty();
    o.visivel["ValorTributos"] = tb["CalculoImposto"].Number("VTotTrib") > 0;
    o.visivel["ChildContingenciaCabecalho"] = n->Ide.tpEmis != dfe::teNormal;
    o.visivel["ChildContingenciaIdentificacao"] = n->Ide.tpEmis != dfe::teNormal;
  } else if (n->Ide.modelo == 55 && n->Ide.tpImp == dfe::tiSimplificado) {
    o.visivel["PageHeader1"] = imagem;
    o.visivel["ImgLogo"] = imagem;
  } else if (n->Ide.modelo == 55 && (n->Ide.tpImp == dfe::tiRetrato || n->Ide.tpImp == dfe::tiPaisagem)) {
    o.qrCode = text::Trim(n->infNFeSupl.qrCode);
  }
  return o;
}

namespace {

using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::NamedTable;
using namespace leiaute;

const Font kTitulo{"Arial", 11, true};
const Font kRotulo{"Arial", 5.5, true};
const Font kValor{"Arial", 7.5};
const Font kMarca{"Arial", 22, true};
const EstiloRotulado kEstilo{kRotulo, kValor, 0.15};
constexpr const char* kMascaraMoeda = ",0.00";

std::string Moeda(double v) { return FormatarComMascara(v, kMascaraMoeda); }

BandaTabela Banda(BandKind tipo, std::string nome, double altura, std::vector<CampoTabela> campos) {
  BandaTabela b;
  b.tipo = tipo, b.nome = std::move(nome), b.altura = altura, b.campos = std::move(campos);
  return b;
}
// A band whose height the page or row decides.
BandaTabela Banda(BandKind tipo, std::string nome, std::function<double(BandCtx&)> altura,
                  std::vector<CampoTabela> campos) {
  BandaTabela b = Banda(tipo, std::move(nome), 0, std::move(campos));
  b.alturaVariavel = std::move(altura);
  return b;
}
// A detail band: one print per row of `tabela`.
BandaTabela PorLinha(const char* tabela, BandaTabela b) {
  b.tabelaLinhas = tabela;
  return b;
}
// A band of a named template object: present while the object shows.
BandaTabela Objeto(const TObjetosDANFEFR& obj, BandKind tipo, const std::string& nome, double altura,
                   std::vector<CampoTabela> campos) {
  BandaTabela b = Banda(tipo, nome, altura, std::move(campos));
  b.presente = obj.Visivel(nome);
  return b;
}

void Marca(report::BandReport& r, const std::string& texto) {
  if (text::Trim(texto).empty()) return;
  r.overlay = [texto, m = r.margins](report::Page& page, report::BandCtx&) {
    BandPainter b(page, m.left, 120, page.width - m.left - m.right, 60);
    b.Memo({0, 0, b.Width(), 60}, kMarca, text::ReplaceAll(text::ReplaceAll(texto, "\n", ""), "\r", "\n"),
           Align::Center, 0x999999);
  };
}

// Reads the table into a report and lays it out, with the watermark of the
// "Mensagem0" parameter.
report::Document Montar(report::BandReport& r, const std::vector<BandaTabela>& bandas,
                        const report::NamedTables& tb) {
  MontarBandas(r, bandas, tb, kEstilo);
  Marca(r, tb["Parametros"].Get("Mensagem0"));
  return r.Build();
}

std::shared_ptr<const QImage> Logo(const std::string& arquivo) {
  if (text::Trim(arquivo).empty()) return nullptr;
  auto img = std::make_shared<QImage>();
  if (!TDFeReportFortes::CarregarLogo(*img, arquivo) || img->isNull()) return nullptr;
  return img;
}

// ---- The full DANFE ----

std::vector<BandaTabela> BandasRetrato(const TFiscNFeDANFEFR& d) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& pa = tb["Parametros"];
  const NamedTable& pg = tb["Pagamento"];
  const NamedTable& pr = tb["DadosProdutos"];
  const NamedTable& id = tb["Identificacao"];
  // The key bar code, and beside it the QR code of a model 55 note that
  // carries one ("ImgQrCode").
  auto barras = [&d, &pa, &id](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    const bool qr = pa.Get("ExibeQrCodeNFe") == "S" && d.Holder().FNFe;
    b.Code128({113, 1, w - 114 - (qr ? 14 : 0), 12}, id.Get("Id"));
    if (qr) b.Qr({w - 13, 0.5, 13, 13}, text::Trim(d.Holder().FNFe->infNFeSupl.qrCode));
  };
  std::vector<BandaTabela> bandas = {
      Banda(BandKind::Header, "Cabecalho", 52,
            {Caixa(0, 0, 80, 32), Texto(2, 2, 76, 5, kTitulo, "{Emitente.XNome}"),
             Memo(2, 8, 76, 22, kValor, "{Emitente.DADOS_ENDERECO}"), Caixa(81, 0, 30, 32),
             Texto(81, 2, 30, 5, kTitulo, "DANFE", Align::Center),
             Texto(82, 8, 28, 8, kRotulo, "DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA", Align::Center),
             Texto(82, 17, 28, 4, kValor, "Nº {Identificacao.NNF}", Align::Center),
             Texto(82, 21, 28, 4, kValor, "SÉRIE {Identificacao.Serie}", Align::Center),
             Texto(82, 25, 28, 4, kValor, "FOLHA {#pagina}/{#paginas}", Align::Center), Livre(barras),
             Rotulado(112, 14, W(-112), "{Parametros.ChaveAcesso_Descricao}", "{Identificacao.Chave}"),
             Memo(113, 22, W(-114), 9, kRotulo, "{Parametros.ConsultaAutenticidade}", Align::Center),
             Rotulado(0, 33, 111, "NATUREZA DA OPERAÇÃO", "{Identificacao.NatOp}"),
             Rotulado(112, 33, W(-112), "{Parametros.Contingencia_Descricao}", "{Parametros.Contingencia_Valor}"),
             Rotulado(0, 41, 60, "INSCRIÇÃO ESTADUAL", "{Emitente.IE}"),
             Rotulado(61, 41, 60, "INSC. ESTADUAL DO SUBST. TRIB.", "{Emitente.IEST}"),
             Rotulado(122, 41, W(-122), "CNPJ", "{Emitente.CNPJ}")}),
      Banda(BandKind::Title, "Destinatario", 34,
            {Texto(0, 0, W(), 3, kRotulo, "DESTINATÁRIO / REMETENTE"),
             Rotulado(0, 3, 120, "NOME / RAZÃO SOCIAL", "{Destinatario.XNome}"),
             Rotulado(121, 3, 45, "CNPJ / CPF", "{Destinatario.CNPJCPF}"),
             Rotulado(167, 3, W(-167), "DATA DA EMISSÃO", "{Identificacao.DEmi}"),
             Rotulado(0, 10, 120, "ENDEREÇO", "{Destinatario.XLgr}, {Destinatario.Nro}"),
             Rotulado(121, 10, 45, "BAIRRO / DISTRITO", "{Destinatario.XBairro}"),
             Rotulado(167, 10, W(-167), "DATA DA SAÍDA/ENTRADA", "{Identificacao.DSaiEnt}"),
             Rotulado(0, 17, 120, "MUNICÍPIO", "{Destinatario.XMun} - {Destinatario.UF}"),
             Rotulado(121, 17, 45, "INSCRIÇÃO ESTADUAL", "{Destinatario.IE}"),
             Rotulado(167, 17, W(-167), "HORA DA SAÍDA", "{Identificacao.HoraSaida}"),
             Rotulado(0, 25, 40, "VALOR TOTAL DA NOTA", "{CalculoImposto.VNF|,0.00}"),
             Rotulado(41, 25, 40, "BASE DE CÁLC. DO ICMS", "{CalculoImposto.VBC|,0.00}"),
             Rotulado(82, 25, 40, "VALOR DO ICMS", "{CalculoImposto.VICMS|,0.00}"),
             Rotulado(123, 25, W(-123), "MODALIDADE DO FRETE", "{Transportador.ModFrete}")}),
      Banda(BandKind::Title, "Pagamento",
            [&pg](BandCtx&) { return pg.Empty() ? 0.0 : 4.0 + 7.5 * static_cast<double>((pg.RowCount() + 3) / 4); },
            {Texto(0, 0, W(), 3, kRotulo, "PAGAMENTO"), Livre([&pg](BandPainter& b, BandCtx&) {
               const double cw = b.Width() / 4;
               for (size_t i = 0; i < pg.RowCount(); ++i)
                 DesenharRotulado(b, kEstilo, cw * static_cast<double>(i % 4), 3.5 + 7.5 * static_cast<double>(i / 4),
                                  cw - 0.5, pg.Get("tPag", i), Moeda(pg.Number("vPag", i)));
             })}),
      Banda(BandKind::ColumnHeader, "TitulosItens", 5,
            {Fundo(0, 0, W(), 4.5, 0xE6E6E6), Texto(1, 0.8, 20, 3, kRotulo, "CÓDIGO"),
             Texto(22, 0.8, W(-110), 3, kRotulo, "DESCRIÇÃO DO PRODUTO / SERVIÇO"),
             Texto(W(-88), 0.8, 12, 3, kRotulo, "NCM"), Texto(W(-75), 0.8, 10, 3, kRotulo, "CST"),
             Texto(W(-64), 0.8, 10, 3, kRotulo, "UN"), Texto(W(-53), 0.8, 16, 3, kRotulo, "QUANT.", Align::Right),
             Texto(W(-36), 0.8, 16, 3, kRotulo, "V. UNIT.", Align::Right),
             Texto(W(-19), 0.8, 18, 3, kRotulo, "V. TOTAL", Align::Right)}),
      PorLinha("DadosProdutos", Banda(BandKind::Detail, "Itens",
            [&pr](BandCtx& c) {
              const std::string t = pr.Get("DescricaoProduto", static_cast<size_t>(c.row));
              return 1.0 + 3.4 * static_cast<double>(std::count(t.begin(), t.end(), '\n') + 1);
            },
            {Texto(1, 0.5, 20, 3.4, kValor, "{DadosProdutos.CProd}"),
             Memo(22, 0.5, W(-110), 20, kValor, "{DadosProdutos.DescricaoProduto}"),
             Texto(W(-88), 0.5, 12, 3.4, kValor, "{DadosProdutos.NCM}"),
             Texto(W(-75), 0.5, 10, 3.4, kValor, "{DadosProdutos.ORIGEM}{DadosProdutos.CST}"),
             Texto(W(-64), 0.5, 10, 3.4, kValor, "{DadosProdutos.Unidade}"),
             Texto(W(-53), 0.5, 16, 3.4, kValor, "{DadosProdutos.Quantidade}", Align::Right),
             Texto(W(-36), 0.5, 16, 3.4, kValor, "{DadosProdutos.ValorUnitario}", Align::Right),
             Texto(W(-19), 0.5, 18, 3.4, kValor, "{DadosProdutos.VProd}", Align::Right)})),
      Banda(BandKind::Footer, "Adicionais", 34,
            {Caixa(0, 0, W(), 28), Texto(1, 0.5, W(-2), 3, kRotulo, "INFORMAÇÕES COMPLEMENTARES"),
             Memo(1, 3.5, W(-2), 24, kValor, "{InformacoesAdicionais.OBS}"),
             Texto(0, 29, W(), 3, kRotulo, "{Parametros.Sistema}{Parametros.Usuario}")}),
  };
  // The additional data print on the first page; the band keeps its place on the others.
  bandas[5].desenhaSe = [](const BandCtx& c) { return c.page == 1; };
  return bandas;
}

report::Document DesenharRetrato(const TFiscNFeDANFEFR& d, const report::Margins& margens, bool paisagem) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  report::BandReport r;
  r.margins = margens;
  if (paisagem) std::swap(r.pageWidth, r.pageHeight);
  r.rows = static_cast<int>(tb["DadosProdutos"].RowCount());
  return Montar(r, BandasRetrato(d), tb);
}

// ---- The simplified DANFE ----

// A small sheet with the issuer ("PageHeader1", its logo "ImgLogo"), the
// identification and key, the recipient, the items and the total.
report::Document DesenharSimplificado(const TFiscNFeDANFEFR& d, const report::Margins&) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const TObjetosDANFEFR obj = ObjetosDANFEFR(d);
  report::BandReport r;
  r.margins = {4, 4, 4, 4};
  r.pageWidth = 105;
  r.pageHeight = 148;
  r.rows = static_cast<int>(tb["DadosProdutos"].RowCount());
  const auto logo = obj.Visivel("ImgLogo") ? Logo(tb["Parametros"].Get("Imagem")) : nullptr;
  const double x = logo ? 18 : 0;
  std::vector<CampoTabela> emitente;
  if (logo) emitente.push_back(Livre([logo](BandPainter& b, BandCtx&) { b.Image({0, 0, 16, 16}, logo); }));
  emitente.push_back(Texto(x, 0, W(-x), 4, kValor, "{Emitente.XNome}"));
  emitente.push_back(Memo(x, 4, W(-x), 12, kRotulo, "{Emitente.DADOS_ENDERECO}"));
  std::vector<BandaTabela> bandas = {
      Objeto(obj, BandKind::Header, "PageHeader1", 18, std::move(emitente)),
      Banda(BandKind::Title, "Identificacao", 40,
            {Texto(0, 0, W(), 5, kTitulo, "DANFE SIMPLIFICADO", Align::Center),
             Rotulado(0, 5, Parte(1, 3), "NÚMERO", "{Identificacao.NNF}"),
             Rotulado(Parte(1, 3), 5, Parte(1, 3), "SÉRIE", "{Identificacao.Serie}"),
             Rotulado(Parte(2, 3), 5, Parte(1, 3), "EMISSÃO", "{Identificacao.DEmi}"),
             Barras(0, 13, W(), 10, "{Identificacao.Id}"),
             Rotulado(0, 24, W(), "{Parametros.ChaveAcesso_Descricao}", "{Identificacao.Chave}"),
             Rotulado(0, 32, W(), "{Parametros.Contingencia_Descricao}", "{Parametros.Contingencia_Valor}")}),
      Banda(BandKind::Title, "Destinatario", 15,
            {Rotulado(0, 0, W(), "DESTINATÁRIO", "{Destinatario.XNome}"),
             Rotulado(0, 7.5, Parte(1, 2), "CNPJ / CPF", "{Destinatario.CNPJCPF}"),
             Rotulado(Parte(1, 2), 7.5, Parte(1, 2), "MUNICÍPIO", "{Destinatario.XMun} - {Destinatario.UF}")}),
      PorLinha("DadosProdutos", Banda(BandKind::Detail, "Itens", 4,
            {Texto(0, 0.3, W(-42), 3.4, kRotulo, "{DadosProdutos.CProd} {DadosProdutos.XProd}"),
             Texto(W(-42), 0.3, 12, 3.4, kRotulo, "{DadosProdutos.Quantidade}", Align::Right),
             Texto(W(-29), 0.3, 13, 3.4, kRotulo, "{DadosProdutos.ValorUnitario}", Align::Right),
             Texto(W(-15), 0.3, 15, 3.4, kRotulo, "{DadosProdutos.VProd}", Align::Right)})),
      Banda(BandKind::Summary, "Total", 9,
            {Rotulado(0, 1, W(), "VALOR TOTAL DA NOTA", "{CalculoImposto.VNF|,0.00}")}),
  };
  return Montar(r, bandas, tb);
}

// ---- The NFC-e ----

// A roll with the issuer ("ReportTitle1", "ImgLogo"), the contingency
// heading and identification ("ChildContingenciaCabecalho",
// "ChildContingenciaIdentificacao"), the items, the totals and payments, the
// taxes line ("ValorTributos"), the consumer, the authorisation ("Memo25")
// and the QR code ("ImgQrCode").
report::Document DesenharNFCe(const TFiscNFeDANFEFR& d, const report::Margins&) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& de = tb["Destinatario"];
  const NamedTable& pg = tb["Pagamento"];
  const NamedTable& pr = tb["DadosProdutos"];
  const TObjetosDANFEFR obj = ObjetosDANFEFR(d);
  report::BandReport r;
  r.margins = {2, 2, 3, 3};
  r.pageWidth = 80;
  r.pageHeight = 100;
  r.unlimitedHeight = true;
  r.rows = static_cast<int>(pr.RowCount());
  const auto logo = obj.Visivel("ImgLogo") ? Logo(tb["Parametros"].Get("Imagem")) : nullptr;
  const double x = logo ? 15 : 0;
  std::vector<CampoTabela> emitente;
  if (logo) emitente.push_back(Livre([logo](BandPainter& b, BandCtx&) { b.Image({0, 0, 14, 14}, logo); }));
  emitente.push_back(Texto(x, 0, W(-x), 4, kValor, "{Emitente.XNome}", Align::Center));
  emitente.push_back(
      Memo(x, 4, W(-x), 11, kRotulo, "CNPJ: {Emitente.CNPJ}\n{Emitente.DADOS_ENDERECO}", Align::Center));
  const std::string qrCode = obj.qrCode;
  std::vector<BandaTabela> bandas = {
      Objeto(obj, BandKind::Title, "ReportTitle1", 16, std::move(emitente)),
      Objeto(obj, BandKind::Title, "ChildContingenciaCabecalho", 8,
             {Texto(0, 0, W(), 4, kValor, "EMITIDA EM CONTINGÊNCIA", Align::Center),
              Texto(0, 4, W(), 3, kRotulo, "Pendente de autorização", Align::Center)}),
      Banda(BandKind::Title, "Titulo", 8,
            {Memo(0, 0, W(), 8, kRotulo, "DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
                  Align::Center)}),
      PorLinha("DadosProdutos", Banda(BandKind::Detail, "Itens", 7,
            {Texto(0, 0, W(), 3.2, kRotulo, "{DadosProdutos.CProd} {DadosProdutos.XProd}"),
             Texto(0, 3.3, W(-20), 3.2, kRotulo,
                   "{DadosProdutos.Quantidade} {DadosProdutos.Unidade} x {DadosProdutos.ValorUnitario}"),
             Texto(W(-20), 3.3, 20, 3.2, kRotulo, "{DadosProdutos.VProd}", Align::Right)})),
      Banda(BandKind::Summary, "Totais", [&pg](BandCtx&) { return 12.0 + 4.0 * static_cast<double>(pg.RowCount()); },
            {Texto(0, 0, W(-25), 4, kRotulo, "QTD. TOTAL DE ITENS"),
             Livre([&pr](BandPainter& b, BandCtx&) {
               b.Text({b.Width() - 25, 0, 25, 4}, kRotulo, std::to_string(pr.RowCount()), Align::Right);
             }),
             Texto(0, 4, W(-25), 4, kValor, "VALOR TOTAL R$"),
             Texto(W(-25), 4, 25, 4, kValor, "{CalculoImposto.VNF|,0.00}", Align::Right),
             Texto(0, 8, W(-25), 4, kRotulo, "FORMA DE PAGAMENTO"),
             Texto(W(-25), 8, 25, 4, kRotulo, "VALOR PAGO R$", Align::Right),
             Livre([&pg](BandPainter& b, BandCtx&) {
               const double w = b.Width();
               for (size_t i = 0; i < pg.RowCount(); ++i) {
                 b.Text({0, 12 + 4.0 * static_cast<double>(i), w - 25, 4}, kRotulo, pg.Get("tPag", i));
                 b.Text({w - 25, 12 + 4.0 * static_cast<double>(i), 25, 4}, kRotulo, Moeda(pg.Number("vPag", i)),
                        Align::Right);
               }
             })}),
      Objeto(obj, BandKind::Summary, "ValorTributos", 7,
             {Memo(0, 0, W(), 7, kRotulo,
                   "Tributos Totais Incidentes (Lei Federal 12.741/2012): R$ {CalculoImposto.VTotTrib|,0.00}")}),
      Banda(BandKind::Summary, "Consulta", 12,
            {Memo(0, 0, W(), 5, kRotulo, "{Parametros.ConsultaAutenticidade}", Align::Center),
             Texto(0, 6, W(), 4, kRotulo, "{Identificacao.Chave}", Align::Center)}),
      Banda(BandKind::Summary, "Consumidor", 8, {Livre([&de](BandPainter& b, BandCtx&) {
              const std::string nome = de.Get("XNome");
              b.Memo({0, 0, b.Width(), 8}, kRotulo,
                     nome.empty() ? std::string("CONSUMIDOR NÃO IDENTIFICADO")
                                  : "CONSUMIDOR: " + de.Get("CNPJCPF") + " " + nome,
                     Align::Center);
            })}),
      Objeto(obj, BandKind::Summary, "ChildContingenciaIdentificacao", 4,
             {Texto(0, 0, W(), 4, kValor, "EMITIDA EM CONTINGÊNCIA", Align::Center)}),
      Banda(BandKind::Summary, "Identificacao", 5,
            {Texto(0, 0, W(), 4, kRotulo,
                   "NFC-e nº {Identificacao.NNF} Série {Identificacao.Serie} {Identificacao.DEmi}", Align::Center)}),
      Objeto(obj, BandKind::Summary, "Memo25", 5,
             {Texto(0, 0, W(), 4, kRotulo, "Protocolo de autorização: {Parametros.Contingencia_Valor}",
                    Align::Center)}),
      Banda(BandKind::Summary, "ImgQrCode", 36, {Livre([qrCode](BandPainter& b, BandCtx&) {
              b.Qr({(b.Width() - 34) / 2, 1, 34, 34}, qrCode);
            })}),
  };
  bandas.back().presente = !qrCode.empty();
  return Montar(r, bandas, tb);
}

// The layout of the note at hand: NFC-e, simplified, or the full DANFE in
// the orientation of the template.
report::Document DesenharNota(const TFiscNFeDANFEFR& d, const report::Margins& margens, bool paisagem) {
  if (const nfe::TNFe* n = d.Holder().FNFe) {
    if (LeiauteNFCe(*n)) return DesenharNFCe(d, margens);
    if (n->Ide.modelo == 55 && n->Ide.tpImp == dfe::tiSimplificado) return DesenharSimplificado(d, margens);
  }
  return DesenharRetrato(d, margens, paisagem);
}
report::Document DesenharDANFE(const TFiscNFeDANFEFR& d, const report::Margins& m) { return DesenharNota(d, m, false); }
report::Document DesenharDANFEPaisagem(const TFiscNFeDANFEFR& d, const report::Margins& m) {
  return DesenharNota(d, m, true);
}

// ---- The event and the voiding ----

report::Document DesenharEvento(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& ev = tb["Eventos"];
  const NamedTable& em = tb["Emitente"];
  const bool nota = d.Holder().PossuiNFe;
  // The texts the event carries, each under its caption, and the issuer of
  // the note when it was found.
  auto textos = [&ev, &em, nota](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    double y = 64;
    for (const auto& [rotulo, campo] : std::vector<std::pair<const char*, const char*>>{
             {"CONDIÇÕES DE USO", "xCondUso"}, {"CORREÇÃO", "xCorrecao"}, {"JUSTIFICATIVA", "xJust"}}) {
      if (ev.Get(campo).empty()) continue;
      b.Text({0, y, w, 3}, kRotulo, rotulo);
      y += 3 + b.Memo({0, y + 3, w, 30}, kValor, text::ReplaceAll(ev.Get(campo), "\r", "\n")) + 2;
    }
    if (nota) b.Text({0, y + 2, w, 4}, kValor, "EMITENTE: " + em.Get("XNome") + " - " + em.Get("CNPJ"));
  };
  report::BandReport r;
  r.margins = margens;
  MontarBandas(r,
               {Banda(BandKind::Title, "Evento", [](BandCtx&) { return 150.0; },
                      {Texto(0, 0, W(), 6, kTitulo, "{Eventos.DescricaoTipoEvento}", Align::Center),
                       Barras(Parte(1, 4), 8, Parte(1, 2), 12, "{Eventos.Barras}"),
                       Rotulado(0, 22, W(), "CHAVE DE ACESSO", "{Eventos.ChaveAcesso}"),
                       Rotulado(0, 30, Parte(1, 4), "MODELO", "{Eventos.Modelo}"),
                       Rotulado(Parte(1, 4), 30, Parte(1, 4), "SÉRIE", "{Eventos.Serie}"),
                       Rotulado(Parte(1, 2), 30, Parte(1, 4), "NÚMERO", "{Eventos.Numero}"),
                       Rotulado(Parte(3, 4), 30, Parte(1, 4), "MÊS / ANO", "{Eventos.MesAno}"),
                       Rotulado(0, 38, Parte(1, 2), "ÓRGÃO", "{Eventos.cOrgao}"),
                       Rotulado(Parte(1, 2), 38, Parte(1, 2), "AMBIENTE", "{Eventos.tpAmb}"),
                       Rotulado(0, 46, Parte(1, 3), "DATA E HORA DO EVENTO", "{Eventos.dhEvento}"),
                       Rotulado(Parte(1, 3), 46, Parte(1, 3), "EVENTO", "{Eventos.TipoEvento} - {Eventos.DescEvento}"),
                       Rotulado(Parte(2, 3), 46, Parte(1, 3), "SEQUÊNCIA", "{Eventos.nSeqEvento}"),
                       Rotulado(0, 54, Parte(1, 3), "STATUS", "{Eventos.cStat} - {Eventos.xMotivo}"),
                       Rotulado(Parte(1, 3), 54, Parte(1, 3), "PROTOCOLO", "{Eventos.nProt}"),
                       Rotulado(Parte(2, 3), 54, Parte(1, 3), "DATA E HORA DO REGISTRO", "{Eventos.dhRegEvento}"),
                       Livre(textos), Texto(0, 146, W(), 3, kRotulo, "{Parametros.Sistema}{Parametros.Usuario}")})},
               tb, kEstilo);
  return r.Build();
}

report::Document DesenharInutilizacao(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  report::BandReport r;
  r.margins = margens;
  MontarBandas(
      r,
      {Banda(BandKind::Title, "Inutilizacao", 70,
             {Texto(0, 0, W(), 6, kTitulo, "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-e", Align::Center),
              Rotulado(0, 8, Parte(1, 2), "ORGÃO", "{Inutilizacao.cUF}"),
              Rotulado(Parte(1, 2), 8, Parte(1, 2), "TIPO DE AMBIENTE", "{Inutilizacao.TpAmb}"),
              Rotulado(0, 16, Parte(1, 3), "ANO", "{Inutilizacao.Ano}"),
              Rotulado(Parte(1, 3), 16, Parte(1, 3), "MODELO", "{Inutilizacao.Modelo}"),
              Rotulado(Parte(2, 3), 16, Parte(1, 3), "SÉRIE", "{Inutilizacao.Serie}"),
              Rotulado(0, 24, Parte(1, 2), "NÚMERO", "{Inutilizacao.nNFIni} a {Inutilizacao.nNFFin}"),
              Rotulado(Parte(1, 2), 24, Parte(1, 2), "CNPJ", "{Inutilizacao.CNPJ}"),
              Rotulado(0, 32, Parte(1, 2), "PROTOCOLO", "{Inutilizacao.nProt}"),
              Rotulado(Parte(1, 2), 32, Parte(1, 2), "DATA E HORA DO REGISTRO", "{Inutilizacao.dhRecbto}"),
              Rotulado(0, 40, W(), "STATUS", "{Inutilizacao.cStat} - {Inutilizacao.xMotivo}"),
              Rotulado(0, 48, W(), "JUSTIFICATIVA", "{Inutilizacao.xJust}"),
              Texto(0, 58, W(), 3, kRotulo, "{Parametros.Sistema}{Parametros.Usuario}")})},
      d.Holder().Tabelas, kEstilo);
  return r.Build();
}

}  // namespace

const report::TemplateRegistry<TModeloNFe>& ModelosNFe() {
  static const report::TemplateRegistry<TModeloNFe> registro = [] {
    report::TemplateRegistry<TModeloNFe> r;
    const report::Margins m{6, 6, 6, 6};
    for (const char* nome : {"DANFeRetrato_Basic_2.fr3", "DANFeRetrato_RTC_2.fr3"})
      r.Register(nome, {TTipoModeloNFe::Danfe, m, &DesenharDANFE});
    for (const char* nome : {"DANFePaisagem_Basic.fr3", "DANFePaisagem_RTC_2.fr3"})
      r.Register(nome, {TTipoModeloNFe::Danfe, m, &DesenharDANFEPaisagem});
    r.Register("EVENTOS_1.fr3", {TTipoModeloNFe::Evento, m, &DesenharEvento});
    r.Register("INUTILIZACAO.fr3", {TTipoModeloNFe::Inutilizacao, m, &DesenharInutilizacao});
    return r;
  }();
  return registro;
}

}  // namespace quinvo::prints
