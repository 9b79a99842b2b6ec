#include "registries/clients/forms/consulta_municipio_form.h"

#include <QString>

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "registries/common/registry_window.h"
#include "core/system/globals.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// The frame both dialogs share: borderless, the title bar, a memo below it.
TMemo* Moldura(TForm* f, const std::string& titulo, const char* memo, TPanel*& blue, TPanel*& close) {
  core::TitleBar bar = JanelaRegistro(f, 520, 420, titulo, false);
  blue = bar.PanelBlue;
  close = bar.PanelClose;
  auto* m = new TMemo(f, memo, f);
  m->SetAlign(alClient);
  m->SetReadOnly(true);
  return m;
}

}  // namespace

TCadClientesConsultaCodMunicipioForm1::TCadClientesConsultaCodMunicipioForm1(TComponent* owner)
    : TForm(owner, "CadClientesConsultaCodMunicipioForm1", "Consultar Código do Municipío") {
  CadClientesConsultaCodMunicipioForm1 = this;
  SetGlobal(CadClientesConsultaCodMunicipioForm1);
  Memo1 = Moldura(this, "   Consultar Código do Municipío", "Memo1", PanelBlue, PanelClose);
  FiscIBGE1 = new dfe::TFiscIBGE(this);
  FiscIBGE1->SetCacheArquivo("FiscIBGE.txt");
  FiscIBGE1->SetIgnorarCaixaEAcentos(true);
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    int n = FiscIBGE1->BuscarPorNome(MunicipioConsulta, "", false);
    if (n == 0) {
      Memo1->Lines().Add("Nenhuma Cidade encontrada");
      return;
    }
    std::string texto = std::to_string(n) + " Cidade(s) encontrada(s)\n";
    for (int i = 0; i < n; ++i) {
      const auto& c = FiscIBGE1->Cidades().Objects(i);
      texto += "\nCÓD. DA UF: " + std::to_string(c.CodUF) + "\nUF: " + c.UF +
               "\nCÓD. DO MUNICÍPIO: " + std::to_string(c.CodMunicipio) + "\nMUNICÍPIO: " + QString::fromStdString(c.Municipio).toUpper().toStdString() +
               "\n" + std::string(40, '-');
    }
    Memo1->SetText(texto);
  };
  Created();
}

TCadClientesConsultaSuframaForm1::TCadClientesConsultaSuframaForm1(TComponent* owner)
    : TForm(owner, "CadClientesConsultaSuframaForm1", "Consultar Suframa") {
  CadClientesConsultaSuframaForm1 = this;
  SetGlobal(CadClientesConsultaSuframaForm1);
  memResposta = Moldura(this, "   Consultar Suframa", "memResposta", PanelBlue, PanelClose);
  memResposta->SetText("memResposta");
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::registries
