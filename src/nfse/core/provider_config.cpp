#include "nfse/core/provider_config.h"

#include <algorithm>

#include "dfe/codes/code_table.h"
#include "dfe/text/fiscal_text.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

void TFiscNFSeXConfigParams::SetAsString(std::string_view v) {
  if (v == FAsString) return;
  FAsString = texto::TrimFisc(v);
  const std::string& t = FAsString;
  if (t.empty()) return;
  size_t ini = 0;
  while (true) {
    const size_t fim = t.find('|', ini);
    std::string e = t.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
    // Every colon is stored as "=", those of a value too.
    std::replace(e.begin(), e.end(), ':', '=');
    FParams.push_back(std::move(e));
    if (fim == std::string::npos) break;
    ini = fim + 1;
  }
}

bool TFiscNFSeXConfigParams::TemParametro(std::string_view nome) const {
  const std::string n = texto::TrimFisc(nome);
  for (const auto& e : FParams) {
    const size_t p = e.find('=');
    if (p != std::string::npos && dfe::SameTextFisc(std::string_view(e).substr(0, p), n)) return true;
  }
  return false;
}

std::string TFiscNFSeXConfigParams::ValorParametro(std::string_view nome) const {
  for (const auto& e : FParams) {
    const size_t p = e.find('=');
    if (p != std::string::npos && dfe::SameTextFisc(std::string_view(e).substr(0, p), nome)) return e.substr(p + 1);
  }
  return {};
}

bool TFiscNFSeXConfigParams::ParamTemValor(std::string_view nome, std::string_view valor) const {
  auto minusculas = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  return minusculas(ValorParametro(nome)).find(minusculas(std::string(valor))) != std::string::npos;
}

void TConfigWebServices::LoadUrl(TWebserviceInfo& w, const dfe::TMemIniFile& ini, std::string_view secao,
                                 std::string_view prefixo) {
  const std::string p(prefixo);
  w.Recepcionar = ini.ReadString(secao, p + "Recepcionar", "");
  const std::string& d = w.Recepcionar;
  const std::pair<const char*, std::string*> servicos[] = {
      {"ConsultarSituacao", &w.ConsultarSituacao},
      {"ConsultarLote", &w.ConsultarLote},
      {"ConsultarNFSeRps", &w.ConsultarNFSeRps},
      {"ConsultarNFSe", &w.ConsultarNFSe},
      {"ConsultarLinkNFSe", &w.ConsultarLinkNFSe},
      {"CancelarNFSe", &w.CancelarNFSe},
      {"GerarNFSe", &w.GerarNFSe},
      {"RecepcionarSincrono", &w.RecepcionarSincrono},
      {"SubstituirNFSe", &w.SubstituirNFSe},
      {"AbrirSessao", &w.AbrirSessao},
      {"FecharSessao", &w.FecharSessao},
      {"GerarToken", &w.GerarToken},
      {"EnviarEvento", &w.EnviarEvento},
      {"ConsultarEvento", &w.ConsultarEvento},
      {"ConsultarDFe", &w.ConsultarDFe},
      {"ConsultarParam", &w.ConsultarParam},
      {"ObterDANFSE", &w.ObterDANFSE},
      {"ConsultarNFSePorChave", &w.ConsultarNFSePorChave},
      {"ConsultarNFSePorFaixa", &w.ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &w.ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &w.ConsultarNFSeServicoTomado},
      {"TesteEnvio", &w.TesteEnvio},
      {"ConsultarSeqRps", &w.ConsultarSeqRps}};
  for (const auto& [chave, campo] : servicos) *campo = ini.ReadString(secao, p + chave, d);
}

void TConfigWebServices::LoadUrlAPIPadraoNacional(TWebserviceInfo& w, const dfe::TMemIniFile& ini,
                                                  std::string_view servico, std::string_view prefixo) {
  const std::string p(prefixo);
  std::string* campo = nullptr;
  switch (StrToServicoAPIPadraoNacional(servico)) {
    case sapConsultarNFSeRPS: campo = &w.ConsultarNFSeRps; break;
    case sapConsultarNFSePorChave: campo = &w.ConsultarNFSePorChave; break;
    case sapEnviarEvento: campo = &w.EnviarEvento; break;
    case sapConsultarEvento: campo = &w.ConsultarEvento; break;
    case sapConsultarDFe: campo = &w.ConsultarDFe; break;
    case sapConsultarParam: campo = &w.ConsultarParam; break;
    case sapObterDANFSE: campo = &w.ObterDANFSE; break;
  }
  *campo = ini.ReadString("PadraoNacional", p + std::string(servico), "");
}

void TConfigWebServices::LoadLinkUrlProducao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Producao.LinkURL = ini.ReadString(secao, "ProLinkURL", "");
}
void TConfigWebServices::LoadLinkUrlHomologacao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Homologacao.LinkURL = ini.ReadString(secao, "HomLinkURL", "");
}
void TConfigWebServices::LoadNameSpaceProducao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Producao.NameSpace = ini.ReadString(secao, "ProNameSpace", "");
}
void TConfigWebServices::LoadNameSpaceHomologacao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Homologacao.NameSpace = ini.ReadString(secao, "HomNameSpace", "");
}
void TConfigWebServices::LoadXMLNameSpaceProducao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Producao.XMLNameSpace = ini.ReadString(secao, "ProXMLNameSpace", "");
}
void TConfigWebServices::LoadXMLNameSpaceHomologacao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Homologacao.XMLNameSpace = ini.ReadString(secao, "HomXMLNameSpace", "");
}
void TConfigWebServices::LoadSoapActionProducao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Producao.SoapAction = ini.ReadString(secao, "ProSoapAction", "");
}
void TConfigWebServices::LoadSoapActionHomologacao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Homologacao.SoapAction = ini.ReadString(secao, "HomSoapAction", "");
}
void TConfigWebServices::LoadVersaoNTProducao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Producao.VersaoNT = ini.ReadString(secao, "ProVersaoNT", "");
}
void TConfigWebServices::LoadVersaoNTHomologacao(const dfe::TMemIniFile& ini, std::string_view secao) {
  Homologacao.VersaoNT = ini.ReadString(secao, "HomVersaoNT", "");
}

std::vector<TDocElement*> TConfigMsgDados::Elementos() {
  return {&XmlRps, &LoteRps, &LoteRpsSincrono, &ConsultarSituacao, &ConsultarLote, &ConsultarNFSeRps,
          &ConsultarNFSe, &ConsultarNFSePorChave, &ConsultarNFSePorFaixa, &ConsultarNFSeServicoPrestado,
          &ConsultarNFSeServicoTomado, &ConsultarLinkNFSe, &CancelarNFSe, &GerarNFSe, &SubstituirNFSe,
          &AbrirSessao, &FecharSessao, &GerarToken, &EnviarEvento, &ConsultarEvento, &ConsultarDFe,
          &ConsultarParam, &ConsultarSeqRps, &ObterDANFSE};
}

std::vector<std::string*> TConfigSchemas::Nomes() {
  return {&Recepcionar, &ConsultarSituacao, &ConsultarLote, &ConsultarNFSeRps, &ConsultarNFSe,
          &ConsultarNFSePorChave, &ConsultarNFSePorFaixa, &ConsultarNFSeServicoPrestado,
          &ConsultarNFSeServicoTomado, &CancelarNFSe, &GerarNFSe, &RecepcionarSincrono, &SubstituirNFSe,
          &AbrirSessao, &FecharSessao, &Teste, &GerarToken, &EnviarEvento, &ConsultarEvento, &ConsultarDFe,
          &ConsultarParam, &ConsultarSeqRps, &ConsultarLinkNFSe, &ObterDANFSE};
}

}  // namespace quinvo::nfse
