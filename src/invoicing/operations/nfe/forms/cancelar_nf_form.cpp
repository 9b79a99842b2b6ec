// The NF-e component's header goes before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

#include "invoicing/operations/nfe/forms/cancelar_nf_form.h"

#include <exception>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/data/sale_reversal.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "invoicing/register/events/stored_files.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCancelarNFForm1", [](TComponent* o) { return new TCancelarNFForm1(o); }};

const char* kEnderecoConsultaPadrao = "https://www.nfe.fazenda.sp.gov.br/ConsultaNFe/consulta/publica/ConsultarNFe.aspx";

void Informacao(const std::string& texto) { Dialogs().MessageBox(texto, "Informação", MB_OK | MB_ICONINFORMATION); }

nfe::TFiscNFe& Comp() { return *MD_Comum->FiscNFe1; }

std::string TMPEvento(const std::string& chave) { return std::string(kPastaTMP) + "110111" + chave + "01-procEventoNFe.xml"; }

}  // namespace

std::string EnderecoConsultaNFe() { return core::LeConfiguracao("EnderecoConsultaNFe", kEnderecoConsultaPadrao); }

TCancelarNFForm1::TCancelarNFForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CancelarNFForm1", "Cancelar Nota Fiscal da Sefaz"), conn_(conn) {
  CancelarNFForm1 = this;
  SetGlobal(CancelarNFForm1);
  SetBorderStyle(bsNone);
  SetClientSize(640, 560);
  Edit1 = CaixaRotulada(this, this, "Edit1", "N° da Nota Fiscal", 16, 12, 150);
  Edit1->SetNumbersOnly(true);
  Edit2 = CaixaRotulada(this, this, "Edit2", "Motivo do Cancelamento", 180, 12, 444);
  Edit2->SetMaxLength(255);
  Edit3 = CaixaRotulada(this, this, "Edit3", "Chave de Acesso", 16, 62, 400);
  Edit3->SetMaxLength(44);
  Edit4 = CaixaRotulada(this, this, "Edit4", "Protocolo de Autorização", 430, 62, 194);
  Edit5 = CaixaRotulada(this, this, "Edit5", "Protocolo de Cancelamento", 16, 112, 250);
  Edit5->SetReadOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(474, 126, 150, 32);
  BitBtn1->SetCaption("Enviar p/ Sefaz");
  const AbasResposta abas = CriaAbasResposta(this, this, 16, 172, 608, 372);
  PageControl1 = abas.PageControl1;
  MemoResp = abas.MemoResp;
  WBResposta = abas.WBResposta;
  Edit1->OnExit = [this](TObject*) { Edit1Exit(); };
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    consultada_ = false;
    venda_.reset();
    chave_.reset();
  };
  Created();
}

TCancelarNFForm1::~TCancelarNFForm1() = default;

db::Connection& TCancelarNFForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

bool TCancelarNFForm1::ChaveConhecida() const { return venda_ && chave_ && !chave_->chave.empty(); }

void TCancelarNFForm1::FormShow() {
  // A reversal that a failure interrupted after SEFAZ registered the
  // cancellation is finished first.
  if (!pendentes_vistos_) {
    pendentes_vistos_ = true;
    try {
      const auto feitas = ConcluiEstornosPendentes(Conn(), CodEmpresaAtual, Date::Today());
      for (const std::string& n : feitas)
        Informacao("A baixa da venda da NFe N° " + n + " cancelada foi concluída.");
    } catch (const std::exception& e) {
      ShowMessage(std::string("Não foi possível concluir a baixa pendente de uma NFe cancelada:\r\r") + e.what());
    }
  }
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->SetText("");
  MemoResp->SetText("");
  WBResposta->SetText("");
  // The look-up stays in force until the form closes: after a reset the
  // button checks the empty boxes.
  venda_.reset();
  chave_.reset();
  Foca(Edit1);
}

void TCancelarNFForm1::Edit1Exit() {
  if (Edit1->Text().empty()) return;
  const std::string numero = Edit1->Text();
  const int n = static_cast<int>(convert::ParseInteger(numero));
  venda_ = VendaPorNFe(Conn(), CodEmpresaAtual, n);
  chave_.reset();
  consultada_ = true;
  auto editavel = [this](bool limpar) {
    for (TEdit* e : {Edit3, Edit4}) {
      if (limpar) e->SetText("");
      e->SetReadOnly(false);
    }
  };
  const std::string situacao = venda_ ? venda_->situacao : std::string();
  if (const std::string recusa = RecusaCancelamento(situacao, numero); !recusa.empty()) {
    Informacao(recusa);
    Edit1->SetText("");
    Foca(Edit1);
    return;
  }
  pasta_ = PastaXMLNFeDoc(CodEmpresaAtual, CampoEmpresa(91), venda_ ? venda_->emissao : Date::Today(), true);
  if (situacao == "NF" || situacao == "NFPD" || situacao == "NFC") {
    const std::string ambiente = CampoEmpresa(33);
    if (ambiente.empty() || ambiente == "2 - HOMOLOGAÇÃO") editavel(true);
    chave_ = ChaveDaVenda(Conn(), venda_->numero_venda);
    if (!chave_) return;
    if (chave_->chave.empty()) {
      editavel(true);
      return;
    }
    if (ForaDoPrazo24h(MakeDateTime(venda_->emissao), Date::Today()) &&
        Dialogs().MessageBox(PerguntaForaDoPrazo(numero), "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      Edit1->SetText("");
      Foca(Edit1);
      return;
    }
    Edit3->SetText(chave_->chave);
    Edit4->SetText(chave_->protocolo);
    Edit3->SetReadOnly(true);
    Edit4->SetReadOnly(true);
  }
  if (!venda_) {
    Edit2->SetText("");
    editavel(true);
  }
}

void TCancelarNFForm1::BitBtn1Click() {
  if (!consultada_) return;
  if (const std::string m = ConfereCamposCancelamento(Edit1->Text(), Edit2->Text(), Edit3->Text()); !m.empty()) {
    ShowMessage(m);
    if (m == kMotivoCurto) Foca(Edit2);
    return;
  }
  if (!MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  auto& comp = Comp();
  MD_Comum->ConfiguraGeralFiscNFe(this);
  pasta_ = PastaXMLNFeDoc(CodEmpresaAtual, CampoEmpresa(91), venda_ ? venda_->emissao : Date::Today(), true);
  // The key row of a sale found in any admitted state; a row without a key
  // leaves the typed key to the event.
  if (venda_ && !chave_) chave_ = ChaveDaVenda(Conn(), venda_->numero_venda);
  if (ChaveConhecida()) {
    registro::RestaurarArquivosXMLNFe(Conn(), venda_->numero_venda, chave_->chave, paths::Resolve(pasta_));
    comp.NotasFiscais().LoadFromFile(Localiza(pasta_ + chave_->chave + "-NFe.XML").string());
  }
  auto& arq = comp.Configuracoes().Arquivos();
  comp.Configuracoes().Geral().Salvar = true;
  arq.SalvarEvento = true;
  arq.PathNFe = paths::Resolve(kPastaTMP).string();
  arq.PathEvento = arq.PathNFe;
  arq.EmissaoPathNFe = true;
  comp.EventoNFe().Evento.Clear();
  comp.EventoNFe().idLote = 1;
  ConfiguraCertificado(comp);

  auto& ev = comp.EventoNFe().Evento.New().InfEvento;
  ev.dhEvento = NowLocal();
  ev.tpEvento = dfe::teCancelamento;
  ev.detEvento.xJust = Edit2->Text();
  // Without a loaded NF-e (no sale, or a sale without its key) the event
  // carries the typed key and protocol.
  if (comp.NotasFiscais().Count() == 0) {
    ev.chNFe = Edit3->Text();
    ev.CNPJ = text::UpperLettersAndDigits(CampoEmpresa(4));  // a CNPJ may carry letters
    ev.detEvento.nProt = Edit4->Text();
  }
  bool falhou = false;
  std::string causa;
  try {
    comp.EnviarEvento(1);
  } catch (const std::exception& e) {
    falhou = true;
    causa = e.what();
  }
  MemoResp->SetText("");
  // A call that failed says its cause in the answers memo (no box: the
  // status reads 0 and the query below decides).
  if (falhou) MemoResp->SetText(causa);
  if (!falhou) {
    MemoResp->SetText(comp.WebServices().EnvEvento.RetWS);
    // A failure while showing the answer empties the memo; the run goes on.
    if (!text::TrimSpace(MemoResp->Text()).empty()) {
      try {
        MostrarXMLResposta(MemoResp, WBResposta);
      } catch (const std::exception&) {
        MemoResp->SetText("");
      }
    }
  }
  Edit5->SetText("");
  int status = 0;
  std::string xml_evento, arquivo_evento;
  auto& ret = comp.WebServices().EnvEvento.EventoRetorno().retEvento;
  if (!falhou && ret.Count() > 0) {
    status = ret.Items(0).RetInfEvento.cStat;
    Edit5->SetText(ret.Items(0).RetInfEvento.nProt);
    if (comp.EventoNFe().Evento.Count() > 0) {
      xml_evento = comp.EventoNFe().Evento.Items(0).RetInfEvento.XML;
      arquivo_evento = comp.EventoNFe().Evento.Items(0).RetInfEvento.NomeArquivo;
    }
  }
  if (status == 135 || status == 155) {
    Registrada(status, xml_evento, arquivo_evento);
    return;
  }
  // Any other status: the protocol query tells whether SEFAZ holds the NF-e
  // cancelled already.
  try {
    comp.Consultar();
  } catch (const std::exception&) {
    return;
  }
  const int consulta = comp.WebServices().Consulta.cStat;
  const bool cancelada = consulta == 101 || consulta == 151;
  if (cancelada && (falhou || ret.Count() == 0)) status = 573;
  if (status == 573 && cancelada) JaCancelada(falhou);
}

bool TCancelarNFForm1::GuardaXML(const std::string& xml, const std::string& origem, bool consultar) {
  const std::string chave = Edit3->Text(), prot = Edit5->Text();
  const std::string destino = pasta_ + chave + "-can.xml";
  if (RestaurarXMLCancelamento(chave, prot, xml, destino, origem)) return true;
  if (RestaurarXMLCancelamento(chave, prot, "", destino, TMPEvento(chave))) return true;
  if (!consultar) return false;
  try {
    Comp().Consultar();
  } catch (const std::exception&) {
    return false;
  }
  return RestaurarXMLCancelamento(chave, prot, "", destino, TMPEvento(chave));
}

void TCancelarNFForm1::Registrada(int status, const std::string& xml_evento, const std::string& arquivo_evento) {
  auto& comp = Comp();
  const std::string numero = Edit1->Text(), chave = Edit3->Text();
  // SEFAZ holds the NF-e cancelled from here on: the mark goes first, so that
  // a failure of the files or prints below still leaves the reversal to the
  // next opening.
  EstornoVenda e;
  if (venda_) {
    e.cod_empresa = CodEmpresaAtual;
    e.numero_venda = venda_->numero_venda;
    e.numero_nfe = numero;
    e.hoje = Date::Today();
    // The window stays alive through the steps of a long sale.
    e.antes_da_etapa = [](int) { Application->ProcessMessages(); };
    MarcaEstornoPendente(e);
  }
  MoveSobre(pasta_ + chave + "-nfe.pdf", pasta_ + "NFe" + numero + ".pdf");
  if (status == 155) Informacao("ATENÇÃO!\r\r\rO CANCELAMENTO FOI HOMOLOGADO FORA DO PRAZO DE 24H");
  const bool guardado = GuardaXML(xml_evento, arquivo_evento, true);
  if (ChaveConhecida()) {
    std::error_code ec;
    std::filesystem::remove(Localiza(pasta_ + "NFe" + numero + ".pdf"), ec);
    comp.NotasFiscais().Clear();
    comp.NotasFiscais().LoadFromFile(Localiza(pasta_ + chave_->chave + "-NFe.XML").string());
    MD_Comum->ConfiguraDanfe("C");
    MD_Comum->TipoReport(CampoEmpresa(113));
    comp.NotasFiscais().ImprimirPDF();
    const int nnf = comp.NotasFiscais().Count() > 0 ? comp.NotasFiscais().Items(0).NFe().Ide.nNF : 0;
    MoveSobre(pasta_ + chave_->chave + "-nfe.pdf", pasta_ + "NFe" + std::to_string(nnf) + ".pdf");
  }
  if (guardado) {
    std::error_code ec;
    std::filesystem::remove(Localiza(TMPEvento(chave)), ec);
  }
  const int numero_nfe = static_cast<int>(convert::ParseInteger(numero));
  if (!venda_) {
    GravaCancelamentoSemVenda(Conn(), {CodEmpresaAtual, numero, chave, Edit4->Text(), Date::Today()});
  } else {
    try {
      EstornaVendaCancelada(Conn(), e);
      LimpaEstornoPendente(e);
    } catch (const std::exception& x) {
      ShowMessage("O cancelamento foi homologado pela Sefaz, mas a baixa da venda não foi concluída:\r\r" +
                  std::string(x.what()) + "\r\rEla será concluída na próxima abertura do cancelamento.");
    }
  }
  if (guardado) {
    try {
      GuardaXMLCancelamento(Conn(), CodEmpresaAtual, numero_nfe, LeTexto(pasta_ + chave + "-can.xml"));
    } catch (const std::exception&) {
    }
  }
  const std::string ambiente = CampoEmpresa(33);
  if (ambiente == "1 - PRODUÇÃO" || ambiente == "2 - HOMOLOGAÇÃO") Email(guardado, false);
  FormShow();
  Informacao("Nota Fiscal cancelada com sucesso!");
}

void TCancelarNFForm1::JaCancelada(bool /*evento_falhou*/) {
  auto& comp = Comp();
  MemoResp->SetText(comp.WebServices().Consulta.RetWS);
  MostrarXMLResposta(MemoResp, WBResposta);
  const std::string chave = Edit3->Text();
  const std::string destino = pasta_ + chave + "-can.xml";
  bool guardado = RestaurarXMLCancelamento(chave, "", "", destino, destino);
  if (!guardado) guardado = RestaurarXMLCancelamento(chave, "", "", destino, TMPEvento(chave));
  if (venda_) {
    if (guardado) {
      try {
        GuardaXMLCancelamento(Conn(), CodEmpresaAtual, venda_->numero_nfe, LeTexto(destino));
      } catch (const std::exception&) {
      }
    }
    MarcaVendaCancelada(Conn(), venda_->numero_venda);
  }
  Email(guardado, true);
  FormShow();
  Informacao("Nota Fiscal cancelada com sucesso!");
}

void TCancelarNFForm1::Email(bool xml_guardado, bool ja_cancelada) {
  DadosEmailCancelamento d;
  d.cliente = venda_ ? venda_->nome : std::string();
  d.numero = Edit1->Text();
  d.chave = chave_ ? chave_->chave : Edit3->Text();
  d.tem_chave = chave_.has_value();
  d.protocolo_cancelamento = Edit5->Text();
  d.pasta = pasta_;
  d.endereco_consulta = EnderecoConsultaNFe();
  d.xml_guardado = xml_guardado;
  d.ja_cancelada = ja_cancelada;
  const EmailCancelamento e = MontaEmailCancelamento(d);
  // With a transport row its text becomes the program's, an empty one too.
  const auto transporte = venda_ ? TransporteDaVenda(Conn(), venda_->numero_venda) : std::nullopt;
  MostraEmailCliente(venda_ ? venda_->numero_venda : 0, "Cancelamento", e.assunto, e.corpo, e.anexos,
                     transporte ? &*transporte : nullptr);
}

}  // namespace quinvo::invoicing::operations
