// DBSeller 2.04's hooks (hooks.h): its RPS writer, its deduction-type codes,
// its batch query and services-rendered query, and its error answer;
// DBSeller's own API.
#include <cstdlib>

#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/model/code_tables.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_document.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcStr;
using dfe::tcInt;
using dfe::tcDe2;

std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }
long long Inteiro(const std::string& s) { return std::atoll(Digitos(s).c_str()); }

// The vendor's codes of the deduction kinds (a professional partner has none).
constexpr std::pair<TtpDedRed, const char*> kTiposDeducao[] = {
    {drMateriais, "1"},         {drSubEmpreitada, "2"},      {drServicos, "3"},
    {drProducaoExt, "4"},       {drAlimentacao, "5"},        {drReembolso, "6"},
    {drRepasseConsorciado, "7"}, {drRepassePlanoSaude, "8"}, {drOutrasDeducoes, "99"}};

std::string TipoDeducao(TtpDedRed t) {
  for (const auto& [v, c] : kTiposDeducao)
    if (v == t) return c;
  return {};
}

// A code outside the vendor's table reads as materials, not recognised.
TtpDedRed TextoParaTipoDeducao(bool& ok, std::string_view s) {
  ok = true;
  for (const auto& [v, c] : kTiposDeducao)
    if (s == c) return v;
  ok = false;
  return drMateriais;
}

class TNFSeW_DBSeller204 final : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

 protected:
  // The base declaration, the event after IncentivoFiscal, then one Deducao
  // per deduction document.
  TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override {
    // The base closes on IncentivoFiscal when it leaves the complementary
    // information out; the event comes between the two.
    const int complementares = NrOcorrInformacoesComplemetares;
    NrOcorrInformacoesComplemetares = -1;
    auto inf = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
    NrOcorrInformacoesComplemetares = complementares;
    if (auto e = GerarAtividadeEvento()) inf->AppendChild(std::move(e));
    if (NrOcorrInformacoesComplemetares >= 0)
      Campo(inf.get(), tcStr, "#9", "InformacoesComplementares", 1, 2000, NrOcorrInformacoesComplemetares,
            TrocarQuebrasDeLinha(NFSe.InformacoesComplementares, FpAOwner.ConfigGeral().QuebradeLinha));
    for (const auto& d : NFSe.Servico.Valores.DocDeducao) inf->AppendChild(GerarDeducao(*d));
    return inf;
  }

  TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    n->AppendChild(GerarValores());
    if (!GerarTagServicos) return serv;
    if (NrOcorrIssRetido >= 0)
      Campo(n, tcStr, "#20", "IssRetido", 1, 1, NrOcorrIssRetido, SituacaoTributariaToStr(s.Valores.IssRetido),
            "Indicador de ISS Retido");
    if (NrOcorrRespRetencao >= 0)
      Campo(n, tcStr, "#21", "ResponsavelRetencao", 1, 1, NrOcorrRespRetencao,
            FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Indicador de Responsável pela Retenção");
    Campo(n, tcStr, "#29", "ItemListaServico", 1, 8, NrOcorrItemListaServico,
          FormatoItemListaServico == filsNaoSeAplica
              ? s.ItemListaServico
              : TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
          "Código do Item da Lista Prestação de Serviços");
    Campo(n, tcStr, "#30", "CodigoCnae", 1, 9, NrOcorrCodigoCNAE, Digitos(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
    Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
    Campo(n, tcStr, "#32", "CodigoNbs", 1, 9, NrOcorrCodigoNbs, s.CodigoNBS, "Código NBS");
    auto ou = [](const std::string& a, const std::string& b) {
      const std::string t = texto::TrimFisc(a);
      return t.empty() ? texto::TrimFisc(b) : t;
    };
    Campo(n, tcStr, "#39", "cIndOp", 6, 6, 1, ou(NFSe.IBSCBS.cIndOp, s.INDOP), "Código Indicador da Operação");
    Campo(n, tcStr, "#40", "cClassTrib", 6, 6, 1, ou(NFSe.IBSCBS.valores.trib.gIBSCBS.cClassTrib, s.cClassTrib),
          "Código de Classificação Tributária do IBS/CBS");
    Campo(n, tcStr, "#33", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_2,
          TrocarQuebrasDeLinha(s.Discriminacao, FpAOwner.ConfigGeral().QuebradeLinha), "Discriminação do Serviço");
    Campo(n, tcStr, "#34", "CodigoMunicipio", 1, 7, NrOcorrCodigoMunic_2, Digitos(s.CodigoMunicipio),
          "Código IBGE do município");
    // The base's country group.
    GerarCodigoPaisServico(n);
    if (NrOcorrExigibilidadeISS >= 0)
      Campo(n, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, NrOcorrExigibilidadeISS,
            ExigibilidadeISSComoInteiro(s.ExigibilidadeISS), "Indicador da Exigibilidade do ISS");
    const std::string ident = texto::TrimFisc(s.IdentifNaoExigibilidade);
    Campo(n, tcInt, "#37", "IdentifNaoExigibilidade", 1, 4, 1,
          ident.empty() || ident.find_first_not_of("0123456789") != std::string::npos ? 0LL : std::atoll(ident.c_str()));
    if (NrOcorrMunIncid >= 0)
      Campo(n, tcInt, "#37", "MunicipioIncidencia", 7, 7, NrOcorrMunIncid, static_cast<long long>(s.MunicipioIncidencia),
            "Municipio de Incidencia");
    if (NrOcorrNumProcesso >= 0)
      Campo(n, tcStr, "#38", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso, "Número do Processo");
    return serv;
  }

  // The base group, the intermediary's address appended to it.
  TFiscXmlNodePtr GerarIntermediarioServico() override {
    auto e = TNFSeW_ABRASFv2::GerarIntermediarioServico();
    if (!e) return nullptr;
    const auto& i = NFSe.Intermediario;
    TFiscXmlNode* n = e.get();
    const auto& a = i.Endereco;
    // The CEP's digits: the field holds 8 (a keyed "30110-000" would not fit).
    Campo(n, tcStr, "#50", "Cep", 1, 8, 0, Digitos(a.CEP));
    if (i.CodigoMunicipio != "9999999") {
      Campo(n, tcStr, "#51", "xLgr", 1, 255, 0, a.Endereco);
      Campo(n, tcStr, "#51", "nro", 1, 60, 0, a.Numero);
      Campo(n, tcStr, "#51", "xCpl", 1, 156, 0, a.Complemento);
      Campo(n, tcStr, "#51", "xBairro", 1, 60, 0, a.Bairro);
    } else {
      Campo(n, tcStr, "#51", "NIF", 1, 40, 0, i.Identificacao.Nif);
      if (a.CodigoPais != 0) Campo(n, tcInt, "#51", "cPais", 1, 4, 0, static_cast<long long>(a.CodigoPais));
      Campo(n, tcStr, "#51", "cEndPost", 1, 11, 0, a.CEP);
      Campo(n, tcStr, "#51", "xCidade", 1, 60, 0, a.xMunicipio);
      Campo(n, tcStr, "#51", "xEstProvReg", 1, 60, 0, a.UF);
    }
    Campo(n, tcStr, "#51", "fone", 6, 20, 0, i.Contato.Telefone);
    Campo(n, tcStr, "#51", "email", 1, 80, 0, i.Contato.Email);
    return e;
  }

  TFiscXmlNodePtr GerarEnderecoExterior() override {
    const auto& a = NFSe.Tomador.Endereco;
    auto e = CreateElement("EnderecoExterior");
    TFiscXmlNode* n = e.get();
    Campo(n, tcStr, "#1", "CodigoPais", 2, 2, 0, CodigoPaisToSiglaISO(a.CodigoPais));
    Campo(n, tcStr, "#1", "cEndPost", 1, 11, 0, a.CEP);
    Campo(n, tcStr, "#1", "xCidade", 1, 60, 0, a.xMunicipio);
    Campo(n, tcStr, "#1", "xEstProvReg", 1, 60, 0, a.UF);
    Campo(n, tcStr, "#1", "xLgr", 1, 255, 0, a.Endereco);
    Campo(n, tcStr, "#1", "nro", 1, 60, 0, a.Numero);
    Campo(n, tcStr, "#1", "xBairro", 1, 60, 0, a.Bairro);
    return e;
  }

 private:
  TFiscXmlNodePtr GerarValores() {
    const auto& v = NFSe.Servico.Valores;
    auto e = CreateElement("Valores");
    TFiscXmlNode* n = e.get();
    struct TValor {
      const char* id;
      const char* tag;
      int ocorrencias;
      double valor;
    };
    const TValor kAntes[] = {{"#13", "ValorServicos", 1, v.ValorServicos},
                             {"#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes},
                             {"#15", "ValorPis", NrOcorrValorPis, v.ValorPis},
                             {"#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins},
                             {"#17", "ValorInss", NrOcorrValorInss, v.ValorInss},
                             {"#18", "ValorIr", NrOcorrValorIr, v.ValorIr},
                             {"#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll}};
    for (const auto& c : kAntes)
      if (c.ocorrencias >= 0) Campo(n, tcDe2, c.id, c.tag, 1, 15, c.ocorrencias, c.valor);
    // The PIS/COFINS situation: the values' own, else the federal tributes'.
    std::string cst, tipo;
    if (v.CSTPis != cstPisVazio) {
      cst = CSTPisToStr(v.CSTPis);
      tipo = tpRetPisCofinsToStr(v.tpRetPisCofins);
    } else if (v.tribFed.CST != cstVazio) {
      cst = CSTToStr(v.tribFed.CST);
      tipo = tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins);
    }
    if (!cst.empty()) {
      Campo(n, tcStr, "#30", "CSTPisCofins", 2, 2, 1, cst, "CST do PIS/COFINS");
      Campo(n, tcStr, "#31", "TpRetPisCofins", 1, 1, 1, tipo, "Tipo de Retenção do PIS/COFINS");
    }
    const TValor kDepois[] = {{"#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes},
                              {"#23", "ValTotTributos", NrOcorrValTotTrib, v.ValorTotalTributos},
                              {"#21", "ValorIss", NrOcorrValorIss, v.ValorIss}};
    for (const auto& c : kDepois)
      if (c.ocorrencias >= 0) Campo(n, tcDe2, c.id, c.tag, 1, 15, c.ocorrencias, c.valor);
    if (NrOcorrAliquota >= 0)
      Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, NrOcorrAliquota,
            TNFSeW_ABRASFv1::NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
    if (NrOcorrDescIncond >= 0)
      Campo(n, tcDe2, "#27", "DescontoIncondicionado", 1, 15, NrOcorrDescIncond, v.DescontoIncondicionado);
    if (NrOcorrDescCond >= 0)
      Campo(n, tcDe2, "#28", "DescontoCondicionado", 1, 15, NrOcorrDescCond, v.DescontoCondicionado);
    Campo(n, tcDe2, "#29", "vReceb", 1, 15, 0, v.ValorRecebido);
    return e;
  }

  TFiscXmlNodePtr GerarAtividadeEvento() {
    const auto& ev = NFSe.Servico.Evento;
    const std::string nome = texto::TrimFisc(ev.xNome), id = texto::TrimFisc(ev.idAtvEvt);
    if (nome.empty() && id.empty()) return nullptr;
    auto e = CreateElement("Evento");
    if (!nome.empty())
      Campo(e.get(), tcStr, "#1", "DescricaoEvento", 1, 255, 1, nome);
    else
      Campo(e.get(), tcStr, "#1", "IdentificacaoEvento", 1, 255, 1, id);
    return e;
  }

  TFiscXmlNodePtr GerarDeducao(const TDocDeducaoCollectionItem& d) {
    auto e = CreateElement("Deducao");
    TFiscXmlNode* n = e.get();
    Campo(n, tcStr, "#1", "TipoDeducao", 1, 2, 0, FpAOwner.tpDedRedToStr(d.tpDedRed));
    Campo(n, tcStr, "#2", "DescricaoDeducao", 1, 150, 0, d.xDescOutDed);
    auto doc = CreateElement("IdentificacaoDocumentoDeducao");
    if (!d.NFSeMun.cMunNFSeMun.empty()) {
      auto x = CreateElement("IdentificacaoNfse");
      Campo(x.get(), tcInt, "#1", "CodigoMunicipioGerador", 1, 7, 1, Inteiro(d.NFSeMun.cMunNFSeMun));
      Campo(x.get(), tcInt, "#2", "NumeroNfse", 1, 15, 1, Inteiro(d.NFSeMun.nNFSeMun));
      Campo(x.get(), tcStr, "#3", "CodigoVerificacao", 1, 9, 0, d.NFSeMun.cVerifNFSeMun);
      doc->AppendChild(std::move(x));
    } else if (!d.chNFe.empty()) {
      // The state of the key's first two digits (after any letter prefix).
      const std::string chave = Digitos(d.chNFe);
      auto x = CreateElement("IdentificacaoNfe");
      Campo(x.get(), tcInt, "#1", "NumeroNfe", 1, 9, 1, Inteiro(d.nDocFisc));
      Campo(x.get(), tcStr, "#2", "UfNfe", 2, 2, 1,
            chave.size() >= 2 ? dfe::CodigoUFToUF(std::atoi(chave.substr(0, 2).c_str())) : std::string());
      Campo(x.get(), tcStr, "#3", "ChaveAcessoNfe", 44, 44, 0, d.chNFe);
      doc->AppendChild(std::move(x));
    } else {
      auto x = CreateElement("OutroDocumento");
      Campo(x.get(), tcStr, "#1", "IdentificacaoDocumento", 1, 255, 1, d.nDoc);
      doc->AppendChild(std::move(x));
    }
    n->AppendChild(std::move(doc));
    auto forn = CreateElement("DadosFornecedor");
    const auto& f = d.fornec;
    if (!f.Identificacao.Nif.empty()) {
      auto x = CreateElement("FornecedorExterior");
      Campo(x.get(), tcStr, "#1", "NifFornecedor", 1, 40, 0, f.Identificacao.Nif);
      Campo(x.get(), tcStr, "#2", "CodigoPais", 1, 4, 1, std::to_string(f.Endereco.CodigoPais));
      forn->AppendChild(std::move(x));
    } else {
      auto x = CreateElement("IdentificacaoFornecedor");
      x->AppendChild(GerarCPFCNPJ(f.Identificacao.CpfCnpj));
      forn->AppendChild(std::move(x));
    }
    n->AppendChild(std::move(forn));
    return e;
  }
};

std::unique_ptr<TNFSeWClass> GeradorDBSeller204(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_DBSeller204>(nfse, p);
}

// The batch query names the issuer by a bare Cnpj; the services-rendered
// query holds its parts in an unprefixed ConsultarNfseEnvio, without a page.
void PreparoDBSeller204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  std::string& x = r.ArquivoEnvio;
  if (s == TServicoNFSe::ConsultaLoteRps) {
    const size_t a = x.find("<CpfCnpj>"), b = x.find("</CpfCnpj>");
    if (a == std::string::npos || b == std::string::npos) return;
    const std::string cnpj = texto::LetrasENumerosMaiusculas(p.Owner().ConfiguracoesNFSe().Geral().Emitente.CNPJ);
    x.replace(a, b + 10 - a, "<Cnpj>" + cnpj + "</Cnpj>");
  } else if (s == TServicoNFSe::ConsultaNFSe &&
             p.Owner().WebService().ConsultaNFSe.Metodo == tmConsultarNFSeServicoPrestado) {
    if (const size_t a = x.find("<Pagina>"), b = x.find("</Pagina>"); a != std::string::npos && b != std::string::npos)
      x.erase(a, b + 9 - a);
    const size_t ini = x.find("<Prestador>"), fim = x.rfind("</ConsultarNfseServicoPrestadoEnvio>");
    if (ini == std::string::npos || fim == std::string::npos || fim < ini) return;
    x.insert(fim, "</ConsultarNfseEnvio>");
    x.insert(ini, "<ConsultarNfseEnvio>");
  }
}

void MensagensDBSeller204(TFiscNFSeProviderDados& p, const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  kGanchosDBSeller.mensagens(p, n, r);
}

// ---- the own API: the national NFS-e document over the vendor's service --

// Each message in CDATA in an "xml" parameter, the namespace from the call's
// base URL; the JSON methods go bare (the mixed transport).
class TFiscNFSeXWebserviceDBSellerAPIPropria final : public TFiscNFSeXWebserviceMisto1 {
 public:
  using TFiscNFSeXWebserviceMisto1::TFiscNFSeXWebserviceMisto1;
  // The documents after the first keep their declarations.
  std::string Recepcionar(const std::string&, const std::string& m) override {
    std::string x = m;
    if (const size_t a = x.find("<?"), b = x.find("?>"); a != std::string::npos && b != std::string::npos && b > a)
      x.erase(a, b + 2 - a);
    return Operar("RecepcionarLoteRps", x, "EnviarLoteRpsResposta");
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    return Operar("ConsultarLoteRps", m, "ConsultarLoteRpsResposta");
  }
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    return Operar("ConsultarSituacaoLoteRps", m, "ConsultarSituacaoLoteRpsResposta");
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override {
    return Operar("ConsultarNfsePorRps", m, "ConsultarNfseRpsResposta");
  }
  std::string ConsultarNFSe(const std::string&, const std::string& m) override {
    return Operar("ConsultarNfse", m, "ConsultarNfseResposta");
  }
  std::string Cancelar(const std::string&, const std::string& m) override {
    return Operar("CancelarNfse", m, "CancelarNfseResposta");
  }

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    return Limpar("EDP", x, [this](const std::string& s) { return ExtrairBody(s); });
  }

 private:
  std::string Operar(const std::string& op, const std::string& m, const std::string& resposta) {
    FPMsgOrig = m;
    const bool producao = FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1;
    return Executar({}, "<e:" + op + "><xml><![CDATA[" + m + "]]></xml></e:" + op + ">", {"return", resposta},
                    {"xmlns:e=\"" + BaseURL() + "/webservice/index/" + (producao ? "producao" : "homologacao") + "\""});
  }
};

class TFiscNFSeProviderDBSellerAPIPropria final : public TFiscNFSeProviderDocumentoNacional {
 public:
  using TFiscNFSeProviderDocumentoNacional::TFiscNFSeProviderDocumentoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderDBSellerAPIPropria"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const bool json = m == tmConsultarEvento || m == tmConsultarDFe || m == tmConsultarParam ||
                      m == tmConsultarNFSePorChave || m == tmObterDANFSE;
    return std::make_unique<TFiscNFSeXWebserviceDBSellerAPIPropria>(FAOwner, m, Url(m), FMethod,
                                                                     json ? "application/json" : "text/xml");
  }
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::EnviarEvento: PrepararEvento(w.EnviarEvento, true); break;
      case TServicoNFSe::ConsultaSituacao: PrepararSituacao(w.ConsultaSituacao); break;
      case TServicoNFSe::Emitir: TFiscNFSeProviderPadraoNacional::Preparar(s, r); break;
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
    FPath.clear();
    FMethod = "POST";
  }
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    switch (s) {
      case TServicoNFSe::Emitir: return LerRaiz(r, false);
      case TServicoNFSe::ConsultaSituacao: return LerRaiz(r, true);
      case TServicoNFSe::EnviarEvento: return LerResposta(r, "CancelarNfseResposta", false, true);
      default: return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    }
  }

 private:
  void PrepararSituacao(TNFSeConsultaSituacaoResponse& r) {
    if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    const std::string& p = FConfigMsgDados.Prefixo;
    const std::string p2 = FConfigMsgDados.PrefixoTS.empty() ? p : FConfigMsgDados.PrefixoTS;
    auto abre = [&p](const char* t) { return "<" + p + t + ">"; };
    auto fecha = [&p](const char* t) { return "</" + p + t + ">"; };
    r.ArquivoEnvio = abre("ConsultarSituacaoLoteRpsEnvio") + abre("Prestador") + "<" + p2 + "Cnpj>" +
                     texto::LetrasENumerosMaiusculas(e.CNPJ) + "</" + p2 + "Cnpj>" + GetInscMunic(e.InscMun, p2) +
                     fecha("Prestador") + abre("Protocolo") + texto::EscaparXml(r.Protocolo) + fecha("Protocolo") +
                     fecha("ConsultarSituacaoLoteRpsEnvio");
  }
  // The messages of the answer's root; the situation query also its batch
  // and situation ("3" after an error).
  void LerRaiz(TNFSeWebserviceResponse& r, bool situacao) {
    LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      LerMensagensErro(raiz, r, true);
      if (!situacao) return;
      auto& c = FAOwner.WebService().ConsultaSituacao;
      c.Sucesso = c.Erros().Count() == 0;
      c.NumeroLote = Texto(raiz, "NumeroLote");
      c.Situacao = c.Sucesso ? Texto(raiz, "Situacao") : "3";
      bool ok = false;
      c.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, c.Situacao));
    });
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarDBSellerAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderDBSellerAPIPropria>(owner);
}

const TGanchos kGanchosDBSeller204{.preparo = &PreparoDBSeller204,
                                   .mensagens = &MensagensDBSeller204,
                                   .gerador = &GeradorDBSeller204,
                                   .deducaoParaTexto = &TipoDeducao,
                                   .textoParaDeducao = &TextoParaTipoDeducao};

}  // namespace quinvo::nfse::provedores
