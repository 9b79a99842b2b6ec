/*
 * Builds label commands in one of four printer languages and sends them to a file, a CUPS queue or
 * a device. Ativar must come first: it checks the settings and empties the buffer that the print
 * calls then append to. A print call opens a label if none is open, FinalizarEtiqueta closes it
 * with its copy count, and Imprimir sends all the gathered labels. Positions come in tenths of a
 * millimetre; PPLA takes them as they are, while the other languages get dots.
 */
#include "platform/report/label_printer.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "platform/os/atomic_file.h"

namespace quinvo::report {

namespace {

struct ModelName {
  const char* nome;
  TFiscETQModelo modelo;
};
constexpr ModelName kModelos[] = {{"etqNenhum", TFiscETQModelo::etqNenhum},
                                  {"etqPpla", TFiscETQModelo::etqPpla},
                                  {"etqPplb", TFiscETQModelo::etqPplb},
                                  {"etqZPLII", TFiscETQModelo::etqZPLII},
                                  {"etqEpl2", TFiscETQModelo::etqEpl2}};

int DotsPerInch(TDPI d) {
  // Indexed by the enum's value, so the entries must stay in the order of TDPI.
  static constexpr int kDpi[] = {203, 300, 600};
  return kDpi[static_cast<int>(d)];
}

// Text as the printers' single-byte code page; what it lacks becomes "?".
// Line ends would end a command, so they become blanks.
std::string SingleByte(const std::string& text) {
  QByteArray b = QString::fromStdString(text).toLatin1();
  std::string out(b.constData(), static_cast<size_t>(b.size()));
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

std::string Digits(int v, int width) {
  char buf[16];
  // PPLA fields have no separators, so a number must fill its width exactly: 25 in width 4 gives
  // "0025". The clamp keeps larger values from spilling into the next field and turns negative
  // ones into zeros.
  std::snprintf(buf, sizeof buf, "%0*d", width, std::clamp(v, 0, width >= 4 ? 9999 : 999));
  return buf;
}

// One-character counts of PPLA (1-9, then A-Z for 10 on).
char CountChar(int v) {
  // 9 gives "9", 10 gives "A" and 35 gives "Z"; values outside the range take the nearest end.
  v = std::clamp(v, 0, 35);
  return v < 10 ? static_cast<char>('0' + v) : static_cast<char>('A' + v - 10);
}

// EPL/PPLB data between quotes: quotes and backslashes escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : SingleByte(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// ZPL field data through ^FH: the characters that start commands (and the
// escape itself) travel as hexadecimal.
std::string ZplField(const std::string& text) {
  std::string out;
  // Unsigned, because a signed accented letter would be negative, count as below 0x20 and be
  // escaped wrongly. "A^B" becomes "A\5EB".
  for (unsigned char c : text) {
    if (c == '^' || c == '~' || c == '\\' || c < 0x20) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "\\%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void CheckBarcode(TTipoBarras tipo, const std::string& texto) {
  if (tipo == TTipoBarras::barEAN13) {
    bool digits = !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    // EAN-13 data comes as 12 digits without the check digit or 13 with it.
    if (!digits || (texto.size() != 12 && texto.size() != 13))
      throw std::runtime_error("Código de barras EAN-13 inválido: " + texto);
  } else if (texto.empty()) {
    throw std::runtime_error("Código de barras vazio.");
  }
}

// ZPL bitmap fonts (height, width in dots at the base size) by font number;
// 0 is the scalable font.
struct ZplFont {
  char name;
  int h, w;
};
// The position is the font number: 0 picks "0", 1 picks "A" and 8 picks "H". ImprimirTexto's range
// check relies on there being nine entries.
constexpr ZplFont kZplFonts[] = {{'0', 15, 12}, {'A', 9, 5},   {'B', 11, 7},  {'C', 18, 10}, {'D', 18, 10},
                                 {'E', 28, 15}, {'F', 26, 13}, {'G', 60, 40}, {'H', 21, 13}};

}  // namespace

bool ModeloETQPorNome(const std::string& nome, TFiscETQModelo& modelo) {
  // The match is exact, including case; when no name fits, `modelo` keeps its value.
  for (const auto& m : kModelos)
    if (nome == m.nome) {
      modelo = m.modelo;
      return true;
    }
  return false;
}

TFiscETQ::TFiscETQ(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

int TFiscETQ::Dots(int decimos) const {
  // An inch has 254 tenths of a millimetre: 100 tenths at 203 dpi are 79.9, rounded to 80 dots.
  return static_cast<int>(std::lround(decimos * DotsPerInch(DPI) / 254.0));
}

void TFiscETQ::Ativar() {
  if (Modelo == TFiscETQModelo::etqNenhum) throw std::runtime_error("Modelo de impressora não definido.");
  if (Porta.empty()) throw std::runtime_error("Porta não definida.");
  // Activating again drops commands that were not sent yet.
  buffer_.clear();
  aberta_ = false;
  ativo_ = true;
}

void TFiscETQ::Desativar() {
  ativo_ = false;
  aberta_ = false;
  buffer_.clear();
}

void TFiscETQ::RequireAtivo() const {
  if (!ativo_) throw std::runtime_error("A impressora de etiquetas não está ativa.");
}

void TFiscETQ::IniciarEtiqueta() {
  RequireAtivo();
  switch (Modelo) {
    case TFiscETQModelo::etqPpla:
      if (LimparMemoria) buffer_ += "\x02Q";
      buffer_ += "\x02m\x02L\rD11\r";  // metric: rows and columns in tenths of a millimetre
      break;
    case TFiscETQModelo::etqPplb:
      if (LimparMemoria) buffer_ += "FK\"*\"\n";
      buffer_ += "N\n";
      break;
    case TFiscETQModelo::etqEpl2:
      // The leading line end closes any partial command the printer may still hold.
      buffer_ += "\n";
      if (LimparMemoria) buffer_ += "FK\"*\"\n";
      // N clears the image buffer so the label starts blank; I8,A selects 8-bit Latin 1
      // characters, matching the bytes SingleByte makes.
      buffer_ += "N\nI8,A,001\n";
      break;
    case TFiscETQModelo::etqZPLII:
      // ^XA opens the format that FinalizarEtiqueta closes with ^XZ; ^LH0,0 makes the ^FO
      // positions count from the label's corner.
      buffer_ += "^XA^CI0^LH0,0";
      if (LimparMemoria) buffer_ += "^MCY";
      buffer_ += "\n";
      break;
    case TFiscETQModelo::etqNenhum:
      break;
  }
  aberta_ = true;
}

void TFiscETQ::ImprimirTexto(TOrientacaoETQ orientacao, int fonte, int multiplicadorH, int multiplicadorV,
                             int vertical, int horizontal, const std::string& texto, int subFonte,
                             bool imprimirReverso) {
  RequireAtivo();
  // Callers may skip IniciarEtiqueta: the first field opens the label.
  if (!aberta_) IniciarEtiqueta();
  const int rot = static_cast<int>(orientacao);
  multiplicadorH = std::max(multiplicadorH, 1);
  multiplicadorV = std::max(multiplicadorV, 1);
  switch (Modelo) {
    case TFiscETQModelo::etqPpla:
      // The attribute stays in force for later fields, so A1 must follow the text to end reversed
      // printing.
      if (imprimirReverso) buffer_ += "A5\r";
      // Rotation, font, both multipliers, subfont, row and column, in that order. Font 2 at row
      // 100, column 50 with text "Oi" gives "121100001000050Oi" when unrotated, unmultiplied and
      // with subfont 0.
      buffer_ += std::string(1, static_cast<char>('1' + rot)) + CountChar(fonte) + CountChar(multiplicadorH) +
                 CountChar(multiplicadorV) + Digits(subFonte, 3) + Digits(vertical, 4) + Digits(horizontal, 4) +
                 SingleByte(texto) + "\r";
      if (imprimirReverso) buffer_ += "A1\r";
      break;
    case TFiscETQModelo::etqPplb:
    case TFiscETQModelo::etqEpl2:
      // Here the column comes before the row, the reverse of PPLA. At 203 dpi, column 100 and row
      // 50 start the command with "A80,40".
      buffer_ += "A" + std::to_string(Dots(horizontal)) + "," + std::to_string(Dots(vertical)) + "," +
                 std::to_string(rot) + "," + std::to_string(std::clamp(fonte, 1, 5)) + "," +
                 std::to_string(multiplicadorH) + "," + std::to_string(multiplicadorV) + "," +
                 (imprimirReverso ? "R" : "N") + "," + Quoted(texto) + "\n";
      break;
    case TFiscETQModelo::etqZPLII: {
      const ZplFont& f = kZplFonts[fonte >= 0 && fonte < 9 ? fonte : 0];
      static constexpr char kRot[] = {'N', 'R', 'I', 'B'};
      // SingleByte is not used here, since ZplField sends control characters as hexadecimal
      // instead of blanking them.
      QByteArray latin = QString::fromStdString(texto).toLatin1();
      buffer_ += "^FO" + std::to_string(Dots(horizontal)) + "," + std::to_string(Dots(vertical)) + "^A" + f.name +
                 kRot[rot] + "," + std::to_string(f.h * multiplicadorV) + "," + std::to_string(f.w * multiplicadorH) +
                 (imprimirReverso ? "^FR" : "") + "^FH\\^FD" +
                 ZplField(std::string(latin.constData(), static_cast<size_t>(latin.size()))) + "^FS\n";
      break;
    }
    case TFiscETQModelo::etqNenhum:
      break;
  }
}

void TFiscETQ::ImprimirBarras(TOrientacaoETQ orientacao, TTipoBarras tipo, int larguraBarraLarga,
                              int larguraBarraFina, int vertical, int horizontal, const std::string& texto,
                              int alturaCodBarras, TExibeCodigo exibeCodigo) {
  RequireAtivo();
  // Checked before the label is opened, so a refused code leaves the buffer as it was.
  CheckBarcode(tipo, texto);
  if (!aberta_) IniciarEtiqueta();
  const int rot = static_cast<int>(orientacao);
  const bool legivel = exibeCodigo != TExibeCodigo::becNAO;
  const bool ean = tipo == TTipoBarras::barEAN13;
  larguraBarraLarga = std::max(larguraBarraLarga, 1);
  larguraBarraFina = std::max(larguraBarraFina, 1);
  switch (Modelo) {
    case TFiscETQModelo::etqPpla: {
      char id = ean ? 'F' : 'E';
      // PPLA prints the readable text under an upper-case barcode letter and omits it under the
      // lower-case one, so "F" becomes "f".
      if (!legivel) id = static_cast<char>(id - 'A' + 'a');
      // The wide bar comes before the narrow one. The height stays in tenths of a millimetre and
      // three digits hold it, so it ends at 999, or 99.9 mm.
      buffer_ += std::string(1, static_cast<char>('1' + rot)) + id + CountChar(larguraBarraLarga) +
                 CountChar(larguraBarraFina) + Digits(alturaCodBarras, 3) + Digits(vertical, 4) +
                 Digits(horizontal, 4) + texto + "\r";
      break;
    }
    case TFiscETQModelo::etqPplb:
    case TFiscETQModelo::etqEpl2:
      // Narrow before wide, the reverse of PPLA. E30 selects EAN-13 and 1 selects Code 128.
      buffer_ += "B" + std::to_string(Dots(horizontal)) + "," + std::to_string(Dots(vertical)) + "," +
                 std::to_string(rot) + "," + (ean ? "E30" : "1") + "," + std::to_string(larguraBarraFina) + "," +
                 std::to_string(larguraBarraLarga) + "," + std::to_string(Dots(alturaCodBarras)) + "," +
                 (legivel ? "B" : "N") + "," + Quoted(texto) + "\n";
      break;
    case TFiscETQModelo::etqZPLII: {
      static constexpr char kRot[] = {'N', 'R', 'I', 'B'};
      const std::string h = std::to_string(Dots(alturaCodBarras));
      // ^BY takes the narrow bar's width and a fixed ratio of 3, so larguraBarraLarga has no
      // effect in this language.
      buffer_ += "^FO" + std::to_string(Dots(horizontal)) + "," + std::to_string(Dots(vertical)) + "^BY" +
                 std::to_string(larguraBarraFina) + ",3," + h + (ean ? "^BE" : "^BC") + kRot[rot] + "," + h + "," +
                 (legivel ? "Y" : "N") + ",N" + "^FH\\^FD" + ZplField(texto) + "^FS\n";
      break;
    }
    case TFiscETQModelo::etqNenhum:
      break;
  }
}

void TFiscETQ::FinalizarEtiqueta(int copias, int avancoEtq) {
  RequireAtivo();
  // With nothing open, an empty label is started so that the closing command has its opening.
  if (!aberta_) IniciarEtiqueta();
  copias = std::max(copias, 1);
  switch (Modelo) {
    case TFiscETQModelo::etqPpla:
      buffer_ += "Q" + Digits(copias, 4) + "\rE\r";
      // The literal is split because "f" is a hexadecimal digit: joined, "\x02f" would be read as
      // the single character 0x2F.
      if (avancoEtq > 0) buffer_ += "\x02" "f" + Digits(avancoEtq, 3) + "\r";
      break;
    case TFiscETQModelo::etqPplb:
    case TFiscETQModelo::etqEpl2:
      buffer_ += "P" + std::to_string(copias) + "\n";
      break;
    case TFiscETQModelo::etqZPLII:
      if (avancoEtq > 0) buffer_ += "^LT" + std::to_string(Dots(avancoEtq));
      buffer_ += "^PQ" + std::to_string(copias) + "^XZ\n";
      break;
    case TFiscETQModelo::etqNenhum:
      break;
  }
  aberta_ = false;
}

void TFiscETQ::Imprimir(int copias, int /*avancoEtq*/) {
  RequireAtivo();
  // A label left open would reach the printer without its print command, so it is closed with one
  // copy.
  if (aberta_) FinalizarEtiqueta(1, 0);
  std::string bytes;
  // The whole buffer is repeated, which multiplies the labels' own counts: a label closed with 2
  // copies and sent with 3 prints 6 times.
  for (int i = 0; i < std::max(copias, 1); ++i) bytes += buffer_;
  SendToPort(Porta, bytes);
  // Reached only when sending succeeded; after an exception the commands stay in the buffer and
  // Imprimir can be called again.
  buffer_.clear();
}

std::vector<std::string> SerialPorts() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const char* prefix : {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"})
    for (int i = 0; i < 64 && out.size() < 64; ++i) {
      std::string p = prefix + std::to_string(i);
      std::error_code ec;
      // The error code keeps a failed check from throwing, so that port counts as absent.
      if (fs::exists(p, ec)) out.push_back(p);
    }
  return out;
}

std::vector<std::string> UsbPrinterPorts() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  // Without /dev/usb the iterator starts at its end and the list stays empty.
  for (const auto& e : fs::directory_iterator("/dev/usb", ec)) {
    std::string n = e.path().filename().string();
    // The "USB:" form is what SendToPort expects, so an entry can be used as Porta directly.
    if (n.rfind("lp", 0) == 0) out.push_back("USB:" + n);
  }
  // Directory order is not fixed. The sort compares text, so lp10 comes before lp2.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> RawPrinterPorts() {
  std::vector<std::string> out;
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests(&dests);
  // The names are copied into strings before CUPS frees its array.
  for (int i = 0; i < n; ++i) out.push_back(std::string("RAW:") + dests[i].name);
  cupsFreeDests(n, dests);
  return out;
}

namespace {

void WriteDevice(const std::string& device, const std::string& bytes, bool serial) {
  // O_NOCTTY keeps a serial port from becoming the program's controlling terminal.
  int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Não foi possível abrir a porta " + device);
  if (serial) {
    // Raw mode stops the terminal driver from translating line ends inside the commands. If the
    // settings cannot be read, this step is skipped and the bytes are still written.
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
      cfmakeraw(&t);
      cfsetospeed(&t, B9600);
      cfsetispeed(&t, B9600);
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  size_t done = 0;
  // A write may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted call is repeated.
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw std::runtime_error("Falha ao enviar para a porta " + device);
    }
    done += static_cast<size_t>(w);
  }
  ::close(fd);
}

void SendRaw(const std::string& queue, const std::string& bytes) {
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests(&dests);
  // The result points into `dests`, so it is reduced to a yes or no before the array is freed.
  bool known = cupsGetDest(queue.c_str(), nullptr, n, dests) != nullptr;
  cupsFreeDests(n, dests);
  if (!known) throw std::runtime_error("Impressora não encontrada: " + queue);
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), "Etiqueta", 0, nullptr);
  // The steps run in order and the first failure skips the rest. CUPS_FORMAT_RAW hands the bytes
  // on without conversion, which printer commands need.
  if (job <= 0 ||
      cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "Etiqueta", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) != IPP_STATUS_OK)
    throw std::runtime_error("Falha ao enviar para a impressora " + queue + ": " + cupsLastErrorString());
}

}  // namespace

void SendToPort(const std::string& porta, const std::string& bytes) {
  // regex_match tests the whole text, so extra characters before or after a port name lead to the
  // error branch. COM and LPT are accepted in any case; the other forms must match exactly.
  static const std::regex kSerial(R"(/dev/tty(S|USB|ACM)\d{1,2})");
  static const std::regex kCom(R"(COM(\d{1,2}))", std::regex::icase);
  static const std::regex kLpt(R"(LPT(\d))", std::regex::icase);
  static const std::regex kUsb(R"(USB:(lp\d{1,2}))");
  std::smatch m;
  // A bare "FILE:" has no path after its five characters and falls through to the error.
  if (porta.rfind("FILE:", 0) == 0 && porta.size() > 5) {
    if (!os::WriteFileAtomic(porta.substr(5), bytes)) throw std::runtime_error("Não foi possível gravar " + porta.substr(5));
  } else if (porta.rfind("RAW:", 0) == 0 && porta.size() > 4) {
    SendRaw(porta.substr(4), bytes);
  } else if (std::regex_match(porta, m, kUsb)) {
    WriteDevice("/dev/usb/" + m[1].str(), bytes, false);
  } else if (std::regex_match(porta, kSerial)) {
    WriteDevice(porta, bytes, true);
  } else if (std::regex_match(porta, m, kCom) && std::stoi(m[1].str()) >= 1) {
    // Windows counts ports from 1 and Linux from 0: COM1 becomes /dev/ttyS0, and COM0 is refused
    // by the test above.
    WriteDevice("/dev/ttyS" + std::to_string(std::stoi(m[1].str()) - 1), bytes, true);
  } else if (std::regex_match(porta, m, kLpt) && std::stoi(m[1].str()) >= 1) {
    WriteDevice("/dev/lp" + std::to_string(std::stoi(m[1].str()) - 1), bytes, false);
  } else {
    throw std::runtime_error("Porta inválida: " + porta);
  }
}

}  // namespace quinvo::report
