#include "sped/books/efd_item.h"

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::sped::books {

const std::vector<std::string> kItensTipoItemEfd = {
    "0 - Mercadoria para Revenda", "1 - Matéria-Prima",         "2 - Embalagem",
    "3 - Produto em Processo",     "4 - Produto Acabado",       "5 - Subproduto",
    "6 - Produto Intermediário",   "7 - Material de Uso e Consumo", "8 - Ativo Imobilizado",
    "9 - Serviços",                "10 - Outros Insumos",       "99 - Outras"};
const std::vector<std::string> kItensCstIpiEfd = {
    "0 - Entrada com recuperação de crédito", "1 - Entrada tributada com alíquota zero", "2 - Entrada isenta",
    "3 - Entrada não-tributada", "4 - Entrada imune", "5 - Entrada com suspensão", "49 - Outras entradas",
    "50 - Saída tributada", "51 - Saída tributada com alíquota zero", "52 - Saída isenta",
    "53 - Saída não-tributada", "54 - Saída imune", "55 - Saída com suspensão", "99 - Outras saídas"};
const std::vector<std::string> kItensCstPisCofinsEfd = {
    "01-Operação Tributável (base de cálculo = valor da operação alíquota normal (cumulativo/não cumulativo))",
    "02-Operação Tributável (base de cálculo = valor da operação (alíquota diferenciada))",
    "03-Operação Tributável (base de cálculo = quantidade vendida x alíquota por unidade de produto)",
    "04-Operação Tributável (tributação monofásica (alíquota zero))",
    "05-Operação Tributável (Substituição Tributária)",
    "06-Operação Tributável (alíquota zero)",
    "07-Operação Isenta da Contribuição",
    "08-Operação Sem Incidência da Contribuição",
    "09-Operação com Suspensão da Contribuição",
    "49-Outras Operações de Saída",
    "50-Operação com Direito a Crédito-Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
    "51-Operação com Direito a Crédito-Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno",
    "52-Operação com Direito a Crédito-Vinculada Exclusivamente a Receita de Exportação",
    "53-Operação com Direito a Crédito-Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno",
    "54-Operação com Direito a Crédito-Vinculada a Receitas Tributadas no Mercado Interno e de Exportação",
    "55-Operação com Direito a Crédito-Vinculada a Receitas Não-Tributadas no Mercado  Interno e de Exportação",
    "56-Operação com Direito a Crédito-Vinculada a Receitas Tributadas e Não-Tributadas no  Mercado Interno, e de "
    "Exportação",
    "60-Crédito Presumido-Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno",
    "61-Crédito Presumido-Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno",
    "62-Crédito Presumido-Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação",
    "63-Crédito Presumido-Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno",
    "64-Crédito Presumido-Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de Exportação",
    "65-Crédito Presumido-Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
    "Exportação",
    "66-Crédito Presumido-Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, "
    "e de Exportação",
    "67-Crédito Presumido-Outras Operações",
    "70-Operação de Aquisição sem Direito a Crédito",
    "71-Operação de Aquisição com Isenção",
    "72-Operação de Aquisição com Suspensão",
    "73-Operação de Aquisição a Alíquota Zero",
    "74-Operação de Aquisição sem Incidência da Contribuição",
    "75-Operação de Aquisição por Substituição Tributária",
    "98-Outras Operações de Entrada",
    "99-Outras Operações"};

namespace {

int Numero(const std::string& s, int se_nao) {
  auto v = convert::TryParseInteger(text::Trim(s));
  return v ? static_cast<int>(*v) : se_nao;
}

// The list position of a code among the lists' leading codes.
int Posicao(const std::vector<std::string>& itens, int codigo) {
  for (size_t i = 0; i < itens.size(); ++i)
    if (Numero(CodigoDaLista(itens[i]), -1000) == codigo) return static_cast<int>(i);
  return -1;
}

}  // namespace

int IndiceTipoItem(const std::string& s) { return Posicao(kItensTipoItemEfd, Numero(s, 0)); }
int IndiceCstIpi(const std::string& s) { return Posicao(kItensCstIpiEfd, Numero(s, 0)); }
int IndiceCstPis(const std::string& s) { return Posicao(kItensCstPisCofinsEfd, Numero(s, 7)); }
int IndiceCstCofins(const std::string& s) { return Posicao(kItensCstPisCofinsEfd, Numero(s, 0)); }

std::string CodigoDaLista(const std::string& texto) {
  const std::string t = RemoveCaracteresEspeciais(texto);
  // The leading code only: "4 - Produto Acabado" is 4, not "4P".
  size_t n = 0;
  while (n < 2 && n < t.size() && text::IsDigit(t[n])) ++n;
  return n > 0 ? t.substr(0, n) : utf8::Left(t, 2);
}

}  // namespace quinvo::sped::books
