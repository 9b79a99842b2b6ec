// The CT-e event and number voiding prints.
#include "prints/cte/cte_eventos.h"

#include <filesystem>
#include <variant>

#include <QImage>

#include "dfe/base/access_key.h"
#include "dfe/validators/formatters.h"
#include "platform/base/clock.h"
#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/band_names.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

using namespace cte;
using namespace dacte;

namespace {

// The zeros in the mask force digits, so an amount of zero still prints with two decimals and not
// as a blank.
std::string Dinheiro(double v) { return FormatarComMascara(v, "#0.00"); }
// Six fixed decimals, so a latitude of -23.5 keeps its trailing zeros and lines up in precision
// with the longitude.
std::string Coord(double v) { return FormatarComMascara(v, "#0.000000"); }
// The nine-digit number with the machine's thousands separator.
std::string Numero(int n) { return NumeroDocumentoMaquina(n); }

}  // namespace

// Chooses the texts by event type: the page title, the title of the event block, the heading of
// the conditions block and its lines. Gerar reads an empty heading as "no conditions block", so a
// case that wants its lines printed must keep a heading.
TTextosEventoCTe TextosEventoCTe(const TInfEvento& ev) {
  const auto& d = ev.detEvento;
  TTextosEventoCTe t;
  // Sets both titles at once, for the types where page and event block say the same; EPEC fills
  // them separately.
  auto mesmo = [&t](const char* s) { t.titulo = t.tituloEvento = s; };
  // The default heading, kept by the cases that do not replace it.
  t.cabecalho = "DESCRIÇÃO";
  switch (ev.tpEvento) {
    case dfe::teCCe:
      mesmo("CARTA DE CORREÇÃO ELETRÔNICA");
      t.cabecalho = "CONDIÇÕES DE USO";
      // Fixed legal text only. The corrections themselves are drawn by Gerar in a table of their
      // own.
      t.linhas = {
          "A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
          "carta de correcao, para regularização",
          "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde que o "
          "erro nao esteja relacionado com:",
          "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de preço, "
          "quantidade, valor da prestação;",
          "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatário;",
          "III - a data de emissão ou de saída."};
      break;
    case dfe::teCancelamento:
      mesmo("CANCELAMENTO");
      t.linhas = {"Protocolo do CTe Cancelado: " + d.nProt, "Motivo do Cancelamento    : " + d.xJust,
                  "Chave do CTe Cancelado    : " + ev.chCTe};
      break;
    case dfe::teEPEC:
      // Only the page title ends in "- EPEC"; the event block repeats it without the suffix.
      t.titulo = "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC";
      t.tituloEvento = "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA";
      t.linhas = {"Motivo do EPEC     : " + d.xJust, "Valor do ICMS      : " + Dinheiro(d.vICMS),
                  "Valor da Prestação : " + Dinheiro(d.vTPrest), "Valor da Carga     : " + Dinheiro(d.vCarga),
                  "UF de inicio/fim da prestação: " + d.UFIni + " / " + d.UFFim};
      break;
    case dfe::teMultiModal:
      mesmo("REGISTROS DO MULTIMODAL");
      t.linhas = {"Registro : " + d.xRegistro, "Documento: " + d.nDoc};
      break;
    case dfe::tePrestDesacordo:
      mesmo("PRESTAÇÃO DE SERVIÇO EM DESACORDO");
      t.cabecalho = "JUSTIFICATIVA";
      t.linhas = {d.xOBS};
      break;
    case dfe::teGTV:
      mesmo("INFORMAÇÕES DA GTV");
      t.cabecalho = "INFORMAÇÕES DO GTV";
      // Only the first GTV of the event is shown. The count is checked before indexing, and with
      // none the block is printed with its heading alone.
      if (d.infGTV.Count() > 0) t.linhas = {"Documento    : " + d.infGTV[0].nDoc, "Identificador: " + d.infGTV[0].id};
      break;
    case dfe::teComprEntrega:
      mesmo("COMPROVANTE DE ENTREGA");
      t.linhas = {"Documento: " + d.nDoc, "Nome     : " + d.xNome, "Latitude : " + Coord(d.latitude),
                  "Longitude: " + Coord(d.longitude)};
      break;
    case dfe::teCancComprEntrega:
      mesmo("CANCELAMENTO DO COMPROVANTE DE ENTREGA");
      // This type reads its protocol from nProtCE, whereas the other cancellations here read
      // nProt.
      t.linhas = {"Protocolo do Evento de Cancelamento: " + d.nProtCE};
      break;
    case dfe::teCancPrestDesacordo:
      mesmo("CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO");
      t.linhas = {"Protocolo do Evento de Prestação Cancelado: " + d.nProt};
      break;
    case dfe::teInsucessoEntregaCTe:
      mesmo("INSUCESSO NA ENTREGA");
      // The reason is the sender's own wording when the type is tmOutro; for the other types it is
      // the standard text of the code.
      t.linhas = {"Protocolo: " + d.nProt, "Data/Hora: " + DataHoraMaquina(d.dhTentativaEntrega),
                  "Tentativa: " + std::to_string(d.nTentativa), "Latitude : " + Coord(d.latitude),
                  "Longitude: " + Coord(d.longitude),
                  "Motivo   : " + (d.tpMotivo == tmOutro ? d.xJustMotivo : tpMotivoToTexto(d.tpMotivo))};
      break;
    case dfe::teCancInsucessoEntregaCTe:
      mesmo("CANCELAMENTO DO INSUCESSO NA ENTREGA");
      t.linhas = {"Protocolo do Evento de Cancelamento: " + d.nProt};
      break;
    default:
      mesmo("CARTA DE CORREÇÃO ELETRÔNICA");
      // Clearing the heading makes Gerar leave the conditions block out in production; in
      // homologation the block is still drawn, for the notice it carries.
      t.cabecalho.clear();
      break;
  }
  return t;
}

namespace {

// The issuer or taker block of the event print.
struct TParteEvento {
  // Texts ready to print. ParteEvento and Gerar fill them by position, so a new or moved field has
  // to be followed in both places or values end up under the wrong caption.
  std::string nome, doc, endereco, bairro, cep, municipio, fone, ie;
};

// A template because the parties and their addresses are different types that share member names.
// The document number is passed apart from the party and formatted here.
template <class P, class E>
TParteEvento ParteEvento(const P& p, const std::string& doc, const E& e) {
  // Street and number are joined with a comma, city and state with a dash: "RUA A" and "10" give
  // "RUA A, 10". The separators are written whatever the parts hold.
  return {p.xNome, dfe::FiscValidador::FormatarCNPJouCPF(doc), e.xLgr + ", " + e.nro, e.xBairro, dfe::FiscValidador::FormatarCEPInt(e.CEP),
          e.xMun + " - " + e.UF, dfe::FiscValidador::FormatarFone(p.fone), p.IE};
}

// Finds who pays for the transport. Model 67 carries the taker in its own group; model 57 either
// spells it out in toma4 or points to one of the four parties. Any other model gives an empty
// block.
TParteEvento TomadorEvento(const TCTe& c) {
  if (c.ide.modelo == 67) return ParteEvento(c.toma, c.toma.CNPJCPF, c.toma.enderToma);
  if (c.ide.modelo != 57) return {};
  // A filled name in toma4 wins over the code in toma03, so this test has to come before the
  // switch.
  if (!c.ide.toma4.xNome.empty()) return ParteEvento(c.ide.toma4, c.ide.toma4.CNPJCPF, c.ide.toma4.enderToma);
  switch (c.ide.toma03.Toma) {
    case tmRemetente: return ParteEvento(c.rem, c.rem.CNPJCPF, c.rem.enderReme);
    case tmExpedidor: return ParteEvento(c.exped, c.exped.CNPJCPF, c.exped.enderExped);
    case tmRecebedor: return ParteEvento(c.receb, c.receb.CNPJCPF, c.receb.enderReceb);
    case tmDestinatario: return ParteEvento(c.dest, c.dest.CNPJCPF, c.dest.enderDest);
    // An unlisted code yields blank fields; the taker block is still drawn with its captions.
    default: return {};
  }
}

void BlocoParte(BandPainter& b, const std::string& titulo, const std::string& legendaDoc, const TParteEvento& p) {
  const double w = b.Width();
  b.Text({0, 0, w, 3.5}, kTitulo, titulo);
  Campo(b, 0, 3.5, w * 0.7, 7, "NOME / RAZÃO SOCIAL", p.nome);
  Campo(b, w * 0.7, 3.5, w * 0.3, 7, legendaDoc, p.doc);
  Campo(b, 0, 10.5, w * 0.5, 7, "ENDEREÇO", p.endereco);
  Campo(b, w * 0.5, 10.5, w * 0.3, 7, "BAIRRO", p.bairro);
  Campo(b, w * 0.8, 10.5, w * 0.2, 7, "CEP", p.cep);
  Campo(b, 0, 17.5, w * 0.5, 7, "MUNICÍPIO", p.municipio);
  Campo(b, w * 0.5, 17.5, w * 0.25, 7, "FONE / FAX", p.fone);
  Campo(b, w * 0.75, 17.5, w * 0.25, 7, "INSCRIÇÃO ESTADUAL", p.ie);
}

std::string Rodape(const TFiscDFeReport& p) {
  // The line is blank only when both parts are. With just one of them the dash stays: system "X"
  // without a user gives "X - ".
  if (p.Sistema.empty() && p.Usuario.empty()) return "";
  return p.Sistema + " - " + p.Usuario;
}

// The PDF's title and keywords of a CT-e; the issue date as `data` writes it.
void InfoCTe(report::DocInfo& info, const TCTe& c, const std::string& prefixo,
             std::string (*data)(dfe::TDateTime) = TextoData) {
  // Replaces the title that Gerar put in the document, so it has to run after Gerar. The
  // destinatário's document goes into the keywords unformatted.
  info.title = prefixo + Numero(c.ide.nCT);
  info.keywords = "Número:" + Numero(c.ide.nCT) + "; Data de emissão: " + data(c.ide.dhEmi) +
                  "; Destinatário: " + c.dest.xNome + "; CNPJ: " + c.dest.CNPJCPF;
}

}  // namespace

// Builds the event page from top to bottom, band by band. The CT-e is optional: without it the
// document, issuer and taker blocks are left out. The band callbacks keep a pointer to c and
// references into item, both owned by the caller and alive longer than the local report.
report::Document TfrmCTeDAEventoRL::Gerar(TFiscCTeDACTeRL& p, const TInfEventoCollectionItem& item, const TCTe* c,
                                          bool margensDaImpressora) {
  const TInfEvento& ev = item.InfEvento;
  const TRetInfEvento& ret = item.RetInfEvento;
  const TTextosEventoCTe t = TextosEventoCTe(ev);
  report::BandReport r;
  // Margins and scale are settled before any band is added, because the content width read further
  // down decides how the text wraps and how tall its band must be.
  if (margensDaImpressora) TDFeReportFortes::AjustarMargem(r, p);
  TDFeReportFortes::AjustarEscala(r, p);
  r.info.title = "Evento: " + Numero(ev.nSeqEvento);
  r.Add(BandKind::Header, "rlb_01_Titulo", 14, [t](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Box({0, 0, w, 14});
    b.Text({0, 1, w, 4.5}, Font{"Arial", 11, true}, t.titulo, Align::Center);
    b.Text({0, 6, w, 3}, kValor, "Não possui valor fiscal, simples representação do evento indicado abaixo.", Align::Center);
    b.Text({0, 9.5, w, 3}, kValor, "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.", Align::Center);
  });
  if (c) {
    r.Add(BandKind::Title, "rlb_02_Documento", 26, [c](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e");
      Campo(b, 0, 3.5, w * 0.15, 7, "MODELO", std::to_string(c->ide.modelo));
      Campo(b, w * 0.15, 3.5, w * 0.15, 7, "SÉRIE", std::to_string(c->ide.serie));
      Campo(b, w * 0.3, 3.5, w * 0.3, 7, "NÚMERO", Numero(c->ide.nCT));
      Campo(b, w * 0.6, 3.5, w * 0.4, 7, "DATA E HORA DE EMISSÃO", TextoDataHora(c->ide.dhEmi));
      Campo(b, 0, 10.5, w * 0.5, 7, "Chave de acesso", dfe::FormatarChaveAcesso(c->infCTe.Id));
      // The bar code takes the key without the prefix of the Id. It starts at 11 and is 14 tall,
      // so it ends at 25, inside the band of 26.
      b.Code128({w * 0.52, 11, w * 0.46, 14}, dfe::RemoverPrefixoChave(c->infCTe.Id));
    });
    const auto& e = c->emit.enderEmit;
    // Filled by hand and not through ParteEvento, because the issuer's phone is in its address and
    // its document is formatted as a CNPJ in every case.
    TParteEvento emit{c->emit.xNome, dfe::FiscValidador::FormatarCNPJ(c->emit.CNPJ), e.xLgr + ", " + e.nro, e.xBairro,
                      dfe::FiscValidador::FormatarCEPInt(e.CEP), e.xMun + " - " + e.UF, dfe::FiscValidador::FormatarFone(e.fone), c->emit.IE};
    r.Add(BandKind::Title, "rlb_03_Emitente", 25, [emit](BandPainter& b, BandCtx&) {
      BlocoParte(b, "EMITENTE", "CNPJ", emit);
    });
    // Held by shared pointer and captured by value, so the picture stays alive for the callback.
    // It may be null, and then the block is drawn without it.
    const std::shared_ptr<QImage> marca = MarcaDagua(p);
    const TParteEvento toma = TomadorEvento(*c);
    r.Add(BandKind::Title, "rlb_04_Tomador", 25, [toma, marca](BandPainter& b, BandCtx&) {
      // Drawn before the fields, so that the texts lie on top of the watermark.
      if (marca) b.Image({0, 0, b.Width(), 25}, marca);
      BlocoParte(b, "TOMADOR DO SERVIÇO", "CNPJ / CPF", toma);
    });
  }
  // Decides three things below: the text of the environment field, whether the conditions block
  // appears without a heading, and its least height.
  const bool homologacao = ev.tpAmb == dfe::taHomologacao;
  r.Add(BandKind::Title, "rlb_05_Evento", 25, [&ev, &ret, t, homologacao](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w, 3.5}, kTitulo, t.tituloEvento);
    Campo(b, 0, 3.5, w * 0.15, 7, "ORGÃO", std::to_string(ev.cOrgao()));
    Campo(b, w * 0.15, 3.5, w * 0.45, 7, "AMBIENTE", homologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO");
    Campo(b, w * 0.6, 3.5, w * 0.4, 7, "DATA E HORA DE EMISSÃO DO EVENTO", TextoDataHora(ev.dhEvento));
    Campo(b, 0, 10.5, w * 0.15, 7, "EVENTO", ev.TipoEvento());
    Campo(b, w * 0.15, 10.5, w * 0.65, 7, "DESCRIÇÃO DO EVENTO", ev.DescEvento());
    Campo(b, w * 0.8, 10.5, w * 0.2, 7, "SEQUÊNCIA DO EVENTO", std::to_string(ev.nSeqEvento));
    // Status, protocol and registration time come from the answer to the event; the other fields
    // of this block come from the event as sent.
    Campo(b, 0, 17.5, w * 0.6, 7, "STATUS", std::to_string(ret.cStat) + " - " + ret.xMotivo);
    Campo(b, w * 0.6, 17.5, w * 0.4, 7, "N° PROTOCOLO", ret.nProt + " " + TextoDataHora(ret.dhRegEvento));
  });
  if (!t.cabecalho.empty() || homologacao) {
    // The width must equal the w - 2 used when drawing, or the lines would wrap differently from
    // what is measured here.
    const double wl = r.ContentWidth() - 2;
    double hl = 0;
    // An empty line still counts as one line height. The drawing loop advances by the same rule,
    // so the two must be changed together.
    for (const auto& l : t.linhas) hl += std::max(AlturaMemo(l, kValor, wl), TextEngine::LineHeight(kValor));
    // 4 for the heading, the lines, and 1 at the bottom. With lines of 6 in total that is 11 in
    // production, but 16 in homologation, which leaves room for the large notice.
    const double h = std::max(4 + hl + 1, homologacao ? 16.0 : 0.0);
    r.Add(BandKind::Title, "rlb_06_Condicoes", h, [t, homologacao, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, h});
      b.Text({0.6, 0.3, w, 3}, kTitulo, t.cabecalho);
      double y = 4;
      for (const auto& l : t.linhas) y += std::max(b.Memo({1, y, w - 2, 3}, kValor, l), TextEngine::LineHeight(kValor));
      // Drawn last, in grey, across the middle of the block: with a height of 16 it covers 5 to
      // 11.
      if (homologacao)
        b.Text({0, h / 2 - 3, w, 6}, Font{"Arial", 13, true}, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", Align::Center,
               report::VAlign::Middle, 0x909090);
    });
  }
  // Only the correction letter has this table. The values are gathered by column first, so that
  // each column can be drawn in one pass with its box.
  if (ev.tpEvento == dfe::teCCe) {
    const auto& itens = ev.detEvento.infCorrecao;
    std::vector<std::string> cols[4];
    for (int i = 0; i < itens.Count(); ++i) {
      cols[0].push_back(std::to_string(itens[i].nroItemAlterado));
      cols[1].push_back(itens[i].grupoAlterado);
      cols[2].push_back(itens[i].campoAlterado);
      cols[3].push_back(itens[i].valorAlterado);
    }
    // 3.5 for the title, 3 for the captions, the rows, and 1 at the bottom. Counting at least one
    // row keeps an open space in the table when there are no corrections.
    const double h = 3.5 + 3 + AlturaLinhas(std::max<size_t>(cols[0].size(), 1), kValor) + 1;
    r.Add(BandKind::Title, "rlb_07_Correcao", h, [cols, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, "CORREÇÃO");
      const char* titulos[] = {"ITEM", "GRUPO", "CAMPO", "VALOR"};
      // Shares of the width that add up to 1: 0.08 + 0.22 + 0.25 + 0.45. x moves on by each share,
      // so the boxes touch without gaps.
      const double larg[] = {0.08, 0.22, 0.25, 0.45};
      double x = 0;
      for (int k = 0; k < 4; ++k) {
        b.Box({x, 3.5, w * larg[k], h - 3.5});
        b.Text({x + 0.6, 3.8, w * larg[k] - 1.2, 2.5}, kLegenda, titulos[k]);
        // Rows start at 6.5, below title and captions, and advance by a fixed line height, so
        // entry i sits at the same level in all four columns. Just the item number is aligned to
        // the right.
        for (size_t i = 0; i < cols[k].size(); ++i)
          b.Text({x + 0.6, 6.5 + TextEngine::LineHeight(kValor) * static_cast<double>(i), w * larg[k] - 1.2,
                  TextEngine::LineHeight(kValor)},
                 kValor, cols[k][i], k == 0 ? Align::Right : Align::Left);
        x += w * larg[k];
      }
    });
  }
  // The event print always joins the two (" - " when both are empty); the
  // voiding print leaves the line empty then.
  const std::string rodape = p.Sistema + " - " + p.Usuario;
  // The column footers after the event: an empty strip and the empty line
  // of the six document fields (this layout binds them to no data).
  r.Add(BandKind::Title, "rlb_08_HeaderItens", 2, [](BandPainter&, BandCtx&) {});
  r.Add(BandKind::Title, "RLb_09_Itens", 4, [](BandPainter&, BandCtx&) {});
  r.Add(BandKind::Summary, "rlb_10_Sistema", 5, [rodape](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.HLine(0, 0.5, w);
    // The clock is read when the band is drawn, so this is the time of printing and not that of
    // the event.
    b.Text({0, 1, w / 2, 3}, kLegenda, "DATA E HORA DA IMPRESSÃO: " + DataHoraMaquina(NowLocal()));
    b.Text({w / 2, 1, w / 2, 3}, kLegenda, rodape, Align::Right);
  });
  report::Document doc = r.Build();
  // The title was set on the report, so it is handed to the document here; the save methods may
  // then replace it.
  doc.info = r.info;
  return doc;
}

void TfrmCTeDAEventoRL::Imprimir(TFiscCTeDACTeRL& p, const TInfEventoCollectionItem& ev, const TCTe* c) {
  report::Document doc = Gerar(p, ev, c);
  // The preview's export carries the report's own information: the PDF
  // title and keywords of the CT-e are those of SalvarPDF only.
  const report::DocInfo info = doc.info;
  // The proposed file name is the event's Id without its prefix, followed by "-procEventoCTe.pdf".
  TDFeReportFortes::Exibir(doc, p, "Evento -  Retrato",
                           p.NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(ev.InfEvento.Id)) +
                                         "-procEventoCTe.pdf"),
                           info);
}

void TfrmCTeDAEventoRL::SalvarPDF(TFiscCTeDACTeRL& p, const TInfEventoCollectionItem& ev, const TCTe* c,
                                  const std::string& AFile) {
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  report::Document doc = Gerar(p, ev, c);
  // A file's keywords write the issue date with the machine's date separator.
  if (c) InfoCTe(doc.info, *c, "DACTE - Conhecimento nº ", DataSeparadaMaquina);
  TDFeReportFortes::GravarPDF(doc, arquivo);
}

void TfrmCTeDAEventoRL::SalvarPDFStream(TFiscCTeDACTeRL& p, const TInfEventoCollectionItem& ev, const TCTe* c,
                                        std::string& AStream) {
  // Into a stream the page keeps the layout's margins.
  report::Document doc = Gerar(p, ev, c, false);
  if (c) InfoCTe(doc.info, *c, "Evento - Nota fiscal nº ");
  // The bytes are appended, so whatever the caller's string already holds stays in front of the
  // PDF.
  AStream += report::PdfBytes(doc);
}

// Builds the voiding page. The fields come from the answer in RetInutDFe; only the environment is
// taken from the request itself.
report::Document TfrmCTeDAInutRL::Gerar(TFiscCTeDACTeRL& p, const nfe::TinutDFe& inut) {
  const auto& ret = inut.RetInutDFe;
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  TDFeReportFortes::AjustarEscala(r, p);
  r.info.title = "Inutilização";
  r.Add(BandKind::Title, "rlb_01_Titulo", 14, [](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Box({0, 0, w, 14}, 0.35);
    b.Text({0, 1, w, 4.5}, Font{"Arial", 11, true}, "INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", Align::Center);
    b.Text({0, 6, w, 3}, kValor, "Não possui valor fiscal, simples representação do fato indicado abaixo.", Align::Center);
    b.Text({0, 9.5, w, 3}, kValor, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", Align::Center);
  });
  const double wj = r.ContentWidth() - 2;
  // The justification is measured at the width it is drawn with, and an empty one still gets the
  // height of one line.
  const double hj = std::max(AlturaMemo(ret.xJust, kValor, wj), TextEngine::LineHeight(kValor));
  // One row, so that the detail band with the voided range is printed once.
  r.rows = 1;
  const bool homologacao = inut.tpAmb == dfe::taHomologacao;
  // 3.5 for the title and 21 for three rows reach 24.5, where the justification box starts; 3 for
  // its caption reach 27.5, where the text starts. With a text of 4 the band is 32.5 tall and the
  // box takes the last 8.
  r.Add(BandKind::Detail, "rlb_03_Inutilizacao", 3.5 + 21 + 3 + hj + 1, [&ret, homologacao](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w, 3.5}, kTitulo, "INUTILIZAÇÃO DE NUMERAÇÃO");
    Campo(b, 0, 3.5, w * 0.2, 7, "ORGÃO", std::to_string(ret.cUF));
    Campo(b, w * 0.2, 3.5, w * 0.5, 7, "AMBIENTE", homologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO");
    Campo(b, w * 0.7, 3.5, w * 0.3, 7, "ANO", std::to_string(ret.ano));
    Campo(b, 0, 10.5, w * 0.2, 7, "MODELO", std::to_string(ret.Modelo));
    Campo(b, w * 0.2, 10.5, w * 0.2, 7, "SÉRIE", std::to_string(ret.Serie));
    Campo(b, w * 0.4, 10.5, w * 0.6, 7, "NÚMERAÇÃO INUTILIZADA",
          std::to_string(ret.nNumIni) + " a " + std::to_string(ret.nNumFin));
    Campo(b, 0, 17.5, w * 0.6, 7, "STATUS", std::to_string(ret.cStat) + " - " + ret.xMotivo);
    Campo(b, w * 0.6, 17.5, w * 0.4, 7, "Nº PROTOCOLO", ret.nProt + " " + DataHoraMaquina(ret.dhRecbto));
    b.Box({0, 24.5, w, b.Height() - 24.5});
    b.Text({0.6, 24.8, w, 2.5}, kLegenda, "JUSTIFICATIVA");
    b.Memo({1, 27.5, w - 2, b.Height() - 27.5}, kValor, ret.xJust);
  });
  // Uses Rodape, unlike the event page, so nothing stands on the right when system and user are
  // both empty.
  const std::string rodape = Rodape(p);
  r.Add(BandKind::Footer, "rlb_07_Rodape", 5, [rodape](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.HLine(0, 0.5, w);
    b.Text({0, 1, w / 2, 3}, kLegenda, "DATA E HORA DA IMPRESSÃO: " + DataHoraMaquina(NowLocal()));
    b.Text({w / 2, 1, w / 2, 3}, kLegenda, rodape, Align::Right);
  });
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

// The CT-e parameter has no name because the preview does not use it; it is there so that the call
// has the same shape as SalvarPDF.
void TfrmCTeDAInutRL::Imprimir(TFiscCTeDACTeRL& p, const nfe::TinutDFe& inut, const TCTe*) {
  report::Document doc = Gerar(p, inut);
  // The preview's export carries the report's own information: the CT-e's
  // title and keywords are those of SalvarPDF only.
  const report::DocInfo info = doc.info;
  TDFeReportFortes::Exibir(doc, p, "Inutilização - Retrato",
                           p.NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(inut.IDInutilizacao())) +
                                         "-procInutCTe.pdf"),
                           info);
}

void TfrmCTeDAInutRL::SalvarPDF(TFiscCTeDACTeRL& p, const nfe::TinutDFe& inut, const TCTe* c, const std::string& AFile) {
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  // The pass below works on this copy of the document, so previews keep their pens. The title box,
  // drawn at 0.35, becomes 25.4 / 120, about 0.21, while rectangles with a pen of zero stay
  // without an outline.
  report::Document doc = Gerar(p, inut);
  // In the file every rectangle is drawn with a one-pixel pen (the design's
  // 120 pixels per inch).
  for (report::Page& pagina : doc.pages)
    for (report::DrawOp& op : pagina.ops)
      if (auto* r = std::get_if<report::RectOp>(&op); r && r->penWidth > 0) r->penWidth = 25.4 / 120;
  // Without a CT-e the document keeps the plain title "Inutilização" from Gerar.
  if (c) InfoCTe(doc.info, *c, "Inutilização - Conhecimento nº ");
  TDFeReportFortes::GravarPDF(doc, arquivo);
}

}  // namespace quinvo::prints
