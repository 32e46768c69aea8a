/*
 * Plays a chosen sound whenever the pointer is released.
 */
#include "drawing/LineEndSound.h"

#include "engine/input/Input.h"

void LineEndSound::Update() {
    if (!engine::Input::WasPointerReleased()) return;
    if (AudioPlayer* player = m_Player.get()) player->Play(m_Sound.get());
}
