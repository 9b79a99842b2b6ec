/*
 * Turns a purchase order into a previewed report and, on request, a PDF with a prepared e-mail; it
 * also opens the other purchasing reports. MontaImpressao gathers the stored header, the given
 * lines and the supplier and company data, and returns the finished document with its type and PDF
 * path. ImprimirPedido and Reimprimir both preview that result, but only the first can go on to
 * GerarPDF and the mail form. Part of the data comes from fields of the entry form, so these must
 * still hold the order's values when printing starts.
 */
#include "purchases/orders/forms/ped_compras1_form.h"

#include <QString>
#include <cwctype>
#include <memory>

#include "core/company/company_logos.h"
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "fiscal_module/forms/md_comum.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "purchases/orders/order_print.h"
#include "support/forms/enviar_email_form.h"
#include <filesystem>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/forms/lista_prod_fornec_form.h"
#include "purchases/orders/forms/pedido_compra_cons_form.h"
#include "purchases/orders/forms/pedido_compra_dialogs.h"
#include "registries/common/sql_rows.h"
#include "purchases/orders/forms/ped_compras1_internal.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace ped_compras1_internal;

namespace {

// Reads one column from the first row of Customizacao. A missing row, a null and a failed query
// all give empty text, so the caller sees an option that is not set. The column name becomes part
// of the SQL text, so pass only names fixed in the code.
std::string ConfiguracaoTexto(const char* coluna) {
  try {
    auto r = sql::First(Conexao(), std::string("SELECT ") + coluna + " FROM Customizacao");
    if (r && !(*r)[0].IsNull()) return text::Trim(sql::Text((*r)[0]));
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace

// Reads the header from the database and throws if the order is gone, but takes the lines from the
// caller. The reimpressao flag affects the product codes, the logo rules and the issue date.
TPedCompras1Form1::Impresso TPedCompras1Form1::MontaImpressao(int numero, const std::vector<LinhaPedido>& linhas,
                                                              bool reimpressao) const {
  Impresso out;
  ImpressaoPedido p;
  auto h = LerCabecalho(Conexao(), numero);
  if (!h) throw Exception("O pedido " + std::to_string(numero) + " não existe mais!");
  p.cabecalho = *h;
  p.reimpressao = reimpressao;
  // Any type other than 'C' is treated as 'P', so the PDF name and the mail text get one of just
  // two values.
  out.tipo = h->detalhes.Tipo == 'C' ? 'C' : 'P';
  p.linhas = linhas;
  // The supplier codes replace those of the work rows being printed; a
  // reprint prints the stored lines as they are.
  if (!reimpressao && ConfiguracaoTexto("UtilCodProdFornecImpPed") == "Sim") {
    // A failure here leaves the own codes: the print goes on.
    try {
      core::TEsperaScope espera;
      p.linhas = ComCodigosDoFornecedor(Conexao(), linhas);
    } catch (const std::exception&) {
      p.linhas = linhas;
    }
  }
  p.casas_qtde = Casas("QtdeCasasDecQTDE_PDComp");
  p.casas_unit = Casas("QtdeCasasDecVLUNIT_PDComp");
  p.casas_total = Casas("QtdeCasasDecVLTOT_PDComp");
  // The products total is the one the entry form shows in "R$ Produtos".
  p.produtos = EditRProdutos->Text();
  // Without a supplier row the fields of p.fornecedor are left as they were and the print
  // continues.
  if (auto r = sql::First(Conexao(),
                          "SELECT Nome, Tipo, CNPJ, CPF, Endereco, Numero, Complemento, Bairro, Cidade, DDD1, Fone1, "
                          "DDD2, Fone2 FROM CadFornecedores WHERE CodFornecedor = ?",
                          {h->CodFornecedor})) {
    FornecedorImpressao& f = p.fornecedor;
    // These pointers follow the column order of the SELECT: entry 0 takes Nome, entry 9 takes
    // DDD1. A column added to one list must be added at the same place in the other, and the count
    // of 13 raised.
    std::string* campos[] = {&f.Nome,   &f.Tipo,   &f.CNPJ, &f.CPF,  &f.Endereco, &f.Numero, &f.Complemento,
                             &f.Bairro, &f.Cidade, &f.DDD1, &f.Fone1, &f.DDD2,    &f.Fone2};
    for (size_t i = 0; i < 13; ++i) *campos[i] = sql::Text((*r)[i]);
  }
  p.empresa_nome = BlocoNomeEmpresa(TextoEmpresa);
  p.empresa_endereco = BlocoEnderecoEmpresa(TextoEmpresa);
  // TextoEmpresa is one text with fields split by "|"; field 25 holds the logo path, and an empty
  // one skips all logo handling.
  const std::string logo = text::Trim(ExtraiCampo(25, "|", TextoEmpresa));
  if (!logo.empty() && reimpressao) {
    // The reprint loads the configured file only, in the wider box when the
    // company asks for an expanded logo.
    const std::string expandir = text::Trim(ExtraiCampo(51, "|", TextoEmpresa));
    // Any text but "Não" turns the wide box on, while an empty field leaves it off.
    p.logo_expandido = !expandir.empty() && expandir != "Não";
    const std::string proprio = paths::Resolve(logo).string();
    if (std::filesystem::exists(proprio)) p.logo = proprio;
  } else if (!logo.empty()) {
    const std::string proprio = paths::Resolve(logo).string();
    if (std::filesystem::exists(proprio)) {
      p.logo = proprio;
    } else {
      // The company's stored logos written to the images folder.
      try {
        // A failure is ignored because a logo must not stop the order from printing. The existence
        // test below decides, so a file already at the fixed path is used even when this call
        // fails.
        GravarLogosEmpresa(Conexao(), CodEmpresaAtual, logo, ExtraiCampo(26, "|", TextoEmpresa));
      } catch (const std::exception&) {
      }
      const std::string fixo = paths::Resolve(kArquivoLogoOrcPed).string();
      if (std::filesystem::exists(fixo)) p.logo = fixo;
    }
  }
  if (auto e = sql::First(Conexao(),
                          "SELECT Endereco_Cob, Numero_Cob, Complemento_Cob, Bairro_Cob, Cidade_Cob, UF_Cob, Cep_Cob, "
                          "Endereco_Ent, Numero_Ent, Complemento_Ent, Bairro_Ent, Cidade_Ent, UF_Ent, Cep_Ent "
                          "FROM CadEmpresasEndExt WHERE CodEmpresa = ?",
                          {CodEmpresaAtual})) {
    // Builds one address from seven columns starting at i. An empty street gives an empty block,
    // and the complement gets its own line only when it is filled in.
    const auto bloco = [&](size_t i) {
      if (sql::Text((*e)[i]).empty()) return std::string();
      std::string s = sql::Text((*e)[i]) + ", " + sql::Text((*e)[i + 1]) + "\n";
      if (!sql::Text((*e)[i + 2]).empty()) s += sql::Text((*e)[i + 2]) + "\n";
      return s + sql::Text((*e)[i + 3]) + " - " + sql::Text((*e)[i + 4]) + " - " + sql::Text((*e)[i + 5]) + "\nCEP: " +
             sql::Text((*e)[i + 6]);
    };
    p.endereco_cobranca = bloco(0);
    // Delivery columns follow the seven billing ones, so with i = 7 the street is column 7 and the
    // postal code column 13.
    p.endereco_entrega = bloco(7);
  }
  // With nobody logged in, the line shows the computer name alone; otherwise it shows user and
  // computer with a bar between them.
  p.gerado_por = "Pedido de compra gerado por: " +
                 (UsuarioLogado.empty() ? NomeComputador() : UsuarioLogado + " | " + NomeComputador());
  // A reprint keeps the stored issue date, while a first print carries today's.
  p.emissao = reimpressao ? h->Emissao : Date::Today();
  out.doc = RelatorioPedidoCompra(p);
  // Only the path is worked out here; the file appears when GerarPDF runs. The name uses the
  // supplier currently held by the form, not one read from the header.
  out.pdf = (paths::Resolve("C:\\Quinvo\\PDF") / NomeArquivoPDF(out.tipo, NomeFornecedor, numero)).string();
  return out;
}

// Writes under a temporary name in the target folder and then renames, so a failed write never
// leaves half a document under the final name. The rename replaces an earlier PDF of the same
// name.
void TPedCompras1Form1::GerarPDF(const Impresso& im) {
  std::filesystem::create_directories(std::filesystem::path(im.pdf).parent_path());
  const std::string provisorio = im.pdf + ".tmp";
  report::WritePdfFile(im.doc, provisorio);
  std::filesystem::rename(provisorio, im.pdf);
}

// Both menu choices show the preview, and the second also prepares the e-mail. Closing the menu
// without a choice prints nothing.
void TPedCompras1Form1::ImprimirPedido(int numero, const std::vector<LinhaPedido>& linhas) {
  std::unique_ptr<TMenuRelatPedComprasForm1> menu(new TMenuRelatPedComprasForm1(this));
  menu->ShowModal();
  const bool visualizar = menu->RadioButton1->Checked(), enviar = menu->RadioButton2->Checked();
  if (!visualizar && !enviar) return;
  const Impresso im = MontaImpressao(numero, linhas);
  report::PreviewOptions o;
  o.caption = "Relatório de Pedido de Compras";
  o.pdfFile = std::filesystem::path(im.pdf).filename().string();
  report::ShowPreview(im.doc, o);
  if (!enviar) return;
  // The PDF has to exist before the mail form opens, since its full path is filled in there.
  GerarPDF(im);
  Origem = "PC";
  std::unique_ptr<support::TEnviarEmailForm1> mail(new support::TEnviarEmailForm1(this));
  const MensagemPedido m = EmailPedido(im.tipo, numero, NomeFornecedor);
  mail->Edit1->SetText(m.assunto);
  mail->Edit2->SetText(im.pdf);
  // With no contacts on record the recipient is left blank for the user to fill in.
  mail->ComboBox2->SetText(Contatos.empty() ? std::string() : Contatos.front());
  mail->Memo1->Clear();
  for (const std::string& l : m.corpo) mail->Memo1->Lines().Add(l);
  mail->ShowModal();
}

void TPedCompras1Form1::Relatorios() {
  std::unique_ptr<TPedCompraMenuRelatForm1> menu(new TPedCompraMenuRelatForm1(this));
  menu->ShowModal();
  if (menu->RadioButton1->Checked()) {
    Reset();
    // The consultation form reads its supplier from the current row of MD->ZQuery1, which this
    // call leaves open, so the lookup must come first.
    if (!EscolheFornecedor()) return;
    std::unique_ptr<TPedidoCompraConsUltCompraForm1> f(new TPedidoCompraConsUltCompraForm1(this));
    f->ShowModal();
  } else if (menu->RadioButton3->Checked()) {
    ListaResgatadosF6();
  } else if (menu->RadioButton2->Checked()) {
    std::unique_ptr<TPedidoComprasListaProdFornecForm1> f(new TPedidoComprasListaProdFornecForm1(this));
    f->ShowModal();
  }
}

// Asks for a period and a product code, then prints the result through the text-mode engine. A bad
// or missing period, a cancelled prompt or a blank code ends it before any query runs.
void TPedCompras1Form1::ListaResgatadosF6() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  const core::PeriodoLido p = core::LePeriodo(*periodo);
  // The dates as typed are kept for the printed list, while the query uses the parsed ones. They
  // must be read before the period form is released.
  const std::string inicio = periodo->MaskEdit1->EditText(), fim = periodo->MaskEdit2->EditText();
  core::LiberaPeriodoForm1();
  if (!p.erro.empty()) {
    ShowMessage(p.erro);
    return;
  }
  if (!p.informado) return;
  std::string codigo;
  if (!InputQuery("Código do Produto", "Cód. Produto: ", codigo)) return;
  // QString upper-cases whole Unicode characters, so accented letters in the UTF-8 text are
  // converted too.
  codigo = QString::fromStdString(text::Trim(codigo)).toUpper().toStdString();
  if (codigo.empty()) return;
  // The shared text-mode engine of the fiscal data module.
  report::TRDprint& rd = *CriaMD_Comum(nullptr)->RDprint2;
  // The supplier and scratch queries and the supplier table are closed after
  // the list, also when it fails (the open document keeps its own supplier).
  const auto fecha = [] {
    MD->ZQuery1->Close();
    MD->ZQuery2->Close();
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadFornecedores->Close();
  };
  try {
    {
      // The wait window while the list is built, gone before its preview.
      core::TEsperaScope espera;
      const auto blocos = ProdutosResgatadosFornecedor(Conexao(), CodEmpresaAtual, codigo,
                                                       Date{p.inicio.year(), p.inicio.month(), p.inicio.day()},
                                                       Date{p.fim.year(), p.fim.month(), p.fim.day()});
      ImprimirProdutosResgatadosFornecedor(rd, text::Trim(ExtraiCampo(2, "|", TextoEmpresa)), inicio, fim, codigo,
                                           blocos, Casas("QtdeCasasDecQTDE_PDComp"),
                                           Casas("QtdeCasasDecVLUNIT_PDComp"), Casas("QtdeCasasDecVLTOT_PDComp"));
    }
    // Kept inside the try so that a failure while closing the report is also aborted, cleaned up
    // and reported.
    rd.Fechar();
    fecha();
  } catch (const std::exception& e) {
    rd.Abortar();
    fecha();
    // The cause is added to a general message and thrown on only after the report is aborted and
    // the queries are closed.
    throw Exception(std::string("Não foi possível gerar o relatório!\r\n\r\n") + e.what());
  }
}

// Loads the stored lines using the header's own company, number and supplier, and stops at the
// preview: no PDF file or mail is produced.
void TPedCompras1Form1::Reimprimir(const CabecalhoPedido& h) {
  const Impresso im = MontaImpressao(h.NumPedido, LinhasDoPedido(Conexao(), h.CodEmpresa, h.NumPedido, h.CodFornecedor), true);
  report::PreviewOptions o;
  o.caption = "Relatório de Pedido de Compras";
  o.pdfFile = std::filesystem::path(im.pdf).filename().string();
  report::ShowPreview(im.doc, o);
}

}  // namespace quinvo::purchases
