#include "support/forms/enviar_email_form.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "core/data/md.h"
#include "core/data/typed_emails.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "support/forms/form_frame.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "support/forms/cad_email_form.h"
#include "support/mail_accounts.h"

namespace quinvo::support {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPreencher =
    "É necessário preencher o endereço de e-mail do emitente, destinatário e o campo ASSUNTO!";

// Origins whose sale client is looked up, and those whose contacts fill "Para".
const std::set<std::string> kComCliente = {"NFe", "NFSe", "Vendas", "Reemissao", "Cancelamento", "CC", "TXT"};
const std::set<std::string> kContatosNoPara = {"NFe", "NFSe", "Vendas", "Reemissao", "Cancelamento", "CC"};
const std::set<std::string> kConhecidas = {"NFe", "NFSe", "Vendas", "Reemissao", "Cancelamento", "CC",
                                           "TXT", "XML",  "PDF",    "CF",        "PC"};
const std::set<std::string> kSemTransportadora = {"RETIRA", "O PRÓPRIO", "O PROPRIO", "NOSSO CARRO"};

std::string Trim(std::string_view s) { return text::TrimSpace(s); }

// The non-empty ";"-fields of a text, trimmed.
std::vector<std::string> Campos(const std::string& texto) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : texto + ";") {
    if (c == ';') {
      if (std::string t = Trim(cur); !t.empty()) out.push_back(t);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

void AcrescentaUnico(TStrings& lista, const std::string& item) {
  if (item.empty()) return;
  for (const auto& l : lista)
    if (l == item) return;
  lista.Add(item);
}

db::Table& Contas() { return *MD_Tb_Cad->ZTbCadEmail; }
db::Table& Digitados() { return *MD_Tb_Cad->ZTbCadEmailDig; }

// The contacts of the sale's client.
std::vector<std::string> ContatosDoCliente(int cod_cliente) {
  std::vector<std::string> out;
  db::Query& q = *MD->ZQyCadClientesExt;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("select * from CadClientesContatosExt where CodCliente = :CodCliente order by CodCliente");
  q.ParamByName("CodCliente")->SetAsInteger(cod_cliente);
  q.Open();
  for (; !q.Eof(); q.Next()) out.push_back(Trim(q.FieldByName("Email")->AsString()));
  return out;
}

int ClienteDaVenda() {
  db::Query& v = *MD_Tb_Vend->ZQyVendas;
  if (!v.Active() || v.IsEmpty()) return 0;
  return v.FieldByName("NumeroCli")->AsInteger();
}

}  // namespace

void GravaEmailsDigitados() {
  if (!EnviarEmailForm1) return;
  RegistraEmailsDigitados(EnviarEmailForm1->ComboBox2->Text(), EnviarEmailForm1->ComboBox3->Text(), Digitados());
}

TEnviarEmailForm1::TEnviarEmailForm1(TComponent* owner) : TForm(owner, "EnviarEmailForm1", "Enviar E-mail") {
  SetGlobal(EnviarEmailForm1);
  EnviarEmailForm1 = this;  // the address picker writes into this form
  core::TitleBar bar = MontaMoldura(this, "Enviar E-mail", 640, 520);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelFerramentas = new TPanel(this, "PanelFerramentas", this);
  PanelFerramentas->SetAlign(alTop);
  PanelFerramentas->SetHeight(28);
  PanelFerramentas->SetBevelOuter(bvNone);
  CadastrodeEmail1 = new TSpeedButton(this, "CadastrodeEmail1", PanelFerramentas);
  CadastrodeEmail1->SetCaption("Cadastro de E-mail");
  CadastrodeEmail1->SetBounds(4, 2, 150, 24);
  Excluiremailsdigitados1 = new TSpeedButton(this, "Excluiremailsdigitados1", PanelFerramentas);
  Excluiremailsdigitados1->SetCaption("Excluir e-mails digitados");
  Excluiremailsdigitados1->SetBounds(158, 2, 180, 24);

  auto rotulo = [this](const char* nome, const char* texto, int top) {
    auto* l = new TLabel(this, nome, this);
    l->SetCaption(texto);
    l->SetBounds(12, top, 200, 16);
  };
  auto combo = [this](const char* nome, int top, int width) {
    auto* c = new TComboBox(this, nome, this);
    c->SetBounds(12, top, width, 21);
    return c;
  };
  rotulo("Label1", "De", 60);
  ComboBox1 = combo("ComboBox1", 76, 616);
  rotulo("Label2", "Para", 102);
  ComboBox2 = combo("ComboBox2", 118, 616);
  rotulo("Label3", "Com cópia para", 144);
  ComboBox3 = combo("ComboBox3", 160, 586);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetCaption("...");
  SpeedButton1->SetBounds(602, 160, 26, 21);
  rotulo("Label4", "Assunto", 186);
  Edit1 = new TEdit(this, "Edit1", this);
  Edit1->SetBounds(12, 202, 616, 21);
  rotulo("Label5", "Anexar", 228);
  Edit2 = new TEdit(this, "Edit2", this);
  Edit2->SetBounds(12, 244, 586, 21);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", this);
  SpeedButton2->SetCaption("...");
  SpeedButton2->SetBounds(602, 244, 26, 21);
  rotulo("Label6", "Prioridade", 270);
  ComboBox4 = combo("ComboBox4", 286, 150);
  ComboBox4->SetStyle(csDropDownList);
  ComboBox4->Items().SetText("BAIXA\nNORMAL\nALTA");
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(12, 316, 616, 150);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetCaption("Enviar");
  BitBtn1->SetHint("Enviar E-mail");
  BitBtn1->SetBounds(508, 476, 120, 32);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Title = "Anexar arquivos";
  OpenDialog1->InitialDir = "C:\\Quinvo";

  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  ComboBox1->OnExit = [this](TObject*) { ComboBox1Exit(); };
  SpeedButton1->OnClick = [](TObject*) {
    std::unique_ptr<TEnderecoEmailForm1> f(new TEnderecoEmailForm1(Application));
    f->ShowModal();
  };
  SpeedButton2->OnClick = [this](TObject*) {
    if (OpenDialog1->Execute()) Edit2->SetText(OpenDialog1->FileName);
  };
  CadastrodeEmail1->OnClick = [this](TObject*) { CadastrodeEmail1Click(); };
  Excluiremailsdigitados1->OnClick = [this](TObject*) { Excluiremailsdigitados1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [](TObject*, TCloseAction& action) {
    if (MD_Tb_Cad) {
      Contas().Close();
      Digitados().Close();
      MD_Tb_Cad->ZQyCadClientes->Close();
      if (Origem != "NFe" && Origem != "XML" && Origem != "TXT") MD_Tb_Cad->ZTbCadTransportadoras->Close();
    }
    if (MD) MD->ZQyCadClientesExt->Close();
    action = caFree;
  };
  Created();
}

TEnviarEmailForm1::~TEnviarEmailForm1() = default;

void TEnviarEmailForm1::FormShow() {
  for (db::Dataset* d : {static_cast<db::Dataset*>(&Contas()), static_cast<db::Dataset*>(&Digitados()),
                         static_cast<db::Dataset*>(MD_Tb_Cad->ZTbCadTransportadoras)})
    if (!d->Active()) d->Open();
  db::Query& cliente = *MD_Tb_Cad->ZQyCadClientes;
  if (kComCliente.count(Origem)) {
    cliente.Close();
    cliente.SQL.Clear();
    cliente.SQL.Add("select * from CadClientes where CodCliente = :CodCliente");
    cliente.ParamByName("CodCliente")->SetAsInteger(ClienteDaVenda());
    cliente.Open();
  }
  ComboBox1->SetText("");
  ComboBox3->SetText("");
  if (Origem != "PC") ComboBox2->SetText("");
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) c->Items().Clear();
  ComboBox4->SetItemIndex(1);

  for (Contas().First(); !Contas().Eof(); Contas().Next())
    AcrescentaUnico(ComboBox1->Items(), Trim(Contas().FieldByName("Email")->AsString()));
  if (Contas().RecordCount() == 1) ComboBox1->SetText(ComboBox1->Items()[0]);

  if (kContatosNoPara.count(Origem) && cliente.Active() && !cliente.IsEmpty()) {
    auto contatos = ContatosDoCliente(cliente.FieldByName("CodCliente")->AsInteger());
    if (!contatos.empty() && !contatos.front().empty()) ComboBox2->SetText(contatos.front());
    for (const auto& c : contatos) AcrescentaUnico(ComboBox2->Items(), c);
    const std::string transporte = Trim(TransporteVenda);
    if (!transporte.empty() && !kSemTransportadora.count(transporte)) {
      db::Table& t = *MD_Tb_Cad->ZTbCadTransportadoras;
      const int cod = cliente.FieldByName("CodTransportadora")->AsInteger();
      if (t.Locate("CodTransportadora", db::Value(cod))) {
        db::Query& q = *MD_Tb_Cad->ZQyCadTransportadorasExt;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add("select * from CadTransportadorasContatosExt where CodTransportadora = :Cod");
        q.ParamByName("Cod")->SetAsInteger(cod);
        q.Open();
        if (!q.IsEmpty()) {
          const std::string e = Trim(q.FieldByName("Email")->AsString());
          AcrescentaUnico(ComboBox3->Items(), e);
          ComboBox3->SetText(e);
        }
        q.Close();
      }
    }
  }
  if (!Digitados().IsEmpty()) ComboBox2->Items().Add(kSeparadorEmails);
  for (Digitados().First(); !Digitados().Eof(); Digitados().Next()) {
    const std::string e = Trim(Digitados().FieldByName("Email")->AsString());
    AcrescentaUnico(ComboBox2->Items(), e);
    AcrescentaUnico(ComboBox3->Items(), e);
  }
  if (!kConhecidas.count(Origem)) {
    Memo1->SetText("");
    Edit1->SetText("");
    Edit2->SetText("");
    ComboBox2->SetText("");
    ComboBox3->SetText("");
  }
  ComboBox1->SetFocus();
  delete core::MensagemEsperaForm1;
}

void TEnviarEmailForm1::ComboBox1Exit() {
  const std::string de = Trim(ComboBox1->Text());
  if (de.empty() || !MD_Comum) return;
  dfe::TFiscValidador& v = *MD_Comum->FiscValidador1;
  v.SetDocumento(de);
  v.SetComplemento("");
  v.SetTipoDocto(dfe::TFiscValTipoDocto::docEmail);
  v.Validar();
  if (v.MsgErro().empty()) return;
  if (Application->MessageBox("E-mail Inválido. Deseja continuar assim mesmo?", "Confirmação",
                              MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    ComboBox2->SetFocus();
  else
    ComboBox1->SetFocus();
}

void TEnviarEmailForm1::BitBtn1Click() {
  const std::string para = Trim(ComboBox2->Text());
  if (para.empty() || para == kSeparadorEmails) {
    ShowMessage("É necessário ter um e-mail válido para o destinatário!");
    ComboBox2->SetText("");
    ComboBox2->SetFocus();
    return;
  }
  if (!MD_Comum || !MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  const std::string de = Trim(ComboBox1->Text());
  if (de.empty() || Trim(Edit1->Text()).empty() || Contas().IsEmpty()) {
    ShowMessage(kPreencher);
    return;
  }
  // Only a registered account sends (its own login and password).
  if (!Contas().Locate("Email", db::Value(de), {.case_insensitive = true})) {
    ShowMessage("E-mail do emitente não cadastrado!");
    ComboBox1->SetFocus();
    return;
  }
  const ConfiguracaoEmail cfg = ConfiguracaoEmail::Le();
  dfe::TDIZiRareSMTP& mail = *MD_Comum->DIZiRare1;
  const std::string empresa = ExtraiCampo(2, "|", TextoEmpresa);
  ConfiguraConta(mail, Contas(), cfg, SenhaDeLogin(Contas(), cfg), empresa);
  const std::string prioridade = ComboBox4->Text();
  mail.Priority = prioridade == "ALTA"    ? dfe::TMailPriority::MP_high
                  : prioridade == "BAIXA" ? dfe::TMailPriority::MP_low
                                          : dfe::TMailPriority::MP_normal;
  mail.ReadingConfirmation = false;
  // Every address of "Para" and "Com cópia para" goes: the first of "Para"
  // as the recipient, the others of "Para" as copies.
  auto destinos = Campos(para);
  mail.AddAddress(destinos.front());
  for (size_t i = 1; i < destinos.size(); ++i) mail.AddCC(destinos[i]);
  for (const auto& c : Campos(ComboBox3->Text())) mail.AddCC(c);
  mail.Subject = Edit1->Text();
  mail.IsHTML = false;

  std::string corpo = Memo1->Text();
  if (!corpo.empty() && corpo.back() != '\n') corpo += "\n";
  const std::string assinatura = Contas().FieldByName("Assinatura")->AsString();
  if (!assinatura.empty()) {
    corpo += assinatura;
    if (corpo.back() != '\n') corpo += "\n";
  } else {
    corpo += empresa + " - (0xx" + ExtraiCampo(17, "|", TextoEmpresa) + ") " + ExtraiCampo(18, "|", TextoEmpresa) +
             "\n";
  }
  corpo += "\n\n\n\nNFe desenvolvida por KTW System\n" + cfg.EnderecoWebRodape;
  mail.AltBody.SetText(corpo);
  // A name that names no file is left out without a word; the others go.
  for (const auto& a : Campos(Edit2->Text())) {
    std::error_code ec;
    if (fs::is_regular_file(paths::Resolve(a), ec)) mail.AddAttachment(a, "", "inline");
  }
  mail.Send();
  GravaEmailsDigitados();
  Close();
}

void TEnviarEmailForm1::CadastrodeEmail1Click() {
  {
    std::unique_ptr<TCadEmailForm1> f(new TCadEmailForm1(Application));
    f->ShowModal();
  }
  FormShow();
}

void TEnviarEmailForm1::Excluiremailsdigitados1Click() {
  db::Query q;
  q.SetConnection(Digitados().GetConnection());
  q.SQL.Add("delete from CadEmailDig");
  q.ExecSQL();
  Digitados().Close();
  FormShow();
  ShowMessage("E-mail excluído com sucesso!");
}

// ---- address picker ----

TEnderecoEmailForm1::TEnderecoEmailForm1(TComponent* owner)
    : TForm(owner, "EnderecoEmailForm1", "Endereço de e-mail") {
  SetGlobal(EnderecoEmailForm1);
  core::TitleBar bar = MontaMoldura(this, "Endereço de e-mail", 440, 130);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* l = new TLabel(this, "Label1", this);
  l->SetCaption("Endereço");
  l->SetBounds(12, 36, 200, 16);
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(12, 52, 416, 21);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(218, 88, 100, 30);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetCaption("Excluir");
  SpeedButton1->SetBounds(328, 88, 100, 30);
  BitBtn1->OnClick = [this](TObject*) {
    const std::string e = Trim(ComboBox1->Text());
    if (e.empty() || !EnviarEmailForm1) return;
    TComboBox* cc = EnviarEmailForm1->ComboBox3;
    cc->SetText(cc->Text().empty() ? e : cc->Text() + ";" + e);
  };
  SpeedButton1->OnClick = [this](TObject*) {
    if (!Digitados().Active() || Digitados().IsEmpty()) return;
    if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
    Digitados().Delete();
    FormShow();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TEnderecoEmailForm1::FormShow() {
  ComboBox1->SetText("");
  ComboBox1->Items().Clear();
  db::Query& cliente = *MD_Tb_Cad->ZQyCadClientes;
  const int cod = cliente.Active() && !cliente.IsEmpty() ? cliente.FieldByName("CodCliente")->AsInteger()
                                                         : ClienteDaVenda();
  // The picker goes on without the contacts when they cannot be read.
  std::vector<std::string> contatos;
  try {
    contatos = ContatosDoCliente(cod);
  } catch (const std::exception&) {
    MD->ZQyCadClientesExt->Close();
  }
  if (!contatos.empty() && !contatos.front().empty()) ComboBox1->SetText(contatos.front());
  for (const auto& c : contatos) AcrescentaUnico(ComboBox1->Items(), c);
  if (!Digitados().Active()) Digitados().Open();
  if (ComboBox1->Items().Count() > 0 && !Digitados().IsEmpty()) ComboBox1->Items().Add(kSeparadorEmails);
  for (Digitados().First(); !Digitados().Eof(); Digitados().Next())
    AcrescentaUnico(ComboBox1->Items(), Trim(Digitados().FieldByName("Email")->AsString()));
  ComboBox1->SetFocus();
}

}  // namespace quinvo::support
