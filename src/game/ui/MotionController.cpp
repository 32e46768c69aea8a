/*
 * Ties the switch to the game's reduceMotion, read directly and written through SetReduceMotion.
 */
#include "ui/MotionController.h"

#include "levels/GameController.h"

bool MotionController::Stored(const GameController& gc) const { return gc.reduceMotion; }

void MotionController::Store(GameController& gc, bool on) const { gc.SetReduceMotion(on); }
