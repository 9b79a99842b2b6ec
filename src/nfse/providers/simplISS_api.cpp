// SimplISS's own API: the national requests (the DPS and the event packed
// in JSON) to the vendor's REST service, the DPS series in five digits, the
// event request as the vendor takes it; answers in the national JSON form,
// anything else read as the API's error.
#include <nlohmann/json.hpp>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/national/dps_writer.h"
#include "nfse/providers/national_api.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;
using nlohmann::json;

// It makes every reply of the REST service readable for the provider below: a PDF passes as it
// came, JSON or XML passes after cleaning, and plain text becomes an error answer in the national
// form.
class TFiscNFSeXWebserviceSimplISSAPIPropria : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    std::string s = ExtrairBody(x);
    // This test comes before the cleaning, because removing breaks, spaces or entities would
    // change the bytes of a PDF.
    if (s.find("%PDF-") != std::string::npos) return s;
    s = Limpar("Breaks,Entities,Spaces,Declaration,Prefixes", s, [](const std::string& t) { return t; });
    // The trimmed copy serves only the test of the first and last character; what is returned is s
    // itself.
    const std::string a = texto::TrimFisc(s);
    // Only the outer brackets are compared, nothing is parsed. Text such as "{abc}" therefore
    // passes here, and for an event it fails later in json::parse, where TratarRetorno turns it
    // into X999.
    const bool json_ = !a.empty() && ((a.front() == '{' && a.back() == '}') || (a.front() == '[' && a.back() == ']'));
    const bool xml = !a.empty() && a.front() == '<' && a.back() == '>';
    return json_ || xml ? s : RespostaNacionalComErro(s);
  }
};

class TFiscNFSeProviderSimplISSAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSimplISSAPIPropria"; }

  void Configuracao() override {
    // The base goes first, so that the setting below is the one that stands.
    TFiscNFSeProviderPadraoNacional::Configuracao();
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    // The series written with at least five characters, at every document.
    class TNFSeW_SimplISSAPIPropria final : public TNFSeW_PadraoNacional {
     public:
      // TamMinimo is set here and again after the base's Configuracao, so that 5 holds whatever
      // that call leaves in it.
      TNFSeW_SimplISSAPIPropria(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_PadraoNacional(n, p) { TamMinimo = 5; }
      void Configuracao() override {
        TNFSeW_PadraoNacional::Configuracao();
        TamMinimo = 5;
      }
    };
    return std::make_unique<TNFSeW_SimplISSAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    // The address and FMethod are taken as they stand at this moment, so Preparar has to set the
    // method before the web service is created.
    return std::make_unique<TFiscNFSeXWebserviceSimplISSAPIPropria>(FAOwner, m, url + FPath, FMethod,
                                                                    "application/json");
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}

  // Only the event request is built here; every other service goes to the national provider
  // unchanged.
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::EnviarEvento) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    auto& e = FAOwner.WebService().EnviarEvento;
    auto& p = e.InfEvento().pedRegEvento;
    if (p.chNFSe.empty()) return (void)e.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
    // One request per event: its sequence is always 1.
    p.nPedRegEvento = 1;
    // Line breaks are taken out of the whole request, declaration included, before it is saved
    // below, so the saved file holds the same text as ArquivoEnvio.
    e.ArquivoEnvio = TrocarQuebrasDeLinha(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
            PedidoRegistroEvento(FAOwner, p, TMotivosEvento::RejeicaoEmInfRej, FConfigWebServices.VersaoAtrib),
        "");
    FChave = p.chNFSe;
    e.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", e.ArquivoEnvio, p.dhEvento);
    FMethod = "POST";
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    // The event answer is read here because its success depends on the event type that was
    // requested; other answers follow the national reading.
    if (s != TServicoNFSe::EnviarEvento) return TratarRetornoNacional(s, r);
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      const json j = json::parse(r.ArquivoRetorno);
      LerMensagensJson(j, r);
      r.Data = LerTextoDataHora(JsonTexto(j, "dataHoraProcessamento"));
      // The messages are read first: with any error the method ends here, and the event type, the
      // success flag and the description are not filled in.
      if (r.Erros().Count() > 0) return;
      // The event the request was: a cancellation cancels, the others do not.
      const TtpEvento t = FAOwner.WebService().EnviarEvento.InfEvento().pedRegEvento.tpEvento;
      r.tpEvento = t;
      // The cancellation by substitution counts as a cancellation too. Any other event leaves
      // SucessoCanc false and takes the description of its own type.
      r.SucessoCanc = t == teCancelamento || t == teCancelamentoSubstituicao;
      r.DescSituacao = r.SucessoCanc ? "Nota Cancelada" : tpEventoToDesc(t);
    } catch (const std::exception& e) {
      // A text that is not JSON, or a field that throws while being read, ends here as an error in
      // the response, so the exception does not reach the caller.
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorSimplISSAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderSimplISSAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
