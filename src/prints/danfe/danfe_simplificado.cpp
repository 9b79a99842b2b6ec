/*
 * Builds two reduced printouts of an NF-e: a 90-wide roll and a 110 by 160 page, both allowed to
 * grow with their content. Each Montar calls Iniciar first, which settles the texts in D, the page
 * and the logo, and returns the usable width W in design units. Montar then measures texts with
 * Linhas, fixes band heights from the results and adds bands whose lambdas draw later, before
 * handing over to Build. Measuring and drawing have to agree on font, width and offsets, or text
 * runs out of its band. The lambdas read D, the logo and parts of the invoice when they run, so
 * those must still be alive and unchanged by then.
 */
#include "prints/danfe/danfe_simplificado.h"

#include <algorithm>
#include <cctype>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/validators/formatters.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

// The layouts give character heights in pixels.
Font Times(double px, bool bold = false) { return Font{"Times New Roman", px * 0.75, bold}; }
// Height in design units that t takes when wrapped to w: the line count times the line height,
// divided by U(1) to leave page units. An empty text takes 0, so callers that want a minimum
// height apply std::max themselves.
double Linhas(const std::string& t, const Font& f, double w) {
  return t.empty() ? 0 : TextEngine::Wrap(t, f, U(w)).size() * TextEngine::LineHeight(f) / U(1);
}

// Nine digits grouped by the machine's thousands separator, or the plain number.
std::string Numero(const TFiscNFeDANFeRL& d, int nNF) {
  return d.FormatarNumeroDocumento ? NumeroDocumentoMaquina(nNF) : std::to_string(nNF);
}

// Street, number (unless "0"), complement, district, city / state.
template <class Endereco>
std::string Endereco1(const Endereco& e) {
  std::string s = e.xLgr;
  if (e.nro != "0") s += ", " + e.nro;
  if (!e.xCpl.empty()) s += ", " + e.xCpl;
  if (!e.xBairro.empty()) s += ", " + e.xBairro;
  return s + ", " + e.xMun + "/ " + e.UF;
}

// std::all_of is true for an empty range, hence the separate test: an empty key must not count as
// numeric. The unsigned char parameter matters because std::isdigit is undefined for negative char
// values, which accented bytes can be.
bool SoDigitos(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRL(ADANFe, ANFe, APDF) {}

std::string TfrlDANFeRLSimplificado::Titulo(const TFiscNFeDANFeRL& d, const nfe::TNFe& n) {
  return "NF-e: " + Numero(d, n.Ide.nNF);
}

// Settles the texts both forms share, without drawing. The local D hides the member that Iniciar
// fills with the result. Fields that no rule below sets stay empty, and the drawing code copes
// with that.
TDadosSimplificado TfrlDANFeRLSimplificado::Preparar(TFiscNFeDANFeRL& d, const nfe::TNFe& n) {
  TDadosSimplificado D;
  const auto& ide = n.Ide;
  const int cStat = n.procNFe.cStat;
  // Key: one barcode of an all-digit key, else the two halves.
  D.chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  if (SoDigitos(D.chave)) {
    D.barras1 = D.chave;
  } else if (!D.chave.empty()) {
    // A key with other characters is cut at 22: a key of 44 gives two barcodes of 22 characters
    // each. The size test is needed because substr throws when its start lies past the end, as it
    // would for a key of 10. An empty key leaves both halves empty and BandaChave draws no
    // barcode.
    D.barras1 = D.chave.substr(0, 22);
    D.barras2 = D.chave.size() > 22 ? D.chave.substr(22, 22) : "";
  }
  D.chaveFormatada = dfe::FormatarChaveAcesso(n.infNFe.ID);
  // The caption depends on the status only for these two emission types. For others, or for a
  // status not listed, it stays empty while the protocol line below is still filled.
  if (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN) {
    if (cStat == 100 || cStat == 120) D.descricaoProtocolo = "Protocolo de Autorização";
    else if (cStat == 101 || cStat == 151 || cStat == 155) D.descricaoProtocolo = "Protocolo de Homologação de Cancelamento";
    else if (cStat == 110) D.descricaoProtocolo = "Protocolo de Denegação de Uso";
  }
  // A protocol given in the settings replaces the whole line; otherwise number and receipt time
  // come from the invoice's own protocol.
  D.protocolo = !d.Protocolo.empty() ? d.Protocolo
                                      : n.procNFe.nProt + " " + TextoDataHora(n.procNFe.dhRecbto);
  // Issuer and general data.
  D.emitente = d.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant) + "\r\n" + Endereco1(n.Emit.EnderEmit) +
               "\r\nCNPJ: " + dfe::FiscValidador::FormatarCNPJouCPF(n.Emit.CNPJCPF) + " IE: " + n.Emit.IE;
  if (ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA) D.tipoEmissao = "CONTINGENCIA FS-DA";
  D.entradaSaida = dfe::TipoNFeToStr(ide.tpNF);
  D.numero = "Número: " + Numero(d, ide.nNF) + " - Série: " + FormatarComMascara(ide.serie, "000");
  D.emissao = "Emissão: " + TextoDataHora(ide.dEmi);
  // Recipient; a later rule overrides an earlier one.
  D.destinatario = n.Dest.xNome + "\r\n" + Endereco1(n.Dest.EnderDest) + "\r\nCPF/CNPJ: " +
                   dfe::FiscValidador::FormatarCNPJouCPF(n.Dest.CNPJCPF) + " IE: " + n.Dest.IE;
  // From here to the end each rule may overwrite D.mensagem, so the order is the priority: test
  // environment, then status, then contingency. A test invoice with status 110 reads as denied,
  // while with status 100 it keeps the test message.
  if (ide.tpAmb == dfe::taHomologacao) D.mensagem = "HOMOLOGAÇÂO - SEM VALOR FISCAL";
  if (cStat > 0) {
    static const int kConhecidos[] = {100, 101, 110, 120, 151, 155};
    // Cancellation wins over the other statuses, whether it comes from the setting or from the
    // status. Of the known codes only 100 and 120 reach the last test, where they leave the
    // message as it was; an unlisted code prints the reason text that came with it.
    if (d.Cancelada || cStat == 101 || cStat == 151 || cStat == 155) D.mensagem = "NF-e CANCELADA";
    else if (cStat == 110) D.mensagem = "NF-e DENEGADA";
    else if (std::find(std::begin(kConhecidos), std::end(kConhecidos), cStat) == std::end(kConhecidos))
      D.mensagem = n.procNFe.xMotivo;
  }
  if (ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA)
    D.mensagem = "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos";
  return D;
}

namespace {

// The key band both forms print: title, key, one or two barcodes, protocol.
double BandaChave(BandPainter* b, const TDadosSimplificado& D, double W, double barraW, double topo,
                  const std::string& titulo, bool faixaPreta) {
  // Runs in two modes: with b null it only adds up heights, with a painter it draws at the same
  // positions. Every step of y must therefore stay outside the tests on b. With a title, topo 0
  // and one barcode, y goes 2, 22, 38, 76, 78, 96 and the result is 114; a second barcode makes it
  // 152.
  double y = 2;
  if (!titulo.empty()) {
    if (b && faixaPreta) {
      b->Fill(R(0, y, W, 20), report::kBlack);
      b->Text(R(0, y, W, 20), Times(16, true), titulo, Align::Center, VAlign::Middle, report::kWhite);
    } else if (b) {
      b->Text(R(0, y, W, 18), Times(13, true), titulo, Align::Center);
    }
    y += 20;
  }
  // topo is a minimum start for the key, for a caller that has drawn its own captions above; it
  // has no effect once y is already lower on the page.
  y = std::max(y, topo);
  if (b) b->Text(R(0, y, W, 14), Times(faixaPreta ? 13 : 9), D.chaveFormatada, Align::Center);
  y += 16;
  for (const std::string* barras : {&D.barras1, &D.barras2}) {
    if (barras->empty()) continue;
    if (b) b->Code128(R((W - barraW) / 2, y, barraW, 36), *barras);
    y += 38;
  }
  y += 2;  // the protocol's caption 4 below the last barcode
  if (b) b->Text(R(0, y, W, 16), Times(13), D.descricaoProtocolo, Align::Center);
  y += 16 + 2;
  if (b) b->Text(R(0, y, W, 16), Times(13), D.protocolo, Align::Center);
  return y + 18;
}

}  // namespace

// Must run before anything reads D, FLogo or the page width. FLogo is assigned only if the picture
// loads, so testing the pointer is enough later on. The width is rounded down, 309.9 units giving
// 309, which keeps boxes placed from the right edge inside the content area.
double TfrlDANFeRLSimplificado::Iniciar(double largura, double altura) {
  D = Preparar(fpDANFe, fpNFe);
  FReport.info.title = Titulo(fpDANFe, fpNFe);
  FReport.pageWidth = largura;
  FReport.pageHeight = altura;
  FReport.unlimitedHeight = true;
  auto logo = std::make_shared<QImage>();
  if (TDFeReportFortes::CarregarLogo(*logo, fpDANFe.Logo)) FLogo = logo;
  return std::floor(FReport.ContentWidth() / U(1));
}

namespace {

// The invoice and duplicates bands (none on the label variant).
void BandasCobranca(report::BandReport& r, const TFiscNFeDANFeRL& d, const nfe::TNFe& n, double W, const Font& f11,
                    bool etiqueta) {
  const auto& fat = n.Cobr.Fat;
  const bool v = d.ExibeCampoFatura && !etiqueta;
  bool mostraFatura = v;
  std::string pagamento = "Fatura";
  // From version 4.0 the band needs an invoice number. Earlier versions caption it by payment
  // indicator and print it even without a number, except for ipOutras.
  if (n.infNFe.Versao >= 4.0) {
    mostraFatura = v && !fat.nFat.empty();
  } else {
    using IP = nfe::TIndicadorPagamento;
    pagamento = n.Ide.indPag == IP::ipVista ? "PAGAMENTO A VISTA" : n.Ide.indPag == IP::ipPrazo ? "PAGAMENTO A PRAZO" : "OUTROS";
    if (n.Ide.indPag == IP::ipOutras) mostraFatura = v && !fat.nFat.empty();
  }
  if (mostraFatura) {
    const Font fa{"Arial", 6.75};
    // fat is captured by reference, so the drawing reads the invoice itself; the caption and the
    // font are copies.
    r.Add(BandKind::Summary, "rlbFaturaReal", U(46), [=, &fat](BandPainter& b, BandCtx&) {
      b.Text(R(0, 2, W, 14), f11, "FATURA", Align::Center);
      const bool com = !fat.nFat.empty();
      const double passo = W / 5;
      const char* legendas[] = {"PAGAMENTO", "NÚMERO", "Valor", "Desconto", "Valor Liquido"};
      std::string valores[] = {pagamento, fat.nFat, TextoMoeda(fat.vOrig), TextoMoeda(fat.vDesc), TextoMoeda(fat.vLiq)};
      for (int i = 0; i < 5; ++i) {
        // Without an invoice number only the payment column is printed, as the amounts would have
        // nothing to refer to.
        if (!com && i > 0) continue;
        b.Text(R(passo * i, 17, passo - 2, 12), fa, legendas[i]);
        b.Text(R(passo * i, 29, passo - 2, 12), fa, valores[i]);
      }
      b.HLine(0, U(44), U(W), 0.25);
    });
  }
  const int dups = n.Cobr.Dup.Count();
  if (dups > 0 && !etiqueta && d.ExibeCampoDuplicata) {
    // Duplicates after the fifteenth are not printed. Row i starts at 26 + 13 * i, so one row ends
    // at 39, where 28 per row would be too short; from two rows on, 56 against 52, the 28 per row
    // decides.
    const int k = std::min(dups, 15);
    const Font fa{"Arial", 6.75};
    // 28 per row; a single row still needs its 26 of captions above it.
    r.Add(BandKind::Summary, "rlbFatura", U(std::max(28.0 * k, 26 + 13.0 * k)), [=, &n](BandPainter& b, BandCtx&) {
      b.Text(R(0, 2, W, 12), fa, "DUPLICATAS", Align::Center);
      b.Text(R(2, 14, 100, 12), fa, "Nº DUPLICATA");
      b.Text(R(110, 14, 80, 12), fa, "VENC.");
      b.Text(R(W - 92, 14, 90, 12), fa, "VALOR", Align::Right);
      for (int i = 0; i < k; ++i) {
        const auto& dup = n.Cobr.Dup.Items(i);
        b.Text(R(2, 26 + 13.0 * i, 100, 12), fa, dup.nDup);
        b.Text(R(110, 26 + 13.0 * i, 80, 12), fa, TextoData(dup.dVenc));
        b.Text(R(W - 92, 26 + 13.0 * i, 90, 12), fa, TextoMoeda(dup.vDup), Align::Right);
      }
    });
  }
}

}  // namespace

// The roll form. With d.Etiqueta set it becomes a label: items, invoice, duplicates, taxes and the
// closing footer are left out, and the totals shrink to the invoice amount.
report::Document TfrlDANFeRLSimplificado::Montar() {
  auto& r = FReport;
  auto& d = fpDANFe;
  const nfe::TNFe& n = fpNFe;
  // Comes first because the heights below are measured from D and W.
  const double W = Iniciar(90, 1);  // as long as the content
  const bool etiqueta = d.Etiqueta;
  const Font f9 = Times(9), f11 = Times(11), f13 = Times(13), f13b = Times(13, true);
  auto linhaAcima = [W](BandPainter& b) { b.HLine(0, 0, U(W), 0.25); };

  // Key.
  const std::string titulo = etiqueta ? "DANFE Simplificado - Etiqueta" : "DANFE Simplificado da NF-e";
  // Measured with the title and topo 0, drawn below without a title and with topo 38. The extra 16
  // is the second caption line: with one barcode the measure is 114 + 16 = 130, which is where
  // drawing from 38 ends as well. Change one side and the other has to follow.
  const double hChave = BandaChave(nullptr, D, W, 165, 0, titulo, false) + 16;
  r.Add(BandKind::Title, "rlb01_Chave", U(hChave), [=, this](BandPainter& b, BandCtx&) {
    b.Text(R(0, 2, W, 18), f13b, titulo, Align::Center);
    b.Text(R(0, 20, W, 16), f13b, "CHAVE DE ACESSO", Align::Center);
    BandaChave(&b, D, W, 165, 38, "", false);
  });

  // Issuer: logo over the memo, or the memo alone. The design logo is
  // stretched over its box; the expanded one takes the place and the mode of
  // the expanded-logo settings.
  const bool expandir = d.ExpandeLogoMarca && FLogo;
  bool proporcao = false, natural = false;
  RectMm lr = R(89, 1, 88, 65);
  if (d.ExpandeLogoMarca)
    lr = TDFeReportFortes::AjustarLogo(d.ExpandeLogoMarcaConfig(), R(2, 13, 284, 108), proporcao, natural);
  // Without a picture the memo takes the logo's top.
  const double memoTopo = expandir ? (lr.y + lr.h) / U(1) + 3 : FLogo ? 69 : lr.y / U(1);
  // 80 and 188 are minimum heights; a long issuer text pushes the band past them.
  const double hEmit = std::max(FLogo ? (expandir ? 188.0 : 80.0) : 80.0, memoTopo + Linhas(D.emitente, f11, 255) + 4);
  r.Add(BandKind::Title, "RLb02_Emitente", U(hEmit), [=, this](BandPainter& b, BandCtx&) {
    linhaAcima(b);
    if (FLogo) b.Image(lr, FLogo, proporcao, true, natural);
    b.Memo(R(2, memoTopo, 255, 76), f11, D.emitente);
  });

  // General data and recipient.
  r.Add(BandKind::Title, "RLb03_DadosGerais", U(86), [=, this](BandPainter& b, BandCtx&) {
    linhaAcima(b);
    b.Text(R(0, 2, W, 22), Times(16), D.tipoEmissao, Align::Center);
    b.Text(R(40, 28, 150, 12), f9, "0 - ENTRADA / 1 - SAÍDA");
    b.Box(R(196, 24, 22, 22), 0.25);
    b.Text(R(196, 24, 22, 22), Times(11, true), D.entradaSaida, Align::Center, VAlign::Middle);
    b.Text(R(0, 50, 256, 16), f13, D.numero, Align::Center);
    b.Text(R(0, 67, 256, 16), f13, D.emissao, Align::Center);
  });
  // The status line grows with its text and the memo follows it.
  const double hMsg = std::max(26.0, Linhas(D.mensagem, f13, W));
  const double hDest = 20 + hMsg + 2 + Linhas(D.destinatario, f11, 255) + 4;
  r.Add(BandKind::Title, "RLb04_Destinatario", U(hDest), [=, this](BandPainter& b, BandCtx&) {
    linhaAcima(b);
    b.Text(R(0, 2, W, 16), f13b, "DESTINATÁRIO", Align::Center);
    if (!D.mensagem.empty()) b.Memo(R(0, 20, W, hMsg), f13, D.mensagem, Align::Center);
    b.Memo(R(3, 20 + hMsg + 2, 255, 20), f11, D.destinatario);
  });

  // Items: two lines each (the label variant prints none).
  const double cod = d.LarguraCodProd;
  // The description cell is 166 wide, 2 after the code cell; a wide code
  // never pushes it past the roll's printable width.
  const double xDesc = 34 + cod + 2, wDesc = std::max(40.0, std::min(166.0, W - xDesc));
  // Chooses both the column heading and the code printed per item, so the two stay in step.
  const bool simples = n.Emit.CRT == nfe::TCRT::crtSimplesNacional || n.Emit.CRT == nfe::TCRT::crtMEI;
  if (!etiqueta) {
    r.Add(BandKind::Title, "rlb05a_Cab_Itens", U(32), [=](BandPainter& b, BandCtx&) {
      linhaAcima(b);
      b.Text(R(2, 2, 30, 14), f11, "Item");
      b.Text(R(34, 2, cod, 14), f11, "Codigo");
      b.Text(R(xDesc, 2, wDesc, 14), f11, "Descrição do Produto");
      b.Text(R(3, 16, 30, 14), f11, "Cfop");
      b.Text(R(35, 16, 30, 14), f11, simples ? "Csosn/Cst" : "Cst");
      b.Text(R(64, 16, 40, 14), f11, "Qtd", Align::Right);
      b.Text(R(106, 16, 30, 14), f11, "Und", Align::Center);
      b.Text(R(138, 16, 55, 14), f11, "V.Unit. (R$)", Align::Right);
      b.Text(R(197, 16, W - 199, 14), f11, "V.Item (R$)", Align::Right);
      b.HLine(0, U(31), U(W), 0.25);
    });
    r.rows = n.Det.Count();
  }
  struct Item {
    std::string numero, codigo, descricao, cfop, cst, qtd, un, valor, total;
    double descricaoAltura = 0;
  };
  // Shared by the drawing and the height lambdas, which outlive this method's locals; copying a
  // lambda then copies a pointer and not the rows.
  auto itens = std::make_shared<std::vector<Item>>();
  // Texts are settled before the band is added because a row's height depends on its wrapped
  // description. Row i of the report must be element i of this vector.
  for (int i = 0; i < r.rows; ++i) {
    const auto& det = n.Det.Items(i);
    const auto& p = det.Prod;
    Item it;
    it.numero = FormatarComMascara(i + 1, "000");
    it.codigo = d.ManterCodigo(p.cEAN, p.cProd);
    it.descricao = p.xProd;
    std::string ad = d.ManterinfAdProd(n, i);
    if (!ad.empty()) it.descricao += "\r\n\r\n InfAd: " + ad;
    it.qtd = d.FormatarQuantidade(p.qCom, true);
    it.cfop = p.CFOP;
    it.valor = d.FormatarValorUnitario(p.vUnCom);
    it.un = p.uCom;
    it.total = TextoMoeda(p.vProd);
    const auto& icms = det.Imposto.ICMS;
    // The origin comes directly before the tax code: origin 0 with CSOSN 102 reads 0102.
    it.cst = dfe::OrigemMercadoriaToStr(icms.orig) +
             (simples ? dfe::CSOSNIcmsToStr(icms.CSOSN) : dfe::CSTICMSToStr(icms.CST));
    it.descricaoAltura = std::max(14.0, Linhas(it.descricao, f11, wDesc));
    itens->push_back(std::move(it));
  }
  // Added with height 0 as a placeholder; the height function set right after gives each row its
  // own. The returned reference is used before the next r.Add, so it does not depend on how the
  // report stores its bands.
  report::Band& linhaItem = r.Add(BandKind::Detail, "rlb05b_Desc_Itens", 0, [=](BandPainter& b, BandCtx& c) {
    const Item& it = (*itens)[c.row];
    b.Text(R(2, 1, 30, 14), f11, it.numero);
    b.Memo(R(34, 1, cod, 14), f11, it.codigo);
    b.Memo(R(xDesc, 1, wDesc, 14), f11, it.descricao);
    const double y = it.descricaoAltura + 2;
    b.Text(R(3, y, 30, 14), f11, it.cfop);
    b.Text(R(35, y, 30, 14), f11, it.cst);
    b.Text(R(64, y, 40, 14), f11, it.qtd, Align::Right);
    b.Text(R(106, y, 30, 14), f11, it.un, Align::Center);
    b.Text(R(138, y, 55, 14), f11, it.valor, Align::Right);
    b.Text(R(197, y, W - 199, 14), f11, it.total, Align::Right);
    b.HLine(0, U(y + 15), U(W), 0.1);
  });
  // Must match the drawing above: a one-line description of 14 puts the second line at 16 and the
  // rule at 31, and the row is 32 high.
  linhaItem.height = [itens](BandCtx& c) { return U((*itens)[c.row].descricaoAltura + 2 + 16); };

  // Totals.
  const auto& tot = n.Total.ICMSTot;
  if (!etiqueta) {
    // The two memos print side by side in one font, so captions and amounts pair up line by line.
    // A new total needs a line in both, and 16 more in the band height and the rule's position.
    const std::string esquerda = "Qtde Total de Itens\r\nDesconto\r\nValor Total";
    const std::string direita = std::to_string(n.Det.Count()) + "\r\n" + TextoMoeda(tot.vDesc) + "\r\n" +
                                TextoMoeda(tot.vNF);
    r.Add(BandKind::Summary, "rlb06a_Totais", U(3 * 16 + 6), [=](BandPainter& b, BandCtx&) {
      b.Memo(R(2, 2, 139, 48), f13, esquerda);
      b.Memo(R(W - 107, 2, 105, 48), f13, direita, Align::Right);
      b.HLine(0, U(53), U(W), 0.25);
    });
  } else {
    // The caption takes the line; the amount goes right-aligned below it.
    r.Add(BandKind::Summary, "rlb06a_Totais_Etiqueta", U(38), [=, &tot](BandPainter& b, BandCtx&) {
      linhaAcima(b);
      b.Text(R(2, 3, W - 4, 16), f13, "VALOR TOTAL DA NOTA FISCAL:");
      b.Text(R(W - 107, 19, 105, 16), f13, TextoMoeda(tot.vNF), Align::Right);
    });
  }

  BandasCobranca(r, d, n, W, f11, etiqueta);

  // Approximate taxes and the additional data.
  if (!etiqueta) {
    // Share of the taxes in the invoice total: 25 of 200 gives 12.5. A total of zero yields 0
    // instead of a division by zero.
    const double p = double(tot.vNF) > 0 ? double(tot.vTotTrib) / double(tot.vNF) * 100 : 0;
    const std::string tributos = "Valor aprox. dos tributos: " + TextoMoeda(tot.vTotTrib) + "(" +
                                 FormatarComMascara(p, "0.00") + "%)(Fonte: IBPT)";
    r.Add(BandKind::Summary, "rlb06b_Tributos", U(18), [=](BandPainter& b, BandCtx&) {
      linhaAcima(b);
      b.Text(R(2, 2, W - 4, 14), f11, tributos, Align::Center);
    });
  }
  std::string adicionais = "Informações Adicionais:";
  std::string cpl = Aparar(n.InfAdic.infCpl);
  if (!cpl.empty()) {
    const std::string q = d.CaractereQuebraDeLinha();
    // Turns the configured break marker into real line breaks. An empty marker would be found at
    // position 0 forever, so it skips the loop.
    for (size_t at; !q.empty() && (at = cpl.find(q)) != std::string::npos;) cpl.replace(at, q.size(), "\r\n");
    adicionais += "\r\n" + cpl;
  }
  // The 6 is 3 above the memo and 3 below. The heading is part of the text, so the band prints
  // even when there is no additional information.
  const double hAd = Linhas(adicionais, f13, 265) + 6;
  r.Add(BandKind::Summary, "RLBand1", U(hAd), [=](BandPainter& b, BandCtx&) {
    linhaAcima(b);
    b.Memo(R(2, 3, 265, hAd), f13, adicionais);
  });
  if (!etiqueta) r.Add(BandKind::Footer, "RLb05c_Lin_Itens", U(4), [=](BandPainter& b, BandCtx&) { linhaAcima(b); });
  return r.Build();
}

// The page form: issuer, key, recipient and additional data under black title bars, with no items
// and no amounts. Here d.Etiqueta changes only the title.
report::Document TfrlDANFeRLEtiqueta::Montar() {
  auto& r = FReport;
  auto& d = fpDANFe;
  const nfe::TNFe& n = fpNFe;
  const double W = Iniciar(110, 160);
  const Font f11 = Times(11), f13 = Times(13);
  auto faixa = [W](BandPainter& b, double y, const std::string& t) {
    b.Fill(R(0, y, W, 20), report::kBlack);
    b.Text(R(0, y, W, 20), Times(16, true), t, Align::Center, VAlign::Middle, report::kWhite);
  };
  const std::string titulo = d.Etiqueta ? "DANFE Etiqueta" : "DANFE Simplificada";

  // Issuer with the general data at its right.
  const double hEmit = 98 + Linhas(D.emitente, f11, W - 10) + 4;
  r.Add(BandKind::Title, "RLb02_Emitente", U(hEmit), [=, this, &d](BandPainter& b, BandCtx&) {
    b.HLine(0, 0, U(W), 0.25);
    if (FLogo) {
      // The size settings, then the place and mode of the expanded-logo settings.
      double lw = d.TamanhoLogoWidth > 0 ? d.TamanhoLogoWidth : 88, lh = d.TamanhoLogoHeight > 0 ? d.TamanhoLogoHeight : 65;
      bool proporcao = false, natural = false;
      const RectMm lr = TDFeReportFortes::AjustarLogo(d.ExpandeLogoMarcaConfig(), R(5, 3, lw, lh), proporcao, natural);
      b.Image(lr, FLogo, proporcao, true, natural);
    }
    // The general data fills a panel 188 wide that ends 2 before the right edge: with W at 400 it
    // runs from 210 to 398. Its boxes are placed from x, so they move with the page width.
    const double x = W - 190, w = 188;
    b.Fill(R(x, 3, w, 18), report::kBlack);
    b.Text(R(x, 3, w, 18), Times(13, true), titulo, Align::Center, VAlign::Middle, report::kWhite);
    b.Text(R(x, 22, w, 14), f11, D.tipoEmissao, Align::Center);
    b.Text(R(x + 4, 40, 140, 12), Times(9), "0 - ENTRADA / 1 - SAÍDA");
    b.Box(R(x + w - 24, 36, 20, 20), 0.25);
    b.Text(R(x + w - 24, 36, 20, 20), Times(11, true), D.entradaSaida, Align::Center, VAlign::Middle);
    b.Text(R(x, 60, w, 14), Times(10), D.numero, Align::Center);
    b.Text(R(x, 76, w, 14), Times(10), D.emissao, Align::Center);
    b.Memo(R(5, 98, W - 10, 61), f11, D.emitente);
  });
  // The bar width may differ between this call and the drawing one, since it does not affect the
  // height; the title, topo and black bar flag do have to match.
  const double hChave = BandaChave(nullptr, D, W, 334, 0, "Chave de Acesso para Consulta", true);
  r.Add(BandKind::Title, "rlb01_Chave", U(hChave), [=, this](BandPainter& b, BandCtx&) {
    BandaChave(&b, D, W, std::min(334.0, W - 6), 0, "Chave de Acesso para Consulta", true);
  });
  // The message counts as one line of 18, under the same test the drawing uses before moving y
  // down.
  const double hDest = 22 + (D.mensagem.empty() ? 0 : 18) + Linhas(D.destinatario, f11, W - 6) + 4;
  r.Add(BandKind::Title, "RLb04_Destinatario", U(hDest), [=, this](BandPainter& b, BandCtx&) {
    faixa(b, 1, "Destinatário");
    double y = 23;
    if (!D.mensagem.empty()) {
      b.Text(R(3, y, W - 6, 16), f13, D.mensagem, Align::Center);
      y += 18;
    }
    b.Memo(R(3, y, W - 6, 20), f11, D.destinatario);
  });
  const std::string adicionais = "Informações Adicionais:\r\n" + n.InfAdic.infCpl;
  // The last 16 hold the line with the closing dot, which starts right below the memo and is 14
  // high.
  const double hAd = 22 + Linhas(adicionais, f13, W - 6) + 16;
  r.Add(BandKind::Title, "RLBand1", U(hAd), [=](BandPainter& b, BandCtx&) {
    faixa(b, 1, "Dados Adicionais");
    // Memo returns the height it printed in page units; dividing by U(1) brings it back to design
    // units to place the dot.
    double h = b.Memo(R(3, 23, W - 6, 20), f13, adicionais);
    b.Text(R(3, 23 + h / U(1), 10, 14), f13, ".");
  });
  r.Add(BandKind::Footer, "RLb05c_Lin_Itens", U(4), [W](BandPainter& b, BandCtx&) { b.HLine(0, 0, U(W), 0.25); });
  return r.Build();
}

}  // namespace quinvo::prints
