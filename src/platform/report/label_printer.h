#pragma once
// The label-printer driver: the label calls (IniciarEtiqueta,
// ImprimirTexto, ImprimirBarras, FinalizarEtiqueta, Imprimir) become the
// command bytes of the printer's language (PPLA, PPLB, ZPL II, EPL2) and go
// to its port. Positions are given in tenths of a millimetre and converted
// to the printer's dots at the configured resolution.
//
// Ports: a serial device ("/dev/ttyS0", "/dev/ttyUSB0", "COM1" for the
// first serial port), "USB:lp0" (a USB printer, /dev/usb/lp*), "RAW:name"
// (an installed CUPS queue, the bytes sent unfiltered) and "FILE:path" (the
// bytes written into a file: print-to-file and the tests).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/component.h"

namespace quinvo::report {

enum class TFiscETQModelo { etqNenhum, etqPpla, etqPplb, etqZPLII, etqEpl2 };
enum class TDPI { dpi203, dpi300, dpi600 };
enum class TOrientacaoETQ { orNormal, or90, or180, or270 };
enum class TTipoBarras { barEAN13, barCODE128 };
enum class TExibeCodigo { becPadrao, becSIM, becNAO };

// "etqPpla" -> etqPpla; false for a name that is none of the five.
bool ModeloETQPorNome(const std::string& nome, TFiscETQModelo& modelo);

class TFiscETQ : public TComponent {
 public:
  explicit TFiscETQ(TComponent* owner = nullptr, std::string_view name = {});

  TFiscETQModelo Modelo = TFiscETQModelo::etqNenhum;
  TDPI DPI = TDPI::dpi600;
  std::string Porta = "LPT1";
  bool LimparMemoria = false;
  bool Ativo() const { return ativo_; }

  // Checks the model and the port; throws std::runtime_error with the
  // reason ("Modelo de impressora não definido", "Porta inválida: X").
  void Ativar();
  void Desativar();

  void IniciarEtiqueta();
  void ImprimirTexto(TOrientacaoETQ orientacao, int fonte, int multiplicadorH, int multiplicadorV, int vertical,
                     int horizontal, const std::string& texto, int subFonte = 0, bool imprimirReverso = false);
  void ImprimirBarras(TOrientacaoETQ orientacao, TTipoBarras tipo, int larguraBarraLarga, int larguraBarraFina,
                      int vertical, int horizontal, const std::string& texto, int alturaCodBarras,
                      TExibeCodigo exibeCodigo = TExibeCodigo::becPadrao);
  void FinalizarEtiqueta(int copias = 1, int avancoEtq = 0);
  // Sends the finished labels to the port and empties the buffer; throws
  // std::runtime_error when the port refuses them.
  void Imprimir(int copias = 1, int avancoEtq = 0);

  // The bytes waiting to be sent.
  const std::string& Buffer() const { return buffer_; }

  // Tenths of a millimetre in the printer's dots.
  int Dots(int decimos) const;

 private:
  void RequireAtivo() const;
  std::string buffer_;
  bool ativo_ = false;
  bool aberta_ = false;
};

// The ports present on this computer, in the order the label settings list
// them: the serial devices (at most 64), the USB printers ("USB:lp0") and the
// installed printers ("RAW:name").
std::vector<std::string> SerialPorts();
std::vector<std::string> UsbPrinterPorts();
std::vector<std::string> RawPrinterPorts();

// Sends bytes to a port as described above; throws std::runtime_error.
void SendToPort(const std::string& porta, const std::string& bytes);

}  // namespace quinvo::report
