// The A5 DACTE: header bands, the originating documents as detail rows
// (four a page), the observations at the foot of page 1.
#include <algorithm>
#include <cstdio>
#include <memory>

#include <QImage>

#include "platform/report/text_engine.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace cte;
using namespace dacte;
using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;
using report::Font;

namespace {
std::string& ProtocoloA5() {
  static std::string p;
  return p;
}
constexpr int kLinhasPorPagina = 4;
const Font kA5Legenda{"Arial", 4.5};
const Font kA5Valor{"Arial", 5.5};
}  // namespace

void TfrmDACTeRLRetratoA5::ProtocoloCTe(const std::string& AProtocolo) { ProtocoloA5() = AProtocolo; }

TfrmDACTeRL::FormClass TfrmDACTeRLRetratoA5::Classe() {
  return [](TFiscCTeDACTeRL& d, const TCTe& c) -> std::unique_ptr<TfrmDACTeRL> {
    return std::make_unique<TfrmDACTeRLRetratoA5>(d, c);
  };
}

void TfrmDACTeRLRetratoA5::Preparar() {
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  TDadosDACTe& d = FDados = TDadosDACTe();
  PrepararComum(d, c, fpDACTe, ProtocoloA5(), true);
  FDocumentos = CarregarDocumentosCTe(c, true);
  d.tomador = TomadorToTexto(!ide.toma4.xNome.empty() ? ide.toma4.toma : ide.toma03.Toma);
  // Road summary.
  const auto& rodo = c.infCTeNorm.rodo;
  d.rntrc = rodo.RNTRC;
  d.ciot = rodo.CIOT;
  d.lotacao = rodo.lota == ltSim ? "SIM" : "NÃO";
  if (rodo.dPrev != dfe::TDateTime{}) d.dataEntrega = TextoData(rodo.dPrev);
  // Observations.
  const std::string marcador = fpDACTe.CaractereQuebraDeLinha();
  std::string obs = TrocarQuebras(c.compl_.xObs, "");
  auto linha = [&obs](const std::string& l) { obs += (obs.empty() ? "" : "\n") + l; };
  for (int i = 0; i < c.compl_.ObsCont.Count(); ++i)
    linha(TrocarQuebras(c.compl_.ObsCont[i].xCampo, "") + ": " + TrocarQuebras(c.compl_.ObsCont[i].xTexto, ""));
  const int cStat = c.procCTe.cStat;
  const bool protocolado = cStat == 100 || cStat == 101 || cStat == 110;
  if ((ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA) && !protocolado)
    linha("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (ide.tpEmis == dfe::teDPEC) linha("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
  d.observacoes = TrocarQuebras(obs, marcador);
  for (int i = 0; i < c.compl_.ObsFisco.Count(); ++i)
    d.reservadoFisco += (i ? "\n" : "") + c.compl_.ObsFisco[i].xCampo + ": " + c.compl_.ObsFisco[i].xTexto;
  d.reservadoFisco = TrocarQuebras(d.reservadoFisco, marcador);
  if (ide.tpAmb == dfe::taHomologacao) d.carimbo = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  else if (cStat < 1) d.carimbo = "CT-E NÃO ENVIADO PARA SEFAZ";
  else if (cStat == 101) d.carimbo = "CT-e CANCELADO";
  else if (cStat == 110) d.carimbo = "CT-e DENEGADO";
  else if (cStat != 100) d.carimbo = c.procCTe.xMotivo;
  d.sistema = fpDACTe.Sistema + " - " + fpDACTe.Usuario;
}

void TfrmDACTeRLRetratoA5::Montar(report::BandReport& r) {
  r.pageWidth = 210;
  r.pageHeight = 148;
  const TDadosDACTe& d = FDados;
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  const bool normal = ide.tpCTe == tcNormal, aereo = ide.modal == dfe::mdAereo;
  auto logo = std::make_shared<QImage>();
  const bool comLogo = !Aparar(fpDACTe.Logo).empty() && TDFeReportFortes::CarregarLogo(*logo, fpDACTe.Logo);
  auto primeira = [](BandCtx& ctx) { return ctx.FirstPage(); };
  auto band = [&](BandKind k, const std::string& nome, double h, std::function<void(BandPainter&, BandCtx&)> draw) {
    report::Band& b = r.Add(k, nome, h, std::move(draw));
    b.beforePrint = primeira;
  };
  auto campo = [](BandPainter& b, double x, double y, double w, double h, const std::string& l, const std::string& v,
                  Align a = Align::Left) {
    b.Box({x, y, w, h});
    b.Text({x + 0.5, y + 0.2, w - 1, 1.9}, kA5Legenda, l);
    b.Text({x + 0.5, y + 2.0, w - 1, h - 2.1}, kA5Valor, v, a);
  };
  auto recibo = [&d, campo](BandPainter& b, const std::string& prefixo) {
    const double w = b.Width();
    b.Memo({1, 0.4, w * 0.78, 3}, kA5Legenda,
           "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
           "CONTRATO DE TRANSPORTE");
    const char* l[] = {"NOME", "RG", "ASSINATURA / CARIMBO", "CHEGADA DATA/HORA", "SAÍDA DATA/HORA"};
    for (int i = 0; i < 5; ++i) campo(b, w * 0.8 / 5 * i, 3.5, w * 0.8 / 5, 6.5, l[i], i >= 3 ? "__/__/__    __:__" : "");
    b.Box({w * 0.8, 0, w * 0.2, 10});
    b.Text({w * 0.8, 0.5, w * 0.2, 3}, kTitulo, "CT-E", Align::Center);
    b.Text({w * 0.8, 3.6, w * 0.2, 3}, kA5Valor, prefixo + d.numero, Align::Center);
    b.Text({w * 0.8, 6.5, w * 0.2, 3}, kA5Valor, "SÉRIE: " + d.serie, Align::Center);
  };
  if (normal && !aereo && fpDACTe.PosCanhoto == prcCabecalho)
    band(BandKind::Header, "rlb_01_Recibo", 10.5, [recibo](BandPainter& b, BandCtx&) { recibo(b, "No "); });
  if (normal && aereo)
    band(BandKind::Header, "rlb_01_Recibo_Aereo", 8, [](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, 8});
      b.Text({1, 0.5, w / 2, 2}, kA5Legenda, "EXPEDIDOR / REMETENTE");
      b.Text({w / 2, 0.5, w / 2, 2}, kA5Legenda, "DESTINATÁRIO / RECEBEDOR");
      const char* l[] = {"NOME", "RG", "DATA / HORA", "ASSINATURA"};
      for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) b.Text({w / 2 * k + w / 8 * i + 1, 3, w / 8, 2}, kA5Legenda, l[i]);
    });
  // Header (every page).
  r.Add(BandKind::Header, "rlb_02_Cabecalho", 25, [&d, logo, comLogo, campo](BandPainter& b, BandCtx& ctx) {
    const double w = b.Width(), we = w * 0.36;
    b.Box({0, 0, we, 19});
    double xe = 1;
    if (comLogo) {
      b.Image({1, 1, 14, 14}, logo);
      xe = 16;
    }
    for (size_t i = 0; i < d.emitente.size(); ++i)
      b.Text({xe, 0.6 + 1.9 * static_cast<double>(i), we - xe - 1, 1.9}, i == 0 ? kA5Valor : kA5Legenda, d.emitente[i]);
    b.Box({we, 0, w - we, 5});
    b.Text({we, 0.3, (w - we) * 0.3, 3}, kTitulo, "DACTE", Align::Center);
    b.Text({we + (w - we) * 0.3, 0.5, (w - we) * 0.7, 3}, kA5Legenda,
           "Documento Auxiliar do Conhecimento de Transporte Eletrônico");
    const double cw = (w - we) / 7;
    char folha[32];
    std::snprintf(folha, sizeof folha, "%02d/%02d", ctx.page, std::max(ctx.pages, ctx.page));
    campo(b, we, 5, cw * 1.2, 5, "MODAL", d.modal);
    campo(b, we + cw * 1.2, 5, cw * 0.7, 5, "MODELO", d.modelo);
    campo(b, we + cw * 1.9, 5, cw * 0.7, 5, "SÉRIE", d.serie);
    campo(b, we + cw * 2.6, 5, cw * 1.2, 5, "NÚMERO", d.numero);
    campo(b, we + cw * 3.8, 5, cw * 0.8, 5, "FOLHA", folha);
    campo(b, we + cw * 4.6, 5, cw * 2.4, 5, "DATA E HORA DE EMISSÃO", d.emissao);
    b.Code128({we + 2, 10.5, w - we - 4, 6}, d.chave);
    campo(b, we, 17, (w - we) * 0.5, 4, "INSC. SUFRAMA DO DESTINATÁRIO", d.inscSuframa);
    campo(b, we + (w - we) * 0.5, 17, (w - we) * 0.5, 4, "Chave de acesso", d.chaveFormatada);
    campo(b, 0, 21, w * 0.18, 4, "TIPO DO CT-E", d.tipoCTe);
    campo(b, w * 0.18, 21, w * 0.18, 4, "TIPO DO SERVIÇO", d.tipoServico);
    campo(b, w * 0.36, 21, w * 0.24, 4, "TOMADOR DO SERVIÇO", d.tomador);
    campo(b, w * 0.6, 21, w * 0.4, 4, d.legendaProtocolo == "N. PROTOCOLO" ? "N° PROTOCOLO" : d.legendaProtocolo,
          d.protocolo);
  });
  // Operation and parties.
  band(BandKind::Header, "rlb_03_DadosDACTe", 4 + 4 + 9.5, [&d, campo](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    campo(b, 0, 0, w, 4, "CFOP - NATUREZA DA OPERAÇÃO", d.cfop);
    campo(b, 0, 4, w / 2, 4, "ORIGEM DA PRESTAÇÃO", d.origem);
    campo(b, w / 2, 4, w / 2, 4, "DESTINO DA PRESTAÇÃO", d.destino);
    auto parte = [&](double x, const char* t, const TBlocoParte& p) {
      b.Box({x, 8, w / 2, 9.5});
      b.Text({x + 0.5, 8.2, w / 2 - 1, 1.9}, kA5Legenda, std::string(t) + "  " + p.nome);
      b.Text({x + 0.5, 10.1, w / 2 - 1, 1.9}, kA5Legenda, "ENDEREÇO " + p.endereco1 + " " + p.endereco2);
      b.Text({x + 0.5, 12, w / 2 - 1, 1.9}, kA5Legenda, "MUNICÍPIO " + p.municipio + "   CEP " + p.cep);
      b.Text({x + 0.5, 13.9, w / 2 - 1, 1.9}, kA5Legenda, "CNPJ/CPF " + p.cnpjcpf + "   INSCRIÇÃO ESTADUAL " + p.ie);
      b.Text({x + 0.5, 15.6, w / 2 - 1, 1.9}, kA5Legenda, "PAIS " + p.pais + "   FONE " + p.fone);
    };
    parte(0, "REMETENTE", d.remetente);
    parte(w / 2, "DESTINATÁRIO", d.destinatario);
  });
  if (!c.exped.xNome.empty() || !c.receb.xNome.empty())
    band(BandKind::Header, "rlb_03_DadosRedespachoExpedidor", 5, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w / 2, 5});
      b.Box({w / 2, 0, w / 2, 5});
      b.Text({0.5, 0.3, w / 2 - 1, 2}, kA5Legenda, "EXPEDIDOR  " + d.expedidor.nome);
      b.Text({0.5, 2.5, w / 2 - 1, 2}, kA5Legenda, d.expedidor.cnpjcpf + " " + d.expedidor.municipio);
      b.Text({w / 2 + 0.5, 0.3, w / 2 - 1, 2}, kA5Legenda, "RECEBEDOR  " + d.recebedor.nome);
      b.Text({w / 2 + 0.5, 2.5, w / 2 - 1, 2}, kA5Legenda, d.recebedor.cnpjcpf + " " + d.recebedor.municipio);
    });
  if (normal) {
    const size_t n = std::max({d.cubagem.size(), d.pesoBruto.size(), d.pesoBase.size(), d.pesoAferido.size(),
                               d.volumes.size(), size_t{1}});
    const double hq = 2.1 + 1.9 * static_cast<double>(n);
    band(BandKind::Header, "rlb_04_DadosNotaFiscal", 4 + hq + 4, [&d, hq, campo](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      campo(b, 0, 0, w * 0.3, 4, "PRODUTO PREDOMINANTE", d.produto);
      campo(b, w * 0.3, 0, w * 0.3, 4, "OUTRAS CARACTERÍSTICAS DA CARGA", d.outrasCaracteristicas);
      campo(b, w * 0.6, 0, w * 0.4, 4, "NOME DA SEGURADORA  /  RESPONSÁVEL",
            (d.seguradora.empty() ? "" : d.seguradora[0] + "  /  " + d.responsavel[0]));
      const char* l[] = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)", "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
      const std::vector<std::string>* v[] = {&d.pesoBruto, &d.pesoBase, &d.pesoAferido, &d.cubagem, &d.volumes};
      for (int k = 0; k < 5; ++k) {
        b.Box({w / 5 * k, 4, w / 5, hq});
        b.Text({w / 5 * k + 0.5, 4.2, w / 5 - 1, 1.9}, kA5Legenda, l[k]);
        for (size_t i = 0; i < v[k]->size(); ++i)
          b.Text({w / 5 * k + 0.5, 6.1 + 1.9 * static_cast<double>(i), w / 5 - 1, 1.9}, kA5Valor, (*v[k])[i]);
      }
      const int nc = d.colunaST ? 6 : 5;
      const std::pair<const char*, std::string> imp[] = {{"SITUAÇÃO TRIBUTÁRIA", d.situacaoTributaria},
                                                         {"BASE DE CÁLCULO", d.baseCalculo},
                                                         {"ALÍQ. ICMS", d.aliquota},
                                                         {"VALOR ICMS", d.valorICMS},
                                                         {"% RED.BC.CALC.", d.reducao},
                                                         {"ICMS ST", d.icmsST}};
      for (int i = 0; i < nc; ++i) campo(b, w / nc * i, 4 + hq, w / nc, 4, imp[i].first, imp[i].second);
    });
  }
  band(BandKind::Header, "rlb_06_ValorPrestacao", 2 + 1.9 * 4 + 0.5, [&d](BandPainter& b, BandCtx&) {
    const double w = b.Width(), cw = w * 0.75 / 3;
    b.Box({0, 0, w, b.Height()});
    b.Text({0.5, 0.1, w, 1.9}, kA5Legenda, "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO");
    for (int k = 0; k < 3; ++k)
      for (size_t i = 0; i < d.compNome[k].size(); ++i) {
        b.Text({cw * k + 0.5, 2 + 1.9 * static_cast<double>(i), cw * 0.6, 1.9}, kA5Legenda, d.compNome[k][i]);
        b.Text({cw * k + cw * 0.6, 2 + 1.9 * static_cast<double>(i), cw * 0.38, 1.9}, kA5Legenda, d.compValor[k][i],
               Align::Right);
      }
    b.Text({w * 0.76, 2, w * 0.24, 1.9}, kA5Legenda, "VALOR TOTAL DO SERVIÇO");
    b.Text({w * 0.76, 3.9, w * 0.23, 1.9}, kA5Valor, d.valorTotal, Align::Right);
    b.Text({w * 0.76, 5.8, w * 0.24, 1.9}, kA5Legenda, "VALOR A RECEBER");
    b.Text({w * 0.76, 7.7, w * 0.23, 1.9}, kA5Valor, d.valorReceber, Align::Right);
  });
  // Observations at the foot of page 1.
  band(BandKind::Footer, "rlb_09_Obs", 13, [&d, campo, this](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Box({0, 0, w * 0.3, 13});
    campo(b, 0, 0, w * 0.15, 4, "RNTRC DA EMPRESA", d.rntrc);
    campo(b, w * 0.15, 0, w * 0.15, 4, "CIOT", d.ciot);
    campo(b, 0, 4, w * 0.15, 4, "LOTAÇÃO", d.lotacao);
    campo(b, w * 0.15, 4, w * 0.15, 4, "DATA PREVISTA DE ENTREGA", d.dataEntrega);
    b.Memo({0.5, 8.3, w * 0.3 - 1, 4}, kA5Legenda, "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR");
    b.Box({w * 0.3, 0, w * 0.45, 13});
    b.Text({w * 0.3 + 0.5, 0.2, w * 0.45, 1.9}, kA5Legenda, "Observações - Informações Complementares");
    b.Memo({w * 0.3 + 0.5, 2.2, w * 0.45 - 1, 10}, kA5Legenda, d.observacoes);
    b.Box({w * 0.75, 0, w * 0.25, 13});
    b.Text({w * 0.75 + 0.5, 0.2, w * 0.25, 1.9}, kA5Legenda, "RESERVADO AO FISCO");
    b.Memo({w * 0.75 + 0.5, 2.2, w * 0.25 - 1, 10}, kA5Legenda, d.reservadoFisco);
    if (!d.carimbo.empty())
      b.Text({w * 0.3, 5, w * 0.45, 5}, Font{"Arial", 9, true}, d.carimbo, Align::Center, report::VAlign::Middle,
             0x909090);
    (void)this;
  });
  // Document rows.
  const bool linhas = normal && !FDocumentos.empty();
  if (linhas) {
    r.Add(BandKind::ColumnHeader, "rlb_07_HeaderItens", 2.5, [](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, 2.5});
      for (int k = 0; k < 2; ++k) {
        b.Text({w / 2 * k + 0.5, 0.3, 12, 2}, kA5Legenda, "TP DOC.");
        b.Text({w / 2 * k + 14, 0.3, 40, 2}, kA5Legenda, "CNPJ/CPF EMITENTE");
        b.Text({w / 2 * k + 60, 0.3, 40, 2}, kA5Legenda, "SÉRIE/NRO. DOCUMENTO");
      }
    });
    r.rows = static_cast<int>(FDocumentos.size());
    report::Band& det = r.Add(BandKind::Detail, "rlb_08_Itens", 2.6, [this](BandPainter& b, BandCtx& ctx) {
      const auto& l = FDocumentos[static_cast<size_t>(ctx.row)];
      const double w = b.Width();
      const std::string* campos[2][3] = {{&l.TIPO_1, &l.CNPJCPF_1, &l.DOCUMENTO_1}, {&l.TIPO_2, &l.CNPJCPF_2, &l.DOCUMENTO_2}};
      for (int k = 0; k < 2; ++k) {
        const double x = w / 2 * k;
        const bool doc = !Aparar(*campos[k][2]).empty();
        b.Text({x + 0.5, 0.3, 13, 2}, kA5Valor, *campos[k][0]);
        b.Text({x + 14, 0.3, doc ? 34.0 : 85.0, 2}, kA5Valor, *campos[k][1]);
        if (doc) b.Text({x + 60, 0.3, 40, 2}, kA5Valor, *campos[k][2]);
      }
    });
    det.beforePrint = [](BandCtx& ctx) {
      if (ctx.row > 0 && ctx.row % kLinhasPorPagina == 0) ctx.newPage = true;
      return true;
    };
  }
  // Transport-mode data after the rows.
  if (aereo && normal) {
    report::Band& b = r.Add(BandKind::Summary, "rlb_12_ModAereo", 8, [&d](BandPainter& p, BandCtx&) {
      const double w = p.Width();
      p.Box({0, 0, w, 8});
      p.Text({0.5, 0.2, w, 1.9}, kA5Legenda, "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO");
      for (size_t i = 0; i < d.aereo.size(); ++i) {
        const double x = w / 6 * static_cast<double>(i % 6), y = 2.2 + 2.9 * static_cast<double>(i / 6);
        p.Text({x + 0.5, y, w / 6 - 1, 1.5}, Font{"Arial", 3.5}, d.aereo[i].first);
        p.Text({x + 0.5, y + 1.4, w / 6 - 1, 1.6}, kA5Legenda, d.aereo[i].second);
      }
    });
    b.beforePrint = primeira;
  }
  if (normal && !aereo && fpDACTe.PosCanhoto == prcRodape) {
    report::Band& b = r.Add(BandKind::Summary, "rlb_18_Recibo", 10.5, [recibo](BandPainter& p, BandCtx&) { recibo(p, "N° "); });
    b.beforePrint = primeira;
  }
  report::Band& s = r.Add(BandKind::Summary, "rlb_17_Sistema", 3, [&d](BandPainter& b, BandCtx&) {
    b.Text({0, 0.3, b.Width(), 2.5}, kA5Legenda, d.sistema, Align::Right);
  });
  s.beforePrint = primeira;
}

}  // namespace quinvo::prints
