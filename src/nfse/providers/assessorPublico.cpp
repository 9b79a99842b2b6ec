#include "nfse/providers/assessorPublico.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/provider_dados.h"
#include "platform/crypto/crypto.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA

// The zero date as the vendor knows it, 30/12/1899.
std::string DataDMA(TDateTime d) {
  return texto::EhDataZero(d) ? std::string("30/12/1899") : texto::FormatarDataHora(d, "dd/mm/yyyy");
}
// A zero time (midnight, or no date) is no time.
std::string Hora(TDateTime d) {
  const std::string h = texto::FormatarDataHora(d, "hh:nn:ss");
  return h == "00:00:00" ? std::string() : h;
}
bool Fora(const TNFSe& n) {
  return n.Servico.CodigoMunicipio != std::to_string(n.Servico.MunicipioIncidencia) &&
         n.Servico.LocalPrestacao != lpMunicipio;
}

#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)
const TCampo kInicio[] = {
    Linha(tcStr, "LOTE", 1, 15, 1, QV(c.n.NumeroLote)),
    Linha(tcStr, "SEQUENCIA", 1, 15, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "DATAEMISSAO", 1, 10, 1, QV(DataDMA(c.n.DataEmissao))),
    Linha(tcStr, "HORAEMISSAO", 1, 10, 1, QV(Hora(c.n.DataEmissao))),
    Linha(tcStr, "LOCAL", 1, 1, 1, QV(std::string(Fora(c.n) ? "F" : "D"))),
};
const TCampo kFora[] = {
    Linha(tcStr, "UFFORA", 1, 2, 1, QV(c.n.Servico.UFPrestacao)),
    Linha(tcStr, "MUNICIPIOFORA", 1, 7, 1, QV(std::to_string(c.n.Servico.MunicipioIncidencia))),
};
const TCampo kNota[] = {
    Linha(tcStr, "SITUACAO", 1, 4, 1, QV(std::to_string(c.n.Situacao))),
    Linha(tcStr, "RETIDO", 1, 1, 1, QV(std::string(c.n.Servico.Valores.IssRetido == stRetencao ? "S" : "N"))),
    Linha(tcStr, "ATIVIDADE", 1, 10, 1, QV(c.n.Servico.CodigoCnae)),
    Linha(tcDe2, "ALIQUOTAAPLICADA", 1, 5, 1, VAL(Aliquota)),
    Linha(tcDe2, "DEDUCAO", 1, 15, 1, VAL(ValorDeducoes)),
    Linha(tcDe2, "IMPOSTO", 1, 15, 1, VAL(valorOutrasRetencoes)),
    Linha(tcDe2, "RETENCAO", 1, 15, 1, VAL(ValorIssRetido)),
    Linha(tcStr, "OBSERVACAO", 1, 1000, 1, QV(c.n.Servico.Discriminacao)),
    Linha(tcStr, "CPFCNPJ", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj)),
    Linha(tcStr, "RGIE", 1, 14, 1, TOM(IdentificacaoTomador.InscricaoEstadual)),
    Linha(tcStr, "NOMERAZAO", 1, 60, 1, TOM(RazaoSocial)),
    Linha(tcStr, "NOMEFANTASIA", 1, 60, 1, TOM(NomeFantasia)),
    Linha(tcStr, "MUNICIPIO", 1, 7, 1, TOM(Endereco.CodigoMunicipio)),
    Linha(tcStr, "BAIRRO", 1, 60, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "CEP", 1, 10, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "PREFIXO", 1, 10, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "LOGRADOURO", 1, 60, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "COMPLEMENTO", 1, 60, 1, TOM(Endereco.Complemento)),
    Linha(tcStr, "NUMERO", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "EMAIL", 1, 100, 1, TOM(Contato.Email)),
    Linha(tcStr, "DENTROPAIS", 1, 1, 1, QV(std::string("S"))),
    Linha(tcStr, "DATAVENCIMENTO", 1, 10, 0,
          QV(c.n.Vencimento > TDateTime{} ? DataDMA(c.n.Vencimento) : std::string())),
};
// Each federal retention and, when above zero, its "S" flag.
#define RETENCAO(tag, campo)                                                    \
  Linha(tcDe2, tag, 1, 15, 1, VAL(campo)),                                      \
      Linha(tcStr, "RET" tag, 1, 1, 0,                                          \
            QV(std::string(c.n.Servico.Valores.campo > 0 ? "S" : "")))
const TCampo kRetencoes[] = {
    RETENCAO("PIS", ValorPis), RETENCAO("COFINS", ValorCofins), RETENCAO("INSS", ValorInss),
    RETENCAO("IR", ValorIr),   RETENCAO("CSLL", ValorCsll),
};
#undef RETENCAO
#undef TOM
#undef VAL

// One "SERVICO": the context's note is the item's, through TItemCtx.
struct TItemCtx {
  const TItemServicoCollectionItem& i;
};
#define ITEM(campo) \
  [](const void* g) -> TFiscVariant { return TFiscVariant(static_cast<const TItemCtx*>(g)->i.campo); }
const TCampo kServico[] = {
    Linha(tcStr, "DESCRICAO", 1, 60, 1, ITEM(Descricao)),
    Linha(tcDe2, "VALORUNIT", 1, 15, 1, ITEM(ValorUnitario)),
    Linha(tcDe2, "QUANTIDADE", 1, 10, 1, ITEM(Quantidade)),
    Linha(tcDe2, "DESCONTO", 1, 10, 1, ITEM(DescontoIncondicionado)),
};
#undef ITEM

}  // namespace

bool TNFSeW_AssessorPublico::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  Opcoes().DecimalChar = '.';
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  auto raiz = CreateElement("NOTA");
  EscreverLinhas(*this, raiz.get(), kInicio, c);
  if (Fora(NFSe)) EscreverLinhas(*this, raiz.get(), kFora, c);
  EscreverLinhas(*this, raiz.get(), kNota, c);
  EscreverLinhas(*this, raiz.get(), kRetencoes, c);
  auto servicos = CreateElement("SERVICOS");
  const auto& itens = NFSe.Servico.ItemServico;
  for (int k = 0; k < itens.Count(); ++k) {
    auto s = CreateElement("SERVICO");
    const TItemCtx ic{itens[k]};
    for (const TCampo& f : kServico)
      if (auto e = AddNode(f.tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&ic))) s->AppendChild(std::move(e));
    servicos->AppendChild(std::move(s));
  }
  if (itens.Count() > 10) AlertarOcorrencias(itens.Count(), 10, "#54", "SERVICO");
  raiz->AppendChild(std::move(servicos));
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

bool TemDigito(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
// A date "dd/mm/yyyy" and a time "hh:nn:ss" (the time only with digits);
// zero when the date holds none or does not read.
TDateTime DataEHora(const std::string& data, const std::string& hora) {
  if (!TemDigito(data)) return {};
  try {
    return texto::TextoParaDataHora(TemDigito(hora) ? data + " " + hora : data, texto::odDiaMesAno);
  } catch (const std::exception&) {
    return {};
  }
}

void Derivados(TValores& v) {
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

}  // namespace

bool TNFSeR_AssessorPublico::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("RPS") != std::string::npos || Arquivo.find("PRESTCPFCNPJ") != std::string::npos ? txmlNFSe
                                                                                                         : txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_AssessorPublico::LerXmlNfse(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* r = Filho(raiz, "NOTA");
  if (!r) r = raiz;
  TNFSe& n = NFSe;
  n.NfseCancelamento.DataHora = DataEHora(Texto(r, "DATACANCEL"), Texto(r, "HORACANCEL"));
  n.MotivoCancelamento = Texto(r, "MOTIVOCANCEL");
  n.JustificativaCancelamento = Texto(r, "JUSTCANCEL");
  n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > TDateTime{} || !n.MotivoCancelamento.empty() ||
                               !n.JustificativaCancelamento.empty();
  if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
  n.Link = texto::Substituir(Texto(r, "LINK"), "&amp;", "&");
  n.NumeroLote = Texto(r, "LOTE");
  n.Numero = Texto(r, "COD");
  n.InfID.ID = n.Numero;
  n.Situacao = InteiroLido(r, "SITCOD");
  n.IdentificacaoRps.Numero = Texto(r, "SEQUENCIA");
  n.CodigoVerificacao = Texto(r, "RPS");
  const int mes = InteiroLido(r, "MESCOMP"), ano = InteiroLido(r, "ANOCOMP");
  if (mes >= 1 && mes <= 12 && ano > 0) n.Competencia = dfe::EncodeDateTime(ano, mes, 1);
  n.DataEmissao = DataEHora(Texto(r, "DATA"), Texto(r, "HORA"));
  n.OptanteSimplesNacional = Texto(r, "PRESTSUPERSIMP") == "S" ? snSim : snNao;
  n.OutrasInformacoes = ComCRLF(Texto(r, "OBSSERVICO"), FpQuebradeLinha);
  n.Servico.ItemListaServico = Texto(r, "ATIVCOD");
  n.Servico.xItemListaServico = Texto(r, "ATIVDESC");
  n.Servico.CodigoMunicipio = Texto(r, "TOMMUNICIPIOCOD");
  n.Servico.MunicipioIncidencia = InteiroLido(r, "TOMMUNICIPIOCOD");
  auto& v = n.Servico.Valores;
  const std::string retido = Texto(r, "RETIDO");
  if (retido == "N") v.IssRetido = stNormal;
  else if (retido == "S") v.IssRetido = stRetencao;
  v.BaseCalculo = DecimalLido(r, "BASECALC");
  v.ValorServicos = DecimalLido(r, "VALORTOTALSERVICOS");
  v.ValorIss = DecimalLido(r, "IMPOSTO");
  v.ValorDeducoes = DecimalLido(r, "DEDUCAO");
  v.valorOutrasRetencoes = v.ValorIssRetido = DecimalLido(r, "RETENCAO");
  v.ValorPis = DecimalLido(r, "PIS");
  v.ValorCofins = DecimalLido(r, "COFINS");
  v.ValorInss = DecimalLido(r, "INSS");
  v.ValorIr = DecimalLido(r, "IR");
  v.ValorCsll = DecimalLido(r, "CSLL");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  for (const char* t : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"}) v.OutrasRetencoes += DecimalLido(r, t);
  v.Aliquota = DecimalLido(r, "ALIQUOTA");
  auto& p = n.Prestador;
  p.RazaoSocial = p.NomeFantasia = Texto(r, "PRESTNOMERAZAO");
  p.IdentificacaoPrestador.CpfCnpj = Texto(r, "PRESTCPFCNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, TagInscricaoPrestador());
  p.Endereco.Endereco = Texto(r, "PRESTPREFIXODESC") + " " + Texto(r, "PRESTLOGDESC");
  p.Endereco.Numero = Texto(r, "PRESTNUMERO");
  p.Endereco.Bairro = Texto(r, "PRESTBAIRRODESC");
  p.Endereco.CodigoMunicipio = Texto(r, "PRESTMUNICIPIOCOD");
  p.Endereco.xMunicipio = Texto(r, "PRESTMUNICIPIODESC");
  p.Endereco.UF = Texto(r, "PRESTMUNICIPIOUF");
  p.Endereco.CEP = Texto(r, "PRESTCEP");
  auto& t = n.Tomador;
  t.RazaoSocial = Texto(r, "TOMNOMERAZAO");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "TOMINSCRICAOMUN");
  t.Endereco.Endereco = Texto(r, "TOMPREFIXODESC") + " " + Texto(r, "TOMLOGDESC");
  t.Endereco.Numero = Texto(r, "TOMNUMERO");
  t.Endereco.Bairro = Texto(r, "TOMBAIRRODESC");
  t.Endereco.CodigoMunicipio = Texto(r, "TOMMUNICIPIOCOD");
  t.Endereco.xMunicipio = Texto(r, "TOMMUNICIPIODESC");
  t.Endereco.UF = Texto(r, "TOMMUNICIPIOUF");
  t.Endereco.CEP = Texto(r, "TOMCEP");
  if (const TFiscXmlNode* ss = Filho(r, "SERVICOS")) {
    n.Servico.ItemServico.Clear();
    for (const TFiscXmlNode* s : ss->Childrens()) {
      if (s->NodeType() != dfe::ntElement || s->LocalName() != "SERVICO") continue;
      auto& i = n.Servico.ItemServico.New();
      i.CodServ = Texto(s, "CODIGO");
      i.Descricao = ComCRLF(Texto(s, "DESCRICAO"), FpQuebradeLinha);
      i.Quantidade = DecimalLido(s, "QUANTIDADE");
      i.ValorUnitario = DecimalLido(s, "VALOR");
      i.DescontoIncondicionado = DecimalLido(s, "DESCONTO");
      i.ValorTotal = i.Quantidade * i.ValorUnitario;
      i.Tributavel = snSim;
    }
  }
  Derivados(v);
}

void TNFSeR_AssessorPublico::LerXmlRps(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* r = raiz;
  if (const TFiscXmlNode* ns = Filho(raiz, "NOTAS"))
    if (const TFiscXmlNode* nota = Filho(ns, "NOTA")) r = nota;
  TNFSe& n = NFSe;
  n.NumeroLote = Texto(r, "LOTE");
  n.IdentificacaoRps.Numero = Texto(r, "SEQUENCIA");
  n.DataEmissao = DataEHora(Texto(r, "DATAEMISSAO"), Texto(r, "HORAEMISSAO"));
  n.Servico.LocalPrestacao = Texto(r, "LOCAL") == "D" ? lpMunicipio : lpForaMunicipio;
  n.Servico.UFPrestacao = Texto(r, "UFFORA");
  n.Servico.MunicipioIncidencia = InteiroLido(r, "MUNICIPIOFORA");
  n.Situacao = InteiroLido(r, "SITUACAO");
  n.Servico.CodigoCnae = Texto(r, "ATIVIDADE");
  n.Servico.Discriminacao = ComCRLF(Texto(r, "OBSERVACAO"), FpQuebradeLinha);
  auto& v = n.Servico.Valores;
  v.IssRetido = Texto(r, "RETIDO") == "S" ? stRetencao : stNormal;
  v.Aliquota = DecimalLido(r, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = DecimalLido(r, "DEDUCAO");
  v.valorOutrasRetencoes = DecimalLido(r, "IMPOSTO");
  v.ValorIssRetido = DecimalLido(r, "RETENCAO");
  v.ValorPis = DecimalLido(r, "PIS");
  v.ValorCofins = DecimalLido(r, "COFINS");
  v.ValorInss = DecimalLido(r, "INSS");
  v.ValorIr = DecimalLido(r, "IR");
  v.ValorCsll = DecimalLido(r, "CSLL");
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(r, "RGIE");
  t.RazaoSocial = Texto(r, "NOMERAZAO");
  t.NomeFantasia = Texto(r, "NOMEFANTASIA");
  t.Endereco.CodigoMunicipio = Texto(r, "MUNICIPIO");
  t.Endereco.Bairro = Texto(r, "BAIRRO");
  t.Endereco.CEP = Texto(r, "CEP");
  t.Endereco.TipoLogradouro = Texto(r, "PREFIXO");
  t.Endereco.Endereco = Texto(r, "LOGRADOURO");
  t.Endereco.Complemento = Texto(r, "COMPLEMENTO");
  t.Endereco.Numero = Texto(r, "NUMERO");
  t.Contato.Email = Texto(r, "EMAIL");
  n.Vencimento = DataEHora(Texto(r, "DATAVENCIMENTO"), {});
  if (const TFiscXmlNode* ss = Filho(r, "SERVICOS")) {
    n.Servico.ItemServico.Clear();
    for (const TFiscXmlNode* s : ss->Childrens()) {
      if (s->NodeType() != dfe::ntElement || s->LocalName() != "SERVICO") continue;
      auto& i = n.Servico.ItemServico.New();
      i.Descricao = ComCRLF(Texto(s, "DESCRICAO"), FpQuebradeLinha);
      i.ValorUnitario = DecimalLido(s, "VALORUNIT");
      i.Quantidade = DecimalLido(s, "QUANTIDADE");
      i.ValorTotal = i.ValorUnitario * i.Quantidade;
      i.DescontoIncondicionado = DecimalLido(s, "DESCONTO");
    }
  }
}

// ---- the note as INI text --------------------------------------------------------

namespace {

namespace k = ini;
#define N(expr) [](TNFSe& n) -> auto& { return expr; }
#define ITN(expr) [](TItemServicoCollectionItem& i) -> auto& { return expr; }

const k::TChave kIdentificacaoRps[] = {
    k::Chave<&TNFSe::NumeroLote>("NumeroLote"),
};
const k::TChave kIdentificacaoNFSe[] = {
    k::Chave<&TNFSe::Link>("Link"),
    k::Chave<&TNFSe::Numero>("Numero"),
    k::ChaveCodigo<&TNFSe::SituacaoNfse, StatusNFSeToStr, StrToStatusNFSe>("StatusNFSe"),
    k::Chave<&TNFSe::CodigoVerificacao>("CodigoVerificacao"),
};
const k::TChave kRps[] = {
    k::Chave<N(n.IdentificacaoRps.Numero)>("Numero", "0"),
    k::ChaveDataHora<&TNFSe::DataEmissao>("DataEmissao"),
    k::Chave<&TNFSe::Situacao>("Situacao", "0"),
    k::ChaveDataHora<&TNFSe::Vencimento>("Vencimento"),
};
const k::TChave kRpsNFSe[] = {
    k::ChaveQuebra<&TNFSe::OutrasInformacoes>("OutrasInformacoes"),
    k::ChaveDataHora<&TNFSe::Competencia>("Competencia"),
};
const k::TChave kServicoIni[] = {
    k::Chave<N(n.Servico.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Servico.MunicipioIncidencia)>("MunicipioIncidencia", "0"),
    k::ChaveCodigo<N(n.Servico.LocalPrestacao), LocalPrestacaoToStr, StrToLocalPrestacao>("LocalPrestacao", "1"),
    k::Chave<N(n.Servico.UFPrestacao)>("UFPrestacao"),
    k::Chave<N(n.Servico.CodigoCnae)>("CodigoCnae"),
    k::ChaveQuebra<N(n.Servico.Discriminacao)>("Discriminacao"),
};
const k::TChave kServicoNFSe[] = {
    k::Chave<N(n.Servico.ItemListaServico)>("ItemListaServico"),
    k::Chave<N(n.Servico.xItemListaServico)>("xItemListaServico"),
};
#define V(campo) k::Chave<N(n.Servico.Valores.campo)>(#campo)
const k::TChave kValores[] = {
    k::ChaveProv<N(n.Servico.Valores.IssRetido), &IFiscNFSeXProvider::SituacaoTributariaToStr,
                 &IFiscNFSeXProvider::StrToSituacaoTributaria>("ISSRetido", "0"),
    V(Aliquota), V(ValorDeducoes), V(valorOutrasRetencoes), V(ValorIssRetido), V(ValorPis), V(ValorCofins),
    V(ValorInss), V(ValorIr), V(ValorCsll),
};
const k::TChave kValoresNFSe[] = {V(BaseCalculo), V(ValorServicos), V(ValorIss), V(OutrasRetencoes)};
#undef V
const k::TChave kTomador[] = {
    k::Chave<N(n.Tomador.IdentificacaoTomador.CpfCnpj)>("CNPJCPF"),
    k::Chave<N(n.Tomador.IdentificacaoTomador.InscricaoEstadual)>("InscricaoEstadual"),
    k::Chave<N(n.Tomador.RazaoSocial)>("RazaoSocial"),
    k::Chave<N(n.Tomador.NomeFantasia)>("NomeFantasia"),
    k::Chave<N(n.Tomador.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Tomador.Endereco.Bairro)>("Bairro"),
    k::Chave<N(n.Tomador.Endereco.CEP)>("CEP"),
    k::Chave<N(n.Tomador.Endereco.TipoLogradouro)>("TipoLogradouro"),
    k::Chave<N(n.Tomador.Endereco.Endereco)>("Logradouro"),
    k::Chave<N(n.Tomador.Endereco.Complemento)>("Complemento"),
    k::Chave<N(n.Tomador.Endereco.Numero)>("Numero"),
    k::Chave<N(n.Tomador.Contato.Email)>("Email"),
};
const k::TChave kTomadorNFSe[] = {
    k::Chave<N(n.Tomador.IdentificacaoTomador.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<N(n.Tomador.Endereco.xMunicipio)>("xMunicipio"),
    k::Chave<N(n.Tomador.Endereco.UF)>("UF"),
};
const k::TChave kItem[] = {
    k::ChaveQuebra<&TItemServicoCollectionItem::Descricao>("Descricao"),
    k::Chave<&TItemServicoCollectionItem::ValorUnitario>("ValorUnitario"),
    k::Chave<&TItemServicoCollectionItem::Quantidade>("Quantidade"),
    k::Chave<&TItemServicoCollectionItem::DescontoIncondicionado>("DescontoIncondicionado"),
};
const k::TChave kItemNFSe[] = {k::Chave<&TItemServicoCollectionItem::CodServ>("CodServico")};
const k::TChave kCancelamento[] = {
    k::ChaveDataHora<N(n.NfseCancelamento.DataHora)>("DataHora", false, "0"),
    k::Chave<&TNFSe::MotivoCancelamento>("MotivoCancelamento"),
    k::Chave<&TNFSe::JustificativaCancelamento>("JustificativaCancelamento"),
};
const k::TChave kPrestador[] = {
    k::ChaveProv<&TNFSe::OptanteSimplesNacional, &IFiscNFSeXProvider::SimNaoToStr, &IFiscNFSeXProvider::StrToSimNao>(
        "OptanteSN", "1"),
    k::Chave<N(n.Prestador.RazaoSocial)>("RazaoSocial"),
    k::Chave<N(n.Prestador.NomeFantasia)>("NomeFantasia"),
    k::Chave<N(n.Prestador.IdentificacaoPrestador.CpfCnpj)>("CNPJ"),
    k::Chave<N(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<N(n.Prestador.Endereco.Endereco)>("Logradouro"),
    k::Chave<N(n.Prestador.Endereco.Numero)>("Numero"),
    k::Chave<N(n.Prestador.Endereco.Bairro)>("Bairro"),
    k::Chave<N(n.Prestador.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Prestador.Endereco.xMunicipio)>("xMunicipio"),
    k::Chave<N(n.Prestador.Endereco.UF)>("UF"),
    k::Chave<N(n.Prestador.Endereco.CEP)>("CEP"),
};
#undef ITN
#undef N

}  // namespace

bool TNFSeR_AssessorPublico::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  const bool nfse = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  tpXML = nfse ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  TNFSe& n = NFSe;
  auto secao = [&](const char* nome, std::span<const k::TChave> t, void* g) {
    if (ini.SectionExists(nome)) k::LerChaves(ini, nome, t, g, &ctx);
  };
  if (nfse && ini.SectionExists("NFSeCancelamento")) {
    secao("NFSeCancelamento", kCancelamento, &n);
    n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > TDateTime{} ||
                                 !texto::EhBranco(n.MotivoCancelamento) || !texto::EhBranco(n.JustificativaCancelamento);
    if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
  }
  secao("IdentificacaoNFSe", kIdentificacaoRps, &n);
  if (nfse && ini.SectionExists("IdentificacaoNFSe")) {
    secao("IdentificacaoNFSe", kIdentificacaoNFSe, &n);
    n.InfID.ID = n.Numero;
  }
  secao("IdentificacaoRps", kRps, &n);
  if (nfse) secao("IdentificacaoRps", kRpsNFSe, &n);
  if (nfse) {
    secao("DadosPrestador", kPrestador, &n);
    std::string& b = n.Prestador.Endereco.Bairro;
    if (!texto::Utf8Valido(b)) b = texto::Win1252ParaUtf8(b);
    secao("Tomador", kTomador, &n);
    secao("Tomador", kTomadorNFSe, &n);
  }
  secao("Servico", kServicoIni, &n);
  if (nfse) secao("Servico", kServicoNFSe, &n);
  secao("Valores", kValores, &n);
  auto& v = n.Servico.Valores;
  if (nfse) {
    secao("Valores", kValoresNFSe, &n);
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  } else {
    secao("Tomador", kTomador, &n);
  }
  // The items up to the first without a description ("FIM" ends them too).
  for (int i = 1; i < 1000; ++i) {
    const std::string s = k::SecaoNumerada("Itens", i, 3);
    const std::string d = ini.ReadString(s, "Descricao", "FIM");
    if (d == "FIM") break;
    auto& item = n.Servico.ItemServico.New();
    k::LerChaves(ini, s, kItem, &item, &ctx);
    if (nfse) {
      k::LerChaves(ini, s, kItemNFSe, &item, &ctx);
      item.ValorTotal = item.Quantidade * item.ValorUnitario;
      item.Tributavel = snSim;
    }
  }
  if (nfse) {
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
    else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
    Derivados(v);
  }
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceAssessorPublico::SenhaMd5() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string md5;
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  for (unsigned char b : crypto::Digest(crypto::DigestAlg::MD5, texto::Utf8ParaWin1252(e.WSSenha))) {
    md5 += kHex[b >> 4];
    md5 += kHex[b & 15];
  }
  return md5;
}

std::string TFiscNFSeXWebserviceAssessorPublico::GerarAutenticacao() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The user is text of the message: escaped.
  return "<nfse:Usuario>" + texto::EscaparXml(e.WSUser) + "</nfse:Usuario><nfse:Senha>" + SenhaMd5() + "</nfse:Senha>";
}

std::string TFiscNFSeXWebserviceAssessorPublico::Chamar(int operacao, const std::string& m) {
  MsgOrig = m;
  const std::string corpo = "<nfse:Nfse.Execute><nfse:Operacao>" + std::to_string(operacao) + "</nfse:Operacao>" +
                            GerarAutenticacao() + "<nfse:Webxml>" +
                            // "&" too, so that a value's own entities survive the vendor's unescaping.
                            dfe::EscaparTagsXml(texto::Substituir(m, "&", "&amp;")) +
                            "</nfse:Webxml></nfse:Nfse.Execute>";
  return Executar("nfseaction/ANFSE.Execute", corpo, {}, {"xmlns:nfse=\"nfse\""});
}

std::string TFiscNFSeXWebserviceAssessorPublico::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  s = provedores::DecodificarEntidades(texto::Utf8Valido(s) ? s : texto::Win1252ParaUtf8(s));
  // The answer document's declaration, wherever the decoding put it.
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  return texto::TrimFisc(dfe::RemoverQuebrasDeLinha(s));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderAssessorPublico::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.QuebradeLinha = "\r\n";
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderAssessorPublico::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_AssessorPublico>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderAssessorPublico::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_AssessorPublico>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderAssessorPublico::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceAssessorPublico>(m, "text/xml");
}

std::string TFiscNFSeProviderAssessorPublico::Inscricao() {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return texto::EscaparXml(e.CodigoImobiliario.empty() ? e.InscMun : e.CodigoImobiliario);
}

std::string TFiscNFSeProviderAssessorPublico::EnvolverRps(const std::string& rps) {
  // The content of the first NOTA, whatever its prefix or letter case.
  std::string minus = rps;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t a = std::string::npos;
  for (size_t p = 0; (p = minus.find('<', p)) != std::string::npos; ++p) {
    size_t nome = p + 1;
    const size_t fim = minus.find_first_of(" />", nome);
    if (fim == std::string::npos) break;
    const size_t dp = minus.find(':', nome);
    if (dp != std::string::npos && dp < fim) nome = dp + 1;
    if (minus.compare(nome, fim - nome, "nota") == 0) {
      a = minus.find('>', p);
      break;
    }
  }
  if (a == std::string::npos) return "<NOTA>" + rps + "</NOTA>";
  size_t b = minus.rfind("nota>");
  b = b == std::string::npos || b <= a ? rps.size() : minus.rfind('<', b);
  return "<NOTA>" + rps.substr(a + 1, b - a - 1) + "</NOTA>";
}

void TFiscNFSeProviderAssessorPublico::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The month and year of the first emission date of the batch.
  std::string mes, ano;
  const size_t d = p.Xml.find("<DATAEMISSAO>");
  if (d != std::string::npos) {
    const std::string data = p.Xml.substr(d + 13, 10);
    if (data.size() == 10) mes = data.substr(3, 2), ano = data.substr(6, 4);
  }
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><MESCOMP>" + mes + "</MESCOMP><ANOCOMP>" + ano + "</ANOCOMP><INSCRICAO>" +
                   Inscricao() + "</INSCRICAO><VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS>" + p.Xml +
                   "</NOTAS></NFSE>";
}

void TFiscNFSeProviderAssessorPublico::LerListaMensagens(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                         const std::string& lista, const std::string& mensagem) {
  if (!n) return;
  const TFiscXmlNode* l = lista.empty() ? nullptr : Filho(n, lista);
  if (!l) l = n;
  for (const TFiscXmlNode* m : l->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem) r.AdicionarErro({}, Texto(m, "ERRO"));
}

namespace {
const TFiscXmlNode* Mensagem(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* m = raiz ? Filho(raiz, "Mensagem") : nullptr;
  if (!m) r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento Mensagem.");
  return m;
}
}  // namespace

void TFiscNFSeProviderAssessorPublico::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* m = Mensagem(raiz, r);
    if (!m) return;
    if (r.ArquivoRetorno.find("<INCONSISTENCIA>") != std::string::npos)
      LerListaMensagens(m, r, "NFSE", "INCONSISTENCIA");
    else
      r.Protocolo = texto::TrimFisc(m->Content());
  });
}

void TFiscNFSeProviderAssessorPublico::TratarNotas(TNFSeWebserviceResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* m = Mensagem(raiz, r);
    if (!m) return;
    LerListaMensagens(m, r, "NFSE", "INCONSISTENCIA");
    const TFiscXmlNode* nf = Filho(m, "NFSE");
    bool alguma = false;
    if (nf)
      for (const TFiscXmlNode* nota : nf->Childrens()) {
        if (nota->NodeType() != dfe::ntElement || nota->LocalName() != "NOTA") continue;
        alguma = true;
        TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(Texto(nota, "COD")), nota->OuterXml());
        SalvarXmlNfse(n);
      }
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TFiscNFSeProviderAssessorPublico::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><INSCRICAO>" + Inscricao() + "</INSCRICAO><LOTE>" +
                   texto::EscaparXml(r.NumeroLote) + "</LOTE></IDENTIFICACAO></NFSE>";
}
void TFiscNFSeProviderAssessorPublico::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { TratarNotas(r); }

void TFiscNFSeProviderAssessorPublico::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorNumero) return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><INSCRICAO>" + Inscricao() + "</INSCRICAO><LOTE>" +
                   texto::EscaparXml(i.NumeroLote) + "</LOTE><SEQUENCIA>" + texto::EscaparXml(i.NumeroIniNFSe) +
                   "</SEQUENCIA></IDENTIFICACAO></NFSE>";
}
void TFiscNFSeProviderAssessorPublico::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) { TratarNotas(r); }

void TFiscNFSeProviderAssessorPublico::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroRps == 0) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (i.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><INSCRICAO>" + Inscricao() + "</INSCRICAO><LOTE>" +
                   texto::EscaparXml(i.NumeroLote) + "</LOTE><SEQUENCIA>" + std::to_string(i.NumeroRps) +
                   "</SEQUENCIA><OBSERVACAO>" + texto::EscaparXml(i.MotCancelamento) +
                   "</OBSERVACAO></IDENTIFICACAO></NFSE>";
}

void TFiscNFSeProviderAssessorPublico::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    const TFiscXmlNode* m = Filho(raiz, "Mensagem");
    if (const TFiscXmlNode* nf = Filho(m ? m : raiz, "NFSE")) LerListaMensagens(nf, r, {}, "INCONSISTENCIA");
  });
}

}  // namespace quinvo::nfse
