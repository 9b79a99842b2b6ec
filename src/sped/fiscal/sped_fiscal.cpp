/*
 * Drives a run from IniciaGeracao to the replaced target file. Each step after block 0 first
 * writes the steps before it if they are not done, then marks its block with Gravado. On the way
 * the codes and counts of each written block go to Bloco_9, so the 9900 list is complete when
 * block 9 is written. SaveFileTXT wraps the sequence and ends in EndRun whether it succeeds or
 * throws; a caller who takes the steps one by one ends with CancelaGeracao.
 */
#include "sped/fiscal/sped_fiscal.h"

#include <cerrno>
#include <cstring>

#include "platform/os/atomic_file.h"

namespace quinvo::sped::fiscal {

// ---- 9 ----

void TBloco_9::LimpaRegistros() {
  Conteudo.clear();
  Registro9001 = TRegistro9001{};
  Registro9900.Clear();
  Registro9990 = TRegistro9990{};
  Registro9999 = TRegistro9999{};
  ResetCounts();
}

// Appends without looking for the code, so the same code added twice gives two 9900 lines. A block
// must therefore be closed once per run.
void TBloco_9::AddEntry(const std::string& codigo, int n) {
  TRegistro9900* r = Registro9900.New();
  r->REG_BLC = codigo;
  r->QTD_REG_BLC = n;
}

void TBloco_9::WriteBloco(int linhas_outros_blocos) {
  AddEntry("9001", 1);
  WriteReg(Registro9001, {});
  // The list must count itself before it is written: with 20 entries from the other blocks, 9001
  // makes 21, and the entries for 9900, 9990 and 9999 bring it to 24.
  AddEntry("9900", static_cast<int>(Registro9900.Count()) + 3);
  AddEntry("9990", 1);
  AddEntry("9999", 1);
  for (const auto& e : Registro9900) WriteReg(*e, {});
  // The lines so far plus the two still to come. In the same example 9001 and 24 entries give 25,
  // so QTD_LIN_9 is 27, and the counter is set to 26 ahead of the closing line.
  Registro9990.QTD_LIN_9 = QtdLin() + 2;
  SetQtdLin(Registro9990.QTD_LIN_9 - 1);
  WriteClose(TRegistro9990::Rows());  // 9990 counts the 9999 line too
  // With 500 lines in the other blocks this gives 527.
  Registro9999.QTD_LIN = linhas_outros_blocos + Registro9990.QTD_LIN_9;
  Add(BuildLine(*this, TRegistro9999::Rows(), Registro9999.Values(), {}), true);
}

// ---- component ----

TFiscSPEDFiscal::TFiscSPEDFiscal() {
  // Block 9 is not a TBlocoFiscal and takes no pointer; Bloco_0 keeps its own pointer null.
  for (TBlocoFiscal* b : std::initializer_list<TBlocoFiscal*>{&Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E, &Bloco_G,
                                                              &Bloco_H, &Bloco_K, &Bloco_1})
    b->Bloco_0 = &Bloco_0;
  Bloco_C.SetOwner(&EventsBloco_C, &ChecksBloco_C);
  std::error_code ec;
  // If the link cannot be read, path_ stays empty and IniciaGeracao raises until a folder is set.
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && program.has_parent_path()) SetPath(program.parent_path().string());  // the program's folder
  SetDelimitador("|");
  SetReplaceDelimitador(false);
  SetCurMascara("#0.00");
  SetTrimString(true);
}

TFiscSPEDFiscal::~TFiscSPEDFiscal() { DropTemporary(); }

std::vector<TFiscSPED*> TFiscSPEDFiscal::AllBlocks() {
  return {&Bloco_0, &Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E, &Bloco_G, &Bloco_H, &Bloco_K, &Bloco_1, &Bloco_9};
}

void TFiscSPEDFiscal::SetDT_INI(const Date& d) {
  dt_ini_ = d;
  for (auto* b : AllBlocks()) b->DT_INI = d;
  // Registro0000New returns the register block 0 already holds, so the 0000 line and the gates in
  // WriteFrame use one date.
  Bloco_0.Registro0000New()->DT_INI = d;
}

void TFiscSPEDFiscal::SetDT_FIN(const Date& d) {
  dt_fin_ = d;
  for (auto* b : AllBlocks()) b->DT_FIN = d;
  Bloco_0.Registro0000New()->DT_FIN = d;
}

void TFiscSPEDFiscal::SetPath(const std::string& v) {
  std::string p = TrimText(v);
  if (p.empty()) throw EFiscSPEDFiscalException("Campo não pode ser vazio!");
  // path_ and arquivo_ are joined by plain concatenation, so the slash has to be there.
  if (p.back() != '/') p += '/';
  path_ = p;
}

void TFiscSPEDFiscal::SetArquivo(const std::string& v) {
  if (v == arquivo_) return;
  std::filesystem::path p(v);
  // /data/jan.txt gives the name jan.txt and the folder /data/, while a bare jan.txt leaves the
  // folder as it was.
  arquivo_ = p.filename().string();
  if (p.has_parent_path()) SetPath(p.parent_path().string());
}

void TFiscSPEDFiscal::SetDelimitador(const std::string& v) {
  if (v.empty()) throw EFiscSPEDFiscalException("Campo não pode ser vazio!");
  for (auto* b : AllBlocks()) b->Delimitador = v;
}

void TFiscSPEDFiscal::SetCurMascara(const std::string& v) {
  if (v.empty()) throw EFiscSPEDFiscalException("Campo não pode ser vazio! Para deixar sem mascara digite #");
  for (auto* b : AllBlocks()) b->CurMascara = v;
}

void TFiscSPEDFiscal::SetTrimString(bool v) {
  for (auto* b : AllBlocks()) b->TrimString = v;
}

void TFiscSPEDFiscal::SetReplaceDelimitador(bool v) {
  for (auto* b : AllBlocks()) b->ReplaceDelimitador = v;
}

void TFiscSPEDFiscal::SetOnError(TErrorEvent e) {
  on_error_ = e;
  for (auto* b : AllBlocks()) b->OnError = e;
}

void TFiscSPEDFiscal::DropTemporary() {
  if (temporary_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
  temporary_.clear();
}

void TFiscSPEDFiscal::IniciaGeracao() {
  if (inicializado_) return;
  if (!dt_ini_.Valid()) throw EFiscSPEDFiscalException("Informe a data inicial das informações contidas no arquivo!");
  if (!dt_fin_.Valid()) throw EFiscSPEDFiscalException("Informe a data final das informações contidas no arquivo!");
  if (TrimText(arquivo_).empty() || TrimText(path_).empty())
    throw EFiscSPEDFiscalException("Caminho ou nome do arquivo não informado!");
  // Lines go to a temporary file beside the target, which is replaced only
  // once block 9 is written.
  Conteudo.clear();
  // A start that failed after creating its file, for instance through a throwing error handler,
  // may have left one behind.
  DropTemporary();
  temporary_ = os::CreateTemporaryBeside(path_ + arquivo_);
  if (temporary_.empty())
    throw EFiscSPEDFiscalException("Não foi possível criar o arquivo em \"" + path_ + "\": " + std::strerror(errno));
  for (auto* b : AllBlocks()) {
    b->SetNomeArquivo(temporary_.string());
    b->SetLinhasBuffer(linhas_buffer_);
    // Each WriteBloco_ step returns at once while this flag is set, so the flags must be down
    // before a new run.
    b->Gravado = false;
    b->Conteudo.clear();
  }
  // These checks only report through the hook; the run goes on unless the handler throws.
  auto check = [&](bool ok, const char* msg) {
    if (!ok && on_error_) on_error_(msg);
  };
  check(dt_ini_.day == 1, "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
  check(!(dt_fin_ < dt_ini_), "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
  check(dt_fin_.day == DaysInMonth(dt_fin_.year, dt_fin_.month),
        "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
  for (auto* b : AllBlocks()) static_cast<TBlocoSped*>(b)->SetQtdLin(0);
  Bloco_9.Registro9900.Clear();
  // Set last, so a start that raised can be tried again.
  inicializado_ = true;
}

void TFiscSPEDFiscal::CloseBlock(TBlocoFiscal& b) {
  const std::string x = b.Letra();
  Bloco_9.AddEntry(x + "001", 1);
  // A block without data lists only its opening and closing codes.
  if (b.IndMov() == TFiscIndMov::imComDados) {
    std::vector<Entry9900> entries;
    b.Entries(entries);
    for (const auto& [code, n] : entries) Bloco_9.AddEntry(code, n);
  }
  Bloco_9.AddEntry(x + "990", 1);
  b.WriteRegistroX990();
}

void TFiscSPEDFiscal::WriteFrame(TBlocoFiscal& b, const Date& gate) {
  // A period that begins before the gate gets no line and no 9900 entry, yet the block counts as
  // written so that the chain can go on. A gate that is not valid, such as the {} some callers
  // pass, means no limit.
  if (gate.Valid() && dt_ini_ < gate) {
    b.Gravado = true;
    return;
  }
  b.WriteRegistroX001();
  CloseBlock(b);
  b.WriteBuffer();
  b.Conteudo.clear();
  b.Gravado = true;
}

void TFiscSPEDFiscal::WriteBloco_0() {
  if (Bloco_0.Gravado) return;
  // Later steps reach this test through the chain as long as block 0 is not written.
  if (!inicializado_) throw EFiscSPEDFiscalException("Métodos \"IniciaGeracao\" não foi executado");
  Bloco_9.AddEntry("0000", 1);
  Bloco_0.WriteRegistro0000();
  Bloco_0.WriteRegistro0001();
  Bloco_9.AddEntry("0001", 1);
  std::vector<Entry9900> entries;
  Bloco_0.Entries(entries);
  for (const auto& [code, n] : entries) Bloco_9.AddEntry(code, n);
  Bloco_9.AddEntry("0990", 1);
  Bloco_0.WriteRegistro0990();
  Bloco_0.WriteBuffer();
  Bloco_0.Conteudo.clear();
  Bloco_0.Gravado = true;
}

void TFiscSPEDFiscal::WriteBloco_B() {
  if (Bloco_B.Gravado) return;
  WriteBloco_0();
  WriteFrame(Bloco_B, Date{2019, 1, 1});
}

void TFiscSPEDFiscal::WriteBloco_C(bool FechaBloco) {
  if (Bloco_C.Gravado) return;
  if (!Bloco_B.Gravado) WriteBloco_B();
  Bloco_C.WriteRegistroX001();
  // A block without data has no further slices to wait for, so it is closed even if the caller
  // asked to keep it open.
  if (Bloco_C.IndMov() == TFiscIndMov::imSemDados) FechaBloco = true;
  if (FechaBloco) CloseBlock(Bloco_C);
  Bloco_C.WriteBuffer();
  Bloco_C.Conteudo.clear();
  // While this is false WriteBloco_C may be called again with more documents; WriteBloco_D closes
  // the block if nobody did.
  Bloco_C.Gravado = FechaBloco;
}

void TFiscSPEDFiscal::WriteBloco_D() {
  if (Bloco_D.Gravado) return;
  if (!Bloco_C.Gravado) WriteBloco_C(true);
  WriteFrame(Bloco_D, {});
}

void TFiscSPEDFiscal::WriteBloco_E() {
  if (Bloco_E.Gravado) return;
  if (!Bloco_D.Gravado) WriteBloco_D();
  WriteFrame(Bloco_E, {});
}

void TFiscSPEDFiscal::WriteBloco_G() {
  if (Bloco_G.Gravado) return;
  if (!Bloco_E.Gravado) WriteBloco_E();
  WriteFrame(Bloco_G, Date{2011, 1, 1});
}

void TFiscSPEDFiscal::WriteBloco_H() {
  if (Bloco_H.Gravado) return;
  if (!Bloco_G.Gravado) WriteBloco_G();
  WriteFrame(Bloco_H, {});
}

void TFiscSPEDFiscal::WriteBloco_K() {
  if (Bloco_K.Gravado) return;
  if (!Bloco_H.Gravado) WriteBloco_H();
  WriteFrame(Bloco_K, Date{2016, 1, 1});
}

void TFiscSPEDFiscal::WriteBloco_1() {
  if (Bloco_1.Gravado) return;
  if (!Bloco_K.Gravado) WriteBloco_K();
  WriteFrame(Bloco_1, {});
}

void TFiscSPEDFiscal::WriteBloco_9() {
  if (Bloco_9.Gravado) return;
  if (!Bloco_1.Gravado) WriteBloco_1();
  // IniciaGeracao zeroed the counters, so a block skipped by its gate adds nothing.
  int linhas = 0;
  for (TBlocoSped* b : std::initializer_list<TBlocoSped*>{&Bloco_0, &Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E,
                                                          &Bloco_G, &Bloco_H, &Bloco_K, &Bloco_1})
    linhas += b->QtdLin();
  Bloco_9.WriteBloco(linhas);
  Bloco_9.WriteBuffer();
  Bloco_9.Conteudo.clear();
  Bloco_9.Gravado = true;
  // The file is complete: it now replaces the target.
  if (!os::ReplaceWithTemporary(temporary_, path_ + arquivo_)) {
    temporary_.clear();
    throw EFiscSPEDFiscalException("Não foi possível gravar o arquivo \"" + path_ + arquivo_ +
                                   "\": " + std::strerror(errno));
  }
  temporary_.clear();
}

void TFiscSPEDFiscal::EndRun() {
  // Empties what the caller filled in, after a failed run too, so a retry has to fill the blocks
  // again.
  for (auto* b : AllBlocks()) b->LimpaRegistros();
  // The fresh opening register keeps the component's period: the next file
  // is checked and gated on those dates, so its 0000 carries them too.
  Bloco_0.Registro0000New()->DT_INI = dt_ini_;
  Bloco_0.Registro0000New()->DT_FIN = dt_fin_;
  Conteudo.clear();
  DropTemporary();
  inicializado_ = false;
}

void TFiscSPEDFiscal::SaveFileTXT() {
  try {
    IniciaGeracao();
    WriteBloco_0();
    WriteBloco_B();
    WriteBloco_C(true);
    WriteBloco_D();
    WriteBloco_E();
    WriteBloco_G();
    WriteBloco_H();
    WriteBloco_K();
    WriteBloco_1();
    WriteBloco_9();
  } catch (...) {
    EndRun();
    throw;
  }
  EndRun();
}

void TFiscSPEDFiscal::CancelaGeracao() { EndRun(); }

}  // namespace quinvo::sped::fiscal
