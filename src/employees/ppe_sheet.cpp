#include "employees/ppe_sheet.h"

#include <cstdio>

#include "platform/base/convert.h"

namespace quinvo::employees {

using report::TRDprint;

namespace {

// A vertical rule of the text grid: "|" on each line of the span.
void LinhaV(TRDprint& rd, int coluna, int de, int ate) {
  for (int l = de; l <= ate; ++l) rd.Imp(l, coluna, "|");
}

// The frame every page has: the rules of the header boxes and the outer
// border.
void Moldura(TRDprint& rd) {
  for (int l : {1, 3, 6, 8, 28}) rd.LinhaH(l, 1, 84);
  rd.LinhaH(70, 1, 84);
  LinhaV(rd, 1, 2, 69);
  LinhaV(rd, 84, 2, 69);
  for (int c : {36, 53, 65}) LinhaV(rd, c, 3, 6);
}

void TitulosEntrega(TRDprint& rd, int coluna_devolucao) {
  rd.Imp(29, 2, "Código");
  rd.Imp(29, 10, "Data");
  rd.Imp(29, 20, "C.A.");
  rd.Imp(29, 33, "Assinatura");
  rd.Imp(29, coluna_devolucao, "Devolução");
}

std::string DiaMesAno2(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.day, d.month, d.year % 100);
  return buf;
}

}  // namespace

void ImprimeFichaEPI(TRDprint& rd, const DadosFichaEPI& d) {
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.UsaGerenciadorImpr = true;
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.Abrir();

  Moldura(rd);
  for (int c : {5, 26, 27, 32, 53, 54}) LinhaV(rd, c, 7, 27);
  for (int c : {7, 16, 27, 48, 60}) LinhaV(rd, c, 29, 69);
  for (int l = 30; l <= 66; l += 2) rd.LinhaH(l, 1, 60);
  rd.LinhaH(68, 1, 60);

  rd.ImpC(2, 21, "FICHA DE CONTROLE DE ENTREGA DE EPIs");
  // Its last letter stands in column 84 (ImpD ends a text one column before
  // the one it is given).
  rd.ImpD(2, 84 + 1, "DEPTO DE SEG. DO TRABALHO");
  rd.Imp(4, 11, "Nome Funcionário(a)");
  rd.Imp(4, 42, "Função");
  rd.Imp(4, 57, "Admissão");
  rd.Imp(4, 68, "Setor de Trabalho");
  rd.ImpC(5, 20, d.nome);
  rd.ImpC(5, 45, d.funcao);
  rd.ImpC(5, 61, d.admissao);
  rd.ImpC(5, 76, d.setor);
  rd.Imp(7, 2, "Cód.");
  rd.Imp(7, 9, "Descrição do EPI");
  rd.Imp(7, 28, "Cód.");
  rd.Imp(7, 36, "Descrição do EPI");
  TitulosEntrega(rd, 51);
  rd.ImpC(29, 73, "DECLARAÇÃO");

  const std::pair<int, const char*> declaracao[] = {
      {31, "Declaro para os devidos fins que recebi "}, {32, "gratuitamente da empresa:"},
      {36, "os Equipamentos de Prot. Individual"},      {37, "(EPI´s) discrimindados no presente"},
      {38, "impresso."},                                 {40, "Declaro ainda que recebi treinamento e"},
      {41, "fui conscientizado quanto ao uso de tais"},  {42, "equipamntos e sobre a importância dos"},
      {43, "mesmo para a minha segurança, durante"},     {44, "o desenvolvimento de meus trabalhos."},
      {46, "Estou ciente que no caso de uso indevido,"}, {47, "extravio, adulteração e mau uso,"},
      {48, "indenizarei a empresa na importância"},      {49, "correspondente ao custo da época em"},
      {50, "que foi verificada tal irregularidade,"},    {51, "autorizando a descontar do meu salário."},
      {54, "Data: "},                                    {58, "__________________________________"},
      {59, "Assinatura do Funcionário"}};
  for (const auto& [linha, texto] : declaracao) rd.ImpF(linha, 61, texto, report::fonte::Comp15);
  rd.ImpF(34, 61, d.empresa, report::fonte::Comp15);

  // Items and training months share lines 9 to 18; what does not fit is
  // not printed.
  int linha = 9;
  for (const auto& [codigo, descricao] : d.itens) {
    if (linha >= 9 && linha <= 18) {
      rd.Imp(linha, 2, codigo);
      rd.Imp(linha, 6, descricao);
    }
    ++linha;
  }
  for (const auto& [mes, ano] : d.treinos) {
    if (linha >= 9 && linha <= 18) rd.Imp(linha, 3, "Mês: " + mes + " - Ano: " + ano);
    ++linha;
  }

  // Deliveries every second line from 31; past line 69 a new page with the
  // frame and the delivery titles.
  linha = 31;
  for (const auto& e : d.entregas) {
    if (linha > 69) {
      rd.Novapagina();
      Moldura(rd);
      TitulosEntrega(rd, 50);
      linha = 31;
    }
    rd.ImpC(linha, 5, e.codigo);
    if (e.liberacao) rd.ImpC(linha, 13, DiaMesAno2(*e.liberacao));
    rd.ImpC(linha, 21, e.ca);
    if (e.devolucao) rd.ImpC(linha, 55, convert::FormatDate(*e.devolucao));
    linha += 2;
  }
  rd.Fechar();
}

}  // namespace quinvo::employees
