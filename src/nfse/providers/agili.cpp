#include "nfse/providers/agili.h"

#include <algorithm>

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/validators/formatters.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds

// What the writer's rows read: the note, the provider, the writer and the
// service item being written.
struct TCtxAgili : TLinhaCtx {
  const TNFSeW_Agili& w;
  mutable const TItemServicoCollectionItem* item = nullptr;
};
const TCtxAgili& Ctx(const void* g) { return *static_cast<const TCtxAgili*>(g); }
#define QA(x) [](const void* g) -> TFiscVariant { const TCtxAgili& c = Ctx(g); (void)c; return TFiscVariant(x); }
// The document of a CpfCnpj group (the digits of the text the group maps to).
std::string Digitos(const void* g) { return texto::SomenteNumeros(*static_cast<const std::string*>(g)); }
#define QD(x) [](const void* g) -> TFiscVariant { const std::string d = Digitos(g); return TFiscVariant(x); }
#define DOC(expr) [](const void* g) -> const void* { return &Ctx(g).expr; }
#define VAL(campo) QA(c.n.Servico.Valores.campo)
#define TOM(campo) QA(c.n.Tomador.campo)

bool TemTomador(const TDadosTomador& t) {
  return !t.IdentificacaoTomador.CpfCnpj.empty() || !t.RazaoSocial.empty() || !t.Endereco.Endereco.empty() ||
         !t.Contato.Telefone.empty() || !t.Contato.Email.empty();
}
// Whether the parameter "NaoGerarTag" names the element.
bool SemTag(const TCtxAgili& c, const char* tag) { return c.p.ConfigGeral().Params.ParamTemValor("NaoGerarTag", tag); }
// The activity element of the layout version: 1, 2 or 3 one of 1.00's (by
// the element the parameter "NomeTagAtividadeEconomica" names, the CNAE's
// by default), 4 the pair of 1.01, 0 none.
int Atividade(const TCtxAgili& c) {
  if (c.w.VersaoNFSe == ve101) return 4;
  if (c.w.VersaoNFSe != ve100) return 0;
  const std::string a = texto::TrimFisc(c.p.ConfigGeral().Params.ValorParametro("NomeTagAtividadeEconomica"));
  return a == "CodigoAtividadeEconomica" ? 1 : a.empty() || a == "CodigoCnaeAtividadeEconomica" ? 2 : 3;
}

const TCampo kCnpj[] = {Linha(tcStr, "Cnpj", 14, 14, 1, QD(d))};
const TCampo kCpf[] = {Linha(tcStr, "Cpf", 11, 11, 1, QD(d))};
const TCampo kCpfCnpj[] = {GrupoLinhas<kCnpj>("", QD(d.size() > 11)), GrupoLinhas<kCpf>("", QD(d.size() <= 11))};

// The layout's whole codes of the code tables are two characters ("-2"):
// above its size of one, so they always carry the length alert.
const TCampo kIdentificacaoRps[] = {
    Linha(tcStr, "Numero", 1, 15, 1, QA(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero))),
    Linha(tcStr, "Serie", 1, 5, 1, QA(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "Tipo", 1, 1, 1, QA(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo))),
};
const TCampo kRps[] = {
    GrupoLinhas<kIdentificacaoRps>("IdentificacaoRps"),
    Linha(tcDat, "DataEmissao", 10, 10, 1, QA(c.n.DataEmissao)),
};
const TCampo kIdentificacaoPrestador[] = {
    Linha(tcStr, "ChaveDigital", 32, 32, 1, QA(c.w.ChaveAcesso)),
    GrupoLinhas<kCpfCnpj, DOC(n.Prestador.IdentificacaoPrestador.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QA(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
};
const TCampo kMunicipio[] = {
    Linha(tcStr, "CodigoMunicipioIBGE", 7, 7, 1, QA(std::to_string(c.n.Servico.MunicipioIncidencia))),
    Linha(tcStr, "Descricao", 1, 30, 0, QA(c.n.Servico.MunicipioPrestacaoServico)),
    Linha(tcStr, "Uf", 2, 2, 0, QA(c.n.Servico.UFPrestacao)),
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
    Linha(tcDe2, "ValorIBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSMunTot.vIBSMun)),
    Linha(tcDe2, "AliquotaIBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.valores.mun.pIBSMun)),
    Linha(tcDe2, "ValorCBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS)),
    Linha(tcDe2, "AliquotaCBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.valores.fed.pCBS)),
    Linha(tcDe2, "ValorBaseIBSeCBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.valores.vBC)),
    Linha(tcDe2, "ValorBaseCalculoISSQN", 1, 15, 0, VAL(BaseCalculo)),
    Linha(tcDe2, "AliquotaISSQN", 1, 5, 0, VAL(Aliquota)),
    Linha(tcDe2, "ValorISSQNCalculado", 1, 15, 0, VAL(ValorIss)),
};
const TCampo kIssRecolher[] = {Linha(tcDe2, "ValorISSQNRecolher", 1, 15, 0, VAL(ValorIss))};

const TCampo kMunicipioTomador[] = {
    Linha(tcStr, "CodigoMunicipioIBGE", 7, 7, 0, QA(texto::SomenteNumeros(c.n.Tomador.Endereco.CodigoMunicipio))),
    Linha(tcStr, "Descricao", 1, 300, 0, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "Uf", 2, 2, 0, TOM(Endereco.UF)),
};
const TCampo kPais[] = {
    Linha(tcInt, "CodigoPaisBacen", 4, 4, 1, TOM(Endereco.CodigoPais)),
    Linha(tcStr, "Descricao", 1, 300, 0, TOM(Endereco.xPais)),
};
const TCampo kEndereco[] = {
    Linha(tcStr, "TipoLogradouro", 1, 120, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "Logradouro", 1, 120, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "Numero", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "Complemento", 1, 300, 0, TOM(Endereco.Complemento)),
    Linha(tcStr, "Bairro", 1, 120, 0, TOM(Endereco.Bairro)),
    GrupoLinhas<kMunicipioTomador>("Municipio"),
    GrupoLinhas<kPais>("Pais"),
    Linha(tcStr, "Cep", 8, 8, 0, QA(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
};
const TCampo kExterior[] = {Linha(tcStr, "Descricao", 1, 125, 0, TOM(Endereco.Endereco)), GrupoLinhas<kPais>("Pais")};
const TCampo kContato[] = {
    Linha(tcStr, "Telefone", 1, 14, 0, QA(texto::SomenteNumeros(c.n.Tomador.Contato.Telefone))),
    Linha(tcStr, "Email", 1, 300, 0, TOM(Contato.Email)),
};
const TCampo kIdentificacaoTomador[] = {
    GrupoLinhas<kCpfCnpj, DOC(n.Tomador.IdentificacaoTomador.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, TOM(IdentificacaoTomador.InscricaoMunicipal)),
};
// A taker abroad (UF "EX") has no identification and an address abroad.
const TCampo kTomador[] = {
    GrupoLinhas<kIdentificacaoTomador>("IdentificacaoTomador", QA(c.n.Tomador.Endereco.UF != "EX")),
    Linha(tcStr, "RazaoSocial", 1, 115, 0, TOM(RazaoSocial)),
    Linha(tcStr, "LocalEndereco", 1, 1, 1, QA(std::string(c.n.Tomador.Endereco.UF == "EX" ? "2" : "1"))),
    GrupoLinhas<kEndereco>("Endereco", QA(c.n.Tomador.Endereco.UF != "EX")),
    GrupoLinhas<kExterior>("EnderecoExterior", QA(c.n.Tomador.Endereco.UF == "EX")),
    GrupoLinhas<kContato>("Contato", QA(!c.n.Tomador.Contato.Telefone.empty() || !c.n.Tomador.Contato.Email.empty())),
    Linha(tcStr, "InscricaoEstadual", 1, 20, 0, TOM(IdentificacaoTomador.InscricaoEstadual)),
};
// Always there, empty without any of the taker's data.
const TCampo kDadosTomador[] = {GrupoLinhas<kTomador>("", QA(TemTomador(c.n.Tomador)))};
const TCampo kIdentificacaoIntermediario[] = {
    GrupoLinhas<kCpfCnpj, DOC(n.Intermediario.Identificacao.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QA(c.n.Intermediario.Identificacao.InscricaoMunicipal)),
};
const TCampo kIntermediario[] = {
    GrupoLinhas<kIdentificacaoIntermediario>("IdentificacaoIntermediario"),
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QA(c.n.Intermediario.RazaoSocial)),
};
const TCampo kObra[] = {
    Linha(tcStr, "CodigoObra", 1, 15, 1, QA(c.n.ConstrucaoCivil.CodigoObra)),
    Linha(tcStr, "Art", 1, 15, 1, QA(c.n.ConstrucaoCivil.Art)),
};
#define CODIGO(expr) Linha(tcStr, "Codigo", 1, 1, 1, QA(expr)), Linha(tcStr, "Descricao", 1, 30, 0, QA(std::string()))
const TCampo kRegime[] = {CODIGO(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao))};
const TCampo kResponsavel[] = {CODIGO(c.p.ResponsavelRetencaoToStr(c.n.Servico.ResponsavelRetencao))};
const TCampo kExigibilidade[] = {CODIGO(c.p.ExigibilidadeISSToStr(c.n.Servico.ExigibilidadeISS))};
#undef CODIGO
const TCampo kAtividade1[] = {
    Linha(tcStr, "CodigoAtividadeEconomica", 1, 140, 0, QA(c.n.Servico.CodigoTributacaoMunicipio))};
const TCampo kAtividade2[] = {
    Linha(tcStr, "CodigoCnaeAtividadeEconomica", 1, 140, 0, QA(TNFSeW_Agili::FormatarCnae(c.n.Servico.CodigoCnae)))};
const TCampo kAtividade3[] = {Linha(tcStr, "ItemLei116AtividadeEconomica", 1, 140, 0,
                                    QA(TNFSeW_ABRASFv1::FormatarItemServico(c.n.Servico.ItemListaServico,
                                                                            filsComFormatacao)))};
const TCampo kAtividade4[] = {
    Linha(tcStr, "CodigoAtividadeEconomica", 1, 140, 1, QA(c.n.Servico.CodigoTributacaoMunicipio)),
    Linha(tcStr, "CodigoCnae", 7, 15, 0, QA(TNFSeW_Agili::FormatarCnae(c.n.Servico.CodigoCnae))),
};
#define MUNICIPIOS QA(c.n.OptanteMEISimei == snNao && c.n.Servico.ExigibilidadeISS != exiIsencao)
// Everything before ListaServico. The layout's construction deduction is
// always zero: the note's deductions are not a construction's by themselves.
const TCampo kDeclaracao[] = {
    GrupoLinhas<kIdentificacaoPrestador>("IdentificacaoPrestador"),
    Linha(tcStr, "NfseSubstituida", 1, 15, 0, QA(texto::SomenteNumeros(c.n.NfseSubstituida))),
    GrupoLinhas<kRps>("Rps"),
    GrupoLinhas<kDadosTomador>("DadosTomador"),
    GrupoLinhas<kIntermediario>("Intermediario", QA(!c.n.Intermediario.RazaoSocial.empty() ||
                                                    !c.n.Intermediario.Identificacao.CpfCnpj.empty())),
    GrupoLinhas<kObra>("ConstrucaoCivil", QA(!c.n.ConstrucaoCivil.CodigoObra.empty())),
    GrupoLinhas<kRegime>("RegimeEspecialTributacao",
                         QA(!c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao).empty())),
    Linha(tcStr, "OptanteSimplesNacional", 1, 1, 1, QA(c.p.SimNaoToStr(c.n.OptanteSimplesNacional))),
    Linha(tcStr, "OptanteMEISimei", 1, 1, 1, QA(c.p.SimNaoToStr(c.n.OptanteMEISimei))),
    Linha(tcStr, "ISSQNRetido", 1, 1, 1,
          QA(c.p.SimNaoToStr(c.n.Servico.Valores.IssRetido == stRetencao ? snSim : snNao))),
    GrupoLinhas<kResponsavel>("ResponsavelISSQN", QA(c.n.Servico.Valores.IssRetido != stNormal)),
    GrupoLinhas<kAtividade1>("", QA(Atividade(c) == 1)),
    GrupoLinhas<kAtividade2>("", QA(Atividade(c) == 2)),
    GrupoLinhas<kAtividade3>("", QA(Atividade(c) == 3)),
    GrupoLinhas<kAtividade4>("", QA(Atividade(c) == 4)),
    Linha(tcStr, "CodigoNBS", 4, 12, 0, QA(c.n.Servico.CodigoNBS)),
    GrupoLinhas<kExigibilidade>("ExigibilidadeISSQN"),
    Linha(tcStr, "BeneficioProcesso", 1, 30, 0, QA(c.n.Servico.NumeroProcesso)),
    GrupoLinhas<kMunicipio>("MunicipioPrestacaoServico", MUNICIPIOS),
    GrupoLinhas<kMunicipio>("MunicipioIncidencia", MUNICIPIOS),
    GrupoLinhas<kValores>(""),
    GrupoLinhas<kIssRecolher>("", QA(c.n.OptanteSimplesNacional == snNao && c.n.OptanteMEISimei == snNao)),
    Linha(tcDe2, "ValorDeducaoConstCivil", 1, 15, 1, QA(0.0)),
    Linha(tcDe2, "ValorLiquido", 1, 15, 1, VAL(ValorLiquidoNfse)),
    Linha(tcStr, "Observacao", 1, 4000, 0, QA(c.n.OutrasInformacoes)),
};
#undef MUNICIPIOS

#define PAR(campo) QA(c.item->DadosProfissionalParceiro.campo)
const TCampo kIdentificacaoParceiro[] = {
    GrupoLinhas<kCpfCnpj, DOC(item->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 100, 1, PAR(IdentificacaoParceiro.InscricaoMunicipal)),
};
const TCampo kParceiro[] = {
    GrupoLinhas<kIdentificacaoParceiro>("IdentificacaoProfissionalParceiro"),
    Linha(tcStr, "RazaoSocial", 1, 120, 1, PAR(RazaoSocial)),
    Linha(tcDe2, "PercentualProfissionalParceiro", 1, 5, 1, PAR(PercentualProfissionalParceiro)),
};
const TCampo kCnaeItem[] = {Linha(tcStr, "CodigoCnae", 1, 7, 1, QA(TNFSeW_Agili::FormatarCnae(c.item->CodigoCnae)))};
const TCampo kItemLei116[] = {
    Linha(tcStr, "ItemLei116", 1, 140, 1, QA(TNFSeW_Agili::FormatarItemLei116(c.item->CodServ)))};
// One service item (ctx.item); its CNAE and list item unless the
// parameter "NaoGerarTag" names them.
const TCampo kDadosServico[] = {
    Linha(tcStr, "Discriminacao", 1, 2000, 1, QA(c.Livre(c.item->Descricao))),
    GrupoLinhas<kCnaeItem>("", QA(!SemTag(c, "CodigoCnae"))),
    GrupoLinhas<kItemLei116>("", QA(!SemTag(c, "ItemLei116"))),
    Linha(tcDe4, "Quantidade", 1, 17, 1, QA(c.item->Quantidade)),
    Linha(tcDe2, "ValorServico", 1, 15, 1, QA(c.item->ValorUnitario)),
    Linha(tcDe2, "ValorDesconto", 1, 15, 1, QA(c.item->DescontoIncondicionado)),
    GrupoLinhas<kParceiro>("DadosProfissionalParceiro",
        QA(!texto::TrimFisc(c.item->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj).empty())),
};
// The service item k (null past the last) for the rows of its DadosServico.
const void* ItemEscrito(const void* g, int k) {
  const auto& itens = Ctx(g).n.Servico.ItemServico;
  return k < itens.Count() ? (Ctx(g).item = &itens[k], g) : nullptr;
}
const TCampo kInfDeclaracao[] = {
    GrupoLinhas<kDeclaracao>(""),
    ListaLinhas<kDadosServico, &ItemEscrito>("ListaServico", "DadosServico", 10),
    Linha(tcStr, "Versao", 4, 4, 1, QA(std::string("1.00"))),
};
#undef PAR
#undef TOM
#undef VAL
#undef DOC
#undef QD
#undef QA

}  // namespace

std::string FormaXml(const std::string& s) {
  return texto::Substituir(texto::Substituir(texto::Substituir(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

// ---- writer ---------------------------------------------------------------------

std::string TNFSeW_Agili::FormatarCnae(const std::string& cnae) {
  const std::string d = texto::SomenteNumeros(cnae);
  return d.size() == 7 ? dfe::FiscValidador::AplicarMascaraNumerica(d, "**.*.*-*.**") : d;
}

std::string TNFSeW_Agili::FormatarItemLei116(const std::string& codigo) {
  std::string d = texto::SomenteNumeros(codigo);
  d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
  if (d.empty()) d = "0";
  return d.size() > 2 ? d.substr(0, d.size() - 2) + "." + d.substr(d.size() - 2) : d;
}

bool TNFSeW_Agili::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("Rps", FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  const TCtxAgili c{{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha}, *this};
  EscreverGrupos(*this, raiz->AppendChild(CreateElement("InfDeclaracaoPrestacaoServico")), kInfDeclaracao, &c);
  Document().SetRoot(std::move(raiz));
  // The issuer's key is no text for the alert list (it is shown and kept).
  for (const std::string& forma : {FormaXml(ChaveAcesso), texto::EscaparXml(ChaveAcesso), ChaveAcesso})
    MascararAlertas(*this, forma);
  return true;
}

// ---- reader ---------------------------------------------------------------------

namespace {

// An address of the note and whether it is the provider's (which keeps its
// country's name).
struct TEnderecoLido {
  TEndereco& e;
  const TNFSeRClass& r;
  bool prestador;
};
// What the reader's rows fill: the reading's context (the note, through
// the provider's codes), the reader's last CNAE and list item, the note's
// addresses and the service item being read.
struct TLeituraAgili : TLeituraCtx {
  std::string &cnae, &lcserv;
  TEnderecoLido prestador{nf.Prestador.Endereco, r, true}, tomador{nf.Tomador.Endereco, r, false};
  TItemServicoCollectionItem* item = nullptr;
};
TLeituraAgili& Lei(void* g) { return *static_cast<TLeituraAgili*>(g); }
#define LE(x) [](void* g, std::string_view t, TFiscTipoCampo) { auto& c = Lei(g); auto& n = c.nf; (void)t, (void)n; x; }
#define LEN(x) [](void* g, std::string_view t, TFiscTipoCampo) { auto& c = *static_cast<TEnderecoLido*>(g); x; }
#define LCT(expr) [](void* g, std::string_view t, TFiscTipoCampo) { static_cast<TContato*>(g)->expr = t; }
#define MAPA(expr) [](const void* g) -> const void* { return &static_cast<const TLeituraAgili*>(g)->expr; }

void SeVazio(std::string& d, std::string_view t) {
  if (d.empty()) d = t;
}
// A short code: the state's two digits, then the rest as five.
std::string CodigoMunicipio(std::string cod) {
  if (cod.size() >= 7 || cod.size() <= 2) return cod;
  const int resto = InteiroDeTexto(texto::SomenteNumeros(cod.substr(2)));
  return cod.substr(0, 2) + texto::PreencherEsquerda(std::to_string(resto), 5);
}
// The municipality's name (and its state, when none was read) by its code.
void NomeMunicipio(TEnderecoLido& c) {
  const std::string& cod = c.e.CodigoMunicipio;
  if (!texto::SomenteDigitos(cod) || cod.empty() || cod.size() >= 10) return;
  std::string uf;
  c.e.xMunicipio = c.r.ObterNomeMunicipio(std::stoll(cod), uf);
  if (c.e.UF.empty()) c.e.UF = uf;
}
// The values the layout leaves out: the federal retentions, the retained
// ISS and the note's total.
void Derivar(TValores& v) {
  SomarRetencoesETotal(v);
  if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
  else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
}
// Cancelled and normal notes by their situation code.
void Situacao(TNFSe& n, std::string_view t) {
  n.Situacao = t == "-8" ? -8 : t == "-2" ? -2 : InteiroDeTexto(t);
  if (n.Situacao == -8) n.SituacaoNfse = snNormal;
  if (n.Situacao == -2) n.SituacaoNfse = snCancelado;
}

const TCampo kMunicipioLido[] = {
    Lida("CodigoMunicipioIBGE", LEN(c.e.CodigoMunicipio = CodigoMunicipio(std::string(t)))),
    Lida("Uf", LEN(c.e.UF = t)),
    Lida("", LEN(NomeMunicipio(c))),
};
const TCampo kPaisLido[] = {
    Lida("CodigoPaisBacen", LEN(c.e.CodigoPais = InteiroDeTexto(t))),
    Lida("Descricao", LEN(if (c.prestador) c.e.xPais = t)),
};
const TCampo kEnderecoLido[] = {
    Lida("TipoLogradouro", LEN(c.e.TipoLogradouro = t)),
    Lida("Logradouro", LEN(c.e.Endereco = t)),
    Lida("Numero", LEN(c.e.Numero = t)),
    Lida("Complemento", LEN(c.e.Complemento = t)),
    Lida("Bairro", LEN(c.e.Bairro = t)),
    GrupoLinhas<kMunicipioLido>("Municipio"),
    GrupoLinhas<kPaisLido>("Pais"),
    Lida("Cep", LEN(c.e.CEP = t)),
};
const TCampo kContatoLido[] = {Lida("Telefone", LCT(Telefone)), Lida("Email", LCT(Email))};
const TCampo kSituacaoLida[] = {
    Lida("Codigo", LE(Situacao(n, t))),
    Lida("MotivoCancelamento", LE(if (n.Situacao == -2) n.MotivoCancelamento = t)),
};
const TCampo kMunicipioOrgao[] = {
    Lida("CodigoMunicipioIBGE", LE(n.OrgaoGerador.CodigoMunicipio = t)),
    Lida("Uf", LE(n.OrgaoGerador.Uf = t)),
};
const TCampo kOrgaoGerador[] = {GrupoLinhas<kMunicipioOrgao>("Municipio")};
const TCampo kDadosPrestador[] = {
    Lida("RazaoSocial", LE(n.Prestador.RazaoSocial = t)),
    Lida("NomeFantasia", LE(n.Prestador.NomeFantasia = t)),
    GrupoLinhas<kEnderecoLido, MAPA(prestador)>("Endereco"),
    GrupoLinhas<kContatoLido, MAPA(nf.Prestador.Contato)>("Contato"),
};

// The CpfCnpj group read CNPJ first (the provider's, the intermediary's)
// or CPF first (the taker's).
#define CNPJ_CPF(doc) Lida("CpfCnpj/Cnpj", LE(doc = t)), Lida("CpfCnpj/Cpf", LE(SeVazio(doc, t)))
#define CPF_CNPJ(doc) Lida("CpfCnpj/Cpf", LE(doc = t)), Lida("CpfCnpj/Cnpj", LE(SeVazio(doc, t)))
const TCampo kIdentificacaoPrestadorLida[] = {
    CNPJ_CPF(n.Prestador.IdentificacaoPrestador.CpfCnpj),
    Lida("InscricaoMunicipal", LE(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = t)),
};
const TCampo kIdentificacaoRpsLida[] = {
    Lida("Numero", LE(n.IdentificacaoRps.Numero = t)),
    Lida("Serie", LE(n.IdentificacaoRps.Serie = t)),
    Lida("Tipo", LE(n.IdentificacaoRps.Tipo = c.p.StrToTipoRPS(c.ok, t))),
    Lida("", LE(n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie)),
};
const TCampo kRpsLido[] = {
    Lida("DataEmissao", LE(n.DataEmissaoRps = DataHoraDeTexto(t))),
    GrupoLinhas<kIdentificacaoRpsLida>("IdentificacaoRps"),
};
const TCampo kIdentificacaoTomadorLida[] = {
    Lida("InscricaoMunicipal", LE(n.Tomador.IdentificacaoTomador.InscricaoMunicipal = t)),
    CPF_CNPJ(n.Tomador.IdentificacaoTomador.CpfCnpj),
};
const TCampo kPaisExteriorLido[] = {Lida("CodigoPaisBacen", LE(n.Tomador.Endereco.CodigoPais = InteiroDeTexto(t)))};
const TCampo kExteriorLido[] = {
    Lida("", LE(n.Tomador.Endereco.UF = "EX")),
    Lida("Descricao", LE(n.Tomador.Endereco.Endereco = t)),
    GrupoLinhas<kPaisExteriorLido>("Pais"),
};
const TCampo kTomadorLido[] = {
    Lida("RazaoSocial", LE(n.Tomador.RazaoSocial = t)),
    Lida("InscricaoEstadual", LE(n.Tomador.IdentificacaoTomador.InscricaoEstadual = t)),
    GrupoLinhas<kIdentificacaoTomadorLida>("IdentificacaoTomador"),
    GrupoLinhas<kEnderecoLido, MAPA(tomador)>("Endereco"),
    GrupoLinhas<kExteriorLido>("EnderecoExterior"),
    GrupoLinhas<kContatoLido, MAPA(nf.Tomador.Contato)>("Contato"),
};
const TCampo kIdentificacaoIntermediarioLida[] = {
    CNPJ_CPF(n.Intermediario.Identificacao.CpfCnpj),
    Lida("InscricaoMunicipal", LE(n.Intermediario.Identificacao.InscricaoMunicipal = t)),
};
const TCampo kIntermediarioLido[] = {
    GrupoLinhas<kIdentificacaoIntermediarioLida>("IdentificacaoIntermediario"),
    Lida("RazaoSocial", LE(n.Intermediario.RazaoSocial = t)),
};
const TCampo kObraLida[] = {
    Lida("CodigoObra", LE(n.ConstrucaoCivil.CodigoObra = t)),
    Lida("Art", LE(n.ConstrucaoCivil.Art = t)),
};
const TCampo kRegimeLido[] = {
    Lida("Codigo", LE(n.RegimeEspecialTributacao = c.p.StrToRegimeEspecialTributacao(c.ok, t)))};
const TCampo kResponsavelLido[] = {
    Lida("Codigo", LE(n.Servico.ResponsavelRetencao = c.p.StrToResponsavelRetencao(c.ok, t)))};
const TCampo kExigibilidadeLida[] = {
    Lida("Codigo", LE(n.Servico.ExigibilidadeISS = c.p.StrToExigibilidadeISS(c.ok, t)))};
const TCampo kMunicipioIncidenciaLido[] = {
    Lida("CodigoMunicipioIBGE", LE(n.Servico.CodigoMunicipio = t)),
    Lida("CodigoMunicipioIBGE", LE(n.Servico.MunicipioIncidencia = InteiroDeTexto(t))),
    Lida("", LE(n.Servico.CodigoPais = 1058)),
};
#define IT(campo) LE(c.item->campo = DecimalDeTexto(t))
#define PAR(expr) LE(auto& d = c.item->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj; expr)
// The partner's document: a direct Cnpj, else its CpfCnpj group; a CNPJ
// short of its leading zeros gets them back.
const TCampo kIdentificacaoParceiroLida[] = {
    Lida("Cnpj", PAR(d = t)),
    Lida("CpfCnpj/Cpf", PAR(SeVazio(d, t))),
    Lida("CpfCnpj/Cnpj", PAR(SeVazio(d, t))),
    Lida("", PAR(if (d.size() > 11 && d.size() < 14) d.insert(0, 14 - d.size(), '0'))),
    Lida("InscricaoMunicipal", LE(c.item->DadosProfissionalParceiro.IdentificacaoParceiro.InscricaoMunicipal = t)),
};
const TCampo kParceiroLido[] = {
    GrupoLinhas<kIdentificacaoParceiroLida>("IdentificacaoProfissionalParceiro"),
    Lida("RazaoSocial", LE(c.item->DadosProfissionalParceiro.RazaoSocial = t)),
    Lida("PercentualProfissionalParceiro", IT(DadosProfissionalParceiro.PercentualProfissionalParceiro)),
};
// One service item (ctx.item); its CNAE and list item go to the service.
const TCampo kDadosServicoLido[] = {
    Lida("Discriminacao", LE(c.item->Descricao = ComCRLF(std::string(t), c.quebra))),
    Lida("CodigoCnae", LE(c.cnae = t)),
    Lida("ItemLei116", LE(c.lcserv = t.empty() ? std::string() : TNFSeR_Agili::NormatizarItemLei116(std::string(t)))),
    Lida("Quantidade", IT(Quantidade)),
    Lida("ValorServico", IT(ValorUnitario)),
    Lida("", LE(c.item->ValorTotal = c.item->ValorUnitario * c.item->Quantidade)),
    Lida("ValorDesconto", IT(DescontoIncondicionado)),
    GrupoLinhas<kParceiroLido>("DadosProfissionalParceiro"),
};
#undef PAR
#undef IT
// A new service item for each DadosServico read.
void* ItemLido(void* g) {
  Lei(g).item = &Lei(g).nf.Servico.ItemServico.New();
  return g;
}
#define V(tag, campo) Lida(tag, LE(n.Servico.Valores.campo = DecimalDeTexto(t)))
// The declaration, its service items and derived values aside.
const TCampo kDeclaracaoLida[] = {
    GrupoLinhas<kIdentificacaoPrestadorLida>("IdentificacaoPrestador"),
    GrupoLinhas<kRpsLido>("Rps"),
    GrupoLinhas<kTomadorLido>("DadosTomador"),
    GrupoLinhas<kIntermediarioLido>("Intermediario"),
    GrupoLinhas<kObraLida>("ConstrucaoCivil"),
    GrupoLinhas<kRegimeLido>("RegimeEspecialTributacao"),
    Lida("OptanteSimplesNacional", LE(n.OptanteSimplesNacional = c.p.StrToSimNao(c.ok, t))),
    Lida("NfseSubstituida", LE(n.NfseSubstituida = t)),
    Lida("OptanteMEISimei", LE(n.OptanteMEISimei = c.p.StrToSimNao(c.ok, t))),
    GrupoLinhas<kResponsavelLido>("ResponsavelISSQN"),
    GrupoLinhas<kExigibilidadeLida>("ExigibilidadeISSQN"),
    Lida("CodigoAtividadeEconomica", LE(n.Servico.CodigoTributacaoMunicipio = t)),
    Lida("CodigoCnaeAtividadeEconomica", LE(SeVazio(n.Servico.CodigoTributacaoMunicipio, t))),
    Lida("ItemLei116AtividadeEconomica", LE(SeVazio(n.Servico.CodigoTributacaoMunicipio, t))),
    Lida("CodigoNBS", LE(n.Servico.CodigoNBS = t)),
    Lida("BeneficioProcesso", LE(n.Servico.NumeroProcesso = t)),
    V("ValorServicos", ValorServicos),
    V("ValorDescontos", DescontoIncondicionado),
    V("ValorPis", ValorPis),
    V("ValorCofins", ValorCofins),
    V("ValorInss", ValorInss),
    V("ValorIrrf", ValorIr),
    V("ValorCsll", ValorCsll),
    V("ValorOutrasRetencoes", valorOutrasRetencoes),
    V("ValorBaseCalculoISSQN", BaseCalculo),
    V("AliquotaISSQN", Aliquota),
    V("ValorISSQNCalculado", ValorIss),
    Lida("ISSQNRetido",
         LE(n.Servico.Valores.IssRetido = c.p.StrToSimNao(c.ok, t) == snSim && c.ok ? stRetencao : stNormal)),
    V("ValorLiquido", ValorLiquidoNfse),
    Lida("Observacao", LE(n.OutrasInformacoes = ComCRLF(std::string(t), c.quebra))),
    GrupoLinhas<kMunicipioIncidenciaLido>("MunicipioIncidencia"),
    ListaLinhas<kDadosServicoLido, &linhas_detalhe::SemEntrada, &ItemLido>("ListaServico", "DadosServico", 0),
    // The service's codes are the last item's; then the values the layout leaves out.
    Lida("", LE(n.Servico.CodigoCnae = c.cnae)),
    Lida("", LE(n.Servico.ItemListaServico = c.lcserv)),
    Lida("", LE(n.Servico.xItemListaServico = c.r.ObterDescricaoServico(n.Servico.ItemListaServico))),
    Lida("", LE(Derivar(n.Servico.Valores))),
};
#undef V
// The vendor's note: the elements only it carries, its declaration, its link.
const TCampo kNfseLida[] = {
    Lida("", LE(c.cnae.clear())),
    Lida("", LE(c.lcserv.clear())),
    Lida("Numero", LE(n.Numero = t)),
    Lida("CodigoAutenticidade", LE(n.CodigoVerificacao = t)),
    Lida("DataEmissao", LE(n.DataEmissao = DataHoraDeTexto(t))),
    GrupoLinhas<kSituacaoLida>("SituacaoNfse"),
    GrupoLinhas<kOrgaoGerador>("IdentificacaoOrgaoGerador"),
    GrupoLinhas<kDadosPrestador>("DadosPrestador"),
    GrupoLinhas<kDeclaracaoLida>("DeclaracaoPrestacaoServico"),
    Lida("", LE(c.r.LerCampoLink())),
};
#undef CPF_CNPJ
#undef CNPJ_CPF
#undef MAPA
#undef LCT
#undef LEN
#undef LE

}  // namespace

std::string TNFSeR_Agili::NormatizarItemLei116(const std::string& codigo) {
  int v = InteiroDeTexto(texto::SomenteNumeros(codigo));
  if (v < 100) v = v * 100 + 1;
  const std::string s = texto::PreencherEsquerda(std::to_string(v), 4);
  return s.substr(0, 2) + "." + s.substr(2, 2);
}


bool TNFSeR_Agili::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Told by the root: an RPS may name "Nfse" (NfseSubstituida) and stays an RPS.
  NFSe.tpXML = tpXML = raiz->LocalName() == "Nfse" ? txmlNFSe : txmlRPS;
  TLeituraAgili c{{*this, NFSe, FpAOwner, FpQuebradeLinha}, FpCodCNAE, FpCodLCServ};
  const TFiscXmlNode* d = Filho(raiz, "DeclaracaoPrestacaoServico");
  if (tpXML == txmlNFSe) LerGrupos(raiz, kNfseLida, &c);
  else if (d || (d = Filho(raiz, "InfDeclaracaoPrestacaoServico"))) LerGrupos(d, kDeclaracaoLida, &c);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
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
const k::TChave kIniOrgaoGerador[] = {
    k::Chave<N(n.OrgaoGerador.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.OrgaoGerador.Uf)>("UF"),
};
#define PR(chave, campo) k::Chave<N(n.Prestador.campo)>(chave)
const k::TChave kIniDadosPrestador[] = {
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
const k::TChave kIniTomador[] = {
    TO("CNPJCPF", IdentificacaoTomador.CpfCnpj), TO("InscricaoMunicipal", IdentificacaoTomador.InscricaoMunicipal),
    TO("InscricaoEstadual", IdentificacaoTomador.InscricaoEstadual), TO("RazaoSocial", RazaoSocial),
    TO("TipoLogradouro", Endereco.TipoLogradouro), TO("Logradouro", Endereco.Endereco), TO("Numero", Endereco.Numero),
    TO("Complemento", Endereco.Complemento), TO("Bairro", Endereco.Bairro),
    TO("CodigoMunicipio", Endereco.CodigoMunicipio), TO("xMunicipio", Endereco.xMunicipio), TO("UF", Endereco.UF),
    k::Chave<N(n.Tomador.Endereco.CodigoPais)>("CodigoPais", "0"), TO("CEP", Endereco.CEP),
    TO("xPais", Endereco.xPais), TO("Telefone", Contato.Telefone), TO("Email", Contato.Email),
};
#undef TO
const k::TChave kIniIntermediario[] = {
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
const k::TChave kIniParceiro[] = {
    k::Chave<PP(IdentificacaoParceiro.CpfCnpj)>("CpfCnpj"),
    k::Chave<PP(IdentificacaoParceiro.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<PP(RazaoSocial)>("RazaoSocial"),
    k::Chave<PP(PercentualProfissionalParceiro)>("PercentualProfissionalParceiro"),
};
#undef PP

struct TSecaoIni {
  const char* nome;
  std::span<const k::TChave> chaves;
};
// The sections of an issued note and of an RPS, the service items aside.
const TSecaoIni kSecoesNfse[] = {
    {"IdentificacaoNFSe", kIdentificacaoNFSeRps}, {"IdentificacaoNFSe", kIdentificacaoNFSe},
    {"OrgaoGerador", kIniOrgaoGerador},           {"DadosPrestador", kIniDadosPrestador},
    {"Prestador", kPrestador},                    {"IdentificacaoRps", kIniRps},
    {"Tomador", kIniTomador},                     {"Servico", kServico},
    {"Servico", kServicoNFSe},                    {"Valores", kIniValores},
};
const TSecaoIni kSecoesRps[] = {
    {"IdentificacaoNFSe", kIdentificacaoNFSeRps}, {"Prestador", kPrestador}, {"IdentificacaoRps", kIniRps},
    {"Tomador", kIniTomador}, {"Intermediario", kIniIntermediario}, {"ConstrucaoCivil", kConstrucaoCivil},
    {"Servico", kServico}, {"Valores", kIniValores},
};

}  // namespace

bool TNFSeR_Agili::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  const bool nfse = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  NFSe.tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  for (const TSecaoIni& s : nfse ? std::span<const TSecaoIni>(kSecoesNfse) : std::span<const TSecaoIni>(kSecoesRps))
    if (ini.SectionExists(s.nome)) k::LerChaves(ini, s.nome, s.chaves, &NFSe, &ctx);
  if (const std::string d = ini.ReadString("IdentificacaoRps", "DataEmissao", ""); !texto::TrimFisc(d).empty())
    NFSe.DataEmissao = IniDataHora(ini, "IdentificacaoRps", "DataEmissao");
  for (int i = 1; i < 1000; ++i) {
    const std::string s = k::SecaoNumerada("Itens", i, 3);
    if (!ini.SectionExists(s) || ini.ReadString(s, "Descricao", "FIM") == "FIM") break;
    auto& item = NFSe.Servico.ItemServico.New();
    k::LerChaves(ini, s, kItem, &item, &ctx);
    // The partner of the same item (the section's name as the vendor's form
    // has it); without the section the new item's partner stays empty.
    k::LerChaves(ini, k::SecaoNumerada("DadosProssionalParceiro", i, 3), kIniParceiro, &item, &ctx);
  }
  if (!nfse) return true;
  std::string& b = NFSe.Prestador.Endereco.Bairro;
  if (!texto::Utf8Valido(b)) b = texto::Win1252ParaUtf8(b);
  Derivar(NFSe.Servico.Valores);
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceAgili::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = texto::TrimFisc(TFiscNFSeXWebserviceNoSoap::TratarXmlRetornado(aXML));
  if (s.empty() || s[0] == '<') return s;
  return "<a>" + texto::EscaparXml(s) + "</a>";
}

// ---- provider ------------------------------------------------------------------

// A request: its root, the element of its namespace, whether it goes out
// behind a UTF-8 declaration, its content and the checks of its values in
// order; then its answer: its date-time element (into Data), its
// protocol's and its situation's ("" none), and the element holding its
// notes ("" the root itself, always read; another only when it is there;
// null none). In the content $1 to $3 stand for the issuer's key, its
// municipal registration and the municipality's CNPJ, $4 to $6 for the
// caller's values (all escaped), $C for the issuer's CpfCnpj group and $X
// for the XML given as it is.
using TValoresAgili = std::vector<std::string>;
struct TPedidoAgili {
  const char* raiz;
  TDocElement TConfigMsgDados::*elemento;
  bool utf8;
  const char* corpo;
  std::span<const TExigencia<TValoresAgili>> exigidos;
  const char *data, *protocolo, *situacao, *lista;
};

namespace {
// The settings: no identifier, no certificate, the key of the issuer, an
// asynchronous batch by default and the services the vendor offers.
constexpr std::string_view kAjustesAgili[] = {
    "Identificador=",
    "UseCertificateHTTP=0",
    "RequerCertificado=0",
    "ModoEnvio=meLoteAssincrono",
    "DetalharServico=1",
    "RequerChaveAcesso=1",
    "EnviarLoteAssincrono=1",
    "EnviarUnitario=1",
    "ConsultarLote=1",
    "ConsultarRps=1",
    "ConsultarFaixaNfse=1",
    "CancelarNfse=1",
    "SubstituirNfse=1",
    "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",
    "XSD=nfse_v_1.00.xsd",
};

// The code tables (a text no row has reads as the first row's value).
const TCodigo<TnfseSimNao> kSimNao[] = {{snNao, "0"}, {snSim, "1"}};
const TCodigo<TnfseRegimeEspecialTributacao> kRegimes[] = {
    {retNenhum, "-1"}, {retEstimativa, "-2"}, {retCooperativa, "-4"}, {retMicroempresarioIndividual, "-5"},
    {retMicroempresarioEmpresaPP, "-6"}};
const TCodigo<TnfseRegimeEspecialTributacao> kRegimeDescricoes[] = {
    {retEstimativa, "2 - Estimativa"},
    {retCooperativa, "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"}};
const TCodigo<TnfseResponsavelRetencao> kResponsaveis[] = {
    {rtTomador, "-1"}, {rtIntermediario, "-2"}, {rtPrestador, "-3"}};
// "-8" (the fixed ISS) is written but never read back.
const TCodigo<TnfseExigibilidadeISS> kExigibilidades[] = {
    {exiExigivel, "-1"}, {exiNaoIncidencia, "-2"}, {exiIsencao, "-3"}, {exiExportacao, "-4"}, {exiImunidade, "-5"},
    {exiSuspensaDecisaoJudicial, "-6"}, {exiSuspensaProcessoAdministrativo, "-7"}};
const TCodigo<TTipoRPS> kTiposRps[] = {{trRPS, "-2"}, {trNFConjugada, "-4"}, {trCupom, "-5"}};

// The checks of the requests: an empty value ($n of the content), in the
// order of the values.
#define FALTA(n) [](const TValoresAgili& v) { return v[n - 1].empty(); }
const TExigencia<TValoresAgili> kExigeLote[] = {{"X101", "Número do Protocolo não informado.", FALTA(4)}};
const TExigencia<TValoresAgili> kExigeRps[] = {{"X102", "Número do RPS/DPS não informado.", FALTA(4)},
                                               {"X103", "Série do Rps não informada.", FALTA(5)},
                                               {"X104", "Tipo do Rps não informado.", FALTA(6)}};
const TExigencia<TValoresAgili> kExigeFaixa[] = {{"X105", "Número Inicial da NFSe não informado.", FALTA(4)},
                                                 {"X106", "Número Final da NFSe não informado.", FALTA(5)}};
const TExigencia<TValoresAgili> kExigeCancela[] = {{"X108", "Número da NFSe não informado.", FALTA(4)},
                                                   {"X109", "Código de Cancelamento não informado.", FALTA(5)},
                                                   {"X110", "Motivo do Cancelamento não informado.", FALTA(6)}};
#undef FALTA

// The municipality's element and the issuer's block the requests carry.
#define UNIDADE "<UnidadeGestora>$3</UnidadeGestora>"
#define EMITENTE "<ChaveDigital>$1</ChaveDigital><CpfCnpj>$C</CpfCnpj><InscricaoMunicipal>$2</InscricaoMunicipal>"
#define PRESTADOR "<IdentificacaoPrestador>" EMITENTE "</IdentificacaoPrestador>"
// Both sends answer alike.
const TPedidoAgili kGerar = {"GerarNfseEnvio", &TConfigMsgDados::GerarNFSe, false, UNIDADE "$X", {},
                             "DataRecebimento", "Protocolo", "", nullptr};
const TPedidoAgili kLote = {"EnviarLoteRpsEnvio", &TConfigMsgDados::LoteRps, false,
                            UNIDADE "<LoteRps><NumeroLote>$4</NumeroLote>" PRESTADOR "<QuantidadeRps>$5</QuantidadeRps>"
                                    "<ListaRps>$X</ListaRps></LoteRps><Versao>1.00</Versao>",
                            {}, "DataRecebimento", "Protocolo", "", nullptr};
const TPedidoAgili kConsultaLote = {"ConsultarLoteRpsEnvio", &TConfigMsgDados::ConsultarLote, false,
                                    UNIDADE PRESTADOR "<Protocolo>$4</Protocolo><Versao>1.00</Versao>", kExigeLote,
                                    "", "", "Situacao", "ListaNfse"};
const TPedidoAgili kConsultaRps = {
    "ConsultarNfseRpsEnvio", &TConfigMsgDados::ConsultarNFSeRps, false,
    UNIDADE "<IdentificacaoRps><Numero>$4</Numero><Serie>$5</Serie><Tipo>$6</Tipo></IdentificacaoRps>" PRESTADOR
            "<Versao>1.00</Versao>",
    kExigeRps, "", "", "", ""};
const TPedidoAgili kConsultaFaixa = {
    "ConsultarNfseFaixaEnvio", &TConfigMsgDados::ConsultarNFSePorFaixa, true,
    UNIDADE PRESTADOR "<NumeroNfseInicial>$4</NumeroNfseInicial><NumeroNfseFinal>$5</NumeroNfseFinal>"
                      "<Versao>1.00</Versao>",
    kExigeFaixa, "", "", "", "ListaNfse"};
const TPedidoAgili kCancela = {
    "CancelarNfseEnvio", &TConfigMsgDados::CancelarNFSe, true,
    UNIDADE "<PedidoCancelamento><IdentificacaoNfse><Numero>$4</Numero>" PRESTADOR "</IdentificacaoNfse>"
            "<CodigoCancelamento>$5</CodigoCancelamento><JustificativaCancelamento>$6</JustificativaCancelamento>"
            "<Versao>1.00</Versao></PedidoCancelamento>",
    kExigeCancela, "DataHora", "ProtocoloRequerimentoCancelamento", "", nullptr};
const TPedidoAgili kSubstitui = {"SubstituirNfseEnvio", &TConfigMsgDados::SubstituirNFSe, true, "$X", {}, "", "", "",
                                 nullptr};
#undef PRESTADOR
#undef EMITENTE
#undef UNIDADE
// The summary of a note the send returns (its RPS number aside).
#define RES(x) [](void* g, std::string_view t, TFiscTipoCampo) { auto& s = *static_cast<TNFSeResumoCollectionItem*>(g); x; }
const TCampo kResumo[] = {
    Lida("DeclaracaoPrestacaoServico/Rps/IdentificacaoRps/Serie", RES(s.SerieRps = t)),
    Lida("Numero", RES(s.NumeroNota = t)),
    Lida("CodigoAutenticidade", RES(s.CodigoVerificacao = t)),
    Lida("SituacaoNfse/Codigo", RES(s.Situacao = t)),
    Lida("", RES(s.DescSituacao = s.Situacao == "-8" ? "EMITIDO" : s.Situacao == "-2" ? "CANCELADO" : "")),
};
#undef RES
// What the unitary send's answer takes from its last summary.
using R = TNFSeEmiteResponse;
using S = TNFSeResumoCollectionItem;
const std::pair<std::string R::*, std::string S::*> kDoResumo[] = {
    {&R::NumeroRps, &S::NumeroRps},   {&R::NumeroNota, &S::NumeroNota}, {&R::CodigoVerificacao, &S::CodigoVerificacao},
    {&R::SerieRps, &S::SerieRps},     {&R::Situacao, &S::Situacao},     {&R::DescSituacao, &S::DescSituacao},
};
}  // namespace

using Agili = TFiscNFSeProviderAgili;
std::string Agili::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  return v == retNenhum ? std::string() : CodigoDe(kRegimes, v);
}
TnfseRegimeEspecialTributacao Agili::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return ValorDe(kRegimes, ok, s);
}
std::string Agili::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  return CodigoDe(kRegimeDescricoes, v);
}
std::string Agili::ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  const std::string t = CodigoDe(kResponsaveis, v);
  if (t.empty()) throw dfe::EFiscException("Valor inválido para TnfseResponsavelRetencao: rtNenhum");
  return t;
}
TnfseResponsavelRetencao Agili::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  return ValorDe(kResponsaveis, ok, s);
}
std::string Agili::ExigibilidadeISSToStr(TnfseExigibilidadeISS v) { return "-" + std::to_string(v + 1); }
TnfseExigibilidadeISS Agili::StrToExigibilidadeISS(bool& ok, std::string_view s) {
  return ValorDe(kExigibilidades, ok, s);
}

TOwnLayoutProvider::TCodigosProprios Agili::CodigosProprios() const {
  return {.simNao = kSimNao, .tipoRps = kTiposRps};
}

void Agili::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesAgili);
  FConfigGeral.NumMinRpsEnviar = 2;
  const std::string host = texto::TrimFisc(FConfigGeral.Params.ValorParametro("HostNameSpace"));
  // The vendor's web host, unless the municipality names another.
  SetXmlNameSpace("http://" + (host.empty() ? std::string("www.agili.com.br") : host) + "/nfse_v_1.00.xsd");
}

std::unique_ptr<TNFSeWClass> Agili::CriarGeradorXml(TNFSe& nfse) { return std::make_unique<TNFSeW_Agili>(nfse, *this); }
std::unique_ptr<TNFSeRClass> Agili::CriarLeitorXml(TNFSe& nfse) { return std::make_unique<TNFSeR_Agili>(nfse, *this); }
std::unique_ptr<TFiscNFSeXWebservice> Agili::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceAgili>(m, "application/xml");
}

std::string Agili::EnvolverRps(const std::string& rps) {
  // The content of InfDeclaracaoPrestacaoServico (any prefix, any letter
  // case); the whole RPS without one.
  return "<DeclaracaoPrestacaoServico>" + ConteudoDoElementoOu(rps, "infdeclaracaoprestacaoservico", rps) +
         "</DeclaracaoPrestacaoServico>";
}

void Agili::GravarRpsSemChave() {
  GravarRpsMascarados(FAOwner, FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso);
}

bool Agili::Pedir(TNFSeWebserviceResponse& r, const TPedidoAgili& p, TValoresAgili v, const std::string& xml) {
  const auto& g = FAOwner.ConfiguracoesNFSe().Geral();
  v.insert(v.begin(), {g.Emitente.WSChaveAcesso, g.Emitente.InscMun, g.CNPJPrefeitura});
  if (!Conferir(r, p.exigidos, v)) return false;
  std::string corpo;
  for (const char* c = p.corpo; *c; ++c) {
    if (*c != '$') corpo += *c;
    else if (*++c == 'C' || *c == 'X') corpo += *c == 'X' ? xml : GetCpfCnpj(g.Emitente.CNPJ, {});
    else corpo += texto::EscaparXml(v[*c - '1']);
  }
  const std::string& ns = (FConfigMsgDados.*p.elemento).xmlns;
  const std::string m =
      "<" + std::string(p.raiz) + (ns.empty() ? "" : " xmlns=\"" + ns + "\"") + ">" + corpo + "</" + p.raiz + ">";
  // A UTF-8 declaration in front, unless the message's start names that
  // encoding already (built here, it has no declaration to drop).
  const std::string inicio = text::LowerAscii(m.substr(0, 50));
  const bool declarar = p.utf8 && inicio.find("utf-8", inicio.find("encoding")) == std::string::npos;
  r.ArquivoEnvio = (declarar ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "") + m;
  return true;
}

void Agili::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  GravarRpsSemChave();
  if (r.ModoEnvio == meUnitario) Pedir(r, kGerar, {}, p.Xml);
  else Pedir(r, kLote, {r.NumeroLote, std::to_string(FAOwner.NotasFiscais().Count())}, p.Xml);
}

void Agili::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                          const std::string& mensagem) {
  AdicionarMensagensDaLista(raiz, r, lista, mensagem, "Codigo", "Mensagem", "Correcao");
}

void Agili::LerResposta(TNFSeWebserviceResponse& r, const TPedidoAgili& a, std::string* numeroRps,
                        const std::function<void(const TFiscXmlNode*)>& depois) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem elemento raiz.");
    // A plain-text answer or an error page is the vendor's refusal, never a success.
    if (raiz->LocalName() == "a" || dfe::texto::LetrasENumerosMaiusculas(raiz->LocalName()) == "HTML") {
      const std::string t = texto::TrimFisc(raiz->Content()).substr(0, 500);
      return (void)r.AdicionarErro({}, t.empty() ? std::string("Resposta sem conteúdo XML.") : t);
    }
    LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    if (*a.data) r.Data = DataHora(raiz, a.data);
    if (*a.protocolo) r.Protocolo = Texto(raiz, a.protocolo);
    if (*a.situacao) r.Situacao = Texto(raiz, a.situacao);
    const TFiscXmlNode* lista = !a.lista ? nullptr : *a.lista ? Filho(raiz, a.lista) : raiz;
    if (lista) GuardarLista(r, lista, numeroRps);
    if (depois) depois(raiz);
  });
}

int Agili::GuardarNota(const TFiscXmlNode* nfse, std::string* numeroRps) {
  const TFiscXmlNode* rps = Filho(Filho(nfse, "DeclaracaoPrestacaoServico"), "Rps");
  if (!rps) return 1;
  const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
  if (!id) return 2;
  const std::string numero = Texto(id, "Numero");
  if (numeroRps) *numeroRps = numero;
  SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(numero), nfse->OuterXml()));
  return 0;
}

void Agili::GuardarLista(TNFSeWebserviceResponse& r, const TFiscXmlNode* lista, std::string* numeroRps) {
  const std::vector<const TFiscXmlNode*> notas = FilhosNomeados(lista, "Nfse");
  for (const TFiscXmlNode* n : notas)
    if (GuardarNota(n, numeroRps) == 1) break;
  if (notas.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
}

void Agili::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerResposta(r, kLote, nullptr, [&](const TFiscXmlNode* raiz) {
    TNFSeResumoCollectionItem* ultimo = nullptr;
    for (const TFiscXmlNode* nf : FilhosNomeados(raiz, "Nfse")) {
      TNFSeResumoCollectionItem& res = r.Resumos().New();
      if (GuardarNota(nf, &res.NumeroRps) != 0) break;
      LerGrupos(nf, kResumo, &res);
      ultimo = &res;
    }
    if (r.ModoEnvio != meUnitario || !ultimo) return;
    for (const auto& [resposta, resumo] : kDoResumo) r.*resposta = ultimo->*resumo;
  });
}

void Agili::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { Pedir(r, kConsultaLote, {r.Protocolo}); }
void Agili::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { LerResposta(r, kConsultaLote); }

void Agili::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  Pedir(r, kConsultaRps, {r.NumeroRps, r.SerieRps, r.TipoRps});
}
void Agili::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerResposta(r, kConsultaRps, &r.NumeroRps);
}

void Agili::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorFaixa && i.tpConsulta != tcPorPeriodo)
    return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (Pedir(r, kConsultaFaixa, {i.NumeroIniNFSe, i.NumeroFinNFSe})) r.Metodo = tmConsultarNFSePorFaixa;
}
void Agili::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) { LerResposta(r, kConsultaFaixa); }

void Agili::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  Pedir(r, kCancela, {i.NumeroNFSe, i.CodCancelamento, i.MotCancelamento});
}
void Agili::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerResposta(r, kCancela); }

void Agili::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (r.PedCanc.empty()) return (void)r.AdicionarErro("X107", "Pedido de Cancelamento não informado.");
  if (notas.Count() < 1) return (void)r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (notas.Count() > 1)
    return (void)r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                             std::to_string(notas.Count()));
  // The replacing RPS written, kept and stored as a sent one is (never signed).
  const std::string x = SemDeclaracao(PrepararRpsProprio(notas.Items(0), false, r));
  GravarRpsSemChave();
  Pedir(r, kSubstitui, {}, SemDeclaracao(r.PedCanc) + EnvolverRps(x));
}
void Agili::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  LerResposta(r, kSubstitui, nullptr, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "RetSubstituicao");
    if (!ret) return;
    r.RetCancelamento().DataHora = DataHora(Filho(ret, "NfseSubstituida"), "DataHora");
    GuardarLista(r, Filho(ret, "NfseSubstituidora"));
  });
}

}  // namespace quinvo::nfse
