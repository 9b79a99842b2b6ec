// The report holder of the template DANFE printer: the named tables its
// layouts read and their loaders from the note, the settings, the events
// and the voiding.
#include "prints/templates/fisc_nfe_danfe_fr_leiautes.h"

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
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {

namespace {

namespace fs = std::filesystem;
namespace fv = dfe::FiscValidador;
using report::NamedTable;
using report::TableField;

// Goes into the Sistema column of Parametros when the printer's own Sistema setting is empty.
constexpr const char* kRodapePadrao = "Quinvo - Sistema de Gestão Empresarial";
// Has no scheme in front, because CarregaParametros joins it with the path "/portal" inside a
// sentence meant for reading.
constexpr const char* kPortal = "www.nfe.fazenda.gov.br";

using nfe::Currency;
// Bridges the note's Currency amounts to the doubles that SetNumber and Moeda work with.
double D(Currency c) { return static_cast<double>(c); }
// A default-constructed date is how the loaders recognise a date the note does not carry.
bool Zero(dfe::TDateTime d) { return d == dfe::TDateTime{}; }
// An unset date becomes an empty text, so a missing due or exit date prints as nothing instead of
// as the calendar's start.
std::string Curta(dfe::TDateTime d) { return Zero(d) ? "" : FormatDateTimePattern(d, "dd/mm/yyyy"); }
// In the pattern, nn is the minutes, since mm already means the month. The result is 19 characters
// long, which is the width declared for DEmi.
std::string Longa(dfe::TDateTime d) { return Zero(d) ? "" : FormatDateTimePattern(d, "dd/mm/yyyy hh:nn:ss"); }
// Serves percentages as well as amounts: pICMS and pMVAST go through it too, and so get two
// decimals.
std::string Moeda(double v) { return FormatarComMascara(v, ",0.00"); }

// One table of the holder: its name and its columns with their sizes. Size 0 stands at columns
// loaded as numbers and also at some texts, such as xCorrecao and xCondUso.
struct Definicao {
  const char* nome;
  std::vector<std::pair<const char*, size_t>> campos;
};

// The constructor turns this list into the holder's tables. The loaders address tables and columns
// by these same strings, so a name changed here must change in the Set, SetNumber and Get calls
// too, and in the layouts that read it.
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

// The logo setting holds either a file path or the picture's bytes. An existing file gives its
// content and other text comes back unchanged. If the size query fails, it yields the largest
// possible number, which counts as past the limit and gives an empty logo.
std::string BytesLogo(const std::string& logo) {
  std::error_code ec;
  // The length test runs first, so a picture held in memory is not handed to the file system as a
  // path. The error_code form makes an odd path answer false instead of throwing.
  if (logo.size() < 4096 && fs::is_regular_file(logo, ec)) {
    // A logo past the logo limit is left out, as the banded prints do.
    if (fs::file_size(logo, ec) > TDFeReportFortes::kLimiteLogo) return {};
    // Binary mode keeps the picture's bytes from being changed by line-end translation on Windows.
    std::ifstream in(logo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Reached by text of 4096 bytes or more, or text that names no regular file; it is taken as the
  // picture itself.
  return logo;
}

}  // namespace

// Walks the UTF-8 text one character at a time. For "ã", the bytes C3 A3 give code point E3; less
// C0 that is index 35 of the table, an "A". City names pass through here before they reach the
// tables.
std::string PadronizarTexto(const std::string& s) {
  // Latin-1 letters by code point, from U+00C0.
  static const char kPlanas[] = "AAAAAA CEEEEIIII NOOOOO  UUUUY  AAAAAA CEEEEIIII NOOOOO  UUUUY Y";
  std::string r;
  for (size_t i = 0; i < s.size();) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // would pass the ASCII test below.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      // ASCII characters outside these two tests add nothing, not even a blank, so "A/B" becomes
      // "AB".
      if (c == ' ' || c == '\'' || c == '-' || (c >= '0' && c <= '9')) r += static_cast<char>(c);
      else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += text::UpperAscii(static_cast<char>(c));
      continue;
    }
    // The lead byte tells the length of the sequence. A stray continuation byte matches none of
    // the patterns and counts as a single character, which becomes a blank.
    size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    // The letters from U+00C0 to U+00FF all take two bytes in UTF-8, so longer sequences are not
    // decoded and keep 0. The index test keeps a character cut off at the end of the text from
    // reading past it.
    unsigned cp = n == 2 ? ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1 < s.size() ? i + 1 : i]) & 0x3F) : 0;
    // Moves over the whole character but never past the end, so a truncated last character still
    // ends the loop.
    i += std::min(n, s.size() - i);
    char p = ' ';
    if (cp >= 0xC0 && cp <= 0xFF) p = kPlanas[cp - 0xC0];
    // One character adds one output character whatever its byte length, so a three-byte dash
    // leaves a single blank.
    r += p;
  }
  return r;
}

// ---- The holder ----

TFiscNFeFRClass::TFiscNFeFRClass(TFiscNFeDANFEFR* AOwner) : FOwner(AOwner) {
  // The loaders use FOwner without testing it, so a holder without an owner is refused here.
  if (!AOwner) throw nfe::EFiscNFeException("AOwner deve ser do tipo TFiscDFeDANFeReport");
  // The tables and their columns are created once, here. Afterwards the loaders only clear and
  // append rows, so a table exists, perhaps empty, even before its first load.
  for (const Definicao& d : kDefinicoes) {
    std::vector<TableField> campos;
    for (const auto& [nome, tamanho] : d.campos) campos.push_back({nome, tamanho, true});
    Tabelas.Add(d.nome, campos);
  }
}

// FNFe must point to a note: the loaders after CarregaParametros use it unchecked. Each loader
// clears its own table first, so loading the next note leaves no rows of the previous one. None of
// them reads a table that another one filled. Events and voidings have their own loaders and are
// not part of this sequence.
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

// Fills one row with the printer's settings and, when there is a note with an ID, its status
// messages and protocol texts. CarregaDadosInutilizacao calls it as well, which is why FNFe may be
// null here, unlike in the other note loaders.
void TFiscNFeFRClass::CarregaParametros() {
  TFiscNFeDANFEFR& o = *FOwner;
  NamedTable& t = Tabelas["Parametros"];
  t.Clear();
  t.Append();
  std::string mensagem;
  // Puts each message on its own line. A test note that was also cancelled gives "SEM VALOR
  // FISCAL", a line break and "NFE CANCELADA"; the first message gets no break before it.
  auto adicionar = [&](const std::string& s) { mensagem = text::Trim(mensagem + (mensagem.empty() ? "" : "\r\n") + s); };
  // This is the default text. The contingency branch below blanks it again, so it has to be set
  // before the switch.
  t.Set("ConsultaAutenticidade", std::string("Consulta de autenticidade no portal nacional da NF-e\r") + kPortal +
                                     "/portal ou no site da Sefaz autorizadora");
  t.Set("ExibeICMSDesoneradoComoDesconto", o.ExibeICMSDesoneradoComoDesconto ? "1" : "0");
  // The flag concerns model 55 alone: a model 65 note gets "N" here even when its QR code text is
  // filled.
  const bool comQr = FNFe && FNFe->Ide.modelo == 55 && !text::Trim(FNFe->infNFeSupl.qrCode).empty();
  t.Set("ExibeQrCodeNFe", comQr ? "S" : "N");
  // The position settings travel as the number of their enum value, so reordering those enums
  // would change what the layouts read.
  t.Set("poscanhoto", std::to_string(static_cast<int>(o.PosCanhoto)));
  t.Set("poscanhotolayout", std::to_string(static_cast<int>(o.PosCanhotoLayout)));
  // With no note, or a note without an ID, the row carries the settings alone: status messages,
  // contingency fields, protocol and QtdeItens stay unset.
  if (FNFe && !FNFe->infNFe.ID.empty()) {
    const nfe::TNFe& n = *FNFe;
    const auto& proc = n.procNFe;
    // A text given by the user replaces the built one entirely; otherwise the stub shows issue
    // date, recipient and total value.
    if (o.ExibeResumoCanhoto)
      t.Set("ResumoCanhoto", !o.TextoResumoCanhoto.empty()
                                 ? o.TextoResumoCanhoto
                                 : "Emissão: " + Curta(n.Ide.dEmi) + "  Dest/Reme: " + n.Dest.xNome +
                                       "  Valor Total: " + Moeda(D(n.Total.ICMSTot.vNF)));
    const int s = proc.cStat;
    if (n.Ide.tpAmb == dfe::taHomologacao) adicionar("SEM VALOR FISCAL");
    // The printer's Cancelada setting forces the message whatever status the note holds, for a
    // note whose own answer still says it was authorised.
    if (s == 101 || s == 135 || s == 151 || s == 155 || o.Cancelada) adicionar("NFE CANCELADA");
    if (s == 110 || s == 301 || s == 302 || s == 303) adicionar("NFe DENEGADA pelo Fisco");
    // A protocol from either source, the printer's setting or the note's own answer, is enough to
    // suppress this warning.
    if (o.Protocolo.empty() && proc.nProt.empty()) adicionar("Sem Autorização de Uso da SEFAZ");
    if (n.Ide.tpImp == dfe::tiSimplificado) adicionar("EMISSÃO NORMAL");
    // Empty when the answer has no date, in which case the protocol texts below end after the
    // number and a blank.
    const std::string recebido = Longa(proc.dhRecbto);
    // The form of emission decides which title and value go into the Contingencia columns.
    switch (n.Ide.tpEmis) {
      case dfe::teContingencia:
      case dfe::teFSDA: {
        // The additional contingency key is worked out by the component from the note. Without a
        // component the key stays empty, but the print goes on.
        const std::string chave = o.FiscNFe() ? o.FiscNFe()->GerarChaveContingencia(n) : "";
        t.Set("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        t.Set("Contingencia_ID", chave);
        t.Set("Contingencia_Descricao", "DADOS DA NF-E");
        t.Set("Contingencia_Valor", dfe::FormatarChaveAcesso(chave));
        // Removes the portal sentence set at the top of the method.
        t.Set("ConsultaAutenticidade", "");
        break;
      }
      case dfe::teDPEC:
        // Once the note has a protocol, that takes precedence; before that the printer's Protocolo
        // setting is shown as the DPEC registration number, and the value stays unset if there is
        // none.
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
        // The number and the date also go into columns of their own, besides the joined text, for
        // layouts that place them apart.
        t.Set("nProt", proc.nProt);
        if (!Zero(proc.dhRecbto)) t.Set("dhRecbto", Longa(proc.dhRecbto));
        break;
      // Takes normal emission and the remaining forms, among them the SVC contingencies.
      default: {
        t.Set("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        t.Set("Contingencia_ID", "");
        // Cancellation is tested before denial, so with Cancelada set a note of status 110 gets
        // the cancellation title.
        t.Set("Contingencia_Descricao", o.Cancelada || s == 101 || s == 151 || s == 155
                                            ? "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"
                                        : s == 110 || s == 301 || s == 302 || s == 303
                                            ? "PROTOCOLO DE DENEGAÇÃO DE USO"
                                            : "PROTOCOLO DE AUTORIZAÇÃO DE USO");
        // The printer's Protocolo setting wins over the note's own answer, which is used when the
        // setting is empty.
        if (o.Protocolo.empty()) {
          t.Set("Contingencia_Valor", proc.nProt.empty() ? "NFe sem Autorização de Uso da SEFAZ"
                                                         : proc.nProt + " " + recebido);
          t.Set("nProt", proc.nProt);
          if (!Zero(proc.dhRecbto)) t.Set("dhRecbto", Longa(proc.dhRecbto));
        } else {
          t.Set("Contingencia_Valor", o.Protocolo);
          // A protocol given as "123456 - dd/mm/yyyy hh:mm:ss" is split at its first hyphen:
          // "123456" goes to nProt and the rest is read as the date. Without a hyphen the whole
          // text is the number.
          const size_t h = o.Protocolo.find('-');
          if (h == std::string::npos) {
            t.Set("nProt", text::Trim(o.Protocolo));
          } else {
            t.Set("nProt", text::Trim(o.Protocolo.substr(0, h)));
            const std::string quando = text::Trim(o.Protocolo.substr(h + 1));
            int d = 0, m = 0, a = 0, hh = 0, mm = 0, ss = 0;
            // All six numbers must be read, so a date without its time leaves dhRecbto unset. The
            // text has the day first, whereas EncodeDateTime takes the year first.
            if (std::sscanf(quando.c_str(), "%2d/%2d/%4d %2d:%2d:%2d", &d, &m, &a, &hh, &mm, &ss) == 6)
              t.Set("dhRecbto", Longa(dfe::EncodeDateTime(a, m, d, hh, mm, ss)));
          }
        }
      }
    }
    // Inside the test for an ID, so QtdeItens is not set for a voiding loaded without a note.
    t.SetNumber("QtdeItens", n.Det.Count());
  }
  // Separates the status messages from the user's watermark text; with no message the watermark
  // stands alone without a leading break.
  if (!mensagem.empty()) mensagem += "\n\r";
  t.Set("Mensagem0", mensagem + o.MarcaDaguaMSG);
  t.Set("LogoExpandido", o.ExpandeLogoMarca ? "1" : "0");
  t.Set("Sistema", o.Sistema.empty() ? kRodapePadrao : o.Sistema);
  // The dash is part of the value, so an empty user leaves no dash behind in the footer.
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
  // Imagem keeps the setting as given, and LogoCarregado gets the picture's bytes. BytesLogo may
  // return nothing for a file that is too large, so a filled Imagem does not mean there is a
  // picture.
  if (!o.Logo.empty()) {
    t.Set("Imagem", o.Logo);
    t.Set("LogoCarregado", BytesLogo(o.Logo));
  }
}

// Needs FNFe to be set. One row describes the note; whether it prints in the NFC-e layout decides
// the form of the issue date and which of the last columns are filled.
void TFiscNFeFRClass::CarregaIdentificacao() {
  const nfe::TNFe& n = *FNFe;
  const auto& i = n.Ide;
  NamedTable& t = Tabelas["Identificacao"];
  t.Clear();
  t.Append();
  // The column is 44 wide, the length of the bare access key, so the prefix of the ID has to go.
  // Chave gets the same key formatted for reading and has 60 for its separators.
  t.Set("Id", dfe::RemoverPrefixoChave(n.infNFe.ID));
  t.SetNumber("Versao", n.infNFe.Versao);
  t.Set("Chave", dfe::FormatarChaveAcesso(dfe::RemoverPrefixoChave(n.infNFe.ID)));
  t.Set("cUF", std::to_string(i.cUF));
  t.Set("cNF", std::to_string(i.cNF));
  t.Set("NatOp", i.natOp);
  t.Set("IndPag", nfe::FiscConversaoNFe::IndicadorPagamentoToStr(i.indPag));
  t.Set("Mod_", std::to_string(i.modelo));
  t.Set("Serie", std::to_string(i.serie));
  t.Set("NNF", FOwner->FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(i.nNF))
                                               : std::to_string(i.nNF));
  const bool nfce = LeiauteNFCe(n);
  // The NFC-e layout shows the time of issue with the date, the others the date alone.
  t.Set("DEmi", nfce ? Longa(i.dEmi) : Curta(i.dEmi));
  t.Set("DSaiEnt", Curta(i.dSaiEnt));
  t.Set("TpNF", std::to_string(static_cast<int>(i.tpNF)));
  t.Set("CMunFG", std::to_string(i.cMunFG));
  t.Set("TpImp", dfe::TipoImpressaoToStr(i.tpImp));
  t.Set("TpEmis", dfe::TipoEmissaoToStr(i.tpEmis));
  t.Set("CDV", std::to_string(i.cDV));
  // Anything other than the test environment is written as "1", production.
  t.Set("TpAmb", i.tpAmb == dfe::taHomologacao ? "2" : "1");
  t.Set("FinNFe", nfe::FiscConversaoNFe::FinalidadeNFeToStr(i.finNFe));
  t.Set("ProcEmi", dfe::ProcessoEmissaoToStr(i.procEmi));
  t.Set("VerProc", i.verProc);
  // Below version 3 the exit time has a field of its own; from version 3 on it is the time part of
  // dSaiEnt. A time of exactly 00:00:00 is read as "date only" and leaves HoraSaida unset.
  if (n.infNFe.Versao < 3) {
    if (!Zero(i.hSaiEnt)) t.Set("HoraSaida", FormatDateTimePattern(i.hSaiEnt, "hh:nn:ss"));
  } else if (const auto h = DecodeDateTime(i.dSaiEnt); !Zero(i.dSaiEnt) && (h.hour || h.minute || h.second)) {
    t.Set("HoraSaida", FormatDateTimePattern(i.dSaiEnt, "hh:nn:ss"));
  }
  if (nfce) {
    std::string m;
    // The contingency notice goes away once the note has a protocol, because nothing is pending
    // any more.
    if (i.tpEmis != dfe::teNormal && n.procNFe.nProt.empty()) m = "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização";
    // The leading breaks part this from the contingency notice; when there is none, the Trim on
    // the next line takes them off.
    if (i.tpAmb == dfe::taHomologacao) m += "\r\n\r\nEMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    t.Set("MensagemFiscal", text::Trim(m));
    // The note's own consultation address, else the one the component gives
    // for its state, environment and version.
    std::string url = n.infNFeSupl.urlChave;
    // Without the component's services table the print goes on without it.
    if (url.empty() && FOwner->FiscNFe()) {
      // This handler takes the fiscal exception family alone; an error of another kind still stops
      // the load.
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
// A template because the issuer's and the recipient's addresses come as separate members that need
// only share these field names. The caller must already have appended the row that these values go
// into.
template <class Endereco>
void CarregaEndereco(NamedTable& t, const Endereco& e) {
  t.Set("XLgr", e.xLgr);
  t.Set("Nro", e.nro);
  t.Set("XCpl", e.xCpl);
  t.Set("XBairro", e.xBairro);
  t.Set("CMun", std::to_string(e.cMun));
  // City names are reduced to plain capitals, "São Paulo" to "SAO PAULO", while street and
  // district keep their accents.
  t.Set("XMun", PadronizarTexto(e.xMun));
  t.Set("UF", e.UF);
  t.Set("CEP", fv::FormatarCEPInt(e.CEP));
  t.Set("CPais", std::to_string(e.cPais));
  t.Set("XPais", e.xPais);
  t.Set("Fone", fv::FormatarFone(e.fone));
}
}  // namespace

// The columns are filled first and then read back to build DADOS_ENDERECO, so the joined address
// shows the same formatted postcode, phone and city. That is why the address must be loaded before
// the text is put together.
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
  t.Set("CRT", nfe::FiscConversaoNFe::CRTToStr(e.CRT));
  // Issuers under Simples Nacional and MEI use CSOSN codes, so the heading of the code column
  // names both. The regime for exceeding the sublimit keeps "CST".
  const bool simples = e.CRT == nfe::TCRT::crtSimplesNacional || e.CRT == nfe::TCRT::crtMEI;
  t.Set("DESCR_CST", simples ? "CSOSN / CST" : "CST");
  static const char* const kCRT[] = {"1 - SIMPLES NACIONAL", "2 - SIMPLES NACIONAL - EXCESSO DE SUBLIMITE",
                                     "3 - REGIME NORMAL", "4 - MEI"};
  // The "0" in front lets std::stoi accept an empty code. Code "3" becomes "03", then 3, then
  // index 2, "3 - REGIME NORMAL"; an empty code gives -1, which the clamp raises to 0.
  t.Set("CRT_Descricao", kCRT[std::clamp(std::stoi("0" + nfe::FiscConversaoNFe::CRTToStr(e.CRT)) - 1, 0, 3)]);
  (void)crt;
  // The result reads like "Rua A, 10, Sala 2 - Centro - SAO PAULO - SP - CEP: ...", followed by
  // the phone on a new line. Lines are parted by a single CR.
  std::string end = text::Trim(t.Get("XLgr")) + ", " + text::Trim(t.Get("Nro"));
  // Tested apart so that an address without a complement does not get an empty pair of commas.
  if (!text::Trim(t.Get("XCpl")).empty()) end += ", " + text::Trim(t.Get("XCpl"));
  end += " - " + text::Trim(t.Get("XBairro")) + " - " + text::Trim(t.Get("XMun")) + " - " + text::Trim(t.Get("UF")) +
         " - CEP: " + text::Trim(t.Get("CEP")) + "\r Fone: " + text::Trim(t.Get("Fone"));
  // Site and Email each open a line of their own only when filled, so a blank setting leaves no
  // empty line under the phone.
  if (!text::Trim(FOwner->Site).empty()) end += "\r" + FOwner->Site;
  if (!text::Trim(FOwner->Email).empty()) end += "\r" + FOwner->Email;
  t.Set("DADOS_ENDERECO", end);
}

// Loads the recipient's row and, for the NFC-e layout, also a single ready text that identifies
// the consumer.
void TFiscNFeFRClass::CarregaDestinatario() {
  const nfe::TDest& d = FNFe->Dest;
  NamedTable& t = Tabelas["Destinatario"];
  t.Clear();
  t.Append();
  // A foreign recipient's document takes precedence and is printed as it stands, without the CNPJ
  // or CPF mask.
  t.Set("CNPJCPF", !d.idEstrangeiro.empty() ? d.idEstrangeiro : fv::FormatarCNPJouCPF(d.CNPJCPF));
  t.Set("XNome", d.xNome);
  CarregaEndereco(t, d.EnderDest);
  t.Set("IE", d.IE);
  // The wording depends on the document: foreign first, then unidentified when the document column
  // is blank, then CPF for a stored number of 11 characters and CNPJ for other lengths. The length
  // is taken from the stored number, not from the formatted column.
  if (LeiauteNFCe(*FNFe)) {
    std::string c;
    if (!d.idEstrangeiro.empty())
      c = "ESTRANGEIRO: " + text::Trim(t.Get("CNPJCPF")) + " " + text::Trim(d.xNome);
    else if (text::Trim(t.Get("CNPJCPF")).empty())
      c = "CONSUMIDOR NÃO IDENTIFICADO";
    else
      c = std::string(d.CNPJCPF.size() == 11 ? "CONSUMIDOR CPF: " : "CONSUMIDOR CNPJ: ") +
          text::Trim(t.Get("CNPJCPF")) + " " + text::Trim(d.xNome);
    // Each part is added only when filled, on a line of its own, so a consumer without an address
    // takes up just the first line. The house number depends on the street.
    if (!text::Trim(t.Get("XLgr")).empty()) c += "\r" + text::Trim(t.Get("XLgr")) + ", " + text::Trim(t.Get("Nro"));
    if (!text::Trim(t.Get("XCpl")).empty()) c += "\r" + text::Trim(t.Get("XCpl"));
    // The city governs this line: without it, district and state are left out too.
    if (!text::Trim(t.Get("XMun")).empty())
      c += "\r" + text::Trim(t.Get("XBairro")) + " - " + text::Trim(t.Get("XMun")) + "/" + text::Trim(t.Get("UF"));
    t.Set("Consumidor", c);
  }
}

namespace {
// Shared by the pickup and delivery places, whose fields have the same names.
template <class Local>
void CarregaLocal(NamedTable& t, const Local& l) {
  t.Clear();
  // An empty street means the note has no separate place. The table was already cleared, so it
  // stays without rows instead of keeping the place of the note before.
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

// Appends one row per item, in the note's order; a note without items leaves the table empty. Many
// values are stored as ready texts, with the printer's settings already applied through its helper
// methods.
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
    // The user's line-break mark becomes a CR, which starts a new line in the printed description.
    t.Set("XProd", text::ReplaceAll(p.xProd, o.CaractereQuebraDeLinha(), "\r"));
    t.Set("infAdProd", o.ManterinfAdProd(n, i));
    t.Set("NCM", p.NCM);
    t.Set("EXTIPI", p.EXTIPI);
    t.Set("CFOP", p.CFOP);
    t.Set("UCom", p.uCom);
    // QCom and VUnCom stay plain numbers in the commercial unit. The formatted texts, in whichever
    // unit the settings choose, are Quantidade and ValorUnitario further down.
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
    // Both codes go in together with the issuer's regime, because that regime determines whether
    // the item carries a CSOSN or a CST.
    t.Set("CST", o.ManterCst(n.Emit.CRT, icms.CSOSN, icms.CST));
    t.Set("vBC", Moeda(D(icms.vBC)));
    t.Set("pICMS", Moeda(D(icms.pICMS)));
    t.Set("vICMS", Moeda(D(icms.vICMS)));
    t.Set("vIPI", Moeda(D(det.Imposto.IPI.vIPI)));
    t.Set("vIPIDevol", Moeda(D(det.vIPIDevol)));
    t.Set("pIPI", Moeda(D(det.Imposto.IPI.pIPI)));
    t.Set("VTotTrib", o.ManterdvTotTrib(D(det.Imposto.vTotTrib)));
    // Holds the ID as the note has it, unlike Id in Identificacao, whose prefix is removed.
    // CarregaDuplicatas writes the same form.
    t.Set("ChaveNFe", n.infNFe.ID);
    t.Set("vISSQN", Moeda(D(det.Imposto.ISSQN.vISSQN)));
    t.Set("vBcISSQN", Moeda(D(det.Imposto.ISSQN.vBC)));
    t.Set("vBcST", Moeda(D(icms.vBCST)));
    t.Set("pMVAST", Moeda(D(icms.pMVAST)));
    t.Set("pICMSST", Moeda(D(icms.pICMSST)));
    t.Set("vICMSST", Moeda(D(icms.vICMSST)));
    t.Set("DescricaoProduto", o.ManterXProd(n, i));
    // Chooses the unit in which quantity and unit price are shown: taxable, both, or commercial as
    // the default.
    switch (o.ImprimeValor) {
      case iuTributavel:
        t.Set("Unidade", p.uTrib);
        t.Set("Quantidade", o.FormatarQuantidade(D(p.qTrib)));
        t.Set("ValorUnitario", o.FormatarValorUnitario(p.vUnTrib));
        break;
      case iuComercialETributavel:
        // Both units are shown only when they differ. Sold in "CX" and taxed in "UN" gives both;
        // "UN" and "UN" falls through to the commercial values, so the same figure is not printed
        // twice.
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
    // Kept in a variable because it feeds both the printed discount and the flag that says whether
    // there is one.
    const double desconto = o.CalcularValorDescontoItem(n, i);
    t.Set("ValorLiquido", Moeda(o.CalcularValorLiquidoItem(n, i)));
    // The surcharge joins three charges: other costs 5, freight 10 and insurance 2 give 17.
    t.Set("ValorAcrescimos", Moeda(D(p.vOutro) + D(p.vFrete) + D(p.vSeg)));
    t.Set("ValorDescontos", Moeda(desconto));
    t.Set("xPed", p.xPed);
    t.Set("nItemPed", p.nItemPed);
    // These flags are "1" for amounts above zero, so a layout can leave out the line of a charge
    // the item does not have.
    t.Set("vSegVisivel", D(p.vSeg) > 0 ? "1" : "0");
    t.Set("vOutroVisivel", D(p.vOutro) > 0 ? "1" : "0");
    t.Set("vFreteVisivel", D(p.vFrete) > 0 ? "1" : "0");
    t.Set("ValorDescontosVisivel", desconto > 0 ? "1" : "0");
    t.Set("vBCIPI", Moeda(D(det.Imposto.IPI.vBC)));
    const auto& ib = det.Imposto.IBSCBS;
    const auto& g = ib.gIBSCBS;
    // The effective rate when a reduction applies (the group's or the government purchase's).
    auto aliquotaRTC = [&](const auto& red, double nominal) {
      // Any one of the three conditions switches to pAliqEfet, even a government purchase
      // reduction alone. With a nominal rate of 0.1 and an effective one of 0.04 under a
      // reduction, 0.04 is printed. The mask keeps two to four decimals.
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
    // Starts again from the plain description instead of from the DescricaoProduto column, because
    // the barcode and the product code are put in here according to the settings.
    std::string descricao = o.ManterXProd(n, i);
    const std::string ean = text::Trim(p.cEAN);
    // "SEM GTIN" is what a note carries for a product without a barcode, so it is treated like an
    // empty one.
    if (ExibeEAN && !ean.empty() && ean != "SEM GTIN") descricao = ean + " - " + descricao;
    // Runs after the barcode step, so the text handed over with the code may already begin with
    // the barcode.
    if (o.ImprimeCodigoProduto && !text::Trim(p.cProd).empty()) descricao = o.ManterCodigoXProd(p.cProd, descricao);
    t.Set("DescricaoProdutoRTC", descricao);
  }
}

// Writes the note's totals as one row. Most come straight from the totals group; a few depend on
// the printer's settings or are worked out here.
void TFiscNFeFRClass::CarregaCalculoImposto() {
  const nfe::TNFe& n = *FNFe;
  const auto& c = n.Total.ICMSTot;
  NamedTable& t = Tabelas["CalculoImposto"];
  t.Clear();
  t.Append();
  // Pairs each column with its Currency total so that one loop can write them all. A new total of
  // that type needs a pair here and a column in kDefinicoes.
  const std::pair<const char*, nfe::Currency> valores[] = {
      {"VBC", c.vBC},     {"VICMS", c.vICMS},       {"VBCST", c.vBCST},     {"VST", c.vST},
      {"VProd", c.vProd}, {"VFrete", c.vFrete},     {"VSeg", c.vSeg},       {"VDesc", c.vDesc},
      {"vICMSDeson", c.vICMSDeson}, {"VII", c.vII}, {"VIPI", c.vIPI},       {"VPIS", c.vPIS},
      {"VCOFINS", c.vCOFINS}, {"VOutro", c.vOutro}, {"VNF", c.vNF},         {"VFCP", c.vFCP},
      {"VFCPST", c.vFCPST}, {"VFCPSTRet", c.vFCPSTRet}, {"VIPIDevol", c.vIPIDevol},
      {"vICMSUFDest", c.vICMSUFDest}, {"vFCPUFDest", c.vFCPUFDest}, {"qBCMono", c.qBCMono},
      {"vICMSMono", c.vICMSMono}, {"qBCMonoReten", c.qBCMonoReten}, {"vICMSMonoReten", c.vICMSMonoReten}};
  for (const auto& [campo, v] : valores) t.SetNumber(campo, D(v));
  // Model 65 and the second simplified form of model 55 get the approximate tax total whatever
  // ImprimeTributos says; other notes get it only with trbNormal. VTribPerc is set in every case.
  if (FOwner->ImprimeTributos == trbNormal || n.Ide.modelo == 65 ||
      (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2))
    t.SetNumber("VTotTrib", D(c.vTotTrib));
  t.SetNumber("VTribPerc", FOwner->ManterVTribPerc(D(c.vTotTrib), D(c.vProd), D(c.vNF)));
  // The brackets and the label are part of the value, so an empty source prints nothing at all.
  if (!FOwner->FonteTributos.empty()) t.Set("VTribFonte", "(Fonte: " + FOwner->FonteTributos + ")");
  if (!FOwner->ChaveTributos.empty()) t.Set("VTribChave", "(Chave: " + FOwner->ChaveTributos + ")");
  t.SetNumber("vTroco", D(n.pag.vTroco));
  // The amount handed over is derived as note value plus change, not summed from the payments: a
  // note of 95 with change of 5 gives 100.
  t.SetNumber("vTotPago", D(n.pag.vTroco) + D(c.vNF));
  t.SetNumber("ValorApagar", D(c.vNF));
  // Rounds to four decimals: 10.123456 times 10000 is 101234.56, which rounds to 101235 and gives
  // 10.1235.
  t.SetNumber("vNFTot", std::round(n.Total.vNFTot * 10000) / 10000);
  auto quatro = [](double v) { return std::round(v * 10000) / 10000; };
  const auto& rt = n.Total.IBSCBSTot;
  t.SetNumber("vCBS", quatro(rt.gCBS.vCBS));
  t.SetNumber("vIBS", quatro(rt.gIBS.vIBS));
  t.SetNumber("vIS", quatro(n.Total.ISTot.vIS));
  // The totals from here to the monophase ones go in as the note holds them, without the rounding
  // applied to the three before.
  t.SetNumber("vIBSUF", rt.gIBS.gIBSUFTot.vIBSUF);
  t.SetNumber("vIBSMun", rt.gIBS.gIBSMunTot.vIBSMun);
  t.SetNumber("vIBSMono", rt.gMono.vIBSMono);
  t.SetNumber("vCBSMono", rt.gMono.vCBSMono);
  t.SetNumber("vIBSMonoReten", rt.gMono.vIBSMonoReten);
  t.SetNumber("vCBSMonoReten", rt.gMono.vCBSMonoReten);
  // These three come from the printer's own fields and not from the note; this method merely
  // copies them.
  t.SetNumber("VTribFed", FOwner->vTribFed);
  t.SetNumber("VTribEst", FOwner->vTribEst);
  t.SetNumber("VTribMun", FOwner->vTribMun);
  // Tests the note's total, so the flag is "1" as soon as the totals show a charge, unlike the
  // flags of the same names in DadosProdutos, which speak for one item.
  t.Set("vSegVisivel", D(c.vSeg) > 0 ? "1" : "0");
  t.Set("vOutroVisivel", D(c.vOutro) > 0 ? "1" : "0");
  t.Set("vFreteVisivel", D(c.vFrete) > 0 ? "1" : "0");
}

// The row is appended even when the note has no services, so a layout must look at the values and
// not at the presence of a row.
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

// Appends a row for notes without a carrier too, since the freight mode has to be shown in any
// case.
void TFiscNFeFRClass::CarregaTransportador() {
  const nfe::TTransp& tr = FNFe->Transp;
  NamedTable& t = Tabelas["Transportador"];
  t.Clear();
  t.Append();
  bool ok = false;
  // The wording of the freight mode depends on the layout version. A version number that cannot be
  // converted leaves ok false, and the texts of version 4.00 are used.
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

// One row in any case, blank when the note names no vehicle.
void TFiscNFeFRClass::CarregaVeiculo() {
  NamedTable& t = Tabelas["Veiculo"];
  t.Clear();
  t.Append();
  t.Set("PLACA", FNFe->Transp.veicTransp.placa);
  t.Set("UF", FNFe->Transp.veicTransp.UF);
  t.Set("RNTC", FNFe->Transp.veicTransp.RNTC);
}

// One row per volume group; a note without volumes leaves the table empty.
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
  // Tested after the clear, so switching the setting off also removes the rows of an earlier load.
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

// The row is filled first and withdrawn at the end if it turns out to have nothing to show.
void TFiscNFeFRClass::CarregaFatura() {
  NamedTable& t = Tabelas["Fatura"];
  t.Clear();
  if (!FOwner->ExibeCampoFatura) return;
  const auto& i = FNFe->Ide;
  const auto& f = FNFe->Cobr.Fat;
  const bool v4 = FNFe->infNFe.Versao >= 4;
  t.Append();
  t.SetNumber("iForma", static_cast<int>(i.indPag));
  // Indexed by the value of indPag, so the order must follow that enum, and a new value there
  // needs an entry here. The last entry is blank. From version 4 on the table is not consulted.
  static const char* const kForma[] = {"PAGAMENTO À VISTA", "PAGAMENTO A PRAZO", "OUTROS", ""};
  t.Set("Pagamento", v4 ? "DADOS DA FATURA" : kForma[static_cast<int>(i.indPag)]);
  if (!f.nFat.empty()) {
    t.Set("nFat", f.nFat);
    t.SetNumber("vOrig", D(f.vOrig));
    t.SetNumber("vDesc", D(f.vDesc));
    t.SetNumber("vLiq", D(f.vLiq));
  }
  // Without an invoice number, notes from version 4 on and those with "other" payment lose the
  // row. An older note paid in cash keeps it, because "PAGAMENTO À VISTA" is still worth showing.
  if ((v4 || i.indPag == nfe::TIndicadorPagamento::ipOutras) && f.nFat.empty()) t.Clear();
}

void TFiscNFeFRClass::CarregaPagamento() {
  NamedTable& t = Tabelas["Pagamento"];
  t.Clear();
  // Any setting other than eipQuadro leaves the table empty, and the clear before it drops the
  // payments of the previous note.
  if (FOwner->ExibeCampoDePagamento != eipQuadro) return;
  for (int i = 0; i < FNFe->pag.Count(); ++i) {
    const auto& p = FNFe->pag[i];
    t.Append();
    t.Set("tPag", nfe::FiscConversaoNFe::TipoPagamentoToDescricao(p.tPag, p.xPag));
    t.SetNumber("vPag", D(p.vPag));
    // Numbers shorter than 14 digits get their leading zeros back before the mask is applied.
    t.Set("CNPJ", fv::FormatarCNPJ(text::PadLeft(p.CNPJ, 14, '0')));
    // A payment without a stated card brand keeps tBand unset instead of showing a text for "not
    // informed".
    if (p.tBand != nfe::TBandeiraCartao::bcNaoInformada) {
      std::string bandeira;
      nfe::FiscConversaoNFe::BandeiraCartaoToDescricao(p.tBand, bandeira);
      t.Set("tBand", bandeira);
    }
    t.Set("cAut", p.cAut);
  }
  // The change is appended as a last row after the payments, so a layout that sums vPag would
  // count it as well.
  if (D(FNFe->pag.vTroco) > 0) {
    t.Append();
    t.Set("tPag", "Troco R$");
    t.SetNumber("vPag", D(FNFe->pag.vTroco));
  }
}

// Builds the additional information as one text and then brings its line breaks into one form. The
// row is appended even when the text turns out blank.
void TFiscNFeFRClass::CarregaInformacoesAdicionais() {
  TFiscNFeDANFEFR& o = *FOwner;
  const nfe::TNFe& n = *FNFe;
  NamedTable& t = Tabelas["InformacoesAdicionais"];
  t.Clear();
  t.Append();
  std::string obs;
  // The two SVC contingencies put a notice at the very top, with its entry time and reason. It
  // carries bold tags, which the layout has to interpret.
  if (n.Ide.tpEmis == dfe::teSVCAN || n.Ide.tpEmis == dfe::teSVCRS)
    obs = std::string("<b>CONTINGÊNCIA ") + (n.Ide.tpEmis == dfe::teSVCAN ? "SVC-AN" : "SVC-RS") +
          " Entrada em contingência em: " + Longa(n.Ide.dhCont) + " com justificativa: " + n.Ide.xJust +
          ".</b>\r\n";
  // The order of the calls is the order on paper. Nothing is put between the parts here, so any
  // break between them has to come from the parts themselves.
  obs += o.ManterDocreferenciados(n) + o.ManterPagamentos(n) + o.ManterSuframa(n) + o.ManterInfAdFisco(n) +
         o.ManterObsFisco(n) + o.ManterProcreferenciado(n) + o.ManterInfContr(n) + o.ManterInfCompl(n) +
         o.ManterContingencia(n);
  if (!text::Trim(obs).empty()) {
    obs = text::ReplaceAll(obs, o.CaractereQuebraDeLinha(), "\r\n");
    // Lines end at CR LF, LF or CR; a break that ends the text opens no
    // further line.
    std::string linhas;
    // CR LF is replaced first; otherwise its CR would later count as a second break and each such
    // line would be followed by an empty one.
    std::string s = text::ReplaceAll(text::ReplaceAll(obs, "\r\n", "\n"), "\r", "\n");
    // Ends each line with CR LF: "A", LF, "B" becomes "A", CR LF, "B", CR LF. Empty lines in the
    // middle are kept.
    for (size_t at = 0; at < s.size();) {
      size_t f = s.find('\n', at);
      // The last line may have no break after it; it then runs to the end of the text.
      if (f == std::string::npos) f = s.size();
      linhas += s.substr(at, f - at) + "\r\n";
      at = f + 1;
    }
    t.Set("OBS", linhas);
    // Despite the name, a flag: 1 when there is text and 0 when there is none, not a count of
    // lines.
    t.SetNumber("LinhasOBS", 1);
  } else {
    t.Set("OBS", "");
    t.SetNumber("LinhasOBS", 0);
  }
  t.Set("MensagemSEFAZ", n.procNFe.xMsg);
}

// FInutilizacao must be set. The values come from its answer, RetInutDFe. CarregaParametros runs
// first because the voiding layout needs the settings too, and it does not require a note.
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
  // Anything but production is labelled as having no fiscal value, so an unclear environment is
  // not printed as a valid document.
  t.Set("TpAmb", r.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  t.Set("verAplic", r.verAplic);
  t.SetNumber("cStat", r.cStat);
  t.Set("xMotivo", r.xMotivo);
  // The answer holds the state as a number and the column takes its two letters, for example 35
  // for SP.
  t.Set("cUF", dfe::CodigoUFToUF(r.cUF));
  if (!Zero(r.dhRecbto)) t.Set("dhRecbto", Longa(r.dhRecbto));
}

// Loads a single event, the one that IndexImpressaoEventosIndividual points to, so printing
// several means setting the index and loading again for each. Neither the settings nor the note's
// tables are filled here.
void TFiscNFeFRClass::CarregaDadosEventos() {
  NamedTable& t = Tabelas["Eventos"];
  t.Clear();
  t.Append();
  const int k = FOwner->IndexImpressaoEventosIndividual;
  // The index counts from 1 and Items from 0. The caller must have set it to at least 1, since the
  // field starts at 0.
  const nfe::TInfEventoCollectionItem& item = FEvento->Evento.Items(k - 1);
  const nfe::TInfEvento& e = item.InfEvento;
  // The event as sent and the answer to it are separate records: the status, reason, protocol and
  // registration time come from the answer.
  const nfe::TRetInfEvento& r = item.RetInfEvento;
  const std::string& chave = e.chNFe;
  // Cuts a piece out of the access key by 1-based position. parte(26, 9) takes the nine digits of
  // the number and needs at least 34 characters; a shorter key gives an empty text instead of an
  // exception.
  auto parte = [&](size_t de, size_t n) { return chave.size() >= de - 1 + n ? chave.substr(de - 1, n) : ""; };
  t.Set("DescricaoTipoEvento", nfe::TInfEvento::DescricaoTipoEvento(e.tpEvento));
  t.Set("Modelo", parte(21, 2));
  t.Set("Serie", parte(23, 3));
  t.Set("Numero", parte(26, 9));
  // The key holds the year before the month: with "2405" at positions 3 to 6 this gives "05/24".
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
  // These two kinds of event carry conditions of use and a correction text; the others have a
  // justification instead.
  if (e.tpEvento == dfe::teCCe || e.tpEvento == dfe::teAtorInteressadoNFe) {
    // Puts the first numbered item of the conditions on a line of its own.
    std::string uso = text::ReplaceAll(det.xCondUso(), "com: I", "com:\r I");
    // Here the mark stays and a CR follows it, whereas the correction text below has the mark
    // replaced by the CR. An empty mark skips the replacement in both.
    if (!quebra.empty()) uso = text::ReplaceAll(uso, quebra, quebra + "\r");
    t.Set("xCondUso", uso);
    t.Set("xCorrecao", quebra.empty() ? det.xCorrecao : text::ReplaceAll(det.xCorrecao, quebra, "\r"));
    if (e.tpEvento == dfe::teAtorInteressadoNFe) {
      // The authorised party is the first of the list (its index error when none).
      const auto& parte = det.autXML.Items(0);
      const std::string doc = parte.CNPJCPF;
      // Fewer than 14 characters is taken as a CPF, so a document of 11 digits gets the "CPF: "
      // label.
      std::string just = (doc.size() < 14 ? "CPF: " : "CNPJ: ") + doc;
      if (det.tpAutorizacao != nfe::TAutorizacao::taNaoInformar)
        just += " - Tipo Autorização: " + nfe::FiscConversaoNFe::AutorizacaoToStr(det.tpAutorizacao);
      t.Set("xJust", just);
    }
  } else {
    // A failed delivery states its reason in a field of its own; the remaining events use the
    // common justification.
    t.Set("xJust", e.tpEvento == dfe::teInsucessoEntregaNFe ? det.xJustMotivo : det.xJust);
  }
}

}  // namespace quinvo::prints
