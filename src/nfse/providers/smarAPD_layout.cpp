#include "nfse/providers/smarAPD_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/clock.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscVariant;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

std::string HashSenhaSmarAPD(const std::string& senha) {
  std::string b = texto::Utf8ParaWin1252(senha);
  // Upper case as the Windows-1252 code page knows it.
  for (char& ch : b) {
    const auto u = static_cast<unsigned char>(ch);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) ch = static_cast<char>(u - 0x20);
    else if (u == 0x9A || u == 0x9C || u == 0x9E) ch = static_cast<char>(u - 0x10);
    else if (u == 0xFF) ch = static_cast<char>(0x9F);
  }
  return crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA1, b));
}

std::string EnvolverPrimeiro(const std::string& xml, std::string_view tag) {
  std::string minus = xml;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string t(tag);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string plano = "<" + std::string(tag) + ">";
  const std::string fecha = "</" + std::string(tag) + ">";
  for (size_t p = 0; (p = minus.find('<', p)) != std::string::npos; ++p) {
    size_t nome = p + 1;
    const size_t fim = minus.find_first_of(" \t\r\n/>", nome);
    if (fim == std::string::npos) break;
    const size_t dp = minus.find(':', nome);
    if (dp != std::string::npos && dp < fim) nome = dp + 1;
    if (minus.compare(nome, fim - nome, t) != 0) continue;
    const size_t a = minus.find('>', p);
    if (a == std::string::npos || minus[a - 1] == '/') return plano + fecha;
    size_t b = minus.rfind(t + ">");
    b = b == std::string::npos || b <= a ? xml.size() : minus.rfind('<', b);
    return plano + xml.substr(a + 1, b - a - 1) + fecha;
  }
  return plano + xml + fecha;
}

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA

std::string Dma(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
bool ComNumero(const TNFSe& n) {
  const std::string t = texto::TrimFisc(n.Numero);
  if (t.empty() || t.size() > 18 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  return std::strtoll(t.c_str(), nullptr, 10) > 0;
}
std::string TipoPessoa(const TNFSe& n) {
  if (n.Tomador.Endereco.CodigoMunicipio == "9999999") return "O";
  return texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj).size() == 11 ? "F" : "J";
}

#define TOM(x) QV(c.n.Tomador.x)
#define VAL(x) QV(c.n.Servico.Valores.x)
const TCampo kInicio[] = {
    Linha(tcStr, "numeronfd", 1, 12, 1, QV(ComNumero(c.n) ? texto::TrimFisc(c.n.Numero) : std::string("0"))),
    Linha(tcStr, "codseriedocumento", 1, 12, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "codnaturezaoperacao", 1, 12, 1, QV(NaturezaOperacaoToStr(c.n.NaturezaOperacao))),
    Linha(tcStr, "codigocidade", 1, 1, 1, QV(std::string("3"))),
    Linha(tcStr, "inscricaomunicipalemissor", 1, 11, 1, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    Linha(tcStr, "dataemissao", 1, 21, 1, QV(Dma(c.n.DataEmissao))),
    Linha(tcStr, "razaotomador", 1, 120, 1, TOM(RazaoSocial)),
    Linha(tcStr, "tppessoa", 1, 1, 1, QV(TipoPessoa(c.n))),
    Linha(tcStr, "nomefantasiatomador", 1, 120, 1, TOM(NomeFantasia)),
    Linha(tcStr, "enderecotomador", 1, 50, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "numeroendereco", 1, 50, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "cidadetomador", 1, 50, 1, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "estadotomador", 1, 50, 1, TOM(Endereco.UF)),
    Linha(tcStr, "paistomador", 1, 50, 1, TOM(Endereco.xPais)),
    Linha(tcStr, "fonetomador", 1, 50, 1, TOM(Contato.Telefone)),
    Linha(tcStr, "ceptomador", 1, 8, 1, QV(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
    Linha(tcStr, "bairrotomador", 1, 50, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "emailtomador", 1, 50, 1, TOM(Contato.Email)),
    Linha(tcStr, "cpfcnpjtomador", 1, 14, 1,
          QV(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj))),
    Linha(tcStr, "inscricaoestadualtomador", 1, 14, 1,
          QV(texto::SomenteNumeros(c.n.Tomador.IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "inscricaomunicipaltomador", 1, 14, 0,
          QV(texto::SomenteNumeros(c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal))),
    Linha(tcStr, "observacao", 1, 50, 1, QV(c.Livre(c.n.OutrasInformacoes))),
};
const TCampo kFim[] = {
    Linha(tcStr, "razaotransportadora", 1, 255, 0, QV(c.n.Transportadora.xNomeTrans)),
    Linha(tcStr, "cpfcnpjtransportadora", 1, 20, 0,
          QV(texto::LetrasENumerosMaiusculas(c.n.Transportadora.xCpfCnpjTrans))),
    Linha(tcStr, "enderecotransportadora", 1, 255, 0, QV(c.n.Transportadora.xEndTrans)),
    Linha(tcStr, "tipofrete", 1, 1, 1, QV(std::string("2"))),
    Linha(tcStr, "pesoliquido", 1, 1, 1, QV(std::string("0"))),
    Linha(tcStr, "pesobruto", 1, 1, 1, QV(std::string("0"))),
    Linha(tcDe2, "pis", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "cofins", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "csll", 1, 15, 1, VAL(ValorCsll)),
    Linha(tcDe2, "irrf", 1, 15, 1, VAL(ValorIr)),
    Linha(tcDe2, "inss", 1, 15, 1, VAL(ValorInss)),
    Linha(tcStr, "descdeducoesconstrucao", 1, 500, 0, VAL(JustificativaDeducao)),
    Linha(tcDe2, "totaldeducoesconstrucao", 1, 15, 0, VAL(ValorDeducoes)),
    Linha(tcStr, "tributadonomunicipio", 1, 5, 1,
          QV(std::string(c.n.TipoTributacaoRPS == ttTribnoMun ? "true" : "false"))),
};
// The RPS of a note without its number (the lengths are the layout's).
const TCampo kRps[] = {
    Linha(tcStr, "numerort", 1, 2, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "codigoseriert", 1, 2, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "dataemissaort", 1, 21, 1, QV(Dma(c.n.DataEmissaoRps))),
};
const TCampo kFatorGerador[] = {
    Linha(tcStr, "fatorgerador", 1, 21, 0, QV(texto::FormatarDataHora(c.n.Competencia, "mmyyyy"))),
};
#undef VAL
#undef TOM

// The rows of one list entry, the entry through a context of its own.
template <class T>
struct TItemCtx {
  const TNFSe& n;
  const T& i;
};
#define ITEM(T, expr)                                      \
  [](const void* g) -> TFiscVariant {                      \
    const auto& c = *static_cast<const TItemCtx<T>*>(g);   \
    (void)c;                                               \
    return TFiscVariant(expr);                             \
  }
using TParcela = TParcelasCollectionItem;
using TItem = TItemServicoCollectionItem;
const TCampo kFatura[] = {
    Linha(tcStr, "numfatura", 1, 12, 1, ITEM(TParcela, c.i.Parcela)),
    Linha(tcStr, "vencimentofatura", 1, 12, 1, ITEM(TParcela, Dma(c.i.DataVencimento))),
    Linha(tcDe2, "valorfatura", 1, 12, 1, ITEM(TParcela, c.i.Valor)),
};
std::string ImpostoRetido(const TNFSe& n) {
  if (n.NaturezaOperacao == no400) return "i";
  const auto r = n.Servico.Valores.IssRetido;
  return r == stNormal || r == stSubstituicao ? "false" : "true";
}
const TCampo kServico[] = {
    Linha(tcDe2, "quantidade", 1, 15, 1, ITEM(TItem, c.i.Quantidade)),
    Linha(tcStr, "descricao", 1, 255, 1, ITEM(TItem, c.i.Descricao)),
    Linha(tcStr, "codatividade", 1, 20, 1, ITEM(TItem, c.i.CodServ)),
    Linha(tcDe4, "valorunitario", 1, 15, 1, ITEM(TItem, c.i.ValorUnitario)),
    Linha(tcDe2, "aliquota", 1, 15, 1, ITEM(TItem, c.i.Aliquota)),
    Linha(tcStr, "impostoretido", 1, 5, 1, ITEM(TItem, ImpostoRetido(c.n))),
};
#undef ITEM

template <class T>
void LinhasDe(TNFSeWClass& w, TFiscXmlNode* pai, std::span<const TCampo> linhas, const TItemCtx<T>& c) {
  for (const TCampo& f : linhas)
    if (auto e = w.AddNode(f.tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&c))) pai->AppendChild(std::move(e));
}

}  // namespace

bool TNFSeW_SmarAPD::TemNumeroNFSe() const { return ComNumero(NFSe); }

bool TNFSeW_SmarAPD::GerarXml() {
  Opcoes().DecimalChar = ',';
  ListaDeAlertas().Clear();
  Document().Clear();
  NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  auto raiz = CreateElement("nfd");
  raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
  EscreverLinhas(*this, raiz.get(), kInicio, c);
  if (NFSe.CondicaoPagamento.Parcelas.Count() > 0) raiz->AppendChild(GerarXMLTbFatura());
  raiz->AppendChild(GerarXMLTbServico());
  EscreverLinhas(*this, raiz.get(), kFim, c);
  if (!TemNumeroNFSe()) EscreverLinhas(*this, raiz.get(), kRps, c);
  if (!texto::EhDataZero(NFSe.Competencia)) EscreverLinhas(*this, raiz.get(), kFatorGerador, c);
  Document().SetRoot(std::move(raiz));
  return true;
}

TFiscXmlNodePtr TNFSeW_SmarAPD::GerarXMLTbFatura() {
  auto g = CreateElement("tbfatura");
  const auto& l = NFSe.CondicaoPagamento.Parcelas;
  for (int k = 0; k < l.Count(); ++k) {
    auto f = CreateElement("fatura");
    LinhasDe(*this, f.get(), kFatura, TItemCtx<TParcela>{NFSe, l[k]});
    g->AppendChild(std::move(f));
  }
  if (l.Count() > 10) AlertarOcorrencias(l.Count(), 10, "#1", "fatura");
  return g;
}

TFiscXmlNodePtr TNFSeW_SmarAPD::GerarXMLTbServico() {
  auto g = CreateElement("tbservico");
  const auto& l = NFSe.Servico.ItemServico;
  for (int k = 0; k < l.Count(); ++k) {
    auto s = CreateElement("servico");
    LinhasDe(*this, s.get(), kServico, TItemCtx<TItem>{NFSe, l[k]});
    g->AppendChild(std::move(s));
  }
  if (l.Count() > 10) AlertarOcorrencias(l.Count(), 10, "#1", "servico");
  return g;
}

// ---- reader ------------------------------------------------------------------

namespace {

std::string Antes(const std::string& s, const std::string& sep) {
  const size_t p = s.find(sep);
  return p == std::string::npos ? s : s.substr(0, p);
}
std::string Depois(const std::string& s, const std::string& sep) {
  const size_t p = s.find(sep);
  return p == std::string::npos ? std::string() : s.substr(p + sep.size());
}
void Totais(TValores& v) {
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

}  // namespace

bool TNFSeR_SmarAPD::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("nfdok") != std::string::npos ? txmlNFSe : txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_SmarAPD::LerXmlNfse(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* ok = Filho(raiz, "nfdok");
  const TFiscXmlNode* ds = Filho(ok ? ok : raiz, "NewDataSet");
  const TFiscXmlNode* r = ds ? Filho(ds, "NOTA_FISCAL") : nullptr;
  if (!r) return true;
  TNFSe& n = NFSe;
  auto q = [&](const std::string& s) { return ComCRLF(s, FpQuebradeLinha); };
  n.SituacaoNfse = snNormal;
  n.Numero = Texto(r, "NumeroNota");
  n.InfID.ID = texto::SomenteNumeros(n.Numero);
  n.CodigoVerificacao = Texto(r, "ChaveValidacao");
  n.DataEmissao = n.DataEmissaoRps = n.Competencia = n.dhRecebimento = DataDMALida(Texto(r, "DataEmissao"));
  if (Filho(r, "NaturezaOperacao")) n.NaturezaOperacao = StrToNaturezaOperacao(Texto(r, "NaturezaOperacao"));
  n.OutrasInformacoes = q(Texto(r, "Observacao"));
  if (Texto(r, "SituacaoNf") == "Cancelada") {
    n.SituacaoNfse = snCancelado;
    n.NfseCancelamento.DataHora = n.DataEmissao;
  }
  n.IdentificacaoRps.Numero = Texto(r, "NumeroRps");
  n.IdentificacaoRps.Tipo = trRPS;
  auto& p = n.Prestador;
  p.RazaoSocial = Texto(r, "TimbreContribuinteLinha1");
  // "street, number - district"
  const std::string l2 = Texto(r, "TimbreContribuinteLinha2");
  p.Endereco.Endereco = texto::TrimFisc(Antes(l2, ","));
  p.Endereco.Numero = texto::TrimFisc(Antes(Depois(l2, ","), "-"));
  p.Endereco.Bairro = texto::TrimFisc(Depois(l2, "-"));
  p.Endereco.Complemento.clear();
  // "... - city - UF"
  const std::string l3 = Depois(Texto(r, "TimbreContribuinteLinha3"), "-");
  p.Endereco.xMunicipio = texto::TrimFisc(Antes(l3, "-"));
  p.Endereco.UF = texto::TrimFisc(Depois(l3, "-"));
  p.Contato.Telefone = Texto(r, "TelefoneTomador");
  p.Contato.Email.clear();
  // "Inscrição Municipal: <im> CPF/CNPJ: <doc>", the label 21 characters long.
  // Positions counted in characters (the code page's single bytes).
  const std::string l4 = texto::Utf8ParaWin1252(Texto(r, "TimbreContribuinteLinha4"));
  if (const size_t qp = l4.find("CPF/CNPJ:"); qp != std::string::npos) {
    auto trecho = [&](size_t a, size_t n) { return texto::TrimFisc(texto::Win1252ParaUtf8(l4.substr(a, n))); };
    p.IdentificacaoPrestador.InscricaoMunicipal = qp > 22 ? trecho(21, qp - 22) : std::string();
    p.IdentificacaoPrestador.CpfCnpj = l4.size() > qp + 10 ? trecho(qp + 10, std::string::npos) : std::string();
  }
  auto& t = n.Tomador;
  t.RazaoSocial = Texto(r, "ClienteNomeRazaoSocial");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "ClienteInscricaoMunicipal");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "ClienteCNPJCPF");
  t.Endereco.Endereco = Texto(r, "ClienteEndereco");
  t.Endereco.Numero = Texto(r, "ClienteNumeroLogradouro");
  t.Endereco.Bairro = Texto(r, "ClienteBairro");
  t.Endereco.xMunicipio = Texto(r, "ClienteCidade");
  t.Endereco.UF = Texto(r, "ClienteUF");
  t.Endereco.CEP = Texto(r, "ClienteCEP");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.CodigoMunicipio = "0";
  t.Contato.Email = Texto(r, "ClienteEmail");
  t.Contato.Telefone = Texto(r, "ClienteFone");
  auto& s = n.Servico;
  s.CodigoCnae = s.CodigoTributacaoMunicipio = Texto(r, "CodigoAtividade");
  s.CodigoMunicipio.clear();
  auto& v = s.Valores;
  v.Aliquota = DecimalLido(r, "Aliquota");
  auto retido = [&](const TFiscXmlNode* e) {
    if (Texto(e, "ImpostoRetido") == "true") {
      v.IssRetido = stRetencao;
      v.ValorIssRetido = DecimalLido(r, "ISSQNCliente");
    } else {
      v.IssRetido = stNormal;
    }
  };
  retido(r);
  v.ValorPis = DecimalLido(r, "Pis");
  v.ValorCofins = DecimalLido(r, "Cofins");
  v.ValorInss = DecimalLido(r, "Inss");
  v.ValorIr = DecimalLido(r, "Irrf");
  v.ValorCsll = DecimalLido(r, "Csll");
  n.MotivoCancelamento.clear();
  n.Intermediario.Identificacao.CpfCnpj.clear();
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  s.Discriminacao.clear();
  v.ValorServicos = 0;
  s.ItemServico.Clear();
  for (const TFiscXmlNode* i : r->Childrens()) {
    if (i->NodeType() != dfe::ntElement || i->LocalName() != "ITENS") continue;
    auto& it = s.ItemServico.New();
    it.Quantidade = DecimalLido(i, "Quantidade");
    it.ItemListaServico = Texto(i, "CodigoAtividade");
    it.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(it.ItemListaServico));
    it.Descricao = q(Texto(i, "Servico"));
    it.ValorUnitario = DecimalLido(i, "ValorUnitario");
    it.ValorTotal = DecimalLido(i, "ValorTotal");
    it.Aliquota = DecimalLido(i, "Aliquota");
    it.Tributavel = snSim;
    retido(i);
    v.Aliquota = it.Aliquota;
    v.ValorServicos += it.ValorTotal;
    s.Discriminacao += (s.Discriminacao.empty() ? "" : "\r\n") + it.Descricao;
  }
  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  Totais(v);
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido + v.RetencoesFederais);
  v.BaseCalculo = v.ValorLiquidoNfse;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerCampoLink();
  return true;
}

bool TNFSeR_SmarAPD::LerXmlRps(const TFiscXmlNode* raiz) {
  TNFSe& n = NFSe;
  auto q = [&](const std::string& s) { return ComCRLF(s, FpQuebradeLinha); };
  n.IdentificacaoRps.Serie = Texto(raiz, "codseriedocumento");
  n.IdentificacaoRps.Numero = Texto(raiz, "numerort");
  n.DataEmissaoRps = DataDMALida(Texto(raiz, "dataemissaort"));
  const std::string fg = texto::SomenteNumeros(Texto(raiz, "fatorgerador"));
  if (fg.size() == 6) {
    const int mes = std::atoi(fg.substr(0, 2).c_str()), ano = std::atoi(fg.substr(2).c_str());
    if (mes >= 1 && mes <= 12 && ano > 0) n.Competencia = dfe::EncodeDateTime(ano, mes, 1);
  }
  if (Filho(raiz, "codnaturezaoperacao"))
    n.NaturezaOperacao = StrToNaturezaOperacao(Texto(raiz, "codnaturezaoperacao"));
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(raiz, "inscricaomunicipalemissor");
  n.DataEmissao = DataDMALida(Texto(raiz, "dataemissao"));
  const std::string numero = Texto(raiz, "numeronfd");
  if (numero != "0") n.Numero = numero;
  auto& t = n.Tomador;
  t.RazaoSocial = Texto(raiz, "razaotomador");
  t.Endereco.CodigoMunicipio = Texto(raiz, "tppessoa") == "O" ? "9999999" : "0";
  t.NomeFantasia = Texto(raiz, "nomefantasiatomador");
  t.Endereco.Endereco = Texto(raiz, "enderecotomador");
  t.Endereco.Numero = Texto(raiz, "numeroendereco");
  t.Endereco.xMunicipio = Texto(raiz, "cidadetomador");
  t.Endereco.UF = Texto(raiz, "estadotomador");
  t.Endereco.xPais = Texto(raiz, "paistomador");
  t.Contato.Telefone = Texto(raiz, "fonetomador");
  t.Endereco.CEP = Texto(raiz, "ceptomador");
  t.Endereco.Bairro = Texto(raiz, "bairrotomador");
  t.Contato.Email = Texto(raiz, "emailtomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(raiz, "cpfcnpjtomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(raiz, "inscricaoestadualtomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(raiz, "inscricaomunicipaltomador");
  n.OutrasInformacoes = q(Texto(raiz, "observacao"));
  LerTbFatura(raiz);
  LerTbServico(raiz);
  n.Transportadora.xNomeTrans = Texto(raiz, "razaotransportadora");
  n.Transportadora.xCpfCnpjTrans = Texto(raiz, "cpfcnpjtransportadora");
  n.Transportadora.xEndTrans = Texto(raiz, "enderecotransportadora");
  auto& v = n.Servico.Valores;
  v.ValorPis = DecimalLido(raiz, "pis");
  v.ValorCofins = DecimalLido(raiz, "cofins");
  v.ValorCsll = DecimalLido(raiz, "csll");
  v.ValorIr = DecimalLido(raiz, "irrf");
  v.ValorInss = DecimalLido(raiz, "inss");
  v.JustificativaDeducao = Texto(raiz, "descdeducoesconstrucao");
  v.ValorDeducoes = DecimalLido(raiz, "totaldeducoesconstrucao");
  Totais(v);
  return true;
}

void TNFSeR_SmarAPD::LerTbFatura(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* g = Filho(raiz, "tbfatura");
  if (!g) return;
  auto& l = NFSe.CondicaoPagamento.Parcelas;
  l.Clear();
  for (const TFiscXmlNode* f : g->Childrens()) {
    if (f->NodeType() != dfe::ntElement || f->LocalName() != "fatura") continue;
    auto& p = l.New();
    p.Parcela = Texto(f, "numfatura");
    p.DataVencimento = DataDMALida(Texto(f, "vencimentofatura"));
    p.Valor = DecimalLido(f, "valorfatura");
  }
}

void TNFSeR_SmarAPD::LerTbServico(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* g = Filho(raiz, "tbservico");
  if (!g) return;
  auto& l = NFSe.Servico.ItemServico;
  l.Clear();
  for (const TFiscXmlNode* s : g->Childrens()) {
    if (s->NodeType() != dfe::ntElement || s->LocalName() != "servico") continue;
    auto& i = l.New();
    i.Quantidade = DecimalLido(s, "quantidade");
    i.Descricao = ComCRLF(Texto(s, "descricao"), FpQuebradeLinha);
    i.CodServ = Texto(s, "codatividade");
    i.ValorUnitario = DecimalLido(s, "valorunitario");
    i.Aliquota = DecimalLido(s, "aliquota");
    NFSe.Servico.Valores.IssRetido = Texto(s, "impostoretido") == "true" ? stRetencao : stNormal;
    i.ValorTotal = i.Quantidade * i.ValorUnitario;
  }
}

// ---- web service ---------------------------------------------------------------

std::vector<std::string> TFiscNFSeXWebserviceSmarAPD::FormasCredenciais() const {
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  return {HashSenhaSmarAPD(senha)};
}

std::string TFiscNFSeXWebserviceSmarAPD::MontarIdentificacaoUsuario() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<cpfUsuario>" + texto::EscaparXml(e.WSUser) + "</cpfUsuario><hashSenha>" + HashSenhaSmarAPD(e.WSSenha) +
         "</hashSenha>";
}

namespace {
// The message as the text of an element: "&" too, so that the entities of
// its own values survive the server's reading of the text.
std::string Escapado(const std::string& m) { return dfe::EscaparTagsXml(texto::Substituir(m, "&", "&amp;")); }
}  // namespace

std::string TFiscNFSeXWebserviceSmarAPD::Chamar(const char* operacao, const std::string& conteudo,
                                                const std::string& m) {
  MsgOrig = m;
  const std::string corpo = std::string("<sil:") + operacao + " xmlns:sil=\"" + kNameSpaceSmarAPD + "\">" + conteudo +
                            "</sil:" + operacao + ">";
  return Executar("", corpo, {}, {});
}

std::string TFiscNFSeXWebserviceSmarAPD::Recepcionar(const std::string&, const std::string& m) {
  return Chamar("nfdEntrada", MontarIdentificacaoUsuario() + "<nfd>" + Escapado(m) + "</nfd>", m);
}
std::string TFiscNFSeXWebserviceSmarAPD::ConsultarLote(const std::string&, const std::string& m) {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  return Chamar("nfdSaida",
                MontarIdentificacaoUsuario() + "<inscricaoMunicipal>" + texto::EscaparXml(e.InscMun) +
                    "</inscricaoMunicipal><recibo>" + Escapado(m) + "</recibo>",
                m);
}
std::string TFiscNFSeXWebserviceSmarAPD::ConsultarLinkNFSe(const std::string&, const std::string& m) {
  return Chamar("urlNfd", m, m);
}
std::string TFiscNFSeXWebserviceSmarAPD::Cancelar(const std::string&, const std::string& m) {
  return Chamar("nfdEntradaCancelar", MontarIdentificacaoUsuario() + "<nfd>" + Escapado(m) + "</nfd>", m);
}

std::string TFiscNFSeXWebserviceSmarAPD::TratarXmlRetornado(const std::string& aXML) {
  std::string s = ExtrairBody(texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML));
  // A fault in the body is an error whatever the HTTP status and declaration said.
  if (s.find("Fault") != std::string::npos) VerificarFalhaSoap(s);
  s = dfe::RemoverQuebrasDeLinha(s);
  // A message quoting a tag ("tag <x>") keeps it as "tag [x]".
  if (s.find("tag &lt;") != std::string::npos) {
    s = texto::Substituir(s, "tag &lt;", "tag [");
    s = texto::Substituir(s, "&gt;", "]");
  }
  s = SemDeclaracao(provedores::DecodificarEntidades(s));
  return texto::TrimFisc(dfe::RemoverEspacosEntreTags(s));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderSmarAPD::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador = "id";
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarLinkNfse = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  auto& a = FConfigAssinar;
  if (a.Assinaturas == taConfigProvedor) a.LoteRps = a.CancelarNFSe = true;
  a.IncluirURI = false;
  SetXmlNameSpace(kNameSpaceSmarAPD);
  auto& m = FConfigMsgDados;
  m.CancelarNFSe.xmlns.clear();
  m.LoteRps.InfElemento = "nfd";
  m.LoteRps.DocElemento = "tbnfd";
  m.CancelarNFSe.InfElemento = "nfdEntradaCancelar";
  m.CancelarNFSe.DocElemento = "nfd";
  SetNomeXSD("***");
  auto& x = FConfigSchemas;
  x.Recepcionar = "WSEntradaNfd.xsd";
  x.ConsultarLote = "WSSaidaNfd.xsd";
  x.CancelarNFSe = "WSEntradaCancelar.xsd";
  x.ConsultarLinkNFSe = "WSUtil.xsd";
  x.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSmarAPD::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SmarAPD>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSmarAPD::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SmarAPD>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSmarAPD::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSmarAPD>(m, "text/xml");
}

void TFiscNFSeProviderSmarAPD::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  FConfigGeral.FormatoArqEnvio = s == TServicoNFSe::ConsultaLinkNFSe ? tfaTxt : tfaXml;
  TOwnLayoutProvider::Preparar(s, r);
}

void TFiscNFSeProviderSmarAPD::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<tbnfd>" + p.Xml + "</tbnfd>";
}

void TFiscNFSeProviderSmarAPD::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                 const std::string&, const std::string& mensagem) {
  if (!raiz) return;
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != mensagem) continue;
    const std::string texto = m->Content();
    if (texto.find("Erro:") != std::string::npos) {
      const TFiscXmlNode* interno = Filho(m, mensagem);
      r.AdicionarErro({}, texto::TrimFisc(interno ? interno->Content() : texto));
    } else if (const std::string codigo = Texto(m, "Codigo"), descricao = Texto(m, "Descricao");
               !codigo.empty() && !descricao.empty()) {
      r.AdicionarErro(codigo, descricao);
    }
  }
}

void TFiscNFSeProviderSmarAPD::TratarRetornoSmarAPD(TNFSeWebserviceResponse& r,
                                                    const std::function<void(const TFiscXmlNode*)>& ler) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, {}, "return");
    r.Sucesso = r.Erros().Count() == 0;
    if (raiz && ler) ler(raiz);
  });
}

void TFiscNFSeProviderSmarAPD::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  TratarRetornoSmarAPD(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "return");
    const TFiscXmlNode* nfd = ret ? Filho(ret, "nfd") : nullptr;
    const TFiscXmlNode* recibo = nfd ? Filho(nfd, "recibo") : nullptr;
    if (!recibo) return;
    r.Protocolo = Texto(recibo, "codrecibo");
    r.Data = DataDMALida(Texto(recibo, "datahora"));
    // The answer's verdict; an error so that it stands (success is the absence of errors).
    if (Texto(recibo, "Sucesso") == "N" && r.Erros().Count() == 0)
      r.AdicionarErro({}, "Lote não aceito pelo WebService (Sucesso = N).");
  });
}

void TFiscNFSeProviderSmarAPD::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio = "<recibo><codrecibo>" + texto::EscaparXml(r.Protocolo) + "</codrecibo></recibo>";
}

void TFiscNFSeProviderSmarAPD::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  TratarRetornoSmarAPD(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "return");
    bool algum = false;
    if (ret)
      for (const TFiscXmlNode* t : ret->Childrens()) {
        if (t->NodeType() != dfe::ntElement || t->LocalName() != "tbnfd") continue;
        algum = true;
        const TFiscXmlNode* ok = Filho(t, "nfdok");
        const TFiscXmlNode* ds = ok ? Filho(ok, "NewDataSet") : nullptr;
        const TFiscXmlNode* nf = ds ? Filho(ds, "NOTA_FISCAL") : nullptr;
        if (!nf) {
          r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
          continue;
        }
        r.NumeroNota = Texto(nf, "NumeroNota");
        const std::string rps = Texto(nf, "NumeroRps");
        TNotaFiscal& n = CarregarXmlNfse(rps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(rps), t->OuterXml());
        SalvarXmlNfse(n);
      }
    if (!algum) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    r.Sucesso = r.Erros().Count() == 0;
  });
}

void TFiscNFSeProviderSmarAPD::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const auto& i = r.InfConsultaLinkNFSe();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return (void)r.AdicionarErro("X112", "Série da NFSe não informada.");
  const auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  r.ArquivoEnvio = "<codigoMunicipio>" + std::to_string(cfg.CodigoMunicipio()) + "</codigoMunicipio><numeroNfd>" +
                   texto::EscaparXml(i.NumeroNFSe) + "</numeroNfd><serieNfd>" + texto::EscaparXml(i.SerieNFSe) +
                   "</serieNfd><inscricaoMunicipal>" + texto::SomenteNumeros(cfg.Emitente.InscMun) +
                   "</inscricaoMunicipal>";
}

void TFiscNFSeProviderSmarAPD::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  TratarRetornoSmarAPD(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "return");
    const TFiscXmlNode* util = ret ? Filho(ret, "util") : nullptr;
    if (!util) {
      r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      r.Sucesso = false;
      return;
    }
    r.Link = Texto(util, "urlAutenticidade");
    r.Protocolo.clear();
    std::string maius = r.Link;
    std::transform(maius.begin(), maius.end(), maius.begin(), [](unsigned char c) { return std::toupper(c); });
    if (const size_t p = maius.find("&CHAVE="); p != std::string::npos)
      r.Protocolo = texto::TrimFisc(r.Link.substr(p + 7, 12));
  });
}

void TFiscNFSeProviderSmarAPD::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  r.ArquivoEnvio = "<nfd><inscricaomunicipalemissor>" + texto::SomenteNumeros(e.InscMun) +
                   "</inscricaomunicipalemissor><numeronf>" + texto::EscaparXml(i.NumeroNFSe) +
                   "</numeronf><motivocancelamento>" + texto::EscaparXml(i.MotCancelamento) +
                   "</motivocancelamento><datacancelamento>" + texto::FormatarDataHora(NowLocal(), "dd/mm/yyyy") +
                   "</datacancelamento></nfd>";
}

void TFiscNFSeProviderSmarAPD::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { TratarRetornoSmarAPD(r, {}); }

}  // namespace quinvo::nfse
