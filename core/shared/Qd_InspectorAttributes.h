// Markers an editor reads from the library's fields; they do nothing at run time.
#pragma once
#include <string>

#include "platform/engine/Resources.h"

namespace Qd {

// A reference field that must be set.
struct Qd_CheckForNullAttribute {};

struct Qd_DefaultEditorIconAttribute {
    std::string IconName;
    // The texture resource named IconName, or null when missing.
    template <typename TTexture>
    TTexture* GetIcon() const {
        return engine::Resources::Load<TTexture>(IconName);
    }
};

struct Qd_DefaultEditorTitleAttribute {
    std::string Title;
    std::string Icon;
};

struct Qd_GroupAttribute {
    std::string GroupName;
    std::string GroupColor;
    std::string ToggleName;
};

struct Qd_HideInInspector {
    bool HandleOtherAttributes = false;
};

struct Qd_MinMaxSliderAttribute {
    float Min = 0.f;
    float Max = 1.f;
};

struct Qd_StartGroup {
    Qd_StartGroup(std::string groupName, std::string groupColor = {})
        : GroupName(std::move(groupName)), GroupColor(groupColor.empty() ? GroupName : std::move(groupColor)) {}
    std::string GroupName;
    std::string GroupColor;  // an empty colour takes the group name
};

struct Qd_EndGroup {};

}  // namespace Qd
