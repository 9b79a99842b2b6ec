// Tecnos 2.01's hooks (hooks.h): the batch and cancellation Ids, the
// cancellation's municipality, the company name in the batch and RPS
// queries, the services-taken query's root, the send's answer reader, its
// message list, its regime and withholding codes, its RPS writer and its
// reader of returned notes and of the INI form.
#include <algorithm>
#include <string>
#include <tuple>
#include <string_view>

#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/ini_layout.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/clock.h"

namespace quinvo::nfse::provedores {

namespace {

// The digits of a number left-padded with "0" to `n` (a longer one cut to
// its first `n`).
std::string Preenchido(std::string_view numero, size_t n) {
  // Cutting first keeps `n - d.size()` from wrapping around, since it is unsigned. For n = 5,
  // "12-3" gives "00123".
  std::string d = texto::SomenteNumeros(numero);
  if (d.size() > n) d.resize(n);
  return std::string(n - d.size(), '0') + d;
}

// [begin, end] of the first start tag `nome` (any prefix); npos when none.
std::pair<size_t, size_t> InicioDe(const std::string& x, std::string_view nome) {
  for (size_t p = x.find('<'); p != std::string::npos; p = x.find('<', p + 1)) {
    // Closing tags, processing instructions, comments and declarations are skipped, so the
    // position returned is that of a start tag.
    if (x[p + 1] == '/' || x[p + 1] == '?' || x[p + 1] == '!') continue;
    const size_t f = x.find_first_of(" />", p + 1);
    if (f == std::string::npos) break;
    std::string_view t(x.data() + p + 1, f - p - 1);
    // The prefix is dropped before comparing: "ns2:LoteRps" matches "LoteRps".
    if (const size_t dp = t.find(':'); dp != std::string_view::npos) t.remove_prefix(dp + 1);
    // The second value is the index of ">" itself, and npos when the tag is never closed, so a
    // caller that uses it has to test it too.
    if (t == nome) return {p, x.find('>', p)};
  }
  return {std::string::npos, std::string::npos};
}

// The start tag of `nome` with its attributes replaced by `attr` (" Id=\"...\"" or "").
void TrocarAtributos(std::string& x, std::string_view nome, const std::string& attr) {
  auto [a, b] = InicioDe(x, nome);
  if (a == std::string::npos || b == std::string::npos) return;
  // `f` is the first character after the tag's name; the prefix, if any, stays in the tag.
  const size_t f = x.find_first_of(" />", a + 1);
  // No space after the name means there are no attributes to replace: `attr` goes straight in
  // behind the name.
  if (x[f] == '>' || x[f] == '/') {
    x.insert(f, attr);
    return;
  }
  // Keep the namespace declarations the base put there, drop the others.
  std::string manter;
  const std::string resto = x.substr(f, b - f);
  // Collects each declaration up to its closing quote, prefixed ones included: from ` Id="1"
  // xmlns="u"` only ` xmlns="u"` is kept. Moving `p` to the closing quote keeps a value that
  // contains "xmlns" from being taken for another declaration.
  for (size_t p = resto.find("xmlns"); p != std::string::npos; p = resto.find("xmlns", p + 1)) {
    const size_t q1 = resto.find('"', p), q2 = q1 == std::string::npos ? q1 : resto.find('"', q1 + 1);
    if (q2 == std::string::npos) break;
    manter += " " + resto.substr(p, q2 + 1 - p);
    p = q2;
  }
  x.replace(f, b - f, manter + attr);
}

// The Id attribute of the provider's identifier ("" without one).
std::string AtributoId(IFiscNFSeXProvider& prov, const std::string& valor) {
  const std::string& nome = prov.ConfigGeral().Identificador;
  // An attribute without a name is no XML: nothing is written then.
  return nome.empty() ? std::string() : " " + nome + "=\"" + valor + "\"";
}

// Edits the finished request text in ArquivoEnvio in place, by service; a service without a case
// leaves it as it was. The provider must already be chosen, as it is dereferenced at once.
void PreparoTecnos201(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  IFiscNFSeX& o = p.Owner();
  IFiscNFSeXProvider& prov = *o.Provider();
  const auto& emit = o.ConfiguracoesNFSe().Geral().Emitente;
  std::string& x = r.ArquivoEnvio;
  switch (s) {
    case TServicoNFSe::Emitir: {
      if (InicioDe(x, "LoteRps").first == std::string::npos) return;
      const int ano = dfe::DecodeDateTime(NowLocal()).year;
      // The Id is "1", the current year, the CNPJ and the batch number in 16 digits. With a
      // 14-character CNPJ, batch 7 in 2025 gives "12025", the CNPJ and "0000000000000007", 35
      // characters in all.
      const std::string id = "1" + std::to_string(ano) + texto::LetrasENumerosMaiusculas(emit.CNPJ) +
                             Preenchido(r.NumeroLote, 16);
      // The batch's Id in place of the base's; the version stays.
      auto [a, b] = InicioDe(x, "LoteRps");
      const std::string nome = prov.ConfigGeral().Identificador;
      if (nome.empty()) return;
      // The leading space keeps the search from matching the tail of a longer attribute name.
      const std::string chave = " " + nome + "=\"";
      const size_t i = x.find(chave, a);
      // The test against `b` confines the match to the LoteRps tag; without it, the Id of an
      // element further on would be overwritten when the batch has none.
      if (i != std::string::npos && i < b) {
        // The replaced stretch runs from the space before the name to the closing quote, both
        // included, so `chave` puts the space back.
        const size_t fim = x.find('"', i + chave.size());
        x.replace(i, fim + 1 - i, chave + id + "\"");
      } else {
        x.insert(x.find_first_of(" />", a + 1), chave + id + "\"");
      }
      return;
    }
    case TServicoNFSe::CancelaNFSe: {
      // The number of the note to cancel is held by the cancellation's own response type; with any
      // other type the request is left alone.
      auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
      if (!c) return;
      // The Id is the CNPJ and the note's number in nine digits: note 123 ends it with
      // "000000123".
      const std::string id = texto::LetrasENumerosMaiusculas(emit.CNPJ) + Preenchido(c->InfCancelamento().NumeroNFSe, 9);
      // This call puts the Id in but keeps the tag's xmlns declarations; the block below takes
      // those out.
      TrocarAtributos(x, "InfPedidoCancelamento", AtributoId(prov, id));
      // Only the namespace of the root: the request carries no second one.
      if (auto [a, b] = InicioDe(x, "InfPedidoCancelamento"); a != std::string::npos) {
        const size_t f = x.find_first_of(" />", a + 1);
        std::string tag = x.substr(f, b - f);
        // Each erase shifts the rest of the tag, so the search starts again from the beginning
        // until no declaration is left. The Id written just before stays.
        for (size_t q = tag.find(" xmlns"); q != std::string::npos; q = tag.find(" xmlns")) {
          const size_t q2 = tag.find('"', tag.find('"', q) + 1);
          tag.erase(q, q2 + 1 - q);
        }
        x.replace(f, b - f, tag);
      }
      if (auto [a, b] = InicioDe(x, "CodigoMunicipio"); a != std::string::npos && b != std::string::npos) {
        // The text between the end of the start tag and the next "</" is what gets replaced,
        // whatever code it held.
        const size_t fim = x.find("</", b);
        if (fim != std::string::npos) x.replace(b + 1, fim - b - 1, std::to_string(o.ConfiguracoesNFSe().Geral().CodigoMunicipio()));
      }
      return;
    }
    case TServicoNFSe::ConsultaLoteRps:
    case TServicoNFSe::ConsultaNFSeporRps: {
      // The company name, accents removed, in front of its registration;
      // without a registration, after its CPF/CNPJ.
      const std::string razao = "<RazaoSocial>" + texto::EscaparXml(texto::RetirarAcentos(emit.RazSocial)) + "</RazaoSocial>";
      // The name goes in front of the start tag's "<", which makes it the sibling just before the
      // registration.
      if (const size_t a = InicioDe(x, "InscricaoMunicipal").first; a != std::string::npos) {
        // The search begins at Prestador, or at the start of the text when there is none. Leaving
        // the "<" out of the pattern lets it match prefixed tags as well.
        x.insert(a, razao);
      } else if (const size_t c = x.find("CpfCnpj>", InicioDe(x, "Prestador").first == std::string::npos
                                                        ? 0 : InicioDe(x, "Prestador").first);
                 c != std::string::npos) {
        // The first match was the end of the opening tag and this one is the end of the closing
        // tag; 8 is the length of "CpfCnpj>", so the name lands right after the whole element.
        const size_t fim = x.find("CpfCnpj>", c + 8);
        if (fim != std::string::npos) x.insert(fim + 8, razao);
      }
      return;
    }
    case TServicoNFSe::ConsultaNFSe: {
      // Only the services-taken query has its root renamed; other note queries go out unchanged.
      if (x.find("ConsultarNfseServicoTomadoEnvio") == std::string::npos) return;
      x = texto::Substituir(x, "ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicosTomadosIntermediadosEnvio");
      return;
    }
    default: return;
  }
}

// The message list: the first of the named list, ListaMensagemRetornoLote
// and MensagemRetorno among the node's children; "A0000" is a notice; the
// alerts' own list.
void MensagensTecnos201(TFiscNFSeProviderDados&, const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  // Adds to the response's errors and alerts without clearing them, so RetornoTecnos201 can call
  // it for the root and again for ListaNfse.
  if (!n) return;
  auto ler = [&](const TFiscXmlNode* lista, bool alertas) {
    std::vector<const TFiscXmlNode*> itens;
    for (int i = 0; i < lista->Childrens().Count(); ++i)
      if (lista->Childrens()[i]->LocalName() == "MensagemRetorno") itens.push_back(lista->Childrens()[i]);
    // A node without MensagemRetorno children is read as a message itself. This is what makes a
    // lone MensagemRetorno, found by the name search below, work.
    if (itens.empty()) itens.push_back(lista);
    for (const TFiscXmlNode* m : itens) {
      const std::string msg = Texto(m, "Mensagem");
      // An entry without text is dropped, even when it has a code.
      if (msg.empty()) continue;
      const std::string cod = Texto(m, "Codigo");
      // The choice matters to RetornoTecnos201, where an error prevents success: an "A0000" entry
      // must not become one.
      if (alertas || cod == "A0000") r.AdicionarAlerta(cod, msg, Texto(m, "Correcao"));
      else r.AdicionarErro(cod, msg, Texto(m, "Correcao"));
    }
  };
  const TFiscXmlNode* lista = nullptr;
  // The first name found wins and the later ones are not looked at.
  for (const char* nome : {"ListaMensagemRetorno", "ListaMensagemRetornoLote", "MensagemRetorno"})
    if (!lista) lista = Filho(n, nome);
  if (lista) ler(lista, false);
  // Read in addition to the list above, and every entry becomes an alert whatever its code.
  if (const TFiscXmlNode* a = Filho(n, "ListaMensagemAlertaRetorno")) ler(a, true);
}

// Returns false, with the response untouched, for anything but Emitir. For Emitir it returns true
// even when the answer was a refusal; the outcome is in Sucesso and the errors.
bool RetornoTecnos201(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // The messages come first because the protocol test below counts the errors already found: a
    // refusal with its own message does not get X201 as well.
    MensagensTecnos201(p, raiz, r);
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    const TmodoEnvio modo = p.Owner().WebService().Emite.ModoEnvio;
    // A batch answer that is neither a refusal nor a receipt leaves no batch
    // to query: not a success.
    if (modo != meLoteSincrono && modo != meUnitario && r.Protocolo.empty() && r.Erros().Count() == 0)
      return (void)r.AdicionarErro("X201", "WebService não retornou o Protocolo do Lote.");
    // These two modes expect the issued notes in the answer itself, so a missing protocol is no
    // error here but a missing list is.
    if (modo == meLoteSincrono || modo == meUnitario) {
      const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
      if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      // The list can carry messages of its own besides the notes.
      MensagensTecnos201(p, lista, r);
      std::vector<const TFiscXmlNode*> comps;
      for (int i = 0; i < lista->Childrens().Count(); ++i)
        if (lista->Childrens()[i]->LocalName() == "CompNfse") comps.push_back(lista->Childrens()[i]);
      if (comps.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      auto& notas = p.Owner().NotasFiscais();
      for (const TFiscXmlNode* comp : comps) {
        // Here the path goes through the vendor's tcCompNfse wrapper, the one NormalizarTecnos201
        // removes.
        const TFiscXmlNode* inf = Filho(Filho(Filho(comp, "tcCompNfse"), "Nfse"), "InfNfse");
        const TFiscXmlNode* decl = Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
        const TFiscXmlNode* rps = Filho(decl, "Rps");
        const TFiscXmlNode* idRps = Filho(rps, "IdentificacaoRps");
        // A note without an Rps group is accepted, but a group without its identification is not.
        // Leaving here keeps the notes already loaded and saved by earlier turns of the loop.
        if (!inf || !decl || (rps && !idRps)) {
          // An entry the reader cannot follow is no note issued: reported.
          return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        }
        // The response's own fields are overwritten by each note and end up with the last one's
        // values; the data of each note is kept in Resumos.
        r.NumeroNota = Texto(inf, "Numero");
        r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
        r.Data = DataHora(inf, "DataEmissao");
        const std::string numRps = Texto(idRps, "Numero"), serie = Texto(idRps, "Serie");
        // The RPS number identifies the note that was sent; the number of the issued note is used
        // only when the answer has no RPS number.
        TNotaFiscal* nota = !numRps.empty() ? notas.FindByRps(numRps) : notas.FindByNFSe(r.NumeroNota);
        auto& item = r.Resumos().New();
        item.NumeroNota = r.NumeroNota;
        item.CodigoVerificacao = r.CodigoVerificacao;
        item.NumeroRps = numRps;
        item.SerieRps = serie;
        // From here on the work is on the note CarregarNfse returns, not on `nota`. It is saved
        // before its file name is copied to the summary.
        TNotaFiscal& carregada = p.CarregarNfse(nota, comp->OuterXml());
        p.SalvarNfse(carregada);
        item.NomeArq = carregada.NomeArq;
      }
    }
    // Reached only when no early return was taken; each of those has added an error first. Alerts
    // alone do not prevent success.
    r.Sucesso = r.Erros().Count() == 0;
  });
  return true;
}

// The regime and withholding codes of the vendor.
constexpr std::pair<TnfseRegimeEspecialTributacao, const char*> kRegimes[] = {
    {retNenhum, "Nenhum"},
    {retMicroempresaMunicipal, "Microempresa municipal"},
    {retEstimativa, "Estimativa"},
    {retSociedadeProfissionais, "Sociedade de profissionais"},
    {retCooperativa, "Cooperativa"},
    {retMicroempresarioIndividual, "Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "Microempresário e Empresa de Pequeno Porte (ME EPP)"},
};
// The code is the row's position in kRegimes, so moving or inserting a row changes the codes sent:
// retCooperativa, at index 4, gives "4". A regime not in the table gives an empty text.
std::string RegimeParaTextoTecnos(TnfseRegimeEspecialTributacao v) {
  for (size_t i = 0; i < std::size(kRegimes); ++i)
    if (kRegimes[i].first == v) return std::to_string(i);
  return {};
}
TnfseRegimeEspecialTributacao TextoParaRegimeTecnos(bool& ok, std::string_view s) {
  // Exactly one digit within the table's seven rows is accepted, so "07" and "7" both fail. The
  // upper limit has to follow the table if rows are added.
  ok = s.size() == 1 && s[0] >= '0' && s[0] <= '6';
  return ok ? kRegimes[s[0] - '0'].first : retNenhum;
}
// Uses the same position as RegimeParaTextoTecnos, so text and code agree: "4 - Cooperativa".
std::string RegimeDescricaoTecnos(TnfseRegimeEspecialTributacao v) {
  for (size_t i = 0; i < std::size(kRegimes); ++i)
    if (kRegimes[i].first == v) return std::to_string(i) + " - " + kRegimes[i].second;
  return {};
}
// The codes start at 1, not 0. rtPrestador has no code and throws, which stops the writing rather
// than sending a wrong one.
std::string ResponsavelParaTextoTecnos(TnfseResponsavelRetencao v) {
  switch (v) {
    case rtNenhum: return "1";
    case rtTomador: return "2";
    case rtIntermediario: return "3";
    case rtPrestador: break;
  }
  throw dfe::EFiscException("Valor inválido para TnfseResponsavelRetencao: rtPrestador");
}
// The inverse of ResponsavelParaTextoTecnos. Both "1" and an unknown text give rtNenhum, so only
// `ok` tells them apart.
TnfseResponsavelRetencao TextoParaResponsavelTecnos(bool& ok, std::string_view s) {
  ok = true;
  if (s == "1") return rtNenhum;
  if (s == "2") return rtTomador;
  if (s == "3") return rtIntermediario;
  ok = false;
  return rtNenhum;
}
// Gives an empty text for rtPrestador, where ResponsavelParaTextoTecnos throws.
std::string ResponsavelDescricaoTecnos(TnfseResponsavelRetencao v) {
  switch (v) {
    case rtNenhum: return "1 - Nenhum";
    case rtTomador: return "2 - Tomador";
    case rtIntermediario: return "3 - Intermediário";
    case rtPrestador: break;
  }
  return {};
}

#include "nfse/providers/tecnos_writer.inc"

// Tecnos 2.01's reader: the ABRASF 2 reading, then the work of a returned
// note in the vendor's own elements; the INI form as its writer gives it.
class TNFSeR_Tecnos201 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  bool LerXml() override {
    if (!TNFSeR_ABRASFv2::LerXml()) return false;
    // Looked up again from the document's root, inside the declaration, after the base reading has
    // filled the rest of the note. Without the group, what the base read stands.
    const TFiscXmlNode* c = Filho(Descendente(CarregarRaiz(), "InfDeclaracaoPrestacaoServico"), "ConstrucaoCivil");
    if (!c) return true;
    bool ok = false;
    auto& o = NFSe.ConstrucaoCivil;
    o.LocalConstrucao = Texto(c, "LocalConstrucao");
    o.CodigoObra = Texto(c, "CodigoObra");
    o.Art = Texto(c, "Art");
    o.ReformaCivil = FpAOwner.StrToSimNao(ok, Texto(c, "ReformaCivil"));
    o.Cib = Texto(c, "Cib");
    // The address comes as flat elements ending in "Obra" and is spread over the fields of the
    // common address.
    o.Endereco.UF = Texto(c, "EstadoObra");
    o.Endereco.CodigoMunicipio = Texto(c, "CidadeObra");
    o.Endereco.Endereco = Texto(c, "EnderecoObra");
    o.Endereco.Numero = Texto(c, "NumeroObra");
    o.Endereco.Bairro = Texto(c, "BairroObra");
    o.Endereco.CEP = Texto(c, "CepObra");
    o.Endereco.Complemento = Texto(c, "ComplementoObra");
    return true;
  }

 protected:
  // The vendor returns the Simples option the other way round: its "1"
  // (yes in every ABRASF layout) means no, anything else yes.
  bool LerXmlNfse(No no) override {
    if (!TNFSeR_ABRASFv2::LerXmlNfse(no)) return false;
    // Swaps the value the base has just read, so it must run once per reading: a second swap would
    // undo a "yes" or a "no".
    NFSe.OptanteSimplesNacional = NFSe.OptanteSimplesNacional == snSim ? snNao : snSim;
    return true;
  }
  void LerINIConstrucaoCivil(const Ini& ini) override {
    const char* s = "ConstrucaoCivil";
    // Without the section the note keeps its data. With it every field below is assigned, with no
    // test for the single key as LerINIServico has.
    if (!ini.SectionExists(s)) return;
    bool ok = false;
    auto& o = NFSe.ConstrucaoCivil;
    o.LocalConstrucao = ini.ReadString(s, "LocalConstrucao");
    o.CodigoObra = ini.ReadString(s, "CodigoObra");
    o.Art = ini.ReadString(s, "Art");
    o.ReformaCivil = FpAOwner.StrToSimNao(ok, ini.ReadString(s, "ReformaCivil"));
    o.Cib = ini.ReadString(s, "Cib");
    o.Endereco.UF = ini.ReadString(s, "UF");
    o.Endereco.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio");
    o.Endereco.Endereco = ini.ReadString(s, "Logradouro");
    // "0" is the value used when the key is left out.
    o.Endereco.Numero = ini.ReadString(s, "Numero", "0");
    o.Endereco.Bairro = ini.ReadString(s, "Bairro");
    o.Endereco.CEP = ini.ReadString(s, "CEP");
    o.Endereco.Complemento = ini.ReadString(s, "Complemento");
  }
  // A key the text leaves out keeps the note's value.
  void LerINIServico(const Ini& ini) override {
    const char* s = "Servico";
    if (!ini.SectionExists(s)) return;
    auto& sv = NFSe.Servico;
    // Both helpers write only when the key exists, which is how a partial section leaves the other
    // fields alone.
    auto texto = [&](const char* chave, std::string& campo) {
      if (ini.ValueExists(s, chave)) campo = ini.ReadString(s, chave);
    };
    auto inteiro = [&](const char* chave, int& campo) {
      if (ini.ValueExists(s, chave)) campo = IniInteiro(ini, s, chave);
    };
    bool ok = false;
    if (ini.ValueExists(s, "ResponsavelRetencao"))
      sv.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, ini.ReadString(s, "ResponsavelRetencao"));
    texto("ItemListaServico", sv.ItemListaServico);
    texto("xItemListaServico", sv.xItemListaServico);
    texto("CodigoCnae", sv.CodigoCnae);
    texto("CodigoTributacaoMunicipio", sv.CodigoTributacaoMunicipio);
    texto("xCodigoTributacaoMunicipio", sv.xCodigoTributacaoMunicipio);
    // The description is the one text that goes through DobrarQuebras, so it cannot use the
    // `texto` helper.
    if (ini.ValueExists(s, "Discriminacao")) sv.Discriminacao = DobrarQuebras(ini.ReadString(s, "Discriminacao"));
    texto("CodigoMunicipio", sv.CodigoMunicipio);
    inteiro("CodigoPais", sv.CodigoPais);
    if (ini.ValueExists(s, "ExigibilidadeISS"))
      sv.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, ini.ReadString(s, "ExigibilidadeISS"));
    inteiro("MunicipioIncidencia", sv.MunicipioIncidencia);
    texto("xMunicipioIncidencia", sv.xMunicipioIncidencia);
    texto("NumeroProcesso", sv.NumeroProcesso);
    texto("xPed", sv.xPed);
    texto("nItemPed", sv.nItemPed);
    texto("CodigoNBS", sv.CodigoNBS);
    texto("CodigoServicoNacional", sv.CodigoServicoNacional);
  }
  // Only the vendor's IBS/CBS values section.
  void LerINIIBSCBSDPS(const dfe::TMemIniFile& ini, TIBSCBSDPS& g) override {
    const char* s = "IBSCBSValores";
    // Without the section the values in `g` stay as they are; with it all six are assigned, with
    // no test for the single key.
    if (!ini.SectionExists(s)) return;
    auto& v = g.valores;
    v.IbsMunicipal = IniDecimal(ini, s, "IbsMunicipal");
    v.ValorIbsMunicipal = IniDecimal(ini, s, "ValorIbsMunicipal");
    v.IbsEstadual = IniDecimal(ini, s, "IbsEstadual");
    v.ValorIbsEstadual = IniDecimal(ini, s, "ValorIbsEstadual");
    v.Cbs = IniDecimal(ini, s, "Cbs");
    v.ValorCbs = IniDecimal(ini, s, "ValorCbs");
  }
};

std::unique_ptr<TNFSeRClass> LeitorTecnos201(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_Tecnos201>(nfse, p);
}

// A returned note inside the vendor's tcCompNfse: the wrapper taken out,
// so the ABRASF reader finds Nfse under CompNfse.
std::string NormalizarTecnos201(const std::string& xml) {
  std::string x = xml;
  // Each turn removes one start tag, so the loop ends when no wrapper is left.
  // `<CompNfse><tcCompNfse><Nfse/></tcCompNfse></CompNfse>` becomes
  // `<CompNfse><Nfse/></CompNfse>`.
  for (auto [a, b] = InicioDe(x, "tcCompNfse"); a != std::string::npos && b != std::string::npos;
       std::tie(a, b) = InicioDe(x, "tcCompNfse")) {
    // Taken with its prefix and before the erase, because the closing tag has to be found under
    // the same full name.
    const std::string nome = x.substr(a + 1, x.find_first_of(" />", a + 1) - a - 1);
    const bool vazio = x[b - 1] == '/';
    x.erase(a, b + 1 - a);
    // A self-closed wrapper has no closing tag; searching for one would remove that of a later
    // wrapper.
    if (vazio) continue;
    const std::string fim = "</" + nome + ">";
    // After the erase, `a` is where the wrapper's content begins, so the search cannot hit
    // anything in front of it.
    if (const size_t f = x.find(fim, a); f != std::string::npos) x.erase(f, fim.size());
  }
  return x;
}

}  // namespace

// The functions above are local to this file and reach the provider through this table. Designated
// initializers have to follow the order in which TGanchos declares its members. The regime and
// withholding converters belong together: changing a code means changing writer, reader and
// description alike.
const TGanchos kGanchosTecnos201{.preparo = &PreparoTecnos201,
                                 .retorno = &RetornoTecnos201,
                                 .mensagens = &MensagensTecnos201,
                                 .gerador = &GeradorTecnos201,
                                 .leitor = &LeitorTecnos201,
                                 .regimeParaTexto = &RegimeParaTextoTecnos,
                                 .textoParaRegime = &TextoParaRegimeTecnos,
                                 .normalizar = &NormalizarTecnos201,
                                 .responsavelParaTexto = &ResponsavelParaTextoTecnos,
                                 .textoParaResponsavel = &TextoParaResponsavelTecnos,
                                 .responsavelDescricao = &ResponsavelDescricaoTecnos,
                                 .regimeDescricao = &RegimeDescricaoTecnos};

}  // namespace quinvo::nfse::provedores
