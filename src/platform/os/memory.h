#pragma once
// How the program's allocator treats the memory it frees.

namespace quinvo::os {

// Keeps the memory the program frees for its next use instead of handing it
// back to the system. Called once, first thing in main(), before any thread
// starts. Bank returns and remittances of many titles, large documents read
// one after another and the reports build lists of some hundred megabytes;
// with the allocator's defaults each large block comes from the system and
// goes back to it after the run (a mapping of its own, or the top of the
// heap trimmed), so the next run faults every page in again and a run after
// a smaller one pays more than the same run repeated. Kept, a block freed
// serves the next run at once; the memory stays with the program until it
// ends.
void RetainFreedMemory();

}  // namespace quinvo::os
