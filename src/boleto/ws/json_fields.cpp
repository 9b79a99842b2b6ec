#include "boleto/ws/json_fields.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::boleto::wsjson {

namespace {
const json& Vazio() {
  static const json v;
  return v;
}
const json* Membro(const json& j, std::string_view nome) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(std::string(nome));
  return it == j.end() ? nullptr : &*it;
}
}  // namespace

std::string Texto(const json& j, std::string_view nome) {
  const json* m = Membro(j, nome);
  if (!m || m->is_null()) return {};
  if (m->is_string()) return m->get<std::string>();
  if (m->is_number_integer()) return std::to_string(m->get<long long>());
  if (m->is_number() || m->is_boolean()) return m->dump();
  return {};
}

void LerPagador(TFiscBoletoSacadoRet& s, const json& p, const TNomesPagador& nomes) {
  s.NomeSacado = Texto(p, nomes.nome);
  s.Cidade = Texto(p, nomes.cidade);
  s.UF = Texto(p, nomes.uf);
  s.Bairro = Texto(p, nomes.bairro);
  s.CEP = Texto(p, nomes.cep);
  s.Numero = Texto(p, nomes.numero);
  s.Logradouro = Texto(p, nomes.logradouro);
  s.CNPJCPF = Texto(p, nomes.documento);
}

long long Inteiro(const json& j, std::string_view nome) {
  const json* m = Membro(j, nome);
  if (!m) return 0;
  if (m->is_number_integer()) return m->get<long long>();
  if (m->is_number_float()) return static_cast<long long>(m->get<double>());
  if (m->is_string()) {
    const std::string s = text::Trim(m->get<std::string>());
    if (!s.empty() && s.size() < 19 && (text::AllDigits(s) || (s[0] == '-' && s.size() > 1 && text::AllDigits(s.substr(1)))))
      return std::stoll(s);
  }
  return 0;
}

double Numero(const json& j, std::string_view nome) {
  const json* m = Membro(j, nome);
  if (!m) return 0;
  if (m->is_number()) return m->get<double>();
  if (m->is_string()) {
    const std::string s = m->get<std::string>();
    char* fim = nullptr;
    const double v = std::strtod(s.c_str(), &fim);
    return fim && *fim == '\0' && std::isfinite(v) ? v : 0;
  }
  return 0;
}

TFiscMoeda Moeda(const json& j, std::string_view nome) {
  const double v = Numero(j, nome);
  if (!(std::fabs(v) < 9e14)) return 0;
  return static_cast<TFiscMoeda>(std::llround(v * 10000.0));
}

const json& Objeto(const json& j, std::string_view nome) {
  const json* m = Membro(j, nome);
  return m && m->is_object() ? *m : Vazio();
}

const json& Lista(const json& j, std::string_view nome) {
  static const json vazia = json::array();
  const json* m = Membro(j, nome);
  return m && m->is_array() ? *m : vazia;
}

double Valor(TFiscMoeda m) { return static_cast<double>(m) / 10000.0; }

std::string Data(TFiscData d, std::string_view padrao) {
  const Date dia = Date::FromSerial(static_cast<int64_t>(std::floor(d)));
  return FormatDateTimePattern(MakeDateTime(dia), padrao);
}

std::string ZeroDigits(std::string texto) {
  for (char& c : texto)
    if (c >= '0' && c <= '9') c = '0';
  return texto;
}

std::string DateOrZeros(TFiscData d, std::string_view padrao) {
  return std::floor(d) >= 1 ? Data(d, padrao) : ZeroDigits(Data(1, padrao));
}

TFiscData LerData(const std::string& texto) {
  const std::string t = text::Trim(texto);
  int a = 0, m = 0, d = 0;
  if (t.size() >= 10 && (t[2] == '.' || t[2] == '/' || t[2] == '-') && t[5] == t[2]) {
    d = std::atoi(t.substr(0, 2).c_str());
    m = std::atoi(t.substr(3, 2).c_str());
    a = std::atoi(t.substr(6, 4).c_str());
  } else if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
    a = std::atoi(t.substr(0, 4).c_str());
    m = std::atoi(t.substr(5, 2).c_str());
    d = std::atoi(t.substr(8, 2).c_str());
  } else {
    return 0;
  }
  const Date dia{a, m, d};
  return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

TFiscData LerDataAnoMesDia(std::string_view t) {
  if (t.size() < 10) return 0;
  const std::string_view a = t.substr(0, 4), m = t.substr(5, 2), d = t.substr(8, 2);
  if (!text::AllDigits(a) || !text::AllDigits(m) || !text::AllDigits(d)) return 0;
  const Date dia{std::atoi(std::string(a).c_str()), std::atoi(std::string(m).c_str()), std::atoi(std::string(d).c_str())};
  return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

TFiscData ReadIsoDate(std::string_view t) {
  return t.size() >= 10 && t[4] == '-' && t[7] == '-' ? LerDataAnoMesDia(t) : 0;
}

long long NumeroDosDigitos(std::string_view s) {
  std::string d = text::OnlyDigits(s);
  const size_t p = d.find_first_not_of('0');
  d = p == std::string::npos ? "" : d.substr(p);
  if (d.empty() || d.size() > 18) return 0;
  return std::stoll(d);
}

TFiscBoletoRejeicao& Rejeicao(TFiscBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem) {
  TFiscBoletoRejeicao& rej = r.CriarRejeicaoLista();
  rej.Codigo = codigo;
  rej.Mensagem = mensagem;
  return rej;
}

namespace {
std::string Inicio(const std::string& t) { return std::string(text::FirstChars(t, 200)); }
}  // namespace

bool LerJSON(TFiscBoletoRetornoWS& r, const std::string& texto, int status, json& saida) {
  saida = json::parse(texto, nullptr, false);
  if (!saida.is_discarded() && (saida.is_object() || saida.is_array())) return true;
  saida = json();
  Rejeicao(r, std::to_string(status), "Resposta do banco ilegível: " + Inicio(texto));
  return false;
}

bool ParseAnswer(TFiscBoletoRetornoWS& r, const std::string& texto, int status, json& saida, bool soObjeto) {
  saida = json::parse(texto, nullptr, false);
  if (!saida.is_discarded() && (saida.is_object() || (!soObjeto && saida.is_array()))) return true;
  saida = json();
  // Only an answer the send took as a success needs saying: the send itself
  // reports any other status as a failure.
  if (status >= 200 && status <= 207) Rejeicao(r, std::to_string(status), "Resposta do banco ilegível: " + Inicio(texto));
  return false;
}

bool LerObjeto(const std::string& texto, json& saida) {
  saida = json::parse(texto, nullptr, false);
  if (!saida.is_discarded() && saida.is_object()) return true;
  saida = json();
  return false;
}

json ObjetoOuErro(const std::string& texto) {
  json j = json::parse(texto);
  (void)j.get_ref<const json::object_t&>();
  return j;
}

std::string CompactJsonKeepingOrder(const std::string& texto) { return nlohmann::ordered_json::parse(texto).dump(); }

}  // namespace quinvo::boleto::wsjson
