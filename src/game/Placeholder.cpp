// Defines one global integer, set to zero, and no behaviour.
int placeholder_game = 0;
