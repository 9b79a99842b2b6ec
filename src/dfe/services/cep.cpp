/*
 * Looks up postal addresses by CEP or by street through one of several web services. TFiscCEP
 * clears its list, hands the search to the provider object that SetWebService built and returns
 * how many addresses were appended. A provider builds its own request, sends it with the owner's
 * time-out and proxy, and turns JSON, XML, CSV or delimited text into TFiscCEPEndereco records.
 * Settings, credentials and the list are reached through FOwner, so a provider depends on its
 * owner staying alive. SetWebService must come before a search, because the initial provider
 * refuses both kinds. ConsultarCEP and PreencherEnderecoPorCEP wrap the whole sequence for ViaCEP.
 */
#include "dfe/services/cep.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "dfe/services/elemento_xml.h"
#include "dfe/states/ibge.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {

std::string Trim(const std::string& s) { return text::TrimSpace(s); }

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) { s = text::ReplaceAll(s, from, to); }

std::string Texto(const nlohmann::json& o, const char* key) {
  // Both tests must come before the [] below: on a const JSON object that operator requires the
  // key to exist.
  if (!o.is_object() || !o.contains(key)) return {};
  const auto& v = o[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v.get<double>());
    return buf;
  }
  return {};
}

// The bytes decide the charset, not the answer's headers: what is not valid UTF-8 is read as
// Windows-1252. Later comparisons with accented literals, such as the ByJG messages, rely on this
// conversion.
std::string ComoUtf8(const std::string& body) {
  return texto::Utf8Valido(body) ? body : texto::Win1252ParaUtf8(body);
}

// Lets a caller loop over one object or many in the same way: {"a":1} is parsed as [{"a":1}], and
// an empty body as an empty array. Text that is not JSON raises the parser's exception.
nlohmann::json Array(const std::string& body) {
  std::string t = Trim(body);
  if (t.empty() || t[0] != '[') t = "[" + t + "]";
  return nlohmann::json::parse(t);
}

// Percent-encoding of the Windows-1252 bytes; letters, digits and "-_.~" (and
// "/" when kept) stay as they are.
std::string Percent(const std::string& s, bool manterBarra) {
  static const char* hex = "0123456789ABCDEF";
  // The text is converted before it is escaped, so "São Paulo" gives S%E3o%20Paulo, with one
  // escape for the single Windows-1252 byte of "ã".
  std::string bytes = texto::Utf8ParaWin1252(s), out;
  for (unsigned char c : bytes) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (manterBarra && c == '/')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The upper and lower four bits each pick a hex digit: 0xE3 gives E and 3. The loop variable
      // is unsigned, which keeps both indexes between 0 and 15.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
std::string PercentSimples(const std::string& s) { return Percent(s, false); }

// One field of the address and the name the provider gives it.
struct TCampoCEP {
  // A pointer to member, so that a provider's mapping is a plain table of pairs and one loop can
  // fill any of the text fields.
  std::string TFiscCEPEndereco::*campo;
  const char* nome;
};
using E = TFiscCEPEndereco;

// Fills the mapped fields with valor(nome); the others are left as they are.
template <class Valor>
void Preencher(TFiscCEPEndereco& e, std::initializer_list<TCampoCEP> campos, Valor&& valor) {
  // The assignment is unconditional: when valor returns an empty text for a name the answer lacks,
  // the mapped field becomes empty too.
  for (const TCampoCEP& c : campos) e.*c.campo = valor(c.nome);
}

// ViaCEP and OpenCEP answer with the same names.
void PreencherViaCEP(const nlohmann::json& o, TFiscCEPEndereco& e) {
  Preencher(e,
            {{&E::CEP, "cep"}, {&E::Logradouro, "logradouro"}, {&E::Complemento, "complemento"},
             {&E::Bairro, "bairro"}, {&E::Municipio, "localidade"}, {&E::UF, "uf"}, {&E::IBGE_Municipio, "ibge"}},
            [&](const char* nome) { return Texto(o, nome); });
}

// The request with the owner's time-out and proxy.
net::HttpResponse Executar(const TFiscCEP& owner, net::HttpRequest rq) {
  // The same TimeOut goes into both limits.
  rq.connect_timeout_ms = owner.TimeOut;
  rq.timeout_ms = owner.TimeOut;
  rq.proxy = owner.Proxy;
  // A Transporte set on the owner replaces the network client completely, but still receives the
  // request with time-outs and proxy filled in.
  if (owner.Transporte) return owner.Transporte(rq);
  net::HttpClient client;
  return client.Perform(rq);
}

// The body of a 2xx answer; anything else raises.
std::string Corpo(const net::HttpResponse& r) {
  // A request that failed outright raises with the client's error text; one answered outside 200
  // to 299 raises with its status, for example "HTTP 404 Not Found".
  if (!r.ok()) throw quinvo::Exception(r.error_text);
  if (r.status < 200 || r.status > 299)
    throw quinvo::Exception("HTTP " + std::to_string(r.status) + " " + r.status_text);
  return r.body;
}

// Providers that report the end of a search however it ends.
class TFiscWSComAviso : public TFiscCEPWSClass {
 public:
  using TFiscCEPWSClass::TFiscCEPWSClass;

 protected:
  // Sends the notice from its destructor, so it goes out on a normal end, on an early return and
  // while an exception is leaving the function.
  struct AvisoAoFim {
    TFiscWSComAviso* s;
    ~AvisoAoFim() { s->BuscaEfetuada(); }
  };
};

class TFiscWSViaCEP : public TFiscWSComAviso {
 public:
  explicit TFiscWSViaCEP(TFiscCEP* o) : TFiscWSComAviso(o) { URL = ViaCEPURL(); }
  std::string ClassName() const override { return "TFiscWSViaCEP"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    FCepBusca = ACEP;
    if (ACEP.empty()) throw EFiscCEPException("CEP é obrigatório e deve ser informado!");
    Ler(Get(URL + ApenasDigitos(ACEP) + "/json"));
  }
  void BuscarPorLogradouro(const std::string& AMunicipio, const std::string&, const std::string& ALogradouro,
                           const std::string& AUF, const std::string&) override {
    if (AMunicipio.empty()) throw EFiscCEPException("Município é obrigatório e deve ser informado!");
    if (ALogradouro.empty()) throw EFiscCEPException("Logradouro é obrigatório e deve ser informado!");
    if (AUF.empty()) throw EFiscCEPException("UF é obrigatório e deve ser informado!");
    // "SP", "São Paulo" and "Praça da Sé" become sp/sao%20paulo/praca%20da%20se/json. Percent is
    // told to keep the slashes because they separate the parts of the path.
    std::string path = Simples(AUF) + "/" + Simples(AMunicipio) + "/" + Simples(ALogradouro) + "/json";
    Ler(Get(URL + Percent(path, true)));
  }

 private:
  // Takes the accents off and lowers the case. The text is walked by code point, since an accented
  // letter takes two bytes in UTF-8; control characters other than tab, line feed and carriage
  // return become blanks.
  static std::string Simples(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
      char32_t cp = texto::ProximoCodePoint(s, i);
      static const std::u32string com = U"áàâãäéèêëíìîïóòôõöúùûüçñÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ";
      static const std::string sem = "aaaaaeeeeiiiiooooouuuucnAAAAAEEEEIIIIOOOOOUUUUCN";
      size_t k = com.find(cp);
      if (k != std::u32string::npos) {
        // The two lists run in step, so they must keep the same order and length: "ã" stands at
        // position 3 and sem[3] is "a"; "ç" at 22 finds "c".
        out += sem[k];
      } else if (cp < 32 && cp != '\n' && cp != '\r' && cp != '\t') {
        out += ' ';
      } else {
        texto::AcrescentarUtf8(out, cp);
      }
    }
    out = text::LowerAscii(out);
    return out;
  }
  void Ler(const std::string& body) {
    // The body was fetched before this function was entered, so a failed request raises with no
    // notice. From here on the notice is certain, even if the parsing below raises.
    AvisoAoFim aviso{this};
    // The charset conversion comes before the entities because the entity table inserts UTF-8
    // letters; put into a Windows-1252 body first, they would leave it in two encodings.
    nlohmann::json arr = Array(DecodificarEntidadesCEP(ComoUtf8(body)));
    for (const auto& o : arr) {
      if (!o.is_object() || o.contains("erro")) continue;  // {"erro": true}: not found
      PreencherViaCEP(o, FOwner->Enderecos().New());
    }
  }
  std::string FCepBusca;
};

// The JSON providers that answer one object per CEP.
class TFiscWSJson : public TFiscWSComAviso {
 public:
  using Mapa = std::function<void(const nlohmann::json&, TFiscCEPEndereco&)>;
  // The services of this class differ only in name, address and mapping function. The name matters
  // beyond display: a street search is not overridden here, so the base class raises and quotes
  // ClassName() in its message.
  TFiscWSJson(TFiscCEP* o, std::string nome, std::string url, Mapa mapa)
      : TFiscWSComAviso(o), FNome(std::move(nome)), FMapa(std::move(mapa)) {
    URL = std::move(url);
  }
  std::string ClassName() const override { return FNome; }
  void BuscarPorCEP(const std::string& ACEP) override {
    // Fetched before the notice object exists, so a failed request raises without telling the
    // listener that the search ended.
    std::string body = Get(URL + ApenasDigitos(ACEP));
    AvisoAoFim aviso{this};
    nlohmann::json o = nlohmann::json::parse(DecodificarEntidadesCEP(ComoUtf8(body)));
    // Valid JSON that is no object, such as an array or null, adds no address; the notice still
    // goes out.
    if (!o.is_object()) return;
    FMapa(o, FOwner->Enderecos().New());
  }

 private:
  std::string FNome;
  Mapa FMapa;
};


// Text fields "name=value" joined by "&".
std::string Campo(const std::string& registro, const std::string& nome) {
  // For "cep=01001000&uf=SP" and the name uf, the first pair is passed over and the second gives
  // "SP". A pair is split at its first equals sign, so a value may contain more of them; a name
  // not found gives an empty text.
  size_t p = 0;
  while (p <= registro.size()) {
    size_t amp = registro.find('&', p);
    std::string par = registro.substr(p, amp == std::string::npos ? std::string::npos : amp - p);
    size_t eq = par.find('=');
    if (eq != std::string::npos && par.substr(0, eq) == nome) return par.substr(eq + 1);
    if (amp == std::string::npos) break;
    p = amp + 1;
  }
  return {};
}

// Keeps a missing element (no value) apart from an empty one (empty text). Callers use that
// difference to decide whether there is an address at all, while TagTxt folds both into an empty
// text for filling fields.
std::optional<std::string> Tag(const std::string& xml, const std::string& nome) {
  auto conteudo = servicos::ElementoXml(xml, nome);
  if (conteudo) *conteudo = Trim(*conteudo);
  return conteudo;
}
std::string TagTxt(const std::string& xml, const char* nome) { return Tag(xml, nome).value_or(""); }

// The XML answers of Republica Virtual, KingHost and DevMedia name these alike.
void PreencherXmlRepublica(const std::string& t, TFiscCEPEndereco& e) {
  Preencher(e,
            {{&E::Tipo_Logradouro, "tipo_logradouro"}, {&E::Logradouro, "logradouro"},
             {&E::Complemento, "complemento"}, {&E::Bairro, "bairro"}, {&E::Municipio, "cidade"}, {&E::UF, "uf"}},
            [&](const char* nome) { return TagTxt(t, nome); });
}

class TFiscWSBuscarCEP : public TFiscCEPWSClass {
 public:
  explicit TFiscWSBuscarCEP(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = BuscarCepURL(); }
  std::string ClassName() const override { return "TFiscWSBuscarCEP"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    Ler(Get(URL + "?cep=" + ApenasDigitos(ACEP) + "&formato=string&chave=" + FOwner->ChaveAcesso));
  }
  void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo, const std::string& ALogradouro,
                           const std::string& AUF, const std::string& ABairro) override {
    TestarChave();
    // The values are trimmed for the test, so a text of blanks counts as missing and no request is
    // made.
    if (Trim(ALogradouro).empty() || Trim(AMunicipio).empty() || Trim(AUF).empty())
      throw EFiscCEPException("Logradouro, Cidade e UF é obrigatório e deve ser informado!");
    std::string q = URL + "?logradouro=" + PercentSimples(Trim(ALogradouro)) + "&cidade=" +
                    PercentSimples(Trim(AMunicipio)) + "&uf=" + PercentSimples(Trim(AUF));
    // Type and district are optional and are left out of the query when blank.
    if (!Trim(ATipo).empty()) q += "&tipo_logradouro=" + PercentSimples(Trim(ATipo));
    if (!Trim(ABairro).empty()) q += "&bairro=" + Trim(ABairro);
    Ler(Get(q + "&formato=string&chave=" + FOwner->ChaveAcesso));
  }

 private:
  void Ler(const std::string& body) {
    std::string t = ComoUtf8(body);
    size_t p = t.find("&cep=");
    while (p != std::string::npos) {
      // Each "&cep=" opens a record that runs up to the next one. The search goes on 5 characters
      // later, past the marker itself, or it would find the same one again; the cut starts at p +
      // 1 so that the record begins with "cep=".
      size_t next = t.find("&cep=", p + 5);
      std::string reg = t.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1);
      // Records whose own resultado is not 1 are skipped, so an unsuccessful search ends with no
      // address.
      if (Campo(reg, "resultado") == "1") {
        Preencher(FOwner->Enderecos().New(),
                  {{&E::CEP, "cep"}, {&E::Tipo_Logradouro, "tipo_logradouro"}, {&E::Logradouro, "logradouro"},
                   {&E::Complemento, "complemento"}, {&E::Bairro, "bairro"}, {&E::Municipio, "cidade"},
                   {&E::UF, "uf"}, {&E::IBGE_Municipio, "ibge_municipio_verificador"}},
                  [&](const char* nome) { return Campo(reg, nome); });
      }
      p = next;
    }
    BuscaEfetuada();
  }
};

class TFiscWSCEPLivre : public TFiscCEPWSClass {
 public:
  explicit TFiscWSCEPLivre(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = CepLivreURL(); }
  std::string ClassName() const override { return "TFiscWSCEPLivre"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    std::string d = ApenasDigitos(ACEP);
    // Eight digits get their hyphen back, 01001000 becoming 01001-000; any other length is sent as
    // it is.
    std::string formatado = d.size() == 8 ? d.substr(0, 5) + "-" + d.substr(5) : d;
    Ler(Get(URL + "cep/" + Trim(FOwner->ChaveAcesso) + "/" + formatado + "/csv"));
  }
  void BuscarPorLogradouro(const std::string&, const std::string&, const std::string& ALogradouro,
                           const std::string&, const std::string&) override {
    TestarChave();
    if (Trim(ALogradouro).empty()) throw EFiscCEPException("Logradouro, Cidade e UF é obrigatório e deve ser informado!");
    // The service is asked by street name alone; the other four search values are not used.
    Ler(Get(URL + "logradouro/" + Trim(FOwner->ChaveAcesso) + "/" + PercentSimples(Trim(ALogradouro)) + "/csv"));
  }

 private:
  void Ler(const std::string& body) {
    std::string t = ComoUtf8(body);
    ReplaceAll(t, "\"\"", "\"\n\"");  // a new line where two quotes meet
    size_t p = 0;
    while (p < t.size()) {
      size_t nl = t.find('\n', p);
      std::string linha = t.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
      // Moves to the next line before the fields are handled; a last line without a line feed sets
      // p to the end and stops the loop.
      p = nl == std::string::npos ? t.size() : nl + 1;
      std::vector<std::string> f;
      size_t q = 0;
      while (true) {
        size_t c = linha.find(',', q);
        std::string campo = linha.substr(q, c == std::string::npos ? std::string::npos : c - q);
        while (!campo.empty() && (campo.back() == '\r')) campo.pop_back();
        // Carriage returns were removed first: at the end of a line they stand after the closing
        // quote and would hide it from the test below.
        if (!campo.empty() && campo.front() == '"') campo.erase(0, 1);
        if (!campo.empty() && campo.back() == '"') campo.pop_back();
        f.push_back(campo);
        if (c == std::string::npos) break;
        q = c + 1;
      }
      // Only a line whose ninth field is exactly eight digits is an address, which drops short
      // lines and column headings. Both length tests count: "01001-000" has eight digits but nine
      // characters and is refused.
      if (f.size() > 8 && ApenasDigitos(f[8]).size() == 8 && f[8].size() == 8) {
        TFiscCEPEndereco& e = FOwner->Enderecos().New();
        e.Tipo_Logradouro = f[0];
        e.Logradouro = f[2];
        e.Bairro = f[3];
        e.Municipio = f[4];
        e.UF = f[5];
        e.IBGE_Municipio = f[7];
        e.CEP = f[8];
      }
    }
    BuscaEfetuada();
  }
};

// Republica Virtual and KingHost answer the same XML.
class TFiscWSRepublicaVirtual : public TFiscCEPWSClass {
 public:
  TFiscWSRepublicaVirtual(TFiscCEP* o, bool kinghost) : TFiscCEPWSClass(o), FKing(kinghost) {
    // The two services differ in base address, query and class name; one flag selects all three
    // and the reading is shared.
    URL = kinghost ? KingHostURL() : RepublicaVirtualURL();
  }
  std::string ClassName() const override { return FKing ? "TFiscWSKingHost" : "TFiscWSRepublicaVirtual"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    std::string d = ApenasDigitos(ACEP);
    std::string q = FKing ? URL + "web_cep.php?auth=" + FOwner->ChaveAcesso + "&formato=xml&cep=" + d
                          : URL + "web_cep.php?cep=" + d + "&formato=xml";
    std::string t = ComoUtf8(Get(q));
    // A resultado that is missing or no number leaves this at 0, which counts as not found and not
    // as an error.
    int resultado = 0;
    try {
      resultado = std::stoi(TagTxt(t, "resultado"));
    } catch (...) {
    }
    if (resultado > 0) {
      TFiscCEPEndereco& e = FOwner->Enderecos().New();
      // The CEP is the one asked for, in digits, since the shared mapping for this XML has no CEP
      // entry.
      e.CEP = d;
      PreencherXmlRepublica(t, e);
    }
    BuscaEfetuada();
  }

 private:
  bool FKing;
};

class TFiscWSDevMedia : public TFiscCEPWSClass {
 public:
  explicit TFiscWSDevMedia(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = DevMediaURL(); }
  std::string ClassName() const override { return "TFiscWSDevMedia"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    std::string d = ApenasDigitos(ACEP);
    std::string t = ComoUtf8(Get(URL + "?cep=" + d + "&chave=" + FOwner->ChaveAcesso + "&formato=xml"));
    std::string r = TagTxt(t, "resultado_txt");
    // Any result other than "sucesso" is raised with the service's own text as the message, before
    // a record is added and without the end notice.
    if (r != "sucesso") throw EFiscCEPException(r);
    TFiscCEPEndereco& e = FOwner->Enderecos().New();
    e.CEP = d;
    PreencherXmlRepublica(t, e);
    // Set after the shared mapping, which does not cover the IBGE code.
    e.IBGE_Municipio = TagTxt(t, "codigomunicipio");
    BuscaEfetuada();
  }
};

class TFiscWSWSCEP : public TFiscCEPWSClass {
 public:
  explicit TFiscWSWSCEP(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = WSCepURL(); }
  std::string ClassName() const override { return "TFiscWSWSCEP"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    std::string url = URL;
    // The address is a template with two markers. Each pass replaces the first one left, so the
    // access key must come before the CEP in this list, as it does in the address.
    for (const std::string& v : {FOwner->ChaveAcesso, ApenasDigitos(ACEP)}) {
      size_t p = url.find("%s");
      if (p != std::string::npos) url.replace(p, 2, v);
    }
    std::string t = ComoUtf8(Get(url));
    ReplaceAll(t, "\r", "");
    ReplaceAll(t, "\n", "");
    ReplaceAll(t, "<cep>", "<resposta>");  // the root carries the same name as a field
    ReplaceAll(t, "</cep>", "</resposta>");
    // Traced: <cep><cep>01001000</cep><uf>SP</uf></cep> is now written with resposta throughout.
    // The second opening tag and the first closing tag after it are turned back, giving
    // <resposta><cep>01001000</cep><uf>SP</uf></resposta>, where cep can only mean the field.
    size_t first = t.find("<resposta>");
    if (first != std::string::npos) {
      size_t second = t.find("<resposta>", first + 10);
      if (second != std::string::npos) {
        // the inner one is the CEP field again
        t.replace(second, 10, "<cep>");
        size_t close = t.find("</resposta>", second);
        if (close != std::string::npos) t.replace(close, 11, "</cep>");
      }
    }
    // No cep element means no address; the notice below is sent either way.
    if (auto cep = Tag(t, "cep")) {
      TFiscCEPEndereco& e = FOwner->Enderecos().New();
      e.CEP = *cep;
      Preencher(e,
                {{&E::Logradouro, "logradouro"}, {&E::Bairro, "bairro"}, {&E::Municipio, "cidade"}, {&E::UF, "uf"},
                 {&E::IBGE_Municipio, "cod_ibge_municipio"}, {&E::Altitude, "alt"}, {&E::Latitude, "lat"},
                 {&E::Longitude, "lng"}},
                [&](const char* nome) { return TagTxt(t, nome); });
    }
    BuscaEfetuada();
  }
};


class TFiscWSByJG : public TFiscCEPWSClass {
 public:
  explicit TFiscWSByJG(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = ByJGURL(); }
  std::string ClassName() const override { return "TFiscWSByJG"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarUsuario();
    FCepBusca = ApenasDigitos(ACEP);
    std::string t = ComoUtf8(Get(URL + "?httpmethod=obterlogradouroauth&cep=" + FCepBusca + "&usuario=" +
                                 PercentSimples(FOwner->Usuario) + "&senha=" + PercentSimples(FOwner->Senha)));
    // Bars separate the parts of the answer, and the second one holds either the address or a
    // message.
    std::vector<std::string> f = Partes(t, '|');
    std::string msg = f.size() > 1 ? f[1] : "";
    std::string lower = Lower(msg);
    // The service reports a miss in the same place as an address, so the two known messages are
    // compared, in lower case on both sides. The first one quotes the CEP asked for, which is why
    // it was stored as digits only.
    if (f.size() > 1 && lower != Lower("Cep " + FCepBusca + " não encontrado") &&
        lower != Lower("CEP não está no formato 00000-000 ou 00000000")) {
      std::string semApostrofo;
      for (char c : msg)
        if (c != '\'') semApostrofo += c;
      std::vector<std::string> r = Partes(semApostrofo, ',');
      TFiscCEPEndereco& e = FOwner->Enderecos().New();
      e.CEP = FCepBusca;
      // "Rua Tal - lado par, Centro, São Paulo, SP, 3550308" gives the type "Rua", the street
      // "Tal" and the complement "lado par"; Local then takes the four remaining parts from index
      // 1.
      Rua(r.size() > 0 ? r[0] : "", e);
      Local(r, 1, e);
    }
    BuscaEfetuada();
  }
  void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo, const std::string& ALogradouro,
                           const std::string& AUF, const std::string&) override {
    TestarUsuario();
    if (Trim(ALogradouro).empty() || Trim(AMunicipio).empty() || Trim(AUF).empty())
      throw EFiscCEPException("Logradouro, Cidade e UF é obrigatório e deve ser informado!");
    // Type and street travel as one value; the outer trim removes the leading blank left by an
    // empty type.
    std::string t = ComoUtf8(Get(URL + "?httpmethod=obterCEPAuth&logradouro=" +
                                 PercentSimples(Trim(Trim(ATipo) + " " + Trim(ALogradouro))) + "&localidade=" +
                                 PercentSimples(Trim(AMunicipio)) + "&UF=" + PercentSimples(Trim(AUF)) +
                                 "&usuario=" + PercentSimples(FOwner->Usuario) + "&senha=" +
                                 PercentSimples(FOwner->Senha)));
    std::vector<std::string> f = Partes(t, '|');
    if (f.size() > 2 && f[2] != "Logradouro não encontrado") {
      // Addresses start at the third part. In each the CEP comes first, so the street is at index
      // 1 and the district at 2, one place later than in the search by CEP.
      for (size_t i = 2; i < f.size(); ++i) {
        std::vector<std::string> r = Partes(f[i], ',');
        std::string cep = r.empty() ? "" : Trim(r[0]);
        // An empty or all-zero CEP ends the list; parts after it are not looked at.
        if (cep.empty() || cep == "00000000") break;
        TFiscCEPEndereco& e = FOwner->Enderecos().New();
        e.CEP = cep;
        Rua(r.size() > 1 ? r[1] : "", e);
        Local(r, 2, e);
      }
    }
    BuscaEfetuada();
  }

 private:
  static std::string Lower(std::string s) { return servicos::Minusculas(std::move(s)); }
  // Keeps empty pieces, because the callers go by position: "a||b" gives three parts. The result
  // has at least one element, even for an empty text.
  static std::vector<std::string> Partes(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t p = 0;
    while (true) {
      size_t q = s.find(sep, p);
      out.push_back(s.substr(p, q == std::string::npos ? std::string::npos : q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    return out;
  }
  // "Rua Tal - lado par": the first word is the type, the rest before " - "
  // the street, after it the complement.
  static void Rua(const std::string& parte, TFiscCEPEndereco& e) {
    std::string t = Trim(parte);
    std::string rua = t, compl_;
    size_t dash = t.find(" - ");
    if (dash != std::string::npos) {
      rua = t.substr(0, dash);
      compl_ = Trim(t.substr(dash + 3));
    }
    size_t sp = rua.find(' ');
    // A single word counts as the type and leaves the street empty.
    e.Tipo_Logradouro = sp == std::string::npos ? rua : rua.substr(0, sp);
    e.Logradouro = sp == std::string::npos ? "" : Trim(rua.substr(sp + 1));
    e.Complemento = compl_;
  }
  // Bairro, city, UF and IBGE code from r[i] on, as far as they go.
  static void Local(const std::vector<std::string>& r, size_t i, TFiscCEPEndereco& e) {
    for (std::string TFiscCEPEndereco::*campo : {&E::Bairro, &E::Municipio, &E::UF, &E::IBGE_Municipio}) {
      // The index moves on even when the part is missing, so a short answer leaves the remaining
      // fields untouched instead of shifting them.
      if (i < r.size()) e.*campo = Trim(r[i]);
      ++i;
    }
  }
  std::string FCepBusca;
};

// Sends the query; the service's answer is not read.
class TFiscWSBases4you : public TFiscCEPWSClass {
 public:
  explicit TFiscWSBases4you(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = Bases4youURL(); }
  std::string ClassName() const override { return "TFiscWSBases4you"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    std::string env =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:urn=\"urn:cepwsdl\"><soapenv:Header/>"
        "<soapenv:Body><urn:ConsultaCEP><userkey>" + FOwner->ChaveAcesso + "</userkey><cep>" + ApenasDigitos(ACEP) +
        "</cep></urn:ConsultaCEP></soapenv:Body></soapenv:Envelope>";
    // Failures of the request are raised again as EFiscCEPException. On success no address is
    // added and no notice sent, so TFiscCEP::BuscarPorCEP returns 0 for this service.
    try {
      Post(URL, env, {"SOAPAction: \"urn:cepwsdl#ConsultaCEP\""});
    } catch (const std::exception& e) {
      throw EFiscCEPException(e.what());
    }
  }
};

class TFiscWSRNSolucoes : public TFiscCEPWSClass {
 public:
  explicit TFiscWSRNSolucoes(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = RNSolucoesURL(); }
  std::string ClassName() const override { return "TFiscWSRNSolucoes"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    // The base address already ends in a query parameter, so the others are joined to it with "&".
    Ler(URL + "&userkey=" + FOwner->ChaveAcesso + "&method=RetornaInfoCEP&origem=quinvo&cep=" + ApenasDigitos(ACEP));
  }
  void BuscarPorLogradouro(const std::string& AMunicipio, const std::string&, const std::string& ALogradouro,
                           const std::string& AUF, const std::string&) override {
    TestarChave();
    Ler(URL + "&userkey=" + FOwner->ChaveAcesso + "&method=RetornaInfoEndereco&origem=quinvo&uf=" +
        PercentSimples(AUF) + "&cidade=" + PercentSimples(AMunicipio) + "&endereco=" + PercentSimples(ALogradouro));
  }

 private:
  void Ler(const std::string& url) {
    std::string t;
    try {
      // Everything is in the address; the empty body also makes Post leave the content type empty.
      t = ComoUtf8(Post(url, "", {}));
    } catch (const std::exception& e) {
      throw EFiscCEPException(e.what());
    }
    std::string dados = TagTxt(t, "dados");
    size_t p = 0;
    // Cuts out one <dado> block per pass; the 7 is the length of "</dado>". A block without its
    // closing tag takes the rest of the text and ends the loop.
    while ((p = dados.find("<dado>", p)) != std::string::npos) {
      size_t q = dados.find("</dado>", p);
      std::string d = dados.substr(p, q == std::string::npos ? std::string::npos : q + 7 - p);
      p = q == std::string::npos ? dados.size() : q + 7;
      // Tested before New(), so a block without a CEP leaves no empty address in the list.
      if (!Tag(d, "cep")) continue;
      Preencher(FOwner->Enderecos().New(),
                {{&E::CEP, "cep"}, {&E::Logradouro, "endereco"}, {&E::Complemento, "complemento"},
                 {&E::Bairro, "bairro"}, {&E::Municipio, "cidade"}, {&E::UF, "uf"}},
                [&](const char* nome) { return TagTxt(d, nome); });
    }
    BuscaEfetuada();
  }
};


class TFiscWSCorreiosSIGEP : public TFiscCEPWSClass {
 public:
  explicit TFiscWSCorreiosSIGEP(TFiscCEP* o) : TFiscCEPWSClass(o) { URL = CorreiosSIGEPURL(); }
  std::string ClassName() const override { return "TFiscWSCorreiosSIGEP"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarUsuario();
    std::string env =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:cli=\"http://cliente.bean.master.sigep.bsb.correios.com.br/\"><soapenv:Header/><soapenv:Body>"
        "<cli:consultaCEP><cep>" + Trim(ApenasDigitos(ACEP)) + "</cep><usuario>" + Trim(FOwner->Usuario) +
        "</usuario><senha>" + Trim(FOwner->Senha) + "</senha></cli:consultaCEP></soapenv:Body></soapenv:Envelope>";
    net::HttpRequest rq;
    rq.method = "POST";
    rq.url = URL;
    rq.body = env;
    rq.content_type = "text/xml; charset=utf-8";
    // Executar is called directly instead of Post because Post raises on a status outside 2xx and
    // would lose the body. SOAP 1.1 sends its faults with status 500, and the reason is in that
    // body.
    net::HttpResponse r = Executar(*FOwner, std::move(rq));
    std::string t = ComoUtf8(r.body);
    std::string falha;
    // The order matters: a failed request first, then the service's own fault text, and the bare
    // status only when there is no fault to quote.
    if (!r.ok()) falha = r.error_text;
    else if (auto f = Tag(t, "faultstring")) falha = *f;
    else if (r.status < 200 || r.status > 299) falha = "HTTP " + std::to_string(r.status) + " " + r.status_text;
    if (!falha.empty()) {
      // An unknown CEP arrives as a fault as well; it gets its own short message, while the others
      // are quoted under a general heading.
      if (falha.find("CEP NAO ENCONTRADO") != std::string::npos) throw EFiscCEPException("CEP Não foi encontrado.");
      throw EFiscCEPException("Ocorreu o seguinte erro ao consumir o WebService dos correios:\r\n  - " + falha);
    }
    if (auto ret = Tag(t, "return")) {
      TFiscCEPEndereco& e = FOwner->Enderecos().New();
      Preencher(e,
                {{&E::CEP, "cep"}, {&E::Logradouro, "end"}, {&E::Bairro, "bairro"}, {&E::Municipio, "cidade"},
                 {&E::UF, "uf"}},
                [&](const char* nome) { return TagTxt(*ret, nome); });
      // The complement comes in two elements; the trim removes the blank left over when either one
      // is empty.
      e.Complemento = Trim(TagTxt(*ret, "complemento") + " " + TagTxt(*ret, "complemento2"));
      // The mapping above yields no IBGE code, so it is looked up by city name, and only when the
      // owner asks for it.
      if (FOwner->PesquisarIBGE && !e.Municipio.empty()) e.IBGE_Municipio = CodigoIBGE(e.Municipio, e.UF);
    }
    BuscaEfetuada();
  }

 private:
  std::string CodigoIBGE(const std::string& cidade, const std::string& uf) {
    // Remembers the last city, so repeated searches within the same one need a single IBGE query.
    if (cidade == FUltimaCidade && uf == FUltimaUF) return FUltimoCodigo;
    if (!FIBGE) FIBGE = std::make_unique<TFiscIBGE>();
    if (!FOwner->IBGEHost.empty()) FIBGE->Host = FOwner->IBGEHost;
    // Proxy settings are copied again at each real lookup, so changes made on the owner since the
    // last one take effect. A port of 0 is passed as an empty text.
    FIBGE->ProxyHost = FOwner->Proxy.host;
    FIBGE->ProxyPort = FOwner->Proxy.port ? std::to_string(FOwner->Proxy.port) : "";
    FIBGE->ProxyUser = FOwner->Proxy.user;
    FIBGE->ProxyPass = FOwner->Proxy.password;
    FUltimaCidade = cidade;
    FUltimaUF = uf;
    // Cleared before the search: a city that is not found is then remembered with an empty code
    // and not with that of the previous city.
    FUltimoCodigo.clear();
    if (FIBGE->BuscarPorNome(cidade, uf, true) > 0)
      FUltimoCodigo = std::to_string(FIBGE->Cidades().Objects(0).CodMunicipio());
    return FUltimoCodigo;
  }
  std::unique_ptr<TFiscIBGE> FIBGE;
  std::string FUltimaCidade, FUltimaUF, FUltimoCodigo;
};

class TFiscWSCEPAberto : public TFiscWSComAviso {
 public:
  explicit TFiscWSCEPAberto(TFiscCEP* o) : TFiscWSComAviso(o) { URL = CepAbertoURL(); }
  std::string ClassName() const override { return "TFiscWSCEPAberto"; }
  void BuscarPorCEP(const std::string& ACEP) override {
    TestarChave();
    std::string d = ApenasDigitos(ACEP);
    if (d.empty()) throw EFiscCEPException("CEP é obrigatório e deve ser informado!");
    Ler(Get(URL + "cep?cep=" + d, Auth()));
  }
  void BuscarPorLogradouro(const std::string& AMunicipio, const std::string&, const std::string& ALogradouro,
                           const std::string& AUF, const std::string& ABairro) override {
    TestarChave();
    // Cleaned before the tests below, so a value made of blanks counts as missing.
    const std::string uf = Valor(AUF), cidade = Valor(AMunicipio);
    if (uf.empty()) throw EFiscCEPException("UF é obrigatório e deve ser informado!");
    if (cidade.empty()) throw EFiscCEPException("Município é obrigatório e deve ser informado!");
    std::string q = URL + "address?estado=" + PercentSimples(uf) + "&cidade=" + PercentSimples(cidade);
    // State and city are required; district and street only narrow the search and are left out
    // when empty.
    if (const std::string bairro = Valor(ABairro); !bairro.empty()) q += "&bairro=" + PercentSimples(bairro);
    if (const std::string rua = Valor(ALogradouro); !rua.empty()) q += "&logradouro=" + PercentSimples(rua);
    Ler(Get(q, Auth()));
  }

 private:
  std::vector<std::string> Auth() const;
  // A search value as the service takes it: without accents, trimmed.
  static std::string Valor(const std::string& s) { return Trim(texto::RetirarAcentos(s)); }
  void Ler(const std::string& body) {
    AvisoAoFim aviso{this};
    nlohmann::json o = nlohmann::json::parse(ComoUtf8(body));
    // An object without "cep" means nothing was found: no address is added, but the notice still
    // goes out.
    if (!o.is_object() || !o.contains("cep")) return;
    TFiscCEPEndereco& e = FOwner->Enderecos().New();
    Preencher(e,
              {{&E::CEP, "cep"}, {&E::Bairro, "bairro"}, {&E::Logradouro, "logradouro"}, {&E::Latitude, "latitude"},
               {&E::Longitude, "longitude"}, {&E::Altitude, "altitude"}},
              [&](const char* nome) { return Texto(o, nome); });
    if (o.contains("cidade")) {
      // City and state are nested objects. Texto checks for an object itself, so a cidade of
      // another kind just gives empty fields.
      e.Municipio = Texto(o["cidade"], "nome");
      e.IBGE_Municipio = Texto(o["cidade"], "ibge");
    }
    if (o.contains("estado")) e.UF = Texto(o["estado"], "sigla");
  }
};

}  // namespace

// The base addresses are function-local statics returned by reference, so a caller can put another
// one in their place. Provider constructors read them, hence a change has to be made before
// SetWebService builds the provider. The providers append to the text directly, so an ending slash
// must be kept.
std::string& ViaCEPURL() {
  static std::string u = "https://viacep.com.br/ws/";
  return u;
}
std::string& OpenCEPURL() {
  static std::string u = "https://opencep.com/v1/";
  return u;
}
std::string& BrasilAPIURL() {
  static std::string u = "https://brasilapi.com.br/api/cep/v2/";
  return u;
}
std::string& CepAwesomeURL() {
  static std::string u = "https://cep.awesomeapi.com.br/json/";
  return u;
}
std::string& CepAbertoURL() {
  static std::string u = "https://www.cepaberto.com/api/v3/";
  return u;
}

std::string& BuscarCepURL() {
  static std::string u = "https://www.buscarcep.com.br/";
  return u;
}
std::string& CepLivreURL() {
  static std::string u = "https://ceplivre.com.br/consultar/";
  return u;
}
std::string& RepublicaVirtualURL() {
  static std::string u = "https://cep.republicavirtual.com.br/";
  return u;
}
std::string& KingHostURL() {
  static std::string u = "https://webservice.kinghost.net/";
  return u;
}
std::string& DevMediaURL() {
  static std::string u = "https://cep.devmedia.com.br/api/cep/xml/";
  return u;
}
// Must contain two %s markers, first for the access key and then for the CEP; the provider fills
// them in that order.
std::string& WSCepURL() {
  static std::string u = "https://wscep.com.br/cep?key=%s&val=%s";
  return u;
}

std::string& ByJGURL() {
  static std::string u = "https://www.byjg.com.br/site/webservice.php/ws/cep";
  return u;
}
std::string& Bases4youURL() {
  static std::string u = "https://www.bases4you.com/wscep.php";
  return u;
}
// Has to keep a query parameter at its end, since the provider continues with "&".
std::string& RNSolucoesURL() {
  static std::string u = "https://www.rnsolucoes.com.br/cep/ws.php?tipo=xml";
  return u;
}

std::string& CorreiosSIGEPURL() {
  static std::string u = "https://apps.correios.com.br/SigepMasterJPA/AtendeClienteService/AtendeCliente?wsdl";
  return u;
}

std::vector<std::string> TFiscWSCEPAberto::Auth() const {
  // The access key goes into a request header, in quotes, and not into the address; both searches
  // of this provider send it.
  return {"Authorization: Token token=\"" + FOwner->ChaveAcesso + "\""};
}

std::string DecodificarEntidadesCEP(std::string s) {
  static const std::pair<const char*, const char*> fixas[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&#45;", "-"}};
  // "&amp;" is replaced first, so text that was escaped twice comes out whole: "&amp;aacute;"
  // becomes "&aacute;" here and "á" in the next loop. Entities in neither table stay as they are.
  for (const auto& [f, t] : fixas) ReplaceAll(s, f, t);
  static const std::pair<const char*, const char*> letras[] = {
      {"&aacute;", "á"}, {"&acirc;", "â"}, {"&atilde;", "ã"}, {"&agrave;", "à"}, {"&eacute;", "é"},
      {"&ecirc;", "ê"},  {"&iacute;", "í"}, {"&oacute;", "ó"}, {"&otilde;", "õ"}, {"&ocirc;", "ô"},
      {"&uacute;", "ú"}, {"&uuml;", "ü"},  {"&ccedil;", "ç"}, {"&Aacute;", "Á"}, {"&Acirc;", "Â"},
      {"&Atilde;", "Ã"}, {"&Agrave;", "À"}, {"&Eacute;", "É"}, {"&Ecirc;", "Ê"},  {"&Iacute;", "Í"},
      {"&Oacute;", "Ó"}, {"&Otilde;", "Õ"}, {"&Ocirc;", "Ô"},  {"&Uacute;", "Ú"}, {"&Uuml;", "Ü"},
      {"&Ccedil;", "Ç"}};
  for (const auto& [f, t] : letras) ReplaceAll(s, f, t);
  ReplaceAll(s, "&apos;", "'");
  return s;
}

TFiscCEPEndereco& TFiscCEPEnderecos::Objects(size_t i) {
  // Reports the index in the message; an empty list refuses index 0 too.
  if (i >= FItems.size()) throw std::out_of_range("Índice da lista fora dos limites (" + std::to_string(i) + ")");
  return *FItems[i];
}

// The fallback for providers that do not override this search. ClassName() is virtual, so the
// message names the service actually selected; a text longer than the buffer would be cut.
void TFiscCEPWSClass::BuscarPorCEP(const std::string&) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "WebService %s não implementa o método: %s", ClassName().c_str(), "BuscarPorCEP");
  throw EFiscCEPException(buf);
}

void TFiscCEPWSClass::BuscarPorLogradouro(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "WebService %s não implementa o método: %s", ClassName().c_str(),
                "BuscarPorLogradouro");
  throw EFiscCEPException(buf);
}

// Providers call this before they build a request, so a missing key raises without any network
// traffic.
void TFiscCEPWSClass::TestarChave() const {
  if (FOwner->ChaveAcesso.empty())
    throw EFiscCEPException("Chave de Autenticação é obrigatório e deve ser informado!");
}

void TFiscCEPWSClass::TestarUsuario() const {
  if (FOwner->Usuario.empty()) throw EFiscCEPException("Usuario é obrigatório e deve ser informado!");
  if (FOwner->Senha.empty()) throw EFiscCEPException("Senha é obrigatório e deve ser informado!");
}

// Returns the body of a successful answer; Corpo raises for everything else, so callers need no
// status check.
std::string TFiscCEPWSClass::Get(const std::string& url, const std::vector<std::string>& headers) {
  net::HttpRequest rq;
  rq.url = url;
  rq.headers = headers;
  return Corpo(Executar(*FOwner, std::move(rq)));
}

std::string TFiscCEPWSClass::Post(const std::string& url, const std::string& body,
                                  const std::vector<std::string>& headers) {
  net::HttpRequest rq;
  rq.method = "POST";
  rq.url = url;
  rq.body = body;
  // The content type is stated only when there is a body to describe.
  rq.content_type = body.empty() ? "" : "text/xml; charset=utf-8";
  rq.headers = headers;
  return Corpo(Executar(*FOwner, std::move(rq)));
}

void TFiscCEPWSClass::BuscaEfetuada() {
  // The listener is optional, and receives the provider that ran the search.
  if (FOwner->OnBuscaEfetuada) FOwner->OnBuscaEfetuada(*this);
}

// Starts with the plain base class, whose two searches both raise, so a service must be chosen
// first. The provider is given a pointer to this object, which therefore has to stay at the same
// place in memory.
TFiscCEP::TFiscCEP() : FProvider(std::make_unique<TFiscCEPWSClass>(this)) {}
TFiscCEP::~TFiscCEP() = default;

void TFiscCEP::SetWebService(TFiscCEPWebService v) {
  // Choosing the current service again keeps the existing provider, along with anything it
  // remembers and the base address it was built with.
  if (v == FWebService) return;
  switch (v) {
    case wsViaCep: FProvider = std::make_unique<TFiscWSViaCEP>(this); break;
    case wsCepAberto: FProvider = std::make_unique<TFiscWSCEPAberto>(this); break;
    case wsBuscarCep: FProvider = std::make_unique<TFiscWSBuscarCEP>(this); break;
    case wsCepLivre: FProvider = std::make_unique<TFiscWSCEPLivre>(this); break;
    case wsRepublicaVirtual: FProvider = std::make_unique<TFiscWSRepublicaVirtual>(this, false); break;
    case wsKingHost: FProvider = std::make_unique<TFiscWSRepublicaVirtual>(this, true); break;
    case wsDevMedia: FProvider = std::make_unique<TFiscWSDevMedia>(this); break;
    case wsWSCep: FProvider = std::make_unique<TFiscWSWSCEP>(this); break;
    case wsByJG: FProvider = std::make_unique<TFiscWSByJG>(this); break;
    case wsBases4you: FProvider = std::make_unique<TFiscWSBases4you>(this); break;
    case wsRNSolucoes: FProvider = std::make_unique<TFiscWSRNSolucoes>(this); break;
    // Both values select the same provider.
    case wsCorreios:
    case wsCorreiosSIGEP: FProvider = std::make_unique<TFiscWSCorreiosSIGEP>(this); break;
    case wsOpenCep:
      FProvider = std::make_unique<TFiscWSJson>(this, "TFiscWSOpenCEP", OpenCEPURL(), PreencherViaCEP);
      break;
    case wsBrasilAPI:
      FProvider = std::make_unique<TFiscWSJson>(
          this, "TFiscWSBrasilAPI", BrasilAPIURL(), [](const nlohmann::json& o, TFiscCEPEndereco& e) {
            Preencher(e,
                      {{&E::CEP, "cep"}, {&E::Logradouro, "street"}, {&E::Complemento, "complemento"},
                       {&E::Bairro, "neighborhood"}, {&E::Municipio, "city"}, {&E::UF, "state"}},
                      [&](const char* nome) { return Texto(o, nome); });
            // Each level is tested before it is entered, since [] on a const JSON object needs an
            // existing key. Coordinates are optional; without them the two fields stay empty.
            if (o.contains("location") && o["location"].is_object() && o["location"].contains("coordinates")) {
              e.Longitude = Texto(o["location"]["coordinates"], "longitude");
              e.Latitude = Texto(o["location"]["coordinates"], "latitude");
            }
          });
      break;
    case wsCepAwesomeAPI:
      FProvider = std::make_unique<TFiscWSJson>(this, "TFiscWSCepAwesomeAPI", CepAwesomeURL(),
                                                [](const nlohmann::json& o, TFiscCEPEndereco& e) {
                                                  Preencher(e,
                                                            {{&E::CEP, "cep"}, {&E::Logradouro, "address_name"},
                                                             {&E::Bairro, "district"}, {&E::Municipio, "city"},
                                                             {&E::UF, "state"}, {&E::Longitude, "lng"},
                                                             {&E::Latitude, "lat"}, {&E::IBGE_Municipio, "city_ibge"}},
                                                            [&](const char* nome) { return Texto(o, nome); });
                                                });
      break;
    default: FProvider = std::make_unique<TFiscCEPWSClass>(this); break;
  }
  // Recorded last, so if building a provider raises, the old provider and the old value still
  // belong together.
  FWebService = v;
}

int TFiscCEP::BuscarPorCEP(const std::string& ACEP) {
  // Cleared before the argument is checked, so after an error the list does not show the addresses
  // of an earlier search.
  FEnderecos.Clear();
  // Providers get digits only, "01001-000" arriving as 01001000. The length is not checked here;
  // just a text without any digit is refused.
  std::string d = Trim(ApenasDigitos(ACEP));
  if (d.empty()) throw EFiscCEPException("CEP é obrigatório e deve ser informado!");
  FProvider->BuscarPorCEP(d);
  return static_cast<int>(FEnderecos.Count());
}

int TFiscCEP::BuscarPorLogradouro(const std::string& ACidade, const std::string& ATipo_Logradouro,
                                  const std::string& ALogradouro, const std::string& AUF, const std::string& ABairro) {
  FEnderecos.Clear();
  // Which values are required differs between providers, so the arguments are passed on unchecked.
  FProvider->BuscarPorLogradouro(ACidade, ATipo_Logradouro, ALogradouro, AUF, ABairro);
  return static_cast<int>(FEnderecos.Count());
}

std::string ApenasDigitos(const std::string& s) { return text::OnlyDigits(s); }

bool ConsultarCEP(const std::string& ACEP, TEnderecoCEP& Endereco) {
  // Emptied first, so the caller never sees old values after a false result or an exception.
  Endereco = TEnderecoCEP{};
  std::string d = ApenasDigitos(ACEP);
  // Stricter than TFiscCEP: exactly eight digits, with punctuation ignored. Errors of the request
  // itself pass through as exceptions, and false is kept for a CEP the service does not know.
  if (d.size() != 8) throw quinvo::Exception("CEP inválido.");
  TFiscCEP cep;
  cep.SetWebService(wsViaCep);
  cep.BuscarPorCEP(d);
  if (cep.Enderecos().Count() == 0) return false;
  TFiscCEPEndereco& e = cep.Enderecos().Objects(0);
  Endereco.CEP = e.CEP;
  // The ViaCEP mapping fills no street type, so the trim removes the blank that would otherwise
  // stand before the street.
  Endereco.Logradouro = Trim(e.Tipo_Logradouro + " " + e.Logradouro);
  Endereco.Bairro = e.Bairro;
  Endereco.Municipio = e.Municipio;
  Endereco.UF = e.UF;
  Endereco.CodigoMunicipio = e.IBGE_Municipio;
  return true;
}

void PreencherEnderecoPorCEP(const std::string& ACEP, std::string* Logradouro, std::string* Bairro,
                             std::string* Cidade, std::string* UF, std::string* IBGE) {
  TEnderecoCEP e;
  // An unknown CEP becomes an exception here. It leaves before the first assignment, so the
  // caller's texts are either all written or all untouched by a failed search.
  if (!ConsultarCEP(ACEP, e)) throw quinvo::Exception("CEP não encontrado.");
  // Null pointers mark values the caller does not want.
  if (Logradouro) *Logradouro = e.Logradouro;
  if (Bairro) *Bairro = e.Bairro;
  if (Cidade) *Cidade = e.Municipio;
  if (UF) *UF = e.UF;
  if (IBGE) *IBGE = e.CodigoMunicipio;
}

}  // namespace quinvo::dfe
