/*
 * Collects the sale in hand from the shared queries, the SQLite work tables and the open dialogs
 * into plain structs, passes them to the layout functions and shows the resulting document in a
 * preview, with PDF files where wanted. ImprimirPedido is the main path: EntradaDoPrograma reads,
 * PreenchePedido fills the printed fields, MontaPedido builds the document. Receipts take the same
 * route with their own structs, while the voucher coupon goes straight to the printer. Much input
 * is global state (MD, MD_Tb_Vend, VendaAtual, dialog pointers), so the client query in particular
 * must already stand on the right row. RegistraImpressoesVenda hangs the routines on the sale
 * slots.
 */
#include "sales/prints/sale_prints.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/company/company_logos.h"
#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/printer_resolution.h"
#include "platform/report/sinks.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/forms/document_options_forms.h"
#include "sales/posting/invoice_mail.h"
#include "sales/prints/receipt_coupon.h"
#include "sales/prints/sale_files.h"
#include "sales/prints/service_orders.h"
#include "sales/prints/forms/edition_forms.h"
#include "sales/prints/forms/label_forms.h"

namespace quinvo::sales::prints {

namespace {

namespace sql = vendas::sql;

// 8 * 1,048,576 = 8,388,608 bytes. CarregaImagem refuses only files above this, so one of exactly
// this size still loads.
constexpr std::uintmax_t kLimiteImagem = 8u << 20;

// A null, closed or empty query, an unknown column and a NULL value all give an empty string, so
// callers need no checks of their own but cannot tell these cases apart. Only blanks on the right
// are cut.
std::string Texto(const db::Dataset* q, std::string_view campo) {
  if (!q || !q->Active() || q->IsEmpty()) return {};
  const db::Field* f = q->FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}
// Same guards as Texto, with 0 as the fallback: a stored 0 and a missing column look alike to the
// caller.
double Real(const db::Dataset* q, std::string_view campo) {
  if (!q || !q->Active() || q->IsEmpty()) return 0;
  const db::Field* f = q->FindField(campo);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
std::string Valor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

// The table name is joined into the SQL because a name cannot be a bound parameter; the callers
// here pass literals. Keep the read free of filters and sorting: ImprimirCupomVale reads the
// voucher table a second time and pairs the rows with these items by position.
std::vector<ItemPedido> LeItensTrabalho(const std::string& tabela) {
  std::vector<ItemPedido> out;
  if (!MD_SQLite) return out;
  db::Query q;
  q.SetConnection(MD_SQLite->FDConnection1);
  q.SQL.Add("SELECT * FROM " + tabela);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    ItemPedido i;
    i.CodGrupo = Texto(&q, "CodGrupo");
    i.CodProduto = Texto(&q, "CodProduto");
    i.Descricao = Texto(&q, "Descricao");
    i.Unidade = Texto(&q, "Unidade");
    i.PrazoEntrega = Texto(&q, "PrazoEntrega");
    i.CodSitTrib = Texto(&q, "CodSitTrib");
    i.NCM = Texto(&q, "NCM");
    i.CFOP = Texto(&q, "CFOP");
    i.infAdProd = Texto(&q, "infAdProd");
    i.Quantidade = Real(&q, "Quantidade");
    i.ValorUnitItem = Real(&q, "ValorUnitItem");
    i.ValorTotalItem = Real(&q, "ValorTotalItem");
    i.AliquotaIPIVenda = Real(&q, "AliquotaIPIVenda");
    i.AliquotaICMSVenda = Real(&q, "AliquotaICMSVenda");
    i.ValorIPIVenda = Real(&q, "ValorIPIVenda");
    i.ValorICMSVenda = Real(&q, "ValorICMSVenda");
    out.push_back(std::move(i));
  }
  return out;
}

// Copies the dialog's boxes as typed, without parsing numbers. When the dialog does not exist,
// `existe` is not set, and EntradaDoPrograma takes that as the sign to read the stored rows
// instead.
DetalhesImpressao DetalhesDoDialogo() {
  DetalhesImpressao d;
  auto* f = sales::entry::VendasDetalhesOSPedValeForm1;
  if (!f) return d;
  d.existe = true;
  d.PrazoEntrega = f->Edit1->Text();
  d.FatMinimo = f->Edit2->Text();
  d.FormaPagto = f->ComboBox3->Text();
  d.Impostos = f->Edit4->Text();
  d.ValorFrete = f->Edit5->Text();
  d.Validade = f->Edit6->Text();
  d.NumeroNF = f->Edit22->Text();
  d.Transportadora = f->ComboBox1->Text();
  d.FretePorConta = f->ComboBox2->Text();
  d.DespesasAcessorias = f->Edit17->Text();
  d.Contato = f->Edit9->Text();
  d.AliquotaISS = f->Edit10->Text();
  d.TotalISS = f->Edit11->Text();
  d.AliquotaINSS = f->Edit12->Text();
  d.TotalINSS = f->Edit13->Text();
  d.PesoBruto = f->Edit14->Text();
  d.PesoLiquido = f->Edit15->Text();
  d.Observacoes = f->Memo1->Lines().Text();
  d.NumPedidoCli = f->Memo2->Lines().Text();
  // Line ends at the tail of a memo would print as blank lines, so they are cut while those inside
  // stay: "A\r\nB\r\n" becomes "A\r\nB".
  while (!d.Observacoes.empty() && (d.Observacoes.back() == '\n' || d.Observacoes.back() == '\r'))
    d.Observacoes.pop_back();
  while (!d.NumPedidoCli.empty() && (d.NumPedidoCli.back() == '\n' || d.NumPedidoCli.back() == '\r'))
    d.NumPedidoCli.pop_back();
  // The ST boxes of this dialog: base, value and total.
  d.BaseICMSST = f->Edit19->Text();
  d.ValorICMSST = f->Edit20->Text();
  d.TotalST = f->Edit21->Text();
  d.Vendedor = f->Edit8->Text();
  return d;
}

}  // namespace

// Reads whichever row ZQyCadClientes stands on and does no search, so the caller must have placed
// that query on the sale's client. Without the data module or a row, the fields come back empty.
ClienteImpressao ClienteDoPrograma() {
  ClienteImpressao c;
  const db::Dataset* q = MD ? MD->ZQyCadClientes : nullptr;
  c.CodCliente = Texto(q, "CodCliente");
  c.Nome = Texto(q, "Nome");
  c.CPF_CNPJ = Texto(q, "CPF_CNPJ");
  c.InscEstadual = Texto(q, "InscEstadual");
  c.Endereco_NF = Texto(q, "Endereco_NF");
  c.Numero_NF = Texto(q, "Numero_NF");
  c.Complemento_NF = Texto(q, "Complemento_NF");
  c.Bairro_NF = Texto(q, "Bairro_NF");
  c.Cidade_NF = Texto(q, "Cidade_NF");
  c.UF_NF = Texto(q, "UF_NF");
  c.Cep_NF = Texto(q, "Cep_NF");
  c.DDD1_NF = Texto(q, "DDD1_NF");
  c.Fone1_NF = Texto(q, "Fone1_NF");
  c.DDD2_NF = Texto(q, "DDD2_NF");
  c.Fone2_NF = Texto(q, "Fone2_NF");
  c.Fax_NF = Texto(q, "Fax_NF");
  return c;
}

// Returns null for an empty name, a missing file, one over the size limit or one that QImage
// cannot read; none of these throws here, so a print can go on without its picture. The size is
// checked before loading, which keeps a huge file from being decoded.
std::shared_ptr<const QImage> CarregaImagem(const std::string& arquivo) {
  if (arquivo.empty()) return nullptr;
  const std::filesystem::path p = paths::Resolve(arquivo);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return nullptr;
  const std::uintmax_t tam = std::filesystem::file_size(p, ec);
  if (ec || tam > kLimiteImagem) return nullptr;
  auto img = std::make_shared<QImage>();
  if (!img->load(QString::fromStdString(p.string())) || img->isNull()) return nullptr;
  return img;
}

// The file named in field 26 of the company text wins when it exists. Otherwise the stored logos
// are written to disk first and the picture is then loaded from kArquivoLogoOrcPed, not from the
// name in field 26. An empty field 26 means no logo and skips the database.
std::shared_ptr<const QImage> LogoOrcPed(const std::string& texto_empresa, int cod_empresa) {
  const std::string arquivo = ExtraiCampo(26, "|", texto_empresa);
  if (arquivo.empty()) return nullptr;
  std::error_code ec;
  if (std::filesystem::exists(paths::Resolve(arquivo), ec)) return CarregaImagem(arquivo);
  // An error writing the stored logos ends the print that asked for them.
  if (MD) GravarLogosEmpresa(*MD->ZConnection1, cod_empresa, ExtraiCampo(25, "|", texto_empresa), arquivo);
  return CarregaImagem(kArquivoLogoOrcPed);
}

// The SQL must contain :Par0. Closing and clearing first lets the same query object be used again
// for another statement, since Add only appends lines. The query is left open on its result for
// the caller to read.
void AbreConsulta(db::Query& q, db::Connection& c, std::initializer_list<std::string_view> linhas, int par0) {
  q.Close();
  q.SetConnection(&c);
  q.SQL.Clear();
  for (std::string_view l : linhas) q.SQL.Add(std::string(l));
  q.ParamByName("Par0")->SetAsInteger(par0);
  q.Open();
}

void MostraImpressao(const report::Document& doc, const std::string& titulo, const std::string& pdf) {
  report::PreviewOptions o;
  o.caption = titulo;
  o.pdfFile = pdf;
  report::ShowPreview(doc, o);
}

namespace {

// The row of the sale in `tabela`: "SELECT *" "FROM <tabela>" "WHERE"
// "NumeroVenda = :Par0"; the query comes back open (empty without a row).
std::unique_ptr<db::Query> LinhaDaVenda(db::Connection& c, const std::string& tabela, int numero_venda) {
  auto q = std::make_unique<db::Query>();
  AbreConsulta(*q, c, {"SELECT *", "FROM " + tabela, "WHERE", "NumeroVenda = :Par0"}, numero_venda);
  return q;
}

// NumeroPedOS of the sale as stored ("SELECT NumeroVenda,NumeroPedOS"), as
// text; empty when it has none.
std::string NumeroPedOSGravado(int numero_venda) {
  if (!MD) return {};
  db::Query q;
  AbreConsulta(q, *MD->ZConnection1, {"SELECT NumeroVenda,NumeroPedOS", "FROM Vendas", "WHERE", "NumeroVenda = :Par0"},
               numero_venda);
  // Must come before Close: on a closed query Texto returns an empty string.
  const std::string n = Texto(&q, "NumeroPedOS");
  q.Close();
  return n;
}

// The sales query when it stands on the sale just stored; otherwise (another
// sale's row left by an earlier print or mail) that sale read again.
const db::Dataset* CabecalhoDaVenda(db::Connection* c, int numero_venda, std::unique_ptr<db::Query>& proprio) {
  const db::Dataset* v = MD_Tb_Vend ? MD_Tb_Vend->ZQyVendas : nullptr;
  if (v && v->Active() && !v->IsEmpty()) {
    const db::Field* f = v->FindField("NumeroVenda");
    if (f && !f->IsNull() && f->AsInteger() == numero_venda) return v;
  }
  // Without a connection nothing can be read again, so the query is returned as it stands,
  // possibly null; Texto and Real accept that.
  if (!c) return v;
  proprio = LinhaDaVenda(*c, "Vendas", numero_venda);
  return proprio.get();
}

}  // namespace

// Header values come from the Vendas row, totals from VendaAtual in memory, items from the SQLite
// work tables. The delivery, payment and transport details have two sources: the dialog when it
// exists, otherwise VendasComp, VendasObs and VendasTransp.
EntradaPedido EntradaDoPrograma() {
  EntradaPedido e;
  e.TextoEmpresa = TextoEmpresa;
  e.TextoCustomizacao = vendas::TextoCustomizacao;
  e.UsuarioLogado = UsuarioLogado;
  // The slot may be unset; the three document flags then keep their defaults.
  if (vendas::Slots().LerPaginaItens) {
    const vendas::PaginaItensVenda p = vendas::Slots().LerPaginaItens();
    e.orcamento = p.GerarOrcamento;
    e.pedido = p.GerarPedido;
    e.vale = p.GerarVale;
  }
  e.NumeroVendaAtual = NumeroVendaAtual;
  db::Connection* c = MD ? MD->ZConnection1 : nullptr;
  // Owns the row when CabecalhoDaVenda has to read it again. `v` may point into it, so it must
  // live as long as `v` is used.
  std::unique_ptr<db::Query> cabecalho;
  const db::Dataset* v = CabecalhoDaVenda(c, e.NumeroVendaAtual, cabecalho);
  e.DataEmissao = Texto(v, "DataEmissao");
  e.NumeroNFe = Texto(v, "NumeroNFe");
  e.gravada.TotalDesc = Real(v, "TotalDesc");
  e.gravada.ValorFrete = Real(v, "ValorFrete");
  e.gravada.ValorODA = Real(v, "ValorODA");
  e.cliente = ClienteDoPrograma();
  e.itens = LeItensTrabalho("VendasItensTMP");
  e.itens_vale = LeItensTrabalho("VendasItensVLCupom");
  // Pending window messages are handled inside this call, so other event handlers may run in the
  // middle of the work.
  e.por_linha_do_vale = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  const vendas::VendaEmCurso& a = vendas::VendaAtual;
  e.TotalDescontoVenda = a.Totais.TotalDescontoItensVenda;
  e.TotalIPIVenda = a.Totais.TotalIPIVenda;
  e.TotalICMSVenda = a.Totais.TotalICMSVenda;
  e.TotalGeralVenda = a.TotalGeralVenda;
  e.detalhes = DetalhesDoDialogo();
  e.logo = LogoOrcPed(TextoEmpresa, CodEmpresaAtual);
  // What follows needs the database. Without it the input is returned with what memory, the work
  // tables and the dialog gave.
  if (!c) return e;
  // Text that is not a whole number, as for a sale without a NumeroPedOS, leaves the field at its
  // default.
  if (const std::optional<int64_t> n = convert::TryParseInteger(NumeroPedOSGravado(e.NumeroVendaAtual)))
    e.NumeroPedOS = static_cast<int>(*n);
  // A number 0 stored for a sale without an NF-e is no NF-e number.
  if (e.NumeroNFe == "0") e.NumeroNFe.clear();
  // Stored details are read only when there is no dialog, so values typed but not yet saved take
  // precedence. tem_comp and tem_transp let a missing row be told from a row with empty fields.
  if (!e.detalhes.existe) {
    VendaGravada& g = e.gravada;
    if (const auto q = LinhaDaVenda(*c, "VendasComp", e.NumeroVendaAtual); !q->IsEmpty()) {
      g.tem_comp = true;
      g.PrazoEntrega = Texto(q.get(), "PrazoEntrega");
      g.FatMinimo = Texto(q.get(), "FatMinimo");
      g.FormaPagto = Texto(q.get(), "FormaPagto");
      g.Impostos = Texto(q.get(), "Impostos");
      g.Validade = Texto(q.get(), "Validade");
      g.NumeroNF = Texto(q.get(), "NumeroNF");
      g.Contato = Texto(q.get(), "Contato");
      g.NumPedidoCli = Texto(q.get(), "NumPedidoCli");
    }
    // The query is a temporary destroyed at the end of this statement; Texto has copied the text
    // by then.
    g.Observacao = Texto(LinhaDaVenda(*c, "VendasObs", e.NumeroVendaAtual).get(), "Observacao");
    if (const auto q = LinhaDaVenda(*c, "VendasTransp", e.NumeroVendaAtual); !q->IsEmpty()) {
      g.tem_transp = true;
      g.Transporte = Texto(q.get(), "Transporte");
      g.PesoBruto = Texto(q.get(), "PesoBruto");
      g.PesoLiquido = Texto(q.get(), "PesoLiquido");
      g.FreteConta = Texto(q.get(), "FreteConta");
      // Transporte holds either one of the fixed choices or a carrier's code. "12" is parsed to 12
      // and looked up as CodTransportadora; text that is neither fixed nor a number gets no
      // lookup.
      if (!g.Transporte.empty() && !TransporteFixo(g.Transporte))
        if (const std::optional<int64_t> cod = convert::TryParseInteger(g.Transporte))
          if (const auto t =
                  sql::Primeira(*c, "SELECT Nome FROM CadTransportadora WHERE CodTransportadora = ?", {*cod}))
            e.transportadora_por_codigo = Valor((*t)[0]);
    }
  } else if (!e.detalhes.Transportadora.empty() && !TransporteFixo(e.detalhes.Transportadora)) {
    // The dialog holds the carrier's name, not its code, hence the search by Nome. Fantasia "ABC",
    // DDD1 "11" and Fone1 "1234" give "ABC - (11) 1234".
    if (const auto t = sql::Primeira(*c, "SELECT Fantasia, DDD1, Fone1 FROM CadTransportadora WHERE Nome = ?",
                                     {e.detalhes.Transportadora}))
      e.transportadora_por_nome = Valor((*t)[0]) + " - (" + Valor((*t)[1]) + ") " + Valor((*t)[2]);
  }
  return e;
}

// False when the menu form does not exist, so a print started without it writes no PDF of its own.
bool PDFPedidoEscolhido() {
  return vendas::MenuVendasORVLPDForm1 && vendas::MenuVendasORVLPDForm1->RadioButton3->Checked();
}

namespace {

// The number part of a document's PDF.
std::string NumeroPDFPedido(const EntradaPedido& e, const PedidoImpresso& p, bool nova) {
  // Field 23 set to "2" names the files by sale number. Otherwise the new layouts read NumeroPedOS
  // from the database and the older ones use the number already printed. For sale 1520 with
  // NumeroPedOS 87, a new layout gives "1520" with the option and "87" without it.
  if (ExtraiCampo(23, "|", e.TextoCustomizacao) == "2") return std::to_string(e.NumeroVendaAtual);
  return nova ? NumeroPedOSGravado(e.NumeroVendaAtual) : p.numero;
}

}  // namespace

void GerarPDFPedido(const report::Document& doc, const EntradaPedido& e, const PedidoImpresso& p) {
  // ArquivosPDFPedido may give several paths; the same document is written to each.
  for (const std::string& f : ArquivosPDFPedido(e, NumeroPDFPedido(e, p, false))) GravaPDF(doc, f, false);
}

void GerarPDFPedidoNovo(const report::Document& doc, const EntradaPedido& e) {
  // The empty PedidoImpresso is enough because its number is not read when `nova` is true.
  for (const std::string& f : ArquivosPDFPedido(e, NumeroPDFPedido(e, {}, true))) GravaPDF(doc, f, false);
}

// The client's name and the document number are taken from the program state at the moment of the
// call, so both must still belong to the receipt's sale.
void GerarPDFRecibo(const report::Document& doc) {
  GravaPDF(doc, vendas::PDFRecibo(ClienteDoPrograma().Nome, vendas::VendaAtual.NumeroDocumentoVenda), false);
}

void GerarPDFCertificado(const report::Document& doc, int numero_lanc) {
  if (!MD || !MD_Tb_Vend) return;
  // The sale of the item on which the items query stands.
  const db::Query& item = *MD_Tb_Vend->ZQyVendasItens;
  const db::Field* nv = item.Active() && !item.IsEmpty() ? item.FindField("NumeroVenda") : nullptr;
  db::Query q;
  // Without an item row the parameter is 0. If no sale is found, the three numbers below are 0 and
  // no file is written.
  AbreConsulta(q, *MD->ZConnection1,
               {"SELECT NumeroVenda,NumeroPedOS,NumeroNFe", "FROM Vendas", "WHERE", "NumeroVenda = :Par0"},
               nv && !nv->IsNull() ? static_cast<int>(nv->AsInteger()) : 0);
  const std::filesystem::path pasta = paths::Resolve("C:\\Quinvo\\PDF\\Certificado");
  // create_directory makes only the last level; the PDF folder above must exist, or the exception
  // goes to the caller.
  if (!std::filesystem::is_directory(pasta)) std::filesystem::create_directory(pasta);
  auto inteiro = [&q](const char* campo) {
    const db::Field* f = q.IsEmpty() ? nullptr : q.FindField(campo);
    return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
  };
  const int nfe = inteiro("NumeroNFe"), pedos = inteiro("NumeroPedOS"), venda = inteiro("NumeroVenda");
  // The first number of at least 1 wins, in the order NF-e, NumeroPedOS, sale. NF-e 0, NumeroPedOS
  // 87 and sale 1520 give 87.
  const int documento = nfe >= 1 ? nfe : pedos >= 1 ? pedos : venda;
  if (documento > 0) GravaPDF(doc, ArquivoPDFCertificado(ClienteDoPrograma().Nome, numero_lanc, documento), false);
  q.Close();
  q.SQL.Clear();
}

// A std::exception from any step, a failed logo write included, ends in the message below, so the
// caller gets no sign that the print failed.
void ImprimirPedido(RotinaPedido r, bool pdf) {
  try {
    const EntradaPedido e = EntradaDoPrograma();
    const PedidoImpresso p = PreenchePedido(e, r);
    const report::Document doc = MontaPedido(p);
    // The preview gets only the first path; the full set is worked out again when the PDFs are
    // written.
    const std::vector<std::string> arquivos = ArquivosPDFPedido(e, NumeroPDFPedido(e, p, RotinaNova(r)));
    MostraImpressao(doc, p.titulo_relatorio, arquivos.empty() ? std::string() : arquivos.front());
    // The two simplified routines write no PDF here even when `pdf` is true.
    if (pdf && r != RotinaPedido::Simplificado && r != RotinaPedido::SimplificadoNovo) {
      if (RotinaNova(r)) GerarPDFPedidoNovo(doc, e);
      else GerarPDFPedido(doc, e, p);
    }
  } catch (const std::exception& ex) {
    std::cerr << "Erro ao gerar a Impressão: " << ex.what() << '\n';
    ui::ShowMessage("Erro ao gerar a Impressão!");
  }
}

// With the receipt form open, description and value come from its boxes; otherwise from the stored
// service rows and TotalGeral. Errors are not caught here, which ImprimirReciboDaVenda relies on
// to restore the number before passing them on.
void ImprimirRecibo() {
  ReciboImpresso r;
  const db::Dataset* v = MD_Tb_Vend ? MD_Tb_Vend->ZQyVendas : nullptr;
  r.numero = Texto(v, "NumeroNF");
  r.data_hora = Texto(v, "DataEmissao") + " " + Texto(v, "HoraSaida");
  r.emitente = EmitenteRecibo(TextoEmpresa);
  const ClienteImpressao c = ClienteDoPrograma();
  r.tomador = TomadorRecibo(c);
  r.logo = LogoOrcPed(TextoEmpresa, CodEmpresaAtual);
  if (auto* f = sales::entry::VendasLancRecibosForm1) {
    for (int i = 0; i < f->Memo1->Lines().Count(); ++i) r.descricao.push_back(f->Memo1->Lines()[i]);
    // The value typed must be a number: an empty box is none either.
    r.total = report::FormatMask("0.00", convert::ParseFloat(f->Edit1->Text(), "Valor Total do Recibo"));
  } else {
    const db::Dataset* s = MD_Tb_Vend ? MD_Tb_Vend->ZQyVendasItensServRec : nullptr;
    if (s && s->Active() && !s->IsEmpty())
      for (std::string l : text::Split(Texto(s, "Descricao"), '\n')) {
        // Splitting at '\n' leaves the '\r' of a "\r\n" line end on each piece: "A\r\nB" splits
        // into "A\r" and "B".
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.descricao.push_back(l);
      }
    r.total = report::FormatMask("0.00", Real(v, "TotalGeral"));
  }
  const report::Document doc = MontaRecibo(r);
  MostraImpressao(doc, "Relatório Recibo");
  GerarPDFRecibo(doc);
}

// Moves the program's shared sales, client and service queries to this sale, because
// ImprimirRecibo reads them; they stay there afterwards. The service rows loaded here count only
// when the receipt form does not exist.
void ImprimirReciboDaVenda(db::Connection& c, int numero_venda) {
  if (!MD || !MD_Tb_Vend) throw std::runtime_error("Módulos de dados não criados.");
  db::Query& v = *MD_Tb_Vend->ZQyVendas;
  AbreConsulta(v, c, {"SELECT *", "FROM Vendas", "WHERE", "NumeroVenda = :Par0"}, numero_venda);
  if (v.IsEmpty()) throw std::runtime_error("Venda " + std::to_string(numero_venda) + " não encontrada para o recibo.");
  // Needs the sales query open on its row, since the client's code is taken from it.
  AbreConsulta(*MD->ZQyCadClientes, c, {"SELECT *", "FROM CadClientes", "WHERE", "CodCliente = :Par0"},
               static_cast<int>(Real(&v, "NumeroCli")));
  AbreConsulta(*MD_Tb_Vend->ZQyVendasItensServRec, c,
               {"SELECT *", "FROM VendasItensServRec", "WHERE", "NumeroVenda = :Par0"}, numero_venda);
  // The receipt's number names its PDF.
  const std::string anterior = vendas::VendaAtual.NumeroDocumentoVenda;
  // GerarPDFRecibo reads this global, so it is changed for the length of the print and put back on
  // success and on error alike; otherwise the sale in progress would keep the receipt's number.
  vendas::VendaAtual.NumeroDocumentoVenda = Texto(&v, "NumeroNF");
  try {
    ImprimirRecibo();
  } catch (...) {
    vendas::VendaAtual.NumeroDocumentoVenda = anterior;
    throw;
  }
  vendas::VendaAtual.NumeroDocumentoVenda = anterior;
}

report::Document PaginaFiguraCupom(const std::shared_ptr<const QImage>& figura, int linha, double dpi) {
  // Printer coordinates are the device's dots.
  const double mm = dpi > 0 ? 25.4 / dpi : 0;
  const double topo = linha * mm, base = 3 * mm;
  report::Document d;
  report::Page pg;
  pg.width = 80;
  pg.height = std::max(topo, base) + 1;
  report::ImageOp op;
  // The line counter can be below 3, which would turn the rectangle upside down; min and abs keep
  // the top edge and the height valid either way.
  op.rect = {1 * mm, std::min(topo, base), 14 * mm, std::abs(topo - base)};
  op.image = figura;
  op.keepAspect = false;
  op.center = false;
  pg.ops.push_back(op);
  d.pages.push_back(pg);
  return d;
}

namespace {

void ImprimirCupomVale() {
  // Taken before the try so that the handler can abort the job through it.
  report::TRDprint* rd = &RDprintEtiquetas();
  try {
    CupomEntrada e;
    e.TextoEmpresa = TextoEmpresa;
    e.TextoCustomizacao = vendas::TextoCustomizacao;
    const db::Dataset* v = MD_Tb_Vend ? MD_Tb_Vend->ZQyVendas : nullptr;
    e.NumeroVenda = static_cast<int>(Real(v, "NumeroVenda"));
    e.NumeroPedOS = static_cast<int>(Real(v, "NumeroPedOS"));
    e.DataEmissao = Texto(v, "DataEmissao");
    const ClienteImpressao c = ClienteDoPrograma();
    e.CodCliente = c.CodCliente;
    e.Nome = c.Nome;
    e.CPF_CNPJ = c.CPF_CNPJ;
    e.DDD1_NF = c.DDD1_NF;
    e.Fone1_NF = c.Fone1_NF;
    // LeItensTrabalho does not read the discount, so it starts at 0 and is filled in below.
    for (const ItemPedido& i : LeItensTrabalho("VendasItensVLCupom"))
      e.itens.push_back({i.Descricao, i.Quantidade, i.ValorUnitItem, 0, i.ValorTotalItem});
    if (MD_SQLite) {
      // The discount of each voucher row, read in table order as the items.
      size_t k = 0;
      // Pairs discounts and items by position. The bound on k ignores surplus rows, and an item
      // without a row, or with a NULL discount, keeps 0.
      for (const sql::Linha& l : sql::Consulta(*MD_SQLite->FDConnection1, "SELECT AliquotaDescVenda FROM VendasItensVLCupom"))
        if (k < e.itens.size()) e.itens[k++].AliquotaDescVenda = l[0].IsNull() ? 0 : l[0].ToDouble();
    }
    if (const auto* f = sales::entry::VendasDetalhesOSPedValeForm1) e.TotalST = f->Edit21->Text();
    e.impressora = NomeImpressoraCupom;
    const int linha = CupomVale(*rd, e, OrigemChamada, [] {
      if (ui::Application) ui::Application->ProcessMessages();
    });
    // The picture under the coupon, a job of its own: stretched into the
    // rectangle from (1, the line counter) to (15, 3) in the printer's dots.
    if (std::shared_ptr<const QImage> img = CarregaImagem("C:\\Quinvo\\Imagens\\Cute.bmp")) {
      // The resolution must come from the same printer that gets the job, because the page is
      // converted from that device's dots to millimetres. A picture that cannot be loaded is
      // skipped and the coupon stands alone.
      report::PrintOptions o;
      o.printer = NomeImpressoraCupom;
      report::PrintDocument(PaginaFiguraCupom(img, linha, report::PrinterResolution(o)), o);
    }
  } catch (const std::exception& ex) {
    // An error in the picture's job ends here too, after CupomVale has already returned.
    rd->Abortar();
    std::cerr << "Falha ao imprimir o cupom: " << ex.what() << '\n';
    ui::ShowMessage("Falha ao imprimir o cupom!");
  }
}

}  // namespace

// Fills the slots through which other modules start these prints without calling them directly.
// The PDF choice is read when a print starts, not at registration, so it follows the menu's
// current state.
void RegistraImpressoesVenda() {
  vendas::SlotsVenda& s = vendas::Slots();
  s.MostrarPreviaImpressaoNova = [](const vendas::PreviaImpressaoNova& v) {
    report::PreviewOptions o;
    o.caption = v.paisagem ? "Leiaute Novo - Paisagem" : "Leiaute Novo - Retrato";
    report::ShowPreview(MontaPedido(PreviaPedidoNovo(v)), o);
  };
  s.ImprimirRecibo = [] { ImprimirRecibo(); };
  s.ImprimirDocumentoVenda = [] { ImprimirPedido(RotinaPedido::Retrato, PDFPedidoEscolhido()); };
  s.ImprimirRotinaVenda = [](const std::string& rotina, int opcao) {
    // Set by RotinaPorNome and read only when that returns true. Names it does not know are
    // compared with the list below, and one that matches nothing prints nothing.
    RotinaPedido r;
    if (RotinaPorNome(rotina, r)) ImprimirPedido(r, PDFPedidoEscolhido());
    else if (rotina == "ImprimirCupomVale") ImprimirCupomVale();
    else if (rotina == "ImprimirOrdemServico") ImprimirOrdemServico();
    else if (rotina == "ImprimirFichaOSJX") ImprimirFichaOSJX();
    else if (rotina == "ImprimirCertConformidadeJX") ImprimirCertConformidadeJX();
    // The option carries the sale whose certificates are printed.
    else if (rotina == "ImprimirCertificadoAnalise") ImprimirCertificadosDaVenda(opcao);
  };
  // The item is found by its line of the sale.
  s.ImprimirCertificadoAnalise = [](int modo, int numero_venda, int numero_lanc, const std::string&,
                                    const std::string&) { ImprimirCertificadosDaVenda(numero_venda, modo, numero_lanc); };
}

namespace {
// The initialiser runs the registration during static initialisation, so vendas::Slots() has to be
// usable that early; the comma expression only supplies a value for the constant.
const bool kRegistrado = (RegistraImpressoesVenda(), true);
}  // namespace

}  // namespace quinvo::sales::prints
