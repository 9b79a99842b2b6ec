#include "nfse/providers/softPlan.h"

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscVariant;
using dfe::TFiscXmlNode;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define TOM(x) QV(c.n.Tomador.x)
#define VAL(x) QV(c.n.Servico.Valores.x)

// The writer's AEDF number (its ChaveAutoriz), through the context's provider.
struct TSoftCtx : TLinhaCtx {
  std::string aedf;
};
#define QS(expr)                                                                      \
  [](const void* g) -> TFiscVariant {                                                 \
    const TSoftCtx& c = static_cast<const TSoftCtx&>(*static_cast<const TLinhaCtx*>(g)); \
    (void)c;                                                                          \
    return TFiscVariant(expr);                                                        \
  }

constexpr TCampo kBairro = Linha(tcStr, "bairroTomador", 0, 60, 1, TOM(Endereco.Bairro));
constexpr TCampo kCep = Linha(tcStr, "codigoPostalTomador", 8, 8, 1, TOM(Endereco.CEP));
constexpr TCampo kComplemento = Linha(tcStr, "complementoEnderecoTomador", 1, 30, 0, TOM(Endereco.Complemento));
constexpr TCampo kDados = Linha(tcStr, "dadosAdicionais", 0, 600, 0, QV(c.Livre(c.n.OutrasInformacoes)));
constexpr TCampo kEmail = Linha(tcStr, "emailTomador", 6, 500, 1, TOM(Contato.Email));
constexpr TCampo kIdentificacao = Linha(tcStr, "identificacao", 1, 10, 1, QV(c.n.InfID.ID));
constexpr TCampo kIm = Linha(tcStr, "inscricaoMunicipalTomador", 0, 30, 0, TOM(IdentificacaoTomador.InscricaoMunicipal));
constexpr TCampo kLogradouro = Linha(tcStr, "logradouroTomador", 0, 60, 1, TOM(Endereco.Endereco));
constexpr TCampo kAedf = Linha(tcStr, "numeroAEDF", 6, 7, 1, QS(c.aedf));
constexpr TCampo kNumero = Linha(tcStr, "numeroEnderecoTomador", 0, 9, 0, TOM(Endereco.Numero));
constexpr TCampo kRazao = Linha(tcStr, "razaoSocialTomador", 0, 80, 1, TOM(RazaoSocial));
constexpr TCampo kTelefone = Linha(tcStr, "telefoneTomador", 0, 10, 0, QV(texto::SomenteNumeros(c.n.Tomador.Contato.Telefone)));

const TCampo kProcessamento[] = {
    kBairro,
    Linha(tcDe2, "baseCalculo", 1, 15, 1, VAL(BaseCalculo)),
    Linha(tcStr, "cfps", 4, 4, 1, QV(c.n.Servico.CFPS)),
    Linha(tcStr, "codigoMunicipioTomador", 7, 7, 0, TOM(Endereco.CodigoMunicipio)),
    kCep,
    kComplemento,
    kDados,
    Linha(tcDat, "dataEmissao", 1, 10, 1, QV(c.n.DataEmissao)),
    kEmail,
    kIdentificacao,
    Linha(tcStr, "identificacaoTomador", 0, 20, 1,
          QV(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj))),
    kIm,
};
const TCampo kProcessamentoFim[] = {
    kLogradouro,
    Linha(tcStr, "nomeMunicipioTomador", 0, 60, 0, TOM(Endereco.xMunicipio)),
    kAedf,
    kNumero,
    Linha(tcInt, "paisTomador", 0, 9, 0, QV(static_cast<long long>(c.n.Tomador.Endereco.CodigoPais))),
    kRazao,
    kTelefone,
    Linha(tcStr, "ufTomador", 2, 2, 0, TOM(Endereco.UF)),
    Linha(tcDe2, "valorISSQN", 1, 15, 1, VAL(ValorIss)),
    Linha(tcDe2, "valorTotalServicos", 1, 15, 1, VAL(ValorServicos)),
};
const TCampo kSubstituta[] = {kBairro, kCep, kComplemento, kDados, kEmail, kIdentificacao, kIm};
const TCampo kSubstitutaFim[] = {
    kLogradouro, kAedf, kNumero,
    Linha(tcInt, "nuNotaFiscal", 0, 9, 1,
          QV(static_cast<long long>(std::atoll(texto::SomenteNumeros(c.n.NfseSubstituida).substr(0, 18).c_str())))),
    kRazao, kTelefone,
};
#undef VAL
#undef TOM

struct TItemCtx {
  const TItemServicoCollectionItem& i;
};
#define ITEM(expr)                                          \
  [](const void* g) -> TFiscVariant {                       \
    const auto& i = static_cast<const TItemCtx*>(g)->i;     \
    (void)i;                                                \
    return TFiscVariant(expr);                              \
  }
const TCampo kItem[] = {
    Linha(tcDe4, "aliquota", 1, 6, 1, ITEM(i.Aliquota / 100)),
    Linha(tcDe4, "baseCalculo", 1, 15, 1, ITEM(i.BaseCalculo)),
    Linha(tcStr, "cst", 1, 5, 1, ITEM(i.CodServ)),
    Linha(tcStr, "descricaoServico", 0, 1500, 1, ITEM(i.Descricao)),
    Linha(tcStr, "idCNAE", 0, 5, 1, ITEM(i.idCnae.empty() ? i.CodigoCnae : i.idCnae)),
    Linha(tcDe2, "quantidade", 1, 8, 1, ITEM(i.Quantidade)),
    Linha(tcDe4, "valorTotal", 1, 15, 1, ITEM(i.ValorTotal)),
    Linha(tcDe4, "valorUnitario", 1, 15, 1, ITEM(i.ValorUnitario)),
};
const TCampo kItemSubstituta[] = {Linha(tcStr, "descricaoServico", 0, 1500, 1, ITEM(i.Descricao))};
#undef ITEM

}  // namespace

bool TNFSeW_SoftPlan::GerarXml() {
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  Document().Clear();
  NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
  const bool substituta = !NFSe.NfseSubstituida.empty();
  auto raiz = CreateElement(substituta ? "xmlProcessamentoNfpseSubstituta" : "xmlProcessamentoNfpse");
  const TSoftCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha}, ChaveAutoriz};
  EscreverLinhas(*this, raiz.get(), substituta ? std::span<const TCampo>(kSubstituta) : kProcessamento, c);
  auto itens = CreateElement("itensServico");
  const auto& l = NFSe.Servico.ItemServico;
  for (int k = 0; k < l.Count(); ++k) {
    auto item = CreateElement("itemServico");
    const TItemCtx ic{l[k]};
    for (const TCampo& f : substituta ? std::span<const TCampo>(kItemSubstituta) : kItem)
      if (auto e = AddNode(f.tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&ic))) item->AppendChild(std::move(e));
    itens->AppendChild(std::move(item));
  }
  raiz->AppendChild(std::move(itens));
  EscreverLinhas(*this, raiz.get(), substituta ? std::span<const TCampo>(kSubstitutaFim) : kProcessamentoFim, c);
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {
TDateTime Data(const TFiscXmlNode* n, std::string_view nome) {
  try {
    return LerTextoDataHora(Texto(n, nome));
  } catch (const std::exception&) {
    return {};
  }
}
}  // namespace

bool TNFSeR_SoftPlan::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("xmlNfpse") != std::string::npos ? txmlNFSe : txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

void TNFSeR_SoftPlan::LerTomador(const TFiscXmlNode* r) {
  auto& t = NFSe.Tomador;
  t.Endereco.Bairro = Texto(r, "bairroTomador");
  t.Endereco.CodigoMunicipio = Texto(r, "codigoMunicipioTomador");
  t.Endereco.CEP = Texto(r, "codigoPostalTomador");
  t.Endereco.Complemento = Texto(r, "complementoEnderecoTomador");
  t.Endereco.Endereco = Texto(r, "logradouroTomador");
  t.Endereco.xMunicipio = Texto(r, "nomeMunicipioTomador");
  t.Endereco.Numero = Texto(r, "numeroEnderecoTomador");
  t.Endereco.UF = Texto(r, "ufTomador");
  t.Endereco.CodigoPais = InteiroLido(r, "paisTomador");
  t.Contato.Email = Texto(r, "emailTomador");
  t.Contato.Telefone = Texto(r, "telefoneTomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "identificacaoTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "inscricaoMunicipalTomador");
  t.RazaoSocial = Texto(r, "razaoSocialTomador");
  auto& v = NFSe.Servico.Valores;
  v.BaseCalculo = DecimalLido(r, "baseCalculo");
  v.ValorIss = DecimalLido(r, "valorISSQN");
  v.ValorServicos = DecimalLido(r, "valorTotalServicos");
  NFSe.Servico.CFPS = Texto(r, "cfps");
  NFSe.OutrasInformacoes = ComCRLF(Texto(r, "dadosAdicionais"), FpQuebradeLinha);
  NFSe.IdentificacaoRps.Numero = Texto(r, "identificacao");
  LerItensServico(r);
}

bool TNFSeR_SoftPlan::LerXmlRps(const TFiscXmlNode* raiz) {
  LerTomador(raiz);
  NFSe.DataEmissao = Data(raiz, "dataEmissao");
  return true;
}

bool TNFSeR_SoftPlan::LerXmlNfse(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  LerTomador(r);
  n.Numero = Texto(r, "numeroSerie");
  n.CodigoVerificacao = Texto(r, "codigoVerificacao");
  n.DataEmissao = Data(r, "dataEmissao");
  n.NfseCancelamento.DataHora = Data(r, "dataCancelamento");
  n.MotivoCancelamento = Texto(r, "motivoCancelamento");
  n.Situacao = InteiroLido(r, "statusNFPSe");
  auto& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = Texto(r, "cnpjPrestador");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "inscricaoMunicipalPrestador");
  p.RazaoSocial = Texto(r, "razaoSocialPrestador");
  p.Endereco.Endereco = Texto(r, "logradouroPrestador");
  p.Endereco.Bairro = Texto(r, "bairroPrestador");
  p.Endereco.xMunicipio = Texto(r, "nomeMunicipioPrestador");
  p.Endereco.CEP = Texto(r, "codigoPostalPrestador");
  p.Endereco.UF = Texto(r, "ufPrestador");
  p.Contato.Email = Texto(r, "emailPrestador");
  p.Contato.Telefone = Texto(r, "telefonePrestador");
  n.Producao = Texto(r, "homologacao") == "true" ? snNao : snSim;
  auto& v = n.Servico.Valores;
  v.ValorIssRetido = v.ValorIss;
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos;
  LerCampoLink();
  return true;
}

void TNFSeR_SoftPlan::LerItensServico(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* g = Filho(raiz, "itensServico");
  if (!g) return;
  auto& l = NFSe.Servico.ItemServico;
  l.Clear();
  for (const TFiscXmlNode* s : g->Childrens()) {
    if (s->NodeType() != dfe::ntElement || s->LocalName() != "itemServico") continue;
    auto& i = l.New();
    i.Aliquota = DecimalLido(s, "aliquota");
    i.BaseCalculo = DecimalLido(s, "baseCalculo");
    i.Quantidade = DecimalLido(s, "quantidade");
    i.ValorTotal = DecimalLido(s, "valorTotal");
    i.ValorUnitario = DecimalLido(s, "valorUnitario");
    i.CodigoCnae = Texto(s, "codigoCNAE");
    i.CodServ = Texto(s, "cst");
    i.idCnae = Texto(s, "idCNAE");
    i.Descricao = ComCRLF("(" + i.CodigoCnae + " - " + Texto(s, "descricaoCNAE") + ")" + FpQuebradeLinha +
                              Texto(s, "descricaoServico"),
                          FpQuebradeLinha);
  }
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceSoftPlan::Chamar(const std::string& m) {
  MsgOrig = m;
  return Executar({}, m, {}, {});
}

void TFiscNFSeXWebserviceSoftPlan::SetHeaders(std::vector<std::string>& headers) {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (FMetodo == tmGerarToken) {
    headers.push_back("Authorization: Basic " + TFiscNFSeProviderSoftPlan::ChaveBasica(e.WSChaveAcesso, e.WSFraseSecr));
    return;
  }
  headers.push_back("Authorization: Bearer " + FOwner.WebService().GerarToken.Token);
  headers.push_back("Connection: keep-alive");
  headers.push_back("Accept: */*");
}

std::vector<std::string> TFiscNFSeXWebserviceSoftPlan::FormasCredenciais() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  std::vector<std::string> f;
  if (const std::string& t = FOwner.WebService().GerarToken.Token; !t.empty()) f.push_back(t);
  // The token of the answer being copied, before the answer step keeps it.
  if (FMetodo == tmGerarToken && !FRetorno.empty() && FRetorno[0] == '{') {
    const auto j = nlohmann::json::parse(FRetorno, nullptr, false);
    if (j.is_object() && j.contains("access_token") && j["access_token"].is_string())
      if (const std::string t = j["access_token"].get<std::string>(); !t.empty()) f.push_back(t);
  }
  if (!e.WSChaveAcesso.empty() || !e.WSFraseSecr.empty())
    f.push_back(TFiscNFSeProviderSoftPlan::ChaveBasica(e.WSChaveAcesso, e.WSFraseSecr));
  for (const std::string* s : {&e.WSSenha, &e.WSChaveAcesso, &e.WSFraseSecr})
    if (!s->empty()) f.push_back(provedores::CodificarUrl(*s));
  return f;
}

// ---- provider ------------------------------------------------------------------

std::string TFiscNFSeProviderSoftPlan::ChaveBasica(const std::string& id, const std::string& segredo) {
  return crypto::Base64Encode(texto::Utf8ParaWin1252(id + ":" + segredo));
}

void TFiscNFSeProviderSoftPlan::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Identificador.clear();
  g.DetalharServico = true;
  auto& a = g.Autenticacao;
  a.RequerLogin = a.RequerFraseSecreta = a.RequerChaveAutorizacao = a.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarNfse = s.ConsultarDFe = s.CancelarNfse = s.SubstituirNfse = s.GerarToken = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  if (FConfigAssinar.Assinaturas == taConfigProvedor) FConfigAssinar.RpsGerarNFSe = FConfigAssinar.CancelarNFSe = true;
  auto& m = FConfigMsgDados;
  m.XmlRps.InfElemento = m.XmlRps.DocElemento = "xmlProcessamentoNfpse";
  m.CancelarNFSe.InfElemento = m.CancelarNFSe.DocElemento = "xmlCancelamentoNfpse";
  m.SubstituirNFSe.InfElemento = m.SubstituirNFSe.DocElemento = "xmlProcessamentoNfpseSubstituta";
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSoftPlan::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SoftPlan>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSoftPlan::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SoftPlan>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSoftPlan::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceSoftPlan>(FAOwner, m, url + FpPath, FpMethod, FpMimeType);
}

void TFiscNFSeProviderSoftPlan::Rota(const char* caminho, const char* metodo, const char* mime) {
  FpPath = caminho;
  FpMethod = metodo;
  if (mime) FpMimeType = mime;
}

void TFiscNFSeProviderSoftPlan::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  // The token's and the query's answers are JSON: so are their copies.
  const bool json = s == TServicoNFSe::GerarToken || s == TServicoNFSe::ConsultaNFSe;
  FConfigGeral.FormatoArqRetorno = FConfigGeral.FormatoArqRetornoSoap = json ? tfaJson : tfaXml;
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(w.GerarToken);
  if (s == TServicoNFSe::ConsultarDFe) return PrepararConsultarDFe(w.ConsultarDFe);
  TOwnLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProviderSoftPlan::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(w.GerarToken);
  if (s == TServicoNFSe::ConsultarDFe) return TratarRetornoConsultarDFe(w.ConsultarDFe);
  TOwnLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProviderSoftPlan::SubstituiNFSe() {
  struct TRestaura {
    TFiscNFSeProviderSoftPlan& p;
    bool assinar;
    ~TRestaura() {
      p.FConfigAssinar.CancelarNFSe = assinar;
      p.FEmSubstituicao = false;
    }
  } guarda{*this, FConfigAssinar.CancelarNFSe};
  FEmSubstituicao = true;
  TOwnLayoutProvider::SubstituiNFSe();
}

void TFiscNFSeProviderSoftPlan::GerarToken() {
  TOwnLayoutProvider::GerarToken();
  // A transport's text may quote the call's address.
  auto& r = FAOwner.WebService().GerarToken;
  // The call's address as the response keeps it: without the grant's values.
  r.ReqUrl = r.ReqUrl.substr(0, r.ReqUrl.find('?'));
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  for (int i = 0; i < r.Erros().Count(); ++i) {
    auto& x = r.Erros()[i];
    for (const std::string* s : {&e.WSSenha, &e.WSChaveAcesso, &e.WSFraseSecr})
      if (!s->empty())
        for (const std::string& forma : {provedores::CodificarUrl(*s), *s}) {
          x.Descricao = texto::Substituir(x.Descricao, forma, "********");
          x.Correcao = texto::Substituir(x.Correcao, forma, "********");
        }
  }
}

bool TFiscNFSeProviderSoftPlan::MontarRps(TNFSeWebserviceResponse& r, const char* elemento, int maximo) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  else if (n > maximo)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(maximo) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros().Count() > 0) return false;
  const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
  const auto& emitente = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  std::string lista;
  try {
    for (int i = 0; i < n; ++i) {
      TNotaFiscal& nota = notas.Items(i);
      nota.GerarXML();
      std::string x = texto::TrocarQuebraDeLinha(SemDeclaracao(nota.XmlRps), "");
      x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
      x = FAOwner.DFe().SSL().Assinar(x, elemento, elemento, {}, {}, {}, id);
      nota.XmlRps = x;
      if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) {
        nota.GravarXML({}, {}, txmlRPS);
        // The stored RPS keeps the AEDF number out, as every copy does.
        if (!nota.NomeArqRps.empty()) FAOwner.DFe().Gravar(nota.NomeArqRps, emitente.SemCredenciais(x), {}, true);
      }
      lista += x;
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    return false;
  }
  r.ArquivoEnvio = lista;
  return true;
}

void TFiscNFSeProviderSoftPlan::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (MontarRps(r, "xmlProcessamentoNfpse", r.MaxRps)) Rota("/processamento/notas/processa", "POST", "application/xml");
}

void TFiscNFSeProviderSoftPlan::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  if (MontarRps(r, "xmlProcessamentoNfpseSubstituta", 1))
    Rota("/processamento/notas/processa-substituta", "POST", "application/xml");
}

void TFiscNFSeProviderSoftPlan::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  if (FEmSubstituicao) {
    // The substitution carries no cancellation request of its own.
    FConfigAssinar.CancelarNFSe = false;
    return;
  }
  const auto& i = r.InfCancelamento();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  if (e.WSChaveAutoriz.empty()) return (void)r.AdicionarErro("X125", "Emitente.WSChaveAutoriz não informada.");
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodVerificacao.empty()) return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  // The values as text of the document (escaped, so that it stays one).
  auto t = [](const std::string& s) { return texto::EscaparXml(s); };
  r.ArquivoEnvio = "<xmlCancelamentoNfpse><motivoCancelamento>" + t(i.MotCancelamento) + "</motivoCancelamento><nuAedf>" +
                   t(e.WSChaveAutoriz) + "</nuAedf><nuNotaFiscal>" + t(i.NumeroNFSe) + "</nuNotaFiscal><codigoVerificacao>" +
                   t(i.CodVerificacao) + "</codigoVerificacao></xmlCancelamentoNfpse>";
  Rota("/cancelamento/notas/cancela", "POST", "application/xml");
}

void TFiscNFSeProviderSoftPlan::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  using provedores::CodificarUrl;
  // The grant's values percent-encoded (a "&" or "=" of a password would cut the query).
  FpPath = "/autenticacao/oauth/token?grant_type=password&username=" + CodificarUrl(e.WSUser) +
           "&password=" + CodificarUrl(e.WSSenha) + "&client_id=" + CodificarUrl(e.WSChaveAcesso) +
           "&client_secret=" + CodificarUrl(e.WSFraseSecr);
  FpMimeType = "application/x-www-form-urlencoded";
  FpMethod = "POST";
  r.Clear();
}

void TFiscNFSeProviderSoftPlan::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorNumero) return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  FpPath = "/consultas/notas/numero/" + provedores::CodificarUrl(i.NumeroIniNFSe);
  FpMethod = "GET";
}

void TFiscNFSeProviderSoftPlan::PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) {
  if (r.NSU < 0) return (void)r.AdicionarErro("X128", "NSU não informado.");
  FpPath = "/consultas/notas/xml/" + std::to_string(r.NSU) + "/" +
           texto::SomenteNumeros(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun);
  FpMethod = "GET";
  FpMimeType = "application/xml";
}

namespace {
bool EhXml(const std::string& s) { return s.find('<') != std::string::npos && s.find('>') != std::string::npos; }
std::string TextoJson(const nlohmann::json& j, const char* nome) {
  if (!j.is_object() || !j.contains(nome)) return {};
  const auto& v = j[nome];
  return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
}
}  // namespace

void TFiscNFSeProviderSoftPlan::TratarRetornoNota(TNFSeWebserviceResponse& r, const char* numero) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  if (!EhXml(r.ArquivoRetorno)) {
    try {
      const auto j = nlohmann::json::parse(r.ArquivoRetorno);
      r.AdicionarErro(TextoJson(j, "error"), TextoJson(j, "error_description"));
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
    return;
  }
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    if (const TFiscXmlNode* m = Filho(raiz, "message")) r.AdicionarErro({}, m->Content());
    if (r.Erros().Count() > 0) return;
    r.CodigoVerificacao = Texto(raiz, "codigoVerificacao");
    r.Data = Data(raiz, "dataEmissao");
    r.DataCanc = Data(raiz, "dataCancelamento");
    r.DescSituacao = Texto(raiz, "motivoCancelamento");
    r.NumeroNota = Texto(raiz, numero);
    TNotaFiscal& n = CarregarXmlNfse(r.NumeroNota.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(r.NumeroNota),
                                     raiz->OuterXml());
    SalvarXmlNfse(n);
  });
}

void TFiscNFSeProviderSoftPlan::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  if (r.ArquivoRetorno.empty() || r.ArquivoRetorno[0] != '{')
    return (void)r.AdicionarErro("X212", "Não foi retornado nenhum JSON.", r.ArquivoRetorno);
  try {
    const auto j = nlohmann::json::parse(r.ArquivoRetorno);
    if (const std::string t = TextoJson(j, "access_token"); !t.empty()) r.Token = t;
    if (const std::string e = TextoJson(j, "error"); !e.empty()) r.AdicionarErro("X999", e, TextoJson(j, "error_description"));
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TFiscNFSeProviderSoftPlan::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return;
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  if (r.ArquivoRetorno[0] != '{') return (void)r.AdicionarErro("X212", "Não foi retornado nenhum JSON.");
  long long id = 0;
  try {
    const auto j = nlohmann::json::parse(r.ArquivoRetorno);
    const bool lista = j.contains("notas") && j["notas"].is_array() && !j["notas"].empty();
    const nlohmann::json& nota = lista ? j["notas"][0] : j;
    if (nota.contains("id") && nota["id"].is_number_integer()) id = nota["id"].get<long long>();
    r.CodigoVerificacao = TextoJson(nota, "cdVerificacao");
    auto data = [&](const char* nome) {
      try {
        return LerTextoDataHora(TextoJson(nota, nome));
      } catch (const std::exception&) {
        return TDateTime{};
      }
    };
    r.Data = data("dataEmissao");
    r.DataCanc = data("dataCancelamento");
    r.DescSituacao = TextoJson(nota, "motivoCancelamento");
    r.NumeroNota = TextoJson(nota, "numero");
  } catch (const std::exception& e) {
    return (void)r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  // The note's XML: a second call, by its identifier.
  if (id <= 0 || id > INT32_MAX) return;
  auto& d = FAOwner.WebService().ConsultarDFe;
  d.Clear();
  d.NSU = static_cast<int>(id);
  ConsultarDFe();
  if (d.Sucesso && d.Erros().Count() == 0) r.ArquivoRetorno = d.ArquivoRetorno;
}

void TFiscNFSeProviderSoftPlan::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  if (!EhXml(r.ArquivoRetorno)) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    TNotaFiscal& n = CarregarXmlNfse(r.NumeroNota.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(r.NumeroNota),
                                     raiz->OuterXml());
    SalvarXmlNfse(n);
  });
}

}  // namespace quinvo::nfse
