#include "system_tools/sheet_test_print.h"

#include <QString>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/connection.h"
#include "system_tools/label_test_print.h"

namespace quinvo::system_tools {

namespace {

using report::TFonte;
namespace fonte = report::fonte;

struct NomeFonte {
  const char* nome;
  TFonte fonte;
};
const NomeFonte kFontes[] = {{"EXPANDIDO", fonte::Expandido}, {"NORMAL", fonte::Normal},
                             {"COMP12", fonte::Comp12},       {"COMP17", fonte::Comp17},
                             {"COMP20", fonte::Comp20}};

// The print order of each sheet; an entry names the field and, for the
// beneficiary, the field looked up when the first is missing.
struct Entrada {
  const char* campo;
  const char* alternativa = nullptr;
  const char* prefixo = "";
  const char* requer = nullptr;  // printed only when this field exists
};
const std::vector<Entrada> kDuplicata = {
    {"EMISSÃO"}, {"VALOR"}, {"NÚMERO DUPLICATA"}, {"NÚMERO DE ORDEM"}, {"VENCIMENTO"}, {"DESCONTOS"}, {"R$"},
    {"ATÉ"}, {"NOME DO SACADO"}, {"ENDEREÇO"}, {"CIDADE"}, {"PRAÇA"}, {"ESTADO"}, {"CEP"}, {"CPF/CNPJ"},
    {"INSCRIÇÃO ESTADUAL", nullptr, "", "CPF/CNPJ"}, {"TELEFONE", nullptr, "(DDD) "}, {"VALOR POR EXTENSO"}};
const std::vector<Entrada> kBoleto = {
    {"LOCAL DE PAGAMENTO"}, {"VENCIMENTO"}, {"CEDENTE", "BENEFICIÁRIO"}, {"AGÊNCIA/CÓD. CEDENTE"},
    {"DATA DOCUMENTO"}, {"NÚMERO DOCUMENTO"}, {"ESPÉCIE DOC."}, {"ACEITE"}, {"DATA PROCESSAMENTO"}, {"CIP"},
    {"CENSE"}, {"CARTEIRA"}, {"ESP. MOEDA"}, {"VALOR DOCUMENTO"}, {"COM PERMANÊNCIA POR DIA"}, {"INSTRUÇÕES"},
    {"SACADO"}};

struct Tabelas {
  const char* pagina;
  const char* corpo;
};
Tabelas TabelasDe(FolhaPreImpressa f) {
  return f == FolhaPreImpressa::Duplicata ? Tabelas{"ConfigPaginaDP", "ConfigCorpoDP"}
                                          : Tabelas{"ConfigPaginaBLPI", "ConfigCorpoBLPI"};
}

const CampoFolha* Busca(const std::vector<CampoFolha>& campos, const char* nome) {
  for (const CampoFolha& c : campos)
    if (c.campo == nome) return &c;
  return nullptr;
}

std::string Primeiros(const std::string& s, int n) {
  if (n <= 0) return {};
  return QString::fromStdString(s).left(n).toStdString();
}

// The stored count, as the sheet printers of billing use it: an empty one is
// refused with the conversion error, before the report opens.
int Contagem(const std::string& contagem, const char* nome) {
  return static_cast<int>(convert::ParseInteger(text::Trim(contagem), nome));
}

std::string Text(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

}  // namespace

bool FonteDetalhe(const std::string& detalhe, TFonte& f) {
  const std::string d = text::Trim(detalhe);
  for (const NomeFonte& n : kFontes) {
    if (d == n.nome) {
      f = n.fonte;
      return true;
    }
    if (d == std::string(n.nome) + " + NEGRITO") {
      f = n.fonte | fonte::Negrito;
      return true;
    }
  }
  return false;
}

void ImprimeCampoFolha(report::TRDprint& r, const CampoFolha& campo, const std::string& texto) {
  TFonte f;
  if (FonteDetalhe(campo.detalhe, f)) r.ImpF(campo.linha, campo.coluna, texto, f);
}

void TestaFolha(FolhaPreImpressa folha, const std::optional<PaginaFolha>& pagina,
                const std::vector<CampoFolha>& campos, report::TRDprint& r, const PassoImpressaoFolha& passo) {
  if (!pagina) return;
  const int linhas = Contagem(pagina->linhas, "Linhas");
  const int colunas = Contagem(pagina->colunas, "Colunas");
  r.TamanhoQteLinhas = linhas;
  r.TamanhoQteColunas = colunas;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.Acentuacao = text::Trim(pagina->acentuacao) == "Transliterate" ? report::TAcentuacao::Transliterate
                                                                    : report::TAcentuacao::SemAcento;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview.PaginaZebrada = true;
  r.OpcoesPreview.Remalina = false;
  r.OpcoesPreview.Preview = true;
  r.Abrir();
  for (const Entrada& e : folha == FolhaPreImpressa::Duplicata ? kDuplicata : kBoleto) {
    if (e.requer && !Busca(campos, e.requer)) continue;
    const CampoFolha* c = Busca(campos, e.campo);
    if (!c && e.alternativa) c = Busca(campos, e.alternativa);
    if (!c) continue;
    const std::string texto = Primeiros(std::string(e.prefixo) + c->campo, c->tamanho);
    if (passo)
      passo(*c, texto);
    else
      ImprimeCampoFolha(r, *c, texto);
  }
  r.Fechar();
}

std::optional<PaginaFolha> LePaginaFolha(db::Connection& conn, FolhaPreImpressa folha, int empresa) {
  auto st = conn.Prepare(std::string("select Linhas, Colunas, Acentuacao from ") + TabelasDe(folha).pagina +
                         " where CodEmpresa = ?");
  st->Bind(0, empresa);
  st->Execute();
  std::vector<db::Value> r;
  if (!st->Fetch(r)) return std::nullopt;
  return PaginaFolha{Text(r[0]), Text(r[1]), Text(r[2])};
}

std::vector<CampoFolha> LeCamposFolha(db::Connection& conn, FolhaPreImpressa folha, int empresa) {
  auto st = conn.Prepare(std::string("select Campo, Linha, Coluna, Tamanho, Detalhe from ") +
                         TabelasDe(folha).corpo + " where CodEmpresa = ?");
  st->Bind(0, empresa);
  st->Execute();
  std::vector<CampoFolha> out;
  std::vector<db::Value> r;
  auto num = [](const db::Value& v, int vazio) { return v.IsNull() ? vazio : static_cast<int>(v.ToInt64()); };
  while (st->Fetch(r)) out.push_back({Text(r[0]), num(r[1], 1), num(r[2], 1), num(r[3], 0), Text(r[4])});
  return out;
}

}  // namespace quinvo::system_tools
