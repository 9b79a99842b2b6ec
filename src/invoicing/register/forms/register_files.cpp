// The register's work on the files of the listed NF-e: the DANFE PDF
// rebuilt under its number, and the period package for the accountant.
#include "nfe/component/fisc_nfe.h"
#include "nfse/component/fisc_nfsex.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"
#include "nfe/services/web_services.h"
// (the NF-e headers go before any Qt header)
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "core/data/md.h"
#include "dfe/xml/fisc_xml_document.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "core/company/company_settings.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/register/accountant_package.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/data/export_rows.h"
#include "invoicing/register/data/register_listing.h"
#include "invoicing/register/events/stored_files.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "support/forms/enviar_email_form.h"
#include "core/settings/installation_settings.h"
#include "invoicing/register/events/cancel_event.h"
#include "sales/common/sale_slots.h"
#include "platform/base/convert.h"
#include "platform/os/atomic_file.h"
#include "sales/prints/sale_prints.h"
#include "sales/prints/forms/edition_forms.h"
#include "sales/posting/invoice_mail.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/common/customization.h"
#include "fiscal_module/danfse_files.h"
#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>
#include <cctype>
#include <optional>
#include <regex>
#include <tuple>

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

// Copies `origem` over `destino` and removes `origem`.
bool Move(const fs::path& origem, const fs::path& destino) {
  // The error_code overloads turn a file error into a return value where the plain ones would
  // throw. Copying and then removing also works between two volumes, where a rename can fail. A
  // failed copy leaves `origem` in place; when both paths name the same file, copy_file reports an
  // error too, so nothing is removed. The result speaks for the copy alone.
  std::error_code ec;
  fs::copy_file(origem, destino, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  fs::remove(origem, ec);
  return true;
}

// A correction letter prints on the banded printer at the company's CC-e
// scale; the batch print also applies the company's CC-e scale switch.
void EscalaCCe(TMD_Comum& m, bool alterar_escala) {
  auto& rl = *m.FiscNFeDANFeRL1;
  if (alterar_escala) {
    // Field 103 switches the rescaling on when it says "Sim" or is empty, and any other text
    // switches it off. Without `alterar_escala` the shared printer keeps the switch it already
    // had.
    const std::string alterar = ExtraiCampo(103, "|", TextoEmpresa);
    rl.AlterarEscalaPadrao = alterar == "Sim" || alterar.empty();
  }
  rl.SetFiscNFe(m.FiscNFe1);
  // The scale is 96 when field 116 asks for it or field 115 is empty, and otherwise the screen's
  // own. With field 115 filled and another text in 116, a 144-pixel screen gives 144.
  rl.NovaEscala = ExtraiCampo(116, "|", TextoEmpresa) == "96 Pixels Padrão" || ExtraiCampo(115, "|", TextoEmpresa).empty()
                      ? 96
                      : ui::Screen->PixelsPerInch();
}

}  // namespace

// Loads the XML into the component of the shared data module, lets the printer write the PDF under
// a name of its own choice, and then moves that file to `destino`. False means that the XML did
// not load, that no PDF was found where the printer reported it, or that the copy failed. The
// component keeps this document and folder afterwards, so the next user has to set its own.
bool DANFEPDFPadrao(const fs::path& xml, const std::string& tipo, const fs::path& destino) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  // The list outlives the call, so it is emptied first: Items(0) below must be the document just
  // loaded, not one left by an earlier print.
  comp.NotasFiscais().Clear();
  comp.Configuracoes().Arquivos().SetPathSalvar(xml.parent_path().string());
  if (!comp.NotasFiscais().LoadFromFile(xml.string()) || comp.NotasFiscais().Count() == 0) return false;
  m.ConfiguraDanfe(tipo);
  m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
  comp.DANFE()->ImprimirDANFEPDF(&comp.NotasFiscais().Items(0).NFe());
  const fs::path pdf = paths::Resolve(comp.DANFE()->ArquivoPDF());
  std::error_code ec;
  return fs::exists(pdf, ec) && Move(pdf, destino);
}

// Prints the correction letter from its XML text and moves the PDF to `destino`. The path reported
// by the printer is tried first; `pasta`, `chave` and `seq` serve only the search by name that
// follows when that path leads to no file.
bool CCePDFPadrao(const std::string& xml_cce, const fs::path& pasta, const std::string& chave, const std::string& seq,
                  const fs::path& destino) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  comp.EventoNFe().Evento.Clear();
  if (!comp.EventoNFe().LerXMLFromString(xml_cce)) return false;
  comp.ImprimirEventoPDF();
  // The printer writes into the folder of the event's own month, which need
  // not be the row's: the file it wrote is taken where it is.
  std::error_code ec;
  const fs::path escrito = paths::Resolve(comp.DANFE()->ArquivoPDF());
  if (!comp.DANFE()->ArquivoPDF().empty() && fs::exists(escrito, ec)) return Move(escrito, destino);
  // The sequence may appear in the file name with or without a leading zero. For `seq` "1" the
  // search tries the name with the key followed by "1", then the one with "01", and the first file
  // found is moved.
  for (const std::string& nome : {"110110" + chave + seq + "-procEventoNFe.pdf", "110110" + chave + "0" + seq +
                                                                                     "-procEventoNFe.pdf"})
    if (auto achado = AchaArquivo(pasta, nome)) return Move(*achado, destino);
  return false;
}

// The view shows the DANFE before it writes its PDF, as "NFe" + the loaded
// document's own number + ".pdf" beside the XML; `antes_da_previa` runs
// once the document is loaded and the printers are set (the wait window
// goes there).
bool DANFEVisualizacao(const fs::path& xml, const std::string& tipo, const std::function<void()>& antes_da_previa) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  comp.NotasFiscais().Clear();
  auto& arquivos = comp.Configuracoes().Arquivos();
  arquivos.Salvar = true;
  arquivos.SetPathSalvar(xml.parent_path().string());
  arquivos.PathEvento = xml.parent_path().string();
  if (!comp.NotasFiscais().LoadFromFile(xml.string()) || comp.NotasFiscais().Count() == 0) return false;
  const fs::path destino = xml.parent_path() / ("NFe" + std::to_string(comp.NotasFiscais().Items(0).NFe().Ide.nNF) + ".pdf");
  m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
  m.ConfiguraDanfe(tipo);
  // The callback may be empty, and it does not run when the XML fails to load. A caller that frees
  // its wait window here must therefore free it after the call as well.
  if (antes_da_previa) antes_da_previa();
  comp.DANFE()->ImprimirDANFE(&comp.NotasFiscais().Items(0).NFe());
  // The PDF is made by a second, complete load of the same XML, because DANFEPDFPadrao empties the
  // document list. The result tells whether the PDF was written, not whether the preview was
  // shown.
  return DANFEPDFPadrao(xml, tipo, destino);
}

// The view shows the correction letter before it writes its PDF.
bool CCeVisualizacao(const std::string& xml_cce, const fs::path& pasta, const std::string& chave,
                     const std::string& seq, const fs::path& destino) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  comp.EventoNFe().Evento.Clear();
  if (!comp.EventoNFe().LerXMLFromString(xml_cce)) return false;
  comp.ImprimirEvento();
  // The event is parsed once more for the PDF, since CCePDFPadrao clears the event list before it
  // reads the text.
  return CCePDFPadrao(xml_cce, pasta, chave, seq, destino);
}

// Sends the DANFE straight to `impressora` without a preview, followed by the correction letter
// when `cce` names a file. The preview flag and the printer name are set on the shared report
// object and stay there after the call.
bool ImprimeDANFEPadrao(const fs::path& xml, const std::string& tipo, const std::string& impressora,
                        const std::optional<fs::path>& cce) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  comp.NotasFiscais().Clear();
  if (!comp.NotasFiscais().LoadFromFile(xml.string()) || comp.NotasFiscais().Count() == 0) return false;
  m.ConfiguraDanfe(tipo);
  m.FiscNFeDANFeRL1->MostraPreview = false;
  m.FiscNFeDANFeRL1->Impressora = impressora;
  m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
  comp.NotasFiscais().Imprimir();
  if (cce) {
    // The letter is optional in two ways: without a path nothing is tried, and a file that cannot
    // be read is passed over. The result stays true in both cases, because it reports on the DANFE
    // alone.
    comp.EventoNFe().Evento.Clear();
    if (comp.EventoNFe().LerXML(cce->string())) {
      EscalaCCe(m, true);
      comp.ImprimirEvento();
    }
  }
  return true;
}

// The two unnamed texts, the item's group and product, are not used: the sale and the item number
// are enough to choose what is printed.
void ImprimeCertificadoPadrao(int venda, int lanc, const std::string&, const std::string&) {
  sales::prints::ImprimirCertificadosDaVenda(venda, 1, lanc);
}

// Returns false when there is nothing listed, the user declines or no printer is chosen. True
// means that the whole listing was gone through, not that each row was printed: rows without a
// key, protocol or XML are skipped silently.
bool TNFSaidaForm1::ImprimirDanfesListados() {
  db::Table* t = MD_SQLite->TbNFSaida;
  if (!t->Active() || t->RecordCount() == 0 || !MD) return false;
  if (Application->MessageBox("Confirma a impressão dos Danfes listados?", "Confirmação",
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return false;
  PrintDialog1->Execute();
  const std::vector<std::string> nomes = Impressoras();
  std::string impressora = PrintDialog1->PrinterName;
  // The dialog may give only a position, which is then looked up in the list of printers. With
  // three printers the positions 0 to 2 are valid; -1 or 3 leaves the name empty and leads to the
  // message below.
  if (impressora.empty() && PrintDialog1->PrinterIndex >= 0 &&
      PrintDialog1->PrinterIndex < static_cast<int>(nomes.size()))
    impressora = nomes[static_cast<std::size_t>(PrintDialog1->PrinterIndex)];
  if (impressora.empty()) {
    ShowMessage("É necessário selecionar uma impressora!");
    return false;
  }
  const auto& imprime = ImprimeDANFE;
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    auto st = MD->ZConnection1->Prepare("SELECT ChaveAcesso, Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?");
    st->Bind(0, l.NumeroVenda);
    st->Execute();
    std::vector<db::Value> r;
    if (!st->Fetch(r)) continue;
    // Both texts are copied out before the remaining rows are read, because Fetch fills the same
    // `r` again. The first row decides, and a null counts as an empty text.
    const std::string chave = r[0].IsNull() ? "" : text::Trim(r[0].ToText());
    const std::string protocolo = r[1].IsNull() ? "" : text::Trim(r[1].ToText());
    while (st->Fetch(r)) {
    }
    // The key becomes part of file names from here on, so a text that ChaveArquivo does not accept
    // ends the row before any file is touched.
    if (!ChaveArquivo(chave)) continue;
    // Each row's files live in the folder of its own month.
    const fs::path pasta = PastaNFeDaLinha(l.DataEmissao);
    PastaXMLAtual = paths::ToWindows(pasta) + "\\";
    // The stored files are put back in the folder first, so that the search below can also find an
    // XML that had been missing from the disk.
    RestaurarArquivosXMLNFe(*MD->ZConnection1, l.NumeroVenda, chave, pasta);
    const auto xml = AchaArquivo(pasta, chave + "-nfe.xml");
    if (protocolo.empty() || !xml) continue;
    imprime(*xml, l.TipoNF, impressora, AchaArquivo(pasta, chave + "-cce.xml"));
  }
  return true;
}

// Asks the service for the situation of one key and gives back the reply as the component holds
// it. An empty result stands for any reason why there is no reply: the certificate setting, no
// internet or an exception. A filled one says only that the query ended without an exception, not
// that the note is authorized.
std::optional<std::string> ConsultaSituacaoPadrao(const std::string& chave) {
  try {
    // A listing never stops to ask for a certificate of the store: without
    // a configured one the query is not made.
    const std::string tipo_certificado = ExtraiCampo(87, "|", TextoEmpresa);
    if (tipo_certificado.empty() || tipo_certificado == "2") return std::nullopt;
    TMD_Comum& m = *CriaMD_Comum(nullptr);
    if (!m.verificarinternet()) return std::nullopt;
    // The general settings go first and the ones for this query after them, so that the folder,
    // password and serial number set below are the ones in force when Consultar runs.
    m.ConfiguraGeralFiscNFe();
    nfe::TFiscNFe& comp = *m.FiscNFe1;
    comp.Configuracoes().Geral().Salvar = true;
    comp.Configuracoes().Arquivos().Salvar = true;
    comp.Configuracoes().Arquivos().SalvarEvento = true;
    comp.Configuracoes().Arquivos().PathEvento = paths::Resolve("C:\\Quinvo\\TMP").string();
    comp.Configuracoes().Certificados().SetSenha(AbreSenhaEmpresa(ExtraiCampo(88, "|", TextoEmpresa)));
    comp.Configuracoes().Certificados().SetNumeroSerie(ExtraiCampo(89, "|", TextoEmpresa));
    comp.NotasFiscais().Clear();
    comp.Consultar(chave);
    return comp.WebServices().Consulta.RetWS;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The folder depends on the company, on field 91 and on the issue date, so two rows of one listing
// can lead to different folders. Callers must ask again for each row instead of keeping the first
// answer.
fs::path TNFSaidaForm1::PastaNFeDaLinha(const Date& emissao) const {
  const PastaEmpresaNFe p{PastaXMLNFe, CodEmpresaAtual, ExtraiCampo(91, "|", TextoEmpresa)};
  return paths::Ensure(paths::Resolve(PastaXMLEmpresa(p, emissao)));
}

void TNFSaidaForm1::RegerarPDFNFe() {
  db::Table* t = MD_SQLite->TbNFSaida;
  if (!t->Active() || t->IsEmpty() || !MD) return;
  core::TEsperaScope espera;
  const int venda = t->FieldByName("NumeroVenda")->AsInteger();
  const std::string numero = t->FieldByName("NumeroNF")->AsString();
  const fs::path pasta = PastaNFeDaLinha(t->FieldByName("DataEmissao")->AsVariant().ToDate());
  PastaXMLAtual = paths::ToWindows(pasta) + "\\";
  const std::string chave = ChaveDaVenda(*MD->ZConnection1, venda);
  // Without a key the method leaves before the removal below, so a PDF already in the folder stays
  // as it is.
  if (chave.empty()) return;
  std::error_code ec;
  // The old PDF goes first, so that a print that fails cannot leave the earlier version behind
  // looking like the new one.
  fs::remove(pasta / ("NFe" + numero + ".pdf"), ec);
  if (auto xml = AchaArquivo(pasta, chave + "-nfe.xml")) {
    const auto& gera = GeraDANFEPDF;
    gera(*xml, t->FieldByName("TipoNF")->AsString(), pasta / ("NFe" + numero + ".pdf"));
  }
}

// Builds the package that fits the chosen type, fills the e-mail form with it and shows the form.
// The archive is a temporary file that lives only until this method ends, so the form must be done
// with it when ShowModal returns.
void TNFSaidaForm1::EnviarArquivosContabilidade() {
  const std::string tipo = ComboBox2->Text();
  const Date de = Data(DateTimePicker1), ate = Data(DateTimePicker2);
  paths::Ensure(paths::Resolve("C:\\Quinvo\\TMP"));
  const fs::path pacotes[] = {paths::Resolve(ArquivoPacote("C:\\Quinvo\\TMP\\XML_PDF_", de, ate)),
                              paths::Resolve(ArquivoPacote("C:\\Quinvo\\TMP\\XML_PDF_Serv", de, ate)),
                              paths::Resolve(ArquivoPacote("C:\\Quinvo\\TMP\\PDF_Recibos_", de, ate))};
  // The archives of the period never outlive the e-mail form, also when a print or the mail fails.
  struct ApagaPacotes {
    // The guard keeps a pointer to `pacotes`, which must therefore be declared before it. Locals
    // are destroyed in reverse order: the e-mail form goes first, then the archives are deleted.
    // The loop bound has to follow the size of the array; paths that were never written cause no
    // error, thanks to the error_code.
    const fs::path* p;
    ~ApagaPacotes() {
      std::error_code ec;
      for (int i = 0; i < 3; ++i) fs::remove(p[i], ec);
    }
  } apaga{pacotes};
  support::TEnviarEmailForm1 email(this);
  Pacote pacote;
  {
    // The inner block limits the wait window to the building of the package; it must be gone
    // before the modal form opens.
    core::TEsperaScope espera;
    Application->ProcessMessages();
    // An empty type counts as NF-e, like "SAÍDA" and "ENTRADA". Any other unknown text leaves the
    // package without an attachment, so the form is not filled.
    if (tipo == "SAÍDA" || tipo == "ENTRADA" || tipo.empty())
      pacote = MontarPacoteNFe(pacotes[0], de, ate);
    else if (tipo == "SERVIÇO")
      pacote = MontarPacoteNFSe(pacotes[1], de, ate);
    else if (tipo == "RECIBO")
      pacote = MontarPacoteRecibos(pacotes[2], de, ate);
    if (!pacote.anexo.empty()) {
      // Set only after the package is built, because MontarPacoteRecibos writes "V" into the same
      // `Origem` while it prints missing receipts.
      Origem = pacote.origem;
      email.Edit1->SetText(pacote.assunto);
      email.Edit2->SetText(paths::ToWindows(pacote.anexo));
      email.Memo1->Lines().Clear();
      for (const std::string& l : pacote.carta) email.Memo1->Lines().Add(l);
    }
  }
  if (!email.Edit2->Text().empty()) email.ShowModal();
}

// For each listed row this restores the stored XML files, prints the DANFE and any correction
// letter again, and adds to the archive those of the row's files that exist. The PDFs are
// regenerated even when present, so they match the XML and the row's current type. The voided
// number ranges of the period go into the letter, not into the archive.
TNFSaidaForm1::Pacote TNFSaidaForm1::MontarPacoteNFe(const fs::path& arquivo, const Date& de, const Date& ate) {
  Pacote pacote;
  pacote.anexo = arquivo;
  os::ZipWriter zip(arquivo);
  std::string canceladas;
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    const std::string numero = l.NumeroNF ? std::to_string(*l.NumeroNF) : std::string();
    // The numbers are collected with a bar after each one: cancelled rows 12 and 15 give "12|15|".
    if (l.TipoNF == "CANCELADA") canceladas += numero + "|";
    // Each row's files live in the folder of its own month.
    const fs::path pasta = PastaNFeDaLinha(l.DataEmissao);
    PastaXMLAtual = paths::ToWindows(pasta) + "\\";
    const std::string chave = ChaveDaVenda(*MD->ZConnection1, l.NumeroVenda);
    if (!chave.empty()) {
      RestaurarArquivosXMLNFe(*MD->ZConnection1, l.NumeroVenda, chave, pasta);
      if (auto xml = AchaArquivo(pasta, chave + "-nfe.xml")) {
        const auto& gera = GeraDANFEPDF;
        gera(*xml, l.TipoNF, pasta / ("NFe" + numero + ".pdf"));
        auto st = MD->ZConnection1->Prepare("SELECT XML FROM VendasXMLNFeCCe WHERE NumeroVenda = ?");
        st->Bind(0, l.NumeroVenda);
        st->Execute();
        std::vector<db::Value> r;
        std::string cce;
        if (st->Fetch(r) && !r[0].IsNull()) cce = r[0].ToText();
        while (st->Fetch(r)) {
        }
        if (!cce.empty()) {
          auto sq = MD->ZConnection1->Prepare("SELECT SeqEvento FROM VendasCCe WHERE NumeroVenda = ? ORDER BY SeqEvento");
          sq->Bind(0, l.NumeroVenda);
          sq->Execute();
          std::string seq;
          // Rows come in ascending order and each one overwrites the last, so the highest sequence
          // remains: 1, 2 and 3 leave "3". It is needed for the PDF name CCePDFPadrao may have to
          // search for.
          while (sq->Fetch(r))
            if (!r[0].IsNull()) seq = r[0].ToText();
          // The report object is shared, so it is tied to the component and given the letter's
          // scale right before the letter is printed.
          EscalaCCe(*CriaMD_Comum(nullptr), false);
          const auto& gera_cce = GeraCCePDF;
          gera_cce(cce, pasta, chave, seq, pasta / ("CCe" + numero + ".pdf"));
        }
      }
    }
    // This loop stands outside the key test, so a row without a key is still searched for files by
    // its number. Names with no file in the folder are left out without a message.
    for (const std::string& nome : ArquivosDaNFe(chave, numero))
      if (auto f = AchaArquivo(pasta, nome)) zip.AddFile(nome, *f);
  }
  // The mail form receives only the path, so the archive has to be complete on disk before the
  // package is returned.
  zip.Close();
  std::vector<Inutilizacao> inutilizadas;
  auto st = MD->ZConnection1->Prepare(
      "SELECT NumeroDe, NumeroAte, Protocolo, DataInutil FROM NumeroInutil WHERE DataInutil >= ? AND DataInutil <= ? "
      "ORDER BY DataInutil");
  st->Bind(0, de);
  st->Bind(1, ate);
  st->Execute();
  std::vector<db::Value> r;
  // Null numbers become 0 and a null protocol an empty text. The date needs no such test: a null
  // DataInutil fails both comparisons of the WHERE clause, so it cannot reach this loop.
  while (st->Fetch(r))
    inutilizadas.push_back({r[0].IsNull() ? 0 : r[0].ToInt64(), r[1].IsNull() ? 0 : r[1].ToInt64(),
                            r[2].IsNull() ? "" : text::Trim(r[2].ToText()), r[3].ToDate()});
  // The company by its legal name alone: the caption before " | ".
  const std::string legenda = LegendaEmpresa();
  // With "Loja Azul | Filial 2" the letter names "Loja Azul". A caption without the separator is
  // used whole, since find then returns npos and substr takes everything.
  pacote.carta = CartaContadorNFe(legenda.substr(0, legenda.find(" | ")), de, ate, canceladas, inutilizadas);
  pacote.assunto = "XML e PDF";
  pacote.origem = "XML";
  return pacote;
}

// Packs the XML and PDF of the listed service notes. Unlike the NF-e package it reads one folder
// for the whole company and prints a PDF only when none exists, so a PDF already there goes in
// unchanged.
TNFSaidaForm1::Pacote TNFSaidaForm1::MontarPacoteNFSe(const fs::path& arquivo, const Date& de, const Date& ate) {
  Pacote pacote;
  pacote.anexo = arquivo;
  os::ZipWriter zip(arquivo);
  const fs::path pasta = paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFSe");
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    if (!l.NumeroNF) continue;
    // The sale of the NFS-e number; its missing DANFSe printed from the
    // stored XML (under the name the other screens give it).
    auto st = MD->ZConnection1->Prepare("SELECT NumeroNFSe FROM Vendas WHERE CodEmpresa = ? AND NumeroNFSe = ?");
    st->Bind(0, CodEmpresaAtual);
    st->Bind(1, *l.NumeroNF);
    st->Execute();
    std::vector<db::Value> r;
    std::string numero;
    // The number is taken back from the sale as text, and that text forms the file names below. A
    // number that the current company has no sale for leaves it empty, and the row is skipped.
    if (st->Fetch(r) && !r[0].IsNull()) numero = text::Trim(r[0].ToText());
    while (st->Fetch(r)) {
    }
    if (numero.empty()) continue;
    const auto xml = AchaArquivo(pasta, numero + "-nfse.xml");
    // A PDF can be stored under two names: for number 123 the search tries "1231-nfse.pdf" first
    // and then "123-nfse.pdf". Only when both are missing, and the XML is there, is one printed.
    auto pdf = AchaArquivo(pasta, numero + "1-nfse.pdf");
    if (!pdf) pdf = AchaArquivo(pasta, numero + "-nfse.pdf");
    if (xml && !pdf) {
      invoicing::DANFSeArquivo d;
      d.xml = xml->string();
      d.pdf = (pasta / (numero + "-nfse.pdf")).string();
      d.cancelada = l.TipoNF == "CANCELADA";
      GerarDANFSeDoArquivo(d);
      // The folder is searched again instead of assuming the print worked; if no file came out,
      // the XML goes into the archive alone.
      pdf = AchaArquivo(pasta, numero + "-nfse.pdf");
    }
    if (xml) zip.AddFile(xml->filename().string(), *xml);
    if (pdf) zip.AddFile(pdf->filename().string(), *pdf);
  }
  zip.Close();
  pacote.carta = CartaContadorNFSe(de, ate);
  pacote.assunto = "XML e PDF de Serviços";
  pacote.origem = "XML";
  return pacote;
}

// Packs the receipt PDFs of the listed rows, printing those that are missing. Each path is built
// from the client's name and the number in the listing, so it must agree with the path the receipt
// print writes to.
TNFSaidaForm1::Pacote TNFSaidaForm1::MontarPacoteRecibos(const fs::path& arquivo, const Date& de, const Date& ate) {
  Pacote pacote;
  pacote.anexo = arquivo;
  os::ZipWriter zip(arquivo);
  for (const LinhaNFSaida& l : LeNFSaida(*MD_SQLite->FDConnection1)) {
    Application->ProcessMessages();
    if (!l.NumeroNF) continue;
    // The receipt the receipt print writes for the row's sale, printed
    // (preview and PDF) when missing.
    const fs::path recibo = paths::Resolve(vendas::PDFRecibo(l.Nome, std::to_string(*l.NumeroNF)));
    std::error_code ec;
    if (!fs::exists(recibo, ec)) {
      Origem = "V";
      sales::prints::ImprimirReciboDaVenda(*MD->ZConnection1, l.NumeroVenda);
    }
    // Tested again after the print, because the preview may end without a file; such a row is left
    // out of the package.
    if (fs::exists(recibo, ec)) zip.AddFile(recibo.filename().string(), recibo);
  }
  zip.Close();
  pacote.carta = CartaContadorRecibos(de, ate);
  pacote.assunto = "PDF de Recibos";
  pacote.origem = "PDF";
  return pacote;
}

// Builds the query address of the note's print page. The three values are percent-encoded, but
// `base` is used as given and must come without a final slash, because the path added to it starts
// with one.
std::string EnderecoNotaPaulistana(const std::string& base, const std::string& inscricao, const std::string& nf,
                                   const std::string& verificacao) {
  auto codifica = [](const std::string& v) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned: std::isalnum is undefined for negative values, and a
    // negative shift result would index before the start of kHex. "/" is 0x2F and becomes "%2F";
    // "ã" in UTF-8 is C3 A3 and becomes "%C3%A3".
    for (unsigned char c : v) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    return out;
  };
  return base + "/contribuinte/notaprint.aspx?inscricao=" + codifica(inscricao) + "&nf=" + codifica(nf) +
         "&verificacao=" + codifica(verificacao);
}

// Shows the document of the current row by the chosen type. Receipts and services come from the
// second listing table; every other type, the empty one included, is treated as goods and comes
// from the first.
void TNFSaidaForm1::SpeedButton1_1Click() {
  if (!MD || !MD_SQLite) return;
  const std::string tipo = ComboBox2->Text();
  db::Table* servicos = MD_SQLite->TbNFSaida2;
  db::Table* mercadorias = MD_SQLite->TbNFSaida;
  db::Connection& fb = *MD->ZConnection1;
  auto uma = [&](const std::string& sql, int venda) {
    auto st = fb.Prepare(sql);
    st->Bind(0, venda);
    st->Execute();
    std::vector<db::Value> l;
    std::vector<db::Value> out;
    // The row is copied because the loop below goes on filling `l`. A query without rows gives an
    // empty vector, which callers test with empty().
    if (st->Fetch(l)) out = l;
    while (st->Fetch(l)) {
    }
    return out;
  };
  auto texto = [](const std::vector<db::Value>& l, std::size_t i) {
    // An index beyond the row counts as an empty text, like a null, so the result of a query
    // without rows can be read without a test.
    return i < l.size() && !l[i].IsNull() ? text::Trim(l[i].ToText()) : std::string();
  };
  if (tipo == "RECIBO") {
    if (servicos->Active() && !servicos->IsEmpty()) {
      const int venda = servicos->FieldByName("NumeroVenda")->AsInteger();
      std::vector<db::Value> v, cliente;
      {
        // The sale and its client are read under the wait window.
        core::TEsperaScope espera;
        Application->ProcessMessages();
        v = uma("SELECT NumeroCli, NumeroNF FROM Vendas WHERE NumeroVenda = ? AND CodEmpresa = " +
                    std::to_string(CodEmpresaAtual),
                venda);
        if (!v.empty() && !v[0].IsNull())
          cliente = uma("SELECT Nome FROM CadClientes WHERE CodCliente = ?", static_cast<int>(v[0].ToInt64()));
      }
      if (v.empty()) return;
      // The receipt print names the PDF by the client it is made out to.
      Origem = "V";
      sales::prints::ImprimirReciboDaVenda(fb, venda);
    }
    return;
  }
  if (tipo == "SERVIÇO") {
    if (!servicos->Active() || servicos->IsEmpty()) return;
    const int venda = servicos->FieldByName("NumeroVenda")->AsInteger();
    std::vector<db::Value> v;
    {
      core::TEsperaScope espera;
      Application->ProcessMessages();
      // The company is part of the condition, so a sale of another company comes back empty; its
      // situation then reads as an empty text and the method ends below.
      v = uma("SELECT Situacao, NumeroNFSe, DataEmissao FROM Vendas WHERE NumeroVenda = ? AND CodEmpresa = " +
                  std::to_string(CodEmpresaAtual),
              venda);
    }
    const std::string situacao = texto(v, 0);
    if (situacao != "NFSE" && situacao != "CNFSEPRF" && situacao != "CNFSE") return;
    // The column order is a contract with MostraDANFSeDaVenda, which reads this row by position: 1
    // is the XML, 2 the national key, 3 the DPS number and 4 the national verification code. A new
    // column belongs at the end.
    const auto nfse = uma("SELECT CodVerificacaoRPS, XML, ChaveAcessoNacional, NumeroDPSNacional, "
                          "CodVerificacaoNacional FROM VendasNFSe WHERE NumeroVenda = ?",
                          venda);
    if (nfse.empty()) return;
    if (ExtraiCampo(11, "|", TextoEmpresa) == "3550308") {
      const std::string url = EnderecoNotaPaulistana(
          core::LeConfiguracao("EnderecoNFSeSaoPaulo", "https://nfe.prefeitura.sp.gov.br"),
          ExtraiCampo(6, "|", TextoEmpresa), texto(v, 1), texto(nfse, 0));
      // AbreEndereco, when set, takes the place of the system browser. The address is already
      // percent-encoded, hence fromEncoded with the raw bytes.
      if (AbreEndereco) AbreEndereco(url);
      else QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::TolerantMode));
      return;
    }
    MostraDANFSeDaVenda(venda, v.size() > 2 && !v[2].IsNull() ? v[2].ToDate() : Date{}, nfse);
    return;
  }
  if (!mercadorias->Active() || mercadorias->IsEmpty()) return;
  MostraNFeDaLinha();
  // The Quelvix edition: the analysis certificates of the sale's items.
  if (vendas::CampoCustomizacao(1) == "Quelvix") {
    // A failure in the certificates is reported here and goes no further, as the note itself has
    // already been dealt with. Exceptions from MostraNFeDaLinha are outside this block and do
    // reach the caller.
    try {
      CertificadosQuelvix(mercadorias->FieldByName("NumeroVenda")->AsInteger());
    } catch (const std::exception& e) {
      ShowMessage(std::string("Falha ao exibir o certificado!") + e.what());
    }
  }
}

// Prints a certificate for each item of the sale, provided that the sale has at least one
// certificate row. That first test covers the sale as a whole; it does not pick out the items.
void TNFSaidaForm1::CertificadosQuelvix(int venda) {
  db::Connection& fb = *MD->ZConnection1;
  // The wait window covers the reading and is freed before the previews.
  auto espera = std::make_unique<core::TEsperaScope>();
  auto st = fb.Prepare("SELECT FIRST 1 1 FROM VendasItensCert_QW WHERE NumeroVenda = ?");
  st->Bind(0, venda);
  st->Execute();
  std::vector<db::Value> r;
  const bool com_certificado = st->Fetch(r);
  while (st->Fetch(r)) {
  }
  if (!com_certificado) return;
  auto cli = fb.Prepare("SELECT NumeroCli FROM Vendas WHERE NumeroVenda = ?");
  cli->Bind(0, venda);
  cli->Execute();
  int cliente = 0;
  if (cli->Fetch(r) && !r[0].IsNull()) cliente = static_cast<int>(r[0].ToInt64());
  while (cli->Fetch(r)) {
  }
  // The certificate reads its client from MD's client query.
  db::Query& q = *MD->ZQyCadClientes;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
  q.ParamByName("Par0")->SetAsInteger(cliente);
  // The query has to stay open on this client while the certificates print, and it is closed only
  // after the last one. A sale without a client searches for code 0.
  q.Open();
  std::vector<std::tuple<int, std::string, std::string>> itens;
  auto it = fb.Prepare("SELECT NumeroLanc, CodGrupo, CodProduto FROM VendasItens WHERE NumeroVenda = ?");
  it->Bind(0, venda);
  it->Execute();
  // All items are read into memory before the first preview, so that no result is still being
  // fetched while the previews process messages.
  while (it->Fetch(r))
    itens.emplace_back(r[0].IsNull() ? 0 : static_cast<int>(r[0].ToInt64()),
                       r[1].IsNull() ? "" : text::Trim(r[1].ToText()), r[2].IsNull() ? "" : text::Trim(r[2].ToText()));
  espera.reset();
  for (const auto& [lanc, grupo, produto] : itens) {
    Application->ProcessMessages();
    ImprimeCertificado(venda, lanc, grupo, produto);
  }
  q.Close();
}

// Writes the stored XML of a service note to the company's folder and has the DANFSe shown and
// saved from that file. The company's national settings first decide layout, provider and report
// kind; the kind then decides how the XML is written and which name it gets.
void TNFSaidaForm1::MostraDANFSeDaVenda(int venda, const Date& emissao, const std::vector<db::Value>& nfse) {
  auto texto = [&](std::size_t i) {
    return i < nfse.size() && !nfse[i].IsNull() ? text::Trim(nfse[i].ToText()) : std::string();
  };
  std::string pasta_win = PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFSe_NACIONAL\\";
  // Field 91 adds a folder per year and month, with no leading zero: March 2024 ends in "2024\3\".
  // The year test keeps a sale without an issue date in the base folder.
  if (ExtraiCampo(91, "|", TextoEmpresa) == "SIM" && emissao.year > 0)
    pasta_win += std::to_string(emissao.year) + "\\" + std::to_string(emissao.month) + "\\";
  const fs::path pasta = paths::Ensure(paths::Resolve(pasta_win));
  PastaXMLAtual = pasta_win;
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfse::TFiscNFSeX& comp = *m.FiscNFSeX1;
  comp.NotasFiscais().Clear();
  // The company's national settings choose the layout and the provider.
  auto st = MD->ZConnection1->Prepare(
      "SELECT ModoEmissao, VersaoNFSe, Provedor FROM CadEmpresasNFSeNacional WHERE CodEmpresa = ?");
  st->Bind(0, CodEmpresaAtual);
  st->Execute();
  std::vector<db::Value> r, cfg;
  if (st->Fetch(r)) cfg = r;
  while (st->Fetch(r)) {
  }
  auto campo = [&](std::size_t i) {
    return i < cfg.size() && !cfg[i].IsNull() ? text::Trim(cfg[i].ToText()) : std::string();
  };
  bool nacional = false;
  // The DANFSe kind: the general one unless the settings name another.
  std::optional<prints::TTipoDANFSE> tipo_danfse = prints::tpGeral;
  if (!texto(4).empty() || !cfg.empty()) {
    // From here an empty kind means "leave the report as it is": only the two modes below fill it
    // again, so settings with another mode do not change the print component.
    tipo_danfse.reset();
    auto& geral = comp.Configuracoes().Geral();
    comp.Configuracoes().Arquivos().SetIniServicos(paths::Resolve("C:\\Quinvo\\FiscNFSeXServicos.ini").string());
    geral.SetCodigoMunicipio(static_cast<int>(convert::TryParseInteger(ExtraiCampo(11, "|", TextoEmpresa)).value_or(0)));
    const std::string modo = campo(0);
    if (modo == "1-EMISSOR PÚBLICO NACIONAL") {
      const bool v101 = campo(1) == "1.01";
      if (campo(1) == "1.00") geral.LayoutNFSe = nfse::lnfsPadraoNacionalv1;
      if (v101) geral.LayoutNFSe = nfse::lnfsPadraoNacionalv101;
      comp.SetProvedor(nfse::proPadraoNacional, v101 ? nfse::ve101 : nfse::ve100);
      nacional = true;
      tipo_danfse = prints::tpPadraoNacional;
    } else if (modo == "2-PROVEDOR MUNICIPAL ADAPTADO AO PADRÃO NACIONAL") {
      const nfse::TnfseProvedor p = nfse::StrToProvedor(campo(2));
      // An unknown provider stops here, before the component is given a provider and before a file
      // is written.
      if (p == nfse::proNenhum) throw Exception("Provedor inválido no cadastro: " + campo(2));
      geral.LayoutNFSe = nfse::lnfsProvedor;
      comp.SetProvedor(p, geral.Versao());
      tipo_danfse = prints::tpGeral;
    }
  }
  // The print component's kind (another mode leaves the one it had) tells
  // how the stored XML becomes a file.
  prints::TFiscNFSeXDANFSeRL& impressao = *m.FiscNFSeXDANFSeRL1;
  if (tipo_danfse) impressao.TipoDANFSE = *tipo_danfse;
  nacional = impressao.TipoDANFSE == prints::tpPadraoNacional;
  const std::string xml = nfse.size() > 1 && !nfse[1].IsNull() ? nfse[1].ToText() : std::string();
  if (nacional && text::Trim(xml).empty()) throw Exception("O XML autorizado da NFS-e não está gravado nesta venda.");
  static const std::regex kChaveNacional("^[0-9A-Z]{50}$");
  const std::string chave = texto(2);
  std::string nome;
  // A national note is named by its key if that has exactly 50 digits or capital letters, and
  // otherwise by its DPS number: an empty key with number 27 gives "27-nfse.xml". The other kinds
  // use the number and the extension in capitals.
  if (nacional) nome = (std::regex_match(chave, kChaveNacional) ? chave : texto(3)) + "-nfse.xml";
  else nome = texto(3) + "-nfse.XML";
  // A stored key or number names one file of the folder, nothing else.
  static const std::regex kNome("^[0-9A-Za-z]{1,60}-nfse\\.(xml|XML)$");
  // The pattern wants at least one letter or digit before "-nfse", so a sale with neither key nor
  // number is refused here, as is a text with a slash or a dot that would lead out of `pasta`.
  if (!std::regex_match(nome, kNome)) throw Exception("Nome de arquivo de NFS-e inválido: " + nome);
  const fs::path arquivo = pasta / nome;
  if (nacional) {
    // As stored, as UTF-8 text with its byte-order mark.
    if (!os::WriteFileAtomic(arquivo, "\xEF\xBB\xBF" + xml)) throw Exception("Não foi possível gravar " + arquivo.string());
  } else {
    // Parsed as an XML document (an empty or malformed text raises the
    // parser's error) and written from it.
    dfe::TFiscXmlDocument documento;
    documento.LoadFromXml(xml);
    documento.SaveToFile(arquivo.string());
  }
  // The company's scale switch, the screen's scale.
  const std::string escala = ExtraiCampo(102, "|", TextoEmpresa);
  impressao.AlterarEscalaPadrao = escala == "Sim" || escala.empty();
  impressao.NovaEscala = ui::Screen->PixelsPerInch();
  invoicing::DANFSeArquivo d;
  d.xml = arquivo.string();
  // Cutting four characters removes ".xml" or ".XML", an ending the pattern above has already
  // ensured: "27-nfse.xml" becomes "27-nfse.pdf".
  d.pdf = (pasta / (nome.substr(0, nome.size() - 4) + ".pdf")).string();
  d.imprimir = true;
  d.previa_antes = true;
  d.regerar = !nacional;
  d.logo = ExtraiCampo(74, "|", TextoEmpresa);
  GerarDANFSeDoArquivo(d);
}

void TNFSaidaForm1::MostraNFeDaLinha() {
  db::Table* mercadorias = MD_SQLite->TbNFSaida;
  db::Connection& fb = *MD->ZConnection1;
  auto uma = [&](const std::string& sql, int venda) {
    auto st = fb.Prepare(sql);
    st->Bind(0, venda);
    st->Execute();
    std::vector<db::Value> l;
    std::vector<db::Value> out;
    if (st->Fetch(l)) out = l;
    while (st->Fetch(l)) {
    }
    return out;
  };
  auto texto = [](const std::vector<db::Value>& l, std::size_t i) {
    return i < l.size() && !l[i].IsNull() ? text::Trim(l[i].ToText()) : std::string();
  };
  const int venda = mercadorias->FieldByName("NumeroVenda")->AsInteger();
  const std::string numero = mercadorias->FieldByName("NumeroNF")->AsString();
  // The wait window while the key is read and the files are restored; it is
  // freed before any box or preview.
  auto espera = std::make_unique<core::TEsperaScope>();
  Application->ProcessMessages();
  const fs::path pasta = PastaNFeDaLinha(mercadorias->FieldByName("DataEmissao")->AsVariant().ToDate());
  PastaXMLAtual = paths::ToWindows(pasta) + "\\";
  const auto k = uma("SELECT ChaveAcesso, Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?", venda);
  const std::string chave = texto(k, 0);
  // No stored row, no protocol and an unusable key all end in the same message. The key is tested
  // before it takes part in restoring or finding files.
  if (k.empty() || texto(k, 1).empty() || !ChaveArquivo(chave)) {
    espera.reset();
    ShowMessage("XML não encontrado!");
    return;
  }
  RestaurarArquivosXMLNFe(fb, venda, chave, pasta);
  const auto xml = AchaArquivo(pasta, chave + "-nfe.xml");
  if (!xml) {
    espera.reset();
    ShowMessage("XML não encontrado!");
    return;
  }
  // The view shows the DANFE (and the letter) before it writes the PDF.
  DANFEVisualizacao(*xml, mercadorias->FieldByName("TipoNF")->AsString(), [&] { espera.reset(); });
  // Covers the case where the XML did not load and the callback never ran. After a normal run the
  // pointer is already empty and a second reset does nothing.
  espera.reset();
  const auto cce = uma("SELECT XML FROM VendasXMLNFeCCe WHERE NumeroVenda = ?", venda);
  if (!cce.empty() && !cce[0].IsNull()) {
    auto sq = fb.Prepare("SELECT SeqEvento FROM VendasCCe WHERE NumeroVenda = ? ORDER BY SeqEvento");
    sq->Bind(0, venda);
    sq->Execute();
    std::vector<db::Value> r;
    std::string seq;
    while (sq->Fetch(r))
      if (!r[0].IsNull()) seq = r[0].ToText();
    // The letter's text comes from the database, not from the folder; `seq` is the highest stored
    // sequence, and the PDF is named by the number in the listing.
    CCeVisualizacao(cce[0].ToText(), pasta, chave, seq, pasta / ("CCe" + numero + ".pdf"));
  }
}

// Makes a short label of a name that can be part of a file name: blanks out, first ten characters,
// then the special ones removed. The cut comes before the removal, so the label can be shorter
// than ten, or even empty.
std::string EtiquetaNome(const std::string& nome) {
  std::string sem_brancos;
  for (char c : nome)
    if (c != ' ') sem_brancos += c;
  std::string dez;
  std::size_t n = 0;
  for (std::size_t i = 0; i < sem_brancos.size() && n < 10; ++n) {
    const unsigned char c = static_cast<unsigned char>(sem_brancos[i]);
    // The lead byte tells the length of a UTF-8 character, so the count is in characters and none
    // is split. "João da Silva Ltda" is cut to "JoãodaSilv", ten characters in eleven bytes. If
    // the text ends inside a character, substr takes what is left and the loop ends.
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    dez += sem_brancos.substr(i, len);
    i += len;
  }
  std::string seguro;
  // The characters Windows forbids in file names are dropped after the general clean-up, whatever
  // that one lets through.
  for (char c : RemoveCaracteresEspeciais(dez))
    if (c != '/' && c != '\\' && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' && c != '>' && c != '|')
      seguro += c;
  return seguro;
}

}  // namespace quinvo::invoicing::registro
