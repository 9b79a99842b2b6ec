#include "invoicing/operations/nfe/forms/operation_form_parts.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "core/forms/module_registry.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "dfe/component/fisc_dfe.h"
#include "fiscal_module/company_certificate.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "platform/base/exception.h"
#include "platform/report/one_line_pdf.h"
#include "platform/db/query.h"
#include "support/forms/enviar_email_form.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

std::string CampoEmpresa(int n) { return ExtraiCampo(n, "|", TextoEmpresa); }

dfe::TSSLType TipoSSL(const std::string& campo) {
  static constexpr dfe::TSSLType kTipos[] = {dfe::LT_all,    dfe::LT_SSLv2,   dfe::LT_SSLv3, dfe::LT_TLSv1,
                                             dfe::LT_TLSv1_1, dfe::LT_TLSv1_2, dfe::LT_SSHv2};
  if (!campo.empty() && campo[0] >= '0' && campo[0] <= '6') return kTipos[campo[0] - '0'];
  return kTipos[2];
}

void ConfiguraCertificado(dfe::TFiscDFe& comp) {
  const std::string modo = CampoEmpresa(87);
  if (!modo.empty() && modo != "2") {
    // The password travels as the UTF-8 text it was typed in.
    comp.Configuracoes().Certificados().SetSenha(CampoEmpresa(88));
    comp.Configuracoes().Certificados().SetNumeroSerie(CampoEmpresa(89));
  } else {
    invoicing::EscolheCertificadoEmpresa(comp);
  }
}

TEdit* CaixaRotulada(TForm* form, TWinControl* pai, const std::string& nome, const std::string& rotulo, int x, int y,
                     int largura) {
  auto* l = new TLabel(form, "Label" + nome, pai);
  l->SetBounds(x, y, largura, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(form, nome, pai);
  e->SetBounds(x, y + 18, largura, 24);
  e->SetCharCase(ecUpperCase);
  return e;
}

AbasResposta CriaAbasResposta(TForm* form, TWinControl* pai, int x, int y, int largura, int altura) {
  AbasResposta a;
  a.PageControl1 = new TPageControl(form, "PageControl1", pai);
  a.PageControl1->SetBounds(x, y, largura, altura);
  auto* respostas = new TTabSheet(form, "TabSheet1", a.PageControl1);
  respostas->SetCaption("Respostas");
  a.MemoResp = new TMemo(form, "MemoResp", respostas);
  a.MemoResp->SetAlign(alClient);
  a.MemoResp->SetReadOnly(true);
  auto* xml = new TTabSheet(form, "TabSheet2", a.PageControl1);
  xml->SetCaption("XML Resposta");
  a.WBResposta = new TMemo(form, "WBResposta", xml);
  a.WBResposta->SetAlign(alClient);
  a.WBResposta->SetReadOnly(true);
  a.PageControl1->SetActivePage(xml);
  return a;
}

void MostrarXMLResposta(TMemo* memo, TMemo* vista, const std::string& arquivo) {
  const std::string texto = memo->Text();
  // The answer is shown from its file: a file that cannot be written is the
  // caller's error with the system's reason (the answer stays in the memo).
  if (!GravaTexto(arquivo, texto)) {
    const int causa = errno;
    throw Exception("Não foi possível criar o arquivo \"" + arquivo + "\". " +
                    std::system_category().message(causa));
  }
  vista->SetText(LeTexto(arquivo));
}

std::string JuntaLinhas(const std::vector<std::string>& linhas) {
  std::string t;
  for (std::size_t i = 0; i < linhas.size(); ++i) t += (i ? "\r\n" : "") + linhas[i];
  return t;
}

void MostraEmailCliente(int numero_venda, const std::string& origem, const std::string& assunto,
                        std::vector<std::string> corpo, const std::vector<std::string>& anexos,
                        const std::string* transporte) {
  Origem = origem;
  if (transporte) TransporteVenda = *transporte;
  if (MD_Tb_Vend && numero_venda > 0) {
    db::Query& v = *MD_Tb_Vend->ZQyVendas;
    v.Close();
    v.SQL.Clear();
    v.SQL.Add("select * from Vendas where NumeroVenda = :NumeroVenda");
    v.ParamByName("NumeroVenda")->SetAsInteger(numero_venda);
    v.Open();
  }
  std::unique_ptr<support::TEnviarEmailForm1> f(new support::TEnviarEmailForm1(nullptr));
  f->Edit1->SetText(assunto);
  // Every entry in its order: the mail form itself leaves out the names that
  // name no file.
  std::string lista;
  for (size_t i = 0; i < anexos.size(); ++i) lista += (i ? ";" : "") + anexos[i];
  f->Edit2->SetText(lista);
  // The body as one text: blank lines added one by one would not stay.
  f->Memo1->SetText(JuntaLinhas(corpo));
  f->ShowModal();
}

TForm* HospedePaginas::Mostra(const std::function<TForm*(TComponent*)>& fabrica, int altura_minima) {
  Fecha();
  TForm* f = fabrica(menu_);
  f->SetBorderStyle(bsNone);
  menu_->SetClientHeight(std::max(titulo_ + f->Height() + 10, altura_minima));
  menu_->SetClientWidth(painel_menu_->Width() + f->Width() + 10);
  f->SetParent(painel_);
  f->SetTop(painel_->Height() / 2 - f->Height() / 2);
  f->SetLeft(painel_->Width() / 2 - f->Width() / 2);
  f->Show();
  pagina_ = f;
  return f;
}

void HospedePaginas::Fecha() {
  delete pagina_;
  pagina_ = nullptr;
}

void MarcaBotao(const std::vector<TSpeedButton*>& botoes, TSpeedButton* ativo) {
  for (TSpeedButton* b : botoes) {
    b->SetFlat(b != ativo);
    b->Font().SetStyle(b == ativo ? TFontStyles{fsBold} : TFontStyles{});
  }
}

namespace {
// A page of a module not in this version, captioned as its button.
class TPaginaAusente : public TForm {
 public:
  TPaginaAusente(TComponent* owner, const std::string& legenda) : TForm(owner, "PaginaAusente", legenda) {
    SetBorderStyle(bsNone);
    SetClientSize(640, 420);
    auto* l = new TLabel(this, "Label1", this);
    l->SetBounds(20, 20, 600, 20);
    l->SetCaption(legenda + ": módulo ainda não disponível nesta versão.");
    Created();
  }
};
}  // namespace

void PDFProvisorio(const std::string& pdf, const std::string& titulo) {
  GravaTexto(pdf, report::PdfDeUmaLinha(titulo, 14));
}

TForm* PaginaDoModulo(TComponent* owner, const std::string& classe, const std::string& legenda) {
  if (auto fabrica = core::FabricaDoModulo(classe))
    if (TForm* f = fabrica(owner)) return f;
  return new TPaginaAusente(owner, legenda);
}

}  // namespace quinvo::invoicing::operations

namespace quinvo::invoicing::operations {
void Foca(ui::TWinControl* c) {
  if (c && c->CanFocus()) c->SetFocus();
}
}  // namespace quinvo::invoicing::operations
