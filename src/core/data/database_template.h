#pragma once
// The template of a new database: the first start that makes a database
// keeps a copy of it, schema and reference lists complete, and the next
// first start on another root copies it instead of making everything
// again. A template serves only the same program and the same reference
// tables (both are in its name); any other is left alone and replaced.
//
// Folder: QUINVO_CACHE, else $XDG_CACHE_HOME/quinvo, else ~/.cache/quinvo.
#include <filesystem>

namespace quinvo::data {

// The template that fits this program and these reference tables (whether
// it exists or not); empty when no folder can be named.
std::filesystem::path DatabaseTemplate();

// Copies the template to target (through a temporary file beside it, so no
// half copy is ever left under the target's name). False when there is no
// template or it cannot be copied; target is then untouched.
bool CopyDatabaseTemplate(const std::filesystem::path& target);

// Keeps database (closed, complete) as the template, replacing any older
// one. Best effort: a template that cannot be written is simply not kept.
void KeepDatabaseTemplate(const std::filesystem::path& database);

}  // namespace quinvo::data
