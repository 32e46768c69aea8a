#pragma once
#include "engine/core/Component.h"

// Marks a point where a level rope may end.
class RopeAttachTarget : public engine::Component {};
