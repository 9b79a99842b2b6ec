/*
 * Supplies one fixed table of display texts, built at compile time and shared by each source file
 * that includes it. A screen gets from a code to its text by position, so the table works only
 * together with the code list it runs parallel to. Nothing here checks that the two lists still
 * match, so a change to one has to be made in the other at the same position.
 */
#pragma once
// The captions of the PIS and COFINS tax situation codes, in the order of
// kCSTPisCofinsCodes ("01-Operação Tributável ..." to "99-Outras Operações"),
// as the item screens and the bookkeeping maintenance list them.
#include <string_view>

namespace quinvo::dfe {

// The position is not the code, because the codes have gaps: "09" sits at index 8, "49" follows at
// index 9, "50" at index 10 and "99" closes the table at index 32. Captions 56, 65 and 66 are each
// written as two adjacent literals that join into one entry. A comma between the halves would add
// an entry and shift all later captions by one, and a comma lost between two captions would merge
// them.
inline constexpr std::string_view kCSTPisCofinsCaptions[] = {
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
    "99-Outras Operações",
};

}  // namespace quinvo::dfe
