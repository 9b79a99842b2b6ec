// The NF-e component's header goes before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

#include "invoicing/operations/nfe/forms/carta_correcao_nfe_form.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/correction_letter.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "invoicing/register/events/stored_files.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {

// The factory passes only an owner, so a form opened through the registry has a null conn_ and
// works on the shared connection.
const core::ModuleRegistration kRegistro{"TCartaCorrecaoNFeForm1",
                                         [](TComponent* o) { return new TCartaCorrecaoNFeForm1(o); }};

// One shared component, not a copy: the event GerarCCe puts into it is the one EnviarSefaz later
// sends. MD_Comum must exist before the first call.
nfe::TFiscNFe& Comp() { return *MD_Comum->FiscNFe1; }

}  // namespace

TCartaCorrecaoNFeForm1::TCartaCorrecaoNFeForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CartaCorrecaoNFeForm1", "Carta de Correção Eletrônica"), conn_(conn) {
  CartaCorrecaoNFeForm1 = this;
  SetGlobal(CartaCorrecaoNFeForm1);
  SetBorderStyle(bsNone);
  SetClientSize(640, 420);
  const core::TitleBar bar =
      core::CriaBarraTitulo(this, this, "   Gerar Carta de Correção Eletrônica", 25, TColor(16746292));
  PanelBlue = bar.PanelBlue;
  // The bar may come without a close panel, hence the test.
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);
  Edit1 = CaixaRotulada(this, this, "Edit1", "N° da Nota Fiscal", 16, 36, 160);
  Edit1->SetNumbersOnly(true);
  PanelMemo = new TPanel(this, "PanelMemo", this);
  PanelMemo->SetBounds(16, 90, 608, 22);
  PanelMemo->SetCaption("   Correção a ser considerada (Mínimo de 15 e Máximo de 1000 caracteres por CCe)");
  PanelMemo->SetAlignment(taLeftJustify);
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(16, 112, 608, 200);
  // The box itself holds the upper limit of the caption; the lower one of 15 is checked only when
  // GerarCCe runs.
  Memo1->SetMaxLength(1000);
  Memo1->SetCharCase(ecUpperCase);
  Label2 = new TLabel(this, "Label2", this);
  Label2->SetBounds(16, 316, 300, 16);
  Label2->SetCaption("Total de caracteres");
  CheckBox1 = new TCheckBox(this, "CheckBox1", this);
  CheckBox1->SetBounds(400, 316, 224, 20);
  CheckBox1->SetCaption("Não juntar eventos no XML");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetBounds(16, 360, 180, 36);
  SpeedButton1->SetCaption("Alterar N° do Evento");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", this);
  SpeedButton2->SetBounds(258, 360, 180, 36);
  SpeedButton2->SetCaption("Visualizar CCe");
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", this);
  SpeedButton3->SetBounds(444, 360, 180, 36);
  SpeedButton3->SetCaption("Enviar p/ Sefaz");
  Edit1->OnExit = [this](TObject*) { Edit1Exit(); };
  // Another number is another sale: looked up again before the next step.
  Edit1->OnChange = [this](TObject*) {
    // A successful preview in SpeedButton2Click unlocks sending again.
    SpeedButton3->SetEnabled(false);
    venda_.reset();
  };
  Memo1->OnChange = [this](TObject*) {
    // Counts characters, not bytes: "CORREÇÃO" gives 8, though it takes 10 bytes in UTF-8.
    Label2->SetCaption("Total de caracteres: " + std::to_string(text::Utf8Length(Memo1->Text())));
  };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TCartaCorrecaoNFeForm1::~TCartaCorrecaoNFeForm1() = default;

// Chosen on each call, not in the constructor, so MD is needed only when no connection was given
// and a query is about to run.
db::Connection& TCartaCorrecaoNFeForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

// Runs on each show and once more at the end of EnviarSefaz, so a sent letter leaves neither its
// text nor its sale behind.
void TCartaCorrecaoNFeForm1::FormShow() {
  // Enabled before the boxes are cleared: clearing a number that was there
  // disables it again, so after a letter the next one is previewed first.
  SpeedButton3->SetEnabled(true);
  venda_.reset();
  Edit1->SetText("");
  Memo1->SetText("");
  CheckBox1->SetChecked(false);
  Foca(Edit1);
  SetWindowState(wsNormal);
}

// Serves as the exit handler and as the lookup for GerarCCe and SpeedButton1Click. True means
// venda_ holds a sale. An empty box gives false without a message, so the user can leave it
// freely.
bool TCartaCorrecaoNFeForm1::Edit1Exit() {
  if (Edit1->Text().empty()) return false;
  venda_ = VendaPorNFe(Conn(), CodEmpresaAtual, static_cast<int>(convert::ParseInteger(Edit1->Text())));
  if (venda_) return true;
  // Clearing the text fires OnChange, which also locks the send button.
  Edit1->SetText("");
  ShowMessage("Não existe nenhuma NFe com este número!");
  Foca(Edit1);
  return false;
}

// Builds the letter in the shared component without sending it. On true, venda_, sequencia_,
// pasta_ and the component's single event belong together, which is what the preview and
// EnviarSefaz rely on; on false the caller must stop.
bool TCartaCorrecaoNFeForm1::GerarCCe() {
  // An empty string means the input was accepted. One message is compared below word for word, so
  // rewording it in ConfereCCe without changing it here would lose the move of the focus.
  if (const std::string m = ConfereCCe(Edit1->Text(), Memo1->Text()); !m.empty()) {
    ShowMessage(m);
    // Only a text too short sends the focus back to it.
    if (m == "É necessário digitar no mínimo 15 caracteres na correção à ser considerada!") Foca(Memo1);
    return false;
  }
  // Leaving the number box has usually loaded the sale already; the lookup is repeated only when a
  // change of number has dropped it.
  if (!venda_ && !Edit1Exit()) return false;
  // The counter is read anew for each build, so a number set in the dialog of SpeedButton1Click
  // takes effect at the next preview.
  const SequenciaCCe s = ProximaSequenciaCCe(NumeroCCAtual(Conn(), venda_->numero_venda));
  if (!s.recusa.empty()) {
    ShowMessage(s.recusa);
    return false;
  }
  // Kept because EnviarSefaz needs the same number to find the answer file and to record the
  // letter.
  sequencia_ = s.sequencia;
  auto& comp = Comp();
  MD_Comum->ConfiguraGeralFiscNFe(this);
  // The answer is kept as a processed event in the work folder.
  comp.Configuracoes().Arquivos().SalvarEvento = true;
  MD_Comum->ConfiguraDanfe("");
  // Without this, a second preview would add its event to that of the first, and both would be in
  // the component when it sends.
  comp.EventoNFe().Evento.Clear();
  // The folder is derived from the sale's issue date, not from today's; EnviarSefaz files the
  // letter in it as well.
  pasta_ = PastaXMLNFeDoc(CodEmpresaAtual, CampoEmpresa(91), venda_->emissao, true);
  chave_ = ChaveDaVenda(Conn(), venda_->numero_venda);
  if (chave_) {
    try {
      // Has to run before the load, which reads the NF-e's XML from this same folder. A failure of
      // either ends the build before any event is added.
      registro::RestaurarArquivosXMLNFe(Conn(), venda_->numero_venda, chave_->chave, paths::Resolve(pasta_));
      comp.NotasFiscais().LoadFromFile(Localiza(pasta_ + chave_->chave + "-NFe.XML").string());
    } catch (const std::exception& e) {
      ShowMessage(std::string("Erro ao gravar/carregar o XML no PC local!\r\r") + e.what());
      return false;
    }
  }
  ConfiguraCertificado(comp);
  // In the NF-e rules the latest letter replaces the earlier ones, so their texts are collected
  // here and handed to TextoCorrecao with the new one and the state of the checkbox.
  const std::vector<std::string> anteriores = CorrecoesAnteriores(Conn(), venda_->numero_venda);
  auto& ev = comp.EventoNFe().Evento.New().InfEvento;
  const std::string ambiente = CampoEmpresa(33);
  // Only the first character of the setting counts: "1 - PRODUÇÃO" and "1" both select production.
  // Any other start leaves tpAmb as New() made it.
  if (!ambiente.empty() && ambiente[0] == '1') ev.tpAmb = dfe::taProducao;
  if (!ambiente.empty() && ambiente[0] == '2') ev.tpAmb = dfe::taHomologacao;
  if (chave_) {
    ev.chNFe = chave_->chave;
    // An access key starts with the state code, followed by year and month, then the issuer's
    // CNPJ. From "35240112345678000195..." the first two digits give cOrgao 35; a start that is no
    // number gives 0.
    ev.SetcOrgao(static_cast<int>(convert::TryParseInteger(chave_->chave.substr(0, 2)).value_or(0)));
    // In the same key, 14 characters from position 6 give 12345678000195. The length test makes
    // sure all 14 are there, as substr would return a shorter text or throw.
    if (chave_->chave.size() >= 20) ev.CNPJ = chave_->chave.substr(6, 14);
  }
  const DateTimeParts agora = DecodeDateTime(NowLocal());
  // The seconds are dropped, so 14:32:47 becomes 14:32:00 and the event is never dated later than
  // the local clock.
  ev.dhEvento = MakeDateTime(Date{agora.year, agora.month, agora.day}, Time{agora.hour, agora.minute, 0});
  ev.tpEvento = dfe::teCCe;
  ev.nSeqEvento = sequencia_;
  ev.versaoEvento = "1.00";
  ev.detEvento.SetxCondUso(kCondicaoUsoCCe);
  ev.detEvento.xCorrecao = TextoCorrecao(anteriores, Memo1->Text(), CheckBox1->Checked());
  return true;
}

// Builds the letter afresh on each click, so the print shows the current text. Since GerarCCe
// returned true, venda_ can be dereferenced below.
void TCartaCorrecaoNFeForm1::SpeedButton2Click() {
  if (!GerarCCe()) return;
  MD_Comum->TipoReport(CampoEmpresa(113));
  MD_Comum->ConfiguraDanfe(venda_->tipo_nf);
  Comp().ImprimirEvento();
  SpeedButton3->SetEnabled(true);
}

void TCartaCorrecaoNFeForm1::SpeedButton3Click() {
  if (!MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  // Locked while the request runs, so that another click does not send the same event again.
  SpeedButton3->SetEnabled(false);
  try {
    EnviarSefaz();
  } catch (const std::exception& e) {
    Comp().Configuracoes().Arquivos().Salvar = false;
    SpeedButton3->SetEnabled(true);
    ShowMessage(e.what());
    return;
  }
  SpeedButton3->SetEnabled(true);
}

// Sends the event left in the component by GerarCCe; nothing is rebuilt here. Once SEFAZ accepts,
// the order is record, print, file, mail, reset. Exceptions go up to SpeedButton3Click, which
// shows them.
void TCartaCorrecaoNFeForm1::EnviarSefaz() {
  auto& comp = Comp();
  // The destructor turns Salvar off on each way out of the method: the early return after a
  // refusal, an exception or the normal end.
  struct DesligaSalvar {
    nfe::TFiscNFe& c;
    ~DesligaSalvar() { c.Configuracoes().Arquivos().Salvar = false; }
  } desliga{comp};
  comp.EnviarEvento(1);
  const std::string chave = chave_ ? chave_->chave : std::string();
  const std::string digitos = DigitosEventoCCe(chave, sequencia_);
  const std::filesystem::path salvar = comp.Configuracoes().Arquivos().PathSalvar();
  const std::string resposta = (salvar / (digitos + "-procEventoNFe.xml")).string();
  const std::string pedido = (salvar / "1-ped-eve.xml").string();
  // When only the request was written, it takes the answer's name, the one name the steps below
  // look for. An answer already there is left alone.
  if (Existe(pedido) && !Existe(resposta)) MoveSobre(pedido, resposta);
  auto& ret = comp.WebServices().EnvEvento.EventoRetorno().retEvento;
  // With no event in the answer the status is 0, which takes the refusal path; the reason then
  // comes from the answer as a whole instead of from its first event.
  const int status = ret.Count() > 0 ? ret.Items(0).RetInfEvento.cStat : 0;
  // 135 is SEFAZ's code for an event registered and linked to its NF-e. With any other status
  // nothing is recorded, filed or mailed.
  if (status != 135) {
    ShowMessage("Carta de Correção não enviada. Motivo:\r\r" + (ret.Count() > 0 ? ret.Items(0).RetInfEvento.xMotivo
                                                                                  : comp.WebServices().EnvEvento.xMotivo));
    return;
  }
  // The letter's print from the answer, then its records in one transaction.
  comp.NotasFiscais().Clear();
  if (chave_) comp.NotasFiscais().LoadFromFile(Localiza(pasta_ + chave + "-NFe.XML").string());
  MD_Comum->TipoReport(CampoEmpresa(113));
  MD_Comum->ConfiguraDanfe("");
  comp.EventoNFe().Evento.Clear();
  const bool tem_resposta = Existe(resposta);
  // Read while the file still has its first name, since it is moved to the archive further down.
  // Without a file the letter is recorded with an empty XML.
  const std::string xml = tem_resposta ? LeTexto(resposta) : std::string();
  if (tem_resposta) comp.EventoNFe().LerXML(Localiza(resposta).string());
  // Recorded before anything is printed: SEFAZ holds the letter already.
  GravaCCeAceita(Conn(), venda_->numero_venda, sequencia_, Memo1->Text(), xml);
  comp.ImprimirEventoPDF();
  const std::string arquivado = ArquivoCCe(pasta_, chave, sequencia_);
  if (tem_resposta) MoveSobre(resposta, arquivado);
  // The name holds the note's number only: 1520 gives "CCe1520.pdf" for each of its letters, while
  // the archived XML's name is also built from the sequence.
  const std::string pdf_cce = pasta_ + "CCe" + Edit1->Text() + ".pdf";
  MoveSobre(pasta_ + digitos + "-procEventoNFe.pdf", pdf_cce);
  const std::string ambiente = CampoEmpresa(33);
  // The whole text is compared here, unlike in GerarCCe, so a setting of just "1" selects
  // production but opens no mail.
  if (ambiente == "1 - PRODUÇÃO" || ambiente == "2 - HOMOLOGAÇÃO") {
    const EmailCCe e = MontaEmailCCe(venda_->nome, Edit1->Text(), chave, chave_.has_value(), EnderecoConsultaNFe(), true);
    std::vector<std::string> anexos = {arquivado};
    // The PDF is attached only if it is really in the folder; the XML's path goes in without a
    // test.
    if (Existe(pdf_cce)) anexos.push_back(pdf_cce);
    const auto transporte = TransporteDaVenda(Conn(), venda_->numero_venda);
    // The pointer looks into transporte, which lives to the end of this block; a carrier that is
    // missing or empty is passed as null.
    MostraEmailCliente(venda_->numero_venda, "CC", e.assunto, e.corpo, anexos,
                       transporte && !transporte->empty() ? &*transporte : nullptr);
  }
  // This drops venda_ and empties Edit1, so each step that needs the sale or the number must stay
  // above it. The last print works from the event still held by the component.
  FormShow();
  MD_Comum->TipoReport(CampoEmpresa(113));
  MD_Comum->ConfiguraDanfe("");
  comp.ImprimirEvento();
}

void TCartaCorrecaoNFeForm1::SpeedButton1Click() {
  if (Edit1->Text().empty()) {
    ShowMessage("É necessário digitar o número da nota fiscal!");
    return;
  }
  // Looks the sale up even if one is loaded, because the dialog needs a valid sale number.
  if (!Edit1Exit()) return;
  // ShowModal returns when the dialog closes, and the pointer then frees it without waiting for
  // its owner to go.
  std::unique_ptr<TCartaCorrecaoNFeAltNumEventoForm1> f(
      new TCartaCorrecaoNFeAltNumEventoForm1(this, Conn(), venda_->numero_venda));
  f->ShowModal();
}

// Keeps a reference to the connection, which must outlive the dialog.
TCartaCorrecaoNFeAltNumEventoForm1::TCartaCorrecaoNFeAltNumEventoForm1(TComponent* owner, db::Connection& conn,
                                                                       int numero_venda)
    : TForm(owner, "CartaCorrecaoNFeAltNumEventoForm1", "Altera N° do Evento"),
      conn_(conn),
      numero_venda_(numero_venda) {
  CartaCorrecaoNFeAltNumEventoForm1 = this;
  SetGlobal(CartaCorrecaoNFeAltNumEventoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(300, 170);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Altera N° do Evento", 25, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Edit1 = CaixaRotulada(this, this, "Edit1", "N° Evento Atual", 16, 36, 120);
  Edit1->SetNumbersOnly(true);
  Edit1->SetReadOnly(true);
  Edit2 = CaixaRotulada(this, this, "Edit2", "N° Desejado", 160, 36, 120);
  Edit2->SetNumbersOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(180, 110, 100, 32);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

// A sale without a counter shows an empty box, not a zero.
void TCartaCorrecaoNFeAltNumEventoForm1::FormShow() {
  const auto atual = NumeroCCAtual(conn_, numero_venda_);
  Edit1->SetText(atual ? std::to_string(*atual) : std::string());
  Edit2->SetText("");
  Foca(Edit2);
}

void TCartaCorrecaoNFeAltNumEventoForm1::BitBtn1Click() {
  if (const std::string m = ConfereNumeroDesejado(Edit2->Text()); !m.empty()) {
    ShowMessage(m);
    return;
  }
  AlteraNumeroCC(conn_, numero_venda_, static_cast<int>(convert::ParseInteger(Edit2->Text())));
  // Reads the counter back from the database, so the first box shows what was stored and not what
  // was typed.
  FormShow();
}

}  // namespace quinvo::invoicing::operations
