// Libre 2.04: its error answer rewritten as an ABRASF message list; the
// provider read from both PrestadorServico and Prestador.
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para) {
  for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size()) s.replace(p, de.size(), para);
  return s;
}

// Before the base reads the send's answer: "CodigoErro" beside an empty
// message list becomes that list's one message.
bool RetornoLibre204(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return false;
  const std::string& a = r.ArquivoRetorno;
  // The empty list as the vendor writes it, or as the answer's extraction rewrote it.
  if (a.find("CodigoErro") == std::string::npos ||
      (a.find("<ListaMensagemRetorno></ListaMensagemRetorno>") == std::string::npos &&
       a.find("<ListaMensagemRetorno/>") == std::string::npos))
    return false;
  const std::string resposta = LerConteudoElemento(a, "EnviarLoteRpsResposta");
  r.ArquivoRetorno = "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>" +
                     LerConteudoElemento(resposta, "CodigoErro") + "</Codigo><Mensagem>" +
                     LerConteudoElemento(resposta, "MensagemErro") +
                     "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
  return false;
}

// The base reads PrestadorServico (else Prestador); the identification
// comes from Prestador whenever it is there.
void LeituraLibre204(TFiscNFSeProviderDados&, const std::string& xml, TNFSe& nfse) {
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    auto& p = nfse.Prestador;
    if (Descendente(d.Root(), "PrestadorServico")) {
      p.RazaoSocial = SubstituirTodos(p.RazaoSocial, "&amp;", "&");
    } else if (const dfe::TFiscXmlNode* inf = Descendente(d.Root(), "InfNfse"); inf && Filho(inf, "Prestador")) {
      // Name, address and contact come from PrestadorServico only.
      p.RazaoSocial.clear();
      p.NomeFantasia.clear();
      p.Endereco = {};
      p.Contato = {};
    }
    const dfe::TFiscXmlNode* prest = Descendente(d.Root(), "Prestador");
    if (!prest) return;
    const dfe::TFiscXmlNode* doc = Filho(prest, "CpfCnpj");
    const std::string cnpj = CpfCnpjLido(doc);
    if (!cnpj.empty()) p.IdentificacaoPrestador.CpfCnpj = cnpj;
    const std::string im = Texto(prest, "InscricaoMunicipal");
    if (!im.empty()) p.IdentificacaoPrestador.InscricaoMunicipal = im;
  } catch (const std::exception&) {
    // The base's reading stands.
  }
}

}  // namespace

const TGanchos kGanchosLibre204{.retorno = &RetornoLibre204, .leitura = &LeituraLibre204};

}  // namespace quinvo::nfse::provedores
