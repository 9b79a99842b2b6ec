#include "finance/billing/data/preprinted.h"

#include <filesystem>

#include "core/text/text_routines.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/sinks.h"
#include "prints/report_base/number_format.h"

#include <QImage>
#include <QString>

namespace quinvo::billing {

namespace fs = std::filesystem;
using report::fonte::Comp17;
using report::fonte::Negrito;

namespace {

const CampoPreImpresso* Acha(const std::vector<CampoPreImpresso>& campos, const std::string& nome) {
  for (const auto& c : campos)
    if (c.Campo == nome) return &c;
  return nullptr;
}

std::string Cortado(const std::string& s, int n) {
  if (n <= 0) return {};
  // Characters, not bytes: a cut never splits a letter.
  size_t i = 0;
  int k = 0;
  while (i < s.size() && k < n) {
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    i += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    ++k;
  }
  return s.substr(0, std::min(i, s.size()));
}

void Pagina(report::TRDprint& rd, const PaginaPreImpressa& pg, report::TTamanhoFonte padrao) {
  rd.TamanhoQteLinhas = pg.Linhas;
  rd.TamanhoQteColunas = pg.Colunas;
  rd.FonteTamanhoPadrao = padrao;
  rd.Acentuacao = pg.Acentuacao == "Transliterate" ? report::TAcentuacao::Transliterate : report::TAcentuacao::SemAcento;
  rd.UsaGerenciadorImpr = true;
}

// "COM PERMANÊNCIA POR DIA" in any company's layout suppresses the
// instructions' fallback line.
bool AlgumaEmpresaComPermanencia(db::Connection& c) {
  return PrimeiroRegistro(c, "SELECT FIRST 1 Campo FROM ConfigCorpoBLPI WHERE Campo = ?", {"COM PERMANÊNCIA POR DIA"})
      .has_value();
}

// The three payer lines at the "SACADO" row: the billing address when the
// client has one, else the invoice address.
void ImprimirSacado(report::TRDprint& rd, const std::vector<CampoPreImpresso>& campos, const Pagador& cli) {
  const CampoPreImpresso* s = Acha(campos, "SACADO");
  if (!s) return;
  const EnderecoPagador& e = cli.Cobranca ? *cli.Cobranca : cli.NF;
  std::string nome = Cortado(cli.Nome + " - " + e.UF, s->Tamanho);
  if (cli.Tipo == "F") nome += " -  CPF: " + cli.CPF_CNPJ;
  if (cli.Tipo == "J") nome += " -  CNPJ: " + cli.CPF_CNPJ;
  ImprimirCampo(rd, campos, "SACADO", nome, false);
  ImprimirCampo(rd, campos, "SACADO", e.Endereco + ", " + e.Numero + " " + e.Complemento, false, 1);
  ImprimirCampo(rd, campos, "SACADO", "CEP " + e.Cep + "     " + e.Bairro + "     " + e.Cidade + "/" + e.UF, false, 2);
}

}  // namespace

std::optional<PaginaPreImpressa> PaginaPreImpresso(db::Connection& c, const std::string& tabela, int cod) {
  const auto r = tabela == "ConfigPaginaDP"
                     ? PrimeiroRegistro(c, "SELECT * FROM ConfigPaginaDP WHERE CodEmpresa = ?", {cod})
                     : PrimeiroRegistro(c, "SELECT * FROM ConfigPaginaBLPI");
  if (!r) return std::nullopt;
  return PaginaPreImpressa{r->Int("LINHAS"), r->Int("COLUNAS"), r->Text("ACENTUACAO")};
}

void ImprimirCampo(report::TRDprint& rd, const std::vector<CampoPreImpresso>& campos, const std::string& nome,
                   const std::string& texto, bool cortar, int mais) {
  const CampoPreImpresso* c = Acha(campos, nome);
  if (!c) return;
  const auto fonte = FonteDetalhe(c->Detalhe);
  if (!fonte) return;
  rd.ImpF(c->Linha + mais, c->Coluna, cortar ? Cortado(texto, c->Tamanho) : texto, *fonte);
}

int ImprimirBoletosPreImpresso(db::Connection& c, const std::vector<LinhaBoleto>& linhas, const PedidoPreImpresso& p,
                               report::TRDprint& rd) {
  const auto pagina = PaginaPreImpresso(c, "ConfigPaginaBLPI", p.CodEmpresa);
  if (!pagina) throw AvisoCobranca("É necessário configurar o tamanho e as posições para o boleto pré-impresso!");
  const auto campos = CamposPreImpressos(c, "ConfigCorpoBLPI", p.CodEmpresa);
  Pagina(rd, *pagina, report::TTamanhoFonte::S12cpp);
  rd.OpcoesPreview.Preview = false;
  const TextosPreImpresso& x = p.Textos;
  const std::string hoje = convert::FormatDate(p.Hoje);
  int n = 0;
  for (const LinhaBoleto& l : linhas) {
    if (l.Imprimir != "S") continue;
    rd.Abrir();
    ImprimirCampo(rd, campos, "LOCAL DE PAGAMENTO", x.LocalPagto, true);
    if (x.ContraApresentacao == "S")
      ImprimirCampo(rd, campos, "VENCIMENTO", "CONTRA APRESENTAÇÃO", false);
    else
      ImprimirCampo(rd, campos, "VENCIMENTO", convert::FormatDate(l.VencimentoFat), true);
    ImprimirCampo(rd, campos, Acha(campos, "CEDENTE") ? "CEDENTE" : "BENEFICIÁRIO", x.Cedente, true);
    ImprimirCampo(rd, campos, "AGÊNCIA/CÓD. CEDENTE", x.Agencia_CodCedente, true);
    ImprimirCampo(rd, campos, "DATA DOCUMENTO", hoje, true);
    ImprimirCampo(rd, campos, "NÚMERO DOCUMENTO", std::to_string(p.CodEmpresa) + "/" + l.NumeroFat, true);
    ImprimirCampo(rd, campos, "ESPÉCIE DOC.", x.EspecieDoc, true);
    ImprimirCampo(rd, campos, "ACEITE", x.Aceite, true);
    ImprimirCampo(rd, campos, "DATA PROCESSAMENTO", hoje, true);
    ImprimirCampo(rd, campos, "CIP", x.Cip, true);
    ImprimirCampo(rd, campos, "CENSE", x.Cense, true);
    ImprimirCampo(rd, campos, "CARTEIRA", x.Carteira, true);
    ImprimirCampo(rd, campos, "ESP. MOEDA", x.EspecieMoeda, true);
    ImprimirCampo(rd, campos, "VALOR DOCUMENTO", convert::FormatMoney(l.ValorFat), true);
    if (p.Taxa) {
      const double dia = *p.Taxa * l.ValorFat / 100.0 / 30.0;
      const std::string d = number::FixedDecimal(dia, 2, ',');
      if (const CampoPreImpresso* perm = Acha(campos, "COM PERMANÊNCIA POR DIA")) {
        if (auto f = FonteDetalhe(perm->Detalhe)) rd.ImpF(perm->Linha, perm->Coluna, "R$ " + Cortado(d, perm->Tamanho), *f);
      } else if (const CampoPreImpresso* ins = Acha(campos, "INSTRUÇÕES")) {
        rd.ImpF(ins->Linha - 1, 35, "PERMANENCIA DE R$ " + d + " AO DIA", Comp17 | Negrito);
      }
    }
    if (const CampoPreImpresso* ins = Acha(campos, "INSTRUÇÕES")) {
      const auto linhas_instr = text::Split(text::ReplaceAll(x.Instrucoes, "\r\n", "\n"), '\n');
      for (size_t k = 0; k < linhas_instr.size(); ++k)
        if (!linhas_instr[k].empty()) ImprimirCampo(rd, campos, "INSTRUÇÕES", linhas_instr[k], false, static_cast<int>(k));
      (void)ins;
    }
    if (Acha(campos, "SACADO")) ImprimirSacado(rd, campos, LerPagador(c, l.NumeroCli).value_or(Pagador{}));
    rd.Fechar();
    Executa(c,
            "UPDATE CtrlFaturamento SET Cobranca = ?, Emissao = ?, RemessaGerada = 'N', Pago = 'N', Instrucoes = ? "
            "WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
            {CodigoEmitido(p.Servico), p.Hoje, InstrucoesDoRecebivel(l.Instrucoes), l.NumeroVenda, p.CodEmpresa, l.NumeroFat});
    ++n;
  }
  return n;
}

void ImprimirBoletoAvulsoPreImpresso(db::Connection& c, const PedidoAvulsoPreImpresso& p, report::TRDprint& rd) {
  const auto pagina = PaginaPreImpresso(c, "ConfigPaginaBLPI", p.CodEmpresa);
  if (!pagina) throw AvisoCobranca("É necessário configurar o tamanho e as posições para o boleto pré-impresso!");
  const auto campos = CamposPreImpressos(c, "ConfigCorpoBLPI", p.CodEmpresa);
  Pagina(rd, *pagina, report::TTamanhoFonte::S12cpp);
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = true;
  rd.Abrir();
  const TextosPreImpresso& x = p.Textos;
  ImprimirCampo(rd, campos, "LOCAL DE PAGAMENTO", p.LocalPagamento, true);
  ImprimirCampo(rd, campos, "CEDENTE", x.Cedente, true);
  ImprimirCampo(rd, campos, "AGÊNCIA/CÓD. CEDENTE", x.Agencia_CodCedente, true);
  ImprimirCampo(rd, campos, "DATA DOCUMENTO", p.DataDocumento, true);
  ImprimirCampo(rd, campos, "ESPÉCIE DOC.", x.EspecieDoc, true);
  ImprimirCampo(rd, campos, "ACEITE", x.Aceite, true);
  ImprimirCampo(rd, campos, "DATA PROCESSAMENTO", p.DataProcessamento, true);
  ImprimirCampo(rd, campos, "CIP", x.Cip, true);
  ImprimirCampo(rd, campos, "CENSE", x.Cense, true);
  ImprimirCampo(rd, campos, "CARTEIRA", x.Carteira, true);
  ImprimirCampo(rd, campos, "ESP. MOEDA", x.EspecieMoeda, true);
  // A details row never confirmed (neither "S" nor "N") prints no due date.
  if (x.ContraApresentacao == "S")
    ImprimirCampo(rd, campos, "VENCIMENTO", "CONTRA APRESENTAÇÃO", false);
  else if (x.ContraApresentacao == "N")
    ImprimirCampo(rd, campos, "VENCIMENTO", p.Vencimento, true);
  ImprimirCampo(rd, campos, "NÚMERO DOCUMENTO", std::to_string(p.CodEmpresa) + "/" + p.NumeroDocumento, true);
  ImprimirCampo(rd, campos, "VALOR DOCUMENTO", convert::FormatMoney(p.Valor), true);
  if (p.Taxa && *p.Taxa > 0.001) {
    const std::string d = number::FixedDecimal(p.Valor * *p.Taxa / 100.0 / 30.0, 2, ',');
    if (const CampoPreImpresso* perm = Acha(campos, "COM PERMANÊNCIA POR DIA"))
      if (auto f = FonteDetalhe(perm->Detalhe)) rd.ImpF(perm->Linha, perm->Coluna, "R$ " + Cortado(d, perm->Tamanho), *f);
    if (const CampoPreImpresso* ins = Acha(campos, "INSTRUÇÕES"); ins && !AlgumaEmpresaComPermanencia(c))
      rd.ImpF(ins->Linha - 1, 35, "PERMANENCIA DE R$ " + d + " AO DIA", Comp17 | Negrito);
  }
  const auto instrucoes = text::Split(text::ReplaceAll(x.Instrucoes, "\r\n", "\n"), '\n');
  for (size_t k = 0; k < instrucoes.size(); ++k)
    ImprimirCampo(rd, campos, "INSTRUÇÕES", instrucoes[k], false, static_cast<int>(k));
  if (p.Cliente) {
    // The billing address read again for the loaded client.
    const auto atual = LerPagador(c, p.Cliente->CodCliente);
    ImprimirSacado(rd, campos, atual ? *atual : *p.Cliente);
  }
  rd.Fechar();
}

namespace {

std::string Campo(const std::string& campos, int n) { return ExtraiCampo(n, "|", campos); }

// The data of a duplicate: the invoice, the client and the payer's address.
struct Fatura {
  std::string DataEmissao, HoraSaida;
  double Desconto = 0;
};
Fatura LerFatura(db::Connection& c, int cod, const LinhaDuplicata& l, bool servico) {
  Fatura f;
  const auto r = PrimeiroRegistro(c,
                                  servico ? "SELECT * FROM Vendas WHERE CodEmpresa = ? AND NumeroCli = ? AND NumeroNFSe = ?"
                                          : "SELECT * FROM Vendas WHERE CodEmpresa = ? AND NumeroCli = ? AND NumeroNFe = ?",
                                  {cod, l.NumeroCli, l.NumeroNF});
  if (r) {
    f.DataEmissao = r->Data("DATAEMISSAO").Valid() ? convert::FormatDate(r->Data("DATAEMISSAO")) : "";
    f.HoraSaida = r->Text("HORASAIDA");
    f.Desconto = r->Double("DESCONTO");
  }
  return f;
}

// Marks the printed receivable as issued. Both print modes look it up by its
// sale too: the installment number alone ("1234A") is shared by a goods and a
// service invoice of the same number, and only the printed one may change.
// Only the first matching receivable is marked.
void Marcar(db::Connection& c, int cod, const LinhaDuplicata& l, bool servico, const Date& hoje) {
  Executa(c,
          "UPDATE CtrlFaturamento SET Cobranca = ?, Emissao = ? WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ? "
          "ROWS 1",
          {servico ? "DESE" : "DE", hoje, l.NumeroVenda, cod, l.NumeroFat});
}

}  // namespace

report::Document DuplicataA4(const DadosDuplicata& d, const std::string& campos) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Duplicatas";
  r.rows = 2;
  const bool unica = d.Linha.UmaVia == "S";
  const EnderecoPagador e = d.Cliente.Cobranca ? *d.Cliente.Cobranca : d.Cliente.NF;
  const std::string extenso = ValorPorExtenso(d.Linha.ValorFat);
  std::shared_ptr<const QImage> logo;
  if (const std::string arq = Campo(campos, 25); !arq.empty()) {
    const fs::path p = paths::Resolve(arq);
    std::error_code ec;
    if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) < (16u << 20)) {
      auto img = std::make_shared<QImage>(QString::fromStdString(p.string()));
      if (!img->isNull()) logo = img;
    }
  }
  // Two copies, each a band 127 mm high: "1ª VIA" and "2ª VIA" in italics;
  // one copy only ("VIA ÚNICA", the second band of no height).
  auto& banda = r.Add(report::BandKind::Detail, "DetailBand1", 127, [=](report::BandPainter& pt, report::BandCtx& c) {
    if (c.row == 1 && unica) return;
    const bool italico = c.row == 1;
    auto t = [&](double x, double y, double w, const std::string& s, double pts = 8, bool b = false,
                 report::Align a = report::Align::Left) {
      pt.Text({x, y, w, 5}, report::Font{"Arial", pts, b, italico}, s, a);
    };
    pt.Box({0, 0, 190, 127});
    t(2, 2, 40, unica ? "VIA ÚNICA" : (c.row == 0 ? "1ª VIA" : "2ª VIA"), 9, true);
    if (logo) pt.Image({2, 8, 34, 20}, logo, false, true);
    t(40, 2, 110, Campo(campos, 2), 10, true, report::Align::Center);
    t(40, 7, 110, "CNPJ: " + Campo(campos, 4) + " - Insc. Estadual: " + Campo(campos, 5), 8, true, report::Align::Center);
    double y = 12;
    t(40, y, 110, Campo(campos, 12) + ", " + Campo(campos, 13), 8, false, report::Align::Center);
    if (!Campo(campos, 14).empty()) t(40, y += 4, 110, Campo(campos, 14), 8, false, report::Align::Center);
    t(40, y += 4, 110, Campo(campos, 15) + " - " + Campo(campos, 10) + " - " + Campo(campos, 8), 8, false,
      report::Align::Center);
    const std::string fone = Campo(campos, 18).empty() ? "" : " - FONE: (" + Campo(campos, 17) + ") " + Campo(campos, 18);
    t(40, y += 4, 110, "CEP: " + Campo(campos, 16) + fone, 8, false, report::Align::Center);
    t(130, 2, 58, "Data da Emissão: " + d.DataEmissao, 8, false, report::Align::Right);
    const char* cab[] = {"N° da Fatura", "Valor R$", "N° de Ordem", "Vencimento"};
    for (int i = 0; i < 4; ++i) t(2 + i * 33, 32, 32, cab[i], 8, true);
    pt.VLine(136, 31, 13);
    t(138, 32, 50, "Para uso da Inst. Financeira", 8, true);
    t(2, 38, 32, std::to_string(d.Linha.NumeroNF));
    t(35, 38, 32, prints::FormatarComMascaraMaquina(d.Linha.ValorFat, "0.00"));
    t(68, 38, 32, d.Linha.NumeroFat);
    t(101, 38, 32, d.Linha.VencimentoFat.Valid() ? convert::FormatDate(d.Linha.VencimentoFat) : "");
    pt.HLine(0, 45, 190);
    t(2, 48, 186, "NOME DO SACADO: " + d.Linha.Nome);
    t(2, 53, 186, "ENDEREÇO: " + e.Endereco + ", " + e.Numero + "                    BAIRRO: " + e.Bairro);
    t(2, 58, 186, "MUNICÍPIO: " + e.Cidade + "                    UF: " + e.UF + "                    CEP: " + e.Cep);
    t(2, 63, 186, "PRAÇA DE COBRANÇA: " + e.Cidade);
    if (d.Cliente.Tipo == "J")
      t(2, 68, 186, "CNPJ (MF): " + d.Cliente.CPF_CNPJ +
                        (d.Cliente.InscEstadual.empty() ? "" : "                    IE: " + d.Cliente.InscEstadual));
    if (d.Cliente.Tipo == "F") t(2, 68, 186, "CPF (MF): " + d.Cliente.CPF_CNPJ);
    t(2, 73, 186, "FONE: ( " + d.Cliente.DDD1_NF + ") " + d.Cliente.Fone1_NF +
                      (d.Cliente.Fone2_NF.empty() ? "" : "      ( " + d.Cliente.DDD2_NF + ") " + d.Cliente.Fone2_NF));
    pt.HLine(2, 79, 186);
    t(2, 80, 186, extenso, 8, true);
    pt.HLine(2, 86, 186);
    t(2, 89, 186, "RECONHEÇO(CEMOS) A EXATIDÃO DESTA DUPLICATA DE VENDA MERCANTIL NA IMPORTÂNCIA ACIMA QUE");
    t(2, 94, 28, "PAGAREI(EMOS) À");
    t(30, 94, 158, Campo(campos, 2), 8, true);
    t(2, 99, 186, "OU A SUA ORDEM NA PRAÇA E VENCIMENTOS ACIMA INDICADOS.");
    pt.HLine(2, 104, 186);
    t(2, 106, 90, "DATA DO CIENTE: ___/___/______");
    t(2, 114, 85, "____________________________________");
    t(100, 114, 85, "____________________________________");
    t(2, 119, 85, "ASSINATURA DO SACADO");
    t(100, 119, 85, "ASSINATURA DO EMITENTE");
  });
  banda.height = [unica](report::BandCtx& c) { return c.row == 1 && unica ? 0.0 : 127.0; };
  return r.Build();
}

std::vector<std::string> ImprimirDuplicatasA4(db::Connection& c, const std::vector<LinhaDuplicata>& linhas,
                                              const PedidoDuplicatas& p) {
  std::vector<std::string> out;
  const fs::path pasta = paths::Resolve("C:\\Quinvo");
  fs::create_directories(pasta);
  for (const LinhaDuplicata& l : linhas) {
    if (l.Imprimir != "S") continue;
    Marcar(c, p.CodEmpresa, l, p.Servico, DatePart(p.Agora));
    DadosDuplicata d;
    d.Linha = l;
    const auto venda = PrimeiroRegistro(c, "SELECT NumeroCli FROM Vendas WHERE NumeroVenda = ?", {l.NumeroVenda});
    d.Cliente = LerPagador(c, venda ? venda->Int("NUMEROCLI") : l.NumeroCli).value_or(Pagador{});
    const Fatura f = LerFatura(c, p.CodEmpresa, l, p.Servico);
    d.DataEmissao = p.DataEmissaoNF ? f.DataEmissao + " " + f.HoraSaida : convert::FormatDateTime(p.Agora);
    const std::string nome = (pasta / ("Duplicata_" + text::LettersAndDigits(l.NumeroFat) + ".pdf")).string();
    const report::Document doc = DuplicataA4(d, p.CamposEmpresa);
    report::WritePdfFile(doc, nome);
    out.push_back(nome);
    if (p.Visualizar) p.Visualizar(doc, nome);
    if (p.Impressa) p.Impressa(l);
  }
  return out;
}

int ImprimirDuplicatasPreImpresso(db::Connection& c, const std::vector<LinhaDuplicata>& linhas, const PedidoDuplicatas& p,
                                  report::TRDprint& rd) {
  const auto pagina = PaginaPreImpresso(c, "ConfigPaginaDP", p.CodEmpresa);
  if (!pagina) throw AvisoCobranca("É necessário configurar o tamanho e as posições para a duplicata pré-impressa!");
  const auto campos = CamposPreImpressos(c, "ConfigCorpoDP", p.CodEmpresa);
  Pagina(rd, *pagina, report::TTamanhoFonte::S10cpp);
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.Abrir();
  int n = 0;
  for (const LinhaDuplicata& l : linhas) {
    if (l.Imprimir != "S") continue;
    if (n > 0) rd.Novapagina();
    const auto cli = LerPagador(c, l.NumeroCli).value_or(Pagador{});
    const EnderecoPagador& e = cli.Cobranca ? *cli.Cobranca : cli.NF;
    const Fatura f = LerFatura(c, p.CodEmpresa, l, p.Servico);
    ImprimirCampo(rd, campos, "EMISSÃO", p.DataEmissaoNF ? f.DataEmissao + " " + f.HoraSaida : convert::FormatDateTime(p.Agora),
                  true);
    if (l.ValorFat >= 0.0001)
      ImprimirCampo(rd, campos, "VALOR", prints::FormatarComMascaraMaquina(l.ValorFat, "###,###,##0.00"), false);
    ImprimirCampo(rd, campos, "NÚMERO DUPLICATA", l.NumeroFat, true);
    ImprimirCampo(rd, campos, "NÚMERO DE ORDEM", std::to_string(l.NumeroNF), true);
    ImprimirCampo(rd, campos, "VENCIMENTO", l.VencimentoFat.Valid() ? convert::FormatDate(l.VencimentoFat) : "", true);
    ImprimirCampo(rd, campos, "DESCONTOS", prints::NumeroMaquina(f.Desconto), true);
    ImprimirCampo(rd, campos, "R$", prints::NumeroMaquina(l.ValorFat), true);
    ImprimirCampo(rd, campos, "ATÉ", std::to_string(l.NumeroNF), true);
    ImprimirCampo(rd, campos, "NOME DO SACADO", cli.Nome, true);
    if (const CampoPreImpresso* en = Acha(campos, "ENDEREÇO"))
      ImprimirCampo(rd, campos, "ENDEREÇO", Cortado(e.Endereco, en->Tamanho) + "," + e.Numero, false);
    ImprimirCampo(rd, campos, "CIDADE", e.Cidade, true);
    ImprimirCampo(rd, campos, "PRAÇA", e.Cidade, true);
    ImprimirCampo(rd, campos, "ESTADO", e.UF, true);
    ImprimirCampo(rd, campos, "CEP", e.Cep, true);
    if (cli.Tipo == "F" || cli.Tipo == "J") ImprimirCampo(rd, campos, "CPF/CNPJ", cli.CPF_CNPJ, true);
    if (cli.Tipo == "J" && Acha(campos, "CPF/CNPJ")) ImprimirCampo(rd, campos, "INSCRIÇÃO ESTADUAL", cli.InscEstadual, true);
    ImprimirCampo(rd, campos, "TELEFONE", "(" + cli.DDD1_NF + ") " + cli.Fone1_NF, true);
    ImprimirCampo(rd, campos, "VALOR POR EXTENSO", ValorPorExtenso(l.ValorFat), true);
    Marcar(c, p.CodEmpresa, l, p.Servico, DatePart(p.Agora));
    ++n;
    if (p.Impressa) p.Impressa(l);
  }
  rd.Fechar();
  return n;
}

}  // namespace quinvo::billing
