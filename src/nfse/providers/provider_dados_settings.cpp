/*
 * Takes one key and its value from a provider row and writes it into the settings that TAjustaveis
 * refers to. Keys naming a plain switch are looked up in a table of pointers to the live fields;
 * the others run through an if/else chain, which reaches message elements and schema files by name
 * through two lookup helpers. The result tells the caller whether the pair was recognised, and a
 * false result means that nothing was written. No state is kept between calls, so when two pairs
 * set the same field the later one wins.
 */
#include "nfse/providers/provider_dados.h"

#include <stdexcept>
#include <utility>
#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados_internal.h"

namespace quinvo::nfse::provedores {

using namespace dados_internal;

namespace {
// The match is exact and case-sensitive: "1" and "true" switch on, while "True", " 1" and an empty
// text all read as false without an error.
bool Verdadeiro(std::string_view v) { return v == "1" || v == "true"; }
}  // namespace

namespace dados_internal {

// Returns the address of a member of m, so a caller writes straight into the configuration and the
// pointer lives no longer than m. The table is rebuilt on each call because it holds addresses
// inside this particular object.
TDocElement* ElementoMsg(TConfigMsgDados& m, std::string_view nome) {
  const std::pair<std::string_view, TDocElement*> kElementos[] = {
      {"XmlRps", &m.XmlRps},
      {"LoteRps", &m.LoteRps},
      {"LoteRpsSincrono", &m.LoteRpsSincrono},
      {"ConsultarSituacao", &m.ConsultarSituacao},
      {"ConsultarLote", &m.ConsultarLote},
      {"ConsultarNFSeRps", &m.ConsultarNFSeRps},
      {"ConsultarNFSe", &m.ConsultarNFSe},
      {"ConsultarNFSePorFaixa", &m.ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &m.ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &m.ConsultarNFSeServicoTomado},
      {"CancelarNFSe", &m.CancelarNFSe},
      {"GerarNFSe", &m.GerarNFSe},
      {"SubstituirNFSe", &m.SubstituirNFSe},
      {"ConsultarLinkNFSe", &m.ConsultarLinkNFSe},
  };
  for (const auto& [n, e] : kElementos)
    if (n == nome) return e;
  // An unknown name gives null, which AplicarAjusteComum turns into a false result; a caller must
  // test before writing.
  return nullptr;
}

// The names are not the same set as in ElementoMsg. The batch send is "Recepcionar" here and
// "LoteRps" there, so "XSD.Recepcionar" and "DocElemento.LoteRps" are found, while "XSD.LoteRps"
// is not.
std::string* SchemaDe(TConfigSchemas& s, std::string_view nome) {
  const std::pair<std::string_view, std::string*> kSchemas[] = {
      {"Recepcionar", &s.Recepcionar},
      {"ConsultarSituacao", &s.ConsultarSituacao},
      {"ConsultarLote", &s.ConsultarLote},
      {"ConsultarNFSeRps", &s.ConsultarNFSeRps},
      {"ConsultarNFSe", &s.ConsultarNFSe},
      {"ConsultarNFSePorFaixa", &s.ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &s.ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &s.ConsultarNFSeServicoTomado},
      {"CancelarNFSe", &s.CancelarNFSe},
      {"GerarNFSe", &s.GerarNFSe},
      {"RecepcionarSincrono", &s.RecepcionarSincrono},
      {"SubstituirNFSe", &s.SubstituirNFSe},
      {"ConsultarLinkNFSe", &s.ConsultarLinkNFSe},
      {"ConsultarSeqRps", &s.ConsultarSeqRps},
      {"Teste", &s.Teste},
  };
  for (const auto& [n, x] : kSchemas)
    if (n == nome) return x;
  return nullptr;
}

// The ABRASF 2 base with the codes a row counts as alerts ("CodigosAlerta").

}  // namespace dados_internal

// False means an unknown key or, for keys with a fixed list of values or a name after the dot, a
// value or name that is not in the list. Bad numbers and unknown signature names do not return
// false: they leave by exception. Although a is const, the fields it refers to are changed.
bool AplicarAjusteComum(const TAjustaveis& a, std::string_view k, std::string_view v) {
  auto& g = a.geral;
  auto& au = g.Autenticacao;
  auto& sd = g.ServicosDisponibilizados;
  struct TChave {
    std::string_view nome;
    bool* campo;
  };
  // The text is the key as a row spells it and need not equal the field's name:
  // "ConsultarLoteNfse" and "ConsultarLote" both set sd.ConsultarLote, and
  // "ServicoConsultarSituacao" sets sd.ConsultarSituacao. "ConsultaLote", without the r, is a
  // different field, in g.
  const TChave kBools[] = {
      {"UseCertificateHTTP", &g.UseCertificateHTTP},
      {"UseAuthorizationHeader", &g.UseAuthorizationHeader},
      {"RequerCertificado", &au.RequerCertificado},
      {"RequerLogin", &au.RequerLogin},
      {"RequerChaveAcesso", &au.RequerChaveAcesso},
      {"RequerChaveAutorizacao", &au.RequerChaveAutorizacao},
      {"RequerFraseSecreta", &au.RequerFraseSecreta},
      {"EnviarLoteAssincrono", &sd.EnviarLoteAssincrono},
      {"EnviarLoteSincrono", &sd.EnviarLoteSincrono},
      {"EnviarUnitario", &sd.EnviarUnitario},
      {"GerarNSLoteRps", &a.msgDados.GerarNSLoteRps},
      {"GerarPrestadorLoteRps", &a.msgDados.GerarPrestadorLoteRps},
      {"UsarNumLoteConsLote", &a.msgDados.UsarNumLoteConsLote},
      {"ConsultaNFSe", &g.ConsultaNFSe},
      {"ConsultaLote", &g.ConsultaLote},
      {"CancPreencherMotivo", &g.CancPreencherMotivo},
      {"ConsultarFaixaNfse", &sd.ConsultarFaixaNfse},
      {"ConsultarLote", &sd.ConsultarLote},
      {"ConsultarRps", &sd.ConsultarRps},
      {"ConsultarNfse", &sd.ConsultarNfse},
      {"ConsultarSeqRps", &sd.ConsultarSeqRps},
      {"ConsultarServicoPrestado", &sd.ConsultarServicoPrestado},
      {"ConsultarServicoTomado", &sd.ConsultarServicoTomado},
      {"SubstituirNfse", &sd.SubstituirNfse},
      {"ConsultarLote", &sd.ConsultarLote},
      {"CancelarNfse", &sd.CancelarNfse},
      {"GerarToken", &sd.GerarToken},
      {"PermiteTagOutrasInformacoes", &g.Particularidades.PermiteTagOutrasInformacoes},
      {"PermiteMaisDeUmServico", &g.Particularidades.PermiteMaisDeUmServico},
      {"AtendeReformaTributaria", &g.Particularidades.AtendeReformaTributaria},
      {"DetalharServico", &g.DetalharServico},
      {"CancPreencherMotivo", &g.CancPreencherMotivo},
      {"CancPreencherCodVerificacao", &g.CancPreencherCodVerificacao},
      {"CancPreencherSerieNfse", &g.CancPreencherSerieNfse},
      {"CancelarNfse", &sd.CancelarNfse},
      {"ConsultarLoteNfse", &sd.ConsultarLote},
      {"ConsultarLinkNfse", &sd.ConsultarLinkNfse},
      {"ImprimirOptanteSN", &g.ImprimirOptanteSN},
      {"ConsultaLote", &g.ConsultaLote},
      {"ConsultaSitLote", &g.ConsultaSitLote},
      {"TestarEnvio", &sd.TestarEnvio},
      {"ServicoConsultarSituacao", &sd.ConsultarSituacao},
      {"ObterDANFSE", &sd.ObterDANFSE},
  };
  // Holds a pointer to member instead of an address, so the table depends on no object and can be
  // built at compile time; it is applied to a.assinar further down.
  struct TAssinar {
    std::string_view nome;
    bool TConfigAssinar::*campo;
  };
  static constexpr TAssinar kAssinar[] = {
      {"Rps", &TConfigAssinar::Rps},
      {"LoteRps", &TConfigAssinar::LoteRps},
      {"ConsultarSituacao", &TConfigAssinar::ConsultarSituacao},
      {"ConsultarLote", &TConfigAssinar::ConsultarLote},
      {"ConsultarNFSeRps", &TConfigAssinar::ConsultarNFSeRps},
      {"ConsultarNFSe", &TConfigAssinar::ConsultarNFSe},
      {"ConsultarNFSePorFaixa", &TConfigAssinar::ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &TConfigAssinar::ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &TConfigAssinar::ConsultarNFSeServicoTomado},
      {"CancelarNFSe", &TConfigAssinar::CancelarNFSe},
      {"RpsGerarNFSe", &TConfigAssinar::RpsGerarNFSe},
      {"LoteGerarNFSe", &TConfigAssinar::LoteGerarNFSe},
      {"RpsSubstituirNFSe", &TConfigAssinar::RpsSubstituirNFSe},
      {"SubstituirNFSe", &TConfigAssinar::SubstituirNFSe},
      {"ConsultarLinkNFSe", &TConfigAssinar::ConsultarLinkNFSe},
  };
  bool feito = false;
  // The search does not stop at the first hit, so each entry carrying the name is written with the
  // same value.
  for (const auto& b : kBools)
    if (b.nome == k) *b.campo = Verdadeiro(v), feito = true;
  // The switch table has priority: a key listed there never reaches the chain below.
  if (feito) return true;
  if (k == "ModoEnvio") {
    static constexpr std::pair<std::string_view, TmodoEnvio> kModos[] = {
        {"meLoteAssincrono", meLoteAssincrono}, {"meLoteSincrono", meLoteSincrono}, {"meUnitario", meUnitario}};
    // A value outside the three modes leaves ModoEnvio as it was and feito false, so the caller
    // sees the pair as not recognised.
    for (const auto& [n, m] : kModos)
      if (n == v) g.ModoEnvio = m, feito = true;
  } else if (k == "VersaoDados") {
    a.webServices.VersaoDados = std::string(v), feito = true;
  } else if (k == "VersaoAtrib") {
    a.webServices.VersaoAtrib = std::string(v), feito = true;
  } else if (k == "XSD") {
    // Passed to a callable instead of being stored here. The exact key "XSD" cannot collide with
    // the "XSD." prefix further down, which sets the schema of a single service.
    a.nomeXSD(std::string(v)), feito = true;
  } else if (k == "Validar") {
    a.schemas.Validar = Verdadeiro(v), feito = true;
  } else if (k == "QuebradeLinha") {
    // "%3B" and "{pv}" stand for the ";" that separates the deltas.
    a.geral.QuebradeLinha =
        Substituir(Substituir(Substituir(std::string(v), "%3B", ";"), "{pv}", ";"), "{CRLF}", "\r\n"), feito = true;
  } else if (k == "NumMaxRpsGerar") {
    // std::stoi throws std::invalid_argument when the text does not start with a number and
    // std::out_of_range when it does not fit an int; neither is caught here. Trailing text is
    // ignored, so "50x" gives 50.
    a.geral.NumMaxRpsGerar = std::stoi(std::string(v)), feito = true;
  } else if (k == "NumMaxRpsEnviar") {
    a.geral.NumMaxRpsEnviar = std::stoi(std::string(v)), feito = true;
  } else if (k.substr(0, 10) == "FormatoArq") {
    // The extensions of the saved copies ("FormatoArqRetorno=tfaJson").
    static constexpr std::pair<std::string_view, TFormatoArq> kFormatos[] = {
        {"tfaXml", tfaXml}, {"tfaJson", tfaJson}, {"tfaTxt", tfaTxt}};
    const std::pair<std::string_view, TFormatoArq*> kCampos[] = {
        {"FormatoArqEnvio", &g.FormatoArqEnvio},
        {"FormatoArqRetorno", &g.FormatoArqRetorno},
        {"FormatoArqEnvioSoap", &g.FormatoArqEnvioSoap},
        {"FormatoArqRetornoSoap", &g.FormatoArqRetornoSoap},
        {"FormatoArqRecibo", &g.FormatoArqRecibo}};
    // Both the key and the value must be known. "FormatoArqRetorno=tfaJson" matches the second
    // field and the second format and sets g.FormatoArqRetorno to tfaJson;
    // "FormatoArqRetorno=json" matches the field but no format, so nothing changes and the result
    // is false.
    for (const auto& [n, campo] : kCampos)
      if (n == k)
        for (const auto& [nf, f] : kFormatos)
          if (nf == v) *campo = f, feito = true;
  } else if (k == "AtribVerLote") {
    a.webServices.AtribVerLote = std::string(v), feito = true;
  } else if (k == "Identificador") {
    a.geral.Identificador = std::string(v), feito = true;
  } else if (k == "IncluirURI") {
    a.assinar.IncluirURI = Verdadeiro(v), feito = true;
  } else if (k == "IdSignatureValue") {
    // The Signature element's Id: this text and the signed element's identifier after its first "_".
    a.assinar.IdSignatureValue = std::string(v), feito = true;
  } else if (k == "ConsultaPorFaixaPreencherNumNfseFinal") {
    a.geral.ConsultaPorFaixaPreencherNumNfseFinal = Verdadeiro(v), feito = true;
  } else if (k == "DadosCabecalho") {
    a.msgDados.DadosCabecalho = std::string(v), feito = true;
  } else if (k.substr(0, 12) == "InfElemento.") {
    // The prefix is 12 characters long, so "InfElemento.LoteRps" leaves "LoteRps" for the lookup.
    // The assignment and feito belong to the same if, so an unknown element name ends in false.
    if (TDocElement* e = ElementoMsg(a.msgDados, k.substr(12))) e->InfElemento = std::string(v), feito = true;
  } else if (k.substr(0, 12) == "DocElemento.") {
    if (TDocElement* e = ElementoMsg(a.msgDados, k.substr(12))) e->DocElemento = std::string(v), feito = true;
  } else if (k == "Prefixo") {
    a.msgDados.Prefixo = std::string(v), feito = true;
  } else if (k == "PrefixoTS") {
    a.msgDados.PrefixoTS = std::string(v), feito = true;
  } else if (k.substr(0, 4) == "XSD.") {
    // The schema file of one service ("XSD.Recepcionar=...").
    if (std::string* x = SchemaDe(a.schemas, k.substr(4))) *x = std::string(v), feito = true;
  } else if (k == "LoteRpsSincrono.DocElemento") {
    // The reversed spelling of "DocElemento.LoteRpsSincrono"; both write the same field.
    a.msgDados.LoteRpsSincrono.DocElemento = std::string(v), feito = true;
  } else if (k == "NaoAssinar" || k == "Assinar") {
    // The provider's choice only when the component leaves it to the provider;
    // NaoAssinar: a follower's messages its base signs and it does not.
    feito = true;
    // The key counts as handled although nothing changes, so that the caller does not take it for
    // an unknown one. The names in the list are not looked at in this case.
    if (a.assinar.Assinaturas != taConfigProvedor) return true;
    const bool assinar = k == "Assinar";
    // Switches that are not listed keep their value. "NaoAssinar=LoteRps,CancelarNFSe" sets those
    // two to false and leaves, for example, Rps as the base set it.
    for (std::string_view n : Partes(v, ',')) {
      bool achou = false;
      for (const auto& s : kAssinar)
        if (s.nome == n) a.assinar.*s.campo = assinar, achou = true;
      // Names earlier in the list have already been applied when this is thrown.
      if (!achou) throw std::logic_error("assinatura desconhecida: " + std::string(n));
    }
  }
  return feito;
}

}  // namespace quinvo::nfse::provedores
