#include "registries/consultation/data/taxpayer_consultation.h"

#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

// A date of the answer, or nothing for an empty one (never set, or the day
// zero of the old day count).
std::string Data(const nfe::TDateTime& d) {
  if (d == nfe::TDateTime{}) return "";
  std::string t = convert::FormatDate(DatePart(d));
  return t == "30/12/1899" ? std::string() : t;
}

struct Destino {
  const char* tabela;
  const char* chave;
  const char* coluna_cpf;   // where a CPF is looked up and stored
  const char* coluna_cnpj;
  const char* modulo;       // the audit text's registry name
  std::size_t nome, fantasia, endereco, numero, complemento, bairro, cidade;
  const char *uf, *cep, *col_endereco, *col_numero, *col_complemento, *col_bairro, *col_cidade;
  const char* col_municipio;  // none: the code is left as it is
  bool municipio_texto;
  const char* ordem;  // of the registry the document is looked up in: its first row is taken
};

constexpr Destino kCliente{"CadClientes", "CodCliente", "CPF_CNPJ", "CPF_CNPJ", "CLIENTE", 54, 40, 50, 8, 24, 24, 24,
                           "UF_NF", "Cep_NF", "Endereco_NF", "Numero_NF", "Complemento_NF", "Bairro_NF", "Cidade_NF",
                           "CodMunicipio_NF", false, "CodCliente"};
constexpr Destino kTransportadora{"CadTransportadora", "CodTransportadora", "CPF", "CNPJ", "TRANSPORTADORA",
                                  40, 40, 50, 0, 20, 24, 24, "Estado", "Cep", "Endereco", "Numero", "Complemento",
                                  "Bairro", "Cidade", "CodMunicipio", true, "CodTransportadora"};
// A supplier keeps its municipality code: only the name, trade name, IE, UF,
// CEP and address are written, the number whole.
constexpr Destino kFornecedor{"CadFornecedores", "CodFornecedor", "CPF", "CNPJ", "FORNECEDOR", 54, 54, 54, 0, 20, 24,
                              24, "Estado", "Cep", "Endereco", "Numero", "Complemento", "Bairro", "Cidade", nullptr,
                              false, "Nome, CodFornecedor"};

int Atualiza(db::Connection& conn, const Destino& d, const DocumentoConsultado& doc,
             const nfe::TInfCadCollectionItem& r, const AuditoriaConsulta& auditoria) {
  const bool por_cnpj = !doc.CNPJ.empty();
  const std::string& documento = por_cnpj ? doc.CNPJ : doc.CPF;
  if (documento.empty()) return 0;
  const char* coluna = por_cnpj ? d.coluna_cnpj : d.coluna_cpf;
  auto L = [](const std::string& s, std::size_t n) { return utf8::Left(s, n); };
  sql::Columns c = {
      {"Nome", L(r.xNome, d.nome)},
      {"InscEstadual", r.IE},
      {d.uf, r.UF},
      {d.cep, r.CEP},
      {d.col_endereco, L(r.xLgr, d.endereco)},
      // A carrier's or supplier's number goes whole: one longer than its
      // column is refused.
      {d.col_numero, d.numero ? L(text::Trim(r.nro), d.numero) : text::Trim(r.nro)},
      {d.col_complemento, L(text::Trim(r.xCpl), d.complemento)},
      {d.col_bairro, L(r.xBairro, d.bairro)},
      {d.col_cidade, L(r.xMun, d.cidade)},
  };
  if (d.col_municipio)
    c.emplace_back(d.col_municipio, d.municipio_texto ? db::Value(std::to_string(r.cMun)) : db::Value(r.cMun));
  if (!text::Trim(r.xFant).empty()) c.emplace_back("Fantasia", L(r.xFant, d.fantasia));

  sql::Transaction tr(conn);
  auto achado = sql::First(conn, std::string("SELECT ") + d.chave + ", Nome FROM " + d.tabela + " WHERE " + coluna +
                                     " = ? ORDER BY " + d.ordem,
                           {documento});
  int cod = 0;
  // The audit row goes first, in the same transaction as the store: a
  // store the database refuses takes its audit row back with it.
  if (achado) {
    cod = sql::Int((*achado)[0]);
    if (auditoria) auditoria(std::string("ALTEROU CADASTRO - ") + d.modulo + " " + sql::Text((*achado)[1]));
    sql::UpdateWhere(conn, d.tabela, c, d.chave, cod);
  } else {
    if (auditoria) auditoria(std::string("CADASTRO NOVO - ") + d.modulo + " " + r.xNome);
    c.emplace_back(coluna, documento);
    c.emplace_back("Tipo", por_cnpj ? "J" : "F");
    cod = sql::Insert(conn, d.tabela, c, d.chave);
  }
  tr.Commit();
  return cod;
}

}  // namespace

std::vector<std::string> LinhasConsultaCadastro(const nfe::TInfCadCollectionItem& r, const std::string& xMotivo) {
  if (text::Trim(r.xNome).empty()) return {xMotivo};
  std::vector<std::string> l;
  l.push_back("Nome/Razão Social: " + r.xNome);
  if (!text::Trim(r.xFant).empty()) l.push_back("Nome de Fantasia: " + r.xFant);
  l.push_back("Endereço: " + r.xLgr + ", " + text::Trim(r.nro));
  if (!text::Trim(r.xCpl).empty()) l.push_back("Complemento: " + text::Trim(r.xCpl));
  l.push_back("Bairro: " + r.xBairro);
  l.push_back("Município: " + r.xMun);
  l.push_back("Código do Município: " + std::to_string(r.cMun));
  l.push_back("Cep: " + r.CEP);
  l.push_back("Insc. Estadual: " + r.IE);
  l.push_back("Insc. Estadual Atual: " + r.IEAtual);
  l.push_back("Insc. Estadual Única: " + r.IEUnica);
  l.push_back("UF: " + r.UF);
  l.push_back("CNAE: " + std::to_string(r.CNAE));
  l.push_back("Regime Tributário: " + r.xRegApur);
  const std::pair<const char*, const nfe::TDateTime*> datas[] = {
      {"Data da Baixa: ", &r.dBaixa}, {"Data da Última Atualização: ", &r.dUltSit},
      {"Data do Início das Atividades: ", &r.dIniAtiv}};
  for (const auto& [rotulo, data] : datas) {
    std::string t = Data(*data);
    if (!t.empty()) l.push_back(rotulo + t);
  }
  l.push_back("");
  // Any other situation code gets no situation line.
  if (r.cSit == 0) l.push_back("** EMPRESA NÃO HABILITADA **");
  else if (r.cSit > 0) l.push_back("** EMPRESA HABILITADA **");
  return l;
}

int AtualizaClienteConsultado(db::Connection& conn, const DocumentoConsultado& doc,
                              const nfe::TInfCadCollectionItem& registro, const AuditoriaConsulta& auditoria) {
  return Atualiza(conn, kCliente, doc, registro, auditoria);
}

int AtualizaTransportadoraConsultada(db::Connection& conn, const DocumentoConsultado& doc,
                                     const nfe::TInfCadCollectionItem& registro, const AuditoriaConsulta& auditoria) {
  return Atualiza(conn, kTransportadora, doc, registro, auditoria);
}

int AtualizaFornecedorConsultado(db::Connection& conn, const DocumentoConsultado& doc,
                                 const nfe::TInfCadCollectionItem& registro, const AuditoriaConsulta& auditoria) {
  return Atualiza(conn, kFornecedor, doc, registro, auditoria);
}

}  // namespace quinvo::registries
