// The built-in layouts of the template DANFE printer: the full DANFE
// (portrait and landscape), the simplified DANFE, the NFC-e roll, the event
// and the voiding, each a table of bands and fields read by MontarBandas.
#include "prints/report_base/band_names.h"
#include "prints/templates/fisc_nfe_danfe_fr_leiautes.h"

#include <algorithm>
#include <cmath>

#include "platform/base/text.h"
#include "prints/report_base/band_fields.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

// A model 65 note takes the roll layout whatever its print type, and a model 55 note takes it only
// with tiSimplificadoTipo2. ObjetosDANFEFR and DesenharNota both ask this function, so the objects
// worked out for a note belong to the layout that draws it. A new case belongs here, not in one of
// the callers.
bool LeiauteNFCe(const nfe::TNFe& n) {
  return n.Ide.modelo == 65 || (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2);
}

// Decides, before drawing, which named template objects show and which QR code text is used. The
// keys set here are matched as plain strings by Objeto and by the Visivel calls in the layouts, so
// a name changed on one side only loses its link to the band.
TObjetosDANFEFR ObjetosDANFEFR(const TFiscNFeDANFEFR& d) {
  TObjetosDANFEFR o;
  const nfe::TNFe* n = d.Holder().FNFe;
  // With no note loaded the result stays as constructed: no visibility is set and the QR code text
  // is empty.
  if (!n) return o;
  const report::NamedTables& tb = d.Holder().Tabelas;
  // This tests only that a picture name was given. Whether the picture can be loaded is found out
  // later by Logo, so a visible "ImgLogo" may still end up with no image.
  const bool imagem = !tb["Parametros"].Get("Imagem").empty();
  if (LeiauteNFCe(*n)) {
    // The issuer's name and address are fields of this same band, so an empty "Imagem" parameter
    // takes them off the roll together with the logo.
    o.visivel["ReportTitle1"] = imagem;
    o.visivel["ImgLogo"] = imagem;
    o.qrCode = text::Trim(n->infNFeSupl.qrCode);
    // The code stored in the note wins. A URL is built only when that code is blank after trimming
    // and d.FiscNFe() is not null; otherwise the text stays empty and the QR band is left out.
    if (o.qrCode.empty() && d.FiscNFe()) o.qrCode = d.FiscNFe()->GetURLQRCode(*n);
    o.visivel["Memo25"] = !tb["Parametros"].Get("Contingencia_Valor").empty();
    // A total of zero hides the whole taxes band, so the line never prints with R$ 0,00.
    o.visivel["ValorTributos"] = tb["CalculoImposto"].Number("VTotTrib") > 0;
    // The heading near the top and the repeat further down the roll follow the same test, so they
    // show or hide together: any emission type other than teNormal turns both on.
    o.visivel["ChildContingenciaCabecalho"] = n->Ide.tpEmis != dfe::teNormal;
    o.visivel["ChildContingenciaIdentificacao"] = n->Ide.tpEmis != dfe::teNormal;
  } else if (n->Ide.modelo == 55 && n->Ide.tpImp == dfe::tiSimplificado) {
    o.visivel["PageHeader1"] = imagem;
    o.visivel["ImgLogo"] = imagem;
  } else if (n->Ide.modelo == 55 && (n->Ide.tpImp == dfe::tiRetrato || n->Ide.tpImp == dfe::tiPaisagem)) {
    // Here the note's own code is the only source. Unlike the roll, no URL is built when it is
    // blank.
    o.qrCode = text::Trim(n->infNFeSupl.qrCode);
  }
  return o;
}

namespace {

using report::NamedTable;
using bandas::Campo;
using bandas::Mm;
using bandas::Parte;

const Font kTitulo{"Arial", 11, true};
const Font kRotulo{"Arial", 5.5, true};
const Font kValor{"Arial", 7.5};
const Font kMarca{"Arial", 22, true};
// The captioned cells of the tables and the payment cells drawn by hand through DesenharRotulado
// share this style, which keeps them looking alike. It is built from the fonts above, and kEstilo
// is built from it, so the three must stay in this order: constants in one file are initialised
// from top to bottom.
const bandas::EstiloRotulado kRotulado{kRotulo, kValor, 0.15};
const bandas::Estilo kEstilo = bandas::EstiloDeRotulado(kRotulado);
// The same mask is written after the bar in templates such as {CalculoImposto.VNF|,0.00}. Change
// both together, or amounts drawn by code and amounts filled from templates will differ.
constexpr const char* kMascaraMoeda = ",0.00";

std::string Moeda(double v) { return FormatarComMascara(v, kMascaraMoeda); }

// A place or a size in these tables: millimetres, or a share of the band's width.
struct Pos {
  bandas::Medida m;
  // Both constructors are implicit on purpose: they let one row of a table mix 0, W(-12) and
  // Parte(1, 3) as arguments. Heights are not of this type; they are plain doubles in millimetres.
  Pos(double mm) : m(Mm(mm)) {}    // NOLINT: a plain number is millimetres
  Pos(bandas::Medida v) : m(v) {}  // NOLINT
};
// The band's width plus `mm` (W(-12): the width less 12 mm).
bandas::Medida W(double mm = 0) { return Parte(1, 1, mm); }

// The fields of the template layouts, their sources templates filled from the
// note's tables; `linhas` is the table a detail band prints the rows of.
struct Campos {
  // Held by reference, so the tables must outlive this object. The layouts pass the tables of
  // d.Holder(), not a copy of their own.
  const report::NamedTables& tb;
  // Left empty for fields that print once per band. The layouts set it to "DadosProdutos" in the
  // helper they call `it`, whose fields go into the "Itens" detail bands.
  std::string linhas = {};
  bandas::Origem Fonte(std::string modelo) const { return bandas::Molde(std::move(modelo), tb, linhas); }
  Campo Texto(Pos x, Pos y, Pos w, double h, const Font& f, std::string fonte, Align a = Align::Left) const {
    return bandas::Valor(x.m, y.m, w.m, Mm(h), f, Fonte(std::move(fonte)), a);
  }
  Campo Memo(Pos x, Pos y, Pos w, double h, const Font& f, std::string fonte, Align a = Align::Left) const {
    // A memo is built as a text and only its type is switched, so the two take the same arguments
    // in the same order and a field can change from one to the other without touching its numbers.
    Campo c = Texto(x, y, w, h, f, std::move(fonte), a);
    c.tipo = bandas::Tipo::Memo;
    return c;
  }
  // A framed 7 mm cell: the caption above the value.
  Campo Rotulado(Pos x, Pos y, Pos w, std::string rotulo, std::string valor) const {
    // The caption is passed empty and set on the next line as a template, because some captions
    // come from the tables too, such as {Parametros.ChaveAcesso_Descricao}. Fixed captions take
    // the same route. With cells 7 mm high, rows placed 8 mm apart, as at 33 and 41 in the full
    // DANFE, leave a gap of 1 mm.
    Campo c = bandas::Legendado(x.m, y.m, w.m, Mm(7), {}, Fonte(std::move(valor)), kValor);
    c.legendaDe = Fonte(std::move(rotulo));
    return c;
  }
  Campo Barras(Pos x, Pos y, Pos w, double h, std::string fonte) const {
    return bandas::Codigo128(x.m, y.m, w.m, Mm(h), Fonte(std::move(fonte)));
  }
};
Campo Caixa(Pos x, Pos y, Pos w, double h) { return bandas::Caixa(x.m, y.m, w.m, Mm(h)); }
Campo Fundo(Pos x, Pos y, Pos w, double h, report::Rgb cor) {
  Campo c = bandas::Novo(bandas::Tipo::Preenchido, x.m, y.m, w.m, Mm(h));
  c.cor = cor;
  return c;
}
Campo Livre(bandas::Desenho desenho) { return bandas::Regra(std::move(desenho)); }

bandas::Banda Banda(BandKind tipo, std::string nome, double altura, std::vector<Campo> campos) {
  bandas::Banda b;
  b.tipo = tipo, b.nome = std::move(nome), b.altura = altura, b.campos = std::move(campos);
  return b;
}
// A band whose height the page or row decides.
bandas::Banda Banda(BandKind tipo, std::string nome, std::function<double(BandCtx&)> altura,
                    std::vector<Campo> campos) {
  // The literal 0 selects the overload with a fixed height, since a conversion to double is
  // preferred over one to std::function, so this call does not recurse. The height itself then
  // comes from alturaDe.
  bandas::Banda b = Banda(tipo, std::move(nome), 0, std::move(campos));
  b.alturaDe = std::move(altura);
  return b;
}
// A band of a named template object: present while the object shows.
bandas::Banda Objeto(const TObjetosDANFEFR& obj, BandKind tipo, const std::string& nome, double altura,
                     std::vector<Campo> campos) {
  bandas::Banda b = Banda(tipo, nome, altura, std::move(campos));
  // Visibility is read once, while the list of bands is being built. Changing the objects
  // afterwards has no effect on the band.
  b.presente = obj.Visivel(nome);
  return b;
}

void Marca(report::BandReport& r, const std::string& texto) {
  // Blank text leaves the overlay unset, so an ordinary page gets no extra drawing step.
  if (text::Trim(texto).empty()) return;
  // The text and the margins are copied into the function because it runs later, for the pages.
  // The margins must therefore be set on the report before this call; a later change would not
  // move the watermark.
  r.overlay = [texto, m = r.margins](report::Page& page, report::BandCtx&) {
    BandPainter b(page, m.left, 120, page.width - m.left - m.right, 60);
    // The order of the two replacements matters. "A\r\nB" first loses its "\n" and then has "\r"
    // turned into "\n", which gives two lines. The other way round, both breaks would be removed
    // and "AB" would print. A "\n" without a "\r" is dropped and breaks no line.
    b.Memo({0, 0, b.Width(), 60}, kMarca, text::ReplaceAll(text::ReplaceAll(texto, "\n", ""), "\r", "\n"),
           Align::Center, 0x999999);
  };
}

// Reads the table into a report and lays it out, with the watermark of the
// "Mensagem0" parameter.
report::Document Montar(report::BandReport& r, std::vector<bandas::Banda> bandas, const report::NamedTables& tb) {
  // Bands and watermark both have to be on the report before Build makes the document from it. The
  // event and the voiding call MontarBandas themselves and so carry no watermark.
  bandas::MontarBandas(r, std::move(bandas), kEstilo);
  Marca(r, tb["Parametros"].Get("Mensagem0"));
  return r.Build();
}

// Gives null for a blank name, for a file that does not load and for an empty picture, so callers
// need to test only the pointer. The shared pointer is copied into the drawing function, which
// keeps the image alive for as long as the band exists.
std::shared_ptr<const QImage> Logo(const std::string& arquivo) {
  if (text::Trim(arquivo).empty()) return nullptr;
  auto img = std::make_shared<QImage>();
  if (!TDFeReportFortes::CarregarLogo(*img, arquivo) || img->isNull()) return nullptr;
  return img;
}

// ---- The full DANFE ----

std::vector<bandas::Banda> BandasRetrato(const TFiscNFeDANFEFR& d) {
  // The drawing functions below capture these names by reference and run in Montar, after this
  // function has returned. That works because they refer to tables of the holder behind `d`; a
  // table copied into a local variable would be gone by then.
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& pa = tb["Parametros"];
  const NamedTable& pg = tb["Pagamento"];
  const NamedTable& pr = tb["DadosProdutos"];
  const NamedTable& id = tb["Identificacao"];
  const Campos c{tb};
  const Campos it{tb, "DadosProdutos"};  // the item rows
  // The key bar code, and beside it the QR code of a model 55 note that
  // carries one ("ImgQrCode").
  auto barras = [&d, &pa, &id](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    // The parameter must be "S" and a note must be loaded; the second test also guards the pointer
    // used two lines further down.
    const bool qr = pa.Get("ExibeQrCodeNFe") == "S" && d.Holder().FNFe;
    // The bars give up 14 mm when the QR code is drawn. On a band 198 mm wide they run from 113 to
    // 183 and the 13 mm code starts at 185; without it they run on to 197.
    b.Code128({113, 1, w - 114 - (qr ? 14 : 0), 12}, id.Get("Id"));
    if (qr) b.Qr({w - 13, 0.5, 13, 13}, text::Trim(d.Holder().FNFe->infNFeSupl.qrCode));
  };
  // The list order is the order of the sheet, and it is also relied on by index: the additional
  // data band is reached as bandas[5] after the list. A band inserted before it must move that
  // index, or the first-page rule lands on another band.
  std::vector<bandas::Banda> bandas = {
      Banda(BandKind::Header, "Cabecalho", 52,
            {Caixa(0, 0, 80, 32), c.Texto(2, 2, 76, 5, kTitulo, "{Emitente.XNome}"),
             c.Memo(2, 8, 76, 22, kValor, "{Emitente.DADOS_ENDERECO}"), Caixa(81, 0, 30, 32),
             c.Texto(81, 2, 30, 5, kTitulo, "DANFE", Align::Center),
             c.Texto(82, 8, 28, 8, kRotulo, "DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA", Align::Center),
             c.Texto(82, 17, 28, 4, kValor, "Nº {Identificacao.NNF}", Align::Center),
             c.Texto(82, 21, 28, 4, kValor, "SÉRIE {Identificacao.Serie}", Align::Center),
             c.Texto(82, 25, 28, 4, kValor, "FOLHA {#pagina}/{#paginas}", Align::Center), Livre(barras),
             c.Rotulado(112, 14, W(-112), "{Parametros.ChaveAcesso_Descricao}", "{Identificacao.Chave}"),
             c.Memo(113, 22, W(-114), 9, kRotulo, "{Parametros.ConsultaAutenticidade}", Align::Center),
             c.Rotulado(0, 33, 111, "NATUREZA DA OPERAÇÃO", "{Identificacao.NatOp}"),
             c.Rotulado(112, 33, W(-112), "{Parametros.Contingencia_Descricao}", "{Parametros.Contingencia_Valor}"),
             c.Rotulado(0, 41, 60, "INSCRIÇÃO ESTADUAL", "{Emitente.IE}"),
             c.Rotulado(61, 41, 60, "INSC. ESTADUAL DO SUBST. TRIB.", "{Emitente.IEST}"),
             c.Rotulado(122, 41, W(-122), "CNPJ", "{Emitente.CNPJ}")}),
      Banda(BandKind::Title, "Destinatario", 34,
            {c.Texto(0, 0, W(), 3, kRotulo, "DESTINATÁRIO / REMETENTE"),
             c.Rotulado(0, 3, 120, "NOME / RAZÃO SOCIAL", "{Destinatario.XNome}"),
             c.Rotulado(121, 3, 45, "CNPJ / CPF", "{Destinatario.CNPJCPF}"),
             c.Rotulado(167, 3, W(-167), "DATA DA EMISSÃO", "{Identificacao.DEmi}"),
             c.Rotulado(0, 10, 120, "ENDEREÇO", "{Destinatario.XLgr}, {Destinatario.Nro}"),
             c.Rotulado(121, 10, 45, "BAIRRO / DISTRITO", "{Destinatario.XBairro}"),
             c.Rotulado(167, 10, W(-167), "DATA DA SAÍDA/ENTRADA", "{Identificacao.DSaiEnt}"),
             c.Rotulado(0, 17, 120, "MUNICÍPIO", "{Destinatario.XMun} - {Destinatario.UF}"),
             c.Rotulado(121, 17, 45, "INSCRIÇÃO ESTADUAL", "{Destinatario.IE}"),
             c.Rotulado(167, 17, W(-167), "HORA DA SAÍDA", "{Identificacao.HoraSaida}"),
             c.Rotulado(0, 25, 40, "VALOR TOTAL DA NOTA", "{CalculoImposto.VNF|,0.00}"),
             c.Rotulado(41, 25, 40, "BASE DE CÁLC. DO ICMS", "{CalculoImposto.VBC|,0.00}"),
             c.Rotulado(82, 25, 40, "VALOR DO ICMS", "{CalculoImposto.VICMS|,0.00}"),
             c.Rotulado(123, 25, W(-123), "MODALIDADE DO FRETE", "{Transportador.ModFrete}")}),
      Banda(BandKind::Title, "Pagamento",
            [&pg](BandCtx&) { return pg.Empty() ? 0.0 : 4.0 + 7.5 * static_cast<double>((pg.RowCount() + 3) / 4); },
            {c.Texto(0, 0, W(), 3, kRotulo, "PAGAMENTO"), Livre([&pg](BandPainter& b, BandCtx&) {
               // Four cells to a line, so the height above rounds the count up: 5 payments give (5
               // + 3) / 4 = 2 lines and 4 + 2 * 7.5 = 19 mm. An empty table gives height 0, which
               // closes the band up.
               const double cw = b.Width() / 4;
               for (size_t i = 0; i < pg.RowCount(); ++i)
                 bandas::DesenharRotulado(b, kRotulado, cw * static_cast<double>(i % 4),
                                          3.5 + 7.5 * static_cast<double>(i / 4), cw - 0.5, pg.Get("tPag", i), Moeda(pg.Number("vPag", i)));
             })}),
      Banda(BandKind::ColumnHeader, "TitulosItens", 5,
            {Fundo(0, 0, W(), 4.5, 0xE6E6E6), c.Texto(1, 0.8, 20, 3, kRotulo, "CÓDIGO"),
             c.Texto(22, 0.8, W(-110), 3, kRotulo, "DESCRIÇÃO DO PRODUTO / SERVIÇO"),
             c.Texto(W(-88), 0.8, 12, 3, kRotulo, "NCM"), c.Texto(W(-75), 0.8, 10, 3, kRotulo, "CST"),
             c.Texto(W(-64), 0.8, 10, 3, kRotulo, "UN"), c.Texto(W(-53), 0.8, 16, 3, kRotulo, "QUANT.", Align::Right),
             c.Texto(W(-36), 0.8, 16, 3, kRotulo, "V. UNIT.", Align::Right),
             c.Texto(W(-19), 0.8, 18, 3, kRotulo, "V. TOTAL", Align::Right)}),
      Banda(BandKind::Detail, "Itens",
            [&pr](BandCtx& c) {
              // Here `c` is the band context and hides the Campos of the same name outside; its
              // row picks the item being printed.
              const std::string t = pr.Get("DescricaoProduto", static_cast<size_t>(c.row));
              // Only the line breaks present in the text are counted. "a\nb\nc" has two of them,
              // so three lines of 3.4 mm plus 1 mm make a row of 11.2 mm.
              return 1.0 + 3.4 * static_cast<double>(std::count(t.begin(), t.end(), '\n') + 1);
            },
            {it.Texto(1, 0.5, 20, 3.4, kValor, "{DadosProdutos.CProd}"),
             it.Memo(22, 0.5, W(-110), 20, kValor, "{DadosProdutos.DescricaoProduto}"),
             it.Texto(W(-88), 0.5, 12, 3.4, kValor, "{DadosProdutos.NCM}"),
             it.Texto(W(-75), 0.5, 10, 3.4, kValor, "{DadosProdutos.ORIGEM}{DadosProdutos.CST}"),
             it.Texto(W(-64), 0.5, 10, 3.4, kValor, "{DadosProdutos.Unidade}"),
             it.Texto(W(-53), 0.5, 16, 3.4, kValor, "{DadosProdutos.Quantidade}", Align::Right),
             it.Texto(W(-36), 0.5, 16, 3.4, kValor, "{DadosProdutos.ValorUnitario}", Align::Right),
             it.Texto(W(-19), 0.5, 18, 3.4, kValor, "{DadosProdutos.VProd}", Align::Right)}),
      Banda(BandKind::Footer, "Adicionais", 34,
            {Caixa(0, 0, W(), 28), c.Texto(1, 0.5, W(-2), 3, kRotulo, "INFORMAÇÕES COMPLEMENTARES"),
             c.Memo(1, 3.5, W(-2), 24, kValor, "{InformacoesAdicionais.OBS}"),
             c.Texto(0, 29, W(), 3, kRotulo, "{Parametros.Sistema}{Parametros.Usuario}")}),
  };
  // The additional data print on the first page; the band keeps its place on the others.
  bandas[5].desenhaSe = [](const BandCtx& c) { return c.page == 1; };
  return bandas;
}

report::Document DesenharRetrato(const TFiscNFeDANFEFR& d, const report::Margins& margens, bool paisagem) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  report::BandReport r;
  r.margins = margens;
  // Landscape is the same set of bands on a turned page. Columns placed with W() keep their
  // distance from the right edge, and the description takes the extra room: it starts at 22 and is
  // the width less 110, so it ends exactly where the NCM column begins, at the width less 88.
  if (paisagem) std::swap(r.pageWidth, r.pageHeight);
  // The detail band prints once per row counted here, with the row number passed on to the fields
  // and to the height function.
  r.rows = static_cast<int>(tb["DadosProdutos"].RowCount());
  return Montar(r, BandasRetrato(d), tb);
}

// ---- The simplified DANFE ----

// A small sheet with the issuer ("PageHeader1", its logo "ImgLogo"), the
// identification and key, the recipient, the items and the total.
report::Document DesenharSimplificado(const TFiscNFeDANFEFR& d, const report::Margins&) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const Campos c{tb};
  const Campos it{tb, "DadosProdutos"};  // the item rows
  const TObjetosDANFEFR obj = ObjetosDANFEFR(d);
  report::BandReport r;
  // The margins handed in are ignored, as the unnamed parameter shows; this sheet has its own.
  r.margins = {4, 4, 4, 4};
  // With 4 mm on each side the bands are 97 mm wide. The item columns then fall at 55 to 67 for
  // the quantity, 68 to 81 for the unit price and 82 to 97 for the total, 1 mm apart.
  r.pageWidth = 105;
  r.pageHeight = 148;
  r.rows = static_cast<int>(tb["DadosProdutos"].RowCount());
  const auto logo = obj.Visivel("ImgLogo") ? Logo(tb["Parametros"].Get("Imagem")) : nullptr;
  // The logo is 16 mm wide and 2 mm are left beside it. When it was asked for but could not be
  // loaded, the issuer's text starts at 0 and takes the full width.
  const double x = logo ? 18 : 0;
  std::vector<Campo> emitente;
  if (logo) emitente.push_back(Livre([logo](BandPainter& b, BandCtx&) { b.Image({0, 0, 16, 16}, logo); }));
  emitente.push_back(c.Texto(x, 0, W(-x), 4, kValor, "{Emitente.XNome}"));
  emitente.push_back(c.Memo(x, 4, W(-x), 12, kRotulo, "{Emitente.DADOS_ENDERECO}"));
  std::vector<bandas::Banda> bandas = {
      Objeto(obj, BandKind::Header, "PageHeader1", 18, std::move(emitente)),
      Banda(BandKind::Title, "Identificacao", 40,
            {c.Texto(0, 0, W(), 5, kTitulo, "DANFE SIMPLIFICADO", Align::Center),
             c.Rotulado(0, 5, Parte(1, 3), "NÚMERO", "{Identificacao.NNF}"),
             c.Rotulado(Parte(1, 3), 5, Parte(1, 3), "SÉRIE", "{Identificacao.Serie}"),
             c.Rotulado(Parte(2, 3), 5, Parte(1, 3), "EMISSÃO", "{Identificacao.DEmi}"),
             c.Barras(0, 13, W(), 10, "{Identificacao.Id}"),
             c.Rotulado(0, 24, W(), "{Parametros.ChaveAcesso_Descricao}", "{Identificacao.Chave}"),
             c.Rotulado(0, 32, W(), "{Parametros.Contingencia_Descricao}", "{Parametros.Contingencia_Valor}")}),
      Banda(BandKind::Title, "Destinatario", 15,
            {c.Rotulado(0, 0, W(), "DESTINATÁRIO", "{Destinatario.XNome}"),
             c.Rotulado(0, 7.5, Parte(1, 2), "CNPJ / CPF", "{Destinatario.CNPJCPF}"),
             c.Rotulado(Parte(1, 2), 7.5, Parte(1, 2), "MUNICÍPIO", "{Destinatario.XMun} - {Destinatario.UF}")}),
      Banda(BandKind::Detail, "Itens", 4,
            {it.Texto(0, 0.3, W(-42), 3.4, kRotulo, "{DadosProdutos.CProd} {DadosProdutos.XProd}"),
             it.Texto(W(-42), 0.3, 12, 3.4, kRotulo, "{DadosProdutos.Quantidade}", Align::Right),
             it.Texto(W(-29), 0.3, 13, 3.4, kRotulo, "{DadosProdutos.ValorUnitario}", Align::Right),
             it.Texto(W(-15), 0.3, 15, 3.4, kRotulo, "{DadosProdutos.VProd}", Align::Right)}),
      Banda(BandKind::Summary, "Total", 9,
            {c.Rotulado(0, 1, W(), "VALOR TOTAL DA NOTA", "{CalculoImposto.VNF|,0.00}")}),
  };
  return Montar(r, std::move(bandas), tb);
}

// ---- The NFC-e ----

// A roll with the issuer ("ReportTitle1", "ImgLogo"), the contingency
// heading and identification ("ChildContingenciaCabecalho",
// "ChildContingenciaIdentificacao"), the items, the totals and payments, the
// taxes line ("ValorTributos"), the consumer, the authorisation ("Memo25")
// and the QR code ("ImgQrCode").
report::Document DesenharNFCe(const TFiscNFeDANFEFR& d, const report::Margins&) {
  const TFiscNFeDANFCEClass& nfce = d.DANFCE;
  // Dereferenced without a test, so this layout needs a loaded note. DesenharNota calls it only
  // after checking the pointer.
  const nfe::TNFe& nota = *d.Holder().FNFe;
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& de = tb["Destinatario"];
  const NamedTable& pg = tb["Pagamento"];
  const NamedTable& pr = tb["DadosProdutos"];
  const TObjetosDANFEFR obj = ObjetosDANFEFR(d);
  const Campos c{tb};
  const Campos it{tb, "DadosProdutos"};  // the item rows
  report::BandReport r;
  // The roll's width and final feed are pixels at 96 per inch; rolls come
  // in whole millimetres (302 pixels: the 80 mm roll, 218: the 58 mm one).
  r.margins = {2, report::px96(nfce.EspacoFinal), 3, 3};
  // Rounding brings the pixel widths back to the real paper: 302 pixels are 79.9 mm and become 80,
  // 218 are 57.7 mm and become 58.
  r.pageWidth = std::round(report::px96(nfce.LarguraBobina));
  r.pageHeight = 100;
  r.unlimitedHeight = true;
  // With item printing switched off the detail band gets no rows, while the table itself stays
  // full for the totals.
  r.rows = nfce.ImprimeItens ? static_cast<int>(pr.RowCount()) : 0;
  const auto logo = obj.Visivel("ImgLogo") ? Logo(tb["Parametros"].Get("Imagem")) : nullptr;
  const double x = logo ? 15 : 0;
  std::vector<Campo> emitente;
  if (logo) emitente.push_back(Livre([logo](BandPainter& b, BandCtx&) { b.Image({0, 0, 14, 14}, logo); }));
  emitente.push_back(c.Texto(x, 0, W(-x), 4, kValor, "{Emitente.XNome}", Align::Center));
  emitente.push_back(
      c.Memo(x, 4, W(-x), 11, kRotulo, "CNPJ: {Emitente.CNPJ}\n{Emitente.DADOS_ENDERECO}", Align::Center));
  const std::string qrCode = obj.qrCode;
  // Bands of the same kind print in list order, so this is the roll from top to bottom. The QR
  // code band must stay last, because its presence is set through bandas.back() after the list.
  std::vector<bandas::Banda> bandas = {
      Objeto(obj, BandKind::Title, "ReportTitle1", 16, std::move(emitente)),
      Objeto(obj, BandKind::Title, "ChildContingenciaCabecalho", 8,
             {c.Texto(0, 0, W(), 4, kValor, "EMITIDA EM CONTINGÊNCIA", Align::Center),
              c.Texto(0, 4, W(), 3, kRotulo, "Pendente de autorização", Align::Center)}),
      Banda(BandKind::Title, "Titulo", 8,
            {c.Memo(0, 0, W(), 8, kRotulo, "DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
                  Align::Center)}),
      nfce.ImprimeEmUmaLinha()
          ? Banda(BandKind::Detail, "Itens", 3.6,
                  {it.Texto(0, 0, W(-20), 3.2, kRotulo,
                            "{DadosProdutos.CProd} {DadosProdutos.XProd} {DadosProdutos.Quantidade} "
                            "{DadosProdutos.Unidade} x {DadosProdutos.ValorUnitario}"),
                   it.Texto(W(-20), 0, 20, 3.2, kRotulo, "{DadosProdutos.VProd}", Align::Right)})
          : Banda(BandKind::Detail, "Itens", 7,
                  {it.Texto(0, 0, W(), 3.2, kRotulo, "{DadosProdutos.CProd} {DadosProdutos.XProd}"),
                   it.Texto(0, 3.3, W(-20), 3.2, kRotulo,
                            "{DadosProdutos.Quantidade} {DadosProdutos.Unidade} x {DadosProdutos.ValorUnitario}"),
                   it.Texto(W(-20), 3.3, 20, 3.2, kRotulo, "{DadosProdutos.VProd}", Align::Right)}),
      Banda(BandKind::Summary, "Totais", [&pg](BandCtx&) { return 12.0 + 4.0 * static_cast<double>(pg.RowCount()); },
            {c.Texto(0, 0, W(-25), 4, kRotulo, "QTD. TOTAL DE ITENS"),
             Livre([&pr](BandPainter& b, BandCtx&) {
               // Counts the table and not the report's rows, so the number of items is right even
               // when the items themselves are not printed.
               b.Text({b.Width() - 25, 0, 25, 4}, kRotulo, std::to_string(pr.RowCount()), Align::Right);
             }),
             c.Texto(0, 4, W(-25), 4, kValor, "VALOR TOTAL R$"),
             c.Texto(W(-25), 4, 25, 4, kValor, "{CalculoImposto.VNF|,0.00}", Align::Right),
             c.Texto(0, 8, W(-25), 4, kRotulo, "FORMA DE PAGAMENTO"),
             c.Texto(W(-25), 8, 25, 4, kRotulo, "VALOR PAGO R$", Align::Right),
             Livre([&pg, &nfce, &nota](BandPainter& b, BandCtx&) {
               const double w = b.Width();
               // The first 12 mm hold the three lines above, and each row adds 4 mm, the same sum
               // as in the band's height: with 3 rows the last one starts at 20 and ends at 24.
               for (size_t i = 0; i < pg.RowCount(); ++i) {
                 // The note's payments as the settings describe them; the change row as loaded.
                 const bool pagamento = i < static_cast<size_t>(nota.pag.Count());
                 // This relies on the table holding the note's payments first, in the note's
                 // order. With two payments and a change row, rows 0 and 1 are described from the
                 // note and row 2 takes the table's text; the amounts come from the table in each
                 // case. The trimmed view is copied into a string within the same expression, so
                 // it does not outlive the text it points into.
                 const std::string forma =
                     pagamento ? std::string(text::TrimRightView(
                                     nfce.ManterDescricaoPagamentos(nota.pag[static_cast<int>(i)])))
                               : pg.Get("tPag", i);
                 b.Text({0, 12 + 4.0 * static_cast<double>(i), w - 25, 4}, kRotulo, forma);
                 b.Text({w - 25, 12 + 4.0 * static_cast<double>(i), 25, 4}, kRotulo, Moeda(pg.Number("vPag", i)),
                        Align::Right);
               }
             })}),
      Objeto(obj, BandKind::Summary, "ValorTributos", 7,
             {c.Memo(0, 0, W(), 7, kRotulo,
                   "Tributos Totais Incidentes (Lei Federal 12.741/2012): R$ {CalculoImposto.VTotTrib|,0.00}")}),
      Banda(BandKind::Summary, "Consulta", 12,
            {c.Memo(0, 0, W(), 5, kRotulo, "{Parametros.ConsultaAutenticidade}", Align::Center),
             c.Texto(0, 6, W(), 4, kRotulo, "{Identificacao.Chave}", Align::Center)}),
      Banda(BandKind::Summary, "Consumidor", 8, {Livre([&de](BandPainter& b, BandCtx&) {
              // The name alone decides: when it is empty the band says the consumer is not
              // identified, and the document number is printed only in front of a name.
              const std::string nome = de.Get("XNome");
              b.Memo({0, 0, b.Width(), 8}, kRotulo,
                     nome.empty() ? std::string("CONSUMIDOR NÃO IDENTIFICADO")
                                  : "CONSUMIDOR: " + de.Get("CNPJCPF") + " " + nome,
                     Align::Center);
            })}),
      Objeto(obj, BandKind::Summary, "ChildContingenciaIdentificacao", 4,
             {c.Texto(0, 0, W(), 4, kValor, "EMITIDA EM CONTINGÊNCIA", Align::Center)}),
      Banda(BandKind::Summary, "Identificacao", 5,
            {c.Texto(0, 0, W(), 4, kRotulo,
                   "NFC-e nº {Identificacao.NNF} Série {Identificacao.Serie} {Identificacao.DEmi}", Align::Center)}),
      Objeto(obj, BandKind::Summary, "Memo25", 5,
             {c.Texto(0, 0, W(), 4, kRotulo, "Protocolo de autorização: {Parametros.Contingencia_Valor}",
                    Align::Center)}),
      Banda(BandKind::Summary, "ImgQrCode", 36, {Livre([qrCode](BandPainter& b, BandCtx&) {
              // Centres the 34 mm code. On the 80 mm roll the band is 74 mm wide, so it starts at
              // 20; on the 58 mm roll the band is 52 mm and it starts at 9.
              b.Qr({(b.Width() - 34) / 2, 1, 34, 34}, qrCode);
            })}),
  };
  // ObjetosDANFEFR sets no visibility for "ImgQrCode"; the code text itself decides, and without
  // one the 36 mm are not used.
  bandas.back().presente = !qrCode.empty();
  return Montar(r, std::move(bandas), tb);
}

// The layout of the note at hand: NFC-e, simplified, or the full DANFE in
// the orientation of the template.
report::Document DesenharNota(const TFiscNFeDANFEFR& d, const report::Margins& margens, bool paisagem) {
  // The note outranks the template: a roll or simplified note registered under any DANFE template
  // name gets its own layout and ignores the orientation. Without a note the full DANFE is drawn
  // from the tables alone. For the full DANFE the orientation comes from the template, so a note
  // marked tiPaisagem still prints upright under a portrait template.
  if (const nfe::TNFe* n = d.Holder().FNFe) {
    if (LeiauteNFCe(*n)) return DesenharNFCe(d, margens);
    if (n->Ide.modelo == 55 && n->Ide.tpImp == dfe::tiSimplificado) return DesenharSimplificado(d, margens);
  }
  return DesenharRetrato(d, margens, paisagem);
}
// The registry stores functions that take only the printer and the margins, so each orientation
// needs its own small wrapper.
report::Document DesenharDANFE(const TFiscNFeDANFEFR& d, const report::Margins& m) { return DesenharNota(d, m, false); }
report::Document DesenharDANFEPaisagem(const TFiscNFeDANFEFR& d, const report::Margins& m) {
  return DesenharNota(d, m, true);
}

// ---- The event and the voiding ----

report::Document DesenharEvento(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& ev = tb["Eventos"];
  const NamedTable& em = tb["Emitente"];
  // Tells whether the event's note was found; the issuer line depends on it, since an event can be
  // printed by itself.
  const bool nota = d.Holder().PossuiNFe;
  const Campos c{tb};
  // The texts the event carries, each under its caption, and the issuer of
  // the note when it was found.
  auto textos = [&ev, &em, nota](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    // The last row of captioned cells starts at 54 and is 7 mm high, so it ends at 61 and the free
    // texts begin 3 mm below.
    double y = 64;
    for (const auto& [rotulo, campo] : std::vector<std::pair<const char*, const char*>>{
             {"CONDIÇÕES DE USO", "xCondUso"}, {"CORREÇÃO", "xCorrecao"}, {"JUSTIFICATIVA", "xJust"}}) {
      // An empty text is skipped before `y` moves, so it leaves no gap and the next one takes its
      // place.
      if (ev.Get(campo).empty()) continue;
      b.Text({0, y, w, 3}, kRotulo, rotulo);
      // Memo returns the height it used, which lets the next text follow directly: with 10 mm of
      // text, y goes from 64 to 64 + 3 + 10 + 2 = 79. The box is placed with the old `y`, as the
      // right side is evaluated before the addition is stored.
      y += 3 + b.Memo({0, y + 3, w, 30}, kValor, text::ReplaceAll(ev.Get(campo), "\r", "\n")) + 2;
    }
    // Printed wherever the texts ended, so its place on the page varies with their length.
    if (nota) b.Text({0, y + 2, w, 4}, kValor, "EMITENTE: " + em.Get("XNome") + " - " + em.Get("CNPJ"));
  };
  report::BandReport r;
  r.margins = margens;
  bandas::MontarBandas(r,
               {Banda(BandKind::Title, "Evento", [](BandCtx&) { return 150.0; },
                      {c.Texto(0, 0, W(), 6, kTitulo, "{Eventos.DescricaoTipoEvento}", Align::Center),
                       c.Barras(Parte(1, 4), 8, Parte(1, 2), 12, "{Eventos.Barras}"),
                       c.Rotulado(0, 22, W(), "CHAVE DE ACESSO", "{Eventos.ChaveAcesso}"),
                       c.Rotulado(0, 30, Parte(1, 4), "MODELO", "{Eventos.Modelo}"),
                       c.Rotulado(Parte(1, 4), 30, Parte(1, 4), "SÉRIE", "{Eventos.Serie}"),
                       c.Rotulado(Parte(1, 2), 30, Parte(1, 4), "NÚMERO", "{Eventos.Numero}"),
                       c.Rotulado(Parte(3, 4), 30, Parte(1, 4), "MÊS / ANO", "{Eventos.MesAno}"),
                       c.Rotulado(0, 38, Parte(1, 2), "ÓRGÃO", "{Eventos.cOrgao}"),
                       c.Rotulado(Parte(1, 2), 38, Parte(1, 2), "AMBIENTE", "{Eventos.tpAmb}"),
                       c.Rotulado(0, 46, Parte(1, 3), "DATA E HORA DO EVENTO", "{Eventos.dhEvento}"),
                       c.Rotulado(Parte(1, 3), 46, Parte(1, 3), "EVENTO", "{Eventos.TipoEvento} - {Eventos.DescEvento}"),
                       c.Rotulado(Parte(2, 3), 46, Parte(1, 3), "SEQUÊNCIA", "{Eventos.nSeqEvento}"),
                       c.Rotulado(0, 54, Parte(1, 3), "STATUS", "{Eventos.cStat} - {Eventos.xMotivo}"),
                       c.Rotulado(Parte(1, 3), 54, Parte(1, 3), "PROTOCOLO", "{Eventos.nProt}"),
                       c.Rotulado(Parte(2, 3), 54, Parte(1, 3), "DATA E HORA DO REGISTRO", "{Eventos.dhRegEvento}"),
                       Livre(textos), c.Texto(0, 146, W(), 3, kRotulo, "{Parametros.Sistema}{Parametros.Usuario}")})},
               kEstilo);
  return r.Build();
}

report::Document DesenharInutilizacao(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  // Everything on this page comes from the tables, so it needs neither a loaded note nor item
  // rows.
  const Campos c{d.Holder().Tabelas};
  report::BandReport r;
  r.margins = margens;
  // One title band of fixed height makes the whole page; no detail band exists, so the row count
  // is left alone.
  bandas::MontarBandas(
      r,
      {Banda(BandKind::Title, "Inutilizacao", 70,
             {c.Texto(0, 0, W(), 6, kTitulo, "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-e", Align::Center),
              c.Rotulado(0, 8, Parte(1, 2), "ORGÃO", "{Inutilizacao.cUF}"),
              c.Rotulado(Parte(1, 2), 8, Parte(1, 2), "TIPO DE AMBIENTE", "{Inutilizacao.TpAmb}"),
              c.Rotulado(0, 16, Parte(1, 3), "ANO", "{Inutilizacao.Ano}"),
              c.Rotulado(Parte(1, 3), 16, Parte(1, 3), "MODELO", "{Inutilizacao.Modelo}"),
              c.Rotulado(Parte(2, 3), 16, Parte(1, 3), "SÉRIE", "{Inutilizacao.Serie}"),
              c.Rotulado(0, 24, Parte(1, 2), "NÚMERO", "{Inutilizacao.nNFIni} a {Inutilizacao.nNFFin}"),
              c.Rotulado(Parte(1, 2), 24, Parte(1, 2), "CNPJ", "{Inutilizacao.CNPJ}"),
              c.Rotulado(0, 32, Parte(1, 2), "PROTOCOLO", "{Inutilizacao.nProt}"),
              c.Rotulado(Parte(1, 2), 32, Parte(1, 2), "DATA E HORA DO REGISTRO", "{Inutilizacao.dhRecbto}"),
              c.Rotulado(0, 40, W(), "STATUS", "{Inutilizacao.cStat} - {Inutilizacao.xMotivo}"),
              c.Rotulado(0, 48, W(), "JUSTIFICATIVA", "{Inutilizacao.xJust}"),
              c.Texto(0, 58, W(), 3, kRotulo, "{Parametros.Sistema}{Parametros.Usuario}")})},
      kEstilo);
  return r.Build();
}

}  // namespace

const report::TemplateRegistry<TModeloNFe>& ModelosNFe() {
  // Built by the lambda on the first call and kept for the life of the program; later calls return
  // the same object. The language guarantees that this happens once even if threads race to make
  // the first call.
  static const report::TemplateRegistry<TModeloNFe> registro = [] {
    report::TemplateRegistry<TModeloNFe> r;
    // Used by the full DANFE, the event and the voiding. The simplified sheet and the roll set
    // their own margins in place of these.
    const report::Margins m{6, 6, 6, 6};
    // Both names lead to the same drawing function, so a layout change shows up under each of
    // them. Names are the lookup keys and have to match the template file names exactly as
    // configured.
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
