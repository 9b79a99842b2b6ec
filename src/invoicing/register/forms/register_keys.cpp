// The register's function keys: F2 to F9 tested one after the other, each
// operation consuming the key so that at most one runs per press.
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/text/text_routines.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

namespace {

// The operations of the keys that this version does not carry yet.
void Indisponivel() { ShowMessage("Função não disponível nesta versão."); }

}  // namespace

void TNFSaidaForm1::FormKeyDown(WORD& key, TShiftState) {
  const std::string tipo = ComboBox2->Text();
  if (key == VK_F2) {
    if (tipo == "SAÍDA" || tipo == "SERVIÇO" || tipo == "CTE") {
      Indisponivel();
      key = 0;
    } else {
      ShowMessage("Função válida apenas paras os lançamentos de saída!");
    }
  }
  if (key == VK_F3) {
    if (TemLinhas()) {
      Indisponivel();
      key = 0;
    } else {
      ShowMessage("É necessário preencher um período!");
    }
  }
  if (key == VK_F4 && TemLinhas()) {
    Indisponivel();
    key = 0;
  }
  if (key == VK_F5) {
    if (TemLinhas()) {
      Indisponivel();
      key = 0;
    } else {
      ShowMessage("Não existem registros para fazer a exclusão!");
    }
  }
  if (key == VK_F6) {
    if (TemLinhas()) Indisponivel();
    else Application->MessageBox("Não existe registros para fazer a exportação!", "Informação", MB_OK | MB_ICONINFORMATION);
    key = 0;
  }
  if (key == VK_F7) {
    LimparFormulario();
    key = 0;
  }
  if (key == VK_F8) {
    db::Table* t = MD_SQLite ? MD_SQLite->TbNFSaida : nullptr;
    if (t && t->Active() && t->RecordCount() > 0) {
      Indisponivel();
      key = 0;
    }
  }
  if (key == VK_F9 && ExtraiCampo(1, "|", vendas::TextoCustomizacao) == "JX") Indisponivel();
}

}  // namespace quinvo::invoicing::registro
