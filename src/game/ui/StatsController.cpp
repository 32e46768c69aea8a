/*
 * Ties the switch to the anonymous-stats setting that GameController holds.
 */
#include "ui/StatsController.h"

#include "levels/GameController.h"

bool StatsController::Stored(const GameController& gc) const { return gc.anonymousStats; }

void StatsController::Store(GameController& gc, bool on) const { gc.SetAnonymousStats(on); }
