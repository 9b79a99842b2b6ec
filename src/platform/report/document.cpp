/*
 * Joins documents by moving the pages to the end, in order, without copying their operations.
 */
#include "platform/report/document.h"

#include <iterator>

namespace quinvo::report {

void Document::Append(Document&& other) {
  pages.insert(pages.end(), std::make_move_iterator(other.pages.begin()), std::make_move_iterator(other.pages.end()));
  other.pages.clear();
}

}  // namespace quinvo::report
