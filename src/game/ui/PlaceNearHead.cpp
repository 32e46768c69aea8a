#include "ui/PlaceNearHead.h"

#include "characters/Head.h"
#include "engine/core/GameObject.h"
#include "ui/HelpBlob.h"

void PlaceNearHead::Start() {
    // Without a head the object keeps the scene's placement.
    if (Head* head = HelpBlob::FindHead(runtime())) transform().SetPosition(head->transform().position() + m_OffsetFromHead);
}
