/*
 * Draws the printed report of an event registered for an electronic invoice. StartReport checks
 * the two inputs, adds a portrait page and registers the bands, and each band later calls back
 * into the method that draws it. The event code decides which text bands exist and what they and
 * the notice say. Columns are fractions of the band width, with the last one in a row taking what
 * is left. The invoice and the event are held by pointer, so both must outlive the drawing.
 */
#include "prints/danfe/danfe_evento_fpdf.h"

#include <stdexcept>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/validators/formatters.h"
#include "prints/danfe/danfe_fpdf.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

using fpdf::IFPDF;
using fpdf::TAjuste;
using fpdf::TFPDFBand;
using fpdf::TFPDFBandDrawArgs;
using fpdf_comum::Celula;
using fpdf_comum::R;
using fpdf_comum::Titulo;
using fpdf_comum::Zeros;

namespace {

// The two event codes that change the report: kCCe adds the conditions and the corrections,
// kCancelamento only the second band, which then shows the justification.
constexpr const char* kCCe = "110110";
constexpr const char* kCancelamento = "110111";

std::string Trocar(std::string t, const std::string& de, const std::string& para) {
  // An empty search text matches at every position, so the loop below would never end.
  if (de.empty()) return t;
  // Stepping past the inserted text lets para contain de without being replaced again: ";" to
  // ";\n" turns "a;b" into "a;\nb" and stops there.
  for (size_t at = 0; (at = t.find(de, at)) != std::string::npos; at += para.size()) t.replace(at, de.size(), para);
  return t;
}

std::string Endereco(const nfe::TEndereco& e) { return fpdf_comum::Endereco(e.xLgr, e.nro, e.xCpl); }
using fpdf_comum::Cep;
using fpdf_comum::Data;
using fpdf_comum::DataHora;

}  // namespace

// Null pointers are accepted here and rejected only in StartReport.
TNFeDANFeEventoFPDF::TNFeDANFeEventoFPDF(const nfe::TNFe* ANFe, const nfe::TInfEventoCollectionItem* AProcEvento)
    : FNFe(ANFe), FProcEvento(AProcEvento) {
  SetFont("Times");
  SetUTF8(false);
  SetMargins(4, 4, -1, -1);
}

std::string TNFeDANFeEventoFPDF::Codigo() const { return FProcEvento->InfEvento.TipoEvento(); }

// Has to agree with the btData bands that StartReport registers: 7 for kCCe, 6 for kCancelamento
// and 5 for other codes. A band added there needs a change here as well.
int TNFeDANFeEventoFPDF::BandasDeDados() const {
  const std::string c = Codigo();
  return 5 + (c == kCCe) + (c == kCCe || c == kCancelamento);
}

void TNFeDANFeEventoFPDF::StartReport() {
  // A second call must not register the bands again. The flag is set at the very end, so a call
  // that throws on a missing input leaves it false and can be repeated.
  if (FInitialized) return;
  if (!FNFe) throw std::runtime_error("FNFe not initialized");
  if (!FProcEvento) throw std::runtime_error("FInfEvento not initialized");
  AddPage(fpdf::poPortrait);
  Info.title = "Evento - Nota fiscal nº " + Zeros(FNFe->Ide.nNF, 9);
  using std::placeholders::_1;
  using std::placeholders::_2;
  // Wraps a drawing method as an anonymous band. The callback captures this, so the report object
  // must still exist when the bands are drawn.
  auto banda = [this](fpdf::TFPDFBandType t, double h, void (TNFeDANFeEventoFPDF::*m)(TFPDFBand&, TFPDFBandDrawArgs&)) {
    Add<fpdf::TFPDFAnonymousBand>(t, h, [this, m](TFPDFBand& b, TFPDFBandDrawArgs& a) { (this->*m)(b, a); });
  };
  banda(fpdf::btData, 18, &TNFeDANFeEventoFPDF::Cabecalho);
  banda(fpdf::btData, 20, &TNFeDANFeEventoFPDF::Identificacao);
  banda(fpdf::btData, 25, &TNFeDANFeEventoFPDF::DadosEvento);
  banda(fpdf::btData, 25, &TNFeDANFeEventoFPDF::Emitente);
  banda(fpdf::btData, 25, &TNFeDANFeEventoFPDF::Destinatario);
  const std::string c = Codigo();
  if (c == kCCe) banda(fpdf::btData, 30, &TNFeDANFeEventoFPDF::CondicoesDeUso);
  // Stays last among the data bands, because Correcoes stretches itself over the space that is
  // left.
  if (c == kCCe || c == kCancelamento) banda(fpdf::btData, 30, &TNFeDANFeEventoFPDF::Correcoes);
  // The heights 25 and 5 are repeated as literals in Aviso and Rodape; change them together.
  banda(fpdf::btPageFooter, 25, &TNFeDANFeEventoFPDF::Aviso);
  banda(fpdf::btPageFooter, 5, &TNFeDANFeEventoFPDF::Rodape);
  FInitialized = true;
}

void TNFeDANFeEventoFPDF::Cabecalho(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  IFPDF& p = a.PDF;
  const double W = b.Width;
  p.TextBox(0, 0, W, 18);
  p.SetFont(12, "B");
  // TextBox returns the height it used, and y carries it on so that the next line starts 1 below.
  // If both texts take 5, the second line starts at 8 and the third at 14.
  double y = 2 + p.TextBox(0, 2, W, 5, FProcEvento->InfEvento.detEvento.descEvento, 'T', 'C', false, TAjuste::Reduz) + 1;
  p.SetFont(10, "");
  y += p.TextBox(0, y, W, 5, "Não possui valor fiscal, simples representação do fato indicado abaixo.", 'T', 'C', false,
                 TAjuste::Reduz) +
       1;
  p.TextBox(0, y, W, 5, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 'T', 'C', false, TAjuste::Reduz);
}

void TNFeDANFeEventoFPDF::Identificacao(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  IFPDF& p = a.PDF;
  const nfe::TNFe& n = *FNFe;
  const double W = b.Width, c10 = R(0.1 * W), c15 = R(0.15 * W);
  Titulo(p, 0, 1, W, 8, "NOTA FISCAL ELETRÔNICA");
  Celula(p, 0, 4, c10, 8, "MODELO", std::to_string(n.Ide.modelo), 'C', false, 10, 'C');
  Celula(p, c10, 4, c10, 8, "SÉRIE", Zeros(n.Ide.serie, 3), 'C', false, 10, 'C');
  Celula(p, 2 * c10, 4, c15, 8, "NÚMERO", Zeros(n.Ide.nNF, 9), 'C', false, 10, 'C');
  Celula(p, 2 * c10 + c15, 4, c15, 8, "DATA/HORA DE EMISSÃO",
         n.Ide.dEmi == dfe::TDateTime{} ? "" : DataHoraSeparadaMaquina(n.Ide.dEmi), 'C');
  // The left half holds two rows of 8 and the barcode box beside them is 16 high. With W 200 and
  // columns of 20, 20, 30 and 30, s is 100 and the 75-wide barcode starts at 100 + 12.5.
  const double s = 2 * c10 + 2 * c15;
  p.TextBox(s, 4, W - s, 16);
  p.SetFillColor(0, 0, 0);
  p.Code128(dfe::RemoverPrefixoChave(n.infNFe.ID), s + (W - s - 75) / 2, 6, 12, 75);
  Celula(p, 0, 12, s, 8, "CHAVE DE ACESSO", dfe::FormatarChaveAcesso(dfe::RemoverPrefixoChave(n.infNFe.ID)), 'C', true);
}

// Three rows of 7 start at 4, 11 and 18 and so end at 25, the registered band height. Each row has
// to add up to W; for W 200 the first is 10 + 150 + 40.
void TNFeDANFeEventoFPDF::DadosEvento(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  IFPDF& p = a.PDF;
  const auto& ev = FProcEvento->InfEvento;
  const auto& ret = FProcEvento->RetInfEvento;
  const double W = b.Width, c05 = R(0.05 * W), c25 = R(0.25 * W), c10 = R(0.1 * W), c60 = R(0.6 * W),
               c50 = R(0.5 * W);
  Titulo(p, 0, 1, W, 7, "DADOS DO EVENTO");
  Celula(p, 0, 4, c05, 7, "ÓRGÃO", dfe::CodigoUFToUF(ev.cOrgao()), 'C', false, 10, 'C');
  Celula(p, c05, 4, W - c25, 7, "AMBIENTE",
         ev.tpAmb == dfe::taHomologacao ? "2 - HOMOLOGAÇÃO (SEM VALOR FISCAL)" : "1 - PRODUÇÃO", 'L');
  Celula(p, c05 + W - c25, 4, c25 - c05, 7, "DATA/HORA DO EVENTO", DataHora(ev.dhEvento), 'C');
  // Halving the remainder, not taking a fixed fraction, makes the row end exactly at W whatever R
  // does to c10 and c60.
  const double q = (W - c10 - c60) / 2;
  Celula(p, 0, 11, c10, 7, "EVENTO", Codigo(), 'C');
  Celula(p, c10, 11, c60, 7, "DESCRIÇÃO DO EVENTO", ev.detEvento.descEvento, 'L');
  Celula(p, c10 + c60, 11, q, 7, "SEQUENCIAL DO EVENTO", std::to_string(ev.nSeqEvento), 'C');
  Celula(p, c10 + c60 + q, 11, q, 7, "VERSÃO DO EVENTO", ev.versaoEvento, 'C');
  const double pp = (W - c50) / 2;
  Celula(p, 0, 18, c50, 7, "STATUS", std::to_string(ret.cStat) + " - " + ret.xMotivo, 'L');
  Celula(p, c50, 18, pp, 7, "PROTOCOLO DE REGISTRO DO EVENTO", ret.nProt, 'C', true);
  Celula(p, c50 + pp, 18, pp, 7, "DATA/HORA DO REGISTRO DO EVENTO", DataHora(ret.dhRegEvento), 'C');
}

void TNFeDANFeEventoFPDF::Emitente(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  IFPDF& p = a.PDF;
  // The issuer is drawn on the first page only; if the band falls on a later one, it stays blank.
  if (p.PageNo() > 1) return;
  const nfe::TNFe& n = *FNFe;
  const auto& e = n.Emit.EnderEmit;
  // u is the width of the last column in all three rows, which keeps the date and time cells
  // aligned at the right edge. With W 200 it is 200 - (122 + 46) = 32.
  const double W = b.Width, c61 = R(0.61 * W), c23 = R(0.23 * W), u = W - (c61 + c23), c47 = R(0.47 * W),
               c21 = R(0.21 * W);
  Titulo(p, 0, 1, W, 7, "EMITENTE");
  Celula(p, 0, 4, c61, 7, "NOME / RAZÃO SOCIAL", n.Emit.xNome, 'L');
  Celula(p, c61, 4, c23, 7, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(n.Emit.CNPJCPF), 'L', true);
  Celula(p, W - u, 4, u, 7, "DATA DA EMISSÃO", Data(n.Ide.dEmi), 'C');
  Celula(p, 0, 11, c47, 7, "ENDEREÇO", Endereco(e), 'L');
  Celula(p, c47, 11, c21, 7, "BAIRRO / DISTRITO", e.xBairro, 'L');
  Celula(p, c47 + c21, 11, W - c47 - c21 - u, 7, "CEP", Cep(e.CEP), 'L');
  Celula(p, W - u, 11, u, 7, "DATA DA SAÍDA/ENTRADA", Data(n.Ide.dSaiEnt), 'C', true);
  // Phone and state registration share what the town, the 8-wide UF and u leave: for W 200, (200 -
  // 94 - 32 - 8) / 2 = 33 each. The second cell takes the exact rest, so rounding in f opens no
  // gap.
  const double f = R((W - c47 - u - 8) / 2);
  Celula(p, 0, 18, c47, 7, "MUNICÍPIO", fpdf_comum::Municipio(e.xMun, e.xPais), 'L');
  Celula(p, c47, 18, 8, 7, "UF", e.UF, 'C');
  Celula(p, c47 + 8, 18, f, 7, "FONE / FAX", e.fone, 'C');
  Celula(p, c47 + 8 + f, 18, W - c47 - u - 8 - f, 7, "INSCRIÇÃO ESTADUAL", n.Emit.IE, 'C');
  Celula(p, W - u, 18, u, 7, "HORA DA SAÍDA/ENTRADA", HoraLongaMaquina(n.Ide.dSaiEnt), 'C', true);
}

void TNFeDANFeEventoFPDF::Destinatario(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  IFPDF& p = a.PDF;
  const nfe::TDest& d = FNFe->Dest;
  const auto& e = d.EnderDest;
  const double W = b.Width, c23 = R(0.23 * W), c50 = R(0.5 * W), c25 = R(0.25 * W), c = W - c50 - c25;
  Titulo(p, 0, 1, W, 7, "DESTINATÁRIO / REMETENTE");
  // With no tax number, name or foreign id the recipient counts as absent. v then blanks every
  // value, so that the labels and frames remain but no formatted remains of empty fields appear.
  const bool tem = !d.CNPJCPF.empty() || !d.xNome.empty() || !d.idEstrangeiro.empty();
  auto v = [tem](const std::string& s) { return tem ? s : std::string(); };
  Celula(p, 0, 4, W - c23, 7, "NOME / RAZÃO SOCIAL", v(d.xNome), 'L');
  Celula(p, W - c23, 4, c23, 7, "CNPJ / CPF", v(dfe::FiscValidador::FormatarCNPJouCPF(d.CNPJCPF)), 'L', true);
  Celula(p, 0, 11, c50, 7, "ENDEREÇO", v(Endereco(e)), 'L');
  Celula(p, c50, 11, c25, 7, "BAIRRO / DISTRITO", v(e.xBairro), 'L');
  Celula(p, c50 + c25, 11, c, 7, "CEP", v(Cep(e.CEP)), 'L');
  Celula(p, 0, 18, c50, 7, "MUNICÍPIO", v(fpdf_comum::Municipio(e.xMun, e.xPais)), 'L');
  Celula(p, c50, 18, 8, 7, "UF", v(e.UF), 'C');
  // The 8 of the UF cell is taken from c25, so this cell ends where the BAIRRO column above it
  // ends.
  Celula(p, c50 + 8, 18, c25 - 8, 7, "FONE / FAX", v(e.fone), 'C');
  Celula(p, c50 + c25, 18, c, 7, "INSCRIÇÃO ESTADUAL", v(d.IE), 'C');
}

// Prints a title above a frame that runs from 4 down to H. H must be the band's final height, so a
// caller that resizes its band does so first. Line-break markers in the text become real line
// breaks here.
void TNFeDANFeEventoFPDF::BlocoTexto(IFPDF& p, double W, double H, const std::string& titulo,
                                     const std::string& texto) {
  p.SetFont(7, "B");
  p.TextBox(0, 1, W, 5, titulo, 'T', 'L', false, TAjuste::Reduz);
  p.Rect(0, 4, W, H - 4);
  p.SetFont(10, "");
  p.TextBox(2, 6, W - 4, H - 4, Trocar(texto, CaractereQuebraDeLinha, "\n"), 'T', 'L', false, TAjuste::Quebra);
}

void TNFeDANFeEventoFPDF::CondicoesDeUso(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  std::string t = Trocar(FProcEvento->InfEvento.detEvento.xCondUso(), "com: I", "com:\nI");
  // Keeps each marker and adds a line break after it. BlocoTexto then turns the marker itself into
  // another break, which leaves a blank line between paragraphs.
  t = Trocar(t, CaractereQuebraDeLinha, CaractereQuebraDeLinha + "\n");
  BlocoTexto(a.PDF, b.Width, b.Height, "CONDIÇÕES DE USO", t);
}

void TNFeDANFeEventoFPDF::Correcoes(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  const auto& det = FProcEvento->InfEvento.detEvento;
  // StartReport registers this band for two codes only, so anything that is not kCCe here is a
  // cancellation.
  const bool cce = Codigo() == kCCe;
  // Replaces the registered height of 30 with the free space less the reserved part: 170 free and
  // 30 reserved give 140. It comes before BlocoTexto because the frame is drawn from b.Height.
  b.Height = a.FreeSpace - a.ReservedSpace;
  BlocoTexto(a.PDF, b.Width, b.Height, cce ? "CORREÇÕES A SEREM CONSIDERADAS" : "JUSTIFICATIVA DO CANCELAMENTO",
             cce ? det.xCorrecao : det.xJust);
}

// The notice is registered for every event, but only the two known codes have wording; for others
// t stays empty.
void TNFeDANFeEventoFPDF::Aviso(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  const std::string c = Codigo();
  std::string t;
  if (c == kCCe)
    t = "Este documento é uma representação gráfica da CC-e e foi impresso apenas para sua informação e não possui "
        "validade fiscal.\n A CC-e deve ser recebida e mantida em arquivo eletrônico XML e pode ser consultada "
        "através dos Portais das SEFAZ.";
  else if (c == kCancelamento)
    t = "Este documento é uma representação gráfica do evento de NFe e foi impresso apenas para sua informação e não "
        "possui validade fiscal.\n O Evento deve ser recebido e mantido em arquivo eletrônico XML e pode ser "
        "consultada através dos Portais das SEFAZ.";
  a.PDF.SetFont(10, "I");
  a.PDF.TextBox(0, 0, b.Width, 25, t, 'C', 'C', true, TAjuste::Corta);
}

void TNFeDANFeEventoFPDF::Rodape(TFPDFBand& b, TFPDFBandDrawArgs& a) {
  fpdf_comum::RodapeTresPartes(a.PDF, b.Width, 5, MensagemRodape);
}

}  // namespace quinvo::prints
