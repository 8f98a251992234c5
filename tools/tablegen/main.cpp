// tablegen: turns data/index.json and the table schemas into the generated table classes.
//   tablegen --index FILE --schemas DIR --out DIR [--prefix NAME]
// DIR of --schemas holds <domain>/schema/<Table>.json; files go to <out>/<prefix>/<domain>/.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/tablegen/Emit.h"
#include "tools/tablegen/Schema.h"

int main(int argc, char** argv) {
    std::string index, schemas, out, prefix = "data";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--index") index = value;
        else if (key == "--schemas") schemas = value;
        else if (key == "--out") out = value;
        else if (key == "--prefix") prefix = value;
        else {
            std::fprintf(stderr, "tablegen: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (index.empty() || schemas.empty() || out.empty()) {
        std::fprintf(stderr, "usage: tablegen --index FILE --schemas DIR --out DIR [--prefix NAME]\n");
        return 2;
    }
    try {
        const tablegen::Model model = tablegen::LoadModel(index, schemas);
        for (const std::string& note : model.notes) std::printf("tablegen: note: %s\n", note.c_str());
        const int written = tablegen::Emit(model, {out, prefix});
        std::printf("tablegen: %zu table(s), %zu view(s), %d file(s) updated\n", model.tables.size(),
                    model.views.size(), written);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tablegen: %s\n", e.what());
        return 1;
    }
}
