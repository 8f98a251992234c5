#include "animation/modules/ZelvoLookClips.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Camera.h"

namespace Qd::Zelvo::Modules {

glm::vec4 ZelvoClipGraphicColor::Read(engine::Graphic& t) const { return t.color(); }
void ZelvoClipGraphicColor::Write(engine::Graphic& t, const glm::vec4& v) const { t.SetColor(v); }
float ZelvoClipImageFillAmount::Read(engine::Image& t) const { return t.fillAmount(); }
void ZelvoClipImageFillAmount::Write(engine::Image& t, const float& v) const { t.SetFillAmount(v); }
float ZelvoClipCanvasGroupAlpha::Read(engine::CanvasGroup& t) const { return t.alpha(); }
void ZelvoClipCanvasGroupAlpha::Write(engine::CanvasGroup& t, const float& v) const { t.SetAlpha(v); }
glm::vec4 ZelvoClipCameraColor::Read(engine::Camera& t) const { return t.backgroundColor(); }
void ZelvoClipCameraColor::Write(engine::Camera& t, const glm::vec4& v) const { t.SetBackgroundColor(v); }
float ZelvoClipCameraFieldOfView::Read(engine::Camera& t) const { return t.fieldOfView(); }
void ZelvoClipCameraFieldOfView::Write(engine::Camera& t, const float& v) const { t.SetFieldOfView(v); }
float ZelvoClipOrthographicSize::Read(engine::Camera& t) const { return t.orthographicSize(); }
void ZelvoClipOrthographicSize::Write(engine::Camera& t, const float& v) const { t.SetOrthographicSize(v); }

}  // namespace Qd::Zelvo::Modules
