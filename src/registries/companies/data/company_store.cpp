/*
 * Turns the texts of the company form into typed values and stores them as one company with its
 * invoice counter and logos. The kColunas table drives the conversion: its entries pair a column
 * with a Forma, and Le reads the box text by that Forma. Checks and conversions come before the
 * transaction, so a text that cannot be stored stops the work while the database is still
 * untouched. Inside the transaction the order is insert or change stamp, update, logos, commit.
 * The caller gets back the key and the new stamp, which it needs for its next store.
 */
#include "registries/companies/data/company_store.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/company/company_settings.h"
#include "core/data/row_stamp.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

// How a box text becomes a value. The two rate forms differ on purpose in their results: Aliquota
// leaves an empty box without a value and stops on unreadable text, while Arredondada turns both
// into 0.
enum class Forma { Texto, Aliquota, Arredondada, Inteiro, Senha };

// One row of the conversion table. A default counts only when com_padrao is true, because 0 can be
// a real default: TMFEnderecoDanfe stores 0 for an empty box, while CodUF, which has no default,
// stores no value.
struct ColunaEmpresa {
  const char* nome;
  Forma forma;
  int padrao = 0;        // Inteiro: the default of an empty or broken box
  bool com_padrao = false;
};

// The columns the company form writes, with how their box is read.
const ColunaEmpresa kColunas[] = {
    {"RazaoSocial", Forma::Texto}, {"NomeFantasia", Forma::Texto}, {"CNPJ", Forma::Texto},
    {"InscEstadual", Forma::Texto}, {"InscMunicipal", Forma::Texto}, {"CNAE", Forma::Texto},
    {"UF", Forma::Texto}, {"CodUF", Forma::Inteiro}, {"Municipio", Forma::Texto},
    {"CodMunicipio", Forma::Inteiro}, {"Endereco", Forma::Texto}, {"Numero", Forma::Texto},
    {"Complemento", Forma::Texto}, {"Bairro", Forma::Texto}, {"Cep", Forma::Texto}, {"DDD", Forma::Texto},
    {"Fone", Forma::Texto}, {"DDD1", Forma::Texto}, {"Fone1", Forma::Texto}, {"CaminhoLogoDanfe", Forma::Texto},
    {"CaminhoLogoOrcPed", Forma::Texto}, {"Padrao", Forma::Texto}, {"SerieNFe", Forma::Texto},
    {"AmbienteNFe", Forma::Texto}, {"VersaoNFe", Forma::Texto}, {"AliquotaPIS", Forma::Aliquota},
    {"AliquotaCofins", Forma::Aliquota}, {"AliquotaPISEnt", Forma::Aliquota},
    {"AliquotaCofinsEnt", Forma::Aliquota}, {"AliquotaIRPJ", Forma::Aliquota}, {"AliquotaCSLL", Forma::Aliquota},
    {"RegimeTributario", Forma::Texto}, {"TipoEmpresa", Forma::Texto}, {"ListaServicos", Forma::Texto},
    {"CodTribISSQN", Forma::Texto}, {"TributarPISCofinsST", Forma::Texto}, {"ExibirCSTIPI", Forma::Texto},
    {"ExibirCSTPISCOFINS", Forma::Texto}, {"TipoDanfe", Forma::Texto}, {"ExpandirLogoMarca", Forma::Texto},
    {"SelecionarCFOP", Forma::Texto}, {"QtdeCaracCodProduto", Forma::Inteiro, 60, true},
    {"QtdeCasasDecVLUNIT", Forma::Inteiro, 4, true}, {"QtdeCasasDecQTDE", Forma::Inteiro, 4, true},
    {"SerieRPS", Forma::Texto}, {"NumeroRPS", Forma::Inteiro}, {"AmbienteNFSe", Forma::Texto},
    {"ISSRetidoTomador", Forma::Texto}, {"CodServico", Forma::Texto}, {"AliquotaCodServNFSe", Forma::Aliquota},
    {"CalcularDeducao", Forma::Texto}, {"AliquotaPISNFSe", Forma::Aliquota},
    {"AliquotaCofinsNFSe", Forma::Aliquota}, {"AliquotaIRNFSe", Forma::Aliquota},
    {"AliquotaCSLLNFSe", Forma::Aliquota}, {"AliquotaINSSNFSe", Forma::Aliquota}, {"TipoCredSN", Forma::Texto},
    {"RegimeEspecialTributacao", Forma::Texto}, {"CodTributacaoMun", Forma::Texto},
    {"SenhaWSPref", Forma::Senha}, {"UsuarioWSPref", Forma::Texto}, {"CaminhoLogoPref", Forma::Texto},
    {"NomePref", Forma::Texto}, {"CaminhoSchemasPref", Forma::Texto}, {"AjusteTimeZone", Forma::Texto},
    {"AliquotaPISISSQN", Forma::Aliquota}, {"AliquotaCOFINSISSQN", Forma::Aliquota},
    {"AliquotaISS", Forma::Aliquota}, {"SegurancaSSL", Forma::Texto}, {"SepararMensal", Forma::Texto},
    {"TMFDemaisCamposDanfe", Forma::Inteiro, 8, true}, {"TMFEnderecoDanfe", Forma::Inteiro, 0, true},
    {"TMFInfComplementaresDanfe", Forma::Inteiro, 7, true}, {"TMFRazaoSocialDanfe", Forma::Inteiro, 8, true},
    {"IntervaloTentativas", Forma::Inteiro, 1000, true}, {"Tentativas", Forma::Inteiro, 5, true},
    {"TimeOut", Forma::Inteiro, 5000, true}, {"TribPISCOFINSsemICMS", Forma::Texto},
    {"AlterarEscalaPadrao", Forma::Texto}, {"AlterarEscalaPadraoCCe", Forma::Texto},
    {"CodigoNBS", Forma::Texto}, {"CodigoNCM", Forma::Texto}, {"CodigoIndOP", Forma::Texto},
    {"CSTIBSCBS", Forma::Texto}, {"cClassTribIBSCBS", Forma::Texto}, {"AliquotaIBSUF", Forma::Arredondada},
    {"AliquotaIBSMun", Forma::Arredondada}, {"AliquotaCBS", Forma::Arredondada},
    {"ObservacaoPadraoPedCompra", Forma::Texto},
    {"BloquearCopiaItens", Forma::Texto}, {"UsuariosReutilizarItens", Forma::Texto},
    {"FontePadraoDFe", Forma::Texto}, {"GerarPDFPor", Forma::Texto}, {"ModeloReport", Forma::Texto},
    {"NovaEscalaImpNFe", Forma::Texto}, {"NovaEscalaImpCCe", Forma::Texto}, {"EmitirNFReformaTrib", Forma::Texto},
    {"UsarIntegracaoB2B", Forma::Texto}, {"AvisoIBPTSemBloqueio", Forma::Texto},
    {"CotacaoFreteJadLog", Forma::Texto},
};

// Reads one box text by its column's form. Only the number forms use the trimmed copy; plain texts
// and passwords keep their leading and trailing blanks.
db::Value Le(const ColunaEmpresa& c, const std::string& texto) {
  std::string t = text::Trim(texto);
  switch (c.forma) {
    case Forma::Texto: return texto;
    case Forma::Senha: return SelaSenhaEmpresa(texto);
    case Forma::Aliquota:
      // An empty rate must leave before the parser, which would take it for a broken number and
      // stop the store.
      if (t.empty()) return {};
      return convert::ParseFloat(t, c.nome);
    case Forma::Arredondada: {
      auto v = convert::TryParseFloat(t);
      return v ? number::RoundHalfAway(*v, 2) : 0.0;
    }
    case Forma::Inteiro: {
      auto v = convert::TryParseInteger(t);
      // The range is checked before the cast, since narrowing a larger number would store a
      // different one. "3000000000" in the TimeOut box fails the check and becomes the default
      // 5000; in CodMunicipio it becomes an empty value.
      if (v && *v >= INT32_MIN && *v <= INT32_MAX) return static_cast<int>(*v);
      return c.com_padrao ? db::Value(c.padrao) : db::Value();
    }
  }
  return {};
}

// Reads a whole file into memory, or gives nullopt when the path is empty, is not a regular file
// or cannot be opened. The error_code overload keeps a bad path from throwing, so a missing logo
// does not stop the company's store.
std::optional<std::string> Arquivo(const std::string& caminho) {
  std::error_code ec;
  if (caminho.empty() || !std::filesystem::is_regular_file(caminho, ec)) return std::nullopt;
  std::ifstream in(caminho, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The list is built once and handed out by reference. A column left out of it, such as TimeOut or
// VersaoNFe, keeps its box text when the form starts a new company.
const std::vector<std::string>& ColunasLimpasNovaEmpresa() {
  static const std::vector<std::string> c = {
      "RazaoSocial", "NomeFantasia", "CNPJ", "InscEstadual", "InscMunicipal", "CNAE", "UF", "CodUF", "Municipio",
      "CodMunicipio", "Endereco", "Numero", "Complemento", "Bairro", "Cep", "DDD", "Fone", "DDD1", "Fone1",
      "CaminhoLogoDanfe", "CaminhoLogoOrcPed", "AliquotaPIS", "AliquotaCofins", "AliquotaPISEnt",
      "AliquotaCofinsEnt", "AliquotaIRPJ", "AliquotaCSLL", "SerieRPS", "NumeroRPS", "AmbienteNFSe",
      "ISSRetidoTomador", "CodServico", "AliquotaCodServNFSe", "AliquotaPISNFSe", "AliquotaCofinsNFSe",
      "AliquotaIRNFSe", "AliquotaCSLLNFSe", "AliquotaINSSNFSe", "RegimeEspecialTributacao", "CodTributacaoMun",
      "UsuarioWSPref", "SenhaWSPref", "CaminhoLogoPref", "NomePref", "CaminhoSchemasPref", "CodigoNBS",
      "CodigoNCM", "CodigoIndOP", "CSTIBSCBS", "cClassTribIBSCBS", "AliquotaIBSUF", "AliquotaIBSMun",
      "AliquotaCBS", "SerieNFe", "AmbienteNFe", "RegimeTributario", "TipoEmpresa", "ListaServicos",
      "CodTribISSQN", "TributarPISCofinsST", "ExibirCSTIPI", "ExibirCSTPISCOFINS", "TribPISCOFINSsemICMS",
      "TipoCredSN", "EmitirNFReformaTrib", "Padrao", "BloquearCopiaItens", "UsuariosReutilizarItens"};
  return c;
}

// Stores without a loaded stamp, so there is nothing to compare with changes from other stations,
// and drops the new stamp from the result.
int GravaEmpresa(db::Connection& conn, int cod, const CamposEmpresa& campos) {
  return GravaEmpresa(conn, cod, campos, std::nullopt).CodEmpresa;
}

EmpresaGravada GravaEmpresa(db::Connection& conn, int cod, const CamposEmpresa& campos,
                            std::optional<int64_t> carregada) {
  // An absent column reads as an empty text, so the required check below treats a missing entry
  // and a blank box alike.
  auto valor = [&](const std::string& nome) {
    auto it = campos.find(nome);
    return it == campos.end() ? std::string() : it->second;
  };
  if (text::Trim(valor("RazaoSocial")).empty() || text::Trim(valor("CNPJ")).empty())
    throw EmpresaRecusada("É necessário preencher a RAZÃO SOCIAL e CNPJ!");

  sql::Columns c;
  for (const ColunaEmpresa& coluna : kColunas) {
    // Presence is kept apart from the text: a box that is present but empty clears its column,
    // while an absent one normally leaves the stored value as it is.
    bool presente = campos.count(coluna.nome) > 0;
    // Integer boxes always store (their defaults when left empty); the
    // rounded reform rates store 0 for an empty box.
    if (!presente && coluna.forma != Forma::Inteiro && coluna.forma != Forma::Arredondada) continue;
    // CodUF, CodMunicipio and NumeroRPS have no default, so their absence skips the column. An
    // absent Tentativas goes on and is stored as 5.
    if (!presente && coluna.forma == Forma::Inteiro && !coluna.com_padrao) continue;
    c.emplace_back(coluna.nome, Le(coluna, valor(coluna.nome)));
  }
  // This column takes a boolean, not the item text, so it stays out of the table. When present, a
  // text other than exactly "1 - SIM" stores false.
  if (campos.count("TributarDifalSimples")) c.emplace_back("TributarDifalSimples", valor("TributarDifalSimples") == "1 - SIM");
  if (campos.count("CSTPISCOFINS")) {
    // Zero, negative and unreadable codes are stored as an empty text; "49" stays "49".
    auto cst = convert::TryParseInteger(text::Trim(valor("CSTPISCOFINS")));
    c.emplace_back("CSTPISCOFINS", cst && *cst > 0 ? std::to_string(*cst) : std::string());
  }
  // Only the first character of the mode counts. With an empty or other text the three certificate
  // columns are not written, so the stored certificate stays.
  std::string modo = valor("CertificadoDigital");
  if (!modo.empty() && modo[0] == '1') {
    c.emplace_back("CertificadoDigital", 1);
    c.emplace_back("NumSerieCert", valor("NumSerieCert"));
    c.emplace_back("SenhaCert", SelaSenhaEmpresa(valor("SenhaCert")));
  } else if (!modo.empty() && modo[0] == '2') {
    // Leaving automatic selection also wipes the stored serial and password.
    c.emplace_back("CertificadoDigital", 2);
    c.emplace_back("NumSerieCert", "");
    c.emplace_back("SenhaCert", "");
  }

  // The company, its counter and its logos belong to one transaction, and nothing is final before
  // the commit at the end.
  sql::Transaction tr(conn);
  const bool nova = cod < 1;
  if (nova) {
    cod = sql::Insert(conn, "CadEmpresas", c, "CodEmpresa");
    if (cod < 1) throw Exception("A empresa foi gravada sem código.");
    // Updates first and inserts only when no row matched, so a counter row already present for
    // this code is reset instead of duplicated.
    if (sql::UpdateWhere(conn, "NumeroNF", {{"NumeroNF", 0}}, "CodEmpresa", cod) == 0)
      sql::Insert(conn, "NumeroNF", {{"CodEmpresa", cod}, {"NumeroNF", 0}});
  }
  // The stamp before the update: it holds the row and refuses the store
  // when another station changed or deleted it since it was loaded.
  EmpresaGravada r{cod, core::CarimbaRegistro(conn, {"CadEmpresas", "CodEmpresa", cod},
                                               nova ? std::nullopt : carregada, "desta empresa")};
  // A new company was written by the insert above and needs no second write of the same columns.
  if (!nova) sql::UpdateWhere(conn, "CadEmpresas", c, "CodEmpresa", cod);
  // An unreadable or empty path gives no bytes, and the image already stored for that logo stays.
  auto danfe = Arquivo(valor("CaminhoLogoDanfe"));
  auto orcped = Arquivo(valor("CaminhoLogoOrcPed"));
  if (danfe || orcped) {
    sql::Columns logos;
    if (danfe) logos.emplace_back("LogoDanfe", db::Bytes{*danfe});
    if (orcped) logos.emplace_back("LogoOrcPed", db::Bytes{*orcped});
    if (sql::UpdateWhere(conn, "CadEmpresasLogo", logos, "CodEmpresa", cod) == 0) {
      // The key joins the list only for the insert; the update above already uses it as its
      // condition.
      logos.emplace_back("CodEmpresa", cod);
      sql::Insert(conn, "CadEmpresasLogo", logos);
    }
  }
  tr.Commit();
  return r;
}

}  // namespace quinvo::registries
