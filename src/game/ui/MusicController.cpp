/*
 * Ties the switch to the game's canPlayMusic, read directly and written through SetCanPlayMusic.
 */
#include "ui/MusicController.h"

#include "levels/GameController.h"

bool MusicController::Stored(const GameController& gc) const { return gc.canPlayMusic; }

void MusicController::Store(GameController& gc, bool on) const { gc.SetCanPlayMusic(on); }
