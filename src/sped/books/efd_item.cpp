/*
 * Translates between the fiscal codes kept in the database and the entries of the details dialog's
 * lists. Each Indice function turns a stored code into a position by comparing it with the number
 * at the front of each entry; CodigoDaLista goes the other way and cuts the code out of an entry
 * or a typed text. The position search uses CodigoDaLista too, so an entry must carry its code in
 * its first two characters.
 */
#include "sped/books/efd_item.h"

#include "core/text/text_routines.h"
#include "dfe/codes/cst_pis_cofins_captions.h"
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
const std::vector<std::string> kItensCstPisCofinsEfd(std::begin(dfe::kCSTPisCofinsCaptions),
                                                      std::end(dfe::kCSTPisCofinsCaptions));

namespace {

// Text that is no whole number after trimming gives se_nao, so each caller picks its own code for
// empty input.
int Numero(const std::string& s, int se_nao) {
  auto v = convert::TryParseInteger(text::Trim(s));
  return v ? static_cast<int>(*v) : se_nao;
}

// The list position of a code among the lists' leading codes.
int Posicao(const std::vector<std::string>& itens, int codigo) {
  // Positions and codes drift apart where a list skips numbers: IPI code 49 is found at position
  // 6. The -1000 stands for an entry without a readable code, so such an entry does not match code
  // 0.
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
  // The first two characters less blanks and punctuation: "4 - Produto
  // Acabado" is 4, "10 - Outros Insumos" 10, a typed "1.5" is 1.
  return RemoveCaracteresEspeciais(utf8::Left(texto, 2));
}

}  // namespace quinvo::sped::books
