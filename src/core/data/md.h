#pragma once
// The main data module: the one Firebird connection of the program and the
// general-purpose queries that many forms borrow.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/schema/create_tables.h"
#include "platform/base/exception.h"
#include "platform/db/datamodule.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"

namespace quinvo {

// The connection could not be made: the message the program shows before it
// ends ("Conexão ZEOS ..." with the underlying error).
class EConexaoPrincipal : public Exception {
 public:
  using Exception::Exception;
};

// The marker beside an embedded database that a first start is making;
// it goes once the schema is complete and forced writes are on.
std::filesystem::path MarcaCriacao(const std::filesystem::path& banco);

inline constexpr const char* kEtapaCriandoBanco = "Criando banco de dados…";

// "Conexão ZEOS\r\r... pelo telefone <tel>.\r\r<erro>".
std::string MensagemConexaoZeos(const std::string& erro);

class TMD : public db::TDataModule {
 public:
  // Runs the creation handler unless told not to (the program start runs it
  // itself so that the module survives a failed schema step); throws
  // EConexaoPrincipal when it cannot connect, and lets later errors
  // (managers, schema) pass.
  explicit TMD(TComponent* owner = nullptr, bool executa_criacao = true);
  ~TMD() override;

  db::FbConnection* ZConnection1;
  db::Query *ZQuery1, *ZQuery2, *ZQuery3, *ZQuery4, *ZQuery5, *ZQuery6, *ZQuery7, *ZQuery8, *ZQuery9;
  db::Query* ZQyGen;
  db::Query* ZQyGeral;
  db::ScriptRunner* ZSQLProcessor1;
  db::Query* ZQyCadAtalhos;
  db::Query* ZQyCadClientes;
  db::Query *ZQyCadClientesCB, *ZQyCadClientesCob, *ZQyCadClientesEnt, *ZQyCadClientesExt, *ZQyCadClientesPC,
      *ZQyCadClientesVendedores, *ZQyCadClientesRetPubl;
  db::Query* ZQyCadEmpresasCNAESecundario;
  db::Query *ZQyCadDespesas, *ZQyCadReceitas;
  db::Query *ZQyCadFornecedoresCB, *ZQyCadFornecedoresExt, *ZQyCadFornecedoresPC;
  db::Query* ZQyCadFuncionarios;
  db::Query* ZQyCadFuncionariosLancHoras;
  db::Query* ZQyCadGrupos;
  db::Query *ZQyCadProdutos, *ZQyCadProdutosBaixaExtra, *ZQyCadProdutosItens;
  db::Query* ZQyContaCorrenteLucroPrej_1;
  db::Query *ZQyPedCompras, *ZQyPedComprasProd, *ZQyPedComprasProdLote;
  db::Query* ZQyNatOperacao;

  void DataModuleCreate();
  void ZQyCadClientesAfterInsert(db::Dataset* ds);
  void ZQyCadFuncionariosAfterInsert(db::Dataset* ds);

  // The key a new row of a table will probably get: the generator's current
  // value plus one, read through ZQyGen (the generator does not move).
  int PreviaChave(std::string_view generator);

  // Closes and opens the connection again (new metadata becomes visible).
  void Reconecta();

  // Started once the connection is up: the reconnection manager and the
  // session tracker plug in here.
  static inline std::function<void(TMD&)> IniciaGerenciadores;

  // Told the step in progress of a first start ("Criando banco de dados…");
  // the splash shows it.
  static inline std::function<void(const std::string& etapa)> AvisaEtapa;

  // The embedded database is being made: created (or found unfinished by an
  // earlier start) with forced writes off; they are switched on once the
  // schema is complete.
  bool CriandoBanco() const { return criando_; }

 private:
  void Conecta();
  void ConcluiCriacao();
  bool criando_ = false;
  // The new database is a copy of the template (its schema is complete).
  bool copiado_ = false;
  // This start made the database from nothing: it becomes the template.
  bool guarda_modelo_ = false;
};

inline TMD* MD = nullptr;

// Key previews of the insert handlers.
inline int CodClienteAtual = 0;
inline int CodFuncionarioAtual = 0;

// The creation step on the main connection, with the current company's
// web-order setting.
schema::ResultadoCriacao CriaTabelas();

// Whether the web-order edition tables are in use: the CNPJ of the current
// company (field 4 of TextoEmpresa) is listed in CNPJsTabelasPedidoWeb.
bool UsaTabelasPedidoWeb();

}  // namespace quinvo
