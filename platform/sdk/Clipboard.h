// The system clipboard stand-in: one text, kept for the process (tests read it back).
#pragma once
#include <string>

namespace sdk {

class Clipboard {
public:
    static void SetText(std::string text);
    static const std::string& Text();
};

}  // namespace sdk
