// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

#include "purchases/incoming/forms/manifestacao_dfe_crud.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/company_certificate.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;
namespace fs = std::filesystem;

namespace {

// The certificate's password and serial as the certificate step left them,
// put back into the component before each event; never shown nor stored.
std::string g_senha_certificado, g_serie_certificado;

std::string Cnpj() { return RemoveCaracteresEspeciais(ExtraiCampo(4, "|", TextoEmpresa)); }
int Uf() {
  auto v = convert::TryParseInteger(Trim(ExtraiCampo(9, "|", TextoEmpresa)));
  return v ? static_cast<int>(*v) : 0;
}
std::string PastaDaEmpresa(const char* sufixo) { return PastaXMLNFe + std::to_string(CodEmpresaAtual) + sufixo; }
// The full XML file of a key in the supplier folder.
fs::path ArquivoCompleto(const std::string& chave) {
  return paths::Resolve(PastaDaEmpresa("_XML_Fornecedores")) / (chave + "-nfe.xml");
}

// The recipient test of the downloaded documents, through the screen's own
// lists.
DestinatarioLido DestinatarioNFe(TManifestacaoDFeForm1& tela) {
  return [&tela](const std::string& xml) { return tela.DestinatarioNFe(xml); };
}
DestinatarioLido DestinatarioCTe(TManifestacaoDFeForm1& tela) {
  return [&tela](const std::string& xml) { return tela.DestinatarioCTe(xml); };
}

std::string ChaveAtual(TManifestacaoDFeForm1& tela) {
  db::Query* q = tela.QyNFe;
  if (!q->Active() || q->IsEmpty()) return {};
  return Trim(q->FieldByName("chNFe")->AsString());
}

// After a registered Confirmação: the distribution asked, in one guard, by
// the last NSU, then for the first NSU it answered while the key's full
// file is missing, then by the last NSU again, filing a full NF-e of that
// key it finds first. Nothing is stored and the last NSU does not move.
void DocumentoCompleto(nfe::TFiscNFe& comp, const std::string& chave) {
  try {
    const int uf = comp.Configuracoes().WebServices().UFCodigo();
    const std::string cnpj = comp.SSL().CertCNPJ();
    const std::string ultimo = std::to_string(UltimoNSU(*MD->ZConnection1, CodEmpresaAtual));
    auto& d = comp.WebServices().DistribuicaoDFe;
    comp.DistribuicaoDFePorUltNSU(uf, cnpj, ultimo);
    std::string primeiro;
    if (d.retDistDFeInt().docZip.Count() > 0) primeiro = d.retDistDFeInt().docZip.Items(0).NSU;
    const fs::path arquivo = ArquivoCompleto(chave);
    if (!fs::exists(arquivo) && !primeiro.empty()) comp.DistribuicaoDFePorNSU(uf, cnpj, primeiro);
    if (fs::exists(arquivo)) return;
    comp.DistribuicaoDFePorUltNSU(uf, cnpj, ultimo);
    const auto& r = d.retDistDFeInt();
    if (r.cStat != 138 || r.docZip.Count() == 0) return;
    const auto& doc = r.docZip.Items(0);
    if (doc.schema == dfe::schprocNFe && text::OnlyDigits(doc.resDFe.chDFe) == chave && !doc.XML.empty()) {
      std::error_code ec;
      fs::create_directories(arquivo.parent_path(), ec);
      os::WriteFileAtomic(arquivo, doc.XML);
    }
  } catch (const std::exception&) {
  }
}

// The events of the rows the all-rows box (or the current row) gives.
void EnviaSelecionadas(TManifestacaoDFeForm1& tela, const Manifestacao& m) {
  db::Query* q = tela.QyNFe;
  if (!q->Active() || q->IsEmpty()) return;
  std::vector<std::string> chaves;
  if (tela.CheckBox1->Checked()) {
    std::vector<std::string> todas;
    for (q->First(); !q->Eof(); q->Next()) todas.push_back(Trim(q->FieldByName("chNFe")->AsString()));
    // From the first row without the kind's flag (the first row when every
    // one has it) to the end.
    size_t inicio = 0;
    for (size_t i = 0; i < todas.size(); ++i)
      if (!FlagDoTipo(m, LeFlags(*MD->ZConnection1, CodEmpresaAtual, todas[i]))) {
        inicio = i;
        break;
      }
    chaves.assign(todas.begin() + static_cast<std::ptrdiff_t>(inicio), todas.end());
  } else {
    chaves.push_back(ChaveAtual(tela));
  }
  for (const std::string& chave : chaves) {
    Application->ProcessMessages();
    if (!PodeManifestar(m, LeFlags(*MD->ZConnection1, CodEmpresaAtual, chave))) continue;
    q->Locate("chNFe", db::Value(chave));
    EnviarManifestacaoNFe(tela);
  }
}

// "Desconhecimento" and "Operação não Realizada": the confirmation, the
// event, the row marked with that event alone whatever the answer.
void RegistraJustificada(TManifestacaoDFeForm1& tela, const char* pergunta, const char* origem) {
  db::Query* q = tela.QyNFe;
  if (!MD || !q->Active() || q->IsEmpty()) return;
  if (!Confirmacao(pergunta)) return;
  Origem = origem;
  PassoCertificado(*tela.Fiscal());
  tela.ConfiguraFiscal();
  const std::string chave = ChaveAtual(tela);
  EnviarManifestacaoNFe(tela);
  MarcaSomenteManifestacao(*MD->ZConnection1, CodEmpresaAtual, chave, *ManifestacaoDaOrigem(origem));
  tela.RecarregaLista();
  q->First();
}

}  // namespace

void PassoCertificado(dfe::TFiscDFe& comp) {
  // Only the settings' password and serial go to the component: a
  // certificate that is missing, locked or expired fails the request that
  // needs it, and the request reports it.
  const std::string modo = ExtraiCampo(87, "|", TextoEmpresa);
  if (!modo.empty() && modo != "2") {
    comp.Configuracoes().Certificados().SetSenha(ExtraiCampo(88, "|", TextoEmpresa));
    comp.Configuracoes().Certificados().SetNumeroSerie(ExtraiCampo(89, "|", TextoEmpresa));
  } else {
    invoicing::EscolheCertificadoEmpresa(comp);
  }
  g_senha_certificado = comp.Configuracoes().Certificados().Senha();
  g_serie_certificado = comp.Configuracoes().Certificados().NumeroSerie();
}

void PreparaDistribuicao(dfe::TFiscDFe& comp, const std::string& pasta) {
  PassoCertificado(comp);
  PastaDaDistribuicao(comp, pasta);
}

void PastaDaDistribuicao(dfe::TFiscDFe& comp, const std::string& pasta) {
  comp.Configuracoes().Arquivos().DownloadDFe.PathDownload = pasta;
  comp.Configuracoes().WebServices().SetTimeOut(15000);
}

void CriarPastasXMLManifestacao() {
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3, MD->ZQuery4}) q->SQL.Clear();
  std::error_code ec;
  for (const char* sufixo : {"_XML_Fornecedores", "_XML_CTe"})
    fs::create_directories(paths::Resolve(PastaDaEmpresa(sufixo)), ec);
}

void FecharTabelasManifestacao(TManifestacaoDFeForm1& tela) {
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3, MD->ZQuery4, MD->ZQuery5}) {
      q->Close();
      q->SQL.Clear();
    }
  for (db::Query* q : {tela.QyNFe, tela.QyCTe, tela.QyBancos}) q->Close();
}

void BaixarNFePorNSU(TManifestacaoDFeForm1& tela) {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  nfe::TFiscNFe& comp = *tela.Fiscal();
  auto& d = comp.WebServices().DistribuicaoDFe;
  try {
    comp.DistribuicaoDFePorUltNSU(Uf(), Cnpj(), std::to_string(UltimoNSU(c, CodEmpresaAtual)));
    const ResultadoDistribuicao g = GuardaDistribuicao(c, CodEmpresaAtual, d.retDistDFeInt(), Cnpj(), false,
                                                       DestinatarioNFe(tela));
    // A document that could not be stored ended the answer with its
    // rejection, before the list is reloaded.
    if (g.falhas == 0 && d.retDistDFeInt().cStat == 138) {
      tela.RecarregaLista();
      tela.QyNFe->Last();
      ShowMessage("Consulta terminada!");
    } else if (!g.mensagem.empty()) {
      ShowMessage(g.mensagem);
    }
  } catch (const std::exception& e) {
    // The last NSU still moves to the answer's.
    GuardaDistribuicao(c, CodEmpresaAtual, d.retDistDFeInt(), Cnpj(), false, DestinatarioNFe(tela));
    ShowMessage("Rejeição: " + std::to_string(d.retDistDFeInt().cStat) + "\n\n" + e.what());
  }
}

void BaixarCTePorNSU(TManifestacaoDFeForm1& tela) {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  cte::TFiscCTe& comp = *tela.FiscalCTe();
  auto& d = comp.WebServices().DistribuicaoDFe;
  try {
    comp.DistribuicaoDFePorUltNSU(Uf(), Cnpj(), std::to_string(UltimoNSU(c, CodEmpresaAtual, true)));
    if (!d.retDistDFeInt) return;
    const nfe::TRetDistDFeInt& r = *d.retDistDFeInt;
    const ResultadoDistribuicao g = GuardaDistribuicao(c, CodEmpresaAtual, r, Cnpj(), true, DestinatarioCTe(tela));
    // Each CT-e of the answer entered as from its file, up to a document
    // that could not be stored; one that cannot be entered ends the loop
    // with its rejection.
    OpcoesPasta o = tela.OpcoesLancamento();
    o.cte = true;
    o.pasta_xml = paths::Resolve(PastaDaEmpresa("_XML_CTe"));
    ImportaCTesDaResposta(c, CodEmpresaAtual, r, Cnpj(), o, DestinatarioCTe(tela), g.tratados);
    if (g.falhas == 0 && r.cStat == 138) {
      tela.RecarregaLista(true);
      tela.QyCTe->Last();
      ShowMessage("Consulta terminada!");
    } else if (!g.mensagem.empty()) {
      ShowMessage(g.mensagem);
    }
  } catch (const std::exception& e) {
    if (d.retDistDFeInt)
      GuardaDistribuicao(c, CodEmpresaAtual, *d.retDistDFeInt, Cnpj(), true, DestinatarioCTe(tela));
    ShowMessage("Rejeição: " + std::to_string(d.retDistDFeInt ? d.retDistDFeInt->cStat : 0) + "\n\n" + e.what());
  }
}

void BaixarXMLCompletoNFe(TManifestacaoDFeForm1& tela) {
  if (!MD) return;
  const std::string chave = ChaveAtual(tela);
  if (chave.empty() || fs::exists(ArquivoCompleto(chave))) return;
  core::TEsperaScope espera;
  try {
    tela.Fiscal()->DistribuicaoDFePorUltNSU(Uf(), Cnpj(),
                                            std::to_string(UltimoNSU(*MD->ZConnection1, CodEmpresaAtual)));
  } catch (const std::exception&) {
  }
}

void EnviarManifestacaoNFe(TManifestacaoDFeForm1& tela) {
  const Manifestacao* m = ManifestacaoDaOrigem(Origem);
  if (!MD || !m) return;
  const std::string chave = ChaveAtual(tela);
  nfe::TFiscNFe& comp = *tela.Fiscal();
  comp.EventoNFe().Evento.Clear();
  comp.Configuracoes().Certificados().SetSenha(g_senha_certificado);
  comp.Configuracoes().Certificados().SetNumeroSerie(g_serie_certificado);
  auto& ev = comp.EventoNFe().Evento.New().InfEvento;
  ev.SetcOrgao(91);
  ev.chNFe = chave;
  ev.CNPJ = comp.SSL().CertCNPJ();
  ev.dhEvento = NowLocal();
  ev.tpEvento = m->tipo;
  if (*m->titulo) {
    // A cancelled box answers its empty default.
    std::string justificativa;
    if (!InputQuery(m->titulo, "Justificativa", justificativa)) justificativa.clear();
    // The published limits of the justification: 15 to 255 characters (not
    // bytes: an accented letter takes two in UTF-8).
    if (text::Utf8Length(Trim(justificativa)) < 15 || text::Utf8Length(justificativa) > 255) {
      ShowMessage("A justificativa deve ter de 15 a 255 caracteres!");
      Abort();
    }
    ev.detEvento.xJust = justificativa;
  }
  comp.EnviarEvento(1);
  const auto& r = comp.EventoNFe().Evento.Items(0).RetInfEvento;
  const std::string rejeicao = RegistraRespostaEvento(*MD->ZConnection1, CodEmpresaAtual, chave, *m, r.cStat, r.xMotivo);
  if (!rejeicao.empty()) {
    ShowMessage(rejeicao);
    return;
  }
  if (r.cStat == 135 && m->tipo == dfe::teManifDestConfirmacao) DocumentoCompleto(comp, chave);
}

void EnviarManifestacaoNFeSelecionadas(TManifestacaoDFeForm1& tela) {
  const Manifestacao* m = ManifestacaoDaOrigem(Origem);
  if (!MD || !m) return;
  const bool todas = tela.CheckBox1->Checked();
  const std::string atual = ChaveAtual(tela);
  EnviaSelecionadas(tela, *m);
  nfe::TFiscNFe& comp = *tela.Fiscal();
  comp.NotasFiscais().Clear();
  comp.EventoNFe().Evento.Clear();
  tela.RecarregaLista();
  if (todas)
    tela.QyNFe->Last();
  else
    tela.QyNFe->Locate("chNFe", db::Value(atual));
}

void RegistrarDesconhecimentoNFe(TManifestacaoDFeForm1& tela) {
  RegistraJustificada(tela, "Confirma o Desconhecimento da Operação?", "Desconhece");
}

void RegistrarOperacaoNaoRealizadaNFe(TManifestacaoDFeForm1& tela) {
  RegistraJustificada(tela, "Confirma a Operação não Realizada?", "Op Nao Realizada");
}

}  // namespace quinvo::purchases
