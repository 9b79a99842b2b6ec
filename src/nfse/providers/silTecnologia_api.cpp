// SilTecnologia's national-layout service: the issuer's signed national
// NFS-e document and the national event (a request inside its event), each
// in CDATA inside the vendor's SOAP operation, answered in XML with the
// vendor's message list. The queries go to the national system.
#include <cstdio>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_xml_namespace.h"
#include "nfse/providers/source_names.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse::provedores {

namespace {

// The vendor's service namespace when the services table names none.
constexpr const char* kNameSpaceSilTecnologia = "http://www.siltecnologia.com.br/";

// The national NFS-e document; the taker's national address may lead with
// its country (Params GerarTag: cPais).
class TNFSeW_SilTecnologiaAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  // The occurrence of the country in the taker's national address.
  int FNrOcorrcPaisTomador = -1;

  void Configuracao() override {
    TNFSeW_PadraoNacional::Configuracao();
    GerarIBSCBSNFSe = true;
    // Neither the environment nor the note's number: the vendor fills both.
    NrOcorrtpAmb = -1;
    NrOcorrnNFSe = -1;
    FNrOcorrcPaisTomador = FpAOwner.ConfigGeral().Params.ParamTemValor("GerarTag", "cPais") ? 1 : -1;
  }
  bool GerarXml() override {
    // The writer's settings and the service table, as every document starts.
    Configuracao();
    CarregarParamsTab();
    ListaDeAlertas().Clear();
    DefinirVersaoNT();
    Document().Clear();
    Document().SetRoot(GerarXmlNFSe());
    return true;
  }

 protected:
  dfe::TFiscXmlNodePtr GerarEnderecoNacionalTomador() override {
    const TEndereco& e = NFSe.Tomador.Endereco;
    auto nac = CreateElement("endNac");
    Campo(nac.get(), dfe::tcStr, "cPais", 2, 2, FNrOcorrcPaisTomador, CodigoPaisToSiglaISO(e.CodigoPais));
    Campo(nac.get(), dfe::tcStr, "cMun", 7, 7, 1, e.CodigoMunicipio);
    Campo(nac.get(), dfe::tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(e.CEP));
    return nac;
  }
};

// The national reader; an NFS-e read from INI also gives its issuer as the
// note's Emitente.
class TNFSeR_SilTecnologiaAPIPropria : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
  bool LerIni() override {
    const bool ok = TNFSeR_PadraoNacional::LerIni();
    const auto& e = NFSe.infNFSe.emit;
    auto& d = NFSe.Emitente;
    d.IdentificacaoPrestador.CpfCnpj = e.Identificacao.CpfCnpj;
    d.IdentificacaoPrestador.InscricaoMunicipal = e.Identificacao.InscricaoMunicipal;
    d.RazaoSocial = e.RazaoSocial;
    d.NomeFantasia = e.NomeFantasia;
    d.Endereco.Endereco = e.Endereco.Endereco;
    d.Endereco.Numero = e.Endereco.Numero;
    d.Endereco.Complemento = e.Endereco.Complemento;
    d.Endereco.Bairro = e.Endereco.Bairro;
    d.Endereco.CodigoMunicipio = e.Endereco.CodigoMunicipio;
    d.Endereco.UF = e.Endereco.UF;
    d.Endereco.CEP = e.Endereco.CEP;
    d.Contato.Telefone = e.Contato.Telefone;
    d.Contato.Email = e.Contato.Email;
    return ok;
  }
};

// The services the vendor offers as the national API takes them, each
// posted as it is.
inline constexpr uint32_t kServicosSilTecnologiaAPIPropria = servico_ws::ConsultarNFSePorRps |
    servico_ws::ConsultarNFSePorChave | servico_ws::ConsultarDFe | servico_ws::ConsultarEvento |
    servico_ws::ConsultarParam | servico_ws::ObterDANFSE;
class TFiscNFSeXWebserviceSilTecnologiaAPIPropria
    : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceSoap11, kServicosSilTecnologiaAPIPropria> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    return Operacao("NotaFiscalNacionalGerar", m);
  }
  std::string EnviarEvento(const std::string&, const std::string& m) override {
    return Operacao(m.find("e105102") != std::string::npos ? "NotaFiscalNacionalSubstituir"
                                                           : "NotaFiscalNacionalCancelar",
                    m);
  }

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    return Limpar("Body,Breaks,Entities,Declaration,Prefixes", x, [this](const std::string& s) { return ExtrairBody(s); });
  }

 private:
  std::string Operacao(const std::string& op, const std::string& m) {
    FPMsgOrig = m;
    std::string ns;
    if (IFiscNFSeXProvider* p = FOwner.Provider()) ns = NameSpaceDoAmbiente(FOwner, p->ConfigWebServices());
    if (ns.empty()) ns = kNameSpaceSilTecnologia;
    // The message without its XML declaration (the first one).
    std::string sem = m;
    if (const size_t a = sem.find("<?xml"); a != std::string::npos)
      if (const size_t f = sem.find("?>", a); f != std::string::npos) sem.erase(a, f + 2 - a);
    return Executar({}, "<nfse:" + op + "><xml>" + dfe::IncluirCDATA(sem) + "</xml></nfse:" + op + ">",
                    {"return", "Retorno"}, {"xmlns:nfse=\"" + texto::EscaparXml(ns) + "\""});
  }
};

class TFiscNFSeProviderSilTecnologiaAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSilTecnologiaAPIPropria"; }

  // The national settings but for the NFS-e document and the event as
  // the signed elements, XML messages and no schema check.
  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    auto& g = FConfigGeral;
    g.QuebradeLinha = "|";
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    auto& m = FConfigMsgDados;
    m.DadosCabecalho = GerarCabecalho({});
    m.XmlRps.InfElemento = "infNFSe";
    m.XmlRps.DocElemento = "NFSe";
    m.EnviarEvento.InfElemento = "infEvento";
    m.EnviarEvento.DocElemento = "evento";
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_SilTecnologiaAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeR_SilTecnologiaAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    return std::make_unique<TFiscNFSeXWebserviceSilTecnologiaAPIPropria>(FAOwner, m, url + FPath, FMethod, "text/xml");
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}
  // The message as it is, without line breaks: nothing is packed.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    return m == tmGerar || m == tmEnviarEvento ? texto::TrocarQuebraDeLinha(xml, "") : xml;
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::EnviarEvento) return PrepararEvento(FAOwner.WebService().EnviarEvento);
    TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    if (s == TServicoNFSe::Emitir) {
      // The documents joined, to the service's own address.
      FPath.clear();
      FMethod = "POST";
    }
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::Emitir && s != TServicoNFSe::EnviarEvento)
      return TratarRetornoNacional(s, r);
    LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      LerMensagens(raiz, r, "listaMensagens", "mensagem");
      r.Data = DataHora(raiz, "dhRecebimento");
      r.Protocolo = Texto(raiz, "protocolo");
      if (s == TServicoNFSe::EnviarEvento) {
        r.Situacao = Texto(raiz, "status");
        return;
      }
      r.Situacao = Texto(raiz, "Status");
      r.NumeroNota = Texto(raiz, "nNFSe");
      r.Link = Texto(raiz, "chaveAcesso");
    });
  }

 private:
  // The request inside the national event, as the vendor takes it.
  void PrepararEvento(TNFSeEnviarEventoResponse& r) {
    auto& p = r.InfEvento().pedRegEvento;
    if (p.chNFSe.empty()) r.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
    if (r.Erros().Count() > 0) return;
    // The vendor takes one request per event: its sequence is always 1.
    p.nPedRegEvento = 1;
    const std::string versao = FConfigWebServices.VersaoAtrib;
    const std::string pedido = PedidoRegistroEvento(FAOwner, p, TMotivosEvento::RejeicaoEmInfRej, versao);
    auto& cfg = FAOwner.ConfiguracoesNFSe();
    namespace dt = dfe::FiscUtil::DateTime;
    const std::string dh =
        dt::DateTimeToISOComFuso(p.dhEvento, dt::FusoHorarioDaUF(cfg.WebServices().UF(), p.dhEvento));
    const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
    const std::string evento = "<evento xmlns=\"" + esc(FConfigMsgDados.EnviarEvento.xmlns) + "\" versao=\"" +
                               esc(versao) + "\"><infEvento Id=\"EVT" + esc(p.ID) + "001\"><verAplic>" + esc(p.verAplic) +
                               "</verAplic><ambGer>1</ambGer><nSeqEvento>001</nSeqEvento><dhProc>" + dh +
                               "</dhProc><nDFSe>1</nDFSe>" + pedido + "</infEvento></evento>";
    r.ArquivoEnvio = texto::TrocarQuebraDeLinha("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + evento, "");
    r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio, p.dhEvento);
    FPath.clear();
    FMethod = "POST";
  }

  // The vendor's list (an alert for "L000"), its alerts, else the root's
  // own error or a bare return text.
  void LerMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const char* lista, const char* item) {
    auto itens = [&](const TFiscXmlNode* l) {
      std::vector<const TFiscXmlNode*> v;
      for (const TFiscXmlNode* c : l->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == item) v.push_back(c);
      if (v.empty()) v.push_back(l);
      return v;
    };
    if (const TFiscXmlNode* l = Filho(raiz, lista))
      for (const TFiscXmlNode* m : itens(l)) {
        const std::string cod = Texto(m, "codigo"), msg = Texto(m, "mensagem"), corr = Texto(m, "correcao");
        if ((cod.empty() && msg.empty()) || (msg.empty() && corr.empty())) continue;
        if (cod.find("L000") != std::string::npos) r.AdicionarAlerta(cod, msg, corr);
        else r.AdicionarErro(cod, msg, corr);
      }
    if (const TFiscXmlNode* a = Filho(raiz, "ListaMensagemAlertaRetorno")) {
      for (const TFiscXmlNode* m : itens(a))
        if (!Texto(m, "mensagem").empty()) r.AdicionarAlerta(Texto(m, "codigo"), Texto(m, "mensagem"), Texto(m, "correcao"));
      return;
    }
    if (const std::string erro = Texto(raiz, "MensagemErro"); !erro.empty())
      return (void)r.AdicionarErro(Texto(raiz, "codigo"), erro, Texto(raiz, "correcao"));
    if (r.ArquivoRetorno.substr(0, 20).find("<return>") != std::string::npos)
      r.AdicionarErro("X201", LerConteudoElemento(r.ArquivoRetorno, "return"));
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorSilTecnologiaAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderSilTecnologiaAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
