#include "prints/danfe/danfe_retrato_rtc.h"

#include <algorithm>
#include <cmath>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

constexpr double kW = 742;  // band width, design units
constexpr report::Rgb kCinza = 0xDDDDDD;
// Character heights of the design, in pixels, as points.
Font Arial(double px, bool bold = false) { return Font{"Arial", px * 0.75, bold}; }

std::string Valor(double v) { return TFiscNFeDANFeRTC::FormatarValor(v); }

// A field box: title above a value, borders shared with its neighbours.
struct Campo {
  const char* titulo;
  std::string valor;
  double x, w;
  Align a = Align::Left;
};
void Campos(BandPainter& b, double top, const std::vector<Campo>& cs, double h = 24) {
  for (const auto& c : cs) {
    b.Box(R(c.x, top, c.w, h), 0.2);
    b.Text(R(c.x + 2, top + 1, c.w - 4, 8), Arial(7), c.titulo);
    b.Text(R(c.x + 3, top + 10, c.w - 6, 13), Arial(10), c.valor, c.a);
  }
}
// A section title bar: grey, framed, the caption after one blank.
void Titulo(BandPainter& b, const std::string& t, double w = kW) {
  b.Fill(R(0, 2, w, 14), kCinza);
  b.Box(R(0, 2, w, 14), 0.2);
  b.Text(R(0, 2, w, 14), Arial(9, true), " " + t, Align::Left, VAlign::Middle);
}

}  // namespace

TfrlDANFeRLRTC::TfrlDANFeRLRTC(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRL(ADANFe, ANFe, APDF), fpRTC(std::make_unique<TFiscNFeDANFeRTC>(&ANFe)) {}

std::string TfrlDANFeRLRetratoRTC::ComPontos(const std::string& rotulo, const std::string& valor, const Font& f,
                                             double larguraMm) {
  const double w0 = TextEngine::Width(rotulo, f), d = TextEngine::Width(".", f);
  const double livre = larguraMm - w0 - TextEngine::Width(valor, f) - U(2);
  const int n = d > 0 && livre > 0 ? static_cast<int>(livre / d) : 0;
  return rotulo + std::string(n, '.');
}

void TfrlDANFeRLRetratoRTC::CarregarAvisos() {
  const auto& n = fpNFe;
  const auto& ide = n.Ide;
  auto& d = fpDANFe;
  const int cStat = n.procNFe.cStat;
  A = Avisos();
  if (ide.tpAmb == dfe::taHomologacao) A.homologacao = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";
  // Status: first match wins; cancelled and denied texts also go into the banner.
  struct Regra {
    std::vector<int> codigos;
    const char* texto;
    const char* protocolo;
  };
  static const Regra kRegras[] = {
      {{100, 120, 150}, "", nullptr},
      {{101, 135, 151, 155}, "NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"},
      {{110, 205, 301, 302}, "NF-e DENEGADA", "PROTOCOLO DE DENEGAÇÃO DE USO"},
  };
  if (d.Cancelada) {
    A.xMotivo = A.banner = "NF-e CANCELADA";
  } else if (cStat == 0) {
    if (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN) {
      A.xMotivo = "NF-E NÃO ENVIADA PARA SEFAZ";
      A.homologacao = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
    }
  } else {
    const Regra* regra = nullptr;
    for (const auto& r : kRegras)
      if (std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end()) regra = &r;
    if (!regra) A.xMotivo = n.procNFe.xMotivo;
    else if (*regra->texto) A.xMotivo = A.banner = regra->texto;
  }
  // Protocol.
  if (!d.Protocolo.empty()) A.protocolo = d.Protocolo;
  else if (!n.procNFe.nProt.empty()) A.protocolo = n.procNFe.nProt + " - " + TextoDataHora(n.procNFe.dhRecbto);
  if (ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA) {
    A.tituloProtocolo = "DADOS DA NF-E";
    A.protocolo = d.FiscNFe() ? dfe::FormatarChaveAcesso(d.FiscNFe()->GerarChaveContingencia(n)) : "";
  } else if (ide.tpEmis == dfe::teDPEC && n.procNFe.nProt.empty()) {
    A.tituloProtocolo = "NÚMERO DE REGISTRO DO EPEC";
    A.protocolo = d.Protocolo;
  }
  if (d.Cancelada) {
    A.tituloProtocolo = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
  } else {
    for (const auto& r : kRegras)
      if (r.protocolo && std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end())
        A.tituloProtocolo = r.protocolo;
  }
  // Contingency banner.
  if (ide.tpEmis == dfe::teDPEC) {
    if (n.procNFe.nProt.empty())
      A.contingencia = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
  } else if (ide.tpEmis != dfe::teNormal) {
    A.contingencia = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  }
  if (ide.dhCont != dfe::TDateTime{} && !ide.xJust.empty())
    A.linhaContingencia = "Data / Hora da entrada em contingência: " + TextoDataHora(ide.dhCont) +
                          " Motivo contingência: " + ide.xJust;
}

void TfrlDANFeRLRetratoRTC::CarregarDadosAdicionais(double larguraMm, double alturaMm) {
  const std::string t = fpDANFe.ManterInformacoesDadosAdicionais(fpNFe);
  const Font f = Arial(9);
  auto cabe = [&](const std::string& s) {
    return TextEngine::Wrap(s, f, larguraMm).size() * TextEngine::LineHeight(f) <= alturaMm + 1e-9;
  };
  if (cabe(t)) {
    A.dadosAdicionais = t;
    return;
  }
  // Cut at the last blank or line end, word by word, until the box holds it.
  size_t fim = t.size();
  std::string parte = t;
  while (!cabe(parte)) {
    size_t c = parte.find_last_of(" \r\n");
    if (c == std::string::npos || c == 0) {
      fim = 0;
      parte.clear();
      break;
    }
    fim = c;
    parte = t.substr(0, c);
  }
  A.dadosAdicionais = Aparar(parte);
  A.continuacao = Aparar(t.substr(fim));
}

report::Document TfrlDANFeRLRetratoRTC::Montar() {
  auto& r = FReport;
  auto& d = fpDANFe;
  const nfe::TNFe& n = fpNFe;
  const auto& ide = n.Ide;
  const auto& emi = n.Emit;
  const TFiscNFeDANFeRTC& rtc = *fpRTC;
  namespace V = dfe::FiscValidador;
  CarregarAvisos();
  auto logo = std::make_shared<QImage>();
  if (TDFeReportFortes::CarregarLogo(*logo, d.Logo)) FLogo = logo;
  const std::string numero =
      "Nº " + (d.FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(ide.nNF))
                                         : std::to_string(ide.nNF));
  const std::string serie = "SÉRIE " + FormatarComMascara(ide.serie, "000");
  const std::string chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  auto primeira = [](BandCtx& c) { return c.FirstPage(); };

  // ---- Receipt stub (page 1; at the foot with the stub at the bottom) --------------------
  std::string resumo;
  if (d.ExibeResumoCanhoto)
    resumo = !d.TextoResumoCanhoto.empty() ? d.TextoResumoCanhoto
                                           : "EMISSÃO: " + TextoData(ide.dEmi) + "  -  DEST. / REM.: " + n.Dest.xNome +
                                                 "  -  VALOR TOTAL: R$ " + Valor(rtc.TotalNota().vNF);
  auto canhoto = [&, resumo, numero, serie](BandPainter& b, BandCtx&) {
    b.Box(R(0, 0, 621, 30), 0.2);
    b.Text(R(3, 3, 615, 9), Arial(7, true),
           "RECEBEMOS DE " + emi.xNome + " OS PRODUTOS/SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO");
    b.Text(R(3, 16, 615, 9), Arial(7), resumo);
    Campos(b, 29, {{"DATA DE RECEBIMENTO", "", 0, 176}, {"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "", 175, 446}}, 29);
    b.Box(R(620, 0, 122, 58), 0.2);
    b.Text(R(620, 4, 122, 16), Arial(13, true), "NF-e", Align::Center);
    b.Text(R(620, 22, 122, 12), Arial(9), numero, Align::Center);
    b.Text(R(620, 36, 122, 12), Arial(9), serie, Align::Center);
  };
  auto corte = [](BandPainter& b, BandCtx&) { b.Line(0, U(6), U(kW), U(6), 0.2, report::Dash::Dotted); };
  const bool rodape = d.PosCanhoto == prRodape;
  if (!rodape) {
    r.Add(BandKind::Header, "rlbCanhoto", U(58), canhoto).beforePrint = primeira;
    r.Add(BandKind::Header, "rlbDivisaoCanhoto", U(12), corte).beforePrint = primeira;
  }

  // ---- Issuer, DANFE box, key, protocol and registrations (every page) -----------------
  r.Add(BandKind::Header, "rlbEmitente", U(160), [&, numero, serie, chave](BandPainter& b, BandCtx& c) {
    b.Box(R(0, 0, 234, 88), 0.2);
    const auto& a = emi.EnderEmit;
    std::string ender = Aparar(a.xLgr) + (a.nro != "0" ? ", " + a.nro : "") +
                        (a.xCpl.empty() ? "" : " " + Aparar(a.xCpl)) + " - " + Aparar(a.xBairro) + "\r\n" + a.xMun +
                        "/" + a.UF + " - CEP " + V::FormatarCEPInt(a.CEP);
    if (!a.fone.empty()) ender += "\r\nFONE: " + V::FormatarFone(a.fone);
    if (!d.Site.empty()) ender += "\r\n" + d.Site;
    if (!d.Email.empty()) ender += "\r\n" + d.Email;
    const std::string nome = d.ManterNomeImpresso(emi.xNome, emi.xFant);
    if (FLogo && d.ExpandeLogoMarca) {
      b.Image(R(2, 2, 230, 84), FLogo);
    } else if (FLogo && d.LogoemCima) {
      b.Image(R(4, 2, 226, 28), FLogo);
      b.Memo(R(4, 31, 226, 14), Arial(11, true), nome, Align::Center);
      b.Memo(R(4, 47, 226, 37), Arial(8), ender, Align::Center);
    } else {
      const double x = FLogo ? 78 : 4, w = FLogo ? 152 : 226;
      if (FLogo) b.Image(R(4, 9, 70, 70), FLogo);
      b.Memo(R(x, 8, w, 28), Arial(11, true), nome, Align::Center);
      b.Memo(R(x, 38, w, 46), Arial(8), ender, Align::Center);
    }
    b.Box(R(233, 0, 120, 88), 0.2);
    b.Text(R(233, 2, 120, 18), Arial(14, true), "DANFE", Align::Center);
    b.Memo(R(233, 19, 120, 16), Arial(7), "DOCUMENTO AUXILIAR DA\r\nNOTA FISCAL ELETRÔNICA", Align::Center);
    b.Box(R(282, 36, 22, 18), 0.2);
    b.Text(R(282, 36, 22, 18), Arial(11, true), dfe::TipoNFeToStr(ide.tpNF), Align::Center, VAlign::Middle);
    b.Text(R(233, 55, 120, 9), Arial(7), "0 - ENTRADA   1 - SAÍDA", Align::Center);
    b.Text(R(233, 64, 120, 11), Arial(8, true), numero, Align::Center);
    b.Text(R(235, 75, 48, 11), Arial(7), serie, Align::Right);
    b.Text(R(283, 75, 40, 11), Arial(7), "FOLHA " + std::to_string(c.page), Align::Right);
    b.Text(R(323, 75, 28, 11), Arial(7), "/" + std::to_string(c.pages > 0 ? c.pages : c.page));
    b.Box(R(352, 0, 390, 88), 0.2);
    // The bars keep about fifteen modules of quiet zone inside the key box.
    b.Code128(R(372, 3, 350, 30), chave);
    b.HLine(U(352), U(35), U(390));
    b.Text(R(354, 36, 386, 8), Arial(7), "CHAVE DE ACESSO");
    b.Text(R(354, 46, 386, 13), Arial(9, true), dfe::FormatarChaveAcesso(chave), Align::Center);
    b.HLine(U(352), U(61), U(390));
    b.Memo(R(354, 63, 386, 22), Arial(7),
           "Consulta de autenticidade no portal nacional da NF-e\r\n" + TfrlDANFeRLRetrato::EnderecoPortal +
               " ou no site da Sefaz Autorizadora",
           Align::Center);
    if (!A.xMotivo.empty()) {
      b.Fill(R(354, 7, 386, 22), report::kWhite);
      b.Text(R(354, 7, 386, 22), Arial(19, true), A.xMotivo, Align::Center, VAlign::Middle, 0xFF0000);
    }
    Campos(b, 87, {{"NATUREZA DA OPERAÇÃO", ide.natOp, 0, 353}, {A.tituloProtocolo.c_str(), A.protocolo, 352, 390, Align::Right}});
    Campos(b, 110, {{"INSCRIÇÃO ESTADUAL", emi.IE, 0, 291},
                    {"INSCRIÇÃO ESTADUAL DO SUBSTITUTO TRIBUTÁRIO", emi.IEST, 290, 245},
                    {"CNPJ / CPF", V::FormatarCNPJouCPF(emi.CNPJCPF), 534, 208, Align::Right}});
    Campos(b, 133, {{"CÓDIGO DO REGIME TRIBUTÁRIO", rtc.Emitente().CRT, 0, 403},
                    {"TIPO DE REGIME DE APURAÇÃO DO IBS E DA CBS", rtc.Emitente().TipoRegimeApuracao, 402, 340}});
  });

  // ---- Recipient, pick-up and delivery ----------------------------------------------------
  r.Add(BandKind::Title, "rlbDestinatario", U(85), [&](BandPainter& b, BandCtx&) {
    const auto& dst = n.Dest;
    const auto& e = dst.EnderDest;
    Titulo(b, "DESTINATÁRIO / REMETENTE");
    std::string doc = !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : V::FormatarCNPJouCPF(dst.CNPJCPF);
    Campos(b, 15, {{"NOME / RAZÃO SOCIAL", dst.xNome, 0, 420}, {"CNPJ / CPF", doc, 419, 180},
                   {"DATA DE EMISSÃO", TextoData(ide.dEmi), 598, 144}});
    Campos(b, 38, {{"ENDEREÇO", e.xLgr + (e.nro != "0" ? ", " + e.nro : "") + (e.xCpl.empty() ? "" : " " + e.xCpl), 0, 360},
                   {"BAIRRO / DISTRITO", e.xBairro, 359, 160},
                   {"CEP", V::FormatarCEPInt(e.CEP), 518, 81},
                   {"DATA DE ENTRADA / SAÍDA", TextoData(dfe::DateOf(ide.dSaiEnt)), 598, 144}});
    Campos(b, 61, {{"MUNICÍPIO", e.xMun, 0, 225}, {"FONE / FAX", V::FormatarFone(e.fone), 224, 125},
                   {"UF", e.UF, 348, 40}, {"INSCRIÇÃO ESTADUAL", dst.IE, 387, 212},
                   {"HORA DE SAÍDA", Hora(ide.dSaiEnt), 598, 144}});
  });
  auto local = [&](const char* nome, const char* tit, const nfe::TLocal& l) {
    r.Add(BandKind::Title, nome, U(85), [&l, tit](BandPainter& b, BandCtx&) {
      Titulo(b, tit);
      Campos(b, 15, {{"NOME / RAZÃO SOCIAL", l.xNome, 0, 420}, {"CNPJ / CPF", V::FormatarCNPJouCPF(l.CNPJCPF), 419, 180},
                     {"INSCRIÇÃO ESTADUAL", l.IE, 598, 144}});
      Campos(b, 38, {{"ENDEREÇO", l.xLgr + (l.nro != "0" ? ", " + l.nro : "") + (l.xCpl.empty() ? "" : " - " + l.xCpl), 0, 360},
                     {"BAIRRO / DISTRITO", l.xBairro, 359, 240}, {"CEP", V::FormatarCEPInt(l.CEP), 598, 144}});
      Campos(b, 61, {{"MUNICÍPIO", l.xMun, 0, 360}, {"FONE / FAX", V::FormatarFone(l.fone), 359, 180},
                     {"UF", l.UF, 538, 204}});
    }).beforePrint = [&l](BandCtx&) { return !l.xLgr.empty(); };
  };
  local("rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", n.Retirada);
  local("rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", n.Entrega);

  // ---- Invoice, installments and payments: three columns of boxes -----------------------
  const auto& fat = n.Cobr.Fat;
  const bool linhaFatura = !fat.nFat.empty() && d.ExibeCampoFatura;
  const bool parcelas = rtc.ExibeFatura() && d.ExibeCampoDuplicata;
  if (linhaFatura || parcelas) {
    const double inicio = linhaFatura ? 38 : 15;
    const int k = parcelas ? n.Cobr.Dup.Count() : 0;
    const double altura = inicio + std::ceil(k / 3.0) * 23 + 1;
    r.Add(BandKind::Title, "rlbFatura", U(altura), [&, inicio, k, linhaFatura](BandPainter& b, BandCtx&) {
      Titulo(b, "FATURA / DUPLICATA");
      if (linhaFatura)
        Campos(b, 15, {{"DADOS DA FATURA - NÚMERO", fat.nFat, 0, 186}, {"VALOR ORIGINAL", Valor(fat.vOrig), 185, 185},
                       {"VALOR DESCONTO", Valor(fat.vDesc), 369, 185}, {"VALOR LÍQUIDO", Valor(fat.vLiq), 553, kW - 553}});
      for (int i = 0; i < k; ++i) {
        const auto& dup = n.Cobr.Dup.Items(i);
        const double x = (i % 3) * 246.0, top = inicio + (i / 3) * 23.0;
        Campos(b, top, {{"FATURA/DUPLICATA", dup.nDup, x, 98}, {"VENCIMENTO", TextoData(dup.dVenc), x + 97, 70},
                        {"VALOR", Valor(dup.vDup), x + 166, i % 3 == 2 ? kW - x - 166 : 81, Align::Right}});
      }
    });
  }
  if (d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    const int k = n.pag.Count();
    r.Add(BandKind::Title, "rlbPagamento", U(std::ceil(k / 3.0) * 23 + 16), [&, k](BandPainter& b, BandCtx&) {
      Titulo(b, "PAGAMENTO");
      for (int i = 0; i < k; ++i) {
        const auto& p = n.pag.Items(i);
        const double x = (i % 3) * 246.0, top = 15 + (i / 3) * 23.0;
        Campos(b, top, {{"FORMA DE PAGAMENTO", nfe::TipoPagamentoToDescricao(p.tPag, p.xPag), x, 167},
                        {"VALOR", Valor(p.vPag), x + 166, i % 3 == 2 ? kW - x - 166 : 81, Align::Right}});
      }
    });
  }

  // ---- Totals ---------------------------------------------------------------------------------
  const auto tn = rtc.TotalNota();
  const auto ti = rtc.TotalICMSIPI();
  const auto tr = rtc.TotalIBSCBSIS();
  const auto iss = rtc.ISSQN();
  auto totais = [&](const char* nome, const char* tit, double h, std::vector<Campo> cs, bool mostra,
                    std::vector<Campo> cs2 = {}) {
    if (!mostra) return;
    r.Add(BandKind::Title, nome, U(h), [tit, cs, cs2](BandPainter& b, BandCtx&) {
      if (*tit) Titulo(b, tit);
      Campos(b, *tit ? 15 : 0, cs);
      if (!cs2.empty()) Campos(b, 38, cs2);
    });
  };
  const Align D = Align::Right;
  totais("rlbTotalNota", "TOTAL DOS PRODUTOS E TOTAL DA NOTA", 62,
         {{"VALOR TOTAL DOS PRODUTOS", Valor(tn.vProd), 0, 165, D}, {"VALOR DO FRETE", Valor(tn.vFrete), 164, 147, D},
          {"VALOR DO SEGURO", Valor(tn.vSeg), 310, 147, D}, {"DESCONTO", Valor(tn.vDesc), 456, 137, D},
          {"OUTRAS DESPESAS", Valor(tn.vOutro), 592, 150, D}},
         true, {{"VALOR TOTAL DA NOTA", Valor(tn.vNF), 0, kW, D}});
  totais("rlbTotalICMSIPI", "TOTAL DO ICMS / IPI", 39,
         {{"BASE DE CÁLCULO DO ICMS", Valor(ti.vBC), 0, 165, D}, {"VALOR DO ICMS", Valor(ti.vICMS), 164, 147, D},
          {"BASE DE CÁLCULO DO ICMS ST", Valor(ti.vBCST), 310, 147, D}, {"VALOR DO ICMS ST", Valor(ti.vST), 456, 137, D},
          {"VALOR DO IPI", Valor(ti.vIPI), 592, 150, D}},
         true);
  totais("rlbICMSFCPDifal", "", 24,
         {{"VALOR DO FCP", Valor(ti.vFCP), 0, 185, D}, {"VALOR DO FCP RETIDO POR ST", Valor(ti.vFCPST), 184, 166, D},
          {"VALOR DO DIFAL NA UF DE DESTINO", Valor(ti.vICMSUFDest), 349, 185, D},
          {"VALOR DO FCP NA UF DE DESTINO", Valor(ti.vFCPUFDest), 533, 209, D}},
         ti.ExibeFCPDifal);
  totais("rlbICMSMonofasico", "", 24,
         {{"BC DO ICMS MONOFÁSICO", Valor(ti.qBCMono), 0, 185, D},
          {"VALOR DO ICMS MONOFÁSICO", Valor(ti.vICMSMono), 184, 166, D},
          {"BC DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(ti.qBCMonoReten), 349, 185, D},
          {"VALOR DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(ti.vICMSMonoReten), 533, 209, D}},
         ti.ExibeMonofasico);
  totais("rlbTotalIBSCBSIS", "TOTAL DO IBS / CBS / IS", 39,
         {{"VALOR DA CBS", Valor(tr.vCBS), 0, 200, D}, {"VALOR DO IBS UF", Valor(tr.vIBSUF), 199, 181, D},
          {"VALOR DO IBS MUNICÍPIO", Valor(tr.vIBSMun), 379, 184, D},
          {"VALOR DO IMPOSTO SELETIVO", Valor(tr.vIS), 562, 180, D}},
         true);
  totais("rlbIBSCBSMonofasico", "", 24,
         {{"VALOR DO IBS MONOFÁSICO", Valor(tr.vIBSMono), 0, 185, D},
          {"VALOR DA CBS MONOFÁSICA", Valor(tr.vCBSMono), 184, 128, D},
          {"VALOR DO IBS MONOFÁSICO POR RETENÇÃO", Valor(tr.vIBSMonoReten), 311, 244, D},
          {"VALOR DA CBS MONOFÁSICA POR RETENÇÃO", Valor(tr.vCBSMonoReten), 554, 188, D}},
         tr.ExibeMonofasico);
  totais("rlbISSQN", "CÁLCULO DO ISSQN", 39,
         {{"INSCRIÇÃO MUNICIPAL", iss.IM, 0, 208}, {"VALOR TOTAL DOS SERVIÇOS", Valor(iss.vServ), 207, 178, D},
          {"BASE DE CÁLCULO DO ISSQN", Valor(iss.vBC), 384, 178, D}, {"VALOR DO ISSQN", Valor(iss.vISS), 561, 181, D}},
         iss.Exibe);

  // ---- Carrier and volumes --------------------------------------------------------------------
  if (rtc.ExibeTransporte()) {
    const auto& t = n.Transp;
    const int vols = std::max(1, t.Vol.Count());
    const double alturaVol = vols * 12.0 + 11;
    r.Add(BandKind::Title, "rlbTransportador", U(61 + alturaVol + 1), [&, alturaVol](BandPainter& b, BandCtx&) {
      const auto& tp = t.Transporta;
      Titulo(b, "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
      bool ok = false;
      auto versao = nfe::DblToVersaoDF(ok, n.infNFe.Versao);
      Campos(b, 15, {{"RAZÃO SOCIAL", tp.xNome, 0, 223},
                     {"FRETE POR CONTA", nfe::ModalidadeFreteToDescricao(t.modFrete, versao), 222, 103},
                     {"CÓDIGO ANTT", t.veicTransp.RNTC, 324, 104}, {"PLACA DO VEÍCULO", t.veicTransp.placa, 427, 103},
                     {"UF", t.veicTransp.UF, 529, 61}, {"CNPJ / CPF", V::FormatarCNPJouCPF(tp.CNPJCPF), 589, 153}});
      Campos(b, 38, {{"ENDEREÇO", tp.xEnder, 0, 297}, {"MUNICÍPIO", tp.xMun, 296, 179}, {"UF", tp.UF, 474, 58},
                     {"INSCRIÇÃO ESTADUAL", tp.IE, 531, 211}});
      std::string col[6];
      for (int i = 0; i < t.Vol.Count(); ++i) {
        const auto& v = t.Vol.Items(i);
        std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB), Peso(v.pesoL)};
        for (int j = 0; j < 6; ++j) col[j] += (i ? "\r\n" : "") + vs[j];
      }
      struct Vol {
        const char* t;
        double x, w;
        Align a;
      } vs[] = {{"QUANTIDADE", 0, 119, D}, {"ESPÉCIE", 118, 148, Align::Left}, {"MARCA", 265, 119, Align::Left},
                {"NUMERAÇÃO", 383, 133, Align::Left}, {"PESO BRUTO", 515, 111, D}, {"PESO LÍQUIDO", 625, 117, D}};
      for (int j = 0; j < 6; ++j) {
        b.Box(R(vs[j].x, 61, vs[j].w, alturaVol), 0.2);
        b.Text(R(vs[j].x + 2, 62, vs[j].w - 4, 8), Arial(7), vs[j].t);
        b.Memo(R(vs[j].x + 3, 71, vs[j].w - 6, alturaVol - 11), Arial(10), col[j], vs[j].a);
      }
    });
  }

  // ---- Banners --------------------------------------------------------------------------------
  if (!A.banner.empty()) {
    r.Add(BandKind::ColumnHeader, "rlbCanceladaDenegada", U(24), [this](BandPainter& b, BandCtx&) {
      b.Fill(R(0, 3, kW, 20), 0xC0C0C0);
      b.Text(R(0, 3, kW, 20), Arial(16, true), A.banner, Align::Center, VAlign::Middle);
    });
  }
  if (!A.contingencia.empty()) {
    const double h = A.linhaContingencia.empty() ? 24 : 24 + 14;
    r.Add(BandKind::ColumnHeader, "rlbAvisoContingencia", U(h), [this](BandPainter& b, BandCtx&) {
      b.Fill(R(0, 3, kW, 20), 0xC0C0C0);
      b.Text(R(0, 3, kW, 20), Arial(16, true), A.contingencia, Align::Center, VAlign::Middle);
      b.Memo(R(0, 24, kW, 12), Arial(9), A.linhaContingencia, Align::Center);
    });
  }

  // ---- Items: description, CST / CFOP, quantity, values, then bases, rates and tax values ----
  // Column lefts of the item grid.
  static const double kCol[] = {0, 149, 195, 251, 314, 378, 472, 593, 741};
  if (n.Det.Count() > 0) {
    r.Add(BandKind::ColumnHeader, "rlbCabecalhoItens", U(37), [](BandPainter& b, BandCtx& c) {
      Titulo(b, c.page > 1 ? "CONTINUAÇÃO DOS DADOS DOS PRODUTOS / SERVIÇOS" : "DADOS DOS PRODUTOS / SERVIÇOS");
      const char* cab[] = {"DESCRIÇÃO DO PRODUTO / SERVIÇO", "CST /\nCFOP", "QTD / UN", "VLR UNIT", "VLR TOTAL",
                           "BASES DE CÁLCULO", "ALÍQUOTAS", "VALOR DOS TRIBUTOS"};
      for (int i = 0; i < 8; ++i) {
        const double x = kCol[i], w = (i == 7 ? kW : kCol[i + 1]) - x;
        b.Box(R(x, 15, w, 22), 0.2);
        b.Memo(R(x + 1, cab[i][0] == 'C' && i == 1 ? 16 : 21, w - 2, 20), Arial(7, true), cab[i], Align::Center);
      }
    });
  }
  r.rows = n.Det.Count();
  struct Item {
    TFiscNFeDANFeRTCItem rec;
    std::string xProd, detalhe, classificacao, quantidade, unitario, total;
    double alturaDetalhe = 0, altura = 38;
  };
  auto itens = std::make_shared<std::vector<Item>>();
  const Font f7 = Arial(7), f8 = Arial(8);
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& p = n.Det.Items(i).Prod;
    Item it;
    it.rec = rtc.Item(i);
    it.xProd = d.ManterCodigoEANXProd(p.cEAN, p.cProd, p.xProd);
    std::string det = d.ManterXProd(n, i);
    det = det.size() >= p.xProd.size() ? det.substr(p.xProd.size()) : "";
    if (d.ExibeInforAdicProduto == infSeparadamente) {
      std::string ad = Aparar(n.Det.Items(i).infAdProd);
      const std::string q = d.CaractereQuebraDeLinha();
      for (size_t at; !q.empty() && (at = ad.find(q)) != std::string::npos;) ad.replace(at, q.size(), "\r\n");
      det = ad + det;
    }
    det = Aparar(det);
    if (det.rfind("- ", 0) == 0) det = Aparar(det.substr(2));
    it.detalhe = det;
    it.classificacao = rtc.ClassificacaoItem(i);
    TTextosItem t = TextosItem(d, n, i);
    std::string un = Aparar(t.un);
    for (size_t at = 0; (at = un.find("\r\n", at)) != std::string::npos; at += 6) un.replace(at, 2, "]\r\n[");
    it.quantidade = t.qtd + "\r\n[" + un + "]";
    it.unitario = t.vun;
    it.total = Valor(double(p.vProd));
    const double lh = TextEngine::LineHeight(f7) / U(1);
    const double hx = TextEngine::Wrap(it.xProd, f8, U(140)).size() * TextEngine::LineHeight(f8) / U(1);
    it.alturaDetalhe = det.empty() ? 0 : TextEngine::Wrap(det, f7, U(140)).size() * lh;
    const double topoDet = 1 + std::max(9.0, hx);
    const double topoClass = std::max(37 - 9.0, topoDet + it.alturaDetalhe);
    const double hq = TextEngine::Wrap(it.quantidade, f7, U(53)).size() * lh;
    it.altura = std::max({38.0, 1 + hq + 1, topoClass + 9 + 1});
    itens->push_back(std::move(it));
  }
  report::Band& item = r.Add(BandKind::Detail, "rlbItem", 0, [itens, f7, f8](BandPainter& b, BandCtx& c) {
    const Item& it = (*itens)[c.row];
    const double h = it.altura;
    for (double x : kCol) b.VLine(U(x), 0, U(h));
    b.HLine(0, U(h), U(741));
    double hx = b.Memo(R(2, 1, 140, 9), f8, it.xProd) / U(1);
    const double topoDet = 1 + std::max(9.0, hx);
    b.Memo(R(2, topoDet, 140, 9), f7, it.detalhe);
    const double topoClass = std::max(37 - 9.0, topoDet + it.alturaDetalhe);
    b.Text(R(2, topoClass, 146, 9), f7, it.classificacao, Align::Right);
    b.Text(R(151, 1, 43, 9), f7, "CST....." + it.rec.CST);
    b.Text(R(151, 10, 43, 9), f7, "CFOP.." + it.rec.CFOP);
    b.Memo(R(197, 1, 53, 9), f7, it.quantidade, Align::Center);
    b.Text(R(253, 1, 60, 9), f7, it.unitario, Align::Right);
    b.Text(R(316, 1, 61, 9), f7, it.total, Align::Right);
    auto par = [&](double x, double y, double w, const TFiscNFeDANFeRTCTributo& t, bool aliquota) {
      const std::string v = aliquota ? TFiscNFeDANFeRTC::FormatarAliquota(t.Valor) : Valor(t.Valor);
      b.Text(R(x, y, w, 9), f7, ComPontos(t.Rotulo, v, f7, U(w)));
      b.Text(R(x, y, w, 9), f7, v, Align::Right);
    };
    for (int i = 0; i < 4; ++i) par(380, 1 + 9.0 * i, 91, it.rec.Bases[i], false);
    for (int lin = 0; lin < 3; ++lin) {
      for (int col = 0; col < 2; ++col) {
        par(col ? 536 : 474, 1 + 9.0 * lin, 56, it.rec.Aliquotas[lin * 2 + col], true);
        par(col ? 670 : 595, 1 + 9.0 * lin, 69, it.rec.Valores[lin * 2 + col], false);
      }
      b.Text(R(530, 1 + 9.0 * lin, 6, 9), f7, "/", Align::Center);
      b.Text(R(664, 1 + 9.0 * lin, 6, 9), f7, "/", Align::Center);
    }
  });
  item.height = [itens](BandCtx& c) { return U((*itens)[c.row].altura); };

  // ---- Additional data with the QR code (page 1), footer, continuation -----------------------
  const bool qr = rtc.ExibeQRCode();
  CarregarDadosAdicionais(U(361), U(74));
  r.Add(BandKind::Footer, "rlbDadosAdicionais", U(102), [this, &n, &rtc, qr](BandPainter& b, BandCtx&) {
    Titulo(b, "DADOS ADICIONAIS", qr ? 611 : kW);
    b.Box(R(0, 15, 367, 86), 0.2);
    b.Text(R(2, 16, 363, 8), Arial(7), "INFORMAÇÕES COMPLEMENTARES");
    b.Memo(R(3, 25, 361, 74), Arial(9), A.dadosAdicionais);
    const double wf = qr ? 245 : kW - 366;
    b.Box(R(366, 15, wf, 86), 0.2);
    b.Text(R(368, 16, wf - 4, 8), Arial(7), "RESERVADO AO FISCO");
    b.Memo(R(369, 25, wf - 6, 74), Arial(9), n.procNFe.xMsg);
    if (qr) {
      b.Box(R(616, 2, 126, 99), 0.2);
      b.Fill(R(617, 3, 124, 13), kCinza);
      b.Text(R(617, 3, 124, 13), Arial(9, true), "QR CODE", Align::Center, VAlign::Middle);
      b.HLine(U(616), U(16), U(126));
      b.Qr(R(636, 18, 86, 80), rtc.QRCode());
    }
    if (!A.homologacao.empty())
      b.Text(R(0, 45, kW, 24), Arial(19, true), A.homologacao, Align::Center, VAlign::Middle, 0x909090);
  }).beforePrint = primeira;
  const std::string usuario =
      d.Usuario.empty() ? "" : "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + d.Usuario;
  const std::string sistema = d.Sistema;
  r.Add(BandKind::Footer, "rlbRodape", U(12), [usuario, sistema](BandPainter& b, BandCtx&) {
    b.Text(R(0, 1, 370, 10), Arial(6), usuario);
    b.Text(R(372, 1, 370, 10), Arial(6), sistema, Align::Right);
  });
  if (rodape) {
    r.Add(BandKind::Footer, "rlbDivisaoCanhoto", U(12), corte).beforePrint = primeira;
    r.Add(BandKind::Footer, "rlbCanhoto", U(58), canhoto).beforePrint = primeira;
  }
  if (!A.continuacao.empty()) {
    r.bands.push_back(BandaTextoContinuo("rlbContinuacao", " CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES",
                                         Arial(9, true), A.continuacao, Arial(9),
                                         [](const BandCtx&) { return Faixa{0, kW}; },
                                         [](const BandCtx& c) { return c.page == 1; }));
  }
  return r.Build();
}

}  // namespace quinvo::prints
