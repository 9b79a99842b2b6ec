#pragma once
// The ICMS/IPI details of a sale item's CFOP and ICMS situation: the item
// type, the physical movement and the IPI, PIS and COFINS situation codes,
// as the details dialog lists them and as the table keeps them.
#include <string>
#include <vector>

namespace quinvo::sped::books {

extern const std::vector<std::string> kItensTipoItemEfd, kItensCstIpiEfd, kItensCstPisCofinsEfd;

// The list position a stored code selects (-1: none). An empty or non
// numeric PIS code selects "07-Operação Isenta da Contribuição"; such an
// item type or IPI code counts as 0, such a COFINS code selects nothing.
int IndiceTipoItem(const std::string& armazenado);
int IndiceCstIpi(const std::string& armazenado);
int IndiceCstPis(const std::string& armazenado);
int IndiceCstCofins(const std::string& armazenado);
// The code a list text stores: its first two characters once blanks, "-"
// and "." are removed ("0 - Mercadoria para Revenda" -> "0", "10 - ..." ->
// "10", "01-Operação ..." -> "01"); empty for an empty text.
std::string CodigoDaLista(const std::string& texto);

}  // namespace quinvo::sped::books
