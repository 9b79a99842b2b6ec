#include "core/data/md.h"

#include <filesystem>

#include "core/data/database_template.h"
#include "core/schema/create_tables.h"
#include "core/schema/reference_lists.h"
#include "core/settings/connection_settings.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/component.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"

namespace quinvo {

namespace fs = std::filesystem;

std::string MensagemConexaoZeos(const std::string& erro) {
  return "Conexão ZEOS\r\rNo local indicado não encontra-se o banco de dados do Sistema QUINV.\r\r"
         "Este aplicativo será fechado.\r\rTente conectar novamente com o banco de dados.\r\r"
         "Caso o problema persista, entre em contato com o suporte técnico\r\rpelo telefone " +
         core::TelefoneSuporte() + ".\r\r" + erro;
}

fs::path MarcaCriacao(const fs::path& banco) {
  fs::path m = banco;
  m += ".criando";
  return m;
}

namespace {

constexpr const char* kForcedWrites = "isc_dpb_force_write";

void TiraPropriedade(TStrings& props, std::string_view nome) {
  for (int i = props.Count() - 1; i >= 0; --i) {
    const std::string& l = props[i];
    size_t eq = l.find('=');
    if (SameText(std::string_view(l).substr(0, eq), nome)) props.Delete(i);
  }
}

void Avisa(const std::string& etapa) {
  if (TMD::AvisaEtapa) TMD::AvisaEtapa(etapa);
}

db::Query* NewQuery(TComponent* owner, db::Connection* conn, const char* name, const std::string& sql = {}) {
  auto* q = new db::Query(owner, name);
  q->SetConnection(conn);
  if (!sql.empty()) q->SQL.Add(sql);
  return q;
}

}  // namespace

TMD::TMD(TComponent* owner, bool executa_criacao) : db::TDataModule(owner, "MD") {
  ZConnection1 = new db::FbConnection(this, "ZConnection1");
  ZConnection1->Port = 3050;
  ZConnection1->ClientCodepage = "WIN1254";
  ZConnection1->Properties.SetValue("RawStringEncoding", "DB_CP");
  ZConnection1->Properties.SetValue("codepage", "WIN1254");
  ZConnection1->ReadCommitted = true;

  db::Connection* c = ZConnection1;
  ZQuery1 = NewQuery(this, c, "ZQuery1");
  ZQuery2 = NewQuery(this, c, "ZQuery2");
  ZQuery3 = NewQuery(this, c, "ZQuery3");
  ZQuery4 = NewQuery(this, c, "ZQuery4");
  ZQuery5 = NewQuery(this, c, "ZQuery5");
  ZQuery6 = NewQuery(this, c, "ZQuery6");
  ZQuery7 = NewQuery(this, c, "ZQuery7");
  ZQuery8 = NewQuery(this, c, "ZQuery8");
  ZQuery9 = NewQuery(this, c, "ZQuery9");
  ZQyGen = NewQuery(this, c, "ZQyGen");
  ZQyGeral = NewQuery(this, c, "ZQyGeral");
  ZSQLProcessor1 = new db::ScriptRunner(this, "ZSQLProcessor1");
  ZSQLProcessor1->SetConnection(c);
  ZSQLProcessor1->Delimiter = ";";
  ZQyCadAtalhos = NewQuery(this, c, "ZQyCadAtalhos", "select * from cadatalhos");
  ZQyCadClientes = NewQuery(this, c, "ZQyCadClientes", "select * from CadClientes");
  ZQyCadClientesCB = NewQuery(this, c, "ZQyCadClientesCB", "select * from CadClientesCB");
  ZQyCadClientesCob = NewQuery(this, c, "ZQyCadClientesCob", "select * from CadClientesCob");
  ZQyCadClientesEnt = NewQuery(this, c, "ZQyCadClientesEnt", "select * from CadClientesEnt");
  ZQyCadClientesExt = NewQuery(this, c, "ZQyCadClientesExt", "select * from CadClientesContatosExt");
  ZQyCadClientesPC = NewQuery(this, c, "ZQyCadClientesPC", "select * from CadClientesPC");
  ZQyCadClientesVendedores = NewQuery(this, c, "ZQyCadClientesVendedores", "select * from CadClientesVendedores");
  ZQyCadClientesRetPubl = NewQuery(this, c, "ZQyCadClientesRetPubl", "select * from CadClientesRetPubl");
  ZQyCadEmpresasCNAESecundario =
      NewQuery(this, c, "ZQyCadEmpresasCNAESecundario", "select * from CadEmpresasCNAESecundario");
  ZQyCadDespesas = NewQuery(this, c, "ZQyCadDespesas", "select * from CadDespesas");
  ZQyCadReceitas = NewQuery(this, c, "ZQyCadReceitas", "select * from CadReceitas");
  ZQyCadFornecedoresCB = NewQuery(this, c, "ZQyCadFornecedoresCB", "select * from CadFornecedoresCB");
  ZQyCadFornecedoresExt = NewQuery(this, c, "ZQyCadFornecedoresExt", "select * from CadFornecedoresContatosExt");
  ZQyCadFornecedoresPC = NewQuery(this, c, "ZQyCadFornecedoresPC", "select * from CadFornecedoresPC");
  ZQyCadFuncionarios = NewQuery(this, c, "ZQyCadFuncionarios", "select * from cadfuncionarios");
  ZQyCadFuncionariosLancHoras =
      NewQuery(this, c, "ZQyCadFuncionariosLancHoras", "select * from CadFuncionariosLancHoras");
  ZQyCadGrupos = NewQuery(this, c, "ZQyCadGrupos", "select * from CadGrupos");
  ZQyCadProdutos = NewQuery(this, c, "ZQyCadProdutos", "select * from CadProdutos");
  ZQyCadProdutosBaixaExtra = NewQuery(this, c, "ZQyCadProdutosBaixaExtra", "select * from CadProdutosBaixaExtra");
  ZQyCadProdutosItens = NewQuery(this, c, "ZQyCadProdutosItens", "select * from CadProdutosItens");
  ZQyContaCorrenteLucroPrej_1 =
      NewQuery(this, c, "ZQyContaCorrenteLucroPrej_1", "select * from ContaCorrenteLucroPrej");
  ZQyPedCompras = NewQuery(this, c, "ZQyPedCompras", "select * from PedCompra");
  ZQyPedComprasProd = NewQuery(this, c, "ZQyPedComprasProd", "select * from PedCompraProd");
  ZQyPedComprasProdLote = NewQuery(this, c, "ZQyPedComprasProdLote", "select * from PedCompraProdLote");
  ZQyNatOperacao = NewQuery(this, c, "ZQyNatOperacao", "select * from NatOperacao");

  ZQyCadClientes->AfterInsert = [this](db::Dataset* ds) { ZQyCadClientesAfterInsert(ds); };
  ZQyCadFuncionarios->AfterInsert = [this](db::Dataset* ds) { ZQyCadFuncionariosAfterInsert(ds); };

  // The global is set before the creation handler runs, so what it starts
  // (the schema step) finds the module.
  if (!MD) MD = this;
  if (!executa_criacao) return;
  try {
    DataModuleCreate();
  } catch (...) {
    if (MD == this) MD = nullptr;
    throw;
  }
}

TMD::~TMD() {
  if (MD == this) MD = nullptr;
}

void TMD::Conecta() {
  ZConnection1->Properties.SetValue("isc_dpb_dummy_packet_interval", "60");
  ZConnection1->Properties.SetValue("isc_dpb_connect_timeout", "10");
  core::GaranteArquivoConexao();
  try {
    if (ZConnection1->Connected()) ZConnection1->Disconnect();
    core::ConfigConexao cfg = core::LeConfigConexao();
    ZConnection1->LibraryLocation = cfg.library_location;
    // As written: the client library itself reads a "host/port" there.
    ZConnection1->HostName = cfg.host_name;
    ZConnection1->Port = 3050;
    ZConnection1->User = cfg.user;
    ZConnection1->Password = cfg.password;
    ZConnection1->LockTimeout = cfg.lock_timeout;
    if (cfg.Embedded()) {
      fs::path file = cfg.DatabaseFile();
      ZConnection1->Database = file.string();
      std::error_code ec;
      const fs::path marca = MarcaCriacao(file);
      // Only the first start makes the database, at the installation's
      // default path; a database missing anywhere else (moved, a mistyped
      // path) is a connection failure.
      const bool existe = fs::exists(file, ec);
      const bool novo = !cfg.database.empty() && !existe &&
                        file.lexically_normal() == fs::path(core::CaminhoBancoPadrao()).lexically_normal();
      criando_ = novo || (existe && fs::exists(marca, ec));
      if (criando_) {
        // A first start: an empty database, as the installer would leave it,
        // made and filled with forced writes off (every page write would
        // otherwise wait for the disk). The marker tells a later start that
        // the schema may be unfinished: that start completes it.
        Avisa(kEtapaCriandoBanco);
        ZConnection1->Properties.SetValue(kForcedWrites, "0");
        fs::create_directories(file.parent_path(), ec);
        // On the disk before the database is, so that no crash leaves a
        // half-made database without it.
        os::WriteFileAtomic(marca, "");
        if (!novo) {
          try {
            ZConnection1->Connect();
          } catch (const std::exception&) {
            // Stopped while the file itself was being made: nothing of the
            // user's is in it yet.
            fs::remove(file, ec);
          }
        }
        // The database the last first start made, when it fits this program
        // and its reference tables: only its forced writes are left to set.
        if (novo && data::CopyDatabaseTemplate(file)) {
          try {
            ZConnection1->Connect();
            copiado_ = true;
          } catch (const std::exception&) {
            fs::remove(file, ec);  // a template the engine refuses: made anew
          }
        }
        if (!ZConnection1->Connected()) {
          ZConnection1->CreateDatabase(16384, "WIN1254");
          // Made whole by this start: kept as the template once complete.
          guarda_modelo_ = novo;
        }
        // The database file is the user's alone (the engine makes it 0660).
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
        return;
      }
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    } else {
      ZConnection1->Database = cfg.database;
    }
    ZConnection1->Connect();
  } catch (const std::exception& e) {
    throw EConexaoPrincipal(MensagemConexaoZeos(e.what()));
  }
}

void TMD::DataModuleCreate() {
  Conecta();
  if (IniciaGerenciadores) IniciaGerenciadores(*this);
  bool found = false;
  for (const std::string& t : ZConnection1->GetTableNames())
    if (SameText(t, "Atualizacao")) found = true;
  if (!found || (criando_ && !copiado_)) {
    CriaTabelas();
    Reconecta();
    // A new database: the lists a first sale needs (CFOP, NCM, CEST, tax
    // situations) from the reference tables. A reference file that cannot
    // be read leaves its lists empty, to be kept by hand in their registries.
    try {
      schema::PreencheListasReferencia(*ZConnection1);
    } catch (const std::exception& e) {
      Avisa(std::string("Listas de referência não preenchidas: ") + e.what());
    }
  }
  if (criando_) ConcluiCriacao();
}

void TMD::ConcluiCriacao() {
  // The schema is complete: from here on every commit reaches the disk.
  ZConnection1->Disconnect();
  // Closed and complete: the next first start on another root copies it.
  if (guarda_modelo_) data::KeepDatabaseTemplate(ZConnection1->Database);
  guarda_modelo_ = copiado_ = false;
  ZConnection1->Properties.SetValue(kForcedWrites, "1");
  ZConnection1->Connect();
  TiraPropriedade(ZConnection1->Properties, kForcedWrites);
  std::error_code ec;
  fs::remove(MarcaCriacao(ZConnection1->Database), ec);
  criando_ = false;
}

void TMD::Reconecta() {
  ZConnection1->Disconnect();
  ZConnection1->Connect();
  ZConnection1->ClearMetadataCache();
}

int TMD::PreviaChave(std::string_view generator) {
  db::CheckIdent(std::string(generator));
  ZQyGen->Close();
  ZQyGen->SQL.Clear();
  ZQyGen->SQL.Add("select gen_id(" + std::string(generator) + ", 0) from rdb$database");
  ZQyGen->Open();
  int next = ZQyGen->FieldByName("gen_id")->AsInteger() + 1;
  ZQyGen->Close();
  return next;
}

void TMD::ZQyCadClientesAfterInsert(db::Dataset*) { CodClienteAtual = PreviaChave("gen_cadclientes_id"); }

void TMD::ZQyCadFuncionariosAfterInsert(db::Dataset*) {
  CodFuncionarioAtual = PreviaChave("gen_cadfuncionarios_id");
}

bool UsaTabelasPedidoWeb() {
  // Compared by letters and digits: a CNPJ may carry letters.
  std::string cnpj = text::UpperLettersAndDigits(ExtraiCampo(4, "|", TextoEmpresa));
  if (cnpj.empty()) return false;
  for (const std::string& c : core::LeListaConfiguracao("CNPJsTabelasPedidoWeb"))
    if (text::UpperLettersAndDigits(c) == cnpj) return true;
  return false;
}

schema::ResultadoCriacao CriaTabelas() {
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  schema::OpcoesCriacao op;
  op.query = MD->ZQuery1;
  op.reconecta = [] { MD->Reconecta(); };
  op.tabelas_pedido_web = UsaTabelasPedidoWeb();
  return schema::CriaTabelas(*MD->ZConnection1, op);
}

}  // namespace quinvo
