#pragma once
// Re-filing the NF-e files of every company into the year and month folders
// of its document folder ("<base>/3_XML_PDF_NFe/2025/3" for a sale of company
// 3 issued in March 2025).
#include <filesystem>
#include <functional>

#include "platform/db/connection.h"

namespace quinvo::registries {

// The document folder of a company below the base folder ("C:\Quinvo\XMLNFe").
std::filesystem::path PastaEmpresaXML(const std::filesystem::path& base, int cod_empresa);

// Does nothing (0) unless the stored SepararMensal of `cod_mostrada` is
// "SIM". Otherwise, for every company, copies the NF-e file, its correction
// letters (sequence 20 down to 0) and the "NFe<n>.pdf" and "CCe<n>.pdf"
// prints of every sale with an NF-e from the company folder into the sale's
// year and month folder, each file only when it exists, replacing the copy
// atomically; the sources stay. `bombear`, when given, runs after every sale
// and every company (the screen keeps answering meanwhile). The files copied.
int AjustaXMLPastas(db::Connection& conn, int cod_mostrada, const std::filesystem::path& base,
                    const std::function<void()>& bombear = {});

}  // namespace quinvo::registries
