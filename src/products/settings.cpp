#include "products/settings.h"

#include <cctype>

#include "core/data/md.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::products {

using text::Trim;

std::string Configuracao(std::string_view coluna) {
  for (char c : coluna)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw Exception("Coluna inválida: " + std::string(coluna));
  db::Query q(nullptr);
  q.SetConnection(MD->ZConnection1);
  q.SQL = "SELECT " + std::string(coluna) + " FROM Customizacao";
  q.Open();
  return q.IsEmpty() ? std::string() : Trim(q.Fields(0)->AsString());
}

int CasasDecimaisQuantidade() {
  return static_cast<int>(convert::TryParseInteger(Configuracao("CadProdCasasDecQTDE")).value_or(0));
}

void ProporProximoCodigo(ui::TEdit* edit) {
  db::Query& lista = *MD->ZQyCadProdutos;
  if (!lista.Active() || lista.IsEmpty() || Configuracao("AutoPreencheCodProduto") != "Sim") return;
  lista.Last();
  // A last code without digits leaves nothing to read: the converter's own
  // error on the empty digit text reaches the error box.
  const std::string digitos = ApenasNumeros(lista.FieldByName("CodProduto")->AsString());
  edit->SetText(std::to_string(convert::ParseInteger(digitos) + 1));
}

}  // namespace quinvo::products
