#include "prints/templates/fisc_nfe_danfe_fr.h"

#include <map>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/base/access_key.h"
#include "dfe/base/exception.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/uf_codes.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "nfe/codes/legacy_conversions.h"
#include "nfe/codes/payment_codes.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/sinks.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/pdf_names.h"

namespace quinvo::prints {

namespace {

namespace fs = std::filesystem;
namespace fv = dfe::FiscValidador;
using report::NamedTable;
using report::TableField;

constexpr const char* kRodapePadrao = "Quinvo - Sistema de Gestão Empresarial";
constexpr const char* kPortal = "www.nfe.fazenda.gov.br";

using nfe::Currency;
double D(Currency c) { return static_cast<double>(c); }
bool Zero(dfe::TDateTime d) { return d == dfe::TDateTime{}; }
std::string Curta(dfe::TDateTime d) { return Zero(d) ? "" : FormatDateTimePattern(d, "dd/mm/yyyy"); }
std::string Longa(dfe::TDateTime d) { return Zero(d) ? "" : FormatDateTimePattern(d, "dd/mm/yyyy hh:nn:ss"); }
std::string Moeda(double v) { return FormatarComMascara(v, ",0.00"); }

struct Definicao {
  const char* nome;
  std::vector<std::pair<const char*, size_t>> campos;
};

const Definicao kDefinicoes[] = {
  {"Identificacao", {{"Id", 44}, {"Versao", 0}, {"Chave", 60}, {"cUF", 2}, {"cNF", 9}, {"NatOp", 60}, {"IndPag", 1}, {"Mod_", 2}, {"Serie", 3}, {"NNF", 11}, {"DEmi", 19}, {"DSaiEnt", 10}, {"TpNF", 1}, {"CMunFG", 7}, {"TpImp", 1}, {"TpEmis", 1}, {"CDV", 1}, {"TpAmb", 1}, {"FinNFe", 1}, {"ProcEmi", 1}, {"VerProc", 6}, {"HoraSaida", 10}, {"MensagemFiscal", 200}, {"URL", 1000}, {"xPed", 20}}},
  {"Emitente", {{"CNPJ", 18}, {"XNome", 60}, {"XFant", 60}, {"XLgr", 60}, {"Nro", 60}, {"XCpl", 60}, {"XBairro", 60}, {"CMun", 7}, {"XMun", 60}, {"UF", 2}, {"CEP", 9}, {"CPais", 4}, {"XPais", 60}, {"Fone", 17}, {"IE", 15}, {"IM", 15}, {"IEST", 15}, {"CRT", 1}, {"DESCR_CST", 30}, {"DADOS_ENDERECO", 1000}, {"CRT_Descricao", 60}}},
  {"Destinatario", {{"CNPJCPF", 20}, {"XNome", 60}, {"XLgr", 60}, {"Nro", 60}, {"XCpl", 60}, {"XBairro", 60}, {"CMun", 7}, {"XMun", 60}, {"UF", 2}, {"CEP", 9}, {"CPais", 4}, {"XPais", 60}, {"Fone", 17}, {"IE", 18}, {"Consumidor", 400}}},
  {"Parametros", {{"poscanhoto", 1}, {"ResumoCanhoto", 200}, {"Mensagem0", 60}, {"Imagem", 256}, {"Sistema", 300}, {"Usuario", 60}, {"Site", 60}, {"Email", 60}, {"Desconto", 60}, {"TotalLiquido", 60}, {"ChaveAcesso_Descricao", 90}, {"Contingencia_ID", 36}, {"Contingencia_Descricao", 60}, {"Contingencia_Valor", 60}, {"LinhasPorPagina", 0}, {"LogoExpandido", 1}, {"DESCR_CST", 30}, {"ConsultaAutenticidade", 300}, {"sDisplayFormat", 25}, {"iFormato", 0}, {"Casas_qCom", 0}, {"Casas_vUnCom", 0}, {"Mask_qCom", 30}, {"Mask_vUnCom", 30}, {"LogoCarregado", 0}, {"QrCodeCarregado", 0}, {"QrCodeLateral", 1}, {"ImprimeEm1Linha", 1}, {"ImprimeEmDuasLinhas", 1}, {"DescricaoViaEstabelec", 30}, {"QtdeItens", 0}, {"ExpandirDadosAdicionaisAuto", 1}, {"ImprimeDescAcrescItem", 0}, {"nProt", 30}, {"dhRecbto", 0}, {"poscanhotolayout", 1}, {"ExibeICMSDesoneradoComoDesconto", 0}, {"ExibeQrCodeNFe", 1}}},
  {"DadosProdutos", {{"CProd", 60}, {"cEAN", 60}, {"XProd", 120}, {"infAdProd", 1000}, {"NCM", 9}, {"EXTIPI", 8}, {"genero", 8}, {"CFOP", 4}, {"UCom", 6}, {"QCom", 0}, {"VUnCom", 0}, {"VProd", 18}, {"cEANTrib", 60}, {"UTrib", 6}, {"QTrib", 0}, {"vUnTrib", 0}, {"vFrete", 18}, {"vOutro", 18}, {"vSeg", 18}, {"vDesc", 18}, {"ORIGEM", 1}, {"CST", 3}, {"vBC", 18}, {"pICMS", 18}, {"vICMS", 18}, {"vIPI", 18}, {"vIPIDevol", 18}, {"pIPI", 18}, {"VTotTrib", 18}, {"ChaveNFe", 50}, {"vISSQN", 18}, {"vBcISSQN", 18}, {"vBcST", 18}, {"pMVAST", 18}, {"pICMSST", 18}, {"vICMSST", 18}, {"DescricaoProduto", 10000}, {"Unidade", 14}, {"Quantidade", 50}, {"ValorUnitario", 50}, {"ValorLiquido", 18}, {"ValorAcrescimos", 18}, {"ValorDescontos", 18}, {"xPed", 15}, {"nItemPed", 6}, {"VTribChave", 30}, {"VTribFed", 0}, {"VTribEst", 0}, {"VTribMun", 0}, {"vSegVisivel", 0}, {"vOutroVisivel", 0}, {"vFreteVisivel", 0}, {"ValorDescontosVisivel", 0}, {"vBCIPI", 18}, {"cClassTrib", 6}, {"vBCIBSCBS", 18}, {"pIBSUF", 18}, {"vIBSUF", 18}, {"pIBSMun", 18}, {"vIBSMun", 18}, {"pCBS", 18}, {"vCBS", 18}, {"vBCIS", 18}, {"pIS", 18}, {"vIS", 18}, {"DescricaoProdutoRTC", 10000}}},
  {"CalculoImposto", {{"VBC", 0}, {"VICMS", 0}, {"VBCST", 0}, {"VST", 0}, {"VProd", 0}, {"VFrete", 0}, {"VSeg", 0}, {"VDesc", 0}, {"vICMSDeson", 0}, {"VII", 0}, {"VIPI", 0}, {"VPIS", 0}, {"VCOFINS", 0}, {"VOutro", 0}, {"VNF", 0}, {"VTotTrib", 0}, {"VTribPerc", 0}, {"VTribFonte", 100}, {"vTotPago", 0}, {"vNFTot", 0}, {"vCBS", 0}, {"vIBS", 0}, {"vIS", 0}, {"vTroco", 0}, {"ValorApagar", 0}, {"VFCP", 0}, {"VFCPST", 0}, {"VFCPSTRet", 0}, {"VIPIDevol", 0}, {"VTribChave", 30}, {"VTribFed", 0}, {"VTribEst", 0}, {"VTribMun", 0}, {"vSegVisivel", 0}, {"vOutroVisivel", 0}, {"vFreteVisivel", 0}, {"vICMSUFDest", 0}, {"vFCPUFDest", 0}, {"qBCMono", 0}, {"vICMSMono", 0}, {"qBCMonoReten", 0}, {"vICMSMonoReten", 0}, {"vIBSUF", 0}, {"vIBSMun", 0}, {"vIBSMono", 0}, {"vCBSMono", 0}, {"vIBSMonoReten", 0}, {"vCBSMonoReten", 0}}},
  {"Transportador", {{"ModFrete", 20}, {"CNPJCPF", 18}, {"XNome", 60}, {"IE", 15}, {"XEnder", 60}, {"XMun", 60}, {"UF", 2}}},
  {"Fatura", {{"iForma", 0}, {"Pagamento", 20}, {"nFat", 60}, {"vOrig", 0}, {"vDesc", 0}, {"vLiq", 0}}},
  {"Duplicatas", {{"NDup", 60}, {"DVenc", 10}, {"VDup", 0}, {"ChaveNFe", 50}}},
  {"Pagamento", {{"tPag", 50}, {"vPag", 0}, {"vTroco", 0}, {"CNPJ", 50}, {"tBand", 50}, {"cAut", 20}}},
  {"InformacoesAdicionais", {{"OBS", 6900}, {"LinhasOBS", 0}, {"MensagemSEFAZ", 200}}},
  {"Eventos", {{"DescricaoTipoEvento", 150}, {"Modelo", 2}, {"Serie", 3}, {"Numero", 9}, {"MesAno", 5}, {"Barras", 44}, {"ChaveAcesso", 60}, {"cOrgao", 0}, {"tpAmb", 100}, {"dhEvento", 0}, {"TipoEvento", 6}, {"DescEvento", 100}, {"nSeqEvento", 0}, {"versaoEvento", 10}, {"cStat", 0}, {"xMotivo", 100}, {"nProt", 20}, {"dhRegEvento", 0}, {"xJust", 0}, {"xCondUso", 0}, {"xCorrecao", 0}}},
  {"Inutilizacao", {{"ID", 44}, {"CNPJ", 20}, {"nProt", 20}, {"Modelo", 0}, {"Serie", 0}, {"Ano", 0}, {"nNFIni", 0}, {"nNFFin", 0}, {"xJust", 50}, {"versao", 20}, {"TpAmb", 32}, {"verAplic", 20}, {"cStat", 0}, {"xMotivo", 50}, {"cUF", 2}, {"dhRecbto", 0}}},

  {"LocalRetirada", {{"CNPJ", 18}, {"XLgr", 60}, {"Nro", 60}, {"XCpl", 60}, {"XBairro", 60}, {"CMun", 7}, {"XMun", 60},
                     {"UF", 2}, {"XNome", 60}, {"CEP", 9}, {"CPais", 4}, {"XPais", 60}, {"Fone", 17}, {"IE", 15}}},
  {"LocalEntrega", {{"CNPJ", 18}, {"XLgr", 60}, {"Nro", 60}, {"XCpl", 60}, {"XBairro", 60}, {"CMun", 7}, {"XMun", 60},
                    {"UF", 2}, {"XNome", 60}, {"CEP", 9}, {"CPais", 4}, {"XPais", 60}, {"Fone", 17}, {"IE", 15}}},
  {"ISSQN", {{"vSERV", 0}, {"vBC", 0}, {"vISS", 0}, {"vDescIncond", 0}, {"vISSRet", 0}}},
  {"Veiculo", {{"PLACA", 8}, {"UF", 2}, {"RNTC", 20}}},
  {"Volumes", {{"QVol", 0}, {"Esp", 60}, {"Marca", 60}, {"NVol", 60}, {"PesoL", 0}, {"PesoB", 0}}},
};

std::string BytesLogo(const std::string& logo) {
  std::error_code ec;
  if (logo.size() < 4096 && fs::is_regular_file(logo, ec)) {
    // A logo past the logo limit is left out, as the banded prints do.
    if (fs::file_size(logo, ec) > TDFeReportFortes::kLimiteLogo) return {};
    std::ifstream in(logo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return logo;
}

bool LeiauteNFCe(const nfe::TNFe& n) {
  return n.Ide.modelo == 65 || (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2);
}

}  // namespace

std::string PadronizarTexto(const std::string& s) {
  // Latin-1 letters by code point, from U+00C0.
  static const char kPlanas[] = "AAAAAA CEEEEIIII NOOOOO  UUUUY  AAAAAA CEEEEIIII NOOOOO  UUUUY Y";
  std::string r;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      if (c == ' ' || c == '\'' || c == '-' || (c >= '0' && c <= '9')) r += static_cast<char>(c);
      else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += text::UpperAscii(static_cast<char>(c));
      continue;
    }
    size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    unsigned cp = n == 2 ? ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1 < s.size() ? i + 1 : i]) & 0x3F) : 0;
    i += std::min(n, s.size() - i);
    char p = ' ';
    if (cp >= 0xC0 && cp <= 0xFF) p = kPlanas[cp - 0xC0];
    r += p;
  }
  return r;
}

// ---- The holder ----

TFiscNFeFRClass::TFiscNFeFRClass(TFiscNFeDANFEFR* AOwner) : FOwner(AOwner) {
  if (!AOwner) throw nfe::EFiscNFeException("AOwner deve ser do tipo TFiscDFeDANFeReport");
  for (const Definicao& d : kDefinicoes) {
    std::vector<TableField> campos;
    for (const auto& [nome, tamanho] : d.campos) campos.push_back({nome, tamanho, true});
    Tabelas.Add(d.nome, campos);
  }
}

const TModeloNFe& TFiscNFeFRClass::CarregarModelo(TTipoModeloNFe tipo) {
  const std::string& valor = tipo == TTipoModeloNFe::Danfe    ? FastFile
                             : tipo == TTipoModeloNFe::Evento ? FastFileEvento
                                                              : FastFileInutilizacao;
  const std::string qual = tipo == TTipoModeloNFe::Danfe    ? "do DANFE"
                           : tipo == TTipoModeloNFe::Evento ? "do EVENTO"
                                                            : "de INUTILIZAÇÃO";
  if (text::Trim(valor).empty())
    throw EFiscNFeDANFEFR("Caminho do arquivo de impressão " + qual + " não assinalado.");
  const std::string fim = valor.size() >= 4 ? text::UpperAscii(valor.substr(valor.size() - 4)) : "";
  if (fim != ".FR3") {
    const std::string t = text::Trim(valor);
    throw EFiscNFeDANFEFR("Modelo de impressão " + qual + " em texto não suportado: \"" + t.substr(0, 40) +
                          (t.size() > 40 ? "..." : "") + "\".");
  }
  std::error_code ec;
  // The installation path as the settings write it ("C:\\Quinvo\\NFe\\...").
  if (!fs::is_regular_file(paths::Resolve(valor), ec))
    throw EFiscNFeDANFEFR("Caminho do arquivo de impressão " + qual + " \"" + valor + "\" inválido.");
  const TModeloNFe* m = ModelosNFe().Find(valor);
  if (!m || m->tipo != tipo)
    throw EFiscNFeDANFEFR("Modelo de impressão " + qual + " \"" + valor + "\" não suportado.");
  return *m;
}

void TFiscNFeFRClass::CarregaDadosNFe() {
  CarregaParametros();
  CarregaIdentificacao();
  CarregaEmitente();
  CarregaDestinatario();
  CarregaDadosProdutos();
  CarregaCalculoImposto();
  CarregaTransportador();
  CarregaVeiculo();
  CarregaVolumes();
  CarregaDuplicatas();
  CarregaISSQN();
  CarregaLocalRetirada();
  CarregaLocalEntrega();
  CarregaFatura();
  CarregaPagamento();
  CarregaInformacoesAdicionais();
}

void TFiscNFeFRClass::CarregaParametros() {
  TFiscNFeDANFEFR& o = *FOwner;
  NamedTable& t = Tabelas["Parametros"];
  t.Clear();
  t.Append();
  std::string mensagem;
  auto adicionar = [&](const std::string& s) { mensagem = text::Trim(mensagem + (mensagem.empty() ? "" : "\r\n") + s); };
  t.Set("ConsultaAutenticidade", std::string("Consulta de autenticidade no portal nacional da NF-e\r") + kPortal +
                                     "/portal ou no site da Sefaz autorizadora");
  t.Set("ExibeICMSDesoneradoComoDesconto", o.ExibeICMSDesoneradoComoDesconto ? "1" : "0");
  const bool comQr = FNFe && FNFe->Ide.modelo == 55 && !text::Trim(FNFe->infNFeSupl.qrCode).empty();
  t.Set("ExibeQrCodeNFe", comQr ? "S" : "N");
  t.Set("poscanhoto", std::to_string(static_cast<int>(o.PosCanhoto)));
  t.Set("poscanhotolayout", std::to_string(static_cast<int>(o.PosCanhotoLayout)));
  if (FNFe && !FNFe->infNFe.ID.empty()) {
    const nfe::TNFe& n = *FNFe;
    const auto& proc = n.procNFe;
    if (o.ExibeResumoCanhoto)
      t.Set("ResumoCanhoto", !o.TextoResumoCanhoto.empty()
                                 ? o.TextoResumoCanhoto
                                 : "Emissão: " + Curta(n.Ide.dEmi) + "  Dest/Reme: " + n.Dest.xNome +
                                       "  Valor Total: " + Moeda(D(n.Total.ICMSTot.vNF)));
    const int s = proc.cStat;
    if (n.Ide.tpAmb == dfe::taHomologacao) adicionar("SEM VALOR FISCAL");
    if (s == 101 || s == 135 || s == 151 || s == 155 || o.Cancelada) adicionar("NFE CANCELADA");
    if (s == 110 || s == 301 || s == 302 || s == 303) adicionar("NFe DENEGADA pelo Fisco");
    if (o.Protocolo.empty() && proc.nProt.empty()) adicionar("Sem Autorização de Uso da SEFAZ");
    if (n.Ide.tpImp == dfe::tiSimplificado) adicionar("EMISSÃO NORMAL");
    const std::string recebido = Longa(proc.dhRecbto);
    switch (n.Ide.tpEmis) {
      case dfe::teContingencia:
      case dfe::teFSDA: {
        const std::string chave = o.FiscNFe() ? o.FiscNFe()->GerarChaveContingencia(n) : "";
        t.Set("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        t.Set("Contingencia_ID", chave);
        t.Set("Contingencia_Descricao", "DADOS DA NF-E");
        t.Set("Contingencia_Valor", dfe::FormatarChaveAcesso(chave));
        t.Set("ConsultaAutenticidade", "");
        break;
      }
      case dfe::teDPEC:
        if (!proc.nProt.empty()) {
          t.Set("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
          t.Set("Contingencia_Valor", proc.nProt + " " + recebido);
        } else {
          t.Set("Contingencia_Descricao", "NÚMERO DE REGISTRO DPEC");
          if (!o.Protocolo.empty()) t.Set("Contingencia_Valor", o.Protocolo);
        }
        break;
      case dfe::teOffLine:
        t.Set("Contingencia_Valor", proc.nProt + " " + recebido);
        t.Set("nProt", proc.nProt);
        if (!Zero(proc.dhRecbto)) t.Set("dhRecbto", Longa(proc.dhRecbto));
        break;
      default: {
        t.Set("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        t.Set("Contingencia_ID", "");
        t.Set("Contingencia_Descricao", o.Cancelada || s == 101 || s == 151 || s == 155
                                            ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                                        : s == 110 || s == 301 || s == 302 || s == 303
                                            ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                            : "PROTOCOLO DE AUTORIZAÇÃO DE USO");
        if (o.Protocolo.empty()) {
          t.Set("Contingencia_Valor", proc.nProt.empty() ? "NFe sem Autorização de Uso da SEFAZ"
                                                         : proc.nProt + " " + recebido);
          t.Set("nProt", proc.nProt);
          if (!Zero(proc.dhRecbto)) t.Set("dhRecbto", Longa(proc.dhRecbto));
        } else {
          t.Set("Contingencia_Valor", o.Protocolo);
          const size_t h = o.Protocolo.find('-');
          if (h == std::string::npos) {
            t.Set("nProt", text::Trim(o.Protocolo));
          } else {
            t.Set("nProt", text::Trim(o.Protocolo.substr(0, h)));
            const std::string quando = text::Trim(o.Protocolo.substr(h + 1));
            int d = 0, m = 0, a = 0, hh = 0, mm = 0, ss = 0;
            if (std::sscanf(quando.c_str(), "%2d/%2d/%4d %2d:%2d:%2d", &d, &m, &a, &hh, &mm, &ss) == 6)
              t.Set("dhRecbto", Longa(dfe::EncodeDateTime(a, m, d, hh, mm, ss)));
          }
        }
      }
    }
    t.SetNumber("QtdeItens", n.Det.Count());
  }
  if (!mensagem.empty()) mensagem += "\n\r";
  t.Set("Mensagem0", mensagem + o.MarcaDaguaMSG);
  t.Set("LogoExpandido", o.ExpandeLogoMarca ? "1" : "0");
  t.Set("Sistema", o.Sistema.empty() ? kRodapePadrao : o.Sistema);
  t.Set("Usuario", o.Usuario.empty() ? "" : " - " + o.Usuario);
  t.Set("Site", o.Site);
  t.Set("Email", o.Email);
  t.Set("Desconto", o.ImprimeDescPorPercentual ? "%" : "VALOR");
  t.Set("TotalLiquido", o.ImprimeTotalLiquido ? "LÍQUIDO" : "TOTAL");
  t.SetNumber("LinhasPorPagina", 0);
  t.Set("ExpandirDadosAdicionaisAuto", o.ExpandirDadosAdicionaisAuto ? "S" : "N");
  t.Set("sDisplayFormat", ",0.%.*d");
  t.SetNumber("iFormato", static_cast<int>(o.CasasDecimais().Formato));
  t.SetNumber("Casas_qCom", o.CasasDecimais().qCom());
  t.SetNumber("Casas_vUnCom", o.CasasDecimais().vUnCom());
  t.Set("Mask_qCom", o.CasasDecimais().MaskqCom);
  t.Set("Mask_vUnCom", o.CasasDecimais().MaskvUnCom);
  t.SetNumber("ImprimeDescAcrescItem", static_cast<int>(o.ImprimeDescAcrescItem));
  if (!o.Logo.empty()) {
    t.Set("Imagem", o.Logo);
    t.Set("LogoCarregado", BytesLogo(o.Logo));
  }
}

void TFiscNFeFRClass::CarregaIdentificacao() {
  const nfe::TNFe& n = *FNFe;
  const auto& i = n.Ide;
  NamedTable& t = Tabelas["Identificacao"];
  t.Clear();
  t.Append();
  t.Set("Id", dfe::RemoverPrefixoChave(n.infNFe.ID));
  t.SetNumber("Versao", n.infNFe.Versao);
  t.Set("Chave", dfe::FormatarChaveAcesso(dfe::RemoverPrefixoChave(n.infNFe.ID)));
  t.Set("cUF", std::to_string(i.cUF));
  t.Set("cNF", std::to_string(i.cNF));
  t.Set("NatOp", i.natOp);
  t.Set("IndPag", nfe::IndicadorPagamentoToStr(i.indPag));
  t.Set("Mod_", std::to_string(i.modelo));
  t.Set("Serie", std::to_string(i.serie));
  t.Set("NNF", FOwner->FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(i.nNF))
                                               : std::to_string(i.nNF));
  const bool nfce = LeiauteNFCe(n);
  t.Set("DEmi", nfce ? Longa(i.dEmi) : Curta(i.dEmi));
  t.Set("DSaiEnt", Curta(i.dSaiEnt));
  t.Set("TpNF", std::to_string(static_cast<int>(i.tpNF)));
  t.Set("CMunFG", std::to_string(i.cMunFG));
  t.Set("TpImp", dfe::TipoImpressaoToStr(i.tpImp));
  t.Set("TpEmis", dfe::TipoEmissaoToStr(i.tpEmis));
  t.Set("CDV", std::to_string(i.cDV));
  t.Set("TpAmb", i.tpAmb == dfe::taHomologacao ? "2" : "1");
  t.Set("FinNFe", nfe::FinalidadeNFeToStr(i.finNFe));
  t.Set("ProcEmi", dfe::ProcessoEmissaoToStr(i.procEmi));
  t.Set("VerProc", i.verProc);
  if (n.infNFe.Versao < 3) {
    if (!Zero(i.hSaiEnt)) t.Set("HoraSaida", FormatDateTimePattern(i.hSaiEnt, "hh:nn:ss"));
  } else if (const auto h = DecodeDateTime(i.dSaiEnt); !Zero(i.dSaiEnt) && (h.hour || h.minute || h.second)) {
    t.Set("HoraSaida", FormatDateTimePattern(i.dSaiEnt, "hh:nn:ss"));
  }
  if (nfce) {
    std::string m;
    if (i.tpEmis != dfe::teNormal && n.procNFe.nProt.empty()) m = "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização";
    if (i.tpAmb == dfe::taHomologacao) m += "\r\n\r\nEMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    t.Set("MensagemFiscal", text::Trim(m));
    // The note's own consultation address, else the one the component gives
    // for its state, environment and version.
    std::string url = n.infNFeSupl.urlChave;
    // Without the component's services table the print goes on without it.
    if (url.empty() && FOwner->FiscNFe()) {
      try {
        url = FOwner->FiscNFe()->GetURLConsultaNFCe(i.cUF, i.tpAmb, n.infNFe.Versao);
      } catch (const dfe::EFiscDFeException&) {
        url.clear();
      }
    }
    t.Set("URL", url);
  } else {
    t.Set("xPed", n.compra.xPed);
  }
}

namespace {
template <class Endereco>
void CarregaEndereco(NamedTable& t, const Endereco& e) {
  t.Set("XLgr", e.xLgr);
  t.Set("Nro", e.nro);
  t.Set("XCpl", e.xCpl);
  t.Set("XBairro", e.xBairro);
  t.Set("CMun", std::to_string(e.cMun));
  t.Set("XMun", PadronizarTexto(e.xMun));
  t.Set("UF", e.UF);
  t.Set("CEP", fv::FormatarCEPInt(e.CEP));
  t.Set("CPais", std::to_string(e.cPais));
  t.Set("XPais", e.xPais);
  t.Set("Fone", fv::FormatarFone(e.fone));
}
}  // namespace

void TFiscNFeFRClass::CarregaEmitente() {
  const nfe::TEmit& e = FNFe->Emit;
  NamedTable& t = Tabelas["Emitente"];
  t.Clear();
  t.Append();
  t.Set("CNPJ", fv::FormatarCNPJouCPF(e.CNPJCPF));
  t.Set("XNome", FOwner->ManterNomeImpresso(e.xNome, e.xFant));
  t.Set("XFant", e.xFant);
  CarregaEndereco(t, e.EnderEmit);
  t.Set("IE", e.IE);
  t.Set("IM", e.IM);
  t.Set("IEST", e.IEST);
  const int crt = static_cast<int>(e.CRT);
  t.Set("CRT", nfe::CRTToStr(e.CRT));
  const bool simples = e.CRT == nfe::TCRT::crtSimplesNacional || e.CRT == nfe::TCRT::crtMEI;
  t.Set("DESCR_CST", simples ? "CSOSN / CST" : "CST");
  static const char* const kCRT[] = {"1 - SIMPLES NACIONAL", "2 - SIMPLES NACIONAL - EXCESSO DE SUBLIMITE",
                                     "3 - REGIME NORMAL", "4 - MEI"};
  t.Set("CRT_Descricao", kCRT[std::clamp(std::stoi("0" + nfe::CRTToStr(e.CRT)) - 1, 0, 3)]);
  (void)crt;
  std::string end = text::Trim(t.Get("XLgr")) + ", " + text::Trim(t.Get("Nro"));
  if (!text::Trim(t.Get("XCpl")).empty()) end += ", " + text::Trim(t.Get("XCpl"));
  end += " - " + text::Trim(t.Get("XBairro")) + " - " + text::Trim(t.Get("XMun")) + " - " + text::Trim(t.Get("UF")) +
         " - CEP: " + text::Trim(t.Get("CEP")) + "\r Fone: " + text::Trim(t.Get("Fone"));
  if (!text::Trim(FOwner->Site).empty()) end += "\r" + FOwner->Site;
  if (!text::Trim(FOwner->Email).empty()) end += "\r" + FOwner->Email;
  t.Set("DADOS_ENDERECO", end);
}

void TFiscNFeFRClass::CarregaDestinatario() {
  const nfe::TDest& d = FNFe->Dest;
  NamedTable& t = Tabelas["Destinatario"];
  t.Clear();
  t.Append();
  t.Set("CNPJCPF", !d.idEstrangeiro.empty() ? d.idEstrangeiro : fv::FormatarCNPJouCPF(d.CNPJCPF));
  t.Set("XNome", d.xNome);
  CarregaEndereco(t, d.EnderDest);
  t.Set("IE", d.IE);
  if (LeiauteNFCe(*FNFe)) {
    std::string c;
    if (!d.idEstrangeiro.empty())
      c = "ESTRANGEIRO: " + text::Trim(t.Get("CNPJCPF")) + " " + text::Trim(d.xNome);
    else if (text::Trim(t.Get("CNPJCPF")).empty())
      c = "CONSUMIDOR NÃO IDENTIFICADO";
    else
      c = std::string(d.CNPJCPF.size() == 11 ? "CONSUMIDOR CPF: " : "CONSUMIDOR CNPJ: ") +
          text::Trim(t.Get("CNPJCPF")) + " " + text::Trim(d.xNome);
    if (!text::Trim(t.Get("XLgr")).empty()) c += "\r" + text::Trim(t.Get("XLgr")) + ", " + text::Trim(t.Get("Nro"));
    if (!text::Trim(t.Get("XCpl")).empty()) c += "\r" + text::Trim(t.Get("XCpl"));
    if (!text::Trim(t.Get("XMun")).empty())
      c += "\r" + text::Trim(t.Get("XBairro")) + " - " + text::Trim(t.Get("XMun")) + "/" + text::Trim(t.Get("UF"));
    t.Set("Consumidor", c);
  }
}

namespace {
template <class Local>
void CarregaLocal(NamedTable& t, const Local& l) {
  t.Clear();
  if (l.xLgr.empty()) return;
  t.Append();
  t.Set("CNPJ", fv::FormatarCNPJouCPF(l.CNPJCPF));
  t.Set("XLgr", l.xLgr);
  t.Set("Nro", l.nro);
  t.Set("XCpl", l.xCpl);
  t.Set("XBairro", l.xBairro);
  t.Set("CMun", std::to_string(l.cMun));
  t.Set("XMun", PadronizarTexto(l.xMun));
  t.Set("UF", l.UF);
  t.Set("XNome", l.xNome);
  t.Set("CEP", fv::FormatarCEPInt(l.CEP));
  t.Set("XPais", l.xPais);
  t.Set("Fone", fv::FormatarFone(l.fone));
  t.Set("IE", l.IE);
}
}  // namespace

void TFiscNFeFRClass::CarregaLocalRetirada() { CarregaLocal(Tabelas["LocalRetirada"], FNFe->Retirada); }
void TFiscNFeFRClass::CarregaLocalEntrega() { CarregaLocal(Tabelas["LocalEntrega"], FNFe->Entrega); }

void TFiscNFeFRClass::CarregaDadosProdutos() {
  TFiscNFeDANFEFR& o = *FOwner;
  const nfe::TNFe& n = *FNFe;
  NamedTable& t = Tabelas["DadosProdutos"];
  t.Clear();
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& det = n.Det[i];
    const auto& p = det.Prod;
    const auto& icms = det.Imposto.ICMS;
    t.Append();
    t.Set("CProd", o.ManterCodigo(p.cEAN, p.cProd));
    t.Set("cEAN", p.cEAN);
    t.Set("XProd", text::ReplaceAll(p.xProd, o.CaractereQuebraDeLinha(), "\r"));
    t.Set("infAdProd", o.ManterinfAdProd(n, i));
    t.Set("NCM", p.NCM);
    t.Set("EXTIPI", p.EXTIPI);
    t.Set("CFOP", p.CFOP);
    t.Set("UCom", p.uCom);
    t.SetNumber("QCom", D(p.qCom));
    t.SetNumber("VUnCom", p.vUnCom);
    t.Set("VProd", o.ManterVprod(D(p.vProd), D(p.vDesc)));
    t.Set("cEANTrib", p.cEANTrib);
    t.Set("UTrib", p.uTrib);
    t.SetNumber("QTrib", D(p.qTrib));
    t.SetNumber("vUnTrib", p.vUnTrib);
    t.Set("vFrete", Moeda(D(p.vFrete)));
    t.Set("vOutro", Moeda(D(p.vOutro)));
    t.Set("vSeg", Moeda(D(p.vSeg)));
    t.Set("vDesc", Moeda(o.ManterVDesc(D(p.vDesc), p.vUnCom, D(p.qCom))));
    t.Set("ORIGEM", dfe::OrigemMercadoriaToStr(icms.orig));
    t.Set("CST", o.ManterCst(n.Emit.CRT, icms.CSOSN, icms.CST));
    t.Set("vBC", Moeda(D(icms.vBC)));
    t.Set("pICMS", Moeda(D(icms.pICMS)));
    t.Set("vICMS", Moeda(D(icms.vICMS)));
    t.Set("vIPI", Moeda(D(det.Imposto.IPI.vIPI)));
    t.Set("vIPIDevol", Moeda(D(det.vIPIDevol)));
    t.Set("pIPI", Moeda(D(det.Imposto.IPI.pIPI)));
    t.Set("VTotTrib", o.ManterdvTotTrib(D(det.Imposto.vTotTrib)));
    t.Set("ChaveNFe", n.infNFe.ID);
    t.Set("vISSQN", Moeda(D(det.Imposto.ISSQN.vISSQN)));
    t.Set("vBcISSQN", Moeda(D(det.Imposto.ISSQN.vBC)));
    t.Set("vBcST", Moeda(D(icms.vBCST)));
    t.Set("pMVAST", Moeda(D(icms.pMVAST)));
    t.Set("pICMSST", Moeda(D(icms.pICMSST)));
    t.Set("vICMSST", Moeda(D(icms.vICMSST)));
    t.Set("DescricaoProduto", o.ManterXProd(n, i));
    switch (o.ImprimeValor) {
      case iuTributavel:
        t.Set("Unidade", p.uTrib);
        t.Set("Quantidade", o.FormatarQuantidade(D(p.qTrib)));
        t.Set("ValorUnitario", o.FormatarValorUnitario(p.vUnTrib));
        break;
      case iuComercialETributavel:
        if (p.uCom != p.uTrib) {
          t.Set("Unidade", o.ManterUnidades(p.uCom, p.uTrib));
          t.Set("Quantidade", o.ManterQuantidades(D(p.qCom), D(p.qTrib)));
          t.Set("ValorUnitario", o.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
          break;
        }
        [[fallthrough]];
      default:
        t.Set("Unidade", p.uCom);
        t.Set("Quantidade", o.FormatarQuantidade(D(p.qCom)));
        t.Set("ValorUnitario", o.FormatarValorUnitario(p.vUnCom));
    }
    const double desconto = o.CalcularValorDescontoItem(n, i);
    t.Set("ValorLiquido", Moeda(o.CalcularValorLiquidoItem(n, i)));
    t.Set("ValorAcrescimos", Moeda(D(p.vOutro) + D(p.vFrete) + D(p.vSeg)));
    t.Set("ValorDescontos", Moeda(desconto));
    t.Set("xPed", p.xPed);
    t.Set("nItemPed", p.nItemPed);
    t.Set("vSegVisivel", D(p.vSeg) > 0 ? "1" : "0");
    t.Set("vOutroVisivel", D(p.vOutro) > 0 ? "1" : "0");
    t.Set("vFreteVisivel", D(p.vFrete) > 0 ? "1" : "0");
    t.Set("ValorDescontosVisivel", desconto > 0 ? "1" : "0");
    t.Set("vBCIPI", Moeda(D(det.Imposto.IPI.vBC)));
    const auto& ib = det.Imposto.IBSCBS;
    const auto& g = ib.gIBSCBS;
    // The effective rate when a reduction applies (the group's or the government purchase's).
    auto aliquotaRTC = [&](const auto& red, double nominal) {
      const bool efetiva = red.pRedAliq > 0 || red.pAliqEfet > 0 || n.Ide.gCompraGov.pRedutor > 0;
      return FormatarComMascara(efetiva ? red.pAliqEfet : nominal, ",0.00##");
    };
    t.Set("cClassTrib", ib.cClassTrib);
    t.Set("vBCIBSCBS", Moeda(g.vBC));
    t.Set("pIBSUF", aliquotaRTC(g.gIBSUF.gRed, g.gIBSUF.pIBSUF));
    t.Set("vIBSUF", Moeda(g.gIBSUF.vIBSUF));
    t.Set("pIBSMun", aliquotaRTC(g.gIBSMun.gRed, g.gIBSMun.pIBSMun));
    t.Set("vIBSMun", Moeda(g.gIBSMun.vIBSMun));
    t.Set("pCBS", aliquotaRTC(g.gCBS.gRed, g.gCBS.pCBS));
    t.Set("vCBS", Moeda(g.gCBS.vCBS));
    t.Set("vBCIS", Moeda(det.Imposto.ISel.vBCIS));
    t.Set("pIS", FormatarComMascara(det.Imposto.ISel.pIS, ",0.00##"));
    t.Set("vIS", Moeda(det.Imposto.ISel.vIS));
    std::string descricao = o.ManterXProd(n, i);
    const std::string ean = text::Trim(p.cEAN);
    if (ExibeEAN && !ean.empty() && ean != "SEM GTIN") descricao = ean + " - " + descricao;
    if (o.ImprimeCodigoProduto && !text::Trim(p.cProd).empty()) descricao = o.ManterCodigoXProd(p.cProd, descricao);
    t.Set("DescricaoProdutoRTC", descricao);
  }
}

void TFiscNFeFRClass::CarregaCalculoImposto() {
  const nfe::TNFe& n = *FNFe;
  const auto& c = n.Total.ICMSTot;
  NamedTable& t = Tabelas["CalculoImposto"];
  t.Clear();
  t.Append();
  const std::pair<const char*, nfe::Currency> valores[] = {
      {"VBC", c.vBC},     {"VICMS", c.vICMS},       {"VBCST", c.vBCST},     {"VST", c.vST},
      {"VProd", c.vProd}, {"VFrete", c.vFrete},     {"VSeg", c.vSeg},       {"VDesc", c.vDesc},
      {"vICMSDeson", c.vICMSDeson}, {"VII", c.vII}, {"VIPI", c.vIPI},       {"VPIS", c.vPIS},
      {"VCOFINS", c.vCOFINS}, {"VOutro", c.vOutro}, {"VNF", c.vNF},         {"VFCP", c.vFCP},
      {"VFCPST", c.vFCPST}, {"VFCPSTRet", c.vFCPSTRet}, {"VIPIDevol", c.vIPIDevol},
      {"vICMSUFDest", c.vICMSUFDest}, {"vFCPUFDest", c.vFCPUFDest}, {"qBCMono", c.qBCMono},
      {"vICMSMono", c.vICMSMono}, {"qBCMonoReten", c.qBCMonoReten}, {"vICMSMonoReten", c.vICMSMonoReten}};
  for (const auto& [campo, v] : valores) t.SetNumber(campo, D(v));
  if (FOwner->ImprimeTributos == trbNormal || n.Ide.modelo == 65 ||
      (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2))
    t.SetNumber("VTotTrib", D(c.vTotTrib));
  t.SetNumber("VTribPerc", FOwner->ManterVTribPerc(D(c.vTotTrib), D(c.vProd), D(c.vNF)));
  if (!FOwner->FonteTributos.empty()) t.Set("VTribFonte", "(Fonte: " + FOwner->FonteTributos + ")");
  if (!FOwner->ChaveTributos.empty()) t.Set("VTribChave", "(Chave: " + FOwner->ChaveTributos + ")");
  t.SetNumber("vTroco", D(n.pag.vTroco));
  t.SetNumber("vTotPago", D(n.pag.vTroco) + D(c.vNF));
  t.SetNumber("ValorApagar", D(c.vNF));
  t.SetNumber("vNFTot", std::round(n.Total.vNFTot * 10000) / 10000);
  auto quatro = [](double v) { return std::round(v * 10000) / 10000; };
  const auto& rt = n.Total.IBSCBSTot;
  t.SetNumber("vCBS", quatro(rt.gCBS.vCBS));
  t.SetNumber("vIBS", quatro(rt.gIBS.vIBS));
  t.SetNumber("vIS", quatro(n.Total.ISTot.vIS));
  t.SetNumber("vIBSUF", rt.gIBS.gIBSUFTot.vIBSUF);
  t.SetNumber("vIBSMun", rt.gIBS.gIBSMunTot.vIBSMun);
  t.SetNumber("vIBSMono", rt.gMono.vIBSMono);
  t.SetNumber("vCBSMono", rt.gMono.vCBSMono);
  t.SetNumber("vIBSMonoReten", rt.gMono.vIBSMonoReten);
  t.SetNumber("vCBSMonoReten", rt.gMono.vCBSMonoReten);
  t.SetNumber("VTribFed", FOwner->vTribFed);
  t.SetNumber("VTribEst", FOwner->vTribEst);
  t.SetNumber("VTribMun", FOwner->vTribMun);
  t.Set("vSegVisivel", D(c.vSeg) > 0 ? "1" : "0");
  t.Set("vOutroVisivel", D(c.vOutro) > 0 ? "1" : "0");
  t.Set("vFreteVisivel", D(c.vFrete) > 0 ? "1" : "0");
}

void TFiscNFeFRClass::CarregaISSQN() {
  const auto& s = FNFe->Total.ISSQNtot;
  NamedTable& t = Tabelas["ISSQN"];
  t.Clear();
  t.Append();
  t.SetNumber("vSERV", D(s.vServ));
  t.SetNumber("vBC", D(s.vBC));
  t.SetNumber("vISS", D(s.vISS));
  t.SetNumber("vDescIncond", D(s.vDescIncond));
  t.SetNumber("vISSRet", D(s.vISSRet));
}

void TFiscNFeFRClass::CarregaTransportador() {
  const nfe::TTransp& tr = FNFe->Transp;
  NamedTable& t = Tabelas["Transportador"];
  t.Clear();
  t.Append();
  bool ok = false;
  nfe::TVersaoDF versao = nfe::DblToVersaoDF(ok, FNFe->infNFe.Versao);
  if (!ok) versao = nfe::TVersaoDF::ve400;
  t.Set("ModFrete", nfe::ModalidadeFreteToDescricao(tr.modFrete, versao));
  t.Set("CNPJCPF", fv::FormatarCNPJouCPF(tr.Transporta.CNPJCPF));
  t.Set("XNome", tr.Transporta.xNome);
  t.Set("IE", tr.Transporta.IE);
  t.Set("XEnder", tr.Transporta.xEnder);
  t.Set("XMun", PadronizarTexto(tr.Transporta.xMun));
  t.Set("UF", tr.Transporta.UF);
}

void TFiscNFeFRClass::CarregaVeiculo() {
  NamedTable& t = Tabelas["Veiculo"];
  t.Clear();
  t.Append();
  t.Set("PLACA", FNFe->Transp.veicTransp.placa);
  t.Set("UF", FNFe->Transp.veicTransp.UF);
  t.Set("RNTC", FNFe->Transp.veicTransp.RNTC);
}

void TFiscNFeFRClass::CarregaVolumes() {
  NamedTable& t = Tabelas["Volumes"];
  t.Clear();
  for (int i = 0; i < FNFe->Transp.Vol.Count(); ++i) {
    const auto& v = FNFe->Transp.Vol[i];
    t.Append();
    t.SetNumber("QVol", v.qVol);
    t.Set("Esp", v.esp);
    t.Set("Marca", v.marca);
    t.Set("NVol", v.nVol);
    t.SetNumber("PesoL", D(v.pesoL));
    t.SetNumber("PesoB", D(v.pesoB));
  }
}

void TFiscNFeFRClass::CarregaDuplicatas() {
  NamedTable& t = Tabelas["Duplicatas"];
  t.Clear();
  if (!FOwner->ExibeCampoDuplicata) return;
  for (int i = 0; i < FNFe->Cobr.Dup.Count(); ++i) {
    const auto& d = FNFe->Cobr.Dup[i];
    t.Append();
    t.Set("NDup", d.nDup);
    t.Set("DVenc", Curta(d.dVenc));
    t.SetNumber("VDup", D(d.vDup));
    t.Set("ChaveNFe", FNFe->infNFe.ID);
  }
}

void TFiscNFeFRClass::CarregaFatura() {
  NamedTable& t = Tabelas["Fatura"];
  t.Clear();
  if (!FOwner->ExibeCampoFatura) return;
  const auto& i = FNFe->Ide;
  const auto& f = FNFe->Cobr.Fat;
  const bool v4 = FNFe->infNFe.Versao >= 4;
  t.Append();
  t.SetNumber("iForma", static_cast<int>(i.indPag));
  static const char* const kForma[] = {"PAGAMENTO À VISTA", "PAGAMENTO A PRAZO", "OUTROS", ""};
  t.Set("Pagamento", v4 ? "DADOS DA FATURA" : kForma[static_cast<int>(i.indPag)]);
  if (!f.nFat.empty()) {
    t.Set("nFat", f.nFat);
    t.SetNumber("vOrig", D(f.vOrig));
    t.SetNumber("vDesc", D(f.vDesc));
    t.SetNumber("vLiq", D(f.vLiq));
  }
  if ((v4 || i.indPag == nfe::TIndicadorPagamento::ipOutras) && f.nFat.empty()) t.Clear();
}

void TFiscNFeFRClass::CarregaPagamento() {
  NamedTable& t = Tabelas["Pagamento"];
  t.Clear();
  if (FOwner->ExibeCampoDePagamento != eipQuadro) return;
  for (int i = 0; i < FNFe->pag.Count(); ++i) {
    const auto& p = FNFe->pag[i];
    t.Append();
    t.Set("tPag", nfe::TipoPagamentoToDescricao(p.tPag, p.xPag));
    t.SetNumber("vPag", D(p.vPag));
    t.Set("CNPJ", fv::FormatarCNPJ(text::PadLeft(p.CNPJ, 14, '0')));
    if (p.tBand != nfe::TBandeiraCartao::bcNaoInformada) {
      t.Set("tBand", nfe::BandeiraCartaoToDescricao(p.tBand));
    }
    t.Set("cAut", p.cAut);
  }
  if (D(FNFe->pag.vTroco) > 0) {
    t.Append();
    t.Set("tPag", "Troco R$");
    t.SetNumber("vPag", D(FNFe->pag.vTroco));
  }
}

void TFiscNFeFRClass::CarregaInformacoesAdicionais() {
  TFiscNFeDANFEFR& o = *FOwner;
  const nfe::TNFe& n = *FNFe;
  NamedTable& t = Tabelas["InformacoesAdicionais"];
  t.Clear();
  t.Append();
  std::string obs;
  if (n.Ide.tpEmis == dfe::teSVCAN || n.Ide.tpEmis == dfe::teSVCRS)
    obs = std::string("<b>CONTINGÊNCIA ") + (n.Ide.tpEmis == dfe::teSVCAN ? "SVC-AN" : "SVC-RS") +
          " Entrada em contingência em: " + Longa(n.Ide.dhCont) + " com justificativa: " + n.Ide.xJust +
          ".</b>\r\n";
  obs += o.ManterDocreferenciados(n) + o.ManterPagamentos(n) + o.ManterSuframa(n) + o.ManterInfAdFisco(n) +
         o.ManterObsFisco(n) + o.ManterProcreferenciado(n) + o.ManterInfContr(n) + o.ManterInfCompl(n) +
         o.ManterContingencia(n);
  if (!text::Trim(obs).empty()) {
    obs = text::ReplaceAll(obs, o.CaractereQuebraDeLinha(), "\r\n");
    // Lines end at CR LF, LF or CR; a break that ends the text opens no
    // further line.
    std::string linhas;
    std::string s = text::ReplaceAll(text::ReplaceAll(obs, "\r\n", "\n"), "\r", "\n");
    for (size_t at = 0; at < s.size();) {
      size_t f = s.find('\n', at);
      if (f == std::string::npos) f = s.size();
      linhas += s.substr(at, f - at) + "\r\n";
      at = f + 1;
    }
    t.Set("OBS", linhas);
    t.SetNumber("LinhasOBS", 1);
  } else {
    t.Set("OBS", "");
    t.SetNumber("LinhasOBS", 0);
  }
  t.Set("MensagemSEFAZ", n.procNFe.xMsg);
}

void TFiscNFeFRClass::CarregaDadosInutilizacao() {
  CarregaParametros();
  const nfe::TRetInutDFe& r = FInutilizacao->RetInutDFe;
  NamedTable& t = Tabelas["Inutilizacao"];
  t.Clear();
  t.Append();
  t.Set("ID", dfe::RemoverPrefixoChave(r.Id));
  t.Set("CNPJ", fv::FormatarCNPJ(text::PadLeft(r.CNPJ, 14, '0')));
  t.Set("nProt", r.nProt);
  t.SetNumber("Modelo", r.Modelo);
  t.SetNumber("Serie", r.Serie);
  t.SetNumber("Ano", r.ano);
  t.SetNumber("nNFIni", r.nNumIni);
  t.SetNumber("nNFFin", r.nNumFin);
  t.Set("xJust", r.xJust);
  t.Set("versao", r.versao);
  t.Set("TpAmb", r.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  t.Set("verAplic", r.verAplic);
  t.SetNumber("cStat", r.cStat);
  t.Set("xMotivo", r.xMotivo);
  t.Set("cUF", dfe::CodigoUFToUF(r.cUF));
  if (!Zero(r.dhRecbto)) t.Set("dhRecbto", Longa(r.dhRecbto));
}

void TFiscNFeFRClass::CarregaDadosEventos() {
  NamedTable& t = Tabelas["Eventos"];
  t.Clear();
  t.Append();
  const int k = FOwner->IndexImpressaoEventosIndividual;
  const nfe::TInfEventoCollectionItem& item = FEvento->Evento.Items(k - 1);
  const nfe::TInfEvento& e = item.InfEvento;
  const nfe::TRetInfEvento& r = item.RetInfEvento;
  const std::string& chave = e.chNFe;
  auto parte = [&](size_t de, size_t n) { return chave.size() >= de - 1 + n ? chave.substr(de - 1, n) : ""; };
  t.Set("DescricaoTipoEvento", nfe::TInfEvento::DescricaoTipoEvento(e.tpEvento));
  t.Set("Modelo", parte(21, 2));
  t.Set("Serie", parte(23, 3));
  t.Set("Numero", parte(26, 9));
  t.Set("MesAno", parte(5, 2) + "/" + parte(3, 2));
  t.Set("Barras", chave);
  t.Set("ChaveAcesso", dfe::FormatarChaveAcesso(chave));
  t.SetNumber("cOrgao", e.cOrgao());
  t.Set("tpAmb", e.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  if (!Zero(e.dhEvento)) t.Set("dhEvento", Longa(e.dhEvento));
  t.Set("TipoEvento", e.TipoEvento());
  t.Set("DescEvento", e.DescEvento());
  t.SetNumber("nSeqEvento", e.nSeqEvento);
  t.Set("versaoEvento", e.versaoEvento);
  t.SetNumber("cStat", r.cStat);
  t.Set("xMotivo", r.xMotivo);
  t.Set("nProt", r.nProt);
  if (!Zero(r.dhRegEvento)) t.Set("dhRegEvento", Longa(r.dhRegEvento));
  const auto& det = e.detEvento;
  const std::string quebra = FOwner->CaractereQuebraDeLinha();
  if (e.tpEvento == dfe::teCCe || e.tpEvento == dfe::teAtorInteressadoNFe) {
    std::string uso = text::ReplaceAll(det.xCondUso(), "com: I", "com:\r I");
    if (!quebra.empty()) uso = text::ReplaceAll(uso, quebra, quebra + "\r");
    t.Set("xCondUso", uso);
    t.Set("xCorrecao", quebra.empty() ? det.xCorrecao : text::ReplaceAll(det.xCorrecao, quebra, "\r"));
    if (e.tpEvento == dfe::teAtorInteressadoNFe && det.autXML.Count() > 0) {
      const std::string doc = det.autXML[0].CNPJCPF;
      std::string just = (doc.size() < 14 ? "CPF: " : "CNPJ: ") + doc;
      if (det.tpAutorizacao != nfe::TAutorizacao::taNaoInformar)
        just += " - Tipo Autorização: " + nfe::AutorizacaoToStr(det.tpAutorizacao);
      t.Set("xJust", just);
    }
  } else {
    t.Set("xJust", e.tpEvento == dfe::teInsucessoEntregaNFe ? det.xJustMotivo : det.xJust);
  }
}

// ---- Preparing ----

void TFiscNFeFRClass::Preparar(const TModeloNFe& m, bool limpar) {
  report::Margins margens = m.margens;
  auto troca = [](double& pagina, double valor) {
    if (valor > 0) pagina = valor;
  };
  troca(margens.top, FOwner->MargemSuperior());
  troca(margens.bottom, FOwner->MargemInferior());
  troca(margens.left, FOwner->MargemEsquerda());
  troca(margens.right, FOwner->MargemDireita());
  if (limpar) FPaginas = report::Document();
  report::Document parte = m.desenhar(*FOwner, margens);
  FPaginas.Append(std::move(parte));
}

bool TFiscNFeFRClass::PrepareReport(nfe::TNFe* ANFE) {
  const TModeloNFe& m = CarregarModelo(TTipoModeloNFe::Danfe);
  if (ANFE) {
    FNFe = ANFE;
    CarregaDadosNFe();
    Preparar(m, true);
    return !FPaginas.pages.empty();
  }
  if (!FOwner->FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  auto& notas = FOwner->FiscNFe()->NotasFiscais();
  const int k = FOwner->IndexImpressaoIndividual();
  if (k > 0) {
    FNFe = &notas.Items(k - 1).NFe();
    CarregaDadosNFe();
    Preparar(m, true);
    return !FPaginas.pages.empty();
  }
  FPaginas = report::Document();
  for (int i = 0; i < notas.Count(); ++i) {
    FNFe = &notas.Items(i).NFe();
    CarregaDadosNFe();
    Preparar(m, i == 0);
  }
  return !FPaginas.pages.empty();
}

bool TFiscNFeFRClass::PrepareReportEvento(nfe::TNFe* ANFE) {
  TFiscNFeDANFEFR& o = *FOwner;
  if (o.IndexImpressaoEventosIndividual == 0) o.IndexImpressaoEventosIndividual = 1;
  const bool limpar = !(o.IndexImpressaoIndividual() == -2 && o.IndexImpressaoEventosIndividual != 1);
  const TModeloNFe& m = CarregarModelo(TTipoModeloNFe::Evento);
  if (!o.FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  FEvento = &o.FiscNFe()->EventoNFe();
  CarregaDadosEventos();
  FNFe = ANFE;
  if (!FNFe) {
    const std::string id = dfe::RemoverPrefixoChave(FEvento->Evento.Items(o.IndexImpressaoEventosIndividual - 1).InfEvento.id);
    const std::string chave = id.size() >= 50 ? id.substr(6, 44) : "";
    auto& notas = o.FiscNFe()->NotasFiscais();
    for (int i = 0; i < notas.Count() && !chave.empty(); ++i)
      if (text::UpperAscii(dfe::RemoverPrefixoChave(notas.Items(i).NFe().infNFe.ID)) == text::UpperAscii(chave)) {
        FNFe = &notas.Items(i).NFe();
        o.SetIndexImpressaoIndividual(i + 1);
        break;
      }
  }
  PossuiNFe = FNFe != nullptr;
  if (FNFe) CarregaDadosNFe();
  Preparar(m, limpar);
  return !FPaginas.pages.empty();
}

bool TFiscNFeFRClass::PrepareReportInutilizacao() {
  const TModeloNFe& m = CarregarModelo(TTipoModeloNFe::Inutilizacao);
  if (!FOwner->FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  FInutilizacao = &FOwner->FiscNFe()->InutNFe();
  CarregaDadosInutilizacao();
  Preparar(m, true);
  return !FPaginas.pages.empty();
}

// ---- The component ----

TFiscNFeDANFEFR::TFiscNFeDANFEFR(TComponent* AOwner)
    : TFiscNFeDANFEClass(AOwner),
      FdmDanfe(std::make_unique<TFiscNFeFRClass>(this)),
      FastFile(FdmDanfe->FastFile),
      FastFileEvento(FdmDanfe->FastFileEvento),
      FastFileInutilizacao(FdmDanfe->FastFileInutilizacao),
      PrintMode(FdmDanfe->PrintMode),
      PrintOnSheet(FdmDanfe->PrintOnSheet),
      BorderIcon(FdmDanfe->BorderIcon),
      ExibeCaptionButton(FdmDanfe->ExibeCaptionButton),
      ZoomModePadrao(FdmDanfe->ZoomModePadrao),
      ThreadSafe(FdmDanfe->ThreadSafe) {}

std::pair<double, double> FolhaDoCodigo(int codigo) {
  static const std::map<int, std::pair<double, double>> kFolhas = {
      {1, {215.9, 279.4}}, {5, {215.9, 355.6}}, {8, {297, 420}}, {9, {210, 297}}, {11, {148, 210}}};
  const auto f = kFolhas.find(codigo);
  return f == kFolhas.end() ? kFolhas.at(9) : f->second;
}

void TFiscNFeFRClass::AjustarOpcoes(report::PreviewOptions& o, bool danfe) const {
  static const std::map<TfrxZoomMode, report::PreviewZoom> kZoom = {{zmDefault, report::PreviewZoom::PageWidth},
                                                                    {zmPageWidth, report::PreviewZoom::PageWidth},
                                                                    {zmWholePage, report::PreviewZoom::WholePage},
                                                                    {zmManyPages, report::PreviewZoom::ManyPages}};
  o.zoom = kZoom.at(ZoomModePadrao);
  o.minimizeButton = BorderIcon.biSystemMenu && BorderIcon.biMinimize;
  o.maximizeButton = BorderIcon.biSystemMenu && BorderIcon.biMaximize;
  o.helpButton = BorderIcon.biSystemMenu && BorderIcon.biHelp;
  if (PrintMode == pmScale) {
    const auto [largura, altura] = FolhaDoCodigo(PrintOnSheet);
    o.print.sheetWidth = largura;
    o.print.sheetHeight = altura;
  }
  if (danfe && ThreadSafe) o.print.showDialog = false;
}

TObjetosDANFEFR ObjetosDANFEFR(const TFiscNFeDANFEFR& d) {
  TObjetosDANFEFR o;
  const nfe::TNFe* n = d.Holder().FNFe;
  if (!n) return o;
  const report::NamedTables& tb = d.Holder().Tabelas;
  const bool imagem = !tb["Parametros"].Get("Imagem").empty();
  if (LeiauteNFCe(*n)) {
    o.visivel["ReportTitle1"] = imagem;
    o.visivel["ImgLogo"] = imagem;
    o.qrCode = text::Trim(n->infNFeSupl.qrCode);
    if (o.qrCode.empty() && d.FiscNFe()) o.qrCode = d.FiscNFe()->GetURLQRCode(*n);
    o.visivel["Memo25"] = !tb["Parametros"].Get("Contingencia_Valor").empty();
    o.visivel["ValorTributos"] = tb["CalculoImposto"].Number("VTotTrib") > 0;
    o.visivel["ChildContingenciaCabecalho"] = n->Ide.tpEmis != dfe::teNormal;
    o.visivel["ChildContingenciaIdentificacao"] = n->Ide.tpEmis != dfe::teNormal;
  } else if (n->Ide.modelo == 55 && n->Ide.tpImp == dfe::tiSimplificado) {
    o.visivel["PageHeader1"] = imagem;
    o.visivel["ImgLogo"] = imagem;
  } else if (n->Ide.modelo == 55 && (n->Ide.tpImp == dfe::tiRetrato || n->Ide.tpImp == dfe::tiPaisagem)) {
    o.qrCode = text::Trim(n->infNFeSupl.qrCode);
  }
  return o;
}

TFiscNFeDANFEFR::~TFiscNFeDANFEFR() = default;

void TFiscNFeDANFEFR::Exportar(const std::string& titulo, const std::string& nomePadrao, std::string* AStream) {
  report::Document doc = FdmDanfe->Paginas();
  doc.info.author = doc.info.creator = Sistema;
  doc.info.title = doc.info.subject = doc.info.keywords = titulo;
  if (AStream) {
    *AStream = report::PdfBytes(doc);
    return;
  }
  const std::string arquivo = NomeArquivoPDF(*this, nomePadrao);
  std::error_code ec;
  fs::create_directories(fs::path(arquivo).parent_path(), ec);
  TDFeReportFortes::GravarPDF(doc, arquivo);
  SetArquivoPDF(arquivo);
}

const report::Document* TFiscNFeDANFEFR::PreparedReport() {
  if (text::Trim(FastFile).empty()) return nullptr;
  return FdmDanfe->PrepareReport(nullptr) ? &FdmDanfe->Paginas() : nullptr;
}

const report::Document* TFiscNFeDANFEFR::PreparedReportEvento() {
  if (text::Trim(FastFileEvento).empty()) return nullptr;
  return FdmDanfe->PrepareReportEvento(nullptr) ? &FdmDanfe->Paginas() : nullptr;
}

const report::Document* TFiscNFeDANFEFR::PreparedReportInutilizacao() {
  if (text::Trim(FastFileInutilizacao).empty()) return nullptr;
  return FdmDanfe->PrepareReportInutilizacao() ? &FdmDanfe->Paginas() : nullptr;
}

void TFiscNFeDANFEFR::ImprimirDANFE(nfe::TNFe* ANFe) {
  SetIndexImpressaoIndividual(-1);
  ImprimirDANFEResumido(ANFe);
}

void TFiscNFeDANFEFR::ImprimirDANFEResumido(nfe::TNFe* ANFe) {
  if (!FdmDanfe->PrepareReport(ANFe)) return;
  const nfe::TNFe& n = *FdmDanfe->FNFe;
  report::DocInfo info{"Nota Fiscal Eletrônica", "Nota Fiscal Eletrônica", Sistema, "Nota Fiscal Eletrônica", Sistema};
  TDFeReportFortes::Exibir(FdmDanfe->Paginas(), *this, "DANFE", NomeArquivoPDF(*this, ChaveParaArquivo(n) + "-nfe.pdf"),
                           info, [this](report::PreviewOptions& o) { FdmDanfe->AjustarOpcoes(o, true); });
}

void TFiscNFeDANFEFR::ImprimirDANFEPDF(nfe::TNFe* ANFe) {
  auto uma = [&](nfe::TNFe* n) {
    if (!FdmDanfe->PrepareReport(n)) {
      SetArquivoPDF("");
      return;
    }
    Exportar("Nota Fiscal Eletrônica", ChaveParaArquivo(*FdmDanfe->FNFe) + "-nfe.pdf", nullptr);
  };
  if (ANFe) {
    uma(ANFe);
    return;
  }
  if (!FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  for (int i = 1; i <= FiscNFe()->NotasFiscais().Count(); ++i) {
    SetIndexImpressaoIndividual(i);
    uma(nullptr);
  }
}

void TFiscNFeDANFEFR::ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) {
  if (FdmDanfe->PrepareReport(ANFe)) Exportar("Nota Fiscal Eletrônica", "", &AStream);
}

std::string TFiscNFeDANFEFR::NomeEvento() {
  const auto& e = FiscNFe()->EventoNFe().Evento.Items(IndexImpressaoEventosIndividual - 1).InfEvento;
  return ParteNomeArquivo(dfe::RemoverPrefixoChave(e.id)) + "-procEventoNFe.pdf";
}

void TFiscNFeDANFEFR::ImprimirEVENTO(nfe::TNFe* ANFe) {
  SetIndexImpressaoIndividual(-2);
  if (!FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  const int total = ANFe ? 1 : FiscNFe()->EventoNFe().Evento.Count();
  report::DocInfo info{"Eventos Nota Fiscal Eletrônica", "Eventos Nota Fiscal Eletrônica", Sistema,
                       "Eventos Nota Fiscal Eletrônica", Sistema};
  // The events go one after the other into one preview or print job: an
  // event whose note is found marks that note's position, which must not make
  // the next event clear the pages prepared before it.
  bool preparado = false;
  for (int i = 1; i <= total; ++i) {
    SetIndexImpressaoIndividual(-2);
    IndexImpressaoEventosIndividual = i;
    preparado = FdmDanfe->PrepareReportEvento(nullptr) || preparado;
  }
  if (preparado)
    TDFeReportFortes::Exibir(FdmDanfe->Paginas(), *this, "Evento", NomeArquivoPDF(*this, NomeEvento()), info,
                             [this](report::PreviewOptions& o) { FdmDanfe->AjustarOpcoes(o, false); });
}

void TFiscNFeDANFEFR::ImprimirEVENTOPDF(nfe::TNFe* ANFe) {
  SetIndexImpressaoIndividual(-1);
  if (!FiscNFe()) throw EFiscNFeDANFEFR("Propriedade FiscNFe não assinalada.");
  const int total = ANFe ? 1 : FiscNFe()->EventoNFe().Evento.Count();
  for (int i = 1; i <= total; ++i) {
    IndexImpressaoEventosIndividual = i;
    if (FdmDanfe->PrepareReportEvento(ANFe))
      Exportar("Eventos Nota Fiscal Eletrônica", NomeEvento(), nullptr);
    else
      SetArquivoPDF("");
  }
  IndexImpressaoEventosIndividual = 0;
}

void TFiscNFeDANFEFR::ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) {
  if (FdmDanfe->PrepareReportEvento(ANFe)) Exportar("Eventos Nota Fiscal Eletrônica", "", &AStream);
}

namespace {
std::string NomeInutilizacao(nfe::TFiscNFe* c) {
  return ParteNomeArquivo(dfe::RemoverPrefixoChave(c->InutNFe().ID)) + "-procInutNFe.pdf";
}
}  // namespace

void TFiscNFeDANFEFR::ImprimirINUTILIZACAO(nfe::TNFe*) {
  if (!FdmDanfe->PrepareReportInutilizacao()) return;
  report::DocInfo info{"Inutilização de Numeração", "Inutilização de Numeração", Sistema, "Inutilização de Numeração",
                       Sistema};
  TDFeReportFortes::Exibir(FdmDanfe->Paginas(), *this, "Inutilização",
                           NomeArquivoPDF(*this, NomeInutilizacao(FiscNFe())), info,
                           [this](report::PreviewOptions& o) { FdmDanfe->AjustarOpcoes(o, false); });
}

void TFiscNFeDANFEFR::ImprimirINUTILIZACAOPDF(nfe::TNFe*) {
  if (!FdmDanfe->PrepareReportInutilizacao()) {
    SetArquivoPDF("");
    return;
  }
  Exportar("Inutilização de Numeração", NomeInutilizacao(FiscNFe()), nullptr);
}

void TFiscNFeDANFEFR::ImprimirINUTILIZACAOPDF(std::string& AStream, nfe::TNFe*) {
  if (FdmDanfe->PrepareReportInutilizacao()) Exportar("Inutilização de Numeração", "", &AStream);
}

// ---- The built-in layouts ----

namespace {

using report::Align;
using report::BandPainter;
using report::Font;

const Font kTitulo{"Arial", 11, true};
const Font kRotulo{"Arial", 5.5, true};
const Font kValor{"Arial", 7.5};
const Font kMarca{"Arial", 22, true};

void Campo(BandPainter& b, double x, double y, double w, const std::string& rotulo, const std::string& valor) {
  b.Box({x, y, w, 7}, 0.15);
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, kRotulo, rotulo);
  b.Text({x + 0.6, y + 2.8, w - 1.2, 3.8}, kValor, valor);
}

void Marca(report::BandReport& r, const std::string& texto) {
  if (text::Trim(texto).empty()) return;
  r.overlay = [texto, m = r.margins](report::Page& page, report::BandCtx&) {
    BandPainter b(page, m.left, 120, page.width - m.left - m.right, 60);
    b.Memo({0, 0, b.Width(), 60}, kMarca, text::ReplaceAll(text::ReplaceAll(texto, "\n", ""), "\r", "\n"),
           Align::Center, 0x999999);
  };
}

report::Document DesenharRetrato(const TFiscNFeDANFEFR& d, const report::Margins& margens, bool paisagem) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& id = tb["Identificacao"];
  const NamedTable& em = tb["Emitente"];
  const NamedTable& de = tb["Destinatario"];
  const NamedTable& pa = tb["Parametros"];
  const NamedTable& ci = tb["CalculoImposto"];
  const NamedTable& tr = tb["Transportador"];
  const NamedTable& pg = tb["Pagamento"];
  const NamedTable& pr = tb["DadosProdutos"];
  const NamedTable& ia = tb["InformacoesAdicionais"];
  report::BandReport r;
  r.margins = margens;
  if (paisagem) std::swap(r.pageWidth, r.pageHeight);
  r.rows = static_cast<int>(pr.RowCount());
  r.Add(report::BandKind::Header, "Cabecalho", 52, [&](BandPainter& b, report::BandCtx& c) {
    const double w = b.Width();
    b.Box({0, 0, 80, 32});
    b.Text({2, 2, 76, 5}, kTitulo, em.Get("XNome"));
    b.Memo({2, 8, 76, 22}, kValor, em.Get("DADOS_ENDERECO"));
    b.Box({81, 0, 30, 32});
    b.Text({81, 2, 30, 5}, kTitulo, "DANFE", Align::Center);
    b.Text({82, 8, 28, 8}, kRotulo, "DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA", Align::Center);
    b.Text({82, 17, 28, 4}, kValor, "Nº " + id.Get("NNF"), Align::Center);
    b.Text({82, 21, 28, 4}, kValor, "SÉRIE " + id.Get("Serie"), Align::Center);
    b.Text({82, 25, 28, 4}, kValor, "FOLHA " + std::to_string(c.page) + "/" + std::to_string(c.pages), Align::Center);
    // The QR code of a model 55 note that carries one ("ImgQrCode") beside the key bar code.
    const bool qr = pa.Get("ExibeQrCodeNFe") == "S" && d.Holder().FNFe;
    b.Code128({113, 1, w - 114 - (qr ? 14 : 0), 12}, id.Get("Id"));
    if (qr) b.Qr({w - 13, 0.5, 13, 13}, text::Trim(d.Holder().FNFe->infNFeSupl.qrCode));
    Campo(b, 112, 14, w - 112, pa.Get("ChaveAcesso_Descricao"), id.Get("Chave"));
    b.Memo({113, 22, w - 114, 9}, kRotulo, pa.Get("ConsultaAutenticidade"), Align::Center);
    Campo(b, 0, 33, 111, "NATUREZA DA OPERAÇÃO", id.Get("NatOp"));
    Campo(b, 112, 33, w - 112, pa.Get("Contingencia_Descricao"), pa.Get("Contingencia_Valor"));
    Campo(b, 0, 41, 60, "INSCRIÇÃO ESTADUAL", em.Get("IE"));
    Campo(b, 61, 41, 60, "INSC. ESTADUAL DO SUBST. TRIB.", em.Get("IEST"));
    Campo(b, 122, 41, w - 122, "CNPJ", em.Get("CNPJ"));
  });
  r.Add(report::BandKind::Title, "Destinatario", 34, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w, 3}, kRotulo, "DESTINATÁRIO / REMETENTE");
    Campo(b, 0, 3, 120, "NOME / RAZÃO SOCIAL", de.Get("XNome"));
    Campo(b, 121, 3, 45, "CNPJ / CPF", de.Get("CNPJCPF"));
    Campo(b, 167, 3, w - 167, "DATA DA EMISSÃO", id.Get("DEmi"));
    Campo(b, 0, 10, 120, "ENDEREÇO", de.Get("XLgr") + ", " + de.Get("Nro"));
    Campo(b, 121, 10, 45, "BAIRRO / DISTRITO", de.Get("XBairro"));
    Campo(b, 167, 10, w - 167, "DATA DA SAÍDA/ENTRADA", id.Get("DSaiEnt"));
    Campo(b, 0, 17, 120, "MUNICÍPIO", de.Get("XMun") + " - " + de.Get("UF"));
    Campo(b, 121, 17, 45, "INSCRIÇÃO ESTADUAL", de.Get("IE"));
    Campo(b, 167, 17, w - 167, "HORA DA SAÍDA", id.Get("HoraSaida"));
    Campo(b, 0, 25, 40, "VALOR TOTAL DA NOTA", Moeda(ci.Number("VNF")));
    Campo(b, 41, 25, 40, "BASE DE CÁLC. DO ICMS", Moeda(ci.Number("VBC")));
    Campo(b, 82, 25, 40, "VALOR DO ICMS", Moeda(ci.Number("VICMS")));
    Campo(b, 123, 25, w - 123, "MODALIDADE DO FRETE", tr.Get("ModFrete"));
  });
  r.Add(report::BandKind::Title, "Pagamento", 0, nullptr).height = [&](report::BandCtx&) {
    return pg.Empty() ? 0.0 : 4.0 + 7.5 * static_cast<double>((pg.RowCount() + 3) / 4);
  };
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx&) {
    b.Text({0, 0, b.Width(), 3}, kRotulo, "PAGAMENTO");
    const double cw = b.Width() / 4;
    for (size_t i = 0; i < pg.RowCount(); ++i)
      Campo(b, cw * static_cast<double>(i % 4), 3.5 + 7.5 * static_cast<double>(i / 4), cw - 0.5, pg.Get("tPag", i),
            Moeda(pg.Number("vPag", i)));
  };
  r.Add(report::BandKind::ColumnHeader, "TitulosItens", 5, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Fill({0, 0, w, 4.5}, 0xE6E6E6);
    b.Text({1, 0.8, 20, 3}, kRotulo, "CÓDIGO");
    b.Text({22, 0.8, w - 110, 3}, kRotulo, "DESCRIÇÃO DO PRODUTO / SERVIÇO");
    b.Text({w - 88, 0.8, 12, 3}, kRotulo, "NCM");
    b.Text({w - 75, 0.8, 10, 3}, kRotulo, "CST");
    b.Text({w - 64, 0.8, 10, 3}, kRotulo, "UN");
    b.Text({w - 53, 0.8, 16, 3}, kRotulo, "QUANT.", Align::Right);
    b.Text({w - 36, 0.8, 16, 3}, kRotulo, "V. UNIT.", Align::Right);
    b.Text({w - 19, 0.8, 18, 3}, kRotulo, "V. TOTAL", Align::Right);
  });
  r.Add(report::BandKind::Detail, "Itens", 0, nullptr).height = [&](report::BandCtx& c) {
    const std::string d = pr.Get("DescricaoProduto", static_cast<size_t>(c.row));
    return 1.0 + 3.4 * static_cast<double>(std::count(d.begin(), d.end(), '\n') + 1);
  };
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx& c) {
    const size_t i = static_cast<size_t>(c.row);
    const double w = b.Width();
    b.Text({1, 0.5, 20, 3.4}, kValor, pr.Get("CProd", i));
    b.Memo({22, 0.5, w - 110, 20}, kValor, pr.Get("DescricaoProduto", i));
    b.Text({w - 88, 0.5, 12, 3.4}, kValor, pr.Get("NCM", i));
    b.Text({w - 75, 0.5, 10, 3.4}, kValor, pr.Get("ORIGEM", i) + pr.Get("CST", i));
    b.Text({w - 64, 0.5, 10, 3.4}, kValor, pr.Get("Unidade", i));
    b.Text({w - 53, 0.5, 16, 3.4}, kValor, pr.Get("Quantidade", i), Align::Right);
    b.Text({w - 36, 0.5, 16, 3.4}, kValor, pr.Get("ValorUnitario", i), Align::Right);
    b.Text({w - 19, 0.5, 18, 3.4}, kValor, pr.Get("VProd", i), Align::Right);
  };
  r.Add(report::BandKind::Footer, "Adicionais", 34, [&](BandPainter& b, report::BandCtx& c) {
    if (c.page != 1) return;
    const double w = b.Width();
    b.Box({0, 0, w, 28});
    b.Text({1, 0.5, w - 2, 3}, kRotulo, "INFORMAÇÕES COMPLEMENTARES");
    b.Memo({1, 3.5, w - 2, 24}, kValor, ia.Get("OBS"));
    b.Text({0, 29, w, 3}, kRotulo, pa.Get("Sistema") + pa.Get("Usuario"));
  });
  Marca(r, pa.Get("Mensagem0"));
  return r.Build();
}

std::shared_ptr<const QImage> Logo(const std::string& arquivo) {
  if (text::Trim(arquivo).empty()) return nullptr;
  auto img = std::make_shared<QImage>();
  if (!TDFeReportFortes::CarregarLogo(*img, arquivo) || img->isNull()) return nullptr;
  return img;
}

// A band of a named object: drawn at its height while the object shows,
// absent otherwise.
void Objeto(report::BandReport& r, report::BandKind tipo, const TObjetosDANFEFR& obj, const std::string& nome,
            double altura, std::function<void(BandPainter&, report::BandCtx&)> desenho) {
  if (obj.Visivel(nome)) r.Add(tipo, nome, altura, std::move(desenho));
}

// The simplified DANFE: a small sheet with the issuer ("PageHeader1", its
// logo "ImgLogo"), the identification and key, the recipient, the items
// and the total.
report::Document DesenharSimplificado(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& id = tb["Identificacao"];
  const NamedTable& em = tb["Emitente"];
  const NamedTable& de = tb["Destinatario"];
  const NamedTable& pa = tb["Parametros"];
  const NamedTable& ci = tb["CalculoImposto"];
  const NamedTable& pr = tb["DadosProdutos"];
  const TObjetosDANFEFR obj = ObjetosDANFEFR(d);
  report::BandReport r;
  r.margins = {4, 4, 4, 4};
  r.pageWidth = 105;
  r.pageHeight = 148;
  r.rows = static_cast<int>(pr.RowCount());
  const auto logo = obj.Visivel("ImgLogo") ? Logo(pa.Get("Imagem")) : nullptr;
  Objeto(r, report::BandKind::Header, obj, "PageHeader1", 18, [&, logo](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    const double x = logo ? 18 : 0;
    if (logo) b.Image({0, 0, 16, 16}, logo);
    b.Text({x, 0, w - x, 4}, kValor, em.Get("XNome"));
    b.Memo({x, 4, w - x, 12}, kRotulo, em.Get("DADOS_ENDERECO"));
  });
  r.Add(report::BandKind::Title, "Identificacao", 40, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w, 5}, kTitulo, "DANFE SIMPLIFICADO", Align::Center);
    Campo(b, 0, 5, w / 3, "NÚMERO", id.Get("NNF"));
    Campo(b, w / 3, 5, w / 3, "SÉRIE", id.Get("Serie"));
    Campo(b, 2 * w / 3, 5, w / 3, "EMISSÃO", id.Get("DEmi"));
    b.Code128({0, 13, w, 10}, id.Get("Id"));
    Campo(b, 0, 24, w, pa.Get("ChaveAcesso_Descricao"), id.Get("Chave"));
    Campo(b, 0, 32, w, pa.Get("Contingencia_Descricao"), pa.Get("Contingencia_Valor"));
  });
  r.Add(report::BandKind::Title, "Destinatario", 15, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    Campo(b, 0, 0, w, "DESTINATÁRIO", de.Get("XNome"));
    Campo(b, 0, 7.5, w / 2, "CNPJ / CPF", de.Get("CNPJCPF"));
    Campo(b, w / 2, 7.5, w / 2, "MUNICÍPIO", de.Get("XMun") + " - " + de.Get("UF"));
  });
  r.Add(report::BandKind::Detail, "Itens", 4, [&](BandPainter& b, report::BandCtx& c) {
    const size_t i = static_cast<size_t>(c.row);
    const double w = b.Width();
    b.Text({0, 0.3, w - 42, 3.4}, kRotulo, pr.Get("CProd", i) + " " + pr.Get("XProd", i));
    b.Text({w - 42, 0.3, 12, 3.4}, kRotulo, pr.Get("Quantidade", i), Align::Right);
    b.Text({w - 29, 0.3, 13, 3.4}, kRotulo, pr.Get("ValorUnitario", i), Align::Right);
    b.Text({w - 15, 0.3, 15, 3.4}, kRotulo, pr.Get("VProd", i), Align::Right);
  });
  r.Add(report::BandKind::Summary, "Total", 9, [&](BandPainter& b, report::BandCtx&) {
    Campo(b, 0, 1, b.Width(), "VALOR TOTAL DA NOTA", Moeda(ci.Number("VNF")));
  });
  Marca(r, pa.Get("Mensagem0"));
  return r.Build();
}

// The NFC-e (model 65, or model 55 printed as its second simplified kind):
// a roll with the issuer ("ReportTitle1", "ImgLogo"), the contingency
// heading and identification ("ChildContingenciaCabecalho",
// "ChildContingenciaIdentificacao"), the items, the totals and payments,
// the taxes line ("ValorTributos"), the consumer, the authorisation
// ("Memo25") and the QR code ("ImgQrCode").
report::Document DesenharNFCe(const TFiscNFeDANFEFR& d, const report::Margins&) {
  const report::NamedTables& tb = d.Holder().Tabelas;
  const NamedTable& id = tb["Identificacao"];
  const NamedTable& em = tb["Emitente"];
  const NamedTable& de = tb["Destinatario"];
  const NamedTable& pa = tb["Parametros"];
  const NamedTable& ci = tb["CalculoImposto"];
  const NamedTable& pg = tb["Pagamento"];
  const NamedTable& pr = tb["DadosProdutos"];
  const TObjetosDANFEFR obj = ObjetosDANFEFR(d);
  report::BandReport r;
  r.margins = {2, 2, 3, 3};
  r.pageWidth = 80;
  r.pageHeight = 100;
  r.unlimitedHeight = true;
  r.rows = static_cast<int>(pr.RowCount());
  const auto logo = obj.Visivel("ImgLogo") ? Logo(pa.Get("Imagem")) : nullptr;
  Objeto(r, report::BandKind::Title, obj, "ReportTitle1", 16, [&, logo](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    const double x = logo ? 15 : 0;
    if (logo) b.Image({0, 0, 14, 14}, logo);
    b.Text({x, 0, w - x, 4}, kValor, em.Get("XNome"), Align::Center);
    b.Memo({x, 4, w - x, 11}, kRotulo, "CNPJ: " + em.Get("CNPJ") + "\n" + em.Get("DADOS_ENDERECO"), Align::Center);
  });
  Objeto(r, report::BandKind::Title, obj, "ChildContingenciaCabecalho", 8, [&](BandPainter& b, report::BandCtx&) {
          b.Text({0, 0, b.Width(), 4}, kValor, "EMITIDA EM CONTINGÊNCIA", Align::Center);
          b.Text({0, 4, b.Width(), 3}, kRotulo, "Pendente de autorização", Align::Center);
        });
  r.Add(report::BandKind::Title, "Titulo", 8, [&](BandPainter& b, report::BandCtx&) {
    b.Memo({0, 0, b.Width(), 8}, kRotulo,
           "DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", Align::Center);
  });
  r.Add(report::BandKind::Detail, "Itens", 0, nullptr).height = [&](report::BandCtx&) { return 7.0; };
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx& c) {
    const size_t i = static_cast<size_t>(c.row);
    const double w = b.Width();
    b.Text({0, 0, w, 3.2}, kRotulo, pr.Get("CProd", i) + " " + pr.Get("XProd", i));
    b.Text({0, 3.3, w - 20, 3.2}, kRotulo,
           pr.Get("Quantidade", i) + " " + pr.Get("Unidade", i) + " x " + pr.Get("ValorUnitario", i));
    b.Text({w - 20, 3.3, 20, 3.2}, kRotulo, pr.Get("VProd", i), Align::Right);
  };
  r.Add(report::BandKind::Summary, "Totais", 0, nullptr).height = [&](report::BandCtx&) {
    return 12.0 + 4.0 * static_cast<double>(pg.RowCount());
  };
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w - 25, 4}, kRotulo, "QTD. TOTAL DE ITENS");
    b.Text({w - 25, 0, 25, 4}, kRotulo, std::to_string(pr.RowCount()), Align::Right);
    b.Text({0, 4, w - 25, 4}, kValor, "VALOR TOTAL R$");
    b.Text({w - 25, 4, 25, 4}, kValor, Moeda(ci.Number("VNF")), Align::Right);
    b.Text({0, 8, w - 25, 4}, kRotulo, "FORMA DE PAGAMENTO");
    b.Text({w - 25, 8, 25, 4}, kRotulo, "VALOR PAGO R$", Align::Right);
    for (size_t i = 0; i < pg.RowCount(); ++i) {
      b.Text({0, 12 + 4.0 * static_cast<double>(i), w - 25, 4}, kRotulo, pg.Get("tPag", i));
      b.Text({w - 25, 12 + 4.0 * static_cast<double>(i), 25, 4}, kRotulo, Moeda(pg.Number("vPag", i)), Align::Right);
    }
  };
  Objeto(r, report::BandKind::Summary, obj, "ValorTributos", 7, [&](BandPainter& b, report::BandCtx&) {
    b.Memo({0, 0, b.Width(), 7}, kRotulo,
           "Tributos Totais Incidentes (Lei Federal 12.741/2012): R$ " + Moeda(ci.Number("VTotTrib")));
  });
  r.Add(report::BandKind::Summary, "Consulta", 12, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Memo({0, 0, w, 5}, kRotulo, pa.Get("ConsultaAutenticidade"), Align::Center);
    b.Text({0, 6, w, 4}, kRotulo, id.Get("Chave"), Align::Center);
  });
  r.Add(report::BandKind::Summary, "Consumidor", 8, [&](BandPainter& b, report::BandCtx&) {
    const std::string nome = de.Get("XNome");
    b.Memo({0, 0, b.Width(), 8}, kRotulo,
           nome.empty() ? std::string("CONSUMIDOR NÃO IDENTIFICADO")
                        : "CONSUMIDOR: " + de.Get("CNPJCPF") + " " + nome,
           Align::Center);
  });
  Objeto(r, report::BandKind::Summary, obj, "ChildContingenciaIdentificacao", 4, [&](BandPainter& b,
                                                                                   report::BandCtx&) {
          b.Text({0, 0, b.Width(), 4}, kValor, "EMITIDA EM CONTINGÊNCIA", Align::Center);
        });
  r.Add(report::BandKind::Summary, "Identificacao", 5, [&](BandPainter& b, report::BandCtx&) {
    b.Text({0, 0, b.Width(), 4}, kRotulo,
           "NFC-e nº " + id.Get("NNF") + " Série " + id.Get("Serie") + " " + id.Get("DEmi"), Align::Center);
  });
  Objeto(r, report::BandKind::Summary, obj, "Memo25", 5, [&](BandPainter& b, report::BandCtx&) {
    b.Text({0, 0, b.Width(), 4}, kRotulo, "Protocolo de autorização: " + pa.Get("Contingencia_Valor"), Align::Center);
  });
  if (!obj.qrCode.empty())
    r.Add(report::BandKind::Summary, "ImgQrCode", 36,
          [&](BandPainter& b, report::BandCtx&) { b.Qr({(b.Width() - 34) / 2, 1, 34, 34}, obj.qrCode); });
  Marca(r, pa.Get("Mensagem0"));
  return r.Build();
}

// The layout of the note at hand: NFC-e, simplified, or the full DANFE in
// the orientation of the template.
report::Document DesenharNota(const TFiscNFeDANFEFR& d, const report::Margins& margens, bool paisagem) {
  if (const nfe::TNFe* n = d.Holder().FNFe) {
    if (LeiauteNFCe(*n)) return DesenharNFCe(d, margens);
    if (n->Ide.modelo == 55 && n->Ide.tpImp == dfe::tiSimplificado) return DesenharSimplificado(d, margens);
  }
  return DesenharRetrato(d, margens, paisagem);
}
report::Document DesenharDANFE(const TFiscNFeDANFEFR& d, const report::Margins& m) { return DesenharNota(d, m, false); }
report::Document DesenharDANFEPaisagem(const TFiscNFeDANFEFR& d, const report::Margins& m) {
  return DesenharNota(d, m, true);
}

report::Document DesenharEvento(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  const NamedTable& ev = d.Holder().Tabelas["Eventos"];
  const NamedTable& pa = d.Holder().Tabelas["Parametros"];
  const NamedTable& em = d.Holder().Tabelas["Emitente"];
  const bool nota = d.Holder().PossuiNFe;
  report::BandReport r;
  r.margins = margens;
  r.Add(report::BandKind::Title, "Evento", 0, nullptr).height = [](report::BandCtx&) { return 150.0; };
  r.bands.back().draw = [&, nota](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w, 6}, kTitulo, ev.Get("DescricaoTipoEvento"), Align::Center);
    b.Code128({w / 4, 8, w / 2, 12}, ev.Get("Barras"));
    Campo(b, 0, 22, w, "CHAVE DE ACESSO", ev.Get("ChaveAcesso"));
    Campo(b, 0, 30, w / 4, "MODELO", ev.Get("Modelo"));
    Campo(b, w / 4, 30, w / 4, "SÉRIE", ev.Get("Serie"));
    Campo(b, w / 2, 30, w / 4, "NÚMERO", ev.Get("Numero"));
    Campo(b, 3 * w / 4, 30, w / 4, "MÊS / ANO", ev.Get("MesAno"));
    Campo(b, 0, 38, w / 2, "ÓRGÃO", ev.Get("cOrgao"));
    Campo(b, w / 2, 38, w / 2, "AMBIENTE", ev.Get("tpAmb"));
    Campo(b, 0, 46, w / 3, "DATA E HORA DO EVENTO", ev.Get("dhEvento"));
    Campo(b, w / 3, 46, w / 3, "EVENTO", ev.Get("TipoEvento") + " - " + ev.Get("DescEvento"));
    Campo(b, 2 * w / 3, 46, w / 3, "SEQUÊNCIA", ev.Get("nSeqEvento"));
    Campo(b, 0, 54, w / 3, "STATUS", ev.Get("cStat") + " - " + ev.Get("xMotivo"));
    Campo(b, w / 3, 54, w / 3, "PROTOCOLO", ev.Get("nProt"));
    Campo(b, 2 * w / 3, 54, w / 3, "DATA E HORA DO REGISTRO", ev.Get("dhRegEvento"));
    double y = 64;
    for (const auto& [rotulo, campo] : std::vector<std::pair<const char*, const char*>>{
             {"CONDIÇÕES DE USO", "xCondUso"}, {"CORREÇÃO", "xCorrecao"}, {"JUSTIFICATIVA", "xJust"}}) {
      if (ev.Get(campo).empty()) continue;
      b.Text({0, y, w, 3}, kRotulo, rotulo);
      y += 3 + b.Memo({0, y + 3, w, 30}, kValor, text::ReplaceAll(ev.Get(campo), "\r", "\n")) + 2;
    }
    if (nota) b.Text({0, y + 2, w, 4}, kValor, "EMITENTE: " + em.Get("XNome") + " - " + em.Get("CNPJ"));
    b.Text({0, 146, w, 3}, kRotulo, pa.Get("Sistema") + pa.Get("Usuario"));
  };
  return r.Build();
}

report::Document DesenharInutilizacao(const TFiscNFeDANFEFR& d, const report::Margins& margens) {
  const NamedTable& in = d.Holder().Tabelas["Inutilizacao"];
  const NamedTable& pa = d.Holder().Tabelas["Parametros"];
  report::BandReport r;
  r.margins = margens;
  r.Add(report::BandKind::Title, "Inutilizacao", 70, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0, w, 6}, kTitulo, "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-e", Align::Center);
    Campo(b, 0, 8, w / 2, "ORGÃO", in.Get("cUF"));
    Campo(b, w / 2, 8, w / 2, "TIPO DE AMBIENTE", in.Get("TpAmb"));
    Campo(b, 0, 16, w / 3, "ANO", in.Get("Ano"));
    Campo(b, w / 3, 16, w / 3, "MODELO", in.Get("Modelo"));
    Campo(b, 2 * w / 3, 16, w / 3, "SÉRIE", in.Get("Serie"));
    Campo(b, 0, 24, w / 2, "NÚMERO", in.Get("nNFIni") + " a " + in.Get("nNFFin"));
    Campo(b, w / 2, 24, w / 2, "CNPJ", in.Get("CNPJ"));
    Campo(b, 0, 32, w / 2, "PROTOCOLO", in.Get("nProt"));
    Campo(b, w / 2, 32, w / 2, "DATA E HORA DO REGISTRO", in.Get("dhRecbto"));
    Campo(b, 0, 40, w, "STATUS", in.Get("cStat") + " - " + in.Get("xMotivo"));
    Campo(b, 0, 48, w, "JUSTIFICATIVA", in.Get("xJust"));
    b.Text({0, 58, w, 3}, kRotulo, pa.Get("Sistema") + pa.Get("Usuario"));
  });
  return r.Build();
}

}  // namespace

const report::TemplateRegistry<TModeloNFe>& ModelosNFe() {
  static const report::TemplateRegistry<TModeloNFe> registro = [] {
    report::TemplateRegistry<TModeloNFe> r;
    const report::Margins m{6, 6, 6, 6};
    for (const char* nome : {"DANFeRetrato_Basic_2.fr3", "DANFeRetrato_RTC_2.fr3"})
      r.Register(nome, {TTipoModeloNFe::Danfe, m, &DesenharDANFE});
    for (const char* nome : {"DANFePaisagem_Basic.fr3", "DANFePaisagem_RTC_2.fr3"})
      r.Register(nome, {TTipoModeloNFe::Danfe, m, &DesenharDANFEPaisagem});
    r.Register("EVENTOS_1.fr3", {TTipoModeloNFe::Evento, m, &DesenharEvento});
    r.Register("INUTILIZACAO.fr3", {TTipoModeloNFe::Inutilizacao, m, &DesenharInutilizacao});
    return r;
  }();
  return registro;
}

}  // namespace quinvo::prints
