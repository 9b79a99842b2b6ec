#pragma once
// The program's folder tree. The Windows tree "C:\Quinvo\" maps to one root
// folder chosen by a setting; every Windows path the program names is
// resolved here and nowhere else.
//
// Root folder, first found:
//   1. the environment variable QUINVO_ROOT;
//   2. "root=" in $XDG_CONFIG_HOME/quinvo/quinvo.conf (~/.config/quinvo/quinvo.conf);
//   3. $XDG_DATA_HOME/Quinvo (~/.local/share/Quinvo).
#include <filesystem>
#include <string>
#include <string_view>

namespace quinvo::paths {

namespace fs = std::filesystem;

fs::path Root();
// Overrides the root for this process (tests, the settings form).
void SetRoot(const fs::path& root);
// Forgets an override and re-reads the settings.
void ResetRoot();

// The folder the Parts call "next to the executable": the root folder.
fs::path ExeDir();

// "C:\Quinvo\TMP\QuinvArqTMP.db3" -> <root>/TMP/QuinvArqTMP.db3. The
// "C:\Quinvo" prefix matches without regard to case; the rest keeps its
// names. A relative Windows path ("TMP\x.xml") is taken below the root.
// Another drive's path ("D:\Dados\x") maps below <root>/_D/. A path that is
// already a native absolute path is returned unchanged.
fs::path Resolve(std::string_view windows_path);

// Sub-folder of the root, as "TMP", "XML", "PDF\NFe".
fs::path Sub(std::string_view relative);

// Back to the Windows spelling the Parts show ("C:\Quinvo\TMP\"), for texts
// stored in the database that older installations share.
std::string ToWindows(const fs::path& native);

// Creates the folder (and parents) when missing; returns it.
fs::path Ensure(const fs::path& folder);

}  // namespace quinvo::paths
