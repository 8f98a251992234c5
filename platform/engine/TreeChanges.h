// A count of the changes to the scene tree that a view of it kept between frames must notice:
// an object made active or inactive, made, moved in the hierarchy or destroyed, a component
// added, destroyed, enabled or disabled, a graphic made a raycast target or no longer one. Equal
// counts: none of these happened in between. A rename is not counted: names are given as objects
// are made.
#pragma once
#include <cstdint>

namespace engine {

namespace detail {
inline std::uint64_t treeChanges = 0;
}

inline std::uint64_t TreeChanges() { return detail::treeChanges; }
inline void NoteTreeChange() { ++detail::treeChanges; }

// The same count for the changes at or below a UI transform (a rect, or one holding a canvas):
// a view of the canvases' trees kept between frames need not look again while it stays, however
// the world's objects come and go. Counted by Transform::NoteTreeChangeAt.
namespace detail {
inline std::uint64_t uiTreeChanges = 0;
}

inline std::uint64_t UiTreeChanges() { return detail::uiTreeChanges; }

// A count of the changes to where things are and how they are seen, for a view that also reads
// places: a transform moved, turned or scaled, a rect's anchors, pivot or size, a canvas's
// sorting, mode or camera, a canvas group's raycast settings, a camera's projection, depth or
// tag, the screen's size. Together with TreeChanges, equal counts: a hit test at one screen point
// finds what it found before.
namespace detail {
inline std::uint64_t placeChanges = 0;
}

inline std::uint64_t PlaceChanges() { return detail::placeChanges; }
inline void NotePlaceChange() { ++detail::placeChanges; }

// A count of the tags given to objects (which camera is the main one).
namespace detail {
inline std::uint64_t tagChanges = 0;
}

inline std::uint64_t TagChanges() { return detail::tagChanges; }

// The changes among those to the settings of canvases and canvas groups (sorting, mode, camera,
// raycast settings): with TreeChanges, all a screen canvas's hit test reads beside its own places.
namespace detail {
inline std::uint64_t canvasSettingChanges = 0;
}

inline std::uint64_t CanvasSettingChanges() { return detail::canvasSettingChanges; }
inline void NoteCanvasSettingChange() {
    ++detail::canvasSettingChanges;
    ++detail::placeChanges;
}

}  // namespace engine
