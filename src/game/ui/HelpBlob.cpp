/*
 * Keeps the bubble at a fixed distance from the head, and shows or hides its first child. The
 * touch subscription lasts only while the component is enabled.
 */
#include "ui/HelpBlob.h"

#include "characters/Head.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gui/UiText.h"
#include "engine/input/Fingers.h"

void HelpBlob::OnEnable() {
    fingerDown_ = engine::Fingers::AddFingerDown([this](const engine::Finger&) { OnFingerDown(); });
}

void HelpBlob::OnDisable() {
    fingerDown_.Reset();
}

Head* HelpBlob::FindHead(const engine::Runtime& runtime) {
    for (engine::GameObject* o : runtime.FindAllWithTag("Head"))
        if (Head* h = o->GetComponent<Head>()) return h;
    return nullptr;
}

void HelpBlob::Start() {
    Head* h = FindHead(runtime());
    m_Head = h;
    // Head minus bubble, which Update subtracts again: a head at (2, 5, 0) and bubble at (1, 3, 0)
    // give (1, 2, 0), so a head moved to (4, 5, 0) puts the bubble at (3, 3, 0).
    if (h) offset = h->transform().position() - transform().position();
}

void HelpBlob::Update() {
    if (Head* h = m_Head.get()) transform().SetPosition(h->transform().position() - offset);
}

engine::GameObject* HelpBlob::Bubble() const {
    const engine::Transform& t = transform();
    return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

void HelpBlob::ShowHelp() {
    if (engine::UiText* text = m_Text.get()) text->SetText(HELP_TEXT);
    if (engine::GameObject* bubble = Bubble()) bubble->SetActive(true);
    if (engine::GameObject* particle = m_Particle.get()) particle->SetActive(true);
}

void HelpBlob::OnFingerDown() {
    // The effect is left as it is.
    if (engine::GameObject* bubble = Bubble()) bubble->SetActive(false);
}
