// A fresh engine with a canvas root, and helpers that build panels and read where the layout put
// their children (edges measured from the parent's upper-left corner, y downward).
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace layout_test {

using engine::GameObject;
using engine::LayoutElement;
using engine::RectTransform;

struct LayoutFixture {
    engine::testing::Harness harness;
    RectTransform* canvas = nullptr;

    LayoutFixture() {
        engine::Debug::SetEchoToStderr(false);
        GameObject* root = GameObject::Create<RectTransform>("Canvas");
        root->AddComponent<engine::Canvas>();
        canvas = static_cast<RectTransform*>(root->transform());
        canvas->SetSizeDelta({1080, 1920});
    }

    // A w x h rect anchored at its parent's lower-left corner.
    static RectTransform* Rect(const std::string& name, engine::Transform* parent, float w, float h) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({w, h});
        return rt;
    }

    RectTransform* Panel(float w, float h) { return Rect("Panel", canvas, w, h); }

    // A child whose layout element reports these sizes (negative: no opinion).
    static RectTransform* Child(RectTransform* parent, float minW, float prefW, float flexW = -1, float minH = -1,
                                float prefH = -1, float flexH = -1) {
        RectTransform* rt = Rect("Child" + std::to_string(parent->childCount()), parent, 10, 10);
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetMinWidth(minW);
        e->SetPreferredWidth(prefW);
        e->SetFlexibleWidth(flexW);
        e->SetMinHeight(minH);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleHeight(flexH);
        return rt;
    }

    static void Layout(RectTransform* rect) { engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect); }

    // Distance of the child's left edge from the parent's left edge (anchors at the upper left).
    static float Left(const RectTransform* child) {
        return child->anchoredPosition().x - child->sizeDelta().x * child->pivot().x;
    }
    // Distance of the child's top edge below the parent's top edge.
    static float Top(const RectTransform* child) {
        return -child->anchoredPosition().y - child->sizeDelta().y * (1.f - child->pivot().y);
    }
    static float Width(const RectTransform* child) { return child->sizeDelta().x; }
    static float Height(const RectTransform* child) { return child->sizeDelta().y; }

    static std::vector<RectTransform*> Children(RectTransform* parent) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < parent->childCount(); ++i) out.push_back(static_cast<RectTransform*>(parent->GetChild(i)));
        return out;
    }
};

}  // namespace layout_test
