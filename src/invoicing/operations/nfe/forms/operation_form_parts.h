#pragma once
// What the NF-e operation forms share: the company settings field, the
// certificate choice of the fiscal operations, the answer tabs ("Respostas"
// and "XML Resposta" through the scratch file) and the menu that hosts one
// page form at a time.
#include <functional>
#include <string>
#include <vector>

#include "dfe/ssl/ssl_types.h"
#include "platform/ui/vcl.h"

namespace quinvo::dfe {
class TFiscDFe;
}

namespace quinvo::invoicing::operations {

// Field n of the company settings string.
std::string CampoEmpresa(int n);

// Field 87 filled and not "2": password (field 88) and serial (field 89) on
// the component; otherwise the user picks the certificate.
void ConfiguraCertificado(dfe::TFiscDFe& comp);
// The SSL type of field 86 by its leading digit (2 when it is not one), in
// the order the company form lists them.
dfe::TSSLType TipoSSL(const std::string& campo);

// A labelled edit box at (x, y).
ui::TEdit* CaixaRotulada(ui::TForm* form, ui::TWinControl* pai, const std::string& nome, const std::string& rotulo,
                         int x, int y, int largura);

// The tabs "Respostas" (MemoResp) and "XML Resposta" (WBResposta, active).
struct AbasResposta {
  ui::TPageControl* PageControl1 = nullptr;
  ui::TMemo* MemoResp = nullptr;
  ui::TMemo* WBResposta = nullptr;
};
AbasResposta CriaAbasResposta(ui::TForm* form, ui::TWinControl* pai, int x, int y, int largura, int altura);
// Writes the memo to the scratch file and shows that file in the view; a file
// that cannot be written raises (the memo keeps the answer).
void MostrarXMLResposta(ui::TMemo* memo, ui::TMemo* vista, const std::string& arquivo = "C:\\Quinvo\\TMP\\XMLTemp.xml");

// Lines joined by CR LF, blank ones kept.
std::string JuntaLinhas(const std::vector<std::string>& linhas);

// The mail offered to the client: the sale made the current row of the
// sales query, the origin tag and the transport text set, the attachments
// that exist listed and the missing ones named in the body.
void MostraEmailCliente(int numero_venda, const std::string& origem, const std::string& assunto,
                        std::vector<std::string> corpo, const std::vector<std::string>& anexos,
                        const std::string* transporte);

// The host of the menu forms: creates the page of a class, sizes the menu to
// it (title + page + 10, panel + page + 10) and centres it in the panel.
class HospedePaginas {
 public:
  HospedePaginas(ui::TForm* menu, ui::TPanel* painel_menu, ui::TPanel* painel, int altura_titulo)
      : menu_(menu), painel_menu_(painel_menu), painel_(painel), titulo_(altura_titulo) {}
  ~HospedePaginas() { Fecha(); }
  // Frees the page shown; then creates `fabrica`'s page and shows it. The
  // menu is made at least `altura_minima` high before the page is centred.
  ui::TForm* Mostra(const std::function<ui::TForm*(TComponent*)>& fabrica, int altura_minima = 0);
  void Fecha();
  ui::TForm* Pagina() const { return pagina_; }

 private:
  ui::TForm* menu_;
  ui::TPanel* painel_menu_;
  ui::TPanel* painel_;
  int titulo_;
  ui::TForm* pagina_ = nullptr;
};
// Marks the active button (raised, bold) and the others flat.
void MarcaBotao(const std::vector<ui::TSpeedButton*>& botoes, ui::TSpeedButton* ativo);
// A one-page PDF naming the document, written for the prints of modules not
// in this version (DANFSe, receipt) under the name the real print uses.
void PDFProvisorio(const std::string& pdf, const std::string& titulo);
// The page of a class registered by another module, or a placeholder
// captioned `legenda` when this version has none.
ui::TForm* PaginaDoModulo(TComponent* owner, const std::string& classe, const std::string& legenda);

}  // namespace quinvo::invoicing::operations

namespace quinvo::invoicing::operations {
// Moves the focus to the control when it can take it (a page not shown yet
// cannot).
void Foca(ui::TWinControl* c);
}  // namespace quinvo::invoicing::operations
