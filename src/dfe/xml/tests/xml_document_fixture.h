#pragma once
// The XML document's tests share the folder for outside checks and the
// writer's options of the fiscal documents.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::dfe::xml_document_tests {

inline std::string Saida(const std::string& nome) {
  return (quinvo::test_output::Folder("dfe_xml") / nome).string();
}

inline TSaveOptions WriterOptions() { return TSaveOptions{TSaveOptions::kNoDecl, TSaveOptions::kNoEmpty}; }

}  // namespace quinvo::dfe::xml_document_tests
