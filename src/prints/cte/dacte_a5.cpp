// The A5 DACTE: header bands, the originating documents as detail rows
// (four a page), the observations at the foot of page 1.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <QImage>
#include <QImageReader>

#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/text_engine.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/band_fields.h"
#include "prints/report_base/band_names.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace cte;
using namespace dacte;

namespace {
// Builds the A5 landscape DACTE in two steps: first the CT-e is turned into print-ready texts and
// document rows, then those become report bands. Preparar fills FDados and FDocumentos, and Montar
// reads both, so Preparar has to run first. The helpers between them return lists of fields,
// placed by fractions of the band width and by millimetres, which MontarBandas adds to the report
// in EstiloA5. Document rows are drawn only while the report prints, through callbacks that point
// back into the form. The protocol text below is one static string shared by the A5 forms, set
// through ProtocoloCTe and read in Preparar.
std::string& ProtocoloA5() {
  static std::string p;
  return p;
}
// The page break, the row height and the placing of the air data in Montar all count by this
// number, so they move together when it changes.
constexpr int kLinhasPorPagina = 4;
const Font kA5Legenda{"Arial", 4.5};
const Font kA5Valor{"Arial", 5.5};
}  // namespace

// The text goes into a process-wide string and is not tied to one CT-e, so a caller sets it before
// the Preparar of the print it belongs to.
void TfrmDACTeRLRetratoA5::ProtocoloCTe(const std::string& AProtocolo) { ProtocoloA5() = AProtocolo; }

// Hands out a factory that captures nothing. The form it creates belongs to the caller through the
// unique_ptr.
TfrmDACTeRL::FormClass TfrmDACTeRLRetratoA5::Classe() {
  return [](TFiscCTeDACTeRL& d, const TCTe& c) -> std::unique_ptr<TfrmDACTeRL> {
    return std::make_unique<TfrmDACTeRLRetratoA5>(d, c);
  };
}

// Fills the print data in layers: the common preparation comes first, then this layout's own
// taker, road, observation and stamp texts are set over it. Nothing is drawn here.
void TfrmDACTeRLRetratoA5::Preparar() {
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  // Starting from an empty TDadosDACTe matters because reservadoFisco is appended to character by
  // character below; a second call on the same form would otherwise repeat that text.
  TDadosDACTe& d = FDados = TDadosDACTe();
  PrepararComum(d, c, fpDACTe, ProtocoloA5(), true);
  // These rows decide in Montar whether detail rows exist, and the row number of the report is the
  // index into this list.
  FDocumentos = CarregarDocumentosCTe(c, true);
  // A name in toma4 makes that group the source of the taker; with an empty name the code comes
  // from toma03.
  d.tomador = TomadorToTexto(!ide.toma4.xNome.empty() ? ide.toma4.toma : ide.toma03.Toma);
  // Road summary.
  const auto& rodo = c.infCTeNorm.rodo;
  d.rntrc = rodo.RNTRC;
  d.ciot = rodo.CIOT;
  d.lotacao = rodo.lota == ltSim ? "SIM" : "NÃO";
  // A default-constructed date means that no delivery date was given, and the field is then left
  // as the common preparation set it.
  if (rodo.dPrev != dfe::TDateTime{}) d.dataEntrega = TextoData(rodo.dPrev);
  // Observations.
  const std::string marcador = fpDACTe.CaractereQuebraDeLinha();
  // Each piece passes through TrocarQuebras with an empty marker, and the joined text passes once
  // more with the configured marker at the end. The '\n' between the pieces is added by the lambda
  // below.
  std::string obs = TrocarQuebras(c.compl_.xObs, "");
  // Puts the break before a line only when there is text already, so a CT-e with no xObs and one
  // ObsCont entry starts with that entry and not with a blank line.
  auto linha = [&obs](const std::string& l) { obs += (obs.empty() ? "" : "\n") + l; };
  for (int i = 0; i < c.compl_.ObsCont.Count(); ++i)
    linha(TrocarQuebras(c.compl_.ObsCont[i].xCampo, "") + ": " + TrocarQuebras(c.compl_.ObsCont[i].xTexto, ""));
  const int cStat = c.procCTe.cStat;
  // These three statuses suppress the contingency note. The DPEC note further down does not look
  // at them and depends on tpEmis alone.
  const bool protocolado = cStat == 100 || cStat == 101 || cStat == 110;
  if ((ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA) && !protocolado)
    linha("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (ide.tpEmis == dfe::teDPEC) linha("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
  d.observacoes = TrocarQuebras(obs, marcador);
  // The reserved area turns only the line-break marker into breaks (its texts keep any tag).
  std::string fisco;
  // Entries are joined as "campo: texto", with a break before each one but the first.
  for (int i = 0; i < c.compl_.ObsFisco.Count(); ++i)
    fisco += (i ? "\n" : "") + c.compl_.ObsFisco[i].xCampo + ": " + c.compl_.ObsFisco[i].xTexto;
  // The guard is needed for the loop to end: an empty marker would match at each position and
  // advance i by zero.
  if (!marcador.empty())
    for (size_t i = 0; i < fisco.size();) {
      // With the marker ";" the text "a;b" becomes "a", a line break and "b". A marker of several
      // characters is consumed whole, and any other character is copied as it stands.
      if (fisco.compare(i, marcador.size(), marcador) == 0) {
        d.reservadoFisco += '\n';
        i += marcador.size();
      } else {
        d.reservadoFisco += fisco[i++];
      }
    }
  else
    d.reservadoFisco = fisco;
  // The first match wins, so the order is the priority: a cancelled CT-e (101) from the test
  // environment gets the test stamp, not the cancelled one. Status 100 outside that environment
  // sets no stamp, and a status not listed shows the reason text from procCTe.
  if (ide.tpAmb == dfe::taHomologacao) d.carimbo = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  else if (cStat < 1) d.carimbo = "CT-E NÃO ENVIADO PARA SEFAZ";
  else if (cStat == 101) d.carimbo = "CT-e CANCELADO";
  else if (cStat == 110) d.carimbo = "CT-e DENEGADO";
  else if (cStat != 100) d.carimbo = c.procCTe.xMotivo;
  d.sistema = fpDACTe.Sistema + " - " + fpDACTe.Usuario;
}

namespace {

using bandas::A;
using bandas::Banda;
using bandas::De;
using bandas::DeLista;
using bandas::Fixo;
using bandas::L;
using bandas::Mm;
using CampoBanda = bandas::Campo;

// The A5 caption-over-value field: small captions, the value right under them.
const bandas::Estilo& EstiloA5() {
  // Built once on first use and shared by the three places that draw A5 fields, so that the fixed
  // bands and the document rows look the same.
  static const bandas::Estilo e{
      [](BandPainter& b, double x, double y, double w, double h, const std::string& l, const std::string& v,
         const Font&, Align a) {
        // The font parameter is left unnamed and unused: a captioned field has its value in
        // kA5Valor whatever font it carries.
        b.Box({x, y, w, h});
        b.Text({x + 0.5, y + 0.2, w - 1, 1.9}, kA5Legenda, l);
        // The value starts 2 mm down and takes the rest of the box. A 4 mm field leaves it 1.9 mm,
        // one line, so a field lower than that has no room for its value.
        b.Text({x + 0.5, y + 2.0, w - 1, h - 2.1}, kA5Valor, v, a);
      },
      {}};
  return e;
}

// The value may be a text or a function of the band context; the sheet number passes Folha5 here
// because its value changes from page to page.
CampoBanda Campo5(bandas::Medida x, bandas::Medida y, bandas::Medida w, bandas::Medida h, std::string legenda,
                  bandas::Origem v) {
  return bandas::Legendado(x, y, w, h, std::move(legenda), std::move(v), kA5Valor);
}

// Text without a frame. Callers that need a border add a Caixa for it separately.
CampoBanda Legenda5(bandas::Medida x, bandas::Medida y, bandas::Medida w, bandas::Medida h, std::string texto,
                    const Font& f = kA5Legenda, Align a = Align::Left) {
  return bandas::Texto(x, y, w, h, f, std::move(texto), a);
}

// soPrimeira defaults to true, so a band that has to repeat on later pages must pass false, as the
// main header and the document headings do.
Banda Faixa5(BandKind k, std::string nome, double h, std::vector<CampoBanda> campos, bool soPrimeira = true) {
  return {k, std::move(nome), h, std::move(campos), soPrimeira};
}

// The receipt stub: declaration, five signature fields and the CT-e number.
std::vector<CampoBanda> Recibo5(const TDadosDACTe& d, const std::string& prefixo) {
  // The declaration and the five fields share the left 80% of the width, and the number box takes
  // the other 20%. Both sides end at 10 mm (3.5 + 6.5 for the fields), which is the least height a
  // band holding this stub needs.
  std::vector<CampoBanda> f = {bandas::Memo(Mm(1), Mm(0.4), L(0.78), Mm(3), kA5Legenda, kDeclaracaoRecibo)};
  const char* l[] = {"NOME", "RG", "ASSINATURA / CARIMBO", "CHEGADA DATA/HORA", "SAÍDA DATA/HORA"};
  // Each field is 0.16 of the width, so the fourth starts at 0.48. Only the last two, arrival and
  // departure, get the blank date and time pattern to fill in by hand.
  for (int i = 0; i < 5; ++i)
    f.push_back(Campo5(L(0.8 / 5 * i), Mm(3.5), L(0.8 / 5), Mm(6.5), l[i], Fixo(i >= 3 ? "__/__/__    __:__" : "")));
  f.push_back(bandas::Caixa(L(0.8), Mm(0), L(0.2), Mm(10)));
  f.push_back(Legenda5(L(0.8), Mm(0.5), L(0.2), Mm(3), "CT-E", kTitulo, Align::Center));
  f.push_back(Legenda5(L(0.8), Mm(3.6), L(0.2), Mm(3), prefixo + d.numero, kA5Valor, Align::Center));
  f.push_back(Legenda5(L(0.8), Mm(6.5), L(0.2), Mm(3), "SÉRIE: " + d.serie, kA5Valor, Align::Center));
  return f;
}

std::string Folha5(const BandCtx& ctx) {
  char folha[32];
  // The total is raised to at least the current page, so page 2 prints "02/02" even while the
  // context reports fewer pages. Page 1 of 3 prints "01/03".
  std::snprintf(folha, sizeof folha, "%02d/%02d", ctx.page, std::max(ctx.pages, ctx.page));
  return folha;
}

// The drawing rule keeps a reference to d and a pointer into the settings p, so both must outlive
// the printing of the report. The logo is held by a shared_ptr copy and needs no such care.
Banda Cabecalho5(const TDadosDACTe& d, std::shared_ptr<QImage> logo, bool comLogo, TFiscCTeDACTeRL& p) {
  // The issuer's box takes 36% of the width and the rest is cut into seven units. The
  // identification fields use 1.2 + 0.7 + 0.7 + 1.2 + 0.8 + 2.4 = 7 of them; widening one means
  // narrowing another and moving the X() of those after it.
  const double we = 0.36, wt = 1 - we, cw = wt / 7;
  auto X = [&](double k) { return L(we + cw * k); };
  // The expanded logo takes the issuer's box (or where the settings put it) and the issuer's texts give
  // way, also when no picture could be loaded.
  const bool expande = p.ExpandeLogoMarca;
  const TExpandeLogoMarcaConfig* cfg = &p.ExpandeLogoMarcaConfig();
  std::vector<CampoBanda> f = {
      bandas::Caixa(Mm(0), Mm(0), L(we), Mm(19)),
      bandas::Regra([&d, logo, comLogo, expande, cfg](BandPainter& b, BandCtx&) {
        // Inside the rule the sizes are plain millimetres, so the box width is worked out again
        // from the band. The 0.36 must stay equal to the share used for the frame outside.
        const double we = b.Width() * 0.36;
        double xe = 1;
        if (expande) {
          bool proporcional = true, natural = false;
          const report::RectMm area =
              TDFeReportFortes::AjustarLogo(*cfg, report::Px96Rect(2, 3, 329, 110), proporcional, natural);
          if (comLogo) b.Image(area, logo, proporcional, true, natural);
          return;
        }
        if (comLogo) {
          b.Image({1, 1, 14, 14}, logo);
          // The picture covers 1 to 15 mm, so the texts move to 16 mm and their width shrinks by
          // the same amount. Without a picture they start at 1 mm.
          xe = 16;
        }
        for (size_t i = 0; i < d.emitente.size(); ++i)
          b.Text({xe, 0.6 + 1.9 * static_cast<double>(i), we - xe - 1, 1.9}, i == 0 ? kA5Valor : kA5Legenda,
                 d.emitente[i]);
      }),
      bandas::Caixa(L(we), Mm(0), L(wt), Mm(5)),
      Legenda5(L(we), Mm(0.3), L(wt * 0.3), Mm(3), "DACTE", kTitulo, Align::Center),
      Legenda5(L(we + wt * 0.3), Mm(0.5), L(wt * 0.7), Mm(3),
               "Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
      Campo5(X(0), Mm(5), L(cw * 1.2), Mm(5), "MODAL", De(d.modal)),
      Campo5(X(1.2), Mm(5), L(cw * 0.7), Mm(5), "MODELO", De(d.modelo)),
      Campo5(X(1.9), Mm(5), L(cw * 0.7), Mm(5), "SÉRIE", De(d.serie)),
      Campo5(X(2.6), Mm(5), L(cw * 1.2), Mm(5), "NÚMERO", De(d.numero)),
      Campo5(X(3.8), Mm(5), L(cw * 0.8), Mm(5), "FOLHA", Folha5),
      Campo5(X(4.6), Mm(5), L(cw * 2.4), Mm(5), "DATA E HORA DE EMISSÃO", De(d.emissao)),
      bandas::Codigo128(L(we, 2), Mm(10.5), L(wt, -4), Mm(6), De(d.chave)),
      Campo5(L(we), Mm(17), L(wt * 0.5), Mm(4), "INSC. SUFRAMA DO DESTINATÁRIO", De(d.inscSuframa)),
      Campo5(L(we + wt * 0.5), Mm(17), L(wt * 0.5), Mm(4), "Chave de acesso", De(d.chaveFormatada)),
      Campo5(Mm(0), Mm(21), L(0.18), Mm(4), "TIPO DO CT-E", De(d.tipoCTe)),
      Campo5(L(0.18), Mm(21), L(0.18), Mm(4), "TIPO DO SERVIÇO", De(d.tipoServico)),
      Campo5(L(0.36), Mm(21), L(0.24), Mm(4), "TOMADOR DO SERVIÇO", De(d.tomador)),
      Campo5(L(0.6), Mm(21), L(0.4), Mm(4), d.legendaProtocolo == "N. PROTOCOLO" ? "N° PROTOCOLO" : d.legendaProtocolo,
             De(d.protocolo))};
  // The false makes this band repeat on later pages, which carries the access key and the sheet
  // number onto each of them.
  return Faixa5(BandKind::Header, "rlb_02_Cabecalho", 25, std::move(f), false);
}

// A party block: its name and the five lines of address, registry and phone.
void Parte5(std::vector<CampoBanda>& f, double x, double y, const std::string& t, const TBlocoParte& p) {
  // x is a fraction of the band width, while y is in millimetres. The block is half the band wide,
  // so the callers use x 0 and 0.5 for a pair.
  f.push_back(bandas::Caixa(L(x), Mm(y), L(0.5), Mm(9.5)));
  const std::string linhas[] = {t + "  " + p.nome, "ENDEREÇO " + p.endereco1 + " " + p.endereco2,
                                "MUNICÍPIO " + p.municipio + "   CEP " + p.cep,
                                "CNPJ/CPF " + p.cnpjcpf + "   INSCRIÇÃO ESTADUAL " + p.ie,
                                "PAIS " + p.pais + "   FONE " + p.fone};
  // The offsets fill the frame exactly: the last line starts at 7.6 and is 1.9 high, which ends at
  // the 9.5 mm of the box.
  const double ys[] = {0.2, 2.1, 4, 5.9, 7.6};
  for (int i = 0; i < 5; ++i) f.push_back(Legenda5(L(x, 0.5), Mm(y + ys[i]), L(0.5, -1), Mm(1.9), linhas[i]));
}

// The operation and the parties, under the watermark picture when there is one.
Banda Partes5(const TDadosDACTe& d, std::shared_ptr<QImage> marca) {
  std::vector<CampoBanda> f;
  // A null picture adds no field at all. Otherwise it is the first field of the list, ahead of the
  // texts that share its area.
  if (marca) {
    CampoBanda m = bandas::Novo(bandas::Tipo::Imagem, Mm(0), Mm(0), L(1), bandas::A(1));
    m.imagem = std::move(marca);
    f.push_back(m);
  }
  f.insert(f.end(), {Campo5(Mm(0), Mm(0), L(1), Mm(4), "CFOP - NATUREZA DA OPERAÇÃO", De(d.cfop)),
                     Campo5(Mm(0), Mm(4), L(0.5), Mm(4), "ORIGEM DA PRESTAÇÃO", De(d.origem)),
                     Campo5(L(0.5), Mm(4), L(0.5), Mm(4), "DESTINO DA PRESTAÇÃO", De(d.destino))});
  Parte5(f, 0, 8, "REMETENTE", d.remetente);
  Parte5(f, 0.5, 8, "DESTINATÁRIO", d.destinatario);
  // The sum mirrors the content: two rows of 4 mm and a party block of 9.5 mm that starts at y 8.
  return Faixa5(BandKind::Header, "rlb_03_DadosDACTe", 4 + 4 + 9.5, std::move(f));
}

// The shipper and the receiver, each filled only when it has a name.
Banda Redespacho5(const TDadosDACTe& d) {
  // Both halves are drawn with their captions, even when only one of the two parties is present.
  // Montar leaves the band out when neither has a name.
  std::vector<CampoBanda> f;
  Parte5(f, 0, 0, "EXPEDIDOR", d.expedidor);
  Parte5(f, 0.5, 0, "RECEBEDOR", d.recebedor);
  return Faixa5(BandKind::Header, "rlb_03_DadosRedespachoExpedidor", 9.5, std::move(f));
}

// The cargo, its quantities (one column each) and the taxes.
Banda Carga5(const TDadosDACTe& d) {
  // The longest of the five lists sets the number of lines. The extra 1 keeps room for one line
  // when all of them are empty.
  const size_t n = std::max({d.cubagem.size(), d.pesoBruto.size(), d.pesoBase.size(), d.pesoAferido.size(),
                             d.volumes.size(), size_t{1}});
  // 2.1 mm for the caption plus 1.9 mm a line: three quantities give 7.8 mm. The tax row starts at
  // 4 + hq, and the band height below follows the same sum, here 15.8 mm.
  const double hq = 2.1 + 1.9 * static_cast<double>(n);
  std::vector<CampoBanda> f = {
      Campo5(Mm(0), Mm(0), L(0.24), Mm(4), "PRODUTO PREDOMINANTE", De(d.produto)),
      Campo5(L(0.24), Mm(0), L(0.24), Mm(4), "OUTRAS CARACTERÍSTICAS DA CARGA", De(d.outrasCaracteristicas))};
  // The first insurer alone, in single labels.
  const std::pair<const char*, const std::vector<std::string>*> seguro[] = {{"NOME DA SEGURADORA", &d.seguradora},
                                                                            {"RESPONSÁVEL", &d.responsavel},
                                                                            {"NÚMERO DA APÓLICE", &d.apolice},
                                                                            {"NÚMERO DA AVERBAÇÃO", &d.averbacao}};
  // The widths add up to 0.52 and start at 0.48, which closes the row at the right edge.
  const double ws[] = {0.19, 0.11, 0.11, 0.11};
  double xs = 0.48;
  for (int i = 0; i < 4; ++i) {
    const auto& lista = *seguro[i].second;
    f.push_back(Campo5(L(xs), Mm(0), L(ws[i]), Mm(4), seguro[i].first, Fixo(lista.empty() ? "" : lista.front())));
    xs += ws[i];
  }
  const char* l[] = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)", "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
  // Matched by position with the captions above, so both arrays have to keep the same order.
  const std::vector<std::string>* v[] = {&d.pesoBruto, &d.pesoBase, &d.pesoAferido, &d.cubagem, &d.volumes};
  for (int k = 0; k < 5; ++k) {
    f.push_back(bandas::Caixa(L(0.2 * k), Mm(4), L(0.2), Mm(hq)));
    f.push_back(Legenda5(L(0.2 * k, 0.5), Mm(4.2), L(0.2, -1), Mm(1.9), l[k]));
    for (size_t i = 0; i < v[k]->size(); ++i)
      f.push_back(Legenda5(L(0.2 * k, 0.5), Mm(6.1 + 1.9 * static_cast<double>(i)), L(0.2, -1), Mm(1.9), (*v[k])[i],
                           kA5Valor));
  }
  // The ICMS ST column is last in the list, so leaving it out only takes a shorter loop. The
  // others then widen from a sixth to a fifth of the row.
  const int nc = d.colunaST ? 6 : 5;
  const std::pair<const char*, const std::string*> imp[] = {{"SITUAÇÃO TRIBUTÁRIA", &d.situacaoTributaria},
                                                            {"BASE DE CÁLCULO", &d.baseCalculo},
                                                            {"ALÍQ. ICMS", &d.aliquota},
                                                            {"VALOR ICMS", &d.valorICMS},
                                                            {"% RED.BC.CALC.", &d.reducao},
                                                            {"ICMS ST", &d.icmsST}};
  for (int i = 0; i < nc; ++i)
    f.push_back(Campo5(L(1.0 / nc * i), Mm(4 + hq), L(1.0 / nc), Mm(4), imp[i].first, De(*imp[i].second)));
  return Faixa5(BandKind::Header, "rlb_04_DadosNotaFiscal", 4 + hq + 4, std::move(f));
}

Banda Valores5(const TDadosDACTe& d) {
  std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), A(1)),
                               Legenda5(Mm(0.5), Mm(0.1), L(1), Mm(1.9), "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO")};
  // Three columns share 75% of the width, and the totals start at 76%. Within a column the name
  // takes 60% and the value 38%, which leaves a small gap on the right.
  const double cw = 0.75 / 3;
  for (int k = 0; k < 3; ++k)
    for (size_t i = 0; i < d.compNome[k].size(); ++i) {
      // The band has a fixed height of 10.1 mm, made for four lines a column: the fourth starts at
      // 7.7 and ends at 9.6.
      const double y = 2 + 1.9 * static_cast<double>(i);
      f.push_back(Legenda5(L(cw * k, 0.5), Mm(y), L(cw * 0.6), Mm(1.9), d.compNome[k][i]));
      // The same index reads both lists, so compValor[k] must be at least as long as compNome[k].
      f.push_back(Legenda5(L(cw * k + cw * 0.6), Mm(y), L(cw * 0.38), Mm(1.9), d.compValor[k][i], kA5Legenda, Align::Right));
    }
  f.push_back(Legenda5(L(0.76), Mm(2), L(0.24), Mm(1.9), "VALOR TOTAL DO SERVIÇO"));
  f.push_back(Legenda5(L(0.76), Mm(3.9), L(0.23), Mm(1.9), d.valorTotal, kA5Valor, Align::Right));
  f.push_back(Legenda5(L(0.76), Mm(5.8), L(0.24), Mm(1.9), "VALOR A RECEBER"));
  f.push_back(Legenda5(L(0.76), Mm(7.7), L(0.23), Mm(1.9), d.valorReceber, kA5Valor, Align::Right));
  return Faixa5(BandKind::Header, "rlb_06_ValorPrestacao", 2 + 1.9 * 4 + 0.5, std::move(f));
}

// The road data, the observations and the reserved area at the foot of page 1.
Banda Observacoes5(const TDadosDACTe& d) {
  // The three blocks take 30%, 45% and 25% of the width, and all are 13 mm high like the band. The
  // texts sit in boxes of fixed size, so long observations do not make the band grow.
  std::vector<CampoBanda> f = {
      bandas::Caixa(Mm(0), Mm(0), L(0.3), Mm(13)),
      Campo5(Mm(0), Mm(0), L(0.15), Mm(4), "RNTRC DA EMPRESA", De(d.rntrc)),
      Campo5(L(0.15), Mm(0), L(0.15), Mm(4), "CIOT", De(d.ciot)),
      Campo5(Mm(0), Mm(4), L(0.15), Mm(4), "LOTAÇÃO", De(d.lotacao)),
      Campo5(L(0.15), Mm(4), L(0.15), Mm(4), "DATA PREVISTA DE ENTREGA", De(d.dataEntrega)),
      bandas::Memo(Mm(0.5), Mm(8.3), L(0.3, -1), Mm(4), kA5Legenda,
                   "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR"),
      bandas::Caixa(L(0.3), Mm(0), L(0.45), Mm(13)),
      Legenda5(L(0.3, 0.5), Mm(0.2), L(0.45), Mm(1.9), "Observações - Informações Complementares"),
      bandas::Memo(L(0.3, 0.5), Mm(2.2), L(0.45, -1), Mm(10), kA5Legenda, d.observacoes),
      bandas::Caixa(L(0.75), Mm(0), L(0.25), Mm(13)),
      Legenda5(L(0.75, 0.5), Mm(0.2), L(0.25), Mm(1.9), "RESERVADO AO FISCO"),
      bandas::Memo(L(0.75, 0.5), Mm(2.2), L(0.25, -1), Mm(10), kA5Legenda, d.reservadoFisco)};
  // The stamp shares the area of the observations, in grey and centred both ways. It is added
  // after them, and an empty stamp adds no field.
  if (!d.carimbo.empty()) {
    CampoBanda c = Legenda5(L(0.3), Mm(5), L(0.45), Mm(5), d.carimbo, Font{"Arial", 9, true}, Align::Center);
    c.vertical = report::VAlign::Middle;
    c.cor = 0x909090;
    f.push_back(c);
  }
  return Faixa5(BandKind::Footer, "rlb_09_Obs", 13, std::move(f));
}

// The offsets 0.5, 14 and 60 mm in each half are the ones LinhaDocumentos5 uses; the headings stay
// over their columns only while both agree.
std::vector<CampoBanda> CabecalhoDocumentos5() {
  std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(2.5))};
  for (int k = 0; k < 2; ++k) {
    f.push_back(Legenda5(L(0.5 * k, 0.5), Mm(0.3), Mm(12), Mm(2), "TP DOC."));
    f.push_back(Legenda5(L(0.5 * k, 14), Mm(0.3), Mm(40), Mm(2), "CNPJ/CPF EMITENTE"));
    f.push_back(Legenda5(L(0.5 * k, 60), Mm(0.3), Mm(40), Mm(2), "SÉRIE/NRO. DOCUMENTO"));
  }
  return f;
}

// One documents row: both sides, the number only when there is one.
std::vector<CampoBanda> LinhaDocumentos5(const TLinhaDocumentoCTe& l) {
  // One table row for each half of the printed line, so the same loop draws both. The pointers
  // refer to l and are used only during this call.
  const std::string* campos[2][3] = {{&l.TIPO_1, &l.CNPJCPF_1, &l.DOCUMENTO_1}, {&l.TIPO_2, &l.CNPJCPF_2, &l.DOCUMENTO_2}};
  std::vector<CampoBanda> f;
  for (int k = 0; k < 2; ++k) {
    // The result also sets the width of the middle text. Beside a number it gets about 33.9 mm and
    // ends near 47.9, short of the number at 60; without one it gets about 76.7 mm and runs on
    // over that free column.
    const bool doc = !Aparar(*campos[k][2]).empty();
    f.push_back(Legenda5(L(0.5 * k, 0.5), Mm(0.3), Mm(13), Mm(2), *campos[k][0], kA5Valor));
    // 128 form pixels beside a document text, 290 (room for a grouped key) without one.
    f.push_back(Legenda5(L(0.5 * k, 14), Mm(0.3), Mm(report::px96(doc ? 128 : 290)), Mm(2), *campos[k][1], kA5Valor));
    if (doc) f.push_back(Legenda5(L(0.5 * k, 60), Mm(0.3), Mm(40), Mm(2), *campos[k][2], kA5Valor));
  }
  return f;
}

// The air data, as in the portrait layout (the fare's caption over its
// route, class, code and value); a column footer of page 1.
Banda Aereo5(const TDadosDACTe& d, BandKind k) {
  // A copy, because the heading inserted below must not end up in the form's data.
  auto campos = d.aereo;
  // Placed as the fourth entry, it takes the fourth column of the first row and moves the entries
  // after it one cell on. d.aereo must hold at least three entries for this position to exist.
  campos.insert(campos.begin() + 3, {"DADOS DA TARIFA", ""});
  // 97 form pixels high.
  const double h = report::px96(97);
  std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(h)),
                               Legenda5(Mm(0.5), Mm(0.2), L(1), Mm(1.9), "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO")};
  for (size_t i = 0; i < campos.size(); ++i) {
    // Six cells a row: entry 7 lands in the second column of the second row, at y 5.1. The caption
    // is drawn there and the value 1.4 mm lower.
    const double x = static_cast<double>(i % 6) / 6, y = 2.2 + 2.9 * static_cast<double>(i / 6);
    f.push_back(Legenda5(L(x, 0.5), Mm(y), L(1.0 / 6, -1), Mm(1.5), campos[i].first, Font{"Arial", 3.5}));
    f.push_back(Legenda5(L(x, 0.5), Mm(y + 1.4), L(1.0 / 6, -1), Mm(1.6), campos[i].second));
  }
  return Faixa5(k, "rlb_12_ModAereo", h, std::move(f));
}

}  // namespace

// The order in which bands are added is the layout: headers first, then the document rows, then
// the closing bands. The callbacks keep references to the form, so it has to stay alive until the
// report has been printed.
void TfrmDACTeRLRetratoA5::Montar(report::BandReport& r) {
  r.pageWidth = 210;
  r.pageHeight = 148;
  const TDadosDACTe& d = FDados;
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  const bool normal = ide.tpCTe == tcNormal, aereo = ide.modal == dfe::mdAereo;
  // The logo is a picture file: a name that is no file ends the print with
  // the system's error (this layout reads no picture data from the setting).
  auto logo = std::make_shared<QImage>();
  bool comLogo = false;
  if (!Aparar(fpDACTe.Logo).empty()) {
    std::error_code ec;
    // With the error_code overload a failing file query yields false instead of throwing its own
    // exception, so it ends in the same "no such file" error as a missing path.
    if (fpDACTe.Logo.size() >= 4096 || !std::filesystem::is_regular_file(paths::Resolve(fpDACTe.Logo), ec))
      throw std::system_error(ENOENT, std::generic_category(), std::string(text::FirstChars(fpDACTe.Logo, 260)));
    comLogo = TDFeReportFortes::CarregarLogo(*logo, fpDACTe.Logo);
    if (logo->isNull()) {
      // A file that holds no picture fails its load with the picture reader's own error.
      QImageReader leitor(QString::fromStdString(paths::Resolve(fpDACTe.Logo).string()));
      // In Qt this limit is static and counted in megabytes, so it holds for the image readers of
      // the whole process and not just for this one.
      leitor.setAllocationLimit(256);
      (void)leitor.read();
      throw std::runtime_error(std::string(text::FirstChars(fpDACTe.Logo, 260)) + ": " +
                               leitor.errorString().toStdString());
    }
  }
  std::vector<Banda> b;
  // The road stub obeys the position setting, here at the top and further down at the foot. The
  // air stub ignores that setting and comes at the top.
  if (normal && !aereo && fpDACTe.PosCanhoto == dfe::prCabecalho)
    b.push_back(Faixa5(BandKind::Header, "rlb_01_Recibo", 10.5, Recibo5(d, "No ")));
  if (normal && aereo) {
    // The portrait's air stub texts: the declaration, the legal paragraph and the two signature blocks.
    std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(15)),
                                 bandas::Memo(Mm(1), Mm(0.4), L(1, -2), Mm(2.2), kA5Legenda, kDeclaracaoRecibo),
                                 bandas::Memo(Mm(1), Mm(2.4), L(1, -2), Mm(5.6), kA5Legenda, kTextoReciboAereo),
                                 Legenda5(Mm(1), Mm(8.2), L(0.5), Mm(2), "EXPEDIDOR / REMETENTE"),
                                 Legenda5(L(0.5), Mm(8.2), L(0.5), Mm(2), "DESTINATÁRIO / RECEBEDOR")};
    const char* l[] = {"NOME", "RG", "DATA / HORA", "ASSINATURA"};
    // Two blocks of four captions, each an eighth of the width: the third caption of the second
    // block starts at 0.5 + 0.25 = 0.75.
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < 4; ++i) f.push_back(Legenda5(L(0.5 * k + 0.125 * i, 1), Mm(10.6), L(0.125), Mm(2), l[i]));
    b.push_back(Faixa5(BandKind::Header, "rlb_01_Recibo_Aereo", 15, std::move(f)));
  }
  b.push_back(Cabecalho5(d, logo, comLogo, fpDACTe));
  b.push_back(Partes5(d, MarcaDagua(fpDACTe)));
  // One name is enough for the band, since the two parties share it.
  if (!c.exped.xNome.empty() || !c.receb.xNome.empty()) b.push_back(Redespacho5(d));
  if (normal) b.push_back(Carga5(d));
  b.push_back(Valores5(d));
  b.push_back(Observacoes5(d));
  // Document rows, four a page.
  // The headings of the document rows on every page; the rows only on a normal CT-e.
  // (a column header prints only over rows, so without rows it is a header band).
  const bool linhas = normal && !FDocumentos.empty();
  b.push_back(Faixa5(linhas ? BandKind::ColumnHeader : BandKind::Header, "rlb_07_HeaderItens", 2.5,
                     CabecalhoDocumentos5(), false));
  bandas::MontarBandas(r, std::move(b), EstiloA5());
  if (linhas) {
    // The row count drives the detail band: ctx.row runs from 0 to one less than this and indexes
    // FDocumentos directly.
    r.rows = static_cast<int>(FDocumentos.size());
    report::Band& det = r.Add(BandKind::Detail, "rlb_08_Itens", 2.6, [this](BandPainter& p, BandCtx& ctx) {
      bandas::DesenharCampos(p, ctx, LinhaDocumentos5(FDocumentos[static_cast<size_t>(ctx.row)]), EstiloA5());
    });
    // The page break sets the row band to 16 form pixels: the rows of the later pages have that height.
    det.height = [](BandCtx& ctx) { return ctx.row >= kLinhasPorPagina ? report::px96(16) : 2.6; };
    // Rows 4, 8 and so on ask for a new page before they print, and row 0 is excluded so that the
    // first page is not left empty. Nine documents come out as four, four and one.
    det.beforePrint = [](BandCtx& ctx) {
      if (ctx.row > 0 && ctx.row % kLinhasPorPagina == 0) ctx.newPage = true;
      return true;
    };
  }
  // The air data close page 1's column: after its last document row, or
  // after the headings when the CT-e lists no documents.
  std::vector<Banda> fim;
  if (aereo && normal && linhas) {
    // As a detail band it comes up after each document row, and the condition below picks the
    // single row it prints after.
    Banda ar = Aereo5(d, BandKind::Detail);
    // The page test is part of the condition below, so the band's own one is switched off.
    ar.soPrimeiraPagina = false;
    ar.quando = [n = r.rows](BandCtx& ctx) {
      // With two documents the air data follow row 1. With six they follow row 3, which fills page
      // 1; row 5 also ends its page, but FirstPage() rejects it.
      const bool ultimaDaPagina = ctx.row + 1 == n || (ctx.row + 1) % kLinhasPorPagina == 0;
      return ctx.FirstPage() && ultimaDaPagina;
    };
    fim.push_back(std::move(ar));
  } else if (aereo && normal) {
    // Without rows there is no detail band to follow, so the data close the report as a summary
    // band.
    fim.push_back(Aereo5(d, BandKind::Summary));
  }
  if (normal && !aereo && fpDACTe.PosCanhoto == dfe::prRodape)
    fim.push_back(Faixa5(BandKind::Summary, "rlb_18_Recibo", report::px96(68), Recibo5(d, "N° ")));
  // The system line closes page 1 at its foot, under the observations; a CT-e whose rows run past page 1
  // carries none.
  Banda sistema = Faixa5(BandKind::Summary, "rlb_17_Sistema", 3,
                         {bandas::Valor(Mm(0), Mm(0.3), L(1), Mm(2.5), kA5Legenda, De(d.sistema), Align::Right)});
  sistema.noPe = true;
  fim.push_back(std::move(sistema));
  // This second call has to come after the detail band is added, so that the closing bands stand
  // behind the document rows.
  bandas::MontarBandas(r, std::move(fim), EstiloA5());
}

}  // namespace quinvo::prints
