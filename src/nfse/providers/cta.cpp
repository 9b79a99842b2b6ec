#include "nfse/providers/cta.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/provider_dados.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using namespace dfe;  // the field kinds

namespace {

std::string Esc(const std::string& s) { return texto::EscaparXml(s); }
std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

// A whole number as the layouts write it: the value when it has no
// fraction, else 0.
long long Inteiro(double v) { return std::floor(v) == v ? static_cast<long long>(v) : 0; }

// The current moment "yyyy-mm-ddThh:nn:ss" (the program's clock).
std::string DataHoraT(TDateTime d) {
  return texto::FormatarDataHora(d, "yyyy-mm-dd") + "T" + texto::FormatarDataHora(d, "hh:nn:ss");
}
std::string Momento() { return DataHoraT(NowLocal()); }

// The content of the first element named `nome` (any case, any prefix),
// its own tags left out; npos markers when absent.
bool ConteudoDe(const std::string& xml, const char* nome, std::string& dentro) {
  std::string minus = xml;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string alvo = nome;
  std::transform(alvo.begin(), alvo.end(), alvo.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t a = std::string::npos, inicioNome = 0, tamNome = 0;
  for (size_t p = 0; (p = minus.find('<', p)) != std::string::npos; ++p) {
    size_t n = p + 1;
    const size_t fim = minus.find_first_of(" />\t\r\n", n);
    if (fim == std::string::npos) break;
    const size_t dp = minus.find(':', n);
    const size_t local = dp != std::string::npos && dp < fim ? dp + 1 : n;
    if (minus.compare(local, fim - local, alvo) == 0) {
      a = minus.find('>', p);
      inicioNome = n, tamNome = fim - n;
      break;
    }
  }
  if (a == std::string::npos) return false;
  if (minus[a - 1] == '/') return dentro.clear(), true;
  const size_t b = minus.find("</" + minus.substr(inicioNome, tamNome) + ">", a);
  if (b == std::string::npos) return false;
  dentro = xml.substr(a + 1, b - a - 1);
  return true;
}

// The vendors' answers: a parseable XML text as it is (the parser decodes
// its entities once), a plain text as the one message of a list "a".
std::string RespostaOuMensagem(const std::string& s) {
  std::string t = texto::TrimFisc(SemDeclaracao(texto::TrimFisc(s)));
  if (t.find("</") == std::string::npos && t.find("/>") == std::string::npos) {
    if (t.empty()) return t;
    return "<a><mensagem><codigo></codigo><Mensagem>" + Esc(provedores::DecodificarEntidades(t)) +
           "</Mensagem><Correcao></Correcao></mensagem></a>";
  }
  return dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(t));
}

}  // namespace

// ---- CTA writer ----------------------------------------------------------------

bool TNFSeW_CTA200::GerarXml() {
  ListaDeAlertas().Clear();
  Opcoes().DecimalChar = '.';
  Document().Clear();
  auto raiz = CreateElement("Rps");
  TFiscXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  const TNFSe& n = NFSe;
  const auto& v = n.Servico.Valores;
  auto grupo = [&](const std::string& tag) { return r->AppendChild(CreateElement(tag)); };
  auto campo = [&](TFiscXmlNode* g, TFiscTipoCampo t, const char* id, const char* tag, int min, int max, int oc,
                   const TFiscVariant& val, const char* desc = "") {
    g->AppendChild(AddNode(t, id, tag, min, max, oc, val, desc));
  };
  TFiscXmlNode* id = grupo("IdentificacaoRps");
  campo(id, tcStr, "#1", "Numero", 1, 15, 1, Digitos(n.IdentificacaoRps.Numero), "Numero do RPS");
  campo(id, tcDatHor, "#2", "DataDeEmissao", 19, 19, 1, n.DataEmissaoRps, "Data e Hora de Emissão");
  campo(id, tcStr, "#2", "Competencia", 7, 7, 1,
        texto::EhDataZero(n.Competencia) ? std::string() : texto::FormatarDataHora(n.Competencia, "mm-yyyy"),
        "Competência");
  campo(id, tcStr, "#2", "LocalDaPrestacao", 7, 7, 1, n.Servico.CodigoMunicipio, "Local da Prestação");
  campo(id, tcInt, "#2", "LocalDoRecolhimento", 7, 7, 1, static_cast<long long>(n.Servico.MunicipioIncidencia),
        "Local do Recolhimento");
  campo(id, tcStr, "#2", "CodigoDaObra", 6, 6, 1, n.ConstrucaoCivil.CodigoObra, "Código da Obra");
  campo(id, tcStr, "#3", "TipoDeTributacao", 1, 1, 1, FpAOwner.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));

  FpValorTotalDosServicos = 0;
  const auto& itens = n.Servico.ItemServico;
  for (int i = 0; i < 5; ++i) {
    TFiscXmlNode* s = grupo("Servico" + std::to_string(i + 1));
    const TItemServicoCollectionItem vazio;
    const auto& it = i < itens.Count() ? itens.Items(i) : vazio;
    const double total = it.Quantidade * it.ValorUnitario;
    campo(s, tcInt, "#1", "QuantidadeDoItem", 1, 10, 1, Inteiro(it.Quantidade));
    campo(s, tcStr, "#1", "DescritivoDoItem", 1, 60, 1, it.Descricao);
    campo(s, tcDe2, "#1", "ValorUnitarioDoItem", 1, 15, 1, it.ValorUnitario);
    campo(s, tcDe2, "#1", "ValorTotalDoItem", 1, 15, 1, total);
    FpValorTotalDosServicos += total;
  }
  AlertarOcorrencias(itens.Count(), 5, "#1", "Servico");

  TFiscXmlNode* val = grupo("Valores");
  campo(val, tcDe2, "#1", "ValorTotalDosServicos", 1, 15, 1, FpValorTotalDosServicos);
  campo(val, tcDe2, "#1", "ValorDeducoes", 1, 15, 1, v.ValorDeducoes);
  campo(val, tcDe2, "#1", "DescontoIncondicionado", 1, 15, 1, v.DescontoIncondicionado, "Valor Desconto Incondicionado");
  campo(val, tcDe2, "#1", "DescontoCondicionado", 1, 15, 1, v.DescontoCondicionado, "Valor Desconto Condicionado");
  campo(val, tcDe2, "#1", "BaseDeCalculoDoISS", 1, 15, 1, v.BaseCalculo);
  campo(val, tcDe2, "#1", "Aliquota", 1, 5, 1, v.Aliquota, "Alíquota");
  campo(val, tcDe2, "#1", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  campo(val, tcDe2, "#1", "ValorLiquidoNota", 1, 15, 1, v.ValorLiquidoNfse, "Valor Líquido da Nota");
  campo(val, tcDe2, "#1", "CargaTributariaTotal", 1, 15, 1,
        v.ValorLiquidoNfse > 0 ? v.ValorTotalTributos / v.ValorLiquidoNfse * 100 : 0.0, "Carga Tributária Total");
  campo(val, tcDe2, "#1", "ValorCargaTributariaTotal", 1, 15, 1, v.ValorTotalTributos,
        "Valor da Carga Tributária Total");

  TFiscXmlNode* inf = grupo("Informacoes");
  campo(inf, tcStr, "#1", "IssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido), "Indicador de ISS Retido");
  campo(inf, tcStr, "#1", "ResponsavelRecolhimento", 1, 1, 1,
        FpAOwner.ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao), "Indicador de Responsável pela Retenção");
  campo(inf, tcStr, "#1", "ItemListaServico", 1, 8, 1, n.Servico.ItemListaServico,
        "Código do Item da Lista Prestação de Serviços");
  campo(inf, tcStr, "#1", "CodigoNbs", 0, 15, 1, n.Servico.CodigoNBS,
        "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)");
  campo(inf, tcStr, "#1", "CodigoLsnDesdobro", 0, 15, 1, n.Servico.CodigoServicoNacional, "Codigo de tributação Nacional");
  campo(inf, tcStr, "#1", "ClassificacaoCNAE", 1, 9, 1, Digitos(n.Servico.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  campo(inf, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, n.Servico.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");

  TFiscXmlNode* ret = grupo("ValoresRetencoes");
  const std::pair<const char*, double> kRet[] = {
      {"AliquotaPIS", v.AliquotaPis},   {"ValorPIS", v.ValorPis},       {"AliquotaCOFINS", v.AliquotaCofins},
      {"ValorCOFINS", v.ValorCofins},   {"AliquotaCSLL", v.AliquotaCsll}, {"ValorCSLL", v.ValorCsll},
      {"BaseCalculoINSS", v.BaseCalculo}, {"AliquotaINSS", v.AliquotaInss}, {"ValorINSS", v.ValorInss},
      {"AliquotaIR", v.AliquotaIr},     {"ValorIR", v.ValorIr}};
  for (const auto& [tag, x] : kRet) campo(ret, tcDe2, "#1", tag, 1, 15, 1, x);

  r->AppendChild(AddNode(tcStr, "#1", "Observacoes", 1, 190, 1, n.OutrasInformacoes));

  const auto& t = n.Tomador;
  TFiscXmlNode* tom = grupo("Tomador");
  const TTipoPessoa tp = t.IdentificacaoTomador.Tipo;
  campo(tom, tcStr, "#1", "Tipo", 1, 1, 1,
        std::string(tp == tpPF ? "2" : tp == tpPFNaoIdentificada ? "" : "1"));
  campo(tom, tcStr, "#1", "CpfCnpj", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  campo(tom, tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal, "Inscrição Municipal");
  campo(tom, tcStr, "#1", "InscricaoEstadual", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual, "Inscrição Estadual");
  campo(tom, tcStr, "#1", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");

  const auto& e = t.Endereco;
  TFiscXmlNode* end = grupo("Endereco");
  campo(end, tcStr, "#1", "TipoLogradouro", 1, 50, 1, e.TipoLogradouro, "Logradouro");
  campo(end, tcStr, "#1", "Logradouro", 1, 125, 1, e.Endereco, "Logradouro");
  campo(end, tcStr, "#1", "Numero", 1, 10, 1, e.Numero, "Número do Logradouro");
  campo(end, tcStr, "#1", "Complemento", 1, 60, 1, e.Complemento, "Complemento");
  campo(end, tcStr, "#1", "Bairro", 1, 60, 1, e.Bairro, "Bairro");
  campo(end, tcStr, "#1", "CodigoMunicipio", 7, 7, 1, Digitos(e.CodigoMunicipio), "Código IBGE do município");
  campo(end, tcStr, "#1", "Uf", 2, 2, 1, e.UF, "Sigla da UF");
  campo(end, tcInt, "#1", "CodigoPais", 4, 4, 1, static_cast<long long>(e.CodigoPais), "Código do País");
  campo(end, tcStr, "#1", "Cep", 8, 8, 1, Digitos(e.CEP), "CEP");
  campo(end, tcStr, "#1", "TelefoneContatoTomador", 1, 11, 1, Digitos(t.Contato.Telefone), "Telefone");
  campo(end, tcStr, "#1", "EmailTomador", 1, 80, 1, t.Contato.Email, "Endereço de E-mail");
  return true;
}

// ---- readers ---------------------------------------------------------------------

bool TNFSeR_CTA200::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  // Told by the root: the vendors' notes are "Nfse"/"nfse"/"NOTA"
  // documents, anything else an RPS.
  std::string nome = raiz->LocalName();
  std::transform(nome.begin(), nome.end(), nome.begin(), [](unsigned char c) { return std::tolower(c); });
  tpXML = nome == "nfse" || nome == "nota" || nome == "compnfse" ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerCampoLink();
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// ---- CTA web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceCTA200::Recepcionar(const std::string&, const std::string& m) {
  MsgOrig = m;
  ExigirTls(FURL, FOwner);
  return Executar("", m, {"Informacoes"}, {});
}

std::string TFiscNFSeXWebserviceCTA200::Cancelar(const std::string&, const std::string& m) {
  MsgOrig = m;
  ExigirTls(FURL, FOwner);
  return Executar("", m, {"GerarNfseResposta"}, {});
}

std::string TFiscNFSeXWebserviceCTA200::TratarXmlRetornado(const std::string& aXML) {
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  return RespostaOuMensagem(TFiscNFSeXWebserviceMulti2::TratarXmlRetornado(s));
}

std::vector<std::string> TFiscNFSeXWebserviceCTA200::FormasCredenciais() const {
  std::string k;
  if (ConteudoDe(MsgOrig, "ChaveSeguranca", k) && !k.empty()) return {k};
  return {};
}

// ---- CTA provider ------------------------------------------------------------------

std::string TFiscNFSeProviderCTA200::ChaveSeguranca(const std::string& cnpj, const std::string& chave,
                                                    const std::string& momento, bool cancelamento) {
  const std::string texto8 = texto::Utf8ParaWin1252(cnpj + chave + momento);
  if (cancelamento) return crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA1, texto8));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : crypto::Digest(crypto::DigestAlg::SHA256, texto8)) hex += kHex[b >> 4], hex += kHex[b & 15];
  return crypto::Base64Encode(hex);
}

void TFiscNFSeProviderCTA200::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados = {};
  g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.00";
  FConfigWebServices.AtribVerLote = "versao";
  SetXmlNameSpace("");
  FConfigMsgDados.XmlRps.DocElemento = FConfigMsgDados.XmlRps.InfElemento = "Rps";
  FConfigSchemas.Validar = false;
}

namespace {
struct TCodigoTrib {
  TTipoTributacaoRPS valor;
  const char* codigo;
};
constexpr TCodigoTrib kTributacaoRps[] = {
    {ttTribnoMun, "0"},         {ttTribforaMun, "1"},         {ttTribnoMunIsento, "2"}, {ttTribforaMunIsento, "2"},
    {ttTribnoMunImune, "2"},    {ttTribforaMunImune, "2"},    {ttTribnoMunSuspensa, "3"},
    {ttTribforaMunSuspensa, "3"}, {ttSimplesNacional, "4"},   {ttRetidonoMun, "5"},
};
}  // namespace

std::string TFiscNFSeProviderCTA200::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
  for (const auto& c : kTributacaoRps)
    if (c.valor == v) return c.codigo;
  return {};
}

TTipoTributacaoRPS TFiscNFSeProviderCTA200::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  for (const auto& c : kTributacaoRps)
    if (s == c.codigo) return ok = true, c.valor;
  ok = false;
  return ttTribnoMun;
}

std::string TFiscNFSeProviderCTA200::ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  return v == rtTomador ? "1" : v == rtIntermediario ? "2" : "";
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderCTA200::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_CTA200>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderCTA200::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_CTA200>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderCTA200::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceCTA200>(m, "text/xml", "POST");
}

std::string TFiscNFSeProviderCTA200::GetIdLote(const std::string& lote) const {
  if (FConfigGeral.Identificador.empty()) return {};
  return " " + FConfigGeral.Identificador + "=\"" + Esc(lote) + "\"";
}

std::string TFiscNFSeProviderCTA200::EnvolverRps(const std::string& rps) {
  std::string dentro;
  if (!ConteudoDe(rps, "rps", dentro)) dentro.clear();
  return "<Rps>" + dentro + "</Rps>";
}

void TFiscNFSeProviderCTA200::PrepararEmitir(TNFSeEmiteResponse& r) {
  // The layout carries five service blocks and no withholding by the
  // provider itself: a note past that is refused, named, before anything
  // is written.
  auto& notas = FAOwner.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const TNFSe& n = notas.Items(i).NFSe();
    const std::string rps = "RPS " + n.IdentificacaoRps.Numero;
    if (n.Servico.ItemServico.Count() > 5)
      r.AdicionarErro("X999", rps + ": o layout aceita no máximo 5 itens de serviço (" +
                                  std::to_string(n.Servico.ItemServico.Count()) + " informados).");
    if (n.Servico.ResponsavelRetencao == rtPrestador)
      r.AdicionarErro("X999", rps + ": Valor inválido para TnfseResponsavelRetencao: rtPrestador");
  }
  if (r.Erros().Count() > 0) return;
  TOwnLayoutProvider::PrepararEmitir(r);
}

void TFiscNFSeProviderCTA200::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string t = Momento();
  const TNFSe& n = FAOwner.NotasFiscais().Items(0).NFSe();
  const std::string producao = FConfigGeral.Ambiente == dfe::taProducao ? "2" : "1";
  r.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RpsNfse versao=\"" + FConfigWebServices.VersaoAtrib +
                   "\"" + p.IdAttr + "><ChaveSeguranca>" + ChaveSeguranca(e.CNPJ, e.WSChaveAcesso, t, false) +
                   "</ChaveSeguranca><Producao>" + producao + "</Producao><Prestador><DataEmissao>" + t +
                   "</DataEmissao><Cnpj>" + Esc(e.CNPJ) + "</Cnpj><InscricaoEstadual>" +
                   Esc(n.Prestador.IdentificacaoPrestador.InscricaoEstadual) + "</InscricaoEstadual><InscricaoMunicipal>" +
                   Esc(e.InscMun) + "</InscricaoMunicipal><OptanteSimplesNacional>" +
                   SimNaoToStr(n.OptanteSimplesNacional) + "</OptanteSimplesNacional><IncentivoFiscalImunidade>" +
                   SimNaoToStr(n.IncentivadorCultural) + "</IncentivoFiscalImunidade></Prestador><ListaRps>" + p.Xml +
                   "</ListaRps></RpsNfse>";
}

void TFiscNFSeProviderCTA200::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = Filho(raiz, "Rps");
  if (!l) l = raiz;
  auto ler = [&](const char* nome) {
    bool algum = false;
    for (const TFiscXmlNode* m : l->Childrens()) {
      if (m->NodeType() != dfe::ntElement || m->LocalName() != nome) continue;
      algum = true;
      const std::string t = texto::TrimFisc(m->Content());
      if (!t.empty()) r.AdicionarErro("", t);
    }
    return algum;
  };
  if (!ler(mensagem.c_str())) ler("ListadeErros");
}

namespace {
// The returned note into its note (by RPS, else by NFS-e number): its text
// kept whole, the number, code and link the answer gives set on it.
void NotaDeResposta(const TFiscXmlNode* e, const std::string& rps, const TNFSeWebserviceResponse& r, IFiscNFSeX& o,
                    const std::function<TNotaFiscal&(TNotaFiscal*, const std::string&)>& carregar,
                    const std::function<void(TNotaFiscal&)>& salvar) {
  auto& notas = o.NotasFiscais();
  TNotaFiscal* n = !rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(r.NumeroNota);
  TNotaFiscal& nota = carregar(n, e->OuterXml());
  if (!r.NumeroNota.empty()) nota.NFSe().Numero = r.NumeroNota;
  if (!r.CodigoVerificacao.empty()) nota.NFSe().CodigoVerificacao = r.CodigoVerificacao;
  if (!r.Link.empty()) nota.NFSe().Link = r.Link;
  salvar(nota);
}
}  // namespace

void TFiscNFSeProviderCTA200::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, "a", "mensagem");
    const bool sucesso = r.Erros().Count() == 0;
    const TFiscXmlNode* ultimo = raiz;
    bool alguma = false;
    for (const TFiscXmlNode* e : raiz->Childrens()) {
      if (e->NodeType() != dfe::ntElement || e->LocalName() != "Nfse") continue;
      alguma = true;
      ultimo = e;
      const std::string rps = Texto(Filho(e, "IdentificacaoRps"), "Numero");
      r.NumeroNota = Texto(e, "NumeroNFSe");
      r.Data = DataHora(e, "DataEmissaoNFSe");
      r.Link = texto::Substituir(Texto(e, "LinkNFSe"), "&amp;", "&");
      r.CodigoVerificacao = Texto(e, "CodigoVerificacao");
      auto& res = r.Resumos().New();
      res.NumeroNota = r.NumeroNota, res.Data = r.Data, res.Link = r.Link, res.CodigoVerificacao = r.CodigoVerificacao;
      NotaDeResposta(
          e, rps, r, FAOwner, [this](TNotaFiscal* n, const std::string& x) -> TNotaFiscal& {
            return CarregarXmlNfse(n, x);
          },
          [this](TNotaFiscal& n) { SalvarXmlNfse(n); });
    }
    if (!alguma && sucesso) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    if (!sucesso) {
      if (const TFiscXmlNode* rps = Filho(ultimo, "Rps")) {
        r.NumeroRps = Texto(rps, "NumeroRPS");
        r.DescSituacao = Texto(rps, "EstadoDoRPS");
        auto& res = r.Resumos().New();
        res.NumeroRps = r.NumeroRps, res.DescSituacao = r.DescSituacao;
      }
    }
  });
}

void TFiscNFSeProviderCTA200::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string t = Momento();
  const std::string producao = FConfigGeral.Ambiente == dfe::taProducao ? "2" : "1";
  r.ArquivoEnvio = "<CancelaNfse " + FConfigWebServices.AtribVerLote + "=\"" + FConfigWebServices.VersaoDados +
                   "\" Id=\"" + Esc(i.NumeroNFSe) + "\"><ChaveSeguranca>" +
                   ChaveSeguranca(e.CNPJ, e.WSChaveAcesso, t, true) + "</ChaveSeguranca><Producao>" + producao +
                   "</Producao><Prestador><DataEmissao>" + t + "</DataEmissao><Cnpj>" + Esc(e.CNPJ) +
                   "</Cnpj></Prestador><Nfse><IdentificacaoNfse><Numero>" + Esc(i.NumeroNFSe) +
                   "</Numero><Justificativa>" + Esc(i.MotCancelamento) +
                   "</Justificativa></IdentificacaoNfse></Nfse></CancelaNfse>";
}

void TFiscNFSeProviderCTA200::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const bool lista = r.ArquivoRetorno.find("<nfse>") != std::string::npos;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, "a", "mensagem");
    const bool sucesso = r.Erros().Count() == 0;
    auto campos = [&](const TFiscXmlNode* x) {
      r.NumeroNota = Texto(x, "numero_nfse");
      r.SerieNota = Texto(x, "serie_nfse");
      const std::string data = Texto(x, "data_nfse"), hora = Texto(x, "hora_nfse");
      r.Data = DataDMALida(hora.empty() ? data : data + " " + hora);
      r.Link = texto::Substituir(Texto(x, "link_nfse"), "&amp;", "&");
      r.Protocolo = Texto(x, "cod_verificador_autenticidade");
      r.Situacao = Texto(x, "situacao_codigo_nfse");
      r.DescSituacao = Texto(x, "situacao_descricao_nfse");
      auto& res = r.Resumos().New();
      res.NumeroNota = r.NumeroNota, res.SerieNota = r.SerieNota, res.Data = r.Data, res.Link = r.Link;
      res.Protocolo = r.Protocolo, res.Situacao = r.Situacao, res.DescSituacao = r.DescSituacao;
    };
    if (!lista) {
      if (sucesso) campos(raiz);
      return;
    }
    bool alguma = false;
    for (const TFiscXmlNode* e : raiz->Childrens()) {
      if (e->NodeType() != dfe::ntElement || e->LocalName() != "nfse") continue;
      alguma = true;
      const std::string rps = Texto(Filho(e, "rps"), "nro_recibo_provisorio");
      if (const TFiscXmlNode* nf = Filho(e, "nf")) campos(nf);
      NotaDeResposta(
          e, rps, r, FAOwner, [this](TNotaFiscal* n, const std::string& x) -> TNotaFiscal& {
            return CarregarXmlNfse(n, x);
          },
          [this](TNotaFiscal& n) { SalvarXmlNfse(n); });
    }
    if (!alguma && sucesso) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

// ---- CTAConsult writer -------------------------------------------------------------

namespace {
// The TOM code of an IBGE code text (empty when it has none).
std::string Tom(const std::string& ibge) {
  const std::string d = texto::SomenteNumeros(ibge);
  const int32_t codigo = !d.empty() && d == texto::TrimFisc(ibge) && d.size() < 10 ? std::stoi(d) : 0;
  return codigo == 0 ? std::string() : texto::TrimFisc(FiscNFSeXConversao::IBGEToTOM(codigo));
}
}  // namespace

bool TNFSeW_CTAConsult::GerarXml() {
  ListaDeAlertas().Clear();
  Opcoes().DecimalChar = '.';
  Document().Clear();
  auto raiz = CreateElement("nfse");
  TFiscXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  const TNFSe& n = NFSe;
  const std::string quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  const std::string marca = Opcoes().QuebraLinha;
  auto livre = [&](const std::string& s) { return marca.empty() ? s : texto::Substituir(s, marca, quebra); };
  auto campo = [&](TFiscXmlNode* g, TFiscTipoCampo t, const char* tag, int min, int max, int oc, const TFiscVariant& v) {
    g->AppendChild(AddNode(t, "#1", tag, min, max, oc, v));
  };
  auto sub = [&](TFiscXmlNode* pai, const char* tag) { return pai->AppendChild(CreateElement(tag)); };
  auto endereco = [&](TFiscXmlNode* pai, const TEndereco& e) {
    TFiscXmlNode* g = sub(pai, "endereco");
    campo(g, tcStr, "logradouro", 1, 60, 1, e.Endereco + ", " + e.Numero);
    campo(g, tcStr, "complemento", 1, 60, 1, e.Complemento);
    campo(g, tcStr, "bairro", 1, 60, 1, e.Bairro);
    campo(g, tcStr, "cep", 1, 8, 1, e.CEP);
    campo(g, tcStr, "codigoMunipio", 1, 5, 1, Tom(e.CodigoMunicipio));
    campo(g, tcStr, "descricaoMunicipio", 1, 60, 1, e.xMunicipio);
    campo(g, tcStr, "codigoEstado", 2, 2, 1, e.UF);
    campo(g, tcStr, "descricaoEstado", 2, 2, 1, e.UF);
  };
  auto documento = [&](TFiscXmlNode* g, const std::string& doc, int oc) {
    const bool cnpj = doc.size() >= 14;
    campo(g, tcStr, "tipoPessoa", 1, 1, oc, std::string(cnpj ? "2" : "1"));
    if (cnpj) campo(g, tcStr, "cnpj", 14, 14, oc, doc);
    else campo(g, tcStr, "cpf", 11, 11, oc, doc);
  };
  auto pessoa = [&](const char* tag, const std::string& doc, const std::string& im, const std::string& razao,
                    const TEndereco& e, const TContato& c) {
    TFiscXmlNode* g = sub(r, tag);
    documento(g, doc, 1);
    campo(g, tcStr, "inscricaoMunicipal", 1, 16, 1, im);
    campo(g, tcStr, "razaoSocial", 1, 60, 1, razao);
    endereco(g, e);
    campo(g, tcStr, "email", 1, 100, 1, c.Email);
    campo(g, tcStr, "telefoneDdd", 1, 2, 1, c.DDD);
    campo(g, tcStr, "telefoneNumero", 1, 10, 1, c.Telefone);
  };
  const auto& p = n.Prestador;
  pessoa("prestador", p.IdentificacaoPrestador.CpfCnpj, p.IdentificacaoPrestador.InscricaoMunicipal, p.RazaoSocial,
         p.Endereco, p.Contato);
  const auto& t = n.Tomador;
  TFiscXmlNode* tom = sub(r, "tomador");
  const bool identificado = !t.IdentificacaoTomador.CpfCnpj.empty();
  campo(tom, tcStr, "tomadorIdentificado", 1, 1, 1, std::string(identificado ? "1" : "2"));
  if (identificado) {
    documento(tom, t.IdentificacaoTomador.CpfCnpj, 1);
    campo(tom, tcStr, "inscricaoMunicipal", 1, 16, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    campo(tom, tcStr, "razaoSocial", 1, 60, 1, t.RazaoSocial);
    endereco(tom, t.Endereco);
    campo(tom, tcStr, "email", 1, 100, 0, t.Contato.Email);
    campo(tom, tcStr, "telefoneDdd", 1, 2, 0, t.Contato.DDD);
    campo(tom, tcStr, "telefoneNumero", 1, 10, 0, t.Contato.Telefone);
    campo(tom, tcStr, "apelido", 1, 60, 0, t.NomeFantasia);
  }
  const auto& im = n.Intermediario;
  if (!im.Identificacao.CpfCnpj.empty())
    pessoa("intermediador", im.Identificacao.CpfCnpj, im.Identificacao.InscricaoMunicipal, im.RazaoSocial, im.Endereco,
           im.Contato);
  const auto& s = n.Servico;
  TFiscXmlNode* at = sub(r, "atividadeExecutada");
  campo(at, tcStr, "codigoServico", 1, 5, 1, texto::SomenteNumeros(s.ItemListaServico));
  campo(at, tcStr, "descricaoServico", 1, 100, 1, livre(s.Discriminacao));
  campo(at, tcStr, "codigoAtividade", 1, 20, 1, s.CodigoCnae);
  campo(at, tcStr, "descricaoAtividade", 1, 100, 1, s.Descricao);
  TFiscXmlNode* lp = sub(at, "localPrestacao");
  campo(lp, tcStr, "codigoEstado", 2, 2, 1, s.UFPrestacao);
  campo(lp, tcStr, "descricaoEstado", 2, 2, 1, s.UFPrestacao);
  campo(lp, tcStr, "codigoMunipio", 1, 5, 1, Tom(s.CodigoMunicipio));
  campo(lp, tcStr, "descricaoMunicipio", 1, 60, 1, s.MunicipioPrestacaoServico);
  campo(at, tcStr, "tipoTributacao", 1, 1, 1, FpAOwner.TributacaoToStr(s.Tributacao));
  campo(at, tcStr, "tipoRecolhimento", 1, 1, 1, n.TipoRecolhimento);
  campo(at, tcDe4, "aliquota", 1, 7, 1, s.Valores.Aliquota);
  TFiscXmlNode* ded = sub(r, "deducoes");
  campo(ded, tcStr, "tipo", 1, 1, 1,
        FpAOwner.TipoDeducaoToStr(s.Deducao.Count() > 0 ? s.Deducao.Items(0).TipoDeducao : tdNenhum));
  TFiscXmlNode* det = sub(r, "detalhamentoNota");
  campo(det, tcStr, "descricaoNota", 1, 256, 1, livre(s.Discriminacao));
  TFiscXmlNode* itens = sub(det, "itensServico");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const auto& it = s.ItemServico.Items(i);
    auto e = CreateElement("item");
    e->SetAttribute("nItem", std::to_string(i + 1));
    campo(e.get(), tcStr, "tributavel", 1, 5, 1, FpAOwner.SimNaoToStr(it.Tributavel));
    campo(e.get(), tcStr, "descricao", 1, 60, 1, it.Descricao);
    campo(e.get(), tcInt, "quantidade", 1, 4, 1, Inteiro(it.Quantidade));
    campo(e.get(), tcDe2, "valorUnitario", 1, 15, 1, it.ValorUnitario);
    campo(e.get(), tcDe2, "valorTotal", 1, 15, 1, it.ValorTotal);
    itens->AppendChild(std::move(e));
  }
  AlertarOcorrencias(s.ItemServico.Count(), 99, "#", "item");
  const auto& v = s.Valores;
  TFiscXmlNode* tot = sub(det, "totais");
  campo(tot, tcDe2, "valotTotalNota", 1, 15, 1, v.ValorLiquidoNfse);
  campo(tot, tcDe2, "valorTotalServico", 1, 15, 1, v.ValorServicos);
  campo(tot, tcDe2, "valorTotalDeducao", 1, 15, 1, v.ValorDeducoes);
  campo(tot, tcDe2, "valorTotalISS", 1, 15, 1, v.ValorIss);
  campo(tot, tcDe2, "valorReducaoBC", 1, 15, 1, v.ValorDeducoes);
  if (s.Imposto.Count() > 0) {
    TFiscXmlNode* imp = sub(det, "impostosFederais");
    for (int i = 0; i < s.Imposto.Count(); ++i) {
      const auto& x = s.Imposto.Items(i);
      auto e = CreateElement("imposto");
      e->SetAttribute("nItem", std::to_string(i + 1));
      campo(e.get(), tcInt, "codigoImposto", 1, 4, 1, static_cast<long long>(x.Codigo));
      campo(e.get(), tcStr, "descricaoImposto", 1, 60, 1, x.Descricao);
      campo(e.get(), tcDe4, "aliquota", 1, 8, 1, x.Aliquota);
      campo(e.get(), tcDe2, "valorImposto", 1, 15, 1, x.Valor);
      imp->AppendChild(std::move(e));
    }
    AlertarOcorrencias(s.Imposto.Count(), 99, "#", "imposto");
  }
  return true;
}

// ---- CTAConsult web service ---------------------------------------------------------

std::string TFiscNFSeXWebserviceCTAConsult::Chamar(const std::string& cabecalho, const std::string& m,
                                                   const char* resposta) {
  MsgOrig = m;
  ExigirTls(FURL, FOwner);
  const auto* p = dynamic_cast<const TFiscNFSeProviderCTAConsult*>(FOwner.Provider());
  const std::string ns = p ? p->NameSpaceServico() : std::string();
  // Both arguments as text: markup and its own entities escaped, so the
  // service reads back exactly the messages.
  const std::string corpo = "<wsn:executar><arg0>" + texto::EscaparXml(cabecalho) + "</arg0><arg1>" +
                            texto::EscaparXml(m) + "</arg1></wsn:executar>";
  return Executar("", corpo, {"return", resposta}, {"xmlns:wsn=\"" + ns + "\""});
}

std::string TFiscNFSeXWebserviceCTAConsult::GerarNFSe(const std::string& cabecalho, const std::string& m) {
  return Chamar(cabecalho, m, "retornoNfseLote");
}

std::string TFiscNFSeXWebserviceCTAConsult::Cancelar(const std::string& cabecalho, const std::string& m) {
  return Chamar(texto::Substituir(cabecalho, "cabecalhoNfseLote", "cabecalhoCancelamentoNfseLote"), m,
                "retornoCancelamentoNfseLote");
}

std::string TFiscNFSeXWebserviceCTAConsult::TratarXmlRetornado(const std::string& aXML) {
  const std::string corpo = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  if (corpo.find('<') == std::string::npos) return RespostaOuMensagem(corpo);
  // The text of "return" is the vendor's answer: the parser decodes its
  // entities exactly once.
  dfe::TFiscXmlDocument d;
  try {
    d.LoadFromXml(corpo);
  } catch (const std::exception&) {
    return corpo;
  }
  const TFiscXmlNode* ret = Descendente(d.Root(), "return");
  if (!ret) return dfe::RemoverPrefixosPadrao(dfe::RemoverQuebrasDeLinha(corpo));
  bool filhos = false;
  for (const TFiscXmlNode* c : ret->Childrens()) filhos = filhos || c->NodeType() == dfe::ntElement;
  const std::string interno = filhos ? ret->InnerXml() : ret->Content();
  return dfe::RemoverPrefixosPadrao(RespostaOuMensagem(interno));
}

std::vector<std::string> TFiscNFSeXWebserviceCTAConsult::FormasCredenciais() const {
  const std::string& k = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAutoriz;
  if (k.empty()) return {};
  return {texto::EscaparXml(texto::EscaparXml(k))};
}

// ---- CTAConsult provider -------------------------------------------------------------

std::string TFiscNFSeProviderCTAConsult::NameSpaceMensagem() const {
  const auto& w = FConfigWebServices;
  const std::string h = FConfigGeral.Ambiente == dfe::taProducao ? w.Producao.XMLNameSpace : w.Homologacao.XMLNameSpace;
  return h.empty() ? "http://www.ctaconsult.com/nfse" : h;
}

std::string TFiscNFSeProviderCTAConsult::NameSpaceServico() const {
  const auto& w = FConfigWebServices;
  const std::string h = FConfigGeral.Ambiente == dfe::taProducao ? w.Producao.NameSpace : w.Homologacao.NameSpace;
  return h.empty() ? "http://ws.ctaconsult.com/" : h;
}

void TFiscNFSeProviderCTAConsult::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.DetalharServico = true;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados = {};
  g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.CancelarNfse = true;
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace(NameSpaceMensagem());
  FConfigMsgDados.XmlRps.DocElemento = FConfigMsgDados.XmlRps.InfElemento = "nfse";
  FConfigMsgDados.DadosCabecalho = "<cabecalhoNfseLote xmlns=\"" + NameSpaceMensagem() +
                                   "\"><versao>1.00</versao><ambiente>" +
                                   (g.Ambiente == dfe::taProducao ? "1" : "2") + "</ambiente></cabecalhoNfseLote>";
  SetNomeXSD("***");
  FConfigSchemas.GerarNFSe = "RecepcaoNFSe_v1.00.xsd";
  FConfigSchemas.CancelarNFSe = "CancelamentoNFSe_v1.00.xsd";
  FConfigSchemas.Validar = true;
}

namespace {
struct TCodigoTributacao {
  TTributacao valor;
  const char* codigo;
  const char* descricao;
};
constexpr TCodigoTributacao kTributacaoCTA[] = {
    {ttIsentaISS, "1", "1 - Isenta de ISS"},
    {ttImune, "2", "2 - Imune"},
    {ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
    {ttTributavel, "4", "4 - Tributável"},
    {ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
    {ttTributavelSN, "6", "6 - Tributável S.N."},
    {ttTributavelFixo, "7", "7 - Tributável Fixo"},
    {ttNaoTributavel, "8", "8 - Não Tributável"},
    {ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"},
};
}  // namespace

std::string TFiscNFSeProviderCTAConsult::TributacaoToStr(TTributacao v) {
  for (const auto& c : kTributacaoCTA)
    if (c.valor == v) return c.codigo;
  return {};
}
TTributacao TFiscNFSeProviderCTAConsult::StrToTributacao(bool& ok, std::string_view s) {
  for (const auto& c : kTributacaoCTA)
    if (s == c.codigo) return ok = true, c.valor;
  ok = false;
  return ttIsentaISS;
}
std::string TFiscNFSeProviderCTAConsult::TributacaoDescricao(TTributacao v) {
  for (const auto& c : kTributacaoCTA)
    if (c.valor == v) return c.descricao;
  return {};
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderCTAConsult::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_CTAConsult>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderCTAConsult::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_CTAConsult>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderCTAConsult::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceCTAConsult>(m, "text/xml");
}

std::string TFiscNFSeProviderCTAConsult::EnvolverRps(const std::string& rps) {
  std::string dentro;
  return ConteudoDe(rps, "nfse", dentro) ? dentro : std::string();
}

void TFiscNFSeProviderCTAConsult::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  r.ArquivoEnvio = "<nfseLote xmlns=\"" + NameSpaceMensagem() + "\"><codigoMunicipio>" +
                   Tom(std::to_string(cfg.CodigoMunicipio())) + "</codigoMunicipio><dtEmissao>" + Momento() +
                   "</dtEmissao><notaIntermediada>2</notaIntermediada><autenticacao><token>" +
                   Esc(cfg.Emitente.WSChaveAutoriz) + "</token></autenticacao>" + p.Xml + "</nfseLote>";
}

void TFiscNFSeProviderCTAConsult::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                    const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = raiz;
  for (const TFiscXmlNode* m : l->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem)
      r.AdicionarErro(Texto(m, "codigo"), Texto(m, "descricao"));
  // A plain-text answer: its one message.
  if (raiz->LocalName() == "a")
    for (const TFiscXmlNode* m : raiz->Childrens())
      if (m->NodeType() == dfe::ntElement && m->LocalName() == "mensagem")
        r.AdicionarErro(Texto(m, "codigo"), Texto(m, "Mensagem"));
}

void TFiscNFSeProviderCTAConsult::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    r.Protocolo = Texto(raiz, "protocolo");
    r.Situacao = Texto(raiz, "codigoStatus");
    r.NumeroNota = Texto(raiz, "numeroNota");
    r.Link = Texto(raiz, "linkPdfNota");
    r.CodigoVerificacao = Texto(raiz, "chaveSeguranca");
    LerListaMensagens(raiz, r, "erros", "erro");
  });
}

void TFiscNFSeProviderCTAConsult::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.ChaveNFSe.empty()) return (void)r.AdicionarErro("X118", "Chave da NFSe não informada.");
  if (texto::EhDataZero(i.DataEmissaoNFSe))
    return (void)r.AdicionarErro("X122", "Data Emissão da NFSe não informada.");
  const auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  r.ArquivoEnvio = "<cancelamentoNfseLote xmlns=\"" + NameSpaceMensagem() + "\"><codigoMunicipio>" +
                   Tom(std::to_string(cfg.CodigoMunicipio())) + "</codigoMunicipio><dtEmissao>" +
                   DataHoraT(i.DataEmissaoNFSe) +
                   "</dtEmissao><autenticacao><token>" + Esc(cfg.Emitente.WSChaveAutoriz) +
                   "</token></autenticacao><numeroNota>" + Esc(i.NumeroNFSe) + "</numeroNota><chaveSeguranca>" +
                   Esc(i.ChaveNFSe) + "</chaveSeguranca></cancelamentoNfseLote>";
}

void TFiscNFSeProviderCTAConsult::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    r.Protocolo = Texto(raiz, "protocolo");
    r.Situacao = Texto(raiz, "codigoStatus");
    LerListaMensagens(raiz, r, "erros", "erro");
  });
}

}  // namespace quinvo::nfse
