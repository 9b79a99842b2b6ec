/*
 * Collects a new client's data in one dialog and writes it to the client tables. The boxes are
 * filled by hand, by the CEP lookup or by the taxpayer query; both lookups only change boxes, and
 * nothing reaches the database before SpeedButton3Click. That method searches by CPF/CNPJ, inserts
 * the client if none is found, searches again for the code and then adds the missing companion
 * rows in a second transaction. The code is handed to the opener's callback or, without one, to
 * the search box of the client selection form.
 */
#include "sales/entry/forms/pre_cad_clientes_form.h"

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "dfe/services/cep.h"
#include "dfe/validators/validator.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "products/settings.h"
#include "registries/common/sql_rows.h"
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/sale_math.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
namespace sql = registries::sql;

// Builds the controls in code on the body panel that MontaDialogo returns, then connects the
// handlers; Created() comes after all of them.
TPreCadClientesForm1::TPreCadClientesForm1(TComponent* owner)
    : ui::TForm(owner, "PreCadClientesForm1", "Pré-Cadastro de Clientes") {
  PreCadClientesForm1 = this;
  SetGlobal(PreCadClientesForm1);
  const DialogFrame moldura = MontaDialogo(this, "Pré-Cadastro de Clientes", 700, 330);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  // Makes a caption with its box right below: the caption is 16 high at t and the box starts at t
  // + 16, so Edit1, placed at 6, has its box at 22. Only the box is returned, as nothing changes
  // the caption later.
  auto caixa = [&](const char* nome, int l, int t, int w, const char* titulo, int limite, bool digitos = false) {
    auto* r = new TLabel(this, "", corpo);
    r->SetBounds(l, t, w, 16);
    r->SetCaption(titulo);
    auto* e = new TEdit(this, nome, corpo);
    e->SetBounds(l, t + 16, w, 22);
    e->SetCharCase(ecUpperCase);
    // A limit of 0 sets no maximum length, as for the municipality code in Edit12.
    if (limite > 0) e->SetMaxLength(limite);
    if (digitos) e->SetNumbersOnly(true);
    return e;
  };
  Edit1 = caixa("Edit1", 8, 6, 420, "Nome/Razão Social", 54);
  Edit2 = caixa("Edit2", 436, 6, 256, "Nome de Fantasia", 40);
  Edit3 = caixa("Edit3", 8, 50, 180, "CPF/CNPJ", 40);
  Edit4 = caixa("Edit4", 196, 50, 150, "Insc. Estadual", 2);
  auto* r = new TLabel(this, "", corpo);
  r->SetBounds(354, 50, 200, 16);
  r->SetCaption("Indicador da I.E.");
  ComboBox1 = new TComboBox(this, "ComboBox1", corpo);
  ComboBox1->SetBounds(354, 66, 220, 22);
  ComboBox1->SetStyle(csDropDownList);
  // The chosen text is stored whole, digit and description together, so rewording an entry changes
  // what new clients receive in IndInscEstadual.
  for (const char* i : {"1-CONTRIBUINTE DE ICMS", "2-CONTRIBUINTE ISENTO", "9-NÃO CONTRIBUINTE"}) ComboBox1->Items().Add(i);
  Edit5 = caixa("Edit5", 582, 50, 40, "UF", 2);
  Edit6 = caixa("Edit6", 8, 94, 100, "CEP", 8, true);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(112, 108, 110, 26);
  SpeedButton1->SetCaption("Consultar CEP");
  Edit7 = caixa("Edit7", 230, 94, 330, "Endereço", 50);
  Edit8 = caixa("Edit8", 568, 94, 124, "Número", 24);
  Edit9 = caixa("Edit9", 8, 138, 200, "Complemento", 24);
  Edit10 = caixa("Edit10", 216, 138, 200, "Bairro", 24);
  Edit11 = caixa("Edit11", 424, 138, 180, "Município", 24);
  Edit12 = caixa("Edit12", 612, 138, 80, "Código Município", 0, true);
  Edit13 = caixa("Edit13", 8, 182, 60, "DDD (1)", 5, true);
  Edit14 = caixa("Edit14", 76, 182, 120, "Telefone (1)", 10);
  Edit15 = caixa("Edit15", 204, 182, 60, "Ramal (1)", 5);
  Edit16 = caixa("Edit16", 300, 182, 60, "DDD (2)", 5, true);
  Edit17 = caixa("Edit17", 368, 182, 120, "Telefone (2)", 10);
  Edit18 = caixa("Edit18", 496, 182, 60, "Ramal (2)", 5);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetBounds(8, 240, 150, 34);
  SpeedButton2->SetCaption("Consultar CNPJ");
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", corpo);
  SpeedButton3->SetBounds(572, 240, 120, 34);
  SpeedButton3->SetCaption("Gravar");

  // Runs at each change, so the box holds formatted text; code that needs the bare digits passes
  // it through RemoveCaracteresEspeciais first.
  Edit3->OnChange = [this](TObject*) { core::FormatarEdit(Edit3, 3); };
  Edit3->OnExit = [this](TObject* s) { Edit3Exit(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// Warns when the document fails validation but keeps the text and does not hold the focus, so the
// user can go on. An empty box is not checked.
void TPreCadClientesForm1::Edit3Exit(TObject*) {
  if (text::Trim(Edit3->Text()).empty()) return;
  const std::string digitos = RemoveCaracteresEspeciais(Edit3->Text());
  dfe::TFiscValidador v;
  // The kind follows from the length alone: 11 digits or fewer are checked as a CPF, 12 or more as
  // a CNPJ.
  const bool cnpj = digitos.size() > 11;
  v.SetTipoDocto(cnpj ? dfe::TFiscValTipoDocto::docCNPJ : dfe::TFiscValTipoDocto::docCPF);
  v.SetDocumento(digitos);
  if (!v.Validar()) ShowMessage(cnpj ? "CNPJ inválido!" : "CPF inválido!");
}

// Fills street, district, city, state and municipality code from the CEP; the number and the
// complement stay as typed, since they do not depend on it.
void TPreCadClientesForm1::SpeedButton1Click(TObject*) {
  if (Edit6->Text().empty()) {
    ShowMessage("É necessário preencher o CEP");
    return;
  }
  // The lookup writes into locals and the boxes are set only after it returns, so a failed lookup
  // leaves the typed address alone.
  std::string rua, bairro, cidade, uf, ibge;
  try {
    // Lives inside the try block, so the wait window is gone before the handler raises the error
    // message.
    core::TEsperaScope espera;
    dfe::PreencherEnderecoPorCEP(Edit6->Text(), &rua, &bairro, &cidade, &uf, &ibge);
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
  }
  Edit7->SetText(rua);
  Edit10->SetText(bairro);
  Edit11->SetText(cidade);
  Edit5->SetText(uf);
  Edit12->SetText(ibge);
}

// Queries the taxpayer register through the NF-e component and copies the first record into the
// boxes. The document and the state are both required before the service is called.
void TPreCadClientesForm1::SpeedButton2Click(TObject*) {
  if (text::Trim(Edit3->Text()).empty()) {
    ShowMessage("É necessário preencher o CPF/CNPJ");
    return;
  }
  if (text::Trim(Edit5->Text()).empty()) {
    ShowMessage("É necessário preencher a UF");
    return;
  }
  try {
    core::TEsperaScope espera;
    // The component comes through a function the program supplies; both an unset function and a
    // null result end in the exception below.
    auto& componente = registries::TConsultaCPFCNPJForm::ComponenteNFe;
    nfe::TFiscNFe* n = componente ? componente() : nullptr;
    if (!n) throw Exception("O componente da NF-e não está disponível.");
    // The certificate: the company's, by its serial and password, unless the
    // settings leave the choice to the user ("2" or none).
    const std::string modo = ExtraiCampo(87, "|", TextoEmpresa);
    // A mode of "1", for example, takes the password from field 88 and the serial number from
    // field 89; an empty mode or "2" goes to the selection instead.
    if (!modo.empty() && modo != "2") {
      n->Configuracoes().Certificados().SetSenha(ExtraiCampo(88, "|", TextoEmpresa));
      n->Configuracoes().Certificados().SetNumeroSerie(ExtraiCampo(89, "|", TextoEmpresa));
    } else {
      n->SSL().SelecionarCertificado();
    }
    auto& servico = n->WebServices().ConsultaCadastro;
    // The service takes bare digits; 11 of them go in as a CPF, any other length as a CNPJ.
    const std::string digitos = RemoveCaracteresEspeciais(Edit3->Text());
    if (digitos.size() == 11)
      servico.SetCPF(digitos);
    else
      servico.SetCNPJ(digitos);
    servico.UF = text::Trim(Edit5->Text());
    servico.Executar();
    const auto& registros = servico.RetConsCad.InfCad;
    // No record, or one without a name, ends quietly with the boxes as they were.
    if (registros.empty() || text::Trim(registros[0].xNome).empty()) return;
    const auto& c = registros[0];
    Edit1->SetText(c.xNome);
    // Trade name and complement replace the typed text only when the record brings them; the other
    // boxes are overwritten even by an empty value.
    if (!text::Trim(c.xFant).empty()) Edit2->SetText(c.xFant);
    Edit4->SetText(c.IE);
    Edit6->SetText(c.CEP);
    Edit7->SetText(c.xLgr);
    Edit8->SetText(text::Trim(c.nro));
    if (!text::Trim(c.xCpl).empty()) Edit9->SetText(text::Trim(c.xCpl));
    Edit10->SetText(c.xBairro);
    Edit11->SetText(c.xMun);
    // A code of 0 becomes an empty box instead of "0", so saving leaves the municipality column
    // out.
    Edit12->SetText(c.cMun ? std::to_string(c.cMun) : std::string());
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao consultar o CPF/CNPJ!\r\r") + e.what());
  }
}

// Works for new and existing clients alike. For an existing one the boxes are ignored and its row
// is not changed, but missing status, date and seller rows are still added and its code is
// returned.
void TPreCadClientesForm1::SpeedButton3Click(TObject*) {
  if (text::Trim(Edit1->Text()).empty()) {
    ShowMessage("É necessário preencher a Razão Social");
    return;
  }
  if (text::Trim(Edit3->Text()).empty()) {
    ShowMessage("É necessário preencher o CPF/CNPJ");
    return;
  }
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  // Taken as it stands in the box, formatting included; the search and the insert use the same
  // text, so the second search finds the new row.
  const std::string documento = Edit3->Text();
  db::Query& cli = *MD->ZQyCadClientes;
  // Used twice: first to learn whether the client exists, then to read the code of the row,
  // whether found or just inserted.
  auto procura = [&] {
    cli.Close();
    cli.SQL.Clear();
    cli.SQL.Add("SELECT * FROM CadClientes WHERE CPF_CNPJ = :Par0");
    cli.ParamByName("Par0")->SetAsString(documento);
    cli.Open();
  };
  procura();
  // The seller check concerns existing clients only, and only for a restricted user with the
  // setting at "Sim"; it runs before anything is written.
  if (!cli.IsEmpty() && ConsultaRestritaUsuario && products::Configuracao("CtrlClientesVendedor") == "Sim")
    vendas::Chama(vendas::Slots().VerificarVendedorDoCliente, this);
  {
    sql::Transaction tx(c);
    if (cli.IsEmpty()) {
      const std::string digitos = RemoveCaracteresEspeciais(documento);
      // 11 digits give "F", any other length "J".
      sql::Columns col = {{"Tipo", std::string(digitos.size() == 11 ? "F" : "J")},
                          {"Nome", PrimeirosCaracteres(Edit1->Text(), 54)},
                          {"CPF_CNPJ", documento}};
      // An empty trade name leaves the column out of the statement, unlike the boxes listed below,
      // which always take part.
      if (!Edit2->Text().empty()) col.emplace_back("Fantasia", PrimeirosCaracteres(Edit2->Text(), 40));
      // The address boxes keep what the CEP lookup or the taxpayer query put
      // there whole (up to 60 characters); their columns take the first 50
      // and 24. A width of 0 stores the box as it is.
      const struct {
        // Column of CadClientes that receives the text.
        const char* coluna;
        TEdit* caixa;
        // Characters to keep: with 50, an address of 60 loses its last 10; 0 means no cut.
        std::size_t largura;
      } caixas[] = {{"InscEstadual", Edit4, 0},    {"UF_NF", Edit5, 0},          {"Cep_NF", Edit6, 0},
                    {"Endereco_NF", Edit7, 50},    {"Numero_NF", Edit8, 0},      {"Complemento_NF", Edit9, 24},
                    {"Bairro_NF", Edit10, 24},     {"Cidade_NF", Edit11, 24},    {"DDD1_NF", Edit13, 0},
                    {"Fone1_NF", Edit14, 0},       {"Ramal1_NF", Edit15, 0},     {"DDD2_NF", Edit16, 0},
                    {"Fone2_NF", Edit17, 0},       {"Ramal2_NF", Edit18, 0}};
      for (const auto& [coluna, e, largura] : caixas)
        col.emplace_back(coluna, sql::OrNull(largura ? PrimeirosCaracteres(e->Text(), largura) : e->Text()));
      col.emplace_back("IndInscEstadual", sql::OrNull(ComboBox1->Text()));
      // Added only when the text parses as an integer, so an empty box does not write a 0.
      if (const auto cod = convert::TryParseInteger(Edit12->Text())) col.emplace_back("CodMunicipio_NF", *cod);
      sql::Insert(c, "CadClientes", col);
      vendas::Chama(vendas::Slots().CarregarClientesDoVendedor);
    }
    tx.Commit();
  }
  procura();
  // Without a row there is no code to link or return, so the dialog stays open.
  if (cli.IsEmpty()) return;
  const int codigo = static_cast<int>(cli.FieldByName("CodCliente")->AsInteger());
  {
    // The client is already committed at this point, so a failure among the companion rows does
    // not undo the registration; pressing "Gravar" again finds the client and completes it.
    sql::Transaction tx(c);
    // Each companion row is looked up before it is inserted, so repeating the save adds no
    // duplicate and does not reset an existing status or date.
    if (!sql::First(c, "SELECT 1 FROM CadClientesStatus WHERE CodCliente = ?", {codigo}))
      sql::Run(c, "INSERT INTO CadClientesStatus (CodCliente, Status) VALUES (?, 'ATIVO')", {codigo});
    if (!sql::First(c, "SELECT 1 FROM CadClientesDtCad WHERE CodCliente = ?", {codigo}))
      sql::Run(c, "INSERT INTO CadClientesDtCad (CodCliente, DtCadastro) VALUES (?, ?)", {codigo, Date::Today()});
    if (!UsuarioLogado.empty() && IDPKUsuarioLogado > 0) {
      // The link needs a seller record tied to the user's permission key. Without one, or with the
      // pair already present, nothing is added; v stays in scope for the insert because it is
      // declared in the condition.
      if (auto v = sql::First(c, "SELECT CodVendedor, Vendedor FROM CadVendedores WHERE IDPKPermissoes = ?",
                              {IDPKUsuarioLogado});
          v && !sql::First(c, "SELECT 1 FROM CadClientesVendedores WHERE CodCliente = ? AND CodVendedor = ?",
                           {codigo, (*v)[0]}))
        sql::Run(c, "INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor) VALUES (?, ?, ?)",
                 {codigo, (*v)[0], (*v)[1]});
    }
    tx.Commit();
  }
  // Set before the callback runs, so the callback can already read it from the form.
  CodClienteGravado = codigo;
  // The callback takes precedence; the search box of the selection form is written only when no
  // callback was set and that form exists.
  if (OnClienteGravado)
    OnClienteGravado(std::to_string(codigo));
  else if (VendasSelecionaCliForm1)
    VendasSelecionaCliForm1->Edit1->SetText(std::to_string(codigo));
  Close();
}

namespace {
// Lets the dialog be created by class name, without its callers including this class.
const core::ModuleRegistration kRegistro{"TPreCadClientesForm1",
                                         [](TComponent* o) { return new TPreCadClientesForm1(o); }};
}  // namespace

}  // namespace quinvo::sales::entry
