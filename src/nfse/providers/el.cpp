#include "nfse/providers/el.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

// The vendor's two namespaces: its service's and its schema's.
constexpr const char* kNsServico = "http://www.el.com.br/el-issonline/";
constexpr const char* kNsSchema = "http://www.el.com.br/nfse/xsd/el-nfse.xsd";

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define VAL(campo) QV(c.n.Servico.Valores.campo)

// The last (or first) 15 characters of the digits and series, zeros before.
std::string Id15(const std::string& numero, const std::string& serie, bool ultimos) {
  std::string s = texto::TrimFisc(texto::SomenteNumeros(numero) + serie);
  if (s.size() < 15) s.insert(0, 15 - s.size(), '0');
  return ultimos ? s.substr(s.size() - 15) : s.substr(0, 15);
}
std::string Indicacao(const std::string& doc) {
  return texto::LetrasENumerosMaiusculas(doc).size() > 11 ? "2" : "1";
}

const TCampo kCabecalho[] = {
    Linha(tcStr, "Id", 1, 15, 1, QV(Id15(c.n.IdentificacaoRps.Numero, c.n.IdentificacaoRps.Serie, true))),
    Linha(tcStr, "LocalPrestacao", 1, 1, 1,
          QV(std::string(c.n.Prestador.Endereco.CodigoMunicipio == c.n.Servico.CodigoMunicipio ? "2" : "1"))),
    Linha(tcStr, "IssRetido", 1, 1, 1, QV(c.p.SituacaoTributariaToStr(c.n.Servico.Valores.IssRetido))),
    Linha(tcDatHor, "DataEmissao", 19, 19, 1, QV(c.n.DataEmissao)),
};
const TCampo kIdentificacaoRps[] = {
    Linha(tcStr, "Numero", 1, 15, 1, QV(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero))),
    Linha(tcStr, "Serie", 1, 5, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "Tipo", 1, 1, 1, QV(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo))),
};
const TCampo kPrestadorNomes[] = {
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Prestador.RazaoSocial)),
    Linha(tcStr, "NomeFantasia", 1, 115, 0, QV(c.n.Prestador.NomeFantasia)),
    Linha(tcStr, "IncentivadorCultural", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.IncentivadorCultural))),
    Linha(tcStr, "OptanteSimplesNacional", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.OptanteSimplesNacional))),
    Linha(tcStr, "NaturezaOperacao", 1, 1, 1, QV(NaturezaOperacaoToStr(c.n.NaturezaOperacao))),
    Linha(tcInt, "RegimeEspecialTributacao", 1, 1, 1,
          QV(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao).empty()
                 ? std::string("0")
                 : c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao))),
};
const TCampo kTomadorNomes[] = {
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Tomador.RazaoSocial)),
    Linha(tcStr, "NomeFantasia", 1, 115, 0, QV(c.n.Tomador.NomeFantasia)),
};
const TCampo kIntermediario[] = {
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Intermediario.RazaoSocial)),
    Linha(tcStr, "CpfCnpj", 14, 14, 1, QV(texto::LetrasENumerosMaiusculas(c.n.Intermediario.Identificacao.CpfCnpj))),
    Linha(tcStr, "IndicacaoCpfCnpj", 1, 1, 1, QV(Indicacao(c.n.Intermediario.Identificacao.CpfCnpj))),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QV(c.n.Intermediario.Identificacao.InscricaoMunicipal)),
};
const TCampo kValores[] = {
    Linha(tcDe4, "ValorServicos", 1, 15, 1, VAL(ValorServicos)),
    Linha(tcDe4, "ValorDeducoes", 1, 15, 0, VAL(ValorDeducoes)),
    Linha(tcDe4, "ValorPis", 1, 15, 0, VAL(ValorPis)),
    Linha(tcDe4, "ValorCofins", 1, 15, 0, VAL(ValorCofins)),
    Linha(tcDe4, "ValorInss", 1, 15, 0, VAL(ValorInss)),
    Linha(tcDe4, "ValorIr", 1, 15, 0, VAL(ValorIr)),
    Linha(tcDe4, "ValorCsll", 1, 15, 0, VAL(ValorCsll)),
    Linha(tcDe4, "ValorIss", 1, 15, 0, VAL(ValorIss)),
    Linha(tcDe4, "ValorOutrasRetencoes", 1, 15, 0, VAL(OutrasRetencoes)),
    Linha(tcDe4, "ValorLiquidoNfse", 1, 15, 0, VAL(ValorLiquidoNfse)),
    Linha(tcDe4, "ValorIssRetido", 1, 15, 0, VAL(ValorIssRetido)),
    Linha(tcDe4, "OutrosDescontos", 1, 15, 0, VAL(OutrosDescontos)),
};
const TCampo kSubstituido[] = {
    Linha(tcStr, "Id", 1, 15, 1, QV(Id15(c.n.RpsSubstituido.Numero, c.n.RpsSubstituido.Serie, false))),
};
const TCampo kFim[] = {
    Linha(tcStr, "Observacao", 1, 255, 0, QV(c.n.OutrasInformacoes)),
    Linha(tcStr, "Status", 1, 1, 1, QV(c.p.StatusRPSToStr(c.n.StatusRps))),
    Linha(tcStr, "CodigoMunicipioPrestacao", 7, 7, 0, QV(texto::SomenteNumeros(c.n.Servico.CodigoMunicipio))),
};
#undef VAL

}  // namespace

// ---- writer ---------------------------------------------------------------------

void TNFSeW_EL::Configuracao() {
  const auto& p = FpAOwner.ConfigGeral().Params;
  FormatoAliq = p.TemParametro("Aliquota2Casas") ? tcDe2 : tcDe4;
  FormItemLServico = p.TemParametro("NaoFormatarItemServico") ? filsComFormatacaoSemZeroEsquerda : filsNaoSeAplica;
  DivAliq100 = !p.TemParametro("NaoDividir100");
}

TFiscXmlNodePtr TNFSeW_EL::GerarIdentificacao(const char* tag, const TIdentificacao& id) {
  auto e = CreateElement(tag);
  Campo(e.get(), tcStr, "CpfCnpj", 11, 14, 1, texto::LetrasENumerosMaiusculas(id.CpfCnpj));
  Campo(e.get(), tcStr, "IndicacaoCpfCnpj", 1, 1, 1, Indicacao(id.CpfCnpj));
  Campo(e.get(), tcStr, "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal);
  return e;
}

TFiscXmlNodePtr TNFSeW_EL::GerarEndereco(const TEndereco& d) {
  auto e = CreateElement("Endereco");
  Campo(e.get(), tcStr, "LogradouroTipo", 1, 125, 0, d.TipoLogradouro);
  Campo(e.get(), tcStr, "Logradouro", 1, 125, 0, d.Endereco);
  Campo(e.get(), tcStr, "LogradouroNumero", 1, 10, 0, d.Numero);
  Campo(e.get(), tcStr, "LogradouroComplemento", 1, 60, 0, d.Complemento);
  Campo(e.get(), tcStr, "Bairro", 1, 60, 0, d.Bairro);
  Campo(e.get(), tcStr, "CodigoMunicipio", 7, 7, 0, texto::SomenteNumeros(d.CodigoMunicipio));
  Campo(e.get(), tcStr, "Municipio", 1, 100, 0, d.xMunicipio);
  Campo(e.get(), tcStr, "Uf", 2, 2, 1, d.UF);
  Campo(e.get(), tcStr, "Cep", 8, 8, 0, texto::SomenteNumeros(d.CEP));
  return e;
}

TFiscXmlNodePtr TNFSeW_EL::GerarContato(const TContato& d) {
  auto e = CreateElement("Contato");
  Campo(e.get(), tcStr, "Telefone", 1, 11, 0, texto::SomenteNumeros(d.Telefone));
  Campo(e.get(), tcStr, "Email", 1, 80, 1, d.Email);
  return e;
}

TFiscXmlNodePtr TNFSeW_EL::GerarServicos() {
  auto lista = CreateElement("Servicos");
  const auto& itens = NFSe.Servico.ItemServico;
  for (int k = 0; k < itens.Count(); ++k) {
    const TItemServicoCollectionItem& i = itens[k];
    auto s = CreateElement("Servico");
    auto campo = [&](TFiscTipoCampo tipo, const char* tag, int min, int max, int oc, const TFiscVariant& v) {
      if (auto x = AddNode(tipo, "#", tag, min, max, oc, v)) s->AppendChild(std::move(x));
    };
    campo(tcStr, "CodigoCnae", 1, 7, 0, i.CodigoCnae);
    campo(tcStr, "CodigoServico116", 1, 5, 1, TNFSeW_ABRASFv1::FormatarItemServico(i.CodLCServ, FormItemLServico));
    campo(tcStr, "CodigoServicoMunicipal", 1, 20, 1, i.CodServ);
    campo(tcDe2, "Quantidade", 1, 5, 1, i.Quantidade);
    campo(tcStr, "Unidade", 1, 20, 1, i.Unidade);
    campo(tcStr, "Descricao", 1, 255, 1, i.Descricao);
    campo(FormatoAliq, "Aliquota", 1, 5, 1, TNFSeW_ABRASFv1::NormatizarAliquota(i.Aliquota, DivAliq100));
    campo(tcDe4, "ValorServico", 1, 15, 1, i.ValorUnitario);
    campo(tcDe4, "ValorIssqn", 1, 15, 1, i.ValorISS);
    campo(tcDe2, "ValorDesconto", 1, 15, 0, i.ValorDeducoes);
    lista->AppendChild(std::move(s));
  }
  if (itens.Count() > 50) AlertarOcorrencias(itens.Count(), 50, "#", "Servico");
  return lista;
}

bool TNFSeW_EL::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
  NFSe.InfID.ID = Id15(NFSe.IdentificacaoRps.Numero, NFSe.IdentificacaoRps.Serie, true);
  auto raiz = CreateElement("Rps");
  EscreverLinhas(*this, raiz.get(), kCabecalho, c);
  auto id = CreateElement("IdentificacaoRps");
  EscreverLinhas(*this, id.get(), kIdentificacaoRps, c);
  raiz->AppendChild(std::move(id));
  auto prest = CreateElement("DadosPrestador");
  prest->AppendChild(GerarIdentificacao("IdentificacaoPrestador", NFSe.Prestador.IdentificacaoPrestador));
  EscreverLinhas(*this, prest.get(), kPrestadorNomes, c);
  prest->AppendChild(GerarEndereco(NFSe.Prestador.Endereco));
  prest->AppendChild(GerarContato(NFSe.Prestador.Contato));
  raiz->AppendChild(std::move(prest));
  auto tom = CreateElement("DadosTomador");
  tom->AppendChild(GerarIdentificacao("IdentificacaoTomador", NFSe.Tomador.IdentificacaoTomador));
  EscreverLinhas(*this, tom.get(), kTomadorNomes, c);
  tom->AppendChild(GerarEndereco(NFSe.Tomador.Endereco));
  tom->AppendChild(GerarContato(NFSe.Tomador.Contato));
  raiz->AppendChild(std::move(tom));
  if (!NFSe.Intermediario.RazaoSocial.empty() || !NFSe.Intermediario.Identificacao.CpfCnpj.empty()) {
    auto inter = CreateElement("IntermediarioServico");
    EscreverLinhas(*this, inter.get(), kIntermediario, c);
    raiz->AppendChild(std::move(inter));
  }
  raiz->AppendChild(GerarServicos());
  auto valores = CreateElement("Valores");
  EscreverLinhas(*this, valores.get(), kValores, c);
  raiz->AppendChild(std::move(valores));
  if (!NFSe.RpsSubstituido.Numero.empty()) {
    auto s = CreateElement("RpsSubstituido");
    EscreverLinhas(*this, s.get(), kSubstituido, c);
    raiz->AppendChild(std::move(s));
  }
  EscreverLinhas(*this, raiz.get(), kFim, c);
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ---------------------------------------------------------------------

bool TNFSeR_EL::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  // Told by the root: the stored note ("notasFiscais") or a note ("Nfse").
  const std::string nome = raiz->LocalName();
  tpXML = nome == "Nfse" || nome == "notasFiscais" || nome == "nfeRpsNotaFiscal" ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_EL::LerXmlRps(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  bool ok = false;
  n.CodigoVerificacao = Texto(r, "Id");
  n.DataEmissao = DataHora(r, "DataEmissao");
  n.OutrasInformacoes = ComCRLF(Texto(r, "Observacao"), FpQuebradeLinha);
  n.SituacaoNfse = StrToStatusNFSe(ok, Texto(r, "Status"));
  n.Servico.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(r, "IssRetido"));
  if (const TFiscXmlNode* id = Filho(r, "IdentificacaoRps")) {
    n.IdentificacaoRps.Numero = Texto(id, "Numero");
    n.IdentificacaoRps.Serie = Texto(id, "Serie");
    n.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
  }
  LerGrupos(r);
}

void TNFSeR_EL::LerXmlNfse(const TFiscXmlNode* raiz) {
  TNFSe& n = NFSe;
  bool ok = false;
  n.SituacaoNfse = snNormal;
  const TFiscXmlNode* resumo = Filho(raiz, "notasFiscais");
  if (!resumo) resumo = Filho(raiz, "nfeRpsNotaFiscal");
  if (!resumo && raiz->LocalName() == "nfeRpsNotaFiscal") resumo = raiz;
  if (resumo) {
    n.Numero = Texto(resumo, "numero");
    n.IdentificacaoRps.Numero = Texto(resumo, "rpsNumero");
  }
  const TFiscXmlNode* r = Filho(raiz, "Nfse");
  if (!r) r = raiz;
  n.CodigoVerificacao = Texto(r, "Id");
  n.Link = texto::Substituir(n.CodigoVerificacao, "&amp;", "&");
  if (Filho(r, "DataEmissao")) n.DataEmissao = DataHora(r, "DataEmissao");
  n.SituacaoNfse = StrToStatusNFSe(ok, Texto(r, "Status"));
  n.Servico.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(r, "IssRetido"));
  if (const TFiscXmlNode* id = Filho(r, "IdentificacaoNfse")) {
    n.Numero = Texto(id, "Numero");
    n.InfID.ID = n.Numero;
    n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
    n.IdentificacaoRps.Serie = Texto(id, "Serie");
    n.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
  }
  LerGrupos(r);
  n.OutrasInformacoes = ComCRLF(Texto(Filho(r, "Observacao"), "Observacao"), FpQuebradeLinha);
}

void TNFSeR_EL::LerEndereco(const TFiscXmlNode* n, TEndereco& e) {
  if (!n) return;
  e.Endereco = Texto(n, "Logradouro");
  e.Numero = Texto(n, "LogradouroNumero");
  e.Complemento = Texto(n, "LogradouroComplemento");
  e.Bairro = Texto(n, "Bairro");
  e.CodigoMunicipio = Texto(n, "CodigoMunicipio");
  e.UF = Texto(n, "Uf");
  e.CEP = Texto(n, "Cep");
  e.xMunicipio = Texto(n, "Municipio");
}

void TNFSeR_EL::LerGrupos(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  bool ok = false;
  auto identificacao = [](const TFiscXmlNode* g, TIdentificacao& id) {
    if (!g) return;
    id.CpfCnpj = Texto(g, "CpfCnpj");
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    id.InscricaoEstadual = Texto(g, "InscricaoEstadual");
  };
  auto contato = [](const TFiscXmlNode* g, TContato& c) {
    c.Telefone = Texto(g, "Telefone");
    c.Email = Texto(g, "Email");
  };
  if (const TFiscXmlNode* p = Filho(r, "DadosPrestador")) {
    // An unknown nature is the shared table's error; an absent one keeps the default.
    if (const std::string nat = Texto(p, "NaturezaOperacao"); !nat.empty())
      n.NaturezaOperacao = StrToNaturezaOperacao(nat);
    n.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(p, "RegimeEspecialTributacao"));
    n.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(p, "OptanteSimplesNacional"));
    n.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(p, "IncentivadorCultural"));
    n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
    identificacao(Filho(p, "IdentificacaoPrestador"), n.Prestador.IdentificacaoPrestador);
    LerEndereco(Filho(p, "Endereco"), n.Prestador.Endereco);
    contato(Filho(p, "Contato"), n.Prestador.Contato);
  }
  if (const TFiscXmlNode* t = Filho(r, "DadosTomador")) {
    n.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    n.Tomador.NomeFantasia = Texto(t, "NomeFantasia");
    identificacao(Filho(t, "IdentificacaoTomador"), n.Tomador.IdentificacaoTomador);
    LerEndereco(Filho(t, "Endereco"), n.Tomador.Endereco);
    contato(Filho(t, "Contato"), n.Tomador.Contato);
  }
  LerServicos(r);
  LerValores(Filho(r, "Valores"));
}

void TNFSeR_EL::LerServicos(const TFiscXmlNode* nota) {
  std::vector<const TFiscXmlNode*> itens;
  const TFiscXmlNode* lista = Filho(nota, "Servicos");
  if (lista)
    for (const TFiscXmlNode* s : lista->Childrens())
      if (s->NodeType() == dfe::ntElement && s->LocalName() == "Servico") itens.push_back(s);
  if (itens.empty())
    for (const TFiscXmlNode* s : nota->Childrens())
      if (s->NodeType() == dfe::ntElement && s->LocalName() == "Servicos") itens.push_back(s);
  auto& serv = NFSe.Servico;
  for (const TFiscXmlNode* s : itens) {
    serv.ItemListaServico = NormatizarItemListaServico(texto::SomenteNumeros(Texto(s, "CodigoServico116")));
    serv.xItemListaServico = ObterDescricaoServico(serv.ItemListaServico);
    serv.CodigoCnae = Texto(s, "CodigoCnae");
    auto& i = serv.ItemServico.New();
    i.CodLCServ = Texto(s, "CodigoServico116");
    i.CodServ = Texto(s, "CodigoServicoMunicipal");
    i.CodigoCnae = serv.CodigoCnae;
    i.Quantidade = DecimalLido(s, "Quantidade");
    i.Unidade = Texto(s, "Unidade");
    i.ValorUnitario = DecimalLido(s, "ValorServico");
    i.Descricao = ComCRLF(Texto(s, "Descricao"), FpQuebradeLinha);
    i.Aliquota = DecimalLido(s, "Aliquota");
    i.ValorISS = DecimalLido(s, "ValorIssqn");
    i.ValorTotal = std::round(i.Quantidade * i.ValorUnitario * 100) / 100;
  }
}

void TNFSeR_EL::LerValores(const TFiscXmlNode* n) {
  auto& v = NFSe.Servico.Valores;
  if (n) {
    v.ValorServicos = DecimalLido(n, "ValorServicos");
    v.ValorIss = DecimalLido(n, "ValorIss");
    v.ValorLiquidoNfse = DecimalLido(n, "ValorLiquidoNfse");
    v.ValorDeducoes = DecimalLido(n, "ValorDeducoes");
    v.ValorPis = DecimalLido(n, "ValorPis");
    v.ValorCofins = DecimalLido(n, "ValorCofins");
    v.ValorInss = DecimalLido(n, "ValorInss");
    v.ValorIr = DecimalLido(n, "ValorIr");
    v.ValorCsll = DecimalLido(n, "ValorCsll");
    // Both names: the vendor's answers and this layout's own documents.
    v.OutrasRetencoes = DecimalLido(n, Filho(n, "OutrasRetencoes") ? "OutrasRetencoes" : "ValorOutrasRetencoes");
    v.ValorIssRetido = DecimalLido(n, "ValorIssRetido");
    v.OutrosDescontos = DecimalLido(n, "OutrosDescontos");
  }
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceEL::TratarXmlRetornado(const std::string& aXML) {
  std::string s = provedores::DecodificarEntidades(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  return texto::TrimFisc(s);
}

// ---- provider ------------------------------------------------------------------

namespace {

constexpr TnfseRegimeEspecialTributacao kRegimes[] = {
    retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
    retMicroempresarioIndividual, retMicroempresarioEmpresaPP};
const char* const kSituacoesLote[][2] = {{"1", "Lote Não Processado"},
                                        {"2", "Lote Processado com Erro"},
                                        {"3", "Lote Processado com Aviso"},
                                        {"4", "Lote Processado com Sucesso"}};

std::string Minusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The first element nome of x (any prefix, any letter case): [inicio, fim)
// of the whole element and [a, b) of its content; false when absent.
bool Elemento(const std::string& x, const std::string& nome, size_t& inicio, size_t& a, size_t& b, size_t& fim) {
  const std::string m = Minusculas(x), n = Minusculas(nome);
  for (size_t p = 0; (p = m.find('<', p)) != std::string::npos; ++p) {
    size_t q = p + 1;
    if (q < m.size() && (m[q] == '/' || m[q] == '?' || m[q] == '!')) continue;
    const size_t fimNome = m.find_first_of(" \t\r\n/>", q);
    if (fimNome == std::string::npos) return false;
    const size_t dp = m.find(':', q);
    if (dp != std::string::npos && dp < fimNome) q = dp + 1;
    if (m.compare(q, fimNome - q, n) != 0) continue;
    const size_t gt = m.find('>', fimNome);
    if (gt == std::string::npos) return false;
    inicio = p;
    a = gt + 1;
    if (m[gt - 1] == '/') {
      b = a;
      fim = a;
      return true;
    }
    // The closing tag of the same name (any prefix).
    for (size_t c = a; (c = m.find("</", c)) != std::string::npos; c += 2) {
      size_t r = c + 2;
      const size_t e = m.find('>', r);
      if (e == std::string::npos) return false;
      const size_t dp2 = m.find(':', r);
      if (dp2 != std::string::npos && dp2 < e) r = dp2 + 1;
      if (m.compare(r, e - r, n) == 0) {
        b = c;
        fim = e + 1;
        return true;
      }
    }
    return false;
  }
  return false;
}
std::string Inteiro(const std::string& x, const std::string& nome) {
  size_t i, a, b, f;
  return Elemento(x, nome, i, a, b, f) ? x.substr(i, f - i) : std::string();
}
std::string Conteudo(const std::string& x, const std::string& nome) {
  size_t i, a, b, f;
  return Elemento(x, nome, i, a, b, f) ? x.substr(a, b - a) : std::string();
}

}  // namespace

TSituacaoLoteRps TFiscNFSeProviderEL::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  ok = true;
  if (s == "1") return sLoteNaoProcessado;
  if (s == "2") return sLoteProcessadoErro;
  if (s == "4") return sLoteProcessadoSucesso;
  ok = false;
  return sLoteNaoProcessado;
}
std::string TFiscNFSeProviderEL::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  switch (v) {
    case sLoteNaoProcessado: return kSituacoesLote[0][1];
    case sLoteProcessadoErro: return kSituacoesLote[1][1];
    case sLoteProcessadoSucesso: return kSituacoesLote[3][1];
    default: return {};
  }
}
std::string TFiscNFSeProviderEL::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  for (size_t i = 0; i < std::size(kRegimes); ++i)
    if (kRegimes[i] == v) return std::to_string(i);
  return {};
}
TnfseRegimeEspecialTributacao TFiscNFSeProviderEL::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  for (size_t i = 0; i < std::size(kRegimes); ++i)
    if (s == std::to_string(i)) return ok = true, kRegimes[i];
  ok = false;
  return retNenhum;
}
std::string TFiscNFSeProviderEL::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  return v == stNormal ? "1" : v == stRetencao ? "2" : "";
}
TnfseSituacaoTributaria TFiscNFSeProviderEL::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  ok = s == "1" || s == "2";
  return s == "2" ? stRetencao : stNormal;
}
std::string TFiscNFSeProviderEL::SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  return v == stRetencao ? "Retido" : v == stNormal ? "Não Retido" : "";
}

void TFiscNFSeProviderEL::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.NumMaxRpsEnviar = 5;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse =
      s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  SetXmlNameSpace(kNsSchema);
  SetNomeXSD("el-nfse.xsd");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderEL::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_EL>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderEL::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_EL>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderEL::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceEL>(m, "text/xml");
}

std::string TFiscNFSeProviderEL::Emissor() const {
  return texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
}
std::string TFiscNFSeProviderEL::Abrir(const std::string& tag) const {
  return "<el:" + tag + " xmlns:el=\"" + kNsServico + "\">";
}

bool TFiscNFSeProviderEL::Sessao(bool abrir, const std::string& lote, bool depois) {
  auto& emite = FAOwner.WebService().Emite;
  // Once the batch went out, a failed closing is a warning of the send.
  auto erro = [&](const std::string& codigo, const std::string& texto_) {
    if (depois) {
      auto& a = emite.Alertas().New();
      a.Codigo = codigo;
      a.Descricao = texto_;
    } else {
      emite.AdicionarErro(codigo, texto_);
    }
  };
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  TNFSeWebserviceResponse s;
  s.NumeroLote = lote;
  FAOwner.SetStatus(abrir ? stNFSeAbrirSessao : stNFSeFecharSessao);
  if (abrir) {
    // A hash of an earlier session never carries this batch.
    FPHash.clear();
    const char* falta[][2] = {{"X111", "Número do Lote não informado."},
                              {"X130", "Emitente.CNPJ não informado."},
                              {"X120", "Emitente.WSSenha não informada."}};
    const bool vazio[] = {lote.empty(), e.CNPJ.empty(), e.WSSenha.empty()};
    for (int i = 0; i < 3; ++i)
      if (vazio[i]) {
        erro(falta[i][0], falta[i][1]);
        FAOwner.SetStatus(stNFSeIdle);
        return false;
      }
    s.ArquivoEnvio = Abrir("autenticarContribuinte") + "<identificacaoPrestador>" + texto::EscaparXml(Emissor()) +
                     "</identificacaoPrestador><senha>" + texto::EscaparXml(e.WSSenha) +
                     "</senha></el:autenticarContribuinte>";
  } else {
    s.ArquivoEnvio = Abrir("finalizarSessao") + "<hashIdentificador>" + texto::EscaparXml(FPHash) +
                     "</hashIdentificador></el:finalizarSessao>";
  }
  try {
    FAOwner.SetStatus(stNFSeEnvioWebService);
    auto base = CriarWebservice(abrir ? tmAbrirSessao : tmFecharSessao);
    auto& ws = static_cast<TFiscNFSeXWebserviceEL&>(*base);
    ws.Prefixo = lote;
    s.ArquivoRetorno = abrir ? ws.AbrirSessao(s.ArquivoEnvio) : ws.FecharSessao(s.ArquivoEnvio);
    s.EnvelopeEnvio = ws.Envio();
    s.EnvelopeRetorno = ws.Retorno();
  } catch (const std::exception& x) {
    erro("X999", std::string("Erro de Conexão: ") + x.what());
    FAOwner.SetStatus(stNFSeIdle);
    return false;
  }
  FAOwner.SetStatus(stNFSeAguardaProcesso);
  if (s.ArquivoRetorno.empty()) {
    erro("X201", "WebService retornou um XML vazio.");
  } else {
    try {
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(s.ArquivoRetorno);
      const TFiscXmlNode* raiz = d.Root();
      LerListaMensagens(raiz, s, "return", "mensagens");
      if (abrir) {
        FPHash = Texto(raiz, "return");
        if (FPHash.empty()) erro("X215", "Identificacao do Prestador ou Senha inválida.");
      }
      s.Sucesso = s.Erros().Count() == 0 && (!abrir || !FPHash.empty());
    } catch (const std::exception& x) {
      erro("X999", std::string("Erro de Conexão: ") + x.what());
    }
  }
  FAOwner.SetStatus(stNFSeIdle);
  return s.Sucesso;
}

void TFiscNFSeProviderEL::Emite() {
  auto& r = FAOwner.WebService().Emite;
  r.Sucesso = false;
  r.Erros().Clear();
  r.Alertas().Clear();
  r.Resumos().Clear();
  Sessao(true, r.NumeroLote, false);
  if (FPHash.empty()) return;
  TOwnLayoutProvider::Emite();
  // The session is closed whatever became of the batch.
  Sessao(false, r.NumeroLote, true);
}

std::string TFiscNFSeProviderEL::EnvolverRps(const std::string& rps) { return "<Rps>" + Conteudo(rps, "Rps") + "</Rps>"; }

void TFiscNFSeProviderEL::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  std::string id = r.NumeroLote;
  if (id.size() < 13) id.insert(0, 13 - id.size(), '0');
  const std::string emissor = Emissor();
  const std::string lote =
      std::string("<LoteRps xmlns=\"") + kNsSchema +
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xsi:schemaLocation=\"" + kNsSchema + " el-nfse.xsd \"><Id>" + texto::EscaparXml(id) + "</Id><NumeroLote>" +
      texto::EscaparXml(r.NumeroLote) + "</NumeroLote><QuantidadeRps>" +
      std::to_string(FAOwner.NotasFiscais().Count()) + "</QuantidadeRps><IdentificacaoPrestador><CpfCnpj>" +
      texto::EscaparXml(emissor) + "</CpfCnpj><IndicacaoCpfCnpj>" + (emissor.size() == 14 ? "2" : "1") +
      "</IndicacaoCpfCnpj><InscricaoMunicipal>" + texto::SomenteNumeros(e.InscMun) +
      "</InscricaoMunicipal></IdentificacaoPrestador><ListaRps>" + p.Xml + "</ListaRps></LoteRps>";
  // A "]]>" inside the batch would end its CDATA section: split there.
  r.ArquivoEnvio = Abrir("EnviarLoteRpsEnvio") + "<identificacaoPrestador>" + texto::EscaparXml(emissor) +
                   "</identificacaoPrestador><hashIdentificador>" + texto::EscaparXml(FPHash) +
                   "</hashIdentificador><arquivo><![CDATA[" + texto::Substituir(lote, "]]>", "]]]]><![CDATA[>") +
                   "]]></arquivo></el:EnviarLoteRpsEnvio>";
}

void TFiscNFSeProviderEL::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                            const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  for (const TFiscXmlNode* m : (l ? l : raiz)->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != mensagem) continue;
    std::string t = Texto(m, "mensagens");
    if (t.empty()) t = texto::TrimFisc(m->Content());
    if (t.find(" - ") == std::string::npos) {
      r.AdicionarErro({}, t);
      continue;
    }
    std::vector<std::string> partes;
    const std::string s = texto::Substituir(t, " - ", "|");
    for (size_t a = 0;;) {
      const size_t b = s.find('|', a);
      partes.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
      if (b == std::string::npos) break;
      a = b + 1;
    }
    r.AdicionarErro(partes[0], partes.size() > 1 ? partes[1] : std::string(), partes.size() == 3 ? partes[2] : "");
  }
}

void TFiscNFSeProviderEL::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "return");
    // Without the return element the batch was never accepted.
    if (!ret) return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento return.");
    LerListaMensagens(raiz, r, "return", "mensagens");
    r.Data = DataHora(ret, "dataRecebimento");
    if (const std::string l = Texto(ret, "numeroLote"); !l.empty()) r.NumeroLote = l;
    r.Protocolo = Texto(ret, "numeroProtocolo");
  });
}

void TFiscNFSeProviderEL::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio = Abrir("ConsultarSituacaoLoteRpsEnvio") + "<identificacaoPrestador>" + texto::EscaparXml(Emissor()) +
                   "</identificacaoPrestador><numeroProtocolo>" + texto::EscaparXml(r.Protocolo) +
                   "</numeroProtocolo></el:ConsultarSituacaoLoteRpsEnvio>";
}
void TFiscNFSeProviderEL::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "return", "mensagens");
    const TFiscXmlNode* ret = Filho(raiz, "return");
    r.NumeroLote = Texto(ret, "numeroLote");
    r.Situacao = Texto(ret, "situacaoLoteRps");
    for (const auto& s : kSituacoesLote)
      if (r.Situacao == s[0]) r.DescSituacao = s[1];
  });
}

bool TFiscNFSeProviderEL::AtualizarNota(const std::string& rps, const std::string& xmlNota, TNotaFiscal* nota) {
  auto& notas = FAOwner.NotasFiscais();
  for (int i = 0; !nota && i < notas.Count(); ++i)
    if (notas.Items(i).NFSe().IdentificacaoRps.Numero == rps) nota = &notas.Items(i);
  if (!nota) return false;
  const std::string base = nota->XmlRps.empty() ? nota->XmlNfseBruto() : nota->XmlRps;
  CarregarXmlNfse(nota, GerarXmlNota(base, xmlNota));
  SalvarXmlNfse(*nota);
  return true;
}

void TFiscNFSeProviderEL::LerNota(TNFSeWebserviceResponse& r, bool porRps, std::string* numeroRps, bool atualizar) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "return", "mensagens");
    const TFiscXmlNode* nota = Filho(raiz, "return");
    if (porRps && nota && Filho(nota, "nfeRpsNotaFiscal")) nota = Filho(nota, "nfeRpsNotaFiscal");
    if (!nota) return;
    r.Data = DataHora(nota, "dataProcessamento");
    r.idNota = Texto(nota, "idNota");
    r.NumeroNota = Texto(nota, "numero");
    r.Situacao = Texto(nota, "situacao");
    const std::string rps = Texto(nota, "rpsNumero");
    if (numeroRps) *numeroRps = rps;
    if (atualizar && r.Erros().Count() == 0) AtualizarNota(rps, nota->OuterXml());
  });
}

void TFiscNFSeProviderEL::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio = Abrir("ConsultarLoteRpsEnvio") + "<identificacaoPrestador>" + texto::EscaparXml(Emissor()) +
                   "</identificacaoPrestador><numeroProtocolo>" + texto::EscaparXml(r.Protocolo) +
                   "</numeroProtocolo></el:ConsultarLoteRpsEnvio>";
}
void TFiscNFSeProviderEL::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "return", "mensagens");
    const TFiscXmlNode* lote = Filho(raiz, "return");
    if (lote && Filho(lote, "notasFiscais")) lote = Filho(lote, "notasFiscais");
    if (!lote) return;
    auto ler = [&](const TFiscXmlNode* n, TNFSeResumoCollectionItem* res) {
      r.Data = DataHora(n, "dataProcessamento");
      r.idNota = Texto(n, "idNota");
      r.idRps = Texto(n, "idRps");
      r.NumeroNota = Texto(n, "numero");
      r.Situacao = Texto(n, "situacao");
      r.NumeroRps = Texto(n, "rpsNumero");
      if (!res) return;
      res->idNota = r.idNota;
      res->idRps = r.idRps;
      res->NumeroNota = r.NumeroNota;
      res->Data = r.Data;
      res->Situacao = r.Situacao;
      res->NumeroRps = r.NumeroRps;
    };
    ler(lote, nullptr);
    if (FAOwner.NotasFiscais().Count() == 0) return;
    // A failed query never overwrites a note.
    const bool gravar = r.Erros().Count() == 0;
    bool filhos = false;
    for (const TFiscXmlNode* n : lote->Childrens()) {
      if (n->NodeType() != dfe::ntElement || n->LocalName() != "nfeRpsNotaFiscal") continue;
      filhos = true;
      ler(n, &r.Resumos().New());
      if (gravar) AtualizarNota(r.NumeroRps, n->OuterXml());
    }
    if (filhos) return;
    if (r.NumeroNota.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    ler(lote, &r.Resumos().New());
    TNotaFiscal* nota = FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota);
    if (!nota) nota = FAOwner.NotasFiscais().FindByRps(r.NumeroRps);
    if (nota && gravar) AtualizarNota(r.NumeroRps, lote->OuterXml(), nota);
  });
}

void TFiscNFSeProviderEL::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio = Abrir("ConsultarNfseRpsEnvio") + "<identificacaoRps>" + texto::EscaparXml(r.NumeroRps) +
                   "</identificacaoRps><identificacaoPrestador>" + texto::EscaparXml(Emissor()) +
                   "</identificacaoPrestador></el:ConsultarNfseRpsEnvio>";
}
void TFiscNFSeProviderEL::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerNota(r, true, &r.NumeroRps, true);
}

void TFiscNFSeProviderEL::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorNumero) return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = Abrir("ConsultarNfseEnvio") + "<identificacaoPrestador>" + texto::EscaparXml(Emissor()) +
                   "</identificacaoPrestador><numeroNfse>" + texto::EscaparXml(i.NumeroIniNFSe) +
                   "</numeroNfse></el:ConsultarNfseEnvio>";
}
void TFiscNFSeProviderEL::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  std::string rps;
  LerNota(r, false, &rps, true);
  r.NumeroRps = rps;
}

void TFiscNFSeProviderEL::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.ArquivoEnvio = Abrir("CancelarNfseEnvio") + "<identificacaoPrestador>" + texto::EscaparXml(Emissor()) +
                   "</identificacaoPrestador><numeroNfse>" + texto::EscaparXml(i.NumeroNFSe) +
                   "</numeroNfse></el:CancelarNfseEnvio>";
}
void TFiscNFSeProviderEL::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerNota(r, true, nullptr, false); }

std::string TFiscNFSeProviderEL::GerarXmlNota(const std::string& rpsXml, const std::string& notaXml) {
  const std::string rps = Conteudo(rpsXml, "Rps");
  std::string a, b;
  for (const char* t : {"LocalPrestacao", "IssRetido", "DataEmissao"}) a += Inteiro(rps, t);
  for (const char* t : {"DadosPrestador", "DadosTomador", "Servicos", "Valores", "Status"}) b += Inteiro(rps, t);
  return std::string("<notasFiscais xmlns=\"") + kNsSchema + "\"><Nfse><Id>" + Conteudo(notaXml, "idNota") + "</Id>" +
         a + "<IdentificacaoNfse><Numero>" + Conteudo(notaXml, "numero") + "</Numero><NumeroRps>" +
         Conteudo(notaXml, "rpsnumero") + "</NumeroRps><Serie>NFS-e</Serie>" + Inteiro(rps, "Tipo") +
         "</IdentificacaoNfse>" + b + "</Nfse></notasFiscais>";
}

}  // namespace quinvo::nfse
