// The palettes asset "ColorManager"; it always holds a "default" palette of thirteen standard
// colours, and its lookups never fail: a missing palette falls back to "default", a missing
// colour to white.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared/Qd_ColorPalette.h"

namespace Qd {

class Qd_ColorManager {
public:
    static constexpr const char* ColorManagerPath = "ColorManager";
    static constexpr const char* ColorManagerFileName = "ColorManager.asset";
    static constexpr const char* ColorManagerSavePath = "Assets/Qd_Shared/Resources/";
    static constexpr const char* ColorPaletteSavePath = "Assets/Qd_Shared/Palettes/";

    // The loaded asset, or an in-memory manager when there is none; the default palette is
    // ensured on every access.
    static Qd_ColorManager* Instance();

    Qd_ColorPalette* GetPalette(std::string_view key);
    Qd_ColorPalette* GetDefaultPalette();
    glm::vec4 GetColor(std::string_view colorKey, std::string_view paletteName = "default");
    glm::vec4 GetRandomColor(std::string_view paletteName = "default");

    const std::string& name() const { return _name; }

    // Authored palettes; null entries are skipped.
    std::vector<std::shared_ptr<Qd_ColorPalette>> palettes;

private:
    void Refresh();
    void CheckDefault();
    void Save() {}  // saving palettes is an authoring feature

    std::string _name = ColorManagerPath;
};

}  // namespace Qd
