#pragma once
// Client of the fiscal Integrador: commands are XML files dropped into its
// input folder; the answer is picked up from its output folder by the
// exchange number.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "dfe/xml/fisc_gerador.h"
#include "platform/base/component.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

class EComandoIntegradorException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};
class EIntegradorException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

// Builders of the Integrador's command XML on a legacy writer. Every Nome and
// Valor is a mandatory field of 1 to 99 characters; size alerts are collected
// in the writer and do not stop the message.
class TMetodo {
 public:
  explicit TMetodo(TGerador& AGerador) : FGerador(AGerador) {}
  // Opens the command parameters after the method.
  bool AdicionarParametros = true;
  // Integrador, Identificador/Valor, Componente Nome=, Metodo Nome= (and
  // Parametros when AdicionarParametros).
  void GerarMetodo(int Valor, const std::string& Componente, const std::string& Metodo);
  // Closes what GerarMetodo opened.
  void FinalizarMetodo();

 private:
  TGerador& FGerador;
};

class TConstrutor {
 public:
  explicit TConstrutor(TGerador& AGerador) : FGerador(AGerador) {}
  // Construtor holding Parametros holding one Parametro Nome/Valor.
  void GerarConstructor(const std::string& Nome, const std::string& Valor);

 private:
  TGerador& FGerador;
};

class TParametro {
 public:
  explicit TParametro(TGerador& AGerador) : FGerador(AGerador) {}
  // One Parametro: Nome as text, Valor written in the kind Tipo.
  void GerarParametro(const std::string& Nome, const TFiscVariant& Valor, bool ParseTextoXML = true,
                      TFiscTipoCampo Tipo = tcStr);

 private:
  TGerador& FGerador;
};

class TFiscIntegrador;
struct TEnviarPagamento;
struct TStatusPagamento;
struct TVerificarStatusValidador;
struct TRespostaFiscal;
struct TRespostaPagamento;
struct TRespostaStatusPagamento;
struct TRespostaVerificarStatusValidador;
struct TRetornoRespostaFiscal;

class TIntegradorResposta {
 public:
  int Identificador = 0;
  std::string Codigo;
  std::string Valor;
  void Clear() {
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
  }
  // Reads the Integrador's status part of an answer through its reader.
  void LerResposta(const std::string& xml);
  TLeitor& Leitor() { return FLeitor; }

 private:
  TLeitor FLeitor;
};

// Answer files above this size are left unread.
inline constexpr size_t kMaxRespostaIntegrador = size_t{4} << 20;
// The answer in the text of a file of the Integrador's output folder, trimmed,
// when it is the answer of `numeroSessao` (read through `leitor`); raises
// above kMaxRespostaIntegrador.
std::optional<std::string> LerArquivoRespostaIntegrador(TLeitor& leitor, const std::string& arquivo,
                                                        int numeroSessao);

class TComandoIntegrador {
 public:
  explicit TComandoIntegrador(TFiscIntegrador* AOwner);

  const std::string& PastaInput() const { return FPastaInput; }
  void SetPastaInput(const std::string& v);
  const std::string& PastaOutput() const { return FPastaOutput; }
  void SetPastaOutput(const std::string& v);
  std::string PastaBackup;
  int Timeout = 30;  // seconds
  std::string Erro;
  bool ErroTimeout = false;
  std::string Resposta;
  TIntegradorResposta IntegradorResposta;

  void Clear();
  std::string EnviaComando(int numeroSessao, const std::string& Nome, const std::string& Comando,
                           int TimeOutComando = 0);
  // Seconds EnviaComando waits (never less than 25).
  int TimeoutEfetivo(int TimeOutComando) const;

  // Time source and pause (tests shorten them).
  std::function<void(int ms)> Esperar;

 private:
  std::string CriarArquivoComando(const std::string& nome, const std::string& comando);
  std::string AguardarArquivoResposta(int numeroSessao);
  void GravarBackup(const std::string& nome, const std::string& texto);
  std::string ExtrairResposta(const std::string& resposta);
  [[noreturn]] void Falha(const std::string& msg);

  TFiscIntegrador* FOwner;
  TLeitor FLeitor;
  std::string FPastaInput = "C:\\Integrador\\Input\\";
  std::string FPastaOutput = "C:\\Integrador\\Output\\";
};

class TFiscIntegrador : public TComponent {
 public:
  explicit TFiscIntegrador(TComponent* AOwner = nullptr);

  TComandoIntegrador& ComandoIntegrador() { return FComando; }
  std::string NomeMetodo;
  std::string NomeComponente;
  int NumeroSessao() const { return FNumeroSessao; }
  std::function<void(int& NumeroSessao)> OnGetNumeroSessao;
  TStrings Parametros;  // name=value
  TStrings Respostas;
  std::string ArqLOG;
  std::function<void(const std::string& ALogLine, bool& Tratado)> OnGravarLog;

  // The command object's folders and wait, as the client's own settings.
  const std::string& PastaInput() const { return FComando.PastaInput(); }
  void SetPastaInput(const std::string& v) { FComando.SetPastaInput(v); }
  const std::string& PastaOutput() const { return FComando.PastaOutput(); }
  void SetPastaOutput(const std::string& v) { FComando.SetPastaOutput(v); }
  const std::string& PastaBackup() const { return FComando.PastaBackup; }
  void SetPastaBackup(const std::string& v) { FComando.PastaBackup = v; }
  int Timeout() const { return FComando.Timeout; }
  void SetTimeout(int v) { FComando.Timeout = v; }

  const std::string& ErroResposta() const { return FComando.Erro; }
  bool ErroTimeout() const { return FComando.ErroTimeout; }
  const std::string& UltimaResposta() const { return FComando.Resposta; }

  void Clear();
  void SetNomeMetodo(const std::string& ANomeMetodo, bool Homologacao);
  int GerarNumeroSessao();
  std::string Enviar(bool AdicionarNumeroSessao);
  std::string ConsultarNumeroSessaoIntegrador(int ANumeroSessao);
  // The VFP-e requests (vfpe.h); the caller owns the answer.
  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& Pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
  std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(
      TVerificarStatusValidador& AVerificarStatusValidador);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& ARespostaFiscal);
  void DoLog(const std::string& AString);
  // The generic command, written through the client's own writer.
  std::string GerarXMLComando();
  TGerador& Gerador() { return FGerador; }

 private:
  TGerador FGerador;
  TComandoIntegrador FComando;
  int FNumeroSessao = 0;
  TParametro FParametro{FGerador};
  TMetodo FMetodo{FGerador};
  std::mt19937 FRandom{std::random_device{}()};
};

}  // namespace quinvo::dfe
