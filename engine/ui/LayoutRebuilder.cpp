/*
 * Lays out a subtree with one pass per axis, each sizing from the leaves up and then placing from
 * the root down, and ends with a walk that marks the groups as done. A child that is not active
 * itself is skipped along with everything below it. A separate climb through the parents finds
 * where such a rebuild has to start.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

namespace {

// Disabled components do not count, so an element whose groups and fitters are all off ends the
// chain that LayoutRoot climbs.
bool HasLayout(const GameObject& o) {
    for (auto* g : o.GetComponents<LayoutGroup>())
        if (g->Enabled())
            return true;
    for (auto* f : o.GetComponents<ContentSizeFitter>())
        if (f->Enabled())
            return true;
    return false;
}

void Fit(GameObject& object, Axis axis) {
    for (GameObject* child : object.Children())
        if (child->ActiveSelf())
            Fit(*child, axis);
    for (auto* f : object.GetComponents<ContentSizeFitter>())
        if (f->Enabled())
            f->FitAlong(axis);
}

void Arrange(GameObject& object, Axis axis) {
    for (auto* g : object.GetComponents<LayoutGroup>())
        if (g->Enabled())
            g->ArrangeAlong(axis);
    for (GameObject* child : object.Children())
        if (child->ActiveSelf())
            Arrange(*child, axis);
}

void MarkLaidOut(GameObject& object) {
    for (auto* g : object.GetComponents<LayoutGroup>())
        g->MarkLaidOut();
    for (GameObject* child : object.Children())
        if (child->ActiveSelf())
            MarkLaidOut(*child);
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    GameObject& object = root.GetGameObject();
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Fit(object, axis);
        Arrange(object, axis);
    }
    // Every group of the tree is now up to date: none needs to rebuild it again this frame.
    MarkLaidOut(object);
}

RectTransform& LayoutRebuilder::LayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    // Stops at the first parent without an enabled group or fitter, even if one further up has
    // some.
    for (RectTransform* p = rect.ParentRect(); p && HasLayout(p->GetGameObject()); p = p->ParentRect())
        root = p;
    return *root;
}

} // namespace engine::ui
