// The Clone hooks of the canvas components: a copied template keeps every value set on it.
// Runtime state (cross-fades in progress, particles in flight, drags) starts fresh.
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/CanvasScaler.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RawImage.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"

namespace engine {

// Carries the values held by the Graphic base, the enabled flag among them, which is why the Clone
// methods that call this do not set that flag themselves.
void Graphic::CopyGraphicValuesTo(Graphic& other) const {
    other._color = _color;
    other._raycastTarget = _raycastTarget;
    other._material = _material;
    other.SetEnabled(enabled());
}

// The copy is default-constructed and then filled field by field, as in the other Clone methods
// here. A field added to the class but not listed here would silently keep its default in every
// copy.
std::unique_ptr<Component> Image::Clone() const {
    auto copy = std::make_unique<Image>();
    CopyGraphicValuesTo(*copy);
    copy->_sprite = _sprite;
    copy->_overrideSprite = _overrideSprite;
    copy->_type = _type;
    copy->_fillMethod = _fillMethod;
    copy->_fillOrigin = _fillOrigin;
    copy->_fillAmount = _fillAmount;
    copy->_fillClockwise = _fillClockwise;
    copy->_fillCenter = _fillCenter;
    copy->_preserveAspect = _preserveAspect;
    copy->_pixelsPerUnitMultiplier = _pixelsPerUnitMultiplier;
    return copy;
}

// The visible range and the hidden flag are carried over with the text and its style, so a
// template left hidden gives a hidden copy.
std::unique_ptr<Component> Text::Clone() const {
    auto copy = std::make_unique<Text>();
    CopyGraphicValuesTo(*copy);
    copy->_text = _text;
    copy->_richText = _richText;
    copy->_fontSize = _fontSize;
    copy->_characterSpacing = _characterSpacing;
    copy->_lineSpacing = _lineSpacing;
    copy->_wordSpacing = _wordSpacing;
    copy->_alignment = _alignment;
    copy->_firstVisible = _firstVisible;
    copy->_maxVisible = _maxVisible;
    copy->_hidden = _hidden;
    return copy;
}

std::unique_ptr<Component> RawImage::Clone() const {
    auto copy = std::make_unique<RawImage>();
    CopyGraphicValuesTo(*copy);
    copy->_texture = _texture;
    copy->_uvRect = _uvRect;
    return copy;
}

// Only the settings are listed. Whatever else the component tracks while it runs keeps the state
// its constructor gives it.
std::unique_ptr<Component> ParticleImage::Clone() const {
    auto copy = std::make_unique<ParticleImage>();
    CopyGraphicValuesTo(*copy);
    copy->_duration = _duration;
    copy->_rate = _rate;
    copy->_lifetime = _lifetime;
    copy->_trailLength = _trailLength;
    copy->_startColor = _startColor;
    copy->_emitter = _emitter;
    copy->_attractor = _attractor;
    return copy;
}

// The constructor has already given the copy its own places in the registry and the maybe-shown
// list. Those indices must not be copied, or destroying the copy would take out another canvas's
// entry. The cached root answers are left out too, since the copy may hang elsewhere in the tree.
// Fields are written directly, so no Refresh runs and no setting change is noted from here.
std::unique_ptr<Component> Canvas::Clone() const {
    auto copy = std::make_unique<Canvas>();
    copy->_renderMode = _renderMode;
    copy->_sortingOrder = _sortingOrder;
    copy->_overrideSorting = _overrideSorting;
    copy->_scaleFactor = _scaleFactor;
    copy->_worldCamera = _worldCamera;
    copy->SetEnabled(enabled());
    return copy;
}

// Writing the fields directly skips the notifications of the setters. The collected hearers are
// not copied, so the first change on the copy gathers the behaviours below its own object.
std::unique_ptr<Component> CanvasGroup::Clone() const {
    auto copy = std::make_unique<CanvasGroup>();
    copy->_alpha = _alpha;
    copy->_interactable = _interactable;
    copy->_blocksRaycasts = _blocksRaycasts;
    copy->_ignoreParentGroups = _ignoreParentGroups;
    copy->SetEnabled(enabled());
    return copy;
}

// _scaleFactor is the constant-mode setting, not the factor computed for the screen, which is
// stored on the canvas. It is copied in either mode, so a later mode switch acts alike on the
// copy.
std::unique_ptr<Component> CanvasScaler::Clone() const {
    auto copy = std::make_unique<CanvasScaler>();
    copy->_mode = _mode;
    copy->_reference = _reference;
    copy->_match = _match;
    copy->_scaleFactor = _scaleFactor;
    copy->SetEnabled(enabled());
    return copy;
}

std::unique_ptr<Component> LayoutElement::Clone() const {
    auto copy = std::make_unique<LayoutElement>();
    copy->_ignoreLayout = _ignoreLayout;
    copy->_minWidth = _minWidth;
    copy->_minHeight = _minHeight;
    copy->_preferredWidth = _preferredWidth;
    copy->_preferredHeight = _preferredHeight;
    copy->_flexibleWidth = _flexibleWidth;
    copy->_flexibleHeight = _flexibleHeight;
    copy->_layoutPriority = _layoutPriority;
    copy->SetEnabled(enabled());
    return copy;
}

// The enabled flag is the one value carried over.
std::unique_ptr<Component> RectMask2D::Clone() const {
    auto copy = std::make_unique<RectMask2D>();
    copy->SetEnabled(enabled());
    return copy;
}

// _content and _viewport are assigned as they stand; nothing in this method looks up their
// counterparts under the copy.
std::unique_ptr<Component> ScrollRect::Clone() const {
    auto copy = std::make_unique<ScrollRect>();
    copy->_content = _content;
    copy->_viewport = _viewport;
    copy->_movementType = _movementType;
    copy->_horizontal = _horizontal;
    copy->_vertical = _vertical;
    copy->SetEnabled(enabled());
    return copy;
}

}  // namespace engine
