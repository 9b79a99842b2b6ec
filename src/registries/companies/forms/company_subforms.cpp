/*
 * Builds four data-entry forms for a company: national NFS-e settings, secondary CNAE codes, extra
 * addresses and the Simples Nacional credit rate. The constructors lay out the boxes and wire the
 * handlers; the data functions they call read and store the rows. The first and third move a row
 * between a text map and their boxes by position. The two with a grid keep the rows last read in
 * linhas_, where grid row r is linhas_[r - 1], and read them again after a change. While such a
 * grid is being refilled, relistando_ keeps its own writes from being taken for edits.
 */
#include "registries/companies/forms/company_subforms.h"

#include <QString>
#include <QTableWidget>

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/schema/table_def.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/pick_list.h"
#include "registries/common/registry_window.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// These texts are the items of ComboBox5, the value handed on as ModoEmissao and the keys compared
// in Preenche and ModoEmissaoMudou. A changed letter would leave rows stored with the old text
// matching neither mode.
const char* const kModoNacional = "1-EMISSOR PÚBLICO NACIONAL";
const char* const kModoProvedor = "2-PROVEDOR MUNICIPAL ADAPTADO AO PADRÃO NACIONAL";
const char* const kPadraoNacional = "proPadraoNacional";

// The national form's boxes Edit1 to Edit16: caption, column, upper case,
// digits only.
struct CaixaNacional {
  const char* caption;
  const char* coluna;
  bool maiusculas;
  bool digitos;
};
// The position links the parts: entry i describes Edits[i], named Edit(i + 1), and Preenche and
// Grava find the column by the same index. Entry 5, CaminhoSchemas, is therefore Edit6. A column
// starting with Aliquota also gets the zero default of Preenche.
const CaixaNacional kCaixasNacional[] = {
    {"Série DPS", "SerieDPS", true, false},
    {"N° DPS", "NumeroDPS", true, true},
    {"Cód. Serviço Municipal", "CodServico", true, false},
    {"Alíq. Cod. Serviço (%)", "AliquotaCodServNFSe", true, false},
    {"Cód. Tributação Municipal", "CodTributacaoMun", true, false},
    {"Caminho Schemas NFSe Nacional", "CaminhoSchemas", false, false},  // a folder keeps its case
    {"Cód. Serviço Nacional", "CodServicoNacional", true, false},
    {"Cód. Trib. Mun. Nacional", "CodTributacaoMunNacional", true, false},
    {"Cód. NBS", "CodigoNBS", true, false},
    {"Cód. NCM", "CodigoNCM", true, false},
    {"Cód. Ind. Operação", "CodigoIndOP", true, false},
    {"CTS IBS/CBS", "CSTIBSCBS", true, false},
    {"CST cClassTrib", "cClassTribIBSCBS", true, false},
    {"IBS UF Alíq. (%)", "AliquotaIBSUF", false, false},
    {"IBS Mun Alíq. (%)", "AliquotaIBSMun", false, false},
    {"CBS Alíq. (%)", "AliquotaCBS", false, false},
};

// Looks a column up without adding it to the map and gives an empty text when the row lacks it, so
// a company with no stored row can be shown as blank boxes.
std::string Ou(const LinhaTexto& l, const char* c) {
  auto it = l.find(c);
  return it == l.end() ? std::string() : it->second;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<const char*>& ProvedoresNFSe() {
  static const std::vector<const char*> p = {
      "proNenhum", "proAbaco", "proABase", "proActcon", "proAdm", "proADPM", "proAEG", "proAgili", "proAspec",
      "proAssessorPublico", "proAsten", "proBauhaus", "proBetha", "proBHISS", "proBWSistemas", "proCenti",
      "proCIGA", "proCitta", "proConam", "proContass", "proCoplan", "proCTA", "proCTAConsult", "proDataSmart",
      "proDBSeller", "proDeISS", "proDesenvolve", "proDigifred", "proDSF", "proeGoverneISS", "proeISS", "proEL",
      "proElmar", "proEloTech", "proEquiplano", "proeReceita", "proEtherium", "proFacundo", "proFGMaiss",
      "profintelISS", "proFiorilli", "proFisco", "proFISSLex", "proFuturize", "proGeisWeb", "progeNFe",
      "proGestaoISS", "proGiap", "proGinfes", "proGiss", "proGovBR", "proGovDigital", "proGoverna", "proHorus",
      "proiiBrasil", "proInfisc", "proIntertec", "proIPM", "proIsaneto", "proISSBarueri", "proISSCamacari",
      "proISSCambe", "proISSCampinas", "proISSCuritiba", "proISSDigital", "proISSDSF", "proISSe",
      "proISSFortaleza", "proISSGoiania", "proISSIntel", "proISSJoinville", "proISSLegal", "proISSLencois",
      "proISSMap", "proISSNatal", "proISSNet", "proISSPortoVelho", "proISSRecife", "proISSRio", "proISSSalvador",
      "proISSSaoPaulo", "proISSSJP", "proISSVitoria", "proKalana", "proLexsom", "proLibre", "proLink3",
      "proMegaSoft", "proMetropolisWeb", "proMitra", "proModernizacaoPublica", "proNEAInformatica",
      "proNFEletronica", "proNFSeBrasil", "proNotaInteligente", "proPrescon", "proPriMax", "proProdata",
      "proPRODAUB", "proPronim", "proPublica", "proPublicSoft", "proRLZ", "proSam", "proSaatri", "proSafeWeb",
      "proSH3", "proSiam", "proSiapNet", "proSiappa", "proSiapSistemas", "proSiat", "proSigCorp", "proSigep",
      "proSigISS", "proSigISSWeb", "proSilTecnologia", "proSimple", "proSimplISS", "proSintese", "proSisPMJP",
      "proSistemas4R", "proSmarAPD", "proSmart4", "proSoftPlan", "proSpeedGov", "proSSInformatica",
      "proSudoeste", "proSysISS", "proSystemPro", "proTcheInfo", "proTecnos", "proThema", "proTinus",
      "proTiplan", "proTributus", "proVersaTecnologia", "proVirtual", "proWebFisco", "proWebISS",
      "proXTRTecnologia"};
  return p;
}

// ---------------------------------------------------------------- national NFS-e

TCadEmpresasNFSeNacionalForm1::TCadEmpresasNFSeNacionalForm1(TComponent* owner, db::Connection& conn,
                                                             int cod_empresa)
    : TForm(owner, "CadEmpresasNFSeNacionalForm1", "NFSe Padrão Nacional"), conn_(conn), cod_(cod_empresa) {
  CadEmpresasNFSeNacionalForm1 = this;
  SetGlobal(CadEmpresasNFSeNacionalForm1);
  SetBorderStyle(bsNone);
  SetClientSize(950, 350);
  CaixasFormulario c(this, "LabelNac");
  ComboBox1 = c.Combo("ComboBox1", this, "Ambiente NFSe", 10, 10, 220, {"1 - PRODUÇÃO", "2 - HOMOLOGAÇÃO"});
  ComboBox2 = c.Combo("ComboBox2", this, "Versão NFSe", 240, 10, 140, {"1.00-V100", "1.01-V101"});
  ComboBox3 = c.Combo("ComboBox3", this, "ISS Retido pelo Tomador", 390, 10, 180, {"SIM", "NÃO", "PJ"});
  ComboBox4 = c.Combo("ComboBox4", this, "Regime Especial de Tributação", 580, 10, 340,
                      {"0-NENHUM", "1-COOPERATIVA", "2-ESTIMATIVA", "3-MICROEMPRESA MUNICIPAL",
                       "4-NOTÁRIO OU REGISTRADOR", "5-AUTÔNOMO", "6-SOCIEDADE DE PROFISSIONAIS",
                       "9-SIMPLES NACIONAL"});
  ComboBox5 = c.Combo("ComboBox5", this, "Modo de Emissão", 10, 60, 450, {kModoNacional, kModoProvedor});
  ComboBox6 = c.Combo("ComboBox6", this, "Provedor", 470, 60, 300, {});
  for (const char* p : ProvedoresNFSe()) ComboBox6->Items().Add(p);
  for (std::size_t i = 0; i < std::size(kCaixasNacional); ++i) {
    const auto& k = kCaixasNacional[i];
    // Four boxes to a line, 232 pixels apart. Entry 9 gives linha 2 and coluna 1, so it stands at
    // left 10 + 232 = 242 and top 110 + 100 + 30 = 240. The extra 30 pixels from entry 8 on leave
    // room for the label placed at 212.
    int linha = static_cast<int>(i / 4), coluna = static_cast<int>(i % 4);
    auto* e = c.Edit("Edit" + std::to_string(i + 1), this, k.caption, 10 + coluna * 232,
                     110 + linha * 50 + (i >= 8 ? 30 : 0), 222, 0, k.maiusculas);
    if (k.digitos) e->SetNumbersOnly(true);
    if (std::string_view(k.coluna) == "CaminhoSchemas") e->SetMaxLength(schema::kLarguraCaminho);
    Edits.push_back(e);
  }
  c.Rotulo(this, "Campos para Reforma Tributária", 10, 212, 300);
  ComboBox5->OnChange = [this](TObject*) { ModoEmissaoMudou(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// A missing row is no error: the texts become blank and the rates zero. With da_carga false the
// combos are not emptied first, so ComboBox2 keeps its earlier text when the stored version
// matches neither item.
void TCadEmpresasNFSeNacionalForm1::Preenche(bool da_carga) {
  if (da_carga)
    for (auto* cb : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) cb->SetText("");
  auto linha = LeNFSeNacional(conn_, cod_);
  LinhaTexto l = linha.value_or(LinhaTexto{});
  // Remembered apart from the combo, because ModoEmissaoMudou overwrites the combo and needs the
  // stored provider to bring it back.
  provedor_gravado_ = Ou(l, "Provedor");
  ComboBox1->SetText(Ou(l, "AmbienteNFSe"));
  std::string versao = Ou(l, "VersaoNFSe");
  // The stored version is compared with the first four characters of the item: 1.01 selects
  // 1.01-V101. An empty or other value selects nothing.
  for (const char* item : {"1.00-V100", "1.01-V101"})
    if (versao == std::string(item).substr(0, 4)) ComboBox2->SetText(item);
  ComboBox3->SetText(Ou(l, "ISSRetidoTomador"));
  ComboBox4->SetText(Ou(l, "RegimeEspecialTributacao"));
  ComboBox5->SetText(Ou(l, "ModoEmissao"));
  ComboBox6->SetText(provedor_gravado_);
  for (std::size_t i = 0; i < Edits.size(); ++i) {
    std::string coluna = kCaixasNacional[i].coluna;
    std::string v = Ou(l, kCaixasNacional[i].coluna);
    // rfind with position 0 is a test for the prefix, so this covers AliquotaCodServNFSe,
    // AliquotaIBSUF, AliquotaIBSMun and AliquotaCBS. An empty rate is shown as a formatted zero;
    // other columns stay empty.
    if (coluna.rfind("Aliquota", 0) == 0 && v.empty()) v = Taxa2(0);
    Edits[i]->SetText(v);
  }
  // On a load the mode decides whether the provider may be edited, and a mode that is neither of
  // the two leaves the combo's state as it was. A refill without load enables it.
  if (da_carga) {
    std::string modo = ComboBox5->Text();
    if (modo == kModoNacional) ComboBox6->SetEnabled(false);
    else if (modo == kModoProvedor) ComboBox6->SetEnabled(true);
  } else {
    ComboBox6->SetEnabled(true);
  }
}

// Keeps the provider in step with the mode. With proGinfes stored, the national mode shows
// proPadraoNacional and locks the combo; going on to the provider mode brings proGinfes back and
// unlocks it. An empty mode clears the provider, and a text that is none of these changes nothing.
void TCadEmpresasNFSeNacionalForm1::ModoEmissaoMudou() {
  std::string modo = ComboBox5->Text();
  if (modo.empty()) {
    ComboBox6->SetText("");
    ComboBox6->SetEnabled(true);
  } else if (modo == kModoNacional) {
    ComboBox6->SetText(kPadraoNacional);
    ComboBox6->SetEnabled(false);
  } else if (modo == kModoProvedor) {
    // The national provider does not belong to this mode, so when it is the stored one the combo
    // is emptied for a new choice.
    ComboBox6->SetText(provedor_gravado_ == kPadraoNacional ? std::string() : provedor_gravado_);
    ComboBox6->SetEnabled(true);
  }
}

bool TCadEmpresasNFSeNacionalForm1::Grava() {
  LinhaTexto l;
  l["AmbienteNFSe"] = ComboBox1->Text();
  l["VersaoNFSe"] = ComboBox2->Text();
  l["ISSRetidoTomador"] = ComboBox3->Text();
  l["RegimeEspecialTributacao"] = ComboBox4->Text();
  l["ModoEmissao"] = ComboBox5->Text();
  l["Provedor"] = ComboBox6->Text();
  for (std::size_t i = 0; i < Edits.size(); ++i) l[kCaixasNacional[i].coluna] = Edits[i]->Text();
  // The remembered provider changes only after the row was written. On false or an exception it
  // still holds the earlier one, which ModoEmissaoMudou relies on.
  if (!GravaNFSeNacional(conn_, cod_, l)) return false;
  provedor_gravado_ = ComboBox6->Text();
  return true;
}

// ---------------------------------------------------------------- secondary CNAE

TCadEmpresasCNAESecundarioForm1::TCadEmpresasCNAESecundarioForm1(TComponent* owner, db::Connection& conn,
                                                                 int cod_empresa)
    : TForm(owner, "CadEmpresasCNAESecundarioForm1", "CNAE(s) Secundário"), conn_(conn), cod_(cod_empresa) {
  CadEmpresasCNAESecundarioForm1 = this;
  SetGlobal(CadEmpresasCNAESecundarioForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 420);
  CaixasFormulario c(this, "LabelCNAE");
  auto* titulo = c.Rotulo(this, "   DETALHES PARA CNAE(s) Secundário(s)", 10, 6, 400);
  (void)titulo;
  Edit1 = c.Edit("Edit1", this, "CNAE Secundário", 10, 30, 160, 24);
  ComboBox1 = c.Combo("ComboBox1", this, "ISS Retido pelo Tomador", 180, 30, 160, {"SIM", "NÃO", "PJ"});
  ComboBox2 = c.Combo("ComboBox2", this, "Cálcular Deduções", 350, 30, 130, {"SIM", "NÃO"});
  Edit2 = c.Edit("Edit2", this, "Cód. Serviço", 490, 30, 110, 8);
  Edit3 = c.Edit("Edit3", this, "% Serviço", 610, 30, 80, 0);
  BitBtn1 = c.Botao("BitBtn1", this, "Gravar", 700, 42, 90);
  SpeedButton2 = c.Botao("SpeedButton2", this, "Excluir", 796, 42, 90);
  DBGrid1 = new TStringGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(10, 84, 876, 320);
  DBGrid1->SetColCount(5);
  DBGrid1->SetFixedCols(0);
  DBGrid1->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goEditing, goTabs});
  // The retention and deduction cells are chosen from their pick lists.
  PoeListaDeEscolha(DBGrid1->Table(), 1, {"SIM", "NÃO"});
  PoeListaDeEscolha(DBGrid1->Table(), 2, {"SIM", "NÃO"});
  // The column order is shared by these titles, the cells filled in Relista, the cases of
  // EditaCelula and the pick lists on columns 1 and 2. A moved column must move in all of them.
  const char* titulos[] = {"CNAE Secundário", "ISS Retido pelo Tomador", "Cálcular Deduções", "Cód. Serviço",
                           "% Serviço"};
  for (int i = 0; i < 5; ++i) {
    DBGrid1->SetCells(i, 0, titulos[i]);
    DBGrid1->SetColWidths(i, 170);
  }
  BitBtn1->OnClick = [this](TObject*) { Adiciona(); };
  SpeedButton2->OnClick = [this](TObject*) { Exclui(); };
  DBGrid1->OnSetEditText = [this](TObject*, int col, int row, const std::string& v) { EditaCelula(col, row, v); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Relista();
    for (auto* e : {Edit1, Edit2, Edit3}) e->SetText("");
    ComboBox1->SetText("");
    ComboBox2->SetText("");
    Edit1->SetFocus();
  };
  Created();
}

// Reads the rows and redraws the grid from them. Row 0 holds the titles, so three stored rows give
// a row count of 4 and linhas_[0] goes to grid row 1.
void TCadEmpresasCNAESecundarioForm1::Relista() {
  relistando_ = true;
  // Clears the flag when the function is left, also by an exception from the query. A flag left
  // set would make EditaCelula ignore all later edits.
  struct Fim {
    bool& b;
    ~Fim() { b = false; }
  } fim{relistando_};
  linhas_ = CNAEsSecundarios(conn_, cod_);
  DBGrid1->SetRowCount(static_cast<int>(linhas_.size()) + 1);
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    const auto& l = linhas_[i];
    int r = static_cast<int>(i) + 1;
    DBGrid1->SetCells(0, r, l.CNAE);
    DBGrid1->SetCells(1, r, l.ISSRetidoTomador);
    DBGrid1->SetCells(2, r, l.CalcularDeducao);
    DBGrid1->SetCells(3, r, l.CodigoServico);
    // A row without a rate shows an empty cell, which keeps it apart from a rate of zero;
    // EditaCelula reads an empty cell back as no rate.
    DBGrid1->SetCells(4, r, l.AliquotaCodServNFSe ? Taxa2(*l.AliquotaCodServNFSe) : std::string());
  }
}

void TCadEmpresasCNAESecundarioForm1::EditaCelula(int col, int row, const std::string& texto) {
  // Cells written by Relista, the title row and rows beyond the list are not edits. The upper
  // bound matters because row - 1 indexes linhas_ below.
  if (relistando_ || row < 1 || row > static_cast<int>(linhas_.size())) return;
  // The destructor runs on each way out past this point: after the store, for an unknown column
  // and when the rate or the store throws.
  struct Relista {
    TCadEmpresasCNAESecundarioForm1* f;
    ~Relista() { f->Relista(); }  // the grid shows what is stored, also after a refusal
  } relista{this};
  const CNAESecundario antes = linhas_[static_cast<std::size_t>(row - 1)];
  CNAESecundario depois = antes;
  // The upper case goes through QString because it works on characters; a byte-wise toupper would
  // not turn the UTF-8 ç into Ç.
  const std::string v = QString::fromStdString(text::Trim(texto)).toUpper().toStdString();
  switch (col) {
    case 0: depois.CNAE = v; break;
    case 1: depois.ISSRetidoTomador = v; break;
    case 2: depois.CalcularDeducao = v; break;
    case 3: depois.CodigoServico = v; break;
    // The rate is parsed before AlteraCNAESecundario is reached, so a text that does not parse
    // leaves the stored row untouched.
    case 4: {
      // Empty: no rate; text that is not a number is refused.
      const std::string t = text::Trim(texto);
      depois.AliquotaCodServNFSe =
          t.empty() ? std::nullopt : std::optional<double>(convert::ParseFloat(t, "% Serviço"));
      break;
    }
    default: return;
  }
  AlteraCNAESecundario(conn_, cod_, antes, depois);
}

// When nothing is added the typed values stay in the boxes, so the user can correct them instead
// of typing them again.
void TCadEmpresasCNAESecundarioForm1::Adiciona() {
  if (!AdicionaCNAESecundario(conn_, cod_, Edit1->Text(), ComboBox1->Text(), ComboBox2->Text(), Edit2->Text(),
                              Edit3->Text()))
    return;
  Relista();
  for (auto* e : {Edit1, Edit2, Edit3}) e->SetText("");
  ComboBox1->SetText("");
  ComboBox2->SetText("");
  Edit1->SetFocus();
}

// Grid row 3 is linhas_[2]. When the current row is not a data row, for instance the title row
// with r = -1, the first row is taken; an empty list has none, hence the return before the index
// is used.
void TCadEmpresasCNAESecundarioForm1::Exclui() {
  if (linhas_.empty()) return;
  int r = DBGrid1->Row() - 1;
  if (r < 0 || r >= static_cast<int>(linhas_.size())) r = 0;
  ExcluiCNAESecundario(conn_, cod_, linhas_[static_cast<std::size_t>(r)]);
  Relista();
}

// ---------------------------------------------------------------- extra addresses

TCadEmpresasEndExtrasForm1::TCadEmpresasEndExtrasForm1(TComponent* owner, db::Connection& conn)
    : TForm(owner, "CadEmpresasEndExtrasForm1", "Endereços Extras"), conn_(conn) {
  CadEmpresasEndExtrasForm1 = this;
  SetGlobal(CadEmpresasEndExtrasForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 300);
  CaixasFormulario c(this, "LabelEnd");
  c.Rotulo(this, "Endereços Extras", 10, 4, 300);
  struct Caixa {
    const char* caption;
    int tamanho, largura;
  };
  // These seven boxes serve both address groups, and their order must follow
  // ColunasEnderecosExtras(), because boxes and columns are matched by position.
  const Caixa caixas[] = {{"UF", 2, 40},          {"Cep", 8, 90},     {"Endereço", 50, 300},
                          {"Número", 24, 80},     {"Complemento", 20, 150}, {"Bairro", 24, 150},
                          {"Município", 24, 180}};
  // In the second group i = 4 gives Edit12: top is 30 + 120 = 150, the box starts the group's
  // second line at 150 + 20 + 44 = 214, and left is back at 10. Within a line a gap of 8 pixels
  // follows each box, so Cep stands at 10 + 40 + 8 = 58.
  for (int grupo = 0; grupo < 2; ++grupo) {
    int top = 30 + grupo * 120;
    c.Rotulo(this, grupo == 0 ? "ENDEREÇO DE COBRANÇA" : "ENDEREÇO DE ENTREGA", 10, top, 300);
    int left = 10;
    for (int i = 0; i < 7; ++i) {
      int linha = i < 4 ? 0 : 1;
      if (i == 4) left = 10;
      Edits.push_back(c.Edit("Edit" + std::to_string(grupo * 7 + i + 1), this, caixas[i].caption, left,
                             top + 20 + linha * 44, caixas[i].largura, caixas[i].tamanho));
      left += caixas[i].largura + 8;
    }
  }
  BitBtn1 = c.Botao("BitBtn1", this, "Gravar", 10, 262, 100);
  BitBtn1->OnClick = [this](TObject*) { Grava(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    LinhaTexto l = LeEnderecosExtras(conn_);
    // The list must name at least 14 columns, one for each box in Edit order; a column without a
    // value shows as blank.
    const auto& colunas = ColunasEnderecosExtras();
    for (std::size_t i = 0; i < Edits.size(); ++i) Edits[i]->SetText(Ou(l, colunas[i].c_str()));
    Edits[0]->SetFocus();
  };
  Created();
}

// Sends all 14 boxes, the blank ones as empty texts. Neither the read nor the write takes a
// company code.
void TCadEmpresasEndExtrasForm1::Grava() {
  LinhaTexto l;
  const auto& colunas = ColunasEnderecosExtras();
  for (std::size_t i = 0; i < Edits.size(); ++i) l[colunas[i]] = Edits[i]->Text();
  GravaEnderecosExtras(conn_, l);
  Edits[0]->SetFocus();
}

// ---------------------------------------------------------------- Simples Nacional credit

TCadEmpresasPerCredSNForm1::TCadEmpresasPerCredSNForm1(TComponent* owner, db::Connection& conn, int cod_empresa,
                                                       std::string tipo)
    : TForm(owner, "CadEmpresasPerCredSNForm1", "Percentual Créd. Simples Nacional"),
      conn_(conn),
      cod_(cod_empresa),
      tipo_(std::move(tipo)) {
  CadEmpresasPerCredSNForm1 = this;
  SetGlobal(CadEmpresasPerCredSNForm1);
  core::TitleBar bar = JanelaRegistro(this, 275, 245, "   Percentual Créd. Simples Nacional", false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PageControl1 = new TPageControl(this, "PageControl1", this);
  PageControl1->SetAlign(alClient);
  TabFixo = new TTabSheet(this, "TabSheet1", PageControl1);
  TabFixo->SetCaption("% Fixo");
  TabCFOP = new TTabSheet(this, "TabSheet2", PageControl1);
  TabCFOP->SetCaption("% por CFOP");
  CaixasFormulario c(this, "LabelCred");
  Edit1 = c.Edit("Edit1", TabFixo, "% Créd. SN", 10, 10, 100, 0);
  Edit2 = c.Edit("Edit2", TabCFOP, "CFOP", 6, 4, 80, 0);
  Edit3 = c.Edit("Edit3", TabCFOP, "% Créd. SN", 92, 4, 80, 0);
  SpeedButton1 = c.Botao("SpeedButton1", TabCFOP, "+", 180, 16, 40);
  DBGrid1 = new TStringGrid(this, "DBGrid1", TabCFOP);
  DBGrid1->SetBounds(6, 50, 258, 140);
  DBGrid1->SetColCount(2);
  DBGrid1->SetFixedCols(0);
  DBGrid1->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goEditing});
  DBGrid1->SetCells(0, 0, "CFOP");
  DBGrid1->SetCells(1, 0, "% Créd. SN");
  DBGrid1->SetColWidths(0, 110);
  DBGrid1->SetColWidths(1, 110);
  // Both tabs start hidden and the branch for tipo_ shows the one that applies. Another text
  // leaves both hidden and loads nothing.
  TabFixo->SetTabVisible(false);
  TabCFOP->SetTabVisible(false);
  // The literal must be the same as in Fecha: this branch loads the fixed rate and that one stores
  // it on closing.
  if (tipo_ == "1 - FIXO") {
    Edit1->SetText(Taxa2(AliquotaCredSNFixa(conn_, cod_)));
    TabFixo->SetTabVisible(true);
    PageControl1->SetActivePage(TabFixo);
  } else if (tipo_ == "2 - CFOP") {
    Relista();
    TabCFOP->SetTabVisible(true);
    PageControl1->SetActivePage(TabCFOP);
  }
  SpeedButton1->OnClick = [this](TObject*) { Adiciona(); };
  // Assigned after the first Relista above, so filling the grid in the constructor does not reach
  // CelulaEditada.
  DBGrid1->OnSetEditText = [this](TObject*, int col, int row, const std::string& v) { CelulaEditada(col, row, v); };
  DBGrid1->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
    if (key == VK_DELETE && shift.count(ssCtrl)) {
      key = 0;
      ExcluiAtual();
    }
  };
  // The fixed rate has no save button; closing the window is what stores it.
  OnClose = [this](TObject*, TCloseAction&) { Fecha(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

void TCadEmpresasPerCredSNForm1::Relista() {
  linhas_ = CredSNPorCFOP(conn_, cod_);
  // The rows are read before the flag is set, so a failing query leaves edits working and the grid
  // as it was.
  relistando_ = true;
  DBGrid1->SetRowCount(static_cast<int>(linhas_.size()) + 1);
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    DBGrid1->SetCells(0, static_cast<int>(i) + 1, linhas_[i].CFOP);
    DBGrid1->SetCells(1, static_cast<int>(i) + 1, Taxa2(linhas_[i].AliquotaCredSN));
  }
  // The CFOP column is centred, its title included.
  for (int r = 0; r <= static_cast<int>(linhas_.size()); ++r)
    if (QTableWidgetItem* item = DBGrid1->Table()->item(r, 0)) item->setTextAlignment(Qt::AlignCenter);
  relistando_ = false;
}

void TCadEmpresasPerCredSNForm1::Adiciona() {
  if (!AdicionaCredSNCFOP(conn_, cod_, Edit2->Text(), Edit3->Text())) return;
  Relista();
  Edit2->SetText("");
  Edit3->SetText("");
  Edit2->SetFocus();
}

// Stores one typed cell. Column 0 changes the CFOP, the other column the rate. The row is
// addressed by its ID, so a changed CFOP does not lose it.
void TCadEmpresasPerCredSNForm1::CelulaEditada(int col, int row, const std::string& texto) {
  if (relistando_ || row < 1 || row > static_cast<int>(linhas_.size())) return;
  const auto& l = linhas_[static_cast<std::size_t>(row - 1)];
  try {
    AlteraCredSNCFOP(conn_, l.ID, col == 0 ? "CFOP" : "AliquotaCredSN", texto);
  } catch (...) {
    Relista();  // the cell shows the stored value again
    throw;
  }
  Relista();
}

// Grid row 2 is linhas_[1]; the title row and an empty grid end here before the user is asked
// anything. The row is fixed before the question, so the answer applies to that one.
void TCadEmpresasPerCredSNForm1::ExcluiAtual() {
  int r = DBGrid1->Row();
  if (r < 1 || r > static_cast<int>(linhas_.size())) return;
  if (!Confirmacao("Excluir o registro?")) return;
  ExcluiCredSNCFOP(conn_, linhas_[static_cast<std::size_t>(r - 1)].ID);
  Relista();
}

// For the CFOP type there is nothing left to write, because Adiciona, CelulaEditada and
// ExcluiAtual store their changes at once.
void TCadEmpresasPerCredSNForm1::Fecha() {
  if (tipo_ == "1 - FIXO") GravaAliquotaCredSNFixa(conn_, cod_, Edit1->Text());
}

}  // namespace quinvo::registries
