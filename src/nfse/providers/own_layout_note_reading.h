#pragma once
// What the readers of own layouts work out the same way from the document
// they read: which kind of document it is.
#include <string_view>

#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

// The kind of document the reader's text is by a mark it holds (an NFS-e
// when it holds marca, else an RPS), set in the reader and in its note;
// true for an NFS-e.
bool LidoComoNfse(TNFSeRClass& r, std::string_view marca);

}  // namespace quinvo::nfse
