// A sprite drawn simple, nine-sliced, tiled or filled. Filled images show fillAmount of the
// sprite along the fill method from the fill origin. Its preferred size is the sprite's size
// (for sliced and tiled, the borders' size when the centre may stretch).
#pragma once
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class Image : public Cloneable<Image, Graphic>, public ILayoutElement {
public:
    bool operator==(const Image&) const = default;
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins by method (the values are shared across methods, as the engine's are).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const Sprite* sprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite);
    const Sprite* overrideSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    void SetOverrideSprite(const Sprite* sprite);
    const Sprite* activeSprite() const { return overrideSprite(); }

    Type type() const { return _type; }
    void SetType(Type type);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);  // an origin the method does not have is refused with an error
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value) { _fillCenter = value; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float v);

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    float PreferredSize(int axis) const;

    const Sprite* _sprite = nullptr;
    const Sprite* _overrideSprite = nullptr;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.f;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
    float _pixelsPerUnitMultiplier = 1.f;
};

}  // namespace engine
