/*
 * Lays out three prints: a process sheet and a conformity certificate drawn at fixed rows and
 * columns of a text grid, and an analysis certificate built from report bands. CertConformidadeJX
 * drives the conformity certificate, choosing the items and calling the header, item and footer
 * routines, which share a line and a block counter to decide page breaks. PreencheCertificado
 * prepares the heading and client data of the analysis certificate; its caller adds the product
 * and result rows before MontaCertificado draws them. Row numbers depend on each other across
 * routines, so moving a line in one can collide with another.
 */
#include "sales/prints/edition_prints.h"

#include <QImage>

#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/report/band_report.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {

namespace {

using report::TRDprint;
namespace fonte = report::fonte;

// Field n of a text whose fields are separated by "|"; the company text is read this way by
// number.
std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }

// Width in columns of both text-mode prints. Centring and the horizontal rules use it, while the
// right-aligned texts pass 84, one more, as a literal that must be changed with it.
constexpr int kColunasJX = 83;

void Centrado(TRDprint& rd, int linha, const std::string& t, report::TFonte f = fonte::Normal) {
  rd.ImpF(linha, 1, Centraliza(t, kColunasJX), f);
}

// A part of the certificate: an error shows through the certificate's
// report and ends only that part.
template <typename F>
void Parte(const CertificadoJX& c, F&& f) {
  // Catches exceptions derived from std::exception only. What the part had already drawn before
  // the error stays on the page.
  try {
    f();
  } catch (const std::exception& e) {
    if (!c.falha) throw;
    c.falha(e.what());
  }
}

}  // namespace

// Draws one sheet on fixed rows 1 to 31 and both opens and closes the job, unlike
// CertConformidadeJX, which leaves closing to its caller.
void FichaOSJX(TRDprint& rd, const std::string& cliente, const ItemJX& i, const ProcessoJX& p) {
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = kColunasJX;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.OpcoesPreview = {};
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.Abrir();
  rd.Imp(1, 1, "Cliente: " + cliente);
  rd.ImpD(1, 84, "OS: " + p.NumeroOS);
  rd.Imp(2, 1, "N° NF Cliente: " + p.NumeroNFCli);
  rd.ImpD(2, 84, "N° Pedido Cliente: " + p.NumeroPedidoCli);
  rd.LinhaH(3, 1, kColunasJX);
  rd.Imp(4, 1, "Cod. Produto: " + i.CodProduto + " - Descricao: " + i.Descricao);
  rd.Imp(5, 1, "Quantidade: " + i.Quantidade + "     UN: " + i.Unidade);
  rd.ImpD(5, 84, "Emissão: " + i.DataEmissao);
  rd.LinhaH(6, 1, kColunasJX);
  const std::pair<const char*, std::string> dados[] = {
      {"TRATAMENTO", p.Tratamento}, {"CAMADA", p.Camada}, {"PROCESSO", p.Processo},
      {"TEMPO APROXIMADO", p.TempoAproximado}};
  // The four pairs fill rows 7 to 10, right above the rule on row 11. A fifth pair would need the
  // loop bound and all the rows below to move.
  for (int k = 0; k < 4; ++k) {
    rd.ImpF(7 + k, 5, "|", fonte::Comp15);
    rd.ImpF(7 + k, 6, dados[k].first, fonte::Comp15);
    rd.ImpF(7 + k, 39, "|", fonte::Comp15);
    rd.ImpF(7 + k, 40, dados[k].second, fonte::Comp15);
  }
  rd.LinhaH(11, 1, kColunasJX);
  const std::pair<int, const char*> titulos[] = {{1, "OP"},        {3, "|"},   {10, "SETOR"}, {22, "|"},
                                                 {32, "DESCRICAO"}, {51, "|"}, {52, "SITUACAO"}, {60, "|"},
                                                 {61, "LIBERADO POR"}, {73, "|"}, {78, "OBS"}};
  for (const auto& [col, t] : titulos) rd.ImpF(12, col, t, fonte::Comp15);
  const std::pair<const char*, const char*> etapas[] = {{"RECEBIMENTO", "CONFERIR QTDE DE PCS"},
                                                        {"PRE TRATAMENTO", "DESENGRAXE / DECAPAGEM"},
                                                        {"PREPARACAO", "LIMPEZA / ENGANCHAMENTO"},
                                                        {"CONTR. DE QUALID.", "INSPECAO VISUAL / FINAL"},
                                                        {"EMBALAGEM", "QTDE. / EMBALAGEM / IDENTIF."}};
  // Steps go on every second row: k = 0 prints step 1 on row 14 and k = 4 prints step 5 on row 22,
  // just above the rule on row 23. The bars repeat the columns of the titles, except the first two
  // steps of the row, which have their own.
  for (int k = 0; k < 5; ++k) {
    const int l = 14 + 2 * k;
    rd.ImpF(l, 2, std::to_string(k + 1), fonte::Comp15);
    rd.ImpF(l, 3, "|", fonte::Comp15);
    rd.ImpF(l, 4, etapas[k].first, fonte::Comp15);
    rd.ImpF(l, 22, "|", fonte::Comp15);
    rd.ImpF(l, 23, etapas[k].second, fonte::Comp15);
    rd.ImpF(l, 51, "|", fonte::Comp15);
    rd.ImpF(l, 52, std::string(8, '_'), fonte::Comp15);
    rd.ImpF(l, 60, "|", fonte::Comp15);
    rd.ImpF(l, 61, std::string(12, '_'), fonte::Comp15);
    rd.ImpF(l, 73, "|", fonte::Comp15);
    rd.ImpF(l, 74, std::string(11, '_'), fonte::Comp15);
  }
  rd.LinhaH(23, 1, kColunasJX);
  rd.Imp(25, 1, "DATA LIBERACAO FINAL  _____/_____/__________");
  rd.Imp(27, 1, "MEDICAO DE CAMADA:");
  // The labels of 7 to 12 are written out so that one-digit and two-digit numbers take the same
  // width, seven characters. The loop sets them under 1 to 6, at columns 20, 30 and so on up to
  // 70.
  const char* const baixo[] = {"7 _____", "8 _____", "9 _____", "10_____", "11_____", "12_____"};
  for (int k = 0; k < 6; ++k) {
    rd.Imp(27, 20 + 10 * k, std::to_string(k + 1) + " _____");
    rd.Imp(29, 20 + 10 * k, baixo[k]);
  }
  rd.Imp(31, 1, "RETRABALHO:" + std::string(72, '_'));
  rd.Fechar();
}

// Fills rows 1 to 15, which is why CertConformidadeJX starts the first item block at row 16 on a
// page with a header.
void ImprimirCabecalhoCertConformidadeJX(TRDprint& rd, const CertificadoJX& c) {
  Parte(c, [&] {
    const std::string& e = c.TextoEmpresa;
    Centrado(rd, 1, Campo(2, e));
    Centrado(rd, 2, c.servicos);
    rd.LinhaH(3, 1, kColunasJX);
    Centrado(rd, 4,
             Campo(12, e) + ", " + Campo(13, e) + " - " + Campo(15, e) + " - " + Campo(10, e) + "/" + Campo(8, e));
    Centrado(rd, 6, "FONE: (" + Campo(17, e) + ") " + Campo(18, e) + "  E-mail: " + c.email);
    Centrado(rd, 8, "CNPJ: " + Campo(4, e) + " - Insc. Estadual: " + Campo(5, e));
    rd.LinhaH(9, 1, kColunasJX);
    Centrado(rd, 10, "CERTIFICADO DE CONFORMIDADE");
    rd.Imp(12, 1, "Nº do Certificado: " + c.NumeroNFe);
    rd.ImpD(12, 84, c.hoje_longo);
    rd.LinhaH(13, 1, kColunasJX);
    Centrado(rd, 14, "Cliente: " + c.Nome);
    rd.LinhaH(15, 1, kColunasJX);
  });
}

void ImprimirItemCertConformidadeJX(TRDprint& rd, const CertificadoJX& c, const ItemJX& i, int& linha,
                                    int& contador) {
  Parte(c, [&] {
    // Changes a global, and the value stays after the block is printed.
    OrigemChamada = "V1";
    // Works on a copy, so the caller's counters move only once the whole block has been drawn. If
    // a step throws, linha and contador keep the values they came in with.
    int l = linha;
    rd.Imp(l, 1, "NF Saída: " + c.NumeroNFe + "          Lote/Pedido: " + i.LotePedido_JX +
                     "          Certificado de Calibração: " + i.NumeroCalibracao_JX);
    // The instrument line appears only when the item's calibration number is found in the map, so
    // a block is one row taller with it.
    if (auto it = c.calibracoes.find(i.NumeroCalibracao_JX); it != c.calibracoes.end())
      rd.Imp(++l, 1, "Instrumento de Medição: " + it->second.InstrMedicao + "          Calibração Válida até: " +
                         it->second.Validade);
    rd.Imp(++l, 1, "Produto: " + i.CodProduto + " - " + i.Descricao + "     Qtde: " + i.Quantidade +
                       "     NF Entrada: " + i.NumeroNFCli_JX);
    l += 2;
    rd.Imp(l, 1, "Tratamento: " + i.Tratamento_JX);
    rd.Imp(++l, 1, "Camada Especificada: " + i.Camada_JX + "          Camada Encontrada: " + i.CamadaEncontrada_JX);
    l += 2;
    rd.Imp(l, 1, "Salt Spray Especificado                   |Salt Spray Encontrado");
    ++l;
    rd.Imp(l, 1, "Branco: " + i.SaltSprayEspecBR_JX + "     Vermelho: " + i.SaltSprayEspecVM_JX);
    // Column 43 puts this bar under the one inside the caption on the row above.
    rd.Imp(l, 43, "|Branco: " + i.SaltSprayEncBR_JX + "     Vermelho: " + i.SaltSprayEncVM_JX);
    rd.LinhaH(++l, 1, kColunasJX);
    // From linha = 16, a block without a calibration line ends with its rule on row 24 and returns
    // 25; with that line it returns 26. A block therefore takes 9 or 10 rows.
    linha = l + 1;
    ++contador;
  });
}

// Uses rows f to f + 9. Called with 61, the names under the signatures fall on row 70, the last of
// the page as CertConformidadeJX sets it, so the footer cannot start lower.
void ImprimirRodapeCertConformidadeJX(TRDprint& rd, const CertificadoJX& c, int f) {
  Parte(c, [&] {
    const std::string& observacoes = c.observacoes;
    rd.LinhaH(f, 1, kColunasJX);
    rd.Imp(f + 1, 1, observacoes.empty() ? "Observações" : "Observações: " + observacoes);
    rd.LinhaH(f + 2, 1, kColunasJX);
    Centrado(rd, f + 3,
             "A reprodução deste certificado só deve ocorrer por inteiro e com a aprovação escrita dos emitentes "
             "responsáveis",
             fonte::Negrito | fonte::Comp17);
    rd.ImpF(f + 5, 1, "Certificamos que os resultados acima são válidos", fonte::Negrito);
    Centrado(rd, f + 8, "Metrologista__________________________  Chefe do Laboratório____________________");
    rd.Imp(f + 9, 14, c.MetrologistaCertificado);
    rd.Imp(f + 9, 62, c.chefe);
  });
}

// The comparison is on exact text, dot included: "5902" would not match.
bool ItemCertificadoJX(const ItemJX& i) { return i.CFOP == "5.902" || i.CFOP == "6.902"; }

void CertConformidadeJX(TRDprint& rd, const CertificadoJX& c,
                        const std::function<void(const std::string& arquivo)>& pdf) {
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = kColunasJX;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {};
  rd.OpcoesPreview.Preview = true;
  rd.Abrir();
  // Holds pointers into c.itens, so the certificate's item list must not change while printing
  // runs.
  std::vector<const ItemJX*> itens;
  for (const ItemJX& i : c.itens)
    if (ItemCertificadoJX(i)) itens.push_back(&i);
  int linha = 16, contador = 0;
  if (c.um_por_produto) {
    // One complete certificate per item, with both counters reset each time. The file name is
    // handed over before the page is turned, and carries the product code to tell the items apart.
    // With no qualifying item this branch draws nothing.
    for (const ItemJX* i : itens) {
      ImprimirCabecalhoCertConformidadeJX(rd, c);
      linha = 16;
      contador = 0;
      ImprimirItemCertConformidadeJX(rd, c, *i, linha, contador);
      ImprimirRodapeCertConformidadeJX(rd, c, 61);
      if (!c.NumeroNFe.empty() && pdf) pdf("C:\\Quinvo\\PDF\\CertConform" + c.NumeroNFe + "_" + i->CodProduto + ".pdf");
      rd.Novapagina();
    }
    return;
  }
  ImprimirCabecalhoCertConformidadeJX(rd, c);
  for (const ItemJX* i : itens) {
    // At most five blocks go on a page. The sixth item turns the page and starts at row 1, because
    // continuation pages have no header.
    if (contador > 4) {
      rd.Novapagina();
      linha = 1;
      contador = 0;
    }
    ImprimirItemCertConformidadeJX(rd, c, *i, linha, contador);
  }
  // Five blocks on the last page leave no room to count on for the footer: from row 16, with
  // calibration lines, they bring linha to 66, past 61. The footer then gets a page of its own
  // with a repeated header.
  if (contador > 4) {
    rd.Novapagina();
    ImprimirCabecalhoCertConformidadeJX(rd, c);
    linha = 61;
  }
  // Four blocks from row 16 reach row 56 at most, so the footer fits and is set at row 61 whatever
  // the number of items. With no qualifying item, the header and footer are still printed.
  if (linha <= 61) {
    linha = 61;
    ImprimirRodapeCertConformidadeJX(rd, c, linha);
  }
  if (!c.NumeroNFe.empty() && pdf) pdf("C:\\Quinvo\\PDF\\CertConform" + c.NumeroNFe + ".pdf");
}

std::string RotuloDocumentoCertificado(const std::string& s) {
  if (s == "NF" || s == "NFPD") return "Número Nota Fiscal";
  if (s == "PD") return "Número Pedido";
  if (s == "OS") return "Número Orçamento";
  if (s == "VL") return "Número Vale";
  return {};
}

// The first number of at least 1 wins, so 0 stands for "not there": (0, 57, 1200) gives 57 and (0,
// 0, 1200) gives 1200.
int NumeroDocumentoCertificado(int nfe, int pedos, int venda) {
  if (nfe >= 1) return nfe;
  if (pedos >= 1) return pedos;
  return venda;
}

std::string DataFabricacao(const std::string& t) {
  // 30/12/1899 is day zero of Delphi's date type, so it is treated as a date that was never filled
  // in.
  if (t.empty() || t == "30/12/1899") return {};
  return t;
}

CertificadoAnalise PreencheCertificado(const std::string& e, const std::string& situacao, int nfe, int pedos, int venda,
                                       const std::string& data, const ClienteImpressao& c) {
  CertificadoAnalise r;
  r.empresa_nome = CabecalhoEmpresaNome(e);
  r.empresa_endereco = CabecalhoEmpresaEndereco(e);
  // With the enlarged logo, the name and address are emptied because MontaCertificado draws the
  // image over the area where they would be printed.
  if (Campo(51, e) == "Sim") {
    r.logo_expandido = true;
    r.empresa_nome.clear();
    r.empresa_endereco.clear();
  }
  r.rotulo_documento = RotuloDocumentoCertificado(situacao);
  r.numero = std::to_string(NumeroDocumentoCertificado(nfe, pedos, venda));
  r.data = data;
  // MontaCertificado prints these in order, the first in bold. Seven lines of 4.2 mm starting at 1
  // mm end at 30.4 mm, inside the 32 mm band, so an eighth would not fit.
  r.cliente = {"Cliente: " + utf8::Left(c.Nome, 45),
               LinhaDocumento(c.CPF_CNPJ),
               "End.: " + c.Endereco_NF + ", " + c.Numero_NF,
               "Compl.: " + c.Complemento_NF,
               "Bairro: " + c.Bairro_NF + " - CEP: " + c.Cep_NF,
               "Cidade: " + c.Cidade_NF + "/" + c.UF_NF,
               "Fone: (" + c.DDD1_NF + ") " + c.Fone1_NF + " - Fax: " + c.Fax_NF};
  return r;
}

// The painters keep c by reference, so it must stay alive and unchanged for as long as they can
// run. The logo may be null, in which case no image is drawn.
report::Document MontaCertificado(const CertificadoAnalise& c) {
  using report::Align;
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "CERTIFICADO DE ANÁLISE";
  // One detail block per result row; ctx.row later picks the row out of c.linhas.
  r.rows = static_cast<int>(c.linhas.size());
  const double w = r.ContentWidth();
  const report::Font f8{"Tahoma", 8}, f8b{"Tahoma", 8, true}, f11b{"Tahoma", 11, true};
  // Turns each carriage return into a newline, one for one, for the multi-line header texts.
  auto quebra = [](std::string s) {
    for (char& ch : s)
      if (ch == '\r') ch = '\n';
    return s;
  };
  r.Add(report::BandKind::Title, "TitleBand1", 42, [&c, w, f8, f8b, f11b, quebra](report::BandPainter& p, report::BandCtx&) {
    // Splits the heading: the last 48 mm hold the document label, number and date, and the rest
    // holds the title, logo and company text.
    const double dir = w - 48;
    p.Text({0, 0.5, dir, 6}, f11b, "CERTIFICADO DE ANÁLISE", Align::Center);
    p.Memo({42, 8, dir - 44, 10}, f8b, quebra(c.empresa_nome), Align::Center);
    p.Memo({42, 18, dir - 44, 20}, f8, quebra(c.empresa_endereco), Align::Center);
    // The enlarged logo: 330 x 100 pixels at (194, 38), in front.
    if (c.logo && !c.logo->isNull())
      p.Image(c.logo_expandido ? report::Px96Rect(194, 38, 330, 100) : report::RectMm{0, 8, 40, 30}, c.logo);
    p.VLine(dir + 1, 0, 42);
    p.Text({dir + 2, 0.5, w - dir - 2, 6}, f8b, c.rotulo_documento, Align::Center);
    p.Text({dir + 2, 7, w - dir - 4, 6}, f11b, c.numero, Align::Right);
    p.Text({dir + 2, 16, w - dir - 2, 6}, f8b, "Emissão", Align::Center);
    p.Text({dir + 2, 23, w - dir - 4, 6}, f8b, c.data, Align::Right);
    p.Box({0, 0, w, 42});
  });
  r.Add(report::BandKind::Title, "QRSubDetail1", 32, [&c, w, f8, f8b](report::BandPainter& p, report::BandCtx&) {
    for (size_t i = 0; i < c.cliente.size(); ++i) p.Text({1, 1 + i * 4.2, w - 2, 4.2}, i ? f8 : f8b, c.cliente[i]);
  });
  r.Add(report::BandKind::Title, "QRSubDetail2", 6, [w, f8b](report::BandPainter& p, report::BandCtx&) {
    p.Fill({0, 0, w, 5}, 0xA6CAF0);
    p.Text({1, 0.5, 30, 5}, f8b, "CÓDIGO");
    p.Text({32, 0.5, 120, 5}, f8b, "PRODUTO");
    p.Text({w - 30, 0.5, 30, 5}, f8b, "QTDE", Align::Right);
  });
  // One block per certificate row: the product's line, then its results.
  r.Add(report::BandKind::Detail, "QRSubDetail3", 28, [&c, w, f8, f8b](report::BandPainter& p, report::BandCtx& ctx) {
    p.Text({1, 0.5, 30, 5}, f8, c.CodProduto);
    p.Text({32, 0.5, 120, 5}, f8, c.Descricao);
    p.Text({w - 30, 0.5, 30, 5}, f8, c.Quantidade, Align::Right);
    const LinhaCertificado& l = c.linhas[static_cast<size_t>(ctx.row)];
    const char* caps[] = {"Nº Lote", "Item Testado", "Método Testado", "Unidade",
                          "Especificação", "Resultado", "Data Fabricação", "Validade"};
    const std::string vals[] = {l.NumLote, l.ItemTestado, l.MetodoTestado, l.Unidade,
                                l.Especificacao, l.Resultado, DataFabricacao(l.DtFabricacao), l.Validade};
    const double cw = w / 4;
    for (int k = 0; k < 8; ++k) {
      // Eight captions in two rows of four: k = 5 gives column 1 of the second row, x = cw and y =
      // 17. The second row's boxes end at 26.5 mm, within the 28 mm band. caps and vals must keep
      // the same order and length.
      const double x = (k % 4) * cw, y = 7 + (k / 4) * 10.0;
      p.Text({x + 1, y, cw - 2, 4.5}, f8b, caps[k]);
      p.Text({x + 1, y + 4.5, cw - 2, 4.5}, f8, vals[k]);
      p.Box({x, y - 0.5, cw, 10});
    }
  });
  r.Add(report::BandKind::Summary, "QRBand1", 24, [w, f8](report::BandPainter& p, report::BandCtx&) {
    p.Memo({1, 3, w - 2, 20}, f8,
           "Informamos que o material citado acima apresenta propriedades especificas conforme testes internos, e "
           "que se encontra dentro dos padrões de qualidade de nossos produtos, estas informações têm a intenção de "
           "garantir características especificas de nossos produtos que serão utilizados para processos de "
           "aplicações definidas");
  });
  return r.Build();
}

}  // namespace quinvo::sales::prints
