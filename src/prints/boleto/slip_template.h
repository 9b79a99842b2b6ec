#pragma once
// The program's own slip template format (the file "Boleto.fr3" the
// installation carries): a list of drawing elements of one band, read from
// the file or from its text, and drawn once per Titulo record with the
// values of the three datasets. The template the program ships is built in
// too, so a new installation lays it into its root when it is missing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"

class QImage;

namespace quinvo::prints::boleto {

struct SlipElement {
  std::string kind;  // text, field, frame, memo, barcode, qr, dashed, picture
  std::vector<double> numbers;
  std::string font, align, caption, value;
  int line = 0;
};

struct SlipTemplate {
  std::map<std::string, report::Font> fonts;
  double top = 5, bottom = 5, left = 5, right = 5;
  double band = 0;
  std::vector<SlipElement> elements;
};

// True when the text starts (after comments and blank lines) with this
// format's signature line.
bool IsSlipTemplate(const std::string& text);
// Reads the template; a line it does not understand raises
// EFiscBoletoFCFR naming the template (`origem`) and the line.
SlipTemplate ReadSlipTemplate(const std::string& text, const std::string& origem);

// One record of a dataset: field name to text.
using SlipRecord = std::map<std::string, std::string>;
// True when the template has a picture of the bank logo ("Logo_1" .. "Logo_3").
bool UsesBankLogo(const SlipTemplate& modelo);
// The slips of `titulos`, one band each, over the one Banco and Cedente
// record; the "Logo_n" pictures show `logoBanco`. A {Dataset.Field} the
// datasets do not carry raises EFiscBoletoFCFR naming it.
report::Document DrawSlips(const SlipTemplate& modelo, const SlipRecord& banco, const SlipRecord& cedente,
                           const std::vector<SlipRecord>& titulos, const std::string& autor,
                           std::shared_ptr<const QImage> logoBanco = nullptr);

// The template the program ships, as its file holds it.
const std::string& ShippedSlipTemplate();
// Writes the shipped template as "Boleto.fr3" in `pasta` when no file of
// that name is there (a template the firm changed is kept). False when it
// could not be written.
bool LaySlipTemplate(const std::filesystem::path& pasta);

}  // namespace quinvo::prints::boleto
