/*
 * Each tween here is a getter and a setter on a material, handed to the shared property tween.
 */
#include "platform/tween/MaterialTweens.h"

#include "platform/render/Material.h"
#include "platform/tween/ValueTween.h"

namespace tween {

using engine::Material;

Tween DOColor(Material* material, glm::vec4 end, float duration) { return DOColor(material, end, "_Color", duration); }

Tween DOColor(Material* material, glm::vec4 end, std::string property, float duration) {
    // The lambdas hold their own copies of the name, as they outlive this call.
    return detail::MakePropertyTween<glm::vec4>(
        material, [property](const Material& m) { return m.GetColor(property); },
        [property](Material& m, glm::vec4 c) { m.SetColor(property, c); }, end, duration);
}

Tween DOFade(Material* material, float end, float duration) {
    return detail::MakePropertyTween<float>(
        material, [](const Material& m) { return m.color().a; },
        [](Material& m, float a) {
            // Reads the whole colour again at each write, so that a change made meanwhile to red,
            // green or blue is kept.
            glm::vec4 c = m.color();
            c.a = a;
            m.SetColor(c);
        },
        end, duration);
}

}  // namespace tween
