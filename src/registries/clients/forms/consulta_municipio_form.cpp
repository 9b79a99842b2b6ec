/*
 * Builds two lookup dialogs on a shared frame, one for municipality codes and one for Suframa. The
 * municipality dialog feeds its IBGE component from a local reference table, recast as cache
 * lines, and searches it each time the form is shown. The name to look for must therefore be in
 * MunicipioConsulta before showing.
 */
#include "registries/clients/forms/consulta_municipio_form.h"

#include <QString>

#include <filesystem>
#include <map>

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "registries/common/registry_window.h"
#include "core/system/globals.h"
#include "platform/os/paths.h"
#include "platform/os/reference_table.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// The frame both dialogs share: borderless, the title bar, a memo below it.
TMemo* Moldura(TForm* f, const std::string& titulo, const char* memo, TPanel*& blue, TPanel*& close) {
  // The two panels come back through references to pointers, so each form's own fields are filled
  // by the call.
  core::TitleBar bar = JanelaRegistro(f, 520, 420, titulo, false);
  blue = bar.PanelBlue;
  close = bar.PanelClose;
  auto* m = new TMemo(f, memo, f);
  m->SetAlign(alClient);
  m->SetReadOnly(true);
  return m;
}

constexpr const char* kTabelaMunicipios = "municipios-ibge.tsv";

// The reference table (ibge, nome, uf) as the lines of the IBGE cache: one
// line a state, its municipalities counted as loaded, then one a
// municipality. False when the table is missing or unreadable.
bool LinhasDaTabela(TStrings& linhas) {
  std::optional<os::ReferenceRows> tabela;
  try {
    tabela = os::ReadReferenceTable(kTabelaMunicipios);
  } catch (const std::exception&) {
    return false;
  }
  // Three header columns are required, because the loop reads the code, name and state by
  // position.
  if (!tabela || tabela->header.size() < 3) return false;
  static const char* const kRegioes[] = {"", "Norte", "Nordeste", "Sudeste", "Sul", "Centro-Oeste"};
  std::map<int, std::string> ufs;
  std::vector<std::string> cidades;
  for (const auto& r : tabela->rows) {
    int codigo = 0;
    try {
      codigo = std::stoi(r[0]);
    } catch (const std::exception&) {
      continue;
    }
    // Keeps only seven-digit codes with a name and a two-letter state; other rows are dropped
    // without failing the load.
    if (codigo < 1000000 || codigo > 9999999 || r[1].empty() || r[2].size() != 2) continue;
    // The first two digits are the state: 3550308 / 100000 gives 35. The map keeps one entry per
    // state, the first seen, and sorts them by code.
    ufs.emplace(codigo / 100000, r[2]);
    cidades.push_back(std::to_string(codigo) + "|" + r[1] + "|" + std::to_string(codigo / 100000) + "|" + r[2] +
                      "|0|0");
  }
  // Tested before anything is added, so a false result leaves linhas untouched.
  if (cidades.empty()) return false;
  for (const auto& [cod, uf] : ufs) {
    // The tens digit is the region: 35 gives 3, "Sudeste". A digit above 5 falls back to 0 and an
    // empty name, staying inside the array.
    const int regiao = cod / 10 <= 5 ? cod / 10 : 0;
    linhas.Add(std::to_string(cod) + "|" + uf + "||" + std::to_string(regiao) + "|" + kRegioes[regiao] + "|0|0");
  }
  for (const std::string& c : cidades) linhas.Add(c);
  return true;
}

}  // namespace

// Tells only whether the table file exists, not whether it can be read. With the error code
// argument, a failed check returns false instead of throwing.
bool ConsultaMunicipioLocal() {
  std::error_code ec;
  return std::filesystem::is_regular_file(paths::ReferenceTable(kTabelaMunicipios), ec);
}

TCadClientesConsultaCodMunicipioForm1::TCadClientesConsultaCodMunicipioForm1(TComponent* owner)
    : TForm(owner, "CadClientesConsultaCodMunicipioForm1", "Consultar Código do Municipío") {
  CadClientesConsultaCodMunicipioForm1 = this;
  SetGlobal(CadClientesConsultaCodMunicipioForm1);
  Memo1 = Moldura(this, "   Consultar Código do Municipío", "Memo1", PanelBlue, PanelClose);
  FiscIBGE1 = new dfe::TFiscIBGE(this);
  FiscIBGE1->SetCacheArquivo("FiscIBGE.txt");
  FiscIBGE1->ProxyPort = "8080";
  FiscIBGE1->SetIgnorarCaixaEAcentos(true);
  // The reference table stands for the cache; nothing is written back.
  FiscIBGE1->SetOnLerCache([](TStrings& linhas, bool& tratado) { tratado = LinhasDaTabela(linhas); });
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
      // Goes through QString because the names are UTF-8: "São Paulo" becomes "SÃO PAULO", while a
      // byte-by-byte conversion would miss the accented letters.
      const std::string nome = QString::fromStdString(c.Municipio()).toUpper().toStdString();
      texto += "\nCÓD. DA UF: " + std::to_string(c.CodUF()) + "\nUF: " + c.UF() +
               "\nCÓD. DO MUNICÍPIO: " + std::to_string(c.CodMunicipio()) + "\nMUNICÍPIO: " + nome +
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
  FiscSuframa1.Proxy.port = 8080;
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Comes after OnCreate is assigned, as in the municipality dialog.
  Created();
}

}  // namespace quinvo::registries
