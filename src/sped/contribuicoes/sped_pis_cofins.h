#pragma once
// The PIS/COFINS bookkeeping file: owns one writer per block, keeps them in
// step, writes the blocks in layout order and fills block 9's counts. Lines go
// to a temporary file beside the target, which replaces it after block 9.
#include <filesystem>
#include <string>
#include <vector>

#include "sped/contribuicoes/block_0.h"
#include "sped/contribuicoes/block_1.h"
#include "sped/contribuicoes/block_9.h"
#include "sped/contribuicoes/block_a.h"
#include "sped/contribuicoes/block_c.h"
#include "sped/contribuicoes/block_d.h"
#include "sped/contribuicoes/block_f.h"
#include "sped/contribuicoes/block_i.h"
#include "sped/contribuicoes/block_m.h"
#include "sped/contribuicoes/block_p.h"

namespace quinvo::sped::contribuicoes {

class TFiscSPEDPisCofins;

// The before-write handlers of block C as events of the file component: it
// keeps nothing itself, each property reads and sets the handler of the
// owner's Bloco_C.
class TEventsBloco_C {
 public:
  explicit TEventsBloco_C(TFiscSPEDPisCofins* AOwner) : FOwner(AOwner) {}
  ~TEventsBloco_C() { FOwner = nullptr; }
  TEventsBloco_C(const TEventsBloco_C&) = delete;
  TEventsBloco_C& operator=(const TEventsBloco_C&) = delete;

  const TWriteRegistroC481Event& OnBeforeWriteRegistroC481() const;
  const TWriteRegistroC485Event& OnBeforeWriteRegistroC485() const;
  const TWriteRegistroC491Event& OnBeforeWriteRegistroC491() const;
  const TWriteRegistroC495Event& OnBeforeWriteRegistroC495() const;
  void SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event e);
  void SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event e);
  void SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event e);
  void SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event e);

 private:
  TBloco_C& Bloco() const;
  TFiscSPEDPisCofins* FOwner;
};

class TFiscSPEDPisCofins {
 public:
  TFiscSPEDPisCofins();
  ~TFiscSPEDPisCofins();
  TFiscSPEDPisCofins(const TFiscSPEDPisCofins&) = delete;
  TFiscSPEDPisCofins& operator=(const TFiscSPEDPisCofins&) = delete;

  const std::string& Path() const { return path_; }
  void SetPath(const std::string& v);
  const std::string& Arquivo() const { return arquivo_; }
  void SetArquivo(const std::string& v);
  // Kept in the component's own writer, which holds the file's full name.
  int LinhasBuffer() const { return txt_.LinhasBuffer(); }
  void SetLinhasBuffer(int v) { txt_.SetLinhasBuffer(v); }
  // The own writer's line buffer (the blocks buffer their lines themselves).
  const std::vector<std::string>& Conteudo() const { return txt_.Conteudo; }
  std::string Delimitador = "|";
  bool ReplaceDelimitador = false;
  bool TrimString = true;
  std::string CurMascara = "#0.00";
  TErrorEvent OnError;

  const Date& DT_INI() const { return dt_ini_; }
  const Date& DT_FIN() const { return dt_fin_; }
  void SetDT_INI(const Date& v);
  void SetDT_FIN(const Date& v);

  TBloco_0 Bloco_0;
  TBloco_A Bloco_A;
  TBloco_C Bloco_C;
  TBloco_D Bloco_D;
  TBloco_F Bloco_F;
  TBloco_I Bloco_I;
  TBloco_M Bloco_M;
  TBloco_P Bloco_P;
  TBloco_1 Bloco_1;
  TBloco_9 Bloco_9;
  TEventsBloco_C EventsBloco_C{this};

  void IniciaGeracao();
  void SaveFileTXT();
  void WriteBloco_0();
  void WriteBloco_A(bool FechaBloco = true);
  void WriteBloco_C(bool FechaBloco = true);
  void WriteBloco_D();
  void WriteBloco_F();
  void WriteBloco_I();
  void WriteBloco_M();
  void WriteBloco_P();
  void WriteBloco_1();
  void WriteBloco_9();
  void LimpaRegistros();
  // Clears the registers, closes the run and removes the partly written file.
  void CancelaGeracao();

 private:
  std::vector<TBlocoSped*> Blocks();
  void Flush(TBlocoSped& b);
  template <class B>
  void WriteBlock(B& b, const char* letra, bool com_dados, void (B::*open)(), void (B::*close)(), bool fecha = true);
  void Entry(const std::string& codigo, int n);
  void Entries(const std::vector<Entry9900>& list);
  void DiscardTemporary();

  std::string path_, arquivo_;
  TFiscTXTClass txt_;
  Date dt_ini_, dt_fin_;
  bool inicializado_ = false;
  std::filesystem::path temporary_;
};

}  // namespace quinvo::sped::contribuicoes
