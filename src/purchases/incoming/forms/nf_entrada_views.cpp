// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/periodo_form.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "invoicing/register/events/stored_files.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/register_exports.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include <QDesktopServices>
#include <QUrl>
#include "core/settings/installation_settings.h"
#include "core/forms/overlay.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "core/settings/ini_file.h"
#include "fiscal_module/forms/md_comum.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/os/atomic_file.h"
#include "platform/ui/application.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/forms/nf_entrada_form_internal.h"
#include "core/tabledata/table_modules.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

using namespace nf_entrada_internal;

void TNFEntradaForm1::Relatorio() {
  if (!MD) return;
  bool completo = false, fornecedor = false;
  std::unique_ptr<TMenuRelatNFEntradasForm1> menu = std::make_unique<TMenuRelatNFEntradasForm1>(this);
  menu->ShowModal();
  completo = menu->RadioButton1->Checked();
  fornecedor = menu->RadioButton2->Checked();
  if (!completo && !fornecedor) return;
  // The period's dates checked (a blank one prints nothing), the wait window
  // shown and the work table emptied; the report frees the window just
  // before it closes.
  auto imprime = [this](core::TPeriodoForm1& p, std::optional<int> cod, const std::string& nome) {
    const core::PeriodoLido lido = core::LePeriodo(p);
    if (!lido.erro.empty()) {
      ShowMessage(lido.erro);
      Abort();
    }
    if (!lido.informado) return;
    MostraEspera();
    QyConsolidada->Close();
    EsvaziaTrabalho();
    AbreConsolidada();
    const Date de{lido.inicio.year(), lido.inicio.month(), lido.inicio.day()};
    const Date ate{lido.fim.year(), lido.fim.month(), lido.fim.day()};
    RelatorioEntradas r = DadosRelatorio(*MD->ZConnection1, *MD_SQLite->FDConnection1, EmpresaAtual(), de, ate, cod,
                                         ComboBox1->Text(), Mensagens);
    if (cod) r.fornecedor = nome;
    // The company as the main window's label shows it: name | trade name.
    r.empresa = ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa);
    r.regime_tributario = ExtraiCampo(41, "|", TextoEmpresa);
    TMD_Comum& comum = *CriaMD_Comum(nullptr);
    ImprimirRelatorioNFEntradas(*comum.RDprint2, r, [] { delete core::MensagemEsperaForm1; });
  };
  // Afterwards the register's queries are closed and the work table emptied.
  auto fecha = [this] {
    for (db::Query* q : {ZQuery1, ZQuery2, ZQuery3, ZQuery4}) q->Close();
    QyConsolidada->Close();
    EsvaziaTrabalho();
  };
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  if (completo) {
    periodo->ShowModal();
    imprime(*periodo, std::nullopt, {});
    fecha();
    FormShow(this);
  } else {
    auto busca = std::make_unique<TNFEntradaLocFornecForm1>(this);
    busca->ShowModal();
    periodo->ShowModal();
    if (MD->ZQuery1->Active() && !MD->ZQuery1->IsEmpty()) {
      const db::Value v = MD->ZQuery1->FieldByName("CodFornecedor")->AsVariant();
      imprime(*periodo, v.IsNull() ? 0 : static_cast<int>(v.ToInt64()),
              Trim(MD->ZQuery1->FieldByName("Nome")->AsString()));
    }
    busca.reset();
    // The register stays closed until the next refresh.
    fecha();
  }
}

// ---------------------------------------------------------------- F2, F6, F8

void TNFEntradaForm1::MenuLocalizar() {
  bool novo = false, lancada = false;
  {
    TMenuLocalizarNFEntradasForm1 menu(this);
    menu.Cliente = RadioButton4->Checked();
    menu.ShowModal();
    novo = menu.RadioButton1->Checked();
    lancada = menu.RadioButton2->Checked();
  }
  if (novo) {
    if (RadioButton3->Checked()) {
      {
        TNFEntradaLocFornecForm1 busca(this);
        busca.ShowModal();
      }
      // The supplier registry on the chosen supplier, the lookup then closed.
      if (MD && MD->ZQuery1->Active() && MD_Tb_Cad) {
        db::Table* t = MD_Tb_Cad->ZTbCadFornecedores;
        const db::Value codigo =
            MD->ZQuery1->IsEmpty() ? db::Value() : MD->ZQuery1->FieldByName("CodFornecedor")->AsVariant();
        if (!t->Active()) t->Open();
        if (!codigo.IsNull() && t->Locate("CodFornecedor", codigo)) MD->ZQuery1->Close();
      }
    } else if (RadioButton4->Checked()) {
      LocalizaParceiro("CLIENTE");
    }
  }
  if (!lancada) return;
  TLocalizarNFEntradasForm1 busca(this);
  busca.ShowModal();
  // The work table (the consolidated list) counts the invoice numbers of the
  // found month and is left empty however the search closed.
  auto esvazia = [this] {
    if (!MD_SQLite) return;
    QyConsolidada->Close();
    registries::sql::Run(*MD_SQLite->FDConnection1, "DELETE\nFROM NFEntradas");
  };
  esvazia();
  if (!busca.Escolhida) return;
  const auto e = *busca.Escolhida;
  if (!MD) return;
  // The found invoice's month (only its supplier's invoices when it was
  // found by the issuer), with the totals of its duplicates and ICMS credit,
  // each number counted once.
  if (e.so_fornecedor) {
    ZQuery1->Close();
    ZQuery1->SQL =
        "SELECT * FROM NFEntradas WHERE CodEmpresa = :Par0 and EXTRACT(MONTH FROM DataEntrada) = :Par1 and "
        "EXTRACT(YEAR FROM DataEntrada) = :Par2 and CodFornecedor = :Par3 Order By NumeroNF";
    ZQuery1->ParamByName("Par0")->SetValue(EmpresaAtual());
    ZQuery1->ParamByName("Par1")->SetValue(MesReferencia);
    ZQuery1->ParamByName("Par2")->SetValue(AnoReferencia);
    ZQuery1->ParamByName("Par3")->SetValue(e.CodFornecedor);
    ZQuery1->Open();
    for (const char* campo : {"ValorICMS", "ValorIPI", "ValorVencto", "ValorNF"})
      if (auto* f = ZQuery1->FindField(campo)) f->DisplayFormat = "###,##0.00";
  } else {
    AbreRegistro();
  }
  if (!ZQuery1->Active()) return;
  double duplicatas = 0, icms = 0;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    const db::Value numero = ZQuery1->FieldByName("NumeroNF")->AsVariant();
    const db::Value v = ZQuery1->FieldByName("ValorVencto")->AsVariant();
    const db::Value i = ZQuery1->FieldByName("ValorICMS")->AsVariant();
    if (MD_SQLite) {
      db::Connection& trabalho = *MD_SQLite->FDConnection1;
      if (registries::sql::First(trabalho, "SELECT 1 FROM NFEntradas WHERE NumeroNF = ?", {numero})) continue;
      const db::Value nf = ZQuery1->FieldByName("ValorNF")->AsVariant();
      registries::sql::Run(trabalho,
                           "INSERT INTO NFEntradas (CodFornecedor, Fornecedor, NumeroNF, DataVencto, DataEntrada, "
                           "ValorICMS, Especie, ValorVencto, ValorNF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {ZQuery1->FieldByName("CodFornecedor")->AsVariant(),
                            ZQuery1->FieldByName("Fornecedor")->AsVariant(), numero,
                            ZQuery1->FieldByName("DataVencto")->AsVariant(),
                            ZQuery1->FieldByName("DataEntrada")->AsVariant(), i.IsNull() ? db::Value(0.0) : i,
                            ZQuery1->FieldByName("Especie")->AsVariant(), v.IsNull() ? db::Value(0.0) : v,
                            nf.IsNull() ? db::Value(0.0) : nf});
    }
    if (!v.IsNull()) duplicatas += v.ToDouble();
    if (!i.IsNull()) icms += i.ToDouble();
  }
  LabelTotal->SetCaption("Valor Total de Duplicatas à Pagar R$: " + convert::FormatMoney(duplicatas, 2));
  LabelMes->SetCaption("NF DE ENTRADA REFERENTE AO MÊS " + std::to_string(MesReferencia) + "/" +
                       std::to_string(AnoReferencia));
  LabelICMS->SetCaption("Crédito de ICMS R$: " + convert::FormatMoney(icms, 2));
  if (!ZQuery1->Locate("DataVencto;Fornecedor;NumeroNF", {e.DataVencto, db::Value(e.Fornecedor), db::Value(e.NumeroNF)}))
    ZQuery1->First();
  esvazia();
}

namespace {

// The DANFE PDF of an NF-e text through the fiscal components: the
// component's folders become the PDF's, and it is left in production.
bool DANFEDoTexto(const std::string& xml, const std::filesystem::path& pdf) {
  try {
    TMD_Comum& m = *CriaMD_Comum(nullptr);
    nfe::TFiscNFe& comp = *m.FiscNFe1;
    comp.NotasFiscais().Clear();
    const std::string pasta = pdf.parent_path().string();
    comp.Configuracoes().Arquivos().PathNFe = pasta;
    comp.Configuracoes().Arquivos().SetPathSalvar(pasta);
    if (!comp.NotasFiscais().LoadFromString(xml) || comp.NotasFiscais().Count() == 0) return false;
    comp.Configuracoes().WebServices().Ambiente = dfe::taProducao;
    m.ConfiguraDanfe("");
    m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
    std::string s;
    comp.DANFE()->ImprimirDANFEPDF(s, &comp.NotasFiscais().Items(0).NFe());
    return !s.empty() && os::WriteFileAtomic(pdf, s);
  } catch (const std::exception&) {
    return false;
  }
}

// The database folder named in "Ads.ini" ([Databases] QUINVO, before the
// first ";").
std::filesystem::path PastaAds() {
  TIniFile ini(paths::Resolve("C:\\Quinvo\\Ads.ini"));
  std::string v = ini.ReadString("Databases", "QUINVO");
  if (auto p = v.find(';'); p != std::string::npos) v.resize(p);
  v = Trim(v);
  return v.empty() ? paths::Root() : paths::Resolve(v);
}

}  // namespace

void TNFEntradaForm1::Exportar() {
  if (!MD) return;
  bool csv = false, contador = false, conta = false, todos = false;
  std::unique_ptr<TNFEntradaMenuExportarForm1> menu = std::make_unique<TNFEntradaMenuExportarForm1>(this);
  menu->ShowModal();
  csv = menu->RadioButton1->Checked();
  contador = menu->RadioButton2->Checked();
  conta = menu->RadioButton3->Checked();
  todos = menu->CheckBox1->Checked();
  db::Connection& c = *MD->ZConnection1;
  const int empresa = EmpresaAtual();
  if (csv) {
    const auto pasta = paths::Resolve("C:\\Quinvo\\TXT");
    const std::string nome = NomeCSVRegistro(MesReferencia, AnoReferencia);
    std::error_code ec;
    std::filesystem::remove(pasta / nome, ec);
    std::filesystem::create_directories(pasta, ec);
    const auto notas = NotasDoRegistro(*ZQuery1, Mensagens);
    const std::string texto =
        TextoCSVRegistro(c, notas, LabelMes->Caption(), LabelTotal->Caption(), LabelICMS->Caption(), Mensagens);
    if (!os::WriteFileAtomic(pasta / nome, texto)) throw Exception("Não foi possível gravar o arquivo " + nome + "!");
    ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\TXT");
  } else if (contador) {
    const std::string c_str = std::to_string(empresa);
    ArquivoContador r;
    {
      core::TEsperaScope espera;
      Application->ProcessMessages();
      const auto notas = NotasDoRegistro(*ZQuery1);
      r = ArquivoContabilidade(c, empresa, MesReferencia, AnoReferencia, notas,
                               paths::Resolve(PastaXMLNFe + c_str + "_XML_Fornecedores"),
                               PastaAds() / (c_str + "_XML_Fornecedores"), paths::Resolve("C:\\Quinvo\\TMP"),
                               DANFEDoTexto, Mensagens);
    }
    std::error_code existe;
    if (r.zip.empty() || !std::filesystem::exists(r.zip, existe)) {
      ShowMessage(
          "Não existem arquivos XML do período selecionado para enviar para a contabilidade!\n\nÉ necessário "
          "fazer a importação do XML, para depois enviar para a contabilidade.");
    } else {
      Origem = "XML";
      std::unique_ptr<support::TEnviarEmailForm1> mail(new support::TEnviarEmailForm1(this));
      mail->Edit1->SetText("XML e PDF");
      mail->Edit2->SetText(r.zip.string());
      mail->Memo1->Clear();
      for (const std::string& l :
           {std::string("Sr(a). Contador(a),"), std::string(),
            "Em anexo está o arquivo em formato ZIP com todas as notas fiscais de entrada de fornecedores (XML e "
            "PDF) do mês " +
                std::to_string(MesReferencia) + "/" + std::to_string(AnoReferencia),
            std::string(), std::string("Obrigado,"), std::string()})
        mail->Memo1->Lines().Add(l);
      mail->ShowModal();
    }
    std::error_code ec;
    if (!r.zip.empty()) std::filesystem::remove(r.zip, ec);
  } else if (conta) {
    std::vector<NotaExportada> envio;
    if (todos)
      envio = NotasDoRegistro(*ZQuery1);
    else if (ZQuery1->Active() && !ZQuery1->IsEmpty())
      envio.push_back(NotaAtual(*ZQuery1));
    ExportarContaCorrente(c, empresa, Date::Today(), envio, Mensagens);
    ShowMessage("Lançamento(s) enviado(s) para o conta corrente com sucesso!");
  }
}

// ---------------------------------------------------------------- viewing

std::string TNFEntradaForm1::ChaveDoRegistro() const {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return {};
  return Trim(ZQuery1->FieldByName("ChaveAcesso")->AsString());
}

namespace {

// A wait window an earlier operation left open goes before a message or a
// preview of these buttons.
void LiberaEspera() { delete core::MensagemEsperaForm1; }

}  // namespace

std::string& PastaXMLDocumento = invoicing::registro::PastaXMLAtual;

void TNFEntradaForm1::SpeedButton4Click(TObject*) { Visualizar(ChaveDoRegistro()); }

void TNFEntradaForm1::SpeedButton6Click(TObject*) { ConsultarPortal(ChaveDoRegistro()); }

void TNFEntradaForm1::SpeedButton12Click(TObject*) { VisualizarConsolidada(); }

void TNFEntradaForm1::Visualizar(const std::string& chave, bool consolidada) {
  if (chave.empty()) {
    ShowMessage("Não é possível exibir o Documento Auxiliar deste DFe!");
    return;
  }
  if (!MD) return;
  // The register's button reads the XML row by the record's number too.
  const std::optional<DocumentoGuardado> doc = XMLGuardado(*MD->ZConnection1, EmpresaAtual(), chave, !consolidada);
  if (!doc) {
    ShowMessage("XML não encontrado!");
    return;
  }
  MostraDocumento(doc->xml, doc->cte, consolidada);
}

namespace {

std::string CampoEmpresa(int n) { return Trim(ExtraiCampo(n, "|", TextoEmpresa)); }

// Company setting 102 (or 103): the printers' own scale unless "Não".
bool EscalaPadrao(int campo) {
  const std::string v = CampoEmpresa(campo);
  return v == "Sim" || v.empty();
}

// The footer text the previews of received documents carry.
std::string RodapeRecebidos() {
  return core::LeConfiguracao("SistemaDFeRecebidos", "Quinvo - Sistema de Gestão Empresarial");
}

// A received document is the issuer's: it never shows the company's own
// logo, whatever an earlier print of the company's documents loaded.
void PreparaRecebido(prints::TFiscDFeReport& p) {
  p.Logo.clear();
  p.Sistema = RodapeRecebidos();
}

}  // namespace

// Errors of the fiscal components go on to the application's error box.
void TNFEntradaForm1::MostraDocumento(const std::string& xml, bool cte, bool consolidada) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  const std::string orientacao = CampoEmpresa(50);
  if (cte) {
    prints::TFiscCTeDACTeRL& d = *m.FiscCTeDACTeRL1;
    d.AlterarEscalaPadrao = EscalaPadrao(102);
    PreparaRecebido(d);
    d.SetPathPDF("");
    d.CasasDecimais().SetqCom(4);
    d.CasasDecimais().SetvUnCom(4);
    d.Cancelada = false;
    if (orientacao == "Retrato") d.TipoDACTE = dfe::tiRetrato;
    if (orientacao == "Paisagem") d.TipoDACTE = dfe::tiPaisagem;
    cte::TFiscCTe& c = *m.FiscCTe1;
    c.Conhecimentos().Clear();
    c.Configuracoes().WebServices().Ambiente = dfe::taProducao;
    c.Conhecimentos().LoadFromString(xml);
    c.Conhecimentos().Imprimir();
    return;
  }
  nfe::TFiscNFe& n = *m.FiscNFe1;
  n.NotasFiscais().Clear();
  n.Configuracoes().WebServices().Ambiente = dfe::taProducao;
  n.NotasFiscais().LoadFromString(xml);
  if (!consolidada) {
    m.ConfiguraDanfe("");
    PreparaRecebido(*m.FiscNFeDANFeRL1);
    PreparaRecebido(*m.FiscNFeDANFeFPDF1);
  } else {
    prints::TFiscNFeDANFeRL& rl = *m.FiscNFeDANFeRL1;
    rl.AlterarEscalaPadrao = EscalaPadrao(102);
    PreparaRecebido(rl);
    // The PDF-writer DANFE, when field 114 picks it, would otherwise show
    // the company's logo on the supplier's document.
    PreparaRecebido(*m.FiscNFeDANFeFPDF1);
    rl.SetPathPDF("");
    rl.CasasDecimais().SetqCom(4);
    rl.CasasDecimais().SetvUnCom(4);
    rl.Cancelada = false;
    if (orientacao == "Retrato") rl.SetTipoDANFE(dfe::tiRetrato);
    if (orientacao == "Paisagem") rl.SetTipoDANFE(dfe::tiPaisagem);
    const std::string modelo = CampoEmpresa(114);
    if (modelo.empty() || modelo == "Fortes Report")
      rl.SetFiscNFe(&n);
    else
      m.FiscNFeDANFeFPDF1->SetFiscNFe(&n);
  }
  n.NotasFiscais().Imprimir();
}

// The DANFE of an NF-e just entered: the company's DANFE settings, no logo
// on either engine and the footer setting.
void TNFEntradaForm1::ImprimeNFeEntrada(const std::string& xml) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& n = *m.FiscNFe1;
  n.NotasFiscais().Clear();
  n.NotasFiscais().LoadFromString(xml);
  m.ConfiguraDanfe("");
  PreparaRecebido(*m.FiscNFeDANFeRL1);
  PreparaRecebido(*m.FiscNFeDANFeFPDF1);
  n.NotasFiscais().Imprimir();
}

// The DACTE of a CT-e just entered: the company's scale choice (field 102),
// no logo and the footer setting, the document loaded again in production.
void TNFEntradaForm1::ImprimeCTeEntrada(const std::string& xml) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  prints::TFiscCTeDACTeRL& d = *m.FiscCTeDACTeRL1;
  d.AlterarEscalaPadrao = EscalaPadrao(102);
  PreparaRecebido(d);
  cte::TFiscCTe& c = *m.FiscCTe1;
  c.Conhecimentos().Clear();
  c.Configuracoes().WebServices().Ambiente = dfe::taProducao;
  c.Conhecimentos().LoadFromString(xml);
  d.ImprimirDACTe(nullptr);
}

void TNFEntradaForm1::ConsultarPortal(const std::string& chave) {
  if (chave.empty()) {
    ShowMessage("Não é possível exibir o Documento Auxiliar deste DFe!");
    return;
  }
  if (!MD) return;
  const std::optional<DocumentoGuardado> doc = XMLGuardado(*MD->ZConnection1, EmpresaAtual(), chave);
  if (!doc) return;
  const std::string url = PaginaPortal(doc->cte);
  if (Navegador)
    Navegador(url);
  else
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string TNFEntradaForm1::PaginaPortal(bool cte) {
  // The portals' hosts are settings; the pages are the public query's.
  const std::string host = cte ? core::LeConfiguracao("PortalCTe", "www.cte.fazenda.gov.br")
                               : core::LeConfiguracao("PortalNFe", "www.nfe.fazenda.gov.br");
  return "https://" + host + "/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=" +
         (cte ? "cktLvUUKqh0=" : "7PhJ+gAVw2g=");
}

void TNFEntradaForm1::VisualizarConsolidada() {
  if (!MD) return;
  // An empty list has no type: neither a supplier's nor an own document.
  const bool linha = QyConsolidada->Active() && !QyConsolidada->IsEmpty();
  const std::string tipo = linha ? Trim(QyConsolidada->FieldByName("Tipo")->AsString()) : std::string();
  if (tipo == "P") {
    VisualizarNFePropria();
    return;
  }
  if (tipo != "F") {
    ShowMessage("Não é possível exibir o Documento Auxiliar deste DFe!");
    return;
  }
  const db::Value fornecedor = QyConsolidada->FieldByName("CodFornecedor")->AsVariant();
  const db::Value numero = QyConsolidada->FieldByName("NumeroNF")->AsVariant();
  if (ZQuery1->Active() && ZQuery1->Locate("CodEmpresa;CodFornecedor;NumeroNF", {db::Value(EmpresaAtual()), fornecedor, numero})) {
    const std::string chave = ChaveDoRegistro();
    if (!chave.empty()) {
      Visualizar(chave, true);
      return;
    }
  }
  ShowMessage("XML não encontrado!");
}

void TNFEntradaForm1::VisualizarNFePropria() {
  const db::Value venda = QyConsolidada->FieldByName("NumeroVenda")->AsVariant();
  const db::Value dia = QyConsolidada->FieldByName("DataEntrada")->AsVariant();
  const std::optional<std::string> chave =
      venda.IsNull() ? std::nullopt : ChaveAutorizadaDaVenda(*MD->ZConnection1, static_cast<int>(venda.ToInt64()));
  if (!chave) {
    LiberaEspera();
    ShowMessage("XML não encontrado!");
    return;
  }
  // An empty entry date is the zero date.
  const Date entrada = dia.IsNull() ? Date{1899, 12, 30} : dia.ToDate();
  const std::string mensal = ExtraiCampo(91, "|", TextoEmpresa);
  const std::string tipo_nf = Trim(QyConsolidada->FieldByName("TipoNF")->AsString());
  const int numero_nf = static_cast<int>(QyConsolidada->FieldByName("NumeroNF")->AsVariant().ToInt64());
  // Under monthly folders the register moves to the document's month.
  if (mensal == "SIM") {
    MesReferencia = static_cast<uint16_t>(entrada.month);
    AnoReferencia = static_cast<uint16_t>(entrada.year);
  }
  namespace reg = invoicing::registro;
  PastaXMLDocumento = reg::PastaXMLEmpresa({PastaXMLNFe, EmpresaAtual(), mensal}, entrada);
  const NFePropria n = ArquivosNFePropria(*MD->ZConnection1, static_cast<int>(venda.ToInt64()), *chave,
                                          paths::Resolve(PastaXMLDocumento));
  if (!n.arquivo) {
    LiberaEspera();
    ShowMessage("XML não encontrado!");
    return;
  }
  // Errors of the fiscal components go on to the application's error box.
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  comp.NotasFiscais().Clear();
  comp.Configuracoes().Arquivos().Salvar = true;
  comp.Configuracoes().Arquivos().SetPathSalvar(n.pasta.string());
  comp.Configuracoes().Arquivos().PathEvento = n.pasta.string();
  comp.NotasFiscais().LoadFromFile(n.arquivo->string());
  m.ConfiguraDanfe(tipo_nf);
  LiberaEspera();
  // A file that holds no NF-e has nothing to preview nor to write.
  if (comp.NotasFiscais().Count() > 0) {
    comp.NotasFiscais().Imprimir();
    m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
    comp.NotasFiscais().ImprimirPDF();
    // The PDF the writer named by the key takes the register's name when it
    // lies in the document's folder; written elsewhere, it stays as it is.
    PDFComNomeDoRegistro(n.pasta, *chave, "NFe" + std::to_string(comp.NotasFiscais().Items(0).NFe().Ide.nNF) + ".pdf");
  }
  if (!n.cce) return;
  comp.EventoNFe().Evento.Clear();
  // The letter prints on the banded DANFE with the company's scale for
  // correction letters (fields 103 and 116).
  prints::TFiscNFeDANFeRL& rl = *m.FiscNFeDANFeRL1;
  rl.AlterarEscalaPadrao = EscalaPadrao(103);
  rl.SetFiscNFe(&comp);
  rl.NovaEscala =
      CampoEmpresa(116) != "96 Pixels Padrão" && !CampoEmpresa(115).empty() ? ui::Screen->PixelsPerInch() : 96;
  if (!comp.EventoNFe().LerXMLFromString(*n.cce)) return;
  comp.ImprimirEvento();
  comp.ImprimirEventoPDF();
  // The letter's PDF takes the register's name when the writer left it in
  // the document's folder, under the sequence as it is or with a zero.
  for (const std::string& nome : {"110110" + *chave + n.seq_cce + "-procEventoNFe.pdf",
                                  "110110" + *chave + "0" + n.seq_cce + "-procEventoNFe.pdf"})
    if (const auto pdf = reg::AchaArquivo(n.pasta, nome)) {
      std::error_code ec;
      std::filesystem::copy_file(*pdf, n.pasta / ("CCe" + std::to_string(numero_nf) + ".pdf"),
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (!ec) std::filesystem::remove(*pdf, ec);
      break;
    }
}

}  // namespace quinvo::purchases
