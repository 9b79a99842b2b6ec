#pragma once
// The full upgrade procedure: company XML folders tidied, the exclusive-access
// check, then an ordered sequence of steps (obsolete tables and columns
// removed, the creation step, the column upgrades) with a progress bar.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/schema/create_tables.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::schema {

// The upgrade progress form as the procedure drives it.
class ProgressoAtualizacao {
 public:
  virtual ~ProgressoAtualizacao() = default;
  virtual void Mostra() = 0;                                   // shown
  virtual void DefinePrincipal(int posicao, int maximo) = 0;   // ProgressBar2
  virtual void TrazFrente() {}                                 // to the front, repainted
  virtual void AvancaPrincipal() = 0;                          // +1 and repaint
  // The hidden bar of the row loops (ProgressBar1) and its label.
  virtual void DefineSecundaria(bool visivel, int posicao, int maximo) {}
  virtual void DefineTexto(std::string_view texto) {}
  virtual void Fecha() = 0;
};

struct ContextoAtualizacao {
  db::Connection* conexao = nullptr;
  db::Query* query1 = nullptr;  // the scratch queries of the main data module
  db::Query* query2 = nullptr;
  ProgressoAtualizacao* progresso = nullptr;
  std::function<void()> processa_mensagens;
  OpcoesCriacao criacao;
};

struct EtapaAtualizacao {
  std::string nome;
  std::function<void(ContextoAtualizacao&)> executa;
  // The main bar advances after the step; a step that finishes the work of
  // the one before it leaves the bar as it is.
  bool avanca = true;
};

// Names of the fixed places in the sequence.
inline constexpr const char* kEtapaTabelasObsoletas = "RemoveTabelasObsoletas";
inline constexpr const char* kEtapaColunasObsoletas = "RemoveColunasObsoletas";
inline constexpr const char* kEtapaCriaTabelas = "CriaTabelas";

// The sequence in order: the two removals (empty until their code is
// registered), the creation step, then the column-upgrade steps appended.
const std::vector<EtapaAtualizacao>& EtapasAtualizacao();
// Replaces the work of a named step (the removals).
void DefineEtapaAtualizacao(std::string_view nome, std::function<void(ContextoAtualizacao&)> executa);
// Appends a column-upgrade step; a name already present is replaced in place.
// `avanca` false: the bar does not advance after it.
void AcrescentaEtapaAtualizacao(std::string nome, std::function<void(ContextoAtualizacao&)> executa,
                                bool avanca = true);

struct OpcoesAtualizacao {
  ContextoAtualizacao contexto;
  // "C:\Quinvo\XMLNFe\" (Windows spelling or native).
  std::string pasta_xml;
  // Refuses (throws, usually the silent abort) while another computer is
  // attached.
  std::function<void()> verifica_acesso_exclusivo;
};

inline constexpr int kMaximoProgresso = 72;

// Throws what a step throws; the progress form is closed on every path.
void AtualizaBancoDados(OpcoesAtualizacao& opcoes);

}  // namespace quinvo::schema
