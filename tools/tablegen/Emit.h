// Writes the generated sources of a model: per table DB_<Table>.h/.cpp and MB_<Table>.h/.cpp,
// per enum <Enum>.h, per view DB_<View>.h/.cpp, and the initializer and registration.
#pragma once
#include <filesystem>
#include <string>

#include "tools/tablegen/Schema.h"

namespace tablegen {

struct EmitOptions {
    std::filesystem::path outDir;  // files go to outDir/<prefix>/<domain>/
    std::string prefix = "data";   // include root and namespace of the registration
};

// Writes every file whose text changed; returns the number of files written.
int Emit(const Model& model, const EmitOptions& options);

}  // namespace tablegen
