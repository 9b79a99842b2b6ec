#pragma once
// The client record: storing a client with its companion rows, deleting it,
// and its extra contacts. The routines take what the client registry form
// holds as plain values, work on one connection, and store each action in one
// transaction: an error leaves the database as it was.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/exception.h"
#include "platform/db/connection.h"

namespace quinvo::registries {

// A check of the form failed; nothing was stored. The message is the one the
// form shows.
class ClienteRecusado : public Exception {
 public:
  using Exception::Exception;
};

// Writes one audit row with the operation text (module, user and computer are
// the caller's).
using Auditoria = std::function<void(const std::string& operacao)>;

// The nine phone columns of an address, in column order: DDD1, Fone1,
// Ramal1, DDD2, Fone2, Ramal2, DDDFax, Fax, RamalFax.
struct Fones {
  std::string DDD1, Fone1, Ramal1, DDD2, Fone2, Ramal2, DDDFax, Fax, RamalFax;
};

// A billing or delivery address page.
struct EnderecoCliente {
  std::string UF, Cep, Endereco, Numero, Complemento, Bairro, Cidade;
  std::string CodMunicipio;  // delivery only
  Fones fones;
  // Delivery only: the document boxes, the name and the state registration.
  std::string CPF, CNPJ, Nome, InscEstadual;
};

// The public-body withholding page ("Retenção Orgão Público"). Rates are
// regional number texts (0 when not a number); the bases are the choices'
// texts, their first character the code.
struct RetencaoCliente {
  bool RetOrgaoPublico = false;
  bool RetIRRF = false, RetCSRF = false;
  std::string AliqIRRF, AliqPISRET, AliqCOFINSRET, AliqCSLLRET;
  std::string BaseIRRF, BaseCSRF;
  std::string ObsIRRF, ObsCSRF;
  bool ToggleFRETE = false, ToggleSEGURO = false, ToggleII = false, ToggleIPI = false, ToggleOUTROS = false,
       ToggleDESC = false;
};

struct DadosCliente {
  std::string Nome, Fantasia, InscSuframa, InscMunicipal, InscEstadual, IndInscEstadual;
  std::string CPF, CNPJ;  // as typed, with their punctuation
  std::string UF_NF, Cep_NF, Endereco_NF, Numero_NF, Complemento_NF, Bairro_NF, Cidade_NF, CodMunicipio_NF;
  Fones fones_nf;
  std::string AliquotaICMS;    // regional number text, empty for none
  std::string Transportadora;  // the carrier's trade name, empty for none
  bool ObrigatorioCalcularST = false, CadastroDDA = false, DesonerarICMS = false, RefereFornec = false;
  std::string DiaFaturamento;

  std::string NumVale, ValorFatura, FaturarVale;  // voucher boxes
  std::string Historico, NovoHistorico;           // the history memo and the new line
  std::string DataPrimCompra;                     // "dd/mm/yyyy", empty or the blank mask
  std::string Lembrete;
  std::string Status;      // "ATIVO" / "INATIVO"
  std::string DtCadastro;  // "dd/mm/yyyy"; empty gives today
  std::string CodPlanoContas;
  // The "Separar M.O. de Insumos" box; set only in the JX edition, whose
  // table CadClientesSepMOIns keeps it.
  std::optional<bool> SepararMOInsumos;

  // Set only when the page is shown (the pages of a client not yet stored are
  // hidden, so a first store writes neither).
  std::optional<EnderecoCliente> Cobranca, Entrega;
  // Set only while the withholding page is shown; the withholding row is
  // written only when RetOrgaoPublico is ticked.
  std::optional<RetencaoCliente> Retencao;

  // The change stamp the form loaded with the client shown (its
  // VersaoRegistro); unset when the form stores no loaded row.
  std::optional<int64_t> VersaoCarregada;
};

struct ClienteGravado {
  int CodCliente = 0;
  bool Novo = false;  // a row was inserted
  std::string Historico;   // the history stored with the new line, empty when no line was added
  std::string DtCadastro;  // the registration date the client keeps, "dd/mm/yyyy"
  int64_t Versao = 0;      // the client's change stamp after this store
};

// Stores the client. `novo_registro` is the form's new-client mode;
// `cod_atual` the client shown otherwise. In new-client mode a client whose
// CPF_CNPJ is the typed CPF (or CNPJ) is updated instead of inserted again;
// a foreign client (UF "EX") is always inserted; stations registering the
// same new document at once store one client: each holds the document's
// row of ClientDocumentLocks from before its look-up to its commit, and the
// one that waited for another runs again and updates the client stored
// (ClienteRecusado "Outra estação está gravando um cliente com este
// CPF/CNPJ..." when it cannot). The key of a new row comes from its insert. Throws ClienteRecusado with "É necessário preencher os
// dados do cliente!" or "É necessário preencher o CPF ou CNPJ!", and
// core::RegistroAlterado, with nothing stored, when the client shown was
// changed or deleted by another station since the form loaded it
// (`dados.VersaoCarregada`).
ClienteGravado GravaCliente(db::Connection& conn, const DadosCliente& dados, bool novo_registro, int cod_atual,
                            const Auditoria& auditoria);

// Deletes an inactive client with its companion rows (its salesperson links
// and withholding row stay). Throws ClienteRecusado "Não será possível
// excluir este cliente, pois, é um cliente ATIVO" when its status is not
// "INATIVO" or it has none; nothing is deleted then. In the JX edition
// (`edicao_jx`) its CadClientesSepMOIns row goes too.
void ExcluiCliente(db::Connection& conn, int cod_cliente, const Auditoria& auditoria, bool edicao_jx = false);

struct ContatoExtra {
  std::string Contato, Setor, DDD, Fone, Ramal, Email;
  bool EnviarBL = false;
};

// Adds an extra contact. Throws ClienteRecusado "É necessário preencher o
// contato e o e-mail!" or "É necessário cadastrar 1 cliente!".
void GravaContatoExtCliente(db::Connection& conn, int cod_cliente, const ContatoExtra& contato,
                            const Auditoria& auditoria);

struct ContaBancaria {
  std::string Banco, NumBanco, Agencia, ContaCorrente;
};
// Adds a bank account. Throws ClienteRecusado "É necessário preencher todos
// os campos!" or, for the same four values already listed for the client,
// "Já existe um banco lançado com este esses dados!".
void GravaContaBancariaCliente(db::Connection& conn, int cod_cliente, const ContaBancaria& conta,
                               const Auditoria& auditoria);

// Links a salesperson (by its name in CadVendedores) with a commission
// (regional number). Nothing happens for an empty or unknown name; a
// salesperson linked already: ClienteRecusado "Vendedor já cadastrado para
// este cliente!". True when the link was stored.
bool GravaVendedorCliente(db::Connection& conn, int cod_cliente, const std::string& vendedor,
                          const std::string& comissao, const Auditoria& auditoria);

// The deletions of the companion lists, each one row by its key, with its
// audit row, in one transaction: "EXCLUSÃO - CLIENTE CONTATO EXTRA " +
// contact, "EXCLUIU - DADOS BANCÁRIOS " + bank, "EXCLUIU - VENDEDOR " +
// salesperson. A key no row has deletes nothing and writes no audit row.
void ExcluiContatoExtCliente(db::Connection& conn, int idpk, const Auditoria& auditoria);
void ExcluiContaBancariaCliente(db::Connection& conn, int idpk, const Auditoria& auditoria);
void ExcluiVendedorCliente(db::Connection& conn, int idpk, const Auditoria& auditoria);

// Clear the client's billing or delivery address, with the audit row
// "EXCLUSÃO - ENDEREÇO COBRANÇA " / "EXCLUSÃO - ENDEREÇO ENTREGA " + the
// first word of the client's name.
void ExcluiEnderecoCobranca(db::Connection& conn, int cod_cliente, const Auditoria& auditoria);
void ExcluiEnderecoEntrega(db::Connection& conn, int cod_cliente, const Auditoria& auditoria);

// Today's date; tests set it.
using Hoje = std::function<std::string()>;
void DefineHoje(Hoje hoje);

}  // namespace quinvo::registries
