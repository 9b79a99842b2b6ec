// BHISS: the unitary service takes up to 3 RPS in one GerarNfseEnvio batch
// and answers with their NFS-e; the NFS-e query goes as a range query.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

// Builds the whole batch message as text and leaves it in ArquivoEnvio. A failure shows only as an
// error in r, and ArquivoEnvio is then not written here.
void PrepararGerar(TFiscNFSeProviderDados& p, TNFSeEmiteResponse& r) {
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  auto& notas = p.Owner().NotasFiscais();
  const int n = notas.Count();
  if (!ConferirLoteRps(r, n, false, false)) return;
  const auto& m = prov.ConfigMsgDados();
  std::string lista;
  for (int i = 0; i < n; ++i) {
    lista += p.PrepararRpsDe(notas.Items(i), prov.ConfigAssinar().RpsGerarNFSe, m.GerarNFSe, r);
    // The first RPS with an error ends the work, so a batch missing one of its notes never reaches
    // ArquivoEnvio.
    if (r.Erros().Count() > 0) return;
  }
  // The leading blank belongs to the attribute text, here and in id and versao below, so an
  // attribute left out leaves no stray blank in the tag.
  const std::string ns = m.GerarNFSe.xmlns.empty() ? std::string() : " xmlns=\"" + m.GerarNFSe.xmlns + "\"";
  const auto& g = prov.ConfigGeral();
  const auto& ws = prov.ConfigWebServices();
  // With the identifier "Id" and batch 12 this gives Id="Lote_12"; without a URI in the signature,
  // or without an identifier name, the batch carries no id.
  const std::string id = prov.ConfigAssinar().IncluirURI && !g.Identificador.empty()
                             ? " " + g.Identificador + "=\"Lote_" + r.NumeroLote + "\""
                             : std::string();
  const std::string versao = ws.AtribVerLote.empty() ? std::string() : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // QuantidadeRps can be n because the loop above either rendered each note or returned. Line
  // breaks are taken out of the RPS list before it joins the message.
  r.ArquivoEnvio = "<GerarNfseEnvio" + ns + "><LoteRps" + (m.GerarNSLoteRps ? ns : std::string()) + id + versao +
                   "><NumeroLote>" + r.NumeroLote + "</NumeroLote><Cnpj>" + texto::LetrasENumerosMaiusculas(e.CNPJ) +
                   "</Cnpj><InscricaoMunicipal>" + texto::SomenteLetrasENumeros(e.InscMun) +
                   "</InscricaoMunicipal><QuantidadeRps>" + std::to_string(n) + "</QuantidadeRps><ListaRps>" +
                   TrocarQuebrasDeLinha(lista, "") + "</ListaRps></LoteRps></GerarNfseEnvio>";
}

// Turns the query kinds not refused below into one range query by NFS-e number; the refused kinds
// get X001 and no message.
void PrepararConsulta(TFiscNFSeProviderDados& p, TNFSeConsultaNFSeResponse& c) {
  const auto& i = c.InfConsultaNFSe();
  switch (i.tpConsulta) {
    case tcPorPeriodo:
    case tcServicoPrestado:
    case tcServicoTomado:
    case tcPorCodigoVerificacao:
    case tcPorChave: return (void)c.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
    default: break;
  }
  if (i.NumeroIniNFSe.empty()) return (void)c.AdicionarErro("X105", "Número Inicial da NFSe não informado.");
  // Set once the checks have passed, so a refused query keeps the method it came with.
  c.Metodo = tmConsultarNFSe;
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& m = prov.ConfigMsgDados();
  // With a prefix "x" the root opens as x:ConsultarNfseFaixaEnvio and declares xmlns:x; without
  // one it declares the default namespace. An empty namespace gives neither. Only the root's two
  // tags use the prefix.
  const std::string& ns = m.ConsultarNFSe.xmlns;
  std::string pre, decl;
  if (!ns.empty()) {
    if (!m.Prefixo.empty()) {
      pre = m.Prefixo + ":";
      decl = " xmlns:" + m.Prefixo + "=\"" + ns + "\"";
    } else {
      decl = " xmlns=\"" + ns + "\"";
    }
  }
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // The upper limit is optional: a query for number 15 alone sends NumeroNfseInicial 15 and no
  // NumeroNfseFinal.
  const std::string final = i.NumeroFinNFSe.empty()
                                ? std::string()
                                : "<NumeroNfseFinal>" + texto::SomenteNumeros(i.NumeroFinNFSe) + "</NumeroNfseFinal>";
  c.ArquivoEnvio = "<" + pre + "ConsultarNfseFaixaEnvio" + decl + "><Prestador><Cnpj>" +
                   texto::LetrasENumerosMaiusculas(e.CNPJ) + "</Cnpj><InscricaoMunicipal>" +
                   texto::SomenteNumeros(e.InscMun) + "</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>" +
                   texto::SomenteNumeros(i.NumeroIniNFSe) + "</NumeroNfseInicial>" + final + "</Faixa><Pagina>" +
                   std::to_string(i.Pagina) + "</Pagina></" + pre + "ConsultarNfseFaixaEnvio>";
}

// True means the service was dealt with here, even when the preparation ended in an error; false
// is for the services and sending modes this code does not build.
bool PrepararBHISS(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = p.Owner().WebService();
  if (s == TServicoNFSe::ConsultaNFSe) return PrepararConsulta(p, w.ConsultaNFSe), true;
  if (s != TServicoNFSe::Emitir || w.Emite.ModoEnvio != meUnitario) return false;
  PrepararGerar(p, w.Emite);
  return true;
}

// The unitary answer: its messages (of either list), its dates and the NFS-e
// of every RPS.
bool RetornoBHISS(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The same service and mode test as in PrepararBHISS, so this reader meets only answers to the
  // messages built there.
  if (s != TServicoNFSe::Emitir || p.Owner().WebService().Emite.ModoEnvio != meUnitario) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    p.LerMensagensRetornoABRASF(raiz, r);
    // The base's reader falls back to the batch's list when the first is absent.
    if (Filho(raiz, "ListaMensagemRetorno") && Filho(raiz, "ListaMensagemRetornoLote")) {
      const TFiscXmlNode* lote = Filho(raiz, "ListaMensagemRetornoLote");
      // Entries without a Mensagem text are passed over.
      for (auto* m : lote->Childrens())
        if (m->NodeType() == dfe::ntElement && m->LocalName() == "MensagemRetorno" && !Texto(m, "Mensagem").empty())
          r.AdicionarErro(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
    }
    r.Data = LerTextoDataHora(Texto(raiz, "DataRecebimento"));
    r.Protocolo = Texto(raiz, "Protocolo");
    r.CodigoVerificacao = Texto(raiz, "CodigoVerificacao");
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
    } else {
      // Tells a list without a CompNfse element, which gives X203, from a missing list, which
      // gives X202.
      bool alguma = false;
      auto& notas = p.Owner().NotasFiscais();
      for (auto* comp : lista->Childrens()) {
        if (comp->NodeType() != dfe::ntElement || comp->LocalName() != "CompNfse") continue;
        alguma = true;
        const TFiscXmlNode* rps = Filho(Filho(Filho(comp, "Nfse"), "InfNfse"), "IdentificacaoRps");
        // The note is looked up by its RPS number and receives the whole CompNfse entry, not just
        // the inner Nfse.
        TNotaFiscal& n = p.CarregarNfse(notas.FindByRps(Texto(rps, "Numero")), comp->OuterXml());
        p.SalvarNfse(n);
      }
      if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    }
    // Computed last, so that the vendor's messages and the X202 and X203 added above all count
    // against success.
    r.Sucesso = r.Erros().Count() == 0;
  });
  return true;
}

// The vendor's documents may carry "&>", which no parser takes: a blank in its place.
std::string NormalizarBHISS(const std::string& xml) { return texto::Substituir(xml, "&>", " "); }

}  // namespace

const TGanchos kGanchosBHISS{.retorno = &RetornoBHISS, .preparar = &PrepararBHISS, .normalizar = &NormalizarBHISS};

}  // namespace quinvo::nfse::provedores
