// SigCorp 2.03: its cancellation answer (RetCancelamento > NfseCancelamento >
// Cancelamento > Confirmacao), the cancellation date by the Params'
// FormatoData. 2.04: its Servico (the retained flags, cNBS), the work as
// Obra, and the reading of both back. Both: the DANFSE by its key.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/datetime.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/danfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/ipm.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

// The order of one of the 2.03 dates ("Canc", "NFSe" or "Rps"): year first
// unless the Params' FormatoData say the day or the month comes first (the
// later choice wins).
TOrdemData OrdemSigCorp(const TFiscNFSeXConfigParams& params, const std::string& data) {
  TOrdemData ordem = TOrdemData::AnoMesDia;
  if (params.ParamTemValor("FormatoData", data + "DDMMAAAA")) ordem = TOrdemData::DiaMesAno;
  if (params.ParamTemValor("FormatoData", data + "MMDDAAAA")) ordem = TOrdemData::MesDiaAno;
  return ordem;
}

// A date with its time after a blank or a "T", in the order given ("/" or
// "-" between its parts); none when the text does not fit that order.
dfe::TDateTime DataSigCorp(const std::string& texto, TOrdemData ordem) {
  const std::string t = dfe::texto::TrimFisc(texto);
  int a = 0, b = 0, c = 0;
  char s1 = 0, s2 = 0;
  if (std::sscanf(t.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c) != 5 || (s1 != '/' && s1 != '-') || s1 != s2) return {};
  int ano = a, mes = b, dia = c;
  if (ordem == TOrdemData::DiaMesAno) ano = c, mes = b, dia = a;
  if (ordem == TOrdemData::MesDiaAno) ano = c, mes = a, dia = b;
  if (ano < 1900 || mes < 1 || mes > 12 || dia < 1 || dia > quinvo::DaysInMonth(ano, mes)) return {};
  int h = 0, n = 0, seg = 0;
  const size_t hora = t.find_first_of("T ");
  if (hora != std::string::npos) std::sscanf(t.c_str() + hora + 1, "%d:%d:%d", &h, &n, &seg);
  if (h < 0 || h > 23 || n < 0 || n > 59 || seg < 0 || seg > 59) return {};
  return dfe::EncodeDateTime(ano, mes, dia, h, n, seg);
}

}  // namespace

dfe::TDateTime DataCancelamentoSigCorp(const std::string& texto, const TFiscNFSeXConfigParams& params) {
  const dfe::TDateTime d = DataSigCorp(texto, OrdemSigCorp(params, "Canc"));
  // A text that does not fit the mask is the date conversion's error.
  if (d == dfe::TDateTime{}) throw dfe::EConvertError("'" + dfe::texto::TrimFisc(texto) + "' não é uma data válida");
  return d;
}

namespace {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;

// The DANFSE (both versions): "/danfse/" + the key's letters and digits as
// a GET; the answer stored only when it is a PDF, the vendor's 404 text as
// X214, its JSON messages read.
bool PrepararSigCorp(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse&) {
  if (s != TServicoNFSe::ObterDANFSE) return false;
  std::string caminho;
  ipm::PrepararDanfse(p.Owner().WebService().ObterDANFSE, caminho);
  return true;
}

bool SemSchemaDanfse(TFiscNFSeProviderDados&, TNFSeWebserviceResponse&, TMetodo m) { return m == tmObterDANFSE; }

bool RetornoDanfseSigCorp(TFiscNFSeProviderDados& p, TServicoNFSe s) {
  if (s != TServicoNFSe::ObterDANFSE) return false;
  auto& r = p.Owner().WebService().ObterDANFSE;
  const std::string& t = r.ArquivoRetorno;
  if (t.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  if (t.find("\"title\":\"Not Found\",\"status\":404") != std::string::npos)
    return r.AdicionarErro("X214", kSemDanfse), true;
  if (t.rfind("%PDF-", 0) == 0) return GravarDanfseNFSe(p.Owner(), r, r.ChaveNFSe, t), true;
  // A text that is no JSON leaves as the parser's exception.
  const nlohmann::json j = nlohmann::json::parse(t);
  try {
    // Its lists "Erros", "erros", "erro" and "Alertas", "alertas"; a
    // message without a code is none.
    ipm::LerErrosJson(j, r, "Erros");
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  // A JSON answer without errors holds no printed form: stored as the PDF it
  // would be a broken file reported as success.
  if (r.Erros().Count() == 0) r.AdicionarErro("X214", kSemDanfse);
  return true;
}

bool RetornoSigCorp204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse&) {
  return RetornoDanfseSigCorp(p, s);
}

bool RetornoSigCorp203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (RetornoDanfseSigCorp(p, s)) return true;
  if (s != TServicoNFSe::CancelaNFSe) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    p.LerMensagensRetornoABRASF(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    const dfe::TFiscXmlNode* ret = Filho(raiz, "RetCancelamento");
    if (!ret) return (void)r.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
    const dfe::TFiscXmlNode* nc = Filho(ret, "NfseCancelamento");
    if (!nc) return (void)r.AdicionarErro("X210", "Nfse do Cancelamento não encontrada.");
    const dfe::TFiscXmlNode* conf = Filho(Filho(nc, "Cancelamento"), "Confirmacao");
    if (!conf) return (void)r.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
    IFiscNFSeXProvider& prov = *p.Owner().Provider();
    auto& rc = p.Owner().WebService().CancelaNFSe.RetCancelamento();
    rc.DataHora = DataCancelamentoSigCorp(Texto(conf, "DataHoraCancelamento"), prov.ConfigGeral().Params);
    const std::string id = prov.ConfigAssinar().IncluirURI ? prov.ConfigGeral().Identificador : std::string("ID");
    const dfe::TFiscXmlNode* inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
    auto& pedido = rc.Pedido();
    pedido.InfID.ID = Atributo(inf, id);
    pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    const dfe::TFiscXmlNode* idn = Filho(inf, "IdentificacaoNfse");
    pedido.IdentificacaoNfse.Numero = Texto(idn, "Numero");
    pedido.IdentificacaoNfse.Cnpj = Texto(idn, "Cnpj");
    pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(idn, "InscricaoMunicipal");
    pedido.IdentificacaoNfse.CodigoMunicipio = Texto(idn, "CodigoMunicipio");
  });
  return true;
}



// The work as Obra: its code alone, else its address, else nothing; the
// other children as the base wrote them.
void ObraSigCorp204(TNFSeWClass& w) {
  TFiscXmlNode* raiz = w.Document().Root();
  TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  if (!inf) return;
  const auto& c = w.NFSe.ConstrucaoCivil;
  // Written by the field writer, so sizes out of bounds raise their alerts.
  std::string obra;
  if (!c.CodigoObra.empty()) {
    auto o = w.CreateElement("Obra");
    w.EscreverCampo(o.get(), dfe::tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
    obra = o->OuterXml();
  } else if (!c.Endereco.Endereco.empty()) {
    auto o = w.CreateElement("Obra");
    auto e = w.CreateElement("EnderecoObra");
    const auto& a = c.Endereco;
    w.EscreverCampo(e.get(), dfe::tcStr, "#52", "Logradouro", 1, 100, 1, a.Endereco, "Endereço da obra");
    w.EscreverCampo(e.get(), dfe::tcStr, "#53", "Numero", 1, 10, 0, a.Numero, "Número do endereço da obra");
    w.EscreverCampo(e.get(), dfe::tcStr, "#54", "Bairro", 1, 100, 1, a.Bairro, "Bairro do endereço da obra");
    w.EscreverCampo(e.get(), dfe::tcStr, "#55", "Cep", 1, 10, 1, a.CEP, "Cep do endereço da obra");
    o->AppendChild(std::move(e));
    obra = o->OuterXml();
  }
  auto& filhos = inf->Childrens();
  bool tem = false;
  for (int i = 0; i < filhos.Count(); ++i) tem = tem || filhos[i]->LocalName() == "ConstrucaoCivil";
  if (!tem && obra.empty()) return;
  std::string resto;
  bool posta = false;
  for (int i = 0; i < filhos.Count(); ++i) {
    TFiscXmlNode* f = filhos[i];
    if (f->NodeType() != dfe::ntElement) continue;
    if (f->LocalName() == "ConstrucaoCivil") {
      resto += obra, posta = true;
      continue;
    }
    // Where the base puts the work when it writes none: before the regime.
    if (!posta && (f->LocalName() == "RegimeEspecialTributacao" || f->LocalName() == "OptanteSimplesNacional"))
      resto += obra, posta = true;
    resto += f->OuterXml();
  }
  if (!posta) resto += obra;
  while (filhos.Count() > 0) filhos.Remove(filhos[0]);
  inf->ImportXml(resto);
}

// 2.03's reader: the NFS-e's dates by the Params' NFSe order and the RPS's
// emission by their Rps order, each read where the ABRASF 2 reader reads it.
class TNFSeR_SigCorp203 final : public TNFSeR_ABRASFv2 {
 public:
  TNFSeR_SigCorp203(TNFSe& nfse, IFiscNFSeXProvider& p) : TNFSeR_ABRASFv2(nfse, p) {
    OrdemData = OrdemSigCorp(p.ConfigGeral().Params, "NFSe");
  }

 protected:
  TDateTime LerDataEmissaoRps(const TFiscXmlNode* rps) override {
    return DataSigCorp(Texto(rps, "DataEmissao"), OrdemSigCorp(FpAOwner.ConfigGeral().Params, "Rps"));
  }
};

std::unique_ptr<TNFSeRClass> LeitorSigCorp203(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_SigCorp203>(nfse, p);
}

// 2.03's cancellation moment of a document read, from DataHoraCancelamento
// by the Params' Canc order.
void LeituraSigCorp203(TFiscNFSeProviderDados& p, const std::string& xml, TNFSe& nfse) {
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const TFiscXmlNode* raiz = d.Root();
    const auto& params = p.Owner().Provider()->ConfigGeral().Params;
    const TFiscXmlNode* conf = Descendente(Descendente(raiz, "NfseCancelamento"), "Confirmacao");
    if (conf && Filho(conf, "DataHoraCancelamento")) {
      nfse.NfseCancelamento.DataHora = DataSigCorp(Texto(conf, "DataHoraCancelamento"), OrdemSigCorp(params, "Canc"));
      if (nfse.NfseCancelamento.DataHora > dfe::TDateTime{}) nfse.SituacaoNfse = snCancelado;
    }
  } catch (const std::exception&) {
    // The base's reading stands.
  }
}

class TNFSeW_SigCorp204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  bool GerarXml() override {
    TNFSeW_ABRASFv2::GerarXml();
    ObraSigCorp204(*this);
    return true;
  }

 protected:
  TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    const auto& v = s.Valores;
    // The base's group gives Valores.
    auto base = TNFSeW_ABRASFv2::GerarServico();
    std::string valores;
    for (int i = 0; i < base->Childrens().Count(); ++i)
      if (base->Childrens()[i]->LocalName() == "Valores") valores = base->Childrens()[i]->OuterXml();
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    if (!valores.empty()) n->ImportXml(valores);
    Campo(n, dfe::tcStr, "#20", "IssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido), "Indicador de ISS Retido");
    Campo(n, dfe::tcStr, "#15", "PisRetido", 1, 1, 0, FpAOwner.SimNaoToStr(v.RetidoPis), "Valor do PIS");
    Campo(n, dfe::tcStr, "#15", "CofinsRetido", 1, 1, 0, FpAOwner.SimNaoToStr(v.RetidoCofins), "Valor do PIS");
    Campo(n, dfe::tcStr, "#15", "CsllRetido", 1, 1, 0, FpAOwner.SimNaoToStr(v.RetidoCsll), "Valor do PIS");
    Campo(n, dfe::tcStr, "#21", "ResponsavelRetencao", 1, 1, 0, FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
          "Indicador de Responsável pela Retenção");
    Campo(n, dfe::tcStr, "#29", "ItemListaServico", 1, 8, 1,
          TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
          "Código do Item da Lista Prestação de Serviços");
    Campo(n, dfe::tcStr, "#30", "CodigoCnae", 1, 9, 0, texto::SomenteNumeros(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
    Campo(n, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
    Campo(n, dfe::tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS, "Código IBGE do município");
    Campo(n, dfe::tcStr, "#32", "Discriminacao", 1, 2000, 1,
          texto::TrocarQuebraDeLinha(s.Discriminacao, FpAOwner.ConfigGeral().QuebradeLinha), "Discriminação do Serviço");
    Campo(n, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, texto::SomenteNumeros(s.CodigoMunicipio),
          "Código IBGE do município");
    GerarCodigoPaisServico(n);
    Campo(n, dfe::tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 1,
          static_cast<long long>(NumeroDoTexto(FpAOwner.ExigibilidadeISSToStr(s.ExigibilidadeISS))),
          "Indicador da Exigibilidade do ISS");
    if (s.MunicipioIncidencia > 0)
      Campo(n, dfe::tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, static_cast<long long>(s.MunicipioIncidencia),
            "Municipio de Incidencia");
    Campo(n, dfe::tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
    Campo(n, dfe::tcStr, "#32", "cNBS", 1, 9, 0, s.CodigoNBS, "");
    return serv;
  }
};

std::unique_ptr<TNFSeWClass> GeradorSigCorp204(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_SigCorp204>(nfse, p);
}

// 2.04's reader: its own service group in place of the ABRASF 2 one (the
// retained flags and party, cNBS in place of CodigoNbs, the values); no
// code taken from another element and no items rebuilt from the
// description.
class TNFSeR_SigCorp204 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

 protected:
  void LerServico(const TFiscXmlNode* s) override {
    if (!s) return;
    if (const TFiscXmlNode* dados = Filho(s, "tcDadosServico")) s = dados;
    bool ok = false;
    auto& sv = NFSe.Servico;
    auto& v = sv.Valores;
    LerValores(Filho(s, "Valores"), v);
    if (v.IssRetido == stNenhum) v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
    v.RetidoPis = FpAOwner.StrToSimNao(ok, Texto(s, "PisRetido"));
    v.RetidoCofins = FpAOwner.StrToSimNao(ok, Texto(s, "CofinsRetido"));
    const std::string resp = Texto(s, "ResponsavelRetencao");
    sv.ResponsavelRetencao = resp.empty() ? rtNenhum : FpAOwner.StrToResponsavelRetencao(ok, resp);
    sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
    sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.CodigoNBS = Texto(s, "CodigoNbs");
    sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    std::string uf;
    sv.MunicipioPrestacaoServico.clear();
    if (!sv.CodigoMunicipio.empty())
      sv.MunicipioPrestacaoServico = ObterNomeMunicipio(NumeroDoTexto(sv.CodigoMunicipio), uf) + "/" + uf;
    LerPaisEExigibilidade(s);
    sv.NumeroProcesso = Texto(s, "NumeroProcesso");
    sv.CodigoNBS = Texto(s, "cNBS");
    AplicarRetencao(v, true);
  }
};

std::unique_ptr<TNFSeRClass> LeitorSigCorp204(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_SigCorp204>(nfse, p);
}

// 2.04's own elements read back beside its service group: the access key,
// the NFS-e's tax-reform group and the work.
void LeituraSigCorp204(TFiscNFSeProviderDados& p, const std::string& xml, TNFSe& nfse) {
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const TFiscXmlNode* raiz = d.Root();
    if (const TFiscXmlNode* inf = Descendente(raiz, "InfNfse"))
      if (Filho(inf, "ChaveAcesso")) nfse.ChaveAcesso = Texto(inf, "ChaveAcesso");
    const TFiscXmlNode* decl = Descendente(raiz, "InfDeclaracaoPrestacaoServico");
    IFiscNFSeXProvider& prov = *p.Owner().Provider();
    // The NFS-e's tax-reform group closing the declaration, as the writer puts it.
    if (const TFiscXmlNode* ib = Filho(decl, "IBSCBS")) {
      TNFSeR_ABRASFv2 leitor(nfse, prov);
      leitor.LerXMLIBSCBSNfse(ib, nfse.infNFSe.IBSCBS);
    }
    if (const TFiscXmlNode* obra = Filho(decl, "Obra")) {
      auto& c = nfse.ConstrucaoCivil;
      c.CodigoObra = Texto(obra, "CodigoObra");
      c.Art = Texto(obra, "Art");
      if (const TFiscXmlNode* e = Filho(decl, "EnderecoObra")) {
        c.Endereco.Endereco = Texto(e, "Logradouro");
        c.Endereco.Numero = Texto(e, "Numero");
        c.Endereco.Bairro = Texto(e, "Bairro");
        c.Endereco.CEP = Texto(e, "Cep");
      }
    }
  } catch (const std::exception&) {
    // The base's reading stands.
  }
}

}  // namespace

const TGanchos kGanchosSigCorp203{
    .retorno = &RetornoSigCorp203, .preparar = &PrepararSigCorp, .antesValidar = &SemSchemaDanfse,
    .leitor = &LeitorSigCorp203, .leitura = &LeituraSigCorp203};
const TGanchos kGanchosSigCorp204{.retorno = &RetornoSigCorp204,
                                  .preparar = &PrepararSigCorp,
                                  .antesValidar = &SemSchemaDanfse,
                                  .gerador = &GeradorSigCorp204,
                                  .leitor = &LeitorSigCorp204,
                                  .leitura = &LeituraSigCorp204};

}  // namespace quinvo::nfse::provedores
