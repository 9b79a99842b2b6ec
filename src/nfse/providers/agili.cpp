#include "nfse/providers/agili.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)

// The layout's whole codes of the code tables are two characters ("-2"):
// above its size of one, so they always carry the length alert.
const TCampo kIdentificacaoRps[] = {
    Linha(tcStr, "Numero", 1, 15, 1, QV(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero))),
    Linha(tcStr, "Serie", 1, 5, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "Tipo", 1, 1, 1, QV(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo))),
};
const TCampo kDataEmissao[] = {Linha(tcDat, "DataEmissao", 10, 10, 1, QV(c.n.DataEmissao))};
const TCampo kOptantes[] = {
    Linha(tcStr, "OptanteSimplesNacional", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.OptanteSimplesNacional))),
    Linha(tcStr, "OptanteMEISimei", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.OptanteMEISimei))),
    Linha(tcStr, "ISSQNRetido", 1, 1, 1,
          QV(c.p.SimNaoToStr(c.n.Servico.Valores.IssRetido == stRetencao ? snSim : snNao))),
};
const TCampo kNbs[] = {Linha(tcStr, "CodigoNBS", 4, 12, 0, QV(c.n.Servico.CodigoNBS))};
const TCampo kProcesso[] = {Linha(tcStr, "BeneficioProcesso", 1, 30, 0, QV(c.n.Servico.NumeroProcesso))};
const TCampo kMunicipio[] = {
    Linha(tcStr, "CodigoMunicipioIBGE", 7, 7, 1, QV(std::to_string(c.n.Servico.MunicipioIncidencia))),
    Linha(tcStr, "Descricao", 1, 30, 0, QV(c.n.Servico.MunicipioPrestacaoServico)),
    Linha(tcStr, "Uf", 2, 2, 0, QV(c.n.Servico.UFPrestacao)),
};
const TCampo kValores[] = {
    Linha(tcDe2, "ValorServicos", 1, 15, 1, VAL(ValorServicos)),
    Linha(tcDe2, "ValorDescontos", 1, 15, 1, VAL(DescontoIncondicionado)),
    Linha(tcDe2, "ValorPis", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "ValorCofins", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "ValorInss", 1, 15, 1, VAL(ValorInss)),
    Linha(tcDe2, "ValorIrrf", 1, 15, 1, VAL(ValorIr)),
    Linha(tcDe2, "ValorCsll", 1, 15, 1, VAL(ValorCsll)),
    Linha(tcDe2, "ValorOutrasRetencoes", 1, 15, 1, VAL(OutrasRetencoes)),
    Linha(tcDe2, "ValorIBS", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSMunTot.vIBSMun)),
    Linha(tcDe2, "AliquotaIBS", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.valores.mun.pIBSMun)),
    Linha(tcDe2, "ValorCBS", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS)),
    Linha(tcDe2, "AliquotaCBS", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.valores.fed.pCBS)),
    Linha(tcDe2, "ValorBaseIBSeCBS", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.valores.vBC)),
    Linha(tcDe2, "ValorBaseCalculoISSQN", 1, 15, 0, VAL(BaseCalculo)),
    Linha(tcDe2, "AliquotaISSQN", 1, 5, 0, VAL(Aliquota)),
    Linha(tcDe2, "ValorISSQNCalculado", 1, 15, 0, VAL(ValorIss)),
};
const TCampo kIssRecolher[] = {Linha(tcDe2, "ValorISSQNRecolher", 1, 15, 0, VAL(ValorIss))};
// The deductions of a construction go out as they are (never a fixed zero).
const TCampo kFim[] = {
    Linha(tcDe2, "ValorDeducaoConstCivil", 1, 15, 1, VAL(ValorDeducoes)),
    Linha(tcDe2, "ValorLiquido", 1, 15, 1, VAL(ValorLiquidoNfse)),
    Linha(tcStr, "Observacao", 1, 4000, 0, QV(c.n.OutrasInformacoes)),
};
const TCampo kVersao[] = {Linha(tcStr, "Versao", 4, 4, 1, QV(std::string("1.00")))};

const TCampo kEndereco[] = {
    Linha(tcStr, "TipoLogradouro", 1, 120, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "Logradouro", 1, 120, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "Numero", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "Complemento", 1, 300, 0, TOM(Endereco.Complemento)),
    Linha(tcStr, "Bairro", 1, 120, 0, TOM(Endereco.Bairro)),
};
const TCampo kMunicipioTomador[] = {
    Linha(tcStr, "CodigoMunicipioIBGE", 7, 7, 0, QV(texto::SomenteNumeros(c.n.Tomador.Endereco.CodigoMunicipio))),
    Linha(tcStr, "Descricao", 1, 300, 0, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "Uf", 2, 2, 0, TOM(Endereco.UF)),
};
const TCampo kPais[] = {
    Linha(tcInt, "CodigoPaisBacen", 4, 4, 1, TOM(Endereco.CodigoPais)),
    Linha(tcStr, "Descricao", 1, 300, 0, TOM(Endereco.xPais)),
};
const TCampo kCep[] = {Linha(tcStr, "Cep", 8, 8, 0, QV(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP)))};
const TCampo kExterior[] = {Linha(tcStr, "Descricao", 1, 125, 0, TOM(Endereco.Endereco))};
const TCampo kContato[] = {
    Linha(tcStr, "Telefone", 1, 14, 0, QV(texto::SomenteNumeros(c.n.Tomador.Contato.Telefone))),
    Linha(tcStr, "Email", 1, 300, 0, TOM(Contato.Email)),
};
const TCampo kTomadorIM[] = {
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, TOM(IdentificacaoTomador.InscricaoMunicipal))};
const TCampo kRazaoTomador[] = {Linha(tcStr, "RazaoSocial", 1, 115, 0, TOM(RazaoSocial))};
const TCampo kIETomador[] = {
    Linha(tcStr, "InscricaoEstadual", 1, 20, 0, TOM(IdentificacaoTomador.InscricaoEstadual))};
const TCampo kIntermediarioIM[] = {
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QV(c.n.Intermediario.Identificacao.InscricaoMunicipal))};
const TCampo kIntermediarioRazao[] = {Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Intermediario.RazaoSocial))};
const TCampo kObra[] = {
    Linha(tcStr, "CodigoObra", 1, 15, 1, QV(c.n.ConstrucaoCivil.CodigoObra)),
    Linha(tcStr, "Art", 1, 15, 1, QV(c.n.ConstrucaoCivil.Art)),
};
const TCampo kSubstituida[] = {
    Linha(tcStr, "NfseSubstituida", 1, 15, 0, QV(texto::SomenteNumeros(c.n.NfseSubstituida)))};
#undef TOM
#undef VAL

}  // namespace

std::string FormaXml(const std::string& s) {
  return texto::Substituir(texto::Substituir(texto::Substituir(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// ---- writer ---------------------------------------------------------------------

std::string TNFSeW_Agili::FormatarCnae(const std::string& cnae) {
  const std::string d = texto::SomenteNumeros(cnae);
  if (d.size() != 7) return d;
  return d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" + d.substr(4, 1) + "." + d.substr(5, 2);
}

std::string TNFSeW_Agili::FormatarItemLei116(const std::string& codigo) {
  std::string d = texto::SomenteNumeros(codigo);
  d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
  if (d.empty()) d = "0";
  return d.size() > 2 ? d.substr(0, d.size() - 2) + "." + d.substr(d.size() - 2) : d;
}

void TNFSeW_Agili::Configuracao() {
  const auto& p = FpAOwner.ConfigGeral().Params;
  FpAtividadeEconomica = texto::TrimFisc(p.ValorParametro("NomeTagAtividadeEconomica"));
  if (FpAtividadeEconomica.empty()) FpAtividadeEconomica = "CodigoCnaeAtividadeEconomica";
  FpNrOcorrCodigoCnae = p.ParamTemValor("NaoGerarTag", "CodigoCnae") ? -1 : 1;
  FpNrOcorrItemLei116 = p.ParamTemValor("NaoGerarTag", "ItemLei116") ? -1 : 1;
}

const TLinhaCtx TNFSeW_Agili::Ctx() const {
  return TLinhaCtx{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
}

bool TNFSeW_Agili::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("Rps", FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  raiz->AppendChild(GerarInfDeclaracaoPrestacaoServico());
  Document().SetRoot(std::move(raiz));
  // The issuer's key is no text for the alert list (it is shown and kept).
  if (!ChaveAcesso.empty())
    for (int i = 0; i < ListaDeAlertas().Count(); ++i)
      for (const std::string& forma : {FormaXml(ChaveAcesso), texto::EscaparXml(ChaveAcesso), ChaveAcesso})
        ListaDeAlertas()[i] = texto::Substituir(ListaDeAlertas()[i], forma, "********");
  return true;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarCpfCnpj(const std::string& doc) {
  const std::string d = texto::SomenteNumeros(doc);
  auto e = CreateElement("CpfCnpj");
  if (d.size() > 11) Campo(e.get(), tcStr, "Cnpj", 14, 14, 1, d);
  else Campo(e.get(), tcStr, "Cpf", 11, 11, 1, d);
  return e;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarCodigo(const char* grupo, const std::string& codigo) {
  auto e = CreateElement(grupo);
  Campo(e.get(), tcStr, "Codigo", 1, 1, 1, codigo);
  Campo(e.get(), tcStr, "Descricao", 1, 30, 0, std::string());
  return e;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarIdentificacaoPrestador() {
  auto e = CreateElement("IdentificacaoPrestador");
  Campo(e.get(), tcStr, "ChaveDigital", 32, 32, 1, ChaveAcesso);
  e->AppendChild(GerarCpfCnpj(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
  Campo(e.get(), tcStr, "InscricaoMunicipal", 1, 15, 0, NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  return e;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarRps() {
  const TLinhaCtx c = Ctx();
  auto e = CreateElement("Rps");
  auto id = CreateElement("IdentificacaoRps");
  EscreverLinhas(*this, id.get(), kIdentificacaoRps, c);
  e->AppendChild(std::move(id));
  EscreverLinhas(*this, e.get(), kDataEmissao, c);
  return e;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarDadosTomador() {
  const TLinhaCtx c = Ctx();
  const TDadosTomador& t = NFSe.Tomador;
  auto e = CreateElement("DadosTomador");
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return e;
  const bool exterior = t.Endereco.UF == "EX";
  if (!exterior) {
    auto id = CreateElement("IdentificacaoTomador");
    id->AppendChild(GerarCpfCnpj(t.IdentificacaoTomador.CpfCnpj));
    EscreverLinhas(*this, id.get(), kTomadorIM, c);
    e->AppendChild(std::move(id));
  }
  EscreverLinhas(*this, e.get(), kRazaoTomador, c);
  Campo(e.get(), tcStr, "LocalEndereco", 1, 1, 1, std::string(exterior ? "2" : "1"));
  auto pais = CreateElement("Pais");
  EscreverLinhas(*this, pais.get(), kPais, c);
  if (!exterior) {
    auto end = CreateElement("Endereco");
    EscreverLinhas(*this, end.get(), kEndereco, c);
    auto mun = CreateElement("Municipio");
    EscreverLinhas(*this, mun.get(), kMunicipioTomador, c);
    end->AppendChild(std::move(mun));
    end->AppendChild(std::move(pais));
    EscreverLinhas(*this, end.get(), kCep, c);
    e->AppendChild(std::move(end));
  } else {
    auto end = CreateElement("EnderecoExterior");
    EscreverLinhas(*this, end.get(), kExterior, c);
    end->AppendChild(std::move(pais));
    e->AppendChild(std::move(end));
  }
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
    auto ct = CreateElement("Contato");
    EscreverLinhas(*this, ct.get(), kContato, c);
    e->AppendChild(std::move(ct));
  }
  EscreverLinhas(*this, e.get(), kIETomador, c);
  return e;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarIntermediario() {
  const TLinhaCtx c = Ctx();
  auto e = CreateElement("Intermediario");
  auto id = CreateElement("IdentificacaoIntermediario");
  id->AppendChild(GerarCpfCnpj(NFSe.Intermediario.Identificacao.CpfCnpj));
  EscreverLinhas(*this, id.get(), kIntermediarioIM, c);
  e->AppendChild(std::move(id));
  EscreverLinhas(*this, e.get(), kIntermediarioRazao, c);
  return e;
}

void TNFSeW_Agili::GerarAtividade(TFiscXmlNode* pai) {
  const TDadosServico& s = NFSe.Servico;
  if (VersaoNFSe == ve100) {
    if (FpAtividadeEconomica == "CodigoAtividadeEconomica")
      Campo(pai, tcStr, "CodigoAtividadeEconomica", 1, 140, 0, s.CodigoTributacaoMunicipio);
    else if (FpAtividadeEconomica == "CodigoCnaeAtividadeEconomica")
      Campo(pai, tcStr, "CodigoCnaeAtividadeEconomica", 1, 140, 0, FormatarCnae(s.CodigoCnae));
    else
      Campo(pai, tcStr, "ItemLei116AtividadeEconomica", 1, 140, 0,
            TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, filsComFormatacao));
  } else if (VersaoNFSe == ve101) {
    Campo(pai, tcStr, "CodigoAtividadeEconomica", 1, 140, 1, s.CodigoTributacaoMunicipio);
    Campo(pai, tcStr, "CodigoCnae", 7, 15, 0, FormatarCnae(s.CodigoCnae));
  }
}

TFiscXmlNodePtr TNFSeW_Agili::GerarListaServico() {
  const TLinhaCtx c = Ctx();
  auto lista = CreateElement("ListaServico");
  const auto& itens = NFSe.Servico.ItemServico;
  for (int k = 0; k < itens.Count(); ++k) {
    const TItemServicoCollectionItem& i = itens[k];
    auto d = CreateElement("DadosServico");
    Campo(d.get(), tcStr, "Discriminacao", 1, 2000, 1, c.Livre(i.Descricao));
    Campo(d.get(), tcStr, "CodigoCnae", 1, 7, FpNrOcorrCodigoCnae, FormatarCnae(i.CodigoCnae));
    Campo(d.get(), tcStr, "ItemLei116", 1, 140, FpNrOcorrItemLei116, FormatarItemLei116(i.CodServ));
    Campo(d.get(), tcDe4, "Quantidade", 1, 17, 1, i.Quantidade);
    Campo(d.get(), tcDe2, "ValorServico", 1, 15, 1, i.ValorUnitario);
    Campo(d.get(), tcDe2, "ValorDesconto", 1, 15, 1, i.DescontoIncondicionado);
    const TDadosProfissionalParceiro& pp = i.DadosProfissionalParceiro;
    if (!texto::TrimFisc(pp.IdentificacaoParceiro.CpfCnpj).empty()) {
      auto g = CreateElement("DadosProfissionalParceiro");
      auto id = CreateElement("IdentificacaoProfissionalParceiro");
      id->AppendChild(GerarCpfCnpj(pp.IdentificacaoParceiro.CpfCnpj));
      Campo(id.get(), tcStr, "InscricaoMunicipal", 1, 100, 1, pp.IdentificacaoParceiro.InscricaoMunicipal);
      g->AppendChild(std::move(id));
      Campo(g.get(), tcStr, "RazaoSocial", 1, 120, 1, pp.RazaoSocial);
      Campo(g.get(), tcDe2, "PercentualProfissionalParceiro", 1, 5, 1, pp.PercentualProfissionalParceiro);
      d->AppendChild(std::move(g));
    }
    lista->AppendChild(std::move(d));
  }
  if (itens.Count() > 10) AlertarOcorrencias(itens.Count(), 10, "#1", "DadosServico");
  return lista;
}

TFiscXmlNodePtr TNFSeW_Agili::GerarInfDeclaracaoPrestacaoServico() {
  const TLinhaCtx c = Ctx();
  const TNFSe& n = NFSe;
  auto e = CreateElement("InfDeclaracaoPrestacaoServico");
  e->AppendChild(GerarIdentificacaoPrestador());
  EscreverLinhas(*this, e.get(), kSubstituida, c);
  e->AppendChild(GerarRps());
  e->AppendChild(GerarDadosTomador());
  if (!n.Intermediario.RazaoSocial.empty() || !n.Intermediario.Identificacao.CpfCnpj.empty())
    e->AppendChild(GerarIntermediario());
  if (!n.ConstrucaoCivil.CodigoObra.empty()) {
    auto obra = CreateElement("ConstrucaoCivil");
    EscreverLinhas(*this, obra.get(), kObra, c);
    e->AppendChild(std::move(obra));
  }
  const std::string regime = FpAOwner.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao);
  if (!regime.empty()) e->AppendChild(GerarCodigo("RegimeEspecialTributacao", regime));
  EscreverLinhas(*this, e.get(), kOptantes, c);
  if (n.Servico.Valores.IssRetido != stNormal)
    e->AppendChild(GerarCodigo("ResponsavelISSQN", FpAOwner.ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao)));
  GerarAtividade(e.get());
  EscreverLinhas(*this, e.get(), kNbs, c);
  e->AppendChild(GerarCodigo("ExigibilidadeISSQN", FpAOwner.ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS)));
  EscreverLinhas(*this, e.get(), kProcesso, c);
  if (n.OptanteMEISimei == snNao && n.Servico.ExigibilidadeISS != exiIsencao)
    for (const char* grupo : {"MunicipioPrestacaoServico", "MunicipioIncidencia"}) {
      auto m = CreateElement(grupo);
      EscreverLinhas(*this, m.get(), kMunicipio, c);
      e->AppendChild(std::move(m));
    }
  EscreverLinhas(*this, e.get(), kValores, c);
  if (n.OptanteSimplesNacional == snNao && n.OptanteMEISimei == snNao) EscreverLinhas(*this, e.get(), kIssRecolher, c);
  EscreverLinhas(*this, e.get(), kFim, c);
  e->AppendChild(GerarListaServico());
  EscreverLinhas(*this, e.get(), kVersao, c);
  return e;
}

// ---- reader ---------------------------------------------------------------------

std::string TNFSeR_Agili::NormatizarItemLei116(const std::string& codigo) {
  const std::string d = texto::SomenteNumeros(codigo);
  long long v = d.empty() || d.size() > 9 ? 0 : std::stoll(d);
  if (v < 100) v = v * 100 + 1;
  std::string s = std::to_string(v);
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  return s.substr(0, 2) + "." + s.substr(2, 2);
}

bool TNFSeR_Agili::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  // Told by the root: an RPS may name "Nfse" (NfseSubstituida) and stays an RPS.
  tpXML = raiz->LocalName() == "Nfse" ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) {
    LerXmlNfse(raiz);
  } else {
    const TFiscXmlNode* d = Filho(raiz, "DeclaracaoPrestacaoServico");
    if (!d) d = Filho(raiz, "InfDeclaracaoPrestacaoServico");
    if (d) LerInfDeclaracaoPrestacaoServico(d);
  }
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_Agili::LerXmlNfse(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  FpCodCNAE.clear();
  FpCodLCServ.clear();
  n.Numero = Texto(r, "Numero");
  n.CodigoVerificacao = Texto(r, "CodigoAutenticidade");
  n.DataEmissao = DataHora(r, "DataEmissao");
  if (const TFiscXmlNode* s = Filho(r, "SituacaoNfse")) {
    n.Situacao = InteiroLido(s, "Codigo");
    if (Texto(s, "Codigo") == "-8") {
      n.Situacao = -8;
      n.SituacaoNfse = snNormal;
    } else if (Texto(s, "Codigo") == "-2") {
      n.Situacao = -2;
      n.SituacaoNfse = snCancelado;
      n.MotivoCancelamento = Texto(s, "MotivoCancelamento");
    }
  }
  if (const TFiscXmlNode* o = Filho(r, "IdentificacaoOrgaoGerador"))
    if (const TFiscXmlNode* m = Filho(o, "Municipio")) {
      n.OrgaoGerador.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
      n.OrgaoGerador.Uf = Texto(m, "Uf");
    }
  if (const TFiscXmlNode* p = Filho(r, "DadosPrestador")) {
    n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    n.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
    LerEndereco(Filho(p, "Endereco"), n.Prestador.Endereco, true);
    if (const TFiscXmlNode* ct = Filho(p, "Contato")) {
      n.Prestador.Contato.Telefone = Texto(ct, "Telefone");
      n.Prestador.Contato.Email = Texto(ct, "Email");
    }
  }
  if (const TFiscXmlNode* d = Filho(r, "DeclaracaoPrestacaoServico")) LerInfDeclaracaoPrestacaoServico(d);
  LerCampoLink();
}

void TNFSeR_Agili::LerEndereco(const TFiscXmlNode* n, TEndereco& e, bool prestador) {
  if (!n) return;
  e.TipoLogradouro = Texto(n, "TipoLogradouro");
  e.Endereco = Texto(n, "Logradouro");
  e.Numero = Texto(n, "Numero");
  e.Complemento = Texto(n, "Complemento");
  e.Bairro = Texto(n, "Bairro");
  if (const TFiscXmlNode* m = Filho(n, "Municipio")) {
    std::string cod = Texto(m, "CodigoMunicipioIBGE");
    // A short code: the state's two digits, then the rest as five.
    if (cod.size() < 7 && cod.size() > 2) {
      const std::string resto = texto::SomenteNumeros(cod.substr(2));
      const int v = resto.empty() || resto.size() > 5 ? 0 : std::stoi(resto);
      std::string cinco = std::to_string(v);
      cinco.insert(0, 5 - std::min<size_t>(5, cinco.size()), '0');
      cod = cod.substr(0, 2) + cinco;
    }
    e.CodigoMunicipio = cod;
    e.UF = Texto(m, "Uf");
    if (texto::SomenteDigitos(cod) && !cod.empty() && cod.size() < 10) {
      std::string uf;
      e.xMunicipio = ObterNomeMunicipio(std::stoll(cod), uf);
      if (e.UF.empty()) e.UF = uf;
    }
  }
  if (const TFiscXmlNode* p = Filho(n, "Pais")) {
    e.CodigoPais = InteiroLido(p, "CodigoPaisBacen");
    if (prestador) e.xPais = Texto(p, "Descricao");
  }
  e.CEP = Texto(n, "Cep");
}

void TNFSeR_Agili::LerListaServico(const TFiscXmlNode* n) {
  if (!n) return;
  auto& itens = NFSe.Servico.ItemServico;
  for (const TFiscXmlNode* d : n->Childrens()) {
    if (d->NodeType() != dfe::ntElement || d->LocalName() != "DadosServico") continue;
    auto& i = itens.New();
    i.Descricao = ComCRLF(Texto(d, "Discriminacao"), FpQuebradeLinha);
    FpCodCNAE = Texto(d, "CodigoCnae");
    FpCodLCServ = Texto(d, "ItemLei116");
    if (!FpCodLCServ.empty()) FpCodLCServ = NormatizarItemLei116(FpCodLCServ);
    i.Quantidade = DecimalLido(d, "Quantidade");
    i.ValorUnitario = DecimalLido(d, "ValorServico");
    i.ValorTotal = i.ValorUnitario * i.Quantidade;
    i.DescontoIncondicionado = DecimalLido(d, "ValorDesconto");
    if (const TFiscXmlNode* g = Filho(d, "DadosProfissionalParceiro")) {
      TDadosProfissionalParceiro& pp = i.DadosProfissionalParceiro;
      if (const TFiscXmlNode* id = Filho(g, "IdentificacaoProfissionalParceiro")) {
        std::string doc = Texto(id, "Cnpj");
        if (doc.empty()) {
          const TFiscXmlNode* cc = Filho(id, "CpfCnpj");
          doc = Texto(cc, "Cpf");
          if (doc.empty()) doc = Texto(cc, "Cnpj");
        }
        if (doc.size() > 11) {
          doc = texto::TrimFisc(doc);
          if (doc.size() < 14) doc.insert(0, 14 - doc.size(), '0');
        }
        pp.IdentificacaoParceiro.CpfCnpj = doc;
        pp.IdentificacaoParceiro.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      }
      pp.RazaoSocial = Texto(g, "RazaoSocial");
      pp.PercentualProfissionalParceiro = DecimalLido(g, "PercentualProfissionalParceiro");
    }
  }
}

void TNFSeR_Agili::LerInfDeclaracaoPrestacaoServico(const TFiscXmlNode* d) {
  TNFSe& n = NFSe;
  IFiscNFSeXProvider& p = FpAOwner;
  bool ok = false;
  auto cpfCnpj = [](const TFiscXmlNode* g, bool cpfPrimeiro) {
    const TFiscXmlNode* cc = Filho(g, "CpfCnpj");
    const std::string a = Texto(cc, cpfPrimeiro ? "Cpf" : "Cnpj");
    return a.empty() ? Texto(cc, cpfPrimeiro ? "Cnpj" : "Cpf") : a;
  };
  if (const TFiscXmlNode* ip = Filho(d, "IdentificacaoPrestador")) {
    n.Prestador.IdentificacaoPrestador.CpfCnpj = cpfCnpj(ip, false);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(ip, "InscricaoMunicipal");
  }
  if (const TFiscXmlNode* rps = Filho(d, "Rps")) {
    n.DataEmissaoRps = DataHora(rps, "DataEmissao");
    if (const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps")) {
      n.IdentificacaoRps.Numero = Texto(id, "Numero");
      n.IdentificacaoRps.Serie = Texto(id, "Serie");
      n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, Texto(id, "Tipo"));
      n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    }
  }
  if (const TFiscXmlNode* t = Filho(d, "DadosTomador")) {
    n.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(t, "InscricaoEstadual");
    if (const TFiscXmlNode* it = Filho(t, "IdentificacaoTomador")) {
      n.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(it, "InscricaoMunicipal");
      n.Tomador.IdentificacaoTomador.CpfCnpj = cpfCnpj(it, true);
    }
    LerEndereco(Filho(t, "Endereco"), n.Tomador.Endereco, false);
    if (const TFiscXmlNode* ext = Filho(t, "EnderecoExterior")) {
      n.Tomador.Endereco.UF = "EX";
      n.Tomador.Endereco.Endereco = Texto(ext, "Descricao");
      if (const TFiscXmlNode* pais = Filho(ext, "Pais")) n.Tomador.Endereco.CodigoPais = InteiroLido(pais, "CodigoPaisBacen");
    }
    if (const TFiscXmlNode* ct = Filho(t, "Contato")) {
      n.Tomador.Contato.Telefone = Texto(ct, "Telefone");
      n.Tomador.Contato.Email = Texto(ct, "Email");
    }
  }
  if (const TFiscXmlNode* im = Filho(d, "Intermediario")) {
    if (const TFiscXmlNode* id = Filho(im, "IdentificacaoIntermediario")) {
      n.Intermediario.Identificacao.CpfCnpj = cpfCnpj(id, false);
      n.Intermediario.Identificacao.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    }
    n.Intermediario.RazaoSocial = Texto(im, "RazaoSocial");
  }
  if (const TFiscXmlNode* obra = Filho(d, "ConstrucaoCivil")) {
    n.ConstrucaoCivil.CodigoObra = Texto(obra, "CodigoObra");
    n.ConstrucaoCivil.Art = Texto(obra, "Art");
  }
  if (const TFiscXmlNode* g = Filho(d, "RegimeEspecialTributacao"))
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(g, "Codigo"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(d, "OptanteSimplesNacional"));
  n.NfseSubstituida = Texto(d, "NfseSubstituida");
  n.OptanteMEISimei = p.StrToSimNao(ok, Texto(d, "OptanteMEISimei"));
  auto& s = n.Servico;
  if (const TFiscXmlNode* g = Filho(d, "ResponsavelISSQN"))
    s.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, Texto(g, "Codigo"));
  if (const TFiscXmlNode* g = Filho(d, "ExigibilidadeISSQN"))
    s.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(g, "Codigo"));
  LerListaServico(Filho(d, "ListaServico"));
  for (const char* tag : {"CodigoAtividadeEconomica", "CodigoCnaeAtividadeEconomica", "ItemLei116AtividadeEconomica"})
    if (s.CodigoTributacaoMunicipio = Texto(d, tag); !s.CodigoTributacaoMunicipio.empty()) break;
  s.CodigoCnae = FpCodCNAE;
  s.ItemListaServico = FpCodLCServ;
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.CodigoNBS = Texto(d, "CodigoNBS");
  s.NumeroProcesso = Texto(d, "BeneficioProcesso");
  auto& v = s.Valores;
  v.ValorServicos = DecimalLido(d, "ValorServicos");
  v.DescontoIncondicionado = DecimalLido(d, "ValorDescontos");
  v.ValorPis = DecimalLido(d, "ValorPis");
  v.ValorCofins = DecimalLido(d, "ValorCofins");
  v.ValorInss = DecimalLido(d, "ValorInss");
  v.ValorIr = DecimalLido(d, "ValorIrrf");
  v.ValorCsll = DecimalLido(d, "ValorCsll");
  v.valorOutrasRetencoes = DecimalLido(d, "ValorOutrasRetencoes");
  v.BaseCalculo = DecimalLido(d, "ValorBaseCalculoISSQN");
  v.Aliquota = DecimalLido(d, "AliquotaISSQN");
  v.ValorIss = DecimalLido(d, "ValorISSQNCalculado");
  v.ValorDeducoes = DecimalLido(d, "ValorDeducaoConstCivil");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  if (p.StrToSimNao(ok, Texto(d, "ISSQNRetido")) == snSim && ok) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = v.ValorIss;
  } else {
    v.IssRetido = stNormal;
    v.ValorIssRetido = 0;
  }
  v.ValorLiquidoNfse = DecimalLido(d, "ValorLiquido");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.OutrasInformacoes = ComCRLF(Texto(d, "Observacao"), FpQuebradeLinha);
  if (const TFiscXmlNode* m = Filho(d, "MunicipioIncidencia")) {
    s.CodigoMunicipio = Texto(m, "CodigoMunicipioIBGE");
    s.CodigoPais = 1058;
    s.MunicipioIncidencia = InteiroLido(m, "CodigoMunicipioIBGE");
  }
}

// ---- the note as INI text ---------------------------------------------------------

namespace {

namespace k = ini;
#define N(expr) [](TNFSe& n) -> auto& { return expr; }
using P = IFiscNFSeXProvider;

const k::TChave kIdentificacaoNFSeRps[] = {k::Chave<&TNFSe::NfseSubstituida>("NfseSubstituida")};
const k::TChave kIdentificacaoNFSe[] = {
    k::Chave<&TNFSe::Numero>("Numero"),
    k::Chave<&TNFSe::CodigoVerificacao>("CodigoVerificacao"),
    k::ChaveCodigo<&TNFSe::SituacaoNfse, StatusNFSeToStr, StrToStatusNFSe>("StatusNFSe"),
    k::Chave<&TNFSe::MotivoCancelamento>("MotivoCancelamento"),
};
const k::TChave kOrgaoGerador[] = {
    k::Chave<N(n.OrgaoGerador.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.OrgaoGerador.Uf)>("UF"),
};
#define PR(chave, campo) k::Chave<N(n.Prestador.campo)>(chave)
const k::TChave kDadosPrestador[] = {
    PR("RazaoSocial", RazaoSocial), PR("NomeFantasia", NomeFantasia),
    PR("TipoLogradouro", Endereco.TipoLogradouro), PR("Logradouro", Endereco.Endereco),
    PR("Numero", Endereco.Numero), PR("Complemento", Endereco.Complemento), PR("Bairro", Endereco.Bairro),
    PR("CodigoMunicipio", Endereco.CodigoMunicipio), PR("xMunicipio", Endereco.xMunicipio), PR("UF", Endereco.UF),
    k::Chave<N(n.Prestador.Endereco.CodigoPais)>("CodigoPais", "0"), PR("xPais", Endereco.xPais),
    PR("CEP", Endereco.CEP), PR("Telefone", Contato.Telefone), PR("Email", Contato.Email),
};
const k::TChave kPrestador[] = {
    k::ChaveProv<&TNFSe::RegimeEspecialTributacao, &P::RegimeEspecialTributacaoToStr,
                 &P::StrToRegimeEspecialTributacao>("Regime", "0"),
    k::ChaveProv<&TNFSe::OptanteSimplesNacional, &P::SimNaoToStr, &P::StrToSimNao>("OptanteSN", "1"),
    k::ChaveProv<&TNFSe::OptanteMEISimei, &P::SimNaoToStr, &P::StrToSimNao>("OptanteMEISimei"),
    PR("CNPJ", IdentificacaoPrestador.CpfCnpj), PR("InscricaoMunicipal", IdentificacaoPrestador.InscricaoMunicipal),
};
#undef PR
const k::TChave kIniRps[] = {
    k::ChaveQuebra<&TNFSe::OutrasInformacoes>("OutrasInformacoes"),
    k::Chave<N(n.IdentificacaoRps.Numero)>("Numero", "0"),
    k::Chave<N(n.IdentificacaoRps.Serie)>("Serie", "0"),
    k::ChaveProv<N(n.IdentificacaoRps.Tipo), &P::TipoRPSToStr, &P::StrToTipoRPS>("Tipo", "1"),
};
#define TO(chave, campo) k::Chave<N(n.Tomador.campo)>(chave)
const k::TChave kTomador[] = {
    TO("CNPJCPF", IdentificacaoTomador.CpfCnpj), TO("InscricaoMunicipal", IdentificacaoTomador.InscricaoMunicipal),
    TO("InscricaoEstadual", IdentificacaoTomador.InscricaoEstadual), TO("RazaoSocial", RazaoSocial),
    TO("TipoLogradouro", Endereco.TipoLogradouro), TO("Logradouro", Endereco.Endereco), TO("Numero", Endereco.Numero),
    TO("Complemento", Endereco.Complemento), TO("Bairro", Endereco.Bairro),
    TO("CodigoMunicipio", Endereco.CodigoMunicipio), TO("xMunicipio", Endereco.xMunicipio), TO("UF", Endereco.UF),
    k::Chave<N(n.Tomador.Endereco.CodigoPais)>("CodigoPais", "0"), TO("CEP", Endereco.CEP),
    TO("xPais", Endereco.xPais), TO("Telefone", Contato.Telefone), TO("Email", Contato.Email),
};
#undef TO
const k::TChave kIntermediario[] = {
    k::Chave<N(n.Intermediario.Identificacao.CpfCnpj)>("CNPJCPF"),
    k::Chave<N(n.Intermediario.Identificacao.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<N(n.Intermediario.RazaoSocial)>("RazaoSocial"),
};
const k::TChave kConstrucaoCivil[] = {
    k::Chave<N(n.ConstrucaoCivil.CodigoObra)>("CodigoObra"),
    k::Chave<N(n.ConstrucaoCivil.Art)>("Art"),
};
const k::TChave kServico[] = {
    k::Chave<N(n.Servico.ItemListaServico)>("ItemListaServico"),
    k::Chave<N(n.Servico.CodigoCnae)>("CodigoCnae"),
    k::Chave<N(n.Servico.CodigoTributacaoMunicipio)>("CodigoTributacaoMunicipio"),
    k::ChaveProv<N(n.Servico.ExigibilidadeISS), &P::ExigibilidadeISSToStr, &P::StrToExigibilidadeISS>(
        "ExigibilidadeISS", "1"),
    k::Chave<N(n.Servico.MunicipioIncidencia)>("MunicipioIncidencia", "0"),
    k::Chave<N(n.Servico.NumeroProcesso)>("NumeroProcesso"),
    k::ChaveProv<N(n.Servico.ResponsavelRetencao), &P::ResponsavelRetencaoToStr, &P::StrToResponsavelRetencao>(
        "ResponsavelRetencao"),
    k::Chave<N(n.Servico.CodigoNBS)>("CodigoNBS"),
};
const k::TChave kServicoNFSe[] = {
    k::Chave<N(n.Servico.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Servico.CodigoPais)>("CodigoPais", "0"),
};
#define V(campo) k::Chave<N(n.Servico.Valores.campo)>(#campo)
const k::TChave kIniValores[] = {
    V(ValorServicos), V(ValorPis), V(ValorCofins), V(ValorInss), V(ValorIr), V(ValorCsll),
    k::ChaveProv<N(n.Servico.Valores.IssRetido), &P::SituacaoTributariaToStr, &P::StrToSituacaoTributaria>(
        "ISSRetido", "0"),
    V(valorOutrasRetencoes), V(DescontoIncondicionado), V(BaseCalculo), V(Aliquota), V(ValorIss),
    V(ValorLiquidoNfse),
};
#undef V
#define IT(campo) k::Chave<&TItemServicoCollectionItem::campo>(#campo)
const k::TChave kItem[] = {
    k::ChaveQuebra<&TItemServicoCollectionItem::Descricao>("Descricao"),
    IT(ItemListaServico),
    k::Chave<&TItemServicoCollectionItem::CodServ>("CodServico"),
    IT(CodigoCnae), IT(Quantidade), IT(ValorUnitario), IT(DescontoIncondicionado), IT(AliqIBS), IT(AliqCBS),
};
#undef IT
#undef N
#define PP(campo) [](TItemServicoCollectionItem& i) -> auto& { return i.DadosProfissionalParceiro.campo; }
const k::TChave kParceiro[] = {
    k::Chave<PP(IdentificacaoParceiro.CpfCnpj)>("CpfCnpj"),
    k::Chave<PP(IdentificacaoParceiro.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<PP(RazaoSocial)>("RazaoSocial"),
    k::Chave<PP(PercentualProfissionalParceiro)>("PercentualProfissionalParceiro"),
};
#undef PP

}  // namespace

bool TNFSeR_Agili::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  const bool nfse = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  tpXML = nfse ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  TNFSe& n = NFSe;
  auto secao = [&](const char* nome, std::span<const k::TChave> t) {
    if (ini.SectionExists(nome)) k::LerChaves(ini, nome, t, &n, &ctx);
  };
  auto itens = [&] {
    for (int i = 1; i < 1000; ++i) {
      const std::string s = k::SecaoNumerada("Itens", i, 3);
      if (!ini.SectionExists(s) || ini.ReadString(s, "Descricao", "FIM") == "FIM") break;
      auto& item = n.Servico.ItemServico.New();
      k::LerChaves(ini, s, kItem, &item, &ctx);
      // The partner of the same item (the section's name as the vendor's form has it).
      if (const std::string p = k::SecaoNumerada("DadosProssionalParceiro", i, 3); ini.SectionExists(p))
        k::LerChaves(ini, p, kParceiro, &item, &ctx);
    }
  };
  auto rps = [&] {
    secao("IdentificacaoRps", kIniRps);
    if (const std::string d = ini.ReadString("IdentificacaoRps", "DataEmissao", ""); !texto::TrimFisc(d).empty())
      n.DataEmissao = IniDataHora(ini, "IdentificacaoRps", "DataEmissao");
  };
  secao("IdentificacaoNFSe", kIdentificacaoNFSeRps);
  if (nfse) {
    secao("IdentificacaoNFSe", kIdentificacaoNFSe);
    secao("OrgaoGerador", kOrgaoGerador);
    secao("DadosPrestador", kDadosPrestador);
    std::string& b = n.Prestador.Endereco.Bairro;
    if (!texto::Utf8Valido(b)) b = texto::Win1252ParaUtf8(b);
    secao("Prestador", kPrestador);
    rps();
    secao("Tomador", kTomador);
    itens();
    secao("Servico", kServico);
    secao("Servico", kServicoNFSe);
    secao("Valores", kIniValores);
    auto& v = n.Servico.Valores;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
    else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  } else {
    secao("Prestador", kPrestador);
    rps();
    secao("Tomador", kTomador);
    secao("Intermediario", kIntermediario);
    secao("ConstrucaoCivil", kConstrucaoCivil);
    secao("Servico", kServico);
    secao("Valores", kIniValores);
    itens();
  }
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceAgili::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = texto::TrimFisc(TFiscNFSeXWebserviceNoSoap::TratarXmlRetornado(aXML));
  if (s.empty() || s[0] == '<') return s;
  return "<a>" + texto::EscaparXml(s) + "</a>";
}

// ---- provider ------------------------------------------------------------------

namespace {
// The vendor's web host of the namespace (the parameter "HostNameSpace"
// when the municipality names another).
constexpr const char* kHostAgili = "www.agili.com.br";

const char* const kRegimes[][2] = {{"-2", "2 - Estimativa"},
                                   {"-4", "4 - Cooperativa"},
                                   {"-5", "5 - Microempresário Individual (MEI)"},
                                   {"-6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"}};
constexpr TnfseRegimeEspecialTributacao kRegimeValores[] = {retEstimativa, retCooperativa,
                                                            retMicroempresarioIndividual, retMicroempresarioEmpresaPP};
constexpr TnfseExigibilidadeISS kExigibilidades[] = {
    exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade, exiSuspensaDecisaoJudicial,
    exiSuspensaProcessoAdministrativo, exiISSFixo};

// The message in UTF-8 behind its XML declaration, unless it names its
// encoding as UTF-8 already.
std::string ComDeclaracaoUtf8(const std::string& m) {
  std::string inicio = m.substr(0, 50);
  std::transform(inicio.begin(), inicio.end(), inicio.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t e = inicio.find("encoding");
  if (e != std::string::npos && inicio.find("utf-8", e) != std::string::npos) return m;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + SemDeclaracao(m);
}
}  // namespace

std::string TFiscNFSeProviderAgili::SimNaoToStr(TnfseSimNao v) { return v == snSim ? "1" : "0"; }
TnfseSimNao TFiscNFSeProviderAgili::StrToSimNao(bool& ok, std::string_view s) {
  ok = s == "1" || s == "0";
  return s == "1" ? snSim : snNao;
}
std::string TFiscNFSeProviderAgili::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  for (size_t i = 0; i < std::size(kRegimeValores); ++i)
    if (kRegimeValores[i] == v) return kRegimes[i][0];
  return {};
}
TnfseRegimeEspecialTributacao TFiscNFSeProviderAgili::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  ok = true;
  if (s == "-1") return retNenhum;
  for (size_t i = 0; i < std::size(kRegimeValores); ++i)
    if (s == kRegimes[i][0]) return kRegimeValores[i];
  ok = false;
  return retNenhum;
}
std::string TFiscNFSeProviderAgili::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  for (size_t i = 0; i < std::size(kRegimeValores); ++i)
    if (kRegimeValores[i] == v) return kRegimes[i][1];
  return {};
}
std::string TFiscNFSeProviderAgili::ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  switch (v) {
    case rtTomador: return "-1";
    case rtIntermediario: return "-2";
    case rtPrestador: return "-3";
    default: throw dfe::EFiscException("Valor inválido para TnfseResponsavelRetencao: rtNenhum");
  }
}
TnfseResponsavelRetencao TFiscNFSeProviderAgili::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  ok = true;
  if (s == "-2") return rtIntermediario;
  if (s == "-3") return rtPrestador;
  ok = s == "-1";
  return rtTomador;
}
std::string TFiscNFSeProviderAgili::ExigibilidadeISSToStr(TnfseExigibilidadeISS v) {
  return "-" + std::to_string(static_cast<int>(v) + 1);
}
TnfseExigibilidadeISS TFiscNFSeProviderAgili::StrToExigibilidadeISS(bool& ok, std::string_view s) {
  // "-8" (the fixed ISS) is written but never read back.
  for (size_t i = 0; i + 1 < std::size(kExigibilidades); ++i)
    if (s == ExigibilidadeISSToStr(kExigibilidades[i])) return ok = true, kExigibilidades[i];
  ok = false;
  return exiExigivel;
}
std::string TFiscNFSeProviderAgili::TipoRPSToStr(TTipoRPS v) {
  switch (v) {
    case trRPS: return "-2";
    case trNFConjugada: return "-4";
    case trCupom: return "-5";
    default: return {};
  }
}
TTipoRPS TFiscNFSeProviderAgili::StrToTipoRPS(bool& ok, std::string_view s) {
  ok = true;
  if (s == "-4") return trNFConjugada;
  if (s == "-5") return trCupom;
  ok = s == "-2";
  return trRPS;
}

void TFiscNFSeProviderAgili::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.NumMinRpsEnviar = 2;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse =
      s.CancelarNfse = s.SubstituirNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  std::string host = texto::TrimFisc(g.Params.ValorParametro("HostNameSpace"));
  if (host.empty()) host = kHostAgili;
  SetXmlNameSpace("http://" + host + "/nfse_v_1.00.xsd");
  SetNomeXSD("nfse_v_1.00.xsd");
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderAgili::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Agili>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderAgili::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Agili>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderAgili::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceAgili>(m, "application/xml");
}

std::string TFiscNFSeProviderAgili::Abrir(const std::string& tag, const TDocElement& e) const {
  return "<" + tag + (e.xmlns.empty() ? std::string() : " xmlns=\"" + e.xmlns + "\"") + ">";
}
std::string TFiscNFSeProviderAgili::UnidadeGestora() const {
  return "<UnidadeGestora>" + texto::EscaparXml(FAOwner.ConfiguracoesNFSe().Geral().CNPJPrefeitura) +
         "</UnidadeGestora>";
}
std::string TFiscNFSeProviderAgili::BlocoPrestador() const {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<IdentificacaoPrestador><ChaveDigital>" + texto::EscaparXml(e.WSChaveAcesso) + "</ChaveDigital><CpfCnpj>" +
         GetCpfCnpj(e.CNPJ, {}) + "</CpfCnpj><InscricaoMunicipal>" + texto::EscaparXml(e.InscMun) +
         "</InscricaoMunicipal></IdentificacaoPrestador>";
}

std::string TFiscNFSeProviderAgili::EnvolverRps(const std::string& rps) {
  // The content of InfDeclaracaoPrestacaoServico (any prefix, any letter case).
  std::string minus = rps;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string nome = "infdeclaracaoprestacaoservico";
  size_t a = std::string::npos, b = std::string::npos;
  for (size_t p = 0; (p = minus.find(nome, p)) != std::string::npos; p += nome.size()) {
    const size_t lt = minus.rfind('<', p);
    if (lt == std::string::npos) continue;
    const std::string_view antes(minus.data() + lt + 1, p - lt - 1);
    const bool fecha = !antes.empty() && antes[0] == '/';
    const std::string_view prefixo = fecha ? antes.substr(1) : antes;
    if (!prefixo.empty() && prefixo.back() != ':') continue;
    if (!fecha && a == std::string::npos) a = minus.find('>', p);
    if (fecha) b = lt;
  }
  const std::string corpo = a != std::string::npos && b != std::string::npos && b > a ? rps.substr(a + 1, b - a - 1) : rps;
  return "<DeclaracaoPrestacaoServico>" + corpo + "</DeclaracaoPrestacaoServico>";
}

void TFiscNFSeProviderAgili::GravarRpsSemChave() {
  GravarRpsMascarados(FAOwner, FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso);
}

void TFiscNFSeProviderAgili::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  GravarRpsSemChave();
  std::string tag = "GerarNfseEnvio", xml = p.Xml;
  const TDocElement* e = &FConfigMsgDados.GerarNFSe;
  if (r.ModoEnvio != meUnitario) {
    tag = "EnviarLoteRpsEnvio";
    e = &FConfigMsgDados.LoteRps;
    xml = "<LoteRps><NumeroLote>" + texto::EscaparXml(r.NumeroLote) + "</NumeroLote>" + BlocoPrestador() +
          "<QuantidadeRps>" + std::to_string(FAOwner.NotasFiscais().Count()) + "</QuantidadeRps><ListaRps>" + xml +
          "</ListaRps></LoteRps><Versao>1.00</Versao>";
  }
  r.ArquivoEnvio = Abrir(tag, *e) + UnidadeGestora() + xml + "</" + tag + ">";
}

void TFiscNFSeProviderAgili::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                               const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  for (const TFiscXmlNode* m : (l ? l : raiz)->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem)
      r.AdicionarErro(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
}

void TFiscNFSeProviderAgili::Ler(TNFSeWebserviceResponse& r, const std::function<void(const TFiscXmlNode*)>& ler) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem elemento raiz.");
    // A plain-text answer or an error page is the vendor's refusal, never a success.
    if (raiz->LocalName() == "a" || dfe::texto::LetrasENumerosMaiusculas(raiz->LocalName()) == "HTML") {
      std::string t = texto::TrimFisc(raiz->Content());
      if (t.size() > 500) t.resize(500);
      return (void)r.AdicionarErro({}, t.empty() ? std::string("Resposta sem conteúdo XML.") : t);
    }
    LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    ler(raiz);
  });
}

int TFiscNFSeProviderAgili::GuardarNota(const TFiscXmlNode* nfse, std::string* numeroRps, std::string* serieRps) {
  const TFiscXmlNode* d = Filho(nfse, "DeclaracaoPrestacaoServico");
  const TFiscXmlNode* rps = d ? Filho(d, "Rps") : nullptr;
  if (!rps) return 1;
  const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
  if (!id) return 2;
  const std::string numero = Texto(id, "Numero");
  if (numeroRps) *numeroRps = numero;
  if (serieRps) *serieRps = Texto(id, "Serie");
  TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(numero), nfse->OuterXml());
  SalvarXmlNfse(n);
  return 0;
}

void TFiscNFSeProviderAgili::GuardarLista(TNFSeWebserviceResponse& r, const TFiscXmlNode* lista, std::string* numeroRps) {
  bool alguma = false;
  if (lista)
    for (const TFiscXmlNode* n : lista->Childrens()) {
      if (n->NodeType() != dfe::ntElement || n->LocalName() != "Nfse") continue;
      alguma = true;
      if (GuardarNota(n, numeroRps) == 1) break;
    }
  if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
}

void TFiscNFSeProviderAgili::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    TNFSeResumoCollectionItem* ultimo = nullptr;
    for (const TFiscXmlNode* nf : raiz->Childrens()) {
      if (nf->NodeType() != dfe::ntElement || nf->LocalName() != "Nfse") continue;
      TNFSeResumoCollectionItem& res = r.Resumos().New();
      std::string numero, serie;
      if (GuardarNota(nf, &numero, &serie) != 0) break;
      res.NumeroRps = numero;
      res.SerieRps = serie;
      res.NumeroNota = Texto(nf, "Numero");
      res.CodigoVerificacao = Texto(nf, "CodigoAutenticidade");
      res.Situacao = Texto(Filho(nf, "SituacaoNfse"), "Codigo");
      res.DescSituacao = res.Situacao == "-8" ? "EMITIDO" : res.Situacao == "-2" ? "CANCELADO" : "";
      ultimo = &res;
    }
    if (r.ModoEnvio == meUnitario && ultimo) {
      r.NumeroRps = ultimo->NumeroRps;
      r.NumeroNota = ultimo->NumeroNota;
      r.CodigoVerificacao = ultimo->CodigoVerificacao;
      r.SerieRps = ultimo->SerieRps;
      r.Situacao = ultimo->Situacao;
      r.DescSituacao = ultimo->DescSituacao;
    }
  });
}

void TFiscNFSeProviderAgili::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio = Abrir("ConsultarLoteRpsEnvio", FConfigMsgDados.ConsultarLote) + UnidadeGestora() +
                   BlocoPrestador() + "<Protocolo>" + texto::EscaparXml(r.Protocolo) +
                   "</Protocolo><Versao>1.00</Versao></ConsultarLoteRpsEnvio>";
}
void TFiscNFSeProviderAgili::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    r.Situacao = Texto(raiz, "Situacao");
    if (const TFiscXmlNode* l = Filho(raiz, "ListaNfse")) GuardarLista(r, l);
  });
}

void TFiscNFSeProviderAgili::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return (void)r.AdicionarErro("X103", "Série do Rps não informada.");
  if (r.TipoRps.empty()) return (void)r.AdicionarErro("X104", "Tipo do Rps não informado.");
  r.ArquivoEnvio = Abrir("ConsultarNfseRpsEnvio", FConfigMsgDados.ConsultarNFSeRps) + UnidadeGestora() +
                   "<IdentificacaoRps><Numero>" + texto::EscaparXml(r.NumeroRps) + "</Numero><Serie>" +
                   texto::EscaparXml(r.SerieRps) + "</Serie><Tipo>" + texto::EscaparXml(r.TipoRps) +
                   "</Tipo></IdentificacaoRps>" + BlocoPrestador() + "<Versao>1.00</Versao></ConsultarNfseRpsEnvio>";
}
void TFiscNFSeProviderAgili::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) { GuardarLista(r, raiz, &r.NumeroRps); });
}

void TFiscNFSeProviderAgili::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorFaixa && i.tpConsulta != tcPorPeriodo)
    return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X105", "Número Inicial da NFSe não informado.");
  if (i.NumeroFinNFSe.empty()) return (void)r.AdicionarErro("X106", "Número Final da NFSe não informado.");
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = ComDeclaracaoUtf8(
      Abrir("ConsultarNfseFaixaEnvio", FConfigMsgDados.ConsultarNFSePorFaixa) + UnidadeGestora() + BlocoPrestador() +
      "<NumeroNfseInicial>" + texto::EscaparXml(i.NumeroIniNFSe) + "</NumeroNfseInicial><NumeroNfseFinal>" +
      texto::EscaparXml(i.NumeroFinNFSe) + "</NumeroNfseFinal><Versao>1.00</Versao></ConsultarNfseFaixaEnvio>");
}
void TFiscNFSeProviderAgili::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    if (const TFiscXmlNode* l = Filho(raiz, "ListaNfse")) GuardarLista(r, l);
  });
}

void TFiscNFSeProviderAgili::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = ComDeclaracaoUtf8(
      Abrir("CancelarNfseEnvio", FConfigMsgDados.CancelarNFSe) + UnidadeGestora() +
      "<PedidoCancelamento><IdentificacaoNfse><Numero>" + texto::EscaparXml(i.NumeroNFSe) + "</Numero>" +
      BlocoPrestador() + "</IdentificacaoNfse><CodigoCancelamento>" + texto::EscaparXml(i.CodCancelamento) +
      "</CodigoCancelamento><JustificativaCancelamento>" + texto::EscaparXml(i.MotCancelamento) +
      "</JustificativaCancelamento><Versao>1.00</Versao></PedidoCancelamento></CancelarNfseEnvio>");
}
void TFiscNFSeProviderAgili::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    r.Data = DataHora(raiz, "DataHora");
    r.Protocolo = Texto(raiz, "ProtocoloRequerimentoCancelamento");
  });
}

void TFiscNFSeProviderAgili::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (r.PedCanc.empty()) return (void)r.AdicionarErro("X107", "Pedido de Cancelamento não informado.");
  if (notas.Count() < 1) return (void)r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (notas.Count() > 1)
    return (void)r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                             std::to_string(notas.Count()));
  TNotaFiscal& nota = notas.Items(0);
  nota.GerarXML();
  const std::string x = texto::TrocarQuebraDeLinha(SemDeclaracao(nota.XmlRps), "");
  nota.XmlRps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
  if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) nota.GravarXML({}, {}, txmlRPS);
  GravarRpsSemChave();
  const TDocElement& e = FConfigMsgDados.SubstituirNFSe;
  r.ArquivoEnvio = ComDeclaracaoUtf8(Abrir("SubstituirNfseEnvio", e) + SemDeclaracao(r.PedCanc) + EnvolverRps(x) +
                                     "</SubstituirNfseEnvio>");
}
void TFiscNFSeProviderAgili::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "RetSubstituicao");
    if (!ret) return;
    r.RetCancelamento().DataHora = DataHora(Filho(ret, "NfseSubstituida"), "DataHora");
    GuardarLista(r, Filho(ret, "NfseSubstituidora"));
  });
}

}  // namespace quinvo::nfse
