#include "ui/NoWinZoneHelp.h"

#include "characters/Head.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "ui/HelpBlob.h"

void NoWinZoneHelp::OnTriggerEnter(engine::Collider& other) {
    // The head's soft-body ring carries the head's tag but no Head: only the
    // head's own shape counts, once per entry.
    if (!other.gameObject().GetComponent<Head>()) return;
    if (HelpBlob* help = runtime().FindFirst<HelpBlob>()) help->ShowHelp();
}
