/*
 * Prints service notes as DANFSe pages: each note is copied into named text tables, object
 * visibility and texts are set from those tables, and a band layout draws them into one document
 * that is shown, saved as PDF or returned as bytes. PrepareReport drives it: CarregarModelo picks
 * the layout and resets Objetos, then for each note CarregaDados fills Tabelas,
 * RelatorioAntesDeImprimir adjusts Objetos and FQrCode, and the layout function draws. These
 * members are shared state, so the order matters and one printer object holds one note's data at a
 * time. The printing methods set Provedor beforehand because the loaders read it.
 */
#include "prints/templates/fisc_nfsex_danfse_fr.h"

#include <filesystem>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <iterator>
#include <memory>
#include <sstream>

#include <QImage>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/validators/formatters.h"
#include "nfse/model/code_tables.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/sinks.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"
#include "prints/report_base/pdf_names.h"

namespace quinvo::prints {

namespace {

namespace fs = std::filesystem;
namespace fv = dfe::FiscValidador;
using namespace nfse;
using report::NamedTable;
using report::TableField;

// The footer credit when the printer has no system text.
constexpr const char* kCreditoPadrao = "Quinvo - Sistema de Gestão Empresarial";

// A default-constructed date stands for "not informed", and the date helpers turn it into empty
// text.
bool Zero(dfe::TDateTime d) { return d == dfe::TDateTime{}; }
std::string Data(dfe::TDateTime d) { return Zero(d) ? "" : FormatDateTimePattern(d, "dd/mm/yyyy"); }
// The date-time form when the hour is not 0, else the date form.
std::string DataHoraSeHouver(dfe::TDateTime d) {
  // The test for an unset date comes before decoding. Only the hour decides the form: 14:05 prints
  // with its time, while 00:30 counts as having no time and prints as a bare date.
  if (Zero(d)) return "";
  return DecodeDateTime(d).hour != 0 ? FormatDateTimePattern(d, "dd/mm/yyyy hh:nn:ss") : Data(d);
}
std::string Moeda(double v) { return FormatarComMascara(v, ",0.00"); }
std::string Decimal(double v) { return FormatarComMascara(v, "0.00"); }

// Texts (sizes in characters), currencies, integers and blobs of the tables.
TableField T(const char* nome, size_t n) { return {nome, n, true}; }
// Size 0 means that no character width applies. AbreviaTexto leaves text whole for sizes below 3,
// so a zero width never leads to a cut.
TableField N(const char* nome) { return {nome, 0, true}; }

// Columns shared by the three person tables. The names must match, letter for letter, those set by
// CarregaPessoa and CarregaDestinatario and read by the layout.
std::vector<TableField> CamposPessoa() {
  return {T("CpfCnpj", 18), T("InscricaoMunicipal", 15), T("InscricaoEstadual", 20), T("RazaoSocial", 80),
          T("NomeFantasia", 60), T("Endereco", 60), T("Numero", 60), T("Complemento", 60), T("Bairro", 60),
          T("CodigoMunicipio", 7), T("UF", 2), T("CEP", 9), T("xMunicipio", 60), T("CodigoPais", 4),
          T("Telefone", 15), T("Email", 60)};
}

// Declares the tables once, from the constructor; the loaders then clear and refill the rows and
// leave the columns alone. The widths are more than documentation: Abreviado takes its cutting
// point from them, so a changed width changes the printed text under proPadraoNacional.
void CriarTabelas(report::NamedTables& t) {
  t.Add("Identificacao", {T("id", 10), T("Numero", 16), T("Serie", 5), T("Tipo", 1), T("Competencia", 20),
                          T("NumeroNFSe", 16), T("NFSeSubstituida", 16), T("DataEmissao", 19), T("dhProc", 19),
                          T("CodigoVerificacao", 50), T("LinkNFSe", 500), T("tpAmb", 1), T("xtpAmb", 11),
                          T("tpEmit", 1), T("xtpEmit", 25), T("xsitNFSe", 40), T("xfinNFSe", 40),
                          T("xambGer", 25)});
  t.Add("Prestador", {T("Cnpj", 18), T("InscricaoMunicipal", 15), T("InscricaoEstadual", 20), T("RazaoSocial", 80),
                      T("NomeFantasia", 60), T("Endereco", 60), T("Numero", 60), T("Complemento", 60),
                      T("Bairro", 60), T("CodigoMunicipio", 7), T("UF", 2), T("CEP", 9), T("xMunicipio", 60),
                      T("CodigoPais", 4), T("Telefone", 15), T("Email", 60), T("RegimeApuracao", 80)});
  // The column names are plain string keys, accents included: "DescriçãoTributosFederais" is
  // written in CarregaServicos and read in DesenharDANFSe, so a rename has to touch all three
  // places.
  t.Add("Servicos",
        {T("ItemListaServico", 8), T("CodigoCnae", 15), T("CodigoNbs", 9), T("CodigoTributacaoMunicipio", 20),
         T("Discriminacao", 2000), T("ExigibilidadeISS", 40), T("CodigoMunicipio", 60), T("MunicipioIncidencia", 60),
         T("CodigoPais", 4), T("xNomePais", 50), T("xSiglaPais", 5), T("NumeroProcesso", 10),
         T("xItemListaServico", 170), T("ResponsavelRetencao", 1), T("Descricao", 80), N("ValorServicos"),
         N("ValorDeducoes"), N("ValorPis"), N("ValorCofins"), N("ValorInss"), N("ValorIr"), N("ValorCsll"),
         T("IssRetido", 30), N("ValorIss"), N("OutrasRetencoes"), N("BaseCalculo"), N("Aliquota"),
         N("ValorLiquidoNfse"), N("ValorIssRetido"), N("DescontoCondicionado"), N("DescontoIncondicionado"),
         {"TotalServicos", 0, false}, N("TotalNota"), T("Tributacao", 1), N("OutrosDescontos"),
         T("DescricaoTotalRetDemo", 19), T("DescriçãoTributosFederais", 35), N("ValorTotalNotaFiscal"),
         T("xtpBM", 40), N("ValorCargaTributaria"), N("PercentualCargaTributaria"), T("FonteCargaTributaria", 10),
         T("tribISSQN", 25), T("xtpImunidade", 40), T("tpRetISSQN", 25), T("CST", 2), N("vBCPisCofins"),
         N("pAliqPis"), N("pAliqCofins"), T("tpRetPisCofins", 1), T("DescRetPisCofins", 40), N("pTotTribFed"),
         N("vTotTribFed"), N("pTotTribEst"), N("vTotTribEst"), N("pTotTribMun"), N("vTotTribMun")});
  // Each logo has two columns: one for the setting's text (imgPrefeitura, imgLogoNFSe, Imagem) and
  // one for the bytes BytesLogo returns (LogoPrefCarregado, LogoNFSe, LogoCarregado).
  t.Add("Parametros",
        {T("ExigibilidadeISS", 40), T("CodigoMunicipio", 60), T("MunicipioIncidencia", 60),
         T("xMunicipioIncidencia", 60), T("MunicipioPrestacao", 60), T("OutrasInformacoes", 2000),
         T("InformacoesComplementares", 1000), T("CodigoObra", 60), T("Art", 60), T("Imagem", 256),
         T("LogoExpandido", 1), N("LogoCarregado"), T("imgPrefeitura", 256), T("imgLogoNFSe", 256),
         T("LogoPrefExpandido", 1), N("LogoPrefCarregado"), N("LogoNFSe"), T("Nome_Prefeitura", 256),
         T("Mensagem0", 60), T("Sistema", 150), T("Usuario", 50), T("Site", 50), T("NaturezaOperacao", 50),
         T("RegimeEspecialTributacao", 80), T("OptanteSimplesNacional", 40), T("IncentivadorCultural", 10),
         T("TipoRecolhimento", 15), N("id_sis_legado"), N("ValorCredito")});
  t.Add("Tomador", CamposPessoa());
  t.Add("Intermediario", CamposPessoa());
  t.Add("Destinatario", CamposPessoa());
  t.Add("Transportadora", {T("Cnpj", 18), T("InscicaoEstadual", 15), T("RazaoSocial", 80), T("Placa", 7),
                           T("Endereco", 60), N("CodigoMunicipio"), T("NomeMunicipio", 60), T("Sigla", 2),
                           N("BacenPais"), T("NomePais", 60), N("TipoFrete")});
  // Amounts are text here, unlike in Servicos, because CarregaItensServico formats them before
  // storing and the layout prints them as they are.
  t.Add("ItensServico", {T("DiscriminacaoServico", 4000), T("Quantidade", 10), T("ValorUnitario", 30),
                         T("ValorTotal", 30), T("Tributavel", 1), T("Unidade", 3), T("Aliquota", 30),
                         T("AliquotaISSST", 30), T("ValorISSST", 30), T("DescontoIncondicionado", 30)});
  t.Add("CondicaoPagamento", {T("Condicao", 30), T("Parcela", 10)});
  t.Add("CondicaoPagamentoParcelas", {T("Condicao", 30), T("Parcela", 10), T("DataVencimento", 19), N("Valor")});
}

// The provider's wording, or the common one without a provider.
struct Conversor {
  // Not owned, and may be null. Loaders build a Conversor on the stack for each call, so the
  // pointer isn't kept beyond one load.
  IFiscNFSeXProvider* p;
  std::string CondicaoPag(TnfseCondicaoPagamento v) const { return p ? p->CondicaoPagToStr(v) : CondicaoPagToStr(v); }
  std::string Exigibilidade(TnfseExigibilidadeISS v) const {
    return p ? p->ExigibilidadeISSDescricao(v) : ExigibilidadeISSDescricao(v);
  }
  std::string Situacao(TnfseSituacaoTributaria v) const {
    return p ? p->SituacaoTributariaDescricao(v) : SituacaoTributariaDescricao(v);
  }
  std::string Retencao(TnfseResponsavelRetencao v) const {
    return p ? p->ResponsavelRetencaoToStr(v) : ResponsavelRetencaoToStr(v);
  }
  std::string Tributacao(TTributacao v) const { return p ? p->TributacaoToStr(v) : TributacaoToStr(v); }
  std::string SimNao(TnfseSimNao v) const { return p ? p->SimNaoDescricao(v) : SimNaoDescricao(v); }
  std::string Natureza(TnfseNaturezaOperacao v) const {
    return p ? p->NaturezaOperacaoDescricao(v) : NaturezaOperacaoDescricao(v);
  }
  std::string Regime(TnfseRegimeEspecialTributacao v) const {
    return p ? p->RegimeEspecialTributacaoDescricao(v) : RegimeEspecialTributacaoDescricao(v);
  }
  // Without a provider the marker is empty, which TrocaSemCaixa takes as "replace nothing".
  std::string Quebra() const { return p ? p->ConfigGeral().QuebradeLinha : std::string(); }
};

// Checks the component before asking it for its provider, so a printer without a component still
// loads a note, with the common wording.
Conversor Conv(const TFiscNFSeXDANFSeFR& d) { return {d.FiscNFSe() ? d.FiscNFSe()->Provider() : nullptr}; }

// The bytes of the file so named, else the setting's own text.
std::string BytesLogo(const std::string& logo) {
  // The setting may be a path or the image data itself. Text of 4096 bytes or more is taken as
  // data without asking the file system, and the error-code overload keeps text that is no valid
  // path from throwing. If the size can't be read, file_size yields the largest value, so that
  // logo is left out as well.
  std::error_code ec;
  if (logo.size() < 4096 && fs::is_regular_file(logo, ec)) {
    // A logo past the logo limit is left out, as the banded prints do.
    if (fs::file_size(logo, ec) > TDFeReportFortes::kLimiteLogo) return {};
    // Cleared so that the exception below can't report an error left by an earlier call. If the
    // stream fails without setting errno, EIO stands in.
    errno = 0;
    std::ifstream in(logo, std::ios::binary);
    // The system's own error, naming the file.
    if (!in) throw std::system_error(errno ? errno : EIO, std::generic_category(), logo);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return logo;
}

// Replaces each occurrence of the marker, ignoring ASCII case. The search runs on uppercase copies
// but the pieces are cut from the original, which relies on UpperAscii keeping byte positions.
// With "umXXdoisxxtres" and marker "xx", matches at 2 and 8 give "um", "dois" and "tres" joined by
// the replacement.
std::string TrocaSemCaixa(const std::string& s, const std::string& marca, const std::string& por) {
  // An empty marker would match at every position without moving forward, and the loop would never
  // end.
  if (marca.empty()) return s;
  const std::string us = text::UpperAscii(s), um = text::UpperAscii(marca);
  std::string r;
  size_t at = 0;
  for (size_t f = us.find(um); f != std::string::npos; f = us.find(um, at)) {
    r += s.substr(at, f - at) + por;
    // Continues after the marker in the source, so inserted text is not searched again.
    at = f + marca.size();
  }
  return r + s.substr(at);
}

}  // namespace

// ---- Construction and the template ----

TFiscNFSeXDANFSeFR::TFiscNFSeXDANFSeFR(TComponent* AOwner) : TFiscNFSeXDANFSeClass(AOwner) {
  // The loaders look tables up by name, so the tables must exist before the first note is loaded.
  CriarTabelas(Tabelas);
}

// Checks FastFile in stages, each with its own message: blank, not ending in .FR3, no such file,
// no layout registered for it. FModelo and Objetos change only after every check has passed, so a
// failed call leaves the earlier selection in place.
const TModeloDANFSe& TFiscNFSeXDANFSeFR::CarregarModelo() {
  if (text::Trim(FastFile).empty())
    throw EFiscNFSeXDANFSeFR("Caminho do arquivo de impressão do DANFSe não assinalado.");
  // The extension is compared in uppercase, so "danfse.fr3" passes too. Names shorter than four
  // bytes give an empty ending, which avoids an underflow in the substr position.
  const std::string fim = FastFile.size() >= 4 ? text::UpperAscii(FastFile.substr(FastFile.size() - 4)) : "";
  if (fim != ".FR3") {
    // Template text: the layouts are built in, no template is interpreted.
    const std::string inicio = std::string(text::FirstChars(text::Trim(FastFile), 40));
    throw EFiscNFSeXDANFSeFR("Modelo de impressão do DANFSe em texto não suportado: \"" + inicio +
                             (text::Utf8Length(text::Trim(FastFile)) > 40 ? "..." : "") + "\". Informe o arquivo DANFSE.fr3.");
  }
  // With the error-code overload, a file system error ends in the same "inválido" message instead
  // of a different exception.
  std::error_code ec;
  // The installation path as the settings write it ("C:\\Quinvo\\NFe\\...").
  if (!fs::is_regular_file(paths::Resolve(FastFile), ec))
    throw EFiscNFSeXDANFSeFR("Caminho do arquivo de impressão do DANFSe \"" + FastFile + "\" inválido.");
  // The file has to exist, but its content is not read here: its name selects a built-in layout
  // from the registry.
  const TModeloDANFSe* m = ModelosDANFSe().Find(FastFile);
  if (!m) throw EFiscNFSeXDANFSeFR("Modelo de impressão do DANFSe \"" + FastFile + "\" não suportado.");
  FModelo = m;
  // Starts again from the template's object list, dropping texts and visibility set by an earlier
  // print. This has to happen before CarregaDados, since CarregaIdentificacao may already set the
  // text of Memo12.
  Objetos = report::TemplateObjects(m->objetos);
  return *m;
}

// The length alone decides: up to 11 characters is formatted as a CPF, 12 or more as a CNPJ. Empty
// input stays empty, so later tests for a missing document still work.
std::string TFiscNFSeXDANFSeFR::FormataCPFouCNPJ(const std::string& s) const {
  if (s.empty()) return s;
  return text::Utf8Length(s) < 12 ? fv::FormatarCPF(s) : fv::FormatarCNPJ(s);
}

// Shortens only for proPadraoNacional; other providers get the full text. The result, dots
// included, fits the width: at width 80, a name of 90 characters keeps 77 and gains "...". The
// test for widths below 3 also keeps the unsigned subtraction from wrapping round.
std::string TFiscNFSeXDANFSeFR::AbreviaTexto(const std::string& s, size_t tamanho) const {
  if (Provedor != proPadraoNacional || tamanho < 3 || text::Utf8Length(s) <= tamanho) return s;
  return report::detail::FirstChars(s, tamanho - 3) + "...";
}

// Stores a value cut to the width declared for that column in CriarTabelas, so limits are kept in
// one place.
void TFiscNFSeXDANFSeFR::Abreviado(NamedTable& t, const std::string& campo, const std::string& valor) {
  t.Set(campo, AbreviaTexto(valor, t.SizeOf(campo)));
}

// ---- The loaders ----

void TFiscNFSeXDANFSeFR::CarregaDados(TNFSe& n) {
  // Keeps a plain pointer to the caller's note. RelatorioAntesDeImprimir reads it after loading,
  // and ImprimirDANFSe uses it to name the file, so the note must stay alive until printing ends.
  FNota = &n;
  CarregaIdentificacao(n);
  CarregaPrestador(n);
  CarregaTomador(n);
  CarregaIntermediario(n);
  CarregaDestinatario(n);
  // The one loader here that takes the note as non-const: it may fill in the net value of
  // ValoresNfse.
  CarregaServicos(n);
  CarregaItensServico(n);
  CarregaParametros(n);
  CarregaTransportadora(n);
  CarregaCondicaoPagamento(n);
  CarregaParcelas(n);
}

void TFiscNFSeXDANFSeFR::CarregaIdentificacao(const TNFSe& n) {
  NamedTable& t = Tabelas["Identificacao"];
  t.Clear();
  t.Append();
  // Applied to the RPS number, the note number and the replaced note's number alike, so the three
  // follow the same setting.
  auto numero = [&](const std::string& s) {
    return FormatarNumeroDocumentoNFSe ? dfe::FormatarNumeroDocumentoFiscalNFSe(s) : s;
  };
  // Number and series joined without a separator: RPS "12" of series "A" gives "12A".
  t.Set("id", n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie);
  t.Set("Numero", numero(n.IdentificacaoRps.Numero));
  t.Set("Serie", n.IdentificacaoRps.Serie);
  // An unset competence leaves the column blank. March 15, 2025 prints as "15/03/2025" for the two
  // providers named here and as "03/2025" for the others.
  if (!Zero(n.Competencia))
    t.Set("Competencia", FormatDateTimePattern(n.Competencia, Provedor == proISSNet || Provedor == proPadraoNacional
                                                                  ? "dd/mm/yyyy"
                                                                  : "mm/yyyy"));
  t.Set("NumeroNFSe", numero(n.Numero));
  t.Set("NFSeSubstituida", numero(n.NfseSubstituida));
  // Without a note number there is only the RPS, so its date is printed and the header label,
  // drawn from Memo12, changes to match. Date and label belong together.
  if (n.Numero.empty()) {
    t.Set("DataEmissao", Data(n.DataEmissaoRps));
    Objetos.SetText("Memo12", "Data do RPS");
  } else {
    t.Set("DataEmissao", DataHoraSeHouver(n.DataEmissao));
  }
  t.Set("dhProc", DataHoraSeHouver(n.infNFSe.dhProc));
  t.Set("CodigoVerificacao", n.CodigoVerificacao);
  t.Set("LinkNFSe", n.Link);
  // Only an explicit snNao counts as homologation; other values give production. The code and its
  // description use the same test and must stay in step.
  t.Set("tpAmb", n.Producao == snNao ? "2" : "1");
  t.Set("xtpAmb", n.Producao == snNao ? "Homologação" : "Produção");
  t.Set("tpEmit", std::to_string(static_cast<int>(n.tpEmit)));
  static const char* const kEmit[] = {"Prestador do Serviço", "Tomador do Serviço", "Intermediário do Serviço"};
  // The enum value is the array index, capped at 2 so that a larger value prints the last text
  // instead of reading past the array.
  t.Set("xtpEmit", kEmit[std::min<int>(n.tpEmit, 2)]);
  const int s = n.infNFSe.cStat;
  // Status codes outside these four print "-" rather than a guess.
  Abreviado(t, "xsitNFSe",
            s == 100   ? "NFS-e autorizada"
            : s == 101 ? "NFS-e Subst. autorizada"
            : s == 102 ? "NFS-e Des.Jud. ou Adm. autorizada"
            : s == 201 ? "NFS-e Cancelada"
                       : "-");
  const TfinNFSe f = n.IBSCBS.finNFSe;
  Abreviado(t, "xfinNFSe", f == fnfsCredito ? "NFS-e crédito" : f == fnfsDebito ? "NFS-e débito" : "NFS-e regular");
  t.Set("xambGer", n.infNFSe.ambGer == agSistemaNacional ? "Emissor Nacional da NFS-e" : "Emissor da Prefeitura");
}

// Fills the issuer's single row. Unlike the person tables it has its own column "Cnpj" and a tax
// regime text, so it doesn't go through CarregaPessoa.
void TFiscNFSeXDANFSeFR::CarregaPrestador(const TNFSe& n) {
  NamedTable& t = Tabelas["Prestador"];
  const TDadosPrestador& p = n.Prestador;
  t.Clear();
  t.Append();
  // Restores leading zeros lost when the number was kept as a numeral: "1234567000195", 13 digits,
  // becomes "01234567000195" before the mask is applied.
  t.Set("Cnpj", fv::FormatarCNPJ(text::PadLeft(p.IdentificacaoPrestador.CpfCnpj, 14, '0')));
  t.Set("InscricaoMunicipal", p.IdentificacaoPrestador.InscricaoMunicipal);
  // The state registration mask depends on the state, so the address's UF goes along with the
  // number.
  t.Set("InscricaoEstadual", fv::FormatarIE(p.IdentificacaoPrestador.InscricaoEstadual, p.Endereco.UF));
  Abreviado(t, "RazaoSocial", p.RazaoSocial);
  t.Set("NomeFantasia", p.NomeFantasia);
  t.Set("Endereco", p.Endereco.Endereco);
  t.Set("Numero", p.Endereco.Numero);
  t.Set("Complemento", p.Endereco.Complemento);
  t.Set("Bairro", p.Endereco.Bairro);
  t.Set("CodigoMunicipio", p.Endereco.CodigoMunicipio);
  t.Set("UF", p.Endereco.UF);
  t.Set("CEP", fv::FormatarCEP(p.Endereco.CEP));
  t.Set("xMunicipio", p.Endereco.xMunicipio);
  t.Set("CodigoPais", std::to_string(p.Endereco.CodigoPais));
  t.Set("Telefone", fv::FormatarFone(p.Contato.Telefone));
  t.Set("Email", p.Contato.Email);
  // The regime has a meaning only for osnOptanteMEEPP; any other taxpayer prints "-". Within that
  // group, the last text covers every value other than the two tested.
  std::string regime = "-";
  if (n.OptanteSN == osnOptanteMEEPP)
    regime = n.RegimeApuracaoSN == raFederaisMunicipalpeloSN ? "Federais e Municipal pelo SN"
             : n.RegimeApuracaoSN == raFederaisSN            ? "Federais pelo SN"
                                                             : "Federais e Municipal fora SN";
  Abreviado(t, "RegimeApuracao", regime);
}

namespace {
// A template because the customer and the intermediary are different types with equally named
// members. The identification is passed separately since each type keeps it under another member
// name.
template <class Pessoa>
void CarregaPessoa(TFiscNFSeXDANFSeFR& d, NamedTable& t, const TIdentificacao& id, const Pessoa& p) {
  t.Clear();
  t.Append();
  t.Set("CpfCnpj", d.FormataCPFouCNPJ(id.CpfCnpj));
  t.Set("InscricaoMunicipal", id.InscricaoMunicipal);
  t.Set("InscricaoEstadual", id.InscricaoEstadual);
  // Does by hand what Abreviado does inside the class: cuts to the column's own declared width.
  t.Set("RazaoSocial", d.AbreviaTexto(p.RazaoSocial, t.SizeOf("RazaoSocial")));
  t.Set("Endereco", p.Endereco.Endereco);
  t.Set("Numero", p.Endereco.Numero);
  t.Set("Complemento", p.Endereco.Complemento);
  t.Set("Bairro", p.Endereco.Bairro);
  t.Set("CodigoMunicipio", p.Endereco.CodigoMunicipio);
  t.Set("UF", p.Endereco.UF);
  t.Set("CEP", fv::FormatarCEP(p.Endereco.CEP));
  t.Set("xMunicipio", p.Endereco.xMunicipio);
  t.Set("CodigoPais", std::to_string(p.Endereco.CodigoPais));
  t.Set("Telefone", fv::FormatarFone(p.Contato.Telefone));
  t.Set("Email", p.Contato.Email);
}
}  // namespace

void TFiscNFSeXDANFSeFR::CarregaTomador(const TNFSe& n) {
  CarregaPessoa(*this, Tabelas["Tomador"], n.Tomador.IdentificacaoTomador, n.Tomador);
}

// A row is added even when the note has no intermediary. RelatorioAntesDeImprimir then reads its
// CpfCnpj, and a blank one hides the intermediary block.
void TFiscNFSeXDANFSeFR::CarregaIntermediario(const TNFSe& n) {
  CarregaPessoa(*this, Tabelas["Intermediario"], n.Intermediario.Identificacao, n.Intermediario);
}

// Reads the recipient from the IBSCBS group, whose layout differs from that of the other persons,
// so CarregaPessoa doesn't fit. OperExterior chooses between the foreign and the national address.
void TFiscNFSeXDANFSeFR::CarregaDestinatario(const TNFSe& n) {
  NamedTable& t = Tabelas["Destinatario"];
  const TDadosdaPessoa& d = n.IBSCBS.dest;
  const bool exterior = n.IBSCBS.OperExterior == dfe::tiSim;
  t.Clear();
  t.Append();
  t.Set("CpfCnpj", FormataCPFouCNPJ(d.CNPJCPF));
  t.Set("InscricaoMunicipal", d.IM);
  t.Set("InscricaoEstadual", d.IE);
  Abreviado(t, "RazaoSocial", d.xNome);
  t.Set("Endereco", d.ender.xLgr);
  t.Set("Numero", d.ender.nro);
  t.Set("Complemento", d.ender.xCpl);
  t.Set("Bairro", d.ender.xBairro);
  // For a foreign address the municipality code is "-", the region and city come from endExt and
  // the postal code stays as written, because the CEP mask is for national codes. For a national
  // one the country code is "-" instead.
  t.Set("CodigoMunicipio", exterior ? "-" : std::to_string(d.ender.endNac.cMun));
  t.Set("UF", exterior ? d.ender.endExt.xEstProvReg : d.ender.UF);
  t.Set("CEP", exterior ? d.ender.endExt.cEndPost : fv::FormatarCEP(d.ender.endNac.CEP));
  t.Set("xMunicipio", exterior ? d.ender.endExt.xCidade : d.ender.DescricaoMunicipio);
  t.Set("CodigoPais", exterior ? std::to_string(d.ender.endExt.cPais) : "-");
  t.Set("Telefone", fv::FormatarFone(d.fone));
  t.Set("Email", d.email);
}

// Fills the single service row in two passes: first the amounts declared in the service, then, if
// the note carries returned values, those on top. The second pass must come last or the declared
// amounts would win.
void TFiscNFSeXDANFSeFR::CarregaServicos(TNFSe& n) {
  NamedTable& t = Tabelas["Servicos"];
  const Conversor c = Conv(*this);
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  t.Clear();
  t.Append();
  std::string item, xitem;
  // Code and description are taken as a pair from one source. If the first item has no
  // description, both come from the service itself, so the code of one is never printed beside the
  // text of the other.
  if (s.ItemServico.Count() > 0) {
    item = s.ItemServico[0].ItemListaServico;
    xitem = s.ItemServico[0].xItemListaServico;
  }
  if (xitem.empty()) {
    item = s.ItemListaServico;
    xitem = s.xItemListaServico;
  }
  t.Set("ItemListaServico", item);
  Abreviado(t, "xItemListaServico", xitem);
  t.Set("CodigoCnae", s.CodigoCnae);
  t.Set("CodigoNbs", s.CodigoNBS);
  t.Set("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
  // The provider's line break marker becomes a carriage return before the text is shortened, so
  // the width is counted on the text that will be printed.
  Abreviado(t, "Discriminacao", TrocaSemCaixa(s.Discriminacao, c.Quebra(), "\r"));
  Abreviado(t, "ExigibilidadeISS", c.Exigibilidade(s.ExigibilidadeISS));
  t.Set("CodigoPais", std::to_string(s.CodigoPais));
  const std::string pais = CodigoPaisToNome(s.CodigoPais);
  t.Set("xNomePais", pais.empty() ? "-" : pais);
  t.Set("xSiglaPais", CodigoPaisToSiglaISO(s.CodigoPais));
  t.Set("NumeroProcesso", s.NumeroProcesso);
  t.Set("ResponsavelRetencao", c.Retencao(s.ResponsavelRetencao));
  t.Set("Descricao", s.Descricao);
  t.SetNumber("ValorServicos", v.ValorServicos);
  t.SetNumber("ValorDeducoes", v.ValorDeducoes);
  t.SetNumber("ValorPis", v.ValorPis);
  t.SetNumber("ValorCofins", v.ValorCofins);
  t.SetNumber("ValorInss", v.ValorInss);
  t.SetNumber("ValorIr", v.ValorIr);
  t.SetNumber("ValorCsll", v.ValorCsll);
  t.Set("IssRetido", c.Situacao(v.IssRetido));
  t.SetNumber("ValorIss", v.ValorIss);
  t.SetNumber("OutrasRetencoes", v.OutrasRetencoes);
  t.SetNumber("BaseCalculo", v.BaseCalculo);
  t.SetNumber("Aliquota", v.Aliquota);
  t.SetNumber("ValorLiquidoNfse", v.ValorLiquidoNfse);
  t.SetNumber("ValorIssRetido", v.ValorIssRetido);
  t.SetNumber("DescontoCondicionado", v.DescontoCondicionado);
  t.SetNumber("DescontoIncondicionado", v.DescontoIncondicionado);
  t.Set("Tributacao", c.Tributacao(s.Tributacao));
  t.SetNumber("OutrosDescontos", v.OutrosDescontos);
  // Withholding changes only the two headings: with stRetencao they speak of retentions, otherwise
  // of a demonstrative.
  const bool retido = v.IssRetido == stRetencao;
  t.Set("DescricaoTotalRetDemo", retido ? "TOTAL RETENÇÕES" : "TOTAL DEMONSTRATIVO");
  t.Set("DescriçãoTributosFederais",
        retido ? "RETENÇÕES DOS TRIBUTOS FEDERAIS" : "DEMONSTRATIVO DOS TRIBUTOS FEDERAIS");
  t.SetNumber("ValorTotalNotaFiscal", v.ValorTotalNotaFiscal);
  static const char* const kBM[] = {"Isenção", "Redução da Base de Cálculo (em porcentagem)",
                                    "Redução da Base de Cálculo (em valor)", "Alíquota Diferenciada", "-"};
  // The benefit type is the index, capped at 4, where the "-" entry sits, so values beyond the
  // list print "-".
  Abreviado(t, "xtpBM", kBM[std::min<int>(v.tribMun.tpBM, 4)]);
  t.SetNumber("ValorCargaTributaria", s.ValorCargaTributaria);
  t.SetNumber("PercentualCargaTributaria", s.PercentualCargaTributaria);
  t.Set("FonteCargaTributaria", s.FonteCargaTributaria);
  const TtribISSQN trib = v.tribMun.tribISSQN;
  t.Set("tribISSQN", trib == tiOperacaoTributavel ? "Operação Tributável"
                     : trib == tiImunidade        ? "Imunidade"
                     : trib == tiExportacao       ? "Exportação"
                                                  : "Não Incidência");
  // A reason is given only when the operation is immune; an immune operation of a type not listed
  // below also keeps "-".
  std::string imunidade = "-";
  if (trib == tiImunidade) {
    switch (v.tribMun.tpImunidade) {
      case timPatrimonio: imunidade = "Patrimônio, renda ou serviços, uns dos outros (CF/88, art. 150, VI, a)"; break;
      case timTemplos: imunidade = "Templos de qualquer culto (CF/88, art. 150, VI, b)"; break;
      case timPatrimonioPartidos:
        imunidade = "Partidos políticos, entidades sindicais, instituições de educação e assistência social sem "
                    "fins lucrativos (CF/88, art. 150, VI, c";
        break;
      case timLivros:
        imunidade = "Livros, jornais, periódicos e o papel destinado à sua impressão (CF/88, art. 150, VI, d)";
        break;
      case timFonogramas:
        imunidade = "Fonogramas e videofonogramas musicais produzidos no Brasil (CF/88, art. 150, VI, e)";
        break;
      default: break;
    }
  }
  // The column holds 40 characters, so under proPadraoNacional the long legal texts are cut: the
  // first one becomes "Patrimônio, renda ou serviços, uns do...". Other providers get the whole
  // text.
  Abreviado(t, "xtpImunidade", imunidade);
  const TtpRetISSQN ret = v.tribMun.tpRetISSQN;
  t.Set("tpRetISSQN", ret == trNaoRetido                 ? "Não Retido"
                      : ret == trRetidoPeloTomador       ? "Retido pelo Tomador"
                      : ret == trRetidoPeloIntermediario ? "Retido pelo Intermediário"
                                                         : "-");
  t.Set("CST", CSTToStr(v.tribFed.CST));
  t.SetNumber("vBCPisCofins", v.tribFed.vBCPisCofins);
  t.SetNumber("pAliqPis", v.tribFed.pAliqPis);
  t.SetNumber("pAliqCofins", v.tribFed.pAliqCofins);
  t.Set("tpRetPisCofins", tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  t.Set("DescRetPisCofins", tpRetPisCofinsToDesc(v.tribFed.tpRetPisCofins));
  t.SetNumber("pTotTribFed", v.totTrib.pTotTribFed);
  t.SetNumber("vTotTribFed", v.totTrib.vTotTribFed);
  t.SetNumber("pTotTribEst", v.totTrib.pTotTribEst);
  t.SetNumber("vTotTribEst", v.totTrib.vTotTribEst);
  t.SetNumber("pTotTribMun", v.totTrib.pTotTribMun);
  t.SetNumber("vTotTribMun", v.totTrib.vTotTribMun);
  // The amounts the authority returned.
  TValoresNfse& r = n.ValoresNfse;
  // A returned ISS above zero is the sign that the returned amounts are filled. With zero, the
  // declared amounts set above remain.
  if (r.ValorIss > 0) {
    t.SetNumber("ValorServicos", v.ValorServicos);
    t.SetNumber("ValorIss", r.ValorIss);
    t.SetNumber("BaseCalculo", r.BaseCalculo);
    // A returned rate of zero counts as absent and keeps the declared rate.
    if (r.Aliquota != 0) t.SetNumber("Aliquota", r.Aliquota);
    // Fills a missing net value, and writes it into the caller's note, not just into the table.
    // With a returned base of 1000 and both net values at 0, it becomes 1000; with a declared net
    // value of 950, it becomes 950.
    if (r.ValorLiquidoNfse == 0) {
      if (v.ValorLiquidoNfse == 0)
        r.ValorLiquidoNfse = r.BaseCalculo;
      else if (v.ValorLiquidoNfse > 0)
        r.ValorLiquidoNfse = v.ValorLiquidoNfse;
    }
    t.SetNumber("ValorLiquidoNfse", r.ValorLiquidoNfse);
  }
}

// Adds one row per service item. A note without items leaves the table empty, which makes
// RelatorioAntesDeImprimir show the description in Memo13 instead of an item page.
void TFiscNFSeXDANFSeFR::CarregaItensServico(const TNFSe& n) {
  NamedTable& t = Tabelas["ItensServico"];
  const Conversor c = Conv(*this);
  t.Clear();
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico[i];
    t.Append();
    t.Set("DiscriminacaoServico", it.Descricao);
    t.Set("Quantidade", NumeroMaquina(it.Quantidade));  // the machine's decimal separator
    t.Set("ValorUnitario", Moeda(it.ValorUnitario));
    t.Set("ValorTotal", Moeda(it.ValorTotal));
    // Keeps the first letter of the yes/no wording, since the column is one character wide.
    t.Set("Tributavel", c.SimNao(it.Tributavel).substr(0, 1));
    t.Set("Unidade", it.Unidade);
    t.Set("Aliquota", Decimal(it.Aliquota));
    t.Set("AliquotaISSST", Decimal(it.AliqISSST));
    t.Set("ValorISSST", Decimal(it.ValorISSST));
    t.Set("DescontoIncondicionado", Decimal(it.DescontoIncondicionado));
  }
}

void TFiscNFSeXDANFSeFR::CarregaParametros(const TNFSe& n) {
  NamedTable& t = Tabelas["Parametros"];
  const Conversor c = Conv(*this);
  t.Clear();
  t.Append();
  Abreviado(t, "ExigibilidadeISS", c.Exigibilidade(n.Servico.ExigibilidadeISS));
  t.Set("CodigoMunicipio", std::to_string(n.Servico.MunicipioIncidencia));
  t.Set("xMunicipioIncidencia",
        text::Trim(n.Servico.xMunicipioIncidencia).empty() ? "Nenhum" : n.Servico.xMunicipioIncidencia);
  t.Set("MunicipioPrestacao", n.Servico.MunicipioPrestacaoServico);
  Abreviado(t, "OutrasInformacoes", n.OutrasInformacoes);
  t.Set("InformacoesComplementares", n.InformacoesComplementares);
  t.Set("CodigoObra", n.ConstrucaoCivil.CodigoObra);
  t.Set("Art", n.ConstrucaoCivil.Art);
  // Replacement is tested before cancellation, so a note that is both prints "SUBSTITUÍDA". Any
  // one of the four cancellation signs is enough. If nothing applies, Mensagem0 stays blank and
  // the overlay draws no mark.
  if (!n.NfseSubstituidora.empty() || n.SituacaoNfse == snSubstituido)
    t.Set("Mensagem0", "SUBSTITUÍDA");
  else if (Cancelada || !Zero(n.NfseCancelamento.DataHora) || n.SituacaoNfse == snCancelado ||
           n.StatusRps == srCancelado)
    t.Set("Mensagem0", "CANCELADA");
  // An empty system text falls back to the default credit in the footer; the document properties
  // set in Informacoes use Sistema directly.
  t.Set("Sistema", Sistema.empty() ? kCreditoPadrao : Sistema);
  t.Set("Usuario", Usuario);
  t.Set("Site", Site);
  t.Set("NaturezaOperacao", c.Natureza(n.NaturezaOperacao));
  t.Set("RegimeEspecialTributacao", c.Regime(n.RegimeEspecialTributacao));
  Abreviado(t, "OptanteSimplesNacional", n.OptanteSN == osnNaoOptante   ? "Não Optante"
                                         : n.OptanteSN == osnOptanteMEI ? "Optante - Microempreendedor Individual (MEI)"
                                                                        : "Optante - MicroEmpresa EPP");
  t.Set("IncentivadorCultural", c.SimNao(n.IncentivadorCultural));
  t.Set("TipoRecolhimento", n.TipoRecolhimento);
  t.SetNumber("id_sis_legado", n.id_sis_legado);
  t.SetNumber("ValorCredito", n.ValorCredito);
  // The logos: city hall, NFS-e, then the provider's.
  const std::string expandido = ExpandeLogoMarca ? "0" : "1";
  t.Set("LogoPrefExpandido", expandido);
  t.Set("Nome_Prefeitura", Prefeitura);
  // Both columns are filled together or left blank together. BytesLogo may throw if the file
  // exists but can't be opened, which ends the load of this note.
  if (!Logo.empty()) {
    t.Set("imgPrefeitura", Logo);
    t.Set("LogoPrefCarregado", BytesLogo(Logo));
  }
  if (!LogoNFSe.empty()) {
    t.Set("imgLogoNFSe", LogoNFSe);
    t.Set("LogoNFSe", BytesLogo(LogoNFSe));
  }
  t.Set("LogoExpandido", expandido);
  // This method is const but the accessor for the issuer's settings is not; the cast serves to
  // read the logo only.
  const std::string& logo = const_cast<TFiscNFSeXDANFSeFR*>(this)->Prestador().Logo;
  if (!logo.empty()) {
    t.Set("Imagem", logo);
    t.Set("LogoCarregado", BytesLogo(logo));
  }
}

// Copies the carrier's data into one row, present even when the note has no carrier. Codes go
// through SetNumber because their columns are declared without a character width.
void TFiscNFSeXDANFSeFR::CarregaTransportadora(const TNFSe& n) {
  NamedTable& t = Tabelas["Transportadora"];
  const TDadosTransportadora& r = n.Transportadora;
  t.Clear();
  t.Append();
  t.Set("Cnpj", r.xCpfCnpjTrans);
  t.Set("InscicaoEstadual", r.xInscEstTrans);
  Abreviado(t, "RazaoSocial", r.xNomeTrans);
  t.Set("Placa", r.xPlacaTrans);
  t.Set("Endereco", r.xEndTrans);
  t.SetNumber("CodigoMunicipio", r.cMunTrans);
  t.Set("NomeMunicipio", r.xMunTrans);
  t.Set("Sigla", r.xUFTrans);
  t.SetNumber("BacenPais", r.cPaisTrans);
  t.Set("NomePais", r.xPaisTrans);
  t.SetNumber("TipoFrete", static_cast<int>(r.vTipoFreteTrans));
}

// Holds the overall payment condition and the number of instalments, in one row; the instalments
// themselves go to CarregaParcelas.
void TFiscNFSeXDANFSeFR::CarregaCondicaoPagamento(const TNFSe& n) {
  NamedTable& t = Tabelas["CondicaoPagamento"];
  t.Clear();
  t.Append();
  t.Set("Condicao", Conv(*this).CondicaoPag(n.CondicaoPagamento.Condicao));
  t.Set("Parcela", std::to_string(n.CondicaoPagamento.QtdParcela));
}

// One row per instalment, in the note's order, and none when there are no instalments. An unset
// due date prints blank.
void TFiscNFSeXDANFSeFR::CarregaParcelas(const TNFSe& n) {
  NamedTable& t = Tabelas["CondicaoPagamentoParcelas"];
  const Conversor c = Conv(*this);
  t.Clear();
  for (int i = 0; i < n.CondicaoPagamento.Parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas[i];
    t.Append();
    t.Set("Condicao", c.CondicaoPag(p.Condicao));
    t.Set("Parcela", p.Parcela);
    t.Set("DataVencimento", Data(p.DataVencimento));
    t.SetNumber("Valor", p.Valor);
  }
}

// ---- The objects set while printing ----

void TFiscNFSeXDANFSeFR::RelatorioAntesDeImprimir(const std::string& objeto) {
  // For proEL, the receipt stub and the homologation mark keep the state the template gave them.
  if (Provedor != proEL) {
    for (const char* nome : {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73", "FilhaCanhoto"})
      Objetos.SetVisible(nome, ImprimeCanhoto);
    // Code 2 is the homologation environment. Without a component the answer is false and no mark
    // is shown.
    const bool homologacao = FiscNFSe() && FiscNFSe()->Configuracoes().WebServices().AmbienteCodigo() == 2;
    Objetos.SetVisible("mHomologacao", homologacao);
  }
  // Shows the service description on the first page when there are no items, or when the template
  // has no Page2 to list them. The layout also reads this flag to decide whether to add the item
  // page.
  Objetos.SetVisible("Memo13", Tabelas["ItensServico"].Empty() || !Objetos.Has("Page2"));
  // Runs only on the call made for the QR code object itself. Without a link the object is hidden
  // and FQrCode stays as PrepareReport cleared it, and the layout then draws no code.
  if (objeto == "imgQrCode" && Objetos.Has("imgQrCode")) {
    const std::string link = Tabelas["Identificacao"].Get("LinkNFSe");
    Objetos.SetVisible("imgQrCode", !link.empty());
    if (!link.empty()) FQrCode = link;
  }
  // Needs both variants in the template and shows exactly one, depending on whether a document
  // number was loaded for the intermediary.
  if (Objetos.Has("FilhaSemIntermediario") && Objetos.Has("FilhaComIntermediario")) {
    const bool sem = text::Trim(Tabelas["Intermediario"].Get("CpfCnpj")).empty();
    Objetos.SetVisible("FilhaSemIntermediario", sem);
    Objetos.SetVisible("FilhaComIntermediario", !sem);
  }
  if (FNota && Objetos.Has("FilhaDestinarioTomador") && Objetos.Has("FilhaSemDestinatario") &&
      Objetos.Has("FilhaComDestinatario")) {
    // Hides the three variants first and then shows one, so they can't overlap. A recipient equal
    // to the customer is tested first and wins even if a document number is also present.
    for (const char* nome : {"FilhaDestinarioTomador", "FilhaSemDestinatario", "FilhaComDestinatario"})
      Objetos.SetVisible(nome, false);
    if (FNota->IBSCBS.indDest == idTomadorAdquirenteDestinatarioIguais)
      Objetos.SetVisible("FilhaDestinarioTomador", true);
    else if (!FNota->IBSCBS.dest.CNPJCPF.empty())
      Objetos.SetVisible("FilhaComDestinatario", true);
    else
      Objetos.SetVisible("FilhaSemDestinatario", true);
  }
  // The texts below read the note directly rather than the tables, so they need a loaded note.
  if (!FNota) return;
  const TNFSe& n = *FNota;
  // Two groups with similar names are in use: infNFSe.IBSCBS supplies the calculated values and
  // totals, while n.IBSCBS supplies the classification and operation codes.
  const TIBSCBSNfse& ib = n.infNFSe.IBSCBS;
  const auto& val = ib.valores;
  const auto& tot = ib.totCIBS;
  auto m = [](double v) { return FormatarComMascara(v, ",0.00"); };
  // Zero and negative amounts print "-", so a blank field and a zero tax look the same. The
  // percentage helper below follows the same rule.
  auto reais = [&](double v) { return v > 0 ? "R$ " + m(v) : std::string("-"); };
  auto perc = [&](double v) { return v > 0 ? m(v) + "%" : std::string("-"); };
  const auto& g = n.IBSCBS.valores.trib.gIBSCBS;
  Objetos.SetText("Memo268", g.CST != dfe::cstNenhum ? dfe::CSTIBSCBSToStr(g.CST) + " / " + g.cClassTrib : "-");
  Objetos.SetText("Memo270", !n.IBSCBS.cIndOp.empty() ? n.IBSCBS.cIndOp + " / " +
                                                            std::to_string(ib.cLocalidadeIncid) + " / " +
                                                            ib.xLocalidadeIncid + "/" + ib.UFLocalidadeIncid
                                                      : "-");
  Objetos.SetText("Memo254", reais(n.Servico.Valores.DescontoIncondicionado + val.vCalcReeRepRes +
                                   n.infNFSe.valores.ValorIss + n.Servico.Valores.tribFed.vPis +
                                   n.Servico.Valores.tribFed.vCofins));
  Objetos.SetText("Memo266", reais(val.vBC));
  // The sum only tells whether there is any reduction; it isn't printed. If just the CBS reduction
  // is 30, the three percentages still appear, the first two as zero, so their order stays
  // readable.
  const double reducoes = val.uf.pRedAliqUF + val.mun.pRedAliqMun + val.fed.pRedAliqCBS;
  Objetos.SetText("Memo261", reducoes > 0 ? m(val.uf.pRedAliqUF) + "% " + m(val.mun.pRedAliqMun) + "% " +
                                                m(val.fed.pRedAliqCBS) + "%"
                                          : "-");
  // The same idea as for the reductions: both IBS rates print if their sum is above zero, state
  // first.
  Objetos.SetText("Memo263", val.uf.pIBSUF + val.mun.pIBSMun > 0
                                 ? m(val.uf.pIBSUF) + "% " + m(val.mun.pIBSMun) + "%"
                                 : "-");
  Objetos.SetText("Memo256", perc(val.mun.pAliqEfetMun));
  Objetos.SetText("Memo259", reais(tot.gIBS.gIBSMunTot.vIBSMun));
  Objetos.SetText("Memo272", perc(val.uf.pAliqEfetUF));
  Objetos.SetText("Memo265", reais(tot.gIBS.gIBSUFTot.vIBSUF));
  Objetos.SetText("Memo274", reais(tot.gIBS.vIBSTot));
  Objetos.SetText("Memo276", perc(val.fed.pCBS));
  Objetos.SetText("Memo280", perc(val.fed.pAliqEfetCBS));
  Objetos.SetText("Memo278", reais(tot.gCBS.vCBS));
  Objetos.SetText("Memo204", reais(tot.gIBS.vIBSTot + tot.gCBS.vCBS));
}

// ---- Preparing, printing and the PDF ----

void TFiscNFSeXDANFSeFR::AplicaMargens(report::Margins& m) const {
  auto troca = [](double& pagina, double valor, double padrao) {
    if (valor > 0 && valor != padrao) pagina = valor;
  };
  troca(m.top, MargemSuperior(), 8);
  troca(m.bottom, MargemInferior(), 8);
  troca(m.left, MargemEsquerda(), 6);
  troca(m.right, MargemDireita(), 5.1);
}

// Builds FPaginas from one given note or from the component's list, and returns whether any page
// came out. Tables and objects keep the state of the last note afterwards.
bool TFiscNFSeXDANFSeFR::PrepareReport(const TNFSe* ANFSe) {
  const TModeloDANFSe& modelo = CarregarModelo();
  std::vector<TNFSe*> notas;
  if (ANFSe) {
    // Loading may fill in the net value, so a note passed as const can still be changed by
    // printing it.
    notas.push_back(const_cast<TNFSe*>(ANFSe));
  } else {
    if (!FiscNFSe()) throw EFiscNFSeXDANFSeFR("Propriedade FiscNFSe não assinalada.");
    TNotasFiscais& lista = FiscNFSe()->NotasFiscais();
    // The index counts from 1, and zero or less means all notes: 3 picks Items(2). The caller must
    // keep it within the list, as no upper limit is checked here.
    const int k = IndexImpressaoIndividual();
    if (k <= 0) {
      for (int i = 0; i < lista.Count(); ++i) notas.push_back(&lista.Items(i).NFSe());
    } else {
      notas.push_back(&lista.Items(k - 1).NFSe());
    }
  }
  FPaginas = report::Document();
  // Works on a copy, because the template belongs to the shared registry and must keep its own
  // margins.
  report::Margins margens = modelo.margens;
  AplicaMargens(margens);
  for (TNFSe* n : notas) {
    // The order inside the loop is fixed: the object settings read the tables, and the layout
    // reads both. The QR text is cleared for each note so that one without a link doesn't print
    // the previous note's code.
    CarregaDados(*n);
    FQrCode.clear();
    for (const std::string& objeto : Objetos.Names()) RelatorioAntesDeImprimir(objeto);
    report::Document parte = modelo.desenhar(*this, margens);
    // The first note's document information is kept for the whole. It must be copied before
    // Append, which receives the part by move.
    if (FPaginas.pages.empty()) FPaginas.info = parte.info;
    FPaginas.Append(std::move(parte));
  }
  // Runs after the loop so that these properties replace whatever the layout supplied.
  Informacoes(FPaginas.info);
  return !FPaginas.pages.empty();
}

void TFiscNFSeXDANFSeFR::Informacoes(report::DocInfo& info) const {
  info.title = "DANFSe";
  info.author = info.creator = Sistema;
  info.subject = "Nota Fiscal de Serviço Eletrônica";
}

// Returns null for a blank template path instead of the exception CarregarModelo would raise;
// other template errors still throw. The pointer refers to FPaginas and its content is replaced by
// the next PrepareReport.
const report::Document* TFiscNFSeXDANFSeFR::PreparedReport() {
  if (text::Trim(FastFile).empty()) return nullptr;
  SetIndexImpressaoIndividual(-1);
  return PrepareReport(nullptr) ? &FPaginas : nullptr;
}

void TFiscNFSeXDANFSeFR::ImprimirDANFSe(const TNFSe* ANFSe) {
  if (!FiscNFSe()) throw EFiscNFSeXDANFSeFR("Propriedade FiscNFSe não assinalada.");
  // Set before preparing, because the loaders, AbreviaTexto and RelatorioAntesDeImprimir all
  // depend on the provider.
  Provedor = FiscNFSe()->Configuracoes().Geral().Provedor;
  SetIndexImpressaoIndividual(-1);
  if (!PrepareReport(ANFSe)) return;
  // When the whole list is printed, the suggested file name comes from the last note loaded, which
  // FNota still points to.
  const TNFSe* ultima = ANFSe ? ANFSe : FNota;
  TDFeReportFortes::Exibir(FPaginas, *this, "DANFSe",
                           NomeArquivoPDF(*this, ParteNomeArquivo(FiscNFSe()->GetNumID(ultima)) + "-nfse.pdf"),
                           FPaginas.info);
}

// Writes one PDF per note by preparing the report again for each index, so every file holds a
// single note's pages.
void TFiscNFSeXDANFSeFR::ImprimirDANFSePDF(const TNFSe* ANFSe) {
  if (!FiscNFSe()) throw EFiscNFSeXDANFSeFR("Propriedade FiscNFSe não assinalada.");
  Provedor = FiscNFSe()->Configuracoes().Geral().Provedor;
  const int total = FiscNFSe()->NotasFiscais().Count();
  for (int i = 1; i <= total; ++i) {
    // The index counts from 1 because PrepareReport reads zero as "all notes".
    SetIndexImpressaoIndividual(i);
    if (PrepareReport(ANFSe)) {
      const TNFSe* nota = ANFSe ? ANFSe : &FiscNFSe()->NotasFiscais().Items(i - 1).NFSe();
      // A configured document name takes precedence; otherwise the name is built from the note's
      // identifier and the suffix "-nfse.pdf".
      std::string nome = Aparar(NomeDocumento());
      if (nome.empty()) nome = ParteNomeArquivo(FiscNFSe()->GetNumID(nota)) + "-nfse.pdf";
      const std::string arquivo = IncluirSeparador(PathPDF()) + nome;
      std::error_code ec;
      // Creates missing folders first. The error-code form means that a failure here doesn't
      // throw, and writing goes on to GravarPDF.
      fs::create_directories(fs::path(arquivo).parent_path(), ec);
      TDFeReportFortes::GravarPDF(FPaginas, arquivo);
      // Recorded after the write, so if GravarPDF throws, the stored path still names the previous
      // file.
      SetArquivoPDF(arquivo);
    }
    // With an explicit note every pass would print the same one, so the first pass is enough.
    if (ANFSe) break;
  }
}

// Replaces the content of AStream with a PDF of the given note or, without one, of the whole list.
// If no page results, AStream is left untouched.
void TFiscNFSeXDANFSeFR::ImprimirDANFSePDF(std::string& AStream, const TNFSe* ANFSe) {
  if (!FiscNFSe()) throw EFiscNFSeXDANFSeFR("Propriedade FiscNFSe não assinalada.");
  Provedor = FiscNFSe()->Configuracoes().Geral().Provedor;
  SetIndexImpressaoIndividual(-1);
  if (PrepareReport(ANFSe)) AStream = report::PdfBytes(FPaginas);
}

// ---- The built-in layout of "DANFSE.fr3" ----

namespace {

using report::Align;
using report::BandPainter;
using report::Font;

const Font kTitulo{"Arial", 11, true};
const Font kRotulo{"Arial", 6, true};
const Font kValor{"Arial", 7.5};
const Font kMarca{"Arial", 20, true};

// Takes the number from a table column and formats it, so the layout's amounts share one form.
std::string Reais(const NamedTable& t, const char* campo) { return "R$ " + Moeda(t.Number(campo)); }

// Describes the page as bands and lets Build run them. The band functions capture local variables
// by reference, so they are valid only until this function returns.
report::Document DesenharDANFSe(const TFiscNFSeXDANFSeFR& d, const report::Margins& margens) {
  const report::NamedTables& tb = d.Tabelas;
  const report::TemplateObjects& ob = d.Objetos;
  const NamedTable& id = tb["Identificacao"];
  const NamedTable& pr = tb["Prestador"];
  const NamedTable& se = tb["Servicos"];
  const NamedTable& pa = tb["Parametros"];
  const NamedTable& itens = tb["ItensServico"];
  report::BandReport r;
  r.margins = margens;
  const std::string qr = d.QrCode();
  // A label 2.6 high with its value of 3.4 below takes 6 units in all, so stacked rows need at
  // least that distance.
  auto campo = [](BandPainter& b, double x, double y, double w, const std::string& rotulo, const std::string& valor) {
    b.Text({x, y, w, 2.6}, kRotulo, rotulo);
    b.Text({x, y + 2.6, w, 3.4}, kValor, valor);
  };
  // Draws one person block and returns the top of the next one, 17 lower. The grey strip ends at
  // 3.2 and the two rows start at 3.6 and 10, so the last ends at 16.
  auto pessoa = [&](BandPainter& b, double y, const std::string& titulo, const NamedTable& t, const char* doc) {
    const double w = b.Width();
    b.Fill({0, y, w, 3.2}, 0xE6E6E6);
    b.Text({1, y + 0.2, w - 2, 3}, kRotulo, titulo);
    campo(b, 1, y + 3.6, 45, "CPF/CNPJ", t.Get(doc));
    campo(b, 47, y + 3.6, 40, "Inscrição Municipal", t.Get("InscricaoMunicipal"));
    campo(b, 88, y + 3.6, w - 89, "Nome / Razão Social", t.Get("RazaoSocial"));
    campo(b, 1, y + 10, w - 60, "Endereço",
          t.Get("Endereco") + ", " + t.Get("Numero") + (t.Get("Complemento").empty() ? "" : ", " + t.Get("Complemento")) +
              " - " + t.Get("Bairro"));
    campo(b, w - 58, y + 10, 57, "Município / UF / CEP",
          t.Get("xMunicipio") + " / " + t.Get("UF") + " / " + t.Get("CEP"));
    return y + 17;
  };
  if (ob.Visible("FilhaCanhoto"))
    r.Add(report::BandKind::Header, "FilhaCanhoto", 16, [&](BandPainter& b, report::BandCtx& c) {
      // The stub is drawn on the first page only.
      if (c.page != 1) return;
      b.Box({0, 0, b.Width(), 14});
      // The second argument is the built-in wording, used unless an object text was set.
      b.Text({1, 1, b.Width() - 2, 3}, kValor,
             ob.Text("Memo23", "Recebi(emos) de " + pr.Get("RazaoSocial") + " os serviços constantes desta NFS-e"));
      campo(b, 1, 6, 40, ob.Text("Memo75", "DATA"), "");
      campo(b, 45, 6, 80, ob.Text("Memo77", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), "");
      campo(b, b.Width() - 40, 6, 39, ob.Text("Memo68", "NFS-e"), ob.Text("Memo73", id.Get("NumeroNFSe")));
      b.Line(0, 15, b.Width(), 15, 0.2, report::Dash::Dashed);
    });
  r.Add(report::BandKind::Header, "Cabecalho", 30, [&](BandPainter& b, report::BandCtx& c) {
    const double w = b.Width();
    b.Box({0, 0, w, 28});
    b.Text({2, 1, w - 40, 5}, kTitulo, "DANFSe - Documento Auxiliar da NFS-e");
    b.Text({2, 6, w - 40, 4}, kValor, pa.Get("Nome_Prefeitura"));
    campo(b, 2, 11, 45, "Número da NFS-e", id.Get("NumeroNFSe"));
    // Memo12 carries the label CarregaIdentificacao sets when only the RPS date is available.
    campo(b, 48, 11, 40, ob.Text("Memo12", "Data e Hora de Emissão"), id.Get("DataEmissao"));
    campo(b, 90, 11, 30, "Competência", id.Get("Competencia"));
    campo(b, 2, 18, 60, "Código de Verificação", id.Get("CodigoVerificacao"));
    campo(b, 64, 18, 40, "Número do RPS / Série", id.Get("Numero") + " / " + id.Get("Serie"));
    campo(b, 106, 18, 40, "Situação", id.Get("xsitNFSe"));
    // Both conditions count: the object may be visible while the note has no link.
    if (ob.Visible("imgQrCode") && !qr.empty()) b.Qr({w - 27, 1, 26, 26}, qr);
    b.Text({w - 60, 23.5, 30, 3}, kRotulo, "Folha " + std::to_string(c.page) + "/" + std::to_string(c.pages),
           Align::Right);
  });
  // The height must agree with what the draw function below paints: 17 for each person and 2 of
  // spacing. With intermediary and recipient shown it is 34 + 17 + 17 + 2 = 70. A new block has to
  // be added in both functions.
  r.Add(report::BandKind::Title, "Partes", 0, nullptr).height = [&](report::BandCtx&) {
    double h = 17 + 17;
    if (ob.Visible("FilhaComIntermediario")) h += 17;
    if (ob.Visible("FilhaComDestinatario")) h += 17;
    return h + 2;
  };
  // bands.back() is the band just added, so this assignment must follow its Add directly, with no
  // other band in between.
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx&) {
    double y = pessoa(b, 0, "PRESTADOR DO SERVIÇO", pr, "Cnpj");
    y = pessoa(b, y, "TOMADOR DO SERVIÇO", tb["Tomador"], "CpfCnpj");
    if (ob.Visible("FilhaComIntermediario")) y = pessoa(b, y, "INTERMEDIÁRIO DO SERVIÇO", tb["Intermediario"], "CpfCnpj");
    if (ob.Visible("FilhaComDestinatario")) pessoa(b, y, "DESTINATÁRIO DA OPERAÇÃO", tb["Destinatario"], "CpfCnpj");
  };
  r.Add(report::BandKind::Title, "Servicos", 0, nullptr).height = [&](report::BandCtx&) {
    return ob.Visible("Memo13") ? 60.0 : 32.0;
  };
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Fill({0, 0, w, 3.2}, 0xE6E6E6);
    b.Text({1, 0.2, w - 2, 3}, kRotulo, "DISCRIMINAÇÃO DO SERVIÇO");
    campo(b, 1, 4, 30, "Item da lista", se.Get("ItemListaServico"));
    campo(b, 32, 4, w - 33, "Descrição do item", se.Get("xItemListaServico"));
    campo(b, 1, 11, 60, "Exigibilidade do ISS", se.Get("ExigibilidadeISS"));
    campo(b, 62, 11, 60, "Município de incidência", pa.Get("xMunicipioIncidencia"));
    double y = 18;
    // The rows below hang on y: they start at 46 after the full description and at 22 after the
    // one-line notice.
    if (ob.Visible("Memo13")) {
      b.Memo({1, y, w - 2, 28}, kValor, se.Get("Discriminacao"));
      y += 28;
    } else {
      b.Text({1, y, w - 2, 3.4}, kValor, "Itens do serviço relacionados na página seguinte.");
      y += 4;
    }
    campo(b, 1, y, 45, "Valor dos serviços", Reais(se, "ValorServicos"));
    campo(b, 47, y, 45, "Base de cálculo", Reais(se, "BaseCalculo"));
    campo(b, 93, y, 30, "Alíquota", Moeda(se.Number("Aliquota")) + "%");
    campo(b, 124, y, 40, "Valor do ISS", Reais(se, "ValorIss"));
    campo(b, 1, y + 7, 60, "Valor líquido da NFS-e", Reais(se, "ValorLiquidoNfse"));
    campo(b, 62, y + 7, 60, se.Get("DescriçãoTributosFederais"), se.Get("DescRetPisCofins"));
  };
  r.Add(report::BandKind::Title, "IBSCBS", 22, [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Fill({0, 0, w, 3.2}, 0xE6E6E6);
    b.Text({1, 0.2, w - 2, 3}, kRotulo, "TRIBUTAÇÃO IBS / CBS");
    const std::pair<const char*, const char*> memos[] = {
        {"CST / cClassTrib", "Memo268"}, {"Operação / Localidade", "Memo270"}, {"Deduções", "Memo254"},
        {"Base de cálculo", "Memo266"},  {"Reduções UF/Mun/CBS", "Memo261"},    {"Alíquotas IBS UF/Mun", "Memo263"},
        {"Alíq. efetiva Mun", "Memo256"}, {"IBS Mun", "Memo259"},              {"Alíq. efetiva UF", "Memo272"},
        {"IBS UF", "Memo265"},           {"IBS total", "Memo274"},             {"Alíquota CBS", "Memo276"},
        {"Alíq. efetiva CBS", "Memo280"}, {"CBS", "Memo278"},                   {"IBS + CBS", "Memo204"}};
    // Five columns and three rows hold the 15 entries. Entry 7, "IBS Mun", lands in column 7 % 5 =
    // 2 and row 7 / 5 = 1, at height 10. The last row ends at 22, the band's height, so a
    // sixteenth entry would need a taller band.
    const double cw = w / 5;
    for (size_t i = 0; i < std::size(memos); ++i)
      campo(b, 1 + cw * static_cast<double>(i % 5), 4 + 6 * static_cast<double>(i / 5), cw - 1, memos[i].first,
            ob.Text(memos[i].second, "-"));
  });
  r.Add(report::BandKind::Title, "Outras", 0, nullptr).height = [&](report::BandCtx&) { return 22.0; };
  r.bands.back().draw = [&](BandPainter& b, report::BandCtx&) {
    const double w = b.Width();
    b.Fill({0, 0, w, 3.2}, 0xE6E6E6);
    b.Text({1, 0.2, w - 2, 3}, kRotulo, "OUTRAS INFORMAÇÕES");
    b.Memo({1, 4, w - 2, 17}, kValor, pa.Get("OutrasInformacoes"));
  };
  // The item page appears only when the description was hidden in its favour and there are items
  // to list.
  const bool pagina2 = !ob.Visible("Memo13") && !itens.Empty();
  if (pagina2) {
    // The detail band is tied to the item table through this count, and c.row is then used as the
    // row number in it.
    r.rows = static_cast<int>(itens.RowCount());
    r.Add(report::BandKind::Detail, "Page2", 5, [&](BandPainter& b, report::BandCtx& c) {
      const size_t i = static_cast<size_t>(c.row);
      const double w = b.Width();
      b.Text({1, 0.5, w - 95, 4}, kValor, itens.Get("DiscriminacaoServico", i));
      b.Text({w - 92, 0.5, 20, 4}, kValor, itens.Get("Quantidade", i), Align::Right);
      b.Text({w - 70, 0.5, 30, 4}, kValor, itens.Get("ValorUnitario", i), Align::Right);
      b.Text({w - 38, 0.5, 37, 4}, kValor, itens.Get("ValorTotal", i), Align::Right);
    });
    r.bands.back().beforePrint = [](report::BandCtx& c) {
      // Asks for a page break before the first item only, so the list starts on its own page and
      // later rows follow on. Returning true lets the row print.
      if (c.row == 0) c.newPage = true;
      return true;
    };
  }
  r.Add(report::BandKind::Footer, "Rodape", 6, [&](BandPainter& b, report::BandCtx&) {
    b.Text({0, 1, b.Width(), 3}, kRotulo, pa.Get("Sistema") + (pa.Get("Usuario").empty() ? "" : " - " + pa.Get("Usuario")));
  });
  // Paints the marks over the page, starting 100 from the top and between the side margins. The
  // two lines sit at 0 and 14 with a height of 12, so a cancelled note in homologation shows both
  // without overlap.
  r.overlay = [&](report::Page& page, report::BandCtx&) {
    BandPainter b(page, margens.left, 100, page.width - margens.left - margens.right, 30);
    if (!pa.Get("Mensagem0").empty())
      b.Text({0, 0, b.Width(), 12}, kMarca, "NFS-e " + pa.Get("Mensagem0"), Align::Center);
    if (ob.Visible("mHomologacao"))
      b.Text({0, 14, b.Width(), 12}, kMarca, "NFS-e SEM VALOR FISCAL - HOMOLOGAÇÃO", Align::Center);
  };
  // Has to run here, while the tables, margins and helpers captured by the bands still exist.
  return r.Build();
}

}  // namespace

const report::TemplateRegistry<TModeloDANFSe>& ModelosDANFSe() {
  // Built on the first call and kept for the life of the program, so the pointer CarregarModelo
  // stores in FModelo stays valid.
  static const report::TemplateRegistry<TModeloDANFSe> registro = [] {
    report::TemplateRegistry<TModeloDANFSe> r;
    TModeloDANFSe m;
    // The objects this template has. RelatorioAntesDeImprimir asks for some of them by name:
    // without "Page2" the description would stay on the first page, and without both intermediary
    // names that choice would be skipped.
    m.objetos = {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73", "FilhaCanhoto", "mHomologacao", "Memo13",
                 "Page2", "imgQrCode", "FilhaSemIntermediario", "FilhaComIntermediario", "FilhaDestinarioTomador",
                 "FilhaSemDestinatario", "FilhaComDestinatario", "Memo204", "Memo254", "Memo256", "Memo259",
                 "Memo261", "Memo263", "Memo265", "Memo266", "Memo268", "Memo270", "Memo272", "Memo274",
                 "Memo276", "Memo278", "Memo280", "Memo12"};
    m.margens = {10, 10, 10, 10};
    m.desenhar = &DesenharDANFSe;
    // The key CarregarModelo looks for through Find. Another layout needs its own entry here, with
    // its objects, margins and drawing function.
    r.Register("DANFSE.fr3", m);
    return r;
  }();
  return registro;
}

}  // namespace quinvo::prints
