/*
 * Drives the generation of the whole file: IniciaGeracao checks the settings and opens a temporary
 * file, the WriteBloco methods send the blocks to it in layout order, and WriteBloco_9 adds the
 * totals and puts the temporary in the target's place. Each block writer first calls for the
 * blocks before it, so asking for a late block pulls in the earlier ones, and the Gravado flags
 * keep a closed block from being written twice. While the blocks are written, entries gather in
 * register 9900 of block 9, which is why that block must come last. Failure in SaveFileTXT
 * discards both the temporary and the registers.
 */
#include "sped/contribuicoes/sped_pis_cofins.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/base/convert.h"
#include "platform/base/session_date.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo::sped::contribuicoes {

namespace {

// Compared with the start date, and inclusive: a period starting on 2014-01-01 has block I, one
// starting on 2013-12-01 does not.
constexpr Date kBlocoIDesde{2014, 1, 1};
// Exclusive, also against the start date: a period starting on 2024-12-01 can still have block P,
// one starting on 2025-01-01 cannot.
constexpr Date kBlocoPAte{2025, 1, 1};

}  // namespace

TFiscSPEDPisCofins::TFiscSPEDPisCofins() {
  txt_.SetLinhasBuffer(1000);
  LimpaRegistros();
  // Shared by address, so a COD_VER assigned to register 0000 after construction is seen by block
  // C without another call.
  Bloco_C.CodVer = &Bloco_0.Registro0000().COD_VER;
  // Blocks M and F look into block 0 through this pointer. It is an address inside this object, so
  // it holds only while the object stays where it is.
  Bloco_M.Bloco_0 = &Bloco_0;
  Bloco_F.Bloco_0 = &Bloco_0;
  SetPath(paths::ExeDir().string());
}

// An object destroyed in the middle of a generation takes its half-written temporary with it; the
// target file has not been touched by then.
TFiscSPEDPisCofins::~TFiscSPEDPisCofins() { DiscardTemporary(); }

void TFiscSPEDPisCofins::SetPath(const std::string& v) {
  path_ = TrimText(v);
  // The target is formed by joining path_ and arquivo_ as plain text, so the slash must be there:
  // "/srv/out" becomes "/srv/out/". An empty path stays empty, which lets IniciaGeracao refuse it
  // instead of writing to the root.
  if (!path_.empty() && path_.back() != '/') path_ += '/';
}

// A name with a directory also sets the path: "/srv/out/efd.txt" leaves arquivo_ as "efd.txt" and
// path_ as "/srv/out/". A bare name keeps the path set before.
void TFiscSPEDPisCofins::SetArquivo(const std::string& v) {
  if (v == arquivo_) return;
  std::filesystem::path p(v);
  arquivo_ = p.filename().string();
  if (p.has_parent_path()) SetPath(p.parent_path().string());
}

void TFiscSPEDPisCofins::SetDT_INI(const Date& v) {
  dt_ini_ = v;
  for (auto* b : Blocks()) b->DT_INI = v;
  Bloco_0.Registro0000().DT_INI = v;
}

void TFiscSPEDPisCofins::SetDT_FIN(const Date& v) {
  dt_fin_ = v;
  for (auto* b : Blocks()) b->DT_FIN = v;
  Bloco_0.Registro0000().DT_FIN = v;
}

// A block missing from this list would get no dates, no file name, no clearing and no share in the
// total of 9999. Block 9 is included, so the sum in WriteBloco_9 has to skip it.
std::vector<TBlocoSped*> TFiscSPEDPisCofins::Blocks() {
  return {&Bloco_0, &Bloco_A, &Bloco_C, &Bloco_D, &Bloco_F, &Bloco_I, &Bloco_M, &Bloco_P, &Bloco_1, &Bloco_9};
}

void TFiscSPEDPisCofins::IniciaGeracao() {
  // A second call during a generation does nothing, so a change to the delimiter, the mask or
  // OnError reaches the blocks only if made before the first one.
  if (inicializado_) return;
  if (!dt_ini_.Valid()) throw Exception("Informe a data inicial das informações contidas no arquivo!");
  if (!dt_fin_.Valid()) throw Exception("Informe a data final das informações contidas no arquivo!");
  if (TrimText(arquivo_).empty() || TrimText(path_).empty())
    throw Exception("Caminho ou nome do arquivo não informado!");
  const std::filesystem::path target = path_ + arquivo_;
  txt_.SetNomeArquivo(target.string());
  txt_.OnError = OnError;
  txt_.Conteudo.clear();
  // Removes what an earlier start left behind before its name is overwritten, for instance when
  // OnError threw after the temporary had been created.
  DiscardTemporary();
  // Created in the target's own directory so that the finished file can take the target's place
  // there; until then an existing file of that name keeps its content.
  temporary_ = os::CreateTemporaryBeside(target);
  if (temporary_.empty())
    throw Exception("Não foi possível criar o arquivo \"" + target.string() + "\": " + std::strerror(errno));
  // Settings are copied to each block at this point, and buffers and line counts start from zero,
  // since lines left from before would enter the new file and its total.
  for (auto* b : Blocks()) {
    b->SetNomeArquivo(temporary_.string());
    b->SetLinhasBuffer(txt_.LinhasBuffer());
    b->Gravado = false;
    b->Conteudo.clear();
    b->Delimitador = Delimitador;
    b->ReplaceDelimitador = ReplaceDelimitador;
    b->TrimString = TrimString;
    b->CurMascara = CurMascara;
    b->OnError = OnError;
    b->SetQtdLin(0);
  }
  // Unlike the exceptions above, these checks only inform: the generation goes on, and with no
  // OnError handler the messages are dropped.
  auto report = [&](bool ok, const std::string& msg) {
    if (!ok && OnError) OnError(msg);
  };
  report(dt_ini_.day == 1, "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
  // Equal dates pass, since only an end before the start is reported.
  report(!(dt_fin_ < dt_ini_), "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
  const Date today = Date::Today();
  report(!(today < dt_fin_), FormatMsg("CHECAGEM INICIAL: A data final \"%s\" não pode ser superior a data atual \"%s\"!",
                                       {convert::FormatSessionShortDate(dt_fin_), convert::FormatSessionShortDate(today)}));
  // The month's length depends on the year: an end of 2024-02-28 is reported, because that
  // February has 29 days.
  report(dt_fin_.day == DaysInMonth(dt_fin_.year, dt_fin_.month),
         "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
  Bloco_9.Registro9900.Clear();
  Bloco_9.Registro9990.QTD_LIN_9 = 0;
  Bloco_9.Registro9999.QTD_LIN = 0;
  // Set last, so that an exception in any step above leaves the generation not started and the
  // next call runs all the checks again.
  inicializado_ = true;
}

// Writes no line: the pair waits in register 9900 until WriteBloco_9 writes the list, and entries
// appear there in the order they were added.
void TFiscSPEDPisCofins::Entry(const std::string& codigo, int n) {
  auto* e = Bloco_9.Registro9900.New();
  e->REG_BLC = codigo;
  e->QTD_REG_BLC = n;
}

void TFiscSPEDPisCofins::Entries(const std::vector<Entry9900>& list) {
  for (const auto& [codigo, n] : list) Entry(codigo, n);
}

void TFiscSPEDPisCofins::Flush(TBlocoSped& b) {
  b.WriteBuffer();
  // Emptied after sending, so that the next pass over a block left open sends only its new lines.
  b.Conteudo.clear();
}

// Writes a block's registers (open) and closes it: its x001 entry, its
// children's entries (with data), its x990 entry and line (close), then the
// lines go to the file. A block with data left open (fecha false) only sends
// the lines written so far to the file: the next call writes what was
// appended since.
template <class B>
void TFiscSPEDPisCofins::WriteBlock(B& b, const char* letra, bool com_dados, void (B::*open)(),
                                    void (B::*close)(), bool fecha) {
  (b.*open)();
  // The entries below are skipped on such a pass, so A001 and its children are counted once, at
  // closing, however many passes came before. Without data fecha has no effect: the block is
  // opened and closed in the same call.
  if (com_dados && !fecha) {
    Flush(b);
    return;
  }
  Entry(std::string(letra) + "001", 1);
  if (com_dados) {
    std::vector<Entry9900> list;
    b.AppendChildEntries(list);
    Entries(list);
  }
  Entry(std::string(letra) + "990", 1);
  (b.*close)();
  Flush(b);
  // Set only after the closing line has gone out; a block left open keeps it false, which is what
  // lets the next call in.
  b.Gravado = true;
}

void TFiscSPEDPisCofins::WriteBloco_0() {
  if (Bloco_0.Gravado) return;
  // The later writers reach this test through their predecessors: WriteBloco_D called first goes
  // to C, then A, then here, and fails before any line is written.
  if (!inicializado_) throw Exception("Métodos \"IniciaGeracao\" não foi executado");
  Entry("0000", 1);
  Bloco_0.WriteRegistro0000();
  Bloco_0.WriteRegistro0001();
  Entry("0001", 1);
  if (Bloco_0.Registro0001().IND_MOV == TFiscIndMov::imComDados) {
    std::vector<Entry9900> list;
    Bloco_0.AppendChildEntries(list);
    Entries(list);
  }
  Entry("0990", 1);
  Bloco_0.WriteRegistro0990();
  Flush(Bloco_0);
  Bloco_0.Gravado = true;
}

// With FechaBloco false it may be called repeatedly, each call sending what was appended since; a
// last call with true, or any writer of a later block, closes it.
void TFiscSPEDPisCofins::WriteBloco_A(bool FechaBloco) {
  if (Bloco_A.Gravado) return;
  if (!Bloco_0.Gravado) WriteBloco_0();
  WriteBlock(Bloco_A, "A", Bloco_A.RegistroA001().IND_MOV == TFiscIndMov::imComDados, &TBloco_A::WriteRegistroA001,
             &TBloco_A::WriteRegistroA990, FechaBloco);
}

void TFiscSPEDPisCofins::WriteBloco_C(bool FechaBloco) {
  if (Bloco_C.Gravado) return;
  // Closes block A if it was still open, even when C itself is to stay open, so nothing can be
  // added to A after the first call for C.
  if (!Bloco_A.Gravado) WriteBloco_A(true);
  WriteBlock(Bloco_C, "C", Bloco_C.RegistroC001().IND_MOV == TFiscIndMov::imComDados, &TBloco_C::WriteRegistroC001,
             &TBloco_C::WriteRegistroC990, FechaBloco);
}

void TFiscSPEDPisCofins::WriteBloco_D() {
  if (Bloco_D.Gravado) return;
  // Passing true ends the passes of block C here, for the same reason as in WriteBloco_C.
  if (!Bloco_C.Gravado) WriteBloco_C(true);
  WriteBlock(Bloco_D, "D", Bloco_D.RegistroD001().IND_MOV == TFiscIndMov::imComDados, &TBloco_D::WriteRegistroD001,
             &TBloco_D::WriteRegistroD990);
}

void TFiscSPEDPisCofins::WriteBloco_F() {
  if (Bloco_F.Gravado) return;
  if (!Bloco_D.Gravado) WriteBloco_D();
  WriteBlock(Bloco_F, "F", Bloco_F.RegistroF001().IND_MOV == TFiscIndMov::imComDados, &TBloco_F::WriteRegistroF001,
             &TBloco_F::WriteRegistroF990);
}

void TFiscSPEDPisCofins::WriteBloco_I() {
  if (Bloco_I.Gravado) return;
  // Returns with Gravado still false, so for these periods block M asks again and gets the same
  // answer.
  if (dt_ini_ < kBlocoIDesde) return;  // before 2014 the file has no block I
  if (!Bloco_F.Gravado) WriteBloco_F();
  WriteBlock(Bloco_I, "I", Bloco_I.RegistroI001().IND_MOV == TFiscIndMov::imComDados, &TBloco_I::WriteRegistroI001,
             &TBloco_I::WriteRegistroI990);
}

void TFiscSPEDPisCofins::WriteBloco_M() {
  if (Bloco_M.Gravado) return;
  // Asked for directly, because before 2014 WriteBloco_I returns without reaching block F and M
  // would otherwise come ahead of it.
  if (!Bloco_F.Gravado) WriteBloco_F();
  // The layout has block I in every file from 2014 on: without data it is
  // its opening line with IND_MOV 1 and its closing line.
  if (!Bloco_I.Gravado) WriteBloco_I();
  WriteBlock(Bloco_M, "M", Bloco_M.RegistroM001().IND_MOV == TFiscIndMov::imComDados, &TBloco_M::WriteRegistroM001,
             &TBloco_M::WriteRegistroM990);
}

void TFiscSPEDPisCofins::WriteBloco_P() {
  // Comes before the other tests, so that block M is in the file even when block P turns out to be
  // left out.
  if (!Bloco_M.Gravado) WriteBloco_M();
  if (Bloco_P.Gravado) return;
  const bool com_dados = Bloco_P.RegistroP001().IND_MOV == TFiscIndMov::imComDados;
  // Block P with data depends on a register 0145 in block 0; with none, the whole block is
  // omitted, opening and closing lines included. Gravado stays false, and WriteBloco_1 goes on
  // without it.
  if (com_dados && Bloco_0.Registro0145Count() == 0) return;
  if (!(dt_ini_ < kBlocoPAte)) return;
  WriteBlock(Bloco_P, "P", com_dados, &TBloco_P::WriteRegistroP001, &TBloco_P::WriteRegistroP990);
}

void TFiscSPEDPisCofins::WriteBloco_1() {
  if (Bloco_1.Gravado) return;
  if (!Bloco_P.Gravado) WriteBloco_P();
  WriteBlock(Bloco_1, "1", Bloco_1.Registro1001().IND_MOV == TFiscIndMov::imComDados, &TBloco_1::WriteRegistro1001,
             &TBloco_1::WriteRegistro1990);
}

void TFiscSPEDPisCofins::WriteBloco_9() {
  if (Bloco_9.Gravado) return;
  if (!Bloco_1.Gravado) WriteBloco_1();
  Entry("9001", 1);
  // Counts the entries so far, 9001 included, plus this one and the two that follow. With 40
  // entries in the list at this point the value is 43, the number of 9900 lines written below. A
  // further entry in this method would have to change the constant.
  Entry("9900", static_cast<int>(Bloco_9.Registro9900.Count()) + 1 + 2);
  Entry("9990", 1);
  Entry("9999", 1);
  Bloco_9.WriteRegistro9001();
  Bloco_9.WriteRegistro9900();
  // IniciaGeracao set this to zero, so its value comes from the two writes above, which must run
  // first.
  int total = Bloco_9.Registro9990.QTD_LIN_9;
  for (auto* b : Blocks())
    if (b != &Bloco_9) total += b->QtdLin();
  Bloco_9.Registro9999.QTD_LIN = total;
  Bloco_9.WriteRegistro9990();
  Bloco_9.WriteRegistro9999();
  Flush(Bloco_9);
  Bloco_9.Gravado = true;
  // Path and name must still be those IniciaGeracao saw, as the temporary was created beside that
  // target.
  const std::filesystem::path target = path_ + arquivo_;
  // The first moment at which the target changes; an error in any earlier step leaves the previous
  // file as it was.
  if (!os::ReplaceWithTemporary(temporary_, target)) {
    temporary_.clear();
    throw Exception("Não foi possível gravar o arquivo \"" + target.string() + "\": " + std::strerror(errno));
  }
  // The name is forgotten once the temporary has become the target, so that DiscardTemporary has
  // nothing left to remove.
  temporary_.clear();
}

// Needs the registers filled and each used block's IND_MOV set to imComDados beforehand. Both
// outcomes clear the registers, so a retry after an exception has to fill them again.
void TFiscSPEDPisCofins::SaveFileTXT() {
  try {
    IniciaGeracao();
    WriteBloco_0();
    // A block without data is not called here but still written by the chain: if only F has data,
    // WriteBloco_F brings in A, C and D as opening and closing lines, and WriteBloco_9 brings in
    // the rest that the period calls for.
    if (Bloco_A.RegistroA001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_A(true);
    if (Bloco_C.RegistroC001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_C(true);
    if (Bloco_D.RegistroD001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_D();
    if (Bloco_F.RegistroF001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_F();
    if (Bloco_I.RegistroI001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_I();
    if (Bloco_M.RegistroM001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_M();
    if (Bloco_P.RegistroP001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_P();
    if (Bloco_1.Registro1001().IND_MOV == TFiscIndMov::imComDados) WriteBloco_1();
    WriteBloco_9();
  } catch (...) {
    CancelaGeracao();
    throw;
  }
  LimpaRegistros();
  txt_.Conteudo.clear();
  // Lets the next IniciaGeracao start a new file; Gravado is reset there, not here.
  inicializado_ = false;
}

// Blocks 0 and 9 are absent from the reset below and keep the indicator that their own
// LimpaRegistros leaves.
void TFiscSPEDPisCofins::LimpaRegistros() {
  for (auto* b : Blocks()) b->LimpaRegistros();
  // The optional blocks start without data; a caller that fills one says so.
  for (TFiscIndMov* m : {&Bloco_A.RegistroA001().IND_MOV, &Bloco_C.RegistroC001().IND_MOV, &Bloco_D.RegistroD001().IND_MOV,
                         &Bloco_F.RegistroF001().IND_MOV,
                         &Bloco_I.RegistroI001().IND_MOV, &Bloco_M.RegistroM001().IND_MOV, &Bloco_P.RegistroP001().IND_MOV,
                         &Bloco_1.Registro1001().IND_MOV})
    *m = TFiscIndMov::imSemDados;
}

// Leaves the object ready for a new start while path, file name and dates keep their values.
void TFiscSPEDPisCofins::CancelaGeracao() {
  LimpaRegistros();
  txt_.Conteudo.clear();
  DiscardTemporary();
  inicializado_ = false;
}

void TFiscSPEDPisCofins::DiscardTemporary() {
  if (temporary_.empty()) return;
  std::error_code ec;
  // The overload with an error code does not throw on a failed removal. This matters because the
  // method runs in the destructor and in the catch of SaveFileTXT, where a new exception would
  // hide the first.
  std::filesystem::remove(temporary_, ec);
  temporary_.clear();
}

// ---- events of block C ----

TBloco_C& TEventsBloco_C::Bloco() const { return FOwner->Bloco_C; }
// The handlers live in block C and these methods only forward to it, so one set here or directly
// on the block is the same one.
const TWriteRegistroC481Event& TEventsBloco_C::OnBeforeWriteRegistroC481() const {
  return Bloco().OnBeforeWriteRegistroC481;
}
const TWriteRegistroC485Event& TEventsBloco_C::OnBeforeWriteRegistroC485() const {
  return Bloco().OnBeforeWriteRegistroC485;
}
const TWriteRegistroC491Event& TEventsBloco_C::OnBeforeWriteRegistroC491() const {
  return Bloco().OnBeforeWriteRegistroC491;
}
const TWriteRegistroC495Event& TEventsBloco_C::OnBeforeWriteRegistroC495() const {
  return Bloco().OnBeforeWriteRegistroC495;
}
// Replaces the handler already set. An empty function removes it, and the C481 lines go back to
// the layout used without a handler.
void TEventsBloco_C::SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event e) {
  Bloco().OnBeforeWriteRegistroC481 = std::move(e);
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event e) {
  Bloco().OnBeforeWriteRegistroC485 = std::move(e);
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event e) {
  Bloco().OnBeforeWriteRegistroC491 = std::move(e);
}
void TEventsBloco_C::SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event e) {
  Bloco().OnBeforeWriteRegistroC495 = std::move(e);
}

}  // namespace quinvo::sped::contribuicoes
