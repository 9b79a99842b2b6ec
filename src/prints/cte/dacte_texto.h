#pragma once
// Text helpers and drawing pieces of the CT-e prints (this folder only).
#include <memory>
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "platform/report/band_painter.h"
#include "prints/cte/dacte_forms.h"

namespace quinvo::prints::dacte {

std::string N9(int n);               // "000,000,000", the machine's thousands separator
std::string M2(double v);            // money, two decimals
// Two decimals with the machine's separators (the air fare and the waterway
// values, written as the machine writes a number).
std::string M2Maquina(double v);
std::string Q4(double v);            // quantities, four decimals
std::string Maiusculas(std::string s);
std::string Preencher(const std::string& s, size_t n);  // padded or cut to n characters
std::string NumeroDaChave(const std::string& chave);    // characters 26 to 34
std::string Agora();
void PrepararComum(TDadosDACTe& d, const cte::TCTe& c, TFiscCTeDACTeRL& p, const std::string& protocoloFixo, bool a5);

// The fixed texts of the receipt stubs: the receipt declaration and the
// legal paragraph of the air stub.
extern const char* const kDeclaracaoRecibo;
extern const char* const kTextoReciboAereo;

// The watermark picture of the printer (`MarcadAgua`), or none when the
// setting names no file that reads as a picture.
std::shared_ptr<QImage> MarcaDagua(const TFiscCTeDACTeRL& p);

// Drawing: a framed field with its caption over its value (mm).
extern const report::Font kLegenda, kValor, kValorNegrito, kTitulo;
void Campo(report::BandPainter& b, double x, double y, double w, double h, const std::string& legenda,
           const std::string& valor, const report::Font& f = kValor, report::Align a = report::Align::Left);
// A framed list: caption, then one line per text.
void Lista(report::BandPainter& b, double x, double y, double w, double h, const std::string& legenda,
           const std::vector<std::string>& linhas, const report::Font& f = kValor);
// Lines of a list at a line height (mm).
double AlturaLinhas(size_t n, const report::Font& f);
// A party block.
void Parte(report::BandPainter& b, double x, double y, double w, const std::string& titulo, const TBlocoParte& p,
           const std::string& legendaPais);
double AlturaParte();
// The height a memo of `texto` takes at width w.
double AlturaMemo(const std::string& texto, const report::Font& f, double w);

}  // namespace quinvo::prints::dacte
