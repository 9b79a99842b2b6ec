#include "prints/danfe/danfe_retrato.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "platform/os/paths.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

constexpr report::Rgb kCinza = 0xDDDDDD;
constexpr report::Rgb kVermelho = 0xFF0000;
constexpr report::Rgb kCinzaMarca = 0x909090;


std::string Moeda(double v) { return TextoMoeda(v); }
std::string Zeros(int v, int n) {
  std::string s = std::to_string(v);
  return s.size() >= static_cast<size_t>(n) ? s : std::string(n - s.size(), '0') + s;
}

}  // namespace

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRL(ADANFe, ANFe, APDF) {}

void TfrlDANFeRLRetrato::PrepararDANFE() {
  const auto& n = fpNFe;
  const auto& ide = n.Ide;
  auto& d = fpDANFe;
  E = Estado();

  // Logo and watermark.
  auto logo = std::make_shared<QImage>();
  E.logoCarregado = TDFeReportFortes::CarregarLogo(*logo, d.Logo);
  if (E.logoCarregado) FLogo = logo;
  std::error_code ec;
  if (!d.MarcadAgua.empty() && std::filesystem::is_regular_file(paths::Resolve(d.MarcadAgua), ec)) {
    auto marca = std::make_shared<QImage>();
    if (TDFeReportFortes::CarregarLogo(*marca, d.MarcadAgua)) FMarcaDagua = marca;
  }

  // Receipt summary.
  if (d.ExibeResumoCanhoto)
    E.resumoCanhoto = !d.TextoResumoCanhoto.empty()
                          ? d.TextoResumoCanhoto
                          : "EMISSÃO: " + TextoData(ide.dEmi) + "  -  " + "DEST. / REM.: " + n.Dest.xNome + "  -  " +
                                "VALOR TOTAL: R$ " + Moeda(n.Total.ICMSTot.vNF);

  if (ide.tpAmb == dfe::taHomologacao) E.homologacao = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";

  // Identification.
  E.chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  E.chaveFormatada = dfe::FormatarChaveAcesso(n.infNFe.ID);
  E.numero = "Nº " + (d.FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(ide.nNF))
                                                : std::to_string(ide.nNF));
  E.serie = "SÉRIE " + Zeros(ide.serie, 3);
  E.avisoContingencia = ide.tpEmis != dfe::teNormal;
  E.textoAvisoContingencia = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  const int cStat = n.procNFe.cStat;
  auto protocoloTexto = [&] {
    if (!d.Protocolo.empty()) return d.Protocolo;
    return n.procNFe.nProt + " " + TextoDataHora(n.procNFe.dhRecbto);
  };
  switch (ide.tpEmis) {
    case dfe::teContingencia:
    case dfe::teFSDA:
      E.protocoloDescricao = "DADOS DA NF-E";
      if (d.FiscNFe()) E.chaveContingencia = d.FiscNFe()->GerarChaveContingencia(n);
      E.protocoloValor = dfe::FormatarChaveAcesso(E.chaveContingencia);
      break;
    case dfe::teDPEC:
      E.portal1 = E.portal2 = true;
      E.avisoContingencia = n.procNFe.nProt.empty();
      if (E.avisoContingencia) {
        E.textoAvisoContingencia = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
        E.protocoloDescricao = "NÚMERO DE REGISTRO DO EPEC";
        if (!d.Protocolo.empty()) E.protocoloValor = d.Protocolo;
      } else {
        E.protocoloValor = protocoloTexto();
      }
      break;
    case dfe::teOffLine:
      break;
    default:
      E.portal1 = E.portal2 = E.portal3 = cStat > 0;
      E.protocoloValor = protocoloTexto();
      break;
  }
  if (ide.dhCont != dfe::TDateTime{} && !ide.xJust.empty())
    E.linhaContingencia = "Data / Hora da entrada em contingência: " + TextoDataHora(ide.dhCont) +
                          " Motivo contingência: " + ide.xJust;

  // Status (first match wins).
  struct Regra {
    std::vector<int> codigos;
    const char* texto;
  };
  static const Regra kCanceladas{{101, 135, 151, 155}, "NF-e CANCELADA"};
  static const Regra kDenegadas{{110, 205, 301, 302}, "NF-e DENEGADA"};
  auto em = [cStat](const Regra& r) { return std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end(); };
  if (d.Cancelada) {
    E.bannerVisivel = true;
    E.banner = E.xMotivo = "NF-e CANCELADA";
  } else if (cStat <= 0 && (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN)) {
    E.xMotivo = "NF-E NÃO ENVIADA PARA SEFAZ";
    E.homologacao = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
    E.protocoloVisivel = false;
  } else if (cStat <= 0) {
    E.xMotivo.clear();
  } else if (cStat == 100 || cStat == 120 || cStat == 150) {
    E.xMotivo.clear();
  } else if (em(kCanceladas) || em(kDenegadas)) {
    E.bannerVisivel = true;
    E.banner = E.xMotivo = em(kCanceladas) ? kCanceladas.texto : kDenegadas.texto;
  } else {
    E.xMotivo = n.procNFe.xMotivo;
    E.protocoloVisivel = false;
  }
  DividirInformacoesComplementares();
}

double TfrlDANFeRLRetrato::AlturaDadosAdicionais(double minimo) const {
  if (!fpDANFe.ExpandirDadosAdicionaisAuto) return minimo;
  const Font f = FonteInformacoes();
  double linhas = TextEngine::Wrap(E.dadosAdicionais, f, U(FLarguraInformacoes)).size() * TextEngine::LineHeight(f);
  return std::max(minimo, linhas / U(1) + 16);
}

report::Font TfrlDANFeRLRetrato::FonteInformacoes() const {
  return Font{"Times New Roman", double(std::max(5, fpDANFe.Fonte().TamanhoFonteInformacoesComplementares))};
}

void TfrlDANFeRLRetrato::DividirInformacoesComplementares() {
  std::string t = fpDANFe.ManterInformacoesDadosAdicionais(fpNFe);
  const Font f = FonteInformacoes();
  const double largura = U(FLarguraInformacoes);
  const size_t cabem = static_cast<size_t>(std::floor(U(FAlturaInformacoes) / TextEngine::LineHeight(f)));
  auto cabe = [&](const std::string& s) { return TextEngine::Wrap(s, f, largura).size() <= cabem; };
  if (fpDANFe.ExpandirDadosAdicionaisAuto || cabe(t)) {
    E.dadosAdicionais = t;
    return;
  }
  // Cut at the last blank or line end until the fixed box holds the text;
  // what follows that blank goes on in the continuation box.
  std::string cur = t;
  size_t c = std::string::npos;
  // Start near the fit: the characters of the lines that fit.
  {
    auto linhas = TextEngine::Wrap(t, f, largura);
    size_t n = 0;
    for (size_t i = 0; i < cabem && i < linhas.size(); ++i) n += linhas[i].size() + 1;
    if (n + 1 < cur.size()) cur = cur.substr(0, n + 1);
  }
  while (!cabe(cur) || c == std::string::npos) {
    c = cur.find_last_of(" \r\n");
    if (c == std::string::npos) {
      cur.clear();
      break;
    }
    cur = t.substr(0, c);
    if (cabe(cur)) break;
  }
  E.dadosAdicionais = cur;
  E.continuacao = c == std::string::npos ? t : t.substr(c + 1);
  while (!E.dadosAdicionais.empty() && (E.dadosAdicionais.back() == '\r' || E.dadosAdicionais.back() == '\n'))
    E.dadosAdicionais.pop_back();
}

report::Document TfrlDANFeRLRetrato::Montar() {
  PrepararDANFE();
  auto& r = FReport;
  auto& d = fpDANFe;
  const nfe::TNFe& n = fpNFe;
  const auto& ide = n.Ide;
  const auto& emi = n.Emit;
  const double H = d.AltLinhaComun;

  const char* familia = d.Fonte().Nome == nfArial       ? "Arial"
                        : d.Fonte().Nome == nfCourierNew ? "Courier New"
                                                         : "Times New Roman";
  const std::string fam = familia;
  auto fonte = [fam](double pts, bool bold = false) { return Font{fam, pts, bold}; };
  const Font fLegenda = fonte(5.5);
  const Font fTitulo = fonte(6.5, true);
  const Font fValor = fonte(std::max(5, d.Fonte().TamanhoFonteDemaisCampos), d.Fonte().Negrito);
  const Font fItem{"Arial", 6};
  const Font fItemCodigos{"Arial", 5.5};  // NCM, CST and CFOP keep one line
  const Font fCabItem = Font{"Arial", 5};
  const double pdf = fpAuxDiferencaPDF;

  // A cell of a box: caption at the top, value with its bottom on the row's
  // bottom line.
  auto celula = [&](BandPainter& b, double x, double y, double w, double h, const std::string& legenda,
                    const std::string& valor, Align a = Align::Left) {
    b.Text(R(x + 2, y + 1, w - 4, 9), fLegenda, legenda);
    double vw = a == Align::Left ? w - 4 - pdf / 4 : w - 4;
    b.Text(R(x + 2, y + h - 15, vw, 14), fValor, valor, a, VAlign::Bottom);
  };
  auto caixa = [&](BandPainter& b, double x, double y, double w, double h) { b.Box(R(x, y, w, h), 0.25, 0.8); };
  auto vdiv = [&](BandPainter& b, double x, double y, double h) { b.VLine(U(x), U(y), U(h)); };
  auto hdiv = [&](BandPainter& b, double x, double y, double w) { b.HLine(U(x), U(y), U(w)); };
  auto titulo = [&](BandPainter& b, double y, const std::string& t) { b.Text(R(0, y, 740, 11), fTitulo, t); };

  // ---- Receipt stub (page 1) --------------------------------------------
  const bool comResumo = !E.resumoCanhoto.empty();
  const double refCanhoto = comResumo ? 25 : 15;
  // On continuous (pre-printed) paper the boxes and fixed captions are on
  // the form already: only the data prints.
  const bool pre = !d.FormularioContinuo;
  auto canhoto = [&, refCanhoto, pre](BandPainter& b, BandCtx&) {
    if (pre) {
      caixa(b, 0, 0, 740, 57);
      hdiv(b, 0, refCanhoto, 603);
      vdiv(b, 102, refCanhoto, 57 - refCanhoto);
      vdiv(b, 602, 0, 57);
      std::string recebemos = "RECEBEMOS DE " + emi.xNome +
                              " OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";
      b.Text(R(4, 3, 596, 10), fonte(6), recebemos);
      if (comResumo) b.Text(R(4, 13, 596, 11), fonte(6.5), E.resumoCanhoto, Align::Center);
      b.Text(R(3, refCanhoto + 3, 97, 9), fLegenda, "DATA DE RECEBIMENTO");
      b.Text(R(105, refCanhoto + 3, 495, 9), fLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR");
      b.Text(R(602, 3, 138, 16), fonte(11, true), "NF-e", Align::Center);
    }
    b.Text(R(602, 21, 138, 15), fonte(9, true), E.numero, Align::Center);
    b.Text(R(602, 37, 138, 15), fonte(9), E.serie, Align::Center);
  };
  auto divisao = [pre](BandPainter& b, BandCtx&) {
    if (pre) b.Line(0, U(6), U(740), U(6), 0.2, report::Dash::Dashed);
  };
  const bool canhotoRodape = d.PosCanhoto == prRodape;
  auto primeira = [](BandCtx& c) { return c.FirstPage(); };
  // The stub with the key's barcode: 65 high, 85 with the summary.
  const bool comBarra = d.PosCanhotoLayout == prlBarra;
  const double alturaBarra = comResumo ? 85 : 65;
  auto canhotoBarra = [&, pre, alturaBarra](BandPainter& b, BandCtx&) {
    const double linha = comResumo ? 36 : 16;
    const double titulo = comResumo ? linha / 2 - 5 : 1;
    if (pre) {
      caixa(b, 0, 0, 740, alturaBarra);
      hdiv(b, 0, linha, 740);
      vdiv(b, 451, 0, linha);
      vdiv(b, 102, linha, alturaBarra - linha);
      vdiv(b, 357, linha, alturaBarra - linha);
      b.Memo(R(4, 1, 440, 14), fonte(6), "RECEBEMOS DE " + emi.xNome +
                                             " OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO");
      if (comResumo) b.Memo(R(4, 16, 440, 18), fonte(6), E.resumoCanhoto);
      b.Text(R(3, linha + 1, 97, 9), fLegenda, "DATA DE RECEBIMENTO");
      b.Text(R(105, linha + 1, 250, 9), fLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR");
      b.Text(R(454, titulo, 36, 14), fonte(9), "NF-e");
    }
    b.Text(R(490, titulo, 110, 14), fonte(9, true), E.numero);
    b.Text(R(600, titulo, 138, 14), fonte(9), E.serie);
    b.Code128(R(378, linha + 3, 339, std::min(40.0, alturaBarra - linha - 5)), E.chave);
  };
  if (!canhotoRodape) {
    if (comBarra) r.Add(BandKind::Header, "rlbReciboHeaderBarra", U(alturaBarra), canhotoBarra).beforePrint = primeira;
    else r.Add(BandKind::Header, "rlbReciboHeader", U(57), canhoto).beforePrint = primeira;
    r.Add(BandKind::Header, "rlbDivisaoRecibo", U(16), divisao).beforePrint = primeira;
  }

  // ---- Issuer, DANFE and key (every page) -----------------------------------
  const double alturaEmitente = 117 + (2 * H + 1) + 2;
  r.Add(BandKind::Header, "rlbEmitente", U(alturaEmitente), [&, H](BandPainter& b, BandCtx& c) {
    // Issuer box.
    if (pre) {
      caixa(b, 0, 0, 262, 117);
      b.Text(R(4, 2, 250, 9), fLegenda, "IDENTIFICAÇAO DO EMITENTE");
    }
    // Default design: name memo 248 x 32 at (8,18), address right under it.
    double nomeX = 8, nomeY = 18, nomeW = 248, endX = 81, endY = 50, endW = 175, endH = 117 - 50 - 15;
    bool expandir = d.ExpandeLogoMarca && d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0;
    const bool tamanhoLogo = d.TamanhoLogoHeight != 0 || d.TamanhoLogoWidth != 0;
    if (!pre) {
      // Logo, name and address are pre-printed too.
    } else if (tamanhoLogo) {
      // A fixed logo size: the name and a one-line address placed around it.
      const auto& a = emi.EnderEmit;
      std::string cep = std::to_string(a.CEP);
      cep = std::string(cep.size() < 8 ? 8 - cep.size() : 0, '0') + cep;
      std::string endereco = a.xLgr + (a.nro != "0" && !a.nro.empty() ? ", " + a.nro : "") + " " + a.xCpl + " - " +
                             a.xBairro + " - " + a.xMun + " - " + a.UF + " - " + dfe::FiscValidador::FormatarCEP(cep) +
                             " - " + dfe::FiscValidador::FormatarFone(a.fone) + " " + d.Site + " " + d.Email;
      const double lw = d.TamanhoLogoWidth, lh = d.TamanhoLogoHeight;
      Font fNome = fonte(std::max(5, d.Fonte().TamanhoFonteRazaoSocial) + 1, true);
      Font fEnd = fonte(d.Fonte().TamanhoFonteEndereco > 0 ? d.Fonte().TamanhoFonteEndereco : 7);
      std::string nome = Aparar(emi.xNome);
      double logoX, logoY, nomeX, nomeY, nomeW, endX, endY, endW;
      Align aEnd = Align::Left;
      if (d.LogoemCima) {
        logoX = 262.0 / 2 - lw / 2, logoY = 3 + d.RecuoLogo;
        nomeX = 2, nomeW = 258, nomeY = logoY + lh + 3;
        double hn = TextEngine::Wrap(nome, fNome, U(nomeW)).size() * TextEngine::LineHeight(fNome) / U(1);
        endX = nomeX, endW = nomeW, endY = nomeY + hn + 5, aEnd = Align::Center;
      } else {
        nomeX = 4, nomeY = 12, nomeW = 258;
        double hn = TextEngine::Wrap(nome, fNome, U(nomeW)).size() * TextEngine::LineHeight(fNome) / U(1);
        logoX = 4, logoY = nomeY + hn + d.RecuoLogo + 5;
        nomeY += d.RecuoEmpresa;
        endX = logoX + lw + 5, endY = nomeY + hn + 5, endW = 262 - endX - 4;
      }
      nomeY += d.RecuoEmpresa;
      endY += d.RecuoEndereco;
      if (FLogo && lw > 0 && lh > 0) b.Image(R(logoX, logoY, lw, lh), FLogo, false, false);
      b.Memo(R(nomeX, nomeY, nomeW, 20), fNome, nome, d.LogoemCima ? Align::Center : Align::Left);
      b.Memo(R(endX, endY, std::max(20.0, endW), 30), fEnd, endereco, aEnd);
    } else if (FLogo && expandir) {
      RectMm lr = R(2, 14, 257, 96);
      const auto& cfg = d.ExpandeLogoMarcaConfig();
      if (cfg.Altura > 0 || cfg.Esquerda > 0 || cfg.Topo > 0 || cfg.Largura > 0)
        lr = R(cfg.Esquerda, cfg.Topo, cfg.Largura, cfg.Altura);
      b.Image(lr, FLogo, !cfg.Esticar || cfg.Dimensionar, true);
    } else {
      double nomeH = 32;
      if (d.LogoemCima && d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0) {
        if (FLogo) b.Image(R(4, 16, 252, 41), FLogo);
        nomeX = 8, nomeY = 58, nomeW = 255, nomeH = 28, endX = 8, endY = 80, endW = 255, endH = 25;
      } else if (FLogo) {
        b.Image(R(8, 48, 67, 63), FLogo);
      } else {
        endX = nomeX, endW = nomeW;
      }
      Font fNome = fonte(std::max(5, d.Fonte().TamanhoFonteRazaoSocial) + 1, true);
      b.Memo(R(nomeX, nomeY, nomeW, nomeH), fNome, d.ManterNomeImpresso(emi.xNome, emi.xFant), Align::Center);
      const auto& a = emi.EnderEmit;
      std::string l1 = Aparar(a.xLgr) + (a.nro != "0" && !a.nro.empty() ? ", " + a.nro : "") + " " +
                       (Aparar(a.xCpl).empty() ? "" : Aparar(a.xCpl)) + " - " + Aparar(a.xBairro) +
                       " - CEP:" + dfe::FiscValidador::FormatarCEPInt(a.CEP) + " - " + a.xMun + " - " + a.UF;
      std::string texto = l1;
      if (!Aparar(a.fone).empty()) texto += "\r\nTEL: " + dfe::FiscValidador::FormatarFone(a.fone);
      if (!d.Site.empty()) texto += "\r\n" + d.Site;
      if (!d.Email.empty()) texto += "\r\n" + d.Email;
      int tam = d.Fonte().TamanhoFonteEndereco > 0 ? d.Fonte().TamanhoFonteEndereco : 7;
      b.Memo(R(endX, endY, endW, endH), fonte(tam), texto, FLogo && !d.LogoemCima ? Align::Left
                                                                                                   : Align::Center);
    }
    // DANFE box.
    if (pre) {
      caixa(b, 261, 0, 97, 117);
      b.Text(R(261, 3, 96, 16), fonte(11, true), "DANFE", Align::Center);
      b.Text(R(261, 18, 96, 9), fonte(5.5, true), "DOCUMENTO AUXILIAR", Align::Center);
      b.Text(R(261, 26, 96, 9), fonte(5.5, true), "DA NOTA FISCAL", Align::Center);
      b.Text(R(267, 48, 60, 10), fonte(6.5), "0 - ENTRADA");
      b.Text(R(267, 58, 60, 10), fonte(6.5), "1 - SAÍDA");
      b.Box(R(328, 47, 20, 19), 0.25);
    }
    b.Text(R(261, 34, 96, 9), fonte(5.5, true), "ELETRÔNICA", Align::Center);
    b.Text(R(328, 47, 20, 19), fonte(10, true), dfe::TipoNFeToStr(ide.tpNF), Align::Center, VAlign::Middle);
    b.Text(R(261, 70, 96, 13), fonte(8, true), E.numero, Align::Center);
    b.Text(R(261, 84, 96, 12), fonte(8), E.serie, Align::Center);
    std::string fl = "fl. " + std::to_string(c.page) + "/" + std::to_string(c.pages > 0 ? c.pages : c.page);
    b.Text(R(261, 97, 96, 12), fonte(8), fl, Align::Center);
    // Access key box.
    if (pre) {
      caixa(b, 357, 0, 383, 117);
      hdiv(b, 357, 48, 383);
      hdiv(b, 357, 78, 383);
    }
    if (!E.xMotivo.empty()) b.Text(R(360, 13, 377, 24), Font{"Arial", 14, true}, E.xMotivo, Align::Center,
                                   VAlign::Middle, kVermelho);
    // The bars keep ten modules of quiet zone inside the key box.
    b.Code128(R(378, 5, 339, 40), E.chave);
    if (pre) b.Text(R(360, 50, 376, 9), fLegenda, "CHAVE DE ACESSO");
    Font fChave = fonte(8, true);
    // Shrinks while the text, from its left in the key box, leaves less than 10 to spare.
    while (fChave.points > 4 && U(360 - 357) + TextEngine::Width(E.chaveFormatada, fChave) + U(10) > U(383))
      fChave.points -= 1;
    b.Text(R(360, 60, 376, 14), fChave, E.chaveFormatada, Align::Center, VAlign::Middle);
    if (!E.chaveContingencia.empty()) {
      b.Code128(R(415, 81, 266, 33), E.chaveContingencia);
    } else {
      if (E.portal1) b.Text(R(397, 80, 300, 13), fonte(7), "Consulta de autenticidade no portal nacional da NF-e",
                            Align::Center);
      if (E.portal2) b.Text(R(397, 91, 300, 13), fonte(7), EnderecoPortal, Align::Center);
      if (E.portal3) b.Text(R(397, 103, 300, 13), fonte(7), "ou no site da Sefaz Autorizadora", Align::Center);
    }
    // Lower rows.
    const double y0 = 116;
    caixa(b, 0, y0, 740, 2 * H + 1);
    hdiv(b, 0, y0 + H, 740);
    celula(b, 0, y0, 429, H, "NATUREZA DE OPERAÇÃO", ide.natOp);
    if (E.protocoloVisivel) {
      vdiv(b, 429, y0, H);
      celula(b, 429, y0, 311, H, E.protocoloDescricao, E.protocoloValor, Align::Center);
    }
    vdiv(b, 247, y0 + H, H + 1);
    vdiv(b, 493, y0 + H, H + 1);
    celula(b, 0, y0 + H, 247, H + 1, "INSCRIÇÃO ESTADUAL", emi.IE);
    celula(b, 247, y0 + H, 246, H + 1, "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", emi.IEST);
    celula(b, 493, y0 + H, 247, H + 1, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(emi.CNPJCPF), Align::Center);
  });

  // ---- Recipient (first page) -----------------------------------------------
  r.Add(BandKind::Title, "rlbDestinatario", U(13 + 3 * H + 2 + 2), [&, H](BandPainter& b, BandCtx&) {
    titulo(b, 1, "DESTINATÁRIO / REMETENTE");
    const double t = 13;
    caixa(b, 0, t, 740, 3 * H + 2);
    hdiv(b, 0, t + H + 1, 740);
    hdiv(b, 0, t + 2 * H + 1, 740);
    const auto& dst = n.Dest;
    const auto& e = dst.EnderDest;
    std::string doc = !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : dfe::FiscValidador::FormatarCNPJouCPF(dst.CNPJCPF);
    vdiv(b, 523, t, H + 1);
    vdiv(b, 657, t, 3 * H + 2);
    celula(b, 0, t, 523, H + 1, "NOME / RAZÃO SOCIAL", dst.xNome);
    celula(b, 523, t, 134, H + 1, "CNPJ / CPF", doc, Align::Center);
    celula(b, 657, t, 83, H + 1, "DATA DA EMISSÃO", TextoData(ide.dEmi), Align::Center);
    double t2 = t + H + 1;
    vdiv(b, 411, t2, H);
    vdiv(b, 570, t2, H);
    std::string ender = e.xLgr + (e.nro != "0" && !e.nro.empty() ? ", " + e.nro : "") +
                        (!e.xCpl.empty() ? " " + e.xCpl : "");
    celula(b, 0, t2, 411, H, "ENDEREÇO", ender);
    celula(b, 411, t2, 159, H, "BAIRRO / DISTRITO", e.xBairro);
    celula(b, 570, t2, 87, H, "CEP", dfe::FiscValidador::FormatarCEPInt(e.CEP), Align::Center);
    celula(b, 657, t2, 83, H, "DATA SAÍDA / ENTRADA", TextoData(dfe::DateOf(ide.dSaiEnt)), Align::Center);
    double t3 = t + 2 * H + 1;
    vdiv(b, 307, t3, H + 1);
    vdiv(b, 460, t3, H + 1);
    vdiv(b, 507, t3, H + 1);
    celula(b, 0, t3, 307, H + 1, "MUNICÍPIO", e.xMun);
    celula(b, 307, t3, 153, H + 1, "FONE / FAX", dfe::FiscValidador::FormatarFone(e.fone));
    celula(b, 460, t3, 47, H + 1, "UF", e.UF, Align::Center);
    celula(b, 507, t3, 150, H + 1, "INSCRIÇÃO ESTADUAL", dst.IE);
    std::string hora = n.infNFe.Versao == 2.0 ? Hora(ide.hSaiEnt) : Hora(ide.dSaiEnt);
    celula(b, 657, t3, 83, H + 1, "HORA DA SAÍDA", hora, Align::Center);
  });

  // ---- Pickup and delivery places --------------------------------------------
  auto local = [&, H](const char* nome, const char* tit, const nfe::TLocal& l) {
    report::Band& band = r.Add(BandKind::Title, nome, U(13 + 3 * H + 2 + 2), [&, H, tit](BandPainter& b, BandCtx&) {
      titulo(b, 1, tit);
      const double t = 13;
      caixa(b, 0, t, 740, 3 * H + 2);
      hdiv(b, 0, t + H + 1, 740);
      hdiv(b, 0, t + 2 * H + 1, 740);
      std::string ender = l.xLgr + (l.nro != "0" && !l.nro.empty() ? ", " + l.nro : "") +
                          (!l.xCpl.empty() ? " - " + l.xCpl : "");
      vdiv(b, 460, t, 3 * H + 2);
      vdiv(b, 600, t, 3 * H + 2);
      celula(b, 0, t, 460, H + 1, "NOME / RAZÃO SOCIAL", l.xNome);
      celula(b, 460, t, 140, H + 1, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(l.CNPJCPF), Align::Center);
      celula(b, 600, t, 140, H + 1, "INSCRIÇÃO ESTADUAL", l.IE);
      celula(b, 0, t + H + 1, 460, H, "ENDEREÇO", ender);
      celula(b, 460, t + H + 1, 140, H, "BAIRRO / DISTRITO", l.xBairro);
      celula(b, 600, t + H + 1, 140, H, "CEP", dfe::FiscValidador::FormatarCEPInt(l.CEP), Align::Center);
      celula(b, 0, t + 2 * H + 1, 460, H + 1, "MUNICÍPIO", l.xMun);
      celula(b, 460, t + 2 * H + 1, 140, H + 1, "UF", l.UF, Align::Center);
      celula(b, 600, t + 2 * H + 1, 140, H + 1, "TELEFONE / FAX", dfe::FiscValidador::FormatarFone(l.fone));
    });
    band.beforePrint = [&l](BandCtx&) { return !l.xLgr.empty(); };
  };
  local("rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", n.Retirada);
  local("rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", n.Entrega);

  // ---- Invoice -----------------------------------------------------------------
  const auto& fat = n.Cobr.Fat;
  const bool v4 = n.infNFe.Versao >= 4.0;
  bool mostraFatura = d.ExibeCampoFatura && (!v4 && ide.indPag != nfe::TIndicadorPagamento::ipOutras ? true : !fat.nFat.empty());
  if (mostraFatura) {
    r.Add(BandKind::Title, "rlbFaturaReal", U(13 + H + 1 + 2), [&, H, v4](BandPainter& b, BandCtx&) {
      titulo(b, 1, "FATURA");
      const double t = 13;
      b.Fill(R(0, t, 740, 11), kCinza);
      caixa(b, 0, t, 740, H + 1);
      hdiv(b, 0, t + 11, 740);
      std::string pag;
      if (v4) {
        pag = "DADOS DA FATURA";
      } else {
        pag = ide.indPag == nfe::TIndicadorPagamento::ipVista   ? "PAGAMENTO A VISTA"
              : ide.indPag == nfe::TIndicadorPagamento::ipPrazo ? "PAGAMENTO A PRAZO"
                                                                : "OUTROS";
      }
      b.Text(R(4, t + 1, 240, 9), fLegenda, v4 ? "" : "PAGAMENTO");
      b.Text(R(4, t + 14, 240, 14), fonte(7, true), pag);
      if (!fat.nFat.empty()) {
        struct C {
          double x;
          const char* leg;
          std::string val;
        } cs[] = {{264, "NÚMERO", fat.nFat},
                  {439, "VALOR ORIGINAL", Moeda(fat.vOrig)},
                  {541, "VALOR DESCONTO", Moeda(fat.vDesc)},
                  {652, "VALOR LÍQUIDO", Moeda(fat.vLiq)}};
        for (const auto& c : cs) {
          b.Text(R(c.x, t + 1, 98, 9), fLegenda, c.leg);
          b.Text(R(c.x, t + 14, 84, 14), fonte(7), c.val, c.x == 264 ? Align::Left : Align::Right);
        }
      }
    });
  }

  // ---- Duplicates and payments grids ------------------------------------------
  auto grade = [&](const char* nome, const char* tit, int total, int limite, double d1, double d2, double d3,
                   std::vector<const char*> legendas, std::function<std::vector<std::string>(int)> cel) {
    int k = std::min(total, limite);
    int linhas = k / 4 + (k % 4 ? 1 : 0);
    double caixaH = linhas <= 1 ? 27 : 27 + 13 * (linhas - 1);
    bool mais = total > limite;
    r.Add(BandKind::Title, nome, U(caixaH + 17), [=, &caixa, &vdiv, &titulo, &fLegenda](BandPainter& b, BandCtx&) {
      titulo(b, 1, tit);
      const double t = 13;
      b.Fill(R(0, t, 740, 11), kCinza);
      caixa(b, 0, t, 740, caixaH + 4);
      double xs[] = {0, d1, d2, d3, 740};
      for (int c = 1; c < 4; ++c) vdiv(b, xs[c], t, caixaH + 4);
      b.HLine(0, U(t + 11), U(740));
      Font fc{"Arial", 6.5};
      const std::vector<std::string> cab(legendas.begin(), legendas.end());
      for (int c = 0; c < 4; ++c) CelulaGrade(b, xs[c], t + 1, xs[c + 1] - xs[c], 9, fLegenda, cab);
      for (int i = 0; i < k; ++i) {
        int col = i % 4, lin = i / 4;
        CelulaGrade(b, xs[col], 26 + 13 * lin, xs[col + 1] - xs[col], 12, fc, cel(i));
      }
      // Entries past the grid are not dropped silently: the grid ends with a mark.
      if (mais) b.Text(R(700, 26 + 13 * (linhas - 1), 38, 12), Font{"Arial", 8, true}, "…", Align::Right);
    });
  };
  if (n.Cobr.Dup.Count() > 0 && d.ExibeCampoDuplicata) {
    grade("rlbFatura", "DUPLICATAS", n.Cobr.Dup.Count(), 60, 185, 370, 555, {"Nº DUPLICATA", "VENC.", "VALOR"},
          [&n](int i) {
            const auto& dup = n.Cobr.Dup.Items(i);
            return std::vector<std::string>{dup.nDup, TextoData(dup.dVenc), Moeda(dup.vDup)};
          });
  }
  if (d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    grade("rlbPagamentoReal", "PAGAMENTO", n.pag.Count(), 16, 189, 372, 558, {"DESCRIÇÃO", "VALOR"}, [&n](int i) {
      const auto& p = n.pag.Items(i);
      return std::vector<std::string>{nfe::TipoPagamentoToDescricao(p.tPag, p.xPag), Moeda(p.vPag)};
    });
  }

  // ---- Tax totals -------------------------------------------------------------
  r.Add(BandKind::Title, "rlbImposto", U(13 + 2 * H + 1 + 2), [&, H](BandPainter& b, BandCtx&) {
    titulo(b, 1, "CÁLCULO DO IMPOSTO");
    const double t = 13;
    const auto& tot = n.Total.ICMSTot;
    caixa(b, 0, t, 740, 2 * H + 1);
    hdiv(b, 0, t + H, 740);
    bool aprox = double(tot.vTotTrib) > 0 && d.ImprimeTributos == trbNormal;
    // The PIS and COFINS totals of the document, when it has them: one more
    // column in each row.
    const bool pisCofins = double(tot.vPIS) > 0 || double(tot.vCOFINS) > 0;
    std::vector<std::pair<const char*, double>> l1 = {{"BASE DE CÁLCULO DO ICMS", tot.vBC},
                                                      {"VALOR DO ICMS", tot.vICMS},
                                                      {"BASE CÁLC. ICMS SUBST.", tot.vBCST},
                                                      {"VALOR DO ICMS SUBST.", tot.vST}};
    if (aprox) l1.push_back({"VALOR APROX. DOS TRIBUTOS", tot.vTotTrib});
    if (pisCofins) l1.push_back({"VALOR DO PIS", tot.vPIS});
    l1.push_back({"VALOR TOTAL DOS PRODUTOS", tot.vProd});
    if (l1.size() > 7) {  // eight columns: the captions of the published layout, shorter
      l1[0].first = "BASE DE CÁLC. DO ICMS";
      l1[4].first = "V. TOT. TRIB.";
    }
    std::vector<std::pair<const char*, double>> l2 = {{"VALOR DO FRETE", tot.vFrete},   {"VALOR DO SEGURO", tot.vSeg},
                                                      {"DESCONTO", tot.vDesc},          {"OUTRAS DESP. ACESS.", tot.vOutro},
                                                      {"VALOR DO IPI", tot.vIPI}};
    if (pisCofins) l2.push_back({"VALOR DA COFINS", tot.vCOFINS});
    l2.push_back({"VALOR TOTAL DA NOTA", tot.vNF});
    // The dividers of each row: the usual ones, or evenly spaced with the
    // extra columns (the total of the note keeps the last 167).
    auto divisores = [&](size_t n) -> std::vector<double> {
      if (n == 5) return {0, 141, 285, 429, 573, 740};
      if (n == 6) return {0, 112, 228, 344, 460, 573, 740};
      std::vector<double> x;
      for (size_t i = 0; i < n; ++i) x.push_back(573.0 * static_cast<double>(i) / static_cast<double>(n - 1));
      x.push_back(740);
      return x;
    };
    const std::vector<double> xs = divisores(l1.size()), x2 = divisores(l2.size());
    for (size_t i = 0; i < l1.size(); ++i) {
      if (i > 0) vdiv(b, xs[i], t, H);
      celula(b, xs[i], t, xs[i + 1] - xs[i], H, l1[i].first, Moeda(l1[i].second), Align::Right);
    }
    b.Fill(R(574, t + H + 1, 165, H - 1), kCinza);
    for (size_t i = 0; i < l2.size(); ++i) {
      if (i > 0) vdiv(b, x2[i], t + H, H + 1);
      celula(b, x2[i], t + H, x2[i + 1] - x2[i], H + 1, l2[i].first, Moeda(l2[i].second), Align::Right);
    }
  });

  // ---- Transport ------------------------------------------------------------------
  const auto& tr = n.Transp;
  const int volumes = tr.Vol.Count();
  const double alturaVol = 12;
  const double extra = volumes > 1 ? alturaVol * (volumes - 1) : 0;
  r.Add(BandKind::Title, "rlbTransp", U(13 + 3 * H + 1 + extra + 2), [&, H, extra, volumes](BandPainter& b, BandCtx&) {
    titulo(b, 1, "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
    const double t = 13;
    const auto& tp = tr.Transporta;
    caixa(b, 0, t, 740, 3 * H + 1 + extra);
    hdiv(b, 0, t + H, 740);
    hdiv(b, 0, t + 2 * H, 740);
    bool ok = false;
    auto versao = nfe::DblToVersaoDF(ok, n.infNFe.Versao);
    double x1[] = {0, 250, 380, 460, 545, 575, 740};
    std::string v1[] = {tp.xNome, nfe::ModalidadeFreteToDescricao(tr.modFrete, versao), tr.veicTransp.RNTC,
                        tr.veicTransp.placa, tr.veicTransp.UF, dfe::FiscValidador::FormatarCNPJouCPF(tp.CNPJCPF)};
    const char* c1[] = {"RAZÃO SOCIAL", "FRETE POR CONTA", "CÓDIGO ANTT", "PLACA DO VEÍCULO", "UF", "CNPJ / CPF"};
    for (int i = 0; i < 6; ++i) {
      if (i > 0) vdiv(b, x1[i], t, H);
      celula(b, x1[i], t, x1[i + 1] - x1[i], H, c1[i], v1[i], i == 4 || i == 5 ? Align::Center : Align::Left);
    }
    double x2[] = {0, 380, 545, 575, 740};
    std::string v2[] = {tp.xEnder, tp.xMun, tp.UF, tp.IE};
    const char* c2[] = {"ENDEREÇO", "MUNICÍPIO", "UF", "INSCRIÇÃO ESTADUAL"};
    for (int i = 0; i < 4; ++i) {
      if (i > 0) vdiv(b, x2[i], t + H, H);
      celula(b, x2[i], t + H, x2[i + 1] - x2[i], H, c2[i], v2[i], i == 2 ? Align::Center : Align::Left);
    }
    double x3[] = {0, 95, 225, 355, 480, 610, 740};
    const char* c3[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO (Kg)", "PESO LÍQUIDO (Kg)"};
    const double t3 = t + 2 * H;
    for (int i = 0; i < 6; ++i) {
      if (i > 0) vdiv(b, x3[i], t3, H + 1 + extra);
      b.Text(R(x3[i] + 2, t3 + 1, x3[i + 1] - x3[i] - 4, 9), fLegenda, c3[i]);
    }
    for (int j = 0; j < volumes; ++j) {
      const auto& v = tr.Vol.Items(j);
      std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB),
                          Peso(v.pesoL)};
      double y = t3 + 13 + alturaVol * j;
      for (int i = 0; i < 6; ++i) {
        Align a = i == 0 || i >= 4 ? Align::Right : Align::Left;
        b.Text(R(x3[i] + 2, y, x3[i + 1] - x3[i] - 4, alturaVol), fValor, vs[i], a);
      }
    }
  });

  // ---- Banners (column headers: every page) ------------------------------------------
  if (E.bannerVisivel) {
    r.Add(BandKind::ColumnHeader, "rlbCanceladaDenegada", U(30), [&](BandPainter& b, BandCtx&) {
      b.Fill(R(0, 3, 740, 24), 0x808080);
      b.Text(R(0, 3, 740, 24), Font{"Arial", 14, true}, E.banner, Align::Center, VAlign::Middle, report::kWhite);
    });
  }
  if (E.avisoContingencia) {
    r.Add(BandKind::ColumnHeader, "rlbAvisoContingencia", U(36), [&](BandPainter& b, BandCtx&) {
      b.Fill(R(0, 2, 740, 20), 0x808080);
      b.Text(R(0, 2, 740, 20), Font{"Arial", 12, true}, E.textoAvisoContingencia, Align::Center, VAlign::Middle,
             report::kWhite);
      b.Text(R(0, 23, 740, 12), Font{"Arial", 6.5}, E.linhaContingencia, Align::Center);
    });
  }

  // ---- Item grid ------------------------------------------------------------------------
  const int cod = d.LarguraCodProd;
  const bool comDesconto = d.ManterColunaDesconto(n.Total.ICMSTot.vDesc);
  // Column lefts: code, description, NCM, CST, CFOP, unit, quantity, unit
  // value, total, discount, ICMS base, ICMS, IPI, rates (split at 714).
  std::vector<double> col = {0, double(cod + 2), 243, 282, 307, 330, 359, 404, 455, 508, 554, 609, 650, 690, 740};
  if (!comDesconto) {
    // The discount's width goes to quantity, unit value and total in thirds.
    double w = std::floor((554.0 - 359 - 12) / 3);
    col = {0, double(cod + 2), 243, 282, 307, 330, 359, 359 + w + 2, 359 + 2 * w + 4, 554, 554, 609, 650, 690, 740};
  }
  struct Cab {
    const char* l1;
    const char* l2;
  };
  const bool simples = emi.CRT == nfe::TCRT::crtSimplesNacional || emi.CRT == nfe::TCRT::crtMEI;
  const std::string qtdCab = col[7] - col[6] < 48 ? "QUANT." : "QUANTIDADE";
  std::vector<Cab> cabs = {
      {cod + 2 < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO", ""},
      {243 - col[1] < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO", ""},
      {"NCM / SH", ""},
      {simples ? "CSOSN" : "CST", simples ? "/ CST" : ""},
      {"CFOP", ""},
      {"UNID.", ""},
      {qtdCab.c_str(), ""},
      {"VALOR", "UNITÁRIO"},
      {"VALOR", "TOTAL"},
      {"VALOR", "DESCONTO"},
      {"BASE", "CÁLC. ICMS"},
      {"VALOR", "I.C.M.S."},
      {"VALOR", "I.P.I."},
      {"ALÍQUOTAS", ""},
  };
  auto colunaVisivel = [comDesconto](int i) { return i != 9 || comDesconto; };
  if (n.Det.Count() > 0) {
    r.Add(BandKind::ColumnHeader, "rlbCabecalhoItens", U(31), [=, &fTitulo](BandPainter& b, BandCtx& c) {
      b.Text(R(0, 1, 740, 11), fTitulo,
             c.page > 1 ? "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS" : "DADOS DO PRODUTO / SERVIÇOS");
      b.Fill(R(0, 12, 740, 19), kCinza);
      b.Box(R(0, 12, 740, 19), 0.25);
      for (size_t i = 0; i + 1 < col.size(); ++i) {
        if (!colunaVisivel(static_cast<int>(i))) continue;
        double x = col[i], w = col[i + 1] - col[i];
        if (i > 0) b.VLine(U(x), U(12), U(19));
        if (i == 13) {
          b.Text(R(x, 13, w, 8), fCabItem, "ALÍQUOTAS", Align::Center);
          b.HLine(U(x), U(21), U(w));
          b.VLine(U(714), U(21), U(10));
          b.Text(R(x, 22, 24, 8), fCabItem, "ICMS", Align::Center);
          b.Text(R(714, 22, 26, 8), fCabItem, "IPI", Align::Center);
          continue;
        }
        const Cab& h = cabs[i];
        if (*h.l2) {
          b.Text(R(x + 1, 13, w - 2, 8), fCabItem, h.l1, Align::Center);
          b.Text(R(x + 1, 21, w - 2, 8), fCabItem, h.l2, Align::Center);
        } else {
          b.Memo(R(x + 1, 14, w - 2, 16), fCabItem, h.l1, Align::Center);
        }
      }
    });
  }
  r.rows = n.Det.Count();
  // Row texts are measured once per row and pass (the height and the drawing
  // need the same lines).
  struct Linha {
    std::string codigo, descricao, ncm, cst, cfop, un, qtd, vun, vtot, vdesc, bc, vicms, vipi, aicms, aipi, infAd;
    double altura = 0;
  };
  auto linhas = std::make_shared<std::vector<Linha>>();
  auto montarLinha = [&, col](int i) {
    const auto& it = n.Det.Items(i);
    const auto& p = it.Prod;
    TTextosItem t = TextosItem(d, n, i);
    Linha l;
    l.codigo = d.ManterCodigo(p.cEAN, p.cProd);
    l.descricao = d.ManterXProd(n, i);
    l.ncm = t.ncm;
    l.cfop = t.cfop;
    if (it.Imposto.ISSQN.cListServ.empty()) l.cst = t.cst;
    l.un = t.un, l.qtd = t.qtd, l.vun = t.vun;
    l.vtot = t.vprod;
    l.vdesc = Moeda(p.vDesc);
    l.bc = t.bc, l.vicms = t.vicms, l.vipi = t.vipi, l.aicms = t.aicms, l.aipi = t.aipi;
    l.infAd = t.infAd;
    double lh = TextEngine::LineHeight(fItem);
    size_t nd = TextEngine::Wrap(l.descricao, fItem, U(col[2] - col[1] - 4)).size();
    size_t nc = TextEngine::Wrap(l.codigo, fItem, U(col[1] - 4)).size();
    size_t nu = std::max<size_t>(1, std::count(l.un.begin(), l.un.end(), '\n') + 1);
    double base = std::max(12, d.EspacoEntreProdutos >= 13 ? d.EspacoEntreProdutos : 12);
    l.altura = std::max(U(base), lh * std::max({nd, nc, nu}) + U(3));
    return l;
  };
  r.onPass = [linhas, montarLinha, &n](int) {
    linhas->clear();
    for (int i = 0; i < n.Det.Count(); ++i) linhas->push_back(montarLinha(i));
  };
  report::Band& item = r.Add(BandKind::Detail, "rlbItens", 0, [=, &d](BandPainter& b, BandCtx& c) {
    const Linha& l = (*linhas)[c.row];
    const double h = l.altura;
    if (d.AlternaCoresProdutos && c.row % 2 == 1) b.Fill({0, 0, U(740), h}, d.CorDestaqueProdutos);
    std::string vals[] = {l.codigo, l.descricao, l.ncm, l.cst, l.cfop, l.un, l.qtd, l.vun, l.vtot, l.vdesc, l.bc,
                          l.vicms, l.vipi};
    for (size_t i = 0; i + 1 < col.size(); ++i) {
      if (!colunaVisivel(static_cast<int>(i))) continue;
      double x = col[i], w = col[i + 1] - col[i];
      b.VLine(U(x), 0, h);
      if (i == 13) {
        b.VLine(U(714), 0, h);
        b.Text(R(x + 1, 1, 22, 10), fItem, l.aicms, Align::Right);
        b.Text(R(715, 1, 24, 10), fItem, l.aipi, Align::Right);
        continue;
      }
      Align a = i <= 1 || i == 5 ? Align::Left : i == 3 || i == 4 || i == 2 ? Align::Center : Align::Right;
      b.Memo({U(x + 1), U(1), U(w - 2), h}, i >= 2 && i <= 4 ? fItemCodigos : fItem, vals[i], a);
    }
    b.VLine(U(740), 0, h);
    b.HLine(0, h, U(740), 0.1);
  });
  item.height = [linhas](BandCtx& c) { return (*linhas)[c.row].altura; };
  report::Band& info = r.Add(BandKind::Detail, "RLBandInfAd", 0, [=](BandPainter& b, BandCtx& c) {
    const Linha& l = (*linhas)[c.row];
    double h = b.Memo(R(4, 1, 655, 12), fItem, l.infAd);
    b.VLine(0, 0, h + U(3));
    b.VLine(U(740), 0, h + U(3));
    b.HLine(0, h + U(3), U(740), 0.1);
  });
  info.beforePrint = [linhas, &d](BandCtx& c) {
    return d.ExibeInforAdicProduto == infSeparadamente && !(*linhas)[c.row].infAd.empty();
  };
  info.height = [linhas, fItem](BandCtx& c) {
    return TextEngine::Wrap((*linhas)[c.row].infAd, fItem, U(655)).size() * TextEngine::LineHeight(fItem) + U(3);
  };

  // ---- Continuation of the complementary information (once, after the items) ------
  if (!E.continuacao.empty()) {
    r.bands.push_back(BandaTextoContinuo(
        "rlbContinuacaoInformacoesComplementares", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", fTitulo,
        E.continuacao, Font{"Times New Roman", 8}, [](const BandCtx&) { return Faixa{0, 740}; },
        [&d](const BandCtx& c) { return !d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && c.page == 1; }));
  }

  // ---- ISSQN (page 1, by rule) -----------------------------------------------------
  const auto& iss = n.Total.ISSQNtot;
  bool issqn = d.ExibeDadosISSQN ||
               (double(iss.vServ) + double(iss.vBC) + double(iss.vISS) > 0 && !emi.IM.empty());
  if (issqn) {
    r.Add(BandKind::Footer, "rlbISSQN", U(13 + H + 1 + 4), [&, H](BandPainter& b, BandCtx&) {
      titulo(b, 1, "CÁLCULO DO ISSQN");
      const double t = 13;
      caixa(b, 0, t, 740, H + 1);
      double xs[] = {0, 185, 370, 555, 740};
      const char* cs[] = {"INSCRIÇÃO MUNICIPAL", "VALOR TOTAL DOS SERVIÇOS", "BASE DE CÁLCULO DO ISSQN",
                          "VALOR DO ISSQN"};
      std::string vs[] = {emi.IM, Moeda(iss.vServ), Moeda(iss.vBC), Moeda(iss.vISS)};
      for (int i = 0; i < 4; ++i) {
        if (i > 0) vdiv(b, xs[i], t, H + 1);
        celula(b, xs[i], t, xs[i + 1] - xs[i], H + 1, cs[i], vs[i], i == 0 ? Align::Left : Align::Right);
      }
    }).beforePrint = primeira;
  }

  // ---- Additional data (page 1, at the bottom) --------------------------------------
  // The box is 136 high; with ExpandirDadosAdicionaisAuto it grows to the text.
  const Font fInf = FonteInformacoes();
  const double caixaAd = AlturaDadosAdicionais(136);
  r.Add(BandKind::Footer, "rlbDadosAdicionais", U(caixaAd + 33), [&, caixaAd, fInf](BandPainter& b, BandCtx&) {
    titulo(b, 1, "DADOS ADICIONAIS");
    const double t = 13;
    caixa(b, 0, t, 740, caixaAd);
    vdiv(b, 468, t, caixaAd);
    b.Text(R(4, t + 1, 300, 9), fLegenda, "INFORMAÇÕES COMPLEMENTARES");
    b.Text(R(472, t + 1, 260, 9), fLegenda, "RESERVADO AO FISCO");
    b.Memo(R(5, t + 11, 458, caixaAd - 16), fInf, E.dadosAdicionais);
    b.Memo(R(472, t + 11, 261, caixaAd - 16), fInf, n.procNFe.xMsg);
    if (!E.homologacao.empty())
      b.Memo(R(20, t + caixaAd / 2 - 18, 700, 40), Font{"Arial", 14, true}, E.homologacao, Align::Center, kCinzaMarca);
    if (!d.Usuario.empty())
      b.Text(R(0, t + caixaAd + 2, 460, 11), fonte(6),
             "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + d.Usuario);
    if (!d.Sistema.empty()) b.Text(R(380, t + caixaAd + 2, 360, 11), fonte(6), d.Sistema, Align::Right);
  }).beforePrint = primeira;
  if (canhotoRodape) {
    r.Add(BandKind::Footer, "rlbDivisaoRecibo", U(16), divisao).beforePrint = primeira;
    if (comBarra) r.Add(BandKind::Footer, "rlbReciboHeaderBarra", U(alturaBarra), canhotoBarra).beforePrint = primeira;
    else r.Add(BandKind::Footer, "rlbReciboHeader", U(57), canhoto).beforePrint = primeira;
  }

  // Watermark picture, centred across the page. On page 1 it sits halfway
  // between the items heading and the additional data; from page 2 on at
  // 300 from the top. Halves in whole design units, as the form lays them.
  if (FMarcaDagua) {
    auto marca = FMarcaDagua;
    r.overlay = [marca](report::Page& page, BandCtx& c) {
      auto topo = [&page](const char* titulo) -> double {  // the band's top, from its title (1 below it)
        for (const auto& o : page.ops)
          if (auto* t = std::get_if<report::TextOp>(&o))
            if (!t->lines.empty() && t->lines[0] == titulo) return std::round(t->rect.y / U(1)) - 1;
        return -1;
      };
      int y = static_cast<int>(std::floor(page.height / U(1))) / 2 - 234 / 2;
      if (c.page > 1) {
        y = 300;
      } else {
        const double itens = topo("DADOS DO PRODUTO / SERVIÇOS"), adicionais = topo("DADOS ADICIONAIS");
        if (itens >= 0 && adicionais > itens)
          y = static_cast<int>(itens) + static_cast<int>(adicionais - itens) / 2 - 234 / 2;
      }
      report::ImageOp op;
      const int x = static_cast<int>(std::floor(page.width / U(1))) / 2 - 327 / 2;
      op.rect = R(x, y, 327, 234);
      op.image = marca;
      page.ops.insert(page.ops.begin(), op);
    };
  }
  return r.Build();
}

}  // namespace quinvo::prints
